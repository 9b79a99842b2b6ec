#pragma once
// The documents of the NF-e component: each entry holds its model, its XML
// texts and file name; the list loads, signs, validates and files them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nfe/model/nfe_classes.h"
#include "platform/base/strings.h"

namespace quinvo::nfe {

class IFiscNFe;
class TConfiguracoesNFe;
class TNFeXmlWriter;
class TNFeXmlReader;

class NotaFiscal {
 public:
  explicit NotaFiscal(IFiscNFe& AOwner);
  ~NotaFiscal();

  TNFe& NFe() { return FNFe; }
  const std::string& XMLOriginal() const { return FXMLOriginal; }
  void SetXMLOriginal(const std::string& v);
  const std::string& XMLAssinado();
  // The entry's XML; writing it reads the text into the model, as LerXML.
  const std::string& XML() const { return FXMLOriginal; }
  void SetXML(const std::string& v) { LerXML(v); }
  const std::string& Alertas() const { return FAlertas; }
  const std::string& ErroValidacao() const { return FErroValidacao; }
  const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
  std::string NomeArq;

  bool Confirmada() const;
  bool Processada() const;
  bool Cancelada() const;
  int cStat() const { return FNFe.procNFe.cStat; }
  std::string Msg() const { return FNFe.procNFe.xMotivo; }
  std::string NumID() const;

  std::string GerarXML();
  void Assinar();
  void Validar();
  bool VerificarAssinatura();
  bool LerXML(const std::string& AXML);
  bool GravarXML(const std::string& NomeArquivo = {}, const std::string& PathArquivo = {});
  std::string CalcularNomeArquivoCompleto(std::string NomeArquivo = {}, std::string PathArquivo = {});
  // XMLOriginal (written first when empty), replacing AStream.
  bool GravarStream(std::string& AStream);

  // Prints through the component's DANFE; without one they raise
  // "Componente DA" + model prefix + " não associado.".
  void Imprimir();
  void ImprimirPDF();
  void ImprimirPDF(std::string& AStream);
  // The XML as NumID + "-nfe.xml" and, when EnviaPDF and a DANFE is linked,
  // the PDF; the PDF is deleted afterwards unless ManterPDFSalvo.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                   bool EnviaPDF = true, const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr,
                   const TStrings* sReplyTo = nullptr, bool ManterPDFSalvo = true, const TStrings* sBCC = nullptr);
  // Position in the component's list (-1 when not in it).
  int Index() const;
  // Copies the model, the XML texts, the messages and the file name of
  // another entry.
  void Assign(const NotaFiscal& Source);

 private:
  void ExigirDANFE() const;
  // Writes the model (XMLOriginal, alerts, file name as GerarXML sets them)
  // with the entry's writer and gives it, holding the tree; paraAssinar tells whether that
  // tree is the text now in XMLOriginal, so it can be signed as it stands.
  // The note written; arvore: its tree is to be signed, its fields made
  // nodes as they are written.
  TNFeXmlWriter& Escrever(bool& paraAssinar, bool arvore = false);

  IFiscNFe& FOwner;
  TNFe FNFe;
  // The writer and the reader of this document, made with it and used for
  // every writing and reading.
  std::unique_ptr<TNFeXmlWriter> FNFeW;
  std::unique_ptr<TNFeXmlReader> FNFeR;
  std::string FXMLOriginal, FXMLAssinado, FAlertas, FErroValidacao, FErroValidacaoCompleto;
  // Whether the writer's tree is the one the signer signed in place, and the
  // text it gave: Validar checks the tree while that text is still the one to
  // check, then lets it go. Any new writing replaces the tree.
  bool FArvoreAssinada = false;
  std::string FTextoDaArvore;
};

class IFiscNFeDANFe;

class TNotasFiscais {
 public:
  explicit TNotasFiscais(IFiscNFe& AOwner) : FOwner(AOwner) {}
  NotaFiscal& Add();
  // A new entry at Index (0 to Count), the later ones moving down.
  NotaFiscal& Insert(int Index);
  int Count() const { return static_cast<int>(FItems.size()); }
  NotaFiscal& Items(int i) { return *FItems.at(static_cast<size_t>(i)); }
  // Copies Value into the entry at i (through Assign).
  void SetItems(int i, const NotaFiscal& Value) { Items(i).Assign(Value); }
  void Clear() { FItems.clear(); }
  void GerarNFe();
  void Assinar();
  void Validar();
  bool VerificarAssinatura(std::string& Erros);
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe = false);
  bool LoadFromString(std::string AXMLString, bool AGerarNFe = false);
  // The whole buffer as 8-bit text.
  bool LoadFromStream(const std::string& AStream, bool AGerarNFe = false);
  // Every document through the DANFE (null document); without one they
  // raise "Componente DANFE não associado.". The stream forms replace AStream.
  void Imprimir();
  void ImprimirCancelado();
  void ImprimirResumido();
  void ImprimirPDF();
  void ImprimirPDF(std::string& AStream);
  void ImprimirResumidoPDF();
  void ImprimirResumidoPDF(std::string& AStream);
  bool GravarXML(const std::string& APathNomeArquivo = {});

 private:
  IFiscNFeDANFe& DANFE() const;
  IFiscNFe& FOwner;
  std::vector<std::unique_ptr<NotaFiscal>> FItems;
};

// Writes a file atomically (temporary file in the same folder, flushed, then
// renamed). The hook runs after the temporary file holds part of the text
// and before the rename; tests use it to simulate a crash mid-write.
void GravarArquivoAtomico(const std::string& Caminho, const std::string& Conteudo);
std::function<void(const std::string& temporario)>& GanchoGravacaoAtomica();

}  // namespace quinvo::nfe
