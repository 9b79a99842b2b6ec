// The wizard's sale as the build reads it: the staged items with their
// tax-reform rows from the work database and the lookups on the company
// database.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/company/company_settings.h"
#include "core/company/testing/company_row.h"
#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "invoicing/nfe_issue/data/venda_do_assistente.h"
#include "invoicing/nfe_issue/gerar_nfe.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/vendas_comum.h"
#include "sales/items/forms/aliquota_form.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::invoicing {
namespace {

struct Assistente : md_testing::BancoDoModulo {
  std::unique_ptr<TMD_SQLite> trabalho;
  void SetUp() override {
    std::filesystem::create_directories(paths::Resolve("C:\\Quinvo\\TMP"));
    trabalho = std::make_unique<TMD_SQLite>();
    MD_SQLite = trabalho.get();
    vendas::VendaAtual.NumeroDocumentoVenda = "321";
    company_testing::GravaECarregaEmpresa(*MD->ZConnection1);
  }
  void TearDown() override {
    MD_SQLite = nullptr;
    trabalho.reset();
  }
  // Item 1 "P1" of group "01".
  static vendas::ItemVendaTMP ItemP1(const std::string& cst = "000", const std::string& cfop = "5.102") {
    vendas::ItemVendaTMP l;
    l.NumeroLanc = 1;
    l.CodGrupo = "01";
    l.CodProduto = "P1";
    l.CodSitTrib = cst;
    l.CFOP = cfop;
    return l;
  }
  void ExecutaTrabalho(const std::string& sql) {
    db::Query q(nullptr);
    q.SetConnection(trabalho->FDConnection1);
    q.SQL = sql;
    q.ExecSQL();
  }
};

TEST_F(Assistente, ItemsWithTheirTaxReformRowsAndTheLookups) {
  vendas::ItemVendaTMP l = ItemP1();
  l.Descricao = "Parafuso";
  l.Quantidade = 2;
  l.ValorUnitItem = 5;
  l.ValorTotalItem = 10;
  l.DataDoc_Imp = Date{2026, 3, 1};
  trabalho->TbVendasItensTMP->Open();
  vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, l);
  ExecutaTrabalho(
      "INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto, CST, cClassTrib, gIBSUF_pIBSUF, cAtivSN) "
      "VALUES (1, '01', 'P1', '000', '000001', 0.1, '01')");
  // The firm's own registry: one nature, in place of the list a new database brings.
  Executa("DELETE FROM NatOperacao");
  Executa("INSERT INTO NatOperacao (CodFiscalOP, NatOperacao) VALUES ('5.102', 'VENDA DE MERCADORIA')");

  VendaNFe v = VendaDoAssistente();
  EXPECT_EQ(v.NumeroDocumentoVenda, "321");
  ASSERT_EQ(v.Itens.size(), 1u);
  EXPECT_EQ(v.Itens[0].CodProduto, "P1");
  EXPECT_DOUBLE_EQ(v.Itens[0].ValorTotalItem, 10.0);
  EXPECT_EQ(v.Itens[0].DataDoc_Imp, "01/03/2026");
  ASSERT_TRUE(v.Itens[0].IBSCBS.has_value());
  EXPECT_EQ(v.Itens[0].IBSCBS->cClassTrib, "000001");
  EXPECT_DOUBLE_EQ(v.Itens[0].IBSCBS->gIBSUF_pIBSUF, 0.1);
  EXPECT_FALSE(v.Itens[0].IS.has_value());
  EXPECT_FALSE(v.Itens[0].DIFALCST00.has_value());
  EXPECT_EQ(v.NatOperacao("5.102"), "VENDA DE MERCADORIA");
  EXPECT_EQ(v.NatOperacao("6.102"), "");
  EXPECT_FALSE(v.NumeroNFeEmUso("321"));
  EXPECT_FALSE(v.IBPT("73181500").has_value());
}

// The ICMS the build computes for an item goes back into its staged row.
TEST_F(Assistente, TheIcmsTheBuildComputesGoesBackIntoTheStagedRow) {
  ExecutaTrabalho("DELETE FROM VendasItensTMP");
  vendas::ItemVendaTMP l = ItemP1("0900", "5.202");
  l.ValorICMSVenda = 0;
  trabalho->TbVendasItensTMP->Open();
  vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, l);
  l.NumeroLanc = 2;
  vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, l);
  VendaNFe v = VendaDoAssistente();
  ASSERT_TRUE(v.GravarValorICMSVenda);
  ItemVendaNFe it = v.Itens.at(1);
  it.ValorICMSVenda = 12.34;
  v.GravarValorICMSVenda(it);
  auto linhas = vendas::LerItensTMP(*trabalho->FDConnection1);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_DOUBLE_EQ(linhas[0].ValorICMSVenda, 0.0);
  EXPECT_DOUBLE_EQ(linhas[1].ValorICMSVenda, 12.34);
  ExecutaTrabalho("DELETE FROM VendasItensTMP");
}

