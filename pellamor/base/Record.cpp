#include "pellamor/base/Record.h"

#include <utility>
#include <vector>

#include "pellamor/base/CacheLines.h"
#include "pellamor/base/PendingKeys.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

Record::Record(const RecordType& type, NewRecordKey keying, const RecordTables& tables, OwnValues* own)
    : type_(type.objectType), keying_(keying), tables_(&tables), own_(tables.storedFields ? nullptr : own) {}

Record::~Record() = default;

foEnumObjectState Record::ObjectState() const {
  return state_ == foObjectStateClean && tables_->partChange(*this) == PartChange::ReportsDirty ? foObjectStateDirty
                                                                                               : state_;
}

std::string Record::FullName() const {
  const std::string parent = Parent();
  std::string name = Name();
  if (parent.empty()) return name;
  return parent + ":" + name;
}

std::string Record::CollectionKey() const {
  if (state_ != foObjectStateNew || keying_ != NewRecordKey::Pending) return FullName();
  if (adoptedKey_) return *adoptedKey_;
  if (pendingNumber_ == 0) pendingNumber_ = ReservePendingKeys(1);
  return PendingKey(pendingNumber_);
}

void Record::AdoptKey(const std::string& key) {
  if (keying_ != NewRecordKey::Pending) return;
  if (key.empty()) {
    adoptedKey_.reset();
    keying_ = NewRecordKey::FullName;
    return;
  }
  adoptedKey_ = std::make_unique<const std::string>(key);
}

automation::Ref<pmErrors> Record::Errors() const {
  if (!errors_)
    errors_ = automation::New<pmErrors>();
  else if (errors_->IsHeldByMany())
    errors_ = errors_->OwnCopy();
  return errors_;
}

void Record::HoldErrors(const automation::Ref<pmErrors>& heldByMany) {
  if (errors_)
    Errors()->EnterAll(*heldByMany);
  else
    errors_ = heldByMany;
}

// The store's head stands just before its first entry: asked for by where
// the entries start, which reads nothing of the store.
void Record::AskForErrorsAndBodies() const noexcept {
  if (errors_) __builtin_prefetch(errors_.get());
  bodies_.AskForKept();
  __builtin_prefetch(values_.Entries().data());
}

// The store's entries, once its head has come: the checks and the writer
// read every one of a record made by Add.
void Record::AskForEntriesAndRequest() const noexcept {
  if (errors_) errors_->AskForEntered();
  bodies_.AskForText(state_ == foObjectStateNew ? KeptBodies::Body::Add : KeptBodies::Body::Modify);
  const std::span<const ValueStore::Entry> entries = values_.Entries();
  AskForLines(entries.data(), entries.size_bytes());
}

std::string Record::Parent() const { return {}; }

bool Record::TakeChildrenLater(const ChildRows&) { return false; }

void Record::SetName(const std::string& value) {
  Admit(tables_->nameRule);
  SetIdentity(&StoredFields::Identity::name, &OwnValues::name, value);
}

void Record::SetSublevel(int16_t value) { SetIdentity(&StoredFields::Identity::sublevel, &OwnValues::sublevel, value); }

void Record::SetUserData(const automation::Variant& value) {
  SetIdentity(&StoredFields::Identity::userData, &OwnValues::userData, value);
}

template <class T>
void Record::SetIdentity(const record::FieldInfo* StoredFields::Identity::*field, T OwnValues::*own, T value) {
  if (!StoresValues()) {
    BodiesChanged();
    own_->*own = std::move(value);
    return;
  }
  StoreValue(*(tables_->storedFields().IdentityFields().*field), std::move(value));
}

// ---- The value store ----

const StoredFields::Field& Record::StoredFieldOf(const record::FieldInfo& field) const {
  // Only a field that the class's table stores comes here.
  return *tables_->storedFields().Find(field);
}

StoredValue& Record::StoredValueOf(const record::FieldInfo& field) const {
  const StoredFields::Field& stored = StoredFieldOf(field);
  if (ValueStore::Entry* held = values_.Find(stored.slot)) return held->value;
  StoredValue read = record::detail::ReadStored(stored, tables_->storedFields().ElementIn(row_, stored));
  StoredValue& kept = values_.Keep(field, stored.slot, ValueMark::Read, std::move(read)).value;
  // A getter gives a reference made, empty when the row names none.
  if (auto* reference = std::get_if<automation::Ref<pmListObjectRef>>(&kept)) record::detail::RefIn(*reference, field);
  return kept;
}

