// Status, taxpayer registry, number voiding and distribution of documents
// against the loopback SEFAZ.
#include <zlib.h>

#include <regex>

#include "dfe/text/date_time_text.h"
#include "nfe/testing/sefaz_fixture.h"
#include "platform/base/clock.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfe::test {

// Adds nothing of its own: nfe_, docs_ and helpers such as Cenario, Resposta and Pedidos come from
// SefazBase, and the new name only groups the tests. GoogleTest builds a fresh fixture object for
// each test, so members changed in one test do not carry into the next.
class Servicos : public SefazBase {};

TEST_F(Servicos, StatusOfTheService) {
  auto& ws = nfe_->Configuracoes().WebServices();
  // With this flag on, the run writes the wait taken from the answer into the shared
  // configuration, which is why ws is read again after Executar and expected to hold 3000
  // milliseconds.
  ws.AjustaAguardaConsultaRet = true;
  auto& s = nfe_->WebServices().StatusServico;
  ASSERT_TRUE(s.Executar());
  EXPECT_EQ(s.cStat, 107);
  EXPECT_EQ(s.Msg, "Servico em Operacao\r\n");
  EXPECT_EQ(ws.AguardarConsultaRet, 3000u);
  // ValidateAgainst gives back the validation errors as text, so an empty string means the message
  // fits the schema, and a failing run prints the reason.
  EXPECT_EQ(ValidateAgainst(s.DadosMsg, SchemaPath("consStatServ_v4.00.xsd")), "");
  EXPECT_EQ(s.EnvelopeSoap.find("<soap12:Header>"), std::string::npos);  // layout 4.00: no header
  EXPECT_EQ(nfe_->Status(), TStatusFiscNFe::stIdle);
  // Two messages, the request (ped-sta) and the answer (sta), are each filed bare and with the
  // -soap suffix. That makes the four files counted below, all with a fourteen-digit prefix.
  std::regex nome("\\d{14}-(ped-sta|sta)(-soap)?\\.xml");
  auto files = Arquivos(docs_ / "ws");
  EXPECT_EQ(files.size(), 4u);
  for (const auto& f : files) EXPECT_TRUE(std::regex_match(f, nome)) << f;
  SemSegredos();

  // The service's own error text, CR LF between its lines, then the cause.
  nfe_->OnTransmit = [](const std::string&, const std::string&, const std::string&, const std::string&, std::string&,
                        int&, int&) { throw std::runtime_error("conexao recusada"); };
  // The handler installed above replaces the transport and throws a plain std::runtime_error. The
  // service has to turn it into EFiscDFeException, with its own text first and the original cause
  // on the last line; any other type would escape this catch and fail the test.
  try {
    s.Executar();
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()),
              "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\nconexao recusada");
  }
}

// A receiving time of the virtual authority more than 50 minutes off the
// local clock, outside daylight saving, is taken as one hour ahead.
TEST_F(Servicos, StatusTimeOfTheVirtualAuthorityIsSetOneHourBack) {
  using namespace std::chrono_literals;
  // One service object is reused for the whole test, so URL, Msg and dhRecbto hold the values of
  // the latest Executar and must be read before the next one.
  auto& s = nfe_->WebServices().StatusServico;
  // SP at 61 minutes shows that the size of the difference alone changes nothing. RS at 61 passes
  // the 50-minute limit and is set back 60, while RS at 40 stays below it and is left as received.
  struct Caso {
    const char* uf;
    std::chrono::minutes atraso;  // of the local clock behind the authority's
    std::chrono::minutes ajuste;
  } casos[] = {{"SP", 61min, 0min}, {"RS", 61min, 60min}, {"RS", 40min, 0min}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.uf) + " " + std::to_string(c.atraso.count()));
    nfe_->Configuracoes().WebServices().SetUF(c.uf);
    // Taken before the clock is moved, so it stands for the true time against which the
    // authority's answer is compared.
    const DateTime antes = NowLocal();
    {
      // The replaced clock lives only inside this block. The service sees the late time while it
      // runs, and the checks and the next turn's NowLocal work with the normal clock again.
      ScopedClock relogio(antes - c.atraso);
      ASSERT_TRUE(s.Executar()) << s.Msg;
    }
    // The address shows which authority was really called; without this check an SP request sent
    // to the virtual authority could go unnoticed.
    EXPECT_EQ(s.URL.find("/SVRS/") != std::string::npos, std::string(c.uf) == "RS") << s.URL;
    // Adding the expected correction back undoes it. For RS at 61 minutes dhRecbto should be about
    // antes minus 60, so the sum lands on antes again; a missing correction would leave it an hour
    // ahead and miss the 5-second margin.
    const auto lido = s.dhRecbto + c.ajuste;  // the authority's time as it wrote it
    EXPECT_LE(std::chrono::abs(lido - antes), 5s);
  }

  // An answer without a receiving time keeps none: the hour is not taken
  // back from the empty date.
  nfe_->Configuracoes().WebServices().SetUF("RS");
  // The answer text and the HTTP status are handed back through the reference parameters. The
  // remaining arguments are ignored, so this handler gives the same reply to whatever is sent.
  nfe_->OnTransmit = [](const std::string&, const std::string&, const std::string&, const std::string&,
                        std::string& resposta, int& http, int&) {
    // A complete answer with status 107 but without dhRecbto, so the call succeeds and the missing
    // time is the one thing out of the ordinary.
    resposta =
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
        "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
        "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
        "<verAplic>RS</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>43</cUF>"
        "</retConsStatServ></nfeResultMsg></soap:Body></soap:Envelope>";
    http = 200;
  };
  ASSERT_TRUE(s.Executar()) << s.Msg;
  // Confirms that the run took the virtual authority's path, where the hour can be taken back.
  // Elsewhere the zero-date check that follows would prove nothing.
  EXPECT_NE(s.URL.find("/SVRS/"), std::string::npos) << s.URL;
  // Subtracting 60 minutes from the zero date would leave a date that is no longer zero, and
  // callers could then take it for a real receiving time.
  EXPECT_TRUE(dfe::texto::EhDataZero(s.dhRecbto));
}