// A Simples Nacional issuer's three-character code gets its origin digit in
// the staged row itself when the NF-e is built, so the sale is posted with
// the code the NF-e carries; a four-character code stays as it is.
TEST_F(Assistente, TheBuildWritesTheSimplesCodeWithItsOriginBackIntoTheStagedRow) {
  ui::testing::ScriptedDialogs s;
  s.OnUnexpected = [](const std::string&) {};
  company_testing::GravaECarregaEmpresa(*MD->ZConnection1, "RegimeTributario = '1 - SIMPLES NACIONAL'");
  ExecutaTrabalho("DELETE FROM VendasItensTMP");
  trabalho->TbVendasItensTMP->Open();
  int lanc = 0;
  for (const char* cod : {"101", "3102"}) {
    vendas::ItemVendaTMP l;
    l.NumeroLanc = ++lanc;
    l.CodGrupo = "01";
    l.CodProduto = "P" + std::to_string(lanc);
    l.CodSitTrib = cod;
    l.CFOP = "5.102";
    vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, l);
  }
  VendaNFe v = VendaDoAssistente();
  v.Finalidade = "1-NFE NORMAL";  // as the issue page hands it
  nfe::TFiscNFe comp;
  try {
    GerarXMLNFe(v, comp);
  } catch (const std::exception&) {
    // What the later steps need of a real sale is not staged here.
  }
  auto linhas = vendas::LerItensTMP(*trabalho->FDConnection1);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0].CodSitTrib, "0101");
  EXPECT_EQ(linhas[1].CodSitTrib, "3102");
  ExecutaTrabalho("DELETE FROM VendasItensTMP");
}

// The build classifies each item by its CFOP before its PIS and COFINS, as
// the sale does: what the sale holds afterwards is the last item's
// classification, whatever an earlier one left.
TEST_F(Assistente, TheBuildLeavesTheSaleWithTheLastItemsCFOPClassification) {
  ExecutaTrabalho("DELETE FROM VendasItensTMP");
  trabalho->TbVendasItensTMP->Open();
  vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, ItemP1("000", "5.102"));
  vendas::ItemVendaTMP bonificacao = ItemP1("000", "5.910");
  bonificacao.NumeroLanc = 2;
  bonificacao.CodProduto = "P2";
  vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, bonificacao);
  vendas::TelaVenda tela;
  tela.Cliente.LancamentoNotaFiscal = true;
  tela.Itens.GerarNotaFiscal = true;
  vendas::Slots().LerTelaVenda = [tela] { return tela; };
  // The nature of operation of two CFOPs is the one picked.
  ui::testing::ScriptedDialogs s;
  s.Modal<sales::TVendasSelecionarCFOPForm1>([](sales::TVendasSelecionarCFOPForm1& f) {
    f.ComboBox1->SetText("5.102");
    f.SetModalResult(ui::mrOk);
    f.Close();
  });
  vendas::VendaAtual.CFOPItemAtual = "5102";
  vendas::VendaAtual.CalcularPISCOFINSItem = "S";
  vendas::VendaAtual.CFOPSemFinanceiro = "N";
  VendaNFe v = VendaDoAssistente();
  v.Finalidade = "1-NFE NORMAL";
  nfe::TFiscNFe comp;
  try {
    GerarXMLNFe(v, comp);
  } catch (const std::exception&) {
    // What the later steps need of a real sale is not staged here.
  }
  vendas::Slots().LerTelaVenda = nullptr;
  ASSERT_EQ(comp.NotasFiscais().Count(), 1);
  ASSERT_EQ(comp.NotasFiscais().Items(0).NFe().Det.Count(), 2);
  EXPECT_EQ(vendas::VendaAtual.CFOPItemAtual, "5910");
  EXPECT_EQ(vendas::VendaAtual.CalcularPISCOFINSItem, "N");
  EXPECT_EQ(vendas::VendaAtual.CFOPSemFinanceiro, "S");
  OrigemChamada.clear();
  ExecutaTrabalho("DELETE FROM VendasItensTMP");
}

