/*
 * Draws the DANFE of one note as a set of bands on an FPDF report, with positions in millimetres
 * relative to the band. StartReport checks the note, settles margins, logo and orientation, and
 * adds the bands; from then on the report engine calls InitBand, where a band sets its height and
 * visibility, and DrawBand, where it draws. The bands share one TNFeUtilsFPDF, which gives them
 * the note, the print settings and derived texts. The item grid also keeps its position between
 * calls, so a long list continues on later pages. Column widths are mostly rounded fractions of
 * the band width, with the last column taking the remainder.
 */
#include "prints/danfe/danfe_fpdf.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/base/access_key.h"
#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"
#include "dfe/validators/formatters.h"
#include "nfe/codes/conversions.h"
#include "nfe/qrcode/qrcode.h"
#include "prints/danfe/danfe_itens.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using fpdf::IFPDF;
using fpdf::TAjuste;
using fpdf::TFPDFBand;
using fpdf::TFPDFBandDrawArgs;
using fpdf::TFPDFBandInitArgs;

// ---- Shared helpers ------------------------------------------------------------------------------------------------

namespace fpdf_comum {

const char* const kPortalNacional = "www.nfe.fazenda.gov.br/portal";

double R(double v) { return std::nearbyint(v); }

void AjustarMargens(fpdf::TFPDFReport& r, const TFiscDFeReport& s) {
  // A margin equal to its default (6, 8, 5.1 or 8) becomes 2 mm here and other values pass
  // unchanged: a left margin of 6 gives 2, one of 7 stays 7. The tolerance absorbs floating-point
  // noise in the stored setting.
  auto m = [](double v, double padrao) { return std::fabs(v - padrao) < 1e-9 ? 2.0 : v; };
  r.SetMargins(m(s.MargemEsquerda(), 6), m(s.MargemSuperior(), 8), m(s.MargemDireita(), 5.1),
               m(s.MargemInferior(), 8));
}

// The setting may hold a file path or the image bytes themselves. Text that names a regular file
// is replaced by the file's content, and whatever else comes in is returned as it is, to be judged
// later by GetImageSize.
std::string LerLogo(const std::string& logo) {
  if (logo.empty()) return {};
  std::error_code ec;
  // The length test comes first so that a large image is not turned into a path. With the error
  // code, a string that is no usable path gives false instead of an exception.
  if (logo.size() < 4096 && std::filesystem::is_regular_file(logo, ec)) {
    std::ifstream f(logo, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  return logo;
}

std::string Municipio(const std::string& xMun, const std::string& xPais) {
  std::string m = Aparar(xMun);
  // Only the copy used for the comparison is changed; the caller gets the original spelling back,
  // so "Exterior" with country "Paraguai" gives "Exterior - Paraguai". The cast to unsigned char
  // is needed because toupper is undefined for the negative values that accented bytes can have.
  std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return m == "EXTERIOR" && !xPais.empty() ? xMun + " - " + xPais : xMun;
}

// A default-constructed date counts as not filled in and prints as blank; the same holds for
// DataHora, and for a postal code of zero or less in Cep.
std::string Data(dfe::TDateTime d) { return d == dfe::TDateTime{} ? "" : TextoData(d); }
std::string DataHora(dfe::TDateTime d) { return d == dfe::TDateTime{} ? "" : TextoDataHora(d); }
std::string Cep(int cep) { return cep > 0 ? dfe::FiscValidador::FormatarCEPInt(cep) : ""; }
std::string Endereco(const std::string& xLgr, const std::string& nro, const std::string& xCpl) {
  return xLgr + ", " + nro + (xCpl.empty() ? "" : " - " + xCpl);
}

// Splits the message at '|' into a left, a centred and a right part, drawn over the same
// full-width box. "a|b" puts a on the left and b in the centre, and "|x" centres x alone. Text
// after a third '|' is not printed.
void RodapeTresPartes(IFPDF& pdf, double w, double h, const std::string& mensagem) {
  if (mensagem.empty()) return;
  pdf.SetFont(6, "I");
  static const char kAlin[] = {'L', 'C', 'R'};
  size_t ini = 0;
  for (int k = 0; k < 3; ++k) {
    size_t fim = mensagem.find('|', ini);
    pdf.TextBox(0, 0, w, h, mensagem.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini), 'T',
                kAlin[k], false, TAjuste::Reduz);
    if (fim == std::string::npos) break;
    ini = fim + 1;
  }
}

}  // namespace fpdf_comum

using fpdf_comum::R;

namespace fpdf_comum {

std::string Moeda(double v) { return FormatarComMascara(v, "#,0.00"); }
std::string Zeros(long v, int n) {
  std::string s = std::to_string(v);
  // Longer numbers are returned whole: 7 with n = 3 gives "007" and 1234 stays "1234". The size
  // test also protects the unsigned subtraction, which would wrap around for a string longer than
  // n.
  return s.size() >= static_cast<size_t>(n) ? s : std::string(n - s.size(), '0') + s;
}

// Label and value are two texts in the same rectangle, the label at the top in size 6 and the
// value at the bottom in its own size. The value's font stays selected on return, so code that
// draws directly afterwards has to set its own.
void Celula(IFPDF& p, double x, double y, double w, double h, const std::string& rotulo, const std::string& valor,
            char alin, bool negrito, double tamanho, char alinRotulo) {
  p.SetFont(6, "");
  p.TextBox(x, y, w, h, rotulo, 'T', alinRotulo, true, TAjuste::Reduz);
  p.SetFont(tamanho, negrito ? "B" : "");
  p.TextBox(x, y, w, h, valor, 'B', alin, false, TAjuste::Reduz);
}

void Titulo(IFPDF& p, double x, double y, double w, double h, const std::string& t) {
  p.SetFont(7, "B");
  p.TextBox(x, y, w, h, t, 'T', 'L', false, TAjuste::Reduz);
}

}  // namespace fpdf_comum

namespace {

using fpdf_comum::Celula;
using fpdf_comum::Moeda;
using fpdf_comum::Titulo;
using fpdf_comum::Zeros;
bool Contem(std::initializer_list<int> l, int v) { return std::find(l.begin(), l.end(), v) != l.end(); }

bool Paisagem(const IFPDF& p) { return p.Orientation() == fpdf::poLandscape; }

using fpdf_comum::Endereco;

std::string ProtocoloComData(const nfe::TNFe& n, const std::string& sep) {
  std::string d = n.procNFe.dhRecbto == dfe::TDateTime{} ? "" : TextoDataHora(n.procNFe.dhRecbto);
  // A separator other than a blank is dropped when there is no receipt date. The blank is kept, so
  // in that case the result ends with a space after the protocol number.
  return n.procNFe.nProt + (d.empty() && sep != " " ? "" : sep + d);
}

// ---- Receipt stub --------------------------------------------------------------------------------------------------

class TBlocoCanhoto : public TFPDFBand {
 public:
  // The position fixes the band type for the whole report: prRodape goes to the bottom margin,
  // prEsquerda to the left margin, and other values to the top margin. FAlign is kept because the
  // size, the rotation and the place of the cut line depend on it too.
  TBlocoCanhoto(TPosRecibo AAlign, TNFeUtilsFPDF& u)
      : TFPDFBand(AAlign == prRodape ? fpdf::btBottomMargin : AAlign == prEsquerda ? fpdf::btLeftMargin
                                                                                   : fpdf::btTopMargin),
        FAlign(AAlign), U(u) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    // The drawing needs 20 mm across. At the top the boxes take 10 + 8 mm and the cut line sits at
    // 19; at the bottom the line is at 1 and the boxes run from 2 to 20. On the left this is the
    // width, because the stub stands on its side.
    if (FAlign == prEsquerda) Width = 20;
    else Height = 20;
    // Switches the stub on again after DrawBand has switched it off.
    Visible = true;
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    if (FAlign == prEsquerda) {
      // The stub is drawn as a horizontal strip below the band's lower left corner, and the
      // quarter turn around that corner brings it inside. A point x along the strip and d below
      // its top edge lands d from the left and x up from the bottom. That is why Height is passed
      // as the strip's length.
      a.PDF.Rotate(90, 0, Height);
      try {
        Desenhar(a.PDF, 0, Height, Height);
      } catch (...) {
        // The rotation is page state, so it is undone before the exception leaves; otherwise later
        // drawing would stay turned.
        a.PDF.Rotate(0, 0, Height);
        throw;
      }
      a.PDF.Rotate(0, 0, Height);
    } else {
      Desenhar(a.PDF, 0, 0, Width);
    }
    // One drawing is enough: hiding the band here keeps the stub off the following pages until
    // InitBand runs again.
    Visible = false;
  }

