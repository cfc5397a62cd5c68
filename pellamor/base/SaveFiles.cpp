#include "pellamor/base/SaveFiles.h"

#include <memory>
#include <span>

#include "pellamor/base/ResponseRows.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/SaveFileReading.h"
#include "pellamor/core/xmlBldr.h"

namespace pellamor {

using automation::Ref;

namespace {

// A block's record: its first element, as a DOM reads it; a row of no
// rows (whose element is Nothing) in an empty block.
RowRef RecordOf(const std::shared_ptr<const ResponseRows>& rows, const ResponseRows::Response& block) {
  const std::span<const ResponseRows::Row> rets = rows->RowsOf(block);
  return rets.empty() ? RowRef() : RowRef::Of(rows, rets.front());
}

}  // namespace

int32_t SaveFiles::Save(const MemberSet& members, xmlBldr& builder, SaveWindow window,
                        const std::string& FilePath) const {
  builder.IOClear();
  int32_t position = 1;
  for (const Ref<ListRecord>& member : members) {
    if (window.Holds(position)) builder.InsertQueryRs(member, position);
    if (window.EndsAt(position)) break;
    ++position;
  }
  return builder.SaveToFile(FilePath);
}

MemberSet SaveFiles::Load(const std::string& FilePath, const ReadRecord& read) const {
  // The records made from the file's rows keep them.
  const auto rows =
      std::make_shared<const ResponseRows>(ResponseRows::Read(ReadSaveFileText(FilePath), RowKeyRule::ListID));
  CheckSaveFileEnvelope(type_.name, FilePath, rows->ParseError(), rows->RootName(), rows->MessagesName());
  MemberSet loaded(type_.name, keys_);
  // A list of several kinds takes any Ret element its factory knows.
  const std::string retTag = type_.makeFor ? std::string() : MessageStem(type_.objectType) + "Ret";
  int32_t position = 0;
  for (const ResponseRows::Response& block : rows->Responses()) {
    ++position;
    const RowRef ret = RecordOf(rows, block);
    CheckSavedRecordElement(type_.name, position, retTag, ret.Node().ElementBaseName());
    Ref<ListRecord> record;
    try {
      record = read(ret);
    } catch (const automation::ComError& damaged) {
      RaiseUnreadableSavedRecord(type_.name, position, damaged.Description());
    }
    if (savedRecords_ == SavedRecords::LoadAsNew) record->MarkLoadedAsNew();
    if (keys_.place) keys_.place(*record, position);
    loaded.AddUnderOwnKey(record);
  }
  return loaded;
}

}  // namespace pellamor
