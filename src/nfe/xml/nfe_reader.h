#pragma once
// NF-e / NFC-e XML reader: fills a TNFe from a bare NFe or from the nfeProc /
// procNFe wrapper (protocol included). It fills the object it is given
// without clearing it; every failure is an exception.
#include <span>

#include "nfe/xml/rtc_reader.h"

namespace quinvo::nfe {

class TNFeXmlReader : public TDFeRTCXmlReader {
 public:
  explicit TNFeXmlReader(TNFe* nfe) : FNFe(nfe) {}
  TNFe* NFe() const { return FNFe; }

  // Reads the text (SetArquivo, CarregarArquivo) into NFe(); gives true. Raises quinvo::Exception with the
  // messages of the frame, dfe::EFiscXmlException for text that is not XML and
  // EFiscException for a code that its table refuses; on a failure NFe()
  // keeps what was read before it (nothing is undone). The text is read
  // group by group (each group of the document a small tree, read and let
  // go of); afterwards Document() holds the text read, its tree parsed when
  // first asked for, until the next LerXml replaces it.
  bool LerXml() override;

 private:
  class TGrupos;
  double Versao() const { return FNFe->infNFe.Versao; }
  void Ler_ProtNFe(const XNode* n);
  // infNFe: its attributes, then its groups in the document model's order.
  void Ler_InfNFe(const XNode* n);
  // infNFe's Id and versao (null: the attribute is missing).
  void Ler_InfNFeAtributos(const std::string_view* id, const std::string_view* versao);
  void Ler_Retirada(const XNode* n);
  void Ler_Entrega(const XNode* n);
  void Ler_AutXML(const XNode* n);
  // The billing and the payments, from the infNFe element.
  void Ler_CobrPag(const XNode* infNFe);
  void Ler_InfIntermed(const XNode* n);
  void Ler_gPgtoVinc(const XNode* n);
  void Ler_Exporta(const XNode* n);
  void Ler_Compra(const XNode* n);
  void Ler_InfRespTec(const XNode* n);
  void Ler_Ide(const XNode* n);
  void Ler_NFref(const XNode* n);
  void Ler_Emit(const XNode* n);
  void Ler_Endereco(const XNode* n, TEndereco& a);
  void Ler_EnderEmit(const XNode* n);
  void Ler_EnderDest(const XNode* n);
  void Ler_gContranotaPR(const XNode* n);
  void Ler_gPagAntecipado(const XNode* n);
  void Ler_gIdentificacaoAdicional(const XNode* n, TgIdentificacaoAdicional& g);
  void Ler_Avulsa(const XNode* n);
  void Ler_Dest(const XNode* n);
  void Ler_Local(const XNode* n, TLocal& l);
  void Ler_Agropecuario(const XNode* n);
  void Ler_InfNFeSupl(const XNode* n);
  void Ler_InfPAA(const XNode* n);
  void Ler_Signature(const XNode* n);
  void Ler_Det(const XNode* n);
  void Ler_ObsItem(const XNode* n, TDetCollectionItem& item);
  void Ler_gPagAntecipadoItem(const XNode* n, TgPagAntecipadoNFe& g);
  void Ler_Prod(const XNode* n, TProd& p);
  void Ler_DI(const XNode* n, TDICollection& lista);
  void Ler_detExport(const XNode* n, TdetExportCollection& lista);
  void Ler_Rastro(const XNode* n, TRastroCollection& lista);
  void Ler_VeicProd(const XNode* n, TveicProd& v);
  void Ler_Med(const XNode* n, TMedCollection& lista);
  void Ler_Arma(const XNode* n, TArmaCollection& lista);
  void Ler_IdentProd(const XNode* n, TidentProd& ip);
  void Ler_Comb(const XNode* n, TComb& c);
  void Ler_Imposto(const XNode* n, TImposto& imp);
  // The ICMS group g, the first child named nome of the first ICMS of imposto.
  void Ler_GrupoICMS(dfe::grupo::TNo g, const XNode* imposto, const char* nome, TICMS& icms);
  void Ler_Total(const XNode* n);
  void Ler_Transp(const XNode* n);
  void Ler_Vol(const XNode* n);
  void Ler_InfAdic(const XNode* n);
  void Ler_Cana(const XNode* n);

  TNFe* FNFe;
};

}  // namespace quinvo::nfe