TEST_F(Servicos, TaxpayerRegistryQuery) {
  auto& c = nfe_->WebServices().ConsultaCadastro;
  c.UF = "SP";
  c.SetIE("110042490114");
  c.SetCNPJ("11222333000181");  // the last identifier set wins
  ASSERT_TRUE(c.Executar());
  // The IE set first must be gone from the message, not sent next to the CNPJ.
  EXPECT_EQ(c.DadosMsg.find("<IE>"), std::string::npos);
  EXPECT_NE(c.DadosMsg.find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
  // ASSERT stops the test here if the list is empty, because the next lines index its first
  // element.
  ASSERT_EQ(c.RetConsCad.InfCad.size(), 1u);
  EXPECT_EQ(c.RetConsCad.InfCad[0].xNome, "EMPRESA TESTE");
  EXPECT_EQ(c.RetConsCad.InfCad[0].cMun, 3550308);
  std::regex nome("\\d{14}-(ped-cad|cad)(-soap)?\\.xml");
  for (const auto& f : Arquivos(docs_ / "ws")) EXPECT_TRUE(std::regex_match(f, nome)) << f;
  // With the authority answering 259, Executar returns false instead of raising. The same service
  // object is then used again below with 111, which counts as success.
  Cenario(R"({"cadastro": "259"})");
  EXPECT_FALSE(c.Executar());

  // The identifiers go as typed, for the authority to judge: none at all is
  // an empty CPF, an IE with its dots stays as it is, markup stays text.
  Cenario(R"({"cadastro": "111"})");
  // Each case gives the three identifiers as typed and the exact end of the request expected from
  // them, closing tag included, so an extra identifier element after them would break the match.
  struct Caso {
    const char *ie, *cnpj, *cpf;
    const char* trecho;
  } casos[] = {
      {"", "", "", "<UF>SP</UF><CPF></CPF></infCons>"},
      {"11.004.249", "", "", "<UF>SP</UF><IE>11.004.249</IE></infCons>"},
      {"", "", "123<x>", "<UF>SP</UF><CPF>123&lt;x&gt;</CPF></infCons>"},
  };
  // All three setters run on every turn so that no identifier is left over from the turn before.
  // An empty value does not displace another identifier: in the second case SetCNPJ and SetCPF get
  // empty text after SetIE, and the IE still goes out.
  for (const auto& k : casos) {
    SCOPED_TRACE(k.trecho);
    c.SetIE(k.ie);
    c.SetCNPJ(k.cnpj);
    c.SetCPF(k.cpf);
    // The count before and after shows that the query really left, even with no identifier or a
    // malformed one; a local refusal would leave it unchanged.
    size_t antes = Pedidos().size();
    EXPECT_TRUE(c.Executar()) << c.Msg;
    EXPECT_EQ(Pedidos().size(), antes + 1);
    EXPECT_NE(c.DadosMsg.find(k.trecho), std::string::npos) << c.DadosMsg;
  }
}

TEST_F(Servicos, NumberVoidingIsSignedAndFiled) {
  // This CNPJ differs from the valid one below only in its two check digits, 00 in place of 81, so
  // it is the check-digit rule that refuses it.
  EXPECT_THROW(nfe_->Inutilizar("11222333000100", "SALTO NA NUMERACAO", 2026, 1, 5, 7), EFiscNFeException);
  // The justification has 12 characters, below the minimum of 15.
  EXPECT_THROW(nfe_->Inutilizar("11222333000181", "CURTA DEMAIS", 2026, 1, 5, 7), dfe::EFiscDFeException);
  // A CNPJ typed with dots, slash and dash is accepted, and the checks below find only its 14
  // digits in the identifier and in InutNFe.
  ASSERT_TRUE(nfe_->Inutilizar("11.222.333/0001-81", "SALTO NA NUMERACAO", 2026, 1, 5, 7));
  auto& i = nfe_->WebServices().Inutilizacao;
  // The literal is split by part: the prefix, state 35, the year 2026 cut to 26, the CNPJ, model
  // 55, then the series padded to 3 digits and the first and last numbers padded to 9. Series 1
  // and numbers 5 to 7 thus become 001, 000000005 and 000000007.
  EXPECT_EQ(i.ID, "ID" "35" "26" "11222333000181" "55" "001" "000000005" "000000007");
  EXPECT_NE(i.DadosMsg.find("<ano>26</ano>"), std::string::npos);
  EXPECT_EQ(ValidateAgainst(i.DadosMsg, SchemaPath("inutNFe_v4.00.xsd")), "");
  // The signature over infInut is verified against the test authority's certificate apart from the
  // schema check, since a message can fit the schema and still carry a wrong signature. Empty text
  // means it verified.
  EXPECT_EQ(VerificarComXmlsec(i.DadosMsg, "infInut", *dir_ / "ca.pem"), "");
  fs::path arq = i.NomeArquivo;
  // substr(2) drops the letters ID, so the file is named by the digits alone.
  EXPECT_EQ(arq.filename().string(), i.ID.substr(2) + "-procInutNFe.xml");
  EXPECT_NE(Ler(arq).find("<ProcInutNFe"), std::string::npos);
  EXPECT_EQ(ValidateAgainst(Ler(arq), SchemaPath("procInutNFe_v4.00.xsd")), "");
  // InutNFe is the component's own copy of the voiding, filled from both the request and the
  // answer. It has to agree with the service's fields after a successful run.
  const TinutDFe& h = nfe_->InutNFe();
  EXPECT_EQ(h.ID, i.ID);
  EXPECT_EQ(h.CNPJ, "11222333000181");
  EXPECT_EQ(h.nNumIni, 5);
  EXPECT_EQ(h.nNumFin, 7);
  EXPECT_EQ(h.RetInutDFe.cStat, 102);
  EXPECT_EQ(h.RetInutDFe.nProt, i.Protocolo);
  // The answer carries no justification: the prints show the one sent.
  EXPECT_EQ(Elementos(i.RetWS, "xJust"), std::vector<std::string>{});
  // Proves that the value was carried over from the request, because the answer was just shown to
  // have no xJust element.
  EXPECT_EQ(h.RetInutDFe.xJust, "SALTO NA NUMERACAO");
  // These files are named by the voiding's own digits, unlike the status and registry files with
  // their fourteen-digit prefix, so they are looked up by exact name.
  auto ws = Arquivos(docs_ / "ws");
  EXPECT_NE(std::find(ws.begin(), ws.end(), i.ID.substr(2) + "-ped-inu.xml"), ws.end());
  EXPECT_NE(std::find(ws.begin(), ws.end(), i.ID.substr(2) + "-inu.xml"), ws.end());

  // Markup characters typed in the justification stay text of the signed request.
  ASSERT_TRUE(nfe_->Inutilizar("11222333000181", "SALTO <nNFFin>9</nNFFin> & ERRO", 2026, 1, 8, 9));
  EXPECT_NE(i.DadosMsg.find("<xJust>SALTO &lt;nNFFin&gt;9&lt;/nNFFin&gt; &amp; ERRO</xJust>"), std::string::npos);
  EXPECT_EQ(ValidateAgainst(i.DadosMsg, SchemaPath("inutNFe_v4.00.xsd")), "");
  // The signature covers the escaped text. Escaping after signing, or escaping twice, would break
  // this check or the one for the xJust content above.
  EXPECT_EQ(VerificarComXmlsec(i.DadosMsg, "infInut", *dir_ / "ca.pem"), "");
}

TEST_F(Servicos, DistributionRequestDocumentAndQuery) {
  const std::string K = "35260311222333000181550010000000011000000010";
  // Only the requests matter here, so the answer holds no documents. It still has to count as
  // success, because each call below is asserted to return true.
  Resposta("dist-vazio.xml", Lote({}));
  Cenario(R"({"distribuicao": "dist-vazio.xml"})");
  // The fourth case fills ultNSU, NSU and chave together and only NSU is sent; the fifth leaves
  // NSU empty and the key goes ahead of ultNSU. The order is therefore NSU, then key, then ultNSU.
  struct Caso {
    // Zero means no state, and the cUFAutor element is then left out entirely.
    int cUFAutor;
    // Numbers are padded to 15 digits, so 123 becomes 000000000000123. The value 3000000000 is
    // above the 32-bit signed maximum of 2147483647 and must come through whole. A 9-digit
    // document is padded to the 11 of a CPF, and a 16-digit NSU falls back to zeros.
    const char *doc, *ultNSU, *NSU, *chave;
    const char* trecho;
    bool valido;  // against the request's schema
  } casos[] = {
      {35, "11.222.333/0001-81", "123", "", "",
       "<cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ><distNSU><ultNSU>000000000000123</ultNSU></distNSU>", true},
      {0, "123456789", "", "", "", "</tpAmb><CPF>00123456789</CPF><distNSU><ultNSU>000000000000000</ultNSU>", true},
      {35, "11222333000181", "3000000000", "", "", "<ultNSU>000003000000000</ultNSU>", true},
      {35, "11222333000181", "9", "42", K.c_str(), "<consNSU><NSU>000000000000042</NSU></consNSU></distDFeInt>", true},
      {35, "11222333000181", "9", "", K.c_str(), "<consChNFe><chNFe>" "35260311222333000181550010000000011000000010"
                                                 "</chNFe></consChNFe></distDFeInt>", true},
      // What is no number asks from the start; a document of 12 or 13
      // characters is a CNPJ filled to 14, a longer one its first 14; none
      // at all an empty CPF.
      {35, "11222333000181", "12x", "", "", "<ultNSU>000000000000000</ultNSU>", true},
      {35, "11222333000181", "", "1234567890123456", "", "<consNSU><NSU>000000000000000</NSU></consNSU>", true},
      // Numbers and key pasted with line breaks or other blanks around them
      // are trimmed of them before the number rule.
      {35, "11222333000181", "\r\n123\n", "", "", "<ultNSU>000000000000123</ultNSU>", true},
      {35, "11222333000181", "9", "42\r\n", "", "<consNSU><NSU>000000000000042</NSU></consNSU>", true},
      {35, "11222333000181", "9", "", "\n35260311222333000181550010000000011000000010\v",
       "<consChNFe><chNFe>35260311222333000181550010000000011000000010</chNFe></consChNFe>", true},
      {35, "1122233300018", "0", "", "", "<CNPJ>01122233300018</CNPJ>", true},
      {35, "112223330001819", "0", "", "", "<CNPJ>11222333000181</CNPJ>", true},
      {35, "", "0", "", "", "</cUFAutor><CPF></CPF><distNSU>", false},
      // A key typed with markup stays text of the request.
      {35, "11222333000181", "0", "", "35<x>", "<consChNFe><chNFe>35&lt;x&gt;</chNFe></consChNFe>", false},
  };
  auto& d = nfe_->WebServices().DistribuicaoDFe;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.trecho);
    size_t antes = Pedidos().size();
    ASSERT_TRUE(nfe_->DistribuicaoDFe(c.cUFAutor, c.doc, c.ultNSU, c.NSU, c.chave)) << d.Msg;
    EXPECT_EQ(Pedidos().size(), antes + 1);
    const std::string& msg = d.DadosMsg;
    // rfind with position 0 tests only the start of the text, so this requires the message to
    // begin with the wrapper and the request element.
    ASSERT_EQ(msg.rfind("<nfeDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"", 0), 0u)
        << msg;
    EXPECT_NE(msg.find(c.trecho), std::string::npos) << msg;
    EXPECT_EQ(msg.find("<cUFAutor>") != std::string::npos, c.cUFAutor > 0) << msg;
    // The wrapper nfeDadosMsg is not part of the request's schema, so only the inner element is
    // cut out. The 13 added to e is the length of the closing tag, which keeps that tag in the
    // piece.
    size_t b = msg.find("<distDFeInt"), e = msg.find("</distDFeInt>");
    ASSERT_NE(e, std::string::npos) << msg;
    EXPECT_EQ(msg.substr(e), "</distDFeInt></nfeDadosMsg>");
    // Compared in both directions: the cases marked false must fail the schema, which shows that
    // the empty CPF and the marked-up key went out as typed, not corrected or dropped.
    EXPECT_EQ(ValidateAgainst(msg.substr(b, e + 13 - b), (Schemas() / "distDFeInt_v1.01.xsd").string()).empty(),
              c.valido) << msg;
  }
}

TEST_F(Servicos, VoidingChecksBeforeSendingAndFilesARangeAlreadyVoided) {
  // Three blanks are trimmed to nothing and get the message for a missing justification, while
  // QUATORZE CHARS has 14 characters and gets the one about the minimum. Model 59 comes with a
  // justification that is long enough, so only the model can be refused.
  struct Caso {
    const char* justificativa;
    int modelo;
    const char* msg;
  } casos[] = {
      {"   ", 55, "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"},
      {"QUATORZE CHARS", 55,
       "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres"},
      {"SALTO NA NUMERACAO", 59, "Modelo Inválido: 59"},
  };
  for (const auto& c : casos) {
    try {
      // Calls the service list directly because this entry point takes the model as an argument;
      // the component's Inutilizar used elsewhere has no such parameter.
      nfe_->WebServices().Inutiliza("11222333000181", c.justificativa, 2026, c.modelo, 1, 5, 7);
      ADD_FAILURE() << c.msg;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.msg), std::string::npos) << e.what();
    }
  }
  // All three refusals came before transmission, so the loopback authority has recorded no
  // request.
  EXPECT_TRUE(Pedidos().empty());
  auto& i = nfe_->WebServices().Inutilizacao;
  i.SetJustificativa("  QUINZE CARACTER  ");  // 15 after trimming
  EXPECT_EQ(i.Justificativa(), "QUINZE CARACTER");
  // Characters count, not bytes: 14 letters in 16 bytes are too few; the
  // justification before a refusal stays.
  for (const char* curta : {"NUMERAÇÃO PULA", "   "})
    EXPECT_THROW(i.SetJustificativa(curta), dfe::EFiscDFeException) << curta;
  // The setter checks first and stores afterwards, so a refused text leaves the earlier value in
  // place.
  EXPECT_EQ(i.Justificativa(), "QUINZE CARACTER");
  // A log handler that marks the error handled lets the text through, logged.
  std::vector<std::string> logs;
  // Setting tratado to true tells the component that the error is dealt with, and it then carries
  // on without raising. The text is kept so that the test can see the warning was still given.
  nfe_->OnGerarLog = [&](const std::string& l, bool& tratado) {
    logs.push_back(l);
    tratado = true;
  };
  // Trimming still applies when the length rule is waived: the blanks at both ends are gone from
  // the stored value, although it has only 14 characters.
  EXPECT_NO_THROW(i.SetJustificativa(" NUMERAÇÃO PULA "));
  EXPECT_EQ(i.Justificativa(), "NUMERAÇÃO PULA");
  ASSERT_FALSE(logs.empty());
  EXPECT_NE(logs.back().find("deve ter no minimo 15 caracteres"), std::string::npos) << logs.back();
  // The handler holds a reference to the local logs and marks every error handled, so it is
  // removed before the next section, which relies on errors being raised.
  nfe_->OnGerarLog = nullptr;

  // A range voided before (563): the processed voiding is filed all the same and the call fails.
  Cenario(R"({"inutilizacao": "563"})");
  EXPECT_THROW(nfe_->Inutilizar("11222333000181", "SALTO NA NUMERACAO", 2026, 1, 5, 7), dfe::EFiscDFeException);
  EXPECT_EQ(i.cStat, 563);
  // The same refusal seen from the service itself: Executar reports it by returning false, where
  // Inutilizar above raised an exception.
  EXPECT_FALSE(i.Executar());
  fs::path arq = i.NomeArquivo;
  EXPECT_EQ(arq.filename().string(), i.ID.substr(2) + "-procInutNFe.xml");
  EXPECT_EQ(ValidateAgainst(Ler(arq), SchemaPath("procInutNFe_v4.00.xsd")), "");
  // A failed voiding raises even when the log handler marks errors handled.
  nfe_->OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
  // The handler that let a short justification through earlier has no such effect here; otherwise
  // a caller could take a refused range for a voided one.
  EXPECT_THROW(nfe_->WebServices().Inutiliza("11222333000181", "SALTO NA NUMERACAO", 2026, 55, 1, 5, 7),
               EFiscNFeException);
  nfe_->OnGerarLog = nullptr;
}

