#pragma once
// Test support: fresh Firebird databases (WIN1254, page size 16384) in a
// temporary folder, embedded by default, or on the loopback server named by
// QUINVO_TEST_FB_HOST (+ _PORT, _USER, _PASSWORD, _DIR).
//
// Typed tests run twice through FbTest's parameter: Embedded and Server.
// The Server run skips when QUINVO_TEST_FB_HOST is unset and fails when
// QUINVO_TEST_FB_REQUIRED=1 and the server cannot be reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/db/fb_connection.h"

namespace quinvo::db::testing {

namespace fs = std::filesystem;

enum class FbMode { Embedded, Server };

struct FbServerSettings {
  std::string host;
  int port = 3050;
  std::string user = "SYSDBA";
  std::string password;
  std::string dir;       // folder the server may create databases in
  bool required = false; // QUINVO_TEST_FB_REQUIRED=1
};
// From the environment; nullopt when QUINVO_TEST_FB_HOST is unset.
std::optional<FbServerSettings> ServerFromEnv();
bool ServerRequired();

// A temporary folder removed with the object.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "quinvo-test");
  ~TempFolder();
  const fs::path& Path() const { return path_; }
 private:
  fs::path path_;
};

// One fresh database. Connection() is its first attachment; Attach() opens
// another (as a second workstation would).
class FbTestDatabase {
 public:
  explicit FbTestDatabase(FbMode mode = FbMode::Embedded, const std::string& charset = "WIN1254");
  ~FbTestDatabase();
  // Embedded: a fresh database that starts as a copy of `file` (a template
  // built once, e.g. the full schema), attached.
  static std::unique_ptr<FbTestDatabase> CopyOf(const fs::path& file);
  // Writes a copy of this (embedded) database to `file`, atomically; the
  // connection is closed and opened again around the copy.
  void CopyTo(const fs::path& file);
  FbMode Mode() const { return mode_; }
  FbConnection& Connection() { return *conn_; }
  std::unique_ptr<FbConnection> Attach() const;
  // Sets host, port, user, password and path of `c` to this database.
  void Configure(FbConnection& c) const;
  const std::string& DatabasePath() const { return db_path_; }

 private:
  struct CopyTag {};
  FbTestDatabase(CopyTag, const fs::path& file);
  FbMode mode_;
  std::unique_ptr<TempFolder> folder_;
  std::string db_path_;
  std::optional<FbServerSettings> server_;
  std::unique_ptr<FbConnection> conn_;
};

// Parameterised fixture: a fresh database per test.
class FbTest : public ::testing::TestWithParam<FbMode> {
 protected:
  void SetUp() override;
  void TearDown() override;
  FbConnection& Conn() { return db_->Connection(); }
  FbTestDatabase& Db() { return *db_; }
  // Runs statements one by one, each committed.
  void Exec(std::initializer_list<const char*> statements);
  std::unique_ptr<FbTestDatabase> db_;
};

std::string FbModeName(const ::testing::TestParamInfo<FbMode>& info);

}  // namespace quinvo::db::testing

// Runs an FbTest suite embedded and on the loopback server.
#define QUINVO_FB_TEST_SUITE(Suite)                                                              \
  INSTANTIATE_TEST_SUITE_P(Fb, Suite,                                                            \
                           ::testing::Values(::quinvo::db::testing::FbMode::Embedded,            \
                                             ::quinvo::db::testing::FbMode::Server),             \
                           ::quinvo::db::testing::FbModeName)
