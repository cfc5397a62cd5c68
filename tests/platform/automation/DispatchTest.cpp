/*
 * Checks calls and property assignments made by name on objects whose class describes its members
 * in a table. A call finds its entry there, converts the Variant arguments to the member
 * function's own parameter types, runs it, and hands back the result or an error that names the
 * member and class. Sample offers the member kinds under test, Relay starts a second assignment
 * while one is running, and Settable compares the two routes an assigned value can take. The last
 * tests create objects by their registered names.
 */
#include "platform/automation/Dispatch.h"

#include <array>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/automation/ClassRegistry.h"
#include "tests/support/ComErrors.h"

namespace pellamor::automation {
namespace {

enum Colour : int32_t { ColourRed = 1, ColourBlue = 2 };

// A small class with one member of every kind the components use.
class Sample : public Object {
public:
  int32_t Count() const { return static_cast<int32_t>(names_.size()); }
  // Positions count from 1, so 1 is taken off before the lookup; at() throws for a position
  // outside the list.
  std::string Item(const Variant& index) const { return names_.at(static_cast<size_t>(index.ToLong() - 1)); }
  std::string Name() const { return name_; }
  void SetName(std::string value) { name_ = std::move(value); }
  Ref<Sample> Partner() const { return partner_; }
  void SetPartner(Ref<Sample> value) { partner_ = std::move(value); }
  Colour Tint() const { return tint_; }
  void SetTint(Colour value) { tint_ = value; }
  // Adds a name; a left-out position means the end. Reports the new count
  // through its by-reference argument.
  bool Add(const std::string& name, std::optional<int32_t> position, int32_t& newCount) {
    // A given position must lie between 1 and Count() + 1, because it is turned straight into an
    // iterator: 1 inserts at the front, Count() + 1 at the end.
    auto at = position ? names_.begin() + (*position - 1) : names_.end();
    names_.insert(at, name);
    newCount = Count();
    return true;
  }
  Ref<Object> NewEnum() const {
    // The names are copied into the enumerator, so a later Add does not change a walk that has
    // begun.
    std::vector<Variant> all(names_.begin(), names_.end());
    return MakeEnumerator(std::move(all));
  }
  int32_t Total(BoundedArray<int32_t> values) const {
    int32_t sum = 0;
    for (int32_t v : values.Elements()) sum += v;
    return sum;
  }
  // Raises the platform's error `number`, or one that tells its own source
  // and description.
  void Refuse(int32_t number, std::optional<std::string> description) const {
    if (!description) throw RuntimeError(number);
    throw ComError(number, "Sample's own", *description);
  }

