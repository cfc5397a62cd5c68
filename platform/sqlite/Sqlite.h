// A thin layer over SQLite for the company file and the link database: one
// connection, statements that are prepared once and reused, and values
// always passed as bound parameters.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/automation/Export.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pellamor::sqlite {

// A failure of the database engine: a file that is not a company file, a
// full disk, a broken constraint that the product's own checks should have
// caught.
class PELLAMOR_API DatabaseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A write that a unique key or another constraint of the file refuses.
class PELLAMOR_API ConstraintViolation : public DatabaseError {
public:
  using DatabaseError::DatabaseError;
};

// A statement that waited its while for a lock that another connection
// holds on the file, and did not get it.
class PELLAMOR_API FileInUse : public DatabaseError {
public:
  using DatabaseError::DatabaseError;
};

// A read transaction of a connection that reads the file as it stands,
// during which a writer changed the file: what it read may hold parts of two
// commits.
class PELLAMOR_API FileChangedWhileRead : public DatabaseError {
public:
  using DatabaseError::DatabaseError;
};

class PELLAMOR_API Statement {
public:
  Statement(sqlite3* db, std::string_view sql);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Parameters count from 1, as in SQLite.
  Statement& Bind(int index, std::string_view value);
  // Text that stays unchanged where it is until the statement is reset:
  // bound without a copy.
  Statement& BindUncopied(int index, std::string_view value);
  Statement& Bind(int index, int64_t value);
  Statement& BindReal(int index, double value);
  Statement& BindNull(int index);

  // Advances to the next row; false when there is none left.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();
  // Back to the start, bindings cleared, ready for the next use.
  void Reset();

  std::string Text(int column) const;
  int64_t Integer(int column) const;
  bool IsNull(int column) const;
  // Whether the current row holds a whole number in column, as SQLite
  // stores it (not as the column is declared).
  bool HoldsInteger(int column) const;

  // What the statement's result columns are, known before any row is read:
  // their names, the types that their table declares (empty for an
  // expression) and, for a column of a table, that table and the column's
  // own name there.
  int ColumnCount() const;
  std::string ColumnName(int column) const;
  std::string DeclaredType(int column) const;
  std::string TableOf(int column) const;
  std::string ColumnOfTable(int column) const;

private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// A statement from the connection's cache, reset again when the use ends, so
// that the next user finds it fresh.
class PELLAMOR_API CachedStatement {
public:
  explicit CachedStatement(Statement& statement) : statement_(statement) {}
  CachedStatement(const CachedStatement&) = delete;
  CachedStatement& operator=(const CachedStatement&) = delete;
  ~CachedStatement() { statement_.Reset(); }