 private:
  void Desenhar(IFPDF& p, double X, double Y, double Wc) {
    const nfe::TNFe& n = *U.NFe();
    double y = Y;
    // At the foot of the page the cut line runs above the stub; in the other positions it is drawn
    // below, at the end of this method.
    if (FAlign == prRodape) {
      y = Y + 1;
      p.DashedLine(X, y, X + Wc, y);
      y += 1;
    }
    p.SetFont(7, "");
    const double wRec = R(0.81 * Wc);
    p.TextBox(X, y, wRec, 10);
    const auto& e = n.Dest.EnderDest;
    std::string dest = n.Dest.xNome + " - " + e.xLgr + ", " + e.nro + " - " + (e.xCpl.empty() ? "" : e.xCpl + " - ") +
                       e.xBairro + " " + e.xMun + "-" + e.UF + " ";
    std::string emit = n.Emit.xNome + " ";
    std::string de = emit, para = dest;
    // On an entry note the parties change places: the goods come from Dest and are received by
    // Emit. The final space of dest is removed because the text that follows it begins with one.
    if (n.Ide.tpNF == dfe::tnEntrada) {
      de = dest.substr(0, dest.size() - 1);
      para = emit;
    }
    std::string texto = "RECEBEMOS DE " + de + " OS PRODUTOS E/OU SERVIÇOS CONSTANTES DA NOTA FISCAL ELETRÔNICA "
                        "INDICADA " + (Paisagem(p) ? "AO LADO" : "ABAIXO") + ". EMISSÃO: " + DataSeparadaMaquina(n.Ide.dEmi) +
                        " VALOR TOTAL: R$ " + Moeda(n.Total.ICMSTot.vNF) + " DESTINATÁRIO: " + para;
    p.TextBox(X, y, wRec - 1, 10, texto, 'C', 'L', false, TAjuste::Quebra);
    p.SetFont(14, "B");
    p.TextBox(X + wRec, y, Wc - wRec, 18, "NF-e", 'T', 'C', true, TAjuste::Reduz);
    const std::string numero = U.DANFEClassOwner().FormatarNumeroDocumento
                                   ? dfe::FormatarNumeroDocumentoFiscal(std::to_string(n.Ide.nNF))
                                   : std::to_string(n.Ide.nNF);
    p.SetFont(10, "B");
    p.TextBox(X + wRec, y + 2, Wc - wRec, 18, "Nº. " + numero + "\nSérie " + Zeros(n.Ide.serie, 3), 'C', 'C', false,
              TAjuste::Reduz);
    y += 10;
    const double wData = R(0.17 * Wc);
    p.SetFont(6, "");
    p.TextBox(X, y, wData, 8, "DATA DE RECEBIMENTO", 'T', 'L', true, TAjuste::Reduz);
    p.TextBox(X + wData, y, wRec - wData, 8, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 'T', 'L', true, TAjuste::Reduz);
    if (FAlign != prRodape) p.DashedLine(X, y + 9, X + Wc, y + 9);
  }
  TPosRecibo FAlign;
  TNFeUtilsFPDF& U;
};

// ---- Page header ---------------------------------------------------------------------------------------------------

class TBlocoDadosNFe : public TFPDFBand {
 public:
  TBlocoDadosNFe(TNFeUtilsFPDF& u, std::string logo, bool stretched, TLogoAlign align)
      : TFPDFBand(fpdf::btPageHeader), U(u), FLogo(std::move(logo)), FLogoStretched(stretched), FLogoAlign(align) {}
  // 32 mm for the three boxes side by side, then two rows of 7 mm starting at 32 and 39.
  void InitBand(const TFPDFBandInitArgs&) override { Height = 46; }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = *U.NFe();
    // The third box takes what rounding leaves, so the three meet the band's edge exactly. For W =
    // 206 they are 84, 35 and 87 mm.
    const double W = Width, w1 = R(0.41 * W), w2 = R(0.17 * W), w3 = W - w1 - w2;
    Emitente(p, a.FinalPass, w1);
    // DANFE box.
    const double x2 = w1;
    p.TextBox(x2, 0, w2, 32);
    p.SetFont(14, "B");
    p.TextBox(x2, 1, w2, 32, "DANFE", 'T', 'C', false, TAjuste::Reduz);
    p.SetFont(8, "");
    p.TextBox(x2, 6, w2, 20, "Documento Auxiliar da Nota Fiscal Eletrônica", 'T', 'C', false, TAjuste::Quebra);
    p.TextBox(x2 + 2, 14, w2, 8, "0 - ENTRADA", 'T', 'L', false, TAjuste::Reduz);
    p.TextBox(x2 + 2, 17, w2, 8, "1 - SAÍDA", 'T', 'L', false, TAjuste::Reduz);
    p.SetFont(12, "B");
    p.TextBox(x2 + 27, 14, 5, 6, dfe::TipoNFeToStr(n.Ide.tpNF), 'C', 'C', true, TAjuste::Reduz);
    p.SetFont(10, "B");
    p.TextBox(x2, 22, w2, 6, "Nº. " + dfe::FormatarNumeroDocumentoFiscal(std::to_string(n.Ide.nNF)), 'C', 'C', false,
              TAjuste::Reduz);
    p.TextBox(x2, 25, w2, 6, "Série " + Zeros(n.Ide.serie, 3), 'C', 'C', false, TAjuste::Reduz);
    p.SetFont(8, "I");
    p.TextBox(x2, 28, w2, 6, "Folha " + std::to_string(p.PageNo()) + "/" + std::to_string(a.TotalPages), 'C', 'C',
              false, TAjuste::Reduz);
    // Access key.
    const double x3 = w1 + w2;
    p.TextBox(x3, 0, w3, 32);
    p.SetFillColor(0, 0, 0);
    // The barcode is 75 mm wide and centred in its box; with a box of 87 mm it starts 6 mm from
    // the left edge.
    p.Code128(dfe::RemoverPrefixoChave(n.infNFe.ID), x3 + (w3 - 75) / 2, 2, 12, 75);
    p.Line(x3, 16, x3 + w3, 16);
    p.Line(x3, 24, x3 + w3, 24);
    p.SetFont(6, "");
    p.TextBox(x3, 16, w3, 7, "CHAVE DE ACESSO", 'T', 'L', false, TAjuste::Reduz);
    p.SetFont(10, "B");
    p.TextBox(x3 + 2, 19, w3 - 4, 7, dfe::FormatarChaveAcesso(n.infNFe.ID), 'T', 'C', false, TAjuste::Reduz);
    p.SetFont(8, "");
    // These two emission types print a second barcode, built from the contingency key, in the
    // place of the portal text. The switch below uses the same two cases to print that key as
    // text, so change both together.
    const bool papel = n.Ide.tpEmis == dfe::teContingencia || n.Ide.tpEmis == dfe::teFSDA;
    if (papel) {
      p.SetFillColor(0, 0, 0);
      // Centring 67.5 mm where 75 mm were centred needs a shift of 3.75 mm, hence the 4.
      p.Code128(U.GetChaveContingencia(), x3 + (w3 - 75) / 2 + 4, 25, 6, 67.5);
    } else {
      p.TextBox(x3 + 2, 24, w3 - 2, 7, "Consulta de autenticidade no portal nacional da NF-e", 'T', 'C', false,
                TAjuste::Reduz);
      p.TextBox(x3 + 2, 28, w3 - 2, 7, std::string(fpdf_comum::kPortalNacional) + " ou no site da Sefaz Autorizadora",
                'T', 'C', false, TAjuste::Reduz);
    }
    // Nature of operation and protocol.
    Celula(p, 0, 32, w1 + w2, 7, "NATUREZA DA OPERAÇÃO", n.Ide.natOp, 'L', true);
    std::string rotulo, valor;
    // Picks the label and value of the cell beside the nature of operation. teOffLine leaves both
    // blank, and teDPEC without a protocol prints its label with no value. In the default case a
    // denied note changes the label, and a missing protocol is replaced by a sentence saying so.
    switch (n.Ide.tpEmis) {
      case dfe::teContingencia:
      case dfe::teFSDA:
        rotulo = "DADOS DA NF-E";
        valor = U.GetChaveContingencia();
        break;
      case dfe::teDPEC:
        if (!n.procNFe.nProt.empty()) {
          rotulo = "PROTOCOLO DE AUTORIZAÇÃO DO EPEC";
          valor = ProtocoloComData(n, " ");
        } else {
          rotulo = "NÚMERO DE REGISTRO DPEC";
        }
        break;
      case dfe::teOffLine:
        break;
      default:
        rotulo = U.NotaDenegada() ? "PROTOCOLO DE DENEGAÇÃO DE USO" : "PROTOCOLO DE AUTORIZAÇÃO DE USO";
        valor = n.procNFe.nProt.empty() ? "NFe sem Autorização de Uso da SEFAZ" : ProtocoloComData(n, " ");
        break;
    }
    Celula(p, w1 + w2, 32, w3, 7, rotulo, valor, 'C', true);
    const double c = R(0.333 * W);
    Celula(p, 0, 39, c, 7, "INSCRIÇÃO ESTADUAL", n.Emit.IE, 'L', true);
    Celula(p, c, 39, c, 7, "INSCRIÇÃO ESTADUAL DO SUBST. TRIBUT.", n.Emit.IEST, 'L', true);
    Celula(p, 2 * c, 39, W - 2 * c, 7, "CNPJ", dfe::FiscValidador::FormatarCNPJouCPF(n.Emit.CNPJCPF), 'L', true);
  }

