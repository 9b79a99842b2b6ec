// The DSF batch family against the loopback double: the RPS element with its
// SHA-1 digest, the provider's RSA-SHA1 signature text, the signed batch in
// CDATA (ISSDSF, ISSCampinas) or escaped (Siat), the queries and the
// cancellation, the returns read back. Leaves
// test-output/nfse-providers/{issdsf,isscampinas,siat}/ (requests/, mock-log.jsonl).
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "dfe/text/date_time_text.h"
#include "nfse/providers/issDSF.h"
#include "nfse/providers/own_layout_signed_text.h"
#include "nfse/providers/tests/own_layout_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

// The two namespaces differ only in the host, and neither contains the other, so a test can tell
// from the request body which environment was chosen: it looks for one string and asserts that the
// other is absent.
constexpr const char* kNsHom = "http://dsf.hom.test/WsNFe2/LoteRps.jws";
constexpr const char* kNsPro = "http://dsf.pro.test/WsNFe2/LoteRps.jws";

// Runs a shell command and reduces it to one string that a test can compare: "OK" when the exit
// status is zero, otherwise the output captured so far, which then shows up in the failed
// assertion. When popen itself fails the result is empty, which is not "OK" either.
std::string Rodar(const std::string& cmd) {
  std::string out;
  if (FILE* f = ::popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) out += buf;
    // The pipe is read to its end before pclose, so the command is not cut off while still
    // writing. pclose waits for the shell and hands back its status, and that status alone
    // decides; output printed by a successful command is dropped.
    out = ::pclose(f) == 0 ? "OK" : out;
  }
  return out;
}

// The answer as the vendor sends it: escaped inside the return element.
std::string Envelope(const std::string& operacao, const std::string& documento) {
  // The document is escaped once as a whole, so markup inside it gains a second level: a vendor
  // text written as "Aviso &amp; nota" travels as "Aviso &amp;amp; nota". Parsing the envelope
  // removes one level and parsing the inner document the other, which leaves "Aviso & nota".
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><ns1:" +
         operacao + "Response xmlns:ns1=\"urn:x\"><" + operacao + "Return>" +
         dfe::texto::EscaparXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + documento) + "</" + operacao +
         "Return></ns1:" + operacao + "Response></soapenv:Body></soapenv:Envelope>";
}

// A note as the tests issue it.
void Nota(TNFSe& n, const std::string& numero, int dia, int mes) {
  // The parameters come as day then month while EncodeDateTime takes year, month, day: Nota(n,
  // "15", 5, 3) is 5 March 2024 at 10:00. Both the issue date and the RPS issue date get that
  // value.
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A1";
  n.DataEmissao = n.DataEmissaoRps = dfe::EncodeDateTime(2024, mes, dia, 10, 0, 0);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345678";
  n.Prestador.RazaoSocial = "Prestadora";
  n.Prestador.Endereco.xMunicipio = "Campinas";
  // The two telephones cover both splits. "(19) 3333-4444" must give area code 19 and number
  // 33334444, while the taker's "8765-4321" has no area code, so its DDD element is written empty
  // and the number is 87654321.
  n.Prestador.Contato.Telefone = "(19) 3333-4444";
  // The ampersand makes escaping visible in the generated XML, and the punctuation of the document
  // and postal code below must vanish there: 123.456.789-09 becomes 12345678909 and 13000-000
  // becomes 13000000.
  n.Tomador.RazaoSocial = "Cliente & Filhos";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  n.Tomador.Endereco.CodigoMunicipio = "3509502";
  n.Tomador.Endereco.CEP = "13000-000";
  n.Tomador.Contato.Telefone = "8765-4321";
  n.Servico.CodigoCnae = "6201501";
  n.Servico.CodigoMunicipio = "3509502";
  n.Servico.Tributacao = ttTributavel;
  // With cents that are not zero the formats can be told apart: 1500.5 is 1500.5000 as a unit
  // value, 1500.50 as a total and 000000000150050 in the fixed-width signature text.
  n.Servico.Valores.ValorServicos = 1500.5;
  n.Servico.Valores.Aliquota = 2.5;
  n.Servico.Valores.IssRetido = stNormal;
  n.OutrasInformacoes = "linha 1\r\nlinha 2";
  // The single item has quantity 1 and a total equal to the service value. Tests that count items
  // or sum the batch rely on this: ten more items make eleven, and two such notes total 3001. A
  // test that wants no items has to clear the list after calling Nota.
  auto& i = n.Servico.ItemServico.New();
  i.Descricao = "Serviço";
  i.Quantidade = 1;
  i.ValorUnitario = 1500.5;
  i.ValorTotal = 1500.5;
}

// One provider of the family together with a municipality it serves. The code is used twice by
// Abrir, as the section name of the services table and as the configured municipality, and the two
// must agree for the component to find its provider.
struct TMembro {
  const char* classe;    // less "TFiscNFSeProvider", lower case: the output folder
  const char* provedor;  // the services table's name
  int municipio;
};

// Holds the loopback double and a component configured against it. Abrir has to run first in a
// test, because the pointers are null until then. A test that opens several cases in a loop drops
// the component and then the case at the end of each round, and Abrir builds both anew.
class NFSeDSF : public ::testing::Test {
 protected:
  void Abrir(const TMembro& m, bool principal, dfe::TFiscTipoAmbiente ambiente = dfe::taHomologacao) {
    caso_ = std::make_unique<TCasoProprio>(m.classe, principal);
    mock_ = &caso_->Mock();
    // The services table is composed at run time because the double's addresses are known only
    // once it is running. It names both environments with separate routes and namespaces, so the
    // configured environment alone decides whether a request lands on /hom or /pro.
    const std::string servicos = "[" + std::to_string(m.municipio) + "]\nNome=Cidade\nUF=SP\nProvedor=" + m.provedor +
                                 "\nVersao=1.00\nHomRecepcionar=" + mock_->Url("/hom") + "\nHomNameSpace=" + kNsHom +
                                 "\nProRecepcionar=" + mock_->Url("/pro") + "\nProNameSpace=" + kNsPro + "\n";
    c_ = NovoComponente(servicos, caso_->Pasta() / "docs", mock_->Ca());
    c_->Configuracoes().Arquivos().SetPathSalvar((caso_->Pasta() / "requests").string());
    c_->Configuracoes().WebServices().Ambiente = ambiente;
    c_->Configuracoes().WebServices().QuebradeLinha = "<br >";  // the component's mark, the vendor's too
    // The issuer's data is punctuated and accented on purpose. The batch header must show
    // 11222333000181 and "Emissora Sao Joao"; the registration 1234.567-8 goes out as 12345678 in
    // the cancellation and the queries of notes, but unchanged in the sequence query.
    auto& e = c_->Configuracoes().Geral().Emitente;
    e.CNPJ = "11.222.333/0001-81";
    e.InscMun = "1234.567-8";
    e.RazSocial = "Emissora São João";
    CredenciaisFalsas(e);
    c_->Configuracoes().Geral().SetCodigoMunicipio(m.municipio);
    // The provider is available once the municipality is set. The check stands before the schema
    // step because that step dereferences the provider; a fatal assertion leaves Abrir at this
    // point, so the dereference is not reached with a null pointer.
    ASSERT_NE(c_->Provider(), nullptr);
    EsquemasDoFornecedor();
  }
  // The vendor's schemas do not come with the program: the component's schema
  // folder gets, under each file name the provider validates against, a schema
  // that takes the root of that name (the file's stem) in the messages'
  // namespace with whatever content, so every request still goes through the
  // schema step the provider turns on.
  void EsquemasDoFornecedor() {
    c_->Configuracoes().Arquivos().SetPathSchemas((caso_->Pasta() / "schemas").string() + "/");
    // The folder is asked from the provider after the base path is set, so the generated schemas
    // land exactly where the provider will look for them, whatever subfolder it adds to that base.
    const fs::path pasta = c_->Provider()->GetSchemaPath();
    fs::create_directories(pasta);
    // The namespace configured for the batch message is used for the whole set of generated
    // schemas.
    const std::string ns = c_->Provider()->ConfigMsgDados().LoteRps.xmlns;
    for (const std::string* nome : c_->Provider()->ConfigSchemas().Nomes()) {
      // Names that are empty or "***" stand for a service without a schema, and no file is made
      // for them. The unitary send relies on this: it must be refused for having no schema, so
      // creating one here would change what that test sees.
      if (nome->empty() || *nome == "***") continue;
      // The stem gives the root element: a name such as ReqEnvioLoteRPS.xsd yields a schema whose
      // one global element is ReqEnvioLoteRPS. A request with another root is therefore still
      // rejected, even though the content is left open by anyType.
      const std::string raiz = fs::path(*nome).stem().string();
      // The targetNamespace attribute is left out altogether when the namespace is empty, because
      // XML Schema does not accept an empty value there. Without the attribute the schema
      // describes an element in no namespace.
      Gravar(pasta / *nome, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"" +
                                (ns.empty() ? std::string() : " targetNamespace=\"" + ns + "\"") +
                                "><xs:element name=\"" + raiz + "\" type=\"xs:anyType\"/></xs:schema>");
    }
  }
  void TearDown() override {
    // The component goes first, since it was configured with the double's address and certificate,
    // and the double belongs to the case. Resetting an empty pointer does nothing, so this can run
    // after a test has already dropped both, or before the first Abrir.
    c_.reset();
    caso_.reset();
  }
  // The route of an operation, answered with a document inside its return element.
  json Rota(const std::string& operacao, const std::string& documento) {
    return Resposta(Envelope(operacao, documento), 200, "text/xml");
  }
  // The index counts requests in the order the double recorded them. An index past the last one
  // throws instead of returning an empty body, and the text is copied out of the temporary list,
  // so it stays valid for the caller.
  std::string Corpo(size_t i) { return mock_->Pedidos().at(i)["body"].get<std::string>(); }

