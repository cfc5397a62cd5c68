// The base of every record: what customers, vendors, accounts, items, the
// other list records, the transactions and their lines share, and their
// answers to pmBase and pmListObject.
//
// A record holds its identity (ListID, Name, EditSequence, the two times,
// Sublevel; a transaction its TxnID beside them), its state, its errors, its
// key and the client's UserData. The Name is a list's: only a table that
// declares a Name row gives it a rule.
// Everything else it declares once, in the tables of its .cpp file
// (pellamor/base/TableVocabulary.h tells how): its fields with their fwXML
// elements and setter rules, one ordered list of steps per request body and
// one reader per response element. The class itself keeps only what no table
// can say.
//
// A new record is New and, when its list keys New records that way, holds a
// "Pending" key until its first commit: CollectionKey gives that key while
// the record is New and the full name afterwards, while
// pmListObject.CollectionKey is always the full name.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "pellamor/base/Interfaces.h"
#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/PropertyKey.h"
#include "pellamor/base/RecordValues.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor {

// What a public setter does with the record's state before it stores.
struct PELLAMOR_API SetterRule {
  enum class Kind : uint8_t {
    ReadOnly,        // no public setter; the library's own setter stores as it is
    Plain,           // stores without touching the state (UserData)
    Gated,           // the version gate (GateChange) before storing
    GatedIfChanged,  // only a changed value is stored, through the gate
    WhileNew,        // settable only while the record is New: a loaded one refuses
  };
  // Who refuses a change below the minimum version.
  enum class Refusal : uint8_t {
    FieldCannotBeModified,  // 0x800403EA from the record's class
    FeatureNotSupported,    // 0x800403ED from "Pellamor" (MarkDirtyForVersion)
    VersionRequired,        // 0x800403ED (RequireVersion), a New record too; then the gate
  };

  Kind kind = Kind::ReadOnly;
  automation::Currency minVersion;
  Refusal refusal = Refusal::FieldCannotBeModified;

  static constexpr SetterRule ReadOnly() { return {}; }
  static constexpr SetterRule Plain() { return {Kind::Plain, {}, {}}; }
  // Settable on a loaded record from fwXML `minVersion` on; a New record always.
  static constexpr SetterRule Gated(automation::Currency minVersion) { return {Kind::Gated, minVersion, {}}; }
  static constexpr SetterRule GatedIfChanged(automation::Currency minVersion) {
    return {Kind::GatedIfChanged, minVersion, {}};
  }
  static constexpr SetterRule MarkDirtyForVersion(automation::Currency minVersion) {
    return {Kind::Gated, minVersion, Refusal::FeatureNotSupported};
  }
  // A field that exists only from fwXML `minVersion` on: refused below it
  // whatever the record's state.
  static constexpr SetterRule RequiresVersion(automation::Currency minVersion) {
    return {Kind::Gated, minVersion, Refusal::VersionRequired};
  }
  // The add-only fields: whatever the session's version, a loaded record
  // refuses them with 0x800403EA.
  static constexpr SetterRule WhileNew() { return {Kind::WhileNew, {}, {}}; }
};

class Record;
class RowNode;

// What a changed part (a New or Dirty line) asks of its Clean record.
enum class PartChange : uint8_t {
  Unseen,        // nothing
  ReportsDirty,  // the record reports Dirty, and its commit sends a modify
  SendsModify,   // the record still reports Clean, but its commit sends a modify
};

// Which of a record's checks Validate runs: every one on a New or Dirty
// record; on a Clean one, as the product keeps it, only those marked to hold
// then too (record::Check::AlsoWhenClean), none for most classes.
enum class ChecksRun : uint8_t { All, WhenClean };

namespace record {
template <class R, ValueHome home = ValueHome::Members> struct Table;
}

// What a record's tables say about its shape, for the checks that keep them
// honest: the elements its request bodies write as fields, the elements it
// reads, and its public properties with whether each has a setter.
struct PELLAMOR_API TableShape {
  struct Property {
    std::string_view name;
    bool settable;
  };
  std::vector<std::string_view> written;  // by AddBody and ModBody
  std::vector<std::string_view> read;     // by the reader
  std::vector<Property> properties;
};

