// SigISS 1.00, 1.01 and 1.03 against the loopback double: the GerarNota
// document by hand from the layout, the readers of the RPS, of the queried
// note and of the 1.03 mirror, the RPC-style SOAP calls and the vendor's
// answers. The send, query and cancellation leave
// test-output/nfse-providers/sigiss{,101,103}/.
#include <gtest/gtest.h>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/providers/sigiss.h"
#include "nfse/providers/tests/leftover_files.h"
#include "nfse/providers/tests/own_fixture.h"
#include "platform/base/datetime.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

struct TClasseSig {
  const char* nome;
  const char* provedor;
  const char* versao;
};

// Prefix of every SOAP action in these tests. SetUp hands it to the component as HomSoapAction,
// the routes of the double are built from it, and the requests are expected to declare it as
// xmlns:urn. Those places must agree, or a request finds no route.
constexpr const char* kAcao = "urn:sigiss-municipio";

void PreencherSig(TNFSe& n, const std::string& rps) {
  n.IdentificacaoRps.Numero = rps;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissaoRps = dfe::EncodeDateTime(2024, 3, 5);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123.45";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11.222.333/0001-81";
  n.Servico.ItemListaServico = "14.01";
  // The semicolon is the line-break mark that SetUp configures. The writer turns it into a bar,
  // and the reader turns the bar into a carriage return and line feed.
  n.Servico.Discriminacao = "Linha 1;Linha 2";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.CodigoPais = 1058;
  n.Servico.MunicipioIncidencia = 3550308;
  auto& v = n.Servico.Valores;
  // Both amounts come out with four places and a decimal comma, as 100,0000.
  v.ValorServicos = v.BaseCalculo = 100;
  v.Aliquota = 5;
  // Written as 1,5000 in the pis tag, while retencao_pis stays 2.
  v.ValorPis = 1.5;
  auto& t = n.Tomador;
  // This kind of customer is written as tomador_tipo 3 and must read back as the same value.
  t.IdentificacaoTomador.Tipo = tpPJdoMunicipio;
  t.IdentificacaoTomador.CpfCnpj = "99.888.777/0001-61";
  t.RazaoSocial = "Cliente";
  t.Contato.Email = "a@b.c";
  t.Endereco.Endereco = "Rua A";
  t.Endereco.Numero = "10";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CEP = "01310-100";
  t.Endereco.CodigoMunicipio = "3550308";
}

// The 1.00 document of PreencherSig("12"), by hand; {senha} is the password
// as the document escapes it.
constexpr const char* kGerarNota100 =
    "<GerarNota xmlns=\"urn:sigiss_ws\"><DescricaoRps><ccm>12345</ccm><cnpj>11222333000181</cnpj>"
    "<senha>{senha}</senha><crc></crc><crc_estado></crc_estado><servico>1401</servico><situacao>tp</situacao>"
    "<valor>100,0000</valor><base>100,0000</base><descricaoNF>Linha 1|Linha 2</descricaoNF>"
    "<tomador_tipo>3</tomador_tipo><tomador_cnpj>99888777000161</tomador_cnpj><tomador_email>a@b.c</tomador_email>"
    "<tomador_razao>Cliente</tomador_razao><tomador_fantasia></tomador_fantasia><tomador_endereco>Rua A"
    "</tomador_endereco><tomador_numero>10</tomador_numero><tomador_bairro>Centro</tomador_bairro>"
    "<tomador_CEP>01310100</tomador_CEP><tomador_cod_cidade>3550308</tomador_cod_cidade><rps_num>12</rps_num>"
    "<rps_serie>A</rps_serie><rps_tipo>1</rps_tipo><rps_dia>05</rps_dia><rps_mes>03</rps_mes><rps_ano>2024</rps_ano>"
    "<rps_substituido></rps_substituido><cod_outro_municipio>3550308</cod_outro_municipio>"
    "<retencao_iss>0,0000</retencao_iss><retencao_pis>2</retencao_pis><retencao_cofins>2</retencao_cofins>"
    "<retencao_csll>2</retencao_csll><pis>1,5000</pis><cofins>0,0000</cofins><inss>0,0000</inss><irrf>0,0000</irrf>"
    "<csll>0,0000</csll><dps_serv_mdprestacao>0</dps_serv_mdprestacao><dps_serv_mecafcomexp>00"
    "</dps_serv_mecafcomexp><dps_serv_mecafcomext>00</dps_serv_mecafcomext><dps_serv_vincprest>0"
    "</dps_serv_vincprest><dps_serv_movtempbens>0</dps_serv_movtempbens></DescricaoRps></GerarNota>";

// Wraps an answer the way an RPC-style server does. The name in resposta opens and closes the ns1
// element, and conteudo is pasted in as it stands, so the caller must pass well-formed XML that is
// already escaped.
std::string Soap(const std::string& resposta, const std::string& conteudo) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/"
         "soap/envelope/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:SOAP-ENC=\"http://"
         "schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body><ns1:" +
         resposta + " xmlns:ns1=\"urn:sigiss_ws\">" + conteudo + "</ns1:" + resposta +
         "></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
// One item of the answers' message list, with the server's decorations.
std::string Item(const std::string& id, const std::string& erro, const std::string& processo) {
  // The parameters run id, error, process, but the answer carries the process text before the
  // error text. The component takes the process text as the description and the error text as the
  // correction: Item("A123", "Falha", "Nota gerada") ends up as the alert A123=Nota gerada/Falha.
  return "<item xsi:type=\"tns:tcEstruturaDescricaoErros\"><id xsi:type=\"xsd:string\">" + id +
         "</id><DescricaoProcesso xsi:type=\"xsd:string\">" + processo +
         "</DescricaoProcesso><DescricaoErro xsi:type=\"xsd:string\">" + erro + "</DescricaoErro></item>";
}
// The array type declares a length of one, so this fits a single Item.
std::string Erros1(const std::string& itens) {
  return "<DescricaoErros xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"tns:tcEstruturaDescricaoErros[1]\">" +
         itens + "</DescricaoErros>";
}
// The answer to a send or a cancellation. After a send, the Nota value 900 becomes NumeroNota,
// autenticidade becomes Protocolo, and the link loses its escaping to read a.php?x=1&y=2. The
// default result 1 stands for success; the refused cases pass 0.
std::string RetornoNota(const std::string& resultado = "1") {
  return "<RetornoNota xsi:type=\"tns:tcRetornoNota\"><Resultado xsi:type=\"xsd:int\">" + resultado +
         "</Resultado><Nota xsi:type=\"xsd:int\">900</Nota><autenticidade xsi:type=\"xsd:string\">AB12CD"
         "</autenticidade><LinkImpressao xsi:type=\"xsd:string\">a.php?x=1&amp;y=2</LinkImpressao></RetornoNota>";
}

