#pragma once
// NF-e / NFC-e XML writer of layout 4.00 (the older layouts are honoured where
// their rules are known). GerarXml builds the document, computes the access
// key into infNFe.ID and fills the alert list; the caller decides what to do
// with the alerts (schema validation stops an invalid document).
#include <string>
#include <vector>

#include "nfe/xml/rtc_writer.h"

namespace quinvo::nfe {

struct TNFeXmlWriterOptions : dfe::TFiscXmlWriterOptions {
  bool AjustarTagNro = false;
  bool GerarTagIPIparaNaoTributado = true;
  bool NormatizarMunicipios = false;
  dfe::TFiscTagAssinatura GerarTagAssinatura = dfe::taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
  bool CamposFatObrigatorios = true;
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;
  dfe::TGerargIBSCBSEgTribSN GerargIBSCBSEgTribSN = dfe::fggSomentegIBSCBS;
};

class TNFeXmlWriter : public TDFeRTCXmlWriter {
 public:
  explicit TNFeXmlWriter(TNFe& nfe);

  TNFeXmlWriterOptions& Opcoes() { return static_cast<TNFeXmlWriterOptions&>(dfe::TFiscXmlWriter::Opcoes()); }
  const TNFeXmlWriterOptions& Opcoes() const {
    return static_cast<const TNFeXmlWriterOptions&>(dfe::TFiscXmlWriter::Opcoes());
  }
  TNFe& NFe() { return FNFe; }

  int IdCSRT() const { return FIdCSRT; }
  void SetIdCSRT(int v) { FIdCSRT = v; }
  // Secret of the technical responsible; used only for hashCSRT, never written.
  const std::string& CSRT() const { return FCSRT; }
  void SetCSRT(const std::string& v) { FCSRT = v; }
  TVersaoDF VersaoDF() const { return FVersaoDF; }
  void SetVersaoDF(TVersaoDF v) { FVersaoDF = v; }
  TModeloDF ModeloDF() const { return FModeloDF; }
  void SetModeloDF(TModeloDF v) { FModeloDF = v; }
  dfe::TFiscTipoAmbiente tpAmb() const { return FtpAmb; }
  void SettpAmb(dfe::TFiscTipoAmbiente v) { FtpAmb = v; }
  dfe::TFiscTipoEmissao tpEmis() const { return FtpEmis; }
  void SettpEmis(dfe::TFiscTipoEmissao v) { FtpEmis = v; }

  // Builds the XML into the writer's document. The result carries no
  // information.
  bool GerarXml() override;
  // The XML text of the last GerarXml (UTF-8, no declaration, no
  // indentation); XmlDocument() is the tree itself.
  std::string Document() const { return dfe::TFiscXmlWriter::Document().Xml(); }
  dfe::TFiscXmlDocument& XmlDocument() { return dfe::TFiscXmlWriter::Document(); }
  // The 44-digit key followed by "-nfe.xml".
  std::string ObterNomeArquivo() override;

  // Services of the ICMS group (also used by the tests).
  void SufixoGrupoICMS(dfe::TCSTIcms cst, std::string& sufixo) const;
  bool DeveForcarTagRejeicao938() const;
  bool DeveForcarTagRejeicao906() const;

