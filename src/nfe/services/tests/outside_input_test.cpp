// Outside input kept in bounds: no DOCTYPE at any NF-e entry point, one
// pass over a SOAP answer, waits asked by answers kept from wrapping, answer texts at
// their published lengths, distribution answers capped and checked before
// anything is filed, and request values checked before anything is sent.
#include <sys/resource.h>

#include <chrono>
#include <climits>
#include <functional>
#include <limits>

#include "dfe/text/win1252.h"
#include "nfe/documents/inut_dfe.h"
#include "nfe/events/event_answer.h"
#include "nfe/services/request_values.h"
#include "nfe/testing/sefaz_fixture.h"

namespace quinvo::nfe::test {

namespace {

// On Linux ru_maxrss is given in KiB, hence the division. It is the highest use so far and does
// not fall when memory is freed, so the difference between two readings catches even a short-lived
// peak.
long PeakRssMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

// One 20 KB entity used 50,000 times: a 1 GB text if it were read.
std::string DoctypeBomb(const std::string& root, const std::string& attrs = {}) {
  // The document itself stays small: 50,000 references of 5 bytes are about 250 KB, plus the one
  // 20,000-byte entity. Only expanding the references would make it huge.
  std::string x = "<?xml version=\"1.0\"?><!DOCTYPE " + root + " [<!ENTITY big \"" + std::string(20000, 'x') +
                  "\">]><" + root + attrs + "><xMotivo>";
  for (int i = 0; i < 50000; ++i) x += "&big;";
  return x + "</xMotivo></" + root + ">";
}

// Wraps the content in a SOAP body under the given result element, so the tests can vary the
// element's name without repeating the envelope.
std::string Envelope(const std::string& result, const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
         "<soap:Body><" + result + " xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/x\">" + inner + "</" + result +
         "></soap:Body></soap:Envelope>";
}

// Uses the steady clock, so a change of the system time during a test cannot distort the
// measurement.
double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// A separate suite over the same base, so these tests also have the loopback authority, the
// component nfe_ and the folder docs_.
class Limites : public SefazBase {};

TEST_F(Limites, DoctypeIsRefusedAtEveryEntryPoint) {
  const std::string ns = " xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"";
  // Readers differ in how they refuse: some return false, others raise. Each lambda hides that
  // difference, and the loop below accepts either.
  struct Caso {
    const char* nome;
    std::function<bool()> ler;  // false: refused without raising
  } casos[] = {
      {"supplier's NF-e file", [&] { return nfe_->NotasFiscais().LoadFromStream(DoctypeBomb("NFe")); }},
      {"supplier's processed NF-e",
       [&] { return nfe_->NotasFiscais().LoadFromStream(DoctypeBomb("nfeProc", ns)); }},
      {"receipt answer", [&] {
         TRetConsReciDFe r;
         r.XmlRetorno = DoctypeBomb("retConsReciNFe", ns);
         return r.LerXML();
       }},
      {"situation answer", [&] {
         TRetConsSitNFe r("4.00");
         r.XmlRetorno = DoctypeBomb("retConsSitNFe", ns);
         return r.LerXml();
       }},
      {"event answer", [&] {
         TRetEventoNFe r;
         r.XmlRetorno = DoctypeBomb("retEnvEvento", ns);
         return r.LerXml();
       }},
      {"registry answer", [&] {
         TRetConsCad r;
         r.XmlRetorno = DoctypeBomb("retConsCad", ns);
         return r.LerXML();
       }},
      {"voiding answer", [&] {
         TRetInutDFe r("NFe");
         r.XmlRetorno = DoctypeBomb("retInutNFe", ns);
         return r.LerXml();
       }},
      {"distribution answer", [&] {
         TRetDistDFeInt r(nullptr, "NFe");
         r.XmlRetorno = DoctypeBomb("retDistDFeInt", ns);
         return r.LerXml();
       }},
      {"distributed document", [&] {
         TRetDistDFeInt r(nullptr, "NFe");
         // The DOCTYPE sits in the second packed document, so the answer around it is well formed
         // and the refusal has to come when that document is unpacked and read.
         r.XmlRetorno = Lote({{"resNFe_v1.01.xsd", ResNFe(K1)}, {"resNFe_v1.01.xsd", DoctypeBomb("resNFe", ns)}});
         return r.LerXml();
       }},
      {"SOAP answer", [&] {
         // Extraction reports failure as empty text, so the result is negated to fit the rule that
         // false means refused.
         return !ExtrairElementoSoap(Envelope("nfeResultMsg", DoctypeBomb("retConsStatServ", ns)), {"nfeResultMsg"})
                     .empty();
       }},
      {"SOAP answer from the service", [&] {
         // The same content sent through the whole service, to show that the refusal also holds on
         // the path from transport to reader.
         Resposta("dist-doctype.xml", DoctypeBomb("retDistDFeInt", ns));
         Cenario(R"({"distribuicao": "dist-doctype.xml"})");
         return nfe_->DistribuicaoDFePorUltNSU(35, "11222333000181", "0");
       }},
  };
  const long antes = PeakRssMiB();
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // An exception is accepted only with exactly this message, so a parser error or a failed
    // allocation would not pass for a refusal.
    try {
      EXPECT_FALSE(c.ler());
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "Documento XML com DOCTYPE não é aceito");
    }
  }
  // A refused file must not leave a half-read note in the list.
  EXPECT_EQ(nfe_->NotasFiscais().Count(), 0);
  // Expanding the entity just once would take about 950 MiB, so growth under 200 MiB over all the
  // cases shows that it was not expanded.
  EXPECT_LT(PeakRssMiB() - antes, 200);
}

