#pragma once
// Writer of the CT-e XML (CT-e, CT-e OS, GTV-e and CT-e Simplificado) for
// the layouts 3.00 and 4.00 (2.00 keeps its identification differences). It
// computes the key and Id, chooses the root and the group order by kind,
// writes each group from its table and records every problem as an alert;
// it never raises for content.
#include <memory>
#include <string>
#include <vector>

#include "cte/codes/cte_conversions.h"
#include "cte/model/cte_classes.h"
#include "nfe/xml/rtc_writer.h"

namespace quinvo::cte {

inline constexpr char kNamespaceCTe[] = "http://www.portalfiscal.inf.br/cte";

// The modal group inside infModal of a CT-e text as its modal schema
// validates it (infModal holds it as xs:any): the text inside infModal,
// trimmed and without the CT-e namespace, its `elemento` (rodo, aereo, ...)
// declared again in that namespace, under an XML declaration. Another or no
// element leaves the text as taken.
std::string ExtrairGrupoModal(std::string_view xml, std::string_view elemento);

class TCTeXmlWriterOptions : public dfe::TFiscXmlWriterOptions {
 public:
  bool AjustarTagNro = false;
  bool GerarTagIPIparaNaoTributado = true;
  bool NormatizarMunicipios = false;
  dfe::TFiscTagAssinatura GerarTagAssinatura = dfe::taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
  dfe::TGerargIBSCBSEgTribSN GerargIBSCBSEgTribSN = dfe::fggSomentegIBSCBS;
};

class TCTeXmlWriter : public nfe::TDFeRTCXmlWriter {
 public:
  explicit TCTeXmlWriter(TCTe& AOwner);

  TCTeXmlWriterOptions& Opcoes() { return static_cast<TCTeXmlWriterOptions&>(dfe::TFiscXmlWriter::Opcoes()); }
  TCTe& CTe;
  TVersaoCTe VersaoDF = ve400;
  TModeloCTe ModeloDF = moCTe;
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  dfe::TFiscTipoEmissao tpEmis = dfe::teNormal;
  int IdCSRT = 0;
  std::string CSRT;

  // The whole document into Document(), the alerts into ListaDeAlertas().
  // Writes back infCTe.Id, ide.cCT, ide.cDV, the Signature URI and the
  // country 1058 of party addresses without one.
  bool GerarXml() override;
  // Key + "-cte.xml".
  std::string ObterNomeArquivo() override;
  dfe::TFiscTipoCampo TipoCampoQtdRat() const { return VersaoDF == ve400 ? dfe::tcDe3 : dfe::tcDe2; }
  const std::string& ChaveCTe() const { return FChaveCTe; }
  // The text of the document (no declaration).
  std::string Xml() const { return Document().Xml(); }

 protected:
  std::unique_ptr<dfe::TFiscXmlWriterOptions> CreateOptions() const override;

 private:
  using XNode = dfe::TFiscXmlNode;
  using XNodePtr = dfe::TFiscXmlNodePtr;
  using Nos = std::vector<XNodePtr>;

  bool CTeNormal() const { return ModeloDF == moCTe; }
  bool OS() const { return ModeloDF == moCTeOS; }
  bool GTVe() const { return ModeloDF == moGTVe; }
  bool Simp() const { return ModeloDF == moCTeSimp; }
  bool V3() const { return VersaoDF != ve200; }
  bool V4() const { return VersaoDF == ve400; }
  double Versao() const { return VersaoCTeToDbl(VersaoDF); }
  std::string VersaoTexto() const;
  XNodePtr Elemento(std::string_view nome) { return NewElement(nome); }
  void Anexar(XNode* pai, Nos nos);
  void AlertaOcorrencias(int quantos, int maximo, const char* id, const char* tag, const char* descricao = "",
                         const char* maximoTexto = nullptr);
  void ChecarChave(const std::string& chave, const char* id, const char* tag, const char* descricao);
  void ChecarUF(const std::string& uf, const char* id, const char* tag, const char* descricao);
  // With the offset read with the value, else the state's.
  // Alert "Conteúdo inválido" unless the number holds only [A-Z0-9].
  std::string DataHoraComFuso(TDateTime d) const;
  void EscreverChave(XNode* pai, const std::string& valor, const char* id, const char* tag, const char* descricao,
                     const char* descricaoCheck);