  // Group writers; item groups take the item index.
  XNodePtr Gerar_ICMS(int i);
  XNodePtr Gerar_IPI(int i);
  XNodePtr Gerar_II(int i);
  XNodePtr Gerar_ISSQN(int i);
  XNodePtr Gerar_PIS(int i);
  XNodePtr Gerar_PISST(int i);
  XNodePtr Gerar_COFINS(int i);
  XNodePtr Gerar_COFINSST(int i);
  XNodePtr Gerar_ICMSUFDest(int i);
  XNodePtr Gerar_impostoDevol(int i);
  XNodePtr Gerar_obsItem(int i);
  std::vector<XNodePtr> Gerar_gCred(int i);
  XNodePtr Gerar_total();
  XNodePtr Gerar_ICMSTot();
  XNodePtr Gerar_ISSQNtot();
  XNodePtr Gerar_retTrib();
  XNodePtr Gerar_transp();
  XNodePtr Gerar_transporta();
  XNodePtr Gerar_retTransp();
  XNodePtr Gerar_veicTransp();
  std::vector<XNodePtr> Gerar_reboque();
  std::vector<XNodePtr> Gerar_vol();
  std::vector<XNodePtr> Gerar_lacres(const TVolCollectionItem& vol);
  XNodePtr Gerar_cobr();
  XNodePtr Gerar_fat();
  std::vector<XNodePtr> Gerar_dup();
  std::vector<XNodePtr> Gerar_pag();
  XNodePtr Gerar_infIntermed();
  XNodePtr Gerar_infAdic();
  std::vector<XNodePtr> Gerar_obsCont();
  std::vector<XNodePtr> Gerar_obsFisco();
  std::vector<XNodePtr> Gerar_procRef();
  XNodePtr Gerar_exporta();
  XNodePtr Gerar_compra();
  XNodePtr Gerar_cana();
  std::vector<XNodePtr> Gerar_forDia();
  std::vector<XNodePtr> Gerar_deduc();
  XNodePtr Gerar_infRespTec();
  XNodePtr Gerar_protNFe();

  bool FpGerarGrupoICMS = true, FpGerarGrupoICMSUFDest = true, FpGerarGrupoPIS = true, FpGerarGrupoCOFINS = true;
  bool FpUsar_tcDe4 = true;
  TFiscTipoCampo FormatoValor4ou2 = dfe::tcDe4;
  TFiscTipoCampo FormatoValor10ou4 = dfe::tcDe10;
  TFiscTipoCampo FormatoAliq4ou2 = dfe::tcDe4;
  std::string FpChaveNFe;

 protected:
  std::unique_ptr<dfe::TFiscXmlWriterOptions> CreateOptions() const override;

 private:
  int FIdCSRT = 0;
  std::string FCSRT;
  TVersaoDF FVersaoDF = TVersaoDF::ve400;
  TModeloDF FModeloDF = TModeloDF::moNFe;
  dfe::TFiscTipoAmbiente FtpAmb = dfe::taProducao;
  dfe::TFiscTipoEmissao FtpEmis = dfe::teNormal;
  double Versao() const { return FNFe.infNFe.Versao; }
  int PMax() const { return FpUsar_tcDe4 ? 7 : 5; }

  XNodePtr Gerar_InfNFe();
  XNodePtr Gerar_Ide();
  XNodePtr Gerar_NFref(const TNFrefCollectionItem& ref);
  XNodePtr Gerar_Emit();
  XNodePtr Gerar_EnderEmit();
  XNodePtr Gerar_Avulsa();
  XNodePtr Gerar_Dest();
  XNodePtr Gerar_EnderDest(std::string& ufWritten);
  XNodePtr Gerar_Local(const TLocal& l, const char* tag, char idLetter);
  XNodePtr Gerar_gIdentificacaoAdicional(const TgIdentificacaoAdicional& g);
  XNodePtr Gerar_autXML(const TautXMLCollectionItem& a);
  XNodePtr Gerar_Det(int i);
  XNodePtr Gerar_Prod(int i);
  XNodePtr Gerar_DI(const TDICollectionItem& di);
  XNodePtr Gerar_detExport(const TdetExportCollectionItem& d);
  XNodePtr Gerar_rastro(const TRastroCollectionItem& r);
  XNodePtr Gerar_veicProd(const TveicProd& v);
  XNodePtr Gerar_med(const TMedCollectionItem& m);
  XNodePtr Gerar_arma(const TArmaCollectionItem& a);
  XNodePtr Gerar_comb(const TComb& c);
  XNodePtr Gerar_identProd(const TidentProd& p);
  XNodePtr Gerar_Imposto(int i);
  XNodePtr Gerar_agropecuario();
  XNodePtr Gerar_infNFeSupl();
  void Gerar_ICMSNormal(XNode* g, const TICMS& icms);
  void Gerar_ICMSSN(XNode* g, const TICMS& icms);
  void Gerar_ICMSMono(XNode* g, const TICMS& icms);
  void AjustarMunicipioEndereco(int cMun, const std::string& xMun, const std::string& uf, int cPais, int& outMun,
                                std::string& outXMun, std::string& outUF);

  TNFe& FNFe;
};

}  // namespace quinvo::nfe
