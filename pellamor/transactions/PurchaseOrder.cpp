/*
 * Implements a purchase order as a record driven by a table: the table ties members to XML
 * elements, gates, bodies and checks, and most setters just hand their table entry to
 * record::Assign. The methods written out add what the table cannot express, such as defaults
 * taken from the vendor, the terms or the ship-to entity. A read runs between BeforeRead and
 * AfterRead, and lines it did not bring are completed when ItemLines() is called. Line amount
 * changes reach the order through a sink that only flags the total as stale; TotalAmount() sums
 * again when next asked.
 */
#include "pellamor/transactions/PurchaseOrder.h"

#include <utility>

#include "pellamor/base/Address.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/OtherName.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/transactions/DueDates.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/ItemLinesRow.h"
#include "pellamor/transactions/RowChecks.h"
#include "pellamor/transactions/LineOwners.h"
#include "pellamor/transactions/UsedLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

using automation::Date;
using automation::Ref;

namespace {

constexpr std::string_view kRaiser = "Pellamor:PurchaseOrder";

}  // namespace

// Each Field names an element and the member behind it; the Step arrays then list the fields in
// the order in which they are written. Add and modify share Header, so a field added there goes
// into both. RetForm has its own list, and it opens with BringTotalUpToDate because the
// TotalAmount step further down writes the member as it stands.
struct PurchaseOrderTable : record::Table<PurchaseOrder> {
  using P = PurchaseOrder;

