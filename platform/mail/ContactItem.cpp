#include "platform/mail/ContactItem.h"

#include <cmath>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Format.h"
#include "platform/automation/Text.h"
#include "platform/mail/ContactCard.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/mail/MailErrors.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace pellamor::mail {
namespace {

using automation::Date;
using automation::Ref;
using automation::Variant;

// Local time minus UTC, from the clock that the rest of the system uses, in
// whole minutes: the two readings are a moment apart, and UTC carries
// milliseconds that local time does not.
double LocalOffsetDays() {
  constexpr double kMinutesPerDay = 1'440.0;
  const winsys::Clock& clock = winsys::CurrentClock();
  const double offset = clock.Now().Serial() - clock.UtcNow().Serial();
  return std::round(offset * kMinutesPerDay) / kMinutesPerDay;
}

std::string RevisionText(Date utc) {
  return automation::FormatDate(utc, "yyyymmdd") + 'T' + automation::FormatDate(utc, "hhnnss") + 'Z';
}

int Digits(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// REV as 20261213T191319Z or 2026-12-13T19:13:19Z; a time without a Z is
// taken as local. Nothing for a text that is not a time stamp.
std::optional<Date> RevisionTime(std::string_view rev) {
  std::string compact;
  for (const char c : rev)
    if (c != '-' && c != ':') compact += c;
  const bool utc = compact.ends_with('Z');
  if (utc) compact.pop_back();
  const bool wellFormed = (compact.size() == 8 || (compact.size() == 15 && compact[8] == 'T')) &&
                          std::all_of(compact.begin(), compact.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == 'T'; });
  if (!wellFormed) return std::nullopt;
  Date::Parts parts{Digits(compact, 0, 4), Digits(compact, 4, 2), Digits(compact, 6, 2)};
  if (compact.size() == 15) {
    parts.hour = Digits(compact, 9, 2);
    parts.minute = Digits(compact, 11, 2);
    parts.second = Digits(compact, 13, 2);
  }
  const std::optional<Date> time = Date::TryFromParts(parts);
  if (!time || !utc) return time;
  return Date::FromSerial(time->Serial() + LocalOffsetDays());
}

// A file's time (seconds since 1970, UTC) in local time; nothing when the
// store keeps none.
std::optional<Date> FileTime(int64_t seconds) {
  if (seconds <= 0) return std::nullopt;
  constexpr double kUnixEpoch = 25'569.0;  // 1 January 1970 as a serial date
  return Date::FromSerial(kUnixEpoch + static_cast<double>(seconds) / 86'400.0 + LocalOffsetDays());
}

std::string JoinNonEmpty(std::initializer_list<std::string> parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

// A contact's file is its entry ID and ".vcf"; other programs' files may
// be named otherwise, and their whole name is the ID.
std::string EntryIDOf(const std::string& fileName) {
  return fileName.ends_with(".vcf") ? fileName.substr(0, fileName.size() - 4) : fileName;
}

// The properties that FullName and FileAs (and so FN) are made from.
bool IsShownNameSource(std::string_view name) {
  for (const std::string_view source : {"FirstName", "MiddleName", "LastName", "FileAs", "CompanyName"})
    if (automation::EqualsNoCase(name, source)) return true;
  return false;
}

void SetOnly(VCard& card, std::string_view name, std::string value) {
  if (VCardProperty* property = card.Find(name)) property->value = std::move(value);
  else card.properties.push_back({{}, std::string(name), {}, std::move(value)});
}

}  // namespace

ContactItem::ContactItem(Ref<MailSession> session, std::string folderId, std::string fileName)
    : session_(std::move(session)), folderId_(std::move(folderId)), fileName_(std::move(fileName)) {}

int32_t ContactItem::Class() const {
  const VCardProperty* kind = card_.Find("KIND");
  return kind && automation::EqualsNoCase(kind->value, "group") ? olDistributionList : olContact;
}

std::string ContactItem::MessageClass() const { return Class() == olContact ? "IPM.Contact" : "IPM.DistList"; }

std::string ContactItem::EntryID() const { return EntryIDOf(fileName_); }

Ref<MAPIFolder> ContactItem::Parent() const { return session_->Folder(folderId_); }

void ContactItem::Save() {
  if (session_->SavesFail())
    throw automation::ComError(errors::OperationFailed, errors::kSource, "The operation failed.");
  const Ref<MAPIFolder> folder = Parent();
  // An item stays new until its card is written: the save that writes it
  // first adds it, also after a first save that failed. The file name it
  // draws is kept for that retry, so that the card's UID stays its entry ID.
  const bool added = fileName_.empty();
  if (!added) session_->RunBeforeSave(fileName_);
  if (added && newFileName_.empty()) newFileName_ = session_->NewEntryID() + ".vcf";
  const std::string& fileName = added ? newFileName_ : fileName_;
  PrepareCardForSave(EntryIDOf(fileName));
  const std::string path = folder->Path();
  stamp_ = session_->Store().ReplaceFile(path, fileName, WriteVCard(card_), added ? 0 : stamp_);
  // The card as this item wrote it: its REV is its time, whichever clock
  // stamped it. The file's time counts once the card is read again.
  fileTime_ = 0;
  if (added) fileName_ = std::exchange(newFileName_, {});
  dirty_ = false;
  nameChanged_ = false;
  folder->ItemSaved(Ref<ContactItem>(this), added);
}

void ContactItem::SetNewEntryID(const std::string& entryId) {
  if (fileName_.empty()) newFileName_ = entryId + ".vcf";
}

// What every card we write carries: its version first, a UID, the name
// that other programs show (FN, which vCard requires) and the time of
// this save. The card's own FN is kept (another program may have written
// it with a title, or without any N) unless a name it is made from changed
// since the card was read; a name that has become empty leaves it too.
void ContactItem::PrepareCardForSave(const std::string& entryId) {
  if (!card_.Find("VERSION"))
    card_.properties.insert(card_.properties.begin(), {{}, "VERSION", {}, std::string(kWrittenVCardVersion)});
  if (!card_.Find("UID")) SetOnly(card_, "UID", entryId);
  const VCardProperty* shownNow = card_.Find("FN");
  const bool keepShown = shownNow && !shownNow->value.empty() && (!nameChanged_ || ShownName().empty());
  if (!keepShown) SetOnly(card_, "FN", EscapeText(ShownName()));
  SetOnly(card_, "REV", RevisionText(winsys::CurrentClock().UtcNow()));
}

std::string ContactItem::ShownName() const {
  std::string full = FullName();
  return full.empty() ? FileAs() : full;
}

void ContactItem::Delete() {
  if (fileName_.empty()) return;
  const Ref<MAPIFolder> folder = Parent();
  if (folderId_ == kDeletedItemsFolderID) {
    session_->Store().RemoveFile(folder->Path(), fileName_);
    folder->ItemLeft(*this);
    fileName_.clear();
    return;
  }
  MoveTo(kDeletedItemsFolderID);
}

void ContactItem::Close(int32_t saveMode) {
  bool cancel = false;
  events_.Raise([&cancel](ContactItemEvents& sink) { sink.Close(cancel); });
  if (cancel || !dirty_) return;
  if (saveMode == olSave) {
    Save();
    return;
  }
  dirty_ = false;
  discarded_ = true;
}

Ref<ContactItem> ContactItem::Move(const Ref<MAPIFolder>& folder) {
  if (!folder || fileName_.empty()) throw automation::RuntimeError(automation::errors::InvalidProcedureCall);
  if (folder->EntryID() != folderId_) MoveTo(folder->EntryID());
  return Ref<ContactItem>(this);
}

void ContactItem::MoveTo(const std::string& folderId) {
  const Ref<MAPIFolder> from = Parent();
  const Ref<MAPIFolder> to = session_->Folder(folderId);
  session_->Store().MoveFile(from->Path(), fileName_, to->Path());
  const Ref<ContactItem> self(this);
  from->ItemLeft(*this);
  folderId_ = folderId;
  to->ItemArrived(self);
}

Date ContactItem::LastModificationTime() const {
  if (fileName_.empty()) return kNoDate;
  const VCardProperty* rev = card_.Find("REV");
  const std::optional<Date> revision = rev ? RevisionTime(rev->value) : std::nullopt;
  const std::optional<Date> written = FileTime(fileTime_);
  if (!written) return revision.value_or(kNoDate);
  // Our own saves write REV a moment before the file; a later file time
  // than that is an edit that left REV as it was.
  constexpr double kSaveMoment = static_cast<double>(kSaveMomentSeconds) / 86'400.0;
  if (!revision || written->Serial() > revision->Serial() + kSaveMoment) return *written;
  return *revision;
}

std::string ContactItem::FullName() const {
  return JoinNonEmpty({GetProperty("FirstName").ToString(), GetProperty("MiddleName").ToString(),
                       GetProperty("LastName").ToString()},
                      " ");
}

std::string ContactItem::UID() const {
  const VCardProperty* uid = card_.Find("UID");
  return uid ? uid->value : std::string();
}

std::string ContactItem::FileAs() const { return GetProperty("FileAs").ToString(); }
void ContactItem::SetFileAs(const std::string& fileAs) { SetProperty("FileAs", fileAs); }
std::string ContactItem::Categories() const { return GetProperty("Categories").ToString(); }
void ContactItem::SetCategories(const std::string& categories) { SetProperty("Categories", categories); }
int32_t ContactItem::Sensitivity() const { return GetProperty("Sensitivity").ToLong(); }
void ContactItem::SetSensitivity(int32_t sensitivity) { SetProperty("Sensitivity", sensitivity); }

Variant ContactItem::GetProperty(std::string_view name) const {
  Variant value = GetContactProperty(card_, name);
  if (!automation::EqualsNoCase(name, "FileAs") || !value.AsString().empty()) return value;
  const std::string person = JoinNonEmpty({GetProperty("LastName").ToString(), GetProperty("FirstName").ToString()}, ", ");
  if (!person.empty()) return Variant(person);
  Variant company = GetProperty("CompanyName");
  if (!company.AsString().empty()) return company;
  // A card another program wrote with no name but the one it shows.
  const VCardProperty* shown = card_.Find("FN");
  return Variant(shown ? UnescapeText(shown->value) : std::string());
}

void ContactItem::SetProperty(std::string_view name, const Variant& value) {
  // Only the names that FN is made from can change it: the rest of a fill
  // (a sync sets some twenty properties a contact) need not rebuild it.
  const bool shapesShownName = IsShownNameSource(name);
  const std::string shownBefore = shapesShownName ? ShownName() : std::string();
  SetContactProperty(card_, name, value);
  if (shapesShownName && ShownName() != shownBefore) nameChanged_ = true;
  dirty_ = true;
  const std::string changed(ContactPropertyName(name));
  events_.Raise([&changed](ContactItemEvents& sink) { sink.PropertyChange(changed); });
}

void ContactItem::Reload(VCard card, const StoredFile& file) {
  card_ = std::move(card);
  // A file that still bears the stamp the item knows (changes dropped by
  // Close) is the one it last read or wrote: its time stays as known then,
  // so that the item's own save is not taken for a later edit.
  if (file.stamp != stamp_) fileTime_ = file.modified;
  stamp_ = file.stamp;
  dirty_ = false;
  nameChanged_ = false;
  discarded_ = false;
}

Variant ContactItem::FilterValue(std::string_view property) const {
  if (automation::EqualsNoCase(property, "MessageClass")) return MessageClass();
  if (automation::EqualsNoCase(property, "LastModificationTime")) return LastModificationTime();
  return GetProperty(property);
}

namespace {

template <size_t I> Variant GetNamed(automation::Object& self, automation::Arguments& args, const void*) {
  automation::detail::CheckArity(args, 0);
  return static_cast<ContactItem&>(self).GetProperty(ContactPropertyNames()[I]);
}

template <size_t I> void AssignNamed(automation::Object& self, const Variant& value, const void*) {
  static_cast<ContactItem&>(self).SetProperty(ContactPropertyNames()[I], value);
}

template <size_t I> Variant LetNamed(automation::Object& self, automation::Arguments& args, const void*) {
  if (args.size() != 1) throw automation::RuntimeError(automation::errors::WrongArgumentCount);
  AssignNamed<I>(self, args[0], nullptr);
  return Variant();
}

// Every mapped property is a Get and a Let of its own name.
template <size_t... I> const automation::MemberTable& ContactItemTable(std::index_sequence<I...>) {
  using namespace automation;
  // clang-format off
  static const MemberTable table("ContactItem", {
      MemberLine(Get<&ContactItem::Class>("Class")),
      MemberLine(Get<&ContactItem::MessageClass>("MessageClass")),
      MemberLine(Get<&ContactItem::EntryID>("EntryID")),
      MemberLine(Get<&ContactItem::Parent>("Parent")),
      MemberLine(Method<&ContactItem::Save>("Save")),
      MemberLine(Method<&ContactItem::Delete>("Delete")),
      MemberLine(Method<&ContactItem::Move>("Move")),
      MemberLine(Method<&ContactItem::Close>("Close")),
      MemberLine(Get<&ContactItem::LastModificationTime>("LastModificationTime")),
      MemberLine(Get<&ContactItem::FullName>("FullName")),
      MemberLine(Member{ContactPropertyNames()[I], MemberKind::Get, &GetNamed<I>},
                 Member{ContactPropertyNames()[I], MemberKind::Let, &LetNamed<I>, DispidNone, nullptr,
                        &AssignNamed<I>})...,
  });
  // clang-format on
  return table;
}

}  // namespace

const automation::MemberTable* ContactItem::Members() const noexcept {
  return &ContactItemTable(std::make_index_sequence<kContactPropertyCount>());
}

}  // namespace pellamor::mail
