#include "pellamor/base/Address.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/base/Fields.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Text.h"

namespace pellamor {

using automation::Ref;

namespace {

// The product names the state by the edition's word for it.
std::string_view StateElement(const SessionState& session = Session()) {
  if (session.australianEdition) return "County";
  if (session.nonUSEdition) return "Province";
  return "State";
}

}  // namespace

// Each text of an address as the value of its field: given and taken where
// it stands among the address's packed texts.
struct AddressTexts {
  template <Address::Text at> static constexpr record::Accessed<Address> At() {
    return {record::ValueKind::Text, &Give<at>, &Take<at>, nullptr, &View<at>};
  }
  template <Address::Text at> static std::string_view View(const Address& address) { return address.texts_.At(at); }
  template <Address::Text at> static void Give(const Address& address, StoredValue& into) {
    into.emplace<std::string>(address.texts_.At(at));
  }
  template <Address::Text at> static void Take(Address& address, StoredValue&& value) {
    address.texts_.Set(at, std::get<std::string>(value));
  }
};

struct AddressTable : record::Table<Address> {
  // Line4 is the one field that the product reads and writes only from fwXML 2.0 on.

  static constexpr Field Line1 =
      Field::Property(Keys::Line1, AddressTexts::At<Address::kLine1>(), Setter::AnyVersion).Element("Addr1");
  static constexpr Field Line2 =
      Field::Property(Keys::Line2, AddressTexts::At<Address::kLine2>(), Setter::AnyVersion).Element("Addr2");
  static constexpr Field Line3 =
      Field::Property(Keys::Line3, AddressTexts::At<Address::kLine3>(), Setter::AnyVersion).Element("Addr3");
  static constexpr Field Line4 =
      Field::Property(Keys::Line4, AddressTexts::At<Address::kLine4>(), Setter::From(FwXML(2))).Element("Addr4");
  static constexpr Field City = Field::Property(Keys::City, AddressTexts::At<Address::kCity>(), Setter::AnyVersion);
  static constexpr Field State =
      Field::Property(Keys::State, AddressTexts::At<Address::kState>(), Setter::AnyVersion);
  static constexpr Field PostalCode =
      Field::Property(Keys::PostalCode, AddressTexts::At<Address::kPostalCode>(), Setter::AnyVersion);
  static constexpr Field Country =
      Field::Property(Keys::Country, AddressTexts::At<Address::kCountry>(), Setter::AnyVersion);

  static void WriteState(const Address& address, xmlBldr& builder) {
    builder.WriteElement(StateElement(), address.texts_.At(Address::kState), automation::Currency());
  }

  // clang-format off
  static constexpr Step Children[] = {
      Always(Line1), Always(Line2), Always(Line3),      Always(Line4),
      Always(City),  Write(&WriteState), Always(PostalCode), Always(Country),
  };
  // clang-format on
  // Read besides the fields it writes: whichever word the edition uses for
  // the state, it lands in State.
  static constexpr std::string_view kProvince = "Province";
  static constexpr std::string_view kCounty = "County";
  static constexpr Reader AlsoReads[] = {Reads(State), Reads(kProvince, State), Reads(kCounty, State)};

  // Where reading an element lands its text: every text field by its
  // element, and the state by any of the words for it.
  struct Landing {
    std::string_view element;
    Address::Text text;
  };
  // clang-format off
  static constexpr Landing Landings[] = {
      {Line1.element, Address::kLine1}, {Line2.element, Address::kLine2}, {Line3.element, Address::kLine3},
      {Line4.element, Address::kLine4}, {City.element, Address::kCity},   {State.element, Address::kState},
      {kProvince, Address::kState},     {kCounty, Address::kState},       {PostalCode.element, Address::kPostalCode},
      {Country.element, Address::kCountry},
  };
  // clang-format on
  static const Landing* LandingOf(std::string_view element) {
    for (const Landing& landing : Landings)
      if (landing.element == element) return &landing;
    return nullptr;
  }

