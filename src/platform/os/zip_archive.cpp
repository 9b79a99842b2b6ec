/*
 * Reads, unpacks and writes ZIP archives through libzip. Opening an archive scans its whole
 * directory first, and names, types, sizes or ratios that break the rules refuse it before any
 * content is unpacked. ExtractAll then checks the destination for links and conflicts, walks down
 * through open folder descriptors, and renames a finished temporary file into place; MoveTreeInto
 * uses the same walk for files already on disk. The writer only queues entries: libzip reads the
 * sources and writes the archive when Close runs, so they must stay available until then.
 */
#include "platform/os/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <list>
#include <unordered_set>

#include "platform/os/atomic_file.h"

namespace quinvo::os {

namespace fs = std::filesystem;

namespace {

std::string LibError(zip_t* za) {
  const char* e = za ? zip_strerror(za) : nullptr;
  return e ? e : "erro desconhecido";
}

std::string LibError(int code) {
  zip_error_t err;
  zip_error_init_with_code(&err, code);
  std::string s = zip_error_strerror(&err);
  zip_error_fini(&err);
  return s;
}

struct FileCloser {
  void operator()(FILE* f) const { if (f) std::fclose(f); }
};

// An open folder descriptor, closed on scope exit.
struct Fd {
  // -1 means no descriptor; a move leaves -1 behind, so a descriptor is closed by one owner only.
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      if (fd >= 0) ::close(fd);
      fd = o.fd;
      o.fd = -1;
    }
    return *this;
  }
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// The folders of an entry name (every part but the last) and its last part;
// empty and "." parts dropped.
std::vector<std::string> Parts(const std::string& name) {
  // start may equal name.size(), which gives a last empty segment that is dropped: "a//./b/"
  // yields "a" and "b".
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string seg = name.substr(start, end - start);
    if (!seg.empty() && seg != ".") parts.push_back(seg);
    start = end + 1;
  }
  return parts;
}

ZipError LinkRefused(const std::string& entry) {
  return ZipError("Arquivo ZIP recusado, entrada \"" + entry + "\": o destino contém um link");
}

// Why a folder on the way of an entry could not be opened: a link, or
// something that is no folder.
ZipError WayRefused(int at, const std::string& part, const std::string& entry) {
  struct stat st{};
  if (::fstatat(at, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode))
    return ZipError("Arquivo ZIP recusado, entrada \"" + entry + "\": o destino não é uma pasta");
  return LinkRefused(entry);
}

