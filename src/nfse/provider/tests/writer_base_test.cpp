// The writer base's consolidation of the service items into the service
// description: the three text forms, the untouched description without
// items, and the JSON form read back by the reader base.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/component/provider_manager.h"
#include "nfse/provider/writer_base.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/testing/reference_data.h"
#include "platform/os/paths.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

class TProvedorBase : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  std::string NomeClasse() const override { return "TFiscNFSeProviderGiss204"; }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo) override { return nullptr; }
};

class TEscritorBase : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override { return true; }
};

class TLeitorBase : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  using TNFSeRClass::CarregarParamsTab;
  bool LerXml() override { return false; }
};

// A layout that forgot to write or read its document.
class TEscritorSemLayout : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
};

class TLeitorSemLayout : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
};

class NFSeWriterBase : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = NovoComponente("[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=Giss\nVersao=2.04\n[Giss]\nVersao=2.04\n",
                        Saida() / "writer-base" / std::to_string(::getpid()), Saida() / "ca.pem");
    c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    p_ = TFiscNFSeXProvider::Criar<TProvedorBase>(*c_);
    ASSERT_NE(p_, nullptr);
    n_.Servico.Discriminacao = "antes";
    auto& a = n_.Servico.ItemServico.New();
    a.Descricao = "Consultoria";
    a.ItemListaServico = "01.07";
    a.Quantidade = 2;
    a.ValorUnitario = 10.5;
    a.ValorTotal = 21;
    a.BaseCalculo = 21;
    a.Aliquota = 2.5;
    a.DescontoIncondicionado = 0.25;
    auto& b = n_.Servico.ItemServico.New();
    b.Descricao = "Suporte \"24h\" \\ remoto";
    b.ItemListaServico = "14.01";
    b.Quantidade = 1;
    b.ValorUnitario = 100;
    b.ValorTotal = 100;
    b.BaseCalculo = 90;
    b.Aliquota = 5;
  }
  std::string Consolidar(TFormatoDiscriminacao formato, char decimal = '.') {
    TEscritorBase w(n_, *p_);
    w.FormatoDiscriminacao = formato;
    w.Opcoes().SetDecimalChar(decimal);
    w.ConsolidarServicos();
    return n_.Servico.Discriminacao;
  }
  std::unique_ptr<TFiscNFSeX> c_;
  IFiscNFSeXProviderPtr p_;  // the base under test, the component its owner
  TNFSe n_;
};

TEST_F(NFSeWriterBase, ConsolidatedFormsOfTheItems) {
  p_->ConfigGeral().QuebradeLinha = "|";
  EXPECT_EQ(Consolidar(fdConsolidado), "|Consultoria|Suporte \"24h\" \\ remoto");
  EXPECT_EQ(Consolidar(fdTabulado, ','),
            "{[[Descricao=Consultoria][ItemServico=01.07][Quantidade=2][ValorUnitario=10,5][ValorServico=21]"
            "[ValorBaseCalculo=21][Aliquota=2,5][DescontoIncondicionado=0,25]]"
            "[[Descricao=Suporte \"24h\" \\ remoto][ItemServico=14.01][Quantidade=1][ValorUnitario=100]"
            "[ValorServico=100][ValorBaseCalculo=90][Aliquota=5][DescontoIncondicionado=0]]}");
  EXPECT_NE(Consolidar(fdTabulado).find("[ValorUnitario=10.5]"), std::string::npos);
}

TEST_F(NFSeWriterBase, WithoutItemsTheDescriptionStays) {
  n_.Servico.ItemServico.Clear();
  for (auto f : {fdConsolidado, fdTabulado, fdJson}) EXPECT_EQ(Consolidar(f), "antes");
}

// Quotes and backslashes in a description must not break the array: it is
// JSON a reader parses, and the reader base rebuilds the same items.
TEST_F(NFSeWriterBase, JsonFormIsValidAndReadsBack) {
  const std::string texto = Consolidar(fdJson, ',');
  const auto j = nlohmann::json::parse(texto);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[1]["Descricao"], "Suporte \"24h\" \\ remoto");
  EXPECT_EQ(j[0]["ValorUnitario"], 10.5);
  EXPECT_FALSE(j[0].contains("DescontoIncondicionado"));
  TNFSe lida;
  TLeitorBase r(lida, *p_);
  ASSERT_TRUE(r.LerDiscriminacao(texto));
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(lida.Servico.ItemServico[1].Descricao, "Suporte \"24h\" \\ remoto");
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico[0].ValorUnitario, 10.5);
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico[1].BaseCalculo, 90);
  // The INSS base of an item read back is its calculation base.
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico[1].ValorBCINSS, 90);
}

