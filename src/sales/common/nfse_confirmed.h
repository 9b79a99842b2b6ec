#pragma once
// The NFS-e of the sale in progress: the national one as its DPS page
// confirmed it, and the stored one its print and mail go by.
#include <string>

namespace quinvo::vendas {

// The NFS-e the DPS page confirmed as authorised; an empty Chave means none.
struct NFSeNacionalConfirmada {
  std::string XML, Chave, NumeroNFSe, CodigoVerificacao, ArquivoXML;
  int NumeroDPS = 0;
};

// A stored NFS-e sale, as its DANFSe print and mail read it.
struct NFSeConcluida {
  std::string Movimento;        // "NFSe" or "NFSe Nacional"
  bool nacional = false;        // national standard, the NFS-e confirmed by a query
  std::string NumeroDocumento;  // NumeroDocumentoVenda
  std::string Cliente;          // the client's Nome
  std::string ArquivoXML;       // the confirmed NFS-e's file (national standard)
  std::string PastaMunicipal, PastaNacional;
};

}  // namespace quinvo::vendas