  // The texts that reading the aggregate gives an address made afresh: each
  // child's text where reading lands it (the last one given, as reading
  // leaves it), empty where none lands; a text held in pieces is made whole
  // in `pieced`.
  using Texts = std::array<std::string_view, Address::kTexts>;
  static Texts TextsRead(const RowNode& aggregate, std::array<std::string, Address::kTexts>& pieced) {
    Texts texts{};
    for (const RowNode& child : aggregate.ChildElements())
      if (const Landing* landing = LandingOf(child.ElementBaseName()))
        texts[landing->text] = child.TextIn(pieced[landing->text]);
    return texts;
  }

  // An address that waits in its record's row, written as ToXML writes the
  // address read from it: the texts read, then the children's steps in order.
  static void WriteWaiting(const RowNode& aggregate, xmlBldr& builder) {
    std::array<std::string, Address::kTexts> pieced;
    const Texts texts = TextsRead(aggregate, pieced);
    WriteChildren([&](const Field& field) { return texts[LandingOf(field.element)->text]; }, builder);
  }

  static constexpr size_t kChildren = std::size(Children);

  // The field whose text a child writes.
  static const Field& FieldOf(const Step& step) { return step.hook == &WriteState ? State : *step.field; }

  // The children as a session writes them, every one empty, end to end: the
  // element each child writes (none for a child the session's version leaves
  // out), and where each child's empty element starts in the text. Children
  // without text that stand side by side are one piece of it.
  struct EmptyChildren {
    std::string_view stateElement;
    automation::Currency version;
    std::array<std::string_view, kChildren> elements{};
    std::array<size_t, kChildren + 1> starts{};
    std::string text;

    // The empty elements of the children from `from` up to `to`.
    std::string_view Run(size_t from, size_t to) const {
      return std::string_view(text).substr(starts[from], starts[to] - starts[from]);
    }
  };
  static EmptyChildren EmptyChildrenFor(std::string_view stateElement, automation::Currency version) {
    EmptyChildren empty;
    empty.stateElement = stateElement;
    empty.version = version;
    for (size_t at = 0; at < kChildren; ++at) {
      const Step& step = Children[at];
      empty.starts[at] = empty.text.size();
      if (version < step.minVersion) continue;
      empty.elements[at] = step.hook == &WriteState ? stateElement : step.field->element;
      empty.text.append("<").append(empty.elements[at]).append("></").append(empty.elements[at]).append(">");
    }
    empty.starts[kChildren] = empty.text.size();
    return empty;
  }
  // The children's empty form of the session's edition and version, made
  // once per thread for each.
  static const EmptyChildren& EmptyChildrenOfSession() {
    thread_local std::vector<EmptyChildren> made;
    const SessionState& session = Session();
    const std::string_view stateElement = StateElement(session);
    for (const EmptyChildren& empty : made)
      if (empty.stateElement.data() == stateElement.data() && empty.version == session.fwXMLVersionNumber)
        return empty;
    return made.emplace_back(EmptyChildrenFor(stateElement, session.fwXMLVersionNumber));
  }

  // The children's steps in order, each field's text as `textOf` gives it:
  // every child is a text written always, the state under its edition's
  // word. A run of children without text is written as one piece.
  template <class TextOf> static void WriteChildren(TextOf textOf, xmlBldr& builder) {
    const EmptyChildren& empty = EmptyChildrenOfSession();
    size_t run = 0;  // the first child of the run without text not yet written
    for (size_t at = 0; at < kChildren; ++at) {
      const std::string_view text = textOf(FieldOf(Children[at]));
      if (text.empty()) continue;
      builder.AppendWritten(empty.Run(run, at));
      if (!empty.elements[at].empty()) builder.WriteElement(empty.elements[at], text, automation::Currency());
      run = at + 1;
    }
    builder.AppendWritten(empty.Run(run, kChildren));
  }

