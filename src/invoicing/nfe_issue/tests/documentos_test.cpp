// Whole documents of sale fixtures, built, signed with the test company's
// certificate and validated against the published schema; each is kept in
// test-output/nfe-issue with the test CA for outside checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/tabledata/testing/test_database.h"
#include "invoicing/nfe_issue/data/venda_do_assistente.h"
#include "invoicing/nfe_issue/gerar_nfe.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/crypto/cert_store.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing {
namespace {

namespace fs = std::filesystem;
using test::Empresa;
using test::Item;

fs::path Saida() { return quinvo::test_output::Folder("nfe-issue"); }

struct Documentos : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-documentos-nfe"};
  nfe::TFiscNFe comp;
  void SetUp() override {
    QUINVO_SKIP_WITHOUT_SCHEMAS();
    nfe::test::UseStateTimeZones();
    paths::SetRoot(raiz.Path());
    test::PreparaCertificado(comp);
    comp.Configuracoes().Arquivos().SetPathSchemas((schema_sets::Folder() / "nfe" / "v4_0").string());
    crypto::testing::WriteFile(Saida() / "ca.pem", crypto::testing::TestPki::Shared().ca_pem());
  }
  void TearDown() override { paths::ResetRoot(); }

  // Builds, signs, validates and keeps the document; returns its XML.
  // A copy of the published schema set with declarations inserted before
  // the given texts, as a later package of the layout has them.
  fs::path SetPosterior(const std::string& nome, const std::vector<std::pair<std::string, std::string>>& insercoes) {
    const fs::path pasta = raiz.Path() / nome;
    fs::create_directories(pasta);
    for (const auto& e : fs::directory_iterator(schema_sets::Folder() / "nfe" / "v4_0"))
      fs::copy_file(e.path(), pasta / e.path().filename());
    std::ifstream in(pasta / "leiauteNFe_v4.00.xsd", std::ios::binary);
    std::string xsd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    for (const auto& [antes, declaracao] : insercoes) {
      const size_t p = xsd.find(antes);
      EXPECT_NE(p, std::string::npos) << antes;
      if (p != std::string::npos) xsd.insert(p, declaracao);
    }
    std::ofstream(pasta / "leiauteNFe_v4.00.xsd", std::ios::binary) << xsd;
    return pasta;
  }
  std::string Emite(VendaNFe& v, const std::string& nome, bool reforma = false) {
    auto r = reforma ? GerarXMLNFeRT(v, comp) : GerarXMLNFe(v, comp);
    EXPECT_TRUE(r.Gerada) << r.Mensagem;
    auto& nota = comp.NotasFiscais().Items(0);
    comp.NotasFiscais().Assinar();
    try {
      comp.NotasFiscais().Validar();
    } catch (const std::exception& e) {
      ADD_FAILURE() << nome << ": " << e.what();
    }
    std::string xml = nota.XMLAssinado();
    std::ofstream(Saida() / (nome + ".xml"), std::ios::binary) << xml;
    EXPECT_TRUE(nota.VerificarAssinatura()) << nome;
    return xml;
  }
};

