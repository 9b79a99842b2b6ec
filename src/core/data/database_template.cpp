#include "core/data/database_template.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "core/schema/reference_lists.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/os/reference_table.h"

namespace quinvo::data {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "modelo-";
constexpr std::string_view kSuffix = ".fdb";

fs::path Folder() {
  if (const char* v = std::getenv("QUINVO_CACHE"); v && *v) return fs::path(v);
  if (const char* v = std::getenv("XDG_CACHE_HOME"); v && *v) return fs::path(v) / "quinvo";
  if (const char* v = std::getenv("HOME"); v && *v) return fs::path(v) / ".cache" / "quinvo";
  return {};
}

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Add(std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0xff) * 1099511628211ull;  // field separator
  }
  void Add(uintmax_t v) { Add(std::to_string(v)); }
};

// A file by its name, size and change time.
void AddFile(Fnv& f, const fs::path& p) {
  std::error_code ec;
  f.Add(p.string());
  const auto size = fs::file_size(p, ec);
  f.Add(ec ? uintmax_t{0} : size);
  const auto when = fs::last_write_time(p, ec);
  f.Add(ec ? uintmax_t{0} : static_cast<uintmax_t>(when.time_since_epoch().count()));
}

// A reference table by its name and its text: the same lists make the same
// database wherever the table lies and whenever it was copied there. A
// text above what the lists read counts by its size only (it fills no list).
void AddTable(Fnv& f, const char* name) {
  f.Add(name);
  std::ifstream in(paths::ReferenceTable(name), std::ios::binary);
  if (!in) {
    f.Add("ausente");
    return;
  }
  const size_t limite = os::ReferenceLimits{}.max_bytes;
  std::string text(limite + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > limite)
    f.Add(uintmax_t{text.size()});
  else
    f.Add(text);
}

// Only what shapes a new database: the program that makes its schema and
// the reference tables its lists come from. The reference folder holds
// other files too (the database itself, when it is the root's data folder),
// and none of them counts.
std::string Key() {
  Fnv f;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  AddFile(f, ec ? fs::path{} : exe);
  for (const char* table : schema::kTabelasDasListas) AddTable(f, table);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(f.h));
  return hex;
}

}  // namespace

fs::path DatabaseTemplate() {
  const fs::path folder = Folder();
  if (folder.empty()) return {};
  return folder / (std::string(kPrefix) + Key() + std::string(kSuffix));
}

bool CopyDatabaseTemplate(const fs::path& target) {
  const fs::path from = DatabaseTemplate();
  std::error_code ec;
  if (from.empty() || !fs::is_regular_file(from, ec)) return false;
  const fs::path temporary = os::CreateTemporaryBeside(target);
  if (temporary.empty()) return false;
  if (!fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec) ||
      fs::file_size(temporary, ec) != fs::file_size(from, ec) || ec) {
    fs::remove(temporary, ec);
    return false;
  }
  fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, ec);
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

void KeepDatabaseTemplate(const fs::path& database) {
  const fs::path to = DatabaseTemplate();
  if (to.empty()) return;
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  fs::permissions(to.parent_path(), fs::perms::owner_all, ec);
  const fs::path temporary = os::CreateTemporaryBeside(to);
  if (temporary.empty()) return;
  if (!fs::copy_file(database, temporary, fs::copy_options::overwrite_existing, ec)) {
    fs::remove(temporary, ec);
    return;
  }
  fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, ec);
  fs::rename(temporary, to, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return;
  }
  // Only the newest template is kept: the others served an older program
  // or older tables.
  for (const auto& e : fs::directory_iterator(to.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    if (e.path() != to && name.starts_with(kPrefix) && name.ends_with(kSuffix)) fs::remove(e.path(), ec);
  }
}

}  // namespace quinvo::data
