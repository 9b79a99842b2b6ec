// São Paulo's own layout against the loopback double: the signed texts of an
// RPS and of a cancellation (checked with openssl), the batch and the query
// documents, the escaped MensagemXML of the SOAP call, the answers read back
// into the component. Leaves test-output/nfse-providers/isssaopaulo/
// (requests/ with the component's copies, mock-log.jsonl).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/issSaoPaulo.h"
#include "nfse/providers/own_layout_signed_text.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/testing/reference_data.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using nlohmann::json;

// Used in two roles. It is the xmlns of the request roots and of the answers built here, and it is
// also the front part of the SOAPAction, as in kNs + "/ws/envioLoteRPS". Changing it shifts both
// expectations together.
constexpr const char* kNs = "http://www.prefeitura.sp.gov.br/nfe";
constexpr const char* kWSUser = "qv-usuario";
// Each value carries "&", "<" and a quote, characters that XML has to escape. The batch test
// searches the files of its case for this value and the three below it. kWSUser is not part of
// that search.
constexpr const char* kWSSenha = "qv-S3nha&<\"x";
constexpr const char* kWSChaveAcesso = "qv-Chave&<\"x";
constexpr const char* kWSChaveAutoriz = "qv-Autoriz&<\"x";
constexpr const char* kWSFraseSecr = "qv-Frase&<\"x";

// Root of what the class leaves behind. QUINVO_TEST_OUTPUT wins when it is set, otherwise the tree
// goes under /tmp. The per-test folders and the copies made in TearDown both hang from this path,
// so they move together.
fs::path SaidaSP() {
  const char* out = std::getenv("QUINVO_TEST_OUTPUT");
  return fs::path(out ? out : "/tmp/quinvo-test-output") / "nfse-providers" / "isssaopaulo";
}

// Runs a shell command with stderr merged into stdout and folds the outcome into one string that a
// test can compare. Exit status zero gives "OK" and drops the output, anything else gives "rc N: "
// plus the output, and a pipe that can't be opened gives an empty string, which also differs from
// "OK".
std::string Rodar(const std::string& cmd) {
  std::string out;
  if (FILE* f = ::popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) out += buf;
    // pclose returns the wait status, not the bare exit code. A tool that exits with 1 therefore
    // shows up as "rc 256" on Linux.
    const int rc = ::pclose(f);
    if (rc != 0) out = "rc " + std::to_string(rc) + ": " + out;
    else out = "OK";
  }
  return out;
}

// Builds the SOAP answer the loopback double hands out. resultado names the wrapper element, so
// "EnvioLoteRPS" gives EnvioLoteRPSResponse, and resposta is escaped here. Callers must pass the
// plain document, or it would arrive escaped twice.
std::string Soap(const std::string& resposta, const std::string& resultado) {
  // The answer document travels escaped inside RetornoXML.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
         "envelope/\"><soap:Body><" + resultado + "Response xmlns=\"" + kNs + "\"><RetornoXML>" +
         dfe::texto::EscaparXml(resposta) + "</RetornoXML></" + resultado + "Response></soap:Body></soap:Envelope>";
}

// Fills the smallest note the tests share. The provider's registration here is 12345678, while the
// issuer configured in Componente has 1234567, so an expected text shows which of the two a
// message took. The ";" in Discriminacao and the rate of 5 are there to be converted on writing,
// to "|" and 0.05.
void Rps(TNFSe& n, const std::string& numero, dfe::TDateTime data) {
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = data;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345678";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99.888.777/0001-61";
  n.Tomador.RazaoSocial = "Cliente & Filhos";
  n.Servico.ItemListaServico = "01.01";
  n.Servico.Discriminacao = "Linha 1;Linha 2";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.Aliquota = 5;
}

// Gives each test its own folder, its own loopback server and a version 1 component pointed at
// that server. A test that needs another version or environment replaces c_ through Componente and
// keeps the same mock_, so the requests of both components land in one list.
class NFSeSaoPaulo : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    caso_ = SaidaSP() / "cases" / info->name();
    // What an earlier run left has to go before the mock starts, because the mock keeps its files
    // below this folder and the batch test walks the whole tree. Later on, an old request copy
    // could satisfy a check that the present run failed.
    fs::remove_all(caso_);
    mock_ = std::make_unique<TMockNFSe>(caso_ / "mock");
    c_ = Componente(ve100, false);
  }
  void TearDown() override {
    // The batch's round trip leaves its copies and log as the class's (the
    // tests run side by side).
    const std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // rfind with position 0 is a prefix test, so tests whose name doesn't begin with "ABatchGoes"
    // leave here. Renaming the batch test without changing this text would stop the copies and the
    // log from being published, with no test failing for it.
    if (nome.rfind("ABatchGoes", 0) != 0) return;
    if (fs::exists(mock_->Log())) {
      fs::create_directories(SaidaSP());
      fs::copy_file(mock_->Log(), SaidaSP() / "mock-log.jsonl", fs::copy_options::overwrite_existing);
    }
    if (fs::exists(caso_ / "requests")) {
      fs::create_directories(SaidaSP() / "requests");
      for (auto& e : fs::directory_iterator(caso_ / "requests"))
        fs::copy_file(e.path(), SaidaSP() / "requests" / e.path().filename(), fs::copy_options::overwrite_existing);
    }
    fs::copy_file(mock_->Ca(), SaidaSP() / "ca.pem", fs::copy_options::overwrite_existing);
  }

  // Builds a component whose service table holds just São Paulo, with the production and
  // homologation addresses both on the mock. It needs mock_ to exist already, for the URLs and the
  // CA. The extra lines are appended to the same INI section, which is how the version 2 test adds
  // its own endpoint key.
  std::unique_ptr<TFiscNFSeX> Componente(TVersaoNFSe versao, bool producao, const std::string& extra = {}) {
    const std::string servicos = "[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=ISSSaoPaulo\nVersao=***\n"
                                 "ProRecepcionar=" + mock_->Url("/ws/lotenfe.asmx") + "\nHomRecepcionar=" +
                                 mock_->Url("/ws/lotenfe.asmx") + "\n" + extra;
    auto c = NovoComponente(servicos, caso_ / "docs", mock_->Ca());
    c->Configuracoes().Arquivos().SetPathSalvar((caso_ / "requests").string());
    if (producao) c->Configuracoes().WebServices().Ambiente = dfe::taProducao;
    c->Configuracoes().WebServices().QuebradeLinha = ";";  // the component's mark, the provider's is "|"
    // The issuer is the sender of the messages. Its CNPJ is given with punctuation and is expected
    // as 11222333000181 in CPFCNPJRemetente. Its InscMun is the InscricaoPrestador of the queries
    // and of the cancellation.
    auto& e = c->Configuracoes().Geral().Emitente;
    e.CNPJ = "11.222.333/0001-81";
    e.InscMun = "1234567";
    e.WSUser = kWSUser;
    e.WSSenha = kWSSenha;
    e.WSFraseSecr = kWSFraseSecr;
    e.WSChaveAcesso = kWSChaveAcesso;
    e.WSChaveAutoriz = kWSChaveAutoriz;
    c->Configuracoes().Geral().SetVersao(versao);
    c->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    c->Configuracoes().Geral().SetVersao(versao);
    // gtest's fatal ASSERT macros can't be used in a function that returns a value, so this is an
    // EXPECT, and the if below keeps a missing provider from being dereferenced.
    EXPECT_NE(c->Provider(), nullptr);
    if (c->Provider()) {
      EXPECT_EQ(c->Provider()->NomeClasse(), "TFiscNFSeProviderISSSaoPaulo");
      c->Provider()->ConfigSchemas().Validar = false;  // the municipality's schemas are not published here
    }
    return c;
  }

  // The query of NFS-e of the given kind: by number, or the issuer's notes
  // issued or taken in a period.
  const TNFSeWebserviceResponse& ConsultarNFSe(TtpConsulta tipo, const std::string& numero, dfe::TDateTime inicio,
                                               dfe::TDateTime fim) {
    // One filter serves the three kinds of query. The company is set both as provider and as
    // taker, so the issued and the received notes each find their document. The result refers to
    // the component's own response object, so the next query of this kind overwrites what a caller
    // still holds.
    TInfConsultaNFSe i;
    i.tpConsulta = tipo;
    i.NumeroIniNFSe = numero;
    i.CNPJPrestador = i.CNPJTomador = "11222333000181";
    i.DataInicial = inicio;
    i.DataFinal = fim;
    c_->ConsultarNFSeGenerico(i);
    return c_->WebService().ConsultaNFSe;
  }

  // The cast is made on a reference, so a provider of another class raises std::bad_cast instead
  // of giving a null pointer. The concrete type is what the signed-text functions take.
  TFiscNFSeProviderISSSaoPaulo& Provedor() { return dynamic_cast<TFiscNFSeProviderISSSaoPaulo&>(*c_->Provider()); }

  // The signature verifies over the text with the company's public key.
  std::string VerificarTexto(const std::string& nome, const std::string& texto, const std::string& assinatura) {
    // Checks a signature outside the program, with the openssl command line. The public key is
    // taken from the company certificate, the base64 is decoded to a .sig file, and dgst verifies
    // RSA with SHA-1 over the exact bytes of the text. The first step that fails returns its own
    // output, so "OK" means that the three steps passed.
    const fs::path d = caso_ / "openssl";
    Gravar(d / "cert.pem", Pki().company().cert_pem);
    Gravar(d / (nome + ".txt"), texto);
    Gravar(d / (nome + ".b64"), assinatura + "\n");
    // p opens a single quote and leaves it open, and each use closes it after the file name. p +
    // "cert.pem'" thus becomes one quoted shell word, which holds as long as the folder's path has
    // no single quote in it.
    const std::string p = "'" + d.string() + "/";
    const std::string r = Rodar("openssl x509 -pubkey -noout -in " + p + "cert.pem' > " + p + "pub.pem'");
    if (r != "OK") return r;
    // -A makes openssl read the base64 as one long line, which is how the signature stands in the
    // XML. nome keeps the files of several signatures apart within one case, as with rps0 and
    // rps1.
    if (const std::string b = Rodar("openssl base64 -d -A -in " + p + nome + ".b64' -out " + p + nome + ".sig'"); b != "OK")
      return b;
    return Rodar("openssl dgst -sha1 -verify " + p + "pub.pem' -signature " + p + nome + ".sig' " + p + nome + ".txt'");
  }

  fs::path caso_;
  // Members are destroyed in reverse order, so the component goes before the server it talks to.
  // Keep c_ declared after mock_.
  std::unique_ptr<TMockNFSe> mock_;
  std::unique_ptr<TFiscNFSeX> c_;
};

