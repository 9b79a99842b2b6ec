// The documents of the DF-e distribution: answers read by the distribution
// reader and stored, the recipient's events on their rows, the import of a
// confirmed document and the removal of a downloaded one.
// The samples first: their models name a member "emit", a word Qt defines.
#include "purchases/incoming/tests/sample_nfe.h"
#include "purchases/incoming/tests/sample_cte.h"
#include "nfe/distribution/ret_dist_dfe.h"

#include "purchases/incoming/data/manifestation.h"

#include <gtest/gtest.h>

#include <fstream>

#include "dfe/base/access_key.h"
#include "platform/codec/codec.h"
#include "platform/db/query.h"
#include "platform/office/spreadsheet.h"
#include "platform/report/text_grid.h"
#include "nfe/testing/sefaz_fixture.h"
#include "purchases/incoming/data/folder_import.h"
#include "purchases/incoming/nfe_entry.h"
#include "purchases/incoming/tests/incoming_fixture.h"

namespace quinvo::purchases {
namespace {

namespace fs = std::filesystem;
using testing::IncomingDb;
namespace nt = nfe::test;

const std::string kOutra = "35260399888777000161550010000000031000000030";

std::string Evento(const std::string& chave) {
  return "<resEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><cOrgao>91</cOrgao>"
         "<CNPJ>11222333000181</CNPJ><chNFe>" + chave +
         "</chNFe><dhEvento>2026-03-12T08:00:00-03:00</dhEvento><tpEvento>210210</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><xEvento>Ciencia da Operacao</xEvento>"
         "<dhRecbto>2026-03-12T08:00:01-03:00</dhRecbto><nProt>191260000000001</nProt></resEvento>";
}

// A full NF-e addressed to another CNPJ.
std::string ProcOutro() {
  return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" + kOutra +
         "\" versao=\"4.00\"><ide><nNF>3</nNF><dhEmi>2026-03-11T09:00:00-03:00</dhEmi><tpNF>1</tpNF></ide><emit>"
         "<CNPJ>99888777000161</CNPJ><xNome>FORNECEDOR</xNome><IE>110042490114</IE></emit><dest><CNPJ>"
         "55666777000199</CNPJ></dest><total><ICMSTot><vNF>99.90</vNF></ICMSTot></total></infNFe></NFe>"
         "<protNFe versao=\"4.00\"><infProt><chNFe>" + kOutra +
         "</chNFe><cStat>100</cStat><nProt>135260000000010</nProt></infProt></protNFe></nfeProc>";
}

// The reader's view of an answer, with its status and last NSU set.
nfe::TRetDistDFeInt Resposta(const std::string& lote, int cStat = 138, const std::string& ult = "000000000000009",
                             const char* familia = "NFe") {
  std::string x = lote;
  auto troca = [&x](const std::string& tag, const std::string& v) {
    const size_t b = x.find("<" + tag + ">"), e = x.find("</" + tag + ">");
    x = x.substr(0, b + tag.size() + 2) + v + x.substr(e);
  };
  troca("cStat", std::to_string(cStat));
  troca("ultNSU", ult);
  if (cStat != 138) {
    const size_t b = x.find("<loteDistDFeInt>"), e = x.find("</loteDistDFeInt>");
    if (b != std::string::npos) x = x.substr(0, b) + x.substr(e + 17);
    troca("xMotivo", cStat == 137 ? "Nenhum documento localizado" : "Rejeicao: Consumo Indevido");
  }
  nfe::TRetDistDFeInt r(nullptr, familia);
  r.XmlRetorno = x;
  r.LerXml();
  return r;
}

class Manifestation : public IncomingDb {
 public:
  using IncomingDb::Conn;
};

TEST_F(Manifestation, AnAnswerStoresOneRowPerNewDocumentOfTheCompany) {
  const auto r = Resposta(nt::Lote({{"resNFe_v1.01.xsd", nt::ResNFe(nt::K1)},
                                    {"resEvento_1.01.xsd", Evento(nt::K1)},
                                    {"procNFe_v4.00.xsd", ProcOutro()},
                                    {"resNFe_v1.01.xsd", nt::ResNFe(nt::K2)},
                                    {"resEvento_1.01.xsd", Evento(nt::K2)}}));
  const auto g = GuardaDistribuicao(Conn(), 1, r, "11222333000181");
  EXPECT_EQ(g.guardados, 2);
  EXPECT_EQ(g.mensagem, "");
  EXPECT_EQ(Column("SELECT idDFe, NumeroNFe, xSerie, CNPJCPF, xNome, dhEmi, tpNF, vNF, cSitNFe, NSU, MDCiencia FROM "
                   "NFEntradasBaixadas ORDER BY idDFe"),
            (std::vector<std::string>{"1|1|55|99888777000161|FORNECEDOR TESTE|10/03/2026|1|150|2|1|False",
                                      "2|2|55|99888777000161|FORNECEDOR TESTE|10/03/2026|1|150|2|4|False"}));
  EXPECT_EQ(UltimoNSU(Conn(), 1), 9);  // the answer's, every document stored
  // The counter: one step per stored document and one for the forward move.
  EXPECT_EQ(Value("SELECT idDFe FROM NFEntradasidDFe"), "3");
  // Again: the keys are known, nothing is added.
  EXPECT_EQ(GuardaDistribuicao(Conn(), 1, r, "11222333000181").guardados, 0);
  EXPECT_EQ(Count("NFEntradasBaixadas"), 2);
}

TEST_F(Manifestation, ADocumentThatFailsToStoreIsNotPassedByTheLastNsu) {
  // The middle summary carries a digest too long for its column: its row
  // cannot be written, while the documents before and after it could.
  const std::string chave = "35260399888777000161550010000000051000000050";
  std::string ruim = nt::ResNFe(chave);
  ruim.replace(ruim.find("<digVal>AAAA"), 12, "<digVal>" + std::string(60, 'A'));
  const auto r = Resposta(nt::Lote({{"resNFe_v1.01.xsd", nt::ResNFe(nt::K1)},
                                    {"resNFe_v1.01.xsd", ruim},
                                    {"resNFe_v1.01.xsd", nt::ResNFe(nt::K2)}}));
  const auto g = GuardaDistribuicao(Conn(), 1, r, "11222333000181");
  // It ends the answer as the query's rejection, with the database's error.
  EXPECT_EQ(g.guardados, 1);
  EXPECT_EQ(g.falhas, 1);
  EXPECT_EQ(g.tratados, 1);
  EXPECT_TRUE(testing::EhRejeicao(g.mensagem, 138));
  EXPECT_EQ(Count("NFEntradasBaixadas"), 1);
  // The last NSU stays at the document before the failed one, so the next
  // query by the last NSU fetches it again.
  EXPECT_EQ(UltimoNSU(Conn(), 1), 1);
  // Once it can be stored, the answer is taken up to its end.
  const auto bom = Resposta(nt::Lote({{"resNFe_v1.01.xsd", nt::ResNFe(nt::K1)},
                                      {"resNFe_v1.01.xsd", nt::ResNFe(chave)},
                                      {"resNFe_v1.01.xsd", nt::ResNFe(nt::K2)}}));
  const auto g2 = GuardaDistribuicao(Conn(), 1, bom, "11222333000181");
  EXPECT_EQ(g2.guardados, 2);
  EXPECT_EQ(g2.falhas, 0);
  EXPECT_EQ(g2.mensagem, "");
  EXPECT_EQ(UltimoNSU(Conn(), 1), 9);
  EXPECT_EQ(Count("NFEntradasBaixadas"), 3);
}

TEST_F(Manifestation, NothingFoundAndRejectionsMoveTheNsuForwardOnly) {
  struct Caso {
    int cStat;
    const char* ult;
    const char* mensagem;
    int nsu;
  };
  const Caso casos[] = {
      {137, "000000000000020", "Nenhum XML de NFe encontrada!", 20},
      {656, "000000000000030", "Rejeição: 656\n\nRejeicao: Consumo Indevido", 30},
      {137, "000000000000010", "Nenhum XML de NFe encontrada!", 30},  // never backwards
  };
  for (const auto& k : casos) {
    const auto g = GuardaDistribuicao(Conn(), 1, Resposta(nt::Lote({}), k.cStat, k.ult), "11222333000181");
    EXPECT_EQ(g.mensagem, k.mensagem);
    EXPECT_EQ(UltimoNSU(Conn(), 1), k.nsu);
  }
  EXPECT_EQ(Count("NFEntradasBaixadas"), 0);
}

TEST_F(Manifestation, EventAnswersSetTheFlagsOfTheirKind) {
  GuardaDistribuicao(Conn(), 1, Resposta(nt::Lote({{"resNFe_v1.01.xsd", nt::ResNFe(nt::K1)}})), "11222333000181");
  const Manifestacao& ciencia = *ManifestacaoDaOrigem("Ciencia");
  const Manifestacao& confirma = *ManifestacaoDaOrigem("Confirmacao");
  const Manifestacao& desconhece = *ManifestacaoDaOrigem("Desconhece");
  EXPECT_EQ(ManifestacaoDaOrigem("XML"), nullptr);
  EXPECT_FALSE(PodeManifestar(confirma, LeFlags(Conn(), 1, nt::K1)));  // no confirmation without acknowledgement
  EXPECT_EQ(RegistraRespostaEvento(Conn(), 1, nt::K1, ciencia, 135, "Evento registrado"), "");
  auto f = LeFlags(Conn(), 1, nt::K1);
  EXPECT_TRUE(f.ciencia);
  EXPECT_TRUE(PodeManifestar(ciencia, f));  // sent again, it comes back a duplicate
  EXPECT_TRUE(FlagDoTipo(ciencia, f));
  EXPECT_FALSE(FlagDoTipo(confirma, f));
  EXPECT_TRUE(PodeManifestar(confirma, f));
  // A registered confirmation sets nothing (the import does); a duplicate sets it.
  EXPECT_EQ(RegistraRespostaEvento(Conn(), 1, nt::K1, confirma, 135, ""), "");
  EXPECT_FALSE(LeFlags(Conn(), 1, nt::K1).confirma);
  EXPECT_EQ(RegistraRespostaEvento(Conn(), 1, nt::K1, confirma, 573, "Duplicidade"), "");
  EXPECT_TRUE(LeFlags(Conn(), 1, nt::K1).confirma);
  // A rejection shows its reason and sets no flag.
  EXPECT_EQ(RegistraRespostaEvento(Conn(), 1, nt::K1, ciencia, 596,
                                   " Rejeicao: Evento apresentado apos o prazo: 180 dias"),
            "Rejeição: 596\n\nMotivo: \n Evento apresentado apos o prazo\n 180 dias");
  EXPECT_TRUE(LeFlags(Conn(), 1, nt::K1).confirma);
  // A reason without ":" shows no part of it.
  EXPECT_EQ(RegistraRespostaEvento(Conn(), 1, nt::K1, ciencia, 596, "Prazo vencido"),
            "Rejeição: 596\n\nMotivo: \n\n");
  // A justified event run to its end marks its row with its own flag only.
  const Manifestacao& nao_realizada = *ManifestacaoDaOrigem("Op Nao Realizada");
  MarcaSomenteManifestacao(Conn(), 1, nt::K1, desconhece);
  f = LeFlags(Conn(), 1, nt::K1);
  EXPECT_TRUE(f.desconhece);
  EXPECT_FALSE(f.ciencia || f.confirma || f.nao_realizada);
  MarcaSomenteManifestacao(Conn(), 1, nt::K1, nao_realizada);
  f = LeFlags(Conn(), 1, nt::K1);
  EXPECT_TRUE(f.nao_realizada);
  EXPECT_FALSE(f.ciencia || f.confirma || f.desconhece);
}

TEST_F(Manifestation, AConfirmedDocumentIsImportedOnce) {
  const auto n = LeNFeEntrada(testing::AmostraNFe());
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, chNFe, NumeroNFe, CNPJCPF, NSU, MDCiencia, MDConfirma, "
       "MDDesconhece, MDOpNaoRealizada) VALUES (1, 1, '" + n.chave + "', 4567, '11222333000181', 5, TRUE, FALSE, FALSE, "
       "FALSE)");
  Exec("INSERT INTO NFEntradasidDFe (CodEmpresa, idDFe, ultNSU) VALUES (1, 1, 5)");
  OpcoesPasta o;
  o.nfe = true;
  o.conta_corrente = true;  // "Lançamento Livre"
  o.cnpj_empresa = "11222333000181";
  o.hoje = {2026, 3, 15};
  const auto r = ImportarNFeBaixada(Conn(), 1, n.xml, o);
  EXPECT_EQ(r.importados, 1);
  EXPECT_EQ(Count("CadFornecedores"), 1);
  EXPECT_EQ(Column("SELECT NumDocumento, NumBanco FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"4567A|121128", "4567B|121128", "4567C|121128"}));
  EXPECT_EQ(Value("SELECT XMLImportado, MDConfirma FROM NFEntradasBaixadas"), "True|True");
  EXPECT_EQ(Count("NFEntradasBaixadasXML", "IdDFe = 1"), 1);
  EXPECT_EQ(Count("ManifestacaoProd", "idDFe = 1"), 2);
  const auto de_novo = ImportarNFeBaixada(Conn(), 1, n.xml, o);
  EXPECT_EQ(de_novo.importados, 0);
  EXPECT_EQ(Count("NFEntradas"), 1);
  EXPECT_EQ(Count("ContaCorrente"), 3);
  EXPECT_EQ(Count("ManifestacaoProd"), 2);

  // Deleting it: NSU 12 gives 7; a paid payable stays; the XML text stays.
  Exec("UPDATE NFEntradasBaixadas SET NSU = 12");
  Exec("UPDATE NFEntradasidDFe SET ultNSU = 90");
  Exec("UPDATE ContaCorrente SET Pago = 'S' WHERE NumDocumento = '4567B'");
  const auto pasta = Output("incoming") / "delete";
  fs::create_directories(pasta);
  std::ofstream(pasta / (n.chave + "-nfe.xml")) << n.xml;
  ASSERT_TRUE(ExcluirDocumentoBaixado(Conn(), 1, n.chave, pasta.string()));
  EXPECT_EQ(UltimoNSU(Conn(), 1), 7);
  EXPECT_EQ(Column("SELECT NumDocumento FROM ContaCorrente"), (std::vector<std::string>{"4567B"}));
  EXPECT_EQ(Count("NFEntradas"), 0);
  EXPECT_EQ(Count("NFEntradasItens"), 0);
  EXPECT_EQ(Count("ManifestacaoProd"), 0);
  EXPECT_EQ(Count("NFEntradasBaixadas"), 0);
  EXPECT_EQ(Count("NFEntradasBaixadasXML"), 1);
  EXPECT_FALSE(fs::exists(pasta / (n.chave + "-nfe.xml")));
  EXPECT_FALSE(ExcluirDocumentoBaixado(Conn(), 1, n.chave, pasta.string()));

  // Entered again, then deleted without its full file: the payables stay.
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, chNFe, NumeroNFe, CNPJCPF, NSU) VALUES (1, 2, '" + n.chave +
       "', 4567, '11222333000181', 12)");
  ImportarNFeBaixada(Conn(), 1, n.xml, o);
  EXPECT_EQ(Count("ContaCorrente"), 3);
  ASSERT_TRUE(ExcluirDocumentoBaixado(Conn(), 1, n.chave, (pasta / "sem-arquivo").string()));
  EXPECT_EQ(Count("NFEntradas"), 0);
  EXPECT_EQ(Count("ContaCorrente"), 3);
}

// The summary row the distribution left for a downloaded document.
void Baixado(const std::string& chave, const std::string& cnpjcpf, bool ciencia = true) {
  registries::sql::Run(Manifestation::Conn(), 
      "INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, chNFe, NumeroNFe, CNPJCPF, NSU, MDCiencia, MDConfirma, "
      "MDDesconhece, MDOpNaoRealizada) VALUES (1, 1, '" + chave + "', 4567, '" + cnpjcpf + "', 5, " +
      (ciencia ? "TRUE" : "FALSE") + ", FALSE, FALSE, FALSE)",
      {});
}

TEST_F(Manifestation, ADownloadedDocumentRewritesItsSupplierAndLinksItsProducts) {
  testing::VarianteNFe v;
  v.cprod = "p001-x";
  const auto n = LeNFeEntrada(testing::AmostraNFe(3, v));
  Baixado(n.chave, "11222333000181");
  // The supplier as typed in by hand, an own product bound to the first
  // item's code and a binding to a product that is gone.
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ, Tipo, Cidade, InscEstadual) VALUES (7, 'NOME "
       "ANTIGO', '11.222.333/0001-81', 'J', 'CAMPINAS', '123')");
  Exec("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto) VALUES (1, 'G1', 'PARAF')");
  Exec("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (99, 7, 'P001-X')");
  Exec("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (1, 7, 'P001-X')");
  OpcoesPasta o;
  o.nfe = true;
  o.cnpj_empresa = "11.222.333/0001-81";  // the settings keep the punctuation
  o.hoje = {2026, 3, 15};
  const auto r = ImportarNFeBaixada(Conn(), 1, n.xml, o);
  ASSERT_EQ(r.importados, 1) << (r.falhas.empty() ? "" : r.falhas[0]);
  EXPECT_EQ(Value("SELECT CodFornecedor, Nome, Fantasia, Cidade, InscEstadual FROM CadFornecedores"),
            "7|COMERCIO DE PECAS EXEMPLO LTDA|PECAS EXEMPLO|SAO PAULO|123");
  EXPECT_EQ(Value("SELECT CodFornecedor, Fornecedor, ValorICMS FROM NFEntradas"),
            "7|COMERCIO DE PECAS EXEMPLO LTDA|130");
  EXPECT_EQ(Count("ContaCorrente"), 0);  // no payment mode chosen
  EXPECT_EQ(Column("SELECT CodProdutoFornec, Descricao, CodGrupo, CodProduto FROM ManifestacaoProd ORDER BY "
                   "CodProdutoFornec")[0],
            "P001-X|PARAFUSO \"SEXTAVADO\"|G1|PARAF");
  EXPECT_EQ(Count("CadProdutosFornec", "IdProduto = 99"), 0);
  EXPECT_EQ(Value("SELECT XMLImportado, MDConfirma FROM NFEntradasBaixadas"), "True|True");
}

// The supplier's code is stored with its ASCII letters upper-cased and its
// accented ones as sent, the form the product linking binds own products
// by: a binding made there links the downloaded item.
TEST_F(Manifestation, TheSuppliersCodeKeepsItsAccentedLettersAsTheLinkingStoresThem) {
  testing::VarianteNFe v;
  v.cprod = "ab-e1";
  // The writer of the sample drops accents; the supplier's file keeps them.
  std::string xml = testing::AmostraNFe(0, v);
  const std::string de = "<cProd>ab-e1</cProd>";
  ASSERT_NE(xml.find(de), std::string::npos);
  xml.replace(xml.find(de), de.size(), "<cProd>ab-é1</cProd>");
  const auto n = LeNFeEntrada(xml);
  Baixado(n.chave, "11222333000181");
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ, Tipo) VALUES (7, 'X', '11.222.333/0001-81', 'J')");
  Exec("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto) VALUES (1, 'G1', 'ACENT')");
  Exec("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (1, 7, 'AB-é1')");
  OpcoesPasta o;
  o.nfe = true;
  o.cnpj_empresa = "11222333000181";
  o.hoje = {2026, 3, 15};
  ImportarNFeBaixada(Conn(), 1, n.xml, o);
  EXPECT_EQ(Value("SELECT CodProdutoFornec, CodGrupo, CodProduto FROM ManifestacaoProd WHERE CodProduto = 'ACENT'"),
            "AB-é1|G1|ACENT");
  // Imported again, the row is found by that code: none is added.
  const int linhas = Count("ManifestacaoProd");
  ImportarNFeBaixada(Conn(), 1, n.xml, o);
  EXPECT_EQ(Count("ManifestacaoProd"), linhas);
}

