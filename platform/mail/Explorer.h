// The client's windows, without windows: explorers (a folder view with its
// selection and command bars) and inspectors (one item open).
//
// Callers only watch them; what the user would do (open a window, select
// contacts, close the window) a test does through OpenExplorer, Select,
// Close and ContactItem display, and the events follow synchronously.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/automation/Events.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/mail/CommandBars.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::mail {

class Explorer;
class Inspector;

class PELLAMOR_API ExplorerEvents {
public:
  virtual ~ExplorerEvents() = default;
  virtual void SelectionChange() {}
  virtual void Close() {}
};

class PELLAMOR_API ExplorersEvents {
public:
  virtual ~ExplorersEvents() = default;
  virtual void NewExplorer(const automation::Ref<Explorer>& /*explorer*/) {}
};

class PELLAMOR_API InspectorsEvents {
public:
  virtual ~InspectorsEvents() = default;
  virtual void NewInspector(const automation::Ref<Inspector>& /*inspector*/) {}
};

class PELLAMOR_API Selection : public automation::Object {
public:
  explicit Selection(std::vector<automation::Ref<ContactItem>> items) : items_(std::move(items)) {}

  int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
  // 1-based; error 9 outside 1..Count.
  automation::Ref<ContactItem> Item(int32_t index) const;

  const automation::MemberTable* Members() const noexcept override;

private:
  std::vector<automation::Ref<ContactItem>> items_;
};

class Explorers;

class PELLAMOR_API Explorer : public automation::Object {
public:
  explicit Explorer(automation::Ref<MAPIFolder> folder);

  automation::Ref<mail::CommandBars> CommandBars() const noexcept { return commandBars_; }
  automation::Ref<mail::Selection> Selection() const;
  automation::Ref<MAPIFolder> CurrentFolder() const noexcept { return folder_; }
  // Shows another folder; the selection empties.
  void SetCurrentFolder(const automation::Ref<MAPIFolder>& folder);
  // The user's selection; SelectionChange follows.
  void Select(std::vector<automation::Ref<ContactItem>> items);
  // Close to every sink, then the explorer leaves its Explorers.
  void Close();

  automation::EventSource<ExplorerEvents>& Events() noexcept { return events_; }
  const automation::MemberTable* Members() const noexcept override;

  void SetOwner(Explorers* owner) { owner_ = owner; }

private:
  automation::Ref<MAPIFolder> folder_;
  std::vector<automation::Ref<ContactItem>> selected_;
  automation::Ref<mail::CommandBars> commandBars_;
  automation::WeakRef<Explorers> owner_;
  automation::EventSource<ExplorerEvents> events_;
};

class PELLAMOR_API Explorers : public automation::Object {
public:
  int32_t Count() const noexcept { return static_cast<int32_t>(explorers_.size()); }
  automation::Ref<Explorer> Item(int32_t index) const;
  // A new explorer on folder; NewExplorer follows.
  automation::Ref<Explorer> Add(const automation::Ref<MAPIFolder>& folder);
  void Remove(const Explorer& explorer);

  automation::EventSource<ExplorersEvents>& Events() noexcept { return events_; }
  const automation::MemberTable* Members() const noexcept override;

private:
  std::vector<automation::Ref<Explorer>> explorers_;
  automation::EventSource<ExplorersEvents> events_;
};

class PELLAMOR_API Inspector : public automation::Object {
public:
  explicit Inspector(automation::Ref<ContactItem> item) : item_(std::move(item)) {}

  automation::Ref<ContactItem> CurrentItem() const noexcept { return item_; }
  const automation::MemberTable* Members() const noexcept override;

private:
  automation::Ref<ContactItem> item_;
};

class PELLAMOR_API Inspectors : public automation::Object {
public:
  int32_t Count() const noexcept { return static_cast<int32_t>(inspectors_.size()); }
  automation::Ref<Inspector> Item(int32_t index) const;
  // Opens item in a new inspector; NewInspector follows.
  automation::Ref<Inspector> Add(const automation::Ref<ContactItem>& item);

  automation::EventSource<InspectorsEvents>& Events() noexcept { return events_; }
  const automation::MemberTable* Members() const noexcept override;

private:
  std::vector<automation::Ref<Inspector>> inspectors_;
  automation::EventSource<InspectorsEvents> events_;
};

}  // namespace pellamor::mail
