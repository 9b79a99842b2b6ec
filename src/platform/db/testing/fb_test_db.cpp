/*
 * Gives a test its own Firebird database and removes it afterwards, either a file in a private
 * temporary folder or one created through the server that the environment variables describe. Each
 * constructor settles a unique path, has Configure point the connection at it, then creates the
 * database or opens a copied file; the destructor drops it through the same connection. FbTest
 * holds one such database from SetUp to TearDown, and SetUp decides whether an unusable server
 * means a skip or a failure.
 */
#include "platform/db/testing/fb_test_db.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>

namespace quinvo::db::testing {

namespace {
// An unset variable reads the same as an empty one, so callers only test for empty text.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The process id separates test programs running side by side, the counter separates names within
// one process, and the random part covers a process id used again: "quinvo-test-4711-0-52318".
std::string UniqueName(const std::string& prefix) {
  static std::atomic<int> counter{0};
  std::random_device rd;
  return prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(rd() % 100000);
}
}  // namespace

bool ServerRequired() { return Env("QUINVO_TEST_FB_REQUIRED") == "1"; }

std::optional<FbServerSettings> ServerFromEnv() {
  std::string host = Env("QUINVO_TEST_FB_HOST");
  if (host.empty()) return std::nullopt;
  FbServerSettings s;
  s.host = host;
  // The struct's defaults (port 3050, user SYSDBA) stay unless the variable is set.
  if (!Env("QUINVO_TEST_FB_PORT").empty()) s.port = std::atoi(Env("QUINVO_TEST_FB_PORT").c_str());
  if (!Env("QUINVO_TEST_FB_USER").empty()) s.user = Env("QUINVO_TEST_FB_USER");
  s.password = Env("QUINVO_TEST_FB_PASSWORD");
  s.dir = Env("QUINVO_TEST_FB_DIR");
  s.required = ServerRequired();
  return s;
}

TempFolder::TempFolder(const std::string& prefix) {
  fs::path base = fs::temp_directory_path();
  path_ = base / UniqueName(prefix);
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

FbTestDatabase::FbTestDatabase(FbMode mode, const std::string& charset) : mode_(mode) {
  if (mode == FbMode::Server) {
    server_ = ServerFromEnv();
    if (!server_) throw std::runtime_error("QUINVO_TEST_FB_HOST is not set");
    fs::path dir = server_->dir.empty() ? fs::temp_directory_path() : fs::path(server_->dir);
    db_path_ = (dir / (UniqueName("quinvo-test") + ".fdb")).string();
  } else {
    folder_ = std::make_unique<TempFolder>("quinvo-fbdb");
    db_path_ = (folder_->Path() / "test.fdb").string();
  }
  conn_ = std::make_unique<FbConnection>(nullptr, "ZConnection1");
  Configure(*conn_);
  // test files need no fsync at every commit
  conn_->Properties.SetValue("isc_dpb_force_write", "0");
  conn_->CreateDatabase(16384, charset);
}

FbTestDatabase::FbTestDatabase(CopyTag, const fs::path& file) : mode_(FbMode::Embedded) {
  folder_ = std::make_unique<TempFolder>("quinvo-fbdb");
  db_path_ = (folder_->Path() / "test.fdb").string();
  fs::copy_file(file, db_path_);
  conn_ = std::make_unique<FbConnection>(nullptr, "ZConnection1");
  Configure(*conn_);
  conn_->Connect();
}

std::unique_ptr<FbTestDatabase> FbTestDatabase::CopyOf(const fs::path& file) {
  // The constructor is private, out of reach of make_unique, hence the plain new.
  return std::unique_ptr<FbTestDatabase>(new FbTestDatabase(CopyTag{}, file));
}

void FbTestDatabase::CopyTo(const fs::path& file) {
  if (mode_ != FbMode::Embedded) throw std::runtime_error("CopyTo works on embedded databases only");
  bool was = conn_->Connected();
  // Detaching first lets the engine finish with the file, so the copy is not taken under an open
  // connection.
  conn_->Disconnect();
  fs::path tmp = file;
  tmp += ".tmp";
  fs::copy_file(db_path_, tmp, fs::copy_options::overwrite_existing);
  // The temporary name lies in the same folder as the target, so the rename replaces it in one
  // step and no reader meets a half-written file.
  fs::rename(tmp, file);
  if (was) conn_->Connect();
}

FbTestDatabase::~FbTestDatabase() {
  try {
    // A test may have disconnected, and dropping needs an attachment.
    if (!conn_->Connected()) conn_->Connect();
    conn_->DropDatabase();
  } catch (...) {
    // the server may be gone (lost-connection tests); the folder goes anyway
  }
  // The connection goes before folder_, whose destructor deletes the database file after this body
  // ends.
  conn_.reset();
  if (mode_ == FbMode::Server) {
    std::error_code ec;
    fs::remove(db_path_, ec);
  }
}

void FbTestDatabase::Configure(FbConnection& c) const {
  c.Database = db_path_;
  // server_ is filled only in Server mode; without it the host stays empty and the path is opened
  // locally.
  if (server_) {
    c.HostName = server_->host;
    c.Port = server_->port;
    c.User = server_->user;
    c.Password = server_->password;
  } else {
    c.HostName.clear();
    c.User = "SYSDBA";
  }
  c.Properties.SetValue("isc_dpb_dummy_packet_interval", "60");
  c.Properties.SetValue("isc_dpb_connect_timeout", "10");
}

std::unique_ptr<FbConnection> FbTestDatabase::Attach() const {
  auto c = std::make_unique<FbConnection>(nullptr, "Second");
  Configure(*c);
  c->Connect();
  return c;
}

void FbTest::SetUp() {
  if (GetParam() == FbMode::Server) {
    auto s = ServerFromEnv();
    if (!s) {
      // FAIL and GTEST_SKIP both return from SetUp, leaving db_ null.
      if (ServerRequired()) FAIL() << "QUINVO_TEST_FB_REQUIRED=1 but QUINVO_TEST_FB_HOST is not set";
      GTEST_SKIP() << "no Firebird server (QUINVO_TEST_FB_HOST unset)";
    }
    try {
      db_ = std::make_unique<FbTestDatabase>(FbMode::Server);
    } catch (const std::exception& e) {
      if (ServerRequired()) FAIL() << "Firebird server unreachable: " << e.what();
      GTEST_SKIP() << "Firebird server unreachable: " << e.what();
    }
    return;
  }
  db_ = std::make_unique<FbTestDatabase>(FbMode::Embedded);
}

void FbTest::TearDown() { db_.reset(); }

void FbTest::Exec(std::initializer_list<const char*> statements) {
  for (const char* s : statements) Conn().ExecuteDirect(s);
}

std::string FbModeName(const ::testing::TestParamInfo<FbMode>& info) {
  return info.param == FbMode::Server ? "Server" : "Embedded";
}

}  // namespace quinvo::db::testing