 private:
  // Draws the issuer box: first the logo, then name and address in the space left over. ax, ay, aw
  // and ah describe that space, which begins as the full box and is reduced according to the
  // logo's position.
  void Emitente(IFPDF& p, bool final, double w1) {
    const nfe::TNFe& n = *U.NFe();
    p.TextBox(0, 0, w1, 32);
    if (Paisagem(p)) p.SetFont(8, "B");
    else p.SetFont(6, "I");
    p.TextBox(0, 0, w1, 5, "IDENTIFICAÇÃO DO EMITENTE", 'T', 'C', false, TAjuste::Reduz);
    double ax = 0, ay = 0, aw = w1, ah = 32;
    bool cheio = false;
    int px = 0, py = 0;
    // The logo waits for the final pass, and an image whose size cannot be read is skipped, which
    // leaves the whole box to the text.
    if (final && !FLogo.empty() && fpdf::TImageUtils::GetImageSize(FLogo, px, py)) {
      // Pixels are converted at 72 per inch, so 144 px become 50.8 mm. The sizes below use lw and
      // lh only as a ratio, so the resolution chosen here does not change the printed logo.
      const double lw = px / 72.0 * 25.4, lh = py / 72.0 * 25.4;
      double iw = 0, ih = 0, ix = 0, iy = 0;
      // Sizes a logo that stands beside the text: a third of the box wide and at most 27 of its 32
      // mm high. In a box of 84 mm a square logo starts as 28 x 28 and is reduced to 27 x 27. A
      // stretched logo gets the 27 mm height without regard to its proportions.
      auto lateral = [&] {
        iw = R(w1 / 3);
        ih = FLogoStretched ? 27 : R(iw / lw * lh);
        if (ih > 27) {
          ih = 27;
          iw = R(27 / lh * lw);
        }
      };
      switch (FLogoAlign) {
        case laLeft:
          lateral();
          ix = 1;
          iy = R((32 - ih) / 2);
          ax = R(ix + iw + 1);
          aw = R(2 * w1 / 3);
          break;
        case laCenter:
          // The logo takes the upper third, rounded to 11 mm, and the text is left with the 21 mm
          // below it.
          ih = R(32.0 / 3);
          iw = FLogoStretched ? w1 : R(ih / lh * lw);
          ix = R((w1 - iw) / 2);
          iy = 3;
          ay = ih;
          ah = 32 - ih;
          break;
        case laRight:
          lateral();
          ix = R(w1 - (iw + 1));
          iy = R((32 - ih) / 2);
          aw = R(2 * w1 / 3);
          break;
        case laFull:
          ih = 27;
          iw = FLogoStretched ? R(w1 - 5) : R(ih / lh * lw);
          // A wide logo is fitted by width instead. In a box of 84 mm, a 4:1 logo would be 108 mm
          // wide at height 27, so it becomes 79 x 20.
          if (!FLogoStretched && iw > R(w1)) {
            iw = R(w1 - 5);
            ih = R(iw / lw * lh);
          }
          ix = R((w1 - iw) / 2);
          iy = R((32 - ih) / 2);
          cheio = true;
          break;
      }
      p.Image(ix, iy, iw, ih, FLogo);
    }
    // With laFull the image stands in for the issuer's name and address, and neither is printed.
    if (cheio) return;
    const auto& e = n.Emit.EnderEmit;
    std::string end = e.xLgr + ", " + e.nro;
    if (!e.xCpl.empty()) end += " - " + e.xCpl;
    end += "\n" + e.xBairro + " - " + e.xMun + " - " + e.UF + "\nCEP: " +
           (e.CEP == 0 ? std::string() : dfe::FiscValidador::FormatarCEPInt(e.CEP));
    if (!e.fone.empty()) end += "\nFone/Fax: " + e.fone;
    ax += 1;
    aw -= 2;
    p.SetFont(8, "");
    // The address is wrapped and measured at size 8 before the name is sized, since its height is
    // the fixed part of the fitting below.
    end = p.WordWrap(end, aw);
    const double ha = p.GetStringHeight(end, aw);
    double tamanho = 12.5, hn = 0;
    // Tries the name at size 12 and goes down by half a point until name and address fit with 2 mm
    // to spare, stopping at 8 even if they still do not. The body has to run at least once because
    // it sets hn.
    do {
      tamanho -= 0.5;
      p.SetFont(tamanho, "B");
      hn = p.GetStringHeight(n.Emit.xNome, aw);
    } while (!(hn + ha < ah - 2 || tamanho <= 8));
    // Centres name and address as one block in the space left by the logo: with ah = 32 and 20 mm
    // of text, ay becomes 7. TextBox returns the amount by which ay moves on to the address.
    ay = (ah - (hn + ha)) / 2 + ay + 1;
    ay += p.TextBox(ax, ay, aw, hn, n.Emit.xNome, 'T', 'C', false, TAjuste::Quebra);
    p.SetFont(8, "");
    p.TextBox(ax, ay, aw, ha, end, 'T', 'C', false, TAjuste::Reduz);
  }
  TNFeUtilsFPDF& U;
  std::string FLogo;
  bool FLogoStretched;
  TLogoAlign FLogoAlign;
};

// ---- Recipient and places ------------------------------------------------------------------------------------------

