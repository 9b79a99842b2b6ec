#pragma once
// "Exportar NF para Excel" of the register: the sheet of the listed
// invoices with their items and the register's totals, its pipe-separated
// text fallback, and the services sheet. The cells are texts, as the
// register shows them.
#include <string>
#include <vector>

#include "invoicing/register/listing_rules.h"

namespace quinvo::invoicing::registro {

// Month and year of the period's start, "_", the same of its end: 032024_042024.
std::string CarimboPeriodo(const Date& de, const Date& ate);

// Whether revenue values may be shown (the register's rights rule without a
// previous state: an administrator, or ExibirTotReceitas "Sim" for the rest).
bool ReceitasVisiveis(bool logado, const std::string& administrador, const std::string& exibir_tot_receitas);

struct ItemExportado {
  std::string CodGrupo, CodProduto, Descricao, CFOP;
  double Quantidade = 0, ValorUnitItem = 0, ValorTotalItem = 0;
};

struct LinhaExportada {
  LinhaNFSaida linha;
  std::vector<ItemExportado> itens;
};

// The value labels of the register, as they show.
struct RotulosRegistro {
  std::string icms, icmsst, ipi, movimentacoes, pis, cofins;
  std::string negociado, iss, pis_nfse, cofins_nfse;
  std::vector<std::pair<std::string, std::string>> por_tipo;  // "CANCELADA:" and its value, in order
};

struct ExportacaoNF {
  Date de, ate;
  bool receitas_visiveis = true;
  std::vector<LinhaExportada> linhas;
  RotulosRegistro rotulos;
};

// The cells of the goods sheet: row by row from row 1, column by column from 1.
std::vector<std::vector<std::string>> PlanilhaNF(const ExportacaoNF& e);
// The text file (byte-order mark, CR LF, "|").
std::string ArquivoCSVNF(const ExportacaoNF& e);
// The services sheet.
std::vector<std::vector<std::string>> PlanilhaServicos(const ExportacaoNF& e);

// The JX edition's production planning sheet: per listed sale its
// service-order items (order number, treatment and process).
struct ItemOSJX {
  std::string NumeroOS, Tratamento, Processo;
};
struct LinhaPlanejamento {
  Date DataEmissao;
  std::string Nome;
  std::vector<ItemOSJX> itens;
};
// The workbook cells (an empty row after each sale's items) and the
// quoted ";" text of the fallback.
std::vector<std::vector<std::string>> PlanilhaPlanejamento(const Date& de, const Date& ate,
                                                           const std::vector<LinhaPlanejamento>& linhas);
std::string ArquivoCSVPlanejamento(const Date& de, const Date& ate, const std::vector<LinhaPlanejamento>& linhas);

// "0.00" with the decimal comma; "0.000000" for quantities; "dd/mm/yyyy"
// with the zero date for an empty date.
std::string Dinheiro(double v);
std::string DataPlanilha(const std::optional<Date>& d);

}  // namespace quinvo::invoicing::registro
