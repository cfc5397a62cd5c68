// The save files alone: the window a save takes, what a loaded record
// becomes and where it is placed, and a file that cannot be read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "pellamor/base/RowNode.h"
#include "pellamor/base/SaveFiles.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/system/TextFile.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/ExampleList.h"
#include "tests/pellamor/base/ListCollectionTestSupport.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using example::ExampleRecord;
using engine_test::Ret;
using testing::StartsWith;

// From a DOM element or a row.
template <class Element> Ref<Record> ReadRecord(const Element& ret) {
  auto record = New<ExampleRecord>();
  record->ParseRet(ret);
  return record;
}

// The example list's record type, keyed as each test says.
const RecordType& kType = example::ExamplePolicy().type;

// A file's rows, each checked by a record that reads none and read into a
// record of its own when first needed.
const MemberSet::RowLoading kExampleRows{[](const MemberSet::LoadedRow& row) { return ReadRecord(row.row); },
                                         [](const RowNode& row) { return New<ExampleRecord>()->CheckRow(row); }};

class SaveFilesTest : public test_support::SessionTest, protected engine_test::SaveFileFolder {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    xmldom::Document document = xmldom::Document::New();
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      ASSERT_TRUE(document.LoadXml(Ret(name, std::string("80-") + name)));
      members.AddUnderOwnKey(ReadRecord(document.DocumentElement()));
    }
  }

  static constexpr Keys kKeys{};
  MemberSet members{kType.name, kKeys};
  Ref<xmlBldr> builder = New<xmlBldr>();
};

TEST_F(SaveFilesTest, TheWindowChoosesTheMembersAndTheirPositionsStay) {
  const struct {
    SaveWindow window;
    std::vector<std::string> ids;
  } cases[] = {
      {{0, 0}, {"1", "2", "3", "4", "5"}},
      {{2, 3}, {"2", "3"}},
      {{4, 0}, {"4", "5"}},
      {{0, 1}, {"1"}},
  };
  const SaveFiles files(kType, kKeys, SavedRecords::LoadAsNew);
  for (const auto& c : cases) {
    EXPECT_EQ(files.Save(members, *builder, c.window, FilePath("window.xml")), 0);
    EXPECT_EQ(SavedRequestIDs(FilePath("window.xml")), c.ids) << c.window.start << ".." << c.window.end;
  }
}

// A second save of unchanged members joins the saved forms they kept: the
// same bytes, and no record writes its saved form again until it changes.
TEST_F(SaveFilesTest, ASaveAgainJoinsTheSavedFormsOfUnchangedMembers) {
  const SaveFiles files(kType, kKeys, SavedRecords::LoadAsNew);
  files.Save(members, *builder, {}, FilePath("first.xml"));
  const int32_t written = ExampleRecord::WrittenBodies();
  files.Save(members, *builder, {}, FilePath("second.xml"));
  EXPECT_EQ(ExampleRecord::WrittenBodies(), written);
  EXPECT_EQ(winsys::ReadTextFile(FilePath("second.xml")), winsys::ReadTextFile(FilePath("first.xml")));

  members.At(2)->SetProperty("Phone", "555-0100");
  files.Save(members, *builder, {}, FilePath("third.xml"));
  EXPECT_EQ(ExampleRecord::WrittenBodies(), written + 1);
  EXPECT_THAT(winsys::ReadTextFile(FilePath("third.xml")), testing::HasSubstr("<Phone>555-0100</Phone>"));
}

// A file far longer than the piece a save writes out at a time: the save
// writes it into its file as it is made, and the file holds the same bytes
// that a builder writes whole.
class LongSaveFilesTest : public SaveFilesTest {
protected:
  void SetUp() override {
    SaveFilesTest::SetUp();
    std::string rets;
    const std::string longName(300, 'n');
    for (int32_t id = 1; id <= kRecords; ++id)
      rets += engine_test::Ret(longName + std::to_string(id), "80-" + std::to_string(id));
    engine_test::LoadRets(many, rets);
  }

  // The save file's text, written whole by a builder of its own.
  std::string WrittenWhole() {
    const Ref<xmlBldr> whole = New<xmlBldr>();
    whole->IOClear();
    int32_t position = 0;
    for (const Ref<Record>& record : many) whole->InsertQueryRs(record, ++position);
    whole->SaveToFile(FilePath("whole.xml"));
    return winsys::ReadTextFile(FilePath("whole.xml"));
  }

