/*
 * Checks how an NF-e becomes a printed DANFE, from the strings built for a single cell up to
 * finished PDF files. In the layout tests Ambiente supplies the components, FillNFe or NovaNota
 * supplies the note, settings go onto the danfe, and a form built from both runs Gerar. Gerar
 * returns pages as lists of drawing operations, and Prepared() then exposes the decisions behind
 * them; the PDF tests read the output back through the report testing tools instead. Settings have
 * to be in place before the form is generated. Two tests change process-wide state, the program
 * root and the print job file, and put it back before they end.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/text_engine.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "prints/danfe/danfe_forms.h"
#include "prints/danfe/danfe_retrato.h"
#include "prints/danfe/tests/danfe_fixtures.h"

namespace quinvo::prints {
namespace {

namespace fs = std::filesystem;
namespace rt = report::testing;
using test::Ambiente;
using test::NovaNota;

using test::Contem;
using test::Mensagem;
using test::Temp;
using test::TextosDaPagina;

// ---- Text builders ------------------------------------------------------------------

TEST(Construtores, TextosDoItemEDosDadosAdicionais) {
  Ambiente a;
  auto& d = *a.danfe;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  // The two decimals set here give "3,00" below. A second quantity goes on its own line, and a
  // zero one is left out together with its line end.
  d.CasasDecimais().SetqCom(2);
  EXPECT_EQ(d.ManterQuantidades(3, 1), "3,00\r\n1,00");
  EXPECT_EQ(d.ManterQuantidades(3, 0), "3,00");
  EXPECT_EQ(d.ManterCodigo("SEM GTIN", " P1 "), "P1");
  // With this flag on a real GTIN replaces the product code. The check before it shows that the
  // literal "SEM GTIN" counts as no GTIN, so the product code is used, trimmed of its blanks.
  d.ImprimeCodigoEan = true;
  EXPECT_EQ(d.ManterCodigo("7891234567895", "P1"), "7891234567895");
  EXPECT_EQ(d.ManterCodigoXProd("  ", "Parafuso"), "Parafuso");
  EXPECT_EQ(d.ManterCodigoXProd("P1", "Parafuso"), "P1 - Parafuso");

  // The regime picks between CST and CSOSN: a Simples Nacional issuer prints the CSOSN, here 102.
  // The first row is the exception, as cst61 prints as "61" even under Simples. The last row shows
  // that crtSimplesExcessoReceita goes with the normal regime and prints the CST, ignoring
  // csosn900.
  struct Cst {
    nfe::TCRT crt;
    dfe::TCSTIcms cst;
    dfe::TCSOSNIcms csosn;
    const char* esperado;
  } csts[] = {
      {nfe::TCRT::crtSimplesNacional, dfe::cst61, dfe::csosn102, "61"},
      {nfe::TCRT::crtSimplesNacional, dfe::cst00, dfe::csosn102, "102"},
      {nfe::TCRT::crtRegimeNormal, dfe::cst00, dfe::csosn102, "00"},
      {nfe::TCRT::crtSimplesExcessoReceita, dfe::cst10, dfe::csosn900, "10"},
  };
  for (const auto& c : csts) EXPECT_EQ(d.ManterCst(c.crt, c.csosn, c.cst), c.esperado) << c.esperado;

  // Approximate taxes of the item: 10 over 100.
  n.Det.Items(0).Imposto.vTotTrib = 10;
  // The percentage is vTotTrib over vProd, so 10 / 100 prints as "10,00%" after the amount. The
  // text starts with its own line end because it is appended below the item's description.
  n.Det.Items(0).Prod.vProd = 100;
  d.ExibeTotalTributosItem = true;
  EXPECT_EQ(d.ManterValAprox(n, 0), "\r\nVal Aprox Tributos: 10,00 (10,00%)");
  d.ExibeTotalTributosItem = false;
  EXPECT_EQ(d.ManterValAprox(n, 0), "");

  // Two referenced keys share one label.
  nfe::TNFe r;
  std::string k1 = "35260311222333000181550010000012001876543210";
  std::string k2 = "35260311222333000181550010000012011876543211";
  // References are grouped by kind: both NF-e keys follow a single "NFe Ref.:" label, separated by
  // ", ", and the CT-e key opens a label of its own. One line end closes the whole group.
  r.Ide.NFref.New().refNFe = k1;
  r.Ide.NFref.New().refNFe = k2;
  r.Ide.NFref.New().refCTe = "35260311222333000181570010000000011000000011";
  EXPECT_EQ(d.ManterDocreferenciados(r), "NFe Ref.:(" + dfe::FormatarChaveAcesso(k1) + "), (" +
                                             dfe::FormatarChaveAcesso(k2) + "), CTe Ref.:(" +
                                             dfe::FormatarChaveAcesso("35260311222333000181570010000000011000000011") +
                                             ")\r\n");

  // Payments in the additional information.
  nfe::TNFe p;
  auto& p1 = p.pag.New();
  p1.tPag = nfe::TTipoPagamento::fpDinheiro;
  p1.vPag = 10;
  auto& p2 = p.pag.New();
  p2.tPag = nfe::TTipoPagamento::fpCheque;
  p2.vPag = 5;
  EXPECT_EQ(d.ManterPagamentos(p), "");
  // Payments join the additional information only in this mode; the check just before expects an
  // empty text for the same two payments.
  d.ExibeCampoDePagamento = eipAdicionais;
  std::string pg = d.ManterPagamentos(p);
  // rfind with position 0 is a prefix test: it matches only when the text starts with the caption.
  EXPECT_EQ(pg.rfind("Pagamento(s): (", 0), 0u) << pg;
  EXPECT_NE(pg.find(" R$10,00, "), std::string::npos) << pg;
  // The last seven characters are "5,00)" plus the two of the line end, so the list must close
  // with the last payment and no trailing comma.
  EXPECT_EQ(pg.substr(pg.size() - 7), "5,00)\r\n");

  // DPEC without a start date prints one blank after the caption.
  nfe::TNFe c;
  // dhCont is left unset. The caption already ends in one blank, so the two blanks before the "|"
  // mark are that one and the single blank printed in place of the date.
  c.Ide.tpEmis = dfe::teDPEC;
  EXPECT_NE(d.ManterContingencia(c).find("DATA/HORA INÍCIO:  |"), std::string::npos);
  c.Ide.tpEmis = dfe::teNormal;
  EXPECT_EQ(d.ManterContingencia(c), "");

  // The custom tax percentage holds only with its mode.
  d.SetTributosPercentual(ptValorNF);
  // A percentage given while another mode is active is dropped and reads back as 0. The mode
  // therefore has to be set first, as the second pair of calls does.
  d.SetTributosPercentualPersonalizado(5);
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
  d.SetTributosPercentual(ptPersonalizado);
  d.SetTributosPercentualPersonalizado(5);
  // In the custom mode the three arguments do not matter; the result is the stored 5.
  EXPECT_EQ(d.ManterVTribPerc(1, 2, 3), 5);

  // The whole text: line marks become line ends.
  nfe::TNFe t;
  // The trailing "|" is what separates the two fields: it turns into the line end between "Fisco"
  // and "Linha 1".
  t.InfAdic.infAdFisco = "Fisco|";
  t.InfAdic.infCpl = "Linha 1|Linha 2";
  EXPECT_EQ(d.ManterInformacoesDadosAdicionais(t), "Fisco\r\nLinha 1\r\nLinha 2");
}

// The texts the Parts write "in the machine's format" follow the machine's
// regional settings: a medicine's dates of a note before 4.00, the DPEC
// start, a whole or negative quantity's plain text and the document number
// of the PDF title; the Brazilian date text and the money texts do not.
TEST(Construtores, TextosNoFormatoDaMaquina) {
  // Both rows describe the same note. Under the United States settings the date becomes 3/12/26,
  // the decimal mark a point and the document number 000,000,123.
  struct Caso {
    QLocale local;
    const char *fab, *inicio, *quantidade, *titulo;
  } casos[] = {
      {QLocale(QLocale::Portuguese, QLocale::Brazil), "FAB: 12/03/2026", "DATA/HORA INÍCIO: 12/03/2026 10:05:07",
       "-1,5", "DANFE - Nota fiscal nº 000.000.123"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "FAB: 3/12/26", "DATA/HORA INÍCIO: 3/12/26 10:05:07 AM",
       "-1.5", "DANFE - Nota fiscal nº 000,000,123"},
  };
  for (const auto& c : casos) {
    Ambiente a;
    // The regional settings have to be in force before any text is built, since the builders read
    // them at call time.
    test::LocalDaMaquina maquina(c.local);
    auto& d = *a.danfe;
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    n.infNFe.Versao = 3.10;
    n.Ide.nNF = 123;
    auto& m = n.Det.Items(0).Prod.med.New();
    m.nLote = "L1";
    m.dFab = dfe::EncodeDateTime(2026, 3, 12);
    // The batch record holds the same date as the medicine, but its expected text is "FAB:
    // 12/03/2026" in both rows, because this builder writes the Brazilian form.
    auto& rastro = n.Det.Items(0).Prod.rastro.New();
    rastro.nLote = "R1";
    rastro.dFab = dfe::EncodeDateTime(2026, 3, 12);
    EXPECT_NE(d.ManterMedicamentos(n, 0).find(std::string(c.fab) + "\r\n"), std::string::npos) << c.fab;
    EXPECT_NE(d.ManterRastro(n, 0).find("FAB: 12/03/2026\r\n"), std::string::npos) << c.fab;
    n.Ide.tpEmis = dfe::teDPEC;
    n.Ide.dhCont = dfe::EncodeDateTime(2026, 3, 12, 10, 5, 7);
    EXPECT_NE(d.ManterContingencia(n).find(std::string(c.inicio) + "|"), std::string::npos) << d.ManterContingencia(n);
    n.Ide.dhCont = dfe::EncodeDateTime(2026, 3, 12);  // at midnight the machine's text has no time
    // substr(5) cuts the five characters of "FAB: " from the expected text and leaves the bare
    // date. Finding "|" directly after it proves that no 00:00:00 was printed.
    EXPECT_NE(d.ManterContingencia(n).find(std::string(c.fab).substr(5) + "|"), std::string::npos)
        << d.ManterContingencia(n);
    // A negative quantity takes the plain text of the machine, "-1,5" or "-1.5". The positive
    // fraction in the next check keeps Brazilian separators and two decimals under both settings.
    EXPECT_EQ(d.FormatarQuantidade(-1.5, false), c.quantidade);
    EXPECT_EQ(d.FormatarQuantidade(1234.5, false), "1.234,50");
    // The title pads number 123 to nine digits and groups them with the machine's thousands
    // separator.
    TfrlDANFeRLRetrato f(d, n, true);
    report::DocInfo info;
    f.PreencherInfoPDF(info);
    EXPECT_EQ(info.title, c.titulo);
    EXPECT_NE(info.keywords.find("; Valor total: "), std::string::npos);
  }
}

TEST(Construtores, ValoresLiquidosEDescontos) {
  Ambiente a;
  auto& d = *a.danfe;
  nfe::TNFe n;
  auto& p = n.Det.New();
  p.Prod.vProd = 100;
  p.Prod.vDesc = 10;
  p.Prod.vOutro = 3;
  p.Prod.vFrete = 5;
  p.Prod.vSeg = 2;
  p.Imposto.ICMS.vICMSDeson = 4;
  EXPECT_DOUBLE_EQ(d.CalcularValorLiquidoItem(n, 0), 100);
  // With TVLFrete the result is vProd 100 + vFrete 5 + vSeg 2 = 107; the discount of 10 and the 3
  // of vOutro stay out of it.
  EXPECT_DOUBLE_EQ(d.CalcularValorLiquidoItem(n, 0, Flag(TVLFrete)), 107);  // freight and insurance together
  d.ExibeICMSDesoneradoComoDesconto = true;
  // With the flag on, the exempted ICMS counts as a discount: vDesc 10 + vICMSDeson 4 = 14.
  EXPECT_DOUBLE_EQ(d.CalcularValorDescontoItem(n, 0), 14);
  // The note has one item, so index 5 is out of range; the answer is 0 instead of an error.
  EXPECT_DOUBLE_EQ(d.CalcularValorLiquidoItem(n, 5), 0);
}

// ---- Layout choice ------------------------------------------------------------------

TEST(Componente, FormPorTipoLeiauteEEtiqueta) {
  // The label flag wins over the layout in portrait but is no form of its own in landscape: there,
  // together with ldReformaTributaria, it leads back to the plain Paisagem. The simplified type
  // ignores the layout, and tiSemGeracao is treated as portrait.
  struct Caso {
    dfe::TFiscTipoImpressao tipo;
    TLeiauteDANFE leiaute;
    bool etiqueta;
    TFormDANFe form;
  } casos[] = {
      {dfe::tiRetrato, ldPadrao, false, TFormDANFe::Retrato},
      {dfe::tiRetrato, ldPadrao, true, TFormDANFe::Etiqueta},
      {dfe::tiRetrato, ldReformaTributaria, false, TFormDANFe::RetratoRTC},
      {dfe::tiRetrato, ldReformaTributaria, true, TFormDANFe::Etiqueta},
      {dfe::tiPaisagem, ldPadrao, false, TFormDANFe::Paisagem},
      {dfe::tiPaisagem, ldReformaTributaria, false, TFormDANFe::PaisagemRTC},
      {dfe::tiPaisagem, ldReformaTributaria, true, TFormDANFe::Paisagem},
      {dfe::tiSimplificado, ldReformaTributaria, false, TFormDANFe::Simplificado},
      {dfe::tiSemGeracao, ldReformaTributaria, false, TFormDANFe::RetratoRTC},
      {dfe::tiSemGeracao, ldPadrao, false, TFormDANFe::Retrato},
  };
  for (const auto& c : casos) {
    TFiscNFeDANFeRL d;
    d.SetTipoDANFE(c.tipo);
    d.LeiauteDANFE = c.leiaute;
    d.Etiqueta = c.etiqueta;
    EXPECT_EQ(d.FormEscolhido(), c.form) << NomeClasseForm(c.form);
  }
  // Every layout has its form, named as the component names it.
  Ambiente a;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  for (TFormDANFe f : {TFormDANFe::Retrato, TFormDANFe::Paisagem, TFormDANFe::Simplificado, TFormDANFe::Etiqueta,
                       TFormDANFe::RetratoRTC, TFormDANFe::PaisagemRTC}) {
    // ClasseForm hands back a factory for the form. It is tested before the call, so that a layout
    // without a form stops the test here instead of calling an empty factory.
    auto classe = ClasseForm(f);
    ASSERT_TRUE(classe) << NomeClasseForm(f);
    EXPECT_STREQ(classe(*a.danfe, n, true)->NomeClasse(), NomeClasseForm(f));
  }
  // The portrait layout never shows the EAN column; the builder still follows the request.
  TFiscNFeDANFeRL d;
  // The getter still answers false after this call, while ManterCodigoEANXProd puts the EAN
  // between code and description anyway. For "SEM GTIN" it leaves out both the EAN and its
  // separator.
  d.SetExibeEAN(true);
  EXPECT_FALSE(d.ExibeEAN());
  EXPECT_EQ(d.ManterCodigoEANXProd("7891234567895", "P1", "Parafuso"), "P1 - 7891234567895 - Parafuso");
  EXPECT_EQ(d.ManterCodigoEANXProd("SEM GTIN", "P1", "Parafuso"), "P1 - Parafuso");
}

// ---- Status -----------------------------------------------------------------------------

TEST(Retrato, TextosDeSituacao) {
  // One row per outcome of cStat: 100 and 150 print plainly, 101 and 135 as cancelled, 110 and 205
  // as denied. The cancelada flag overrides an authorised 100. Status 539 hides the protocol and
  // shows the note's own xMotivo. With cStat 0 the emission type decides: a normal note is marked
  // as not sent, an offline one gets no mark and keeps its protocol row.
  struct Caso {
    int cStat;
    dfe::TFiscTipoEmissao tpEmis;
    bool cancelada;
    const char* banner;
    const char* xMotivo;
    bool protocolo;
    const char* marca;
  } casos[] = {
      {0, dfe::teNormal, false, "", "NF-E NÃO ENVIADA PARA SEFAZ", false,
       "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL"},
      {100, dfe::teNormal, false, "", "", true, ""},
      {150, dfe::teNormal, false, "", "", true, ""},
      {101, dfe::teNormal, false, "NF-e CANCELADA", "NF-e CANCELADA", true, ""},
      {135, dfe::teNormal, false, "NF-e CANCELADA", "NF-e CANCELADA", true, ""},
      {110, dfe::teNormal, false, "NF-e DENEGADA", "NF-e DENEGADA", true, ""},
      {205, dfe::teNormal, false, "NF-e DENEGADA", "NF-e DENEGADA", true, ""},
      {100, dfe::teNormal, true, "NF-e CANCELADA", "NF-e CANCELADA", true, ""},
      {539, dfe::teNormal, false, "", "Rejeicao: duplicidade", false, ""},
      {0, dfe::teOffLine, false, "", "", true, ""},
  };
  for (const auto& c : casos) {
    Ambiente a;
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    n.infNFe.ID = "NFe35260311222333000181550010000001231123456780";
    n.Ide.tpEmis = c.tpEmis;
    n.procNFe.cStat = c.cStat;
    // This reason is set in every row, yet only the one for 539 expects it; elsewhere a fixed text
    // or none must take its place.
    n.procNFe.xMotivo = "Rejeicao: duplicidade";
    a.danfe->Cancelada = c.cancelada;
    TfrlDANFeRLRetrato f(*a.danfe, n, true);
    f.Gerar();
    // Prepared() is filled by Gerar, so it is read only after that call.
    const auto& e = f.Prepared();
    SCOPED_TRACE(c.cStat);
    // A hidden banner counts as empty, whatever text it may still hold.
    EXPECT_EQ(e.bannerVisivel ? e.banner : "", c.banner);
    EXPECT_EQ(e.xMotivo, c.xMotivo);
    EXPECT_EQ(e.protocoloVisivel, c.protocolo);
    EXPECT_EQ(e.homologacao, c.marca);
  }
  Ambiente a;
  nfe::TNFe h;
  nfe::test::FillNFe(h);
  // The test environment alone brings its mark, even though cStat 100 says the note was
  // authorised.
  h.Ide.tpAmb = dfe::taHomologacao;
  h.procNFe.cStat = 100;
  TfrlDANFeRLRetrato f(*a.danfe, h, true);
  f.Gerar();
  EXPECT_EQ(f.Prepared().homologacao, "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");
}

// The protocol row by emission type: the printer's protocol wins on a normal
// note; a DPEC without its protocol shows the EPEC register, one with it the
// note's own protocol and receipt time.
TEST(Retrato, ProtocoloPorTipoDeEmissao) {
  // Each row runs with Protocolo set to "999" on the component, and it shows in the first two
  // only. The offline row prints neither that nor the note's nProt: its value stays empty and the
  // contingency notice appears.
  struct Caso {
    dfe::TFiscTipoEmissao tpEmis;
    const char* nProt;
    const char* descricao;
    const char* valor;
    const char* aviso;
  } casos[] = {
      {dfe::teNormal, "135260000000001", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "999", ""},
      {dfe::teDPEC, "", "NÚMERO DE REGISTRO DO EPEC", "999",
       "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil"},
      {dfe::teDPEC, "135260000000001", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "135260000000001 12/03/2026 10:00:05", ""},
      {dfe::teOffLine, "135260000000001", "PROTOCOLO DE AUTORIZAÇÃO DE USO", "",
       "DANFE em Contingência - Impresso em decorrência de problemas técnicos"},
  };
  for (const auto& c : casos) {
    Ambiente a;
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    n.Ide.tpEmis = c.tpEmis;
    n.procNFe.cStat = 100;
    n.procNFe.nProt = c.nProt;
    n.procNFe.dhRecbto = dfe::EncodeDateTime(2026, 3, 12, 10, 0, 5);
    a.danfe->Protocolo = "999";
    TfrlDANFeRLRetrato f(*a.danfe, n, true);
    f.Gerar();
    const auto& e = f.Prepared();
    SCOPED_TRACE(std::string(c.nProt) + " " + std::to_string(c.tpEmis));
    EXPECT_EQ(e.protocoloDescricao, c.descricao);
    EXPECT_EQ(e.protocoloValor, c.valor);
    EXPECT_EQ(e.avisoContingencia ? e.textoAvisoContingencia : "", c.aviso);
  }
}

// ---- PDF output -----------------------------------------------------------------------

using test::Saida;

TEST(RetratoPDF, PaginaA4ComTitulosNumeroChaveECodigoDeBarras) {
  Ambiente a;
  auto& n = NovaNota(a, "normal");
  std::string pdf = Saida(a, n, "normal");
  std::string info = rt::PdfInfo(pdf);
  EXPECT_EQ(rt::InfoField(info, "Title"), "DANFE - Nota fiscal nº 000.000.123");
  EXPECT_EQ(rt::InfoField(info, "Pages"), "1");
  EXPECT_EQ(rt::InfoField(info, "Page size"), "595 x 842 pts (A4)");
  std::string meta = rt::PdfMeta(pdf);
  // The ampersand of the customer's name is expected as an entity because the PDF metadata is XML.
  EXPECT_NE(meta.find("Número:000.000.123; Data de emissão: 10/03/2026; Destinatário: Cliente &amp; Filhos Ltda; "
                      "CNPJ: 11222333000181; Valor total: 33,20"),
            std::string::npos)
      << meta;
  std::string texto = rt::PdfText(pdf);
  std::string chave = dfe::RemoverPrefixoChave(n.NFe().infNFe.ID);
  for (std::string s : {std::string("Nº 000.000.123"), std::string("SÉRIE 001"), std::string("fl. 1/1"),
                        dfe::FormatarChaveAcesso(chave), std::string("DESTINATÁRIO / REMETENTE"),
                        // printed as the XML has it (the writer takes the accents out)
                        std::string("Parafuso sextavado aco 10mm"), std::string("CÁLCULO DO IMPOSTO"),
                        std::string("135260000012345 10/03/2026 10:21:00"), std::string("DADOS ADICIONAIS")})
    EXPECT_NE(texto.find(s), std::string::npos) << s;
  // The note carries PIS and COFINS totals; the tax box has no columns for them.
  EXPECT_EQ(texto.find("VALOR DO PIS"), std::string::npos);
  // These are checks for absence; the title, number and key found above show that text was
  // extracted at all, so they do not pass on an empty result.
  EXPECT_EQ(texto.find("VALOR DA COFINS"), std::string::npos);
  // The model still holds the accented text; the DANFE shows the document's.
  EXPECT_EQ(n.NFe().Det.Items(0).Prod.xProd, "Parafuso sextavado aço 10mm");
  EXPECT_EQ(texto.find("sextavado aço"), std::string::npos);
  // The barcode is decoded from the rendered page, so this proves that it can be read and holds
  // the bare access key without its prefix. Comparing the whole list also rules out a second
  // symbol.
  auto simbolos = rt::DecodeSymbols(pdf, 1, 300, Temp("zbar"));
  EXPECT_EQ(simbolos, std::vector<std::string>{"CODE-128:" + chave});
  auto fontes = rt::PdfFonts(pdf);
  // The loop below would pass without checking anything on an empty list, so at least one font is
  // required first.
  ASSERT_FALSE(fontes.empty());
  for (const auto& f : fontes) EXPECT_TRUE(f.embedded) << f.line;
}

TEST(RetratoPDF, HomologacaoECanceladaMostramSuasMarcas) {
  struct Caso {
    const char* fixture;
    const char* texto;
  } casos[] = {{"homologacao", "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"}, {"cancelada", "NF-e CANCELADA"}};
  for (const auto& c : casos) {
    Ambiente a;
    auto& n = NovaNota(a, c.fixture);
    std::string texto = rt::PdfText(Saida(a, n, c.fixture));
    EXPECT_NE(texto.find(c.texto), std::string::npos) << c.fixture;
  }
}

TEST(RetratoPDF, ContingenciaFSDATemSegundoCodigoDeBarras) {
  Ambiente a;
  auto& n = NovaNota(a, "contingencia");
  std::string pdf = Saida(a, n, "contingencia");
  std::string texto = rt::PdfText(pdf);
  EXPECT_NE(texto.find("DADOS DA NF-E"), std::string::npos);
  EXPECT_NE(texto.find("DANFE em Contingência - Impresso em decorrência de problemas técnicos"), std::string::npos);
  std::string chave = dfe::RemoverPrefixoChave(n.NFe().infNFe.ID);
  // The second barcode holds a contingency key of 36 digits, built by the nfe component from the
  // same note, next to the usual access key.
  std::string contingencia = a.nfe->GerarChaveContingencia(n.NFe());
  ASSERT_EQ(contingencia.size(), 36u);
  auto simbolos = rt::DecodeSymbols(pdf, 1, 300, Temp("zbar-fs"));
  // The decoder's order of symbols carries no meaning here, so both lists are sorted before they
  // are compared.
  std::sort(simbolos.begin(), simbolos.end());
  std::vector<std::string> esperado = {"CODE-128:" + chave, "CODE-128:" + contingencia};
  std::sort(esperado.begin(), esperado.end());
  EXPECT_EQ(simbolos, esperado);
}

TEST(RetratoPDF, SegundaPaginaContinuaItensEInformacoes) {
  Ambiente a;
  auto& n = NovaNota(a, "multipagina");
  std::string pdf = Saida(a, n, "multipagina");
  int paginas = std::stoi(rt::InfoField(rt::PdfInfo(pdf), "Pages"));
  // The number of pages depends on how the text flows, so only the minimum is fixed and the "fl.
  // n/total" marks are checked against the count read from the PDF. Without a second page the
  // reads below would have nothing to look at.
  ASSERT_GE(paginas, 2);
  std::string p1 = rt::PdfText(pdf, 1), p2 = rt::PdfText(pdf, 2);
  EXPECT_NE(p1.find("fl. 1/" + std::to_string(paginas)), std::string::npos);
  EXPECT_NE(p2.find("fl. 2/" + std::to_string(paginas)), std::string::npos);
  EXPECT_NE(p2.find("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"), std::string::npos);
  // The stub, recipient, tax and additional data boxes belong to page 1 only; a continuation page
  // gives their room to the items.
  for (const char* ausente : {"RECEBEMOS DE", "DESTINATÁRIO / REMETENTE", "DADOS ADICIONAIS", "CÁLCULO DO IMPOSTO"})
    EXPECT_EQ(p2.find(ausente), std::string::npos) << ausente;
  // The continuation box may fall on any page after the first, so the whole document is searched
  // here.
  std::string tudo = rt::PdfText(pdf);
  EXPECT_NE(tudo.find("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), std::string::npos);
  EXPECT_NE(tudo.find("Item de teste numero 70"), std::string::npos);
  // The last words of the long text reach the continuation box.
  EXPECT_NE(tudo.find("numero 59 da nota."), std::string::npos);
}

TEST(RetratoPDF, TextoSemBrancosVaiTodoParaAContinuacao) {
  Ambiente a;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  // Observations and referenced keys also feed the additional data. Clearing them leaves infCpl as
  // the only source, which makes the exact length of 3000 below possible.
  n.InfAdic.obsCont.Clear();
  n.Ide.NFref.Clear();
  // The text is cut at blanks only. With none in 3000 characters no part can stay in the box, so
  // it remains empty and the whole text moves on uncut.
  n.InfAdic.infCpl = std::string(3000, 'X');
  TfrlDANFeRLRetrato f(*a.danfe, n, true);
  f.Gerar();
  EXPECT_EQ(f.Prepared().dadosAdicionais, "");
  EXPECT_EQ(f.Prepared().continuacao.size(), 3000u);

  // Growing box: never a continuation, the box takes the whole text.
  std::string texto;
  // Each sentence ends in a blank, the last one included, and the comparison below is exact, so
  // the growing box has to keep even the trailing blank.
  for (int i = 0; i < 40; ++i) texto += "Frase complementar " + std::to_string(i) + ". ";
  n.InfAdic.infCpl = texto;
  a.danfe->ExpandirDadosAdicionaisAuto = true;
  TfrlDANFeRLRetrato g(*a.danfe, n, true);
  report::Document doc = g.Gerar();
  EXPECT_EQ(g.Prepared().continuacao, "");
  EXPECT_EQ(g.Prepared().dadosAdicionais, texto);
  EXPECT_TRUE(Contem(TextosDaPagina(doc.pages.at(0)), "Frase complementar 39."));
}

// The watermark: across the middle of the page; on page 1 halfway down from
// the items heading to the additional data, from page 2 on at 300 from the
// page's top. A watermark setting that names no file prints none.
TEST(Retrato, MarcaDaguaEntreOsItensEOsDadosAdicionais) {
  // The width of 50 pixels serves as the mark's identity: marcaDe finds the watermark among a
  // page's images by it. Another image of that width in the note would be mistaken for it.
  QImage img(50, 30, QImage::Format_RGB32);
  img.fill(Qt::lightGray);
  const fs::path marca = Temp("retrato-marca") / "marca.png";
  ASSERT_TRUE(img.save(QString::fromStdString(marca.string())));
  // One design pixel in page units; dividing a page coordinate by it gives back the design units
  // used in the expected numbers.
  const double u = report::px96(1);
  // The result points into the page's own operations, so the document has to outlive it.
  auto marcaDe = [](const report::Page& p) -> const report::ImageOp* {
    for (const auto& op : p.ops)
      if (auto* i = std::get_if<report::ImageOp>(&op))
        if (i->image && i->image->width() == 50) return i;
    return nullptr;
  };
  // Looks for a text whose first line equals the title exactly and returns its top in whole design
  // units, less 1. A title that is not found gives -1, which the assertions below reject.
  auto topoDe = [u](const report::Page& p, const std::string& titulo) {
    for (const auto& op : p.ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!t->lines.empty() && t->lines[0] == titulo) return std::round(t->rect.y / u) - 1;
    return -1.0;
  };
  Ambiente a;
  a.danfe->MarcadAgua = marca.string();
  auto& n = NovaNota(a, "multipagina");
  TfrlDANFeRLRetrato f(*a.danfe, n.NFe(), true);
  report::Document doc = f.Gerar();
  ASSERT_GE(doc.pages.size(), 2u);
  const report::Page& p1 = doc.pages[0];
  const report::ImageOp* m1 = marcaDe(p1);
  ASSERT_TRUE(m1);
  const double itens = topoDe(p1, "DADOS DO PRODUTO / SERVIÇOS"), adicionais = topoDe(p1, "DADOS ADICIONAIS");
  ASSERT_GT(itens, 0);
  ASSERT_GT(adicionais, itens);
  // The 117 lifts the image above the midpoint between the two headings. With headings at 400 and
  // 900, for example, the top would be 400 + 250 - 117 = 533. The tolerance of 0.51 absorbs the
  // rounding to whole units.
  EXPECT_NEAR(m1->rect.y / u, itens + std::floor((adicionais - itens) / 2) - 117, 0.51);
  EXPECT_NEAR(m1->rect.w / u, 327, 0.01);
  // The middle of the mark, its left edge plus half of 327, has to meet the middle of the page.
  EXPECT_NEAR(m1->rect.x / u + 327.0 / 2, p1.width / u / 2, 1.0);
  const report::ImageOp* m2 = marcaDe(doc.pages[1]);
  ASSERT_TRUE(m2);
  EXPECT_NEAR(m2->rect.y / u, 300, 0.01);

  a.danfe->MarcadAgua = (marca.parent_path() / "nao-existe.png").string();
  TfrlDANFeRLRetrato sem(*a.danfe, n.NFe(), true);
  // The temporary document lives until the end of this statement, which is enough because the
  // returned pointer is only tested for null.
  EXPECT_FALSE(marcaDe(sem.Gerar().pages.at(0)));
}

TEST(Retrato, FormularioContinuoImprimeSoOsDados) {
  Ambiente a;
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  n.infNFe.ID = "NFe35260311222333000181550010000001231123456780";
  // The fixed captions follow the second field, while the note's data has to print in both modes.
  struct Caso {
    bool continuo;
    bool fixos;
  } casos[] = {{false, true}, {true, false}};
  for (const auto& c : casos) {
    a.danfe->FormularioContinuo = c.continuo;
    TfrlDANFeRLRetrato f(*a.danfe, n, true);
    auto textos = TextosDaPagina(f.Gerar().pages.at(0));
    for (const char* fixo : {"DANFE", "RECEBEMOS DE", "CHAVE DE ACESSO", "IDENTIFICAÇAO DO EMITENTE", "1 - SAÍDA"})
      EXPECT_EQ(Contem(textos, fixo), c.fixos) << fixo;
    for (const char* dado : {"Nº 000.001.234", "ELETRÔNICA", "Cliente & Filhos Ltda", "3526 0311"})
      EXPECT_TRUE(Contem(textos, dado)) << dado;
  }
  // The barcode stub is not among the pre-printed parts: its frame, its line
  // beside "NF-e" (at 447), its statement, captions and "NF-e" still print on
  // continuous paper.
  a.danfe->PosCanhotoLayout = prlBarra;
  // FormularioContinuo is still true from the last row of the table, so this form prints on
  // continuous paper with the barcode stub.
  TfrlDANFeRLRetrato f(*a.danfe, n, true);
  const report::Page p = f.Gerar().pages.at(0);
  auto textos = TextosDaPagina(p);
  for (const char* doCanhoto : {"RECEBEMOS DE", "DATA DE RECEBIMENTO", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"})
    EXPECT_TRUE(Contem(textos, doCanhoto)) << doCanhoto;
  // std::find asks for a text that is exactly "NF-e"; a longer text that merely contains it does
  // not count.
  EXPECT_NE(std::find(textos.begin(), textos.end(), "NF-e"), textos.end());
  const double x = a.danfe->MargemEsquerda() + report::px96(447);
  bool linha = false;
  // The line sought is vertical: both of its ends must lie at the same x, the left margin plus 447
  // design pixels.
  for (const auto& op : p.ops)
    if (auto* l = std::get_if<report::LineOp>(&op))
      if (std::abs(l->x1 - x) < 1e-6 && std::abs(l->x2 - x) < 1e-6) linha = true;
  EXPECT_TRUE(linha);
}

TEST(Retrato, CanhotoComCodigoDeBarrasNoTopoOuNoRodape) {
  // The key's barcode prints once on the page, and the prlBarra stub adds a second one, wherever
  // the stub is placed.
  struct Caso {
    TPosRecibo pos;
    TPosReciboLayout layout;
    int barras;
    bool noTopo;
  } casos[] = {{prCabecalho, prlPadrao, 1, true}, {prCabecalho, prlBarra, 2, true}, {prRodape, prlBarra, 2, false},
               {prRodape, prlPadrao, 1, false}};
  for (const auto& c : casos) {
    Ambiente a;
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    n.infNFe.ID = "NFe35260311222333000181550010000001231123456780";
    a.danfe->PosCanhoto = c.pos;
    a.danfe->PosCanhotoLayout = c.layout;
    TfrlDANFeRLRetrato f(*a.danfe, n, true);
    report::Page p = f.Gerar().pages.at(0);
    int barras = 0;
    // Only symbols holding the 44 digits without the "NFe" prefix are counted; each match adds 1.
    for (const auto& op : p.ops)
      if (auto* s = std::get_if<report::SymbolOp>(&op))
        barras += s->data == "35260311222333000181550010000001231123456780";
    EXPECT_EQ(barras, c.barras);
    const report::TextOp* recebemos = nullptr;
    for (const auto& op : p.ops)
      if (auto* t = std::get_if<report::TextOp>(&op))
        if (!t->lines.empty() && t->lines[0].rfind("RECEBEMOS DE", 0) == 0) recebemos = t;
    ASSERT_TRUE(recebemos);
    // The position of the stub's statement tells where the stub is: above 30 it is at the top of
    // the page, otherwise in the footer.
    EXPECT_EQ(recebemos->rect.y < 30, c.noTopo);
  }
}

TEST(Retrato, LogoDeTamanhoFixo) {
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::blue);
  fs::path arq = Temp("logo-fixo") / "logo.png";
  img.save(QString::fromStdString(arq.string()));
  // A y of -1 means that the height is not checked for that placement. Above the text the logo is
  // centred in a width of 262: 131 less half of its own 60 gives x = 101.
  struct Caso {
    bool emCima;
    double x, y;  // design units
  } casos[] = {{false, 4, -1}, {true, 262.0 / 2 - 30, 3}};
  for (const auto& c : casos) {
    Ambiente a;
    nfe::TNFe n;
    nfe::test::FillNFe(n);
    a.danfe->Logo = arq.string();
    a.danfe->TamanhoLogoWidth = 60;
    a.danfe->TamanhoLogoHeight = 30;
    a.danfe->LogoemCima = c.emCima;
    a.danfe->Fonte().TamanhoFonteEndereco = 0;
    TfrlDANFeRLRetrato f(*a.danfe, n, true);
    report::Page p = f.Gerar().pages.at(0);
    const report::ImageOp* logo = nullptr;
    for (const auto& op : p.ops)
      if (auto* i = std::get_if<report::ImageOp>(&op)) logo = i;
    ASSERT_TRUE(logo);
    // The size comes from the two settings, 60 by 30 design pixels, and not from the 40 by 20
    // pixels of the image.
    EXPECT_NEAR(logo->rect.w, report::px96(60), 1e-9);
    EXPECT_NEAR(logo->rect.h, report::px96(30), 1e-9);
    EXPECT_NEAR(logo->rect.x, a.danfe->MargemEsquerda() + report::px96(c.x), 1e-9);
    // The issuer band starts below the stub and the cut line (57 + 16).
    if (c.y >= 0) EXPECT_NEAR(logo->rect.y, a.danfe->MargemSuperior() + report::px96(57 + 16 + c.y), 1e-9);
    // The address is one text with the formatted CEP and phone (wrapped to the box).
    std::string tudo;
    // The address may wrap anywhere, so the page's texts are joined with blanks before the search
    // for the full sentence.
    for (const auto& t : TextosDaPagina(p)) tudo += t + " ";
    EXPECT_NE(tudo.find("Centro - Sao Paulo - SP - 01001-000 - (11)3333-4444"), std::string::npos) << tudo.substr(0, 400);
    // The name memo keeps its design's centring in both placements, and the
    // address takes its size setting after the font settings: one never
    // filled prints at 5.
    auto texto = [&p](const std::string& inicio) -> const report::TextOp* {
      // Matches on the start of the first line, which still works when the rest of the text wraps.
      // The pointer refers into p, the page captured by reference.
      for (const auto& op : p.ops)
        if (auto* t = std::get_if<report::TextOp>(&op))
          if (!t->lines.empty() && t->lines[0].rfind(inicio, 0) == 0) return t;
      return nullptr;
    };
    const auto* nome = texto(n.Emit.xNome);
    ASSERT_TRUE(nome);
    EXPECT_EQ(nome->align, report::Align::Center);
    // Eight characters of the street are enough to find the address, whatever the point at which
    // its first line breaks.
    const auto* endereco = texto(n.Emit.EnderEmit.xLgr.substr(0, 8));
    ASSERT_TRUE(endereco);
    EXPECT_DOUBLE_EQ(endereco->font.points, 5);
  }
}

// ---- Names, errors and chains --------------------------------------------------------

TEST(Componente, NomesDosPDFsEErros) {
  fs::path root = Temp("root");
  // The root is global to the process and ResetRoot undoes it at the end. The checks in between
  // are EXPECTs, so a failed one does not leave the test before that call.
  paths::SetRoot(root);
  Ambiente a;
  NovaNota(a, "normal", 1);
  NovaNota(a, "normal", 2);
  fs::path pasta = Temp("pdfs");
  a.danfe->SetPathPDF(pasta.string());
  // Null stands for all loaded notes. Each gets its own file named after its key, and ArquivoPDF
  // lists the paths in note order, separated by line ends.
  a.danfe->ImprimirDANFEPDF(nullptr);
  std::string k1 = dfe::RemoverPrefixoChave(a.nfe->NotasFiscais().Items(0).NFe().infNFe.ID);
  std::string k2 = dfe::RemoverPrefixoChave(a.nfe->NotasFiscais().Items(1).NFe().infNFe.ID);
  std::string f1 = (pasta / (k1 + "-nfe.pdf")).string(), f2 = (pasta / (k2 + "-nfe.pdf")).string();
  EXPECT_EQ(a.danfe->ArquivoPDF(), f1 + "\r\n" + f2);
  EXPECT_TRUE(fs::exists(f1));
  EXPECT_TRUE(fs::exists(f2));
  EXPECT_EQ(a.danfe->IndexImpressaoIndividual(), 0);

  // A fixed name: every note is written to that one file, the last remaining.
  a.danfe->SetNomeDocumento("lote");
  // The list still has one entry per note, so the same path appears twice although a single file
  // exists.
  a.danfe->ImprimirDANFEPDF(nullptr);
  EXPECT_EQ(a.danfe->ArquivoPDF(), (pasta / "lote.pdf").string() + "\r\n" + (pasta / "lote.pdf").string());
  EXPECT_TRUE(fs::exists(pasta / "lote.pdf"));
  EXPECT_FALSE(fs::exists(pasta / "lote_2.pdf"));

  // A bare name goes into the program's folder.
  EXPECT_EQ(TDFeReportFortes::AjustarFiltroPDF("solto.pdf"), (paths::ExeDir() / "solto.pdf").string());
  // Mensagem runs the call and returns the text of the error it raises; a name made of blanks
  // counts as missing.
  EXPECT_EQ(Mensagem([] { TDFeReportFortes::AjustarFiltroPDF("  "); }), "Erro ao gerar PDF. Arquivo não informado");
  // A plain file stands where a folder would be needed, so creating "sub" below it must fail. The
  // message names the folder, closed with a slash.
  fs::path arquivo = Temp("bloqueio") / "arquivo";
  std::ofstream(arquivo) << "x";
  EXPECT_EQ(Mensagem([&] { TDFeReportFortes::AjustarFiltroPDF((arquivo / "sub" / "x.pdf").string()); }),
            "Erro ao gerar PDF. Diretório: " + (arquivo / "sub").string() + "/ não pode ser criado");

  // Streams: a null one is refused; a given one holds the last note's PDF.
  EXPECT_EQ(Mensagem([&] { a.danfe->ImprimirDANFEPDF(static_cast<std::string*>(nullptr), nullptr); }),
            "AStream precisa estar definido");
  // The old content has to be replaced and not appended to: the PDF signature is expected at
  // position 0.
  std::string stream = "lixo";
  a.danfe->ImprimirDANFEPDF(stream, &a.nfe->NotasFiscais().Items(1).NFe());
  EXPECT_EQ(stream.rfind("%PDF-", 0), 0u);
  paths::ResetRoot();
}

TEST(Componente, SemNotasNadaAcontece) {
  Ambiente a;
  // With no notes loaded, both calls must return quietly, and the list of written files stays
  // empty.
  a.danfe->ImprimirDANFEPDF(nullptr);
  EXPECT_EQ(a.danfe->ArquivoPDF(), "");
  a.danfe->ImprimirDANFE(nullptr);
}

TEST(Componente, TresNotasNumaVisualizacaoReiniciamAsPaginas) {
  ui::testing::ScriptedDialogs dialogs;
  Ambiente a;
  NovaNota(a, "normal", 1);
  NovaNota(a, "multipagina", 2);
  NovaNota(a, "normal", 3);
  a.danfe->MostraPreview = true;
  std::vector<std::string> folhas;
  int paginas = 0;
  // The handler is registered before printing starts, because ImprimirDANFE opens the preview as a
  // modal form and the handler has to inspect and close it. ExpectAllUsed then proves that it
  // really ran.
  dialogs.Modal<report::TPreviewForm>([&](report::TPreviewForm& f) {
    EXPECT_EQ(f.Caption(), "DANFe");
    paginas = f.PageCount();
    for (const auto& p : f.Doc().pages)
      for (const auto& t : TextosDaPagina(p))
        if (t.rfind("fl. ", 0) == 0) folhas.push_back(t);
    f.SetModalResult(ui::mrCancel);
  });
  a.danfe->ImprimirDANFE(nullptr);
  dialogs.ExpectAllUsed();
  // At least four sheets: one for each short note and two or more for the long one. The total in
  // each mark counts the pages of its own note, so the last sheet is again "fl. 1/1".
  ASSERT_GE(folhas.size(), 4u);
  EXPECT_EQ(folhas.front(), "fl. 1/1");
  EXPECT_EQ(folhas[1].rfind("fl. 1/", 0), 0u);
  EXPECT_EQ(folhas[2].rfind("fl. 2/", 0), 0u);
  EXPECT_EQ(folhas.back(), "fl. 1/1");
  // One sheet mark per page, no more and no fewer.
  EXPECT_EQ(static_cast<int>(folhas.size()), paginas);
}

TEST(Componente, ImpressaoSemVisualizacaoVaiParaOTrabalho) {
  Ambiente a;
  NovaNota(a, "normal", 1);
  NovaNota(a, "normal", 2);
  std::string job = (Temp("job") / "job.pdf").string();
  // This static setting sends the print job to a file. It is cleared right after printing, before
  // any check, so that later tests do not inherit it.
  TDFeReportFortes::ArquivoImpressao = job;
  a.danfe->ImprimirDANFECancelado(nullptr);
  TDFeReportFortes::ArquivoImpressao.clear();
  // The cancelled state holds for this one print: the pages carry the banner, yet the flag on the
  // component is false again afterwards.
  EXPECT_FALSE(a.danfe->Cancelada);
  // Both notes go into one job, one page each.
  EXPECT_EQ(rt::InfoField(rt::PdfInfo(job), "Pages"), "2");
  EXPECT_NE(rt::PdfText(job).find("NF-e CANCELADA"), std::string::npos);
}

TEST(Logo, ArquivoOuBytesDeImagemSomente) {
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray png;
  QBuffer buf(&png);
  // The image is kept in two forms, as PNG bytes in memory and as a file, because CarregarLogo
  // accepts either in the same string argument.
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  fs::path arq = Temp("logo") / "logo.png";
  img.save(QString::fromStdString(arq.string()));
  QImage out;
  EXPECT_TRUE(TDFeReportFortes::CarregarLogo(out, arq.string()));
  EXPECT_EQ(out.width(), 20);
  EXPECT_TRUE(TDFeReportFortes::CarregarLogo(out, png.toStdString()));
  EXPECT_EQ(out.height(), 10);
  EXPECT_FALSE(TDFeReportFortes::CarregarLogo(out, "   "));
  // A failed load also clears the image left over from the previous call.
  EXPECT_TRUE(out.isNull());
  EXPECT_FALSE(TDFeReportFortes::CarregarLogo(out, "C:\\Quinvo\\Imagens\\nao-existe.jpg"));
  EXPECT_FALSE(TDFeReportFortes::CarregarLogo(out, "texto qualquer que não é imagem"));
  // A file that exists is the logo, read or not.
  fs::path texto = Temp("logo") / "logo.txt";
  std::ofstream(texto) << "não é imagem";
  // The result says that the file was taken as the logo, not that it could be decoded, so a caller
  // has to test the image for null as well.
  EXPECT_TRUE(TDFeReportFortes::CarregarLogo(out, texto.string()));
  EXPECT_TRUE(out.isNull());
}

TEST(Tela, VisualizacaoDoDANFe) {
  Ambiente a;
  auto& n = NovaNota(a, "normal");
  TfrlDANFeRLRetrato f(*a.danfe, n.NFe(), false);
  report::PreviewOptions o;
  o.caption = "DANFe";
  report::TPreviewForm form(nullptr, f.Gerar(), o);
  form.SetWindowState(ui::wsNormal);
  form.SetClientSize(900, 1000);
  form.Show();
  // Pending events are handled first, so that the form has been laid out and painted before it is
  // grabbed.
  ui::testing::Drain();
  fs::path png = rt::TestOutput("screens") / "DANFePreview.png";
  // The file has to exist before its size is read. The size limit then serves as a rough sign that
  // more than an empty window was drawn.
  ASSERT_TRUE(ui::testing::Grab(&form, png.string()));
  EXPECT_GT(fs::file_size(png), 10000u);
  form.Close();
}

// The text-fitting routines of the report utilities: a memo's font shrinks
// until its text fits (not below the minimum); a text spreads over a width
// through its separators.
TEST(ReportFortes, TextFitting) {
  report::Font f;
  f.points = 12;
  const std::vector<std::string> linhas{"DOCUMENTO AUXILIAR DA NOTA ", "FISCAL ELETRÔNICA"};
  // The target is 70% of the joined text's width at 12 points, so the font has to shrink. The
  // lines are measured as one text, as the checks below do with linhas[0] + linhas[1].
  const double largura = report::TextEngine::Width("DOCUMENTO AUXILIAR DA NOTA FISCAL ELETRÔNICA", f) * 0.7;
  report::Font menor = f;
  TDFeReportFortes::DiminuirFonteSeNecessario(menor, linhas, largura, 1);
  EXPECT_LT(menor.points, 12);
  EXPECT_LE(report::TextEngine::Width(linhas[0] + linhas[1], menor), largura);
  // One point more must no longer fit, which shows that the shrinking stops at the first size that
  // does instead of going on to the minimum.
  report::Font antes = menor;
  antes.points += 1;
  EXPECT_GT(report::TextEngine::Width(linhas[0] + linhas[1], antes), largura);
  report::Font limitada = f;
  // No size fits a width of 1, so the minimum of 10 ends the shrinking even though the text still
  // overflows.
  TDFeReportFortes::DiminuirFonteSeNecessario(limitada, linhas, 1, 10);
  EXPECT_EQ(limitada.points, 10);
  report::Font cabe = f;
  TDFeReportFortes::DiminuirFonteSeNecessario(cabe, linhas, 1000, 1);
  EXPECT_EQ(cabe.points, 12);

  // With no width to fill, each "|" becomes a single blank, and a text without separators comes
  // back unchanged.
  EXPECT_EQ(TDFeReportFortes::EspacejarTextoGrafico("A|B|C", 0, f), "A B C");
  EXPECT_EQ(TDFeReportFortes::EspacejarTextoGrafico("ABC", 0, f), "ABC");
  const double alvo = report::TextEngine::Width("A          B          C", f);
  const std::string t = TDFeReportFortes::EspacejarTextoGrafico("A|B|C", alvo, f);
  EXPECT_LT(report::TextEngine::Width(t, f), alvo);
  // The result stays below the target, but one more blank would reach it: the filling goes as far
  // as it can without touching the width. The 0.01 allows for rounding in the measured widths.
  EXPECT_GE(report::TextEngine::Width(t + " ", f), alvo - 0.01);
  // The blanks shared evenly, the extra one to the right-most separator.
  const size_t b = t.find('B');
  ASSERT_NE(b, std::string::npos);
  // Counts the blanks on each side of B. In "A", two blanks, "B", three blanks, "C", b is 3 and
  // the size is 8, so the counts are 3 - 1 = 2 and 7 - 4 = 3.
  const size_t antesB = b - 1, depoisB = t.size() - 1 - (b + 1);
  EXPECT_TRUE(depoisB == antesB || depoisB == antesB + 1) << "[" << t << "]";
  EXPECT_EQ(t.front(), 'A');
  EXPECT_EQ(t.back(), 'C');
  const std::string d = TDFeReportFortes::EspacejarTextoGrafico("Ação", alvo, f);
  EXPECT_EQ(d.rfind("Ação", 0), 0u);
  // "Ação" takes six bytes in UTF-8, since ç and ã need two each. From byte 6 on only blanks may
  // follow: a text without separators is filled at its end.
  EXPECT_EQ(d.find_first_not_of(' ', 6), std::string::npos);

  TFiscDFeReport config;
  // The answer follows MostraStatus in both directions.
  config.MostraStatus = false;
  EXPECT_FALSE(TDFeReportFortes::AjustarFiltroStream(config));
  config.MostraStatus = true;
  EXPECT_TRUE(TDFeReportFortes::AjustarFiltroStream(config));
}

}  // namespace
}  // namespace quinvo::prints