TEST_F(Manifestation, TheStCreditJoinsTheIcmsUnlessRefused) {
  const auto n = LeNFeEntrada(testing::AmostraNFe());
  Baixado(n.chave, "11222333000181");
  for (const auto& [sem_credito, icms] : {std::pair{false, "130"}, std::pair{true, "100"}}) {
    Exec("DELETE FROM NFEntradas");
    OpcoesPasta o;
    o.nfe = true;
    o.cnpj_empresa = "11222333000181";
    o.sem_credito_cst10 = sem_credito;
    ImportarNFeBaixada(Conn(), 1, n.xml, o);
    EXPECT_EQ(Value("SELECT ValorICMS FROM NFEntradas"), icms) << sem_credito;
  }
}

TEST_F(Manifestation, AForeignIssuerIsFoundByNameAndGetsPayablesWithoutAnInvoice) {
  testing::VarianteNFe v;
  v.estrangeiro = true;
  const auto n = LeNFeEntrada(testing::AmostraNFe(2, v));
  Baixado(n.chave, "");
  // Another supplier without a CNPJ must not be taken for it.
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ, Tipo) VALUES (900, 'OUTRO', '', 'J')");
  OpcoesPasta o;
  o.nfe = true;
  o.conta_corrente = true;
  o.conta = ContaPagaveis{};
  o.cnpj_empresa = "11222333000181";
  o.hoje = {2026, 3, 15};
  for (int vez = 0; vez < 2; ++vez) {
    const auto r = ImportarNFeBaixada(Conn(), 1, n.xml, o);
    ASSERT_TRUE(r.falhas.empty()) << r.falhas[0];
    EXPECT_EQ(r.importados, vez == 0 ? 1 : 0);  // nothing new the second time
  }
  EXPECT_EQ(Value("SELECT Nome FROM CadFornecedores WHERE CodFornecedor = 900"), "OUTRO");
  const std::string novo = Value("SELECT CodFornecedor FROM CadFornecedores WHERE CodFornecedor <> 900");
  EXPECT_EQ(Value("SELECT Nome, Tipo, Estado FROM CadFornecedores WHERE CodFornecedor = " + novo),
            "COMERCIO DE PECAS EXEMPLO LTDA|J|EX");
  EXPECT_EQ(Count("CadFornecedores"), 2);  // found by its name the second time
  EXPECT_EQ(Count("NFEntradas"), 0);
  EXPECT_EQ(Column("SELECT NumDocumento, CodFornecedor, Banco FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"4567A|" + novo + "|LANCAMENTO LIVRE", "4567B|" + novo + "|LANCAMENTO LIVRE"}));
}

TEST_F(Manifestation, DeletingADocumentWithoutIssuerNumberLeavesOtherPartnersAlone) {
  const std::string chave = dfe::GerarChaveAcesso(35, "", 1, dfe::EncodeDateTime(2026, 3, 1), 4567, 1, 30004567);
  Baixado(chave, "");
  // A supplier registered without a CNPJ, with an unpaid payable of the same number.
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ, Tipo) VALUES (900, 'OUTRO', '', 'J')");
  Exec("INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, Codigo, Pago, CodFornecedor) VALUES (1, '4567A', "
       "'NF ENTRADA', 'N', 900)");
  ASSERT_TRUE(ExcluirDocumentoBaixado(Conn(), 1, chave, Output("incoming").string()));
  EXPECT_EQ(Count("NFEntradasBaixadas"), 0);
  EXPECT_EQ(Count("ContaCorrente"), 1);
}