  // Plain values without a setter gate: the client has no way to assign either through the member
  // table.
  static constexpr Field TxnID = Field::Value("TxnID", &P::txnId_);
  static constexpr Field TxnNumber = Field::Value("TxnNumber", &P::txnNumber_);
  // Every setter is gated alike: a read order refuses at fwXML 2.0 and
  // below and turns Dirty above.
  static constexpr SetterRule Gate = Setter::From(FwXML(2, 1));
  static constexpr Field Vendor =
      Field::Reference(Keys::Vendor, "VendorRef", &P::vendor_, foListVendors, Gate).RenameSendsName();
  static constexpr Field Class =
      Field::Reference(Keys::Class, "ClassRef", &P::class_, foListClasses, Gate).RenameSendsName();
  // Searched in foListEntity, which holds several kinds of record, where Vendor is bound to
  // foListVendors. SetShipToEntity has to sort out the kinds for itself.
  static constexpr Field ShipToEntity =
      Field::Reference(Keys::ShipToEntity, "ShipToEntityRef", &P::shipToEntity_, foListEntity, Gate)
          .RenameSendsName();
  static constexpr Field Terms =
      Field::Reference(Keys::Terms, "TermsRef", &P::terms_, foListTerms, Gate).RenameSendsName();
  static constexpr Field ShipMethod =
      Field::Reference(Keys::ShipMethod, "ShipMethodRef", &P::shipMethod_, foListShipMethods, Gate)
          .RenameSendsName();
  static constexpr Field Template =
      Field::Reference(Keys::Template, "TemplateRef", &P::template_, foListTemplates, Gate).RenameSendsName();
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &P::txnDate_, Gate);
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &P::refNumber_, Gate);
  // RecalcDueDate also writes this member, directly and not through the gate given here.
  static constexpr Field DueDate = Field::Property(Keys::DueDate, &P::dueDate_, Gate);
  static constexpr Field ExpectedDate = Field::Property(Keys::ExpectedDate, &P::expectedDate_, Gate);
  static constexpr Field FOB = Field::Property(Keys::FOB, &P::fob_, Gate);
  // The property and its element differ in name: clients say VendorMessage, the XML says
  // VendorMsg.
  static constexpr Field VendorMessage =
      Field::Property(Keys::VendorMessage, &P::vendorMessage_, Gate).Element("VendorMsg");
  static constexpr Field IsToBePrinted = Field::Property(Keys::IsToBePrinted, &P::isToBePrinted_, Gate);
  static constexpr Field Memo = Field::Property(Keys::Memo, &P::memo_, Gate);
  static constexpr Field IsManuallyClosed = Field::Property(Keys::IsManuallyClosed, &P::isManuallyClosed_, Gate);
  static constexpr Field IsFullyReceived = Field::Property(Keys::IsFullyReceived, &P::isFullyReceived_, Gate);
  static constexpr Field TotalAmount = Field::Value("TotalAmount", &P::totalAmount_);
  // The addresses' own setters mark a read address Dirty, which the order
  // then reports.
  static constexpr Field VendorAddress =
      Field::Part({}, "VendorAddress", &P::vendorAddress_, ::pellamor::Address::kPartKind).ReportsDirty();
  static constexpr Field ShipTo =
      Field::Part({}, "ShipAddress", &P::shipTo_, ::pellamor::Address::kPartKind).ReportsDirty();
  // Single lines and line groups are both read through this one field, as AlsoReads shows, so they
  // end up in the same collection.
  static constexpr Field ItemLines = ItemLinesRow<P, &P::itemLines_, &P::pendingLines_>::kField;

  // ---- Hooks ----

  static void WriteLinkedTxns(const P& record, xmlBldr& builder) { record.linkedTxns_.Write(builder); }
  // The saved form holds the total as it stands, not as it was last read.
  static void BringTotalUpToDate(const P& record, xmlBldr&) { const_cast<P&>(record).TotalAmount(); }
  // Made() creates the links at the first LinkedTxn element, so reading an order without links
  // creates nothing.
  static void ReadLinkedTxn(P& record, const RowNode& element) { record.linkedTxns_.Made().AddRead(element); }
  static void ReadDataExtRet(P& record, const RowNode& element) {
    ParseDataExtRet(record, element, *record.fields_.Custom());
  }

  // ---- Bodies ----

  // The header of an add, and of a modify after its TxnID and EditSequence.
  // The dates the client set go where the product takes them; an empty one
  // leaves the product's.
  // clang-format off
  static constexpr Step Header[] = {
      ByName(Vendor),      ByName(Class),         ByName(ShipToEntity), ByName(Template).From(FwXML(3)),
      Always(TxnDate),     Always(RefNumber),     Always(VendorAddress), Always(ShipTo),
      ByName(Terms),       UnlessEmpty(DueDate),  UnlessEmpty(ExpectedDate), ByName(ShipMethod),
      Always(FOB),         Always(Memo),          Always(VendorMessage), Always(IsToBePrinted),
  };
  // clang-format on
  static constexpr Step AddBody[] = {Steps(Header), Lines(ItemLines, record::LineBody::Add)};
  // An order is closed by hand once the product holds it.
  static constexpr Step ModBody[] = {Always(TxnID), Always(EditSequence), Steps(Header), Always(IsManuallyClosed),
                                     Lines(ItemLines, record::LineBody::Modify)};
  // clang-format off
  static constexpr Step RetForm[] = {
      Write(&BringTotalUpToDate),
      Always(TxnID),          Always(TimeCreated),      Always(TimeModified),
      Always(EditSequence),   Always(TxnNumber),        ByName(Vendor),
      ByName(Class),          ByName(ShipToEntity),     ByName(Template),
      Always(TxnDate),        Always(RefNumber),        Always(VendorAddress),
      Always(ShipTo),         ByName(Terms),            Always(DueDate),
      Always(ExpectedDate),   ByName(ShipMethod),       Always(FOB),
      Always(TotalAmount),    Always(Memo),             Always(VendorMessage),
      Always(IsToBePrinted),  Always(IsManuallyClosed), Always(IsFullyReceived),
      Write(&WriteLinkedTxns), Lines(ItemLines, record::LineBody::Saved), UnlessEmpty(UserData),
  };
  // clang-format on
  // Read besides what the saved form writes.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads("PurchaseOrderLineRet", ItemLines),
      Reads("PurchaseOrderLineGroupRet", ItemLines),
      Reads("LinkedTxn", &ReadLinkedTxn).CheckedBy(&CheckLinkedTxn),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<P::kType>),
  };
  // clang-format on

  // ---- The rules ----

  static void CheckVendor(P& record) {
    // Tests the name held in the reference. A missing vendor is recorded in Errors and not thrown.
    if (record.Vendor().empty()) record.Errors()->Add(errors::VendorRequired, "Vendor");
  }
  // A line with an item is used; the blank ones after the last used or
  // failed line go.
  static void CheckLines(P& record) {
    // This check changes the order as well as judging it: unused lines at the end are removed from
    // the collection.
    const int32_t walked = KeepUsedLines(*record.itemLines_, *record.Errors(),
                                         [](const txnItemLine& line) { return !line.Item().empty(); });
    // The error carries the number returned by KeepUsedLines, since the count is 0 by the time it
    // is added and would tell the reader nothing.
    if (record.itemLines_->Count() == 0) record.Errors()->Add(errors::NeedsLine, std::to_string(walked));
  }
  static constexpr Check Checks[] = {Check::Rule(&CheckVendor), Check::Rule(&CheckLines)};
};

using T = PurchaseOrderTable;

// ---- Creation ----

