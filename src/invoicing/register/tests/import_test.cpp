/*
 * Exercises the reading of issued NF-e and CT-e XML and the rules applied to what was read. Sample
 * XML goes through LerNFesDoTexto or LerCTesDoTexto, and the resulting structures feed either the
 * outline builders, whose tree DespejoArvore turns into text, or the functions that give client,
 * carrier, item and situation values. The helpers at the top serve several tests and keep no
 * state, so the tests can run in any order. The outline tests also write their XML and dump to an
 * output folder, which no test here reads back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"
#include "invoicing/register/import/sale_rules.h"
#include "invoicing/register/tests/import_samples.h"
#include "platform/base/exception.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::registro {
namespace {

namespace fs = std::filesystem;
using testing::AmostraNFe;

fs::path PastaSaida() { return quinvo::test_output::Folder("register/import"); }

// Binary mode keeps the dump's "\r\n" as it is; in text mode Windows would expand each "\n" once
// more. The temporary stream is closed at the end of the statement, so the content is on disk when
// the call returns.
void Grava(const fs::path& p, const std::string& s) {
  std::ofstream(p, std::ios::binary) << s;
}

// Takes a sample through the real reader, so rule tests see the same structure an import would.
// EXPECT is used because ASSERT cannot return from a function with a result; when nothing was
// read, at(0) throws and ends the test there.
nfe::TNFe Uma(const AmostraNFe& a = {}) {
  auto l = LerNFesDoTexto(testing::NFeAutorizada(a));
  EXPECT_EQ(l.size(), 1u);
  return l.at(0).nfe;
}

// The "\r\n" anchors the end of the line, so "qCom=2" is not found in "qCom=20". The start is not
// anchored: leading blanks in linha are a minimum depth, and "    IE=123" also matches a line
// indented by six.
bool Tem(const std::string& despejo, const std::string& linha) {
  return despejo.find(linha + "\r\n") != std::string::npos;
}

// Depth in the dump is two blanks per level below the root, so the expected strings state both the
// text and the place of a node.
TEST(IssuedOutline, NFeOutlineHoldsTheGroupsAndRenderingsAndIsLeftBesideItsFile) {
  const std::string xml = testing::NFeAutorizada();
  NoArvore raiz{"NFe = nfe123.xml", {}};
  MontarArvoreNFe(raiz, LerNFesDoTexto(xml).at(0).nfe);
  const std::string d = DespejoArvore({raiz});
  // Both files are written before the first assertion, so a failing run still leaves the dump to
  // look at.
  Grava(PastaSaida() / "nfe123.xml", xml);
  Grava(PastaSaida() / "arvore-nfe123.txt", d);
  // Summary lines in their order, then the groups.
  ASSERT_GE(raiz.filhos.size(), 6u);
  EXPECT_EQ(raiz.filhos[0].texto, "CNPJ/CPF = 98765432000110 - ACME COMÉRCIO LTDA");
  EXPECT_EQ(raiz.filhos[1].texto, "N° NF = 123");
  EXPECT_EQ(raiz.filhos[2].texto, "Chave de Acesso = " + testing::Chave("123"));
  EXPECT_EQ(raiz.filhos[3].texto, "Protocolo = 135240000000001");
  EXPECT_EQ(raiz.filhos[4].texto, "procNFe");
  EXPECT_EQ(raiz.filhos[5].texto, "Ide");
  // Some leaves have a blank after "=" and others none; the strings pin that difference. Numbers
  // lose their zeros: cNF 00000123 shows as 123 and an amount of 1234.50 as 1234,5.
  for (const char* l : {"    tpAmb= 1", "    cStat= 100", "    dhRecbto= 05/03/2024 10:00:05", "    cNF= 123",
                        "    hSaiEnt= 30/12/1899", "    CNPJCPF= 12345678000190", "    IE=111222333444",
                        "      CEP=1310100", "      xMun=SÃO PAULO", "      nro=S/N", "    IE=123",
                        "    cProd=P-1", "    qCom=2", "    vProd=1234,5", "    vUnCom=617,25", "      ICMS",
                        "        CST=00", "        modBC=3", "        pICMS=18", "      PIS", "        CST=06",
                        "    Volume001", "      pesoL=1,5", "    Duplicata003", "      vDup=100",
                        "    infCpl=Pedido 77", "      vNF=1234,5", "      modFrete=0", "      xNome=Rapido Transportes"})
    EXPECT_TRUE(Tem(d, l)) << l;
  // finNFe and verProc twice in Ide; no DI, vehicle, fuel or references.
  int fin = 0;
  // Counts among the direct children of Ide only; each comparison adds 0 or 1.
  for (const NoArvore& f : raiz.filhos[5].filhos) fin += f.texto == "finNFe= 1";
  EXPECT_EQ(fin, 2);
  // Tem needs the name to end its line, so these are looked for as group nodes, and a leaf with
  // "=" and a value after the name does not count.
  for (const char* ausente : {"DI001", "Veiculo", "Combustivel", "NFRef001", "IPI", "PISST", "exporta"})
    EXPECT_FALSE(Tem(d, std::string("    ") + ausente) || Tem(d, std::string("      ") + ausente)) << ausente;
  // The closing groups, written out by hand from the layout of the outline.
  const std::string fim =
      "  Transp\r\n    Transporta\r\n      modFrete=0\r\n      CNPJCPF=11222333000144\r\n"
      "      xNome=Rapido Transportes\r\n      IE=123\r\n      xEnder=Rua A 1\r\n      xMun=Sao Paulo\r\n      UF=SP\r\n"
      "    retTransp\r\n      vServ=0\r\n      vBCRet=0\r\n      pICMSRet=0\r\n      vICMSRet=0\r\n      CFOP=\r\n"
      "      cMunFG=0\r\n    veicTransp\r\n      placa=\r\n      UF=\r\n      RNTC=\r\n    Volume001\r\n      qVol=1\r\n"
      "      esp=CAIXA\r\n      marca=\r\n      nVol=\r\n      pesoL=1,5\r\n      pesoB=2\r\n  Cobr\r\n    Fat\r\n"
      "      nFat=123\r\n      vOrig=1234,5\r\n      vDesc=0\r\n      vLiq=1234,5\r\n    Duplicata001\r\n      nDup=001\r\n"
      "      dVenc=01/04/2024\r\n      vDup=100\r\n    Duplicata002\r\n      nDup=002\r\n      dVenc=02/04/2024\r\n"
      "      vDup=100\r\n    Duplicata003\r\n      nDup=003\r\n      dVenc=03/04/2024\r\n      vDup=100\r\n  InfAdic\r\n"
      "    infCpl=Pedido 77\r\n    infAdFisco=\r\n";
  // The substring runs to the end of the dump, so a group added after InfAdic fails here too.
  // Should "  Transp" be missing, substr throws instead of comparing nothing.
  EXPECT_EQ(d.substr(d.find("  Transp\r\n")), fim);
  // The PIS of CST 06 carries its CST leaf only.
  EXPECT_TRUE(d.find("      PIS\r\n        CST=06\r\n      COFINS\r\n") != std::string::npos);
}

TEST(IssuedOutline, CounterRulesAndRenderings) {
  EXPECT_EQ(Numerado("Produto", 1), "Produto001");
  // The counter has three characters: 1 is padded to 001, while 1000 is cut to its first three
  // digits. Nested counters simply append, as in 001 followed by 002 below.
  EXPECT_EQ(Numerado("Volume", 1000), "Volume100");
  EXPECT_EQ(Numerado(Numerado("Lacre", 1), 2), "Lacre001002");
  EXPECT_EQ(TextoNumero(1234.5), "1234,5");
  EXPECT_EQ(TextoNumero(0), "0");
  EXPECT_EQ(TextoNumero(0.0125), "0,0125");
  // Accented letters take more than one byte in UTF-8, so a byte by byte toupper would leave them
  // small.
  EXPECT_EQ(Maiusculas("ação é"), "AÇÃO É");
  // A code of zeros is the integer 0.
  std::string xml = testing::NFeAutorizada();
  // 19 is the length of the replaced element. If the sample stops holding that text, find gives
  // npos and replace throws, so the test cannot pass on an unchanged document.
  xml.replace(xml.find("<cNF>00000123</cNF>"), 19, "<cNF>00000000</cNF>");
  NoArvore raiz{"r", {}};
  MontarArvoreNFe(raiz, LerNFesDoTexto(xml).at(0).nfe);
  EXPECT_TRUE(Tem(DespejoArvore({raiz}), "    cNF= 0"));
}

TEST(IssuedOutline, SimplesNacionalItemShowsAllElevenLeavesAfterCSOSN) {
  std::string xml = testing::NFeAutorizada();
  xml.replace(xml.find("<CRT>3</CRT>"), 12, "<CRT>1</CRT>");
  // The new group holds just orig and CSOSN, yet the outline must still show the other leaves;
  // they come from the layout, not from elements present in the XML.
  xml.replace(xml.find("<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>1234.50</vBC><pICMS>18.00</pICMS>"
                       "<vICMS>222.21</vICMS></ICMS00>"),
              std::string("<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>1234.50</vBC><pICMS>18.00</pICMS>"
                          "<vICMS>222.21</vICMS></ICMS00>").size(),
              "<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>");
  const auto l = LerNFesDoTexto(xml);
  NoArvore raiz{"r", {}};
  MontarArvoreNFe(raiz, l.at(0).nfe);
  const std::string d = DespejoArvore({raiz});
  const std::size_t p = d.find("      ICMS\r\n");
  ASSERT_NE(p, std::string::npos);
  // Cuts from the ICMS node up to the PIS node that follows it, so lines of other groups stay out
  // of the count: 1 + 1 + 11 = 13.
  const std::string bloco = d.substr(p, d.find("      PIS\r\n") - p);
  EXPECT_EQ(std::count(bloco.begin(), bloco.end(), '\n'), 13) << bloco;  // node, CSOSN and eleven leaves
  EXPECT_NE(bloco.find("CSOSN=102"), std::string::npos);
  // Origin and code are joined: orig 0 and CSOSN 102 give "0102", as orig 0 and CST 00 give "000"
  // for the unchanged sample.
  EXPECT_EQ(ItemDaNFe(l.at(0).nfe, l.at(0).nfe.Det.Items(0)).SitTributaria, "0102");
}

// Unlike MontarArvoreNFe, which adds children to a root given by the caller, MontarArvoreCTe
// returns its own titled node.
TEST(IssuedOutline, CTeOutlineNamesTheDocumentAndListsComponentsUnderVPrest) {
  const std::string xml = testing::CTeAutorizado();
  const auto l = LerCTesDoTexto(xml);
  ASSERT_EQ(l.size(), 1u);
  const NoArvore no = MontarArvoreCTe(l[0].cte);
  const std::string d = DespejoArvore({no});
  Grava(PastaSaida() / "cte45.xml", xml);
  Grava(PastaSaida() / "arvore-cte45.txt", d);
  EXPECT_EQ(no.texto.substr(0, 3), "CTe");
  // Components are listed in document order right under the totals, and 300 + 30 + 20 makes the
  // 350 of vTPrest.
  EXPECT_TRUE(d.find("  vPrest\r\n    vTPrest=350\r\n    vRec=350\r\n    xNome= FRETE PESO\r\n    vComp= 300\r\n"
                     "    xNome= PEDAGIO\r\n    vComp= 30\r\n    xNome= SEGURO\r\n    vComp= 20\r\n") !=
              std::string::npos)
      << d;
  EXPECT_TRUE(d.find("  ICMS\r\n    cst=20\r\n    vBC=315\r\n    pICMS=12\r\n    vICMS=37,8\r\n  Carga\r\n") !=
              std::string::npos)
      << d;
  EXPECT_TRUE(Tem(d, "    tpAmb= 1"));
  EXPECT_TRUE(Tem(d, "    CNPJ= 12345678000190"));
  EXPECT_TRUE(Tem(d, "    IE=111222333444"));
  EXPECT_TRUE(Tem(d, "    tpMed= PESO BRUTO"));
  EXPECT_TRUE(Tem(d, "    qCarga= 120"));
  // The pair is base first, then tax: 12% of 315 is 37.8. It is compared without tolerance.
  EXPECT_EQ(ICMSDoCTe(l[0].cte), std::make_pair(315.0, 37.8));
}

TEST(IssuedDocuments, EveryNFeOfAFileIsReadAndNoneFromAnEventFile) {
  AmostraNFe b;
  b.numero = "124";
  // Two complete documents in a row have two roots and are no single well-formed XML, so the
  // reader has to separate them itself.
  const auto l = LerNFesDoTexto(testing::NFeAutorizada() + "\n" + testing::NFeAutorizada(b));
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].nfe.Ide.nNF, 123);
  EXPECT_EQ(l[1].nfe.Ide.nNF, 124);
  // rfind with position 0 is a starts-with test: each entry keeps its own XML, beginning at its
  // nfeProc wrapper.
  EXPECT_EQ(l[1].xml.rfind("<nfeProc", 0), 0u);
  // An event without an NF-e is an empty result, not an error. Text one byte over the limit and
  // text with a DTD are errors instead.
  EXPECT_TRUE(LerNFesDoTexto("<procEventoNFe><evento/></procEventoNFe>").empty());
  EXPECT_THROW(LerNFesDoTexto(std::string(kLimiteArquivoImportado + 1, ' ')), Exception);
  EXPECT_ANY_THROW(LerNFesDoTexto("<!DOCTYPE x [<!ENTITY a \"b\">]><NFe><infNFe>&a;</infNFe></NFe>"));
}

// Instalment n takes the nth letter up to V at 22; 23 gives X, so W is skipped, and 24 has no
// letter and throws.
TEST(ImportRules, InstallmentNumbersStopAfterTheTwentyThirdLetter) {
  EXPECT_EQ(NumeroParcela("123", 1), "123A");
  EXPECT_EQ(NumeroParcela("123", 3), "123C");
  EXPECT_EQ(NumeroParcela("123", 22), "123V");
  EXPECT_EQ(NumeroParcela("123", 23), "123X");
  EXPECT_THROW(NumeroParcela("123", 24), Exception);
}

TEST(ImportRules, SituationByFinalityAndProtocol) {
  // nova is the situation for a sale not yet in the register, reimportada the one for an NF-e read
  // again. They part only in the rows with fin 2, 5 and 6, where the second is plain NF. The two
  // rows with cstat 110 differ in motivo alone, which decides between C and NFD.
  struct Caso {
    const char *fin, *cstat, *motivo, *nova, *reimportada;
  } casos[] = {
      {"1", "100", "Autorizado o uso da NF-e", "NF", "NF"},
      {"2", "100", "Autorizado o uso da NF-e", "NFC", "NF"},
      {"5", "100", "Autorizado", "NFCR", "NF"},
      {"6", "100", "Autorizado", "NFDB", "NF"},
      {"1", "110", "Cancelamento de NF-e homologado", "C", "C"},
      {"1", "110", "Uso Denegado : Irregularidade", "NFD", "NFD"},
      {"1", "301", "Irregularidade do emitente", "NFIFE", "NFIFE"},
      {"1", "302", "Irregularidade do destinatario", "NFIFD", "NFIFD"},
  };
  for (const Caso& c : casos) {
    AmostraNFe a;
    a.fin = c.fin;
    a.cstat = c.cstat;
    a.motivo = c.motivo;
    const nfe::TNFe n = Uma(a);
    EXPECT_EQ(SituacaoImportada(n), c.nova) << c.fin << " " << c.cstat;
    EXPECT_EQ(SituacaoReimportada(n), c.reimportada) << c.fin << " " << c.cstat;
  }
}

TEST(ImportRules, ClientColumnsFromTheRecipient) {
  const ClienteImportado c = ClienteDaNFe(Uma().Dest);
  EXPECT_EQ(c.Nome, "ACME COMÉRCIO LTDA");
  EXPECT_EQ(c.CPF_CNPJ, "98.765.432/0001-10");
  EXPECT_EQ(c.Tipo, "J");
  // The CEP is read as a number and loses its leading zero, so 1310100 has to be padded back to
  // eight digits.
  EXPECT_EQ(c.Cep_NF, "01310100");
  EXPECT_EQ(c.Endereco_NF, "AV");
  EXPECT_EQ(c.Numero_NF, "745");
  EXPECT_EQ(c.Cidade_NF, "SÃO PAULO");
  EXPECT_EQ(c.IndInscEstadual, "1-CONTRIBUINTE DE ICMS");
  EXPECT_EQ(c.DDD1_NF, "11");
  EXPECT_EQ(c.Fone1_NF, "987654321");  // the 11-digit mobile kept
  EXPECT_EQ(DocumentoFormatado("12345678901"), "123.456.789-01");
  // Three digits fit neither the CPF nor the CNPJ pattern, and the result is empty rather than the
  // raw digits.
  EXPECT_EQ(DocumentoFormatado("123"), "");
}

TEST(ImportRules, AddressAndPhoneSplits) {
  // With "S/N" as number the street text is searched for digits: the street ends before the first
  // one and all digits are joined, so "7" and "45" give "745". Without digits "S/N" stays, and a
  // given number such as 20 is kept as it is.
  struct {
    const char *lgr, *nro, *rua, *num;
  } enderecos[] = {{"RUA DAS FLORES 123", "S/N", "RUA DAS FLORES", "123"},
                   {"AV 7 DE SETEMBRO 45", "S/N", "AV", "745"},
                   {"RUA SEM NUMERO", "S/N", "RUA SEM NUMERO", "S/N"},
                   {"rua b", "20", "RUA B", "20"}};
  for (const auto& e : enderecos) EXPECT_EQ(DivideEndereco(e.lgr, e.nro), std::make_pair(std::string(e.rua), std::string(e.num)));
  // Punctuation goes first, then ten or eleven digits split into two for the area and the rest.
  // Eight digits have no area code, and an empty phone becomes the number "0".
  struct {
    const char *fone, *ddd, *num;
  } fones[] = {{"1133334444", "11", "33334444"}, {"33334444", "", "33334444"}, {"(11) 98765-4321", "11", "987654321"},
               {"", "", "0"}};
  for (const auto& f : fones) EXPECT_EQ(DivideFone(f.fone), std::make_pair(std::string(f.ddd), std::string(f.num))) << f.fone;
  EXPECT_EQ(CepImportado(1310100), "01310100");
  EXPECT_EQ(CepImportado(20010000), "20010000");
}

// The two functions exclude each other: a name that means own transport yields no carrier, even
// with a full CNPJ.
TEST(ImportRules, CarrierAndOwnTransport) {
  nfe::TTransporta t;
  t.xNome = "RETIRA";
  t.CNPJCPF = "11222333000144";
  EXPECT_EQ(TransporteProprio(t), std::optional<std::string>("RETIRA"));
  EXPECT_FALSE(TransportadoraDaNFe(t));
  // Only the names as written: another spelling is a carrier like any other.
  t.xNome = "Retira";
  EXPECT_FALSE(TransporteProprio(t));
  EXPECT_TRUE(TransportadoraDaNFe(t));
  t.xNome = "Rapido";
  const auto r = TransportadoraDaNFe(t);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->CNPJ, "11.222.333/0001-44");
  EXPECT_EQ(r->Tipo, "J");
  // Without a document there is no carrier either, although the name is still filled in.
  t.CNPJCPF = "";
  EXPECT_FALSE(TransportadoraDaNFe(t));
}

TEST(ImportRules, ProductFileLineHasThirtyThreeFields) {
  const nfe::TNFe n = Uma();
  const std::string l = LinhaArquivoProdutos(n, n.Det.Items(0));
  // Line and header must hold the same number of bars, or the columns would shift against their
  // titles.
  EXPECT_EQ(std::count(l.begin(), l.end(), '|'), 33);
  EXPECT_EQ(l.substr(0, 30), "||P-1|CANETA AZUL||UN|||1234,5");
  const std::string cab = CabecalhoArquivoProdutos();
  EXPECT_EQ(std::count(cab.begin(), cab.end(), '|'), 33);
  // Code and description together identify a product, so the same code under another description
  // is a different key.
  EXPECT_EQ(ChaveProduto(n.Det.Items(0)), "P-1|CANETA AZUL");
  const ItemVendaImportado i = ItemDaNFe(n, n.Det.Items(0));
  EXPECT_EQ(i.SitTributaria, "000");
  EXPECT_EQ(i.CodProduto, "P-1");
  EXPECT_EQ(i.Unidade, "UN");
  EXPECT_DOUBLE_EQ(i.ValorTotalItem, 1234.5);
}

}  // namespace
}  // namespace quinvo::invoicing::registro