// Two items of one description (the same product in two lots) are two
// item rows of the new invoice; imported again, the invoice adds none.
TEST_F(Manifestation, TwoItemsOfOneDescriptionAreBothEntered) {
  testing::VarianteNFe v;
  v.mesma_descricao = true;
  const auto n = LeNFeEntrada(testing::AmostraNFe(1, v));
  Baixado(n.chave, "11222333000181");
  OpcoesPasta o;
  o.nfe = true;
  o.cnpj_empresa = "11222333000181";
  ImportarNFeBaixada(Conn(), 1, n.xml, o);
  EXPECT_EQ(Count("NFEntradasItens"), 2);
  Exec("UPDATE NFEntradasBaixadas SET XMLImportado = FALSE");
  ImportarNFeBaixada(Conn(), 1, n.xml, o);
  EXPECT_EQ(Count("NFEntradas"), 1);
  EXPECT_EQ(Count("NFEntradasItens"), 2);
}

// The supplier as the document gives it: the postal code with its leading
// zero, the mobile's nine digits after the area code, an empty trade name;
// every rewrite raises the row's stamp.
TEST_F(Manifestation, TheSupplierKeepsThePostalCodesLeadingZeroAndTheMobilesNinthDigit) {
  testing::VarianteNFe v;
  v.fone = "11987654321";
  v.sem_fantasia = true;
  const auto n = LeNFeEntrada(testing::AmostraNFe(3, v));
  Baixado(n.chave, "11222333000181");
  OpcoesPasta o;
  o.nfe = true;
  o.cnpj_empresa = "11222333000181";
  ImportarNFeBaixada(Conn(), 1, n.xml, o);
  EXPECT_EQ(Value("SELECT Cep, DDD1, Fone1, Fantasia IS NULL, Fantasia, VersaoRegistro FROM CadFornecedores"),
            "01001000|11|987654321|False||1");
  ImportarNFeBaixada(Conn(), 1, n.xml, o);
  EXPECT_EQ(Value("SELECT count(*), max(VersaoRegistro) FROM CadFornecedores"), "1|2");
}

