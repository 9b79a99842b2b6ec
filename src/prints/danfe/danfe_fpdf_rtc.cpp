/*
 * Draws the DANFE layout that carries the IBS, CBS and IS figures, with one class per kind of
 * block. StartReport adds the blocks once; the kit then calls InitBand, where a block settles its
 * size and visibility, and DrawBand, where it draws in millimetres from its own top left corner.
 * The blocks reach the note, the settings and the common sizes through one shared report
 * reference, and take tax figures from the object behind RTC(). A height set in InitBand has to
 * match the rows DrawBand draws. The item grid works differently: it finds its height while
 * drawing and keeps its position between calls so that it can continue on another page.
 */
#include "prints/danfe/danfe_fpdf_rtc.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "dfe/base/access_key.h"
#include "dfe/codes/conversions.h"
#include "dfe/validators/formatters.h"
#include "nfe/codes/conversions.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using fpdf::IFPDF;
using fpdf::TAjuste;
using fpdf::TFPDFBand;
using fpdf::TFPDFBandDrawArgs;
using fpdf::TFPDFBandInitArgs;

namespace {

using V = TFiscNFeDANFeRTC;

std::string Valor(double v) { return V::FormatarValor(v); }
using fpdf_comum::Cep;
using fpdf_comum::Data;
using fpdf_comum::DataHora;
using fpdf_comum::Endereco;

// The font's line height: its size in millimetres + 0.4.
double AlturaLinhaFonte(IFPDF& p, double tamanho) {
  // The font stays selected after the call. Callers count on this: they wrap, measure and print
  // right after asking for the height, so moving a call also changes the font of what follows it.
  p.SetFont(tamanho, "");
  return p.FontSizeMM() + 0.4;
}

// Wraps with the font that is current in p, so the caller selects it first. Blank text gives no
// lines at all, not one empty line, and so adds nothing to a row's height.
std::vector<std::string> QuebrarTexto(IFPDF& p, const std::string& texto, double largura) {
  const std::string t = Aparar(texto);
  if (t.empty()) return {};
  return p.Lines(t, largura);
}

// prefix + dots + suffix within the width a text box offers (its margins of 0.5 aside).
std::string PreencherPontos(IFPDF& p, const std::string& prefixo, const std::string& sufixo, double largura) {
  // base already holds one dot, which leaves a little slack. With largura 20, a dot of 0.5 and a
  // base of 10, util is 19 and k is floor(9 / 0.5) = 18, so the text measures 9.5 + 9 = 18.5. If
  // base is wider than util, prefix and suffix are joined without dots.
  const double util = largura - 1;
  const double ponto = p.GetStringWidth(".");
  const double base = p.GetStringWidth(prefixo + "." + sufixo);
  const int k = ponto > 0 && base <= util ? static_cast<int>(std::floor((util - base) / ponto)) : 0;
  return prefixo + std::string(static_cast<size_t>(std::max(0, k)), '.') + sufixo;
}

// Lines below `fim` are left out (a row cut at the frame bottom).
void DesenharLinhas(IFPDF& p, const std::vector<std::string>& linhas, char alin, double lh, double w, double y,
                    double x, double fim = 1e9) {
  // A line is drawn when its lower edge stays within fim: from y 10 with lh 2.5 and fim 16, the
  // edges are 12.5, 15 and 17.5, so two lines appear. The 1e-6 keeps rounding from dropping a line
  // that ends exactly on the limit.
  for (size_t k = 0; k < linhas.size() && y + (k + 1) * lh <= fim + 1e-6; ++k)
    p.TextBox(x, y + k * lh, w, lh, linhas[k], 'T', alin, false, TAjuste::Corta);
}

// Folds the volumes' texts into one, called once per volume with the result so far. CAIXA then
// CAIXA stays CAIXA; CAIXA then SACO gives VARIAS, which remains when SACO comes again. An empty
// value after a filled one also counts as different.
std::string AgruparTexto(const std::string& atual, const std::string& valor) {
  return !atual.empty() && atual != valor ? "VARIAS" : valor;
}

// Splits at CR LF, a lone CR or a lone LF. Blank lines in the middle are kept, a final break adds
// no extra line, and empty text gives one empty element, so the result has at least one entry. For
// example "a", CR LF, CR LF, "b" gives "a", "" and "b".
std::vector<std::string> Dividir(const std::string& t) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      out.push_back(cur);
      cur.clear();
      // Steps over the LF of a CR LF pair, which would otherwise count as a second break and add a
      // blank line.
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      cur += t[i];
    }
  }
  if (!cur.empty() || out.empty()) out.push_back(cur);
  return out;
}

// ---- Block base and shared drawing ---------------------------------------------------------------------------------

class TBlocoRTC : public TFPDFBand {
 public:
  // The report is held by reference and read at InitBand and DrawBand time, so it has to outlive
  // its blocks.
  TBlocoRTC(fpdf::TFPDFBandType t, TNFeDANFeFPDFRTC& r) : TFPDFBand(t), FReport(r) {}

 protected:
  const nfe::TNFe& N() const { return FReport.NFe(); }
  double AT() const { return FReport.AlturaTitulo(); }
  double AL() const { return FReport.AlturaLinha(); }

  // Leaves the fill colour grey and the font at bold 7.5. Code that draws a bar code or QR code
  // afterwards sets the fill to black itself, and code that writes text selects its own font.
  void DesenharTitulo(IFPDF& p, const std::string& texto, char alin, double x, double y, double w) const {
    p.SetFillColor(235, 235, 235);
    p.Rect(x, y, w, AT(), "DF");
    p.SetFont(7.5, "B");
    p.TextBox(x + 1, y + 0.5, w - 2, AT(), texto, 'C', alin, false, TAjuste::Corta);
  }
  // The label sits at the top and the value is aligned to the bottom of a box shifted down by
  // DeslocamentoValor, so the two share one cell. estilo applies to the value alone. An empty
  // value leaves a blank cell, as the stub uses for the date and the signature.
  void DesenharCampo(IFPDF& p, const std::string& rotulo, const std::string& estilo, char alin,
                     const std::string& valor, double x, double y, double w, double h) const {
    p.Rect(x, y, w, h);
    p.SetFont(FReport.FonteRotulo(), "");
    p.TextBox(x + 0.5, y + FReport.MargemRotulo(), w - 1, 3, rotulo, 'T', 'L', false, TAjuste::Corta);
    p.SetFont(FReport.FonteValor(), estilo);
    p.TextBox(x + 0.5, y + FReport.DeslocamentoValor(), w - 1, h, valor, 'B', alin, false, TAjuste::Corta);
  }
  // One cell of a row; fracao is its share of the row's total width.
  struct Campo {
    std::string rotulo, valor;
    double fracao = 0;  // the last field takes the rest
  };
  // Draws cells side by side from x = 0, each AL() high. alins holds one alignment letter per
  // cell, and cells beyond its end are aligned left.
  void DesenharLinha(IFPDF& p, double y, double total, const std::vector<Campo>& campos, const std::string& alins,
                     const std::string& estilo = "") const {
    double x = 0;
    for (size_t i = 0; i < campos.size(); ++i) {
      // The last cell takes what is left, so the row ends exactly at total whatever the fractions
      // add up to: with total 200 and fractions 0.36 and 0.31 the widths are 72, 62 and 66.
      const double w = i + 1 < campos.size() ? total * campos[i].fracao : total - x;
      DesenharCampo(p, campos[i].rotulo, estilo, i < alins.size() ? alins[i] : 'L', campos[i].valor, x, y, w, AL());
      x += w;
    }
  }

  TNFeDANFeFPDFRTC& FReport;
};

// ---- Receipt stub --------------------------------------------------------------------------------------------------

