/*
 * Declares the writer that turns the tax-reform part of a fiscal document's model into XML
 * elements. The public operations take an item's group, a total or a document-level group, and the
 * private ones take the narrower structures inside them or one document model's form of IBSCBS.
 * Results come back as XNodePtr, singly or in a vector, for the caller to attach. The public
 * fields hold settings that outlast a single call, and ModelosDFe among them decides what IsNFe
 * and IsNFeOrNFCe answer.
 */
#pragma once
// Writer of the tax-reform groups (IBS, CBS, IS): item groups, totals and
// the document-level groups. Each Gerar_ operation gives a detached element
// or nothing; problems become alerts.
#include <concepts>
#include <memory>
#include <vector>

#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_writer.h"
#include "nfe/xml/xml_common.h"

namespace quinvo::nfe {

class TDFeRTCXmlWriter : public dfe::TFiscXmlWriter {
 public:
  // Its constructor leaves the options alone: a document writer derived
  // from it supplies its own through CreateOptions.
  TDFeRTCXmlWriter() = default;

  using dfe::TFiscXmlWriter::AddNode;
  using dfe::TFiscXmlWriter::EscreverCampo;
  // Fixed-point amounts of the model go to the field writer as numbers.
  template <class T>
    requires std::same_as<T, Currency>
  XNodePtr AddNode(TFiscTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
                   int ocorrencias, const T& valor, std::string_view descricao = {}) {
    // The constraint admits Currency alone, so this call with a TFiscVariant cannot pick the
    // template again and goes to the inherited overload. The using declarations above keep that
    // overload visible; without them the template would hide it by name.
    return AddNode(tipo, id, tag, min, max, ocorrencias, dfe::TFiscVariant(double(valor)), descricao);
  }
  // An element made by the document itself (never prefixed).
  XNodePtr NewElement(std::string_view name) { return Document().CreateElement(name); }

 protected:
  // The base options.
  std::unique_ptr<dfe::TFiscXmlWriterOptions> CreateOptions() const override;
  // The field writer without the text clean-up where it cannot change
  // anything: numbers, dates and times (the formatter gives plain ASCII) and
  // texts of printable ASCII with no run of blanks.
  bool TratarTexto(TFiscTipoCampo Tipo, const dfe::TFiscVariant& valor) const override;

 public:

  // The initialisers of these fields run once, at construction. A writer used for a second
  // document keeps the values of the first until they are assigned again.
  bool pGerarGrupoIBSCBSTot = false;
  double pRedutor = 0;
  dfe::TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  // Starts as mdfBPe, for which IsNFe and IsNFeOrNFCe are both false, so an NF-e or NFC-e caller
  // has to set it before generating groups.
  dfe::TModelosDFe ModelosDFe = dfe::mdfBPe;
  dfe::TtpNFDebito tpNFDebito = dfe::tdNenhum;
  int NrOcorrgIBSTot = 0, NrOcorrgCBSTot = 0, NrOcorrgMonoTot = 0;
  bool GerargIBSCBS = true, GerargIBSSN = false, GerargCBSSN = false;
  bool GerargIBSMonoAdValorem = false, GerargCBSMonoAdValorem = false;
  TDateTime DataEmissao{};

  // Item groups
  XNodePtr Gerar_IBSCBS(TIBSCBS& IBSCBS);
  XNodePtr Gerar_ISel(const TgIS& ISel);
  XNodePtr Gerar_gIBSCBS(const TgIBSCBS& g);
  XNodePtr Gerar_gIBSCBSNFeABI(const TgIBSCBS& g);
  XNodePtr Gerar_gIBSCBSMono(const TgIBSCBSMono& g);
  XNodePtr Gerar_gIBSMonoAdRem(const TgIBSMonoAdRem& g);
  XNodePtr Gerar_gIBSMonoAdValorem(const TgIBSMonoAdValorem& g);
  XNodePtr Gerar_gCBSMonoAdRem(const TgCBSMonoAdRem& g);
  XNodePtr Gerar_gCBSMonoAdValorem(const TgCBSMonoAdValorem& g);
  XNodePtr Gerar_gMonoPadraoIBSQtde(const TgMonoPadraoIBSQtde& g);
  XNodePtr Gerar_gMonoRetenIBSQtde(const TgMonoRetenIBSQtde& g);
  XNodePtr Gerar_gMonoRetIBS(const TgMonoRetIBS& g);
  XNodePtr Gerar_gpBioDiferencaIBS(const TgpBioDiferencaIBS& g);
  XNodePtr Gerar_gMonoPadraoIBSAliq(const TgMonoPadraoIBSAliq& g);
  XNodePtr Gerar_gMonoRetenIBSAliq(const TgMonoRetenIBSAliq& g);
  XNodePtr Gerar_gMonoPadraoCBSQtde(const TgMonoPadraoCBSQtde& g);
  XNodePtr Gerar_gMonoRetenCBSQtde(const TgMonoRetenCBSQtde& g);
  XNodePtr Gerar_gMonoRetCBS(const TgMonoRetCBS& g);
  XNodePtr Gerar_gpBioDiferencaCBS(const TgpBioDiferencaCBS& g);
  XNodePtr Gerar_gMonoPadraoCBSAliq(const TgMonoPadraoCBSAliq& g);
  XNodePtr Gerar_gMonoRetenCBSAliq(const TgMonoRetenCBSAliq& g);
  XNodePtr Gerar_gTribSN(const TTribSN& g);
  XNodePtr Gerar_gEstornoCred(const TgEstornoCred& g);
  XNodePtr Gerar_gTransfCred(const TgTransfCred& g);
  XNodePtr Gerar_gAjusteCompet(const TgAjusteCompet& g);
  // Takes a modifiable reference, as Gerar_IBSCBS does, so a const model object or a temporary
  // cannot be passed.
  XNodePtr Gerar_gCredPresOper(TgCredPresOper& g);
  XNodePtr Gerar_gCredPresIBSZFM(const TCredPresIBSZFM& g);

