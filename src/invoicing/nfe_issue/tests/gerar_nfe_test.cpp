// The classic NF-e build of a sale: its refusals, the identification, the
// parties, the items with their taxes, the totals and the closing groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/company_certificate.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/nfe_issue/data/venda_do_assistente.h"
#include "invoicing/nfe_issue/gerar_nfe.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/crypto/cert_store.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/db/memtable.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/base/convert.h"
#include "platform/os/paths.h"
#include "sales/common/sale_state.h"

namespace quinvo::invoicing {
namespace {

namespace fs = std::filesystem;
using test::Empresa;
using test::Item;

struct Build : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-gerar-nfe"};
  nfe::TFiscNFe comp;
  void SetUp() override {
    paths::SetRoot(raiz.Path());
    test::PreparaCertificado(comp);
  }
  void TearDown() override { paths::ResetRoot(); }
  ResultadoNFe Gera(VendaNFe& v) {
    auto r = GerarXMLNFe(v, comp);
    EXPECT_TRUE(r.Gerada) << r.Mensagem;
    return r;
  }
  nfe::TNFe& Doc() { return comp.NotasFiscais().Items(0).NFe(); }
};

TEST_F(Build, Refusals) {
  struct Caso {
    const char* nome;
    std::function<void(VendaNFe&, Empresa&)> muda;
    std::string mensagem;
  };
  const std::string ref = "É necessário preencher o Nº NFe e CHAVE DE ACESSO referenciada!";
  std::vector<Caso> casos = {
      {"sem finalidade", [](VendaNFe& v, Empresa&) { v.Finalidade.clear(); },
       "É necessário selecionar a finalidade da emissão da NFe!"},
      {"ST sem o cálculo", [](VendaNFe& v, Empresa&) {
         v.Itens[0].CodSitTrib = "010";
         v.TipoCalculo = VendaNFe::Calculo::ConsumidorFinal;
       }, "É necessário fazer o cálculo para a substituição tributária!"},
      {"devolução em produção antes de 03/11/2026", [](VendaNFe& v, Empresa& e) {
         e.Campo(33, "1 - PRODUÇÃO");
         v.Finalidade = "4-DEV. MERCADORIA";
         v.Agora = EncodeDateTime(2026, 11, 2, 9);
       }, ref},
      {"complemento em homologação", [](VendaNFe& v, Empresa&) { v.Finalidade = "7-NFE COMPLEMENTAR"; }, ref},
      {"desconto sem total de produtos", [](VendaNFe& v, Empresa&) {
         v.Descontos = "10,00";
         v.ValorTotalProdutos = "0";
       }, "Não é possível ratear o desconto: o Valor Total dos Produtos está zerado!"},
      {"cupom sem chave", [](VendaNFe& v, Empresa&) { v.Itens[1].CFOP = "5.929"; },
       "É necessário digitar a chave de acesso do cupom fiscal referenciado a esta NFe!"},
  };
  for (auto& c : casos) {
    Empresa e;
    VendaNFe v = test::Venda(e);
    c.muda(v, e);
    v.TextoEmpresa = e.Texto();
    auto r = GerarXMLNFe(v, comp);
    EXPECT_FALSE(r.Gerada) << c.nome;
    EXPECT_EQ(r.Mensagem, c.mensagem) << c.nome;
  }
}

// The classic document has no credit or debit note: such a finality keeps
// the normal one and sets no note kind.
TEST_F(Build, ClassicCreditOrDebitFinalityStaysNormal) {
  for (const char* f : {"5-NOTA DE CRÉDITO", "6-NOTA DE DÉBITO"}) {
    Empresa e;
    VendaNFe v = test::Venda(e);
    v.Finalidade = f;
    v.TipoNotaCreditoDebito = "01-MULTA E JUROS";
    Gera(v);
    EXPECT_EQ(Doc().Ide.finNFe, nfe::TFinalidadeNFe::fnNormal) << f;
    EXPECT_EQ(Doc().Ide.tpNFCredito, dfe::tcNenhum) << f;
    EXPECT_EQ(Doc().Ide.tpNFDebito, dfe::tdNenhum) << f;
  }
}

TEST_F(Build, ReturnReferencesFollowTheDateAndEnvironment) {
  Empresa e;
  e.Campo(33, "1 - PRODUÇÃO");
  VendaNFe v = test::Venda(e);
  v.Finalidade = "4-DEV. MERCADORIA";
  v.Agora = EncodeDateTime(2026, 11, 3, 9);
  Gera(v);
  EXPECT_EQ(Doc().Ide.finNFe, nfe::TFinalidadeNFe::fnDevolucao);
  EXPECT_EQ(Doc().Ide.NFref.Count(), 0);
  // Before the date, with references: one NFref per row.
  v.Agora = EncodeDateTime(2026, 11, 2, 9);
  v.NFRef = {"35260311222333000181550010000000011000000010"};
  Gera(v);
  ASSERT_EQ(Doc().Ide.NFref.Count(), 1);
  EXPECT_EQ(Doc().Ide.NFref[0].refNFe, v.NFRef[0]);
}

// A returned item is worth its product value as written: nothing for a
// returned ICMS/IPI complement, whose quantities and values are zero.
TEST_F(Build, AReturnedItemIsWorthItsProductValue) {
  for (bool complemento : {false, true}) {
    SCOPED_TRACE(complemento);
    VendaNFe v = test::Venda();
    v.Finalidade = "4-DEV. MERCADORIA";
    v.NFRef = {"35260311222333000181550010000000011000000010"};
    v.Complemento = complemento;
    Gera(v);
    const auto& d = Doc().Det[0];
    EXPECT_DOUBLE_EQ(d.vItem, complemento ? 0.0 : 100.0);
    EXPECT_DOUBLE_EQ(d.vItem, d.Prod.vProd);
  }
}

TEST_F(Build, SimplesNacionalCodesGetTheirOriginAndEscapeTheSTCheck) {
  VendaNFe v = test::Venda();
  v.CRT = 1;
  v.Itens[0].CodSitTrib = "101";
  v.Itens[1].CodSitTrib = "3101";
  v.TipoCalculo = VendaNFe::Calculo::ConsumidorFinal;
  Gera(v);
  EXPECT_EQ(v.Itens[0].CodSitTrib, "0101");
  EXPECT_EQ(Doc().Det[1].Imposto.ICMS.orig, dfe::oeNacionalConteudoImportacaoSuperior40);
  EXPECT_EQ(Doc().Det[1].Imposto.ICMS.CSOSN, dfe::csosn101);
  EXPECT_EQ(Doc().Emit.CRT, nfe::TCRT::crtSimplesNacional);
}

// An imported item's addition: the number typed, the count of the note's
// items of the same NCM when none is, and a text that is no number stops the
// build with the converter's error.
TEST_F(Build, TheImportAdditionNumberIsTheOneTypedOrStopsTheBuild) {
  VendaNFe v = test::Venda();
  v.Importacao = true;
  v.Itens[0].nAdicao_Imp = "3";
  Gera(v);
  ASSERT_EQ(Doc().Det[0].Prod.DI.Count(), 1);
  EXPECT_EQ(Doc().Det[0].Prod.DI[0].adi[0].nAdicao, 3);
  const int mesmo = static_cast<int>(std::count_if(v.Itens.begin(), v.Itens.end(),
                                                   [&](const ItemVendaNFe& o) { return o.NCM == v.Itens[1].NCM; }));
  EXPECT_EQ(Doc().Det[1].Prod.DI[0].adi[0].nAdicao, mesmo);

  VendaNFe errada = test::Venda();
  errada.Importacao = true;
  errada.Itens[0].nAdicao_Imp = "3A";
  try {
    GerarXMLNFe(errada, comp);
    ADD_FAILURE() << "an addition number that is no number was taken";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("\"3A\""), std::string::npos) << e.what();
  }
}