  std::unique_ptr<TCasoProprio> caso_;
  // Not owned: it points into caso_ and is valid only as long as that case lives. After a reset it
  // must not be used until Abrir sets it again.
  TMockNFSe* mock_ = nullptr;
  std::unique_ptr<TFiscNFSeX> c_;
};

// In the messages these municipality codes are replaced by the layout's own city codes: the header
// checks expect 6001 for 3304557 and 6291 for 3509502. The default test note lies in 3509502, so
// its taker's city is 6291 even under the ISSDSF provider.
constexpr TMembro kISSDSF{"issdsf", "ISSDSF", 3304557};
constexpr TMembro kCampinas{"isscampinas", "ISSCampinas", 3509502};
constexpr TMembro kSiat{"siat", "Siat", 4106902};

TEST_F(NFSeDSF, TheRpsCarriesTheDigestOfItsFixedTextAndItsLayoutsValues) {
  Abrir(kISSDSF, false);
  TNFSe n;
  Nota(n, "15", 5, 3);
  // Removing the item that Nota adds lets the test assert below that no Itens element is written
  // at all, not even an empty one.
  n.Servico.ItemServico.Clear();
  n.Servico.Valores.ValorPis = 10.5;
  // One replaced number fills two elements: the 9 has to appear both as NumeroNFSeSubstituida and
  // as NumeroRPSSubstituido, after the fixed series NF.
  n.RpsSubstituido.Numero = "9";
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  // sha1sum of "00012345678A1   000000000015" "20240305T NN" "000000000150050" "000000000000000"
  // "0620150100" "00012345678909".
  EXPECT_NE(xml.find("<RPS Id=\"Rps_15\"><Assinatura>272d65ef18f9605b19f5747a5fc3093cfdbf0347</Assinatura>"
                     "<InscricaoMunicipalPrestador>12345678</InscricaoMunicipalPrestador>"),
            std::string::npos)
      << xml;
  // Neighbouring elements are searched as one string, so their order and the absence of anything
  // between them are checked along with the values. Amounts that were not set appear as a plain 0,
  // next to the 10.50 of the PIS value that was.
  for (const char* parte :
       {"<SerieRPS>A1</SerieRPS><NumeroRPS>15</NumeroRPS><DataEmissaoRPS>2024-03-05T10:00:00</DataEmissaoRPS>"
        "<SituacaoRPS>N</SituacaoRPS><SerieRPSSubstituido>NF</SerieRPSSubstituido><NumeroNFSeSubstituida>9"
        "</NumeroNFSeSubstituida><NumeroRPSSubstituido>9</NumeroRPSSubstituido><SeriePrestacao>99</SeriePrestacao>",
        "<CPFCNPJTomador>12345678909</CPFCNPJTomador><RazaoSocialTomador>Cliente &amp; Filhos</RazaoSocialTomador>",
        "<CidadeTomador>6291</CidadeTomador>", "<CEPTomador>13000000</CEPTomador>",
        "<CodigoAtividade>620150100</CodigoAtividade><AliquotaAtividade>2.5000</AliquotaAtividade>"
        "<TipoRecolhimento>A</TipoRecolhimento><MunicipioPrestacao>6291</MunicipioPrestacao>",
        "<Operacao>A</Operacao><Tributacao>T</Tributacao><ValorPIS>10.50</ValorPIS><ValorCOFINS>0</ValorCOFINS>",
        "<AliquotaPIS>0</AliquotaPIS>", "<DescricaoRPS>linha 1&lt;br &gt;linha 2</DescricaoRPS>",
        "<DDDPrestador>19</DDDPrestador><TelefonePrestador>33334444</TelefonePrestador><DDDTomador></DDDTomador>"
        "<TelefoneTomador>87654321</TelefoneTomador></RPS>"})
    EXPECT_NE(xml.find(parte), std::string::npos) << parte << "\n" << xml;
  EXPECT_EQ(xml.find("CodigoServico"), std::string::npos);
  // The items were cleared above, so the wrapper must be missing too.
  EXPECT_EQ(xml.find("<Itens>"), std::string::npos);

  // Another taker name keeps the digest; the deductions change it.
  TNFSe outra = n;
  // The taker enters the digest text through the document number alone, so a new name leaves the
  // digest as it was. The copy keeps the note n untouched for the cancelled case further down.
  outra.Tomador.RazaoSocial = "Outro";
  ASSERT_TRUE(c_->Provider()->GerarXml(outra, xml, alertas));
  EXPECT_NE(xml.find("272d65ef18f9605b19f5747a5fc3093cfdbf0347"), std::string::npos);
  outra.Servico.Valores.ValorDeducoes = 100;
  ASSERT_TRUE(c_->Provider()->GerarXml(outra, xml, alertas));
  EXPECT_NE(xml.find("<Assinatura>bfe87b7d0bf45c4f45e55a2b6026e2028ac4938a</Assinatura>"), std::string::npos) << xml;

  // A cancelled RPS without its reason: the element empty with an alert.
  TNFSe c = n;
  // Cancelling changes the situation to C and adds the reason element at the end of the RPS. The
  // missing reason does not stop the generation: GerarXml still returns true and reports the gap
  // through the alerts, so a caller has to read those as well as the result.
  c.StatusRps = srCancelado;
  ASSERT_TRUE(c_->Provider()->GerarXml(c, xml, alertas));
  EXPECT_NE(xml.find("<SituacaoRPS>C</SituacaoRPS>"), std::string::npos);
  EXPECT_NE(xml.find("<MotCancelamento></MotCancelamento></RPS>"), std::string::npos) << xml;
  EXPECT_NE(alertas.find("MotCancelamento"), std::string::npos) << alertas;
}

// The rows that depend on the layout version and on the note: the service
// code from 1.01 on, the replaced RPS's group only when there is one.
TEST_F(NFSeDSF, TheVersionAndTheReplacedRpsChooseTheirRows) {
  // Each row names a layout version, the replaced RPS number and the parts expected from them. The
  // three rows separate the two conditions: going from the first to the second changes only the
  // version, from the second to the third only the replaced RPS.
  struct Caso {
    TVersaoNFSe versao;
    const char* substituido;
    bool codigo, grupo;
  };
  for (const Caso& k : {Caso{ve100, "", false, false}, Caso{ve101, "", true, false}, Caso{ve101, "9", true, true}}) {
    Abrir(kISSDSF, false);
    // The version is set after Abrir and overrides the one the component came up with, so one
    // services table serves all the rows.
    c_->Configuracoes().Geral().SetVersao(k.versao);
    TNFSe n;
    Nota(n, "15", 5, 3);
    n.Servico.ItemListaServico = "01.07";
    n.RpsSubstituido.Numero = k.substituido;
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    // Comparing the search result with the expected flag checks both directions with one
    // statement: the service code 0107, from "01.07" without its dot, must sit between activity
    // and rate when the flag is true, and that sequence must not occur when it is false.
    EXPECT_EQ(xml.find("<CodigoAtividade>620150100</CodigoAtividade><CodigoServico>0107</CodigoServico>"
                       "<AliquotaAtividade>") != std::string::npos,
              k.codigo)
        << xml;
    EXPECT_EQ(xml.find("<SituacaoRPS>N</SituacaoRPS><SerieRPSSubstituido>NF</SerieRPSSubstituido>"
                       "<NumeroNFSeSubstituida>9</NumeroNFSeSubstituida><NumeroRPSSubstituido>9"
                       "</NumeroRPSSubstituido><SeriePrestacao>") != std::string::npos,
              k.grupo)
        << xml;
    // The common beginning of the group's element names is searched as well. When the group is not
    // expected, this catches a single leftover element, which the long string above would not
    // notice because it matches only the complete group.
    EXPECT_EQ(xml.find("Substitu") != std::string::npos, k.grupo) << xml;
    // Both are dropped before the next Abrir. Assigning over a live case would create the new one
    // while the old double is still running, and would destroy that double while the old component
    // still pointed to it.
    c_.reset();
    caso_.reset();
  }
}