// Checks the fixed-width signed text without a server or a key. Since the fields have no
// separators, one wrong width moves everything after it, and the signature would no longer match
// the text the municipality rebuilds. Hence the comparison by position and by total length.
TEST(NFSeSaoPauloTextos, TheRpsTextPadsEachFieldToItsWidth) {
  TFiscNFSeX c;
  TFiscNFSeProviderISSSaoPaulo p(c);
  TNFSe n;
  // The blanks around the registration must not reach the text. With them the first field would be
  // ten characters wide and each later position would move.
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = " 12345678 ";
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Numero = "123";
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5);
  n.Servico.Valores.ValorServicos = 1500.5;
  n.Servico.ItemListaServico = "01.01";
  const std::string zeros15(15, '0');
  // By hand: registration, series, number, date, T, N, N, amount, deductions, code, "3" + 14 zeros.
  EXPECT_EQ(saopaulo::TextoAssinaturaRps(n, "1", p),
            "12345678A    00000000012320240305TNN000000000150050" + zeros15 + "001013" + std::string(14, '0'));
  // The widths add up as 8 + 5 + 12 + 8 for registration, series, number and date, then 3 flags,
  // 15 + 15 for the amounts, 5 for the service code, and 1 + 14 for the taker: 86. Amounts are in
  // cents, so 1500.5 is 150050. Without a taker the kind is 3 and its document is zeros.
  EXPECT_EQ(saopaulo::TextoAssinaturaRps(n, "1", p).size(), 86u);
  // Version 2: registration in 12, the amount charged when given.
  n.Servico.Valores.ValorInicialCobrado = 100;
  const std::string v2 = saopaulo::TextoAssinaturaRps(n, "2", p);
  // The registration grows from 8 to 12, so what follows moves by four: the amount goes from
  // position 36 to 40 and the length from 86 to 90. The 100 in ValorInicialCobrado takes the place
  // of the 1500.5 in ValorServicos and is signed as 10000 cents.
  EXPECT_EQ(v2.substr(0, 12), "000012345678");
  EXPECT_EQ(v2.substr(40, 15), "000000000010000");
  EXPECT_EQ(v2.size(), 90u);

  // One change to the base note and the piece of text it should produce. mudar is a plain function
  // pointer, so the lambdas in the table can't capture anything.
  struct Caso {
    const char* nome;
    void (*mudar)(TNFSe&);
    size_t pos;  // in the version-1 text
    const char* esperado;
  };
  // Positions count from zero: series at 8, number at 13, taxation letter at 33, status at 34, ISS
  // flag at 35, taker at 71. Where a letter is left out the text closes up instead of leaving a
  // blank, so a substituted note has the ISS flag "N" at 34, followed by the first zero of the
  // amount.
  const Caso casos[] = {
      {"taker CPF with punctuation", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; }, 71,
       "100012345678909"},
      {"taker CNPJ", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "11.222.333/0001-81"; }, 71,
       "211222333000181"},
      {"cancelled note signs C", [](TNFSe& x) { x.SituacaoNfse = snCancelado; }, 34, "CN"},
      {"substituted note signs no letter", [](TNFSe& x) { x.SituacaoNfse = snSubstituido; }, 34, "N0"},
      {"Simples Nacional has no letter", [](TNFSe& x) { x.TipoTributacaoRPS = ttSimplesNacional; }, 33, "NN0"},
      {"withheld ISS", [](TNFSe& x) { x.Servico.Valores.IssRetido = stRetencao; }, 35, "S"},
      {"a long series keeps its first five", [](TNFSe& x) { x.IdentificacaoRps.Serie = "ABCDEF"; }, 8, "ABCDE0"},
      {"a 13-digit number keeps its first twelve", [](TNFSe& x) { x.IdentificacaoRps.Numero = "1234567890123"; }, 13,
       "1234567890122024"},
      {"empty series gives blanks", [](TNFSe& x) { x.IdentificacaoRps.Serie.clear(); }, 8, "     0"},
  };
  // Each case starts from a fresh copy, so changes don't pile up. The amount charged, set above
  // for version 2, is put back to zero. The comparison covers just the length of esperado, which
  // leaves the rest of the text to the full comparison at the top.
  for (const auto& k : casos) {
    TNFSe m = n;
    m.Servico.Valores.ValorInicialCobrado = 0;
    k.mudar(m);
    EXPECT_EQ(saopaulo::TextoAssinaturaRps(m, "1", p).substr(k.pos, std::strlen(k.esperado)), k.esperado) << k.nome;
  }
  // An intermediary: its 16 characters (kind, document, ISS flag), and its NIF in version 2.
  TNFSe i = n;
  // The intermediary follows the fixed part, so it starts at 86 in version 1 and at 90 in version
  // 2. Kind 2, fourteen digits and the flag make 16 characters. Version 2 adds the NIF without its
  // blanks, "X9".
  i.Intermediario.Identificacao.CpfCnpj = "11222333000181";
  i.Intermediario.Identificacao.Nif = " X9 ";
  i.Intermediario.IssRetido = stNormal;
  EXPECT_EQ(saopaulo::TextoAssinaturaRps(i, "1", p).substr(86), "211222333000181N");
  EXPECT_EQ(saopaulo::TextoAssinaturaRps(i, "2", p).substr(90), "211222333000181NX9");
  // The document decides whether the intermediary is signed at all. With it empty the block is
  // left out, although the NIF and the flag are still filled in, and the text is back at 90
  // characters.
  i.Intermediario.Identificacao.CpfCnpj.clear();
  EXPECT_EQ(saopaulo::TextoAssinaturaRps(i, "2", p).size(), 90u);

  // The cancellation text is the registration in 8 digits and the note's number in 12, both padded
  // with zeros on the left: 01234567 and 000000004567.
  EXPECT_EQ(saopaulo::TextoAssinaturaCancelamento("1234567", "4567"), "01234567000000004567");
  // A rate may come as a percentage or already as a fraction. 5 is divided by 100, and 0.05 is
  // kept as it is. Both must give the same text, since the document carries the fraction.
  EXPECT_EQ(saopaulo::Aliquota(5), "0.05");
  EXPECT_EQ(saopaulo::Aliquota(0.05), "0.05");
  EXPECT_EQ(saopaulo::Aliquota(2.5), "0.025");
  EXPECT_EQ(saopaulo::Aliquota(0), "0");
  // A whole amount is written without decimals and any other with two, so 1234.5 gives 1234.50.
  EXPECT_EQ(TotalDoLote(1500), "1500");
  EXPECT_EQ(TotalDoLote(1234.5), "1234.50");
  EXPECT_EQ(TotalDoLote(0), "0");
}

// Uses the table built into the program instead of the one from the fixture, and sends nothing. It
// pins that São Paulo has a production address and that the homologation entry for sending is
// empty, a state whose error message the transport test checks with a table of its own.
TEST(NFSeSaoPauloTabela, TheProgramsOwnTableNamesSaoPaulo) {
  TFiscNFSeX c;
  c.Configuracoes().Geral().SetCodigoMunicipio(3550308);
  ASSERT_NE(c.Provider(), nullptr);
  EXPECT_EQ(c.Provider()->NomeClasse(), "TFiscNFSeProviderISSSaoPaulo");
  EXPECT_EQ(c.Provider()->ConfigWebServices().Producao.ConsultarLote, "https://nfe.prefeitura.sp.gov.br/ws/lotenfe.asmx");
  EXPECT_TRUE(c.Provider()->ConfigWebServices().Homologacao.Recepcionar.empty());
}

