/*
 * Builds the texts of a label from a sale item or from a freely typed row, and prints them either
 * as text through TRDprint or on a label printer through TFiscETQ. Texts are held in a map keyed
 * by element name, and the settings row uses the same names plus suffixes such as F, L and C for
 * font, line and column. The list of element names therefore links both halves and sets the print
 * order. An element without a text in the map, or not set to "S", is passed over.
 */
#include "sales/prints/labels.h"

#include <cmath>
#include <stdexcept>

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "sales/prints/order_texts.h"
#include "system_tools/label_test_print.h"

namespace quinvo::sales::prints {

namespace {

// An absent setting reads the same as a blank one, and surrounding blanks are cut, so comparisons
// with "S" or "1" tolerate padding.
std::string Get(const LinhaEtiqueta& l, const std::string& c) {
  auto it = l.find(c);
  return it == l.end() ? std::string() : text::Trim(it->second);
}

// A position or font number; empty reads `vazio`; a text that is no
// integer fails the label.
int Inteiro(const LinhaEtiqueta& l, const std::string& c, std::optional<int> vazio) {
  const std::string v = Get(l, c);
  if (v.empty()) {
    // Passing std::nullopt makes a setting mandatory: an empty CodBarrasC throws, while an empty
    // CodBarrasL reads 0.
    if (vazio) return *vazio;
    throw std::runtime_error("Posição vazia em " + c);
  }
  const std::optional<int64_t> n = convert::TryParseInteger(v);
  if (!n) throw std::runtime_error("Posição inválida em " + c + ": " + v);
  return static_cast<int>(*n);
}

// The match is exact, so spellings outside this list, such as "TRUE" or "sim", read as false.
bool Verdadeiro(const std::string& v) {
  return v == "True" || v == "true" || v == "1" || v == "S" || v == "Sim" || v == "T";
}

std::string Campo(int n, const std::string& t) { return ExtraiCampo(n, "|", t); }

// Field 3 of the company text wins; field 2 is used only when 3 is empty.
std::string Logomarca(const std::string& empresa) {
  return Campo(3, empresa).empty() ? Campo(2, empresa) : Campo(3, empresa);
}

}  // namespace

// A new name here also needs a text under the same key, or both printers skip it. CodBarras is the
// exception: its content travels in the codbarras member.
const std::vector<std::string>& ElementosEtiqueta() {
  static const std::vector<std::string> k = {"Logomarca", "Cliente",  "CodProduto", "Produto",
                                             "Quantidade", "NotaFiscal", "ValorUnit", "ValorTotal",
                                             "Emissao",   "NumLote",  "CampoLivre", "CodBarras"};
  return k;
}

// Returns 0 for text mode, also when unset, 1 for the label printer and -1 for any other value.
// The text builders test only for 1, so -1 gets the wording of text mode.
int ModoEtiqueta(const LinhaEtiqueta& l) {
  const std::string v = Get(l, "TPImpressao");
  if (v.empty() || v == "0") return 0;
  if (v == "1") return 1;
  return -1;
}

bool SelecionaPorta(const LinhaEtiqueta& l) { return Verdadeiro(Get(l, "ExibeSelecPortaImp")); }

int HorizontalCentrado(const std::string& qtde_colunas, int caracteres) {
  const double q = NumeroLeniente(qtde_colunas);
  // Works in tenths to detect fractions: 40 columns and 13 characters give 530, so the result is
  // 265. With 40.5 columns and 12 characters it is 525, which is odd and throws. A whole column
  // count always gives an even number. The small addend keeps a product just under an integer from
  // being cut to the one below.
  const long long dez = static_cast<long long>(std::trunc(10.0 * (q + caracteres) + 1e-9));
  if (dez % 2 != 0) throw std::runtime_error("Posição horizontal fracionária: " + std::to_string(dez) + "/2");
  return static_cast<int>(dez / 2);
}

// Only sets up the report; EtiquetaTexto opens and closes it, so this has to run first.
void PreparaEtiquetasTexto(report::TRDprint& rd, const LinhaEtiqueta& l, const std::string& porta) {
  rd.Impressora = report::TModeloImpressora::Personalizado;
  rd.OpcoesPreview.PaginaZebrada = rd.OpcoesPreview.Remalina = rd.OpcoesPreview.Preview = false;
  rd.TamanhoQteLinhas = static_cast<int>(NumeroLeniente(Get(l, "QtdeLinhas")));
  rd.TamanhoQteColunas = static_cast<int>(NumeroLeniente(Get(l, "QtdeColunas")));
  // Any value but the exact "Transliterate", including an empty one, selects SemAcento.
  rd.Acentuacao = Get(l, "Acentuacao") == "Transliterate" ? report::TAcentuacao::Transliterate
                                                          : report::TAcentuacao::SemAcento;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.UsaGerenciadorImpr = true;
  rd.SetPrinterbyName(porta);
}

void EtiquetaTexto(report::TRDprint& rd, const LinhaEtiqueta& l, const TextosEtiqueta& t) {
  rd.Abrir();
  for (const std::string& e : ElementosEtiqueta()) {
    if (e == "NumLote" || e == "CodBarras") continue;  // not printed in text mode
    auto it = t.textos.find(e);
    if (it == t.textos.end() || Get(l, e) != "S") continue;
    report::TFonte f;
    // An empty font setting is passed on as -1; when FonteEtiqueta returns false, the element is
    // left out instead of failing the label.
    if (!system_tools::FonteEtiqueta(Inteiro(l, e + "F", -1), f)) continue;
    const int linha = Inteiro(l, e + "L", 0), coluna = Inteiro(l, e + "C", 0);
    if (e == "Logomarca") rd.ImpC(linha, coluna, it->second, f);
    else rd.ImpF(linha, coluna, it->second, f);
  }
  rd.Fechar();
}

void EtiquetaImpressora(report::TFiscETQ& etq, const LinhaEtiqueta& l, const std::string& porta,
                        const TextosEtiqueta& t) {
  // The printer is deactivated first because model, port and memory option are changed before
  // Ativar.
  etq.Desativar();
  // Starts from the current model, which stays in force when the configured name is not
  // recognized.
  report::TFiscETQModelo m = etq.Modelo;
  if (report::ModeloETQPorNome(Get(l, "Modelo"), m)) etq.Modelo = m;
  etq.Porta = porta;
  etq.LimparMemoria = true;
  try {
    etq.Ativar();
    etq.IniciarEtiqueta();
    for (const std::string& e : ElementosEtiqueta()) {
      if (Get(l, e) != "S") continue;
      if (e == "CodBarras") {
        if (!t.tem_codbarras) continue;
        // The type depends on length alone: a text of 13 characters goes out as EAN-13, one such
        // as "12345" as Code 128.
        const auto tipo = utf8::Length(t.codbarras) == 13 ? report::TTipoBarras::barEAN13 : report::TTipoBarras::barCODE128;
        const int larg = Inteiro(l, "CodBarrasF1", 0);
        etq.ImprimirBarras(report::TOrientacaoETQ::orNormal, tipo, larg, larg, Inteiro(l, "CodBarrasL", 0),
                           Inteiro(l, "CodBarrasC", std::nullopt), t.codbarras, Inteiro(l, "CodBarrasSF1", 0),
                           report::TExibeCodigo::becSIM);
        continue;
      }
      auto it = t.textos.find(e);
      if (it == t.textos.end()) continue;
      // A centred element takes its position from the text length and ignores its C setting, which
      // may then be blank. Otherwise a blank C throws.
      const bool centro = Verdadeiro(Get(l, e + "CT"));
      const int h = centro ? HorizontalCentrado(Get(l, "QtdeColunas"), static_cast<int>(utf8::Length(it->second)))
                           : Inteiro(l, e + "C", std::nullopt);
      const int mp = Inteiro(l, e + "MP", 0);
      etq.ImprimirTexto(report::TOrientacaoETQ::orNormal, Inteiro(l, e + "F1", 0), mp, mp, Inteiro(l, e + "L", 0), h,
                        it->second, Inteiro(l, e + "SF1", 0), false);
    }
    etq.FinalizarEtiqueta(1, 0);
    etq.Imprimir(1, 0);
  } catch (...) {
    // A bad position or a device error must not leave the printer active; the error then goes on
    // to the caller.
    etq.Desativar();
    throw;
  }
  etq.Desativar();
}

// A blank or non-numeric cell means one copy, while a number is taken as it stands: "3" gives 3
// and "0" gives 0.
int CopiasEtiqueta(const std::string& celula) {
  const std::optional<int64_t> n = convert::TryParseInteger(text::Trim(celula));
  return n ? static_cast<int>(*n) : 1;
}

std::string TextoCodBarras(const std::string& cod_produto, const std::string& cod_barras_cadastro) {
  // A registered bar code takes precedence whenever it is not blank; the product code serves only
  // as the fallback.
  if (!text::Trim(cod_barras_cadastro).empty()) return ApenasNumeros(cod_barras_cadastro);
  return ApenasNumeros(cod_produto);
}

TextosEtiqueta TextosEtiquetaVenda(const std::string& empresa, const LinhaEtiqueta& l, const VendaEtiqueta& v,
                                   const ItemEtiqueta& i, const std::string& kg, const std::string& lote,
                                   const std::string& codbarras) {
  const bool impressora = ModoEtiqueta(l) == 1;
  TextosEtiqueta t;
  auto& x = t.textos;
  x["Logomarca"] = Logomarca(empresa);
  x["Cliente"] = v.Nome;
  x["CodProduto"] = "Cod. Produto: " + i.CodProduto;
  x["Produto"] = "Produto: " + i.Descricao;
  const std::string k = text::Trim(kg);
  // A typed weight replaces the item's quantity: "2,5" prints as "Qtde: 2,5 Kg" on the label
  // printer and "Qtde: 2,5" in text mode.
  if (k.empty()) x["Quantidade"] = "Qtde: " + i.Quantidade;
  else x["Quantidade"] = "Qtde: " + k + (impressora ? " Kg" : "");
  x["NotaFiscal"] = (impressora ? "NFe: " : "Nº NFe: ") + v.NumeroNFe;
  x["ValorUnit"] = "Vl Unit: " + report::FormatMask("0.00", i.ValorUnitItem);
  x["ValorTotal"] = "Vl Total: " + report::FormatMask("0.00", i.ValorTotalItem);
  x["Emissao"] = "Emissão: " + v.DataEmissao;
  // With a blank lot the key is not created at all, so the printer skips the element instead of
  // printing a bare caption.
  if (!text::Trim(lote).empty()) x["NumLote"] = "Num. Lote: " + text::Trim(lote);
  x["CampoLivre"] = Get(l, "CampoLivreTXT");
  t.codbarras = codbarras;
  t.tem_codbarras = true;
  return t;
}

// Differs from the sale version in its source: values arrive as typed text and the date is the one
// passed in. No NotaFiscal text is made, so that element is not printed even when its setting is
// "S".
TextosEtiqueta TextosEtiquetaLivre(const std::string& empresa, const LinhaEtiqueta& l, const std::string& cliente,
                                   const LinhaLivre& r, const std::string& hoje) {
  const bool impressora = ModoEtiqueta(l) == 1;
  TextosEtiqueta t;
  auto& x = t.textos;
  x["Logomarca"] = Logomarca(empresa);
  x["Cliente"] = cliente;
  x["CodProduto"] = "Cod. Produto: " + r.CodProduto;
  x["Produto"] = "Produto: " + r.Descricao;
  x["Quantidade"] = "Qtde: " + text::Trim(r.Quantidade) + (impressora ? " Kg" : "");
  // The typed text is turned into a number first, so the label shows two decimals however the
  // value was entered.
  x["ValorUnit"] = "Vl Unit: " + report::FormatMask("0.00", NumeroLeniente(r.ValorUnit));
  x["ValorTotal"] = "Vl Total: " + report::FormatMask("0.00", NumeroLeniente(r.ValorTotal));
  x["Emissao"] = "Emissão: " + hoje;
  if (!text::Trim(r.Lote).empty()) x["NumLote"] = "Num. Lote: " + text::Trim(r.Lote);
  x["CampoLivre"] = Get(l, "CampoLivreTXT");
  return t;
}

}  // namespace quinvo::sales::prints