TEST_F(Servicos, RegistryQueryOfMatoGrossoHasItsOwnBodyElement) {
  auto& c = nfe_->WebServices().ConsultaCadastro;
  // Lower case on purpose: the special handling of this state must not depend on how its letters
  // were typed.
  c.UF = "mt";
  c.SetCNPJ("11222333000181");
  ASSERT_TRUE(c.Executar()) << c.Msg;
  // For this state the message brings its own nfeDadosMsg wrapper, and the envelope places it
  // inside consultaCadastro.
  EXPECT_EQ(c.DadosMsg.rfind("<nfeDadosMsg><ConsCad ", 0), 0u) << c.DadosMsg;
  EXPECT_NE(c.EnvelopeSoap.find("<consultaCadastro"), std::string::npos) << c.EnvelopeSoap;
  // The search includes xmlns because a plain nfeDadosMsg is expected inside the message; only the
  // service's usual body element, which declares a namespace, must be absent.
  EXPECT_EQ(c.EnvelopeSoap.find("<nfeDadosMsg xmlns"), std::string::npos);
  // The next state's query uses the service's own body element again.
  c.UF = "SP";
  // Run on the same object with the CNPJ still set, so a body element remembered from the previous
  // state would show up here.
  ASSERT_TRUE(c.Executar()) << c.Msg;
  EXPECT_EQ(c.DadosMsg.rfind("<ConsCad ", 0), 0u) << c.DadosMsg;
  EXPECT_EQ(c.EnvelopeSoap.find("<consultaCadastro"), std::string::npos);
  EXPECT_NE(c.EnvelopeSoap.find("<nfeDadosMsg xmlns"), std::string::npos) << c.EnvelopeSoap;
}

