// The A4 portrait DACTE: what it prints and which bands print (the bands
// themselves are in dacte_retrato_bandas.cpp).
#include <algorithm>
#include <memory>

#include "dfe/base/access_key.h"
#include "dfe/validators/formatters.h"
#include "prints/report_base/number_format.h"
#include "prints/cte/dacte_forms.h"
#include "prints/cte/dacte_texto.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace cte;
using namespace dacte;

namespace {

// Turns one CT-e into the texts the portrait DACTE prints and decides which bands page 1 carries.
// Preparar starts from an empty FDados, lets PrepararComum fill the shared values, then overwrites
// or adds what depends on model, layout version and CT-e type, and loads FDocumentos.
// BandasPrimeiraPagina reads the CT-e again and returns band names, which the band builders look
// up. The protocol text travels through one static string shared by all instances, so ProtocoloCTe
// has to run before Preparar for its text to be seen. Both methods test the same type, model and
// version fields, so a new case usually touches both.
std::string& ProtocoloRetrato() {
  static std::string p;
  return p;
}

// The substitute of a simplified CT-e counts as simplified too. The documents heading, the taker
// block and the choice between the two party bands all hang on this test.
bool Simplificado(const TCTe& c) { return c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl; }
bool Em(TTipoCTe t, std::initializer_list<TTipoCTe> l) { return std::find(l.begin(), l.end(), t) != l.end(); }

}  // namespace

// The text stays set until the next call, so a later report that does not set its own protocol
// gets this one.
void TfrmDACTeRLRetrato::ProtocoloCTe(const std::string& AProtocolo) { ProtocoloRetrato() = AProtocolo; }

// The lambda captures nothing, so the returned factory can be kept and called repeatedly; each
// call makes a new form that the caller owns.
TfrmDACTeRL::FormClass TfrmDACTeRLRetrato::Classe() {
  return [](TFiscCTeDACTeRL& d, const TCTe& c) -> std::unique_ptr<TfrmDACTeRL> {
    return std::make_unique<TfrmDACTeRLRetrato>(d, c);
  };
}

