// A DOM document in a Variant: what a late-bound client receives from the
// members that return a response or a loaded file.
//
// Include this wherever a member table returns or takes an xmldom::Document,
// so that every table converts documents the same way.
#pragma once

#include <utility>

#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

class DocumentObject final : public automation::Object {
public:
  explicit DocumentObject(xmldom::Document document) : document_(std::move(document)) {}
  const xmldom::Document& Document() const noexcept { return document_; }

private:
  xmldom::Document document_;
};

}  // namespace pellamor

// No document is the object Nothing.
template <> struct automation::VariantTraits<xmldom::Document> {
  static xmldom::Document From(const Variant& v) {
    const Ref<pellamor::DocumentObject> object = VariantTraits<Ref<pellamor::DocumentObject>>::From(v);
    return object ? object->Document() : xmldom::Document();
  }
  static Variant To(const xmldom::Document& document) {
    if (!document) return Variant(Ref<Object>());
    return Variant(New<pellamor::DocumentObject>(document));
  }
};
