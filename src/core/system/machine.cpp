/*
 * Lists XML file names, deletes auxiliary fiscal message files, and finds or ends processes
 * through /proc. The two lookups by process name, one sending a signal and one returning an id,
 * filter the same kind of snapshot, while the check for a running program file walks /proc itself
 * because it compares whole paths and must look into the arguments of scripts. The deletion works
 * on two globals that its caller has to set first. Folder walks take error codes instead of
 * exceptions, so an unreadable folder just yields fewer entries.
 */
#include "core/system/machine.h"
#include "core/system/child_processes.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/text/text_routines.h"
#include "platform/base/component.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"

#ifndef QUINVO_VERSION
#define QUINVO_VERSION "0.0.0"
#endif

namespace quinvo {

namespace fs = std::filesystem;

std::string NomeArquivoXML;
std::string CaminhoArquivoXML;

namespace {

bool EndsWithXml(const std::string& name) {
  return name.size() >= 4 && SameText(std::string_view(name).substr(name.size() - 4), ".xml");
}

// The file system gives entries in no fixed order, so sorting keeps the listings repeatable. The
// comparison is by character code: "B.xml" comes before "a.xml". An error in mid-walk ends the
// loop and keeps what was read.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(*it);
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return out;
}

struct ProcInfo {
  pid_t pid = 0;
  pid_t ppid = 0;
  char state = 0;
  std::string name;  // executable file name
  std::string path;  // executable path when readable
};

// A process that ends while the walk runs no longer has a readable stat line and is skipped.
std::vector<ProcInfo> Snapshot() {
  std::vector<ProcInfo> out;
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    std::string d = it->path().filename().string();
    if (d.empty() || !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    ProcInfo p;
    p.pid = static_cast<pid_t>(std::atol(d.c_str()));
    std::ifstream stat(it->path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The name stands in parentheses and may itself hold a ")", so the last one closes it: "12 (a)
    // b) S 7" gives the name "a) b", and the rest, read from two characters later, gives state S
    // and parent 7.
    size_t close = line.rfind(')');
    size_t open = line.find('(');
    if (close == std::string::npos || open == std::string::npos) continue;
    p.name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 2));
    rest >> p.state >> p.ppid;
    std::error_code e2;
    // The link is unreadable for some processes; they keep the short name and an empty path, and
    // then match by name only.
    fs::path exe = fs::read_symlink(it->path() / "exe", e2);
    if (!e2) {
      p.path = exe.string();
      p.name = exe.filename().string();  // the short name is cut at 15 characters
    }
    out.push_back(std::move(p));
  }
  return out;
}

// An empty name matches nothing. "sleep.exe" also matches a program called "sleep"; a bare ".exe"
// is not shortened, as that would leave an empty name.
bool NameMatches(const ProcInfo& p, std::string_view wanted) {
  if (wanted.empty()) return false;
  if (SameText(p.name, wanted) || (!p.path.empty() && SameText(p.path, wanted))) return true;
  // Windows names carry ".exe"; the programs that stand in for them here do not.
  if (wanted.size() > 4 && SameText(wanted.substr(wanted.size() - 4), ".exe"))
    return SameText(p.name, wanted.substr(0, wanted.size() - 4));
  return false;
}

}  // namespace

void XmlFileList::SetOnChange(std::function<void(const TStrings&)> on_change) { on_change_ = std::move(on_change); }

// While `appending_` is set, Changed keeps quiet, so three names cause one call of the handler,
// made after the last. An empty batch causes none.
void XmlFileList::Append(const std::vector<std::string>& names) {
  if (names.empty()) return;
  appending_ = true;
  for (const std::string& n : names) Add(n);
  appending_ = false;
  Changed();
}

void XmlFileList::Changed() {
  if (!appending_ && on_change_) on_change_(*this);
}

XmlFileList& ListedXmlFiles() {
  static XmlFileList list;
  return list;
}

namespace {

// A folder's own files come first, then its sub-folders in name order. Links to folders are not
// entered, so a link back to a parent cannot make the recursion endless. As only names are kept,
// files of the same name in two folders appear twice.
void CollectXmlFiles(const fs::path& pasta, bool recursivo, std::vector<std::string>& out) {
  std::vector<fs::directory_entry> entries = SortedEntries(pasta);
  std::error_code ec;
  for (const auto& e : entries) {
    std::string name = e.path().filename().string();
    if (!e.is_directory(ec) && EndsWithXml(name)) out.push_back(std::move(name));
  }
  if (!recursivo) return;
  for (const auto& e : entries)
    if (e.is_directory(ec) && !e.is_symlink(ec)) CollectXmlFiles(e.path(), true, out);
}

}  // namespace

std::vector<std::string> XmlFileNames(const fs::path& pasta) {
  std::vector<std::string> out;
  CollectXmlFiles(pasta, false, out);
  return out;
}

void ListaArquivosXML(const fs::path& pasta, bool recursivo) {
  std::vector<std::string> names;
  CollectXmlFiles(pasta, recursivo, names);
  ListedXmlFiles().Append(names);
}

// Comparing with the mask, not with zero, demands all its bits: value 0x01 with mask 0x11 gives
// 0x01, hence false. A zero mask is contained in any value.
bool ContemBits(int valor, int mascara) { return (valor & mascara) == mascara; }