TEST(SoapExtraction, OnePassOverTheAnswer) {
  const std::string inner = "<retConsStatServ><cStat>107</cStat></retConsStatServ>";
  // About 2 MiB repeating the element's name in the ways that made each
  // occurrence search backwards or forwards again.
  auto repetido = [](const std::string& unidade) {
    std::string s;
    while (s.size() < (size_t{2} << 20)) s += unidade;
    return s;
  };
  // The cases also fix the matching rules: a namespace prefix and upper or lower case do not
  // matter, blanks around the content are trimmed, and an element that is never closed gives empty
  // text. When the first name is found but empty, the next name is tried.
  struct Caso {
    const char* nome;
    std::string soap;
    std::string esperado;
  } casos[] = {
      {"prefixed", "<s:Envelope><s:Body><ns2:nfeResultMsg xmlns:ns2=\"x\">\n " + inner +
                       " \n</ns2:nfeResultMsg></s:Body></s:Envelope>",
       inner},
      {"case and second name", Envelope("NFESTATUSSERVICONF2RESULT", inner), inner},
      {"names without '<'", repetido("a:nfeResultMsg>") + Envelope("nfeResultMsg", inner), inner},
      {"text naming the element", Envelope("x", repetido(" nfeResultMsg ")) + Envelope("nfeResultMsg", inner),
       inner},
      {"opened and never closed", "<r>" + repetido("<nfeResultMsg>") + "</r>", ""},
      {"closing tags only", repetido("</nfeResultMsg>"), ""},
      {"prefix with markup", "<x a=\"b\" c:nfeResultMsg>" + inner + "</x a=\"b\" c:nfeResultMsg>", ""},
      {"empty first name, then the next", Envelope("nfeStatusServicoNF2Result", " ") + Envelope("nfeResultMsg", inner),
       inner},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Time is what exposes repeated searching. The 14-byte opening tag occurs about 150,000 times
    // in 2 MiB, and scanning the rest of the text for each would take over a hundred billion
    // steps, far beyond one second.
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ExtrairElementoSoap(c.soap, {"nfeStatusServicoNF2Result", "nfeResultMsg"}), c.esperado);
    EXPECT_LT(Seconds(t0), 1.0);
  }
}

TEST(AnswerWaits, AverageTimeInMillisecondsNeverWraps) {
  // The largest whole number of seconds, in milliseconds, that fits in unsigned. Dividing first
  // keeps the expression itself from overflowing: with 32 bits 4294967295 becomes 4294967, then
  // 4294967000.
  constexpr unsigned kMaior = std::numeric_limits<unsigned>::max() / 1000u * 1000u;
  struct Caso {
    int tMed;
    unsigned ms;
  } casos[] = {{0, 0}, {-5, 0}, {INT_MIN, 0}, {1, 1000}, {3, 3000}, {61, 61000}, {9999, 9999000u},
               {4294967, 4294967000u}, {4294968, kMaior}, {INT_MAX, kMaior}};
  // 4294967 seconds is the last value that fits. One more would wrap to a wait of 704
  // milliseconds, so it is held at the maximum instead, and zero or negative times give no wait.
  for (const auto& c : casos) EXPECT_EQ(WaitFromAverageTime(c.tMed), c.ms) << c.tMed;
}

TEST_F(Limites, AnswerWaitComesFromTheStatusService) {
  auto& ws = nfe_->Configuracoes().WebServices();
  // Without this flag the wait in the configuration is not expected to follow the answer. With it,
  // the average time of 3 seconds becomes 3000 milliseconds.
  ws.AjustaAguardaConsultaRet = true;
  auto& s = nfe_->WebServices().StatusServico;
  ASSERT_TRUE(s.Executar());
  EXPECT_EQ(s.TMed, 3);
  EXPECT_EQ(ws.AguardarConsultaRet, 3000u);
}

