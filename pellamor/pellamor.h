// The object library in one include: the session, the company and its
// collections by their own classes, every list and transaction collection
// and record class with their lines and the keys of their properties
// (Fields<T>), the reports, custom fields, subscriptions and generic
// readers, the database export's tables, the errors a call raises or
// gathers, the enumerations, and the automation value types that the
// members take and give. Every header installed under pellamor/ is reached
// from here. A client that wants less includes a part of it, which costs a
// fraction of its parsing: pellamor/lists.h, pellamor/transactions.h,
// pellamor/reports.h, pellamor/extensions.h or pellamor/dbexport.h (each
// with pellamor/connection.h, what every part needs), or the headers they
// name one by one; each compiles alone.
//
// The accounting product is not in it: a program installs the simulated
// product apart (platform/fenwold/RequestProcessor.h), as it would install
// the product itself, before it connects.
#pragma once

#include "pellamor/connection.h"
#include "pellamor/dbexport.h"
#include "pellamor/extensions.h"
#include "pellamor/lists.h"
#include "pellamor/reports.h"
#include "pellamor/transactions.h"

// ---- The company's collections by their own classes ----
#include "pellamor/session/TypedCollections.h"
