// The CT-e component against the loopback double: the QR code of the
// signed document, the query and the cancellation, the batch and the
// voiding below version four, the registry query, the generic sender and
// the mails of the CT-e and of its events.
#include <algorithm>
#include <regex>

#include "cte/component/tests/fisc_cte_fixture.h"

namespace quinvo::cte {
namespace {


// The QR code goes into the signed document beside infCte; only the
// contingency forms sign the key with the certificate.
TEST_F(CTeSefaz, SigningAddsTheQrCodeSignedOnlyInContingencyForms) {
  const auto certificado = crypto::Certificate::FromPem(pki_t::TestPki::Shared().company().cert_pem);
  auto assinaturaConfere = [&](const std::string& qr, const std::string& inicio, const std::string& chave) {
    if (qr.substr(0, inicio.size()) != inicio) return false;
    const auto assinatura = crypto::Base64Decode(qr.substr(inicio.size()));
    return assinatura.has_value() && certificado.Verify(crypto::DigestAlg::SHA1, chave, *assinatura);
  };
  struct Caso {
    dfe::TFiscTipoEmissao forma;
    bool assinado;
  };
  const Caso casos[] = {{dfe::teNormal, false}, {dfe::teFSDA, true}, {dfe::teDPEC, true}, {dfe::teSVCSP, false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(static_cast<int>(caso.forma));
    cte_.Conhecimentos().Clear();
    Conhecimento& c = cte_.Conhecimentos().Add();
    test::FillCTe(c.CTe());
    c.CTe().ide.tpEmis = caso.forma;
    if (caso.forma != dfe::teNormal) {
      c.CTe().ide.dhCont = dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0);
      c.CTe().ide.xJust = "Falha de comunicacao com a SEFAZ";
    }
    cte_.Configuracoes().Geral().FormaEmissao = caso.forma;
    c.Assinar();
    const std::string chave = c.CTe().infCTe.Id.substr(3);
    ASSERT_EQ(chave.size(), 44u);
    const std::string qr = c.CTe().infCTeSupl.qrCodCTe;
    const std::string esperado = "https://sp.test/cte/qrCode?chCTe=" + chave + "&tpAmb=2";
    if (caso.assinado)
      EXPECT_TRUE(assinaturaConfere(qr, esperado + "&sign=", chave)) << qr;
    else
      EXPECT_EQ(qr, esperado);
    EXPECT_NE(c.XMLAssinado().find("</infCte><infCTeSupl><qrCodCTe><![CDATA[" + qr + "]]></qrCodCTe></infCTeSupl>"),
              std::string::npos)
        << c.XMLAssinado();
    EXPECT_EQ(c.XMLOriginal, c.XMLAssinado());
    EXPECT_TRUE(c.Validar()) << c.ErroValidacao;
    EXPECT_EQ(test::VerificarComXmlsec(c.XMLAssinado(), "infCte"), "");
  }
  // A state whose address already ends in "?" gets no second one; the older
  // contingency form (no 4.00 document carries it) signs as well.
  const std::string chave(44, '1');
  const std::string mg = "https://mg.test/cte/qrCode?chCTe=" + chave + "&tpAmb=2";
  EXPECT_EQ(cte_.GetURLQRCode(31, dfe::taHomologacao, dfe::teNormal, "CTe" + chave, 4.0), mg);
  const std::string alfanumerica = "312603ABC45678000190570010000001231000000014";
  EXPECT_EQ(cte_.GetURLQRCode(31, dfe::taHomologacao, dfe::teNormal, "CTe" + alfanumerica, 4.0),
            "https://mg.test/cte/qrCode?chCTe=" + alfanumerica + "&tpAmb=2");
  EXPECT_TRUE(assinaturaConfere(cte_.GetURLQRCode(31, dfe::taHomologacao, dfe::teContingencia, "CTe" + chave, 3.0),
                                mg + "&sign=", chave));
}

TEST_F(CTeSefaz, QueryAttachesTheProtocolAndFilesTheCTeWithItsEvents) {
  EXPECT_EQ(Erro([&] { cte_.Consultar(); }), "ERRO: Nenhum CT-e ou Chave Informada!");
  EXPECT_EQ(Erro([&] { cte_.Consultar("CTe" + std::string(43, '3')); }),
            "Chave \"CTe" + std::string(43, '3') + "\" inválida.");
  EXPECT_TRUE(Pedidos().empty());

  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  ASSERT_TRUE(cte_.Enviar("1"));
  const std::string protocolo = c.CTe().procCTe.nProt;
  // The answer brings the CT-e's events: the query files the CT-e with them.
  std::string evento = "<procEventoCTe versao=\"4.00\"><eventoCTe versao=\"4.00\"><infEvento Id=\"ID610110" +
                       c.NumID() + "001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>" +
                       c.NumID() + "</chCTe><dhEvento>2026-03-11T09:30:00-03:00</dhEvento><tpEvento>610110"
                       "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"/></infEvento>"
                       "</eventoCTe><retEventoCTe versao=\"4.00\"><infEvento><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>"
                       "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo></infEvento>"
                       "</retEventoCTe></procEventoCTe>";
  pki_t::WriteFile(*dir_ / "answers" / "eventos.xml", evento);
  Cenario("{\"consulta_eventos\": \"eventos.xml\"}");
  c.XMLOriginal = c.XMLAssinado();  // as loaded before its protocol
  c.CTe().procCTe = nfe::TProcDFe();
  ASSERT_TRUE(cte_.Consultar());
  const auto& q = cte_.WebServices().Consulta;
  EXPECT_EQ(q.cStat, 100);
  EXPECT_EQ(q.Protocolo, protocolo);
  EXPECT_EQ(test::Validar(Campo(Pedidos().back(), "message"), "consSitCTe_v4.00.xsd"), "");
  EXPECT_EQ(c.CTe().procCTe.nProt, protocolo);
  EXPECT_EQ(test::Validar(c.XMLOriginal, "procCTe_v4.00.xsd"), "");
  EXPECT_EQ(q.RetCTeDFe.rfind("<CTeDFe><procCTe versao=\"4.00\"><CTe xmlns=", 0), 0u) << q.RetCTeDFe.substr(0, 80);
  EXPECT_NE(q.RetCTeDFe.find("</protCTe></procCTe><procEventoCTe versao=\"4.00\"><procEventoCTe"), std::string::npos);
  const fs::path pasta = fs::path(c.NomeArq).parent_path();
  EXPECT_NE(LerArquivo((pasta / (c.NumID() + "-CTeDFe.xml")).string()).find(q.RetCTeDFe), std::string::npos);
  EXPECT_EQ(LerArquivo(c.NomeArq), c.XMLOriginal);

  // Unknown to the authority: false inside, the list untouched; a key given
  // empties the list first.
  Cenario("{\"consulta\": {\"" + c.NumID() + "\": \"217\"}}");
  ASSERT_TRUE(cte_.Consultar(c.NumID()));
  EXPECT_EQ(q.cStat, 217);
  // Each answer is read afresh: nothing of the earlier CT-e's protocol stays.
  EXPECT_EQ(q.protCTe.nProt, "");
  EXPECT_EQ(q.protCTe.XML_prot, "");
  EXPECT_EQ(cte_.Conhecimentos().Count(), 0);
}

// The events of a query are filed by their own setting: with the document
// files off and the event files on, a listed CT-e's events still land on disk.
TEST_F(CTeSefaz, QueryFilesTheEventsEvenWithoutDocumentFiles) {
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  ASSERT_TRUE(cte_.Enviar("1"));
  const std::string id = "610110" + c.NumID() + "001";
  pki_t::WriteFile(*dir_ / "answers" / "eventos.xml",
                   "<procEventoCTe versao=\"4.00\"><eventoCTe versao=\"4.00\"><infEvento Id=\"ID" + id +
                       "\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>" + c.NumID() +
                       "</chCTe><dhEvento>2026-03-11T09:30:00-03:00</dhEvento><tpEvento>610110</tpEvento>"
                       "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"/></infEvento></eventoCTe>"
                       "<retEventoCTe versao=\"4.00\"><infEvento><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>"
                       "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo></infEvento>"
                       "</retEventoCTe></procEventoCTe>");
  Cenario("{\"consulta_eventos\": \"eventos.xml\"}");
  auto& a = cte_.Configuracoes().Arquivos();
  a.Salvar = false;
  a.SalvarEvento = true;
  ASSERT_TRUE(cte_.Consultar({}, true));
  bool achado = false;
  for (const auto& f : fs::recursive_directory_iterator(docs_))
    achado = achado || f.path().filename() == id + "-procEventoCTe.xml";
  EXPECT_TRUE(achado);
}

// An event whose signature comes with the "ds:" prefix is filed with the
// prefix gone and the signature still in its own namespace: the file is a
// valid processed event whose signature verifies.
TEST_F(CTeSefaz, QueryFilesAnEventSignedWithThePrefixAsAValidEvent) {
  auto& a = cte_.Configuracoes().Arquivos();
  a.SalvarEvento = true;
  a.PathEvento = (docs_ / "eventos").string();
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  ASSERT_TRUE(cte_.Enviar("1"));
  const std::string chave = c.NumID();
  auto& e = cte_.EventoCTe().Evento.New().InfEvento;
  e.tpEvento = dfe::tePrestDesacordo;
  e.chCTe = chave;
  e.CNPJ = "11222333000181";
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
  e.nSeqEvento = 1;
  e.detEvento.xOBS = "Mercadoria entregue com avaria total";
  ASSERT_TRUE(cte_.EnviarEvento(1)) << cte_.WebServices().EnvEvento.Msg;
  std::string registrado = cte_.EventoCTe().Evento.GetItem(0).RetInfEvento.XML;
  registrado.erase(0, registrado.find("<procEventoCTe"));  // inside the answer: no declaration
  const std::size_t i = registrado.find("<Signature "), f = registrado.find("</Signature>");
  ASSERT_NE(f, std::string::npos) << registrado;
  // The same signature as an authority may write it: "ds:" on every tag.
  std::string assinatura = std::regex_replace(registrado.substr(i, f + 12 - i), std::regex("<(/?)([A-Za-z])"), "<$1ds:$2");
  assinatura.replace(assinatura.find(" xmlns="), 7, " xmlns:ds=");
  const std::string prefixado = registrado.substr(0, i) + assinatura + registrado.substr(f + 12);
  pki_t::WriteFile(*dir_ / "answers" / "eventos.xml", prefixado);
  Cenario("{\"consulta_eventos\": \"eventos.xml\"}");
  fs::remove_all(docs_ / "eventos");

  ASSERT_TRUE(cte_.Consultar(chave, true));
  const std::string nome = "610110" + chave + "001-procEventoCTe.xml";
  std::string gravado;
  for (const auto& arq : fs::recursive_directory_iterator(docs_ / "eventos"))
    if (arq.path().filename() == nome) gravado = LerArquivo(arq.path().string());
  ASSERT_NE(gravado, "") << "no " << nome;
  EXPECT_EQ(gravado.find("ds:"), std::string::npos) << gravado;
  EXPECT_NE(gravado.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), std::string::npos) << gravado;
  EXPECT_EQ(test::Validar(gravado, "procEventoCTe_v4.00.xsd"), "") << gravado;
  EXPECT_EQ(test::VerificarComXmlsec(gravado, "infEvento"), "");
}

TEST_F(CTeSefaz, CancellationTakesTheProtocolFromTheQuery) {
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  ASSERT_TRUE(cte_.Enviar("1"));
  ASSERT_TRUE(cte_.Cancelamento("Conhecimento emitido com erro de valor", 3));
  const auto pedidos = Pedidos();
  ASSERT_GE(pedidos.size(), 3u);
  EXPECT_EQ(Campo(pedidos[pedidos.size() - 2], "service"), "consulta");
  const std::string msg = Campo(pedidos.back(), "message");
  EXPECT_EQ(test::Validar(msg, "eventoCTe_v4.00.xsd"), "") << msg;
  EXPECT_NE(msg.find("<nProt>" + c.CTe().procCTe.nProt + "</nProt>"), std::string::npos) << msg;
  const auto& ev = cte_.EventoCTe().Evento.GetItem(0);
  EXPECT_EQ(ev.InfEvento.Id, "ID110111" + c.NumID() + "001");
  EXPECT_EQ(ev.RetInfEvento.cStat, 135);

  // A CT-e the authority does not know is not cancelled: the query's reason.
  Cenario("{\"consulta\": {\"" + c.NumID() + "\": \"217\"}}");
  EXPECT_EQ(Erro([&] { cte_.Cancelamento("Conhecimento emitido com erro de valor"); }),
            "Rejeicao: CT-e nao consta na base de dados da SEFAZ");
  cte_.Conhecimentos().Clear();
  EXPECT_EQ(Erro([&] { cte_.Cancelamento("Conhecimento emitido com erro de valor"); }), "ERRO: Nenhum CT-e Informado!");
  // Handled by the log handler, the empty list goes on: nothing is sent and
  // the cancellation succeeds.
  marcarTratado_ = true;
  const std::size_t antes = Pedidos().size();
  log_.clear();
  EXPECT_TRUE(cte_.Cancelamento("Conhecimento emitido com erro de valor"));
  EXPECT_EQ(Pedidos().size(), antes);
  EXPECT_EQ(log_, std::vector<std::string>{"ERRO: ERRO: Nenhum CT-e Informado!"});
}

TEST_F(CTeSefaz, ABatchBelowFourPollsItsReceiptAndKeepsWhatWasConfirmed) {
  cte_.Configuracoes().Geral().VersaoDF = ve300;
  Cenario("{\"retrecepcao\": [\"105\", \"104\"], \"protocolos\": [\"100\", \"204\"]}");
  std::vector<unsigned> esperas;
  auto antes = nfe::EsperaConsultaRecibo();
  nfe::EsperaConsultaRecibo() = [&](unsigned ms) { esperas.push_back(ms); };
  cte_.Configuracoes().WebServices().SetIntervaloTentativas(500);
  cte_.Configuracoes().WebServices().AguardarConsultaRet = 0;
  for (int i = 0; i < 2; ++i) {
    Conhecimento& c = cte_.Conhecimentos().Add();
    test::FillCTe(c.CTe());
    c.CTe().infCTe.versao = 3.0;
    c.CTe().ide.nCT = 456 + i;
  }
  auto& ws = cte_.WebServices();
  const bool ok = ws.Envia(int64_t{7}, false);
  nfe::EsperaConsultaRecibo() = antes;
  ASSERT_TRUE(ok) << ws.Retorno.Msg;
  const auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 3u);  // the batch, then two polls 1000 ms apart
  EXPECT_EQ(Campo(pedidos[0], "service"), "lote");
  EXPECT_EQ(Campo(pedidos[0], "message").rfind(
                "<enviCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><idLote>7</idLote><CTe", 0),
            0u);
  EXPECT_EQ(ws.Enviar.Recibo, "351000000000001");
  EXPECT_EQ(Campo(pedidos[2], "message"), "<consReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
                                          "<tpAmb>2</tpAmb><nRec>351000000000001</nRec></consReciCTe>");
  EXPECT_EQ(esperas, (std::vector<unsigned>{1000}));
  Conhecimento& aceito = cte_.Conhecimentos().Items(0);
  Conhecimento& recusado = cte_.Conhecimentos().Items(1);
  EXPECT_TRUE(aceito.Confirmado());
  EXPECT_NE(aceito.XMLOriginal.find("<cteProc"), std::string::npos);
  EXPECT_TRUE(fs::exists(aceito.NomeArq));
  EXPECT_EQ(recusado.cStat(), 204);
  EXPECT_EQ(recusado.XMLOriginal.find("<cteProc"), std::string::npos);
  EXPECT_NE(ws.Retorno.Msg.find("Conhecimento(s) não confirmados:\r\n457->204-Rejeicao: Duplicidade de CT-e\r\n"),
            std::string::npos)
      << ws.Retorno.Msg;

