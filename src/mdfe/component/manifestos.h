#pragma once
// The manifests the MDF-e component works on: each item holds its document
// model with its XML in its successive states (generated, signed,
// authorised), its file name and the errors of its last checks; the list
// loads documents from XML and runs the item operations over all items.
// Also the two small requests of the query services.
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "dfe/codes/conversions.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/xml/mdfe_reader.h"
#include "mdfe/xml/mdfe_writer.h"
#include "platform/base/strings.h"

namespace quinvo::mdfe {

class TFiscMDFe;

class TManifesto {
 public:
  explicit TManifesto(TFiscMDFe& owner);

  TMDFe& MDFe() { return FMDFe; }
  const TMDFe& MDFe() const { return FMDFe; }

  // The signed XML; reading it signs the document first when it is empty.
  const std::string& XMLAssinado();
  const std::string& XMLOriginal() const { return FXMLOriginal; }
  // UTF-8 with its declaration; XMLAssinado follows when it holds a signature.
  void SetXMLOriginal(const std::string& xml);
  const std::string& XML() const { return FXMLOriginal; }
  // Writing the XML reads it into the document (LerXML).
  void SetXML(const std::string& xml) { LerXML(xml); }
  const std::string& Alertas() const { return FAlertas; }
  const std::string& ErroValidacao() const { return FErroValidacao; }
  const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
  const std::string& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }
  std::string NomeArq;

  // The 44-digit key (infMDFe.Id without "MDFe").
  std::string NumID() const;
  int cStat() const { return FMDFe.procMDFe.cStat; }
  const std::string& Msg() const { return FMDFe.procMDFe.xMotivo; }
  bool Confirmado() const;
  bool Processado() const;
  bool Cancelado() const;

  std::string GerarXML();
  // Generates, signs, puts the signature and the QR code into the model,
  // generates again and writes the file when the settings ask for it.
  void Assinar();
  // The modal group, then the whole document, against their schemas;
  // EFiscMDFeException on failure.
  void Validar();
  bool VerificarAssinatura();
  // The local rejection rules over the document as it stands (a manifest
  // never written has no Id, which the key rule refuses).
  bool ValidarRegrasdeNegocios();
  bool LerXML(const std::string& AXML);
  bool GravarXML(const std::string& NomeArquivo = {}, const std::string& PathArquivo = {});
  bool GravarStream(std::string& AStream);
  // The document, its texts, file name and errors copied from another item.
  void Assign(const TManifesto& origem);
  std::string CalcularNomeArquivoCompleto(std::string NomeArquivo = {}, std::string PathArquivo = {});
  void Imprimir();
  void ImprimirPDF();
  // The PDF into AStream (emptied first).
  bool ImprimirPDF(std::string& AStream);
  // The XML as "<key>-mdfe.xml" and, when asked and a DAMDFE is linked, its
  // PDF; the PDF file is deleted afterwards unless ManterPDFSalvo.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                   bool EnviaPDF = true, const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr,
                   const TStrings* sReplyTo = nullptr, bool ManterPDFSalvo = true, const TStrings* sBCC = nullptr);

 private:
  TFiscMDFe& FOwner;
  TMDFe FMDFe;
  TMDFeXmlReader FMDFeR;
  TMDFeXmlWriter FMDFeW;
  std::string FXMLAssinado, FXMLOriginal, FAlertas, FErroValidacao, FErroValidacaoCompleto, FErroRegrasdeNegocios;
};

class TManifestos {
 public:
  explicit TManifestos(TFiscMDFe& owner) : FOwner(owner) {}

  TFiscMDFe& FiscMDFe() { return FOwner; }
  TManifesto& Add();
  TManifesto& Insert(int index);
  TManifesto& Items(int index);
  TManifesto& operator[](int index) { return Items(index); }
  // Writing an index assigns the contents of `origem` into the item there.
  void SetItems(int index, const TManifesto& origem);
  int Count() const { return static_cast<int>(FItens.size()); }
  void Clear() { FItens.clear(); }

  void GerarMDFe();
  void Assinar();
  void Validar();
  bool VerificarAssinatura(std::string& Erros);
  bool ValidarRegrasdeNegocios(std::string& Erros);
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(std::string& AStream);
  // Bare MDFe documents and processed wrappers, one after the other; true
  // when the list holds any item afterwards.
  bool LoadFromString(std::string AXMLString, bool AGerarMDFe = false);
  // The whole stream from its start, as LoadFromString.
  bool LoadFromStream(std::istream& AStream, bool AGerarMDFe = false);
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarMDFe = false);
  bool GravarXML(const std::string& PathNomeArquivo = {});

 private:
  TFiscMDFe& FOwner;
  std::vector<std::unique_ptr<TManifesto>> FItens;
};

// consSitMDFe: the situation of one manifest.
struct TConsSitMDFe {
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  std::string chMDFe;
  std::string Versao = "3.00";
  std::string GerarXML() const;
  std::string ObterNomeArquivo() const;
};

// consMDFeNaoEnc: the manifests of an issuer not yet closed.
struct TConsMDFeNaoEnc {
  dfe::TFiscTipoAmbiente tpAmb = dfe::taHomologacao;
  std::string CNPJCPF;
  std::string Versao = "3.00";
  std::string GerarXML() const;
};

}  // namespace quinvo::mdfe
