// The listing of a folder of received XML files and its import, on sample
// documents written by the NF-e and CT-e writers.
// The samples first: their models name a member "emit", a word Qt defines.
#include "purchases/incoming/tests/sample_cte.h"
#include "purchases/incoming/tests/sample_nfe.h"

#include "purchases/incoming/data/folder_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/base/exception.h"
#include "purchases/incoming/nfe_entry.h"
#include "purchases/incoming/tests/incoming_fixture.h"
#include "purchases/incoming/xml_listing.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::purchases {
namespace {

namespace fs = std::filesystem;
using testing::AmostraCTe;
using testing::AmostraNFe;
using testing::IncomingDb;
using testing::VarianteNFe;

const NoLista* Acha(const NoLista& n, const std::string& texto) {
  if (n.texto == texto) return &n;
  for (const auto& f : n.filhos)
    if (auto* a = Acha(f, texto)) return a;
  return nullptr;
}

bool TemFilho(const NoLista& n, const std::string& texto) {
  for (const auto& f : n.filhos)
    if (f.texto == texto) return true;
  return false;
}

void Grava(const fs::path& p, const std::string& texto) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << texto;
}

TEST(IncomingListing, NFeFieldByFieldWithChainsAndInstallmentLines) {
  VarianteNFe v;
  v.referencias = 3;
  v.primeira_duplicata = 150.5;
  const std::string xml = AmostraNFe(2, v);
  const NoLista raiz = ListaNFeDoTexto("nota.xml", xml, "11222333000181", "FANTASIA");
  EXPECT_EQ(raiz.texto, "NFe = nota.xml");
  ASSERT_GE(raiz.filhos.size(), 4u);
  EXPECT_EQ(raiz.filhos[0].texto, "CNPJ/CPF = 11222333000181 - CLIENTE & FILHOS LTDA");
  EXPECT_EQ(raiz.filhos[1].texto, "N° NF = 4567");
  // The references form a chain.
  const NoLista* r1 = Acha(raiz, "NFRef001");
  ASSERT_NE(r1, nullptr);
  const NoLista* ide = Acha(raiz, "Ide");
  ASSERT_NE(ide, nullptr);
  EXPECT_TRUE(TemFilho(*ide, "NFRef001"));
  EXPECT_TRUE(TemFilho(*r1, "NFRef002"));
  EXPECT_TRUE(TemFilho(*Acha(raiz, "NFRef002"), "NFRef003"));
  // The installments are plain lines of "Duplicatas".
  const NoLista* dup = Acha(raiz, "Duplicatas");
  ASSERT_NE(dup, nullptr);
  EXPECT_TRUE(TemFilho(*dup, "nDup 1=001"));
  EXPECT_TRUE(TemFilho(*dup, "dVenc 1=10/04/2026"));
  EXPECT_TRUE(TemFilho(*dup, "vDup 1=150,5"));
  // Texts as the document holds them, numbers without leading zeros.
  EXPECT_TRUE(TemFilho(*Acha(raiz, "EnderDest"), "CEP=1310100"));
  EXPECT_TRUE(TemFilho(*Acha(raiz, "Dest"), "xNome=Cliente & Filhos Ltda"));
  EXPECT_TRUE(TemFilho(*Acha(raiz, "Produto001"), "qCom=2,5"));
  EXPECT_NE(Acha(raiz, "hSaiEnt= 30/12/1899"), nullptr);
  // PIS CST 04 shows its CST only.
  const NoLista* p2 = Acha(raiz, "Produto002");
  ASSERT_NE(p2, nullptr);
  const NoLista* pis = Acha(*p2, "PIS");
  ASSERT_NE(pis, nullptr);
  EXPECT_EQ(pis->filhos.size(), 1u);

  const auto dir = quinvo::test_output::Folder("incoming/listing");
  Grava(dir / "nfe-listada.xml", xml);
  Grava(dir / "arvore-nfe-listada.txt", invoicing::registro::DespejoArvore({raiz}));
}