class TBlocoDestinatarioRemetente : public TFPDFBand {
 public:
  explicit TBlocoDestinatarioRemetente(TNFeUtilsFPDF& u) : TFPDFBand(fpdf::btData), U(u) {}
  // The title occupies the first 4 mm, and three rows of 7 mm follow.
  void InitBand(const TFPDFBandInitArgs&) override { Height = 25; }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = *U.NFe();
    const auto& d = n.Dest;
    const auto& e = d.EnderDest;
    // wD is the right-hand column shared by the three rows, so the issue date, the exit date and
    // the exit time line up. For W = 206 the first row is 126, 47 and 33 mm.
    const double W = Width, a61 = R(0.61 * W), a23 = R(0.23 * W), wD = W - (a61 + a23);
    const double a47 = R(0.47 * W), a21 = R(0.21 * W);
    Titulo(p, 0, 1, W, 7, "DESTINATÁRIO / REMETENTE");
    Celula(p, 0, 4, a61, 7, "NOME / RAZÃO SOCIAL", d.xNome, 'L');
    Celula(p, a61, 4, a23, 7, "CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(d.CNPJCPF), 'L', true);
    Celula(p, W - wD, 4, wD, 7, "DATA DA EMISSÃO", TextoData(n.Ide.dEmi), 'C');
    Celula(p, 0, 11, a47, 7, "ENDEREÇO", Endereco(e.xLgr, e.nro, e.xCpl), 'L');
    Celula(p, a47, 11, a21, 7, "BAIRRO / DISTRITO", e.xBairro, 'L');
    Celula(p, a47 + a21, 11, W - a47 - a21 - wD, 7, "CEP",
           e.CEP == 0 ? "" : dfe::FiscValidador::FormatarCEPInt(e.CEP), 'L');
    Celula(p, W - wD, 11, wD, 7, "DATA DA SAÍDA/ENTRADA",
           n.Ide.dSaiEnt == dfe::TDateTime{} ? "" : TextoData(n.Ide.dSaiEnt), 'C', true);
    // Half of what remains between the 8 mm UF cell and the date column: 206 - 97 - 33 - 8 leaves
    // 68, so 34 mm. The state registration cell takes the rest and absorbs the rounding.
    const double wF = R((W - a47 - wD - 8) / 2);
    Celula(p, 0, 18, a47, 7, "MUNICÍPIO", fpdf_comum::Municipio(e.xMun, e.xPais), 'L');
    Celula(p, a47, 18, 8, 7, "UF", e.UF, 'C');
    Celula(p, a47 + 8, 18, wF, 7, "FONE / FAX", e.fone, 'C');
    Celula(p, a47 + 8 + wF, 18, W - a47 - wD - 8 - wF, 7, "INSCRIÇÃO ESTADUAL", d.IE, 'C');
    // Version 2.0 of the note has the exit time in a field of its own; for other versions it is
    // taken from the exit date and time.
    const std::string hora = n.infNFe.Versao == 2.0 ? HoraLongaMaquina(n.Ide.hSaiEnt) : HoraLongaMaquina(n.Ide.dSaiEnt);
    Celula(p, W - wD, 18, wD, 7, "HORA DA SAÍDA/ENTRADA", hora, 'C', true);
  }

 private:
  TNFeUtilsFPDF& U;
};

// Base of the pickup and delivery places: each gives its title and its place.
class TBlocoLocal : public TFPDFBand {
 public:
  explicit TBlocoLocal(TNFeUtilsFPDF& ANFeUtils) : TFPDFBand(fpdf::btData), U(ANFeUtils) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    Height = 25;
    // The tax number decides whether the place is printed, whatever else is filled in. Local() is
    // called here and not in the constructor, where the derived class's version could not be
    // reached yet.
    Visible = !Local().CNPJCPF.empty();
  }

 protected:
  virtual const nfe::TLocal& Local() const = 0;
  void DesenharLocal(IFPDF& p, const std::string& titulo, const nfe::TLocal& l) const {
    if (l.CNPJCPF.empty()) return;
    const double W = Width, a61 = R(0.61 * W), a23 = R(0.23 * W), wI = W - (a61 + a23);
    // The address cell adds the width of the registration column to its own share. For W = 206 the
    // second row is 73 + 33 = 106, then 69, and 31 mm for the postal code.
    const double wE = R(0.355 * W) + wI, a335 = R(0.335 * W), a805 = R(0.805 * W);
    Titulo(p, 0, 1, W, 7, titulo);
    Celula(p, 0, 4, a61, 7, "NOME / RAZÃO SOCIAL", l.xNome, 'L');
    Celula(p, a61, 4, a23, 7, "CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(l.CNPJCPF), 'L');
    Celula(p, W - wI, 4, wI, 7, "INSCRIÇÃO ESTADUAL", l.IE, 'C');
    std::string end = l.xLgr + (l.nro.empty() ? "" : ", " + l.nro) + (l.xCpl.empty() ? "" : " - " + l.xCpl);
    Celula(p, 0, 11, wE, 7, "ENDEREÇO", end, 'L');
    Celula(p, wE, 11, a335, 7, "BAIRRO / DISTRITO", l.xBairro, 'L');
    Celula(p, wE + a335, 11, W - wE - a335, 7, "CEP", dfe::FiscValidador::FormatarCEPInt(l.CEP), 'L');
    Celula(p, 0, 18, a805, 7, "MUNICÍPIO", fpdf_comum::Municipio(l.xMun, l.xPais), 'L');
    Celula(p, a805, 18, 8, 7, "UF", l.UF, 'C');
    Celula(p, a805 + 8, 18, W - 8 - a805, 7, "FONE / FAX", l.fone, 'C');
  }
  TNFeUtilsFPDF& U;
};

// Supplies the pickup place and its title; size, visibility and drawing come from TBlocoLocal.
// Local() returns a reference into the note, so the note has to outlive the report.
class TBlocoLocalRetirada : public TBlocoLocal {
 public:
  using TBlocoLocal::TBlocoLocal;
  void DrawBand(TFPDFBandDrawArgs& a) override { DesenharLocal(a.PDF, "INFORMAÇÕES DO LOCAL DE RETIRADA", Local()); }

 private:
  const nfe::TLocal& Local() const override { return U.NFe()->Retirada; }
};

// The same arrangement for the delivery place, which shows or hides independently of the pickup
// place.
class TBlocoLocalEntrega : public TBlocoLocal {
 public:
  using TBlocoLocal::TBlocoLocal;
  void DrawBand(TFPDFBandDrawArgs& a) override { DesenharLocal(a.PDF, "INFORMAÇÕES DO LOCAL DE ENTREGA", Local()); }

 private:
  const nfe::TLocal& Local() const override { return U.NFe()->Entrega; }
};

// ---- Invoice, duplicates and payments ------------------------------------------------------------------------------

class TBlocoFaturaDuplicatas : public TFPDFBand {
 public:
  explicit TBlocoFaturaDuplicatas(TNFeUtilsFPDF& u) : TFPDFBand(fpdf::btData), U(u) {}
  void InitBand(const TFPDFBandInitArgs& a) override {
    const nfe::TNFe& n = *U.NFe();
    const int dups = n.Cobr.Dup.Count();
    // An invoice without duplicates does not show this block. TBlocoPagamentos tests the same
    // count the other way round, so the two do not appear together.
    Visible = dups > 0;
    const bool paisagem = a.Orientation == fpdf::poLandscape;
    // Either orientation has room for 120 duplicates: 20 in 6 rows or 15 in 8. DrawBand relies on
    // both values, so InitBand has to run first.
    FDuplicatasQtdMax = paisagem ? 20 : 15;
    FDuplicatasMaxLinhas = paisagem ? 6 : 8;
    const double hF = !U.GetTextoFatura().empty() && dups > 0 ? 5 : 0;
    const auto& s = U.DANFEClassOwner();
    if (s.ExibeCampoDuplicata) {
      // The division rounds up: in portrait, 32 duplicates need 3 rows, and the height is 3 * 8 +
      // 4 for the title + 5 for the invoice line = 33 mm.
      const int linhas = std::min((dups + FDuplicatasQtdMax - 1) / FDuplicatasQtdMax, FDuplicatasMaxLinhas);
      Height = linhas == 0 ? hF : linhas * 8 + 4 + hF;
    } else {
      Height = hF + 4;
    }
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = *U.NFe();
    const auto& s = U.DANFEClassOwner();
    const double W = Width;
    Titulo(p, 0, 1, W, 8, "FATURA / DUPLICATA");
    double y = 4;
    const std::string fatura = U.GetTextoFatura();
    if (!fatura.empty() && s.ExibeCampoFatura) {
      p.SetFont(8, "");
      p.TextBox(0, 4, W, 4, fatura, 'T', 'L', true, TAjuste::Reduz);
      y = 9;
    }
    if (!s.ExibeCampoDuplicata) return;
    // Each row starts with 6 mm for the labels and divides the rest evenly; for W = 206 in
    // portrait a duplicate gets 13.33 mm.
    const double c = (W - 6) / FDuplicatasQtdMax, fimLinha = 6 + c * FDuplicatasQtdMax;
    int i = 0, j = 1;
    double x = 0;
    for (int k = 0; k < n.Cobr.Dup.Count(); ++k) {
      const auto& d = n.Cobr.Dup.Items(k);
      ++i;
      // The first duplicate of a row also draws the row's outline and labels. The top edge is
      // solid on the first row and dashed on later ones, where it merely separates two rows.
      if (i == 1) {
        p.Line(x, y, x + 6, y);
        p.Line(x, y, x, y + 8);
        p.Line(x + 6, y, x + 6, y + 8);
        p.Line(x + fimLinha, y, x + fimLinha, y + 8);
        if (j == 1) p.Line(x + 6, y, x + fimLinha, y);
        else {
          p.SetDash(0.4, 0.8);
          p.Line(x + 6, y, x + fimLinha, y);
          p.SetDash();
        }
        p.SetFont(6, "");
        p.TextBox(x, y, 6, 8, "Num.", 'T', 'L', false, TAjuste::Reduz);
        p.TextBox(x, y + 2.5, 6, 8, "Venc.", 'T', 'L', false, TAjuste::Reduz);
        p.TextBox(x, y + 5, 6, 8, "Valor", 'T', 'L', false, TAjuste::Reduz);
        x += 6;
      }
      if (i < FDuplicatasQtdMax) p.DashedLine(x + c, y, x + c, y + 8);
      p.SetFont(7, "");
      long num = 0;
      // The duplicate's own number is printed when it is entirely numeric and at least 1, so "001"
      // stays "001". stol stops at the first non-digit, and comparing fim with the length turns
      // "12A" into 0. Empty text and overflow throw, which also ends in 0, and the column counter
      // is printed instead.
      try {
        size_t fim = 0;
        num = std::stol(d.nDup, &fim);
        if (fim != d.nDup.size()) num = 0;
      } catch (...) {
        num = 0;
      }
      if (num >= 1) p.TextBox(x, y, c, 8, d.nDup, 'T', 'R', false, TAjuste::Corta);
      else p.TextBox(x, y, c, 8, Zeros(i, 3), 'T', 'L', true, TAjuste::Reduz);
      p.TextBox(x, y + 2.5, c, 8, TextoData(d.dVenc), 'T', 'R', false, TAjuste::Reduz);
      p.TextBox(x, y + 5, c, 8, Moeda(d.vDup), 'T', 'R', false, TAjuste::Reduz);
      x += c;
      // A full row returns x to the left edge and moves y down; beyond the last permitted row the
      // remaining duplicates are left out.
      if (i == FDuplicatasQtdMax) {
        i = 0;
        ++j;
        y += 8;
        x = 0;
        if (j > FDuplicatasMaxLinhas) break;
      }
    }
    // After a full row y has already moved to its lower edge, while a partly filled row still
    // needs its 8 mm added.
    const double yFim = i == 0 ? y : y + 8;
    p.Line(0, yFim, fimLinha, yFim);
  }