// A record class's tables as Record uses them: the rule of its Name (read-only
// where the table has no Name row), the three request bodies it writes, its reader, its
// copy and the checks that Validate runs. record::TablesOf (RecordTable.h) binds them,
// one constant per class that its records point to and must outlive them.
struct PELLAMOR_API RecordTables {
  SetterRule nameRule;
  void (*writeAdd)(const Record& record, xmlBldr& builder);
  void (*writeModify)(const Record& record, xmlBldr& builder);
  void (*writeSaved)(const Record& record, xmlBldr& builder);
  // Reads the children of one Ret element's row into the record's fields.
  // Lines of a row that its load checked may wait in it (record::LineSet::WaitIn).
  void (*read)(Record& record, const RowNode& element, RowChecked checked);
  // Raises as reading the row into a record would for a value of one of the
  // class's fields that cannot be converted, storing nothing, and leaves
  // `reached`, when given, at the row's element it checked last: the one that
  // raised. A part's aggregate and a hook's element are checked by their own
  // checks where they have one; what fields' own readers, hooks without a
  // check, parts without one and lines read is left to reading. record only
  // names the class.
  using RowCheck = void (*)(const Record& record, const RowNode& element, RowNode* reached);
  RowCheck checkRow;
  // Whether checkRow raises for every value that reading a row raises for:
  // not for a class whose reading runs a hook or reads a part without a check
  // of its own, or reads lines, whose rows only reading its records checks.
  using WholeRowCheck = bool (*)(const Record& record);
  WholeRowCheck checksWholeRow;
  // Whether the record's name is read from the row's Name element, so that
  // the row's full-name key (Keys::RowKey) is the key of the record read
  // from it: not for a class named by another element (the sales reps'
  // Initial), whose rows only their records key, nor for one named by none.
  using RowKeyCheck = bool (*)(const Record& record);
  RowKeyCheck rowGivesKey;
  // Takes over every copied field of another record of the same class.
  void (*copy)(Record& record, const Record& from);
  // Enters one error per failed check of those run into the record's Errors,
  // passing by the kinds of checks known to pass; gives the kinds that passed.
  ChecksPassed (*check)(Record& record, ChecksRun run, ChecksPassed known);
  TableShape (*shape)();
  // Sets the state of every part the record reads, made or not.
  void (*setPartStates)(Record& record, foEnumObjectState state);
  // What the changed parts of a Clean record ask of it: the strongest ask of
  // a Dirty part or a set of lines with a New or Dirty line.
  PartChange (*partChange)(const Record& record);
  // The fields a class keeps in the record's value store, built on first use;
  // null for a class whose values are members.
  const StoredFields& (*storedFields)() = nullptr;
  // Reads every part whose aggregate still waits in the record's row
  // (record::PartSlot::ReadOrWait), before the record lets go of the row.
  void (*readWaitingParts)(const Record& record) = nullptr;
};

// How a list keys its records while they are New.
enum class NewRecordKey : uint8_t {
  FullName,  // always by full name
  Pending,   // by a "Pending" key until the first commit (customers, vendors)
};

class PELLAMOR_API Record : public pmBase, public pmListObject {
public:
  // What a commit writes for the record.
  enum class CommitRequest : uint8_t { None, Add, Modify };