TEST_F(NFSeDSF, DeductionsAndItemsAreAllWrittenWithTheirLayoutsTexts) {
  // The same deduction kind is written differently by the two providers: ISSDSF has a text for it,
  // Campinas writes the element empty. The rest of the expected XML is shared, so the member and
  // this text are all a row needs.
  struct Caso {
    TMembro membro;
    const char* tipo;  // the text of tdServicos
  };
  for (const Caso& k :
       {Caso{kISSDSF, "<TipoDeducao>Servicos</TipoDeducao>"}, Caso{kCampinas, "<TipoDeducao></TipoDeducao>"}}) {
    Abrir(k.membro, false);
    TNFSe n;
    Nota(n, "16", 5, 3);
    {
      // Without deductions there is no Deducoes element.
      std::string xml, alertas;
      ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
      // The opening is searched without its closing bracket, so an empty, self-closed or
      // attributed element would be found too.
      EXPECT_EQ(xml.find("<Deducoes"), std::string::npos) << xml;
      EXPECT_NE(xml.find("<Itens><Item>"), std::string::npos) << xml;
    }
    // The percentage and the value stay unset and must still be written, as 0. The reference
    // document loses its punctuation, from 11.222.333/0001-81 to 11222333000181.
    auto& d = n.Servico.Deducao.New();
    d.DeducaoPor = dpValor;
    d.TipoDeducao = tdServicos;
    d.CpfCnpjReferencia = "11.222.333/0001-81";
    // Ten items join the one from Nota, which makes eleven: the smallest count above the limit of
    // 10, enough to raise the alert.
    for (int i = 0; i < 10; ++i) n.Servico.ItemServico.New().Descricao = "item";
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    // The expected string runs from the deductions into the first item and so fixes their order.
    // It also shows the item's conversions: "Serviço" loses its cedilla, the unit value has four
    // decimals and the total two, and an item whose taxable flag was not set is written with S.
    EXPECT_NE(xml.find("<Deducoes><Deducao><DeducaoPor>Valor</DeducaoPor>" + std::string(k.tipo) +
                       "<CPFCNPJReferencia>11222333000181</CPFCNPJReferencia><PercentualDeduzir>0</PercentualDeduzir>"
                       "<ValorDeduzir>0</ValorDeduzir></Deducao></Deducoes><Itens><Item><DiscriminacaoServico>Servico"
                       "</DiscriminacaoServico><Quantidade>1</Quantidade><ValorUnitario>1500.5000</ValorUnitario>"
                       "<ValorTotal>1500.50</ValorTotal><Tributavel>S</Tributavel></Item>"),
              std::string::npos)
        << k.membro.classe << "\n" << xml;
    // Eleven items: all written, one alert.
    size_t itens = 0;
    // Counts by searching again from one character past the last match; the loop ends when nothing
    // more is found. The closing bracket in the pattern keeps the wrapper <Itens> out of the
    // count.
    for (size_t p = 0; (p = xml.find("<Item>", p)) != std::string::npos; ++p) ++itens;
    EXPECT_EQ(itens, 11u);
    // The limit is reported, not enforced: together with the count of 11 above, this shows that
    // exceeding the maximum neither cuts the list nor makes the generation fail.
    EXPECT_NE(alertas.find("ID:#/Item() - Número de ocorrências maior que o máximo permitido - Máximo 10"),
              std::string::npos)
        << alertas;
    c_.reset();
    caso_.reset();
  }
}

TEST_F(NFSeDSF, TheProvidersSignatureTextPlacesEachFieldInItsWidth) {
  Abrir(kISSDSF, false);
  IFiscNFSeXProvider& p = *c_->Provider();
  TNFSe base;
  Nota(base, "15", 5, 3);
  // A row changes a copy of the base note and gives the whole expected text. The change is a plain
  // function pointer, so the lambdas below cannot capture anything and work only on the note they
  // receive.
  struct Caso {
    const char* nome;
    void (*muda)(TNFSe&);
    bool campinas;
    const char* texto;
  };
  // The first row splits into registration (11) 00012345678, series (5) "A1   ", number (12)
  // 000000000015, date 20240305, "T " for the tax, N and N for situation and retention,
  // 000000000150050, 000000000000000, activity (10) 0006201501 and document (14) 00012345678909.
  // The activity differs from the element's digest, where the same code is first filled to
  // 620150100 and gives 0620150100.
  const Caso casos[] = {
      {"the note as issued", [](TNFSe&) {}, false,
       "00012345678A1   00000000001520240305T NN0000000001500500000000000000000006201501" "00012345678909"},
      {"12-digit registration cut, CNAE with punctuation",
       [](TNFSe& n) {
         // A registration longer than its 11 places keeps its first digits, so 123456789012
         // becomes 12345678901. The activity code is reduced to digits before it is padded:
         // 62.01-5/01 gives the same 0006201501 as the plain code.
         n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456789012";
         n.Servico.CodigoCnae = "62.01-5/01";
       },
       false, "12345678901A1   00000000001520240305T NN0000000001500500000000000000000006201501" "00012345678909"},
      {"retention neither normal nor retained: one shorter", [](TNFSe& n) { n.Servico.Valores.IssRetido = stNenhum; },
       false, "00012345678A1   00000000001520240305T N0000000001500500000000000000000006201501" "00012345678909"},
      {"Campinas: the tax kind and the document's kind", [](TNFSe& n) { n.TipoTributacaoRPS = ttTribnoMun; }, true,
       "00012345678A1   00000000001520240305T NN0000000001500500000000000000000006201501" "100012345678909"},
  };
  for (const auto& k : casos) {
    TNFSe n = base;
    k.muda(n);
    // The flag selects the Campinas form, in which an extra digit, here 1, precedes the padded
    // document: 00012345678909 becomes 100012345678909. The remaining fields keep their places, so
    // the two forms differ in length by one.
    EXPECT_EQ(dsf::TextoAssinaturaRps(n, p, k.campinas), k.texto) << k.nome;
  }
  // Batch totals have a format of their own: whole amounts go without decimals and others with
  // two. The header checked in the next test shows both, 3001 for the services and 10.50 for the
  // deductions.
  EXPECT_EQ(TotalDoLote(1500), "1500");
  EXPECT_EQ(TotalDoLote(10.5), "10.50");
  EXPECT_EQ(TotalDoLote(0), "0");
}

