// The database export writing any query response into a Jet file that holds
// the standard tables, in overwrite mode with a transaction. The first byte
// of the input picks the table the response is written to, the rest is the
// response. The export writes its rows, or it raises and rolls back: the
// table then holds the rows it held before.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/DatabaseExport.h"
#include "pellamor/dbexport/ExportSchema.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/xml/Dom.h"

using namespace pellamor;

namespace {

// A table of each shape: a list, the index tables of the mixed responses, a
// transaction with lines, a record with aggregates of its own.
constexpr const char* kTables[] = {"Customer", "Items", "Terms", "Entity", "JournalEntry", "Invoice", "Employee"};

// The database, made once with the standard tables; the export reaches it by
// its path and the target reads it through a connection of its own.
class ExportDatabase {
public:
  ExportDatabase() : file_((folder_.Path() / "export.mdb").string()), db_(automation::New<ado::Connection>()) {
    std::ofstream(file_).close();  // an empty file is an empty database
    db_->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file_);
    CreateExportTables(*db_, StandardExportSchema());
  }

  const std::string& File() const noexcept { return file_; }

  std::string RowCount(const std::string& table) const {
    const auto recordset = automation::New<ado::Recordset>();
    recordset->Open("SELECT COUNT(*) FROM " + table, db_);
    return recordset->GetFields()->Item(0)->Value().ToString();
  }

private:
  fuzz_support::ScratchFolder folder_{"export-rows"};
  std::string file_;
  automation::Ref<ado::Connection> db_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ExportDatabase database;
  if (size == 0) return 0;
  const std::string table = kTables[data[0] % std::size(kTables)];
  xmldom::Document response = xmldom::Document::New();
  if (!response.LoadXml(fuzz_support::TextOf(data + 1, size - 1))) return 0;

  Session().databaseMode = 1;  // overwrite
  Session().dbUseTransactions = true;
  const std::string before = database.RowCount(table);
  try {
    GenMakeDBRecs(FirstResponseElement(response), database.File(), table);
  } catch (const automation::ComError&) {
    if (database.RowCount(table) != before) std::abort();  // a failed export left rows behind or lost some
  }
  return 0;
}
