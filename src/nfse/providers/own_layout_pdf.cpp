#include "nfse/providers/own_layout_pdf.h"

#include <filesystem>

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "platform/os/atomic_file.h"

namespace quinvo::nfse {

bool GravarPdfNFSe(IFiscNFSeX& owner, TNFSeWebserviceResponse& r, const std::string& chave, const std::string& pdf) {
  const std::filesystem::path pasta = owner.ConfiguracoesNFSe().Arquivos().GetPathNFSe();
  r.PathNome = (pasta / (dfe::texto::LetrasENumerosMaiusculas(chave) + "-nfse.pdf")).string();
  if (os::WriteFileAtomic(r.PathNome, pdf)) return true;
  r.AdicionarErro("X999", "Erro ao salvar: " + r.PathNome);
  return false;
}

}  // namespace quinvo::nfse
