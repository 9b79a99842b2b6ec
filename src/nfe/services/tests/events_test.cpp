// Events (correction letter, cancellation, recipient manifestation, tax
// reform) sent to their authority and filed as processed events.
#include "nfe/testing/sefaz_fixture.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::nfe::test {

namespace {

// Takes the first 43 digits of an access key and leaves the check digit to ComDigito, so tests
// needn't work it out by hand.
std::string ChaveValida(const std::string& base43) { return ComDigito(base43); }

// Demands descEvento first and a versao attribute, then accepts any further elements unchecked.
const char* kDetalhePermissivo =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.portalfiscal.inf.br/nfe\" "
    "xmlns=\"http://www.portalfiscal.inf.br/nfe\" elementFormDefault=\"qualified\"><xs:element name=\"detEvento\">"
    "<xs:complexType><xs:sequence><xs:element name=\"descEvento\" type=\"xs:string\"/>"
    "<xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence>"
    "<xs:attribute name=\"versao\" type=\"xs:string\" use=\"required\"/></xs:complexType></xs:element></xs:schema>";

}  // namespace

class Eventos : public SefazBase {
 protected:
  // The digits read as state 35, year and month 2603, CNPJ 11222333000181, model 55, series 001,
  // number 000001234, emission type 1 and code 12345678. The CNPJ is the one the tests give as the
  // event's author.
  std::string chave_ = ChaveValida("3526031122233300018155001000001234112345678");
};

