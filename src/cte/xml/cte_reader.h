#pragma once
// Reader of the CT-e XML: a CT-e, CT-e OS, GTV-e or CT-e Simplificado, bare
// or in its processed wrapper, into a TCTe. Groups are read from the same
// tables the writer writes from. Every failure raises (EFiscException with
// the fixed texts, the XML error of the parser); what was read stays.
#include <string>

#include "cte/model/cte_classes.h"
#include "nfe/xml/rtc_reader.h"

namespace quinvo::cte {

// The Signature element's values (the reference URI and digest, the
// signature value, the certificate); the fields of missing parts stay.
void LerAssinatura(const dfe::TFiscXmlNode* n, dfe::TSignature& s);

class TCTeXmlReader : public nfe::TDFeRTCXmlReader {
 public:
  explicit TCTeXmlReader(TCTe* ACTe) : FCTe(ACTe) {}
  bool LerXml() override;

 private:
  using XNode = dfe::TFiscXmlNode;
  void Ler_ide(const XNode* n);
  void Ler_compl(const XNode* n);
  void Ler_emit(const XNode* n);
  void Ler_Endereco(const XNode* n, TEndereco& e);
  template <class E>
  void LerEndereco(const XNode* n, E& e);
  void Ler_EnderEmit(const XNode* n, TEnderEmit& e);
  void Ler_toma(const XNode* n);
  void Ler_vPrest(const XNode* n);
  void Ler_Comp(const XNode* pai, TCompCollection& lista);
  void Ler_imp(const XNode* n);
  void Ler_infCTeNorm(const XNode* n);
  void Ler_infCarga(const XNode* n, TInfCarga& c);
  void Ler_infDoc(const XNode* n);
  void Ler_infNFe(const XNode* pai, TInfNFeCollection& lista);
  void Ler_Unidades(const XNode* n, TinfUnidCargaCollection& carga, TinfUnidTranspCollection* transp);
  void Ler_docAnt(const XNode* n);
  void Ler_infModal(const XNode* n, TRodo& rodo, TAereo& aereo, TAquav& aquav, bool todos);
  void Ler_aereo(const XNode* n, TAereo& a);
  void Ler_aquav(const XNode* n, TAquav& a);
  void Ler_ferrov(const XNode* n);
  void Ler_rodo(const XNode* n, TRodo& rodo);
  void Ler_rodoOS(const XNode* n);
  void Ler_cobr(const XNode* n, TCobr& c);
  void Ler_infCteSub(const XNode* n, TInfCteSub& s);
  void Ler_infCteComp(const XNode* infCte);
  void Ler_detGTV(const XNode* n);
  void Ler_det(const XNode* infCte);
  void Ler_total(const XNode* n);
  void Ler_Fechamento(const XNode* infCte);
  void Ler_protCTe(const XNode* n);

  TCTe* FCTe;
};

}  // namespace quinvo::cte