void TfrmDACTeRLRetrato::Preparar() {
  const TCTe& c = fpCTe;
  const auto& ide = c.ide;
  // Starting from a fresh value matters because the code below appends to lists and to texts such
  // as percurso: a second run would otherwise double them.
  TDadosDACTe& d = FDados = TDadosDACTe();
  const bool v3 = c.infCTe.versao >= 3;
  // Has to come before the rest: later steps overwrite its results and also read them, such as
  // cfop, origem and destino, which are not set in this method.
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
      // On a CT-e OS the first box shows the CFOP. Emptying the payment caption makes Cabecalho
      // draw that box over the full width instead of two half boxes.
      d.tomador = d.cfop;
      d.legendaPagamento.clear();
      d.pagamento.clear();
    } else {
      d.legendaTomador = "INDICADOR DO CT-E GLOBALIZADO";
      d.legendaPagamento = "INFORMAÇÕES DO CT-E GLOBALIZADO";
      const bool global = ide.indGlobalizado == dfe::tiSim;
      d.tomador = global ? "SIM" : "NÃO";
      // Without the globalized flag, or with a blank note, pagamento keeps the value it had before
      // this block.
      if (global && !Aparar(c.infCTeNorm.infGlobalizado.xObs).empty()) d.pagamento = c.infCTeNorm.infGlobalizado.xObs;
    }
  } else {
    // A filled name in toma4 means the taker is described there; otherwise the code from toma03
    // names one of the parties.
    d.tomador = TomadorToTexto(!ide.toma4.xNome.empty() ? ide.toma4.toma : ide.toma03.Toma);
    d.pagamento = FormaPagamentoToTexto(ide.forPag);
  }
  // The barcode stub prints this line only when it is not empty, but takes its taller height from
  // the setting alone.
  if (fpDACTe.ExibeResumoCanhoto) d.resumoCanhoto = MontarResumoCanhoto();
  // CT-e OS and simplified route.
  if (ide.modelo == 67) {
    d.inicio = d.origem;
    d.termino = d.destino;
  } else {
    d.inicio = ide.UFIni;
    d.termino = ide.UFFim;
  }
  // The separator goes before each state except the first: SP, MG and BA give "SP - MG - BA".
  for (int i = 0; i < ide.infPercurso.Count(); ++i) d.percurso += (i ? " - " : "") + ide.infPercurso[i].UFPer;
  // The other CT-e types keep the block they already have. Here a taker without a name gives an
  // empty block, so no half-filled address prints.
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
    // Up to and including version 3 there is a single complemented key, and it goes to the left
    // column.
    if (!c.infCteComp.chave.empty()) d.complementoEsq.push_back(c.infCteComp.chave);
  } else {
    // Keys alternate between the columns by index: three keys put 0 and 2 on the left and 1 on the
    // right.
    for (int i = 0; i < c.infCteComp10.Count(); ++i)
      (i % 2 == 0 ? d.complementoEsq : d.complementoDir).push_back(c.infCteComp10[i].chCTe);
  }
  for (int i = 0; i < c.infCTeNorm.peri.Count(); ++i) {
    const auto& p = c.infCTeNorm.peri[i];
    // The order of the values has to match the captions that BandasRetrato gives the dangerous
    // goods table.
    d.perigosos.push_back({p.nONU, p.xNomeAE, p.xClaRisco, p.grEmb, p.qTotProd});
  }
  for (int i = 0; i < c.infCTeNorm.veicNovos.Count(); ++i) {
    const auto& v = c.infCTeNorm.veicNovos[i];
    d.veiculosNovos.push_back({v.chassi, v.cCor + " - " + v.xCor, v.cMod, NumeroSimples(v.vUnit), NumeroSimples(v.vFrete)});
  }
  const double q = c.infCTeNorm.infServico.qCarga;
  // Quantity and description share one string, and only the spaces place the description under its
  // caption. A zero quantity prints as nothing, which leaves 2 + 25 = 27 spaces before the
  // description.
  d.servico = "  " + (q != 0 ? Q4(q) : std::string()) + std::string(25, ' ') + c.infCTeNorm.infServico.xDescServ;
  // Documents headings.
  const auto& doc = c.infCTeNorm.infDoc;
  const bool anteriores = c.infCTeNorm.docAnt.emiDocAnt.Count() > 0;
  // The heading blocks run from weakest to strongest, and a later one overwrites an earlier one.
  // With both infNF and infNFe the result is "CHAVE DO DF-e"; any infOutros then wins over that.
  if (doc.infNF.Count() > 0 || anteriores) {
    d.cabecalhoEmitente = "CNPJ/CPF EMITENTE";
    d.cabecalhoNumero = "SÉRIE/NRO. DOCUMENTO";
  }
  if (!Simplificado(c) && (doc.infNFe.Count() > 0 || anteriores || doc.infDCe.Count() > 0)) {
    d.cabecalhoEmitente = "CHAVE DO DF-e";
    d.cabecalhoNumero.clear();
  }
  // Only the first det entry decides the heading for the whole list; the count is tested first so
  // that det[0] exists.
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
  // Number and key print as one string, so the padding alone decides where the key starts under
  // its caption.
  auto linhaChave = [](const std::string& k) { return Preencher(NumeroDaChave(k), 17) + dfe::FormatarChaveAcesso(k); };
  // The same two types switch on the annulled/substituted band in BandasPrimeiraPagina. An
  // annulment fills the left half only; a substitution fills both.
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
  // Any of these three codes keeps the contingency line out. The EPEC line does not look at the
  // code, so it can print by itself.
  const bool protocolado = cStat == 100 || cStat == 101 || cStat == 110;
  auto linha = [&obs](const std::string& l) { obs += (obs.empty() ? "" : "\n") + l; };
  if ((ide.tpEmis == dfe::teContingencia || ide.tpEmis == dfe::teDPEC || ide.tpEmis == dfe::teFSDA) && !protocolado)
    linha("DACTE em Contingência - Impresso em decorrência de problemas técnicos.");
  if (ide.tpEmis == dfe::teDPEC && fpDACTe.EPECEnviado) linha("EPEC regularmente recebida pela Receita Federal do Brasil");
  // Runs after the contingency lines are added, so they are converted as well, and before the line
  // count below, which looks for "\n".
  obs = TrocarQuebras(obs, marcador);
  d.carimbo = CarimboDACTe(c, fpDACTe.Cancelada);
  if (ide.tpAmb == dfe::taHomologacao) {
    // Six lines in all: an empty text is its first line.
    int linhas = 1 + static_cast<int>(std::count(obs.begin(), obs.end(), '\n'));
    // Two lines, for example, get four line breaks added. Observacoes measures this text, so the
    // padding also makes its band taller.
    if (linhas < 5)
      while (linhas < 6) obs += "\n", ++linhas;
  }
  d.observacoes = obs;
  // Trip insurance.
  static const char* const kResp[] = {"Remetente", "Expedidor", "Recebedor", "Destinatário", "Emitente", "Tomador"};
  for (int i = 0; i < c.infCTeNorm.seg.Count(); ++i) {
    const auto& s = c.infCTeNorm.seg[i];
    const int k = static_cast<int>(s.respSeg);
    // A code outside 0 to 5 prints an empty name instead of reading past kResp. The three values
    // follow the column order of SeguroViagem.
    d.seguroViagem.push_back({k >= 0 && k < 6 ? kResp[k] : "", s.xSeg, s.nApol});
  }
  // Reserved areas and system line.
  for (int i = 0; i < c.compl_.ObsCont.Count(); ++i)
    d.usoEmissor += (i ? "\n" : "") + TrocarQuebras(c.compl_.ObsCont[i].xCampo, "") + ": " +
                    TrocarQuebras(c.compl_.ObsCont[i].xTexto, "");
  // The general note comes first; the ObsFisco entries follow, with a line break only if something
  // is already there.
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
    // Rodoviario then leaves out both the CIOT and the LOTAÇÃO boxes and gives their width to the
    // legal text.
    d.colunaCIOT = false;
    d.ciot.clear();
    if (c.compl_.Entrega.comData.dProg != dfe::TDateTime{}) d.dataEntrega = TextoData(c.compl_.Entrega.comData.dProg);
    if (ide.modelo == 67) {
      d.rodoOS = true;
      const auto& os = c.infCTeNorm.rodoOS;
      // One filled registration of the owner is enough to take all the registration data and the
      // CNPJ/CPF from the owner. The two sources are not mixed, so an owner with only a TAF prints
      // an empty state registration.
      const bool prop = !os.veic.prop.TAF.empty() || !os.veic.prop.NroRegEstadual.empty();
      // Rodoviario prints these five values by position, so their order must match its captions.
      d.rodoOSValores = {prop ? os.veic.prop.TAF : os.TAF, prop ? os.veic.prop.NroRegEstadual : os.NroRegEstadual,
                         os.veic.placa, os.veic.RENAVAM, prop ? os.veic.prop.CNPJCPF : c.emit.CNPJ};
    }
  } else {
    d.lotacao = rodo.lota == ltSim ? "SIM" : "NÃO";
    if (rodo.lota == ltSim) d.rodoTitulo = "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - LOTAÇÃO";
    // The road data's own forecast goes first and the scheduled delivery is the fallback; a
    // default TDateTime counts as not given.
    if (rodo.dPrev != dfe::TDateTime{}) d.dataEntrega = TextoData(rodo.dPrev);
    else if (c.compl_.Entrega.comData.dProg != dfe::TDateTime{}) d.dataEntrega = TextoData(c.compl_.Entrega.comData.dProg);
  }
}

