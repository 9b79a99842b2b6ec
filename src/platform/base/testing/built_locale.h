#pragma once
// A locale built for a test with the C library's own tool, as a machine with
// it installed would hold it, and the environment that names it; both go
// when the object does.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace quinvo::test_locale {

class BuiltLocales {
 public:
  BuiltLocales() {
    char tmpl[] = "/tmp/quinvo-locale-XXXXXX";
    if (const char* d = ::mkdtemp(tmpl)) dir_ = d;
    Keep("LOCPATH");
    Keep("LC_ALL");
    Keep("LC_TIME");
    Keep("LANG");
  }
  ~BuiltLocales() {
    for (const auto& [name, value] : kept_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  BuiltLocales(const BuiltLocales&) = delete;
  BuiltLocales& operator=(const BuiltLocales&) = delete;

  // Builds `source` (as "pt_BR") in UTF-8 under the name source + ".UTF-8";
  // false when the tool or the locale's source is missing.
  bool Build(const std::string& source) {
    if (dir_.empty()) return false;
    const std::string target = (dir_ / (source + ".UTF-8")).string();
    const char* argv[] = {"localedef", "-i", source.c_str(), "-f", "UTF-8", target.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    ::setenv("LOCPATH", dir_.c_str(), 1);
    return std::filesystem::exists(target);
  }
  // The session's locale for everything: `name` ("pt_BR.UTF-8", "C").
  static void Use(const std::string& name) {
    ::unsetenv("LC_TIME");
    ::setenv("LANG", name.c_str(), 1);
    ::setenv("LC_ALL", name.c_str(), 1);
  }

 private:
  void Keep(const char* name) {
    const char* v = ::getenv(name);
    kept_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::filesystem::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

}  // namespace quinvo::test_locale