StoredValue* Record::HeldOrRowValue(const StoredFields::Field& field, StoredValue& scratch) const {
  if (ValueStore::Entry* held = values_.Find(field.slot)) return &held->value;
  if (!row_) return nullptr;
  scratch = record::detail::ReadStored(field, tables_->storedFields().ElementIn(row_, field));
  return &scratch;
}

StoredValue* Record::HeldOrRowValue(const StoredFields::Field& field, StoredValue& scratch,
                                    StoredValueWalk& walk) const {
  if (ValueStore::Entry* held = values_.Find(field.slot)) return &held->value;
  if (!row_) return nullptr;
  scratch = record::detail::ReadStored(field, walk.fields->ElementIn(row_, field, walk.rowWalk));
  return &scratch;
}

// A text nothing gave is the empty text, every text field's initial value.
// The row's text is copied once from where it stands, as ReadStored reads
// it, without a value made around it.
std::string Record::StoredText(const record::FieldInfo& field) const {
  const StoredFields::Field& stored = StoredFieldOf(field);
  if (const ValueStore::Entry* held = values_.Find(stored.slot)) return std::get<std::string>(held->value);
  const RowNode element = tables_->storedFields().ElementIn(row_, stored);
  return element ? element.Text() : std::string();
}

// A record without a row (one made by Add) holds only the values set on it,
// a few entries that its checks and then its writer read every one of: each
// is found by its field sooner than through the field's slot, and a field
// that none of them holds is passed by on the walk's filter of their fields.
const StoredValue* Record::GivenValueOf(const record::FieldInfo& field, StoredValue& scratch) const {
  if (!row_) return HeldWithoutRow(field);
  return HeldOrRowValue(StoredFieldOf(field), scratch);
}

const StoredValue* Record::ValueToWrite(const record::FieldInfo& field, StoredValue& scratch,
                                       StoredValueWalk& walk) const {
  if (!walk.given.MayHold(field)) return nullptr;
  if (row_) return HeldOrRowValue(StoredFieldOf(field, walk), scratch, walk);
  return HeldWithoutRow(field);
}

// The class's stored fields are found once a walk.
const StoredFields::Field& Record::StoredFieldOf(const record::FieldInfo& field, StoredValueWalk& walk) const {
  if (!walk.fields) walk.fields = &tables_->storedFields();
  return *walk.fields->Find(field);
}

const StoredValue* Record::HeldWithoutRow(const record::FieldInfo& field) const {
  for (const ValueStore::Entry& entry : values_.Entries())
    if (&entry.Field() == &field) return &entry.value;
  return nullptr;
}

// The text as ReadStored reads it (an element that leaves the value gives the
// empty text), without the copy into a value.
std::string_view Record::TextToWrite(const record::FieldInfo& field, std::string& decoded,
                                     StoredValueWalk& walk) const {
  if (!walk.given.MayHold(field)) return {};
  if (!row_) {
    const StoredValue* held = HeldWithoutRow(field);
    return held ? std::string_view(std::get<std::string>(*held)) : std::string_view();
  }
  const StoredFields::Field& stored = StoredFieldOf(field, walk);
  if (const ValueStore::Entry* held = values_.Find(stored.slot)) return std::get<std::string>(held->value);
  const RowNode element = walk.fields->ElementIn(row_, stored, walk.rowWalk);
  return element ? element.TextIn(decoded) : std::string_view();
}

void Record::ValueSet(const record::FieldInfo& field) {
  BodiesChanged();
  // A member's value (a class of members, a part, lines) has no entry.
  const StoredFields::Field* stored = StoresValues() ? tables_->storedFields().Find(field) : nullptr;
  if (!stored) return;
  if (ValueStore::Entry* held = values_.Find(stored->slot)) held->SetMark(ValueMark::Set);
}

void Record::ReadsFrom(const RowRef& row, RowChecked checked) {
  if (!StoresValues()) return;
  // The values a new row gives change what the record writes, though one of
  // them fails.
  BodiesChanged();
  if (checked == RowChecked::No) CheckStoredValues(row);
  if (row_) CarryOver(row);
  const StoredFields& fields = tables_->storedFields();
  // The entries stand in slot order, the order the product writes their elements in.
  StoredFieldsRowWalk rowWalk;
  values_.DropWhere([&](const ValueStore::Entry& entry, uint8_t slot) {
    return !record::detail::LeavesValue(entry.Field(), fields.ElementIn(row, fields.InSlot(slot), rowWalk));
  });
  if (row_ && row_.rows != row.rows) tables_->readWaitingParts(*this);
  row_ = row;
}