// Looks, without following anything, at what the destination already holds
// on the way of an entry: every folder on it must be a real folder (or
// missing), and a file entry may only replace a regular file. Throws.
void CheckWay(int root, const std::string& entry, bool directory) {
  const std::vector<std::string> parts = Parts(entry);
  // dir owns the folder reached so far, while at only borrows a descriptor; root belongs to the
  // caller and is not closed here.
  Fd dir;
  int at = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    struct stat st{};
    if (::fstatat(at, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return;  // nothing further exists: nothing to follow
      throw ZipError("Arquivo ZIP recusado, entrada \"" + entry + "\": destino inacessível");
    }
    if (S_ISLNK(st.st_mode)) throw LinkRefused(entry);
    if (last && !directory) {
      if (!S_ISREG(st.st_mode))
        throw ZipError("Arquivo ZIP recusado, entrada \"" + entry + "\": o destino não é um arquivo comum");
      return;
    }
    if (!S_ISDIR(st.st_mode))
      throw ZipError("Arquivo ZIP recusado, entrada \"" + entry + "\": o destino não é uma pasta");
    // Opened relative to the folder just checked and with O_NOFOLLOW, so a part swapped for a link
    // after the fstatat fails to open.
    Fd next(::openat(at, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.fd < 0) throw WayRefused(at, parts[i], entry);
    dir = std::move(next);
    at = dir.fd;
  }
}

// Opens (creating when missing) the folder of `parts` below root, one part at
// a time with O_NOFOLLOW: a link put on the way meanwhile fails the open.
Fd OpenFolder(int root, const std::vector<std::string>& parts, size_t count, const std::string& entry) {
  // Works on a duplicate of root, so that the result is the caller's to close even when count is
  // 0, without losing root itself.
  Fd dir(::fcntl(root, F_DUPFD_CLOEXEC, 0));
  if (dir.fd < 0) throw ZipError("Não foi possível abrir o destino da extração.");
  for (size_t i = 0; i < count; ++i) {
    // EEXIST is accepted whatever sits there; the openat below decides whether it is a real
    // folder.
    if (::mkdirat(dir.fd, parts[i].c_str(), 0755) != 0 && errno != EEXIST)
      throw ZipError("Não foi possível criar a pasta de \"" + entry + "\"");
    Fd next(::openat(dir.fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.fd < 0) throw WayRefused(dir.fd, parts[i], entry);
    dir = std::move(next);
  }
  return dir;
}

// The parts of a name joined again, without empty and "." parts.
std::string Joined(const std::vector<std::string>& parts, size_t count) {
  std::string s;
  for (size_t i = 0; i < count; ++i) s += (i ? "/" : "") + parts[i];
  return s;
}

// Whether `size` bytes unpacked from `packed` bytes go past the ratio the
// limits allow.
bool Inflated(std::uint64_t size, std::uint64_t packed, const ZipLimits& limits) {
  if (size <= limits.ratio_free_bytes || limits.max_ratio == 0) return false;
  // size > max_ratio * packed, without the product overflowing.
  const std::uint64_t times = packed == 0 ? size : size / packed;
  // Past the free size and with max_ratio 100, 1000 bytes from 10 pass (100 times, no remainder)
  // and 1005 from 10 fail (100 times, remainder 5). Content claimed to come from 0 packed bytes
  // fails too.
  return packed == 0 || times > limits.max_ratio || (times == limits.max_ratio && size % packed != 0);
}

}  // namespace

// Returns an empty string for an acceptable name, otherwise the reason to show in the message.
// Both separators count, so "a\..\b" is refused like "a/../b", while "a..b" passes because only a
// whole segment equal to ".." matters. A colon in second place is taken as a drive letter.
std::string UnsafeEntryReason(std::string_view name) {
  if (name.empty()) return "nome vazio";
  if (name.find('\0') != std::string_view::npos) return "nome com byte nulo";
  if (name[0] == '/' || name[0] == '\\') return "caminho absoluto";
  if (name.size() >= 2 && name[1] == ':') return "caminho absoluto";
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view seg = name.substr(start, end - start);
    if (seg == "..") return "caminho com \"..\"";
    start = end + 1;
  }
  return {};
}

// ---- reader ----

struct ZipReader::Impl {
  zip_t* za = nullptr;
  std::string memory;  // the bytes of an archive opened from memory
  std::vector<ZipEntry> entries;
  std::vector<zip_uint64_t> index;  // libzip index of each entry
  ~Impl() {
    if (za) zip_discard(za);
  }

