#pragma once
// The printed form of an NFS-e (DANFSE): the PDF kept beside the component's
// NFS-e documents, and the answer of the national API's DANFSE request, which
// the national provider and the vendors that send that request there read
// alike.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

// The PDF text pdf written in the component's NFS-e folder as the letters
// and digits (upper case) of the key chave + "-nfse.pdf", its path in
// r.PathNome; "X999" "Erro ao salvar: " + the path when it cannot be
// written. True when written.
bool GravarPdfNFSe(IFiscNFSeX& owner, TNFSeWebserviceResponse& r, const std::string& chave, const std::string& pdf);
// The DANFSE answer's store: as GravarPdfNFSe, and an error on the way (the
// notes' folder that cannot be made) is "X999" "Erro de Conexão: " + its text.
void GravarDanfseNFSe(IFiscNFSeX& owner, TNFSeWebserviceResponse& r, const std::string& chave, const std::string& pdf);

// No printed form came back: not found, or an answer without one.
inline constexpr const char* kSemDanfse = "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.";

// The DANFSE answer in r.ArquivoRetorno: X201 when empty; a text that starts
// as a PDF stored as the note's printed form (GravarPdfNFSe, by r.ChaveNFSe);
// any other text is the API's refusal: its JSON's messages read by
// lerMensagens, X214 when they hold no error. A text that is no JSON gives
// X999 "Erro de Conexão: " + the parser's message with invalidoComoErro,
// else X214.
void LerRespostaDanfse(IFiscNFSeX& owner, TNFSeObterDANFSEResponse& r,
                       const std::function<void(const nlohmann::json& j)>& lerMensagens, bool invalidoComoErro);

}  // namespace quinvo::nfse