// Flattens the alerts into one string, each as code=description/correction and a semicolon, so
// that one comparison checks their number, order and texts. No alerts give an empty string, and an
// alert without a code starts with the equals sign.
std::string Alertas(const TNFSeWebserviceResponse& r) {
  std::string s;
  for (int i = 0; i < r.Alertas().Count(); ++i)
    s += r.Alertas()[i].Codigo + "=" + r.Alertas()[i].Descricao + "/" + r.Alertas()[i].Correcao + ";";
  return s;
}

// Fixture shared by the three versions. It points the component at the loopback double, sets the
// action prefix and the line-break mark, and gives the tests helpers for canned answers and for
// the password as it is written. Tests branch on V103() where the layouts part.
class NFSeSigISS : public NFSeOwn<TClasseSig> {
 protected:
  // The same path must appear in the routes, which are keyed as POST /sigiss, with a hash and the
  // action when one operation is meant.
  std::string Caminho() const override { return "/sigiss"; }
  void SetUp() override {
    NFSeOwn<TClasseSig>::SetUp();
    // A fatal assertion in the base SetUp only returns from that function. Without this check the
    // lines below would go on with a fixture that is half set up.
    if (::testing::Test::HasFatalFailure()) return;
    c_ = Componente(mock_->Url(Caminho()), {}, std::string("HomSoapAction=") + kAcao + "\n");
    // Has to be in place before a document is written, since the writer replaces this mark in the
    // service description: "Linha 1;Linha 2" becomes "Linha 1|Linha 2".
    c_->Configuracoes().WebServices().QuebradeLinha = ";";
  }
  // Delegates to the free function, so notes filled through the fixture and notes filled directly
  // in a test hold the same data.
  void Preencher(TNFSe& n, const std::string& rps) override { PreencherSig(n, rps); }
  std::vector<std::string> Segredos() const override {
    const std::string s = kWSSenha;
    // The password contains characters that XML escapes, so looking for its plain form alone would
    // miss a copy inside a document. The list therefore also holds the SenhaComoTexto form, the
    // form escaped once, and that form with its tags escaped again.
    return {s, SenhaComoTexto(s), dfe::texto::EscaparXml(s), dfe::EscaparTagsXml(dfe::texto::EscaparXml(s))};
  }
  bool V103() const { return std::string(GetParam().versao) == "1.03"; }
  // Wraps the content in the envelope and serves it with status 200 as text/xml. Cases that need
  // another status or body call Rota themselves.
  json Soap200(const std::string& resposta, const std::string& conteudo) const {
    return Rota(Soap(resposta, conteudo), 200, "text/xml");
  }
  std::string SenhaEscrita() {
    // The password as the document writes it: escaped once.
    TNFSe n;
    // Any number will do, because the password belongs to the configured issuer and not to the
    // note.
    PreencherSig(n, "1");
    const std::string d = Documento(n);
    // Seven is the length of the opening tag, so the index lands on the first character of the
    // value. The tag has to be present in the document.
    const size_t a = d.find("<senha>") + 7;
    return d.substr(a, d.find("</senha>") - a);
  }
};

