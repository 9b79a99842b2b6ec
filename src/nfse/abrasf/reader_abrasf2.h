#pragma once
// TNFSeR_ABRASFv2: an ABRASF 2.0x CompNfse (or Nfse, or a bare Rps) into the
// model. The authority's own values (ValoresNfse) are kept as it gave them.
#include "nfse/abrasf/reader_abrasf.h"

namespace quinvo::nfse {

class TNFSeR_ABRASFv2 : public TNFSeR_ABRASF {
 public:
  using TNFSeR_ABRASF::TNFSeR_ABRASF;
  bool LerXml() override;
  // The service's CodigoPais read as an ISO 3166 numeric code (and stored as BACEN's).
  bool CodigoPaisISO = false;
  // cTribNac, cNBS, tribISSQN and tpImunidade closing Servico.
  bool TribNacional = false;
  // The national groups of the Giss layout (trib, IBSCBS, comExt, the national key).
  bool GruposNacionais = false;
  // The NFS-e's national tax-reform group (IBSCBS under InfNfse) read too.
  bool LerIBSCBSNfse = false;
  // The DPS's tax-reform group closing the declaration read too.
  bool LerIBSCBSDeclaracao = false;
  // The INI items of a list of services: each "Itens" section up to the
  // first whose Descricao is "FIM" (or that is missing), with the item's
  // values only.
  bool LerItensLista = false;

 protected:
  void LerINIItens(const Ini& ini) override;
  // A date of the document in the reader's date order.
  TDateTime LerData(const dfe::TFiscXmlNode* n, std::string_view nome) const;
  // The emission date of the declaration's Rps group; a layout whose RPS
  // dates come in another order reads it its own way.
  virtual TDateTime LerDataEmissaoRps(const dfe::TFiscXmlNode* rps);
  // The note made ready for a document read: cleared, and its values as a
  // new note has them (a clear keeps the values, and the reading fills only
  // what the document leaves at zero: a value of the note before would stay).
  void LimparNota();
  // The note of a CompNfse (or of an Nfse root): its Nfse read, then the
  // cancellation, substitution and key groups of the node and the link.
  virtual bool LerXmlNfse(No no);
  // An RPS: the root's declaration, or the root itself.
  bool LerXmlRps(No no);
  bool LerNfseEGrupos(No base, No nfse);
  void LerInfNfse(No inf);
  void LerDeclaracao(No dec);
  // The groups of a declaration: Valores, the ListaServicos items, Servico
  // and the taker (its identification, address at home or abroad, contact).
  void LerValores(No valores, TValores& val);
  void LerListaServicos(No lista);
  // A layout whose Servico group differs reads it its own way.
  virtual void LerServico(No servico);
  // The service's country, the ISS requirement and the place of incidence
  // (named), as the Servico group gives them.
  void LerPaisEExigibilidade(No servico);
  void LerTomador(No tomador);
  // An Endereco group (the street in Endereco or Logradouro), its
  // municipality named and its state filled in when missing.
  void LerEndereco(No endereco, TEndereco& en);
  // Withheld ISS, the federal retentions, the net value and the note's total
  // (with the tourism tax or without it).
  static void AplicarRetencao(TValores& val, bool comTaxaTurismo);
  // The cancellation group of a CompNfse: its request, its moment and the note's state.
  void LerConfirmacao(No canc);
  // The provider's identification: its IdentificacaoPrestador, or the group
  // itself (Cnpj, else the CpfCnpj's Cpf or Cnpj; the municipal
  // registration; the name when none was read yet).
  void LerIdentificacaoPrestador(No prestador);

  // The INI sections of this layout after the shared ones, in its order;
  // the hooks do nothing here.
  void LerINIDemaisSecoes(const Ini& ini) override;
  void LerINIIdentificacaoRps(const Ini& ini) override;
  void LerINIPrestador(const Ini& ini) override;
  void LerINITomador(const Ini& ini) override;
  void LerINIIntermediario(const Ini& ini) override;
  void LerINIServico(const Ini& ini) override;
  virtual void LerINIQuartos(const Ini&) {}
  // The item's deduction data, then its own hook.
  void LerINIDepoisDoItem(const Ini& ini, TItemServicoCollectionItem& item, int indice) override;
  virtual void LerINIDadosDeducao(const Ini&, TItemServicoCollectionItem&, int) {}
  virtual void LerINIItemReservado(const Ini&, int) {}
  // The foreign-trade section of the layouts with the national groups.
  virtual void LerINIComercioExterior(const Ini& ini);
  virtual void LerINIEvento(const Ini&) {}
  // The shared keys, then the rate and the retained flag of each tax.
  void LerINIValores(const Ini& ini) override;
  virtual void LerINIReservado14(const Ini&) {}
  std::span<const TChaveValor> ChavesValores() const override;
  void LerINItribFederal(const Ini& ini);
  void LerINItribMun(const Ini& ini);
};

}  // namespace quinvo::nfse
