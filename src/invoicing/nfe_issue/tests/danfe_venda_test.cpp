// What the sale posting asks of the NF-e just issued after its mail is
// prepared: the answers of its status queries are not kept.
#include "invoicing/nfe_issue/forms/danfe_venda.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fiscal_module/forms/md_comum.h"
#include "invoicing/nfe_issue/forms/vendas_web_service_nfe_form.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "sales/common/sale_slots.h"

namespace quinvo::invoicing {
namespace {

namespace fs = std::filesystem;

TEST(DanfeVenda, TheStatusQueryFilesOfTheLoadedNFeAreRemoved) {
  db::testing::TempFolder raiz{"quinvo-danfe-venda"};
  paths::SetRoot(raiz.Path());
  RegistraPaginaNFe();
  TMD_Comum* m = CriaMD_Comum(nullptr);
  const std::string chave = "35260112345678000195550010000012341000012345";
  m->FiscNFe1->NotasFiscais().Clear();
  m->FiscNFe1->NotasFiscais().Add().NFe().infNFe.ID = "NFe" + chave;
  const fs::path pasta = raiz.Path() / "gerados";
  fs::create_directories(pasta);
  m->FiscNFe1->Configuracoes().Arquivos().SetPathSalvar(pasta.string() + "/");
  for (const char* sufixo : {"-ped-sit.xml", "-sit.xml", "-nfe.xml"}) std::ofstream(pasta / (chave + sufixo)) << "<x/>";
  vendas::Chama(vendas::Slots().ApagarConsultasSituacaoNFe);
  EXPECT_FALSE(fs::exists(pasta / (chave + "-ped-sit.xml")));
  EXPECT_FALSE(fs::exists(pasta / (chave + "-sit.xml")));
  EXPECT_TRUE(fs::exists(pasta / (chave + "-nfe.xml")));  // the authorised document stays
  delete MD_Comum;
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo::invoicing