TEST_F(Documentos, RichSale) {
  Empresa e;
  VendaNFe v = test::Venda(e);
  v.Finalidade = "4-DEV. MERCADORIA";
  v.TipoCalculo = VendaNFe::Calculo::SubstituicaoTributaria;
  v.Importacao = true;
  v.Itens.push_back(Item(7, 3, 12.5, "010"));
  auto& livre = v.Itens.back();
  livre.CodProduto = "LANCLIVRE-0007";
  livre.CodBarras.clear();
  livre.BaseICMSST = 50;
  livre.AliquotaICMSST = 18;
  livre.ValorICMSST = 2.25;
  livre.ChaveAcessoDFeRef = "35260311222333000181550010000000011000000010";
  livre.ItemDFeRef = 1;
  v.Itens.push_back(Item(8, 100, 5.9));
  auto& comb = v.Itens.back();
  comb.CFOP = "5.656";
  comb.NCM = "2710.19.21";
  comb.Unidade = "L";
  for (auto& it : v.Itens) {
    it.NumDoc_Imp = "2612345678";
    it.DataDoc_Imp = "01/03/2026";
    it.LocalDesemb_Imp = "SANTOS";
    it.UFDesemb_Imp = "SP";
    it.DataDesemb_Imp = "03/03/2026";
    it.ViaTransporte_Imp = "1-MARÍTIMA";
    it.FormaImportacao_Imp = "1-CONTA PRÓPRIA";
    it.CodExportador_Imp = "EXP01";
    it.ValorII_Imp = 1.5;
    if (it.ChaveAcessoDFeRef.empty()) {
      it.ChaveAcessoDFeRef = livre.ChaveAcessoDFeRef;
      it.ItemDFeRef = 2;
    }
  }
  v.PerguntaDoisCampos = [](const std::string&, const std::string&, const std::string&) {
    return std::optional<std::pair<std::string, std::string>>({"820101034", "OLEO DIESEL B S10"});
  };
  v.Parcelas = {{"1", "10/04/2026", "300,00"}, {"2", "10/05/2026", "327,50"}};
  v.FormaPagamento = "15-BOLETO BANCÁRIO";
  v.Transportadora = "RETIRA";
  v.Especie = "CAIXA(S)";
  v.Quantidade = "3";
  v.PesoBruto = "12,5";
  v.ValorTotalNF = "627,50";
  v.DadosAdicionaisA = "Devolução parcial";
  std::string xml = Emite(v, "rica");
  EXPECT_NE(xml.find("<cProd>7</cProd>"), std::string::npos);
  EXPECT_NE(xml.find("<nDI>2612345678</nDI>"), std::string::npos);
  EXPECT_NE(xml.find("<cProdANP>820101034</cProdANP>"), std::string::npos);
  EXPECT_NE(xml.find("<finNFe>4</finNFe>"), std::string::npos);
}

TEST_F(Documentos, AbroadAndConsumer) {
  VendaNFe v = test::Venda();
  v.Cliente.UF_NF = "EX";
  v.Cliente.IndInscEstadual = "9-NÃO CONTRIBUINTE";
  v.Cliente.Tipo.clear();
  v.Cliente.Cep_NF.clear();
  v.Exportacao = true;
  v.Pais = "02496 ESTADOS UNIDOS";
  v.UFEmbarque = "SP";
  v.LocalEmbarque = "PORTO DE SANTOS";
  for (auto& it : v.Itens) it.CFOP = "7.101";
  v.NatOperacao = [](const std::string&) { return "EXPORTACAO"; };
  std::string xml = Emite(v, "exterior");
  EXPECT_NE(xml.find("<idEstrangeiro>00000000000000000000</idEstrangeiro>"), std::string::npos);
  EXPECT_NE(xml.find("<xMun>EXTERIOR</xMun>"), std::string::npos);

  v = test::Venda();
  v.Cliente.UF_NF = "RJ";
  v.Cliente.Tipo = "F";
  v.Cliente.CPF_CNPJ = "123.456.789-09";
  v.Cliente.IndInscEstadual = "9-NÃO CONTRIBUINTE";
  v.Cliente.InscEstadual.clear();
  v.TipoCalculo = VendaNFe::Calculo::ConsumidorFinal;
  v.ValorICMS = "24,00";
  for (auto& it : v.Itens) {
    it.CFOP = "6.108";
    it.AliquotaICMSVenda = 12;
    it.ValorICMSVenda = it.ValorTotalItem * 0.12;
  }
  // The destination's internal rate from the client state's row (setting 21 "Sim").
  tabledata::BancoTeste banco({"TabelaICMS"});
  banco.Executa("INSERT INTO TabelaICMS (UF, RJA) VALUES ('RJ', 20)");
  v.TextoCustomizacao = test::Customizacao(21, "Sim");
  LigaConsultasFiscais(v, banco.Conexao());
  v.Pergunta = [](const std::string&, const std::string&) { return std::optional<std::string>("2"); };
  v.IBPT = [](const std::string&) { return std::optional<AliquotasIBPT>(AliquotasIBPT{18, 13.45, 15.45}); };
  v.NatOperacao = [](const std::string&) { return "VENDA A CONSUMIDOR FINAL"; };
  xml = Emite(v, "consumidor-final");
  EXPECT_NE(xml.find("<ICMSUFDest>"), std::string::npos);
  EXPECT_NE(xml.find("<indFinal>1</indFinal>"), std::string::npos);
}