  // Clearing the service undoes its last answer: both CT-e it named lose
  // their protocol data; the processed XML stays as it was.
  const std::string processado = aceito.XMLOriginal;
  ws.Retorno.Clear();
  for (Conhecimento* c : {&aceito, &recusado}) {
    const auto& p = c->CTe().procCTe;
    EXPECT_EQ(p.cStat, 0);
    EXPECT_TRUE(p.nProt.empty() && p.xMotivo.empty() && p.chDFe.empty() && p.digVal.empty() && p.verAplic.empty());
    EXPECT_EQ(p.dhRecbto, dfe::TDateTime{});
  }
  EXPECT_EQ(aceito.XMLOriginal, processado);
  EXPECT_FALSE(aceito.Confirmado());

  // The receipt on its own reads the answer and changes no CT-e.
  Cenario("{}");
  nfe::EsperaConsultaRecibo() = antes;
  const std::string xml = aceito.XMLOriginal;
  ws.Recibo.Recibo = "351000000000001";
  ASSERT_TRUE(ws.Recibo.Executar());
  EXPECT_EQ(ws.Recibo.cStat, 104);
  EXPECT_EQ(aceito.XMLOriginal, xml);
  EXPECT_EQ(recusado.cStat(), 0);
}

TEST_F(CTeSefaz, VoidingBelowFourOnlyAndItsProcessedDocument) {
  auto& ws = cte_.WebServices();
  EXPECT_EQ(Erro([&] { cte_.Inutilizar("11222333000181", "Falha na sequencia de numeracao", 26, 1, 10, 12); }),
            "A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
  EXPECT_TRUE(Pedidos().empty());
  cte_.Configuracoes().Geral().VersaoDF = ve300;
  const struct {
    std::string cnpj, justificativa, erro;
  } recusas[] = {
      {"11222333000182", "Falha na sequencia de numeracao", "CNPJ: 11222333000182, inválido."},
      {"11222333000181", "   ", "Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico"},
      {"11.222.333/0001-81", " 14 caracteres ",
       "A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 caracteres"},
  };
  for (const auto& r : recusas)
    EXPECT_EQ(Erro([&] { cte_.Inutilizar(r.cnpj, r.justificativa, 26, 1, 10, 12); }), r.erro) << r.justificativa;
  EXPECT_TRUE(Pedidos().empty());

  ASSERT_TRUE(cte_.Inutilizar("11.222.333/0001-81", "Falha na sequencia de numeracao", 26, 1, 10, 12));
  auto& inu = ws.Inutilizacao;
  EXPECT_EQ(inu.ID, "ID35261122233300018157001000000010000000012");
  EXPECT_EQ(test::VerificarComXmlsec(Campo(Pedidos().back(), "message"), "infInut"), "");
  EXPECT_EQ(inu.XML_procInutCTe.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutCTe versao=\"3.00\" "
                                      "xmlns=\"http://www.portalfiscal.inf.br/cte\"><inutCTe",
                                      0),
            0u);
  EXPECT_EQ(fs::path(inu.NomeArquivo).filename().string(), "35261122233300018157001000000010000000012-procInutCTe.xml");
  EXPECT_TRUE(fs::exists(inu.NomeArquivo));
  // Already voided (682): the document is written, the call still fails.
  Cenario("{\"inutilizacao\": \"682\"}");
  fs::remove(inu.NomeArquivo);
  EXPECT_NE(Erro([&] { cte_.Inutilizar("11222333000181", "Falha na sequencia de numeracao", 26, 1, 10, 12); })
                .find("Numero ja inutilizado"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(inu.NomeArquivo));

  // An alphanumeric CNPJ keeps its letters in the file name.
  Cenario("{}");
  ASSERT_TRUE(cte_.Inutilizar("12ABC34501DE35", "Falha na sequencia de numeracao", 26, 1, 10, 12)) << inu.Msg;
  EXPECT_EQ(fs::path(inu.NomeArquivo).filename().string(), "352612ABC34501DE3557001000000010000000012-procInutCTe.xml");

  // A justification refused but handled by the log handler: the voiding
  // goes on, with the justification it had.
  const std::size_t antes = Pedidos().size();
  marcarTratado_ = true;
  cte_.Inutilizar("11222333000181", "   ", 26, 1, 10, 12);
  EXPECT_EQ(Pedidos().size(), antes + 1);
  EXPECT_TRUE(std::any_of(log_.begin(), log_.end(), [](const std::string& l) {
    return l.find("ERRO: Informar uma Justificativa para Inutilização") != std::string::npos;
  }));
  EXPECT_NE(Campo(Pedidos().back(), "message").find("<xJust>Falha na sequencia de numeracao</xJust>"), std::string::npos);
}

TEST_F(CTeSefaz, RegistryQueryAndItsMatoGrossoForm) {
  auto& cad = cte_.WebServices().ConsultaCadastro;
  cad.UF = "SP";
  cad.SetIE("110042490114");
  cad.SetCNPJ("11222333000181");
  EXPECT_TRUE(cad.IE().empty());
  ASSERT_TRUE(cad.Executar()) << cad.Msg;
  EXPECT_EQ(cad.cStat, 111);
  ASSERT_EQ(cad.RetConsCad.InfCad.size(), 1u);
  EXPECT_EQ(cad.RetConsCad.InfCad[0].xNome, "TRANSPORTADORA TESTE LTDA");
  EXPECT_EQ(Campo(Pedidos().back(), "section"), "SP");
  EXPECT_EQ(cad.EnvelopeSoap.find("Header"), std::string::npos);

  cad.UF = "MT";
  ASSERT_TRUE(cad.Executar()) << cad.Msg;
  EXPECT_NE(cad.EnvelopeSoap.find("\"><nfeDadosMsg><ConsCad"), std::string::npos) << cad.EnvelopeSoap;
  EXPECT_EQ(cad.BodyElement, "cteDadosMsg") << "the body element is put back";
}

// The generic sender posts to the caller's address, whether the endpoint
// table names it or not; without an address nothing is sent.
TEST_F(CTeSefaz, GenericSenderPostsToTheCallersAddress) {
  auto& s = cte_.WebServices().EnvioWebService;
  const std::string acao = "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4/cteStatusServicoCT";
  s.XMLEnvio = "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
               "<cUF>35</cUF><xServ>STATUS</xServ></consStatServCTe>";
  s.SoapActionEnvio = acao;
  for (const std::string secao : {"SP", "RS"}) {  // RS: no section of the table
    s.URLEnvio = mock_->Url("/" + secao) + "/status";
    ASSERT_TRUE(s.Executar()) << s.Msg;
    EXPECT_EQ(s.RetWS.rfind("<cteStatusServicoCTResult", 0), 0u) << s.RetWS;
    EXPECT_NE(s.EnvelopeSoap.find("<cteDadosMsg xmlns=\"" + acao + "\">" + s.XMLEnvio), std::string::npos);
    EXPECT_EQ(Campo(Pedidos().back(), "section"), secao);
    EXPECT_EQ(Campo(Pedidos().back(), "message"), s.XMLEnvio);
  }
  EXPECT_EQ(Pedidos().size(), 2u);
  s.URLEnvio.clear();
  EXPECT_NE(Erro([&] { s.Executar(); }).find("URL não definida para: TCTeEnvioWebService"), std::string::npos);
  EXPECT_EQ(Pedidos().size(), 2u);
}

// A plain SMTP server on loopback and a mail component pointed at it.
struct Correio {
  explicit Correio(const char* pasta) : servidor(Opcoes(pasta)), mail(nullptr, "DIZiRare1") {
    mail.Host = "127.0.0.1";
    mail.Port = std::to_string(servidor.port());
    mail.From = "cte@abc.com.br";
  }
  static net::testing::SmtpTestOptions Opcoes(const char* pasta) {
    net::testing::SmtpTestOptions o;
    o.mode = "plain";
    o.require_tls = false;
    o.out = net::testing::MailOutDir(pasta);
    return o;
  }
  net::testing::SmtpTestServer servidor;
  dfe::TDIZiRareSMTP mail;
};

// A print that writes a CT-e's PDF in its folder under the key's name, as
// the layouts do, and names no file of its own.
class DactePasta : public TFiscCTeDACTEClass {
 public:
  static inline const std::string kPdf = report::testing::MinimalPdf("dacte");
  explicit DactePasta(fs::path pasta) : FPasta(std::move(pasta)) {}
  std::string PathPDF() override { return FPasta.string(); }
  void ImprimirDACTePDF(Conhecimento* c) override { pki_t::WriteFile(FPasta / (c->NumID() + "-cte.pdf"), kPdf); }

 private:
  fs::path FPasta;
};

TEST_F(CTeSefaz, MailCarriesTheCTeThroughTheSmtpServer) {
  Correio correio("cte-mail");
  auto& servidor = correio.servidor;
  auto& mail = correio.mail;
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  c.GerarXML();
  EXPECT_EQ(Erro([&] { c.EnviarEmail("cliente@x.com", "CT-e 456"); }), "Componente DIZiRare não associado");
  cte_.SetMAIL(&mail);
  std::vector<TStatusFiscCTe> estados;
  cte_.OnStatusChange = [&] { estados.push_back(cte_.Status()); };
  c.EnviarEmail("cliente@x.com", "CT-e 456");
  cte_.SetMAIL(nullptr);
  EXPECT_EQ(estados, (std::vector<TStatusFiscCTe>{stCTeEmail, stCTeIdle}));
  const auto msgs = servidor.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["headers"]["Subject"], "CT-e 456");
  ASSERT_EQ(msgs[0]["attachments"].size(), 1u);
  EXPECT_EQ(msgs[0]["attachments"][0]["name"], c.NumID() + "-cte.xml");
  EXPECT_EQ(*crypto::Base64Decode(msgs[0]["attachments"][0]["data"].get<std::string>()), c.XMLOriginal);

  // With a DACTE, its PDF of this CT-e goes along, and is deleted afterwards
  // unless it is to be kept.
  fs::create_directories(docs_);
  DactePasta dacte(docs_);
  cte_.SetDACTE(&dacte);
  cte_.SetMAIL(&mail);
  c.EnviarEmail("cliente@x.com", "CT-e 456", nullptr, true, nullptr, nullptr, nullptr, false);
  cte_.SetMAIL(nullptr);
  cte_.SetDACTE(nullptr);
  const auto depois = servidor.Messages();
  ASSERT_EQ(depois.size(), 2u);
  std::map<std::string, std::string> anexos;
  for (const auto& a : depois[1]["attachments"])
    anexos[a["name"].get<std::string>()] = *crypto::Base64Decode(a["data"].get<std::string>());
  EXPECT_EQ(anexos[c.NumID() + "-cte.pdf"], DactePasta::kPdf);
  EXPECT_EQ(anexos.size(), 2u);
  EXPECT_FALSE(fs::exists(docs_ / (c.NumID() + "-cte.pdf")));
}

