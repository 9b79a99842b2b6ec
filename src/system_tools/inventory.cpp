/*
 * Produces the stock inventory of one product group, either printed or as a workbook.
 * RelatorioInventario drives it: group lookup, ProdutosDoGrupo, choice window, then
 * ImprimeInventario or ExportaInventario. Both outputs take their totals from CalculaInventario,
 * so they agree on the amounts. Missing quantities and prices travel as empty optionals, because
 * the printed report treats a missing price differently from a price of 0.
 */
#include "system_tools/inventory.h"

#include <QString>
#include <memory>
#include <optional>

#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "platform/base/datetime.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "system_tools/forms/menu_inventario_form.h"

#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/connection.h"
#include "platform/office/spreadsheet.h"
#include "system_tools/menu_reports.h"

namespace quinvo::system_tools {

namespace {

constexpr int kColunas = 99, kPrimeiraLinha = 7, kLimite = 66;
constexpr const char* kMascaraTotal = "###,###,##0.00";
constexpr const char* kMascaraValor = "###,##0.00";

// Characters (not bytes) `from` to `from + count - 1` of a UTF-8 text,
// counting from 0.
std::string Trecho(const std::string& s, std::size_t from, std::size_t count) {
  // The byte length of the first `from` characters is the offset of the rest: for "Pão" and from =
  // 2 the prefix "Pã" has 3 bytes, leaving "o". A start past the end gives an empty text.
  return std::string(text::FirstChars(std::string_view(s).substr(text::FirstChars(s, from).size()), count));
}

std::size_t Caracteres(const std::string& s) { return text::Utf8Length(s); }

// The running total written after its label: in the mask's width from
// column 15, right-aligned, so the label keeps its "R$".
void Transporte(report::TRDprint& r, int linha, const std::string& rotulo, double total) {
  r.Imp(linha, 1, rotulo);
  // The mask has 14 characters, so the column passed is 15 + 14 = 29.
  r.ImpVal(linha, 15 + static_cast<int>(std::string_view(kMascaraTotal).size()), kMascaraTotal, total);
}

void Cabecalho(report::TRDprint& r, const CabecalhoInventario& c, bool primeira, double transportado) {
  r.Imp(1, 1, "Empresa: " + c.empresa);
  r.ImpD(1, 83, c.data_hora);
  r.Imp(2, 1, "Relatório de Inventário do Grupo: " + c.grupo + " do ano de: " + c.ano);
  if (primeira)
    r.Imp(3, 1, "De Transporte");
  else
    Transporte(r, 3, "De Transporte R$", transportado);
  r.LinhaH(4, 1, kColunas);
  r.Imp(5, 6, "Qtde");
  r.Imp(5, 15, "|");
  r.Imp(5, 16, "Un");
  r.Imp(5, 18, "|");
  r.Imp(5, 19, "Cod Produto");
  r.Imp(5, 30, "|");
  r.Imp(5, 48, "Descricao");
  r.Imp(5, 74, "|");
  r.Imp(5, 77, "R$ Unit");
  r.Imp(5, 86, "|");
  r.Imp(5, 89, "R$ Total");
  r.LinhaH(6, 1, kColunas);
}

}  // namespace

ValoresInventario CalculaInventario(const ProdutoInventario& p) {
  ValoresInventario v;
  if (p.qtde_atual) v.qtde = number::RoundAbnt(*p.qtde_atual, 4);
  if (p.preco_compra && p.qtde_atual) {
    // Uses the rounded quantity: 2.00004 at 3.50 counts as 2 and gives 7.00.
    v.total = *p.preco_compra * v.qtde;
    // The test on the total also prevents a division by a zero quantity. A stock of -3 at 2.00
    // keeps its total of -6 and gets a unit value of 0.
    v.unitario = v.total > 0 ? v.total / v.qtde : 0;
    if (v.total <= 0) v.unitario = 0;
  }
  return v;
}

// A price is enough to enter, even with no quantity. Without one, 0.5 rounds half-even to 0 and
// stays out, while 0.6 rounds to 1 and enters.
bool EntraNoRelatorioInventario(const ProdutoInventario& p) {
  return p.preco_compra.has_value() || (p.qtde_atual && number::RoundHalfEven(*p.qtde_atual, 0) != 0);
}

void ImprimeInventario(report::TRDprint& r, const CabecalhoInventario& c,
                       const std::vector<ProdutoInventario>& produtos) {
  PreparaRelatorioMenu(r, 70, kColunas);
  r.Titulo = "Relatório de Inventário";
  r.Abrir();
  double total = 0;
  Cabecalho(r, c, true, 0);
  int linha = kPrimeiraLinha;
  for (const ProdutoInventario& p : produtos) {
    const ValoresInventario v = CalculaInventario(p);
    // Added before the filter without changing the sum: a product left out has no price, so its
    // total is 0.
    total += v.total;
    if (!EntraNoRelatorioInventario(p)) continue;
    r.ImpD(linha, 15, convert::FormatFloat(v.qtde));
    r.Imp(linha, 15, "|");
    r.Imp(linha, 16, p.unidade);
    r.Imp(linha, 18, "|");
    r.Imp(linha, 19, Trecho(p.cod_produto, 0, 11));
    r.Imp(linha, 30, "|");
    r.Imp(linha, 31, Trecho(p.descricao, 0, 42));
    r.Imp(linha, 74, "|");
    r.ImpVal(linha, 86, kMascaraValor, v.unitario);
    r.Imp(linha, 86, "|");
    r.ImpVal(linha, 99, kMascaraValor, v.total);
    ++linha;
    // Longer texts continue on a second line: a code of 15 characters prints 11 and then 4. The
    // description shows up to 84 characters over the two lines.
    if (Caracteres(p.cod_produto) > 11 || Caracteres(p.descricao) > 42) {
      r.Imp(linha, 18, "|");
      r.Imp(linha, 19, Trecho(p.cod_produto, 11, 30));
      r.Imp(linha, 30, "|");
      r.Imp(linha, 31, Trecho(p.descricao, 42, 42));
      r.Imp(linha, 74, "|");
      ++linha;
    }
    // Checked after the whole product, so its two lines stay on one page. The sum at the foot is
    // repeated at the top of the next page.
    if (linha >= kLimite) {
      r.LinhaH(69, 1, kColunas);
      Transporte(r, 70, "À Transportar R$", total);
      r.Novapagina();
      Cabecalho(r, c, false, total);
      linha = kPrimeiraLinha;
    }
  }
  // At this point linha is at most 65, so the closing lines end at 67 and need no further page
  // break.
  r.LinhaH(linha, 1, kColunas);
  Transporte(r, linha + 1, "De Transporte R$", total);
  r.LinhaH(linha + 2, 1, kColunas);
}

std::string NomeArquivoInventario(const std::string& grupo) {
  std::string parte;
  for (char c : grupo) {
    // Without the unsigned cast, bytes of accented letters could be negative where char is signed
    // and would count as control characters.
    const auto u = static_cast<unsigned char>(c);
    const bool proibido = u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    // A dot is replaced while nothing but "_" precedes it: "../a" becomes "___a", whereas "A.1"
    // keeps its dot.
    parte += proibido || (c == '.' && parte.find_first_not_of('_') == std::string::npos) ? '_' : c;
  }
  return "InvetarioEstoque_Grupo" + parte + ".xlsx";
}

std::filesystem::path ExportaInventario(const std::filesystem::path& pasta, const CabecalhoInventario& c,
                                        const std::vector<ProdutoInventario>& produtos) {
  office::SpreadsheetWriter w;
  w.Text(1, 3, "Empresa: " + c.empresa + " | " + c.data_hora);
  w.Text(2, 3, "Relatório de Inventário do grupo " + c.grupo + " do ano de: " + c.ano);
  const char* titulos[] = {"Quantidade", "Unidade", "Cod Produto", "Descrição", "Valor Unitário", "Valor Total"};
  for (std::size_t i = 0; i < 6; ++i) w.Text(3, i + 1, titulos[i]);
  std::size_t linha = 4;
  double total = 0;
  for (const ProdutoInventario& p : produtos) {
    const ValoresInventario v = CalculaInventario(p);
    total += v.total;
    // Writes the quantity as stored, not the rounded one behind the total. A missing quantity
    // leaves the cell blank instead of showing 0.
    if (p.qtde_atual) w.Number(linha, 1, *p.qtde_atual);
    w.Text(linha, 2, p.unidade);
    w.Text(linha, 3, p.cod_produto);
    w.Text(linha, 4, p.descricao);
    w.Number(linha, 5, v.unitario);
    w.Number(linha, 6, v.total);
    ++linha;
  }
  // The grand total goes in as text below the last product, and column 6 is left out of the
  // fitting that follows.
  w.Text(linha, 6, "Total Geral: R$ " + convert::FormatFloat(total));
  w.FitColumns(1, 5);
  const std::filesystem::path alvo = pasta / NomeArquivoInventario(c.grupo);
  w.Save(alvo);
  return alvo;
}

std::vector<ProdutoInventario> ProdutosDoGrupo(db::Connection& conn, const std::string& grupo) {
  auto st = conn.Prepare(
      "select CodProduto, Descricao, Unidade, QtdeAtual, PrecoCompra from CadProdutos where CodGrupo = ? "
      "order by CodGrupo, CodProduto");
  // QString also raises accented letters, which a bytewise conversion of UTF-8 would miss.
  st->Bind(0, db::Value(QString::fromStdString(grupo).toUpper().toStdString()));
  st->Execute();
  std::vector<ProdutoInventario> out;
  std::vector<db::Value> r;
  // NULL must stay distinct from 0: a price of 0 puts a product in the printed report, a missing
  // one may leave it out.
  auto num = [](const db::Value& v) { return v.IsNull() ? std::optional<double>() : v.ToDouble(); };
  auto txt = [](const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); };
  while (st->Fetch(r)) out.push_back({txt(r[0]), txt(r[1]), txt(r[2]), num(r[3]), num(r[4])});
  return out;
}