  foEnumListObjectType ObjectType() const noexcept { return type_; }
  // The state that clients and commits see: a Clean record reports Dirty
  // while a part that its table lets report its state is Dirty.
  virtual foEnumObjectState ObjectState() const;
  const std::string& ListID() const noexcept { return listID_; }
  std::string Name() const { return IdentityText(&StoredFields::Identity::name, &OwnValues::name); }
  // The parent's full name, ":" and the name; the name alone at the top.
  std::string FullName() const;
  // The key in the record's list: the pending key while New (in lists that
  // use one), the full name otherwise; a list that keys its records another
  // way (by position) says so in its record class.
  virtual std::string CollectionKey() const;
  automation::Ref<pmErrors> Errors() const;
  // Errors once made, else null: what a commit counts without making one.
  // It may be errors held by many records (HoldErrors), read only.
  const pmErrors* ErrorsIfMade() const noexcept { return errors_.get(); }
  // Gives the record the errors that one failure gave many records alike
  // (pmErrors::HeldByMany): held as they are while the record has no
  // Errors, which it makes from them when asked; else entered into its own.
  void HoldErrors(const automation::Ref<pmErrors>& heldByMany);
  // Ask the processor's cache, ahead of a walk that validates and writes the
  // record, for what the walk reads beyond the record: first its Errors, its
  // kept bodies and the head of its value store, then, once those have come,
  // the entries its Errors holds, the body its request joins and the store's
  // entries. Each lies apart in the heap.
  void AskForErrorsAndBodies() const noexcept;
  void AskForEntriesAndRequest() const noexcept;
  // Appends a body of the record (its add, its modify or its saved form) to
  // the builder: the one it kept while that stands under state, else what
  // its table writes, which it keeps as `keeping` says (given an Unkept, it
  // describes it there for KeepWritten). XMLInsert, XMLModify and XMLQueryRs
  // write the same under the thread's state.
  PELLAMOR_LOCAL void WriteBody(KeptBodies::Body body, xmlBldr& builder, const BodyState& state,
                                KeptBodies::Keeping keeping = {});
  // WriteBody of that body under state, as the builder's writers of a held
  // record take it (xmlBldr::HeldBody); state, and the room or description
  // that `keeping` names, must outlive the writer.
  auto BodyWriter(KeptBodies::Body body, const BodyState& state, KeptBodies::Keeping keeping = {}) {
    return [this, &state, body, keeping](xmlBldr& into) { WriteBody(body, into, state, keeping); };
  }
  // Keeps a body that WriteBody wrote unkept into a request, whose text
  // still holds it; false when it no longer stands under state.
  bool KeepWritten(const KeptBodies::Unkept& written, const KeptBodies::WrittenInto& into, const BodyState& state) {
    return bodies_.Keep(written, into, state);
  }
  automation::Date TimeCreated() const {
    return IdentityValue(&StoredFields::Identity::timeCreated, &OwnValues::timeCreated);
  }
  automation::Date TimeModified() const {
    return IdentityValue(&StoredFields::Identity::timeModified, &OwnValues::timeModified);
  }
  std::string EditSequence() const {
    return IdentityText(&StoredFields::Identity::editSequence, &OwnValues::editSequence);
  }
  int16_t Sublevel() const { return IdentityValue(&StoredFields::Identity::sublevel, &OwnValues::sublevel); }
  // The parent's full name; empty at the top and for lists without hierarchy.
  virtual std::string Parent() const;
  // The client's own value: never sent, never changes the state, but kept in
  // the saved form of the records that write it there. An object is held by
  // reference, any other value as a copy.
  automation::Variant UserData() const {
    return IdentityValue(&StoredFields::Identity::userData, &OwnValues::userData);
  }
  void SetUserData(const automation::Variant& value);

  // A property by its late-bound name, for C++ callers: what a client's
  // property assignment and read do, setter rule included.
  void SetProperty(std::string_view name, const automation::Variant& value);
  automation::Variant Property(std::string_view name) const;
  // The same by a key of the record's class (Fields<Customer>::Phone): the
  // name, the value's type and whether the property may be set are checked
  // where the call is compiled; the store is the late-bound one.
  template <class R, class T, class V>
    requires std::derived_from<R, Record> && TakesValue<T, V>
  void SetProperty(const SettableKey<R, T>& key, V&& value) {
    SetProperty(key.Text(), VariantOf(T{std::forward<V>(value)}));
  }
  template <class R, class T>
    requires std::derived_from<R, Record>
  T Property(const PropertyKey<R, T>& key) const {
    return ValueOf<T>(Property(key.Text()));
  }

