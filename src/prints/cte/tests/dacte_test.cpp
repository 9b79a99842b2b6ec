// The DACTE printer, its portrait and A5 layouts, the CT-e event and
// voiding prints. Documents are read back as the text the pages draw; the
// PDFs are kept in test-output/dacte beside their XML.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <variant>

#include "cte/testing/cte_fixture.h"
#include "dfe/base/access_key.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/machine_locale.h"
#include "platform/report/testing/page_reading.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/report/testing/preview_export.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/cte/cte_eventos.h"
#include "prints/cte/dacte_forms.h"
#include "prints/cte/fisc_cte_dacte_rl.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::prints {
namespace {

namespace fs = std::filesystem;
using namespace cte;
using report::testing::LocalDaMaquina;
using report::testing::PageTexts;
using report::testing::ReadSymbols;
using report::testing::Symbols;

fs::path Saida(const std::string& sub = {}) {
  return quinvo::test_output::Folder(sub.empty() ? std::string("dacte") : "dacte/" + sub);
}

// A component with the printer linked, PDFs into `pasta`, no preview.
struct Impressora {
  TFiscCTe componente;
  TFiscCTeDACTeRL dacte;
  explicit Impressora(const fs::path& pasta) {
    dacte.SetFiscCTE(&componente);
    dacte.MostraPreview = false;
    dacte.SetPathPDF(pasta.string() + "/");
    dacte.Sistema = "Quinvo";
  }
  Conhecimento& Novo(void (*fill)(TCTe&) = test::FillCTe, int nCT = 456) {
    Conhecimento& k = componente.Conhecimentos().Add();
    fill(k.CTe());
    k.CTe().ide.nCT = nCT;
    k.GerarXML();
    return k;
  }
};

TEST(DACTe, ThreeLoadedCTeGiveThreeFilesNamedByKeyBesideTheirXml) {
  // A Brazilian machine: the number's thousands separator is its ".".
  LocalDaMaquina maquina(report::testing::MaquinaBrasileira());
  const fs::path pasta = Saida();
  Impressora p(pasta);
  for (int n : {1234, 1235, 1236}) {
    Conhecimento& k = p.Novo(test::FillCTe, n);
    k.CTe().infCTeSupl.qrCodCTe = "https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=" + k.NumID() + "&tpAmb=2";
    k.GerarXML();
    std::ofstream(pasta / (k.NumID() + "-cte.xml"), std::ios::binary) << k.XMLOriginal;
  }
  p.dacte.ImprimirDACTePDF(nullptr);
  for (int i = 0; i < 3; ++i) {
    Conhecimento& k = p.componente.Conhecimentos().Items(i);
    const fs::path esperado = pasta / (k.NumID() + "-cte.pdf");
    EXPECT_EQ(fs::path(k.NomeArqPDF), esperado);
    EXPECT_TRUE(fs::exists(esperado));
  }
  EXPECT_EQ(fs::path(p.dacte.ArquivoPDF()), pasta / (p.componente.Conhecimentos().Items(2).NumID() + "-cte.pdf"));
  EXPECT_EQ(p.dacte.cte::TFiscCTeDACTEClass::ArquivoPDF, p.dacte.ArquivoPDF());

  // The pages: title, keywords, key barcode and QR code.
  const TCTe& c = p.componente.Conhecimentos().Items(0).CTe();
  TfrmDACTeRLRetrato form(p.dacte, c);
  report::Document doc = form.Gerar();
  form.DefinirInfoPDF(doc.info);
  EXPECT_EQ(doc.info.title, "DACTE - Conhecimento nº 000.001.234");
  EXPECT_NE(doc.info.keywords.find("Número:000.001.234; Data de emissão: 10/03/2026; Destinatário: DESTINATARIO"),
            std::string::npos);
  EXPECT_EQ(Symbols(doc, "CODE128").front(), dfe::RemoverPrefixoChave(c.infCTe.Id));
  EXPECT_EQ(Symbols(doc, "QR"), std::vector<std::string>{c.infCTeSupl.qrCodCTe});
  // What a reader finds on the page: the key (Code 128) and the QR text.
  EXPECT_EQ(ReadSymbols(doc.pages[0], pasta / "dacte-300dpi.png", "code128"), dfe::RemoverPrefixoChave(c.infCTe.Id));
  EXPECT_EQ(ReadSymbols(doc.pages[0], pasta / "dacte-300dpi.png", "qrcode"), c.infCTeSupl.qrCodCTe);
  // Without a QR text the key barcode takes the QR's room.
  TCTe semQR = c;
  semQR.infCTeSupl.qrCodCTe.clear();
  report::Document largo = TfrmDACTeRLRetrato(p.dacte, semQR).Gerar();
  EXPECT_TRUE(Symbols(largo, "QR").empty());
  auto larguraChave = [](const report::Document& d) {
    for (const auto& op : d.pages[0].ops)
      if (auto* s = std::get_if<report::SymbolOp>(&op))
        if (s->kind == "CODE128") return s->rect.w;
    return 0.0;
  };
  EXPECT_GT(larguraChave(largo), larguraChave(doc) + 20);
  // Page 1 of the picture, for the eye.
  fs::create_directories(Saida().parent_path() / "screens");
  report::RenderPage(doc.pages[0], 110).save(QString::fromStdString((Saida().parent_path() / "screens" / "DACTePreview.png").string()));
}

TEST(DACTe, OnePreviewOfAListRestartsTheSheetCountForEachCTe) {
  Impressora p(Saida());
  std::vector<const TCTe*> ctes;
  for (int n = 0; n < 2; ++n) {
    Conhecimento& k = p.Novo();
    for (int i = 0; i < 25; ++i) k.CTe().infCTeNorm.infDoc.infNFe.New().chave = test::kChaveNFe;
    ctes.push_back(&k.CTe());
  }
  report::Document doc;
  for (const TCTe* c : ctes) doc.Append(TfrmDACTeRLRetrato(p.dacte, *c).Gerar());
  ASSERT_EQ(doc.pages.size(), 4u);
  EXPECT_NE(PageTexts(doc.pages[0]).find("01/02"), std::string::npos);
  EXPECT_NE(PageTexts(doc.pages[1]).find("02/02"), std::string::npos);
  EXPECT_NE(PageTexts(doc.pages[2]).find("01/02"), std::string::npos);
}

TEST(DACTe, DocumentsPastThePageOneRowsContinueOnANewPage) {
  // 26 NF-e: 13 rows, 10 on page 1 and 3 on the next (a road CT-e of
  // fractioned cargo has no full-load band to start it).
  Impressora p(Saida());
  Conhecimento& k = p.Novo();
  for (int i = 0; i < 25; ++i) k.CTe().infCTeNorm.infDoc.infNFe.New().chave = test::kChaveNFe;
  TfrmDACTeRLRetrato form(p.dacte, k.CTe());
  report::Document doc = form.Gerar();
  ASSERT_EQ(form.cdsDocumentos().size(), 13u);
  ASSERT_EQ(doc.pages.size(), 2u);
  auto contar = [](const std::string& t) {
    size_t n = 0;
    for (size_t at = t.find("NF-E 000000123"); at != std::string::npos; at = t.find("NF-E 000000123", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(contar(PageTexts(doc.pages[0])), 20u);
  EXPECT_EQ(contar(PageTexts(doc.pages[1])), 6u);
  EXPECT_NE(PageTexts(doc.pages[1]).find("DOCUMENTOS ORIGINÁRIOS"), std::string::npos);
}

TEST(DACTe, StatusStamps) {
  struct Caso {
    dfe::TFiscTipoAmbiente amb;
    int cStat;
    const char* nProt;
    bool cancelada;
    const char* esperado;
  };
  const Caso casos[] = {
      {dfe::taHomologacao, 100, "135260000001234", false, "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO"},
      {dfe::taHomologacao, 0, "", false, "CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO"},
      {dfe::taProducao, 0, "", false, "CT-e NÃO ENVIADO, SEM VALOR FISCAL"},
      {dfe::taProducao, 100, "135260000001234", false, ""},
      {dfe::taProducao, 100, "135260000001234", true, "CT-e CANCELADO"},
      {dfe::taProducao, 101, "135260000001234", false, "CT-e CANCELADO"},
      {dfe::taProducao, 110, "135260000001234", false, "CT-e DENEGADO"},
      {dfe::taProducao, 204, "", false, "Rejeicao: Duplicidade de CT-e"},
  };
  for (const Caso& c : casos) {
    TCTe cte;
    cte.ide.tpAmb = c.amb;
    cte.procCTe.cStat = c.cStat;
    cte.procCTe.nProt = c.nProt;
    cte.procCTe.xMotivo = "Rejeicao: Duplicidade de CT-e";
    EXPECT_EQ(CarimboDACTe(cte, c.cancelada), c.esperado) << c.cStat;
  }
}

TEST(DACTe, ContingencyWithoutStatusPrintsTheDataKeyBarcode) {
  Impressora p(Saida());
  Conhecimento& k = p.Novo();
  k.CTe().ide.tpEmis = dfe::teFSDA;
  TfrmDACTeRLRetrato form(p.dacte, k.CTe());
  report::Document doc = form.Gerar();
  EXPECT_EQ(form.Dados().legendaProtocolo, "DADOS DO CT-E");
  const auto barras = Symbols(doc, "CODE128");
  ASSERT_EQ(barras.size(), 2u);
  EXPECT_EQ(barras[1], TFiscCTe::GerarChaveContingencia(k.CTe()));
  EXPECT_NE(PageTexts(doc.pages[0]).find("DACTE em Contingência - Impresso em decorrência de problemas técnicos."),
            std::string::npos);
  // With an authorisation the protocol prints instead.
  k.CTe().procCTe.cStat = 100;
  TfrmDACTeRLRetrato autorizado(p.dacte, k.CTe());
  autorizado.Gerar();
  EXPECT_EQ(autorizado.Dados().legendaProtocolo, "PROTOCOLO DE AUTORIZAÇÃO DE USO");

  // Without a taker the data key cannot be built: the print stops with the
  // builder's message instead of printing an empty key.
  k.CTe().procCTe.cStat = 0;
  k.CTe().ide.toma4.CNPJCPF.clear();
  k.CTe().ide.toma03.Toma = tmOutros;
  TfrmDACTeRLRetrato semTomador(p.dacte, k.CTe());
  try {
    semTomador.Gerar();
    ADD_FAILURE() << "printed without the data key";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Tomador do serviço não identificado"), std::string::npos) << e.what();
  }
}

TEST(DACTe, CargoComponentsAndModes) {
  Impressora p(Saida());
  Conhecimento& k = p.Novo();
  TCTe& c = k.CTe();
  c.vPrest.Comp.Clear();
  for (int i = 0; i < 14; ++i) {
    auto& comp = c.vPrest.Comp.New();
    comp.xNome = "COMP " + std::to_string(i);
    comp.vComp = 10 + i;
  }
  auto& q = c.infCTeNorm.infCarga.infQ.New();
  q.cUnid = dfe::uTON;
  q.tpMed = "peso bruto ";
  q.qCarga = 2.5;
  TfrmDACTeRLRetrato form(p.dacte, c);
  form.Gerar();
  const TDadosDACTe& d = form.Dados();
  EXPECT_EQ(d.compNome[0].size() + d.compNome[1].size() + d.compNome[2].size(), 12u);
  EXPECT_EQ(d.compNome[2].back(), "COMP 11");
  EXPECT_EQ(d.pesoBruto, (std::vector<std::string>{"320,5000", "2.500,0000"}));
  EXPECT_EQ(d.valorTotal, "1.500,00");

  // Model 67 and an air CT-e.
  Conhecimento& os = p.Novo(test::FillCTeOS);
  TfrmDACTeRLRetrato fos(p.dacte, os.CTe());
  report::Document dos = fos.Gerar();
  EXPECT_EQ(fos.Dados().titulo, "DACTE OS");
  const auto bandas = fos.BandasPrimeiraPagina();
  EXPECT_EQ(std::count(bandas.begin(), bandas.end(), "rlb_03_DadosDACTe"), 0);
  EXPECT_EQ(std::count(bandas.begin(), bandas.end(), "rlb_CTeOS_PrestacaoServico"), 1);
  const std::string tos = PageTexts(dos.pages[0]);
  EXPECT_NE(tos.find("QUANTIDADE"), std::string::npos);
  EXPECT_NE(tos.find("DESCRIÇÃO DOS SERVIÇOS PRESTADOS"), std::string::npos);
  EXPECT_EQ(tos.find("QUANTIDADE      DESCRIÇÃO"), std::string::npos) << "two column captions";
  EXPECT_NE(PageTexts(dos.pages[0]).find("VALOR DO PIS"), std::string::npos);

  Conhecimento& ar = p.Novo();
  ar.CTe().ide.modal = dfe::mdAereo;
  ar.CTe().infCTeNorm.aereo.nMinu = 123;
  TfrmDACTeRLRetrato fa(p.dacte, ar.CTe());
  report::Document da = fa.Gerar();
  EXPECT_NE(PageTexts(da.pages[0]).find("0000000123"), std::string::npos);
  const auto ba = fa.BandasPrimeiraPagina();
  EXPECT_EQ(std::count(ba.begin(), ba.end(), "rlb_01_Recibo_Aereo"), 1);
  EXPECT_EQ(std::count(ba.begin(), ba.end(), "rlb_01_Recibo"), 0);
  // The air stub keeps its place at the top with the stub position at the foot, and prints beside
  // a barcode stub.
  const auto topo = [](const report::Page& pg, const std::string& texto) {
    for (const auto& op : pg.ops)
      if (const auto* t = std::get_if<report::TextOp>(&op))
        for (const auto& l : t->lines)
          if (l.find(texto) != std::string::npos) return t->rect.y;
    return -1.0;
  };
  p.dacte.PosCanhoto = dfe::prRodape;
  TfrmDACTeRLRetrato rodape(p.dacte, ar.CTe());
  const report::Document dr = rodape.Gerar();
  ASSERT_GE(topo(dr.pages[0], "EXPEDIDOR / REMETENTE"), 0);
  EXPECT_LT(topo(dr.pages[0], "EXPEDIDOR / REMETENTE"), topo(dr.pages[0], "TIPO DO SERVIÇO"));
  p.dacte.PosCanhoto = dfe::prCabecalho;
  p.dacte.PosCanhotoLayout = dfe::prlBarra;
  TfrmDACTeRLRetrato barra(p.dacte, ar.CTe());
  const report::Document db = barra.Gerar();
  EXPECT_GE(topo(db.pages[0], "DATA DE RECEBIMENTO"), 0);
  EXPECT_GE(topo(db.pages[0], "EXPEDIDOR / REMETENTE"), 0);
  p.dacte.PosCanhotoLayout = dfe::prlPadrao;
}

// The tear line sits below the stub at the top of the page, above it at the
// foot, and above it where the stub keeps its designed place.
TEST(DACTe, TheTearLineFollowsTheStubPosition) {
  Impressora p(Saida());
  Conhecimento& k = p.Novo();
  const auto alturas = [&](dfe::TPosRecibo pos) {
    p.dacte.PosCanhoto = pos;
    const report::Document doc = TfrmDACTeRLRetrato(p.dacte, k.CTe()).Gerar();
    double tracejada = -1, declaracao = -1;
    for (const auto& op : doc.pages[0].ops) {
      if (const auto* l = std::get_if<report::LineOp>(&op); l && l->dash == report::Dash::Dashed && tracejada < 0)
        tracejada = l->y1;
      if (const auto* t = std::get_if<report::TextOp>(&op))
        for (const auto& linha : t->lines)
          if (linha.rfind("DECLARO QUE RECEBI", 0) == 0 && declaracao < 0) declaracao = t->rect.y;
    }
    return std::pair{tracejada, declaracao};
  };
  const struct {
    dfe::TPosRecibo pos;
    bool linhaAcima;
  } casos[] = {{dfe::prCabecalho, false}, {dfe::prRodape, true}, {dfe::prEsquerda, true}};
  for (const auto& caso : casos) {
    const auto [tracejada, declaracao] = alturas(caso.pos);
    ASSERT_GE(tracejada, 0) << static_cast<int>(caso.pos);
    ASSERT_GE(declaracao, 0) << static_cast<int>(caso.pos);
    EXPECT_EQ(tracejada < declaracao, caso.linhaAcima) << static_cast<int>(caso.pos);
  }
  p.dacte.PosCanhoto = dfe::prCabecalho;

  // An annulment CT-e prints no stub, but the tear line still prints on page 1.
  Conhecimento& anulacao = p.Novo();
  anulacao.CTe().ide.tpCTe = tcAnulacao;
  const report::Document doc = TfrmDACTeRLRetrato(p.dacte, anulacao.CTe()).Gerar();
  bool tracejada = false;
  for (const auto& op : doc.pages[0].ops)
    if (const auto* l = std::get_if<report::LineOp>(&op); l && l->dash == report::Dash::Dashed) tracejada = true;
  EXPECT_TRUE(tracejada);
  EXPECT_EQ(PageTexts(doc.pages[0]).find("DECLARO QUE RECEBI"), std::string::npos);
}

// A homologation CT-e pads its observations to six lines, an empty text too.
TEST(DACTe, HomologationObservationsHaveSixLines) {
  Impressora p(Saida());
  for (const char* obs : {"", "Linha um;Linha dois"}) {
    Conhecimento& k = p.Novo();
    k.CTe().ide.tpAmb = dfe::taHomologacao;
    k.CTe().compl_.xObs = obs;
    TfrmDACTeRLRetrato form(p.dacte, k.CTe());
    form.Gerar();
    const std::string& o = form.Dados().observacoes;
    EXPECT_EQ(std::count(o.begin(), o.end(), '\n'), 5) << obs;
  }
}

// The expanded logo hides the issuer's texts in both layouts and goes where
// the logo settings put it (pixels) when they give a position.
TEST(DACTe, TheExpandedLogoFollowsTheLogoSettings) {
  Impressora p(Saida());
  Conhecimento& k = p.Novo();
  const fs::path logo = Saida() / "logo.png";
  {
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(0);
    ASSERT_TRUE(img.save(QString::fromStdString(logo.string())));
  }
  p.dacte.Logo = logo.string();
  p.dacte.ExpandeLogoMarca = true;
  auto& cfg = p.dacte.ExpandeLogoMarcaConfig();
  const auto imagem = [](const report::Document& doc) {
    const report::ImageOp* r = nullptr;
    for (const auto& op : doc.pages[0].ops)
      if (const auto* i = std::get_if<report::ImageOp>(&op); i && !r) r = i;
    return r;
  };
  for (const bool a5 : {false, true}) {
    SCOPED_TRACE(a5);
    cfg.Esquerda = cfg.Topo = cfg.Largura = cfg.Altura = 0;
    auto gerar = [&] {
      return a5 ? TfrmDACTeRLRetratoA5(p.dacte, k.CTe()).Gerar() : TfrmDACTeRLRetrato(p.dacte, k.CTe()).Gerar();
    };
    report::Document doc = gerar();
    ASSERT_NE(imagem(doc), nullptr);
    EXPECT_EQ(PageTexts(doc.pages[0]).find("INSCRIÇÃO ESTADUAL: "), std::string::npos);
    EXPECT_EQ(PageTexts(doc.pages[0]).find(k.CTe().emit.xNome), std::string::npos);
    cfg.Esquerda = 4, cfg.Topo = 2, cfg.Largura = 180, cfg.Altura = 50;
    doc = gerar();
    ASSERT_NE(imagem(doc), nullptr);
    EXPECT_NEAR(imagem(doc)->rect.w, report::px96(180), 1e-6);
    EXPECT_NEAR(imagem(doc)->rect.h, report::px96(50), 1e-6);
    // A logo file that holds no picture: the issuer's texts still give way.
    const fs::path semImagem = Saida() / "sem-imagem.png";
    std::ofstream(semImagem, std::ios::binary) << "no picture here";
    p.dacte.Logo = semImagem.string();
    if (a5) {
      // The A5 layout loads the logo as a picture file: a file that holds none stops the print
      // with the reader's error instead of printing without a logo and without a word.
      try {
        (void)gerar();
        ADD_FAILURE() << "printed with a logo file that holds no picture";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sem-imagem.png: "), std::string::npos) << e.what();
      }
    } else {
      doc = gerar();
      EXPECT_EQ(PageTexts(doc.pages[0]).find(k.CTe().emit.xNome), std::string::npos);
      EXPECT_EQ(PageTexts(doc.pages[0]).find("INSCRIÇÃO ESTADUAL: "), std::string::npos);
    }
    p.dacte.Logo = logo.string();
  }
  // The A5 expanded logo starts from its own area (329 x 110 form pixels).
  cfg.Esquerda = cfg.Topo = cfg.Largura = cfg.Altura = 0;
  report::Document a5 = TfrmDACTeRLRetratoA5(p.dacte, k.CTe()).Gerar();
  ASSERT_NE(imagem(a5), nullptr);
  EXPECT_NEAR(imagem(a5)->rect.w, report::px96(329), 1e-6);
  EXPECT_NEAR(imagem(a5)->rect.h, report::px96(110), 1e-6);
  // The A5 layout loads its logo from a file only: a name that is no file,
  // or picture bytes in the setting, stop the print with the system's error.
  for (const std::string& logoTexto : {(Saida() / "sem-logo.png").string(), std::string("\x89PNG\r\n\x1a\n....")}) {
    p.dacte.Logo = logoTexto;
    EXPECT_THROW(TfrmDACTeRLRetratoA5(p.dacte, k.CTe()).Gerar(), std::system_error);
    EXPECT_NO_THROW(TfrmDACTeRLRetrato(p.dacte, k.CTe()).Gerar());
  }
  p.dacte.ExpandeLogoMarca = false;
  p.dacte.Logo.clear();
}

// The watermark picture lies over the parties in both layouts; a setting
// that names no file prints none.
TEST(DACTe, TheWatermarkPrintsInBothLayouts) {
  Impressora p(Saida());
  Conhecimento& k = p.Novo();
  const fs::path marca = Saida() / "marca.png";
  {
    QImage img(6, 6, QImage::Format_RGB32);
    img.fill(0x808080);
    ASSERT_TRUE(img.save(QString::fromStdString(marca.string())));
  }
  const auto imagens = [](const report::Document& doc) {
    int n = 0;
    for (const auto& op : doc.pages[0].ops) n += std::holds_alternative<report::ImageOp>(op);
    return n;
  };
  for (const std::string& arquivo : {marca.string(), (Saida() / "nao-existe.png").string()}) {
    p.dacte.MarcadAgua = arquivo;
    const int esperadas = arquivo == marca.string() ? 1 : 0;
    EXPECT_EQ(imagens(TfrmDACTeRLRetrato(p.dacte, k.CTe()).Gerar()), esperadas) << arquivo;
    EXPECT_EQ(imagens(TfrmDACTeRLRetratoA5(p.dacte, k.CTe()).Gerar()), esperadas) << arquivo;
  }
  p.dacte.MarcadAgua.clear();
}

TEST(DACTe, DocumentRowsPairTwoDocumentsAndPadTheirLines) {
  TCTe c;
  test::FillCTe(c);
  c.infCTeNorm.infDoc.infNFe.Clear();
  for (const char* n : {"11", "12"}) {
    auto& nf = c.infCTeNorm.infDoc.infNF.New();
    nf.serie = "1";
    nf.nDoc = n;
  }
  c.infCTeNorm.infDoc.infNFe.New().chave = test::kChaveNFe;
  const auto rows = CarregarDocumentosCTe(c, false);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].DOCUMENTO_1, "1-11");
  EXPECT_EQ(rows[0].DOCUMENTO_2, "1-12");
  EXPECT_EQ(rows[1].TIPO_1, "NF-E 000000123");
  EXPECT_TRUE(rows[1].TIPO_2.empty());
  const std::string l = LinhaDocumentoCTe(rows[1].TIPO_1, rows[1].CNPJCPF_1, rows[1].DOCUMENTO_1);
  EXPECT_EQ(l.substr(0, 33), "NF-E 000000123" + std::string(19, ' '));
  EXPECT_EQ(l.size(), 33u + 54u);
  EXPECT_EQ(TrocarQuebras("um|dois<BR>tres", "|"), "um\ndois\ntres");
  // Only the tag of the letters BR, in any case, breaks the line.
  EXPECT_EQ(TrocarQuebras("a<br>b<Br>c<br/>d< br >e", ""), "a\nb\nc<br/>d< br >e");
  // Another document's description is cut to its first 25 characters (20 in
  // the A5 layout), accented letters counted as one.
  c.infCTeNorm.infDoc.infNF.Clear();
  c.infCTeNorm.infDoc.infNFe.Clear();
  auto& outro = c.infCTeNorm.infDoc.infOutros.New();
  outro.tpDoc = tdOutros;
  outro.descOutros = " Declaração de mudança antiga ";
  outro.nDoc = "9";
  EXPECT_EQ(CarregarDocumentosCTe(c, false).at(0).DOCUMENTO_1, "Declaração de mudança ant Doc.: 9");
  EXPECT_EQ(CarregarDocumentosCTe(c, true).at(0).DOCUMENTO_1, "Declaração de mudanç Doc.: 9");
}

TEST(DACTe, A5PrintsFourDocumentRowsAPageAndTheStreamStaysPortrait) {
  const fs::path pasta = Saida("a5");
  Impressora p(pasta);
  p.dacte.TamanhoPapel = tpA5;
  Conhecimento& k = p.Novo();
  for (int i = 0; i < 8; ++i) k.CTe().infCTeNorm.infDoc.infNFe.New().chave = test::kChaveNFe;
  std::ofstream(pasta / (k.NumID() + "-cte.xml"), std::ios::binary) << k.XMLOriginal;
  TfrmDACTeRLRetratoA5 form(p.dacte, k.CTe());
  report::Document doc = form.Gerar();
  EXPECT_EQ(form.cdsDocumentos().size(), 5u);
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_DOUBLE_EQ(doc.pages[0].height, 148);
  EXPECT_NE(PageTexts(doc.pages[1]).find("02/02"), std::string::npos);
  EXPECT_NE(PageTexts(doc.pages[0]).find("AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos);
  // The shipper block carries its address and registry lines; the first
  // insurer prints its policy and endorsement numbers.
  TCTe& c = k.CTe();
  c.exped.xNome = "EXPEDIDORA LTDA";
  c.exped.CNPJCPF = "11222333000181";
  c.exped.IE = "110042490114";
  c.exped.enderExped.xLgr = "RUA DO PORTO";
  c.exped.enderExped.nro = "77";
  c.exped.enderExped.xPais = "BRASIL";
  auto& seg = c.infCTeNorm.seg.New();
  seg.xSeg = "SEGURADORA A";
  seg.nApol = "APOLICE-1";
  seg.nAver = "AVERB-1";
  c.infCTeNorm.seg.New().nApol = "APOLICE-2";
  TfrmDACTeRLRetratoA5 completo(p.dacte, c);
  const std::string t = PageTexts(completo.Gerar().pages[0]);
  for (const char* s : {"EXPEDIDOR  EXPEDIDORA LTDA", "ENDEREÇO RUA DO PORTO, 77", "INSCRIÇÃO ESTADUAL 110042490114",
                        "PAIS BRASIL", "NÚMERO DA APÓLICE", "APOLICE-1", "NÚMERO DA AVERBAÇÃO", "AVERB-1"})
    EXPECT_NE(t.find(s), std::string::npos) << s;
  EXPECT_EQ(t.find("APOLICE-2"), std::string::npos);
  // The document-row headings print on every page, also for a CT-e of
  // another type, whose rows do not print.
  Conhecimento& sub = p.Novo();
  sub.CTe().ide.tpCTe = tcSubstituto;
  const std::string ts = PageTexts(TfrmDACTeRLRetratoA5(p.dacte, sub.CTe()).Gerar().pages[0]);
  EXPECT_NE(ts.find("TP DOC."), std::string::npos);
  // An air CT-e's stub carries the declaration and the legal paragraph of the portrait's air stub.
  Conhecimento& ar = p.Novo();
  ar.CTe().ide.modal = dfe::mdAereo;
  const std::string ta = PageTexts(TfrmDACTeRLRetratoA5(p.dacte, ar.CTe()).Gerar().pages[0]);
  for (const char* s : {"DECLARO QUE RECEBI", "O Transporte coberto por este conhecimento", "EXPEDIDOR / REMETENTE"})
    EXPECT_NE(ta.find(s), std::string::npos) << s;
  p.dacte.ImprimirDACTePDF(&k);
  EXPECT_TRUE(fs::exists(pasta / (k.NumID() + "-cte.pdf")));
  std::string stream = "old";
  p.dacte.ImprimirDACTePDF(stream, &k);
  EXPECT_EQ(stream.rfind("%PDF", 0), 0u);
}

// The A5 air data close page 1's column: after its fourth document row
// when more follow, after the last row of a one-page CT-e, and with the fare
// caption of the portrait's air band.
TEST(DACTe, A5AirDataCloseThePageOneColumn) {
  Impressora p(Saida("a5"));
  p.dacte.TamanhoPapel = tpA5;
  for (const int documentos : {9, 2, 0}) {
    SCOPED_TRACE(documentos);
    Conhecimento& k = p.Novo();
    TCTe& c = k.CTe();
    c.ide.modal = dfe::mdAereo;
    c.infCTeNorm.aereo.tarifa.CL = "M";
    c.infCTeNorm.infDoc.infNFe.Clear();
    for (int i = 0; i < documentos; ++i) c.infCTeNorm.infDoc.infNFe.New().chave = test::kChaveNFe;
    report::Document doc = TfrmDACTeRLRetratoA5(p.dacte, c).Gerar();
    ASSERT_EQ(doc.pages.size(), documentos > 8 ? 2u : 1u);
    const std::string primeira = PageTexts(doc.pages[0]);
    for (const char* s : {"INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO", "DADOS DA TARIFA", "NÚMERO DA MINUTA"})
      EXPECT_NE(primeira.find(s), std::string::npos) << s;
    if (doc.pages.size() > 1)
      EXPECT_EQ(PageTexts(doc.pages[1]).find("MODAL AÉREO"), std::string::npos);
    // The air band is 97 form pixels high, framed whole on page 1.
    bool caixa = false;
    for (const auto& op : doc.pages[0].ops)
      if (const auto* r = std::get_if<report::RectOp>(&op)) caixa = caixa || std::abs(r->rect.h - report::px96(97)) < 1e-6;
    EXPECT_TRUE(caixa);
  }
}

// The A5 system line closes page 1 at its foot, under the observations,
// and the reserved area turns only the line-break marker into breaks.
TEST(DACTe, A5SystemLineAtThePageFootAndTheReservedAreaKeepsItsTags) {
  Impressora p(Saida("a5"));
  p.dacte.TamanhoPapel = tpA5;
  p.dacte.Usuario = "ANA";
  Conhecimento& k = p.Novo();
  TCTe& c = k.CTe();
  c.infCTeNorm.infDoc.infNFe.Clear();
  for (int i = 0; i < 2; ++i) c.infCTeNorm.infDoc.infNFe.New().chave = test::kChaveNFe;
  auto& fisco = c.compl_.ObsFisco.New();
  fisco.xCampo = "F";
  fisco.xTexto = "A<BR>B|C";
  const report::Document doc = TfrmDACTeRLRetratoA5(p.dacte, c).Gerar();
  ASSERT_EQ(doc.pages.size(), 1u);
  const auto texto = [&](const std::string& procurado) -> const report::TextOp* {
    for (const auto& op : doc.pages[0].ops)
      if (const auto* t = std::get_if<report::TextOp>(&op))
        for (const auto& l : t->lines)
          if (l == procurado) return t;
    return nullptr;
  };
  const report::TextOp* sistema = texto("Quinvo - ANA");
  const report::TextOp* reservado = texto("RESERVADO AO FISCO");
  ASSERT_NE(sistema, nullptr);
  ASSERT_NE(reservado, nullptr);
  EXPECT_GT(sistema->rect.y, reservado->rect.y + 10);  // under the 13 mm observations band
  for (const auto& op : doc.pages[0].ops)  // the last line of the page
    if (const auto* t = std::get_if<report::TextOp>(&op)) EXPECT_LE(t->rect.y, sistema->rect.y);
  EXPECT_NE(texto("F: A<BR>B"), nullptr);
  EXPECT_NE(texto("C"), nullptr);
}

TEST(DACTe, TheListPrintsEveryCTeAtOnceAndAnItemOnlyItself) {
  const fs::path pasta = Saida("lista");
  Impressora p(pasta);
  ASSERT_EQ(p.componente.DACTE(), &p.dacte);
  auto& lista = p.componente.Conhecimentos();
  for (int n : {2001, 2002}) p.Novo(test::FillCTe, n);
  lista.ImprimirPDF();
  for (int i = 0; i < 2; ++i) {
    const Conhecimento& k = lista.Items(i);
    EXPECT_EQ(fs::path(k.NomeArqPDF), pasta / (k.NumID() + "-cte.pdf"));
    EXPECT_TRUE(fs::exists(k.NomeArqPDF)) << k.NomeArqPDF;
  }
  // One item alone: only its own PDF, into an emptied stream.
  std::string pdf = "antes";
  lista.Items(1).ImprimirPDF(pdf);
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  std::string todos = "antes";
  lista.ImprimirPDF(todos);
  EXPECT_EQ(todos.rfind("%PDF", 0), 0u);

  // Unlinked, the list and its items refuse to print.
  p.componente.SetDACTE(nullptr);
  auto erro = [](auto&& f) -> std::string {
    try {
      f();
    } catch (const EFiscCTeException& e) {
      return e.what();
    }
    return "(no error)";
  };
  std::string s;
  EXPECT_EQ(erro([&] { lista.Imprimir(); }), "Componente DACTE não associado.");
  EXPECT_EQ(erro([&] { lista.ImprimirPDF(); }), "Componente DACTE não associado.");
  EXPECT_EQ(erro([&] { lista.ImprimirPDF(s); }), "Componente DACTE não associado.");
  EXPECT_EQ(erro([&] { lista.Items(0).ImprimirPDF(); }), "Componente DACTE não associado.");
  EXPECT_EQ(erro([&] { lista.Items(0).Imprimir(); }), "Componente DACTE não associado.");
}

TEST(DACTe, StreamWithoutStreamAndTheBaseOperationsRaise) {
  Impressora p(Saida());
  EXPECT_THROW(p.dacte.ImprimirDACTePDF(static_cast<std::string*>(nullptr), nullptr), EFiscCTeException);
  // The print base's eight operations and the setter's refusal raise plain
  // exceptions (no CT-e component error) carrying their texts.
  const auto simples = [](auto&& f) -> std::string {
    try {
      f();
    } catch (const EFiscCTeException& e) {
      return std::string("EFiscCTeException: ") + e.what();
    } catch (const quinvo::Exception& e) {
      return e.what();
    }
    return "(no error)";
  };
  TFiscCTeDACTEClass base;
  std::string fluxo;
  const std::pair<const char*, std::function<void()>> operacoes[] = {
      {"ImprimirDACTE", [&] { base.ImprimirDACTe(); }},
      {"ImprimirDACTEPDF", [&] { base.ImprimirDACTePDF(); }},
      {"ImprimirDACTEPDF", [&] { base.ImprimirDACTePDF(fluxo); }},
      {"ImprimirEVENTO", [&] { base.ImprimirEVENTO(); }},
      {"ImprimirEVENTOPDF", [&] { base.ImprimirEVENTOPDF(); }},
      {"ImprimirEVENTOPDF", [&] { base.ImprimirEVENTOPDF(fluxo); }},
      {"ImprimirINUTILIZACAO", [&] { base.ImprimirINUTILIZACAO(); }},
      {"ImprimirINUTILIZACAOPDF", [&] { base.ImprimirINUTILIZACAOPDF(); }}};
  for (const auto& [nome, operacao] : operacoes) EXPECT_EQ(simples(operacao), nome);
  TComponent outro;
  EXPECT_EQ(simples([&] { p.dacte.SetFiscCTE(&outro); }), "DACTE deve ser do tipo TFiscCTE");
  EXPECT_EQ(p.dacte.FiscCTE(), &p.componente);
  // A new CT-e of the list takes the printer's print type, none by default.
  EXPECT_EQ(p.componente.Conhecimentos().Add().CTe().ide.tpImp, dfe::tiSemGeracao);
  // Without a CT-e component every print that reads the component's list, events or voiding says so
  // instead of printing nothing (and leaving ArquivoPDF empty as if nothing was asked).
  TFiscCTeDACTeRL solto;
  solto.MostraPreview = false;
  const std::function<void()> semComponente[] = {[&] { solto.ImprimirINUTILIZACAO(); },
                                                 [&] { solto.ImprimirINUTILIZACAOPDF(); },
                                                 [&] { solto.ImprimirDACTe(); },
                                                 [&] { solto.ImprimirDACTePDF(); },
                                                 [&] { solto.ImprimirDACTePDF(fluxo); },
                                                 [&] { solto.ImprimirEVENTO(); },
                                                 [&] { solto.ImprimirEVENTOPDF(); },
                                                 [&] { solto.ImprimirEVENTOPDF(fluxo); }};
  for (const auto& operacao : semComponente)
    EXPECT_EQ(simples(operacao), "EFiscCTeException: Propriedade FiscCTE não assinalada.");
}

TInfEventoCollectionItem& Evento(TFiscCTe& c, dfe::TFiscTipoEvento tipo, const std::string& chave, int seq) {
  auto& e = c.EventoCTe().Evento.New();
  e.InfEvento.tpEvento = tipo;
  e.InfEvento.chCTe = chave;
  e.InfEvento.nSeqEvento = seq;
  e.InfEvento.tpAmb = dfe::taHomologacao;
  e.InfEvento.Id = "ID" + std::string(tipo == dfe::teCCe ? "110110" : "110111") + chave + "0" + std::to_string(seq);
  e.InfEvento.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 0, 0);
  e.RetInfEvento.cStat = 135;
  e.RetInfEvento.xMotivo = "Evento registrado e vinculado a CT-e";
  e.RetInfEvento.nProt = "135260000009999";
  return e;
}

TEST(CTeEvento, EventsGetOneFileEachAndACorrectionLetterListsItsItems) {
  const fs::path pasta = Saida();
  Impressora p(pasta);
  Conhecimento& k = p.Novo();
  auto& cce = Evento(p.componente, dfe::teCCe, k.NumID(), 1);
  for (int i = 1; i <= 3; ++i) {
    auto& item = cce.InfEvento.detEvento.infCorrecao.New();
    item.grupoAlterado = "compl";
    item.campoAlterado = "xObs";
    item.valorAlterado = "Texto " + std::to_string(i);
    item.nroItemAlterado = i;
  }
  auto& can = Evento(p.componente, dfe::teCancelamento, "35260311222333000181570010000009991000009990", 1);
  can.InfEvento.detEvento.nProt = "135260000001234";
  can.InfEvento.detEvento.xJust = "Erro na emissao do conhecimento";
  cce.InfEvento.detEvento.SetxCondUso("");
  p.componente.EventoCTe().GerarXml();
  // Beside each print, the document of its own event as it is kept once
  // registered: signed with the test company's certificate, with the answer.
  const auto ssl = test::Empresa();
  for (auto* e : {&cce, &can}) {
    TEventoCTe um;
    um.Versao = "4.00";
    um.Evento.New().InfEvento = e->InfEvento;
    ASSERT_TRUE(um.GerarXml());
    // The Id as the writer made it, as the component keeps it after sending.
    e->InfEvento.Id = um.Evento[0].InfEvento.Id;
    TInfEventoCollectionItem registrado;
    registrado.XML = ssl->Assinar(um.XmlEnvio, "eventoCTe", "infEvento");
    const auto& i = e->InfEvento;
    const bool carta = i.tpEvento == dfe::teCCe;
    registrado.RetInfEvento.XML = "<infEvento><tpAmb>2</tpAmb><verAplic>SP-CTe-2026</verAplic><cOrgao>35</cOrgao>"
                                  "<cStat>135</cStat><xMotivo>" + e->RetInfEvento.xMotivo + "</xMotivo><chCTe>" +
                                  i.chCTe + "</chCTe><tpEvento>" + (carta ? "110110" : "110111") + "</tpEvento><xEvento>" +
                                  (carta ? "Carta de Correcao" : "Cancelamento") + "</xEvento><nSeqEvento>" +
                                  std::to_string(i.nSeqEvento) + "</nSeqEvento><dhRegEvento>2026-03-11T09:00:05-03:00"
                                  "</dhRegEvento><nProt>" + e->RetInfEvento.nProt + "</nProt></infEvento>";
    // The processed event as the event service files it.
    std::string evento = registrado.XML;
    if (evento.rfind("<?xml", 0) == 0) evento.erase(0, evento.find("?>") + 2);
    const std::string proc = "<procEventoCTe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">" + evento +
                             "<retEventoCTe versao=\"4.00\">" + registrado.RetInfEvento.XML + "</retEventoCTe></procEventoCTe>";
    EXPECT_NE(proc.find(i.Id), std::string::npos);
    if (schema_sets::Present()) EXPECT_EQ(test::Validar(proc, "procEventoCTe_v4.00.xsd"), "") << proc;
    EXPECT_EQ(test::VerificarComXmlsec(proc, "infEvento"), "");
    std::ofstream(pasta / (dfe::RemoverPrefixoChave(i.Id) + "-procEventoCTe.xml"), std::ios::binary) << proc;
  }
  std::ofstream(pasta / "ca.pem", std::ios::binary) << crypto::testing::TestPki::Shared().ca_pem();
  p.dacte.ImprimirEVENTOPDF(nullptr);
  const std::string a = (pasta / (dfe::RemoverPrefixoChave(cce.InfEvento.Id) + "-procEventoCTe.pdf")).string();
  const std::string b = (pasta / (dfe::RemoverPrefixoChave(can.InfEvento.Id) + "-procEventoCTe.pdf")).string();
  EXPECT_EQ(p.dacte.ArquivoPDF(), a + "\r\n" + b);
  EXPECT_TRUE(fs::exists(a) && fs::exists(b));

  report::Document d1 = TfrmCTeDAEventoRL::Gerar(p.dacte, cce, &k.CTe());
  const std::string t1 = PageTexts(d1.pages[0]);
  for (const char* s : {"Texto 1", "Texto 2", "Texto 3", "CORREÇÃO", "CONDIÇÕES DE USO", "EMITENTE"})
    EXPECT_NE(t1.find(s), std::string::npos) << s;
  // The cancellation matches no loaded CT-e: no document bands.
  report::Document d2 = TfrmCTeDAEventoRL::Gerar(p.dacte, can, nullptr);
  const std::string t2 = PageTexts(d2.pages[0]);
  EXPECT_EQ(t2.find("EMITENTE"), std::string::npos);
  EXPECT_NE(t2.find("Motivo do Cancelamento    : Erro na emissao do conhecimento"), std::string::npos);
  EXPECT_NE(t2.find("HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos);
}

// The print pairs each event with the loaded CT-e of its key even when the
// caller names another one; the files keep the CT-e the caller gave.
TEST(CTeEvento, ThePrintPairsEachEventWithTheLoadedCTeOfItsKey) {
  LocalDaMaquina maquina(report::testing::MaquinaBrasileira());
  const fs::path pasta = Saida("casamento");
  Impressora p(pasta);
  Conhecimento& dado = p.Novo(test::FillCTe, 111);
  Conhecimento& doEvento = p.Novo(test::FillCTe, 222);
  Evento(p.componente, dfe::teCancelamento, doEvento.NumID(), 1);
  const std::string job = (pasta / "job.pdf").string();
  TDFeReportFortes::ArquivoImpressao = job;
  p.dacte.ImprimirEVENTO(&dado);
  TDFeReportFortes::ArquivoImpressao.clear();
  const std::string impresso = report::testing::PdfText(job);
  EXPECT_NE(impresso.find("000.000.222"), std::string::npos);
  EXPECT_EQ(impresso.find("000.000.111"), std::string::npos);
  p.dacte.ImprimirEVENTOPDF(&dado);
  const std::string arquivo = report::testing::PdfText(p.dacte.ArquivoPDF());
  EXPECT_NE(arquivo.find("000.000.111"), std::string::npos);
}

// Each event is its own print job: the printer's file holds the last job
// alone once both events went to it.
TEST(CTeEvento, EachEventIsPrintedAsItsOwnJob) {
  LocalDaMaquina maquina(report::testing::MaquinaBrasileira());
  const fs::path pasta = Saida("um-por-evento");
  Impressora p(pasta);
  Conhecimento& primeiro = p.Novo(test::FillCTe, 111);
  Conhecimento& segundo = p.Novo(test::FillCTe, 222);
  Evento(p.componente, dfe::teCancelamento, primeiro.NumID(), 1);
  Evento(p.componente, dfe::teCancelamento, segundo.NumID(), 1);
  const std::string job = (pasta / "job.pdf").string();
  TDFeReportFortes::ArquivoImpressao = job;
  p.dacte.ImprimirEVENTO(nullptr);
  TDFeReportFortes::ArquivoImpressao.clear();
  const std::string impresso = report::testing::PdfText(job);
  EXPECT_NE(impresso.find("000.000.222"), std::string::npos) << impresso;
  EXPECT_EQ(impresso.find("000.000.111"), std::string::npos) << impresso;
}

// The left edge (points) of the first word `palavra` of page 1.
double XDaPalavra(const std::string& pdf, const std::string& palavra) {
  const std::string html = report::testing::Run({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"});
  const size_t fim = html.find(">" + palavra + "</word>");
  if (fim == std::string::npos) return -1;
  const size_t x = html.rfind("xMin=\"", fim);
  return std::stod(html.substr(x + 6));
}

// A file takes the printer's margins; a stream keeps the layout's 7 mm.
TEST(CTeEvento, TheStreamKeepsTheLayoutMarginsAndTheFileThePrinters) {
  const fs::path pasta = Saida("margens");
  Impressora p(pasta);
  p.dacte.SetMargemEsquerda(30);
  Conhecimento& k = p.Novo(test::FillCTe, 111);
  Evento(p.componente, dfe::teCancelamento, k.NumID(), 1);
  p.dacte.ImprimirEVENTOPDF(nullptr);
  const std::string arquivo = p.dacte.ArquivoPDF();
  std::string fluxo;
  p.dacte.ImprimirEVENTOPDF(fluxo, nullptr);
  const std::string doFluxo = (pasta / "fluxo.pdf").string();
  std::ofstream(doFluxo, std::ios::binary) << fluxo;
  const double mm = 72 / 25.4;
  EXPECT_NEAR(XDaPalavra(arquivo, "ORGÃO"), 30 * mm, 2 * mm);
  EXPECT_NEAR(XDaPalavra(doFluxo, "ORGÃO"), 7 * mm, 2 * mm);
}

// The nine-digit numbers take the machine's thousands separator; a file's
// keywords its date separator, a stream's always "/"; the delivery failure's
// time of attempt is written as the machine writes a date and time.
TEST(CTeEvento, NumbersAndDatesFollowTheMachinesSettings) {
  struct Caso {
    QLocale maquina;
    const char *numero, *dataArquivo, *tentativa;
  };
  const Caso casos[] = {
      {QLocale(QLocale::German, QLocale::Germany), "000.001.234", "10.03.2026", "12.03.26 10:00:05"},
      {report::testing::MaquinaAmericana(), "000,001,234", "10/03/2026", nullptr}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    LocalDaMaquina maquina(c.maquina);
    const fs::path pasta = Saida("maquina");
    Impressora p(pasta);
    Conhecimento& k = p.Novo(test::FillCTe, 1234);
    auto& ev = Evento(p.componente, dfe::teCancelamento, k.NumID(), 1);
    EXPECT_EQ(TfrmCTeDAEventoRL::Gerar(p.dacte, ev, nullptr).info.title,
              std::string("Evento: ") + (c.numero[3] == '.' ? "000.000.001" : "000,000,001"));
    p.dacte.ImprimirEVENTOPDF(nullptr);
    // The keywords are in the document's metadata.
    const std::string arquivo = report::testing::Run({"pdfinfo", "-meta", p.dacte.ArquivoPDF()});
    EXPECT_NE(arquivo.find(std::string("DACTE - Conhecimento nº ") + c.numero), std::string::npos) << arquivo;
    EXPECT_NE(arquivo.find(std::string("Número:") + c.numero + "; Data de emissão: " + c.dataArquivo),
              std::string::npos) << arquivo;
    std::string fluxo;
    p.dacte.ImprimirEVENTOPDF(fluxo, nullptr);
    const std::string doFluxo = (pasta / "fluxo.pdf").string();
    std::ofstream(doFluxo, std::ios::binary) << fluxo;
    const std::string info = report::testing::Run({"pdfinfo", "-meta", doFluxo});
    EXPECT_NE(info.find(std::string("Evento - Nota fiscal nº ") + c.numero), std::string::npos) << info;
    EXPECT_NE(info.find("; Data de emissão: 10/03/2026"), std::string::npos) << info;
    if (c.tentativa) {
      TInfEvento falha;
      falha.tpEvento = dfe::teInsucessoEntregaCTe;
      falha.detEvento.dhTentativaEntrega = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 5);
      EXPECT_EQ(TextosEventoCTe(falha).linhas[1], std::string("Data/Hora: ") + c.tentativa);
    }
  }
}

TEST(CTeEvento, KindsWithoutTextsKeepTheCorrectionTitleAndNoDescription) {
  TInfEvento ev;
  ev.tpEvento = dfe::teNaoMapeado;
  const TTextosEventoCTe t = TextosEventoCTe(ev);
  EXPECT_EQ(t.titulo, "CARTA DE CORREÇÃO ELETRÔNICA");
  EXPECT_TRUE(t.cabecalho.empty());
  ev.tpEvento = dfe::teEPEC;
  ev.detEvento.vICMS = 12.5;
  EXPECT_EQ(TextosEventoCTe(ev).linhas[1], "Valor do ICMS      : 12,50");
}

TEST(CTeInutilizacao, TheVoidedRangeAndTheEnvironmentPrint) {
  const fs::path pasta = Saida();
  Impressora p(pasta);
  auto& inut = p.componente.InutCTe();
  inut.ID = "ID35261122233300018157001000000010000000015";
  inut.tpAmb = dfe::taHomologacao;
  auto& r = inut.RetInutDFe;
  r.cUF = 35, r.ano = 26, r.Modelo = 57, r.Serie = 1, r.nNumIni = 10, r.nNumFin = 15, r.cStat = 102;
  r.xMotivo = "Inutilizacao de numero homologado";
  r.nProt = "135260000004321";
  r.xJust = "Numeracao pulada por falha do sistema";
  std::ofstream(pasta / "35261122233300018157001000000010000000015-procInutCTe.xml", std::ios::binary)
      << "<retInutCTe versao=\"3.00\"><infInut><tpAmb>2</tpAmb><cStat>102</cStat><cUF>35</cUF><ano>26</ano>"
         "<mod>57</mod><serie>1</serie><nCTIni>10</nCTIni><nCTFin>15</nCTFin></infInut></retInutCTe>";
  p.dacte.ImprimirINUTILIZACAOPDF(nullptr);
  EXPECT_EQ(fs::path(p.dacte.ArquivoPDF()), pasta / "35261122233300018157001000000010000000015-procInutCTe.pdf");
  EXPECT_TRUE(fs::exists(p.dacte.ArquivoPDF()));
  const std::string t = PageTexts(TfrmCTeDAInutRL::Gerar(p.dacte, inut).pages[0]);
  EXPECT_NE(t.find("10 a 15"), std::string::npos);
  EXPECT_NE(t.find("HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string::npos);
  EXPECT_NE(t.find("Numeracao pulada por falha do sistema"), std::string::npos);
  // The protocol's time and the time of printing as the machine writes them.
  r.dhRecbto = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 5);
  LocalDaMaquina maquina(QLocale(QLocale::German, QLocale::Germany));
  const std::string alemao = PageTexts(TfrmCTeDAInutRL::Gerar(p.dacte, inut).pages[0]);
  EXPECT_NE(alemao.find("135260000004321 12.03.26 10:00:05"), std::string::npos) << alemao;
  const std::size_t impressao = alemao.find("DATA E HORA DA IMPRESSÃO: ");
  ASSERT_NE(impressao, std::string::npos);
  EXPECT_EQ(alemao.substr(impressao + 29, 1), ".") << alemao.substr(impressao, 50);
}

// The CT-e number (title, header, stub, file information), the receipt time
// of the protocol and the air fare are written as the machine writes them.
TEST(DACTe, NumberReceiptTimeAndAirFareFollowTheMachinesSettings) {
  struct Caso {
    QLocale maquina;
    const char *numero, *recebido, *tarifa;
  };
  const Caso casos[] = {
      {QLocale(QLocale::German, QLocale::Germany), "000.001.234", "135260000001234   12.03.26 10:00:05", "1.234,50"},
      {report::testing::MaquinaAmericana(), "000,001,234", nullptr, "1,234.50"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.numero);
    LocalDaMaquina maquina(caso.maquina);
    const fs::path pasta = Saida("maquina");
    Impressora p(pasta);
    Conhecimento& k = p.Novo(test::FillCTe, 1234);
    TCTe& c = k.CTe();
    c.procCTe.cStat = 100;
    c.procCTe.nProt = "135260000001234";
    c.procCTe.dhRecbto = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 5);
    c.ide.modal = dfe::mdAereo;
    c.infCTeNorm.aereo.tarifa.vTar = 1234.5;
    p.dacte.ImprimirDACTePDF(&k);
    const std::string info = report::testing::Run({"pdfinfo", "-meta", p.dacte.ArquivoPDF()});
    EXPECT_NE(info.find(std::string("DACTE - Conhecimento nº ") + caso.numero), std::string::npos) << info;
    EXPECT_NE(info.find(std::string("Número:") + caso.numero + ";"), std::string::npos) << info;
    for (bool a5 : {false, true}) {
      SCOPED_TRACE(a5 ? "A5" : "A4");
      const report::Document doc = a5 ? TfrmDACTeRLRetratoA5(p.dacte, c).Gerar() : TfrmDACTeRLRetrato(p.dacte, c).Gerar();
      EXPECT_EQ(doc.info.title, std::string("CT-e: ") + caso.numero);
      const std::string t = PageTexts(doc.pages[0]);
      EXPECT_NE(t.find(caso.numero), std::string::npos) << t;
      if (caso.recebido) EXPECT_NE(t.find(caso.recebido), std::string::npos) << t;
      EXPECT_NE(t.find(caso.tarifa), std::string::npos) << t;
    }
    // A protocol without its receipt time prints the number alone.
    c.procCTe.dhRecbto = {};
    TfrmDACTeRLRetrato semData(p.dacte, c);
    semData.Gerar();
    EXPECT_EQ(semData.Dados().protocolo, "135260000001234   ");
  }
}

// A voiding printed with its CT-e: only the PDF file carries the CT-e's
// title and keywords; the preview's export keeps the report's own.
TEST(CTeInutilizacao, OnlyTheFileCarriesTheCTeTitle) {
  LocalDaMaquina maquina(report::testing::MaquinaBrasileira());
  const fs::path pasta = Saida("inut-previa");
  Impressora p(pasta);
  Conhecimento& k = p.Novo(test::FillCTe, 1234);
  auto& inut = p.componente.InutCTe();
  inut.ID = "ID35261122233300018157001000000010000000015";
  inut.RetInutDFe.nNumIni = 10, inut.RetInutDFe.nNumFin = 15;
  p.dacte.ImprimirINUTILIZACAOPDF(&k);
  const std::string arquivo = report::testing::Run({"pdfinfo", "-meta", p.dacte.ArquivoPDF()});
  EXPECT_NE(arquivo.find("Inutilização - Conhecimento nº 000.001.234"), std::string::npos) << arquivo;

  const fs::path exportado = pasta / "previa.pdf";
  p.dacte.MostraPreview = true;
  ASSERT_TRUE(report::testing::ExportarPelaPrevia(exportado.string(), [&] { p.dacte.ImprimirINUTILIZACAO(&k); }));
  p.dacte.MostraPreview = false;
  const std::string previa = report::testing::Run({"pdfinfo", exportado.string()});
  EXPECT_EQ(previa.find("Conhecimento"), std::string::npos) << previa;
  EXPECT_NE(previa.find("Inutilização"), std::string::npos) << previa;
}

// A file takes the printer's margins and the CT-e's title; a stream keeps the
// layout's 7 mm; the preview's export carries the report's own title.
TEST(DACTe, FileStreamAndPreviewExport) {
  LocalDaMaquina maquina(report::testing::MaquinaBrasileira());
  const fs::path pasta = Saida("margens_dacte");
  Impressora p(pasta);
  p.dacte.SetMargemEsquerda(30);
  Conhecimento& k = p.Novo(test::FillCTe, 1234);
  p.dacte.ImprimirDACTePDF(&k);
  const std::string arquivo = p.dacte.ArquivoPDF();
  std::string fluxo;
  p.dacte.ImprimirDACTePDF(fluxo, &k);
  const std::string doFluxo = (pasta / "fluxo.pdf").string();
  std::ofstream(doFluxo, std::ios::binary) << fluxo;
  const double mm = 72 / 25.4;
  // The leftmost word of page 1 sits just inside the left margin.
  const auto esquerda = [](const std::string& pdf) {
    const std::string html = report::testing::Run({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"});
    double menor = 1e9;
    for (size_t at = html.find("xMin=\""); at != std::string::npos; at = html.find("xMin=\"", at + 1))
      menor = std::min(menor, std::stod(html.substr(at + 6)));
    return menor;
  };
  EXPECT_NEAR(esquerda(arquivo), 30 * mm, 2 * mm);
  EXPECT_NEAR(esquerda(doFluxo), 7 * mm, 2 * mm);
  EXPECT_NE(report::testing::Run({"pdfinfo", arquivo}).find("DACTE - Conhecimento nº 000.001.234"), std::string::npos);

  const fs::path exportado = pasta / "previa.pdf";
  p.dacte.MostraPreview = true;
  ASSERT_TRUE(report::testing::ExportarPelaPrevia(exportado.string(), [&] { p.dacte.ImprimirDACTe(&k); }));
  p.dacte.MostraPreview = false;
  const std::string previa = report::testing::Run({"pdfinfo", exportado.string()});
  EXPECT_EQ(previa.find("Conhecimento"), std::string::npos) << previa;
  EXPECT_NE(previa.find("CT-e: 000.001.234"), std::string::npos) << previa;

  // A list printed as one job: the printer's margins go to the first CT-e,
  // the one chained after it keeps the layout's 7 mm.
  p.Novo(test::FillCTe, 1235);
  const fs::path lista = pasta / "lista.pdf";
  p.dacte.MostraPreview = true;
  ASSERT_TRUE(report::testing::ExportarPelaPrevia(lista.string(), [&] { p.dacte.ImprimirDACTe(); }));
  p.dacte.MostraPreview = false;
  const auto esquerdaDa = [](const std::string& pdf, int pagina) {
    const std::string n = std::to_string(pagina);
    const std::string html = report::testing::Run({"pdftotext", "-bbox", "-f", n, "-l", n, pdf, "-"});
    double menor = 1e9;
    for (size_t at = html.find("xMin=\""); at != std::string::npos; at = html.find("xMin=\"", at + 1))
      menor = std::min(menor, std::stod(html.substr(at + 6)));
    return menor;
  };
  const std::string paginas = report::testing::Run({"pdfinfo", lista.string()});
  ASSERT_NE(paginas.find("Pages:           2\n"), std::string::npos) << paginas;
  EXPECT_NEAR(esquerdaDa(lista.string(), 1), 30 * mm, 2 * mm);
  EXPECT_NEAR(esquerdaDa(lista.string(), 2), 7 * mm, 2 * mm);
}

TEST(DACTe, PlainEntryPointsReadTheFileAndWriteThePdf) {
  const fs::path pasta = Saida("plain");
  Impressora p(pasta);
  Conhecimento& k = p.Novo();
  const fs::path xml = pasta / (k.NumID() + "-cte.xml");
  std::ofstream(xml, std::ios::binary) << k.XMLOriginal;
  const std::string pdf = GerarPDFDACTe(xml.string(), pasta.string() + "/");
  EXPECT_EQ(fs::path(pdf), pasta / (k.NumID() + "-cte.pdf"));
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_THROW(GerarPDFDACTe((pasta / "missing.xml").string(), pasta.string()), EFiscCTeException);
}

}  // namespace
}  // namespace quinvo::prints