  XNodePtr Gerar_infCte();
  XNodePtr Gerar_ide();
  XNodePtr Gerar_toma3();
  XNodePtr Gerar_toma4();
  XNodePtr Gerar_compl();
  XNodePtr Gerar_fluxo();
  XNodePtr Gerar_Entrega();
  Nos Gerar_Obs(const TObsContCollection& lista, const char* nome, const char* descricao);
  XNodePtr Gerar_emit();
  XNodePtr Gerar_EnderEmit(const char* nome, const TEnderEmit& e, const char* idFone);
  XNodePtr Gerar_Endereco(const char* nome, const TEndereco& e);
  // xLgr to UF of either address kind (cMun, xMun, UF by the municipality rule).
  template <class E>
  void EscreverEndereco(XNode* n, const E& en, int cPais);
  void AjustarMunicipioUF(int& cMun, std::string& xMun, std::string& UF, int cPais);
  void Gerar_IE(XNode* pai, const std::string& IE, const std::string& UF);
  void Gerar_Documento(XNode* pai, const char* idCNPJ, const char* idCPF, const std::string& doc, int& cPais);
  std::string NomeParte(const std::string& nome) const;
  XNodePtr Gerar_Parte(const char* nome, const char* nomeEndereco, const std::string& CNPJCPF, const std::string& IE,
                       const std::string& xNome, const std::string* xFant, const std::string& fone,
                       const std::string* ISUF, TEndereco& ender, const std::string& email);
  XNodePtr Gerar_toma();
  XNodePtr Gerar_vPrest();
  Nos Gerar_Comp(const TCompCollection& lista);
  XNodePtr Gerar_imp();
  XNodePtr Gerar_ICMS();
  XNodePtr Gerar_ICMSUFFim();
  XNodePtr Gerar_infTribFed();
  XNodePtr Gerar_infCTeNorm();
  XNodePtr Gerar_infCarga(const TInfCarga& c);
  XNodePtr Gerar_infServico();
  Nos Gerar_infDocRef();
  Nos Gerar_seg();
  XNodePtr Gerar_infDoc();
  Nos Gerar_infNFe(const TInfNFeCollection& lista);
  Nos Gerar_infUnidCarga(const TinfUnidCargaCollection& lista);
  Nos Gerar_infUnidTransp(const TinfUnidTranspCollection& lista);
  Nos Gerar_Lacres(const TLacreCollection& lista, const char* nome, const char* id);
  XNodePtr Gerar_docAnt();
  XNodePtr Gerar_infModal(const TRodo& rodo, const TAereo& aereo, const TAquav& aquav);
  XNodePtr Gerar_aereo(const TAereo& a);
  XNodePtr Gerar_aquav(const TAquav& a);
  XNodePtr Gerar_ferrov();
  XNodePtr Gerar_duto();
  XNodePtr Gerar_multimodal();
  XNodePtr Gerar_rodo(const TRodo& rodo);
  void Gerar_rodo200(XNode* n, const TRodo& rodo);
  Nos Gerar_peri(const TPeriCollection& lista);
  Nos Gerar_ferroEnv(const TFerroEnvCollection& lista);
  XNodePtr Gerar_rodoOS();
  XNodePtr Gerar_cobr(const TCobr& c);
  XNodePtr Gerar_infCteSub(const TInfCteSub& s);
  Nos Gerar_infGTVe();
  Nos Gerar_infCteComp();
  XNodePtr Gerar_infCteAnu();
  XNodePtr Gerar_detGTV();
  Nos Gerar_det();
  XNodePtr Gerar_total();
  Nos Gerar_autXML();
  XNodePtr Gerar_infRespTec();
  XNodePtr Gerar_infCTeSupl();
  XNodePtr Gerar_protCTe();

  std::string FChaveCTe;
};

}  // namespace quinvo::cte
