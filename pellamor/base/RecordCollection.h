// The face every collection of records shows, lists and transactions alike:
// the members under their keys, Errors, the collection's builder, the
// settings, validation and the save files. ListCollection and
// TransactionCollection derive from it and add what only their kind does
// (Add, the queries, the commit, Delete), as Record is the one base of both
// kinds of record.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/MemberSet.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Export.h"

namespace pellamor::automation {
struct MemberLine;
}

namespace pellamor {

class pmErrors;
class xmlBldr;
class SaveFiles;

class PELLAMOR_API RecordCollection : public virtual LibraryObject {
public:
  // ---- Membership ----

  // A number is a position from 1, a text a key, an object its default
  // member's value; a missing one is the member set's error (9 or 5). A list
  // with numbered records also finds a member by its number (Nothing when
  // none has it) and by "number · name".
  automation::Ref<Record> Item(const automation::Variant& vntIndexKey) const;
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return members_.Count(); }
  automation::Ref<automation::Object> NewEnum() const;
  // Two ways to walk the members in C++. A range-for over the collection
  // reads them by position, as a script's For loop over Item does
  // (automation/Positions.h), typed as the collection's Item is:
  //   for (const Ref<Customer>& customer : *customers)
  // use it to read. Records<R>() is the enumerator's form: a copy of the
  // members as they are now, so the loop may add, remove or commit members;
  // a member that is no R comes as an empty Ref:
  //   for (const Ref<Customer>& customer : customers->Records<Customer>())
  template <class R = Record> std::vector<automation::Ref<R>> Records() const {
    return members_.template Snapshot<R>();
  }
  void Remove(const automation::Variant& vntIndexKey);
  // Empties the member set; the records live on while others hold them, and
  // Errors stays as it is.
  void Clear() noexcept { members_.Clear(); }
  automation::Ref<pmErrors> Errors() const;

  // ---- Settings ----

  bool IncludeDataExtensions() const noexcept { return includeDataExtensions_; }
  // Custom fields exist from fwXML 2.0 on: below it the setter raises
  // 0x800403ED and the flag keeps its value, for False too. From 2.0 the
  // queries ask for custom-field values while it holds.
  void SetIncludeDataExtensions(bool value);
  int32_t XMLSaveStart() const noexcept { return xmlSaveStart_; }
  void SetXMLSaveStart(int32_t value) noexcept { xmlSaveStart_ = value; }
  int32_t XMLSaveEnd() const noexcept { return xmlSaveEnd_; }
  void SetXMLSaveEnd(int32_t value) noexcept { xmlSaveEnd_ = value; }

  // ---- Upkeep ----

  // Empties Errors, then validates every member; True when none failed.
  bool Validate();
  // The members in the window XMLSaveStart..XMLSaveEnd (all of them while
  // both are 0), each in its saved form with its position as requestID.
  int32_t SaveToXml(const std::string& FilePath);
  // Replaces the members by the records of a save file, all or nothing: a
  // file that holds no save file, a record that cannot be read and a file of
  // another record type raise 0x80040405 and leave the members as they were.
  // The file's records are made when first needed, as a query's. Nothing.
  automation::Ref<automation::Object> LoadFromXml(const std::string& FilePath);

  // ---- Library-internal ----

  bool IsMaster() const noexcept { return isMaster_; }
  void SetIsMaster(bool value) noexcept { isMaster_ = value; }
  // The save files' member run that collections' interfaces share, in its
  // order: SaveToXml, LoadFromXml, then XMLSaveStart and XMLSaveEnd. The
  // settings and membership run is CollectionMembers.h's.
  static automation::MemberLine SaveFileMembers();

protected:
  // type and the keys' policy outlive the collection; identifier gives the
  // identifier a member is found by (ListID, TxnID).
  RecordCollection(const RecordType& type, const Keys& keys, SavedRecords savedRecords,
                   MemberSet::IdentifierOf identifier = &MemberSet::ListIDOf);
  ~RecordCollection() override;

  // Add and Commit work only on the master collection (0x800403FD).
  void RequireMaster() const;
  // The collection's own builder, created on first use.
  PELLAMOR_LOCAL xmlBldr& Builder();

  // How a save file's rows become members, as a query's rows do.
  virtual MemberSet::RowLoading SavedRowLoading() = 0;
  // After the members were loaded from a response or a save file.
  virtual void MembersLoaded() {}

  // Shared with the collection's kind, whose queries and commits work on them.
  const Keys keys_;  // before members_, which points at it
  MemberSet members_;
  automation::Ref<pmErrors> errors_;
  automation::Ref<xmlBldr> builder_;
  bool includeDataExtensions_ = false;

private:
  SaveFiles SaveFilesOfType() const;

  const RecordType& type_;
  const SavedRecords savedRecords_;
  bool isMaster_ = false;
  int32_t xmlSaveStart_ = 0;
  int32_t xmlSaveEnd_ = 0;
};

}  // namespace pellamor