  // Fills entries and index, refusing the archive at the first broken rule. The loops after the
  // main one need the complete set of names, since a file and a folder that clash can come in
  // either order. Nothing is decompressed here: the sizes are those the archive declares, and the
  // reading methods hold the data to them later.
  void Scan(const ZipLimits& limits) {
    zip_int64_t n = zip_get_num_entries(za, 0);
    if (n < 0) throw ZipError("Arquivo ZIP inválido: " + LibError(za));
    if (static_cast<std::uint64_t>(n) > limits.max_entries)
      throw ZipError("Arquivo ZIP com entradas demais: " + std::to_string(n));
    std::uint64_t total = 0, total_packed = 0;
    std::unordered_set<std::string> names;
    for (zip_int64_t i = 0; i < n; ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
        throw ZipError("Arquivo ZIP inválido: " + LibError(za));
      std::string name = st.name;
      if (std::string why = UnsafeEntryReason(name); !why.empty())
        throw ZipError("Arquivo ZIP recusado, entrada \"" + name + "\": " + why);
      zip_uint8_t opsys = 0;
      zip_uint32_t attr = 0;
      bool exec = false;
      if (zip_file_get_external_attributes(za, static_cast<zip_uint64_t>(i), 0, &opsys, &attr) == 0 &&
          opsys == ZIP_OPSYS_UNIX) {
        // For entries made on Unix the upper 16 bits of the attributes hold the file mode: 0100755
        // there is a regular file with the owner's execute bit, so exec becomes true.
        mode_t mode = static_cast<mode_t>(attr >> 16);
        if (S_ISLNK(mode)) throw ZipError("Arquivo ZIP recusado, entrada \"" + name + "\": link");
        exec = (mode & S_IXUSR) != 0 && S_ISREG(mode);
      }
      for (auto& c : name)
        if (c == '\\') c = '/';
      // Two entries of one name (also "a\\b" beside "a/b") would let the
      // second overwrite or stand for the first: the archive is refused.
      if (!names.insert(name).second) throw ZipError("Arquivo ZIP recusado, entrada \"" + name + "\": repetida");
      ZipEntry e;
      e.directory = !name.empty() && name.back() == '/';
      e.name = name;
      // An entry that declares no size counts as 0, so unpacking even one byte of it fails later.
      e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
      e.executable = exec;
      const std::uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
      // total never exceeds the cap, so the subtraction cannot wrap, while adding first could
      // overflow. With a cap of 100 and a total of 90, an entry of 11 is refused.
      if (e.size > limits.max_total_bytes - total) throw ZipError("Arquivo ZIP grande demais para extrair.");
      if (Inflated(e.size, packed, limits))
        throw ZipError("Arquivo ZIP recusado, entrada \"" + name + "\": descompactada ficaria mais de " +
                       std::to_string(limits.max_ratio) + " vezes maior que compactada");
      total += e.size;
      total_packed += packed;
      entries.push_back(e);
      index.push_back(static_cast<zip_uint64_t>(i));
    }
    // The sum is checked as well, because many entries below ratio_free_bytes pass one by one yet
    // can go past it together.
    if (Inflated(total, total_packed, limits))
      throw ZipError("Arquivo ZIP recusado: descompactado ficaria mais de " + std::to_string(limits.max_ratio) +
                     " vezes maior que compactado");
    // One name can be a file or a folder, not both ("x" beside "x/a.txt"):
    // the whole archive is refused before anything of it is written. Names
    // are compared as the extraction walks them ("a//./b" is "a/b").
    std::unordered_set<std::string> files, seen;
    for (const ZipEntry& e : entries) {
      // A repeated folder is tolerated here. A folder that repeats a file's name is caught in the
      // next loop, where its own full path is among those looked up.
      const std::vector<std::string> parts = Parts(e.name);
      const std::string key = Joined(parts, parts.size());
      if (!key.empty() && !seen.insert(key).second && !e.directory)
        throw ZipError("Arquivo ZIP recusado, entrada \"" + e.name + "\": repetida");
      if (!e.directory && !parts.empty()) files.insert(key);
    }
    for (const ZipEntry& e : entries) {
      const std::vector<std::string> parts = Parts(e.name);
      // For "a/b/c.txt" this is 2 and the loop looks up "a" and "a/b"; for the folder entry "a/b/"
      // it is also 2.
      const size_t folders = e.directory ? parts.size() : (parts.empty() ? 0 : parts.size() - 1);
      for (size_t k = 1; k <= folders; ++k)
        if (const std::string f = Joined(parts, k); files.count(f))
          throw ZipError("Arquivo ZIP recusado, entrada \"" + e.name + "\": \"" + f +
                         "\" é um arquivo do próprio pacote e não pode ser uma pasta");
    }
  }

