// The landscape, simplified and label DANFE layouts, and the event and
// number-voiding prints.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "nfe/events/event_nfe.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/report/text_engine.h"
#include "prints/danfe/danfe_eventos.h"
#include "prints/danfe/danfe_paisagem.h"
#include "prints/danfe/danfe_retrato.h"
#include "prints/danfe/danfe_simplificado.h"
#include "prints/danfe/tests/danfe_fixtures.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints {
namespace {

namespace fs = std::filesystem;
namespace rt = report::testing;
using report::px96;
using test::Ambiente;
using test::Contem;
using test::NovaNota;
using test::Saida;
using test::Temp;
using test::TextosDaPagina;
using test::Cancelamento;
using test::CCe;
using test::Correcao;
using test::Decodificar;
using test::kCancelamento;
using test::kNS;
using test::ProcEvento;

const std::string kChaveTeste = "35260311222333000181550010000001231123456780";

nfe::TNFe NotaSolta() {
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  n.infNFe.ID = "NFe" + kChaveTeste;
  n.procNFe.cStat = 100;
  n.procNFe.nProt = "135260000012345";
  return n;
}

const report::TextOp* Texto(const report::Page& p, const std::string& inicio) {
  for (const auto& op : p.ops)
    if (auto* t = std::get_if<report::TextOp>(&op))
      if (!t->lines.empty() && t->lines[0].rfind(inicio, 0) == 0) return t;
  return nullptr;
}
// The last text of the page with a line holding `trecho`.
const report::TextOp* TextoQueContem(const report::Page& p, const std::string& trecho) {
  const report::TextOp* achado = nullptr;
  for (const auto& op : p.ops)
    if (auto* t = std::get_if<report::TextOp>(&op))
      for (const auto& l : t->lines)
        if (l.find(trecho) != std::string::npos) achado = t;
  return achado;
}
std::vector<std::string> Barras(const report::Page& p) {
  std::vector<std::string> out;
  for (const auto& op : p.ops)
    if (auto* s = std::get_if<report::SymbolOp>(&op)) out.push_back(s->data);
  return out;
}
void Duplicatas(nfe::TNFe& n, int quantas) {
  n.Cobr.Dup.Clear();
  for (int i = 1; i <= quantas; ++i) {
    auto& d = n.Cobr.Dup.New();
    d.nDup = "D" + std::to_string(i);
    d.dVenc = dfe::EncodeDateTime(2026, 4, i, 0, 0, 0);
    d.vDup = 10 + i;
  }
}

// ---- Landscape -----------------------------------------------------------------------------

TEST(PaisagemPDF, PaginaDeitadaComSerieSemZerosPortalEChave) {
  Ambiente a;
  auto& n = NovaNota(a, "normal");
  a.danfe->SetTipoDANFE(dfe::tiPaisagem);
  std::string pdf = Saida(a, n, "paisagem-normal");
  std::string info = rt::PdfInfo(pdf);
  EXPECT_EQ(rt::InfoField(info, "Pages"), "1");
  EXPECT_EQ(rt::InfoField(info, "Page size"), "842 x 595 pts (A4)");
  std::string texto = rt::PdfText(pdf);
  for (const char* s : {"SÉRIE 1", "FL. 1/1", "NATUREZA DE OPERAÇÃO", "Parafuso sextavado aco 10mm",
                        "DADOS DO PRODUTO / SERVIÇOS", "www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora",
                        "VALOR TOTAL DA NOTA", "135260000012345 10/03/2026 10:21:00"})
    EXPECT_NE(texto.find(s), std::string::npos) << s;
  EXPECT_EQ(texto.find("SÉRIE 001"), std::string::npos);
  // The note carries PIS and COFINS totals; the tax box has no columns for them.
  EXPECT_EQ(texto.find("VALOR DO PIS"), std::string::npos);
  EXPECT_EQ(texto.find("VALOR DA COFINS"), std::string::npos);
  std::string chave = dfe::RemoverPrefixoChave(n.NFe().infNFe.ID);
  EXPECT_EQ(Decodificar(pdf, "zbar-paisagem"), std::vector<std::string>{"CODE-128:" + chave});
}

TEST(PaisagemPDF, CanhotoSoNaPrimeiraPaginaQueDepoisSeAlarga) {
  Ambiente a;
  auto& n = NovaNota(a, "multipagina");
  a.danfe->SetTipoDANFE(dfe::tiPaisagem);
  std::string pdf = Saida(a, n, "paisagem-multipagina");
  int paginas = std::stoi(rt::InfoField(rt::PdfInfo(pdf), "Pages"));
  ASSERT_GE(paginas, 2);
  EXPECT_NE(rt::PdfText(pdf, 2).find("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"), std::string::npos);
  EXPECT_NE(rt::PdfText(pdf, 2).find("FL. 2/" + std::to_string(paginas)), std::string::npos);

  struct Caso {
    TPosRecibo pos;
    double deslocamento;  // design units the page-1 boxes start after
    bool canhotoADireita;
  } casos[] = {{prCabecalho, 73, false}, {prRodape, 0, true}};
  for (const auto& c : casos) {
    a.danfe->PosCanhoto = c.pos;
    TfrlDANFeRLPaisagem f(*a.danfe, n.NFe(), true);
    report::Document doc = f.Gerar();
    ASSERT_GE(doc.pages.size(), 2u);
    const auto& p1 = doc.pages[0];
    const auto& p2 = doc.pages[1];
    const double esquerda = a.danfe->MargemEsquerda();
    const auto* recebemos = Texto(p1, "RECEBEMOS DE");
    ASSERT_TRUE(recebemos);
    EXPECT_EQ(recebemos->rotation, 90);
    EXPECT_EQ(recebemos->rect.x > p1.width / 2, c.canhotoADireita);
    EXPECT_FALSE(Texto(p2, "RECEBEMOS DE"));
    // The key box: after the stub on page 1, at the margin (and 73 wider) later.
    ASSERT_TRUE(Texto(p1, "CHAVE DE ACESSO") && Texto(p2, "CHAVE DE ACESSO"));
    EXPECT_NEAR(Texto(p1, "CHAVE DE ACESSO")->rect.x, esquerda + px96(c.deslocamento + 614), 1e-6);
    EXPECT_NEAR(Texto(p2, "CHAVE DE ACESSO")->rect.x, esquerda + px96(614), 1e-6);
  }
}

// Courier New prints the number of the DANFE box smaller and one unit lower
// (three sizes on the portrait, two on the landscape), and the portrait's
// values one size smaller.
TEST(Leiautes, CourierReduzNumeroEValores) {
  struct Medida {
    double numero, topo, valor;
  };
  auto medir = [](bool paisagem, TNomeFonte fonte) {
    Ambiente a;
    a.danfe->Fonte().Nome = fonte;
    nfe::TNFe n = NotaSolta();
    report::Document doc = paisagem ? TfrlDANFeRLPaisagem(*a.danfe, n, true).Gerar()
                                    : TfrlDANFeRLRetrato(*a.danfe, n, true).Gerar();
    const report::Page& p = doc.pages.at(0);
    // The number of the DANFE box: the last of the number's texts before the key's.
    const report::TextOp* numero = nullptr;
    for (const auto& op : p.ops)
      if (auto* t = std::get_if<report::TextOp>(&op)) {
        if (!t->lines.empty() && t->lines[0].rfind("Nº ", 0) == 0 && t->rotation == 0) numero = t;
        if (!t->lines.empty() && t->lines[0] == "CHAVE DE ACESSO") break;
      }
    const report::TextOp* valor = Texto(p, "Cliente & Filhos Ltda");
    EXPECT_TRUE(numero && valor);
    return Medida{numero ? numero->font.points : 0, numero ? numero->rect.y : 0, valor ? valor->font.points : 0};
  };
  for (bool paisagem : {false, true}) {
    SCOPED_TRACE(paisagem);
    const Medida arial = medir(paisagem, nfArial), courier = medir(paisagem, nfCourierNew);
    // the portrait's three sizes are three units of the form's heights
    EXPECT_DOUBLE_EQ(arial.numero - courier.numero, paisagem ? 2 : 3 * 0.75);
    EXPECT_NEAR(courier.topo - arial.topo, px96(1), 1e-6);
    EXPECT_DOUBLE_EQ(arial.valor - courier.valor, paisagem ? 0 : 1);
  }
}

// The tax totals' first row: the dividers of the design with and without the
// approximate taxes' column, each caption 3 after its divider (the
// landscape's page 1 starts 73 after the stub).
TEST(Leiautes, DivisoresDoCalculoDoImposto) {
  struct Caso {
    bool paisagem;
    double tributos;
    std::vector<std::pair<const char*, double>> legendas;  // caption, its left (-1: absent)
  } casos[] = {
      {false, 0,
       {{"BASE CÁLC. ICMS SUBST.", 285 + 3}, {"VALOR DO ICMS SUBST.", 429 + 3}, {"VALOR APROX. DOS TRIBUTOS", -1},
        {"VALOR TOTAL DOS PRODUTOS", 573 + 3}}},
      {false, 12.5,
       {{"BASE CÁLC. ICMS SUBST.", 228 + 3}, {"VALOR DO ICMS SUBST.", 344 + 3}, {"VALOR APROX. DOS TRIBUTOS", 460 + 3},
        {"VALOR TOTAL DOS PRODUTOS", 573 + 3}}},
      {true, 0,
       {{"BASE CÁLC. ICMS SUBSTITUIÇÃO", 73 + 409 + 3}, {"VALOR DO ICMS SUBSTITUIÇÃO", 73 + 599 + 3},
        {"VALOR APROXIMADO DOS TRIBUTOS", -1}, {"VALOR TOTAL DOS PRODUTOS", 73 + 789 + 3}}},
      {true, 12.5,
       {{"BASE CÁLC. ICMS SUBSTITUIÇÃO", 73 + 334 + 3}, {"VALOR DO ICMS SUBSTITUIÇÃO", 73 + 486 + 3},
        {"VALOR APROXIMADO DOS TRIBUTOS", 73 + 638 + 3}, {"VALOR TOTAL DOS PRODUTOS", 73 + 789 + 3}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.paisagem ? "paisagem " : "retrato ") + std::to_string(c.tributos));
    Ambiente a;
    nfe::TNFe n = NotaSolta();
    n.Total.ICMSTot.vTotTrib = c.tributos;
    std::unique_ptr<TfrlDANFeRL> f;
    if (c.paisagem) f = std::make_unique<TfrlDANFeRLPaisagem>(*a.danfe, n, true);
    else f = std::make_unique<TfrlDANFeRLRetrato>(*a.danfe, n, true);
    const report::Page p = f->Gerar().pages.at(0);
    const double esquerda = a.danfe->MargemEsquerda();
    for (const auto& [legenda, x] : c.legendas) {
      const report::TextOp* t = Texto(p, legenda);
      EXPECT_EQ(t != nullptr, x >= 0) << legenda;
      if (t) EXPECT_NEAR(t->rect.x, esquerda + px96(x), 1e-6) << legenda;
    }
  }
}

// From page 2 on the watermark stands 300 from the page's top.
TEST(Paisagem, MarcaDaguaNaSegundaPaginaA300DoTopo) {
  QImage img(60, 40, QImage::Format_RGB32);
  img.fill(Qt::gray);
  const fs::path marca = Temp("paisagem-marca") / "marca.png";
  ASSERT_TRUE(img.save(QString::fromStdString(marca.string())));
  Ambiente a;
  a.danfe->MarcadAgua = marca.string();
  auto& n = NovaNota(a, "multipagina");
  TfrlDANFeRLPaisagem f(*a.danfe, n.NFe(), true);
  report::Document doc = f.Gerar();
  ASSERT_GE(doc.pages.size(), 2u);
  auto topo = [](const report::Page& p) {
    for (const auto& op : p.ops)
      if (auto* i = std::get_if<report::ImageOp>(&op))
        if (i->image && i->image->width() == 60) return i->rect.y / px96(1);
    return -1.0;
  };
  EXPECT_NEAR(topo(doc.pages[1]), 300, 0.01);
  EXPECT_GT(topo(doc.pages[0]), 0);
  EXPECT_GT(std::abs(topo(doc.pages[0]) - 300), 1);
}

// Portrait, from page 2 on: the watermark goes to 300 from the top only when
// the NF-e has items; a note without items whose additional data runs on keeps
// the watermark where page 1 had it.
TEST(Retrato, MarcaDaguaDaSegundaPaginaConformeOsItens) {
  QImage img(60, 40, QImage::Format_RGB32);
  img.fill(Qt::gray);
  const fs::path marca = Temp("retrato-marca-itens") / "marca.png";
  ASSERT_TRUE(img.save(QString::fromStdString(marca.string())));
  auto topo = [](const report::Page& p) {
    for (const auto& op : p.ops)
      if (auto* i = std::get_if<report::ImageOp>(&op))
        if (i->image && i->image->width() == 60) return i->rect.y / px96(1);
    return -1.0;
  };
  for (bool itens : {true, false}) {
    SCOPED_TRACE(itens);
    Ambiente a;
    a.danfe->MarcadAgua = marca.string();
    a.danfe->ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;
    nfe::TNFe n = NotaSolta();
    if (!itens) n.Det.Clear();
    std::string texto;
    for (int i = 1; i <= 80; ++i) texto += "Observacao numero " + std::to_string(i) + " da nota fiscal. ";
    n.InfAdic.infCpl = texto;
    const report::Document doc = TfrlDANFeRLRetrato(*a.danfe, n, true).Gerar();
    ASSERT_EQ(doc.pages.size(), 2u);
    const double primeira = topo(doc.pages[0]);
    ASSERT_GT(primeira, 0);
    EXPECT_GT(std::abs(primeira - 300), 1);
    EXPECT_NEAR(topo(doc.pages[1]), itens ? 300 : primeira, 0.01);
  }
}

// The height of a band of the built report, in design units (-1 when absent).
double AlturaDaBanda(report::BandReport& r, const std::string& nome) {
  for (auto& b : r.bands)
    if (b.name == nome) {
      report::BandCtx c;
      return b.height(c) / px96(1);
    }
  return -1;
}

// The portrait's item headings follow the widths of their columns: the code's
// by its own width, the description's from its divider to the NCM's, and a
// hidden discount column lets the total take one heading.
TEST(Retrato, CabecalhosDosItensPelasLarguras) {
  struct Caso {
    int codigo;
    TImprimeDescAcrescItem desconto;
    const char* cabecalhoCodigo;
    const char* cabecalhoDescricao;
    int linhasDesconto;  // "DESCONTO" alone: the tax totals' caption, and the column's heading when shown
    bool totalEmUmaLinha;
  } casos[] = {
      {112, idaiSempre, "CÓDIGO DO PROD. / SERV.", "DESCRIÇÃO DO PRODUTO / SERVIÇO", 2, false},
      {170, idaiSempre, "CÓDIGO DO PRODUTO / SERVIÇO", "DESCR. PROD. / SERV.", 2, false},
      {54, idaiNunca, "CÓDIGO DO PROD. / SERV.", "DESCRIÇÃO DO PRODUTO / SERVIÇO", 1, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    Ambiente a;
    a.danfe->LarguraCodProd = c.codigo;
    a.danfe->ImprimeDescAcrescItem = c.desconto;
    nfe::TNFe n = NotaSolta();
    TfrlDANFeRLRetrato f(*a.danfe, n, true);
    auto textos = TextosDaPagina(f.Gerar().pages.at(0));
    std::string junto;
    for (const auto& t : textos) junto += t + " ";
    auto linhas = [&textos](const std::string& s) { return std::count(textos.begin(), textos.end(), s); };
    EXPECT_NE(junto.find(c.cabecalhoCodigo), std::string::npos);
    EXPECT_NE(junto.find(c.cabecalhoDescricao), std::string::npos);
    EXPECT_EQ(linhas("DESCONTO"), c.linhasDesconto);
    EXPECT_EQ(linhas("VALOR TOTAL"), c.totalEmUmaLinha ? 1 : 0);
    EXPECT_EQ(linhas("TOTAL"), c.totalEmUmaLinha ? 0 : 1);
    EXPECT_EQ(linhas("UNITÁRIO"), 1);  // the unit value keeps two lines either way
  }
}

// The portrait's duplicates grid: 4 cells a row, 60 at the most; the band is
// the box plus the caption row and 5 spare.
TEST(Retrato, DuplicatasEmLinhasDeQuatroAteSessenta) {
  struct Caso {
    int duplicatas;
    double banda;
  } casos[] = {{1, 27 + 17}, {5, 40 + 17}, {61, 209 + 17}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.duplicatas);
    Ambiente a;
    nfe::TNFe n = NotaSolta();
    Duplicatas(n, c.duplicatas);
    TfrlDANFeRLRetrato f(*a.danfe, n, true);
    auto textos = TextosDaPagina(f.Gerar().pages.at(0));
    EXPECT_NEAR(AlturaDaBanda(f.Report(), "rlbFatura"), c.banda, 1e-9);
    EXPECT_TRUE(Contem(textos, "D" + std::to_string(std::min(c.duplicatas, 60))));
    EXPECT_FALSE(Contem(textos, "D61"));
  }
}

// Writing a PDF narrows the left-aligned values of the boxes by 10 units;
// centred and right-aligned values keep their width.
// Every address of the portrait and the landscape takes ", " + number unless
// the number is "0" (an empty number still leaves its comma): the issuer's
// (default and fixed logo size), the recipient's and the delivery place's.
TEST(Leiautes, NumeroDosEnderecos) {
  struct Caso {
    const char* nro;
    bool virgula;
  } casos[] = {{"100", true}, {"0", false}, {"", true}};
  for (const auto& c : casos)
    for (int larguraLogo : {0, 40}) {
      Ambiente a;
      nfe::TNFe n = NotaSolta();
      n.Emit.EnderEmit.nro = c.nro;
      n.Dest.EnderDest.nro = c.nro;
      n.Entrega.xLgr = "Rua da Entrega";
      n.Entrega.nro = c.nro;
      a.danfe->TamanhoLogoWidth = larguraLogo;
      a.danfe->TamanhoLogoHeight = larguraLogo;
      TfrlDANFeRLRetrato retrato(*a.danfe, n, true);
      TfrlDANFeRLPaisagem paisagem(*a.danfe, n, true);
      for (TfrlDANFeRL* f : {static_cast<TfrlDANFeRL*>(&retrato), static_cast<TfrlDANFeRL*>(&paisagem)}) {
        report::Document doc = f->Gerar();
        for (std::string rua : {"Rua das Flores", "Avenida Paulista", "Rua da Entrega"}) {
          const report::TextOp* e = Texto(doc.pages.at(0), rua);
          ASSERT_TRUE(e) << f->NomeClasse() << " " << rua;
          const std::string& l = e->lines[0];
          EXPECT_EQ(l.rfind(rua + ",", 0) == 0, c.virgula) << f->NomeClasse() << " nro '" << c.nro << "': " << l;
          if (std::string(c.nro) == "100") EXPECT_EQ(l.rfind(rua + ", 100", 0), 0u) << l;
        }
      }
    }
}

// The standard stub's line stays at 25; without the summary the date and
// signature captions rise to 18, above it (with it they sit at 28, below).
TEST(Retrato, LegendasDoCanhotoSemResumoAcimaDaLinha) {
  for (bool resumo : {true, false}) {
    Ambiente a;
    nfe::TNFe n = NotaSolta();
    a.danfe->ExibeResumoCanhoto = resumo;
    TfrlDANFeRLRetrato f(*a.danfe, n, true);
    report::Document doc = f.Gerar();
    const report::Page& p = doc.pages.at(0);
    const report::TextOp* recebemos = Texto(p, "RECEBEMOS DE");
    const report::TextOp* data = Texto(p, "DATA DE RECEBIMENTO");
    ASSERT_TRUE(recebemos && data);
    const double topo = recebemos->rect.y - px96(4);  // the statement sits at 4
    EXPECT_NEAR(data->rect.y - topo, px96(resumo ? 28 : 18), 1e-6) << resumo;
    int linhas = 0;
    for (const auto& op : p.ops)
      if (auto* l = std::get_if<report::LineOp>(&op))
        if (std::abs(l->y1 - l->y2) < 1e-9 && std::abs(std::abs(l->x2 - l->x1) - px96(603)) < 1e-6) {
          ++linhas;
          EXPECT_NEAR(l->y1 - topo, px96(25), 1e-6) << resumo;
        }
    EXPECT_EQ(linhas, 1) << resumo;
  }
}

// The stub's cut line is dotted; an issuer with no CEP prints "CEP:" with
// nothing after it.
TEST(Retrato, LinhaDeCortePontilhadaECepVazio) {
  Ambiente a;
  nfe::TNFe n = NotaSolta();
  n.Emit.EnderEmit.CEP = 0;
  const report::Page p = TfrlDANFeRLRetrato(*a.danfe, n, true).Gerar().pages.at(0);
  int pontilhadas = 0, tracejadas = 0;
  for (const auto& op : p.ops)
    if (auto* l = std::get_if<report::LineOp>(&op))
      if (std::abs(std::abs(l->x2 - l->x1) - px96(740)) < 1e-6) {
        pontilhadas += l->dash == report::Dash::Dotted;
        tracejadas += l->dash == report::Dash::Dashed;
      }
  EXPECT_EQ(pontilhadas, 1);
  EXPECT_EQ(tracejadas, 0);
  const auto* endereco = Texto(p, "Rua das Flores");
  ASSERT_TRUE(endereco);
  std::string texto;
  for (const auto& l : endereco->lines) texto += l + " ";
  EXPECT_NE(texto.find("- CEP: -"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("00000-000"), std::string::npos) << texto;
}

TEST(Leiautes, PDFEstreitaOsValoresAlinhadosAEsquerda) {
  auto larguras = [](bool pdf, bool paisagem) {
    Ambiente a;
    nfe::TNFe n = NotaSolta();
    report::Document doc = paisagem ? TfrlDANFeRLPaisagem(*a.danfe, n, pdf).Gerar()
                                    : TfrlDANFeRLRetrato(*a.danfe, n, pdf).Gerar();
    const report::Page& p = doc.pages.at(0);
    const report::TextOp* nome = Texto(p, "Cliente & Filhos Ltda");
    const report::TextOp* total = Texto(p, TextoMoeda(n.Total.ICMSTot.vNF));
    EXPECT_TRUE(nome && total);
    return std::pair<double, double>{nome ? nome->rect.w : 0, total ? total->rect.w : 0};
  };
  for (bool paisagem : {false, true}) {
    SCOPED_TRACE(paisagem);
    auto [nomeImpresso, totalImpresso] = larguras(false, paisagem);
    auto [nomePDF, totalPDF] = larguras(true, paisagem);
    EXPECT_NEAR(nomeImpresso - nomePDF, px96(10), 1e-6);
    EXPECT_NEAR(totalImpresso, totalPDF, 1e-6);
  }
}

TEST(Paisagem, DuplicatasEmLinhasDeCincoComTituloCurtoOuLongo) {
  struct Caso {
    int duplicatas, linhas;
    double caixa, banda;
    const char* titulo;
  } casos[] = {{5, 1, 27, 28, "DUPL"}, {7, 2, 39, 40, "DUPLICATA"}, {16, 3, 51, 52, "DUPLICATA"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.duplicatas);
    auto q = TfrlDANFeRLPaisagem::CalcularAlturaQuadro(c.duplicatas);
    EXPECT_EQ(q.linhas, c.linhas);
    EXPECT_EQ(q.caixa, c.caixa);
    EXPECT_EQ(q.banda, c.banda);
    Ambiente a;
    nfe::TNFe n = NotaSolta();
    Duplicatas(n, c.duplicatas);
    TfrlDANFeRLPaisagem f(*a.danfe, n, true);
    auto textos = TextosDaPagina(f.Gerar().pages.at(0));
    EXPECT_NEAR(AlturaDaBanda(f.Report(), "rlbFatura"), c.banda, 1e-9);
    EXPECT_TRUE(std::find(textos.begin(), textos.end(), c.titulo) != textos.end());
    EXPECT_TRUE(Contem(textos, "D" + std::to_string(std::min(c.duplicatas, 15))));
    // The sixteenth is not printed, and no mark stands for it.
    EXPECT_EQ(Contem(textos, "D16"), false);
    EXPECT_FALSE(Contem(textos, "…"));
  }
}

TEST(Paisagem, TotalLiquidoEPercentualDeDesconto) {
  Ambiente a;
  nfe::TNFe n = NotaSolta();
  auto& p = n.Det.Items(0).Prod;
  p.vDesc = 2;
  n.Total.ICMSTot.vDesc = 2;
  const std::string liquido = TextoMoeda(double(p.vProd) - 2);
  a.danfe->ImprimeTotalLiquido = true;
  {
    TfrlDANFeRLPaisagem f(*a.danfe, n, true);
    auto t = TextosDaPagina(f.Gerar().pages.at(0));
    EXPECT_EQ(std::count(t.begin(), t.end(), "LÍQUIDO"), 1);
    EXPECT_TRUE(Contem(t, liquido)) << liquido;
    EXPECT_TRUE(Contem(t, "2,00"));
  }
  // A percentage never prints net values, and the choice stays off.
  a.danfe->ImprimeDescPorPercentual = true;
  TfrlDANFeRLPaisagem f(*a.danfe, n, true);
  auto t = TextosDaPagina(f.Gerar().pages.at(0));
  EXPECT_TRUE(Contem(t, "PERC.(%)"));
  EXPECT_EQ(std::count(t.begin(), t.end(), "LÍQUIDO"), 0);
  EXPECT_FALSE(a.danfe->ImprimeTotalLiquido);
  const double perc = 2 / (double(p.vUnCom) * double(p.qCom)) * 100;
  EXPECT_TRUE(Contem(t, TextoMoeda(perc))) << TextoMoeda(perc);
}

TEST(Paisagem, AlturaDaLinhaDeItens) {
  struct Caso {
    TNomeFonte fonte;
    int espaco;
    double altura;
  } casos[] = {{nfCourierNew, 12, 10}, {nfCourierNew, 13, 13}, {nfArial, 13, 11}, {nfArial, 14, 14},
               {nfTimesNewRoman, 7, 11}};
  for (const auto& c : casos)
    EXPECT_EQ(TfrlDANFeRLPaisagem::AlturaLinhaItem(c.fonte, c.espaco), c.altura) << c.espaco;
}

// Alternating rows are shaded in the forms' light grey, not in the
// component's highlight colour (white by default, so nothing would show).
TEST(Leiautes, LinhasAlternadasEmCinzaClaroDoFormulario) {
  auto Sombreadas = [](const report::Document& doc) {
    int n = 0;
    for (const auto& p : doc.pages)
      for (const auto& op : p.ops)
        if (auto* r = std::get_if<report::RectOp>(&op)) n += r->filled && r->fill == 0xE5E5E5;
    return n;
  };
  Ambiente a;
  nfe::TNFe n = NotaSolta();
  const auto item = n.Det.Items(0);
  for (int i = 0; i < 3; ++i) n.Det.New() = item;  // four items: the 2nd and 4th are shaded
  for (bool alterna : {false, true}) {
    a.danfe->AlternaCoresProdutos = alterna;
    TfrlDANFeRLRetrato r(*a.danfe, n, true);
    EXPECT_EQ(Sombreadas(r.Gerar()), alterna ? 2 : 0) << "retrato " << alterna;
    TfrlDANFeRLPaisagem l(*a.danfe, n, true);
    EXPECT_EQ(Sombreadas(l.Gerar()), alterna ? 2 : 0) << "paisagem " << alterna;
  }
}

// ---- Simplified and label --------------------------------------------------------------------

TEST(SimplificadoPDF, BobinaDeUmaPaginaDoTamanhoDoConteudo) {
  Ambiente a;
  a.danfe->SetTipoDANFE(dfe::tiSimplificado);
  auto& normal = NovaNota(a, "normal", 10);
  std::string pdf = Saida(a, normal, "simplificado-normal");
  std::string info = rt::PdfInfo(pdf);
  EXPECT_EQ(rt::InfoField(info, "Pages"), "1");
  // 90 mm wide (the PDF writer keeps whole points).
  std::string tamanho = rt::InfoField(info, "Page size");
  EXPECT_EQ(tamanho.rfind("255 x ", 0), 0u) << tamanho;
  std::string chave = dfe::RemoverPrefixoChave(normal.NFe().infNFe.ID);
  EXPECT_EQ(Decodificar(pdf, "zbar-simplificado"), std::vector<std::string>{"CODE-128:" + chave});
  std::string texto = rt::PdfText(pdf);
  for (const char* s : {"DANFE Simplificado da NF-e", "CHAVE DE ACESSO", "Protocolo de Autorização",
                        "Número: 000.000.010 - Série: 001", "DESTINATÁRIO", "Qtde Total de Itens", "DUPLICATAS",
                        "Valor aprox. dos tributos", "Informações Adicionais:"})
    EXPECT_NE(texto.find(s), std::string::npos) << s;

  // Seventy items still make one page, longer than an A4 sheet.
  auto& longa = NovaNota(a, "multipagina", 11);
  std::string pdf2 = Saida(a, longa, "simplificado-multipagina");
  std::string info2 = rt::PdfInfo(pdf2);
  EXPECT_EQ(rt::InfoField(info2, "Pages"), "1");
  std::string alto = rt::InfoField(info2, "Page size");
  EXPECT_GT(std::stod(alto.substr(alto.find(" x ") + 3)), 842) << alto;
  std::string t2 = rt::PdfText(pdf2);
  EXPECT_NE(t2.find("007"), std::string::npos);
  EXPECT_NE(t2.find("Item de teste numero 70"), std::string::npos);
}

TEST(SimplificadoPDF, ChaveComLetraViraDuasBarrasDe22) {
  Ambiente a;
  nfe::TNFe n = NotaSolta();
  n.infNFe.ID = "NFe" + kChaveTeste.substr(0, 43) + "X";
  TfrlDANFeRLSimplificado f(*a.danfe, n, true);
  report::Document doc = f.Gerar();
  auto barras = Barras(doc.pages.at(0));
  ASSERT_EQ(barras.size(), 2u);
  EXPECT_EQ(barras[0], kChaveTeste.substr(0, 22));
  EXPECT_EQ(barras[1], kChaveTeste.substr(22, 21) + "X");
  fs::path pdf = Temp("duas-barras") / "duas.pdf";
  TDFeReportFortes::GravarPDF(doc, pdf.string());
  std::vector<std::string> esperado = {"CODE-128:" + barras[0], "CODE-128:" + barras[1]};
  std::sort(esperado.begin(), esperado.end());
  EXPECT_EQ(Decodificar(pdf.string(), "zbar-duas"), esperado);
  // An all-digit key: one barcode, and the band is shorter by its height.
  n.infNFe.ID = "NFe" + kChaveTeste;
  TfrlDANFeRLSimplificado g(*a.danfe, n, true);
  report::Document um = g.Gerar();
  EXPECT_EQ(Barras(um.pages.at(0)), std::vector<std::string>{kChaveTeste});
  EXPECT_NEAR(doc.pages[0].height - um.pages[0].height, px96(38), 1e-6);
}

// The simplified DANFE's description cell: 166 wide, 2 after the code cell;
// a code wide enough to push it past the roll's printable width ends it at
// the band's edge (the printer would cut the description there).
TEST(Simplificado, LarguraDaDescricaoDoItem) {
  struct Caso {
    int codigo;
    bool corta;  // 34 + code + 2 + 166 beyond the band
  } casos[] = {{54, false}, {20, false}, {140, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    Ambiente a;
    a.danfe->LarguraCodProd = c.codigo;
    nfe::TNFe n = NotaSolta();
    const report::Page p = TfrlDANFeRLSimplificado(*a.danfe, n, true).Gerar().pages.at(0);
    const double esquerda = a.danfe->MargemEsquerda();
    const double borda = p.width - a.danfe->MargemDireita();
    for (const char* texto : {"Descrição do Produto", "Parafuso sextavado"}) {
      SCOPED_TRACE(texto);
      const auto* t = Texto(p, texto);
      ASSERT_TRUE(t);
      EXPECT_NEAR(t->rect.x, esquerda + px96(34 + c.codigo + 2), 1e-6);
      if (c.corta) {
        EXPECT_LT(t->rect.w, px96(166));
        EXPECT_LE(t->rect.x + t->rect.w, borda + 1e-6);
      } else {
        EXPECT_NEAR(t->rect.w, px96(166), 1e-6);
      }
    }
  }
}

TEST(Simplificado, EtiquetaSemItensTributosNemCobranca) {
  Ambiente a;
  nfe::TNFe n = NotaSolta();
  a.danfe->SetTipoDANFE(dfe::tiSimplificado);
  a.danfe->Etiqueta = true;
  ASSERT_EQ(a.danfe->FormEscolhido(), TFormDANFe::Simplificado);
  TfrlDANFeRLSimplificado f(*a.danfe, n, true);
  report::Document doc = f.Gerar();
  EXPECT_EQ(doc.info.title, "NF-e: 000.001.234");
  auto t = TextosDaPagina(doc.pages.at(0));
  EXPECT_TRUE(Contem(t, "DANFE Simplificado - Etiqueta")) << ::testing::PrintToString(t);
  EXPECT_TRUE(Contem(t, "VALOR TOTAL DA NOTA FISCAL:")) << ::testing::PrintToString(t);
  for (const char* ausente : {"Descrição do Produto", "Parafuso", "Valor aprox.", "DUPLICATAS", "FATURA",
                              "Qtde Total de Itens"})
    EXPECT_FALSE(Contem(t, ausente)) << ausente;
}

TEST(Simplificado, MensagensDoDestinatarioEDescricaoDoProtocolo) {
  struct Caso {
    dfe::TFiscTipoAmbiente amb;
    dfe::TFiscTipoEmissao emissao;
    int cStat;
    const char* mensagem;
    const char* descricao;
  } casos[] = {
      {dfe::taProducao, dfe::teNormal, 100, "", "Protocolo de Autorização"},
      {dfe::taHomologacao, dfe::teNormal, 100, "HOMOLOGAÇÂO - SEM VALOR FISCAL", "Protocolo de Autorização"},
      {dfe::taProducao, dfe::teNormal, 101, "NF-e CANCELADA", "Protocolo de Homologação de Cancelamento"},
      {dfe::taProducao, dfe::teNormal, 110, "NF-e DENEGADA", "Protocolo de Denegação de Uso"},
      {dfe::taProducao, dfe::teNormal, 150, "Autorizado fora de prazo", "Protocolo de Autorização:"},
      {dfe::taHomologacao, dfe::teFSDA, 100,
       "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos", "Protocolo de Autorização:"},
  };
  for (const auto& c : casos) {
    Ambiente a;
    nfe::TNFe n = NotaSolta();
    n.Ide.tpAmb = c.amb;
    n.Ide.tpEmis = c.emissao;
    n.procNFe.cStat = c.cStat;
    n.procNFe.xMotivo = "Autorizado fora de prazo";
    auto D = TfrlDANFeRLSimplificado::Preparar(*a.danfe, n);
    EXPECT_EQ(D.mensagem, c.mensagem) << c.cStat;
    EXPECT_EQ(D.descricaoProtocolo, c.descricao) << c.cStat;
  }
}

TEST(Simplificado, QuinzeDuplicatasNoMaximoETributosDeNotaSemValor) {
  Ambiente a;
  nfe::TNFe n = NotaSolta();
  Duplicatas(n, 16);
  n.Total.ICMSTot.vNF = 0;
  n.Total.ICMSTot.vTotTrib = 3;
  TfrlDANFeRLSimplificado f(*a.danfe, n, true);
  auto t = TextosDaPagina(f.Gerar().pages.at(0));
  EXPECT_TRUE(Contem(t, "D15"));
  EXPECT_FALSE(Contem(t, "D16"));
  EXPECT_FALSE(Contem(t, "…"));
  EXPECT_TRUE(Contem(t, "Valor aprox. dos tributos: 3,00(0,00%)(Fonte: IBPT)"));
}

// The formatted number groups its digits by the machine's thousands separator,
// in the report title and in the general-data line alike.
TEST(Simplificado, NumeroFormatadoNoSeparadorDaMaquina) {
  struct Caso {
    QLocale local;
    const char* titulo;
    const char* numero;
  } casos[] = {
      {QLocale(QLocale::Portuguese, QLocale::Brazil), "NF-e: 000.001.234", "Número: 000.001.234 - Série: 001"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "NF-e: 000,001,234", "Número: 000,001,234 - Série: 001"},
  };
  for (const auto& c : casos) {
    Ambiente a;
    test::LocalDaMaquina local(c.local);
    nfe::TNFe n = NotaSolta();
    n.Ide.nNF = 1234;
    n.Ide.serie = 1;
    a.danfe->FormatarNumeroDocumento = true;
    TfrlDANFeRLSimplificado f(*a.danfe, n, true);
    report::Document doc = f.Gerar();
    EXPECT_EQ(doc.info.title, c.titulo);
    EXPECT_TRUE(Contem(TextosDaPagina(doc.pages.at(0)), c.numero)) << c.numero;
  }
}

// 28 units a duplicate row, at most 15 rows; one row still clears the captions.
TEST(Simplificado, AlturaDasDuplicatas) {
  struct Caso {
    int duplicatas;
    double banda;
  } casos[] = {{1, 39}, {2, 56}, {15, 420}, {16, 420}};
  for (const auto& c : casos) {
    Ambiente a;
    nfe::TNFe n = NotaSolta();
    Duplicatas(n, c.duplicatas);
    TfrlDANFeRLSimplificado f(*a.danfe, n, true);
    f.Gerar();
    EXPECT_NEAR(AlturaDaBanda(f.Report(), "rlbFatura"), c.banda, 1e-9) << c.duplicatas;
  }
}

// Without the label variant the items heading prints even when the note has no items.
TEST(Simplificado, CabecalhoDosItensMesmoSemItens) {
  Ambiente a;
  nfe::TNFe n = NotaSolta();
  n.Det.Clear();
  TfrlDANFeRLSimplificado f(*a.danfe, n, true);
  auto t = TextosDaPagina(f.Gerar().pages.at(0));
  EXPECT_TRUE(Contem(t, "Descrição do Produto")) << ::testing::PrintToString(t);
  EXPECT_TRUE(Contem(t, "V.Item (R$)"));
}

// The contingency notice keeps the status line's height of 13 and prints whole,
// the recipient memo below its last line.
TEST(Simplificado, AvisoDeContingenciaInteiroAcimaDoDestinatario) {
  Ambiente a;
  nfe::TNFe n = NotaSolta();
  n.Ide.tpEmis = dfe::teFSDA;
  TfrlDANFeRLSimplificado f(*a.danfe, n, true);
  report::Document doc = f.Gerar();
  const report::Page& p = doc.pages.at(0);
  const report::TextOp* aviso = Texto(p, "DANFE em Contingencia");
  const report::TextOp* dest = Texto(p, n.Dest.xNome);
  ASSERT_TRUE(aviso && dest);
  std::string inteiro;
  for (const auto& l : aviso->lines) inteiro += (inteiro.empty() ? "" : " ") + l;
  EXPECT_EQ(inteiro, "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");
  EXPECT_NEAR(aviso->font.points, 13 * 0.75, 1e-9);
  EXPECT_LE(aviso->rect.y + aviso->lines.size() * aviso->lineHeight, dest->rect.y + 1e-6);
}

// The logo of both forms: the design logo stretched over its box; the
// expanded-logo settings give the place (any of the four above 0) and the mode,
// in the label form whether or not the logo is expanded; the simplified memo
// goes 3 below the expanded logo.
TEST(Simplificado, LogoNoLugarENoModoDasConfiguracoes) {
  QImage img(120, 40, QImage::Format_RGB32);
  img.fill(Qt::darkBlue);
  const fs::path arquivo = Temp("simplificado-logo") / "logo.png";
  ASSERT_TRUE(img.save(QString::fromStdString(arquivo.string())));
  struct Caso {
    const char* nome;
    bool etiqueta, expande;
    int esquerda, topo, largura, altura;
    bool dimensionar, esticar;
    double x, w, h;  // design units from the band's left
    bool proporcao, natural;
  } casos[] = {
      {"simplificado", false, false, 0, 0, 0, 0, false, true, 89, 88, 65, false, false},
      {"simplificado expandido", false, true, 0, 0, 0, 0, false, true, 2, 284, 108, false, false},
      {"expandido nas configuracoes", false, true, 10, 20, 120, 40, true, true, 10, 120, 40, true, false},
      {"expandido no tamanho natural", false, true, 0, 0, 0, 0, false, false, 2, 284, 108, false, true},
      {"etiqueta", true, false, 0, 0, 0, 0, false, true, 5, 88, 65, false, false},
      {"etiqueta nas configuracoes", true, false, 30, 4, 90, 50, true, true, 30, 90, 50, true, false},
  };
  for (const auto& c : casos) {
    Ambiente a;
    nfe::TNFe n = NotaSolta();
    a.danfe->Logo = arquivo.string();
    a.danfe->Etiqueta = c.etiqueta;
    a.danfe->ExpandeLogoMarca = c.expande;
    auto& cfg = a.danfe->ExpandeLogoMarcaConfig();
    cfg.Esquerda = c.esquerda, cfg.Topo = c.topo, cfg.Largura = c.largura, cfg.Altura = c.altura;
    cfg.Dimensionar = c.dimensionar, cfg.Esticar = c.esticar;
    std::unique_ptr<TfrlDANFeRL> f;
    if (c.etiqueta) f = std::make_unique<TfrlDANFeRLEtiqueta>(*a.danfe, n, true);
    else f = std::make_unique<TfrlDANFeRLSimplificado>(*a.danfe, n, true);
    const report::Page p = f->Gerar().pages.at(0);
    const report::ImageOp* logo = nullptr;
    for (const auto& op : p.ops)
      if (auto* i = std::get_if<report::ImageOp>(&op)) logo = i;
    ASSERT_TRUE(logo) << c.nome;
    EXPECT_NEAR((logo->rect.x - f->Report().margins.left) / px96(1), c.x, 1e-6) << c.nome;
    EXPECT_NEAR(logo->rect.w / px96(1), c.w, 1e-6) << c.nome;
    EXPECT_NEAR(logo->rect.h / px96(1), c.h, 1e-6) << c.nome;
    EXPECT_EQ(logo->keepAspect, c.proporcao) << c.nome;
    EXPECT_EQ(logo->natural, c.natural) << c.nome;
    if (!c.etiqueta && c.expande) {
      const report::TextOp* memo = Texto(p, a.danfe->ManterNomeImpresso(n.Emit.xNome, n.Emit.xFant));
      ASSERT_TRUE(memo) << c.nome;
      EXPECT_NEAR((memo->rect.y - logo->rect.y) / px96(1), c.h + 3, 1e-6) << c.nome;
    }
  }
}

TEST(EtiquetaPDF, PaginaDe110Por160) {
  Ambiente a;
  a.danfe->Etiqueta = true;
  auto& n = NovaNota(a, "homologacao");
  std::string pdf = Saida(a, n, "etiqueta-homologacao");
  std::string tamanho = rt::InfoField(rt::PdfInfo(pdf), "Page size");
  EXPECT_EQ(tamanho, "312 x 454 pts");
  std::string texto = rt::PdfText(pdf);
  for (const char* s : {"DANFE Etiqueta", "Chave de Acesso para Consulta", "Destinatário", "Dados Adicionais",
                        "HOMOLOGAÇÂO - SEM VALOR FISCAL", "Pedido PED-77"})
    EXPECT_NE(texto.find(s), std::string::npos) << s;
  std::string chave = dfe::RemoverPrefixoChave(n.NFe().infNFe.ID);
  EXPECT_EQ(Decodificar(pdf, "zbar-etiqueta"), std::vector<std::string>{"CODE-128:" + chave});
}

// ---- Event and number-voiding prints ------------------------------------------------------------

class EventoPDF : public test::EventosRegistrados {};

TEST_F(EventoPDF, CartaDeCorrecaoECancelamentoComSuasNotas) {
  Ambiente a;
  auto& n = test::NovaNota(a, "normal");
  const std::string chave = dfe::RemoverPrefixoChave(n.NFe().infNFe.ID);
  const std::string idCCe = "110110" + chave + "01", idCanc = "110111" + chave + "01";
  const fs::path dir = rt::TestOutput("danfe-events");
  const fs::path procCCe = Registrar(n, dfe::teCCe, dfe::taHomologacao, Correcao("Endereço corrigido: Rua Nova, 10"));
  const fs::path procCanc = Registrar(n, dfe::teCancelamento, dfe::taProducao, Cancelamento(n));
  // Each print lies beside the processed event it was drawn from.
  EXPECT_EQ(procCCe, dir / (idCCe + "-procEventoNFe.xml"));
  EXPECT_EQ(procCanc, dir / (idCanc + "-procEventoNFe.xml"));
  for (const fs::path& proc : {procCCe, procCanc}) ASSERT_TRUE(a.nfe->EventoNFe().LerXML(proc.string())) << proc;
  a.danfe->SetPathPDF(dir.string());
  a.danfe->ImprimirEVENTOPDF(nullptr);
  const std::string fCCe = (dir / (idCCe + "-procEventoNFe.pdf")).string();
  const std::string fCanc = (dir / (idCanc + "-procEventoNFe.pdf")).string();
  EXPECT_EQ(a.danfe->ArquivoPDF(), fCCe + "\r\n" + fCanc);

  std::string cce = rt::PdfText(fCCe);
  for (const std::string& s :
       {std::string("Carta de Correcao"), std::string("NOTA FISCAL ELETRÔNICA"),
        std::string("HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string("135 - Evento registrado e vinculado a NF-e"),
        DataHoraDoRegistro(procCCe), std::string("CONDIÇÕES DE USO"), std::string("CORREÇÃO"),
        std::string("Endereco corrigido: Rua Nova, 10"), std::string("EMITENTE"),
        std::string("DESTINATÁRIO / REMETENTE"), std::string("000.000.123"), std::string("03/26")})
    EXPECT_NE(cce.find(s), std::string::npos) << s;
  EXPECT_EQ(cce.find("JUSTIFICATIVA"), std::string::npos);
  EXPECT_EQ(Decodificar(fCCe, "zbar-cce"), std::vector<std::string>{"CODE-128:" + chave});
  EXPECT_EQ(rt::InfoField(rt::PdfInfo(fCCe), "Title"), "Evento - Nota fiscal nº 000.000.123");

  std::string canc = rt::PdfText(fCanc);
  for (const std::string& s : {std::string("JUSTIFICATIVA"), std::string("Pedido cancelado pelo cliente antes da entrega"),
                               std::string("PRODUÇÃO"), DataHoraDoRegistro(procCanc)})
    EXPECT_NE(canc.find(s), std::string::npos) << s;
  for (const char* s : {"CONDIÇÕES DE USO", "CORREÇÃO"}) EXPECT_EQ(canc.find(s), std::string::npos) << s;

  // The list of clauses in the conditions starts a line after the colon
  // that opens it (the standard text runs the later clauses on after
  // semicolons).
  TfrlDANFeEventoRLRetrato f(*a.danfe, a.nfe->EventoNFe().Evento.Items(0), &n.NFe());
  auto linhas = TextosDaPagina(f.Gerar().pages.at(0));
  EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(),
                          [](const std::string& l) { return l.rfind("I - as variaveis", 0) == 0; }));
  EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [](const std::string& l) {
    return l.size() >= 16 && l.compare(l.size() - 16, 16, "relacionado com:") == 0;
  }));

