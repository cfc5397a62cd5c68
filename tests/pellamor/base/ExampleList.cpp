#include "tests/pellamor/base/ExampleList.h"

#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Text.h"

namespace pellamor::example {

using automation::Ref;
using record::Form;

struct ExampleTable : record::Table<ExampleRecord> {
  static constexpr Field ListID = Field::Property("ListID", &ExampleRecord::listID_);
  static constexpr Field TimeCreated = Field::Property("TimeCreated", &ExampleRecord::timeCreated_);
  static constexpr Field TimeModified = Field::Property("TimeModified", &ExampleRecord::timeModified_);
  static constexpr Field EditSequence = Field::Property("EditSequence", &ExampleRecord::editSequence_);
  static constexpr Field Name = Field::Property("Name", &ExampleRecord::name_, SetterRule::Gated(FwXML(1)));
  static constexpr Field IsActive =
      Field::Property("IsActive", &ExampleRecord::isActive_, SetterRule::Gated(FwXML(3)));
  static constexpr Field Phone = Field::Property("Phone", &ExampleRecord::phone_, SetterRule::Gated(FwXML(1)));
  static constexpr Field Contact =
      Field::Property("Contact", &ExampleRecord::contact_, SetterRule::GatedIfChanged(FwXML(0)));
  static constexpr Field CreditLimit =
      Field::Property("CreditLimit", &ExampleRecord::creditLimit_, SetterRule::Gated(FwXML(3)));
  // Settable only while the record is New: no session reaches 999.
  static constexpr Field OpenBalanceDate =
      Field::Property("OpenBalanceDate", &ExampleRecord::openBalanceDate_, SetterRule::Gated(FwXML(999)));
  static constexpr Field JobStatus =
      Field::Property("JobStatus", &ExampleRecord::jobStatus_, SetterRule::Gated(FwXML(3))).Codes(foeJobStatus);
  static constexpr Field Suffix = Field::Value("Suffix", &ExampleRecord::suffix_).Read(record::Reading::UnlessEmpty);
  static constexpr Field UserData = Field::Property("UserData", &ExampleRecord::userData_, SetterRule::Plain());

