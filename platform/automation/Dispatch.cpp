#include "platform/automation/Dispatch.h"

namespace pellamor::automation {
namespace {

// Member names are ASCII identifiers; folding them needs no tables.
std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

const MemberTable& TableOf(Object& target) {
  const MemberTable* table = target.Members();
  if (!table) throw RuntimeError(errors::MemberNotFound);
  return *table;
}

const Member& Require(const Member* member) {
  if (!member) throw RuntimeError(errors::MemberNotFound);
  return *member;
}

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
  const Member& member = Require(TableOf(target).Find(name, MemberKind::Method));
  return member(target, args);
}

Variant Invoke(const Ref<Object>& target, std::string_view name, Arguments args) {
  if (!target) throw RuntimeError(errors::ObjectVariableNotSet);
  return Invoke(*target, name, args);
}

void PutProperty(Object& target, std::string_view name, Variant value, Arguments index) {
  const MemberTable& table = TableOf(target);
  const Member* member = value.IsObject() ? table.Find(name, MemberKind::Set) : nullptr;
  if (!member) member = table.Find(name, MemberKind::Let);
  index.push_back(std::move(value));
  Require(member)(target, index);
}

Variant InvokeDefault(Object& target, Arguments& args) {
  const Member& member = Require(TableOf(target).FindDispid(DispidValue));
  return member(target, args);
}

void ForEach(Object& collection, const std::function<void(const Variant&)>& fn) {
  Arguments none;
  const Member& member = Require(TableOf(collection).FindDispid(DispidNewEnum));
  Ref<Enumerator> enumerator = member(collection, none).ToObject().As<Enumerator>();
  if (!enumerator) throw RuntimeError(errors::TypeMismatch);
  for (Variant element; enumerator->Next(element);) fn(element);
}

}  // namespace pellamor::automation
