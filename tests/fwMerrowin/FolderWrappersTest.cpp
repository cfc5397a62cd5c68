// The folder wrappers: a keyed collection that raises the item events of
// every folder it holds, each with its folder.
#include "fwMerrowin/clsFolderWrappers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/ComError.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "tests/platform/mail/MailTestSupport.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using automation::Variant;

// Writes down each item event of a folder collection as one line of text, in order of arrival, so
// that a whole history can be compared with one expected list. The test below holds two folders,
// takes a contact in one of them through add, change and delete, then lets that folder go and
// checks that it is no longer heard.
struct RecordingSink final : clsFolderWrappersEvents {
  void ItemAdd(const Ref<mail::MAPIFolder>& folder, const Ref<mail::ContactItem>& item) override {
    heard.push_back("add " + folder->Name() + ": " + item->FileAs());
  }
  void ItemChange(const Ref<mail::MAPIFolder>& folder, const Ref<mail::ContactItem>& item) override {
    heard.push_back("change " + folder->Name() + ": " + item->FileAs());
  }
  void ItemRemove(const Ref<mail::MAPIFolder>& folder) override { heard.push_back("remove " + folder->Name()); }
  std::vector<std::string> heard;
};

TEST(FolderWrappers, RaiseTheItemEventsOfEveryFolderTheyHoldWithItsFolder) {
  mail::test_support::MailFixture mail;
  const Ref<mail::MAPIFolder> customers = mail.Contacts()->Folders()->Add("Customers");
  const Ref<mail::MAPIFolder> vendors = mail.Contacts()->Folders()->Add("Vendors");
  const auto wrappers = automation::New<clsFolderWrappers>();
  RecordingSink sink;
  wrappers->Events().Connect(sink);
  wrappers->Add(customers);
  wrappers->Add(vendors);
  EXPECT_EQ(wrappers->Count(), 2);
  EXPECT_TRUE(wrappers->ItemExists(vendors->EntryID()));
  // Looking up an unknown key gives a null reference, whereas removing one throws, as the last
  // line of the test shows.
  EXPECT_FALSE(wrappers->Item(Variant("no such folder")));
  EXPECT_THROW(wrappers->Add(customers), automation::ComError) << "a folder is held once";

  const Ref<mail::ContactItem> contact = customers->Items()->Add(Variant(mail::olContactItem));
  // The name is set after Items()->Add, yet the expected "add" line carries it: the event comes
  // with the first Save, not with the creation of the item.
  contact->SetFileAs("Abbot Marine");
  contact->Save();
  contact->SetProperty("JobTitle", Variant("Skipper"));
  contact->Save();
  contact->Delete();
  wrappers->Remove(Variant(customers->EntryID()));
  // The folder still exists and takes the contact, but the collection has let it go, so Brook Farm
  // must not appear in what the sink heard.
  const Ref<mail::ContactItem> other = customers->Items()->Add(Variant(mail::olContactItem));
  other->SetFileAs("Brook Farm");
  other->Save();

  EXPECT_EQ(sink.heard, (std::vector<std::string>{"add Customers: Abbot Marine", "change Customers: Abbot Marine",
                                                  "remove Customers"}));
  EXPECT_THROW(wrappers->Remove(Variant(customers->EntryID())), automation::ComError);
}

}  // namespace
}  // namespace pellamor::kantrell
