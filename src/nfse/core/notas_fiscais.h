#pragma once
// The component's list of notes: the RPS about to be sent and the NFS-e that
// came back or were loaded. Each note pairs one TNFSe with the XML it was
// read from or written to; every conversion goes through the current
// provider (its writer and reader).
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/interfaces.h"
#include "nfse/model/nfse_classes.h"
#include "platform/base/strings.h"

namespace quinvo::nfse {

class TNotaFiscal {
 public:
  explicit TNotaFiscal(IFiscNFSeX* AOwner);
  TNFSe& NFSe() { return FNFSe; }
  const TNFSe& NFSe() const { return FNFSe; }
  std::string Alertas, NomeArq, NomeArqRps;
  bool Confirmada = false;
  std::string XmlRps, XmlEspelho;
  // The NFS-e XML with a UTF-8 declaration in front when it lacks one.
  std::string XmlNfse() const;
  // Reads the text into the note, then keeps it.
  void SetXmlNfse(const std::string& v);
  // The stored text as it is.
  const std::string& XmlNfseBruto() const { return FXmlNfse; }
  void SetXmlNfseBruto(std::string v) { FXmlNfse = std::move(v); }

  std::string GerarXML();
  bool LerXML(const std::string& xml);
  bool LerArqIni(const std::string& ini);
  std::string GerarNFSeIni();
  bool GravarXML(const std::string& NomeArquivo = {}, const std::string& PathArquivo = {},
                 TtpXML aTipo = txmlNFSe);
  std::string CalcularNomeArquivoCompleto(std::string NomeArquivo = {}, std::string PathArquivo = {});
  // The NFS-e XML (the RPS when there is none yet) into the stream.
  bool GravarStream(std::string& AStream);

  // Printing through the linked DANFSe ("Componente DANFSE não associado."
  // without one); the printer gets the settings' provider and environment.
  void Imprimir();
  void ImprimirPDF();
  void ImprimirPDF(std::string& AStream);
  // The note's XML as "<NumID>-nfse.xml" through the linked mail component,
  // with its DANFSe PDF when asked and a printer is linked; the PDF written
  // here is deleted afterwards unless ManterPDFSalvo.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem = nullptr,
                   bool EnviaPDF = true, const TStrings* sCC = nullptr, const TStrings* Anexos = nullptr,
                   const TStrings* sReplyTo = nullptr, bool ManterPDFSalvo = true, const TStrings* sBCC = nullptr);

 private:
  IFiscNFSeXProvider& Provedor() const;
  IFiscNFSeXDANFSe& DANFSe(bool comAmbiente) const;
  IFiscNFSeX* FOwner;
  TNFSe FNFSe;
  std::string FXmlNfse;
};

class TNotasFiscais {
 public:
  explicit TNotasFiscais(IFiscNFSeX* AOwner);

  TNotaFiscal& New();
  int Add(std::unique_ptr<TNotaFiscal> n);
  void Insert(int index, std::unique_ptr<TNotaFiscal> n);
  int Count() const { return static_cast<int>(FItems.size()); }
  TNotaFiscal& Items(int index);
  void Clear();

  void GerarNFSe();
  std::string GerarIni();
  TNotaFiscal* FindByRps(const std::string& ANumRPS);
  TNotaFiscal* FindByNFSe(const std::string& ANumNFSe);
  TNotaFiscal* FindByCnpjCpfSerieRps(const std::string& CnpjCpf, const std::string& Serie,
                                     const std::string& NumRps);

  // A new note read from the text (a UTF-8 byte-order mark dropped). The
  // result is the reader's: a text it refuses gives false, the note stays.
  bool LoadFromString(const std::string& AXMLString, bool AGerarNFSe = false);
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFSe = false);
  bool LoadFromStream(std::istream& AStream, bool AGerarNFSe = false);
  bool LoadFromIni(const std::string& AIniString);
  // One file of many NFS-e: loaded as one document, each note generated
  // again and named "<NumID>-nfse.xml" (the path itself for an RPS file).
  bool LoadFromLoteNfse(const std::string& CaminhoArquivo);
  bool LoadFromLoteNfseStream(std::istream& AStream);
  // A file of many NFS-e, cut into single documents (16 MiB at most).
  bool LoadFromLoteNfseString(const std::string& AXMLString);
  bool GravarXML(const std::string& PathNomeArquivo = {});
  // Every note of the list through the linked DANFSe.
  void Imprimir();
  void ImprimirPDF();
  void ImprimirPDF(std::string& AStream);
  // The batch sent as one transaction (a layout whose batch header says so).
  bool Transacao = true;
  // The batch number the caller gives the list's notes.
  std::string NumeroLote;

 private:
  enum class TChave { nenhuma, rps, nfse, cnpjSerieRps };
  void Ordenar(TChave chave);
  IFiscNFSeXDANFSe& DANFSe() const;
  std::string LerArquivo(const std::string& CaminhoArquivo) const;
  // The notes read from a file since `antes` get its name (an RPS file's
  // path, else the path itself or "<NumID>-nfse.xml").
  void NomearLidas(int antes, const std::string& CaminhoArquivo, bool nfsePorId);
  IFiscNFSeX* FOwner;
  std::vector<std::unique_ptr<TNotaFiscal>> FItems;
  TChave FOrdem = TChave::nenhuma;
};

}  // namespace quinvo::nfse