// Follows one batch of two notes all the way: the header, the two kinds of signature, the SOAP
// call, the saved copy and the fields filled from the answer. It then calls the other services on
// the same component, so the notes emitted first are the ones the later answers update.
TEST_F(NFSeSaoPaulo, ABatchGoesSignedAndEscapedAndItsAnswerFillsTheResponse) {
  const std::string retorno =
      "<RetornoEnvioLoteRPS xmlns=\"" + std::string(kNs) + "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true"
      "</Sucesso><InformacoesLote><NumeroLote>777</NumeroLote></InformacoesLote></Cabecalho><ChaveNFeRPS xmlns=\"\">"
      "<ChaveNFe><NumeroNFe>900</NumeroNFe><CodigoVerificacao>AB12</CodigoVerificacao></ChaveNFe><ChaveRPS>"
      "<SerieRPS>A</SerieRPS><NumeroRPS>2</NumeroRPS></ChaveRPS></ChaveNFeRPS><ChaveNFeRPS xmlns=\"\"><ChaveNFe>"
      "<NumeroNFe>901</NumeroNFe></ChaveNFe></ChaveNFeRPS></RetornoEnvioLoteRPS>";
  mock_->Cenario({{"POST /ws/lotenfe.asmx", Resposta(Soap(retorno, "EnvioLoteRPS"), 200, "text/xml")}});
  // Two notes, the later first: the header spans both days; transacao follows the first.
  Rps(c_->NotasFiscais().New().NFSe(), "2", dfe::EncodeDateTime(2024, 3, 5));
  // transacao in the header is taken from the first note of the list, so setting it there alone
  // must give false for the batch.
  c_->NotasFiscais().Items(0).NFSe().Transacao = snNao;
  Rps(c_->NotasFiscais().New().NFSe(), "3", dfe::EncodeDateTime(2024, 2, 28));
  // Makes the total fractional: 1000 + 234.5 is written as 1234.50, while the first note's own
  // amount stays 1000 without decimals.
  c_->NotasFiscais().Items(1).NFSe().Servico.Valores.ValorServicos = 234.5;
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  EXPECT_EQ(e.NumeroLote, "777");
  // The answer lists two notes, and the response keeps the values of the first: note 900, code
  // AB12, RPS 2. The second, 901, has neither a code nor an RPS key and must not overwrite them.
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_EQ(e.CodigoVerificacao, "AB12");
  EXPECT_EQ(e.NumeroRps, "2");

  const std::string& doc = e.ArquivoEnvio;
  EXPECT_EQ(doc.find("<?xml"), std::string::npos);
  // The notes were added with the later date first, so dtInicio and dtFim have to come from
  // comparing dates, not from the first and last notes. The text is compared whole because the
  // order of the elements belongs to the layout.
  const std::string cab = "<Cabecalho xmlns=\"\" Versao=\"1\"><CPFCNPJRemetente><CNPJ>11222333000181</CNPJ>"
                          "</CPFCNPJRemetente><transacao>false</transacao><dtInicio>2024-02-28</dtInicio><dtFim>"
                          "2024-03-05</dtFim><QtdRPS>2</QtdRPS><ValorTotalServicos>1234.50</ValorTotalServicos>"
                          "<ValorTotalDeducoes>0</ValorTotalDeducoes></Cabecalho>";
  // rfind with position 0 answers 0 only if the document starts with this text. The Assinatura is
  // therefore the first child of the RPS, ahead of its key.
  EXPECT_EQ(doc.rfind("<PedidoEnvioLoteRPS xmlns=\"" + std::string(kNs) + "\">" + cab + "<RPS xmlns=\"\"><Assinatura>",
                      0),
            0u)
      << doc;
  EXPECT_NE(doc.find("<Discriminacao>Linha 1|Linha 2</Discriminacao>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<AliquotaServicos>0.05</AliquotaServicos>"), std::string::npos);
  EXPECT_NE(doc.find("<ValorServicos>1000</ValorServicos>"), std::string::npos);
  EXPECT_NE(doc.find("<ValorServicos>234.50</ValorServicos>"), std::string::npos);
  EXPECT_EQ(doc.find("ValorPIS"), std::string::npos);  // optional in version 1
  EXPECT_EQ(doc.find("MunicipioPrestacao"), std::string::npos);  // taxed in the municipality
  // Signed whole, the empty reference URI, verified by xmlsec1.
  EXPECT_NE(doc.find("<Reference URI=\"\">"), std::string::npos) << doc;
  // VerificarAssinatura gives an empty string on success and the reason otherwise, so comparing
  // with "" also prints the cause. This is the XML signature over the document, separate from the
  // one each RPS carries.
  EXPECT_EQ(VerificarAssinatura(doc, "PedidoEnvioLoteRPS", mock_->Ca()), "");
  // Each RPS's Assinatura is the RSA-SHA1 of its text.
  for (int i = 0; i < 2; ++i) {
    // Emitting stores the signature in the note itself. The text is rebuilt here from the same
    // note after the call, so the check also shows that sending left the signed fields as they
    // were.
    const TNFSe& n = c_->NotasFiscais().Items(i).NFSe();
    EXPECT_NE(doc.find("<Assinatura>" + n.Assinatura + "</Assinatura>"), std::string::npos);
    EXPECT_EQ(VerificarTexto("rps" + std::to_string(i), saopaulo::TextoAssinaturaRps(n, "1", Provedor()), n.Assinatura),
              "OK");
  }

  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  // The SOAPAction value includes its own double quotes, as SOAP 1.1 writes it, so they are part
  // of the expected text.
  EXPECT_EQ(pedidos[0]["soap_action"], std::string("\"") + kNs + "/ws/envioLoteRPS\"");
  EXPECT_EQ(pedidos[0]["element"], "EnvioLoteRPSRequest");
  // The document travels as text inside MensagemXML, so its "<" arrives as "&lt;". A document put
  // there as real elements would fail this check.
  const std::string corpo = pedidos[0]["body"];
  EXPECT_NE(corpo.find("<nfe:VersaoSchema>1</nfe:VersaoSchema><nfe:MensagemXML>&lt;PedidoEnvioLoteRPS"),
            std::string::npos)
      << corpo;
  // "&" of a text reaches the municipality as the document's own "&amp;".
  EXPECT_NE(corpo.find("Cliente &amp;amp; Filhos"), std::string::npos);
  // The request copy holds the plain document, for xmllint and xmlsec1.
  bool copia = false;
  // The folder also holds copies of the SOAP envelope, marked "-soap", and these are passed over.
  // The root may start anywhere in the first 60 characters, which leaves room for an XML
  // declaration in the saved file, although the document sent has none.
  for (auto& f : fs::directory_iterator(caso_ / "requests"))
    if (f.path().filename().string().find("-env-lot") != std::string::npos &&
        f.path().filename().string().find("-soap") == std::string::npos) {
      copia = true;
      EXPECT_LT(Ler(f.path()).find("<PedidoEnvioLoteRPS"), 60u);
      EXPECT_EQ(Rodar("xmllint --noout '" + f.path().string() + "'"), "OK");
    }
  // Without this flag the loop above would pass on a folder that holds no copy of the batch.
  EXPECT_TRUE(copia);

  // Every other service of the municipality, each with its answer: the
  // batch's situation, the five queries and the cancellation.
  const std::string nota =
      "<NFe xmlns=\"\"><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>900</NumeroNFe>"
      "<CodigoVerificacao>AB12</CodigoVerificacao></ChaveNFe><DataEmissaoNFe>2024-03-05T10:11:12</DataEmissaoNFe>"
      "<ChaveRPS><InscricaoPrestador>12345678</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>2</NumeroRPS>"
      "</ChaveRPS><TributacaoNFe>T</TributacaoNFe><CodigoServico>2919</CodigoServico><ValorServicos>1000"
      "</ValorServicos><AliquotaServicos>0.05</AliquotaServicos><Discriminacao>Linha 1|Linha 2</Discriminacao></NFe>";
  // One answer serves the batch query and the note queries. Its note carries RPS 2 of series A,
  // the first note emitted above, which is how number 900 ends up in the component's list.
  const std::string consultaOk = "<RetornoConsulta xmlns=\"" + std::string(kNs) +
                                 "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso></Cabecalho>" + nota +
                                 "</RetornoConsulta>";
  // The return type is spelled out because a lambda would otherwise return a copy of the response.
  // The std::function in the table hands on a reference, and that reference would then point to a
  // temporary.
  auto periodo = [&](TtpConsulta tipo) -> const TNFSeWebserviceResponse& {
    return ConsultarNFSe(tipo, "900", dfe::EncodeDateTime(2024, 3, 1), dfe::EncodeDateTime(2024, 3, 31));
  };
  // Each row pairs the answer to set up with the call that should read it. pedir makes the call
  // and returns the response object of that service, since the component keeps a separate one for
  // each.
  const struct {
    const char* servico;
    const char* resultado;
    std::string resposta;
    std::function<const TNFSeWebserviceResponse&()> pedir;
  } servicos[] = {
      {"ConsultarSituacao", "ConsultaInformacoesLote",
       "<RetornoInformacoesLote xmlns=\"" + std::string(kNs) + "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true"
       "</Sucesso><InformacoesLote><NumeroLote>777</NumeroLote></InformacoesLote></Cabecalho></RetornoInformacoesLote>",
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarSituacao("", "777");
         return c_->WebService().ConsultaSituacao;
       }},
      {"ConsultarLoteRps", "ConsultaLote", consultaOk,
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarLoteRps("", "777");
         return c_->WebService().ConsultaLoteRps;
       }},
      {"ConsultarNFSePorRps", "ConsultaNFe", consultaOk,
       [&]() -> const TNFSeWebserviceResponse& {
         c_->ConsultarNFSePorRps("2", "A", "1");
         return c_->WebService().ConsultaNFSeporRps;
       }},
      {"ConsultarNFSe", "ConsultaNFe", consultaOk, [&]() -> const TNFSeWebserviceResponse& { return periodo(tcPorNumero); }},
      {"ConsultarNFSeServicoPrestado", "ConsultaNFeEmitidas", consultaOk,
       [&]() -> const TNFSeWebserviceResponse& { return periodo(tcServicoPrestado); }},
      {"ConsultarNFSeServicoTomado", "ConsultaNFeRecebidas", consultaOk,
       [&]() -> const TNFSeWebserviceResponse& { return periodo(tcServicoTomado); }},
      {"CancelarNFSe", "CancelamentoNFe",
       "<RetornoCancelamentoNFe xmlns=\"" + std::string(kNs) + "\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true"
       "</Sucesso></Cabecalho></RetornoCancelamentoNFe>",
       [&]() -> const TNFSeWebserviceResponse& {
         TInfCancelamento k;
         k.NumeroNFSe = "900";
         // By default a cancellation is followed by a query of the note. Switching it off keeps
         // this row to one request, which the count of 8 below depends on.
         c_->Configuracoes().Geral().ConsultaAposCancelar = false;
         c_->CancelarNFSe(k);
         return c_->WebService().CancelaNFSe;
       }},
  };
  // The answer is changed before each call, while the list of received requests goes on growing.
  // Situacao holds the text of the municipality's Sucesso element, hence "true" and not a code.
  for (const auto& k : servicos) {
    mock_->Cenario({{"POST /ws/lotenfe.asmx", Resposta(Soap(k.resposta, k.resultado), 200, "text/xml")}});
    const auto& r = k.pedir();
    EXPECT_TRUE(r.Sucesso) << k.servico << ": " << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
    EXPECT_EQ(r.Situacao, "true") << k.servico;
  }
  EXPECT_EQ(c_->WebService().ConsultaSituacao.NumeroLote, "777");
  ASSERT_NE(c_->NotasFiscais().FindByNFSe("900"), nullptr);
  EXPECT_EQ(c_->NotasFiscais().FindByNFSe("900")->NFSe().CodigoVerificacao, "AB12");
  // One batch, five queries, one batch situation and one cancellation. A higher count would mean
  // that some service calls twice.
  EXPECT_EQ(mock_->Pedidos().size(), 8u);

  // No file of the case holds a credential of the issuer.
  for (auto& f : fs::recursive_directory_iterator(caso_)) {
    // The walk covers the whole case folder, which takes in the mock's files and the request
    // copies. Folders are skipped because they have no content to read.
    if (!f.is_regular_file()) continue;
    const std::string t = Ler(f.path());
    for (const char* s : {kWSSenha, kWSChaveAcesso, kWSChaveAutoriz, kWSFraseSecr})
      EXPECT_EQ(t.find(s), std::string::npos) << f.path();
  }
}