TEST(IncomingListing, AnotherRecipientShowsOneLine) {
  const NoLista raiz = ListaNFeDoTexto("outra.xml", AmostraNFe(), "99888777000166", "FANTASIA");
  ASSERT_EQ(raiz.filhos.size(), 1u);
  EXPECT_EQ(raiz.filhos[0].texto, "Destinatário do XML não corresponde à empresa: FANTASIA");
  // Compared as text: a punctuated CNPJ never is the XML's digits.
  const NoLista pontuado = ListaNFeDoTexto("x.xml", AmostraNFe(), "11.222.333/0001-81", "F");
  ASSERT_EQ(pontuado.filhos.size(), 1u);
  EXPECT_EQ(pontuado.filhos[0].texto, "Destinatário do XML não corresponde à empresa: F");
  // A file with no NF-e keeps its root without children.
  EXPECT_TRUE(ListaNFeDoTexto("cte.xml", AmostraCTe(), "11222333000181", "F").filhos.empty());
}

// The lines of a group of the listing, in order.
std::vector<std::string> Linhas(const NoLista* n) {
  std::vector<std::string> out;
  if (n)
    for (const auto& f : n->filhos) out.push_back(f.texto);
  return out;
}

TEST(IncomingListing, TheItemsIcmsLinesFollowItsKindNotItsCode) {
  using V = std::vector<std::string>;
  const struct {
    dfe::TCSTIcms cst;
    V linhas;
  } casos[] = {
      {dfe::cst40, {"CST=40", "orig=0"}},
      // A shared-operation group writes the code 10 and shows it alone.
      {dfe::cstPart10, {"CST=10"}},
      // So does the repass group of code 41.
      {dfe::cstRep41, {"CST=41"}},
  };
  for (const auto& c : casos) {
    VarianteNFe v;
    v.cst_primeiro = c.cst;
    const NoLista raiz = ListaNFeDoTexto("n.xml", AmostraNFe(1, v), "11222333000181", "F");
    const NoLista* p1 = Acha(raiz, "Produto001");
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(Linhas(Acha(*p1, "ICMS")), c.linhas) << dfe::CSTICMSToStr(c.cst);
  }
}

TEST(IncomingListing, CTeDueToAnotherStateShowsAnEmptyIcmsGroup) {
  const auto nos = ListaCTeDoTexto(AmostraCTe(1, true, 0, true));
  ASSERT_EQ(nos.size(), 1u);
  const NoLista* icms = Acha(nos[0], "ICMS");
  ASSERT_NE(icms, nullptr);
  EXPECT_TRUE(icms->filhos.empty());
}

TEST(IncomingListing, CTeUnderItsIdWithPricePairs) {
  const std::string xml = AmostraCTe();
  const auto nos = ListaCTeDoTexto(xml);
  ASSERT_EQ(nos.size(), 1u);
  EXPECT_EQ(nos[0].texto.substr(0, 3), "CTe");
  const NoLista* ide = Acha(nos[0], "Ide");
  ASSERT_NE(ide, nullptr);
  EXPECT_EQ(ide->filhos.back().texto, "procEmi= 0");
  const NoLista* prest = Acha(nos[0], "vPrest");
  ASSERT_NE(prest, nullptr);
  EXPECT_EQ(prest->filhos.size(), 4u);
  EXPECT_EQ(prest->filhos[2].texto, "xNome= FRETE PESO");
  EXPECT_TRUE(TemFilho(*Acha(nos[0], "ICMS"), "cst=00"));
  EXPECT_TRUE(ListaCTeDoTexto(AmostraNFe()).empty());
  const auto dir = quinvo::test_output::Folder("incoming/listing");
  Grava(dir / "cte-listado.xml", xml);
  Grava(dir / "arvore-cte-listado.txt", invoicing::registro::DespejoArvore(nos));
}

