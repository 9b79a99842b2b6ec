/*
 * Lays out the portrait DANFE of one note in two stages. The first turns the note and the
 * printer's settings into ready texts and flags held in E, including the split of the additional
 * information between its box and a continuation. The second hands E to the band builders, adds
 * their bands to the report in print order and builds the document. E must be complete before any
 * band is made, because the box height and the continuation band depend on it. A build may run
 * twice, since the first one can show that the item heading has to be placed differently.
 */
#include "prints/danfe/danfe_retrato.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "dfe/base/access_key.h"
#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"
#include "platform/os/paths.h"
#include "prints/danfe/danfe_desenho.h"
#include "prints/danfe/danfe_retrato_bandas.h"

namespace quinvo::prints {

using namespace desenho;

namespace {

std::string Moeda(double v) { return TextoMoeda(v); }
// Pads on the left and never cuts: 7 with n = 3 gives "007", while 1234 stays "1234".
std::string Zeros(int v, int n) {
  std::string s = std::to_string(v);
  return s.size() >= static_cast<size_t>(n) ? s : std::string(n - s.size(), '0') + s;
}

}  // namespace

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato(TFiscNFeDANFeRL& ADANFe, nfe::TNFe& ANFe, bool APDF)
    : TfrlDANFeRL(ADANFe, ANFe, APDF) {}

void TfrlDANFeRLRetrato::PrepararDANFE() {
  const auto& n = fpNFe;
  const auto& ide = n.Ide;
  auto& d = fpDANFe;
  // Starting from a fresh state keeps texts and flags of an earlier run from surviving in the
  // branches below that set nothing.
  E = Estado();

  // Logo and watermark.
  auto logo = std::make_shared<QImage>();
  E.logoCarregado = TDFeReportFortes::CarregarLogo(*logo, d.Logo);
  if (E.logoCarregado) FLogo = logo;
  std::error_code ec;
  // The error_code overload makes a path that cannot be examined count as no file instead of
  // throwing.
  if (!d.MarcadAgua.empty() && std::filesystem::is_regular_file(paths::Resolve(d.MarcadAgua), ec)) {
    auto marca = std::make_shared<QImage>();
    if (TDFeReportFortes::CarregarLogo(*marca, d.MarcadAgua)) FMarcaDagua = marca;
  }

  // Receipt summary.
  if (d.ExibeResumoCanhoto)
    E.resumoCanhoto = !d.TextoResumoCanhoto.empty()
                          ? d.TextoResumoCanhoto
                          : "EMISSÃO: " + TextoData(ide.dEmi) + "  -  " + "DEST. / REM.: " + n.Dest.xNome + "  -  " +
                                "VALOR TOTAL: R$ " + Moeda(n.Total.ICMSTot.vNF);

  if (ide.tpAmb == dfe::taHomologacao) E.homologacao = "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL";

  // Identification.
  E.chave = dfe::RemoverPrefixoChave(n.infNFe.ID);
  E.chaveFormatada = dfe::FormatarChaveAcesso(n.infNFe.ID);
  E.numero = "Nº " + (d.FormatarNumeroDocumento ? dfe::FormatarNumeroDocumentoFiscal(std::to_string(ide.nNF))
                                                : std::to_string(ide.nNF));
  E.serie = "SÉRIE " + Zeros(ide.serie, 3);
  // Default for every emission type but normal; the DPEC case below decides it again.
  E.avisoContingencia = ide.tpEmis != dfe::teNormal;
  E.textoAvisoContingencia = "DANFE em Contingência - Impresso em decorrência de problemas técnicos";
  const int cStat = n.procNFe.cStat;
  const std::string protocoloNota = n.procNFe.nProt + " " + TextoDataHora(n.procNFe.dhRecbto);
  auto protocoloTexto = [&] { return !d.Protocolo.empty() ? d.Protocolo : protocoloNota; };
  switch (ide.tpEmis) {
    case dfe::teContingencia:
    case dfe::teFSDA:
      E.protocoloDescricao = "DADOS DA NF-E";
      // Without a FiscNFe component no contingency key is generated, and the field keeps its reset
      // value.
      if (d.FiscNFe()) E.chaveContingencia = d.FiscNFe()->GerarChaveContingencia(n);
      E.protocoloValor = dfe::FormatarChaveAcesso(E.chaveContingencia);
      break;
    case dfe::teDPEC:
      E.portal1 = E.portal2 = true;
      // Once the note has a protocol of its own, the contingency notice is dropped.
      E.avisoContingencia = n.procNFe.nProt.empty();
      if (E.avisoContingencia) {
        E.textoAvisoContingencia = "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
        E.protocoloDescricao = "NÚMERO DE REGISTRO DO EPEC";
        if (!d.Protocolo.empty()) E.protocoloValor = d.Protocolo;
      } else {
        // A received DPEC prints the note's own protocol, whatever the printer was given.
        E.protocoloValor = protocoloNota;
      }
      break;
    case dfe::teOffLine:
      break;
    default:
      // The portal texts need a status from SEFAZ: cStat 0 turns all three off, 100 turns them on.
      E.portal1 = E.portal2 = E.portal3 = cStat > 0;
      E.protocoloValor = protocoloTexto();
      break;
  }
  // Both the time and the reason are required; with either one absent the line stays empty.
  if (ide.dhCont != dfe::TDateTime{} && !ide.xJust.empty())
    E.linhaContingencia = "Data / Hora da entrada em contingência: " + TextoDataHora(ide.dhCont) +
                          " Motivo contingência: " + ide.xJust;

  // Status (first match wins).
  struct Regra {
    std::vector<int> codigos;
    const char* texto;
  };
  static const Regra kCanceladas{{101, 135, 151, 155}, "NF-e CANCELADA"};
  static const Regra kDenegadas{{110, 205, 301, 302}, "NF-e DENEGADA"};
  auto em = [cStat](const Regra& r) { return std::find(r.codigos.begin(), r.codigos.end(), cStat) != r.codigos.end(); };
  // The printer's Cancelada setting outranks cStat, so a note still at 100 prints as cancelled.
  if (d.Cancelada) {
    E.bannerVisivel = true;
    E.banner = E.xMotivo = "NF-e CANCELADA";
  } else if (cStat <= 0 && (ide.tpEmis == dfe::teNormal || ide.tpEmis == dfe::teSCAN)) {
    E.xMotivo = "NF-E NÃO ENVIADA PARA SEFAZ";
    // Replaces the homologation text set earlier, so an unsent test note shows this one instead.
    E.homologacao = "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL";
    E.protocoloVisivel = false;
  } else if (cStat <= 0) {
    // Other emission types may print before any answer arrives, so a missing status raises no
    // message here.
    E.xMotivo.clear();
  } else if (cStat == 100 || cStat == 120 || cStat == 150) {
    E.xMotivo.clear();
  } else if (em(kCanceladas) || em(kDenegadas)) {
    E.bannerVisivel = true;
    E.banner = E.xMotivo = em(kCanceladas) ? kCanceladas.texto : kDenegadas.texto;
  } else {
    // Any other status, such as 204, shows the reason received with it and hides the protocol.
    E.xMotivo = n.procNFe.xMotivo;
    E.protocoloVisivel = false;
  }
  DividirInformacoesComplementares();
}

// With ExpandirDadosAdicionaisAuto the box grows to the memo's bottom less the
// caption's top plus the layout's margin (`folga`: from the box top to the
// memo's top, and that margin again below it).
double TfrlDANFeRLRetrato::AlturaDadosAdicionais(double minimo, double folga) const {
  if (!fpDANFe.ExpandirDadosAdicionaisAuto) return minimo;
  const Font f = FonteInformacoes();
  // Here linhas is a height, not a count: wrapped lines times line height. Dividing by U(1) brings
  // it back to design units. With minimo 136 and folga 20, a text 100 units high keeps 136, and
  // one 150 high gives 170.
  double linhas = TextEngine::Wrap(E.dadosAdicionais, f, U(FLarguraInformacoes)).size() * TextEngine::LineHeight(f);
  return std::max(minimo, linhas / U(1) + folga);
}

report::Font TfrlDANFeRLRetrato::FonteInformacoes() const {
  // Courier New reaches these memos too; Arial and Times leave them in Times New Roman.
  const char* familia = fpDANFe.Fonte().Nome == nfCourierNew ? "Courier New" : "Times New Roman";
  return Font{familia, desenho::TamanhoAjustado(fpDANFe.Fonte().TamanhoFonteInformacoesComplementares)};
}

void TfrlDANFeRLRetrato::DividirInformacoesComplementares() {
  std::string t = fpDANFe.ManterInformacoesDadosAdicionais(fpNFe);
  const Font f = FonteInformacoes();
  const double largura = U(FLarguraInformacoes);
  // Rounded down because a partly visible line does not count: room for 3.7 lines holds 3.
  const size_t cabem = static_cast<size_t>(std::floor(U(FAlturaInformacoes) / TextEngine::LineHeight(f)));
  auto cabe = [&](const std::string& s) { return TextEngine::Wrap(s, f, largura).size() <= cabem; };
  if (fpDANFe.ExpandirDadosAdicionaisAuto || cabe(t)) {
    E.dadosAdicionais = t;
    return;
  }
  // Cut at the last blank or line end until the fixed box holds the text;
  // what follows that blank goes on in the continuation box.
  std::string cur = t;
  size_t c = std::string::npos;
  // Start near the fit: the characters of the lines that fit.
  {
    // Only a starting guess that saves many wraps of a long text. Each line adds one for the blank
    // lost in wrapping, so lines of 10 and 8 characters give n = 20 and a first cut of 21.
    auto linhas = TextEngine::Wrap(t, f, largura);
    size_t n = 0;
    for (size_t i = 0; i < cabem && i < linhas.size(); ++i) n += linhas[i].size() + 1;
    if (n + 1 < cur.size()) cur = cur.substr(0, n + 1);
  }
  // c starts at npos, so the body runs at least once even if the guess already fits; this moves
  // the cut back from mid-word to a blank.
  while (!cabe(cur) || c == std::string::npos) {
    c = cur.find_last_of(" \r\n");
    // With no blank left to cut at, the box stays empty and the whole text goes to the
    // continuation.
    if (c == std::string::npos) {
      cur.clear();
      break;
    }
    // cur is always a prefix of t, so c is a valid position in both. The blank itself is excluded,
    // which shortens cur on every turn and ends the loop.
    cur = t.substr(0, c);
    if (cabe(cur)) break;
  }
  E.dadosAdicionais = cur;
  // Skips only the blank at the cut: "abc def" cut at 3 leaves "abc" in the box and "def" here.
  E.continuacao = c == std::string::npos ? t : t.substr(c + 1);
  // Runs after the continuation is taken, so dropping trailing line ends cannot shift where that
  // begins.
  while (!E.dadosAdicionais.empty() && (E.dadosAdicionais.back() == '\r' || E.dadosAdicionais.back() == '\n'))
    E.dadosAdicionais.pop_back();
}

report::Document TfrlDANFeRLRetrato::Montar() {
  PrepararDANFE();
  auto& r = FReport;
  retrato::Retrato t(fpDANFe, fpNFe, E, fpAuxDiferencaPDF);
  t.logo = FLogo;
  t.corDestaque = fpCorDestaqueProdutos;
  t.fInf = FonteInformacoes();
  t.caixaAd = AlturaDadosAdicionais(136, 20);  // memo 11 below the box top, caption at 1: + 10

  // Row texts are measured once per pass.
  auto linhas = std::make_shared<std::vector<retrato::LinhaItem>>();
  r.rows = fpNFe.Det.Count();
  // t is captured by copy, so its fields must be set before this point. The row vector is shared
  // with the item bands, which thus see what each pass measured; capturing by value also matters
  // because the report is a member and outlives these locals.
  r.onPass = [linhas, t](int) { retrato::MedirItens(t, *linhas); };

  std::vector<bandas::Banda> b;
  auto junta = [&b](std::vector<bandas::Banda> mais) {
    for (auto& x : mais) b.push_back(std::move(x));
  };
  if (!t.canhotoRodape) junta(retrato::BandasCanhoto(t, BandKind::Header));
  b.push_back(retrato::BandaEmitente(t));
  b.push_back(retrato::BandaDestinatario(t));
  junta(retrato::BandasLocais(t));
  junta(retrato::BandasCobranca(t));
  b.push_back(retrato::BandaImposto(t));
  b.push_back(retrato::BandaTransporte(t));
  // Shared with the item heading bands, so what a build records here can be read afterwards and a
  // change made here reaches the next build.
  auto faixas = std::make_shared<retrato::FaixasDaPrimeiraPagina>();
  junta(retrato::BandasCabecalhoItens(t, faixas));
  junta(retrato::BandasItens(t, linhas));
  // Must come before the continuation and the footer bands, as the order of these calls sets the
  // order in the report.
  bandas::MontarBandas(r, std::move(b), {});
  // What does not fit the fixed box goes on once, after the items.
  if (!E.continuacao.empty()) r.bands.push_back(retrato::BandaContinuacao(t));
  bandas::MontarBandas(r, retrato::BandasRodape(t), {});
  if (FMarcaDagua) r.overlay = retrato::MarcaDagua(FMarcaDagua, fpNFe.Det.Count() > 0);
  report::Document doc = r.Build();
  // The first document is discarded and everything is laid out again with the new placement. The
  // flag is not tested a second time, so there are at most two builds.
  if (faixas->faltou) {
    faixas->sobOEmitente = true;
    doc = r.Build();
  }
  return doc;
}

}  // namespace quinvo::prints