  // The stream takes the event of the given note only, appended.
  std::string stream = "x";
  a.danfe->ImprimirEVENTOPDF(stream, &n.NFe());
  EXPECT_EQ(stream.rfind("x%PDF-", 0), 0u);
  EXPECT_EQ(stream.find("%PDF-", 3), std::string::npos);

  // Printed without a preview, the job keeps the form's own title; the key
  // titles only the preview.
  const std::string job = (dir / "evento-impresso.pdf").string();
  a.danfe->MostraPreview = false;
  TDFeReportFortes::ArquivoImpressao = job;
  a.danfe->ImprimirEVENTO(&n.NFe());
  TDFeReportFortes::ArquivoImpressao.clear();
  const std::string titulo = rt::InfoField(rt::PdfInfo(job), "Title");
  EXPECT_EQ(titulo.find(chave), std::string::npos) << titulo;
  EXPECT_EQ(titulo.rfind("Danfe Retrato", 0), 0u) << titulo;
}

TEST(Evento, SemNotaAIdentificacaoVemDaChave) {
  Ambiente a;
  nfe::TEventoNFe eventos;
  ASSERT_TRUE(eventos.LerXMLFromString(ProcEvento(kChaveTeste, "210200", 1, "<descEvento>Confirmacao da Operacao</descEvento>", 0, "")));
  auto& ev = eventos.Evento.Items(0);
  TfrlDANFeEventoRLRetrato f(*a.danfe, ev, nullptr);
  report::Document doc = f.Gerar();
  const auto& D = f.Prepared();
  EXPECT_EQ(D.modelo, "55");
  EXPECT_EQ(D.serie, "001");
  EXPECT_EQ(D.numero, "000.000.123");
  EXPECT_EQ(D.mesAno, "03/26");
  EXPECT_EQ(D.status, "");
  EXPECT_EQ(D.registro, "");
  auto t = TextosDaPagina(doc.pages.at(0));
  EXPECT_FALSE(Contem(t, "EMITENTE"));
  EXPECT_TRUE(Contem(t, "JUSTIFICATIVA"));  // a confirmation shows an empty justification box
  EXPECT_FALSE(Contem(t, "CONDIÇÕES DE USO"));
}