// Without its summary row a document is not of the month list: nothing of
// it is written.
TEST_F(Manifestation, ADocumentWithoutItsSummaryRowWritesNothing) {
  const auto n = LeNFeEntrada(testing::AmostraNFe());
  OpcoesPasta o;
  o.nfe = true;
  o.conta_corrente = true;
  o.cnpj_empresa = "11222333000181";
  const auto r = ImportarNFeBaixada(Conn(), 1, n.xml, o);
  EXPECT_EQ(r.importados, 0);
  EXPECT_EQ(Count("CadFornecedores") + Count("NFEntradas") + Count("ContaCorrente") + Count("NFEntradasBaixadasXML"),
            0);
}

// The delete takes the invoice the import found under the supplier and the
// number (one entered by hand, without a key, included) and, of the
// payables, each installment of the full file by its due date and number:
// another payable of that number stays, and a company without its NSU row
// gets none.
TEST_F(Manifestation, DeletingTakesTheSuppliersInvoiceOfTheNumberAndTheFilesInstallments) {
  const auto n = LeNFeEntrada(testing::AmostraNFe());
  Baixado(n.chave, "11222333000181");
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ, Tipo) VALUES (7, 'ACME', '11.222.333/0001-81', 'J')");
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada) VALUES (1, 7, 'ACME', "
       "4567, '2026-03-10')");
  Exec("INSERT INTO ContaCorrente (CodEmpresa, DataVencto, NumDocumento, Codigo, Pago, CodFornecedor, Debito) VALUES "
       "(1, '2026-12-01', '4567A', 'NF ENTRADA', 'N', 7, 5)");
  OpcoesPasta o;
  o.nfe = true;
  o.conta_corrente = true;
  o.cnpj_empresa = "11222333000181";
  o.hoje = {2026, 3, 15};
  ImportarNFeBaixada(Conn(), 1, n.xml, o);
  ASSERT_EQ(Count("NFEntradas"), 1);
  ASSERT_EQ(Count("NFEntradasItens"), 2);
  ASSERT_EQ(Count("ContaCorrente"), 4);
  const auto pasta = Output("incoming") / "delete-by-installment";
  fs::create_directories(pasta);
  std::ofstream(pasta / (n.chave + "-nfe.xml")) << n.xml;
  ASSERT_TRUE(ExcluirDocumentoBaixado(Conn(), 1, n.chave, pasta.string()));
  EXPECT_EQ(Count("NFEntradas"), 0);
  EXPECT_EQ(Count("NFEntradasItens"), 0);
  EXPECT_EQ(Column("SELECT NumDocumento, DataVencto FROM ContaCorrente"), (std::vector<std::string>{"4567A|01/12/2026"}));
  EXPECT_EQ(Count("NFEntradasidDFe"), 0);
}