  // ---- Library-internal ----

  foEnumObjectState StoredState() const noexcept { return state_; }
  // Stores any state, unchecked (the loaders and the collection's Add).
  void SetObjectState(foEnumObjectState value) noexcept {
    BodiesChanged();
    state_ = value;
  }
  // The record's name, through the gate of its Name rule.
  void SetName(const std::string& value);
  void SetSublevel(int16_t value);
  // The one place where the record learns that what it writes may have
  // changed: it drops the bodies it kept (pellamor/base/KeptBodies.h). Every
  // setter calls it, through Admit, the value store (ValueSet) or itself.
  void BodiesChanged() noexcept { bodies_.Drop(); }
  // Takes over another record's key (a copy keeps its source's place while
  // New); lists that key by full name have nothing to take.
  // An empty key leaves the record keyed by its full name from then on.
  void AdoptKey(const std::string& key);
  // Applies a setter's rule to the state before the value changes; raises
  // the rule's refusal and changes nothing when the change is refused. The
  // record's kept bodies go either way.
  void Admit(const SetterRule& rule);
  // What the record's tables write and read, for the checks of the tables.
  TableShape Shape() const { return tables_->shape(); }
  // The late-bound class name ("Customer").
  std::string_view ClassName() const;
  // The word the record's errors and unknown elements name it by: its class
  // name, unless the product's word for it differs ("StandardTerms").
  virtual std::string_view RecordWord() const { return ClassName(); }

  // Reads one Ret element through the record's tables and leaves the record
  // and the parts of its table Clean (then AfterRead); an element of a DOM
  // (a client's, a save file's) is read as the row of its text.
  void ParseRet(const xmldom::Node& element);
  // The same from a compact row (a RowNode of the row itself). A class that
  // keeps its values in the store reads a copy of a borrowed row, whose rows
  // it cannot keep.
  void ParseRet(const RowNode& element);
  // The same from a row that the record may keep: a class that keeps its
  // values in the store reads them from it when they are first asked for.
  void ParseRet(const RowRef& row);
  // The answer to the record's own add or modify, read as ParseRet reads
  // the row. A record whose parts hold what its commit sends after that
  // answer (the custom-field values of its lines) keeps them across it.
  virtual void ReadCommitAnswer(const RowRef& row) { ParseRet(row); }
  // A row of a load (MemberSet::LoadRows) read into the record made for it:
  // ParseRet of the row, less what the load did already. The load replaced
  // the records that other records' references find, so a new record made
  // from one of its rows changes nothing that another record wrote (its kept
  // bodies stand); and a row the load checked is not checked again.
  void ReadLoadedRow(const RowRef& row, RowChecked checked);
  // Raises as ParseRet of the row would for a value that cannot be
  // converted, and changes nothing; false, having checked nothing, for a
  // class whose rows only ParseRet checks (RecordTables::checksWholeRow) or,
  // where the row is keyed by its full name, only its records key
  // (RecordTables::rowGivesKey).
  enum class RowKeyed : uint8_t { ByFullName, Otherwise };
  bool CheckRow(const RowNode& element, RowKeyed keyed = RowKeyed::ByFullName) const;
  // Whether the query that read the record asked for its custom fields: a
  // later read of what that query left out (its lines) asks for them too.
  bool CustomFieldsAsked() const noexcept { return customFieldsAsked_; }
  void SetCustomFieldsAsked(bool asked) noexcept { customFieldsAsked_ = asked; }
  // How many times, on this thread, a record may have taken another
  // identifier (ListID, TxnID): every read anew and every copy moves the
  // count on. A record made from a row of a load reads the identifier that
  // the row gave, and moves nothing. An index of identifiers built since the
  // count last moved holds every record's own.
  static uint64_t IdentifierChanges() noexcept;

  // ---- The value store (RecordValues.h) ----

