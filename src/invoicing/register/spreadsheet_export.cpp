/*
 * Turns a filled ExportacaoNF or a list of LinhaPlanejamento into the cells of a sheet or the
 * whole text of a file; nothing here queries data or writes to disk. The sheet builders return
 * rows of texts, the ArquivoCSV ones a single string, and both take money through Dinheiro and
 * dates through DataPlanilha or convert::FormatDate. The totals are not summed from the rows: they
 * come ready as texts in e.rotulos. When e.receitas_visiveis is false, the invoice totals and the
 * overall total become 0,00 while their cells stay in place.
 */
#include "invoicing/register/spreadsheet_export.h"

#include <cstdio>

#include "platform/base/convert.h"

namespace quinvo::invoicing::registro {

namespace {

std::string DoisDigitos(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// Prints with the given decimals and a comma, without a thousands separator: 1234.5 with 2 gives
// "1234,50".
std::string Fixo(double v, int casas) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", casas, v);
  std::string s = b;
  for (char& c : s)
    if (c == '.') c = ',';
  // A tiny negative such as -0.001 rounds to "-0,00"; the sign is dropped so that the cell reads
  // as zero.
  if (s == "-0,00") s = "0,00";
  return s;
}

// The dates follow the caption directly, so o_que must end with its own blank.
std::string Titulo(const char* o_que, const ExportacaoNF& e) {
  return std::string(o_que) + convert::FormatDate(e.de) + " até " + convert::FormatDate(e.ate);
}

// A missing number gives an empty cell, not "0".
std::string Numero(const std::optional<long long>& n) { return n ? std::to_string(*n) : std::string(); }

}  // namespace

// The days are dropped, so two periods within the same months get the same stamp.
std::string CarimboPeriodo(const Date& de, const Date& ate) {
  return DoisDigitos(de.month) + std::to_string(de.year) + "_" + DoisDigitos(ate.month) + std::to_string(ate.year);
}

// With false as the previous state, a value of administrador that the rule does not know leaves
// the revenue hidden.
bool ReceitasVisiveis(bool logado, const std::string& administrador, const std::string& exibir_tot_receitas) {
  return ExibeMovimentacoes(logado, administrador, exibir_tot_receitas, false);
}

std::string Dinheiro(double v) { return Fixo(v, 2); }

// An empty date is shown as 30/12/1899, the zero date, never as an empty cell.
std::string DataPlanilha(const std::optional<Date>& d) { return convert::FormatDate(d.value_or(Date{1899, 12, 30})); }

// The sheet has 17 columns: an invoice row fills the first 10, and each of its items follows on a
// row of its own in the other 7. An invoice without items still has its row.
std::vector<std::vector<std::string>> PlanilhaNF(const ExportacaoNF& e) {
  std::vector<std::vector<std::string>> p;
  p.push_back({Titulo("Nota Fiscal de Saída do período de: ", e)});
  p.push_back({"Razão Social", "Número NF", "Data Emissão", "Data Saída", "Tipo NF", "Forma Pagto", "Valor ICMS",
               "Valor ICMS ST", "Valor IPI", "Valor Total", "Cod. Grupo", "Cod. Produto", "Descrição", "CFOP",
               "Quantidade", "Vlr Unit. Item", "Vlr Total Item"});
  for (const LinhaExportada& x : e.linhas) {
    const LinhaNFSaida& l = x.linha;
    p.push_back({l.Nome, Numero(l.NumeroNF), DataPlanilha(l.DataEmissao), DataPlanilha(l.DataSaida), l.TipoNF,
                 l.FormaPagto, Dinheiro(l.ValorICMS.value_or(0)), Dinheiro(l.ValorICMSST.value_or(0)),
                 Dinheiro(l.ValorIPI.value_or(0)), Dinheiro(e.receitas_visiveis ? l.ValorTotal.value_or(0) : 0)});
    for (const ItemExportado& i : x.itens) {
      // Ten empty cells push the item's values to columns 11 to 17, under "Cod. Grupo" and the
      // rest; a new invoice column must change this count too.
      std::vector<std::string> r(10);
      r.insert(r.end(), {i.CodGrupo, i.CodProduto, i.Descricao, i.CFOP, Fixo(i.Quantidade, 6),
                         Dinheiro(i.ValorUnitItem), Dinheiro(i.ValorTotalItem)});
      p.push_back(std::move(r));
    }
  }
  p.emplace_back();
  // Six empty cells put the totals in columns 7 to 10, under the ICMS, ICMS ST, IPI and total
  // values.
  std::vector<std::string> totais(6);
  totais.insert(totais.end(), {e.rotulos.icms, e.rotulos.icmsst, e.rotulos.ipi,
                               e.receitas_visiveis ? e.rotulos.movimentacoes : "0,00"});
  p.push_back(std::move(totais));
  p.emplace_back();
  p.push_back({"Total de PIS: R$ " + e.rotulos.pis});
  p.push_back({"Total de COFINS: R$ " + e.rotulos.cofins});
  p.emplace_back();
  p.push_back({"TOTALIZAÇÃO POR TIPO DE NOTA FISCAL"});
  for (const auto& [tipo, valor] : e.rotulos.por_tipo) p.push_back({tipo + " " + valor});
  return p;
}

// Unlike the sheet, this writes one line per item and repeats the invoice's ten fields on each, so
// an invoice without items gives no line. It has 15 columns, without the description and the
// quantity.
std::string ArquivoCSVNF(const ExportacaoNF& e) {
  // The UTF-8 mark lets spreadsheet programs recognise the encoding of the accented texts.
  std::string s = "\xEF\xBB\xBF";
  auto linha = [&s](const std::string& l) { s += l + "\r\n"; };
  linha(Titulo("Nota Fiscal de Saída do período de: ", e));
  linha("Razão Social|Número NF|Data Emissão|Data Saída|Tipo NF|Forma Pagto|Valor ICMS|Valor ICMS ST|Valor IPI|"
        "Valor Total|Cod. Grupo|Cod. Produto|CFOP|Vlr Unit|Vlr Total Item");
  for (const LinhaExportada& x : e.linhas) {
    const LinhaNFSaida& l = x.linha;
    const std::string nf = l.Nome + "|" + Numero(l.NumeroNF) + "|" + DataPlanilha(l.DataEmissao) + "|" +
                           DataPlanilha(l.DataSaida) + "|" + l.TipoNF + "|" + l.FormaPagto + "|" +
                           Dinheiro(l.ValorICMS.value_or(0)) + "|" + Dinheiro(l.ValorICMSST.value_or(0)) + "|" +
                           Dinheiro(l.ValorIPI.value_or(0)) + "|" +
                           Dinheiro(e.receitas_visiveis ? l.ValorTotal.value_or(0) : 0);
    for (const ItemExportado& i : x.itens)
      linha(nf + "|" + i.CodGrupo + "|" + i.CodProduto + "|" + i.CFOP + "|" + Dinheiro(i.ValorUnitItem) + "|" +
            Dinheiro(i.ValorTotalItem));
  }
  // Five empty fields put "Totais" in the sixth column, so the values fall under their headings
  // from the seventh on.
  linha("|||||Totais|" + e.rotulos.icms + "|" + e.rotulos.icmsst + "|" + e.rotulos.ipi + "|" +
        (e.receitas_visiveis ? e.rotulos.movimentacoes : "0,00"));
  linha("");
  linha("Total de PIS: R$ " + e.rotulos.pis);
  linha("Total de COFINS: R$ " + e.rotulos.cofins);
  linha("");
  linha("TOTALIZAÇÃO POR TIPO DE NOTA FISCAL");
  for (const auto& [tipo, valor] : e.rotulos.por_tipo) linha(tipo + " " + valor);
  return s;
}

// One row per listed invoice; x.itens is not used. The PIS and COFINS come from the labels ending
// in _nfse, not from those of the goods sheet.
std::vector<std::vector<std::string>> PlanilhaServicos(const ExportacaoNF& e) {
  std::vector<std::vector<std::string>> p;
  p.push_back({Titulo("Nota Fiscal de Serviço do período de: ", e)});
  p.push_back({"Cliente", "Número NF", "Data Emissão", "Data Saída", "Valor Total", "Valor ISS"});
  for (const LinhaExportada& x : e.linhas) {
    const LinhaNFSaida& l = x.linha;
    p.push_back({l.Nome, Numero(l.NumeroNF), DataPlanilha(l.DataEmissao), DataPlanilha(l.DataSaida),
                 Dinheiro(e.receitas_visiveis ? l.ValorTotal.value_or(0) : 0), Dinheiro(l.TotalISS.value_or(0))});
  }
  p.emplace_back();
  p.push_back({"Total Geral: R$ " + (e.receitas_visiveis ? e.rotulos.negociado : std::string("0,00"))});
  p.push_back({"Total de ISS: R$ " + e.rotulos.iss});
  p.push_back({"Total de PIS: R$ " + e.rotulos.pis_nfse});
  p.push_back({"Total de COFINS: R$ " + e.rotulos.cofins_nfse});
  return p;
}

namespace {

// Nine headings shared by the sheet and the text file. The rows fill the date, client, order and
// treatment columns; the invoice number and the last four stay blank.
const std::vector<std::string>& TitulosPlanejamento() {
  static const std::vector<std::string> t = {"DATA",           "CLIENTE",         "N° NF",       "N° OS",      "TRATAMENTO",
                                             "PRAZO DE ENTREGA", "DATA DA ENTREGA", "RESPONSÁVEL", "OBSERVAÇÕES"};
  return t;
}

// A process that is empty or only blanks adds nothing; otherwise "Corte" and "Solda" give "Corte -
// Solda".
std::string Tratamento(const ItemOSJX& i) {
  bool branco = true;
  for (char c : i.Processo)
    if (c != ' ') branco = false;
  return branco ? i.Tratamento : i.Tratamento + " - " + i.Processo;
}

}  // namespace

// Item rows stop at the fifth cell. A sale without items still adds its empty row.
std::vector<std::vector<std::string>> PlanilhaPlanejamento(const Date& de, const Date& ate,
                                                           const std::vector<LinhaPlanejamento>& linhas) {
  std::vector<std::vector<std::string>> p;
  p.push_back({"Planejamento e Controle de Produção do período de: " + convert::FormatDate(de) + " até " +
               convert::FormatDate(ate)});
  p.push_back(TitulosPlanejamento());
  for (const LinhaPlanejamento& l : linhas) {
    for (const ItemOSJX& i : l.itens) p.push_back({convert::FormatDate(l.DataEmissao), l.Nome, "", i.NumeroOS, Tratamento(i)});
    p.emplace_back();
  }
  return p;
}

std::string ArquivoCSVPlanejamento(const Date& de, const Date& ate, const std::vector<LinhaPlanejamento>& linhas) {
  // Quotes the field and doubles the quotes inside it, so a ";" or a line break in a name stays
  // within its field: 5" becomes "5""" in the file.
  auto campo = [](const std::string& v) {
    std::string s = "\"";
    for (char c : v) s += c == '"' ? std::string("\"\"") : std::string(1, c);
    return s + "\"";
  };
  auto linha = [&](const std::vector<std::string>& campos) {
    std::string s;
    for (std::size_t i = 0; i < campos.size(); ++i) s += (i ? ";" : "") + campo(campos[i]);
    return s + "\r\n";
  };
  std::string s = "\xEF\xBB\xBF";
  s += linha({"Planejamento e Controle de Produção do período de: " + convert::FormatDate(de) + " até " +
              convert::FormatDate(ate)});
  s += linha(TitulosPlanejamento());
  // No blank line parts the sales here, and four empty fields complete the nine columns.
  for (const LinhaPlanejamento& l : linhas)
    for (const ItemOSJX& i : l.itens)
      s += linha({convert::FormatDate(l.DataEmissao), l.Nome, "", i.NumeroOS, Tratamento(i), "", "", "", ""});
  return s;
}

}  // namespace quinvo::invoicing::registro
