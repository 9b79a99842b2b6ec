#pragma once
// The documents of the NF-e component: each entry holds its model, its XML
// texts and file name; the list loads, signs, validates and files them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nfe/model/nfe_classes.h"

namespace quinvo::nfe {

class TFiscNFe;
class TConfiguracoesNFe;

class NotaFiscal {
 public:
  explicit NotaFiscal(TFiscNFe& AOwner);

  TNFe& NFe() { return FNFe; }
  const std::string& XMLOriginal() const { return FXMLOriginal; }
  void SetXMLOriginal(const std::string& v);
  const std::string& XMLAssinado();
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

 private:
  TFiscNFe& FOwner;
  TNFe FNFe;
  std::string FXMLOriginal, FXMLAssinado, FAlertas, FErroValidacao, FErroValidacaoCompleto;
};

class TNotasFiscais {
 public:
  explicit TNotasFiscais(TFiscNFe& AOwner) : FOwner(AOwner) {}
  NotaFiscal& Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  NotaFiscal& Items(int i) { return *FItems.at(static_cast<size_t>(i)); }
  void Clear() { FItems.clear(); }
  void GerarNFe();
  void Assinar();
  void Validar();
  bool VerificarAssinatura(std::string& Erros);
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe = false);
  bool LoadFromString(std::string AXMLString, bool AGerarNFe = false);
  bool GravarXML(const std::string& APathNomeArquivo = {});

 private:
  TFiscNFe& FOwner;
  std::vector<std::unique_ptr<NotaFiscal>> FItems;
};

// Writes a file atomically (temporary file in the same folder, flushed, then
// renamed). The hook runs after the temporary file holds part of the text
// and before the rename; tests use it to simulate a crash mid-write.
void GravarArquivoAtomico(const std::string& Caminho, const std::string& Conteudo);
std::function<void(const std::string& temporario)>& GanchoGravacaoAtomica();

}  // namespace quinvo::nfe