class TBlocoCanhotoRTC : public TBlocoRTC {
 public:
  // FDireita holds for a landscape page unless the stub is set to the left, so the top and bottom
  // settings both move to the right margin there. Tipo is static because it runs before the base
  // class has been built.
  explicit TBlocoCanhotoRTC(TNFeDANFeFPDFRTC& r)
      : TBlocoRTC(Tipo(r), r), FPosicao(r.DANFEClassOwner().PosCanhoto),
        FDireita(r.Paisagem() && r.DANFEClassOwner().PosCanhoto != prEsquerda) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    // Only the thickness of the strip is set: a width of 20 for a stub in a side margin, a height
    // of 20 for one across the page. That is 17 for the stub itself plus 3 for the cut line and
    // its gap.
    if (FDireita || FPosicao == prEsquerda) Width = 20;
    else Height = 20;
    // Needed because DrawBand clears Visible; without this a later pass would have no stub.
    Visible = true;
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const double H = Height;
    // Turns the drawing a quarter turn around the strip's lower left corner. Inside it, x runs up
    // the strip and y values from H onwards run across it, so y = H + 3 lands 3 mm from the
    // strip's left edge, and the usable length is H. The angle returns to 0 even when the drawing
    // throws; otherwise what is drawn next would stay rotated.
    auto girado = [&](auto desenho) {
      p.Rotate(90, 0, H);
      try {
        desenho();
      } catch (...) {
        p.Rotate(0, 0, H);
        throw;
      }
      p.Rotate(0, 0, H);
    };
    // The cut line lies on the side facing the page body. On the right and at the bottom it comes
    // first, at 1.5, with the stub from 3 to 20; on the left and at the top the stub takes 0 to 17
    // and the line follows at 18.5.
    if (FDireita) {
      girado([&] {
        p.DashedLine(0, H + 1.5, H, H + 1.5);
        DesenharCanhoto(p, 0, H + 3, H, true);
      });
    } else if (FPosicao == prRodape) {
      p.DashedLine(0, 1.5, Width, 1.5);
      DesenharCanhoto(p, 0, 3, Width, false);
    } else if (FPosicao == prEsquerda) {
      girado([&] {
        DesenharCanhoto(p, 0, H, H, FReport.Paisagem());
        p.DashedLine(0, H + 18.5, H, H + 18.5);
      });
    } else {
      DesenharCanhoto(p, 0, 0, Width, false);
      p.DashedLine(0, 18.5, Width, 18.5);
    }
    // Hides the stub once it has been drawn, so that it does not repeat on the following pages.
    Visible = false;
  }

 private:
  // The landscape test matches the one that sets FDireita in the constructor. Change them
  // together, or DrawBand will pick a drawing that does not suit the margin the band sits in.
  static fpdf::TFPDFBandType Tipo(TNFeDANFeFPDFRTC& r) {
    const TPosRecibo pos = r.DANFEClassOwner().PosCanhoto;
    if (r.Paisagem() && pos != prEsquerda) return fpdf::btRightMargin;
    return pos == prRodape ? fpdf::btBottomMargin : pos == prEsquerda ? fpdf::btLeftMargin : fpdf::btTopMargin;
  }
  // X and Y are the top left corner and L the length; the stub is 17 high, 9 for the declaration
  // and 8 for the fields. caixaPrimeiro puts the number box in front and narrows it from 18% to
  // 13%. With L = 200 and the box last, b is 36, r is 164, the date cell takes 41 and the
  // signature 123.
  void DesenharCanhoto(IFPDF& p, double X, double Y, double L, bool caixaPrimeiro) const {
    const auto& s = FReport.DANFEClassOwner();
    const nfe::TNFe& n = N();
    const double b = caixaPrimeiro ? 0.13 * L : 0.18 * L, r = L - b, d = 0.25 * r;
    const double xr = caixaPrimeiro ? X + b : X, xb = caixaPrimeiro ? X : X + r;
    p.Rect(xr, Y, r, 9);
    const std::string declaracao = "RECEBEMOS DE " + n.Emit.xNome +
                                   " OS PRODUTOS/SERVIÇOS CONSTANTES DA NOTA FISCAL ELETRÔNICA INDICADA AO LADO";
    p.SetFont(7, "B");
    // With the summary on, the declaration keeps to the upper 6 mm and the summary is aligned to
    // the bottom of the same 9 mm box; without it the declaration is centred in the whole box.
    if (s.ExibeResumoCanhoto) {
      p.TextBox(xr + 1, Y + 0.3, r - 2, 6, declaracao, 'T', 'L', false, TAjuste::Quebra);
      // A text from the settings replaces the whole built summary, not just a part of it.
      const std::string resumo = !s.TextoResumoCanhoto.empty()
                                     ? s.TextoResumoCanhoto
                                     : "EMISSÃO: " + Data(n.Ide.dEmi) + "  -  DEST. / REM.: " + n.Dest.xNome +
                                           "  -  VALOR TOTAL: R$ " + Valor(FReport.RTC().TotalNota().vNF);
      p.SetFont(6, "");
      p.TextBox(xr + 1, Y, r - 2, 9, resumo, 'B', 'L', false, TAjuste::Corta);
    } else {
      p.TextBox(xr + 1, Y, r - 2, 9, declaracao, 'C', 'L', false, TAjuste::Quebra);
    }
    DesenharCampo(p, "DATA DE RECEBIMENTO", "", 'L', "", xr, Y + 9, d, 8);
    DesenharCampo(p, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "", 'L', "", xr + d, Y + 9, r - d, 8);
    p.Rect(xb, Y, b, 17);
    p.SetFont(12, "B");
    p.TextBox(xb, Y + 1.5, b, 6, "NF-e", 'T', 'C', false, TAjuste::Corta);
    p.SetFont(8, "");
    p.TextBox(xb, Y + 7.5, b, 4, "Nº " + FReport.NumeroNF(), 'T', 'C', false, TAjuste::Corta);
    p.TextBox(xb, Y + 11, b, 4, "SÉRIE " + FReport.SerieNF(), 'T', 'C', false, TAjuste::Corta);
  }
  TPosRecibo FPosicao;
  bool FDireita;
};

// ---- Page header ---------------------------------------------------------------------------------------------------

