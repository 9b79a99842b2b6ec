// A carrier's CT-e entered from its XML: a sample document written by the
// CT-e writer (with its protocol) and stored on the test database.
#include "purchases/incoming/tests/sample_cte.h"

#include "purchases/incoming/cte_entry.h"

#include <gtest/gtest.h>

#include "platform/base/exception.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/tests/incoming_fixture.h"

namespace quinvo::purchases {
namespace {

using testing::AmostraCTe;
using testing::IncomingDb;

TransportadoraEntrada Rapido() { return {9, "RAPIDO LTDA", "11.222.333/0001-81", ""}; }

TEST(CTeEntryReader, ValuesOfTheDocument) {
  const auto c = LeCTeEntrada(AmostraCTe());
  EXPECT_EQ(c.nCT, 456);
  EXPECT_TRUE(c.producao);
  EXPECT_EQ(c.emitente, "11222333000181");
  EXPECT_EQ(c.remetente, "11222333000181");
  EXPECT_EQ(c.chave.size(), 44u);
  EXPECT_EQ(c.chave.substr(20, 2), "57");
  EXPECT_EQ(c.vTPrest, 1500);
  EXPECT_EQ(c.vICMS, 180);
  EXPECT_EQ(c.dEmi, (Date{2026, 3, 10}));
  EXPECT_EQ(NumerosDuplicatas(c), (std::vector<std::string>{"456A", "456B"}));
  // ICMS only in the CST 90 group.
  EXPECT_EQ(LeCTeEntrada(AmostraCTe(0, true, 33)).vICMS, 33);
}

TEST(CTeEntryReader, BadInputIsRefusedWithAMessage) {
  EXPECT_THROW(LeCTeEntrada("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><CTe/>"), Exception);
  EXPECT_THROW(LeCTeEntrada("not xml"), Exception);
  EXPECT_THROW(LeCTeEntrada(std::string(kMaxXmlEntrada + 1, ' ')), Exception);
}

class CTeEntryStore : public IncomingDb {};

TEST_F(CTeEntryStore, StoresHeaderPayablesRecordAndFile) {
  const auto n = LeCTeEntrada(AmostraCTe());
  OpcoesEntradaCTe o;
  o.hoje = {2026, 3, 15};
  o.pasta_xml = Output("incoming") / "XMLNFe" / "1_XML_CTe";
  const auto r = GravarCTeEntradaXML(Conn(), 1, n, Rapido(), o);
  ASSERT_EQ(r.erro, "");
  EXPECT_FALSE(r.ignorado);
  EXPECT_EQ(Value("SELECT CodFornecedor, Fornecedor, NumeroNF, ValorICMS, ValorIPI, ValorNF, ValorVencto, TipoNF "
                  "FROM NFEntradas"),
            "9|RAPIDO LTDA|456|180|0|1500|100|");
  EXPECT_EQ(Column("SELECT NumDocumento, Codigo, Debito, QtdeParcelas, NumBanco, CodFornecedor FROM ContaCorrente "
                   "ORDER BY NumDocumento"),
            (std::vector<std::string>{"456A|CTe ENTRADA|100|2|121128|", "456B|CTe ENTRADA|101|2|121128|"}));
  EXPECT_EQ(Value("SELECT IDDFE, NUMEROCTE, XSERIE, CNPJCPF, MDCIENCIA FROM CTEntradasBaixadas"),
            "1|456|57|11222333000181|False");
  EXPECT_EQ(Value("SELECT CHCTE, VNF, DIGVAL, NPROT, MDOPNAOREALIZADA FROM CTEntradasBaixadas"),
            n.chave + "|1500|BBBBBBBBBBBBBBBBBBBBBBBBBBB=|135260000654321|False");
  EXPECT_EQ(Count("CTEntradasBaixadasXML", "IDDFE = 1"), 1);
  EXPECT_TRUE(std::filesystem::exists(o.pasta_xml / (n.chave + "-cte.xml")));

  // A repeat is refused and writes nothing more.
  EXPECT_EQ(GravarCTeEntradaXML(Conn(), 1, n, Rapido(), o).erro, "Esta Nota Fiscal já foi lançada!");
  EXPECT_EQ(Count("ContaCorrente"), 2);

  // Deleting the invoice takes its payables; the carrier's downloaded record
  // and its text stay (a new import of the file fills that record again).
  ASSERT_TRUE(ExcluirNFEntrada(Conn(), 1, 9, 456));
  EXPECT_EQ(Count("NFEntradas"), 0);
  EXPECT_EQ(Count("CTEntradasBaixadas"), 1);
  EXPECT_EQ(Count("CTEntradasBaixadasXML"), 1);
  EXPECT_EQ(Count("ContaCorrente"), 0);
  ASSERT_EQ(GravarCTeEntradaXML(Conn(), 1, n, Rapido(), o).erro, "");
  EXPECT_EQ(Count("CTEntradasBaixadas"), 1);
  EXPECT_EQ(Count("ContaCorrente"), 2);
}

TEST_F(CTeEntryStore, DeletionTakesThePayablesOfACarrierWithALongName) {
  // The register keeps 54 characters of the name, the payables 120.
  const std::string nome = "TRANSPORTES RAPIDOS DE CARGAS PESADAS E FRACIONADAS DO INTERIOR PAULISTA LTDA";
  const auto n = LeCTeEntrada(AmostraCTe());
  OpcoesEntradaCTe o;
  o.hoje = {2026, 3, 15};
  o.pasta_xml = Output("incoming") / "XMLNFe" / "1_XML_CTe";
  ASSERT_EQ(GravarCTeEntradaXML(Conn(), 1, n, {9, nome, "11.222.333/0001-81", ""}, o).erro, "");
  ASSERT_EQ(Count("ContaCorrente"), 2);
  // Another carrier's payable of the same number stays.
  Exec("INSERT INTO ContaCorrente (CodEmpresa, NumDocumento, Codigo, Descricao) VALUES (1, '456A', 'CTe ENTRADA', "
       "'OUTRA TRANSPORTADORA')");
  ASSERT_TRUE(ExcluirNFEntrada(Conn(), 1, 9, 456));
  EXPECT_EQ(Column("SELECT Descricao FROM ContaCorrente"), (std::vector<std::string>{"OUTRA TRANSPORTADORA"}));
}

TEST_F(CTeEntryStore, RefusalsAndSkips) {
  const auto n = LeCTeEntrada(AmostraCTe());
  OpcoesEntradaCTe o;
  o.hoje = {2026, 3, 15};
  struct Caso {
    TransportadoraEntrada t;
    const char* erro;
  };
  const Caso casos[] = {
      {{9, "OUTRA", "99.888.777/0001-66", ""}, "A Transportadora selecionada não é o mesmo do XML!"},
  };
  for (const auto& k : casos) {
    EXPECT_EQ(GravarCTeEntradaXML(Conn(), 1, n, k.t, o).erro, k.erro);
    EXPECT_EQ(Count("NFEntradas"), 0);
  }
  // A homologation CT-e is skipped without a message.
  const auto r = GravarCTeEntradaXML(Conn(), 1, LeCTeEntrada(AmostraCTe(1, false)), Rapido(), o);
  EXPECT_TRUE(r.ignorado);
  EXPECT_EQ(r.erro, "");
  EXPECT_EQ(Count("NFEntradas"), 0);
}

// The file's import writes one payable per duplicate, whatever payables of
// the carrier with the same number are there already.
TEST_F(CTeEntryStore, OnePayablePerDuplicateOfTheFile) {
  const auto n = LeCTeEntrada(AmostraCTe());
  Exec("INSERT INTO ContaCorrente (CodEmpresa, Codigo, NumDocumento, DataVencto, Descricao, Debito) VALUES (1, "
       "'CTe ENTRADA', '456A', '2026-04-10', 'RAPIDO LTDA', 100)");
  OpcoesEntradaCTe o;
  o.hoje = {2026, 3, 15};
  const auto r = GravarCTeEntradaXML(Conn(), 1, n, Rapido(), o);
  ASSERT_EQ(r.erro, "");
  EXPECT_EQ(r.pagaveis, 2);
  EXPECT_EQ(Column("SELECT NumDocumento FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"456A", "456A", "456B"}));
}

}  // namespace
}  // namespace quinvo::purchases