// The nature of operation keeps its first 60 characters: a cut by bytes
// would split the "Á" of a registry text in two and leave a text no XML can
// carry.
TEST_F(Build, TheNatureOfOperationKeepsItsFirst60Characters) {
  VendaNFe v = test::Venda();
  v.NatOperacao = [](const std::string&) {
    return std::string("VENDA DE MERCADORIA EM OPERAÇÃO COM SUBSTITUIÇÃO TRIBUTÁRIA NA CONDIÇÃO DE SUBSTITUTO");
  };
  Gera(v);
  EXPECT_EQ(Doc().Ide.natOp, "VENDA DE MERCADORIA EM OPERAÇÃO COM SUBSTITUIÇÃO TRIBUTÁRIA ");
}

// The fiscal data module's NF-e component writes the retained-ST fields of
// a CST 60 item even when they are zero (its design forces them).
TEST(ModuleComponent, ACst60ItemCarriesItsRetainedStFields) {
  db::testing::TempFolder raiz{"quinvo-gerar-nfe-modulo"};
  paths::SetRoot(raiz.Path());
  nfe::TFiscNFe& comp = *CriaMD_Comum(nullptr)->FiscNFe1;
  test::PreparaCertificado(comp);
  VendaNFe v = test::Venda();
  v.Itens[0].CodSitTrib = "060";
  const ResultadoNFe r = GerarXMLNFe(v, comp);
  ASSERT_TRUE(r.Gerada) << r.Mensagem;
  const std::string xml = comp.NotasFiscais().Items(0).GerarXML();
  const size_t icms60 = xml.find("<ICMS60>");
  ASSERT_NE(icms60, std::string::npos) << xml;
  EXPECT_NE(xml.find("<vBCSTRet>0.00</vBCSTRet>", icms60), std::string::npos) << xml.substr(icms60, 300);
  delete MD_Comum;
  paths::ResetRoot();
}

TEST_F(Build, MonthlyCompanyFolder) {
  Empresa e;
  e.Campo(91, "SIM");
  VendaNFe v = test::Venda(e);
  v.CodEmpresa = 3;
  auto r = Gera(v);
  EXPECT_EQ(r.PastaXMLEmpresa, "C:\\Quinvo\\XMLNFe\\3_XML_PDF_NFe\\2026\\3\\");
  EXPECT_TRUE(fs::is_directory(paths::Resolve(r.PastaXMLEmpresa)));
}

TEST_F(Build, Identification) {
  struct Caso {
    const char* nome;
    std::function<void(VendaNFe&, Empresa&)> muda;
    std::function<void(const nfe::TIde&)> confere;
  };
  std::vector<Caso> casos = {
      {"normal", [](VendaNFe&, Empresa&) {}, [](const nfe::TIde& i) {
         EXPECT_EQ(i.cUF, 35);
         EXPECT_EQ(i.natOp, "VENDA DE MERCADORIA");
         EXPECT_EQ(i.nNF, 1234);
         EXPECT_EQ(i.serie, 1);
         EXPECT_EQ(i.tpEmis, dfe::teNormal);
         EXPECT_EQ(i.tpAmb, dfe::taHomologacao);
         EXPECT_EQ(i.idDest, nfe::TDestinoOperacao::doInterna);
         EXPECT_EQ(i.tpImp, dfe::tiRetrato);
         EXPECT_EQ(i.indPres, nfe::TPresencaComprador::pcPresencial);
         EXPECT_EQ(i.indIntermed, nfe::TindIntermed::iiSemOperacao);
         EXPECT_EQ(i.verProc, "8");
       }},
      {"SVC em SP", [](VendaNFe& v, Empresa&) { v.EnviarSVC = true; }, [](const nfe::TIde& i) {
         EXPECT_EQ(i.tpEmis, dfe::teSVCAN);
         EXPECT_EQ(i.xJust, "Parada em decorrência de problemas técnicos");
       }},
      {"SVC na BA", [](VendaNFe& v, Empresa& e) {
         v.EnviarSVC = true;
         e.Campo(9, "29");
       }, [](const nfe::TIde& i) { EXPECT_EQ(i.tpEmis, dfe::teSVCRS); }},
      {"ajuste", [](VendaNFe& v, Empresa&) { v.Finalidade = "3-NFE AJUSTE"; }, [](const nfe::TIde& i) {
         EXPECT_EQ(i.indPres, nfe::TPresencaComprador::pcNao);
         EXPECT_EQ(i.finNFe, nfe::TFinalidadeNFe::fnAjuste);
       }},
      {"internet sem intermediador", [](VendaNFe& v, Empresa&) { v.IndPresenca = "2-OPERAÇÃO NÃO PRESENCIAL"; },
       [](const nfe::TIde& i) { EXPECT_EQ(i.indIntermed, nfe::TindIntermed::iiOperacaoSemIntermediador); }},
      {"fora do estabelecimento",
       [](VendaNFe& v, Empresa&) { v.IndPresenca = "5-OPERAÇÃO PRESENCIAL, FORA DO ESTABELECIMENTO"; },
       [](const nfe::TIde& i) {
         EXPECT_EQ(i.indPres, nfe::TPresencaComprador::pcPresencialForaEstabelecimento);
         EXPECT_EQ(i.indIntermed, nfe::TindIntermed::iiSemOperacao);
       }},
      {"simplificado", [](VendaNFe&, Empresa& e) { e.Campo(50, "Simplificado"); },
       [](const nfe::TIde& i) { EXPECT_EQ(i.tpImp, dfe::tiSemGeracao); }},
      {"interestadual e datas", [](VendaNFe& v, Empresa&) {
         v.Cliente.UF_NF = "RJ";
         v.DataEmissao = "09/03/2026";
         v.DataSaida = "11/03/2026";
       }, [](const nfe::TIde& i) {
         EXPECT_EQ(i.idDest, nfe::TDestinoOperacao::doInterestadual);
         EXPECT_EQ(i.dEmi, EncodeDateTime(2026, 3, 9, 10, 20, 30));
         EXPECT_EQ(i.dSaiEnt, EncodeDateTime(2026, 3, 11, 10, 20, 30));
       }},
      // Date boxes left empty show their mask, with blanks or with underscores.
      {"datas em branco", [](VendaNFe& v, Empresa&) {
         v.DataEmissao = "  /  /    ";
         v.DataSaida = "  /  /    ";
       }, [](const nfe::TIde& i) {
         EXPECT_EQ(i.dEmi, EncodeDateTime(2026, 3, 10, 10, 20, 30));
         EXPECT_EQ(i.dSaiEnt, DateTime{});
       }},
      {"datas com a máscara", [](VendaNFe& v, Empresa&) {
         v.DataEmissao = "__/__/____";
         v.DataSaida = "__/__/____";
       }, [](const nfe::TIde& i) { EXPECT_EQ(i.dSaiEnt, DateTime{}); }},
      {"complemento", [](VendaNFe& v, Empresa&) {
         v.Complemento = true;
         v.LancamentoNF = false;
         v.Finalidade = "7-NFE COMPLEMENTAR";
         v.NFRef = {"K1"};
         v.Itens[1].CFOP = "6.929";
         v.Pergunta = [](const std::string&, const std::string&) { return std::optional<std::string>("K2"); };
       }, [](const nfe::TIde& i) {
         EXPECT_EQ(i.finNFe, nfe::TFinalidadeNFe::fnComplementar);
         ASSERT_EQ(i.NFref.Count(), 2);
         EXPECT_EQ(i.NFref[0].refNFe, "K1");
         EXPECT_EQ(i.NFref[1].refNFe, "K2");
       }},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Empresa e;
    VendaNFe v = test::Venda(e);
    c.muda(v, e);
    v.TextoEmpresa = e.Texto();
    Gera(v);
    c.confere(Doc().Ide);
    if (std::string(c.nome) == "SVC em SP") EXPECT_EQ(comp.Configuracoes().Geral().FormaEmissao, dfe::teSVCAN);
  }
}

