#pragma once
// The DANFSe of a stored NFS-e file, as the screens that show or collect an
// issued NFS-e again produce it: printed through the printer linked to the
// program's NFS-e component when asked, and written as PDF under the name
// the screen gives.
#include <string>

namespace quinvo::invoicing {

struct DANFSeArquivo {
  std::string xml;  // the NFS-e file (a name of the program's folders)
  std::string pdf;  // the PDF to write, replacing an older one
  bool cancelada = false;
  bool imprimir = false;  // the linked printer's print (preview or printer) as well
  bool previa_antes = false;  // that print before the PDF is written (the PDF first otherwise)
  bool regerar = false;       // for that print the component rebuilds the note's XML from what it read
  bool so_imprimir = false;   // the print alone: no PDF written (`pdf` still names the printer's folder)
  std::string logo;       // the logo file (empty: none)
};

// Uses MD_Comum's NFS-e component, its municipality taken from the company
// settings when it has no provider yet; the city name and the logo's
// expansion come from the company settings (fields 75, 51), the footer from
// the installation setting "SistemaDANFSe". Throws naming the file when it is missing or is
// no NFS-e; nothing is left half written.
void GerarDANFSeDoArquivo(const DANFSeArquivo& a);

}  // namespace quinvo::invoicing