class TBlocoCabecalhoRTC : public TBlocoRTC {
 public:
  explicit TBlocoCabecalhoRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btPageHeader, r) {}
  // The three rows counted here are those DrawBand places at H, H + AL() and H + 2 * AL(). A
  // further row needs both places changed.
  void InitBand(const TFPDFBandInitArgs&) override { Height = 3 * AL() + FReport.AlturaIdentificacao(); }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = N();
    // Vertical positions are counted in 32nds of the identification height, so they stretch with
    // it: at H = 40, u is 1.25 and the bar code starts at 1.875 and is 13.75 high. Font sizes and
    // most text box heights are plain values and do not follow u.
    const double W = Width, H = FReport.AlturaIdentificacao(), u = H / 32;
    const bool pais = FReport.Paisagem();
    const double w1 = W * (pais ? 0.33 : 0.36), w2 = W * (pais ? 0.20 : 0.22), w3 = W - w1 - w2;
    DesenharEmitente(p, a.FinalPass, w1, H);
    // DANFE box.
    const double x2 = w1;
    p.Rect(x2, 0, w2, H);
    p.SetFont(12, "B");
    p.TextBox(x2, u, w2, 5, "DANFE", 'T', 'C', false, TAjuste::Corta);
    p.SetFont(6, "");
    p.TextBox(x2 + 1, 6.5 * u, w2 - 2, 5, "DOCUMENTO AUXILIAR DA NOTA FISCAL ELETRÔNICA", 'T', 'C', false,
              TAjuste::Quebra);
    p.Rect(x2 + (w2 - 7) / 2, 12.5 * u, 7, 6 * u);
    p.SetFont(11, "B");
    p.TextBox(x2 + (w2 - 7) / 2, 12.5 * u, 7, 6 * u, dfe::TipoNFeToStr(n.Ide.tpNF), 'C', 'C', false, TAjuste::Corta);
    p.SetFont(7, "");
    p.TextBox(x2, 19.5 * u, w2, 3.5, "0 - ENTRADA   1 - SAÍDA", 'T', 'C', false, TAjuste::Corta);
    p.SetFont(8, "B");
    p.TextBox(x2, 23 * u, w2, 4, "Nº " + FReport.NumeroNF(), 'T', 'C', false, TAjuste::Corta);
    p.SetFont(8, "");
    // The page count comes from the engine and can be known only after a full layout, hence the
    // double pass set in the constructor.
    p.TextBox(x2, 27 * u, w2, 4,
              "SÉRIE " + FReport.SerieNF() + "   FOLHA " + std::to_string(p.PageNo()) + "/" +
                  std::to_string(a.TotalPages),
              'T', 'C', false, TAjuste::Corta);
    // Access key.
    const double x3 = w1 + w2;
    p.Rect(x3, 0, w3, H);
    // Leaves at least 4 mm on either side of the bar code and stops at 85. On a portrait width of
    // 200, w3 is 84 and bw is 76; on wide landscape pages the limit of 85 applies.
    const double bw = std::min(w3 - 8, 85.0);
    // Black is set explicitly because title bars leave a grey fill, which must not carry over into
    // the bars.
    p.SetFillColor(0, 0, 0);
    // The bar code takes the key without its prefix, while the printed key below is formatted from
    // the same ID.
    p.Code128(dfe::RemoverPrefixoChave(n.infNFe.ID), x3 + (w3 - bw) / 2, 1.5 * u, 11 * u, bw);
    p.Line(x3, 14 * u, x3 + w3, 14 * u);
    p.SetFont(5.5, "");
    p.TextBox(x3 + 0.5, 14 * u + 0.2, w3 - 1, 3, "CHAVE DE ACESSO", 'T', 'L', false, TAjuste::Corta);
    p.SetFont(9, "B");
    p.TextBox(x3 + 1, 17 * u, w3 - 2, 4, dfe::FormatarChaveAcesso(n.infNFe.ID), 'T', 'C', false, TAjuste::Corta);
    p.Line(x3, 22 * u, x3 + w3, 22 * u);
    // These two emission types get a second bar code, with the contingency data key, in the space
    // where other notes show the consultation text. Protocolo makes the same distinction and
    // prints that key in the row below.
    const bool papel = n.Ide.tpEmis == dfe::teContingencia || n.Ide.tpEmis == dfe::teFSDA;
    if (papel && !FReport.NFeUtils().NotaEPEC()) {
      p.SetFillColor(0, 0, 0);
      p.Code128(FReport.NFeUtils().GetChaveContingencia(), x3 + (w3 - 0.9 * bw) / 2, 23.5 * u, 7 * u, 0.9 * bw);
    } else {
      p.SetFont(6, "");
      p.TextBox(x3 + 1, 22 * u, w3 - 2, H - 22 * u,
                std::string("Consulte a autenticidade no portal nacional da NF-e ") + fpdf_comum::kPortalNacional +
                    " ou no site da SEFAZ autorizadora",
                'C', 'C', false, TAjuste::Quebra);
    }
    std::string rotulo, valor;
    Protocolo(rotulo, valor);
    // The first cell ends at w1 + w2, so the divider continues the left edge of the access key box
    // above it; in portrait that is 0.58 of the width.
    DesenharLinha(p, H, W, {{"NATUREZA DA OPERAÇÃO", n.Ide.natOp, (w1 + w2) / W}, {rotulo, valor}}, "LR");
    DesenharLinha(p, H + AL(), W,
                  {{"INSCRIÇÃO ESTADUAL", n.Emit.IE, 0.36},
                   {pais ? "INSC. ESTADUAL DO SUBST. TRIBUTÁRIO" : "INSCRIÇÃO ESTADUAL DO SUBSTITUTO TRIBUTÁRIO",
                    n.Emit.IEST, 0.31},
                   {"CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(n.Emit.CNPJCPF)}},
                  "LLR");
    const auto emit = FReport.RTC().Emitente();
    DesenharLinha(p, H + 2 * AL(), W,
                  {{"CÓDIGO DO REGIME TRIBUTÁRIO", emit.CRT, 0.5},
                   {"TIPO DE REGIME DE APURAÇÃO DO IBS E DA CBS", emit.TipoRegimeApuracao}},
                  "LL");
  }

 private:
  // Picks the label and value of the cell beside the operation's nature according to tpEmis. Both
  // strings arrive empty, so a branch that sets no value prints a blank cell, as happens for
  // teDPEC without a protocol number.
  void Protocolo(std::string& rotulo, std::string& valor) const {
    const nfe::TNFe& n = N();
    const auto& pr = n.procNFe;
    switch (n.Ide.tpEmis) {
      case dfe::teContingencia:
      case dfe::teFSDA:
        rotulo = "DADOS DA NF-E";
        valor = FReport.NFeUtils().GetChaveContingencia();
        return;
      case dfe::teDPEC:
        if (!pr.nProt.empty()) {
          rotulo = "PROTOCOLO DE AUTORIZAÇÃO DO EPEC";
          valor = pr.nProt + " - " + DataHora(pr.dhRecbto);
        } else {
          rotulo = "NÚMERO DE REGISTRO DPEC";
        }
        return;
      default:
        rotulo = FReport.NFeUtils().NotaDenegada() ? "PROTOCOLO DE DENEGAÇÃO DE USO" : "PROTOCOLO DE AUTORIZAÇÃO DE USO";
        // Without a protocol the cell says so in words. With one, the date is added only when it
        // is set, since an empty date would leave a dangling " - " after the number.
        if (pr.nProt.empty()) valor = "NF-e sem Autorização de Uso da SEFAZ";
        else valor = pr.nProt + (pr.dhRecbto == dfe::TDateTime{} ? "" : " - " + DataHora(pr.dhRecbto));
        return;
    }
  }
  // Splits the box between logo and issuer text. Without a logo the text has the whole inner area,
  // which keeps 1 mm from the frame. The text area is narrowed before the image is checked, so a
  // logo whose size can't be read still keeps its space.
  void DesenharEmitente(IFPDF& p, bool final, double w1, double H) const {
    const nfe::TNFe& n = N();
    const auto& s = FReport.DANFEClassOwner();
    p.Rect(0, 0, w1, H);
    double ax = 1, ay = 1, aw = w1 - 2, ah = H - 2;  // inner area
    double tx = ax, ty = ay, tw = aw, th = ah;         // text area
    double lx = ax, ly = ay, lw = aw, lh = ah;         // logo area
    const std::string& logo = FReport.Logo();
    if (!logo.empty()) {
      if (s.ExpandeLogoMarca) {
        // A text height of 0 marks that the logo takes the whole box; the test after the logo then
        // returns before name and address are written.
        th = 0;
      } else if (s.LogoemCima) {
        // Logo above, text below. With H = 32 the logo gets 12.8, the text starts at 14.3 and has
        // 16.7, ending at 31, the bottom of the inner area.
        lh = 0.4 * H;
        ty = ay + lh + 0.5;
        th = H - 0.4 * H - 2.5;
      } else {
        // Logo on the left third, text beside it. With w1 = 72 the logo gets 23.76, the text
        // starts at 25.76 and has 45.24, ending at 71, again the inner edge.
        lw = 0.33 * w1;
        tx = ax + lw + 1;
        tw = w1 - 0.33 * w1 - 3;
      }
      int px = 0, py = 0;
      // The image is placed in the final pass alone, as it has no effect on the layout.
      if (final && fpdf::TImageUtils::GetImageSize(logo, px, py)) {
        // The smaller ratio keeps the proportions and fits both sides: 300 by 100 pixels in an
        // area of 23.76 by 30 gives min(0.0792, 0.3), an image of 23.76 by 7.92, which is then
        // centred.
        const double esc = std::min(lw / px, lh / py);
        const double iw = px * esc, ih = py * esc;
        p.Image(lx + (lw - iw) / 2, ly + (lh - ih) / 2, iw, ih, logo);
      }
    }
    if (th <= 0) return;
    const std::string nome = s.ManterNomeImpresso(n.Emit.xNome, n.Emit.xFant);
    const auto& e = n.Emit.EnderEmit;
    std::string end = Endereco(e.xLgr, e.nro, e.xCpl) + "\n" + e.xBairro + " - " + e.xMun + "/" + e.UF;
    if (e.CEP > 0) end += " - CEP " + dfe::FiscValidador::FormatarCEPInt(e.CEP);
    if (!e.fone.empty()) end += "\nFone: " + e.fone;
    p.SetFont(7, "");
    // The address height has to be measured here, while the font is still 7; the loop below
    // changes it.
    const double ha = p.GetStringHeight(end, tw);
    double tamanho = 11, hn = 0;
    // Tries the name from size 11 down in half points until name and address fit together, with 7
    // as the last size tried. On leaving, the font in p is the one hn was measured with, but
    // tamanho is already half a point lower, so the name is printed without selecting the font
    // again.
    for (;;) {
      p.SetFont(tamanho, "B");
      hn = p.GetStringHeight(nome, tw);
      tamanho -= 0.5;
      if (hn + ha <= th || tamanho < 7) break;
    }
    const double topo = ty + (th - (hn + ha)) / 2;
    p.TextBox(tx, topo, tw, hn, nome, 'T', 'C', false, TAjuste::Quebra);
    p.SetFont(7, "");
    p.TextBox(tx, topo + hn + 0.5, tw, ha, end, 'T', 'C', false, TAjuste::Quebra);
  }
};