 private:
  TNFeUtilsFPDF& U;
  int FDuplicatasQtdMax = 15, FDuplicatasMaxLinhas = 8;
};

// Shows the payments as small boxes in a grid of up to four rows. InitBand and DrawBand have to
// agree on the number per row, on the row limit and on skipping fpSemPagamento; otherwise the
// reserved height would not match what is drawn.
class TBlocoPagamentos : public TFPDFBand {
 public:
  explicit TBlocoPagamentos(TNFeUtilsFPDF& u) : TFPDFBand(fpdf::btData), U(u) {}
  void InitBand(const TFPDFBandInitArgs& a) override {
    const nfe::TNFe& n = *U.NFe();
    // Hidden when there are duplicates, no payments at all, or a single entry that states there is
    // no payment.
    Visible = !(n.Cobr.Dup.Count() > 0 || n.pag.Count() == 0 ||
                (n.pag.Count() == 1 && n.pag.Items(0).tPag == nfe::TTipoPagamento::fpSemPagamento));
    const int porLinha = a.Orientation == fpdf::poLandscape ? 9 : 4;
    int qtd = 0;
    for (int k = 0; k < n.pag.Count(); ++k) qtd += n.pag.Items(k).tPag != nfe::TTipoPagamento::fpSemPagamento;
    // The title and the rows drawn (one at least), so more than one row of
    // payments never runs into the next block.
    const int linhas = std::clamp((qtd + porLinha - 1) / porLinha, 1, kMaxLinhas);
    // A row is 8 mm with a gap of 0.7, and the last gap is taken off: one row gives 12 mm and two
    // give 20.7.
    Height = std::max(12.0, 4 + linhas * 8.7 - 0.7);
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = *U.NFe();
    const double W = Width;
    const bool paisagem = Paisagem(p);
    Titulo(p, 0, 1, W, 8, "PAGAMENTO");
    const double cw = paisagem ? 28 : R(W / 3.968) - 1;
    const int porLinha = paisagem ? 9 : 4;
    double x = 0, y = 4;
    int col = 0, linha = 0;
    // linha advances when a row is full, so the loop ends after 16 payments in portrait or 36 in
    // landscape.
    for (int k = 0; k < n.pag.Count() && linha < kMaxLinhas; ++k) {
      const auto& pg = n.pag.Items(k);
      if (pg.tPag == nfe::TTipoPagamento::fpSemPagamento) continue;
      p.TextBox(x, y, cw, 8);
      p.SetFont(6, "");
      p.TextBox(x, y + 0.5, cw, 8, "Forma", 'T', 'L', false, TAjuste::Reduz);
      p.SetFont(7, "B");
      p.TextBox(x, y + 0.5, cw, 8, nfe::TipoPagamentoToDescricao(pg.tPag, pg.xPag), 'T', 'R', false, TAjuste::Reduz);
      p.SetFont(6, "");
      p.TextBox(x, y + 4, cw, 8, "Valor", 'T', 'L', false, TAjuste::Reduz);
      p.SetFont(7, "B");
      p.TextBox(x, y + 4, cw, 8, FormatarComMascara(pg.vPag, "R$ #,0.00"), 'T', 'R', false, TAjuste::Reduz);
      x += cw + 0.7;
      if (++col == porLinha) {
        col = 0;
        ++linha;
        x = 0;
        y += 8 + 0.7;
      }
    }
  }

 private:
  static constexpr int kMaxLinhas = 4;
  TNFeUtilsFPDF& U;
};

// ---- Tax totals, transport, items, ISSQN ---------------------------------------------------------------------------

class TBlocoCalculoImposto : public TFPDFBand {
 public:
  explicit TBlocoCalculoImposto(TNFeUtilsFPDF& u) : TFPDFBand(fpdf::btData), U(u) {}
  // 4 mm of title and two rows of 7 mm, which is where the rows at 4 and 11 below come from.
  void InitBand(const TFPDFBandInitArgs&) override { Height = 18; }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const auto& t = U.NFe()->Total.ICMSTot;
    Titulo(p, 0, 1, 31, 8, "CÁLCULO DO IMPOSTO");
    // A cell's place in this table is its place on paper: two rows of nine equal columns. The
    // ninth column is printed in bold and holds the totals of products and of the note, so a new
    // entry must not push them out of it.
    const std::pair<const char*, double> linhas[2][9] = {
        {{"BASE DE CÁLC. DO ICMS", t.vBC}, {"VALOR DO ICMS", t.vICMS}, {"BASE DE CÁLC. ICMS S.T.", t.vBCST},
         {"VALOR DO ICMS SUBST.", t.vST}, {"V. IMP. IMPORTAÇÃO", t.vII}, {"V. ICMS UF REMET.", t.vICMSUFRemet},
         {"VALOR DO FCP", t.vFCPUFDest}, {"VALOR DO PIS", t.vPIS}, {"V. TOTAL PRODUTOS", t.vProd}},
        {{"VALOR DO FRETE", t.vFrete}, {"VALOR DO SEGURO", t.vSeg}, {"DESCONTO", t.vDesc},
         {"OUTRAS DESPESAS", t.vOutro}, {"VALOR TOTAL IPI", t.vIPI}, {"V. ICMS UF DEST.", t.vICMSUFDest},
         {"V. TOT. TRIB.", t.vTotTrib}, {"VALOR DA COFINS", t.vCOFINS}, {"V. TOTAL DA NOTA", t.vNF}}};
    const double c = Width / 9;
    for (int r = 0; r < 2; ++r) {
      const double y = r == 0 ? 4 : 11;
      for (int k = 0; k < 9; ++k) {
        const double x = k * c;
        p.SetFont(6, "");
        // The label gets 1 mm less than the column, which keeps a long one away from its
        // neighbour.
        p.TextBox(x, y, c - 1, 7, linhas[r][k].first, 'T', 'L', false, TAjuste::Reduz);
        p.SetFont(10, k == 8 ? "B" : "");
        p.TextBox(x, y, c, 7, Moeda(linhas[r][k].second), 'B', 'R', true, TAjuste::Reduz);
      }
    }
  }

 private:
  TNFeUtilsFPDF& U;
};

