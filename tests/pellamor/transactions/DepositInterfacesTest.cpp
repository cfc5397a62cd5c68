// The late-bound members of the deposit, undeposited-fund and sales-tax
// payment check classes stand in the order of their interfaces, slot by
// slot: a client that binds by position finds each member where the type
// library puts it.
#include <gtest/gtest.h>

#include <vector>

#include "pellamor/transactions/Deposit.h"
#include "pellamor/transactions/DepositLines.h"
#include "pellamor/transactions/Deposits.h"
#include "pellamor/transactions/SalesTaxPaymentCheck.h"
#include "pellamor/transactions/SalesTaxPaymentChecks.h"
#include "pellamor/transactions/UndepositedFunds.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/InterfaceSlots.h"

namespace pellamor {
namespace deposit_interfaces {
namespace {

using namespace interface_slots;

using DepositInterfacesTest = InterfaceTest;

// From ObjectState to EditSequence, as both records with application fields
// list them after their CollectionKey.
const std::vector<Slot> kStateToEditSequence = Joined({
    Gets({"ObjectState", "ObjectType", "Errors"}),
    LetsThenGets({"UserData"}),
    Gets({"TxnId", "TimeCreated", "TimeModified", "EditSequence"}),
});

// Both record classes open with these two slots, ahead of CollectionKey. The key is kept out of
// the shared runs because a deposit lists it as a get alone, while a sales-tax payment check lists
// a let for it as well.
const std::vector<Slot> kApplicationFields = {{"ApplicationFields", kGet}, {"SaveDataExtensions", kMethod}};

// What a collection of transactions opens with, after IncludeDataExtensions.
const std::vector<Slot> kCollectionHead = {{"Errors", kGet},  {"ItemExists", kGet}, {"Item", kMethod}, {"Count", kGet},
                                           {"NewEnum", kGet}, {"Remove", kMethod},  {"Clear", kMethod}};

// Deposits has this run between Commit and Validate, and UndepositedFunds ends with it.
// SalesTaxPaymentChecks has none of it, which is why it is a run of its own and not a part of
// kCollectionHead.
const std::vector<Slot> kSaveFiles =
    Joined({{{"SaveToXml", kMethod}, {"LoadFromXml", kMethod}}, GetsThenLets({"XMLSaveStart", "XMLSaveEnd"})});

// The position of an entry in the expected list is what is tested, so a new member put in the
// middle of the class moves the slots behind it and breaks clients bound by position. Change this
// list only together with the interface.
TEST_F(DepositInterfacesTest, DepositStandsInItsSlotOrder) {
  // The choice between LetsThenGets and GetsThenLets is part of the expectation and follows no
  // rule by type or name: the memo of the cash back lists its let first, while the account and the
  // total on either side of it list the get first. Total and TxnState have a get alone, as a
  // caller cannot set them. The object made by New is a temporary that lives until the whole
  // statement ends, so its member table stays valid through the comparison.
  ExpectSlots(*New<Deposit>()->Members(), Joined({kApplicationFields,
                                                  {{"CollectionKey", kGet}},
                                                  kStateToEditSequence,
                                                  LetsThenGets({"TxnDate"}),
                                                  Gets({"TxnState"}),
                                                  GetsThenLets({"DepositToAccount"}),
                                                  LetsThenGets({"Memo"}),
                                                  Gets({"Total"}),
                                                  GetsThenLets({"CashBackAccount"}),
                                                  LetsThenGets({"CashBackMemo"}),
                                                  GetsThenLets({"CashBackTotal"}),
                                                  {{"DepositLines", kGet}, {"Validate", kMethod}}}));
}

// The accessors of IncludeDataExtensions stand in front of the shared head, so they are listed
// here and not in kCollectionHead, which UndepositedFunds uses without them.
TEST_F(DepositInterfacesTest, DepositsStandInTheirSlotOrder) {
  // Commit2 stands ahead of Commit, and Validate comes last, behind the save-file members. Sorting
  // these by name or by purpose would give a client the wrong method for its slot.
  ExpectSlots(*New<Deposits>()->Members(), Joined({GetsThenLets({"IncludeDataExtensions"}),
                                                   kCollectionHead,
                                                   {{"Add", kMethod},
                                                    {"Delete", kMethod},
                                                    {"GetByDateMacro", kMethod},
                                                    {"GetByDateSpan", kMethod},
                                                    {"GetByEntity", kMethod},
                                                    {"GetByAccount", kMethod},
                                                    {"GetAll", kMethod},
                                                    {"GetMultiple", kMethod},
                                                    {"GetByTxnID", kMethod},
                                                    {"GetBySingleEntity", kMethod},
                                                    {"GetBySingleAccount", kMethod},
                                                    {"Commit2", kMethod},
                                                    {"Commit", kMethod}},
                                                   kSaveFiles,
                                                   {{"Validate", kMethod}}}));
}

// The line and its collection are checked in one test, each against a full list of its own, since
// neither shares a run with the transaction classes.
TEST_F(DepositInterfacesTest, DepositLinesStandInTheirSlotOrder) {
  // AmountAsString has a let here as well as a get, unlike in the sales-tax payment check, where
  // the same name can only be read. FromDom takes the last slot.
  ExpectSlots(*New<DepositLine>()->Members(), Joined({LetsThenGets({"UserData"}),
                                                      Gets({"Errors"}),
                                                      GetsThenLets({"TxnType", "TxnId", "TxnLineId"}),
                                                      LetsThenGets({"Entity", "Account", "Memo", "CheckNumber"}),
                                                      GetsThenLets({"PaymentMethod"}),
                                                      LetsThenGets({"Class", "Amount", "AmountAsString"}),
                                                      {{"FromDom", kMethod}}}));
  // This list cannot start from kCollectionHead: ObjectState comes first, Add stands ahead of
  // ItemExists, Clear ahead of Count, and Remove is last, behind Total.
  ExpectSlots(*New<DepositLines>()->Members(), {{"ObjectState", kGet},
                                                {"Errors", kGet},
                                                {"Add", kMethod},
                                                {"ItemExists", kGet},
                                                {"Item", kMethod},
                                                {"Clear", kMethod},
                                                {"Count", kGet},
                                                {"NewEnum", kGet},
                                                {"Total", kGet},
                                                {"Remove", kMethod}});
}

// An undeposited fund has neither application fields nor an EditSequence, so its record list is
// written out without the runs that the deposit and the check share.
TEST_F(DepositInterfacesTest, UndepositedFundsStandInTheirSlotOrder) {
  // UserData is the one property with a let; the amount, the customer and the other values of the
  // fund are gets alone. CollectionKey can join the first run here because it is read-only too.
  ExpectSlots(
      *New<UndepositedFund>()->Members(),
      Joined({Gets({"CollectionKey", "ObjectState", "ObjectType", "Errors"}),
              LetsThenGets({"UserData"}),
              Gets({"TxnId", "TxnDate", "RefNumber", "Customer", "Amount", "TxnType", "PaymentMethod", "TxnLineId"}),
              {{"Validate", kMethod}}}));
  // The collection goes from the shared head straight to GetAll, its single query, and then to the
  // save-file members. It lists no Add, Delete, Commit or Validate.
  ExpectSlots(*New<UndepositedFunds>()->Members(), Joined({kCollectionHead, {{"GetAll", kMethod}}, kSaveFiles}));
}

// The check shares its opening and its run from ObjectState to EditSequence with the deposit, so a
// change to either constant alters what both tests expect.
TEST_F(DepositInterfacesTest, SalesTaxPaymentCheckStandsInItsSlotOrder) {
  // Here CollectionKey has a let, which is the reason it is given separately between the two
  // shared runs. Amount can be set, but AmountAsString and Address have a get alone, so they stand
  // outside the neighbouring LetsThenGets groups even where that splits a run in two.
  ExpectSlots(*New<SalesTaxPaymentCheck>()->Members(), Joined({kApplicationFields,
                                                               LetsThenGets({"CollectionKey"}),
                                                               kStateToEditSequence,
                                                               LetsThenGets({"TxnDate"}),
                                                               Gets({"Lines"}),
                                                               LetsThenGets({"IsToBePrinted"}),
                                                               GetsThenLets({"Account"}),
                                                               LetsThenGets({"PayeeEntity"}),
                                                               Gets({"Address"}),
                                                               LetsThenGets({"RefNumber", "Amount"}),
                                                               Gets({"AmountAsString"}),
                                                               LetsThenGets({"Memo"}),
                                                               {{"Validate", kMethod}}}));
}

// These two classes are read more than written: the line's only let is that of UserData, and its
// collection lists no Add.
TEST_F(DepositInterfacesTest, SalesTaxCheckLinesStandInTheirSlotOrder) {
  // TxnLineId, SalesTaxItem and Amount belong to the same run of gets as Errors, directly behind
  // UserData.
  ExpectSlots(*New<salesTaxCheckLine>()->Members(), Joined({LetsThenGets({"UserData"}),
                                                            Gets({"Errors", "TxnLineId", "SalesTaxItem", "Amount"}),
                                                            {{"FromDom", kMethod}}}));
  // Clear stands ahead of Remove, the reverse of kCollectionHead, and ObjectState comes first, so
  // the shared head does not fit here either.
  ExpectSlots(*New<salesTaxCheckLines>()->Members(), {{"ObjectState", kGet},
                                                      {"Errors", kGet},
                                                      {"ItemExists", kGet},
                                                      {"Item", kMethod},
                                                      {"Count", kGet},
                                                      {"NewEnum", kGet},
                                                      {"Clear", kMethod},
                                                      {"Remove", kMethod}});
}

// This collection offers queries and removal but lists no Add, Delete or Commit, so the methods
// behind the head start at once with GetByDateMacro.
TEST_F(DepositInterfacesTest, SalesTaxPaymentChecksStandInTheirSlotOrder) {
  // The two lookups by reference number stand between GetByAccount and GetAll, where Deposits has
  // nothing, and GetMultiple is absent. From GetByRefNumber on, the slot numbers therefore differ
  // from those of Deposits, even for methods of the same name.
  ExpectSlots(*New<SalesTaxPaymentChecks>()->Members(), Joined({GetsThenLets({"IncludeDataExtensions"}),
                                                                kCollectionHead,
                                                                {{"GetByDateMacro", kMethod},
                                                                 {"GetByDateSpan", kMethod},
                                                                 {"GetByEntity", kMethod},
                                                                 {"GetByAccount", kMethod},
                                                                 {"GetByRefNumber", kMethod},
                                                                 {"GetByRefNumberMatch", kMethod},
                                                                 {"GetAll", kMethod},
                                                                 {"GetByTxnID", kMethod},
                                                                 {"GetBySingleEntity", kMethod},
                                                                 {"GetBySingleAccount", kMethod},
                                                                 {"Validate", kMethod}}}));
}

}  // namespace
}  // namespace deposit_interfaces
}  // namespace pellamor