// ---- Recipient, places, invoice, payments --------------------------------------------------------------------------

class TBlocoDestinatarioRTC : public TBlocoRTC {
 public:
  explicit TBlocoDestinatarioRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btData, r) {}
  // The pattern shared by the data blocks: 1 mm of space above, the title bar of AT(), then the
  // rows from AT() + 1. DrawBand starts its rows at that same y.
  void InitBand(const TFPDFBandInitArgs&) override { Height = AT() + 1 + 3 * AL(); }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = N();
    const auto& d = n.Dest;
    const auto& e = d.EnderDest;
    const double W = Width, y = AT() + 1;
    DesenharTitulo(p, "DESTINATÁRIO / REMETENTE", 'L', 0, 1, W);
    // A recipient without CNPJ or CPF shows the foreign identification instead, unformatted and
    // under the same label.
    const std::string doc = d.CNPJCPF.empty() ? d.idEstrangeiro : dfe::FiscValidador::FormatarCNPJouCPF(d.CNPJCPF);
    DesenharLinha(p, y, W, {{"NOME / RAZÃO SOCIAL", d.xNome, 0.52}, {"CNPJ / CPF", doc, 0.26},
                            {"DATA DE EMISSÃO", Data(n.Ide.dEmi)}}, "LLC");
    DesenharLinha(p, y + AL(), W,
                  {{"ENDEREÇO", Endereco(e.xLgr, e.nro, e.xCpl), 0.43}, {"BAIRRO / DISTRITO", e.xBairro, 0.22},
                   {"CEP", Cep(e.CEP), 0.13}, {"DATA DE ENTRADA / SAÍDA", Data(n.Ide.dSaiEnt)}},
                  "LLLC");
    DesenharLinha(p, y + 2 * AL(), W,
                  {{"MUNICÍPIO", fpdf_comum::Municipio(e.xMun, e.xPais), 0.28}, {"FONE / FAX", e.fone, 0.17},
                   {"UF", e.UF, 0.07}, {"INSCRIÇÃO ESTADUAL", d.IE, 0.26},
                   {"HORA DE SAÍDA", HoraSeparadaMaquina(n.Ide.dSaiEnt)}},
                  "LLCLC");
  }
};

// One class serves both places; the entrega flag selects the data and the title, and StartReport
// adds it once for each. The block appears only when the place has a CNPJ or CPF, so it can be
// added without a test.
class TBlocoLocalRTC : public TBlocoRTC {
 public:
  TBlocoLocalRTC(TNFeDANFeFPDFRTC& r, bool entrega) : TBlocoRTC(fpdf::btData, r), FEntrega(entrega) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    Visible = !Local().CNPJCPF.empty();
    Height = AT() + 1 + 3 * AL();
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TLocal& l = Local();
    const double W = Width, y = AT() + 1;
    DesenharTitulo(p, FEntrega ? "INFORMAÇÕES DO LOCAL DE ENTREGA" : "INFORMAÇÕES DO LOCAL DE RETIRADA", 'L', 0, 1, W);
    DesenharLinha(p, y, W, {{"NOME / RAZÃO SOCIAL", l.xNome, 0.52},
                            {"CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(l.CNPJCPF), 0.26},
                            {"INSCRIÇÃO ESTADUAL", l.IE}}, "LLL");
    DesenharLinha(p, y + AL(), W, {{"ENDEREÇO", Endereco(l.xLgr, l.nro, l.xCpl), 0.52},
                                   {"BAIRRO / DISTRITO", l.xBairro, 0.26}, {"CEP", Cep(l.CEP)}}, "LLL");
    DesenharLinha(p, y + 2 * AL(), W, {{"MUNICÍPIO", l.xMun, 0.52}, {"UF", l.UF, 0.06}, {"FONE / FAX", l.fone}},
                  "LCL");
  }

 private:
  const nfe::TLocal& Local() const {
    // The cast gives both branches the type TLocal, so the result is a reference into the note
    // itself and not to a temporary copy.
    return FEntrega ? static_cast<const nfe::TLocal&>(N().Entrega) : N().Retirada;
  }
  bool FEntrega;
};

// Rows of three cells, so at most 24 entries are printed. Invoices and payments share this limit.
constexpr int kMaxLinhasGrade = 8;

// Prints the invoice row, the grid of instalments, or both, each with its own setting. StartReport
// tests the same two conditions before adding the block, so a change in one belongs in the other
// too.
class TBlocoFaturaRTC : public TBlocoRTC {
 public:
  explicit TBlocoFaturaRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btData, r) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    const auto& s = FReport.DANFEClassOwner();
    const nfe::TNFe& n = N();
    FExibeFat = !n.Cobr.Fat.nFat.empty() && s.ExibeCampoFatura;
    FExibeDup = FReport.RTC().ExibeFatura() && s.ExibeCampoDuplicata;
    Visible = FExibeFat || FExibeDup;
    if (!Visible) return;
    // The division rounds up to whole rows of three: 7 instalments give (7 + 2) / 3 = 3 rows,
    // while 30 would give 10 and are held at 8.
    const int dups = n.Cobr.Dup.Count();
    // Past three columns of eight rows the rest is left out.
    FLinhas = FExibeDup ? std::min((dups + 2) / 3, kMaxLinhasGrade) : 0;
    Height = AT() + 1 + FLinhas * AL() + (FExibeFat ? AL() : 0);
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = N();
    const auto& f = n.Cobr.Fat;
    const double W = Width;
    DesenharTitulo(p, "FATURA / DUPLICATAS", 'L', 0, 1, W);
    double y = AT() + 1;
    if (FExibeFat) {
      DesenharLinha(p, y, W, {{"DADOS DA FATURA - NÚMERO", f.nFat, 0.25}, {"VALOR ORIGINAL", Valor(f.vOrig), 0.25},
                              {"VALOR DESCONTO", Valor(f.vDesc), 0.25}, {"VALOR LÍQUIDO", Valor(f.vLiq)}}, "LRRR");
      y += AL();
    }
    const double c = W / 3;
    // Bounds the loop by the rows counted in InitBand: 30 instalments stop at 24, and with the
    // instalments turned off FLinhas is 0 and none is drawn.
    const int k0 = std::min(n.Cobr.Dup.Count(), 3 * FLinhas);
    for (int k = 0; k < k0; ++k) {
      const auto& d = n.Cobr.Dup.Items(k);
      // Fills left to right, then down: k = 4 lands in the second column of the second row.
      const double x = (k % 3) * c, yy = y + (k / 3) * AL();
      DesenharCampo(p, "FATURA/DUPLICATA", "", 'L', d.nDup, x, yy, 0.4 * c, AL());
      DesenharCampo(p, "VENCIMENTO", "", 'C', Data(d.dVenc), x + 0.4 * c, yy, 0.3 * c, AL());
      DesenharCampo(p, "VALOR", "", 'R', Valor(d.vDup), x + 0.7 * c, yy, 0.3 * c, AL());
    }
  }

 private:
  int FLinhas = 0;
  bool FExibeFat = false, FExibeDup = false;
};

// The same grid of three columns as the instalments, with two cells per payment. StartReport adds
// it only when the settings ask for payments as a frame of their own.
class TBlocoPagamentoRTC : public TBlocoRTC {
 public:
  explicit TBlocoPagamentoRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btData, r) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    const int q = N().pag.Count();
    Visible = q > 0;
    // Rounds up to whole rows: 5 payments give 2 rows, the second with one free place.
    FLinhas = std::min((q + 2) / 3, kMaxLinhasGrade);
    Height = AT() + 1 + FLinhas * AL();
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = N();
    const double W = Width, c = W / 3;
    DesenharTitulo(p, "PAGAMENTO", 'L', 0, 1, W);
    const int k0 = std::min(n.pag.Count(), 3 * FLinhas);
    for (int k = 0; k < k0; ++k) {
      const auto& pg = n.pag.Items(k);
      const double x = (k % 3) * c, y = AT() + 1 + (k / 3) * AL();
      DesenharCampo(p, "FORMA DE PAGAMENTO", "", 'L', nfe::TipoPagamentoToDescricao(pg.tPag, pg.xPag), x, y, 0.7 * c,
                    AL());
      DesenharCampo(p, "VALOR", "", 'R', Valor(pg.vPag), x + 0.7 * c, y, 0.3 * c, AL());
    }
  }

 private:
  int FLinhas = 0;
};