// 51 is the first count above the limit of 50. The batch must be refused with one error that
// states the count, and the empty request list shows that the refusal comes before the call. A
// batch is not split to fit.
TEST_F(NFSeSaoPaulo, FiftyOneNotesAreRefusedBeforeAnythingIsSent) {
  for (int i = 1; i <= 51; ++i) Rps(c_->NotasFiscais().New().NFSe(), std::to_string(i), dfe::EncodeDateTime(2024, 3, 5));
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_EQ(e.Erros().Count(), 1);
  EXPECT_EQ(e.Erros()[0].Codigo, "X003");
  EXPECT_EQ(e.Erros()[0].Descricao, "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
  EXPECT_TRUE(mock_->Pedidos().empty());
}

TEST_F(NFSeSaoPaulo, TheMunicipalitysMessagesBecomeErrorsAndAlerts) {
  // Two errors and two alerts, where the first alert has an empty description and must be dropped,
  // leaving one. The first error names an RPS and the second doesn't, so the correction text is
  // expected on the first.
  const std::string erros =
      "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>false</Sucesso></Cabecalho><Erro><Codigo>1057</Codigo><Descricao>"
      "Assinatura difere</Descricao><ChaveRPS><SerieRPS>A</SerieRPS><NumeroRPS>15</NumeroRPS></ChaveRPS></Erro>"
      "<Erro><Codigo>1206</Codigo><Descricao>Data inválida</Descricao></Erro><Alerta><Codigo>2</Codigo>"
      "<Descricao></Descricao></Alerta><Alerta><Codigo>3</Codigo><Descricao>Aviso</Descricao></Alerta>"
      "</RetornoEnvioLoteRPS>";
  mock_->Cenario({{"POST /ws/lotenfe.asmx", Resposta(Soap(erros, "EnvioLoteRPS"), 200, "text/xml")}});
  Rps(c_->NotasFiscais().New().NFSe(), "15", dfe::EncodeDateTime(2024, 3, 5));
  c_->Emitir("1", meAutomatico, false);
  const auto& e = c_->WebService().Emite;
  EXPECT_FALSE(e.Sucesso);
  ASSERT_EQ(e.Erros().Count(), 2);
  EXPECT_EQ(e.Erros()[0].Codigo, "1057");
  // The RPS key of the error becomes the hint for the user, with the number first and the series
  // after the slash, the reverse of their order in the XML.
  EXPECT_EQ(e.Erros()[0].Correcao, "Numero/Série Rps: 15/A");
  EXPECT_EQ(e.Erros()[1].Descricao, "Data inválida");
  ASSERT_EQ(e.Alertas().Count(), 1);
  EXPECT_EQ(e.Alertas()[0].Descricao, "Aviso");
  EXPECT_EQ(e.Situacao, "false");

  // "false" without an Erro is no success either.
  mock_->Cenario({{"POST /ws/lotenfe.asmx",
                   Resposta(Soap("<RetornoEnvioLoteRPS><Cabecalho><Sucesso>false</Sucesso></Cabecalho>"
                                 "</RetornoEnvioLoteRPS>", "EnvioLoteRPS"), 200, "text/xml")}});
  // The same component emits again, so the count of one also shows that the two errors of the
  // previous answer were cleared. The one error is supplied by the component, as the answer has
  // none.
  c_->Emitir("2", meAutomatico, false);
  EXPECT_FALSE(c_->WebService().Emite.Sucesso);
  EXPECT_EQ(c_->WebService().Emite.Erros().Count(), 1);

  // The batch situation: the municipality's flag as the situation.
  struct Caso {
    const char* sucesso;
    const char* descricao;
  };
  // The description is derived from the flag: "true" gives the text of success and an upper-case
  // "FALSE" the text of error. The batch number comes back in both cases.
  for (const Caso k : {Caso{"true", "Lote Processado com Sucesso"}, Caso{"FALSE", "Lote Processado com Erro"}}) {
    mock_->Cenario({{"POST /ws/lotenfe.asmx",
                     Resposta(Soap(std::string("<RetornoInformacoesLote><Cabecalho><Sucesso>") + k.sucesso +
                                       "</Sucesso><InformacoesLote><NumeroLote>88</NumeroLote></InformacoesLote>"
                                       "</Cabecalho></RetornoInformacoesLote>",
                                   "ConsultaInformacoesLote"),
                              200, "text/xml")}});
    c_->ConsultarSituacao("", "88");
    const auto& s = c_->WebService().ConsultaSituacao;
    EXPECT_EQ(s.DescSituacao, k.descricao) << (s.Erros().Count() ? s.Erros()[0].Descricao : "");
    EXPECT_EQ(s.NumeroLote, "88");
  }
  // Holds the document of the last query in the loop. Here the batch number stands before the
  // registration, and the registration is the issuer's 1234567.
  const std::string envio = c_->WebService().ConsultaSituacao.ArquivoEnvio;
  EXPECT_NE(envio.find("<NumeroLote>88</NumeroLote><InscricaoPrestador>1234567</InscricaoPrestador></Cabecalho>"),
            std::string::npos)
      << envio;
  EXPECT_EQ(mock_->Pedidos().back()["soap_action"], std::string("\"") + kNs + "/ws/consultaInformacoesLote\"");
}

TEST_F(NFSeSaoPaulo, QueryAnswersUpdateTheirNotesAndAddTheRest) {
  // Builds one issued note. Simples Nacional, withheld ISS and status are left out on purpose, so
  // that the reader's defaults show. Extra adds them where a case needs them. The code is "CV"
  // plus the number, which ties it to its note.
  auto nfe = [](const std::string& nfse, const std::string& rps, const std::string& extra) {
    return "<NFe xmlns=\"\"><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>" + nfse +
           "</NumeroNFe><CodigoVerificacao>CV" + nfse + "</CodigoVerificacao></ChaveNFe><DataEmissaoNFe>"
           "2024-03-05T10:11:12</DataEmissaoNFe><ChaveRPS><InscricaoPrestador>12345678</InscricaoPrestador><SerieRPS>A"
           "</SerieRPS><NumeroRPS>" + rps + "</NumeroRPS></ChaveRPS><TributacaoNFe>t</TributacaoNFe>"
           "<CodigoServico>2919</CodigoServico><ValorServicos>1000</ValorServicos><ValorDeducoes>100</ValorDeducoes>"
           "<ValorPIS>6.50</ValorPIS><ValorCOFINS>30</ValorCOFINS><AliquotaServicos>0.05</AliquotaServicos>"
           "<Discriminacao>a|b</Discriminacao><CPFCNPJPrestador><CPF>12345678909</CPF></CPFCNPJPrestador>"
           "<EnderecoPrestador><Cidade>3550308</Cidade></EnderecoPrestador>" + extra + "</NFe>";
  };
  // The three notes take three routes through the list. 900 is found by its note number although
  // its RPS is 1 and the listed one is 50, 901 is found by RPS 2, and 902 matches nothing and is
  // added. Two notes before, three after.
  const std::string resposta = "<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho>" +
                               nfe("900", "1", "") + nfe("901", "2", "<StatusNFe>C</StatusNFe><OpcaoSimples>0"
                                                                     "</OpcaoSimples><ISSRetido>false</ISSRetido>") +
                               nfe("902", "3", "") + "</RetornoConsulta>";
  mock_->Cenario({{"POST /ws/lotenfe.asmx", Resposta(Soap(resposta, "ConsultaLote"), 200, "text/xml")}});
  // One note known by its NFS-e number, one by its RPS only.
  Rps(c_->NotasFiscais().New().NFSe(), "50", dfe::EncodeDateTime(2024, 3, 5));
  c_->NotasFiscais().Items(0).NFSe().Numero = "900";
  Rps(c_->NotasFiscais().New().NFSe(), "2", dfe::EncodeDateTime(2024, 3, 5));
  c_->ConsultarLoteRps("", "77");
  const auto& r = c_->WebService().ConsultaLoteRps;
  ASSERT_TRUE(r.Sucesso) << (r.Erros().Count() ? r.Erros()[0].Descricao : "");
  ASSERT_EQ(c_->NotasFiscais().Count(), 3);
  const TNFSe* n900 = &c_->NotasFiscais().FindByNFSe("900")->NFSe();
  ASSERT_NE(c_->NotasFiscais().FindByNFSe("901"), nullptr);
  ASSERT_NE(c_->NotasFiscais().FindByNFSe("902"), nullptr);
  const TNFSe& n = *n900;
  const auto& v = n.Servico.Valores;
  // Traced from the answer: 6.50 + 30 = 36.5 of federal retentions, 1000 - 100 - 36.5 = 863.5 net,
  // and 1000 - 100 = 900 as the base. The total of the note stays at the full 1000, and the
  // fraction 0.05 comes back as 5 percent.
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 36.5);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 863.5);
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 1000);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.BaseCalculo, 900);
  EXPECT_DOUBLE_EQ(v.Aliquota, 5);
  EXPECT_EQ(v.IssRetido, stRetencao);  // no ISSRetido: withheld
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  EXPECT_EQ(n.TipoTributacaoRPS, ttTribnoMun);
  // The "|" that stands for a line break in the municipality's text is turned into CR LF on
  // reading.
  EXPECT_EQ(n.Servico.Discriminacao, "a\r\nb");
  EXPECT_EQ(n.Servico.ItemListaServico.substr(0, 1), "0");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3550308");  // the provider's, without MunicipioPrestacao
  // This note does carry the optional elements, so written values must win over the defaults seen
  // on 900: status C is cancelled, OpcaoSimples 0 is no, and ISSRetido false is not withheld.
  const TNFSe& c = c_->NotasFiscais().FindByNFSe("901")->NFSe();
  EXPECT_EQ(c.SituacaoNfse, snCancelado);
  EXPECT_EQ(c.OptanteSimplesNacional, snNao);
  EXPECT_EQ(c.Servico.Valores.IssRetido, stNormal);

  // A second read of the same answer doubles nothing.
  c_->ConsultarLoteRps("", "77");
  EXPECT_EQ(c_->NotasFiscais().Count(), 3);

  // No NFe: X203 while nothing else failed.
  mock_->Cenario({{"POST /ws/lotenfe.asmx",
                   Resposta(Soap("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho></RetornoConsulta>",
                                 "ConsultaNFe"), 200, "text/xml")}});
  // The answer reports success but holds no note, and a query without a note counts as an error.
  // The document sent is still kept in the response, so its key and its signature can be checked
  // below.
  c_->ConsultarNFSePorRps("15", "A", "1");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_EQ(q.Erros().Count(), 1);
  EXPECT_EQ(q.Erros()[0].Codigo, "X203");
  EXPECT_NE(q.ArquivoEnvio.find("<Detalhe xmlns=\"\"><ChaveRPS><InscricaoPrestador>1234567</InscricaoPrestador>"
                                "<SerieRPS>A</SerieRPS><NumeroRPS>15</NumeroRPS></ChaveRPS></Detalhe>"),
            std::string::npos)
      << q.ArquivoEnvio;
  EXPECT_EQ(VerificarAssinatura(q.ArquivoEnvio, "PedidoConsultaNFe", mock_->Ca()), "");
}

