/*
 * Builds XML elements through the writer's field methods and compares the exact serialised text
 * and the alerts raised. AddNode makes a node and records alerts; the test writer's Texto hands
 * that node to the document and returns its text. Options and the alert list belong to a writer
 * and last across calls, so a test either takes a fresh writer per case or counts on what earlier
 * calls left. The later tests check signatures in node and text form, send a written document
 * through the reader, and load files and streams.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/text/date_time_text.h"
#include "dfe/xml/fisc_xml_reader.h"
#include "dfe/xml/fisc_xml_writer.h"
#include "platform/base/testing/test_output.h"

using namespace quinvo::dfe;

namespace {

// GerarXml builds nothing, because the tests call AddNode and the other element methods
// themselves. CreateOptions supplies the plain base options, whose defaults the expected texts
// depend on.
class TWriterTeste : public TFiscXmlWriter {
 public:
  bool GerarXml() override { return true; }
  // The element serialised as the writer's document does, or "(nada)" when
  // AddNode gave none.
  std::string Texto(TFiscXmlNodePtr n) {
    // "(nada)" keeps a missing element apart from an element with empty text. Past this check
    // SetRoot takes the node over, so the document holds just the latest element.
    if (!n) return "(nada)";
    Document().SetRoot(std::move(n));
    return Document().Xml();
  }
  std::string Alertas() {
    // Joined for the failure messages only; the assertions compare single entries of the list.
    std::string r;
    for (const auto& l : ListaDeAlertas()) r += l + "\n";
    return r;
  }

 protected:
  std::unique_ptr<TFiscXmlWriterOptions> CreateOptions() const override {
    return std::make_unique<TFiscXmlWriterOptions>();
  }
};

// The opening of the default alert format. The %TAGNIVEL% mark stays in the alerts as it is, so it
// is part of the expected text, while ID, tag, description and message are filled in.
const std::string kAlerta = "TAG:%TAGNIVEL% ID:";

}  // namespace

TEST(FiscXmlWriter, AddNodeTable) {
  // One row is one AddNode call. With ocorr 0 a blank text, a zero or a zero date gives no
  // element, while false is still written. With ocorr 1 the element goes out even when empty, and
  // an empty tcStr is alerted when min is above zero.
  struct Caso {
    TFiscTipoCampo tipo;
    int min, max, ocorr;
    // Holds whatever the row's literal is, so a row can give a kind a value of the wrong type: the
    // text "x" under tcInt is written as 0.
    TFiscVariant valor;
    const char* xml;
    const char* alerta;  // message part of the alert, "" for none
  } casos[] = {
      {tcStr, 1, 60, 0, "  ", "(nada)", ""},
      {tcStr, 1, 60, 1, "", "<t></t>", "Nenhum valor informado"},
      {tcStr, 0, 60, 1, "", "<t></t>", ""},
      {tcStr, 2, 60, 1, " Ação  da   casa ", "<t>Acao da casa</t>", ""},
      {tcStr, 1, 3, 1, "abcd", "<t>abcd</t>", "Tamanho maior que o máximo permitido [abcd]"},
      {tcStr, 3, 10, 1, "ab", "<t>ab</t>", "Tamanho menor que o mínimo permitido [ab]"},
      {tcStr, 3, 10, 1, "a", "<t>a</t>", ""},  // one character is not checked against min
      {tcStr, 1, 4, 1, "ação", "<t>acao</t>", ""},  // sizes count characters, not bytes
      {tcStrOrig, 0, 10, 1, " a ", "<t>a</t>", ""},  // not trimmed, but the text treatment trims
      {tcNumStr, 3, 3, 1, "7", "<t>007</t>", ""},
      {tcEsp, 0, 10, 0, "", "(nada)", "Conteúdo inválido"},
      {tcEsp, 0, 10, 1, "12a", "<t>12a</t>", "Conteúdo inválido"},
      {tcInt, 2, 2, 1, 5, "<t>05</t>", ""},
      {tcInt, 2, 2, 0, 0, "(nada)", ""},
      {tcInt, 2, 2, 1, 0, "<t>00</t>", ""},
      {tcInt, 1, 9, 1, "x", "<t>0</t>", ""},
      {tcInt64, 1, 15, 1, 123456789012LL, "<t>123456789012</t>", ""},
      {tcDe2, 1, 15, 1, 1234.5, "<t>1234.50</t>", ""},
      {tcDe2, 1, 15, 0, 0.0, "(nada)", ""},
      {tcDe2, 1, 15, 1, 0.0, "<t>0.00</t>", ""},
      {tcDe2, 1, 3, 1, 1234.5, "<t>1234.50</t>", "Tamanho maior que o máximo permitido [1234.5]"},
      {tcDe2, 1, 15, 1, 1.234, "<t>1.23</t>", "Numero máximo de casas decimais permitidas 2 [1.234]"},
      {tcDe4, 1, 15, 1, -0.5, "<t>-0.5000</t>", ""},
      {tcDe4, 1, 15, 1, "abc", "<t>0.00</t>", ""},  // not a number: the zero of two places
      {tcDe4, 1, 15, 0, "abc", "(nada)", ""},
      {tcDe10, 1, 21, 1, "2.5", "<t>2.5000000000</t>", ""},
      {tcDe1, 1, 5, 1, 2.25, "<t>2.3</t>", "Numero máximo de casas decimais permitidas 1 [2.25]"},
      // Whole amounts past ten million have no decimals to drop; a value too
      // small for the places is reported, as it is written as zero.
      {tcDe2, 1, 15, 1, 25000000.0, "<t>25000000.00</t>", ""},
      {tcDe2, 1, 15, 1, 123456789.5, "<t>123456789.50</t>", ""},
      {tcDe2, 1, 15, 1, 0.000001, "<t>0.00</t>", "Numero máximo de casas decimais permitidas 2 [1e-06]"},
      // Computed amounts carry last-bit noise beyond fifteen significant
      // digits (0.30000000000000004, 3.3000000000000003): no decimals lost.
      {tcDe2, 1, 15, 1, 0.1 + 0.2, "<t>0.30</t>", ""},
      {tcDe2, 1, 15, 1, 3 * 1.1, "<t>3.30</t>", ""},
      {tcDe3, 1, 15, 1, 1.0005 + 0.0001, "<t>1.001</t>", "Numero máximo de casas decimais permitidas 3 [1.0006]"},
      {tcDat, 10, 10, 0, texto::DataZero(), "(nada)", ""},
      {tcDat, 10, 10, 0, TDateTime{}, "(nada)", ""},
      {tcDat, 10, 10, 1, texto::CriarDataHora(2024, 3, 5), "<t>2024-03-05</t>", ""},
      {tcDat, 10, 10, 1, texto::DataZero(), "<t></t>", "Nenhum valor informado"},
      {tcDatCFe, 8, 8, 1, texto::CriarDataHora(2024, 3, 5), "<t>20240305</t>", ""},
      {tcDatVcto, 10, 10, 1, texto::CriarDataHora(2024, 3, 5), "<t>05/03/2024</t>", ""},
      {tcDatHor, 19, 19, 1, texto::CriarDataHora(2024, 3, 5, 14, 7, 9), "<t>2024-03-05T14:07:09</t>", ""},
      {tcHor, 8, 8, 1, texto::CriarDataHora(2024, 3, 5, 14, 7, 9), "<t>14:07:09</t>", ""},
      {tcHor, 8, 8, 0, texto::CriarDataHora(2024, 3, 5), "(nada)", ""},
      {tcHorCFe, 6, 6, 1, texto::CriarDataHora(2024, 3, 5, 4, 5, 6), "<t>040506</t>", ""},
      {tcBool, 4, 5, 0, false, "<t>false</t>", ""},
      {tcBool, 4, 5, 1, true, "<t>true</t>", ""},
  };
  for (const auto& c : casos) {
    // A new writer per row, so that the alert count below is that row's alone.
    TWriterTeste w;
    std::string xml = w.Texto(w.AddNode(c.tipo, "X01", "t", c.min, c.max, c.ocorr, c.valor, "Descr"));
    EXPECT_EQ(xml, c.xml) << "kind " << int(c.tipo) << " value " << c.valor.AsString();
    if (*c.alerta) {
      // The next line indexes entry 0, so a wrong count has to stop here. That ends the whole
      // test, and the rows after it do not run.
      ASSERT_EQ(w.ListaDeAlertas().Count(), 1) << w.Alertas();
      // For the row tcStr, min 3, "ab", the entry is the common opening, then "X01/t(Descr) -
      // Tamanho menor que o mínimo permitido [ab]" and a full stop.
      EXPECT_EQ(w.ListaDeAlertas()[0], kAlerta + "X01/t(Descr) - " + c.alerta + ".");
    } else {
      EXPECT_EQ(w.ListaDeAlertas().Count(), 0) << w.Alertas();
    }
  }
}

TEST(FiscXmlWriter, OptionsChangeTheOutput) {
  TWriterTeste w;
  // Options stay set for the calls that follow, so the order of the steps matters. Suppression
  // drops decimals only from whole amounts: 10.0 becomes 10, while 10.25 keeps both places.
  w.Opcoes().SetSuprimirDecimais(true);
  EXPECT_EQ(w.Texto(w.AddNode(tcDe2, "A", "v", 1, 15, 1, 10.0)), "<v>10</v>");
  EXPECT_EQ(w.Texto(w.AddNode(tcDe2, "A", "v", 1, 15, 1, 10.25)), "<v>10.25</v>");
  w.Opcoes().SetSuprimirDecimais(false);
  w.Opcoes().SetDecimalChar(',');
  EXPECT_EQ(w.Texto(w.AddNode(tcDe2, "A", "v", 1, 15, 1, 3.5)), "<v>3,50</v>");
  // With accent removal off "Ação" keeps its letters, and the line break inside the text is
  // replaced by the configured mark.
  w.Opcoes().SetRetirarAcentos(false);
  w.Opcoes().SetQuebraLinha(" | ");
  EXPECT_EQ(w.Texto(w.AddNode(tcStr, "A", "x", 1, 60, 1, "Ação\nlinha")), "<x>Ação | linha</x>");
  // Texts that must reach the XML untouched.
  w.Opcoes().SetRetirarAcentos(true);
  // Accent removal was switched back on first, so the surviving ç shows that the false argument
  // bypasses the text treatment. XML escaping still applies to the ampersand.
  EXPECT_EQ(w.Texto(w.AddNode(tcStr, "A", "qr", 1, 600, 1, "https://x/?p=a&b=ç", "", false)),
            "<qr>https://x/?p=a&amp;b=ç</qr>");
  // Attribute written as name=value, quotes dropped.
  EXPECT_EQ(w.Texto(w.AddNode(tcInt, "A", "det", 1, 3, 1, 1, "", true, "nItem=\"1\"")), "<det nItem=\"1\">1</det>");
  // An empty mandatory element goes out without the attribute.
  EXPECT_EQ(w.Texto(w.AddNode(tcStr, "A", "obs", 0, 60, 1, "", "", true, "campo=\"x\"")), "<obs></obs>");
  // The same kind and value gave "a" in the table above; with the treatment switched off by the
  // last argument the outer spaces survive.
  EXPECT_EQ(w.Texto(w.AddNode(tcStrOrig, "A", "x", 0, 10, 1, " a ", "", false)), "<x> a </x>");
  // The list accumulates, so this one check covers every AddNode call of the test.
  EXPECT_EQ(w.ListaDeAlertas().Count(), 0);
}

// A writer with an options class of its own: the base's field writer takes
// the options that writer supplies, with that writer's defaults.
namespace {

class TOpcoesVirgula : public TFiscXmlWriterOptions {
 public:
  // Set in the constructor, so the comma applies without a setter call on the writer.
  TOpcoesVirgula() { SetDecimalChar(','); }
};

class TWriterVirgula : public TWriterTeste {
 protected:
  std::unique_ptr<TFiscXmlWriterOptions> CreateOptions() const override { return std::make_unique<TOpcoesVirgula>(); }
};

}  // namespace

TEST(FiscXmlWriter, ConcreteWriterSuppliesItsOptions) {
  TWriterVirgula w;
  EXPECT_EQ(w.Texto(w.AddNode(tcDe2, "A", "v", 1, 15, 1, 3.5)), "<v>3,50</v>");
  // A virtual call made from a base constructor would not reach TWriterVirgula's override, so this
  // holds only while the options are created after the writer is constructed. The pointer form of
  // the cast gives null on a mismatch instead of throwing.
  EXPECT_NE(dynamic_cast<TOpcoesVirgula*>(&w.Opcoes()), nullptr);
  // The base options' defaults.
  TWriterTeste b;
  const TFiscXmlWriterOptions& o = b.Opcoes();
  EXPECT_EQ(o.DecimalChar(), '.');
  EXPECT_FALSE(o.SomenteValidar());
  EXPECT_TRUE(o.RetirarEspacos());
  // This default is why the table expects "Acao da casa" for a text that has accents.
  EXPECT_TRUE(o.RetirarAcentos());
  EXPECT_FALSE(o.IdentarXML());
  EXPECT_FALSE(o.SuprimirDecimais());
  // kAlerta repeats the front of this format, so a change to the default also breaks the alert
  // texts expected in the two tables.
  EXPECT_EQ(o.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  EXPECT_EQ(o.QuebraLinha(), ";");
}

TEST(FiscXmlWriter, SomenteValidarAndNegativeOccurrence) {
  TWriterTeste w;
  w.Opcoes().SetSomenteValidar(true);
  // Three characters against a max of 2: in validation-only mode the alert is recorded but no node
  // comes back.
  EXPECT_EQ(w.AddNode(tcStr, "A", "x", 1, 2, 1, "abc"), nullptr);
  EXPECT_EQ(w.ListaDeAlertas().Count(), 1);
  w.Opcoes().SetSomenteValidar(false);
  // A negative occurrence skips the checks as well as the element. "abc" is too long and is not a
  // number, yet the count stays at 1.
  EXPECT_EQ(w.AddNode(tcEsp, "A", "x", 1, 2, -1, "abc"), nullptr);
  EXPECT_EQ(w.ListaDeAlertas().Count(), 1);
  // A message of blanks alone adds no entry.
  w.wAlerta("A", "x", "d", "   ");
  EXPECT_EQ(w.ListaDeAlertas().Count(), 1);
  // The new format applies to the alert raised next, which lands at index 1 after the one from
  // validation. The description loses its outer blanks, and %TAGNIVEL% is left in place again.
  w.Opcoes().SetFormatoAlerta("%ID%|%TAG%|%DESCRICAO%|%MSG%|%TAGNIVEL%");
  w.wAlerta("E02", "CNPJ", " CNPJ(MF) ", "Conteúdo inválido");
  EXPECT_EQ(w.ListaDeAlertas()[1], "E02|CNPJ|CNPJ(MF)|Conteúdo inválido|%TAGNIVEL%");
}

TEST(FiscXmlWriter, CnpjCpfElements) {
  struct Caso {
    const char* numero;
    // With obrigatorio false an empty number gives no element. With zeros true a short number is
    // padded on the left, so "12345" becomes the eleven digits 00000012345.
    bool obrigatorio, zeros;
    const char* xml;
    // The alerts in the order they are raised, without the common opening; an empty list means
    // none is expected.
    std::vector<std::string> alertas;
  } casos[] = {
      {"111.444.777-35", true, true, "<CPF>11144477735</CPF>", {}},
      {"12345", true, true, "<CPF>00000012345</CPF>", {"C02a/CPF(CPF) - Conteúdo inválido."}},
      {"", true, true, "<CNPJ>00000000000000</CNPJ>", {"C02/CNPJ(CNPJ) - Conteúdo inválido."}},
      {"11.222.333/0001-81", true, false, "<CNPJ>11222333000181</CNPJ>", {}},
      {"12ABC34501DE35", true, false, "<CNPJ>12ABC34501DE35</CNPJ>", {}},
      {"1234567890123", true, false, "<CNPJ>1234567890123</CNPJ>",
       {"C02/CNPJ(CNPJ) - Conteúdo inválido.", "C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido."}},
      {"", false, false, "(nada)", {}},
  };
  for (const auto& c : casos) {
    TWriterTeste w;
    // The first ID goes with CNPJ alerts and the second with CPF alerts. The thirteen-digit number
    // fits neither length, is written as a CNPJ and raises one alert under C02 and another under
    // both IDs joined.
    EXPECT_EQ(w.Texto(w.AddNodeCNPJCPF("C02", "C02a", c.numero, c.obrigatorio, c.zeros)), c.xml) << c.numero;
    ASSERT_EQ(w.ListaDeAlertas().Count(), static_cast<int>(c.alertas.size())) << c.numero << "\n" << w.Alertas();
    for (size_t i = 0; i < c.alertas.size(); ++i) EXPECT_EQ(w.ListaDeAlertas()[static_cast<int>(i)], kAlerta + c.alertas[i]);
  }
  TWriterTeste w;
  // With 1600 as the third argument the number is left out and the mandatory element goes out
  // empty, without an alert.
  EXPECT_EQ(w.Texto(w.AddNodeCNPJ("E02", "123", 1600, true)), "<CNPJ></CNPJ>");
  EXPECT_EQ(w.ListaDeAlertas().Count(), 0);
  // With 1058 the number is checked. It differs from the valid one in the table only in its last
  // digit, and it is still written, without punctuation; the alert alone reports it.
  EXPECT_EQ(w.Texto(w.AddNodeCNPJ("E02", "11.222.333/0001-80", 1058, true)), "<CNPJ>11222333000180</CNPJ>");
  ASSERT_EQ(w.ListaDeAlertas().Count(), 1);
  EXPECT_EQ(w.ListaDeAlertas()[0], "TAG:%TAGNIVEL% ID:E02/CNPJ(CNPJ(MF)) - Conteúdo inválido.");
}

TEST(FiscXmlWriter, PrefixAndSignature) {
  TWriterTeste w;
  // Set before any element is made. The prefix reaches the elements from CreateElement and
  // AddNode, while the signature stays unprefixed under its own namespace.
  w.SetPrefixoPadrao("ns4");
  TFiscXmlNodePtr raiz = w.CreateElement("enviNFe");
  raiz->AppendChild(w.AddNode(tcStr, "A", "idLote", 1, 15, 1, "1"));
  TSignature sig;
  sig.URI = "#NFe1";
  sig.DigestValue = "DV";
  sig.SignatureValue = "SV";
  sig.X509Certificate = "CERT";
  raiz->AppendChild(w.GerarSignature(sig));
  // The root is moved into the document here, so its children have to be appended before.
  w.Document().SetRoot(std::move(raiz));
  std::string xml = w.Document().Xml();
  // Searching backwards from position 0 can match only at the very start, which makes this a test
  // of the opening text; what follows it is left to the read-back below.
  EXPECT_EQ(xml.rfind("<ns4:enviNFe><ns4:idLote>1</ns4:idLote><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">", 0), 0u)
      << xml;
  // The node-built signature reads back like the text-built one.
  TFiscXmlDocument d1, d2;
  d1.LoadFromXml(xml);
  d2.LoadFromXml(sig.GerarXML());
  TSignature a, b;
  // In the built document the signature is a child of the root; in the text form it is the root
  // itself.
  LerSignature(d1.Root()->Childrens().FindAnyNs("Signature"), a);
  LerSignature(d2.Root(), b);
  for (const TSignature* s : {&a, &b}) {
    EXPECT_EQ(s->URI, "#NFe1");
    EXPECT_EQ(s->DigestValue, "DV");
    EXPECT_EQ(s->SignatureValue, "SV");
    EXPECT_EQ(s->X509Certificate, "CERT");
  }
}

TEST(FiscXmlWriter, SignatureText) {
  TSignature vazia;
  // An empty signature still gives the complete skeleton, with no Id attributes. The whole text is
  // compared, so even the space before a closing slash counts: CanonicalizationMethod has one and
  // DigestMethod has none.
  EXPECT_EQ(vazia.GerarXML(),
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
            "<Reference URI=\"\"><Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
            "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue></DigestValue>"
            "</Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate>"
            "</X509Certificate></X509Data></KeyInfo></Signature>");
  TSignature s;
  // These fields carry the whole attribute with its leading space, as they go straight after the
  // tag name or the namespace attribute.
  s.IdSignature = " Id=\"Ass1\"";
  s.IdSignatureValue = " Id=\"V1\"";
  s.URI = "x";
  TSignature c = s;
  EXPECT_NE(c.GerarXML().find("xmldsig#\" Id=\"Ass1\"><SignedInfo>"), std::string::npos);
  EXPECT_NE(c.GerarXML().find("<SignatureValue Id=\"V1\">"), std::string::npos);
  c.Clear();
  EXPECT_EQ(c.URI, "");
  EXPECT_EQ(c.IdSignature, "");
}

TEST(FiscXmlWriter, WrittenDocumentReadsBack) {
  TWriterTeste w;
  TFiscXmlNodePtr raiz = w.CreateElement("NFe", "http://www.portalfiscal.inf.br/nfe");
  // A plain pointer to a node that the root owns. It is used only until the root is handed over.
  TFiscXmlNode* ide = raiz->AddChild("ide");
  ide->AppendChild(w.AddNode(tcInt, "B02", "cUF", 2, 2, 1, 35));
  // The ampersand is escaped here and comes back on reading, but the cedilla is gone for good: the
  // reader returns "servico".
  ide->AppendChild(w.AddNode(tcStr, "B04", "natOp", 1, 60, 1, "Venda de mercadoria & serviço"));
  ide->AppendChild(w.AddNode(tcDe2, "W16", "vNF", 1, 15, 1, 1500.0));
  ide->AppendChild(w.AddNode(tcDatHor, "B09", "dhEmi", 19, 19, 1, texto::CriarDataHora(2024, 3, 5, 14, 7, 9)));
  // Optional and empty, so AddNode gives no node, and appending that adds nothing to the expected
  // text.
  ide->AppendChild(w.AddNode(tcStr, "B05", "opt", 1, 60, 0, ""));
  w.Document().SetRoot(std::move(raiz));
  const std::string xml = w.Document().Xml();
  EXPECT_EQ(xml,
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><ide><cUF>35</cUF>"
            "<natOp>Venda de mercadoria &amp; servico</natOp><vNF>1500.00</vNF>"
            "<dhEmi>2024-03-05T14:07:09</dhEmi></ide></NFe>");

  struct TLeitorTeste : TFiscXmlReader {
    // Parses the text held in Arquivo, so SetArquivo has to be called first.
    bool LerXml() override {
      Document().LoadFromXml(Arquivo());
      return true;
    }
  } r;
  r.SetArquivo(xml);
  ASSERT_TRUE(r.LerXml());
  const TFiscXmlNode* i = r.Document().Root()->Childrens().FindAnyNs("ide");
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(r.ObterConteudo(i->Childrens().FindAnyNs("cUF"), tcInt).AsInteger(), 35);
  EXPECT_EQ(r.ObterConteudo(i->Childrens().FindAnyNs("natOp"), tcStr).AsString(), "Venda de mercadoria & servico");
  EXPECT_DOUBLE_EQ(r.ObterConteudo(i->Childrens().FindAnyNs("vNF"), tcDe2).AsDouble(), 1500.0);
  EXPECT_EQ(r.ObterConteudo(i->Childrens().FindAnyNs("dhEmi"), tcDatHor).AsDateTime(),
            texto::CriarDataHora(2024, 3, 5, 14, 7, 9));
  // The element was never written; reading it gives empty text instead of failing.
  EXPECT_EQ(r.ObterConteudo(i->Childrens().FindAnyNs("opt"), tcStr).AsString(), "");
}

TEST(FiscXmlReader, LoadsFilesAndStreams) {
  const std::filesystem::path dir = quinvo::test_output::Folder("dfe_xml");
  std::string arq = (dir / "leitor.xml").string();
  {
    // Binary mode keeps the line feeds as given, and the inner block closes the stream so that the
    // content is on disk before the reader opens it.
    std::ofstream f(arq, std::ios::binary);
    f << "\xEF\xBB\xBF<a>\n<b>1</b>\n</a>";
  }
  struct TLeitorTeste : TFiscXmlReader {
    bool LerXml() override { return true; }
  } r;
  EXPECT_TRUE(r.CarregarArquivo(arq));
  // Loading from a file drops the byte order mark, turns line feeds into CR LF and ends the last
  // line too. The stream overload below leaves its text as it came.
  EXPECT_EQ(r.Arquivo(), "<a>\r\n<b>1</b>\r\n</a>\r\n");
  std::istringstream in("<x/>");
  EXPECT_TRUE(r.CarregarArquivo(in));
  EXPECT_EQ(r.Arquivo(), "<x/>");
  // A missing file is reported by an exception, not by a false result.
  EXPECT_THROW(r.CarregarArquivo((dir / "nao-existe.xml").string()), EFiscXmlException);
  TFiscXmlDocument d;
  // A CNPJ of blanks counts as empty, so the CPF is taken.
  d.LoadFromXml("<e><CNPJ> </CNPJ><CPF>123</CPF></e>");
  EXPECT_EQ(r.ObterCNPJCPF(d.Root()), "123");
}