TEST_F(Eventos, EachKindGoesToItsAuthorityAndIsFiled) {
  // One row per event kind, with the schema sets it needs on top of nfe/v4_0. The recipient
  // manifestation has an empty filler because it sets no detail fields of its own.
  struct Caso {
    const char* nome;
    dfe::TFiscTipoEvento tipo;
    std::vector<std::string> schemas;
    const char* secao;
    std::function<void(TDetEvento&)> preencher;
  };
  std::vector<Caso> casos = {
      {"cce", dfe::teCCe, {"nfe_evento_generico/v1_0", "nfe_evento_cce/v1_0"}, "SP",
       [](TDetEvento& d) { d.xCorrecao = "Endereco de entrega: Rua das Palmeiras, 45"; }},
      {"cancel", dfe::teCancelamento, {"nfe_evento_cancel/v1_0", "nfe_evento_generico/v1_0"}, "SP",
       [](TDetEvento& d) {
         d.nProt = "135260000000001";
         d.xJust = "Pedido cancelado pelo cliente antes da saida";
       }},
      {"mde", dfe::teManifDestCiencia, {"nfe_evento_generico/v1_0", "nfe_evento_mde/v1_0"}, "AN",
       [](TDetEvento&) {}},
      {"reforma", dfe::teSolicApropCredBensServicos, {"nfe_evento_generico/v1_0"}, "SVRS",
       [](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.tpAutor = TTipoAutor::taEmpresaDestinataria;
         d.verAplic = "Quinvo 1.0";
         auto& c = d.gCredito.New();
         c.nItem = 1;
         c.vCredIBS = 12.5;
         c.vCredCBS = 0;
       }},
  };
  // Incremented before use, so the four rows are batches 11 to 14.
  int lote = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::path schemas = PastaSchemas(std::string("ev-") + c.nome, {"nfe/v4_0"});
    // Sets are copied in the order listed and a later one overwrites files of the same name, so
    // the order within a row decides which copy stays.
    for (const auto& s : c.schemas)
      for (auto& e : fs::directory_iterator(quinvo::schema_sets::Folder() / s))
        fs::copy_file(e.path(), schemas / e.path().filename(), fs::copy_options::overwrite_existing);
    // Written after the copies so that it replaces a copied file of that name. It goes into every
    // row's folder, though it is there for the tax reform row, which lists just the generic set.
    std::ofstream(schemas / "e211150_v1.00.xsd") << kDetalhePermissivo;
    // A new component per row, so Items(0) below is this row's event and no earlier event is sent
    // again.
    nfe_ = NovoComponente();
    nfe_->Configuracoes().Arquivos().SetPathSchemas(schemas.string());
    size_t antes = Pedidos().size();

    auto& ev = nfe_->EventoNFe().Evento.New().InfEvento;
    ev.chNFe = chave_;
    ev.CNPJ = "11222333000181";
    ev.tpEvento = c.tipo;
    ev.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 0);
    c.preencher(ev.detEvento);
    ASSERT_TRUE(nfe_->EnviarEvento(++lote));

    auto ped = Pedidos();
    ASSERT_EQ(ped.size(), antes + 1);
    EXPECT_NE(ped.back().find(std::string("\"section\": \"") + c.secao + "\", \"service\": \"evento\""),
              std::string::npos) << ped.back().substr(0, 80);
    // The message as sent, read back from the service object. An empty result from ValidateAgainst
    // counts as valid.
    const std::string& msg = nfe_->WebServices().EnvEvento.DadosMsg;
    EXPECT_EQ(ValidateAgainst(msg, (schemas / "envEvento_v1.00.xsd").string()), "");
    for (const auto& e : Elementos(msg, "evento"))
      EXPECT_EQ(VerificarComXmlsec("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + e + "</envEvento>",
                                   "infEvento", *dir_ / "ca.pem"),
                "");

    const TRetInfEvento& r = nfe_->EventoNFe().Evento.Items(0).RetInfEvento;
    EXPECT_EQ(r.cStat, 135);
    EXPECT_FALSE(r.nProt.empty());
    fs::path arq = r.NomeArquivo;
    EXPECT_EQ(arq.filename().string(), ev.id.substr(2) + "-procEventoNFe.xml");
    ASSERT_TRUE(fs::exists(arq));
    EXPECT_EQ(fs::relative(arq, docs_ / "eventos").begin()->string().empty(), false);
    std::string proc = Ler(arq);
    // The file holds the processed event as built; the event's XML has the declaration in front.
    EXPECT_EQ(proc.rfind("<procEventoNFe versao=\"", 0), 0u) << proc.substr(0, 60);
    EXPECT_EQ(r.XML, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + proc);
    EXPECT_EQ(ValidateAgainst(proc, (schemas / "procEventoNFe_v1.00.xsd").string()), "");
    EXPECT_EQ(VerificarComXmlsec(proc, "infEvento", *dir_ / "ca.pem"), "");
    // Request and answer are also kept under the batch number. As lote still holds the number just
    // sent, the first row looks for 11-ped-eve.xml and 11-eve.xml.
    auto ws = Arquivos(docs_ / "ws");
    EXPECT_NE(std::find(ws.begin(), ws.end(), std::to_string(lote) + "-ped-eve.xml"), ws.end());
    EXPECT_NE(std::find(ws.begin(), ws.end(), std::to_string(lote) + "-eve.xml"), ws.end());
  }
  SemSegredos();
}

