#pragma once
// The company's stored logo images written to the fixed files of the image
// folder, which the prints (DANFE, quotes and orders) read when the files
// named in the company settings are missing. One routine for every print.
#include <string>

#include "platform/db/connection.h"

namespace quinvo {

inline constexpr const char* kArquivoLogoDanfe = "C:\\Quinvo\\Imagens\\LogoDanfe.jpg";
inline constexpr const char* kArquivoLogoOrcPed = "C:\\Quinvo\\Imagens\\LogoOrcPed.jpg";

// For each of the two logos whose configured file (settings 25 and 26) does
// not exist and whose image the company has stored: makes the fixed file hold
// that image. The fixed files follow the company in use: a file holding
// another image (another company's, or an older one) is replaced, atomically;
// one already holding it is left alone. Errors (query, writing) reach the
// caller.
void GravarLogosEmpresa(db::Connection& c, int cod_empresa, const std::string& caminho_logo_danfe,
                        const std::string& caminho_logo_orc_ped);

}  // namespace quinvo
