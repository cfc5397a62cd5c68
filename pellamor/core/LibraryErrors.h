// The library's own error numbers and their messages, in one table.
//
// Our numbers are 0x80040000 plus 1000 and up; a client sees the 32-bit
// two's-complement reading (0x800403E8 is -2147220504). A number can carry
// several messages, one row each. A message with "{}" takes a detail
// (Describe). The source of a raised error belongs to the raiser (a record
// type, "XMLBldr", ...), except on the few rows that fix their own.
//
// Failures that are not ours keep their own numbers: the request
// processor's errors, the product's status codes, the database's errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/ComError.h"
#include "platform/automation/Export.h"
#include "platform/processor/Statuses.h"

namespace pellamor {

// One row of the table. The views do not own their text, so a row must point at storage that
// outlives it, as the string literals below do.
struct PELLAMOR_API LibraryError {
  int32_t number;
  std::string_view message;
  std::string_view source = {};  // empty unless the row fixes it

  // The error to raise, from `source` (or the row's own source).
  automation::ComError Error(std::string_view raiser) const;
  // Suits the rows that fix a source; on the others the error would carry an empty one. The
  // overload above uses the raiser exactly as given, even on a row with its own source.
  automation::ComError Error() const { return Error(source); }
  // The message with its "{}" replaced by `detail`.
  std::string Describe(std::string_view detail) const;
};

// The numbers that clients test for by name (the type of pmError.Number).
enum foEnumErrors : int32_t {
  // The literal is too large for int32_t and the cast wraps it: offset 0x3F3 is 1011, so clients
  // see -2147221504 + 1011 = -2147220493. Two rows below carry this number, ValidateFailed and
  // DatabaseFileNotFound.
  fErrorValidateFailed = static_cast<int32_t>(0x800403F3u),
  // Offset 1014, seen by clients as -2147220490. BadAccount is the row that carries it;
  // InvalidAccount has a similar text but another number.
  fErrorBadAccount = static_cast<int32_t>(0x800403F6u),
  // This and the next two are consecutive, offsets 1804 to 1806, or -2147219700 to -2147219698.
  // The rows for journal entries take their numbers from here.
  fErrorAccountRequired = static_cast<int32_t>(0x8004070Cu),
  fErrorNeedCustomer = static_cast<int32_t>(0x8004070Du),
  fErrorNeedVendor = static_cast<int32_t>(0x8004070Eu),
};

namespace errors {

// A braced int32_t refuses a constant outside its range as narrowing, so the rows pass their hex
// literals through this cast. Number(0x800403EB) gives -2147220501.
constexpr int32_t Number(uint32_t hex) { return static_cast<int32_t>(hex); }

// The labels that stand in Field for a record the product refused.
inline constexpr std::string_view ProductField = "Fenwold: ";
inline constexpr std::string_view ProductResponseField = "Fenwold response: ";

// clang-format off
inline constexpr LibraryError NoSession{Number(0x800403E8), "FWConnect has not been called, or it failed", "Pellamor"};
// A session whose company query failed, or whose company an ending
// FWConnection released, has no company to take a collection from.
inline constexpr LibraryError NoCompany{
    Number(0x800403E8),
    "The session has no company: its company query failed, or a connection object ended and released it",
    "Pellamor"};
// The product's own status message is the description.
inline constexpr LibraryError ProductRefused{Number(0x800403E9), ""};
// Shares its number with ProductRefused, so the number alone does not tell a failed database
// connection from a refusal by the product.
inline constexpr LibraryError DatabaseConnectionFailed{Number(0x800403E9), "Unable to open database connection."};
// A table of the export's that keeps its text in a character set narrower
// than the company's (latin1, say): the detail names the column.
inline constexpr LibraryError TextColumnTooNarrow{
    Number(0x80040409),
    "The database cannot hold every character of the company's text: the column {}. Convert its table to "
    "utf8mb4 (ALTER TABLE ... CONVERT TO CHARACTER SET utf8mb4).",
    "Pellamor"};
// AmountCannotBeModified says the same of one field under its own number, 0x800407D6, so a handler
// for this number does not cover it.
inline constexpr LibraryError FieldCannotBeModified{Number(0x800403EA), "Field cannot be modified"};

// The cases a record or collection does not handle (RaiseLibError).
inline constexpr LibraryError UnknownObjectState{Number(0x800403EB), "Unknown Object State"};
// RaiseLibError sets 0x800403EB itself. The rows of this group repeat it so that raising one
// through Error gives the same number, though with the raiser's plain source.
inline constexpr LibraryError UnknownChildObjectState{Number(0x800403EB), "Unknown Child Object State"};
inline constexpr LibraryError UnknownAddressObjectState{Number(0x800403EB), "Unknown Address Object State"};
inline constexpr LibraryError ModifyNotSupported{Number(0x800403EB), "Modify not supported"};
// Differs from the row above in one capital letter. The number is the same, so the exact text is
// all that separates the two for a client that compares descriptions.
inline constexpr LibraryError ModifyNotSupportedLowerCase{Number(0x800403EB), "modify not supported"};
inline constexpr LibraryError XMLModifyNotSupported{Number(0x800403EB), "XMLModify not supported"};
inline constexpr LibraryError ModRqNotSupported{Number(0x800403EB), "ModRq not supported"};
// "Not allowed" and "not supported" are separate texts under one number. Merging them would change
// the description clients receive while the number stayed the same.
inline constexpr LibraryError ModifyNotAllowed{Number(0x800403EB), "Modify not allowed"};
inline constexpr LibraryError XMLModifyNotAllowed{Number(0x800403EB), "XMLModify not allowed"};
inline constexpr LibraryError InsertNotAllowed{Number(0x800403EB), "Insert not allowed"};
inline constexpr LibraryError InsertNotSupported{Number(0x800403EB), "Insert not supported"};
inline constexpr LibraryError InsertModRqNotAllowed{Number(0x800403EB), "InsertModRq not allowed"};
// InternalUnknownTransactionType reports a similar condition under 0x800403F1; code that tests
// numbers has to handle both.
inline constexpr LibraryError UnknownTransactionType{Number(0x800403EB), "Unknown Transaction Type"};
inline constexpr LibraryError UnknownOwnerTransactionType{Number(0x800403EB), "Unknown owner transaction type"};
inline constexpr LibraryError UnknownItemType{Number(0x800403EB), "Unknown ItemType"};
// The lower-case twin of the row above, again told apart by its text alone.
inline constexpr LibraryError UnknownItemTypeLowerCase{Number(0x800403EB), "Unknown item type"};
inline constexpr LibraryError UnknownEntityType{Number(0x800403EB), "Unknown entity type"};
inline constexpr LibraryError UnknownEntity{Number(0x800403EB), "Unknown Entity"};
inline constexpr LibraryError UnknownItem{Number(0x800403EB), "Unknown Item"};
inline constexpr LibraryError UnknownTerm{Number(0x800403EB), "Unknown Term"};
// RowOf in EnumTexts.cpp raises this text for a code that does not fit 16 bits. It reaches callers
// of EnumKey, while EnumToXMLTag and EnumToDescription turn it into InvalidEnumValue.
inline constexpr LibraryError UnknownCode{Number(0x800403EB), "Unknown Code"};
inline constexpr LibraryError BadTypeInGetByType{Number(0x800403EB), "Bad type in GetByType"};
inline constexpr LibraryError PercentNotAllowed{Number(0x800403EB), "Percent not allowed"};
// The one row of this group with a placeholder: Describe("Foo") gives "Unknown Data Type: Foo".
// The RaiseLibError overload that takes a row copies the message with its "{}" still in it, so a
// filled text has to go through the overload that takes a description.
inline constexpr LibraryError UnknownDataType{Number(0x800403EB), "Unknown Data Type: {}"};

inline constexpr LibraryError ProductTooOld{Number(0x800403EC), "Pellamor must have Fenwold Pro 2002 or higher installed"};
// Concerns the version of the product that is running; NotSupportedByLibrary, 0x80040B5E, is the
// case where this library lacks the feature.
inline constexpr LibraryError FeatureNotSupported{Number(0x800403ED), "The version of Fenwold you are running does not support this feature."};
// Fixes its own source, so Error() without a raiser is the form that keeps it; naming a raiser
// would replace the whole string.
inline constexpr LibraryError AccessDenied{Number(0x800403EE), "", "Pellamor, S_MSG_ACCESS_DENIED"};
// EnumToXMLTag and EnumToDescription raise this for a bad table as well as a bad code, so it does
// not show which argument was wrong.
inline constexpr LibraryError InvalidEnumValue{Number(0x800403EF), "An invalid enumeration value was supplied."};
// The counterpart for texts, raised by EnumFromKey and EnumFromXMLTag. EnumCodeOfName catches it
// when a text is no key and goes on to compare fwXML names.
inline constexpr LibraryError InvalidEnumString{Number(0x800403F0), "An invalid enumeration string was supplied."};
inline constexpr LibraryError InternalUnknownTransactionType{Number(0x800403F1), "Internal error.  Unknown transaction type."};
inline constexpr LibraryError InvalidParent{Number(0x800403F2), "Invalid parent specified"};
// An unscoped enumerator with int32_t beneath it converts without a cast, so the number that is
// raised and the one clients test by name have a single definition.
inline constexpr LibraryError ValidateFailed{fErrorValidateFailed, "Indicated object failed validation.  Check object's errors for details."};
// A client that tests for fErrorValidateFailed also matches this row; here there is no object
// whose errors could be examined, so the message has to be read.
inline constexpr LibraryError DatabaseFileNotFound{fErrorValidateFailed, "Could not find the database file specified. Make sure you typed the path and filename correctly."};
inline constexpr LibraryError NameCannotBeNull{Number(0x800403F4), "Name cannot be null"};
// Offset 1013, next to NameCannotBeNull at 1012: a missing name and an overlong one can be told
// apart by number.
inline constexpr LibraryError NameTooLong{Number(0x800403F5), "Name cannot exceed 31 characters"};
inline constexpr LibraryError BadAccount{fErrorBadAccount, "Invalid account specified"};
inline constexpr LibraryError BadSalesTaxCode{Number(0x800403F7), "Invalid sales tax code specified"};
inline constexpr LibraryError BadVendor{Number(0x800403F8), "Invalid vendor specified"};
// Offset 1017, seen as -2147220487, and shared with CustomerJobDuplicated below. ItemNameInUse
// reports a name already taken under 0x80040400 instead.
inline constexpr LibraryError NameExists{Number(0x800403F9), "Name specified already exists on file"};
// The placeholder stands mid-sentence: Describe("A:B") gives "The Customer:Job: A:B is duplicated
// in the Fenwold file." Error() would copy the "{}" as it stands, so the filled text needs an
// error built from it together with this number and source.
inline constexpr LibraryError CustomerJobDuplicated{Number(0x800403F9), "The Customer:Job: {} is duplicated in the Fenwold file.", "Customers:Getxxx"};
// Speaks of one object; CommitErrors, 0x800403FF, is the plural form that sends the reader to the
// errors of each object.
inline constexpr LibraryError CommitFailed{Number(0x800403FA), "Indicated object failed commit.  Check object's errors for details."};
inline constexpr LibraryError EmptyArray{Number(0x800403FB), "Empty array passed to GetBy... call"};
inline constexpr LibraryError InvalidDateFormat{Number(0x800403FC), "Invalid date format"};
// The opposite of NotOnMaster, 0x80040401: this one is for an operation that needs the master
// collection, the other for one that the master refuses.
inline constexpr LibraryError MasterOnly{Number(0x800403FD), "This operation is only permitted on the master collection"};
inline constexpr LibraryError NotAMember{Number(0x800403FE), "The specified object is not a member of the collection"};
inline constexpr LibraryError CommitErrors{Number(0x800403FF), "Error(s) occurred during commit.  Check each object's Errors for details."};
inline constexpr LibraryError ItemNameInUse{Number(0x80040400), "There was an error when saving this Items list.  The name of this list element is already in use."};
inline constexpr LibraryError NotOnMaster{Number(0x80040401), "This operation is not permitted on the master collection"};
// The product's own status message is the description.
inline constexpr LibraryError DeleteRefused{Number(0x80040402), ""};
// One above DeleteRefused, so the number shows whether a void or a delete was refused.
inline constexpr LibraryError VoidRefused{Number(0x80040403), ""};
inline constexpr LibraryError InvalidCharacter{Number(0x80040404), "This field cantains an invalid character."};
// A value that no request may carry, raised by the builder before anything
// is sent; the detail names the field, the character and its position.
inline constexpr LibraryError UnstorableText{Number(0x80040404), "{}, which Fenwold cannot store."};
// A send whose response cannot be parsed, or holds no response element, sets
// the builder's status to this number, with the parser's reason as detail.
// It is never raised: callers read it from ErrNumber like a product status.
inline constexpr LibraryError ResponseUnreadable{Number(0x80040405), "The response could not be read: {}"};
// A collection's LoadFromXml of a file that holds no save file; the members
// stay as they were.
inline constexpr LibraryError SaveFileUnreadable{Number(0x80040405), "The save file could not be read: {}"};
// The entity list's entry after the records that a user who may read only
// some of the name lists was given: the product's status 3260.
inline constexpr LibraryError OnlySomeNamesReturned{processor::status::PermissionDenied, "Insufficient permissions to fully perform requested operation. Only Customer and OtherNames returned."};
// About the kind of object as a whole. UnsupportedItemType, 0x800407D2, is narrower: an item type
// that one transaction cannot take.
inline constexpr LibraryError UnsupportedObjectType{Number(0x80040406), "This operation is not supported for the indicated object type."};
inline constexpr LibraryError InvalidListOrTxnID{Number(0x80040407), "An invalid list or txn ID was passed."};
// Offset 1101, seen as -2147220403. UnknownItemType, under 0x800403EB, is for a type the code has
// no case for, so the two are not interchangeable.
inline constexpr LibraryError InvalidItemType{Number(0x8004044D), "Invalid item type specified"};
inline constexpr LibraryError SalesTaxGroupQuantity{Number(0x8004044F), "Quantity must be 1 for sales tax group lines"};
// Items and accounts each have a row for this rule; the one for accounts is
// ParentAccountTypeMismatch, 0x80040517.
inline constexpr LibraryError ParentItemTypeMismatch{Number(0x80040450), "Parent item type must be the same as the child's"};
inline constexpr LibraryError DiscountQuantity{Number(0x80040451), "Cannot specify Quanity if Item is of type Discount."};
// Has the same number as DiscountQuantity above, while the missing purchase description has
// 0x80040452 to itself. A test for 0x80040451 therefore matches two unrelated conditions.
inline constexpr LibraryError FixedAssetPurchaseDate{Number(0x80040451), "Fixed Assets require a purchase date"};
inline constexpr LibraryError FixedAssetPurchaseDescription{Number(0x80040452), "Fixed Assets require a purchase description"};
inline constexpr LibraryError AddressError{Number(0x800404B1), "Address error"};
// Offset 1202, seen as -2147220302, is common to this row and the four below. The number says that
// a part of the address is too long; which part, and its limit, is in the message alone.
inline constexpr LibraryError AddressLineTooLong{Number(0x800404B2), "Address lines cannot exceed 41 characters."};
inline constexpr LibraryError AddressCityTooLong{Number(0x800404B2), "Address city cannot exceed 31 characters."};
inline constexpr LibraryError AddressStateTooLong{Number(0x800404B2), "Address state cannot exceed 21 characters."};
inline constexpr LibraryError AddressPostalCodeTooLong{Number(0x800404B2), "Address postal code cannot exceed 13 characters."};
inline constexpr LibraryError AddressCountryTooLong{Number(0x800404B2), "Address country cannot exceed 31 characters."};

// Accounts and sales tax codes.
inline constexpr LibraryError AccountNumberTooLong{Number(0x80040514), "Account number cannot exceed 7 characters"};
// Offset 1301. Account rows begin at 1300 and sales tax code rows at 1400, which is easier to see
// in decimal than in 0x80040514 and 0x80040578.
inline constexpr LibraryError BankNumberTooLong{Number(0x80040515), "Bank number cannot exceed 25 characters"};
inline constexpr LibraryError AccountDescriptionTooLong{Number(0x80040516), "Account description cannot exceed 29 characters"};
inline constexpr LibraryError ParentAccountTypeMismatch{Number(0x80040517), "Parent account type must be the same as childs"};
inline constexpr LibraryError SalesTaxCodeNameTooLong{Number(0x80040578), "Sales tax code name cannot exceed 3 characters"};
// The description's limit is 31 characters against 3 for the code's name, hence a separate row and
// number for each.
inline constexpr LibraryError SalesTaxCodeDescriptionTooLong{Number(0x80040579), "Sales tax code description cannot exceed 31 characters"};

// Customers, employees and other names.
inline constexpr LibraryError CustomerNameTooLong{Number(0x800405DC), "Customer/Company name cannot exceed 41 characters"};
// Customer rows begin at offset 1500, 0x800405DC, and run on by one: this is 1501, and
// LastNameSameAsFirst, the tenth, is 1509.
inline constexpr LibraryError SalutationTooLong{Number(0x800405DD), "Salutation cannot exceed 15 characters"};
// One row serves both first and last name, so the error does not say which was too long. The
// middle name has its own row because its limit is 5.
inline constexpr LibraryError FirstLastNameTooLong{Number(0x800405DE), "First/Last name cannot exceed 25 characters"};
inline constexpr LibraryError MiddleNameTooLong{Number(0x800405DF), "Middle name cannot exceed 5 characters"};
inline constexpr LibraryError PhoneTooLong{Number(0x800405E0), "Phone/Fax numbers cannot exceed 21 characters"};
inline constexpr LibraryError EmailTooLong{Number(0x800405E1), "Email cannot exceed 99 characters"};
inline constexpr LibraryError ResaleNumberTooLong{Number(0x800405E2), "Resale number cannot exceed 15 characters"};
// Not the same as AccountNumberTooLong, whose limit is 7: this is the account number kept with a
// customer, with 99 characters and a number of its own.
inline constexpr LibraryError CustomerAccountNumberTooLong{Number(0x800405E3), "Account number cannot exceed 99 characters"};
inline constexpr LibraryError JobDescriptionTooLong{Number(0x800405E4), "Job description cannot exceed 99 characters"};
inline constexpr LibraryError LastNameSameAsFirst{Number(0x800405E5), "Last Name cannot be the same as First Name"};
// Offset 1600, the start of another hundred, seen as -2147219904. It concerns a combination of
// arguments, not the length of one.
inline constexpr LibraryError OneNameWithChildren{Number(0x80040640), "If WithChildren is specified only one name is allowed"};
inline constexpr LibraryError MemoTooLong{Number(0x80040641), "Memo length cannot exceed 4095 characters"};

// Vendors.
inline constexpr LibraryError VendorNameTooLong{Number(0x800406A4), "Vendor/Company name cannot exceed 41 characters"};
// Contact names, vendor names and names on checks all stop at 41 characters but have consecutive
// numbers, so the number identifies the field.
inline constexpr LibraryError ContactNameTooLong{Number(0x800406A5), "Contact names cannot exceed 41 characters"};
inline constexpr LibraryError NameOnCheckTooLong{Number(0x800406A6), "Names on Checks cannot exceed 41 characters"};
inline constexpr LibraryError NotesTooLong{Number(0x800406A7), "Notes cannot exceed 4095 characters"};
inline constexpr LibraryError VendorTypeTooLong{Number(0x800406A8), "VendorType FullName cannot exceed 159 characters"};
inline constexpr LibraryError TermsRefTooLong{Number(0x800406A9), "TermsRef FullName cannot exceed 31 characters"};
inline constexpr LibraryError VendorTaxIDTooLong{Number(0x800406AA), "Vendor TaxID cannot exceed 15 characters"};
// One error covers the address and the tax ID; it does not say which of them is missing.
inline constexpr LibraryError Vendor1099NeedsAddressAndTaxID{Number(0x800406AB), "If EligibleFor1099 is True, Vendor Address and TaxID is required"};
// Reports an order of calls, not a bad value: the property is readable once GetBillsAndCredits has
// run.
inline constexpr LibraryError BillsAndCreditsNotRead{Number(0x800406AC), "You must call GetBillsAndCredits before accessing this property."};

// Journal entries.
inline constexpr LibraryError EntryNumberTooLong{Number(0x80040708), "EntryNumber cannot exceed 11 characters"};
// Offset 1801. The next row is 1803, and no row of this table has 0x8004070A between them.
inline constexpr LibraryError JournalUnbalanced{Number(0x80040709), "Journal lines do not balance"};
inline constexpr LibraryError JournalNegativeAmount{Number(0x8004070B), "Journal lines can only contain positive amounts"};
// By its wording a line without an amount needs no account. The number is the named one, so
// clients can test for fErrorAccountRequired.
inline constexpr LibraryError AccountRequired{fErrorAccountRequired, "Journal entries require an account on each line with an amount"};
// Receivable accounts call for a customer and payable accounts for a vendor; the next row is the
// other half of the rule, and both numbers can be tested by name.
inline constexpr LibraryError NeedCustomer{fErrorNeedCustomer, "Transactions to accounts receivable must include a customer"};
inline constexpr LibraryError NeedVendor{fErrorNeedVendor, "Transactions to accounts payable must include a vendor"};
inline constexpr LibraryError NonPostingAccount{Number(0x8004070F), "Non-posting accounts cannot be used"};
inline constexpr LibraryError InvalidTermsType{Number(0x8004076C), "Invalid terms type specified"};

// The fixed source is in lower case, unlike the "Pellamor" of the session errors, so a
// case-sensitive comparison of sources treats them as different. Its offset, 1999, lies just below
// the transaction rows.
inline constexpr LibraryError XmlParserMissing{Number(0x800407CF), "Microsoft XML 4.0 parser not installed.", "pellamor"};

// Transactions and their lines (0x800407D7 is not used).
inline constexpr LibraryError GroupLineCannotChange{Number(0x800407D0), "Line items within item groups cannot be changed"};
// Offset 2001. UnknownItem, under 0x800403EB, and ItemCodeDoesNotExist, offset 2014, are
// neighbouring conditions with other numbers.
inline constexpr LibraryError InvalidItem{Number(0x800407D1), "Invalid item specified"};
inline constexpr LibraryError UnsupportedItemType{Number(0x800407D2), "Unsupported item type for this transaction"};
// Three vendor conditions are kept apart: this one for a vendor that does not exist, BadVendor for
// an invalid one and VendorRequired for a transaction that has none.
inline constexpr LibraryError VendorDoesNotExist{Number(0x800407D3), "Vendor does not exist"};
inline constexpr LibraryError TermCodeDoesNotExist{Number(0x800407D4), "Term code does not exist"};
inline constexpr LibraryError PayablesPercentItem{Number(0x800407D5), "AP Transactions don't support percentage priced items"};
inline constexpr LibraryError AmountCannotBeModified{Number(0x800407D6), "Amount cannot be modified"};
inline constexpr LibraryError PropertyNotValidForType{Number(0x800407D8), "This property is not valid for current transaction type"};
inline constexpr LibraryError ItemGroupsOnly{Number(0x800407D9), "This property applies to item groups only"};
inline constexpr LibraryError EntityDoesNotExist{Number(0x800407DA), "Entity does not exist"};
// Each required account type has its own row: credit card here at offset 2011, receivable at 2020
// and payable at 2033.
inline constexpr LibraryError CreditCardAccountRequired{Number(0x800407DB), "Account type must be Credit Card"};
inline constexpr LibraryError CustomerCodeDoesNotExist{Number(0x800407DC), "Customer code does not exist"};
inline constexpr LibraryError ClassCodeDoesNotExist{Number(0x800407DD), "Class code does not exist"};
inline constexpr LibraryError ItemCodeDoesNotExist{Number(0x800407DE), "Item code does not exist"};
inline constexpr LibraryError SalesTaxCodeDoesNotExist{Number(0x800407DF), "Sales tax code does not exits"};
inline constexpr LibraryError TaxItemInHeader{Number(0x800407E0), "Tax item is already included in the transaction header"};
// The mirror of TaxItemInHeader: the number tells where the tax item already is, in the lines here
// and in the header there.
inline constexpr LibraryError TaxItemInLines{Number(0x800407E1), "Tax item is in already included within the transaction lines"};
inline constexpr LibraryError InvalidCustomer{Number(0x800407E2), "Invalid customer specified"};
// Worded like BadAccount but numbered 0x800407E3, so a test for fErrorBadAccount does not match
// it.
inline constexpr LibraryError InvalidAccount{Number(0x800407E3), "Invalid account specified"};
inline constexpr LibraryError ReceivablesAccountRequired{Number(0x800407E4), "Account type must be Accounts Receivable"};
inline constexpr LibraryError LineAmountNeedsItem{Number(0x800407E5), "Transaction lines with amounts must have items"};
// Offset 2022. This is about a transaction with no lines at all; LineAmountNeedsItem above
// concerns a single line that has an amount but no item.
inline constexpr LibraryError NeedsLine{Number(0x800407E6), "Transactions must have at least one line item"};
inline constexpr LibraryError MarkupEstimatesOnly{Number(0x800407E7), "Markup property is only valid for estimates"};
inline constexpr LibraryError VendorRequired{Number(0x800407E8), "Vendor is required for this type of transaction"};
inline constexpr LibraryError CustomerRequired{Number(0x800407E9), "Customer is required for this type of transaction"};
inline constexpr LibraryError TimeTrackingNeedsDuration{Number(0x800407EA), "Hours and/or minutes must be supplied for a TimeTracking item"};
// Two inputs contradict each other here: automatic application and an explicit list of
// transactions to pay.
inline constexpr LibraryError AutoApplyWithAppliedTos{Number(0x800407EB), "Cannot specify transactions to apply ReceivePayments to when IsAutoApply is True"};
inline constexpr LibraryError InvalidPaymentMethod{Number(0x800407EC), "Invalid payment method specified"};
// The message lists the accepted account types, so it has to change along with whatever set the
// check accepts.
inline constexpr LibraryError InvalidDiscountAccount{Number(0x800407ED), "Invalid DiscountAccount specified. DiscountAccount should be of type Expense, Income, OtherExpense or OtherIncome."};
inline constexpr LibraryError PaymentAppliedTwice{Number(0x800407EE), "Cannot apply more than one payment to the same TxnID in a ReceivePayment.Add call"};
// Equality is within the rule: 100.00 applied against a Total of 100.00 is no excess, 100.01 is.
inline constexpr LibraryError AppliedExceedsTotal{Number(0x800407EF), "Total AppliedTos payment amount cannot exceed ReceivePayment.Total"};
inline constexpr LibraryError CreditAppliedTwice{Number(0x800407F0), ""};
inline constexpr LibraryError PayablesAccountRequired{Number(0x800407F1), "Account type must be Accounts Payable"};
inline constexpr LibraryError TxnTypeNotSet{Number(0x800407F2), "The TxnType property has not been set"};

// Employees, sales representatives, checks, messages and to-dos.
inline constexpr LibraryError PrintAsTooLong{Number(0x80040834), "Print As value cannot exceed 41 characters"};
// Offset 2101. Employee rows begin at 2100, sales representatives at 2200, checks at 2300,
// customer messages at 2400 and to-dos at 2500.
inline constexpr LibraryError SSNTooLong{Number(0x80040835), "Social Security Number (SSN) cannot exceed 15 characters"};
inline constexpr LibraryError InitialsTooLong{Number(0x80040898), "Initials cannot exceed 5 characters"};
inline constexpr LibraryError SalesRepEntityTooLong{Number(0x80040899), "SalesRepEntity FullName cannot exceed 31 characters"};
// This and the next two separate three outcomes: no name or ListID given, an entity that is not
// valid, and an entity that is not found.
inline constexpr LibraryError SalesRepNameRequired{Number(0x8004089A), "SalesRep Name or ListID must be provided"};
inline constexpr LibraryError SalesRepEntityInvalid{Number(0x8004089B), "SalesRepEntity is not valid"};
inline constexpr LibraryError SalesRepEntityNotFound{Number(0x8004089C), "SalesRepEntity not found"};
// A check number and the wish to print the check exclude each other, so the fault lies in the pair
// of values.
inline constexpr LibraryError CheckNumberForPrint{Number(0x800408FC), "You cannot specify a check number for a check to be printed"};
inline constexpr LibraryError ChecksBankOnly{Number(0x800408FD), "Checks can only be written against bank accounts"};
inline constexpr LibraryError CustomerMessageTooLong{Number(0x80040960), "Message cannot exceed 101 characters"};
inline constexpr LibraryError NotesCannotBeNull{Number(0x800409C4), "Notes cannot be null"};
// Same limit as NotesTooLong for vendors but offset 2501 instead of 1703, so the number shows
// which record the notes belong to.
inline constexpr LibraryError ToDoNotesTooLong{Number(0x800409C5), "Notes cannot exceed 4095 characters"};

// Reports, payments, custom fields, subscriptions and generic readers.
inline constexpr LibraryError InvalidBaseReport{Number(0x80040A29), "Invalid BaseReport property.", "pellamor:Report"};
inline constexpr LibraryError InvalidReportBasis{Number(0x80040A2A), "Basis must be Cash or Accural"};
// For paying bills; InvalidPaymentMethod, 0x800407EC, is the general row.
inline constexpr LibraryError InvalidBillPaymentMethod{Number(0x80040A8C), "Invalid bill payment method specified."};
inline constexpr LibraryError InvalidDataExtIndex{Number(0x80040AF0), "Invalid data extension index specified."};
// These two carry their text as the source too, as clients have known them.
constexpr LibraryError TextAsSource(int32_t number, std::string_view text) { return {number, text, text}; }
// TextAsSource puts one text in both message and source, so Error() raises it as description and
// source alike. Error(raiser) would replace the source and lose what clients know.
inline constexpr LibraryError ApplicationFieldsOnly =
    TextAsSource(Number(0x80040AF1), "This operation is only permitted on application defined fields.");
inline constexpr LibraryError NoApplicationGUID =
    TextAsSource(Number(0x80040AF2), "No GUID has been registered for application defined fields.");
inline constexpr LibraryError DataExtNotDefined{Number(0x80040AF4), "Specified data extension in not defined for this object type."};
inline constexpr LibraryError InvalidWageItem{Number(0x80040B0E), "Invalid payroll wage item specified."};
// Another error about call order: RegisterEventGUID has to be called on the connection first.
inline constexpr LibraryError EventGUIDNotRegistered{Number(0x80040B36), "FWConnection.RegisterEventGUID has not been called"};
inline constexpr LibraryError DepositLineNeedsTxnOrAccount{Number(0x80040B4A), "Deposit lines must include either a TxnId or an Account."};
// As with applied payments, equality is allowed: cash back of 50.00 from deposit lines totalling
// 50.00 does not exceed them.
inline constexpr LibraryError CashBackExceedsDeposit{Number(0x80040B4B),
                                                     "The cash back cannot exceed the total of the deposit lines."};
inline constexpr LibraryError NotSupportedByLibrary{Number(0x80040B5E), "This version of pellamor does not support this feature."};
// Covers a ListType that was not set and one that is invalid; TxnTypeNotSet, 0x800407F2, speaks
// just of the missing value.
inline constexpr LibraryError ListTypeNotSet{Number(0x80040B5F), "The ListType property has not been set or is invalid"};
// clang-format on

}  // namespace errors

// Raises 0x800403EB from "Pellamor: " followed by Context.
[[noreturn]] PELLAMOR_API void RaiseLibError(std::string_view Context, std::string_view Description);
// Takes the row for its message alone. RaiseLibError("TypeCodes", errors::UnknownCode) has the
// source "Pellamor: TypeCodes"; a row from outside the 0x800403EB group would lose its own number
// here, so raise such a row through Error.
[[noreturn]] PELLAMOR_API void RaiseLibError(std::string_view Context, const LibraryError& error);

}  // namespace pellamor
