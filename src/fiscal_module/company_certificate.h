#pragma once
// The company's signing certificate as the fiscal screens take it: by the
// stored serial and password ("1-SELEÇÃO AUTOMÁTICA") or picked by the user
// from the installation's store ("2-SELEÇÃO NÃO AUTOMÁTICA").
#include <string>

#include "dfe/component/fisc_dfe.h"

namespace quinvo::invoicing {

// Where the company's certificate is chosen and installed.
inline constexpr const char* kOndeNumeroSerieCertificado =
    "Cadastro da Emitente (F6) > Web Service Sefaz > Config. Detalhes > Nº Série Certificado";

// The message for a store folder without any certificate.
std::string MensagemSemCertificados(const std::string& pasta);

// "2-SELEÇÃO NÃO AUTOMÁTICA": the user's pick from the installation's store
// loaded into the component. A cancelled choice raises
// dfe::EFiscDFeException with the message that says what to do.
void EscolheCertificadoEmpresa(dfe::TFiscDFe& comp);

// Sets the company's certificate in the component: modo, senha and serie are
// the company's settings fields 87, 88 and 89 ("1": the stored serial and
// password, loaded by the component when it first needs them, with the
// store's own errors; empty or "2": the user's pick).
void CarregaCertificadoEmpresa(dfe::TFiscDFe& comp, const std::string& modo, const std::string& senha,
                               const std::string& serie);

}  // namespace quinvo::invoicing
