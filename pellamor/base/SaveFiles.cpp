#include "pellamor/base/SaveFiles.h"

#include <algorithm>
#include <memory>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "pellamor/base/PendingKeys.h"
#include "pellamor/base/ResponseRows.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/SaveFileReading.h"
#include "pellamor/core/xmlBldr.h"

namespace pellamor {

using automation::Ref;

namespace {

using Rows = std::shared_ptr<const ResponseRows>;

// Keyed by the rule of the list's query answers, so that a row gives its
// member's key as a query's row does.
Rows ReadRows(std::string text, const Keys& keys) {
  return std::make_shared<const ResponseRows>(
      ResponseRows::Read(std::move(text), keys.RowKey().value_or(RowKeyRule::ListID)));
}

// A block's record: its first element, as a DOM reads it; Nothing in an
// empty block.
RowNode RecordOf(const ResponseRows& rows, const ResponseRows::Response& block) {
  const std::span<const ResponseRows::Row> rets = rows.RowsOf(block);
  return rets.empty() ? RowNode() : RowNode::OfRow(rows, rets.front());
}

// The blocks' records read anew, one a block: a block that holds more than
// one element (which no save writes) gives its first alone.
Rows FirstRecordsOf(const ResponseRows& rows, std::span<const ResponseRows::Response> blocks, const Keys& keys) {
  std::string text = "<Pellamor><FWXMLMsgsRq>";
  for (const ResponseRows::Response& block : blocks) text.append("<R>").append(RecordOf(rows, block).Xml()).append("</R>");
  text += "</FWXMLMsgsRq></Pellamor>";
  return ReadRows(std::move(text), keys);
}

// What read gives, or the save file's error for the record at position.
template <class Read> auto AsSavedRecord(std::string_view source, int32_t position, const Read& read) {
  try {
    return read();
  } catch (const automation::ComError& damaged) {
    RaiseUnreadableSavedRecord(source, position, damaged.Description());
  }
}

// A save file is outside input, which no setter saw: each value of a
// record, its parts' and its lines' among them, is held to what a request
// may carry, named by its element and the aggregate that holds it.
void RequireStorableTexts(const RowNode& element, std::string_view aggregate = {}) {
  std::string scratch;
  for (const RowNode& child : element.ChildElements()) {
    if (child.Child()) {
      RequireStorableTexts(child, child.ElementBaseName());
      continue;
    }
    std::string field(child.ElementBaseName());
    if (!aggregate.empty()) field.append(" in ").append(aggregate);
    xmlBldr::RequireStorableText(field, child.TextIn(scratch));
  }
}

}  // namespace

int32_t SaveFiles::Save(const MemberSet& members, xmlBldr& builder, SaveWindow window,
                        const std::string& FilePath) const {
  xmlBldr::SaveFileStream file(builder, FilePath);
  // The members are held by the set and the builder by its collection: no
  // reference is taken to a record, whose count sits on a line of its own,
  // and every record is written under the thread's state looked up once. The
  // saved forms written are kept together, in room the save shares out.
  const BodyState state = BodyState::OfThread();
  KeptBodies::SharedRoom kept;
  int32_t position = 1;
  for (const Ref<Record>& member : members) {
    if (window.Holds(position)) {
      builder.InsertSavedForm(*member, position, member->BodyWriter(KeptBodies::Body::Saved, state, kept));
      file.WriteOut();
    }
    if (window.EndsAt(position)) break;
    ++position;
  }
  return file.End();
}

// The blocks are read up to the first that holds no record of the type,
// whose error is raised once the records before it were loaded, so that a
// damaged record before it is the one told, as a walk in order tells it.
MemberSet SaveFiles::Load(const std::string& FilePath, const MemberSet::RowLoading& loading) const {
  // The records made from the file's rows keep them.
  const Rows file = ReadRows(ReadSaveFileText(FilePath, type_.name), keys_);
  CheckSaveFileEnvelope(type_.name, FilePath, file->ParseError(), file->RootName(), file->MessagesName());
  // A list of several kinds takes any Ret element its factory knows.
  const std::string retTag = type_.makeFor ? std::string() : MessageStem(type_.objectType) + "Ret";
  const std::span<const ResponseRows::Response> blocks = file->Responses();
  size_t records = 0;
  bool oneEach = true;
  for (; records < blocks.size() && IsSavedRecordElement(retTag, RecordOf(*file, blocks[records]).ElementBaseName());
       ++records)
    oneEach = oneEach && file->RowsOf(blocks[records]).size() == 1;
  const Rows rows = oneEach ? file : FirstRecordsOf(*file, blocks.first(records), keys_);
  MemberSet loaded(type_.name, keys_, identifier_);
  loaded.LoadRows(rows, rows->Rows().first(records), SavedRecordLoading(loading, records));
  if (records < blocks.size())
    CheckSavedRecordElement(type_.name, static_cast<int32_t>(records + 1), retTag,
                            RecordOf(*file, blocks[records]).ElementBaseName());
  return loaded;
}

// A record read as it was (Clean) is keyed by its full name, the row's key,
// and so is a New one, but in the lists that key their New records by a
// pending key of their own (customers, vendors): there each row is keyed by a
// pending key drawn for it at load, which its record takes when it is made. A
// list that this cannot be told of (no record of its own kind to ask) makes
// its records at load, each keyed as it says.
SaveFiles::LoadedKeys SaveFiles::LoadedKeysOf() const {
  if (savedRecords_ == SavedRecords::LoadAsRead) return LoadedKeys::OfRows;
  if (!type_.make) return LoadedKeys::OfMadeRecords;
  const Ref<Record> loadedAsNew = type_.make();
  loadedAsNew->MarkLoadedAsNew();
  return loadedAsNew->CollectionKey() == loadedAsNew->FullName() ? LoadedKeys::OfRows : LoadedKeys::Pending;
}

MemberSet::RowLoading SaveFiles::SavedRecordLoading(const MemberSet::RowLoading& loading, size_t records) const {
  const std::string_view source = type_.name;
  const LoadedKeys keys = LoadedKeysOf();
  // The pending key of the row at a position, from 1.
  std::function<std::string(int32_t position)> pendingKeyAt;
  if (keys == LoadedKeys::Pending)
    pendingKeyAt = [first = ReservePendingKeys(static_cast<int32_t>(records))](int32_t position) {
      return PendingKey(first + position - 1);
    };
  return {
      [source, read = loading.read, savedRecords = savedRecords_, pendingKeyAt](const MemberSet::LoadedRow& row) {
        const record::ReadingOutsideInput outside;
        Ref<Record> record = AsSavedRecord(source, row.position, [&] { return read(row); });
        if (savedRecords == SavedRecords::LoadAsNew) record->MarkLoadedAsNew();
        if (pendingKeyAt) record->AdoptKey(pendingKeyAt(row.position));
        return record;
      },
      // LoadRows checks each row once, in their order: the calls count
      // the positions. A row left unchecked has its record made at once.
      [source, check = loading.check, position = int32_t{0},
       deferred = keys != LoadedKeys::OfMadeRecords](const RowNode& row) mutable {
        ++position;
        const record::ReadingOutsideInput outside;
        AsSavedRecord(source, position, [&] { RequireStorableTexts(row); });
        return deferred && AsSavedRecord(source, position, [&] { return check(row); });
      },
      loading.identifier, pendingKeyAt, loading.key};
}

}  // namespace pellamor
