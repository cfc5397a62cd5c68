// Reading the fields of an add or modify request by a table of fields
// (RecordTypes): what the list engine does for every record type, and the
// transactions for their headers and lines.
#pragma once

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {

// Values the product sets itself, by tag, for the fields a request leaves out.
using ComputedFields = std::map<std::string_view, std::string>;

// The child called tag, or nothing; two of them are refused.
pugi::xml_node SingleChild(const pugi::xml_node& parent, const char* tag);
// The text of the child called tag, which must be given and not be empty.
std::string RequiredText(const pugi::xml_node& parent, const char* tag);

// Reads the fields of an add or modify request into the form the product
// keeps: values checked and written in one form, references resolved, and
// every field in the place of its Ret element.
class FieldReader {
public:
  // in names the record or transaction type that a failed reference is reported in.
  FieldReader(MessageContext& message, std::string_view in, bool inMod) : message_(message), in_(in), inMod_(inMod) {}

  // Appends to out, in the order of fields, the fields that input gives; a
  // field that input leaves out is taken from computed or copied from stored
  // (the record as it was, for a Mod). Children of input that skip accepts
  // are the caller's.
  template <class Skip>
  void Assemble(std::span<const FieldSpec> fields, const pugi::xml_node& input, const pugi::xml_node& stored,
                pugi::xml_node out, const ComputedFields& computed, Skip skip) {
    const std::vector<int> given = CountGiven(fields, input, skip);
    for (size_t i = 0; i < fields.size(); ++i) {
      const FieldSpec& field = fields[i];
      const std::string tag(field.TagIn(inMod_));
      if (given[i] > 0) {
        for (pugi::xml_node element : input.children(tag.c_str()))
          Read(field, element, (field.use & kInRet) != 0 ? out : inputsOnly_,
               stored.child(std::string(field.tag).c_str()));
      } else if (const auto value = computed.find(field.tag); value != computed.end()) {
        AppendText(out, field.tag, value->second);
      } else if ((field.use & kInRet) != 0) {
        const std::string storedTag(field.tag);
        for (pugi::xml_node element : stored.children(storedTag.c_str())) out.append_copy(element);
      }
    }
  }

  // The record a reference element names, or nothing for an empty one.
  std::optional<StoredRecord> Resolve(std::string_view targetName, const pugi::xml_node& element);

private:
  template <class Skip>
  std::vector<int> CountGiven(std::span<const FieldSpec> fields, const pugi::xml_node& input, Skip skip) {
    std::vector<int> given(fields.size());
    for (pugi::xml_node element : input.children()) {
      if (element.type() == pugi::node_element && skip(std::string_view(element.name()))) continue;
      const size_t i = FieldOf(fields, element);
      if (++given[i] > 1 && (fields[i].use & kRepeated) == 0) Unexpected(element);
    }
    return given;
  }

  // The position in fields of the field that element gives; a child that is
  // no field of this request fails it.
  size_t FieldOf(std::span<const FieldSpec> fields, const pugi::xml_node& element) const;
  void Read(const FieldSpec& field, const pugi::xml_node& element, pugi::xml_node out, const pugi::xml_node& stored);

  MessageContext& message_;
  std::string_view in_;
  bool inMod_;
  // Fields an add request gives only to have them used (an opening
  // balance): read to check them, then dropped.
  pugi::xml_document scratch_;
  pugi::xml_node inputsOnly_ = scratch_.append_child("Inputs");
};

}  // namespace pellamor::fenwold