  static constexpr int32_t kRecords = 6000;  // about 2.4 MB of saved forms
  MemberSet many{kType.name, kKeys};
};

TEST_F(LongSaveFilesTest, ALongFileWrittenAsItIsMadeHoldsTheBytesWrittenWhole) {
  EXPECT_EQ(SaveFiles(kType, kKeys, SavedRecords::LoadAsNew).Save(many, *builder, {}, FilePath("long.xml")), 0);
  const std::string saved = winsys::ReadTextFile(FilePath("long.xml"));
  EXPECT_GT(saved.size(), 2u * 1024u * 1024u);
  EXPECT_EQ(saved, WrittenWhole());
}

// A record that cannot be written, after much of the file was written out,
// raises; the file saved before stays whole and no temporary file is left.
TEST_F(LongSaveFilesTest, ASaveThatFailsPartWayLeavesTheFileBeforeItWhole) {
  const SaveFiles files(kType, kKeys, SavedRecords::LoadAsNew);
  files.Save(members, *builder, {}, FilePath("kept.xml"));
  const std::string before = winsys::ReadTextFile(FilePath("kept.xml"));
  many.At(kRecords - 1)->SetProperty("Phone", "555\x01");
  EXPECT_EQ(test_support::ErrorNumberOf([&] { files.Save(many, *builder, {}, FilePath("kept.xml")); }),
            errors::UnstorableText.number);
  EXPECT_EQ(winsys::ReadTextFile(FilePath("kept.xml")), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()),
            1);
}

// The saved forms of a long save, kept in blocks they share, are joined by
// the save after it while their records are unchanged; a record changed in
// between writes its new form, and the file holds what a builder writes whole.
TEST_F(LongSaveFilesTest, ASaveAgainJoinsTheFormsOfALongSaveAndWritesAChangedRecordAnew) {
  const SaveFiles files(kType, kKeys, SavedRecords::LoadAsNew);
  files.Save(many, *builder, {}, FilePath("first.xml"));
  many.At(kRecords / 2)->SetProperty("Phone", "555-0100");
  const int32_t written = ExampleRecord::WrittenBodies();
  files.Save(many, *builder, {}, FilePath("second.xml"));
  EXPECT_EQ(ExampleRecord::WrittenBodies(), written + 1);
  const std::string second = winsys::ReadTextFile(FilePath("second.xml"));
  EXPECT_THAT(second, testing::HasSubstr("<Phone>555-0100</Phone>"));
  EXPECT_EQ(second, WrittenWhole());
}

// A save that failed part way keeps the forms of the records it wrote, each
// as its record stands, and none of the record that raised: once that record
// is mended, the next save writes it and those after it, and joins the rest.
TEST_F(LongSaveFilesTest, ASaveAfterOneThatFailedWritesWhatTheRecordsHoldNow) {
  const SaveFiles files(kType, kKeys, SavedRecords::LoadAsNew);
  many.At(kRecords - 1)->SetProperty("Phone", "555\x01");
  EXPECT_EQ(test_support::ErrorNumberOf([&] { files.Save(many, *builder, {}, FilePath("mended.xml")); }),
            errors::UnstorableText.number);
  many.At(kRecords - 1)->SetProperty("Phone", "555-0101");
  const int32_t written = ExampleRecord::WrittenBodies();
  files.Save(many, *builder, {}, FilePath("mended.xml"));
  EXPECT_EQ(ExampleRecord::WrittenBodies(), written + 2);
  EXPECT_EQ(winsys::ReadTextFile(FilePath("mended.xml")), WrittenWhole());
}