  static constexpr Step AddBody[] = {
      UnlessEmpty(Name),
      Always(IsActive),
      UnlessEmpty(Suffix),
      UnlessEmpty(Phone),
      UnlessEmpty(Contact),
      Write(&ExampleRecord::WriteTermsRef).When(InUSEdition),
      UnlessEmpty(CreditLimit),
      UnlessEmpty(OpenBalanceDate),
      UnlessEmpty(JobStatus),
  };
  static constexpr Step ModBody[] = {
      Always(ListID),
      Always(EditSequence),
      Always(Name),
      Always(IsActive).From(FwXML(3)),
      Always(Phone),
      Always(Contact),
      Write(&ExampleRecord::WriteTermsRef).When(InUSEdition),
      Always(CreditLimit).From(FwXML(3)),
      Always(JobStatus).From(FwXML(3)),
  };
  static constexpr Step RetForm[] = {
      Always(ListID),
      Always(TimeCreated),
      Always(TimeModified),
      Always(EditSequence),
      Always(Name),
      Always(IsActive),
      Always(Suffix),
      Always(Phone),
      Always(Contact),
      Write(&ExampleRecord::WriteTermsRef),
      Always(CreditLimit),
      Always(OpenBalanceDate),
      Always(JobStatus).As(Form::EnumDescription),
      UnlessEmpty(UserData),
  };
  static constexpr Reader RetReaders[] = {
      Reads(ListID),          Reads(TimeCreated),
      Reads(TimeModified),    Reads(EditSequence),
      Reads(Name),            Reads(IsActive),
      Reads(Suffix),          Reads(Phone),
      Reads(Contact),         Reads("TermsRef", &ExampleRecord::ReadTermsRef),
      Reads(CreditLimit),     Reads(OpenBalanceDate),
      Reads(JobStatus),       Reads(UserData),
      Skips("CurrencyRef"),
  };
  static constexpr Check Checks[] = {Check::Name(Name, 31, errors::NameTooLong)};
};

ExampleRecord::ExampleRecord()
    : ListRecord(foObjectTypeShipMethod, NewRecordKey::Pending, record::TablesOf<ExampleRecord, ExampleTable>()) {}

void ExampleRecord::SetIsActive(bool value) { record::Assign(*this, ExampleTable::IsActive, value); }
void ExampleRecord::SetPhone(const std::string& value) { record::Assign(*this, ExampleTable::Phone, value); }
void ExampleRecord::SetContact(const std::string& value) { record::Assign(*this, ExampleTable::Contact, value); }
void ExampleRecord::SetCreditLimit(automation::Currency value) {
  record::Assign(*this, ExampleTable::CreditLimit, value);
}
void ExampleRecord::SetOpenBalanceDate(automation::Date value) {
  record::Assign(*this, ExampleTable::OpenBalanceDate, value);
}
void ExampleRecord::SetJobStatus(fwEnumJobStatus value) {
  record::Assign(*this, ExampleTable::JobStatus, static_cast<int32_t>(value));
}

// A property that no table row describes: its own gate, its own storage.
void ExampleRecord::SetTerms(const std::string& value) {
  Admit(SetterRule::Gated(FwXML(3)));
  terms_ = value;
}

void ExampleRecord::WriteTermsRef(const ExampleRecord& record, xmlBldr& builder) {
  if (record.terms_.empty()) return;
  builder.OpenAggregateOnly("TermsRef");
  builder.CreateElement("FullName", record.terms_);
  builder.EndAggregate("TermsRef");
}

void ExampleRecord::ReadTermsRef(ExampleRecord& record, const xmldom::Node& element) {
  for (xmldom::Node child = element.FirstChild(); child; child = child.NextSibling())
    if (child.BaseName() == "FullName") record.terms_ = child.Text();
}

void ExampleRecord::ParseRet(const xmldom::Node& element) {
  static const record::Parser<ExampleRecord> parser(ExampleTable::RetReaders, "ExampleRecord");
  parser.Read(*this, element);
  SetObjectState(foObjectStateClean);
}

const automation::MemberTable* ExampleRecord::Members() const noexcept {
  using namespace automation;
  using T = ExampleTable;
  static const MemberTable table("ExampleRecord", {
      Get<&ExampleRecord::ObjectState>("ObjectState"),
      record::Get<&T::ListID>(),
      Default(record::Get<&T::Name>()),
      Get<&ExampleRecord::CollectionKey>("CollectionKey"),
      Get<&ExampleRecord::Errors>("Errors"),
      record::Let<&T::IsActive>(),
      record::Get<&T::IsActive>(),
      record::Let<&T::Phone>(),
      record::Get<&T::Phone>(),
      record::Let<&T::Contact>(),
      record::Get<&T::Contact>(),
      record::Let<&T::CreditLimit>(),
      record::Get<&T::CreditLimit>(),
      record::Let<&T::OpenBalanceDate>(),
      record::Get<&T::OpenBalanceDate>(),
      record::Let<&T::JobStatus>(),
      record::Get<&T::JobStatus>(),
      Let<&ExampleRecord::SetTerms>("Terms"),
      Get<&ExampleRecord::Terms>("Terms"),
      Set<&ExampleRecord::SetUserData>("UserData"),
      record::Let<&T::UserData>(),
      record::Get<&T::UserData>(),
      Method<&ExampleRecord::Validate>("Validate"),
  });
  return &table;
}

// ---- The collection ----

const ListPolicy& ExamplePolicy() {
  static const ListPolicy policy{
      .recordName = "ExampleRecord",
      .objectType = foObjectTypeShipMethod,
      .listType = foListShipMethods,
      .newMember = [] { return Ref<ListRecord>(automation::New<ExampleRecord>()); },
      .refusedField = errors::ProductResponseField,
  };
  return policy;
}

ExampleList::ExampleList(const ListPolicy& policy) : ListCollection(policy) {}

Ref<ExampleRecord> ExampleList::Item(const automation::Variant& vntIndexKey) const {
  return ListCollection::Item(vntIndexKey).As<ExampleRecord>();
}

Ref<ExampleRecord> ExampleList::Add(const std::string& Name) {
  const Ref<ExampleRecord> record = automation::New<ExampleRecord>();
  RequireMaster();
  record->SetName(Name);
  Append(record);
  return record;
}

int32_t ExampleList::GetByListIDs(const automation::BoundedArray<std::string>& sListID,
                                  std::optional<std::string> sMDBPath) {
  QueryList(
      [&](xmlBldr& builder) {
        for (int32_t at = sListID.LBound(); at <= sListID.UBound(); ++at) builder.CreateElement("ListID", sListID(at));
      },
      sMDBPath.value_or(""), QueryLoad::ReplaceOnSuccess);
  return 0;
}

void ExampleList::OnMembersLoaded() { ++loads; }

void ExampleList::OnMembersStored(const std::vector<Ref<ListRecord>>& stored) {
  std::vector<std::string> names;
  for (const Ref<ListRecord>& record : stored) names.push_back(record->Name());
  storedBatches.push_back(std::move(names));
}

const automation::MemberTable* ExampleList::Members() const noexcept {
  using namespace automation;
  static const MemberTable table("ExampleList", {
      Get<&ListCollection::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&ListCollection::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&ListCollection::Errors>("Errors"),
      Get<&ListCollection::ItemExists>("ItemExists"),
      Default(Method<&ExampleList::Item>("Item")),
      Get<&ListCollection::Count>("Count"),
      EnumeratorMember(Get<&ListCollection::NewEnum>("NewEnum")),
      Method<&ListCollection::Remove>("Remove"),
      Method<&ListCollection::Clear>("Clear"),
      Method<&ExampleList::AddExisting>("AddExisting"),
      Method<&ExampleList::Add>("Add"),
      Method<&ListCollection::Delete>("Delete"),
      Method<&pmList::GetAll>("GetAll"),
      Method<&pmList::GetActive>("GetActive"),
      Method<&ListCollection::GetByFullName>("GetByFullName"),
      Method<&ListCollection::GetByListID>("GetByListID"),
      Method<&ExampleList::GetByListIDs>("GetByListIDs"),
      Method<&ListCollection::Commit>("Commit"),
      Method<&ListCollection::Validate>("Validate"),
      Method<&ListCollection::SaveToXml>("SaveToXml"),
      Method<&ListCollection::LoadFromXml>("LoadFromXml"),
      Get<&ListCollection::XMLSaveStart>("XMLSaveStart"),
      Let<&ListCollection::SetXMLSaveStart>("XMLSaveStart"),
      Get<&ListCollection::XMLSaveEnd>("XMLSaveEnd"),
      Let<&ListCollection::SetXMLSaveEnd>("XMLSaveEnd"),
  });
  return &table;
}

}  // namespace pellamor::example