// The watermark sits across the middle of the page; down the page it follows
// the band of the event's text: halfway to the recipient band's bottom for
// a justified event, the page's middle when that band is not printed.
TEST(Evento, MarcaDaguaSegueABandaDoTextoDoEvento) {
  QImage img(60, 40, QImage::Format_RGB32);
  img.fill(Qt::gray);
  const fs::path marca = Temp("evento-marca") / "marca.png";
  ASSERT_TRUE(img.save(QString::fromStdString(marca.string())));
  const auto naNota = [](report::Page& p) -> double {
    const report::TextOp* t = Texto(p, "DESTINATÁRIO / REMETENTE");
    return t ? t->rect.y / px96(1) - 2 : -1;  // the heading sits 2 below the band's top
  };
  struct Caso {
    const char* nome;
    std::string tipo, det;
    bool comNota, naBandaDoDestinatario;
  } casos[] = {
      {"cancelamento", "110111", kCancelamento, true, true},
      {"confirmacao", "210200", "<descEvento>Confirmacao da Operacao</descEvento>", true, true},
      {"confirmacao sem nota", "210200", "<descEvento>Confirmacao da Operacao</descEvento>", false, false},
      {"comprovante de entrega", "110130",
       "<descEvento>Comprovante de Entrega da NF-e</descEvento><dhEntrega>2026-03-12T09:00:00-03:00</dhEntrega>"
       "<nDoc>123</nDoc><xNome>Fulano</xNome>",
       true, false},
  };
  for (const auto& c : casos) {
    Ambiente a;
    a.danfe->MarcadAgua = marca.string();
    nfe::TNFe nota = NotaSolta();
    nfe::TEventoNFe eventos;
    ASSERT_TRUE(eventos.LerXMLFromString(ProcEvento(kChaveTeste, c.tipo, 1, c.det))) << c.nome;
    TfrlDANFeEventoRLRetrato f(*a.danfe, eventos.Evento.Items(0), c.comNota ? &nota : nullptr);
    report::Page p = f.Gerar().pages.at(0);
    const report::ImageOp* img = nullptr;
    for (const auto& op : p.ops)
      if (auto* i = std::get_if<report::ImageOp>(&op)) img = i;
    ASSERT_TRUE(img) << c.nome;
    EXPECT_NEAR(img->rect.w / px96(1), 353, 0.01) << c.nome;
    EXPECT_NEAR(img->rect.x / px96(1), std::floor(p.width / px96(1)) / 2 - 353 / 2 + 0.0, 0.51) << c.nome;
    double esperado = std::floor(std::floor(p.height / px96(1)) / 2) - 122;
    if (c.naBandaDoDestinatario) {
      const double topo = naNota(p);
      ASSERT_GE(topo, 0) << c.nome;
      esperado = std::floor((std::round(topo) + 127) / 2) - 122;
    }
    EXPECT_NEAR(img->rect.y / px96(1), esperado, 0.51) << c.nome;
  }
}