  // Whether the record's class keeps its values in the store.
  bool StoresValues() const noexcept { return tables_->storedFields != nullptr; }
  // The row the stored values are read from; empty for a record made by Add.
  const RowRef& Row() const noexcept { return row_; }
  // Takes the row that a read gives, as the reader of members read one: a
  // value the row gives replaces the one held, one it leaves as it stands
  // (absent, or empty where read unless empty) stays, UserData say. A value
  // of the row that cannot be converted raises here, and the record keeps
  // its row and what the new row gave before that value. Nothing for a class
  // of members.
  void ReadsFrom(const RowRef& row, RowChecked checked = RowChecked::No);
  // A stored field's value: the store's, else its element in the row
  // converted and kept marked Read (the field's initial value without one).
  // Valid until the store changes.
  StoredValue& StoredValueOf(const record::FieldInfo& field) const;
  // The same for one use, which may pass by a value that nothing gave (a
  // check, a writer): a value the store does not hold is converted into
  // `scratch` and not kept (a reference that the row does not give is left
  // unmade there); nullptr while the record holds the field's initial value
  // because it has no row and nothing stored the field (a record made by
  // Add, not set).
  const StoredValue* GivenValueOf(const record::FieldInfo& field, StoredValue& scratch) const;
  // The same, a field that `given` does not pass given nothing without a look.
  const StoredValue* GivenValueOf(const record::FieldInfo& field, StoredValue& scratch,
                                  const GivenFields& given) const {
    return given.MayHold(field) ? GivenValueOf(field, scratch) : nullptr;
  }
  // The same for a writer, which reads each value the record holds, in the
  // order their elements stand in the row, found by one walk over the row's
  // children (StoredFields::ElementIn); a field that the walk's fields do not
  // pass is passed by.
  PELLAMOR_LOCAL const StoredValue* ValueToWrite(const record::FieldInfo& field, StoredValue& scratch,
                                                StoredValueWalk& walk) const;
  // A stored text field's text for a writer, as ValueToWrite gives it (empty
  // for nothing given) but not copied: viewed in the store or the row where it
  // stands, else made in `decoded` (a text the row holds in pieces).
  PELLAMOR_LOCAL std::string_view TextToWrite(const record::FieldInfo& field, std::string& decoded,
                                              StoredValueWalk& walk) const;
  // The fields whose values the record may hold (GivenFields): those of the
  // store's entries for a record without a row, any for one with a row. Good
  // while the store keeps no other field: a writer's walk, or a check's.
  GivenFields FieldsGiven() const noexcept {
    return row_ ? GivenFields::Any() : GivenFields(values_.Entries());
  }
  // A setter or a copy stored the field's value: the one place where the
  // record learns that a value of its own changed. A stored value is marked
  // Set, so that it overrides the row, and the kept bodies go.
  void ValueSet(const record::FieldInfo& field);
  // What the store holds, in slot order.
  std::span<const ValueStore::Entry> ValuesHeld() const noexcept { return values_.Entries(); }
  // Calls visit(entry, slot) for every value held, lowest slot first.
  template <class Visit> void ForEachValueHeld(Visit visit) const { values_.ForEach(visit); }
  // A stored field's value as its type, for a getter of the class.
  template <class T> const T& StoredAs(const record::FieldInfo& field) const {
    return ValueIn<T>(StoredValueOf(field));
  }
  // A stored text field's value, for a getter that gives a copy: the store's,
  // else its element's text in the row, read in place and not kept. Reading
  // a text costs the store no entry and the record no block of its own.
  std::string StoredText(const record::FieldInfo& field) const;
  // Stores a stored field's value as a setter stores it, once its rule admitted it.
  template <class T> void StoreValue(const record::FieldInfo& field, T value) {
    ValueIn<T>(StoredValueOf(field)) = std::move(value);
    ValueSet(field);
  }
  // Clears Errors; then one entry per failed check of the record's table,
  // on a Clean record only of the checks that hold in every state (most
  // classes have none, so a Clean record passes at once). True when Errors
  // stays empty.
  bool Validate() { return ValidateUnder(BodyState::OfThread()); }
  // Validate with the verdict of the checks read under state: a walk over
  // many records looks the thread's state up once for all of them.
  virtual bool ValidateUnder(const BodyState& state);
  // Add for New, Modify for Dirty, nothing for Clean, from the state that
  // ObjectState reports; the library error "Unknown Object State" otherwise.
  virtual CommitRequest RequestAtCommit() const;
  // A record read from a save file is New again, so that a commit adds it,
  // and so are the parts of its table.
  virtual void MarkLoadedAsNew();
  // Commits the record's custom-field values after its own commit; True when
  // that commit reported failures. A record without custom fields has none.
  virtual bool SaveDataExtensions(const std::string& ListOrTxnId);
  // The children of the row the record was made from: a record that makes
  // its references to them when they are first asked for keeps them and
  // says true; false for one whose list links them at once
  // (LinkChildrenNamed), the default.
  virtual bool TakeChildrenLater(const ChildRows& children);

