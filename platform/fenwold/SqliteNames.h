// The company file is a SQLite database: the product's code names the
// classes of the SQLite layer as its own.
#pragma once

#include "platform/sqlite/Sqlite.h"

namespace pellamor::fenwold {

using sqlite::Access;
using sqlite::CachedStatement;
using sqlite::ConstraintViolation;
using sqlite::Database;
using sqlite::DatabaseError;
using sqlite::Savepoint;
using sqlite::SqlPlaceholders;
using sqlite::Statement;
using sqlite::Transaction;

}  // namespace pellamor::fenwold