TEST_F(Build, ValueItemSwitchFollowsTheDateOfTheEnvironment) {
  Empresa e;
  e.Campo(33, "1 - PRODUÇÃO");
  VendaNFe v = test::Venda(e);
  v.Agora = EncodeDateTime(2026, 12, 13, 9);
  EXPECT_FALSE(Gera(v).GerarValorItemNFe);
  v.Agora = EncodeDateTime(2026, 12, 14, 9);
  auto r = Gera(v);
  EXPECT_TRUE(r.GerarValorItemNFe);
  // vItem of each item and the total.
  EXPECT_DOUBLE_EQ(Doc().Det[0].vItem, 100.0);
  EXPECT_DOUBLE_EQ(Doc().Total.vNFTot, 200.0);
}

TEST_F(Build, Parties) {
  Empresa e;
  e.Campo(99, "True");
  e.Campo(100, "12345678909");
  VendaNFe v = test::Venda(e);
  v.Entrega = EntregaClienteNFe{"11.444.777/0001-61", "ISENTO", "Depósito", "SP", "01310100", "Rua B", "5", "",
                                "Centro", "Sao Paulo", "3550308"};
  Gera(v);
  auto& d = Doc();
  EXPECT_EQ(d.Emit.CNPJCPF, "11222333000181");
  EXPECT_EQ(d.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(d.Emit.EnderEmit.fone, "1133334444");
  EXPECT_EQ(d.Emit.IE, "110042490114");
  EXPECT_EQ(d.Dest.CNPJCPF, "99888777000166");
  EXPECT_EQ(d.Dest.indIEDest, dfe::inContribuinte);
  EXPECT_EQ(d.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(d.Entrega.CNPJCPF, "11444777000161");
  EXPECT_EQ(d.Entrega.CEP, 1310100);
  ASSERT_EQ(d.autXML.Count(), 1);
  EXPECT_EQ(d.autXML[0].CNPJCPF, "12345678909");
  // A delivery place without a document carries one blank.
  v.Entrega->CPF_CNPJ.clear();
  Gera(v);
  EXPECT_EQ(Doc().Entrega.CNPJCPF, " ");

  // Abroad: no document number of Brazil, the country from the combo.
  v = test::Venda();
  v.Cliente.UF_NF = "EX";
  v.Cliente.IndInscEstadual = "9-NÃO CONTRIBUINTE";
  v.Pais = "02496 ESTADOS UNIDOS";
  Gera(v);
  EXPECT_EQ(Doc().Dest.idEstrangeiro, std::string(20, '0'));
  EXPECT_EQ(Doc().Dest.EnderDest.cMun, 9999999);
  EXPECT_EQ(Doc().Dest.EnderDest.xMun, "EXTERIOR");
  EXPECT_EQ(Doc().Dest.EnderDest.cPais, 2496);
  EXPECT_EQ(Doc().Dest.EnderDest.xPais, "ESTADOS UNIDOS");
  EXPECT_EQ(Doc().Dest.IE, "");
  EXPECT_EQ(Doc().Dest.EnderDest.fone, "");
  EXPECT_EQ(Doc().Ide.idDest, nfe::TDestinoOperacao::doExterior);
}

TEST_F(Build, ProductData) {
  VendaNFe v = test::Venda();
  v.Itens.push_back(Item(7, 1, 33.34));
  v.Itens[2].CodProduto = "LANCLIVRE-XYZ";
  v.Itens[2].CodBarras.clear();
  v.Itens[2].CFOP = "5.933";
  v.Itens[1].QuantidadeTrib = 0;
  v.ValorFrete = "10,00";
  v.Descontos = "10,00";
  v.ValorTotalProdutos = "233,34";
  Gera(v);
  auto& d = Doc();
  ASSERT_EQ(d.Det.Count(), 3);
  EXPECT_EQ(d.Det[2].Prod.cProd, "7");
  EXPECT_EQ(d.Det[2].Prod.cEAN, "SEM GTIN");
  EXPECT_EQ(d.Det[2].Prod.cEANTrib, "SEM GTIN");
  EXPECT_EQ(d.Det[2].Prod.IndTot, nfe::TIndicadorTotal::itNaoSomaTotalNFe);
  EXPECT_EQ(d.Det[0].Prod.IndTot, nfe::TIndicadorTotal::itSomaTotalNFe);
  EXPECT_EQ(d.Det[0].Prod.CFOP, "5102");
  EXPECT_EQ(d.Det[0].Prod.NCM, "73181500");
  EXPECT_EQ(d.Det[1].Prod.uTrib, "UN");
  EXPECT_DOUBLE_EQ(d.Det[1].Prod.qTrib, 1.0);
  // Shares in cents, the last item taking what is left: 3.33 + 3.33 + 3.34
  // of the freight.
  EXPECT_DOUBLE_EQ(d.Det[0].Prod.vFrete, 3.33);
  EXPECT_DOUBLE_EQ(d.Det[2].Prod.vFrete, 3.34);
  EXPECT_DOUBLE_EQ(d.Total.ICMSTot.vFrete, 10.0);
  EXPECT_DOUBLE_EQ(d.Det[0].Prod.vDesc, 4.29);
  EXPECT_DOUBLE_EQ(d.Det[1].Prod.vDesc, 4.29);
  EXPECT_DOUBLE_EQ(d.Det[2].Prod.vDesc, 1.42);
  EXPECT_DOUBLE_EQ(d.Total.ICMSTot.vDesc, 10.0);
  EXPECT_DOUBLE_EQ(d.Total.ICMSTot.vProd, 200.0);  // the 5933 item is not summed
}

TEST_F(Build, IcmsByCode) {
  struct Caso {
    const char* nome;
    std::function<void(VendaNFe&, ItemVendaNFe&)> muda;
    std::function<void(const nfe::TICMS&)> confere;
  };
  std::vector<Caso> casos = {
      {"CST 00 consumidor com IPI", [](VendaNFe& v, ItemVendaNFe& it) {
         v.TipoCalculo = VendaNFe::Calculo::ConsumidorFinal;
         it.ValorTotalItem = 100;
         it.ValorIPIVenda = 10;
       }, [](const nfe::TICMS& i) {
         EXPECT_EQ(i.CST, dfe::cst00);
         EXPECT_DOUBLE_EQ(i.vBC, 110.0);
         EXPECT_DOUBLE_EQ(i.vICMS, 19.8);
       }},
      {"CST 00 com alíquota 0", [](VendaNFe& v, ItemVendaNFe& it) {
         it.AliquotaICMSVenda = 0;
         v.DifalNaoContribuinteCST00 = true;
       }, [](const nfe::TICMS& i) {
         EXPECT_DOUBLE_EQ(i.vBC, 0.0);
         EXPECT_DOUBLE_EQ(i.pICMS, 0.0);
       }},
      {"CST 00 IVA ajustado", [](VendaNFe& v, ItemVendaNFe&) { v.TipoCalculo = VendaNFe::Calculo::IVAAjustado; },
       [](const nfe::TICMS& i) {
         EXPECT_DOUBLE_EQ(i.pICMS, 18.0);
         EXPECT_DOUBLE_EQ(i.vBC, 0.0);
       }},
      {"090 suspenso", [](VendaNFe& v, ItemVendaNFe& it) {
         it.CodSitTrib = "090";
         v.SuspensaoICMS = true;
         it.ValorICMSVenda = 18;
       }, [](const nfe::TICMS& i) {
         EXPECT_EQ(i.CST, dfe::cst90);
         EXPECT_DOUBLE_EQ(i.vBC, 0.0);
         EXPECT_DOUBLE_EQ(i.vICMS, 0.0);
       }},
      {"045 sem CST", [](VendaNFe&, ItemVendaNFe& it) { it.CodSitTrib = "045"; },
       [](const nfe::TICMS& i) { EXPECT_EQ(i.CST, dfe::cstVazio); }},
      {"800", [](VendaNFe&, ItemVendaNFe& it) { it.CodSitTrib = "800"; }, [](const nfe::TICMS& i) {
         EXPECT_EQ(i.orig, dfe::oeNacionalConteudoImportacaoSuperior70);
         EXPECT_EQ(i.CST, dfe::cst00);
       }},
      {"040 desonerado", [](VendaNFe& v, ItemVendaNFe& it) {
         it.CodSitTrib = "040";
         it.MotDesICMS_NFe = "9-OUTROS";
         v.Cliente.DesonerarICMS = "S";
       }, [](const nfe::TICMS& i) {
         EXPECT_DOUBLE_EQ(i.vICMSDeson, 18.0);
         EXPECT_EQ(i.motDesICMS, nfe::TMotivoDesoneracaoICMS::mdiOutros);
       }},
      {"051 sem alíquota", [](VendaNFe&, ItemVendaNFe& it) {
         it.CodSitTrib = "051";
         it.AliquotaICMSVenda = 0;
         it.AliquotaICMSRedVenda = 33;
       }, [](const nfe::TICMS& i) {
         EXPECT_EQ(i.CST, dfe::cst51);
         EXPECT_DOUBLE_EQ(i.pRedBC, 0.0);
         EXPECT_DOUBLE_EQ(i.vBC, 0.0);
       }},
      {"010 com ST e FCP", [](VendaNFe& v, ItemVendaNFe& it) {
         v.TipoCalculo = VendaNFe::Calculo::SubstituicaoTributaria;
         it.CodSitTrib = "010";
         it.BaseICMSST = 140;
         it.AliquotaICMSST = 18;
         it.ValorICMSST = 7.2;
         it.AliquotaFCP = 2;
       }, [](const nfe::TICMS& i) {
         EXPECT_DOUBLE_EQ(i.vBC, 100.0);
         EXPECT_DOUBLE_EQ(i.vICMS, 18.0);
         EXPECT_DOUBLE_EQ(i.vBCST, 140.0);
         EXPECT_DOUBLE_EQ(i.vFCP, 2.0);
         EXPECT_DOUBLE_EQ(i.vFCPST, 2.8);
         EXPECT_EQ(i.modBCST, nfe::TDeterminacaoBaseIcmsST::dbisMargemValorAgregado);
       }},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaNFe v = test::Venda();
    c.muda(v, v.Itens[1]);
    Gera(v);
    c.confere(Doc().Det[1].Imposto.ICMS);
  }
}

TEST_F(Build, SimplesNacionalCredit) {
  Empresa e;
  e.Campo(68, "1 - FIXO");
  e.Campo(43, "2,5");
  VendaNFe v = test::Venda(e);
  v.CRT = 1;
  v.Itens[1].CodSitTrib = "0101";
  Gera(v);
  EXPECT_DOUBLE_EQ(Doc().Det[1].Imposto.ICMS.pCredSN, 2.5);
  EXPECT_DOUBLE_EQ(Doc().Det[1].Imposto.ICMS.vCredICMSSN, 2.5);
  // Fixed kind without a rate: no credit.
  e.Campo(43, "");
  v = test::Venda(e);
  v.CRT = 1;
  v.Itens[1].CodSitTrib = "0101";
  Gera(v);
  EXPECT_DOUBLE_EQ(Doc().Det[1].Imposto.ICMS.pCredSN, 0.0);
  // By CFOP: the company's row of the item's CFOP, rounded to 2 decimals;
  // another company's row or another CFOP gives no credit.
  e.Campo(68, "2 - POR CFOP");
  tabledata::BancoTeste banco({"CadEmpresasCredSNCFOP"});
  banco.Executa("INSERT INTO CadEmpresasCredSNCFOP (ID, CodEmpresa, CFOP, AliquotaCredSN) VALUES (1, 1, '5.102', 1.236)");
  banco.Executa("INSERT INTO CadEmpresasCredSNCFOP (ID, CodEmpresa, CFOP, AliquotaCredSN) VALUES (2, 2, '5.405', 3)");
  struct Caso {
    std::string cfop;
    double pCredSN, vCredICMSSN;
  };
  for (const Caso& c : std::vector<Caso>{{"5.102", 1.24, 1.24}, {"5.405", 0, 0}}) {
    SCOPED_TRACE(c.cfop);
    v = test::Venda(e);
    v.CRT = 1;
    v.Itens[1].CodSitTrib = "0101";
    v.Itens[1].CFOP = c.cfop;
    LigaConsultasFiscais(v, banco.Conexao());
    Gera(v);
    EXPECT_DOUBLE_EQ(Doc().Det[1].Imposto.ICMS.pCredSN, c.pCredSN);
    EXPECT_DOUBLE_EQ(Doc().Det[1].Imposto.ICMS.vCredICMSSN, c.vCredICMSSN);  // item net 100.00
  }
}

TEST_F(Build, PisCofinsRates) {
  struct Caso {
    std::string cst;
    std::string movimento;
    double pPIS, vPIS, pCOFINS;
  };
  // Item net 100, ICMS 18 out of the base: base 82.
  std::vector<Caso> casos = {
      {"01|PIS=2|COFINS=8", "SAÍDA", 2, 1.64, 8},
      {"01|PIS=2|COFINS=8", "ENTRADA", 2, 1.64, 8},
      {"01||", "SAÍDA", 1.65, 1.353, 7.6},
      {"06|PIS=2|COFINS=8", "SAÍDA", 0, 0, 0},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.cst + " " + c.movimento);
    VendaNFe v = test::Venda();
    v.Movimento = c.movimento;
    v.Itens[1].CSTPISCOFINS_NFe = c.cst;
    v.Itens[1].CSTIPI_NFe = "";
    Gera(v);
    const auto& imp = Doc().Det[1].Imposto;
    EXPECT_DOUBLE_EQ(imp.PIS.pPIS, c.pPIS);
    EXPECT_NEAR(imp.PIS.vPIS, c.vPIS, 0.00005);
    EXPECT_DOUBLE_EQ(imp.COFINS.pCOFINS, c.pCOFINS);
    if (c.vPIS == 0) EXPECT_DOUBLE_EQ(imp.PIS.vBC, 0.0);
  }
}

// The company form stores the choice "Tributar PIS/Cofins s/ ICMS" as its
// item text: "NÃO" keeps the item's ICMS (18 on 100) inside the base.
TEST_F(Build, PisCofinsBaseFollowsTheStoredChoiceOfTheIcms) {
  struct Caso {
    const char* escolha;
    double base;
  } casos[] = {{"SIM", 82}, {"NÃO", 100}, {"Não", 100}, {"", 82}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.escolha);
    Empresa e;
    e.Campo(101, c.escolha);
    VendaNFe v = test::Venda(e);
    v.Movimento = "SAÍDA";
    v.Itens[1].CSTPISCOFINS_NFe = "01||";
    Gera(v);
    EXPECT_DOUBLE_EQ(Doc().Det[1].Imposto.PIS.vBC, c.base);
    EXPECT_DOUBLE_EQ(Doc().Det[1].Imposto.COFINS.vBC, c.base);
  }
}

