// The A4 portrait DACTE.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <QImage>

#include "dfe/base/access_key.h"
#include "dfe/validators/formatters.h"
#include "platform/report/text_engine.h"
#include "prints/report_base/number_format.h"
#include "prints/cte/dacte_forms.h"
#include "prints/cte/dacte_texto.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace cte;
using namespace dacte;
using report::Align;
using report::BandCtx;
using report::BandKind;
using report::BandPainter;
using report::Font;
using report::TextEngine;

namespace {

std::string& ProtocoloRetrato() {
  static std::string p;
  return p;
}

bool Simplificado(const TCTe& c) { return c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl; }
bool Em(TTipoCTe t, std::initializer_list<TTipoCTe> l) { return std::find(l.begin(), l.end(), t) != l.end(); }

constexpr size_t kLinhasPrimeiraPagina = 10;  // document rows on page 1
constexpr size_t kLinhasContinuacao = 59;     // on each continuation page
const double kLinhaDoc = report::px96(12);

std::string Folha(const BandCtx& ctx) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d", ctx.page, std::max(ctx.pages, ctx.page));
  return buf;
}

}  // namespace

void TfrmDACTeRLRetrato::ProtocoloCTe(const std::string& AProtocolo) { ProtocoloRetrato() = AProtocolo; }

TfrmDACTeRL::FormClass TfrmDACTeRLRetrato::Classe() {
  return [](TFiscCTeDACTeRL& d, const TCTe& c) -> std::unique_ptr<TfrmDACTeRL> {
    return std::make_unique<TfrmDACTeRLRetrato>(d, c);
  };
}

