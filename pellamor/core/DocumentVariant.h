// DOM documents and nodes in Variants: what a late-bound client receives from
// the members that return a response or a loaded file, and what it passes to
// the members that read an element.
//
// Include this wherever a member table returns or takes an xmldom::Document
// or xmldom::Node, so that every table converts them the same way.
#pragma once

#include <utility>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Export.h"
#include "platform/xml/Dom.h"

namespace pellamor {

class PELLAMOR_API DocumentObject final : public automation::Object {
public:
  explicit DocumentObject(xmldom::Document document) : document_(std::move(document)) {}
  const xmldom::Document& Document() const noexcept { return document_; }

private:
  xmldom::Document document_;
};

class PELLAMOR_API NodeObject final : public automation::Object {
public:
  explicit NodeObject(xmldom::Node node) : node_(std::move(node)) {}
  const xmldom::Node& Node() const noexcept { return node_; }

private:
  xmldom::Node node_;
};

// No document is the object Nothing.
template <> struct automation::VariantTraits<xmldom::Document> {
  static xmldom::Document From(const Variant& v) {
    const Ref<DocumentObject> object = VariantTraits<Ref<DocumentObject>>::From(v);
    return object ? object->Document() : xmldom::Document();
  }
  static Variant To(const xmldom::Document& document) {
    if (!document) return Variant(Ref<Object>());
    return Variant(New<DocumentObject>(document));
  }
};

// No node is the object Nothing.
template <> struct automation::VariantTraits<xmldom::Node> {
  static xmldom::Node From(const Variant& v) {
    const Ref<NodeObject> object = VariantTraits<Ref<NodeObject>>::From(v);
    return object ? object->Node() : xmldom::Node();
  }
  static Variant To(const xmldom::Node& node) {
    if (!node) return Variant(Ref<Object>());
    return Variant(New<NodeObject>(node));
  }
};

}  // namespace pellamor
