// The enumerations of the engine's type library beyond those the link
// database shares (EnumTypes.h). The add-in knows these names and values.
#pragma once

#include <cstdint>
#include <string>

namespace pellamor::veltrane {

// What the engine raises for a record or a contact it looked for and did not
// find; the description names which.
inline constexpr int32_t kNotFound = static_cast<int32_t>(0x80040107u);
// What the engine raises for a linked contact that it found in more than one
// address book, none of them its link's.
inline constexpr int32_t kContactFoundTwice = static_cast<int32_t>(0x80040108u);

// What the initial link pass reports for a record or a contact.
enum fwIDReturnType : int32_t { LinkSuccess = 45, NoFenwoldMatch = 46, NoOutlookMatch = 47 };
enum fwActionType : int32_t { addVendor = 49, addCustomer = 50, Linked = 51, Ignore = 52 };
// What a pass proposes, or what the apply run did, for one link.
enum fwSyncActionType : int32_t {
  FenwoldMod = 2,
  FenwoldAdd = 3,
  OutlookMod = 4,
  OutlookAdd = 5,
  OutlookDel = 88,
  ConflictResolve = 89,
  AskMeLater = 90,
  ConflictNonResolve = 95,
  NoAction = 99,
};
enum fwSyncErrType : int32_t { OutlookToFW = 0, FWToOutlook = 1 };
enum fwEnumType : int32_t { EntType = 14, SyncAction = 15, SyncErrType = 16, ConflictAction = 17 };

// A link that the apply run could not carry out: the decision, the link's
// name and why.
struct LinkFailure {
  fwSyncActionType action;
  std::string name;
  std::string reason;
};

// Why ConnectToFenwold refused a session, as FWConnectionFailed2 reports it.
enum ConnectRefusal : int32_t {
  kRefusedSampleCompany = 6,
  kRefusedOldVersion = 7,
  kRefusedUnknownEdition = 8,
};

}  // namespace pellamor::veltrane