  Statement* operator->() const { return &statement_; }
  Statement& operator*() const { return statement_; }

private:
  Statement& statement_;
};

// How a database file is opened. A file that the opening creates is readable
// and writable by its owner alone, and so are the journal and write-ahead log
// files that SQLite makes beside it, which take the file's permissions.
enum class OpenMode {
  CreateWhenMissing,
  ExistingOnly,
  // For reading only a file that others may be writing; no change can be
  // made through the connection. While the file's log and the log's index
  // are beside it, the connection shares them with the connections that
  // write it and sees their commits. Without them, nobody has the file open,
  // and it is read as it stands; each read transaction reads it anew once it
  // has changed or a writer has opened it, holds the file as a reader holds
  // it (no writer's closing takes the log away meanwhile), and fails with
  // FileChangedWhileRead when a writer opened or changed the file while it
  // read: ReadWhole reads it again.
  ReadOnly,
  // For reading only a file that nobody changes while it is open: SQLite
  // takes no lock on it and makes no file beside it. The commits of a log
  // beside it are read, without the log's index.
  ReadOnlyUnchanging,
};

// Whether a symbolic link at a file's path is opened as the file it names,
// or refused: a program's own file in a folder others may write (a link
// placed there by another user would have the program write where the link
// points).
enum class Links { Followed, Refused };

// Called as a connection opens its file, after it has looked at the files
// beside it: a test stands in there for another program that opens or
// closes the file at that moment. Null for none; returns the hook it
// replaces.
using OpeningHook = void (*)(const std::filesystem::path& file);
PELLAMOR_API OpeningHook SetOpeningHook(OpeningHook hook) noexcept;

// Called each time a statement steps to a row: a test stands in there for
// another program that writes the file while it is being read. Null for
// none; returns the hook it replaces.
using SteppingHook = void (*)();
PELLAMOR_API SteppingHook SetSteppingHook(SteppingHook hook) noexcept;

// How long a statement waits for another connection's lock before it fails
// as busy, unless the connection is opened with another wait.
inline constexpr std::chrono::milliseconds kDefaultBusyTimeout{10'000};

class PELLAMOR_API Database {
public:
  // Opens the database file; a missing one is created (CreateWhenMissing),
  // or refused with DatabaseError. Every statement waits busyTimeout at most
  // for another connection's lock, the one that the opening runs among them.
  explicit Database(const std::filesystem::path& file, OpenMode mode = OpenMode::CreateWhenMissing,
                    std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout, Links links = Links::Followed);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  void Execute(std::string_view sql);
  // The number of rows that the last INSERT, UPDATE or DELETE changed.
  int64_t Changes() const;
  // Whether a transaction is open on the connection.
  bool InTransaction() const;
  // Whether the file the connection reads and writes is no longer the one at
  // its path: removed, or replaced by another file (a new inode there). Its
  // changes then reach no file that a later opening of the path would find.
  bool FileMoved() const;
  // The cached statement for sql. A statement serves one use at a time: a
  // caller that needs the same text again while still stepping through its
  // rows must finish (or copy) them first.
  CachedStatement Cached(const std::string& sql);
  // A statement of its own, for text built at run time.
  std::unique_ptr<Statement> Prepare(std::string_view sql);

  // Called as a read transaction begins, when no statement is in use. A
  // ReadOnly connection holds the file as a reader holds it until EndRead;
  // one that reads the file as it stood when it was opened opens it anew
  // when it no longer stands so, and one whose last opening failed opens
  // again.
  void BeginRead();
  // Called as a read transaction ends: lets the file go.
  void EndRead();
  // Whether, during the last read transaction, a writer opened or changed
  // the file that the connection reads as it stood.
  bool ChangedWhileRead() const noexcept { return changedWhileRead_; }
  std::chrono::milliseconds BusyTimeout() const noexcept { return busyTimeout_; }
  const std::filesystem::path& File() const noexcept { return file_; }

private:
  // What tells that a file read as it stands has changed since, or that a
  // writer has opened it (its log, then the log's index, appear beside it).
  struct FileState {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t changedNanoseconds = 0;
    bool logBeside = false;
    bool logIndexBeside = false;
    bool operator==(const FileState&) const = default;
  };
  static FileState StateOf(const std::filesystem::path& file);

  void Open();
  // One opening, of a ReadOnly connection as state says the file stands.
  void OpenAsFound(const std::optional<FileState>& state);
  void Close();

  std::filesystem::path file_;
  OpenMode mode_;
  std::chrono::milliseconds busyTimeout_;
  Links links_;
  // Set for a ReadOnly connection that reads the file as it stands.
  std::optional<FileState> readAsItStood_;
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
  // The descriptor through which a ReadOnly connection holds the file during
  // a read transaction, -1 outside one.
  int heldForReading_ = -1;
  bool changedWhileRead_ = false;
};

// What a transaction does with the file.
enum class Access { Read, Write };

// The transaction of one request. One that writes takes the file's write
// lock at once, so that two sessions writing the same file wait for each
// other instead of failing half-way; one that reads takes no lock that a
// writer waits for, and sees the file as it was when it began. Its changes
// are kept by Commit and undone when it ends without.
//
// A read transaction's Commit raises FileChangedWhileRead when the file
// changed under a connection that reads it as it stands.
class PELLAMOR_API Transaction {
public:
  explicit Transaction(Database& db, Access access = Access::Write);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  void Commit();

private:
  void End() noexcept;

  Database& db_;
  Access access_;
  bool open_ = true;
};

// Runs read, which reads db in a read transaction of its own that it
// commits, and gives what it gives. A read that failed because the file
// changed under it (a writer wrote pages it was reading) is run again, on the
// file as it then stands, for at most the connection's busy timeout: what it
// gives is what one commit left, never parts of two.
template <typename Read> auto ReadWhole(Database& db, Read&& read) -> decltype(read()) {
  const auto giveUp = std::chrono::steady_clock::now() + db.BusyTimeout();
  for (;;) {
    try {
      return read();
    } catch (const DatabaseError&) {
      if (!db.ChangedWhileRead() || std::chrono::steady_clock::now() >= giveUp) throw;
    }
  }
}

// "?, ?, ?": the placeholders of an IN list of count values.
PELLAMOR_API std::string SqlPlaceholders(size_t count);

// A savepoint inside a transaction: its changes stay when Release is called, and are undone when
// it ends without (an exception, an error status).
class PELLAMOR_API Savepoint {
public:
  Savepoint(Database& db, std::string name);
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  ~Savepoint();

  void Release();

private:
  Database& db_;
  std::string name_;
  bool open_ = true;
};

}  // namespace pellamor::sqlite
