// The tax-reform DANFE's bands, as tables of fields in design units.
#include "prints/danfe/danfe_rtc_bandas.h"

#include <algorithm>
#include <cmath>

#include "dfe/base/access_key.h"
#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"
#include "dfe/validators/formatters.h"
#include "nfe/codes/conversions.h"
#include "prints/danfe/danfe_desenho.h"
#include "prints/danfe/danfe_itens.h"
#include "prints/danfe/danfe_retrato.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints::bandas_rtc {

using namespace desenho;
using bandas::Banda;
using bandas::Medida;
using bandas::Mm;
using Campos = std::vector<bandas::Campo>;
namespace V = dfe::FiscValidador;

namespace {

constexpr report::Rgb kCinza = 0xDDDDDD;
constexpr Align D = Align::Right;
// The stub strip of the landscape and the cut line beside it.
constexpr double kFaixaCanhoto = 61, kFaixaCorte = 12;

std::string Valor(double v) { return TFiscNFeDANFeRTC::FormatarValor(v); }

// ---- Fields in design units, placed by a Lugar ------------------------------------------------

Medida Y(double y) { return Mm(U(y)); }
// On a widened page an edge moves to the nearest whole unit: (new × x + old
// div 2) div old.
double Redondo(const Lugar& l, double x) {
  // Adding half the old width before dividing rounds to the nearest whole unit. With velho = 1000
  // and novo = 1073, x = 500 gives floor((536500 + 500) / 1000) = 537. velho is the divisor, so
  // the callers test that it is above 0 first.
  return std::floor((l.novo * x + std::floor(l.velho / 2)) / l.velho);
}
// velho at 0 or below marks a place that is not widened by whole units: the edge is just
// multiplied by sx.
double Esquerda(const Lugar& l, double x) { return l.velho > 0 ? Redondo(l, x) : x * l.sx; }
// The shift ox is added after the scaling, so the shift itself is not stretched.
Medida X(const Lugar& l, double x) { return Mm(U(l.ox + Esquerda(l, x))); }
// The width from the moved left edge to the moved right edge (x + w - 1).
Medida Larg(const Lugar& l, double x, double w) {
  // Without whole-unit widening there is no rounding, so the width can be scaled on its own.
  if (l.velho <= 0) return Mm(U(w * l.sx));
  // Both edges go through the same rounding, so boxes that overlap by one border unit still do so
  // after the stretch. From 1000 to 1073, x = 500 and w = 100 give 643 - 537 + 1 = 107: the box
  // ends at 644, and a neighbour that started at 599 now starts at 643.
  return Mm(U(Redondo(l, x + w - 1) - Redondo(l, x) + 1));
}
// The right edge of a control at x, w wide.
Medida Direita(const Lugar& l, double x, double w) { return Mm(X(l, x).mm + Larg(l, x, w).mm); }
// A width on its own (the tax cells' dotted labels).
double LargSo(const Lugar& l, double w) { return l.velho > 0 ? Redondo(l, w) : w * l.sx; }
// Pictures and symbols: their own width, centred on the moved centre.
Medida XFixo(const Lugar& l, double x, double w) {
  if (l.velho <= 0) return Mm(U(l.ox + (x + w / 2) * l.sx - w / 2));
  // The centre is kept doubled (2x + w) until the division, which avoids half units. From 1000 to
  // 1073, x = 500 and w = 70 give floor((1000 + 1073 * 1070) / 2000) = 574, less 35 = 539. The
  // width stays 70, so a barcode, QR code or logo is moved but not stretched.
  return Mm(U(l.ox + std::floor((l.velho + l.novo * (2 * x + w)) / (2 * l.velho)) - std::floor(w / 2)));
}

bandas::Campo Texto(const Lugar& l, double x, double y, double w, double h, const Font& f, bandas::Origem o,
                    Align a = Align::Left, VAlign v = VAlign::Top, report::Rgb cor = report::kBlack) {
  // The other text helpers end up here, so a change of placement made here reaches fixed texts and
  // texts read at drawing time alike.
  bandas::Campo c = bandas::Valor(X(l, x), Y(y), Larg(l, x, w), Y(h), f, std::move(o), a);
  c.vertical = v;
  c.cor = cor;
  return c;
}
bandas::Campo Texto(const Lugar& l, double x, double y, double w, double h, const Font& f, const std::string& s,
                    Align a = Align::Left, VAlign v = VAlign::Top, report::Rgb cor = report::kBlack) {
  return Texto(l, x, y, w, h, f, bandas::Fixo(s), a, v, cor);
}
bandas::Campo Memo(const Lugar& l, double x, double y, double w, double h, const Font& f, const std::string& s,
                   Align a = Align::Left) {
  return bandas::Memo(X(l, x), Y(y), Larg(l, x, w), Y(h), f, s, a);
}
bandas::Campo Memo(const Lugar& l, double x, double y, double w, double h, const Font& f, bandas::Origem o,
                   Align a = Align::Left) {
  // The empty text is a placeholder: the source set on the next line replaces it.
  bandas::Campo c = Memo(l, x, y, w, h, f, "", a);
  c.valor = std::move(o);
  return c;
}
bandas::Campo Moldura(const Lugar& l, double x, double y, double w, double h) {
  return bandas::Caixa(X(l, x), Y(y), Larg(l, x, w), Y(h));
}
bandas::Campo Fundo(const Lugar& l, double x, double y, double w, double h, report::Rgb cor) {
  bandas::Campo c = bandas::Novo(bandas::Tipo::Preenchido, X(l, x), Y(y), Larg(l, x, w), Y(h));
  c.cor = cor;
  return c;
}
bandas::Campo LinhaH(const Lugar& l, double x, double y, double w) {
  return bandas::Linha(X(l, x), Y(y), Larg(l, x, w), Mm(0));
}
bandas::Campo LinhaV(const Lugar& l, double x, double y, double h) { return bandas::Linha(X(l, x), Y(y), Mm(0), Y(h)); }
bandas::Campo Simbolo(bandas::Tipo tipo, const Lugar& l, double x, double y, double w, double h, std::string dados) {
  // The width is taken from w alone and not from Larg, to match the centring that XFixo does with
  // that same w.
  bandas::Campo c = bandas::Novo(tipo, XFixo(l, x, w), Y(y), Mm(U(w)), Y(h));
  c.valor = bandas::Fixo(std::move(dados));
  return c;
}
bandas::Campo Imagem(const Lugar& l, double x, double y, double w, double h, std::shared_ptr<const QImage> i) {
  bandas::Campo c = bandas::Novo(bandas::Tipo::Imagem, XFixo(l, x, w), Y(y), Mm(U(w)), Y(h));
  c.imagem = std::move(i);
  return c;
}
void Juntar(Campos& out, Campos mais) { out.insert(out.end(), mais.begin(), mais.end()); }

// A field box: title above a value, borders shared with its neighbours; a
// width of 0 reaches the band's right edge.
struct Celula {
  const char* titulo;
  std::string valor;
  Caixa c;
  Align a = Align::Left;
};
// The boxes made at run time (invoice and payments) keep their values 3 in.
// Under the band above (no title of its own) a box has no top border: the
// band above gives that line.
Campos Celulas(const Lugar& l, const GeometriaRTC& g, double top, const std::vector<Celula>& cs, double h = 0,
               bool criadas = false, bool semTopo = false) {
  // A height of 0 or below means the layout's normal field height.
  if (h <= 0) h = g.campoH;
  const double vx = criadas ? 3 : g.valorX;
  Campos out;
  for (const auto& c : cs) {
    // The box's own x counts in this: with W = 742 and x = 620, a width of 0 becomes 122.
    const double w = c.c.w > 0 ? c.c.w : g.W - c.c.x;
    if (semTopo) {
      // Left, right and bottom lines are drawn one by one, as a frame would bring back the top
      // line that the band above already gives.
      const Medida x = X(l, c.c.x), larg = Larg(l, c.c.x, w);
      out.push_back(bandas::Linha(x, Y(top), Mm(0), Y(h)));
      out.push_back(bandas::Linha(Direita(l, c.c.x, w), Y(top), Mm(0), Y(h)));
      out.push_back(bandas::Linha(x, Y(top + h), larg, Mm(0)));
    } else {
      out.push_back(Moldura(l, c.c.x, top, w, h));
    }
    out.push_back(Texto(l, c.c.x + 2, top + 1, w - 4, 8, Arial(7), c.titulo));
    // The inset vx is taken off on both sides, so a right-aligned amount keeps the same distance
    // from its border as a left-aligned text.
    out.push_back(Texto(l, c.c.x + vx, top + g.valorY, w - 2 * vx, g.valorH, Arial(g.valorPx), c.valor, c.a));
  }
  return out;
}
// A section title bar: grey, the caption after one blank; framed at top 2,
// or at top 0 under the band above without a top border.
Campos Titulo(const Lugar& l, const GeometriaRTC& g, bandas::Origem t, double w = 0, bool moldura = false) {
  // A width of 0 or below means the full band; the additional data pass a smaller one to leave
  // room for the QR box.
  if (w <= 0) w = g.W;
  const double top = moldura ? 2 : g.tituloTop;
  // The grey fill is first in the list, so that the border and the caption after it are not
  // covered by it.
  Campos out = {Fundo(l, 0, top, w, 14, kCinza)};
  if (top > 0) {
    out.push_back(Moldura(l, 0, top, w, 14));
  } else {
    // At top 0 the upper line is left out, so just the sides and the bottom are drawn.
    out.push_back(LinhaV(l, 0, top, 14));
    out.push_back(bandas::Linha(Direita(l, 0, w), Y(top), Mm(0), Y(14)));
    out.push_back(LinhaH(l, 0, top + 14, w));
  }
  out.push_back(Texto(l, 0, top, w, 14, Arial(9, true), std::move(t), Align::Left, VAlign::Middle));
  return out;
}
Campos Titulo(const Lugar& l, const GeometriaRTC& g, const std::string& t, double w = 0, bool moldura = false) {
  return Titulo(l, g, bandas::Fixo(" " + t), w, moldura);
}

// ---- Bands placed per page ---------------------------------------------------------------------

using Leiaute = std::function<Campos(const Lugar&)>;

// The fields of page 1 on page 1 and the others on the later pages.
bandas::Campo PorPagina(Campos primeira, Campos seguintes) {
  // Both sets are built beforehand and moved into the rule; the choice falls at drawing time from
  // c.page. One band thus serves page 1 and the later pages, with the same height on both, so the
  // two sets must differ in x and width, not in y.
  return bandas::Regra([primeira = std::move(primeira), seguintes = std::move(seguintes)](BandPainter& b, BandCtx& c) {
    bandas::DesenharCampos(b, c, c.page == 1 ? primeira : seguintes, bandas::Estilo{});
  });
}
// A band in design units: the portrait as it is; the landscape beside the
// stub strip on page 1 and stretched over the whole width later.
Banda NovaBanda(const FolhaRTC& t, BandKind k, std::string nome, double alturaMm, const Leiaute& f,
                bool soPrimeira = false) {
  // f is called in here, once for the portrait and twice for the landscape, and is not kept. The
  // layout lambdas may therefore capture the caller's locals by reference and must give the same
  // fields on a second call. Sources and rules inside the returned fields are different: they run
  // when the page is drawn, so what they capture must still exist then.
  Banda b{k, std::move(nome), alturaMm, {}, soPrimeira};
  if (!t.g.paisagem)
    b.campos = f(Lugar{});
  else
    b.campos = {PorPagina(f(t.primeira), f(t.seguintes))};
  return b;
}

// ---- Receipt stub (portrait) -------------------------------------------------------------------

void Canhoto(const FolhaRTC& t, std::vector<Banda>& out) {
  // The portrait is neither shifted nor stretched, so a default place does. The text box runs from
  // 0 to 621 and the number box from 620 to 742, sharing one border unit.
  const Lugar l;
  Campos f = {Moldura(l, 0, 0, 621, 30), Texto(l, 3, 3, 615, 9, Arial(7, true), t.recebemos),
              Texto(l, 3, 16, 615, 9, Arial(7), t.resumo)};
  // The row starts at 29, on the lower border of the box that ends at 30, and with a height of 29
  // it ends at 58, the band's height. Likewise the date box ends at 176 and the signature box
  // starts at 175.
  Juntar(f,
         Celulas(l, t.g, 29,
                 {{"DATA DE RECEBIMENTO", "", {0, 176}}, {"IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "", {175, 446}}},
                 29));
  Juntar(f, {Moldura(l, 620, 0, 122, 58), Texto(l, 620, 4, 122, 16, Arial(13, true), "NF-e", Align::Center),
             Texto(l, 620, 22, 122, 12, Arial(9), t.numero, Align::Center),
             Texto(l, 620, 36, 122, 12, Arial(9), t.serie, Align::Center)});
  // The stub becomes a footer or a header according to its position; the final true limits it to
  // page 1.
  out.push_back({t.rodape ? BandKind::Footer : BandKind::Header, "rlbCanhoto", U(58), std::move(f), true});
}
void Corte(const FolhaRTC& t, std::vector<Banda>& out) {
  // The kind has to follow the same condition as the stub's, or the cut line would part from it.
  // The dotted line runs at 6, the middle of the 12 units.
  out.push_back({t.rodape ? BandKind::Footer : BandKind::Header,
                 "rlbDivisaoCanhoto",
                 U(12),
                 {bandas::Pontilhada(Mm(0), Mm(U(6)), Mm(U(742)), Mm(0))},
                 true});
}

// ---- Issuer, DANFE box, key, protocol and registrations (every page) ----------------------------

// A memo that no longer grows: only the lines its height holds.
std::string NaAltura(const std::string& s, const Font& f, double w, double h) {
  std::vector<std::string> linhas = TextEngine::Wrap(s, f, U(w));
  // The small addition guards the floor against a quotient that comes out just under a whole
  // number: 2.9999999999 lines must count as 3, not 2.
  const size_t cabem = static_cast<size_t>(std::floor(U(h) / TextEngine::LineHeight(f) + 1e-9));
  // A text that fits is returned as it came; a longer one is rebuilt from its first wrapped lines,
  // joined by line breaks, and the rest is dropped.
  if (linhas.size() <= cabem) return s;
  std::string out;
  for (size_t i = 0; i < cabem; ++i) out += (i ? "\n" : "") + linhas[i];
  return out;
}

Campos Emitente(const FolhaRTC& t, const Lugar& l) {
  const GeometriaRTC& g = t.g;
  const auto& d = t.d;
  const auto& emi = t.n.Emit;
  const auto& ide = t.n.Ide;
  const Caixa e = g.emitente, k = g.chave, dn = g.danfe;
  Campos f = {Moldura(l, e.x, 0, e.w, 88)};
  const auto& a = emi.EnderEmit;
  // A house number of "0" counts as none and is left out. With street RUA A, number 10, complement
  // SALA 2 and district CENTRO, the first line reads "RUA A, 10 SALA 2 - CENTRO". Phone, site and
  // e-mail add a line just when filled, so the text's height varies.
  std::string ender = Aparar(a.xLgr) + (a.nro != "0" ? ", " + a.nro : "") +
                      (a.xCpl.empty() ? "" : " " + Aparar(a.xCpl)) + " - " + Aparar(a.xBairro) + "\r\n" + a.xMun + "/" +
                      a.UF + " - CEP " + V::FormatarCEPInt(a.CEP);
  if (!a.fone.empty()) ender += "\r\nFONE: " + V::FormatarFone(a.fone);
  if (!d.Site.empty()) ender += "\r\n" + d.Site;
  if (!d.Email.empty()) ender += "\r\n" + d.Email;
  const std::string nome = d.ManterNomeImpresso(emi.xNome, emi.xFant);
  // An expanded logo takes the box alone: the issuer's name and address are not drawn in this
  // branch.
  if (t.logo && d.ExpandeLogoMarca) {
    // The whole box less 2 on each side, or the place the expanded-logo
    // settings give.
    bool proporcao = true, natural = false;
    // proporcao and natural go in with defaults and are read back afterwards, so this call must
    // come before they are copied to the field.
    const report::RectMm r = TDFeReportFortes::AjustarLogo(t.d.ExpandeLogoMarcaConfig(),
                                                           report::Px96Rect(e.x + 2, 2, e.w - 4, 84), proporcao, natural);
    // The rectangle comes back in millimetres, while Imagem expects design units and converts them
    // itself, hence the division by U(1).
    bandas::Campo logo = Imagem(l, r.x / U(1), r.y / U(1), r.w / U(1), r.h / U(1), t.logo);
    logo.manterProporcao = proporcao;
    logo.tamanhoNatural = natural;
    f.push_back(std::move(logo));
  } else {
    // The portrait's name and address stop growing at the heights their
    // places leave; the landscape's keep their design heights and grow.
    auto memo = [&](double x, double y, double w, double h, const Font& fonte, const std::string& texto) {
      return Memo(l, x, y, w, h, fonte, g.paisagem ? texto : NaAltura(texto, fonte, w, h), Align::Center);
    };
    // The logo above the name exists in the portrait alone; the landscape goes to the side-by-side
    // branch even with LogoemCima set.
    if (t.logo && d.LogoemCima && !g.paisagem) {
      Juntar(f, {Imagem(l, 4, 2, e.w - 8, 28, t.logo), memo(4, 31, e.w - 8, 14, Arial(11, true), nome),
                 memo(4, 47, e.w - 8, 37, Arial(8), ender)});
    } else {
      // Beside a logo, which covers 4 to 74, the text starts at 78 and is e.w - 82 wide, which
      // leaves 4 free at the right; without a logo it keeps 4 on both sides.
      const double x = t.logo ? 78 : 4, w = t.logo ? e.w - 82 : e.w - 8;
      if (t.logo) f.push_back(Imagem(l, 4, 9, 70, 70, t.logo));
      Juntar(f, {memo(x, 8, w, 28, Arial(11, true), nome), memo(x, 38, w, 46, Arial(8), ender)});
    }
  }
  // Left end of a 120-unit line centred in the DANFE box. It holds series, sheet and page count,
  // which meet at meio + 50 and meio + 90.
  const double meio = dn.x + dn.w / 2 - 60;
  // The sheet is right-aligned and the page count starts where it ends, so the two fields read as
  // one, such as "FOLHA 2/3". While c.pages is still 0, the current page stands in for the total.
  // Both are sources because the page is known just at drawing time.
  Juntar(f, {Moldura(l, dn.x, 0, dn.w, 88), Texto(l, dn.x, 2, dn.w, 18, Arial(14, true), "DANFE", Align::Center),
             Memo(l, dn.x, 19, dn.w, 16, Arial(7), "DOCUMENTO AUXILIAR DA\r\nNOTA FISCAL ELETRÔNICA", Align::Center),
             Moldura(l, dn.x + g.entradaSaidaX, 36, 22, 18),
             Texto(l, dn.x + g.entradaSaidaX, 36, 22, 18, Arial(11, true), dfe::TipoNFeToStr(ide.tpNF), Align::Center,
                   VAlign::Middle),
             Texto(l, dn.x, 55, dn.w, 9, Arial(7), "0 - ENTRADA   1 - SAÍDA", Align::Center),
             Texto(l, dn.x, 64, dn.w, 11, Arial(8, true), t.numero, Align::Center),
             Texto(l, meio + 2, 75, 48, 11, Arial(7), t.serie, Align::Right),
             Texto(
                 l, meio + 50, 75, 40, 11, Arial(7), [](const BandCtx& c) { return "FOLHA " + std::to_string(c.page); },
                 Align::Right),
             Texto(l, meio + 90, 75, 28, 11, Arial(7),
                   [](const BandCtx& c) { return "/" + std::to_string(c.pages > 0 ? c.pages : c.page); }),
             Moldura(l, k.x, 0, k.w, 88), Simbolo(bandas::Tipo::Code128, l, k.x + g.barraX, 3, g.barraW, 30, t.chave),
             LinhaH(l, k.x, 35, k.w), Texto(l, k.x + 2, 36, k.w - 4, 8, Arial(7), "CHAVE DE ACESSO"),
             Texto(l, k.x + 2, 46, k.w - 4, 13, Arial(9, true), dfe::FormatarChaveAcesso(t.chave), Align::Center),
             LinhaH(l, k.x, 61, k.w),
             Memo(l, k.x + 2, 63, k.w - 4, 22, Arial(7),
                  "Consulta de autenticidade no portal nacional da NF-e\r\n" + TfrlDANFeRLRetrato::EnderecoPortal +
                      " ou no site da Sefaz Autorizadora",
                  Align::Center)});
  // Added after the barcode, so it is printed over it: the text covers 7 to 29 and the bars cover
  // 3 to 33.
  if (!t.A.xMotivo.empty())
    f.push_back(Texto(l, k.x + 2, 7, k.w - 4, 22, Arial(19, true), t.A.xMotivo, Align::Center, VAlign::Middle));
  // The title is a pointer into t.A; Celulas turns it into a field before returning, so it need
  // not live longer than this call.
  Juntar(f, Celulas(l, g, g.linEmit[0],
                    {{"NATUREZA DA OPERAÇÃO", ide.natOp, g.natOp},
                     {t.A.tituloProtocolo.c_str(), t.A.protocolo, g.prot, D}}));
  Juntar(f, Celulas(l, g, g.linEmit[1],
                    {{"INSCRIÇÃO ESTADUAL", emi.IE, g.ie},
                     {"INSCRIÇÃO ESTADUAL DO SUBSTITUTO TRIBUTÁRIO", emi.IEST, g.iest},
                     {"CNPJ / CPF", V::FormatarCNPJouCPF(emi.CNPJCPF), g.cnpj, D}}));
  Juntar(f, Celulas(l, g, g.linEmit[2],
                    {{"CÓDIGO DO REGIME TRIBUTÁRIO", t.rtc.Emitente().CRT, g.crt},
                     {"TIPO DE REGIME DE APURAÇÃO DO IBS E DA CBS", t.rtc.Emitente().TipoRegimeApuracao, g.regime}}));
  return f;
}

// ---- Recipient, pick-up and delivery -----------------------------------------------------------

Campos Destinatario(const FolhaRTC& t, const Lugar& l) {
  const GeometriaRTC& g = t.g;
  const auto& ide = t.n.Ide;
  const auto& dst = t.n.Dest;
  const auto& e = dst.EnderDest;
  Campos f = Titulo(l, g, "DESTINATÁRIO / REMETENTE");
  // A foreign identification wins over the CNPJ or CPF and prints as it stands, without a mask.
  std::string doc = !dst.idEstrangeiro.empty() ? dst.idEstrangeiro : V::FormatarCNPJouCPF(dst.CNPJCPF);
  Juntar(f, Celulas(l, g, g.lin[0],
                    {{"NOME / RAZÃO SOCIAL", dst.xNome, g.dest[0][0]},
                     {"CNPJ / CPF", doc, g.dest[0][1]},
                     {"DATA DE EMISSÃO", TextoData(ide.dEmi), g.dest[0][2]}}));
  // The complement follows the number after a plain blank here, whereas Local puts " - " before
  // it.
  Juntar(f, Celulas(l, g, g.lin[1],
                    {{"ENDEREÇO", e.xLgr + (e.nro != "0" ? ", " + e.nro : "") + (e.xCpl.empty() ? "" : " " + e.xCpl),
                      g.dest[1][0]},
                     {"BAIRRO / DISTRITO", e.xBairro, g.dest[1][1]},
                     {"CEP", V::FormatarCEPInt(e.CEP), g.dest[1][2]},
                     {"DATA DE ENTRADA / SAÍDA", TextoData(dfe::DateOf(ide.dSaiEnt)), g.dest[1][3]}}));
  // Date and time of departure come from the same field, dSaiEnt, split between this row and the
  // one above.
  Juntar(f, Celulas(l, g, g.lin[2],
                    {{"MUNICÍPIO", e.xMun, g.dest[2][0]},
                     {"FONE / FAX", V::FormatarFone(e.fone), g.dest[2][1]},
                     {"UF", e.UF, g.dest[2][2]},
                     {"INSCRIÇÃO ESTADUAL", dst.IE, g.dest[2][3]},
                     {"HORA DE SAÍDA", HoraLongaMaquina(ide.dSaiEnt), g.dest[2][4]}}));
  return f;
}
Campos Local(const FolhaRTC& t, const Lugar& l, const char* titulo, const nfe::TLocal& c) {
  const GeometriaRTC& g = t.g;
  Campos f = Titulo(l, g, titulo);
  Juntar(f, Celulas(l, g, g.lin[0],
                    {{"NOME / RAZÃO SOCIAL", c.xNome, g.local[0][0]},
                     {"CNPJ / CPF", V::FormatarCNPJouCPF(c.CNPJCPF), g.local[0][1]},
                     {"INSCRIÇÃO ESTADUAL", c.IE, g.local[0][2]}}));
  Juntar(f, Celulas(l, g, g.lin[1],
                    {{"ENDEREÇO", c.xLgr + (c.nro != "0" ? ", " + c.nro : "") + (c.xCpl.empty() ? "" : " - " + c.xCpl),
                      g.local[1][0]},
                     {"BAIRRO / DISTRITO", c.xBairro, g.local[1][1]},
                     {"CEP", V::FormatarCEPInt(c.CEP), g.local[1][2]}}));
  Juntar(f, Celulas(l, g, g.lin[2],
                    {{"MUNICÍPIO", c.xMun, g.local[2][0]},
                     {"FONE / FAX", V::FormatarFone(c.fone), g.local[2][1]},
                     {"UF", c.UF, g.local[2][2]}}));
  return f;
}
void BandasDestinatario(const FolhaRTC& t, std::vector<Banda>& out) {
  // The recipient, pick-up and delivery bands share one height, as they all have a title and three
  // rows.
  const double h = U(t.g.parteH);
  out.push_back(
      NovaBanda(t, BandKind::Title, "rlbDestinatario", h, [&t](const Lugar& l) { return Destinatario(t, l); }));
  // The struct holds references into the note, so nothing is copied.
  const struct {
    const char* nome;
    const char* titulo;
    const nfe::TLocal& local;
  } locais[] = {{"rlbRetirada", "INFORMAÇÕES DO LOCAL DE RETIRADA", t.n.Retirada},
                {"rlbEntrega", "INFORMAÇÕES DO LOCAL DE ENTREGA", t.n.Entrega}};
  // The street decides: a place without xLgr prints no band, even if its other fields are filled.
  for (const auto& c : locais)
    if (!c.local.xLgr.empty())
      out.push_back(NovaBanda(t, BandKind::Title, c.nome, h,
                              [&t, &c](const Lugar& l) { return Local(t, l, c.titulo, c.local); }));
}

// ---- Invoice, installments and payments: three columns of boxes --------------------------------

// The last box of a column reaches the band's edge in the third column.
Caixa Coluna(const GeometriaRTC& g, int i, const Caixa& c, bool ultima) {
  // Index 5 gives 5 % 3 = 2, the third column: x = 2 * colunaFatura + c.x, and the last box there
  // is W - x wide. The boxes of the first two columns keep their design widths.
  const double x = (i % 3) * g.colunaFatura + c.x;
  return Caixa{x, ultima && i % 3 == 2 ? g.W - x : c.w};
}
void BandasFatura(const FolhaRTC& t, std::vector<Banda>& out) {
  const GeometriaRTC& g = t.g;
  const auto& n = t.n;
  const auto& fat = n.Cobr.Fat;
  // The invoice line and the installments are switched separately, and the band prints if at least
  // one of them applies.
  const bool linhaFatura = !fat.nFat.empty() && t.d.ExibeCampoFatura;
  const bool parcelas = t.rtc.ExibeFatura() && t.d.ExibeCampoDuplicata;
  if (linhaFatura || parcelas) {
    // The installments start in the second row under an invoice line and otherwise move up to the
    // first.
    const double inicio = linhaFatura ? g.lin[1] : g.lin[0];
    const int k = parcelas ? n.Cobr.Dup.Count() : 0;
    // Dividing by 3.0 keeps a partly filled row: 7 installments need ceil(7 / 3.0) = 3 rows, where
    // whole-number division would give 2. With k = 0 the band ends 1 unit below inicio.
    const double altura = inicio + std::ceil(k / 3.0) * g.linhaFatura + 1;
    out.push_back(NovaBanda(t, BandKind::Title, "rlbFatura", U(altura), [&](const Lugar& l) {
      Campos f = Titulo(l, g, "FATURA / DUPLICATA");
      if (linhaFatura)
        Juntar(f, Celulas(l, g, g.lin[0],
                          {{"DADOS DA FATURA - NÚMERO", fat.nFat, g.faturaLinha[0]},
                           {"VALOR ORIGINAL", Valor(fat.vOrig), g.faturaLinha[1]},
                           {"VALOR DESCONTO", Valor(fat.vDesc), g.faturaLinha[2]},
                           {"VALOR LÍQUIDO", Valor(fat.vLiq), g.faturaLinha[3]}},
                          0, true));
      for (int i = 0; i < k; ++i) {
        const auto& dup = n.Cobr.Dup.Items(i);
        // Here the whole-number division is wanted: installment 4 goes to row 4 / 3 = 1, and
        // Coluna puts it in column 4 % 3 = 1.
        Juntar(f, Celulas(l, g, inicio + (i / 3) * g.linhaFatura,
                          {{"FATURA/DUPLICATA", dup.nDup, Coluna(g, i, g.parcela[0], false)},
                           {"VENCIMENTO", TextoData(dup.dVenc), Coluna(g, i, g.parcela[1], false)},
                           {"VALOR", Valor(dup.vDup), Coluna(g, i, g.parcela[2], true), D}},
                          0, true));
      }
      return f;
    }));
  }
  // The payment box depends on this one setting and on the note having payments, not on the
  // invoice band above.
  if (t.d.ExibeCampoDePagamento == eipQuadro && n.pag.Count() > 0) {
    const int k = n.pag.Count();
    // The height counts rows just as the loop below places them, so the two must change together:
    // 4 payments need 2 rows, and index 3 opens the second one.
    out.push_back(NovaBanda(
        t, BandKind::Title, "rlbPagamento", U(std::ceil(k / 3.0) * g.linhaFatura + g.lin[0] + 1), [&](const Lugar& l) {
          Campos f = Titulo(l, g, "PAGAMENTO");
          for (int i = 0; i < k; ++i) {
            const auto& pg = n.pag.Items(i);
            Juntar(f, Celulas(l, g, g.lin[0] + (i / 3) * g.linhaFatura,
                              {{"FORMA DE PAGAMENTO", nfe::TipoPagamentoToDescricao(pg.tPag, pg.xPag),
                                Coluna(g, i, g.pagamento[0], false)},
                               {"VALOR", Valor(pg.vPag), Coluna(g, i, g.pagamento[1], true), D}},
                              0, true));
          }
          return f;
        }));
  }
}

// ---- Totals ------------------------------------------------------------------------------------

struct Totais {
  const char* nome;
  const char* titulo;  // "" under the band above
  double h;
  // Points to the first of a run of boxes in the geometry. The run must be at least as long as
  // valores, because BandasTotais walks both with the same index.
  const Caixa* caixas;
  std::vector<std::pair<const char*, std::string>> valores;
  bool mostra = true;
  bool primeiroADireita = true;
  std::vector<Celula> segunda = {};  // a second row under the first
};
void BandasTotais(const FolhaRTC& t, std::vector<Banda>& out) {
  const GeometriaRTC& g = t.g;
  const auto tn = t.rtc.TotalNota();
  const auto ti = t.rtc.TotalICMSIPI();
  const auto tr = t.rtc.TotalIBSCBSIS();
  const auto iss = t.rtc.ISSQN();
  // The rows stand in print order. A row without a title takes its top line from the band above,
  // so it must stay under its group's titled row; those two titled rows, ICMS / IPI and IBS / CBS
  // / IS, carry no condition and so are there to lean on.
  const Totais tabela[] = {
      {"rlbTotalNota",
       "TOTAL DOS PRODUTOS E TOTAL DA NOTA",
       g.totalNotaH,
       g.totais5,
       {{"VALOR TOTAL DOS PRODUTOS", Valor(tn.vProd)},
        {"VALOR DO FRETE", Valor(tn.vFrete)},
        {"VALOR DO SEGURO", Valor(tn.vSeg)},
        {"DESCONTO", Valor(tn.vDesc)},
        {"OUTRAS DESPESAS", Valor(tn.vOutro)}},
       true,
       true,
       {{"VALOR TOTAL DA NOTA", Valor(tn.vNF), {0, g.W}, D}}},
      {"rlbTotalICMSIPI",
       "TOTAL DO ICMS / IPI",
       g.totalH,
       g.totais5,
       {{"BASE DE CÁLCULO DO ICMS", Valor(ti.vBC)},
        {"VALOR DO ICMS", Valor(ti.vICMS)},
        {"BASE DE CÁLCULO DO ICMS ST", Valor(ti.vBCST)},
        {"VALOR DO ICMS ST", Valor(ti.vST)},
        {"VALOR DO IPI", Valor(ti.vIPI)}}},
      {"rlbICMSFCPDifal",
       "",
       g.monoH,
       g.fcp,
       {{"VALOR DO FCP", Valor(ti.vFCP)},
        {"VALOR DO FCP RETIDO POR ST", Valor(ti.vFCPST)},
        {"VALOR DO DIFAL NA UF DE DESTINO", Valor(ti.vICMSUFDest)},
        {"VALOR DO FCP NA UF DE DESTINO", Valor(ti.vFCPUFDest)}},
       ti.ExibeFCPDifal},
      {"rlbICMSMonofasico",
       "",
       g.monoH,
       g.fcp,
       {{"BC DO ICMS MONOFÁSICO", Valor(ti.qBCMono)},
        {"VALOR DO ICMS MONOFÁSICO", Valor(ti.vICMSMono)},
        {"BC DO ICMS MONOFÁSICO POR RETENÇÃO", Valor(ti.qBCMonoReten)},
        {"VALOR DO ICMS MONOFÁSICO POR RETENÇÃO", Valor(ti.vICMSMonoReten)}},
       ti.ExibeMonofasico},
      {"rlbTotalIBSCBSIS",
       "TOTAL DO IBS / CBS / IS",
       g.totalH,
       g.ibscbs,
       {{"VALOR DA CBS", Valor(tr.vCBS)},
        {"VALOR DO IBS UF", Valor(tr.vIBSUF)},
        {"VALOR DO IBS MUNICÍPIO", Valor(tr.vIBSMun)},
        {"VALOR DO IMPOSTO SELETIVO", Valor(tr.vIS)}}},
      {"rlbIBSCBSMonofasico",
       "",
       g.monoH,
       g.ibscbsMono,
       {{"VALOR DO IBS MONOFÁSICO", Valor(tr.vIBSMono)},
        {"VALOR DA CBS MONOFÁSICA", Valor(tr.vCBSMono)},
        {"VALOR DO IBS MONOFÁSICO POR RETENÇÃO", Valor(tr.vIBSMonoReten)},
        {"VALOR DA CBS MONOFÁSICA POR RETENÇÃO", Valor(tr.vCBSMonoReten)}},
       tr.ExibeMonofasico},
      {"rlbISSQN",
       "CÁLCULO DO ISSQN",
       g.totalH,
       g.issqn,
       {{"INSCRIÇÃO MUNICIPAL", iss.IM},
        {"VALOR TOTAL DOS SERVIÇOS", Valor(iss.vServ)},
        {"BASE DE CÁLCULO DO ISSQN", Valor(iss.vBC)},
        {"VALOR DO ISSQN", Valor(iss.vISS)}},
       iss.Exibe,
       false},
  };
  for (const Totais& b : tabela) {
    if (!b.mostra) continue;
    std::vector<Celula> cs;
    // Amounts go to the right. The first box goes to the left just where primeiroADireita is
    // false, as for the municipal registration, which is a text.
    for (size_t i = 0; i < b.valores.size(); ++i)
      cs.push_back({b.valores[i].first, b.valores[i].second, b.caixas[i],
                    i == 0 && !b.primeiroADireita ? Align::Left : Align::Right});
    const char* titulo = b.titulo;
    out.push_back(NovaBanda(t, BandKind::Title, b.nome, U(b.h), [&g, titulo, cs, cs2 = b.segunda](const Lugar& l) {
      Campos f = *titulo ? Titulo(l, g, titulo) : Campos{};
      // With a title the boxes start below the bar at lin[0]; without one they start at 0 and
      // leave out their top border.
      Juntar(f, *titulo ? Celulas(l, g, g.lin[0], cs) : Celulas(l, g, 0, cs, 0, false, true));
      // The second row uses lin[1], so the row of the table that fills segunda needs a height with
      // room for two rows; that is why the note's total has its own totalNotaH.
      if (!cs2.empty()) Juntar(f, Celulas(l, g, g.lin[1], cs2));
      return f;
    }));
  }
}

// ---- Carrier and volumes -----------------------------------------------------------------------

void BandaTransportador(const FolhaRTC& t, std::vector<Banda>& out) {
  if (!t.rtc.ExibeTransporte()) return;
  const GeometriaRTC& g = t.g;
  const auto& tr = t.n.Transp;
  // At least one line is reserved, so a note with a carrier but no volumes still gets a blank
  // volume box.
  const double caixaVol = g.valorY + std::max(1, tr.Vol.Count()) * g.linhaVolume + 1;
  bool ok = false;
  const auto versao = nfe::DblToVersaoDF(ok, t.n.infNFe.Versao);
  std::string col[6];
  for (int i = 0; i < tr.Vol.Count(); ++i) {
    const auto& v = tr.Vol.Items(i);
    std::string vs[] = {v.qVol > 0 ? std::to_string(v.qVol) : "", v.esp, v.marca, v.nVol, Peso(v.pesoB), Peso(v.pesoL)};
    // The line break is added even for an empty value, which keeps the six columns in step: two
    // volumes with the marks "" and "X" give a break followed by X, so X stays beside the second
    // volume's quantity. A quantity of 0 also prints as an empty line.
    for (int j = 0; j < 6; ++j) col[j] += (i ? "\r\n" : "") + vs[j];
  }
  // Built outside the layout lambda, because the landscape calls that lambda twice and the texts
  // do not depend on the place.
  const std::vector<Celula> linha1 = {
      {"RAZÃO SOCIAL", tr.Transporta.xNome, g.transp1[0]},
      {"FRETE POR CONTA", nfe::ModalidadeFreteToDescricao(tr.modFrete, versao), g.transp1[1]},
      {"CÓDIGO ANTT", tr.veicTransp.RNTC, g.transp1[2]},
      {"PLACA DO VEÍCULO", tr.veicTransp.placa, g.transp1[3]},
      {"UF", tr.veicTransp.UF, g.transp1[4]},
      {"CNPJ / CPF", V::FormatarCNPJouCPF(tr.Transporta.CNPJCPF), g.transp1[5]}};
  const std::vector<Celula> linha2 = {{"ENDEREÇO", tr.Transporta.xEnder, g.transp2[0]},
                                      {"MUNICÍPIO", tr.Transporta.xMun, g.transp2[1]},
                                      {"UF", tr.Transporta.UF, g.transp2[2]},
                                      {"INSCRIÇÃO ESTADUAL", tr.Transporta.IE, g.transp2[3]}};
  // The height is the top of the volume boxes plus their own height and 1 more, so it grows with
  // the number of volumes.
  out.push_back(
      NovaBanda(t, BandKind::Title, "rlbTransportador", U(g.lin[2] + caixaVol + 1), [&, caixaVol](const Lugar& l) {
        Campos f = Titulo(l, g, "TRANSPORTADOR / VOLUMES TRANSPORTADOS");
        Juntar(f, Celulas(l, g, g.lin[0], linha1));
        Juntar(f, Celulas(l, g, g.lin[1], linha2));
        const char* titulos[] = {"QUANTIDADE", "ESPÉCIE", "MARCA", "NUMERAÇÃO", "PESO BRUTO", "PESO LÍQUIDO"};
        for (int j = 0; j < 6; ++j) {
          const Caixa cx = g.volumes[j];
          // Quantity and the two weights are right-aligned, the three texts left-aligned.
          const Align a = j == 0 || j >= 4 ? D : Align::Left;
          // One tall frame per column holds the lines of all volumes; there is no line between one
          // volume and the next.
          Juntar(f, {Moldura(l, cx.x, g.lin[2], cx.w, caixaVol),
                     Texto(l, cx.x + 2, g.lin[2] + 1, cx.w - 4, 8, Arial(7), titulos[j]),
                     Memo(l, cx.x + g.valorX, g.lin[2] + g.valorY, cx.w - 2 * g.valorX, caixaVol - g.valorY,
                          Arial(g.valorPx), col[j], a)});
        }
        return f;
      }));
}

// ---- Banners (every page) ----------------------------------------------------------------------

void BandasAvisos(const FolhaRTC& t, std::vector<Banda>& out) {
  // The two banners are tested separately, so a note can show both, one below the other.
  const double W = t.g.W;
  if (!t.A.banner.empty())
    out.push_back(NovaBanda(t, BandKind::ColumnHeader, "rlbCanceladaDenegada", U(24), [&t, W](const Lugar& l) {
      return Campos{Fundo(l, 0, 3, W, 20, 0xC0C0C0),
                    Texto(l, 0, 3, W, 20, Arial(16, true), t.A.banner, Align::Center, VAlign::Middle)};
    }));
  if (!t.A.contingencia.empty()) {
    // The entry line grows with its text: the band ends 2 below it, or 1 below the banner without it.
    const double linhas =
        t.A.linhaContingencia.empty()
            ? 0
            : TextEngine::Wrap(t.A.linhaContingencia, Arial(9), U(W)).size() * TextEngine::LineHeight(Arial(9)) / U(1);
    // An entry line that measures 24 units gives 24 + 24 + 2 = 50. The text is measured at width W
    // in the same font that draws it; the later landscape pages are wider, so the height found
    // here is enough for them too.
    const double h = linhas > 0 ? 24 + linhas + 2 : 24;
    out.push_back(NovaBanda(t, BandKind::ColumnHeader, "rlbAvisoContingencia", U(h), [&t, W, linhas](const Lugar& l) {
      return Campos{Fundo(l, 0, 3, W, 20, 0xC0C0C0),
                    Texto(l, 0, 3, W, 20, Arial(16, true), t.A.contingencia, Align::Center, VAlign::Middle),
                    Memo(l, 0, 24, W, std::max(12.0, linhas), Arial(9), t.A.linhaContingencia, Align::Center)};
    }));
  }
}

// ---- Items: description, CST / CFOP, quantity, values, then bases, rates and tax values ---------

Campos CabecalhoItens(const FolhaRTC& t, const Lugar& l) {
  const GeometriaRTC& g = t.g;
  const double* col = g.col;
  // The caption is a source rather than a fixed text, since the band is built once and the wording
  // depends on the page being drawn.
  Campos f = Titulo(l, g, [](const BandCtx& c) {
    return std::string(" ") +
           (c.page > 1 ? "CONTINUAÇÃO DOS DADOS DOS PRODUTOS / SERVIÇOS" : "DADOS DOS PRODUTOS / SERVIÇOS");
  });
  // The title bar's top border comes from a banner above it, if any.
  if (g.paisagem && (!t.A.banner.empty() || !t.A.contingencia.empty())) f.push_back(LinhaH(l, 0, 0, g.W));
  const char* cab[] = {"DESCRIÇÃO DO PRODUTO / SERVIÇO",
                       "CST /\nCFOP",
                       "QTD / UN",
                       "VLR UNIT",
                       "VLR TOTAL",
                       "BASES DE CÁLCULO",
                       "ALÍQUOTAS",
                       "VALOR DOS TRIBUTOS"};
  for (int i = 0; i < 8; ++i) {
    // The last heading reaches the band's edge; the others end where the next column starts.
    const double x = col[i], w = (i == 7 ? g.W : col[i + 1]) - x;
    f.push_back(Moldura(l, x, g.cabTop, w, g.cabH));
    // The CST / CFOP heading has two lines and so starts near the top of its box; the one-line
    // headings start 4 above the middle.
    f.push_back(Memo(l, x + 1, i == 1 ? g.cabTop + 1 : g.cabTop + g.cabH / 2 - 4, w - 2, 18, Arial(7, true), cab[i],
                     Align::Center));
  }
  return f;
}

// The description, its detail under it and the classification at the
// row's foot: each top follows what the text above took.
void DescricaoDoItem(const GeometriaRTC& g, const Lugar& l, const ItemRTC& it, BandPainter& b) {
  // Just x and width go through the place, because the stretch is horizontal. The results are
  // divided by U(1), since R takes design units.
  auto q = [&l](double x, double y, double w, double h) { return R(X(l, x).mm / U(1), y, Larg(l, x, w).mm / U(1), h); };
  // Memo reports the height it really used, which decides where the detail starts.
  const double hx = b.Memo(q(g.descX, 1, g.descW, 9), Arial(8), it.xProd, Align::Left) / U(1);
  const double topoDet = 1 + std::max(9.0, hx);
  b.Memo(q(g.descX, topoDet, g.descW, 9), Arial(7), it.detalhe, Align::Left);
  // The same sums as in Itens, which fixed the row's height beforehand, so both must change
  // together or the classification leaves its row. If description and detail each measure 18
  // units, topoDet is 1 + 18 = 19 and this top is max(28, 37) = 37, within the row of 37 + 9 + 1 =
  // 47. With short texts it is 28, the last line of a row of 38.
  const double topoClass = std::max(37 - 9.0, topoDet + it.alturaDetalhe);
  b.Text(q(g.descX, topoClass, g.classW, 9), Arial(7), it.classificacao, Align::Right);
}

Campos Item(const FolhaRTC& t, const Lugar& l) {
  const GeometriaRTC& g = t.g;
  // A shared pointer, copied into each source below, so the rows stay alive as long as the fields
  // that read them.
  const ItensRTC itens = t.itens;
  const Font f7 = Arial(7);
  // Turns a function that picks a text from a row into a source that looks the row up by c.row.
  // The field table is thus built once and serves all items; c.row must be a valid index into
  // itens.
  auto de = [itens](std::string (*campo)(const ItemRTC&)) {
    return [itens, campo](const BandCtx& c) { return campo((*itens)[c.row]); };
  };
  Campos f;
  // The lines are tied to the band's height through A(1) and not to a number, because each row has
  // its own height.
  for (int i = 0; i < 9; ++i) f.push_back(bandas::Linha(X(l, g.col[i]), Y(0), Mm(0), bandas::A(1)));
  f.push_back(bandas::Linha(X(l, 0), bandas::A(1), Larg(l, 0, g.col[8]), Mm(0)));
  // A rule, not plain fields, because the tops inside the description depend on texts measured
  // while drawing. It keeps g by reference, so the geometry must outlive the drawing, while the
  // place is copied.
  f.push_back(bandas::Regra([&g, l, itens](BandPainter& b, BandCtx& c) { DescricaoDoItem(g, l, (*itens)[c.row], b); }));
  Juntar(f, {Texto(l, g.cstX, 1, g.cstW, 9, f7, de([](const ItemRTC& i) { return "CST....." + i.rec.CST; })),
             Texto(l, g.cstX, 10, g.cstW, 9, f7, de([](const ItemRTC& i) { return "CFOP.." + i.rec.CFOP; })),
             Memo(l, g.qtdX, 1, g.qtdW, 9, f7, de([](const ItemRTC& i) { return i.quantidade; }), Align::Center),
             Memo(l, g.unitX, 1, g.unitW, 9, f7, de([](const ItemRTC& i) { return i.unitario; }), Align::Right),
             Texto(l, g.totX, 1, g.totW, 9, f7, de([](const ItemRTC& i) { return i.total; }), Align::Right)});
  // A tax cell: its label dotted up to the value (counted on the cell's
  // printed width) and the value at the cell's end.
  using Tributo = const TFiscNFeDANFeRTCTributo& (*)(const ItemRTC&, int);
  // Adds two texts in the same rectangle: the dotted label from the left and the value from the
  // right. The dots are counted with the very text the second field prints, so both use the same
  // valor function; otherwise dots and figures could collide.
  auto par = [&](double x, double y, double w, Tributo tributo, int k, bool aliquota) {
    auto valor = [aliquota](const TFiscNFeDANFeRTCTributo& v) {
      return aliquota ? TFiscNFeDANFeRTC::FormatarAliquota(v.Valor) : Valor(v.Valor);
    };
    // ComPontos measures in millimetres, so the cell's width is converted here. It goes through
    // the place, which gives the wider cells of later landscape pages more dots.
    const double largura = U(LargSo(l, w));
    f.push_back(Texto(l, x, y, w, 9, f7, [=](const BandCtx& c) {
      const auto& v = tributo((*itens)[c.row], k);
      return TfrlDANFeRLRTC::ComPontos(v.Rotulo, valor(v), f7, largura);
    }));
    f.push_back(Texto(
        l, x, y, w, 9, f7, [=](const BandCtx& c) { return valor(tributo((*itens)[c.row], k)); }, Align::Right));
  };
  const Tributo base = [](const ItemRTC& i, int k) -> const TFiscNFeDANFeRTCTributo& { return i.rec.Bases[k]; };
  const Tributo aliq = [](const ItemRTC& i, int k) -> const TFiscNFeDANFeRTCTributo& { return i.rec.Aliquotas[k]; };
  const Tributo val = [](const ItemRTC& i, int k) -> const TFiscNFeDANFeRTCTributo& { return i.rec.Valores[k]; };
  // Four lines at 1, 10, 19 and 28; the last ends at 37, which is what the minimum row height of
  // 38 in Itens leaves room for.
  for (int i = 0; i < 4; ++i) par(g.baseX, 1 + 9.0 * i, g.baseW, base, i, false);
  for (int lin = 0; lin < 3; ++lin) {
    for (int k = 0; k < 2; ++k) {
      // Row 1 reads the indexes 2 and 3, so IBS UF and IPI stand side by side. Rates and values
      // use the same index, which keeps a tax at the same spot in both columns.
      par(g.aliqX[k], 1 + 9.0 * lin, g.aliqW, aliq, lin * 2 + k, true);
      par(g.valX[k], 1 + 9.0 * lin, g.valW, val, lin * 2 + k, false);
    }
    f.push_back(Texto(l, g.aliqBarra, 1 + 9.0 * lin, 6, 9, f7, "/", Align::Center));
    f.push_back(Texto(l, g.valBarra, 1 + 9.0 * lin, 6, 9, f7, "/", Align::Center));
  }
  return f;
}

void BandasItens(const FolhaRTC& t, std::vector<Banda>& out) {
  // Without items the column headings are left out, while the detail band below is still added.
  if (t.n.Det.Count() > 0)
    out.push_back(NovaBanda(t, BandKind::ColumnHeader, "rlbCabecalhoItens", U(t.g.cabItensH),
                            [&t](const Lugar& l) { return CabecalhoItens(t, l); }));
  Banda item = NovaBanda(t, BandKind::Detail, "rlbItem", 0, [&t](const Lugar& l) { return Item(t, l); });
  // The height of 0 given above is a placeholder: each row's height comes from here, in
  // millimetres, as Itens measured it.
  item.alturaDe = [itens = t.itens](BandCtx& c) { return U((*itens)[c.row].altura); };
  out.push_back(std::move(item));
}

// ---- Additional data with the QR code (page 1), footer ----------------------------------------

Campos DadosAdicionais(const FolhaRTC& t, const Lugar& l) {
  const GeometriaRTC& g = t.g;
  const bool qr = t.rtc.ExibeQRCode();
  const double W = g.W;
  // Framed at top 2, the bar ends at 16, so the boxes that start at 15 share its lower border.
  // With a QR code it stops at adTitulo, as the QR box starts at 2 beside it.
  Campos f = Titulo(l, g, "DADOS ADICIONAIS", qr ? g.adTitulo : W, true);
  // Without a QR code the fiscal box reaches the right margin.
  const double wf = qr ? g.fiscoW : W - g.fiscoX;
  // The same growth goes into the frames, the memos and, in BandasRodape, the band's height, so
  // the boxes stay closed at the bottom: 15 + 86 + mais and, for the QR box, 2 + 99 + mais both
  // end at 101 + mais, within the band of 102 + mais.
  const double mais = t.extraAdicionais;
  Juntar(f, {Moldura(l, 0, 15, g.compW, 86 + mais),
             Texto(l, 2, 16, g.compW - 4, 8, Arial(7), "INFORMAÇÕES COMPLEMENTARES"),
             Memo(l, g.memoX, 25, g.compW - 2 * g.memoX, 74 + mais, Arial(9), t.A.dadosAdicionais),
             Moldura(l, g.fiscoX, 15, wf, 86 + mais),
             Texto(l, g.fiscoX + 2, 16, wf - 4, 8, Arial(7), "RESERVADO AO FISCO"),
             Memo(l, g.fiscoX + 3, 25, wf - 6, 74 + mais, Arial(9), t.n.procNFe.xMsg)});
  // The QR frame grows with the box while the symbol keeps its 86 by 80, so spare height stays
  // empty below it.
  if (qr)
    Juntar(f, {Moldura(l, g.qrX, 2, 126, 99 + mais), Fundo(l, g.qrX + 1, 3, 124, 13, kCinza),
               Texto(l, g.qrX + 1, 3, 124, 13, Arial(9, true), "QR CODE", Align::Center, VAlign::Middle),
               LinhaH(l, g.qrX, 16, 126), Simbolo(bandas::Tipo::Qr, l, g.qrX + 20, 18, 86, 80, t.rtc.QRCode())});
  // Comes last and spans the full width, so it lies over the boxes and their texts.
  if (!t.A.homologacao.empty())
    f.push_back(Texto(l, 0, 45, W, 24, Arial(19, true), t.A.homologacao, Align::Center, VAlign::Middle));
  return f;
}

void BandasRodape(const FolhaRTC& t, std::vector<Banda>& out) {
  const GeometriaRTC& g = t.g;
  // The height is fixed here, so extraAdicionais must have its final value before the bands are
  // built. The last argument keeps the band to page 1.
  out.push_back(NovaBanda(
      t, BandKind::Footer, "rlbDadosAdicionais", U(102 + t.extraAdicionais),
      [&t](const Lugar& l) { return DadosAdicionais(t, l); }, true));
  // The clock is read once while building, so the sheets of one print show the same time. Without
  // a user the whole text, time included, stays empty.
  const std::string usuario =
      t.d.Usuario.empty() ? "" : "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(dfe::NowLocal()) + " - " + t.d.Usuario;
  out.push_back(NovaBanda(t, BandKind::Footer, "rlbRodape", U(12), [&g, &t, usuario](const Lugar& l) {
    return Campos{Texto(l, g.usuario.x, 1, g.usuario.w, 10, Arial(6), usuario),
                  Texto(l, g.sistema.x, 1, g.sistema.w, 10, Arial(6), t.d.Sistema, Align::Right)};
  }));
  // A bottom stub in the portrait goes after the other footers, cut line first. The landscape's
  // stub is drawn by FaixaDoCanhoto instead.
  if (!g.paisagem && t.rodape) {
    Corte(t, out);
    Canhoto(t, out);
  }
}

// The items' texts, and each row's height measured on page 1's widths
// (later pages only widen the cells).
ItensRTC Itens(const GeometriaRTC& g, TFiscNFeDANFeRL& d, const nfe::TNFe& n, const TFiscNFeDANFeRTC& rtc) {
  auto itens = std::make_shared<std::vector<ItemRTC>>();
  const Font f7 = Arial(7), f8 = Arial(8);
  for (int i = 0; i < n.Det.Count(); ++i) {
    const auto& pr = n.Det.Items(i).Prod;
    ItemRTC it;
    it.rec = rtc.Item(i);
    it.xProd = d.ManterCodigoEANXProd(pr.cEAN, pr.cProd, pr.xProd);
    std::string det = d.ManterXProd(n, i);
    // ManterXProd's text is taken to start with the plain description: that many bytes are cut off
    // and what follows is the detail. If the text is shorter than the description, there is no
    // detail.
    det = det.size() >= pr.xProd.size() ? det.substr(pr.xProd.size()) : "";
    if (d.ExibeInforAdicProduto == infSeparadamente) {
      std::string ad = Aparar(n.Det.Items(i).infAdProd);
      const std::string q = d.CaractereQuebraDeLinha();
      for (size_t at; !q.empty() && (at = ad.find(q)) != std::string::npos;) ad.replace(at, q.size(), "\r\n");
      // The item's own additional text goes in front of the detail found above.
      det = ad + det;
    }
    det = Aparar(det);
    // Removes a leading dash left over from joining the texts, so "- LOTE 12" becomes "LOTE 12".
    if (det.rfind("- ", 0) == 0) det = Aparar(det.substr(2));
    it.detalhe = det;
    it.classificacao = rtc.ClassificacaoItem(i);
    TTextosItem t = TextosItem(d, n, i);
    std::string un = Aparar(t.un);
    // Puts each line of the unit in its own brackets. "CX" and "KG" on two lines become "CX]",
    // line break, "[KG", and the outer brackets added below complete "[CX]" and "[KG]". The step
    // of 4 is the length of the inserted text; a smaller one would find the same line break again.
    for (size_t at = 0; (at = un.find("\r\n", at)) != std::string::npos; at += 4) un.replace(at, 2, "]\r\n[");
    it.quantidade = t.qtd + "\r\n[" + un + "]";
    it.unitario = t.vun;
    it.total = Valor(double(pr.vProd));
    // Line heights come in millimetres and are divided by U(1), since the rows are measured in
    // design units.
    const double lh = TextEngine::LineHeight(f7) / U(1);
    // Must use the font and width that DescricaoDoItem draws with, as the row is sized by this
    // estimate and not by the drawing.
    const double hx = TextEngine::Wrap(it.xProd, f8, U(g.descW)).size() * TextEngine::LineHeight(f8) / U(1);
    // An empty detail counts as 0, so it does not push the classification down.
    it.alturaDetalhe = det.empty() ? 0 : TextEngine::Wrap(det, f7, U(g.descW)).size() * lh;
    const double topoDet = 1 + std::max(9.0, hx);
    const double topoClass = std::max(37 - 9.0, topoDet + it.alturaDetalhe);
    const double hq = TextEngine::Wrap(it.quantidade, f7, U(g.qtdW)).size() * lh;
    // The tallest of three: the four lines of tax figures (38), the quantity with 1 above and
    // below, and the description block down to the classification. A quantity of 3 lines of 9
    // units needs 29, so 38 stays.
    it.altura = std::max({38.0, 1 + hq + 1, topoClass + 9 + 1});
    itens->push_back(std::move(it));
  }
  return itens;
}

}  // namespace

FolhaRTC Preparar(const GeometriaRTC& g, TFiscNFeDANFeRL& d, const nfe::TNFe& n, const TFiscNFeDANFeRTC& rtc,
                  const TfrlDANFeRLRTC::Avisos& A, std::shared_ptr<QImage> logo) {
  const auto& ide = n.Ide;
  // total is W plus 61 for the stub and 12 for the cut, in both layouts. The portrait has no such
  // strip, so code that uses total must check paisagem first, as BandaContinuacao does.
  FolhaRTC t{
      g,  d,  n,  rtc, A, std::move(logo), d.PosCanhoto == prRodape, g.W + kFaixaCanhoto + kFaixaCorte, {}, {}, {},
      {}, {}, {}, {},  {}};
  t.numero = "Nº " + (d.FormatarNumeroDocumento ? dfe::FormatarNumeroDocumentoFiscal(std::to_string(ide.nNF))
                                                : std::to_string(ide.nNF));
  t.serie = "SÉRIE " + FormatarComMascara(ide.serie, "000");
  // The key is kept without its prefix, because both the barcode and the formatted key are made
  // from it.
  t.chave = dfe::RemoverPrefixoChave(n.infNFe.ID);
  // A text from the settings replaces the built summary altogether. With the option off, resumo
  // stays empty and its line on the stub is blank.
  if (d.ExibeResumoCanhoto)
    t.resumo = !d.TextoResumoCanhoto.empty()
                   ? d.TextoResumoCanhoto
                   : "EMISSÃO: " + TextoData(ide.dEmi) + "  -  DEST. / REM.: " + n.Dest.xNome +
                         "  -  VALOR TOTAL: R$ " + Valor(rtc.TotalNota().vNF);
  t.recebemos =
      "RECEBEMOS DE " + n.Emit.xNome + " OS PRODUTOS/SERVIÇOS CONSTANTES DA NOTA FISCAL ELETRÔNICA INDICADA AO LADO";
  // The landscape: page 1 leaves the stub strip free (at the right, or at
  // the left with the stub at the bottom); later pages stretch the bands over
  // the whole width.
  t.primeira = Lugar{t.rodape ? kFaixaCanhoto + kFaixaCorte : 0, 1};
  // Third and fourth are the new and the old width, which switch the place to whole-unit rounding.
  // With W = 1000, total is 1073 and the factor 1.073.
  t.seguintes = t.total != g.W ? Lugar{0, t.total / g.W, t.total, g.W} : Lugar{};
  t.itens = Itens(g, d, n, rtc);
  return t;
}

std::vector<Banda> BandasRTC(const FolhaRTC& t) {
  std::vector<Banda> out;
  // A stub at the top must come before the issuer's header band, as bands of one kind keep the
  // order of this list.
  if (!t.g.paisagem && !t.rodape) {
    Canhoto(t, out);
    Corte(t, out);
  }
  // From here on the order of the calls is the order on the page: recipient, invoice, totals and
  // carrier once, then the banners above the item headings, the items and the footers.
  out.push_back(
      NovaBanda(t, BandKind::Header, "rlbEmitente", U(t.g.emitenteH), [&t](const Lugar& l) { return Emitente(t, l); }));
  BandasDestinatario(t, out);
  BandasFatura(t, out);
  BandasTotais(t, out);
  BandaTransportador(t, out);
  BandasAvisos(t, out);
  BandasItens(t, out);
  BandasRodape(t, out);
  return out;
}

double AlturaLivre(const FolhaRTC& t, const std::vector<Banda>& bandas, double alturaPagina) {
  // The first item's row is counted as used, so that growing the additional data still leaves room
  // for it on page 1.
  double usada = t.itens->empty() ? 0 : t.itens->front().altura;
  for (const Banda& b : bandas)
    if (b.presente && b.tipo != BandKind::Detail && b.tipo != BandKind::Summary) usada += b.altura / U(1);
  return alturaPagina - usada;
}

report::Band BandaContinuacao(const FolhaRTC& t) {
  const double W = t.g.W, total = t.total;
  const bool paisagem = t.g.paisagem;
  // The width is chosen per page: the landscape uses total from page 2 on, where the stub strip is
  // gone, and W otherwise. The values are captured by copy, so the band does not depend on t for
  // its width.
  return BandaTextoContinuo(
      "rlbContinuacao", " CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES", Arial(9, true), t.A.continuacao, Arial(9),
      [W, total, paisagem](const BandCtx& c) {
        return desenho::Faixa{0, paisagem && c.page > 1 ? total : W};
      },
      [](const BandCtx& c) { return c.page == 1; }, 0, true, t.g.memoX);
}

std::function<void(report::Page&, BandCtx&)> FaixaDoCanhoto(const FolhaRTC& t, const report::BandReport& r) {
  // The texts are copied, but the report is held by reference: it must still exist, at the same
  // address, when the page is drawn. In return, its page height and margins are read at that
  // moment.
  return [&r, recebemos = t.recebemos, resumo = t.resumo, numero = t.numero, serie = t.serie, rodape = t.rodape,
          total = t.total](report::Page& page, BandCtx& c) {
    if (c.page != 1) return;
    const double alto = (r.pageHeight - r.margins.top - r.margins.bottom) / U(1);
    // The painter starts at the margins' corner, so the coordinates below count from there.
    BandPainter b(page, r.margins.left, r.margins.top, r.ContentWidth(), U(alto));
    const double x = rodape ? 0 : total - kFaixaCanhoto;
    // The cut runs through the middle of its 12 units. With the stub at the left that is 61 + 6 =
    // 67; at the right, with total = 1073, the stub starts at 1012 and the cut is at 1006.
    const double corteX = rodape ? kFaixaCanhoto + kFaixaCorte / 2 : total - kFaixaCanhoto - kFaixaCorte / 2;
    b.Line(U(corteX), 0, U(corteX), U(alto), 0.2, report::Dash::Dotted);
    // The strip is 742 long at most and shrinks with a lower page, keeping the split of 593 for
    // texts and signature and 149 for the number.
    const double h = std::min(742.0, alto), parte = h * 593 / 742;
    b.Box(R(x, 0, 30, parte), 0.2);
    // The rotated text runs along the box's height, so it is cut to parte - 6, the rectangle's
    // height, and not to its width of 12.
    b.Rotated(R(x + 2, 3, 12, parte - 6), Arial(7, true), TextEngine::Truncate(recebemos, Arial(7, true), U(parte - 6)),
              90);
    b.Rotated(R(x + 15, 3, 12, parte - 6), Arial(7), TextEngine::Truncate(resumo, Arial(7), U(parte - 6)), 90);
    // Starts at 29, on the right border of the box that is 30 wide, and ends at 29 + 32 = 61, the
    // strip's full width. Signature and date take half of parte each.
    b.Box(R(x + 29, 0, 32, parte / 2), 0.2);
    b.Rotated(R(x + 31, 2, 10, parte / 2 - 4), Arial(7), "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 90, Align::Left);
    b.Box(R(x + 29, parte / 2, 32, parte / 2), 0.2);
    b.Rotated(R(x + 31, parte / 2 + 2, 10, parte / 2 - 4), Arial(7), "DATA DE RECEBIMENTO", 90, Align::Left);
    // The number box takes the length left after parte, over the whole 61 units. Its three texts
    // lie side by side at 6, 22 and 40, with 4 free at both ends.
    b.Box(R(x, parte, 61, h - parte), 0.2);
    b.Rotated(R(x + 40, parte + 4, 18, h - parte - 8), Arial(13, true), "NF-e", 90);
    b.Rotated(R(x + 22, parte + 4, 14, h - parte - 8), Arial(9), numero, 90);
    b.Rotated(R(x + 6, parte + 4, 14, h - parte - 8), Arial(9), serie, 90);
  };
}

}  // namespace quinvo::prints::bandas_rtc