TEST_F(NFSeSaoPaulo, PeriodQueriesAndTheCancellationCarryTheirOwnFields) {
  // The one route answers both calls that follow, the cancellation and the query of the note that
  // comes after it. Only the cancellation's response is examined.
  mock_->Cenario({{"POST /ws/lotenfe.asmx",
                   Resposta(Soap("<RetornoCancelamentoNFe><Cabecalho><Sucesso>true</Sucesso></Cabecalho>"
                                 "</RetornoCancelamentoNFe>", "CancelamentoNFe"), 200, "text/xml")}});
  TInfCancelamento canc;
  canc.NumeroNFSe = "4567";
  c_->CancelarNFSe(canc);
  const auto& k = c_->WebService().CancelaNFSe;
  EXPECT_TRUE(k.Sucesso) << (k.Erros().Count() ? k.Erros()[0].Descricao : "");
  const std::string& doc = k.ArquivoEnvio;
  // 24 is the length of the opening tag, so the substring begins at the first character of the
  // signature. Renaming the element means changing this number too.
  const size_t a = doc.find("<AssinaturaCancelamento>") + 24;
  const std::string assinatura = doc.substr(a, doc.find("</AssinaturaCancelamento>") - a);
  // The expected text is written out instead of being built by the program's function, so an error
  // in the padding can't cancel itself out: 1234567 in 8 digits, then 4567 in 12.
  EXPECT_EQ(VerificarTexto("cancelamento", "01234567000000004567", assinatura), "OK");
  EXPECT_NE(doc.find("<transacao>false</transacao></Cabecalho><Detalhe xmlns=\"\"><ChaveNFe><InscricaoPrestador>"
                     "1234567</InscricaoPrestador><NumeroNFe>4567</NumeroNFe></ChaveNFe>"),
            std::string::npos)
      << doc;
  EXPECT_EQ(VerificarAssinatura(doc, "PedidoCancelamentoNFe", mock_->Ca()), "");
  bool cancelou = false;
  // The search goes through the whole list because the last request may be the query that follows
  // the cancellation.
  for (const auto& p : mock_->Pedidos())
    cancelou = cancelou || (p["element"] == "CancelamentoNFeRequest" &&
                            p["soap_action"] == std::string("\"") + kNs + "/ws/cancelamentoNFe\"");
  EXPECT_TRUE(cancelou);

  // A cancellation without a number stops before the call.
  TInfCancelamento vazio;
  c_->CancelarNFSe(vazio);
  ASSERT_EQ(c_->WebService().CancelaNFSe.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().CancelaNFSe.Erros()[0].Codigo, "X108");

  struct Caso {
    TtpConsulta tipo;
    const char* im;
    const char* acao;
    const char* trecho;
  };
  // For issued notes the Inscricao element goes out even when empty, while for received notes it
  // is left out. "1.2" shows that just the digits are sent, as 12. The document is written as CNPJ
  // or CPF, here 14 digits for the provider and 11 for the taker.
  const Caso casos[] = {
      {tcServicoPrestado, "", "/ws/consultaNFeEmitidas",
       "<CPFCNPJ><CNPJ>11222333000181</CNPJ></CPFCNPJ><Inscricao></Inscricao><dtInicio>2024-02-01</dtInicio>"},
      {tcServicoTomado, "", "/ws/consultaNFeRecebidas",
       "<CPFCNPJ><CPF>12345678909</CPF></CPFCNPJ><dtInicio>2024-02-01</dtInicio>"},
      {tcServicoTomado, "1.2", "/ws/consultaNFeRecebidas", "</CPFCNPJ><Inscricao>12</Inscricao><dtInicio>"},
  };
  mock_->Cenario({{"POST /ws/lotenfe.asmx",
                   Resposta(Soap("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho></RetornoConsulta>",
                                 "Consulta"), 200, "text/xml")}});
  // The answer holds no note, so nothing is asserted about success. The test looks at the document
  // sent and at the service it went to.
  for (const auto& q : casos) {
    TInfConsultaNFSe i;
    i.tpConsulta = q.tipo;
    i.CNPJPrestador = "11.222.333/0001-81";
    i.CNPJTomador = "123.456.789-09";
    i.IMPrestador = i.IMTomador = q.im;
    i.DataInicial = dfe::EncodeDateTime(2024, 2, 1);
    i.DataFinal = dfe::EncodeDateTime(2024, 2, 29);
    i.Pagina = 2;
    c_->ConsultarNFSeGenerico(i);
    const std::string& e = c_->WebService().ConsultaNFSe.ArquivoEnvio;
    EXPECT_NE(e.find(q.trecho), std::string::npos) << e;
    EXPECT_NE(e.find("<NumeroPagina>2</NumeroPagina>"), std::string::npos);
    EXPECT_EQ(mock_->Pedidos().back()["soap_action"], std::string("\"") + kNs + q.acao + "\"");
  }
  // The company is given but both dates are missing. A period query needs them and ends with X115.
  TInfConsultaNFSe semData;
  semData.tpConsulta = tcServicoPrestado;
  semData.CNPJPrestador = "11222333000181";
  c_->ConsultarNFSeGenerico(semData);
  ASSERT_EQ(c_->WebService().ConsultaNFSe.Erros().Count(), 1);
  EXPECT_EQ(c_->WebService().ConsultaNFSe.Erros()[0].Codigo, "X115");
}

TEST_F(NFSeSaoPaulo, VersionTwoWritesItsOwnFieldsAndGoesToItsEndpointInProduction) {
  // Switches to version 2 in production and adds a separate address for that version. The mock has
  // a route just for the version 2 path, and the path check below shows that the ordinary
  // production address was not used.
  c_ = Componente(ve200, true, "ProRecepcionarVersao2=" + mock_->Url("/v2/lotenfe.asmx") + "\n");
  mock_->Cenario({{"POST /v2/lotenfe.asmx",
                   Resposta(Soap("<RetornoEnvioRPS><Cabecalho><Sucesso>true</Sucesso></Cabecalho></RetornoEnvioRPS>",
                                 "EnvioRPS"), 200, "text/xml")}});
  TNFSe& n = c_->NotasFiscais().New().NFSe();
  Rps(n, "7", dfe::EncodeDateTime(2024, 3, 5));
  // With no CPF or CNPJ the taker is identified by the NIF, which goes inside the same
  // CPFCNPJTomador element.
  n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  n.Tomador.IdentificacaoTomador.Nif = "NIF-77";
  // Taxation outside the municipality is what brings MunicipioPrestacao into the document. The
  // batch test, taxed inside, expects it to be absent.
  n.TipoTributacaoRPS = ttTribforaMun;
  c_->Emitir("1", meUnitario, false);
  const auto& e = c_->WebService().Emite;
  ASSERT_TRUE(e.Sucesso) << (e.Erros().Count() ? e.Erros()[0].Descricao : "");
  const auto pedidos = mock_->Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["path"], "/v2/lotenfe.asmx");
  EXPECT_EQ(pedidos[0]["element"], "EnvioRPSRequest");
  const std::string& doc = e.ArquivoEnvio;
  // The single-note message has a header with just the sender: no transacao, dates or totals,
  // unlike the batch.
  EXPECT_EQ(doc.rfind("<PedidoEnvioRPS xmlns=\"" + std::string(kNs) + "\"><Cabecalho xmlns=\"\" Versao=\"2\">"
                      "<CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente></Cabecalho><RPS xmlns=\"\">",
                      0),
            0u)
      << doc;
  // Version 2 drops ValorServicos and states the 1000 as ValorFinalCobrado. A zero ValorPIS is
  // written as 0 here, while version 1 leaves it out.
  EXPECT_EQ(doc.find("<ValorServicos>"), std::string::npos);
  EXPECT_NE(doc.find("<ValorPIS>0</ValorPIS>"), std::string::npos);
  EXPECT_NE(doc.find("<CPFCNPJTomador><NIF>NIF-77</NIF></CPFCNPJTomador>"), std::string::npos);
  EXPECT_NE(doc.find("<MunicipioPrestacao>3550308</MunicipioPrestacao>"), std::string::npos);
  EXPECT_NE(doc.find("<ValorFinalCobrado>1000</ValorFinalCobrado>"), std::string::npos);
  EXPECT_NE(doc.find("<cLocPrestacao>3550308</cLocPrestacao>"), std::string::npos);
  EXPECT_NE(doc.find("<EnderecoTomador></EnderecoTomador>"), std::string::npos) << doc;
  EXPECT_EQ(VerificarAssinatura(doc, "PedidoEnvioRPS", mock_->Ca()), "");
  // The text signed in version 2: registration in twelve.
  EXPECT_EQ(VerificarTexto("v2", saopaulo::TextoAssinaturaRps(n, "2", Provedor()), n.Assinatura), "OK");
  EXPECT_EQ(Provedor().ConfigSchemas().GerarNFSe, "PedidoEnvioRPS_v02.xsd");

  // Version 1.01 is not São Paulo's: the messages stay in version 1.
  EXPECT_FALSE(Provedor().SuportaVersao(ve101));
}

// Writes an RPS and reads it back through the provider, with no signing and no server. Some values
// are meant to differ after the trip: the line mark becomes CR LF, and the taker's document loses
// its punctuation.
TEST_F(NFSeSaoPaulo, AnRpsReadBackKeepsWhatTheWriterPutOut) {
  TNFSe n;
  Rps(n, "123", dfe::EncodeDateTime(2024, 3, 5));
  n.Servico.Discriminacao = "um|dois";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Intermediario.Identificacao.CpfCnpj = "11222333000181";
  n.Intermediario.IssRetido = stRetencao;
  n.Assinatura = "QUJD";
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  TNFSe lida;
  // Starts at the wrong kind on purpose, so that finding txmlRPS afterwards proves the reader set
  // it. The identifier 123A is the RPS number followed by its series.
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(lida.Assinatura, "QUJD");
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "123");
  EXPECT_EQ(lida.IdentificacaoRps.Serie, "A");
  EXPECT_EQ(lida.InfID.ID, "123A");
  EXPECT_EQ(lida.StatusRps, srNormal);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1000);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 0.05);  // the fraction as written
  EXPECT_EQ(lida.Servico.Discriminacao, "um\r\ndois");
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "99888777000161");
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente & Filhos");
  EXPECT_EQ(lida.Intermediario.Identificacao.CpfCnpj, "11222333000181");
  EXPECT_EQ(lida.Intermediario.IssRetido, stRetencao);
  EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, "3550308");

  // Bad input: an empty text and one without a root raise with their messages.
  EXPECT_THROW(c_->Provider()->LerXML("", lida, tipo, tratado), EFiscException);
}