TEST_F(NFSeDSF, ABatchGoesSignedInCdataAndItsAnswerAndQueriesComeBack) {
  Abrir(kISSDSF, true);
  c_->NotasFiscais().Clear();
  Nota(c_->NotasFiscais().New().NFSe(), "15", 5, 3);
  // The second note is dated before the first. The header's period must then run from 2024-02-28
  // to 2024-03-05, which comes out right only if the earliest and latest dates are searched for;
  // taking the first and last note would reverse it.
  Nota(c_->NotasFiscais().New().NFSe(), "16", 28, 2);
  // The deduction is set on an item, not on the note's totals, and must still reach
  // ValorTotalDeducoes in the header. The services total is 2 x 1500.50 = 3001.
  c_->NotasFiscais().Items(1).NFSe().Servico.ItemServico.Items(0).ValorDeducoes = 10.5;
  // A route key joins method, path and operation, so one address can answer several services
  // differently. The answers use prefixed roots, as in <ns1:RetornoConsultaLote>, while their
  // children carry no prefix.
  mock_->Cenario(
      {{"POST /hom@enviarSincrono",
        Rota("enviarSincrono",
             "<ns1:RetornoEnvioLoteRPS xmlns:ns1=\"urn:lote\"><Cabecalho><Sucesso>true</Sucesso><NumeroLote>4711"
             "</NumeroLote></Cabecalho><Alertas><Alerta><Codigo>A1</Codigo><Descricao>Aviso &amp; nota</Descricao>"
             "</Alerta></Alertas><ChavesNFSeRPS><ChaveNFSeRPS><ChaveRPS><SerieRPS>A1</SerieRPS><NumeroRPS>15"
             "</NumeroRPS></ChaveRPS><ChaveNFe><NumeroNFe>900</NumeroNFe><CodigoVerificacao>CV9</CodigoVerificacao>"
             "</ChaveNFe></ChaveNFSeRPS></ChavesNFSeRPS></ns1:RetornoEnvioLoteRPS>")},
       {"POST /hom@consultarLote",
        Rota("consultarLote",
             "<ns1:RetornoConsultaLote xmlns:ns1=\"urn:lote\"><Cabecalho><NumeroLote>4711</NumeroLote><DataEnvioLote>"
             "2024-03-05T11:00:00</DataEnvioLote></Cabecalho><ListaNFSe><ConsultaNFSe><NumeroNFe>900</NumeroNFe>"
             "<CodigoVerificacao>CV9</CodigoVerificacao><NumeroRPS>15</NumeroRPS><SerieRPS>A1</SerieRPS>"
             "<URLNotaFiscal>https://d.test/n?a=1&amp;b=2</URLNotaFiscal></ConsultaNFSe><ConsultaNFSe><NumeroNFe>901"
             "</NumeroNFe><CodigoVerificacao>CV10</CodigoVerificacao><NumeroRPS>16</NumeroRPS><SerieRPS>A1</SerieRPS>"
             "</ConsultaNFSe></ListaNFSe></ns1:RetornoConsultaLote>")},
       {"POST /hom@consultarNFSeRps",
        Rota("consultarNFSeRps",
             "<ns1:RetornoConsultaNFSeRPS xmlns:ns1=\"urn:lote\"><NotasConsultadas><Nota><NumeroNota>900</NumeroNota>"
             "<CodigoVerificacao>CV9</CodigoVerificacao><NumeroRPS>15</NumeroRPS><SerieRPS>A1</SerieRPS>"
             "<RazaoSocialTomador>Cliente</RazaoSocialTomador><CodigoAtividade>620150100</CodigoAtividade>"
             "<AliquotaAtividade>5</AliquotaAtividade><TipoRecolhimento>R</TipoRecolhimento><Itens><Item>"
             "<DiscriminacaoServico>ab</DiscriminacaoServico><ValorTotal>1000</ValorTotal></Item></Itens>"
             "</Nota></NotasConsultadas></ns1:RetornoConsultaNFSeRPS>")}});
  // The first argument is the batch number. It becomes the Id of the signed element, Lote_77,
  // which is what the signature check below refers to.
  c_->Emitir("77", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  // The batch number of the answer is kept as the protocol, and the later query sends it back as
  // NumeroLote. The note's number and verification code come from the first key pair in the
  // answer.
  EXPECT_EQ(e.Protocolo, "4711");
  EXPECT_EQ(e.NumeroRps, "15");
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_EQ(e.CodigoVerificacao, "CV9");
  ASSERT_EQ(e.Alertas().Count(), 1);
  // The answer's document comes escaped: its own "&amp;" is the vendor's "&".
  EXPECT_EQ(e.Alertas()[0].Descricao, "Aviso & nota");

  // The batch: the root with its three namespaces, the header, the signed Lote.
  const std::string& doc = e.ArquivoEnvio;
  // Searching backwards from position 0 and expecting 0 is a test for the beginning of the string.
  // It fixes everything from the root up to the first RPS, in order, so any change to the header's
  // rows or to the namespace declarations shows up here.
  EXPECT_EQ(doc.rfind("<ns1:ReqEnvioLoteRPS xmlns:ns1=\"" + std::string(kHostDSF) + "/WsNFe2/lote\" xmlns:tipos=\"" +
                          kHostDSF + "/WsNFe2/tp\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xsi:schemaLocation=\"" + kHostDSF + "/WsNFe2/lote " + kHostDSF +
                          "/WsNFe2/xsd/ReqEnvioLoteRPS.xsd\"><Cabecalho><CodCidade>6001</CodCidade><CPFCNPJRemetente>"
                          "11222333000181</CPFCNPJRemetente><RazaoSocialRemetente>Emissora Sao Joao"
                          "</RazaoSocialRemetente><transacao>true</transacao><dtInicio>2024-02-28</dtInicio><dtFim>"
                          "2024-03-05</dtFim><QtdRPS>2</QtdRPS><ValorTotalServicos>3001</ValorTotalServicos>"
                          "<ValorTotalDeducoes>10.50</ValorTotalDeducoes><Versao>1</Versao><MetodoEnvio>WS"
                          "</MetodoEnvio></Cabecalho><Lote Id=\"Lote_77\"><RPS Id=\"Rps_15\">",
                      0),
            0u)
      << doc;
  // The helper answers with an empty string when the signature holds and with a message otherwise,
  // hence the comparison with "". The element whose signature is checked is the Lote, not the
  // root.
  EXPECT_EQ(VerificarAssinatura(doc, "Lote", mock_->Ca()), "");
  // The note keeps the provider's RSA-SHA1 signature of its text.
  const TNFSe& n15 = c_->NotasFiscais().Items(0).NFSe();
  // The signature is checked with the openssl program, independently of the component: the text is
  // computed again from the note, and the certificate, the text and the stored Base64 value are
  // written out as files.
  const fs::path d = caso_->Pasta() / "openssl";
  Gravar(d / "cert.pem", Pki().company().cert_pem);
  Gravar(d / "texto.txt", dsf::TextoAssinaturaRps(n15, *c_->Provider(), false));
  Gravar(d / "assinatura.b64", n15.Assinatura + "\n");
  // The prefix opens a single quote that each use closes after the file name, so a folder with
  // spaces in its path stays one argument. A new file in the command needs its closing quote in
  // the same way.
  const std::string q = "'" + d.string() + "/";
  // Three steps joined by &&, so a failure stops the chain and becomes the final status: the
  // public key is taken from the certificate, the Base64 text is decoded into a binary signature,
  // and that signature is verified over the text with SHA-1.
  ASSERT_EQ(Rodar("openssl x509 -pubkey -noout -in " + q + "cert.pem' > " + q +
                  "pub.pem' && openssl base64 -d -A -in " + q + "assinatura.b64' -out " + q +
                  "assinatura.sig' && openssl dgst -sha1 -verify " + q +
                  "pub.pem' -signature " + q + "assinatura.sig' " + q + "texto.txt'"),
            "OK");

  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  // The expected value is two quote characters: the header is sent, and it holds an empty quoted
  // string.
  EXPECT_EQ(pedidos[0]["soap_action"], "\"\"");
  const std::string corpo = Corpo(0);
  EXPECT_NE(corpo.find("xmlns:lot=\"" + std::string(kNsHom) + "\""), std::string::npos) << corpo;
  // Inside CDATA the batch appears with its own angle brackets, exactly as it was signed. The
  // wrapper elements carry the lot prefix on the operation and none on mensagemXml.
  EXPECT_NE(corpo.find("<lot:enviarSincrono><mensagemXml><![CDATA[<ns1:ReqEnvioLoteRPS"), std::string::npos) << corpo;

  // The batch query carries the protocol; both items come back as summaries.
  c_->ConsultarLoteRps("4711", "77");
  const auto& l = c_->WebService().ConsultaLoteRps;
  ASSERT_TRUE(l.Sucesso) << (l.Erros().Count() ? l.Erros()[0].Descricao : "");
  EXPECT_NE(l.ArquivoEnvio.find("<Cabecalho><CodCidade>6001</CodCidade><CPFCNPJRemetente>11222333000181"
                                "</CPFCNPJRemetente><Versao>1</Versao><NumeroLote>4711</NumeroLote></Cabecalho>"),
            std::string::npos)
      << l.ArquivoEnvio;
  ASSERT_EQ(l.Resumos().Count(), 2);
  EXPECT_EQ(l.Resumos()[0].Link, "https://d.test/n?a=1&b=2");
  // With several notes in the answer the response keeps the number of the last one, 901; the
  // summaries above are the place to read them all.
  EXPECT_EQ(l.NumeroNota, "901");
  EXPECT_EQ(l.Data, (dfe::EncodeDateTime(2024, 3, 5, 11, 0, 0)));

  // The query by RPS loads the Nota into the note of RPS 15.
  c_->ConsultarNFSePorRps("15", "A1", "1");
  const auto& r = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  EXPECT_NE(r.ArquivoEnvio.find("<Lote><RPSConsulta><RPS><InscricaoMunicipalPrestador>12345678"
                                "</InscricaoMunicipalPrestador><NumeroRPS>15</NumeroRPS><SeriePrestacao>A1"
                                "</SeriePrestacao></RPS></RPSConsulta></Lote>"),
            std::string::npos)
      << r.ArquivoEnvio;
  EXPECT_EQ(VerificarAssinatura(r.ArquivoEnvio, "Lote", mock_->Ca()), "");
  // The count stays at two: the returned note was matched to the one already in the list by its
  // RPS number, and the values below are read from that same entry.
  ASSERT_EQ(c_->NotasFiscais().Count(), 2);
  const TNFSe& lida = c_->NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(lida.Numero, "900");
  // The answer gives no tax amount, so it is computed: 1000 at 5 percent is 50. The collection
  // type R means the tax is retained, which is why the same 50 is also expected as the retained
  // amount.
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorIss, 50);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorIssRetido, 50);
  EXPECT_EQ(lida.Servico.ItemServico.Items(0).Descricao, "ab");

  // The answer's return element is looked for among the handed element's
  // children: an answer that is that element itself is no reading.
  mock_->Cenario({{"POST /hom@consultarNFSeRps",
                   Resposta("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                            "<RetornoConsultaNFSeRPS><NotasConsultadas><Nota><NumeroNota>900</NumeroNota></Nota>"
                            "</NotasConsultadas></RetornoConsultaNFSeRPS></soapenv:Body></soapenv:Envelope>",
                            200, "text/xml")}});
  c_->ConsultarNFSePorRps("15", "A1", "1");
  const auto& sem = c_->WebService().ConsultaNFSeporRps;
  EXPECT_FALSE(sem.Sucesso);
  ASSERT_GE(sem.Erros().Count(), 1);
  EXPECT_EQ(sem.Erros()[sem.Erros().Count() - 1].Codigo, "X999");
}

TEST_F(NFSeDSF, RequestsCheckWhatTheyNeedBeforeAnythingIsSent) {
  Abrir(kISSDSF, false);
  // The empty scenario offers no route at all. The requests tested here must be stopped by their
  // own checks, and the last line of the test confirms that the double received nothing.
  mock_->Cenario(json::object());
  auto& notas = c_->NotasFiscais();
  notas.Clear();
  // One more than the 50 that a batch may hold. The message must name the actual count, and no
  // batch document may be left behind in the response.
  for (int i = 0; i < 51; ++i) Nota(notas.New().NFSe(), std::to_string(i + 1), 5, 3);
  c_->Emitir("1", meAutomatico, false);
  ASSERT_EQ(c_->WebService().Emite.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().Emite.Erros()[0].Descricao,
            "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
  EXPECT_TRUE(c_->WebService().Emite.ArquivoEnvio.empty());

  c_->ConsultarLoteRps("4711", "");
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.Erros()[0].Codigo, "X111");
  c_->ConsultarNFSePorRps("", "A1", "1");
  EXPECT_EQ(c_->WebService().ConsultaNFSeporRps.Erros()[0].Codigo, "X102");
  c_->ConsultarNFSePorRps("15", "", "1");
  EXPECT_EQ(c_->WebService().ConsultaNFSeporRps.Erros()[0].Codigo, "X103");
  // The end date is missing on purpose. tcPorNumero is the kind that this provider treats as its
  // query by period, so the request gets as far as the check of the dates.
  TInfConsultaNFSe periodo;
  periodo.tpConsulta = tcPorNumero;
  periodo.DataInicial = dfe::EncodeDateTime(2024, 3, 1);
  c_->ConsultarNFSeGenerico(periodo);
  const auto& cn = c_->WebService().ConsultaNFSe;
  ASSERT_EQ(cn.Erros().Count(), 1);
  EXPECT_EQ(cn.Erros()[0].Codigo, "X116");
  struct Canc {
    const char *numero, *codigo, *motivo, *erro;
  };
  // Each row leaves out one of the three required fields and fills the other two, so the code
  // identifies the field. Expecting exactly one error also shows that messages of the previous
  // round are not carried over into the next call.
  for (const Canc& k : {Canc{"", "CV", "m", "X108"}, Canc{"9", "", "m", "X117"}, Canc{"9", "CV", "", "X110"}}) {
    TInfCancelamento i;
    i.NumeroNFSe = k.numero;
    i.CodVerificacao = k.codigo;
    i.MotCancelamento = k.motivo;
    c_->CancelarNFSe(i);
    ASSERT_EQ(c_->WebService().CancelaNFSe.Erros().Count(), 1) << k.erro;
    EXPECT_EQ(c_->WebService().CancelaNFSe.Erros()[0].Codigo, k.erro);
  }
  // The registration is cleared only now because the earlier requests would need it; the sequence
  // query is the one tested for its absence.
  c_->Configuracoes().Geral().Emitente.InscMun.clear();
  c_->ConsultarSeqRps();
  EXPECT_EQ(c_->WebService().ConsultarSeqRps.Erros()[0].Codigo, "X129");
  EXPECT_TRUE(mock_->Pedidos().empty());
}