// Cancelling goes through several states of one document: authorised, cancelled, then queried
// again. The steps depend on each other and can't be reordered.
TEST_F(Eventos, CancellationQueriesTheProtocolThenSendsTheEvent) {
  fs::path schemas = PastaSchemas("ev-canc", {"nfe/v4_0", "nfe_evento_cancel/v1_0", "nfe_evento_generico/v1_0"});
  nfe_->Configuracoes().Arquivos().SetPathSchemas(schemas.string());
  Cenario(R"({"autorizacao": "100"})");
  NotaFiscal& n = NovaNota(501);
  ASSERT_TRUE(nfe_->Enviar("20", false, true, false));
  // Kept as a copy, to compare with the protocol that the cancellation puts into its event.
  std::string protocolo = n.NFe().procNFe.nProt;
  ASSERT_FALSE(protocolo.empty());
  size_t antes = Pedidos().size();
  ASSERT_TRUE(nfe_->Cancelamento("Venda desfeita a pedido do cliente", 21));
  auto ped = Pedidos();
  // Two new requests: ped[antes] is the query and ped[antes + 1] the event, in that order.
  ASSERT_EQ(ped.size(), antes + 2);
  EXPECT_NE(ped[antes].find("\"service\": \"consulta\""), std::string::npos);
  EXPECT_NE(ped[antes + 1].find("\"section\": \"SP\", \"service\": \"evento\""), std::string::npos);
  const auto& ev = nfe_->EventoNFe().Evento.Items(0);
  EXPECT_EQ(ev.InfEvento.tpEvento, dfe::teCancelamento);
  // The test never sets this field. Cancelamento fills it in, and it has to be the authorisation's
  // protocol.
  EXPECT_EQ(ev.InfEvento.detEvento.nProt, protocolo);
  EXPECT_EQ(ev.RetInfEvento.cStat, 135);
  EXPECT_TRUE(fs::exists(ev.RetInfEvento.NomeArquivo));
  EXPECT_EQ(ValidateAgainst(nfe_->WebServices().EnvEvento.DadosMsg, (schemas / "envEvento_v1.00.xsd").string()), "");

  // Copied as strings because the Cancelamento call below works on the same component and may
  // replace the event these values come from.
  const std::string idEvento = ev.InfEvento.id, protEvento = ev.RetInfEvento.nProt,
                    arqEvento = ev.RetInfEvento.NomeArquivo;

  // A failure before any answer (here the event schemas are missing) keeps its own text.
  nfe_->Configuracoes().Arquivos().SetPathSchemas(PastaSchemas("ev-canc-sem", {"nfe/v4_0"}).string());
  try {
    nfe_->Cancelamento("Venda desfeita a pedido do cliente", 22);
    ADD_FAILURE();
  } catch (const std::exception& e) {
    // The caller must see the schema error itself, not a text about an answer that never came.
    EXPECT_NE(std::string(e.what()).find("Schema"), std::string::npos) << e.what();
  }
  nfe_->Configuracoes().Arquivos().SetPathSchemas(schemas.string());

  // A later query with its events lists the cancellation and files it.
  std::string chave = n.NumID();
  nfe_->Configuracoes().Arquivos().SalvarEvento = true;
  // With the first copy gone, a file found afterwards can only have been written by the query.
  fs::remove(arqEvento);
  ASSERT_TRUE(nfe_->Consultar(chave, true));
  auto& c = nfe_->WebServices().Consulta;
  // Once cancelled, the document is reported with status 101, and Protocolo holds the
  // cancellation's protocol instead of the authorisation's.
  EXPECT_EQ(c.cStat, 101);
  ASSERT_EQ(c.procEventoNFe.Count(), 1);
  const auto& r = c.procEventoNFe.Items(0).RetEventoNFe;
  ASSERT_EQ(r.retEvento.Count(), 1);
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.nProt, protEvento);
  EXPECT_EQ(c.Protocolo, protEvento);
  bool arquivado = false;
  // The whole tree is searched by file name, so the check doesn't depend on which folder the query
  // files into.
  for (auto& e : fs::recursive_directory_iterator(docs_))
    if (e.path().filename() == idEvento.substr(2) + "-procEventoNFe.xml") {
      arquivado = true;
      // the event element itself, as the answer holds it
      EXPECT_EQ(Ler(e.path()).rfind("<procEventoNFe versao=\"", 0), 0u) << Ler(e.path());
    }
  EXPECT_TRUE(arquivado);

  // Queried beside loaded documents that do not hold its key, the events stay unfiled.
  for (auto& e : fs::recursive_directory_iterator(docs_))
    if (e.path().filename() == idEvento.substr(2) + "-procEventoNFe.xml") fs::remove(e.path());
  NovaNota(998).GerarXML();
  ASSERT_EQ(nfe_->NotasFiscais().Count(), 1);
  ASSERT_NE(nfe_->NotasFiscais().Items(0).NumID(), chave);
  // The service object is driven directly here, so the key and the request for events must be set
  // before Executar.
  c.SetNFeChave(chave);
  c.ExtrairEventos = true;
  ASSERT_TRUE(c.Executar());
  // The event is still read from the answer. It is only the filing that depends on the key being
  // loaded.
  EXPECT_EQ(c.procEventoNFe.Count(), 1);
  for (auto& e : fs::recursive_directory_iterator(docs_))
    EXPECT_NE(e.path().filename(), idEvento.substr(2) + "-procEventoNFe.xml") << e.path();
}

