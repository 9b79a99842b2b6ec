#include "fiscal_module/company_certificate.h"

#include "dfe/base/exception.h"
#include "dfe/config/configuracoes.h"
#include "dfe/ssl/dfe_ssl.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/crypto/cert_store.h"

namespace quinvo::invoicing {

namespace {

const std::string kInstale = std::string(" (o botão \"...\" instala o arquivo A1 do certificado).");

[[noreturn]] void Recusa(const std::string& texto) { throw dfe::EFiscDFeException(texto); }

// Why the certificate of this serial does not load from the store.
[[noreturn]] void RecusaPorSerie(const std::string& pasta, const std::string& serie, const std::string& senha,
                                 const std::string& causa) {
  crypto::PfxFolderStore loja(pasta);
  const auto entrada = loja.FindBySerial(serie);
  if (!entrada) {
    if (loja.List().empty()) Recusa(MensagemSemCertificados(pasta));
    Recusa("O certificado digital de série " + serie + " não está instalado na pasta de certificados (" + pasta +
           ").\r\rConfira o número ou instale o certificado em " + kOndeNumeroSerieCertificado + kInstale);
  }
  if (entrada->pfx_file.empty())
    Recusa("O certificado digital de série " + serie + " está na pasta de certificados (" + pasta +
           ") sem a sua chave privada.\r\rInstale o arquivo A1 (PFX) do certificado em " +
           kOndeNumeroSerieCertificado + kInstale);
  try {
    loja.Open(*entrada, senha);
  } catch (const crypto::PfxError& e) {
    if (e.kind() == crypto::PfxFailure::WrongPassword)
      Recusa("A senha do certificado digital de série " + serie + " está errada.\r\rCorrija-a em " +
             kOndeSenhaCertificado + ".");
    Recusa("O arquivo do certificado digital de série " + serie + " na pasta de certificados (" + pasta +
           ") não pode ser lido.\r\rInstale-o de novo em " + kOndeNumeroSerieCertificado + kInstale);
  } catch (const std::exception&) {
  }
  Recusa(causa + "\r\rConfira o certificado em " + kOndeNumeroSerieCertificado + ".");
}

}  // namespace

std::string MensagemSemCertificados(const std::string& pasta) {
  return "Nenhum certificado digital está instalado na pasta de certificados (" + pasta +
         ").\r\rInstale o certificado A1 da empresa em " + kOndeNumeroSerieCertificado + kInstale;
}

void EscolheCertificadoEmpresa(dfe::TFiscDFe& comp) {
  dfe::TDFeSSL& ssl = comp.SSL();
  if (ssl.SelecionarCertificado().empty() && !ssl.CertificadoLido())
    Recusa(
        "Nenhum certificado digital foi escolhido para assinar.\r\rEscolha um na lista ou, para usar sempre o mesmo, "
        "selecione \"1-SELEÇÃO AUTOMÁTICA\" em Cadastro da Emitente (F6) > Web Service Sefaz > Config. Detalhes > "
        "Certificado Digital e informe o Nº Série Certificado.");
}

void CarregaCertificadoEmpresa(dfe::TFiscDFe& comp, const std::string& modo, const std::string& senha,
                               const std::string& serie, DateTime agora) {
  dfe::TDFeSSL& ssl = comp.SSL();
  if (!modo.empty() && modo != "2") {
    const std::string numero = text::Trim(serie);
    if (numero.empty())
      Recusa("O número de série do certificado digital da empresa não foi informado.\r\rInforme-o em " +
             std::string(kOndeNumeroSerieCertificado) + kInstale);
    // The password travels as the UTF-8 text it was typed in.
    comp.Configuracoes().Certificados().SetSenha(senha);
    comp.Configuracoes().Certificados().SetNumeroSerie(numero);
    try {
      ssl.CarregarCertificadoSeNecessario();
    } catch (const dfe::EFiscDFeException& e) {
      RecusaPorSerie(ssl.PastaDoStore(), numero, senha, e.what());
    }
  } else {
    EscolheCertificadoEmpresa(comp);
  }
  const DateTime vencimento = ssl.CertDataVenc();
  if (vencimento < agora)
    Recusa("O certificado digital de série " + ssl.CertNumeroSerie() + " venceu em " +
           convert::FormatDate(DatePart(vencimento)) + ".\r\rInstale um certificado válido em " +
           kOndeNumeroSerieCertificado + kInstale);
}

}  // namespace quinvo::invoicing