// ---- Totals, ISSQN, transport --------------------------------------------------------------------------------------

class TBlocoTotalNotaRTC : public TBlocoRTC {
 public:
  explicit TBlocoTotalNotaRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btData, r) {}
  void InitBand(const TFPDFBandInitArgs&) override { Height = AT() + 1 + 2 * AL(); }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const auto t = FReport.RTC().TotalNota();
    const double W = Width, y = AT() + 1;
    DesenharTitulo(p, "TOTAL DOS PRODUTOS E TOTAL DA NOTA", 'L', 0, 1, W);
    DesenharLinha(p, y, W,
                  {{"VALOR TOTAL DOS PRODUTOS", Valor(t.vProd), 0.2}, {"VALOR DO FRETE", Valor(t.vFrete), 0.2},
                   {"VALOR DO SEGURO", Valor(t.vSeg), 0.2}, {"DESCONTO", Valor(t.vDesc), 0.2},
                   {FReport.Paisagem() ? "OUTRAS DESPESAS ACESSÓRIAS" : "OUTRAS DESPESAS", Valor(t.vOutro)}},
                  "RRRRR");
    // A single cell has no fraction and so takes the full width; the last argument prints its
    // value in bold.
    DesenharLinha(p, y + AL(), W, {{"VALOR TOTAL DA NOTA", Valor(t.vNF)}}, "R", "B");
  }
};

class TBlocoTotalICMSIPIRTC : public TBlocoRTC {
 public:
  explicit TBlocoTotalICMSIPIRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btData, r) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    // Kept from here on, so that the height and the rows drawn later follow the same flags.
    FTotal = FReport.RTC().TotalICMSIPI();
    // The flags count as 0 or 1: with both set the block has three rows, with neither just the
    // first. DrawBand moves y down by AL() for a row it really draws, so the monophase row closes
    // up when the FCP row is missing.
    Height = AT() + 1 + (1 + FTotal.ExibeFCPDifal + FTotal.ExibeMonofasico) * AL();
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const auto& t = FTotal;
    const double W = Width;
    double y = AT() + 1;
    DesenharTitulo(p, "TOTAL DO ICMS / IPI", 'L', 0, 1, W);
    DesenharLinha(p, y, W,
                  {{"BASE DE CÁLCULO DO ICMS", Valor(t.vBC), 0.2}, {"VALOR DO ICMS", Valor(t.vICMS), 0.2},
                   {"BASE DE CÁLCULO DO ICMS ST", Valor(t.vBCST), 0.2}, {"VALOR DO ICMS ST", Valor(t.vST), 0.2},
                   {"VALOR DO IPI", Valor(t.vIPI)}},
                  "RRRRR");
    if (t.ExibeFCPDifal) {
      y += AL();
      DesenharLinha(p, y, W,
                    {{"VALOR DO FCP", Valor(t.vFCP), 0.25}, {"VALOR DO FCP RETIDO POR ST", Valor(t.vFCPST), 0.25},
                     {"VALOR DO DIFAL NA UF DE DESTINO", Valor(t.vICMSUFDest), 0.25},
                     {"VALOR DO FCP NA UF DE DESTINO", Valor(t.vFCPUFDest)}},
                    "RRRR");
    }
    if (t.ExibeMonofasico) {
      y += AL();
      DesenharLinha(p, y, W,
                    {{"BC DO ICMS MONOFÁSICO", Valor(t.qBCMono), 0.25},
                     {"VALOR DO ICMS MONOFÁSICO", Valor(t.vICMSMono), 0.25},
                     {"BC DO ICMS MONOFÁSICO POR RETENÇÃO", Valor(t.qBCMonoReten), 0.25},
                     {"VALOR DO ICMS MONOFÁSICO POR RETENÇÃO", Valor(t.vICMSMonoReten)}},
                    "RRRR");
    }
  }

 private:
  TFiscNFeDANFeRTCTotalICMSIPI FTotal;
};

class TBlocoTotalIBSCBSISRTC : public TBlocoRTC {
 public:
  explicit TBlocoTotalIBSCBSISRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btData, r) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    FTotal = FReport.RTC().TotalIBSCBSIS();
    // One row, or two with the monophase flag, which DrawBand reads from the same stored totals.
    Height = AT() + 1 + (1 + FTotal.ExibeMonofasico) * AL();
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const auto& t = FTotal;
    const double W = Width, y = AT() + 1;
    DesenharTitulo(p, "TOTAL DO IBS / CBS / IS", 'L', 0, 1, W);
    DesenharLinha(p, y, W,
                  {{"VALOR DA CBS", Valor(t.vCBS), 0.25}, {"VALOR DO IBS UF", Valor(t.vIBSUF), 0.25},
                   {"VALOR DO IBS MUNICÍPIO", Valor(t.vIBSMun), 0.25}, {"VALOR DO IMPOSTO SELETIVO", Valor(t.vIS)}},
                  "RRRR");
    if (t.ExibeMonofasico)
      DesenharLinha(p, y + AL(), W,
                    {{"VALOR DO IBS MONOFÁSICO", Valor(t.vIBSMono), 0.25},
                     {"VALOR DA CBS MONOFÁSICA", Valor(t.vCBSMono), 0.25},
                     {"VALOR DO IBS MONOFÁSICO POR RETENÇÃO", Valor(t.vIBSMonoReten), 0.25},
                     {"VALOR DA CBS MONOFÁSICA POR RETENÇÃO", Valor(t.vCBSMonoReten)}},
                    "RRRR");
  }

 private:
  TFiscNFeDANFeRTCTotalIBSCBSIS FTotal;
};

class TBlocoISSQNRTC : public TBlocoRTC {
 public:
  explicit TBlocoISSQNRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btData, r) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    // Stored here because Visible and the four cells of DrawBand both come from it.
    FISSQN = FReport.RTC().ISSQN();
    Visible = FISSQN.Exibe;
    Height = AT() + 1 + AL();
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const double W = Width;
    DesenharTitulo(p, "CÁLCULO DO ISSQN", 'L', 0, 1, W);
    DesenharLinha(p, AT() + 1, W,
                  {{"INSCRIÇÃO MUNICIPAL", FISSQN.IM, 0.25}, {"VALOR TOTAL DOS SERVIÇOS", Valor(FISSQN.vServ), 0.25},
                   {"BASE DE CÁLCULO DO ISSQN", Valor(FISSQN.vBC), 0.25}, {"VALOR DO ISSQN", Valor(FISSQN.vISS)}},
                  "LRRR");
  }

 private:
  TFiscNFeDANFeRTCISSQN FISSQN;
};