TEST_F(Servicos, DistributedDocumentsAreUnpackedNamedAndFiled) {
  auto& arq = nfe_->Configuracoes().Arquivos();
  // Distributed documents get a folder of their own, separate from ws where requests and answers
  // are filed, so the two can be checked apart.
  arq.DownloadDFe.PathDownload = (docs_ / "down").string();
  // A processed NF-e whose protocol carries status 110, which the reader must turn into
  // snDenegado. The status comes from protNFe, not from the note itself.
  std::string proc =
      "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" + K2 +
      "\" versao=\"4.00\"><ide><dhEmi>2026-03-11T09:00:00-03:00</dhEmi><tpNF>1</tpNF></ide><emit>"
      "<CNPJ>99888777000161</CNPJ><xNome>FORNECEDOR</xNome><IE>110042490114</IE></emit><total><ICMSTot>"
      "<vNF>99.90</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><cStat>110</cStat>"
      "<nProt>135260000000010</nProt></infProt></protNFe></nfeProc>";
  // The file name expected for this event is built from its fields: tpEvento 210210, the key, then
  // nSeqEvento 1 padded to 01.
  std::string resEv = "<resEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><cOrgao>91</cOrgao>"
                      "<CNPJ>11222333000181</CNPJ><chNFe>" + K1 +
                      "</chNFe><dhEvento>2026-03-12T08:00:00-03:00</dhEvento><tpEvento>210210</tpEvento>"
                      "<nSeqEvento>1</nSeqEvento><xEvento>Ciencia da Operacao</xEvento>"
                      "<dhRecbto>2026-03-12T08:00:01-03:00</dhRecbto><nProt>191260000000001</nProt></resEvento>";
  Resposta("dist.xml", Lote({{"resNFe_v1.01.xsd", ResNFe(K1)}, {"procNFe_v4.00.xsd", proc},
                             {"resEvento_1.01.xsd", resEv}}));
  Cenario(R"({"distribuicao": "dist.xml"})");
  ASSERT_TRUE(nfe_->DistribuicaoDFePorUltNSU(35, "11.222.333/0001-81", "123"));
  auto& d = nfe_->WebServices().DistribuicaoDFe;
  const std::string& msg = d.DadosMsg;
  EXPECT_NE(msg.find("<cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ><distNSU><ultNSU>000000000000123</ultNSU>"),
            std::string::npos) << msg;
  size_t b = msg.find("<distDFeInt"), e = msg.find("</distDFeInt>");
  EXPECT_EQ(ValidateAgainst(msg.substr(b, e + 13 - b), (Schemas() / "distDFeInt_v1.01.xsd").string()), "");
  // The recorded request shows section AN although the author's state is 35, so distribution is
  // not routed to that state's own authority.
  EXPECT_NE(Pedidos().back().find("\"section\": \"AN\", \"service\": \"distribuicao\""), std::string::npos);

  auto& r = d.retDistDFeInt();
  ASSERT_EQ(r.docZip.size(), 3u);
  EXPECT_EQ(r.ultNSU, "000000000000003");
  EXPECT_EQ(r.docZip[0].resDFe.cSitDFe, dfe::snCancelado);
  EXPECT_EQ(r.docZip[1].resDFe.chDFe, K2);
  EXPECT_EQ(r.docZip[1].resDFe.cSitDFe, dfe::snDenegado);
  ASSERT_EQ(d.ListaArqs.size(), 3u);
  std::vector<std::string> nomes;
  for (const auto& f : d.ListaArqs) {
    EXPECT_TRUE(fs::exists(f)) << f;
    // Each path must begin with the download folder, which shows that none of the three documents
    // was filed elsewhere.
    EXPECT_EQ(fs::path(f).string().rfind((docs_ / "down").string(), 0), 0u) << f;
    nomes.push_back(fs::path(f).filename().string());
  }
  // The list follows the order of the answer, and the suffix tells the kinds apart: a summary gets
  // -resNFe, a full document -nfe and an event summary -resEventoNFe.
  EXPECT_EQ(nomes, (std::vector<std::string>{K1 + "-resNFe.xml", K2 + "-nfe.xml", "210210" + K1 + "01-resEventoNFe.xml"}));
  EXPECT_EQ(Ler(d.ListaArqs[0]).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe", 0), 0u);
  auto ws = Arquivos(docs_ / "ws");
  std::regex nome("\\d{14}-(con-dist-dfe|dist-dfe)(-soap)?\\.xml");
  for (const auto& f : ws) EXPECT_TRUE(std::regex_match(f, nome)) << f;
}

// The service files the NF-e documents and their events under its own names:
// a summary's event keeps the letters of an alphanumeric key as they are
// written (their case included), a document
// under another family's schema gets no name and is neither listed nor
// written, and the service's NomeArq is the bare name of the last one.
TEST_F(Servicos, DistributionFilesTheNFeSchemasUnderItsOwnNames) {
  auto& arq = nfe_->Configuracoes().Arquivos();
  arq.DownloadDFe.PathDownload = (docs_ / "down").string();
  // The 14 letters and digits take the place of the CNPJ, and substr(20) continues K1 right after
  // it: 6 characters in front plus 14 make 20. The mixed case of AbC would expose any conversion
  // to upper or lower case in the file name.
  const std::string KA = "352603" + std::string("11AbC333000181") + K1.substr(20);
  std::string resEv = "<resEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><cOrgao>91</cOrgao>"
                      "<CNPJ>11222333000181</CNPJ><chNFe>" + KA +
                      "</chNFe><dhEvento>2026-03-12T08:00:00-03:00</dhEvento><tpEvento>210210</tpEvento>"
                      "<nSeqEvento>1</nSeqEvento><xEvento>Ciencia da Operacao</xEvento>"
                      "<dhRecbto>2026-03-12T08:00:01-03:00</dhRecbto><nProt>191260000000001</nProt></resEvento>";
  Resposta("dist-nomes.xml", Lote({{"resEvento_1.01.xsd", resEv}, {"procCTe_v4.00.xsd", ResNFe(K2)},
                                   {"resNFe_v1.01.xsd", ResNFe(K1)}}));
  Cenario(R"({"distribuicao": "dist-nomes.xml"})");
  // Noted before the call so that the check at the end can prove the skipped document did not land
  // in the working directory under a relative name.
  const fs::path aqui = fs::current_path();
  ASSERT_TRUE(nfe_->DistribuicaoDFePorUltNSU(35, "11222333000181", "0"));
  auto& d = nfe_->WebServices().DistribuicaoDFe;
  // The skipped document stays among the parsed ones. Indexes therefore stop matching after it:
  // the last summary is docZip[2] but ListaArqs[1].
  ASSERT_EQ(d.retDistDFeInt().docZip.size(), 3u);
  std::vector<std::string> nomes;
  for (const auto& f : d.ListaArqs) nomes.push_back(fs::path(f).filename().string());
  EXPECT_EQ(nomes, (std::vector<std::string>{"210210" + KA + "01-resEventoNFe.xml", K1 + "-resNFe.xml"}));
  // An entry's NomeArq holds the full path as listed, while the service's own NomeArq, checked
  // next, is the name without its folder.
  EXPECT_EQ(d.retDistDFeInt().docZip[0].NomeArq, d.ListaArqs[0]);
  EXPECT_EQ(d.NomeArq, K1 + "-resNFe.xml");
  for (const auto& f : Arquivos(docs_ / "down")) EXPECT_EQ(f.find(K2), std::string::npos) << f;
  EXPECT_FALSE(fs::exists(aqui / (K2 + "-cte.xml")));
}

// Folders split by month, the issue date not chosen for the folders: with
// nothing filed each document keeps the reader's folder (its own date); filed,
// it goes to the service's (the current month).
TEST_F(Servicos, DistributionFolderOfTheReaderUntilTheServiceFiles) {
  auto& arq = nfe_->Configuracoes().Arquivos();
  arq.DownloadDFe.PathDownload = (docs_ / "down").string();
  arq.SetSepararPorMes(true);
  arq.EmissaoPathNFe = false;
  // Issued in March 2026, so a folder derived from the document is 202603, whatever month the test
  // runs in.
  std::string proc =
      "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" + K2 +
      "\" versao=\"4.00\"><ide><dhEmi>2026-03-11T09:00:00-03:00</dhEmi><tpNF>1</tpNF></ide><emit>"
      "<CNPJ>99888777000161</CNPJ><xNome>FORNECEDOR</xNome><IE>110042490114</IE></emit><total><ICMSTot>"
      "<vNF>99.90</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><cStat>100</cStat>"
      "<nProt>135260000000010</nProt></infProt></protNFe></nfeProc>";
  Resposta("dist-pastas.xml", Lote({{"procNFe_v4.00.xsd", proc}}));
  Cenario(R"({"distribuicao": "dist-pastas.xml"})");
  auto& d = nfe_->WebServices().DistribuicaoDFe;
  const auto hoje = DecodeDateTime(NowLocal());
  // Four digits of the year, two of the month and the terminator take 7 of the 8 bytes.
  char mes[8];
  std::snprintf(mes, sizeof mes, "%04d%02d", hoje.year, hoje.month);

  // With saving off, the reader still works out a name for the document, but nothing is written
  // and ListaArqs stays empty.
  arq.Salvar = false;
  ASSERT_TRUE(nfe_->DistribuicaoDFePorUltNSU(35, "11222333000181", "0"));
  ASSERT_EQ(d.retDistDFeInt().docZip.size(), 1u);
  fs::path lido = d.retDistDFeInt().docZip[0].NomeArq;
  EXPECT_EQ(lido.filename().string(), K2 + "-nfe.xml");
  EXPECT_EQ(lido.parent_path().filename().string(), "202603") << lido;
  EXPECT_TRUE(d.ListaArqs.empty());
  EXPECT_TRUE(Arquivos(docs_ / "down").empty());

  arq.Salvar = true;
  // The same answer is fetched again with saving on, so the different folder can only come from
  // the service filing the document.
  ASSERT_TRUE(nfe_->DistribuicaoDFePorUltNSU(35, "11222333000181", "0"));
  ASSERT_EQ(d.ListaArqs.size(), 1u);
  fs::path gravado = d.ListaArqs[0];
  EXPECT_EQ(gravado.parent_path().filename().string(), mes) << gravado;
  // Filing replaces the name set by the reader, so the entry points to the file that really
  // exists.
  EXPECT_EQ(d.retDistDFeInt().docZip[0].NomeArq, d.ListaArqs[0]);
  EXPECT_TRUE(fs::exists(gravado));

  // The issue date chosen for the folders: filed under the document's month.
  arq.EmissaoPathNFe = true;
  // With saving still on, the only change since the last call is EmissaoPathNFe, which moves the
  // file from the current month to 202603.
  ASSERT_TRUE(nfe_->DistribuicaoDFePorUltNSU(35, "11222333000181", "0"));
  ASSERT_EQ(d.ListaArqs.size(), 1u);
  EXPECT_EQ(fs::path(d.ListaArqs[0]).parent_path().filename().string(), "202603") << d.ListaArqs[0];
  EXPECT_TRUE(fs::exists(d.ListaArqs[0]));
}

TEST_F(Servicos, DistributedNamesThatLeaveTheFolderAreRefused) {
  auto& arq = nfe_->Configuracoes().Arquivos();
  arq.DownloadDFe.PathDownload = (docs_ / "down").string();
  // Two ways out of the folder: climbing with .. segments and an absolute path, which would
  // replace the base folder when joined. Both arrive as the document's key, from which the file
  // name is built.
  for (const std::string ruim : {"../../../../evil", "/tmp/evil-abs"}) {
    SCOPED_TRACE(ruim);
    Resposta("dist-ruim.xml", Lote({{"resNFe_v1.01.xsd", ResNFe(ruim)}}));
    Cenario(R"({"distribuicao": "dist-ruim.xml"})");
    try {
      nfe_->DistribuicaoDFePorUltNSU(35, "11222333000181", "0");
      ADD_FAILURE();
    } catch (const dfe::EFiscDFeException& e) {
      EXPECT_NE(std::string(e.what()).find("Nome de arquivo inválido"), std::string::npos) << e.what();
    }
    // A refused answer must leave no entry behind, or a caller reading the list after the
    // exception would look for files that were not written.
    EXPECT_TRUE(nfe_->WebServices().DistribuicaoDFe.ListaArqs.empty());
  }
  EXPECT_FALSE(fs::exists(docs_.parent_path().parent_path() / "evil-resNFe.xml"));
  EXPECT_FALSE(fs::exists("/tmp/evil-abs-resNFe.xml"));
  EXPECT_TRUE(Arquivos(docs_ / "down").empty());
}

}  // namespace quinvo::nfe::test

