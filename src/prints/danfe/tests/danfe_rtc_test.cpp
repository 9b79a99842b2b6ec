// What the tax-reform DANFE layouts read from a note.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "nfe/testing/nfe_fixture.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/report/text_engine.h"
#include "prints/danfe/danfe_retrato_rtc.h"
#include "prints/danfe/danfe_rtc.h"
#include "prints/danfe/tests/danfe_fixtures.h"

namespace quinvo::prints {
namespace {

using test::Mensagem;

// Pins how the rate is chosen and then written. A non-zero pAliqEfet replaces the nominal rate, a
// zero one leaves it, and the text has a decimal comma, two decimals at least and four at most: 12
// gives 12,00% and 1.23456 rounds to 1,2346%.
TEST(RTC, AliquotasEfetivasEFormatos) {
  struct Aliquota {
    // pRedAliq takes no part in the choice: 17.5 is expected with a reduction of 0. In the row
    // with 40 the effective rate given is simply what the reduction yields, 26.5 x 0.60 = 15.9.
    double nominal, pRedAliq, pAliqEfet;
    const char* texto;
  } aliquotas[] = {
      {26.5, 0, 0, "26,50%"},       // a reduction group without values keeps the nominal rate
      {26.5, 0, 17.5, "17,50%"},    // the effective rate
      {26.5, 40, 15.9, "15,90%"},
      {0.65, 0, 0, "0,65%"},
      {1.23456, 0, 0, "1,2346%"},
      {0.1234, 0, 0, "0,1234%"},
      {12, 0, 0, "12,00%"},
  };
  for (const auto& a : aliquotas) {
    nfe::TgRed red;
    red.pRedAliq = a.pRedAliq;
    red.pAliqEfet = a.pAliqEfet;
    EXPECT_EQ(TFiscNFeDANFeRTC::FormatarAliquota(TFiscNFeDANFeRTC::AliquotaRTC(a.nominal, &red)), a.texto);
  }
  // A null reduction group is a valid argument and means the nominal rate.
  EXPECT_EQ(TFiscNFeDANFeRTC::AliquotaRTC(26.5, nullptr), 26.5);
  EXPECT_EQ(TFiscNFeDANFeRTC::FormatarValor(1234.5), "1.234,50");
  EXPECT_EQ(TFiscNFeDANFeRTC::FormatarValor(0), "0,00");
  // The note is required: construction itself throws on null, before a reading can be asked for,
  // and the test compares the message's text.
  EXPECT_EQ(Mensagem([] { TFiscNFeDANFeRTC r(nullptr); }), "NFe não informada");
}

// Checks the regime text, the item's CST column and the classification tags against one note that
// is edited between readings.
TEST(RTC, RegimeCSTDoItemEClassificacao) {
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  struct Caso {
    // The regime decides which code the item shows. Simples Nacional and MEI print the CSOSN; the
    // normal regime and the one over the revenue ceiling print the CST. CST 61 is the exception,
    // printed even under Simples Nacional.
    nfe::TCRT crt;
    dfe::TCSTIcms cst;
    const char* regime;
    const char* item;
  } casos[] = {
      {nfe::TCRT::crtRegimeNormal, dfe::cst00, "3 - REGIME NORMAL", "000"},
      {nfe::TCRT::crtSimplesNacional, dfe::cst00, "1 - SIMPLES NACIONAL", "0102"},
      {nfe::TCRT::crtSimplesNacional, dfe::cst61, "1 - SIMPLES NACIONAL", "061"},  // monophase: the CST
      {nfe::TCRT::crtMEI, dfe::cst00, "4 - SIMPLES NACIONAL - MEI", "0102"},
      {nfe::TCRT::crtSimplesExcessoReceita, dfe::cst00,
       "2 - SIMPLES NACIONAL - EXCESSO DE SUBLIMITE DE RECEITA BRUTA", "000"},
  };
  auto& icms = n.Det.Items(0).Imposto.ICMS;
  // The origin digit leads the code: national origin is 0, so CSOSN 102 prints as 0102, CST 00 as
  // 000 and CST 61 as 061.
  icms.orig = dfe::oeNacional;
  icms.CSOSN = dfe::csosn102;
  for (const auto& c : casos) {
    n.Emit.CRT = c.crt;
    icms.CST = c.cst;
    TFiscNFeDANFeRTC r(&n);
    EXPECT_EQ(r.Emitente().CRT, c.regime);
    EXPECT_EQ(r.Emitente().TipoRegimeApuracao, "");
    EXPECT_EQ(r.Item(0).CST, c.item) << c.regime;
  }
  // An empty code drops its whole tag together with the separating space, so one code alone has no
  // stray blank and two empty codes give an empty text.
  struct Classificacao {
    const char* ncm;
    const char* cClassTrib;
    const char* texto;
  } classes[] = {{"73181500", "000001", "[NCM 73181500] [cClassTrib 000001]"},
                 {"73181500", "", "[NCM 73181500]"},
                 {"", "000001", "[cClassTrib 000001]"},
                 {"", "", ""}};
  for (const auto& c : classes) {
    n.Det.Items(0).Prod.NCM = c.ncm;
    n.Det.Items(0).Imposto.IBSCBS.cClassTrib = c.cClassTrib;
    EXPECT_EQ(TFiscNFeDANFeRTC(&n).ClassificacaoItem(0), c.texto);
  }
}

// The reader is built once and the note is filled afterwards. The second Item(0) sees the new
// values, so the reader works on the caller's note and that note must outlive it.
TEST(RTC, ItemComESemGruposDaReforma) {
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  n.Det.Items(0).Imposto.IBSCBS = {};
  n.Det.Items(0).Imposto.ISel = {};
  TFiscNFeDANFeRTC r(&n);
  // No IBS/CBS group: the same six labels, all zero, in the grid's order.
  auto vazio = r.Item(0);
  // The position is part of the contract: the checks below read CBS at 1, IBS UF at 2, IBS MUN at
  // 4 and IS at 5, in rates and amounts alike.
  const char* rotulos[] = {"ICMS", "CBS", "IBS UF", "IPI", "IBS MUN", "IS"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(vazio.Aliquotas[i].Rotulo, rotulos[i]);
    EXPECT_EQ(vazio.Valores[i].Rotulo, rotulos[i]);
    // ICMS (0) and IPI (3) are left out because their groups are not among the two emptied above,
    // so their amounts depend on the fixture.
    if (i != 0 && i != 3) EXPECT_EQ(vazio.Valores[i].Valor, 0);
  }
  EXPECT_EQ(vazio.Bases[1].Rotulo, "IBS / CBS");
  EXPECT_EQ(vazio.Bases[1].Valor, 0);

  auto& g = n.Det.Items(0).Imposto.IBSCBS.gIBSCBS;
  g.vBC = 100;
  g.gCBS.pCBS = 8.8, g.gCBS.vCBS = 8.8;
  // The state IBS has a nominal rate of 26.5 and an effective one of 17.5. The rate column must
  // show 17.5, which agrees with the amount: 100 x 17.5% = 17.5. CBS and municipal IBS have no
  // effective rate here and show their nominal one.
  g.gIBSUF.pIBSUF = 26.5, g.gIBSUF.gRed.pAliqEfet = 17.5, g.gIBSUF.vIBSUF = 17.5;
  g.gIBSMun.pIBSMun = 1, g.gIBSMun.vIBSMun = 1;
  n.Det.Items(0).Imposto.ISel.pIS = 3, n.Det.Items(0).Imposto.ISel.vIS = 3;
  auto item = r.Item(0);
  EXPECT_EQ(item.Bases[1].Valor, 100);
  EXPECT_EQ(item.Aliquotas[1].Valor, 8.8);
  EXPECT_EQ(item.Aliquotas[2].Valor, 17.5);
  EXPECT_EQ(item.Aliquotas[4].Valor, 1);
  EXPECT_EQ(item.Aliquotas[5].Valor, 3);
  EXPECT_EQ(item.Valores[2].Valor, 17.5);
  EXPECT_EQ(r.QuantidadeItens(), n.Det.Count());
}

// Checks when the optional blocks appear. One reader answers before and after the note changes, so
// each Exibe flag has to be worked out from the note's present values at the time of the call.
TEST(RTC, RegrasDosBlocos) {
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  auto& icms = n.Total.ICMSTot;
  // The fixture may carry amounts in these fields. They are zeroed first so that the FALSE checks
  // below depend on this test's values and not on the fixture's.
  icms.vFCP = icms.vFCPST = icms.vICMSUFDest = icms.vFCPUFDest = 0;
  n.Total.IBSCBSTot.gMono = {};
  n.Total.ISSQNtot = {};
  TFiscNFeDANFeRTC r(&n);
  EXPECT_TRUE(r.ExibeFatura());
  EXPECT_TRUE(r.ExibeTransporte());
  EXPECT_FALSE(r.TotalICMSIPI().ExibeFCPDifal);
  EXPECT_FALSE(r.TotalIBSCBSIS().ExibeMonofasico);
  EXPECT_FALSE(r.ISSQN().Exibe);
  // One non-zero amount is enough to bring a block up: vFCPUFDest alone for FCP/DIFAL,
  // vCBSMonoReten alone for the monophase totals, vISS alone for ISSQN.
  n.Total.ICMSTot.vFCPUFDest = 1.5;
  n.Total.IBSCBSTot.gMono.vCBSMonoReten = 2;
  n.Total.ISSQNtot.vISS = 5;
  n.Cobr.Dup.Clear();
  // Blanks in the carrier's fields and no volumes: no transport block.
  n.Transp.Transporta.CNPJCPF = "  ";
  n.Transp.Transporta.xNome = " ";
  n.Transp.veicTransp.placa = "";
  n.Transp.Vol.Clear();
  // The blanks around the address must be trimmed before it is encoded, or they would become part
  // of the symbol's content.
  n.infNFeSupl.qrCode = "  https://www.fazenda.sp.gov.br/nfce/qrcode?p=1  ";
  EXPECT_FALSE(r.ExibeFatura());
  EXPECT_FALSE(r.ExibeTransporte());
  EXPECT_TRUE(r.TotalICMSIPI().ExibeFCPDifal);
  EXPECT_TRUE(r.TotalIBSCBSIS().ExibeMonofasico);
  EXPECT_TRUE(r.ISSQN().Exibe);
  EXPECT_EQ(r.QRCode(), "https://www.fazenda.sp.gov.br/nfce/qrcode?p=1");
  EXPECT_TRUE(r.ExibeQRCode());
  EXPECT_EQ(r.TotalNota().vNF, double(n.Total.ICMSTot.vNF));
}

}  // namespace
}  // namespace quinvo::prints