bool Record::CheckRow(const RowNode& element, RowKeyed keyed) const {
  if (!tables_->checksWholeRow(*this) || (keyed == RowKeyed::ByFullName && !tables_->rowGivesKey(*this))) return false;
  tables_->checkRow(*this, element, nullptr);
  return true;
}

void Record::CheckStoredValues(const RowRef& row) {
  RowNode failing;
  try {
    tables_->checkRow(*this, row.Node(), &failing);
  } catch (...) {
    // The reader of members had read the elements before the one that failed.
    const StoredFields& fields = tables_->storedFields();
    for (const RowNode& element : row.Node().ChildElements()) {
      if (element == failing) break;
      const StoredFields::Field* field = fields.AtElement(element.ElementBaseName());
      if (field && !record::detail::LeavesValue(*field->info, element)) KeepRead(*field, element);
    }
    throw;
  }
}

void Record::CarryOver(const RowRef& row) {
  const StoredFields& fields = tables_->storedFields();
  for (const StoredFields::Field* field : fields.InReadingOrder()) {
    if (values_.Find(field->slot) || !record::detail::LeavesValue(*field->info, fields.ElementIn(row, *field)))
      continue;
    const RowNode held = fields.ElementIn(row_, *field);
    if (!record::detail::LeavesValue(*field->info, held)) KeepRead(*field, held);
  }
}

void Record::KeepRead(const StoredFields::Field& field, const RowNode& element) {
  StoredValue value = record::detail::ReadStored(field, element);
  if (ValueStore::Entry* held = values_.Find(field.slot)) {
    held->value = std::move(value);
    held->SetMark(ValueMark::Read);
  } else {
    values_.Keep(*field.info, field.slot, ValueMark::Read, std::move(value));
  }
}

void Record::SetProperty(std::string_view name, const automation::Variant& value) {
  automation::PutProperty(*this, name, value);
}

automation::Variant Record::Property(std::string_view name) const {
  automation::Arguments none;
  return automation::Invoke(const_cast<Record&>(*this), name, none);
}

// For every value type of a table field but the Variant, which needs no conversion.
template <class T> T Record::Converted(const automation::Variant& value) {
  return automation::FromVariant<T>(value);
}
template std::string Record::Converted(const automation::Variant&);
template bool Record::Converted(const automation::Variant&);
template int16_t Record::Converted(const automation::Variant&);
template int32_t Record::Converted(const automation::Variant&);
template automation::Currency Record::Converted(const automation::Variant&);
template automation::Date Record::Converted(const automation::Variant&);

void Record::Admit(const SetterRule& rule) {
  BodiesChanged();
  using Kind = SetterRule::Kind;
  if (rule.kind == Kind::WhileNew) {
    if (state_ != foObjectStateNew) throw errors::FieldCannotBeModified.Error(RecordWord());
    return;
  }
  if (rule.kind != Kind::Gated && rule.kind != Kind::GatedIfChanged) return;
  switch (rule.refusal) {
    case SetterRule::Refusal::FeatureNotSupported:
      MarkDirtyForVersion(rule.minVersion, state_);
      return;
    case SetterRule::Refusal::VersionRequired:
      RequireVersion(rule.minVersion);
      [[fallthrough]];
    case SetterRule::Refusal::FieldCannotBeModified:
      GateChange(rule.minVersion, state_, errors::FieldCannotBeModified, RecordWord());
      return;
  }
}

std::string_view Record::ClassName() const { return Members()->ClassName(); }

Record::CommitRequest Record::RequestAtCommit() const {
  switch (ObjectState()) {
    case foObjectStateNew:
      return CommitRequest::Add;
    case foObjectStateDirty:
      return CommitRequest::Modify;
    case foObjectStateClean:
      return tables_->partChange(*this) == PartChange::SendsModify ? CommitRequest::Modify : CommitRequest::None;
  }
  RaiseLibError(RecordWord(), errors::UnknownObjectState);
}

void Record::ReadRet(const RowNode& element, RowChecked checked) {
  BodiesChanged();
  BeforeRead();
  tables_->read(*this, element, checked);
  tables_->setPartStates(*this, foObjectStateClean);
  AfterRead();
  state_ = foObjectStateClean;
}

