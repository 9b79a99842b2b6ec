#include "nfse/national/danfse.h"

#include <cerrno>
#include <cstring>

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"

namespace quinvo::nfse {

bool GravarPdfNFSe(IFiscNFSeX& owner, TNFSeWebserviceResponse& r, const std::string& chave, const std::string& pdf) {
  if (SalvarPDFNfse(owner, dfe::texto::LetrasENumerosMaiusculas(chave), pdf, r.PathNome)) return true;
  // A failure of the service's steps is reported as the provider base reports
  // every exception: "Erro de Conexão: " and the failure's own text.
  const int erro = errno;
  r.AdicionarErro("X999", "Erro de Conexão: Não foi possível gravar o arquivo \"" + r.PathNome + "\". " +
                              std::strerror(erro));
  return false;
}

void GravarDanfseNFSe(IFiscNFSeX& owner, TNFSeWebserviceResponse& r, const std::string& chave, const std::string& pdf) {
  try {
    GravarPdfNFSe(owner, r, chave, pdf);
  } catch (const std::exception& e) {
    // A folder that cannot be made: the platform's own error.
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void LerRespostaDanfse(IFiscNFSeX& owner, TNFSeObterDANFSEResponse& r,
                       const std::function<void(const nlohmann::json& j)>& lerMensagens, bool invalidoComoErro) {
  const std::string& t = r.ArquivoRetorno;
  if (t.empty()) return void(r.AdicionarErro("X201", "WebService retornou um XML vazio."));
  // Only a document that starts as a PDF is stored as one.
  if (t.rfind("%PDF-", 0) == 0) return GravarDanfseNFSe(owner, r, r.ChaveNFSe, t);
  try {
    lerMensagens(nlohmann::json::parse(t));
  } catch (const std::exception& e) {
    if (invalidoComoErro) return void(r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what()));
  }
  // A JSON answer without errors is no printed form either.
  if (r.Erros().Count() == 0) r.AdicionarErro("X214", kSemDanfse);
}

}  // namespace quinvo::nfse
