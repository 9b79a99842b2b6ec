/*
 * Draws the billing reports on the caller's text grid, keeps each as a text file and fills a
 * ResultadoRelatorio. Both routines read the period's receivables first and return with only a
 * message when there are none, before the printer component is touched. Otherwise they configure
 * and open the grid, print one line per accepted row while tracking the line number for page
 * breaks, write the file and close the grid. The drawing relies on fixed columns, so titles, bars
 * and values have to be moved together.
 */
#include "finance/billing/data/slip_reports.h"

#include <filesystem>
#include <optional>

#include "core/forms/overlay.h"

#include "finance/billing/data/sql_record.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "prints/report_base/number_format.h"

namespace quinvo::billing {

namespace fs = std::filesystem;
using report::fonte::Comp17;

namespace {

// One heading piece at its grid column. A text that begins with "|" is a column bar, anything else
// a title, and Cabecalhos prints the two differently.
struct Coluna {
  int pos;
  const char* texto;
};

// Maps a charge code to the printed situation, by exact match. An empty answer means the code does
// not belong to the kind asked for, and callers use it as a filter: "BPSE" gives "PAGO" for slips
// but nothing when `duplicatas` is true.
std::string Estado(const std::string& cobranca, bool duplicatas) {
  if (duplicatas) {
    if (cobranca == "D" || cobranca == "DSE") return "N.EMIT";
    if (cobranca == "DE" || cobranca == "DESE") return "N.PAGO";
    if (cobranca == "DP" || cobranca == "DPSE") return "PAGO";
    return {};
  }
  if (cobranca == "B" || cobranca == "BSE") return "N.EMIT";
  if (cobranca == "BE" || cobranca == "BESE") return "N.PAGO";
  if (cobranca == "BP" || cobranca == "BPSE") return "PAGO";
  return {};
}

// The slashes of the typed dates are removed because they would act as folder separators:
// "01/03/2025" and "31/03/2025" end the name with "01032025_31032025.TXT". The same period gives
// the same path again.
std::string Arquivo(const std::string& prefixo, const std::string& de, const std::string& ate) {
  const fs::path p = paths::Resolve("C:\\Quinvo\\TXT\\" + prefixo + text::RemoveChars(de, "/") + "_" +
                                    text::RemoveChars(ate, "/") + ".TXT");
  // An existing folder is fine; one that cannot be created throws, and the report ends there.
  fs::create_directories(p.parent_path());
  return p.string();
}

void Cabecalhos(report::TRDprint& rd, int linha, const Coluna* cols, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    // A test of the first character only, so "|. " counts as a bar too. Bars go in the grid's
    // default font, titles in the condensed one.
    if (std::string(cols[i].texto).rfind("|", 0) == 0)
      rd.Imp(linha, cols[i].pos, cols[i].texto);
    else
      rd.ImpF(linha, cols[i].pos, cols[i].texto, Comp17);
  }
}

}  // namespace

// Removes the first occurrence wherever it stands. The trailing blank is part of the search, so a
// caption that is just "Empresa padrão" stays whole.
std::string NomeSemPadrao(const std::string& nome) {
  const std::string padrao = "Empresa padrão ";
  std::string s = nome;
  const size_t i = s.find(padrao);
  if (i != std::string::npos) s.erase(i, padrao.size());
  return s;
}