TEST_F(Manifestation, ADocumentOfAnotherRecipientIsOnlyMarkedImported) {
  testing::VarianteNFe v;
  v.destinatario = "55666777000199";
  const auto n = LeNFeEntrada(testing::AmostraNFe(3, v));
  Baixado(n.chave, "11222333000181", false);
  OpcoesPasta o;
  o.nfe = true;
  o.conta_corrente = true;
  o.cnpj_empresa = "11.222.333/0001-81";
  const auto r = ImportarNFeBaixada(Conn(), 1, n.xml, o);
  EXPECT_EQ(r.importados, 0);
  EXPECT_EQ(Count("CadFornecedores") + Count("NFEntradas") + Count("ContaCorrente") + Count("ManifestacaoProd"), 0);
  EXPECT_EQ(Value("SELECT XMLImportado, MDConfirma FROM NFEntradasBaixadas"), "True|False");
}

TEST_F(Manifestation, UpdateNsuTakesTheSecondHighest) {
  EXPECT_EQ(SegundoMaiorNSU(Conn(), 1), 0);
  for (int nsu : {3, 9, 14})
    Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, chNFe, NSU) VALUES (1, " + std::to_string(nsu) + ", '" +
         dfe::GerarChaveAcesso(35, "99888777000100", 1, dfe::EncodeDateTime(2026, 3, 1), nsu, 1, 30000000 + nsu) +
         "', " + std::to_string(nsu) + ")");
  EXPECT_EQ(SegundoMaiorNSU(Conn(), 1), 9);
  EXPECT_EQ(SegundoMaiorNSU(Conn(), 2), 0);
}

