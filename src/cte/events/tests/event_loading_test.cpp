/*
 * Loads electronic transport document events into a TEventoCTe lot and compares every field of
 * interest with the value it was written from. INI input goes through LerFromIni as text or as a
 * path, and a load replaces what the lot held. Stored XML goes through LerXML or LerXMLFromString,
 * and each of those calls appends instead, so counts grow from one call to the next within a test.
 * The XML tests first build an event with GerarXml, sign it and read that text back. Files that
 * are written go through the shared test output folders, so their names must not clash with those
 * of other tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cte/events/event_cte.h"
#include "cte/testing/cte_fixture.h"
#include "platform/base/session_date.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::cte {
namespace {

// Turns a raised exception into its message so that a case fits one comparison. An empty result
// means only that nothing was raised, because the bool returned by LerFromIni is dropped. The lot
// comes in by reference, so the caller can still look at what was loaded before the exception.
std::string Erro(TEventoCTe& lote, const std::string& ini) {
  try {
    lote.LerFromIni(ini);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// Every kind of section the INI form has, with the numbering rules that end
// each list: EVENTO002 is missing (EVENTO003 is never reached), the two
// correction letters share DETEVENTO001/002, the second waybill has no
// sender (the GTV list stops there), the delivery list counts with four
// digits (infEntrega003 is not one of its sections).
const char kIni[] =
    "[EVENTO]\nidLote=42\n"
    "[EVENTO001]\nchCTe=35260311222333000181570010000004561000004568\ntpEvento=110110\nCNPJ=11.222.333/0001-81\n"
    "dhEvento=2026-03-11 09:30:00\nnSeqEvento=2\n"
    "[EVENTO003]\nchCTe=35260311222333000181570010000004561000004568\ntpEvento=110111\n"
    "[DETEVENTO001]\ngrupoAlterado=ide\ncampoAlterado=natOp\nvalorAlterado=TRANSPORTE\n"
    "[DETEVENTO002]\ngrupoAlterado=infDoc\ncampoAlterado=chave\nvalorAlterado=X\nnroItemAlterado=3\n";

TEST(EventoCTeIni, SectionListsEndWhereTheirNumberingStops) {
  TEventoCTe lote;
  lote.Evento.New();  // replaced
  ASSERT_TRUE(lote.LerFromIni(kIni));
  EXPECT_EQ(lote.idLote, 42);
  // One count covers two rules: the item added by New is gone, and EVENTO003 after the gap is not
  // read. If either had survived, the count would be 2.
  ASSERT_EQ(lote.Evento.Count(), 1);
  const TInfEvento& e = lote.Evento.GetItem(0).InfEvento;
  EXPECT_EQ(e.tpEvento, dfe::teCCe);
  EXPECT_EQ(e.nSeqEvento, 2);
  EXPECT_EQ(e.dhEvento, dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0));
  // The INI names no cOrgao. The 35 agrees with the first two digits of chCTe, the state code that
  // opens an access key.
  EXPECT_EQ(e.cOrgao(), 35);
  ASSERT_EQ(e.detEvento.infCorrecao.Count(), 2);
  EXPECT_EQ(e.detEvento.infCorrecao.GetItem(1).nroItemAlterado, 3);
  // rfind with a start position of 0 can only match at the beginning, so this is a prefix test
  // that does not search the rest of the long text.
  EXPECT_EQ(e.detEvento.xCondUso().rfind("A Carta de Correcao", 0), 0u);

  // Read from its file as well; the file is left for the fuzz seeds.
  const auto arquivo = test::Guardar("eventos-cce.ini", kIni);
  // A fresh lot is used, so the count of 1 can only come from the file.
  TEventoCTe doArquivo;
  ASSERT_TRUE(doArquivo.LerFromIni(arquivo.string()));
  EXPECT_EQ(doArquivo.Evento.Count(), 1);

  // No DETEVENTO001: a correction letter with no correction.
  TEventoCTe sem;
  sem.LerFromIni("[EVENTO001]\nchCTe=35260311222333000181570010000004561000004568\ntpEvento=110110\n");
  ASSERT_EQ(sem.Evento.Count(), 1);
  EXPECT_EQ(sem.Evento.GetItem(0).InfEvento.detEvento.infCorrecao.Count(), 0);
  // The section has no nSeqEvento, so this pins the default of 1.
  EXPECT_EQ(sem.Evento.GetItem(0).InfEvento.nSeqEvento, 1);
  EXPECT_FALSE(sem.Evento.GetItem(0).InfEvento.detEvento.xCondUso().empty());
}

TEST(EventoCTeIni, GtvWaybillsSpeciesAndParties) {
  const std::string ini =
      "[EVENTO001]\nchCTe=35260311222333000181570010000004561000004568\ntpEvento=110170\n"
      "[infGTV001]\nnDoc=00000000000000000001\nid=AIDF1\ndEmi=2026.03.09\nnDV=7\nqCarga=3,5\n"
      "[infEspecie001001]\ntpEspecie=2\nvEspecie=1.234,56\n[infEspecie001002]\ntpEspecie=4\nvEspecie=10\n"
      "[rem001]\nCNPJCPF=11222333000181\nUF=SP\nxNome=Banco Remetente\n"
      "[dest001]\nCNPJCPF=52998224725\nUF=RJ\nxNome=Jose\n"
      "[infGTV002]\nnDoc=00000000000000000002\n"
      "[infGTV003]\nnDoc=00000000000000000003\n[rem003]\nCNPJCPF=11222333000181\n[dest003]\nCNPJCPF=1\n";
  TEventoCTe lote;
  ASSERT_TRUE(lote.LerFromIni(ini));
  const TDetEvento& d = lote.Evento.GetItem(0).InfEvento.detEvento;
  // The second waybill is itself kept, since its missing sender is noticed only after it has been
  // added. The third has both parties and still is not read, hence 2 and not 3.
  ASSERT_EQ(d.infGTV.Count(), 2);
  const auto& g = d.infGTV.GetItem(0);
  EXPECT_EQ(g.dEmi, dfe::EncodeDateTime(2026, 3, 9, 0, 0, 0));
  EXPECT_DOUBLE_EQ(double(g.qCarga), 3.5);
  // The species sections carry two numbers, waybill then species: infEspecie001002 is the second
  // species of the first waybill.
  ASSERT_EQ(g.infEspecie.Count(), 2);
  EXPECT_EQ(g.infEspecie.GetItem(0).tpEspecie, teCheque);
  EXPECT_DOUBLE_EQ(double(g.infEspecie.GetItem(0).vEspecie), 1234.56);
  EXPECT_EQ(g.infEspecie.GetItem(1).tpEspecie, teOutros);
  EXPECT_EQ(g.rem.xNome, "Banco Remetente");
  EXPECT_EQ(g.dest.CNPJCPF, "52998224725");
  // The second waybill's sender stays empty; it picks up neither rem001 nor rem003.
  EXPECT_EQ(d.infGTV.GetItem(1).rem.CNPJCPF, "");
}

// The numbering goes on past three digits: event 1000 is EVENTO1000.
TEST(EventoCTeIni, EventsGoOnPastNineHundredNinetyNine) {
  const std::string k = "35260311222333000181570010000004561000004568";
  std::string ini;
  for (int n = 1; n <= 1000; ++n) {
    char sec[32];
    // %03d sets a minimum width, not a maximum: 7 gives EVENTO007 and 1000 gives EVENTO1000.
    std::snprintf(sec, sizeof sec, "[EVENTO%03d]\n", n);
    ini += std::string(sec) + "chCTe=" + k + "\ntpEvento=110111\nnProt=" + std::to_string(n) + "\n";
  }
  TEventoCTe lote;
  ASSERT_TRUE(lote.LerFromIni(ini));
  ASSERT_EQ(lote.Evento.Count(), 1000);
  // Each section stores its own number in nProt, so index 999 holding 1000 shows that the order
  // was kept and that the last item really came from EVENTO1000.
  EXPECT_EQ(lote.Evento.GetItem(999).InfEvento.detEvento.nProt, "1000");
}

TEST(EventoCTeIni, DeliveryNumbersClaimAndPayment) {
  const std::string k = "35260311222333000181570010000004561000004568";
  const std::string ini =
      "[EVENTO001]\nchCTe=" + k + "\ntpEvento=110180\nnProt=135260000012345\nUF=AM\n"
      "dhEntrega=2026-03-12 15:04:05\nlatitude=-3.119028\nlongitude=abc\n"
      "[infEntrega0001]\nchNFe=A\n[infEntrega0002]\nchNFe=B\n[infEntrega003]\nchNFe=C\n"
      "[EVENTO002]\nchCTe=" + k + "\ntpEvento=110113\nvICMS=1.234,56\nvCarga=x\nmodal=02\n"
      "[TOMADOR]\ntoma=3\nUF=RJ\nCNPJCPF=52998224725\n"
      "[EVENTO003]\nchCTe=" + k + "\ntpEvento=211110\nvBCCredPres=1500\ncCredPres=03\nDecPag=1\n"
      "[gIBSCredPres]\npCredPres=2,5\nvCredPres=37.5\n"
      "[EVENTO004]\nchCTe=" + k + "\ntpEvento=110300\nnPag=2\nCNPJReceb=11.222.333/0001-81\n"
      "[EVENTO005]\nchCTe=" + k + "\ntpEvento=999999\n";
  TEventoCTe lote;
  ASSERT_TRUE(lote.LerFromIni(ini));
  ASSERT_EQ(lote.Evento.Count(), 5);
  const TDetEvento& ce = lote.Evento.GetItem(0).InfEvento.detEvento;
  ASSERT_EQ(ce.infEntrega.Count(), 2);
  EXPECT_EQ(ce.infEntrega.GetItem(1).chNFe, "B");
  EXPECT_EQ(ce.dhEntrega, dfe::EncodeDateTime(2026, 3, 12, 15, 4, 5));
  EXPECT_DOUBLE_EQ(ce.latitude, -3.119028);
  // Text that is not a number reads as 0 without raising, here and for vCarga=x below. Codes are
  // stricter: a modal out of range raises.
  EXPECT_DOUBLE_EQ(ce.longitude, 0.0);
  const TDetEvento& epec = lote.Evento.GetItem(1).InfEvento.detEvento;
  EXPECT_DOUBLE_EQ(double(epec.vICMS), 1234.56);
  EXPECT_DOUBLE_EQ(double(epec.vCarga), 0.0);
  EXPECT_EQ(epec.modal, dfe::mdAereo);
  // The payer's fields come from TOMADOR, a section without a number, and land directly in the
  // event's detail.
  EXPECT_EQ(epec.toma, tmDestinatario);
  EXPECT_EQ(epec.CNPJCPF, "52998224725");
  const TDetEvento& cp = lote.Evento.GetItem(2).InfEvento.detEvento;
  EXPECT_EQ(cp.cCredPres, dfe::cp03);
  EXPECT_TRUE(cp.DecPag());
  EXPECT_FALSE(cp.xDecPag().empty());
  // Comma and point both work as the decimal mark: 2,5 gives 2.5 and 37.5 stays 37.5. With both
  // present, as in 1.234,56, the point only groups thousands.
  EXPECT_DOUBLE_EQ(cp.gIBSCredPres.pCredPres, 2.5);
  EXPECT_DOUBLE_EQ(cp.gIBSCredPres.vCredPres, 37.5);
  EXPECT_EQ(lote.Evento.GetItem(3).InfEvento.detEvento.pgto.CNPJReceb, "11222333000181");
  // An unknown event type does not raise or end the list; the event is kept and marked as not
  // mapped.
  EXPECT_EQ(lote.Evento.GetItem(4).InfEvento.tpEvento, dfe::teNaoMapeado);
}

// Dates typed as the machine writes them (its order of day, month and year,
// with ".", "-" or "/" between them) read as that date; "0" is none.
TEST(EventoCTeIni, DatesReadInTheMachinesDateFormat) {
  const std::string k = "35260311222333000181570010000004561000004568";
  // The date text is built at run time from the session's own format, so the expected values hold
  // whatever order and separator the machine uses.
  const std::string curta = convert::FormatSessionShortDate(Date{2026, 3, 11});
  const std::string sep = convert::SessionDateSeparator();
  std::string comPontos = curta;
  // The search resumes after the point just written. Starting again from the beginning would never
  // end on a machine whose separator is already a point.
  for (size_t p = comPontos.find(sep); p != std::string::npos; p = comPontos.find(sep, p + 1))
    comPontos.replace(p, sep.size(), ".");
  const std::string ini = "[EVENTO001]\nchCTe=" + k + "\ntpEvento=110113\ndhEvento=" + curta +
                          " 09:30:00\ndhEmi=" + comPontos + " 08:15:00\n[EVENTO002]\nchCTe=" + k +
                          "\ntpEvento=110111\ndhEvento=0\n";
  // The input differs from machine to machine, so a failure has to print it.
  SCOPED_TRACE(ini);
  TEventoCTe lote;
  ASSERT_TRUE(lote.LerFromIni(ini));
  ASSERT_EQ(lote.Evento.Count(), 2);
  const TInfEvento& e = lote.Evento.GetItem(0).InfEvento;
  EXPECT_EQ(e.dhEvento, dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0));
  EXPECT_EQ(e.detEvento.dhEmi, dfe::EncodeDateTime(2026, 3, 11, 8, 15, 0));
  EXPECT_EQ(lote.Evento.GetItem(1).InfEvento.dhEvento, TDateTime{});
}

TEST(EventoCTeIni, UnusableSourcesAndBadCodesRaise) {
  TEventoCTe lote;
  // This path is a single line and is reported as a file that was not found, whereas two lines
  // without a section get the INI message. A folder counts as not found too.
  const std::string falta = (test::PastaSaida() / "nao-existe.ini").string();
  struct {
    std::string fonte, erro;
  } casos[] = {
      {"", "String INI informada não é válida."},
      {"linha\noutra", "String INI informada não é válida."},
      {falta, "Arquivo: " + falta + " não encontrado."},
      {test::PastaSaida().string(), "Arquivo: " + test::PastaSaida().string() + " não encontrado."},
  };
  for (const auto& c : casos) EXPECT_EQ(Erro(lote, c.fonte), c.erro) << c.fonte;

  // A modal outside 01..06 raises; the events before it stay.
  const std::string k = "35260311222333000181570010000004561000004568";
  EXPECT_NE(Erro(lote, "[EVENTO001]\nchCTe=" + k + "\ntpEvento=110111\n[EVENTO002]\nchCTe=" + k +
                           "\ntpEvento=110113\nmodal=07\n"),
            "");
  // The second event is already in the list when its modal raises, so it is counted along with the
  // first. A caller that catches the exception is left with a partly filled lot.
  EXPECT_EQ(lote.Evento.Count(), 2);
  EXPECT_NE(Erro(lote, "[EVENTO001]\nchCTe=" + k + "\ntpEvento=211110\ncCredPres=14\n"), "");
}

// A stored processed event of a disagreement, read back: the request's
// fields, its signature, the first result; calling again appends again.
TEST(EventoCTeXml, ProcessedEventReloadsWithSignatureAndResult) {
  test::FusosDosEstados();
  TEventoCTe origem;
  origem.Versao = "4.00";
  // The reference points into the item held by origem, so what is set through it is what GerarXml
  // writes, and e.Id can be compared after the reload.
  auto& e = origem.Evento.New().InfEvento;
  e.tpEvento = dfe::tePrestDesacordo;
  e.chCTe = test::kChaveCTe;
  e.CNPJ = "11222333000181";
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
  e.nSeqEvento = 1;
  e.detEvento.xOBS = "Mercadoria entregue com avaria total";
  origem.GerarXml();
  const std::string assinado = test::Empresa()->Assinar(origem.XmlEnvio, "eventoCTe", "infEvento");
  // The signed event is joined in as text, unchanged, because the signature covers its exact
  // content. Two results follow, 135 with a protocol and 136 without, so that reading the wrong
  // one would show.
  const std::string proc =
      "<procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" + assinado +
      "<retEventoCTe versao=\"4.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
      "<cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chCTe>" + std::string(test::kChaveCTe) +
      "</chCTe><tpEvento>610110</tpEvento><nSeqEvento>1</nSeqEvento><nProt>135260000099999</nProt></infEvento>"
      "<infEvento><tpAmb>2</tpAmb><cStat>136</cStat></infEvento></retEventoCTe></procEventoCTe>";
  // The answer with two results is the reader's fixture, not a document:
  // it goes under a name of its own (the processed event of this key is the
  // component's) and leaves no file behind.
  const auto arquivo = test::Guardar("leitura-retorno-duplo.xml", proc);
  // A failed ASSERT returns from the test at once, so removal sits in a destructor that runs on
  // every way out. The error_code overload keeps remove from throwing there.
  struct Remove {
    std::filesystem::path p;
    ~Remove() {
      std::error_code ec;
      std::filesystem::remove(p, ec);
    }
  } remove{arquivo};

  TEventoCTe lote;
  ASSERT_TRUE(lote.LerXML(arquivo.string()));
  // The same document is read again from memory with a UTF-8 byte order mark in front; the loop
  // below expects both items to be equal in content.
  ASSERT_TRUE(lote.LerXMLFromString("\xEF\xBB\xBF" + proc));
  ASSERT_EQ(lote.Evento.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TInfEventoCollectionItem& it = lote.Evento.GetItem(i);
    EXPECT_EQ(it.InfEvento.tpEvento, dfe::tePrestDesacordo);
    EXPECT_EQ(it.InfEvento.detEvento.xOBS, "Mercadoria entregue com avaria total");
    EXPECT_EQ(it.InfEvento.Id, e.Id);
    EXPECT_EQ(it.RetInfEvento.cStat, 135);
    EXPECT_EQ(it.RetInfEvento.nProt, "135260000099999");
    EXPECT_FALSE(it.signature.SignatureValue.empty());
    EXPECT_FALSE(it.signature.X509Certificate.empty());
    EXPECT_FALSE(it.InfEvento.detEvento.xCondUso().empty());
  }
  // The mark does not hinder parsing, yet the text kept in XML still begins with it.
  EXPECT_EQ(lote.Evento.GetItem(1).XML.rfind("\xEF\xBB\xBF", 0), 0u);

  // What does not read still appends an event, and says so.
  EXPECT_FALSE(lote.LerXMLFromString("<procEventoCTe><retEventoCTe/></procEventoCTe>"));
  EXPECT_EQ(lote.Evento.Count(), 3);
  try {
    lote.LerXML((test::PastaSaida() / "nao-existe.xml").string());
    ADD_FAILURE() << "a missing file must raise";
  } catch (const EventoException& x) {
    EXPECT_EQ(std::string(x.what()), "Arquivo: " + (test::PastaSaida() / "nao-existe.xml").string() + " não encontrado.");
  }
  // A file far beyond any event is refused before it is read, and the lot is untouched.
  const std::filesystem::path grande = test::PastaSaida() / "evento-grande.xml";
  { std::ofstream(grande, std::ios::binary) << "<procEventoCTe>"; }
  // The stream above closes with its block, so its content is on disk before the size changes. The
  // new size is 16777217 bytes, one more than the limit, reached without writing that much data.
  std::filesystem::resize_file(grande, (16u << 20) + 1);
  try {
    lote.LerXML(grande.string());
    ADD_FAILURE() << "an oversized file must raise";
  } catch (const EventoException& x) {
    EXPECT_EQ(std::string(x.what()), "Arquivo: " + grande.string() + " maior que o máximo de 16777216 bytes.");
  }
  // Still 3: the two calls that raised added nothing, unlike the unreadable text before them,
  // which returned false and took the count from 2 to 3.
  EXPECT_EQ(lote.Evento.Count(), 3);
  std::filesystem::remove(grande);
}

// An event read from a signed document keeps the UTC offset of its time when
// it is written again, whatever the machine's zone or the state's rule.
TEST(EventoCTeLeitura, ReadEventKeepsItsOffsetWhenWrittenAgain) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  // Whatever offset the machine or the state would give, it can equal at most one of these three,
  // so the others fail if the offset is worked out anew.
  for (const std::string fuso : {"-03:00", "-02:00", "+01:00"}) {
    SCOPED_TRACE(fuso);
    TEventoCTe origem;
    origem.Versao = "4.00";
    auto& e = origem.Evento.New().InfEvento;
    e.tpEvento = dfe::tePrestDesacordo;
    e.chCTe = test::kChaveCTe;
    e.CNPJ = "11222333000181";
    e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
    e.nSeqEvento = 1;
    e.detEvento.xOBS = "Mercadoria entregue com avaria total";
    origem.GerarXml();
    std::string texto = origem.XmlEnvio;
    const size_t p = texto.find("</dhEvento>");
    ASSERT_NE(p, std::string::npos);
    // An offset such as -03:00 has six characters and stands right before the closing tag, so it
    // is swapped in place. This must come before signing, since a later change would no longer
    // match the signature.
    texto.replace(p - 6, 6, fuso);
    const std::string lido = test::Empresa()->Assinar(texto, "eventoCTe", "infEvento");

    TEventoCTe w;
    w.Versao = "4.00";
    ASSERT_TRUE(w.LerXMLFromString(lido));
    w.GerarXml();
    // The clock time stays 09:30:00 for each offset; the reader must not convert it to another
    // zone.
    EXPECT_NE(w.XmlEnvio.find("<dhEvento>2026-03-11T09:30:00" + fuso + "</dhEvento>"), std::string::npos)
        << w.XmlEnvio;
    // The rewritten text is signed anew and validated, not the text that was read, so the schema
    // check covers what GerarXml produced from a loaded event.
    const std::string assinado = test::Empresa()->Assinar(w.XmlEnvio, "eventoCTe", "infEvento");
    EXPECT_EQ(test::Validar(assinado, "eventoCTe_v4.00.xsd"), "");
    const auto saida = quinvo::test_output::Folder("event-offsets") / ("cte-" + fuso + ".xml");
    std::ofstream(saida, std::ios::binary) << assinado;
  }
}

}  // namespace
}  // namespace quinvo::cte