  size_t Find(std::string_view name) const {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].name == name) return i;
    throw ZipError("Entrada não encontrada no arquivo ZIP: " + std::string(name));
  }

  // Streams one entry into a temporary file beside target and renames it.
  void Extract(size_t i, const fs::path& target) const {
    fs::path tmp = CreateTemporaryBeside(target);
    if (tmp.empty()) throw ZipError("Não foi possível gravar " + target.string());
    bool ok = false;
    {
      std::unique_ptr<FILE, FileCloser> out(std::fopen(tmp.c_str(), "wb"));
      zip_file_t* zf = zip_fopen_index(za, index[i], 0);
      if (out && zf) {
        char buf[1 << 16];
        // With a size of 10, left starts at 11: ten bytes pass and leave 1, and one byte more
        // meets the check below and fails.
        std::uint64_t left = entries[i].size + 1;  // never more than the entry claims
        ok = true;
        for (;;) {
          zip_int64_t got = zip_fread(zf, buf, sizeof buf);
          if (got < 0) { ok = false; break; }
          if (got == 0) break;
          if (static_cast<std::uint64_t>(got) >= left) { ok = false; break; }
          left -= static_cast<std::uint64_t>(got);
          if (std::fwrite(buf, 1, static_cast<size_t>(got), out.get()) != static_cast<size_t>(got)) { ok = false; break; }
        }
        // The deleter ignores the result of fclose, so the flush brings out buffered write errors
        // while they can still stop the replacement.
        ok = ok && std::fflush(out.get()) == 0;
      }
      if (zf) zip_fclose(zf);
    }
    std::error_code ec;
    if (ok && entries[i].executable) fs::permissions(tmp, fs::perms(0755), ec);
    else if (ok) fs::permissions(tmp, fs::perms(0644), ec);
    if (!ok) {
      fs::remove(tmp, ec);
      throw ZipError("Falha ao extrair \"" + entries[i].name + "\" do arquivo ZIP.");
    }
    if (!ReplaceWithTemporary(tmp, target)) throw ZipError("Não foi possível gravar " + target.string());
  }

  // Streams one entry into a new file of the open folder `dir` and renames
  // it over `name` there; nothing on the way is looked up by path.
  void ExtractAt(size_t i, int dir, const std::string& name) const {
    const mode_t mode = entries[i].executable ? 0755 : 0644;
    std::string tmp;
    int fd = -1;
    // O_EXCL makes the create fail on a name already taken, so a leftover temporary is passed over
    // by the next attempt number; any other error ends the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      tmp = "." + name + ".zip-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
      fd = ::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw ZipError("Não foi possível gravar \"" + entries[i].name + "\"");
    bool ok = false;
    zip_file_t* zf = zip_fopen_index(za, index[i], 0);
    if (zf) {
      char buf[1 << 16];
      std::uint64_t left = entries[i].size + 1;  // never more than the entry claims
      ok = true;
      for (;;) {
        zip_int64_t got = zip_fread(zf, buf, sizeof buf);
        if (got < 0) { ok = false; break; }
        if (got == 0) break;
        if (static_cast<std::uint64_t>(got) >= left) { ok = false; break; }
        left -= static_cast<std::uint64_t>(got);
        const char* p = buf;
        size_t n = static_cast<size_t>(got);
        while (n > 0) {
          ssize_t w = ::write(fd, p, n);
          if (w < 0 && errno == EINTR) continue;
          if (w <= 0) { ok = false; break; }
          p += w;
          n -= static_cast<size_t>(w);
        }
        if (!ok) break;
      }
      zip_fclose(zf);
    }
    // fchmod sets the final mode whatever the umask, and fsync comes before the rename so that the
    // final name is not given to data still unwritten.
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
      ::unlinkat(dir, tmp.c_str(), 0);
      throw ZipError("Falha ao extrair \"" + entries[i].name + "\" do arquivo ZIP.");
    }
    // The finished file takes the name in one step; a link sitting at that name would itself be
    // replaced, not followed.
    if (::renameat(dir, tmp.c_str(), dir, name.c_str()) != 0) {
      ::unlinkat(dir, tmp.c_str(), 0);
      throw ZipError("Não foi possível gravar \"" + entries[i].name + "\"");
    }
  }
};

