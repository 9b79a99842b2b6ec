/*
 * Prints a sample label from a stored layout, so the positions and fonts can be checked on paper.
 * TestaEtiqueta picks one of two routes by TPImpressao: the text-mode report `r` with preview, or
 * the label printer `etq`. Both walk kItens in order and look up each item's settings by column
 * names built from its prefix.
 */
#include "system_tools/label_test_print.h"

#include <QString>
#include <cmath>

#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::system_tools {

namespace {

using report::TFonte;
namespace fonte = report::fonte;

// The printable items in printing order, with their sample texts.
struct Item {
  // Start of the item's column names: for "Cliente", the column "Cliente" holds "S" when it is
  // printed, "ClienteL" and "ClienteC" the line and column, and "ClienteF" the text-mode font.
  // Renaming a prefix detaches the item from its stored settings.
  const char* prefixo;
  // Null in either text means that the free text from the screen is used.
  const char* texto;         // text mode
  const char* texto_etq;     // printer-language mode
};
constexpr Item kItens[] = {
    {"Logomarca", "Seu Nome", "Seu Nome"},
    {"Cliente", "Seu Cliente", "Seu Cliente"},
    {"CodProduto", "Cod. Produto", "Cod. Produto"},
    {"Produto", "Descrição Produto", "Descrição Produto"},
    {"Quantidade", "Quantidade", "Quantidade"},
    {"NotaFiscal", "N\u00b0 Nota Fiscal", "N\u00ba Nota Fiscal"},
    {"ValorUnit", "Valor Unitário", "Valor Unitário"},
    {"ValorTotal", "Valor Total", "Valor Total"},
    {"Emissao", "Data de Emissão", "Data Emissão"},
    {"NumLote", "Num Lote", "Num Lote"},
    {"CampoLivre", nullptr, nullptr},  // the free-text box
};

// The position is the stored font index, so the order must stay. Entries 5 to 9 repeat 0 to 4 in
// bold: 7 is 5 + 2, bold Comp12.
const TFonte kFontes[] = {
    fonte::Expandido,                   fonte::Normal,
    fonte::Comp12,                      fonte::Comp17,
    fonte::Comp20,                      fonte::Negrito | fonte::Expandido,
    fonte::Negrito,                     fonte::Negrito | fonte::Comp12,
    fonte::Negrito | fonte::Comp17,     fonte::Negrito | fonte::Comp20,
};

// A missing column and a blank one both give an empty string.
std::string Get(const LinhaConfigEtiqueta& l, const std::string& col) {
  auto it = l.find(col);
  return it == l.end() ? std::string() : text::Trim(it->second);
}

// `vazio` stands in for a missing or blank value: with 1 as default, a blank "ClienteL" gives 1
// and "12" gives 12.
int Int(const LinhaConfigEtiqueta& l, const std::string& col, int vazio = 0) {
  const std::string v = Get(l, col);
  if (v.empty()) return vazio;
  return static_cast<int>(convert::ParseInteger(v, col));
}

// Counts code points, not bytes: "Valor Unitário" is 14 although it takes 15 bytes in UTF-8.
int Chars(const std::string& s) { return static_cast<int>(QString::fromStdString(s).toUcs4().size()); }

// The stored count, as the label printing of the sales documents reads it
// (none stored: 0); the sizes are not looked at.
int Contagem(const LinhaConfigEtiqueta& l, const char* coluna) { return Int(l, coluna, 0); }

}  // namespace

// An index above 9 returns false and leaves `f` untouched, and the caller skips the item. A
// negative index, which is what a blank column yields, selects Normal.
bool FonteEtiqueta(int indice, TFonte& f) {
  if (indice > 9) return false;
  f = indice < 0 ? fonte::Normal : kFontes[indice];
  return true;
}