// A failed delivery prints its reason in the justification box and neither
// conditions nor correction.
TEST(Evento, InsucessoNaEntregaSoComAJustificativa) {
  Ambiente a;
  nfe::TEventoNFe eventos;
  ASSERT_TRUE(eventos.LerXMLFromString(ProcEvento(
      kChaveTeste, "110192", 1,
      "<descEvento>Insucesso na Entrega da NF-e</descEvento><dhTentativaEntrega>2026-03-12T09:00:00-03:00"
      "</dhTentativaEntrega><tpMotivo>4</tpMotivo><xJustMotivo>Portao fechado e sem resposta</xJustMotivo>")));
  TfrlDANFeEventoRLRetrato f(*a.danfe, eventos.Evento.Items(0), nullptr);
  auto t = TextosDaPagina(f.Gerar().pages.at(0));
  EXPECT_TRUE(Contem(t, "JUSTIFICATIVA"));
  EXPECT_TRUE(Contem(t, "Portao fechado e sem resposta"));
  EXPECT_FALSE(Contem(t, "CONDIÇÕES DE USO"));
  EXPECT_FALSE(Contem(t, "CORREÇÃO"));
}

// The layout hides the correction band (and, for an EPEC, its heading) by
// event type, but filling the print shows both again for every event but a
// delivery failure or a settlement: a cancellation ends with the empty
// correction box, an EPEC also with the "CORREÇÃO" heading.
TEST(Evento, BandaDaCorrecaoVoltaAoPreencher) {
  const std::string epec =
      "<descEvento>EPEC</descEvento><cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor><verAplic>X</verAplic>"
      "<dhEmi>2026-03-12T09:00:00-03:00</dhEmi><tpNF>1</tpNF><IE>123456789012</IE><dest><UF>SP</UF>"
      "<CNPJ>11222333000181</CNPJ><vNF>100.00</vNF><vICMS>18.00</vICMS><vST>0.00</vST></dest>";
  const std::string insucesso =
      "<descEvento>Insucesso na Entrega da NF-e</descEvento><dhTentativaEntrega>2026-03-12T09:00:00-03:00"
      "</dhTentativaEntrega><tpMotivo>4</tpMotivo><xJustMotivo>Portao fechado</xJustMotivo>";
  struct Caso {
    const char* nome;
    std::string tipo, det;
    bool justificativa, descricao, tituloCorrecao, caixaCorrecao;
  } casos[] = {
      {"cancelamento", "110111", kCancelamento, true, false, false, true},
      {"confirmacao", "210200", "<descEvento>Confirmacao da Operacao</descEvento>", true, false, false, true},
      {"epec", "110140", epec, false, true, true, true},
      {"insucesso", "110192", insucesso, true, false, false, false},
  };
  for (const auto& c : casos) {
    Ambiente a;
    nfe::TEventoNFe eventos;
    ASSERT_TRUE(eventos.LerXMLFromString(ProcEvento(kChaveTeste, c.tipo, 1, c.det))) << c.nome;
    TfrlDANFeEventoRLRetrato f(*a.danfe, eventos.Evento.Items(0), nullptr);
    report::Page p = f.Gerar().pages.at(0);
    auto t = TextosDaPagina(p);
    EXPECT_EQ(Contem(t, "JUSTIFICATIVA"), c.justificativa) << c.nome;
    EXPECT_EQ(Contem(t, "Valor do ICMS ST: "), c.descricao) << c.nome;
    EXPECT_EQ(Contem(t, "CORREÇÃO"), c.tituloCorrecao) << c.nome;
    bool caixa = false;  // the correction box is the one rounded box of the print
    for (const auto& op : p.ops)
      if (auto* r = std::get_if<report::RectOp>(&op)) caixa = caixa || r->radius > 0;
    EXPECT_EQ(caixa, c.caixaCorrecao) << c.nome;
  }
}