  const automation::MemberTable* Members() const noexcept override = 0;

protected:
  struct OwnValues;
  // `own` is where a class that keeps its values as members holds Record's
  // own values (RecordOfMembers); a class of the store keeps them with the
  // others and gives none.
  Record(const RecordType& type, NewRecordKey keying, const RecordTables& tables, OwnValues* own);
  ~Record() override;

  // Before ParseRet reads the fields: a record whose parts must not outlive a
  // response empties them here.
  virtual void BeforeRead() {}
  // After ParseRet read the fields: a record with parts of its own sets them
  // Clean here.
  virtual void AfterRead() {}
  // Takes over another record's copied fields, without the setter rules.
  void CopyFields(const Record& from) {
    BodiesChanged();
    NoteIdentifierChange();
    tables_->copy(*this, from);
  }

  // The identity that every list record reads from its Ret element: its rows
  // stand once, in record::Table, the base of every record's table. The
  // ListID is a member of every record; the rest are OwnValues in a class
  // that keeps its values as members, and stored with the others in one
  // that keeps them in the store.
  template <class R, record::ValueHome> friend struct record::Table;
  std::string listID_;
  struct OwnValues {
    std::string name;
    std::string editSequence;
    automation::Date timeCreated;
    automation::Date timeModified;
    int16_t sublevel = 0;
    automation::Variant userData;
  };

  // The bodies of the record's tables; the builder writes the element tags
  // around each itself.
  PELLAMOR_LOCAL int32_t pmBase_XMLInsert(const automation::Ref<xmlBldr>& cxmlbldr) override;
  PELLAMOR_LOCAL int32_t pmBase_XMLQueryRs(const automation::Ref<xmlBldr>& cxmlbldr) override;
  PELLAMOR_LOCAL int32_t pmBase_XMLModify(const automation::Ref<xmlBldr>& cxmlbldr) override;
  foEnumListObjectType pmBase_ObjectType() const override;
  automation::Variant pmBase_FromDom(const xmldom::Node& obj) override;