TEST_F(Assistente, TheCFOPOfSeveralIsPickedInItsDialog) {
  ui::testing::ScriptedDialogs s;
  // Three staged items of two CFOPs: the dialog lists each once.
  trabalho->TbVendasItensTMP->Open();
  int lanc = 0;
  for (const char* cfop : {"5.102", "5.405", "5.102"}) {
    vendas::ItemVendaTMP l;
    l.NumeroLanc = ++lanc;
    l.CodProduto = "P" + std::to_string(lanc);
    l.CFOP = cfop;
    vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, l);
  }
  s.Modal<sales::TVendasSelecionarCFOPForm1>([](sales::TVendasSelecionarCFOPForm1& f) {
    ASSERT_EQ(f.ComboBox1->Items().Count(), 2);
    EXPECT_EQ(f.ComboBox1->Items()[0] + " " + f.ComboBox1->Items()[1], "5.102 5.405");
    f.ComboBox1->SetText("5.405");
    f.SetModalResult(ui::mrOk);
    f.Close();
  });
  const VendaNFe v = VendaDoAssistente();
  ASSERT_TRUE(v.SelecionarCFOP);
  EXPECT_EQ(v.SelecionarCFOP(), "5.405");
  EXPECT_EQ(OrigemChamada, "VWS");
  OrigemChamada.clear();
  s.ExpectAllUsed();
}

// A public-body client's withholding row reaches the build; a client
// without a row withholds nothing.
TEST_F(Assistente, ThePublicBodyWithholdingRowOfTheClientIsRead) {
  Executa("INSERT INTO CadClientes (CodCliente, Nome, UF_NF, RetOrgaoPublico) VALUES (55, 'PREFEITURA', 'SP', true)");
  Executa(
      "INSERT INTO CadClientesRetPubl (ID, CodCliente, RetIRRF, AliqIRRF, BaseIRRF, ObsIRRF, RetCSRF, BaseCSRF, "
      "ObsCSRF, AliqPISRET, AliqCOFINSRET, AliqCSLLRET, ToggleFRETE, ToggleSEGURO, ToggleII, ToggleIPI, ToggleOUTROS, "
      "ToggleDESC) VALUES (1, 55, true, 1.2, 0, 'IRRF retido', true, 1, 'CSRF retida', 0.65, 3, 1, false, false, "
      "false, false, false, true)");
  auto cliente = [](int cod) {
    MD->ZQyCadClientes->Close();
    MD->ZQyCadClientes->SQL.SetText("SELECT * FROM CadClientes WHERE CodCliente = " + std::to_string(cod));
    MD->ZQyCadClientes->Open();
  };
  // What the build withholds with the queries the sale hands it, on an NF-e
  // of 1000 (products 1000, discount 100, freight 50).
  struct Retido {
    double irrf, pis, cofins, csll;
    std::string nota;
  };
  auto retido = [](const VendaNFe& v) {
    nfe::TFiscNFe comp;
    auto& t = comp.NotasFiscais().Add().NFe().Total.ICMSTot;
    t.vNF = 1000;
    t.vProd = 1000;
    t.vDesc = 100;
    t.vFrete = 50;
    retencao::AplicarRetencaoPublica(comp, v.ClienteRetencao, v.RetencaoPublica.get(), false);
    const nfe::TNFe& n = comp.NotasFiscais().Items(0).NFe();
    return Retido{n.Total.retTrib.vIRRF, n.Total.retTrib.vRetPIS, n.Total.retTrib.vRetCOFINS,
                  n.Total.retTrib.vRetCSLL, n.InfAdic.infAdFisco};
  };
  cliente(55);
  VendaNFe v = VendaDoAssistente();
  EXPECT_TRUE(v.Cliente.RetOrgaoPublico);
  // IRRF 1.2 % of the NF-e total; CSRF 0.65/3/1 % of the products less the
  // discount, the other parts switched off.
  const Retido r = retido(v);
  EXPECT_DOUBLE_EQ(r.irrf, 12.0);
  EXPECT_DOUBLE_EQ(r.pis, 5.85);
  EXPECT_DOUBLE_EQ(r.cofins, 27.0);
  EXPECT_DOUBLE_EQ(r.csll, 9.0);
  EXPECT_EQ(r.nota, "IRRF retido - Valor IRRF: R$ 12,00 CSRF retida - Valor PIS: R$ 5,85 - Valor COFINS: R$ 27,00 - "
                    "Valor CSLL: R$ 9,00");

  // Without a row the open query reads every column as off, 0 or empty
  // (not as the defaults): nothing is withheld.
  Executa("INSERT INTO CadClientes (CodCliente, Nome, UF_NF, RetOrgaoPublico) VALUES (56, 'CAMARA', 'SP', true)");
  cliente(56);
  const Retido semLinha = retido(VendaDoAssistente());
  EXPECT_DOUBLE_EQ(semLinha.irrf + semLinha.pis + semLinha.cofins + semLinha.csll, 0.0);
  EXPECT_EQ(semLinha.nota, "");
  // A base number the table does not know is the NF-e total.
  Executa("INSERT INTO CadClientesRetPubl (ID, CodCliente, RetIRRF, AliqIRRF, BaseIRRF) VALUES (2, 56, true, 1.5, 7)");
  EXPECT_DOUBLE_EQ(retido(VendaDoAssistente()).irrf, 15.0);
  MD->ZQyCadClientes->Close();
}

