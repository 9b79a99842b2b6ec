#pragma once
// The shared file, process and machine routines.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/strings.h"

namespace quinvo {

// Set by the callers that walk a folder before they call ApagaXMLAuxiliar:
// the file's name and its full path (Windows spelling or native).
extern std::string NomeArquivoXML;
extern std::string CaminhoArquivoXML;

// The program-wide list of XML file names: ListaArquivosXML appends to it,
// the folder imports list and empty it, the main window's hidden memo shows
// it.
class XmlFileList : public TStrings {
 public:
  // Called with the list after every change.
  void SetOnChange(std::function<void(const TStrings&)> on_change);
  // Appends the names as one change.
  void Append(const std::vector<std::string>& names);

 protected:
  void Changed() override;

 private:
  std::function<void(const TStrings&)> on_change_;
  bool appending_ = false;
};
XmlFileList& ListedXmlFiles();

// The names (without folder) of the "*.xml" files of one folder (the match
// ignores case), sorted; an unreadable folder has none.
std::vector<std::string> XmlFileNames(const std::filesystem::path& pasta);

// Appends the name of every "*.xml" file of `pasta` to ListedXmlFiles();
// with `recursivo`, every sub-folder the same way. The list is not cleared.
// An unreadable folder adds nothing.
void ListaArquivosXML(const std::filesystem::path& pasta, bool recursivo);

// True when every bit of `mascara` is set in `valor`.
bool ContemBits(int valor, int mascara);

// Whether a file name marks an auxiliary message file of the fiscal web
// services (name split at "-").
bool EhXMLAuxiliar(std::string_view nome);
// Deletes CaminhoArquivoXML when NomeArquivoXML marks an auxiliary file;
// a failed deletion is ignored.
void ApagaXMLAuxiliar();

// Size in bytes; throws quinvo::Exception for a missing or unreadable file.
int64_t TamanhoArquivo(const std::string& arquivo);

// This computer's name (the operating system's, unless a name was set).
std::string NomeComputador();
// Sets the name NomeComputador reports; empty: the operating system's again.
void DefineNomeComputador(std::string nome);

// Ends the processes named `NomeExecutavel` (ignoring case; a path compares
// whole) that are this process or its children. True when the last one was
// ended; false when none matched or ending failed.
bool FinalizaProcesso(std::string_view NomeExecutavel);

// Whether a process of this user runs the program file `programa`: its
// executable is that file or, for a script, the interpreter its first line
// names runs that file. Processes that ended (zombies) do not count.
bool ProgramaEmExecucao(const std::filesystem::path& programa);

// "1.0.0.0": major, minor, release and build of the program.
std::string VersaoPrograma();

}  // namespace quinvo