// Canned answers of the transport: each ends in one error, none in a success.
TEST_F(NFSeSaoPaulo, CannedFailuresOfTheTransportEndInOneError) {
  struct Caso {
    const char* nome;
    json rota;
    const char* codigo;
  };
  // The four failures are an empty body, a SOAP fault, an HTML error page, and a valid envelope
  // whose inner document breaks off in the middle of a tag. The last gets past the SOAP layer and
  // fails when RetornoXML is parsed.
  const Caso casos[] = {
      {"empty body", Resposta("", 200, "text/xml"), "X999"},
      {"SOAP fault",
       Resposta("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                "<faultcode>soap:Server</faultcode><faultstring>Falha interna</faultstring></soap:Fault></soap:Body>"
                "</soap:Envelope>", 500, "text/xml"),
       "X999"},
      {"HTML 500", Resposta("<html><body>Erro</body></html>", 500, "text/html"), "X999"},
      {"not XML", Resposta("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                           "<R><RetornoXML>&lt;RetornoConsulta&gt;&lt;Cabecalho</RetornoXML></R></soap:Body>"
                           "</soap:Envelope>", 200, "text/xml"),
       "X999"},
  };
  for (const auto& k : casos) {
    mock_->Cenario({{"POST /ws/lotenfe.asmx", k.rota}});
    c_->ConsultarLoteRps("", "77");
    const auto& r = c_->WebService().ConsultaLoteRps;
    EXPECT_FALSE(r.Sucesso) << k.nome;
    ASSERT_GE(r.Erros().Count(), 1) << k.nome;
    EXPECT_EQ(r.Erros()[0].Codigo, k.codigo) << k.nome << ": " << r.Erros()[0].Descricao;
  }
  // Homologation without an endpoint says which one is missing.
  c_ = Componente(ve100, false);
  // The table names the municipality and its provider but gives no address, so the provider exists
  // and the call stops for lack of a URL. The error text must name homologation, the environment
  // in use.
  auto semUrl = NovoComponente("[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=ISSSaoPaulo\nVersao=***\n", caso_ / "docs2",
                               mock_->Ca());
  semUrl->Configuracoes().Geral().Emitente.InscMun = "1";
  semUrl->Configuracoes().Geral().SetCodigoMunicipio(3550308);
  ASSERT_NE(semUrl->Provider(), nullptr);
  semUrl->Provider()->ConfigSchemas().Validar = false;
  semUrl->ConsultarLoteRps("", "77");
  ASSERT_EQ(semUrl->WebService().ConsultaLoteRps.Erros().Count(), 1);
  EXPECT_NE(semUrl->WebService().ConsultaLoteRps.Erros()[0].Descricao.find(
                "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou Provedor."),
            std::string::npos);
}

// ---- the tax-reform group and the charges of the RPS -------------------------

// The element's text between <tag> and </tag> ("" when missing).
std::string Elemento(const std::string& xml, const std::string& tag) {
  // Takes the first match and returns its inner XML, nested tags included. For "nro" in
  // <nro>12</nro>, the tags start at 0 and 7, so it returns 7 - 0 - 3 - 2 = 2 characters from
  // position 5. An opening tag with attributes is not found, and an empty element looks the same
  // as a missing one.
  const size_t a = xml.find("<" + tag + ">");
  if (a == std::string::npos) return {};
  const size_t b = xml.find("</" + tag + ">", a);
  return b == std::string::npos ? std::string() : xml.substr(a + tag.size() + 2, b - a - tag.size() - 2);
}

// A note with every part of the group São Paulo writes its own way.
void GrupoReforma(TNFSe& n) {
  // Fills the group for the writer test. Some values are here because São Paulo's form leaves them
  // out, and without them their absence from the XML would prove nothing.
  auto& ib = n.IBSCBS;
  ib.dest.xNome = "Adquirente";
  ib.dest.cNaoNIF = tnnDispensado;
  ib.imovel.inscImobFisc = "IMOB-9";
  ib.imovel.cCIB = "CIB00042";
  auto& d1 = ib.valores.gReeRepRes.documentos.New();
  d1.docOutro.nDoc = "D1";
  d1.docOutro.xDoc = "Recibo";
  d1.tpReeRepRes = trrr01;
  d1.vlrReeRepRes = 10;
  // Both dates get the same day through the chained assignment, and the two documents differ by
  // one day and by their type, 01 and 99.
  d1.dtEmiDoc = d1.dtCompDoc = dfe::EncodeDateTime(2024, 3, 1);
  auto& d2 = ib.valores.gReeRepRes.documentos.New();
  d2.docOutro.nDoc = "D2";
  d2.docOutro.xDoc = "Outro";
  d2.tpReeRepRes = trrr99;
  d2.vlrReeRepRes = 20;
  d2.dtEmiDoc = d2.dtCompDoc = dfe::EncodeDateTime(2024, 3, 2);
  auto& gi = ib.valores.trib.gIBSCBS;
  // CST, the credit, the regular CST and the deferral must not appear in the XML. cClassTrib and
  // cClassTribReg are the two values of this block that are written and read back.
  gi.CST = dfe::cst200;
  gi.cClassTrib = "200001";
  gi.cCredPres = dfe::cp01;
  gi.gTribRegular.CSTReg = dfe::cst000;
  gi.gTribRegular.cClassTribReg = "000001";
  gi.gDif.pDifUF = 10;
  auto& pg = ib.gPgtoVinc.pgto.New();
  pg.nPag = 1;
  pg.idTransacao = "TX1";
  pg.tpMeioPgto = "03";
  pg.CNPJReceb = "11222333000181";
  pg.CNPJBasePSP = "12345678";
}

// Checks São Paulo's form of the group by names, content and order, and then reads the same XML
// into an empty note. The values that the form leaves out are not compared after reading.
TEST_F(NFSeSaoPaulo, TheTaxReformGroupTakesSaoPaulosOwnFormAndReadsBack) {
  c_ = Componente(ve200, false);
  TNFSe n;
  Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
  GrupoReforma(n);
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  const std::string g = Elemento(xml, "IBSCBS");
  ASSERT_FALSE(g.empty()) << xml;
  // The reason for a missing NIF under its own name.
  EXPECT_NE(Elemento(g, "dest").rfind("<NaoNIF>1</NaoNIF><xNome>Adquirente</xNome>", 0), std::string::npos) << g;
  EXPECT_EQ(g.find("cNaoNIF"), std::string::npos);
  // The type of each reimbursed document as an integer.
  EXPECT_NE(g.find("<tpReeRepRes>1</tpReeRepRes>"), std::string::npos) << g;
  EXPECT_NE(g.find("<tpReeRepRes>99</tpReeRepRes>"), std::string::npos) << g;
  // Only the class and the regular class: no CST, presumed credit or deferral.
  EXPECT_EQ(Elemento(g, "gIBSCBS"),
            "<cClassTrib>200001</cClassTrib><gTribRegular><cClassTribReg>000001</cClassTribReg></gTribRegular>");
  // The property as imovelobra after the values, then the linked payments.
  EXPECT_EQ(g.find("<imovel>"), std::string::npos);
  // npos is the largest size_t, so an order check passes when the later element is missing. That
  // is why obra and pgto are also compared with npos.
  const size_t valores = g.find("</valores>"), obra = g.find("<imovelobra>"), pgto = g.find("<gPgtoVinc>");
  ASSERT_NE(obra, std::string::npos) << g;
  EXPECT_LT(valores, obra);
  EXPECT_LT(obra, pgto);
  EXPECT_EQ(Elemento(g, "imovelobra"), "<inscImobFisc>IMOB-9</inscImobFisc><cCIB>CIB00042</cCIB>");
  EXPECT_NE(pgto, std::string::npos);

  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
  const auto& ib = lida.IBSCBS;
  EXPECT_EQ(ib.dest.xNome, "Adquirente");
  EXPECT_EQ(ib.dest.cNaoNIF, tnnDispensado);
  EXPECT_EQ(ib.imovel.inscImobFisc, "IMOB-9");
  EXPECT_EQ(ib.imovel.cCIB, "CIB00042");
  ASSERT_EQ(ib.valores.gReeRepRes.documentos.Count(), 2);
  EXPECT_EQ(ib.valores.gReeRepRes.documentos[0].tpReeRepRes, trrr01);
  EXPECT_EQ(ib.valores.gReeRepRes.documentos[1].tpReeRepRes, trrr99);
  EXPECT_DOUBLE_EQ(ib.valores.gReeRepRes.documentos[1].vlrReeRepRes, 20);
  const auto& gi = ib.valores.trib.gIBSCBS;
  EXPECT_EQ(gi.cClassTrib, "200001");
  EXPECT_EQ(gi.gTribRegular.cClassTribReg, "000001");
  ASSERT_EQ(ib.gPgtoVinc.pgto.Count(), 1);
  EXPECT_EQ(ib.gPgtoVinc.pgto[0].idTransacao, "TX1");
  EXPECT_EQ(ib.gPgtoVinc.pgto[0].CNPJBasePSP, "12345678");

  // Version 1 writes the group too when it has data.
  c_ = Componente(ve100, false);
  // Writes the same note again with a version 1 component. xml is reused, so the search below sees
  // the new document.
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_NE(xml.find("<imovelobra>"), std::string::npos) << xml;
}

// The property is described in one of three ways, with a fixed priority, and the reader must put
// the value back into the field it came from. With both a CIB and a work's code, just the CIB is
// written.
TEST_F(NFSeSaoPaulo, ThePropertyIsItsCibElseTheWorksCodeElseItsAddress) {
  struct Caso {
    const char* nome;
    const char* cib;
    const char* obra;
    const char* cep;
    const char* esperado;  // the content of imovelobra; nullptr: none
  };
  const Caso casos[] = {
      {"CIB first", "CIB00042", "OBRA-7", "01310100", "<cCIB>CIB00042</cCIB>"},
      {"the work's code", "", "OBRA-7", "01310100", "<cObra>OBRA-7</cObra>"},
      {"the address", "", "", "01310100",
       "<end><CEP>01310100</CEP><xLgr>Av. Paulista</xLgr><nro>1000</nro><xBairro>Bela Vista</xBairro></end>"},
      {"nothing", "", "", "", nullptr},
  };
  for (const auto& k : casos) {
    TNFSe n;
    Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
    // The group is written when it has data. Without this class, a missing imovelobra in the last
    // case could mean that the whole group was absent.
    n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "200001";  // the group goes out
    n.IBSCBS.imovel.cCIB = k.cib;
    n.ConstrucaoCivil.CodigoObra = k.obra;
    // Street, number and district are filled in for every case, also the last. With the CEP empty
    // nothing goes out, so it is the CEP that decides whether there is an address.
    auto& e = n.IBSCBS.imovel.ender;
    e.CEP = k.cep;
    e.xLgr = "Av. Paulista";
    e.nro = "1000";
    e.xBairro = "Bela Vista";
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas)) << k.nome;
    if (!k.esperado) {
      EXPECT_EQ(xml.find("imovelobra"), std::string::npos) << k.nome << ": " << xml;
      continue;
    }
    EXPECT_EQ(Elemento(xml, "imovelobra"), k.esperado) << k.nome;
    TNFSe lida;
    TtpXML tipo = txmlNFSe;
    std::string tratado;
    ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado)) << k.nome;
    EXPECT_EQ(lida.IBSCBS.imovel.cCIB, k.cib) << k.nome;
    // The work's code comes back only where it was written, so in the first row it reads as empty
    // although the source note had OBRA-7.
    EXPECT_EQ(lida.ConstrucaoCivil.CodigoObra, std::string(k.cib).empty() ? k.obra : "") << k.nome;
    if (std::string(k.cib).empty() && std::string(k.obra).empty())
      EXPECT_EQ(lida.IBSCBS.imovel.ender.xLgr, "Av. Paulista") << k.nome;
  }
}

