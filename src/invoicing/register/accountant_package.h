#pragma once
// The period package for the accountant: the archive names, the files of a
// listed NF-e that go into it and the letter of the e-mail.
#include <string>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::invoicing::registro {

// "ddmmyyyy".
std::string DataSemBarras(const Date& d);
// The archive's prefix (a folder and "XML_PDF_", "XML_PDF_Serv" or "PDF_Recibos_")
// + start + "_" + end + ".zip".
std::string ArquivoPacote(const std::string& prefixo, const Date& de, const Date& ate);

// The five files of an NF-e row: key + "-nfe.xml", "-can.xml", "-cce.xml",
// "NFe" + n + ".pdf", "CCe" + n + ".pdf" (without a key only the PDFs).
std::vector<std::string> ArquivosDaNFe(const std::string& chave, const std::string& numero);

struct Inutilizacao {
  long long NumeroDe = 0, NumeroAte = 0;
  std::string Protocolo;
  Date DataInutil;
};

// The body of the NF-e package's e-mail, "Obrigado," and its blank line
// included.
std::vector<std::string> CartaContadorNFe(const std::string& razao_social, const Date& de, const Date& ate,
                                          const std::string& canceladas, const std::vector<Inutilizacao>& inutilizadas);
std::vector<std::string> CartaContadorNFSe(const Date& de, const Date& ate);
std::vector<std::string> CartaContadorRecibos(const Date& de, const Date& ate);

}  // namespace quinvo::invoicing::registro