  // The longest value that validation accepts, what it says of a longer one,
  // and whether the text is one of the four lines.
  struct Limit {
    Address::Text text;
    size_t length;
    const LibraryError* error;
    std::string_view errorField;
    bool isLine;
  };
  // clang-format off
  static constexpr Limit Limits[] = {
      {Address::kLine1, 41, &errors::AddressLineTooLong, "Line1", true},
      {Address::kLine2, 41, &errors::AddressLineTooLong, "Line2", true},
      {Address::kLine3, 41, &errors::AddressLineTooLong, "Line3", true},
      {Address::kLine4, 41, &errors::AddressLineTooLong, "Line4", true},
      {Address::kCity, 31, &errors::AddressCityTooLong, "City", false},
      {Address::kState, 21, &errors::AddressStateTooLong, "State", false},
      {Address::kPostalCode, 13, &errors::AddressPostalCodeTooLong, "Postal Code", false},
      {Address::kCountry, 31, &errors::AddressCountryTooLong, "Country", false},
  };
  // clang-format on
};

namespace {

const record::Parser<Address>& AddressParser() {
  static const record::Parser<Address> parser(AddressTable::Children, AddressTable::AlsoReads, "Address");
  return parser;
}

}  // namespace

Address::Address() = default;

Ref<pmErrors> Address::Errors() const {
  if (!errors_) errors_ = automation::New<pmErrors>();
  return errors_;
}

void Address::SetUserData(const automation::Variant& value) {
  if (!userData_) userData_ = std::make_unique<automation::Variant>();
  *userData_ = value;
}

bool Address::IsEmpty() const {
  for (const Text text : {kLine1, kLine2, kLine3, kCity, kState, kPostalCode, kCountry})
    if (!texts_.At(text).empty()) return false;
  return true;
}

void Address::SetLine1(const std::string& value) { record::Assign(*this, AddressTable::Line1, value); }
void Address::SetLine2(const std::string& value) { record::Assign(*this, AddressTable::Line2, value); }
void Address::SetLine3(const std::string& value) { record::Assign(*this, AddressTable::Line3, value); }

std::string Address::Line4() const {
  RequireVersion(AddressTable::Line4.setter.minVersion);
  return std::string(texts_.At(kLine4));
}

void Address::SetLine4(const std::string& value) { record::Assign(*this, AddressTable::Line4, value); }
void Address::SetCity(const std::string& value) { record::Assign(*this, AddressTable::City, value); }
void Address::SetState(const std::string& value) { record::Assign(*this, AddressTable::State, value); }
void Address::SetPostalCode(const std::string& value) { record::Assign(*this, AddressTable::PostalCode, value); }
void Address::SetCountry(const std::string& value) { record::Assign(*this, AddressTable::Country, value); }

void Address::Admit(const SetterRule& rule) {
  RequireVersion(rule.minVersion);
  if (objectState_ != foObjectStateNew) objectState_ = foObjectStateDirty;
}

// Errors is made only for an address that fails: most pass. Each field is
// read once: a line loses its leading line feed, then its length is checked.
bool Address::Validate() {
  if (errors_) errors_->Clear();
  if (objectState_ == foObjectStateClean) return true;
  for (const AddressTable::Limit& limit : AddressTable::Limits) {
    // A line pasted from a multi-line text can start with the line feed that ended the one before.
    if (limit.isLine && texts_.At(limit.text).starts_with('\n'))
      texts_.Set(limit.text, texts_.At(limit.text).substr(1));
    const std::string_view text = texts_.At(limit.text);
    // A text has no more characters than bytes: most pass without a count.
    if (text.size() > limit.length && automation::CharCount(text) > limit.length)
      Errors()->Add(*limit.error, std::string(limit.errorField));
  }
  return !errors_ || errors_->Count() == 0;
}

void Address::CopyAddress(const Ref<Address>& ToAddress) const {
  ToAddress->SetLine1(Line1());
  ToAddress->SetLine2(Line2());
  ToAddress->SetLine3(Line3());
  if (SessionReaches(AddressTable::Line4.setter.minVersion)) ToAddress->SetLine4(std::string(texts_.At(kLine4)));
  ToAddress->SetCity(City());
  ToAddress->SetState(State());
  ToAddress->SetPostalCode(PostalCode());
  ToAddress->SetCountry(Country());
}

namespace {

// The bytes of the texts of an aggregate's children: room enough for every
// text that reading it stores.
size_t TextBytesBelow(const RowNode& element) {
  size_t bytes = 0;
  std::string scratch;
  for (const RowNode& child : element.ChildElements()) bytes += child.TextIn(scratch).size();
  return bytes;
}

}  // namespace

// The texts read into an empty address take one block, made once for them
// all; an address read again (a stored record's answer) changes only the
// texts that differ, and one the product echoed takes no block at all.
int32_t Address::FromDom(const RowNode& element) {
  const bool empty = texts_.AllEmpty();
  if (empty) texts_.Reserve(TextBytesBelow(element));
  AddressParser().Read(*this, element);
  if (empty) texts_.Fit();
  objectState_ = foObjectStateClean;
  return 0;
}

bool Address::ReadsAlike(const RowNode& aggregate) const {
  if (userData_ || errors_) return false;
  std::array<std::string, kTexts> pieced;
  const AddressTable::Texts read = AddressTable::TextsRead(aggregate, pieced);
  for (uint8_t text = 0; text < kTexts; ++text)
    if (read[text] != texts_.At(text)) return false;
  return true;
}

int32_t Address::FromDom(const xmldom::Node& element) { return FromDom(RowRef::OfElement(element).Node()); }

// Each text is written from where it stands, without the walk of a record's
// body: an address has nothing else to write.
int32_t Address::ToXML(xmlBldr& builder) const {
  AddressTable::WriteChildren([&](const AddressTable::Field& field) { return field.IfAccessed()->view(*this); },
                              builder);
  return 0;
}

namespace {

void ReadAddress(Address& address, const RowNode& element) { address.FromDom(element); }
void CheckAddress(const RowNode& element) { AddressParser().Check(element); }
void CopyAddressFrom(Address& to, const Address& from) { from.CopyAddress(Ref<Address>(&to)); }
bool AddressReadsAlike(const automation::Object& address, const RowNode& aggregate) {
  return static_cast<const Address&>(address).ReadsAlike(aggregate);
}
// The owner enters the address's errors into its own under the address's label.
const pmErrors* ValidateAddress(Address& address) { return address.Validate() ? nullptr : address.Errors().get(); }

}  // namespace

const record::PartKind Address::kPartKind =
    record::PartKindOf<Address, &ReadAddress, &CopyAddressFrom, &ValidateAddress>()
        .CheckedBy(&CheckAddress)
        .WaitingWrittenBy(&AddressTable::WriteWaiting)
        .LetGoWhen(&AddressReadsAlike);

const automation::MemberTable* Address::Members() const noexcept {
  using namespace automation;
  using T = AddressTable;
  // clang-format off
  static const MemberTable table("Address", {
      Get<&Address::ObjectState>("ObjectState"),
      Get<&Address::Errors>("Errors"),
      Let<&Address::SetUserData>("UserData"),
      Get<&Address::UserData>("UserData"),
      Get<&Address::IsEmpty>("IsEmpty"),
      record::PropertyGetFirst<&T::Line1>(),
      record::PropertyGetFirst<&T::Line2>(),
      record::PropertyGetFirst<&T::Line3>(),
      Get<&Address::Line4>("Line4"),
      record::Let<&T::Line4>(),
      record::PropertyGetFirst<&T::City>(),
      record::PropertyGetFirst<&T::State>(),
      record::PropertyGetFirst<&T::PostalCode>(),
      record::PropertyGetFirst<&T::Country>(),
      Method<&Address::Validate>("Validate"),
      Method<&Address::CopyAddress>("CopyAddress"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
