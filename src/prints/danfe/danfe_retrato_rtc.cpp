/*
 * Builds the two RTC DANFE pages, portrait and landscape, with one routine fed by a table of
 * measures for each. Both Montar methods hand their table to MontarLeiaute, which settles the
 * notices, sizes the additional-data box, splits its text and turns the resulting bands into the
 * report. The notices and both halves of the split text live in the member A. CarregarAvisos
 * starts A afresh, so it has to run before CarregarDadosAdicionais.
 */
#include "prints/danfe/danfe_retrato_rtc.h"

#include <algorithm>

#include "dfe/base/access_key.h"
#include "prints/danfe/danfe_desenho.h"
#include "prints/danfe/danfe_rtc_bandas.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace desenho;

namespace {

using bandas_rtc::Arial;

// Values go in by position, following the member order of GeometriaRTC. Adding or removing one in
// the middle shifts those after it, so change both tables together.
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

}  // namespace

TfrlDANFeRLRTC::TfrlDANFeRLRTC(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF)
    : TfrlDANFeRL(ADANFe, ANFe, APDF), fpRTC(std::make_unique<TFiscNFeDANFeRTC>(&ANFe)) {}

// Author and creator are cleared after the base call, so nothing the base puts there survives.
void TfrlDANFeRLRTC::PreencherInfoPDF(report::DocInfo& info) const {
  TfrlDANFeRL::PreencherInfoPDF(info);
  info.author.clear();
  info.creator.clear();
}

// Returns the label and its dots only; the value is measured just to keep its room, plus a gap of
// 2 design units. With 39.5 mm left and dots 1 mm wide, the division is cut to 39 dots. When
// nothing is left the count is 0, since a negative one must not reach the string constructor.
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
    // Empty for codes that print neither reason nor banner; a code in no rule shows the note's own
    // xMotivo.
    const char* texto;
    // Null leaves the protocol title as the steps before set it.
    const char* protocolo;
  };
  static const Regra kRegras[] = {
      {{100, 120, 150}, "", nullptr},
      {{101, 135, 151, 155}, "NF-e CANCELADA", "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO"},
      {{110, 205, 301, 302}, "NF-e DENEGADA", "PROTOCOLO DE DENEGAÇÃO DE USO"},
  };
  // The printer's Cancelada setting outranks the note's status: with it on, cStat is not looked at
  // for the reason or the banner.
  if (d.Cancelada) {
    A.xMotivo = A.banner = "NF-e CANCELADA";
  } else if (cStat == 0) {
    if (ide.tpEmis == dfe::teNormal || ide.tpEmis == dfe::teSCAN) {
      A.xMotivo = "NF-E NÃO ENVIADA PARA SEFAZ";
      // Replaces the homologation text set above, so an unsent test note carries this one.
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
  // These two emission types print the formatted contingency key in place of the protocol chosen
  // above, or nothing when no FiscNFe is attached.
  if (ide.tpEmis == dfe::teContingencia || ide.tpEmis == dfe::teFSDA) {
    A.tituloProtocolo = "DADOS DA NF-E";
    A.protocolo = d.FiscNFe() ? dfe::FormatarChaveAcesso(d.FiscNFe()->GerarChaveContingencia(n)) : "";
  } else if (ide.tpEmis == dfe::teDPEC && n.procNFe.nProt.empty()) {
    A.tituloProtocolo = "NÚMERO DE REGISTRO DO EPEC";
    A.protocolo = d.Protocolo;
  }
  // Comes after the emission type's titles so that a cancellation or denial replaces them: cStat
  // 110 ends with the denial title.
  if (d.Cancelada) {
    A.tituloProtocolo = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
  } else {
    for (const auto& r : kRegras)
      if (r.protocolo && std::find(r.codigos.begin(), r.codigos.end(), cStat) != r.codigos.end())
        A.tituloProtocolo = r.protocolo;
  }
  // Contingency banner.
  if (ide.tpEmis == dfe::teDPEC) {
    // Once the note has a protocol number, this emission type prints no contingency banner.
    if (n.procNFe.nProt.empty())
      A.contingencia = "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
  } else if (ide.tpEmis != dfe::teNormal) {
    A.contingencia = "DANFE em Contingência - Impresso em decorrência de problemas técnicos";
  }
  if (ide.dhCont != dfe::TDateTime{} && !ide.xJust.empty())
    A.linhaContingencia = "Data / Hora da entrada em contingência: " + TextoDataHora(ide.dhCont) +
                          " Motivo contingência: " + ide.xJust;
}

// Splits the text between the box and the continuation. If it fits whole, A.continuacao stays
// empty and no continuation band is added.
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
  // Each pass drops the last word and measures again, so the text gets shorter until it fits. If
  // "AAA BBB CCC" has room for two words, the cut falls at 7: "AAA BBB" stays and "CCC" continues.
  while (!cabe(parte)) {
    size_t c = parte.find_last_of(" \r\n");
    // No blank left to cut at: the box stays empty and the whole text goes to the continuation.
    if (c == std::string::npos || c == 0) {
      fim = 0;
      parte.clear();
      break;
    }
    // parte is a prefix of t, so a position found in it is also valid in t.
    fim = c;
    parte = t.substr(0, c);
  }
  A.dadosAdicionais = Aparar(parte);
  A.continuacao = Aparar(t.substr(fim));
}

