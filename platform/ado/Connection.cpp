/*
 * Turns a connection string or a file path into a Backend and passes statements and transactions
 * on to it. Holding a backend is what makes the connection open: Opened() guards the calls that
 * need one, and Close gives it up. A flag beside it records whether a transaction is running, so
 * that a second one is refused and Close knows whether to roll back. Late-bound clients reach the
 * same methods through the member table at the end.
 */
#include "platform/ado/Connection.h"

#include <cctype>
#include <charconv>

#include "platform/ado/Backend.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Errors.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"

namespace pellamor::ado {
namespace {

using automation::ComError;

constexpr const char* kSource = "ADODB.Connection";
constexpr const char* kJetProvider = "Microsoft.Jet.OLEDB.4.0";
constexpr size_t kLongestName = 64;

// The whole number that the key gives, or fallback when the string has none.
unsigned NumberOption(const ConnectionString& text, std::string_view key, unsigned fallback) {
  const auto given = text.Find(key);
  if (!given) return fallback;
  unsigned number = 0;
  const auto [end, error] = std::from_chars(given->data(), given->data() + given->size(), number);
  // The whole value has to be digits: "3306" passes, while "3306x" stops early at the "x". An
  // empty value, a sign or a number too large for unsigned is refused as well, instead of falling
  // back to the default.
  if (error != std::errc() || end != given->data() + given->size())
    throw ComError(errors::BadConnectionString, kSource,
                   "The " + std::string(key) + " value '" + *given + "' is not a whole number.");
  return number;
}

// An argument that is not empty wins over the string, and UID and PWD win over USER and PASSWORD.
// Numbers that the string leaves out keep the defaults of ServerAddress.
ServerAddress AddressOf(const ConnectionString& text, std::string_view user, std::string_view password) {
  ServerAddress address;
  address.host = text.Find("SERVER").value_or("localhost");
  address.database = text.Find("DATABASE").value_or("");
  address.user = !user.empty() ? std::string(user) : text.Find("UID").value_or(text.Find("USER").value_or(""));
  address.password =
      !password.empty() ? std::string(password) : text.Find("PWD").value_or(text.Find("PASSWORD").value_or(""));
  address.port = NumberOption(text, "PORT", address.port);
  address.readTimeoutSeconds = NumberOption(text, "READTIMEOUT", address.readTimeoutSeconds);
  address.writeTimeoutSeconds = NumberOption(text, "WRITETIMEOUT", address.writeTimeoutSeconds);
  return address;
}

std::unique_ptr<Backend> BackendFor(std::string_view connectionString, std::string_view user,
                                    std::string_view password) {
  const ConnectionString text(connectionString);
  // DRIVER is looked at before Provider, so a string with both goes to the MySQL server if its
  // driver's name contains "mysql" in any case.
  if (const auto driver = text.Find("DRIVER"); driver && automation::InStr(automation::UCase(*driver), "MYSQL") > 0)
    return OpenMySqlServer(AddressOf(text, user, password));
  const auto provider = text.Find("Provider");
  // The first 19 characters are exactly "Microsoft.Jet.OLEDB", so the version that follows, such
  // as ".4.0", does not matter.
  if (provider && automation::EqualsNoCase(automation::Left(*provider, 19), "Microsoft.Jet.OLEDB")) {
    const auto file = text.Find("Data Source");
    if (!file) throw ComError(errors::BadConnectionString, kSource, "The connection string names no Data Source.");
    return OpenJetFile(*file);
  }
  // The message quotes the masked string, because error texts travel to callers and logs and the
  // raw one may hold a password.
  throw ComError(errors::ProviderNotFound, kSource,
                 "Provider cannot be found. It may not be properly installed. (" + text.Masked() + ")");
}

// Accepts "order_2" but not "2nd", "a b" or an empty name. The casts to unsigned char are needed
// since the cctype functions are undefined for negative char values.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return false;
  if (std::isdigit(static_cast<unsigned char>(name.front())) != 0) return false;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
  }
  return true;
}

}  // namespace

// Defined here and not in the header, where Backend is only declared: the unique_ptr member needs
// the complete type to destroy it.
Connection::Connection() = default;

Connection::~Connection() {
  try {
    // Close may throw when its rollback fails, and an exception that leaves a destructor ends the
    // program.
    Close();
  } catch (const ComError&) {
    // A connection that is lost has nothing left to roll back.
  }
}

void Connection::SetConnectionString(std::string text) {
  if (backend_) throw ComError(errors::ObjectOpen, kSource, "Operation is not allowed when the object is open.");
  connectionString_ = std::move(text);
}

void Connection::Open(const std::optional<std::string>& connectionString, const std::optional<std::string>& user,
                      const std::optional<std::string>& password, std::optional<int32_t>) {
  if (connectionString && !connectionString->empty()) SetConnectionString(*connectionString);
  // SetConnectionString has already refused an open connection when a string was given; this
  // catches a call without one.
  if (backend_) throw ComError(errors::ObjectOpen, kSource, "Operation is not allowed when the object is open.");
  // If this throws, the connection stays closed but keeps the new string. A user or password
  // passed as an argument is not stored, so a later Open has to be given it again.
  backend_ = BackendFor(connectionString_, user.value_or(""), password.value_or(""));
}