  // The table is built on the first call and shared by all instances. A property takes one entry
  // for reading and another for assigning under the same name, told apart by kind. The order of
  // entries is the slot order, which TableKeepsSlotOrder checks by index, so a new entry in the
  // middle shifts the slots after it.
  const MemberTable* Members() const noexcept override {
    // clang-format off
    static const MemberTable table("Sample", {
        Get<&Sample::Count>("Count"),
        Default(Method<&Sample::Item>("Item")),
        Get<&Sample::Name>("Name"),
        Let<&Sample::SetName>("Name"),
        Get<&Sample::Partner>("Partner"),
        Set<&Sample::SetPartner>("Partner"),
        Get<&Sample::Tint>("Tint"),
        Let<&Sample::SetTint>("Tint"),
        Method<&Sample::Add>("Add"),
        EnumeratorMember(Method<&Sample::NewEnum>("NewEnum")),
        Method<&Sample::Total>("Total"),
        Method<&Sample::Refuse>("Refuse"),
    });
    // clang-format on
    return &table;
  }

private:
  std::vector<std::string> names_;
  std::string name_;
  Ref<Sample> partner_;
  Colour tint_ = ColourRed;
};

using test_support::ErrorNumberOf;
using test_support::RaisesError;

TEST(Dispatch, TableKeepsSlotOrder) {
  Sample s;
  const auto& slots = s.Members()->Slots();
  ASSERT_EQ(slots.size(), 12u);
  EXPECT_EQ(slots[0].name, "Count");
  EXPECT_EQ(slots[3].kind, MemberKind::Let);
  EXPECT_EQ(slots[1].dispid, DispidValue);
  EXPECT_EQ(slots[9].dispid, DispidNewEnum);
}

TEST(Dispatch, NamesCompareWithoutCaseAndByRefArgumentsAreWrittenBack) {
  Ref<Sample> s = New<Sample>();
  // Missing() fills the optional position, and the last argument is the variable that receives the
  // new count, so it has to be read back from args after the call.
  Arguments args{Variant("Alpha"), Variant::Missing(), Variant(0)};
  EXPECT_TRUE(Invoke(*s, "ADD", args).ToBool());
  EXPECT_EQ(args[2].ToLong(), 1);

  // The position is an int16_t here and must be converted to the method's int32_t. Inserting Zulu
  // at 1 pushes Alpha to 2, which is why the default member returns Zulu for index 1 below.
  Arguments atFront{Variant("Zulu"), Variant(int16_t{1}), Variant()};
  Invoke(*s, "add", atFront);
  EXPECT_EQ(atFront[2].ToLong(), 2);
  EXPECT_EQ(Invoke(s, "count").ToLong(), 2);

  Arguments first{Variant(1)};
  EXPECT_EQ(InvokeDefault(*s, first).ToString(), "Zulu");
}

TEST(Dispatch, OptionalArgumentsMayBeLeftOffTheEnd) {
  Ref<Sample> s = New<Sample>();
  Arguments args{Variant("Alpha")};  // position and count left out
  // The list stops before newCount, a by-reference parameter that is not optional, so the call
  // fails. With Missing() holding the place of position, all three arguments are there and the
  // error number is 0.
  EXPECT_EQ(ErrorNumberOf([&] { Invoke(*s, "Add", args); }), errors::WrongArgumentCount);
  Arguments withCount{Variant("Alpha"), Variant::Missing(), Variant(0)};
  EXPECT_EQ(ErrorNumberOf([&] { Invoke(*s, "Add", withCount); }), 0);
}

TEST(Dispatch, PropertiesLetSetAndEnumerations) {
  Ref<Sample> s = New<Sample>();
  PutProperty(*s, "name", Variant("Brennick"));
  EXPECT_EQ(Invoke(s, "Name").ToString(), "Brennick");

  Ref<Sample> partner = New<Sample>();
  // The value is an object, so it goes to the Set entry. Comparing the pointers shows that the
  // same object comes back and not a copy.
  PutProperty(*s, "Partner", Variant(partner));
  EXPECT_EQ(Invoke(s, "Partner").ToObject().get(), partner.get());

  PutProperty(*s, "Tint", Variant(int32_t{ColourBlue}));
  EXPECT_EQ(s->Tint(), ColourBlue);
  EXPECT_EQ(Invoke(s, "Tint").ToLong(), ColourBlue);
}

// A class whose Name is assigned elsewhere than Sample's, and whose Echo
// assigns its value on to a Sample by name while it is being assigned.
class Relay : public Object {
public:
  explicit Relay(Ref<Sample> to = nullptr) : to_(std::move(to)) {}
  std::string Label() const { return label_; }
  void SetLabel(std::string value) { label_ = "relay " + value; }
  // The inner assignment runs first, so label_ keeps its old text if that one raises. to_ must be
  // set before Echo is assigned, though the constructor lets it be null.
  void SetEcho(const Variant& value) {
    PutProperty(*to_, "NAME", value);
    label_ = "echoed " + value.ToString();
  }
  const MemberTable* Members() const noexcept override {
    static const MemberTable table("Relay", {
        Get<&Relay::Label>("Name"),
        Let<&Relay::SetLabel>("Name"),
        Let<&Relay::SetEcho>("Echo"),
    });
    return &table;
  }

private:
  Ref<Sample> to_;
  std::string label_;
};

// Assignments by name are found once per table and spelling: the same name
// in any case, on objects of two classes in turn, on a table that lives
// shorter than the thread, and during another assignment, each reaches the
// member of its own object's table.
TEST(Dispatch, EveryAssignmentByNameReachesItsOwnClasssMember) {
  const Ref<Sample> sample = New<Sample>();
  const Ref<Relay> relay = New<Relay>(sample);
  // The last spelling repeats the first, so a name already looked up is used again after others.
  // Both classes are assigned in each round with different texts, so a member taken from the wrong
  // table would show in the result.
  for (const char* name : {"Name", "name", "NAME", "nAmE", "Name"}) {
    PutProperty(*sample, name, Variant(std::string("sample ") + name));
    PutProperty(*relay, name, Variant(std::string(name)));
    EXPECT_EQ(sample->Name(), std::string("sample ") + name);
    EXPECT_EQ(relay->Label(), std::string("relay ") + name);
  }
  PutProperty(*relay, "echo", Variant("Brennick"));
  EXPECT_EQ(sample->Name(), "Brennick");
  EXPECT_EQ(relay->Label(), "echoed Brennick");
  // 1e10 does not fit the int32_t behind Colour. The valid assignment that follows shows that a
  // failed conversion leaves the member usable.
  EXPECT_EQ(ErrorNumberOf([&] { PutProperty(*sample, "Tint", Variant(1e10)); }), errors::Overflow);
  PutProperty(*sample, "Tint", Variant(int32_t{ColourBlue}));
  EXPECT_EQ(sample->Tint(), ColourBlue);
  EXPECT_EQ(ErrorNumberOf([&] { PutProperty(*sample, "Nmae", Variant("x")); }), errors::MemberNotFound);

  // A table made and dropped in turn, as a class made at run time has: each
  // assignment reaches the member of the table it is made on.
  for (int round = 0; round < 3; ++round) {
    // Each round has its own string, and its table entry points to that string. A new table may
    // get the address of the one just freed, so a lookup remembered by address alone could write
    // to the string of an earlier round.
    std::string assigned;
    struct Passing : Object {
      explicit Passing(const MemberTable& table) : table_(table) {}
      const MemberTable* Members() const noexcept override { return &table_; }
      const MemberTable& table_;
    };
    // The entry's data pointer arrives as const void*. Casting the const away is valid because it
    // points to assigned, which is not const itself.
    const Invoker keep = [](Object&, Arguments& args, const void* data) {
      *static_cast<std::string*>(const_cast<void*>(data)) = args.at(0).ToString();
      return Variant();
    };
    const auto table = std::make_unique<MemberTable>(
        "Passing", std::initializer_list<Member>{Member{"Name", MemberKind::Let, keep, DispidNone, &assigned}});
    // Passing keeps only a reference to the table. Declared after the table, it is destroyed first
    // and never refers to a freed one.
    Passing passing(*table);
    PutProperty(passing, "Name", Variant(round));
    EXPECT_EQ(assigned, std::to_string(round));
  }
}

namespace {

// A class whose setters take their value in each way a member function can,
// and one indexed property.
class Settable : public Object {
public:
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& value) { caption_ = value; }
  std::optional<int32_t> Limit() const { return limit_; }
  void SetLimit(std::optional<int32_t> value) { limit_ = value; }
  Variant Tag() const { return tag_; }
  void SetTag(const Variant& value) { tag_ = value; }
  Ref<Sample> Partner() const { return partner_; }
  void SetPartner(const Ref<Sample>& value) { partner_ = value; }
  std::string Label(int32_t at) const { return labels_.at(static_cast<size_t>(at)); }
  void SetLabel(int32_t at, const std::string& value) { labels_.at(static_cast<size_t>(at)) = value; }
  // Puts the whole state into one string, so two objects can be compared at once, including after
  // a failed assignment. A new object gives "|none|empty|nothing|,".
  std::string Shown() const {
    return caption_ + "|" + (limit_ ? std::to_string(*limit_) : "none") + "|" +
           (tag_.IsObject() ? "object" : tag_.IsEmpty() ? "empty" : tag_.ToString()) + "|" +
           (partner_ ? partner_->Name() : "nothing") + "|" + labels_[0] + "," + labels_[1];
  }

