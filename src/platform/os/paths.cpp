/*
 * Maps the Windows-style paths the program uses to places under one root folder, and back again.
 * Resolve, Sub and ToWindows ask Root each time, and only an override set by SetRoot is
 * remembered, so a change to the environment or the settings file takes effect at the next call.
 * The mapping works on the text of the path alone; only the Ensure functions create folders.
 */
#include "platform/os/paths.h"
#include "platform/os/private_folder.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>

#include "platform/base/component.h"
#include "platform/base/text.h"

namespace quinvo::paths {

namespace {

// Guards g_override. Root takes it and it is not recursive, so code holding it must not call Root,
// Resolve or Sub.
std::mutex g_mutex;
std::optional<fs::path> g_override;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

fs::path HomeDir() {
  std::string h = Env("HOME");
  return h.empty() ? fs::temp_directory_path() : fs::path(h);
}

std::string Trim(std::string s) { return text::Trim(s, " \t\r\n"); }

fs::path FromSettings() {
  std::string cfg = Env("XDG_CONFIG_HOME");
  fs::path file = (cfg.empty() ? HomeDir() / ".config" : fs::path(cfg)) / "quinvo" / "quinvo.conf";
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    // The first line starting with root= decides, even with an empty value, which Root treats as
    // no setting. Spaces after the equals sign are dropped, but a space before it keeps the line
    // from matching.
    if (line.rfind("root=", 0) == 0) return Trim(line.substr(5));
  }
  return {};
}

fs::path DefaultRoot() {
  std::string data = Env("XDG_DATA_HOME");
  return (data.empty() ? HomeDir() / ".local" / "share" : fs::path(data)) / "Quinvo";
}

// Splits at "\" and "/" and appends the non-empty pieces.
fs::path AppendWindows(fs::path base, std::string_view rest) {
  std::string piece;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      // Repeated separators yield no piece. A piece never holds a slash, so it cannot be an
      // absolute path, which would replace base instead of extending it.
      if (!piece.empty()) base /= piece;
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) base /= piece;
  return base;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

}  // namespace

fs::path Root() {
  std::lock_guard lock(g_mutex);
  // The order of precedence is the override, QUINVO_ROOT, the settings file, then the default
  // folder.
  if (g_override) return *g_override;
  std::string env = Env("QUINVO_ROOT");
  if (!env.empty()) return fs::path(env);
  fs::path s = FromSettings();
  if (!s.empty()) return s;
  return DefaultRoot();
}

void SetRoot(const fs::path& root) {
  std::lock_guard lock(g_mutex);
  g_override = root;
}

void ResetRoot() {
  std::lock_guard lock(g_mutex);
  g_override.reset();
}

fs::path ExeDir() { return Root(); }

// A path starting with a slash is native and stays as it is; one without a drive goes under the
// root. C:\Quinvo\a becomes a under the root, and d:\x\y becomes _D/x/y there.
fs::path Resolve(std::string_view p) {
  if (!p.empty() && p.front() == '/') return fs::path(std::string(p));
  bool drive = p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
  if (!drive) return AppendWindows(Root(), p);
  std::string_view rest = p.substr(2);
  while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
  // The character after the six letters must be a separator or the end: C:\Quinvo2\a is another
  // folder and goes to _C/Quinvo2/a.
  if (StartsWithNoCase(p.substr(0, 1), "C") && StartsWithNoCase(rest, "Quinvo") &&
      (rest.size() == 6 || rest[6] == '\\' || rest[6] == '/'))
    return AppendWindows(Root(), rest.substr(6));
  std::string driveDir = "_";
  driveDir += static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
  return AppendWindows(Root() / driveDir, rest);
}

fs::path Sub(std::string_view relative) { return AppendWindows(Root(), relative); }

std::string ToWindows(const fs::path& native) {
  fs::path root = Root().lexically_normal();
  fs::path rel = native.lexically_normal().lexically_relative(root);
  // A path outside the root has no Windows form here and is returned unchanged.
  if (rel.empty() || rel.native().rfind("..", 0) == 0) return native.string();
  std::string out = "C:\\Quinvo";
  for (const auto& part : rel) {
    // The root itself is relative to itself as a single dot, which gives plain C:\Quinvo.
    if (part == ".") continue;
    out += '\\';
    out += part.string();
  }
  if (!native.has_filename() || native.string().back() == '/') out += '\\';
  return out;
}

fs::path Ensure(const fs::path& folder) {
  fs::create_directories(folder);
  return folder;
}

fs::path ReferenceData() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("QUINVO_DATA"); env && *env) return fs::path(env).lexically_normal();
  return Sub("Dados");
}

fs::path ReferenceTable(std::string_view file) { return ReferenceData() / std::string(file); }

// Creates the missing folders from the top down, each open to its owner only. A folder that
// already exists is returned with its permissions untouched.
fs::path EnsurePrivate(const fs::path& folder) {
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return folder;
  // create_directory makes one level only, so the parent comes first. The comparison ends the
  // recursion at the file system's root, which is its own parent.
  if (folder.has_parent_path() && folder.parent_path() != folder) EnsurePrivate(folder.parent_path());
  // The second check accepts a folder that another process created in the meantime.
  if (!fs::create_directory(folder, ec) && !fs::is_directory(folder)) {
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    throw fs::filesystem_error("Não foi possível criar a pasta", folder, ec);
  }
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  return folder;
}

}  // namespace quinvo::paths