// A loaded record becomes what SavedRecords says, and Keys places it.
TEST_F(SaveFilesTest, ALoadedRecordIsMarkedAndPlacedAsThePolicySays) {
  static constexpr Keys byPosition{.mode = Keys::Mode::Position, .place = [](Record& record, int32_t position) {
    record.SetName(std::to_string(position) + "~");
  }};
  const std::string file = FilePath("list.xml");
  SaveFiles(kType, kKeys, SavedRecords::LoadAsNew).Save(members, *builder, {2, 3}, file);
  const struct {
    const char* what;
    const Keys& keys;
    SavedRecords saved;
    foEnumObjectState state;
    std::vector<std::string> names;
  } cases[] = {
      {"LoadAsNew", kKeys, SavedRecords::LoadAsNew, foObjectStateNew, {"B", "C"}},
      {"LoadAsRead", kKeys, SavedRecords::LoadAsRead, foObjectStateClean, {"B", "C"}},
      {"placed by position", byPosition, SavedRecords::LoadAsNew, foObjectStateNew, {"1~", "2~"}},
  };
  for (const auto& c : cases) {
    const MemberSet loaded = SaveFiles(kType, c.keys, c.saved).Load(file, kExampleRows);
    std::vector<std::string> names;
    for (const Ref<Record>& record : loaded) {
      names.push_back(record->Name());
      EXPECT_EQ(record->ObjectState(), c.state) << c.what;
    }
    EXPECT_EQ(names, c.names) << c.what;
  }
}

TEST_F(SaveFilesTest, ARecordThatCannotBeReadRaisesFromTheTypeNamingItsPosition) {
  const std::string file = FilePath("damaged.xml");
  winsys::WriteTextFile(file, "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\">"
                              "<ShipMethodQueryRs requestID = \"1\">" + Ret("Bolt", "80-2") + "</ShipMethodQueryRs>"
                              "<ShipMethodQueryRs requestID = \"2\"><CustomerRet/></ShipMethodQueryRs>"
                              "</FWXMLMsgsRq></Pellamor>");
  try {
    SaveFiles(kType, kKeys, SavedRecords::LoadAsNew).Load(file, kExampleRows);
    ADD_FAILURE() << "the damaged file loaded";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Number(), errors::SaveFileUnreadable.number);
    EXPECT_EQ(e.Source(), "ExampleRecord");
    EXPECT_THAT(e.Description(), StartsWith("The save file could not be read: record 2: it holds no ShipMethodRet"));
  }
}

// A block holds one record; one that a save file of another writer holds
// beside it is no member.
TEST_F(SaveFilesTest, ABlockGivesItsFirstRecordAlone) {
  const std::string file = FilePath("two.xml");
  winsys::WriteTextFile(file, "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\">"
                              "<ShipMethodQueryRs requestID = \"1\">" + Ret("Bolt", "80-2") + Ret("Nail", "80-3") +
                              "</ShipMethodQueryRs><ShipMethodQueryRs requestID = \"2\">" + Ret("Crate", "80-4") +
                              "</ShipMethodQueryRs></FWXMLMsgsRq></Pellamor>");
  const MemberSet loaded = SaveFiles(kType, kKeys, SavedRecords::LoadAsNew).Load(file, kExampleRows);
  std::vector<std::string> listIDs;
  for (const Ref<Record>& record : loaded) listIDs.push_back(record->ListID());
  EXPECT_EQ(listIDs, (std::vector<std::string>{"80-2", "80-4"}));
}

}  // namespace

// ---- The same on the example list ----

