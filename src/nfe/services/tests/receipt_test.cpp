// The single receipt query and the generic sender against the loopback
// SEFAZ.
#include <algorithm>
#include <iterator>
#include <regex>
#include <stdexcept>

#include "nfe/testing/sefaz_fixture.h"

namespace quinvo::nfe::test {

namespace {

// Serves both as the SOAP action and as the namespace the tests expect on nfeDadosMsg and
// nfeCabecMsg. It also appears in the text of a transport failure.
const char* kAcaoStatus = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";
// Kept without an XML declaration or line breaks between elements, because the tests look for this
// exact text inside the envelope and among the double's copies.
const char* kConsStatServ =
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
    "<xServ>STATUS</xServ></consStatServ>";

}  // namespace

// Adds two things to the loopback fixture: a way to obtain a receipt without consuming its
// protocols, and a record of the component's status changes.
class Recibo : public SefazBase {
 protected:
  // Sends the loaded documents asynchronously without polling; returns the receipt.
  std::string EnviarSemConsultar(const std::string& lote) {
    // Signing comes first because the answer's digVal is later compared with the DigestValue of
    // each document's signature.
    nfe_->NotasFiscais().Assinar();
    // The service is run directly. The component's own Enviar, in asynchronous mode, goes on to
    // poll the receipt and attach the protocols, which would spoil the tests of the single query.
    auto& e = nfe_->WebServices().Enviar;
    e.Lote = lote;
    e.Sincrono = false;
    // EXPECT and not ASSERT: a fatal googletest assertion returns without a value, so it does not
    // compile in a function that returns a string.
    EXPECT_TRUE(e.Executar()) << e.Msg;
    return e.Recibo;
  }

  std::vector<TStatusFiscNFe> status_;
  // Records from the moment it is called, so a test that calls it after sending sees only the
  // transitions of the query that follows.
  void GravarStatus() {
    nfe_->OnStatusChange = [this] { status_.push_back(nfe_->Status()); };
  }
};

TEST_F(Recibo, QueryReadsTheAnswerAndAttachesNothing) {
  // The codes are matched to the documents in the order they are loaded: number 20 is authorised
  // with 100 and number 21 is rejected with 539.
  Cenario(R"({"autorizacao": "async", "protocolos": ["100", "539"]})");
  NotaFiscal& a = NovaNota(20);
  NotaFiscal& b = NovaNota(21);
  std::string recibo = EnviarSemConsultar("5");
  ASSERT_EQ(recibo.size(), 15u);
  // Both snapshots are taken after the send, so signing and the files of the authorisation call do
  // not count as effects of the query.
  std::string xmlA = a.XMLOriginal();
  auto antes = Arquivos(docs_ / "ws");
  GravarStatus();

  auto& r = nfe_->WebServices().Recibo;
  r.Recibo = " " + recibo + " ";  // read trimmed
  ASSERT_TRUE(r.Executar()) << r.Msg;
  EXPECT_EQ(status_, (std::vector<TStatusFiscNFe>{TStatusFiscNFe::stNFeRecibo, TStatusFiscNFe::stIdle}));

  // Answer fields and the protocol list.
  EXPECT_EQ(r.cStat, 104);
  // The batch status 104 only says that processing ended. The outcome of each document is in its
  // own protocol, which is why Executar succeeds although one document was rejected.
  EXPECT_EQ(r.xMotivo, "Lote processado");
  EXPECT_EQ(r.Msg, "Lote processado");
  EXPECT_EQ(r.versao, "4.00");
  EXPECT_EQ(r.verAplic, "MOCK");
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.TpAmb, dfe::taHomologacao);
  EXPECT_EQ(r.NFeRetorno.nRec, recibo);
  const auto& prots = r.NFeRetorno.ProtDFe;
  ASSERT_EQ(prots.size(), 2u);
  EXPECT_EQ(prots[0].chDFe, a.NumID());
  EXPECT_EQ(prots[0].cStat, 100);
  EXPECT_EQ(prots[0].nProt.size(), 15u);
  EXPECT_EQ(prots[0].digVal, a.NFe().signature.DigestValue);
  // rfind with position 0 tests only the start of the text, so this checks that the kept XML
  // begins at the protNFe element itself.
  EXPECT_EQ(prots[0].XMLprotDFe.rfind("<protNFe", 0), 0u);
  EXPECT_EQ(prots[1].chDFe, b.NumID());
  EXPECT_EQ(prots[1].cStat, 539);
  EXPECT_EQ(prots[1].xMotivo, "Rejeicao: Duplicidade de NF-e");
  // A rejected document still gets a protocol entry with key, status and reason, but no protocol
  // number.
  EXPECT_TRUE(prots[1].nProt.empty());

