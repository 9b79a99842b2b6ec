#pragma once
// Reader of the tax-reform groups, and the typed reading of element contents
// shared by the NF-e reader. A missing element reads as the empty value of
// its kind; a missing group leaves the model untouched.
#include <optional>
#include <string>
#include <string_view>

#include "nfe/model/nfe_classes.h"
#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_reader.h"
#include "nfe/xml/xml_common.h"

namespace quinvo::nfe {

class TDFeRTCXmlReader : public dfe::TFiscXmlReader {
 public:

  // Typed contents of the child `name` of `n` (exact name); trimmed.
  static std::string Str(const XNode* n, std::string_view name);
  static int Int(const XNode* n, std::string_view name);
  static double Dec(const XNode* n, std::string_view name);
  static TDateTime Dat(const XNode* n, std::string_view name);
  static TDateTime DatHor(const XNode* n, std::string_view name);
  static TDateTime Hor(const XNode* n, std::string_view name);
  // Attribute text, when the element has it.
  static std::optional<std::string> Attr(const XNode* n, std::string_view name);

  void Ler_IBSCBS(const XNode* n, TIBSCBS& m);
  void Ler_ISel(const XNode* n, TgIS& m);
  void Ler_IBSCBSTot(const XNode* n, TIBSCBSTot& m);
  void Ler_ISTot(const XNode* n, TISTot& m);
  void Ler_gCompraGov(const XNode* n, TgCompraGov& m);
  void Ler_gCompraGovReduzido(const XNode* n, TgCompraGovReduzido& m);
  void Ler_gPagAntecipadoIde(const XNode* n, TgPagAntecipado& m);
  void Ler_pgtoVinc(const XNode* n, TpgtoVinc& m);
  void Ler_DFeReferenciadoLista(const XNode* n, TDFeReferenciadoCollection& m);

 private:
  void Ler_gIBSCBS(dfe::grupo::TNo n, TgIBSCBS& m);
  void Ler_Shares(dfe::grupo::TNo n, TgDif& dif, TgDevTrib& dev, TgRed& red);
  void Ler_gIBSCBSMono(const XNode* n, TgIBSCBSMono& m);
  void Ler_gEstornoCred(const XNode* n, TgEstornoCred& m, bool item);
};

}  // namespace quinvo::nfe