// A Simples Nacional item of CSOSN 900 with IPI writes the IPI group as the
// normal regime does, its CST by the movement included.
TEST_F(Build, ASimplesCsosn900ItemCarriesItsIpiCstByTheMovement) {
  struct Caso {
    const char* movimento;
    const char* cst;
    nfe::TCstIpi esperado;
  } casos[] = {{"SAÍDA", "50", nfe::TCstIpi::ipi50}, {"SAÍDA", "", nfe::TCstIpi::ipi50}, {"ENTRADA", "", nfe::TCstIpi::ipi49}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.movimento) + " " + c.cst);
    VendaNFe v = test::Venda();
    v.CRT = 1;
    v.Movimento = c.movimento;
    v.Itens[1].CodSitTrib = "0900";
    v.Itens[1].CSTIPI_NFe = c.cst;
    v.Itens[1].AliquotaIPIVenda = 10;
    v.Itens[1].ValorIPIVenda = 10;
    Gera(v);
    const auto& ipi = Doc().Det[1].Imposto.IPI;
    EXPECT_EQ(ipi.CST, c.esperado);
    EXPECT_DOUBLE_EQ(ipi.pIPI, 10.0);
    EXPECT_DOUBLE_EQ(ipi.vIPI, 10.0);
  }
}

TEST_F(Build, InterstateDifalToANonContributor) {
  VendaNFe v = test::Venda();
  v.Cliente.UF_NF = "RJ";
  v.Cliente.IndInscEstadual = "9-NÃO CONTRIBUINTE";
  v.TipoCalculo = VendaNFe::Calculo::ConsumidorFinal;
  v.ValorICMS = "180,00";
  v.Itens = {Item(1, 10, 100)};
  v.Itens[0].CFOP = "6.102";
  v.Itens[0].AliquotaICMSVenda = 12;
  v.Itens[0].ValorICMSVenda = 120;
  // The destination rate: sales setting 21 "Sim" reads the client state's row.
  tabledata::BancoTeste banco({"TabelaICMS"});
  banco.Executa("INSERT INTO TabelaICMS (UF, RJA) VALUES ('SP', 12)");
  banco.Executa("INSERT INTO TabelaICMS (UF, RJA) VALUES ('RJ', 18)");
  v.TextoCustomizacao = test::Customizacao(21, "Sim");
  LigaConsultasFiscais(v, banco.Conexao());
  v.Pergunta = [](const std::string& titulo, const std::string& texto) -> std::optional<std::string> {
    EXPECT_EQ(titulo, "Fundo de Combate à Pobreza");
    EXPECT_EQ(texto, "% FCP para UF RJ: ");
    return "2";
  };
  v.NatOperacao = nullptr;
  vendas::AliquotasICMSVenda& g = vendas::VendaAtual.Aliquotas;
  g = {};
  g.DataCorrente = Date{2001, 2, 3};  // left by an earlier sale
  Gera(v);
  // The item's rates stay in the sale's shared globals, dated today.
  EXPECT_EQ(g.DataCorrente, Date::Today());
  EXPECT_EQ(int{g.AnoCorrente}, Date::Today().year);
  EXPECT_EQ(int{g.MesCorrente}, Date::Today().month);
  EXPECT_EQ(int{g.DiaCorrente}, Date::Today().day);
  EXPECT_DOUBLE_EQ(g.AliquotaICMSTabela, 18.0);
  EXPECT_DOUBLE_EQ(g.AliquotaICMSDestino, 18.0);
  EXPECT_DOUBLE_EQ(g.AliquotaICMSInterestadual, 12.0);
  EXPECT_DOUBLE_EQ(g.DiferencaAliquotaICMS, 6.0);
  EXPECT_DOUBLE_EQ(g.PercentualPartilhaDestino, 100.0);
  EXPECT_DOUBLE_EQ(g.PercentualPartilhaOrigem, 0.0);
  EXPECT_EQ(g.IndiceUFCliente, 19);  // RJ
  EXPECT_EQ(g.OrigemItem, 0);
  const auto& d = Doc().Det[0].Imposto.ICMSUFDest;
  EXPECT_DOUBLE_EQ(d.vBCUFDest, 1000.0);
  EXPECT_DOUBLE_EQ(d.pICMSUFDest, 18.0);
  EXPECT_DOUBLE_EQ(d.pICMSInter, 12.0);
  EXPECT_DOUBLE_EQ(d.vICMSUFDest, 60.0);  // (18 - 12) x 1000.00 / 100
  EXPECT_DOUBLE_EQ(d.vICMSUFRemet, 0.0);
  EXPECT_DOUBLE_EQ(d.vFCPUFDest, 20.0);
  EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vICMSUFDest, 60.0);
  // Setting 21 "Não": the issuer's row; a rate equal to the interstate one
  // leaves no difference to pay.
  v.TextoCustomizacao = test::Customizacao(21, "Não");
  LigaConsultasFiscais(v, banco.Conexao());
  Gera(v);
  EXPECT_DOUBLE_EQ(Doc().Det[0].Imposto.ICMSUFDest.pICMSUFDest, 12.0);
  EXPECT_DOUBLE_EQ(Doc().Det[0].Imposto.ICMSUFDest.vICMSUFDest, 0.0);
  // An imported good (origin 1) crosses at 4 %: (18 - 4) x 1000.00 / 100.
  v.TextoCustomizacao = test::Customizacao(21, "Sim");
  LigaConsultasFiscais(v, banco.Conexao());
  v.Itens[0].CodSitTrib = "100";
  Gera(v);
  EXPECT_EQ(g.OrigemItem, 1);
  EXPECT_DOUBLE_EQ(Doc().Det[0].Imposto.ICMSUFDest.pICMSInter, 4.0);
  EXPECT_DOUBLE_EQ(Doc().Det[0].Imposto.ICMSUFDest.vICMSUFDest, 140.0);
  // "NÃO tributar Difal": no group.
  v.NaoTributarDifal = true;
  Gera(v);
  EXPECT_DOUBLE_EQ(Doc().Det[0].Imposto.ICMSUFDest.vBCUFDest, 0.0);
}