// Equal values once, differing values "VARIAS", an empty first value replaced by the next.
std::string Agrupar(const std::string& atual, const std::string& valor) {
  // With CX, CX, PL the running result is CX, CX, VARIAS, and it stays VARIAS unless the next
  // value is that same word. An empty value after a filled one also counts as different.
  return !atual.empty() && atual != valor ? "VARIAS" : valor;
}

// Prints the carrier, the vehicle and the sums of the volumes. The block is shown on every note,
// with blank cells for data that is missing.
class TBlocoTransporte : public TFPDFBand {
 public:
  explicit TBlocoTransporte(TNFeUtilsFPDF& u) : TFPDFBand(fpdf::btData), U(u) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    Height = 25;
    Visible = true;
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = *U.NFe();
    const auto& tr = n.Transp;
    const double W = Width;
    Titulo(p, 0, 1, W, 7, "TRANSPORTADOR / VOLUMES TRANSPORTADOS");
    std::string placa = tr.veicTransp.placa, uf = tr.veicTransp.UF;
    // Plate and state fall back to the first trailer separately, so the plate may come from the
    // vehicle and the state from the trailer.
    if (placa.empty() && tr.Reboque.Count() > 0) placa = tr.Reboque.Items(0).placa;
    if (uf.empty() && tr.Reboque.Count() > 0) uf = tr.Reboque.Items(0).UF;
    bool ok = false;
    // The wording of the freight mode depends on the note's version. ok is there because
    // DblToVersaoDF needs somewhere to report success; its value is not used.
    const std::string frete = nfe::ModalidadeFreteToDescricao(tr.modFrete, nfe::DblToVersaoDF(ok, n.infNFe.Versao));
    struct C {
      const char* rotulo;
      double w;
      std::string valor;
      char alin;
    };
    // Places the cells from left to right by adding up their widths, so the widths of a row have
    // to total W. The last cell is therefore given as a remainder: for W = 206 the first row
    // leaves 206 - 160.44 = 45.56 mm for the tax number.
    auto linha = [&](double y, const std::vector<C>& cs) {
      double x = 0;
      for (const C& c : cs) {
        Celula(p, x, y, c.w, 7, c.rotulo, c.valor, c.alin);
        x += c.w;
      }
    };
    const double a04 = R(0.04 * W);
    linha(4, {{"NOME / RAZÃO SOCIAL", 0.29 * W, tr.Transporta.xNome, 'L'},
              {"FRETE POR CONTA", 0.15 * W, frete, 'C'},
              {"CÓDIGO ANTT", 0.15 * W, tr.veicTransp.RNTC, 'C'},
              {"PLACA DO VEÍCULO", 0.15 * W, placa, 'C'},
              {"UF", a04, uf, 'C'},
              {"CNPJ / CPF", W - (a04 + 3 * 0.15 * W + 0.29 * W),
               dfe::FiscValidador::FormatarCNPJouCPF(tr.Transporta.CNPJCPF), 'L'}});
    const double a30 = R(0.3 * W);
    linha(11, {{"ENDEREÇO", 0.44 * W, tr.Transporta.xEnder, 'L'},
               {"MUNICÍPIO", a30, tr.Transporta.xMun, 'L'},
               {"UF", a04, tr.Transporta.UF, 'C'},
               {"INSCRIÇÃO ESTADUAL", W - (0.44 * W + a30 + a04), tr.Transporta.IE, 'C'}});
    long qtd = 0;
    double pb = 0, pl = 0;
    std::string esp, marca, num;
    // Quantities and weights are added over the volumes, while kind, brand and numbering are
    // merged into one text through Agrupar.
    for (int k = 0; k < tr.Vol.Count(); ++k) {
      const auto& v = tr.Vol.Items(k);
      qtd += v.qVol;
      pb += v.pesoB;
      pl += v.pesoL;
      esp = Agrupar(esp, v.esp);
      marca = Agrupar(marca, v.marca);
      num = Agrupar(num, v.nVol);
    }
    const double a10 = R(0.1 * W), a17 = R(0.17 * W), a20 = R(0.2 * W);
    // A total of zero prints as blank, which reads as not informed; the quantity below is treated
    // the same way.
    auto peso = [](double v) { return v > 0 ? FormatarComMascara(v, "#,0.000") : std::string(); };
    linha(18, {{"QUANTIDADE", a10, qtd > 0 ? FormatarComMascara(static_cast<double>(qtd), "#,0") : "", 'C'},
               {"ESPÉCIE", a17, esp, 'C'},
               {"MARCA", a17, marca, 'C'},
               {"NUMERAÇÃO", a17, num, 'C'},
               {"PESO BRUTO (Kg)", a20, peso(pb), 'R'},
               {"PESO LÍQUIDO (Kg)", W - (a20 + 3 * a17 + a10), peso(pl), 'R'}});
  }

 private:
  TNFeUtilsFPDF& U;
};

// The item grid, which may spread over several pages. FCurrentItem remembers the next item to
// print between DrawBand calls, and DrawAgain tells the engine that items are left. InitBand sets
// the position back to the first item, without which a new pass would continue where the last one
// stopped.
class TBlocoProdutosServicos : public TFPDFBand {
 public:
  explicit TBlocoProdutosServicos(TNFeUtilsFPDF& u) : TFPDFBand(fpdf::btData), U(u), FHCabecItens(4) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    FCurrentItem = 0;
    AutoHeight = true;
    Height = 12;
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = *U.NFe();
    auto& s = U.DANFEClassOwner();
    const double W = Width;
    // The reserved space is left free as long as the band's current Height fits beside it;
    // otherwise the grid uses everything that is free. With Height 12, 150 mm free and 11
    // reserved, disp is 139.
    double disp = Height <= a.FreeSpace - a.ReservedSpace ? a.FreeSpace - a.ReservedSpace : a.FreeSpace;
    if (disp <= 0) return;
    Height = disp;
    Titulo(p, 0, 1, W, 4, "DADOS DOS PRODUTOS / SERVIÇOS");
    p.TextBox(0, 4, W, disp - 4);
    static const double kFracoes[] = {0.09, 0.28, 0.06, 0.05, 0.04, 0.03, 0.07, 0.06, 0.06, 0.06, 0.06, 0.05, 0.035};
    double larg[14];
    double soma = 0;
    // Stores each rounded width and adds it up in one expression. For W = 206 the thirteen columns
    // total 192 mm, which leaves 14 for the last.
    for (int k = 0; k < 13; ++k) soma += larg[k] = R(kFracoes[k] * W);
    larg[13] = W - soma;
    // The heading follows the issuer's tax regime, the same CRT that ManterCst receives for the
    // column's values.
    const std::string cst = n.Emit.CRT == nfe::TCRT::crtRegimeNormal ? "O/CST" : "O/CSOSN";
    const std::string titulos[14] = {"CÓDIGO\nPRODUTO", "DESCRIÇÃO DO PRODUTO / SERVIÇO", "NCM/SH", cst, "CFOP",
                                     "UN", "QUANT", "VALOR UNIT", "VALOR TOTAL", "B.CÁLC ICMS", "VALOR ICMS",
                                     "VALOR IPI", "ALÍQ. ICMS", "ALÍQ. IPI"};
    p.SetFont(6, "");
    double x = 0;
    for (int k = 0; k < 14; ++k) {
      p.TextBox(x, 4, larg[k], FHCabecItens + 2, titulos[k], 'C', 'C', false, TAjuste::Quebra);
      // The rules run down to the bottom of the frame, not to the last item, so a short list still
      // shows complete columns.
      if (k < 13) p.Line(x + larg[k], 4, x + larg[k], disp);
      x += larg[k];
    }
    p.Line(0, 4 + FHCabecItens + 1, W, 4 + FHCabecItens + 1);
    // y is the drawing position, after the title, the headings and a 1 mm gap. usado counts
    // headings and rows without the title, which is why it is compared with disp - 4.
    double y = 4 + FHCabecItens + 1, usado = FHCabecItens;
    const int total = n.Det.Count();
    bool primeira = true;
    while (FCurrentItem < total) {
      p.SetFont(7, "");
      const std::string desc = s.ManterXProd(n, FCurrentItem);
      // The description alone sets the row's height, so size 7 has to be selected before it is
      // measured. Three lines give 2.469 * 3 + 0.5 * 3, rounded to 8.91 mm.
      const int linhas = p.GetNumLines(desc, larg[1]);
      double h = std::round((p.FontSizeMM() * linhas + 0.5 * linhas) * 100) / 100;
      // A row taller than the grid of an empty page is cut at the frame
      // bottom: when it does not fit a later page on which the grid comes
      // first, waiting for the next page would never place it.
      const bool cortar = primeira && p.PageNo() > 1 && a.FreeSpace >= a.PageSpace - 1e-6 && usado + h >= disp - 4;
      // The row gets exactly what is left of the frame: with disp = 200 and y = 9 that is 191 mm.
      // It then counts as printed, so the list moves on to the next item.
      if (cortar) h = disp - y;
      usado += h;
      // Leaves before FCurrentItem advances, so the item that did not fit is the first one on the
      // next call.
      if (!cortar && usado >= disp - 4) break;
      // The separator is left out where it would fall below the frame.
      if (y + h <= disp) p.DashedLine(0, y + h, W, y + h);
      const auto& it = n.Det.Items(FCurrentItem);
      const auto& pr = it.Prod;
      const auto& im = it.Imposto;
      // The order has to match titulos, larg and kAlin, which are read with the same index. Code,
      // description, tax situation and item value pass through the print settings, so what appears
      // can differ from the raw fields.
      const std::string valores[14] = {
          s.ManterCodigo(pr.cEAN, pr.cProd), desc, pr.NCM,
          dfe::OrigemMercadoriaToStr(im.ICMS.orig) + "/" + s.ManterCst(n.Emit.CRT, im.ICMS.CSOSN, im.ICMS.CST),
          pr.CFOP, pr.uCom, FormatarComMascara(pr.qCom, "#,0.0000"), FormatarComMascara(pr.vUnCom, "#,0.0000"),
          s.ManterVprod(pr.vProd, pr.vDesc), Moeda(im.ICMS.vBC), Moeda(im.ICMS.vICMS), Moeda(im.IPI.vIPI),
          Moeda(im.ICMS.pICMS), Moeda(im.IPI.pIPI)};
      static const char kAlin[14] = {'C', 'L', 'C', 'C', 'C', 'C', 'R', 'R', 'R', 'R', 'R', 'R', 'C', 'C'};
      x = 0;
      for (int k = 0; k < 14; ++k) {
        // Only the description wraps, since the row's height was measured from it; the other
        // columns shrink their text to fit.
        p.TextBox(x, y, larg[k], h, valores[k], 'T', kAlin[k], false, k == 1 ? TAjuste::Quebra : TAjuste::Reduz);
        x += larg[k];
      }
      y += h;
      ++FCurrentItem;
      primeira = false;
      if (cortar) break;
    }
    a.DrawAgain = FCurrentItem < total;
  }

 private:
  TNFeUtilsFPDF& U;
  double FHCabecItens;  // height of the column headings
  int FCurrentItem = 0;
};