class FolderImport : public IncomingDb {
 protected:
  void SetUp() override {
    IncomingDb::SetUp();
    pasta_ = Output("incoming") / "folder" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(pasta_);
    fs::create_directories(pasta_ / "entrada");
    o.nfe = true;
    o.cnpj_empresa = "11222333000181";
    o.hoje = {2026, 3, 15};
    o.pasta_xml = pasta_ / "XMLNFe" / "1_XML_Fornecedores";
    o.arquivo_produtos = pasta_ / "TXT" / "CadProdutosFornec_CSV.csv";
  }
  ResultadoPasta Importa(const std::vector<std::string>& nomes) {
    return ImportarPastaXML(Conn(), 1, pasta_ / "entrada", nomes, o);
  }
  fs::path pasta_;
  OpcoesPasta o;
};

TEST_F(FolderImport, NFeBecomesAnInvoiceWithItsSupplierRecordAndPayables) {
  Grava(pasta_ / "entrada" / "a.xml", AmostraNFe());
  VarianteNFe outra;
  outra.nNF = 777;
  outra.destinatario = "99888777000166";
  Grava(pasta_ / "entrada" / "b.XML", AmostraNFe(1, outra));
  o.conta_corrente = true;
  o.produtos = true;
  o.arquivo_produtos = Output("incoming") / "TXT" / "CadProdutosFornec_CSV.csv";
  const auto r = Importa({"a.xml", "b.XML"});
  EXPECT_EQ(r.importados, 1);
  EXPECT_EQ(r.ignorados, 1);
  EXPECT_TRUE(r.falhas.empty());
  // The supplier comes from the issuer: the CEP is its number's text.
  EXPECT_EQ(Value("SELECT Nome, Fantasia, CNPJ, Tipo, Cep, DDD1, Fone1, Cidade FROM CadFornecedores"),
            "COMERCIO DE PECAS EXEMPLO LTDA|PECAS EXEMPLO|11.222.333/0001-81|J|01001000|11|33334444|SAO PAULO");
  EXPECT_EQ(Value("SELECT NumeroNF, Fornecedor, ValorICMS, ValorVencto FROM NFEntradas"), "4567|PECAS EXEMPLO|4,32|10")
      << "items' ICMS";
  EXPECT_EQ(Column("SELECT NumDocumento, QtdeParcelas, Banco FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"4567A|3|LANCAMENTO LIVRE", "4567B|3|LANCAMENTO LIVRE",
                                      "4567C|3|LANCAMENTO LIVRE"}));
  EXPECT_EQ(Count("NFEntradasItens"), 2);
  EXPECT_EQ(Value("SELECT idDFe, NSU FROM NFEntradasBaixadas"), "1|");
  EXPECT_EQ(Count("ManifestacaoProd", "CodProduto = '' AND EntrouEst = 'N'"), 2);
  const std::string chave = Value("SELECT ChaveAcesso FROM NFEntradas");
  EXPECT_TRUE(fs::exists(o.pasta_xml / (chave + "-NFe.XML")));
  // The other recipient's file is copied too.
  EXPECT_EQ(std::distance(fs::directory_iterator(o.pasta_xml), fs::directory_iterator()), 2);
  // Products file: the header of 33 columns and one line per code and description.
  std::ifstream in(o.arquivo_produtos, std::ios::binary);
  std::string linha;
  std::vector<std::string> linhas;
  while (std::getline(in, linha)) linhas.push_back(linha);
  ASSERT_EQ(linhas.size(), 3u);  // the same two products in both files
  EXPECT_EQ(std::count(linhas[0].begin(), linhas[0].end(), '|'), 33);
  EXPECT_EQ(std::count(linhas[1].begin(), linhas[1].end(), '|'), 33);
  EXPECT_EQ(linhas[1].substr(0, 31), "||P001|PARAFUSO \"SEXTAVADO\"||UN");
  EXPECT_NE(linhas[1].find("|25,31||||000|73181500|||5|18||0|"), std::string::npos) << linhas[1];
  EXPECT_NE(linhas[2].find("|260|"), std::string::npos) << linhas[2];

  // A re-run enters nothing twice.
  const auto de_novo = Importa({"a.xml", "b.XML"});
  EXPECT_EQ(de_novo.importados, 0);
  EXPECT_EQ(Count("NFEntradas"), 1);
  EXPECT_EQ(Count("ContaCorrente"), 3);
  EXPECT_EQ(Count("CadFornecedores"), 1);
  EXPECT_EQ(Count("ManifestacaoProd"), 2);
  EXPECT_EQ(MensagemImportacao(de_novo), "Importação realizada com sucesso!");
}