ZipReader::ZipReader() : impl_(std::make_unique<Impl>()) {}

// The delegated constructor has already completed the object, so if Scan throws, the destructor
// still runs and discards the open archive.
ZipReader::ZipReader(const fs::path& file, const ZipLimits& limits) : ZipReader() {
  int err = 0;
  impl_->za = zip_open(file.c_str(), ZIP_RDONLY, &err);
  if (!impl_->za) throw ZipError("Arquivo ZIP inválido: " + file.filename().string() + " (" + LibError(err) + ")");
  impl_->Scan(limits);
}

ZipReader ZipReader::FromMemory(std::string_view bytes, const ZipLimits& limits) {
  ZipReader r;
  // The libzip source points into this string without copying it. The string lives in the
  // heap-allocated Impl, so its address survives a move of the reader, and ~Impl discards the
  // archive before the string is destroyed.
  r.impl_->memory.assign(bytes);
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(r.impl_->memory.data(), r.impl_->memory.size(), 0, &err);
  if (src) {
    r.impl_->za = zip_open_from_source(src, ZIP_RDONLY, &err);
    // zip_open_from_source takes over the source only on success; after a failure it still has to
    // be freed here.
    if (!r.impl_->za) zip_source_free(src);
  }
  std::string why = zip_error_strerror(&err);
  zip_error_fini(&err);
  if (!r.impl_->za) throw ZipError("Arquivo ZIP inválido (" + why + ")");
  r.impl_->Scan(limits);
  return r;
}

ZipReader::~ZipReader() = default;
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;

const std::vector<ZipEntry>& ZipReader::Entries() const { return impl_->entries; }

bool ZipReader::Has(std::string_view name) const {
  for (const auto& e : impl_->entries)
    if (e.name == name) return true;
  return false;
}

std::string ZipReader::Read(std::string_view name, std::uint64_t max_bytes) const {
  size_t i = impl_->Find(name);
  if (impl_->entries[i].size > max_bytes) throw ZipError("Entrada grande demais: " + std::string(name));
  zip_file_t* zf = zip_fopen_index(impl_->za, impl_->index[i], 0);
  if (!zf) throw ZipError("Falha ao ler \"" + std::string(name) + "\": " + LibError(impl_->za));
  std::string out;
  char buf[1 << 16];
  bool ok = true;
  for (;;) {
    zip_int64_t got = zip_fread(zf, buf, sizeof buf);
    if (got < 0) { ok = false; break; }
    if (got == 0) break;
    out.append(buf, static_cast<size_t>(got));
    // The declared size was checked before unpacking; this holds the real data to it after each
    // block, so out goes past a limit by at most one 64 KiB buffer.
    if (out.size() > impl_->entries[i].size || out.size() > max_bytes) { ok = false; break; }
  }
  zip_fclose(zf);
  if (!ok) throw ZipError("Falha ao ler \"" + std::string(name) + "\" do arquivo ZIP.");
  return out;
}

