// The DAMDFE printer and the MDF-e event print. Pages are read back as the
// text they draw; the PDFs stay in test-output/damdfe beside their XML.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <variant>

#include <QImage>

#include "dfe/base/access_key.h"
#include "mdfe/testing/mdfe_fixture.h"
#include "mdfe/testing/mdfe_samples.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/signing_tests/signing_fixture.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/machine_locale.h"
#include "platform/report/testing/page_reading.h"
#include "platform/report/testing/preview_export.h"
#include "prints/mdfe/fisc_mdfe_damdfe_rl.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::prints {
namespace {

namespace fs = std::filesystem;
using namespace mdfe;
using report::testing::DocumentTexts;
using report::testing::LocalDaMaquina;
using report::testing::MaquinaAmericana;
using report::testing::MaquinaBrasileira;
using report::testing::ReadSymbols;
using report::testing::Symbols;

// Kept output of these tests. Two tests work in subfolders of their own, because a file is named
// by its manifest's key or by a fixed document name and would otherwise land among the other
// tests' files.
fs::path Saida() { return quinvo::test_output::Folder("damdfe"); }

// A component and a printer linked to each other by address. The component is declared first, so
// it is destroyed last and the printer's pointer stays valid for the printer's whole life. Tests
// use it as a local and never copy it.
struct Impressora {
  TFiscMDFe componente;
  TFiscMDFeDAMDFeRL damdfe;
  explicit Impressora(const fs::path& pasta) {
    damdfe.SetFiscMDFe(&componente);
    // Only the preview-export step turns this on, and it turns it off again straight after.
    damdfe.MostraPreview = false;
    damdfe.SetPathPDF(pasta.string() + "/");
  }
  // Adds a filled road manifest to the component's list, so a print called with nullptr finds it
  // there. The reference points into that list; tests change fields through it before they print.
  TManifesto& Novo(int n = 123) {
    TManifesto& m = componente.Manifestos().Add();
    test::PreencherRodoviario(m.MDFe());
    m.MDFe().Ide.nMDF = n;
    // The stored text is written after the number is set, so both agree. A test that changes more
    // fields and then uses XMLOriginal must store the text again.
    m.SetXMLOriginal(test::Escrever(m.MDFe()));
    return m;
  }
};

// Follows one manifest through the PDF file, the page contents, the PDF's title and the preview
// export. The Brazilian locale is set first because the number in the title is grouped by the
// machine: 123 is padded to nine digits and gives 000.000.123.
TEST(DAMDFe, PdfNamedByKeyWithTitleKeyAndQrCode) {
  LocalDaMaquina maquina(MaquinaBrasileira());
  const fs::path pasta = Saida();
  Impressora p(pasta);
  TManifesto& m = p.Novo();
  m.MDFe().infMDFeSupl.qrCodMDFe = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + m.NumID() + "&tpAmb=2";
  // The QR text came in after Novo had stored the XML, so without this second write the file saved
  // beside the PDF would lack it.
  m.SetXMLOriginal(test::Escrever(m.MDFe()));
  std::ofstream(pasta / (m.NumID() + "-mdfe.xml"), std::ios::binary) << m.XMLOriginal();
  // With nullptr the printer takes the manifests of the linked component, here the single one
  // added above.
  p.damdfe.ImprimirDAMDFePDF(nullptr);
  EXPECT_EQ(fs::path(p.damdfe.ArquivoPDF()), pasta / (m.NumID() + "-mdfe.pdf"));
  EXPECT_TRUE(fs::exists(p.damdfe.ArquivoPDF()));
  // The print base has a path field of its own, while the printer's using-declaration brings in
  // the report's method under the same name. The qualified name reaches the field, and both must
  // give the same path after a print.
  EXPECT_EQ(p.damdfe.mdfe::TFiscMDFeDAMDFeClass::ArquivoPDF, p.damdfe.ArquivoPDF());

  report::Document doc = GerarDAMDFe(p.damdfe, m.MDFe());
  // Symbols looks at the values held in the document, while ReadSymbols below goes through a 300
  // dpi picture of the page, so a bar code that is drawn but cannot be read also fails.
  EXPECT_EQ(Symbols(doc, "CODE128").front(), m.NumID());
  EXPECT_EQ(Symbols(doc, "QR"), std::vector<std::string>{m.MDFe().infMDFeSupl.qrCodMDFe});
  EXPECT_EQ(ReadSymbols(doc.pages[0], pasta / "damdfe-300dpi.png", "code128"), m.NumID());
  EXPECT_EQ(ReadSymbols(doc.pages[0], pasta / "damdfe-300dpi.png", "qrcode"), m.MDFe().infMDFeSupl.qrCodMDFe);

  const std::string t = DocumentTexts(doc);
  EXPECT_NE(t.find("MODAL RODOVIÁRIO DE CARGA"), std::string::npos);
  EXPECT_NE(t.find("000.000.123"), std::string::npos);
  EXPECT_NE(t.find("MDF-E NÃO ENVIADO PARA SEFAZ"), std::string::npos);  // never sent
  EXPECT_NE(report::testing::PdfInfo(p.damdfe.ArquivoPDF()).find("DAMDFe - MDFe nº 000.000.123"), std::string::npos);
  {
    // The PDF's title and keywords take the machine's thousands separator.
    LocalDaMaquina americana(MaquinaAmericana());
    p.damdfe.ImprimirDAMDFePDF(&m);
    const std::string info = report::testing::Run({"pdfinfo", "-meta", p.damdfe.ArquivoPDF()});  // with the keywords
    EXPECT_NE(info.find("DAMDFe - MDFe nº 000,000,123"), std::string::npos) << info;
    EXPECT_NE(info.find("Número:000,000,123"), std::string::npos) << info;
  }
  // The preview's export carries the report's own title, not the manifest's.
  const fs::path exportado = pasta / "previa.pdf";
  // The print runs inside the callback, so the preview has to be on before the export helper is
  // called.
  p.damdfe.MostraPreview = true;
  ASSERT_TRUE(report::testing::ExportarPelaPrevia(exportado.string(), [&] { p.damdfe.ImprimirDAMDFe(&m); }));
  p.damdfe.MostraPreview = false;
  const std::string previa = report::testing::PdfInfo(exportado.string());
  EXPECT_EQ(previa.find("DAMDFe - MDFe nº"), std::string::npos) << previa;
  EXPECT_NE(previa.find("Manifesto Eletrônico de Documentos Fiscais - MDF-e"), std::string::npos) << previa;
  // Without a QR text there is no QR image.
  m.MDFe().infMDFeSupl.qrCodMDFe.clear();
  // The page is built from the manifest's fields and not from the stored XML, so clearing the
  // field is enough and SetXMLOriginal is not needed again.
  EXPECT_TRUE(Symbols(GerarDAMDFe(p.damdfe, m.MDFe()), "QR").empty());
}

// With a document name every manifest of the call goes to that one file: the
// last manifest remains and no other name is made up.
TEST(DAMDFe, ADocumentNameTakesEveryManifestOfTheCall) {
  LocalDaMaquina maquina(MaquinaBrasileira());
  const fs::path pasta = Saida() / "nome_fixo";
  // A lote.pdf or lote_2.pdf left by an earlier run would decide the checks below, so the folder
  // starts empty.
  fs::remove_all(pasta);
  fs::create_directories(pasta);
  Impressora p(pasta);
  p.Novo(123);
  // Number 124 is added last, so its title is the one that must remain in lote.pdf after 123 was
  // written to the same name.
  p.Novo(124);
  p.damdfe.SetNomeDocumento("lote");
  p.damdfe.ImprimirDAMDFePDF(nullptr);
  EXPECT_EQ(fs::path(p.damdfe.ArquivoPDF()), pasta / "lote.pdf");
  EXPECT_FALSE(fs::exists(pasta / "lote_2.pdf"));
  const std::string info = report::testing::PdfInfo((pasta / "lote.pdf").string());
  EXPECT_NE(info.find("DAMDFe - MDFe nº 000.000.124"), std::string::npos) << info;
}

// Checks the two footer marks straight from status and flags, then the weight on a drawn page.
TEST(DAMDFe, MarksAndWeight) {
  struct Caso {
    dfe::TFiscTipoAmbiente amb;
    int cStat;
    bool cancelada, encerrado;
    const char *primeira, *segunda;
  };
  // The first line tells of a manifest not sent (status 0) or of the test environment. On the
  // second, closed wins over cancelled when both flags are set; status 101 cancels without the
  // flag; 110 is denied; another status such as 204 prints the reason received.
  const Caso casos[] = {
      {dfe::taProducao, 0, false, false, "MDF-E NÃO ENVIADO PARA SEFAZ", ""},
      {dfe::taHomologacao, 100, false, false, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", ""},
      {dfe::taProducao, 100, true, true, "", "MDF-e ENCERRADO"},
      {dfe::taProducao, 100, true, false, "", "MDF-e CANCELADO"},
      {dfe::taProducao, 101, false, false, "", "MDF-e CANCELADO"},
      {dfe::taProducao, 110, false, false, "", "MDF-e DENEGADO"},
      {dfe::taProducao, 204, false, false, "", "Rejeicao: Duplicidade"},
  };
  for (const Caso& c : casos) {
    TMDFe m;
    m.Ide.tpAmb = c.amb;
    m.procMDFe.cStat = c.cStat;
    // Set for all cases on purpose: with status 0 or 100 the second line must still come out
    // without this reason.
    m.procMDFe.xMotivo = "Rejeicao: Duplicidade";
    const auto r = MarcasDAMDFe(m, c.cancelada, c.encerrado);
    EXPECT_EQ(r.first, c.primeira) << c.cStat;
    EXPECT_EQ(r.second, c.segunda) << c.cStat;
  }
  Impressora p(Saida());
  TManifesto& m = p.Novo();
  m.MDFe().tot.cUnid = dfe::uTON;
  // The quantity prints with four decimals, so 2 gives 2,0000, and the label names the unit chosen
  // above.
  m.MDFe().tot.qCarga = 2;
  const std::string t = DocumentTexts(GerarDAMDFe(p.damdfe, m.MDFe()));
  EXPECT_NE(t.find("PESO TOTAL (Ton)"), std::string::npos);
  EXPECT_NE(t.find("2,0000"), std::string::npos);
}

// A manifest issued in contingency without a protocol: the notice is bold 8
// like a protocol and its box holds all its lines.
TEST(DAMDFe, ContingencyNoticeIsBoldEightAndFitsItsBox) {
  Impressora p(Saida());
  TManifesto& m = p.Novo();
  m.MDFe().Ide.tpEmis = dfe::teContingencia;
  // With a protocol present its number would be printed, so it is cleared to bring out the notice.
  m.MDFe().procMDFe.nProt.clear();
  const report::Document doc = GerarDAMDFe(p.damdfe, m.MDFe());
  const report::TextOp* aviso = nullptr;
  // Finds the notice by how its first line begins. The test for empty lines comes before lines[0]
  // is read, and the pointer kept points into doc, which must outlive it.
  for (const auto& op : doc.pages.at(0).ops)
    if (const auto* t = std::get_if<report::TextOp>(&op); t && !t->lines.empty() &&
                                                          t->lines[0].rfind("EMISSÃO EM CONTINGÊNCIA", 0) == 0)
      aviso = t;
  ASSERT_NE(aviso, nullptr);
  EXPECT_EQ(aviso->font.points, 8);
  EXPECT_TRUE(aviso->font.bold);
  // The text has to wrap, or the height check that follows would prove nothing about several
  // lines.
  ASSERT_GT(aviso->lines.size(), 1u);
  // Line count times line height must not pass the box height; the 0.01 only absorbs rounding.
  EXPECT_LE(static_cast<double>(aviso->lines.size()) * aviso->lineHeight, aviso->rect.h + 0.01);
  // The wrap may fall inside the phrase looked for, so the lines are joined again with single
  // spaces first.
  std::string inteiro;
  for (const auto& l : aviso->lines) inteiro += (inteiro.empty() ? "" : " ") + l;
  EXPECT_NE(inteiro.find("168 horas após esta Emissão ("), std::string::npos) << inteiro;
}

// The observation breaks at the tag <BR> in any letter case; other tags print as written.
TEST(DAMDFe, ObservationBreaksAtTheBrTagOnly) {
  Impressora p(Saida());
  TManifesto& m = p.Novo();
  m.MDFe().infAdic.infCpl = "Primeira<Br>Segunda<br/>Terceira";
  const std::string t = DocumentTexts(GerarDAMDFe(p.damdfe, m.MDFe()));
  // Had the first tag been printed as written, the text would still hold "Primeira<".
  EXPECT_EQ(t.find("Primeira<"), std::string::npos) << t;
  EXPECT_NE(t.find("Segunda<br/>Terceira"), std::string::npos) << t;
}

// The logo beside the issuer's texts; expanded, it takes their area and
// hides them.
TEST(DAMDFe, ExpandedLogoHidesTheIssuerTexts) {
  Impressora p(Saida());
  TManifesto& m = p.Novo();
  const fs::path logo = fs::path(::testing::TempDir()) / "damdfe-logo.png";
  {
    QImage img(8, 4, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before saving.
    img.fill(0);
    ASSERT_TRUE(img.save(QString::fromStdString(logo.string())));
  }
  p.damdfe.Logo = logo.string();
  const std::string nome = m.MDFe().emit.xNome;
  // Searching for an empty name always succeeds, which would make the check in the loop
  // meaningless.
  ASSERT_FALSE(nome.empty());
  // False comes first and true last, so the logo is still expanded when the position and size are
  // tried after the loop.
  for (const bool expande : {false, true}) {
    SCOPED_TRACE(expande);
    p.damdfe.ExpandeLogoMarca = expande;
    report::Document doc = GerarDAMDFe(p.damdfe, m.MDFe());
    int imagens = 0;
    // Adds 1 for each image operation; the logo must be drawn exactly once in both modes.
    for (const auto& op : doc.pages[0].ops) imagens += std::holds_alternative<report::ImageOp>(op);
    EXPECT_EQ(imagens, 1);
    const std::string t = DocumentTexts(doc);
    EXPECT_EQ(t.find(nome) != std::string::npos, !expande);
    EXPECT_EQ(t.find("   IE: ") != std::string::npos, !expande);
  }
  // The logo settings' position and size (pixels) place the expanded logo.
  auto& cfg = p.damdfe.ExpandeLogoMarcaConfig();
  // Given in pixels at 96 per inch; px96 turns the 200 by 60 into the document's unit for the
  // comparison.
  cfg.Esquerda = 10, cfg.Topo = 6, cfg.Largura = 200, cfg.Altura = 60;
  report::Document doc = GerarDAMDFe(p.damdfe, m.MDFe());
  const report::ImageOp* imagem = nullptr;
  for (const auto& op : doc.pages[0].ops)
    if (const auto* i = std::get_if<report::ImageOp>(&op)) imagem = i;
  ASSERT_NE(imagem, nullptr);
  EXPECT_NEAR(imagem->rect.w, report::px96(200), 1e-6);
  EXPECT_NEAR(imagem->rect.h, report::px96(60), 1e-6);
  cfg.Esquerda = cfg.Topo = cfg.Largura = cfg.Altura = 0;
  p.damdfe.ExpandeLogoMarca = false;
}

TEST(DAMDFe, DocumentsOfAMunicipalityPrintTwoALine) {
  TinfMunDescargaCollectionItem mun;
  // The same key three times: repeated documents are listed again, not merged.
  for (int i = 0; i < 3; ++i) mun.infNFe.New().chNFe = "35260311222333000181550010000001231000001232";
  const auto l = LinhasDocumentosMDFe(mun);
  // Three documents give two lines, and a line with a single space closes the list.
  ASSERT_EQ(l.size(), 3u);
  const std::string chave = dfe::FormatarChaveAcesso("35260311222333000181550010000001231000001232");
  EXPECT_EQ(l[0], "NF-e" + std::string(10, ' ') + chave + "         NF-e" + std::string(10, ' ') + chave);
  // An odd document leaves the right half empty but keeps the gap that separates the halves.
  EXPECT_EQ(l[1], "NF-e" + std::string(10, ' ') + chave + "         ");
  EXPECT_EQ(l[2], " ");
}

// A paper CT has no key: its line names the issuer's document, formatted.
TEST(DAMDFe, PaperCTLineNamesItsIssuer) {
  TinfMunDescargaCollectionItem mun;
  auto& ct = mun.infCT.New();
  ct.serie = 1;
  ct.nCT = "4567";
  // The issuer is passed as bare digits and comes back formatted: 11222333000181 becomes
  // 11.222.333/0001-81, then series 1 and number 4567. "CT" takes 12 spaces and "NF-e" 10, so the
  // text starts at column 14 in both.
  const auto l = LinhasDocumentosMDFe(mun, "11222333000181");
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[0].rfind("CT" + std::string(12, ' ') + "11.222.333/0001-81 - 1-4567", 0), 0u) << l[0];
}

// Linking takes a component of another document type at compile time and refuses it at run time.
TEST(DAMDFe, OnlyAnMDFeComponentLinks) {
  TFiscMDFeDAMDFeRL d;
  nfe::TFiscNFe nfe;
  try {
    d.SetFiscMDFe(&nfe);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "DAMDFe deve ser do tipo TFiscMDFe");
  }
  // The refused link leaves the printer without a component, which the rest of the test relies on.
  EXPECT_EQ(d.FiscMDFe(), nullptr);
  EXPECT_THROW(d.ImprimirDAMDFePDF(static_cast<std::string*>(nullptr), nullptr), EFiscMDFeException);
  // Without a linked component the manifest and event prints say so; none
  // ends as if it had printed.
  std::string saida;
  const std::pair<const char*, std::function<void()>> sem_componente[] = {
      {"ImprimirDAMDFe", [&] { d.ImprimirDAMDFe(nullptr); }},
      {"ImprimirDAMDFePDF", [&] { d.ImprimirDAMDFePDF(nullptr); }},
      {"ImprimirDAMDFePDF stream", [&] { d.ImprimirDAMDFePDF(&saida, nullptr); }},
      {"ImprimirEVENTO", [&] { d.ImprimirEVENTO(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { d.ImprimirEVENTOPDF(nullptr); }}};
  for (const auto& [nome, operacao] : sem_componente) {
    try {
      operacao();
      // Reports and goes on, so one operation that returns normally does not hide the others.
      ADD_FAILURE() << nome;
    } catch (const EFiscMDFeException& e) {
      EXPECT_STREQ(e.what(), "Propriedade FiscMDFe não assinalada.") << nome;
    }
  }
  // None of the failed prints may leave a path behind.
  EXPECT_EQ(d.ArquivoPDF(), "");
  // The print base's operations raise their own names.
  TFiscMDFeDAMDFeClass base;
  std::string fluxo;
  // File and stream forms raise the same name, hence the repeated entries.
  const std::pair<const char*, std::function<void()>> operacoes[] = {
      {"ImprimirDAMDFe", [&] { base.ImprimirDAMDFe(nullptr); }},
      {"ImprimirDAMDFePDF", [&] { base.ImprimirDAMDFePDF(nullptr); }},
      {"ImprimirDAMDFePDF", [&] { base.ImprimirDAMDFePDF(fluxo, nullptr); }},
      {"ImprimirEVENTO", [&] { base.ImprimirEVENTO(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { base.ImprimirEVENTOPDF(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { base.ImprimirEVENTOPDF(fluxo, nullptr); }}};
  for (const auto& [nome, operacao] : operacoes) {
    try {
      operacao();
      ADD_FAILURE() << nome;
    } catch (const EFiscMDFeException& e) {
      EXPECT_STREQ(e.what(), nome);
    }
  }
}

TEST(DAMDFe, PlainEntryPointReadsTheFileAndWritesThePdf) {
  const fs::path pasta = Saida() / "plain";
  fs::create_directories(pasta);
  // Serves only to produce the sample XML; the entry point gets nothing but paths.
  Impressora p(pasta);
  TManifesto& m = p.Novo();
  const fs::path xml = pasta / (m.NumID() + "-mdfe.xml");
  std::ofstream(xml, std::ios::binary) << m.XMLOriginal();
  const std::string pdf = GerarPDFDAMDFe(xml.string(), pasta.string() + "/");
  EXPECT_EQ(fs::path(pdf), pasta / (m.NumID() + "-mdfe.pdf"));
  EXPECT_TRUE(fs::exists(pdf));
  // A file that does not exist must end in an exception, not in a returned path.
  EXPECT_THROW(GerarPDFDAMDFe((pasta / "missing.xml").string(), pasta.string()), EFiscMDFeException);
}

TEST(MDFeEvento, TwoEventsGiveTwoFilesAndKindsWithoutTextsKeepTheirOwnName) {
  const fs::path pasta = Saida();
  Impressora p(pasta);
  TManifesto& m = p.Novo();
  // Adds an event to the component together with the authority's answer, since the print uses
  // both.
  auto evento = [&](dfe::TFiscTipoEvento tipo, int seq) -> TInfEventoCollectionItem& {
    auto& e = p.componente.EventoMDFe().Evento.New();
    e.InfEvento.tpEvento = tipo;
    e.InfEvento.chMDFe = m.NumID();
    e.InfEvento.nSeqEvento = seq;
    e.InfEvento.tpAmb = dfe::taHomologacao;
    e.InfEvento.CNPJCPF = test::kCNPJEmitente;
    // "ID", event type, key and a sequence of two digits: sequence 1 ends in 01. The fixed zero
    // holds for 1 to 9 only.
    e.InfEvento.Id = "ID" + e.InfEvento.TipoEvento() + m.NumID() + "0" + std::to_string(seq);
    e.InfEvento.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 0, 0);
    e.RetInfEvento.cStat = 135;
    e.RetInfEvento.chMDFe = m.NumID();
    e.RetInfEvento.xMotivo = "Evento registrado e vinculado a MDF-e";
    return e;
  };
  auto& enc = evento(dfe::teEncerramento, 1);
  enc.InfEvento.detEvento.nProt = "935260000001234";
  enc.InfEvento.detEvento.cUF = 35;
  enc.InfEvento.detEvento.cMun = 3550308;
  // enc is used again after this second New, so the collection must keep earlier items in place.
  auto& can = evento(dfe::teCancelamento, 1);
  can.InfEvento.detEvento.xJust = "Carga nao embarcada no veiculo";
  p.componente.EventoMDFe().GerarXml();
  // Beside each print, the document of its own event as it is kept once
  // registered: signed with the test company's certificate, with the answer.
  const auto ssl = signing_test::CompanyFacade();
  for (auto* e : {&enc, &can}) {
    // The component's batch holds both events, so each is copied into a batch of its own to get a
    // document with one event.
    TEventoMDFe um;
    um.Versao = "3.00";
    um.Evento.New().InfEvento = e->InfEvento;
    ASSERT_TRUE(um.GerarXml());
    const auto& i = e->InfEvento;
    const bool encerra = i.tpEvento == dfe::teEncerramento;
    // The signed text is wrapped as it stands; changing anything inside the signed part afterwards
    // would break its signature.
    const std::string proc =
        std::string("<procEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">") +
        ssl->Assinar(um.XmlEnvio, "eventoMDFe", "infEvento") +
        "<retEventoMDFe versao=\"3.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP-MDFe-2026</verAplic><cOrgao>35"
        "</cOrgao><cStat>135</cStat><xMotivo>" + e->RetInfEvento.xMotivo + "</xMotivo><chMDFe>" + i.chMDFe +
        "</chMDFe><tpEvento>" + i.TipoEvento() + "</tpEvento><xEvento>" + (encerra ? "Encerramento" : "Cancelamento") +
        "</xEvento><nSeqEvento>" + std::to_string(i.nSeqEvento) + "</nSeqEvento><dhRegEvento>2026-03-11T09:00:05-03:00"
        "</dhRegEvento><nProt>935260000009999</nProt></infEvento></retEventoMDFe></procEventoMDFe>";
    // Checked only where the schema sets are installed; the document is written either way.
    if (schema_sets::Present()) EXPECT_EQ(test::Validar(proc, "procEventoMDFe_v3.00.xsd"), "") << proc;
    // Uses the same stem as the PDF, so the pair lie side by side.
    std::ofstream(pasta / (dfe::RemoverPrefixoChave(i.Id) + "-procEventoMDFe.xml"), std::ios::binary) << proc;
  }
  std::ofstream(pasta / "ca.pem", std::ios::binary) << crypto::testing::TestPki::Shared().ca_pem();
  p.damdfe.ImprimirEVENTOPDF(nullptr);
  const std::string a = (pasta / (dfe::RemoverPrefixoChave(enc.InfEvento.Id) + "-procEventoMDFe.pdf")).string();
  const std::string b = (pasta / (dfe::RemoverPrefixoChave(can.InfEvento.Id) + "-procEventoMDFe.pdf")).string();
  // Several files come back as one text, in event order, separated by CR LF.
  EXPECT_EQ(p.damdfe.ArquivoPDF(), a + "\r\n" + b);
  EXPECT_TRUE(fs::exists(a) && fs::exists(b));
  EXPECT_NE(report::testing::PdfInfo(b).find("DAMDFe EVENTO - MDFe " + m.NumID()), std::string::npos);
  // A caller holding the print base reaches the stream form: both events appended to what it holds.
  mdfe::TFiscMDFeDAMDFeClass& base = p.damdfe;
  std::string fluxo = "x";
  base.ImprimirEVENTOPDF(fluxo);
  EXPECT_EQ(fluxo.rfind("x%PDF", 0), 0u);
  // The first "%PDF" fills positions 1 to 4 after the "x", so a search from 5 can only find the
  // second document.
  EXPECT_NE(fluxo.find("%PDF", 5), std::string::npos);

  // Without a manifest the event prints alone, so no issuer block may appear.
  report::Document d = GerarEventoMDFe(p.damdfe, can, nullptr);
  const std::string t = DocumentTexts(d);
  EXPECT_NE(t.find("Motivo do Cancelamento     : Carga nao embarcada no veiculo"), std::string::npos);
  EXPECT_NE(t.find("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos);
  EXPECT_EQ(t.find("EMITENTE"), std::string::npos);

  TInfEvento outro;
  // A kind without texts of its own: its title must start with its code, 210240, and not borrow
  // the cancellation's.
  outro.tpEvento = dfe::teManifDestOperNaoRealizada;
  const auto tit = TitulosEventoMDFe(outro);
  EXPECT_EQ(tit[0].rfind("210240", 0), 0u);
  EXPECT_EQ(tit[0].find("CANCELAMENTO"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::prints
