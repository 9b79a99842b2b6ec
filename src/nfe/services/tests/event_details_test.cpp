// EPEC, extension requests and their cancellation, financial conciliation and
// its cancellation, and payment link sent end to end: authority, signed and
// valid request, filed processed event read back with the same detail.
#include "nfe/events/event_nfe.h"
#include "nfe/testing/sefaz_fixture.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::nfe::test {

namespace {

// Callers pass "55" or "65" in step with the TModeloDF value they configure, so key and component
// agree on the document model.
std::string ChaveModelo(const char* modelo) { return ChaveSP(modelo); }

// Stands in for the detail schemas that are not published with the sets.
const char* kDetalheSemSchema =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.portalfiscal.inf.br/nfe\" "
    "xmlns=\"http://www.portalfiscal.inf.br/nfe\" elementFormDefault=\"qualified\"><xs:element name=\"detEvento\">"
    "<xs:complexType><xs:sequence><xs:element name=\"descEvento\" type=\"xs:string\"/>"
    "<xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence>"
    "<xs:attribute name=\"versao\" type=\"xs:string\" use=\"required\"/></xs:complexType></xs:element></xs:schema>";

// Cuts the first detEvento element out of a document, both tags included. The closing tag is 12
// characters long, so with a = 100 and b = 150 the result is the 62 characters from 100 on. It is
// empty when either tag is absent.
std::string Det(const std::string& x) {
  size_t a = x.find("<detEvento"), b = x.find("</detEvento>");
  return a == std::string::npos || b == std::string::npos ? "" : x.substr(a, b + 12 - a);
}

}  // namespace

class EventosDetalhes : public SefazBase {};

