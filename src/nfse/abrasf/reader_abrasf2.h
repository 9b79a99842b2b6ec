#pragma once
// TNFSeR_ABRASFv2: an ABRASF 2.0x CompNfse (or Nfse, or a bare Rps) into the
// model. The authority's own values (ValoresNfse) are kept as it gave them.
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

class TNFSeR_ABRASFv2 : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // The NFS-e INI text (or the file it names) into the note, which is not
  // cleared first.
  bool LerIni() override;

 protected:
  void LerInfNfse(const dfe::TFiscXmlNode* inf);
  void LerDeclaracao(const dfe::TFiscXmlNode* dec);
  static std::string LerCpfCnpj(const dfe::TFiscXmlNode* n);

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
  virtual void LerINIQuartos(const Ini&) {}
  virtual void LerINIReservado5(const Ini&) {}
  virtual void LerINIReservado6(const Ini&) {}
  virtual void LerINIReservado7(const Ini&) {}
  virtual void LerINIItens(const Ini& ini);
  virtual void LerINIReservado8(const Ini&) {}
  virtual void LerINIDadosDeducao(const Ini&, TItemServicoCollectionItem&, int) {}
  virtual void LerINIItemReservado(const Ini&, int) {}
  virtual void LerINIComercioExterior(const Ini&) {}
  virtual void LerINIReservado9(const Ini&) {}
  virtual void LerINIEvento(const Ini&) {}
  virtual void LerINIReservado10(const Ini&) {}
  virtual void LerINIReservado11(const Ini&) {}
  virtual void LerINIValores(const Ini& ini);
  virtual void LerINIReservado12(const Ini&) {}
  virtual void LerINIReservado13(const Ini&) {}
  virtual void LerINIOrgaoGerador(const Ini& ini);
  virtual void LerINIReservado14(const Ini&) {}
  void LerINItribFederal(const Ini& ini);
  void LerINItribMun(const Ini& ini);
};

}  // namespace quinvo::nfse