  // Nothing attached to the loaded documents, nothing filed as processed.
  for (NotaFiscal* n : {&a, &b}) {
    EXPECT_EQ(n->NFe().procNFe.cStat, 0);
    EXPECT_TRUE(n->NFe().procNFe.nProt.empty());
    EXPECT_FALSE(n->Confirmada());
  }
  EXPECT_EQ(a.XMLOriginal(), xmlA);
  for (const auto& f : Arquivos(docs_ / "nfe")) EXPECT_EQ(Ler(docs_ / "nfe" / f).find("<nfeProc"), std::string::npos);

  // The request: valid consReciNFe with the trimmed receipt, copied by the double.
  EXPECT_EQ(ValidateAgainst(r.DadosMsg, SchemaPath("consReciNFe_v4.00.xsd")), "");
  EXPECT_NE(r.DadosMsg.find("<nRec>" + recibo + "</nRec>"), std::string::npos);
  // Layout 4.00 sends no SOAP header; the 3.10 case of the generic sender further down shows the
  // opposite.
  EXPECT_EQ(r.EnvelopeSoap.find("<soap12:Header>"), std::string::npos);
  auto copias = Copias("-SP-consReciNFe.xml");
  EXPECT_NE(std::find(copias.begin(), copias.end(), r.DadosMsg), copias.end());
  auto ped = Pedidos();
  EXPECT_NE(ped.back().find("\"service\": \"retautorizacao\""), std::string::npos);
  EXPECT_NE(ped.back().find("NFeRetAutorizacao4/nfeRetAutorizacaoLote"), std::string::npos);

  // Files: date-time prefix + "-ped-rec" / "-pro-rec", with the envelopes.
  auto depois = Arquivos(docs_ / "ws");
  std::vector<std::string> novos;
  // std::set_difference needs both ranges sorted the same way, so this step relies on the order in
  // which Arquivos lists the names.
  std::set_difference(depois.begin(), depois.end(), antes.begin(), antes.end(), std::back_inserter(novos));
  // One query leaves four files: the request and the answer, each once bare and once with its SOAP
  // envelope.
  ASSERT_EQ(novos.size(), 4u);
  // Exactly 14 digits must stand before the hyphen, so a file named by a receipt, such as
  // 351000000000042-ped-rec.xml with its 15 digits, would not match.
  std::regex nome("\\d{14}-(ped-rec|pro-rec)(-soap)?\\.xml");
  for (const auto& f : novos) EXPECT_TRUE(std::regex_match(f, nome)) << f;
  for (const auto& f : novos)
    if (f.find("-pro-rec.xml") != std::string::npos)
      EXPECT_NE(Ler(docs_ / "ws" / f).find("<retConsReciNFe"), std::string::npos) << f;

  // The log lists the receipt and the status.
  bool achou = false;
  // The entry may be any of the recorded lines, so the matches are accumulated with |= and checked
  // once after the loop.
  for (const auto& l : log_)
    achou |= l.find("Recibo: " + recibo + " \r\nStatus Código: 104 \r\nStatus Descrição: Lote processado") !=
             std::string::npos;
  EXPECT_TRUE(achou);
  SemSegredos();
}