// With the external table switched on in the settings, the description of
// a service code comes from "TabServicos.txt" next to the program: the
// first line holding the code, without it.
TEST_F(NFSeWriterBase, ExternalServiceTableWhenTheSettingsAskForIt) {
  const auto pasta = Saida() / "writer-base-tab" / std::to_string(::getpid());
  std::filesystem::create_directories(pasta);
  {
    std::ofstream f(pasta / "TabServicos.txt", std::ios::binary);
    f << "; tabela propria\r\n0107 Suporte t\xe9" "cnico\r\n0107 segunda linha\r\n";
  }
  paths::SetRoot(pasta);
  // The switch reaches the component's provider when the settings change.
  ASSERT_NE(c_->Provider(), nullptr);
  TEscritorBase w(n_, *c_->Provider());
  const std::string daReferencia = w.ObterDescricaoServico("01.07");
  c_->Configuracoes().Arquivos().SetTabServicosExt(true);
  EXPECT_EQ(w.ObterDescricaoServico("01.07"), "Suporte técnico");
  EXPECT_EQ(w.ObterDescricaoServico("99.99"), "");
  // The reader takes the same table.
  TNFSe lida;
  TLeitorBase r(lida, *c_->Provider());
  EXPECT_EQ(r.ObterDescricaoServico("01.07"), "Suporte técnico");
  c_->Configuracoes().Arquivos().SetTabServicosExt(false);
  EXPECT_EQ(w.ObterDescricaoServico("01.07"), daReferencia);
  paths::ResetRoot();
}

TEST_F(NFSeWriterBase, IdentifiersFileNameAndMunicipality) {
  TEscritorBase w(n_, *p_);
  n_.IdentificacaoRps.Numero = "RPS-15";
  n_.IdentificacaoRps.Serie = "A";
  w.DefinirIDRps();
  EXPECT_EQ(n_.InfID.ID, "Rps_15A");
  EXPECT_EQ(w.ObterNomeArquivo(), "15A.xml");
  w.DefinirIDDeclaracao();
  EXPECT_EQ(n_.InfID.ID, "Dec_15A");
  n_.IdentificacaoRps.Numero = "5";
  w.DefinirIDRps();
  EXPECT_EQ(w.ObterNomeArquivo(), ".xml");
  w.IniParams = &c_->Configuracoes().Geral().IniParams();
  std::string uf;
  EXPECT_EQ(w.ObterNomeMunicipio(3550308, uf), "Sao Paulo");
  EXPECT_EQ(uf, "SP");
  EXPECT_EQ(w.ObterNomeMunicipio(1234567, uf), "");
  EXPECT_EQ(uf, "");
}

// The provider's own table file named in the settings, saved in the Windows
// code page, gives its descriptions with their accents.
TEST_F(NFSeWriterBase, ServiceTableFileOfTheSettingsInTheWindowsCodePage) {
  const auto pasta = Saida() / "writer-base-ini" / std::to_string(::getpid());
  std::filesystem::create_directories(pasta);
  const auto arq = pasta / "servicos.ini";
  {
    std::ofstream f(arq, std::ios::binary);
    f << "[0107]\r\nDescricao=Suporte t\xe9" "cnico\r\n";
  }
  c_->Configuracoes().Arquivos().SetIniTabServicos(arq.string());
  c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
  p_ = TFiscNFSeXProvider::Criar<TProvedorBase>(*c_);
  ASSERT_NE(p_, nullptr);
  TEscritorBase w(n_, *p_);
  // Nothing before the table is loaded, as the writers load it first.
  EXPECT_EQ(w.ObterDescricaoServico("01.07"), "");
  w.CarregarParamsTab(true);
  EXPECT_EQ(w.ObterDescricaoServico("01.07"), "Suporte técnico");
  EXPECT_EQ(w.ObterDescricaoServico("0199"), "");
  // A table the caller gives goes before the file, and a change to it counts
  // at the next lookup.
  TEscritorBase proprio(n_, *p_);
  proprio.ParamsTabW = "[0107]\r\nDescricao=Minha tabela\r\n";
  EXPECT_EQ(proprio.ObterDescricaoServico("01.07"), "Minha tabela");
  proprio.ParamsTabW = "[0107]\r\nDescricao=Outra\r\n";
  EXPECT_EQ(proprio.ObterDescricaoServico("01.07"), "Outra");
}