void Connection::OpenFile(const std::filesystem::path& file) {
  // Also serves as the check that the connection is not open yet. The string is kept for callers
  // to read back; the file itself is opened from the path.
  SetConnectionString(std::string("Provider=") + kJetProvider + ";Data Source=" + ConnectionStringValue(file.string()));
  backend_ = OpenJetFile(file);
}

void Connection::Close() {
  if (!backend_) return;
  // The backend is moved out first, so the connection counts as closed even when the rollback
  // throws. The local pointer then destroys it on either way out. A second Close finds nothing and
  // returns.
  std::unique_ptr<Backend> backend = std::move(backend_);
  if (inTransaction_) {
    inTransaction_ = false;
    backend->Rollback();
  }
}

Backend& Connection::Opened() {
  if (!backend_) throw ComError(errors::ObjectClosed, kSource, "Operation is not allowed when the object is closed.");
  return *backend_;
}

void Connection::Log(std::string_view sql) {
  // Callers log before they run the statement, so one that fails is in the log too. Bound values
  // are not recorded.
  if (keepStatements_) statements_.emplace_back(sql);
}

int64_t Connection::Execute(std::string_view sql, std::span<const automation::Variant> values) {
  // 0 means no time limit; a Command passes its own through the other overload.
  return Execute(sql, values, 0);
}

int64_t Connection::Execute(std::string_view sql, std::span<const automation::Variant> values,
                            int32_t timeoutSeconds) {
  Backend& backend = Opened();
  Log(sql);
  return backend.Execute(sql, values, timeoutSeconds);
}

ResultSet Connection::Query(std::string_view sql, std::span<const automation::Variant> values) {
  Backend& backend = Opened();
  Log(sql);
  return backend.Query(sql, values);
}

// The layer's own question, not the caller's: it stays out of the log.
std::vector<ColumnDefault> Connection::ConstantDefaults(std::string_view table) {
  return Opened().ConstantDefaults(table);
}

int32_t Connection::BeginTrans() {
  Backend& backend = Opened();
  if (inTransaction_)
    throw ComError(errors::TransactionOpen, kSource, "Only one transaction can be active on this session.");
  backend.Begin();
  // Set only once Begin has succeeded, so a failed start leaves nothing for Close to roll back.
  inTransaction_ = true;
  return 1;
}

void Connection::CommitTrans() {
  Backend& backend = Opened();
  if (!inTransaction_) throw ComError(errors::NoTransaction, kSource, "No transaction is active.");
  // Cleared before the call: after a Commit that throws, this object counts no transaction as
  // open, and Close sends no rollback.
  inTransaction_ = false;
  backend.Commit();
}

void Connection::RollbackTrans() {
  Backend& backend = Opened();
  if (!inTransaction_) throw ComError(errors::NoTransaction, kSource, "No transaction is active.");
  inTransaction_ = false;
  backend.Rollback();
}

namespace {

// Execute(CommandText, [RecordsAffected], [Options]): the count of changed
// rows goes back through the second argument; no recordset is returned.
automation::Variant ExecuteLateBound(automation::Object& self, automation::Arguments& args, const void*) {
  if (args.empty() || args.size() > 3) throw automation::RuntimeError(automation::errors::WrongArgumentCount);
  const int64_t changed = static_cast<Connection&>(self).Execute(args[0].ToString());
  // The count is written only when the caller passed a second argument. The third, the options, is
  // accepted and ignored.
  if (args.size() > 1) args[1] = static_cast<int32_t>(changed);
  return {};
}

}  // namespace

// The table is built on the first call and shared by all connections. OpenFile and the statement
// log are not in it, so late-bound clients cannot reach them.
const automation::MemberTable* Connection::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Connection", {
      Default(Get<&Connection::ConnectionString>("ConnectionString")),
      Let<&Connection::SetConnectionString>("ConnectionString"),
      Method<&Connection::Open>("Open"),
      Get<&Connection::State>("State"),
      Member{"Execute", MemberKind::Method, &ExecuteLateBound},
      Method<&Connection::BeginTrans>("BeginTrans"),
      Method<&Connection::CommitTrans>("CommitTrans"),
      Method<&Connection::RollbackTrans>("RollbackTrans"),
      Method<&Connection::Close>("Close"),
  });
  // clang-format on
  return &table;
}

bool Connection::IsMySql() const { return backend_ && backend_->Kind() == Engine::MySql; }

std::string Connection::QuotedName(std::string_view name) const {
  if (!IsPlainName(name))
    throw ComError(errors::CommandFailed, kSource, automation::Quoted(name) + " is not a valid name.");
  // The name needs no escaping, since IsPlainName lets no quote or bracket through. A closed
  // connection is not refused here; it gets the bracket form.
  if (IsMySql()) return "`" + std::string(name) + "`";
  return "[" + std::string(name) + "]";
}

}  // namespace pellamor::ado
