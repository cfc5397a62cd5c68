#include "platform/automation/Dispatch.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pellamor::automation {
namespace {

// Member names are ASCII identifiers; folding them needs no tables.
std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// Error 438, from the class when the object has a member table (an object
// reached only from C++ has none); detail tells what the caller asked for.
[[noreturn]] void RaiseNoSuchMember(const MemberTable* table, std::string_view detail) {
  throw RuntimeError(errors::MemberNotFound, table ? std::string(table->ClassName()) : std::string(), detail);
}

// An error that passes out of the member unexplained (a conversion of an
// argument that failed, say) is told as the member's, from its class.
template <class Act> auto AsMember(const Member& member, const MemberTable& table, Act act) {
  try {
    return act();
  } catch (const ComError& failure) {
    throw InContextOf(failure, table.ClassName(), member.name);
  }
}

Variant Call(const Member& member, const MemberTable& table, Object& target, Arguments& args) {
  return AsMember(member, table, [&] { return member(target, args); });
}

// The member that assigns a property of that name: a Set for an object, when
// the class has one, else the Let.
const Member* AssigningMemberOf(const MemberTable& table, std::string_view name, bool object) {
  const Member* member = object ? table.Find(name, MemberKind::Set) : nullptr;
  return member ? member : table.Find(name, MemberKind::Let);
}

// Whether two member names are the same name, case ignored.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return x == y || (((x ^ y) == 0x20) && ((x | 0x20) >= 'a' && (x | 0x20) <= 'z'));
         });
}

// The members that the thread's assignments by name found, so that an
// assignment does not find its member by its folded name again: a script
// assigns the same few properties of many objects.
//
// The member that an assignment by a name found in a table is kept in a
// fixed number of places, each keeping the last member that fell on it, so
// that no script grows them; a member kept is given only while it stands in
// the table asked and bears the name asked for, whatever became of the table
// it was found in.
class Assignments {
public:
  static Assignments& OfThread() {
    thread_local Assignments assignments;
    return assignments;
  }

  const Member* Find(const MemberTable& table, std::string_view name, bool object) {
    Place& place = places_[PlaceOf(table, name, object)];
    if (place.table == &table && place.object == object && Holds(table, place.member) &&
        SameName(place.member->name, name))
      return place.member;
    const Member* member = AssigningMemberOf(table, name, object);
    if (member) place = {&table, object, member};
    return member;
  }

private:
  static constexpr size_t kPlaces = 256;
  struct Place {
    const MemberTable* table = nullptr;
    bool object = false;
    const Member* member = nullptr;
  };
  // By the table, the name's length and three of its letters, case ignored.
  static size_t PlaceOf(const MemberTable& table, std::string_view name, bool object) {
    const auto letter = [&](size_t at) { return at < name.size() ? static_cast<size_t>(name[at] | 0x20) : 0; };
    const size_t hash = (reinterpret_cast<uintptr_t>(&table) >> 4) ^ (object ? 1u : 0u) ^ (name.size() << 1) ^
                        (letter(0) << 8) ^ (letter(name.size() / 2) << 16) ^ (letter(name.size() - 1) << 24);
    return (hash * 0x9E3779B97F4A7C15u) >> 56;
  }
  static bool Holds(const MemberTable& table, const Member* member) {
    const auto at = reinterpret_cast<uintptr_t>(member);
    const auto first = reinterpret_cast<uintptr_t>(table.Slots().data());
    return at >= first && at < first + table.Slots().size() * sizeof(Member);
  }
  std::array<Place, kPlaces> places_{};
};

class SnapshotEnumerator final : public Enumerator {
public:
  explicit SnapshotEnumerator(std::vector<Variant> elements) : elements_(std::move(elements)) {}

  bool Next(Variant& element) override {
    if (next_ >= elements_.size()) return false;
    element = elements_[next_++];
    return true;
  }
  void Reset() override { next_ = 0; }

private:
  std::vector<Variant> elements_;
  size_t next_ = 0;
};

}  // namespace

