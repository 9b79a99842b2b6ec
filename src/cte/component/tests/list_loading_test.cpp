#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cte/component/fisc_cte.h"
#include "cte/testing/cte_fixture.h"
#include "cte/xml/cte_writer.h"
#include "dfe/base/exception.h"
#include "dfe/text/win1252.h"

namespace quinvo::cte {
namespace {

namespace fs = std::filesystem;

std::string Escrever(void (*preencher)(TCTe&), int nCT) {
  TCTe c;
  preencher(c);
  c.ide.nCT = nCT;
  TCTeXmlWriter w(c);
  w.GerarXml();
  return w.Xml();
}

std::string Processado(const std::string& cte, int cStat) {
  return "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" + cte +
         "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chCTe>" +
         std::string(test::kChaveCTe) + "</chCTe><dhRecbto>2026-03-10T10:21:05-03:00</dhRecbto><nProt>"
         "135260000012345</nProt><digVal>AAAA</digVal><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe></cteProc>";
}

class ListaCTe : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FusosDosEstados();
    dir_ = test::PastaSaida() / ("lista-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  TConhecimentos& Lista() { return cte_.Conhecimentos(); }
  TFiscCTe cte_;
  fs::path dir_;
};

// Documents one after the other, with or without blanks between them; a
// bare CT-e followed by a processed one stays two documents.
TEST_F(ListaCTe, SplitsTextsIntoTheirDocuments) {
  const std::string a = Escrever(test::FillCTe, 11), b = Escrever(test::FillCTe, 12);
  struct {
    const char* caso;
    std::string texto;
    int itens;
    int confirmados;
  } casos[] = {
      {"juntos", a + b, 2, 0},
      {"com brancos", "  \r\n" + a + "\n\t " + b + "\n", 2, 0},
      {"puro e processado", a + Processado(b, 100), 2, 1},
      {"processado e puro", Processado(a, 150) + b, 2, 1},
      {"dois processados", Processado(a, 100) + Processado(b, 100), 2, 2},
      {"nenhum", "<outro/>", 0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Lista().Clear();
    EXPECT_EQ(Lista().LoadFromString(c.texto), c.itens > 0);
    ASSERT_EQ(Lista().Count(), c.itens);
    int confirmados = 0;
    for (int i = 0; i < Lista().Count(); ++i) {
      EXPECT_EQ(Lista().Items(i).CTe().ide.nCT, 11 + i);
      confirmados += Lista().Items(i).Confirmado();
      // Each item holds its own document, and only it.
      EXPECT_EQ(Lista().Items(i).XMLOriginal.find("<infCte", Lista().Items(i).XMLOriginal.find("<infCte") + 1),
                std::string::npos);
    }
    EXPECT_EQ(confirmados, c.confirmados);
  }

  // The kind is the first document's: CT-e OS and GTV-e texts.
  Lista().Clear();
  EXPECT_TRUE(Lista().LoadFromString(Escrever(test::FillCTeOS, 5) + Escrever(test::FillCTeOS, 6)));
  EXPECT_EQ(Lista().Count(), 2);
  EXPECT_EQ(Lista().Items(1).CTe().ide.modelo, 67);
  Lista().Clear();
  EXPECT_TRUE(Lista().LoadFromString(Escrever(test::FillGTVe, 7)));
  EXPECT_EQ(Lista().Items(0).CTe().ide.modelo, 64);

  // A DOCTYPE is refused before anything is cut out.
  Lista().Clear();
  EXPECT_THROW(Lista().LoadFromString("<!DOCTYPE CTe [<!ENTITY x \"y\">]>" + a), EFiscCTeException);
  EXPECT_EQ(Lista().Count(), 0);
}

// The text is kept as the item's original before it is read, so a read
// that fails still leaves it there; the item reads again with its reader.
TEST_F(ListaCTe, AnItemKeepsItsTextEvenWhenItsReadFails) {
  Conhecimento& item = Lista().Add();
  const std::string sem_id = "<CTe><infCte versao=\"4.00\"><ide><mod>57</mod></ide></infCte></CTe>";
  EXPECT_THROW(item.LerXML(sem_id), dfe::EFiscException);
  EXPECT_EQ(item.XMLOriginal, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + sem_id);
  EXPECT_ANY_THROW(item.XMLAssinado()) << "no signed text: read, it signs, which this item cannot";
  ASSERT_TRUE(item.LerXML(Escrever(test::FillCTe, 41)));
  EXPECT_EQ(item.CTe().ide.nCT, 41);
  ASSERT_TRUE(item.LerXML(Escrever(test::FillCTeOS, 42)));
  EXPECT_EQ(item.CTe().ide.nCT, 42);
  EXPECT_EQ(item.CTe().ide.modelo, 67);
  // Written, XML reads the text into the item; read, it is the original.
  item.SetXML(Escrever(test::FillCTe, 43));
  EXPECT_EQ(item.CTe().ide.nCT, 43);
  EXPECT_EQ(&item.XML(), &item.XMLOriginal);
  // The status predicates are the component's.
  const struct {
    int cStat;
    bool confirmado, processado, cancelado;
  } situacoes[] = {{100, true, true, false}, {150, true, true, false}, {101, false, false, true},
                   {151, false, false, true}, {155, false, false, true}, {204, false, false, false}};
  for (const auto& k : situacoes) {
    item.CTe().procCTe.cStat = k.cStat;
    EXPECT_EQ(item.Confirmado(), k.confirmado) << k.cStat;
    EXPECT_EQ(item.Processado(), k.processado) << k.cStat;
    EXPECT_EQ(item.Cancelado(), k.cancelado) << k.cStat;
  }
}

// Loading rolls nothing back: the documents read before a refused one, and
// the refused one itself, stay in the list.
TEST_F(ListaCTe, ALoadThatFailsKeepsWhatItAdded) {
  const std::string sem_id = "<CTe><infCte versao=\"4.00\"><ide><mod>57</mod></ide></infCte></CTe>";
  EXPECT_THROW(Lista().LoadFromString(Escrever(test::FillCTe, 51) + sem_id), dfe::EFiscException);
  ASSERT_EQ(Lista().Count(), 2);
  EXPECT_EQ(Lista().Items(0).CTe().ide.nCT, 51);
  EXPECT_EQ(Lista().Items(1).XMLOriginal, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + sem_id);
}

// Files and streams carry bytes: UTF-8 with its mark and declaration keeps
// its accents, and so does a file in the Windows code page.
// Files and streams are read by their declaration: UTF-8 when it names
// UTF-8, single-byte Windows text when it names another encoding, and a text
// that names none is UTF-8 when its bytes are valid as such, else
// single-byte text.
TEST_F(ListaCTe, FilesAndStreamsKeepTheirAccents) {
  std::string xml = Escrever(test::FillCTe, 21);
  const std::string de = "Entregar em horario comercial", para = "Entregar em horário comercial";
  xml.replace(xml.find(de), de.size(), para);
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  const struct {
    const char* arquivo;
    std::string bytes;
    std::string xObs;
  } casos[] = {
      {"utf8-cte.xml", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml, para},
      {"latin-cte.xml", latin1 + dfe::texto::Utf8ParaWin1252(xml), para},
      {"sem-codificacao-latin-cte.xml", dfe::texto::Utf8ParaWin1252(xml), para},
      {"sem-codificacao-utf8-cte.xml", "<?xml version=\"1.0\"?>" + xml, para},
      // The declaration decides: UTF-8 bytes declared Latin-1 are Latin-1.
      {"latin-com-bytes-utf8-cte.xml", latin1 + xml, "Entregar em hor\xC3\x83\xC2\xA1rio comercial"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.arquivo);
    const fs::path p = dir_ / caso.arquivo;
    std::ofstream(p, std::ios::binary) << caso.bytes;
    Lista().Clear();
    ASSERT_TRUE(Lista().LoadFromFile(p.string()));
    EXPECT_EQ(Lista().Items(0).CTe().compl_.xObs, caso.xObs);
    EXPECT_EQ(Lista().Items(0).NomeArq, p.string());
    Lista().Clear();
    ASSERT_TRUE(Lista().LoadFromStream(caso.bytes));
    EXPECT_EQ(Lista().Items(0).CTe().compl_.xObs, caso.xObs);
    EXPECT_EQ(Lista().Items(0).NomeArq, "");
  }

  EXPECT_THROW(Lista().LoadFromFile((dir_ / "falta.xml").string()), EFiscCTeException);
}

// The items go back out: to a stream (the XML generated when there is
// none) and to files, each item under the name given or its own.
TEST_F(ListaCTe, ItemsAreWrittenToStreamsAndFiles) {
  ASSERT_TRUE(Lista().LoadFromString(Escrever(test::FillCTe, 31) + Escrever(test::FillCTe, 32)));
  std::string stream = "lixo";
  ASSERT_TRUE(Lista().Items(0).GravarStream(stream));
  EXPECT_EQ(stream, Lista().Items(0).XMLOriginal);
  Conhecimento& novo = Lista().Add();
  test::FillCTe(novo.CTe());
  ASSERT_TRUE(novo.GravarStream(stream));
  EXPECT_NE(stream.find("<infCte"), std::string::npos);

  Lista().Clear();
  ASSERT_TRUE(Lista().LoadFromString(Escrever(test::FillCTe, 31)));
  ASSERT_TRUE(Lista().GravarXML((dir_ / "saida.xml").string()));
  std::ifstream f(dir_ / "saida.xml", std::ios::binary);
  const std::string gravado((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(gravado.find("<nCT>31</nCT>"), std::string::npos);
}

// The kept text is UTF-8 under its declaration, and it is the signed one
// only when it carries a signature; a generation that changes the key moves
// the file name with it; an item without a key names no file.
TEST_F(ListaCTe, KeptTextSignedTextAndFileName) {
  const std::string xml = Escrever(test::FillCTe, 41);
  const fs::path arq = dir_ / "carregado.xml";
  std::ofstream(arq, std::ios::binary) << xml;
  ASSERT_TRUE(Lista().LoadFromFile(arq.string()));
  Conhecimento& c = Lista().Items(0);
  EXPECT_EQ(c.XMLOriginal.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CTe", 0), 0u) << c.XMLOriginal.substr(0, 80);
  EXPECT_ANY_THROW(c.XMLAssinado()) << "no signed text: read, it signs, which the list cannot here";
  // A text declaring another encoding loses that declaration, line breaks in
  // front of it or not: one declaration, naming UTF-8.
  const std::string corpo = xml.substr(xml.find("<CTe"));
  for (const char* antes : {"", "\r\n", " \n"}) {
    ASSERT_TRUE(c.LerXML(antes + std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + corpo));
    EXPECT_EQ(c.XMLOriginal, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + corpo) << '[' << antes << ']';
  }

  // Signed text over it, then a generation without the signature.
  const std::string assinado = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml.substr(0, xml.size() - 6) +
                               "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></CTe>";
  c.DefinirXMLOriginal(assinado);
  EXPECT_EQ(c.XMLAssinado(), assinado);
  c.CTe().ide.nCT = 42;
  c.GerarXML();
  EXPECT_ANY_THROW(c.XMLAssinado()) << "a regenerated unsigned text is not the signed one";
  EXPECT_NE(c.XMLOriginal.find("<nCT>42</nCT>"), std::string::npos);
  EXPECT_EQ(c.NomeArq, (dir_ / (c.NumID() + "-cte.xml")).string());

  // The key of an issuer whose CNPJ carries letters names its file.
  const std::string alfanumerica = "35260312ABC34501DE3557001000000001112345678" "0";
  Conhecimento& letras = Lista().Add();
  letras.CTe().infCTe.Id = "CTe" + alfanumerica;
  EXPECT_EQ(fs::path(letras.CalcularNomeArquivoCompleto("", dir_.string())).filename().string(), alfanumerica + "-cte.xml");

  // Without a folder the file goes under the component's model, whatever the
  // document's model.
  auto& arqs = cte_.Configuracoes().Arquivos();
  arqs.PathCTe = dir_.string();
  arqs.SepararPorModelo = true;
  arqs.OrdenacaoPath.Clear();
  letras.CTe().ide.modelo = 67;
  const fs::path pasta = fs::path(letras.CalcularNomeArquivoCompleto()).parent_path();
  EXPECT_EQ(pasta.filename().string(), "CTe") << pasta;

  // A key of another length still names its file; an empty one, or one that
  // would leave the folder, names none.
  Conhecimento& curta = Lista().Add();
  curta.CTe().infCTe.Id = "CTe" + std::string(43, '1');
  EXPECT_EQ(fs::path(curta.CalcularNomeArquivoCompleto("", dir_.string())).filename().string(),
            std::string(43, '1') + "-cte.xml");
  for (const std::string id : {"", "CTe35../../x"}) {
    Conhecimento& invalida = Lista().Add();
    invalida.CTe().infCTe.Id = id;
    try {
      (void)invalida.CalcularNomeArquivoCompleto();
      ADD_FAILURE() << "no error for '" << id << "'";
    } catch (const EFiscCTeException& e) {
      EXPECT_STREQ(e.what(), "ID Inválido. Impossível Salvar XML");
    }
  }
}

// Each generation of a CT-e Simplificado writes the IBS/CBS totals only when
// that generation wrote an item's IBS/CBS group: one whose items lost it
// since the last generation carries no totals of a tax it no longer has.
TEST_F(ListaCTe, TaxReformTotalsFollowTheItemsOfEachGeneration) {
  Conhecimento& c = Lista().Add();
  test::FillCTeSimp(c.CTe());
  for (auto& d : c.CTe().det) {
    d.IBSCBS.CST = dfe::cst000;
    d.IBSCBS.cClassTrib = "000001";
  }
  c.GerarXML();
  ASSERT_NE(c.XMLOriginal.find("<IBSCBS>"), std::string::npos) << c.XMLOriginal;
  EXPECT_NE(c.XMLOriginal.find("<IBSCBSTot>"), std::string::npos) << c.XMLOriginal;

  for (auto& d : c.CTe().det) d.IBSCBS.CST = dfe::cstNenhum;
  c.GerarXML();
  EXPECT_EQ(c.XMLOriginal.find("<IBSCBS>"), std::string::npos) << c.XMLOriginal;
  EXPECT_EQ(c.XMLOriginal.find("<IBSCBSTot>"), std::string::npos) << c.XMLOriginal;
}

// The data key of a contingency DACTE.
TEST(ChaveContingencia, TakerValueIndicatorsDayAndCheckDigit) {
  TFiscCTe cte;
  TCTe c;
  test::FillCTe(c);  // sender takes the service; SP; R$ 1.500,00
  c.ide.tpEmis = dfe::teFSDA;
  c.ide.dhEmi = dfe::EncodeDateTime(2026, 3, 7, 10, 0, 0);
  c.imp.ICMS.ICMS00.vICMS = 180;
  const std::string k = cte.GerarChaveContingencia(c);
  ASSERT_EQ(k.size(), 36u);
  EXPECT_EQ(k.substr(0, 35), "35" "5" "11222333000181" "00000000150000" "1" "2" "07");
  int digito = -1;
  ASSERT_TRUE(DigitoChaveContingencia(k.substr(0, 35), digito));
  EXPECT_EQ(k.substr(35), std::to_string(digito));
  // The weights by hand: the digit makes the weighted sum a multiple of 11
  // (or the remainder is 0 or 1 and the digit 0).
  const std::string pesos = "43298765432987654329876543298765432";
  int soma = 0;
  for (int i = 0; i < 35; ++i) soma += (k[i] - '0') * (pesos[i] - '0');
  EXPECT_EQ(soma % 11 <= 1 ? 0 : 11 - soma % 11, digito);
  EXPECT_FALSE(DigitoChaveContingencia(k, digito));  // 36 characters

  // The recipient as taker, a normal emission.
  c.ide.toma03.Toma = tmDestinatario;
  c.ide.tpEmis = dfe::teNormal;
  EXPECT_EQ(cte.GerarChaveContingencia(c).substr(0, 17), "33" "0" "00011144477735");

  // A CT-e OS of a foreign taker.
  TCTe os;
  test::FillCTeOS(os);
  os.toma.enderToma.UF = "EX";
  const std::string ko = cte.GerarChaveContingencia(os);
  EXPECT_EQ(ko.size(), 36u);
  EXPECT_EQ(ko.substr(0, 17), "99" "0" "00000000000000");

  // A taker the CT-e does not name: no check digit, refused.
  c.ide.toma03.Toma = tmOutros;
  EXPECT_THROW(cte.GerarChaveContingencia(c), EFiscCTeException);
  // ... unless the other taker is given.
  c.ide.toma4.CNPJCPF = "52998224725";
  c.ide.toma4.enderToma.cMun = 4106902;
  EXPECT_EQ(cte.GerarChaveContingencia(c).substr(0, 17), "41" "0" "00052998224725");
}

}  // namespace
}  // namespace quinvo::cte