// The note holds the country by number and the XML by its two letters, so writing and reading both
// need the country table. The test is skipped when that data is not installed.
TEST_F(NFSeSaoPaulo, TheCountryOfTheResultGoesByItsLettersAndBack) {
  QUINVO_SKIP_WITHOUT_DATA("paises-bacen.tsv");
  TNFSe n;
  Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "200001";
  n.Servico.Valores.tribMun.cPaisResult = 1058;  // Brazil in the BACEN table
  std::string xml, alertas;
  ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
  EXPECT_EQ(Elemento(xml, "cPaisResult"), "BR") << xml;
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c_->Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.Valores.tribMun.cPaisResult, 1058);
  // Letters outside the table read as 0.
  const std::string estranho = xml.replace(xml.find("<cPaisResult>BR<"), 16, "<cPaisResult>QQ<");
  // The field is set to 7 first. Reading 0 afterwards shows that unknown letters reset it instead
  // of leaving the old value.
  lida.Servico.Valores.tribMun.cPaisResult = 7;
  ASSERT_TRUE(c_->Provider()->LerXML(estranho, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.Valores.tribMun.cPaisResult, 0);
}

// Fine and interest are optional. At zero their elements are missing, not written as 0, and with
// values they follow the description, the fine first. 12.5 is written as 12.50 and 3 as 3.
TEST_F(NFSeSaoPaulo, FineAndInterestGoOutWhenChargedInBothVersions) {
  for (const TVersaoNFSe versao : {ve100, ve200}) {
    c_ = Componente(versao, false);
    TNFSe n;
    Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(xml.find("ValorMulta"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("ValorJuros"), std::string::npos);
    n.Servico.Valores.ValorMulta = 12.5;
    n.Servico.Valores.ValorJuros = 3;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    const size_t multa = xml.find("<ValorMulta>12.50</ValorMulta>"), juros = xml.find("<ValorJuros>3</ValorJuros>");
    ASSERT_NE(multa, std::string::npos) << xml;
    ASSERT_NE(juros, std::string::npos) << xml;
    EXPECT_LT(xml.find("</Discriminacao>"), multa);
    EXPECT_LT(multa, juros);
    if (versao == ve200) {
      // Between the final amount and the IPI.
      EXPECT_LT(xml.find("<ValorFinalCobrado>"), multa);
      EXPECT_LT(juros, xml.find("<ValorIPI>"));
    }
  }
}

// The code has three states to tell apart: a new note gives "0", trVazio leaves the element out,
// and trpcRetido writes its own code. Treating zero as empty would lose the first one.
TEST_F(NFSeSaoPaulo, ThePisCofinsRetentionCodeGoesOutInBothVersionsUnlessEmpty) {
  for (const TVersaoNFSe versao : {ve100, ve200}) {
    c_ = Componente(versao, false);
    TNFSe n;
    Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(Elemento(xml, "RetencaoPisCofins"), "0") << xml;  // not retained is a code of its own
    n.Servico.Valores.tribFed.tpRetPisCofins = trVazio;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(xml.find("RetencaoPisCofins"), std::string::npos) << xml;
    n.Servico.Valores.tribFed.tpRetPisCofins = trpcRetido;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    TNFSe lida;
    TtpXML tipo = txmlNFSe;
    std::string tratado;
    // The issued note reads it back (the RPS reader has no such element).
    const std::string nfe = "<NFe><ChaveNFe><NumeroNFe>1</NumeroNFe></ChaveNFe><RetencaoPisCofins>" +
                            Elemento(xml, "RetencaoPisCofins") + "</RetencaoPisCofins></NFe>";
    ASSERT_TRUE(c_->Provider()->LerXML(nfe, lida, tipo, tratado));
    EXPECT_EQ(lida.Servico.Valores.tribFed.tpRetPisCofins, trpcRetido);
  }
}

// The issued note's groups: its keys, the cancellation, the parties'
// documents and the municipality's tax-reform amounts.
TEST_F(NFSeSaoPaulo, AnIssuedNoteReadsItsKeysCancellationAndTaxReformAmounts) {
  const std::string nfe =
      "<NFe><ChaveNFe><InscricaoPrestador>12345678</InscricaoPrestador><NumeroNFe>77</NumeroNFe>"
      "<CodigoVerificacao>CV7</CodigoVerificacao><ChaveNotaNacional>CNN-1</ChaveNotaNacional></ChaveNFe>"
      "<DataEmissaoNFe>2024-03-05T10:11:12</DataEmissaoNFe><NumeroLote>55</NumeroLote><ChaveRPS>"
      "<InscricaoPrestador>87654321</InscricaoPrestador><SerieRPS>B</SerieRPS><NumeroRPS>R-42</NumeroRPS></ChaveRPS>"
      "<StatusNFe>C</StatusNFe><DataCancelamento>2024-04-01T01:02:03</DataCancelamento><TributacaoNFe>F"
      "</TributacaoNFe><CPFCNPJPrestador><CNPJ>11222333000181</CNPJ></CPFCNPJPrestador><EnderecoPrestador>"
      "<Logradouro>Rua A</Logradouro><Cidade>3550308</Cidade></EnderecoPrestador><CPFCNPJTomador><NIF>NF-1</NIF>"
      "</CPFCNPJTomador><EnderecoTomador><Cidade>3304557</Cidade><UF>RJ</UF></EnderecoTomador>"
      "<RetornoComplementarIBSCBS><ValorBCIBSCBS>100.5</ValorBCIBSCBS><ValorAliqCBS>0.9</ValorAliqCBS>"
      "<ValorIBS>3</ValorIBS><ValorCBS>4.25</ValorCBS><ValorRegularCBS>1.5</ValorRegularCBS>"
      "</RetornoComplementarIBSCBS></NFe>";
  // The kind the reader gives the text (read into the note).
  auto ler = [&](const std::string& xml, TNFSe& nota) {
    // Starts as an RPS so that the kind returned must come from the reader. EXPECT is used because
    // the lambda returns a value.
    TtpXML lido = txmlRPS;
    std::string tratado;
    EXPECT_TRUE(c_->Provider()->LerXML(xml, nota, lido, tratado));
    return lido;
  };
  TNFSe n;
  EXPECT_EQ(ler(nfe, n), txmlNFSe);
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.CodigoVerificacao, "CV7");
  EXPECT_EQ(n.ChaveAcesso, "CNN-1");
  EXPECT_EQ(n.NumeroLote, "55");
  // The RPS key comes after the note's: its registration stands.
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "87654321");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "R-42");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "B");
  // The identifier takes the digits of the RPS number and then the series, so "R-42" and "B" give
  // 42B. The RPS number itself keeps its letters.
  EXPECT_EQ(n.InfID.ID, "42B");
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2024, 3, 5, 10, 11, 12));
  EXPECT_EQ(n.Competencia, n.DataEmissao);
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.NfseCancelamento.DataHora, dfe::EncodeDateTime(2024, 4, 1, 1, 2, 3));
  EXPECT_EQ(n.TipoTributacaoRPS, ttTribforaMun);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Prestador.Endereco.Endereco, "Rua A");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Nif, "NF-1");
  EXPECT_EQ(n.Tomador.Endereco.UF, "RJ");
  // Taxed outside: where the taker is; rendered at the provider's without MunicipioPrestacao.
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 3304557);
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3550308");
  const auto& ib = n.infNFSe.IBSCBS;
  // The amounts land in the group of the issued note, infNFSe.IBSCBS, not in the one the RPS is
  // written from. The last check is for an element the answer doesn't have, which stays at 0.
  EXPECT_DOUBLE_EQ(ib.valores.vBC, 100.5);
  EXPECT_DOUBLE_EQ(ib.valores.fed.pCBS, 0.9);
  EXPECT_DOUBLE_EQ(ib.totCIBS.gIBS.vIBSTot, 3);
  EXPECT_DOUBLE_EQ(ib.totCIBS.gCBS.vCBS, 4.25);
  EXPECT_DOUBLE_EQ(ib.totCIBS.gTribRegular.vTribRegCBS, 1.5);
  EXPECT_DOUBLE_EQ(ib.totCIBS.gIBS.gIBSUFTot.vIBSUF, 0);

  // Not cancelled: the cancellation date is not taken.
  const std::string normal = std::string(nfe).replace(nfe.find("<StatusNFe>C<"), 13, "<StatusNFe>N<");
  TNFSe m;
  EXPECT_EQ(ler(normal, m), txmlNFSe);
  // DataCancelamento is still in this text and just the status letter was changed, so it is the
  // status that decides whether the date is read.
  EXPECT_EQ(m.SituacaoNfse, snNormal);
  EXPECT_EQ(m.NfseCancelamento.DataHora, dfe::TDateTime{});
}