TEST_F(Build, ComplementTotals) {
  VendaNFe v = test::Venda();
  v.Complemento = true;
  v.LancamentoNF = false;
  v.NFRef = {"35260311222333000181550010000000011000000010"};
  v.ValorICMSST = "30,00";
  v.ValorTotalIPINFe = 5;
  Gera(v);
  EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vProd, 0.0);
  EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vNF, 35.0);
  EXPECT_DOUBLE_EQ(Doc().Det[0].Prod.qCom, 0.0);
  EXPECT_EQ(Doc().Det[0].Imposto.PIS.CST, dfe::pis08);
}

TEST_F(Build, TotalsOfReliefAndText) {
  VendaNFe v = test::Venda();
  v.Itens[1].CodSitTrib = "040";
  v.Cliente.DesonerarICMS = "S";
  v.ValorTotalNF = "220,00";
  Gera(v);
  EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vICMSDeson, 18.0);
  EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vNF, 202.0);
  // A total that is no number: the calculation's global.
  v = test::Venda();
  v.ValorTotalNF = "x";
  v.ValorTotalNotaNFe = 200.004;
  Gera(v);
  EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vNF, 200.004);  // three decimals in the classic document
  EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vBC, 200.0);
  EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vICMS, 36.0);
}

// The ICMS base and value of the totals come from the calculation screen
// (here 150,00 and 27,00, apart from what the items carry) only where one of
// the two rules lets them.
TEST_F(Build, IcmsTotalsFollowTheScreenAndTheTwoRules) {
  struct Caso {
    const char* nome;
    std::function<void(VendaNFe&)> muda;
    double vBC, vICMS;
  };
  auto simples900 = [](VendaNFe& v) {
    v.CRT = 1;
    v.Itens[0].CodSitTrib = "0102";
    v.Itens[1].CodSitTrib = "0900";
    v.Itens[1].AliquotaICMSVenda = 5;  // ICMS 5.00 on 100.00
    v.Itens[0].CFOP = v.Itens[1].CFOP = "5.949";
    v.NatOperacao = [](const std::string&) { return "OUTRA SAIDA"; };
  };
  std::vector<Caso> casos = {
      {"regime normal sem desoneração", [](VendaNFe&) {}, 150, 27},
      {"IVA Ajustado", [](VendaNFe& v) { v.TipoCalculo = VendaNFe::Calculo::IVAAjustado; }, 0, 0},
      {"regime normal com ICMS desonerado", [](VendaNFe& v) {
         v.Itens[1].CodSitTrib = "040";
         v.Cliente.DesonerarICMS = "N-SUFRAMA";
       }, 0, 0},
      {"Simples com CSOSN 900", simples900, 150, 27},
      {"Simples com CSOSN 900 para cliente desonerado", [&](VendaNFe& v) {
         simples900(v);
         v.Cliente.DesonerarICMS = "S";
       }, 0, 0},
      {"Simples sem CSOSN 900", [](VendaNFe& v) {
         v.CRT = 1;
         v.Itens[0].CodSitTrib = v.Itens[1].CodSitTrib = "0102";
       }, 0, 0},
      {"Simples excesso de sublimite", [](VendaNFe& v) { v.CRT = 2; }, 150, 27},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaNFe v = test::Venda();
    v.BaseICMS = "150,00";
    v.ValorICMS = "27,00";
    c.muda(v);
    Gera(v);
    EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vBC, c.vBC);
    EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vICMS, c.vICMS);
  }
}