// The file is copied as it stands and its text is the record's; the
// folder's invoice leaves its kind empty, its payables name no partner and
// its product rows keep the supplier's codes as the document holds them,
// also for a supplier whose codes other imports store without punctuation.
TEST_F(FolderImport, TheFileIsCopiedAndStoredAsItStandsWithTheSuppliersCodes) {
  setenv("QUINVO_CFG_FORNECEDORESCODPRODSEMPONTUACAO", "11.222.333/0001-81", 1);
  testing::VarianteNFe v;
  v.cprod = "AB-12.3/X";
  const std::string texto = AmostraNFe(3, v);
  const std::string bytes = "\xEF\xBB\xBF" + texto;  // with a byte-order mark
  Grava(pasta_ / "entrada" / "a.xml", bytes);
  o.conta_corrente = true;
  const auto r = Importa({"a.xml"});
  unsetenv("QUINVO_CFG_FORNECEDORESCODPRODSEMPONTUACAO");
  ASSERT_EQ(r.importados, 1) << MensagemImportacao(r);
  const std::string chave = Value("SELECT ChaveAcesso FROM NFEntradas");
  std::ifstream copia(o.pasta_xml / (chave + "-NFe.XML"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copia), std::istreambuf_iterator<char>()), bytes);
  EXPECT_EQ(Value("SELECT XML FROM NFEntradasBaixadasXML"), texto);
  EXPECT_EQ(Value("SELECT TipoNF FROM NFEntradas"), "");
  EXPECT_EQ(Column("SELECT CodFornecedor, NumeroCli FROM ContaCorrente"), (std::vector<std::string>(3, "|")));
  EXPECT_EQ(Count("ManifestacaoProd", "CodProdutoFornec = 'AB-12.3/X'"), 1);
}

// An issuer without a number (a foreign one) is registered as neither a
// person nor a firm.
TEST_F(FolderImport, AForeignIssuerIsRegisteredWithoutANumberOrAKind) {
  testing::VarianteNFe v;
  v.estrangeiro = true;
  Grava(pasta_ / "entrada" / "a.xml", AmostraNFe(0, v));
  const auto r = Importa({"a.xml"});
  ASSERT_EQ(r.importados, 1) << MensagemImportacao(r);
  EXPECT_EQ(Value("SELECT Tipo, CNPJ, CPF, Estado FROM CadFornecedores"), "|||EX");
}

// A foreign issuer is found again by its name: a second file of it is the
// same invoice, not a new one under a new supplier.
TEST_F(FolderImport, AForeignIssuerIsFoundAgainByItsName) {
  testing::VarianteNFe v;
  v.estrangeiro = true;
  Grava(pasta_ / "entrada" / "a.xml", AmostraNFe(0, v));
  ASSERT_EQ(Importa({"a.xml"}).importados, 1);
  const auto r = Importa({"a.xml"});
  EXPECT_EQ(r.importados, 0) << MensagemImportacao(r);
  EXPECT_EQ(Count("CadFornecedores"), 1);
  EXPECT_EQ(Count("NFEntradas"), 1);
}

// The received-document record raises only the letters a to z of the
// issuer's name; the new supplier's name has every letter in capitals.
TEST_F(FolderImport, TheRecordKeepsTheAccentedLettersOfTheIssuersName) {
  // The writer of the sample drops accents: the name goes into its text.
  std::string xml = AmostraNFe(0);
  const std::string nome = "<xNome>Comercio de Pecas Exemplo Ltda</xNome>";
  ASSERT_NE(xml.find(nome), std::string::npos);
  xml.replace(xml.find(nome), nome.size(), "<xNome>Comércio de Peças Ltda</xNome>");
  Grava(pasta_ / "entrada" / "a.xml", xml);
  ASSERT_EQ(Importa({"a.xml"}).importados, 1);
  EXPECT_EQ(Value("SELECT xNome FROM NFEntradasBaixadas"), "COMéRCIO DE PEçAS LTDA");
  EXPECT_EQ(Value("SELECT Nome FROM CadFornecedores"), "COMÉRCIO DE PEÇAS LTDA");
}