// Checks the written document in two ways: 1.00 and 1.01 against the complete text, 1.03 by
// fragments that must or must not occur. A table of small changes to the same note then covers the
// optional and conditional fields.
TEST_P(NFSeSigISS, TheDocumentFollowsTheLayout) {
  TNFSe n;
  PreencherSig(n, "12");
  std::string alertas;
  const std::string d = Documento(n, &alertas);
  // The identifier is the RPS number padded with zeros to 14 digits, followed by the series: 12
  // and A give 00000000000012A. Documento fills it in on the note while writing.
  EXPECT_EQ(n.InfID.ID, "00000000000012A");
  // One RPS per call, also for a batch of the component.
  EXPECT_EQ(c_->Provider()->ConfigGeral().NumMaxRpsEnviar, 1);
  // The alerts below do report the password field as too long, so this makes sure that the message
  // names the field without quoting its value.
  EXPECT_EQ(alertas.find(kWSSenha), std::string::npos) << alertas;
  const std::string senha = SenhaEscrita();
  // A quotation mark in element text may be written raw or as an entity, and both are accepted by
  // bringing them to one form first. The ampersand and the less-than sign must be escaped exactly
  // once; a second pass would leave amp;amp; in the text and fail here.
  EXPECT_EQ(dfe::texto::Substituir(senha, "&quot;", "\""), "qv-S3nha&amp;&lt;\"x");
  if (!V103()) {
    // Compares the whole string, so tag order, empty tags and decimal places all count. The
    // password is put in from the document's own spelling, which was checked just above.
    EXPECT_EQ(d, dfe::texto::Substituir(kGerarNota100, "{senha}", senha));
    // Empty required fields are written and reported; a long password too.
    for (const char* a : {"crc", "tomador_fantasia", "rps_substituido(Numero do RPS Substituido) - Nenhum valor",
                          "senha(Senha) - Tamanho maior"})
      EXPECT_NE(alertas.find(a), std::string::npos) << a << ": " << alertas;
  } else {
    // Each fragment spans neighbouring tags, so it checks their order as well as their values; the
    // order between fragments is not compared. The rate has two places, 5,00, while the amounts
    // have four. The cpf tag holds QVUSUARIO here, whereas the query and cancellation of 1.03 send
    // qv-usuario.
    for (const char* parte : {"<cnpj>11222333000181</cnpj><cpf>QVUSUARIO</cpf><senha>",
                              "</senha><aliquota>5,00</aliquota><servico>1401</servico>",
                              "<base>100,0000</base><pis>1,5000</pis><retencao_pis>2</retencao_pis>",
                              "<retencao_csll>2</retencao_csll><cod_municipio_prestacao_servico>3550308"
                              "</cod_municipio_prestacao_servico><cod_pais_prestacao_servico>1058"
                              "</cod_pais_prestacao_servico><cod_municipio_incidencia>3550308"
                              "</cod_municipio_incidencia><descricaoNF>Linha 1|Linha 2</descricaoNF>",
                              "<tomador_razao>Cliente</tomador_razao><tomador_endereco>",
                              "<rps_ano>2024</rps_ano><rps_substituido></rps_substituido><dps_serv_mdprestacao>"})
      EXPECT_NE(d.find(parte), std::string::npos) << parte << "\n" << d;
    // Entries without angle brackets match any tag that contains them, so outro_municipio also
    // covers cod_outro_municipio. The cofins entry keeps its brackets because retencao_cofins
    // would otherwise match it.
    for (const char* falta : {"<crc>", "tomador_fantasia", "<irrf>", "<cofins>", "outro_municipio", "retencao_iss"})
      EXPECT_EQ(d.find(falta), std::string::npos) << falta;
  }

  // One variation of the note: the change to make, the texts that must and must not appear in the
  // document, and the identifier expected afterwards.
  struct TCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajuste;
    std::vector<std::string> contem, falta;
    const char* id;
  };
  // The long-number case shows that only the identifier is cut: rps_num keeps all 16 digits of
  // 1234567890123456, while the identifier takes the last 14 and the series, 34567890123456B. A
  // conjugated note swaps the RPS number and date for the service date in 1.00 and 1.01, but keeps
  // rps_num in 1.03. A bar in the description passes through unchanged even though the semicolon
  // is configured.
  const std::vector<TCaso> casos = {
      {"a conjugated note",
       [](TNFSe& x) { x.IdentificacaoRps.Tipo = trNFConjugada; },
       V103() ? std::vector<std::string>{"<rps_num>12</rps_num>"}
              : std::vector<std::string>{"<dia_prest_servico>05</dia_prest_servico><mes_prest_servico>03"
                                         "</mes_prest_servico><ano_prest_servico>2024</ano_prest_servico>"},
       V103() ? std::vector<std::string>{"prest_servico"} : std::vector<std::string>{"rps_num", "rps_dia"},
       "00000000000012A"},
      {"a number longer than the identifier",
       [](TNFSe& x) { x.IdentificacaoRps.Numero = "1234567890123456"; x.IdentificacaoRps.Serie = "B"; },
       {"<rps_num>1234567890123456</rps_num>"}, {}, "34567890123456B"},
      {"the default line-break mark", [](TNFSe& x) { x.Servico.Discriminacao = "Um|Dois"; },
       {"<descricaoNF>Um|Dois</descricaoNF>"}, {}, "00000000000012A"},
      {"optional amounts of zero left out", [](TNFSe& x) { x.Servico.Valores.AliquotaSN = 0; },
       {}, {"aliquota_simples", "id_sis_legado", "dps_serv_vservmoeda"}, "00000000000012A"},
      {"a foreign-trade amount with two places", [](TNFSe& x) { x.Servico.comExt.vServMoeda = 12.5; },
       {"<dps_serv_vservmoeda>12,50</dps_serv_vservmoeda>"}, {}, "00000000000012A"},
  };
  for (const auto& k : casos) {
    TNFSe x;
    PreencherSig(x, "12");
    // Runs after the common filling, so each case differs from the base note only in what its
    // function sets.
    k.ajuste(x);
    const std::string dx = Documento(x);
    for (const auto& s : k.contem) EXPECT_NE(dx.find(s), std::string::npos) << k.nome << ": " << s << "\n" << dx;
    for (const auto& s : k.falta) EXPECT_EQ(dx.find(s), std::string::npos) << k.nome << ": " << s;
    // Must come after Documento, which is what sets the identifier.
    EXPECT_EQ(x.InfID.ID, k.id) << k.nome;
  }
}

// Writes a note, reads it back and compares, which ties the writer to the reader. Values do not
// all return as they were set: the punctuation dropped in writing stays dropped, and line breaks
// come back as real ones.
TEST_P(NFSeSigISS, TheRpsReadsBackWithItsLineBreaks) {
  TNFSe n;
  PreencherSig(n, "12");
  // Without a value the crc tag is written empty, and reading it back would prove nothing.
  n.Prestador.crc = "CRC9";
  const std::string d = Documento(n);
  TNFSe r;
  // Starts as the other kind, so the check for txmlRPS passes only if LerXML sets it.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(d, r, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(r.Servico.Discriminacao, "Linha 1\r\nLinha 2");
  EXPECT_EQ(r.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(r.IdentificacaoRps.Serie, "A");
  EXPECT_EQ((r.DataEmissaoRps), (dfe::EncodeDateTime(2024, 3, 5)));
  // The point of 14.01 is lost in writing and the reader does not put it back.
  EXPECT_EQ(r.Servico.ItemListaServico, "1401");
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorServicos, 100);
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.Tipo, tpPJdoMunicipio);
  EXPECT_EQ(r.Tomador.Endereco.CEP, "01310100");
  EXPECT_EQ(r.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "12345");
  // The 1.03 document has no crc tag, so there is nothing to read back.
  if (!V103()) EXPECT_EQ(r.Prestador.crc, "CRC9");
  // The reader looks for valor_pis, which the writer does not write.
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorPis, 0);
  // The RPS's day, month and year go through the date conversion: a
  // two-digit year is this century's; a date that does not convert is today.
  const std::string data = "<rps_dia>05</rps_dia><rps_mes>03</rps_mes><rps_ano>2024</rps_ano>";
  // The replacements below do nothing if this text is not found. Without this guard, a change in
  // the writer would leave both reads working on the original date.
  ASSERT_NE(d.find(data), std::string::npos) << d;
  TNFSe curto;
  // Covers a day and month of one digit along with the short year: 5, 3 and 25 give 5 March 2025.
  ASSERT_TRUE(c_->Provider()->LerXML(dfe::texto::Substituir(d, data, "<rps_dia>5</rps_dia><rps_mes>3</rps_mes><rps_ano>25</rps_ano>"),
                                     curto, tipo, tratado));
  EXPECT_EQ((curto.DataEmissaoRps), (dfe::EncodeDateTime(2025, 3, 5)));
  TNFSe ruim;
  // 31 February has three well-formed numbers but is no calendar day, so the conversion is what
  // fails.
  ASSERT_TRUE(c_->Provider()->LerXML(dfe::texto::Substituir(d, data, "<rps_dia>31</rps_dia><rps_mes>02</rps_mes><rps_ano>2024</rps_ano>"),
                                     ruim, tipo, tratado));
  EXPECT_EQ((ruim.DataEmissaoRps), (quinvo::DateOf(quinvo::NowLocal())));
}