// The delivery place is the first CadClientesEnt row of the shown client;
// a client without one has none.
TEST_F(Assistente, TheDeliveryPlaceOfTheClientIsRead) {
  Executa("INSERT INTO CadClientes (CodCliente, Nome, UF_NF) VALUES (57, 'LOJA', 'SP')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, UF_NF) VALUES (58, 'OUTRA', 'SP')");
  Executa(
      "INSERT INTO CadClientesEnt (CodCliente, CPF_CNPJ, InscEstadual, Nome, UF, Cep, Endereco, Numero, Bairro, "
      "Cidade, CodMunicipio) VALUES (57, '11.444.777/0001-61', 'ISENTO', 'Depósito', 'SP', '01310100', 'Rua B', "
      "'5', 'Centro', 'Sao Paulo', 3550308)");
  auto cliente = [](int cod) {
    MD->ZQyCadClientes->Close();
    MD->ZQyCadClientes->SQL.SetText("SELECT * FROM CadClientes WHERE CodCliente = " + std::to_string(cod));
    MD->ZQyCadClientes->Open();
  };
  cliente(57);
  VendaNFe v = VendaDoAssistente();
  ASSERT_TRUE(v.Entrega.has_value());
  EXPECT_EQ(text::Trim(v.Entrega->CPF_CNPJ), "11.444.777/0001-61");
  EXPECT_EQ(text::Trim(v.Entrega->Nome), "Depósito");
  EXPECT_EQ(text::Trim(v.Entrega->Cep), "01310100");
  EXPECT_EQ(v.Entrega->CodMunicipio, "3550308");
  cliente(58);
  EXPECT_FALSE(VendaDoAssistente().Entrega.has_value());
  MD->ZQyCadClientes->Close();
}

// The carrier named in the sale is read from the carriers' registry.
TEST_F(Assistente, TheCarrierOfTheSaleIsReadFromTheRegistry) {
  Executa("INSERT INTO CadTransportadora (CodTransportadora, Nome, Tipo, CNPJ, InscEstadual, Endereco, Numero, "
          "Cidade, Estado) VALUES (7, 'RAPIDO SUL', 'J', '11.444.777/0001-61', '110042490114', 'Rua C', '9', "
          "'Sao Paulo', 'SP')");
  const VendaNFe v = VendaDoAssistente();
  ASSERT_TRUE(v.Transportadoras);
  const auto t = v.Transportadoras("RAPIDO SUL");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(text::Trim(t->CNPJ), "11.444.777/0001-61");
  EXPECT_EQ(text::Trim(t->Cidade), "Sao Paulo");
  EXPECT_FALSE(v.Transportadoras("OUTRA").has_value());
}