TEST(Evento, CorrecaoLongaContinuaNaPaginaSeguinte) {
  Ambiente a;
  std::string longo;
  for (int i = 0; i < 220; ++i) longo += "Correcao da linha " + std::to_string(i) + " do documento. ";
  longo += "FIM DA CORRECAO";
  nfe::TEventoNFe eventos;
  ASSERT_TRUE(eventos.LerXMLFromString(ProcEvento(kChaveTeste, "110110", 2, CCe("Curta demais"))));
  eventos.Evento.Items(0).InfEvento.detEvento.xCorrecao = longo;  // past what one page holds
  TfrlDANFeEventoRLRetrato f(*a.danfe, eventos.Evento.Items(0), nullptr);
  report::Document doc = f.Gerar();
  ASSERT_GE(doc.pages.size(), 2u);
  EXPECT_FALSE(Contem(TextosDaPagina(doc.pages[0]), "FIM DA CORRECAO"));
  EXPECT_TRUE(Contem(TextosDaPagina(doc.pages.back()), "FIM DA CORRECAO"));
}

class InutilizacaoPDF : public test::EventosRegistrados {};

// The component that voided numbers 10 to 15 prints the voiding with its
// DANFE beside the processed voiding it filed.
TEST_F(InutilizacaoPDF, FaixaAmbienteStatusERodape) {
  Ambiente a;
  const std::string id = "35261122233300018155001000000010000000015";
  const fs::path dir = rt::TestOutput("danfe-events");
  const fs::path proc = Inutilizar("Falha no sistema|numeracao pulada", 10, 15);
  EXPECT_EQ(proc, dir / (id + "-procInutNFe.xml"));
  a.danfe->SetFiscNFe(nfe_.get());
  a.danfe->SetPathPDF(dir.string());
  a.danfe->Sistema.clear();
  a.danfe->Usuario = "maria";
  nfe_->ImprimirInutilizacaoPDF();
  const std::string pdf = (dir / (id + "-procInutNFe.pdf")).string();
  EXPECT_EQ(a.danfe->ArquivoPDF(), pdf);
  std::string texto = rt::PdfText(pdf);
  for (const std::string& s :
       {std::string("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"), std::string("10 a 15"),
        std::string("HOMOLOGAÇÃO - SEM VALOR FISCAL"), std::string("102 - Inutilizacao de numero homologado"),
        Valor(proc, "nProt") + " " + DataHoraDoRegistro(proc, "dhRecbto"), std::string("DATA E HORA DA IMPRESSÃO:")})
    EXPECT_NE(texto.find(s), std::string::npos) << s;
  // The break mark of the text becomes a line end.
  EXPECT_NE(texto.find("Falha no sistema\n numeracao pulada"), std::string::npos);
  EXPECT_EQ(texto.find("EMITENTE"), std::string::npos);
  EXPECT_EQ(rt::InfoField(rt::PdfInfo(pdf), "Title"), "Inutilização");
  TfrmNFeDAInutRLRetrato f(*a.danfe, nfe_->InutNFe(), nullptr);
  f.Gerar();
  EXPECT_EQ(f.Prepared().sistema, "maria");

  // With a note the PDF names it, whatever the number format setting says.
  auto& n = test::NovaNota(a, "normal");
  a.danfe->FormatarNumeroDocumento = false;
  std::string stream;
  a.danfe->ImprimirINUTILIZACAOPDF(stream, &n.NFe());
  fs::path arq = Temp("inut") / "inut.pdf";
  std::ofstream(arq, std::ios::binary) << stream;
  EXPECT_EQ(rt::InfoField(rt::PdfInfo(arq.string()), "Title"), "Inutilização - Nota fiscal nº 000.000.123");
}


// The boxes that keep their design heights whatever the row height, and the
// landscape's tax box one unit over its two rows: pickup 112 / 66, ISSQN 52 / 29,
// the landscape taxes 2H + 2; rows taller than the design make the band taller.
TEST(Leiautes, AlturasDeDesenhoDasBandasFixas) {
  struct Caso {
    bool paisagem;
    int linha;  // AltLinhaComun
    const char* banda;
    double altura;
  } casos[] = {
      {false, 30, "rlbRetirada", 112}, {false, 30, "rlbISSQN", 52},       {false, 40, "rlbRetirada", 13 + 3 * 40 + 4},
      {true, 30, "rlbQuandoRetirada", 66}, {true, 30, "rlbISSQN", 29},     {true, 30, "rlbImposto", 62},
      {true, 40, "rlbQuandoRetirada", 2 * 40 + 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.banda) + (c.paisagem ? " paisagem " : " retrato ") + std::to_string(c.linha));
    Ambiente a;
    a.danfe->AltLinhaComun = c.linha;
    a.danfe->ExibeDadosISSQN = true;
    nfe::TNFe n = NotaSolta();
    n.Retirada.xLgr = "Rua da Coleta";
    std::unique_ptr<TfrlDANFeRL> f;
    if (c.paisagem) f = std::make_unique<TfrlDANFeRLPaisagem>(*a.danfe, n, true);
    else f = std::make_unique<TfrlDANFeRLRetrato>(*a.danfe, n, true);
    f->Gerar();
    EXPECT_NEAR(AlturaDaBanda(f->Report(), c.banda), c.altura, 1e-9);
  }
}

// The landscape's item headings by width: with the discount shown the unit
// value (62 wide) takes one heading and the total (43) two; with it hidden the
// thirds W = (349 - 124 - 12) div 3 = 71 put the unit value's divider at
// 124 + W + 2 and the total's at 124 + 2W + 6, both on one heading.
TEST(Paisagem, CabecalhosDosValoresPelasLarguras) {
  struct Caso {
    TImprimeDescAcrescItem desconto;
    bool totalEmUmaLinha;
    double unitario, total;  // the dividers, from the right half's left
  } casos[] = {{idaiSempre, false, 180, 244}, {idaiNunca, true, 197, 272}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.totalEmUmaLinha);
    Ambiente a;
    a.danfe->ImprimeDescAcrescItem = c.desconto;
    nfe::TNFe n = NotaSolta();
    TfrlDANFeRLPaisagem f(*a.danfe, n, true);
    const report::Page p = f.Gerar().pages.at(0);
    auto textos = TextosDaPagina(p);
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "VALOR UNITÁRIO"), 1);
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "UNITÁRIO"), 0);
    EXPECT_EQ(std::count(textos.begin(), textos.end(), "VALOR TOTAL"), c.totalEmUmaLinha ? 1 : 0);
    // The right half starts at the NCM's line: the last line left of its heading.
    const auto* ncm = Texto(p, "NCM / SH");
    ASSERT_TRUE(ncm);
    if (!c.totalEmUmaLinha) {
      // The two-line total's lower line 10 below the heading panel's top (the NCM's one line at 3).
      const auto* total = Texto(p, "TOTAL");
      ASSERT_TRUE(total);
      EXPECT_NEAR(total->rect.y - ncm->rect.y, px96(7), 1e-6);
    }
    double meio = 0;
    auto linhas = [&p](double x) {
      int k = 0;
      for (const auto& op : p.ops)
        if (auto* l = std::get_if<report::LineOp>(&op))
          if (std::abs(l->x1 - x) < 1e-6 && std::abs(l->x2 - x) < 1e-6) ++k;
      return k;
    };
    for (const auto& op : p.ops)
      if (auto* l = std::get_if<report::LineOp>(&op))
        if (std::abs(l->x1 - l->x2) < 1e-6 && l->x1 <= ncm->rect.x) meio = std::max(meio, l->x1);
    // Heading and row dividers.
    EXPECT_GE(linhas(meio + px96(c.unitario)), 2);
    EXPECT_GE(linhas(meio + px96(c.total)), 2);
  }
}