int ContagemEtiqueta(double cm, double por_polegada) {
  // The small addend keeps a product that falls a hair below a whole hundredth from losing it. For
  // 5 cm at 6 per inch, 11.811 is cut to 11.81 and then rounds to 12.
  const double v = std::floor(cm / 2.54 * por_polegada * 100.0 + 1e-9) / 100.0;  // the first two decimals
  return static_cast<int>(std::floor(v + 0.5));
}

void TestaEtiqueta(const LinhaConfigEtiqueta* linha, const TelaEtiqueta& tela, report::TRDprint& r,
                   report::TFiscETQ& etq) {
  // Needs a stored layout and both sizes filled in; the sizes are tested for being present, not
  // for their value.
  if (text::Trim(tela.largura).empty() || text::Trim(tela.altura).empty() || !linha) return;
  const LinhaConfigEtiqueta& l = *linha;
  const std::string modo = Get(l, "TPImpressao");
  const int colunas = Contagem(l, "QtdeColunas");
  // A blank mode counts as "0", text mode. Anything other than these and "1" prints nothing.
  if (modo.empty() || modo == "0") {
    r.Impressora = report::TModeloImpressora::Grafico;
    r.TamanhoQteLinhas = Contagem(l, "QtdeLinhas");
    r.TamanhoQteColunas = colunas;
    r.Acentuacao = Get(l, "Acentuacao") == "Transliterate" ? report::TAcentuacao::Transliterate
                                                            : report::TAcentuacao::SemAcento;
    r.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
    r.UsaGerenciadorImpr = true;
    r.OpcoesPreview.PaginaZebrada = false;
    r.OpcoesPreview.Remalina = false;
    r.OpcoesPreview.Preview = true;
    r.Abrir();
    for (const Item& it : kItens) {
      const std::string p = it.prefixo;
      if (Get(l, p) != "S") continue;
      TFonte f;
      if (!FonteEtiqueta(Int(l, p + "F", -1), f)) continue;
      r.ImpF(Int(l, p + "L", 1), Int(l, p + "C", 1), it.texto ? it.texto : tela.campo_livre, f);
    }
    r.Fechar();
    return;
  }
  if (modo != "1") return;
  // Deactivated first, so that the model and port are changed while the printer object is
  // inactive.
  etq.Desativar();
  report::TModeloETQ m = etq.Modelo;
  // An unknown model name leaves the current model in place.
  if (report::ModeloETQPorNome(tela.modelo, m)) etq.Modelo = m;
  etq.Porta = tela.porta;
  etq.LimparMemoria = true;
  etq.Ativar();
  etq.IniciarEtiqueta();
  for (const Item& it : kItens) {
    const std::string p = it.prefixo;
    if (Get(l, p) != "S") continue;
    const std::string texto = it.texto_etq ? it.texto_etq : tela.campo_livre;
    auto c = tela.centralizar.find(p);
    const int horizontal =
        c != tela.centralizar.end() && c->second ? (colunas + Chars(texto)) * 10 / 2 : Int(l, p + "C", 1);
    const int mult = Int(l, p + "MP", 1);
    etq.ImprimirTexto(report::TOrientacaoETQ::orNormal, Int(l, p + "F1"), mult, mult, Int(l, p + "L", 1),
                      horizontal, texto, Int(l, p + "SF1"), false);
  }
  // The bar code is handled outside the table because it has its own print call and a fixed sample
  // number.
  if (Get(l, "CodBarras") == "S")
    etq.ImprimirBarras(report::TOrientacaoETQ::orNormal, report::TTipoBarras::barEAN13, Int(l, "CodBarrasF1"),
                       Int(l, "CodBarrasF1"), Int(l, "CodBarrasL", 1), Int(l, "CodBarrasC", 1), kEANTeste,
                       Int(l, "CodBarrasSF1"), report::TExibeCodigo::becSIM);
  // The label opened by IniciarEtiqueta is finished before it is printed, and the printer is
  // released last.
  etq.FinalizarEtiqueta(1, 0);
  etq.Imprimir(1, 0);
  etq.Desativar();
}

}  // namespace quinvo::system_tools
