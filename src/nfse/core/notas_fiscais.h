#pragma once
// The component's list of notes: the RPS about to be sent and the NFS-e that
// came back or were loaded. Each note pairs one TNFSe with the XML it was
// read from or written to; every conversion goes through the current
// provider (its writer and reader).
#include <memory>
#include <string>
#include <vector>

#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/interfaces.h"
#include "nfse/model/nfse_classes.h"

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

 private:
  IFiscNFSeXProvider& Provedor() const;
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
  bool LoadFromIni(const std::string& AIniString);
  // A file of many NFS-e, cut into single documents (16 MiB, 10000 at most).
  bool LoadFromLoteNfseString(const std::string& AXMLString);
  bool GravarXML(const std::string& PathNomeArquivo = {});
  // The batch sent as one transaction (a layout whose batch header says so).
  bool Transacao = true;

 private:
  enum class TChave { nenhuma, rps, nfse, cnpjSerieRps };
  void Ordenar(TChave chave);
  IFiscNFSeX* FOwner;
  std::vector<std::unique_ptr<TNotaFiscal>> FItems;
  TChave FOrdem = TChave::nenhuma;
};

}  // namespace quinvo::nfse