TEST_F(Limites, AnswerTextsAreCutToTheirPublishedLengths) {
  // Two-byte characters: the cut counts characters, never splits one.
  auto longo = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "\xC3\xA1";  // á
    return s;
  };
  auto caracteres = [](const std::string& s) { return dfe::texto::ContarCaracteres(s); };
  const std::string ns = " xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"";

  TRetConsReciDFe rec;
  // Every text exceeds its limit: 100 characters for 20, 300,000 for 255 and 500 for 200.
  rec.XmlRetorno = "<retConsReciNFe" + ns + "><tpAmb>2</tpAmb><verAplic>" + longo(100) + "</verAplic><nRec>" +
                   "351000000000042</nRec><cStat>104</cStat><xMotivo>" + longo(300000) + "</xMotivo><cUF>35</cUF>" +
                   "<cMsg>1</cMsg><xMsg>" + longo(500) + "</xMsg></retConsReciNFe>";
  ASSERT_TRUE(rec.LerXML());
  EXPECT_EQ(caracteres(rec.xMotivo), 255u);
  // Comparing with 255 whole characters, 510 bytes, also proves that the last one was not cut in
  // half, which the count alone might not show.
  EXPECT_EQ(rec.xMotivo, longo(255));
  EXPECT_EQ(caracteres(rec.verAplic), 20u);
  EXPECT_EQ(caracteres(rec.xMsg), 200u);

  TRetConsCad cad;
  // Limits belong to the field and not to the answer: two texts of 1000 characters are cut to 60
  // for xNome and 255 for xLgr, while the short xMotivo stays as it is.
  cad.XmlRetorno = "<retConsCad" + ns + "><infCons><verAplic>SP</verAplic><cStat>111</cStat><xMotivo>" +
                   longo(10) + "</xMotivo><UF>SP</UF><CNPJ>11222333000181</CNPJ><dhCons>2026-03-12T10:00:00-03:00"
                   "</dhCons><cUF>35</cUF><infCad><IE>110042490114</IE><CNPJ>11222333000181</CNPJ><UF>SP</UF>"
                   "<cSit>1</cSit><xNome>" + longo(1000) + "</xNome><ender><xLgr>" + longo(1000) +
                   "</xLgr></ender></infCad></infCons></retConsCad>";
  ASSERT_TRUE(cad.LerXML());
  EXPECT_EQ(cad.xMotivo, longo(10));  // within its maximum: whole
  ASSERT_EQ(cad.InfCad.size(), 1u);
  EXPECT_EQ(caracteres(cad.InfCad[0].xNome), 60u);
  EXPECT_EQ(caracteres(cad.InfCad[0].xLgr), 255u);

  // A whole answer the service cannot use: its message carries only the start of it.
  Resposta("dist-vazia.xml", std::string(3u << 20, ' '));
  Cenario(R"({"distribuicao": "dist-vazia.xml"})");
  try {
    nfe_->DistribuicaoDFePorUltNSU(35, "11222333000181", "0");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    std::string m = e.what();
    EXPECT_EQ(m.rfind("Erro ao obter resposta do webservice.", 0), 0u) << m.substr(0, 200);
    // The 3 MiB of blanks must not end up in the exception and from there in logs or dialogs. The
    // text stays under 1200 bytes, and the closing dots show that it was shortened.
    EXPECT_LT(m.size(), 1200u);
    EXPECT_EQ(m.substr(m.size() - 3), "...");
  }
}

