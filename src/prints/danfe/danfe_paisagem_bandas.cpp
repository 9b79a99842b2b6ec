// The landscape DANFE's bands, as tables of fields.
#include "prints/danfe/danfe_paisagem_bandas.h"

#include <algorithm>
#include <cmath>

#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"
#include "dfe/validators/formatters.h"
#include "nfe/codes/conversions.h"
#include "prints/danfe/danfe_desenho.h"
#include "prints/danfe/danfe_paisagem.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints::paisagem {

using namespace desenho;
using bandas::Banda;
using bandas::Campo;
using bandas::Medida;
using bandas::Mm;

namespace {

// Page 1 gives up 57 + 16 = 73 units of width to these two panels. Leiaute::Primeira and
// CamposCanhoto both work from them, so a new value moves the bands and the stub together.
constexpr double kCanhoto = 57, kDivisao = 16;  // stub and cut-line panels
// Cell rows start this far inside their box, and several fixed column positions below count it in.
// A change here therefore also needs the literal widths in BandaImposto checked.
constexpr double kFaixa = 32;                   // rotated title strip of every box
constexpr report::Rgb kCinza = 0xDDDDDD;
constexpr report::Rgb kVermelho = 0xFF0000;
constexpr report::Rgb kCinzaMarca = 0x909090;

using Campos = std::vector<Campo>;
using Ptr = std::shared_ptr<const Leiaute>;

// ---- Fields in design units ----------------------------------------------------------------------

Medida P(double v) { return Mm(U(v)); }

// The boxes: a thin frame with round corners.
Campo Caixa(double x, double y, double w, double h) {
  Campo c = bandas::Caixa(P(x), P(y), P(w), P(h));
  c.pena = 0.25;
  c.raio = 0.8;
  return c;
}
// Square-cornered counterpart of Caixa, for frames that sit inside or against other lines.
Campo Moldura(double x, double y, double w, double h) {
  Campo c = bandas::Caixa(P(x), P(y), P(w), P(h));
  c.pena = 0.25;
  return c;
}
// A plain fill has no frame of its own. Callers either add it before the frame and text that stand
// on it or inset it so that it stays clear of the lines around it.
Campo Fundo(double x, double y, double w, double h, report::Rgb cor) {
  Campo c = bandas::Novo(bandas::Tipo::Preenchido, P(x), P(y), P(w), P(h));
  c.cor = cor;
  return c;
}
Campo Texto(double x, double y, double w, double h, const Font& f, std::string s, Align a = Align::Left,
            VAlign v = VAlign::Top, report::Rgb cor = report::kBlack) {
  Campo c = bandas::Texto(P(x), P(y), P(w), P(h), f, std::move(s), a);
  c.vertical = v;
  c.cor = cor;
  return c;
}
Campo Memo(double x, double y, double w, double h, const Font& f, std::string s, Align a = Align::Left,
           report::Rgb cor = report::kBlack) {
  Campo c = bandas::Memo(P(x), P(y), P(w), P(h), f, std::move(s), a);
  c.cor = cor;
  return c;
}
// The text is turned by 90 degrees and so runs along h. Callers must fit or cut a string against
// h, while w only has to hold the height of one line.
Campo Girado(double x, double y, double w, double h, const Font& f, std::string s, Align a = Align::Center) {
  return bandas::Girado(P(x), P(y), P(w), P(h), f, std::move(s), 90, a);
}
Campo VLinha(double x, double y, double h) { return bandas::Linha(P(x), P(y), Mm(0), P(h)); }
Campo HLinha(double x, double y, double w) { return bandas::Linha(P(x), P(y), P(w), Mm(0)); }
// The field shares ownership of the image, so the picture lives as long as the band that prints
// it.
Campo Imagem(double x, double y, double w, double h, std::shared_ptr<const QImage> img, bool proporcao = true) {
  Campo c = bandas::Novo(bandas::Tipo::Imagem, P(x), P(y), P(w), P(h));
  c.imagem = std::move(img);
  c.manterProporcao = proporcao;
  return c;
}
Campo Barras(double x, double y, double w, double h, const std::string& dados) {
  return bandas::Codigo128(P(x), P(y), P(w), P(h), bandas::Fixo(dados));
}

// A band's tables for page 1 and for the pages after it; `seguinte` tells
// the table which one it is building.
template <class F>
Campos PorPagina(const Leiaute& t, F tabela) {
  // The table function runs twice right here, once per page geometry, and each field is tagged
  // with the pages it belongs to. Callers may therefore capture locals by reference in the table
  // itself. Rules stored inside a field run later, when the band is drawn, and need their own
  // copies or a shared pointer.
  Campos out;
  auto marcar = [&out](Campos cs, bool seguinte) {
    for (Campo& c : cs)
      out.push_back(bandas::Quando(std::move(c), [seguinte](const BandCtx& x) { return (x.page > 1) == seguinte; }));
  };
  marcar(tabela(t.Primeira(), false), false);
  marcar(tabela(t.Seguintes(), true), true);
  return out;
}

// The height is in millimetres, so callers convert with U first. Detail bands pass 0 and set
// alturaDe afterwards, because their height depends on the row and the page.
Banda Nova(BandKind k, std::string nome, double alturaMm, Campos campos, bool soPrimeira = false) {
  Banda b;
  b.tipo = k;
  b.nome = std::move(nome);
  b.altura = alturaMm;
  b.campos = std::move(campos);
  b.soPrimeiraPagina = soPrimeira;
  return b;
}

// One cell of a row: caption, value, width (0: to the box's right edge).
struct Celula {
  std::string legenda;
  std::string valor;
  double largura;
  Align alinhamento = Align::Left;
};

// A row of cells from x to the right edge: captions 1 below the row's top,
// values with their bottom on the row's bottom line. Captions and values stand
// 2 after their divider and end 2 before the next unless given otherwise.
struct Recuos {
  // Only the caption's left side can be moved; its gap at the right stays 2. For values both sides
  // can be set.
  double legenda = 2, valor = 2, valorFim = 2;
};
// Walks from left to right, moving x by each cell's width. A divider is drawn before every cell
// but the first, so the outer lines must come from the caller's box or title strip.
void Celulas(const Leiaute& t, Campos& out, double x, double y, double direita, double h,
             const std::vector<Celula>& cs, Recuos r = {}) {
  for (size_t i = 0; i < cs.size(); ++i) {
    const auto& c = cs[i];
    // The last cell runs to the right edge whatever width it was given, which absorbs rounding and
    // the extra width of later pages. For instance 332 and 332 in a row of 997 leave 333 for the
    // third cell.
    double w = c.largura > 0 && i + 1 < cs.size() ? c.largura : direita - x;
    if (i > 0) out.push_back(VLinha(x, y, h));
    out.push_back(Texto(x + r.legenda, y + 1, w - r.legenda - 2, 9, t.fLegenda, c.legenda));
    const double vw0 = w - r.valor - r.valorFim;
    // Only left-aligned values give up t.pdf of their width. Narrowing a centred or right-aligned
    // box would shift its text.
    double vw = c.alinhamento == Align::Left ? vw0 - t.pdf : vw0;
    out.push_back(Texto(x + r.valor, y + h - 15, vw, 14, t.fValor, c.valor, c.alinhamento, VAlign::Bottom));
    x += w;
  }
}

// The rotated title strip at a box's left; the titles shrink to the box's
// height instead of losing letters.
void Titulo(const Leiaute& t, Campos& out, double x, double y, double h, const std::string& t1,
            const std::string& t2 = {}, double topo = 1, double menos = 3) {
  out.push_back(VLinha(x + kFaixa, y, h));
  // Starts at the strip's label font and drops half a point at a time until the text fits the box
  // height less `menos`, stopping at 3 points at the latest. A box of 27 units leaves 24 for the
  // title. Each of two titles is sized alone, so a short one can stay larger than its neighbour.
  auto caber = [&](const std::string& s) {
    Font f = t.fRotulo;
    while (f.points > 3 && TextEngine::Width(s, f) > U(h - menos)) f.points -= 0.5;
    return f;
  };
  // A single title stands in the middle of the 32-wide strip, from 8 to 24. Two titles share it as
  // 2 to 16 and 15 to 29.
  if (t2.empty()) {
    out.push_back(Girado(x + 8, y + topo, 16, h - menos, caber(t1), t1));
  } else {
    out.push_back(Girado(x + 2, y + topo, 14, h - menos, caber(t1), t1));
    out.push_back(Girado(x + 15, y + topo, 14, h - menos, caber(t2), t2));
  }
}

// A number of "0" stands for no number and is left out together with its comma. The caller chooses
// what goes before the complement: "Rua A", "10", "Sala 2" and " - " give "Rua A, 10 - Sala 2".
std::string Endereco(const std::string& lgr, const std::string& nro, const std::string& cpl, const char* antesCpl) {
  return lgr + (nro != "0" ? ", " + nro : "") + (!cpl.empty() ? antesCpl + cpl : "");
}

// ---- Issuer, DANFE and key -----------------------------------------------------------------------

// The issuer's name and, under the lines it takes, the address.
void DesenharNomeEEndereco(const Leiaute& t, BandPainter& b, double x0, double mx, double mw) {
  const auto& d = t.d;
  const auto& emi = t.n.Emit;
  Font fNome = t.Fonte(desenho::TamanhoAjustado(d.Fonte().TamanhoFonteRazaoSocial), true);
  // Memo returns the height the wrapped name took, in millimetres, hence the division by U(1)
  // further down. A name 24 units high leaves the address at 38, since 12 + 24 + 2 = 38; one of 36
  // units pushes it down to 50.
  double hn = b.Memo(R(x0 + mx, 12, mw, 26), fNome, d.ManterNomeImpresso(emi.xNome, emi.xFant), Align::Center);
  const auto& a = emi.EnderEmit;
  std::string l1 = Aparar(a.xLgr) + (a.nro != "0" ? ", " + a.nro : "") + " " + Aparar(a.xCpl) +
                   " - " + Aparar(a.xBairro) + " CEP:" + dfe::FiscValidador::FormatarCEPInt(a.CEP) + " - " + a.xMun +
                   " - " + a.UF;
  std::string texto = l1;
  // Telephone, site and e-mail each bring their own line break, so one that is empty leaves no
  // blank line in the centred block.
  if (!Aparar(a.fone).empty()) texto += "\r\nTEL: " + dfe::FiscValidador::FormatarFone(a.fone);
  if (!d.Site.empty()) texto += "\r\n" + d.Site;
  if (!d.Email.empty()) texto += "\r\n" + d.Email;
  int tam = d.Fonte().TamanhoFonteEndereco > 0 ? d.Fonte().TamanhoFonteEndereco : 7;
  // Regular, bold with Negrito, as the value labels.
  b.Memo(R(x0 + mx, std::max(38.0, 12 + hn / U(1) + 2), mw, 105 - 38 - 15), t.Fonte(tam, d.Fonte().Negrito), texto,
         Align::Center);
}

// Has three outcomes: nothing at all when t.pre is off, an expanded logo alone, or an optional
// small logo with name and address beside it. It takes the shared pointer because the last case
// stores a rule that runs after this call.
void CamposLogoEEmitente(const Ptr& p, Campos& out, double x0) {
  const Leiaute& t = *p;
  if (!t.pre) return;
  auto& d = t.d;
  if (t.logo && d.ExpandeLogoMarca) {
    const auto& cfg = d.ExpandeLogoMarcaConfig();
    bool proporcao = true, natural = false;
    TDFeReportFortes::ModoLogo(cfg, proporcao, natural);
    // One positive measure is enough to select the configured rectangle, and all four values are
    // then used as they are. Otherwise the logo gets 450 by 81, nearly the whole 465-wide issuer
    // box.
    if (cfg.Altura > 0 || cfg.Esquerda > 0 || cfg.Topo > 0 || cfg.Largura > 0)
      out.push_back(Imagem(x0 + cfg.Esquerda, cfg.Topo, cfg.Largura, cfg.Altura, t.logo, proporcao));
    else
      out.push_back(Imagem(x0 + 8, 16, 450, 81, t.logo, proporcao));
    // back() is the image pushed by either branch, so nothing may be pushed in between. The return
    // leaves out name and address, whose place the expanded logo covers.
    out.back().tamanhoNatural = natural;
    return;
  }
  // Without a logo the address takes the name's place and width, as with one.
  const double mx = 116, mw = 342;
  if (t.logo) out.push_back(Imagem(x0 + 8, 16, 89, 81, t.logo));
  // The address can only be placed once the name has been wrapped, so both are drawn by a rule at
  // print time. The rule holds its own copy of p, which keeps the layout alive until then.
  out.push_back(bandas::Regra([p, x0, mx, mw](BandPainter& b, BandCtx&) { DesenharNomeEEndereco(*p, b, x0, mx, mw); }));
}

// t.pre governs the frames and fixed captions only. The operation digit, number, series and sheet
// count are variable data and print in both cases, at the same positions.
void CamposDANFE(const Leiaute& t, Campos& out, double xd) {
  if (t.pre) {
    out.push_back(Caixa(xd, 0, 145, 105));
    out.push_back(Texto(xd, 3, 145, 18, t.Untagged(12, true), "DANFE", Align::Center));
    out.push_back(Texto(xd, 21, 145, 10, t.Fonte(6.5, true), "DOCUMENTO AUXILIAR DA", Align::Center));
    out.push_back(Texto(xd, 30, 145, 10, t.Fonte(6.5, true), "NOTA FISCAL ELETRÔNICA", Align::Center));
    out.push_back(Texto(xd + 10, 44, 80, 11, t.Untagged(8), "0 - ENTRADA"));
    out.push_back(Texto(xd + 10, 55, 80, 11, t.Untagged(8), "1 - SAÍDA"));
    out.push_back(Moldura(xd + 105, 43, 25, 25));
  }
  out.push_back(Texto(xd + 105, 43, 25, 25, t.Untagged(12, true), dfe::TipoNFeToStr(t.n.Ide.tpNF), Align::Center,
                      VAlign::Middle));
  // Courier prints the number two sizes smaller and one unit lower.
  const bool courier = t.d.Fonte().Nome == nfCourierNew;
  out.push_back(Texto(xd, courier ? 70 : 69, 145, 12, t.Fonte(courier ? 6 : 8, true), t.E.numero, Align::Center));
  out.push_back(Texto(xd, 80, 145, 12, t.Untagged(8.5), t.E.serie, Align::Center));
  // A page total that is not positive falls back to the current page, so page 2 reads "FL. 2/2"
  // and not "FL. 2/0". The text is a function because the page is known only while drawing.
  auto folha = [](const BandCtx& c) {
    return "FL. " + std::to_string(c.page) + "/" + std::to_string(c.pages > 0 ? c.pages : c.page);
  };
  out.push_back(bandas::Valor(P(xd), P(91), P(145), P(12), t.Untagged(8), folha, Align::Center));
}

// The key box: the barcode and the portal lines move by half of what the box grows.
void CamposChave(const Leiaute& t, Campos& out, double x0, double w) {
  const auto& E = t.E;
  // The key box starts where the issuer (465) and DANFE (145) boxes end, and takes the rest of the
  // width. With 997 units on page 1, later pages have 997 + 73 = 1070. There w is 73, the box is
  // 460 wide and its contents move right by floor(73 / 2) = 36.
  const double xk = x0 + 610, wk = 387 + w, meio = std::floor(w / 2);
  if (t.pre) {
    out.push_back(Caixa(xk, 0, wk, 105));
    out.push_back(HLinha(xk, 40, wk));
    out.push_back(HLinha(xk, 66, wk));
    out.push_back(Texto(xk + 4, 41, 200, 9, t.fLegenda, "CHAVE DE ACESSO"));
  }
  out.push_back(Barras(x0 + 680 + meio, 3, 254, 35, E.chave));
  Font fChave = t.fValor;  // the value font: regular, bold only with Negrito
  // Shrinks one size at a time while the text, from its left in the key box, leaves less than 10 to spare.
  while (fChave.points > 4 && U(16 + meio) + TextEngine::Width(E.chaveFormatada, fChave) + U(10) > U(wk))
    fChave.points -= 1;
  out.push_back(Texto(xk + 16 + meio, 49, 354, 16, fChave, E.chaveFormatada, Align::Center, VAlign::Middle));
  // The status text lies across the barcode: it runs from 9 to 33, inside the bars' 3 to 38. It
  // therefore has to come after the barcode in the list.
  if (!E.xMotivo.empty())
    out.push_back(Texto(xk + 10 + meio, 9, 366, 24, t.Untagged(14, true), E.xMotivo, Align::Center, VAlign::Middle,
                        kVermelho));
  // The second barcode fills the height from 70 to 103, where the two portal lines would stand, so
  // only one of the two is printed.
  if (!E.chaveContingencia.empty()) {
    out.push_back(Barras(x0 + 665, 70, 286, 33, E.chaveContingencia));
  } else {
    if (E.portal1)
      out.push_back(Texto(xk + 16 + meio, 70, 354, 14, t.Fonte(8),
                          "Consulta de autenticidade no portal nacional da NF-e", Align::Center));
    if (E.portal2)
      out.push_back(Texto(xk + 16 + meio, 85, 354, 14, t.Fonte(8),
                          TfrlDANFeRLRetrato::EnderecoPortal + " ou no site da Sefaz autorizadora", Align::Center));
  }
}

Banda BandaEmitente(const Ptr& p) {
  const Leiaute& t = *p;
  const double H = t.H;
  // The upper boxes take 105, the lower box starts one unit below them and is 2H + 1 high, and one
  // unit is left under it. With H = 24 the band is 105 + 49 + 2 = 156 and the lower box ends at
  // 155.
  const double alturaEmitente = 105 + (2 * H + 1) + 2;
  return Nova(BandKind::Header, "rlbEmitente", U(alturaEmitente), PorPagina(t, [&](const Geo& g, bool) {
                Campos out;
                const double x0 = g.x0, L = g.L;
                const double w = L - 997;  // what later pages add to the key and the lower rows
                if (t.pre) out.push_back(Caixa(x0, 0, 465, 105));
                CamposLogoEEmitente(p, out, x0);
                CamposDANFE(t, out, x0 + 465);
                CamposChave(t, out, x0, w);
                // Lower rows: nature of operation and protocol, the registrations.
                const double y0 = 105 + 1;
                out.push_back(Caixa(x0, y0, L, 2 * H + 1));
                out.push_back(HLinha(x0, y0 + H, L));
                // Later pages widen the box and its line; the dividers stay where they are.
                std::vector<Celula> l1 = {{"NATUREZA DE OPERAÇÃO", t.n.Ide.natOp, 636}};
                if (t.E.protocoloVisivel) l1.push_back({t.E.protocoloDescricao, t.E.protocoloValor, 0, Align::Center});
                else out.push_back(VLinha(x0 + 636, y0, H));  // the protocol row hides, its divider stays
                // A lone cell would stretch to the right edge given here. Without the protocol
                // that edge must be 636, or the nature of operation would run past the divider
                // drawn above.
                Celulas(t, out, x0, y0, l1.size() > 1 ? x0 + L : x0 + 636, H, l1);
                const auto& emi = t.n.Emit;
                // The bottom row is H + 1 high because the box is 2H + 1. Values are placed from
                // the row's bottom, so they follow that extra unit.
                Celulas(t, out, x0, y0 + H, x0 + L, H + 1,
                        {{"INSCRIÇÃO ESTADUAL", emi.IE, 332},
                         {"INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", emi.IEST, 332},
                         {"CNPJ", dfe::FiscValidador::FormatarCNPJouCPF(emi.CNPJCPF), 0, Align::Center}});
                return out;
              }));
}

// ---- Recipient, pickup and delivery --------------------------------------------------------------

Banda BandaDestinatario(const Leiaute& t) {
  const double H = t.H;
  return Nova(BandKind::Title, "rlbDestinatario", U(3 * H + 1 + 2), PorPagina(t, [&](const Geo& g, bool) {
                Campos out;
                const double x0 = g.x0, L = g.L;
                const auto& n = t.n;
                const auto& dst = n.Dest;
                const auto& e = dst.EnderDest;
                out.push_back(Caixa(x0, 0, L, 3 * H + 1));
                Titulo(t, out, x0, 0, 3 * H + 1, "DESTINATÁRIO", "/ REMETENTE");
                const double x = x0 + kFaixa, dir = x0 + L;
                out.push_back(HLinha(x, H, L - kFaixa));
                out.push_back(HLinha(x, 2 * H, L - kFaixa));
                // A foreign identification wins over the CNPJ or CPF and prints exactly as
                // entered, since the formatter is meant for Brazilian numbers.
                std::string doc =
                    !dst.idEstrangeiro.empty() ? dst.idEstrangeiro : dfe::FiscValidador::FormatarCNPJouCPF(dst.CNPJCPF);
                // Left edge of the 108-wide date and time column, shared by all three rows so that
                // their last dividers line up. The first cell of each row takes whatever remains:
                // in a box of 997 that is 725, 583 and 507.
                const double ultima = dir - 108;
                Celulas(t, out, x, 0, dir, H,
                        {{"NOME / RAZÃO SOCIAL", dst.xNome, ultima - 132 - x},
                         {"CNPJ / CPF", doc, 132, Align::Center},
                         {"DATA DA EMISSÃO", TextoData(n.Ide.dEmi), 0}});
                Celulas(t, out, x, H, dir, H,
                        {{"ENDEREÇO", Endereco(e.xLgr, e.nro, e.xCpl, " "), ultima - 194 - 80 - x},
                         {"BAIRRO / DISTRITO", e.xBairro, 194},
                         {"CEP", dfe::FiscValidador::FormatarCEPInt(e.CEP), 80, Align::Center},
                         {"DATA SAÍDA / ENTRADA", TextoData(dfe::DateOf(n.Ide.dSaiEnt)), 0}});
                // Version 2.0 keeps the departure time in a field of its own, while the others
                // carry it inside the departure date. Hora blanks midnight, so a date without a
                // time prints no hour.
                std::string hora = n.infNFe.Versao == 2.0 ? Hora(n.Ide.hSaiEnt) : Hora(n.Ide.dSaiEnt);
                Celulas(t, out, x, 2 * H, dir, H + 1,
                        {{"MUNICÍPIO", e.xMun, ultima - 171 - 47 - 132 - x},
                         {"FONE / FAX", dfe::FiscValidador::FormatarFone(e.fone), 171},
                         {"UF", e.UF, 47},
                         {"INSCRIÇÃO ESTADUAL", dst.IE, 132},
                         {"HORA DA SAÍDA", hora, 0}});
                return out;
              }));
}

// The pickup or the delivery place; printed when it has an address.
Banda BandaLocal(const Leiaute& t, const char* nome, const char* tit, const nfe::TLocal& l) {
  // With H = 30 the rows need 63 units and the band stays at 66; with H = 34 it grows to 71.
  const double H = t.H;
  // The band keeps its design height; taller rows make it taller.
  Banda b = Nova(BandKind::Title, nome, U(std::max(66.0, 2 * H + 1 + 2)), PorPagina(t, [&](const Geo& g, bool) {
                   Campos out;
                   const double x0 = g.x0, L = g.L;
                   out.push_back(Caixa(x0, 0, L, 2 * H + 1));
                   Titulo(t, out, x0, 0, 2 * H + 1, "INFORMAÇÕES", tit);
                   const double x = x0 + kFaixa, dir = x0 + L;
                   out.push_back(HLinha(x, H, L - kFaixa));
                   // The fixed widths are subtracted up front so that the first cell gets the
                   // spare room, and the last one ends up with exactly the amount set aside for
                   // it. In a box of 997 the name gets 530 and the telephone 171; below, the
                   // address gets 434 and the state 47.
                   Celulas(t, out, x, 0, dir, H,
                           {{"NOME / RAZÃO SOCIAL", l.xNome, dir - x - 132 - 132 - 171},
                            {"CNPJ / CPF", dfe::FiscValidador::FormatarCNPJouCPF(l.CNPJCPF), 132, Align::Center},
                            {"INSCRIÇÃO ESTADUAL", l.IE, 132},
                            {"TELEFONE / FAX", dfe::FiscValidador::FormatarFone(l.fone), 0}});
                   Celulas(t, out, x, H, dir, H + 1,
                           {{"ENDEREÇO", Endereco(l.xLgr, l.nro, l.xCpl, " - "), dir - x - 194 - 80 - 210 - 47},
                            {"BAIRRO / DISTRITO", l.xBairro, 194},
                            {"CEP", dfe::FiscValidador::FormatarCEPInt(l.CEP), 80, Align::Center},
                            {"MUNICÍPIO", l.xMun, 210},
                            {"UF", l.UF, 0, Align::Center}});
                   return out;
                 }));
  // The address is tested when the band is about to print. The place is held by reference, so the
  // invoice must live until the report has been built.
  b.quando = [&l](BandCtx&) { return !l.xLgr.empty(); };
  return b;
}

// ---- Invoice, duplicates and payments ------------------------------------------------------------

Banda BandaFatura(const Leiaute& t) {
  const double H = t.H;
  return Nova(BandKind::Title, "RLBFaturaReal", U(1 + H + 4 + 2), PorPagina(t, [&](const Geo& g, bool) {
                Campos out;
                const double x0 = g.x0, L = g.L;
                const auto& ide = t.n.Ide;
                const auto& fat = t.n.Cobr.Fat;
                // From version 4.0 on, the payment term is not printed here: the first cell turns
                // into a plain heading without a caption.
                const bool v4 = t.n.infNFe.Versao >= 4.0;
                const double y = 1, h = H + 4;
                out.push_back(Fundo(x0 + kFaixa, y, L - kFaixa, 11, kCinza));
                out.push_back(Caixa(x0, y, L, h));
                Titulo(t, out, x0, y, h, "FATURA");
                out.push_back(HLinha(x0 + kFaixa, y + 11, L - kFaixa));
                std::string pag = v4 ? "DADOS DA FATURA"
                                  : ide.indPag == nfe::TIndicadorPagamento::ipVista ? "PAGAMENTO À VISTA"
                                  : ide.indPag == nfe::TIndicadorPagamento::ipPrazo ? "PAGAMENTO A PRAZO"
                                                                                     : "OUTROS";
                // Each entry carries its left edge, caption and value. The 63 of the first one
                // also marks it as the payment cell in the loop below: it prints without an
                // invoice number and in bold. Moving that column means changing both tests with
                // it.
                struct C {
                  double x;
                  const char* leg;
                  std::string val;
                } cs[] = {{63, v4 ? "" : "PAGAMENTO", pag},
                          {300, "NÚMERO", fat.nFat},
                          {384, "VALOR ORIGINAL", fat.nFat.empty() ? "" : TextoMoeda(fat.vOrig)},
                          {518, "VALOR DESCONTO", fat.nFat.empty() ? "" : TextoMoeda(fat.vDesc)},
                          {642, "VALOR LÍQUIDO", fat.nFat.empty() ? "" : TextoMoeda(fat.vLiq)}};
                for (const auto& k : cs) {
                  // Without an invoice number the amounts would be captions over nothing, so the
                  // box keeps its first cell only.
                  if (fat.nFat.empty() && k.x > 63) continue;
                  out.push_back(Texto(x0 + k.x, y + 1, 120, 9, t.fLegenda, k.leg));
                  // The value's bottom on the row's bottom line.
                  out.push_back(Texto(x0 + k.x, y + h - 15, 120, 14, t.Fonte(7, k.x == 63), k.val, Align::Left,
                                      VAlign::Bottom));
                }
                return out;
              }));
}

// Draws one cell of a grid with its texts side by side, such as number, due date and value. The
// rule owns copies of the position, font and texts, because the table that made them is gone by
// the time it runs.
Campo CelulaDeGrade(double x, double y, double w, const Font& f, std::vector<std::string> valores) {
  return bandas::Regra(
      [=, valores = std::move(valores)](BandPainter& b, BandCtx&) { CelulaGrade(b, x, y, w, 11, f, valores); });
}

// Duplicates and payments: 5 cells a row, 15 at the most.
Banda BandaGrade(const Leiaute& t, const char* nome, const char* longo, const char* curto,
                 const std::vector<std::string>& legendas, const std::vector<std::vector<std::string>>& entradas) {
  // The full number of entries goes in and the cap of 15 is applied to the cells. Seven entries
  // give 2 rows, a box of 27 + 12 = 39, a band of 40 and the long title. Up to five fit one row of
  // 27, which is too low for the long title at a readable size.
  const int quantas = static_cast<int>(entradas.size());
  const auto q = TfrlDANFeRLPaisagem::CalcularAlturaQuadro(quantas);
  return Nova(BandKind::Title, nome, U(q.banda), PorPagina(t, [&](const Geo& g, bool) {
                Campos out;
                const double x0 = g.x0, L = g.L;
                out.push_back(Caixa(x0, 0, L, q.caixa));
                Titulo(t, out, x0, 0, q.caixa, q.curto ? curto : longo);
                // The five columns share what the title strip leaves: (997 - 32) / 5 = 193 on page
                // 1, and more on later pages.
                const double passo = (L - kFaixa) / 5;
                for (int k = 1; k < 5; ++k) out.push_back(VLinha(x0 + kFaixa + passo * k, 0, q.caixa));
                // No font of the band above the value size (regular, bold with Negrito).
                const double teto = desenho::TamanhoAjustado(t.d.Fonte().TamanhoFonteDemaisCampos, 1);
                auto limitada = [&](Font f) {
                  if (f.points > teto) f = t.Fonte(teto, t.d.Fonte().Negrito);
                  return f;
                };
                const Font fc = limitada(t.Fonte(6.5));
                // All five columns get their headings, even when there are fewer entries than
                // columns.
                for (int k = 0; k < 5; ++k)
                  out.push_back(CelulaDeGrade(x0 + kFaixa + passo * k, 2, passo, limitada(t.fLegenda), legendas));
                // Cells fill row by row. Entry 7 goes to column 7 % 5 = 2 and row 7 / 5 = 1, at 15
                // + 12 - 1 = 26 from the top. The list must hold at least q.celulas entries.
                for (int i = 0; i < q.celulas; ++i)
                  out.push_back(
                      CelulaDeGrade(x0 + kFaixa + passo * (i % 5), 15 + 12.0 * (i / 5) - 1, passo, fc, entradas[i]));
                return out;
              }));
}

void BandasCobranca(const Leiaute& t, std::vector<Banda>& out) {
  const auto& d = t.d;
  const auto& n = t.n;
  const auto& ide = n.Ide;
  const bool v4 = n.infNFe.Versao >= 4.0;
  // Before version 4.0 any payment term other than "others" is worth a box by itself. In the
  // remaining cases there must be an invoice number. The printer's own switch overrules both.
  const bool mostraFatura = d.ExibeCampoFatura &&
                            (!v4 && ide.indPag != nfe::TIndicadorPagamento::ipOutras ? true : !n.Cobr.Fat.nFat.empty());
  if (mostraFatura) out.push_back(BandaFatura(t));
  if (n.Cobr.Dup.Count() > 0 && d.ExibeCampoDuplicata) {
    std::vector<std::vector<std::string>> cel;
    for (int i = 0; i < std::min(n.Cobr.Dup.Count(), 15); ++i) {
      const auto& dup = n.Cobr.Dup.Items(i);
      cel.push_back({dup.nDup, TextoData(dup.dVenc), TextoMoeda(dup.vDup)});
    }
    // Only the first 15 get texts, but the list is stretched back to the real count so that
    // BandaGrade sees how many there are. With 20 duplicates the last 5 entries are empty and are
    // never read.
    cel.resize(n.Cobr.Dup.Count());
    out.push_back(BandaGrade(t, "rlbFatura", "DUPLICATA", "DUPL", {"Nº DUPLICATA", "VENC.", "VALOR"}, cel));
  }
  // Payments get a box here only when the printer asks for the framed form. The list is capped and
  // stretched as for the duplicates.
  if (d.ExibeCampoDePagamento == eipQuadro && n.pag.Count() > 0) {
    std::vector<std::vector<std::string>> cel;
    for (int i = 0; i < std::min(n.pag.Count(), 15); ++i) {
      const auto& p = n.pag.Items(i);
      cel.push_back({nfe::TipoPagamentoToDescricao(p.tPag, p.xPag), TextoMoeda(p.vPag)});
    }
    cel.resize(n.pag.Count());
    out.push_back(BandaGrade(t, "rlbPagamentoReal", "PAGAMENTO", "PAGT", {"DESCRIÇÃO", "VALOR"}, cel));
  }
}

// ---- Tax totals and transport --------------------------------------------------------------------

Banda BandaImposto(const Leiaute& t) {
  const double H = t.H;
  return Nova(BandKind::Title, "rlbImposto", U(2 * H + 2), PorPagina(t, [&](const Geo& g, bool) {
                Campos out;
                const double x0 = g.x0, L = g.L;
                const auto& tot = t.n.Total.ICMSTot;
                out.push_back(Caixa(x0, 0, L, 2 * H + 1));
                // Highlights the invoice total. The fill starts right of the last divider (789)
                // and below the row line, and ends one unit inside the box at the right and
                // bottom, so it covers none of the lines around it.
                out.push_back(Fundo(x0 + 790, H + 1, L - 791, H - 1, kCinza));
                Titulo(t, out, x0, 0, 2 * H + 1, "CÁLCULO", "DO IMPOSTO");
                out.push_back(HLinha(x0 + kFaixa, H, L - kFaixa));
                // The approximate taxes take a sixth column, so they need both an amount above
                // zero and the matching print setting.
                const bool aprox = double(tot.vTotTrib) > 0 && t.d.ImprimeTributos == trbNormal;
                std::vector<Celula> l1 = {{"BASE DE CÁLCULO DO ICMS", TextoMoeda(tot.vBC), 0, Align::Right},
                                          {"VALOR DO ICMS", TextoMoeda(tot.vICMS), 0, Align::Right},
                                          {"BASE CÁLC. ICMS SUBSTITUIÇÃO", TextoMoeda(tot.vBCST), 0, Align::Right},
                                          {"VALOR DO ICMS SUBSTITUIÇÃO", TextoMoeda(tot.vST), 0, Align::Right}};
                if (aprox) l1.push_back({"VALOR APROXIMADO DOS TRIBUTOS", TextoMoeda(tot.vTotTrib), 0, Align::Right});
                l1.push_back({"VALOR TOTAL DOS PRODUTOS", TextoMoeda(tot.vProd), 0, Align::Right});
                // The row's dividers: 219, 409, 599 and 789; with the approximate taxes
                // 182, 334, 486, 638 and 789.
                const std::vector<double> xs =
                    aprox ? std::vector<double>{182, 334, 486, 638, 789} : std::vector<double>{219, 409, 599, 789};
                // The dividers are measured from the box's left edge, so the first width leaves
                // out the title strip: 219 - 32 = 187, then 409 - 219 = 190. The last cell keeps 0
                // and runs to the edge. The list must hold one divider fewer than there are cells,
                // which is why both lists change with `aprox`.
                for (size_t i = 0; i + 1 < l1.size(); ++i) l1[i].largura = xs[i] - (i ? xs[i - 1] : kFaixa);
                // Captions 3 after their divider; values 7 after it, ending 3 before the next.
                Celulas(t, out, x0 + kFaixa, 0, x0 + L, H, l1, {3, 7, 3});
                // The widths add up to 757; with the strip's 32 the last divider falls on 789, the
                // same as in the row above and just before the grey fill.
                std::vector<Celula> l2 = {{"VALOR DO FRETE", TextoMoeda(tot.vFrete), 151, Align::Right},
                                          {"VALOR DO SEGURO", TextoMoeda(tot.vSeg), 152, Align::Right},
                                          {"DESCONTO", TextoMoeda(tot.vDesc), 151, Align::Right},
                                          {"OUTRAS DESPESAS ACESSÓRIAS", TextoMoeda(tot.vOutro), 152, Align::Right},
                                          {"VALOR DO IPI", TextoMoeda(tot.vIPI), 151, Align::Right}};
                l2.push_back({"VALOR TOTAL DA NOTA", TextoMoeda(tot.vNF), 0, Align::Right});
                Celulas(t, out, x0 + kFaixa, H, x0 + L, H + 1, l2);
                return out;
              }));
}

// The volumes: one line of each column per volume.
void CamposVolumes(const Leiaute& t, Campos& out, double x, double dir, double extra) {
  const auto& tr = t.n.Transp;
  const double alturaVol = 12, t3 = 2 * t.H;
  // The 0 stands for the rest of the row. The five fixed columns end at 32 + 780 = 812 from the
  // box's left, which leaves 185 for the net weight in a box of 997.
  const double larg[] = {110, 180, 180, 160, 150, 0};
  const char* cs[] = {"QUANTIDADE", "ESPÉCIE", "MARCA", "NUMERAÇÃO", "PESO BRUTO (Kg)", "PESO LÍQUIDO (Kg)"};
  double xc = x;
  for (int i = 0; i < 6; ++i) {
    double w = larg[i] > 0 ? larg[i] : dir - xc;
    // The divider starts at the third row and reaches the bottom of the box: 2H + (H + 2 + extra)
    // is the box height BandaTransporte uses.
    if (i > 0) out.push_back(VLinha(xc, t3, t.H + 2 + extra));
    out.push_back(Texto(xc + 2, t3 + 1, w - 4, 9, t.fLegenda, cs[i]));
    for (int j = 0; j < tr.Vol.Count(); ++j) {
      const auto& v = tr.Vol.Items(j);
      // A quantity of zero prints blank, as the weights do, so a volume that has only a kind or
      // brand shows no stray zeros.
      std::string vs[] = {v.qVol > 0 ? std::to_string(v.qVol) : "", v.esp, v.marca, v.nVol, Peso(v.pesoB),
                          Peso(v.pesoL)};
      Align a = i == 0 || i >= 4 ? Align::Right : Align::Left;
      // Line j starts 12 * j below the first one. BandaTransporte reserves the height with its own
      // copy of the 12, so the two constants must change together.
      out.push_back(Texto(xc + 2, t3 + 12 + alturaVol * j, w - 4, alturaVol, t.fValor, vs[i], a));
    }
    xc += w;
  }
}

Banda BandaTransporte(const Leiaute& t) {
  const double H = t.H;
  const auto& tr = t.n.Transp;
  const int volumes = tr.Vol.Count();
  const double alturaVol = 12;
  // The third row already has room for one volume, so only the further ones add height: three
  // volumes make the band 24 units taller, and none or one leave it as it is.
  const double extra = volumes > 1 ? alturaVol * (volumes - 1) : 0;
  return Nova(BandKind::Title, "rlbTransp", U(3 * H + 2 + extra + 2), PorPagina(t, [&](const Geo& g, bool) {
                Campos out;
                const double x0 = g.x0, L = g.L;
                const auto& tp = tr.Transporta;
                const double hb = 3 * H + 2 + extra;
                out.push_back(Caixa(x0, 0, L, hb));
                Titulo(t, out, x0, 0, hb, "TRANSPORTADOR", "VOL. TRANSP.");
                const double x = x0 + kFaixa, dir = x0 + L;
                out.push_back(HLinha(x, H, L - kFaixa));
                out.push_back(HLinha(x, 2 * H, L - kFaixa));
                bool ok = false;
                // The wording of the freight modes depends on the layout version, so the number
                // from the invoice is converted to the version type first.
                auto versao = nfe::DblToVersaoDF(ok, t.n.infNFe.Versao);
                std::string doc = Aparar(tp.CNPJCPF).empty() ? "" : dfe::FiscValidador::FormatarCNPJouCPF(tp.CNPJCPF);
                // The first five widths add up to 760, and so do the first three of the address
                // row below. This puts the last divider of both rows on the same line.
                Celulas(t, out, x, 0, dir, H,
                        {{"RAZÃO SOCIAL", tp.xNome, 330},
                         {"FRETE POR CONTA", nfe::ModalidadeFreteToDescricao(tr.modFrete, versao), 170},
                         {"CÓDIGO ANTT", tr.veicTransp.RNTC, 110},
                         {"PLACA DO VEÍCULO", tr.veicTransp.placa, 110},
                         {"UF", tr.veicTransp.UF, 40},
                         {"CNPJ / CPF", doc, 0, Align::Center}});
                Celulas(t, out, x, H, dir, H,
                        {{"ENDEREÇO", tp.xEnder, 500},
                         {"MUNICÍPIO", tp.xMun, 220},
                         {"UF", tp.UF, 40},
                         {"INSCRIÇÃO ESTADUAL", tp.IE, 0}});
                CamposVolumes(t, out, x, dir, extra);
                return out;
              }));
}

// ---- Banners -------------------------------------------------------------------------------------

void BandasAvisos(const Leiaute& t, std::vector<Banda>& out) {
  const auto& E = t.E;
  if (E.bannerVisivel) {
    out.push_back(Nova(BandKind::ColumnHeader, "rlbCanceladaDenegada", U(30), PorPagina(t, [&](const Geo& g, bool) {
                         return Campos{Fundo(g.x0, 3, g.L, 24, 0x808080),
                                       Texto(g.x0, 3, g.L, 24, t.Untagged(12, true), E.banner, Align::Center,
                                             VAlign::Middle, report::kWhite)};
                       })));
  }
  if (E.avisoContingencia) {
    out.push_back(Nova(BandKind::ColumnHeader, "rlbAvisoContingencia", U(28), PorPagina(t, [&](const Geo& g, bool) {
                         // The banner's grey is its label's: 136 wide, growing with the text, centred.
                         const Font fAviso = t.Untagged(10, true);
                         // The text width is turned into whole design units, rounded up so that
                         // the grey never ends inside the last letter. The result is held between
                         // 136 and the band's width: a text 200 wide on a band of 997 gets a bar
                         // starting at 398.5.
                         const double texto = std::ceil(TextEngine::Width(E.textoAvisoContingencia, fAviso) / U(1));
                         const double w = std::min(g.L, std::max(136.0, texto));
                         return Campos{Fundo(g.x0 + (g.L - w) / 2, 1, w, 16, 0x808080),
                                       Texto(g.x0, 1, g.L, 16, fAviso, E.textoAvisoContingencia,
                                             Align::Center, VAlign::Middle, report::kWhite),
                                       Texto(g.x0, 17, g.L, 11, t.Untagged(6.5), E.linhaContingencia,
                                             Align::Center)};
                       })));
  }
}

// ---- Item grid: a left half (code, EAN, description) and a right half ----------------------------

struct Cab {
  // An empty l2 means a heading of one line, and the drawing code chooses font and position by
  // that.
  std::string l1, l2;
};

// Returns the headings in the order of t.colunas, one for each gap between two edges. CamposItem
// lists its values in this same order, so a new column has to be added in all three places.
std::vector<Cab> CabecalhosDireita(const Leiaute& t) {
  const auto& d = t.d;
  const auto& dir = t.colunas;
  const std::string descSup = d.ImprimeDescPorPercentual ? "PERC.(%)" : "VALOR";
  // The unit value (62 wide with the discount shown) and the total (43) take
  // one heading when their cells are wide enough: 62 and 53.
  const double larguraUnitario = t.comDesconto ? 62 : dir[5] - dir[4] - 4;
  const double larguraTotal = t.comDesconto ? 43 : dir[7] - dir[6] - 4;
  // With the discount shown the unit value has just its 62 and takes one line, while the total
  // with 43 is split into two. Without it the columns widen to 73 and 77, less 4 each, and both
  // headings fit on one line.
  const bool unitarioEmDuas = larguraUnitario < 62, totalEmDuas = larguraTotal < 53;
  // With net values the headings change places: the total column is called discount and the
  // discount column net. PreencherLinhas swaps the amounts under the same flag, so the two must
  // agree.
  return {{"NCM / SH", ""},
          {t.simples ? "CSOSN" : "CST", t.simples ? "/ CST" : ""},
          {"CFOP", ""},
          {"UNID.", ""},
          {dir[5] - dir[4] < 48 ? "QUANT." : "QUANTIDADE", ""},
          unitarioEmDuas ? Cab{"VALOR", "UNITÁRIO"} : Cab{"VALOR UNITÁRIO", ""},
          totalEmDuas ? Cab{"VALOR", t.totalLiquido ? "DESCONTO" : "TOTAL"}
                      : Cab{t.totalLiquido ? "DESCONTO" : "VALOR TOTAL", ""},
          {descSup, t.totalLiquido ? "LÍQUIDO" : "DESCONTO"},
          {"BASE", "CÁLC. ICMS"},
          {"VALOR", "I.C.M.S."},
          {"BASE CALC", "ICMS S.T."},
          {"VALOR", "ICMS S.T."},
          {"VALOR", "I.P.I."},
          {"ALÍQUOTAS", ""}};
}

// Draws the grid's heading panel from 12 to 35, with the section title above it. The code and
// description edges come from t.xEan and t.xDesc and the others from t.colunas; CamposItem uses
// the same ones, so headings and rows line up on either page width.
Campos CamposCabecalhoItens(const Leiaute& t, const Geo& g, bool seguinte) {
  Campos out;
  const std::vector<Cab> cabs = CabecalhosDireita(t);
  const auto& dir = t.colunas;
  const double x0 = g.x0, xm = x0 + t.Meio(g) + 1;
  const Font& f = t.fCabItem;
  out.push_back(Texto(x0, 1, g.L, 10, t.Fonte(7, true),
                      seguinte ? "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS" : "DADOS DO PRODUTO / SERVIÇOS"));
  out.push_back(Fundo(x0, 12, g.L, 23, kCinza));
  out.push_back(Moldura(x0, 12, g.L, 23));
  // "CSOSN" over "/ CST" prints at 4, "CST" at 5, whatever the font settings
  // (they are set after them).
  const Font fCsosn{f.family, 4, f.bold}, fCst{f.family, 5, f.bold};
  // One-line headings 3 below the panel's top (`baixo`: 8 below it); the
  // two-line unit value and total (`baixo`) with their lower line 10 below it.
  auto cabeca = [&](double x, double w, const std::string& l1, const std::string& l2, bool baixo = false) {
    // The special fonts are chosen by comparing the heading's text. Rewording "/ CST" or "CST" in
    // CabecalhosDireita would bring back the common heading font.
    if (!l2.empty()) {
      const Font& fl = l2 == "/ CST" ? fCsosn : f;
      const double y2 = baixo ? 22 : 23;
      out.push_back(Texto(x + 1, y2 - 9, w - 2, 9, fl, l1, Align::Center));
      out.push_back(Texto(x + 1, y2, w - 2, 9, fl, l2, Align::Center));
    } else {
      // One-line headings go through a memo so that a long one can wrap in a narrow column. Both
      // variants end at 33, two above the panel's bottom.
      out.push_back(Memo(x + 1, baixo ? 20 : 15, w - 2, baixo ? 13 : 18, l1 == "CST" ? fCst : f, l1, Align::Center));
    }
  };
  // Code columns under 114 wide get the abbreviated heading.
  cabeca(x0, t.xEan, t.cod < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO", "");
  out.push_back(VLinha(x0 + t.xEan, 12, 23));
  if (t.ean) {
    // 2 after the code's divider, 70 wide; its divider 2 after it.
    cabeca(x0 + t.xEan + 1, 72, "EAN", "");
    out.push_back(VLinha(x0 + t.xDesc, 12, 23));
  }
  // The heading runs from 2 after its divider to 3 before the NCM's divider
  // (the half's end + 1); from 129 wide it sits lower, on one line.
  const double wd = t.Meio(g) + 1 - 3 - (t.xDesc + 2);
  cabeca(x0 + t.xDesc + 1, wd + 2, wd < 73 ? "DESCR. PROD. / SERV." : "DESCRIÇÃO DO PRODUTO / SERVIÇO", "",
         wd >= 129);
  for (size_t i = 0; i + 1 < dir.size(); ++i) {
    double x = xm + dir[i], w = dir[i + 1] - dir[i];
    // A hidden discount column has equal edges, 349 and 349, and so no width. Skipping it avoids a
    // second divider on the same spot and keeps the other indices unchanged.
    if (w <= 0) continue;
    out.push_back(VLinha(x, 12, 23));
    // The last column holds two rates under one heading. It runs from 581 to 634 and is split at
    // 606, into 25 for ICMS and 28 for IPI. The 606 is written out here and in CamposItem, so
    // moving the column means changing both.
    if (i == 13) {
      out.push_back(Texto(x, 13, w, 9, f, "ALÍQUOTAS", Align::Center));
      out.push_back(HLinha(x, 23, w));
      out.push_back(VLinha(xm + 606, 23, 12));
      out.push_back(Texto(x, 24, 25, 9, f, "ICMS", Align::Center));
      out.push_back(Texto(xm + 606, 24, 28, 9, f, "IPI", Align::Center));
      continue;
    }
    // The unit value and total headings sit lower, on one line or two.
    cabeca(x, w, cabs[i].l1, cabs[i].l2, i == 5 || i == 6);
  }
  return out;
}

// The item description: from 2 after its line, the NCM's line less its own less 24 wide.
double LarguraDescricao(const Leiaute& t, const Geo& g) { return t.Meio(g) + 1 - t.xDesc - 24; }

// The row is as high as the longer of the wrapped description and the wrapped code, plus 2, and
// never lower than t.baseLinha. The other cells add no height. The result is in millimetres. The
// description is wrapped at the width CamposItem draws it with, which grows on later pages, so the
// same item may need fewer lines there.
double AlturaItem(const Leiaute& t, const Geo& g, const LinhaItem& l) {
  size_t nd = TextEngine::Wrap(l.descricao, t.fItem, U(LarguraDescricao(t, g))).size();
  size_t nc = TextEngine::Wrap(l.codigo, t.fItem, U(t.xEan - 4)).size();
  return std::max(U(t.baseLinha), TextEngine::LineHeight(t.fItem) * std::max(nd, nc) + U(2));
}

// Lines of an item row of height h (mm).
Campo VLinhaItem(double x, double h) { return bandas::Linha(P(x), Mm(0), Mm(0), Mm(h)); }
// x and w are design units, but h is the measured row height in millimetres and must not be
// converted again.
Campo MemoItem(double x, double w, double h, const Font& f, std::string s, Align a = Align::Left) {
  return bandas::Memo(P(x), Mm(0), P(w), Mm(h), f, std::move(s), a);
}

// One item row: every second row takes the highlight colour.
Campos CamposItem(const Leiaute& t, const Geo& g, const LinhaItem& l, double h, int linha) {
  Campos out;
  const auto& d = t.d;
  const auto& dir = t.colunas;
  const double x0 = g.x0, xm = x0 + t.Meio(g) + 1;
  const Font& f = t.fItem;
  // linha counts from 0 over the whole invoice, so items 2, 4 and so on are coloured, and the
  // pattern carries on across a page break. The fill comes first so that the lines and texts stand
  // on it.
  if (d.AlternaCoresProdutos && linha % 2 == 1) {
    Campo c = bandas::Novo(bandas::Tipo::Preenchido, P(x0), Mm(0), P(g.L), Mm(h));
    c.cor = t.corDestaque;
    out.push_back(c);
  }
  out.push_back(VLinhaItem(x0, h));
  out.push_back(MemoItem(x0 + 1, t.xEan - 2, h, f, l.codigo));
  out.push_back(VLinhaItem(x0 + t.xEan, h));
  if (t.ean) {
    out.push_back(bandas::Texto(P(x0 + t.xEan + 2), Mm(0), P(70), Mm(h), f, l.ean));
    out.push_back(VLinhaItem(x0 + t.xDesc, h));
  }
  out.push_back(MemoItem(x0 + t.xDesc + 2, LarguraDescricao(t, g), h, f, l.descricao));
  // Thirteen values for the columns 0 to 12. Column 13 holds the two rates and leaves the loop
  // body before this list is indexed.
  const std::string vals[] = {l.t.ncm, l.t.cst, l.t.cfop, l.t.un,  l.t.qtd,   l.t.vun,    l.vtot,
                              l.vdesc, l.t.bc,  l.t.vicms, l.t.vbcst, l.t.vicmsst, l.t.vipi};
  for (size_t i = 0; i + 1 < dir.size(); ++i) {
    double x = xm + dir[i], w = dir[i + 1] - dir[i];
    if (w <= 0) continue;
    out.push_back(VLinhaItem(x, h));
    if (i == 13) {
      out.push_back(VLinhaItem(xm + 606, h));
      out.push_back(Texto(x + 1, 0, 23, 10, f, l.t.aicms, Align::Right));
      out.push_back(Texto(xm + 607, 0, 26, 10, f, l.t.aipi, Align::Right));
      continue;
    }
    // The three codes are centred, the unit starts at the left, and amounts end at the right so
    // that their decimals line up.
    Align a = i <= 2 ? Align::Center : i == 3 ? Align::Left : Align::Right;
    out.push_back(MemoItem(x + 1, w - 2, h, f, vals[i], a));
  }
  out.push_back(VLinhaItem(x0 + g.L, h));
  Campo base = bandas::Linha(P(x0), Mm(h), P(g.L), Mm(0));
  base.pena = 0.1;
  out.push_back(base);
  return out;
}

// The row's height follows the page it prints on, so the row is laid out
// as it is drawn.
void DesenharItem(const Leiaute& t, BandPainter& b, BandCtx& c) {
  // c.row indexes the list PreencherLinhas builds, so that must have run for the current pass. The
  // height comes from AlturaItem, the same function that gives the band its height, so the row's
  // lines meet those of the next one.
  const Geo g = t.De(c);
  const LinhaItem& l = (*t.linhas)[c.row];
  bandas::DesenharCampos(b, c, CamposItem(t, g, l, AlturaItem(t, g, l), c.row), {});
}

// The item's additional information on a row of its own, as tall as its lines.
void DesenharInfAd(const Leiaute& t, BandPainter& b, BandCtx& c) {
  const Geo g = t.De(c);
  const LinhaItem& l = (*t.linhas)[c.row];
  // Memo returns the height of the text, and the frame lines end 3 units below that. The band
  // height set in BandasItens repeats the width and the 3, so a change in only one of them would
  // open gaps or make rows overlap. The text stays 993 wide on the wider later pages too.
  double h = b.Memo(R(g.x0 + 4, 1, std::min(993.0, g.L - 4), 12), t.fItem, l.t.infAd);
  b.VLine(U(g.x0), 0, h + U(3));
  b.VLine(U(g.x0 + g.L), 0, h + U(3));
  b.HLine(U(g.x0), h + U(3), U(g.L), 0.1);
}

// Adds the heading and the two detail bands, with the information band straight after the item it
// belongs to. The stored functions copy p, so the layout outlives this call.
void BandasItens(const Ptr& p, std::vector<Banda>& out) {
  const Leiaute& t = *p;
  auto cabecalho = [&t](const Geo& g, bool seguinte) { return CamposCabecalhoItens(t, g, seguinte); };
  // An invoice without items prints no heading, since there would be no row beneath it.
  if (t.n.Det.Count() > 0)
    out.push_back(Nova(BandKind::ColumnHeader, "rlbCabecalhoItens", U(35), PorPagina(t, cabecalho)));
  Banda item = Nova(BandKind::Detail, "rlbItens", 0,
                    {bandas::Regra([p](BandPainter& b, BandCtx& c) { DesenharItem(*p, b, c); })});
  item.alturaDe = [p](BandCtx& c) {
    const Geo g = p->De(c);
    return AlturaItem(*p, g, (*p->linhas)[c.row]);
  };
  out.push_back(std::move(item));
  Banda info = Nova(BandKind::Detail, "RLBandInfAd", 0,
                    {bandas::Regra([p](BandPainter& b, BandCtx& c) { DesenharInfAd(*p, b, c); })});
  // The text gets its own row only under the "separately" setting, and an item without such text
  // adds no empty strip.
  info.quando = [p](BandCtx& c) {
    return p->d.ExibeInforAdicProduto == infSeparadamente && !(*p->linhas)[c.row].t.infAd.empty();
  };
  info.alturaDe = [p](BandCtx& c) {
    const Geo g = p->De(c);
    return TextEngine::Wrap((*p->linhas)[c.row].t.infAd, p->fItem, U(std::min(993.0, g.L - 4))).size() *
               TextEngine::LineHeight(p->fItem) +
           U(3);
  };
  out.push_back(std::move(info));
}

// ---- ISSQN and additional data (page 1, at the bottom) -------------------------------------------

Banda BandaISSQN(const Leiaute& t) {
  const double H = t.H;
  // The band keeps its design height of 29 and its one-row box.
  const double h = 27;
  // The box runs from 1 to 28 and leaves one unit below it. The final argument restricts the band
  // to page 1, whatever tables PorPagina made for later pages.
  return Nova(BandKind::Footer, "rlbISSQN", U(29), PorPagina(t, [&](const Geo& g, bool) {
                Campos out;
                const auto& iss = t.n.Total.ISSQNtot;
                out.push_back(Caixa(g.x0, 1, g.L, h));
                Titulo(t, out, g.x0, 1, h, "ISSQN");
                Celulas(t, out, g.x0 + kFaixa, 1, g.x0 + g.L, h,
                        {{"INSCRIÇÃO MUNICIPAL", t.n.Emit.IM, 241},
                         {"VALOR TOTAL DOS SERVIÇOS", TextoMoeda(iss.vServ), 241, Align::Right},
                         {"BASE DE CÁLCULO DO ISSQN", TextoMoeda(iss.vBC), 242, Align::Right},
                         {"VALOR DO ISSQN", TextoMoeda(iss.vISS), 0, Align::Right}});
                return out;
              }),
              true);
}

Banda BandaDadosAdicionais(const Leiaute& t) {
  const double caixaAd = t.caixaAd;
  // The 12 units under the box hold the small line with user and system, which starts at 1 and is
  // 11 high.
  return Nova(BandKind::Footer, "rlbDadosAdicionais", U(caixaAd + 12), PorPagina(t, [&](const Geo& g, bool) {
                Campos out;
                const auto& d = t.d;
                const double x0 = g.x0, L = g.L;
                out.push_back(Caixa(x0, 0, L, caixaAd));
                const bool expande = d.ExpandirDadosAdicionaisAuto;
                // Growing with the text, the titles sit 2 below the box top, 4 shorter than the box.
                if (expande) Titulo(t, out, x0, 0, caixaAd, "DADOS", "ADIC.", 2, 4);
                else Titulo(t, out, x0, 0, caixaAd, "DADOS", "ADICIONAIS");
                out.push_back(VLinha(x0 + 724, 0, caixaAd));
                out.push_back(Texto(x0 + 36, 2, 300, 9, t.fLegenda, "INFORMAÇÕES COMPLEMENTARES"));
                out.push_back(Texto(x0 + 728, 2, 260, 9, t.fLegenda, "RESERVADO AO FISCO"));
                // Growing, the memo holds the whole text down to the box's bottom.
                const double altoMemo = expande ? caixaAd - 12 : caixaAd - 16;
                // The width of 683 is also what TfrlDANFeRLPaisagem sets as FLarguraInformacoes;
                // keep the two equal. From 36 the memo ends at 719, short of the divider at 724.
                out.push_back(Memo(x0 + 36, 12, 683, altoMemo, t.fInf, t.E.dadosAdicionais));
                out.push_back(Memo(x0 + 728, 12, 262, altoMemo, t.fInf, t.n.procNFe.xMsg));
                // The homologation notice is laid over the middle of the box in large grey type,
                // across the additional information.
                if (!t.E.homologacao.empty())
                  out.push_back(Memo(x0 + 40, caixaAd / 2 - 18, 680, 40, t.Untagged(14, true), t.E.homologacao,
                                     Align::Center, kCinzaMarca));
                if (!d.Usuario.empty())
                  out.push_back(bandas::Valor(P(x0), P(caixaAd + 1), P(600), P(11), t.Untagged(6),
                                              [usuario = d.Usuario](const BandCtx&) {
                                                // The clock is read when the field is drawn, so the
                                                // line shows the time of printing. The user name was
                                                // copied when the band was built.
                                                return "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(dfe::NowLocal()) +
                                                       " - " + usuario;
                                              }));
                if (!d.Sistema.empty())
                  out.push_back(Texto(x0 + L - 400, caixaAd + 1, 400, 11, t.Untagged(6), d.Sistema, Align::Right));
                return out;
              }),
              true);
}

}  // namespace

// Page 1 leaves the stub's panels free (at the left, or at the right with
// the stub at the bottom); later pages use the whole width.
Geo Leiaute::Primeira() const { return Geo{rodape ? 0 : kCanhoto + kDivisao, total - kCanhoto - kDivisao - 1}; }
// With a total of 1071, later pages are 1070 wide from the left edge, while page 1 has 997
// starting at 73, or at 0 with the stub at the right. One unit stays free at the right edge in the
// layouts without a right-hand stub.
Geo Leiaute::Seguintes() const { return Geo{0, total - 1}; }

// Runs at the start of each layout pass, so the list is emptied first or the items would pile up.
// The method is const because only the shared list behind the pointer changes. Afterwards entry i
// belongs to item i, which the detail bands rely on.
void Leiaute::PreencherLinhas() const {
  linhas->clear();
  for (int i = 0; i < n.Det.Count(); ++i) {
    const auto& p = n.Det.Items(i).Prod;
    LinhaItem l;
    l.t = TextosItem(d, n, i);
    l.codigo = p.cProd;
    l.ean = p.cEAN;
    l.descricao = d.ManterXProd(n, i);
    double desc = d.ManterVDesc(p.vDesc, p.vUnCom, p.qCom);
    // The net value: the discount in the total column and the net in the
    // discount column.
    l.vtot = TextoMoeda(totalLiquido ? desc : double(p.vProd));
    // With a product value of 100 and a discount of 10, net printing puts 10 in the total column
    // and 90 here; otherwise 100 and 10. The subtraction needs `desc` to be an amount. Montar
    // turns net printing off before the layout is made when discounts print as percentages, so the
    // two never mix.
    l.vdesc = TextoMoeda(totalLiquido ? double(p.vProd) - desc : desc);
    linhas->push_back(std::move(l));
  }
}

// The order of the list is the order on the page. Montar adds the continuation text after these
// bands and then the footer ones, so anything that must follow the items does not belong here.
std::vector<Banda> BandasAteItens(const Ptr& t) {
  std::vector<Banda> out;
  out.push_back(BandaEmitente(t));
  out.push_back(BandaDestinatario(*t));
  // Pickup and delivery are added for every invoice; the condition set in BandaLocal drops the one
  // without a street.
  out.push_back(BandaLocal(*t, "rlbQuandoRetirada", "DE RETIRADA", t->n.Retirada));
  out.push_back(BandaLocal(*t, "rlbQuandoEntrega", "DE ENTREGA", t->n.Entrega));
  BandasCobranca(*t, out);
  out.push_back(BandaImposto(*t));
  out.push_back(BandaTransporte(*t));
  BandasAvisos(*t, out);
  BandasItens(t, out);
  return out;
}

std::vector<Banda> BandasRodape(const Ptr& t) {
  std::vector<Banda> out;
  const auto& iss = t->n.Total.ISSQNtot;
  // The box prints when the setting demands it. Otherwise the service totals must add up to more
  // than zero and the issuer must have a municipal registration.
  const bool issqn =
      t->d.ExibeDadosISSQN || (double(iss.vServ) + double(iss.vBC) + double(iss.vISS) > 0 && !t->n.Emit.IM.empty());
  if (issqn) out.push_back(BandaISSQN(*t));
  out.push_back(BandaDadosAdicionais(*t));
  return out;
}

// The receipt stub: a panel beside the page, page 1 only.
std::vector<Campo> CamposCanhoto(const Leiaute& t) {
  Campos out;
  const bool comResumo = !t.E.resumoCanhoto.empty();
  // The stub is measured in units from the content area's left and top, not from the page
  // geometry, because it lies outside the width the bands use on page 1.
  const double alto = t.altoConteudo / U(1);
  const double xCanhoto = t.rodape ? t.total - kCanhoto : 0;
  // The cut line runs down the middle of the 16-wide gap. For a total of 1071 it stands at 65 with
  // the stub at the left, and at 1006 with the stub starting at 1014 on the right.
  const double xCorte = t.rodape ? t.total - kCanhoto - kDivisao / 2 : kCanhoto + kDivisao / 2;
  if (t.pre)
    out.push_back(bandas::Regra([xc = U(xCorte), h = U(alto)](BandPainter& b, BandCtx&) {
      b.Line(xc, 0, xc, h, 0.2, report::Dash::Dotted);
    }));
  // `ref` is the width of the strip for the rotated receipt text. One line ends at 13 and fits in
  // 15; the summary adds a second that ends at 24 and needs 25.
  const double x = xCanhoto, ref = comResumo ? 25 : 15;
  const Font f6 = t.Fonte(6), f13 = t.Fonte(9, true);
  if (t.pre) {
    out.push_back(Caixa(x, 0, kCanhoto, alto));
    out.push_back(HLinha(x, 138, kCanhoto));
    out.push_back(VLinha(x + ref, 138, alto - 138));
    // Splits the rest of the stub along its length: the lower 125 units are for the date of
    // receipt, and what lies above, down from 138, is for the signature.
    out.push_back(HLinha(x + ref, alto - 125, kCanhoto - ref));
    out.push_back(Girado(x + 40, 4, 15, 130, f13, "NF-e"));
    std::string recebemos = "RECEBEMOS DE " + t.n.Emit.xNome +
                            " OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO";
    // A rotated text stays on one line, so a long issuer name is cut to the strip's length. It
    // runs from 140 to 2 units above the stub's end.
    out.push_back(Girado(x + 2, 140, 11, alto - 142, f6, TextEngine::Truncate(recebemos, f6, U(alto - 142))));
    if (comResumo)
      out.push_back(
          Girado(x + 13, 140, 11, alto - 142, f6, TextEngine::Truncate(t.E.resumoCanhoto, f6, U(alto - 142))));
    out.push_back(Girado(x + ref + 3, alto - 123, 9, 120, t.fLegenda, "DATA DE RECEBIMENTO", Align::Left));
    out.push_back(
        Girado(x + ref + 3, 140, 9, alto - 268, t.fLegenda, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", Align::Left));
  }
  // Number and series are data and print even when t.pre leaves out the stub's frame and captions.
  out.push_back(Girado(x + 22, 4, 15, 130, t.Fonte(9, true), t.E.numero));
  out.push_back(Girado(x + 5, 4, 15, 130, t.Fonte(9), t.E.serie));
  return out;
}

void DesenharSobrePagina(const Leiaute& t, const std::vector<Campo>& canhoto, report::Page& page, BandCtx& c) {
  // The painter covers the whole content area instead of one band, with its origin at the margins,
  // which is what the coordinates from CamposCanhoto expect.
  if (c.page == 1) {
    BandPainter b(page, t.margemEsquerda, t.margemTopo, t.larguraConteudo, U(t.altoConteudo / U(1)));
    bandas::DesenharCampos(b, c, canhoto, {});
  }
  if (!t.marca) return;
  const Geo g = t.De(c);
  report::ImageOp op;
  // Centred on the item band; from page 2 on at 300 from the page's top.
  const double topo = c.page > 1 ? U(300) : page.height / 2 - U(234) / 2;
  // Centres the 336-wide image on the bands' width, not on the sheet, in whole units. Page 1 with
  // the stub at the left gives 73 + 498 - 168 = 403; a later page gives 535 - 168 = 367.
  const int esquerda = static_cast<int>(g.x0) + static_cast<int>(g.L) / 2 - 336 / 2;
  op.rect = {t.margemEsquerda + U(esquerda), topo, U(336), U(234)};
  op.image = t.marca;
  // The image goes to the front of the finished page's operations, so it is painted first and the
  // texts and lines stay on top. Appending it would cover them.
  page.ops.insert(page.ops.begin(), op);
}

}  // namespace quinvo::prints::paisagem