ResultadoRelatorio RelatorioDeBoletos(db::Connection& c, int cod_empresa, RelatorioBoletos tipo, const std::string& de,
                                      const std::string& ate, const std::string& nome_empresa, report::TRDprint& rd) {
  ResultadoRelatorio r;
  const Date d1 = convert::ParseDate(de, "Data início");
  const Date d2 = convert::ParseDate(ate, "Data fim");
  // The wait window covers the reading and the drawing; it is gone before
  // the message of an empty period and before the preview.
  std::optional<core::TEsperaScope> espera;
  espera.emplace();
  // Both ends of the period are included. The left join keeps a receivable whose client row is
  // gone; its name then prints empty.
  const auto rows = Registros(c,
                              "SELECT F.*, C.Fantasia AS FANTASIACLI, C.Nome AS NOMECLI FROM CtrlFaturamento F "
                              "LEFT JOIN CadClientes C ON C.CodCliente = F.NumeroCli WHERE F.CodEmpresa = ? AND "
                              "F.Emissao >= ? AND F.Emissao <= ? ORDER BY F.Emissao",
                              {cod_empresa, d1, d2});
  const bool posicao = tipo == RelatorioBoletos::Posicao;
  // Tests the rows read, not those printed. When the position report filters out every row, it
  // still prints its headings and returns Linhas 0 with no message.
  if (rows.empty()) {
    r.Mensagem = posicao ? "Não existe boletos para exibição neste período!"
                         : "Não existe boletos emitidos para o período informado!";
    return r;
  }
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 84;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.UsaGerenciadorImpr = true;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.Abrir();
  static const Coluna kPosicao[] = {{16, "Cliente"}, {31, "|"}, {32, "Nota Fiscal"}, {43, "|"}, {46, "Emissão"},
                                    {54, "|"},       {57, "Vencto"}, {65, "|"}, {69, "Valor"}, {78, "|. "}, {80, "Sit."}};
  static const Coluna kEmitidos[] = {{14, "Cliente"}, {33, "|"}, {35, "N° NF"}, {41, "|"}, {44, "Emissão"},
                                     {52, "|"},       {55, "Vencto"}, {63, "|"}, {67, "Valor"}, {75, "|"}, {76, "Nosso N°"}};
  const Coluna* cols = posicao ? kPosicao : kEmitidos;
  // The length of both tables above. Cabecalhos cannot check it, so a column added to one needs
  // the other and this number kept in step.
  const size_t ncols = 11;
  auto topo = [&] {
    rd.ImpF(1, 1, "Empresa: " + NomeSemPadrao(nome_empresa), Comp17);
    rd.ImpF(2, 1,
            posicao ? "Posição dos Boletos no período de: " + de + " até: " + ate
                    : "Listagem dos Boletos emitidos do período de: " + de + " até " + ate,
            Comp17);
    rd.LinhaH(3, 1, 84);
    Cabecalhos(rd, 4, cols, ncols);
    rd.LinhaH(5, 1, 84);
  };
  topo();
  int linha = 6;
  for (const Registro& f : rows) {
    const std::string estado = Estado(f.Text("COBRANCA"), false);
    // Skipped before the page test, so a filtered row takes no line, opens no page and stays out
    // of the total. The issued listing prints rows of every state.
    if (posicao && estado.empty()) continue;
    if (posicao ? linha >= 71 : linha > 70) {
      rd.Novapagina();
      if (posicao) {
        Cabecalhos(rd, 1, cols, ncols);
        rd.LinhaH(2, 1, 84);
        linha = 3;
      } else {
        topo();
        linha = 6;
      }
    }
    // The trade name is preferred. Text drops trailing blanks, so a name made only of blanks also
    // falls back to the client's full name.
    const std::string cliente = !f.Text("FANTASIACLI").empty() ? f.Text("FANTASIACLI") : f.Text("NOMECLI");
    const double valor = f.Double("VALORFAT");
    const Date emissao = f.Data("EMISSAO");
    const Date venc = f.Data("VENCIMENTOFAT");
    if (posicao) {
      // Cut at 30 because the bar stands in column 31.
      rd.ImpF(linha, 1, std::string(text::FirstChars(cliente, 30)), Comp17);
      rd.ImpF(linha, 32, f.Text("NUMEROFAT"), Comp17);
      rd.ImpF(linha, 44, emissao.Valid() ? convert::FormatDate(emissao) : "", Comp17);
      rd.ImpF(linha, 55, venc.Valid() ? convert::FormatDate(venc) : "", Comp17);
      rd.ImpVal(linha, 78, "###,##0.00", valor, Comp17);
      rd.ImpF(linha, 79, estado, Comp17);
      // The same columns as the bars of kPosicao; the listing's loop below follows kEmitidos in
      // the same way.
      for (int col : {31, 43, 54, 65, 78}) rd.Imp(linha, col, "|");
    } else {
      rd.ImpF(linha, 1, std::string(text::FirstChars(cliente, 32)), Comp17);
      rd.ImpF(linha, 34, f.Text("NUMEROFAT"), Comp17);
      rd.ImpF(linha, 42, emissao.Valid() ? convert::FormatDate(emissao) : "", Comp17);
      rd.ImpF(linha, 53, venc.Valid() ? convert::FormatDate(venc) : "", Comp17);
      rd.ImpVal(linha, 74, "###,##0.00", valor, Comp17);
      rd.ImpF(linha, 76, f.Text("NOSSONUMERO"), Comp17);
      for (int col : {33, 41, 52, 63, 75}) rd.Imp(linha, col, "|");
    }
    ++linha;
    ++r.Linhas;
    r.Total += valor;
  }
  espera.reset();
  r.Arquivo = Arquivo("RelatBoletos_", de, ate);
  // Written before Fechar, so the file is already there when the preview comes up.
  rd.gerarTXT(r.Arquivo);
  rd.Fechar();
  return r;
}

