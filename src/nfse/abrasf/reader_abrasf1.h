#pragma once
// TNFSeR_ABRASFv1: an RPS (Rps > InfRps) or an NFS-e (CompNfse, a
// tcCompNfse wrapper or a bare Nfse) of the ABRASF 1.0x layout into the
// model. Lenient: elements by local name whatever their prefix, absent ones
// read as empty, several alternative names accepted; the net value and the
// retained ISS are derived from what the document holds. Every group has an
// operation of its own so a municipal reader can change one of them.
#include "nfse/abrasf/reader_abrasf.h"

namespace quinvo::nfse {

class TNFSeR_ABRASFv1 : public TNFSeR_ABRASF {
 public:
  using TNFSeR_ABRASF::TNFSeR_ABRASF;
  bool LerXml() override;
  // The national groups of the Ginfes layout read back.
  bool GruposNacionais = false;
  // The Fortaleza layout's own groups read back (IbsCbs, Eventos, the
  // PIS/COFINS details, the construction site's address).
  bool LayoutFortaleza = false;
  // A municipal reader may take its NFS-e from another wrapper.
  virtual bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  virtual bool LerXmlRps(const dfe::TFiscXmlNode* raiz);
  // The national service code, the NBS code and the PIS/COFINS details of
  // Valores read too (the layouts that write them).
  bool LerCodigosEPisCofins = false;

 protected:
  virtual TDateTime LerDataHoraCancelamento(No n);
  virtual TDateTime LerDataHora(No n);
  virtual TDateTime LerDataEmissao(No n);
  virtual TDateTime LerDataEmissaoRps(No n);
  virtual TDateTime LerCompetencia(No n);
  virtual void LerInfNfse(No n);
  virtual void LerServico(No n);
  virtual void LerValores(No n);
  virtual void LerTomador(No n);
  virtual void LerConstrucaoCivil(No n);
  // Hooks of the municipal readers (nothing here).
  virtual void LerEvento(No n);
  void LerIbsCbsFortaleza(No n);
  void LerServicoFortaleza(No s);
  virtual void LerCondicaoPagamento(No) {}
  virtual void LerDestinatario(No) {}
  virtual void LerRpsReservado(No) {}

  // The INI sections of this layout after the shared ones, in its order;
  // the hooks do nothing here.
  void LerINIDemaisSecoes(const Ini& ini) override;
  void LerINIIdentificacaoRps(const Ini& ini) override;
  void LerINIPrestador(const Ini& ini) override;
  void LerINIServico(const Ini& ini) override;
  // The item's two hooks.
  void LerINIDepoisDoItem(const Ini& ini, TItemServicoCollectionItem& item, int indice) override;
  virtual void LerINIItemReservado1(const Ini&, int) {}
  virtual void LerINIItemReservado2(const Ini&, int) {}
  virtual void LerINICondicaoPagamento(const Ini&) {}
  virtual void LerINIParcelas(const Ini&) {}
  std::span<const TChaveValor> ChavesValores() const override;

  // The nature of the operation, the special regime and the two flags an
  // RPS and an NFS-e carry alike.
  void LerRegimes(No n);
  void LerIdentificacaoRps(No n);
  void LerRpsSubstituido(No n);
  void LerIdRps(No id, TIdentificacaoRps& rps);
  // An address group; pais: it carries "CodigoPais".
  void LerEndereco(No e, TEndereco& en, bool pais);
  void LerPrestadorServico(No n);
  void LerPrestador(No n);
  void LerIdentificacaoPrestador(No n);
  void LerEnderecoPrestador(No n, std::string_view nome);
  void LerContatoPrestador(No n);
  void LerIdentificacaoTomador(No n);
  void LerEnderecoTomador(No n);
  void LerContatoTomador(No n);
  void LerIntermediarioServico(No n);
  void LerOrgaoGerador(No n);
  void LerItensServico(No n);
  void LerNfseCancelamento(No n);
  void LerConfirmacao(No n);
  void LerNfseSubstituicao(No n);

  // The fields of the identification block that the second pass reads
  // again from the enclosing element.
  void LerGruposNfse(No n);
  // A party's CPF (11 characters or fewer, as read) or CNPJ (zero-filled to 14).
  static std::string AjustarCpfCnpj(std::string doc);
  TnfseSimNao SimNao(No n, std::string_view nome);
  TnfseNaturezaOperacao Natureza(No n, std::string_view nome);
  // Name and state of a municipality code into the given fields.
  void NomeMunicipio(const std::string& codigo, std::string& nome, std::string* uf);
};

// The date-time of a child, read by the layout's convention.
TDateTime LerDataHoraDe(const dfe::TFiscXmlNode* n, std::string_view nome);

}  // namespace quinvo::nfse
