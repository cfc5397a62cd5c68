/*
 * Keeps the run's links in an ordered collection without keys and answers lookups by walking it
 * from the first position. TypeExists, GetCount and GetName share the walk in AnyLink, which stops
 * at the first link its visitor accepts; RemoveNewGhost walks by position because it removes by
 * index. Add returns the stored link, so what the caller fills in afterwards is what later lookups
 * see.
 */
#include "fwMerrowin/clsLinks.h"

#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

namespace pellamor::kantrell {

using automation::Ref;
using automation::Variant;

namespace {

// An element of another class comes back as nothing, so the walks test the result before using it.
Ref<clsLink> LinkIn(const Variant& element) { return element.ToObject().As<clsLink>(); }

}  // namespace

template <class Visit> bool clsLinks::AnyLink(Visit&& visit) const {
  for (const Variant& element : *links_) {
    if (const Ref<clsLink> link = LinkIn(element); link && visit(*link)) return true;
  }
  return false;
}

void clsLinks::Clear() { links_ = automation::New<automation::Collection>("clsLinks"); }

Variant clsLinks::TypeExists(veltrane::fwIDReturnType ReturnType) const {
  if (AnyLink([&](const clsLink& link) { return link.ReturnType() == ReturnType; })) return Variant(true);
  return Variant();
}

int16_t clsLinks::GetCount(veltrane::fwSyncActionType UserAction) const {
  int16_t count = 0;
  AnyLink([&](const clsLink& link) {
    if (link.UserAction() == UserAction) ++count;
    // Refusing every link keeps the walk going to the end; returning true would stop the count at
    // the first match.
    return false;
  });
  return count;
}

Ref<clsLink> clsLinks::Item(const Variant& Index) const {
  // Only the collection's own error becomes nothing here; other exceptions still reach the caller,
  // and Remove lets even that error through.
  try {
    return LinkIn(links_->Item(Index));
  } catch (const automation::ComError&) {
    return nullptr;
  }
}

void clsLinks::Remove(const Variant& Index) { links_->Remove(Index); }

Ref<clsLink> clsLinks::Add(const std::string& LinkName) {
  auto link = automation::New<clsLink>();
  link->SetName(LinkName);
  // Stored without a key, so several links may bear the same name.
  links_->Add(Variant(Ref<automation::Object>(link)));
  return link;
}

Ref<clsLink> clsLinks::GetName(const std::string& ID, tdGetLinkBy GetByValue) const {
  Ref<clsLink> found;
  AnyLink([&](clsLink& link) {
    const std::string& key = GetByValue == GetByEntryID ? link.EntryID() : link.ListID();
    // An empty ID is compared like any other: by list ID it finds the first contact that has no
    // record yet.
    if (key == ID) found = Ref<clsLink>(&link);
    return bool(found);
  });
  return found;
}

Variant clsLinks::RemoveNewGhost(const std::string& ID) {
  // count is read once, which holds because the walk ends at the first removal. After removing
  // position 2 of 5, the old third link would sit at 2 and be skipped, and position 5 would no
  // longer exist.
  for (int32_t position = 1, count = links_->Count(); position <= count; ++position) {
    const Ref<clsLink> link = LinkIn(links_->Item(Variant(position)));
    // Both tests are needed: if links 1 and 2 share the ListID but only link 1 has an EntryID,
    // link 1 stays and link 2 goes.
    if (link && link->ListID() == ID && link->EntryID().empty()) {
      links_->Remove(Variant(position));
      break;
    }
  }
  // The result is empty whether or not a link was removed; a caller can tell by comparing Count()
  // before and after.
  return Variant();
}

const automation::MemberTable* clsLink::Members() const noexcept {
  using namespace automation;
  using C = clsLink;
  // clang-format off
  static const MemberTable table("clsLink", {
      {Get<&C::Name>("Name"), Let<&C::SetName>("Name")},
      {Get<&C::ListID>("ListID"), Let<&C::SetListID>("ListID")},
      {Get<&C::EntryID>("EntryID"), Let<&C::SetEntryID>("EntryID")},
      {Get<&C::EntType>("EntType"), Let<&C::SetEntType>("EntType")},
      {Get<&C::ReturnType>("ReturnType"), Let<&C::SetReturnType>("ReturnType")},
      {Get<&C::CompanyName>("CompanyName"), Let<&C::SetCompanyName>("CompanyName")},
      {Get<&C::LastName>("LastName"), Let<&C::SetLastName>("LastName")},
      {Get<&C::FirstName>("FirstName"), Let<&C::SetFirstName>("FirstName")},
      {Get<&C::Salutation>("Salutation"), Let<&C::SetSalutation>("Salutation")},
      {Get<&C::Phone>("Phone"), Let<&C::SetPhone>("Phone")},
      {Get<&C::AltPhone>("AltPhone"), Let<&C::SetAltPhone>("AltPhone")},
      {Get<&C::StatusAction>("StatusAction"), Let<&C::SetStatusAction>("StatusAction")},
      {Get<&C::FileAs>("FileAs"), Let<&C::SetFileAs>("FileAs")},
      {Get<&C::Email>("Email"), Let<&C::SetEmail>("Email")},
      {Get<&C::UserAction>("UserAction"), Let<&C::SetUserAction>("UserAction")},
      {Get<&C::PendingSide>("PendingSide"), Let<&C::SetPendingSide>("PendingSide")},
  });
  // clang-format on
  return &table;
}

// Item is marked as the default member and NewEnum as the enumerator, for callers that index or
// walk the object without naming either.
const automation::MemberTable* clsLinks::Members() const noexcept {
  using namespace automation;
  using C = clsLinks;
  // clang-format off
  static const MemberTable table("clsLinks", {
      Method<&C::Clear>("Clear"),
      Method<&C::TypeExists>("TypeExists"),
      Method<&C::GetCount>("GetCount"),
      Default(Method<&C::Item>("Item")),
      Get<&C::Count>("Count"),
      EnumeratorMember(Method<&C::NewEnum>("NewEnum")),
      Method<&C::Remove>("Remove"),
      Method<&C::Add>("Add"),
      Method<&C::GetName>("GetName"),
      Method<&C::RemoveNewGhost>("RemoveNewGhost"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::kantrell