TEST_F(Manifestation, TheMonthsListExportedAndPrinted) {
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ) VALUES (5, 'ACME', '99.888.777/0001-00')");
  Exec("INSERT INTO CadCodPlanoContas (IDPC, Codigo, Descricao, Tipo) VALUES (3, '2.1', 'MATÉRIA PRIMA', 'D')");
  Exec("INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, CodFornecedor, IDPC) VALUES (1, '1', 5, 3)");
  // Each document with the supplier's real access key (number i, March 2025).
  std::vector<std::string> chaves(61);
  for (int i = 1; i <= 60; ++i) {
    chaves[i] = dfe::GerarChaveAcesso(35, "99888777000100", 1, dfe::EncodeDateTime(2025, 3, 1 + i % 28), i, 1,
                                      20250300 + i, 55);
    ASSERT_TRUE(dfe::ValidarChaveAcesso(chaves[i])) << chaves[i];
    Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, chNFe, CNPJCPF, xNome, dhEmi) VALUES (1, " +
         std::to_string(i) + ", " + std::to_string(i) + ", '" + chaves[i] +
         "', '99888777000100', 'FORNECEDOR ÁGUA', '2025-03-" + std::to_string(1 + i % 28) + " 00:00:00')");
  }
  // The month's list as the screen shows it.
  db::Query lista(nullptr);
  lista.SetConnection(&Conn());
  lista.SQL = "SELECT * FROM NFEntradasBaixadas WHERE CodEmpresa = 1 order by dhemi";
  lista.Open();
  int mensagens = 0;
  const auto docs = DocumentosDaLista(lista, [&] { ++mensagens; });
  ASSERT_EQ(docs.size(), 60u);
  EXPECT_EQ(mensagens, 60);
  const auto dir = Output("incoming");
  int passos = 0;
  const std::string msg =
      ExportarManifestacao(Conn(), docs, 3, 2025, dir / "TXT", dir / "XLS", {}, [&] { ++passos; });
  EXPECT_EQ(passos, 1);
  EXPECT_EQ(msg,
            "Arquivo ManifestacaoDFe_3_2025.csv criado com sucesso na pasta C:\\Quinvo\\TXT\n\nArquivo "
            "ManifestacaoDFe_3_2025.xlsx criado com sucesso na pasta C:\\Quinvo\\XLS");
  std::ifstream in(dir / "TXT" / "ManifestacaoDFe_3_2025.csv", std::ios::binary);
  const std::string csv = codec::Decode(std::string((std::istreambuf_iterator<char>(in)), {}), codec::CodePage::Win1252);
  EXPECT_EQ(csv.substr(0, 48), "NumeroNF|Emissao|Nome|Chave Acesso|Plano Contas\r");
  EXPECT_NE(csv.find("\r\n1|02/03/2025|FORNECEDOR ÁGUA|" + dfe::FormatarChaveAcesso(chaves[1]) + "|MATÉRIA PRIMA\r\n"),
            std::string::npos)
      << csv.substr(0, 300);
  EXPECT_NE(csv.find("\r\n2|03/03/2025|FORNECEDOR ÁGUA|" + dfe::FormatarChaveAcesso(chaves[2]) + "|\r\n"),
            std::string::npos);
  // A key shorter than 44 characters is filled with "_" to its groups.
  EXPECT_EQ(ChaveFormatada("3526"), "3526 ____ ____ ____ ____ ____ ____ ____ ____ ____ ____");
  EXPECT_TRUE(fs::exists(dir / "XLS" / "ManifestacaoDFe_3_2025.xlsx"));

  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  ImprimirListaManifestacao(rd, "Empresa padrão QUINVO LTDA", "REFERENTE AO MÊS 3/2025", docs);
  rd.gerarTXT((dir / "ManifestacaoDFe_3_2025.txt").string());
  rd.Fechar();
  const std::string txt = rd.TextoPlano();
  EXPECT_EQ(rd.PaginaAtual(), 2);  // 45 documents on the first page
  EXPECT_NE(txt.find("Empresa: QUINVO LTDA"), std::string::npos);
  EXPECT_NE(txt.find("Manifestacao do Destinatario - REFERENTE AO MES 3/2025"), std::string::npos);  // plain text
  EXPECT_NE(txt.find("\n         1|02/03/2|FORNECEDOR AGUA"), std::string::npos);
}

