// The A4 portrait DACTE's bands, as tables of fields.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <QImage>

#include "platform/report/text_engine.h"
#include "prints/cte/dacte_forms.h"
#include "prints/cte/dacte_texto.h"
#include "prints/report_base/band_fields.h"
#include "prints/report_base/band_names.h"
#include "prints/report_base/dfe_report_fortes.h"

namespace quinvo::prints {

using namespace cte;
using namespace dacte;
using bandas::A;
using bandas::Banda;
using CampoBanda = bandas::Campo;
using bandas::De;
using bandas::DeLista;
using bandas::Fixo;
using bandas::L;
using bandas::Mm;

namespace {

// Lays out the portrait DACTE as bands whose fields are placed in millimetres and in fractions of
// the band. Montar joins the prepared data, the CT-e, the settings and the names from
// BandasPrimeiraPagina in a Retrato, and BandasRetrato calls the builders in print order. Heights
// are worked out while building, from the same row counts and text widths the fields use. Several
// drawing callbacks keep references into FDados and FDocumentos, so Preparar must have run first
// and the form must live until drawing ends. Document rows beyond page 1 go to a detail band that
// repeats once per page.
constexpr size_t kLinhasPrimeiraPagina = 10;  // document rows on page 1
// Row count, height and drawing of the continuation band all use this number. A full page needs 6
// + 59 x 3.175 + 1, about 194.3 mm, besides the 46 mm header, so raising it calls for a check
// against the page height.
constexpr size_t kLinhasContinuacao = 59;     // on each continuation page
// Twelve pixels at 96 per inch: 12 / 96 x 25.4 = 3.175 mm.
const double kLinhaDoc = report::px96(12);
const Font kDocumento{"Courier New", 5.5};

// Tells the generic band code how this form draws a captioned field and a captioned list. Page 1
// and the continuation pages both pass this one object, which keeps their frames alike. Campo in
// the lambda is the drawing function; the field type goes by CampoBanda to keep the two apart.
const bandas::Estilo& EstiloDACTe() {
  static const bandas::Estilo e{
      [](BandPainter& b, double x, double y, double w, double h, const std::string& l, const std::string& v,
         const Font& f, Align a) { Campo(b, x, y, w, h, l, v, f, a); },
      [](BandPainter& b, double x, double y, double w, double h, const std::string& l,
         const std::vector<std::string>& v, const Font& f) { Lista(b, x, y, w, h, l, v, f); }};
  return e;
}

std::string Folha(const BandCtx& ctx) {
  char buf[32];
  // The total is raised to at least the current page: page 2 of 3 gives "02/03", and page 1 with a
  // total still at 0 gives "01/01".
  std::snprintf(buf, sizeof buf, "%02d/%02d", ctx.page, std::max(ctx.pages, ctx.page));
  return buf;
}

// What the band tables of the portrait read.
struct Retrato {
  // References to what the form holds, not copies. A callback that captures d by reference
  // therefore points at the form's data and stays valid after the Retrato itself is gone.
  const TDadosDACTe& d;
  const TCTe& c;
  TFiscCTeDACTeRL& p;
  const std::vector<TLinhaDocumentoCTe>& documentos;
  std::vector<std::string> ligadas;
  // Exact comparison of names: a name spelled differently here and in BandasPrimeiraPagina gives
  // no error, the band just does not print.
  bool Tem(const std::string& n) const { return std::find(ligadas.begin(), ligadas.end(), n) != ligadas.end(); }
};

// A band prints on page 1 only unless its builder passes false at the end. The header, the CT-e OS
// service, the annulled/substituted box and the trip insurance do so and repeat on later pages,
// where they take room from the documents.
Banda Faixa(BandKind k, std::string nome, double h, std::vector<CampoBanda> campos, bool soPrimeira = true) {
  return {k, std::move(nome), h, std::move(campos), soPrimeira};
}

CampoBanda Legenda(bandas::Medida x, bandas::Medida y, bandas::Medida w, bandas::Medida h, std::string legenda,
              bandas::Origem v, const Font& f = kValor, Align a = Align::Left) {
  return bandas::Legendado(x, y, w, h, std::move(legenda), std::move(v), f, a);
}

// Fixed to kValor because the builders compute their heights with AlturaLinhas for that font;
// another font here would no longer fit those heights.
CampoBanda Coluna(bandas::Medida x, bandas::Medida y, bandas::Medida w, bandas::Medida h, std::string legenda,
             bandas::Linhas l) {
  return bandas::Lista(x, y, w, h, std::move(legenda), std::move(l), kValor);
}

// The receipt stubs and the tear lines around them.
void Canhotos(const Retrato& t, std::vector<Banda>& out) {
  const TDadosDACTe& d = t.d;
  // Only the stub and its tear line can move to the foot; the air stub below is a header band
  // whatever this setting says.
  const BandKind kind = t.p.PosCanhoto == dfe::prRodape ? BandKind::Footer : BandKind::Header;
  // At most one of the two names is present. An empty result means no stub, while the tear line
  // still prints.
  const std::string canhoto = t.Tem("rlb_01_ReciboBarra") ? "rlb_01_ReciboBarra"
                              : t.Tem("rlb_01_Recibo")    ? "rlb_01_Recibo"
                                                          : "";
  auto divisao = [&out](BandKind k) {
    // The dashes run halfway down a 3 mm band, which leaves 1.5 mm on either side of the cut.
    out.push_back(Faixa(k, "rlb_DivisaoRecibo", 3, {bandas::Tracejada(Mm(0), Mm(1.5), L(1), Mm(0))}));
  };
  // At the foot the tear line goes above the stub; at the top below it,
  // unless the stub keeps its designed place (the tear line above it).
  const bool divisaoAntes = kind == BandKind::Footer || t.p.PosCanhoto == dfe::prEsquerda;
  // The tear line prints on page 1 also when no stub prints there (an
  // annulment, say), in the place the stub setting gives it.
  if (divisaoAntes) divisao(kind);
  if (canhoto == "rlb_01_Recibo") {
    std::vector<CampoBanda> f = {bandas::Caixa(Mm(0), Mm(0), L(1), Mm(20)),
                            bandas::Memo(Mm(1), Mm(0.6), L(0.78), Mm(5), kLegenda, kDeclaracaoRecibo)};
    const char* legendas[] = {"NOME", "RG", "ASSINATURA / CARIMBO", "CHEGADA DATA/HORA", "SAÍDA DATA/HORA"};
    // Five equal boxes fill the left 80 %, each 0.16 wide, starting at 0, 0.16, 0.32, 0.48 and
    // 0.64. The last two, from index 3 on, hold dates and get blanks to fill in.
    for (int i = 0; i < 5; ++i)
      f.push_back(Legenda(L(0.8 / 5 * i), Mm(6), L(0.8 / 5), Mm(14), legendas[i], Fixo(i >= 3 ? "__/__/__    __:__" : "")));
    f.push_back(bandas::Caixa(L(0.8), Mm(0), L(0.2), Mm(20)));
    f.push_back(bandas::Valor(L(0.8), Mm(1), L(0.2), Mm(4), kTitulo, De(d.reciboCTe), Align::Center));
    f.push_back(bandas::Valor(L(0.8), Mm(6), L(0.2), Mm(4), kValor, Fixo("N. " + d.numero), Align::Center));
    f.push_back(bandas::Valor(L(0.8), Mm(11), L(0.2), Mm(4), kValor, Fixo("SÉRIE: " + d.serie), Align::Center));
    out.push_back(Faixa(kind, canhoto, 20, std::move(f)));
  } else if (canhoto == "rlb_01_ReciboBarra") {
    // The signature row takes the last 9 mm. Without the summary that row starts at 8 mm; with it
    // the stub grows by 5 mm and the row starts at 13, because the summary occupies 6 to 9 mm.
    const double h = t.p.ExibeResumoCanhoto ? 22 : 17, yr = h - 9;
    out.push_back(Faixa(
        kind, canhoto, h,
        {bandas::Caixa(Mm(0), Mm(0), L(1), Mm(h)), bandas::Memo(Mm(1), Mm(0.6), L(0.55), Mm(5), kLegenda, kDeclaracaoRecibo),
         bandas::Se(bandas::Valor(Mm(1), Mm(6), L(0.55), Mm(3), kLegenda, De(d.resumoCanhoto)),
                    [&d] { return !d.resumoCanhoto.empty(); }),
         bandas::Linha(Mm(0), Mm(yr), L(0.58), Mm(0)),
         bandas::Texto(Mm(1), Mm(yr + 0.5), L(0.27), Mm(3), kLegenda, "DATA DE RECEBIMENTO"),
         bandas::Texto(L(0.28), Mm(yr + 0.5), L(0.3), Mm(3), kLegenda, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"),
         bandas::Linha(L(0.27), Mm(yr), Mm(0), Mm(h - yr)), bandas::Linha(L(0.58), Mm(0), Mm(0), Mm(h)),
         bandas::Valor(L(0.6), Mm(1), L(0.4), Mm(3), kValorNegrito, Fixo("CT-e   " + d.numero + "   " + d.serie)),
         bandas::Codigo128(L(0.6), Mm(5), L(0.38), Mm(h - 6), De(d.chave))}));
  }
  // The second of two places for the tear line; divisaoAntes lets exactly one of them run.
  if (!divisaoAntes) divisao(kind);
  if (!t.Tem("rlb_01_Recibo_Aereo")) return;
  std::vector<CampoBanda> f = {
      bandas::Caixa(Mm(0), Mm(0), L(1), Mm(34)), bandas::Memo(Mm(1), Mm(0.6), L(1, -2), Mm(4), kLegenda, kDeclaracaoRecibo),
      bandas::Memo(Mm(1), Mm(4), L(1, -2), Mm(12), kLegenda, kTextoReciboAereo)};
  const char* blocos[] = {"EXPEDIDOR / REMETENTE", "DESTINATÁRIO / RECEBEDOR"};
  const char* l[] = {"NOME", "RG", "DATA / HORA", "ASSINATURA"};
  for (int k = 0; k < 2; ++k) {
    f.push_back(bandas::Texto(L(0.5 * k, 1), Mm(14), L(0.5, -2), Mm(3), kTitulo, blocos[k]));
    // Each half holds four boxes of 0.125: the third box of the right half (k = 1, i = 2) starts
    // at 0.5 + 0.25 = 0.75. They begin at 18 mm and are 16 mm high, which ends at the band height
    // of 34.
    for (int i = 0; i < 4; ++i) f.push_back(Legenda(L(0.5 * k + 0.125 * i), Mm(18), L(0.125), Mm(16), l[i], Fixo("")));
  }
  out.push_back(Faixa(BandKind::Header, "rlb_01_Recibo_Aereo", 34, std::move(f)));
}

// The header of every page: issuer, title, numbers, key and protocol.
Banda Cabecalho(const Retrato& t) {
  const TDadosDACTe& d = t.d;
  // Shared because the picture is painted by a callback after this function has returned; the copy
  // of the pointer in the callback keeps the image alive.
  auto logo = std::make_shared<QImage>();
  const bool comLogo = TDFeReportFortes::CarregarLogo(*logo, t.p.Logo);
  const bool expande = t.p.ExpandeLogoMarca;
  // The expanded logo: left 2, top 3, 257 x 100 pixels, or where the settings put it.
  bool proporcional = true, natural = false;
  // The default area is about 68 x 26.5 mm, which stays inside the 30 mm high issuer box. It is
  // settled here, before the callback below copies the area and the two flags.
  const report::RectMm areaLogo = TDFeReportFortes::AjustarLogo(t.p.ExpandeLogoMarcaConfig(),
                                                                report::Px96Rect(2, 3, 257, 100), proporcional, natural);
  const double q = d.qrCode.empty() ? 0 : 27;  // the QR box narrows the title block
  const double we = 0.38, wt = 1 - we;
  // X and W divide the title block into six units. A Medida adds millimetres to a fraction of the
  // width, so each unit gives up q / 6 mm to the QR box. With the QR code a unit is 0.62 / 6 of
  // the width less 4.5 mm, and X(6) falls on the full width less 27 mm, the left edge of that box.
  auto X = [&](double k) { return bandas::Medida{-q / 6 * k, we + wt / 6 * k, 0}; };
  auto W = [&](double k) { return bandas::Medida{-q / 6 * k, wt / 6 * k, 0}; };
  std::vector<CampoBanda> f = {
      bandas::Caixa(Mm(0), Mm(0), L(we), Mm(30)),
      bandas::Regra([&d, logo, comLogo, expande, areaLogo, proporcional, natural](BandPainter& b, BandCtx&) {
        // Here we is in millimetres and hides the outer we, which is a fraction. The 0.38 stands
        // in both places and must be changed in both.
        const double we = b.Width() * 0.38;
        double xe = 1;
        if (comLogo && !expande) {
          b.Image({1, 1, 22, 20}, logo);
          // The issuer's text starts to the right of the 22 mm wide logo; without a logo it uses
          // the whole box.
          xe = 24;
        }
        // The expanded logo replaces the issuer's name and data, also when
        // no picture could be loaded.
        if (expande) {
          if (comLogo) b.Image(areaLogo, logo, proporcional, true, natural);
          return;
        }
        double y = 1;
        // The first entry is the name: it prints in bold and may wrap, and the height it used
        // moves the next lines down. The entries after it take one line each, and an empty list
        // prints nothing.
        if (!d.emitente.empty()) y += b.Memo({xe, y, we - xe - 1, 6}, kValorNegrito, d.emitente[0], Align::Center);
        for (size_t i = 1; i < d.emitente.size(); ++i, y += TextEngine::LineHeight(kLegenda))
          b.Text({xe, y, we - xe - 1, 3}, kLegenda, d.emitente[i], Align::Center);
      }),
      bandas::Caixa(L(we), Mm(0), W(6), Mm(8)),
      bandas::Valor(L(we), Mm(0.5), {-q * 0.6, wt * 0.6, 0}, Mm(4), kTitulo, De(d.titulo), Align::Center),
      bandas::Memo(L(we, 1), Mm(4), {-q * 0.6 - 2, wt * 0.6, 0}, Mm(4), kLegenda, d.subtitulo, Align::Center),
      Legenda({-q * 0.6, we + wt * 0.6, 0}, Mm(0), {-q * 0.4, wt * 0.4, 0}, Mm(8), "MODAL", De(d.modal), kValorNegrito,
              Align::Center),
      Legenda(X(0), Mm(8), W(0.8), Mm(7), "MODELO", De(d.modelo), kValor, Align::Center),
      Legenda(X(0.8), Mm(8), W(0.7), Mm(7), "SÉRIE", De(d.serie), kValor, Align::Center),
      Legenda(X(1.5), Mm(8), W(1.3), Mm(7), "NÚMERO", De(d.numero), kValor, Align::Center),
      Legenda(X(2.8), Mm(8), W(0.8), Mm(7), "FOLHA", Folha, kValor, Align::Center),
      Legenda(X(3.6), Mm(8), W(2.4), Mm(7), "DATA E HORA DE EMISSÃO", De(d.emissao), kValor, Align::Center),
      Legenda(X(0), Mm(15), W(6), Mm(6), "INSC. SUFRAMA DO DESTINATÁRIO", De(d.inscSuframa)),
      bandas::Codigo128({6, we, 0}, Mm(21.5), {-q - 12, wt, 0}, Mm(8), De(d.chave))};
  // Follows the same test as q above, so the box is drawn exactly when room was set aside for it.
  // The 25 mm code has a 1 mm margin on each side of the 27 mm box.
  if (q) {
    f.push_back(bandas::Caixa(L(1, -27), Mm(0), Mm(27), Mm(30)));
    CampoBanda qr = bandas::Novo(bandas::Tipo::Qr, L(1, -26), Mm(2), Mm(25), Mm(25));
    qr.valor = De(d.qrCode);
    f.push_back(qr);
  }
  const double wq = wt / 2;
  f.push_back(Legenda(Mm(0), Mm(30), L(we), Mm(8), "Chave de acesso", De(d.chaveFormatada), kValorNegrito, Align::Center));
  f.push_back(Legenda(L(we), Mm(30), L(wq), Mm(8), "TIPO DO CT-E", De(d.tipoCTe), kValor, Align::Center));
  f.push_back(Legenda(L(we + wq), Mm(30), L(wq), Mm(8), "TIPO DO SERVIÇO", De(d.tipoServico), kValor, Align::Center));
  // An empty payment caption, as Preparar leaves it for a CT-e OS from version 3 on, gives the
  // first box the whole left block instead of half of it.
  if (d.legendaPagamento.empty()) {
    f.push_back(Legenda(Mm(0), Mm(38), L(we), Mm(8), d.legendaTomador, De(d.tomador)));
  } else {
    f.push_back(Legenda(Mm(0), Mm(38), L(we / 2), Mm(8), d.legendaTomador, De(d.tomador), kValor, Align::Center));
    f.push_back(Legenda(L(we / 2), Mm(38), L(we / 2), Mm(8), d.legendaPagamento, De(d.pagamento), kValor, Align::Center));
  }
  f.push_back(bandas::Caixa(L(we), Mm(38), L(wt), Mm(8)));
  f.push_back(bandas::Texto(L(we, 0.6), Mm(38.3), L(wt), Mm(2.2), kLegenda, d.legendaProtocolo));
  // With a contingency key its barcode takes the left half of the box and the protocol moves to
  // the right; otherwise the protocol stands centred and in bold.
  if (!d.chaveContingencia.empty()) {
    f.push_back(bandas::Codigo128(L(we, 1), Mm(40.4), L(wt * 0.5), Mm(5.4), De(d.chaveContingencia)));
    f.push_back(bandas::Valor(L(we + wt * 0.52), Mm(41), L(wt * 0.48), Mm(4), kValor, De(d.protocolo)));
  } else {
    f.push_back(bandas::Valor(L(we), Mm(40.6), L(wt), Mm(4), kValorNegrito, De(d.protocolo), Align::Center));
  }
  if (d.portal) {
    const Font fp{"Arial", 4.5};
    // The two 1.7 mm lines sit at the bottom of the issuer box, at 26.6 and 28.3 mm, and end at
    // 30, where the access key box begins.
    f.push_back(bandas::Texto(Mm(0), Mm(30 - 3.4), L(we), Mm(1.7), fp,
                              "Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz", Align::Center));
    f.push_back(bandas::Texto(Mm(0), Mm(30 - 1.7), L(we), Mm(1.7), fp, "Autorizadora, ou em " + t.p.EnderecoPortal,
                              Align::Center));
  }
  // Height is 30 for the title block plus two rows of 8. Passing false repeats the header on each
  // page, which the sheet number needs.
  return Faixa(BandKind::Header, "rlb_02_Cabecalho", 46, std::move(f), false);
}

// The parties: nature, route, the four parties and the taker.
Banda Partes(const Retrato& t, std::shared_ptr<QImage> marca) {
  const TDadosDACTe& d = t.d;
  const double hp = AlturaParte(), lh = TextEngine::LineHeight(kValor);
  // Top of the taker box: 14 mm of nature and route rows, then two rows of party blocks.
  const double y = 14 + hp * 2;
  std::vector<CampoBanda> f;
  // The watermark goes into the list before everything else so that frames and texts come over it.
  // A field meant to stay readable has to be added after it.
  if (marca) {
    CampoBanda m = bandas::Novo(bandas::Tipo::Imagem, Mm(0), Mm(0), L(1), A(1));
    m.imagem = marca;
    f.push_back(m);
  }
  // The callback keeps p by reference and runs only when the page is drawn, so p must be a block
  // inside FDados. A temporary block would be gone by then.
  auto parte = [](double x, double y, const char* titulo, const TBlocoParte& p, const char* pais) {
    return bandas::Regra([x, y, titulo, &p, pais](BandPainter& b, BandCtx&) {
      Parte(b, b.Width() * x, y, b.Width() / 2, titulo, p, pais);
    });
  };
  const TBlocoParte& tb = d.tomadorBloco;
  std::vector<CampoBanda> g = {
      Legenda(Mm(0), Mm(0), L(1), Mm(7), "CFOP - NATUREZA DA OPERAÇÃO", De(d.cfop)),
      Legenda(Mm(0), Mm(7), L(0.5), Mm(7), "ORIGEM DA PRESTAÇÃO", De(d.origem)),
      Legenda(L(0.5), Mm(7), L(0.5), Mm(7), "DESTINO DA PRESTAÇÃO", De(d.destino)),
      parte(0, 14, "REMETENTE", d.remetente, "PAÍS"),
      parte(0.5, 14, "DESTINATÁRIO", d.destinatario, "PAIS"),
      parte(0, 14 + hp, "EXPEDIDOR", d.expedidor, "PAIS"),
      parte(0.5, 14 + hp, "RECEBEDOR", d.recebedor, "PAÍS"),
      bandas::Caixa(Mm(0), Mm(y), L(1), Mm(hp - lh)),
      bandas::Texto(Mm(0.6), Mm(y + 0.3), Mm(40), Mm(2.2), kLegenda, "TOMADOR DO SERVIÇO"),
      bandas::Valor(Mm(40), Mm(y + 0.2), L(1, -41), Mm(lh), kValorNegrito, De(tb.nome)),
      bandas::Texto(Mm(0.6), Mm(y + 2.8), Mm(14), Mm(lh), kLegenda, "ENDEREÇO"),
      bandas::Valor(Mm(14), Mm(y + 2.6), L(0.6), Mm(lh), kValor, De(tb.endereco1)),
      bandas::Texto(L(0.62), Mm(y + 2.8), Mm(12), Mm(lh), kLegenda, "MUNICÍPIO"),
      bandas::Valor(L(0.62, 12), Mm(y + 2.6), L(0.25), Mm(lh), kValor, De(tb.municipio))};
  f.insert(f.end(), g.begin(), g.end());
  // Second text row of the taker box, one line below name and address: five equal columns, with
  // the caption above and the value one line lower.
  const double y2 = y + 2.6 + lh;
  const std::pair<const char*, const std::string*> campos[] = {
      {"CEP", &tb.cep}, {"CNPJ/CPF", &tb.cnpjcpf}, {"INSCRIÇÃO ESTADUAL", &tb.ie}, {"PAÍS", &tb.pais}, {"FONE", &tb.fone}};
  for (int i = 0; i < 5; ++i) {
    f.push_back(bandas::Texto(L(0.2 * i, 0.6), Mm(y2 + 0.2), L(0.2, -1), Mm(lh), kLegenda, campos[i].first));
    f.push_back(bandas::Valor(L(0.2 * i, 0.6), Mm(y2 + lh), L(0.2, -1), Mm(lh), kValor, De(*campos[i].second)));
  }
  // Equals y plus the taker box, which is one text line shorter than a party block. A change to
  // the rows above has to go into both this sum and y.
  return Faixa(BandKind::Header, "rlb_03_DadosDACTe", 7 + 7 + hp * 2 + (hp - lh), std::move(f));
}

// The CT-e OS and simplified route and taker.
Banda PartesOS(const Retrato& t) {
  const TDadosDACTe& d = t.d;
  const TBlocoParte& tb = d.tomadorBloco;
  // The route row on top, then the taker in two rows. Without a taker name the taker boxes still
  // print, with captions only, because Preparar leaves the whole block empty.
  std::vector<CampoBanda> f = {Legenda(Mm(0), Mm(0), L(1.0 / 3), Mm(7), "INÍCIO DA PRESTAÇÃO", De(d.inicio)),
                          Legenda(L(1.0 / 3), Mm(0), L(1.0 / 3), Mm(7), "PERCURSO DO VEÍCULO", De(d.percurso)),
                          Legenda(L(2.0 / 3), Mm(0), L(1.0 / 3), Mm(7), "TÉRMINO DA PRESTAÇÃO", De(d.termino)),
                          Legenda(Mm(0), Mm(7), L(0.4), Mm(6), "TOMADOR DO SERVIÇO", De(tb.nome)),
                          Legenda(L(0.4), Mm(7), L(0.4), Mm(6), "ENDEREÇO", De(tb.endereco1)),
                          Legenda(L(0.8), Mm(7), L(0.2), Mm(6), "MUNICÍPIO", De(tb.municipio))};
  const std::pair<const char*, const std::string*> campos[] = {
      {"CEP", &tb.cep}, {"CNPJ/CPF", &tb.cnpjcpf}, {"INSCRIÇÃO ESTADUAL", &tb.ie}, {"PAÍS", &tb.pais}, {"FONE", &tb.fone}};
  for (int i = 0; i < 5; ++i) f.push_back(Legenda(L(0.2 * i), Mm(13), L(0.2), Mm(6), campos[i].first, De(*campos[i].second)));
  // One row of 7 mm and two rows of 6 mm give 19 mm.
  return Faixa(BandKind::Header, "rlb_03_DadosDACTe_OS", 7 + 12, std::move(f));
}

// The cargo, its quantities and (before version 3) its insurance.
Banda Carga(const Retrato& t) {
  const TDadosDACTe& d = t.d;
  const bool seguro = t.c.infCTe.versao < 3;
  // The longest of the five lists sets the height of all the columns, so their frames end on one
  // line. The extra 1 keeps an empty row when there are no quantities.
  const size_t n = std::max({d.cubagem.size(), d.pesoBruto.size(), d.pesoBase.size(), d.pesoAferido.size(),
                             d.volumes.size(), size_t{1}});
  // Insurance height follows the insurer names; the other three insurance columns share it.
  const size_t ns = std::max<size_t>(d.seguradora.size(), 1);
  const double hq = 2.8 + AlturaLinhas(n, kValor);
  // Product row, then quantities, then the insurance if it prints; 2.8 is the room for a column's
  // caption.
  const double h = 7 + hq + (seguro ? 2.8 + AlturaLinhas(ns, kValor) : 0);
  std::vector<CampoBanda> f = {
      Legenda(Mm(0), Mm(0), L(0.4), Mm(7), "PRODUTO PREDOMINANTE", De(d.produto)),
      Legenda(L(0.4), Mm(0), L(0.35), Mm(7), "OUTRAS CARACTERÍSTICAS DA CARGA", De(d.outrasCaracteristicas)),
      Legenda(L(0.75), Mm(0), L(0.25), Mm(7), "VALOR TOTAL DA MERCADORIA", De(d.valorCarga), kValor, Align::Right),
      Coluna(Mm(0), Mm(7), L(1.0 / 6), Mm(hq), "PESO BRUTO (Kg)", DeLista(d.pesoBruto)),
      Coluna(L(1.0 / 6), Mm(7), L(1.0 / 6), Mm(hq), "PESO BASE CÁLC. (Kg)", DeLista(d.pesoBase)),
      Coluna(L(2.0 / 6), Mm(7), L(1.0 / 6), Mm(hq), "PESO AFERIDO (Kg)", DeLista(d.pesoAferido)),
      Coluna(L(3.0 / 6), Mm(7), L(1.0 / 6), Mm(hq), "CUBAGEM (M3)", DeLista(d.cubagem)),
      Coluna(L(4.0 / 6), Mm(7), L(2.0 / 6), Mm(hq), "QTDE. VOLUMES (Unid)", DeLista(d.volumes))};
  if (seguro) {
    // Whatever is left of the band below the quantities, so the insurance frames close exactly at
    // its bottom edge.
    const double y = 7 + hq, hs = h - y;
    f.push_back(Coluna(Mm(0), Mm(y), L(0.3), Mm(hs), "NOME DA SEGURADORA", DeLista(d.seguradora)));
    f.push_back(Coluna(L(0.3), Mm(y), L(0.2), Mm(hs), "RESPONSÁVEL", DeLista(d.responsavel)));
    f.push_back(Coluna(L(0.5), Mm(y), L(0.25), Mm(hs), "NÚMERO DA APÓLICE", DeLista(d.apolice)));
    f.push_back(Coluna(L(0.75), Mm(y), L(0.25), Mm(hs), "NÚMERO DA AVERBAÇÃO", DeLista(d.averbacao)));
  }
  return Faixa(BandKind::Header, "rlb_04_DadosNotaFiscal", h, std::move(f));
}

// A titled table: one framed list per column, the rows under the captions.
Banda Tabela(const std::string& nome, const std::string& titulo, std::vector<std::string> colunas,
             std::vector<double> larguras, const std::vector<std::vector<std::string>>& linhas) {
  // Title, captions and one line per row, with room for at least one row so that an empty table
  // still has a body.
  const double h = 3.5 + 2.8 + AlturaLinhas(std::max<size_t>(linhas.size(), 1), kValor);
  std::vector<CampoBanda> f = {bandas::Texto(Mm(0), Mm(0), L(1), Mm(3.5), kTitulo, titulo, Align::Center)};
  double x = 0;
  // larguras is read with the index of colunas and without a check, so it needs as many entries.
  // The widths are fractions of the band and should add up to 1 to fill it, as 0.1 + 0.4 + 0.2 +
  // 0.15 + 0.15 does.
  for (size_t k = 0; k < colunas.size(); ++k) {
    std::vector<std::string> col;
    // Turns rows into columns. A row with fewer cells than captions gives an empty text, which
    // keeps the later rows aligned across the columns.
    for (const auto& l : linhas) col.push_back(k < l.size() ? l[k] : "");
    // The list is copied into the callback because col ends with this pass of the loop, long
    // before the page is drawn.
    f.push_back(Coluna(L(x), Mm(3.5), L(larguras[k]), Mm(h - 3.5), colunas[k], [col] { return col; }));
    x += larguras[k];
  }
  return Faixa(BandKind::Header, nome, h, std::move(f));
}

// The service of a CT-e OS, on every page: two column captions over the one
// line that holds the quantity and the description.
Banda PrestacaoServico(const Retrato& t) {
  // Room for exactly one line of text. The value starts at 6.3, which is the 3.5 of the title plus
  // the 2.8 of the captions, and takes the rest of the band.
  const double h = 3.5 + 2.8 + AlturaLinhas(1, kValor);
  return Faixa(BandKind::Header, "rlb_CTeOS_PrestacaoServico", h,
               {bandas::Texto(Mm(0), Mm(0), L(1), Mm(3.5), kTitulo, "INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO", Align::Center),
                bandas::Texto(Mm(0), Mm(3.5), L(0.2), Mm(2.8), kLegenda, "QUANTIDADE"),
                bandas::Texto(L(0.2), Mm(3.5), L(0.8), Mm(2.8), kLegenda, "DESCRIÇÃO DOS SERVIÇOS PRESTADOS"),
                bandas::Valor(Mm(0), Mm(6.3), L(1), A(1, -6.3), kValor, De(t.d.servico))},
               false);
}

Banda Complemento(const Retrato& t) {
  const TDadosDACTe& d = t.d;
  // Preparar spreads the keys over both sides, so the longer side decides: three keys make two
  // rows on the left and one on the right, and the band is two rows high.
  const size_t n = std::max<size_t>({d.complementoEsq.size(), d.complementoDir.size(), 1});
  return Faixa(BandKind::Header, "rlb_05_Complemento", 3.5 + 2.8 + AlturaLinhas(n, kValor),
               {bandas::Texto(Mm(0), Mm(0), L(1), Mm(3.5), kTitulo, "CT-e COMPLEMENTADO", Align::Center),
                Coluna(Mm(0), Mm(3.5), L(0.5), A(1, -3.5), "CHAVE DO CT-E COMPLEMENTADO", DeLista(d.complementoEsq)),
                Coluna(L(0.5), Mm(3.5), L(0.5), A(1, -3.5), "CHAVE DO CT-E COMPLEMENTADO", DeLista(d.complementoDir))});
}

// The value components, the totals and the taxes (federal ones on a CT-e OS).
Banda Valores(const Retrato& t) {
  const TDadosDACTe& d = t.d;
  // Adds a row of federal taxes and 7 mm of height; both must hang on the same flag.
  const bool fed = t.c.ide.modelo == 67;
  // Room for four components in each of the three column pairs, even when fewer are filled, so the
  // totals beside them keep their size.
  const double hc = 2.8 + AlturaLinhas(4, kValor);
  std::vector<CampoBanda> f = {
      bandas::Texto(Mm(0), Mm(0), L(1), Mm(3.5), kTitulo, "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO", Align::Center)};
  // Three pairs share the left 75 %, 0.25 each, split 60 to 40 into a name column of 0.15 and a
  // value column of 0.10.
  const double cw = 0.75 / 3;
  for (int k = 0; k < 3; ++k) {
    f.push_back(Coluna(L(cw * k), Mm(3.5), L(cw * 0.6), Mm(hc), "NOME", DeLista(d.compNome[k])));
    f.push_back(Coluna(L(cw * k + cw * 0.6), Mm(3.5), L(cw * 0.4), Mm(hc), "VALOR", DeLista(d.compValor[k])));
  }
  f.push_back(Legenda(L(0.75), Mm(3.5), L(0.25), Mm(hc / 2), "VALOR TOTAL DO SERVIÇO", De(d.valorTotal), kValorNegrito,
                      Align::Right));
  // The two totals are stacked, each half as high as the component lists, so they close level with
  // them.
  f.push_back(Legenda(L(0.75), Mm(3.5 + hc / 2), L(0.25), Mm(hc / 2), "VALOR A RECEBER", De(d.valorReceber),
                      kValorNegrito, Align::Right));
  const double y = 3.5 + hc;
  f.push_back(bandas::Texto(Mm(0), Mm(y), L(1), Mm(2.5), kLegenda, "INFORMAÇÕES RELATIVAS AO IMPOSTO"));
  // The tax row has nc + 1 equal units, and the tax situation takes two of them. With the ST
  // column there are 7 units, 2 + 5 boxes; without it 6 units, 2 + 4 boxes.
  const int nc = d.colunaST ? 6 : 5;
  const double ic = 1.0 / (nc + 1);
  f.push_back(Legenda(Mm(0), Mm(y + 2.5), L(ic * 2), Mm(6.5), "SITUAÇÃO TRIBUTÁRIA", De(d.situacaoTributaria)));
  const std::pair<const char*, const std::string*> imp[] = {{"BASE DE CÁLCULO", &d.baseCalculo},
                                                            {"ALÍQ. ICMS", &d.aliquota},
                                                            {"VALOR ICMS", &d.valorICMS},
                                                            {"% RED.BC.CALC.", &d.reducao},
                                                            {"ICMS ST", &d.icmsST}};
  // Stops before the ICMS ST entry when that column is off, so this entry has to stay the last in
  // imp.
  for (int i = 0; i < nc - 1; ++i)
    f.push_back(Legenda(L(ic * (2 + i)), Mm(y + 2.5), L(ic), Mm(6.5), imp[i].first, De(*imp[i].second), kValor,
                        Align::Right));
  if (fed) {
    const std::pair<const char*, const std::string*> fe[] = {{"VALOR DO PIS", &d.vPIS},
                                                             {"VALOR COFINS", &d.vCOFINS},
                                                             {"VALOR DO IMPOSTO DE RENDA", &d.vIR},
                                                             {"VALOR DO INSS", &d.vINSS},
                                                             {"VALOR DO CSLL", &d.vCSLL}};
    for (int i = 0; i < 5; ++i)
      f.push_back(Legenda(L(0.2 * i), Mm(y + 9), L(0.2), Mm(7), fe[i].first, De(*fe[i].second), kValor, Align::Right));
  }
  // The 9 mm are 2.5 for the tax heading and 6.5 for its boxes, which is why the federal row
  // starts at y + 9.
  return Faixa(BandKind::Header, "rlb_06_ValorPrestacao", 3.5 + hc + 9 + (fed ? 7 : 0), std::move(f));
}

// The list lines of the originating documents from row `de` to `ate`, left and right.
std::pair<std::vector<std::string>, std::vector<std::string>> LinhasDocumentos(
    const std::vector<TLinhaDocumentoCTe>& docs, size_t de, size_t ate) {
  std::vector<std::string> esq, dir;
  // Takes rows from de up to but not including ate, and stops at the end of the list. Callers can
  // therefore ask for a full page even when fewer rows are left, and a start past the end gives
  // two empty lists.
  for (size_t i = de; i < ate && i < docs.size(); ++i) {
    const auto& l = docs[i];
    std::string e = LinhaDocumentoCTe(l.TIPO_1, l.CNPJCPF_1, l.DOCUMENTO_1);
    std::string dd = LinhaDocumentoCTe(l.TIPO_2, l.CNPJCPF_2, l.DOCUMENTO_2);
    // Each side drops its own empty lines, so the sides can differ in length and a later line
    // moves up into a gap.
    if (!e.empty()) esq.push_back(e);
    if (!dd.empty()) dir.push_back(dd);
  }
  return {esq, dir};
}

double AlturaDocumentos(const std::vector<std::string>& esq, const std::vector<std::string>& dir) {
  // The 6 mm hold the title and captions, and 1 mm closes the frame. Ten lines need 6 + 31.75 + 1
  // = 38.75 mm; two empty lists still get room for one line.
  return 6 + kLinhaDoc * static_cast<double>(std::max<size_t>({esq.size(), dir.size(), 1})) + 1;
}

// The documents frame: title, the captions of both sides and their lines.
std::vector<CampoBanda> CamposDocumentos(const TDadosDACTe& d, std::vector<std::string> esq, std::vector<std::string> dir) {
  std::vector<CampoBanda> f = {bandas::Caixa(Mm(0), Mm(0), L(1), A(1)),
                          bandas::Texto(Mm(0), Mm(0.3), L(1), Mm(3), kTitulo, "DOCUMENTOS ORIGINÁRIOS", Align::Center)};
  // Both halves carry the same captions. Preparar leaves the number caption empty when the line
  // shows an access key, since that key takes the place of issuer and number.
  for (int k = 0; k < 2; ++k) {
    const double x = 0.5 * k;
    f.push_back(bandas::Texto(L(x, 0.6), Mm(3.3), Mm(14), Mm(2.5), kLegenda, "TP DOC."));
    f.push_back(bandas::Valor(L(x, 18), Mm(3.3), Mm(40), Mm(2.5), kLegenda, De(d.cabecalhoEmitente)));
    f.push_back(bandas::Valor(L(x, 60), Mm(3.3), Mm(35), Mm(2.5), kLegenda, De(d.cabecalhoNumero)));
    const auto& l = k == 0 ? esq : dir;
    // Lines start at 6 mm, the same offset AlturaDocumentos reserves: the tenth one stands at 6 +
    // 9 x 3.175 = 34.575 mm. A change to the heading must go into both functions.
    for (size_t i = 0; i < l.size(); ++i)
      f.push_back(bandas::Texto(L(x, 0.6), Mm(6 + kLinhaDoc * static_cast<double>(i)), L(0.5, -1), Mm(kLinhaDoc),
                                kDocumento, l[i]));
  }
  // The line between the halves starts at 3 mm, below the centred title, and runs to the bottom of
  // the frame whatever its height.
  f.push_back(bandas::Linha(L(0.5), Mm(3), Mm(0), A(1, -3)));
  return f;
}

Banda Documentos(const Retrato& t) {
  // Takes the leading rows only; Montar sends the rest to the continuation band, starting at the
  // same constant, so no row is lost or printed twice.
  auto [esq, dir] = LinhasDocumentos(t.documentos, 0, kLinhasPrimeiraPagina);
  // Measured before the two lists are moved into the fields, since they can no longer be relied on
  // after that.
  const double h = AlturaDocumentos(esq, dir);
  return Faixa(BandKind::Header, "rlb_07_HeaderItens", h, CamposDocumentos(t.d, std::move(esq), std::move(dir)));
}

// Fixed at 10 mm, a heading and one key line per side. It repeats on every page, and the right
// half is filled by Preparar for a substitution only.
Banda AnuladoSubstituido(const Retrato& t) {
  const TDadosDACTe& d = t.d;
  return Faixa(BandKind::Header, "rlb_Cte_Anulado_Substituido", 10,
               {bandas::Caixa(Mm(0), Mm(0), L(1), Mm(10)),
                bandas::Texto(Mm(0), Mm(0.3), L(1), Mm(3), kTitulo, "CT-e  ANULADO / SUBSTITUÍDO", Align::Center),
                bandas::Valor(Mm(1), Mm(3.5), L(0.5, -1), Mm(2.5), kLegenda, De(d.anuladoTitEsq)),
                bandas::Valor(Mm(1), Mm(6.2), L(0.5, -1), Mm(3), kValor, De(d.anuladoEsq)),
                bandas::Valor(L(0.5, 1), Mm(3.5), L(0.5, -1), Mm(2.5), kLegenda, De(d.anuladoTitDir)),
                bandas::Valor(L(0.5, 1), Mm(6.2), L(0.5, -1), Mm(3), kValor, De(d.anuladoDir))},
               false);
}

Banda FluxoCarga(const Retrato& t) {
  const TDadosDACTe& d = t.d;
  // Only the passage list can grow; origin and destination are single texts and stretch their
  // frames to the same height.
  const double h = 3.5 + 2.8 + AlturaLinhas(std::max<size_t>(d.fluxoPassagem.size(), 1), kValor);
  const std::string origem = d.fluxoOrigem, destino = d.fluxoDestino;
  return Faixa(BandKind::Header, "rlb_Fluxo_Carga", h,
               {bandas::Texto(Mm(0), Mm(0), L(1), Mm(3.5), kTitulo, "PREVISÃO DO FLUXO DA CARGA", Align::Center),
                Coluna(Mm(0), Mm(3.5), L(1.0 / 3), Mm(h - 3.5),
                       "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE ORIGEM",
                       [origem] { return std::vector<std::string>{origem}; }),
                Coluna(L(1.0 / 3), Mm(3.5), L(1.0 / 3), Mm(h - 3.5),
                       "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE PASSAGEM", DeLista(d.fluxoPassagem)),
                Coluna(L(2.0 / 3), Mm(3.5), L(1.0 / 3), Mm(h - 3.5),
                       "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE DESTINO",
                       [destino] { return std::vector<std::string>{destino}; })});
}

// The observations and the status stamp over them.
Banda Observacoes(const Retrato& t) {
  const TDadosDACTe& d = t.d;
  // Has to be the width the Memo below really gets: the page less the margins, less the 2 mm of
  // L(1, -2). With another width the text would wrap differently when measured and when drawn, and
  // the frame would be too short or too tall.
  const double wObs = report::kA4Width - t.p.MargemEsquerda() - t.p.MargemDireita() - 2;
  double h = 3 + AlturaMemo(d.observacoes, kValor, wObs) + 2;
  // Keeps enough height for the stamp when the text is short. At 18 mm the stamp runs from 9 - 3 =
  // 6 to 13 mm, clear of the title and the frame.
  if (!d.carimbo.empty()) h = std::max(h, 18.0);
  std::vector<CampoBanda> f = {bandas::Caixa(Mm(0), Mm(0), L(1), A(1)),
                          bandas::Texto(Mm(0), Mm(0.3), L(1), Mm(2.5), kTitulo, "OBSERVAÇÕES", Align::Center),
                          bandas::Memo(Mm(1), Mm(3), L(1, -2), A(1, -3), kValor, d.observacoes)};
  if (!d.carimbo.empty()) {
    CampoBanda c = bandas::Texto(Mm(0), A(0.5, -3), L(1), Mm(7), Font{"Arial", 13, true}, d.carimbo, Align::Center);
    c.vertical = report::VAlign::Middle;
    c.cor = 0x909090;
    // Added last so that the grey stamp lies over the text.
    f.push_back(c);
  }
  return Faixa(BandKind::Header, "rlb_09_Obs", h, std::move(f));
}

Banda SeguroViagem(const Retrato& t) {
  const TDadosDACTe& d = t.d;
  // At least one row, so the band keeps an empty line when it prints without insurance data, as it
  // does for each CT-e OS that names none.
  const double h = 3.5 + 2.8 + AlturaLinhas(std::max<size_t>(d.seguroViagem.size(), 1), kValor);
  std::vector<CampoBanda> f = {bandas::Texto(Mm(0), Mm(0), L(1), Mm(3.5), kTitulo, "SEGURO DA VIAGEM", Align::Center)};
  const char* cols[] = {"RESPONSÁVEL", "NOME DA SEGURADORA", "NÚMERO DA APÓLICE"};
  for (int k = 0; k < 3; ++k) {
    std::vector<std::string> l;
    // Reads three values per row without a check; Preparar pushes exactly three, in the order of
    // cols.
    for (const auto& s : d.seguroViagem) l.push_back(s[k]);
    f.push_back(Coluna(L(k / 3.0), Mm(3.5), L(1.0 / 3), Mm(h - 3.5), cols[k], [l] { return l; }));
  }
  return Faixa(BandKind::Header, "rlb_Dados_Seguradora", h, std::move(f), false);
}

// The road mode: RNTRC, CIOT, load and delivery date, or the CT-e OS vehicle.
Banda Rodoviario(const Retrato& t) {
  const TDadosDACTe& d = t.d;
  std::vector<CampoBanda> f = {bandas::Valor(Mm(0), Mm(0), L(1), Mm(3.5), kTitulo, De(d.rodoTitulo), Align::Center)};
  // The vehicle form of a CT-e OS replaces the usual boxes completely and returns early. Preparar
  // fills rodoOSValores whenever it sets this flag.
  if (d.rodoOS) {
    const char* cols[] = {"TERMO AUTORIZAÇÃO DE FRETAMENTO", "Nº DE REGISTRO ESTADUAL", "PLACA DO VEÍCULO",
                          "RENAVAM DO VEÍCULO", "CNPJ/CPF"};
    for (int k = 0; k < 5; ++k) f.push_back(Legenda(L(0.2 * k), Mm(3.5), L(0.2), Mm(7), cols[k], De(d.rodoOSValores[k])));
    return Faixa(BandKind::Header, "rlb_10_ModRodFracionado", 11, std::move(f));
  }
  f.push_back(Legenda(Mm(0), Mm(3.5), L(0.2), Mm(7), "RNTRC DA EMPRESA", De(d.rntrc)));
  // x is the left edge of the next box. With CIOT and load the boxes take 0.2 + 0.15 + 0.1 + 0.2 =
  // 0.65 and leave 0.35 for the legal text; without them they take 0.4 and leave 0.6.
  double x = 0.2;
  if (d.colunaCIOT) {
    f.push_back(Legenda(L(x), Mm(3.5), L(0.15), Mm(7), "CIOT", De(d.ciot)));
    x += 0.15;
    f.push_back(Legenda(L(x), Mm(3.5), L(0.1), Mm(7), "LOTAÇÃO", De(d.lotacao)));
    x += 0.1;
  }
  f.push_back(Legenda(L(x), Mm(3.5), L(0.2), Mm(7), "DATA PREVISTA DE ENTREGA", De(d.dataEntrega)));
  x += 0.2;
  // Takes all the width that remains, so a box added before it needs no change here as long as x
  // is moved along.
  f.push_back(bandas::Caixa(L(x), Mm(3.5), L(1 - x), Mm(7)));
  f.push_back(bandas::Memo(L(x, 1), Mm(4.5), L(1 - x, -2), Mm(6), kLegenda,
                           "ESTE CONHECIMENTO DE TRANSPORTE ATENDE À LEGISLAÇÃO DE TRANSPORTE RODOVIÁRIO EM VIGOR"));
  return Faixa(BandKind::Header, "rlb_10_ModRodFracionado", 11, std::move(f));
}

// The full-load road data of layout 1.04: vehicles, toll vouchers, driver and seals.
Banda RodoviarioLotacao(const Retrato& t) {
  const TDadosDACTe& d = t.d;
  // Vehicles and toll vouchers stand side by side, so the longer list sets the height of both
  // halves, with one row as the minimum.
  const size_t n = std::max<size_t>({d.veiculos.size(), d.valesPedagio.size(), 1});
  const double hl = 2.8 + AlturaLinhas(n, kValor);
  std::vector<CampoBanda> f = {
      bandas::Texto(Mm(0), Mm(0), L(0.5), Mm(3), kLegenda, "IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR"),
      bandas::Texto(L(0.5), Mm(0), L(0.5), Mm(3), kLegenda, "INFORMAÇÕES REFERENTES AO VALE-PEDÁGIO")};
  // Picks cell k of each row without a check, so vehicles need four cells and toll vouchers three.
  // The result owns its copy of the column and can be called after this function has ended.
  auto coluna = [](const std::vector<std::vector<std::string>>& linhas, int k) {
    std::vector<std::string> l;
    for (const auto& v : linhas) l.push_back(v[k]);
    return [l] { return l; };
  };
  const char* cv[] = {"TIPO", "PLACA", "UF", "RNTRC"};
  for (int k = 0; k < 4; ++k) f.push_back(Coluna(L(0.125 * k), Mm(3), L(0.125), Mm(hl), cv[k], coluna(d.veiculos, k)));
  const char* cp[] = {"CNPJ FORNECEDOR", "NÚMERO COMPROVANTE", "CNPJ RESPONSÁVEL"};
  for (int k = 0; k < 3; ++k)
    f.push_back(Coluna(L(0.5 + k / 6.0), Mm(3), L(1.0 / 6), Mm(hl), cp[k], coluna(d.valesPedagio, k)));
  f.push_back(Legenda(Mm(0), Mm(3 + hl), L(0.6), Mm(7), "NOME DO MOTORISTA", De(d.motorista)));
  f.push_back(Legenda(L(0.6), Mm(3 + hl), L(0.4), Mm(7), "CPF DO MOTORISTA", De(d.cpfMotorista)));
  f.push_back(Legenda(Mm(0), Mm(10 + hl), L(1), Mm(7), "IDENTIFICAÇÃO DOS LACRES EM TRÂNSITO", De(d.lacres)));
  // Sub-headings of 3, the lists, then two rows of 7 for the driver and the seals.
  return Faixa(BandKind::Header, "rlb_11_ModRodLot104", 3 + hl + 7 + 7, std::move(f));
}

// A mode's fields, four a row under its title.
Banda Modal(const std::string& nome, const std::string& titulo,
            const std::vector<std::pair<std::string, std::string>>& campos) {
  const int porLinha = 4;
  // Division rounded up: 5 fields give (5 + 3) / 4 = 2 rows and a band of 17.5 mm. No fields give
  // 0 rows and leave the title alone.
  const int linhas = (static_cast<int>(campos.size()) + porLinha - 1) / porLinha;
  std::vector<CampoBanda> f = {bandas::Texto(Mm(0), Mm(0), L(1), Mm(3.5), kTitulo, titulo, Align::Center)};
  // Fields run left to right, then down: field 5 is in the second column of the second row, at 3.5
  // + 7 = 10.5 mm. The list may be a local of the caller, as the air one is, so no field here may
  // keep a reference to it.
  for (size_t i = 0; i < campos.size(); ++i)
    f.push_back(Legenda(L(static_cast<double>(i % porLinha) / porLinha), Mm(3.5 + 7 * static_cast<double>(i / porLinha)),
                        L(1.0 / porLinha), Mm(7), campos[i].first, Fixo(campos[i].second)));
  return Faixa(BandKind::Header, nome, 3.5 + 7 * linhas, std::move(f));
}

// The issuer's and the tax office's reserved areas, then the print time and system line.
void Rodape(const Retrato& t, std::vector<Banda>& out) {
  const TDadosDACTe& d = t.d;
  // Wrapping width for one half: with an A4 width of 210 mm, (210 - 14) / 2 - 2 = 96 mm. The 2 mm
  // are the inset of the two Memo fields below.
  const double wm = (report::kA4Width - 14) / 2 - 2;
  // The longer text sets the height of both boxes. At least 5 mm are kept for the text, so empty
  // areas still give a 9 mm band to write in.
  const double h =
      3 + std::max({AlturaMemo(d.usoEmissor, kValor, wm), AlturaMemo(d.reservadoFisco, kValor, wm), 5.0}) + 1;
  out.push_back(Faixa(BandKind::Header, "rlb_16_DadosExcEmitente", h,
                      {bandas::Caixa(Mm(0), Mm(0), L(0.5), A(1)), bandas::Caixa(L(0.5), Mm(0), L(0.5), A(1)),
                       bandas::Texto(Mm(0.6), Mm(0.3), L(0.5), Mm(2.5), kLegenda, "USO EXCLUSIVO DO EMISSOR DO CT-E"),
                       bandas::Texto(L(0.5, 0.6), Mm(0.3), L(0.5), Mm(2.5), kLegenda, "RESERVADO AO FISCO"),
                       bandas::Memo(Mm(1), Mm(3), L(0.5, -2), A(1, -3), kValor, d.usoEmissor),
                       bandas::Memo(L(0.5, 1), Mm(3), L(0.5, -2), A(1, -3), kValor, d.reservadoFisco)}));
  std::vector<CampoBanda> f;
  if (!d.horaImpressao.empty()) f.push_back(bandas::Texto(Mm(0), Mm(0.3), L(0.5), Mm(3), kLegenda, d.horaImpressao));
  if (!d.sistema.empty())
    f.push_back(bandas::Texto(L(0.5), Mm(0.3), L(0.5), Mm(3), kLegenda, d.sistema, Align::Right));
  // The band is added even when both texts are empty, so the height of the page's closing part
  // does not depend on them.
  out.push_back(Faixa(BandKind::Header, "rlb_17_Sistema", 3.5, std::move(f)));
}

// The bands of page 1, in print order.
std::vector<Banda> BandasRetrato(const Retrato& t, std::shared_ptr<QImage> marca) {
  const TDadosDACTe& d = t.d;
  std::vector<Banda> b;
  // Adds the tear line and any stubs ahead of the header; a stub set to the foot is added here as
  // well, since its band kind decides the place.
  Canhotos(t, b);
  b.push_back(Cabecalho(t));
  // The watermark belongs to this band alone, so a DACTE that prints PartesOS instead carries
  // none.
  if (t.Tem("rlb_03_DadosDACTe")) b.push_back(Partes(t, std::move(marca)));
  if (t.Tem("rlb_03_DadosDACTe_OS")) b.push_back(PartesOS(t));
  if (t.Tem("rlb_04_DadosNotaFiscal")) b.push_back(Carga(t));
  if (t.Tem("rlb_05_Complemento")) b.push_back(Complemento(t));
  if (t.Tem("rlb_06_ProdutosPerigosos"))
    b.push_back(Tabela("rlb_06_ProdutosPerigosos", "INFORMAÇÕES SOBRE OS PRODUTOS PERIGOSOS",
                       {"NRO. ONU", "NOME APROPRIADO", "CLASSE/SUBCLASSE E RISCO SUBSIDIÁRIO", "GRUPO DE EMBALAGEM",
                        "QTDE TOTAL PRODUTO"},
                       {0.1, 0.4, 0.2, 0.15, 0.15}, d.perigosos));
  if (t.Tem("rlb_CTeOS_PrestacaoServico"))
    b.push_back(PrestacaoServico(t));
  // Not looked up by name, like the header, the observations and the two closing bands: these
  // print for every CT-e, so removing their names from BandasPrimeiraPagina would not hide them.
  b.push_back(Valores(t));
  if (t.Tem("rlb_07_HeaderItens")) b.push_back(Documentos(t));
  if (t.Tem("rlb_Cte_Anulado_Substituido")) b.push_back(AnuladoSubstituido(t));
  if (t.Tem("rlb_Fluxo_Carga")) b.push_back(FluxoCarga(t));
  b.push_back(Observacoes(t));
  if (t.Tem("rlb_06_VeiculosNovos"))
    b.push_back(Tabela("rlb_06_VeiculosNovos", "INFORMAÇÕES SOBRE OS VEÍCULOS NOVOS TRANSPORTADOS",
                       {"CHASSI", "COR", "MARCA/MODELO", "VR. UNIT. DO VEÍCULO", "FRETE UNITARIO"},
                       {0.25, 0.2, 0.25, 0.15, 0.15}, d.veiculosNovos));
  if (t.Tem("rlb_Dados_Seguradora")) b.push_back(SeguroViagem(t));
  if (t.Tem("rlb_10_ModRodFracionado")) b.push_back(Rodoviario(t));
  if (t.Tem("rlb_11_ModRodLot104")) b.push_back(RodoviarioLotacao(t));
  if (t.Tem("rlb_12_ModAereo")) {
    auto campos = d.aereo;
    // Puts a heading with no value in the fourth place, which closes the first row of four and
    // lets the tariff fields start the second. It needs at least three entries in the list, and
    // works on a copy so that FDados stays unchanged.
    campos.insert(campos.begin() + 3, {"DADOS DA TARIFA", ""});
    b.push_back(Modal("rlb_12_ModAereo", "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO", campos));
  }
  if (t.Tem("rlb_13_ModAquaviario"))
    b.push_back(Modal("rlb_13_ModAquaviario", "DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO", d.aquaviario));
  Rodape(t, b);
  return b;
}

}  // namespace

void TfrmDACTeRLRetrato::Montar(report::BandReport& r) {
  r.pageWidth = report::kA4Width;
  r.pageHeight = report::kA4Height;
  // Takes the names by value and the rest by reference. Only the names end with this function; the
  // data that callbacks point to belongs to the form.
  const Retrato t{FDados, fpCTe, fpDACTe, FDocumentos, BandasPrimeiraPagina()};
  bandas::MontarBandas(r, BandasRetrato(t, MarcaDagua(fpDACTe)), EstiloDACTe());
  // Continuation pages: the documents past page 1, 59 rows a page.
  if (!t.Tem("rlb_07_HeaderItens") || FDocumentos.size() <= kLinhasPrimeiraPagina) return;
  const size_t resto = FDocumentos.size() - kLinhasPrimeiraPagina;
  // Rounds up, one row of the detail band per page: 70 document rows leave 60, and (60 + 58) / 59
  // = 2 pages. With 69 rows 59 are left, which fill one page.
  r.rows = static_cast<int>((resto + kLinhasContinuacao - 1) / kLinhasContinuacao);
  // The height of 0 and the missing drawing function are placeholders; both are set below, because
  // each page can hold a different number of lines.
  report::Band& b = r.Add(BandKind::Detail, "rlb_07_HeaderItens_Continuacao", 0, nullptr);
  b.beforePrint = [](BandCtx& ctx) {
    // Each row of this band starts its own page, which is what makes ctx.row count continuation
    // pages.
    ctx.newPage = true;
    return true;
  };
  // Names for the members, so that the callbacks point at the form's data and not at locals. They
  // run after Montar has returned, and FDocumentos must not be reloaded before the report is
  // drawn.
  const auto& docs = FDocumentos;
  const TDadosDACTe& d = FDados;
  b.height = [&docs](BandCtx& ctx) {
    // Row 0 starts at document row 10 and row 1 at 10 + 59 = 69. The last page asks for a full 59
    // rows, and LinhasDocumentos stops at the end of the list.
    const size_t de = kLinhasPrimeiraPagina + static_cast<size_t>(ctx.row) * kLinhasContinuacao;
    auto [esq, dir] = LinhasDocumentos(docs, de, de + kLinhasContinuacao);
    return AlturaDocumentos(esq, dir);
  };
  b.draw = [&docs, &d](BandPainter& p, BandCtx& ctx) {
    // Must select the same rows as the height callback above, or the frame would not match the
    // lines drawn in it.
    const size_t de = kLinhasPrimeiraPagina + static_cast<size_t>(ctx.row) * kLinhasContinuacao;
    auto [esq, dir] = LinhasDocumentos(docs, de, de + kLinhasContinuacao);
    // Uses the same fields and style as page 1, so headings, frame and line spacing carry on
    // unchanged.
    bandas::DesenharCampos(p, ctx, CamposDocumentos(d, std::move(esq), std::move(dir)), EstiloDACTe());
  };
}

}  // namespace quinvo::prints