TEST_F(NFSeDSF, TheReturnsMessagesNotesAndSequenceAreRead) {
  // Both providers get the same three messages, and the count shows how they differ: the third has
  // neither code nor description, and ISSDSF still reports it while Campinas leaves it out. The
  // first two are read alike by both.
  struct Caso {
    TMembro membro;
    size_t erros;  // of the answer's three messages
  };
  for (const Caso& k : {Caso{kISSDSF, 3}, Caso{kCampinas, 2}}) {
    Abrir(k.membro, false);
    const std::string ns = "xmlns:ns1=\"urn:lote\" xmlns:tipos=\"urn:tp\"";
    mock_->Cenario(
        {{"POST /hom@cancelar",
          Rota("cancelar", "<ns1:RetornoCancelamentoNFSe " + ns + "><Cabecalho><Sucesso>false</Sucesso></Cabecalho>"
                           "<Erros><Erro><Codigo>203</Codigo></Erro><Erro><ChaveRPS><NumeroRPS>15</NumeroRPS>"
                           "</ChaveRPS><Codigo>E1</Codigo><Descricao>RPS inválido</Descricao></Erro><Erro>"
                           "<Outro>só texto</Outro></Erro></Erros><NotasCanceladas><Nota><NumeroNota>900</NumeroNota>"
                           "<NumeroRPS>15</NumeroRPS></Nota></NotasCanceladas></ns1:RetornoCancelamentoNFSe>")},
         {"POST /hom@consultarNFSeRps",
          Rota("consultarNFSeRps", "<ns1:RetornoConsultaNFSeRPS " + ns + "><tipos:NotasConsultadas><Nota><NumeroNota>1"
                                   "</NumeroNota></Nota></tipos:NotasConsultadas></ns1:RetornoConsultaNFSeRPS>")},
         {"POST /hom@consultarSequencialRps",
          Rota("consultarSequencialRps",
               "<ns1:RetornoConsultaSeqRps " + ns + "><Cabecalho><CodCid>6291</CodCid><IMPrestador>12345678"
               "</IMPrestador><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente><NroUltimoRps>41</NroUltimoRps>"
               "</Cabecalho></ns1:RetornoConsultaSeqRps>")}});
    // The list starts empty, so a note that is present later can only have come from the
    // cancellation's answer.
    c_->NotasFiscais().Clear();
    TInfCancelamento i;
    i.NumeroNFSe = "900";
    // The ampersand in the code checks the escaping inside the request: it must leave as "CV &amp;
    // 9".
    i.CodVerificacao = "CV & 9";
    i.MotCancelamento = "Erro";
    c_->CancelarNFSe(i);
    const auto& c = c_->WebService().CancelaNFSe;
    EXPECT_NE(c.ArquivoEnvio.find("<Lote><Nota><InscricaoMunicipalPrestador>12345678</InscricaoMunicipalPrestador>"
                                  "<NumeroNota>900</NumeroNota><CodigoVerificacao>CV &amp; 9</CodigoVerificacao>"
                                  "<MotivoCancelamento>Erro</MotivoCancelamento></Nota></Lote>"),
              std::string::npos)
        << c.ArquivoEnvio;
    ASSERT_EQ(static_cast<size_t>(c.Erros().Count()), k.erros) << k.membro.classe;
    EXPECT_EQ(c.Erros()[0].Descricao, "203");  // no description: the element's whole text
    // A message that belongs to an RPS names it in the correction text, built from the number
    // inside its ChaveRPS.
    EXPECT_EQ(c.Erros()[1].Correcao, "RPS 15");
    // The cancelled NFS-e comes in as a new note.
    ASSERT_EQ(c_->NotasFiscais().Count(), 1) << k.membro.classe;
    EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "900");

    // A prefixed list is not the list: no note, no error.
    c_->ConsultarNFSePorRps("15", "A1", "1");
    EXPECT_TRUE(c_->WebService().ConsultaNFSeporRps.Sucesso);
    EXPECT_EQ(c_->NotasFiscais().Count(), 1);

    c_->ConsultarSeqRps();
    const auto& s = c_->WebService().ConsultarSeqRps;
    ASSERT_TRUE(s.Sucesso) << (s.Erros().Count() ? s.Erros()[0].Descricao : "");
    EXPECT_EQ(s.NroUltimoRps, 41);
    // The city code in the response is the one the answer carries, 6291 for both members, whereas
    // the request below holds the code of the configured municipality. Under ISSDSF the two
    // therefore differ: 6001 is sent and 6291 is read.
    EXPECT_EQ(s.CodCid, "6291");
    // The registration is expected here with its punctuation, just as configured. Reducing it to
    // digits, as the other requests do, would break this check.
    EXPECT_NE(s.ArquivoEnvio.find("<Cabecalho><CodCid>" + std::string(k.membro.municipio == 3509502 ? "6291" : "6001") +
                                  "</CodCid><IMPrestador>1234.567-8</IMPrestador>"),
              std::string::npos)
        << s.ArquivoEnvio;
    c_.reset();
    caso_.reset();
  }
}

TEST_F(NFSeDSF, ANotaAndAStoredRpsAreReadBackIntoTheNote) {
  Abrir(kCampinas, false);
  IFiscNFSeXProvider& p = *c_->Provider();
  // A stored document and a function that checks the note read from it. Most of the rows use
  // shortened documents, so they also fix what the reader assumes when an element is missing.
  struct Caso {
    const char* nome;
    std::string xml;
    void (*confere)(const TNFSe&);
  };
  const Caso casos[] = {
      {"an NFS-e by NumeroNFe, retained ISS from the rate",
       "<Nota><NumeroNFe>77</NumeroNFe><DataEmissaoRPS>2024-03-05</DataEmissaoRPS><CodigoAtividade>1</CodigoAtividade>"
       "<AliquotaAtividade>5</AliquotaAtividade><TipoRecolhimento>r</TipoRecolhimento><Operacao>C</Operacao>"
       "<Tributacao>F</Tributacao><DescricaoRPS>um&lt;br &gt;dois</DescricaoRPS><URLNotaFiscal>h?a=1&amp;amp;b=2"
       "</URLNotaFiscal><Deducoes><Deducao><TipoDeducao>despesas com sub-empreitada</TipoDeducao><ValorDeduzir>10"
       "</ValorDeduzir></Deducao><Deducao><ValorDeduzir>15</ValorDeduzir></Deducao></Deducoes><Itens><Item>"
       "<ValorTotal>1000</ValorTotal><Tributavel>s</Tributavel></Item></Itens></Nota>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, txmlNFSe);
         EXPECT_EQ(n.Numero, "77");
         EXPECT_EQ(n.DataEmissao, (dfe::EncodeDateTime(2024, 3, 5)));  // no DataProcessamento
         EXPECT_EQ(n.Competencia, (dfe::EncodeDateTime(2024, 3, 5)));
         // Codes are accepted in lower case: the r of the document becomes R and still counts as
         // retained below, and the s of the item's taxable flag is read as yes.
         EXPECT_EQ(n.TipoRecolhimento, "R");
         EXPECT_EQ(n.NaturezaOperacao, no4);
         EXPECT_EQ(n.OutrasInformacoes, "um\r\ndois");
         // The address was escaped twice in the document. Parsing turns &amp;amp; into &amp;, and
         // the reader resolves the remaining level itself.
         EXPECT_EQ(n.Link, "h?a=1&b=2");
         // The deductions are added up from the list, 10 + 15, since the document has no total of
         // its own.
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorDeducoes, 25);
         EXPECT_EQ(n.Servico.Deducao.Items(0).TipoDeducao, tdSubEmpreitada);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1000);
         // The tax is taken on the full 1000 and not on the amount after deductions, which would
         // give 975 x 5 percent = 48.75.
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 50);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 50);
         // The net value takes off both the deductions and the retained tax: 1000 - 25 - 50 = 925.
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 1000 - 25 - 50);
         EXPECT_EQ(n.Servico.ItemServico.Items(0).Tributavel, snSim);
       }},
      {"an NFS-e taxed K with a return operation, normal ISS",
       "<Nota><NumeroNota>78</NumeroNota><CodigoAtividade>1</CodigoAtividade><AliquotaAtividade>5</AliquotaAtividade>"
       "<TipoRecolhimento>A</TipoRecolhimento><Operacao>D</Operacao><Tributacao>K</Tributacao>"
       "<CidadeTomador>9999</CidadeTomador>"
       "<RazaoSocialTomador>T</RazaoSocialTomador><Itens><Item><ValorTotal>1000</ValorTotal></Item></Itens></Nota>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.NaturezaOperacao, no5);
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 50);
         // With collection type A the tax is still computed but belongs to the issuer, so nothing
         // is retained.
         EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 0);
         EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "-1");  // a TOM code no row names
       }},
      {"an NFS-e of the simple national regime: its processing date, a deduction's basis, an item's line break",
       "<Nota><NumeroNota>79</NumeroNota><DataEmissaoRPS>2024-03-05</DataEmissaoRPS><DataProcessamento>"
       "2024-03-06T08:30:00</DataProcessamento><CodigoAtividade>1</CodigoAtividade><Tributacao>H</Tributacao>"
       "<Deducoes><Deducao><DeducaoPor>Percentual</DeducaoPor><ValorDeduzir>10</ValorDeduzir></Deducao></Deducoes>"
       "<Itens><Item><DiscriminacaoServico>um&lt;br &gt;dois</DiscriminacaoServico><ValorTotal>100</ValorTotal>"
       "</Item></Itens></Nota>",
       [](const TNFSe& n) {
         // The processing date, when there is one, becomes the issue date including its time,
         // while the RPS date stays as the competence. The first row shows the fallback, where
         // both come from the RPS date.
         EXPECT_EQ(n.DataEmissao, (dfe::EncodeDateTime(2024, 3, 6, 8, 30, 0)));
         EXPECT_EQ(n.Competencia, (dfe::EncodeDateTime(2024, 3, 5)));
         EXPECT_EQ(n.Servico.Tributacao, ttTributavelSN);
         EXPECT_EQ(n.OptanteSimplesNacional, snSim);
         EXPECT_EQ(n.RegimeEspecialTributacao, retNenhum);
         EXPECT_EQ(n.Servico.Deducao.Items(0).DeducaoPor, dpPercentual);
         EXPECT_EQ(n.Servico.ItemServico.Items(0).Descricao, "um\r\ndois");
       }},
      {"a stored RPS without its situation is cancelled",
       "<RPS><NumeroRPS>15</NumeroRPS><TipoRecolhimento>a</TipoRecolhimento><CidadeTomador>6291</CidadeTomador>"
       "<NumeroNFSeSubstituida>8</NumeroNFSeSubstituida><DDDTomador>19</DDDTomador><TelefoneTomador>33334444"
       "</TelefoneTomador><Tributacao>Q</Tributacao></RPS>",
       [](const TNFSe& n) {
         EXPECT_EQ(n.tpXML, txmlRPS);
         // The document has no SituacaoRPS, and the reader takes anything it does not recognise as
         // normal to be cancelled. A writer that omitted the element would therefore turn a valid
         // RPS into a cancelled one on reading.
         EXPECT_EQ(n.StatusRps, srCancelado);
         EXPECT_EQ(n.Servico.Tributacao, ttIsentaISS);  // a code the table does not hold
         EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
         // The reverse of the conversion done when writing: the layout's city code 6291 turns back
         // into 3509502. The second row shows the other outcome, where an unknown code gives -1
         // instead of an error.
         EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "3509502");
         EXPECT_EQ(n.NfseSubstituida, "8");
         // Area code and number are joined without a separator, so the punctuation of the original
         // telephone does not come back.
         EXPECT_EQ(n.Tomador.Contato.Telefone, "1933334444");
       }},
  };
  for (const auto& k : casos) {
    TNFSe n;
    // The kind starts as RPS for all the rows, yet the first three must come out as NFS-e. The
    // root element of the document decides, not the value passed in.
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(p.LerXML(k.xml, n, tipo, tratado)) << k.nome;
    SCOPED_TRACE(k.nome);
    k.confere(n);
  }
  // An RPS written here reads back.
  TNFSe escrita;
  Nota(escrita, "15", 5, 3);
  std::string xml, alertas, tratado;
  // The round trip shows what survives. The line breaks return as CR LF after having been the <br
  // > mark, the tax document returns as bare digits, and the service value of 1500.5 agrees with
  // the single item's total.
  ASSERT_TRUE(p.GerarXml(escrita, xml, alertas));
  TNFSe lida;
  TtpXML tipo = txmlRPS;
  ASSERT_TRUE(p.LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(lida.IdentificacaoRps.Serie, "A1");
  EXPECT_EQ(lida.StatusRps, srNormal);
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(lida.OutrasInformacoes, "linha 1\r\nlinha 2");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 2.5);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1500.5);
}

