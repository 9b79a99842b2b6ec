// Folders of the settings spelled the Windows way ("C:\Quinvo\...") are
// written below the program's root folder.
#include "nfe/testing/sefaz_fixture.h"
#include "platform/os/paths.h"

namespace quinvo::nfe::test {

class PastasWindows : public SefazBase {
 protected:
  // The root folder is set outside the component, so it is reset after each test and the next one
  // does not inherit it.
  void TearDown() override { paths::ResetRoot(); }
};

TEST_F(PastasWindows, DocumentsEventsAndVoidingsLandUnderTheRootFolder) {
  const fs::path raiz = docs_ / "raiz";
  // Set before the folders are configured and used. From here C:\Quinvo\XMLNFe\NFe stands for
  // raiz/XMLNFe/NFe: drive and first folder give way to the root.
  paths::SetRoot(raiz);
  fs::path schemas = PastaSchemas("win", {"nfe/v4_0", "nfe_evento_generico/v1_0", "nfe_evento_cce/v1_0"});
  auto& a = nfe_->Configuracoes().Arquivos();
  a.SetPathSchemas(schemas.string());
  a.SetPathSalvar("C:\\Quinvo\\XMLNFe\\WS");
  a.PathNFe = "C:\\Quinvo\\XMLNFe\\NFe";
  a.PathEvento = "C:\\Quinvo\\XMLNFe\\Eventos";
  a.PathInu = "C:\\Quinvo\\XMLNFe\\Inu";
  a.AdicionarLiteral = true;

  Cenario(R"({"autorizacao": "100"})");
  NotaFiscal& n = NovaNota(601);
  ASSERT_TRUE(nfe_->Enviar("40", false, true, false));
  ASSERT_TRUE(n.Confirmada());
  const std::string chave = n.NumID();

  auto& ev = nfe_->EventoNFe().Evento.New().InfEvento;
  ev.chNFe = chave;
  ev.CNPJ = "11222333000181";
  ev.tpEvento = dfe::teCCe;
  ev.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 0);
  ev.detEvento.xCorrecao = "Endereco de entrega: Rua das Palmeiras, 45";
  ASSERT_TRUE(nfe_->EnviarEvento(41));
  ASSERT_TRUE(nfe_->Inutilizar("11222333000181", "SALTO NA NUMERACAO", 2026, 1, 700, 702));

  auto arquivos = Arquivos(raiz / "XMLNFe");
  // True when a listed path starts with the folder and ends with the given text. The size check
  // comes first because the subtraction is unsigned and would wrap for a shorter name.
  auto tem = [&](const std::string& pasta, const std::string& fim) {
    for (const auto& f : arquivos)
      if (f.rfind(pasta, 0) == 0 && f.size() >= fim.size() && f.compare(f.size() - fim.size(), fim.size(), fim) == 0)
        return true;
    return false;
  };
  EXPECT_TRUE(tem("NFe/", chave + "-nfe.xml"));
  EXPECT_TRUE(tem("Eventos/", "-procEventoNFe.xml"));
  EXPECT_TRUE(tem("Inu/", "-procInutNFe.xml"));
  EXPECT_TRUE(tem("WS/", "40-env-lot.xml"));
  // The stored name goes through Resolve before it is opened, as it may still be spelled the
  // Windows way.
  EXPECT_NE(Ler(paths::Resolve(n.NomeArq)).find("<nfeProc"), std::string::npos);
  EXPECT_TRUE(fs::exists(paths::Resolve(nfe_->EventoNFe().Evento.Items(0).RetInfEvento.NomeArquivo)));
  // Where a backslash is an ordinary character in file names, an unresolved path would create an
  // entry starting with C: in the working folder.
  for (auto& e : fs::directory_iterator(fs::current_path()))
    EXPECT_NE(e.path().filename().string().rfind("C:", 0), 0u) << e.path();
}

}  // namespace quinvo::nfe::test