// Municipal service tax summary, 4 mm of title and one row of 7. It needs a positive service total
// and a tax base other than zero, so notes without services give the space to other blocks.
class TBlocoCalculoISSQN : public TFPDFBand {
 public:
  explicit TBlocoCalculoISSQN(TNFeUtilsFPDF& u) : TFPDFBand(fpdf::btData), U(u) {}
  void InitBand(const TFPDFBandInitArgs&) override {
    const auto& t = U.NFe()->Total.ISSQNtot;
    Height = 11;
    Visible = t.vServ > 0 && t.vBC != 0;
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = *U.NFe();
    const auto& t = n.Total.ISSQNtot;
    const double W = Width, c = R(0.23 * W);
    Titulo(p, 0, 1, W, 7, "CÁLCULO DO ISSQN");
    Celula(p, 0, 4, c, 7, "INSCRIÇÃO MUNICIPAL", n.Emit.IM, 'L');
    Celula(p, c, 4, c, 7, "VALOR TOTAL DOS SERVIÇOS", Moeda(t.vServ), 'R');
    Celula(p, 2 * c, 4, c, 7, "BASE DE CÁLCULO DO ISSQN", Moeda(t.vBC), 'R');
    Celula(p, 3 * c, 4, W - 3 * c, 7, "VALOR TOTAL DO ISSQN", Moeda(t.vISS), 'R');
  }

 private:
  TNFeUtilsFPDF& U;
};

// ---- Page footers and watermark ------------------------------------------------------------------------------------

class TBlocoDadosAdicionais : public TFPDFBand {
 public:
  explicit TBlocoDadosAdicionais(TNFeUtilsFPDF& u) : TFPDFBand(fpdf::btPageFooter), U(u) {}
  void InitBand(const TFPDFBandInitArgs& a) override {
    Visible = true;
    FTexto = U.GetTextoAdicional();
    // A scratch document does the measuring, because the height has to be known before the band is
    // drawn. Its font, Times 7, is the one the sizing of the text assumes.
    IFPDF rascunho(nullptr, 0, 0, "Times");
    rascunho.SetFont(7, "");
    const double W = a.PrintableWidth();
    int linhas = 0;
    for (const auto& parte : Partes(FTexto)) linhas += rascunho.GetNumLines(parte, W);
    // Adds three lines of slack and keeps at least 10 mm. Ten lines give 2.469 * 13, rounded to
    // 32, and 36 mm with the title; a single line gives 10 and 14.
    const double hA = std::max(10.0, R(rascunho.FontSizeMM() * (linhas + 3)));
    Height = hA + 4;
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const double W = Width, h = Height, wI = R(0.66 * W);
    Titulo(p, 0, 1, W, 8, "DADOS ADICIONAIS");
    p.SetFont(6, "B");
    p.TextBox(0, 4, wI, h - 4, "INFORMAÇÕES COMPLEMENTARES", 'T', 'L', true, TAjuste::Reduz);
    p.SetFont(6, "");
    p.TextBox(0, 7, wI - 2, h - 3, FTexto, 'T', 'L', false, TAjuste::Quebra);
    p.SetFont(6, "B");
    p.TextBox(wI, 4, W - wI, h - 4, "RESERVADO AO FISCO", 'T', 'L', true, TAjuste::Reduz);
  }

 private:
  // Splits at the "\r\n" breaks that GetTextoAdicional produces. Empty pieces are kept so that
  // blank lines count in the height: "a\r\n\r\nb" gives a, an empty piece and b, and an empty text
  // gives one empty piece.
  static std::vector<std::string> Partes(const std::string& t) {
    std::vector<std::string> out;
    size_t ini = 0;
    for (;;) {
      size_t at = t.find("\r\n", ini);
      out.push_back(t.substr(ini, at == std::string::npos ? std::string::npos : at - ini));
      if (at == std::string::npos) break;
      ini = at + 2;
    }
    return out;
  }
  TNFeUtilsFPDF& U;
  std::string FTexto;
};

// Footer line with the user's message. It occupies 5 mm even when the message is empty and nothing
// is drawn.
class TBlocoRodape : public TFPDFBand {
 public:
  explicit TBlocoRodape(std::string m) : TFPDFBand(fpdf::btPageFooter), FMensagem(std::move(m)) {}
  void InitBand(const TFPDFBandInitArgs&) override { Height = 5; }
  void DrawBand(TFPDFBandDrawArgs& a) override { fpdf_comum::RodapeTresPartes(a.PDF, Width, 5, FMensagem); }

 private:
  std::string FMensagem;
};