// The font settings reach the boxes as set: the issuer's name at
// TamanhoFonteRazaoSocial on both layouts, the landscape's values one size
// over TamanhoFonteDemaisCampos, and Courier New also reaches the
// complementary information.
TEST(Leiautes, TamanhosDasFontesDosAjustes) {
  for (bool paisagem : {false, true}) {
    SCOPED_TRACE(paisagem);
    Ambiente a;
    a.danfe->Fonte().TamanhoFonteRazaoSocial = 9;
    a.danfe->Fonte().TamanhoFonteDemaisCampos = 7;
    a.danfe->Fonte().Nome = nfCourierNew;
    nfe::TNFe n = NotaSolta();
    n.Emit.xFant.clear();
    n.InfAdic.infCpl = "Pedido 4471 entregue no balcao";
    std::unique_ptr<TfrlDANFeRL> f;
    if (paisagem) f = std::make_unique<TfrlDANFeRLPaisagem>(*a.danfe, n, true);
    else f = std::make_unique<TfrlDANFeRLRetrato>(*a.danfe, n, true);
    const report::Page p = f->Gerar().pages.at(0);
    const auto* nome = Texto(p, n.Emit.xNome);
    ASSERT_TRUE(nome);
    EXPECT_DOUBLE_EQ(nome->font.points, 9);
    const auto* valor = Texto(p, "Cliente & Filhos Ltda");
    ASSERT_TRUE(valor);
    EXPECT_DOUBLE_EQ(valor->font.points, paisagem ? 8 : 6);  // the portrait's Courier values one size smaller
    const report::TextOp* inf = TextoQueContem(p, "Pedido 4471");
    ASSERT_TRUE(inf);
    EXPECT_EQ(inf->font.family, "Courier New");
  }
}

// The portrait DANFE box prints at the design's character heights: the number
// as large as "DANFE" and larger than the series and the sheet counter.
TEST(Retrato, QuadroDanfeNosTamanhosDoDesenho) {
  Ambiente a;
  a.danfe->Fonte().Nome = nfArial;
  nfe::TNFe n = NotaSolta();
  n.Ide.serie = 1;
  n.Ide.tpNF = dfe::tnSaida;
  const report::Page p = TfrlDANFeRLRetrato(*a.danfe, n, true).Gerar().pages.at(0);
  // A text inside the DANFE box (261 to 357): the whole text, or its start when it ends in a blank.
  auto noQuadro = [&](const std::string& texto) -> const report::TextOp* {
    const double x0 = a.danfe->MargemEsquerda() + px96(261), x1 = a.danfe->MargemEsquerda() + px96(357);
    const bool inicio = texto.back() == ' ';
    for (const auto& op : p.ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!t->lines.empty() && (inicio ? t->lines[0].rfind(texto, 0) == 0 : t->lines[0] == texto) &&
            t->rect.x >= x0 - 1e-6 &&
            t->rect.x + t->rect.w <= x1 + 1e-6)
          return t;
    return nullptr;
  };
  struct Caso {
    const char* texto;
    double altura;  // character height of the design
    bool negrito;
  } casos[] = {{"DANFE", 13, true}, {"Nº ", 13, true}, {"SÉRIE 001", 9, false}, {"fl. 1/1", 9, false},
               {"1", 11, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto* t = noQuadro(c.texto);
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->font.points, c.altura * 0.75);
    EXPECT_EQ(t->font.bold, c.negrito);
    EXPECT_LE(report::TextEngine::Width(t->lines[0], t->font), t->rect.w);  // within the box
  }
}

// Every text of the portrait's stub, header and banners prints at three
// quarters of the design's character height, in points.
TEST(Retrato, TextosDoCabecalhoNasAlturasDoDesenho) {
  enum Nota { Autorizada, Cancelada, Contingencia, CanhotoComBarras };
  auto pagina = [](Nota v) {
    Ambiente a;
    a.danfe->Fonte().Nome = nfArial;
    a.danfe->ExibeResumoCanhoto = true;
    a.danfe->Cancelada = v == Cancelada;
    if (v == CanhotoComBarras) a.danfe->PosCanhotoLayout = prlBarra;
    nfe::TNFe n = NotaSolta();
    n.Ide.tpNF = dfe::tnSaida;
    if (v == Contingencia) {
      n.Ide.tpEmis = dfe::teSVCAN;
      n.Ide.dhCont = dfe::EncodeDateTime(2026, 3, 12, 9, 0, 0);
      n.Ide.xJust = "Falha de comunicacao com a autorizadora";
    }
    return TfrlDANFeRLRetrato(*a.danfe, n, true).Gerar().pages.at(0);
  };
  struct Caso {
    Nota nota;
    const char* texto;  // the text, or its start when it ends in a blank
    report::Rgb cor;
    double altura;      // character height of the design
    bool negrito;
  } casos[] = {
      {Autorizada, "RECEBEMOS DE ", report::kBlack, 7, false},
      {Autorizada, "EMISSÃO: ", report::kBlack, 8, false},
      {Autorizada, "DATA DE RECEBIMENTO", report::kBlack, 7, false},
      {Autorizada, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", report::kBlack, 7, false},
      {Autorizada, "NF-e", report::kBlack, 15, false},
      {Autorizada, "IDENTIFICAÇAO DO EMITENTE", report::kBlack, 7, false},
      {Autorizada, "DOCUMENTO AUXILIAR", report::kBlack, 7, true},
      {Autorizada, "DA NOTA FISCAL", report::kBlack, 7, true},
      {Autorizada, "ELETRÔNICA", report::kBlack, 7, true},
      {Autorizada, "0 - ENTRADA", report::kBlack, 8, false},
      {Autorizada, "1 - SAÍDA", report::kBlack, 8, false},
      {Autorizada, "CHAVE DE ACESSO", report::kBlack, 7, false},
      {Autorizada, "Consulta de autenticidade no portal nacional da NF-e", report::kBlack, 9, false},
      {Autorizada, "ou no site da Sefaz Autorizadora", report::kBlack, 9, false},
      {Autorizada, "NATUREZA DE OPERAÇÃO", report::kBlack, 7, false},
      {Autorizada, "DESTINATÁRIO / REMETENTE", report::kBlack, 8, true},
      {Autorizada, "DADOS DO PRODUTO / SERVIÇOS", report::kBlack, 8, true},
      {Cancelada, "NF-e CANCELADA", 0xFF0000, 19, true},
      {Cancelada, "NF-e CANCELADA", report::kWhite, 16, true},
      {Contingencia, "DANFE em Contingência - Impresso em decorrência de problemas técnicos", report::kWhite, 16, true},
      {Contingencia, "Data / Hora da entrada em contingência: ", report::kBlack, 8, false},
      {CanhotoComBarras, "RECEBEMOS DE ", report::kBlack, 7, false},
      {CanhotoComBarras, "EMISSÃO: ", report::kBlack, 8, false},
  };
  std::map<Nota, report::Page> paginas;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.nota) + " " + c.texto);
    if (!paginas.count(c.nota)) paginas.emplace(c.nota, pagina(c.nota));
    const std::string texto = c.texto;
    const bool inicio = texto.back() == ' ';
    const report::TextOp* achado = nullptr;
    for (const auto& op : paginas.at(c.nota).ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!achado && !t->lines.empty() && t->color == c.cor &&
            (inicio ? t->lines[0].rfind(texto, 0) == 0 : t->lines[0] == texto))
          achado = t;
    ASSERT_TRUE(achado);
    EXPECT_EQ(achado->font.family, "Arial");
    EXPECT_DOUBLE_EQ(achado->font.points, c.altura * 0.75);
    EXPECT_EQ(achado->font.bold, c.negrito);
  }
}

// The cancelled and the contingency banners print white on the form's grey.
TEST(Retrato, FaixasBrancasSobreOCinzaDoFormulario) {
  for (bool cancelada : {true, false}) {
    SCOPED_TRACE(cancelada);
    Ambiente a;
    a.danfe->Cancelada = cancelada;
    nfe::TNFe n = NotaSolta();
    if (!cancelada) n.Ide.tpEmis = dfe::teSVCAN;
    const report::Page p = TfrlDANFeRLRetrato(*a.danfe, n, true).Gerar().pages.at(0);
    const std::string faixa = cancelada ? "NF-e CANCELADA" : "DANFE em Contingência";
    const report::TextOp* texto = nullptr;
    for (const auto& op : p.ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!t->lines.empty() && t->lines[0].rfind(faixa, 0) == 0 && t->color == report::kWhite) texto = t;
    ASSERT_TRUE(texto);
    const report::RectOp* fundo = nullptr;
    for (const auto& op : p.ops)
      if (auto* r = std::get_if<report::RectOp>(&op))
        if (r->filled && std::abs(r->rect.x - texto->rect.x) < 1e-6 && std::abs(r->rect.y - texto->rect.y) < 1e-6 &&
            std::abs(r->rect.w - texto->rect.w) < 1e-6)
          fundo = r;
    ASSERT_TRUE(fundo);
    EXPECT_EQ(fundo->fill, 0xDDDDDDu);
  }
}

