/*
 * Exercises the NF-e component from outside: its settings and folders, schema choice, the document
 * list with its loading, writing and saving, atomic file replacement, and the voiding request with
 * its answer. Most tests build a document with the fixture and TNFeXmlWriter, feed the text to a
 * TFiscNFe of their own and compare what the entries then hold. Tests that touch the disk work in
 * a folder emptied by Saida, so no result depends on an earlier run. State is shared between tests
 * only through the write hook, which its test must clear again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "dfe/states/date_time.h"
#include "dfe/base/access_key.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/base/testing/test_output.h"

using namespace quinvo;
using namespace quinvo::nfe;
namespace fs = std::filesystem;

namespace {
// Removing the folder before creating it matters: a file left by an earlier run could otherwise
// satisfy a check on a write that never happened.
fs::path Saida(const std::string& nome) {
  fs::path p = quinvo::test_output::Folder("nfe_component") / nome;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}
}  // namespace

// Pins the values a fresh component starts with, then the setters that normalise their input.
// Changing a default breaks this test before it surprises a caller who relies on it.
TEST(ConfiguracoesNFe, DefaultsAndSetters) {
  TFiscNFe nfe;
  auto& g = nfe.Configuracoes().Geral();
  EXPECT_EQ(g.ModeloDFCodigo(), 55);
  EXPECT_EQ(g.VersaoDF, TVersaoDF::ve400);
  EXPECT_EQ(g.VersaoQRCode, TVersaoQrCode::veqr200);
  EXPECT_TRUE(g.CamposFatObrigatorios);
  EXPECT_EQ(nfe.Configuracoes().WebServices().ResourceName, "DEZoDIzEzavozud");
  EXPECT_EQ(nfe.Configuracoes().SessaoIni(), "NFe");
  auto& a = nfe.Configuracoes().Arquivos();
  EXPECT_FALSE(a.EmissaoPathNFe || a.SalvarEvento || a.SalvarApenasNFeProcessadas || a.NormatizarMunicipios);
  EXPECT_TRUE(a.PathNFe.empty() && a.PathInu.empty() && a.PathEvento.empty());
  // One setter drives both the numeric model and the document name, so 65 and "NFCe" must change
  // together.
  g.SetModeloDF(TModeloDF::moNFCe);
  EXPECT_EQ(g.ModeloDFCodigo(), 65);
  EXPECT_EQ(nfe.GetNomeModeloDFe(), "NFCe");
  // The identifier is padded with zeros to six digits, so "12" becomes "000012". Text that is not
  // a number, or is empty, gives "000000". 2147483647 is the largest signed 32-bit value and
  // passes with its ten digits; one more no longer fits and falls back to zeros as well.
  struct {
    const char* in;
    const char* out;
  } ids[] = {{"12", "000012"},         {"abc", "000000"},           {"000001", "000001"},
             {"2147483647", "2147483647"}, {"2147483648", "000000"}, {"", "000000"}};
  for (const auto& c : ids) {
    g.SetIdCSC(c.in);
    EXPECT_EQ(g.IdCSC(), c.out) << c.in;
  }
  g.SetCSC("  ABC123  ");
  EXPECT_EQ(g.CSC(), "ABC123");
}

// Checks the order of the folder levels: base, CNPJ, model name, then year and month. The second
// half uses a separate component, so the separation switches set on the first do not leak into the
// event path.
TEST(ConfiguracoesNFe, DocumentAndEventFolders) {
  fs::path base = Saida("pastas");
  TFiscNFe nfe;
  auto& a = nfe.Configuracoes().Arquivos();
  a.PathNFe = (base / "nfe").string();
  a.PathEvento = (base / "ev").string();
  a.SepararPorCNPJ = true;
  a.SepararPorModelo = true;
  a.SetSepararPorMes(true);
  // The CNPJ loses its punctuation before it becomes a folder name, and 10 March 2026 becomes
  // "202603". The call also creates the folder on disk, as the is_directory check below requires.
  std::string p = a.GetPathNFe(dfe::EncodeDateTime(2026, 3, 10, 0, 0, 0), "11.222.333/0001-81", "", 55);
  EXPECT_EQ(fs::path(p), base / "nfe" / "11222333000181" / "NFe" / "202603");
  EXPECT_TRUE(fs::is_directory(p));
  TFiscNFe outro;
  auto& b = outro.Configuracoes().Arquivos();
  b.PathEvento = (base / "ev").string();
  // With only the literal switched on, the path ends in Evento/Cancelamento, with no CNPJ, model
  // or month level after it.
  b.AdicionarLiteral = true;
  std::string e = b.GetPathEvento(dfe::teCancelamento, "11222333000181", "", dfe::EncodeDateTime(2026, 3, 10, 0, 0, 0));
  EXPECT_EQ(fs::path(e).filename(), "Cancelamento");
  EXPECT_EQ(fs::path(e).parent_path().filename(), "Evento");
}

// Covers the static status and schema helpers, which need no component, and then the schema file
// names, which depend on the model and the schema folder in the settings.
TEST(FiscNFe, StatusPredicatesAndSchemas) {
  EXPECT_FALSE(TFiscNFe::CstatProcessado(110));
  EXPECT_TRUE(TFiscNFe::CstatCancelada(135));
  for (int c : {100, 120, 150}) EXPECT_TRUE(TFiscNFe::CstatConfirmada(c)) << c;
  // The answer depends on version, model and state together: state 13 is refused for moNFCe under
  // ve310, yet accepted for moNFe under the same version and for moNFCe under ve400.
  EXPECT_FALSE(TFiscNFe::EhAutorizacao(TVersaoDF::ve310, TModeloDF::moNFCe, 13));
  EXPECT_TRUE(TFiscNFe::EhAutorizacao(TVersaoDF::ve310, TModeloDF::moNFe, 13));
  EXPECT_TRUE(TFiscNFe::EhAutorizacao(TVersaoDF::ve400, TModeloDF::moNFCe, 13));
  EXPECT_FALSE(TFiscNFe::EhAutorizacao(TVersaoDF::ve300, TModeloDF::moNFe, 35));
  struct {
    const char* xml;
    TSchemaNFe s;
  } casos[] = {
      {"<infEvento><tpEvento> 210240 </tpEvento></infEvento>", TSchemaNFe::schEnvConfRecebto},
      {"<infEvento><tpEvento>\r\n\t110111\n</tpEvento></infEvento>", TSchemaNFe::schEnvEventoCancNFe},
      {"<infEvento><tpEvento>110111</tpEvento>", TSchemaNFe::schEnvEventoCancNFe},
      {"<infEvento><tpEvento>110110</tpEvento>", TSchemaNFe::schEnvCCe},
      {"<infInut>", TSchemaNFe::schInutNFe},
      {"<qualquer/>", TSchemaNFe::schNfe},
  };
  // The event code is found even with blanks, tabs or line breaks around it, and without a closing
  // infEvento tag. Text with no known marker counts as a plain document, schNfe.
  for (const auto& c : casos) EXPECT_EQ(TFiscNFe::IdentificaSchema(c.xml), c.s) << c.xml;
  TFiscNFe nfe;
  nfe.Configuracoes().Geral().SetModeloDF(TModeloDF::moNFCe);
  nfe.Configuracoes().Arquivos().SetPathSchemas("/schemas");
  // The model is part of the EPEC file name, hence "e110140NFCe", while the CCe names below carry
  // no model although the same component is still set to moNFCe.
  EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvEPEC, 1), "/schemas/e110140NFCe_v1.00.xsd");
  // A version of zero gives an empty name, not a path to a file without a version.
  EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvEPEC, 0), "");
  // A folder written with backslashes is joined with a backslash, and the two CCe cases must give
  // the same path whether or not the folder already ends in one.
  nfe.Configuracoes().Arquivos().SetPathSchemas("C:\\Quinvo\\Schemas\\");
  EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvCCe, 1), "C:\\Quinvo\\Schemas\\e110110_v1.00.xsd");
  nfe.Configuracoes().Arquivos().SetPathSchemas("C:\\Quinvo\\Schemas");
  EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(TSchemaNFe::schEnvCCe, 1), "C:\\Quinvo\\Schemas\\e110110_v1.00.xsd");
}

TEST(NotasFiscais, LoadingCutsDocumentsAndNamesFiles) {
  TFiscNFe nfe;
  // Builds a processed document for the given number: the signed NF-e plus a protocol with status
  // 100 that names the same key. The key goes back through chave so that the test can tell the two
  // documents apart.
  auto proc = [](int nNF, std::string& chave) {
    TNFe d;
    test::FillNFe(d);
    test::FillDummySignature(d);
    d.Ide.nNF = nNF;
    TNFeXmlWriter w(d);
    w.GerarXml();
    chave = dfe::RemoverPrefixoChave(d.infNFe.ID);
    TProcDFe p("4.00", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "nfeProc", "NFe");
    p.XML_DFe = static_cast<const TNFeXmlWriter&>(w).Document();
    p.XML_prot = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>X</verAplic><chNFe>" + chave +
                 "</chNFe><dhRecbto>2026-03-10T10:00:00-03:00</dhRecbto><nProt>135260000000001</nProt>"
                 "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><cStat>100</cStat><xMotivo>Autorizado</xMotivo>"
                 "</infProt></protNFe>";
    return p.GerarXML();
  };
  std::string k1, k2;
  std::string t1 = proc(1, k1), t2 = proc(2, k2);
  auto proc1 = [&](const std::string&) { return t1; };
  // Two complete documents joined by a line break must become two entries. That the second key is
  // missing from the first entry's text shows that the cut falls between them.
  ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(t1 + "\n" + t2));
  ASSERT_EQ(nfe.NotasFiscais().Count(), 2);
  EXPECT_EQ(nfe.NotasFiscais().Items(1).NumID(), k2);
  EXPECT_EQ(nfe.NotasFiscais().Items(0).XMLOriginal().find(k2), std::string::npos);
  EXPECT_TRUE(nfe.NotasFiscais().Items(0).Confirmada());
  // The text arrived with a signature, so asking for the signed XML hands back the loaded text and
  // does not sign again.
  EXPECT_EQ(nfe.NotasFiscais().Items(0).XMLAssinado(), nfe.NotasFiscais().Items(0).XMLOriginal());

  NotaFiscal& n = nfe.NotasFiscais().Items(0);
  // A name that already has a folder wins over the folder argument; an empty name is built from
  // the key plus "-nfe.xml".
  EXPECT_EQ(n.CalcularNomeArquivoCompleto("/pasta/x.xml", "/outra"), "/pasta/x.xml");
  EXPECT_EQ(fs::path(n.CalcularNomeArquivoCompleto("", "/outra")), fs::path("/outra") / (k1 + "-nfe.xml"));
  NotaFiscal& vazia = nfe.NotasFiscais().Add();
  // A new entry has no key yet, so there is nothing to name the file after and the call must
  // throw.
  EXPECT_THROW(vazia.CalcularNomeArquivoCompleto(), EFiscNFeException);
  // A key that would lead out of the folder is refused as well.
  vazia.NFe().infNFe.ID = "NFe35/../../../tmp/x";
  EXPECT_THROW(vazia.CalcularNomeArquivoCompleto("", "/outra"), EFiscNFeException);
  // The key of an issuer whose CNPJ carries letters names its file as well;
  // other characters than digits and upper-case letters name none.
  const std::string alfanumerica = "35260312ABC34501DE3555001000000001112345678" "0";
  // The key keeps its 44 characters: the issuer part here is 12ABC34501DE35, 14 characters in
  // which letters stand among the digits.
  vazia.NFe().infNFe.ID = "NFe" + alfanumerica;
  EXPECT_EQ(fs::path(vazia.CalcularNomeArquivoCompleto("", "/outra")), fs::path("/outra") / (alfanumerica + "-nfe.xml"));
  vazia.NFe().infNFe.ID = "NFe35260312abc34501DE3555001000000001112345678" "0";
  EXPECT_THROW(vazia.CalcularNomeArquivoCompleto("", "/outra"), EFiscNFeException);

  fs::path dir = Saida("carga");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before LoadFromFile opens it.
  std::ofstream(dir / "nota.xml") << proc1(k1);
  TFiscNFe outro;
  ASSERT_TRUE(outro.NotasFiscais().LoadFromFile((dir / "nota.xml").string()));
  EXPECT_EQ(outro.NotasFiscais().Items(0).NomeArq, (dir / "nota.xml").string());
  EXPECT_THROW(outro.NotasFiscais().LoadFromFile((dir / "falta.xml").string()), EFiscNFeException);
}

TEST(NotasFiscais, WritingXmlInsertAndSettingAnItem) {
  TFiscNFe nfe;
  TNFe d;
  test::FillNFe(d);
  test::FillDummySignature(d);
  d.Ide.nNF = 77;
  TNFeXmlWriter w(d);
  w.GerarXml();
  const std::string texto = static_cast<const TNFeXmlWriter&>(w).Document();

  // Writing the XML reads it into the model.
  NotaFiscal& a = nfe.NotasFiscais().Add();
  a.SetXML(texto);
  EXPECT_EQ(a.NFe().Ide.nNF, 77);
  EXPECT_EQ(a.XML(), a.XMLOriginal());
  EXPECT_EQ(a.XMLAssinado(), a.XMLOriginal());
  a.NomeArq = "/pasta/nota.xml";

  // Insert puts a new entry with the defaults where it is asked.
  NotaFiscal& b = nfe.NotasFiscais().Insert(0);
  // Addresses are compared on purpose: the list holds its entries through unique_ptr, so the
  // reference a stays valid while Insert shifts it from position 0 to 1.
  EXPECT_EQ(&nfe.NotasFiscais().Items(0), &b);
  EXPECT_EQ(&nfe.NotasFiscais().Items(1), &a);
  EXPECT_EQ(b.NFe().Ide.verProc, "FiscNFe");
  EXPECT_EQ(b.Index(), 0);
  EXPECT_EQ(a.Index(), 1);
  // Positions run from 0 to Count inclusive. With two entries, 3 is refused and leaves the list
  // unchanged, while 2 appends at the end.
  EXPECT_THROW(nfe.NotasFiscais().Insert(3), std::out_of_range);
  EXPECT_EQ(nfe.NotasFiscais().Count(), 2);
  nfe.NotasFiscais().Insert(2);
  EXPECT_EQ(nfe.NotasFiscais().Count(), 3);

  // Setting an item copies the entry; the list keeps its own object.
  nfe.NotasFiscais().SetItems(0, a);
  EXPECT_EQ(&nfe.NotasFiscais().Items(0), &b);
  EXPECT_EQ(b.NFe().Ide.nNF, 77);
  EXPECT_EQ(b.XMLOriginal(), a.XMLOriginal());
  EXPECT_EQ(b.NomeArq, "/pasta/nota.xml");
  EXPECT_EQ(b.NumID(), a.NumID());
  // Changing the source afterwards must not reach the copy, which proves that the two entries
  // share no model.
  a.NFe().Ide.nNF = 78;
  EXPECT_EQ(b.NFe().Ide.nNF, 77);
  EXPECT_THROW(nfe.NotasFiscais().SetItems(3, a), std::out_of_range);
}

TEST(NotasFiscais, TextOfAnotherCodePageBecomesUtf8AndNewEntriesAreBrazilian) {
  TFiscNFe nfe;
  NotaFiscal& nova = nfe.NotasFiscais().Add();
  EXPECT_EQ(nova.NFe().Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(nova.NFe().Dest.EnderDest.cPais, 1058);

  TNFe d;
  test::FillNFe(d);
  test::FillDummySignature(d);
  d.InfAdic.infCpl = "Entrega em São Paulo, produção própria";
  TNFeXmlWriter w(d);
  // The accents have to survive the writer, since they are the very bytes that differ between the
  // two encodings.
  w.Opcoes().SetRetirarAcentos(false);
  w.GerarXml();
  std::string utf8 = static_cast<const TNFeXmlWriter&>(w).Document();
  // The original declaration is cut off because the text below gets its own, and a document may
  // have just one.
  if (utf8.rfind("<?xml", 0) == 0) utf8 = utf8.substr(utf8.find("?>") + 2);
  // The same document as an ISO-8859-1 file would hold it.
  std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // In UTF-8 the letters from U+00C0 to U+00FF are C3 plus a second byte, and that byte plus 40
    // hex is the ISO-8859-1 code: "ã" is C3 A3 and becomes E3. The ++i consumes the second byte so
    // that it is not copied again.
    if (c == 0xC3) latin += static_cast<char>(static_cast<unsigned char>(utf8[++i]) + 0x40);
    else latin += utf8[i];
  }
  ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(latin));
  // Loading appends to the list, so the document sits at index 1, behind the entry added at the
  // start.
  NotaFiscal& n = nfe.NotasFiscais().Items(1);
  EXPECT_EQ(n.XMLOriginal().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_NE(n.XMLOriginal().find("São Paulo, produção própria"), std::string::npos);
  EXPECT_EQ(n.NFe().InfAdic.infCpl, d.InfAdic.infCpl);
}

TEST(NotasFiscais, EveryWritingOfAnEntryTakesTheSettingsOfItsRun) {
  TFiscNFe nfe;
  NotaFiscal& n = nfe.NotasFiscais().Add();
  test::FillNFe(n.NFe());
  n.NFe().InfAdic.infCpl = "Operação isenta";
  auto& g = nfe.Configuracoes().Geral();
  const std::string obsoletos = "os valores fggNunca e fggSempre estão obsoletos";

  g.GerargIBSCBSEgTribSN = dfe::fggNunca;
  const std::string primeiro = n.GerarXML();
  EXPECT_NE(n.Alertas().find(obsoletos), std::string::npos);
  EXPECT_NE(primeiro.find("Operacao isenta"), std::string::npos);
  // The same settings give the same text and the same alerts, not twice.
  const std::string alertas = n.Alertas();
  // A second run must replace the alerts of the first; appending them would make this comparison
  // fail.
  EXPECT_EQ(n.GerarXML(), primeiro);
  EXPECT_EQ(n.Alertas(), alertas);

  // Changed settings take effect in the next writing; its alerts alone remain.
  g.GerargIBSCBSEgTribSN = dfe::fggSomentegIBSCBS;
  g.RetirarAcentos = false;
  const std::string segundo = n.GerarXML();
  EXPECT_EQ(n.Alertas().find(obsoletos), std::string::npos);
  EXPECT_NE(segundo.find("Operação isenta"), std::string::npos);

  // Reading a text and writing again gives that text's document.
  TFiscNFe outro;
  NotaFiscal& m = outro.NotasFiscais().Add();
  m.LerXML(segundo);
  EXPECT_EQ(m.NFe().Ide.nNF, n.NFe().Ide.nNF);
  // Each component has its own settings, and accents are removed by default. Without this line the
  // rewritten text would say "Operacao" and differ from the one that was read.
  outro.Configuracoes().Geral().RetirarAcentos = false;
  EXPECT_EQ(m.GerarXML(), segundo);
  EXPECT_EQ(m.GerarXML(), segundo);
}

TEST(NotasFiscais, SavingGoesThroughTheComponentWriterAndItsLog) {
  TFiscNFe nfe;
  std::vector<std::string> log;
  bool tratar = false;
  // The handler's second argument decides what happens to the error: false lets it go on as an
  // exception, true makes the saving call answer false. The test flips tratar to see both.
  nfe.OnGerarLog = [&](const std::string& l, bool& tratado) {
    log.push_back(l);
    tratado = tratar;
  };
  TNFe d;
  test::FillNFe(d);
  test::FillDummySignature(d);
  TNFeXmlWriter w(d);
  w.GerarXml();
  NotaFiscal& n = nfe.NotasFiscais().Add();
  n.SetXML(static_cast<const TNFeXmlWriter&>(w).Document());
  const std::string chave = n.NumID();

  // A good write: true, the document replaced whole, readable by this user only.
  fs::path dir = Saida("gravar");
  std::ofstream(dir / "nota.xml") << "<antigo/>";
  EXPECT_TRUE(n.GravarXML("nota.xml", dir.string()));
  EXPECT_EQ(n.NomeArq, (dir / "nota.xml").string());
  std::ifstream f(dir / "nota.xml");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), {}), n.XMLOriginal());
  // The mask keeps only the nine permission bits, so special mode bits cannot disturb the
  // comparison with owner read and write.
  EXPECT_EQ(fs::status(dir / "nota.xml").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(log.empty());

  // A folder that is a file: the component logs the error and raises it...
  std::ofstream(dir / "arquivo") << "x";
  // "arquivo" is a regular file, so no folder can be created below it. This makes the save fail
  // without depending on user rights or disk space.
  const std::string bloqueada = (dir / "arquivo" / "sub").string();
  try {
    n.GravarXML("", bloqueada);
    // Reached only when the call does not throw, which would otherwise pass unnoticed.
    ADD_FAILURE();
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Erro ao salvar.\r\n", 0), 0u) << e.what();
  }
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("ERRO: Erro ao salvar.\r\n", 0), 0u) << log[0];
  // ...or, once its log handler takes it, the call answers false.
  tratar = true;
  EXPECT_FALSE(n.GravarXML("", bloqueada));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].rfind("ERRO: Erro ao salvar.\r\n", 0), 0u) << log[1];
  EXPECT_FALSE(fs::exists(fs::path(bloqueada) / (chave + "-nfe.xml")));

  // A name without a file part is the component's own error, logged as it is.
  EXPECT_FALSE(n.GravarXML((dir / "pasta").string() + "/"));
  EXPECT_EQ(log.back(), "ERRO: Nome de arquivo não informado");

  // The list stops at the first entry that is not saved.
  TFiscNFe outro;
  outro.OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
  outro.NotasFiscais().Add().SetXML(n.XMLOriginal());
  outro.NotasFiscais().Add().SetXML(n.XMLOriginal());
  EXPECT_FALSE(outro.NotasFiscais().GravarXML((dir / "arquivo" / "x.xml").string()));
  // The second entry's file name is still empty, which shows that the list never tried to save it.
  EXPECT_TRUE(outro.NotasFiscais().Items(1).NomeArq.empty());
}

TEST(GravacaoAtomica, ReplacesWholeOrNothing) {
  fs::path dir = Saida("atomica");
  fs::path arq = dir / "doc.xml";
  GravarArquivoAtomico(arq.string(), "<a>antigo</a>");
  // The hook throws between the partial write of the temporary file and the rename, the moment at
  // which a direct overwrite would already have damaged the old text.
  GanchoGravacaoAtomica() = [](const std::string&) { throw std::runtime_error("disco cheio"); };
  EXPECT_THROW(GravarArquivoAtomico(arq.string(), "<a>novo</a>"), std::runtime_error);
  // The hook outlives this test, so it has to be cleared or later atomic writes in the same
  // process would throw too.
  GanchoGravacaoAtomica() = nullptr;
  std::ifstream f(arq);
  std::string t((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(t, "<a>antigo</a>");
}

namespace quinvo::nfe {

// The same eleven digits are sent for two states. State 51 writes them as CPF and pads them with
// "000" to the 14 places of the Id; state 35 writes them as CNPJ without padding.
TEST(InutDFe, RequestIdDocumentAndAnswer) {
  struct Caso {
    int uf;
    const char* id;
    const char* doc;
  } casos[] = {
      {51, "ID" "51" "26" "000" "12345678909" "55" "001" "000000005" "000000007", "<CPF>12345678909</CPF>"},
      {35, "ID" "35" "26" "12345678909" "55" "001" "000000005" "000000007", "<CNPJ>12345678909</CNPJ>"},
  };
  for (const auto& c : casos) {
    TinutDFe w("xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "NFe", "nNFIni", "nNFFin");
    w.cUF = c.uf;
    w.ano = 2026;
    w.CNPJ = "123.456.789-09";
    w.modelo = 55;
    w.serie = 1;
    w.nNumIni = 5;
    w.nNumFin = 7;
    w.xJust = "SALTO NA NUMERACAO & ERRO";
    w.Versao = "4.00";
    std::string x = w.GerarXML();
    EXPECT_EQ(w.ID, c.id);
    EXPECT_NE(x.find(c.doc), std::string::npos) << x;
    EXPECT_NE(x.find("<ano>26</ano>"), std::string::npos);
    EXPECT_NE(x.find("<nNFIni>5</nNFIni><nNFFin>7</nNFFin><xJust>SALTO NA NUMERACAO &amp; ERRO</xJust>"),
              std::string::npos);
    // The file name is the Id without its two leading letters, followed by "-ped-inu.xml".
    EXPECT_EQ(w.ObterNomeArquivo(), std::string(c.id).substr(2) + "-ped-inu.xml");
  }
  const std::string inf =
      "<infInut Id=\"ID351\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>102</cStat><xMotivo>Homologado</xMotivo>"
      "<cUF>35</cUF><ano>26</ano><CPF>12345678909</CPF><mod>55</mod><serie>1</serie><nNFIni>5</nNFIni>"
      "<nNFFin>7</nNFFin><dhRecbto>2026-03-10T10:00:00-03:00</dhRecbto><nProt>135260000000001</nProt></infInut>";
  for (const std::string& texto :
       {"<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + inf + "</retInutNFe>",
        "<x versao=\"4.00\"><retInutNFe>" + inf + "</retInutNFe></x>"}) {
    // Each text is read by a fresh object, so no field can pass with a value from the previous
    // one. In the second text the version stands only on the outer element and must still be
    // found.
    TRetInutDFe r("NFe", "nNFIni", "nNFFin");
    r.XmlRetorno = texto;
    ASSERT_TRUE(r.LerXml()) << texto;
    EXPECT_EQ(r.versao, "4.00");
    EXPECT_EQ(r.cStat, 102);
    // The answer carries a CPF element, yet the number lands in the CNPJ field, which serves both
    // kinds of taxpayer.
    EXPECT_EQ(r.CNPJ, "12345678909");
    EXPECT_EQ(r.nNumIni, 5);
    EXPECT_EQ(r.nNumFin, 7);
    EXPECT_EQ(r.nProt, "135260000000001");
  }
  // A filed voiding: the answer repeats neither the justification nor the
  // Id; both come from the signed request beside it.
  {
    TRetInutDFe r("NFe", "nNFIni", "nNFFin");
    std::string resposta = inf;
    // The 11 characters are the blank, the attribute name and its quoted value. With them gone
    // from the answer, the Id checked below can only come from the request.
    resposta.replace(resposta.find(" Id=\"ID351\""), 11, "");
    r.XmlRetorno = "<procInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><inutNFe versao=\"4.00\">"
                   "<infInut Id=\"ID35261234567890955001000000005000000007\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
                   "<xJust>SALTO NA NUMERACAO</xJust></infInut></inutNFe><retInutNFe versao=\"4.00\">" +
                   resposta + "</retInutNFe></procInutNFe>";
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.xJust, "SALTO NA NUMERACAO");
    EXPECT_EQ(r.Id, "ID35261234567890955001000000005000000007");
    EXPECT_EQ(r.nProt, "135260000000001");
  }
  TRetInutDFe vazio("NFe", "nNFIni", "nNFFin");
  EXPECT_FALSE(vazio.LerXml());
  vazio.XmlRetorno = "<retInutNFe>";
  // An unclosed element is answered with false, like an empty text, and no exception reaches the
  // caller.
  EXPECT_FALSE(vazio.LerXml());
}

}  // namespace quinvo::nfe