TEST_F(NFSeDSF, TheSendModeChoosesTheOperationAndAUnitarySendIsRefused) {
  Abrir(kISSDSF, false);
  // The answer has neither a prefix on its root nor a Sucesso element. A batch number without
  // errors is enough for the send to count as successful.
  mock_->Cenario({{"POST /hom@testeEnviar",
                   Rota("testeEnviar", "<RetornoEnvioLoteRPS><Cabecalho><NumeroLote>8</NumeroLote></Cabecalho>"
                                       "</RetornoEnvioLoteRPS>")}});
  c_->NotasFiscais().Clear();
  Nota(c_->NotasFiscais().New().NFSe(), "15", 5, 3);
  c_->Emitir("1", meTeste, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.Protocolo, "8");
  EXPECT_NE(Corpo(0).find("<lot:testeEnviar><mensagemXml><![CDATA["), std::string::npos);
  // The unitary mode has no schema of its own ("***"): refused before sending.
  c_->Emitir("2", meUnitario, false);
  ASSERT_EQ(c_->WebService().Emite.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().Emite.Erros()[0].Codigo, "X001");
  // Still one request, the test send from above, which proves that the refusal came before any
  // transmission.
  EXPECT_EQ(mock_->Pedidos().size(), 1u);
}

TEST_F(NFSeDSF, CampinasTakesTheListsTransactionFlag) {
  Abrir(kCampinas, true);
  mock_->Cenario({{"POST /hom@enviarSincrono",
                   Rota("enviarSincrono", "<RetornoEnvioLoteRPS><Cabecalho><NumeroLote>5</NumeroLote></Cabecalho>"
                                          "</RetornoEnvioLoteRPS>")}});
  c_->NotasFiscais().Clear();
  Nota(c_->NotasFiscais().New().NFSe(), "15", 5, 3);
  // The note's own flag says yes and the list's says no. The header must show false, so for this
  // provider the list's flag wins and the note's is ignored.
  c_->NotasFiscais().Items(0).NFSe().Transacao = snSim;
  c_->NotasFiscais().Transacao = false;
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_NE(e.ArquivoEnvio.find("<transacao>false</transacao>"), std::string::npos);
  EXPECT_NE(e.ArquivoEnvio.find("<CodCidade>6291</CodCidade>"), std::string::npos);
  EXPECT_EQ(e.Protocolo, "5");

  // Every other service of the layout, each answered in its return element:
  // the asynchronous and the test sends, the batch query, the queries by RPS
  // and of notes, the RPS sequence and the cancellation.
  const std::string nota = "<Nota><NumeroNota>900</NumeroNota><CodigoVerificacao>CV9</CodigoVerificacao><NumeroRPS>15"
                           "</NumeroRPS><SerieRPS>A1</SerieRPS></Nota>";
  mock_->Cenario(
      {{"POST /hom@enviar", Rota("enviar", "<RetornoEnvioLoteRPS><Cabecalho><NumeroLote>6</NumeroLote></Cabecalho>"
                                           "</RetornoEnvioLoteRPS>")},
       {"POST /hom@testeEnviar",
        Rota("testeEnviar", "<RetornoEnvioLoteRPS><Cabecalho><NumeroLote>7</NumeroLote></Cabecalho>"
                            "</RetornoEnvioLoteRPS>")},
       {"POST /hom@consultarLote",
        Rota("consultarLote", "<RetornoConsultaLote><Cabecalho><NumeroLote>6</NumeroLote></Cabecalho><ListaNFSe>"
                              "<ConsultaNFSe><NumeroNFe>900</NumeroNFe><CodigoVerificacao>CV9</CodigoVerificacao>"
                              "<NumeroRPS>15</NumeroRPS><SerieRPS>A1</SerieRPS></ConsultaNFSe></ListaNFSe>"
                              "</RetornoConsultaLote>")},
       {"POST /hom@consultarNFSeRps",
        Rota("consultarNFSeRps", "<RetornoConsultaNFSeRPS><NotasConsultadas>" + nota +
                                     "</NotasConsultadas></RetornoConsultaNFSeRPS>")},
       {"POST /hom@consultarNota",
        Rota("consultarNota", "<RetornoConsultaNotas><Notas>" + nota + "</Notas></RetornoConsultaNotas>")},
       {"POST /hom@consultarSequencialRps",
        Rota("consultarSequencialRps", "<RetornoConsultaSeqRps><Cabecalho><CodCid>6291</CodCid><NroUltimoRps>15"
                                       "</NroUltimoRps></Cabecalho></RetornoConsultaSeqRps>")},
       {"POST /hom@cancelar",
        Rota("cancelar", "<RetornoCancelamentoNFSe><Cabecalho><Sucesso>true</Sucesso></Cabecalho><NotasCanceladas>"
                         "<Nota><NumeroNota>900</NumeroNota><NumeroRPS>15</NumeroRPS></Nota></NotasCanceladas>"
                         "</RetornoCancelamentoNFSe>")}});
  // Uses a non-fatal check and names the service, so one failing service does not hide the results
  // of those after it.
  auto ok = [](const char* servico, const TNFSeWebserviceResponse& r) {
    EXPECT_TRUE(r.Sucesso) << servico << ": " << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  };
  // The two modes lead to different operations, enviar and testeEnviar, and their answers carry
  // different batch numbers. The protocol thus proves which route was really taken.
  for (const auto& [modo, protocolo] : {std::pair{meLoteAssincrono, "6"}, std::pair{meTeste, "7"}}) {
    c_->NotasFiscais().Clear();
    Nota(c_->NotasFiscais().New().NFSe(), "15", 5, 3);
    c_->Emitir("2", modo, false);
    ok("Emitir", c_->WebService().Emite);
    EXPECT_EQ(c_->WebService().Emite.Protocolo, protocolo);
  }
  c_->ConsultarLoteRps("6", "2");
  ok("ConsultarLoteRps", c_->WebService().ConsultaLoteRps);
  EXPECT_EQ(c_->WebService().ConsultaLoteRps.NumeroNota, "900");
  c_->ConsultarNFSePorRps("15", "A1", "1");
  ok("ConsultarNFSePorRps", c_->WebService().ConsultaNFSeporRps);
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  i.DataInicial = dfe::EncodeDateTime(2024, 3, 1);
  i.DataFinal = dfe::EncodeDateTime(2024, 3, 31);
  c_->ConsultarNFSeGenerico(i);
  ok("ConsultarNFSe", c_->WebService().ConsultaNFSe);
  c_->ConsultarSeqRps();
  ok("ConsultarSeqRps", c_->WebService().ConsultarSeqRps);
  EXPECT_EQ(c_->WebService().ConsultarSeqRps.NroUltimoRps, 15);
  TInfCancelamento k;
  k.NumeroNFSe = "900";
  k.CodVerificacao = "CV9";
  k.MotCancelamento = "Erro";
  c_->Configuracoes().Geral().ConsultaAposCancelar = false;
  c_->CancelarNFSe(k);
  ok("CancelarNFSe", c_->WebService().CancelaNFSe);
  // Collecting the operation names in a set makes repeated calls count once. The expected eight
  // are the seven routes above plus the enviarSincrono sent under the first scenario: replacing
  // the scenario does not clear the recorded requests.
  std::set<std::string> operacoes;
  for (const json& p : mock_->Pedidos()) operacoes.insert(p["element"].get<std::string>());
  EXPECT_EQ(operacoes.size(), 8u);
}

