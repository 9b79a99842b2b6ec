#pragma once
#include <string_view>
// TNFSeW_ABRASFv1: the RPS of the ABRASF 1.0x layout (Rps > InfRps, the
// identifier "Rps_" + number + series). The occurrence of each optional
// element is a setting (1 mandatory, 0 when filled, -1 never), so a municipal
// writer switches elements on or off in its own constructor.
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

class TNFSeW_ABRASFv1 : public TNFSeWClass {
 public:
  TNFSeW_ABRASFv1(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider);
  bool GerarXml() override;

  // The item code's form, the rate's and the dates' types (date and time
  // here) are the base's settings.

  int NrOcorrComplTomador = 0, NrOcorrOutrasRet = 0, NrOcorrAliquota = 0, NrOcorrBaseCalc = 0,
      NrOcorrDescIncond = 0, NrOcorrDescCond = 0, NrOcorrFoneTomador = 0, NrOcorrEmailTomador = 0,
      NrOcorrValLiq = 0, NrOcorrOptanteSN = 1, NrOcorrIncentCult = 1, NrOcorrCodigoCnae = 0,
      NrOcorrCodTribMun = 0, NrOcorrValorISSRetido_1 = 0, NrOcorrValorISSRetido_2 = -1,
      NrOcorrValorTotalRecebido = -1, NrOcorrInformacoesComplemetares = -1, NrOcorrInscEstTomador = -1,
      NrOcorrOutrasInformacoes = -1, NrOcorrNaturezaOperacao = 1, NrOcorrRegimeEspecialTributacao = 0,
      NrOcorrValorDeducoes = 0, NrOcorrRazaoSocialInterm = 0, NrOcorrRespRetencao = -1, NrOcorrMunIncid = 0,
      NrOcorrIdCidade = -1, NrOcorrCodigoPaisTomador = 0, NrOcorrStatus = 1, NrOcorrValorPis = 0,
      NrOcorrValorInss = 0, NrOcorrValorIr = 0, NrOcorrValorCsll = 0, NrOcorrValorIss = 0,
      NrOcorrValorCofins = 0, NrOcorrInscMunTomador = 0;
  bool GerarTagTomadorMesmoVazia = false;
  bool GerarAtividadeEventoAposConstrucaoCivil = false;
  bool GerarAtividadeEventoAposIncentivoFiscal = false;
  // The RPS identifier without the "Rps_" prefix.
  bool IdRpsSemPrefixo = false;
  // The national groups of the Ginfes layout: CodigoNbs and comExt closing
  // Servico, trib and IBSCBS closing Valores, EnderecoExterior for a taker
  // abroad, the rate always written for the Simples Nacional.
  bool GruposNacionais = false;
  // The Fortaleza layout's own groups: PIS/COFINS details in Servico and
  // Valores, the construction site's address, Eventos, Exportacao and the
  // IBS/CBS group IbsCbs under its own element names.
  bool LayoutFortaleza = false;
  dfe::TFiscXmlNodePtr GerarXMLIBSCBS(const TIBSCBSDPS& g) override;
  dfe::TFiscXmlNodePtr GerarXMLValoresIBSCBS(const Tvalorestrib& v) override;
  // The national service code and the NBS code right after ItemListaServico.
  int NrOcorrCodigoServicoNacional = -1, NrOcorrCodigoNbs = -1;
  // Valores closes with the PIS/COFINS details (retention, CST, base, rates).
  bool PisCofinsValores = false;
  // The rate always written for an issuer of the Simples Nacional or an
  // operation of nature 4.
  bool AliquotaDoSimplesOuNo4 = false;
  // Sets a switch by its name from text ("-1", "tcDe2", "filsSemFormatacao");
  // false for an unknown name or value.
  bool DefinirOpcao(std::string_view nome, std::string_view valor);

 protected:
  virtual dfe::TFiscXmlNodePtr GerarInfRps();
  virtual dfe::TFiscXmlNodePtr GerarIdentificacaoRps();
  virtual dfe::TFiscXmlNodePtr GerarRpsSubstituido();
  virtual dfe::TFiscXmlNodePtr GerarServico();
  virtual dfe::TFiscXmlNodePtr GerarValores();
  virtual std::vector<dfe::TFiscXmlNodePtr> GerarItensServico() { return {}; }
  virtual dfe::TFiscXmlNodePtr GerarPrestador();
  virtual dfe::TFiscXmlNodePtr GerarTomador();
  virtual dfe::TFiscXmlNodePtr GerarIdentificacaoTomador();
  virtual dfe::TFiscXmlNodePtr GerarEnderecoTomador();
  // Whether the taker's address has no street, number, district,
  // municipality, state or CEP (no address element then).
  bool SemEnderecoTomador() const;
  // The taker's address element with its street, number, complement and
  // district (#39 to #42), the rest left to the caller; none without an
  // address (SemEnderecoTomador).
  dfe::TFiscXmlNodePtr IniciarEnderecoTomador();
  virtual dfe::TFiscXmlNodePtr GerarContatoTomador();
  virtual dfe::TFiscXmlNodePtr GerarIntermediarioServico();
  virtual dfe::TFiscXmlNodePtr GerarConstrucaoCivil();
  // Hooks of derived writers (nothing here).
  virtual dfe::TFiscXmlNodePtr GerarEvento();
  virtual dfe::TFiscXmlNodePtr GerarCondicaoPagamento() { return nullptr; }
  virtual dfe::TFiscXmlNodePtr GerarImovel() { return nullptr; }
  virtual dfe::TFiscXmlNodePtr GerarComercioExterior();
  virtual dfe::TFiscXmlNodePtr GerarCodigoMunicipioServico();
  virtual std::vector<dfe::TFiscXmlNodePtr> GerarCodigoMunicipioUFTomador();

  void Campo(dfe::TFiscXmlNode* pai, dfe::TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max,
             int ocorrencias, const dfe::TFiscVariant& valor, const char* descricao = "");
  std::string ComQuebras(const std::string& s) const;
  dfe::TFiscXmlNodePtr IdentificacaoDeRps(const char* tag, const TIdentificacaoRps& rps, const std::string& sufixo);
};

}  // namespace quinvo::nfse