// Design units to add to the box's 74, from none up to alturaLivre. Text 100 high with 20 free
// gives min(26, 20) = 20, and the rest is left for the continuation. Font and width must match
// those of CarregarDadosAdicionais, or the grown box would not fit the split.
double TfrlDANFeRLRTC::ExtraDadosAdicionais(double larguraMm, double alturaLivre) const {
  const Font f = Arial(9);
  const std::string t = fpDANFe.ManterInformacoesDadosAdicionais(fpNFe);
  const double medida = TextEngine::Wrap(t, f, larguraMm).size() * TextEngine::LineHeight(f) / U(1);
  return std::max(0.0, std::min(medida - 74, alturaLivre));
}

report::Document TfrlDANFeRLRetratoRTC::Montar() { return MontarLeiaute(kRetrato); }

// The sides are swapped before the layout runs, because MontarLeiaute reads the page height to
// find the free room.
report::Document TfrlDANFeRLPaisagemRTC::Montar() {
  FReport.pageWidth = report::kA4Height;
  FReport.pageHeight = report::kA4Width;
  return MontarLeiaute(kPaisagem);
}

report::Document TfrlDANFeRLRTC::MontarLeiaute(const GeometriaRTC& g) {
  auto& r = FReport;
  CarregarAvisos();
  auto logo = std::make_shared<QImage>();
  // FLogo changes only when the picture loads, and must be settled before Preparar receives it.
  if (TDFeReportFortes::CarregarLogo(*logo, fpDANFe.Logo)) FLogo = logo;
  bandas_rtc::FolhaRTC folha = bandas_rtc::Preparar(g, fpDANFe, fpNFe, *fpRTC, A, FLogo);
  const double larguraAdicionais = U(g.compW - 2 * g.memoX);
  if (fpDANFe.ExpandirDadosAdicionaisAuto) {
    const double pagina = (r.pageHeight - r.margins.top - r.margins.bottom) / U(1);
    // The bands are built here once just to measure what the page leaves free; the ones that print
    // are built again below, with the extra height in place.
    folha.extraAdicionais =
        ExtraDadosAdicionais(larguraAdicionais, bandas_rtc::AlturaLivre(folha, bandas_rtc::BandasRTC(folha), pagina));
  }
  // The split uses the box's final height, so it has to follow the growth above.
  CarregarDadosAdicionais(larguraAdicionais, U(74 + folha.extraAdicionais));
  r.rows = fpNFe.Det.Count();
  bandas::MontarBandas(r, bandas_rtc::BandasRTC(folha), bandas::Estilo{});
  if (!A.continuacao.empty()) r.bands.push_back(bandas_rtc::BandaContinuacao(folha));
  if (g.paisagem) r.overlay = bandas_rtc::FaixaDoCanhoto(folha, r);
  return r.Build();
}

}  // namespace quinvo::prints