// From 26/10/2026 in homologation the items carry their values (vItem,
// vNFTot); their liquid values go in only when the schema set in use
// declares them: the published set predates them and a document that
// carries them is refused by it.
TEST_F(Documentos, LiquidValuesFollowTheSchemaSetInUse) {
  // The published set with the three elements declared where a later
  // package puts them.
  const fs::path posterior = SetPosterior(
      "schemas-posteriores",
      {{"<xs:element name=\"cEANTrib\">", "<xs:element name=\"vUnComLiq\" type=\"TDec_1110v\" minOccurs=\"0\"/>"
                                          "<xs:element name=\"vProdLiq\" type=\"TDec_1302\" minOccurs=\"0\"/>"},
       {"<xs:element name=\"ICMSTot\">", "<xs:element name=\"vProdLiqTot\" type=\"TDec_1302\" minOccurs=\"0\"/>"}});
  struct Caso {
    const char* nome;
    fs::path schemas;
    bool liquidos;
  };
  for (const Caso& c : {Caso{"publicado", schema_sets::Folder() / "nfe" / "v4_0", false},
                        Caso{"posterior", posterior, true}}) {
    SCOPED_TRACE(c.nome);
    comp.Configuracoes().Arquivos().SetPathSchemas(c.schemas.string());
    VendaNFe v = test::Venda();
    v.Agora = EncodeDateTime(2026, 12, 31, 10, 20, 30);
    const std::string xml = Emite(v, std::string("valores-liquidos-") + c.nome);
    EXPECT_NE(xml.find("<vItem>"), std::string::npos);
    EXPECT_NE(xml.find("<vNFTot>"), std::string::npos);
    for (const char* elemento : {"<vUnComLiq>", "<vProdLiq>", "<vProdLiqTot>"})
      EXPECT_EQ(xml.find(elemento) != std::string::npos, c.liquidos) << elemento;
  }
}

// A Simples Nacional item's activity code goes in only when the schema set
// in use declares it: the published set does not, and refuses a document
// that carries it. The code is the whole text read as a number: a
// description or a blank after it leaves the element out.
TEST_F(Documentos, ActivityCodeFollowsTheSchemaSetInUse) {
  const fs::path posterior = SetPosterior(
      "schemas-atividade", {{"<xs:element name=\"indBemMovelUsado\" minOccurs=\"0\">",
                             "<xs:element name=\"cAtivSN\" type=\"TString\" minOccurs=\"0\"/>"}});
  struct Caso {
    const char* nome;
    fs::path schemas;
    const char* texto;
    bool atividade;
  };
  const fs::path publicado = schema_sets::Folder() / "nfe" / "v4_0";
  for (const Caso& c : {Caso{"publicado", publicado, "90", false}, Caso{"posterior", posterior, "90", true},
                        Caso{"brancos antes", posterior, " 90", true},
                        Caso{"com descrição", posterior, "90-OPERAÇÕES NÃO TRIBUTÁVEIS", false},
                        Caso{"branco depois", posterior, "90 ", false}}) {
    SCOPED_TRACE(c.nome);
    comp.Configuracoes().Arquivos().SetPathSchemas(c.schemas.string());
    VendaNFe v = test::Venda();
    v.Agora = EncodeDateTime(2027, 1, 4, 10, 20, 30);
    v.CRT = 1;
    for (auto& it : v.Itens) {
      it.CodSitTrib = "0102";
      IBSCBSItemNFe w;
      w.CST = "000";
      w.cClassTrib = "000001";
      w.gIBSUF_pIBSUF = 0.05;
      w.gCBS_pCBS = 10.5;
      w.cAtivSN = c.texto;
      it.IBSCBS = w;
    }
    const std::string xml = Emite(v, std::string("atividade-simples-") + c.nome, true);
    EXPECT_EQ(xml.find("<cAtivSN>90</cAtivSN>") != std::string::npos, c.atividade) << xml.substr(0, 2000);
  }
}

TEST_F(Documentos, TaxReformSale) {
  VendaNFe v = test::Venda();
  v.Agora = EncodeDateTime(2026, 3, 10, 10, 20, 30);
  for (auto& it : v.Itens) {
    IBSCBSItemNFe w;
    w.CST = "000-TRIBUTAÇÃO INTEGRAL";
    w.cClassTrib = "000001";
    w.gIBSUF_pIBSUF = 0.1;
    w.gCBS_pCBS = 0.9;
    it.IBSCBS = w;
  }
  std::string xml = Emite(v, "reforma", true);
  EXPECT_NE(xml.find("<IBSCBS>"), std::string::npos);
  EXPECT_NE(xml.find("<IBSCBSTot>"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::invoicing