// Builds a set of names more than a sequence: BandasRetrato only asks whether a name is present
// and fixes the print order itself. A new name here prints nothing until a builder there tests for
// it.
std::vector<std::string> TfrmDACTeRLRetrato::BandasPrimeiraPagina() const {
  const TCTe& c = fpCTe;
  const auto& ide = c.ide;
  const TTipoCTe t = ide.tpCTe;
  const bool m57 = ide.modelo == 57, m67 = ide.modelo == 67, simp = Simplificado(c), v3 = c.infCTe.versao >= 3;
  const bool aereo = ide.modal == dfe::mdAereo;
  std::vector<std::string> r;
  // The barcode stub depends on the layout setting alone, for any type or mode. The plain stub
  // also needs a mode other than air and one of the listed types.
  if (fpDACTe.PosCanhotoLayout == dfe::prlBarra) r.push_back("rlb_01_ReciboBarra");
  else if (!aereo && Em(t, {tcNormal, tcComplemento, tcCTeSimp})) r.push_back("rlb_01_Recibo");
  // The air stub is no choice of the stub layout: it prints for an air CT-e beside a barcode stub too.
  if (aereo && Em(t, {tcNormal, tcComplemento})) r.push_back("rlb_01_Recibo_Aereo");
  r.push_back("rlb_02_Cabecalho");
  if (m57 && !simp) r.push_back("rlb_03_DadosDACTe");
  // Complements the test above: a model 57 or 67 CT-e gets exactly one of the two party bands.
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
    // Nested here so that the full-load band cannot print without the road band it continues.
    if (!v3 && rodo.lota == ltSim) r.push_back("rlb_11_ModRodLot104");
  }
  if (aereo && t == tcNormal) r.push_back("rlb_12_ModAereo");
  if (ide.modal == dfe::mdAquaviario && t == tcNormal) r.push_back("rlb_13_ModAquaviario");
  r.push_back("rlb_16_DadosExcEmitente");
  r.push_back("rlb_17_Sistema");
  return r;
}

}  // namespace quinvo::prints