// The position of the ending counts, and so does its case. "123-ped-rec.xml" matches through field
// 3, but "123-ped-sit.xml" does not, because "sit.xml" is listed for field 2 only.
bool EhXMLAuxiliar(std::string_view nome) {
  static const char* const second[] = {"resNFe.xml", "eve.xml", "rec.xml", "env.xml", "lot.xml",
                                       "ped.xml",    "pro.xml", "sit.xml", "procNFe.xml", "cad.xml"};
  static const char* const third[] = {"rec.xml", "lot.xml", "eve.xml", "cad.xml", "dfe.xml"};
  std::string f2 = ExtraiCampo(2, "-", nome);
  std::string f3 = ExtraiCampo(3, "-", nome);
  std::string f4 = ExtraiCampo(4, "-", nome);
  for (const char* s : second)
    if (f2 == s) return true;
  for (const char* s : third)
    if (f3 == s) return true;
  return f4 == "dfe.xml";
}

// The name decides and the path is what gets deleted, so callers must set both globals for the
// same file before each call.
void ApagaXMLAuxiliar() {
  if (!EhXMLAuxiliar(NomeArquivoXML)) return;
  std::error_code ec;
  fs::remove(paths::Resolve(CaminhoArquivoXML), ec);
}

// Opening the stream proves that the file can be read, which stat alone would not; stat then
// supplies the size and rules out folders.
int64_t TamanhoArquivo(const std::string& arquivo) {
  fs::path p = paths::Resolve(arquivo);
  std::ifstream in(p, std::ios::binary);
  struct stat st{};
  if (!in || ::stat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
    throw Exception("Cannot open file \"" + arquivo + "\". " + std::strerror(errno ? errno : ENOENT));
  return static_cast<int64_t>(st.st_size);
}

namespace {
std::string g_nome_computador;
}

void DefineNomeComputador(std::string nome) { g_nome_computador = std::move(nome); }

std::string NomeComputador() {
  if (!g_nome_computador.empty()) return g_nome_computador;
  char buf[256] = {};
  // The last byte of the buffer is held back and stays zero, so even a cut name is terminated.
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

bool FinalizaProcesso(std::string_view NomeExecutavel) {
  const pid_t self = ::getpid();
  bool result = false;
  bool self_matches = false;
  for (const ProcInfo& p : Snapshot()) {
    if (!NameMatches(p, NomeExecutavel)) continue;
    if (p.pid == self) {
      // A match with this very process is only noted here, so that the remaining children are
      // still signalled before the program exits.
      self_matches = true;
      continue;
    }
    if (p.ppid != self) continue;
    // kill returns as soon as the signal is sent; the child may go on running for a moment.
    result = ::kill(p.pid, SIGTERM) == 0;
  }
  if (self_matches) std::_Exit(0);  // the program ends itself, as a hard stop
  return result;
}

bool ProgramaEmExecucao(const fs::path& programa) {
  std::error_code ec;
  // The exe links in /proc show the real file, so links in the given path must be resolved before
  // comparing.
  const fs::path alvo = fs::weakly_canonical(programa, ec);
  if (ec || alvo.empty()) return false;
  // A script runs under the interpreter its first line names.
  fs::path interpretador;
  {
    std::ifstream in(alvo, std::ios::binary);
    std::string primeira;
    if (in && std::getline(in, primeira) && primeira.rfind("#!", 0) == 0) {
      std::istringstream linha(primeira.substr(2));
      std::string caminho;
      linha >> caminho;
      if (!caminho.empty()) interpretador = fs::weakly_canonical(caminho, ec);
      ec.clear();
    }
  }
  const uid_t eu = ::getuid();
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string d = it->path().filename().string();
    if (d.empty() || !std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    struct stat st{};
    if (::stat(it->path().c_str(), &st) != 0 || st.st_uid != eu) continue;
    std::ifstream estado(it->path() / "stat");
    std::string linha;
    if (!std::getline(estado, linha)) continue;
    const size_t fecha = linha.rfind(')');
    // The state letter stands two characters after the last ")": in "7 (sh) Z 1" the ")" is at
    // index 5 and the Z at index 7.
    if (fecha == std::string::npos || fecha + 2 >= linha.size() || linha[fecha + 2] == 'Z') continue;
    std::error_code e2;
    const fs::path exe = fs::read_symlink(it->path() / "exe", e2);
    if (e2) continue;
    if (exe == alvo) return true;
    if (interpretador.empty() || exe != interpretador) continue;
    // The arguments are separated by zero bytes. For a script, the first is the interpreter and
    // the second is taken as the script's path.
    std::ifstream cmd(it->path() / "cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string a; std::getline(cmd, a, '\0');) args.push_back(a);
    if (args.size() < 2) continue;
    const fs::path script = fs::weakly_canonical(args[1], e2);
    if (!e2 && script == alvo) return true;
  }
  return false;
}

// A child that ended but was not yet waited for still has a /proc entry, in state Z, and is passed
// over. With several matches the first one met is returned.
long ProcessoFilho(std::string_view nome_executavel) {
  const pid_t self = ::getpid();
  for (const ProcInfo& p : Snapshot())
    if (p.ppid == self && p.state != 'Z' && NameMatches(p, nome_executavel)) return static_cast<long>(p.pid);
  return 0;
}

std::string VersaoPrograma() {
  std::string v = QUINVO_VERSION;
  int parts = static_cast<int>(std::count(v.begin(), v.end(), '.')) + 1;
  for (; parts < 4; ++parts) v += ".0";
  return v;
}

}  // namespace quinvo