TEST_F(Assistente, TheDetailsPageReachesTheSale) {
  vendas::Slots().LerTelaVenda = [] {
    vendas::TelaVenda t;
    auto& d = t.DetalhesNFe;
    d.existe = true;
    d.IndPresenca = "2-OPERAÇÃO NÃO PRESENCIAL, PELA INTERNET";
    d.IndIntermediador = "1-OPERAÇÃO EM SITE OU PLATAFORMAS DE TERCEIROS";
    d.FormaPagamento = "17-PAGAMENTO INSTANTÂNEO PIX";
    d.tpEnteGov = "2-ESTADO ";
    d.perRedAliqGov = "10,5";
    d.tpOpEnteGov = "1-FORNECIMENTO ";
    d.Pais = "02496 ESTADOS UNIDOS";
    d.UFEmbarque = "SP";
    d.LocalEmbarque = "PORTO DE SANTOS";
    d.IdEstrangeiro = "P1234567";
    return t;
  };
  const VendaNFe v = VendaDoAssistente();
  vendas::Slots().LerTelaVenda = nullptr;
  EXPECT_EQ(v.IndPresenca, "2-OPERAÇÃO NÃO PRESENCIAL, PELA INTERNET");
  EXPECT_EQ(v.IndIntermediador, "1-OPERAÇÃO EM SITE OU PLATAFORMAS DE TERCEIROS");
  EXPECT_EQ(v.FormaPagamento, "17-PAGAMENTO INSTANTÂNEO PIX");
  EXPECT_EQ(v.tpEnteGov + v.perRedAliqGov + v.tpOpEnteGov, "2-ESTADO 10,51-FORNECIMENTO ");
  EXPECT_EQ(v.Pais, "02496 ESTADOS UNIDOS");
  EXPECT_EQ(v.UFEmbarque + "|" + v.LocalEmbarque + "|" + v.IdEstrangeiro, "SP|PORTO DE SANTOS|P1234567");
}

// The ST rate of a complement item without a rate of its own: the rate of
// the ST row the calculation page's grid stands on. With "Substituição
// Tributária" chosen the row of the item's rate is sought first and the
// grid's row stays when none has it.
TEST_F(Assistente, TheSTRateOfAComplementComesFromTheRowOfTheCalculationGrid) {
  for (const char* aliquota : {"18", "12"})
    ExecutaTrabalho(std::string("INSERT INTO VendasCalcSBTrib (NCM, AliquotaICMSVenda) VALUES ('73181500', ") +
                    aliquota + ")");
  db::Table& st = *trabalho->Tabela("VendasCalcSBTrib");
  bool substituicao = true;
  vendas::Slots().LerTelaVenda = [&substituicao] {
    vendas::TelaVenda t;
    t.CalculoNFe.existe = true;
    t.CalculoNFe.SubstituicaoTributaria = substituicao;
    return t;
  };
  st.Open();
  st.Last();  // the user's row in the grid
  VendaNFe v = VendaDoAssistente();
  ASSERT_TRUE(v.AliquotaCalcSBTrib);
  EXPECT_DOUBLE_EQ(v.AliquotaCalcSBTrib(0), 12);
  EXPECT_DOUBLE_EQ(v.AliquotaCalcSBTrib(18), 18);
  EXPECT_DOUBLE_EQ(v.AliquotaCalcSBTrib(0), 18);  // the row the last search found
  // Another calculation: the grid's row whatever the item's rate.
  substituicao = false;
  st.Last();
  v = VendaDoAssistente();
  EXPECT_DOUBLE_EQ(v.AliquotaCalcSBTrib(18), 12);
  // No rows: no rate.
  st.Close();
  ExecutaTrabalho("DELETE FROM VendasCalcSBTrib");
  EXPECT_DOUBLE_EQ(v.AliquotaCalcSBTrib(0), 0);
  vendas::Slots().LerTelaVenda = nullptr;
}

// A number already held by a stored sale stops the build with the sales'
// warning in its information box, naming the last NF-e of the environment.
TEST_F(Assistente, ANumberAlreadyStoredShowsTheSalesWarning) {
  vendas::RegistrarRotinasPostagem();
  company_testing::GravaECarregaEmpresa(*MD->ZConnection1, "AmbienteNFe = '1 - PRODUÇÃO'");
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, NumeroNF) VALUES (9001, 1, 9321, 7)");
  Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe, NumeroNF) VALUES (9002, 1, 9330, 8)");
  ui::testing::ScriptedDialogs dialogos;
  VendaNFe v = VendaDoAssistente();
  EXPECT_FALSE(v.NumeroNFeEmUso("9331"));
  EXPECT_TRUE(dialogos.Log().empty());
  OrigemChamada.clear();
  const bool em_uso = v.NumeroNFeEmUso("9321");
  Executa("DELETE FROM Vendas WHERE NumeroVenda IN (9001, 9002)");
  EXPECT_TRUE(em_uso);
  EXPECT_EQ(OrigemChamada, "VWS");
  ASSERT_EQ(dialogos.Log().size(), 1u);
  EXPECT_EQ(dialogos.Log()[0].title, "Informação");
  EXPECT_EQ(dialogos.Log()[0].text,
            "A T E N Ç Ã O\r\rFoi detectado um salto na numeração da NFe.\r\rPara evitar duplicidade na emissão "
            "da NFe, ajuste o número desta NFe\r\r\rNº da última NFe emitida: 9330");
  ASSERT_TRUE(v.ConferirContadorNF);
}

