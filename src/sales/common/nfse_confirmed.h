#pragma once
// The national NFS-e of the sale in progress as its DPS page confirmed it.
#include <string>

namespace quinvo::vendas {

// The NFS-e the DPS page confirmed as authorised; an empty Chave means none.
struct NFSeNacionalConfirmada {
  std::string XML, Chave, NumeroNFSe, CodigoVerificacao, ArquivoXML;
  int NumeroDPS = 0;
};

}  // namespace quinvo::vendas