// In all three cases the exchange itself works and the answer is read; Executar returns false
// because the batch status is not 104. No exception is expected, and the reason reaches both
// xMotivo and Msg.
TEST_F(Recibo, UnprocessedUnknownOrRejectedReceiptGivesFalseWithTheReason) {
  struct Caso {
    const char* cenario;
    bool emitir;  // a receipt the double issued
    int cStat;
    const char* motivo;
  } casos[] = {
      {R"({"autorizacao": "async", "retautorizacao": ["105"]})", true, 105, "Lote em processamento"},
      {R"({"recibo_desconhecido": "106"})", false, 106, "Lote nao localizado"},
      {R"({"autorizacao": "async", "retautorizacao": ["248"]})", true, 248,
       "Rejeicao: UF do Recibo diverge da UF autorizadora"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cenario);
    // A new component for each case keeps documents and result fields of the previous case out of
    // this one.
    nfe_ = NovoComponente();
    // Emptying the folder makes the count of answer files below belong to this case alone.
    fs::remove_all(docs_ / "ws");
    Cenario(c.cenario);
    // Used as it stands only in the 106 case, where nothing was sent and the double has issued no
    // receipt. The other cases overwrite it.
    std::string recibo = "351000000999999";
    if (c.emitir) {
      NovaNota(30);
      recibo = EnviarSemConsultar("6");
    }
    auto& r = nfe_->WebServices().Recibo;
    r.Recibo = recibo;
    EXPECT_FALSE(r.Executar());
    EXPECT_EQ(r.cStat, c.cStat);
    EXPECT_EQ(r.xMotivo, c.motivo);
    EXPECT_EQ(r.Msg, c.motivo);
    EXPECT_TRUE(r.NFeRetorno.ProtDFe.empty());
    EXPECT_EQ(nfe_->Status(), TStatusFiscNFe::stIdle);
    auto ws = Arquivos(docs_ / "ws");
    auto respostas = std::count_if(ws.begin(), ws.end(), [](const std::string& f) {
      return f.find("-pro-rec.xml") != std::string::npos;
    });
    // Exactly one answer file, even for 105 (still processing): the single query does not repeat
    // itself the way the polling service does.
    EXPECT_EQ(respostas, 1);
  }
  // A later call starts from empty result fields.
  auto& r = nfe_->WebServices().Recibo;
  r.Clear();
  EXPECT_EQ(r.cStat, 0);
  EXPECT_TRUE(r.xMotivo.empty());
}

TEST_F(Recibo, PollingFilesAreNamedByTheReceiptDigitsOnly) {
  // A receipt that tries to leave the folder is no receipt number: refused
  // before any request, and no file is written anywhere.
  auto antes = EsperaConsultaRecibo();
  // EsperaConsultaRecibo returns a reference to the wait function the polling uses. Replacing it
  // with an empty one avoids real delays, and the previous function has to be put back because the
  // hook is not part of the fixture's component.
  EsperaConsultaRecibo() = [](unsigned) {};
  auto& ret = nfe_->WebServices().Retorno;
  // If this text were used as a file name under docs_/ws, its two steps up would end in the parent
  // of docs_. The checks below look there and in docs_ itself.
  ret.Recibo = "../../351000000000042";
  EXPECT_THROW(ret.Executar(), EFiscNFeException);
  EsperaConsultaRecibo() = antes;
  EXPECT_TRUE(Pedidos().empty());
  EXPECT_TRUE(Arquivos(docs_ / "ws").empty());
  EXPECT_FALSE(fs::exists(docs_ / "351000000000042-ped-rec.xml"));
  EXPECT_FALSE(fs::exists(docs_.parent_path() / "351000000000042-ped-rec.xml"));

  TConsReciDFe c("4.00", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "NFe");
  // The file name keeps digits only: 35100 and 0000000042 join into 351000000000042, while dots
  // and slashes disappear.
  c.nRec = "../35100/0000000042";
  EXPECT_EQ(c.ObterNomeArquivo(), "351000000000042-ped-rec.xml");
}