// The company's CADEMPRESASREGIMEIBSCBSSN row, read by the wizard's sale,
// gives the issuer's IBS/CBS regime in both builds and, in the tax-reform
// build, the homologation switch and the rates of the Simples Nacional group.
TEST_F(Assistente, TheCompanyRegimeRowGivesTheIssuerRegime) {
  const int crt = CRTEmpresa;
  struct Caso {
    const char* nome;
    int crt;
    const char* linha;  // Modalidade, TipoRegime of the row; nullptr: no row
    dfe::TtpRegimeIBSCBS classica, reforma;
  };
  const Caso casos[] = {
      {"normal pendente do Simples", 3, "'R', '2'", dfe::trNenhum, dfe::trNormalPendenteCRT1SemRegimeRegular},
      {"Simples no regime regular", 1, "'R', NULL", dfe::trSNRegimeRegular, dfe::trSNRegimeRegular},
      {"modalidade em minúscula", 1, "'r', NULL", dfe::trNenhum, dfe::trSNRegimeRegular},
      {"sem linha", 3, nullptr, dfe::trNenhum, dfe::trNenhum},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Executa("DELETE FROM CadEmpresasRegimeIBSCBSSN");
    if (c.linha)
      Executa("INSERT INTO CadEmpresasRegimeIBSCBSSN (IDPK, CodEmpresa, Modalidade, TipoRegime, AliqEfetivaIBS, "
              "AliqEfetivaCBS) VALUES (1, " + std::to_string(CodEmpresaAtual) + ", " + c.linha + ", 0.5, 1.5)");
    CRTEmpresa = c.crt;
    const VendaNFe lida = VendaDoAssistente();
    for (bool rt : {false, true}) {
      test::Empresa e;
      VendaNFe v = test::Venda(e);
      v.Finalidade = "2-PRÉ NFE";
      v.CRT = c.crt;
      if (c.crt == 1)
        for (auto& it : v.Itens) it.CodSitTrib = "0102";
      v.RegimeIBSCBS = lida.RegimeIBSCBS;
      nfe::TFiscNFe comp;
      auto r = rt ? GerarXMLNFeRT(v, comp) : GerarXMLNFe(v, comp);
      ASSERT_TRUE(r.Gerada) << r.Mensagem;
      const nfe::TNFe& n = comp.NotasFiscais().Items(0).NFe();
      EXPECT_EQ(n.Emit.tpRegimeIBSCBS, rt ? c.reforma : c.classica) << (rt ? "reforma" : "clássica");
      const bool pendente = rt && c.reforma == dfe::trNormalPendenteCRT1SemRegimeRegular;
      EXPECT_EQ(comp.Configuracoes().Geral().GerargIBSCBSEgTribSN == dfe::fggPelasRegrasNT, pendente);
      if (pendente) {
        const auto& sn = n.Det[0].Imposto.IBSCBS.gTribSN;
        EXPECT_NEAR(sn.gIBSSN.pIBSSN, 0.5, 1e-9);
        EXPECT_NEAR(sn.gCBSSN.pCBSSN, 1.5, 1e-9);
        EXPECT_GT(n.Total.IBSCBSTot.gTribSN.vCBSSN, 0);
      }
    }
  }
  Executa("DELETE FROM CadEmpresasRegimeIBSCBSSN");
  CRTEmpresa = crt;
}