TEST_F(Limites, DistributionAnswersAreCappedAndCheckedBeforeFiling) {
  auto& arq = nfe_->Configuracoes().Arquivos();
  arq.DownloadDFe.PathDownload = (docs_ / "down").string();
  auto& d = nfe_->WebServices().DistribuicaoDFe;
  // The default cap is 256 MiB, checked before the test lowers it.
  EXPECT_EQ(d.MaxUnpackedBytes, size_t{256} << 20);
  // Documents of about 300 KB each, under a cap of 1 MiB for the test.
  auto grande = [](const std::string& chave) { return ResNFe(chave) + "<!--" + std::string(300000, 'x') + "-->"; };
  const std::string K3 = "35260311222333000181550010000000031000000031";
  const std::string K4 = "35260311222333000181550010000000041000000047";
  // An event whose Id is only the letters ID: once they are removed, nothing is left to name the
  // file with.
  std::string semId =
      "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
      "<infEvento Id=\"ID\"><cOrgao>91</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + K1 +
      "</chNFe><dhEvento>2026-03-12T08:00:00-03:00</dhEvento><tpEvento>210210</tpEvento><nSeqEvento>1</nSeqEvento>"
      "<verEvento>1.00</verEvento></infEvento></evento></procEventoNFe>";
  // In every case the faulty entry comes after good ones, or the cap is passed only with the
  // fourth document: four of 300,000 bytes make 1.2 million against 1048576. Filing during the
  // reading would therefore leave the earlier documents in the folder.
  struct Caso {
    const char* nome;
    std::vector<std::pair<std::string, std::string>> docs;
    std::string mensagem;
  } casos[] = {
      {"over the answer's cap",
       {{"resNFe_v1.01.xsd", grande(K1)}, {"resNFe_v1.01.xsd", grande(K2)}, {"resNFe_v1.01.xsd", grande(K3)},
        {"resNFe_v1.01.xsd", grande(K4)}},
       "Documentos descompactados da resposta passam do limite de 1048576 bytes"},
      {"last name leaves the folder",
       {{"resNFe_v1.01.xsd", ResNFe(K1)}, {"resNFe_v1.01.xsd", ResNFe(K2)}, {"resNFe_v1.01.xsd", ResNFe("../x")}},
       "Nome de arquivo inválido no documento distribuído"},
      {"Id that reduces to nothing",
       {{"resNFe_v1.01.xsd", ResNFe(K1)}, {"procEventoNFe_v1.00.xsd", semId}},
       "Documento distribuído sem chave ou Id"},
      {"empty key", {{"resNFe_v1.01.xsd", ResNFe(K1)}, {"resNFe_v1.01.xsd", ResNFe("")}},
       "Documento distribuído sem chave ou Id"},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Resposta("dist-limite.xml", Lote(c.docs));
    Cenario(R"({"distribuicao": "dist-limite.xml"})");
    d.MaxUnpackedBytes = size_t{1} << 20;
    try {
      nfe_->DistribuicaoDFePorUltNSU(35, "11222333000181", "0");
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
    }
    // The cap belongs to the caller, and a refused answer must not change or reset it.
    EXPECT_EQ(d.MaxUnpackedBytes, size_t{1} << 20);
    EXPECT_TRUE(Arquivos(docs_ / "down").empty());
  }
  // Under the cap, all of them are filed.
  Resposta("dist-limite.xml", Lote({{"resNFe_v1.01.xsd", grande(K1)}, {"resNFe_v1.01.xsd", grande(K2)}}));
  // The 1 MiB cap from the loop is still in force, and these two documents take about 600 KB of
  // it.
  ASSERT_TRUE(nfe_->DistribuicaoDFePorUltNSU(35, "11222333000181", "0"));
  EXPECT_EQ(Arquivos(docs_ / "down").size(), 2u);
}

TEST(RequestValues, FormatsOfThePublishedTypes) {
  // Many refused values miss their format by a single point: a receipt of 14 digits instead of 15,
  // a protocol of 16 where 15 and 17 are valid, a CPF of 10 instead of 11, an NSU of 16 where 15
  // is the most. Punctuation, path segments and the NFe prefix are refused, not stripped.
  struct Caso {
    TRequestValue tipo;
    std::string valor;
    bool valido;
  } casos[] = {
      {TRequestValue::Recibo, "351000000000042", true},
      {TRequestValue::Recibo, "../../351000000000042", false},
      {TRequestValue::Recibo, "35100000000004", false},
      {TRequestValue::Recibo, "", false},
      {TRequestValue::Protocolo, "135260000000009", true},
      {TRequestValue::Protocolo, "13526000000000912", true},
      {TRequestValue::Protocolo, "1352600000000091", false},
      {TRequestValue::Chave, "35260311222333000181550010000000011000000010", true},
      {TRequestValue::Chave, "352603ABCDEFGHIJKL550010000000011000000010", false},  // 42
      {TRequestValue::Chave, "352603ABCDEFGHIJKL55001000000001100000001012", true},  // letters in the CNPJ
      {TRequestValue::Chave, "NFe35260311222333000181550010000000011000000010", false},
      {TRequestValue::CNPJ, "11222333000181", true},
      {TRequestValue::CNPJ, "12ABC34501DE35", true},
      {TRequestValue::CNPJ, "11.222.333/0001-81", false},
      {TRequestValue::CPF, "12345678909", true},
      {TRequestValue::CPF, "1234567890", false},
      {TRequestValue::NSU, "0", true},
      {TRequestValue::NSU, "000000000000123", true},
      {TRequestValue::NSU, "1234567890123456", false},
      {TRequestValue::NSU, "12x", false},
      {TRequestValue::Lote, "1", true},
      {TRequestValue::Lote, "-1", false},
  };
  for (const auto& c : casos) EXPECT_EQ(HasRequestFormat(c.tipo, c.valor), c.valido) << c.valor;
  try {
    // CheckRequestValue applies the same formats as HasRequestFormat but raises, with a message
    // that quotes the value, names the field and says that nothing was sent.
    CheckRequestValue(TRequestValue::Recibo, "../../351000000000042");
    ADD_FAILURE();
  } catch (const dfe::EFiscNFeException& e) {
    EXPECT_STREQ(e.what(),
                 "Número do recibo \"../../351000000000042\" inválido: o campo nRec deve ter 15 dígitos. "
                 "Nada foi enviado.");
  }
  // A long value is shown only in part.
  try {
    // Digits only, so it is the length that is refused. Quoting all 100,000 of them would make the
    // message unusable.
    CheckRequestValue(TRequestValue::Lote, std::string(100000, '9'));
    ADD_FAILURE();
  } catch (const dfe::EFiscNFeException& e) {
    EXPECT_LT(std::string(e.what()).size(), 200u);
  }
}

