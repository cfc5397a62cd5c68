// The error numbers that the ADO objects raise and that their callers branch
// on: the database export skips a step on an unknown field or a value that a
// column cannot take, and ends quietly only on a lost server connection, so
// no other failure may carry that connection's number.
#pragma once

#include <cstdint>

namespace pellamor::ado::errors {

inline constexpr int32_t NoCurrentRecord = 3021;    // BOF or EOF is True
inline constexpr int32_t NotUpdatable = 3251;       // the recordset takes no new rows
inline constexpr int32_t UnknownField = 3265;       // no field of that name or position
inline constexpr int32_t ObjectClosed = 3704;       // the connection or recordset is closed
inline constexpr int32_t ObjectOpen = 3705;         // the connection is already open
inline constexpr int32_t ProviderNotFound = 3706;   // a connection string that names no known database
inline constexpr int32_t ConnectionLost = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t UnknownName = static_cast<int32_t>(0x80040E10u);       // a column a statement names
inline constexpr int32_t CommandFailed = static_cast<int32_t>(0x80040E14u);     // any other refused statement
inline constexpr int32_t BadValue = static_cast<int32_t>(0x80040E21u);          // a value the column cannot take
inline constexpr int32_t IntegrityViolation = static_cast<int32_t>(0x80040E2Fu);
inline constexpr int32_t Timeout = static_cast<int32_t>(0x80040E31u);
inline constexpr int32_t NoSuchTable = static_cast<int32_t>(0x80040E37u);
inline constexpr int32_t RowNotFound = static_cast<int32_t>(0x80040E38u);      // a changed row read before
inline constexpr int32_t BadConnectionString = static_cast<int32_t>(0x80040E73u);
inline constexpr int32_t CannotConnect = static_cast<int32_t>(0x80040E96u);     // a file or server that cannot be opened
inline constexpr int32_t TransactionOpen = static_cast<int32_t>(0x8004D013u);   // only one at a time
inline constexpr int32_t NoTransaction = static_cast<int32_t>(0x8004D00Eu);

// The text that callers look for in a lost connection's description.
inline constexpr const char* ConnectionLostText = "Lost connection to MySQL server during query";

}  // namespace pellamor::ado::errors