// Feeds the reader hand-made answers: the note as 1.00 and 1.01 return it, in four combinations of
// status and retained tax, then the 1.03 mirror, and last the choice between the two kinds when a
// document could be both.
TEST_P(NFSeSigISS, TheQueriedNoteAndTheMirrorRead) {
  const std::string base =
      "<ConsultarNotaPrestadorResponse><DadosNota><nota>900</nota><autenticidade>AB12</autenticidade>"
      "<dt_conversao>2024-03-05 14:30:15</dt_conversao><emissao_rps>05-Mar-2024</emissao_rps>"
      "<LinkImpressao>a.php?x=1&amp;amp;y=2</LinkImpressao><OpcaoSimples>NAO</OpcaoSimples><valor>1.500,00</valor>"
      "<aliquota_atividade>5,00</aliquota_atividade><iss>75,00</iss><descricao>Um|Dois</descricao>"
      "<razao_tomador>Cliente</razao_tomador>{status}{retido}</DadosNota></ConsultarNotaPrestadorResponse>";
  // The two tags to insert and what they must give. The retained amount is also used below to work
  // out the expected net value.
  struct TCaso {
    const char *status, *retido;
    TStatusNFSe situacao;
    TnfseSituacaoTributaria issRetido;
    double valorRetido;
  };
  // ISSRetido holds either a word or an amount. NAO means nothing is retained, SIM means retained
  // with no amount known, and a number means retained with that amount. For the status, both the
  // word Cancelada and the code 2 mean cancelled.
  const TCaso casos[] = {
      {"<StatusNFe>Cancelada</StatusNFe>", "<ISSRetido>NAO</ISSRetido>", snCancelado, stNormal, 0},
      {"<StatusNFe>2</StatusNFe>", "<ISSRetido>12,50</ISSRetido>", snCancelado, stRetencao, 12.5},
      {"<StatusNFe>1</StatusNFe>", "<ISSRetido>SIM</ISSRetido>", snNormal, stRetencao, 0},
      // A point as the separator keeps the retained amount too.
      {"<StatusNFe>1</StatusNFe>", "<ISSRetido>12.50</ISSRetido>", snNormal, stRetencao, 12.5},
  };
  for (const auto& k : casos) {
    std::string x = dfe::texto::Substituir(base, "{status}", k.status);
    x = dfe::texto::Substituir(x, "{retido}", k.retido);
    TNFSe n;
    // Set to the RPS kind beforehand so that the check for txmlNFSe shows the reader's own
    // decision.
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(x, n, tipo, tratado)) << k.status;
    EXPECT_EQ(tipo, txmlNFSe);
    EXPECT_EQ(n.SituacaoNfse, k.situacao) << k.status;
    EXPECT_EQ(n.Servico.Valores.IssRetido, k.issRetido) << k.retido;
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, k.valorRetido) << k.retido;
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(n.CodigoVerificacao, "AB12");
    // The issue date comes from dt_conversao with its time, and the RPS date from emissao_rps,
    // which is written with an English month name, 05-Mar-2024.
    EXPECT_EQ((n.DataEmissao), (dfe::EncodeDateTime(2024, 3, 5, 14, 30, 15)));
    EXPECT_EQ((n.DataEmissaoRps), (dfe::EncodeDateTime(2024, 3, 5)));
    // The ampersand is escaped twice in the answer, and both layers must be gone for the link to
    // work.
    EXPECT_EQ(n.Link, "a.php?x=1&y=2");
    EXPECT_EQ(n.OptanteSimplesNacional, snNao);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1500);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 75);
    // The answer has no net value, so the reader derives it: 1500 less 12.5 retained is 1487.5.
    // With SIM the retained amount is 0 and the net value stays 1500.
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 1500 - k.valorRetido);
    EXPECT_EQ(n.Servico.Discriminacao, "Um\r\nDois");
  }

  // The 1.03 mirror; with "Nota" in it too, it is a note.
  const std::string espelho =
      "<EspelhoNfse><Nfse><IdentificacaoNfse><Numero>77</Numero><CodigoVerificacao>CV7</CodigoVerificacao>"
      "<DataEmissao>2024-03-05T10:00:00</DataEmissao><StatusNfse>1</StatusNfse></IdentificacaoNfse><DadosNfse>"
      "<ValorServicos>200.00</ValorServicos><ValorLiquidoNfse>190.00</ValorLiquidoNfse><IssRetido>false</IssRetido>"
      "<TomadorRazaoSocial>Tomador</TomadorRazaoSocial><OptanteSimplesNacional>true</OptanteSimplesNacional>"
      "<Observacoes>A|B</Observacoes></DadosNfse></Nfse></EspelhoNfse>";
  TNFSe e;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(espelho, e, tipo, tratado));
  EXPECT_EQ(tipo, txmlEspelho);
  EXPECT_EQ(e.Numero, "77");
  EXPECT_EQ(e.SituacaoNfse, snNormal);
  EXPECT_EQ((e.DataEmissao), (dfe::EncodeDateTime(2024, 3, 5, 10)));
  EXPECT_DOUBLE_EQ(e.Servico.Valores.ValorServicos, 200);
  // The net value is taken from its own tag here: 190 is kept although the services are 200 and
  // nothing is retained.
  EXPECT_DOUBLE_EQ(e.Servico.Valores.ValorLiquidoNfse, 190);
  EXPECT_EQ(e.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(e.Tomador.NomeFantasia, "Tomador");
  EXPECT_EQ(e.OptanteSimplesNacional, snSim);
  EXPECT_EQ(e.OutrasInformacoes, "A\r\nB");
  TNFSe ambos;
  // Empty elements are enough, because the kind is decided by which names occur in the text and
  // not by their content.
  ASSERT_TRUE(c_->Provider()->LerXML("<r><Nota/><EspelhoNfse/></r>", ambos, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  // An empty text raises an exception instead of returning false.
  EXPECT_THROW(c_->Provider()->LerXML("", ambos, tipo, tratado), std::exception);
}

TEST_P(NFSeSigISS, TheVersionRowGivesItsClassName) {
  // The last row, for instance, expects TFiscNFSeProviderSigISS103, the class whose namespace
  // constant the cancellation and query checks use.
  EXPECT_EQ(c_->Provider()->NomeClasse(), std::string("TFiscNFSeProvider") + GetParam().nome);
}

// Checks the reading tables of the three document kinds field by field. For each kind it builds
// one document holding all the listed tags, reads it once and asks each getter for its value.
TEST_P(NFSeSigISS, EachFieldOfTheReadDocumentsLandsInItsMember) {
  // Every text field gets "x" and its tag, every amount "1.234,5"; the
  // members are those of the layout's reading tables.
  using TTexto = std::function<std::string(const TNFSe&)>;
  using TNumero = std::function<double(const TNFSe&)>;
  // A document kind as its opening and closing wrapper plus the tags to place between them. Each
  // tag is paired with a function that fetches the member where its value must land.
  struct TDocumento {
    const char *abre, *fecha;
    std::vector<std::pair<const char*, TTexto>> textos;
    std::vector<std::pair<const char*, TNumero>> numeros;
  };
  // Similar tags land in different members depending on the document. The base tag goes to
  // Servico.Valores in the RPS but to ValoresNfse in the queried note. The rate goes to
  // Servico.Valores in the queried note but to ValoresNfse in the mirror.
  const std::vector<TDocumento> documentos = {
      {"<GerarNota><DescricaoRps>", "</DescricaoRps></GerarNota>",
       {{"crc_estado", [](const TNFSe& n) { return n.Prestador.crc_estado; }},
        {"cnpj", [](const TNFSe& n) { return n.Prestador.IdentificacaoPrestador.CpfCnpj; }},
        {"xnbs", [](const TNFSe& n) { return n.infNFSe.xNBS; }},
        {"cod_outro_municipio", [](const TNFSe& n) { return n.Servico.CodigoMunicipio; }},
        {"tomador_ie", [](const TNFSe& n) { return n.Tomador.IdentificacaoTomador.InscricaoEstadual; }},
        {"tomador_im", [](const TNFSe& n) { return n.Tomador.IdentificacaoTomador.InscricaoMunicipal; }},
        {"tomador_email", [](const TNFSe& n) { return n.Tomador.Contato.Email; }},
        {"tomador_fone", [](const TNFSe& n) { return n.Tomador.Contato.Telefone; }},
        {"tomador_fantasia", [](const TNFSe& n) { return n.Tomador.NomeFantasia; }},
        {"tomador_complemento", [](const TNFSe& n) { return n.Tomador.Endereco.Complemento; }},
        {"dps_serv_cnbs", [](const TNFSe& n) { return n.Servico.CodigoNBS; }}},
       {{"aliquota_simples", [](const TNFSe& n) { return n.Servico.Valores.AliquotaSN; }},
        {"base", [](const TNFSe& n) { return n.Servico.Valores.BaseCalculo; }},
        {"valor_inss", [](const TNFSe& n) { return n.Servico.Valores.ValorInss; }},
        {"valor_ir", [](const TNFSe& n) { return n.Servico.Valores.ValorIr; }},
        {"valor_pis", [](const TNFSe& n) { return n.Servico.Valores.ValorPis; }},
        {"valor_cofins", [](const TNFSe& n) { return n.Servico.Valores.ValorCofins; }},
        {"valor_csll", [](const TNFSe& n) { return n.Servico.Valores.ValorCsll; }}}},
      {"<ConsultarNotaPrestadorResponse><DadosNota>", "</DadosNota></ConsultarNotaPrestadorResponse>",
       {{"servico", [](const TNFSe& n) { return n.Servico.ItemListaServico; }},
        {"prestador_razao", [](const TNFSe& n) { return n.Prestador.RazaoSocial; }},
        {"prestador_complemento", [](const TNFSe& n) { return n.Prestador.Endereco.Complemento; }},
        {"prestador_cidade", [](const TNFSe& n) { return n.Prestador.Endereco.xMunicipio; }},
        {"prestador_estado", [](const TNFSe& n) { return n.Prestador.Endereco.UF; }},
        {"prestador_cep", [](const TNFSe& n) { return n.Prestador.Endereco.CEP; }},
        {"prestador_email", [](const TNFSe& n) { return n.Prestador.Contato.Email; }},
        {"cnpj_tomador", [](const TNFSe& n) { return n.Tomador.IdentificacaoTomador.CpfCnpj; }},
        {"numero_tomador", [](const TNFSe& n) { return n.Tomador.Endereco.Numero; }},
        {"bairro_tomador", [](const TNFSe& n) { return n.Tomador.Endereco.Bairro; }},
        {"cidade_tomador", [](const TNFSe& n) { return n.Tomador.Endereco.xMunicipio; }},
        {"estado_tomador", [](const TNFSe& n) { return n.Tomador.Endereco.UF; }},
        {"email_tomador", [](const TNFSe& n) { return n.Tomador.Contato.Email; }}},
       {{"base", [](const TNFSe& n) { return n.ValoresNfse.BaseCalculo; }},
        {"aliquota_atividade", [](const TNFSe& n) { return n.Servico.Valores.Aliquota; }},
        {"iss", [](const TNFSe& n) { return n.Servico.Valores.ValorIss; }}}},
      {"<EspelhoNfse><Nfse><DadosNfse>", "</DadosNfse></Nfse></EspelhoNfse>",
       {{"PrestadorNomeFantasia", [](const TNFSe& n) { return n.Prestador.NomeFantasia; }},
        {"PrestadorInscricaoMunicipal",
         [](const TNFSe& n) { return n.Prestador.IdentificacaoPrestador.InscricaoMunicipal; }},
        {"PrestadorCnpj", [](const TNFSe& n) { return n.Prestador.IdentificacaoPrestador.CpfCnpj; }},
        {"PrestadorInscricaoEstadual",
         [](const TNFSe& n) { return n.Prestador.IdentificacaoPrestador.InscricaoEstadual; }},
        {"PrestadorNumero", [](const TNFSe& n) { return n.Prestador.Endereco.Numero; }},
        {"PrestadorUf", [](const TNFSe& n) { return n.Prestador.Endereco.UF; }},
        {"Discriminacao", [](const TNFSe& n) { return n.Servico.Discriminacao; }},
        {"TomadorInscricaoEstadual", [](const TNFSe& n) { return n.Tomador.IdentificacaoTomador.InscricaoEstadual; }},
        {"TomadorComplemento", [](const TNFSe& n) { return n.Tomador.Endereco.Complemento; }},
        {"TomadorCep", [](const TNFSe& n) { return n.Tomador.Endereco.CEP; }},
        {"TomadorUf", [](const TNFSe& n) { return n.Tomador.Endereco.UF; }}},
       {{"BaseCalculo", [](const TNFSe& n) { return n.Servico.Valores.BaseCalculo; }},
        {"Aliquota", [](const TNFSe& n) { return n.ValoresNfse.Aliquota; }},
        {"ValorIss", [](const TNFSe& n) { return n.Servico.Valores.ValorIss; }},
        {"ValorIr", [](const TNFSe& n) { return n.Servico.Valores.ValorIr; }},
        {"ValorCsll", [](const TNFSe& n) { return n.Servico.Valores.ValorCsll; }},
        {"ValorInss", [](const TNFSe& n) { return n.Servico.Valores.ValorInss; }}}},
  };
  for (const auto& d : documentos) {
    std::string x = d.abre;
    // Each text differs from the others, such as xcnpj for cnpj, so a value that lands in the
    // wrong member shows up with the name of the tag it came from.
    for (const auto& [tag, lido] : d.textos) x += std::string("<") + tag + ">x" + tag + "</" + tag + ">";
    // In this form the point separates thousands and the comma the decimals, so every amount must
    // read as 1234.5.
    for (const auto& [tag, lido] : d.numeros) x += std::string("<") + tag + ">1.234,5</" + tag + ">";
    x += d.fecha;
    TNFSe n;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(x, n, tipo, tratado)) << x;
    for (const auto& [tag, lido] : d.textos) EXPECT_EQ(lido(n), std::string("x") + tag) << d.abre << tag;
    for (const auto& [tag, lido] : d.numeros) EXPECT_DOUBLE_EQ(lido(n), 1234.5) << d.abre << tag;
  }
}

// Runs the three operations in the order a user would: send, query the note by number, cancel it.
// The results are checked as each call returns, and the request bodies that the double recorded
// are compared at the end.
TEST_P(NFSeSigISS, SendQueryAndCancel) {
  const std::string rota = "POST /sigiss#" + std::string(kAcao);
  // The 1.03 service has its own name for the query; sending and cancelling keep the same names in
  // all versions.
  const std::string consulta = V103() ? "#ConsultarNfseServicoPrestado" : "#ConsultarNotaPrestador";
  // Two layouts with the same content, note 900 with code AB12CD for RPS 7, so that the checks
  // after the query need no branch.
  const std::string nota =
      V103() ? "<RetornoNota><EspelhoNfse><Nfse><IdentificacaoNfse><Numero>900</Numero><CodigoVerificacao>AB12CD"
               "</CodigoVerificacao><StatusNfse>1</StatusNfse><LinkImpressao>a.php?x=1&amp;y=2</LinkImpressao>"
               "</IdentificacaoNfse><DadosNfse><RpsNumero>7</RpsNumero><ValorServicos>100.00</ValorServicos>"
               "</DadosNfse></Nfse></EspelhoNfse></RetornoNota>"
             : "<DadosNota xsi:type=\"tns:tcDadosNota\"><nota>900</nota><num_rps>7</num_rps><autenticidade>AB12CD"
               "</autenticidade><StatusNFe>1</StatusNFe><LinkImpressao>a.php?x=1&amp;y=2</LinkImpressao>"
               "</DadosNota>";
  // The query route is used twice, once by the explicit query and once by the component itself
  // after the cancellation.
  mock_->Cenario({{rota + "#GerarNota", Soap200("GerarNotaResponse", RetornoNota() + Erros1(Item("A123", "Falha", "Nota gerada")))},
                  {rota + consulta, Soap200("ConsultarNotaResponse", nota)},
                  {rota + "#CancelarNota", Soap200("CancelarNotaResponse", RetornoNota() + Erros1(Item("", "Sem erros", "Cancelada")))}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.Protocolo, "AB12CD");
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_EQ(e.Situacao, "1");
  EXPECT_EQ(e.Link, "a.php?x=1&y=2");
  // With result 1 an item in the error list is reported as an alert and leaves the send
  // successful.
  EXPECT_EQ(Alertas(e), "A123=Nota gerada/Falha;");

  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  i.NumeroIniNFSe = "900";
  c_->ConsultarNFSeGenerico(i);
  const auto& q = c_->WebService().ConsultaNFSe;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  EXPECT_EQ(q.NumeroNota, "900");
  EXPECT_EQ(q.CodigoVerificacao, "AB12CD");
  EXPECT_EQ(q.Link, "a.php?x=1&y=2");
  EXPECT_EQ(q.NumeroRps, "7");
  // The queried note is loaded into the component's list under the RPS number from the answer, 7,
  // which is not the note number 900.
  TNotaFiscal* achada = c_->NotasFiscais().FindByRps("7");
  ASSERT_NE(achada, nullptr);
  EXPECT_EQ(achada->NFSe().Numero, "900");

  TInfCancelamento canc;
  canc.NumeroNFSe = "900";
  canc.CodCancelamento = "2";
  // The angle brackets and the trailing blank are there to be followed into the request: 1.00 and
  // 1.01 write the brackets as entities and keep the blank. The 1.03 request carries no reason
  // text.
  canc.MotCancelamento = "Erro <de> digitacao ";
  canc.email = "a@b.c";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << Erros(k);
  // Stays empty although the answer holds an authenticity code; only the send turns that code into
  // a protocol.
  EXPECT_EQ(k.Protocolo, "");
  EXPECT_EQ(Alertas(k), "=Cancelada/Sem erros;");

  // The component queries the note after cancelling it.
  const auto pedidos = mock_->Pedidos();
  // Send, query, cancellation and the automatic query make four. The count is asserted fatally
  // because the lines below index into the list.
  ASSERT_EQ(pedidos.size(), 4u);
  EXPECT_EQ(pedidos[3]["action"], std::string(kAcao) + consulta);
  const char* acoes[] = {"#GerarNota", consulta.c_str(), "#CancelarNota"};
  // Covers the first three requests; the action of the fourth was checked just above.
  for (size_t p = 0; p < 3; ++p) {
    EXPECT_EQ(pedidos[p]["action"], std::string(kAcao) + acoes[p]);
    const std::string corpo = pedidos[p]["body"];
    for (const std::string& ns : {std::string("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""),
                                  std::string("xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""),
                                  "xmlns:urn=\"" + std::string(kAcao) + "\""})
      EXPECT_NE(corpo.find(ns), std::string::npos) << ns << "\n" << corpo;
  }
  const std::string envio = pedidos[0]["body"], cq = pedidos[1]["body"], cc = pedidos[2]["body"];
  // The send uses this namespace in every version, 1.03 included. Only the query and the
  // cancellation of 1.03 move to kNameSpace103.
  EXPECT_NE(envio.find("<GerarNota xmlns=\"urn:sigiss_ws\"><DescricaoRps><ccm>12345</ccm>"), std::string::npos) << envio;
  // The password must appear in these two requests escaped once, like the other values of the
  // body.
  const std::string s = dfe::texto::EscaparXml(kWSSenha);
  if (V103()) {
    const std::string ns = TFiscNFSeProviderSigISS103::kNameSpace103;
    EXPECT_NE(cq.find("<ConsultarNfseServicoPrestado xmlns=\"" + ns + "\"><ConsultarNfseServicoPrestadoEnvio><ccm>12345"
                      "</ccm><cnpj>11222333000181</cnpj><cpf>qv-usuario</cpf><senha>" + s +
                      "</senha><numero_nfse>900</numero_nfse></ConsultarNfseServicoPrestadoEnvio>"
                      "</ConsultarNfseServicoPrestado>"),
              std::string::npos) << cq;
    EXPECT_NE(cc.find("<CancelarNota xmlns=\"" + ns + "\"><DescricaoCancelaNota><ccm>12345</ccm><cnpj>11222333000181"
                      "</cnpj><cpf>qv-usuario</cpf><senha>" + s + "</senha><nota>900</nota><cod_cancelamento>2"
                      "</cod_cancelamento><email>a@b.c</email></DescricaoCancelaNota></CancelarNota>"),
              std::string::npos) << cc;
  } else {
    // The issuer's data is the same for the query and the cancellation of 1.00 and 1.01; only the
    // element around it changes.
    const std::string dados = "<ccm>12345</ccm><cnpj>11222333000181</cnpj><senha>" + s + "</senha>";
    EXPECT_NE(cq.find("<ConsultarNotaPrestador xmlns=\"urn:sigiss_ws\"><DadosPrestador>" + dados +
                      "</DadosPrestador><Nota>900</Nota></ConsultarNotaPrestador>"),
              std::string::npos) << cq;
    const std::string motivo = "<nota>900</nota><cMotivo>2</cMotivo><xMotivo>Erro &lt;de&gt; digitacao </xMotivo>"
                               "<email>a@b.c</email>";
    // In 1.01 the issuer's data and the cancellation go into two sibling elements, while 1.00 puts
    // everything into a single DadosCancelaNota.
    const std::string esperado =
        std::string(GetParam().versao) == "1.01"
            ? "<CancelarNota xmlns=\"urn:sigiss_ws\"><DadosPrestador>" + dados + "</DadosPrestador><DescricaoCancelaNota>" +
                  motivo + "</DescricaoCancelaNota></CancelarNota>"
            : "<CancelarNota xmlns=\"urn:sigiss_ws\"><DadosCancelaNota>" + dados + motivo +
                  "</DadosCancelaNota></CancelarNota>";
    EXPECT_NE(cc.find(esperado), std::string::npos) << cc;
  }
}

TEST_P(NFSeSigISS, AQueryAnswerWithoutTheNoteData) {
  // 1.00 and 1.01 load the whole answer into a new note; 1.03 loads nothing
  // without DadosNfse.
  const std::string consulta = V103() ? "#ConsultarNfseServicoPrestado" : "#ConsultarNotaPrestador";
  mock_->Cenario({{"POST /sigiss#" + std::string(kAcao) + consulta,
                   Soap200("ConsultarNotaResponse",
                           V103() ? "<RetornoNota><EspelhoNfse><Nfse><IdentificacaoNfse><Numero>900</Numero>"
                                    "</IdentificacaoNfse></Nfse></EspelhoNfse></RetornoNota>"
                                  : "<nota>900</nota>" + Erros1(Item("A1", "Sem erros", "Consulta")))}});
  // Starts from an empty list, so that the counts below reflect only what the query loads.
  c_->NotasFiscais().Clear();
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  i.NumeroIniNFSe = "900";
  c_->ConsultarNFSeGenerico(i);
  const auto& q = c_->WebService().ConsultaNFSe;
  EXPECT_TRUE(q.Sucesso) << Erros(q);
  if (V103()) {
    // The number still reaches the response even though no note is added to the list.
    EXPECT_EQ(q.NumeroNota, "900");
    EXPECT_EQ(c_->NotasFiscais().Count(), 0);
  } else {
    ASSERT_EQ(c_->NotasFiscais().Count(), 1);
    EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "900");
    EXPECT_EQ(q.NumeroRps, "");
  }
}

// Goes through the checks made before a request leaves, filling in one missing value at a time so
// that the next check is reached. The number of requests recorded at the end shows that the
// refused calls never got to the server.
TEST_P(NFSeSigISS, ChecksStopBeforeAnythingIsSent) {
  // Gives no action after the path, so that whatever operation does get through receives a valid
  // answer and shows up in the count.
  mock_->Cenario({{"POST /sigiss", Soap200("R", RetornoNota())}});
  // Two notes exceed the limit of one RPS per call. Only the four characters of the code are
  // compared, not the message.
  EXPECT_EQ(Erros(Enviar(2)).substr(0, 4), "X003");
  TInfConsultaNFSe i;
  i.tpConsulta = tcPorNumero;
  c_->ConsultarNFSeGenerico(i);
  EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X108=Número da NFSe não informado.;");
  // Another kind of query is the own layout's refusal.
  i.tpConsulta = tcPorPeriodo;
  i.NumeroIniNFSe = "900";
  // An unsupported kind of query is thrown as an exception, unlike the missing values, which are
  // collected as errors in the response. Reaching the line after the call means that nothing was
  // thrown.
  try {
    c_->ConsultarNFSeGenerico(i);
    ADD_FAILURE() << "no refusal";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Serviço Preparar Consulta NFSe por Faixa não implementado para este provedor.");
  }

  TInfCancelamento canc;
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X108=Número da NFSe não informado.;");
  // The number is checked before the cancellation code, so with the number given the next refusal
  // is X109.
  canc.NumeroNFSe = "900";
  c_->CancelarNFSe(canc);
  EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X109=Código de Cancelamento não informado.;");
  canc.CodCancelamento = "2";
  // With number and code present, only the reason is still missing. Here the versions part: 1.03
  // sends the cancellation, and the others stop with X110.
  c_->CancelarNFSe(canc);
  size_t enviados = 0;
  if (V103()) {
    // 1.03 sends no reason text.
    EXPECT_TRUE(c_->WebService().CancelaNFSe.Sucesso) << Erros(c_->WebService().CancelaNFSe);
    enviados = 1;
    // A reference into the live configuration, so the changes apply to the next calls and have to
    // be undone at the end of the branch.
    auto& em = c_->Configuracoes().Geral().Emitente;
    em.WSUser.clear();
    em.WSSenha.clear();
    // The note number 900 is still set from the earlier query; only the kind goes back to one that
    // is supported.
    i.tpConsulta = tcPorNumero;
    c_->ConsultarNFSeGenerico(i);
    EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X119=Emitente.WSUser não informado.;");
    // The user is checked before the password, so it has to be back for the second message to
    // appear.
    em.WSUser = kWSUser;
    c_->ConsultarNFSeGenerico(i);
    EXPECT_EQ(Erros(c_->WebService().ConsultaNFSe), "X120=Emitente.WSSenha não informada.;");
    // Blanks are a value: the query goes, with the values trimmed.
    em.WSUser = em.WSSenha = "  ";
    // Counted beforehand because the cancellation above, and the query that follows it, are
    // already in the list.
    const size_t antes = mock_->Pedidos().size();
    c_->ConsultarNFSeGenerico(i);
    const std::string erros = Erros(c_->WebService().ConsultaNFSe);
    EXPECT_EQ(erros.find("X119"), std::string::npos) << erros;
    EXPECT_EQ(erros.find("X120"), std::string::npos) << erros;
    const auto pedidos = mock_->Pedidos();
    ASSERT_EQ(pedidos.size(), antes + 1);
    // An element holding the two blanks untouched would contain this text; after trimming, the
    // tags stand next to each other.
    EXPECT_EQ(pedidos.back()["body"].get<std::string>().find(">  <"), std::string::npos);
    em.WSUser = kWSUser;
    em.WSSenha = kWSSenha;
  } else {
    EXPECT_EQ(Erros(c_->WebService().CancelaNFSe), "X110=Motivo do Cancelamento não informado.;");
  }
  // Only the component's query after a cancellation reaches the server.
  size_t chamadas = 0;
  // Queries are left out by their action name, which covers the automatic one and the one with
  // blank credentials. What remains is the single cancellation of 1.03, or nothing in the other
  // versions.
  for (const json& p : mock_->Pedidos())
    if (p["action"].get<std::string>().find("Consultar") == std::string::npos) ++chamadas;
  EXPECT_EQ(chamadas, enviados);
}

// Sends one note per case against a fixed answer and checks how the answer is sorted into success,
// errors and alerts. It also covers answers that are no SigISS message at all: an empty body, a
// fault and an HTML page.
TEST_P(NFSeSigISS, CannedAnswers) {
  // The route holds the complete answer, including status and content type. An empty erros
  // together with a false sucesso means that some error is expected but its full text is not
  // compared.
  struct TCaso {
    const char* nome;
    json rota;
    bool sucesso;
    std::string erros, alertas;
  };
  // An item becomes an error or an alert by its content as well as by the result. A refusal with
  // process text gives an error made of the code and that text, E10=Emissão. Without process text
  // the item is dropped and the send counts as a success. With result 1, a text such as
  // "Processado com sucesso" ends up among the alerts.
  const std::vector<TCaso> casos = {
      {"success", Soap200("GerarNotaResponse", RetornoNota()), true, "", ""},
      {"a refused note", Soap200("GerarNotaResponse", RetornoNota("0") + Erros1(Item("E10", "CNPJ inválido", "Emissão"))),
       false, "E10=Emissão;", ""},
      {"an error without process text is neither",
       Soap200("GerarNotaResponse", RetornoNota("0") + Erros1(Item("E11", "Falha", ""))), true, "", ""},
      {"a success text is no error",
       Soap200("GerarNotaResponse", RetornoNota() + Erros1(Item("E12", "Processado com sucesso", "Nota"))), true, "",
       "E12=Nota/Processado com sucesso;"},
      {"an empty body", Rota("", 200, "text/xml"), false, "", ""},
      {"a SOAP fault",
       Rota("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
            "<faultcode>soap:Server</faultcode><faultstring>Senha inválida</faultstring></soap:Fault></soap:Body>"
            "</soap:Envelope>",
            500, "text/xml"),
       false, "", ""},
      {"an HTML page", Rota("<html><body>Erro interno</body></html>", 500, "text/html"), false, "", ""},
  };
  for (const auto& k : casos) {
    // Replaces the previous scenario. All the cases share one component, so errors or alerts left
    // over from an earlier send would show up in the next comparison.
    mock_->Cenario({{"POST /sigiss", k.rota}});
    const auto& e = Enviar(1);
    EXPECT_EQ(e.Sucesso, k.sucesso) << k.nome << ": " << Erros(e);
    // The full text is compared when the case gives one or expects success, where it must be
    // empty. Otherwise at least one error has to be present.
    if (!k.erros.empty() || k.sucesso) EXPECT_EQ(Erros(e), k.erros) << k.nome;
    else EXPECT_GT(e.Erros().Count(), 0) << k.nome;
    // These two checks are chosen by the name of the case, so renaming a row in the table without
    // changing it here would silently skip the check.
    if (std::string(k.nome) == "an empty body") EXPECT_NE(Erros(e).find("XML vazio"), std::string::npos) << Erros(e);
    if (std::string(k.nome) == "a SOAP fault") EXPECT_NE(Erros(e).find("Senha inválida"), std::string::npos) << Erros(e);
    EXPECT_EQ(Alertas(e), k.alertas) << k.nome;
  }
}

TEST_P(NFSeSigISS, NoFileLeftHoldsACredential) {
  mock_->Cenario({{"POST /sigiss", Soap200("GerarNotaResponse", RetornoNota())}});
  ASSERT_TRUE(Enviar(1).Sucesso);
  // Called by hand so that the fixture has finished before its files are searched. The framework
  // calls it again after the test body, so it has to put up with running twice.
  TearDown();
  // Searches for every form listed in Segredos, since a stored request holds the password escaped
  // and not as it was configured.
  ExpectNoFileHolds(saida_, Segredos());
}

// Runs each test once per version. The lambda builds the instance name from nome, which must be
// unique and hold only letters, digits or underscores to be accepted as a test name.
INSTANTIATE_TEST_SUITE_P(SigISS, NFSeSigISS,
                         ::testing::Values(TClasseSig{"SigISS", "SigISS", "1.00"},
                                           TClasseSig{"SigISS101", "SigISS", "1.01"},
                                           TClasseSig{"SigISS103", "SigISS", "1.03"}),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::nfse