void RelatorioInventario(db::Connection& conn, const std::string& texto_empresa, const std::string& ano,
                         report::TRDprint& r) {
  // Taken before the dialogs open, so the heading carries the time the command was started.
  const DateTime agora = NowLocal();
  core::FabricaModulo fabrica = core::FabricaDoModulo("TLocalizarGruposForm1");
  if (!fabrica) return;
  Origem = "I";  // the group lookup is called from the inventory
  std::unique_ptr<ui::TForm> busca(fabrica(ui::Application));
  busca->ShowModal();
  // The lookup has closed but still exists, so its field can be read. If there is no Edit1, the
  // group is empty.
  auto* edit = busca->Find<ui::TEdit>("Edit1");
  const std::string grupo =
      edit ? QString::fromStdString(text::TrimSpace(edit->Text())).toUpper().toStdString() : std::string();
  const std::vector<ProdutoInventario> produtos = ProdutosDoGrupo(conn, grupo);
  if (produtos.empty()) {
    ui::ShowMessage(kSemProdutosInventario);
    return;
  }
  std::unique_ptr<TMenuInventarioForm1> escolha(new TMenuInventarioForm1(ui::Application));
  escolha->ShowModal();
  const bool relatorio = escolha->RadioButton1->Checked();
  const bool planilha = escolha->RadioButton2->Checked();
  // The wait window from the choice on, closed in every outcome.
  std::optional<core::TEsperaScope> espera;
  espera.emplace();
  const CabecalhoInventario c{texto_empresa, FormatDateTimePattern(agora, "dd/mm/yyyy hh:nn:ss"), grupo, ano};
  if (relatorio) {
    try {
      ImprimeInventario(r, c, produtos);
    } catch (const std::exception&) {
      espera.reset();
      r.Abortar();  // the printed inventory gives up without a word
      return;
    }
    espera.reset();
    r.Fechar();
  } else if (planilha) {
    const std::filesystem::path pasta = paths::Resolve("C:\\Quinvo\\XLS");
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);  // a failure shows at the write
    ExportaInventario(pasta, c, produtos);
    espera.reset();
    ui::ShowMessage(kInventarioExportado);
  }
}

}  // namespace quinvo::system_tools
