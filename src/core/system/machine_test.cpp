/*
 * Runs the machine routines and the instance lock against real files and real child processes.
 * Files live in a temporary folder made for each test that needs one, and children are started
 * through one helper that puts each into its own process group. The tests of the XML routines set
 * or clear the program-wide globals themselves, because those keep their values from one test to
 * the next.
 */
#include "core/system/machine.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "core/system/single_instance.h"
#include "platform/base/exception.h"

// Handed to posix_spawnp so that the children get this program's environment.
extern char** environ;

namespace quinvo {
namespace {

namespace fs = std::filesystem;

// Owns a fresh folder; the destructor removes it with its contents, also when a failed assertion
// leaves the test early.
struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/quinvo-system-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

// The temporary stream closes at the end of its statement, so the content is written before the
// caller goes on.
void Touch(const fs::path& p, const std::string& content = {}) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << content;
}

// It holds no "-", so a suffix appended to it starts field 2 of the file name.
const char* kChave = "35240811222333000181550010000001231000001234";

// The cases vary the position of the ending: "dfe.xml" counts as field 3 or 4 but not as field 5,
// and "sit.xml" as field 2 but not as field 3. The upper-case "-PROCNFE.xml" stays, since the
// comparison heeds case.
TEST(ApagaXMLAuxiliar, DeletesOnlyAuxiliaryMessageFiles) {
  TempDir t;
  struct Case {
    std::string suffix;
    bool deleted;
  } cases[] = {
      {"-procNFe.xml", true}, {"-ped-rec.xml", true}, {"-env-lot.xml", true}, {"-sit.xml", true}, {"-ped-sit.xml", false},
      {"-resNFe.xml", true},  {"-a-b-dfe.xml", true}, {"-x-dfe.xml", true},  {"-nfe.xml", false},
      {"-can.xml", false},    {"-PROCNFE.xml", false}, {"-a-b-c-dfe.xml", false}, {"", false},
  };
  for (const auto& c : cases) {
    // The empty suffix would leave no extension, so that case becomes the bare key with ".xml".
    std::string name = std::string(kChave) + c.suffix + (c.suffix.empty() ? ".xml" : "");
    fs::path file = t.path / name;
    Touch(file, "x");
    NomeArquivoXML = name;
    CaminhoArquivoXML = file.string();
    ApagaXMLAuxiliar();
    EXPECT_EQ(!fs::exists(file), c.deleted) << name;
  }
  // A name without "-" deletes nothing; a missing file is no error.
  NomeArquivoXML = "semhifen.xml";
  CaminhoArquivoXML = (t.path / "semhifen.xml").string();
  Touch(CaminhoArquivoXML);
  ApagaXMLAuxiliar();
  EXPECT_TRUE(fs::exists(CaminhoArquivoXML));
  NomeArquivoXML = "1-rec.xml";
  CaminhoArquivoXML = (t.path / "nao-existe-rec.xml").string();
  EXPECT_NO_THROW(ApagaXMLAuxiliar());
}

TEST(FileRoutines, ListsXmlIgnoringCaseAndSizes) {
  TempDir t;
  Touch(t.path / "a.xml");
  Touch(t.path / "b.XML");
  Touch(t.path / "c.txt");
  Touch(t.path / "sub" / "d.xml");
  // One program-wide list: a listing appends after what an earlier one left.
  XmlFileList& lista = ListedXmlFiles();
  lista.Clear();
  ListaArquivosXML(t.path / "sub", false);
  ListaArquivosXML(t.path, false);
  // "d.xml" is first because its folder was listed first; the sorting works within one listing,
  // not across the whole list.
  EXPECT_EQ(lista.Lines(), (std::vector<std::string>{"d.xml", "a.xml", "b.XML"}));
  lista.Clear();
  ListaArquivosXML(t.path, true);
  EXPECT_EQ(lista.Lines(), (std::vector<std::string>{"a.xml", "b.XML", "d.xml"}));
  ListaArquivosXML(t.path / "missing", true);
  // The missing folder added nothing, and the three earlier names are still there.
  EXPECT_EQ(lista.Count(), 3);
  lista.Clear();
  // A folder walk of its own leaves the list alone.
  EXPECT_EQ(XmlFileNames(t.path), (std::vector<std::string>{"a.xml", "b.XML"}));
  EXPECT_EQ(lista.Count(), 0);

  EXPECT_EQ(TamanhoArquivo((t.path / "c.txt").string()), 0);
  Touch(t.path / "five.bin", "12345");
  EXPECT_EQ(TamanhoArquivo((t.path / "five.bin").string()), 5);
  EXPECT_THROW(TamanhoArquivo((t.path / "missing.bin").string()), Exception);

  EXPECT_TRUE(ContemBits(0x10 | 0x01, 0x10));
  EXPECT_FALSE(ContemBits(0x01, 0x10));
  EXPECT_TRUE(ContemBits(0, 0));
}

TEST(MachineRoutines, NameAndVersion) {
  EXPECT_FALSE(NomeComputador().empty());
  std::string v = VersaoPrograma();
  EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 3) << v;
}

// Each child leads a process group of its own, its output discarded.
pid_t Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  // The spawn call needs a null pointer at the end. The other pointers lead into `args`, a copy
  // that lives until this function returns.
  argv.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child's own pid its group id, which lets a test signal the child together
  // with its descendants.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawnp(&pid, argv[0], &fa, &attr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  return pid;
}

TEST(FinalizaProcesso, EndsOnlyOwnChildren) {
  pid_t child = Spawn({"sleep", "30"});
  // The grandchild's parent is the shell, not this program: it survives.
  pid_t shell = Spawn({"sh", "-c", "sleep 31 & wait"});
  // Gives both children time to become their programs and the shell time to start its sleep;
  // before that their names would not match.
  usleep(200 * 1000);
  EXPECT_FALSE(FinalizaProcesso("programa-que-nao-existe"));
  EXPECT_TRUE(FinalizaProcesso("SLEEP"));
  int status = 0;
  // Waiting also removes the ended child from /proc; otherwise the last check below would still
  // find it there.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  // With WNOHANG, 0 means that the child exists and has not ended.
  EXPECT_EQ(waitpid(shell, &status, WNOHANG), 0);  // the shell still waits for its sleep
  // A negative pid addresses the whole process group.
  kill(-shell, SIGKILL);  // the shell and its sleep
  waitpid(shell, &status, 0);
  EXPECT_FALSE(FinalizaProcesso("sleep.exe"));  // no child left
}

// flock ties a lock to the opened file, not to the process, so a second open within this one test
// is refused just as another program's would be. The "run" folder does not exist beforehand, which
// covers its creation too.
TEST(SingleInstance, SecondLockOfTheSameFileIsRefused) {
  TempDir t;
  fs::path lock = t.path / "run" / "Quinvo.exe.lock";
  EXPECT_TRUE(core::ObtemInstanciaUnica(lock));
  EXPECT_FALSE(core::ObtemInstanciaUnica(lock));
  // Another user's session (another folder) is not affected.
  EXPECT_TRUE(core::ObtemInstanciaUnica(t.path / "other" / "Quinvo.exe.lock"));
}

}  // namespace
}  // namespace quinvo