PurchaseOrder::PurchaseOrder()
    : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<PurchaseOrder, PurchaseOrderTable>()),
      txnDate_(winsys::CurrentClock().Now()),
      amountKeeper_(std::make_unique<AmountChangeListener>([this] { totalStale_ = true; })),
      itemLines_(automation::New<txnItemLines>()),
      linkedTxns_(kType.objectType),
      fields_(kType.objectType) {
  // The collection is given its owner's type and sink before anyone can add a line. The sink leads
  // to the lambda above, which sets totalStale_; without it, a changed line amount would leave
  // TotalAmount() at its former value.
  itemLines_->SetOwnerType(kType.objectType);
  itemLines_->SetEventSink(amountKeeper_->Sink());
  // A record made outside a session (a save file read in a test, say) ships
  // to no address of its own.
  if (const Ref<Company> company = Session().company.As<Company>()) company->Address()->CopyAddress(ShipTo());
}

PurchaseOrder::~PurchaseOrder() = default;

// ---- State ----

foEnumObjectState PurchaseOrder::ObjectState() const {
  // Only a Clean order looks at its lines: a Clean one with Dirty lines reports Dirty, while a New
  // one with Dirty lines still reports New. The stored state is not changed. The member itemLines_
  // is read directly because ItemLines() could start another read just to answer a question about
  // state.
  const foEnumObjectState state = Record::ObjectState();
  if (state == foObjectStateClean && itemLines_->ObjectState() == foObjectStateDirty) return foObjectStateDirty;
  return state;
}

void PurchaseOrder::ReadCommitAnswer(const RowRef& row) { ReadKeepingHeldLines(*this, row, *itemLines_); }

// Marks the lines as not yet read and empties both collections, so that nothing from an earlier
// read mixes with the new values. The links are cleared and not dropped, which means a client
// already holding LinkedTxns keeps the same object and sees what the read puts there.
void PurchaseOrder::BeforeRead() {
  pendingLines_.MarkMissing();
  itemLines_->ClearForRead();
  linkedTxns_.Clear();
}

// The total is the product's until a line changes.
void PurchaseOrder::AfterRead() { totalStale_ = false; }

void PurchaseOrder::MarkLoadedAsNew() {
  Record::MarkLoadedAsNew();
  // An order loaded as new counts its lines as read, so that ItemLines() takes the ones it has and
  // does not go looking for more under the order's identity.
  pendingLines_.MarkRead();
}

// ---- Plain setters ----

void PurchaseOrder::SetTxnDate(Date value) { record::Assign(*this, T::TxnDate, value); }
void PurchaseOrder::SetRefNumber(const std::string& value) { record::Assign(*this, T::RefNumber, value); }
// A due date set here lasts until terms are next assigned: SetTerms, called by the client or from
// SetVendor, works it out again.
void PurchaseOrder::SetDueDate(Date value) { record::Assign(*this, T::DueDate, value); }
void PurchaseOrder::SetExpectedDate(Date value) { record::Assign(*this, T::ExpectedDate, value); }
void PurchaseOrder::SetFOB(const std::string& value) { record::Assign(*this, T::FOB, value); }
void PurchaseOrder::SetVendorMessage(const std::string& value) { record::Assign(*this, T::VendorMessage, value); }
void PurchaseOrder::SetIsToBePrinted(bool value) { record::Assign(*this, T::IsToBePrinted, value); }
void PurchaseOrder::SetMemo(const std::string& value) { record::Assign(*this, T::Memo, value); }
void PurchaseOrder::SetIsManuallyClosed(bool value) { record::Assign(*this, T::IsManuallyClosed, value); }
void PurchaseOrder::SetIsFullyReceived(bool value) { record::Assign(*this, T::IsFullyReceived, value); }

// After a read the product's own total is returned unchanged. If an order was read with 100.00 and
// a line change then brings its lines to 120.00, the sink sets the flag, the next call sums the
// lines once and returns 120.00, and later calls return that stored value until another change.
automation::Currency PurchaseOrder::TotalAmount() {
  if (totalStale_) {
    totalStale_ = false;
    totalAmount_ = itemLines_->Total();
  }
  return totalAmount_;
}

// ---- References ----