void TfrmDACTeRLRetrato::Preparar() {
  const TCTe& c = fpCTe;
  const auto& ide = c.ide;
  TDadosDACTe& d = FDados = TDadosDACTe();
  const bool v3 = c.infCTe.versao >= 3;
  PrepararComum(d, c, fpDACTe, ProtocoloRetrato(), false);
  FDocumentos = CarregarDocumentosCTe(c, false);
  d.qrCode = Aparar(c.infCTeSupl.qrCodCTe);
  if (ide.modelo == 67) {
    d.titulo = "DACTE OS";
    d.subtitulo = "Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços";
    d.reciboCTe = "CT-E OS";
  }
  // Taker and payment boxes.
  if (v3) {
    if (ide.modelo == 67) {
      d.legendaTomador = "CÓDIGO FISCAL DE OPERAÇÕES E PRESTAÇÕES - NATUREZA DA OPERAÇÃO";
      d.tomador = d.cfop;
      d.legendaPagamento.clear();
      d.pagamento.clear();
    } else {
      d.legendaTomador = "INDICADOR DO CT-E GLOBALIZADO";
      d.legendaPagamento = "INFORMAÇÕES DO CT-E GLOBALIZADO";
      const bool global = ide.indGlobalizado == dfe::tiSim;
      d.tomador = global ? "SIM" : "NÃO";
      if (global && !Aparar(c.infCTeNorm.infGlobalizado.xObs).empty()) d.pagamento = c.infCTeNorm.infGlobalizado.xObs;
    }
  } else {
    d.tomador = TomadorToTexto(!ide.toma4.xNome.empty() ? ide.toma4.toma : ide.toma03.Toma);
    d.pagamento = FormaPagamentoToTexto(ide.forPag);
  }
  if (fpDACTe.ExibeResumoCanhoto) d.resumoCanhoto = MontarResumoCanhoto();
  // CT-e OS and simplified route.
  if (ide.modelo == 67) {
    d.inicio = d.origem;
    d.termino = d.destino;
  } else {
    d.inicio = ide.UFIni;
    d.termino = ide.UFFim;
  }
  for (int i = 0; i < ide.infPercurso.Count(); ++i) d.percurso += (i ? " - " : "") + ide.infPercurso[i].UFPer;
  if (ide.modelo == 67 || Simplificado(c)) d.tomadorBloco = [&] {
      TBlocoParte b;
      const auto& t = c.toma;
      if (t.xNome.empty()) return b;
      b.nome = t.xNome;
      const auto& e = t.enderToma;
      b.endereco1 = e.xLgr + ", " + e.nro + " - " + e.xCpl + " - " + e.xBairro;
      b.municipio = e.xMun + " - " + e.UF;
      b.cep = dfe::FiscValidador::FormatarCEPInt(e.CEP);
      b.cnpjcpf = dfe::FiscValidador::FormatarCNPJouCPF(t.CNPJCPF);
      b.ie = t.IE;
      b.pais = e.xPais;
      b.fone = dfe::FiscValidador::FormatarFone(t.fone);
      return b;
    }();
  // Complemented keys.
  if (c.infCTe.versao <= 3) {
    if (!c.infCteComp.chave.empty()) d.complementoEsq.push_back(c.infCteComp.chave);
  } else {
    for (int i = 0; i < c.infCteComp10.Count(); ++i)
      (i % 2 == 0 ? d.complementoEsq : d.complementoDir).push_back(c.infCteComp10[i].chCTe);
  }
  for (int i = 0; i < c.infCTeNorm.peri.Count(); ++i) {
    const auto& p = c.infCTeNorm.peri[i];
    d.perigosos.push_back({p.nONU, p.xNomeAE, p.xClaRisco, p.grEmb, p.qTotProd});
  }
  for (int i = 0; i < c.infCTeNorm.veicNovos.Count(); ++i) {
    const auto& v = c.infCTeNorm.veicNovos[i];
    d.veiculosNovos.push_back({v.chassi, v.cCor + " - " + v.xCor, v.cMod, NumeroSimples(v.vUnit), NumeroSimples(v.vFrete)});
  }
  const double q = c.infCTeNorm.infServico.qCarga;
  d.servico = "  " + (q != 0 ? Q4(q) : std::string()) + std::string(25, ' ') + c.infCTeNorm.infServico.xDescServ;
  // Documents headings.
  const auto& doc = c.infCTeNorm.infDoc;
  const bool anteriores = c.infCTeNorm.docAnt.emiDocAnt.Count() > 0;
  if (doc.infNF.Count() > 0 || anteriores) {
    d.cabecalhoEmitente = "CNPJ/CPF EMITENTE";
    d.cabecalhoNumero = "SÉRIE/NRO. DOCUMENTO";
  }
  if (!Simplificado(c) && (doc.infNFe.Count() > 0 || anteriores || doc.infDCe.Count() > 0)) {
    d.cabecalhoEmitente = "CHAVE DO DF-e";
    d.cabecalhoNumero.clear();
  }
  if (Simplificado(c) && c.det.Count() > 0 && (c.det[0].infNFe.Count() > 0 || c.det[0].infdocAnt.Count() > 0)) {
    d.cabecalhoEmitente = "CHAVE DA NF-e";
    d.cabecalhoNumero.clear();
  }
  if (doc.infOutros.Count() > 0) {
    d.cabecalhoEmitente = "CNPJ/CPF EMITENTE";
    d.cabecalhoNumero.clear();
  }
  // Annulled / substituted.
  const std::string palavra = ide.modelo == 67 ? "CT-E OS" : "CT-E";
  auto linhaChave = [](const std::string& k) { return Preencher(NumeroDaChave(k), 17) + dfe::FormatarChaveAcesso(k); };
  if (ide.tpCTe == tcAnulacao) {
    d.anuladoTitEsq = Preencher("NÚMERO", 24) + "CHAVE  " + palavra + "  ANUALADO";
    d.anuladoEsq = linhaChave(c.infCteAnu.chCTe);
  } else if (ide.tpCTe == tcSubstituto) {
    d.anuladoTitEsq = Preencher("NÚMERO", 24) + "CHAVE  " + palavra + "  SUBSTITUÍDO";
    d.anuladoEsq = linhaChave(c.infCTeNorm.infCteSub.chCte);
    d.anuladoTitDir = Preencher("NÚMERO", 24) + "CHAVE  " + palavra + "  DE ANULAÇÃO";
    d.anuladoDir = linhaChave(c.infCTeNorm.infCteSub.refCteAnu);
  }
  d.fluxoOrigem = c.compl_.fluxo.xOrig;
  d.fluxoDestino = c.compl_.fluxo.xDest;
  for (int i = 0; i < c.compl_.fluxo.pass.Count(); ++i) d.fluxoPassagem.push_back(c.compl_.fluxo.pass[i].xPass);
  // Observations and stamp.
  const std::string marcador = fpDACTe.CaractereQuebraDeLinha();
  std::string obs = TrocarQuebras(c.compl_.xObs, "");
  const int cStat = c.procCTe.cStat;
  const bool protocolado = cStat == 100 || cStat == 101 || cStat == 110;
  auto linha = [&obs](const std::string& l) { obs += (obs.empty() ? "" : "\n") + l; };
  if ((ide.tpEmis == dfe::teContingencia || ide.tpEmis == dfe::teDPEC || ide.tpEmis == dfe::teFSDA) && !protocolado)
    linha("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
  if (ide.tpEmis == dfe::teDPEC && fpDACTe.EPECEnviado) linha("EPEC regularmente recebida pela Receita Federal do Brasil");
  obs = TrocarQuebras(obs, marcador);
  d.carimbo = CarimboDACTe(c, fpDACTe.Cancelada);
  if (ide.tpAmb == dfe::taHomologacao) {
    int linhas = obs.empty() ? 0 : 1 + static_cast<int>(std::count(obs.begin(), obs.end(), '\n'));
    if (linhas < 5)
      while (linhas < 6) obs += "\n", ++linhas;
  }
  d.observacoes = obs;
  // Trip insurance.
  static const char* const kResp[] = {"Remetente", "Expedidor", "Recebedor", "Destinatário", "Emitente", "Tomador"};
  for (int i = 0; i < c.infCTeNorm.seg.Count(); ++i) {
    const auto& s = c.infCTeNorm.seg[i];
    const int k = static_cast<int>(s.respSeg);
    d.seguroViagem.push_back({k >= 0 && k < 6 ? kResp[k] : "", s.xSeg, s.nApol});
  }
  // Reserved areas and system line.
  for (int i = 0; i < c.compl_.ObsCont.Count(); ++i)
    d.usoEmissor += (i ? "\n" : "") + TrocarQuebras(c.compl_.ObsCont[i].xCampo, "") + ": " +
                    TrocarQuebras(c.compl_.ObsCont[i].xTexto, "");
  if (!Aparar(c.imp.infAdFisco).empty()) d.reservadoFisco = TrocarQuebras(c.imp.infAdFisco, "");
  for (int i = 0; i < c.compl_.ObsFisco.Count(); ++i)
    d.reservadoFisco += (d.reservadoFisco.empty() ? "" : "\n") + TrocarQuebras(c.compl_.ObsFisco[i].xCampo, "") + ": " +
                        TrocarQuebras(c.compl_.ObsFisco[i].xTexto, "");
  d.usoEmissor = TrocarQuebras(d.usoEmissor, marcador);
  d.reservadoFisco = TrocarQuebras(d.reservadoFisco, marcador);
  if (fpDACTe.ImprimirHoraSaida)
    d.horaImpressao = "DATA / HORA DA IMPRESSÃO: " + Agora() + (fpDACTe.Usuario.empty() ? "" : " - " + fpDACTe.Usuario);
  d.sistema = fpDACTe.Sistema;
  // Road.
  const TRodo& rodo = ide.tpCTe == tcCTeSimp ? c.infModal.rodo : c.infCTeNorm.rodo;
  d.rntrc = rodo.RNTRC;
  d.ciot = rodo.CIOT;
  d.rodoTitulo = "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - CARGA FRACIONADA";
  if (v3) {
    d.rodoTitulo = "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO";
    d.colunaCIOT = false;
    d.ciot.clear();
    if (c.compl_.Entrega.comData.dProg != dfe::TDateTime{}) d.dataEntrega = TextoData(c.compl_.Entrega.comData.dProg);
    if (ide.modelo == 67) {
      d.rodoOS = true;
      const auto& os = c.infCTeNorm.rodoOS;
      const bool prop = !os.veic.prop.TAF.empty() || !os.veic.prop.NroRegEstadual.empty();
      d.rodoOSValores = {prop ? os.veic.prop.TAF : os.TAF, prop ? os.veic.prop.NroRegEstadual : os.NroRegEstadual,
                         os.veic.placa, os.veic.RENAVAM, prop ? os.veic.prop.CNPJCPF : c.emit.CNPJ};
    }
  } else {
    d.lotacao = rodo.lota == ltSim ? "SIM" : "NÃO";
    if (rodo.lota == ltSim) d.rodoTitulo = "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - LOTAÇÃO";
    if (rodo.dPrev != dfe::TDateTime{}) d.dataEntrega = TextoData(rodo.dPrev);
    else if (c.compl_.Entrega.comData.dProg != dfe::TDateTime{}) d.dataEntrega = TextoData(c.compl_.Entrega.comData.dProg);
  }
}

std::vector<std::string> TfrmDACTeRLRetrato::BandasPrimeiraPagina() const {
  const TCTe& c = fpCTe;
  const auto& ide = c.ide;
  const TTipoCTe t = ide.tpCTe;
  const bool m57 = ide.modelo == 57, m67 = ide.modelo == 67, simp = Simplificado(c), v3 = c.infCTe.versao >= 3;
  const bool aereo = ide.modal == dfe::mdAereo;
  std::vector<std::string> r;
  if (fpDACTe.PosCanhotoLayout == prlcBarra) r.push_back("rlb_01_ReciboBarra");
  else if (!aereo && Em(t, {tcNormal, tcComplemento, tcCTeSimp})) r.push_back("rlb_01_Recibo");
  // The air stub is no choice of the stub layout: it prints for an air CT-e beside a barcode stub too.
  if (aereo && Em(t, {tcNormal, tcComplemento})) r.push_back("rlb_01_Recibo_Aereo");
  r.push_back("rlb_02_Cabecalho");
  if (m57 && !simp) r.push_back("rlb_03_DadosDACTe");
  if (m67 || simp) r.push_back("rlb_03_DadosDACTe_OS");
  if (m57 && Em(t, {tcNormal, tcSubstituto, tcCTeSimp, tcSubstCTeSimpl})) r.push_back("rlb_04_DadosNotaFiscal");
  if (t == tcComplemento) r.push_back("rlb_05_Complemento");
  if (c.infCTeNorm.peri.Count() > 0) r.push_back("rlb_06_ProdutosPerigosos");
  if (m67) r.push_back("rlb_CTeOS_PrestacaoServico");
  r.push_back("rlb_06_ValorPrestacao");
  if (m57 && Em(t, {tcNormal, tcComplemento, tcSubstituto, tcCTeSimp, tcSubstCTeSimpl})) r.push_back("rlb_07_HeaderItens");
  if (Em(t, {tcAnulacao, tcSubstituto})) r.push_back("rlb_Cte_Anulado_Substituido");
  if (v3 && m57 && aereo) r.push_back("rlb_Fluxo_Carga");
  r.push_back("rlb_09_Obs");
  if (c.infCTeNorm.veicNovos.Count() > 0) r.push_back("rlb_06_VeiculosNovos");
  if (m67 || ide.modal == dfe::mdMultimodal) r.push_back("rlb_Dados_Seguradora");
  const TRodo& rodo = t == tcCTeSimp ? c.infModal.rodo : c.infCTeNorm.rodo;
  if (ide.modal == dfe::mdRodoviario && Em(t, {tcNormal, tcCTeSimp})) {
    r.push_back("rlb_10_ModRodFracionado");
    if (!v3 && rodo.lota == ltSim) r.push_back("rlb_11_ModRodLot104");
  }
  if (aereo && t == tcNormal) r.push_back("rlb_12_ModAereo");
  if (ide.modal == dfe::mdAquaviario && t == tcNormal) r.push_back("rlb_13_ModAquaviario");
  r.push_back("rlb_16_DadosExcEmitente");
  r.push_back("rlb_17_Sistema");
  return r;
}

void TfrmDACTeRLRetrato::Montar(report::BandReport& r) {
  r.pageWidth = report::kA4Width;
  r.pageHeight = report::kA4Height;
  const TDadosDACTe& d = FDados;
  const TCTe& c = fpCTe;
  const std::vector<std::string> bandas = BandasPrimeiraPagina();
  auto tem = [bandas](const std::string& n) { return std::find(bandas.begin(), bandas.end(), n) != bandas.end(); };
  const double lh = TextEngine::LineHeight(kValor);
  auto logo = std::make_shared<QImage>();
  const bool comLogo = TDFeReportFortes::CarregarLogo(*logo, fpDACTe.Logo);
  std::shared_ptr<QImage> marca;
  std::error_code ec;
  if (!fpDACTe.MarcadAgua.empty() && std::filesystem::is_regular_file(fpDACTe.MarcadAgua, ec)) {
    marca = std::make_shared<QImage>();
    if (!TDFeReportFortes::CarregarLogo(*marca, fpDACTe.MarcadAgua)) marca.reset();
  }
  const BandKind kindCanhoto = fpDACTe.PosCanhoto == prcRodape ? BandKind::Footer : BandKind::Header;
  auto primeira = [](BandCtx& ctx) { return ctx.FirstPage(); };
  auto band = [&](BandKind k, const std::string& nome, double h, std::function<void(BandPainter&, BandCtx&)> draw,
                  bool soPrimeira = true) -> report::Band& {
    report::Band& b = r.Add(k, nome, h, std::move(draw));
    if (soPrimeira) b.beforePrint = primeira;
    return b;
  };
  // The stub that the stub position places (barcode or standard); the air stub keeps its designed
  // place at the top of page 1.
  const std::string canhoto = tem("rlb_01_ReciboBarra") ? "rlb_01_ReciboBarra"
                              : tem("rlb_01_Recibo")    ? "rlb_01_Recibo"
                                                        : "";
  const bool reciboAereoLigado = tem("rlb_01_Recibo_Aereo");
  auto divisao = [&](BandKind kind) {
    band(kind, "rlb_DivisaoRecibo", 3, [](BandPainter& b, BandCtx&) {
      b.Line(0, 1.5, b.Width(), 1.5, 0.2, report::Dash::Dashed);
    });
  };
  // Receipt stubs.
  if (!canhoto.empty() && kindCanhoto == BandKind::Footer) divisao(kindCanhoto);
  if (canhoto == "rlb_01_Recibo") {
    band(kindCanhoto, canhoto, 20, [&d](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, 20});
      b.Memo({1, 0.6, w * 0.78, 5}, kLegenda,
             "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
             "CONTRATO DE TRANSPORTE");
      const double cw = w * 0.8 / 5;
      const char* legendas[] = {"NOME", "RG", "ASSINATURA / CARIMBO", "CHEGADA DATA/HORA", "SAÍDA DATA/HORA"};
      for (int i = 0; i < 5; ++i)
        Campo(b, cw * i, 6, cw, 14, legendas[i], i >= 3 ? "__/__/__    __:__" : "", kValor);
      b.Box({w * 0.8, 0, w * 0.2, 20});
      b.Text({w * 0.8, 1, w * 0.2, 4}, kTitulo, d.reciboCTe, Align::Center);
      b.Text({w * 0.8, 6, w * 0.2, 4}, kValor, "N. " + d.numero, Align::Center);
      b.Text({w * 0.8, 11, w * 0.2, 4}, kValor, "SÉRIE: " + d.serie, Align::Center);
    });
  } else if (canhoto == "rlb_01_ReciboBarra") {
    const double h = fpDACTe.ExibeResumoCanhoto ? 22 : 17;
    band(kindCanhoto, canhoto, h, [&d, h](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, h});
      b.Memo({1, 0.6, w * 0.55, 5}, kLegenda,
             "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
             "CONTRATO DE TRANSPORTE");
      if (!d.resumoCanhoto.empty()) b.Text({1, 6, w * 0.55, 3}, kLegenda, d.resumoCanhoto);
      const double yr = h - 9;
      b.HLine(0, yr, w * 0.58);
      b.Text({1, yr + 0.5, w * 0.27, 3}, kLegenda, "DATA DE RECEBIMENTO");
      b.Text({w * 0.28, yr + 0.5, w * 0.3, 3}, kLegenda, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR");
      b.VLine(w * 0.27, yr, h - yr);
      b.VLine(w * 0.58, 0, h);
      b.Text({w * 0.6, 1, w * 0.4, 3}, kValorNegrito, "CT-e   " + d.numero + "   " + d.serie);
      b.Code128({w * 0.6, 5, w * 0.38, h - 6}, d.chave);
    });
  }
  if (!canhoto.empty() && kindCanhoto != BandKind::Footer) divisao(kindCanhoto);
  auto reciboAereo = [&] {
    band(BandKind::Header, "rlb_01_Recibo_Aereo", 34, [](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, 34});
      b.Memo({1, 0.6, w - 2, 4}, kLegenda,
             "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
             "CONTRATO DE TRANSPORTE");
      b.Memo({1, 4, w - 2, 12}, kLegenda,
             "O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica (Lei 7.565 de "
             "19/12/1986), especificamente pelas regras relativas a responsabilidade Civil prevista nos artigos 193, 241, "
             "244, 262 e 264, de cujo teor o Expedidor / Remetente declara concordar e ter plena ciência. O Expedidor / "
             "Remetente aceita como corretas todas as especificações impressas, manuscritas, datilografadas ou carimbadas "
             "neste conhecimento, certificando que os artigos perigosos descritos pela regulamentação da I.C.A.O. foram "
             "devidamente informados e acondicionados para transporte Aéreo.");
      const char* blocos[] = {"EXPEDIDOR / REMETENTE", "DESTINATÁRIO / RECEBEDOR"};
      for (int k = 0; k < 2; ++k) {
        const double x = w / 2 * k;
        b.Text({x + 1, 14, w / 2 - 2, 3}, kTitulo, blocos[k]);
        const char* l[] = {"NOME", "RG", "DATA / HORA", "ASSINATURA"};
        for (int i = 0; i < 4; ++i) Campo(b, x + (w / 8) * i, 18, w / 8, 16, l[i], "");
      }
    });
  };
  if (reciboAereoLigado) {
    if (canhoto.empty()) divisao(BandKind::Header);  // the tear line above it, as designed
    reciboAereo();
  }

  // Header (every page).
  const double hCab = 46;
  r.Add(BandKind::Header, "rlb_02_Cabecalho", hCab, [&d, logo, comLogo, this](BandPainter& b, BandCtx& ctx) {
    const double w = b.Width();
    const double we = w * 0.38;
    b.Box({0, 0, we, 30});
    double xe = 1;
    if (comLogo && !fpDACTe.ExpandeLogoMarca) {
      b.Image({1, 1, 22, 20}, logo);
      xe = 24;
    }
    if (comLogo && fpDACTe.ExpandeLogoMarca) {
      b.Image({1, 1, we - 2, 28}, logo);
    } else {
      double y = 1;
      if (!d.emitente.empty()) y += b.Memo({xe, y, we - xe - 1, 6}, kValorNegrito, d.emitente[0], Align::Center);
      for (size_t i = 1; i < d.emitente.size(); ++i, y += TextEngine::LineHeight(kLegenda))
        b.Text({xe, y, we - xe - 1, 3}, kLegenda, d.emitente[i], Align::Center);
    }
    // Title, model and numbers.
    const double xt = we;
    const double wt = d.qrCode.empty() ? w - we : w - we - 27;
    b.Box({xt, 0, wt, 8});
    b.Text({xt, 0.5, wt * 0.6, 4}, kTitulo, d.titulo, Align::Center);
    b.Memo({xt + 1, 4, wt * 0.6 - 2, 4}, kLegenda, d.subtitulo, Align::Center);
    Campo(b, xt + wt * 0.6, 0, wt * 0.4, 8, "MODAL", d.modal, kValorNegrito, Align::Center);
    const double cw = wt / 6;
    Campo(b, xt, 8, cw * 0.8, 7, "MODELO", d.modelo, kValor, Align::Center);
    Campo(b, xt + cw * 0.8, 8, cw * 0.7, 7, "SÉRIE", d.serie, kValor, Align::Center);
    Campo(b, xt + cw * 1.5, 8, cw * 1.3, 7, "NÚMERO", d.numero, kValor, Align::Center);
    Campo(b, xt + cw * 2.8, 8, cw * 0.8, 7, "FOLHA", Folha(ctx), kValor, Align::Center);
    Campo(b, xt + cw * 3.6, 8, cw * 2.4, 7, "DATA E HORA DE EMISSÃO", d.emissao, kValor, Align::Center);
    Campo(b, xt, 15, wt, 6, "INSC. SUFRAMA DO DESTINATÁRIO", d.inscSuframa);
    b.Code128({xt + 6, 21.5, wt - 12, 8}, d.chave);
    if (!d.qrCode.empty()) {
      b.Box({w - 27, 0, 27, 30});
      b.Qr({w - 26, 2, 25, 25}, d.qrCode);
    }
    // Key, types and protocol.
    Campo(b, 0, 30, we, 8, "Chave de acesso", d.chaveFormatada, kValorNegrito, Align::Center);
    const double wq = (w - we) / 2;
    Campo(b, we, 30, wq, 8, "TIPO DO CT-E", d.tipoCTe, kValor, Align::Center);
    Campo(b, we + wq, 30, wq, 8, "TIPO DO SERVIÇO", d.tipoServico, kValor, Align::Center);
    if (d.legendaPagamento.empty()) {
      Campo(b, 0, 38, we, 8, d.legendaTomador, d.tomador);
    } else {
      Campo(b, 0, 38, we / 2, 8, d.legendaTomador, d.tomador, kValor, Align::Center);
      Campo(b, we / 2, 38, we / 2, 8, d.legendaPagamento, d.pagamento, kValor, Align::Center);
    }
    b.Box({we, 38, w - we, 8});
    b.Text({we + 0.6, 38.3, w - we, 2.2}, kLegenda, d.legendaProtocolo);
    if (!d.chaveContingencia.empty()) {
      b.Code128({we + 1, 40.4, (w - we) * 0.5, 5.4}, d.chaveContingencia);
      b.Text({we + (w - we) * 0.52, 41, (w - we) * 0.48, 4}, kValor, d.protocolo);
    } else {
      b.Text({we, 40.6, w - we, 4}, kValorNegrito, d.protocolo, Align::Center);
    }
    if (d.portal) {
      const Font f{"Arial", 4.5};
      b.Text({0, 30 - 3.4, we, 1.7}, f, "Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz", Align::Center);
      b.Text({0, 30 - 1.7, we, 1.7}, f, "Autorizadora, ou em " + fpDACTe.EnderecoPortal, Align::Center);
    }
  });
  // Parties.
  if (tem("rlb_03_DadosDACTe")) {
    const double hp = AlturaParte();
    const bool tomador = true;
    const double h = 7 + 7 + hp * 2 + (tomador ? hp - lh : 0);
    band(BandKind::Header, "rlb_03_DadosDACTe", h, [&d, hp, marca, this](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      if (marca) b.Image({0, 0, w, b.Height()}, marca, true, true);
      Campo(b, 0, 0, w, 7, "CFOP - NATUREZA DA OPERAÇÃO", d.cfop);
      Campo(b, 0, 7, w / 2, 7, "ORIGEM DA PRESTAÇÃO", d.origem);
      Campo(b, w / 2, 7, w / 2, 7, "DESTINO DA PRESTAÇÃO", d.destino);
      Parte(b, 0, 14, w / 2, "REMETENTE", d.remetente, "PAÍS");
      Parte(b, w / 2, 14, w / 2, "DESTINATÁRIO", d.destinatario, "PAIS");
      Parte(b, 0, 14 + hp, w / 2, "EXPEDIDOR", d.expedidor, "PAIS");
      Parte(b, w / 2, 14 + hp, w / 2, "RECEBEDOR", d.recebedor, "PAÍS");
      const double y = 14 + hp * 2;
      const double lh2 = TextEngine::LineHeight(kValor);
      b.Box({0, y, w, hp - lh2});
      b.Text({0.6, y + 0.3, 40, 2.2}, kLegenda, "TOMADOR DO SERVIÇO");
      b.Text({40, y + 0.2, w - 41, lh2}, kValorNegrito, d.tomadorBloco.nome);
      b.Text({0.6, y + 2.8, 14, lh2}, kLegenda, "ENDEREÇO");
      b.Text({14, y + 2.6, w * 0.6, lh2}, kValor, d.tomadorBloco.endereco1);
      b.Text({w * 0.62, y + 2.8, 12, lh2}, kLegenda, "MUNICÍPIO");
      b.Text({w * 0.62 + 12, y + 2.6, w * 0.25, lh2}, kValor, d.tomadorBloco.municipio);
      const double y2 = y + 2.6 + lh2;
      const std::pair<const char*, std::string> campos[] = {{"CEP", d.tomadorBloco.cep},
                                                            {"CNPJ/CPF", d.tomadorBloco.cnpjcpf},
                                                            {"INSCRIÇÃO ESTADUAL", d.tomadorBloco.ie},
                                                            {"PAÍS", d.tomadorBloco.pais},
                                                            {"FONE", d.tomadorBloco.fone}};
      for (int i = 0; i < 5; ++i) {
        b.Text({0.6 + w / 5 * i, y2 + 0.2, w / 5 - 1, lh2}, kLegenda, campos[i].first);
        b.Text({0.6 + w / 5 * i, y2 + lh2, w / 5 - 1, lh2}, kValor, campos[i].second);
      }
      (void)this;
    });
  }
  if (tem("rlb_03_DadosDACTe_OS")) {
    band(BandKind::Header, "rlb_03_DadosDACTe_OS", 7 + 12, [&d](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      Campo(b, 0, 0, w / 3, 7, "INÍCIO DA PRESTAÇÃO", d.inicio);
      Campo(b, w / 3, 0, w / 3, 7, "PERCURSO DO VEÍCULO", d.percurso);
      Campo(b, w * 2 / 3, 0, w / 3, 7, "TÉRMINO DA PRESTAÇÃO", d.termino);
      const auto& t = d.tomadorBloco;
      Campo(b, 0, 7, w * 0.4, 6, "TOMADOR DO SERVIÇO", t.nome);
      Campo(b, w * 0.4, 7, w * 0.4, 6, "ENDEREÇO", t.endereco1);
      Campo(b, w * 0.8, 7, w * 0.2, 6, "MUNICÍPIO", t.municipio);
      const std::pair<const char*, std::string> campos[] = {
          {"CEP", t.cep}, {"CNPJ/CPF", t.cnpjcpf}, {"INSCRIÇÃO ESTADUAL", t.ie}, {"PAÍS", t.pais}, {"FONE", t.fone}};
      for (int i = 0; i < 5; ++i) Campo(b, w / 5 * i, 13, w / 5, 6, campos[i].first, campos[i].second);
    });
  }
  // Cargo.
  if (tem("rlb_04_DadosNotaFiscal")) {
    const bool seguro = c.infCTe.versao < 3;
    const size_t n = std::max({d.cubagem.size(), d.pesoBruto.size(), d.pesoBase.size(), d.pesoAferido.size(),
                               d.volumes.size(), size_t{1}});
    const size_t ns = std::max<size_t>(d.seguradora.size(), 1);
    const double hq = 2.8 + AlturaLinhas(n, kValor);
    const double h = 7 + hq + (seguro ? 2.8 + AlturaLinhas(ns, kValor) : 0);
    band(BandKind::Header, "rlb_04_DadosNotaFiscal", h, [&d, hq, seguro, h](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      Campo(b, 0, 0, w * 0.4, 7, "PRODUTO PREDOMINANTE", d.produto);
      Campo(b, w * 0.4, 0, w * 0.35, 7, "OUTRAS CARACTERÍSTICAS DA CARGA", d.outrasCaracteristicas);
      Campo(b, w * 0.75, 0, w * 0.25, 7, "VALOR TOTAL DA MERCADORIA", d.valorCarga, kValor, Align::Right);
      const double cw = w / 6;
      Lista(b, 0, 7, cw, hq, "PESO BRUTO (Kg)", d.pesoBruto);
      Lista(b, cw, 7, cw, hq, "PESO BASE CÁLC. (Kg)", d.pesoBase);
      Lista(b, cw * 2, 7, cw, hq, "PESO AFERIDO (Kg)", d.pesoAferido);
      Lista(b, cw * 3, 7, cw, hq, "CUBAGEM (M3)", d.cubagem);
      Lista(b, cw * 4, 7, cw * 2, hq, "QTDE. VOLUMES (Unid)", d.volumes);
      if (seguro) {
        const double y = 7 + hq, hs = h - y;
        Lista(b, 0, y, w * 0.3, hs, "NOME DA SEGURADORA", d.seguradora);
        Lista(b, w * 0.3, y, w * 0.2, hs, "RESPONSÁVEL", d.responsavel);
        Lista(b, w * 0.5, y, w * 0.25, hs, "NÚMERO DA APÓLICE", d.apolice);
        Lista(b, w * 0.75, y, w * 0.25, hs, "NÚMERO DA AVERBAÇÃO", d.averbacao);
      }
    });
  }
  if (tem("rlb_05_Complemento")) {
    const size_t n = std::max<size_t>({d.complementoEsq.size(), d.complementoDir.size(), 1});
    band(BandKind::Header, "rlb_05_Complemento", 3.5 + 2.8 + AlturaLinhas(n, kValor), [&d](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0, w, 3.5}, kTitulo, "CT-e COMPLEMENTADO", Align::Center);
      Lista(b, 0, 3.5, w / 2, b.Height() - 3.5, "CHAVE DO CT-E COMPLEMENTADO", d.complementoEsq);
      Lista(b, w / 2, 3.5, w / 2, b.Height() - 3.5, "CHAVE DO CT-E COMPLEMENTADO", d.complementoDir);
    });
  }
  auto tabela = [&](const std::string& nome, const std::string& titulo, std::vector<std::string> colunas,
                    std::vector<double> larguras, const std::vector<std::vector<std::string>>& linhas) {
    const double h = 3.5 + 2.8 + AlturaLinhas(std::max<size_t>(linhas.size(), 1), kValor);
    band(BandKind::Header, nome, h, [=](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0, w, 3.5}, kTitulo, titulo, Align::Center);
      double x = 0;
      for (size_t k = 0; k < colunas.size(); ++k) {
        std::vector<std::string> col;
        for (const auto& l : linhas) col.push_back(k < l.size() ? l[k] : "");
        Lista(b, x, 3.5, w * larguras[k], h - 3.5, colunas[k], col);
        x += w * larguras[k];
      }
    });
  };
  if (tem("rlb_06_ProdutosPerigosos"))
    tabela("rlb_06_ProdutosPerigosos", "INFORMAÇÕES SOBRE OS PRODUTOS PERIGOSOS",
           {"NRO. ONU", "NOME APROPRIADO", "CLASSE/SUBCLASSE E RISCO SUBSIDIÁRIO", "GRUPO DE EMBALAGEM",
            "QTDE TOTAL PRODUTO"},
           {0.1, 0.4, 0.2, 0.15, 0.15}, d.perigosos);
  if (tem("rlb_CTeOS_PrestacaoServico"))
    tabela("rlb_CTeOS_PrestacaoServico", "INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO",
           {"QUANTIDADE      DESCRIÇÃO DOS SERVIÇOS PRESTADOS"}, {1.0}, {{d.servico}});
  // Values and taxes (printed once).
  {
    const bool fed = c.ide.modelo == 67;
    const double hc = 2.8 + AlturaLinhas(4, kValor);
    const double h = 3.5 + hc + 9 + (fed ? 7 : 0);
    band(BandKind::Header, "rlb_06_ValorPrestacao", h, [&d, hc, fed](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0, w, 3.5}, kTitulo, "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO", Align::Center);
      const double cw = w * 0.75 / 3;
      for (int k = 0; k < 3; ++k) {
        Lista(b, cw * k, 3.5, cw * 0.6, hc, "NOME", d.compNome[k]);
        Lista(b, cw * k + cw * 0.6, 3.5, cw * 0.4, hc, "VALOR", d.compValor[k]);
      }
      Campo(b, w * 0.75, 3.5, w * 0.25, hc / 2, "VALOR TOTAL DO SERVIÇO", d.valorTotal, kValorNegrito, Align::Right);
      Campo(b, w * 0.75, 3.5 + hc / 2, w * 0.25, hc / 2, "VALOR A RECEBER", d.valorReceber, kValorNegrito, Align::Right);
      const double y = 3.5 + hc;
      b.Text({0, y, w, 2.5}, kLegenda, "INFORMAÇÕES RELATIVAS AO IMPOSTO");
      const int nc = d.colunaST ? 6 : 5;
      const double ic = w / (nc + 1);
      Campo(b, 0, y + 2.5, ic * 2, 6.5, "SITUAÇÃO TRIBUTÁRIA", d.situacaoTributaria);
      const std::pair<const char*, std::string> imp[] = {{"BASE DE CÁLCULO", d.baseCalculo},
                                                         {"ALÍQ. ICMS", d.aliquota},
                                                         {"VALOR ICMS", d.valorICMS},
                                                         {"% RED.BC.CALC.", d.reducao},
                                                         {"ICMS ST", d.icmsST}};
      for (int i = 0; i < nc - 1; ++i) Campo(b, ic * (2 + i), y + 2.5, ic, 6.5, imp[i].first, imp[i].second, kValor, Align::Right);
      if (fed) {
        const std::pair<const char*, std::string> f[] = {{"VALOR DO PIS", d.vPIS},
                                                         {"VALOR COFINS", d.vCOFINS},
                                                         {"VALOR DO IMPOSTO DE RENDA", d.vIR},
                                                         {"VALOR DO INSS", d.vINSS},
                                                         {"VALOR DO CSLL", d.vCSLL}};
        for (int i = 0; i < 5; ++i) Campo(b, w / 5 * i, y + 9, w / 5, 7, f[i].first, f[i].second, kValor, Align::Right);
      }
    });
  }
  // Originating documents: page 1 holds the first rows; the rest go on
  // continuation pages (detail rows below).
  auto linhasDocs = [this](size_t de, size_t ate) {
    std::vector<std::string> esq, dir;
    for (size_t i = de; i < ate && i < FDocumentos.size(); ++i) {
      const auto& l = FDocumentos[i];
      std::string e = LinhaDocumentoCTe(l.TIPO_1, l.CNPJCPF_1, l.DOCUMENTO_1);
      std::string dd = LinhaDocumentoCTe(l.TIPO_2, l.CNPJCPF_2, l.DOCUMENTO_2);
      if (!e.empty()) esq.push_back(e);
      if (!dd.empty()) dir.push_back(dd);
    }
    return std::make_pair(esq, dir);
  };
  const report::Font fDoc{"Courier New", 5.5};
  auto desenhaDocs = [&d, fDoc](BandPainter& b, const std::vector<std::string>& esq, const std::vector<std::string>& dir) {
    const double w = b.Width();
    b.Box({0, 0, w, b.Height()});
    b.Text({0, 0.3, w, 3}, kTitulo, "DOCUMENTOS ORIGINÁRIOS", Align::Center);
    for (int k = 0; k < 2; ++k) {
      const double x = w / 2 * k;
      b.Text({x + 0.6, 3.3, 14, 2.5}, kLegenda, "TP DOC.");
      b.Text({x + 18, 3.3, 40, 2.5}, kLegenda, d.cabecalhoEmitente);
      b.Text({x + 60, 3.3, 35, 2.5}, kLegenda, d.cabecalhoNumero);
      const auto& l = k == 0 ? esq : dir;
      for (size_t i = 0; i < l.size(); ++i) b.Text({x + 0.6, 6 + kLinhaDoc * static_cast<double>(i), w / 2 - 1, kLinhaDoc}, fDoc, l[i]);
    }
    b.VLine(w / 2, 3, b.Height() - 3);
  };
  if (tem("rlb_07_HeaderItens")) {
    auto [esq, dir] = linhasDocs(0, kLinhasPrimeiraPagina);
    const double h = 6 + kLinhaDoc * static_cast<double>(std::max<size_t>({esq.size(), dir.size(), 1})) + 1;
    band(BandKind::Header, "rlb_07_HeaderItens", h, [desenhaDocs, e = esq, d = dir](BandPainter& b, BandCtx&) { desenhaDocs(b, e, d); });
  }
  if (tem("rlb_Cte_Anulado_Substituido")) {
    band(BandKind::Header, "rlb_Cte_Anulado_Substituido", 10, [&d](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, 10});
      b.Text({0, 0.3, w, 3}, kTitulo, "CT-e  ANULADO / SUBSTITUÍDO", Align::Center);
      b.Text({1, 3.5, w / 2 - 1, 2.5}, kLegenda, d.anuladoTitEsq);
      b.Text({1, 6.2, w / 2 - 1, 3}, kValor, d.anuladoEsq);
      b.Text({w / 2 + 1, 3.5, w / 2 - 1, 2.5}, kLegenda, d.anuladoTitDir);
      b.Text({w / 2 + 1, 6.2, w / 2 - 1, 3}, kValor, d.anuladoDir);
    }, false);
  }
  if (tem("rlb_Fluxo_Carga")) {
    const double h = 3.5 + 2.8 + AlturaLinhas(std::max<size_t>(d.fluxoPassagem.size(), 1), kValor);
    band(BandKind::Header, "rlb_Fluxo_Carga", h, [&d, h](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0, w, 3.5}, kTitulo, "PREVISÃO DO FLUXO DA CARGA", Align::Center);
      Lista(b, 0, 3.5, w / 3, h - 3.5, "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE ORIGEM", {d.fluxoOrigem});
      Lista(b, w / 3, 3.5, w / 3, h - 3.5, "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE PASSAGEM", d.fluxoPassagem);
      Lista(b, w * 2 / 3, 3.5, w / 3, h - 3.5, "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE DESTINO", {d.fluxoDestino});
    });
  }
  // Observations and the status stamp.
  {
    const double wObs = report::kA4Width - fpDACTe.MargemEsquerda() - fpDACTe.MargemDireita() - 2;
    double h = 3 + AlturaMemo(d.observacoes, kValor, wObs) + 2;
    if (!d.carimbo.empty()) h = std::max(h, 18.0);
    band(BandKind::Header, "rlb_09_Obs", h, [&d](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, b.Height()});
      b.Text({0, 0.3, w, 2.5}, kTitulo, "OBSERVAÇÕES", Align::Center);
      b.Memo({1, 3, w - 2, b.Height() - 3}, kValor, d.observacoes);
      if (!d.carimbo.empty())
        b.Text({0, b.Height() / 2 - 3, w, 7}, report::Font{"Arial", 13, true}, d.carimbo, Align::Center,
               report::VAlign::Middle, 0x909090);
    });
  }
  if (tem("rlb_06_VeiculosNovos"))
    tabela("rlb_06_VeiculosNovos", "INFORMAÇÕES SOBRE OS VEÍCULOS NOVOS TRANSPORTADOS",
           {"CHASSI", "COR", "MARCA/MODELO", "VR. UNIT. DO VEÍCULO", "FRETE UNITARIO"}, {0.25, 0.2, 0.25, 0.15, 0.15},
           d.veiculosNovos);
  if (tem("rlb_Dados_Seguradora")) {
    const double h = 3.5 + 2.8 + AlturaLinhas(std::max<size_t>(d.seguroViagem.size(), 1), kValor);
    band(BandKind::Header, "rlb_Dados_Seguradora", h, [&d, h](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0, w, 3.5}, kTitulo, "SEGURO DA VIAGEM", Align::Center);
      const char* cols[] = {"RESPONSÁVEL", "NOME DA SEGURADORA", "NÚMERO DA APÓLICE"};
      for (int k = 0; k < 3; ++k) {
        std::vector<std::string> l;
        for (const auto& s : d.seguroViagem) l.push_back(s[k]);
        Lista(b, w / 3 * k, 3.5, w / 3, h - 3.5, cols[k], l);
      }
    }, false);
  }
  // Transport modes.
  if (tem("rlb_10_ModRodFracionado")) {
    band(BandKind::Header, "rlb_10_ModRodFracionado", 11, [&d](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0, w, 3.5}, kTitulo, d.rodoTitulo, Align::Center);
      if (d.rodoOS) {
        const char* cols[] = {"TERMO AUTORIZAÇÃO DE FRETAMENTO", "Nº DE REGISTRO ESTADUAL", "PLACA DO VEÍCULO",
                              "RENAVAM DO VEÍCULO", "CNPJ/CPF"};
        for (int k = 0; k < 5; ++k) Campo(b, w / 5 * k, 3.5, w / 5, 7, cols[k], d.rodoOSValores[k]);
        return;
      }
      Campo(b, 0, 3.5, w * 0.2, 7, "RNTRC DA EMPRESA", d.rntrc);
      double x = w * 0.2;
      if (d.colunaCIOT) {
        Campo(b, x, 3.5, w * 0.15, 7, "CIOT", d.ciot);
        x += w * 0.15;
        Campo(b, x, 3.5, w * 0.1, 7, "LOTAÇÃO", d.lotacao);
        x += w * 0.1;
      }
      Campo(b, x, 3.5, w * 0.2, 7, "DATA PREVISTA DE ENTREGA", d.dataEntrega);
      x += w * 0.2;
      b.Box({x, 3.5, w - x, 7});
      b.Memo({x + 1, 4.5, w - x - 2, 6}, kLegenda,
             "ESTE CONHECIMENTO DE TRANSPORTE ATENDE À LEGISLAÇÃO DE TRANSPORTE RODOVIÁRIO EM VIGOR");
    });
  }
  if (tem("rlb_11_ModRodLot104")) {
    const size_t n = std::max<size_t>({d.veiculos.size(), d.valesPedagio.size(), 1});
    const double hl = 2.8 + AlturaLinhas(n, kValor);
    band(BandKind::Header, "rlb_11_ModRodLot104", 3 + hl + 7 + 7, [&d, hl](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0, w / 2, 3}, kLegenda, "IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR");
      b.Text({w / 2, 0, w / 2, 3}, kLegenda, "INFORMAÇÕES REFERENTES AO VALE-PEDÁGIO");
      const char* cv[] = {"TIPO", "PLACA", "UF", "RNTRC"};
      for (int k = 0; k < 4; ++k) {
        std::vector<std::string> l;
        for (const auto& v : d.veiculos) l.push_back(v[k]);
        Lista(b, w / 8 * k, 3, w / 8, hl, cv[k], l);
      }
      const char* cp[] = {"CNPJ FORNECEDOR", "NÚMERO COMPROVANTE", "CNPJ RESPONSÁVEL"};
      for (int k = 0; k < 3; ++k) {
        std::vector<std::string> l;
        for (const auto& v : d.valesPedagio) l.push_back(v[k]);
        Lista(b, w / 2 + w / 6 * k, 3, w / 6, hl, cp[k], l);
      }
      Campo(b, 0, 3 + hl, w * 0.6, 7, "NOME DO MOTORISTA", d.motorista);
      Campo(b, w * 0.6, 3 + hl, w * 0.4, 7, "CPF DO MOTORISTA", d.cpfMotorista);
      Campo(b, 0, 10 + hl, w, 7, "IDENTIFICAÇÃO DOS LACRES EM TRÂNSITO", d.lacres);
    });
  }
  auto modal = [&](const std::string& nome, const std::string& titulo,
                   const std::vector<std::pair<std::string, std::string>>& campos) {
    const int porLinha = 4;
    const int linhas = (static_cast<int>(campos.size()) + porLinha - 1) / porLinha;
    band(BandKind::Header, nome, 3.5 + 7 * linhas, [=](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0, w, 3.5}, kTitulo, titulo, Align::Center);
      for (size_t i = 0; i < campos.size(); ++i)
        Campo(b, w / porLinha * static_cast<double>(i % porLinha), 3.5 + 7 * static_cast<double>(i / porLinha),
              w / porLinha, 7, campos[i].first, campos[i].second);
    });
  };
  if (tem("rlb_12_ModAereo")) {
    auto campos = d.aereo;
    campos.insert(campos.begin() + 3, {"DADOS DA TARIFA", ""});
    modal("rlb_12_ModAereo", "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO", campos);
  }
  if (tem("rlb_13_ModAquaviario")) modal("rlb_13_ModAquaviario", "DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO", d.aquaviario);
  // Reserved areas and system line.
  {
    const double wm = (report::kA4Width - 14) / 2 - 2;
    const double h = 3 + std::max({AlturaMemo(d.usoEmissor, kValor, wm), AlturaMemo(d.reservadoFisco, kValor, wm), 5.0}) + 1;
    band(BandKind::Header, "rlb_16_DadosExcEmitente", h, [&d](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w / 2, b.Height()});
      b.Box({w / 2, 0, w / 2, b.Height()});
      b.Text({0.6, 0.3, w / 2, 2.5}, kLegenda, "USO EXCLUSIVO DO EMISSOR DO CT-E");
      b.Text({w / 2 + 0.6, 0.3, w / 2, 2.5}, kLegenda, "RESERVADO AO FISCO");
      b.Memo({1, 3, w / 2 - 2, b.Height() - 3}, kValor, d.usoEmissor);
      b.Memo({w / 2 + 1, 3, w / 2 - 2, b.Height() - 3}, kValor, d.reservadoFisco);
    });
    band(BandKind::Header, "rlb_17_Sistema", 3.5, [&d](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      if (!d.horaImpressao.empty()) b.Text({0, 0.3, w / 2, 3}, kLegenda, d.horaImpressao);
      if (!d.sistema.empty()) b.Text({w / 2, 0.3, w / 2, 3}, kLegenda, d.sistema, Align::Right);
    });
  }
  // Continuation pages: the documents past page 1, 59 rows a page.
  if (tem("rlb_07_HeaderItens") && FDocumentos.size() > kLinhasPrimeiraPagina) {
    const size_t resto = FDocumentos.size() - kLinhasPrimeiraPagina;
    r.rows = static_cast<int>((resto + kLinhasContinuacao - 1) / kLinhasContinuacao);
    report::Band& b = r.Add(BandKind::Detail, "rlb_07_HeaderItens_Continuacao", 0, nullptr);
    b.beforePrint = [](BandCtx& ctx) {
      ctx.newPage = true;
      return true;
    };
    b.height = [linhasDocs](BandCtx& ctx) {
      const size_t de = kLinhasPrimeiraPagina + static_cast<size_t>(ctx.row) * kLinhasContinuacao;
      auto [esq, dir] = linhasDocs(de, de + kLinhasContinuacao);
      return 6 + kLinhaDoc * static_cast<double>(std::max<size_t>({esq.size(), dir.size(), 1})) + 1;
    };
    b.draw = [linhasDocs, desenhaDocs](BandPainter& p, BandCtx& ctx) {
      const size_t de = kLinhasPrimeiraPagina + static_cast<size_t>(ctx.row) * kLinhasContinuacao;
      auto [esq, dir] = linhasDocs(de, de + kLinhasContinuacao);
      desenhaDocs(p, esq, dir);
    };
  }
}

}  // namespace quinvo::prints
