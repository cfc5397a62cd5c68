// The editing grid over item lines: whether a grid may edit a column of a
// line, the text the column shows, and an edit applied through the line's
// setters with their rules and errors.
#include "pellamor/transactions/txnItemLine.h"

#include <string>

#include "pellamor/base/Interfaces.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/transactions/LineOwners.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Format.h"
#include "platform/automation/VbConvert.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;

namespace {

// A quantity as the grid shows it: grouped, up to five decimals, no point
// without decimals.
std::string QuantityText(Currency quantity) {
  std::string text = automation::FormatNumber(quantity, "#,###,###.#####");
  // The pattern writes its decimal point even when no decimals follow, so 12 comes back as "12."
  // and is cut to "12".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The grid's "Standard" form: grouped, two decimals.
std::string StandardText(Currency value) { return automation::FormatNumber(value, "#,##0.00"); }
// The value already counts in percent, so 7.5 shows as "7.50%". The sign is appended outside the
// pattern because a "%" inside one would multiply the value by 100.
std::string PercentText(Currency value) { return automation::FormatNumber(value, "0.00") + "%"; }

bool EndsWithPercent(const std::string& text) { return !text.empty() && text.back() == '%'; }

// The leading number of a text (Val), rounded to currency.
Currency LeadingAmount(const std::string& text) { return Currency::FromDouble(automation::Val(text)); }

}  // namespace

// Answers from the line's state, item type and owner, and changes nothing. FieldUpdate does not
// ask it, so a grid has to call it before it opens a cell.
bool txnItemLine::FieldCanBeUpdated(foEnumFldTxn& iFld) const {
  // Below fwXML 2.1 only a New line can be edited, whatever the column.
  if (Session().fwXMLVersionNumber < FwXML(2, 1) && state_.ObjectState() != foObjectStateNew) return false;
  const Ref<pmItem> item = ItemObject();
  // Without an item there is no type to restrict anything, so every column is open, even on a
  // group's member line.
  if (!item) return true;
  const fwEnumItemType type = item->ItemType();
  const bool member = IsGroupMemberLine();
  switch (iFld) {
    case foFldTxnItem:
    case foFldTxnDescription:
      return !member;
    case foFldTxnQuantity:
      // An item priced by a percentage takes its amount from the line before it (see Total), so a
      // quantity has no part in it.
      if (IsOneOf(type, {fwItemService, fwItemNonInventory, fwItemOtherCharge})) return !item->SalesCostIsPercent();
      return IsOneOf(type, {fwItemInventory, fwItemGroup, fwItemAssembly});
    case foFldTxnCost:
      return IsOneOf(type, {fwItemService, fwItemInventory, fwItemNonInventory, fwItemOtherCharge, fwItemDiscount,
                            fwItemAssembly});
    case foFldTxnServiceDate:
    case foFldTxnClass:
      return type != fwItemSubtotal && !member;
    case foFldTxnAmount:
      // The flag is set on a group line and on its members alike. Their amounts come out of
      // SumMembers, and a subtotal's out of the running total.
      return !groupFlag_ && type != fwItemSubtotal;
    case foFldTxnTax:
      return !IsOneOf(type, {fwItemSubtotal, fwItemGroup, fwItemPayment, fwItemSalesTax, fwItemSalesTaxGroup});
    case foFldTxnMarkup:
      return OwnerTakes(&LineValues::markup) &&
             IsOneOf(type, {fwItemService, fwItemInventory, fwItemNonInventory, fwItemOtherCharge, fwItemAssembly});
    case foFldTxnCustomer:
      return IsPurchaseOwner();
  }
  return true;
}

// The text also serves FieldUpdate as the measure of whether an edit changes anything, so a new
// format here changes which edits are applied.
std::string txnItemLine::FieldDisplayString(foEnumFldTxn& iFld) const {
  const fwEnumItemType type = ItemTypeCode();
  const bool noItem = type == fwItemEmpty;
  switch (iFld) {
    case foFldTxnItem:
      return Item();
    case foFldTxnQuantity:
      if (IsOneOf(type, {fwItemService, fwItemNonInventory, fwItemOtherCharge}))
        return costIsPercent_ || !quantitySet_ ? std::string() : QuantityText(quantity_);
      if (IsOneOf(type, {fwItemInventory, fwItemGroup, fwItemAssembly}) ||
          (noItem && quantity_ != Currency::FromInteger(1)))
        return quantitySet_ ? QuantityText(quantity_) : std::string();
      // Reached by the remaining types, and by a line without an item whose quantity is 1. A
      // quantity that was set shows ungrouped, and one never set stays blank at 0 or 1.
      if (quantitySet_) return quantity_.ToString();
      return quantity_ == Currency() || quantity_ == Currency::FromInteger(1) ? std::string() : QuantityText(quantity_);
    case foFldTxnDescription:
      return description_;
    case foFldTxnCost:
      // Tested before the item type, so a percentage shows even for types whose plain cost is left
      // blank.
      if (costIsPercent_) return PercentText(cost_);
      if (IsOneOf(type, {fwItemSubtotal, fwItemGroup, fwItemPayment}) || (noItem && cost_ == Currency())) return {};
      return StandardText(cost_);
    case foFldTxnServiceDate:
      if (type == fwItemSubtotal || serviceDate_ == automation::Date()) return {};
      return automation::FormatDate(serviceDate_, "mm/dd/yyyy");
    case foFldTxnClass:
      return IsOneOf(type, {fwItemSubtotal, fwItemGroup}) ? std::string() : NameIn(class_);
    case foFldTxnAmount:
      // A zero amount is blank only while the line has no item; with one it shows as "0.00".
      return noItem && amount_ == Currency() ? std::string() : StandardText(amount_);
    case foFldTxnTax:
      return IsOneOf(type, {fwItemSubtotal, fwItemPayment, fwItemSalesTax, fwItemSalesTaxGroup, fwItemEmpty})
                 ? std::string()
                 : SalesTaxCode();
    case foFldTxnMarkup:
      if (markupIsPercent_) return PercentText(markup_);
      if (IsOneOf(type, {fwItemSubtotal, fwItemGroup, fwItemSalesTax, fwItemSalesTaxGroup}) ||
          (noItem && cost_ == Currency()))
        return {};
      return automation::FormatNumber(markup_, "0.00");
    case foFldTxnCustomer:
      return NameIn(customer_);
  }
  return {};
}

// Returns False when the text equals what the cell already shows, and True once a setter has run;
// a refusal leaves as an error. With a quantity of 1234.5 shown as "1,234.5", that same text gives
// False, while "1234.5" goes through SetQuantity and gives True.
automation::Variant txnItemLine::FieldUpdate(foEnumFldTxn& iFld, std::string& sData) {
  if (sData == FieldDisplayString(iFld)) return automation::Variant(false);
  switch (iFld) {
    case foFldTxnItem:
      SetItem(sData);
      break;
    case foFldTxnQuantity:
      if (!sData.empty()) {
        SetQuantity(Currency::Parse(sData));
      } else {
        SetQuantity(Currency::FromInteger(1));
        // Cleared after the setter, so the flag ends false whatever SetQuantity does to it. The
        // line then counts with 1 while its cell reads blank.
        quantitySet_ = false;
      }
      break;
    case foFldTxnDescription:
      SetDescription(sData);
      break;
    case foFldTxnCost:
      UpdateCost(sData);
      break;
    case foFldTxnServiceDate:
      if (sData.empty()) {
        SetServiceDate(automation::Date());
        break;
      }
      try {
        SetServiceDate(automation::ParseGeneralDate(sData));
      } catch (const automation::ComError& error) {
        // Only a type mismatch becomes the library's date error; every other error passes
        // unchanged.
        if (error.Number() != automation::errors::TypeMismatch) throw;
        throw errors::InvalidDateFormat.Error(kRaiser);
      }
      break;
    case foFldTxnClass:
      SetClass(sData);
      break;
    case foFldTxnAmount:
      UpdateAmount(sData);
      break;
    case foFldTxnTax:
      SetSalesTaxCode(sData);
      break;
    case foFldTxnMarkup:
      // The kind is settled before the value, so SetMarkup finds the flag that belongs to its
      // number: "10%" sets the flag, then 10.
      SetMarkupIsPercent(EndsWithPercent(sData));
      SetMarkup(LeadingAmount(sData));
      break;
    case foFldTxnCustomer:
      SetCustomer(sData);
      break;
  }
  return automation::Variant(true);
}

// A cost ending in "%" is a percentage (the sign comes off the caller's
// text); a cost of nothing leaves no amount behind.
void txnItemLine::UpdateCost(std::string& sData) {
  const bool percent = EndsWithPercent(sData);
  SetCostIsPercent(percent);
  // The sign must go before the text is parsed: "7.5%" leaves "7.5" and a cost of 7.5 with the
  // percent flag set.
  if (percent) sData.pop_back();
  // The numeric test comes first, so this condition parses only text that reads as a number; "0"
  // and "0.00" both clear the amount.
  if (sData.empty() || (automation::IsNumericText(sData) && Currency::Parse(sData) == Currency())) amount_ = Currency();
  SetCost(Currency::Parse(sData));
}

// A discount's amount is its cost, whatever its sign; a text that is no
// number leaves no cost behind.
void txnItemLine::UpdateAmount(const std::string& sData) {
  if (ItemTypeCode() == fwItemDiscount) {
    // Parsed before any field is touched, so a text that Parse refuses leaves the line as it was.
    // "-15" gives a cost of 15, which CountDiscount later turns into an amount of -15.
    const Currency cost = Currency::Parse(sData);
    cost_ = cost < Currency() ? -cost : cost;
    costIsPercent_ = false;
  }
  // With a quantity of zero the cost is kept.
  if ((sData.empty() || !automation::IsNumericText(sData)) && quantity_ != Currency()) cost_ = Currency();
  SetAmount(LeadingAmount(sData));
}

}  // namespace pellamor
