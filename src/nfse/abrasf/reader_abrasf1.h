#pragma once
// TNFSeR_ABRASFv1: an RPS (Rps > InfRps) or an NFS-e (CompNfse, a
// tcCompNfse wrapper or a bare Nfse) of the ABRASF 1.0x layout into the
// model. Lenient: elements by local name whatever their prefix, absent ones
// read as empty, several alternative names accepted; the net value and the
// retained ISS are derived from what the document holds. Every group has an
// operation of its own so a municipal reader can change one of them.
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

class TNFSeR_ABRASFv1 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // The NFS-e INI text (or the file it names) into the note, which is not
  // cleared first.
  bool LerIni() override;
  bool LerXmlNfse(const dfe::TFiscXmlNode* raiz);
  virtual bool LerXmlRps(const dfe::TFiscXmlNode* raiz);

 protected:
  using No = const dfe::TFiscXmlNode*;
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
  virtual void LerEvento(No) {}
  virtual void LerCondicaoPagamento(No) {}
  virtual void LerDestinatario(No) {}
  virtual void LerRpsReservado(No) {}

  // The INI sections, in the order they are read; the hooks do nothing here.
  using Ini = dfe::TMemIniFile;
  virtual void LerINIIdentificacaoNFSe(const Ini& ini);
  virtual void LerINIIdentificacaoRps(const Ini& ini);
  virtual void LerINIRpsSubstituido(const Ini& ini);
  virtual void LerINIReservado1(const Ini&) {}
  virtual void LerININFSeCancelamento(const Ini& ini);
  virtual void LerINIPrestador(const Ini& ini);
  virtual void LerINITomador(const Ini& ini);
  virtual void LerINIIntermediario(const Ini& ini);
  virtual void LerINIReservado2(const Ini&) {}
  virtual void LerINIConstrucaoCivil(const Ini& ini);
  virtual void LerINIServico(const Ini& ini);
  virtual void LerINIReservado3(const Ini&) {}
  virtual void LerINIReservado4(const Ini&) {}
  virtual void LerINIReservado5(const Ini&) {}
  virtual void LerINIReservado6(const Ini&) {}
  virtual void LerINIReservado7(const Ini&) {}
  virtual void LerINIItens(const Ini& ini);
  virtual void LerINIItemReservado1(const Ini&, int) {}
  virtual void LerINIItemReservado2(const Ini&, int) {}
  virtual void LerINIReservado8(const Ini&) {}
  virtual void LerINIReservado9(const Ini&) {}
  virtual void LerINIReservado10(const Ini&) {}
  virtual void LerINIReservado11(const Ini&) {}
  virtual void LerINIReservado12(const Ini&) {}
  virtual void LerINIValores(const Ini& ini);
  virtual void LerINIReservado13(const Ini&) {}
  virtual void LerINICondicaoPagamento(const Ini&) {}
  virtual void LerINIOrgaoGerador(const Ini& ini);
  virtual void LerINIParcelas(const Ini&) {}
  // Free text of an INI value with its line breaks as the provider's marker.
  std::string DobrarQuebras(const std::string& s) const;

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
  std::string ComQuebras(const std::string& s) const;
  TnfseSimNao SimNao(No n, std::string_view nome);
  TnfseNaturezaOperacao Natureza(No n, std::string_view nome);
  // Name and state of a municipality code into the given fields.
  void NomeMunicipio(const std::string& codigo, std::string& nome, std::string* uf);
};

// The date-time of a child, read by the layout's convention.
TDateTime LerDataHoraDe(const dfe::TFiscXmlNode* n, std::string_view nome);

}  // namespace quinvo::nfse