// An empty table file named in the settings: the reader reads that file and
// finds no description; the writer, given no text, keeps the reference lists.
TEST_F(NFSeWriterBase, AnEmptyServiceTableFileEmptiesTheReadersTableOnly) {
  QUINVO_SKIP_WITHOUT_DATA("servicos-lc116.tsv");
  const auto pasta = Saida() / "writer-base-ini-vazia" / std::to_string(::getpid());
  std::filesystem::create_directories(pasta);
  const auto arq = pasta / "servicos.ini";
  std::ofstream(arq, std::ios::binary).close();
  c_->Configuracoes().Arquivos().SetIniTabServicos(" " + arq.string() + " ");
  c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
  p_ = TFiscNFSeXProvider::Criar<TProvedorBase>(*c_);
  ASSERT_NE(p_, nullptr);
  TLeitorBase r(n_, *p_);
  r.CarregarParamsTab(true);
  EXPECT_EQ(r.ObterDescricaoServico("01.01"), "");
  EXPECT_EQ(r.NormatizarItemListaServico("10101"), "10.10");
  TEscritorBase w(n_, *p_);
  w.CarregarParamsTab(true);
  EXPECT_EQ(w.ObterDescricaoServico("01.01"), "Análise e desenvolvimento de sistemas.");
  // Without the file the reader has the reference lists too.
  std::filesystem::remove(arq);
  TLeitorBase sem(n_, *p_);
  sem.CarregarParamsTab(true);
  EXPECT_EQ(sem.ObterDescricaoServico("01.01"), "Análise e desenvolvimento de sistemas.");
}

TEST_F(NFSeWriterBase, ABaseWithoutItsLayoutNamesTheClassThatLacksIt) {
  TEscritorSemLayout w(n_, *p_);
  try {
    w.GerarXml();
    FAIL() << "no raise";
  } catch (const EFiscNFSeException& e) {
    EXPECT_STREQ(e.what(), "TEscritorSemLayout.GerarXml, não implementado");
  }
  TLeitorSemLayout r(n_, *p_);
  try {
    r.LerXml();
    FAIL() << "no raise";
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_STREQ(e.what(), "TLeitorSemLayout.LerXml, não implementado");
  }
}

TEST(NFSeReaderBase, AnNFSeIsKnownByItsClosingTagWithoutTheStandardPrefixes) {
  const struct {
    const char* xml;
    bool nfse;
  } casos[] = {
      {"<ns2:InfNfse Id=\"1\"><Numero>1</Numero></ns2:InfNfse>", true},
      {"<CompNfse><NFSE:IDENTIFICACAONFSE/></nfse:IdentificacaoNfse>", true},
      {"<Rps><InfRps Id=\"R1\"/></Rps>", false},
      // A prefix outside the standard ones stays and the tag is not matched.
      {"<x:InfNfse></x:InfNfse>", false},
  };
  for (const auto& c : casos) EXPECT_EQ(TNFSeRClass::DefinirTipoXml(c.xml), c.nfse) << c.xml;
}

// A note read without a link takes the provider's pattern, whose %ID% is the
// identifier of the NFS-e read, not the RPS group's.
TEST(NFSeReaderLink, ThePatternTakesTheNFSeIdentifierOfTheNoteRead) {
  auto c = NovoComponente("[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=Giss\nVersao=2.04\n"
                          "HomLinkURL=https://nota.example/v?id=%ID%&n=%NumeroNFSe%&c=%Cnpj%\n[Giss]\nVersao=2.04\n",
                          Saida() / "reader-link" / std::to_string(::getpid()), Saida() / "ca.pem");
  c->Configuracoes().Geral().SetCodigoMunicipio(3550308);
  auto p = TFiscNFSeXProvider::Criar<TProvedorBase>(*c);
  ASSERT_NE(p, nullptr);
  const std::string xml =
      "<CompNfse><Nfse><InfNfse Id=\"NFS77\"><Numero>77</Numero><CodigoVerificacao>AB</CodigoVerificacao>"
      "<PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
      "</IdentificacaoPrestador></PrestadorServico></InfNfse></Nfse></CompNfse>";
  // The note as it was sent: its RPS group's identifier already defined.
  TNFSe n;
  n.InfID.ID = "Rps_12A";
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(p->LerXML(xml, n, tipo, tratado));
  EXPECT_EQ(n.Link, "https://nota.example/v?id=NFS77&n=77&c=11222333000181");
}

}  // namespace
}  // namespace quinvo::nfse