// The banners print on every page the form prints, with items or without:
// a continuation box that goes to a page of its own carries them too, an
// NF-e without items prints them under the transport band (no items
// heading), and first-page bands that leave page 1 no room for them put them
// under the issuer band on page 1.
TEST(Retrato, FaixasEmTodasAsPaginas) {
  struct Caso {
    bool cancelada;  // else contingency
    bool itens, informacaoLonga, transbordam;
    size_t paginas;
  } casos[] = {{true, true, true, false, 2},  {false, true, true, false, 2}, {true, false, false, false, 1},
               {true, false, true, false, 2}, {true, true, false, true, 2},  {false, true, false, true, 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.cancelada) + "/itens " + std::to_string(c.itens) + "/longa " +
                 std::to_string(c.informacaoLonga) + "/transbordam " + std::to_string(c.transbordam));
    Ambiente a;
    a.danfe->Cancelada = c.cancelada;
    a.danfe->ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;
    nfe::TNFe n = NotaSolta();
    if (!c.cancelada) n.Ide.tpEmis = dfe::teSVCAN;
    if (!c.itens) n.Det.Clear();
    if (c.informacaoLonga) {
      std::string texto;
      for (int i = 1; i <= 80; ++i) texto += "Observacao numero " + std::to_string(i) + " da nota fiscal. ";
      n.InfAdic.infCpl = texto;
    }
    if (c.transbordam) {
      n.Retirada.xLgr = "Rua da Coleta";
      n.Entrega.xLgr = "Rua da Entrega";
      Duplicatas(n, 60);
    }
    const report::Document doc = TfrlDANFeRLRetrato(*a.danfe, n, true).Gerar();
    ASSERT_EQ(doc.pages.size(), c.paginas);
    const std::string faixa = c.cancelada ? "NF-e CANCELADA" : "DANFE em Contingência";
    for (size_t pg = 0; pg < doc.pages.size(); ++pg) {
      SCOPED_TRACE("página " + std::to_string(pg + 1));
      const report::Page& p = doc.pages[pg];
      std::vector<const report::TextOp*> faixas;
      for (const auto& op : p.ops)
        if (auto* t = std::get_if<report::TextOp>(&op))
          if (!t->lines.empty() && t->lines[0].rfind(faixa, 0) == 0 && t->color == report::kWhite) faixas.push_back(t);
      ASSERT_EQ(faixas.size(), 1u);
      bool fundo = false;
      for (const auto& op : p.ops)
        if (auto* r = std::get_if<report::RectOp>(&op))
          fundo |= r->filled && r->fill == 0xDDDDDDu && std::abs(r->rect.y - faixas[0]->rect.y) < 1e-6;
      EXPECT_TRUE(fundo);
      // Under the issuer band (its nature-of-operation row), above the items heading.
      const auto* natureza = Texto(p, "NATUREZA DE OPERAÇÃO");
      ASSERT_TRUE(natureza);
      EXPECT_GT(faixas[0]->rect.y, natureza->rect.y);
      const auto* cabecalho = TextoQueContem(p, "DADOS DO PRODUTO / SERVIÇOS");
      if (!c.transbordam) EXPECT_EQ(cabecalho != nullptr, c.itens && pg == 0);
      if (cabecalho) EXPECT_GT(cabecalho->rect.y, faixas[0]->rect.y);
      if (pg == 0) {
        // After the transport band, or right under the issuer band when the
        // first-page bands fill the page.
        const auto* depois =
            Texto(p, c.transbordam ? "DESTINATÁRIO / REMETENTE" : "TRANSPORTADOR / VOLUMES TRANSPORTADOS");
        ASSERT_TRUE(depois);
        if (c.transbordam)
          EXPECT_LT(faixas[0]->rect.y, depois->rect.y);
        else
          EXPECT_GT(faixas[0]->rect.y, depois->rect.y);
      }
    }
    if (c.informacaoLonga) EXPECT_TRUE(TextoQueContem(doc.pages[1], "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
    if (c.transbordam) {
      // The first-page bands run on to page 2, and the items follow them there.
      EXPECT_FALSE(Texto(doc.pages[0], "TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
      EXPECT_TRUE(Texto(doc.pages[1], "TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
      EXPECT_TRUE(TextoQueContem(doc.pages[1], "DADOS DO PRODUTO / SERVIÇOS"));
    }
  }
}

// The issuer's address: bold in the portrait whatever Negrito (only its size
// is set), regular in the landscape unless Negrito.
// Portrait: the issuer's address keeps its design's left alignment in every
// placement but a fixed logo size with the logo on top, which centres it.
TEST(Retrato, AlinhamentoDoEnderecoDoEmitente) {
  QImage img(60, 60, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  const fs::path arquivo = Temp("retrato-alinhamento-endereco") / "logo.png";
  ASSERT_TRUE(img.save(QString::fromStdString(arquivo.string())));
  struct Caso {
    const char* nome;
    bool logo, emCima;
    int largura;  // a fixed logo size (0: the design's box)
    report::Align esperado;
  } casos[] = {{"sem logo", false, false, 0, report::Align::Left},
               {"logo ao lado", true, false, 0, report::Align::Left},
               {"logo em cima", true, true, 0, report::Align::Left},
               {"tamanho fixo ao lado", true, false, 60, report::Align::Left},
               {"tamanho fixo em cima", true, true, 60, report::Align::Center}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Ambiente a;
    if (c.logo) a.danfe->Logo = arquivo.string();
    a.danfe->LogoemCima = c.emCima;
    a.danfe->TamanhoLogoWidth = c.largura;
    a.danfe->TamanhoLogoHeight = c.largura / 2;
    nfe::TNFe n = NotaSolta();
    const report::Page p = TfrlDANFeRLRetrato(*a.danfe, n, true).Gerar().pages.at(0);
    const auto* endereco = Texto(p, "Rua das Flores");
    ASSERT_TRUE(endereco);
    EXPECT_EQ(endereco->align, c.esperado);
  }
}

TEST(Leiautes, EstiloDoEnderecoDoEmitente) {
  struct Caso {
    bool paisagem;
    int logoLargura;  // a fixed logo size (portrait)
    bool negrito;
    bool esperado;
  } casos[] = {{false, 0, false, true}, {false, 60, false, true}, {false, 0, true, true},
               {true, 0, false, false}, {true, 0, true, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.paisagem) + "/" + std::to_string(c.logoLargura) + "/" + std::to_string(c.negrito));
    Ambiente a;
    a.danfe->Fonte().Negrito = c.negrito;
    a.danfe->Fonte().TamanhoFonteEndereco = 8;
    a.danfe->TamanhoLogoWidth = c.logoLargura;
    a.danfe->TamanhoLogoHeight = c.logoLargura / 2;
    nfe::TNFe n = NotaSolta();
    std::unique_ptr<TfrlDANFeRL> f;
    if (c.paisagem) f = std::make_unique<TfrlDANFeRLPaisagem>(*a.danfe, n, true);
    else f = std::make_unique<TfrlDANFeRLRetrato>(*a.danfe, n, true);
    const report::Page p = f->Gerar().pages.at(0);
    const auto* endereco = Texto(p, "Rua das Flores");
    ASSERT_TRUE(endereco);
    EXPECT_EQ(endereco->font.bold, c.esperado);
    EXPECT_DOUBLE_EQ(endereco->font.points, 8);
  }
}

// Landscape: an issuer name that takes more than its 26 units pushes the
// address down instead of printing over it (a name memo that grows with its
// text would otherwise overlap the address placed at 38).
TEST(Paisagem, NomeLongoDoEmitenteNaoCobreOEndereco) {
  Ambiente a;
  a.danfe->Fonte().TamanhoFonteRazaoSocial = 14;
  nfe::TNFe n = NotaSolta();
  n.Emit.xFant.clear();
  n.Emit.xNome = "Comercio Atacadista de Pecas e Ferragens Exemplo do Brasil Ltda";
  const report::Page p = TfrlDANFeRLPaisagem(*a.danfe, n, true).Gerar().pages.at(0);
  const auto* nome = Texto(p, "Comercio Atacadista");
  const auto* endereco = Texto(p, "Rua das Flores");
  ASSERT_TRUE(nome && endereco);
  ASSERT_GT(nome->lines.size() * nome->lineHeight, px96(26));  // the name outgrows its design height
  EXPECT_GE(endereco->rect.y, nome->rect.y + nome->lines.size() * nome->lineHeight - 1e-6);
  // A name that fits leaves the address at 38, right under the name memo.
  nfe::TNFe curta = NotaSolta();
  curta.Emit.xFant.clear();
  a.danfe->Fonte().TamanhoFonteRazaoSocial = 8;
  const report::Page q = TfrlDANFeRLPaisagem(*a.danfe, curta, true).Gerar().pages.at(0);
  const auto* nomeCurto = Texto(q, curta.Emit.xNome);
  const auto* endCurto = Texto(q, "Rua das Flores");
  ASSERT_TRUE(nomeCurto && endCurto);
  EXPECT_NEAR(endCurto->rect.y - nomeCurto->rect.y, px96(38 - 12), 1e-6);
}

// Portrait, default issuer box: the address sits right under the name memo
// (50) while the name fits its 32 units; a name that outgrows them pushes the
// address (and the logo beside it) below its last line; a name or an address
// taller than the box is cut at the box's bottom instead of printing over the
// nature-of-operation row.
TEST(Retrato, NomeEEnderecoDoEmitenteDentroDoQuadro) {
  QImage img(60, 60, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  const fs::path arquivo = Temp("retrato-logo-emitente") / "logo.png";
  ASSERT_TRUE(img.save(QString::fromStdString(arquivo.string())));
  const std::string longo = "Comercio Atacadista de Pecas e Ferragens Exemplo do Brasil Ltda";
  struct Caso {
    int tamanhoNome, tamanhoEndereco;
    bool nomeLongo, enderecoLongo, logo;
    bool enderecoNoDesenho;  // address at the design's 50 (and the logo at 48)
    bool emailImpresso;      // the last line (e-mail) printed, below the memo's design height of 52
    bool nomeMuitoLongo;     // a name that alone passes the box's bottom
    bool emCima;             // LogoemCima: name memo (8,58) 255 x 28, address at 80
  } casos[] = {{8, 7, false, false, false, true, false, false, false},
               {12, 7, true, false, false, false, false, false, false},
               // two lines that fit the 32 units, their leading past 48: the logo stays at 48
               {10, 7, true, false, true, true, false, false, false},
               {12, 10, true, true, false, false, false, false, false},
               {8, 12, false, true, false, true, false, false, false},
               {8, 7, false, true, false, true, true, false, false},
               {8, 7, false, false, true, true, false, false, false},
               {12, 7, true, false, true, false, false, false, false},
               {16, 7, true, false, true, false, false, true, false},
               {16, 7, true, false, false, false, false, true, false},
               // logo on top: a two-line name that fits its 28 units overlaps the address at 80
               {8, 7, true, false, false, true, false, false, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.tamanhoNome) + "/" + std::to_string(c.tamanhoEndereco) + "/logo " +
                 std::to_string(c.logo) + "/muito longo " + std::to_string(c.nomeMuitoLongo));
    Ambiente a;
    a.danfe->Fonte().TamanhoFonteRazaoSocial = c.tamanhoNome;
    a.danfe->Fonte().TamanhoFonteEndereco = c.tamanhoEndereco;
    a.danfe->LogoemCima = c.emCima;
    if (c.logo) a.danfe->Logo = arquivo.string();
    if (c.enderecoLongo) {
      a.danfe->Site = "www.exemplo-do-brasil-pecas-e-ferragens.com.br";
      a.danfe->Email = "vendas@exemplo.com.br";
    }
    nfe::TNFe n = NotaSolta();
    n.Emit.xFant.clear();
    if (c.nomeLongo) n.Emit.xNome = longo;
    if (c.emCima) n.Emit.xNome = longo + " Filial Centro";
    if (c.nomeMuitoLongo) n.Emit.xNome = longo + " " + longo + " " + longo;
    if (c.enderecoLongo) n.Emit.EnderEmit.xCpl = "Bloco B Sala 1204 Edificio Centro Empresarial";
    const report::Page p = TfrlDANFeRLRetrato(*a.danfe, n, true).Gerar().pages.at(0);
    const auto* nome = Texto(p, n.Emit.xNome.substr(0, 12));
    ASSERT_TRUE(nome);
    const double topoQuadro = nome->rect.y - px96(c.emCima ? 58 : 18);
    const double fundoQuadro = topoQuadro + px96(117);
    const double fimNome = nome->rect.y + nome->lines.size() * nome->lineHeight;
    EXPECT_LE(fimNome, fundoQuadro + 1e-6);
    // The logo-on-top row's premise: two lines past the address's 80, within the memo's 28.
    if (c.emCima) {
      EXPECT_EQ(nome->lines.size(), 2u);
      EXPECT_GT(fimNome - topoQuadro, px96(80));
      EXPECT_LE(fimNome - topoQuadro, px96(58 + 28) + 1e-6);
    }
    // The 10-point row's premise: two lines ending between 48 and the memo's 50.
    if (c.tamanhoNome == 10) {
      EXPECT_EQ(nome->lines.size(), 2u);
      EXPECT_GT(fimNome - topoQuadro, px96(48));
      EXPECT_LE(fimNome - topoQuadro, px96(50) + 1e-6);
    }
    const report::ImageOp* logo = nullptr;
    for (const auto& op : p.ops)
      if (auto* i = std::get_if<report::ImageOp>(&op))
        if (i->image && i->image->width() == 60) logo = i;
    if (!c.logo) EXPECT_FALSE(logo);
    else if (!c.nomeMuitoLongo) ASSERT_TRUE(logo);
    if (logo) {
      // The name memo overlaps the logo by design; a name that outgrows it
      // pushes the logo below its last line.
      if (!c.enderecoNoDesenho) EXPECT_GE(logo->rect.y, fimNome - 1e-6);
      EXPECT_LE(logo->rect.y + logo->rect.h, fundoQuadro + 1e-6);
      if (c.enderecoNoDesenho) EXPECT_NEAR(logo->rect.y - topoQuadro, px96(48), 1e-6);
    }
    if (c.nomeMuitoLongo) {
      // The name fills the box to its bottom: nothing of the address is left.
      EXPECT_GT(fimNome, fundoQuadro - nome->lineHeight - 1e-6);
      EXPECT_FALSE(Texto(p, "Rua das Flores"));
      continue;
    }
    const auto* endereco = Texto(p, "Rua das Flores");
    ASSERT_TRUE(endereco);
    if (c.enderecoNoDesenho) {
      EXPECT_NEAR(endereco->rect.y - topoQuadro, px96(c.emCima ? 80 : 50), 1e-6);
    } else {
      ASSERT_GT(nome->lines.size() * nome->lineHeight, px96(32));  // the name outgrows its memo
      EXPECT_GE(endereco->rect.y, fimNome - 1e-6);
    }
    EXPECT_LE(endereco->rect.y + endereco->lines.size() * endereco->lineHeight, fundoQuadro + 1e-6);
    if (c.emailImpresso) {
      EXPECT_EQ(endereco->lines.back(), a.danfe->Email);
      EXPECT_GT(endereco->lines.size() * endereco->lineHeight, px96(52));
    }
  }
}

// The stub's number and series print at the design's 13, as the DANFE box's number.
TEST(Retrato, NumeroESerieDoCanhotoNosTamanhosDoDesenho) {
  Ambiente a;
  a.danfe->Fonte().Nome = nfArial;
  nfe::TNFe n = NotaSolta();
  n.Ide.serie = 1;
  const report::Page p = TfrlDANFeRLRetrato(*a.danfe, n, true).Gerar().pages.at(0);
  const double x0 = a.danfe->MargemEsquerda() + px96(602);
  struct Caso {
    const char* texto;
    bool negrito;
  } casos[] = {{"Nº ", true}, {"SÉRIE 001", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const report::TextOp* achado = nullptr;
    for (const auto& op : p.ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!t->lines.empty() && t->lines[0].rfind(c.texto, 0) == 0 && t->rect.x >= x0 - 1e-6 && !achado)
          achado = t;
    ASSERT_TRUE(achado);
    EXPECT_DOUBLE_EQ(achado->font.points, 13 * 0.75);
    EXPECT_EQ(achado->font.bold, c.negrito);
    EXPECT_LE(report::TextEngine::Width(achado->lines[0], achado->font), achado->rect.w);
  }
}

// A DANFE without a protocol row (never sent) keeps the divider of the
// nature-of-operation row at 429.
TEST(Retrato, DivisorDoProtocoloOcultoFica) {
  Ambiente a;
  nfe::TNFe n = NotaSolta();
  n.procNFe.cStat = 0;
  n.procNFe.nProt.clear();
  TfrlDANFeRLRetrato f(*a.danfe, n, true);
  const report::Page p = f.Gerar().pages.at(0);
  ASSERT_TRUE(Texto(p, "NF-E NÃO ENVIADA PARA SEFAZ"));
  EXPECT_FALSE(Texto(p, "PROTOCOLO DE AUTORIZAÇÃO DE USO"));
  const double x = a.danfe->MargemEsquerda() + px96(429);
  bool divisor = false;
  for (const auto& op : p.ops)
    if (auto* l = std::get_if<report::LineOp>(&op))
      if (std::abs(l->x1 - x) < 1e-6 && std::abs(l->x2 - x) < 1e-6) divisor = true;
  EXPECT_TRUE(divisor);
}


// The nature of the operation prints in its 410-wide label (a PDF narrows it
// by 10, as every left-aligned value) and the protocol in its centred 300.
TEST(Retrato, NaturezaEProtocoloNasLargurasDoDesenho) {
  for (bool pdf : {false, true}) {
    SCOPED_TRACE(pdf);
    Ambiente a;
    nfe::TNFe n = NotaSolta();
    n.Ide.natOp = "VENDA DE MERCADORIA";
    const report::Page p = TfrlDANFeRLRetrato(*a.danfe, n, pdf).Gerar().pages.at(0);
    const auto* natureza = Texto(p, "VENDA DE MERCADORIA");
    const auto* protocolo = Texto(p, "135260000012345");
    ASSERT_TRUE(natureza && protocolo);
    EXPECT_NEAR(natureza->rect.w, px96(410 - (pdf ? 10 : 0)), 1e-6);
    EXPECT_NEAR(protocolo->rect.w, px96(300), 1e-6);
  }
}

// The access key starts at the values' Arial 11 bold (three quarters of it in
// points), one size (one unit of the form) smaller in Courier New, and a key
// that fits keeps it.
TEST(Retrato, ChaveNoTamanhoDosValores) {
  struct Caso {
    TNomeFonte nome;
    double pontos;
  } casos[] = {{nfArial, 11 * 0.75}, {nfTimesNewRoman, 11 * 0.75}, {nfCourierNew, 10 * 0.75}};
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.nome));
    Ambiente a;
    a.danfe->Fonte().Nome = c.nome;
    nfe::TNFe n = NotaSolta();
    const report::Page p = TfrlDANFeRLRetrato(*a.danfe, n, true).Gerar().pages.at(0);
    const auto* chave = Texto(p, kChaveTeste.substr(0, 4) + " " + kChaveTeste.substr(4, 4));
    ASSERT_TRUE(chave);
    EXPECT_DOUBLE_EQ(chave->font.points, c.pontos);
    EXPECT_TRUE(chave->font.bold);
  }
}

// The printer's font reaches the status text, the homologation mark and the
// items heading (Times New Roman by default); the item cells keep their own
// Arial 6, one font for the whole row; sizes below 5 print as set.
TEST(Leiautes, FonteDoAjusteForaDasCelulasDosItens) {
  for (bool paisagem : {false, true}) {
    for (auto nome : {nfTimesNewRoman, nfCourierNew}) {
      SCOPED_TRACE(std::to_string(paisagem) + "/" + std::to_string(int(nome)));
      Ambiente a;
      a.danfe->Fonte().Nome = nome;
      a.danfe->Fonte().TamanhoFonteRazaoSocial = 3;
      nfe::TNFe n = NotaSolta();
      n.procNFe.cStat = 0;
      n.procNFe.nProt.clear();
      n.Emit.xFant.clear();
      n.Det.Items(0).Prod.xProd = "Parafuso sextavado";
      std::unique_ptr<TfrlDANFeRL> f;
      if (paisagem) f = std::make_unique<TfrlDANFeRLPaisagem>(*a.danfe, n, true);
      else f = std::make_unique<TfrlDANFeRLRetrato>(*a.danfe, n, true);
      const report::Page p = f->Gerar().pages.at(0);
      const std::string familia = nome == nfCourierNew ? "Courier New" : "Times New Roman";
      for (const char* texto : {"NF-E NÃO ENVIADA PARA SEFAZ", "NF-e NÃO PROTOCOLADA NA SEFAZ", "NCM / SH"}) {
        const auto* t = Texto(p, texto);
        ASSERT_TRUE(t) << texto;
        EXPECT_EQ(t->font.family, familia) << texto;
      }
      const auto* item = Texto(p, "Parafuso sextavado");
      ASSERT_TRUE(item);
      EXPECT_EQ(item->font.family, "Arial");
      EXPECT_DOUBLE_EQ(item->font.points, 6);
      const auto* ncm = Texto(p, n.Det.Items(0).Prod.NCM);
      ASSERT_TRUE(ncm);
      EXPECT_EQ(ncm->font.family, item->font.family);
      EXPECT_DOUBLE_EQ(ncm->font.points, item->font.points);
      const auto* razao = Texto(p, n.Emit.xNome);
      ASSERT_TRUE(razao);
      EXPECT_DOUBLE_EQ(razao->font.points, 3);
    }
  }
}

// Courier New prints the texts of no font category one size smaller (the
// status, the banners, the homologation mark, the DANFE box, the landscape's
// item headings) and, on the portrait, the portal lines; the captions, the
// box titles and the landscape's "CST" heading keep their size.
TEST(Leiautes, CourierUmTamanhoMenorNosTextosSemCategoria) {
  struct Caso {
    const char* texto;
    report::Rgb cor;
    double retrato, paisagem;  // how much smaller in Courier New, in points
  } casos[] = {
      // the portrait's sizes are the form's character heights at three
      // quarters of a point each, so one size smaller is 0.75 point
      {"NF-e CANCELADA", report::kWhite, 0.75, 1},          // the banner
      {"NF-e CANCELADA", 0xFF0000, 0.75, 1},                // the status over the key
      {"AMBIENTE DE HOMOLOGAÇÃO", 0x909090, 0.75, 1},
      {"Consulta de autenticidade", report::kBlack, 0.75, 0},
      {"DANFE", report::kBlack, 0.75, 1},
      {"NCM / SH", report::kBlack, 0, 1},
      {"CST", report::kBlack, 0, 0},
      {"CHAVE DE ACESSO", report::kBlack, 0, 0},
      {"DADOS DO PRODUTO / SERVIÇOS", report::kBlack, 0, 0},
  };
  auto tamanho = [](bool paisagem, TNomeFonte fonte, const Caso& c) {
    Ambiente a;
    a.danfe->Fonte().Nome = fonte;
    a.danfe->Cancelada = true;
    nfe::TNFe n = NotaSolta();
    n.Ide.tpAmb = dfe::taHomologacao;
    n.Emit.CRT = nfe::TCRT::crtRegimeNormal;
    std::unique_ptr<TfrlDANFeRL> f;
    if (paisagem) f = std::make_unique<TfrlDANFeRLPaisagem>(*a.danfe, n, true);
    else f = std::make_unique<TfrlDANFeRLRetrato>(*a.danfe, n, true);
    const report::Page p = f->Gerar().pages.at(0);
    for (const auto& op : p.ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!t->lines.empty() && t->lines[0].rfind(c.texto, 0) == 0 && t->color == c.cor &&
            (t->lines[0] == c.texto || std::string(c.texto).size() > 5))
          return t->font.points;
    ADD_FAILURE() << c.texto;
    return 0.0;
  };
  for (bool paisagem : {false, true})
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(paisagem ? "paisagem " : "retrato ") + c.texto);
      EXPECT_DOUBLE_EQ(tamanho(paisagem, nfArial, c) - tamanho(paisagem, nfCourierNew, c),
                       paisagem ? c.paisagem : c.retrato);
    }
}

// Landscape: the key text takes the value font (size + 1, bold only with
// Negrito); a hidden protocol row keeps its divider at 636; the transport UF
// cells and the recipient's dates sit at their cells' left.
TEST(Paisagem, ChaveDivisorDoProtocoloEAlinhamentos) {
  Ambiente a;
  a.danfe->Fonte().TamanhoFonteDemaisCampos = 6;
  nfe::TNFe n = NotaSolta();
  n.procNFe.cStat = 0;
  n.procNFe.nProt.clear();
  TfrlDANFeRLPaisagem f(*a.danfe, n, true);
  const report::Page p = f.Gerar().pages.at(0);
  const auto* chave = Texto(p, kChaveTeste.substr(0, 4));
  ASSERT_TRUE(chave);
  EXPECT_LE(chave->font.points, 7);
  EXPECT_FALSE(chave->font.bold);
  EXPECT_FALSE(Texto(p, "PROTOCOLO DE AUTORIZAÇÃO DE USO"));
  const auto* natureza = Texto(p, "NATUREZA DE OPERAÇÃO");
  ASSERT_TRUE(natureza);
  const double x = natureza->rect.x + px96(636);
  bool divisor = false;
  for (const auto& op : p.ops)
    if (auto* l = std::get_if<report::LineOp>(&op))
      if (std::abs(l->x1 - x) < 1e-6 && std::abs(l->x2 - x) < 1e-6) divisor = true;
  EXPECT_TRUE(divisor);
  int datas = 0;
  for (const auto& op : p.ops)
    if (auto* t = std::get_if<report::TextOp>(&op))
      if (t->lines.size() == 1 && t->lines[0].size() == 10 && t->lines[0][2] == '/' && t->lines[0][5] == '/') {
        ++datas;
        EXPECT_NE(t->align, report::Align::Center) << t->lines[0];
      }
  EXPECT_GT(datas, 0);
}


// With ExpandirDadosAdicionaisAuto the additional-data box ends 10 below the
// memo on the portrait (memo 11 below the box top) and at the memo's bottom on
// the landscape (memo 12 below it); the user line sits just below the box.
TEST(Leiautes, DadosAdicionaisQueCrescemComOTexto) {
  for (bool paisagem : {false, true}) {
    SCOPED_TRACE(paisagem);
    Ambiente a;
    a.danfe->ExpandirDadosAdicionaisAuto = true;
    a.danfe->Usuario = "maria";
    nfe::TNFe n = NotaSolta();
    std::string texto;
    for (int i = 0; i < 60; ++i) texto += "Entrega programada numero " + std::to_string(i) + " no armazem central. ";
    n.InfAdic.infCpl = texto;
    std::unique_ptr<TfrlDANFeRL> f;
    if (paisagem) f = std::make_unique<TfrlDANFeRLPaisagem>(*a.danfe, n, true);
    else f = std::make_unique<TfrlDANFeRLRetrato>(*a.danfe, n, true);
    const report::Page p = f->Gerar().pages.at(0);
    const report::TextOp* memo = TextoQueContem(p, "Entrega programada numero 0 ");
    ASSERT_TRUE(memo);
    const auto* usuario = Texto(p, "DATA / HORA DA IMPRESSÃO");
    ASSERT_TRUE(usuario);
    const double alturaMemo = memo->lines.size() * memo->lineHeight;
    ASSERT_GT(alturaMemo, px96(paisagem ? 112 : 136));  // the text makes the box grow
    // Portrait: box = memo + 20, user line 2 below it; landscape: box = memo + 12, user line 1 below.
    const double esperado = memo->rect.y + alturaMemo + px96(paisagem ? 1 : 11);
    EXPECT_NEAR(usuario->rect.y, esperado, 0.3);
  }
}


}  // namespace
}  // namespace quinvo::prints