class TBlocoTransporteRTC : public TBlocoRTC {
 public:
  explicit TBlocoTransporteRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btData, r) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    Visible = FReport.RTC().ExibeTransporte();
    Height = AT() + 1 + 3 * AL();
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = N();
    const auto& tr = n.Transp;
    std::string placa = tr.veicTransp.placa, uf = tr.veicTransp.UF;
    // Without a vehicle plate the first trailer stands in, and plate and state are replaced
    // together so that they belong to the same vehicle.
    if (placa.empty() && tr.Reboque.Count() > 0) {
      placa = tr.Reboque.Items(0).placa;
      uf = tr.Reboque.Items(0).UF;
    }
    long qtd = 0;
    long long pb = 0, pl = 0;  // ten-thousandths, exact
    std::string esp, marca, num;
    for (int k = 0; k < tr.Vol.Count(); ++k) {
      const auto& v = tr.Vol.Items(k);
      qtd += v.qVol;
      // Weights are summed as whole ten-thousandths, which avoids the drift of adding fractions:
      // 0.1 and 0.2 become 1000 and 2000, and 3000 prints as 0.3 kg. llround is needed because a
      // product can land just below the whole number, which a plain cast would cut down by one.
      pb += std::llround(static_cast<double>(v.pesoB) * 10000);
      pl += std::llround(static_cast<double>(v.pesoL) * 10000);
      esp = AgruparTexto(esp, v.esp);
      marca = AgruparTexto(marca, v.marca);
      num = AgruparTexto(num, v.nVol);
    }
    // Back from ten-thousandths to kilograms; a sum of zero leaves the cell blank.
    auto peso = [](long long v) { return v > 0 ? FormatarComMascara(v / 10000.0, ",0.000") + " kg" : std::string(); };
    bool ok = false;
    const double W = Width, y = AT() + 1;
    DesenharTitulo(p, "TRANSPORTADOR / VOLUMES TRANSPORTADOS", 'L', 0, 1, W);
    DesenharLinha(p, y, W,
                  {{"RAZÃO SOCIAL", tr.Transporta.xNome, 0.32},
                   {"FRETE POR CONTA",
                    nfe::ModalidadeFreteToDescricao(tr.modFrete, nfe::DblToVersaoDF(ok, n.infNFe.Versao)), 0.14},
                   {"CÓDIGO ANTT", tr.veicTransp.RNTC, 0.13}, {"PLACA DO VEÍCULO", placa, 0.13}, {"UF", uf, 0.06},
                   {"CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(tr.Transporta.CNPJCPF)}},
                  "LLLLCL");
    DesenharLinha(p, y + AL(), W,
                  {{"ENDEREÇO", tr.Transporta.xEnder, 0.42}, {"MUNICÍPIO", tr.Transporta.xMun, 0.3},
                   {"UF", tr.Transporta.UF, 0.06}, {"INSCRIÇÃO ESTADUAL", tr.Transporta.IE}},
                  "LLCL");
    // A total quantity of zero is left blank, like the weights. Kind, mark and numbering are the
    // folded texts from the loop above.
    DesenharLinha(p, y + 2 * AL(), W,
                  {{"QUANTIDADE", qtd > 0 ? std::to_string(qtd) : "", 0.13}, {"ESPÉCIE", esp, 0.19},
                   {"MARCA", marca, 0.19}, {"NUMERAÇÃO", num, 0.17}, {"PESO BRUTO", peso(pb), 0.16},
                   {"PESO LÍQUIDO", peso(pl)}},
                  "RLLLRR");
  }
};

// ---- Item grid -----------------------------------------------------------------------------------------------------

struct TItemDesenhoRTC {
  // Lines already wrapped to the column widths by PrepararItem. Height and drawing use this one
  // result, so they cannot disagree on the number of lines.
  std::vector<std::string> Descricao, Adicional;
  std::string Classificacao;
  std::vector<std::string> Quantidades, Unidades, ValoresUnitarios;
  std::string ValorTotal;
  // Height of the row with its spacing; DrawBand lowers it when the row has to be cut at the end
  // of the page.
  double Altura = 0;
};