TEST_F(FolderImport, ItemsOfOneDescriptionLeaveOneRowOfTheLaterItem) {
  VarianteNFe v;
  v.mesma_descricao = true;
  Grava(pasta_ / "entrada" / "a.xml", AmostraNFe(1, v));
  o.conta_corrente = true;
  ASSERT_EQ(Importa({"a.xml"}).importados, 1);
  const auto itens = Column("SELECT CodProduto, Produto, Quantidade, Unidade FROM NFEntradasItens");
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].substr(0, 5), "P002|") << itens[0];
  EXPECT_EQ(itens[0].back(), '|') << "no unit: " << itens[0];
  // The product rows keep one per item; the payable its zero credit.
  EXPECT_EQ(Count("ManifestacaoProd"), 2);
  EXPECT_EQ(Value("SELECT Codigo, Debito, Credito, Saldo FROM ContaCorrente"), "NF ENTRADA|10|0|0");
}

TEST_F(FolderImport, TheCst10RuleOfTheIcmsCredit) {
  VarianteNFe v;
  v.cst10 = true;
  Grava(pasta_ / "entrada" / "a.xml", AmostraNFe(0, v));
  struct Caso {
    bool sem_credito;
    const char* icms;
  };
  for (const Caso k : {Caso{true, "0"}, Caso{false, "14"}}) {
    Exec("DELETE FROM NFEntradas");
    Exec("DELETE FROM NFEntradasBaixadas");
    o.sem_credito_cst10 = k.sem_credito;
    ASSERT_EQ(Importa({"a.xml"}).importados, 1);
    EXPECT_EQ(Value("SELECT ValorICMS FROM NFEntradas"), k.icms) << k.sem_credito;
  }
}

TEST_F(FolderImport, AFailingFileIsNamedAndLeavesNothing) {
  Grava(pasta_ / "entrada" / "ruim.xml", std::string(kMaxXmlEntrada + 1, ' '));  // over the cap
  Grava(pasta_ / "entrada" / "a.xml", AmostraNFe());
  const auto r = Importa({"ruim.xml", "sumiu.xml", "a.xml"});
  EXPECT_EQ(r.importados, 1);
  ASSERT_EQ(r.falhas.size(), 2u) << MensagemImportacao(r);
  EXPECT_EQ(r.falhas[0].substr(0, 9), "ruim.xml:");
  EXPECT_EQ(r.falhas[1].substr(0, 10), "sumiu.xml:");
  EXPECT_NE(MensagemImportacao(r).find("Arquivos com falha: 2\nruim.xml:"), std::string::npos);
}

