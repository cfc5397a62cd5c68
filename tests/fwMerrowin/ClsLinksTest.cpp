// The link collection as the wizard and the engine use it: by position, by
// key, by late binding and by enumeration.
#include "fwMerrowin/clsLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using automation::Variant;

// "name:ListID:EntryID" of each link, in order.
std::vector<std::string> Keys(clsLinks& links) {
  // Enumeration hands out Variants, so each element is turned back into a clsLink before it is
  // read. An ID that was not set leaves its place empty: a link just added reads "Abbot Marine::".
  std::vector<std::string> keys;
  automation::ForEach(links, [&](const Variant& element) {
    const Ref<clsLink> link = element.ToObject().As<clsLink>();
    keys.push_back(link->Name() + ":" + link->ListID() + ":" + link->EntryID());
  });
  return keys;
}

// Add returns the link the collection already holds, so setting the IDs afterwards changes the
// element in place and nothing has to be put back.
Ref<clsLink> AddLink(clsLinks& links, const std::string& name, const std::string& listID, const std::string& entryID) {
  const Ref<clsLink> link = links.Add(name);
  link->SetListID(listID);
  link->SetEntryID(entryID);
  return link;
}

TEST(ClsLinks, ANewCollectionIsEmpty) {
  const auto links = automation::New<clsLinks>();
  EXPECT_EQ(links->Count(), 0);
  // An absent return type is answered with an Empty Variant and an absent position with a null
  // reference; neither lookup throws.
  EXPECT_TRUE(links->TypeExists(veltrane::LinkSuccess).IsEmpty());
  EXPECT_EQ(links->GetCount(veltrane::NoAction), 0);
  EXPECT_FALSE(links->Item(Variant(1)));
}

TEST(ClsLinks, AddedLinksKeepTheirOrderAndStartEmpty) {
  const auto links = automation::New<clsLinks>();
  const Ref<clsLink> first = links->Add("Abbot Marine");
  links->Add("Brook Farm");
  EXPECT_EQ(links->Count(), 2);
  // Positions count from 1, in the order of adding.
  EXPECT_EQ(links->Item(Variant(1)), first);
  EXPECT_EQ(first->ListID(), "");
  EXPECT_EQ(first->EntType(), veltrane::fwEntType{});
  EXPECT_EQ(first->UserAction(), veltrane::fwSyncActionType{});
  EXPECT_EQ(Keys(*links), (std::vector<std::string>{"Abbot Marine::", "Brook Farm::"}));
  links->Clear();
  links->Add("Cole Yard");
  EXPECT_EQ(Keys(*links), (std::vector<std::string>{"Cole Yard::"}));
  // One link is left after Clear, so position 2 lies past the end and Remove throws, where Item
  // gives null. The Remove(1) that follows still finds its link, so the failed call took nothing
  // away.
  EXPECT_THROW(links->Remove(Variant(2)), automation::ComError);
  links->Remove(Variant(1));
  EXPECT_EQ(links->Count(), 0);
}

TEST(ClsLinks, CountsAndTypesAreFoundByValue) {
  const auto links = automation::New<clsLinks>();
  links->Add("a")->SetUserAction(veltrane::OutlookAdd);
  links->Add("b")->SetUserAction(veltrane::OutlookAdd);
  const Ref<clsLink> matched = links->Add("c");
  matched->SetUserAction(veltrane::NoAction);
  matched->SetReturnType(veltrane::NoFenwoldMatch);
  EXPECT_EQ(links->GetCount(veltrane::OutlookAdd), 2);
  EXPECT_EQ(links->GetCount(veltrane::FenwoldAdd), 0);
  EXPECT_EQ(links->TypeExists(veltrane::NoFenwoldMatch).ToBool(), true);
  // "a" and "b" were given no return type, so this also shows that an unset type is not taken for
  // LinkSuccess.
  EXPECT_TRUE(links->TypeExists(veltrane::LinkSuccess).IsEmpty());
}

TEST(ClsLinks, GetNameFindsTheFirstLinkByEntryIDOrElseByListID) {
  const auto links = automation::New<clsLinks>();
  AddLink(*links, "one", "80000001-1", "E1");
  AddLink(*links, "two", "80000002-1", "E2");
  AddLink(*links, "three", "80000002-1", "E3");
  struct Case {
    std::string id;
    int32_t by;
    const char* name;  // nullptr: none
  };
  // "two" and "three" share a list ID, and the earlier one is returned. "e2" finds nothing because
  // letter case counts, and "E1" finds nothing because a search by list ID does not fall back to
  // entry IDs.
  const std::vector<Case> cases = {
      {"E2", GetByEntryID, "two"},
      {"80000002-1", GetByListID, "two"},
      {"80000001-1", 3, "one"},  // any other value searches by list ID
      {"e2", GetByEntryID, nullptr},
      {"E1", GetByListID, nullptr},
  };
  for (const Case& c : cases) {
    const Ref<clsLink> found = links->GetName(c.id, static_cast<tdGetLinkBy>(c.by));
    EXPECT_EQ(found ? found->Name() : std::string("none"), c.name ? c.name : "none") << c.id << " " << c.by;
  }
}

TEST(ClsLinks, RemoveNewGhostRemovesOnlyTheFirstPlaceholderOfTheListID) {
  const auto links = automation::New<clsLinks>();
  AddLink(*links, "matched", "L1", "E1");
  AddLink(*links, "ghost", "L1", "");
  AddLink(*links, "second ghost", "L1", "");
  AddLink(*links, "other", "L2", "");
  // A placeholder is a link with the list ID but an empty entry ID. "matched" comes first under L1
  // but has an entry ID, so it is passed over and "ghost" goes.
  links->RemoveNewGhost("L1");
  EXPECT_EQ(Keys(*links), (std::vector<std::string>{"matched:L1:E1", "second ghost:L1:", "other:L2:"}));
  links->RemoveNewGhost("L3");
  EXPECT_EQ(links->Count(), 3);
}

// The engine reads the links by name, without regard to case.
TEST(ClsLinks, TheEngineReadsTheLinksByName) {
  const auto links = automation::New<clsLinks>();
  const Ref<clsLink> link = AddLink(*links, "Abbot Marine", "L1", "E1");
  link->SetStatusAction(veltrane::addVendor);
  link->SetUserAction(veltrane::FenwoldAdd);
  EXPECT_EQ(automation::Invoke(links, "Count").ToLong(), 1);
  const Ref<automation::Object> read = automation::Invoke(links, "Item", {Variant(1)}).ToObject();
  EXPECT_EQ(automation::Invoke(read, "statusAction").ToLong(), veltrane::addVendor);
  EXPECT_EQ(automation::Invoke(read, "userAction").ToLong(), veltrane::FenwoldAdd);
  // Writing through the object that was read by name shows up in the typed link, so Item returns
  // the collection's own link and not a copy. The entity type travels as a plain integer.
  automation::PutProperty(*read, "ListID", Variant("80000009-1"));
  automation::PutProperty(*read, "EntType", Variant(int32_t{veltrane::fwVend}));
  EXPECT_EQ(link->ListID(), "80000009-1");
  EXPECT_EQ(link->EntType(), veltrane::fwVend);
}

}  // namespace
}  // namespace pellamor::kantrell