TEST_F(EventosDetalhes, EachNewKindIsSentSignedFiledAndReadBack) {
  // One row per event kind. The filler is a std::function rather than a plain pointer because one
  // row's lambda captures the key.
  struct Caso {
    const char* nome;
    dfe::TFiscTipoEvento tipo;
    // Authority section that the logged request must name.
    const char* secao;
    TModeloDF modelo;
    bool publicado;  // the detail schema is one of the published files
    std::function<void(TDetEvento&)> preencher;
  };
  const std::string chave = ChaveModelo("55");
  std::vector<Caso> casos = {
      {"epec", dfe::teEPECNFe, "AN", TModeloDF::moNFe, true,
       [](TDetEvento& d) {
         d.dhEmi = dfe::EncodeDateTime(2026, 3, 12, 9, 30, 0);
         d.tpNF = dfe::tnSaida;
         d.IE = "123456789012";
         d.dest.UF = "RJ";
         d.dest.CNPJCPF = "99888777000161";
         d.vNF = 1500.5;
         d.vICMS = 180.06;
         d.vST = 0;
       }},
      {"prorrogacao", dfe::tePedProrrog1, "SP", TModeloDF::moNFe, false,
       [](TDetEvento& d) {
         d.nProt = "135260000000001";
         auto& i = d.itemPedido.New();
         i.numItem = 1;
         i.qtdeItem = 4;
       }},
      {"cancela-prorrogacao", dfe::teCanPedProrrog2, "SP", TModeloDF::moNFe, false,
       [&](TDetEvento& d) {
         // The id of the request being cancelled is "ID", six digits of event type, the access key
         // and a two-digit sequence: 2 + 6 + 44 + 2 = 54 characters. The key is captured by
         // reference, which holds because it outlives the vector.
         d.idPedidoCancelado = "ID111501" + chave + "01";
         d.nProt = "135260000000001";
       }},
      {"econf", dfe::teConcFinanceira, "SVRS", TModeloDF::moNFe, false,
       [](TDetEvento& d) {
         auto& p = d.detPag.New();
         p.indPag = TIndicadorPagamento::ipPrazo;
         p.tPag = TTipoPagamento::fpBoletoBancario;
         p.vPag = 320.1;
         p.dPag = dfe::EncodeDateTime(2026, 3, 10);
         p.CNPJReceb = "11222333000181";
         p.UFReceb = "SP";
       }},
      {"cancela-econf", dfe::teCancConcFinanceira, "SVRS", TModeloDF::moNFe, false,
       [](TDetEvento& d) { d.nProtEvento = "135260000000002"; }},
      {"vinculo-pagamento", dfe::teVinculoPgto, "AN", TModeloDF::moNFe, false,
       [](TDetEvento& d) {
         d.nProt = "135260000000001";
         // Filled by position, so the values depend on the order in which the members of pgto are
         // declared.
         d.pgto = {"17", "11222333000181", "00000000", "E0000000020260312100000000000001"};
       }},
  };
  // Incremented before use, so the six rows go out as batches 41 to 46.
  int lote = 40;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::path schemas = PastaSchemas(std::string("evd-") + c.nome, {"nfe/v4_0", "nfe_evento_generico/v1_0"});
    // A new component per row starts with an empty event list, which is why Items(0) further down
    // is this row's event. Model and schema folder have to be set again on it.
    nfe_ = NovoComponente();
    nfe_->Configuracoes().Geral().SetModeloDF(c.modelo);
    nfe_->Configuracoes().Arquivos().SetPathSchemas(schemas.string());
    // The component itself names the file it will look for, so the schema is put under exactly
    // that path. The schema folder has to be configured first.
    fs::path detalhe = nfe_->GerarNomeArqSchemaEvento(SchemaDoEvento(c.tipo), 1.0);
    ASSERT_FALSE(detalhe.empty());
    if (c.publicado)
      fs::copy_file(quinvo::schema_sets::File("nfe_epec/v1_0/e110140_v1.00.xsd"), detalhe,
                    fs::copy_options::overwrite_existing);
    else
      std::ofstream(detalhe) << kDetalheSemSchema;
    // The request log carries on from row to row, so the count is taken before sending and
    // compared afterwards.
    size_t antes = Pedidos().size();

    // A reference into the component's list, not a copy: the send fills in the id that the file
    // name check reads from it.
    auto& ev = nfe_->EventoNFe().Evento.New().InfEvento;
    ev.chNFe = chave;
    ev.CNPJ = "11222333000181";
    ev.tpEvento = c.tipo;
    ev.nSeqEvento = 1;
    ev.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 0);
    ev.detEvento.cOrgaoAutor = 35;
    ev.detEvento.tpAutor = TTipoAutor::taEmpresaEmitente;
    ev.detEvento.verAplic = "Quinvo 1.0";
    c.preencher(ev.detEvento);
    ASSERT_TRUE(nfe_->EnviarEvento(++lote));

    auto ped = Pedidos();
    ASSERT_EQ(ped.size(), antes + 1);
    EXPECT_NE(ped.back().find(std::string("\"section\": \"") + c.secao + "\", \"service\": \"evento\""),
              std::string::npos) << ped.back().substr(0, 120);
    const std::string& msg = nfe_->WebServices().EnvEvento.DadosMsg;
    EXPECT_EQ(ValidateAgainst(msg, (schemas / "envEvento_v1.00.xsd").string()), "");
    if (c.tipo == dfe::teEPECNFe) {
      EXPECT_EQ(ValidateAgainst(msg, quinvo::schema_sets::File("nfe_epec/v1_0/envEPEC_v1.00.xsd")), "");
    }
    // The cut-out event is wrapped in an envEvento that declares the namespace, because the
    // canonical form under the signature depends on the namespaces in scope.
    for (const auto& e : Elementos(msg, "evento"))
      EXPECT_EQ(VerificarComXmlsec("<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + e + "</envEvento>",
                                   "infEvento", *dir_ / "ca.pem"),
                "");

    const auto& item = nfe_->EventoNFe().Evento.Items(0);
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    fs::path arq = item.RetInfEvento.NomeArquivo;
    ASSERT_TRUE(fs::exists(arq));
    // The file name is the id without its leading "ID".
    EXPECT_EQ(arq.filename().string(), ev.id.substr(2) + "-procEventoNFe.xml");
    std::string proc = Ler(arq);
    EXPECT_EQ(ValidateAgainst(proc, (schemas / "procEventoNFe_v1.00.xsd").string()), "");
    EXPECT_EQ(VerificarComXmlsec(proc, "infEvento", *dir_ / "ca.pem"), "");

    // The filed event read back writes the detail that was sent.
    TEventoNFe leitor;
    // A separate reader loads the file from disk, so nothing left in the sending component can
    // make the comparison pass.
    ASSERT_TRUE(leitor.LerXML(arq.string()));
    ASSERT_EQ(leitor.Evento.Count(), 1);
    const auto& lido = leitor.Evento.Items(0);
    EXPECT_EQ(lido.InfEvento.tpEvento, c.tipo);
    EXPECT_EQ(lido.RetInfEvento.cStat, 135);
    EXPECT_EQ(lido.RetInfEvento.nProt, item.RetInfEvento.nProt);
    EXPECT_FALSE(lido.signature.SignatureValue.empty());
    // GerarXml rebuilds XmlEnvio from the fields just read. The details are then compared as text,
    // so a lost field, a changed order or a differently formatted number would show.
    leitor.Versao = "1.00";
    leitor.GerarXml();
    EXPECT_EQ(Det(leitor.XmlEnvio), Det(msg));
  }
  SemSegredos();
}

