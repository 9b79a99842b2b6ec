#pragma once
// The MDF-e XML reader: fills a TMDFe from a bare MDFe or from the mdfeProc
// wrapper (protocol included) without clearing it first. Every failure is an
// exception: the frame's messages, the parser's error for a text that is no
// XML, the code tables' error for a shared code they refuse.
#include "dfe/xml/fisc_xml_reader.h"
#include "mdfe/model/mdfe_classes.h"

namespace quinvo::mdfe {

class TMDFeXmlReader : public dfe::TFiscXmlReader {
 public:
  explicit TMDFeXmlReader(TMDFe* mdfe) : FMDFe(mdfe) {}
  TMDFe* MDFe() const { return FMDFe; }
  void SetMDFe(TMDFe* mdfe) { FMDFe = mdfe; }

  bool LerXml() override;

 private:
  using XNode = dfe::TFiscXmlNode;
  void Ler_protMDFe(const XNode* n);
  void Ler_ide(const XNode* n);
  void Ler_emit(const XNode* n);
  void Ler_rodo(const XNode* n);
  void Ler_infANTT(const XNode* n);
  void Ler_aquav(const XNode* n);
  void Ler_ferrov(const XNode* n);
  void Ler_infDoc(const XNode* n);
  void Ler_unidades(const XNode* n, TinfUnidTranspCTeCollection& unidades);
  void Ler_peri(const XNode* n, TPeriCTeCollection& peri);
  void Ler_seg(const XNode* infMDFe);
  void Ler_prodPred(const XNode* n);

  TMDFe* FMDFe;
};

}  // namespace quinvo::mdfe