// Draws as many items as fit, then asks to be called again for the rest. A row is measured by
// PrepararItem before DesenharItem prints it, so a row that does not fit leaves no trace on the
// page.
class TBlocoItensRTC : public TBlocoRTC {
 public:
  explicit TBlocoItensRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btData, r) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    // Starts again at the first item. Otherwise the second pass would begin where the first one
    // ended and print an empty grid.
    FItemAtual = 0;
    // The height of 12 is provisional; DrawBand replaces it with the real one after the rows are
    // drawn.
    AutoHeight = true;
    Height = 12;
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    double disp = a.FreeSpace;
    // disp is the lowest y a row may reach. It stays clear of ReservedSpace when the height known
    // so far fits above it, and otherwise uses the whole free space.
    if (Height <= a.FreeSpace - a.ReservedSpace) disp = a.FreeSpace - a.ReservedSpace;
    if (disp <= 0) return;
    // Must come before the titles and PrepararItem, as both read the column edges through Interna.
    CalcularColunas();
    const double W = Width;
    DesenharTitulo(p, "DADOS DOS PRODUTOS / SERVIÇOS", 'L', 0, 1, W);
    const double t = AT() + 1;
    static const char* const kTitulos[8] = {"DESCRIÇÃO DO PRODUTO / SERVIÇO", "CST / CFOP", "QTD / UN", "VLR UNIT",
                                            "VLR TOTAL", "BASES DE CÁLCULO", "ALÍQUOTAS", "VALOR DOS TRIBUTOS"};
    p.SetFont(6, "B");
    for (int k = 0; k < 8; ++k)
      p.TextBox(FX[k] + 0.5, t, Interna(k), 6, kTitulos[k], 'C', 'C', false, TAjuste::Quebra);
    const double r0 = t + 6;
    double y = r0;
    const int total = FReport.RTC().QuantidadeItens();
    while (FItemAtual < total) {
      TItemDesenhoRTC R = PrepararItem(p, FItemAtual);
      if (y + R.Altura > disp) {
        // A row that does not fit waits for the next page; one taller than
        // the grid of a page where the grid comes first (after the first
        // page) is cut at the frame bottom instead of running over the
        // page footers.
        const bool vazia = y <= r0 && p.PageNo() > 1 && a.FreeSpace >= a.PageSpace - 1e-6;
        if (!vazia) break;
        // DesenharItem takes the shortened height as its lower limit for the description texts.
        // The item then counts as printed, so the grid moves on instead of trying the same
        // oversized row on page after page.
        R.Altura = disp - y;
      }
      p.SetFont(7, "");
      DesenharItem(p, R, FItemAtual, y);
      y += R.Altura;
      p.Line(0, y, W, y);
      ++FItemAtual;
    }
    // Frame and column rules come last because their length depends on where the last row ended.
    p.Rect(0, t, W, y - t);
    p.Line(0, r0, W, r0);
    for (int k = 1; k <= 7; ++k) p.Line(FX[k], t, FX[k], y);
    Height = y + 0.5;
    // Requests another call while items remain; FItemAtual then points to the first one not yet
    // printed.
    a.DrawAgain = FItemAtual < total;
  }

 private:
  // Usable width of column k: 0.5 is left free on both sides, matching the FX[k] + 0.5 at which
  // the texts start.
  double Interna(int k) const { return FX[k + 1] - FX[k] - 1; }
  void CalcularColunas() {
    static const double kRetrato[7] = {0.20, 0.06, 0.075, 0.08, 0.08, 0.14, 0.155};
    static const double kPaisagem[7] = {0.32, 0.065, 0.075, 0.075, 0.07, 0.105, 0.125};
    const double* f = FReport.Paisagem() ? kPaisagem : kRetrato;
    FX[0] = 0;
    // Turns the fractions into left edges: on a portrait width of 200 the first ones are 0, 40, 52
    // and 67.
    for (int k = 0; k < 7; ++k) FX[k + 1] = FX[k] + Width * f[k];
    // The eighth column has no fraction and takes the rest, 0.21 of the width in portrait and
    // 0.165 in landscape. A change to one fraction is therefore paid for by this column.
    FX[8] = Width;
  }
  // Wraps the texts of item i and works out its row height. It measures with sizes 7, 6 and 5.5,
  // the same ones DesenharItem prints with; a size changed in one of them has to change in the
  // other.
  TItemDesenhoRTC PrepararItem(IFPDF& p, int i) const {
    auto& s = FReport.DANFEClassOwner();
    const nfe::TNFe& n = N();
    const auto& pr = n.Det.Items(i).Prod;
    TItemDesenhoRTC R;
    const double e = AlturaLinhaFonte(p, 7);
    std::string desc = pr.xProd;
    const std::string ean = Aparar(pr.cEAN);
    // The bar code number goes in front of the description when asked for, but not when it is
    // blank or holds the marker SEM GTIN.
    if (FReport.ExibeEAN && !ean.empty() && ean != "SEM GTIN") desc = ean + " - " + desc;
    desc = s.ManterCodigoXProd(pr.cProd, desc);
    R.Descricao = QuebrarTexto(p, desc, Interna(0));
    std::string ad = Aparar(s.ManterinfAdProd(n, i) + s.ManterXPedNItemPed(n, i));
    // Drops one leading hyphen, which would otherwise open the text as a separator with nothing
    // before it: "- LOTE 5" becomes "LOTE 5".
    if (!ad.empty() && ad[0] == '-') ad = Aparar(ad.substr(1));
    // Selects size 6 before the additional text is wrapped on the next step; in the reverse order
    // it would be wrapped for size 7.
    const double g = AlturaLinhaFonte(p, 6);
    R.Adicional = QuebrarTexto(p, ad, Interna(0));
    R.Classificacao = FReport.RTC().ClassificacaoItem(i);
    std::string q, un, vu;
    // The setting decides whether the row shows taxable units, both kinds, or commercial units,
    // the last being the default. Line breaks in the chosen texts are turned into separate lines
    // by Dividir below.
    switch (s.ImprimeValor) {
      case iuTributavel:
        q = s.FormatarQuantidade(pr.qTrib, true), un = pr.uTrib, vu = s.FormatarValorUnitario(pr.vUnTrib);
        break;
      case iuComercialETributavel:
        q = s.ManterQuantidades(pr.qCom, pr.qTrib), un = s.ManterUnidades(pr.uCom, pr.uTrib);
        vu = s.ManterValoresUnitarios(pr.vUnCom, pr.vUnTrib);
        break;
      default:
        q = s.FormatarQuantidade(pr.qCom, true), un = pr.uCom, vu = s.FormatarValorUnitario(pr.vUnCom);
        break;
    }
    R.Quantidades = Dividir(q);
    R.ValoresUnitarios = Dividir(vu);
    for (const auto& u : Dividir(Aparar(un))) R.Unidades.push_back("[" + u + "]");
    R.ValorTotal = Valor(pr.vProd);
    const double m = AlturaLinhaFonte(p, 5.5);
    // The row is as high as its tallest part. With e = 2.87, g = 2.52 and m = 2.34, two
    // description lines, one additional line and the classification take about 10.77; quantity and
    // unit need 5.04 and the four tax bases 9.36. The result is 10.77 + 1.5 = 12.27.
    const double texto = R.Descricao.size() * e + (R.Adicional.size() + (R.Classificacao.empty() ? 0 : 1)) * g;
    const double colunas = std::max(g * (R.Quantidades.size() + R.Unidades.size()), 4 * m);
    // Of the extra 1.5, 0.5 lies above the text, where DesenharItem begins, and 1 below it.
    R.Altura = std::max(texto, colunas) + 1.5;
    return R;
  }
  void DesenharItem(IFPDF& p, const TItemDesenhoRTC& R, int i, double y) const {
    const auto it = FReport.RTC().Item(i);
    const double y0 = y + 0.5;
    const double e = AlturaLinhaFonte(p, 7);
    // Lower limit for the description column. It matters for a row that DrawBand has cut;
    // otherwise the texts end 1 mm above it.
    const double fim = y + R.Altura;
    DesenharLinhas(p, R.Descricao, 'L', e, Interna(0), y0, FX[0] + 0.5, fim);
    // Besides giving the line height, this selects size 6, which stays in force up to the total
    // value.
    const double g = AlturaLinhaFonte(p, 6);
    p.SetTextColor(100, 100, 100);
    const double ya = y0 + R.Descricao.size() * e;
    DesenharLinhas(p, R.Adicional, 'L', g, Interna(0), ya, FX[0] + 0.5, fim);
    p.SetTextColor(0, 0, 0);
    // The classification follows the additional lines and is left out when its line would pass the
    // end of a cut row.
    if (!R.Classificacao.empty() && ya + (R.Adicional.size() + 1) * g <= fim)
      p.TextBox(FX[0] + 0.5, ya + R.Adicional.size() * g, Interna(0), g, R.Classificacao, 'T', 'R', false,
                TAjuste::Corta);
    p.TextBox(FX[1] + 0.5, y0, Interna(1), g, PreencherPontos(p, "CST", it.CST, Interna(1)), 'T', 'L', false,
              TAjuste::Corta);
    p.TextBox(FX[1] + 0.5, y0 + g, Interna(1), g, PreencherPontos(p, "CFOP", it.CFOP, Interna(1)), 'T', 'L', false,
              TAjuste::Corta);
    DesenharLinhas(p, R.Quantidades, 'C', g, Interna(2), y0, FX[2] + 0.5);
    // The units start right below the last quantity line, which is why the row height adds the two
    // counts.
    DesenharLinhas(p, R.Unidades, 'C', g, Interna(2), y0 + R.Quantidades.size() * g, FX[2] + 0.5);
    DesenharLinhas(p, R.ValoresUnitarios, 'R', g, Interna(3), y0, FX[3] + 0.5);
    p.TextBox(FX[4] + 0.5, y0, Interna(4), g, R.ValorTotal, 'T', 'R', false, TAjuste::Corta);
    // Size 5.5 has to be selected before PreencherPontos measures the dots; DesenharPares relies
    // on it as well.
    const double m = AlturaLinhaFonte(p, 5.5);
    for (int k = 0; k < 4; ++k)
      p.TextBox(FX[5] + 0.5, y0 + k * m, Interna(5), m,
                PreencherPontos(p, it.Bases[k].Rotulo, Valor(it.Bases[k].Valor), Interna(5)), 'T', 'L', false,
                TAjuste::Corta);
    DesenharPares(p, 6, it.Aliquotas, true, y0, m);
    DesenharPares(p, 7, it.Valores, false, y0, m);
  }
  // Prints six taxes as three lines of two, entries 0 and 1 on the first line, 2 and 3 on the
  // second, 4 and 5 on the third. aliquotas selects the rate format instead of the money format.
  void DesenharPares(IFPDF& p, int col, const TFiscNFeDANFeRTCPares& pares, bool aliquotas, double y0,
                     double m) const {
    // Half of the text width once the separator and the box margins are taken off: with an inner
    // width of 30 and a separator of 1, metade is 14. The calls below pass metade + 1 because
    // PreencherPontos takes 1 off again.
    const double s = p.GetStringWidth(" / "), metade = (Interna(col) - 1 - s) / 2;
    auto texto = [&](const TFiscNFeDANFeRTCTributo& t) { return aliquotas ? V::FormatarAliquota(t.Valor) : Valor(t.Valor); };
    for (int q = 0; q < 3; ++q) {
      const std::string esq = PreencherPontos(p, pares[2 * q].Rotulo, texto(pares[2 * q]), metade + 1);
      const std::string dir = PreencherPontos(p, pares[2 * q + 1].Rotulo, texto(pares[2 * q + 1]), metade + 1);
      p.TextBox(FX[col] + 0.5, y0 + q * m, Interna(col), m, esq + " / " + dir, 'T', 'L', false, TAjuste::Corta);
    }
  }
  // Index of the next item to print; it survives the page breaks within a pass.
  int FItemAtual = 0;
  // Left edges of the eight columns, followed by the right edge of the last one.
  double FX[9] = {};
};

// ---- Page footers and watermark ------------------------------------------------------------------------------------

