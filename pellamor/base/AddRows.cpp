#include "pellamor/base/AddRows.h"

#include "pellamor/base/Record.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"

namespace pellamor {

using automation::ArgumentAt;
using automation::Object;
using automation::Ref;
using automation::Variant;

void ApplyNameArgument(Record& record, const Variant& Name) {
  record.SetName(Name.IsMissing() ? std::string() : Name.ToString());
}

std::vector<std::string> AddRows::NamesInSlotOrder() const {
  std::vector<std::string> names(Arguments());
  for (const AddParameter& row : rows_) {
    if (row.slot == AddParameter::kNoSlot || row.again) continue;
    if (row.width == 1) {
      names[static_cast<size_t>(row.slot)] = row.name;
      continue;
    }
    for (int at = 0; at < row.width; ++at)
      names[static_cast<size_t>(row.slot + at)] = std::string(row.name) + std::string(AddParameter::kAddressParts[at]);
  }
  return names;
}

namespace {

// An argument given as the empty value of its type.
bool HoldsEmptyValue(const Variant& argument) {
  switch (argument.Type()) {
    case automation::VarType::Empty: return true;
    case automation::VarType::String: return argument.AsString().empty();
    case automation::VarType::Date: return argument.AsDate() == automation::Date();
    case automation::VarType::Currency: return argument.AsCurrency() == automation::Currency();
    default: return false;
  }
}

bool IsAbsent(const AddParameter& row, const Variant& argument) {
  return argument.IsMissing() || (row.absent == AddAbsent::MissingOrEmpty && HoldsEmptyValue(argument));
}

// The objects whose properties the rows set: the record, or its part, asked
// of the record once for a run of rows that set the same part's properties.
class Targets {
public:
  explicit Targets(Record& record) : record_(&record) {}

  // Each row in turn: one of another part, or of none, ends the run.
  void Enter(const AddParameter& row) {
    if (row.part == partName_) return;
    partName_ = row.part;
    part_ = nullptr;
  }
  const Ref<Object>& Of(const AddParameter& row) {
    if (row.part.empty()) return record_;
    if (!part_) part_ = automation::Invoke(record_, row.part).ToObject();
    return part_;
  }

private:
  const Ref<Object> record_;
  std::string_view partName_;
  Ref<Object> part_;
};

// Sets one property from one argument, an argument left out as the row's
// fill says; an argument given is set as it stands, not copied.
void SetProperty(const AddParameter& row, const Ref<Object>& target, std::string_view property,
                 const Variant& argument) {
  if (!IsAbsent(row, argument)) return automation::PutProperty(*target, property, argument);
  switch (row.fill) {
    case AddFill::Nothing: return;
    case AddFill::AsMade: return automation::PutProperty(*target, property, automation::Invoke(target, property));
    case AddFill::Empty: return automation::PutProperty(*target, property, Variant());
    case AddFill::Fallback: return automation::PutProperty(*target, property, row.fallback());
  }
}

// An address's seven arguments; with fill Nothing, seven left out or empty set nothing.
void ApplyAddress(Targets& targets, const AddParameter& row, automation::ArgumentsView args) {
  const auto argument = [&](int at) -> const Variant& { return ArgumentAt(args, static_cast<size_t>(row.slot + at)); };
  bool anyGiven = false;
  for (int at = 0; at < row.width; ++at) anyGiven = anyGiven || !IsAbsent(row, argument(at));
  if (!anyGiven && row.fill == AddFill::Nothing) return;
  const Ref<Object>& address = targets.Of(row);
  AddParameter part = row;
  part.absent = AddAbsent::Missing;
  part.fill = AddFill::Empty;
  for (int at = 0; at < row.width; ++at) SetProperty(part, address, AddParameter::kAddressParts[at], argument(at));
}

void ApplyRow(Record& record, Targets& targets, const AddParameter& row, automation::ArgumentsView args) {
  if (row.width == AddParameter::kAddressWidth) return ApplyAddress(targets, row, args);
  // A step reads no argument: past the arguments, it is Missing.
  const size_t slot = row.slot == AddParameter::kNoSlot ? args.size() : static_cast<size_t>(row.slot);
  const Variant& argument = ArgumentAt(args, slot);
  if (row.apply) return row.apply(record, argument);
  if (IsAbsent(row, argument) && row.fill == AddFill::Nothing) return;
  SetProperty(row, targets.Of(row), row.property.empty() ? row.name : row.property, argument);
}

}  // namespace

void ApplyAddRows(Record& record, AddRows rows, automation::ArgumentsView args) {
  automation::detail::CheckArity(args, rows.Arguments());
  Targets targets(record);
  for (const AddParameter& row : rows) {
    targets.Enter(row);
    ApplyRow(record, targets, row, args);
  }
}

}  // namespace pellamor