std::string PurchaseOrder::Template() const { return record::RefOf(*this, T::Template).FullName(); }
// Template, Class and ShipMethod are passed on by name without a lookup here, unlike Vendor, Terms
// and ShipToEntity, whose setters need the record found to check it or to copy from it.
void PurchaseOrder::SetTemplate(const std::string& value) { record::Assign(*this, T::Template, value); }
std::string PurchaseOrder::Class() const { return record::RefOf(*this, T::Class).FullName(); }
void PurchaseOrder::SetClass(const std::string& value) { record::Assign(*this, T::Class, value); }
std::string PurchaseOrder::ShipMethod() const { return record::RefOf(*this, T::ShipMethod).FullName(); }
void PurchaseOrder::SetShipMethod(const std::string& value) { record::Assign(*this, T::ShipMethod, value); }
std::string PurchaseOrder::Vendor() const { return record::RefOf(*this, T::Vendor).FullName(); }
std::string PurchaseOrder::Terms() const { return record::RefOf(*this, T::Terms).FullName(); }
std::string PurchaseOrder::ShipToEntity() const { return record::RefOf(*this, T::ShipToEntity).FullName(); }

// The vendor's terms go through the order's own setter: unknown terms stop
// here, the vendor already in place and its address not yet copied.
void PurchaseOrder::SetVendor(const std::string& value) {
  // The lookup comes before any change, so a name without a vendor behind it raises while the
  // order still has its old vendor, terms and address.
  const Ref<pellamor::Vendor> vendor = FindListObjectByName(value, foListVendors).As<pellamor::Vendor>();
  if (!vendor) throw errors::VendorDoesNotExist.Error(kRaiser);
  // The gate runs within this assignment. A read order that refuses changes therefore stops here,
  // before its terms or address are touched.
  record::Assign(*this, T::Vendor, value);
  const Ref<automation::Object> asObject = vendor;
  // An empty result makes SetTerms return at once, in which case the order keeps the terms and due
  // date it had before the vendor changed.
  SetTerms(automation::Invoke(asObject, "Terms").ToString());
  // CopyAddress is called on the source and fills its argument, here the order's own address.
  vendor->Address()->CopyAddress(VendorAddress());
}

void PurchaseOrder::SetTerms(const std::string& value) {
  // Empty terms are ignored, neither an error nor a way to clear the field. SetVendor relies on
  // this for vendors without terms, whose address must still be copied.
  if (value.empty()) return;
  // Checked before the assignment, so unknown terms leave the previous terms and due date in
  // place.
  if (!FindListObjectByName(value, foListTerms)) throw errors::TermCodeDoesNotExist.Error(kRaiser);
  record::Assign(*this, T::Terms, value);
  // Must follow the assignment, because the calculation reads the terms back from the reference
  // just set.
  RecalcDueDate();
}

// Stored straight, as the terms give it: the gate ran with the terms' setter.
void PurchaseOrder::RecalcDueDate() {
  // Resolves the reference to the list object itself, as the name alone does not say when payment
  // falls due. If no pmTerm comes back, the due date stays as it is.
  const Ref<pmTerm> terms = record::RefOf(*this, T::Terms).Object().As<pmTerm>();
  if (terms) dueDate_ = DueDateFromTerms(txnDate_, terms.get());
}

void PurchaseOrder::SetShipToEntity(const std::string& value) {
  // The gate is asked first because the address is copied before the entity is assigned below.
  // Left to Assign alone, a refused change would already have overwritten the ship-to address.
  Admit(T::ShipToEntity.setter);
  if (value.empty()) {
    // An empty name goes straight to the assignment, and the ship-to address keeps its present
    // contents.
    record::Assign(*this, T::ShipToEntity, value);
    return;
  }
  const Ref<pmListObject> entity = FindListObjectByName(value, foListEntity);
  if (!entity) throw errors::EntityDoesNotExist.Error(kRaiser);
  // Each As() gives null for a record of another kind, so the chain picks the branch that fits: a
  // customer supplies its ShipTo, a vendor or other name its Address. The last branch has to
  // throw, since address would still be null at the copy. A new kind of entity needs a branch of
  // its own here.
  Ref<Address> address;
  if (const Ref<Customer> customer = entity.As<Customer>())
    address = customer->ShipTo();
  else if (const Ref<pellamor::Vendor> vendor = entity.As<pellamor::Vendor>())
    address = vendor->Address();
  else if (const Ref<OtherName> other = entity.As<OtherName>())
    address = other->Address();
  else
    RaiseLibError("PurchaseOrder", errors::UnknownEntityType);
  address->CopyAddress(ShipTo());
  // The entity is assigned last, so an exception during the lookup or the copy leaves the old one
  // in place.
  record::Assign(*this, T::ShipToEntity, value);
}

Ref<Address> PurchaseOrder::VendorAddress() const { return record::PartOf<Address>(*this, T::VendorAddress); }
// Returns the order's live address, not a copy of it; that is why passing ShipTo() to CopyAddress
// changes the order.
Ref<Address> PurchaseOrder::ShipTo() const { return record::PartOf<Address>(*this, T::ShipTo); }

// ---- Lines ----