// The correction letter sends the letter's own fields only.
TEST_F(Eventos, CorrectionLetterCopiesItsFieldsOnly) {
  fs::path schemas = PastaSchemas("ev-cce3", {"nfe/v4_0", "nfe_evento_generico/v1_0", "nfe_evento_cce/v1_0"});
  nfe_->Configuracoes().Arquivos().SetPathSchemas(schemas.string());
  // Makes the authority refuse event type 110110 with status 573. EnviarCartaCorrecao still
  // returns true below, because a refused event does not make the batch fail.
  Cenario(R"({"evento": {"110110": "573"}})");
  // The letter is filled in its own list. The send builds the matching entry in EventoNFe, which
  // the checks read.
  auto& cce = nfe_->CartaCorrecao().CCe.Evento.New().InfEvento;
  cce.chNFe = chave_;
  cce.CNPJ = "11222333000181";
  // A different type on purpose: the event must come out as teCCe, which shows that the type is
  // set by the send and not copied.
  cce.tpEvento = dfe::teCancelamento;
  cce.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 0);
  cce.nSeqEvento = 2;
  cce.detEvento.xCorrecao = "Correcao do peso liquido";
  // This reason and the protocol below belong to other event kinds and must be empty in the event
  // that is sent.
  cce.detEvento.xJust = "nao faz parte da carta";
  cce.detEvento.nProt = "135260000000001";
  EXPECT_TRUE(nfe_->EnviarCartaCorrecao(9));
  ASSERT_EQ(nfe_->EventoNFe().Evento.Count(), 1);
  const TInfEvento& ev = nfe_->EventoNFe().Evento.Items(0).InfEvento;
  EXPECT_EQ(ev.tpEvento, dfe::teCCe);
  EXPECT_EQ(ev.nSeqEvento, 2);
  EXPECT_EQ(ev.detEvento.xCorrecao, "Correcao do peso liquido");
  EXPECT_EQ(ev.detEvento.xJust, "");
  EXPECT_EQ(ev.detEvento.nProt, "");
  EXPECT_EQ(ev.CNPJ, "11222333000181");
}

// The batch's folder is that of its first event: with the folders split by
// CNPJ, every processed event of the batch is filed under the first event's
// author, whoever signed the others.
TEST_F(Eventos, BatchIsFiledUnderTheFirstEventsAuthor) {
  fs::path schemas = PastaSchemas("ev-cce-lote", {"nfe/v4_0", "nfe_evento_generico/v1_0", "nfe_evento_cce/v1_0"});
  nfe_->Configuracoes().Arquivos().SetPathSchemas(schemas.string());
  nfe_->Configuracoes().Arquivos().SepararPorCNPJ = true;
  // The second key carries CNPJ 99888777000161, matching the author given to its event, so the two
  // events really differ in author.
  const std::string outra = ChaveValida("3526039988877700016155001000004321112345678");
  const std::pair<std::string, std::string> eventos[] = {{chave_, "11222333000181"}, {outra, "99888777000161"}};
  for (const auto& [chave, cnpj] : eventos) {
    auto& ev = nfe_->EventoNFe().Evento.New().InfEvento;
    ev.chNFe = chave;
    ev.CNPJ = cnpj;
    ev.tpEvento = dfe::teCCe;
    ev.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 0);
    ev.detEvento.xCorrecao = "Correcao do peso liquido";
  }
  ASSERT_TRUE(nfe_->EnviarEvento(12));
  ASSERT_EQ(nfe_->EventoNFe().Evento.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TRetInfEvento& r = nfe_->EventoNFe().Evento.Items(i).RetInfEvento;
    EXPECT_EQ(r.cStat, 135);
    fs::path arq = r.NomeArquivo;
    ASSERT_TRUE(fs::exists(arq)) << arq;
    // The first folder below eventos is the CNPJ. Both events must show 11222333000181, including
    // the second, whose author is 99888777000161.
    EXPECT_EQ(fs::relative(arq, docs_ / "eventos").begin()->string(), "11222333000181") << arq;
  }
}