  foEnumListObjectType pmListObject_ObjectType() const override;
  std::string pmListObject_ListID() const override;
  std::string pmListObject_Name() const override;
  std::string pmListObject_CollectionKey() const override;
  automation::Ref<pmErrors> pmListObject_Errors() const override;
  std::string pmListObject_Parent() const override;
  std::string pmListObject_FullName() const override;
  int16_t pmListObject_Sublevel() const override;
  foEnumObjectState pmListObject_ObjectState() const override;
  int32_t pmListObject_FromDom(const xmldom::Node& obj) override;
  bool pmListObject_Validate() override;

private:
  static void NoteIdentifierChange() noexcept;
  // ParseRet around the tables' read.
  void ReadRet(const RowNode& element, RowChecked checked = RowChecked::No);
  // Checks the row's values by the class's check of rows, so that a bad
  // stored value raises when the row is read, as a record of members raises
  // it, keeping what the row gave before it.
  void CheckStoredValues(const RowRef& row);
  // Keeps, from the record's row, the values that a new row leaves as they stand.
  void CarryOver(const RowRef& row);
  void KeepRead(const StoredFields::Field& field, const RowNode& element);
  const StoredFields::Field& StoredFieldOf(const record::FieldInfo& field) const;
  // The same, the class's stored fields kept by the writer's walk.
  const StoredFields::Field& StoredFieldOf(const record::FieldInfo& field, StoredValueWalk& walk) const;
  // The store's value of the field, else the one its element in the row
  // gives, converted into `scratch`; nullptr for a record without a row.
  StoredValue* HeldOrRowValue(const StoredFields::Field& field, StoredValue& scratch) const;
  // The same, the element found by the walk over the row's children.
  StoredValue* HeldOrRowValue(const StoredFields::Field& field, StoredValue& scratch, StoredValueWalk& walk) const;
  // The value a record without a row holds for the field; nullptr for none.
  const StoredValue* HeldWithoutRow(const record::FieldInfo& field) const;
  // One of Record's own values: the store's in a class that keeps them
  // there, else its OwnValues'.
  template <class T>
  const T& IdentityValue(const record::FieldInfo* StoredFields::Identity::*field, T OwnValues::*own) const {
    return StoresValues() ? StoredAs<T>(*(tables_->storedFields().IdentityFields().*field)) : own_->*own;
  }
  // One of Record's own texts, the same way, read in place from the row.
  std::string IdentityText(const record::FieldInfo* StoredFields::Identity::*field,
                           std::string OwnValues::*own) const {
    return StoresValues() ? StoredText(*(tables_->storedFields().IdentityFields().*field)) : own_->*own;
  }
  // Stores one of them, as a setter stores.
  template <class T>
  void SetIdentity(const record::FieldInfo* StoredFields::Identity::*field, T OwnValues::*own, T value);

  // A code travels as its 32-bit number, as the late-bound property gives it.
  template <class T> static automation::Variant VariantOf(T value) {
    if constexpr (std::is_enum_v<T>)
      return automation::Variant(static_cast<int32_t>(value));
    else
      return automation::Variant(std::move(value));
  }
  template <class T> static T ValueOf(automation::Variant value) {
    if constexpr (std::is_enum_v<T>)
      return static_cast<T>(Converted<int32_t>(value));
    else if constexpr (std::is_same_v<T, automation::Variant>)
      return value;
    else
      return Converted<T>(value);
  }
  // A late-bound value converted as a property assignment converts it, for
  // the value types of the record tables (instantiated in Record.cpp).
  template <class T> static T Converted(const automation::Variant& value);

  foEnumListObjectType type_;
  foEnumObjectState state_ = foObjectStateNew;
  // How the record's list keys it while New.
  NewRecordKey keying_;
  bool customFieldsAsked_ = false;
  // The number of the pending key drawn when the record was first keyed
  // while New (none yet: 0), its text made from it when asked for: a record
  // read from a response is Clean, and most never need one.
  mutable int32_t pendingNumber_ = 0;
  // The class's one constant (record::TablesOf), shared by all its records.
  const RecordTables* tables_;
  // Held by the class's own base in a class of members; none in one of the store.
  OwnValues* own_;
  // A key adopted while New (a copy takes its source's), which no number
  // of this record's gives.
  std::unique_ptr<const std::string> adoptedKey_;
  RowRef row_;
  mutable ValueStore values_;  // a read keeps what it converted
  // Made on first use: most records read from a response never hold an
  // error. Errors held by many records until the record's own are asked for.
  mutable automation::Ref<pmErrors> errors_;
  KeptBodies bodies_;
};

// The base of a class that keeps its values as members: it holds Record's
// own values beside its own, in the record's one block.
class PELLAMOR_API RecordOfMembers : public Record {
protected:
  RecordOfMembers(const RecordType& type, NewRecordKey keying, const RecordTables& tables)
      : Record(type, keying, tables, &ownValues_) {}

private:
  OwnValues ownValues_;
};

}  // namespace pellamor
