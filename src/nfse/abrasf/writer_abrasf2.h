#pragma once
// TNFSeW_ABRASFv2: the RPS of the ABRASF 2.0x layout (Rps >
// InfDeclaracaoPrestacaoServico, signed by its Id "Dec_" + number + series).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

// Starts a new RPS document of either ABRASF layout: alerts and document
// cleared, root "Rps" in the provider's RPS namespace (none when it has
// none, so that the signature holds inside a batch of that namespace); with
// comNamespace an empty namespace is refused before anything else is done.
dfe::TFiscXmlNode* IniciarRps(TNFSeWClass& w, const std::string& xmlns, bool comNamespace = false);

class TNFSeW_ABRASFv2 : public TNFSeWClass {
 public:
  TNFSeW_ABRASFv2(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider);
  // The base's settings with the dates written as dates.
  void Configuracao() override;
  bool GerarXml() override;
  std::string GerarIni() override;
  // The codes of the layout.
  static std::string SimNaoToStr(TnfseSimNao v) { return v == snSim ? "1" : "2"; }
  static std::string SituacaoTributariaToStr(TnfseSituacaoTributaria v);
  static std::string TipoRPSToStr(TTipoRPS v);

  // Switches of the municipal layouts. Occurrences: 1 always written, 0
  // only with a value, -1 never; the "_2" positions stand after the
  // service codes.
  std::string TagTomador = "Tomador";
  // The service's country as its ISO 3166 numeric code, Brazil included
  // (the layout's own code is BACEN's, Brazil left out).
  bool CodigoPaisISO = false;
  // Brazil's code (1058) written as the service's country too, in the
  // writers of the layouts that otherwise leave it out (this writer writes
  // any country given).
  bool CodigoPaisBrasil = false;
  // The rate always written for an issuer of the Simples Nacional.
  bool AliquotaDoSimples = false;
  // The vendor's codes of the RPS type (R1, R2, R3 for RPS, conjugated note
  // and coupon; none for no type) and status (normal, cancelled), when set.
  std::vector<std::string> CodigosTipoRps, CodigosStatusRps;
  // The rate always written when the ISS is withheld.
  bool AliquotaNaRetencao = false;
  // The PIS/COFINS tax situation and retention type right after the values.
  bool PisCofinsNoServico = false;
  int NrOcorrDiscriminacao_1 = 1, NrOcorrDiscriminacao_2 = -1, NrOcorrCodigoMunic_1 = 1, NrOcorrCodigoMunic_2 = -1,
      NrOcorrToken = -1, NrOcorrOutrasInformacoes = -1, NrOcorrAliquota = 0, NrOcorrCodigoCNAE = 0,
      NrOcorrCodigoPaisServico = 0, NrOcorrCodTribMun_1 = 0;
  // The service's values other than ValorServicos, and both discounts.
  int NrOcorrValorDeducoes = 0, NrOcorrValorPis = 0, NrOcorrValorCofins = 0, NrOcorrValorInss = 0, NrOcorrValorIr = 0,
      NrOcorrValorCsll = 0, NrOcorrOutrasRet = 0, NrOcorrValorIss = 0, NrOcorrDescIncond = 0, NrOcorrDescCond = 0,
      NrOcorrValTotTrib = -1;  // ValTotTributos, in the layouts that write it
  // ValorIss decided per RPS: left out for an ISS not retained and due in
  // the provider's own municipality, else written unless the taker is a
  // tax substitute.
  bool ValorIssPorIncidencia = false;
  // ItemListaServico and CodigoNbs; the national codes closing the Servico
  // group (cTribNac, the item as stored, and cNBS).
  int NrOcorrItemListaServico = 1, NrOcorrCodigoNbs = 0, NrOcorrcTribNac = -1, NrOcorrcNBS = -1,
      NrOcorrCepTomador = 0, NrOcorrCodigoPaisTomador = 0;
  // The taker's country written only for a taker abroad (municipality
  // 9999999), and then always.
  bool PaisTomadorSoNoExterior = false;
  // The taker's country left out for a taker in Brazil (not 9999999); for
  // one abroad the occurrence stays as configured.
  bool PaisTomadorOmitidoNoBrasil = false;
  // The declaration's identifier: prefix, the RPS number's digits, the
  // series when asked ("Dec_15A" by default).
  std::string PrefixoIdDeclaracao = "Dec_";
  // The alert id of the service's CodigoMunicipio after the description
  // (a vendor's layout may number it otherwise).
  std::string IdCodigoMunic_2 = "#34";
  bool IdDeclaracaoComSerie = true;
  // The RPS number as the note holds it, not only its digits ("rps15A").
  bool IdDeclaracaoNumeroIntegral = false;
  // The type as written after the series ("ID_12A1"); or, in place of the
  // RPS, the provider's CPF/CNPJ in letters and digits ("Declaracao_112223...").
  bool IdDeclaracaoComTipo = false, IdDeclaracaoPrestador = false;
  // With a prefix the Rps element carries an identifier too: the prefix,
  // the RPS number's digits, the series and, when asked, the type as written.
  std::string PrefixoIdRps;
  bool IdRpsComTipo = false;
  // The Rps identifier is the note's too (InfID.ID): the prefix, the RPS
  // number as the note holds it and the series ("rps15A").
  bool NoteIdFromRps = false;
  // Off: the declaration carries no identifier.
  bool IdDeclaracao = true;
  // Tax-reform groups: the declaration closes with the DPS's IBS/CBS group
  // when the note has its data (a destinatary, a property or a CST), or
  // with the NFS-e's IBS/CBS group always; Servico closes with the IBS/CBS
  // classification, the operation indicator and the federal CST and
  // withholding kind.
  bool IBSCBSDeclaracao = false, IBSCBSNfse = false, ServicoReforma = false;
  // In place of the one Servico: ListaServicos before Competencia with one
  // Servico (its own values and description) per service item, and the
  // note's totals as ValoresServico after IncentivoFiscal.
  // Its INI form then holds per item only the description and the item's
  // values (ValorTotal, ValorDeducoes, ValorIss, Aliquota, BaseCalculo).
  bool ListaServicos = false;
  // The national codes closing Servico: cTribNac (CodigoTributacaoNacional),
  // cNBS, tribISSQN and, for an immune operation, tpImunidade.
  bool TribNacional = false;
  // Servico closing with the place of the service (MunicipioPrestacao,
  // PaisPrestacao), CodigoNBS, CIndOp and, in Brazil, the tax-reform
  // classification; Valores with the PIS/COFINS CST and withholding when
  // either tax has a value.
  bool PrestacaoEClassificacao = false, CstPisCofins = false;
  // Valores with the IBS/CBS values and rates and ValTotTributos (their
  // places among the others); Quartos (the hotel rooms) closing the
  // declaration, at most 999 without an alert.
  bool ValoresIBSCBS = false, GerarQuartos = false;
  // The national groups of the Giss layout: trib and IBSCBS closing
  // Valores, comExt closing Servico, the event after IncentivoFiscal, the
  // deduction documents closing the declaration, the incidence data in the
  // IBS/CBS values.
  bool GruposNacionais = false;
  int NrOcorrIdentifNaoExigibilidade = -1;
  // The GovDigital 2.01 declaration: its own children (Id, no
  // OutrasInformacoes), TpImunidade for an immune service, the property and
  // TpOper closing Servico, the own PIS/COFINS rates, ConstrucaoCivil,
  // ComExt and AtvEvento.
  bool LayoutGovDigital201 = false;
  // Elements some layouts leave out (-1) or require (1).
  int NrOcorrExigibilidadeISS = 1, NrOcorrMunIncid = 0, NrOcorrRegimeEspecialTributacao = 0,
      NrOcorrOptanteSimplesNacional = 1, NrOcorrIncentCultural = 1, NrOcorrAtualizaTomador = -1,
      NrOcorrTomadorExterior = -1, NrOcorrCodTribNacional = -1;
  // Elements some municipalities ask for or leave out: the environment
  // (Producao) and the payment date closing the declaration, the issuer's
  // password and secret phrase closing Prestador, and the base's fixed
  // elements (the defaults are the layout's).
  int NrOcorrProducao = -1, NrOcorrDataPagamento = -1, NrOcorrSenha = -1, NrOcorrFraseSecreta = -1,
      NrOcorrIssRetido = 1, NrOcorrRespRetencao = 0;
  // The declaration's elements a municipal layout makes mandatory or leaves out.
  int NrOcorrCompetencia = 1, NrOcorrSerieRPS = 1, NrOcorrTipoRPS = 1, NrOcorrStatus = 1, NrOcorrUFTomador = 0,
      NrOcorrContatoTomador = 0;
  // Off: Servico holds only Valores. The second positions of the taker's
  // state registration (inside IdentificacaoTomador, or closing the taker),
  // of its CEP (after Bairro) and of the municipal tax code (after the
  // service's municipality); the taker's city name; InformacoesComplementares
  // after OutrasInformacoes; the intermediary's group (element name, its
  // municipal registration, name and municipality: the last one always
  // written in the 2.03 and 2.04 layouts, never in the others).
  bool GerarTagServicos = true;
  // When ResponsavelRetencao is written (with a value): always, as the
  // layout has it, or for some vendors only with the ISS retained or
  // whenever the ISS situation is not the normal one.
  enum class TRespRetencao : uint8_t { Retido, Sempre, SeNaoNormal };
  TRespRetencao RespRetencaoQuando = TRespRetencao::Sempre;
  std::string TagIntermediario = "Intermediario";
  int NrOcorrInscEstTomador_1 = -1, NrOcorrInscEstTomador_2 = -1, NrOcorrCepTomador_2 = -1, NrOcorrCidadeNome = -1,
      NrOcorrCodTribMun_2 = -1, NrOcorrInformacoesComplemetares = -1, NrOcorrInscEstInter = 0,
      NrOcorrRazaoSocialInterm = 0, NrOcorrCodigoMunicInterm = -1;
  // The national service code after the municipal tax code's second
  // position; the additional information closing Servico.
  int NrOcorrCodigoServicoNacional = 0, NrOcorrInfAdicional = -1;
  // The declaration's identifier also as its first element, Id.
  int NrOcorrID = -1;
  // Elements only some municipal layouts write (all left out by default):
  // the operation's nature, the city of the issue, the tax burden (total,
  // municipal and state), the note's type, state, kind of document, booklet
  // series, payment form and instalments, the CRS base and the indemnity
  // IRRF, each federal tax's rate and withheld flag, the CPP, the tourism
  // tax and the daily rates, the taker's street type and street, its phone
  // area code and phone type, OutrasInformacoes inside Servico and the kind
  // of immunity.
  int NrOcorrNaturezaOperacao = -1, NrOcorrIdCidade = -1, NrOcorrPercCargaTrib = -1, NrOcorrValorCargaTrib = -1,
      NrOcorrPercCargaTribMun = -1, NrOcorrValorCargaTribMun = -1, NrOcorrValorCargaTribEst = -1,
      NrOcorrPercCargaTribEst = -1, NrOcorrTipoNota = -1, NrOcorrSiglaUF = -1, NrOcorrEspDoc = -1,
      NrOcorrSerieTal = -1, NrOcorrFormaPag = -1, NrOcorrNumParcelas = -1, NrOcorrIrrfInd = -1,
      NrOcorrBaseCalcCRS = -1, NrOcorrAliquotaPis = -1, NrOcorrRetidoPis = -1, NrOcorrAliquotaCofins = -1,
      NrOcorrRetidoCofins = -1, NrOcorrAliquotaInss = -1, NrOcorrRetidoInss = -1, NrOcorrAliquotaIr = -1,
      NrOcorrRetidoIr = -1, NrOcorrAliquotaCsll = -1, NrOcorrRetidoCsll = -1, NrOcorrAliquotaCpp = -1,
      NrOcorrRetidoCpp = -1, NrOcorrValorCpp = -1, NrOcorrValorTTS = -1, NrOcorrQuantDiarias = -1,
      NrOcorrTipoLogradouro = -1, NrOcorrLogradouro = -1, NrOcorrDDD = -1, NrOcorrTipoTelefone = -1,
      NrOcorrOutrasInformacoes_2 = -1, NrOcorrTpImunidade = -1;
  // The street of the taker's address (-1 in the layouts that write it as Logradouro).
  int NrOcorrEndereco = 0;
  // The service's process number (optional unless a layout requires it).
  int NrOcorrNumProcesso = 0;
  // The taker's municipal registration, address complement, telephone and
  // e-mail; the provider's name (left out by default).
  int NrOcorrInscMunTomador = 0, NrOcorrComplTomador = 0, NrOcorrFoneTomador = 0, NrOcorrEmailTomador = 0,
      NrOcorrRazaoSocialPrest = -1;
  // Off: no Rps group inside the declaration; no identifier attribute on
  // the declaration (its identifier is still defined).
  bool GerarTagRps = true, GerarIDDeclaracao = true;
  // Sets a switch by its name from text ("tcDatHor", "1", "TomadorServico");
  // false for an unknown name or value.
  bool DefinirOpcao(std::string_view nome, std::string_view valor);
  dfe::TFiscXmlNodePtr GerarXMLValoresIBSCBS(const Tvalorestrib& v) override;

