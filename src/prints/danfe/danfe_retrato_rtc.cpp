#include "prints/danfe/danfe_retrato_rtc.h"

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

namespace quinvo::prints {

using namespace desenho;

namespace {

constexpr report::Rgb kCinza = 0xDDDDDD;
// Character heights of the design, in pixels, as points.
Font Arial(double px, bool bold = false) { return Font{"Arial", px * 0.75, bold}; }

std::string Valor(double v) { return TFiscNFeDANFeRTC::FormatarValor(v); }

// Drawing in design units with a horizontal placement: x becomes ox + x * sx
// and widths scale with it, while pictures and symbols keep their width and
// stay centred on their moved centre (the landscape's widened pages).
struct Pintor {
  BandPainter& b;
  double ox = 0, sx = 1;
  RectMm Q(double x, double y, double w, double h) const { return R(ox + x * sx, y, w * sx, h); }
  RectMm Fixo(double x, double y, double w, double h) const { return R(ox + (x + w / 2) * sx - w / 2, y, w, h); }
  double W(double w) const { return U(w * sx); }
  void Text(double x, double y, double w, double h, const Font& f, const std::string& t, Align a = Align::Left,
            VAlign v = VAlign::Top, report::Rgb c = report::kBlack) {
    b.Text(Q(x, y, w, h), f, t, a, v, c);
  }
  double Memo(double x, double y, double w, double h, const Font& f, const std::string& t, Align a = Align::Left) {
    return b.Memo(Q(x, y, w, h), f, t, a) / U(1);
  }
  void Box(double x, double y, double w, double h) { b.Box(Q(x, y, w, h), 0.2); }
  void Fill(double x, double y, double w, double h, report::Rgb c) { b.Fill(Q(x, y, w, h), c); }
  void HLine(double x, double y, double w) { b.HLine(U(ox + x * sx), U(y), U(w * sx)); }
  void VLine(double x, double y, double h) { b.VLine(U(ox + x * sx), U(y), U(h)); }
  void Image(double x, double y, double w, double h, std::shared_ptr<const QImage> i) { b.Image(Fixo(x, y, w, h), i); }
  void Code128(double x, double y, double w, double h, const std::string& d) { b.Code128(Fixo(x, y, w, h), d); }
  void Qr(double x, double y, double w, double h, const std::string& d) { b.Qr(Fixo(x, y, w, h), d); }
};

}  // namespace

// Where the two layouts differ: widths, box heights, rows and the lefts and
// widths of every box, in design units (1/96 inch).
struct Caixa {
  double x, w;
};
struct GeometriaRTC {
  bool paisagem;
  double W;                                  // band width (page 1)
  double campoH, valorX, valorY, valorH, valorPx;
  double tituloTop;                          // title bars: 2 framed, or 0 under the band above
  double lin[3];                             // rows under a title bar
  double emitenteH, linEmit[3];
  Caixa emitente, danfe, chave;
  double entradaSaidaX, barraX, barraW;
  Caixa natOp, prot, ie, iest, cnpj, crt, regime;
  double parteH;
  Caixa dest[3][5], local[3][3];
  Caixa faturaLinha[4], parcela[3], pagamento[2];
  double colunaFatura, linhaFatura;
  double totalNotaH, totalH, monoH;
  Caixa totais5[5], fcp[4], ibscbs[4], ibscbsMono[4], issqn[4];
  Caixa transp1[6], transp2[4], volumes[6];
  double linhaVolume;
  double cabItensH, cabTop, cabH;
  double col[9];
  double descX, descW, classW, cstX, cstW, qtdX, qtdW, unitX, unitW, totX, totW;
  double baseX, baseW, aliqX[2], aliqW, aliqBarra, valX[2], valW, valBarra;
  double adTitulo, compW, fiscoX, fiscoW, qrX, memoX;
  Caixa usuario, sistema;
};

namespace {

const GeometriaRTC kRetrato = {
    false, 742, 24, 3, 10, 13, 10, 2, {15, 38, 61}, 160, {87, 110, 133},
    {0, 234}, {233, 120}, {352, 390}, 49, 20, 350,
    {0, 353}, {352, 390}, {0, 291}, {290, 245}, {534, 208}, {0, 403}, {402, 340},
    85,
    {{{0, 420}, {419, 180}, {598, 144}}, {{0, 360}, {359, 160}, {518, 81}, {598, 144}},
     {{0, 225}, {224, 125}, {348, 40}, {387, 212}, {598, 144}}},
    {{{0, 420}, {419, 180}, {598, 144}}, {{0, 360}, {359, 240}, {598, 144}}, {{0, 360}, {359, 180}, {538, 204}}},
    {{0, 186}, {185, 185}, {369, 185}, {553, 0}}, {{0, 98}, {97, 70}, {166, 81}}, {{0, 167}, {166, 81}}, 246, 23,
    62, 39, 24,
    {{0, 165}, {164, 147}, {310, 147}, {456, 137}, {592, 150}},
    {{0, 185}, {184, 166}, {349, 185}, {533, 209}},
    {{0, 200}, {199, 181}, {379, 184}, {562, 180}},
    {{0, 185}, {184, 128}, {311, 244}, {554, 188}},
    {{0, 208}, {207, 178}, {384, 178}, {561, 181}},
    {{0, 223}, {222, 103}, {324, 104}, {427, 103}, {529, 61}, {589, 153}},
    {{0, 297}, {296, 179}, {474, 58}, {531, 211}},
    {{0, 119}, {118, 148}, {265, 119}, {383, 133}, {515, 111}, {625, 117}}, 12,
    37, 15, 22, {0, 149, 195, 251, 314, 378, 472, 593, 741},
    2, 140, 146, 151, 43, 197, 53, 253, 60, 316, 61,
    380, 91, {474, 536}, 56, 530, {595, 670}, 69, 664,
    611, 367, 366, 245, 616, 3,
    {0, 370}, {372, 370},
};

const GeometriaRTC kPaisagem = {
    true, 998, 21, 4, 9, 11, 9, 0, {13, 33, 53}, 148, {87, 107, 127},
    {0, 314}, {313, 161}, {473, 525}, 69, 69, 386,
    {0, 474}, {473, 525}, {0, 391}, {390, 329}, {718, 280}, {0, 542}, {541, 457},
    74,
    {{{0, 565}, {564, 241}, {804, 194}}, {{0, 484}, {483, 215}, {697, 108}, {804, 194}},
     {{0, 302}, {301, 168}, {468, 54}, {521, 284}, {804, 194}}},
    {{{0, 565}, {564, 241}, {804, 194}}, {{0, 484}, {483, 322}, {804, 194}}, {{0, 484}, {483, 242}, {724, 274}}},
    {{0, 250}, {249, 250}, {498, 250}, {747, 0}}, {{0, 132}, {131, 94}, {224, 108}}, {{0, 225}, {224, 108}}, 332, 20,
    54, 34, 21,
    {{0, 222}, {221, 197}, {417, 197}, {613, 184}, {796, 202}},
    {{0, 248}, {247, 223}, {469, 249}, {717, 281}},
    {{0, 269}, {268, 243}, {510, 247}, {756, 242}},
    {{0, 248}, {247, 172}, {418, 328}, {745, 253}},
    {{0, 279}, {278, 239}, {516, 240}, {755, 243}},
    {{0, 300}, {299, 138}, {436, 139}, {574, 139}, {712, 81}, {792, 206}},
    {{0, 399}, {398, 241}, {638, 77}, {714, 284}},
    {{0, 160}, {159, 198}, {356, 160}, {515, 179}, {693, 149}, {841, 157}}, 11,
    33, 13, 20, {0, 321, 388, 463, 538, 606, 710, 833, 997},
    4, 302, 314, 324, 62, 391, 70, 465, 72, 540, 65,
    608, 101, {712, 775}, 57, 769, {835, 918}, 77, 912,
    867, 520, 519, 348, 872, 4,
    {0, 497}, {500, 498},
};

// The stub strip of the landscape and the cut line beside it.
constexpr double kFaixaCanhoto = 61, kFaixaCorte = 12;

// A field box: title above a value, borders shared with its neighbours; a
// width of 0 reaches the band's right edge.
struct Campo {
  const char* titulo;
  std::string valor;
  Caixa c;
  Align a = Align::Left;
};
void Campos(Pintor& p, const GeometriaRTC& g, double top, const std::vector<Campo>& cs, double h = 0) {
  if (h <= 0) h = g.campoH;
  for (const auto& c : cs) {
    const double w = c.c.w > 0 ? c.c.w : g.W - c.c.x;
    p.Box(c.c.x, top, w, h);
    p.Text(c.c.x + 2, top + 1, w - 4, 8, Arial(7), c.titulo);
    p.Text(c.c.x + g.valorX, top + g.valorY, w - 2 * g.valorX, g.valorH, Arial(g.valorPx), c.valor, c.a);
  }
}
// A section title bar: grey, the caption after one blank; framed at top 2,
// or at top 0 under the band above without a top border.
void Titulo(Pintor& p, const GeometriaRTC& g, const std::string& t, double w = 0, bool moldura = false) {
  if (w <= 0) w = g.W;
  const double top = moldura ? 2 : g.tituloTop;
  p.Fill(0, top, w, 14, kCinza);
  if (top > 0) {
    p.Box(0, top, w, 14);
  } else {
    p.VLine(0, top, 14);
    p.VLine(w, top, 14);
    p.HLine(0, top + 14, w);
  }
  p.Text(0, top, w, 14, Arial(9, true), " " + t, Align::Left, VAlign::Middle);
}

}  // namespace

TfrlDANFeRLRTC::TfrlDANFeRLRTC(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF)
    : TfrlDANFeRL(ADANFe, ANFe, APDF), fpRTC(std::make_unique<TFiscNFeDANFeRTC>(&ANFe)) {}

std::string TfrlDANFeRLRTC::ComPontos(const std::string& rotulo, const std::string& valor, const Font& f,
                                             double larguraMm) {
  const double w0 = TextEngine::Width(rotulo, f), d = TextEngine::Width(".", f);
  const double livre = larguraMm - w0 - TextEngine::Width(valor, f) - U(2);
  const int n = d > 0 && livre > 0 ? static_cast<int>(livre / d) : 0;
  return rotulo + std::string(n, '.');
}

void TfrlDANFeRLRTC::CarregarAvisos() {
  const auto& n = fpNFe;
  const auto& ide = n.Ide;
  auto& d = fpDANFe;
  const int cStat = n.procNFe.cStat;
  A = Avisos();
  if (ide.tpAmb == dfe::taHomologacao) A.homologacao = "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL";
  // Status: first match wins; cancelled and denied texts also go into the banner.
  struct Regra {
    std::vector<int> codigos;
    const char* texto;
    const char* protocolo;
  };
  static const Regra kRegras[] = {
      {{100, 120, 150}, "", nullptr},
      {{101, 135, 151, 155}, "NF-e CANCELADA", "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"},
      {{110, 205, 301, 302}, "NF-e DENEGADA", "PROTOCOLO DE DENEGAÇÃO DE USO"},
  };
  if (d.Cancelada) {
    A.xMotivo = A.banner = "NF-e CANCELADA";
  } else if (cStat == 0) {
    if (ide.tpEmis == dfe::teNormal || ide.tpEmis == dfe::teSCAN) {
      A.xMotivo = "NF-E NÃO ENVIADA PARA SEFAZ";
      A.homologacao = "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL";
    }
  } else {
    const Regra* regra = nullptr;
    for (const auto& r : kRegras)
      if (std::find(r.codigos.begin(), r.codigos.end(), cStat) != r.codigos.end()) regra = &r;
    if (!regra) A.xMotivo = n.procNFe.xMotivo;
    else if (*regra->texto) A.xMotivo = A.banner = regra->texto;
  }
  // Protocol.
  if (!d.Protocolo.empty()) A.protocolo = d.Protocolo;
  else if (!n.procNFe.nProt.empty()) A.protocolo = n.procNFe.nProt + " - " + TextoDataHora(n.procNFe.dhRecbto);
  if (ide.tpEmis == dfe::teContingencia || ide.tpEmis == dfe::teFSDA) {
    A.tituloProtocolo = "DADOS DA NF-E";
    A.protocolo = d.FiscNFe() ? dfe::FormatarChaveAcesso(d.FiscNFe()->GerarChaveContingencia(n)) : "";
  } else if (ide.tpEmis == dfe::teDPEC && n.procNFe.nProt.empty()) {
    A.tituloProtocolo = "NÚMERO DE REGISTRO DO EPEC";
    A.protocolo = d.Protocolo;
  }
  if (d.Cancelada) {
    A.tituloProtocolo = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
  } else {
    for (const auto& r : kRegras)
      if (r.protocolo && std::find(r.codigos.begin(), r.codigos.end(), cStat) != r.codigos.end())
        A.tituloProtocolo = r.protocolo;
  }
  // Contingency banner.
  if (ide.tpEmis == dfe::teDPEC) {
    if (n.procNFe.nProt.empty())
      A.contingencia = "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
  } else if (ide.tpEmis != dfe::teNormal) {
    A.contingencia = "DANFE em Contingência - Impresso em decorrência de problemas técnicos";
  }
  if (ide.dhCont != dfe::TDateTime{} && !ide.xJust.empty())
    A.linhaContingencia = "Data / Hora da entrada em contingência: " + TextoDataHora(ide.dhCont) +
                          " Motivo contingência: " + ide.xJust;
}

void TfrlDANFeRLRTC::CarregarDadosAdicionais(double larguraMm, double alturaMm) {
  const std::string t = fpDANFe.ManterInformacoesDadosAdicionais(fpNFe);
  const Font f = Arial(9);
  auto cabe = [&](const std::string& s) {
    return TextEngine::Wrap(s, f, larguraMm).size() * TextEngine::LineHeight(f) <= alturaMm + 1e-9;
  };
  if (cabe(t)) {
    A.dadosAdicionais = t;
    return;
  }
  // Cut at the last blank or line end, word by word, until the box holds it.
  size_t fim = t.size();
  std::string parte = t;
  while (!cabe(parte)) {
    size_t c = parte.find_last_of(" \r\n");
    if (c == std::string::npos || c == 0) {
      fim = 0;
      parte.clear();
      break;
    }
    fim = c;
    parte = t.substr(0, c);
  }
  A.dadosAdicionais = Aparar(parte);
  A.continuacao = Aparar(t.substr(fim));
}

report::Document TfrlDANFeRLRetratoRTC::Montar() { return MontarLeiaute(kRetrato); }

report::Document TfrlDANFeRLPaisagemRTC::Montar() {
  FReport.pageWidth = report::kA4Height;
  FReport.pageHeight = report::kA4Width;
  return MontarLeiaute(kPaisagem);
}

report::Document TfrlDANFeRLRTC::MontarLeiaute(const GeometriaRTC& g) {
  auto& r = FReport;
  auto& d = fpDANFe;
  const nfe::TNFe& n = fpNFe;
  const auto& ide = n.Ide;
  const auto& emi = n.Emit;
  const TFiscNFeDANFeRTC& rtc = *fpRTC;
  namespace V = dfe::FiscValidador;
  CarregarAvisos();
  auto logo = std::make_shared<QImage>();
  if (TDFeReportFortes::CarregarLogo(*logo, d.Logo)) FLogo = logo;
  const std::string numero =
      "Nº " + (d.FormatarNumeroDocumento ? dfe::FormatarNumeroDocumentoFiscal(std::to_string(ide.nNF))
                                         : std::to_string(ide.nNF));
  const std::string serie = "SÉRIE " + FormatarComMascara(ide.serie, "000");
  const std::string chave = dfe::RemoverPrefixoChave(n.infNFe.ID);
  auto primeira = [](BandCtx& c) { return c.FirstPage(); };
  const bool rodape = d.PosCanhoto == prRodape;
  const double W = g.W;
  // The landscape: page 1 leaves the stub strip free (at the right, or at
  // the left with the stub at the bottom); later pages stretch the bands over
  // the whole width.
  const double total = W + kFaixaCanhoto + kFaixaCorte;
  auto pintor = [&g, rodape, total](BandPainter& b, const BandCtx& c) {
    if (!g.paisagem) return Pintor{b};
    if (c.page == 1) return Pintor{b, rodape ? kFaixaCanhoto + kFaixaCorte : 0, 1};
    return Pintor{b, 0, total / g.W};
  };
  const Align D = Align::Right;

  // ---- Receipt stub: a band on page 1 (portrait) or a strip beside it (landscape) ----------
  std::string resumo;
  if (d.ExibeResumoCanhoto)
    resumo = !d.TextoResumoCanhoto.empty() ? d.TextoResumoCanhoto
                                           : "EMISSÃO: " + TextoData(ide.dEmi) + "  -  DEST. / REM.: " + n.Dest.xNome +
                                                 "  -  VALOR TOTAL: R$ " + Valor(rtc.TotalNota().vNF);
  const std::string recebemos =
      "RECEBEMOS DE " + emi.xNome + " OS PRODUTOS/SERVIÇOS CONSTANTES DA NOTA FISCAL ELETRÔNICA INDICADA AO LADO";
  auto canhoto = [&g, resumo, recebemos, numero, serie](BandPainter& b, BandCtx&) {
    Pintor p{b};
    p.Box(0, 0, 621, 30);
    p.Text(3, 3, 615, 9, Arial(7, true), recebemos);
    p.Text(3, 16, 615, 9, Arial(7), resumo);
    Campos(p, g, 29, {{"DATA DE RECEBIMENTO", "", {0, 176}}, {"IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "", {175, 446}}},
           29);
    p.Box(620, 0, 122, 58);
    p.Text(620, 4, 122, 16, Arial(13, true), "NF-e", Align::Center);
    p.Text(620, 22, 122, 12, Arial(9), numero, Align::Center);
    p.Text(620, 36, 122, 12, Arial(9), serie, Align::Center);
  };
  auto corte = [](BandPainter& b, BandCtx&) { b.Line(0, U(6), U(742), U(6), 0.2, report::Dash::Dotted); };
  if (!g.paisagem && !rodape) {
    r.Add(BandKind::Header, "rlbCanhoto", U(58), canhoto).beforePrint = primeira;
    r.Add(BandKind::Header, "rlbDivisaoCanhoto", U(12), corte).beforePrint = primeira;
  }

  // ---- Issuer, DANFE box, key, protocol and registrations (every page) -----------------------
  r.Add(BandKind::Header, "rlbEmitente", U(g.emitenteH), [&, numero, serie, chave](BandPainter& b, BandCtx& c) {
    Pintor p = pintor(b, c);
    const Caixa e = g.emitente, k = g.chave, dn = g.danfe;
    p.Box(e.x, 0, e.w, 88);
    const auto& a = emi.EnderEmit;
    std::string ender = Aparar(a.xLgr) + (a.nro != "0" ? ", " + a.nro : "") +
                        (a.xCpl.empty() ? "" : " " + Aparar(a.xCpl)) + " - " + Aparar(a.xBairro) + "\r\n" + a.xMun +
                        "/" + a.UF + " - CEP " + V::FormatarCEPInt(a.CEP);
    if (!a.fone.empty()) ender += "\r\nFONE: " + V::FormatarFone(a.fone);
    if (!d.Site.empty()) ender += "\r\n" + d.Site;
    if (!d.Email.empty()) ender += "\r\n" + d.Email;
    const std::string nome = d.ManterNomeImpresso(emi.xNome, emi.xFant);
    if (FLogo && d.ExpandeLogoMarca) {
      p.Image(e.x + 2, 2, e.w - 4, 84, FLogo);
    } else if (FLogo && d.LogoemCima && !g.paisagem) {
      p.Image(4, 2, e.w - 8, 28, FLogo);
      p.Memo(4, 31, e.w - 8, 14, Arial(11, true), nome, Align::Center);
      p.Memo(4, 47, e.w - 8, 37, Arial(8), ender, Align::Center);
    } else {
      const double x = FLogo ? 78 : 4, w = FLogo ? e.w - 82 : e.w - 8;
      if (FLogo) p.Image(4, 9, 70, 70, FLogo);
      p.Memo(x, 8, w, 28, Arial(11, true), nome, Align::Center);
      p.Memo(x, 38, w, 46, Arial(8), ender, Align::Center);
    }
    p.Box(dn.x, 0, dn.w, 88);
    p.Text(dn.x, 2, dn.w, 18, Arial(14, true), "DANFE", Align::Center);
    p.Memo(dn.x, 19, dn.w, 16, Arial(7), "DOCUMENTO AUXILIAR DA\r\nNOTA FISCAL ELETRÔNICA", Align::Center);
    p.Box(dn.x + g.entradaSaidaX, 36, 22, 18);
    p.Text(dn.x + g.entradaSaidaX, 36, 22, 18, Arial(11, true), dfe::TipoNFeToStr(ide.tpNF), Align::Center,
           VAlign::Middle);
    p.Text(dn.x, 55, dn.w, 9, Arial(7), "0 - ENTRADA   1 - SAÍDA", Align::Center);
    p.Text(dn.x, 64, dn.w, 11, Arial(8, true), numero, Align::Center);
    const double meio = dn.x + dn.w / 2 - 60;
    p.Text(meio + 2, 75, 48, 11, Arial(7), serie, Align::Right);
    p.Text(meio + 50, 75, 40, 11, Arial(7), "FOLHA " + std::to_string(c.page), Align::Right);
    p.Text(meio + 90, 75, 28, 11, Arial(7), "/" + std::to_string(c.pages > 0 ? c.pages : c.page));
    p.Box(k.x, 0, k.w, 88);
    p.Code128(k.x + g.barraX, 3, g.barraW, 30, chave);
    p.HLine(k.x, 35, k.w);
    p.Text(k.x + 2, 36, k.w - 4, 8, Arial(7), "CHAVE DE ACESSO");
    p.Text(k.x + 2, 46, k.w - 4, 13, Arial(9, true), dfe::FormatarChaveAcesso(chave), Align::Center);
    p.HLine(k.x, 61, k.w);
    p.Memo(k.x + 2, 63, k.w - 4, 22, Arial(7),
           "Consulta de autenticidade no portal nacional da NF-e\r\n" + TfrlDANFeRLRetrato::EnderecoPortal +
               " ou no site da Sefaz Autorizadora",
           Align::Center);
    if (!A.xMotivo.empty()) {
      p.Fill(k.x + 2, 7, k.w - 4, 22, report::kWhite);
      p.Text(k.x + 2, 7, k.w - 4, 22, Arial(19, true), A.xMotivo, Align::Center, VAlign::Middle, 0xFF0000);
    }
    Campos(p, g, g.linEmit[0],
           {{"NATUREZA DA OPERAÇÃO", ide.natOp, g.natOp}, {A.tituloProtocolo.c_str(), A.protocolo, g.prot, D}});
    Campos(p, g, g.linEmit[1],
           {{"INSCRIÇÃO ESTADUAL", emi.IE, g.ie},
            {"INSCRIÇÃO ESTADUAL DO SUBSTITUTO TRIBUTÁRIO", emi.IEST, g.iest},
            {"CNPJ / CPF", V::FormatarCNPJouCPF(emi.CNPJCPF), g.cnpj, D}});
    Campos(p, g, g.linEmit[2],
           {{"CÓDIGO DO REGIME TRIBUTÁRIO", rtc.Emitente().CRT, g.crt},
            {"TIPO DE REGIME DE APURAÇÃO DO IBS E DA CBS", rtc.Emitente().TipoRegimeApuracao, g.regime}});
  });

  // ---- Recipient, pick-up and delivery -----------------------------------------------------
  r.Add(BandKind::Title, "rlbDestinatario", U(g.parteH), [&](BandPainter& b, BandCtx& c) {
    Pintor p = pintor(b, c);
    const auto& dst = n.Dest;
    const auto& e = dst.EnderDest;
    Titulo(p, g, "DESTINATÁRIO / REMETENTE");
    std::string doc = !dst.idEstrangeiro.empty() ? dst.idEstrangeiro : V::FormatarCNPJouCPF(dst.CNPJCPF);
    Campos(p, g, g.lin[0], {{"NOME / RAZÃO SOCIAL", dst.xNome, g.dest[0][0]}, {"CNPJ / CPF", doc, g.dest[0][1]},
                            {"DATA DE EMISSÃO", TextoData(ide.dEmi), g.dest[0][2]}});
    Campos(p, g, g.lin[1],
           {{"ENDEREÇO", e.xLgr + (e.nro != "0" ? ", " + e.nro : "") + (e.xCpl.empty() ? "" : " " + e.xCpl), g.dest[1][0]},
            {"BAIRRO / DISTRITO", e.xBairro, g.dest[1][1]},
            {"CEP", V::FormatarCEPInt(e.CEP), g.dest[1][2]},
            {"DATA DE ENTRADA / SAÍDA", TextoData(dfe::DateOf(ide.dSaiEnt)), g.dest[1][3]}});
    Campos(p, g, g.lin[2],
           {{"MUNICÍPIO", e.xMun, g.dest[2][0]}, {"FONE / FAX", V::FormatarFone(e.fone), g.dest[2][1]},
            {"UF", e.UF, g.dest[2][2]}, {"INSCRIÇÃO ESTADUAL", dst.IE, g.dest[2][3]},
            {"HORA DE SAÍDA", Hora(ide.dSaiEnt), g.dest[2][4]}});
  });
  auto local = [&](const char* nome, const char* tit, const nfe::TLocal& l) {
    r.Add(BandKind::Title, nome, U(g.parteH), [&, tit](BandPainter& b, BandCtx& c) {
      Pintor p = pintor(b, c);
      Titulo(p, g, tit);
      Campos(p, g, g.lin[0],
             {{"NOME / RAZÃO SOCIAL", l.xNome, g.local[0][0]},
              {"CNPJ / CPF", V::FormatarCNPJouCPF(l.CNPJCPF), g.local[0][1]},
              {"INSCRIÇÃO ESTADUAL", l.IE, g.local[0][2]}});
      Campos(p, g, g.lin[1],
             {{"ENDEREÇO", l.xLgr + (l.nro != "0" ? ", " + l.nro : "") + (l.xCpl.empty() ? "" : " - " + l.xCpl),
               g.local[1][0]},
              {"BAIRRO / DISTRITO", l.xBairro, g.local[1][1]},
              {"CEP", V::FormatarCEPInt(l.CEP), g.local[1][2]}});
      Campos(p, g, g.lin[2],
             {{"MUNICÍPIO", l.xMun, g.local[2][0]}, {"FONE / FAX", V::FormatarFone(l.fone), g.local[2][1]},
              {"UF", l.UF, g.local[2][2]}});
    }).beforePrint = [&l](BandCtx&) { return !l.xLgr.empty(); };
  };
  local("rlbRetirada", "INFORMAÇÕES DO LOCAL DE RETIRADA", n.Retirada);
  local("rlbEntrega", "INFORMAÇÕES DO LOCAL DE ENTREGA", n.Entrega);

  // ---- Invoice, installments and payments: three columns of boxes ----------------------------
  const auto& fat = n.Cobr.Fat;
  const bool linhaFatura = !fat.nFat.empty() && d.ExibeCampoFatura;
  const bool parcelas = rtc.ExibeFatura() && d.ExibeCampoDuplicata;
  // The last box of a column reaches the band's edge in the third column.
  auto coluna = [&g, W](int i, const Caixa& c, bool ultima) {
    const double x = (i % 3) * g.colunaFatura + c.x;
    return Caixa{x, ultima && i % 3 == 2 ? W - x : c.w};
  };
  if (linhaFatura || parcelas) {
    const double inicio = linhaFatura ? g.lin[1] : g.lin[0];
    const int k = parcelas ? n.Cobr.Dup.Count() : 0;
    const double altura = inicio + std::ceil(k / 3.0) * g.linhaFatura + 1;
    r.Add(BandKind::Title, "rlbFatura", U(altura), [&, inicio, k, linhaFatura](BandPainter& b, BandCtx& c) {
      Pintor p = pintor(b, c);
      Titulo(p, g, "FATURA / DUPLICATA");
      if (linhaFatura)
        Campos(p, g, g.lin[0],
               {{"DADOS DA FATURA - NÚMERO", fat.nFat, g.faturaLinha[0]},
                {"VALOR ORIGINAL", Valor(fat.vOrig), g.faturaLinha[1]},
                {"VALOR DESCONTO", Valor(fat.vDesc), g.faturaLinha[2]},
                {"VALOR LÍQUIDO", Valor(fat.vLiq), g.faturaLinha[3]}});
      for (int i = 0; i < k; ++i) {
        const auto& dup = n.Cobr.Dup.Items(i);
        const double top = inicio + (i / 3) * g.linhaFatura;
        Campos(p, g, top,
               {{"FATURA/DUPLICATA", dup.nDup, coluna(i, g.parcela[0], false)},
                {"VENCIMENTO", TextoData(dup.dVenc), coluna(i, g.parcela[1], false)},
                {"VALOR", Valor(dup.vDup), coluna(i, g.parcela[2], true), D}});
      }
    });
  }
  if (d.ExibeCampoDePagamento == eipQuadro && n.pag.Count() > 0) {
    const int k = n.pag.Count();
    r.Add(BandKind::Title, "rlbPagamento", U(std::ceil(k / 3.0) * g.linhaFatura + g.lin[0] + 1),
          [&, k](BandPainter& b, BandCtx& c) {
            Pintor p = pintor(b, c);
            Titulo(p, g, "PAGAMENTO");
            for (int i = 0; i < k; ++i) {
              const auto& pg = n.pag.Items(i);
              Campos(p, g, g.lin[0] + (i / 3) * g.linhaFatura,
                     {{"FORMA DE PAGAMENTO", nfe::TipoPagamentoToDescricao(pg.tPag, pg.xPag),
                       coluna(i, g.pagamento[0], false)},
                      {"VALOR", Valor(pg.vPag), coluna(i, g.pagamento[1], true), D}});
            }
          });
  }

  // ---- Totals ---------------------------------------------------------------------------------
  const auto tn = rtc.TotalNota();
  const auto ti = rtc.TotalICMSIPI();
  const auto tr = rtc.TotalIBSCBSIS();
  const auto iss = rtc.ISSQN();
  auto totais = [&](const char* nome, const char* tit, double h, std::vector<Campo> cs, bool mostra,
                    std::vector<Campo> cs2 = {}) {
    if (!mostra) return;
    r.Add(BandKind::Title, nome, U(h), [&g, &pintor, tit, cs, cs2](BandPainter& b, BandCtx& c) {
      Pintor p = pintor(b, c);
      if (*tit) Titulo(p, g, tit);
      Campos(p, g, *tit ? g.lin[0] : 0, cs);
      if (!cs2.empty()) Campos(p, g, g.lin[1], cs2);
    });
  };
  auto cinco = [&g](std::initializer_list<std::pair<const char*, std::string>> vs) {
    std::vector<Campo> out;
    int i = 0;
    for (const auto& [t, v] : vs) out.push_back({t, v, g.totais5[i++], Align::Right});
    return out;
  };
  auto quatro = [](const Caixa (&cx)[4], std::initializer_list<std::pair<const char*, std::string>> vs,
                   bool primeiroADireita = true) {
    std::vector<Campo> out;
    int i = 0;
    for (const auto& [t, v] : vs) {
      out.push_back({t, v, cx[i], i == 0 && !primeiroADireita ? Align::Left : Align::Right});
      ++i;
    }
    return out;
  };
  totais("rlbTotalNota", "TOTAL DOS PRODUTOS E TOTAL DA NOTA", g.totalNotaH,
         cinco({{"VALOR TOTAL DOS PRODUTOS", Valor(tn.vProd)}, {"VALOR DO FRETE", Valor(tn.vFrete)},
                {"VALOR DO SEGURO", Valor(tn.vSeg)}, {"DESCONTO", Valor(tn.vDesc)},
                {"OUTRAS DESPESAS", Valor(tn.vOutro)}}),
         true, {{"VALOR TOTAL DA NOTA", Valor(tn.vNF), {0, W}, D}});
  totais("rlbTotalICMSIPI", "TOTAL DO ICMS / IPI", g.totalH,
         cinco({{"BASE DE CÁLCULO DO ICMS", Valor(ti.vBC)}, {"VALOR DO ICMS", Valor(ti.vICMS)},
                {"BASE DE CÁLCULO DO ICMS ST", Valor(ti.vBCST)}, {"VALOR DO ICMS ST", Valor(ti.vST)},
                {"VALOR DO IPI", Valor(ti.vIPI)}}),
         true);
  totais("rlbICMSFCPDifal", "", g.monoH,
         quatro(g.fcp, {{"VALOR DO FCP", Valor(ti.vFCP)}, {"VALOR DO FCP RETIDO POR ST", Valor(ti.vFCPST)},
                        {"VALOR DO DIFAL NA UF DE DESTINO", Valor(ti.vICMSUFDest)},
                        {"VALOR DO FCP NA UF DE DESTINO", Valor(ti.vFCPUFDest)}}),
         ti.ExibeFCPDifal);
  totais("rlbICMSMonofasico", "", g.monoH,
         quatro(g.fcp, {{"BC DO ICMS MONOFÁSICO", Valor(ti.qBCMono)},
                        {"VALOR DO ICMS MONOFÁSICO", Valor(ti.vICMSMono)},
                        {"BC DO ICMS MONOFÁSICO POR RETENÇÃO", Valor(ti.qBCMonoReten)},
                        {"VALOR DO ICMS MONOFÁSICO POR RETENÇÃO", Valor(ti.vICMSMonoReten)}}),
         ti.ExibeMonofasico);
  totais("rlbTotalIBSCBSIS", "TOTAL DO IBS / CBS / IS", g.totalH,
         quatro(g.ibscbs, {{"VALOR DA CBS", Valor(tr.vCBS)}, {"VALOR DO IBS UF", Valor(tr.vIBSUF)},
                           {"VALOR DO IBS MUNICÍPIO", Valor(tr.vIBSMun)},
                           {"VALOR DO IMPOSTO SELETIVO", Valor(tr.vIS)}}),
         true);
  totais("rlbIBSCBSMonofasico", "", g.monoH,
         quatro(g.ibscbsMono, {{"VALOR DO IBS MONOFÁSICO", Valor(tr.vIBSMono)},
                               {"VALOR DA CBS MONOFÁSICA", Valor(tr.vCBSMono)},
                               {"VALOR DO IBS MONOFÁSICO POR RETENÇÃO", Valor(tr.vIBSMonoReten)},
                               {"VALOR DA CBS MONOFÁSICA POR RETENÇÃO", Valor(tr.vCBSMonoReten)}}),
         tr.ExibeMonofasico);
  totais("rlbISSQN", "CÁLCULO DO ISSQN", g.totalH,
         quatro(g.issqn, {{"INSCRIÇÃO MUNICIPAL", iss.IM}, {"VALOR TOTAL DOS SERVIÇOS", Valor(iss.vServ)},
                          {"BASE DE CÁLCULO DO ISSQN", Valor(iss.vBC)}, {"VALOR DO ISSQN", Valor(iss.vISS)}},
                false),
         iss.Exibe);

  // ---- Carrier and volumes --------------------------------------------------------------------
  if (rtc.ExibeTransporte()) {
    const auto& t = n.Transp;
    const int vols = std::max(1, t.Vol.Count());
    const double caixaVol = g.valorY + vols * g.linhaVolume + 1;
    r.Add(BandKind::Title, "rlbTransportador", U(g.lin[2] + caixaVol + 1), [&, caixaVol](BandPainter& b, BandCtx& c) {
      Pintor p = pintor(b, c);
      const auto& tp = t.Transporta;
      Titulo(p, g, "TRANSPORTADOR / VOLUMES TRANSPORTADOS");
      bool ok = false;
      auto versao = nfe::DblToVersaoDF(ok, n.infNFe.Versao);
      Campos(p, g, g.lin[0],
             {{"RAZÃO SOCIAL", tp.xNome, g.transp1[0]},
              {"FRETE POR CONTA", nfe::ModalidadeFreteToDescricao(t.modFrete, versao), g.transp1[1]},
              {"CÓDIGO ANTT", t.veicTransp.RNTC, g.transp1[2]}, {"PLACA DO VEÍCULO", t.veicTransp.placa, g.transp1[3]},
              {"UF", t.veicTransp.UF, g.transp1[4]}, {"CNPJ / CPF", V::FormatarCNPJouCPF(tp.CNPJCPF), g.transp1[5]}});
      Campos(p, g, g.lin[1],
             {{"ENDEREÇO", tp.xEnder, g.transp2[0]}, {"MUNICÍPIO", tp.xMun, g.transp2[1]}, {"UF", tp.UF, g.transp2[2]},
              {"INSCRIÇÃO ESTADUAL", tp.IE, g.transp2[3]}});
      std::string col[6];
      for (int i = 0; i < t.Vol.Count(); ++i) {
        const auto& v = t.Vol.Items(i);
        std::string vs[] = {v.qVol > 0 ? std::to_string(v.qVol) : "", v.esp, v.marca, v.nVol, Peso(v.pesoB),
                            Peso(v.pesoL)};
        for (int j = 0; j < 6; ++j) col[j] += (i ? "\r\n" : "") + vs[j];
      }
      const char* titulos[] = {"QUANTIDADE", "ESPÉCIE", "MARCA", "NUMERAÇÃO", "PESO BRUTO", "PESO LÍQUIDO"};
      for (int j = 0; j < 6; ++j) {
        const Caixa cx = g.volumes[j];
        const Align a = j == 0 || j >= 4 ? D : Align::Left;
        p.Box(cx.x, g.lin[2], cx.w, caixaVol);
        p.Text(cx.x + 2, g.lin[2] + 1, cx.w - 4, 8, Arial(7), titulos[j]);
        p.Memo(cx.x + g.valorX, g.lin[2] + g.valorY, cx.w - 2 * g.valorX, caixaVol - g.valorY, Arial(g.valorPx),
               col[j], a);
      }
    });
  }

  // ---- Banners (every page) -----------------------------------------------------------------
  const bool comBanner = !A.banner.empty() || !A.contingencia.empty();
  if (!A.banner.empty()) {
    r.Add(BandKind::ColumnHeader, "rlbCanceladaDenegada", U(24), [this, &pintor, W](BandPainter& b, BandCtx& c) {
      Pintor p = pintor(b, c);
      p.Fill(0, 3, W, 20, 0xC0C0C0);
      p.Text(0, 3, W, 20, Arial(16, true), A.banner, Align::Center, VAlign::Middle);
    });
  }
  if (!A.contingencia.empty()) {
    const double h = A.linhaContingencia.empty() ? 24 : 24 + 14;
    r.Add(BandKind::ColumnHeader, "rlbAvisoContingencia", U(h), [this, &pintor, W](BandPainter& b, BandCtx& c) {
      Pintor p = pintor(b, c);
      p.Fill(0, 3, W, 20, 0xC0C0C0);
      p.Text(0, 3, W, 20, Arial(16, true), A.contingencia, Align::Center, VAlign::Middle);
      p.Memo(0, 24, W, 12, Arial(9), A.linhaContingencia, Align::Center);
    });
  }

  // ---- Items: description, CST / CFOP, quantity, values, then bases, rates and tax values ----
  const double* col = g.col;
  if (n.Det.Count() > 0) {
    r.Add(BandKind::ColumnHeader, "rlbCabecalhoItens", U(g.cabItensH), [&, comBanner](BandPainter& b, BandCtx& c) {
      Pintor p = pintor(b, c);
      const std::string t =
          c.page > 1 ? "CONTINUAÇÃO DOS DADOS DOS PRODUTOS / SERVIÇOS" : "DADOS DOS PRODUTOS / SERVIÇOS";
      Titulo(p, g, t);
      // The title bar's top border comes from a banner above it, if any.
      if (g.paisagem && comBanner) p.HLine(0, 0, W);
      const char* cab[] = {"DESCRIÇÃO DO PRODUTO / SERVIÇO", "CST /\nCFOP", "QTD / UN", "VLR UNIT", "VLR TOTAL",
                           "BASES DE CÁLCULO", "ALÍQUOTAS", "VALOR DOS TRIBUTOS"};
      for (int i = 0; i < 8; ++i) {
        const double x = col[i], w = (i == 7 ? W : col[i + 1]) - x;
        p.Box(x, g.cabTop, w, g.cabH);
        p.Memo(x + 1, i == 1 ? g.cabTop + 1 : g.cabTop + g.cabH / 2 - 4, w - 2, 18, Arial(7, true), cab[i],
               Align::Center);
      }
    });
  }
  r.rows = n.Det.Count();
  struct Item {
    TFiscNFeDANFeRTCItem rec;
    std::string xProd, detalhe, classificacao, quantidade, unitario, total;
    double alturaDetalhe = 0, altura = 38;
  };
  auto itens = std::make_shared<std::vector<Item>>();
  const Font f7 = Arial(7), f8 = Arial(8);
  for (int i = 0; i < n.Det.Count(); ++i) {
    const auto& pr = n.Det.Items(i).Prod;
    Item it;
    it.rec = rtc.Item(i);
    it.xProd = d.ManterCodigoEANXProd(pr.cEAN, pr.cProd, pr.xProd);
    std::string det = d.ManterXProd(n, i);
    det = det.size() >= pr.xProd.size() ? det.substr(pr.xProd.size()) : "";
    if (d.ExibeInforAdicProduto == infSeparadamente) {
      std::string ad = Aparar(n.Det.Items(i).infAdProd);
      const std::string q = d.CaractereQuebraDeLinha();
      for (size_t at; !q.empty() && (at = ad.find(q)) != std::string::npos;) ad.replace(at, q.size(), "\r\n");
      det = ad + det;
    }
    det = Aparar(det);
    if (det.rfind("- ", 0) == 0) det = Aparar(det.substr(2));
    it.detalhe = det;
    it.classificacao = rtc.ClassificacaoItem(i);
    TTextosItem t = TextosItem(d, n, i);
    std::string un = Aparar(t.un);
    for (size_t at = 0; (at = un.find("\r\n", at)) != std::string::npos; at += 4) un.replace(at, 2, "]\r\n[");
    it.quantidade = t.qtd + "\r\n[" + un + "]";
    it.unitario = t.vun;
    it.total = Valor(double(pr.vProd));
    // Heights on page 1's widths (later pages only widen the cells).
    const double lh = TextEngine::LineHeight(f7) / U(1);
    const double hx = TextEngine::Wrap(it.xProd, f8, U(g.descW)).size() * TextEngine::LineHeight(f8) / U(1);
    it.alturaDetalhe = det.empty() ? 0 : TextEngine::Wrap(det, f7, U(g.descW)).size() * lh;
    const double topoDet = 1 + std::max(9.0, hx);
    const double topoClass = std::max(37 - 9.0, topoDet + it.alturaDetalhe);
    const double hq = TextEngine::Wrap(it.quantidade, f7, U(g.qtdW)).size() * lh;
    it.altura = std::max({38.0, 1 + hq + 1, topoClass + 9 + 1});
    itens->push_back(std::move(it));
  }
  report::Band& item = r.Add(BandKind::Detail, "rlbItem", 0, [&, itens, f7, f8](BandPainter& b, BandCtx& c) {
    Pintor p = pintor(b, c);
    const Item& it = (*itens)[c.row];
    const double h = it.altura;
    for (int i = 0; i < 9; ++i) p.VLine(col[i], 0, h);
    p.HLine(0, h, col[8]);
    const double hx = p.Memo(g.descX, 1, g.descW, 9, f8, it.xProd);
    const double topoDet = 1 + std::max(9.0, hx);
    p.Memo(g.descX, topoDet, g.descW, 9, f7, it.detalhe);
    const double topoClass = std::max(37 - 9.0, topoDet + it.alturaDetalhe);
    p.Text(g.descX, topoClass, g.classW, 9, f7, it.classificacao, Align::Right);
    p.Text(g.cstX, 1, g.cstW, 9, f7, "CST....." + it.rec.CST);
    p.Text(g.cstX, 10, g.cstW, 9, f7, "CFOP.." + it.rec.CFOP);
    p.Memo(g.qtdX, 1, g.qtdW, 9, f7, it.quantidade, Align::Center);
    p.Text(g.unitX, 1, g.unitW, 9, f7, it.unitario, Align::Right);
    p.Text(g.totX, 1, g.totW, 9, f7, it.total, Align::Right);
    // The dots are counted on the cell's printed width.
    auto par = [&](double x, double y, double w, const TFiscNFeDANFeRTCTributo& t, bool aliquota) {
      const std::string v = aliquota ? TFiscNFeDANFeRTC::FormatarAliquota(t.Valor) : Valor(t.Valor);
      p.Text(x, y, w, 9, f7, ComPontos(t.Rotulo, v, f7, p.W(w)));
      p.Text(x, y, w, 9, f7, v, Align::Right);
    };
    for (int i = 0; i < 4; ++i) par(g.baseX, 1 + 9.0 * i, g.baseW, it.rec.Bases[i], false);
    for (int lin = 0; lin < 3; ++lin) {
      for (int k = 0; k < 2; ++k) {
        par(g.aliqX[k], 1 + 9.0 * lin, g.aliqW, it.rec.Aliquotas[lin * 2 + k], true);
        par(g.valX[k], 1 + 9.0 * lin, g.valW, it.rec.Valores[lin * 2 + k], false);
      }
      p.Text(g.aliqBarra, 1 + 9.0 * lin, 6, 9, f7, "/", Align::Center);
      p.Text(g.valBarra, 1 + 9.0 * lin, 6, 9, f7, "/", Align::Center);
    }
  });
  item.height = [itens](BandCtx& c) { return U((*itens)[c.row].altura); };

  // ---- Additional data with the QR code (page 1), footer, continuation ------------------------
  const bool qr = rtc.ExibeQRCode();
  CarregarDadosAdicionais(U(g.compW - 2 * g.memoX), U(74));
  r.Add(BandKind::Footer, "rlbDadosAdicionais", U(102), [this, &n, &rtc, &g, &pintor, qr, W](BandPainter& b, BandCtx& c) {
    Pintor p = pintor(b, c);
    Titulo(p, g, "DADOS ADICIONAIS", qr ? g.adTitulo : W, true);
    p.Box(0, 15, g.compW, 86);
    p.Text(2, 16, g.compW - 4, 8, Arial(7), "INFORMAÇÕES COMPLEMENTARES");
    p.Memo(g.memoX, 25, g.compW - 2 * g.memoX, 74, Arial(9), A.dadosAdicionais);
    // Without a QR code the fiscal box reaches the right margin.
    const double wf = qr ? g.fiscoW : W - g.fiscoX;
    p.Box(g.fiscoX, 15, wf, 86);
    p.Text(g.fiscoX + 2, 16, wf - 4, 8, Arial(7), "RESERVADO AO FISCO");
    p.Memo(g.fiscoX + 3, 25, wf - 6, 74, Arial(9), n.procNFe.xMsg);
    if (qr) {
      p.Box(g.qrX, 2, 126, 99);
      p.Fill(g.qrX + 1, 3, 124, 13, kCinza);
      p.Text(g.qrX + 1, 3, 124, 13, Arial(9, true), "QR CODE", Align::Center, VAlign::Middle);
      p.HLine(g.qrX, 16, 126);
      p.Qr(g.qrX + 20, 18, 86, 80, rtc.QRCode());
    }
    if (!A.homologacao.empty())
      p.Text(0, 45, W, 24, Arial(19, true), A.homologacao, Align::Center, VAlign::Middle, 0x909090);
  }).beforePrint = primeira;
  const std::string usuario =
      d.Usuario.empty() ? "" : "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(dfe::NowLocal()) + " - " + d.Usuario;
  const std::string sistema = d.Sistema;
  r.Add(BandKind::Footer, "rlbRodape", U(12), [&g, &pintor, usuario, sistema](BandPainter& b, BandCtx& c) {
    Pintor p = pintor(b, c);
    p.Text(g.usuario.x, 1, g.usuario.w, 10, Arial(6), usuario);
    p.Text(g.sistema.x, 1, g.sistema.w, 10, Arial(6), sistema, Align::Right);
  });
  if (!g.paisagem && rodape) {
    r.Add(BandKind::Footer, "rlbDivisaoCanhoto", U(12), corte).beforePrint = primeira;
    r.Add(BandKind::Footer, "rlbCanhoto", U(58), canhoto).beforePrint = primeira;
  }
  if (!A.continuacao.empty()) {
    const bool paisagem = g.paisagem;
    r.bands.push_back(BandaTextoContinuo(
        "rlbContinuacao", " CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES", Arial(9, true), A.continuacao, Arial(9),
        [W, total, paisagem](const BandCtx& c) { return Faixa{0, paisagem && c.page > 1 ? total : W}; },
        [](const BandCtx& c) { return c.page == 1; }));
  }

  // ---- Landscape: the stub strip beside page 1 --------------------------------------------------
  if (g.paisagem) {
    r.overlay = [&, recebemos, resumo, numero, serie, total](report::Page& page, BandCtx& c) {
      if (c.page != 1) return;
      const double alto = (r.pageHeight - r.margins.top - r.margins.bottom) / U(1);
      BandPainter b(page, r.margins.left, r.margins.top, r.ContentWidth(), U(alto));
      const double x = rodape ? 0 : total - kFaixaCanhoto;
      const double corteX = rodape ? kFaixaCanhoto + kFaixaCorte / 2 : total - kFaixaCanhoto - kFaixaCorte / 2;
      b.Line(U(corteX), 0, U(corteX), U(alto), 0.2, report::Dash::Dotted);
      const double h = std::min(742.0, alto), parte = h * 593 / 742;
      b.Box(R(x, 0, 30, parte), 0.2);
      b.Rotated(R(x + 2, 3, 12, parte - 6), Arial(7, true), TextEngine::Truncate(recebemos, Arial(7, true), U(parte - 6)),
                90);
      b.Rotated(R(x + 15, 3, 12, parte - 6), Arial(7), TextEngine::Truncate(resumo, Arial(7), U(parte - 6)), 90);
      b.Box(R(x + 29, 0, 32, parte / 2), 0.2);
      b.Rotated(R(x + 31, 2, 10, parte / 2 - 4), Arial(7), "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 90, Align::Left);
      b.Box(R(x + 29, parte / 2, 32, parte / 2), 0.2);
      b.Rotated(R(x + 31, parte / 2 + 2, 10, parte / 2 - 4), Arial(7), "DATA DE RECEBIMENTO", 90, Align::Left);
      b.Box(R(x, parte, 61, h - parte), 0.2);
      b.Rotated(R(x + 40, parte + 4, 18, h - parte - 8), Arial(13, true), "NF-e", 90);
      b.Rotated(R(x + 22, parte + 4, 14, h - parte - 8), Arial(9), numero, 90);
      b.Rotated(R(x + 6, parte + 4, 14, h - parte - 8), Arial(9), serie, 90);
    };
  }
  return r.Build();
}

}  // namespace quinvo::prints
