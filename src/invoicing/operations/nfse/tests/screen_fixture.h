#pragma once
// The NFS-e screens' tests share the folder for outside checks and the
// frame around the screens: a program root of the test's own, the internet
// check on a loopback page, a test database and, for the screens that talk
// to a provider that answers as told, the fiscal data module's NFS-e
// component around the fake provider.
// The NFS-e helpers come before the window toolkit (see md_comum.h).
#include "nfse/testing/fake_provider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/paths.h"
#include "prints/templates/fisc_nfsex_danfse_fr.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations::test {

inline std::filesystem::path Saida(const std::string& area) { return quinvo::test_output::Folder(area); }

class TelaNFSe : public ::testing::Test {
 protected:
  // The test's program root below `base` (with its TMP), the internet check
  // answered on loopback, the database with `tabelas` and company 1 chosen.
  void Abrir(const std::filesystem::path& base, std::initializer_list<std::string_view> tabelas) {
    raiz_ = base / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(raiz_);
    std::filesystem::create_directories(raiz_ / "TMP");
    paths::SetRoot(raiz_);
    internet_ = std::make_unique<net::testing::MockServer>();
    setenv("QUINVO_CFG_VERIFICARINTERNETEM", internet_->Url("/empty").c_str(), 1);
    banco_ = std::make_unique<tabledata::BancoTeste>(tabelas);
    CodEmpresaAtual = 1;
  }
  // The fiscal data module with the test services, its NFS-e component
  // answered by the fake provider, as told from scratch, for the families in
  // `falsos_` (Ginfes, the test services' São Paulo) and by the program's
  // own provider for the others (the data module's services file and print
  // link kept).
  void LigarProvedorFalso() {
    nfse::testing::TProvedorFalso::Reiniciar();
    CriaMD_Comum(nullptr);
    auto c = std::make_unique<nfse::testing::TComponenteDeTeste>([this](nfse::IFiscNFSeX& o) {
      if (falsos_.count(o.ConfiguracoesNFSe().Geral().Provedor)) return nfse::testing::TProvedorFalso::Criar(o);
      return nfse::TFiscNFSeXProviderManager::GetProvider(o);
    });
    c->Configuracoes().Arquivos().SetIniServicos(paths::Resolve("C:\\Quinvo\\FiscNFSeXServicos.ini").string());
    MD_Comum->FiscNFSeXDANFSeFR1->SetFiscNFSe(c.get());
    MD_Comum->FiscNFSeX1 = std::move(c);
    MD_Comum->FiscNFSeX1->Configuracoes().WebServices().Params.SetText(nfse::testing::kServicosTeste);
  }
  void TearDown() override {
    delete MD_Comum;
    MD_Comum = nullptr;
    banco_.reset();
    internet_.reset();
    unsetenv("QUINVO_CFG_VERIFICARINTERNETEM");
    TextoEmpresa.clear();
    CodEmpresaAtual = 0;
    paths::ResetRoot();
  }

  std::filesystem::path raiz_;
  std::unique_ptr<net::testing::MockServer> internet_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
  std::set<nfse::TnfseProvedor> falsos_{nfse::proGinfes};
};

}  // namespace quinvo::invoicing::operations::test