 protected:
  virtual dfe::TFiscXmlNodePtr GerarInfDeclaracaoPrestacaoServico();
  virtual dfe::TFiscXmlNodePtr GerarServico();
  // The service's country code into n (the ISO numeric code when the layout
  // asks for it, else the BACEN code).
  void GerarCodigoPaisServico(dfe::TFiscXmlNode* n);
  // The steps of GerarServico.
  dfe::TFiscXmlNodePtr GerarGrupoValores();
  void GerarCodigosServico(dfe::TFiscXmlNode* n);
  void GerarServicoNacional(dfe::TFiscXmlNode* n);
  // The intermediary after the taker (none without its name and CPF/CNPJ).
  virtual dfe::TFiscXmlNodePtr GerarIntermediarioServico();
  // The RPS group (none without an RPS number) and the construction work
  // (none without its code or record).
  dfe::TFiscXmlNodePtr GerarRps();
  // The declaration's identifier by the layout's switches ("Dec_" + the RPS by default).
  std::string IdentificadorDeclaracao() const;
  dfe::TFiscXmlNodePtr GerarConstrucaoCivil();
  // The taker's foreign address in the 2.04 layout (a taker of another country).
  virtual dfe::TFiscXmlNodePtr GerarEnderecoExterior();
  dfe::TFiscXmlNodePtr GerarListaServicos();
  dfe::TFiscXmlNodePtr GerarValoresServico();
  virtual dfe::TFiscXmlNodePtr GerarPrestador();
  dfe::TFiscXmlNodePtr GerarTomador();
  long long ExigibilidadeISSComoInteiro(TnfseExigibilidadeISS v);
  // A free text with its line breaks as the provider's line-break text.
  std::string TextoComQuebras(const std::string& texto);
  dfe::TFiscXmlNodePtr GerarDeducao(const TDocDeducaoCollectionItem& d);
  // The groups of the GovDigital 2.01 declaration (null when empty).
  dfe::TFiscXmlNodePtr GerarImovelGovDigital();
  dfe::TFiscXmlNodePtr GerarConstrucaoCivilGovDigital();
  dfe::TFiscXmlNodePtr GerarComExtGovDigital();
  dfe::TFiscXmlNodePtr GerarAtvEventoGovDigital();
  void Campo(dfe::TFiscXmlNode* pai, dfe::TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max,
             int ocorrencias, const dfe::TFiscVariant& valor, const char* descricao = "");
};

}  // namespace quinvo::nfse
