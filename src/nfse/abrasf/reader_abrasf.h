#pragma once
// TNFSeR_ABRASF: what the ABRASF 1.0x and 2.0x readers share. The INI
// import's frame (the sections both layouts read in the same place, then the
// layout's own ones, then the IBS/CBS sections) and the sections both read
// alike; the start of an XML reading and the small conversions of both. Each
// section is a virtual operation, so a municipal reader replaces one by
// overriding it.
#include <span>
#include <string>

#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

class TNFSeR_ABRASF : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  // The order of the dates in the vendor's documents.
  TOrdemData OrdemData = TOrdemData::AnoMesDia;
  // The service's item from CTribNac and its NBS code from cNBS.
  bool CodigosNacionais = false;
  // The NFS-e INI text (or the file it names) into the note, which is not
  // cleared first. Raises on a text that is neither.
  bool LerIni() override;

 protected:
  using No = const dfe::TFiscXmlNode*;
  using Ini = dfe::TMemIniFile;

  // The provider's line break; "Arquivo xml não carregado." for no text.
  void IniciarLeitura();
  // The parsed root; "Arquivo xml vazio." when there is none.
  No CarregarRaiz();
  // The provider's line-break text turned into CR LF.
  std::string ComQuebras(const std::string& s) const;
  // Free text of an INI value with its line breaks as the provider's marker.
  std::string DobrarQuebras(const std::string& s) const;
  // Telefone and Email of a Contato child, when there is one.
  static void LerContato(No n, TContato& c);

  // The sections from IdentificacaoNFSe to Reservado4 stand in the same
  // place in both layouts; each layout reads the rest in its own order.
  virtual void LerINIDemaisSecoes(const Ini& ini) = 0;
  virtual void LerINIIdentificacaoNFSe(const Ini& ini);
  // The keys both layouts read; a layout's own keys come in its override.
  virtual void LerINIIdentificacaoRps(const Ini& ini);
  // The RPS identification and its dates, the first keys of both layouts.
  void LerINIIdentificacaoRpsInicio(const Ini& ini);
  virtual void LerINIRpsSubstituido(const Ini& ini);
  virtual void LerINIReservado1(const Ini&) {}
  virtual void LerININFSeCancelamento(const Ini& ini);
  virtual void LerINIPrestador(const Ini& ini);
  virtual void LerINITomador(const Ini& ini);
  virtual void LerINIIntermediario(const Ini& ini);
  virtual void LerINIReservado2(const Ini&) {}
  virtual void LerINIConstrucaoCivil(const Ini& ini);
  virtual void LerINIServico(const Ini& ini) = 0;
  virtual void LerINIReservado3(const Ini&) {}
  virtual void LerINIReservado4(const Ini&) {}
  virtual void LerINIReservado5(const Ini&) {}
  virtual void LerINIReservado6(const Ini&) {}
  virtual void LerINIReservado7(const Ini&) {}
  // [Itens001] onwards, to the first gap (at most 999); after each item the
  // layout's per-item hooks.
  virtual void LerINIItens(const Ini& ini);
  virtual void LerINIDepoisDoItem(const Ini& ini, TItemServicoCollectionItem& item, int indice) = 0;
  virtual void LerINIReservado8(const Ini&) {}
  virtual void LerINIReservado9(const Ini&) {}
  virtual void LerINIReservado10(const Ini&) {}
  virtual void LerINIReservado11(const Ini&) {}
  virtual void LerINIReservado12(const Ini&) {}
  virtual void LerINIReservado13(const Ini&) {}
  // The decimals of the layout's table and ISSRetido.
  virtual void LerINIValores(const Ini& ini);
  virtual void LerINIOrgaoGerador(const Ini& ini);

  // A decimal key of [Valores] and the value it fills.
  struct TChaveValor {
    const char* chave;
    double TValores::*campo;
  };
  // The layout's decimal keys of [Valores], in its reading order.
  virtual std::span<const TChaveValor> ChavesValores() const = 0;
};

}  // namespace quinvo::nfse
