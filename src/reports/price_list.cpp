/*
 * Turns price-table products into a printed list or spreadsheet cells, and builds the titles and
 * file names that go with them. ListaDePrecos draws on the TRDprint grid its caller passes in,
 * taking its columns from one of two Layout tables, so portrait and landscape share one loop.
 * PlanilhaPrecos touches no file and returns cells numbered from row 1 and column 1. Both keep the
 * products in the order given and choose the price columns by ExibicaoPrecos, which
 * ExibicaoDoTexto reads from the setting's text.
 */
#include "reports/price_list.h"

#include "platform/base/number.h"
#include "sales/posting/data/sql_rows.h"
#include "platform/base/text.h"

namespace quinvo::reports {

namespace {

namespace fonte = report::fonte;

// The two tables below fill these fields by position, so a field added or moved here must change
// in both. limite is linhas + 1, the first row that no longer fits: 71 for 70 lines, 51 for 50.
// Each f_ column is one less than the separator after it, as with f_atac 59 and s3 60 in portrait.
struct Layout {
  int linhas, colunas, limite;
  int cod, desc;
  int h_produto, h_atac, h_var, h_qtde, h_un;
  int s1, s2, s3, s4, s5;  // separators
  std::size_t corte_cod, corte_desc;
  // The columns the wholesale, retail and stock cells end at: each text
  // stops just before its column, one blank before the next separator.
  int f_atac, f_var, f_qtde;
};
constexpr Layout kRetrato{70, 84, 71, 1, 13, 28, 51, 61, 73, 81, 12, 50, 60, 70, 80, 21, 50, 59, 69, 79};
constexpr Layout kPaisagem{50, 119, 51, 1, 13, 49, 88, 98, 110, 117, 12, 86, 96, 106, 116, 11, 85, 95, 105, 115};

bool MostraAtacado(ExibicaoPrecos e) { return e == ExibicaoPrecos::Todos || e == ExibicaoPrecos::Atacado; }
bool MostraVarejo(ExibicaoPrecos e) { return e == ExibicaoPrecos::Todos || e == ExibicaoPrecos::Varejo; }

void Separadores(report::TRDprint& r, const Layout& k, int l, ExibicaoPrecos e) {
  r.Imp(l, k.s1, "|");
  r.Imp(l, k.s2, "|");
  // s3 only divides the wholesale cell from the retail one, so without prices the space from s2 to
  // s4 stays undivided.
  if (e != ExibicaoPrecos::Nenhum) r.Imp(l, k.s3, "|");
  r.Imp(l, k.s4, "|");
  r.Imp(l, k.s5, "|");
}

void Cabecalhos(report::TRDprint& r, const Layout& k, int l, ExibicaoPrecos e) {
  r.ImpF(l, k.cod, "Cod.Produto", fonte::Comp17);
  r.ImpF(l, k.h_produto, "Produto", fonte::Comp17);
  r.ImpF(l, k.h_atac, "R$ Atac", fonte::Comp17);
  r.ImpF(l, k.h_var, "R$ Var", fonte::Comp17);
  r.ImpF(l, k.h_qtde, "Qtde", fonte::Comp17);
  r.ImpF(l, k.h_un, "UN", fonte::Comp17);
  Separadores(r, k, l, e);
}

}  // namespace

ExibicaoPrecos ExibicaoDoTexto(const std::string& ajuste) {
  const std::string a = text::Trim(ajuste);
  if (a == "Todos os Preços") return ExibicaoPrecos::Todos;
  if (a == "Apenas Preço Atacado") return ExibicaoPrecos::Atacado;
  if (a == "Apenas Preço Varejo") return ExibicaoPrecos::Varejo;
  return ExibicaoPrecos::Nenhum;
}

// 4 gives "0.0000". The test also keeps a negative count away from the cast, which would turn it
// into a huge length.
std::string FormatoQtde(int casas) { return casas > 0 ? "0." + std::string(static_cast<size_t>(casas), '0') : ""; }

std::string TituloGrupo(const std::string& cod_grupo, const std::string& grupo) {
  return "Lista de Preços - Referente ao Grupo: " + cod_grupo + " - " + grupo;
}

void ListaDePrecos(report::TRDprint& r, bool paisagem, const std::string& cod_grupo, const std::string& grupo,
                   const std::vector<ProdutoTabela>& produtos, ExibicaoPrecos exibicao) {
  const Layout& k = paisagem ? kPaisagem : kRetrato;
  r.Impressora = report::TModeloImpressora::Grafico;
  r.UsaGerenciadorImpr = true;
  r.OpcoesPreview = {.Preview = true, .PaginaZebrada = false, .Remalina = false};
  r.TamanhoQteLinhas = k.linhas;
  r.TamanhoQteColunas = k.colunas;
  r.FonteTamanhoPadrao = paisagem ? report::TTamanhoFonte::S10cpp : report::TTamanhoFonte::S12cpp;
  r.Orientacao = paisagem ? report::TOrientacao::poLandscape : report::TOrientacao::poPortrait;
  r.Titulo = "Lista de Preços";
  r.Abrir();
  r.Imp(1, 1, TituloGrupo(cod_grupo, grupo));
  r.LinhaH(2, 1, k.colunas);
  Cabecalhos(r, k, 3, exibicao);
  r.LinhaH(4, 1, k.colunas);
  int l = 5;
  for (const ProdutoTabela& p : produtos) {
    // Tested before a row is drawn, so the last line of the page is used. In portrait the first
    // page holds rows 5 to 70, 66 products; later pages have no group title, start at row 3 and
    // hold 68.
    if (l >= k.limite) {
      r.Novapagina();
      Cabecalhos(r, k, 1, exibicao);
      r.LinhaH(2, 1, k.colunas);
      l = 3;
    }
    r.ImpF(l, k.cod, vendas::sql::Primeiros(p.CodProduto, k.corte_cod), fonte::Comp17);
    r.ImpF(l, k.desc, vendas::sql::Primeiros(p.Descricao, k.corte_desc), fonte::Comp17);
    if (MostraAtacado(exibicao))
      r.ImpD(l, k.f_atac, report::FormatMask("###,##0.00", p.PrecoAtacado.value_or(0)), fonte::Comp17);
    if (MostraVarejo(exibicao))
      r.ImpD(l, k.f_var, report::FormatMask("###,##0.00", p.PrecoVarejo.value_or(0)), fonte::Comp17);
    // A missing quantity prints a bare 0, while a known zero goes through the four-place mask.
    // Missing prices print as masked zeros.
    r.ImpD(l, k.f_qtde, p.QtdeAtual ? report::FormatMask("0.0000", *p.QtdeAtual) : "0", fonte::Comp17);
    r.ImpF(l, k.h_un, p.Unidade, fonte::Comp17);
    Separadores(r, k, l, exibicao);
    ++l;
  }
}

std::vector<CelulaPlanilha> PlanilhaPrecos(const std::string& titulo, const std::vector<ProdutoTabela>& produtos,
                                           ExibicaoPrecos exibicao, bool zera_precos, int casas) {
  std::vector<CelulaPlanilha> out;
  out.push_back({1, 2, titulo.empty() ? "Lista de Preços - Todos os Grupo" : titulo, {}});
  static const char* const kTitulos[] = {"Código do Produto", "Descrição do Produto", "Situação Tributária", "NCM",
                                         "Alíquota IPI",      "Alíquota ICMS",        "Unidade",
                                         "Quantidade",        "Preço Bruto Unitário", "Preço Compra",
                                         "Preço Atacado",     "Preço Varejo",         "Cód. Barras"};
  int c = 1;
  for (const char* t : kTitulos) out.push_back({2, c++, t, {}});
  // A missing figure becomes 0 here, so the sheet does not tell it from a real zero.
  auto numero = [casas](std::optional<double> v) { return number::RoundAbnt(v.value_or(0), casas); };
  int l = 3;
  for (const ProdutoTabela& p : produtos) {
    out.push_back({l, 1, p.CodProduto, {}});
    out.push_back({l, 2, p.Descricao, {}});
    // Without a fiscal row, columns 3 to 6 get no cell at all rather than zero rates.
    if (p.fiscal) {
      out.push_back({l, 3, p.CodSitTrib, {}});
      out.push_back({l, 4, p.NCMFiscal, {}});
      out.push_back({l, 5, {}, numero(p.AliquotaIPIVenda)});
      out.push_back({l, 6, {}, numero(p.AliquotaICMSVenda)});
    }
    out.push_back({l, 7, p.Unidade, {}});
    out.push_back({l, 8, {}, numero(p.QtdeAtual)});
    // The columns keep their places in each mode: Atacado fills only 11 of the price columns,
    // Varejo only 12, and Nenhum leaves 9 to 12 without cells.
    if (exibicao == ExibicaoPrecos::Todos) {
      if (zera_precos) {
        for (int col = 9; col <= 12; ++col) out.push_back({l, col, "0,00", {}});
      } else {
        out.push_back({l, 9, {}, numero(p.ValorBrutoUnit)});
        out.push_back({l, 10, {}, numero(p.PrecoCompra)});
        out.push_back({l, 11, {}, numero(p.PrecoAtacado)});
        out.push_back({l, 12, {}, numero(p.PrecoVarejo)});
      }
    } else if (exibicao == ExibicaoPrecos::Atacado) {
      out.push_back({l, 11, {}, numero(p.PrecoAtacado)});
    } else if (exibicao == ExibicaoPrecos::Varejo) {
      out.push_back({l, 12, {}, numero(p.PrecoVarejo)});
    }
    out.push_back({l, 13, p.CodBarras, {}});
    ++l;
  }
  return out;
}

std::string ArquivoTabPrecos(const std::optional<std::string>& cod_grupo) {
  // Only an absent value means all groups; an empty code still counts as a group and gives
  // TabPrecos_Grupo.xlsx.
  if (!cod_grupo) return "C:\\Quinvo\\XLS\\TabPrecos_TodosGrupo.xlsx";
  // The group code stays one part of the file name.
  return "C:\\Quinvo\\XLS\\TabPrecos_Grupo" + text::RemoveChars(*cod_grupo, "\\/:*?\"<>|") + ".xlsx";
}

}  // namespace quinvo::reports