// The same conciliation type that goes to SVRS for model 55 in the table above goes to SP here,
// with a model 65 key.
TEST_F(EventosDetalhes, ConciliationOfAnNFCeGoesToTheKeysStateAndPaymentLinkCancellationHasNoSchema) {
  fs::path schemas = PastaSchemas("evd-nfce", {"nfe/v4_0", "nfe_evento_generico/v1_0"});
  nfe_->Configuracoes().Geral().SetModeloDF(TModeloDF::moNFCe);
  nfe_->Configuracoes().Arquivos().SetPathSchemas(schemas.string());
  std::ofstream(nfe_->GerarNomeArqSchemaEvento(TSchemaNFe::schConcFinanceira, 1.0)) << kDetalheSemSchema;
  size_t antes = Pedidos().size();
  auto& ev = nfe_->EventoNFe().Evento.New().InfEvento;
  ev.chNFe = ChaveModelo("65");
  ev.CNPJ = "11222333000181";
  ev.tpEvento = dfe::teConcFinanceira;
  ev.nSeqEvento = 1;
  ev.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 0);
  ev.detEvento.verAplic = "Quinvo 1.0";
  auto& p = ev.detEvento.detPag.New();
  p.tPag = TTipoPagamento::fpDinheiro;
  p.vPag = 10;
  p.dPag = dfe::EncodeDateTime(2026, 3, 12);
  ASSERT_TRUE(nfe_->EnviarEvento(60));
  auto ped = Pedidos();
  ASSERT_EQ(ped.size(), antes + 1);
  EXPECT_NE(ped.back().find("\"section\": \"SP\", \"service\": \"evento\""), std::string::npos)
      << ped.back().substr(0, 120);
  EXPECT_EQ(nfe_->EventoNFe().Evento.Items(0).RetInfEvento.cStat, 135);

  // No detail is written for a payment-link cancellation: it is refused before sending.
  nfe_->Configuracoes().Geral().SetModeloDF(TModeloDF::moNFe);
  // Without this the next batch would still carry the conciliation event.
  nfe_->EventoNFe().Evento.Clear();
  auto& c = nfe_->EventoNFe().Evento.New().InfEvento;
  c.chNFe = ChaveModelo("55");
  c.CNPJ = "11222333000181";
  c.tpEvento = dfe::teCancVinculoPgto;
  c.nSeqEvento = 1;
  c.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 0);
  try {
    nfe_->EnviarEvento(61);
    // Reached only if the send returns without throwing.
    ADD_FAILURE() << "sent";
  } catch (const dfe::EFiscDFeException& e) {
    // The published envelope already wants a detEvento.
    EXPECT_NE(std::string(e.what()).find("Falha na validação da Mensagem do Evento: "), std::string::npos) << e.what();
  }
  // Still just the conciliation's request: the refusal came before anything went out.
  EXPECT_EQ(Pedidos().size(), antes + 1);
}

}  // namespace quinvo::nfe::test
