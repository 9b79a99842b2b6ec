// A supplier's NF-e entered from its XML: a sample document written by the
// NF-e writer (with its protocol) and stored on the test database.
// The sample NF-e first: its model names a member "emit", a word Qt defines.
#include "purchases/incoming/tests/sample_nfe.h"

#include "purchases/incoming/nfe_entry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "dfe/dsig/schema_cache.h"
#include "platform/base/exception.h"
#include "platform/base/testing/schema_sets.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/data/register_exports.h"
#include "platform/os/zip_archive.h"
#include "registries/common/sql_rows.h"
#include "purchases/incoming/tests/incoming_fixture.h"

namespace quinvo::purchases {
namespace {

using testing::AmostraNFe;
using testing::AmostraNFeAssinada;
using testing::IncomingDb;

// The partner selected for the entry: supplier code 5, with the CNPJ of the sample's issuer in
// punctuated form. The document holds the same number as bare digits (11222333000181), so the
// comparison in GravarNFEntradaXML has to disregard punctuation for these tests to pass.
ParceiroEntrada Acme() { return {"FORNECEDOR", 5, "ACME LTDA", "11.222.333/0001-81", ""}; }

TEST(NFeEntryReader, ValuesOfTheDocument) {
  const auto n = LeNFeEntrada(AmostraNFe());
  EXPECT_EQ(n.nNF, 4567);
  EXPECT_EQ(n.emitente, "11222333000181");
  EXPECT_EQ(n.chave.size(), 44u);
  EXPECT_EQ(n.nProt, "135260000123456");
  EXPECT_EQ(n.dEmi, (Date{2026, 3, 10}));
  EXPECT_EQ(n.tpNF, 1);
  ASSERT_EQ(n.duplicatas.size(), 3u);
  // The payable numbers are built from the invoice number plus a letter per duplicate. The
  // sample's own nDup values, 001 to 003, do not appear in them.
  EXPECT_EQ(NumerosDuplicatas(n), (std::vector<std::string>{"4567A", "4567B", "4567C"}));
  // With false the tax substitution is added to the ICMS: vICMS 100 + vST 30 = 130. With true only
  // vICMS counts.
  EXPECT_EQ(ICMSEntrada(n, false), 130);
  EXPECT_EQ(ICMSEntrada(n, true), 100);
  // The sample describes the item as Parafuso "sextavado" with the quotes. Each quote turns into a
  // blank, hence two blanks in the middle and one at the end.
  EXPECT_EQ(DescricaoItemRegistro(n.itens[0].xProd), "Parafuso  sextavado ");
}

TEST(NFeEntryReader, BadInputIsRefusedWithAMessage) {
  EXPECT_THROW(LeNFeEntrada("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><NFe/>"), Exception);
  EXPECT_THROW(LeNFeEntrada("not xml"), Exception);
  // One byte more than kMaxXmlEntrada, the smallest text that exceeds the limit.
  EXPECT_THROW(LeNFeEntrada(std::string(kMaxXmlEntrada + 1, ' ')), Exception);
  try {
    LeArquivoNFeEntrada("/nonexistent/x-nfe.xml");
    // Ends the test as failed when nothing is thrown; without it a silent return would pass.
    FAIL();
  } catch (const Exception& e) {
    // The message has to name the file, so that a failure among several files can be traced to the
    // right one.
    EXPECT_NE(std::string(e.what()).find("x-nfe.xml"), std::string::npos);
  }
}

// Adds to the database fixture a helper that builds the accountant archive for one invoice. The
// tests that call it store the invoice first, because the archive takes its text from the
// database.
class NFeEntryStore : public IncomingDb {
 protected:
  // The accountant archive of March 2026 for the invoice of `n`, under a
  // fresh `raiz` (no DANFE writer).
  static ArquivoContador ArquivoDe(const NFeEntrada& n, const std::filesystem::path& raiz) {
    // Only the number and the key are filled in: they are what ties the exported invoice to the
    // stored text.
    NotaExportada nota;
    nota.NumeroNF = n.nNF;
    nota.ChaveAcesso = n.chave;
    // Files left by an earlier run would make the checks on existing files meaningless, so the
    // folder is emptied first.
    std::filesystem::remove_all(raiz);
    // Company 1, month 3 of 2026, which is the month of the sample's issue date, 10 March.
    return ArquivoContabilidade(Conn(), 1, 3, 2026, {nota}, raiz / "xml", raiz / "ads", raiz / "tmp", {});
  }
};

TEST_F(NFeEntryStore, StoresHeaderPayablesItemsRecordAndFile) {
  const auto n = LeNFeEntrada(AmostraNFeAssinada());
  OpcoesEntradaXML o;
  // Five days after the issue date, so the expectations below can tell the two dates apart.
  o.hoje = {2026, 3, 15};
  const auto pasta = Output("incoming") / "XMLNFe" / "1_XML_Fornecedores";
  o.pasta_xml = pasta;
  const auto r = GravarNFEntradaXML(Conn(), 1, n, Acme(), o);
  ASSERT_EQ(r.erro, "");
  EXPECT_EQ(r.pagaveis, 3);
  // DataEntrada is the document's issue date, 10/03, and not `hoje`. The ICMS is the 130 that
  // includes the substitution tax, and the due date and value are those of the first duplicate.
  EXPECT_EQ(Value("SELECT NumeroNF, ValorICMS, ValorIPI, DataEntrada, DataVencto, ValorVencto, TipoNF FROM NFEntradas"),
            "4567|130|4|10/03/2026|10/04/2026|10|1");
  // One debit per duplicate, with the sample's values 10, 11 and 12. Each row repeats the total of
  // 3 installments and the supplier code 5 taken from Acme().
  EXPECT_EQ(Column("SELECT NumDocumento, QtdeParcelas, NumBanco, CodFornecedor, Debito FROM ContaCorrente ORDER BY "
                   "NumDocumento"),
            (std::vector<std::string>{"4567A|3|121128|5|10", "4567B|3|121128|5|11", "4567C|3|121128|5|12"}));
  // The items hang on the header through the Sequencial that the call returns.
  EXPECT_EQ(Count("NFEntradasItens", "Sequencial = " + std::to_string(r.sequencial)), static_cast<int>(n.itens.size()));
  EXPECT_EQ(Value("SELECT Produto FROM NFEntradasItens WHERE CodProduto = 'P001'"), "Parafuso  sextavado");
  // With no counter and no earlier record in the database, the first idDFe is 1. The NSU stays
  // empty because this document came from a file and not from a download.
  EXPECT_EQ(Value("SELECT idDFe, xSerie, NumeroNFe, dhEmi, MDCiencia, NSU FROM NFEntradasBaixadas"),
            "1|55|4567|10/03/2026|False|");
  // The name is the issuer's as written in the XML; the partner's registered name, ACME LTDA, is
  // not used here.
  EXPECT_EQ(Value("SELECT chNFe, CNPJCPF, xNome, IE, tpNF, digVal, nProt, MDConfirma FROM NFEntradasBaixadas"),
            n.chave + "|11222333000181|COMERCIO DE PECAS EXEMPLO LTDA|110042490114|1|AAAAAAAAAAAAAAAAAAAAAAAAAAA=|"
                      "135260000123456|False");
  EXPECT_EQ(Count("NFEntradasBaixadasXML"), 1);
  // Every item also waits as a row with EntrouEst 'N', the state from which GravarEstoque later
  // takes it into stock.
  EXPECT_EQ(Count("ManifestacaoProd", "EntrouEst = 'N' AND idDFe = 1"), static_cast<int>(n.itens.size()));
  EXPECT_TRUE(std::filesystem::exists(pasta / (n.chave + "-nfe.xml")));
  // The kept document is the supplier's, signature and all.
  std::ifstream kept(pasta / (n.chave + "-nfe.xml"), std::ios::binary);
  // The stream buffer iterators copy every byte, blanks and line ends included, so the schema
  // check sees the file exactly as it was written.
  const std::string guardado((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_NE(guardado.find("<SignatureValue>"), std::string::npos);
  std::string erro;
  // The schema check runs only where the schema set is installed; elsewhere the test goes on
  // without it.
  if (schema_sets::Present())
    EXPECT_TRUE(dfe::ValidarXmlComSchema(guardado, schema_sets::File("nfe/v4_0/procNFe_v4.00.xsd"), erro)) << erro;

  // Again: refused, nothing more written.
  EXPECT_EQ(GravarNFEntradaXML(Conn(), 1, n, Acme(), o).erro, "Esta Nota Fiscal já foi lançada!");
  // Still the three payables of the first call; a second posting would have made six.
  EXPECT_EQ(Count("ContaCorrente"), 3);
}

TEST_F(NFeEntryStore, AnotherSupplierOrAClientMismatchIsRefused) {
  const auto n = LeNFeEntrada(AmostraNFe());
  OpcoesEntradaXML o;
  // Code and name stay those of Acme and only the CNPJ changes, which shows that the CNPJ decides
  // the match.
  auto outro = Acme();
  outro.cnpj = "99.999.999/0001-99";
  EXPECT_EQ(GravarNFEntradaXML(Conn(), 1, n, outro, o).erro, "O fornecedor selecionado não é o mesmo do XML!");
  // The partner's kind selects the wording of the refusal: "CLIENTE" gets the client message,
  // "FORNECEDOR" the supplier one.
  ParceiroEntrada cliente{"CLIENTE", 9, "CLIENTE X", "00.000.000/0001-00", ""};
  EXPECT_EQ(GravarNFEntradaXML(Conn(), 1, n, cliente, o).erro, "O cliente selecionado não é o mesmo do XML!");
  // Neither refusal leaves a header row behind.
  EXPECT_EQ(Count("NFEntradas"), 0);
}

// The record names the issuer in capitals, accented letters included.
TEST_F(NFeEntryStore, TheRecordNamesTheIssuerInCapitals) {
  auto n = LeNFeEntrada(AmostraNFe(0));
  // Set after reading, so the test controls the accents. Upper-casing byte by byte as ASCII would
  // leave the é and the ã as they are.
  n.xNome = "Comércio São João ltda";
  OpcoesEntradaXML o;
  o.hoje = {2026, 3, 15};
  ASSERT_EQ(GravarNFEntradaXML(Conn(), 1, n, Acme(), o).erro, "");
  EXPECT_EQ(Value("SELECT xNome FROM NFEntradasBaixadas"), "COMÉRCIO SÃO JOÃO LTDA");
}

TEST_F(NFeEntryStore, ADownloadedRecordIsKeptAndTheCounterAdvances) {
  const auto n = LeNFeEntrada(AmostraNFe(0));
  Exec("INSERT INTO NFEntradasidDFe (CodEmpresa, idDFe, ultNSU) VALUES (1, 7, 12)");
  // The same key is already on record under idDFe 3, so the entry has to reuse that number instead
  // of taking the next one.
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, chNFe, NSU) VALUES (1, 3, '" + n.chave + "', 12)");
  OpcoesEntradaXML o;
  o.hoje = {2026, 3, 15};
  // No duplicates and the billing grid confirmed as credit.
  o.confirmado = true;
  o.credito = true;
  o.conta = ContaPagaveis{};
  o.qtde_parcelas = "2";
  // The grid holds text as typed, in Brazilian notation: "1.016,60" is read as 1016.6. The second
  // row's "x" is no date, so its due date falls back to `hoje`, 15/03/2026.
  o.grade = {{"1", "4567A", "10/04/2026", "1.016,60"}, {"2", "4567B", "x", "16,60"}};
  const auto r = GravarNFEntradaXML(Conn(), 1, n, Acme(), o);
  ASSERT_EQ(r.erro, "");
  EXPECT_EQ(r.idDFe, 3);
  // Reusing the record consumes no number, so the counter stays at 7.
  EXPECT_EQ(Value("SELECT idDFe FROM NFEntradasidDFe"), "7");
  // The header's due date and value come from the document's duplicates. This sample has none, and
  // the grid does not fill them in.
  EXPECT_EQ(Value("SELECT DataVencto, ValorVencto FROM NFEntradas"), "|");
  EXPECT_EQ(Column("SELECT NumDocumento, DataVencto, Credito, Debito FROM ContaCorrente ORDER BY NumDocumento"),
            (std::vector<std::string>{"4567A|10/04/2026|1016,6|", "4567B|15/03/2026|16,6|"}));
  // One past the stored 7, while company 2 has no counter row and starts at 1.
  EXPECT_EQ(ProximoIdDFe(Conn(), 1), 8);
  EXPECT_EQ(ProximoIdDFe(Conn(), 2), 1);
}

// The accountant archive finds the key's received-document record in any
// company and writes the current company's text of that number that holds
// the key's document (a text that is no NF-e is left out).
TEST_F(NFeEntryStore, TheAccountantArchiveWritesTheTextOfTheKey) {
  const auto n = LeNFeEntrada(AmostraNFeAssinada(0));
  OpcoesEntradaXML o;
  o.hoje = {2026, 3, 15};
  ASSERT_EQ(GravarNFEntradaXML(Conn(), 1, n, Acme(), o).erro, "");
  // The record now belongs to company 2 while its text stays with company 1, which proves that the
  // two searches have different scopes.
  Exec("UPDATE NFEntradasBaixadas SET CodEmpresa = 2");
  // A second text under the same invoice number that is no NF-e. The archive has to pass over it
  // and still find the right one.
  registries::sql::Insert(Conn(), "NFEntradasBaixadasXML",
                          {{"CodEmpresa", 1}, {"IdDFe", 9}, {"NumeroNFe", n.nNF}, {"XML", "<x/>"}});
  const auto raiz = Output("incoming-archive");
  const auto r = ArquivoDe(n, raiz);
  ASSERT_EQ(r.notas, 1);
  os::ZipReader z(r.zip);
  EXPECT_TRUE(z.Has(n.chave + "-nfe.xml"));
  std::ifstream escrito(raiz / "xml" / (n.chave + "-nfe.xml"), std::ios::binary);
  const std::string texto((std::istreambuf_iterator<char>(escrito)), {});
  EXPECT_NE(texto.find("<SignatureValue>"), std::string::npos);
}

// A stored text whose NF-e carries no authorisation protocol is no
// authorised document of the key, though its own Id names it: the archive
// leaves it out.
TEST_F(NFeEntryStore, TheAccountantArchiveLeavesOutATextWithoutTheKeysProtocol) {
  const std::string assinada = AmostraNFeAssinada(0);
  const auto n = LeNFeEntrada(assinada);
  OpcoesEntradaXML o;
  o.hoje = {2026, 3, 15};
  ASSERT_EQ(GravarNFEntradaXML(Conn(), 1, n, Acme(), o).erro, "");
  // The search is case-sensitive, so "<NFe" skips the enclosing nfeProc element and finds the
  // invoice itself.
  const size_t b = assinada.find("<NFe"), e = assinada.find("</NFe>");
  ASSERT_TRUE(b != std::string::npos && e != std::string::npos);
  // The 6 is the length of "</NFe>", which keeps the closing tag in the cut. The protocol that
  // follows it falls away.
  const std::string sem_protocolo = assinada.substr(b, e + 6 - b);
  // The bare invoice still reads and yields the same key, so leaving it out of the archive cannot
  // be put down to an unreadable text.
  ASSERT_EQ(LeNFeEntrada(sem_protocolo).chave, n.chave);
  registries::sql::Run(Conn(), "UPDATE NFEntradasBaixadasXML SET XML = ?", {sem_protocolo});
  const auto raiz = Output("incoming-archive-bare");
  EXPECT_EQ(ArquivoDe(n, raiz).notas, 0);
  EXPECT_FALSE(std::filesystem::exists(raiz / "xml" / (n.chave + "-nfe.xml")));
}

}  // namespace
}  // namespace quinvo::purchases
