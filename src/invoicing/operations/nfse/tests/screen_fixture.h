#pragma once
// The NFS-e screens' tests share the folder for outside checks and the
// frame around the screens: a program root of the test's own, the internet
// check on a loopback page, a test database and, for the screens that talk
// to a provider that answers as told, the fake provider under the Ginfes
// class in the fiscal data module.
// The NFS-e helpers come before the window toolkit (see md_comum.h).
#include "nfse/testing/fake_provider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/paths.h"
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
  // The fake provider, as told from scratch, under the Ginfes class, and
  // the fiscal data module with the test services.
  void LigarProvedorFalso() {
    provedor_falso_ = true;
    nfse::testing::TProvedorFalso::Reiniciar();
    nfse::TFiscNFSeXProviderManager::RegistrarClasse("TFiscNFSeProviderGinfes", &nfse::testing::TProvedorFalso::Criar);
    CriaMD_Comum(nullptr);
    MD_Comum->FiscNFSeX1->Configuracoes().WebServices().Params.SetText(nfse::testing::kServicosTeste);
  }
  void TearDown() override {
    delete MD_Comum;
    MD_Comum = nullptr;
    if (provedor_falso_) nfse::TFiscNFSeXProviderManager::RegistrarClasse("TFiscNFSeProviderGinfes", nullptr);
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
  bool provedor_falso_ = false;
};

}  // namespace quinvo::invoicing::operations::test