class TBlocoDadosAdicionaisRTC : public TBlocoRTC {
 public:
  explicit TBlocoDadosAdicionaisRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btPageFooter, r) {}
  void InitBand(const TFPDFBandInitArgs& a) override {
    Visible = true;
    // Has to be set before LarguraQRCode is called below, which reads it.
    FExibeQRCode = FReport.RTC().ExibeQRCode();
    FTexto = FReport.NFeUtils().GetTextoAdicional();
    // A scratch document used only for measuring. Its font must be the report's own, Times, or the
    // number of lines counted here would not match what is printed.
    IFPDF rascunho(nullptr, 0, 0, "Times");
    rascunho.SetFont(6, "");
    const double W = a.PrintableWidth();
    // Width of the complementary text, worked out the way DrawBand does it: the block less the QR
    // column and its gap, 60% of that, less 2 for margins. With W = 200 and a QR column of 40 it
    // is 158.5 * 0.6 - 2 = 93.1. Both places have to change together.
    const double tw = (W - LarguraQRCode(W) - (FExibeQRCode ? 1.5 : 0)) * 0.6 - 2;
    int n = 0;
    for (const auto& parte : Dividir(FTexto)) n += rascunho.GetNumLines(parte, tw);
    // The 10 is room for the title bar, the label and the spacing around the text. The block is
    // then raised to at least four rows, and to the QR code's size plus 12 when there is one.
    Height = (rascunho.FontSizeMM() + 0.4) * n + 10;
    Height = std::max(Height, 4 * AL());
    if (FExibeQRCode) Height = std::max(Height, FReport.TamanhoQRCode() + 12);
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const double W = Width, q = LarguraQRCode(W);
    const double b = W - q - (FExibeQRCode ? 1.5 : 0);
    DesenharTitulo(p, "DADOS ADICIONAIS", 'L', 0, 1, b);
    const double c = AT() + 1, f = Height - c - 0.5, g = 0.6 * b;
    DesenharCampo(p, "INFORMAÇÕES COMPLEMENTARES", "", 'L', "", 0, c, g, f);
    DesenharCampo(p, "RESERVADO AO FISCO", "", 'L', "", g, c, b - g, f);
    p.SetFont(6, "");
    p.TextBox(1, c + 3, g - 2, f - 4, FTexto, 'T', 'L', false, TAjuste::Quebra);
    if (!FExibeQRCode) return;
    DesenharTitulo(p, "QR CODE", 'C', W - q, 1, q);
    p.Rect(W - q, c, q, f);
    // Keeps at least 2 mm above and below the code within its frame; a taller block does not
    // enlarge it beyond TamanhoQRCode.
    const double s = std::min(FReport.TamanhoQRCode(), f - 4);
    // The QR title just above set a grey fill, so black has to be selected again for the code.
    p.SetFillColor(0, 0, 0);
    p.QRCode(W - q + (q - s) / 2, c + (f - s) / 2, s, FReport.RTC().QRCode());
  }

 private:
  // A fifth of the width, or more when the code with 3 mm on both sides needs it: at W = 200 that
  // is 40, until the code is larger than 34. Without a code the column is 0 and the other frames
  // use the full width.
  double LarguraQRCode(double W) const { return FExibeQRCode ? std::max(0.2 * W, FReport.TamanhoQRCode() + 6) : 0; }
  bool FExibeQRCode = false;
  std::string FTexto;
};

class TBlocoRodapeRTC : public TBlocoRTC {
 public:
  explicit TBlocoRodapeRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btPageFooter, r) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    // Without a message the band is hidden.
    Visible = !FReport.MensagemRodape.empty();
    Height = 4;
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    a.PDF.SetFont(6, "I");
    a.PDF.TextBox(0, 0.5, Width, 3, FReport.MensagemRodape, 'T', 'L', false, TAjuste::Corta);
  }
};

class TBlocoMarcaDaguaRTC : public TBlocoRTC {
 public:
  explicit TBlocoMarcaDaguaRTC(TNFeDANFeFPDFRTC& r) : TBlocoRTC(fpdf::btWatermark, r) {}
  // Marks stand at fixed distances from the middle of the page. Cancellation, denial and EPEC are
  // tested independently and can appear together with one of the marks of the lower group.
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = N();
    const auto& u = FReport.NFeUtils();
    const double M = Height / 2;
    // Prints in light grey and sets the text colour back to black, so that the grey does not carry
    // over into later text.
    auto marca = [&](const std::string& t, double tamanho, double y) {
      p.SetTextColor(220, 220, 220);
      p.SetFont(tamanho, "B");
      p.TextBox(5, y, Width - 10, 20, t, 'C', 'C', false, TAjuste::Quebra);
      p.SetTextColor(0, 0, 0);
    };
    // Either the setting or the note's own status is enough for this mark.
    if (FReport.DANFEClassOwner().Cancelada || u.NotaCancelada()) marca("NOTA CANCELADA", 48, M - 40);
    if (u.NotaDenegada()) {
      marca("NF-e USO DENEGADO", 48, M - 40);
      marca("SEM VALOR FISCAL", 36, M - 20);
    }
    if (u.NotaEPEC())
      marca("DANFE impresso em contingência - EPEC regularmente recebido pela Receita Federal do Brasil", 30, M - 70);
    const bool papel = n.Ide.tpEmis == dfe::teContingencia || n.Ide.tpEmis == dfe::teFSDA;
    // One mark at most, in order of priority: test environment, then contingency, then missing
    // protocol. A test note without a protocol therefore shows the test environment text and not
    // the one about the protocol.
    if (n.Ide.tpAmb == dfe::taHomologacao) {
      marca("SEM VALOR FISCAL", 48, M);
      marca("AMBIENTE DE HOMOLOGAÇÃO", 30, M + 18);
    } else if (papel && !u.NotaEPEC()) {
      marca("DANFE Emitido em Contingência", 48, M);
      marca("devido a problemas técnicos", 30, M + 18);
    } else if (n.procNFe.nProt.empty() && !u.NotaEPEC()) {
      marca("SEM VALOR FISCAL", 48, M);
      marca("FALTA PROTOCOLO DE AUTORIZAÇÃO DA SEFAZ", 30, M + 18);
    }
  }
};

}  // namespace

// ---- Document ------------------------------------------------------------------------------------------------------

TNFeDANFeFPDFRTC::TNFeDANFeFPDFRTC(const nfe::TNFe* ANFe, TFiscNFeDANFEClass* ADANFEClassOwner)
    : FNFe(ANFe), FDANFEClassOwner(ADANFEClassOwner), FRTC(std::make_unique<TFiscNFeDANFeRTC>(ANFe)),
      FNFeUtils(std::make_unique<TNFeUtilsFPDF>(ANFe, ADANFEClassOwner)),
      FPaisagem(ANFe->Ide.tpImp == dfe::tiPaisagem) {
  // The note is already read in the initializer list for the orientation, so it must not be null.
  // Note and settings are kept as pointers and have to outlive the report.
  SetFont("Times");
  SetUTF8(false);
  // Two passes are needed for the page total in the header, and they let the blocks tell a
  // measuring pass from the final one.
  EngineDoublePass = true;
}

std::string TNFeDANFeFPDFRTC::NumeroNF() const {
  const std::string n = std::to_string(FNFe->Ide.nNF);
  return FDANFEClassOwner->FormatarNumeroDocumento ? dfe::FormatarNumeroDocumentoFiscal(n) : n;
}

// Padded to three digits: series 1 prints as 001.
std::string TNFeDANFeFPDFRTC::SerieNF() const { return fpdf_comum::Zeros(FNFe->Ide.serie, 3); }

void TNFeDANFeFPDFRTC::StartReport() {
  // Building twice would add a second page setup and repeat the blocks.
  if (FInicializado) return;
  auto& s = *FDANFEClassOwner;
  fpdf_comum::AjustarMargens(*this, s);
  FLogo = fpdf_comum::LerLogo(s.Logo);
  AddPage(FPaisagem ? fpdf::poLandscape : fpdf::poPortrait);
  // The title formats the number in any case, while NumeroNF leaves that to the settings.
  Info.title = "DANFE - Nota fiscal nº " + dfe::FormatarNumeroDocumentoFiscal(std::to_string(FNFe->Ide.nNF));
  Info.creator = s.Sistema;
  Add<TBlocoMarcaDaguaRTC>(*this);
  Add<TBlocoCanhotoRTC>(*this);
  Add<TBlocoCabecalhoRTC>(*this);
  Add<TBlocoDestinatarioRTC>(*this);
  // Pickup and delivery are added without a condition, as their InitBand hides them when there is
  // nothing to show.
  Add<TBlocoLocalRTC>(*this, false);
  Add<TBlocoLocalRTC>(*this, true);
  // Added only when there is something to print, with the test TBlocoFaturaRTC repeats in
  // InitBand.
  if ((!FNFe->Cobr.Fat.nFat.empty() && s.ExibeCampoFatura) || (FRTC->ExibeFatura() && s.ExibeCampoDuplicata))
    Add<TBlocoFaturaRTC>(*this);
  if (s.ExibeCampoDePagamento == eipQuadro && FNFe->pag.Count() > 0) Add<TBlocoPagamentoRTC>(*this);
  Add<TBlocoTotalNotaRTC>(*this);
  Add<TBlocoTotalICMSIPIRTC>(*this);
  Add<TBlocoTotalIBSCBSISRTC>(*this);
  if (FRTC->ISSQN().Exibe) Add<TBlocoISSQNRTC>(*this);
  if (FRTC->ExibeTransporte()) Add<TBlocoTransporteRTC>(*this);
  // The grid comes after the other data blocks because it is the one that runs on over further
  // pages.
  Add<TBlocoItensRTC>(*this);
  Add<TBlocoDadosAdicionaisRTC>(*this);
  Add<TBlocoRodapeRTC>(*this);
  FInicializado = true;
}

}  // namespace quinvo::prints
