// A small list record and its collection, built the way every list type of
// the library is built: the record declares its fields and bodies as tables
// (ExampleList.cpp), the collection is the engine with a policy. The engine's
// tests run on it.
//
// The record stands in the ship-method messages (ShipMethodAddRq, ...), keys
// New records by a pending key like customers and vendors, and has one field
// of each kind the engine converts, a terms reference, and one field that it
// writes and reads through hooks. Its table keeps every value but the hooks'
// in the record's store, read from the row when first asked for.
#pragma once

#include <string>
#include <vector>

#include "pellamor/base/ListCollection.h"
#include "pellamor/base/Record.h"
#include "pellamor/base/PropertyKey.h"

namespace pellamor {
class pmListObjectRef;
}

namespace pellamor::example {

class ExampleRecord : public Record {
public:
  // A borrowed type: its requests are the ship methods' messages.
  static constexpr RecordType kType{"ExampleRecord", foObjectTypeShipMethod, foListShipMethods,
                                    &NewRecord<ExampleRecord>};
  ExampleRecord();

  bool IsActive() const;
  std::string Phone() const;
  std::string Contact() const;
  automation::Currency CreditLimit() const;
  automation::Date OpenBalanceDate() const;
  fwEnumJobStatus JobStatus() const;
  // Read from responses and written in adds, without a public property.
  std::string Suffix() const;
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

  std::string memo_;
};

// Every element the example record reads, and two it does not.
inline constexpr const char* kFullRet =
    "<ShipMethodRet>"
    "<ListID>80-1</ListID>"
    "<TimeCreated>2004-11-02T09:15:00</TimeCreated>"
    "<TimeModified>2005-01-20T16:45:30</TimeModified>"
    "<EditSequence>1104</EditSequence>"
    "<Name>Acme &amp; Co</Name>"
    "<FullName>Acme &amp; Co</FullName>"
    "<IsActive>false</IsActive>"
    "<Suffix>Jr.</Suffix>"
    "<Phone>555-0100</Phone>"
    "<Contact>Ann</Contact>"
    "<TermsRef><ListID>20-7</ListID><FullName>Net 30</FullName></TermsRef>"
    "<Memo>Call first</Memo>"
    "<CurrencyRef><FullName>US Dollar</FullName></CurrencyRef>"
    "<CreditLimit>1200.5</CreditLimit>"
    "<OpenBalanceDate>2004-12-31</OpenBalanceDate>"
    "<JobStatus>InProgress</JobStatus>"
    "<UserData>seen</UserData>"
    "<PriceLevelRef><FullName>Retail</FullName></PriceLevelRef>"
    "</ShipMethodRet>";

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
  int32_t GetByListIDs(const automation::BoundedArray<std::string>& sListID, const ExportQuery& given = {});

  // What the engine's callbacks saw, for the tests.
  std::vector<std::vector<std::string>> storedBatches;
  int loads = 0;

  const automation::MemberTable* Members() const noexcept override;

private:
  void NoteStored(const std::vector<automation::Ref<Record>>& stored);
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