  const MemberTable* Members() const noexcept override {
    // Tag is entered under both kinds with the same setter, because a plain value looks for a Let
    // entry and an object for a Set entry.
    static const MemberTable table("Settable", {
        MemberLine(Let<&Settable::SetCaption>("Caption")),
        MemberLine(Let<&Settable::SetLimit>("Limit")),
        MemberLine(Let<&Settable::SetTag>("Tag"), Set<&Settable::SetTag>("Tag")),
        MemberLine(Set<&Settable::SetPartner>("Partner")),
        MemberLine(Let<&Settable::SetLabel>("Label")),
    });
    return &table;
  }

private:
  std::string caption_;
  std::optional<int32_t> limit_;
  Variant tag_;
  Ref<Sample> partner_;
  std::array<std::string, 2> labels_;
};

}  // namespace

// An assignment by name hands a member that takes the value alone just the
// value, through its assigner, which does what its invoker does with the
// value as its one argument: the same value converted, the same error. A
// property with arguments of its own has no assigner and takes its list.
TEST(Dispatch, AnAssignmentDoesWhatTheMembersInvokerDoesWithTheValue) {
  const Ref<Sample> partner = New<Sample>();
  partner->SetName("Brennick");
  // The rows mix values that fit the setter's type, values that need converting, such as the text
  // 40 for a number, and values that must fail, such as the text lots or an enumerator given as
  // Partner.
  const std::pair<std::string_view, Variant> assignments[] = {
      {"Caption", Variant("Ledger")}, {"Caption", Variant(12)},       {"Caption", Variant::Null()},
      {"Limit", Variant("40")},       {"Limit", Variant::Missing()},  {"Limit", Variant("lots")},
      {"Limit", Variant(1e12)},       {"Tag", Variant(2.5)},          {"Tag", Variant(partner)},
      {"Partner", Variant(partner)},  {"Partner", Variant(MakeEnumerator({}))},
  };
  for (const auto& assignment : assignments) {
    const std::string_view name = assignment.first;
    const Variant& value = assignment.second;
    // Each route gets a new object, so what one leaves behind cannot hide a difference in the
    // other.
    const Ref<Settable> byName = New<Settable>();
    const Ref<Settable> byInvoker = New<Settable>();
    const Member* member = byInvoker->Members()->Find(name, value.IsObject() ? MemberKind::Set : MemberKind::Let);
    ASSERT_NE(member, nullptr) << name;
    EXPECT_NE(member->assign, nullptr) << name;
    Arguments args{value};
    // The invoker's error number, 0 if it raised nothing, is what the assignment by name must
    // match. No row states its own expected result, so a new row needs only a name and a value.
    const int32_t invoked = ErrorNumberOf([&] { (*member)(*byInvoker, args); });
    EXPECT_EQ(ErrorNumberOf([&] { PutProperty(*byName, name, value); }), invoked) << name;
    EXPECT_EQ(byName->Shown(), byInvoker->Shown()) << name;
  }
  // The call spells the name in lower case, but the error shows it as the table does.
  EXPECT_THAT([&] { PutProperty(*New<Settable>(), "limit", Variant("lots")); },
              RaisesError(errors::TypeMismatch, "Settable", "Type mismatch: 'Limit'"));

  const Ref<Settable> indexed = New<Settable>();
  EXPECT_EQ(indexed->Members()->Find("Label", MemberKind::Let)->assign, nullptr);
  // The index stands apart from the value in the call but comes first in the setter, which
  // receives 1 and then the text. Without an index the setter is one argument short.
  PutProperty(*indexed, "Label", Variant("second"), {Variant(1)});
  EXPECT_EQ(indexed->Label(1), "second");
  EXPECT_EQ(ErrorNumberOf([&] { PutProperty(*indexed, "Label", Variant(0)); }), errors::WrongArgumentCount);
}

TEST(Dispatch, ArraysConvertElementByElement) {
  Ref<Sample> s = New<Sample>();
  // The bounds are 1 to 3, and the elements are a whole number, a text and a double, each
  // converted on its own: 2 + 3 + 4 = 9.
  VariantArray values(1, 3);
  values(1) = Variant(2);
  values(2) = Variant("3");
  values(3) = Variant(4.0);
  EXPECT_EQ(Invoke(s, "Total", {Variant(values)}).ToLong(), 9);
}

// An array never sized reaches the method as one (here, a total of
// nothing), which decides what it means; the conversion raises nothing.
TEST(Dispatch, AnArrayNeverSizedReachesTheMethodUnsized) {
  Ref<Sample> s = New<Sample>();
  EXPECT_EQ(Invoke(s, "Total", {Variant(VariantArray())}).ToLong(), 0);
}

TEST(Dispatch, ForEachWalksTheEnumerator) {
  Ref<Sample> s = New<Sample>();
  for (const char* name : {"a", "b", "c"}) {
    Arguments args{Variant(name), Variant::Missing(), Variant(0)};
    Invoke(*s, "Add", args);
  }
  std::string seen;
  ForEach(*s, [&](const Variant& v) { seen += v.ToString(); });
  EXPECT_EQ(seen, "abc");
}

// Each error names what the caller asked for and comes from the object's
// class; an error that the member tells itself passes out as it is.
TEST(Dispatch, ErrorsOfLateBoundCalls) {
  Ref<Sample> s = New<Sample>();
  // An empty source means that there is no class to name: the reference is null, or the object has
  // no members.
  struct Case {
    const char* what;
    std::function<void()> call;
    int32_t number;
    std::string source;
    std::string description;
  };
  const Case cases[] = {
      {"unknown member", [&] { Invoke(s, "CompanyNmae"); }, errors::MemberNotFound, "Sample",
       "Object doesn't support this property or method: 'CompanyNmae'"},
      {"too many arguments", [&] { Invoke(s, "count", {Variant(1)}); }, errors::WrongArgumentCount, "Sample",
       "Wrong number of arguments or invalid property assignment: 'Count'"},
      {"argument of the wrong type", [&] { Invoke(s, "Total", {Variant("x")}); }, errors::TypeMismatch, "Sample",
       "Type mismatch: 'Total'"},
      {"object of the wrong class", [&] { PutProperty(*s, "Partner", Variant(MakeEnumerator({}))); },
       errors::TypeMismatch, "Sample", "Type mismatch: 'Partner'"},
      {"enumeration out of range", [&] { PutProperty(*s, "Tint", Variant(1e10)); }, errors::Overflow, "Sample",
       "Overflow: 'Tint'"},
      {"call on Nothing", [&] { Invoke(Ref<Object>(), "Count"); }, errors::ObjectVariableNotSet, "",
       "Object variable or With block variable not set: 'Count'"},
      {"let of a get-only property", [&] { PutProperty(*s, "Count", Variant(3)); }, errors::MemberNotFound,
       "Sample", "Object doesn't support this property or method: 'Count' cannot be assigned"},
      {"object without members", [&] { Invoke(Ref<Object>(MakeEnumerator({})), "Reset"); },
       errors::MemberNotFound, "", "Object doesn't support this property or method: 'Reset'"},
      {"default member of an object without members",
       [&] {
         // InvokeDefault takes its arguments by reference, so even an empty list needs a variable.
         Arguments none;
         InvokeDefault(*MakeEnumerator({}), none);
       },
       errors::MemberNotFound, "", "Object doesn't support this property or method: no default member"},
      {"For Each over an object without members", [&] { ForEach(*MakeEnumerator({}), [](const Variant&) {}); },
       errors::MemberNotFound, "", "Object doesn't support this property or method: no enumerator for For Each"},
      {"the platform's error from inside", [&] { Invoke(s, "Refuse", {Variant(9), Variant::Missing()}); },
       errors::SubscriptOutOfRange, "Sample", "Subscript out of range: 'Refuse'"},
      {"an error told by the member", [&] { Invoke(s, "Refuse", {Variant(9), Variant("Past the end")}); },
       errors::SubscriptOutOfRange, "Sample's own", "Past the end"},
      {"a number without a platform text", [&] { Invoke(s, "Refuse", {Variant(1000), Variant::Missing()}); }, 1000,
       "Sample", ""},
  };
  for (const Case& c : cases) EXPECT_THAT(c.call, RaisesError(c.number, c.source, c.description)) << c.what;
}

TEST(ClassRegistry, CreatesByProgIdWithoutRegardToCase) {
  // The registration outlives the created object and would be seen by later tests, so it is taken
  // back below, which also shows that the name can no longer be created.
  RegisterClass("Tests.Sample", &Create<Sample>);
  Ref<Object> created = CreateObject("TESTS.sample");
  ASSERT_TRUE(created.As<Sample>());
  EXPECT_TRUE(IsClassRegistered("tests.SAMPLE"));

  UnregisterClass("Tests.Sample");
  EXPECT_EQ(ErrorNumberOf([] { CreateObject("Tests.Sample"); }), errors::CannotCreateObject);
  EXPECT_EQ(ErrorNumberOf([] { CreateObject("No.Such.Class"); }), errors::CannotCreateObject);
}

TEST(ClassRegistry, MissingClassIsNamedInTheError) {
  EXPECT_THAT([] { CreateObject("No.Such.Class"); },
              RaisesError(errors::CannotCreateObject, "CreateObject",
                          "ActiveX component can't create object: 'No.Such.Class'"));
}

}  // namespace
}  // namespace pellamor::automation