// Selects by due date, both ends included, and prints only rows that carry a duplicate's code.
// Unlike the slip reports it closes with a printed total.
ResultadoRelatorio RelatorioDeDuplicatas(db::Connection& c, int cod_empresa, const std::string& de,
                                         const std::string& ate, const std::string& nome_empresa, report::TRDprint& rd,
                                         const std::function<void()>& cada) {
  ResultadoRelatorio r;
  const Date d1 = convert::ParseDate(de, "Data início");
  const Date d2 = convert::ParseDate(ate, "Data fim");
  // The wait window covers the reading and the drawing; it is gone before
  // the message of an empty period and before the preview.
  std::optional<core::TEsperaScope> espera;
  espera.emplace();
  const auto rows = Registros(c,
                              "SELECT F.*, C.Fantasia AS FANTASIACLI, C.Nome AS NOMECLI FROM CtrlFaturamento F "
                              "LEFT JOIN CadClientes C ON C.CodCliente = F.NumeroCli WHERE F.CodEmpresa = ? AND "
                              "F.VencimentoFat >= ? AND F.VencimentoFat <= ? ORDER BY F.VencimentoFat",
                              {cod_empresa, d1, d2});
  if (rows.empty()) {
    r.Mensagem = "Não existe duplicatas para exibição neste período!";
    return r;
  }
  // The printer component is shared: every setting of this report is set here.
  rd.Impressora = report::TModeloImpressora::Grafico;
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 84;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.UsaGerenciadorImpr = true;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.OpcoesPreview.Remalina = false;
  rd.Abrir();
  static const Coluna kCols[] = {{16, "Cliente"}, {31, "|"}, {32, "Nota Fiscal"}, {43, "|"}, {46, "Emissão"}, {54, "|"},
                                 {57, "Vencto"},  {65, "|"}, {69, "Valor"},       {78, "|"}, {80, "Sit."}};
  rd.Imp(1, 1, "Empresa: " + NomeSemPadrao(nome_empresa));
  rd.Imp(2, 1, "Posição das Duplicatas com vencimento em: " + de + " até: " + ate);
  rd.LinhaH(3, 1, 84);
  Cabecalhos(rd, 4, kCols, 11);
  rd.LinhaH(5, 1, 84);
  int linha = 6;
  for (const Registro& f : rows) {
    // Called ahead of the filter, so rows that are not printed give the screen its turn as well.
    if (cada) cada();
    const std::string estado = Estado(f.Text("COBRANCA"), true);
    if (estado.empty()) continue;
    const std::string cliente = !f.Text("FANTASIACLI").empty() ? f.Text("FANTASIACLI") : f.Text("NOMECLI");
    const Date emissao = f.Data("EMISSAO");
    const Date venc = f.Data("VENCIMENTOFAT");
    rd.ImpF(linha, 1, std::string(text::FirstChars(cliente, 30)), Comp17);
    rd.ImpD(linha, 43, f.Text("NUMEROFAT"), Comp17);
    rd.ImpF(linha, 44, emissao.Valid() ? convert::FormatDate(emissao) : "", Comp17);
    rd.ImpF(linha, 55, venc.Valid() ? convert::FormatDate(venc) : "", Comp17);
    rd.ImpD(linha, 78, prints::FormatarComMascaraMaquina(f.Double("VALORFAT"), "###,##0.00"), Comp17);
    rd.ImpF(linha, 79, estado, Comp17);
    for (int col : {31, 43, 54, 65, 78}) rd.ImpF(linha, col, "|", Comp17);
    ++linha;
    if (linha > 70) {
      rd.Novapagina();
      Cabecalhos(rd, 1, kCols, 11);
      rd.LinhaH(2, 1, 84);
      linha = 3;
    }
    ++r.Linhas;
    r.Total += f.Double("VALORFAT");
  }
  // Covers the printed rows only, and is drawn with a zero total when the filter left none.
  rd.LinhaH(linha, 66, 84);
  rd.ImpD(linha + 1, 78, prints::FormatarComMascaraMaquina(r.Total, "###,##0.00"), Comp17);
  espera.reset();
  r.Arquivo = Arquivo("RelatDuplicatas_", de, ate);
  rd.gerarTXT(r.Arquivo);
  rd.Fechar();
  return r;
}

}  // namespace quinvo::billing