TEST_F(Manifestation, TheListsPayableWithoutAnAccountGivesNoAccount) {
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CPF) VALUES (5, 'JOSE', '123.456.789-09')");
  Exec("INSERT INTO CadCodPlanoContas (IDPC, Codigo, Descricao, Tipo) VALUES (3, '2.1', 'FRETES', 'D')");
  // The document number's payable is read by number and supplier alone: a
  // first one without an account gives none.
  Exec("INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, CodFornecedor) VALUES (1, '7', 5)");
  DocumentoLista d{7, "02/03/2025", "JOSE", "3525", "12345678909"};
  const auto sem = LinhasExportacaoManifestacao(Conn(), {d});
  ASSERT_EQ(sem.size(), 2u);
  EXPECT_EQ(sem[1].back(), "");
  Exec("UPDATE ContaCorrente SET IDPC = 3");
  EXPECT_EQ(LinhasExportacaoManifestacao(Conn(), {d})[1].back(), "FRETES");
  // A text file that cannot be written reaches the caller.
  const auto bloqueio = Output("incoming") / "bloqueio.txt";
  std::ofstream(bloqueio) << "x";
  EXPECT_THROW(ExportarManifestacao(Conn(), {d}, 3, 2025, bloqueio / "TXT", Output("incoming") / "XLS"), Exception);
}

