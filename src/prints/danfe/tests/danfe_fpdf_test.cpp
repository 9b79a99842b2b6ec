// The direct-PDF DANFE printer: its entry points and file names, the
// classic DANFE drawn by the band engine and the PDF-drawn event print.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include <QBuffer>
#include <QImage>

#include "platform/base/testing/schema_sets.h"
#include "nfe/events/event_nfe.h"
#include "nfe/qrcode/qrcode.h"
#include "platform/report/testing/pdf_tools.h"
#include "prints/danfe/danfe_evento_fpdf.h"
#include "prints/danfe/danfe_fpdf.h"
#include "prints/danfe/danfe_fpdf_rtc.h"
#include "prints/danfe/danfe_retrato_rtc.h"
#include "prints/danfe/fisc_nfe_danfe_fpdf.h"
#include "prints/danfe/tests/danfe_fixtures.h"

namespace quinvo::prints {
namespace {

namespace fs = std::filesystem;
namespace rt = report::testing;
using test::Cancelamento;
using test::CCe;
using test::Correcao;
using test::Contem;
using test::Decodificar;
using test::Mensagem;
using test::NovaNota;
using test::ProcEvento;
using test::TextosDaPagina;

constexpr double kPtPorMm = 2.8346;

struct AmbienteFPDF {
  std::unique_ptr<nfe::TFiscNFe> nfe = std::make_unique<nfe::TFiscNFe>();
  std::unique_ptr<TFiscNFeDANFeFPDF> danfe = std::make_unique<TFiscNFeDANFeFPDF>();
  AmbienteFPDF() {
    test::ConfigurarNFe(*nfe);
    danfe->SetFiscNFe(nfe.get());
    danfe->Sistema = "Quinvo - sistema de gestão";
  }
};

// The classic document of a note laid out by the engine.
report::Document Desenhar(TFiscNFeDANFEClass& d, const nfe::TNFe& n) {
  TNFeDANFeFPDF doc(&n, &d);
  doc.MensagemRodape = d.Sistema;
  fpdf::TFPDFEngine e(doc);
  return e.Gerar();
}

bool Linha(const report::Page& p, const std::string& s) {
  auto t = TextosDaPagina(p);
  return std::find(t.begin(), t.end(), s) != t.end();
}
// Pages with a line that reads s (exactly, with exato).
int PaginasCom(const report::Document& doc, const std::string& s, bool exato = false) {
  int k = 0;
  for (const auto& p : doc.pages) k += exato ? Linha(p, s) : Contem(TextosDaPagina(p), s);
  return k;
}

// test-output/danfe/<nome>.pdf beside the note's XML.
std::string Saida(AmbienteFPDF& a, nfe::NotaFiscal& n, const std::string& nome) {
  fs::path dir = rt::TestOutput("danfe");
  std::ofstream(dir / (nome + ".xml"), std::ios::binary) << n.XMLOriginal();
  a.danfe->SetNomeDocumento((dir / (nome + ".pdf")).string());
  a.danfe->ImprimirDANFEPDF(&n.NFe());
  a.danfe->SetNomeDocumento("");
  return (dir / (nome + ".pdf")).string();
}

// Words of pdftotext -bbox: page (1-based), text and top-left corner in points.
struct Palavra {
  int pagina;
  std::string texto;
  double x, y;
};
std::vector<Palavra> Palavras(const std::string& pdf) {
  std::string html = rt::Run({"pdftotext", "-bbox", pdf, "-"});
  std::vector<Palavra> out;
  int pagina = 0;
  std::regex re(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it) {
    if ((*it)[0].str().rfind("<page", 0) == 0) {
      ++pagina;
      continue;
    }
    out.push_back({pagina, (*it)[3].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str())});
  }
  return out;
}
const Palavra* Primeira(const std::vector<Palavra>& ps, const std::string& t) {
  for (const auto& p : ps)
    if (p.texto == t) return &p;
  return nullptr;
}

void Itens(nfe::TNFe& x, int quantos, int linhasDescricao = 2) {
  const auto base = x.Det.Items(0);
  x.Det.Clear();
  for (int i = 1; i <= quantos; ++i) {
    auto& it = x.Det.New();
    it = base;
    it.Prod.nItem = i;
    it.Prod.cProd = "P" + std::to_string(100 + i);
    std::string d = "Item " + std::to_string(i);
    for (int l = 1; l < linhasDescricao; ++l) d += "\nlinha " + std::to_string(l + 1) + " do item " + std::to_string(i);
    it.Prod.xProd = d;
    it.infAdProd.clear();
  }
}

// Three items, the second with a description of 151 lines (taller than a page).
nfe::TNFe NotaComLinhaEnorme() {
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  Itens(n, 3, 2);
  std::string enorme = "Item 2";
  for (int l = 0; l < 150; ++l) enorme += "\nlinha longa " + std::to_string(l);
  n.Det.Items(1).Prod.xProd = enorme;
  return n;
}

// ---- The printer ---------------------------------------------------------------------------------------------------

TEST(DANFeFPDF, SoPDFDeDANFEeEventosORestoNaoImplementado) {
  TFiscNFeDANFeFPDF d;
  struct {
    const char* operacao;
    std::function<void()> chamada;
  } casos[] = {
      {"ImprimirDANFE", [&] { d.ImprimirDANFE(nullptr); }},
      {"ImprimirDANFEResumido", [&] { d.ImprimirDANFEResumido(nullptr); }},
      {"ImprimirEVENTO", [&] { d.ImprimirEVENTO(nullptr); }},
      {"ImprimirINUTILIZACAO", [&] { d.ImprimirINUTILIZACAO(nullptr); }},
      {"ImprimirINUTILIZACAOPDF", [&] { d.ImprimirINUTILIZACAOPDF(nullptr); }},
      {"ImprimirDANFEResumidoPDF", [&] { d.ImprimirDANFEResumidoPDF(nullptr); }},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Mensagem(c.chamada), std::string(c.operacao) + " não implementado em: TFiscNFeDANFeFPDF");
  EXPECT_EQ(Mensagem([&] { d.ImprimirDANFEPDF(static_cast<std::string*>(nullptr), nullptr); }),
            "Stream not initialized");
  EXPECT_EQ(Mensagem([&] { d.ImprimirEVENTOPDF(static_cast<std::string*>(nullptr), nullptr); }),
            "Stream not initialized");
}

TEST(DANFeFPDF, ArquivosDasNotasCarregadasOuSoDaNotaDada) {
  AmbienteFPDF a;
  auto& n1 = NovaNota(a, "normal", 123);
  auto& n2 = NovaNota(a, "normal", 124);
  fs::path dir = test::Temp("fpdf-arquivos") / "sub" / "pasta";
  a.danfe->SetPathPDF(dir.string());
  const std::string f1 = (dir / (dfe::RemoverPrefixoChave(n1.NFe().infNFe.ID) + "-nfe.pdf")).string();
  const std::string f2 = (dir / (dfe::RemoverPrefixoChave(n2.NFe().infNFe.ID) + "-nfe.pdf")).string();

  a.danfe->ImprimirDANFEPDF(nullptr);  // every loaded note, the folder made with its parents
  EXPECT_TRUE(fs::exists(f1));
  EXPECT_TRUE(fs::exists(f2));
  EXPECT_EQ(a.danfe->ArquivoPDF(), f2);
  EXPECT_EQ(a.danfe->IndexImpressaoIndividual(), 1);

  fs::remove(f1);
  fs::remove(f2);
  a.danfe->ImprimirDANFEPDF(&n2.NFe());  // the given note only
  EXPECT_FALSE(fs::exists(f1));
  EXPECT_TRUE(fs::exists(f2));

  // A stream gets both PDFs after what it held, and names no folder.
  std::string stream = "x";
  a.danfe->ImprimirDANFEPDF(stream, nullptr);
  EXPECT_EQ(stream.rfind("x%PDF-", 0), 0u);
  EXPECT_NE(stream.find("%PDF-", 3), std::string::npos);
  EXPECT_EQ(a.danfe->ArquivoPDF(), dfe::RemoverPrefixoChave(n2.NFe().infNFe.ID) + "-nfe.pdf");
  // The stream served that call only: files again afterwards.
  a.danfe->ImprimirDANFEPDF(&n1.NFe());
  EXPECT_EQ(a.danfe->ArquivoPDF(), f1);
}

TEST(NFeUtilsFPDF, TextoDaFaturaETestesDeSituacao) {
  TFiscNFeDANFeFPDF d;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  TNFeUtilsFPDF u(&n, &d);
  n.Ide.indPag = nfe::TIndicadorPagamento::ipVista;
  n.Cobr.Fat.nFat = "1234";
  n.Cobr.Fat.vOrig = 1500;
  n.Cobr.Fat.vDesc = 0.5;
  n.Cobr.Fat.vLiq = 1499.5;
  EXPECT_EQ(u.GetTextoFatura(),
            "Pagamento à Vista - Fatura: 1234   -   Valor Original: R$ 1.500,00   -   Desconto: R$ 0,50   -   "
            "Valor Líquido: R$ 1.499,50");
  n.Ide.indPag = nfe::TIndicadorPagamento::ipOutras;
  n.Cobr.Fat.nFat.clear();
  EXPECT_EQ(u.GetTextoFatura().rfind("Valor Original: R$ 1.500,00   -   ", 0), 0u);
  n.Ide.indPag = nfe::TIndicadorPagamento::ipPrazo;
  EXPECT_EQ(u.GetTextoFatura().rfind("Pagamento à Prazo - Valor Original", 0), 0u);

  struct {
    int cStat;
    bool cancelada, denegada;
  } casos[] = {{100, false, false}, {135, false, false}, {101, true, false}, {151, true, false}, {155, true, false},
               {110, false, true},  {301, false, true},  {302, false, true}, {303, false, true}, {205, false, false}};
  for (const auto& c : casos) {
    n.procNFe.cStat = c.cStat;
    EXPECT_EQ(u.NotaCancelada(), c.cancelada) << c.cStat;
    EXPECT_EQ(u.NotaDenegada(), c.denegada) << c.cStat;
  }
  EXPECT_FALSE(u.NotaEPEC());
  n.Ide.tpEmis = dfe::teDPEC;
  EXPECT_TRUE(u.NotaEPEC());
}

// ---- The classic DANFE ---------------------------------------------------------------------------------------------

TEST(DANFeFPDFRetrato, MargensPadraoViramDoisEOutrasFicam) {
  AmbienteFPDF a;
  auto& n = NovaNota(a, "normal");
  struct {
    double esquerda;
    const char* nome;
    double esperado;
  } casos[] = {{6, "pdf-retrato-normal", 2}, {6.5, "pdf-retrato-margem-6-5", 6.5}};
  for (const auto& c : casos) {
    a.danfe->SetMargemEsquerda(c.esquerda);
    auto ps = Palavras(Saida(a, n, c.nome));
    const Palavra* r = Primeira(ps, "RECEBEMOS");
    ASSERT_TRUE(r) << c.nome;
    // The stub statement starts 0.5 inside its box at the left margin.
    EXPECT_NEAR(r->x / kPtPorMm, c.esperado + 0.5, 0.4) << c.nome;
    EXPECT_EQ(r->pagina, 1);
  }
  a.danfe->SetMargemEsquerda(6);
  std::string pdf = (rt::TestOutput("danfe") / "pdf-retrato-normal.pdf").string();
  EXPECT_EQ(rt::InfoField(rt::PdfInfo(pdf), "Page size"), "595 x 842 pts (A4)");
  std::string texto = rt::PdfText(pdf);
  for (const char* s : {"ABAIXO", "DANFE", "Folha 1/1", "CHAVE DE ACESSO", "PROTOCOLO DE AUTORIZAÇÃO DE USO",
                        "135260000012345 10/03/2026 10:21:00", "DESTINATÁRIO / REMETENTE", "CÁLCULO DO IMPOSTO",
                        "TRANSPORTADOR / VOLUMES TRANSPORTADOS", "DADOS DOS PRODUTOS / SERVIÇOS", "DADOS ADICIONAIS",
                        "Parafuso sextavado", "FATURA / DUPLICATA", "Quinvo - sistema de gestão"})
    EXPECT_NE(texto.find(s), std::string::npos) << s;
  EXPECT_EQ(Decodificar(pdf, "fpdf-zbar-normal"),
            std::vector<std::string>{"CODE-128:" + dfe::RemoverPrefixoChave(n.NFe().infNFe.ID)});
}

TEST(DANFeFPDFPaisagem, PaginaDeitadaLarguraDe293AoLado) {
  AmbienteFPDF a;
  auto& n = NovaNota(a, "normal");
  n.NFe().Ide.tpImp = dfe::tiPaisagem;
  n.GerarXML();  // the XML beside the PDF is the note drawn
  std::string pdf = Saida(a, n, "pdf-paisagem-normal");
  EXPECT_EQ(rt::InfoField(rt::PdfInfo(pdf), "Page size"), "842 x 595 pts (A4)");
  auto ps = Palavras(pdf);
  ASSERT_TRUE(Primeira(ps, "AO"));
  EXPECT_NE(rt::PdfText(pdf).find("INDICADA AO LADO"), std::string::npos);
  // The CNPJ cell of the header starts at 2 R(0.333 W) from the margin:
  // 2 + 196 with W 293 (2 + 138 in portrait).
  const Palavra* cnpj = nullptr;
  for (const auto& p : ps)
    if (p.texto == "CNPJ" && p.y / kPtPorMm < 60) cnpj = &p;
  ASSERT_TRUE(cnpj);
  EXPECT_NEAR(cnpj->x / kPtPorMm, 2 + 196 + 0.5, 0.4);
}

// Items of nine printed lines that fill three portrait pages.
constexpr int kItensTresPaginas = 10;

TEST(DANFeFPDFRetrato, PaginasContadasCanhotoSoNaPrimeiraESemLinhaPartida) {
  AmbienteFPDF a;
  auto& nota = NovaNota(a, "homologacao");
  nfe::TNFe& n = nota.NFe();
  Itens(n, 20, 9);  // rows of nine lines: 20 of them do not fit one page
  report::Document doc = Desenhar(*a.danfe, n);
  const int total = static_cast<int>(doc.pages.size());
  ASSERT_GE(total, 2);
  for (int k = 1; k <= total; ++k) {
    EXPECT_TRUE(Contem(TextosDaPagina(doc.pages[k - 1]), "Folha " + std::to_string(k) + "/" + std::to_string(total)));
    // Homologation marks on every page.
    EXPECT_TRUE(Contem(TextosDaPagina(doc.pages[k - 1]), "SEM VALOR FISCAL")) << k;
    EXPECT_TRUE(Contem(TextosDaPagina(doc.pages[k - 1]), "AMBIENTE DE HOMOLOGAÇÃO")) << k;
  }
  EXPECT_EQ(PaginasCom(doc, "RECEBEMOS DE"), 1);
  EXPECT_TRUE(Contem(TextosDaPagina(doc.pages[0]), "RECEBEMOS DE"));
  for (int i = 1; i <= 20; ++i) {
    // Every row whole on one page: its first and last line together.
    EXPECT_EQ(PaginasCom(doc, "Item " + std::to_string(i), true), 1) << i;
    for (size_t k = 0; k < doc.pages.size(); ++k)
      EXPECT_EQ(Linha(doc.pages[k], "Item " + std::to_string(i)),
                Linha(doc.pages[k], "linha 9 do item " + std::to_string(i)))
          << i;
  }
  EXPECT_FALSE(Contem(TextosDaPagina(doc.pages[0]), "DANFE Emitido em Contingência"));
  EXPECT_FALSE(Contem(TextosDaPagina(doc.pages[0]), "FALTA PROTOCOLO"));

  // Three pages number 1/3, 2/3, 3/3 in the PDF too, printed from the signed
  // document kept beside it. A document carries its lines with the line
  // break of the settings ("|"): the description on the first line, the
  // item's additional information on the eight below it.
  AmbienteFPDF b;
  auto& tres = NovaNota(b, "homologacao");
  nfe::TNFe& t3 = tres.NFe();
  Itens(t3, kItensTresPaginas, 1);
  for (int i = 0; i < t3.Det.Count(); ++i) {
    std::string ad = "linha 2";
    for (int l = 3; l <= 9; ++l) ad += "|linha " + std::to_string(l);
    t3.Det.Items(i).infAdProd = ad;
  }
  tres.Assinar();
  t3.procNFe.digVal = t3.signature.DigestValue;
  tres.GerarXML();
  const std::string xml = tres.XMLOriginal();
  if (schema_sets::Present())
    EXPECT_EQ(nfe::test::ValidateAgainst(xml, nfe::test::SchemaPath("procNFe_v4.00.xsd")), "");
  const fs::path base = rt::TestOutput("danfe") / "pdf-retrato-tres-paginas";
  nfe::test::WriteFileAtomically(fs::path(base.string() + ".xml"), xml);
  AmbienteFPDF c;
  ASSERT_TRUE(c.nfe->NotasFiscais().LoadFromFile(base.string() + ".xml"));
  const std::string pdf = base.string() + ".pdf";
  c.danfe->SetNomeDocumento(pdf);
  c.danfe->ImprimirDANFEPDF(&c.nfe->NotasFiscais().Items(0).NFe());
  EXPECT_EQ(c.danfe->ArquivoPDF(), pdf);
  ASSERT_EQ(rt::InfoField(rt::PdfInfo(pdf), "Pages"), "3");
  for (int k = 1; k <= 3; ++k) {
    std::string t = rt::PdfText(pdf, k);
    EXPECT_NE(t.find("Folha " + std::to_string(k) + "/3"), std::string::npos) << k;
    EXPECT_EQ(t.find("RECEBEMOS") != std::string::npos, k == 1) << k;
    EXPECT_NE(t.find("SEM VALOR FISCAL"), std::string::npos) << k;
    EXPECT_NE(t.find("AMBIENTE DE HOMOLOGAÇÃO"), std::string::npos) << k;
  }
}

TEST(DANFeFPDFRetrato, LinhaMaiorQueUmaPaginaVaziaECortadaNoFimDoQuadro) {
  TFiscNFeDANFeFPDF d;
  nfe::TNFe n = NotaComLinhaEnorme();
  report::Document doc = Desenhar(d, n);
  ASSERT_LE(doc.pages.size(), 3u);  // it does not page forever
  for (const char* item : {"Item 1", "Item 2", "Item 3"}) EXPECT_EQ(PaginasCom(doc, item, true), 1) << item;
  EXPECT_FALSE(Contem(TextosDaPagina(doc.pages[doc.pages.size() - 2]), "linha longa 149"));
  // Nothing of the cut row is drawn below the page's printable area.
  for (const auto& p : doc.pages)
    for (const auto& op : p.ops)
      if (auto* t = std::get_if<report::TextOp>(&op)) EXPECT_LE(t->rect.y, 297 - 2) << t->lines[0];
}

TEST(DANFeFPDFRetrato, EspeciesVariasDuplicatasEmDuasLinhasEPagamentos) {
  TFiscNFeDANFeFPDF d;
  d.ExibeCampoDePagamento = eipQuadro;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  auto& v2 = n.Transp.Vol.New();
  v2.qVol = 3;
  v2.esp = "PALETE";
  v2.marca = "";
  v2.pesoB = 1;
  report::Document doc = Desenhar(d, n);
  auto t = TextosDaPagina(doc.pages[0]);
  EXPECT_TRUE(Contem(t, "VARIAS"));
  EXPECT_TRUE(Contem(t, "12,250"));  // 11.25 + 1 kg
  EXPECT_FALSE(Contem(t, "PAGAMENTO"));  // duplicates hide the payment cells

  n.Cobr.Dup.Clear();
  for (int i = 1; i <= 17; ++i) {
    auto& dup = n.Cobr.Dup.New();
    dup.nDup = i == 3 ? "A3" : "00" + std::to_string(i);
    dup.dVenc = dfe::EncodeDateTime(2026, 4, i, 0, 0, 0);
    dup.vDup = 10 + i;
  }
  doc = Desenhar(d, n);
  const auto& ops = doc.pages[0].ops;
  std::vector<double> rotulos;
  const report::TextOp *d1 = nullptr, *d16 = nullptr, *terceira = nullptr;
  for (const auto& op : ops)
    if (auto* x = std::get_if<report::TextOp>(&op)) {
      if (x->lines[0] == "Num.") rotulos.push_back(x->rect.y);
      if (x->lines[0] == "001") d1 = x;
      if (x->lines[0] == "0016") d16 = x;
      if (x->lines[0] == "003") terceira = x;
    }
  ASSERT_EQ(rotulos.size(), 2u);  // 15 cells and 2 cells
  // The second row's top line is dashed 0.4 drawn, 0.8 blank; the cell separators in dashes of 1.
  int topoTracejado = 0, separadores = 0;
  for (const auto& op : ops)
    if (auto* l = std::get_if<report::LineOp>(&op)) {
      if (std::fabs(l->dashOn - 0.4) < 1e-9 && std::fabs(l->dashOff - 0.8) < 1e-9 && l->y1 == l->y2) ++topoTracejado;
      if (l->dashOn == 1 && l->dashOff == 1 && l->x1 == l->x2) ++separadores;
    }
  EXPECT_EQ(topoTracejado, 1);
  EXPECT_GE(separadores, 14 + 2);
  EXPECT_NEAR(rotulos[1] - rotulos[0], 8, 1e-6);
  ASSERT_TRUE(d1 && d16);
  EXPECT_NEAR(d16->rect.y - d1->rect.y, 8, 1e-6);
  EXPECT_EQ(d1->align, report::Align::Right);
  ASSERT_TRUE(terceira);  // a number that is not one prints its place in the row
  EXPECT_EQ(terceira->align, report::Align::Left);
  EXPECT_TRUE(Contem(TextosDaPagina(doc.pages[0]), "Fatura: 1234"));

  // Past 15 x 8 duplicates the rest is left out without any mark.
  while (n.Cobr.Dup.Count() < 125) n.Cobr.Dup.New() = n.Cobr.Dup.Items(0);
  EXPECT_FALSE(Contem(TextosDaPagina(Desenhar(d, n).pages[0]), "…"));

  // Five payments without duplicates: four in the first row, the fifth 8.7 lower.
  n.Cobr.Dup.Clear();
  n.pag.Clear();
  for (int i = 0; i < 5; ++i) {
    auto& p = n.pag.New();
    p.tPag = nfe::TTipoPagamento::fpDinheiro;
    p.vPag = 100 + i;
  }
  doc = Desenhar(d, n);
  std::vector<double> formas;
  for (const auto& op : doc.pages[0].ops)
    if (auto* x = std::get_if<report::TextOp>(&op))
      if (x->lines[0] == "Forma") formas.push_back(x->rect.y);
  ASSERT_EQ(formas.size(), 5u);
  EXPECT_NEAR(formas[4] - formas[0], 8.7, 1e-6);
  EXPECT_NEAR(formas[3], formas[0], 1e-6);
  // Seventeen payments: four rows of four are drawn and the rest left out without any mark.
  while (n.pag.Count() < 17) n.pag.New() = n.pag.Items(0);
  doc = Desenhar(d, n);
  const auto tp = TextosDaPagina(doc.pages[0]);
  EXPECT_EQ(std::count(tp.begin(), tp.end(), std::string("Forma")), 16);
  EXPECT_TRUE(Contem(tp, "R$ 104,00"));
  EXPECT_FALSE(Contem(tp, "…"));
  // A single "sem pagamento" prints no payment block.
  n.pag.Clear();
  n.pag.New().tPag = nfe::TTipoPagamento::fpSemPagamento;
  EXPECT_FALSE(Contem(TextosDaPagina(Desenhar(d, n).pages[0]), "PAGAMENTO"));
}

// Status cases of the watermark: texts that print on page 1 and texts that do not.
struct CasoMarca {
  int cStat;
  std::string nProt;
  std::vector<std::string> com, sem;
};
void VerificarMarcas(nfe::TNFe& n, const std::vector<CasoMarca>& casos,
                     const std::function<report::Document(const nfe::TNFe&)>& desenhar) {
  n.Ide.tpAmb = dfe::taProducao;
  for (const auto& c : casos) {
    n.procNFe.cStat = c.cStat;
    n.procNFe.nProt = c.nProt;
    n.procNFe.xMotivo = c.cStat == 302 ? "Uso Denegado: Irregularidade fiscal do destinatario" : "";
    auto t = TextosDaPagina(desenhar(n).pages.at(0));
    for (const auto& s : c.com) EXPECT_TRUE(Contem(t, s)) << c.cStat << " " << s;
    for (const auto& s : c.sem) EXPECT_FALSE(Contem(t, s)) << c.cStat << " " << s;
  }
}

TEST(DANFeFPDFRetrato, MarcasDeAguaPorSituacao) {
  TFiscNFeDANFeFPDF d;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  VerificarMarcas(
      n,
      {{101, "135260000012345", {"NOTA CANCELADA"}, {"SEM VALOR FISCAL", "FALTA PROTOCOLO", "USO DENEGADO"}},
       {302, "135260000012345", {"NFe USO DENEGADO", "SEM VALOR FISCAL", "Uso Denegado"}, {"NOTA CANCELADA"}},
       {100, "", {"SEM VALOR FISCAL", "FALTA PROTOCOLO DE AUTORIZAÇÃO DA SEFAZ", "NFe sem Autorização de Uso da SEFAZ"},
        {"NOTA CANCELADA"}},
       {100, "135260000012345", {}, {"SEM VALOR FISCAL", "NOTA CANCELADA", "FALTA PROTOCOLO"}}},
      [&](const nfe::TNFe& x) { return Desenhar(d, x); });
}

TEST(DANFeFPDFRetrato, ContingenciaFSDAImprimeASegundaBarraComAChaveDeContingencia) {
  AmbienteFPDF a;
  auto& n = NovaNota(a, "contingencia");
  std::string pdf = Saida(a, n, "pdf-retrato-contingencia");
  std::string chave = dfe::RemoverPrefixoChave(n.NFe().infNFe.ID);
  std::string contingencia = nfe::GerarChaveContingencia(n.NFe());
  std::vector<std::string> esperado = {"CODE-128:" + chave, "CODE-128:" + contingencia};
  std::sort(esperado.begin(), esperado.end());
  EXPECT_EQ(Decodificar(pdf, "fpdf-zbar-contingencia", 400), esperado);
  std::string texto = rt::PdfText(pdf);
  EXPECT_NE(texto.find("DADOS DA NF-E"), std::string::npos);
  EXPECT_NE(texto.find("DANFE Emitido em Contingência"), std::string::npos);
  EXPECT_EQ(texto.find("Consulta de autenticidade"), std::string::npos);
}

TEST(DANFeFPDFRetrato, EntradaTrocaEmitenteEDestinatarioNoCanhotoENumeroSemFormato) {
  TFiscNFeDANFeFPDF d;
  d.FormatarNumeroDocumento = false;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  n.Ide.nNF = 1234;
  n.Ide.tpNF = dfe::tnEntrada;
  auto t = TextosDaPagina(Desenhar(d, n).pages[0]);
  std::string canhoto;
  for (const auto& l : t) canhoto += l + " ";
  const size_t de = canhoto.find("RECEBEMOS DE " + n.Dest.xNome + " - ");
  const size_t para = canhoto.find("DESTINATÁRIO: " + n.Emit.xNome);
  EXPECT_NE(de, std::string::npos) << canhoto;
  EXPECT_NE(para, std::string::npos) << canhoto;
  EXPECT_TRUE(Contem(t, "Nº. 1234"));       // the stub: plain digits
  EXPECT_TRUE(Contem(t, "Nº. 000.001.234"));  // the header: always formatted
}

// A small PNG, 300 x 100 pixels.
std::string LogoPng() {
  QImage img(300, 100, QImage::Format_RGB32);
  img.fill(Qt::darkBlue);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes.toStdString();
}

const report::ImageOp* Imagem(const report::Page& p) {
  for (const auto& op : p.ops)
    if (auto* i = std::get_if<report::ImageOp>(&op)) return i;
  return nullptr;
}

TEST(DANFeFPDFRetrato, LogoRodapeExteriorLocalDeEntregaEISSQN) {
  TFiscNFeDANFeFPDF d;
  d.Sistema = "esquerda|centro|direita|quarta";
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  d.Logo = LogoPng();
  // Logo on top: centred, 3 below the box top, a third of the box (11) high.
  d.LogoemCima = true;
  report::Document doc = Desenhar(d, n);
  const report::ImageOp* img = Imagem(doc.pages[0]);
  ASSERT_TRUE(img);
  EXPECT_NEAR(img->rect.h, 11, 1e-6);
  EXPECT_NEAR(img->rect.y, 2 + 20 + 3, 1e-6);
  EXPECT_NEAR(img->rect.x + img->rect.w / 2, 2 + std::nearbyint(0.41 * 206) / 2, 0.6);
  EXPECT_TRUE(Linha(doc.pages[0], n.Emit.xNome));
  // Expanded logo: no issuer text.
  d.LogoemCima = false;
  d.ExpandeLogoMarca = true;
  doc = Desenhar(d, n);
  ASSERT_TRUE(Imagem(doc.pages[0]));
  EXPECT_FALSE(Linha(doc.pages[0], n.Emit.xNome));
  // A logo that is no picture is left out and the text takes the box.
  d.Logo = "nao e imagem";
  doc = Desenhar(d, n);
  EXPECT_FALSE(Imagem(doc.pages[0]));
  EXPECT_TRUE(Linha(doc.pages[0], n.Emit.xNome));
  d.Logo.clear();
  d.ExpandeLogoMarca = false;

  // Footer parts left, centre and right; a fourth is not printed.
  auto alinhamento = [](const report::Page& p, const std::string& t) {
    for (const auto& op : p.ops)
      if (auto* x = std::get_if<report::TextOp>(&op))
        if (x->lines[0] == t) return static_cast<int>(x->align);
    return -1;
  };
  doc = Desenhar(d, n);
  EXPECT_EQ(alinhamento(doc.pages[0], "esquerda"), static_cast<int>(report::Align::Left));
  EXPECT_EQ(alinhamento(doc.pages[0], "centro"), static_cast<int>(report::Align::Center));
  EXPECT_EQ(alinhamento(doc.pages[0], "direita"), static_cast<int>(report::Align::Right));
  EXPECT_FALSE(Linha(doc.pages[0], "quarta"));

  // Abroad: the country after the city; a delivery place without CNPJ/CPF
  // takes no space; ISSQN only with a service value and a base.
  n.Dest.EnderDest.xMun = "exterior";
  n.Dest.EnderDest.xPais = "ARGENTINA";
  n.Entrega = {};
  n.Entrega.xLgr = "Rua sem dono";
  n.Total.ISSQNtot.vServ = 100;
  n.Total.ISSQNtot.vBC = 0;
  auto t = TextosDaPagina(Desenhar(d, n).pages[0]);
  EXPECT_TRUE(std::find(t.begin(), t.end(), "exterior - ARGENTINA") != t.end());
  EXPECT_FALSE(Contem(t, "INFORMAÇÕES DO LOCAL DE ENTREGA"));
  EXPECT_FALSE(Contem(t, "CÁLCULO DO ISSQN"));
  n.Entrega.CNPJCPF = "11222333000181";
  n.Total.ISSQNtot.vBC = 100;
  t = TextosDaPagina(Desenhar(d, n).pages[0]);
  EXPECT_TRUE(Contem(t, "INFORMAÇÕES DO LOCAL DE ENTREGA"));
  EXPECT_TRUE(Contem(t, "Rua sem dono"));
  EXPECT_TRUE(Contem(t, "CÁLCULO DO ISSQN"));
}

// ---- The event print -----------------------------------------------------------------------------------------------

class EventoFPDF : public test::EventosRegistrados {};

TEST_F(EventoFPDF, CCeECancelamentoDasNotasPorPosicao) {
  AmbienteFPDF a;
  auto& n1 = test::NovaNota(a, "normal", 131);
  auto& n2 = test::NovaNota(a, "normal", 132);
  const std::string k1 = dfe::RemoverPrefixoChave(n1.NFe().infNFe.ID);
  const std::string k2 = dfe::RemoverPrefixoChave(n2.NFe().infNFe.ID);
  fs::path dir = rt::TestOutput("danfe-events");
  const fs::path procCCe = Registrar(n1, dfe::teCCe, dfe::taHomologacao, Correcao("Endereço corrigido:|Rua Nova, 10"));
  const fs::path procCanc = Registrar(n2, dfe::teCancelamento, dfe::taProducao, Cancelamento(n2));
  for (const fs::path& proc : {procCCe, procCanc}) ASSERT_TRUE(a.nfe->EventoNFe().LerXML(proc.string())) << proc;
  // The correction goes out, and so prints, without its accents.
  EXPECT_EQ(a.nfe->EventoNFe().Evento.Items(0).InfEvento.detEvento.xCorrecao, "Endereco corrigido:|Rua Nova, 10");
  a.danfe->SetPathPDF(dir.string());
  a.danfe->ImprimirEVENTOPDF(nullptr);
  const fs::path fCCe = dir / ("110110" + k1 + "-nfe.pdf"), fCanc = dir / ("110111" + k2 + "-nfe.pdf");
  ASSERT_TRUE(fs::exists(fCCe));
  ASSERT_TRUE(fs::exists(fCanc));

  std::string cce = rt::PdfText(fCCe.string());
  for (const std::string& s : {std::string("Carta de Correcao"), std::string("NOTA FISCAL ELETRÔNICA"),
                               std::string("2 - HOMOLOGAÇÃO (SEM VALOR FISCAL)"), std::string("000000131"),
                               std::string("001"), std::string("110110"),
                               std::string("135 - Evento registrado e vinculado a NF-e"),
                               DataHoraDoRegistro(procCCe), std::string("CONDIÇÕES DE USO"),
                               std::string("CORREÇÕES A SEREM CONSIDERADAS"), std::string("Endereco corrigido:"),
                               std::string("representação gráfica da CC-e"), std::string("Quinvo - sistema de gestão")})
    EXPECT_NE(cce.find(s), std::string::npos) << s;
  EXPECT_EQ(cce.find("JUSTIFICATIVA"), std::string::npos);
  EXPECT_EQ(Decodificar(fCCe.string(), "fpdf-zbar-cce"), std::vector<std::string>{"CODE-128:" + k1});
  std::string canc = rt::PdfText(fCanc.string());
  for (const std::string& s : {std::string("JUSTIFICATIVA DO CANCELAMENTO"), std::string("Pedido cancelado pelo cliente"),
                               std::string("1 - PRODUÇÃO"), std::string("000000132"), DataHoraDoRegistro(procCanc)})
    EXPECT_NE(canc.find(s), std::string::npos) << s;
  EXPECT_EQ(canc.find("CONDIÇÕES DE USO"), std::string::npos);

  // Seven data bands for a CC-e, six for a cancellation, five otherwise.
  auto& evs = a.nfe->EventoNFe().Evento;
  EXPECT_EQ(TNFeDANFeEventoFPDF(&n1.NFe(), &evs.Items(0)).BandasDeDados(), 7);
  EXPECT_EQ(TNFeDANFeEventoFPDF(&n2.NFe(), &evs.Items(1)).BandasDeDados(), 6);

  // The correction's line-break mark starts a new line; in the conditions
  // of use it leaves an empty line.
  TNFeDANFeEventoFPDF doc(&n1.NFe(), &evs.Items(0));
  auto t = TextosDaPagina(fpdf::TFPDFEngine(doc).Gerar().pages.at(0));
  EXPECT_TRUE(std::find(t.begin(), t.end(), "Endereco corrigido:") != t.end());
  EXPECT_TRUE(std::find(t.begin(), t.end(), "Rua Nova, 10") != t.end());

  // More notes than events: the first file is written, then the note
  // without an event stops the export with an error, not a silent success.
  auto& n3 = test::NovaNota(a, "normal", 133);
  evs.Delete(1);
  fs::remove(fCCe);
  fs::remove(fCanc);
  EXPECT_EQ(Mensagem([&] { a.danfe->ImprimirEVENTOPDF(nullptr); }), "List index out of bounds (1)");
  EXPECT_TRUE(fs::exists(fCCe));
  EXPECT_FALSE(fs::exists(fCanc));

  std::string stream;
  EXPECT_EQ(Mensagem([&] { a.danfe->ImprimirEVENTOPDF(stream, nullptr); }), "List index out of bounds (1)");
  EXPECT_EQ(stream.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(stream.find("%PDF-", 1), std::string::npos);
  EXPECT_EQ(a.danfe->ArquivoPDF(), k1 + "-nfe.pdf");
  // The stream served that call only: the next export writes files again.
  const std::string k3 = dfe::RemoverPrefixoChave(n3.NFe().infNFe.ID);
  const fs::path procCanc3 = Registrar(n3, dfe::teCancelamento, dfe::taProducao, Cancelamento(n3));
  ASSERT_TRUE(a.nfe->EventoNFe().LerXML(procCanc.string()));
  ASSERT_TRUE(a.nfe->EventoNFe().LerXML(procCanc3.string()));
  fs::remove(fCCe);
  a.danfe->ImprimirEVENTOPDF(nullptr);
  for (const fs::path& f : {fCCe, fCanc, dir / ("110111" + k3 + "-nfe.pdf")}) EXPECT_TRUE(fs::exists(f)) << f;
  // Each print is kept beside the processed event the component drew it
  // from, under the name the program gives that event's files (its id and
  // "-procEventoNFe"), so that no print is left without its event.
  const fs::path impressos[] = {fCCe, fCanc, dir / ("110111" + k3 + "-nfe.pdf")};
  const fs::path procs[] = {procCCe, procCanc, procCanc3};
  const std::string ids[] = {"110110" + k1 + "01", "110111" + k2 + "01", "110111" + k3 + "01"};
  ASSERT_EQ(evs.Count(), 3);
  for (int i = 0; i < evs.Count(); ++i) {
    const std::string id = dfe::RemoverPrefixoChave(evs.Items(i).InfEvento.id);
    EXPECT_EQ(id, ids[i]);
    EXPECT_EQ(procs[i], dir / (id + "-procEventoNFe.xml"));
    fs::rename(impressos[i], dir / (id + "-procEventoNFe.pdf"));
  }
  EXPECT_EQ(a.danfe->ArquivoPDF(), k1 + "-nfe.pdf");  // file output of events leaves it as it was
}

TEST_F(EventoFPDF, SemNotaOuEventoECorrecaoLongaCortadaNoFimDaCaixa) {
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  nfe::TEventoNFe eventos;
  ASSERT_TRUE(eventos.LerXMLFromString(ProcEvento("35260311222333000181550010000001231123456780", "110110", 1,
                                                  CCe("curta"))));
  auto& ev = eventos.Evento.Items(0);
  {
    TNFeDANFeEventoFPDF semNota(nullptr, &ev);
    EXPECT_EQ(Mensagem([&] { fpdf::TFPDFEngine(semNota).Gerar(); }), "FNFe not initialized");
    TNFeDANFeEventoFPDF semEvento(&n, nullptr);
    EXPECT_EQ(Mensagem([&] { fpdf::TFPDFEngine(semEvento).Gerar(); }), "FInfEvento not initialized");
  }
  auto correcao = [](size_t tamanho) {
    std::string t;
    for (int i = 0; t.size() + 13 < tamanho; ++i) t += "Correcao da linha " + std::to_string(i) + " do documento. ";
    return t.substr(0, tamanho - 13) + "FIMDACORRECAO";
  };
  // The longest correction the event admits (1000 characters) prints whole on the one page.
  ev.InfEvento.detEvento.xCorrecao = correcao(1000);
  {
    TNFeDANFeEventoFPDF doc(&n, &ev);
    report::Document d = fpdf::TFPDFEngine(doc).Gerar();
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_TRUE(Contem(TextosDaPagina(d.pages[0]), "FIMDACORRECAO"));
  }
  // A longer one is cut at the bottom of its box: still one page, with the issuer and the notice.
  ev.InfEvento.detEvento.xCorrecao = correcao(15000);
  TNFeDANFeEventoFPDF doc(&n, &ev);
  report::Document d = fpdf::TFPDFEngine(doc).Gerar();
  ASSERT_EQ(d.pages.size(), 1u);
  const auto t = TextosDaPagina(d.pages[0]);
  EXPECT_TRUE(Contem(t, "Correcao da linha 0 do documento."));
  EXPECT_FALSE(Contem(t, "FIMDACORRECAO"));
  EXPECT_TRUE(Contem(t, "EMITENTE"));
  EXPECT_TRUE(Contem(t, "A CC-e deve ser recebida"));
}

// ---- The tax-reform DANFE ------------------------------------------------------------------------------------------

report::Document DesenharRTC(TFiscNFeDANFEClass& d, const nfe::TNFe& n, const std::string& rodape = "") {
  TNFeDANFeFPDFRTC doc(&n, &d);
  doc.MensagemRodape = rodape;
  if (auto* pdf = dynamic_cast<TFiscNFeDANFeFPDF*>(&d)) doc.ExibeEAN = pdf->ExibeEAN;  // as the printer hands it
  fpdf::TFPDFEngine e(doc);
  return e.Gerar();
}

// The dates and times the prints write in the machine's own format follow its
// regional settings, in every printer that writes them: the exit time of the
// tax-reform forms (long format) and of the PDF-drawn tax-reform DANFE (two
// digits joined by the time separator), the classic stub's emission date and
// the recipient's exit time, the event's emission date-time and the exit time
// of its note. The other dates keep "/" whatever the machine.
TEST_F(EventoFPDF, DatasEHorasNoFormatoDaMaquina) {
  struct Caso {
    QLocale local;
    const char *horaLonga, *horaSeparada, *canhoto, *emissaoEvento;
  } casos[] = {
      {QLocale(QLocale::Portuguese, QLocale::Brazil), "09:05:07", "09:05:07", "EMISSÃO: 12/03/2026",
       "12/03/2026 10:05:07"},
      {QLocale(QLocale::Finnish, QLocale::Finland), "9.05.07", "09.05.07", "EMISSÃO: 12.03.2026",
       "12.03.2026 10.05.07"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "9:05:07 AM", "09:05:07", "EMISSÃO: 12/03/2026",
       "12/03/2026 10:05:07"},
  };
  nfe::TEventoNFe eventos;
  ASSERT_TRUE(eventos.LerXMLFromString(ProcEvento("35260311222333000181550010000001231123456780", "110110", 1,
                                                  CCe("curta"))));
  for (const auto& c : casos) {
    const std::string nome = c.local.name().toStdString();
    test::Ambiente rl;
    AmbienteFPDF pdf;
    test::LocalDaMaquina maquina(c.local);
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    n.Ide.tpNF = dfe::tnSaida;
    n.Ide.dEmi = dfe::EncodeDateTime(2026, 3, 12, 10, 5, 7);
    n.Ide.dSaiEnt = dfe::EncodeDateTime(2026, 3, 12, 9, 5, 7);
    for (int paisagem = 0; paisagem < 2; ++paisagem) {
      report::Document doc = paisagem ? TfrlDANFeRLPaisagemRTC(*rl.danfe, n, true).Gerar()
                                      : TfrlDANFeRLRetratoRTC(*rl.danfe, n, true).Gerar();
      EXPECT_TRUE(Linha(doc.pages.at(0), c.horaLonga)) << nome << " tax-reform form " << paisagem;
    }
    EXPECT_TRUE(Linha(DesenharRTC(*pdf.danfe, n).pages.at(0), c.horaSeparada)) << nome << " tax-reform PDF";
    const auto classico = TextosDaPagina(Desenhar(*pdf.danfe, n).pages.at(0));
    std::string todo;
    for (const auto& l : classico) todo += l + " ";
    EXPECT_NE(todo.find(c.canhoto), std::string::npos) << nome << " stub: " << todo;
    EXPECT_TRUE(Contem(classico, "12/03/2026")) << nome << " the emission box keeps \"/\"";
    EXPECT_TRUE(std::find(classico.begin(), classico.end(), c.horaLonga) != classico.end()) << nome << " exit time";
    TNFeDANFeEventoFPDF evento(&n, &eventos.Evento.Items(0));
    const auto t = TextosDaPagina(fpdf::TFPDFEngine(evento).Gerar().pages.at(0));
    EXPECT_TRUE(std::find(t.begin(), t.end(), c.emissaoEvento) != t.end()) << nome << " event emission";
    EXPECT_TRUE(std::find(t.begin(), t.end(), c.horaLonga) != t.end()) << nome << " event exit time";
  }
}

// The grey title bars of a page, top to bottom.
std::vector<report::RectMm> Barras(const report::Page& p) {
  std::vector<report::RectMm> out;
  for (const auto& op : p.ops)
    if (auto* r = std::get_if<report::RectOp>(&op))
      if (r->filled && r->fill == 0xEBEBEB) out.push_back(r->rect);
  return out;
}

void ComQRCode(nfe::NotaFiscal& n) {
  n.NFe().infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" +
                              dfe::RemoverPrefixoChave(n.NFe().infNFe.ID) + "|2|1|1|ABCDEF";
  n.GerarXML();
}

TEST(DANFeFPDFRTC, RetratoEPaisagemGeometriaQRCodeEBarras) {
  AmbienteFPDF a;
  a.danfe->LeiauteDANFE = ldReformaTributaria;
  struct {
    dfe::TFiscTipoImpressao tpImp;
    const char* nome;
    double topoDestinatario, colunaQR;
    const char* tamanho;
  } casos[] = {{dfe::tiRetrato, "pdf-rtc-retrato-normal", 2 + 20 + 53 + 1, 41.2, "595 x 842 pts (A4)"},
               {dfe::tiPaisagem, "pdf-rtc-paisagem-normal", 2 + 42.5 + 1, 58.6, "842 x 595 pts (A4)"}};
  for (const auto& c : casos) {
    auto& n = NovaNota(a, "normal", c.tpImp == dfe::tiRetrato ? 123 : 124);
    n.NFe().Ide.tpImp = c.tpImp;
    ComQRCode(n);
    std::string pdf = Saida(a, n, c.nome);
    EXPECT_EQ(rt::InfoField(rt::PdfInfo(pdf), "Page size"), c.tamanho) << c.nome;
    std::string texto = rt::PdfText(pdf);
    for (const char* t : {"CÓDIGO DO REGIME TRIBUTÁRIO", "3 - REGIME NORMAL", "TOTAL DO IBS / CBS / IS",
                          "VALOR DA CBS", "DADOS DOS PRODUTOS / SERVIÇOS", "FOLHA 1/", "SÉRIE 001", "QR CODE",
                          "RECEBEMOS DE", "135260000012345 - 10/03/2026 10:21:00", "BASES DE CÁLCULO"})
      EXPECT_NE(texto.find(t), std::string::npos) << c.nome << " " << t;
    std::vector<std::string> esperado = {"CODE-128:" + dfe::RemoverPrefixoChave(n.NFe().infNFe.ID),
                                         "QR-Code:" + n.NFe().infNFeSupl.qrCode};
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(Decodificar(pdf, std::string("fpdf-zbar-") + c.nome), esperado) << c.nome;

    nfe::TNFe longa = n.NFe();
    Itens(longa, 15, 2);  // two pages: the second without the stub
    report::Document doc = DesenharRTC(*a.danfe, longa);
    ASSERT_GE(doc.pages.size(), 2u);
    auto barras = Barras(doc.pages.at(0));
    ASSERT_FALSE(barras.empty());
    std::sort(barras.begin(), barras.end(), [](auto& x, auto& y) { return x.y < y.y; });
    // The header's height puts the recipient's title bar 1 below it.
    EXPECT_NEAR(barras[0].y, c.topoDestinatario, 1e-6) << c.nome;
    // The QR column of the additional data: 0.2 W, W the full printable
    // width where no stub band stands beside the blocks.
    auto tem = [](const std::vector<report::RectMm>& bs, double w) {
      return std::any_of(bs.begin(), bs.end(), [&](auto& b) { return std::fabs(b.w - w) < 1e-6; });
    };
    EXPECT_TRUE(tem(Barras(doc.pages.at(1)), c.colunaQR)) << c.nome;
    if (c.tpImp == dfe::tiPaisagem) EXPECT_TRUE(tem(barras, 0.2 * (293 - 20))) << c.nome;
    else EXPECT_TRUE(tem(barras, c.colunaQR)) << c.nome;
  }
}

// Every base, rate and tax value of the grid ends with its whole figure:
// the dot leaders leave room for the text box's inner margins.
TEST(DANFeFPDFRTC, PontosDosTributosNaoCortamOValor) {
  for (const auto tpImp : {dfe::tiRetrato, dfe::tiPaisagem}) {
    TFiscNFeDANFeFPDF d;
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    n.Ide.tpImp = tpImp;
    report::Document doc = DesenharRTC(d, n);
    const auto textos = TextosDaPagina(doc.pages.at(0));
    const TFiscNFeDANFeRTC rtc(&n);
    for (int i = 0; i < rtc.QuantidadeItens(); ++i) {
      const auto it = rtc.Item(i);
      std::vector<std::string> finais;
      for (const auto& b : it.Bases) finais.push_back(TFiscNFeDANFeRTC::FormatarValor(b.Valor));
      for (int q = 0; q < 3; ++q) {
        finais.push_back(TFiscNFeDANFeRTC::FormatarAliquota(it.Aliquotas[2 * q + 1].Valor));
        finais.push_back(TFiscNFeDANFeRTC::FormatarValor(it.Valores[2 * q + 1].Valor));
      }
      for (const auto& fim : finais) {
        const bool achou = std::any_of(textos.begin(), textos.end(), [&](const std::string& t) {
          return t.find("..") != std::string::npos && t.size() >= fim.size() &&
                 t.compare(t.size() - fim.size(), fim.size(), fim) == 0;
        });
        EXPECT_TRUE(achou) << fim << " item " << i << " paisagem " << (tpImp == dfe::tiPaisagem);
      }
    }
  }
}

TEST(DANFeFPDFRTC, VolumesPesosEMarcasDeSituacao) {
  TFiscNFeDANFeFPDF d;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  n.Transp.Vol.Clear();
  struct {
    std::string esp1, esp2, esperado;
  } especies[] = {{"CAIXA", "CAIXA", "CAIXA"}, {"CAIXA", "PALETE", "VARIAS"}, {"CAIXA", "", "VARIAS"}};
  for (const auto& c : especies) {
    n.Transp.Vol.Clear();
    auto& v1 = n.Transp.Vol.New();
    v1.esp = c.esp1, v1.pesoB = 1.5, v1.qVol = 1;
    auto& v2 = n.Transp.Vol.New();
    v2.esp = c.esp2, v2.pesoB = 2.25, v2.qVol = 2;
    auto t = TextosDaPagina(DesenharRTC(d, n).pages.at(0));
    EXPECT_TRUE(std::find(t.begin(), t.end(), c.esperado) != t.end()) << c.esp1 << "/" << c.esp2;
    EXPECT_TRUE(std::find(t.begin(), t.end(), "3,750 kg") != t.end());
    EXPECT_TRUE(std::find(t.begin(), t.end(), "3") != t.end());  // the quantity
  }

  VerificarMarcas(
      n,
      {{302, "135260000012345", {"NF-e USO DENEGADO", "SEM VALOR FISCAL", "PROTOCOLO DE DENEGAÇÃO DE USO"},
        {"NOTA CANCELADA"}},
       {101, "135260000012345", {"NOTA CANCELADA"}, {"SEM VALOR FISCAL"}},
       {100, "", {"SEM VALOR FISCAL", "FALTA PROTOCOLO", "NF-e sem Autorização de Uso da SEFAZ"}, {"NOTA CANCELADA"}}},
      [&](const nfe::TNFe& x) { return DesenharRTC(d, x); });
  n.Ide.tpAmb = dfe::taHomologacao;
  auto t = TextosDaPagina(DesenharRTC(d, n).pages.at(0));
  EXPECT_TRUE(Contem(t, "AMBIENTE DE HOMOLOGAÇÃO"));
  EXPECT_FALSE(Contem(t, "FALTA PROTOCOLO"));
  EXPECT_EQ(Mensagem([&] { TNFeDANFeFPDFRTC x(nullptr, &d); }), "NFe não informada");
}

TEST(DANFeFPDFRTC, QuarentaItensContinuamComCabecalhoELinhasInteiras) {
  TFiscNFeDANFeFPDF d;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  Itens(n, 40, 2);
  report::Document doc = DesenharRTC(d, n, "Quinvo - sistema de gestão");
  const int total = static_cast<int>(doc.pages.size());
  ASSERT_GE(total, 2);
  for (int k = 1; k <= total; ++k) {
    auto t = TextosDaPagina(doc.pages[k - 1]);
    EXPECT_TRUE(Contem(t, "FOLHA " + std::to_string(k) + "/" + std::to_string(total))) << k;
    EXPECT_TRUE(Contem(t, "DADOS DOS PRODUTOS / SERVIÇOS")) << k;
    EXPECT_TRUE(Contem(t, "Quinvo - sistema de gestão")) << k;
    EXPECT_EQ(Contem(t, "RECEBEMOS DE"), k == 1) << k;
  }
  for (int i = 1; i <= 40; ++i) {
    EXPECT_EQ(PaginasCom(doc, "P" + std::to_string(100 + i) + " - Item " + std::to_string(i), true), 1) << i;
    for (const auto& p : doc.pages)
      EXPECT_EQ(Contem(TextosDaPagina(p), "P" + std::to_string(100 + i) + " - Item " + std::to_string(i)),
                Linha(p, "linha 2 do item " + std::to_string(i)))
          << i;
  }
}

TEST(DANFeFPDFRTC, LinhaQueNaoCabeEsperaELinhaMaiorQueAPaginaECortada) {
  TFiscNFeDANFeFPDF d;
  nfe::TNFe n = NotaComLinhaEnorme();
  report::Document doc = DesenharRTC(d, n);
  ASSERT_LE(doc.pages.size(), 3u);
  for (const char* item : {"P101 - Item 1", "P102 - Item 2", "P103 - Item 3"})
    EXPECT_EQ(PaginasCom(doc, item, true), 1) << item;
  // The tall row starts a page of its own and is cut above the page
  // footers: no line of it runs into the additional data.
  const auto& pagina = doc.pages[1];
  ASSERT_TRUE(Linha(pagina, "P102 - Item 2"));
  double dadosAdicionais = 1e9, ultimaLinha = 0;
  for (const auto& op : pagina.ops)
    if (auto* t = std::get_if<report::TextOp>(&op)) {
      if (t->lines[0] == "DADOS ADICIONAIS") dadosAdicionais = t->rect.y;
      if (t->lines[0].rfind("linha longa", 0) == 0) ultimaLinha = std::max(ultimaLinha, t->rect.Bottom());
    }
  EXPECT_LT(ultimaLinha, dadosAdicionais);
  EXPECT_FALSE(Linha(pagina, "linha longa 149"));
}

TEST(DANFeFPDFRTC, FaturaEmLinhasDeTresEANSemGTINEUnidadesEmDuasLinhas) {
  TFiscNFeDANFeFPDF d;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  n.Cobr.Dup.Clear();
  for (int i = 1; i <= 7; ++i) {
    auto& dup = n.Cobr.Dup.New();
    dup.nDup = "00" + std::to_string(i);
    dup.dVenc = dfe::EncodeDateTime(2026, 4, i, 0, 0, 0);
    dup.vDup = 10;
  }
  report::Document doc = DesenharRTC(d, n);
  auto barras = Barras(doc.pages.at(0));
  std::sort(barras.begin(), barras.end(), [](auto& x, auto& y) { return x.y < y.y; });
  // Title bars: recipient, invoice, then the note totals 5 + 1 + 4 x 7 = 34 below the invoice's.
  ASSERT_GE(barras.size(), 3u);
  EXPECT_NEAR(barras[2].y - barras[1].y, 34, 1e-6);
  std::vector<double> linhas;
  for (const auto& op : doc.pages[0].ops)
    if (auto* t = std::get_if<report::TextOp>(&op))
      if (t->lines[0] == "FATURA/DUPLICATA") linhas.push_back(t->rect.y);
  ASSERT_EQ(linhas.size(), 7u);  // three rows: 3, 3 and 1
  EXPECT_NEAR(linhas[3] - linhas[0], 7, 1e-6);
  EXPECT_NEAR(linhas[6] - linhas[0], 14, 1e-6);

  // Thirty instalments or thirty payments: the first 24 in eight rows of
  // three, the block no higher than those rows and nothing printed for the rest.
  {
    TFiscNFeDANFeFPDF q;
    q.ExibeCampoDePagamento = eipQuadro;
    nfe::TNFe m = n;
    while (m.Cobr.Dup.Count() < 30) m.Cobr.Dup.New() = m.Cobr.Dup.Items(0);
    struct Caso {
      bool pagamentos;
      const char* rotulo;
      double bloco;  // title bar to the next one
    } casos[] = {{false, "FATURA/DUPLICATA", 5 + 1 + 9 * 7}, {true, "FORMA DE PAGAMENTO", 5 + 1 + 8 * 7}};
    for (const auto& c : casos) {
      if (c.pagamentos) {
        m.Cobr.Fat.nFat.clear();
        m.Cobr.Dup.Clear();
        while (m.pag.Count() < 30) m.pag.New() = m.pag.Items(0);
      }
      report::Document dm = DesenharRTC(q, m);
      auto bm = Barras(dm.pages.at(0));
      std::sort(bm.begin(), bm.end(), [](auto& x, auto& y) { return x.y < y.y; });
      ASSERT_GE(bm.size(), 3u) << c.rotulo;
      EXPECT_NEAR(bm[2].y - bm[1].y, c.bloco, 1e-6) << c.rotulo;
      int rotulos = 0;
      for (const auto& op : dm.pages[0].ops)
        if (auto* t = std::get_if<report::TextOp>(&op))
          if (t->lines[0] == c.rotulo) ++rotulos;
      EXPECT_EQ(rotulos, 24) << c.rotulo;
      EXPECT_FALSE(Contem(TextosDaPagina(dm.pages[0]), "…")) << c.rotulo;
    }
  }

  // "SEM GTIN" puts no GTIN before the description, a real GTIN does.
  TFiscNFeDANFeFPDF e;
  e.ExibeEAN = true;
  n.Det.Items(0).Prod.cEAN = "SEM GTIN";
  n.Det.Items(1).Prod.cEAN = "7891234567895";
  auto t = TextosDaPagina(DesenharRTC(e, n).pages.at(0));
  EXPECT_FALSE(Contem(t, "SEM GTIN -"));
  EXPECT_TRUE(Contem(t, "7891234567895 -"));

  // Commercial and taxable: one quantity line when the taxable quantity is
  // 0, still two units, each in brackets.
  e.ImprimeValor = iuComercialETributavel;
  auto& pr = n.Det.Items(1).Prod;
  pr.uCom = "CX";
  pr.uTrib = "UN";
  pr.qTrib = 0;
  pr.vUnTrib = 0;
  t = TextosDaPagina(DesenharRTC(e, n).pages.at(0));
  EXPECT_TRUE(std::find(t.begin(), t.end(), "[CX]") != t.end());
  EXPECT_TRUE(std::find(t.begin(), t.end(), "[UN]") != t.end());
}

TEST(DANFeFPDFRTC, SoRetratoOuPaisagemUsamOLeiauteDaReforma) {
  AmbienteFPDF a;
  a.danfe->LeiauteDANFE = ldReformaTributaria;
  auto& n = NovaNota(a, "normal");
  struct {
    dfe::TFiscTipoImpressao tpImp;
    bool etiqueta, rtc;
  } casos[] = {{dfe::tiRetrato, false, true}, {dfe::tiPaisagem, false, true}, {dfe::tiSimplificado, false, false},
               {dfe::tiRetrato, true, false}};
  for (const auto& c : casos) {
    n.NFe().Ide.tpImp = c.tpImp;
    n.GerarXML();  // the print follows the document
    a.danfe->Etiqueta = c.etiqueta;
    EXPECT_EQ(a.danfe->UsaLeiauteRTC(n.NFe()), c.rtc);
    std::string stream;
    a.danfe->ImprimirDANFEPDF(stream, &n.NFe());
    fs::path f = test::Temp("fpdf-rota") / "nota.pdf";
    std::ofstream(f, std::ios::binary) << stream;
    std::string texto = rt::PdfText(f.string());
    EXPECT_EQ(texto.find("FOLHA 1/") != std::string::npos, c.rtc) << c.tpImp;
    EXPECT_EQ(texto.find("Folha 1/") != std::string::npos, !c.rtc) << c.tpImp;
  }
  a.danfe->LeiauteDANFE = ldPadrao;
  n.NFe().Ide.tpImp = dfe::tiRetrato;
  EXPECT_FALSE(a.danfe->UsaLeiauteRTC(n.NFe()));
}

}  // namespace
}  // namespace quinvo::prints