TEST_F(NFSeDSF, TheEnvelopeDeclaresTheLotNamespaceOfTheEnvironment) {
  for (const TMembro* m : {&kISSDSF, &kCampinas})
    for (const bool producao : {false, true}) {
      // Called directly to close the previous round; in the first round there is nothing to
      // release, which is harmless. The test framework calls it once more after the last round.
      TearDown();  // each round its own folder
      Abrir(*m, false, producao ? dfe::taProducao : dfe::taHomologacao);
      const std::string rota = producao ? "/pro" : "/hom";
      // Only the route of the chosen environment is offered, so a request sent to the other
      // address would get no batch answer and the success check would fail before the namespaces
      // are compared.
      mock_->Cenario({{"POST " + rota + "@enviarSincrono",
                       Rota("enviarSincrono",
                            "<RetornoEnvioLoteRPS><Cabecalho><NumeroLote>321</NumeroLote></Cabecalho>"
                            "</RetornoEnvioLoteRPS>")}});
      c_->NotasFiscais().Clear();
      Nota(c_->NotasFiscais().New().NFSe(), "15", 5, 3);
      c_->Emitir("9", meAutomatico, false);
      const auto& e = c_->WebService().Emite;
      ASSERT_TRUE(e.Sucesso) << m->classe << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
      EXPECT_EQ(e.Protocolo, "321");
      const std::string corpo = Corpo(0);
      EXPECT_NE(corpo.find("xmlns:lot=\"" + std::string(producao ? kNsPro : kNsHom) + "\""), std::string::npos)
          << m->classe << corpo;
      EXPECT_EQ(corpo.find(producao ? kNsHom : kNsPro), std::string::npos) << m->classe << corpo;
    }
}

TEST_F(NFSeDSF, SiatSendsItsBatchEscapedAsynchronouslyAndReadsItsTwoElementPaths) {
  for (const bool producao : {false, true}) {
    Abrir(kSiat, !producao, producao ? dfe::taProducao : dfe::taHomologacao);
    const std::string rota = producao ? "/pro" : "/hom";
    // The answer is laid out with line breaks and indentation, both in the envelope and inside the
    // escaped document. The reader has to step over the blank text between the elements to reach
    // the batch number 321.
    const std::string quebrado =
        "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">\n <soapenv:Body>\n"
        "  <ns1:enviarResponse xmlns:ns1=\"urn:x\">\n   <enviarReturn>&lt;RetornoEnvioLoteRPS&gt;\n"
        "    &lt;Cabecalho&gt;&lt;NumeroLote&gt;321&lt;/NumeroLote&gt;&lt;/Cabecalho&gt;\n"
        "   &lt;/RetornoEnvioLoteRPS&gt;</enviarReturn>\n  </ns1:enviarResponse>\n </soapenv:Body>\n"
        "</soapenv:Envelope>";
    mock_->Cenario(
        {{"POST " + rota + "@enviar", Resposta(quebrado, 200, "text/xml")},
         {"POST " + rota + "@cancelar",
          Rota("cancelar", "<RetornoCancelamentoNFSe><Erros><Erro><Codigo>E7</Codigo><Descricao>Nota já cancelada"
                           "</Descricao></Erro></Erros></RetornoCancelamentoNFSe>")}});
    c_->NotasFiscais().Clear();
    Nota(c_->NotasFiscais().New().NFSe(), "15", 5, 3);
    // The same automatic mode that sends synchronously for ISSDSF leads to the operation enviar
    // here.
    c_->Emitir("9", meAutomatico, false);
    const auto& e = c_->WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
    EXPECT_EQ(e.Protocolo, "321");
    const std::string corpo = Corpo(0);
    EXPECT_NE(corpo.find("xmlns:lot=\"" + std::string(producao ? kNsPro : kNsHom) + "\""), std::string::npos) << corpo;
    // The counterpart of the CDATA form: the batch is escaped text within mensagemXml, and no
    // CDATA may appear anywhere in the body. The signature is checked on the document as it was
    // before escaping.
    EXPECT_NE(corpo.find("<lot:enviar><mensagemXml>&lt;ns1:ReqEnvioLoteRPS"), std::string::npos) << corpo;
    EXPECT_EQ(corpo.find("CDATA"), std::string::npos);
    EXPECT_EQ(VerificarAssinatura(e.ArquivoEnvio, "Lote", mock_->Ca()), "");

    // The cancellation's answer is the return element itself: its error is read.
    TInfCancelamento i;
    i.NumeroNFSe = "900";
    i.CodVerificacao = "CV";
    i.MotCancelamento = "Erro";
    c_->CancelarNFSe(i);
    const auto& c = c_->WebService().CancelaNFSe;
    EXPECT_FALSE(c.Sucesso);
    ASSERT_EQ(c.Erros().Count(), 1);
    EXPECT_EQ(c.Erros()[0].Codigo, "E7");

    // Siat offers no sequence query: the call fails, it does not succeed empty.
    c_->ConsultarSeqRps();
    EXPECT_FALSE(c_->WebService().ConsultarSeqRps.Sucesso);
    c_.reset();
    caso_.reset();
  }
}

// The query of notes goes by period only: its message from the header's
// rows; any other kind of query is refused before anything is sent.
TEST_F(NFSeDSF, OnlyTheQueryOfNotesByPeriodIsOffered) {
  Abrir(kISSDSF, false);
  mock_->Cenario({{"POST /hom@consultarNota",
                   Rota("consultarNota", "<RetornoConsultaNotas><Notas><Nota><NumeroNota>900</NumeroNota></Nota>"
                                         "</Notas></RetornoConsultaNotas>")}});
  struct Caso {
    TtpConsulta tipo;
    const char* rotulo;  // the refusing step; none: sent
  };
  // The refused kinds come first, because they assert that nothing has been sent yet. The accepted
  // kind is last and raises the count to one; another order would break the check for an empty
  // list.
  for (const Caso& k : {Caso{tcPorFaixa, "Preparar Consulta NFSe por Faixa"},
                        Caso{tcServicoTomado, "Preparar Consulta NFSe Servico Tomado"}, Caso{tcPorNumero, nullptr}}) {
    TInfConsultaNFSe i;
    i.tpConsulta = k.tipo;
    i.DataInicial = dfe::EncodeDateTime(2024, 3, 1);
    i.DataFinal = dfe::EncodeDateTime(2024, 3, 31);
    // Taken by reference before the call, so it shows the state of the response after an exception
    // as well, when there is no return value to look at.
    const auto& r = c_->WebService().ConsultaNFSe;
    if (k.rotulo) {
      try {
        c_->ConsultarNFSeGenerico(i);
        // Reached only when no exception came. Without this line a provider that silently accepted
        // the query would pass the case.
        ADD_FAILURE() << k.rotulo << ": nothing raised";
      } catch (const dfe::EFiscDFeException& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Serviço ") + k.rotulo + " não implementado para este provedor.");
      }
      EXPECT_FALSE(r.Sucesso);
      // The exception must not leave the component marked as busy: its status is back to idle, and
      // the next round uses the same component.
      EXPECT_EQ(c_->Status(), stNFSeIdle);
      EXPECT_TRUE(mock_->Pedidos().empty());
      continue;
    }
    c_->ConsultarNFSeGenerico(i);
    ASSERT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
    EXPECT_EQ(mock_->Pedidos().size(), 1u);
    const std::string cabecalho =
        "<Cabecalho><CodCidade>6001</CodCidade><CPFCNPJRemetente>11222333000181</CPFCNPJRemetente>"
        "<InscricaoMunicipalPrestador>12345678</InscricaoMunicipalPrestador><dtInicio>2024-03-01</dtInicio>"
        "<dtFim>2024-03-31</dtFim><Versao>1</Versao></Cabecalho>";
    EXPECT_NE(r.ArquivoEnvio.find("/WsNFe2/xsd/ReqConsultaNotas.xsd\">" + cabecalho), std::string::npos)
        << r.ArquivoEnvio;
  }
}

