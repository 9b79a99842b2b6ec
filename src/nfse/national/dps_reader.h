#pragma once
// TNFSeR_PadraoNacional: an XML text of the national standard into the model,
// either an authorised NFS-e (NFSe / infNFSe, possibly inside a wrapper) or a
// bare DPS. Which one it is comes from the root element.
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

class TNFSeR_PadraoNacional : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // The INI form of the national standard (Arquivo: the text or a file
  // name); raises on an input that is neither and on codes the raising
  // converters refuse.
  bool LerIni() override;
  // The inherited reading, then the movable goods and condominiums.
  void LerXMLIBSCBS(const dfe::TFiscXmlNode* n, TIBSCBSDPS& g) override;
  // The technical-note form (cMun, lease, units), else the inherited one.
  void LerXMLImovel(const dfe::TFiscXmlNode* n, TDadosimovel& i) override;
  // The inherited reading, then the CST and class standing in trib itself.
  void LerXMLtrib(const dfe::TFiscXmlNode* n, Ttrib& t) override;
  void LerCondominios(const dfe::TFiscXmlNode* n, Tcondominios& c);
  // The INI form's "Emitente" section, copied into the provider.
  void LerINIEmitente(const dfe::TMemIniFile& arq);
  // The values an NFS-e read from INI derives at its end.
  void DerivarValoresNFSe();

 protected:
  // The kind the INI text names in IdentificacaoNFSe/TipoXML.
  std::string FpTipoXML;
  // Whether the INI form's numbered base-adjustment documents
  // ("docAjusteBC001" …) are read; a vendor's answers may leave them out.
  virtual bool LerIniDocAjusteBC() const { return true; }
  // The two kinds of document, from the root element.
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  bool LerXmlRps(const dfe::TFiscXmlNode* raiz);
  // The NFS-e under the root (alone or wrapped), its cancellation mark and
  // its infNFSe.
  void LerInfNfse(const dfe::TFiscXmlNode* raiz);
  void LerEmitRepres(const dfe::TFiscXmlNode* emitRepres);
  void LerEmitente(const dfe::TFiscXmlNode* infNFSe);
  void LerDps(const dfe::TFiscXmlNode* infNFSe);
  void LerInfDps(const dfe::TFiscXmlNode* dps);
  void LerValoresNfse(const dfe::TFiscXmlNode* infNFSe);
  // The emitter read (XML emit or INI "Emitente") into the provider, empty
  // values included.
  void CopiarEmitenteParaPrestador();
  // The summary values the NFS-e leaves to be worked out once its DPS is read.
  void DerivarValoresLidos();
  // CNPJ or CPF, else NIF, else the reason for none; CAEPF and IM.
  static void LerDocumento(const dfe::TFiscXmlNode* n, TIdentificacao& id);
  // A party's end (national or foreign); soVazios: only the empty fields
  // are filled (the provider of an authorised NFS-e).
  void LerEndereco(const dfe::TFiscXmlNode* n, TEndereco& e, bool soVazios);
  // The groups of infDPS, each given the element that holds it (the
  // party's address readers the party's element).
  void LerSubstituicao(const dfe::TFiscXmlNode* infDPS);
  // prest and its regTrib; fills only what the NFS-e's emitter left empty.
  void LerPrestador(const dfe::TFiscXmlNode* prest);
  void LerEnderecoPrestador(const dfe::TFiscXmlNode* prest);
  void LerRegimeTributacao(const dfe::TFiscXmlNode* prest);
  void LerTomador(const dfe::TFiscXmlNode* infDPS);
  void LerEnderecoTomador(const dfe::TFiscXmlNode* toma);
  void LerIntermediario(const dfe::TFiscXmlNode* infDPS);
  void LerEnderecoIntermediario(const dfe::TFiscXmlNode* interm);
  void LerServico(const dfe::TFiscXmlNode* infDPS);
  void LerLocalPrestacao(const dfe::TFiscXmlNode* serv);
  void LerCodigoServico(const dfe::TFiscXmlNode* serv);
  void LerComercioExterior(const dfe::TFiscXmlNode* serv);
  void LerLocacaoSubLocacao(const dfe::TFiscXmlNode* serv);
  void LerObra(const dfe::TFiscXmlNode* serv);
  void LerAtividadeEvento(const dfe::TFiscXmlNode* serv);
  void LerExploracaoRodoviaria(const dfe::TFiscXmlNode* serv);
  void LerInformacoesComplementares(const dfe::TFiscXmlNode* serv);
  void LerItemPedido(const dfe::TFiscXmlNode* gItemPed);
  void LerValores(const dfe::TFiscXmlNode* infDPS);
  void LerValoresServicoPrestado(const dfe::TFiscXmlNode* valores);
  void LerDescontos(const dfe::TFiscXmlNode* valores);
  // vDedRed and vAjusteBC of valores, with their documents and suppliers.
  void LerDeducaoReducao(const dfe::TFiscXmlNode* valores);
  void LerDocumentosDeducao(const dfe::TFiscXmlNode* vDedRed);
  void LerFornecedorDeducao(const dfe::TFiscXmlNode* fornec, int indice);
  void LerEnderecoFornecedor(const dfe::TFiscXmlNode* fornec, int indice);
  void LerAjusteBC(const dfe::TFiscXmlNode* valores);
  void LerDocumentosAjusteBC(const dfe::TFiscXmlNode* vAjusteBC);
  void LerInfoPessoa(const dfe::TFiscXmlNode* fornec, TInfoPessoa& pessoa);
  void LerEnderecoPessoa(const dfe::TFiscXmlNode* fornec, TInfoPessoa& pessoa);
  // The deduction the authority worked out, when the DPS gives none.
  void DeducaoCalculada();
  // trib of valores: tribMun, tribFed and totTrib, with their copies into
  // the values.
  void LerTributacao(const dfe::TFiscXmlNode* valores);
  void LerTributacaoMunicipal(const dfe::TFiscXmlNode* trib);
  void LerTributacaoFederal(const dfe::TFiscXmlNode* trib);
  void LerTotalTributos(const dfe::TFiscXmlNode* trib);
  // The person rule (document, name, contact) of toma, interm or a supplier.
  template <class P>
  void LerPessoa(const dfe::TFiscXmlNode* n, TIdentificacao& id, P& p);
  // The address of a work or an event (CEP, endExt through the matching
  // foreign reader, then the street).
  void LerEnderecoSimples(const dfe::TFiscXmlNode* end, TEndereco& e, bool obra);
  // The addresses of the work and of the event, for readers of municipal
  // layouts built on this one: the first two take obra or atvEvento, the
  // foreign ones their end.
  virtual void LerEnderecoObra(const dfe::TFiscXmlNode* obra);
  virtual void LerEnderecoExteriorObra(const dfe::TFiscXmlNode* end);
  virtual void LerEnderecoEvento(const dfe::TFiscXmlNode* atvEvento);
  virtual void LerEnderecoExteriorEvento(const dfe::TFiscXmlNode* end);
};

}  // namespace quinvo::nfse
