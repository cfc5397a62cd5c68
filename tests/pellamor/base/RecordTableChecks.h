// The checks that keep a record class's tables honest, run once per class:
// every field a request body writes is read back, every property has its
// member lines, a full Ret element reads and writes back unchanged, and the
// member table stands in the slot order of the class's interface; and the
// small helpers that the record tests share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pellamor/base/ListCollection.h"
#include "pellamor/base/Record.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor::test_support {

// A record of class R read from one Ret element.
template <class R> automation::Ref<R> ReadRet(const std::string& ret) {
  xmldom::Document document = xmldom::Document::New();
  EXPECT_TRUE(document.LoadXml(ret)) << ret;
  const auto record = automation::New<R>();
  record->ParseRet(document.DocumentElement());
  return record;
}

// What write puts into a new builder: a body, whole.
inline std::string Written(const std::function<void(pellamor::xmlBldr&)>& write) {
  const auto builder = automation::New<pellamor::xmlBldr>();
  write(*builder);
  return builder->GetXML();
}

// The saved form of a record: its Ret element inside the query response.
inline std::string SavedFormOf(const automation::Ref<pellamor::Record>& record) {
  const auto builder = automation::New<pellamor::xmlBldr>();
  builder->InsertQueryRs(record, 1);
  return builder->GetXML();
}

// A record of class R read from its saved form (the query response element).
template <class R> automation::Ref<R> ReadSavedForm(const std::string& savedForm) {
  xmldom::Document document = xmldom::Document::New();
  EXPECT_TRUE(document.LoadXml(savedForm)) << savedForm;
  const auto record = automation::New<R>();
  record->ParseRet(document.DocumentElement().FirstChild());
  return record;
}

// Which of its request bodies a record writes.
enum class Body { Add, Modify, Saved };

// The body alone, without the envelope that NewClear opens.
inline std::string BodyOf(pellamor::Record& record, Body body) {
  const auto builder = automation::New<pellamor::xmlBldr>();
  builder->NewClear();
  const std::string envelope = builder->GetXML();
  if (body == Body::Add) record.XMLInsert(builder);
  if (body == Body::Modify) record.XMLModify(builder);
  if (body == Body::Saved) record.XMLQueryRs(builder);
  return builder->GetXML().substr(envelope.size());
}

// A body that a record kept, then a change: the body written after the change
// shows it, and is what a record made alike writes when it was changed
// before it wrote any body.
template <class R>
void ExpectKeptBodyGivesWay(const std::function<automation::Ref<R>()>& make, const std::function<void(R&)>& change,
                            Body body) {
  const automation::Ref<R> kept = make();
  const std::string before = BodyOf(*kept, body);
  change(*kept);
  const std::string after = BodyOf(*kept, body);
  const automation::Ref<R> fresh = make();
  change(*fresh);
  EXPECT_EQ(after, BodyOf(*fresh, body));
  EXPECT_NE(after, before) << "the change does not show in this body";
}

// A record of class R read from its Ret element, as from a response.
template <class R> automation::Ref<R> FromRet(const std::string& ret) {
  xmldom::Document document = xmldom::Document::New();
  EXPECT_TRUE(document.LoadXml(ret)) << ret;
  const auto record = automation::New<R>();
  record->ParseRet(document.DocumentElement());
  return record;
}

// fullRet holds every element the class reads.
template <class R> void ExpectTablesConsistent(const std::string& fullRet) {
  const auto record = automation::New<R>();
  const pellamor::TableShape shape = record->Shape();
  const auto reads = [&](std::string_view element) {
    return std::find(shape.read.begin(), shape.read.end(), element) != shape.read.end();
  };
  for (const std::string_view element : shape.written)
    EXPECT_TRUE(reads(element)) << element << " is written in a request body but never read back";

  const automation::MemberTable& members = *record->Members();
  for (const pellamor::TableShape::Property& property : shape.properties) {
    EXPECT_NE(members.Find(property.name, automation::MemberKind::Get), nullptr) << property.name << " has no Get";
    if (property.settable) {
      EXPECT_NE(members.Find(property.name, automation::MemberKind::Let), nullptr) << property.name << " has no Let";
    }
  }

  xmldom::Document document = xmldom::Document::New();
  ASSERT_TRUE(document.LoadXml(fullRet)) << fullRet;
  record->ParseRet(document.DocumentElement());
  const std::string saved = SavedFormOf(record);
  EXPECT_EQ(SavedFormOf(ReadSavedForm<R>(saved)), saved);
}

// The number and field of each entry of an error list, in order.
inline std::vector<std::pair<int32_t, std::string>> EntriesOf(const pellamor::pmErrors& errors) {
  std::vector<std::pair<int32_t, std::string>> entries;
  for (const automation::Ref<pellamor::pmError>& entry : errors) {
    entries.emplace_back(entry->Number(), entry->Field());
  }
  return entries;
}

struct Slot {
  std::string_view name;
  automation::MemberKind kind;
};

// The kinds of slot by their initials, for writing an interface's list.
namespace slot_kinds {
inline constexpr automation::MemberKind G = automation::MemberKind::Get;
inline constexpr automation::MemberKind L = automation::MemberKind::Let;
inline constexpr automation::MemberKind S = automation::MemberKind::Set;
inline constexpr automation::MemberKind M = automation::MemberKind::Method;
}  // namespace slot_kinds

// Slots of property gets, and runs of slots joined in order, for writing
// an interface's list.
inline std::vector<Slot> Gets(std::initializer_list<std::string_view> names) {
  std::vector<Slot> slots;
  for (const std::string_view name : names) slots.push_back({name, automation::MemberKind::Get});
  return slots;
}

// A property's Let then its Get, or its Get then its Let, for each name.
inline std::vector<Slot> LetsThenGets(std::initializer_list<std::string_view> names) {
  std::vector<Slot> slots;
  for (const std::string_view name : names)
    slots.insert(slots.end(), {{name, automation::MemberKind::Let}, {name, automation::MemberKind::Get}});
  return slots;
}

inline std::vector<Slot> GetsThenLets(std::initializer_list<std::string_view> names) {
  std::vector<Slot> slots;
  for (const std::string_view name : names)
    slots.insert(slots.end(), {{name, automation::MemberKind::Get}, {name, automation::MemberKind::Let}});
  return slots;
}

inline std::vector<Slot> Joined(std::initializer_list<std::vector<Slot>> parts) {
  std::vector<Slot> slots;
  for (const std::vector<Slot>& part : parts) slots.insert(slots.end(), part.begin(), part.end());
  return slots;
}

// The member table against the interface's list, slot by slot.
inline void ExpectSlots(const automation::MemberTable& table, const std::vector<Slot>& interface) {
  const std::vector<automation::Member>& slots = table.Slots();
  ASSERT_EQ(slots.size(), interface.size()) << table.ClassName();
  for (size_t at = 0; at < slots.size(); ++at) {
    EXPECT_EQ(slots[at].name, interface[at].name) << table.ClassName() << " slot " << at + 1;
    EXPECT_EQ(slots[at].kind, interface[at].kind) << table.ClassName() << " slot " << at + 1 << " " << slots[at].name;
  }
}

// The keys of a list's members, in their order.
inline std::vector<std::string> KeysOf(const ListCollection& list) {
  std::vector<std::string> keys;
  for (const automation::Ref<Record>& record : list.Records()) keys.push_back(record->CollectionKey());
  return keys;
}

}  // namespace pellamor::test_support