namespace engine_test {
namespace {

TEST_F(ListCollectionSaveFiles, TheWindowChoosesTheMembersAndTheirPositionsStay) {
  Load({"A", "B", "C", "D", "E"});
  const struct {
    int32_t start;
    int32_t end;
    std::vector<std::string> ids;
  } cases[] = {
      {0, 0, {"1", "2", "3", "4", "5"}},
      {2, 3, {"2", "3"}},
      {4, 0, {"4", "5"}},
  };
  for (const auto& c : cases) {
    list->SetXMLSaveStart(c.start);
    list->SetXMLSaveEnd(c.end);
    const std::string file = FilePath("window.xml");
    EXPECT_EQ(list->SaveToXml(file), 0);
    EXPECT_EQ(SavedRequestIDs(file), c.ids) << c.start << ".." << c.end;
  }
}

TEST_F(ListCollectionSaveFiles, ALoadedFileGivesNewRecordsThatACommitAdds) {
  Load({"A &amp; B", "5 \xE2\x82\xAC"});
  const std::string file = FilePath("list.xml");
  list->SaveToXml(file);
  EXPECT_THAT(winsys::ReadTextFile(file), testing::HasSubstr("<Name>5 &#128;</Name>"));

  const auto loaded = New<ExampleList>();
  EXPECT_EQ(loaded->LoadFromXml(file), nullptr);
  ASSERT_EQ(loaded->Count(), 2);
  EXPECT_EQ(loaded->Item(Variant(1))->Name(), "A & B");
  EXPECT_EQ(loaded->Item(Variant(2))->Name(), "5 \xE2\x82\xAC");
  EXPECT_EQ(loaded->Item(Variant(2))->ListID(), "80-2");
  EXPECT_EQ(loaded->Item(Variant(2))->ObjectState(), foObjectStateNew);
  EXPECT_THAT(loaded->Item(Variant(2))->CollectionKey(), StartsWith("Pending"));
  EXPECT_EQ(loaded->loads, 1);

  ListPolicy items = example::ExamplePolicy();
  items.savedRecords = SavedRecords::LoadAsRead;
  const auto clean = New<ExampleList>(items);
  clean->LoadFromXml(file);
  EXPECT_EQ(clean->Item(Variant("A & B"))->ObjectState(), foObjectStateClean);
}

TEST_F(ListCollectionSaveFiles, AFileThatHoldsNoSaveFileRaisesAndKeepsTheMembers) {
  Load({"Acme"});
  winsys::WriteTextFile(FilePath("broken.xml"), "<Pellamor><FWXMLMsgsRq>");
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {FilePath("missing.xml"), "cannot read " + FilePath("missing.xml") + ": No such file or directory"},
      {FilePath("broken.xml"), ""},
  };
  for (const auto& c : cases) {
    try {
      list->LoadFromXml(c.file);
      ADD_FAILURE() << c.file << " loaded";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Number(), errors::SaveFileUnreadable.number);
      EXPECT_THAT(e.Description(), StartsWith(std::string("The save file could not be read: ") + c.reason));
    }
    EXPECT_THAT(Keys(), ElementsAre("Acme"));
  }
}

// The file is read into a member set of its own, which replaces the members
// only once every record was read; the error names the record that stopped it.
TEST_F(ListCollectionSaveFiles, ADamagedOrForeignSaveFileRaisesNamingTheRecordAndKeepsTheMembers) {
  Load({"Acme"});
  const auto block = [](int id, const std::string& ret) {
    return "<ShipMethodQueryRs requestID = \"" + std::to_string(id) + "\">" + ret + "</ShipMethodQueryRs>";
  };
  const std::string good = block(1, Ret("Bolt", "80-2"));
  const struct {
    const char* what;
    std::string blocks;
    const char* reason;
  } cases[] = {
      {"a damaged record", good + block(2, "<ShipMethodRet><JobStatus>NoSuchStatus</JobStatus></ShipMethodRet>"),
       "record 2: "},
      {"a damaged record between good ones",
       good + block(2, "<ShipMethodRet><JobStatus>NoSuchStatus</JobStatus></ShipMethodRet>") +
           block(3, Ret("Crate", "80-3")),
       "record 2: "},
      {"another record type", block(1, "<CustomerRet><Name>Bolt</Name></CustomerRet>"),
       "record 1: it holds no ShipMethodRet"},
      {"a block without its record", good + block(2, "<!-- nothing -->"), "record 2: it holds no ShipMethodRet"},
  };
  for (const auto& c : cases) {
    winsys::WriteTextFile(FilePath("damaged.xml"), "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\">" +
                                                       c.blocks + "</FWXMLMsgsRq></Pellamor>");
    try {
      list->LoadFromXml(FilePath("damaged.xml"));
      ADD_FAILURE() << c.what << " loaded";
    } catch (const ComError& e) {
      EXPECT_EQ(e.Number(), errors::SaveFileUnreadable.number) << c.what;
      EXPECT_THAT(e.Description(), StartsWith(std::string("The save file could not be read: ") + c.reason)) << c.what;
    }
    EXPECT_THAT(Keys(), ElementsAre("Acme")) << c.what;
    EXPECT_EQ(list->Item(Variant(1))->ObjectState(), foObjectStateClean) << c.what;
  }
  EXPECT_EQ(list->loads, 1);  // only the query's
}

}  // namespace
}  // namespace engine_test
}  // namespace pellamor