TEST_F(Limites, ValuesWithoutTheirFormatAreRefusedBeforeAnyRequest) {
  auto& ws = nfe_->WebServices();
  // Each case fills one request and tries to send it, and the refusal must contain the given text,
  // so an unrelated error on the way does not count.
  struct Caso {
    const char* nome;
    std::function<void()> enviar;
    std::string trecho;  // of the refusal
  } casos[] = {
      {"receipt query", [&] {
         ws.Recibo.Recibo = "../../351000000000042";
         ws.Recibo.Executar();
       }, "inválido: o campo nRec "},
      {"receipt polling", [&] {
         // The right length of 15, with a letter in the last place, so counting characters alone
         // would let it through.
         ws.Retorno.Recibo = "35100000000004A";
         ws.Retorno.Executar();
       }, "inválido: o campo nRec "},
      {"batch", [&] {
         NovaNota(41);
         nfe_->Enviar("1x", false, true, false);
       }, "inválido: o campo idLote "},
      {"voiding", [&] {
         ws.Inutilizacao.Clear();
         // Assigned to the field directly, which bypasses the checks made by Inutilizar. The
         // service must therefore check again when it runs, or the markup would reach the request.
         ws.Inutilizacao.CNPJ = "11222333000181</CNPJ><x>";
         ws.Inutilizacao.Modelo = 55;
         ws.Inutilizacao.Executar();
       }, "inválido: o campo CNPJ "},
      {"event protocol", [&] {
         nfe_->NotasFiscais().Clear();  // the batch case left one
         nfe_->EventoNFe().Evento.Clear();
         auto& ev = nfe_->EventoNFe().Evento.New().InfEvento;
         ev.chNFe = K1;
         ev.CNPJ = "11222333000181";
         ev.tpEvento = dfe::teCancelamento;
         // Again 15 characters with one letter. Events report a bad value through the message
         // validation text, not through the field message of the other services.
         ev.detEvento.nProt = "1352600000000A9";
         ev.detEvento.xJust = "CANCELAMENTO DE TESTE";
         nfe_->EnviarEvento(1);
       }, "Falha na validação da Mensagem do Evento: "},
      {"event key", [&] {
         nfe_->NotasFiscais().Clear();  // the batch case left one
         nfe_->EventoNFe().Evento.Clear();
         auto& ev = nfe_->EventoNFe().Evento.New().InfEvento;
         // The key is valid except for the NFe prefix, which belongs to the Id of a note and not
         // to chNFe.
         ev.chNFe = "NFe" + K1;
         ev.CNPJ = "11222333000181";
         ev.tpEvento = dfe::teCancelamento;
         ev.detEvento.nProt = "135260000000009";
         ev.detEvento.xJust = "CANCELAMENTO DE TESTE";
         nfe_->EnviarEvento(1);
       }, "Falha na validação da Mensagem do Evento: "},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      c.enviar();
      ADD_FAILURE() << "sent";
    } catch (const std::exception& e) {
      std::string m = e.what();
      EXPECT_NE(m.find(c.trecho), std::string::npos) << m;
    }
    // The list covers the whole test, so one request sent by any earlier case would fail here too.
    // GoogleTest evaluates the streamed text only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(Pedidos().empty()) << Pedidos().front();
  }
  // Nothing of the refused requests was filed either.
  EXPECT_TRUE(Arquivos(docs_ / "ws").empty());
}

}  // namespace quinvo::nfe::test