// The Simples Nacional group takes the regime row as it stands when each
// item is built: a rate another station changes during the build reaches the
// items built after the change.
TEST_F(Assistente, TheSimplesGroupReadsTheRegimeRowAgainForEveryItem) {
  const int crt = CRTEmpresa;
  CRTEmpresa = 3;
  Executa("DELETE FROM CadEmpresasRegimeIBSCBSSN");
  Executa("INSERT INTO CadEmpresasRegimeIBSCBSSN (IDPK, CodEmpresa, Modalidade, TipoRegime, AliqEfetivaIBS, "
          "AliqEfetivaCBS) VALUES (1, " + std::to_string(CodEmpresaAtual) + ", 'R', '2', 0.5, 1.5)");
  const VendaNFe lida = VendaDoAssistente();
  test::Empresa e;
  VendaNFe v = test::Venda(e);
  ASSERT_EQ(v.Itens.size(), 2u);
  v.Finalidade = "2-PRÉ NFE";
  v.CRT = 3;
  v.RegimeIBSCBS = lida.RegimeIBSCBS;
  v.LerRegimeIBSCBS = lida.LerRegimeIBSCBS;
  // The start walks the two items, then the loop lets the messages run
  // before each one: the fourth run comes just before the second item.
  int rodadas = 0;
  v.ProcessarMensagens = [&rodadas] {
    if (++rodadas == 4)
      Executa("UPDATE CadEmpresasRegimeIBSCBSSN SET AliqEfetivaCBS = 2.5 WHERE CodEmpresa = " +
              std::to_string(CodEmpresaAtual));
  };
  nfe::TFiscNFe comp;
  auto r = GerarXMLNFeRT(v, comp);
  Executa("DELETE FROM CadEmpresasRegimeIBSCBSSN");
  CRTEmpresa = crt;
  ASSERT_TRUE(r.Gerada) << r.Mensagem;
  ASSERT_EQ(rodadas, 4);
  const nfe::TNFe& n = comp.NotasFiscais().Items(0).NFe();
  EXPECT_NEAR(n.Det[0].Imposto.IBSCBS.gTribSN.gCBSSN.pCBSSN, 1.5, 1e-9);
  EXPECT_NEAR(n.Det[1].Imposto.IBSCBS.gTribSN.gCBSSN.pCBSSN, 2.5, 1e-9);
  EXPECT_NEAR(n.Det[1].Imposto.IBSCBS.gTribSN.gIBSSN.pIBSSN, 0.5, 1e-9);
}

// The build lets the window messages that wait run before each item, so the
// screen answers during a long sale.
TEST_F(Assistente, TheItemLoopLetsThePendingMessagesRun) {
  test::Empresa e;
  VendaNFe v = test::Venda(e);
  v.Finalidade = "2-PRÉ NFE";
  v.ProcessarMensagens = VendaDoAssistente().ProcessarMensagens;
  auto rodadas = std::make_shared<int>(0);
  ui::TThread::Queue([rodadas] { ++*rodadas; });
  nfe::TFiscNFe comp;
  auto r = GerarXMLNFe(v, comp);
  ASSERT_TRUE(r.Gerada) << r.Mensagem;
  EXPECT_EQ(*rodadas, 1);
  // Both walks over the items let them run: the start's and the item loop's.
  int chamadas = 0;
  v.ProcessarMensagens = [&chamadas] { ++chamadas; };
  nfe::TFiscNFe outro;
  ASSERT_TRUE(GerarXMLNFe(v, outro).Gerada);
  EXPECT_EQ(chamadas, 2 * static_cast<int>(v.Itens.size()));
  // The walk over the referenced documents of a complement (a pre-NF-e, as
  // the automatic issue makes it) lets them run too.
  v.Complemento = true;
  v.LancamentoNF = false;
  v.NFRef = {std::string(44, '1'), std::string(44, '2')};
  chamadas = 0;
  nfe::TFiscNFe complemento;
  auto rc = GerarXMLNFe(v, complemento);
  ASSERT_TRUE(rc.Gerada) << rc.Mensagem;
  EXPECT_EQ(complemento.NotasFiscais().Items(0).NFe().Ide.NFref.Count(), 2);
  EXPECT_EQ(chamadas, 2 * static_cast<int>(v.Itens.size()) + 2);
}

// A tax-reform work table that cannot be read is the database's error, not
// an item without those taxes: the presumed-credit tables too, for an item
// without a presumed credit.
TEST_F(Assistente, AnUnreadableTaxReformWorkTableIsAnError) {
  trabalho->TbVendasItensTMP->Open();
  vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, ItemP1());
  for (const std::string tabela : {"VendasItensCompraGov", "VendasItensCredPresIBS", "VendasItensCredPresCBS"}) {
    SCOPED_TRACE(tabela);
    ExecutaTrabalho("ALTER TABLE " + tabela + " RENAME TO Fora");
    EXPECT_THROW(VendaDoAssistente(), std::exception);
    ExecutaTrabalho("ALTER TABLE Fora RENAME TO " + tabela);
  }
  EXPECT_NO_THROW(VendaDoAssistente());
  ExecutaTrabalho("DELETE FROM VendasItensTMP");
}