// A record read anew may have a new ListID, which the references that found
// it by name write in other records' bodies.
void Record::ParseRet(const xmldom::Node& element) { ParseRet(RowRef::OfElement(element)); }

void Record::ParseRet(const RowNode& element) {
  if (StoresValues()) return ParseRet(RowRef::OfRetText(element.Xml()));
  NoteSharedChange();
  NoteIdentifierChange();
  ReadRet(element);
}

void Record::ParseRet(const RowRef& row) {
  NoteSharedChange();
  NoteIdentifierChange();
  ReadLoadedRow(row, RowChecked::No);
}

namespace {
thread_local uint64_t identifierChangesOfThread = 0;
}  // namespace

uint64_t Record::IdentifierChanges() noexcept { return identifierChangesOfThread; }

void Record::NoteIdentifierChange() noexcept { ++identifierChangesOfThread; }

void Record::ReadLoadedRow(const RowRef& row, RowChecked checked) {
  ReadsFrom(row, checked);
  ReadRet(row.Node(), checked);
}

void Record::MarkLoadedAsNew() {
  BodiesChanged();
  state_ = foObjectStateNew;
  tables_->setPartStates(*this, foObjectStateNew);
}

bool Record::SaveDataExtensions(const std::string&) { return false; }

// ---- pmBase and pmListObject ----

foEnumListObjectType Record::pmBase_ObjectType() const { return type_; }

automation::Variant Record::pmBase_FromDom(const xmldom::Node& obj) {
  ParseRet(obj);
  return {};
}

foEnumListObjectType Record::pmListObject_ObjectType() const { return type_; }
std::string Record::pmListObject_ListID() const { return listID_; }
std::string Record::pmListObject_Name() const { return Name(); }
std::string Record::pmListObject_CollectionKey() const { return FullName(); }
automation::Ref<pmErrors> Record::pmListObject_Errors() const { return Errors(); }
std::string Record::pmListObject_Parent() const { return Parent(); }
std::string Record::pmListObject_FullName() const { return FullName(); }
int16_t Record::pmListObject_Sublevel() const { return Sublevel(); }
foEnumObjectState Record::pmListObject_ObjectState() const { return ObjectState(); }

int32_t Record::pmListObject_FromDom(const xmldom::Node& obj) {
  ParseRet(obj);
  return 0;
}

// The checks of texts and parts and the rules of references that passed on
// what the record holds since its last change are passed by: a commit sent
// again validates them once.
bool Record::ValidateUnder(const BodyState& state) {
  if (errors_ && errors_->IsHeldByMany())
    errors_.reset();
  else if (errors_)
    errors_->Clear();
  const ChecksRun run = state_ == foObjectStateClean ? ChecksRun::WhenClean : ChecksRun::All;
  const ChecksPassed known = bodies_.KnownToPass(state);
  const ChecksPassed passed = tables_->check(*this, run, known);
  // Checks known to pass that passed again leave the verdict as it stands,
  // and a commit of records sent again writes nothing into them.
  if (run == ChecksRun::All && passed != known) bodies_.NotePassed(passed, state);
  return !errors_ || errors_->Count() == 0;
}

void Record::WriteBody(KeptBodies::Body body, xmlBldr& builder, const BodyState& state, KeptBodies::Keeping keeping) {
  const KeptBodies::Writer writer = body == KeptBodies::Body::Add      ? tables_->writeAdd
                                    : body == KeptBodies::Body::Modify ? tables_->writeModify
                                                                       : tables_->writeSaved;
  bodies_.Write(body, writer, *this, builder, state, keeping);
}

int32_t Record::pmBase_XMLInsert(const automation::Ref<xmlBldr>& cxmlbldr) {
  WriteBody(KeptBodies::Body::Add, *cxmlbldr, BodyState::OfThread());
  return 0;
}

int32_t Record::pmBase_XMLQueryRs(const automation::Ref<xmlBldr>& cxmlbldr) {
  WriteBody(KeptBodies::Body::Saved, *cxmlbldr, BodyState::OfThread());
  return 0;
}

int32_t Record::pmBase_XMLModify(const automation::Ref<xmlBldr>& cxmlbldr) {
  WriteBody(KeptBodies::Body::Modify, *cxmlbldr, BodyState::OfThread());
  return 0;
}

bool Record::pmListObject_Validate() { return Validate(); }

}  // namespace pellamor