// A print that writes the event's PDF where a layout would.
class DactePdf : public TFiscCTeDACTEClass {
 public:
  static inline const std::string kPdf = report::testing::MinimalPdf("evento");
  explicit DactePdf(fs::path pasta) : FPasta(std::move(pasta)) {}
  void ImprimirEVENTOPDF(Conhecimento*) override {
    ArquivoPDF = (FPasta / "evento.pdf").string();
    pki_t::WriteFile(ArquivoPDF, kPdf);
  }

 private:
  fs::path FPasta;
};

TEST_F(CTeSefaz, EventMailCarriesTheLotXmlAndTheEventPdf) {
  // With no event in the lot there is no request to stream: the list's
  // index error, the stream as it was.
  std::string nada = "antes";
  EXPECT_THROW(cte_.GravarStream(nada), std::out_of_range);
  EXPECT_EQ(nada, "antes");

  auto& e = cte_.EventoCTe().Evento.New().InfEvento;
  e.tpEvento = dfe::tePrestDesacordo;
  e.chCTe = test::kChaveCTe;
  e.CNPJ = "11222333000181";
  e.SetcOrgao(35);
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
  e.nSeqEvento = 1;
  e.detEvento.xOBS = "Mercadoria entregue com avaria total";

  // The stream is emptied and gets the lot, generated when there is none.
  std::string stream = "antes";
  ASSERT_TRUE(cte_.GravarStream(stream));
  EXPECT_EQ(stream, cte_.EventoCTe().XmlEnvio);
  EXPECT_NE(stream.find("<infEvento Id=\"ID610110" + std::string(test::kChaveCTe) + "001\""), std::string::npos)
      << stream;
  cte_.EventoCTe().XmlEnvio = "<eventoCTe/>";
  ASSERT_TRUE(cte_.GravarStream(stream));
  EXPECT_EQ(stream, "<eventoCTe/>");
  cte_.EventoCTe().XmlEnvio.clear();

  Correio correio("cte-event-mail");
  auto& servidor = correio.servidor;
  auto& mail = correio.mail;
  cte_.SetMAIL(&mail);
  EXPECT_EQ(Erro([&] { cte_.EnviarEmailEvento("cliente@x.com", "Evento"); }), "Componente DACTE não associado.");
  EXPECT_TRUE(servidor.Messages().empty());

  fs::create_directories(docs_);
  DactePdf dacte(docs_);
  cte_.SetDACTE(&dacte);
  pki_t::WriteFile(docs_ / "nota.txt", "anexo do cliente");
  TStrings anexos;
  anexos.Add((docs_ / "nota.txt").string());
  cte_.EnviarEmailEvento("cliente@x.com", "Evento", nullptr, nullptr, &anexos);
  cte_.SetMAIL(nullptr);
  cte_.SetDACTE(nullptr);
  EXPECT_EQ(anexos.Count(), 1) << "the caller's list is not changed";
  const auto msgs = servidor.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  std::map<std::string, std::string> recebidos;
  for (const auto& a : msgs[0]["attachments"])
    recebidos[a["name"].get<std::string>()] = *crypto::Base64Decode(a["data"].get<std::string>());
  const std::string xml = "610110" + std::string(test::kChaveCTe) + "001-procEventoCTe.xml";
  ASSERT_EQ(recebidos.size(), 3u);
  EXPECT_EQ(recebidos[xml], cte_.EventoCTe().XmlEnvio);
  EXPECT_EQ(recebidos["evento.pdf"], DactePdf::kPdf);
  EXPECT_EQ(recebidos["nota.txt"], "anexo do cliente");

  // Once sent, the mail still carries the lot's own XML: what the lot
  // writes, not the request the service signed and sent.
  ASSERT_TRUE(cte_.EnviarEvento(1)) << cte_.WebServices().EnvEvento.Msg;
  cte_.SetMAIL(&mail);
  cte_.SetDACTE(&dacte);
  cte_.EnviarEmailEvento("cliente@x.com", "Evento");
  cte_.SetMAIL(nullptr);
  cte_.SetDACTE(nullptr);
  const auto depois = servidor.Messages();
  ASSERT_EQ(depois.size(), 2u);
  std::string lote;
  for (const auto& a : depois[1]["attachments"])
    if (a["name"].get<std::string>() == xml) lote = *crypto::Base64Decode(a["data"].get<std::string>());
  EXPECT_EQ(lote, cte_.EventoCTe().XmlEnvio);
  EXPECT_EQ(lote.find("<Signature"), std::string::npos) << lote;
  EXPECT_EQ(cte_.EventoCTe().Evento.GetItem(0).XML, "");

  // A print that wrote no PDF: the mail is not sent without it.
  struct DacteSemArquivo : TFiscCTeDACTEClass {
    void ImprimirEVENTOPDF(Conhecimento*) override { ArquivoPDF.clear(); }
  } semArquivo;
  cte_.SetMAIL(&mail);
  cte_.SetDACTE(&semArquivo);
  EXPECT_EQ(Erro([&] { cte_.EnviarEmailEvento("cliente@x.com", "Evento"); }), "Add Attachment: File not Exists. ");
  cte_.SetMAIL(nullptr);
  cte_.SetDACTE(nullptr);
  EXPECT_EQ(servidor.Messages().size(), 2u);
}

}  // namespace
}  // namespace quinvo::cte
