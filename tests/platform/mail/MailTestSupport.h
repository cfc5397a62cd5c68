// Fixtures for the mail client's tests: a client over a vdir in a temporary
// folder or over the in-memory store, with the lines it logs kept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mail/Application.h"
#include "platform/mail/Items.h"
#include "platform/system/Clock.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::mail::test_support {

enum class StoreKind { Memory, Vdir };

class MailFixture {
public:
  explicit MailFixture(StoreKind kind = StoreKind::Vdir) : kind_(kind) { Reopen(); }

  // A new client over the same vdir, as the next run of the program sees it.
  void Reopen() {
    auto log = [this](const std::string& line) { logged.push_back(line); };
    app = automation::New<Application>(kind_ == StoreKind::Vdir ? OpenVdirStore(Root()) : NewMemoryStore(), log);
    ns = app->GetNamespace("MAPI");
  }

  std::filesystem::path Root() const { return temp_.Path() / "mail"; }
  automation::Ref<MAPIFolder> Contacts() { return ns->GetDefaultFolder(olFolderContacts); }
  automation::Ref<MAPIFolder> DeletedItems() { return ns->GetDefaultFolder(olFolderDeletedItems); }

  // A saved contact in folder.
  automation::Ref<ContactItem> SaveContact(const automation::Ref<MAPIFolder>& folder, const std::string& first,
                                           const std::string& last) {
    auto item = folder->Items()->Add(olContactItem);
    item->SetProperty("FirstName", first);
    item->SetProperty("LastName", last);
    item->Save();
    return item;
  }

  std::vector<std::string> logged;
  automation::Ref<Application> app;
  automation::Ref<NameSpace> ns;

private:
  StoreKind kind_;
  winsys::test_support::TemporaryFolder temp_;
  winsys::FakeClock clock_{automation::Date::FromParts(2026, 12, 14, 21, 52, 40), 60};
  winsys::ScopedClock useClock_{clock_};
};

}  // namespace pellamor::mail::test_support