// A CSOSN 900 return for a contributor computes its ICMS and hands it back to
// the item's work row; an item whose ICMS is not computed hands nothing.
TEST_F(Build, ACsosn900ReturnHandsItsComputedIcmsToTheWorkRow) {
  VendaNFe v = test::Venda();
  v.CRT = 1;
  v.TipoCalculo = VendaNFe::Calculo::ConsumidorFinal;
  v.Itens[0].CodSitTrib = "0102";
  v.Itens[1].CodSitTrib = "0900";
  v.Itens[1].AliquotaICMSVenda = 5;
  v.Itens[1].ValorICMSVenda = 0;
  v.Itens[0].CFOP = v.Itens[1].CFOP = "5.202";
  v.NatOperacao = [](const std::string&) { return "DEVOLUCAO"; };
  std::vector<std::pair<int, double>> gravados;
  v.GravarValorICMSVenda = [&](const ItemVendaNFe& it) { gravados.emplace_back(it.NumeroLanc, it.ValorICMSVenda); };
  Gera(v);
  ASSERT_EQ(gravados.size(), 1u);
  EXPECT_EQ(gravados[0].first, 2);
  EXPECT_DOUBLE_EQ(gravados[0].second, 5.0);  // 5% of 100,00
  EXPECT_DOUBLE_EQ(Doc().Det[1].Imposto.ICMS.vICMS, 5.0);
}