// An answer whose return element is missing: the batch query finds no NFS-e,
// the queries of notes fail naming the element, the cancellation and the
// sequence read nothing (not even the messages of the element they did not find).
TEST_F(NFSeDSF, AnAnswerWithoutItsReturnElementFollowsItsServicesRule) {
  Abrir(kISSDSF, false);
  // The foreign element contains a well-formed error list. If a reader searched the whole answer
  // for errors instead of staying inside its own return element, E9 would appear in the results
  // below.
  const std::string outro =
      "<Outro><Erros><Erro><Codigo>E9</Codigo><Descricao>alheio</Descricao></Erro></Erros></Outro>";
  mock_->Cenario({{"POST /hom@consultarLote", Rota("consultarLote", outro)},
                  {"POST /hom@consultarNFSeRps", Rota("consultarNFSeRps", outro)},
                  {"POST /hom@consultarNota", Rota("consultarNota", outro)},
                  {"POST /hom@cancelar", Rota("cancelar", outro)},
                  {"POST /hom@consultarSequencialRps", Rota("consultarSequencialRps", outro)}});
  TInfConsultaNFSe periodo;
  periodo.tpConsulta = tcPorNumero;
  periodo.DataInicial = dfe::EncodeDateTime(2024, 3, 1);
  periodo.DataFinal = dfe::EncodeDateTime(2024, 3, 31);
  TInfCancelamento cancelamento;
  cancelamento.NumeroNFSe = "900";
  cancelamento.CodVerificacao = "CV9";
  cancelamento.MotCancelamento = "Erro";
  struct Caso {
    const char* nome;
    // The lambdas spell out their return type because plain deduction would give a copy. The
    // function would then hand out a reference to a temporary instead of the response kept in the
    // component.
    std::function<const TNFSeWebserviceResponse&()> chamar;
    const char* codigo;  // none: no message at all
    const char* texto;
  };
  const Caso casos[] = {
      {"batch query",
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarLoteRps("4711", "77");
         return c_->WebService().ConsultaLoteRps;
       },
       "X203", "Não foi retornado nenhuma NFSe."},
      {"query by RPS",
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarNFSePorRps("15", "A1", "1");
         return c_->WebService().ConsultaNFSeporRps;
       },
       "X999", "RetornoConsultaNFSeRPS não encontrado."},
      {"query by period",
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarNFSeGenerico(periodo);
         return c_->WebService().ConsultaNFSe;
       },
       "X999", "RetornoConsultaNotas não encontrado."},
      {"cancellation",
       [&]() -> const TNFSeWebserviceResponse& {
         c_->CancelarNFSe(cancelamento);
         return c_->WebService().CancelaNFSe;
       },
       nullptr, nullptr},
      {"sequence",
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarSeqRps();
         return c_->WebService().ConsultarSeqRps;
       },
       nullptr, nullptr},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    const TNFSeWebserviceResponse& r = k.chamar();
    if (!k.codigo) {
      // The description is evaluated only when the comparison fails, that is when at least one
      // message exists, so index 0 is not touched on an empty list.
      EXPECT_EQ(r.Erros().Count(), 0) << r.Erros()[0].Descricao;
      continue;
    }
    ASSERT_EQ(r.Erros().Count(), 1);
    EXPECT_EQ(r.Erros()[0].Codigo, k.codigo);
    // The text is searched for, not compared as a whole, because the message may have other words
    // around the element's name.
    EXPECT_NE(r.Erros()[0].Descricao.find(k.texto), std::string::npos) << r.Erros()[0].Descricao;
  }
}

// Which note a returned Nota is loaded into: the queries by RPS look its
// RPS number up first and then its NFS-e number (from its keys, the query by
// RPS also from its own elements); the query of notes only by its keys; the
// cancellation by the NumeroNota it names, else by its NumeroRPS, and a Nota
// with neither fails the answer.
TEST_F(NFSeDSF, EachReturnedNotaIsLoadedIntoTheNoteItsServiceFinds) {
  TInfConsultaNFSe periodo;
  periodo.tpConsulta = tcPorNumero;
  periodo.DataInicial = dfe::EncodeDateTime(2024, 3, 1);
  periodo.DataFinal = dfe::EncodeDateTime(2024, 3, 31);
  enum Servico { kPorRps, kNotas, kCancela };
  // A row gives the keys in the returned Nota and the note that has to receive it. The mark tells
  // the notes apart without using any value the answer could overwrite, and a new note has the
  // mark 0 because nothing sets it.
  struct Caso {
    const char* nome;
    Servico servico;
    const char* nota;    // the Nota element's content
    double marca;        // the note loaded: 1 (RPS 15), 2 (RPS 16, NFS-e 901), 0 a new note
    const char* erro;    // the answer's error instead
  };
  const Caso casos[] = {
      {"by RPS: the RPS key first", kPorRps,
       "<ChaveRPS><NumeroRPS>15</NumeroRPS></ChaveRPS><ChaveNFe><NumeroNFe>901</NumeroNFe></ChaveNFe>", 1, nullptr},
      {"by RPS: the NFS-e key without an RPS number", kPorRps, "<ChaveNFe><NumeroNFe>901</NumeroNFe></ChaveNFe>", 2,
       nullptr},
      {"by RPS: its own NumeroNota without keys", kPorRps, "<NumeroNota>901</NumeroNota>", 2, nullptr},
      {"notes: its own numbers are no keys", kNotas, "<NumeroRPS>15</NumeroRPS><NumeroNota>901</NumeroNota>", 0,
       nullptr},
      {"cancellation: by its NumeroRPS", kCancela, "<NumeroRPS>16</NumeroRPS>", 2, nullptr},
      {"cancellation: NumeroNota before NumeroRPS", kCancela, "<NumeroNota>901</NumeroNota><NumeroRPS>15</NumeroRPS>",
       2, nullptr},
      {"cancellation: neither number", kCancela, "<SerieRPS>A1</SerieRPS>", 0,
       "Erro de Conexão: Nota sem NumeroNota nem NumeroRPS."},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Abrir(kISSDSF, false);
    // The provider's name "Lida" marks whichever note was loaded: Nota writes "Prestadora", so
    // after the call the name can only have come from the answer.
    const std::string nota =
        std::string("<Nota>") + k.nota + "<RazaoSocialPrestador>Lida</RazaoSocialPrestador></Nota>";
    mock_->Cenario(
        {{"POST /hom@consultarNFSeRps",
          Rota("consultarNFSeRps", "<RetornoConsultaNFSeRPS><NotasConsultadas>" + nota +
                                       "</NotasConsultadas></RetornoConsultaNFSeRPS>")},
         {"POST /hom@consultarNota",
          Rota("consultarNota", "<RetornoConsultaNotas><Notas>" + nota + "</Notas></RetornoConsultaNotas>")},
         {"POST /hom@cancelar",
          Rota("cancelar", "<RetornoCancelamentoNFSe><NotasCanceladas>" + nota +
                               "</NotasCanceladas></RetornoCancelamentoNFSe>")}});
    auto& notas = c_->NotasFiscais();
    notas.Clear();
    // Builds RPS 15 without an NFS-e number and RPS 16 with the number 901. Keys that point at
    // both, such as RPS 15 with NFS-e 901, then reveal which one is tried first: mark 1 for the
    // RPS number, mark 2 for the NFS-e number.
    for (const int i : {1, 2}) {
      TNFSe& n = notas.New().NFSe();
      Nota(n, std::to_string(14 + i), 5, 3);
      n.Numero = i == 2 ? "901" : "";
      n.Servico.Valores.DescontoCondicionado = i;  // read by neither document: the note's mark
    }
    TInfCancelamento cancelamento;
    // The request names 901 in every cancellation row. The row whose answer has neither number
    // must still fail, which shows that the number in the request is not used to fill in for it.
    cancelamento.NumeroNFSe = "901";
    cancelamento.CodVerificacao = "CV";
    cancelamento.MotCancelamento = "Erro";
    if (k.servico == kPorRps) c_->ConsultarNFSePorRps("15", "A1", "1");
    if (k.servico == kNotas) c_->ConsultarNFSeGenerico(periodo);
    if (k.servico == kCancela) c_->CancelarNFSe(cancelamento);
    // The three responses are different types with a common base. The cast gives the conditional
    // expression that base as its type, so the result is a reference to the component's own object
    // and not a copy.
    const TNFSeWebserviceResponse& r = k.servico == kPorRps  ? c_->WebService().ConsultaNFSeporRps
                                       : k.servico == kNotas ? static_cast<const TNFSeWebserviceResponse&>(
                                                                   c_->WebService().ConsultaNFSe)
                                                             : c_->WebService().CancelaNFSe;
    ASSERT_EQ(mock_->Pedidos().size(), 1u);
    if (k.erro) {
      ASSERT_EQ(r.Erros().Count(), 1);
      EXPECT_EQ(r.Erros()[0].Codigo, "X999");
      EXPECT_EQ(r.Erros()[0].Descricao, k.erro);
      // A failed answer must not leave a half-loaded extra note in the list.
      EXPECT_EQ(notas.Count(), 2);
    } else {
      EXPECT_EQ(r.Erros().Count(), 0) << r.Erros()[0].Descricao;
      // A returned note that matches nothing is added as a third entry, and one that matches
      // leaves the list at two.
      EXPECT_EQ(notas.Count(), k.marca == 0 ? 3 : 2);
      int lidas = 0;
      for (int i = 0; i < notas.Count(); ++i) {
        if (notas.Items(i).NFSe().Prestador.RazaoSocial != "Lida") continue;
        ++lidas;
        EXPECT_DOUBLE_EQ(notas.Items(i).NFSe().Servico.Valores.DescontoCondicionado, k.marca);
      }
      // The total catches an answer that was loaded into two notes, or into none; in the second
      // case the mark check inside the loop would never run.
      EXPECT_EQ(lidas, 1);
    }
    c_.reset();
    caso_.reset();
  }
}

}  // namespace
}  // namespace quinvo::nfse

