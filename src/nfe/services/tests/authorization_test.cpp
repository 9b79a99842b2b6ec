// Authorisation, receipt polling, protocol query and crash recovery against
// the loopback SEFAZ.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>

#include "nfe/testing/sefaz_fixture.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfe::test {

class Autorizacao : public SefazBase {};

TEST_F(Autorizacao, BatchLimitsRefusedBeforeSending) {
  struct Caso {
    int docs;
    bool nfce;
    const char* msg;
  } casos[] = {
      {0, false, "ERRO: Nenhuma NF-e adicionada ao Lote"},
      {51, false, "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51"},
  };
  for (const auto& c : casos) {
    nfe_ = NovoComponente();
    for (int i = 0; i < c.docs; ++i) nfe_->NotasFiscais().Add();
    try {
      nfe_->Enviar("1", false, true, false);
      ADD_FAILURE() << c.docs;
    } catch (const dfe::EFiscDFeException& e) {
      EXPECT_EQ(std::string(e.what()), c.msg) << c.docs;
    }
  }
  // Two NFC-e in one batch: refused by the authorisation service itself.
  nfe_ = NovoComponente();
  nfe_->Configuracoes().Geral().SetModeloDF(TModeloDF::moNFCe);
  nfe_->NotasFiscais().Add();
  nfe_->NotasFiscais().Add();
  try {
    nfe_->WebServices().Enviar.Executar();
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_NE(std::string(e.what()).find("(máximo de 1 NFC-e) excedido. Quantidade atual: 2"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(Autorizacao, EnvironmentIssuerWithoutStateRegistrationAndZippedBatch) {
  // A document of another environment than the configured one: refused before sending.
  NovaNota().NFe().Ide.tpAmb = dfe::taProducao;
  try {
    nfe_->Enviar("1", false, true, false);
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                         "(Configuracoes.WebServices.Ambiente)"),
              std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(Pedidos().empty());

  // An issuer without a state registration writes no IE, which the NF-e
  // schema requires of the issuer: the document is refused before anything
  // is sent, the message naming the note.
  nfe_ = NovoComponente();
  NovaNota(2).NFe().Emit.IE.clear();
  try {
    nfe_->Enviar("2", false, true, false);
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Falha na validação dos dados da nota: 2", 0), 0u) << e.what();
  }
  EXPECT_TRUE(Pedidos().empty());
  // Its authorisation goes to the virtual authority's section: the address is
  // chosen before the batch number is checked, and the bad number stops the
  // send there.
  auto& env = nfe_->WebServices().Enviar;
  env.Lote = "";
  env.Sincrono = true;
  try {
    env.Executar();
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_NE(std::string(e.what()).find("Nada foi enviado."), std::string::npos) << e.what();
  }
  EXPECT_EQ(env.URL, sefaz_->Url("/SVRS") + "/autorizacao");
  EXPECT_TRUE(Pedidos().empty());
  // With a state registration the same batch goes to the issuer's own state.
  nfe_->NotasFiscais().Items(0).NFe().Emit.IE = "110042490114";
  EXPECT_THROW(env.Executar(), dfe::EFiscDFeException);
  EXPECT_EQ(env.URL, sefaz_->Url("/SP") + "/autorizacao");

  // Zipped: the action ends in ZIP, the body element is nfeDadosMsgZip, the
  // message is the batch with its declaration, gzip-packed in Base64; the
  // authority reads it as a plain batch and authorises the note.
  nfe_ = NovoComponente();
  NovaNota(3);
  EXPECT_TRUE(nfe_->Enviar("3", false, true, true));
  EXPECT_EQ(nfe_->NotasFiscais().Items(0).NFe().procNFe.cStat, 100);
  const auto& z = nfe_->WebServices().Enviar;
  EXPECT_EQ(z.SoapAction, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLoteZIP");
  EXPECT_NE(Pedidos().back().find("nfeAutorizacaoLoteZIP"), std::string::npos) << Pedidos().back();
  EXPECT_NE(z.EnvelopeSoap.find("<nfeDadosMsgZip"), std::string::npos);
  auto bytes = crypto::Base64Decode(z.DadosMsg);
  ASSERT_TRUE(bytes.has_value());
  const std::string lote = codec::InflateAuto(*bytes, size_t{1} << 20);
  EXPECT_EQ(lote.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><enviNFe ", 0), 0u) << lote.substr(0, 80);
  EXPECT_EQ(ValidateAgainst(lote, SchemaPath("enviNFe_v4.00.xsd")), "");
  // The copy kept of this exchange is that batch, unpacked.
  const auto copias = Copias("-SP-enviNFe.xml");
  ASSERT_FALSE(copias.empty());
  EXPECT_EQ(copias.back(), lote);
}

TEST_F(Autorizacao, EntryPointsRefuseWhatIsMissingAndAKeyedQueryEmptiesTheList) {
  struct Caso {
    const char* nome;
    std::function<void()> chamar;
    const char* msg;
  } casos[] = {
      {"query", [&] { nfe_->Consultar(); }, "ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"},
      {"cancel", [&] { nfe_->Cancelamento("Pedido cancelado pelo cliente", 1); },
       "ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"},
      {"event", [&] { nfe_->EnviarEvento(1); }, "ERRO: Nenhum Evento adicionado ao Lote"},
      {"event print", [&] { nfe_->ImprimirEvento(); }, "Componente DANFE não associado."},
      {"event pdf", [&] { nfe_->ImprimirEventoPDF(); }, "Componente DANFE não associado."},
      {"voiding print", [&] { nfe_->ImprimirInutilizacao(); }, "Componente DANFE não associado."},
      {"voiding pdf", [&] { nfe_->ImprimirInutilizacaoPDF(); }, "Componente DANFE não associado."},
  };
  for (const auto& c : casos) {
    try {
      c.chamar();
      ADD_FAILURE() << c.nome;
    } catch (const dfe::EFiscDFeException& e) {
      EXPECT_EQ(std::string(e.what()), c.msg) << c.nome;
    }
  }
  EXPECT_TRUE(Pedidos().empty());

  // A query by key drops the loaded documents first; the key's document is unknown (217).
  for (int i = 0; i < 3; ++i) NovaNota(100 + i).GerarXML();
  const std::string chave = nfe_->NotasFiscais().Items(0).NumID();
  ASSERT_TRUE(nfe_->Consultar(chave));
  EXPECT_EQ(nfe_->NotasFiscais().Count(), 0);
  EXPECT_EQ(nfe_->WebServices().Consulta.cStat, 217);
  EXPECT_EQ(Pedidos().size(), 1u);
}

TEST_F(Autorizacao, FullBatchIsSentAndAnOversizedOneIsRefusedBeforeSending) {
  auto antes = EsperaConsultaRecibo();
  EsperaConsultaRecibo() = [](unsigned) {};
  Cenario(R"({"autorizacao": "async", "retautorizacao": ["104"]})");
  for (int i = 0; i < 50; ++i) NovaNota(100 + i);
  EXPECT_TRUE(nfe_->Enviar("30", false, false, false));
  EXPECT_EQ(ValidateAgainst(nfe_->WebServices().Enviar.DadosMsg, SchemaPath("enviNFe_v4.00.xsd")), "");
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(nfe_->NotasFiscais().Items(i).Confirmada()) << i;

  // Fifty documents with the longest complementary text pass 500 Kbytes.
  nfe_ = NovoComponente();
  for (int i = 0; i < 50; ++i) NovaNota(200 + i).NFe().InfAdic.infCpl = std::string(5000, 'X');
  size_t pedidos = Pedidos().size();
  try {
    nfe_->Enviar("31", false, false, false);
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_NE(std::string(e.what()).find("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: "),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(Pedidos().size(), pedidos);

  // The limit counts characters: accented texts of more bytes than that pass.
  nfe_ = NovoComponente();
  nfe_->Configuracoes().Geral().RetirarAcentos = false;
  std::string acentos;
  for (int i = 0; i < 5000; ++i) acentos += "Ç";
  for (int i = 0; i < 36; ++i) NovaNota(300 + i).NFe().InfAdic.infCpl = acentos;
  EXPECT_TRUE(nfe_->Enviar("32", false, false, false));
  const std::string& enviado = nfe_->WebServices().Enviar.DadosMsg;
  EXPECT_GT(enviado.size(), 512000u);
  EXPECT_LE(text::Utf8Length(enviado), 512000u);
  EsperaConsultaRecibo() = antes;
}

TEST_F(Autorizacao, SynchronousAuthorisedWritesTheProcessedDocument) {
  Cenario(R"({"autorizacao": "100"})");
  NotaFiscal& n = NovaNota();
  ASSERT_TRUE(nfe_->Enviar("1", false, true, false));
  std::string chave = n.NumID();
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_TRUE(n.Confirmada());
  EXPECT_EQ(n.cStat(), 100);
  EXPECT_FALSE(n.NFe().procNFe.nProt.empty());
  EXPECT_EQ(nfe_->WebServices().Enviar.Protocolo, n.NFe().procNFe.nProt);
  EXPECT_NE(n.XMLOriginal().find("<nfeProc"), std::string::npos);

  // The authorised file: the nfeProc wrapper, valid, with a verifiable signature.
  fs::path arq = n.NomeArq;
  EXPECT_EQ(arq.filename().string(), chave + "-nfe.xml");
  std::string proc = Ler(arq);
  EXPECT_NE(proc.find("<nfeProc"), std::string::npos);
  EXPECT_EQ(ValidateAgainst(proc, SchemaPath("procNFe_v4.00.xsd")), "");
  EXPECT_EQ(VerificarComXmlsec(proc, "infNFe", *dir_ / "ca.pem"), "");

  // What was sent: one enviNFe, valid, signed, with indSinc 1.
  auto ped = Pedidos();
  ASSERT_EQ(ped.size(), 1u);
  EXPECT_NE(ped[0].find("\"section\": \"SP\", \"service\": \"autorizacao\""), std::string::npos);
  const std::string& msg = nfe_->WebServices().Enviar.DadosMsg;
  EXPECT_EQ(ValidateAgainst(msg, SchemaPath("enviNFe_v4.00.xsd")), "");
  EXPECT_NE(msg.find("<idLote>1</idLote><indSinc>1</indSinc>"), std::string::npos);
  EXPECT_EQ(VerificarComXmlsec(msg, "infNFe", *dir_ / "ca.pem"), "");

  // The double kept a copy of the message for other tools, one file per request.
  bool copiado = false;
  for (auto& e : fs::directory_iterator(SaidaTestes() / "sefaz")) {
    const std::string nome = e.path().filename().string();
    if (nome.rfind("Autorizacao-" + std::to_string(::getpid()) + "-", 0) == 0 &&
        nome.find("-SP-enviNFe.xml") != std::string::npos && Ler(e.path()).find(n.NumID()) != std::string::npos) {
      copiado = true;
      EXPECT_EQ(ValidateAgainst(Ler(e.path()), SchemaPath("enviNFe_v4.00.xsd")), "");
    }
  }
  EXPECT_TRUE(copiado);

  // Request and answer files: batch number + "-env-lot" / "-pro-lot", with the envelopes.
  auto ws = Arquivos(docs_ / "ws");
  EXPECT_EQ(ws, (std::vector<std::string>{"1-env-lot-soap.xml", "1-env-lot.xml", "1-pro-lot-soap.xml",
                                           "1-pro-lot.xml"}));
  SemSegredos();

  // The log of a synchronous answer: its protocol's status and the key the
  // answer itself carries (retEnviNFe carries none outside its protocol).
  auto linha = std::find_if(log_.begin(), log_.end(), [](const std::string& l) { return l.find("chNFe: ") != l.npos; });
  ASSERT_NE(linha, log_.end());
  EXPECT_NE(linha->find("Status Código: 100 \r\nStatus Descrição: Autorizado o uso da NF-e \r\nUF: SP \r\n"),
            std::string::npos)
      << *linha;
  EXPECT_NE(linha->find(" \r\nchNFe:  \r\n"), std::string::npos) << *linha;
}

// A signed text that holds no NFe element goes into the batch whole (without
// its declaration), so the authority answers for it; it is never left out.
TEST_F(Autorizacao, SignedTextWithoutTheDocumentIsSentNotLeftOut) {
  NotaFiscal& n = NovaNota();
  n.SetXMLOriginal("<?xml version=\"1.0\" encoding=\"UTF-8\"?><outro><Signature/></outro>");
  ASSERT_EQ(n.XMLAssinado(), n.XMLOriginal());
  auto& env = nfe_->WebServices().Enviar;
  env.Lote = "1";
  env.Sincrono = true;
  try {
    env.Executar();
  } catch (const dfe::EFiscDFeException&) {
  }
  EXPECT_NE(env.DadosMsg.find("<indSinc>1</indSinc><outro><Signature/></outro></enviNFe>"), std::string::npos)
      << env.DadosMsg;
  EXPECT_EQ(Pedidos().size(), 1u);
}

// A synchronous request answered without a protocol logs no protocol status:
// the batch's own status goes to the message only.
TEST_F(Autorizacao, SynchronousAnswerWithoutProtocolLogsNoProtocolStatus) {
  Cenario(R"({"autorizacao": "103-sync"})");
  NovaNota();
  try {
    nfe_->Enviar("1", false, true, false);
  } catch (const dfe::EFiscDFeException&) {
  }
  EXPECT_EQ(nfe_->WebServices().Enviar.cStat, 103);
  auto linha = std::find_if(log_.begin(), log_.end(), [](const std::string& l) { return l.find("chNFe: ") != l.npos; });
  ASSERT_NE(linha, log_.end());
  EXPECT_NE(linha->find("Status Código: 0 \r\nStatus Descrição:  \r\n"), std::string::npos) << *linha;
}

// Validation right after signing checks the signed tree: the same verdict
// and message as the signed text gives (a second validation parses the
// text), and a signed text changed since is checked as it now stands.
TEST_F(Autorizacao, SignedNoteValidatedAsItsSignedText) {
  auto falha = [](NotaFiscal& n) -> std::string {
    try {
      n.Validar();
    } catch (const dfe::EFiscDFeException& e) {
      EXPECT_EQ(std::string(e.what()), n.ErroValidacaoCompleto());
      return e.what();
    }
    return "";
  };
  NotaFiscal& valida = NovaNota(1);
  valida.Assinar();
  EXPECT_EQ(falha(valida), "");

  NotaFiscal& invalida = NovaNota(2);
  invalida.NFe().Det[0].Prod.cEAN = "123";
  invalida.Assinar();
  const std::string pelaArvore = falha(invalida);
  EXPECT_NE(pelaArvore.find("cEAN"), std::string::npos) << pelaArvore;
  EXPECT_EQ(falha(invalida), pelaArvore);

  NotaFiscal& mudada = NovaNota(3);
  mudada.Assinar();
  std::string texto = mudada.XMLAssinado();
  const std::string natOp = "<natOp>" + mudada.NFe().Ide.natOp + "</natOp>";
  ASSERT_NE(texto.find(natOp), std::string::npos);
  texto.replace(texto.find(natOp), natOp.size(), "<natOp>" + std::string(61, 'N') + "</natOp>");
  mudada.SetXMLOriginal(texto);
  ASSERT_EQ(mudada.XMLAssinado(), texto);
  const std::string erro = falha(mudada);
  EXPECT_NE(erro.find("natOp"), std::string::npos) << erro;
}

TEST_F(Autorizacao, ConsumerInvoiceCarriesItsQRCodeAndIsSentSynchronously) {
  auto& g = nfe_->Configuracoes().Geral();
  g.SetModeloDF(TModeloDF::moNFCe);
  g.SetIdCSC("000001");
  g.SetCSC("TOKEN-DE-TESTE");
  Cenario(R"({"autorizacao": "100"})");
  NotaFiscal& n = nfe_->NotasFiscais().Add();
  FillNFCe(n.NFe());
  n.NFe().Ide.tpAmb = dfe::taHomologacao;
  n.NFe().infNFeSupl = TinfNFeSupl();
  n.Assinar();
  const std::string& qr = n.NFe().infNFeSupl.qrCode;
  EXPECT_EQ(qr.rfind("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + n.NumID() + "|2|2|1|", 0), 0u)
      << qr;
  EXPECT_EQ(n.NFe().infNFeSupl.urlChave, "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
  std::string x = n.XMLAssinado();
  EXPECT_NE(x.find("<infNFeSupl><qrCode>"), std::string::npos);
  // The same text from loose values of the document.
  const TNFe& d = n.NFe();
  EXPECT_EQ(nfe_->GetURLQRCode(d.Ide.cUF, d.Ide.tpAmb, n.NumID(), "", d.Ide.dEmi, d.Total.ICMSTot.vNF,
                               d.Total.ICMSTot.vICMS, d.signature.DigestValue, 4.0),
            qr);
  EXPECT_EQ(ValidateAgainst(ExtrairNFe(x), SchemaPath("nfe_v4.00.xsd")), "");
  EXPECT_EQ(VerificarComXmlsec(x, "infNFe", *dir_ / "ca.pem"), "");
  // Sent as a synchronous batch even when asked otherwise.
  ASSERT_TRUE(nfe_->Enviar("4", false, false, false));
  EXPECT_NE(nfe_->WebServices().Enviar.DadosMsg.find("<indSinc>1</indSinc>"), std::string::npos);
  EXPECT_NE(Pedidos().back().find("\"section\": \"SP\""), std::string::npos);
  EXPECT_TRUE(n.Confirmada());
}

TEST_F(Autorizacao, RejectionOrDenialWritesNoProcessedDocument) {
  for (const char* st : {"539", "110"}) {
    SCOPED_TRACE(st);
    nfe_ = NovoComponente();
    Cenario(std::string(R"({"autorizacao": ")") + st + "\"}");
    NotaFiscal& n = NovaNota();
    EXPECT_THROW(nfe_->Enviar("2", false, true, false), dfe::EFiscDFeException);
    EXPECT_FALSE(nfe_->WebServices().Enviar.Msg.empty());
    EXPECT_FALSE(n.Confirmada());
    EXPECT_EQ(n.XMLOriginal().find("<nfeProc"), std::string::npos);
    for (const auto& f : Arquivos(docs_ / "nfe")) EXPECT_EQ(Ler(docs_ / "nfe" / f).find("<nfeProc"), std::string::npos);
  }
}

TEST_F(Autorizacao, AsynchronousBatchIsPolledWithRetriesAndWaits) {
  std::vector<unsigned> esperas;
  auto antes = EsperaConsultaRecibo();
  EsperaConsultaRecibo() = [&](unsigned ms) { esperas.push_back(ms); };
  auto& ws = nfe_->Configuracoes().WebServices();
  ws.SetTentativas(5);
  ws.SetIntervaloTentativas(500);  // raised to the 1000 ms floor
  ws.AguardarConsultaRet = 2000;

  Cenario(R"({"autorizacao": "async", "retautorizacao": ["105", "105", "104"], "protocolos": ["100", "539"]})");
  NotaFiscal& a = NovaNota(10);
  NotaFiscal& b = NovaNota(11);
  EXPECT_TRUE(nfe_->Enviar("7", false, false, false));
  EXPECT_EQ(esperas, (std::vector<unsigned>{2000, 1000, 1000}));
  EXPECT_TRUE(a.Confirmada());
  EXPECT_FALSE(b.Confirmada());
  EXPECT_EQ(b.cStat(), 539);
  EXPECT_NE(nfe_->WebServices().Retorno.Msg.find("Nota(s) não confirmadas:\n11->539-"), std::string::npos);
  EXPECT_NE(Ler(a.NomeArq).find("<nfeProc"), std::string::npos);
  std::string recibo = nfe_->WebServices().Enviar.Recibo;
  EXPECT_FALSE(recibo.empty());
  auto files = Arquivos(docs_ / "ws");
  EXPECT_NE(std::find(files.begin(), files.end(), "7-env-lot.xml"), files.end());
  EXPECT_NE(std::find(files.begin(), files.end(), "7-rec.xml"), files.end());
  EXPECT_NE(std::find(files.begin(), files.end(), recibo + "-ped-rec.xml"), files.end());
  EXPECT_NE(std::find(files.begin(), files.end(), recibo + "-pro-rec.xml"), files.end());
  EXPECT_EQ(ValidateAgainst(nfe_->WebServices().Retorno.DadosMsg, SchemaPath("consReciNFe_v4.00.xsd")), "");
  // The first protocol's number and key stay readable after a clear, until set again.
  auto& ret = nfe_->WebServices().Retorno;
  const std::string protocolo = a.NFe().procNFe.nProt;
  EXPECT_EQ(ret.Protocolo, protocolo);
  ret.Clear();
  EXPECT_EQ(ret.cStat, 0);
  EXPECT_EQ(ret.Protocolo, protocolo);
  EXPECT_EQ(ret.ChaveNFe, a.NumID());

  // Always in processing: Tentativas + 1 queries, then the last reason is raised.
  esperas.clear();
  nfe_ = NovoComponente();
  nfe_->Configuracoes().WebServices().SetTentativas(5);
  Cenario(R"({"autorizacao": "async", "retautorizacao": ["105"]})");
  NovaNota(12);
  size_t antesPedidos = Pedidos().size();
  EXPECT_THROW(nfe_->Enviar("8", false, false, false), dfe::EFiscDFeException);
  EXPECT_EQ(esperas, std::vector<unsigned>(5, 1000u));
  EXPECT_EQ(Pedidos().size() - antesPedidos, 1u + 6u);
  EXPECT_EQ(nfe_->Status(), TStatusFiscNFe::stIdle);
  EsperaConsultaRecibo() = antes;
}

TEST_F(Autorizacao, CrashWhileFilingIsRecoveredByTheProtocolQuery) {
  Cenario(R"({"autorizacao": "100"})");
  NotaFiscal& n = NovaNota(77);
  n.Assinar();
  std::string chave = n.NumID();
  fs::path arq = n.CalcularNomeArquivoCompleto();
  // Signing again gives the same bytes; the wrapper with its protocol is longer.
  const rlim_t assinado = static_cast<rlim_t>(fs::file_size(arq));

  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The process dies half-way through writing the authorised document: the
    // system kills it once a file grows past the signed document's size.
    nfe_->Configuracoes().Geral().Salvar = false;
    nfe_->Configuracoes().WebServices().Salvar = false;
    struct rlimit limite = {assinado, assinado};
    ::setrlimit(RLIMIT_FSIZE, &limite);
    try {
      nfe_->Enviar("3", false, true, false);
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the write was not interrupted";

  // What is on disk is the intact signed document, never a torn nfeProc.
  std::string antes = Ler(arq);
  EXPECT_EQ(antes.find("<nfeProc"), std::string::npos);
  EXPECT_EQ(ValidateAgainst(ExtrairNFe(antes), SchemaPath("nfe_v4.00.xsd")), "");

  // Recovery: load what was filed and ask SEFAZ for its protocol.
  auto novo = NovoComponente();
  ASSERT_TRUE(novo->NotasFiscais().LoadFromFile(arq.string()));
  ASSERT_TRUE(novo->Consultar());
  NotaFiscal& r = novo->NotasFiscais().Items(0);
  EXPECT_EQ(r.NumID(), chave);
  EXPECT_TRUE(r.Confirmada());
  std::string depois = Ler(arq);
  EXPECT_NE(depois.find("<nfeProc"), std::string::npos);
  EXPECT_EQ(ValidateAgainst(depois, SchemaPath("procNFe_v4.00.xsd")), "");
  EXPECT_EQ(ValidateAgainst(novo->WebServices().Consulta.DadosMsg, SchemaPath("consSitNFe_v4.00.xsd")), "");
  auto files = Arquivos(docs_ / "ws");
  EXPECT_NE(std::find(files.begin(), files.end(), chave + "-ped-sit.xml"), files.end());
  EXPECT_NE(std::find(files.begin(), files.end(), chave + "-sit.xml"), files.end());
}

}  // namespace quinvo::nfe::test