// Each query and the cancellation go as the document of their own message:
// its root in the municipality's namespace, the version and the sender, and
// the call of that service.
TEST_F(NFSeSaoPaulo, EachRequestIsTheDocumentOfItsServiceAndGoesToItsCall) {
  // One answer without notes does for all the rows. The queries may end in an error, but
  // ArquivoEnvio keeps the document sent, and that is what is compared.
  mock_->Cenario({{"POST /ws/lotenfe.asmx",
                   Resposta(Soap("<RetornoConsulta><Cabecalho><Sucesso>true</Sucesso></Cabecalho></RetornoConsulta>",
                                 "Consulta"), 200, "text/xml")}});
  auto consulta = [&](TtpConsulta tipo) {
    return ConsultarNFSe(tipo, "55", dfe::EncodeDateTime(2024, 2, 1), dfe::EncodeDateTime(2024, 2, 29)).ArquivoEnvio;
  };
  // Pairs a call with the root element and the service it must use. The two period queries share a
  // root and differ in the service alone, so the root by itself wouldn't tell them apart.
  struct Caso {
    std::function<std::string()> pedir;
    const char* raiz;
    const char* acao;
  };
  const Caso casos[] = {
      {[&] {
         c_->ConsultarSituacao("", "77");
         return c_->WebService().ConsultaSituacao.ArquivoEnvio;
       },
       "PedidoInformacoesLote", "/ws/consultaInformacoesLote"},
      {[&] {
         c_->ConsultarLoteRps("", "77");
         return c_->WebService().ConsultaLoteRps.ArquivoEnvio;
       },
       "PedidoConsultaLote", "/ws/consultaLote"},
      {[&] {
         c_->ConsultarNFSePorRps("15", "A", "1");
         return c_->WebService().ConsultaNFSeporRps.ArquivoEnvio;
       },
       "PedidoConsultaNFe", "/ws/consultaNFe"},
      {[&] { return consulta(tcPorNumero); }, "PedidoConsultaNFe", "/ws/consultaNFe"},
      {[&] { return consulta(tcServicoPrestado); }, "PedidoConsultaNFePeriodo", "/ws/consultaNFeEmitidas"},
      {[&] { return consulta(tcServicoTomado); }, "PedidoConsultaNFePeriodo", "/ws/consultaNFeRecebidas"},
      {[&] {
         TInfCancelamento k;
         k.NumeroNFSe = "4567";
         c_->CancelarNFSe(k);
         return c_->WebService().CancelaNFSe.ArquivoEnvio;
       },
       "PedidoCancelamentoNFe", "/ws/cancelamentoNFe"},
  };
  // (The cancellation is followed by the query of its note.)
  for (const Caso& k : casos) {
    // The count before the call is the index of the first request the call makes. Taking the last
    // request instead would pick the follow-up query in the cancellation's row.
    const size_t antes = mock_->Pedidos().size();
    const std::string doc = k.pedir();
    EXPECT_EQ(doc.rfind("<" + std::string(k.raiz) + " xmlns=\"" + kNs + "\"><Cabecalho xmlns=\"\" Versao=\"1\">"
                        "<CPFCNPJRemetente><CNPJ>11222333000181</CNPJ></CPFCNPJRemetente>", 0),
              0u)
        << doc;
    EXPECT_NE(doc.find("</" + std::string(k.raiz) + ">"), std::string::npos) << doc;
    const auto pedidos = mock_->Pedidos();
    ASSERT_GT(pedidos.size(), antes) << k.raiz;
    EXPECT_EQ(pedidos[antes]["soap_action"], std::string("\"") + kNs + k.acao + "\"") << k.raiz;
  }
}

// Version 2 names the place of the service: the municipality, else the country.
TEST_F(NFSeSaoPaulo, VersionTwoNamesTheMunicipalityOfTheServiceElseItsCountry) {
  QUINVO_SKIP_WITHOUT_DATA("paises-bacen.tsv");
  struct Caso {
    TVersaoNFSe versao;
    const char* municipio;
    const char* local;  // cLocPrestacao; "" when not written
    const char* pais;   // cPaisPrestacao; "" when not written
  };
  // The rows cross both versions with and without a municipality, and the country is set in each.
  // Version 2 names the municipality if there is one and the country otherwise, not both. Version
  // 1 writes neither.
  const Caso casos[] = {
      {ve200, "3550308", "3550308", ""}, {ve200, "", "", "BR"}, {ve100, "3550308", "", ""}, {ve100, "", "", ""}};
  for (const Caso& k : casos) {
    c_ = Componente(k.versao, false);
    TNFSe n;
    Rps(n, "15", dfe::EncodeDateTime(2024, 3, 5));
    n.Servico.CodigoMunicipio = k.municipio;
    n.Servico.CodigoPais = 1058;
    std::string xml, alertas;
    ASSERT_TRUE(c_->Provider()->GerarXml(n, xml, alertas));
    EXPECT_EQ(Elemento(xml, "cLocPrestacao"), k.local) << xml;
    EXPECT_EQ(Elemento(xml, "cPaisPrestacao"), k.pais) << xml;
    // Elemento returns "" for an empty element too, so a separate search is needed to show that
    // the tag is not there at all.
    if (!*k.local) EXPECT_EQ(xml.find("cLocPrestacao"), std::string::npos) << xml;
    if (!*k.pais) EXPECT_EQ(xml.find("cPaisPrestacao"), std::string::npos) << xml;
  }
}

// The issued note's defaults and sums where an element is missing, and what
// only the kind of document decides (read as the municipality sends them).
TEST_F(NFSeSaoPaulo, MissingElementsTakeEachDocumentsOwnDefaultAndTheSumsFollow) {
  auto ler = [&](const std::string& xml, TNFSe& nota) {
    TtpXML lido = txmlRPS;
    std::string tratado;
    EXPECT_TRUE(c_->Provider()->LerXML(xml, nota, lido, tratado));
    return lido;
  };
  // Leaves out OpcaoSimples, ISSRetido, MunicipioPrestacao and the cancellation date. The checks
  // below show what the reader puts in place of each.
  const std::string nfe =
      "<NFe><CPFCNPJPrestador><CPF>12345678909</CPF></CPFCNPJPrestador><EnderecoPrestador><Cidade>3550308</Cidade>"
      "</EnderecoPrestador><EnderecoTomador><Cidade>3550308</Cidade></EnderecoTomador><TributacaoNFe>t"
      "</TributacaoNFe><CodigoServico>0107</CodigoServico><AliquotaServicos>0.05</AliquotaServicos>"
      "<ValorServicos>1000</ValorServicos><ValorDeducoes>100</ValorDeducoes><ValorPIS>6.50</ValorPIS>"
      "<ValorCOFINS>30</ValorCOFINS><StatusNFe>C</StatusNFe><Discriminacao>a|b</Discriminacao></NFe>";
  TNFSe n;
  ASSERT_EQ(ler(nfe, n), txmlNFSe);
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);  // no OpcaoSimples
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);  // no ISSRetido
  EXPECT_EQ(n.TipoTributacaoRPS, ttTribnoMun);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.Aliquota, 5);
  EXPECT_EQ(n.Servico.ItemListaServico, "001.07");
  // The service's description comes from the public service list.
  if (reference_data::Present("servicos-lc116.tsv")) EXPECT_FALSE(n.Servico.xItemListaServico.empty());
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.NfseCancelamento.DataHora, dfe::TDateTime{});  // "C" without a date
  EXPECT_EQ(n.Servico.Discriminacao, "a\r\nb");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.Tomador.Endereco.UF, "SP");  // from the municipality table
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Sao Paulo");
  // Taxed in the municipality: the provider's; rendered at the provider's.
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 3550308);
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3550308");
  EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, "Sao Paulo/SP");
  const auto& v = n.Servico.Valores;
  // 6.50 + 30 = 36.50 and 1000 - 100 - 36.50 = 863.50. The net amount and the base of 900 are
  // stored twice, in the service's values and in ValoresNfse, and must agree.
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 36.50);
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 863.50);
  EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 1000);
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 900);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.BaseCalculo, 900);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorLiquidoNfse, 863.50);

  // The taxation letters, ignoring case; anything else is taxation in the municipality.
  const std::pair<const char*, TTipoTributacaoRPS> letras[] = {
      {"x", ttTribnoMunSuspensa}, {"P", ttExpServicos}, {"b", ttTribforaMunIsento}, {"", ttTribnoMun}, {"Z", ttTribnoMun}};
  // A new note for each letter, so a value from the previous one can't remain. The empty text and
  // "Z" both fall to the default, and OpcaoSimples 0 turns off the yes that a missing element
  // would give.
  for (const auto& [letra, tipo] : letras) {
    TNFSe t;
    ler("<NFe><TributacaoNFe>" + std::string(letra) + "</TributacaoNFe><OpcaoSimples>0</OpcaoSimples></NFe>", t);
    EXPECT_EQ(t.TipoTributacaoRPS, tipo) << letra;
    EXPECT_EQ(t.OptanteSimplesNacional, snNao);
  }

  // An RPS without StatusRPS or ISSRetido: cancelled and not retained; its
  // rate and code stay as written; nothing of the note's values is filled.
  TNFSe r;
  // The same elements as in the issued note, read under the other root. The defaults are reversed
  // for the ISS, the rate stays at 0.05 and the code at 0107. The net amount is worked out here
  // too, 1000 - 100 = 900, but ValoresNfse stays at zero.
  ASSERT_EQ(ler("<RPS><CodigoServico>0107</CodigoServico><AliquotaServicos>0.05</AliquotaServicos>"
                "<ValorServicos>1000</ValorServicos><ValorDeducoes>100</ValorDeducoes></RPS>", r),
            txmlRPS);
  EXPECT_EQ(r.StatusRps, srCancelado);
  EXPECT_EQ(r.Servico.Valores.IssRetido, stNormal);
  EXPECT_DOUBLE_EQ(r.Servico.Valores.Aliquota, 0.05);
  EXPECT_EQ(r.Servico.ItemListaServico, "0107");
  EXPECT_TRUE(r.Servico.xItemListaServico.empty());
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorLiquidoNfse, 900);
  EXPECT_DOUBLE_EQ(r.ValoresNfse.ValorLiquidoNfse, 0);

  // "NFe" anywhere, also in a description, makes the text an issued note.
  TNFSe d;
  // The kind is decided by looking for the text "NFe", not by the root. An RPS whose description
  // mentions it is read by the rules and defaults of an issued note.
  EXPECT_EQ(ler("<RPS><Discriminacao>Ref. NFe 12</Discriminacao></RPS>", d), txmlNFSe);
}

TEST_F(NFSeSaoPaulo, ServicesItDoesNotOfferAreRefusedUnderTheirCaption) {
  // Each row gives the caption of the expected refusal, the response object that should hold it,
  // and the call. The empty request list afterwards shows that the refusals happen inside the
  // component.
  EsperarRecusas(*c_, {
      {"Preparar Consulta Link NFSe", c_->WebService().ConsultaLinkNFSe,
       [&] { c_->ConsultarLinkNFSe(TInfConsultaLinkNFSe{}); }},
      {"Preparar Gerar Token", c_->WebService().GerarToken, [&] { c_->GerarToken(); }},
      {"Preparar Consultar Seq RPS", c_->WebService().ConsultarSeqRps, [&] { c_->ConsultarSeqRps(); }},
  });
  EXPECT_TRUE(mock_->Pedidos().empty());
}

}  // namespace
}  // namespace quinvo::nfse