TEST_F(Recibo, NewPollingDropsTheProtocolsOfThePreviousAnswer) {
  auto antes = EsperaConsultaRecibo();
  EsperaConsultaRecibo() = [](unsigned) {};
  Cenario(R"({"autorizacao": "async"})");
  NotaFiscal& n = NovaNota(40);
  // Unlike EnviarSemConsultar, this sends, polls the receipt and attaches the protocol, which
  // gives Clear something to remove.
  ASSERT_TRUE(nfe_->Enviar("9", false, false, false));
  EsperaConsultaRecibo() = antes;
  ASSERT_TRUE(n.Confirmada());
  // Clear reaches beyond the service's own fields: it also resets the protocol data of the loaded
  // document, so the document no longer counts as confirmed.
  nfe_->WebServices().Retorno.Clear();
  EXPECT_FALSE(n.Confirmada());
  EXPECT_TRUE(n.NFe().procNFe.nProt.empty());
  EXPECT_TRUE(nfe_->WebServices().Retorno.NFeRetorno.ProtDFe.empty());
}

// Plain TEST without the fixture, as the reader and the request builder work on text alone. An
// empty answer reads as success with no protocols, whereas truncated XML gives false.
TEST(RetConsReciDFe, ReadsProtocolsOfItsSuffix) {
  TRetConsReciDFe vazio;
  EXPECT_TRUE(vazio.LerXML());
  EXPECT_TRUE(vazio.ProtDFe.empty());

  // The suffix selects the element names: with CTe the reader takes retConsReciCTe, protCTe and
  // chCTe. The sample therefore mixes in a protNFe that has to be skipped.
  TRetConsReciDFe r("CTe");
  r.XmlRetorno =
      "<retConsReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<verAplic>SVRS</verAplic><nRec>351000000000001</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo>"
      "<cUF>35</cUF><cMsg>7</cMsg><xMsg>aviso</xMsg><protCTe versao=\"4.00\"><infProt Id=\"CTe135\"><tpAmb>2</tpAmb>"
      "<verAplic>SVRS</verAplic><chCTe>35260311222333000181570010000000011000000010</chCTe>"
      "<dhRecbto>2026-03-10T10:00:00-03:00</dhRecbto><nProt>135260000000001</nProt><digVal>AAA=</digVal>"
      "<cStat>100</cStat><xMotivo>Autorizado</xMotivo></infProt></protCTe><protCTe versao=\"4.00\"/>"
      "<protNFe><infProt><cStat>100</cStat></infProt></protNFe></retConsReciCTe>";
  ASSERT_TRUE(r.LerXML());
  EXPECT_EQ(r.cStat, 104);
  EXPECT_EQ(r.cMsg, 7);
  EXPECT_EQ(r.xMsg, "aviso");
  EXPECT_EQ(r.nRec, "351000000000001");
  ASSERT_EQ(r.ProtDFe.size(), 2u);  // only the protCTe elements
  EXPECT_EQ(r.ProtDFe[0].Id, "CTe135");
  EXPECT_EQ(r.ProtDFe[0].chDFe, "35260311222333000181570010000000011000000010");
  EXPECT_EQ(r.ProtDFe[0].nProt, "135260000000001");
  EXPECT_EQ(r.ProtDFe[0].cStat, 100);
  EXPECT_EQ(r.ProtDFe[1].cStat, 0);  // no infProt: the XML only
  EXPECT_FALSE(r.ProtDFe[1].XMLprotDFe.empty());

  TRetConsReciDFe ruim;
  ruim.XmlRetorno = "<retConsReciNFe><cStat>104";
  EXPECT_FALSE(ruim.LerXML());

  TConsReciDFe c("4.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "CTe");
  c.tpAmb = dfe::taProducao;
  c.nRec = "351000000000001";
  // taProducao is written as tpAmb 1, while the homologation requests in these tests carry 2.
  EXPECT_EQ(c.GerarXML(), "<consReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>1</tpAmb>"
                          "<nRec>351000000000001</nRec></consReciCTe>");
}

// ---- generic sender ----

TEST_F(Recibo, GenericSenderPostsTheMessageAndReturnsTheBody) {
  GravarStatus();
  auto& s = nfe_->WebServices().EnvioWebService;
  s.XMLEnvio = kConsStatServ;
  s.URLEnvio = sefaz_->Url("/SP/status");
  s.SoapActionEnvio = kAcaoStatus;
  s.Versao = "4.00";
  ASSERT_TRUE(s.Executar()) << s.Msg;
  EXPECT_EQ(status_, (std::vector<TStatusFiscNFe>{TStatusFiscNFe::stEnvioWebService, TStatusFiscNFe::stIdle}));
  // RetWS starts at the first element inside the SOAP body; the envelope and the body tags are
  // already stripped.
  EXPECT_EQ(s.RetWS.rfind("<nfeResultMsg", 0), 0u) << s.RetWS;
  EXPECT_NE(s.RetWS.find("<cStat>107</cStat>"), std::string::npos);
  EXPECT_EQ(s.RetWS.find("Body>"), std::string::npos);

  // What reached the double: the message as given, at that URL, with that action.
  auto ped = Pedidos();
  ASSERT_EQ(ped.size(), 1u);
  EXPECT_NE(ped[0].find("\"section\": \"SP\", \"service\": \"status\""), std::string::npos);
  // The action travels within quotation marks of its own, and the double logs it as JSON, hence
  // the escaped quotes inside the quoted value.
  EXPECT_NE(ped[0].find(std::string("\"soapaction\": \"\\\"") + kAcaoStatus + "\\\"\""), std::string::npos) << ped[0];
  EXPECT_NE(s.EnvelopeSoap.find(std::string("<nfeDadosMsg xmlns=\"") + kAcaoStatus + "\">" + kConsStatServ),
            std::string::npos);
  EXPECT_EQ(s.EnvelopeSoap.find("Header>"), std::string::npos);  // layout 4.00
  auto copias = Copias("-SP-consStatServ.xml");
  EXPECT_NE(std::find(copias.begin(), copias.end(), kConsStatServ), copias.end());
  EXPECT_TRUE(Arquivos(docs_ / "ws").empty());  // the sender names no files

  // The version set by the caller survives the call; Clear empties it.
  EXPECT_EQ(s.Versao, "4.00");
  s.Clear();
  EXPECT_TRUE(s.Versao.empty());
}

TEST_F(Recibo, GenericSenderOfAnOlderLayoutSendsTheHeader) {
  // The component's layout and the sender's Versao are both set to 3.10. The header expected below
  // carries that version and the state code 35.
  nfe_->Configuracoes().Geral().VersaoDF = TVersaoDF::ve310;
  auto& s = nfe_->WebServices().EnvioWebService;
  s.XMLEnvio = kConsStatServ;
  s.URLEnvio = sefaz_->Url("/SP/status");
  s.SoapActionEnvio = kAcaoStatus;
  s.Versao = "3.10";
  ASSERT_TRUE(s.Executar());
  EXPECT_NE(s.EnvelopeSoap.find(std::string("<soap12:Header><nfeCabecMsg xmlns=\"") + kAcaoStatus +
                                "\"><cUF>35</cUF><versaoDados>3.10</versaoDados></nfeCabecMsg></soap12:Header>"),
            std::string::npos)
      << s.EnvelopeSoap;
}

// The sender posts to any address the caller gives; a SOAP answer whose
// envelope uses another prefix than "soap" (its choice under the XML
// namespaces rule) is an answer all the same, not the empty-answer error.
TEST_F(Recibo, GenericSenderReadsTheBodyWhateverItsPrefix) {
  auto& s = nfe_->WebServices().EnvioWebService;
  s.XMLEnvio = kConsStatServ;
  s.SoapActionEnvio = kAcaoStatus;
  s.URLEnvio = sefaz_->Url("/SP/status");
  for (const std::string prefixo : {"soap", "env", "S"}) {
    // OnTransmit takes the place of the HTTP exchange and supplies body and status code. The
    // prefix is captured by value because the handler stays installed after the loop variable is
    // gone.
    nfe_->OnTransmit = [prefixo](const std::string&, const std::string&, const std::string&, const std::string&,
                                 std::string& resposta, int& http, int&) {
      resposta = "<" + prefixo + ":Envelope xmlns:" + prefixo + "=\"http://www.w3.org/2003/05/soap-envelope\"><" +
                 prefixo + ":Body><retConsStatServ><cStat>107</cStat></retConsStatServ></" + prefixo + ":Body></" +
                 prefixo + ":Envelope>";
      http = 200;
    };
    ASSERT_TRUE(s.Executar()) << prefixo;
    EXPECT_EQ(s.RetWS, "<retConsStatServ><cStat>107</cStat></retConsStatServ>") << prefixo;
  }
}

TEST_F(Recibo, GenericSenderFailures) {
  auto& s = nfe_->WebServices().EnvioWebService;
  s.XMLEnvio = kConsStatServ;
  s.SoapActionEnvio = kAcaoStatus;

  // A transport failure: the sender's own text, then the cause.
  s.URLEnvio = sefaz_->Url("/SP/status");
  // This handler stays in place for the next call too, so the same failure is seen first as an
  // exception and then as a handled error.
  nfe_->OnTransmit = [](const std::string&, const std::string&, const std::string&, const std::string&, std::string&,
                        int&, int&) { throw std::runtime_error("conexao recusada"); };
  const std::string texto = std::string("WebService: ") + kAcaoStatus +
                            "\r\n- Inativo ou Inoperante tente novamente.\r\nconexao recusada";
  try {
    s.Executar();
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()), texto);
  }
  EXPECT_EQ(nfe_->Status(), TStatusFiscNFe::stIdle);
  EXPECT_NE(std::find(log_.begin(), log_.end(), "ERRO: " + texto), log_.end());

  // Handled by the log event: False and no exception.
  nfe_->OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
  // Setting tratado to true in the log event turns the failure into a plain false result.
  EXPECT_FALSE(s.Executar());
  // The recording handler leaves tratado untouched, so the failures that follow are thrown again.
  nfe_->OnGerarLog = [this](const std::string& l, bool&) { log_.push_back(l); };

  // An answer with an empty body.
  nfe_->OnTransmit = [](const std::string&, const std::string&, const std::string&, const std::string&,
                        std::string& resposta, int& http, int&) {
    resposta = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body></soap:Body>"
               "</soap:Envelope>";
    http = 200;
  };
  try {
    s.Executar();
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Erro ao obter resposta do webservice.", 0), 0u) << e.what();
  }

  // The address is the caller's: another path of the same host is reached
  // as given; without one nothing is sent.
  nfe_->OnTransmit = nullptr;
  // With the handler removed, requests go to the loopback server again; the count before them is
  // the baseline for the two checks below.
  const size_t antes = Pedidos().size();
  s.URLEnvio = sefaz_->Url("/SP/nada");
  try {
    // Returning and throwing are both accepted here, as the only point is that the request arrived
    // at the given path.
    s.Executar();
  } catch (const dfe::EFiscDFeException&) {
  }
  ASSERT_EQ(Pedidos().size(), antes + 1);
  EXPECT_NE(Pedidos().back().find("\"section\": \"SP\", \"service\": \"nada\""), std::string::npos)
      << Pedidos().back();
  s.URLEnvio.clear();
  try {
    s.Executar();
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_NE(std::string(e.what()).find("URL não definida para: TNFeEnvioWebService"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(nfe_->Status(), TStatusFiscNFe::stIdle);
  // The count has not moved since the previous call, which proves that the missing URL was refused
  // before any transmission.
  EXPECT_EQ(Pedidos().size(), antes + 1);
}

}  // namespace quinvo::nfe::test
