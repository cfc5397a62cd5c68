// The company file: one SQLite database holding everything the product knows
// about one company. This class opens it (or creates a new, empty company
// when asked to), and keeps the company-wide parts: the host record, the
// company record and preferences, the activity times, the application's
// permissions and the counters behind identifiers and edit sequences.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/fenwold/HostSettings.h"
#include "platform/fenwold/SqliteNames.h"

namespace pellamor::fenwold {

struct PELLAMOR_API CompanyActivity {
  std::optional<std::string> lastRestoreTime;  // "yyyy-mm-ddThh:mm:ss"
  std::optional<std::string> lastCondenseTime;
};

// How a company file is opened: only when it is there, or made as a new
// company when it is not.
enum class Opening { Existing, CreateIfMissing };

// The error of opening, as Existing, a path where no company file is: no
// file, or an empty one.
class PELLAMOR_API NoCompanyFile : public DatabaseError {
public:
  using DatabaseError::DatabaseError;
};

// What keeps the file at path from opening as a company file, as a sentence
// that names the file: no file, a folder, an empty file, another program's
// file or a company of a newer version; nothing when it opens as one. It
// only reads the file, and leaves nothing beside it.
PELLAMOR_API std::optional<std::string> CompanyFileProblem(const std::filesystem::path& path);

// Whether this process may write the file. A session on a file that it may
// not write reads it without changing it or leaving anything beside it.
PELLAMOR_API bool MayWrite(const std::filesystem::path& path);

class PELLAMOR_API CompanyFile {
public:
  // Opens the file at path. A path where no file is, or an empty file, is no
  // company file (NoCompanyFile), unless the opening creates one: then a new
  // company named after the file is made there. DatabaseError when the file
  // is not a company file or cannot be opened or created; a file that is
  // refused is not written to. A file that this process may not write is
  // opened for reading only.
  explicit CompanyFile(const std::filesystem::path& path, Opening opening = Opening::Existing);

  Database& Db() { return db_; }

  // For a company that nobody uses before it is written whole, and that is
  // thrown away when it is not (the sample company, written beside the file
  // it replaces): its commits no longer wait for the disk. MakeDurable, once
  // it is whole, waits for the disk once, before the file is moved into place.
  void DeferSyncs();
  // Writes every commit from the write-ahead log into the file itself and
  // syncs it; commits wait for the disk again from then on. DatabaseError
  // when another connection keeps that from finishing.
  void MakeDurable();

  HostSettings Host();
  void SetHost(const HostSettings& host);

  // The company record and the preferences, each as its Ret element.
  std::string CompanyRet();
  void SetCompanyRet(std::string_view ret);
  // The month the fiscal year begins in (1 to 12), as the company record's
  // FirstMonthFiscalYear names it; January when it names none.
  int FirstMonthOfFiscalYear();
  std::string PreferencesRet();
  void SetPreferencesRet(std::string_view ret);
  CompanyActivity Activity();
  void SetActivity(const CompanyActivity& activity);

  // Whether the connected application may read and change records of a type.
  bool MayUse(std::string_view recordType);
  void SetPermission(std::string_view recordType, bool allowed);

  // A new ListID: a running number and the time it was given out.
  std::string NewListId(automation::Date now);
  // A new edit sequence, different from every one given out before.
  std::string NewEditSequence();

private:
  void BringUpToDate();
  void CreateCompany(automation::Date now);
  void UpgradeFromOlderSchema();
  // Gives each stocked item of a file whose stock its records alone held the
  // stock moves its purchases, adjustments and sales made, and the rest of its
  // quantity on hand, at its average cost, as the opening move of its stock;
  // each asset account of such items is brought to what they are worth,
  // against Opening Balance Equity, so that the books hold the stock the items do.
  void SeedOpeningStock();
  // Posts, under the account's ListID, what takes the balance of the asset
  // account to worth, dated `dated`, against Opening Balance Equity.
  void OpenStockAccount(const std::string& accountId, int64_t worth, const std::string& dated);
  // Marks the item lines of the documents made from orders in a file whose
  // lines did not remember the order lines they were made from: they take
  // and give back by their item (KeepTakingByItem).
  void KeepOlderDocumentsTakingByItem();
  bool HasStockMoves();
  bool HasVoidedColumn();
  // Marks as voided each transaction of a file of an older schema whose
  // memo its void marked.
  void MarkVoidsOfOlderSchema();
  // Gives the undeposited funds of a file of an older schema, which the
  // product found by their name, their SpecialAccountType.
  void MarkUndepositedFunds();
  int64_t NextCounter(std::string_view name);

  std::filesystem::path path_;
  sqlite::OpenMode mode_;
  Database db_;
};

}  // namespace pellamor::fenwold