// dest is opened once, and the later opens and renames go through that descriptor, so a change to
// dest's path meanwhile does not redirect the output. The result lists files only, in archive
// order. Entries unpacked before a failure stay on disk.
std::vector<fs::path> ZipReader::ExtractAll(const fs::path& dest) const {
  std::vector<fs::path> written;
  fs::create_directories(dest);
  Fd root(::open(dest.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (root.fd < 0) throw ZipError("Não foi possível abrir o destino da extração: " + dest.string());
  // Links already in the destination are never followed: the whole archive
  // is refused before anything is written.
  for (const ZipEntry& e : impl_->entries) CheckWay(root.fd, e.name, e.directory);
  for (size_t i = 0; i < impl_->entries.size(); ++i) {
    const ZipEntry& e = impl_->entries[i];
    const std::vector<std::string> parts = Parts(e.name);
    // A name such as "." has no parts; taking the folder branch creates nothing for it and keeps
    // parts.size() - 1 below from wrapping.
    if (e.directory || parts.empty()) {
      OpenFolder(root.fd, parts, parts.size(), e.name);
      continue;
    }
    Fd dir = OpenFolder(root.fd, parts, parts.size() - 1, e.name);
    struct stat st{};
    if (::fstatat(dir.fd, parts.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
      throw S_ISLNK(st.st_mode) ? LinkRefused(e.name)
                                : ZipError("Arquivo ZIP recusado, entrada \"" + e.name +
                                           "\": o destino não é um arquivo comum");
    impl_->ExtractAt(i, dir.fd, parts.back());
    written.push_back(dest / fs::path(e.name).relative_path());
  }
  return written;
}

void ZipReader::ExtractTo(std::string_view name, const fs::path& target) const {
  size_t i = impl_->Find(name);
  if (impl_->entries[i].directory) throw ZipError("Entrada é uma pasta: " + std::string(name));
  if (!target.parent_path().empty()) fs::create_directories(target.parent_path());
  impl_->Extract(i, target);
}

// Returns the first link met from below root down to path, or an empty path when none is found;
// root itself is not examined. For root "/r" and path "/r/a/b" it looks at "/r/a" and then
// "/r/a/b". For a path outside the root, such as "/x/f", it looks at "/x/f" alone.
fs::path LinkOnTheWay(const fs::path& root, const fs::path& path) {
  const fs::path r = root.lexically_normal(), p = path.lexically_normal();
  fs::path rel = p.lexically_relative(r);
  fs::path at = r;
  if (rel.empty() || *rel.begin() == "..") {
    at = p.parent_path();
    rel = p.filename();
  }
  for (const fs::path& part : rel) {
    if (part.empty() || part == ".") continue;
    at /= part;
    struct stat st{};
    if (::lstat(at.c_str(), &st) != 0) return {};  // nothing further exists
    if (S_ISLNK(st.st_mode)) return at;
  }
  return {};
}

namespace {

// The files below `from`, as names relative to it ("a/b.xsd"); a link or
// anything else that is no file or folder refuses the move.
std::vector<std::string> TreeFiles(const fs::path& from) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    // symlink_status describes the link itself, so a link to a regular file is refused below
    // instead of being listed as one.
    const fs::file_status st = it->symlink_status();
    if (fs::is_directory(st)) continue;
    const std::string name = it->path().lexically_relative(from).generic_string();
    if (!fs::is_regular_file(st)) throw ZipError("Arquivo recusado, \"" + name + "\": não é um arquivo comum");
    names.push_back(name);
  }
  // An iteration error also ends the loop, so this check turns a partial listing into an
  // exception.
  if (ec) throw ZipError("Não foi possível ler " + from.string() + ": " + ec.message());
  return names;
}

Fd OpenInto(const fs::path& into) {
  // Unlike the destination of ExtractAll, into must itself be a real folder: O_NOFOLLOW refuses a
  // link in its last part.
  Fd dir(::open(into.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.fd < 0) throw ZipError("Não foi possível abrir o destino " + into.string() + ": " + std::strerror(errno));
  return dir;
}

}  // namespace

// Makes the checks that MoveTreeInto starts with and changes nothing; the answer holds only as
// long as neither tree changes.
void CheckTreeInto(const fs::path& from, const fs::path& into) {
  const std::vector<std::string> names = TreeFiles(from);
  Fd dir = OpenInto(into);
  for (const std::string& n : names) CheckWay(dir.fd, n, false);
}

// The whole list is checked before the first rename, so a conflict found there leaves both trees
// as they were. A failure after that stops the move with the earlier files already in into.
// Folders are not removed from from, even when emptied.
void MoveTreeInto(const fs::path& from, const fs::path& into) {
  const std::vector<std::string> names = TreeFiles(from);
  Fd root = OpenInto(into);
  for (const std::string& n : names) CheckWay(root.fd, n, false);
  for (const std::string& n : names) {
    const std::vector<std::string> parts = Parts(n);
    Fd dir = OpenFolder(root.fd, parts, parts.size() - 1, n);
    struct stat st{};
    if (::fstatat(dir.fd, parts.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
      throw S_ISLNK(st.st_mode) ? LinkRefused(n)
                                : ZipError("Arquivo ZIP recusado, entrada \"" + n + "\": o destino não é um arquivo comum");
    // A rename cannot cross filesystems, so from and into must share one; otherwise the move ends
    // in this exception.
    if (::renameat(AT_FDCWD, (from / n).c_str(), dir.fd, parts.back().c_str()) != 0)
      throw ZipError("Não foi possível mover \"" + n + "\": " + std::strerror(errno));
  }
}

// ---- writer ----

struct ZipWriter::Impl {
  zip_t* za = nullptr;
  int level = 6;
  std::list<std::string> buffers;  // data kept alive until Close
  ~Impl() {
    if (za) zip_discard(za);
  }
  // Last step of both add methods: turns a failed index into an exception, then sets the
  // compression and a fixed mode of 0644. Level 0 stores the data uncompressed.
  void Added(zip_int64_t idx, const std::string& name) {
    if (idx < 0) throw ZipError("Falha ao incluir \"" + name + "\" no arquivo ZIP: " + LibError(za));
    zip_int32_t method = level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), method, static_cast<zip_uint32_t>(level));
    zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(S_IFREG | 0644) << 16);
  }
};

ZipWriter::ZipWriter(const fs::path& target, int level) : impl_(std::make_unique<Impl>()) {
  int err = 0;
  // A negative level selects 6 and anything above 9 is lowered to 9, so 12 becomes 9.
  impl_->level = level < 0 ? 6 : (level > 9 ? 9 : level);
  impl_->za = zip_open(target.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!impl_->za) throw ZipError("Não foi possível criar " + target.string() + " (" + LibError(err) + ")");
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::AddFile(const std::string& name, const fs::path& source) {
  if (std::string why = UnsafeEntryReason(name); !why.empty()) throw ZipError("Nome de entrada ZIP inválido: " + name);
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) throw ZipError("Arquivo não encontrado: " + source.string());
  // Start 0 and length -1 mean the whole file. It is read during Close, so source must still be
  // there, unchanged, at that time.
  zip_source_t* src = zip_source_file(impl_->za, source.c_str(), 0, -1);
  if (!src) throw ZipError("Falha ao ler " + source.string() + ": " + LibError(impl_->za));
  // Adding a name again replaces the earlier entry. On success the archive owns src; on failure it
  // must be freed here.
  zip_int64_t idx = zip_file_add(impl_->za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (idx < 0) zip_source_free(src);
  impl_->Added(idx, name);
}

void ZipWriter::AddData(const std::string& name, std::string data) {
  if (std::string why = UnsafeEntryReason(name); !why.empty()) throw ZipError("Nome de entrada ZIP inválido: " + name);
  impl_->buffers.push_back(std::move(data));
  // libzip keeps this pointer until Close; a list never moves its elements, so later additions
  // leave it valid.
  const std::string& b = impl_->buffers.back();
  zip_source_t* src = zip_source_buffer(impl_->za, b.data(), b.size(), 0);
  if (!src) throw ZipError("Falha ao incluir \"" + name + "\": " + LibError(impl_->za));
  zip_int64_t idx = zip_file_add(impl_->za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (idx < 0) zip_source_free(src);
  impl_->Added(idx, name);
}

void ZipWriter::Close() {
  if (!impl_->za) throw ZipError("Arquivo ZIP já fechado.");
  if (zip_close(impl_->za) != 0) {
    std::string why = LibError(impl_->za);
    // A failed zip_close leaves the archive open, so it is discarded here; the null pointer then
    // keeps the destructor from discarding it twice and makes another Close throw.
    zip_discard(impl_->za);
    impl_->za = nullptr;
    throw ZipError("Falha ao gravar o arquivo ZIP: " + why);
  }
  impl_->za = nullptr;
  impl_->buffers.clear();
}

}  // namespace quinvo::os