  // Totals and document-level groups
  XNodePtr Gerar_IBSCBSTot(const TIBSCBSTot& t);
  XNodePtr Gerar_gIBSTot(const TgIBS& gIBS);
  XNodePtr Gerar_gIBSUFTot(const TgIBSUFTot& gIBSUFTot);
  XNodePtr Gerar_gIBSMunTot(const TgIBSMunTot& gIBSMunTot);
  XNodePtr Gerar_gCBSTot(const TgCBS& gCBS);
  XNodePtr Gerar_gMonoTot(const TgMono& Mono);
  XNodePtr Gerar_gEstornoCredTot(const TgEstornoCred& gEstornoCred);
  XNodePtr Gerar_gTribSNTot(const TgTribSN& gTribSN);
  XNodePtr Gerar_ISTot(const TISTot& t);
  XNodePtr Gerar_gCompraGov(const TgCompraGov& g);
  XNodePtr Gerar_gCompraGovReduzido(const TgCompraGovReduzido& g);
  XNodePtr Gerar_gPagAntecipadoIde(const TgPagAntecipado& g);
  // Shares its parameter type with Gerar_gPagAntecipadoIde, so the compiler accepts either one in
  // the other's place; the choice rests on the name.
  XNodePtr Gerar_gPagAntecipado(const TgPagAntecipado& g);
  XNodePtr Gerar_gPagAntecipadoProd(const TgPagAntecipadoProd& g);
  XNodePtr Gerar_pgtoVinc(const TpgtoVinc& p, std::string_view aTagV, std::string_view aTag);
  std::vector<XNodePtr> Gerar_pgto(const TpgtoCollection& p, std::string_view aTag);
  std::vector<XNodePtr> Gerar_DFeReferenciadoLista(const TDFeReferenciadoCollection& l);
  XNodePtr Gerar_DFeReferenciado(const TDFeReferenciado& d);
  XNodePtr Gerar_gIBSCBSSemProcJur(const TgIBSCBSSemProcJud& g);

 protected:
  // Stricter than the next test: with mdfNFCe this one is false and IsNFeOrNFCe is true.
  bool IsNFe() const { return ModelosDFe == dfe::mdfNFe; }
  bool IsNFeOrNFCe() const { return ModelosDFe == dfe::mdfNFe || ModelosDFe == dfe::mdfNFCe; }

 private:
  // The forms per document model take the group as const, unlike the public Gerar_IBSCBS, so a
  // change to the model belongs before they are called.
  XNodePtr Gerar_IBSCBSBPe(const TIBSCBS& IBSCBS);
  XNodePtr Gerar_IBSCBSCTe(const TIBSCBS& IBSCBS);
  XNodePtr Gerar_IBSCBSNF3e(const TIBSCBS& IBSCBS);
  XNodePtr Gerar_IBSCBSNFAg(const TIBSCBS& IBSCBS);
  XNodePtr Gerar_IBSCBSNFCom(const TIBSCBS& IBSCBS);
  XNodePtr Gerar_IBSCBSNFe(const TIBSCBS& IBSCBS);
  // TCampo does not name the class its fields belong to, so nothing in the types ties campos to G.
  // The caller must pass the table built from the members of g's own class.
  template <class G>
  XNodePtr Gerar_FolhaMono(std::string_view nome, std::span<const dfe::grupo::TCampo> campos, const G& g);
  // The amounts padrao, reten and ret are all plain doubles, so swapping two of them still
  // compiles; keep them in step with gerarPadrao, gerarReten and gerarRet. gerarBio has no amount
  // of its own here.
  template <class F, class P, class R, class T, class B>
  XNodePtr Gerar_FormaMono(std::string_view nome, const F& g, double padrao, double reten, double ret, P gerarPadrao,
                           R gerarReten, T gerarRet, B gerarBio);
  XNodePtr Gerar_IBSCBSNFeABI(const TIBSCBS& IBSCBS);
  XNodePtr Gerar_IBSCBSNFGas(const TIBSCBS& IBSCBS);
  XNodePtr Gerar_gDif(const TgDif& Dif);
  XNodePtr Gerar_gDevTrib(const TgDevTrib& g);
  XNodePtr Gerar_gRed(const TgRed& Red);
  XNodePtr Gerar_gIBSSN(const TgIBSSN& g);
  XNodePtr Gerar_gCBSSN(const TgCBSSN& g);
  XNodePtr Gerar_gRedBC(const TgRedBC& g);
  XNodePtr Gerar_gIBSUF(const TgIBSUFValores& g);
  XNodePtr Gerar_gIBSMun(const TgIBSMunValores& g);
  XNodePtr Gerar_gCBS(const TgCBSValores& g);
  // Returns nothing, unlike the Gerar_ operations: it is handed an element and the three
  // structures together.
  void AddShareGroups(XNode* e, const TgDif& dif, const TgDevTrib& dev, const TgRed& red);
  XNodePtr Gerar_gALCZFMCBS(const TgALCZFMCBS& g);
  XNodePtr Gerar_gTribRegular(const TgTribRegular& g);
  XNodePtr Gerar_gTribCompraGov(const TgTribCompraGov& g);
  XNodePtr Gerar_gIBSCBSCredPres(const TgIBSCBSCredPres& IBSCredPres, std::string_view Grupo);
};

}  // namespace quinvo::nfe
