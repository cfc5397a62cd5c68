// The temporary keys under which a collection holds its new records until
// their first commit gives them a name or an identifier.
#pragma once

#include <cstdint>
#include <string>

namespace pellamor {

// "Pending1", "Pending2", ...: the key of a new record until its first
// commit, made from its number. One counter per thread; overflow (error 6)
// after 2147483647 keys. The numbers of count keys drawn at once (one for a
// new record, many for records made later that take them: a save file's
// rows): the first of them; PendingKey gives each key.
int32_t ReservePendingKeys(int32_t count);
std::string PendingKey(int32_t number);

}  // namespace pellamor