TEST_F(Manifestation, DownloadedCTeAreEnteredAsFromTheirFileOnce) {
  const std::string xml = testing::AmostraCTe(2);
  nfe::TRetDistDFeInt r(nullptr, "CTe");
  r.XmlRetorno = nt::Lote({{"procCTe_v4.00.xsd", xml}});
  r.LerXml();
  OpcoesPasta o;
  o.cte = true;
  o.conta_corrente = true;
  o.conta = ContaPagaveis{5, "001", "BANCO DO BRASIL"};
  o.idpc = 42;
  o.hoje = {2026, 3, 15};
  o.pasta_xml = Output("incoming") / "cte_baixado";
  fs::remove_all(o.pasta_xml);  // no file of an earlier run
  // Addressed to another party: nothing entered.
  EXPECT_EQ(ImportaCTesDaResposta(Conn(), 1, r, "55666777000199", o).importados, 0);
  EXPECT_EQ(Count("NFEntradas"), 0);
  const std::string dest = "11144477735";  // the sample's recipient
  ASSERT_EQ(r.docZip.Count(), 1);
  EXPECT_EQ(r.docZip.Items(0).schema, dfe::schprocCTe);
  GuardaDistribuicao(Conn(), 1, r, dest, true);
  const auto um = ImportaCTesDaResposta(Conn(), 1, r, dest, o);
  EXPECT_EQ(um.importados, 1) << um.ignorados << (um.falhas.empty() ? "" : um.falhas[0]);
  EXPECT_EQ(Count("CadTransportadora"), 1);
  EXPECT_EQ(Value("SELECT NumeroNF, ValorNF FROM NFEntradas"), "456|" + Value("SELECT VNF FROM CTEntradasBaixadas"));
  EXPECT_EQ(Value("SELECT ValorIPI IS NULL, TipoNF IS NULL FROM NFEntradas"), "True|True");  // a freight document
  EXPECT_EQ(Value("SELECT VersaoRegistro FROM CadTransportadora"), "1");
  EXPECT_EQ(Column("SELECT NumDocumento, Codigo, NumBanco, Banco, IdPC FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"456A|CTe ENTRADA|5|BANCO DO BRASIL|42", "456B|CTe ENTRADA|5|BANCO DO BRASIL|42"}));
  EXPECT_EQ(Count("CTEntradasBaixadas"), 1);
  EXPECT_EQ(Count("CTEntradasBaixadasXML"), 1);
  const std::string chave = Value("SELECT CHCTE FROM CTEntradasBaixadas");
  EXPECT_TRUE(fs::exists(o.pasta_xml / (chave + "-cte.xml")));
  // The same answer again: the CT-e is known, no second invoice or payable;
  // the carrier is rewritten from the document.
  const std::string nome = Value("SELECT Nome FROM CadTransportadora");
  Exec("UPDATE CadTransportadora SET Nome = 'ANTIGO', InscEstadual = NULL");
  const auto dois = ImportaCTesDaResposta(Conn(), 1, r, dest, o);
  EXPECT_EQ(dois.importados, 0);
  EXPECT_EQ(dois.ignorados, 1);
  EXPECT_EQ(Count("NFEntradas"), 1);
  EXPECT_EQ(Count("ContaCorrente"), 2);
  EXPECT_EQ(Count("CadTransportadora"), 1);
  EXPECT_EQ(Value("SELECT Nome FROM CadTransportadora"), nome);
  // Nor a second file: the folder keeps the one the delete removes.
  auto arquivos = [&] {
    std::vector<std::string> nomes;
    for (const auto& a : fs::directory_iterator(o.pasta_xml)) nomes.push_back(a.path().filename().string());
    return nomes;
  };
  EXPECT_EQ(arquivos(), (std::vector<std::string>{chave + "-cte.xml"}));
  EXPECT_NE(Value("SELECT COALESCE(InscEstadual, '') FROM CadTransportadora"), "");
  // The invoice's entry date moved to another day still holds the CT-e: the
  // carrier and number alone make it known.
  Exec("UPDATE NFEntradas SET DataEntrada = '2025-01-02'");
  const auto tres = ImportaCTesDaResposta(Conn(), 1, r, dest, o);
  EXPECT_EQ(tres.importados, 0);
  EXPECT_EQ(tres.ignorados, 1);
  EXPECT_EQ(Count("NFEntradas"), 1);
  EXPECT_EQ(Count("ContaCorrente"), 2);
  // Deleted: its payables go, another carrier's unpaid payable of the same
  // number stays.
  Exec("INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, Codigo, Descricao, Pago) VALUES (1, '456A', "
       "'CTe ENTRADA', 'OUTRA TRANSPORTADORA', 'N')");
  ASSERT_TRUE(ExcluirDocumentoBaixado(Conn(), 1, chave, o.pasta_xml.string(), true));
  EXPECT_EQ(Column("SELECT Descricao FROM ContaCorrente"), (std::vector<std::string>{"OUTRA TRANSPORTADORA"}));
  EXPECT_TRUE(arquivos().empty());
}

// A carrier whose name is longer than the registry keeps and has accented
// letters: its summary row holds the name as the distribution sent it, its
// payables the registry's. The delete takes the payables of that carrier
// alone, not those of another whose name merely begins with it.
TEST_F(Manifestation, DeletingADownloadedCTeTakesItsCarriersPayablesByTheRegistryName) {
  std::string xml = testing::AmostraCTe(2);
  const std::string de = "<xNome>TRANSPORTES QUINVO LTDA</xNome>";
  ASSERT_NE(xml.find(de), std::string::npos);
  xml.replace(xml.find(de), de.size(), "<xNome>Transportes São João da Boa Vista Logística Ltda</xNome>");
  nfe::TRetDistDFeInt r(nullptr, "CTe");
  r.XmlRetorno = nt::Lote({{"procCTe_v4.00.xsd", xml}});
  r.LerXml();
  const std::string dest = "11144477735";
  GuardaDistribuicao(Conn(), 1, r, dest, true);
  OpcoesPasta o;
  o.cte = true;
  o.conta_corrente = true;
  o.conta = ContaPagaveis{};
  o.hoje = {2026, 3, 15};
  o.pasta_xml = Output("incoming") / "cte_nome_longo";
  ASSERT_EQ(ImportaCTesDaResposta(Conn(), 1, r, dest, o).importados, 1);
  const std::string registro = Value("SELECT Nome FROM CadTransportadora");
  EXPECT_EQ(registro, "TRANSPORTES SÃO JOÃO DA BOA VISTA LOGÍST");
  ASSERT_EQ(Count("ContaCorrente"), 2);
  Exec("INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, Codigo, Descricao, Pago) VALUES (1, '456A', "
       "'CTe ENTRADA', '" + registro + " II', 'N')");
  const std::string chave = Value("SELECT CHCTE FROM CTEntradasBaixadas");
  ASSERT_TRUE(ExcluirDocumentoBaixado(Conn(), 1, chave, o.pasta_xml.string(), true));
  EXPECT_EQ(Column("SELECT Descricao FROM ContaCorrente"), (std::vector<std::string>{registro + " II"}));
  EXPECT_EQ(Count("NFEntradas"), 0);
}

// A CT-e of the answer that cannot be entered (its file cannot be written)
// ends the loop with its reason, which the query shows as its rejection;
// nothing of that CT-e stays.
TEST_F(Manifestation, ACTeThatCannotBeEnteredEndsTheDownloadWithItsReason) {
  const std::string xml = testing::AmostraCTe(2);
  nfe::TRetDistDFeInt r(nullptr, "CTe");
  r.XmlRetorno = nt::Lote({{"procCTe_v4.00.xsd", xml}});
  r.LerXml();
  const std::string dest = "11144477735";
  GuardaDistribuicao(Conn(), 1, r, dest, true);
  const fs::path arquivo = Output("incoming") / "cte_nao_pasta";
  std::ofstream(arquivo) << "x";
  OpcoesPasta o;
  o.cte = true;
  o.conta_corrente = true;
  o.conta = ContaPagaveis{};
  o.hoje = {2026, 3, 15};
  o.pasta_xml = arquivo / "sub";  // under a file: no folder can be made
  try {
    ImportaCTesDaResposta(Conn(), 1, r, dest, o);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Não foi possível gravar o arquivo"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Count("NFEntradas"), 0);
  EXPECT_EQ(Count("ContaCorrente"), 0);
}

TEST_F(Manifestation, PayablesLedgerOfTheConfirmationChoices) {
  struct Caso {
    bool por_banco, livre;
    std::optional<int> banco;
    std::optional<int> num;  // nullopt: no payables
    const char* nome;
  };
  const Caso casos[] = {
      {false, false, 5, std::nullopt, ""},           // no mode: none
      {true, false, 5, 5, "BANCO DO BRASIL"},        // the registered bank
      {true, true, 5, 121128, "LANCAMENTO LIVRE"},   // free entry wins over a bank
      {true, false, std::nullopt, 121128, "LANCAMENTO LIVRE"},
      {true, false, 77, 121128, "LANCAMENTO LIVRE"},  // a bank no longer registered
  };
  for (const auto& k : casos) {
    const auto c = ContaDoLancamento(Conn(), k.por_banco, k.livre, k.banco);
    ASSERT_EQ(c.has_value(), k.num.has_value()) << k.por_banco << k.livre;
    if (c) {
      EXPECT_EQ(c->NumBanco, *k.num);
      EXPECT_EQ(c->Banco, k.nome);
    }
  }
}

TEST_F(Manifestation, AuxiliaryFilesAreClearedBeforeAQuery) {
  const auto pasta = Output("incoming") / "auxiliares";
  fs::remove_all(pasta);
  fs::create_directories(pasta / "sub");
  const std::vector<std::string> auxiliares = {"000000000000001-ped.xml", "20260310-resNFe.xml", "1-2-eve.xml"};
  const std::vector<std::string> ficam = {nt::K1 + "-nfe.xml", "notas.txt", "sub/3-ped.xml"};
  for (const auto& n : auxiliares) std::ofstream(pasta / n) << "<x/>";
  for (const auto& n : ficam) std::ofstream(pasta / n) << "<x/>";
  EXPECT_EQ(LimpaXMLAuxiliares({pasta, pasta / "ausente"}), 3);
  for (const auto& n : auxiliares) EXPECT_FALSE(fs::exists(pasta / n)) << n;
  for (const auto& n : ficam) EXPECT_TRUE(fs::exists(pasta / n)) << n;
}

}  // namespace
}  // namespace quinvo::purchases
