// A small list record and its collection, built the way every list type of
// the library is built: the record declares its fields and bodies as tables
// (ExampleList.cpp), the collection is the engine with a policy. The engine's
// tests run on it.
//
// The record stands in the ship-method messages (ShipMethodAddRq, ...), keys
// New records by a pending key like customers and vendors, and has one field
// of each kind the engine converts, a terms reference, and one field that it
// writes and reads through hooks.
#pragma once

#include <string>
#include <vector>

#include "pellamor/base/ListCollection.h"
#include "pellamor/base/ListRecord.h"
#include "pellamor/base/PropertyKey.h"

namespace pellamor {
class pmListObjectRef;
}

namespace pellamor::example {

class ExampleRecord : public ListRecord {
public:
  // A borrowed type: its requests are the ship methods' messages.
  static constexpr RecordType kType{"ExampleRecord", foObjectTypeShipMethod, foListShipMethods,
                                    &NewListRecord<ExampleRecord>, nullptr, {}, RetReader::Rows};
  ExampleRecord();

  bool IsActive() const noexcept { return isActive_; }
  std::string Phone() const { return phone_; }
  std::string Contact() const { return contact_; }
  automation::Currency CreditLimit() const noexcept { return creditLimit_; }
  automation::Date OpenBalanceDate() const noexcept { return openBalanceDate_; }
  fwEnumJobStatus JobStatus() const noexcept { return static_cast<fwEnumJobStatus>(jobStatus_); }
  // Read from responses and written in adds, without a public property.
  std::string Suffix() const { return suffix_; }
  // A property that no table row describes: its own gate, its own storage.
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);

  void Copy(const automation::Ref<ExampleRecord>& From);
  automation::Ref<ExampleRecord> Clone() const;

  // How many bodies the record's writers wrote on this thread (the add body
  // and the saved form write the memo): a body joined from the one kept is
  // not counted.
  static int32_t WrittenBodies() noexcept;

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct ExampleTable;

  static void WriteMemo(const ExampleRecord& record, xmlBldr& builder);
  static void ReadMemo(ExampleRecord& record, const RowNode& element);

  bool isActive_ = true;
  std::string phone_;
  std::string contact_;
  automation::Currency creditLimit_;
  automation::Date openBalanceDate_;
  int32_t jobStatus_ = 0;
  automation::Ref<pmListObjectRef> terms_;
  std::string suffix_;
  std::string memo_;
};

// The policy of the example list: pending keys while New, the member set's
// own duplicate-key error, a fresh builder per commit.
const ListPolicy& ExamplePolicy();

class ExampleList : public ListCollection {
public:
  explicit ExampleList(const ListPolicy& policy = ExamplePolicy());

  automation::Ref<ExampleRecord> Item(const automation::Variant& vntIndexKey) const;
  // A New record under its pending key; master collection only. Late-bound
  // callers may pass its Phone and IsActive as well.
  automation::Ref<ExampleRecord> Add(const std::string& Name);
  int32_t AddExisting(const automation::Ref<pmListObject>& oNew) { return ListCollection::AddExisting(oNew); }
  // One request for all identifiers; members replaced on success; always 0.
  int32_t GetByListIDs(const automation::BoundedArray<std::string>& sListID,
                       std::optional<std::string> sMDBPath = std::nullopt);

  // What the engine's callbacks saw, for the tests.
  std::vector<std::vector<std::string>> storedBatches;
  int loads = 0;

  const automation::MemberTable* Members() const noexcept override;

private:
  void NoteStored(const std::vector<automation::Ref<ListRecord>>& stored);
};

}  // namespace pellamor::example

namespace pellamor {

// The example record's keys, as its lines of a Fields.def would expand them
// (the macros declare the class too, which lives in a namespace of its own
// here): the table's rows take their properties' names from them.
template <> struct Fields<example::ExampleRecord> {
  using Record = example::ExampleRecord;
  static constexpr PropertyKey<Record, std::string> ListID{"ListID"};
  static constexpr PropertyKey<Record, automation::Date> TimeCreated{"TimeCreated"};
  static constexpr PropertyKey<Record, automation::Date> TimeModified{"TimeModified"};
  static constexpr PropertyKey<Record, std::string> EditSequence{"EditSequence"};
  static constexpr PropertyKey<Record, std::string> Name{"Name"};
  static constexpr SettableKey<Record, bool> IsActive{"IsActive"};
  static constexpr SettableKey<Record, std::string> Phone{"Phone"};
  static constexpr SettableKey<Record, std::string> Contact{"Contact"};
  static constexpr SettableKey<Record, automation::Currency> CreditLimit{"CreditLimit"};
  static constexpr SettableKey<Record, automation::Date> OpenBalanceDate{"OpenBalanceDate"};
  static constexpr SettableKey<Record, fwEnumJobStatus> JobStatus{"JobStatus"};
  static constexpr SettableKey<Record, std::string> Terms{"Terms"};
};

}  // namespace pellamor