// The other totals come from the screen's boxes, the calculation's globals
// and the items' running sums, not from adding up the items again.
TEST_F(Build, OtherTotalsComeFromTheScreenAndTheGlobals) {
  VendaNFe v = test::Venda();
  v.BaseICMSST = "80,00";
  v.ValorICMSST = "14,40";
  v.ValorFrete = "12,00";
  v.ValorSeguro = "3,00";
  v.Descontos = "5,00";
  v.DespesasAcessorias = "7,00";
  v.ValorImpImport = "9,00";
  v.ValorTotalProdutosNFe = 200.0046;
  v.ValorTotalIPINFe = 7.506;
  Gera(v);
  const auto& t = Doc().Total.ICMSTot;
  EXPECT_DOUBLE_EQ(t.vBCST, 80.0);
  EXPECT_DOUBLE_EQ(t.vST, 14.4);
  EXPECT_DOUBLE_EQ(t.vFrete, 12.0);
  EXPECT_DOUBLE_EQ(t.vSeg, 3.0);
  EXPECT_DOUBLE_EQ(t.vDesc, 5.0);
  EXPECT_DOUBLE_EQ(t.vOutro, 7.0);
  EXPECT_DOUBLE_EQ(t.vII, 0.0);  // no import
  EXPECT_DOUBLE_EQ(t.vProd, 200.005);  // three decimals in the classic document
  EXPECT_DOUBLE_EQ(t.vIPI, 7.51);      // IPI at two
  EXPECT_DOUBLE_EQ(t.vIPIDevol, 0.0);
  // PIS and COFINS are the items' sums: 1.65% and 7.60% of 164 (the ICMS
  // of 36 out of their base), kept at three decimals.
  EXPECT_DOUBLE_EQ(t.vPIS, 2.706);
  EXPECT_DOUBLE_EQ(t.vCOFINS, 12.464);
  v.Importacao = true;
  Gera(v);
  EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vII, 9.0);
}

TEST_F(Build, ReturnedIpiOfASimplesIssuer) {
  struct Caso {
    int crt;
    double vIPI, vIPIDevol;
  };
  for (const Caso& c : {Caso{1, 0, 7.5}, Caso{3, 7.5, 0}}) {
    SCOPED_TRACE(c.crt);
    VendaNFe v = test::Venda();
    v.CRT = c.crt;
    if (c.crt == 1) v.Itens[0].CodSitTrib = v.Itens[1].CodSitTrib = "0102";
    v.Finalidade = "4-DEV. MERCADORIA";
    v.NFRef = {"35260311222333000181550010000000011000000010"};
    v.ValorTotalIPINFe = 7.5;
    Gera(v);
    EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vIPI, c.vIPI);
    EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vIPIDevol, c.vIPIDevol);
  }
}

TEST_F(Build, PublicBodyWithholding) {
  VendaNFe v = test::Venda();
  v.Itens = {Item(1, 10, 100)};
  v.Descontos = "100,00";
  v.ValorTotalProdutos = "1000,00";
  v.ValorTotalProdutosNFe = 1000;
  v.ValorTotalNF = "900,00";
  v.Cliente.RetOrgaoPublico = true;
  // The client query and its CadClientesRetPubl row (columns it lacks take
  // their defaults): CSRF on the products less the discount, IRRF on the total.
  db::MemTable cliente;
  cliente.AddFieldDef("RetOrgaoPublico", db::FieldType::Boolean);
  cliente.CreateDataSet();
  cliente.Append();
  cliente.FieldByName("RetOrgaoPublico")->SetAsBoolean(true);
  cliente.Post();
  auto linha = std::make_shared<db::MemTable>();
  for (const char* c : {"RetIRRF", "RetCSRF", "ToggleFRETE", "ToggleSEGURO", "ToggleII", "ToggleIPI", "ToggleOUTROS",
                        "ToggleDESC"})
    linha->AddFieldDef(c, db::FieldType::Boolean);
  linha->AddFieldDef("BaseCSRF", db::FieldType::Integer);
  linha->AddFieldDef("ObsIRRF", db::FieldType::String, 60);
  linha->AddFieldDef("ObsCSRF", db::FieldType::String, 60);
  linha->CreateDataSet();
  linha->Append();
  for (const char* c : {"ToggleFRETE", "ToggleSEGURO", "ToggleII", "ToggleIPI", "ToggleOUTROS"})
    linha->FieldByName(c)->SetAsBoolean(false);
  for (const char* c : {"RetIRRF", "RetCSRF", "ToggleDESC"}) linha->FieldByName(c)->SetAsBoolean(true);
  linha->FieldByName("BaseCSRF")->SetAsInteger(1);
  linha->FieldByName("ObsIRRF")->SetAsString("IRRF retido");
  linha->FieldByName("ObsCSRF")->SetAsString("Retenção IN 1234");
  linha->Post();
  v.ClienteRetencao = &cliente;
  v.RetencaoPublica = linha;
  Gera(v);
  const auto& t = Doc().Total.retTrib;
  EXPECT_DOUBLE_EQ(t.vRetPIS, 5.85);
  EXPECT_DOUBLE_EQ(t.vRetCOFINS, 27.0);
  EXPECT_DOUBLE_EQ(t.vRetCSLL, 9.0);
  EXPECT_DOUBLE_EQ(t.vBCIRRF, 900.0);
  EXPECT_DOUBLE_EQ(t.vIRRF, 10.8);
  EXPECT_EQ(Doc().InfAdic.infAdFisco,
            "IRRF retido - Valor IRRF: R$ 10,80 Retenção IN 1234 - Valor PIS: R$ 5,85 - Valor COFINS: R$ 27,00 - "
            "Valor CSLL: R$ 9,00");
  // A Simples Nacional issuer: no PIS/COFINS/CSLL; the defaults alone: nothing.
  v.CRT = 1;
  v.Itens[0].CodSitTrib = "0102";
  Gera(v);
  EXPECT_DOUBLE_EQ(Doc().Total.retTrib.vRetPIS, 0.0);
  EXPECT_DOUBLE_EQ(Doc().Total.retTrib.vIRRF, 10.8);
  v.ClienteRetencao = nullptr;
  v.RetencaoPublica = nullptr;
  Gera(v);
  EXPECT_DOUBLE_EQ(Doc().Total.retTrib.vIRRF, 0.0);
}