MemberTable::MemberTable(std::string_view className, std::initializer_list<Member> members)
    : className_(className), members_(members) {
  for (size_t i = 0; i < members_.size(); ++i) byName_[FoldName(members_[i].name)].push_back(i);
}

MemberTable::MemberTable(std::string_view className, std::initializer_list<MemberLine> lines)
    : className_(className) {
  for (const MemberLine& line : lines) {
    const std::span<const Member> members = line.Members();
    members_.insert(members_.end(), members.begin(), members.end());
  }
  for (size_t i = 0; i < members_.size(); ++i) byName_[FoldName(members_[i].name)].push_back(i);
}

const Member* MemberTable::Find(std::string_view name, MemberKind kind) const {
  auto it = byName_.find(FoldName(name));
  if (it == byName_.end()) return nullptr;
  const Member* fallback = nullptr;
  for (size_t i : it->second) {
    const Member& m = members_[i];
    if (m.kind == kind) return &m;
    if (kind == MemberKind::Get && m.kind == MemberKind::Method) fallback = &m;
    if (kind == MemberKind::Method && m.kind == MemberKind::Get) fallback = &m;
  }
  return fallback;
}

const Member* MemberTable::FindDispid(int32_t dispid) const {
  for (const Member& m : members_)
    if (m.dispid == dispid) return &m;
  return nullptr;
}

Ref<Enumerator> MakeEnumerator(std::vector<Variant> elements) {
  return New<SnapshotEnumerator>(std::move(elements));
}

Variant Invoke(Object& target, std::string_view name, Arguments& args) {
  const MemberTable* table = target.Members();
  const Member* member = table ? table->Find(name, MemberKind::Method) : nullptr;
  if (!member) RaiseNoSuchMember(table, Quoted(name));
  return Call(*member, *table, target, args);
}

Variant Invoke(const Ref<Object>& target, std::string_view name, Arguments args) {
  if (!target) throw RuntimeError(errors::ObjectVariableNotSet, {}, Quoted(name));
  return Invoke(*target, name, args);
}

// A property without arguments of its own takes its value through its
// member's assigner, which needs no list of arguments.
void PutProperty(Object& target, std::string_view name, const Variant& value, Arguments index) {
  const MemberTable* table = target.Members();
  const Member* member = !table         ? nullptr
                         : index.empty() ? Assignments::OfThread().Find(*table, name, value.IsObject())
                                         : AssigningMemberOf(*table, name, value.IsObject());
  if (!member) {
    // A property that can be read but not assigned is told as such.
    const bool readOnly = table && table->Find(name, MemberKind::Get);
    RaiseNoSuchMember(table, Quoted(name) + (readOnly ? " cannot be assigned" : ""));
  }
  if (member->assign && index.empty()) {
    AsMember(*member, *table, [&] { member->assign(target, value, member->data); });
    return;
  }
  index.push_back(value);
  Call(*member, *table, target, index);
}

Variant InvokeDefault(Object& target, Arguments& args) {
  const MemberTable* table = target.Members();
  const Member* member = table ? table->FindDispid(DispidValue) : nullptr;
  if (!member) RaiseNoSuchMember(table, "no default member");
  return Call(*member, *table, target, args);
}

void ForEach(Object& collection, const std::function<void(const Variant&)>& fn) {
  const MemberTable* table = collection.Members();
  const Member* member = table ? table->FindDispid(DispidNewEnum) : nullptr;
  if (!member) RaiseNoSuchMember(table, "no enumerator for For Each");
  Arguments none;
  Ref<Enumerator> enumerator = Call(*member, *table, collection, none).ToObject().As<Enumerator>();
  if (!enumerator) throw RuntimeError(errors::TypeMismatch, std::string(table->ClassName()), Quoted(member->name));
  for (Variant element; enumerator->Next(element);) fn(element);
}

}  // namespace pellamor::automation
