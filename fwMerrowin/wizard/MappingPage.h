// A field-mapping page, as both wizards carry one for customers and one for
// vendors: per accounting field a combo of the Outlook fields that may
// receive it, and the display order of the contacts.
//
// A refused choice (the partner row already holds the value) is put back to
// the row's last accepted value, under a guard, so the restore is never
// checked again: the original restored "the value of the last list opened on
// the form", which could be another row's value and, from the keyboard,
// refused itself again without end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "fwSyncDataShare/fwDatabase.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Lists.h"

namespace pellamor::kantrell {

enum MappingType : int32_t { kCustomerMapping = 0, kVendorMapping = 1 };
// Which wizard carries the page: their texts differ a little.
enum class MappingWizard { kSetup, kSettings };

inline constexpr const char* kNotMapped = "Not Mapped";
inline constexpr const char* kFullNameField = "First / Middle / Last Name";
inline constexpr int32_t kCustomerMappingRows = 11;
inline constexpr int32_t kVendorMappingRows = 10;

// One row of the mapping table: the accounting field, the Outlook fields it
// may go to (after "Not Mapped"), its default and where the settings keep it.
struct MappingRow {
  const char* customerLabel;
  const char* vendorLabel;
  std::span<const char* const> choices;
  const char* defaultValue;
  void (ombrise::fwDatabase::*setCustomer)(std::string);
  const std::string& (ombrise::fwDatabase::*customer)() const noexcept;
  void (ombrise::fwDatabase::*setVendor)(std::string);
  const std::string& (ombrise::fwDatabase::*vendor)() const noexcept;
};

// Row 0 (the name) is fixed and stored nowhere; row 10 is the customers' only.
const std::array<MappingRow, kCustomerMappingRows>& MappingRows();
// The display orders, default first.
std::span<const char* const> DisplayOrders(MappingType type);
int32_t MappingRowCount(MappingType type);
// The row whose value may not equal this row's; -1 when none.
int32_t PartnerRow(MappingType type, int32_t row);
// Stores every row's default and the default display order of both types,
// as a user who keeps the set-up's choices does.
void StoreDefaultMappings(ombrise::fwDatabase& settings);

class MappingPage {
public:
  // loading is the wizard's flag: while it is set nothing is checked.
  MappingPage(forms::Frame& panel, MappingType type, MappingWizard wizard, const bool& loading);

  MappingType Type() const noexcept { return type_; }

  forms::Label lblTitle;
  forms::Label lblPart;
  forms::Label lblInstructions;
  forms::Label lblGroup;
  forms::Label lblFenwoldHead;
  forms::Label lblOutlookHead;
  forms::ControlArray<forms::Label> lblField;
  forms::ControlArray<forms::ListCombo> fpMap;
  forms::Label lblDisplayOrder;
  forms::Label lblDisplayNote;
  forms::ListCombo fpFileAs;
  forms::Label lblRestore;
  forms::Label lblImportant;
  forms::Label lblWarning;

  // On entering the page: "(Part n of 2)" shows when the other type's page is part of the run too.
  void Enter(bool otherTypeChosen) { lblPart.SetVisible(otherTypeChosen); }
  // Fills every row's list and the display orders, once per load.
  void FillChoices();
  // Every row and the display order to the defaults.
  void SetDefaults();
  // Whether rows 1 on and the display order show the defaults.
  bool ShowsDefaults() const;
  void SaveTo(ombrise::fwDatabase& settings) const;
  void LoadFrom(const ombrise::fwDatabase& settings);
  // The in-use rule: the row's value is held by its partner row.
  bool MapFieldInUse(int32_t row) const;

  // An accepted change of a row or of the display order (the settings
  // wizard marks the mapping altered).
  std::function<void()> Accepted;

private:
  void LayOut(MappingWizard wizard);
  void RowChanged(int32_t row);
  void Recolour(int32_t row);

  MappingType type_;
  const bool& loading_;
  bool restoring_ = false;
  std::array<std::string, kCustomerMappingRows> accepted_;
};

}  // namespace pellamor::kantrell
