// The NF-e component's configuration of the fiscal data module.
#include <filesystem>

#include "cte/component/fisc_cte.h"  // before any Qt header (see md_comum.h)
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/company_fields.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/os/paths.h"

namespace quinvo {

namespace fs = std::filesystem;

namespace {

std::string Campo(int n) { return ExtraiCampo(n, "|", TextoEmpresa); }

long long NumeroCampo(int n, long long padrao) { return NumeroCampoEmpresa(n, padrao); }

// The SSL types of field 86 by their leading digit, in the order the company
// form lists them.
constexpr dfe::TSSLType kTiposSSL[] = {dfe::LT_all,    dfe::LT_SSLv2,   dfe::LT_SSLv3, dfe::LT_TLSv1,
                                       dfe::LT_TLSv1_1, dfe::LT_TLSv1_2, dfe::LT_SSHv2};

dfe::TSSLType TipoSSL(const std::string& campo) {
  int n = 2;
  if (!campo.empty() && std::isdigit(static_cast<unsigned char>(campo[0]))) n = campo[0] - '0';
  if (n < 0 || n >= static_cast<int>(std::size(kTiposSSL))) n = 2;
  return kTiposSSL[n];
}

// A folder made when missing; a failure leaves it missing without a message.
void CriaPasta(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
}

// The steps both configurations share: work folders, certificate store,
// SSL type, accents, schemas, environment, state, retries and the company
// folder `sufixo` (with year and month below it when field 91 is "SIM").
void ConfiguraComum(dfe::TConfiguracoes& conf, const std::string& schemas, const std::string& sufixo) {
  std::string tmp = paths::Resolve("C:\\Quinvo\\TMP").string();
  conf.Arquivos().SetPathSalvar(tmp);
  conf.Arquivos().Salvar = true;
  conf.Geral().SetSSLLib(dfe::libWinCrypt);
  conf.WebServices().SetSSLType(TipoSSL(Campo(86)));
  conf.Geral().RetirarAcentos = true;
  conf.Arquivos().SetPathSchemas(paths::Resolve(schemas).string());
  // Anything but "1" or "2" keeps the previous environment.
  std::string ambiente = Campo(33);
  if (!ambiente.empty() && ambiente[0] == '1') conf.WebServices().Ambiente = dfe::taProducao;
  if (!ambiente.empty() && ambiente[0] == '2') conf.WebServices().Ambiente = dfe::taHomologacao;
  conf.WebServices().SetUF(Campo(8));
  // The authorities' servers chain to their own roots (ICP-Brasil), which
  // the system's list may lack: the installation names the file that holds
  // them; unset, the system's list.
  if (const std::string ca = core::LeConfiguracao("CAServicosFiscais"); !ca.empty())
    conf.WebServices().SetArquivoCA(paths::Resolve(ca).string());
  conf.WebServices().SetIntervaloTentativas(NumeroCampo(96, 1000));
  conf.WebServices().SetTentativas(static_cast<int>(NumeroCampo(97, 5)));
  conf.WebServices().SetTimeOut(static_cast<int>(NumeroCampo(98, 5000)));
  fs::path empresa = paths::Resolve(PastaXMLNFe + std::to_string(CodEmpresaAtual) + sufixo);
  if (Campo(91) != "SIM") {
    CriaPasta(empresa);
  } else {
    Date hoje = TMD_Comum::Hoje ? TMD_Comum::Hoje() : Date::Today();
    CriaPasta(empresa / std::to_string(hoje.year) / std::to_string(hoje.month));
  }
}

}  // namespace

void TMD_Comum::ConfiguraGeralFiscNFe(TComponent* /*sender*/) {
  auto& nfe = *FiscNFe1;
  auto& conf = nfe.Configuracoes();
  nfe.NotasFiscais().Clear();
  conf.Arquivos().PathEvento = paths::Resolve("C:\\Quinvo\\TMP").string();
  conf.Geral().SetModeloDF(nfe::TModeloDF::moNFe);
  conf.Geral().VersaoDF = nfe::TVersaoDF::ve400;
  // "4.0-V400" gives the schema folder V400.
  ConfiguraComum(conf, "C:\\Quinvo\\Schemas\\" + ExtraiCampo(2, "-", Campo(34)), "_XML_PDF_NFe");
}

void TMD_Comum::ConfiguraGeralFiscCTe(TComponent* /*sender*/) {
  FiscCTe1->Conhecimentos().Clear();
  FiscCTe1->Configuracoes().Arquivos().PathEvento = paths::Resolve("C:\\Quinvo\\TMP").string();
  ConfiguraComum(FiscCTe1->Configuracoes(), "C:\\Quinvo\\Schemas\\CTe", "_XML_CTe");
}

}  // namespace quinvo
