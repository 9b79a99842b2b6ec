// The CT-e component against the loopback double: the status and its
// contingency authorities, the versions of the endpoint table, the
// reception, the signature and schema checks before sending, the events
// and the distribution.
#include "cte/component/tests/fisc_cte_fixture.h"
#include "dfe/text/date_time_text.h"
#include "platform/base/datetime.h"

namespace quinvo::cte {
namespace {

TEST_F(CTeSefaz, StatusInOperationAndStopped) {
  auto& st = cte_.WebServices().StatusServico;
  ASSERT_TRUE(st.Executar()) << st.Msg;
  EXPECT_EQ(st.cStat, 107);
  EXPECT_EQ(cte_.Status(), stCTeIdle);
  auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(test::Validar(Campo(pedidos[0], "message"), "consStatServCTe_v4.00.xsd"), "");
  EXPECT_EQ(test::Validar(st.RetWS, "retConsStatServCTe_v4.00.xsd"), "");
  EXPECT_NE(Campo(pedidos[0], "soapaction").find("CTeStatusServicoV4/cteStatusServicoCT"), std::string::npos)
      << pedidos[0];

  Cenario("{\"status\": \"108\"}");
  EXPECT_FALSE(st.Executar());
  EXPECT_EQ(st.cStat, 108);
  EXPECT_EQ(st.Msg, "Servico Paralisado Momentaneamente\r\n");

  // An empty answer reads as no status at all.
  Cenario("{\"status\": \"vazio\"}");
  EXPECT_FALSE(st.Executar());
  EXPECT_EQ(st.cStat, 0);
  EXPECT_EQ(st.RetWS, "");
}

// The distribution's parsed answer exists on a fresh component, and an
// empty answer is reported with the distribution's own text.
TEST_F(CTeSefaz, TheDistributionAnswerExistsFromTheStartAndAMissingOneHasItsOwnText) {
  ASSERT_NE(cte_.WebServices().DistribuicaoDFe.retDistDFeInt, nullptr);
  EXPECT_TRUE(cte_.WebServices().DistribuicaoDFe.retDistDFeInt->docZip.empty());
  Cenario("{\"distribuicao\": \"vazio\"}");
  try {
    cte_.DistribuicaoDFePorUltNSU(35, "11222333000181", "0");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente."),
              std::string::npos)
        << e.what();
  }
}

TEST_F(CTeSefaz, ContingencyFormsLookServicesUpUnderTheirAuthority) {
  const struct {
    dfe::TFiscTipoEmissao forma;
    const char* uf;
    const char* secao;
  } casos[] = {
      {dfe::teNormal, "SP", "SP"},    {dfe::teContingencia, "MG", "MG"}, {dfe::teSVCAN, "SP", "SVC-AN"},
      {dfe::teSVCRS, "MG", "SVC-RS"}, {dfe::teSVCSP, "RS", "SVC-SP"},    {dfe::teDPEC, "SP", "SVC-RS"},
      {dfe::teDPEC, "PE", "SVC-RS"},  {dfe::teDPEC, "MS", "SVC-RS"},     {dfe::teDPEC, "MT", "SVC-RS"},
      {dfe::teDPEC, "MG", "SVC-SP"},  {dfe::teDPEC, "PB", "SVC-SP"},     {dfe::teDPEC, "RS", "SVC-SP"},
      {dfe::teDPEC, "RO", "SVC-SP"},  {dfe::teDPEC, "DF", "SVC-SP"},
  };
  auto& ws = cte_.Configuracoes().WebServices();
  for (const auto& k : casos) {
    ws.SetUF(k.uf);
    cte_.Configuracoes().Geral().FormaEmissao = k.forma;
    EXPECT_EQ(cte_.UFDoServico(), k.secao) << k.uf << " form " << static_cast<int>(k.forma);
  }
  // The status service asks the authority of the form in use.
  ws.SetUF("SP");
  const std::pair<dfe::TFiscTipoEmissao, const char*> chamadas[] = {
      {dfe::teSVCAN, "SVC-AN"}, {dfe::teDPEC, "SVC-RS"}, {dfe::teNormal, "SP"}};
  for (const auto& [forma, secao] : chamadas) {
    cte_.Configuracoes().Geral().FormaEmissao = forma;
    ASSERT_TRUE(cte_.WebServices().StatusServico.Executar()) << secao << ": " << cte_.WebServices().StatusServico.Msg;
    EXPECT_EQ(Campo(Pedidos().back(), "section"), secao);
  }
}

TEST_F(CTeSefaz, VersionsAndTheConsultationPageComeFromTheEndpointTable) {
  EXPECT_EQ(cte_.LerVersaoDeParams(LayCTeStatusServico), "4.00");
  cte_.Configuracoes().Geral().VersaoDF = ve300;
  EXPECT_EQ(cte_.LerVersaoDeParams(LayCTeInutilizacao), "3.00");
  EXPECT_EQ(cte_.LerVersaoDeParams(LayCTeRetRecepcao), "3.00");
  // The page is found by the state's code whatever the version asked.
  EXPECT_EQ(cte_.GetURLConsulta(35, dfe::taHomologacao, 4.0), "https://sp.test/cte/consulta");
  EXPECT_EQ(cte_.GetURLConsulta(35, dfe::taHomologacao, 0), "https://sp.test/cte/consulta");
  const std::string erro = Erro([&] { cte_.GetURLConsulta(31, dfe::taHomologacao, 4.0); });
  EXPECT_NE(erro.find("\"URL-ConsultaCTe\" não encontrada na sessão \"CTe_MG_H\""), std::string::npos) << erro;
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(CTeSefaz, VersionFourSendsOneCompressedCTeAndFilesTheProcessedForm) {
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  ASSERT_TRUE(cte_.Enviar("1", false, false)) << cte_.WebServices().Enviar.Msg;  // asked for a batch
  auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(Campo(pedidos[0], "soapaction").find("CTeRecepcaoSincV4/cteRecepcao"), std::string::npos);
  // After the answer XMLOriginal and XMLAssinado hold the processed form:
  // what was sent is its signed CTe element.
  const auto ini = c.XMLAssinado().find("<CTe"), fim = c.XMLAssinado().find("</CTe>") + 6;
  EXPECT_EQ(Campo(pedidos[0], "unpacked"), c.XMLAssinado().substr(ini, fim - ini));
  EXPECT_EQ(c.XMLAssinado(), c.XMLOriginal);
  EXPECT_EQ(test::Validar(cte_.WebServices().Enviar.RetWS, "retCTe_v4.00.xsd"), "");
  EXPECT_EQ(c.CTe().procCTe.cStat, 100);
  EXPECT_FALSE(c.CTe().procCTe.nProt.empty());
  EXPECT_TRUE(c.Confirmado());
  EXPECT_EQ(test::Validar(c.XMLOriginal, "procCTe_v4.00.xsd"), "");
  // The processed form validates by its CTe element.
  EXPECT_TRUE(c.Validar()) << c.ErroValidacao;
  const fs::path arquivo = fs::path(cte_.Configuracoes().Arquivos().GetPathCTe({}, "", "", 57)) / (c.NumID() + "-cte.xml");
  EXPECT_TRUE(fs::exists(arquivo)) << arquivo;
  test::Guardar(c.NumID() + "-procCTe.xml", c.XMLOriginal);
}

// The CT-e OS is answered with retCTeOS: authorised it becomes a cteOSProc
// and its reception log names the key; rejected it keeps its XML.
TEST_F(CTeSefaz, TheCTeOSReceptionReadsItsOwnAnswer) {
  cte_.Configuracoes().Geral().SetModeloDF(moCTeOS);
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTeOS(c.CTe());
  ASSERT_TRUE(cte_.Enviar("1")) << cte_.WebServices().Enviar.Msg;
  auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(Campo(pedidos[0], "soapaction").find("CTeRecepcaoOSV4/cteRecepcaoOS"), std::string::npos);
  EXPECT_EQ(c.CTe().procCTe.cStat, 100);
  EXPECT_EQ(c.XMLOriginal.find("<cteOSProc"), c.XMLOriginal.find("?>") + 2) << c.XMLOriginal.substr(0, 120);
  EXPECT_EQ(test::Validar(c.XMLOriginal, "procCTeOS_v4.00.xsd"), "");
  bool logado = false;
  // The CT-e OS logs the answer's own status, not its protocol's.
  for (const auto& l : log_)
    logado = logado || (l.find("chCTe: ") != std::string::npos &&
                        l.find("Status Código: 104 \r\nStatus Descrição: Lote processado \r\n") != std::string::npos);
  EXPECT_TRUE(logado);

  Cenario("{\"recepcao\": \"204\"}");
  cte_.Conhecimentos().Clear();
  Conhecimento& r = cte_.Conhecimentos().Add();
  test::FillCTeOS(r.CTe());
  r.CTe().ide.nCT = 77;
  EXPECT_THROW(cte_.Enviar("2"), std::exception);
  EXPECT_EQ(cte_.WebServices().Enviar.cStat, 204);
  EXPECT_EQ(r.CTe().procCTe.cStat, 0);
  EXPECT_EQ(r.XMLOriginal.find("cteOSProc"), std::string::npos);
}

// An authorised GTV-e is kept in the processed form its published schema
// names (GTVeProc): the text validates, and the file written read again
// carries its protocol.
TEST_F(CTeSefaz, AnAuthorisedGTVeKeepsItsProtocolInItsFile) {
  cte_.Configuracoes().Geral().SetModeloDF(moGTVe);
  cte_.Configuracoes().Arquivos().Salvar = true;
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillGTVe(c.CTe());
  ASSERT_TRUE(cte_.Enviar("1")) << cte_.WebServices().Enviar.Msg;
  auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(Campo(pedidos[0], "soapaction").find("CTeRecepcaoGTVeV4/cteRecepcaoGTVe"), std::string::npos);
  ASSERT_EQ(c.CTe().procCTe.cStat, 100);
  EXPECT_EQ(c.XMLOriginal.find("<GTVeProc"), c.XMLOriginal.find("?>") + 2) << c.XMLOriginal.substr(0, 120);
  EXPECT_EQ(test::Validar(c.XMLOriginal, "procGTVe_v4.00.xsd"), "");
  ASSERT_FALSE(c.NomeArq.empty());
  TFiscCTe leitor;
  leitor.Configuracoes().Geral().SetModeloDF(moGTVe);
  ASSERT_TRUE(leitor.Conhecimentos().LoadFromFile(c.NomeArq));
  const Conhecimento& lido = leitor.Conhecimentos().Items(0);
  EXPECT_EQ(lido.CTe().procCTe.nProt, c.CTe().procCTe.nProt);
  EXPECT_TRUE(lido.Confirmado());
}

// The signature of a signed CT-e verifies; a changed signed text does not,
// and the list reports each failure; an empty list has nothing to verify.
TEST_F(CTeSefaz, SignatureChecksOfTheList) {
  std::string erros;
  EXPECT_FALSE(cte_.Conhecimentos().VerificarAssinatura(erros));
  EXPECT_EQ(erros, "Nenhum CTe carregado");
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  c.Assinar();
  EXPECT_TRUE(c.VerificarAssinatura()) << c.ErroValidacao;
  EXPECT_TRUE(cte_.Conhecimentos().VerificarAssinatura(erros)) << erros;
  const auto p = c.XMLAssinado().find("<vTPrest>1500.00</vTPrest>");
  ASSERT_NE(p, std::string::npos);
  std::string alterado = c.XMLAssinado();
  alterado.replace(p, 26, "<vTPrest>1.00</vTPrest>");
  // The changed value also fails the schema check of the document.
  alterado.replace(alterado.find("<vTPrest>1.00</vTPrest>"), 23, "<vTPrest>x</vTPrest>");
  c.SetXMLAssinado(alterado);
  cte_.Configuracoes().Geral().ExibirErroSchema = false;
  const std::string curta = Erro([&] { c.Validar(); });
  EXPECT_EQ(curta, "Falha na validação dos dados do Conhecimento: " + std::to_string(c.CTe().ide.nCT) + "\r\n" + c.Alertas);
  EXPECT_EQ(c.ErroValidacaoCompleto.rfind(c.ErroValidacao + "\r\n", 0), 0u);
  EXPECT_GT(c.ErroValidacaoCompleto.size(), c.ErroValidacao.size() + 2);
  cte_.Configuracoes().Geral().ExibirErroSchema = true;
  EXPECT_EQ(Erro([&] { c.Validar(); }), c.ErroValidacaoCompleto);
  EXPECT_FALSE(cte_.Conhecimentos().VerificarAssinatura(erros));
  EXPECT_EQ(erros.rfind("Falha na validação da assinatura do Conhecimento: " + std::to_string(c.CTe().ide.nCT) + "\r\n", 0),
            0u)
      << erros;
}

// Validating does not sign: an unsigned CT-e is checked as generated (and
// fails for its missing signature); a text without its document element
// names the element it lacks.
TEST_F(CTeSefaz, ValidationTakesTheTextAsItIs) {
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  c.GerarXML();
  cte_.Configuracoes().Geral().ExibirErroSchema = true;
  EXPECT_EQ(Erro([&] { c.Validar(); }).rfind("Falha na validação dos dados do Conhecimento: ", 0), 0u);
  EXPECT_EQ(c.XMLOriginal.find("<Signature"), std::string::npos);
  // Read, the signed text signs the item first.
  EXPECT_NE(c.XMLAssinado().find("<Signature"), std::string::npos);
  EXPECT_EQ(c.XMLOriginal, c.XMLAssinado());
  EXPECT_TRUE(c.Validar()) << c.ErroValidacao;
  EXPECT_NE(c.ErroValidacaoCompleto.find("Signature"), std::string::npos) << c.ErroValidacaoCompleto;
  c.SetXMLAssinado("");
  c.XMLOriginal = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><outro/>";
  Erro([&] { c.Validar(); });
  EXPECT_EQ(c.ErroValidacaoCompleto, c.ErroValidacao + "\r\nCTe não encontrada no XML");
}

// The document element is looked for before anything is validated; the
// modal group is checked whatever modal it holds; the schemas are those of
// the document's own layout version, not the settings'; a later validation
// that passes leaves the last failure's texts.
TEST_F(CTeSefaz, ValidationOrderModalAndSchemaVersion) {
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  c.Assinar();
  const std::string assinado = c.XMLAssinado();
  cte_.Configuracoes().Geral().ExibirErroSchema = true;

  c.SetXMLAssinado("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc><CTeX><infModal versaoModal=\"4.00\"><rodo>"
                  "<RNTRC>x</RNTRC></rodo></infModal></CTeX></cteProc>");
  EXPECT_EQ(Erro([&] { c.Validar(); }),
            "Falha na validação dos dados do Conhecimento: " + std::to_string(c.CTe().ide.nCT) + "\r\n" + c.Alertas +
                "\r\nCTe não encontrada no XML");

  // A modal element no modal schema knows is still checked: against the
  // schema of no modal, which the folder lacks.
  std::string outro = assinado;
  outro.replace(outro.find("<rodo>"), 6, "<rodoX>");
  outro.replace(outro.find("</rodo>"), 7, "</rodoX>");
  c.SetXMLAssinado(outro);
  EXPECT_EQ(Erro([&] { c.Validar(); }),
            "Arquivo \r\n" + cte_.Configuracoes().Arquivos().PathSchemas() + "Erro_v4.00.xsd\r\nNão encontrado");
  // A modal group its schema refuses.
  outro = assinado;
  outro.replace(outro.find("<RNTRC>"), 7, "<RNTRCX>");
  outro.replace(outro.find("</RNTRC>"), 8, "</RNTRCX>");
  c.SetXMLAssinado(outro);
  EXPECT_EQ(Erro([&] { c.Validar(); }).rfind("Falha na validação do Modal do Conhecimento: ", 0), 0u);

  // Settings moved to layout 3.00: a 4.00 document still validates against
  // the 4.00 schemas, and the failure's texts stay.
  cte_.Configuracoes().Geral().VersaoDF = ve300;
  c.SetXMLAssinado(assinado);
  EXPECT_TRUE(c.Validar());
  EXPECT_NE(c.ErroValidacaoCompleto.find("Falha na validação do Modal do Conhecimento: "), std::string::npos);
}

// A refusal is logged and raised; when the log handler marks it handled the
// call goes on with what it has: the synchronous sending sends the first
// CT-e, an oversized message goes out. Only an empty list, which has no
// document to send, stops the reception.
TEST_F(CTeSefaz, HandledRefusalsLetTheCallGoOn) {
  for (int i = 0; i < 2; ++i) test::FillCTe(cte_.Conhecimentos().Add().CTe());
  EXPECT_EQ(Erro([&] { cte_.Enviar("1"); }),
            "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: 2");
  EXPECT_TRUE(Pedidos().empty());
  marcarTratado_ = true;
  EXPECT_TRUE(cte_.Enviar("1")) << cte_.WebServices().Enviar.Msg;
  EXPECT_EQ(Pedidos().size(), 1u);
  EXPECT_TRUE(cte_.Conhecimentos().Items(0).Confirmado());
  EXPECT_FALSE(cte_.Conhecimentos().Items(1).Confirmado());
  std::size_t recusas = 0;
  for (const auto& l : log_) recusas += l.find("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e)") != std::string::npos;
  EXPECT_EQ(recusas, 3u) << "the raised one, then the component's and the reception's";

  // The reception has no refusal of its own for an empty list: asking for
  // its first item raises the list's index error, handled or not.
  cte_.Conhecimentos().Clear();
  const std::size_t antes = Pedidos().size();
  const std::size_t linhas = log_.size();
  EXPECT_THROW(cte_.WebServices().Enviar.Executar(), std::out_of_range);
  EXPECT_EQ(Pedidos().size(), antes);
  EXPECT_EQ(cte_.Status(), stCTeIdle);
  for (std::size_t i = linhas; i < log_.size(); ++i) EXPECT_EQ(log_[i].find("ERRO:"), std::string::npos) << log_[i];

  marcarTratado_ = false;
  Conhecimento& grande = cte_.Conhecimentos().Add();
  test::FillCTe(grande.CTe());
  std::mt19937 gerador(7);
  std::string ruido;
  for (int i = 0; i < 900000; ++i) ruido += static_cast<char>('a' + gerador() % 26);
  grande.SetXMLAssinado("<CTe>" + ruido + "</CTe>");
  const std::string erro = Erro([&] { cte_.WebServices().Enviar.Executar(); });
  EXPECT_EQ(erro.rfind("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ", 0), 0u) << erro;
  EXPECT_EQ(Pedidos().size(), antes);
  marcarTratado_ = true;
  cte_.WebServices().Enviar.Executar();
  EXPECT_EQ(Pedidos().size(), antes + 1);

  // The limit counts characters, as the authority does: a 3.00 batch, which
  // goes uncompressed, of 300,000 accented letters (600,000 bytes) is not
  // refused for its size.
  marcarTratado_ = false;
  cte_.Configuracoes().Geral().VersaoDF = ve300;
  cte_.Conhecimentos().Clear();
  Conhecimento& acentos = cte_.Conhecimentos().Add();
  test::FillCTe(acentos.CTe());
  std::string letras;
  for (int i = 0; i < 300000; ++i) letras += "\u00e7";
  acentos.SetXMLAssinado("<CTe>" + letras + "</CTe>");
  cte_.WebServices().Enviar.Sincrono = false;
  const std::string sem_recusa = Erro([&] { cte_.WebServices().Enviar.Executar(); });
  EXPECT_EQ(sem_recusa.find("500 Kbytes"), std::string::npos) << sem_recusa.substr(0, 200);
  EXPECT_EQ(Pedidos().size(), antes + 2);
}

// The reception's layout and service come from the settings' model; only
// the endpoint section is the first listed CT-e's. The batch goes on as
// given.
TEST_F(CTeSefaz, ReceptionTakesTheSettingsModelAndTheListsSection) {
  Conhecimento& os = cte_.Conhecimentos().Add();
  test::FillCTeOS(os.CTe());
  const std::string erro = Erro([&] { cte_.WebServices().Enviar.Executar(); });
  EXPECT_NE(erro.find("\"CTeRecepcaoSinc\""), std::string::npos) << erro;
  EXPECT_NE(erro.find("\"CTeOS_SP_H\""), std::string::npos) << erro;
  EXPECT_TRUE(Pedidos().empty());

  cte_.Conhecimentos().Clear();
  test::FillCTe(cte_.Conhecimentos().Add().CTe());
  ASSERT_TRUE(cte_.Enviar(" 7 ")) << cte_.WebServices().Enviar.Msg;
  EXPECT_EQ(cte_.WebServices().Enviar.Lote, " 7 ");
}

// A CT-e loaded from its processed file is sent as its document alone: the
// CTe element as it stands in the file, without the envelope and protocol,
// synchronously and in a batch.
TEST_F(CTeSefaz, ReceptionSendsTheDocumentOfAProcessedCTe) {
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  ASSERT_TRUE(cte_.Enviar("1"));
  const std::string processado = c.XMLOriginal;
  ASSERT_NE(processado.find("<cteProc"), std::string::npos) << processado.substr(0, 80);
  const std::size_t a = processado.find("<CTe "), b = processado.find("</CTe>");
  ASSERT_NE(b, std::string::npos);
  const std::string documento = processado.substr(a, b + 6 - a);

  auto& lista = cte_.Conhecimentos();
  lista.Clear();
  ASSERT_TRUE(lista.LoadFromString(processado));
  ASSERT_NE(lista.Items(0).XMLAssinado().find("<protCTe"), std::string::npos);
  auto& recepcao = cte_.WebServices().Enviar;
  recepcao.Clear();
  recepcao.Executar();
  const std::string sincrono = Campo(Pedidos().back(), "unpacked");
  EXPECT_EQ(sincrono, documento);
  EXPECT_EQ(test::Validar(sincrono, "cte_v4.00.xsd"), "") << sincrono.substr(0, 200);
  EXPECT_EQ(test::VerificarComXmlsec(sincrono, "infCte"), "");

  cte_.Configuracoes().Geral().VersaoDF = ve300;
  lista.Clear();
  ASSERT_TRUE(lista.LoadFromString(processado));
  lista.Items(0).CTe().infCTe.versao = 3.0;  // the batch's endpoint is a 3.00 one
  recepcao.Clear();
  recepcao.Lote = "8";
  recepcao.Sincrono = false;
  recepcao.Executar();
  EXPECT_EQ(Campo(Pedidos().back(), "service"), "lote");
  EXPECT_EQ(Campo(Pedidos().back(), "message"),
            "<enviCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><idLote>8</idLote>" + documento +
                "</enviCTe>");
}

TEST_F(CTeSefaz, ADifferingDigestIsRefused) {
  Cenario("{\"digest\": \"errado\"}");
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  const std::string erro = Erro([&] { cte_.Enviar("1"); });
  EXPECT_EQ(erro, "DigestValue do documento " + c.NumID() + " não confere.");
  EXPECT_EQ(c.CTe().procCTe.nProt, "");
}

TEST_F(CTeSefaz, EveryEventGoesInACallOfItsOwn) {
  cte_.Configuracoes().Arquivos().SalvarEvento = true;
  cte_.Configuracoes().Arquivos().PathEvento = (docs_ / "eventos").string();
  // The event folder is dated by the day of filing, not by the event's.
  cte_.Configuracoes().Arquivos().SetSepararPorMes(true);
  for (int seq = 1; seq <= 2; ++seq) {
    auto& e = cte_.EventoCTe().Evento.New().InfEvento;
    e.tpEvento = dfe::tePrestDesacordo;
    e.chCTe = test::kChaveCTe;
    e.CNPJ = "11222333000181";
    e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
    e.nSeqEvento = seq;
    e.detEvento.xOBS = "Mercadoria entregue com avaria total";
  }
  ASSERT_TRUE(cte_.EnviarEvento(1)) << cte_.WebServices().EnvEvento.Msg;
  auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const std::string msg = Campo(pedidos[i], "message");
    EXPECT_EQ(test::Validar(msg, "eventoCTe_v4.00.xsd"), "") << msg;
    EXPECT_NE(msg.find("<nSeqEvento>" + std::to_string(i + 1) + "</nSeqEvento>"), std::string::npos);
    EXPECT_EQ(test::VerificarComXmlsec(msg, "infEvento"), "");
    const auto& item = cte_.EventoCTe().Evento.GetItem(static_cast<int>(i));
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    // The registered event's processed document: kept, valid and filed
    // under the event code, the key and the sequence.
    EXPECT_EQ(test::Validar(item.RetInfEvento.XML, "procEventoCTe_v4.00.xsd"), "") << item.RetInfEvento.XML;
    EXPECT_EQ(fs::path(item.RetInfEvento.NomeArquivo).filename().string(),
              "610110" + std::string(test::kChaveCTe) + "00" + std::to_string(i + 1) + "-procEventoCTe.xml");
    EXPECT_TRUE(fs::exists(item.RetInfEvento.NomeArquivo));
    EXPECT_EQ(fs::path(item.RetInfEvento.NomeArquivo).parent_path().filename().string(),
              dfe::texto::FormatarDataHora(NowLocal(), "yyyymm"));
    EXPECT_EQ(item.XML, "") << "the caller's event gets only its Id and its answer";
  }
  EXPECT_EQ(test::Validar(cte_.WebServices().EnvEvento.RetWS, "retEventoCTe_v4.00.xsd"), "");
  test::Guardar(std::string(test::kChaveCTe) + "-ped-desacordo.xml", Campo(pedidos[0], "message"));

  // The contingency declaration goes to the national environment.
  cte_.EventoCTe().Evento.Clear();
  auto& epec = cte_.EventoCTe().Evento.New().InfEvento;
  epec.tpEvento = dfe::teEPEC;
  epec.chCTe = test::kChaveCTe;
  epec.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
  epec.nSeqEvento = 1;
  auto& d = epec.detEvento;
  d.xJust = "Falha de comunicacao com a SEFAZ autorizadora";
  d.vTPrest = 1500;
  d.vCarga = 25000;
  d.UF = "SP";
  d.CNPJCPF = "11222333000181";
  d.UFIni = "SP";
  d.UFFim = "RJ";
  d.dhEmi = dfe::EncodeDateTime(2026, 3, 10, 10, 20, 30);
  ASSERT_TRUE(cte_.EnviarEvento(2)) << cte_.WebServices().EnvEvento.Msg;
  EXPECT_EQ(Campo(Pedidos().back(), "section"), "AN");
  // Its address is looked up under the state part like any event's: a
  // contingency form's section (which this table lacks).
  cte_.Configuracoes().Geral().FormaEmissao = dfe::teSVCSP;
  EXPECT_NE(Erro([&] { cte_.EnviarEvento(2); }).find("\"CTe_SVC-SP_H\""), std::string::npos);
  cte_.Configuracoes().Geral().FormaEmissao = dfe::teNormal;

  while (cte_.EventoCTe().Evento.Count() < 21) cte_.EventoCTe().Evento.New();
  EXPECT_EQ(Erro([&] { cte_.EnviarEvento(1); }),
            "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
}

// An empty lot is never a registered one: the call still starts, clears the
// last answer and stops at the list's index error, also when the log
// handler marks the component's refusal handled. The answer's log keeps a
// reason of the schema's full length.
TEST_F(CTeSefaz, AnEmptyEventLotIsNoSuccessAndTheLogKeepsTheWholeReason) {
  std::string motivo;
  for (int i = 0; i < 255; ++i) motivo += "\u00e3";
  Cenario("{\"evento_motivo\": \"" + motivo + "\"}");
  auto& e = cte_.EventoCTe().Evento.New().InfEvento;
  e.tpEvento = dfe::tePrestDesacordo;
  e.chCTe = test::kChaveCTe;
  e.CNPJ = "11222333000181";
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
  e.detEvento.xOBS = "Mercadoria entregue com avaria total";
  ASSERT_TRUE(cte_.EnviarEvento(1)) << cte_.WebServices().EnvEvento.Msg;
  auto& ev = cte_.WebServices().EnvEvento;
  EXPECT_EQ(ev.cStat, 135);
  bool logado = false;
  for (const auto& l : log_)
    logado = logado || (l.find("Status Descrição: " + motivo + " \r\nRecebimento: ") != std::string::npos &&
                        l.rfind("Versão Layout: ", 0) == 0);
  EXPECT_TRUE(logado) << "the reason of 255 characters is logged whole";

  cte_.EventoCTe().Evento.Clear();
  const size_t antes = Pedidos().size();
  EXPECT_EQ(Erro([&] { cte_.EnviarEvento(2); }), "ERRO: Nenhum Evento adicionado ao Lote");
  marcarTratado_ = true;
  EXPECT_THROW(cte_.EnviarEvento(2), std::out_of_range);
  EXPECT_EQ(Pedidos().size(), antes) << "nothing reaches the authority";
  EXPECT_EQ(ev.cStat, 0) << "the previous lot's answer is not this one's";
  EXPECT_TRUE(ev.EventoRetorno.retEvento.Empty());
  EXPECT_EQ(cte_.Status(), stCTeIdle);
}

// The event's envelope has no header and names its batch in the request
// files; Mato Grosso's takes the "soap" prefix.
TEST_F(CTeSefaz, EventEnvelopeAndRequestFiles) {
  auto& cfg = cte_.Configuracoes();
  cfg.Geral().Salvar = true;
  cfg.WebServices().Salvar = true;
  // The processed event reads its version under the settings' state.
  const fs::path ini = docs_ / "servicos-mt.ini";
  fs::create_directories(docs_);
  // The key goes under the file's own Mato Grosso section: the lines under a
  // section header written again are not read.
  std::string servicos = LerArquivo((*dir_ / "servicos.ini").string());
  const std::string mt = "[CTe_MT_H]\n";
  const size_t secao = servicos.find(mt);
  ASSERT_NE(secao, std::string::npos);
  servicos.insert(secao + mt.size(), "RecepcaoEvento_4.00=" + mock_->Url("/SP") + "/evento\n");
  pki_t::WriteFile(ini, servicos);
  cfg.Arquivos().SetIniServicos(ini.string());
  for (const char* uf : {"SP", "MT"}) {
    SCOPED_TRACE(uf);
    cfg.WebServices().SetUF(uf);
    cte_.EventoCTe().Evento.Clear();
    auto& e = cte_.EventoCTe().Evento.New().InfEvento;
    e.tpEvento = dfe::tePrestDesacordo;
    e.chCTe = test::kChaveCTe;
    e.CNPJ = "11222333000181";
    e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
    e.detEvento.xOBS = "Mercadoria entregue com avaria total";
    ASSERT_TRUE(cte_.EnviarEvento(7)) << cte_.WebServices().EnvEvento.Msg;
    const std::string p = std::string(uf) == "MT" ? "soap" : "soap12";
    const std::string& env = cte_.WebServices().EnvEvento.EnvelopeSoap;
    EXPECT_EQ(env.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + p + ":Envelope ", 0), 0u) << env;
    EXPECT_NE(env.find("xmlns:" + p + "=\"http://www.w3.org/2003/05/soap-envelope\"><" + p + ":Body><cteDadosMsg"),
              std::string::npos)
        << env;
    EXPECT_EQ(env.find("Header"), std::string::npos);
  }
  bool pedido = false;
  for (const auto& f : fs::recursive_directory_iterator(docs_))
    pedido = pedido || f.path().filename() == "7-ped-eve.xml";
  EXPECT_TRUE(pedido);
}

TEST_F(CTeSefaz, AnEventDetailAgainstItsOwnSchemaStopsBeforeSending) {
  const size_t antes = Pedidos().size();
  auto& e = cte_.EventoCTe().Evento.New().InfEvento;
  e.tpEvento = dfe::tePrestDesacordo;
  e.chCTe = test::kChaveCTe;
  e.CNPJ = "11222333000181";
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
  e.nSeqEvento = 1;
  // The message schema takes any detail; the group's own (at least 15
  // characters of observation) does not.
  e.detEvento.xOBS = "Avaria";
  const std::string erro = Erro([&] { cte_.EnviarEvento(1); });
  EXPECT_EQ(erro.rfind("Falha na validação dos dados do Evento: ", 0), 0u) << erro;
  EXPECT_NE(erro.find("xObs"), std::string::npos) << erro;
  EXPECT_EQ(cte_.WebServices().EnvEvento.Msg, erro.substr(std::string("Falha na validação dos dados do Evento: ").size()));
  EXPECT_EQ(Pedidos().size(), antes) << "nothing reaches the authority";

  e.detEvento.xOBS = "Mercadoria entregue com avaria total";
  ASSERT_TRUE(cte_.EnviarEvento(1)) << cte_.WebServices().EnvEvento.Msg;
  EXPECT_EQ(Pedidos().size(), antes + 1);
}

TEST_F(CTeSefaz, DistributionAsksByNsuAndFilesOnlySafeNames) {
  TCTe c;
  test::FillCTe(c);
  c.procCTe.nProt = "135260000012345";
  c.procCTe.cStat = 100;
  c.procCTe.xMotivo = "Autorizado o uso do CT-e";
  c.procCTe.dhRecbto = dfe::EncodeDateTime(2026, 3, 10, 10, 21, 5);
  TCTeXmlWriter w(c);
  w.GerarXml();
  c.procCTe.chDFe = w.ChaveCTe();
  w.GerarXml();
  pki_t::WriteFile(*dir_ / "answers" / "proc.xml", w.Xml());
  Cenario("{\"distribuicao\": [{\"schema\": \"procCTe_v4.00.xsd\", \"file\": \"proc.xml\"}]}");
  cte_.Configuracoes().Arquivos().DownloadDFe.PathDownload = (docs_ / "down").string();
  ASSERT_TRUE(cte_.DistribuicaoDFePorUltNSU(35, "11.222.333/0001-81", "0")) << cte_.WebServices().DistribuicaoDFe.Msg;
  auto& d = cte_.WebServices().DistribuicaoDFe;
  auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string msg = Campo(pedidos[0], "message");
  const std::string dist = msg.substr(msg.find("<distDFeInt"), msg.find("</cteDadosMsg>") - msg.find("<distDFeInt"));
  EXPECT_EQ(test::Validar(dist, "../../cte_dist_dfe/v1_0/distDFeInt_v1.00.xsd"), "") << msg;
  EXPECT_EQ(test::Validar(d.RetWS, "../../cte_dist_dfe/v1_0/retDistDFeInt_v1.00.xsd"), "");
  ASSERT_EQ(d.ListaArqs.size(), 1u);
  EXPECT_EQ(d.ListaArqs[0], w.ChaveCTe() + "-cte.xml");
  // The service keeps the name; the document, where it was written.
  EXPECT_EQ(d.NomeArq, w.ChaveCTe() + "-cte.xml");
  ASSERT_EQ(d.retDistDFeInt->docZip.Count(), 1);
  const std::string gravado = d.retDistDFeInt->docZip[0].NomeArq;
  EXPECT_TRUE(fs::exists(gravado)) << gravado;
  // The call's log holds the answer's status and NSU range.
  bool logado = false;
  for (const auto& l : log_)
    logado = logado || (l.find("Status Código: 138 \r\n") != std::string::npos &&
                        l.find("Último NSU: 000000000000001 \r\nMáximo NSU: 000000000000001 \r\n") != std::string::npos);
  EXPECT_TRUE(logado);

  ASSERT_TRUE(cte_.DistribuicaoDFePorNSU(35, "11222333000181", "1"));
  EXPECT_NE(Campo(Pedidos().back(), "message").find("<consNSU><NSU>000000000000001</NSU></consNSU>"),
            std::string::npos);
  // The party asked for is kept reduced to its letters and digits.
  ASSERT_TRUE(cte_.DistribuicaoDFePorNSU(35, " 11.222.333/0001-81 ", "1"));
  EXPECT_EQ(d.CNPJCPF, "11222333000181");

  // The folder's month: the CT-e's issue with EmissaoPathCTe, else now's.
  auto& arquivos = cte_.Configuracoes().Arquivos();
  arquivos.SetSepararPorMes(true);
  const struct {
    bool emissao;
    std::string mes;
  } pastas[] = {{true, dfe::texto::FormatarDataHora(c.ide.dhEmi, "yyyymm")},
                {false, dfe::texto::FormatarDataHora(NowLocal(), "yyyymm")}};
  for (const auto& k : pastas) {
    arquivos.EmissaoPathCTe = k.emissao;
    ASSERT_TRUE(cte_.DistribuicaoDFePorNSU(35, "11222333000181", "1"));
    EXPECT_EQ(fs::path(d.retDistDFeInt->docZip[0].Pasta).filename().string(), k.mes) << k.emissao;
  }
  ASSERT_NE(pastas[0].mes, pastas[1].mes);
  arquivos.SetSepararPorMes(false);

  // Names come only from keys and Ids of the published lengths.
  struct Caso {
    dfe::TSchemaDFe schema;
    const char* chave;
    const char* id;
    const char* nome;
  } casos[] = {
      {dfe::schprocCTe, test::kChaveCTe, "", "35260311222333000181570010000004561000004568-cte.xml"},
      {dfe::schprocCTe, "../../../etc/passwd", "", ""},
      {dfe::schprocCTe, "3526031122233300018157001000000456100000456", "", ""},
      {dfe::schprocEventoCTe, "", "ID11011135260311222333000181570010000004561000004568001",
       "11011135260311222333000181570010000004561000004568001-procEventoCTe.xml"},
      {dfe::schprocEventoCTe, "", "ID110111/../x", ""},
      // An alphanumeric CNPJ's key names its files with its capital letters.
      {dfe::schprocCTe, "352603ABC45678000190570010000001231000000014", "",
       "352603ABC45678000190570010000001231000000014-cte.xml"},
      {dfe::schprocEventoCTe, "", "ID110111352603ABC45678000190570010000001231000000014001",
       "110111352603ABC45678000190570010000001231000000014001-procEventoCTe.xml"},
      {dfe::schprocCTe, "352603abc45678000190570010000001231000000014", "", ""},
      {dfe::schresCTe, test::kChaveCTe, "", ""},
  };
  for (const auto& k : casos) {
    nfe::TdocZipCollectionItem it;
    it.schema = k.schema;
    it.resDFe.chDFe = k.chave;
    it.procEvento.Id = k.id;
    EXPECT_EQ(TDistribuicaoDFe::NomeDocumento(it), k.nome) << k.chave << k.id;
  }
}

TEST_F(CTeSefaz, DistributionByKeyIsRefusedBeforeSending) {
  const struct {
    const char* caso;
    std::function<bool()> chamar;
    const char* erro;
  } casos[] = {
      {"both NSU forms with a key",
       [&] { return cte_.DistribuicaoDFe(35, "11222333000181", "0", "", test::kChaveCTe); },
       "Aguardando a SEFAZ implementar consulta pela chave, já existente para a NF-e."},
      {"by CT-e key", [&] { return cte_.DistribuicaoDFePorChaveCTe(35, "11222333000181", test::kChaveCTe); },
       "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e."},
  };
  for (const auto& k : casos) {
    marcarTratado_ = false;
    EXPECT_EQ(Erro([&] { k.chamar(); }), k.erro) << k.caso;
    marcarTratado_ = true;
    EXPECT_FALSE(k.chamar()) << k.caso;
    EXPECT_EQ(log_.back(), std::string("ERRO: ") + k.erro);
  }
  EXPECT_TRUE(Pedidos().empty());

  // Without a key both numbers go as given.
  marcarTratado_ = false;
  Cenario("{\"distribuicao\": []}");
  cte_.Configuracoes().Arquivos().DownloadDFe.PathDownload = (docs_ / "down").string();
  ASSERT_TRUE(cte_.DistribuicaoDFe(35, "11222333000181", "", "7", "")) << cte_.WebServices().DistribuicaoDFe.Msg;
  const std::string msg = Campo(Pedidos().back(), "message");
  EXPECT_NE(msg.find("<consNSU><NSU>000000000000007</NSU></consNSU>"), std::string::npos) << msg;
  EXPECT_EQ(cte_.WebServices().DistribuicaoDFe.chCTe, "");

  // A caller of the service itself may ask by key; a key of blanks is no
  // key (the last NSU is asked), and a key is sent without its blanks.
  auto& d = cte_.WebServices().DistribuicaoDFe;
  const struct {
    const char* chave;
    std::string esperado;
  } chaves[] = {
      {"   ", "<distNSU><ultNSU>000000000000005</ultNSU></distNSU>"},
      {" 35260311222333000181570010000004561000004568 ",
       "<consChCTe><chCTe>35260311222333000181570010000004561000004568</chCTe></consChCTe>"},
  };
  for (const auto& k : chaves) {
    d.cUFAutor = 35;
    d.CNPJCPF = "11222333000181";
    d.ultNSU = "5";
    d.NSU.clear();
    d.chCTe = k.chave;
    ASSERT_TRUE(d.Executar()) << d.Msg;
    const std::string m = Campo(Pedidos().back(), "message");
    EXPECT_NE(m.find(k.esperado), std::string::npos) << m;
    EXPECT_EQ(m.find("<consChCTe><chCTe> "), std::string::npos) << m;
  }
}

}  // namespace
}  // namespace quinvo::cte
