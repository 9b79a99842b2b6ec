#pragma once
// The MDF-e XML writer (layouts 3.00 and 1.00). GerarXml computes the access
// key into infMDFe.Id (and Ide.cMDF, Ide.cDV), builds the document and fills
// the alert list; it never raises for bad data. Schema validation and the
// business rules are separate steps.
#include <span>
#include <string>
#include <vector>

#include "dfe/codes/conversions.h"
#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_writer.h"
#include "mdfe/model/mdfe_classes.h"

namespace quinvo::mdfe {

struct TMDFeXmlWriterOptions : dfe::TFiscXmlWriterOptions {
  bool AjustarTagNro = false;
  bool NormatizarMunicipios = false;
  std::string PathArquivoMunicipios;
  dfe::TFiscTagAssinatura GerarTagAssinatura = dfe::taSomenteSeAssinada;
  bool ValidarInscricoes = false;
  // Options of the writers' common set that no MDF-e element depends on.
  bool GerarTagIPIparaNaoTributado = true;
  bool ValidarListaServicos = false;
  bool CamposFatObrigatorios = true;
};

class TMDFeXmlWriter : public dfe::TFiscXmlWriter {
 public:
  explicit TMDFeXmlWriter(TMDFe& mdfe);

  TMDFeXmlWriterOptions& Opcoes() { return static_cast<TMDFeXmlWriterOptions&>(dfe::TFiscXmlWriter::Opcoes()); }
  TMDFe& MDFe() { return FMDFe; }

  TVersaoMDFe VersaoDF = ve300;
  int IdCSRT = 0;
  // Secret of the technical responsible: only its hash is written.
  std::string CSRT;

  bool GerarXml() override;
  // The key followed by "-MDFe.xml".
  std::string ObterNomeArquivo() override;
  // The serialised document of the last GerarXml.
  std::string Xml() const { return Document().Xml(); }
  const std::string& ChaveMDFe() const { return FChave; }

 protected:
  std::unique_ptr<dfe::TFiscXmlWriterOptions> CreateOptions() const override;

 private:
  using XNodePtr = dfe::TFiscXmlNodePtr;
  using XNode = dfe::TFiscXmlNode;
  bool V3() const { return VersaoDF == ve300; }
  double VersaoTabela() const { return VersaoMDFeToDbl(VersaoDF); }
  // With the offset read with the value (empty: the state's).
  std::string DataHoraUF(TDateTime d, const std::string& fusoLido = {}) const;
  void AlertaOcorrencias(int count, int max, const char* id, const char* tag);

  XNodePtr Gerar_infMDFe();
  XNodePtr Gerar_ide();
  XNodePtr Gerar_emit();
  XNodePtr Gerar_enderEmit();
  void AjustarMunicipioUF(int& cMun, std::string& xMun, std::string& UF);
  XNodePtr Gerar_infModal();
  XNodePtr Gerar_rodo();
  XNodePtr Gerar_infANTT();
  XNodePtr Gerar_valePed();
  XNodePtr Gerar_infContratante(const TinfContratanteCollectionItem& c);
  XNodePtr Gerar_infPag(const TinfPagCollectionItem& p);
  XNodePtr Gerar_infBanc(const TinfBanc& b);
  XNodePtr Gerar_veicTracao();
  XNodePtr Gerar_veicReboque(const TveicReboqueCollectionItem& r);
  XNodePtr Gerar_prop(const Tprop& p);
  XNodePtr Gerar_aereo();
  XNodePtr Gerar_aquav();
  XNodePtr Gerar_ferrov();
  XNodePtr Gerar_infDoc();
  XNodePtr Gerar_infMunDescarga(const TinfMunDescargaCollectionItem& m);
  XNodePtr Gerar_chave(const std::string& chave, const char* tag, const char* descricao);
  void Gerar_unidades(XNode* pai, const TinfUnidTranspCTeCollection& unidades);
  void Gerar_peri(XNode* pai, const TPeriCTeCollection& peri);
  XNodePtr Gerar_seg(const TSegCollectionItem& s);
  XNodePtr Gerar_prodPred();
  XNodePtr Gerar_tot();
  XNodePtr Gerar_infAdic();
  XNodePtr Gerar_infRespTec();
  XNodePtr Gerar_protMDFe();
  template <class L>
  void Lacres(XNode* pai, const char* tag, const L& lista, std::span<const dfe::grupo::TCampo> campos);

  TMDFe& FMDFe;
  std::string FChave;
};

}  // namespace quinvo::mdfe
