/*
 * Pairs one contact's link with a customer or vendor whose own link found no contact.
 * LoadMatchForm connects to the company file, fills the grid from the run's links and shows the
 * form modally only when at least one row was filled. Picking a row keeps its ListID and type in
 * two fields, and the create button writes them into the contact's link. Candidates are read from,
 * and changes made to, the collection that Links() returns, so a match alters the run's own links.
 */
#include "fwMerrowin/wizard/frmMatch.h"

#include <tuple>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/wizard/FormHelpers.h"
#include "fwMerrowin/wizard/FormLayout.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Desktop.h"

namespace pellamor::kantrell {
namespace {

// The values are grid column numbers counted from 1. FillPotentialMatches lists its cell texts in
// the same order and reads cells[column - 1], so a new column has to go into both.
enum MatchColumn : int32_t { kCompanyColumn = 1, kNameColumn, kEmailColumn, kTypeColumn, kListIdColumn };
// The values are the indexes of the Command1 control array, which the click handler receives.
enum MatchButton : int32_t { kCancelMatch = 1, kCreateMatch = 2 };

// The separator appears only between two non-empty parts: "Smith" and "Ann" with ", " give "Smith,
// Ann", while an empty first part gives just "Ann".
std::string Joined(const std::string& first, const char* separator, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  return first + separator + second;
}

}  // namespace

// Any type other than fwCust is looked up among the vendors.
automation::Ref<NameRecord> RecordOf(const clsLink& link) {
  automation::Ref<ListCollection> records;
  if (link.EntType() == veltrane::fwCust)
    records = automation::New<Customers>();
  else
    records = automation::New<Vendors>();
  return records->GetByListID(link.ListID()).As<NameRecord>();
}

// Company "Acme" with Ann Smith gives "Acme - Smith, Ann". FileAs serves only when the company and
// both names are empty, and the fixed text when that is empty too.
std::string UnmatchedName(const clsLink& link) {
  const std::string person = Joined(link.LastName(), ", ", link.FirstName());
  const std::string name = Joined(link.CompanyName(), " - ", person);
  if (!name.empty()) return name;
  return link.FileAs().empty() ? " - Unnamed -" : link.FileAs();
}

void frmMatch::OnLoad() {
  auto& ui = UI();
  SetCaption("Fenwold Tandera");
  SetStyle({.fixedBorder = true, .minMaxButtons = false, .controlBox = true, .showInTaskbar = false, .centred = false});
  Resize(403, 353);
  // The unmatched contact's name is the link's: LoadMatchForm sets it.
  // clang-format off
  LayOut({
      {ui.lblHeading, "Select Potential Match", {12, 8, 380, 24}, kPageTitle},
      {ui.lblInstructions, "Select a contact in the table below to match with the unmatched contact.",
       {12, 32, 380, 32}},
      {ui.lblUnmatchedCaption, "Unmatched Contact:", {12, 66, 140, 20}, kBold},
      {ui.lblUnmatchedName, nullptr, {156, 66, 236, 20}},
      {ui.lblPotential, "Potential Matches", {12, 88, 380, 20}},
      {ui.vaSpread1, {12, 108, 380, 196}},
      {ui.Command1[kCreateMatch], "Create Match", {208, 316, 100, 28}},
      {ui.Command1[kCancelMatch], "Cancel", {316, 316, 76, 28}},
  });
  // clang-format on
  ui.vaSpread1.SetMaxCols(kListIdColumn);
  ui.vaSpread1.SetOperationMode(forms::GridMode::ReadOnly);
  // The ListID column stays hidden: the pick reads it.
  const std::tuple<int32_t, const char*, double> columns[] = {
      {kCompanyColumn, "Company", 14}, {kNameColumn, "Name", 14}, {kEmailColumn, "Email", 13},
      {kTypeColumn, "Type", 10.5},     {kListIdColumn, "", 0}};
  for (const auto& [column, heading, width] : columns) {
    ui.vaSpread1.SetColHeading(column, heading);
    ui.vaSpread1.SetColWidth(column, width);
  }
  ui.vaSpread1.CellClick = [this](int32_t, int32_t row) { RowPicked(row); };
  // Both buttons hide the form, which ends the modal Show in LoadMatchForm; a match is written
  // before that.
  ui.Command1.Handle(&forms::CommandButton::Click, [this](int32_t index) {
    if (index == kCreateMatch) CreateMatch();
    Hide();
  });
}

void frmMatch::LoadMatchForm(clsLink& link) {
  matchLink_ = automation::Ref<clsLink>(&link);
  ThreadAddinState().FwConn->SetRequestProcessor(ThreadAddinState().ReqProcessor, ThreadAddinState().SessionTicket);
  ThreadAddinState().FwConn->Connect("", "Tandera", fwOpenModeDontCare, std::string());
  UI().lblUnmatchedName.SetCaption(forms::LiteralCaption(UnmatchedName(link)));
  if (FillPotentialMatches() == 0) {
    Owner().MsgBox(
        "There are no unmatched contacts in your Fenwold file.\r\rYou must either add this contact or choose to Ignore "
        "it.",
        forms::vbInformation, "Tandera");
  } else {
    SizeTypeColumn();
    // Row 1 exists here because the fill returned at least one row.
    UI().vaSpread1.UserPick(kCompanyColumn, 1);
    Show(forms::ShowMode::Modal);
  }
  // Reached from both branches. The link is let go last, since CreateMatch writes through it while
  // the form is up.
  Unload();
  matchLink_ = nullptr;
}

// Rows advances only for a record that was read, so the grid has no gaps: five candidates with one
// lost record fill rows 1 to 4.
int32_t frmMatch::FillPotentialMatches() {
  forms::Grid& grid = UI().vaSpread1;
  int32_t rows = 0;
  const clsLinks& links = Links();
  for (int32_t position = 1; position <= links.Count(); ++position) {
    const clsLink& candidate = *links.Item(automation::Variant(position));
    if (candidate.ReturnType() != veltrane::NoOutlookMatch) continue;
    automation::Ref<NameRecord> record;
    try {
      record = RecordOf(candidate);
    } catch (const automation::ComError& error) {
      // The failure leaves record null, so the check below also logs the ListID and passes on to
      // the next link.
      Owner().Log("LoadMatchForm - ERROR: " + error.Description(), 0);
    }
    if (!record) {
      Owner().Log("LoadMatchForm - Record no longer in the company file: " + candidate.ListID(), 0);
      continue;
    }
    const bool customer = candidate.EntType() == veltrane::fwCust;
    ++rows;
    if (grid.MaxRows() < rows) grid.SetMaxRows(rows);
    grid.SetRow(rows);
    const std::string cells[] = {record->CompanyName(), record->Name(), record->Email(),
                                 customer ? "Customer" : "Vendor", record->ListID()};
    for (int32_t column = kCompanyColumn; column <= kListIdColumn; ++column) {
      grid.SetCol(column);
      if (customer) grid.SetCellType(forms::CellType::StaticText);
      grid.SetText(cells[column - 1]);
    }
  }
  // Drops grid rows beyond those filled, which leaves none when there was no candidate.
  grid.SetMaxRows(rows);
  return rows;
}

// Goes by the row count, so it has to run after the fill: 10 rows keep the width of 10.5, 11 rows
// get 8.5.
void frmMatch::SizeTypeColumn() {
  forms::Grid& grid = UI().vaSpread1;
  grid.SetColWidth(kTypeColumn, grid.MaxRows() > 10 ? 8.5 : 10.5);
}

void frmMatch::RowPicked(int32_t row) {
  const forms::Grid& grid = UI().vaSpread1;
  selectedListId_ = grid.Cell(row, kListIdColumn).text;
  selectedType_ = grid.Cell(row, kTypeColumn).text;
}

void frmMatch::CreateMatch() {
  matchLink_->SetListID(selectedListId_);
  matchLink_->SetReturnType(veltrane::LinkSuccess);
  // The type comes back from the cell's text, so this word has to match the one
  // FillPotentialMatches writes; any other text makes the link a vendor's.
  matchLink_->SetEntType(selectedType_ == "Customer" ? veltrane::fwCust : veltrane::fwVend);
  // The first link of the record, which may be the contact's own now that it
  // carries the same ListID, takes the match; the record's own unmatched
  // link then goes.
  clsLinks& links = Links();
  if (const automation::Ref<clsLink> first = links.GetName(selectedListId_, GetByListID)) {
    first->SetReturnType(veltrane::LinkSuccess);
    first->SetUserAction(veltrane::NoAction);
  }
  links.RemoveNewGhost(selectedListId_);
}

}  // namespace pellamor::kantrell
