#pragma once
// ZIP archives over libzip.
//
// Reading: every entry name is checked before anything is read or written;
// an archive with an entry that climbs out of its folder (".."), an absolute
// name ("/x", "\\x", "C:x"), a link entry, or a name that is a file and also
// the folder of another entry ("x" beside "x/a") is refused as a whole, so
// such an archive writes nothing. Backslashes count as folder separators. Extraction
// never follows a symbolic link already in the destination: a link on the way
// of any entry (a folder or the file itself) refuses the whole archive before
// anything is written, and the folders are then walked one by one with
// O_NOFOLLOW. Extraction is capped in total size and entry count, an entry
// that claims to unpack far beyond its packed size (a ZIP bomb) refuses the
// archive before anything is written, and each
// file lands through a temporary file renamed over its target.
//
// Writing: entries go to a new archive that replaces the target only when
// Close() succeeds (libzip writes a temporary file beside it and renames it).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::os {

class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ZipEntry {
  std::string name;  // as stored, separators made "/"
  std::uint64_t size = 0;
  bool directory = false;
  bool executable = false;  // Unix mode with an execute bit
};

struct ZipLimits {
  std::uint64_t max_total_bytes = std::uint64_t{4} << 30;  // sum of the entries as extracted
  std::uint64_t max_entries = 100000;
  // An entry (and the whole archive) may unpack to at most this many times
  // its packed size; entries and archives up to `ratio_free_bytes` unpacked
  // are not held to it (small files of repeated text pack very tightly).
  std::uint64_t max_ratio = 200;
  std::uint64_t ratio_free_bytes = std::uint64_t{1} << 20;
};

// Empty when the name may be extracted below a folder; otherwise why not.
std::string UnsafeEntryReason(std::string_view name);

class ZipReader {
 public:
  // Throws ZipError when the file is no archive or an entry is refused.
  explicit ZipReader(const std::filesystem::path& file, const ZipLimits& limits = {});
  // The archive from memory (the bytes are copied).
  static ZipReader FromMemory(std::string_view bytes, const ZipLimits& limits = {});
  ~ZipReader();
  ZipReader(ZipReader&&) noexcept;
  ZipReader& operator=(ZipReader&&) noexcept;

  const std::vector<ZipEntry>& Entries() const;
  bool Has(std::string_view name) const;
  // One entry's bytes; throws ZipError when missing or over max_bytes.
  std::string Read(std::string_view name, std::uint64_t max_bytes = std::uint64_t{256} << 20) const;
  // Every entry below dest (created); returns the files written. A failure
  // midway leaves the files already written and no partial file.
  std::vector<std::filesystem::path> ExtractAll(const std::filesystem::path& dest) const;
  // One entry to a file of any name, through the atomic writer.
  void ExtractTo(std::string_view name, const std::filesystem::path& target) const;

 private:
  ZipReader();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The first part of `path` below `root` that is a symbolic link; empty when
// none is (parts that do not exist yet are none). When `path` is not below
// `root`, only its last part is looked at.
std::filesystem::path LinkOnTheWay(const std::filesystem::path& root, const std::filesystem::path& path);

// Moves every file below `from` (a folder of this program's own, such as a
// fresh extraction) to the same place below the existing folder `into`,
// folders made as needed, never through a symbolic link: the whole way of
// every file is checked first (each folder a real folder, each target a
// regular file or nothing; `into` itself no link) and nothing moves when one
// is refused; then the folders are walked one by one with O_NOFOLLOW.
// Throws ZipError.
void MoveTreeInto(const std::filesystem::path& from, const std::filesystem::path& into);
// The same checks alone, nothing moved.
void CheckTreeInto(const std::filesystem::path& from, const std::filesystem::path& into);

class ZipWriter {
 public:
  // level: 1 (fast) .. 9 (small); 0 stores without compression.
  explicit ZipWriter(const std::filesystem::path& target, int level = 6);
  ~ZipWriter();  // an archive not closed is discarded; the target stays as it was
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // The entry name is checked as the reader checks it.
  void AddFile(const std::string& entry_name, const std::filesystem::path& source);
  void AddData(const std::string& entry_name, std::string data);
  // Throws ZipError; the target is replaced only when this succeeds.
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quinvo::os
