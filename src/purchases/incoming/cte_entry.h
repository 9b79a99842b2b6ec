#pragma once
// A carrier's CT-e read for entry: the values the incoming register, its
// payables and the downloaded-document record take. Outside input: the text
// is capped before it is read and a DOCTYPE is refused by the parser.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"
#include "purchases/incoming/nfe_entry.h"

namespace quinvo::cte {
struct TCTe;
}

namespace quinvo::purchases {

struct CTeEntrada {
  int nCT = 0;
  Date dEmi;
  int tpCTe = 0;
  bool producao = false;  // tpAmb 1
  std::string emitente;   // CNPJ (or CPF), digits
  std::string remetente;  // sender's CNPJ or CPF, digits
  std::string xNome, xFant, IE;
  std::string chave, digVal, nProt;
  std::optional<DateTime> dhRecbto;
  double vTPrest = 0;
  double vICMS = 0;  // the first above zero of CST 00, 20 and 90
  std::vector<DuplicataEntrada> duplicatas;
  std::string xml;
};

// Reads a CT-e (bare or with its protocol). Throws quinvo::Exception with a
// Portuguese message for text too large, not XML or not a CT-e.
CTeEntrada LeCTeEntrada(std::string_view xml);
CTeEntrada LeArquivoCTeEntrada(const std::filesystem::path& arquivo);
// The values of a document already read (`xml` its text).
CTeEntrada CTeEntradaDe(const cte::TCTe& doc, std::string xml);

// "456" + "A": the payable numbers of the duplicates.
std::vector<std::string> NumerosDuplicatas(const CTeEntrada& c);

// The text of a file of outside input, capped at kMaxXmlEntrada before it
// is read; the message names the file.
std::string LeArquivoLimitado(const std::filesystem::path& arquivo);

}  // namespace quinvo::purchases
