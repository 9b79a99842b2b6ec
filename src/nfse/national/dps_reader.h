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
  // prest and its regTrib; fills only what the NFS-e's emitter left empty.
  void LerPrestador(const dfe::TFiscXmlNode* prest);
  // tribMun, tribFed and totTrib of trib, with their copies into the values.
  void LerTributacao(const dfe::TFiscXmlNode* trib);
  // comExt, lsadppu, obra, atvEvento, explRod and infoCompl of serv.
  void LerGruposServico(const dfe::TFiscXmlNode* serv);
  // vDedRed and vAjusteBC of valores, with their documents.
  void LerDeducoes(const dfe::TFiscXmlNode* valores);
  // toma, interm or a supplier.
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
