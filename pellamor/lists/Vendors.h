// The vendors of the company file: the collection engine with the vendor's
// policy. Vendors have no hierarchy, no events and no AddExisting; the
// company's master collection adds and commits them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/lists/NameListCollection.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Vendor;

class PELLAMOR_API Vendors : public NameListCollection {
public:
  Vendors();

  automation::Ref<Vendor> Item(const automation::Variant& vntIndexKey) const;
  // A New record under a pending key; master collection only. Nothing is
  // sent before Commit.
  automation::Ref<Vendor> Add(std::optional<std::string> Name = {});
  // Renames and re-keys a stored record; a name already taken is left for
  // the product to refuse at the next commit.
  bool Rename(const automation::Ref<Vendor>& o, const std::string& NewName);

  // ---- Queries ----

  // The vendors of these full names replace the members; always Empty.
  automation::Variant GetMultiple(const automation::BoundedArray<std::string>& FullNames,
                                  std::optional<std::string> sMDBPath = {});

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Vendors() override;
};

}  // namespace pellamor
