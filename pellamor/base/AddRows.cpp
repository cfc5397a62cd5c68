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

// The object whose property the row sets: the record, or its part.
Ref<Object> TargetOf(Record& record, const AddParameter& row) {
  Ref<Object> target(&record);
  if (!row.part.empty()) target = automation::Invoke(target, row.part).ToObject();
  return target;
}

// Sets one property from one argument, an argument left out as the row's fill says.
void SetProperty(const AddParameter& row, const Ref<Object>& target, std::string_view property,
                 const Variant& argument) {
  Variant value = argument;
  if (IsAbsent(row, argument)) {
    switch (row.fill) {
      case AddFill::Nothing: return;
      case AddFill::AsMade: value = automation::Invoke(target, property); break;
      case AddFill::Empty: value = Variant(); break;
      case AddFill::Fallback: value = row.fallback(); break;
    }
  }
  automation::PutProperty(*target, property, std::move(value));
}

// An address's seven arguments; with fill Nothing, seven left out or empty set nothing.
void ApplyAddress(Record& record, const AddParameter& row, const automation::Arguments& args) {
  const auto argument = [&](int at) -> const Variant& { return ArgumentAt(args, static_cast<size_t>(row.slot + at)); };
  bool anyGiven = false;
  for (int at = 0; at < row.width; ++at) anyGiven = anyGiven || !IsAbsent(row, argument(at));
  if (!anyGiven && row.fill == AddFill::Nothing) return;
  const Ref<Object> address = TargetOf(record, row);
  AddParameter part = row;
  part.absent = AddAbsent::Missing;
  part.fill = AddFill::Empty;
  for (int at = 0; at < row.width; ++at) SetProperty(part, address, AddParameter::kAddressParts[at], argument(at));
}

void ApplyRow(Record& record, const AddParameter& row, const automation::Arguments& args) {
  if (row.width == AddParameter::kAddressWidth) return ApplyAddress(record, row, args);
  // A step reads no argument: past the arguments, it is Missing.
  const size_t slot = row.slot == AddParameter::kNoSlot ? args.size() : static_cast<size_t>(row.slot);
  const Variant& argument = ArgumentAt(args, slot);
  if (row.apply) return row.apply(record, argument);
  if (IsAbsent(row, argument) && row.fill == AddFill::Nothing) return;
  SetProperty(row, TargetOf(record, row), row.property.empty() ? row.name : row.property, argument);
}

}  // namespace

void ApplyAddRows(Record& record, AddRows rows, const automation::Arguments& args) {
  automation::detail::CheckArity(args, rows.Arguments());
  for (const AddParameter& row : rows) ApplyRow(record, row, args);
}

}  // namespace pellamor