// The CST 00 DIFAL of an item, as the calculation page stored it, reaches
// the build.
TEST_F(Assistente, TheItemsCst00DifalComesFromItsWorkRow) {
  trabalho->TbVendasItensTMP->Open();
  vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, ItemP1());
  ExecutaTrabalho("INSERT INTO VendasDIFALCST00 (NumeroLanc, CodGrupo, CodProduto, AliquotaICMS, BaseCalcICMS, "
                  "ValorICMS) VALUES (1, '01', 'P1', 18, 100, 18)");
  const VendaNFe v = VendaDoAssistente();
  ASSERT_EQ(v.Itens.size(), 1u);
  ASSERT_TRUE(v.Itens[0].DIFALCST00.has_value());
  EXPECT_DOUBLE_EQ(v.Itens[0].DIFALCST00->BaseCalcICMS, 100);
  EXPECT_DOUBLE_EQ(v.Itens[0].DIFALCST00->AliquotaICMS, 18);
  EXPECT_DOUBLE_EQ(v.Itens[0].DIFALCST00->ValorICMS, 18);
  ExecutaTrabalho("DELETE FROM VendasDIFALCST00");
  ExecutaTrabalho("DELETE FROM VendasItensTMP");
}

// A column missing from a tax-reform work table or from the company's regime
// row is the data-access error, not an empty tax.
TEST_F(Assistente, AColumnMissingFromTheTaxReformTablesIsAnError) {
  trabalho->TbVendasItensTMP->Open();
  vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, ItemP1());
  ExecutaTrabalho("DROP TABLE VendasItensIBSCBS");
  ExecutaTrabalho("CREATE TABLE VendasItensIBSCBS (NumeroLanc INTEGER, CodGrupo VARCHAR(10), CodProduto VARCHAR(20), "
                  "CST VARCHAR(10), cClassTrib VARCHAR(10))");
  ExecutaTrabalho("INSERT INTO VendasItensIBSCBS VALUES (1, '01', 'P1', '000', '000001')");
  try {
    VendaDoAssistente();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos) << e.what();
  }
  ExecutaTrabalho("DELETE FROM VendasItensTMP");
  // The next work database built on this file makes the table again whole.
  ExecutaTrabalho("DROP TABLE VendasItensIBSCBS");
}

// Before the reform's date a Simples Nacional company's build is the classic
// one: it reads the regime row and opens no tax-reform table. From 2027, or
// at once on the normal regime, the reform's build reads them too. The
// company is loaded as the start-up loads it, on the day of each case.
TEST_F(Assistente, TheClassicBuildReadsNoTaxReformData) {
  const std::string vigente = ReformaTributariaVigente, emitir = EmpresaEmitirNFReformaTrib;
  trabalho->TbVendasItensTMP->Open();
  vendas::AcrescentarItemTMP(*trabalho->TbVendasItensTMP, ItemP1());
  ExecutaTrabalho("INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto, CST, cClassTrib) "
                  "VALUES (1, '01', 'P1', '000', '000001')");
  Executa("DELETE FROM CadEmpresasRegimeIBSCBSSN");
  Executa("INSERT INTO CadEmpresasRegimeIBSCBSSN (IDPK, CodEmpresa, Modalidade, TipoRegime, AliqEfetivaIBS, "
          "AliqEfetivaCBS) VALUES (1, " + std::to_string(CodEmpresaAtual) + ", 'R', '2', 0.5, 1.5)");
  struct Caso {
    const char* nome;
    Date dia;
    int crt;
    bool tributos;
  };
  const Caso casos[] = {
      {"Simples, antes da reforma", Date{2026, 12, 31}, 1, false},
      {"Simples, na reforma", Date{2027, 1, 4}, 1, true},
      {"regime normal: a reforma de imediato", Date{2026, 12, 31}, 3, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ReformaTributariaVigente.clear();
    EmpresaEmitirNFReformaTrib.clear();
    company_testing::GravaECarregaEmpresa(
        *MD->ZConnection1, "RegimeTributario = '" + company_testing::RegimeDoCRT(c.crt) + "'", c.dia);
    ASSERT_EQ(CRTEmpresa, c.crt);
    ScopedClock relogio(EncodeDateTime(c.dia.year, c.dia.month, c.dia.day, 10, 0, 0));
    const VendaNFe v = VendaDoAssistente();
    EXPECT_TRUE(v.RegimeIBSCBS.has_value());
    ASSERT_EQ(v.Itens.size(), 1u);
    EXPECT_EQ(v.Itens[0].IBSCBS.has_value(), c.tributos);
  }
  Executa("DELETE FROM CadEmpresasRegimeIBSCBSSN");
  ExecutaTrabalho("DELETE FROM VendasItensTMP");
  ExecutaTrabalho("DELETE FROM VendasItensIBSCBS");
  ReformaTributariaVigente = vigente;
  EmpresaEmitirNFReformaTrib = emitir;
}

}  // namespace
}  // namespace quinvo::invoicing