// Draws the large grey marks that state the note's condition. Cancelled, EPEC and denied marks can
// appear together with one from the lower group, where the first matching condition ends the
// method.
class TBlocoMarcaDagua : public TFPDFBand {
 public:
  TBlocoMarcaDagua(TNFeUtilsFPDF& u, bool cancelada) : TFPDFBand(fpdf::btWatermark), U(u), FCancelada(cancelada) {}
  void InitBand(const TFPDFBandInitArgs& a) override {
    TFPDFBand::InitBand(a);
    FMargem = a.MarginLeft;
  }
  void DrawBand(TFPDFBandDrawArgs& a) override {
    IFPDF& p = a.PDF;
    const nfe::TNFe& n = *U.NFe();
    const double H = Height;
    // Draws one mark and sets the text colour back to black, so the pale grey does not carry over
    // to other text. Inside it, n is the number of lines and hides the note of the same name.
    auto marca = [&](const std::string& t, double tamanho, double hb, double y) {
      p.SetTextColor(230, 230, 230);
      p.SetFont(tamanho, "B");
      // Every line shows (the denial reason below its mark), the block centred where the box is.
      const double n = static_cast<double>(std::count(t.begin(), t.end(), '\n') + 1);
      const double hl = std::max(hb, n * p.FontSizeMM() + 2);
      // The taller box is moved up by half its growth so its centre stays put. Three lines at size
      // 48 need 52.8 mm, so a 25 mm box moves up by 13.9.
      p.TextBox(FMargem + 5, y - (hl - hb) / 2, Width - 10, hl, t, 'C', 'C', false, TAjuste::Reduz);
      p.SetTextColor(0, 0, 0);
    };
    if (FCancelada || U.NotaCancelada()) marca("NOTA CANCELADA", 50, 25, H - 130);
    if (U.NotaEPEC())
      marca("DANFE impresso em contingência -\nDPEC regularmente recebido pela Receita\nFederal do Brasil", 48, 25,
            H - 130);
    if (U.NotaDenegada()) {
      marca("NFe USO DENEGADO", 48, 25, H - 130);
      marca("SEM VALOR FISCAL\n" + n.procNFe.xMotivo, 48, 5, H - 95);
    }
    const double M = R(H / 2);
    // The test environment comes first and returns, so such a print carries neither the
    // contingency mark nor the missing-protocol one.
    if (n.Ide.tpAmb == dfe::taHomologacao) {
      marca("SEM VALOR FISCAL", 48, 5, M);
      marca("AMBIENTE DE HOMOLOGAÇÃO", 30, 5, M + 14);
      return;
    }
    // Returning here keeps a contingency print from also being marked as lacking its protocol.
    if (n.Ide.tpEmis == dfe::teContingencia || n.Ide.tpEmis == dfe::teFSDA) {
      marca("DANFE Emitido em Contingência", 48, 25, M);
      marca("devido à problemas técnicos", 30, 25, M + 14);
      return;
    }
    if (n.procNFe.nProt.empty()) {
      if (U.NotaEPEC()) {
        marca("FALTA PROTOCOLO DE AUTORIZAÇÃO DA SEFAZ", 30, 25, M + 35);
      } else {
        marca("SEM VALOR FISCAL", 48, 25, M);
        marca("FALTA PROTOCOLO DE AUTORIZAÇÃO DA SEFAZ", 30, 25, M + 25);
      }
    }
  }

 private:
  TNFeUtilsFPDF& U;
  bool FCancelada;
  double FMargem = 0;
};

}  // namespace

// ---- Note utilities ------------------------------------------------------------------------------------------------

std::string TNFeUtilsFPDF::GetChaveContingencia() const { return nfe::GerarChaveContingencia(*FNFe); }

std::string TNFeUtilsFPDF::GetTextoAdicional() const {
  if (!FDANFEClassOwner) return "";
  std::string t = FDANFEClassOwner->ManterInformacoesDadosAdicionais(*FNFe);
  const std::string q = FDANFEClassOwner->CaractereQuebraDeLinha();
  // Turns the configured break text into "\r\n". Stepping over the two inserted characters
  // prevents an endless loop when the configured text is itself "\n", which would be found again
  // inside the replacement. An empty setting is skipped because find would match it at every
  // position.
  for (size_t at = 0; !q.empty() && (at = t.find(q, at)) != std::string::npos; at += 2) t.replace(at, q.size(), "\r\n");
  return t;
}

// The three amounts are appended even when they are zero, so the result is not empty; the payment
// prefix and the invoice number appear only when the note has them.
std::string TNFeUtilsFPDF::GetTextoFatura() const {
  const nfe::TNFe& n = *FNFe;
  std::string r;
  if (n.Ide.indPag == nfe::TIndicadorPagamento::ipVista) r = "Pagamento à Vista - ";
  else if (n.Ide.indPag == nfe::TIndicadorPagamento::ipPrazo) r = "Pagamento à Prazo - ";
  const auto& f = n.Cobr.Fat;
  if (!f.nFat.empty()) r += "Fatura: " + f.nFat + "   -   ";
  r += FormatarComMascara(f.vOrig, "'Valor Original: R$ '#,0.00") + "   -   " +
       FormatarComMascara(f.vDesc, "'Desconto: R$ '#,0.00") + "   -   " +
       FormatarComMascara(f.vLiq, "'Valor Líquido: R$ '#,0.00");
  return r;
}

bool TNFeUtilsFPDF::NotaCancelada() const { return Contem({101, 151, 155}, FNFe->procNFe.cStat); }
bool TNFeUtilsFPDF::NotaDenegada() const { return Contem({110, 301, 302, 303}, FNFe->procNFe.cStat); }
bool TNFeUtilsFPDF::NotaEPEC() const { return FNFe->Ide.tpEmis == dfe::teDPEC; }

// ---- Document ------------------------------------------------------------------------------------------------------

TNFeDANFeFPDF::TNFeDANFeFPDF(const nfe::TNFe* ANFe, TFiscNFeDANFEClass* AFiscNFeDANFEClass)
    : FNFeUtils(std::make_unique<TNFeUtilsFPDF>(ANFe, AFiscNFeDANFEClass)), FDANFEClassOwner(AFiscNFeDANFEClass) {
  // Bands give SetFont a size and a style, so the family chosen here applies to them.
  SetFont("Times");
  SetUTF8(false);
  // The page header prints the total number of pages, which is not known until the pages have been
  // laid out once. The final pass is also the one that draws the logo.
  EngineDoublePass = true;
}

void TNFeDANFeFPDF::StartReport() {
  // A second call would add another page and a second set of bands. The flag is set at the very
  // end, once the setup is complete.
  if (FInitialized) return;
  const nfe::TNFe* n = FNFeUtils->NFe();
  // The bands dereference the note without testing it, so its absence is reported here. The
  // settings object is dereferenced on the next line and has to be supplied as well.
  if (!n) throw std::runtime_error("NF-e não definida");
  auto& s = *FDANFEClassOwner;
  // Margins are set before AddPage, so the first page already has them.
  fpdf_comum::AjustarMargens(*this, s);
  LogoBytes = fpdf_comum::LerLogo(s.Logo);
  // Logo above the text has priority over the expanded logo, and the right side is the fallback. A
  // value given to LogoAlign beforehand is overwritten.
  LogoAlign = s.LogoemCima ? laCenter : s.ExpandeLogoMarca ? laFull : laRight;
  // The note chooses the orientation, and the bands derive their column counts and row limits from
  // it.
  AddPage(n->Ide.tpImp == dfe::tiPaisagem ? fpdf::poLandscape : fpdf::poPortrait);
  Info.title = "DANFE - Nota fiscal nº " + dfe::FormatarNumeroDocumentoFiscal(std::to_string(n->Ide.nNF));
  Info.creator = s.Sistema;
  TNFeUtilsFPDF& u = *FNFeUtils;
  Add<TBlocoMarcaDagua>(u, s.Cancelada);
  // PosCanhoto, LogoStretched and MensagemRodape are handed to the bands while they are created,
  // so they must be set before StartReport.
  Add<TBlocoCanhoto>(PosCanhoto, u);
  Add<TBlocoDadosNFe>(u, LogoBytes, LogoStretched, LogoAlign);
  Add<TBlocoDestinatarioRemetente>(u);
  Add<TBlocoLocalRetirada>(u);
  Add<TBlocoLocalEntrega>(u);
  Add<TBlocoFaturaDuplicatas>(u);
  // The payment block exists only when the settings ask for it as a frame of its own.
  if (s.ExibeCampoDePagamento == eipQuadro) Add<TBlocoPagamentos>(u);
  Add<TBlocoCalculoImposto>(u);
  Add<TBlocoTransporte>(u);
  Add<TBlocoProdutosServicos>(u);
  Add<TBlocoCalculoISSQN>(u);
  Add<TBlocoDadosAdicionais>(u);
  Add<TBlocoRodape>(MensagemRodape);
  FInitialized = true;
}

}  // namespace quinvo::prints