namespace quinvo::nfe::test {

namespace {

// Deriving from the service gives access to members it may keep protected. Because the base
// depends on S, they must be written with this-> or the compiler would not look for them there.
template <class S>
struct NomesDoServico : S {
  using S::S;
  // Both fields are emptied first, so a name left from construction or an earlier call cannot pass
  // for the result of DefinirServicoEAction.
  std::pair<std::string, std::string> Nomes() {
    this->Servico.clear();
    this->SoapAction.clear();
    this->DefinirServicoEAction();
    // Keeps what follows the last slash of each address. Without a slash rfind gives npos, npos +
    // 1 wraps to 0 and the whole text is returned.
    return {this->Servico.substr(this->Servico.rfind('/') + 1), this->SoapAction.substr(this->SoapAction.rfind('/') + 1)};
  }
};

}  // namespace

// Needs no fixture, because only the choice of names is examined and nothing is sent.
TEST(ServicosAntigos, LayoutOlderThan400KeepsTheNamesOfItsState) {
  struct Caso {
    const char* uf;
    TVersaoDF versao;
    dfe::TFiscTipoEmissao forma;
    std::pair<std::string, std::string> status, consulta, inutilizacao;
  };
  // BA at layout 3.10 uses names without a number in normal emission and the ones ending in 2 in
  // contingency, which SP uses even in normal emission. At 4.00 BA takes the names ending in 4,
  // and the action no longer equals the service name.
  const std::vector<Caso> casos = {
      {"BA", TVersaoDF::ve310, dfe::teNormal, {"NfeStatusServico", "NfeStatusServicoNF"}, {"NfeConsulta", "NfeConsulta"},
       {"NfeInutilizacao", "NfeInutilizacao"}},
      {"BA", TVersaoDF::ve310, dfe::teContingencia, {"NfeStatusServico2", "NfeStatusServico2"},
       {"NfeConsulta2", "NfeConsulta2"}, {"NfeInutilizacao2", "NfeInutilizacao2"}},
      {"SP", TVersaoDF::ve310, dfe::teNormal, {"NfeStatusServico2", "NfeStatusServico2"},
       {"NfeConsulta2", "NfeConsulta2"}, {"NfeInutilizacao2", "NfeInutilizacao2"}},
      {"BA", TVersaoDF::ve400, dfe::teNormal, {"NFeStatusServico4", "nfeStatusServicoNF"},
       {"NFeConsultaProtocolo4", "nfeConsultaNF"}, {"NFeInutilizacao4", "nfeInutilizacaoNF"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.uf) + " " + std::to_string(static_cast<int>(c.versao)));
    // A new component for each case keeps the state, layout and emission form of one from reaching
    // the next. It must exist before the three services, which are built from it.
    TFiscNFe nfe;
    nfe.Configuracoes().WebServices().SetUF(c.uf);
    nfe.Configuracoes().Geral().VersaoDF = c.versao;
    nfe.Configuracoes().Geral().FormaEmissao = c.forma;
    NomesDoServico<TNFeStatusServico> st(nfe);
    NomesDoServico<TNFeConsulta> co(nfe, nfe.NotasFiscais());
    NomesDoServico<TNFeInutilizacao> in(nfe);
    EXPECT_EQ(st.Nomes(), c.status);
    EXPECT_EQ(co.Nomes(), c.consulta);
    EXPECT_EQ(in.Nomes(), c.inutilizacao);
  }
}

}  // namespace quinvo::nfe::test
