/*
 * Keeps an editable copy of custom field definitions and carries it between the company file, save
 * files and late-bound callers. A query or a save file fills the collection through ParseRet,
 * which also remembers the name and assignments as read. Edits then only move object states, until
 * Commit writes an add request for each valid New definition and a modify request for each valid
 * Dirty one, numbered by position in the collection. The answers are matched back by that number,
 * so the collection must keep its order between writing and reading. One builder is shared by
 * queries, commits and saves, and holds its last error status until it is used again.
 */
#include "pellamor/extensions/CustomFieldDefinitions.h"

#include <algorithm>
#include <utility>

#include "pellamor/dbexport/DatabaseExport.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ResponseReading.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Object;
using automation::Ref;
using automation::Variant;

namespace {

// The source of the definitions' errors, and their fwXML record name.
constexpr std::string_view kDataExtDef = "DataExtDef";
// An inclusive limit: Validate accepts a name of 31 characters and refuses one of 32.
constexpr size_t kLongestName = 31;

// An object type as the requests name it: its row's XML tag, else its key.
std::string ObjectTypeText(int32_t code) { return EnumToXMLTag(code, foeObjectType); }

bool Holds(const std::vector<int32_t>& codes, int32_t code) {
  // A linear search, so neither list compared through it has to be sorted.
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// ---- dataExtAssignedTos ----

void dataExtAssignedTos::Changed() noexcept {
  // New outranks Dirty: a list that was never read stays New however often it is edited. Only a
  // list that ParseRet left Clean turns Dirty, and DataExtensionDefinition::ObjectState picks that
  // up.
  if (state_ != foObjectStateNew) state_ = foObjectStateDirty;
}

void dataExtAssignedTos::Clear() {
  codes_.clear();
  // Runs even when the list was already empty, so clearing an empty Clean list still makes its
  // definition Dirty.
  Changed();
}

void dataExtAssignedTos::Add(foEnumListObjectType ObjectType) {
  // There is no check for duplicates. A code added twice is held at two positions, and Remove
  // takes away just one of them.
  codes_.push_back(ObjectType);
  Changed();
}

size_t dataExtAssignedTos::IndexOf(const Variant& vntIndexKey) const {
  // Callers count from 1, the vector from 0. With three codes, key 3 gives index 2, while 0 and 4
  // throw; on an empty list every key throws.
  const int32_t position = vntIndexKey.ToLong();
  if (position < 1 || position > Count())
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange, "dataExtAssignedTos");
  return static_cast<size_t>(position - 1);
}

foEnumListObjectType dataExtAssignedTos::Item(const Variant& vntIndexKey) const {
  return static_cast<foEnumListObjectType>(codes_[IndexOf(vntIndexKey)]);
}

void dataExtAssignedTos::Remove(const Variant& vntIndexKey) {
  // The codes behind the removed one move down by a position, so a caller removing several by
  // position has to work from the last to the first.
  codes_.erase(codes_.begin() + static_cast<std::ptrdiff_t>(IndexOf(vntIndexKey)));
  Changed();
}

// The table is built on the first call and shared by all instances, so it holds pointers to
// members and no state of an object. Its texts are the names late-bound callers use; changing one
// breaks them.
const automation::MemberTable* dataExtAssignedTos::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("dataExtAssignedTos", {
      Get<&dataExtAssignedTos::ObjectState>("ObjectState"),
      Method<&dataExtAssignedTos::Clear>("Clear"),
      Method<&dataExtAssignedTos::Add>("Add"),
      Default(Method<&dataExtAssignedTos::Item>("Item")),
      Get<&dataExtAssignedTos::Count>("Count"),
      Method<&dataExtAssignedTos::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

// ---- DataExtensionDefinition ----

struct DefinitionTable : record::Table<DataExtensionDefinition> {
  using D = DataExtensionDefinition;

  // Each descriptor ties an XML element to a member and serves both directions: the bodies below
  // write with it, and the parser reads with it by way of RetForm.
  static constexpr Field OwnerId = Field::Value("OwnerID", &D::ownerId_);
  static constexpr Field Name = Field::Value("DataExtName", &D::name_);
  static constexpr Field DataType =
      Field::Value("DataExtType", &D::dataType_).Codes(foeDataExtDataTypes).WrittenAs(record::Form::EnumXMLTag);

  static void WriteAssignments(const D& definition, xmlBldr& builder) {
    for (const int32_t code : definition.AssignedTos()->Codes())
      builder.CreateElement("AssignToObject", ObjectTypeText(code));
  }
  // The name as read, and the new name when it changed.
  static void WriteNames(const D& definition, xmlBldr& builder) {
    // The modify request has to find the definition under the name the company file still holds.
    // Read as "Color" and renamed "Colour", it goes out as DataExtName "Color" and DataExtNewName
    // "Colour"; without a rename only the first is written.
    builder.CreateElement("DataExtName", definition.nameAsRead_);
    if (definition.name_ != definition.nameAsRead_) builder.CreateElement("DataExtNewName", definition.name_);
  }
  // The assignments that were added and those that were taken away.
  static void WriteAssignmentChanges(const D& definition, xmlBldr& builder) {
    // Compares the list as it stands with the list as read. Read as A and B and now holding B and
    // C, it writes AssignToObject for C, then RemoveFromObject for A, and nothing for B. A code
    // taken out and put back therefore produces no element.
    const std::vector<int32_t>& now = definition.AssignedTos()->Codes();
    for (const int32_t code : now)
      if (!Holds(definition.assignedAsRead_, code)) builder.CreateElement("AssignToObject", ObjectTypeText(code));
    for (const int32_t code : definition.assignedAsRead_)
      if (!Holds(now, code)) builder.CreateElement("RemoveFromObject", ObjectTypeText(code));
  }
  // An object type that names no row is reported and passed over, so that
  // one field of an unknown kind does not fail the whole query.
  static void ReadAssignment(D& definition, const RowNode& element) {
    const std::optional<int32_t> code = EnumCodeOfName(element.Text(), foeObjectType);
    if (!code) {
      // The unknown type enters neither list, so a later modify request neither adds nor removes
      // that assignment in the company file.
      ReportUnknownField(kDataExtDef, "Unknown AssignToObject: " + element.Text());
      return;
    }
    // The code goes into both lists, so that a freshly read definition shows no difference. If it
    // were in one list only, the next modify request would carry an assignment or removal nobody
    // asked for.
    definition.AssignedTos()->Append(*code);
    definition.assignedAsRead_.push_back(*code);
  }

  // RetForm is bound to this array with its length of 4 spelled out, so a step added here needs
  // that number changed too, and it changes the saved form as well as the add request.
  static constexpr Step AddBody[] = {Always(OwnerId), Always(Name), Always(DataType), Write(&WriteAssignments)};
  // The data type is absent because it is fixed once the definition exists; SetDataType refuses to
  // change it on anything but a New definition.
  static constexpr Step ModBody[] = {Always(OwnerId), Write(&WriteNames), Write(&WriteAssignmentChanges)};
  // The saved form is the add body, so that a save file loads back whole.
  static constexpr const Step (&RetForm)[4] = AddBody;
  // WriteAssignments only writes, so the repeated AssignToObject elements need this entry to be
  // read back.
  static constexpr Reader AlsoReads[] = {Reads("AssignToObject", &ReadAssignment)};
};

DataExtensionDefinition::DataExtensionDefinition() = default;

DataExtensionDefinition::~DataExtensionDefinition() = default;

foEnumObjectState DataExtensionDefinition::ObjectState() const {
  // A Clean definition takes the state of its assignment list, so an edit to the assignments alone
  // is enough for Commit to send a modify request. When the definition itself is New or Dirty, its
  // own state decides.
  return state_ == foObjectStateClean ? AssignedTos()->ObjectState() : state_;
}

Ref<pmErrors> DataExtensionDefinition::Errors() const {
  // Made on first use, from a const getter too. Later calls return the same object, so errors
  // entered through it stay visible to the caller.
  if (!errors_) errors_ = automation::New<pmErrors>();
  return errors_;
}

Ref<dataExtAssignedTos> DataExtensionDefinition::AssignedTos() const {
  // Made on first use, which lets the writers and ObjectState use the result without a null check.
  if (!assignedTos_) assignedTos_ = automation::New<dataExtAssignedTos>();
  return assignedTos_;
}

void DataExtensionDefinition::SetDataType(fwEnumDataExtDataType value) {
  // Add can set the type because it does so while the definition is still New.
  if (state_ != foObjectStateNew) throw errors::FieldCannotBeModified.Error(kDataExtDef);
  dataType_ = value;
}

void DataExtensionDefinition::SetName(const std::string& value) {
  if (value.empty()) throw errors::NameCannotBeNull.Error("Name");
  // Setting the same name again also makes a read definition Dirty. This changes the definition
  // only, not the key its collection holds it under; DataExtensionDefinitions::Rename keeps the
  // two in step.
  if (state_ != foObjectStateNew) state_ = foObjectStateDirty;
  name_ = value;
}

void DataExtensionDefinition::ParseRet(const xmldom::Node& element) {
  static const record::Parser<DataExtensionDefinition> parser(DefinitionTable::RetForm, DefinitionTable::AlsoReads,
                                                              kDataExtDef);
  // Both lists are emptied first because ReadAssignment appends. Commit parses an answer into a
  // definition that already has its assignments, and without this each of them would be doubled.
  AssignedTos()->Empty();
  assignedAsRead_.clear();
  parser.Read(*this, RowRef::OfElement(element).Node());
  // The name just read becomes the one that the next modify request looks the definition up by, so
  // a second rename after a commit starts from the right name.
  nameAsRead_ = name_;
  // The states are set last, since filling the definition may touch them. Both must be Clean, or
  // ObjectState would report a change that was never made.
  state_ = foObjectStateClean;
  AssignedTos()->SetObjectState(foObjectStateClean);
}

bool DataExtensionDefinition::Validate() {
  // Going through Errors() also creates the list; the lines below use errors_ directly and depend
  // on that.
  Errors()->Clear();
  // Looks at the definition's own state, not at ObjectState. If only the assignments changed, the
  // name is still the one read and needs no check.
  if (state_ == foObjectStateClean) return true;
  if (name_.empty())
    errors_->Add(errors::NameCannotBeNull, "Name");
  else if (automation::CharCount(name_) > kLongestName)
    errors_->Add(errors::NameTooLong, "Name");
  return errors_->Count() == 0;
}

int32_t DataExtensionDefinition::pmBase_XMLInsert(const Ref<xmlBldr>& cxmlbldr) {
  record::Write(DefinitionTable::AddBody, *this, *cxmlbldr);
  return 0;
}

int32_t DataExtensionDefinition::pmBase_XMLQueryRs(const Ref<xmlBldr>& cxmlbldr) {
  record::Write(DefinitionTable::RetForm, *this, *cxmlbldr);
  return 0;
}

int32_t DataExtensionDefinition::pmBase_XMLModify(const Ref<xmlBldr>& cxmlbldr) {
  record::Write(DefinitionTable::ModBody, *this, *cxmlbldr);
  return 0;
}

foEnumListObjectType DataExtensionDefinition::pmBase_ObjectType() const {
  return foObjectTypeDataExtensionDefinition;
}

Variant DataExtensionDefinition::pmBase_FromDom(const xmldom::Node& obj) {
  // Ends in ParseRet, so a definition filled this way is Clean and its name and assignments count
  // as read.
  ParseRet(obj);
  return {};
}

// Name is offered for reading only, so late-bound callers rename through the collection, which can
// check for duplicates and renew the key.
const automation::MemberTable* DataExtensionDefinition::Members() const noexcept {
  using namespace automation;
  using D = DataExtensionDefinition;
  // clang-format off
  static const MemberTable table("DataExtensionDefinition", {
      Get<&D::ObjectState>("ObjectState"),
      Get<&D::CollectionKey>("CollectionKey"),
      Get<&D::Errors>("Errors"),
      Get<&D::OwnerId>("OwnerId"),
      Default(Get<&D::Name>("Name")),
      Get<&D::DataType>("DataType"),
      Let<&D::SetDataType>("DataType"),
      Get<&D::AssignedTos>("AssignedTos"),
      Method<&D::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

// ---- DataExtensionDefinitions ----

DataExtensionDefinitions::DataExtensionDefinitions() : members_(kDataExtDef), errors_(automation::New<pmErrors>()) {}

DataExtensionDefinitions::~DataExtensionDefinitions() = default;

Ref<pmErrors> DataExtensionDefinitions::Errors() const { return errors_; }

xmlBldr& DataExtensionDefinitions::Builder() {
  // The builder outlives the call, along with its content and error status. Each operation that
  // uses it must clear it first, as GetBy, Commit and SaveToXml do.
  if (!builder_) builder_ = automation::New<xmlBldr>();
  return *builder_;
}

bool DataExtensionDefinitions::ItemExists(const Variant& vntIndexKey) const {
  try {
    // Existence is tested by trying the lookup. Only a ComError counts as absent; any other
    // exception passes through to the caller.
    Item(vntIndexKey);
    return true;
  } catch (const automation::ComError&) {
    return false;
  }
}

Ref<DataExtensionDefinition> DataExtensionDefinitions::Item(const Variant& vntIndexKey) const {
  // Text is always taken as a name and never as a position, so the key "2" looks for a definition
  // called 2.
  if (vntIndexKey.Type() == automation::VarType::String) return members_.Item(vntIndexKey.AsString());
  const int32_t position = vntIndexKey.ToLong();
  // A position below 1 is passed on as 0. Cast directly, -1 would become the largest size_t.
  return members_.Item(position < 1 ? 0 : static_cast<size_t>(position));
}

Ref<Object> DataExtensionDefinitions::NewEnum() const {
  // The enumerator walks a copy of the member list, so removing or adding members inside a loop
  // does not disturb it. The definitions themselves are shared, not copied.
  return automation::MakeEnumerator(std::vector<Variant>(members_.begin(), members_.end()));
}

void DataExtensionDefinitions::Remove(const Variant& vntIndexKey) {
  if (vntIndexKey.Type() == automation::VarType::String)
    members_.Remove(vntIndexKey.AsString());
  else
    members_.Remove(static_cast<size_t>(std::max(vntIndexKey.ToLong(), 0)));
}

void DataExtensionDefinitions::RequireApplicationFields() const {
  // Two conditions for working on the application's own fields: the collection must not be the one
  // filtered on owner "0", and the session must have an owner GUID.
  if (ownerFilter_ == "0") throw errors::ApplicationFieldsOnly.Error();
  if (Session().dataExtOwnerGUID.empty()) throw errors::NoApplicationGUID.Error();
}

void DataExtensionDefinitions::RequireMaster() const {
  if (!isMaster_) throw errors::MasterOnly.Error(kDataExtDef);
}

// The definition is found by identity, not by its name: a definition of
// another collection may share a member's name, and must not take its place.
bool DataExtensionDefinitions::Rename(const Ref<DataExtensionDefinition>& Definition, const std::string& NewName) {
  if (NewName.empty()) throw errors::NameCannotBeNull.Error("Name");
  const std::string source(kDataExtDef);
  if (!Definition) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, source);
  const int32_t position = PositionOf(*Definition);
  if (position == 0) throw errors::NotAMember.Error(kDataExtDef);
  const Ref<DataExtensionDefinition>* holder = members_.Find(NewName);
  // A name already held by this same definition is no duplicate and goes through. All checks stand
  // before the removal, so a refused rename leaves the collection as it was.
  if (holder && holder->get() != Definition.get())
    throw automation::RuntimeError(automation::errors::DuplicateKey, source, automation::Quoted(NewName));
  // The store is keyed by name, so the definition is taken out and entered again under the new
  // one. Positions noted before the rename may no longer hold.
  members_.Remove(static_cast<size_t>(position));
  Definition->SetName(NewName);
  members_.Add(Definition, NewName);
  return false;
}

Ref<DataExtensionDefinition> DataExtensionDefinitions::Add(const std::string& Name,
                                                           std::optional<fwEnumDataExtDataType> DataType) {
  // Sessions that reach fwXML 3 may add under any owner filter; older ones are held to the
  // application's own fields.
  if (!SessionReaches(FwXML(3))) RequireApplicationFields();
  if (Name.empty()) throw errors::NameCannotBeNull.Error("Name");
  errors_->Clear();
  RequireMaster();
  const Ref<DataExtensionDefinition> definition = automation::New<DataExtensionDefinition>();
  // An omitted type is stored as 0. Nothing is sent here: the definition waits as New until
  // Commit.
  definition->SetDataType(DataType.value_or(static_cast<fwEnumDataExtDataType>(0)));
  definition->SetName(Name);
  definition->SetOwnerId(ownerFilter_);
  members_.Add(definition, Name);
  return definition;
}

// A definition that is not loaded is deleted in the company file all the
// same, and that is a success.
int32_t DataExtensionDefinitions::Delete(const std::string& Name, std::optional<bool> bRemove) {
  // Asked for whatever the session's version, because the request below names the session's GUID
  // as owner, not the collection's filter.
  RequireApplicationFields();
  // A builder of its own leaves the shared one, with its content and status, untouched by a
  // delete.
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->NewClear();
  builder->OpenAggregate("DataExtDefDelRq", "requestID", "1");
  builder->CreateElement("OwnerID", Session().dataExtOwnerGUID);
  builder->CreateElement("DataExtName", Name);
  builder->EndAggregate("DataExtDefDelRq");
  builder->NewSendRequest();
  // The error raised has the fixed DeleteRefused number, with the builder's message for the
  // reason. The loaded member is still in place then, since removal comes after this check.
  if (builder->ErrNumber() != 0)
    throw automation::ComError(errors::DeleteRefused.number, std::string(kDataExtDef), builder->ErrMsg());
  // The member is dropped unless the caller passes false; with false it stays loaded although the
  // company file no longer has it.
  if (bRemove.value_or(true) && members_.Contains(Name)) members_.Remove(Name);
  return 0;
}

// ---- Queries ----

int32_t DataExtensionDefinitions::GetBy(const DefinitionQuery& given) {
  errors_->Clear();
  xmlBldr& builder = Builder();
  builder.NewClear();
  builder.OpenAggregateOnly("DataExtDefQueryRq");
  // The owner wins when both filters are given. An empty owner and an object type of 0 both count
  // as not given, and with neither the query carries no filter.
  if (!given.OwnerId.value_or("").empty())
    builder.CreateElement("OwnerID", *given.OwnerId);
  else if (given.AssignedToObject.value_or(foEnumListObjectType{}) != foEnumListObjectType{})
    builder.CreateElement("AssignToObject", ObjectTypeText(*given.AssignedToObject));
  builder.EndAggregate("DataExtDefQueryRq");
  const xmldom::Document response = builder.NewSendRequest();
  if (builder.ErrNumber() != 0) {
    // A failed query is entered in the error list, not thrown. The members loaded before stay, and
    // the count returned is theirs.
    errors_->Add(builder.ErrNumber(), "", builder.ErrMsg());
    return Count();
  }
  // With a database path the records go to the database only; the collection keeps its earlier
  // members and their count is returned.
  if (!given.sMDBPath.value_or("").empty()) {
    GenMakeDBRecs(FirstResponseElement(response), *given.sMDBPath, std::string(kDataExtDef));
    return Count();
  }
  // Records are gathered in a separate store and moved in once all are read, so an exception on
  // the way leaves the present members alone. On success they are replaced, uncommitted edits
  // included.
  Store loaded(kDataExtDef);
  for (const xmldom::Node& ret : FirstResponseElement(response).ChildElements()) {
    const Ref<DataExtensionDefinition> definition = automation::New<DataExtensionDefinition>();
    definition->ParseRet(ret);
    loaded.Add(definition, definition->Name());
  }
  members_ = std::move(loaded);
  return Count();
}

Variant DataExtensionDefinitions::GetByOwner(const std::string& OwnerId, const ExportQuery& given) {
  return Variant(GetBy({.OwnerId = OwnerId, .sMDBPath = given.sMDBPath}));
}

int32_t DataExtensionDefinitions::GetByAssignedToObject(foEnumListObjectType AssignedToObject,
                                                        const ExportQuery& given) {
  return GetBy({.AssignedToObject = AssignedToObject, .sMDBPath = given.sMDBPath});
}

Variant DataExtensionDefinitions::GetAll(const ExportQuery& given) {
  // The collection's own filter comes first and the session's GUID is the fallback. If both are
  // empty, GetBy sends the query without an owner.
  const std::string owner = ownerFilter_.empty() ? Session().dataExtOwnerGUID : ownerFilter_;
  return Variant(GetBy({.OwnerId = owner, .sMDBPath = given.sMDBPath}));
}

// ---- Commit ----

// A New definition is added, a Dirty one modified, a Clean one left alone;
// true when a request was written. The position is the request's identifier.
bool DataExtensionDefinitions::WriteRequest(const Ref<DataExtensionDefinition>& definition, int32_t position) {
  // Asks ObjectState() and not the stored state, so a definition with only its assignments changed
  // is written as a modify request.
  switch (definition->ObjectState()) {
    case foObjectStateNew:
      Builder().InsertAddRq(definition, position);
      return true;
    case foObjectStateDirty:
      Builder().InsertModRq(definition, position);
      return true;
    case foObjectStateClean:
      break;
  }
  return false;
}

int32_t DataExtensionDefinitions::PositionOf(const Object& member) const {
  int32_t position = 0;
  for (const Ref<DataExtensionDefinition>& held : members_) {
    ++position;
    // Compares addresses as Object pointers, so it works for whatever object a caller hands in.
    // Positions count from 1, which leaves 0 to mean not a member.
    if (static_cast<const Object*>(held.get()) == &member) return position;
  }
  return 0;
}

// The one member is validated late-bound, so that any object with a Validate
// member passes this step; only a member of this collection is written.
void DataExtensionDefinitions::WriteMemberRequest(const Ref<Object>& Member, bool& written) {
  const int32_t position = PositionOf(*Member);
  if (!automation::Invoke(Member, "Validate").ToBool()) {
    errors_->Add(errors::ValidateFailed, std::to_string(position));
    return;
  }
  if (position == 0) {
    errors_->Add(errors::NotAMember, std::string(kDataExtDef));
    return;
  }
  // The number sent is the place in the whole collection, not 1, so ReadAnswer finds the member
  // the same way as after a full commit.
  written = WriteRequest(members_.Item(static_cast<size_t>(position)), position);
}

// One answer, matched by its requestID to the member at that position.
void DataExtensionDefinitions::ReadAnswer(const xmldom::Node& response) {
  const Answer answer = AnswerOf(response);
  // An answer without a usable number is passed over: with three members, 0 and 4 are both ignored
  // rather than used as an index.
  if (!answer.requestID || *answer.requestID < 1 || *answer.requestID > Count()) return;
  const Ref<DataExtensionDefinition>& member = members_.Item(static_cast<size_t>(*answer.requestID));
  if (answer.status == 0) {
    // Parsing the returned record makes the member Clean and renews the name and assignments later
    // changes are measured against. An answer without a record leaves the member's state alone.
    if (const xmldom::Node ret = response.Child()) member->ParseRet(ret);
    return;
  }
  // The refusal is reported with both the collection's and the member's error lists. The member's
  // state is not touched, so the next Commit sends it again.
  EnterRefusal(*errors_, *member->Errors(), member->CollectionKey(), answer.status, answer.message, "Fenwold: ");
}

// A commit that sent nothing has no status of its own to raise: the
// builder still holds that of the query before it.
void DataExtensionDefinitions::RaiseCommitFailures(bool sent) const {
  // Collected errors come before the builder's own status, so a caller sees the general commit
  // error and finds the details in Errors.
  if (errors_->Count() > 0) throw errors::CommitErrors.Error(kDataExtDef);
  if (sent && builder_->ErrNumber() != 0)
    throw automation::ComError(builder_->ErrNumber(), std::string(kDataExtDef), builder_->ErrMsg());
}

int32_t DataExtensionDefinitions::Commit(std::optional<Ref<Object>> OptionalMember) {
  if (!SessionReaches(FwXML(3))) RequireApplicationFields();
  RequireMaster();
  errors_->Clear();
  Builder().NewClear();
  bool written = false;
  // A null member is treated like an omitted one and commits the whole collection.
  if (const Ref<Object> Member = OptionalMember.value_or(nullptr)) {
    WriteMemberRequest(Member, written);
  } else {
    int32_t position = 0;
    for (const Ref<DataExtensionDefinition>& member : members_) {
      // Counted for every member, including those that are Clean or fail validation, so the
      // numbers may have gaps. If only the third of three is New, its request is number 3.
      ++position;
      // An invalid member is noted and skipped; the valid ones are still sent, so a commit can
      // succeed in part.
      if (!member->Validate())
        errors_->Add(errors::ValidateFailed, member->CollectionKey());
      else if (WriteRequest(member, position))
        written = true;
    }
  }
  if (written) {
    const xmldom::Document response = Builder().NewSendRequest();
    for (const xmldom::Node& answer : MessagesOf(response).ChildElements()) ReadAnswer(answer);
  }
  // Failures are thrown only in the session's error mode. Otherwise the returned error count and
  // the error lists have to be checked.
  if (Session().errorMode) RaiseCommitFailures(written);
  return errors_->Count();
}

bool DataExtensionDefinitions::Validate() {
  errors_->Clear();
  int32_t position = 0;
  for (const Ref<DataExtensionDefinition>& member : members_) {
    ++position;
    // The collection's entry gives just the position; what is wrong with the name is in the
    // member's own error list. All members are checked, not only up to the first failure.
    if (!member->Validate()) errors_->Add(errors::ValidateFailed, std::to_string(position));
  }
  return errors_->Count() == 0;
}

// ---- Save files ----

int32_t DataExtensionDefinitions::SaveToXml(const std::string& FilePath) {
  xmlBldr& builder = Builder();
  builder.IOClear();
  int32_t position = 0;
  // Members are saved whatever their state, so edits not yet committed go into the file too.
  for (const Ref<DataExtensionDefinition>& member : members_) builder.InsertQueryRs(member, ++position);
  builder.SaveToFile(FilePath);
  return 0;
}

Ref<Object> DataExtensionDefinitions::LoadFromXml(const std::string& FilePath) {
  Store loaded(kDataExtDef);
  ForEachSavedRecord(FilePath, "DataExtDefRet", kDataExtDef,
                     [&](const xmldom::Node& ret, int32_t position) {
                       const Ref<DataExtensionDefinition> definition = automation::New<DataExtensionDefinition>();
                       try {
                         definition->ParseRet(ret);
                       } catch (const automation::ComError& damaged) {
                         // A damaged record is reported with its position in the file, which the
                         // parser's own error does not know.
                         RaiseUnreadableSavedRecord(kDataExtDef, position, damaged.Description());
                       }
                       // Has to follow ParseRet, which leaves the definition Clean. As New, the
                       // loaded definitions are sent as add requests by the next Commit; left
                       // Clean, they would be passed over.
                       definition->SetObjectState(foObjectStateNew);
                       loaded.Add(definition, definition->Name());
                     });
  // The members are replaced only after the whole file was read, so an exception from a damaged
  // record leaves the collection as it was.
  members_ = std::move(loaded);
  return nullptr;
}

const automation::MemberTable* DataExtensionDefinitions::Members() const noexcept {
  using namespace automation;
  using C = DataExtensionDefinitions;
  // clang-format off
  static const MemberTable table("DataExtensionDefinitions", {
      Get<&C::Errors>("Errors"),
      Get<&C::ItemExists>("ItemExists"),
      Method<&C::Item>("Item"),
      Get<&C::Count>("Count"),
      EnumeratorMember(Get<&C::NewEnum>("NewEnum")),
      Method<&C::Remove>("Remove"),
      Method<&C::Clear>("Clear"),
      Method<&C::Rename>("Rename"),
      Method<&C::Add>("Add"),
      Method<&C::Delete>("Delete"),
      Method<&C::GetBy>("GetBy"),
      Method<&C::GetByOwner>("GetByOwner"),
      Method<&C::GetByAssignedToObject>("GetByAssignedToObject"),
      Method<&C::GetAll>("GetAll"),
      Method<&C::Commit2>("Commit2"),
      Method<&C::Commit>("Commit"),
      Method<&C::SaveToXml>("SaveToXml"),
      Method<&C::LoadFromXml>("LoadFromXml"),
      Method<&C::Validate>("Validate"),
      // Library-internal, reached late-bound by the company that sets its
      // two collections up.
      Let<&C::SetIsMaster>("IsMaster"),
      Let<&C::SetOwnerId>("OwnerId"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