namespace quinvo::prints {
namespace {

namespace rt = report::testing;
using report::px96;
using test::Ambiente;
using test::Contem;
using test::NovaNota;
using test::Saida;
using test::Temp;
using test::TextosDaPagina;

// Finds the first text operation whose first line equals t exactly, or returns null. Section
// titles are drawn with a leading blank, so callers must pass it too. The pointer goes into p.ops:
// the page has to stay alive and unchanged while it is used.
const report::TextOp* TextoRTC(const report::Page& p, const std::string& t) {
  for (const auto& op : p.ops)
    if (auto* x = std::get_if<report::TextOp>(&op))
      if (!x->lines.empty() && x->lines[0] == t) return x;
  return nullptr;
}

// Goes through the saved PDF instead of the page model: paper size, extracted text and the two
// symbols as a scanner would read them.
TEST(RetratoRTCPDF, RegimeTotaisDaReformaEQRCode) {
  Ambiente a;
  a.danfe->LeiauteDANFE = ldReformaTributaria;
  auto& n = NovaNota(a, "normal");
  // The QR text carries this note's own access key without its prefix, and is set before the XML
  // is generated and the PDF saved, so both come from the finished note.
  n.NFe().infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" +
                              dfe::RemoverPrefixoChave(n.NFe().infNFe.ID) + "|2|1|1|ABCDEF";
  n.GerarXML();
  std::string pdf = Saida(a, n, "rtc-retrato-normal");
  EXPECT_EQ(rt::InfoField(rt::PdfInfo(pdf), "Page size"), "595 x 842 pts (A4)");
  std::string texto = rt::PdfText(pdf);
  for (const char* s : {"CÓDIGO DO REGIME TRIBUTÁRIO", "3 - REGIME NORMAL", "TOTAL DO IBS / CBS / IS", "VALOR DA CBS",
                        "DADOS DOS PRODUTOS / SERVIÇOS", "FOLHA 1", "SÉRIE 001", "QR CODE", "RECEBEMOS DE",
                        "135260000012345 - 10/03/2026 10:21:00"})
    EXPECT_NE(texto.find(s), std::string::npos) << s;
  // The order in which symbols are found on the page is of no interest, so both lists are sorted.
  // Comparing the lists whole also fails on a missing, repeated or unexpected symbol, which
  // looking up the two texts would not.
  auto simbolos = rt::DecodeSymbols(pdf, 1, 300, Temp("zbar-rtc"));
  std::sort(simbolos.begin(), simbolos.end());
  std::vector<std::string> esperado = {"CODE-128:" + dfe::RemoverPrefixoChave(n.NFe().infNFe.ID),
                                       "QR-Code:" + n.NFe().infNFeSupl.qrCode};
  std::sort(esperado.begin(), esperado.end());
  EXPECT_EQ(simbolos, esperado);
}

// Later pages carry the item continuation without the receipt stub, recipient, QR code or
// additional data, while the long texts still reach the document in full.
TEST(RetratoRTCPDF, ItensContinuamSemCanhotoNemQRCode) {
  Ambiente a;
  a.danfe->LeiauteDANFE = ldReformaTributaria;
  auto& n = NovaNota(a, "multipagina");
  std::string pdf = Saida(a, n, "rtc-retrato-multipagina");
  int paginas = std::stoi(rt::InfoField(rt::PdfInfo(pdf), "Pages"));
  // Stops here when there is one page, since the text of page 2 is read next.
  ASSERT_GE(paginas, 2);
  std::string p2 = rt::PdfText(pdf, 2);
  EXPECT_NE(p2.find("CONTINUAÇÃO DOS DADOS DOS PRODUTOS / SERVIÇOS"), std::string::npos);
  for (const char* ausente : {"RECEBEMOS DE", "QR CODE", "DADOS ADICIONAIS", "DESTINATÁRIO / REMETENTE"})
    EXPECT_EQ(p2.find(ausente), std::string::npos) << ausente;
  std::string tudo = rt::PdfText(pdf);
  EXPECT_NE(tudo.find("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), std::string::npos);
  // A high-numbered sentence and a high-numbered item are looked for in the whole document,
  // because the page they land on depends on the layout. Finding them shows that the text was not
  // cut at a page break.
  EXPECT_NE(tudo.find("numero 59 da nota."), std::string::npos);
  EXPECT_NE(tudo.find("Item de teste numero 70"), std::string::npos);
}

// Renders a cancelled note with seven installments, with and without the invoice line, then again
// in the test environment, and finally checks the dot leaders on their own.
TEST(RetratoRTC, CanceladaFaturaEPontosDosTributos) {
  Ambiente a;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  n.infNFe.ID = "NFe35260311222333000181550010000001231123456780";
  n.Ide.nNF = 123;
  // Status 101 is the authority's code for an approved cancellation. It drives the reason, the
  // banner and the protocol title checked below.
  n.procNFe.cStat = 101;
  n.procNFe.nProt = "135260000012345";
  n.Cobr.Dup.Clear();
  for (int i = 1; i <= 7; ++i) n.Cobr.Dup.New().nDup = "00" + std::to_string(i);
  a.danfe->ExibeCampoFatura = true;
  struct Caso {
    bool linhaFatura;
    // Distance from the invoice title to the totals title, in design units. The invoice line takes
    // 23 of them: 108 with it, 85 without.
    double banda;
  } casos[] = {{true, 108}, {false, 85}};
  for (const auto& c : casos) {
    // An empty invoice number takes the line away; the seven installments stay, so the block
    // itself is still drawn.
    n.Cobr.Fat.nFat = c.linhaFatura ? "123" : "";
    TfrlDANFeRLRetratoRTC f(*a.danfe, n, true);
    // The page is copied out of the document, so the pointers TextoRTC returns stay valid after
    // this statement.
    report::Page p = f.Gerar().pages.at(0);
    // The PDF names the note like the classic layouts but no author or creator.
    report::DocInfo info;
    f.PreencherInfoPDF(info);
    EXPECT_EQ(info.title, "DANFE - Nota fiscal nº 000.000.123");
    // rfind with position 0 is a starts-with test; the issue date that follows is left unchecked.
    EXPECT_EQ(info.keywords.rfind("Número:000.000.123; Data de emissão: ", 0), 0u);
    EXPECT_TRUE(info.author.empty() && info.creator.empty());
    EXPECT_EQ(f.Prepared().xMotivo, "NF-e CANCELADA");
    EXPECT_EQ(f.Prepared().banner, "NF-e CANCELADA");
    EXPECT_EQ(f.Prepared().tituloProtocolo, "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
    auto* fatura = TextoRTC(p, " FATURA / DUPLICATA");
    auto* totais = TextoRTC(p, " TOTAL DOS PRODUTOS E TOTAL DA NOTA");
    ASSERT_TRUE(fatura && totais);
    EXPECT_NEAR(totais->rect.y - fatura->rect.y, px96(c.banda), 1e-6) << c.linhaFatura;
  }
  // The status over the barcode and the environment warning are plain
  // labels: the form's black text, no box painted under them.
  n.Ide.tpAmb = dfe::taHomologacao;
  TfrlDANFeRLRetratoRTC homologacao(*a.danfe, n, true);
  report::Page p = homologacao.Gerar().pages.at(0);
  for (const char* aviso : {"NF-e CANCELADA", "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"}) {
    const report::TextOp* t = nullptr;
    // The same words may also be printed in small type elsewhere on the page. The size limit of 13
    // points picks the large label.
    for (const auto& op : p.ops)
      if (auto* x = std::get_if<report::TextOp>(&op))
        if (!x->lines.empty() && x->lines[0] == aviso && x->font.points > 13) t = x;
    ASSERT_TRUE(t) << aviso;
    EXPECT_EQ(t->color, report::kBlack) << aviso;
    // A white filled rectangle with the same top left corner as the label would be a painted
    // background. Both coordinates must match within 0.01, so other white boxes on the page do not
    // count.
    for (const auto& op : p.ops)
      if (auto* r = std::get_if<report::RectOp>(&op))
        EXPECT_FALSE(r->filled && r->fill == report::kWhite && std::abs(r->rect.y - t->rect.y) < 0.01 &&
                     std::abs(r->rect.x - t->rect.x) < 0.01)
            << aviso;
  }
  // Dots fill the cell up to the value; a label wider than the cell gets none.
  const report::Font f{"Arial", 5.25};
  // The value's width is reserved before the dots are added: label, dots and value together must
  // fit in 91 units. The label has four characters, so from position 4 on there may be nothing but
  // dots.
  std::string r = TfrlDANFeRLRetratoRTC::ComPontos("ICMS", "1.234,56", f, px96(91));
  ASSERT_GT(r.size(), 4u);
  EXPECT_EQ(r.find_first_not_of('.', 4), std::string::npos);
  EXPECT_LE(report::TextEngine::Width(r, f) + report::TextEngine::Width("1.234,56", f), px96(91));
  // At 30 units there is no room for the label itself, so it comes back unchanged: neither dotted
  // nor shortened.
  EXPECT_EQ(TfrlDANFeRLRetratoRTC::ComPontos("IBS / CBS COM NOME LONGO", "17,50%", f, px96(30)),
            "IBS / CBS COM NOME LONGO");
}

}  // namespace
}  // namespace quinvo::prints

namespace quinvo::prints {
namespace {

// With ExpandirDadosAdicionaisAuto the additional data grows into what page 1
// leaves instead of going on after the items; what the page cannot hold
// still goes on.
TEST(RetratoRTC, DadosAdicionaisCrescemAteOQueAPaginaDeixa) {
  // The bar is the line break inside the complementary information, so texto(20) asks for 20
  // printed lines.
  auto texto = [](int linhas) {
    std::string t;
    for (int i = 1; i <= linhas; ++i) t += "Linha " + std::to_string(i) + " da informacao complementar|";
    return t;
  };
  struct Caso {
    // Twenty lines overflow the fixed box and go on after the items; with expansion the same
    // twenty fit on page 1. Three hundred overflow even the expanded box.
    int linhas;
    bool expandir, continua;
  } casos[] = {{20, false, true}, {20, true, false}, {300, true, true}};
  // Top of the box at its fixed size, taken from the first case and compared by the later ones.
  // The case without expansion must therefore stay first in the table.
  double topoFixo = -1;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.linhas) + (c.expandir ? " expandindo" : ""));
    Ambiente a;
    a.danfe->ExpandirDadosAdicionaisAuto = c.expandir;
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    n.InfAdic.infCpl = texto(c.linhas);
    TfrlDANFeRLRetratoRTC f(*a.danfe, n, true);
    report::Page p = f.Gerar().pages.at(0);
    EXPECT_EQ(!f.Prepared().continuacao.empty(), c.continua);
    const report::TextOp* titulo = TextoRTC(p, " DADOS ADICIONAIS");
    ASSERT_TRUE(titulo);
    if (!c.expandir) topoFixo = titulo->rect.y;
    else EXPECT_LT(titulo->rect.y, topoFixo - px96(60));  // the footer band grew upwards
    // The box holds what it shows: the shown part never runs past the memo.
    EXPECT_NE(f.Prepared().dadosAdicionais.find("Linha 1 da"), std::string::npos);
  }
}

// The contingency banner's entry line grows with its text, and the item
// heads follow below it.
TEST(RetratoRTC, LinhaDaContingenciaCresceComOTexto) {
  // Builds a fresh setup and note per call, so two results differ by the reason text alone. A
  // missing title is reported with EXPECT because ASSERT cannot be used in a lambda that returns a
  // value; 0 is then returned.
  auto topoDosItens = [](const std::string& motivo) {
    Ambiente a;
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    n.Ide.tpEmis = dfe::teSVCAN;
    n.Ide.dhCont = dfe::EncodeDateTime(2026, 3, 12, 9, 0, 0);
    n.Ide.xJust = motivo;
    TfrlDANFeRLRetratoRTC f(*a.danfe, n, true);
    report::Page p = f.Gerar().pages.at(0);
    const report::TextOp* itens = TextoRTC(p, " DADOS DOS PRODUTOS / SERVIÇOS");
    EXPECT_TRUE(itens);
    return itens ? itens->rect.y : 0.0;
  };
  std::string longo;
  // Thirty repeats of 33 characters, 990 in all, far more than one printed line.
  for (int i = 0; i < 30; ++i) longo += "falha na comunicacao com a SEFAZ ";
  const double curto = topoDosItens("Falha na comunicacao com a SEFAZ autorizadora");
  // Requires the item heads to move down by more than 8 units, so a rounding difference cannot
  // pass for growth.
  EXPECT_GT(topoDosItens(longo), curto + px96(8));
}

// The continuation goes on a later page under a grey title bar, like the
// other sections.
// The expanded logo fills the issuer box less 2 on each side, or the place
// the expanded-logo settings give, stretched as they say.
TEST(RetratoRTC, LogoExpandidoSegueSuaConfiguracao) {
  // The width of 60 is also how the logo is told from other images among the page's operations
  // below.
  QImage img(60, 40, QImage::Format_RGB32);
  img.fill(Qt::gray);
  const test::fs::path logo = Temp("rtc-logo") / "logo.png";
  ASSERT_TRUE(img.save(QString::fromStdString(logo.string())));
  struct Caso {
    // Zeros with dimensionar off stand for the default place. The issuer box is 234 x 88, and 2
    // less on each side gives 230 x 84 at (2, 2). With dimensionar on, the four settings are used
    // as they are.
    int esquerda, topo, largura, altura;
    bool dimensionar, esticar;
    double x, y, w, h;  // design units from the issuer box
    bool proporcao, natural;
  } casos[] = {{0, 0, 0, 0, false, true, 2, 2, 230, 84, false, false},
               {10, 5, 100, 50, true, true, 10, 5, 100, 50, true, false},
               {10, 5, 100, 50, true, false, 10, 5, 100, 50, true, false},
               // Neither scaled nor stretched: the picture at its own size.
               {0, 0, 0, 0, false, false, 2, 2, 230, 84, false, true}};
  for (const auto& c : casos) {
    Ambiente a;
    a.danfe->Logo = logo.string();
    a.danfe->ExpandeLogoMarca = true;
    auto& cfg = a.danfe->ExpandeLogoMarcaConfig();
    cfg.Esquerda = c.esquerda, cfg.Topo = c.topo, cfg.Largura = c.largura, cfg.Altura = c.altura;
    cfg.Dimensionar = c.dimensionar;
    cfg.Esticar = c.esticar;
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    TfrlDANFeRLRetratoRTC f(*a.danfe, n, true);
    report::Page p = f.Gerar().pages.at(0);
    const report::ImageOp* im = nullptr;
    for (const auto& op : p.ops)
      if (auto* i = std::get_if<report::ImageOp>(&op))
        if (i->image && i->image->width() == 60) im = i;
    const report::TextOp* danfe = TextoRTC(p, "DANFE");
    ASSERT_TRUE(im && danfe) << c.esquerda;
    // The issuer box's corner is worked back from the DANFE caption, which stands 233 to the right
    // of it and 2 below. Moving that caption in the layout shifts the expected logo positions
    // here.
    const double x0 = danfe->rect.x - px96(233), y0 = danfe->rect.y - px96(2);
    // Dividing by px96(1) turns page coordinates back into the design units of the table.
    EXPECT_NEAR((im->rect.x - x0) / px96(1), c.x, 0.01) << c.esquerda;
    EXPECT_NEAR((im->rect.y - y0) / px96(1), c.y, 0.01) << c.esquerda;
    EXPECT_NEAR(im->rect.w / px96(1), c.w, 0.01) << c.esquerda;
    EXPECT_NEAR(im->rect.h / px96(1), c.h, 0.01) << c.esquerda;
    EXPECT_EQ(im->keepAspect, c.proporcao) << c.esquerda;
    EXPECT_EQ(im->natural, c.natural) << c.esquerda;
  }
}

// Commercial and taxable units that differ print both unit values, one
// under the other, as the quantities and units beside them.
TEST(RetratoRTC, ValoresUnitariosComercialETributavelEmDuasLinhas) {
  Ambiente a;
  a.danfe->ImprimeValor = iuComercialETributavel;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  auto& pr = n.Det.Items(0).Prod;
  // Both pairs describe the same sale, 2 x 30 = 24 x 2.5 = 60, but the units differ, which is what
  // calls for two lines.
  pr.uCom = "CX", pr.uTrib = "UN", pr.qCom = 2, pr.qTrib = 24, pr.vUnCom = 30, pr.vUnTrib = 2.5;
  TfrlDANFeRLRetratoRTC f(*a.danfe, n, true);
  report::Page p = f.Gerar().pages.at(0);
  // The expected texts come from the same formatter the layout is configured with, so a change in
  // decimals does not break the test.
  const std::vector<std::string> esperado = {a.danfe->FormatarValorUnitario(30), a.danfe->FormatarValorUnitario(2.5)};
  bool achou = false;
  // The two values must be the two lines of a single right-aligned text, commercial first; two
  // separate texts would not match.
  for (const auto& op : p.ops)
    if (auto* t = std::get_if<report::TextOp>(&op))
      if (t->lines == esperado && t->align == report::Align::Right) achou = true;
  EXPECT_TRUE(achou);
}

// The portrait's issuer name stops at the height its place leaves above the
// address: a name too long for it loses its end instead of running over.
TEST(RetratoRTC, NomeDoEmitenteNaoPassaDaSuaAltura) {
  Ambiente a;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  std::string longo;
  for (int i = 0; i < 30; ++i) longo += "COMERCIO ";
  // Both names get the long text, so the result does not depend on which one the layout prints.
  // The marker at the end shows whether the tail was cut.
  n.Emit.xNome = n.Emit.xFant = longo + "FIMDONOME";
  TfrlDANFeRLRetratoRTC f(*a.danfe, n, true);
  report::Page p = f.Gerar().pages.at(0);
  const report::TextOp* nome = nullptr;
  for (const auto& op : p.ops)
    if (auto* t = std::get_if<report::TextOp>(&op))
      if (!t->lines.empty() && t->lines[0].rfind("COMERCIO", 0) == 0) nome = t;
  ASSERT_TRUE(nome);
  EXPECT_GE(nome->lines.size(), 1u);
  // The lines kept, times their height, must fit in 28 units; the small margin absorbs
  // floating-point rounding.
  EXPECT_LE(nome->lines.size() * nome->lineHeight, px96(28) + 1e-6);
  for (const auto& l : nome->lines) EXPECT_EQ(l.find("FIMDONOME"), std::string::npos);
}

TEST(RetratoRTC, ContinuacaoSobBarraDeTitulo) {
  // The continuation's text stands 3 inside its box in the portrait and 4 in
  // the landscape, whose later pages are 1071 wide.
  struct Caso {
    bool paisagem;
    double recuo, largura;
  } casos[] = {{false, 3, 742}, {true, 4, 1071}};
  for (const auto& c : casos) {
    Ambiente a;
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    // The lines are appended to what the fixture already has, and 40 of them are more than the
    // first page's box takes in either orientation.
    for (int i = 1; i <= 40; ++i) n.InfAdic.infCpl += "Linha " + std::to_string(i) + " da informacao complementar|";
    report::Document doc = c.paisagem ? TfrlDANFeRLPaisagemRTC(*a.danfe, n, true).Gerar()
                                      : TfrlDANFeRLRetratoRTC(*a.danfe, n, true).Gerar();
    ASSERT_GE(doc.pages.size(), 2u) << c.paisagem;
    // The title belongs to the later page; on page 1 it would mean the continuation had been
    // placed there.
    EXPECT_FALSE(TextoRTC(doc.pages[0], " CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
    const report::Page& p = doc.pages.back();
    const report::TextOp* titulo = TextoRTC(p, " CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES");
    ASSERT_TRUE(titulo) << c.paisagem;
    bool barra = false;
    // The bar has to share the title's top and be 14 units high, so another grey title bar on the
    // page cannot satisfy the check.
    for (const auto& op : p.ops)
      if (auto* r = std::get_if<report::RectOp>(&op))
        barra |= r->filled && r->fill == 0xDDDDDD && std::abs(r->rect.y - titulo->rect.y) < 1e-6 &&
                 std::abs(r->rect.h - px96(14)) < 1e-6;
    EXPECT_TRUE(barra) << c.paisagem;
    const report::TextOp* texto = nullptr;
    for (const auto& op : p.ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!t->lines.empty() && t->lines[0].rfind("Linha ", 0) == 0 && t->rect.y > titulo->rect.y) texto = t;
    ASSERT_TRUE(texto) << c.paisagem;
    // The title starts at the box's left edge, so the difference is the indent. The same indent is
    // taken off on both sides: 742 - 6 = 736 in the portrait, 1071 - 8 = 1063 in the landscape.
    EXPECT_NEAR((texto->rect.x - titulo->rect.x) / px96(1), c.recuo, 0.01) << c.paisagem;
    EXPECT_NEAR(texto->rect.w / px96(1), c.largura - 2 * c.recuo, 0.01) << c.paisagem;
  }
}

// The FCP/DIFAL and monophase bands have no title: their boxes have left,
// right and bottom borders, the band above giving the top line.
TEST(RetratoRTC, BandasSemTituloSemLinhaDeCima) {
  for (bool paisagem : {false, true}) {
    SCOPED_TRACE(paisagem ? "paisagem" : "retrato");
    Ambiente a;
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    // One amount for each band is enough to have it drawn.
    n.Total.ICMSTot.vFCP = 12.34;
    n.Total.ICMSTot.vICMSMono = 5.67;
    report::Document doc = paisagem ? TfrlDANFeRLPaisagemRTC(*a.danfe, n, true).Gerar()
                                    : TfrlDANFeRLRetratoRTC(*a.danfe, n, true).Gerar();
    const report::Page& p = doc.pages.at(0);
    // The third caption is the control: it stands in a titled band. TextoRTC compares whole lines,
    // so it does not pick up the longer monophase caption that starts the same way.
    for (const char* rotulo : {"VALOR DO FCP", "VALOR DO ICMS MONOFÁSICO", "VALOR DO ICMS"}) {
      SCOPED_TRACE(rotulo);
      const report::TextOp* t = TextoRTC(p, rotulo);
      ASSERT_TRUE(t);
      // The box: 2 left of its caption, 1 above it.
      const double x = t->rect.x - px96(2), topo = t->rect.y - px96(1);
      bool comTopo = false, esquerda = false, baixo = false;
      for (const auto& op : p.ops) {
        if (auto* r = std::get_if<report::RectOp>(&op)) {
          // A framed rectangle at the box's corner draws all four sides, top included, so it
          // counts as having a top line.
          comTopo |= !r->filled && r->penWidth > 0 && std::abs(r->rect.x - x) < 1e-6 && std::abs(r->rect.y - topo) < 1e-6;
        } else if (auto* l = std::get_if<report::LineOp>(&op)) {
          // Without a frame the sides are separate lines: the left one starts at the box's top,
          // the bottom one starts at the same x more than 10 units lower, which keeps a line near
          // the top from counting.
          esquerda |= std::abs(l->x1 - x) < 1e-6 && std::abs(l->x2 - x) < 1e-6 && std::abs(l->y1 - topo) < 1e-6;
          baixo |= std::abs(l->x1 - x) < 1e-6 && std::abs(l->y1 - l->y2) < 1e-6 && l->y1 > topo + px96(10);
        }
      }
      // The titled ICMS/IPI band keeps its framed boxes.
      const bool titulada = std::string(rotulo) == "VALOR DO ICMS";
      EXPECT_EQ(comTopo, titulada);
      EXPECT_EQ(esquerda && baixo, !titulada);
    }
  }
}

// A first word longer than the additional-data box holds goes whole to the
// continuation: kept in the box, it would run past the box and off the page.
TEST(RetratoRTC, PalavraMaiorQueOQuadroVaiInteiraParaAContinuacao) {
  Ambiente a;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  // With no blank inside, the word offers no place to break, and 4000 characters exceed what the
  // box can show.
  const std::string palavra(4000, 'X');
  n.InfAdic.infCpl = palavra + " fim do texto";
  // Nothing before it: the word opens the box's text.
  n.InfAdic.infAdFisco.clear();
  n.Ide.NFref.Clear();
  n.InfAdic.obsCont.Clear();
  TfrlDANFeRLRetratoRTC f(*a.danfe, n, true);
  report::Document doc = f.Gerar();
  // The word is searched for whole: a piece left behind in the box would make this fail.
  EXPECT_NE(f.Prepared().continuacao.find(palavra), std::string::npos);
  size_t impressos = 0;
  for (const auto& pg : doc.pages)
    for (const auto& op : pg.ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!t->lines.empty() && t->lines[0].rfind("XX", 0) == 0) {
          // The bottom of each printed piece is its top plus lines times line height, and it must
          // stay above the bottom margin.
          EXPECT_LE(t->rect.y + t->lines.size() * t->lineHeight, pg.height - a.danfe->MargemInferior() + 1e-6);
          // Counts the leading X characters of the line. A line of nothing but X gives npos, which
          // min turns into the line's length; the last one stops at the blank before the closing
          // words.
          for (const auto& linha : t->lines) impressos += std::min(linha.find_first_not_of('X'), linha.size());
        }
  // A total of exactly 4000 shows that no character was lost or printed twice where the word was
  // split across lines or pages.
  EXPECT_EQ(impressos, palavra.size());
}

// The receipt stands as a rotated strip beside the bands on page 1; from page 2 on it is gone and
// the bands take over its width.
TEST(PaisagemRTCPDF, FaixaDoCanhotoNaPrimeiraPaginaEDepoisLarguraToda) {
  Ambiente a;
  a.danfe->LeiauteDANFE = ldReformaTributaria;
  a.danfe->SetTipoDANFE(dfe::tiPaisagem);
  // The form follows from two settings together, the tax-reform layout and the landscape
  // orientation, so both are set before asking.
  ASSERT_EQ(a.danfe->FormEscolhido(), TFormDANFe::PaisagemRTC);
  auto& n = NovaNota(a, "multipagina");
  std::string pdf = Saida(a, n, "rtc-paisagem-multipagina");
  std::string info = rt::PdfInfo(pdf);
  EXPECT_EQ(rt::InfoField(info, "Page size"), "842 x 595 pts (A4)");
  ASSERT_GE(std::stoi(rt::InfoField(info, "Pages")), 2);
  EXPECT_NE(rt::PdfText(pdf, 2).find("CONTINUAÇÃO DOS DADOS DOS PRODUTOS / SERVIÇOS"), std::string::npos);

  struct Caso {
    TPosRecibo pos;
    // With the strip on the right the bands start at the margin. On the left it pushes them by 73
    // units, the same 73 that widen the later pages: 998 + 73 = 1071.
    double deslocamento;  // where page 1's bands start, design units
    bool faixaADireita;
  } casos[] = {{prCabecalho, 0, true}, {prRodape, 73, false}};
  for (const auto& c : casos) {
    a.danfe->PosCanhoto = c.pos;
    // The form is created after PosCanhoto is set, one for each position.
    TfrlDANFeRLPaisagemRTC f(*a.danfe, n.NFe(), true);
    report::Document doc = f.Gerar();
    ASSERT_GE(doc.pages.size(), 2u);
    const auto& p1 = doc.pages[0];
    const auto& p2 = doc.pages[1];
    const report::TextOp* rec = nullptr;
    for (const auto& op : p1.ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!t->lines.empty() && t->lines[0].rfind("RECEBEMOS DE", 0) == 0) rec = t;
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->rotation, 90);
    EXPECT_EQ(rec->rect.x > p1.width / 2, c.faixaADireita);
    EXPECT_FALSE(Contem(TextosDaPagina(p2), "RECEBEMOS DE"));
    // The key box: 998 units wide bands on page 1, stretched to 1071 later.
    const double esquerda = a.danfe->MargemEsquerda();
    auto* k1 = TextoRTC(p1, "CHAVE DE ACESSO");
    auto* k2 = TextoRTC(p2, "CHAVE DE ACESSO");
    ASSERT_TRUE(k1 && k2);
    // The key box stands 475 units into the bands, so with the strip on the left its caption is
    // expected at 73 + 475 = 548 from the margin.
    EXPECT_NEAR(k1->rect.x, esquerda + px96(c.deslocamento + 475), 1e-6);
    // Each edge at the nearest whole unit: 475 -> 510, its right edge 995 -> 1068.
    EXPECT_NEAR(k2->rect.x, esquerda + px96(510), 1e-6);
    // The width counts both end units: 1068 - 510 + 1 = 559. Each edge is scaled by 1071/998 and
    // rounded by itself, so neighbouring boxes still meet.
    EXPECT_NEAR(k2->rect.w, px96(559), 1e-6);
  }
}

// Each item row is as tall as its texts need, and the landscape's later
// pages widen the item columns with the rest of the bands.
TEST(PaisagemRTC, LinhasDosItensCrescemComODescritivoEAsColunasSeAlargam) {
  Ambiente a;
  a.danfe->LeiauteDANFE = ldReformaTributaria;
  auto& nota = NovaNota(a, "multipagina");
  // A copy: the long description goes into it and the setup's own note keeps its items.
  nfe::TNFe n = nota.NFe();
  std::string longa;
  for (int i = 0; i < 40; ++i) longa += "descrição extensa " + std::to_string(i) + " ";
  n.Det.Items(1).Prod.xProd = longa;
  TfrlDANFeRLPaisagemRTC f(*a.danfe, n, true);
  report::Document doc = f.Gerar();
  ASSERT_GE(doc.pages.size(), 2u);
  // Collects the texts that open with the dotted CST label. They stand at the top of the item
  // rows, so their y values serve as row positions and the gap between two of them as a row
  // height.
  auto cst = [](const report::Page& p) {
    std::vector<const report::TextOp*> out;
    for (const auto& op : p.ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!t->lines.empty() && t->lines[0].rfind("CST.....", 0) == 0) out.push_back(t);
    return out;
  };
  // The long description: the row it opens, on whichever page it lands.
  const report::TextOp* descricao = nullptr;
  // Page on which the description was found. The row comparison needs neighbours from that same
  // page, as y starts over on each one.
  size_t pagina = 0;
  for (size_t i = 0; i < doc.pages.size() && !descricao; ++i)
    for (const auto& op : doc.pages[i].ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!t->lines.empty() && t->lines[0].find("descrição extensa 0") != std::string::npos) descricao = t, pagina = i;
  ASSERT_TRUE(descricao);
  ASSERT_GE(descricao->lines.size(), 3u);
  const auto linhas = cst(doc.pages[pagina]);
  // Finds the item row that starts at the same height as the description.
  size_t k = 0;
  while (k < linhas.size() && std::abs(linhas[k]->rect.y - descricao->rect.y) > 1e-6) ++k;
  // Two rows must follow on the same page: one to close the tall row and another to measure a
  // normal one.
  ASSERT_LT(k + 2, linhas.size());
  // It ends above the next row, which is shorter than its own.
  EXPECT_LE(descricao->rect.y + descricao->lines.size() * descricao->lineHeight, linhas[k + 1]->rect.y);
  // Row heights are differences between successive tops. The long row must exceed the one after it
  // by more than 9 units, so the growth belongs to that row and is not shared by the table.
  EXPECT_GT(linhas[k + 1]->rect.y - linhas[k]->rect.y, linhas[k + 2]->rect.y - linhas[k + 1]->rect.y + px96(9));
  const double esquerda = a.danfe->MargemEsquerda();
  const auto p1 = cst(doc.pages[0]);
  ASSERT_FALSE(p1.empty());
  // On page 1 the bands start at the margin here, so the column stands at its design position of
  // 324.
  EXPECT_NEAR(p1[0]->rect.x, esquerda + px96(324), 1e-6);
  const auto p2 = cst(doc.pages[1]);
  ASSERT_FALSE(p2.empty());
  // Whole units: 324 -> 348 and the right edge 385 -> 413.
  EXPECT_NEAR(p2[0]->rect.x, esquerda + px96(348), 1e-6);
  // Both end units count again: 413 - 348 + 1 = 66.
  EXPECT_NEAR(p2[0]->rect.w, px96(66), 1e-6);
}

}  // namespace
}  // namespace quinvo::prints