// A file that does not read as a whole NF-e is a failed row with its reason
// in Portuguese, never counted as nothing; the reader of "Importar Produtos
// do XML" refuses the same files for the same reasons.
TEST_F(FolderImport, AnUnreadableNFeIsAFailedRowWithItsReason) {
  const std::string xml = AmostraNFe();
  const std::size_t corpo = xml.find("<nfeProc") != std::string::npos ? xml.find("<nfeProc") : xml.find("<NFe");
  ASSERT_NE(corpo, std::string::npos);
  auto no_nome = [&](const std::string& trecho) {
    std::string x = xml;
    const std::size_t p = x.find("<xNome>") + 7;
    return x.insert(p, trecho);
  };
  std::string fundo;
  for (int i = 0; i < 3000; ++i) fundo += "<a>";
  for (int i = 0; i < 3000; ++i) fundo += "</a>";
  struct Caso {
    const char* nome;
    std::string texto;
    const char* motivo;
  };
  const std::vector<Caso> casos = {
      {"cut inside the NF-e", xml.substr(0, xml.find("</NFe>") / 2), "O arquivo está incompleto ou danificado"},
      {"cut after the NF-e, in its protocol", xml.substr(0, xml.find("</NFe>") + 6 + 20),
       "O arquivo está incompleto ou danificado"},
      {"an external DOCTYPE", "<?xml version=\"1.0\"?><!DOCTYPE nfeProc SYSTEM \"http://127.0.0.1:9/nfe.dtd\">" +
                                  xml.substr(corpo),
       "DOCTYPE, que não é aceita"},
      {"a false UTF-16 label", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + xml.substr(corpo),
       "O arquivo declara a codificação \"UTF-16\", mas o XML da NF-e deve estar em UTF-8."},
      {"an undeclared entity", no_nome("&x;"), "usa uma entidade que não foi declarada"},
      {"a text that is not UTF-8", no_nome("JOS\xC9 "), "não está codificado em UTF-8 válido"},
      {"elements nested too deep", no_nome(fundo), "tem elementos aninhados em profundidade excessiva"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Grava(pasta_ / "entrada" / "ruim.xml", c.texto);
    const auto r = Importa({"ruim.xml"});
    EXPECT_EQ(r.importados + r.ignorados, 0);
    ASSERT_EQ(r.falhas.size(), 1u) << MensagemImportacao(r);
    EXPECT_EQ(r.falhas[0].rfind("ruim.xml: ", 0), 0u) << r.falhas[0];
    EXPECT_NE(r.falhas[0].find(c.motivo), std::string::npos) << r.falhas[0];
    try {
      LeArquivoNFeEntrada(pasta_ / "entrada" / "ruim.xml");
      ADD_FAILURE() << "Importar Produtos do XML accepted it";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(Count("NFEntradas"), 0);
  EXPECT_EQ(Count("NFEntradasBaixadas"), 0);
  // A one-byte label over plain ASCII text reads as it always did.
  Grava(pasta_ / "entrada" / "latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + xml.substr(corpo));
  const auto r = Importa({"latin1.xml"});
  EXPECT_EQ(r.importados, 1) << MensagemImportacao(r);
}

TEST_F(FolderImport, CTeSentByTheCompanyBecomesTheCarriersInvoice) {
  Grava(pasta_ / "entrada" / "c.xml", AmostraCTe(2, true, 33));
  o.nfe = false;
  o.cte = true;
  const auto r = Importa({"c.xml"});
  EXPECT_EQ(r.importados, 1);
  EXPECT_EQ(Value("SELECT Nome, CNPJ, Cep FROM CadTransportadora"), "TRANSPORTES QUINVO LTDA|11.222.333/0001-81|01001000");
  EXPECT_EQ(Value("SELECT NumeroNF, Fornecedor, ValorICMS FROM NFEntradas"), "456|QUINVO|33");
  EXPECT_EQ(Count("ContaCorrente"), 0);  // no payables without the box
  const std::string chave = Value("SELECT ChaveAcesso FROM NFEntradas");
  EXPECT_TRUE(fs::exists(o.pasta_xml / (chave + "-CTe.XML")));
  EXPECT_EQ(Importa({"c.xml"}).importados, 0);
  // No record of the received document for a CT-e of a folder.
  EXPECT_EQ(Count("CTEntradasBaixadas"), 0);
  // Asked for, its payables are the current account's incoming invoices.
  Grava(pasta_ / "entrada" / "d.xml", AmostraCTe(2, true, 33));
  registries::sql::Run(Conn(), "DELETE FROM NFEntradas");
  o.conta_corrente = true;
  ASSERT_EQ(Importa({"d.xml"}).importados, 1);
  EXPECT_EQ(Column("SELECT NumDocumento, Codigo, Debito, Credito FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"456A|NF ENTRADA|100|0", "456B|NF ENTRADA|101|0"}));
  // Neither kind chosen: nothing is read.
  o.cte = false;
  EXPECT_EQ(Importa({"c.xml"}).ignorados, 0);
}

}  // namespace
}  // namespace quinvo::purchases