TEST_F(Eventos, RefusedEventIsNotFiledAndLimitsHold) {
  fs::path schemas = PastaSchemas("ev-cce2", {"nfe/v4_0", "nfe_evento_generico/v1_0", "nfe_evento_cce/v1_0"});
  nfe_->Configuracoes().Arquivos().SetPathSchemas(schemas.string());
  // Refuses the single event while the batch itself is accepted, so the send returns true and the
  // refusal shows only in the event's own cStat, with no file name and nothing under eventos.
  Cenario(R"({"evento": {"110110": "573"}})");
  auto& ev = nfe_->EventoNFe().Evento.New().InfEvento;
  ev.chNFe = chave_;
  ev.CNPJ = "11222333000181";
  ev.tpEvento = dfe::teCCe;
  ev.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 0);
  ev.detEvento.xCorrecao = "Correcao do peso liquido";
  EXPECT_TRUE(nfe_->EnviarEvento(5));
  const TRetInfEvento& r = nfe_->EventoNFe().Evento.Items(0).RetInfEvento;
  EXPECT_EQ(r.cStat, 573);
  EXPECT_TRUE(r.NomeArquivo.empty());
  EXPECT_TRUE(Arquivos(docs_ / "eventos").empty());

  // A rejected batch raises the batch reason.
  Cenario(R"({"lote_evento": "489"})");
  EXPECT_THROW(nfe_->EnviarEvento(6), dfe::EFiscDFeException);

  // 21 events are refused before anything is sent; an unloaded key is refused too.
  size_t antes = Pedidos().size();
  // A copy by value, because ev refers to an item of the list that is cleared further down.
  TInfEvento modelo = ev;
  // The list still holds the first event, so 20 more make 21, one above the limit of 20.
  for (int i = 0; i < 20; ++i) nfe_->EventoNFe().Evento.New().InfEvento = modelo;
  try {
    nfe_->EnviarEvento(7);
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()),
              "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
  }
  nfe_->EventoNFe().Evento.Clear();
  nfe_->EventoNFe().Evento.New().InfEvento = modelo;
  // Loads a document with another key. Earlier sends had no documents loaded and went through, so
  // the key is looked up only when there are some.
  NovaNota(999).GerarXML();
  try {
    nfe_->EnviarEvento(8);
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()), "Não existe NFe com a chave [" + chave_ + "] carregada");
  }

  // A type without a detail schema is not sent.
  nfe_->NotasFiscais().Clear();
  nfe_->EventoNFe().Evento.Clear();
  TInfEvento& semDetalhe = nfe_->EventoNFe().Evento.New().InfEvento;
  // The whole event is copied before the type is changed. The other way round, the copy would put
  // the correction letter's type back.
  semDetalhe = modelo;
  semDetalhe.tpEvento = dfe::teCancVinculoPgto;
  try {
    nfe_->EnviarEvento(9);
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    // The published schema wants a detail the type has none of.
    EXPECT_EQ(std::string(e.what()).rfind("Falha na validação da Mensagem do Evento: ", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find("detEvento"), std::string::npos) << e.what();
  }
  // Covers the limit, the unloaded key and the missing detail together: none of them produced a
  // request.
  EXPECT_EQ(Pedidos().size(), antes);
}

}  // namespace quinvo::nfe::test
