/*
 * Puts a signing certificate into the fiscal component in one of two ways, picked by the mode
 * setting. The stored way only writes the password and serial to the configuration; the other runs
 * the component's own selection and throws when nothing comes of it.
 */
#include "fiscal_module/company_certificate.h"

#include "dfe/base/exception.h"
#include "dfe/config/configuracoes.h"
#include "dfe/ssl/dfe_ssl.h"

namespace quinvo::invoicing {

namespace {

const std::string kInstale = std::string(" (o botão \"...\" instala o arquivo A1 do certificado).");

[[noreturn]] void Recusa(const std::string& texto) { throw dfe::EFiscDFeException(texto); }

}  // namespace

std::string MensagemSemCertificados(const std::string& pasta) {
  return "Nenhum certificado digital está instalado na pasta de certificados (" + pasta +
         ").\r\rInstale o certificado A1 da empresa em " + kOndeNumeroSerieCertificado + kInstale;
}

void EscolheCertificadoEmpresa(dfe::TFiscDFe& comp) {
  dfe::TDFeSSL& ssl = comp.SSL();
  // The selection must run first, since CertificadoLido is asked about the state it leaves. An
  // empty result is refused only when no certificate is loaded either.
  if (ssl.SelecionarCertificado().empty() && !ssl.CertificadoLido())
    Recusa(
        "Nenhum certificado digital foi escolhido para assinar.\r\rEscolha um na lista ou, para usar sempre o mesmo, "
        "selecione \"1-SELEÇÃO AUTOMÁTICA\" em Cadastro da Emitente (F6) > Web Service Sefaz > Config. Detalhes > "
        "Certificado Digital e informe o Nº Série Certificado.");
}

void CarregaCertificadoEmpresa(dfe::TFiscDFe& comp, const std::string& modo, const std::string& senha,
                               const std::string& serie) {
  // Any mode other than empty or "2" takes the stored path, not just "1".
  if (!modo.empty() && modo != "2") {
    // The serial as stored; the password travels as the UTF-8 text it was
    // typed in. Loading it is the component's, with the store's own errors.
    comp.Configuracoes().Certificados().SetSenha(senha);
    comp.Configuracoes().Certificados().SetNumeroSerie(serie);
  } else {
    EscolheCertificadoEmpresa(comp);
  }
}

}  // namespace quinvo::invoicing
