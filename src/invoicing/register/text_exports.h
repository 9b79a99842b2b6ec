#pragma once
// The register's pipe-separated text exports: the items of one NCM, the
// inventory list in the layout the Contimatic accounting system imports,
// and the quantities of each invoice summed per CFOP and unit.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::invoicing::registro {

struct ItemTexto {
  std::string CodGrupo, CodProduto, Descricao, SitTributaria, ClasFiscal, Unidade, CFOP;
  std::optional<double> Quantidade, ValorUnitItem, ValorICMS, ValorIPI, ValorPIS, ValorCOFINS, ValorTotalItem;
  // The registered product's unit and group, when the product exists.
  std::optional<std::string> UnidadeProduto, GrupoProduto;
};

// "NCM|Total ICMS|..." and one line per item (values in their plain text).
std::string ArquivoNCM(const std::vector<ItemTexto>& itens);
// The 27-field inventory list dated `hoje` (its year and month).
std::string ListaBalancoContimatic(const std::vector<ItemTexto>& itens, const Date& hoje);
// "01234567" -> "01.23.4567" (the digits placed by the mask "00.00.0000").
std::string MascaraNCM(std::string_view ncm);

// One NumeroNF, CFOP and unit with its summed quantity, in ascending NumeroNF.
struct AcumuladoCFOP {
  long long NumeroNF = 0;
  std::string CFOP, Unidade;
  double Quantidade = 0;
};
std::string ArquivoCFOPAcumulada(std::vector<AcumuladoCFOP> acumulado);

// Text in the system's ANSI code page (Windows-1252); what that page lacks
// keeps its UTF-8 bytes.
std::string EmANSI(const std::string& utf8);

}  // namespace quinvo::invoicing::registro
