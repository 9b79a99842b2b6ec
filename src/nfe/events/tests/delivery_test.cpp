/*
 * Writes NF-e events about a delivery (proof, failed attempt, and the cancellation of each) and
 * about an interested party, then checks the XML they produce. In the table-driven tests each case
 * fills a TDetEvento, GerarXml turns the batch into XmlEnvio, and that text is searched for
 * fragments, validated against a schema and fed to TRetEventoNFe. The values read back are
 * compared with those still held by the writer, so what a type leaves out has to come back as a
 * default. Event data must be complete before GerarXml, because the checks look at the text that
 * call builds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dfe/states/date_time.h"
#include "nfe/events/event_nfe.h"
#include "nfe/events/event_answer.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/base/testing/schema_sets.h"

using namespace quinvo;
using namespace quinvo::nfe;
using quinvo::nfe::test::ValidateAgainst;

namespace {

std::string Chave() { return test::ChaveSP(); }

// Builds the path folder/v1_0/file. The default folder serves the proof-of-delivery cases; the
// other event families pass their own.
std::string Schema(const std::string& nome, const char* pasta = "nfe_entrega") {
  return quinvo::schema_sets::File(std::string(pasta) + "/v1_0/" + nome);
}

// A signed-looking batch of one event sent by the national authority.
void Escrever(TEventoNFe& w, dfe::TFiscTipoEvento tipo, const std::function<void(TDetEvento&)>& preencher) {
  // The caller's TEventoNFe is filled rather than returned, so the tests can go on to ask it for
  // XmlEnvio, its items, its alerts and its file name.
  w.idLote = 4;
  w.Versao = "1.00";
  auto& item = w.Evento.New();
  auto& e = item.InfEvento;
  e.chNFe = Chave();
  e.SetcOrgao(91);
  e.tpEvento = tipo;
  e.nSeqEvento = 1;
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 15, 0, 0);
  e.detEvento.cOrgaoAutor = 35;
  e.detEvento.verAplic = "Quinvo 1.0";
  // Runs after the common fields and before GerarXml, so a case can override a value set above and
  // still have it written.
  preencher(e.detEvento);
  item.signature.URI = "#ID";
  item.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  item.signature.SignatureValue = "AAAA";
  item.signature.X509Certificate = "AAAA";
  w.GerarXml();
}

// Checks that the fragments occur in x in the given order, though not necessarily side by side.
// Variable text can therefore be skipped by splitting a fragment around it: one ends at
// "11:00:00", the next starts at "</dhTentativaEntrega>", and the zone offset between them is not
// compared. A failed ASSERT_NE returns from this helper alone, so the calling test carries on with
// its later checks.
void EmOrdem(const std::string& x, const std::vector<std::string>& trechos) {
  size_t pos = 0;
  for (const auto& t : trechos) {
    size_t p = x.find(t, pos);
    ASSERT_NE(p, std::string::npos) << t << "\n" << x;
    // Moving past the whole match keeps two fragments from being satisfied by the same text.
    pos = p + t.size();
  }
}

}  // namespace

// Each case is written, matched in order, validated, checked for its file name and then read back.
// The two types share TDetEvento, so the cancellation case shows as well that unused proof fields
// stay at their defaults.
TEST(EventoEntrega, ProofAndItsCancellationValidateAndReadBack) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  struct Caso {
    const char* nome;
    dfe::TFiscTipoEvento tipo;
    const char* schema;
    std::function<void(TDetEvento&)> preencher;
    std::vector<std::string> trechos;  // in this order
    const char* arquivo;
  } casos[] = {
      {"comprovante", dfe::teComprEntregaNFe, "envEventoEntregaNFe_v1.00.xsd",
       [](TDetEvento& d) {
         d.dhEntrega = dfe::EncodeDateTime(2026, 3, 12, 14, 30, 0);
         d.nDoc = "12345678909";
         d.xNome = "Maria da Silva";
         // Coordinates are written with six decimals, so -23.55052 becomes "-23.550520". Neither
         // test value has more than six, so the text loses nothing and can be compared after
         // reading.
         d.latGPS = -23.55052;
         d.longGPS = -46.633308;
         d.hashComprovante = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
         d.dhHashComprovante = dfe::EncodeDateTime(2026, 3, 12, 14, 31, 0);
       },
       {"<descEvento>Comprovante de Entrega da NF-e</descEvento><cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor>"
        "<verAplic>Quinvo 1.0</verAplic><dhEntrega>2026-03-12T14:30:00",  // then the offset of the time-zone setting
        "</dhEntrega><nDoc>12345678909</nDoc>"
        "<xNome>Maria da Silva</xNome><latGPS>-23.550520</latGPS><longGPS>-46.633308</longGPS>"
        "<hashComprovante>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</hashComprovante><dhHashComprovante>2026-03-12T14:31:00",
        "</dhHashComprovante></detEvento>"},
       "-comp-entr.xml"},
      {"cancelamento", dfe::teCancComprEntregaNFe, "envEventoCancEntregaNFe_v1.00.xsd",
       [](TDetEvento& d) { d.nProtEvento = "135260000000009"; },
       {"<descEvento>Cancelamento Comprovante de Entrega da NF-e</descEvento><cOrgaoAutor>35</cOrgaoAutor>"
        "<tpAutor>1</tpAutor><verAplic>Quinvo 1.0</verAplic><nProtEvento>135260000000009</nProtEvento></detEvento>"},
       "-can-entr.xml"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TEventoNFe w;
    w.idLote = 4;
    w.Versao = "1.00";
    auto& item = w.Evento.New();
    auto& e = item.InfEvento;
    e.chNFe = Chave();
    e.SetcOrgao(91);
    e.tpEvento = c.tipo;
    e.nSeqEvento = 1;
    e.dhEvento = dfe::EncodeDateTime(2026, 3, 12, 15, 0, 0);
    e.detEvento.cOrgaoAutor = 35;
    e.detEvento.tpAutor = TTipoAutor::taEmpresaDestinataria;  // these details always say "1"
    e.detEvento.verAplic = "Quinvo 1.0";
    c.preencher(e.detEvento);
    item.signature.URI = "#ID";
    item.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    item.signature.SignatureValue = "AAAA";
    item.signature.X509Certificate = "AAAA";
    w.GerarXml();
    // Same search as EmOrdem, but written in the test body, so a missing fragment ends the whole
    // test instead of just the search.
    size_t pos = 0;
    for (const auto& t : c.trechos) {
      size_t p = w.XmlEnvio.find(t, pos);
      ASSERT_NE(p, std::string::npos) << t << "\n" << w.XmlEnvio;
      pos = p + t.size();
    }
    EXPECT_EQ(ValidateAgainst(w.XmlEnvio, Schema(c.schema)), "");
    // The type passed in selects the suffix; the rest of the name is the access key of the event
    // in the batch.
    EXPECT_EQ(w.ObterNomeArquivo(c.tipo), Chave() + c.arquivo);

    TRetEventoNFe r;
    // The request itself is handed to the answer reader, which has to find the event inside the
    // sending envelope.
    r.XmlRetorno = w.XmlEnvio;
    ASSERT_TRUE(r.LerXml());
    const TDetEvento& d = r.InfEvento.detEvento;
    EXPECT_EQ(r.InfEvento.tpEvento, c.tipo);
    // Compared for both types without a condition: a field the case did not set is empty in the
    // writer and must be empty in the reader too.
    EXPECT_EQ(d.nProtEvento, e.detEvento.nProtEvento);
    EXPECT_EQ(d.nDoc, e.detEvento.nDoc);
    EXPECT_EQ(d.xNome, e.detEvento.xNome);
    EXPECT_NEAR(d.latGPS, e.detEvento.latGPS, 1e-9);
    EXPECT_NEAR(d.longGPS, e.detEvento.longGPS, 1e-9);
    EXPECT_EQ(d.hashComprovante, e.detEvento.hashComprovante);
    // Dates are compared just for the proof, since the cancellation neither sets nor writes them.
    if (c.tipo == dfe::teComprEntregaNFe) {
      EXPECT_TRUE(d.dhEntrega == e.detEvento.dhEntrega);
      EXPECT_TRUE(d.dhHashComprovante == e.detEvento.dhHashComprovante);
    }
  }
}

// Leaves latGPS and longGPS unset and expects no element for them. Zero therefore means "not
// informed" here, not a position.
TEST(EventoEntrega, CoordinatesAreLeftOutWhenZero) {
  TEventoNFe w;
  w.Versao = "1.00";
  auto& e = w.Evento.New().InfEvento;
  e.chNFe = Chave();
  e.tpEvento = dfe::teComprEntregaNFe;
  e.detEvento.cOrgaoAutor = 35;
  e.detEvento.nDoc = "RG123";
  e.detEvento.xNome = "Jose";
  w.GerarXml();
  // "GPS>" is the common ending of both tag names, so one search covers latitude and longitude.
  EXPECT_EQ(w.XmlEnvio.find("GPS>"), std::string::npos) << w.XmlEnvio;
  // The hash was not set either, yet its element is expected directly after xNome: an empty hash
  // is still written, unlike the zero coordinates.
  EXPECT_NE(w.XmlEnvio.find("<xNome>Jose</xNome><hashComprovante>"), std::string::npos) << w.XmlEnvio;
}

// Covers a failed delivery with a free-text reason, one with a coded reason and most optional
// fields unset, and the cancellation. The "ausentes" lists hold what the writer must drop in each
// situation.
TEST(EventoInsucesso, FailedDeliveryAndItsCancellationValidateAndReadBack) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  struct Caso {
    const char* nome;
    dfe::TFiscTipoEvento tipo;
    const char* schema;
    std::function<void(TDetEvento&)> preencher;
    std::vector<std::string> trechos;
    std::vector<std::string> ausentes;
  } casos[] = {
      {"outro-motivo", dfe::teInsucessoEntregaNFe, "envEventoInsucessoNFe_v1.00.xsd",
       [](TDetEvento& d) {
         d.UF = "SP";
         d.dhTentativaEntrega = dfe::EncodeDateTime(2026, 3, 12, 11, 0, 0);
         // Written padded to three digits, so 2 becomes "002". The "recusa" case leaves the number
         // at its default and expects no nTentativa element.
         d.nTentativa = 2;
         d.tpMotivo = TtpMotivo::tmOutro;
         d.xJustMotivo = "Portaria fechada no horario comercial";
         d.latGPS = -23.5;
         d.longGPS = -46.6;
         d.hashTentativaEntrega = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
         d.dhHashTentativaEntrega = dfe::EncodeDateTime(2026, 3, 12, 11, 5, 0);
       },
       {"<detEvento versao=\"1.00\"><descEvento>Insucesso na Entrega da NF-e</descEvento><cOrgaoAutor>35</cOrgaoAutor>"
        "<verAplic>Quinvo 1.0</verAplic><dhTentativaEntrega>2026-03-12T11:00:00",
        "</dhTentativaEntrega><nTentativa>002</nTentativa><tpMotivo>4</tpMotivo>"
        "<xJustMotivo>Portaria fechada no horario comercial</xJustMotivo><latGPS>-23.500000</latGPS>"
        "<longGPS>-46.600000</longGPS><hashTentativaEntrega>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</hashTentativaEntrega>"
        "<dhHashTentativaEntrega>2026-03-12T11:05:00",
        "</dhHashTentativaEntrega></detEvento>"},
       {}},
      {"recusa", dfe::teInsucessoEntregaNFe, "envEventoInsucessoNFe_v1.00.xsd",
       [](TDetEvento& d) {
         d.UF = "SP";
         d.dhTentativaEntrega = dfe::EncodeDateTime(2026, 3, 13, 8, 0, 0);
         d.tpMotivo = TtpMotivo::tmRecusa;
         // Set on purpose although the reason is a refusal: the writer must discard it, because
         // the justification belongs to tmOutro.
         d.xJustMotivo = "Texto que so vale para o motivo outro";
         d.hashTentativaEntrega = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
       },
       {"<tpMotivo>2</tpMotivo><hashTentativaEntrega>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</hashTentativaEntrega></detEvento>"},
       {"<nTentativa>", "<xJustMotivo>", "GPS>", "<dhHashTentativaEntrega>"}},
      {"cancelamento", dfe::teCancInsucessoEntregaNFe, "envEventoCancInsucessoNFe_v1.00.xsd",
       [](TDetEvento& d) { d.nProtEvento = "135260000000010"; },
       {"<descEvento>Cancelamento Insucesso na Entrega da NF-e</descEvento><cOrgaoAutor>35</cOrgaoAutor>"
        "<verAplic>Quinvo 1.0</verAplic><nProtEvento>135260000000010</nProtEvento></detEvento>"},
       {"<tpAutor>"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TEventoNFe w;
    Escrever(w, c.tipo, c.preencher);
    EmOrdem(w.XmlEnvio, c.trechos);
    for (const auto& a : c.ausentes) EXPECT_EQ(w.XmlEnvio.find(a), std::string::npos) << a;
    EXPECT_EQ(ValidateAgainst(w.XmlEnvio, Schema(c.schema, "nfe_insucesso")), "");

    // The expected values come from the event held by w, so w has to stay alive and unchanged
    // during the comparisons.
    const TDetEvento& e = w.Evento.Items(0).InfEvento.detEvento;
    TRetEventoNFe r;
    r.XmlRetorno = w.XmlEnvio;
    ASSERT_TRUE(r.LerXml());
    const TDetEvento& d = r.InfEvento.detEvento;
    EXPECT_EQ(r.InfEvento.tpEvento, c.tipo);
    EXPECT_EQ(d.nProtEvento, e.nProtEvento);
    EXPECT_EQ(d.nTentativa, e.nTentativa);
    // A cancellation carries no tpMotivo, so the reader is expected to report tmNaoEncontrado
    // instead of one of the real reasons.
    EXPECT_EQ(d.tpMotivo, c.tipo == dfe::teInsucessoEntregaNFe ? e.tpMotivo : TtpMotivo::tmNaoEncontrado);
    // For "recusa" the writer still holds the text but did not send it, so the value read back
    // must be empty.
    EXPECT_EQ(d.xJustMotivo, e.tpMotivo == TtpMotivo::tmOutro ? e.xJustMotivo : "");
    EXPECT_EQ(d.hashTentativaEntrega, e.hashTentativaEntrega);
    EXPECT_NEAR(d.latGPS, e.latGPS, 1e-9);
    if (c.tipo == dfe::teInsucessoEntregaNFe) EXPECT_TRUE(d.dhTentativaEntrega == e.dhTentativaEntrega);
  }
}

// Tries the three settings of tpAutorizacao with both kinds of document. Fourteen digits come out
// as CNPJ and eleven as CPF. Permission adds the conditions-of-use text, refusal writes "0"
// without that text, and "não informar" leaves out both elements.
TEST(EventoAtorInteressado, PartyAndPermissionValidateAndReadBack) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  struct Caso {
    const char* nome;
    const char* doc;
    TAutorizacao aut;
    std::vector<std::string> trechos;
    bool condicao;
  } casos[] = {
      {"permite", "11222333000181", TAutorizacao::taPermite,
       {"<descEvento>Ator interessado na NF-e</descEvento><cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor>"
        "<verAplic>Quinvo 1.0</verAplic><autXML><CNPJ>11222333000181</CNPJ></autXML><tpAutorizacao>1</tpAutorizacao>"
        "<xCondUso>O emitente ou destinatário da NF-e, declara que permite"},
       true},
      {"nao-permite", "12345678909", TAutorizacao::taNaoPermite,
       {"<autXML><CPF>12345678909</CPF></autXML><tpAutorizacao>0</tpAutorizacao></detEvento>"}, false},
      {"nao-informar", "11222333000181", TAutorizacao::taNaoInformar,
       {"<autXML><CNPJ>11222333000181</CNPJ></autXML></detEvento>"}, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TEventoNFe w;
    Escrever(w, dfe::teAtorInteressadoNFe, [&](TDetEvento& d) {
      d.tpAutor = TTipoAutor::taEmpresaEmitente;
      d.autXML.New().CNPJCPF = c.doc;
      d.tpAutorizacao = c.aut;
    });
    EmOrdem(w.XmlEnvio, c.trechos);
    // Compares presence with the flag, so the same line catches a missing text when permission is
    // given and a stray one when it is not.
    EXPECT_EQ(w.XmlEnvio.find("<xCondUso>") != std::string::npos, c.condicao);
    EXPECT_EQ(ValidateAgainst(w.XmlEnvio, Schema("envEventoAtorInteressado_v1.00.xsd", "nfe_ator_interessado")), "");
    EXPECT_EQ(w.ObterNomeArquivo(dfe::teAtorInteressadoNFe), Chave() + "-ator-inter.xml");

    TRetEventoNFe r;
    r.XmlRetorno = w.XmlEnvio;
    ASSERT_TRUE(r.LerXml());
    const TDetEvento& d = r.InfEvento.detEvento;
    // Stops the test if no party was read, because the next line takes the first item.
    ASSERT_EQ(d.autXML.Count(), 1);
    EXPECT_EQ(d.autXML.Items(0).CNPJCPF, c.doc);
    // Read only when present: a missing one leaves a new event's "não permite".
    EXPECT_EQ(d.tpAutorizacao, c.aut == TAutorizacao::taNaoInformar ? TAutorizacao::taNaoPermite : c.aut);
  }

  // A new event states "não permite" unless told otherwise.
  TEventoNFe novo;
  Escrever(novo, dfe::teAtorInteressadoNFe, [](TDetEvento& d) { d.autXML.New().CNPJCPF = "11222333000181"; });
  EmOrdem(novo.XmlEnvio, {"</autXML><tpAutorizacao>0</tpAutorizacao></detEvento>"});

  // A second party is written too, with an alert.
  TEventoNFe w;
  Escrever(w, dfe::teAtorInteressadoNFe, [](TDetEvento& d) {
    d.autXML.New().CNPJCPF = "11222333000181";
    d.autXML.New().CNPJCPF = "12345678909";
  });
  // The two autXML elements must follow each other directly, which shows that the excess party is
  // not dropped from the XML.
  EXPECT_NE(w.XmlEnvio.find("</autXML><autXML><CPF>12345678909</CPF></autXML>"), std::string::npos) << w.XmlEnvio;
  bool alerta = false;
  // Searches the whole list, so the test does not depend on the position of this alert or on how
  // many others are recorded.
  for (int i = 0; i < w.ListaDeAlertas().Count(); ++i)
    alerta |= w.ListaDeAlertas()[i].find("Máximo 1") != std::string::npos;
  EXPECT_TRUE(alerta);
}
