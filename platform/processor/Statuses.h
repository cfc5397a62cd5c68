// The product's status codes, named once: the library reads them in the
// answers it gets, and the simulated product writes them in the answers it
// gives. A code the library treats apart is named here, never written as a
// number where it is read.
#pragma once

#include <cstdint>

namespace pellamor::processor::status {

inline constexpr int32_t Ok = 0;
inline constexpr int32_t NoMatch = 1;  // a query that found nothing
inline constexpr int32_t AmountOutOfRange = 3030;
inline constexpr int32_t TextTooLong = 3070;
inline constexpr int32_t NameNotValid = 3090;
inline constexpr int32_t NameInUse = 3100;
inline constexpr int32_t NotFound = 3120;
inline constexpr int32_t InvalidReference = 3140;
inline constexpr int32_t InUse = 3170;          // a record that others still refer to
inline constexpr int32_t ItemNameInUse = 3180;  // a name another kind of item holds
inline constexpr int32_t NotInBalance = 3190;   // a transaction whose debits and credits differ
// A report that cannot be made with the settings asked for (a basis or
// returned rows that the report does not offer); the library asks once more
// without them.
inline constexpr int32_t ReportCannotBeMade = 3151;
inline constexpr int32_t StaleEditSequence = 3200;
// A payment that pays what it may not: another customer's invoice, more than
// an invoice owes, more than the payment's total.
inline constexpr int32_t CannotApply = 3210;
// A request for something that this product does not offer (a report it
// cannot compute from what the company file holds).
inline constexpr int32_t NotAvailable = 3250;
// The user may do only part of what was asked (read some of the lists).
inline constexpr int32_t PermissionDenied = 3260;
inline constexpr int32_t RecordDamaged = 3300;  // a stored record the product cannot read

}  // namespace pellamor::processor::status