TEST_F(Build, TransportAndVolumes) {
  VendaNFe v = test::Venda();
  v.Transportadora = "Rápido Sul";
  v.Transportadoras = [](const std::string& nome) -> std::optional<TransportadoraNFe> {
    if (nome != "Rápido Sul") return std::nullopt;
    return TransportadoraNFe{"Rápido Sul", "J", "", "11.444.777/0001-61", "110.042.490.114", "", "12", "Campinas",
                             "SP"};
  };
  v.PlacaVeiculo = "ABC-1234";
  v.Marca = "ACME";
  v.FretePorConta = "1-DESTINATÁRIO";
  Gera(v);
  const auto& t = Doc().Transp;
  EXPECT_EQ(t.modFrete, nfe::TModalidadeFrete::mfContaDestinatario);
  EXPECT_EQ(t.Transporta.CNPJCPF, "11444777000161");
  EXPECT_EQ(t.Transporta.xEnder, "");  // no street, no address
  EXPECT_EQ(t.veicTransp.placa, "ABC1234");
  ASSERT_EQ(t.Vol.Count(), 1);
  EXPECT_EQ(t.Vol[0].qVol, 0);
  v.Transportadora = "RETIRA";
  v.Marca.clear();
  Gera(v);
  EXPECT_EQ(Doc().Transp.Transporta.xNome, "RETIRA");
  EXPECT_EQ(Doc().Transp.Transporta.CNPJCPF, "");
  EXPECT_EQ(Doc().Transp.Vol.Count(), 0);
}

TEST_F(Build, BillingAndPayment) {
  struct Caso {
    const char* nome;
    std::vector<VendaNFe::Parcela> parcelas;
    std::string forma;
    int dups;
    nfe::TTipoPagamento tPag;
    double vPag;
  };
  std::vector<Caso> casos = {
      {"à vista hoje", {{"1", "10/03/2026", "200,00"}}, "01-DINHEIRO", 0, nfe::TTipoPagamento::fpDinheiro, 200},
      {"amanhã", {{"1", "11/03/2026", "200,00"}}, "15-BOLETO BANCÁRIO", 1, nfe::TTipoPagamento::fpBoletoBancario,
       200},
      {"três, a segunda sem número",
       {{"1", "10/04/2026", "70,00"}, {"", "10/05/2026", "70,00"}, {"3", "10/06/2026", "60,00"}},
       "90-SEM PAGAMENTO", 2, nfe::TTipoPagamento::fpSemPagamento, 0},
      {"forma vazia", {{"1", "10/03/2026", "200,00"}}, "", 0, nfe::TTipoPagamento::fpOutro, 0},
      {"sem parcelas", {}, "01-DINHEIRO", 0, nfe::TTipoPagamento::fpSemPagamento, 0},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    VendaNFe v = test::Venda();
    v.Parcelas = c.parcelas;
    v.FormaPagamento = c.forma;
    Gera(v);
    auto& d = Doc();
    ASSERT_EQ(d.Cobr.Dup.Count(), c.dups);
    ASSERT_EQ(d.pag.Count(), 1);
    EXPECT_EQ(d.pag[0].tPag, c.tPag);
    EXPECT_DOUBLE_EQ(d.pag[0].vPag, c.vPag);
    if (c.dups == 2) {
      EXPECT_EQ(d.Cobr.Dup[0].nDup, "001");
      EXPECT_EQ(d.Cobr.Dup[1].nDup, "003");
      EXPECT_EQ(d.pag[0].indPag, nfe::TIndicadorPagamento::ipPrazo);
    }
    if (c.parcelas.empty()) {
      EXPECT_EQ(d.Cobr.Fat.nFat, "");
      EXPECT_EQ(d.pag[0].indPag, nfe::TIndicadorPagamento::ipNenhum);
    }
  }
}

TEST_F(Build, ComplementaryInformation) {
  VendaNFe v = test::Venda();
  v.TipoCalculo = VendaNFe::Calculo::ConsumidorFinal;
  v.IBPT = [](const std::string& ncm) -> std::optional<AliquotasIBPT> {
    if (ncm == "73181500") return AliquotasIBPT{2.17, 4.0, 6.0};
    return std::nullopt;
  };
  v.DadosAdicionaisA = "Pedido 77";
  v.DadosAdicionaisB = "Obrigado";
  Gera(v);
  EXPECT_EQ(Doc().InfAdic.infCpl,
            "TRIB APROX: R$ 8,00 FEDERAL, R$ 4,34 ESTADUAL - FONTE: IBPT/FECOMERCIO (SP) - Pedido 77 - Obrigado");
  EXPECT_DOUBLE_EQ(Doc().Det[0].Imposto.vTotTrib, 6.17);
  EXPECT_DOUBLE_EQ(Doc().Total.ICMSTot.vTotTrib, 12.34);
  v = test::Venda();
  Gera(v);
  EXPECT_EQ(Doc().InfAdic.infCpl, " - ");
}

TEST_F(Build, CertificateFromTheStoreAndItsExpiryWarning) {
  VendaNFe v = test::Venda();
  auto r = Gera(v);
  // The accented password opened the certificate of the stored serial.
  Date vencimento = DatePart(comp.SSL().CertDataVenc());
  EXPECT_EQ(r.AvisoCertificado, "");
  v.Agora = MakeDateTime(Date::FromSerial(vencimento.Serial() - 10), Time{9, 0, 0});
  r = Gera(v);
  EXPECT_EQ(r.AvisoCertificado,
            "Certificado expira em: " + convert::FormatDate(Date::FromSerial(vencimento.Serial() - 1)));
  // A pre-NF-e chooses no certificate and warns of nothing.
  v.Finalidade = "2-PRÉ NFE";
  EXPECT_EQ(Gera(v).AvisoCertificado, "");
}

// A certificate that cannot be loaded stops the build with the certificate
// store's own message; an expired one only gives the expiry warning (the
// send refuses it).
TEST_F(Build, ACertificateThatCannotBeLoadedStopsTheBuildWithTheStoresMessage) {
  const std::string serieVencida = test::InstalaCertificadoVencido();
  struct Caso {
    const char* nome;
    std::string serie, senha, trecho;
  };
  const std::vector<Caso> casos = {
      {"sem número de série", "", test::kSenhaCertificado, "NumeroSerie não especificados !"},
      {"série que a pasta não tem", "DEADBEEF", test::kSenhaCertificado,
       "Certificado Série: \"DEADBEEF\", não encontrado!"},
      {"senha errada", test::SerieCertificado, "errada", "Senha informada está errada"},
  };
  auto gera = [](const std::string& serie, const std::string& senha, ResultadoNFe* r = nullptr) -> std::string {
    Empresa e;
    e.Campo(88, senha);
    e.Campo(89, serie);
    VendaNFe v = test::Venda(e);
    v.Agora = NowLocal();
    nfe::TFiscNFe c;
    c.Configuracoes().Geral().SetSSLLib(dfe::libWinCrypt);
    try {
      const auto g = GerarXMLNFe(v, c);
      if (r) *r = g;
    } catch (const std::exception& x) {
      return x.what();
    }
    return "(gerada)";
  };
  for (const auto& c : casos) {
    const std::string m = gera(c.serie, c.senha);
    EXPECT_NE(m.find(c.trecho), std::string::npos) << c.nome << ": " << m;
  }
  ResultadoNFe vencida;
  EXPECT_EQ(gera(serieVencida, "1234", &vencida), "(gerada)");
  EXPECT_EQ(vencida.AvisoCertificado.rfind("Certificado expira em: ", 0), 0u) << vencida.AvisoCertificado;
}

}  // namespace
}  // namespace quinvo::invoicing
