#include "pellamor/base/SaveFiles.h"

#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Ref;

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

MemberSet SaveFiles::Load(xmlBldr& builder, const std::string& FilePath, const ReadRecord& read) const {
  MemberSet loaded(type_.name, keys_);
  // A list of several kinds takes any Ret element its factory knows.
  const std::string retTag = type_.makeFor ? std::string() : MessageStem(type_.objectType) + "Ret";
  ForEachSavedRecord(builder, FilePath, retTag, type_.name, [&](const xmldom::Node& ret, int32_t position) {
    Ref<ListRecord> record;
    try {
      record = read(ret);
    } catch (const automation::ComError& damaged) {
      RaiseUnreadableSavedRecord(type_.name, position, damaged.Description());
    }
    if (savedRecords_ == SavedRecords::LoadAsNew) record->MarkLoadedAsNew();
    if (keys_.place) keys_.place(*record, position);
    loaded.AddUnderOwnKey(record);
  });
  return loaded;
}

}  // namespace pellamor