// The lines arrive with the sink of the record they were read into: the two
// records trade lines and sinks' handlers, so that the lines' amount changes
// reach this one.
Ref<txnItemLines> PurchaseOrder::ItemLines() {
  // Complete gets a callback that takes over the contents of a freshly read record. Its last
  // argument is evaluated before the call, so it describes the links held before any trade.
  pendingLines_.Complete(
      *this, CompanyCollection::PurchaseOrders,
      [this](Record& reloaded) {
        // The cast holds because the record is read from the PurchaseOrders collection.
        auto& same = static_cast<PurchaseOrder&>(reloaded);
        std::swap(itemLines_, same.itemLines_);
        std::swap(amountKeeper_, same.amountKeeper_);
        // The lines just taken raise events on the sink of the keeper that came with them, but
        // that keeper's handler still captures the other record. Trading handlers points it back:
        // afterwards a line change sets totalStale_ on this order. Without this step the flag
        // would be set on the reloaded record, and this total would never follow its lines.
        amountKeeper_->TradeHandlers(*same.amountKeeper_);
        linkedTxns_.TradeWith(same.linkedTxns_);
        // Swapping references raises no amount event, so the flag is set by hand, and the next
        // TotalAmount() sums the lines now held.
        totalStale_ = true;
      },
      linkedTxns_.Count() > 0);
  // Read only after Complete, since the callback may have replaced the collection.
  return itemLines_;
}

// Asking creates an empty collection if there is none, so a client gets an object even for an
// order without links. Unlike ItemLines(), this does not complete a pending read.
Ref<txnLinkedTransactions> PurchaseOrder::LinkedTxns() const { return linkedTxns_.Held(); }

// ---- Members ----

const automation::MemberTable* PurchaseOrder::Members() const noexcept {
  using namespace automation;
  using P = PurchaseOrder;
  // clang-format off
  static const MemberTable table("PurchaseOrder", {
      Get<&P::Template>("Template"),
      Let<&P::SetTemplate>("Template"),
      Get<&P::LinkedTxns>("LinkedTxns"),
      Get<&P::CustomFields>("CustomFields"),
      Get<&P::ApplicationFields>("ApplicationFields"),
      Method<&P::SaveDataExtensions>("SaveDataExtensions"),
      Let<&P::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      Get<&P::ObjectState>("ObjectState"),
      record::members::ObjectType,
      record::members::Errors,
      Let<&Record::SetUserData>("UserData"),
      Get<&Record::UserData>("UserData"),
      Get<&P::TxnId>("TxnId"),
      record::members::TimeCreated,
      record::members::TimeModified,
      record::members::EditSequence,
      Let<&P::SetTxnDate>("TxnDate"),
      Get<&P::TxnDate>("TxnDate"),
      Get<&P::ItemLines>("ItemLines"),
      Let<&P::SetRefNumber>("RefNumber"),
      Get<&P::RefNumber>("RefNumber"),
      Let<&P::SetDueDate>("DueDate"),
      Get<&P::DueDate>("DueDate"),
      Let<&P::SetExpectedDate>("ExpectedDate"),
      Get<&P::ExpectedDate>("ExpectedDate"),
      Let<&P::SetFOB>("FOB"),
      Get<&P::FOB>("FOB"),
      Get<&P::TotalAmount>("TotalAmount"),
      Let<&P::SetVendorMessage>("VendorMessage"),
      Get<&P::VendorMessage>("VendorMessage"),
      Let<&P::SetIsToBePrinted>("IsToBePrinted"),
      Get<&P::IsToBePrinted>("IsToBePrinted"),
      Let<&P::SetMemo>("Memo"),
      Get<&P::Memo>("Memo"),
      Get<&P::VendorAddress>("VendorAddress"),
      Get<&P::ShipTo>("ShipTo"),
      Get<&P::Vendor>("Vendor"),
      Let<&P::SetVendor>("Vendor"),
      Get<&P::Class>("Class"),
      Let<&P::SetClass>("Class"),
      Get<&P::Terms>("Terms"),
      Let<&P::SetTerms>("Terms"),
      Get<&P::ShipToEntity>("ShipToEntity"),
      Let<&P::SetShipToEntity>("ShipToEntity"),
      Get<&P::ShipMethod>("ShipMethod"),
      Let<&P::SetShipMethod>("ShipMethod"),
      Get<&P::IsManuallyClosed>("IsManuallyClosed"),
      Let<&P::SetIsManuallyClosed>("IsManuallyClosed"),
      Get<&P::IsFullyReceived>("IsFullyReceived"),
      Let<&P::SetIsFullyReceived>("IsFullyReceived"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
