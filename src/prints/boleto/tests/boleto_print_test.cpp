#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <variant>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/testing/message.h"
#include "boleto/testing/output.h"
#include "dfe/component/dizirare_smtp.h"
#include "platform/crypto/encoding.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "prints/boleto/tests/command_output.h"
#include "prints/boleto/fisc_boleto_fc_fortes.h"

namespace quinvo::prints::boleto {
namespace {

namespace fs = std::filesystem;
using namespace quinvo::boleto;

std::string Message(const std::function<void()>& f) { return quinvo::boleto::testing::MessageOf<EFiscBoleto>(f); }

using testing::Saida;

class BoletoPrint : public ::testing::Test {
 protected:
  // A Brazilian machine, as the installation's: dates read 14/03/2025.
  void TearDown() override { QLocale::setDefault(localeAntes); }
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InstalarBancos();
    boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoSicoob);
    boleto.Relogio = [] { return EncodeDateTime(2025, 3, 14, 9, 0, 0); };
    TFiscCedente& c = boleto.Cedente;
    c.Nome = "EMPRESA MODELO LTDA";
    c.CNPJCPF = "11.222.333/0001-81";
    c.Agencia = "3069";
    c.AgenciaDigito = "0";
    c.Conta = "12345";
    c.ContaDigito = "6";
    c.CodigoCedente = "123456";
    c.Modalidade = "01";
    c.Cidade = "SAO PAULO";
    for (int i = 1; i <= 2; ++i) {
      TFiscTitulo& t = boleto.CriarTituloNaLista();
      t.NumeroDocumento = "NF-12/" + std::to_string(i);
      t.Carteira = "1";
      t.NossoNumero = std::to_string(i + 1);
      t.Vencimento = DataBoleto(2025, 4, 10);
      t.DataDocumento = DataBoleto(2025, 3, 14);
      t.ValorDocumento = 12345600 * i;
      t.Mensagem = {"NÃO RECEBER APÓS O VENCIMENTO"};
      t.Sacado.NomeSacado = "JOSÉ DA SILVA";
      t.Sacado.CNPJCPF = "12345678909";
    }
    fc.SetFiscBoleto(&boleto);
    dir = quinvo::boleto::testing::OutputDir();
  }
  // The titles of a print beside its PDF, as the INI interface writes them.
  void GravarIni(const std::string& layout) {
    ASSERT_TRUE(os::WriteFileAtomic(dir / (layout + ".ini"), boleto.GravarArqIni("", "nenhum.ini")));
  }
  QLocale localeAntes;
  TFiscBoleto boleto;
  TFiscBoletoFCFortes fc;
  fs::path dir;
};

// Runs of blanks as one (pdftotext keeps no blank runs inside a text).
std::string UmBranco(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

TEST_F(BoletoPrint, StandardSlipBarcodeAndTypedLine) {
  fc.SetNomeArquivo((dir / "lPadrao").string());
  const std::string pdf = fc.GerarPDF();
  EXPECT_EQ(pdf, (dir / "lPadrao.pdf").string());
  EXPECT_EQ(fc.Filtro, TFiscBoletoFCFiltro::fiNenhum);  // the export's settings are given back
  EXPECT_TRUE(fc.MostrarPreview);
  GravarIni("lPadrao");

  const std::string texto = Saida("pdftotext -layout '" + pdf + "' -");
  const report::Document doc = fc.MontarDocumento();
  ASSERT_EQ(doc.pages.size(), 2u);  // one slip a page
  for (size_t i = 0; i < 2; ++i) {
    TFiscTitulo& t = *boleto.ListadeBoletos()[i];
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_NE(texto.find(boleto.Banco().MontarLinhaDigitavel(barras, &t)), std::string::npos) << i;
    const fs::path png = dir / ("lPadrao-" + std::to_string(i + 1) + ".png");
    ASSERT_TRUE(report::RenderPage(doc.pages[i], 300).save(QString::fromStdString(png.string())));
    const std::string lido = text::Trim(Saida("zbarimg -q --raw -Sdisable -Si25.enable '" + png.string() + "'"));
    EXPECT_EQ(lido, barras) << i;
  }
  EXPECT_NE(texto.find("NÃO RECEBER APÓS O VENCIMENTO"), std::string::npos);
  EXPECT_NE(texto.find("1.234,56"), std::string::npos);
  EXPECT_NE(texto.find("CNPJ: 11.222.333/0001-81"), std::string::npos);
  EXPECT_NE(texto.find("123.456.789-09"), std::string::npos);
  EXPECT_NE(texto.find("3069/12345-6"), std::string::npos);  // the bank's own fields
  EXPECT_NE(texto.find("0000002-"), std::string::npos);
  // The payer's receipt and the compensation part keep their own captions.
  const std::string corrido = UmBranco(texto);
  for (const char* c : {"Numero do Documento", "Especie Doc.", "( - ) Outras Deducoes / Abatimento", "Pagador:",
                        "Espécie Moeda", "( - ) Outras Deduções", "Código de Baixa"})
    EXPECT_NE(corrido.find(c), std::string::npos) << c;
}

TEST_F(BoletoPrint, PixBlockQrCodeDecodes) {
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  t.QrCode.PIXQRCodeDinamico("pix.banco.com.br/qr/v2/abc", "TXID1", t);
  fc.LayOut = TFiscBolLayOut::lPadraoPIX;
  fc.IndiceImprimirIndividual = 0;
  fc.CalcularNomeArquivoPDFIndividual = false;
  fc.SetNomeArquivo((dir / "lPadraoPIX.pdf").string());
  EXPECT_EQ(fc.GerarPDF(), (dir / "lPadraoPIX.pdf").string());
  GravarIni("lPadraoPIX");
  const report::Document doc = fc.MontarDocumento();
  ASSERT_EQ(doc.pages.size(), 1u);  // the single title alone
  const fs::path png = dir / "lPadraoPIX.png";
  ASSERT_TRUE(report::RenderPage(doc.pages[0], 300).save(QString::fromStdString(png.string())));
  EXPECT_EQ(text::Trim(Saida("zbarimg -q --raw -Sdisable -Sqrcode.enable '" + png.string() + "'")), t.QrCode.emv);
}

TEST_F(BoletoPrint, FileNamesAndSettings) {
  fc.SetNomeArquivo("");
  EXPECT_EQ(fc.NomeArquivo(), (paths::ExeDir() / "boleto").string());
  fc.SetNomeArquivo((dir / "lote.pdf").string());
  EXPECT_EQ(fc.GerarPDF(1), (dir / "lote_122.pdf").string());  // the digits of NF-12/2
  EXPECT_TRUE(fs::exists(dir / "lote_122.pdf"));
  EXPECT_EQ(fc.NomeArquivo(), (dir / "lote.pdf").string());
  EXPECT_EQ(fc.IndiceImprimirIndividual, -1);
  boleto.ListadeBoletos()[0]->NumeroDocumento = "SEM";
  EXPECT_EQ(fc.NomeArquivoPdfIndividual((dir / "lote.pdf").string(), 0), (dir / "lote_.pdf").string());

  fc.SetNumCopias(-3);
  EXPECT_EQ(fc.NumCopias(), 0);
  const fs::path logos = dir / "logos";
  fs::create_directories(logos);
  fs::remove(logos / "756.png");
  fc.SetDirLogo("  " + logos.string() + "//  ");
  EXPECT_EQ(fc.DirLogo(), logos.string());
  EXPECT_EQ(fc.ArquivoLogo(), (logos / "756.bmp").string());
  // A picture of the bank's code as PNG is taken before the BMP one.
  QImage logo(1, 1, QImage::Format_RGB32);
  logo.fill(Qt::white);
  ASSERT_TRUE(logo.save(QString::fromStdString((logos / "756.png").string()), "PNG"));
  EXPECT_EQ(fc.ArquivoLogo(), (logos / "756.png").string());
  EXPECT_EQ(fc.TituloRelatorio(), "Boleto - SICOOB Ag:3069-0 Conta:12345-6");

  // JPEG pages: the name without extension and the page number.
  fc.SetNomeArquivo((dir / "jpg" / "slip.pdf").string());
  fs::create_directories(dir / "jpg");
  fc.GerarJPG();
  EXPECT_TRUE(fs::exists(dir / "jpg" / "slip001.jpeg"));
  EXPECT_TRUE(fs::exists(dir / "jpg" / "slip002.jpeg"));
  EXPECT_EQ(fc.NomeArquivo(), (dir / "jpg" / "slip").string());
}

TEST_F(BoletoPrint, PreviewScreenshot) {
  report::PreviewOptions o;
  o.caption = "Boleto";
  report::TPreviewForm form(nullptr, fc.MontarDocumento(), o);
  form.SetWindowState(ui::wsNormal);
  form.SetClientSize(900, 1000);
  form.Show();
  ui::testing::Drain();
  const fs::path png = quinvo::boleto::testing::OutputDir("screens") / "BoletoPreview.png";
  ASSERT_TRUE(ui::testing::Grab(&form, png.string()));
  EXPECT_GT(fs::file_size(png), 10000u);
  form.Close();
}

TEST_F(BoletoPrint, BookletLayouts) {
  for (int i = 3; i <= 5; ++i) {
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    t.NumeroDocumento = "NF-" + std::to_string(i);
    t.Carteira = "1";
    t.NossoNumero = std::to_string(i + 1);
    t.Vencimento = DataBoleto(2025, 4 + i, 10);
    t.ValorDocumento = 1000000;
  }
  for (size_t i = 0; i < 5; ++i) {
    boleto.ListadeBoletos()[i]->Parcela = static_cast<int>(i + 1);
    boleto.ListadeBoletos()[i]->TotalParcelas = 10;
  }
  // The carnê stacks its slips: three a page without margins, two with 8 mm.
  fc.LayOut = TFiscBolLayOut::lCarne;
  EXPECT_EQ(fc.MontarDocumento().pages.size(), 2u);
  fc.MargemSuperior = fc.MargemInferior = 8;
  EXPECT_EQ(fc.MontarDocumento().pages.size(), 3u);
  fc.MargemSuperior = fc.MargemInferior = 0;

  const struct {
    TFiscBolLayOut layout;
    const char* name;
    double width, height;
    size_t pages;
    std::vector<const char*> captions;  // each band spells its own
  } layouts[] = {{TFiscBolLayOut::lCarne, "lCarne", 210, 297, 2,
                  {"003 / 010", "Ficha de Compensação", "CPF / CNPJ do Sacado", "Agência / Código Beneficiario",
                   "( + ) Mora / Multa", "Beneficiário: "}},
                 {TFiscBolLayOut::lCarneA5, "lCarneA5", 210, 148, 5,
                  {"( = ) Valor Pago", "Numero do Documento", "Autenticação Mecânica - Ficha de Compensação"}},
                 {TFiscBolLayOut::lTermica80mm, "lTermica80mm", 270, 80, 5,
                  {"003 / 010", "Autent.Mecânica", "Moeda", "Nosso Núm."}}};
  for (const auto& l : layouts) {
    fc.LayOut = l.layout;
    const report::Document doc = fc.MontarDocumento();
    ASSERT_EQ(doc.pages.size(), l.pages) << l.name;
    EXPECT_DOUBLE_EQ(doc.pages[0].width, l.width) << l.name;
    EXPECT_DOUBLE_EQ(doc.pages[0].height, l.height) << l.name;
    fc.SetNomeArquivo((dir / l.name).string());
    const std::string pdf = fc.GerarPDF();
    GravarIni(l.name);
    const std::string texto = Saida("pdftotext -layout '" + pdf + "' -");
    const std::string corrido = UmBranco(texto);
    for (const char* c : l.captions) EXPECT_NE(corrido.find(c), std::string::npos) << l.name << ": " << c;
    TFiscTitulo& t = *boleto.ListadeBoletos()[0];
    const std::string barras = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_NE(texto.find(boleto.Banco().MontarLinhaDigitavel(barras, &t)), std::string::npos) << l.name;
    const fs::path png = dir / (std::string(l.name) + ".png");
    ASSERT_TRUE(report::RenderPage(doc.pages[0], 300).save(QString::fromStdString(png.string())));
    const std::string lidos = Saida("zbarimg -q --raw -Sdisable -Si25.enable '" + png.string() + "'");
    EXPECT_NE(lidos.find(barras), std::string::npos) << l.name;
  }
}

TEST_F(BoletoPrint, ThroughTheSlipComponent) {
  TFiscBoleto outro;
  EXPECT_EQ(Message([&] { outro.Imprimir(); }), "Nenhum componente \"FiscBoletoFC\" associado");
  EXPECT_EQ(Message([&] { outro.GerarPDF(); }), "Nenhum componente \"FiscBoletoFC\" associado");
  {
    TFiscBoletoFCFortes ligado;
    outro.SetFiscBoletoFC(&ligado);
    EXPECT_EQ(ligado.FiscBoleto, &outro);  // the link goes both ways
    // Set from the print side: the old slip component lets go, the new one links.
    ligado.SetFiscBoleto(&boleto);
    EXPECT_EQ(boleto.FiscBoletoFC(), &ligado);
    EXPECT_EQ(outro.FiscBoletoFC(), nullptr);
    EXPECT_EQ(fc.FiscBoleto, nullptr) << "the slip component's old print side is let go";
    ligado.SetFiscBoleto(&outro);
    fc.SetFiscBoleto(&boleto);
    EXPECT_EQ(outro.FiscBoletoFC(), &ligado);
    outro.Cedente.Nome = "EMPRESA";
    outro.Cedente.Agencia = "1";
    outro.Cedente.Conta = "2";
    outro.CriarTituloNaLista();
    EXPECT_EQ(Message([&] { outro.Imprimir(); }), "Banco não definido, impossivel listar boleto");
    outro.Cedente.Conta.clear();
    EXPECT_EQ(Message([&] { outro.GerarPDF(); }), "Conta não informada");
  }
  EXPECT_EQ(outro.FiscBoletoFC(), nullptr);  // the print component went away

  // Set from the slip side: the slip component the print component served
  // before forgets it; when it is handed back both sides link again.
  {
    TFiscBoleto emprestado;
    emprestado.SetFiscBoletoFC(&fc);
    EXPECT_EQ(fc.FiscBoleto, &emprestado);
    EXPECT_EQ(boleto.FiscBoletoFC(), nullptr);
    emprestado.SetFiscBoletoFC(nullptr);
    EXPECT_EQ(fc.FiscBoleto, nullptr);
  }
  boleto.SetFiscBoletoFC(&fc);
  EXPECT_EQ(fc.FiscBoleto, &boleto);
  fc.SetNomeArquivo((dir / "componente.pdf").string());
  fc.IndiceImprimirIndividual = -1;
  EXPECT_EQ(boleto.GerarPDF(1), (dir / "componente_122.pdf").string());
  EXPECT_EQ(fc.IndiceImprimirIndividual, -1);
  fc.Filtro = TFiscBoletoFCFiltro::fiPDF;
  boleto.Imprimir(0);
  EXPECT_EQ(fc.IndiceImprimirIndividual, -1);  // the single-title index is given back
  EXPECT_TRUE(fs::exists(dir / "componente.pdf"));
}

// The INI's layout reaches the linked print component only as a number; any
// other text keeps the layout held.
TEST_F(BoletoPrint, IniLayoutOnlyFromANumber) {
  ASSERT_TRUE(boleto.LerArqIni("[Cedente]\nLAYOUTBOL=2\n"));
  EXPECT_EQ(fc.LayOut, TFiscBolLayOut::lFatura);
  for (const char* valor : {"x", "2,5", ""}) {
    ASSERT_TRUE(boleto.LerArqIni(std::string("[Cedente]\nLAYOUTBOL=") + valor + "\n")) << valor;
    EXPECT_EQ(fc.LayOut, TFiscBolLayOut::lFatura) << valor;
  }
}

std::string LerArquivo(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A plain SMTP server on loopback and a mail component pointed at it.
struct LoopbackMail {
  static net::testing::SmtpTestOptions Opcoes(const std::string& pasta) {
    net::testing::SmtpTestOptions o;
    o.mode = "plain";
    o.require_tls = false;
    o.out = net::testing::MailOutDir(pasta);
    return o;
  }
  explicit LoopbackMail(const std::string& pasta) : server(Opcoes(pasta)), mail(nullptr, "DIZiRare1") {
    mail.Port = std::to_string(server.port());
    mail.From = "cobranca@modelo.com.br";
  }
  net::testing::SmtpTestServer server;
  quinvo::dfe::TDIZiRareSMTP mail;
};

TEST_F(BoletoPrint, MailsThePdfToTheLoopbackServer) {
  EXPECT_EQ(Message([&] { boleto.EnviarEmail("a@x.com", "Boleto", nullptr, true); }),
            "Componente DIZiRare não associado");

  LoopbackMail loop("boleto-slips");
  auto& server = loop.server;
  auto& mail = loop.mail;
  boleto.SetFiscBoletoFC(&fc);
  boleto.SetMAIL(&mail);
  fc.SetNomeArquivo((dir / "email.pdf").string());
  const fs::path extra = fs::absolute(dir / "email-extra.txt");
  ASSERT_TRUE(os::WriteFileAtomic(extra, std::string("anexo\r\n\x01", 8)));

  // All titles: recipients split at "," when there is no ";" (quotes and
  // leading blanks dropped),
  // copies, blind copies, reply-to and a further file.
  TStrings corpo{"<p>Segue o <b>boleto</b></p>"};
  TStrings cc{"copia@x.com"}, bcc{"oculta@x.com"}, responder{"financeiro@modelo.com.br"};
  TStrings anexos{extra.string()};
  boleto.EnviarEmail(" \"um@x.com\" ,\t dois@x.com,", "Seu boleto", &corpo, true, &cc, &anexos,
                     &responder, &bcc);
  auto msgs = server.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  auto j = msgs[0];
  EXPECT_EQ(j["rcpt_tos"], (nlohmann::json{"um@x.com", "dois@x.com", "copia@x.com", "oculta@x.com"}));
  EXPECT_EQ(j["headers"]["Subject"], "Seu boleto");
  EXPECT_EQ(j["headers"]["Reply-To"], "financeiro@modelo.com.br");
  EXPECT_EQ(j["headers"].count("Bcc"), 0u);
  bool textoSemTags = false;
  for (const auto& t : j["texts"])
    if (t["type"] == "text/plain") textoSemTags = t["text"].get<std::string>().find("Segue o boleto") != std::string::npos;
  EXPECT_TRUE(textoSemTags);
  ASSERT_EQ(j["attachments"].size(), 2u);
  EXPECT_EQ(j["attachments"][0]["name"], "email.pdf");
  EXPECT_EQ(j["attachments"][0]["disposition"], "inline");
  EXPECT_EQ(*crypto::Base64Decode(j["attachments"][0]["data"].get<std::string>()), LerArquivo(dir / "email.pdf"));
  EXPECT_EQ(j["attachments"][1]["name"], "email-extra.txt");
  EXPECT_EQ(*crypto::Base64Decode(j["attachments"][1]["data"].get<std::string>()), std::string("anexo\r\n\x01", 8));

  // One title: its own file name, and only it is sent; ";" splits first.
  fc.IndiceImprimirIndividual = 1;
  boleto.EnviarEmail("dois@x.com;tres@x.com", "Parcela 2", nullptr, true);
  fc.IndiceImprimirIndividual = -1;
  msgs = server.Messages();
  ASSERT_EQ(msgs.size(), 2u);
  j = msgs[1];
  EXPECT_EQ(j["rcpt_tos"], (nlohmann::json{"dois@x.com", "tres@x.com"}));
  ASSERT_EQ(j["attachments"].size(), 1u);
  EXPECT_EQ(j["attachments"][0]["name"], "email_122.pdf");
  const std::string pdf = *crypto::Base64Decode(j["attachments"][0]["data"].get<std::string>());
  EXPECT_EQ(pdf, LerArquivo(dir / "email_122.pdf"));
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);

  // A print that fails sends nothing (C6 takes the base layout, which has no
  // barcode free field of its own); the mail component going away clears
  // the link.
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoC6);
  EXPECT_NE(Message([&] { boleto.EnviarEmail("a@x.com", "x", nullptr, true); }).find("código de barras"),
            std::string::npos);
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoSicoob);
  EXPECT_EQ(server.Messages().size(), 2u);
  {
    quinvo::dfe::TDIZiRareSMTP breve(nullptr, "DIZiRare2");
    boleto.SetMAIL(&breve);
  }
  EXPECT_EQ(boleto.MAIL(), nullptr);
}

// A plain-text mail carries the message without its markup and no HTML
// part. A single title whose PDF keeps the component's file name (its own
// naming switched off) is mailed as the file actually written, not under
// a single-title name no file has.
TEST_F(BoletoPrint, APlainMailCarriesItsTextAndTheFileWritten) {
  LoopbackMail loop("boleto-plain");
  loop.mail.IsHTML = false;
  boleto.SetFiscBoletoFC(&fc);
  boleto.SetMAIL(&loop.mail);
  fs::remove(dir / "simples_122.pdf");
  fc.SetNomeArquivo((dir / "simples.pdf").string());
  fc.CalcularNomeArquivoPDFIndividual = false;
  fc.IndiceImprimirIndividual = 1;
  TStrings corpo{"<p>Segue o <b>boleto</b></p>"};
  boleto.EnviarEmail("a@x.com", "Boleto", &corpo, true);
  fc.IndiceImprimirIndividual = -1;
  const auto msgs = loop.server.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  const auto& j = msgs[0];
  ASSERT_FALSE(j["texts"].empty());
  for (const auto& t : j["texts"]) {
    EXPECT_EQ(t["type"], "text/plain");
    EXPECT_EQ(text::Trim(t["text"].get<std::string>()), "Segue o boleto");
  }
  ASSERT_EQ(j["attachments"].size(), 1u);
  EXPECT_EQ(j["attachments"][0]["name"], "simples.pdf");
  EXPECT_EQ(*crypto::Base64Decode(j["attachments"][0]["data"].get<std::string>()), LerArquivo(dir / "simples.pdf"));
  EXPECT_FALSE(fs::exists(dir / "simples_122.pdf"));
}

TEST_F(BoletoPrint, OneTitleMailsItsOwnSlip) {
  TFiscTitulo& segundo = *boleto.ListadeBoletos()[1];
  boleto.SetFiscBoletoFC(nullptr);
  EXPECT_EQ(Message([&] { segundo.EnviarEmail("a@x.com", "x", nullptr, true); }),
            "Nenhum componente \"FiscBoletoFC\" associado");
  boleto.SetFiscBoletoFC(&fc);
  EXPECT_EQ(Message([&] { segundo.EnviarEmail("a@x.com", "x", nullptr, true); }),
            "Nenhum componente \"DIZiRare\" associado");

  LoopbackMail loop("boleto-title");
  auto& server = loop.server;
  auto& mail = loop.mail;
  boleto.SetMAIL(&mail);
  fc.SetNomeArquivo((dir / "titulo.pdf").string());
  TStrings cc{"copia@x.com"};
  segundo.EnviarEmail("dois@x.com", "Parcela 2", nullptr, true, &cc);
  EXPECT_EQ(fc.IndiceImprimirIndividual, -1);
  auto msgs = server.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["rcpt_tos"], (nlohmann::json{"dois@x.com", "copia@x.com"}));
  ASSERT_EQ(msgs[0]["attachments"].size(), 1u);
  EXPECT_EQ(msgs[0]["attachments"][0]["name"], "titulo_122.pdf");  // the second title's own file

  // A failing print sends nothing and still gives the index back.
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoC6);
  EXPECT_NE(Message([&] { segundo.EnviarEmail("a@x.com", "x", nullptr, true); }).find("código de barras"),
            std::string::npos);
  EXPECT_EQ(fc.IndiceImprimirIndividual, -1);
  EXPECT_EQ(server.Messages().size(), 1u);

  // The title's own print and PDF; an empty list is refused.
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoSicoob);
  EXPECT_EQ(segundo.GerarPDF(), (dir / "titulo_122.pdf").string());
  TFiscTitulo solto(&boleto);
  boleto.ListadeBoletos().clear();
  EXPECT_EQ(Message([&] { solto.GerarPDF(); }), "Nenhum Título encontrado na Lista de Boletos");
}

TEST_F(BoletoPrint, CarneKeepsTheInstallmentPair) {
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  t.SetTotalParcelas(3);
  t.SetParcela(5);  // no print component: not checked
  t.SetParcela(2);
  boleto.SetFiscBoletoFC(&fc);
  fc.LayOut = TFiscBolLayOut::lCarne;
  EXPECT_EQ(Message([&] { t.SetParcela(4); }),
            "Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê");
  EXPECT_EQ(Message([&] { t.SetTotalParcelas(1); }),
            "Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê");
  t.SetParcela(3);
  EXPECT_EQ(t.Parcela, 3);
  EXPECT_EQ(t.TotalParcelas, 3);
}

TEST_F(BoletoPrint, Refusals) {
  TFiscBoletoFCFortes alone;
  EXPECT_EQ(Message([&] { alone.Imprimir(); }), "Componente não está associado a FiscBoleto");
  fc.SetNomeArquivo((dir / "recusa.pdf").string());
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoC6);
  EXPECT_NE(Message([&] { fc.GerarPDF(); }).find("código de barras"), std::string::npos);
  boleto.ListadeBoletos().clear();
  EXPECT_EQ(Message([&] { fc.GerarPDF(); }), "Lista de Boletos está vazia");
  EXPECT_EQ(fc.Filtro, TFiscBoletoFCFiltro::fiNenhum);
}



// The text of every TextOp of a document, one line each.
std::vector<const report::TextOp*> Textos(const report::Document& doc) {
  std::vector<const report::TextOp*> out;
  for (const auto& page : doc.pages)
    for (const auto& op : page.ops)
      if (const auto* t = std::get_if<report::TextOp>(&op)) out.push_back(t);
  return out;
}
const report::TextOp* TextoCom(const report::Document& doc, const std::string& linha) {
  for (const report::TextOp* t : Textos(doc))
    for (const std::string& l : t->lines)
      if (l == linha) return t;
  return nullptr;
}
size_t Imagens(const report::Page& page) {
  size_t n = 0;
  for (const auto& op : page.ops) n += std::holds_alternative<report::ImageOp>(op);
  return n;
}

class ReceiptLayouts : public BoletoPrint {
 protected:
  void SetUp() override {
    BoletoPrint::SetUp();
    TFiscCedente& c = boleto.Cedente;
    c.FantasiaCedente = "MODELO";
    c.Logradouro = "RUA DAS FLORES";
    c.NumeroRes = "100";
    c.Bairro = "CENTRO";
    c.UF = "SP";
    c.CEP = "01001-000";
    c.Telefone = "(11) 3333-4444";
    for (auto& t : boleto.ListadeBoletos()) {
      t->Sacado.Pessoa = TFiscPessoa::pFisica;
      t->Sacado.Logradouro = "AV PAULISTA";
      t->Sacado.Numero = "900";
      t->Sacado.Cidade = "SAO PAULO";
      t->Sacado.UF = "SP";
      t->Competencia = "03/2025";
      t->Detalhamento = {"Mensalidade de março", "Taxa de serviço"};
    }
  }
  // Writes <layout>.pdf and .ini; the text pdftotext reads from the PDF;
  // each title's barcode must decode from the page it is on.
  std::string Imprimir(const std::string& nome, const std::vector<size_t>& paginasDasBarras) {
    fc.SetNomeArquivo((dir / nome).string());
    const std::string pdf = fc.GerarPDF();
    GravarIni(nome);
    const report::Document doc = fc.MontarDocumento();
    for (size_t i = 0; i < paginasDasBarras.size(); ++i) {
      TFiscTitulo& t = *boleto.ListadeBoletos()[i];
      const fs::path png = dir / (nome + "-" + std::to_string(i + 1) + ".png");
      EXPECT_TRUE(report::RenderPage(doc.pages.at(paginasDasBarras[i]), 300).save(QString::fromStdString(png.string())));
      const std::string lidos = Saida("zbarimg -q --raw -Sdisable -Si25.enable '" + png.string() + "'");
      EXPECT_NE(lidos.find(boleto.Banco().MontarCodigoBarras(t)), std::string::npos) << nome << " " << i;
      fs::remove(png);
    }
    return UmBranco(Saida("pdftotext -layout '" + pdf + "' -"));
  }
  std::string Linha(size_t i) {
    TFiscTitulo& t = *boleto.ListadeBoletos()[i];
    return boleto.Banco().MontarLinhaDigitavel(boleto.Banco().MontarCodigoBarras(t), &t);
  }
};

TEST_F(ReceiptLayouts, TopReceiptTwoSlipsAPage) {
  fc.LayOut = TFiscBolLayOut::lReciboTopo;
  // A title is created with the processing date of now; a return or an
  // import may leave it without one.
  for (auto& t : boleto.ListadeBoletos()) t->DataProcessamento = 0;
  ASSERT_EQ(fc.MontarDocumento().pages.size(), 1u);
  const std::string texto = Imprimir("lReciboTopo", {0, 0});
  for (const char* s : {"Recibo do pagador", "Recebemos o Título / Ausente", "[ ] Não existe nº. indicado",
                        "Para uso do banco", "( + ) Juros / Multa", "Autenticação Mecânica - Ficha de Compensação",
                        "RUA DAS FLORES 100 CENTRO SAO PAULO SP 01001-000", "AV PAULISTA 900"})
    EXPECT_NE(texto.find(s), std::string::npos) << s;
  EXPECT_NE(texto.find(Linha(0)), std::string::npos);
  EXPECT_NE(texto.find(Linha(1)), std::string::npos);
  EXPECT_NE(texto.find("30/12/1899"), std::string::npos);  // no processing date: none of today's
}

TEST_F(ReceiptLayouts, DetailedInvoiceWithMailingCover) {
  fc.LayOut = TFiscBolLayOut::lFaturaDetal;
  EXPECT_EQ(fc.MontarDocumento().pages.size(), 2u);  // one page a title
  boleto.ListadeBoletos()[0]->Verso = true;
  const report::Document doc = fc.MontarDocumento();
  ASSERT_EQ(doc.pages.size(), 3u);  // the cover right after the first title's slip
  const std::string texto = Imprimir("lFaturaDetal", {0, 2});
  for (const char* s : {"Detalhamento do Boleto:", "Mensalidade de março", "Competência", "03/2025",
                        "R$ 1.234,56", "Para uso dos Correios", "Reintegrado ao Serviço Postal em:",
                        "( - ) Outras Deduções", "Agência / Código Cedente"})
    EXPECT_NE(texto.find(s), std::string::npos) << s;
  EXPECT_NE(TextoCom(doc, "MODELO  (11) 3333-4444"), nullptr);  // the sender on the mailing cover
  EXPECT_EQ(texto.find("30/12/1899"), std::string::npos);  // today's date for the processing date
  EXPECT_NE(texto.find("14/03/2025"), std::string::npos);

  // The receipt's beneficiary address: 9 points up to 73 characters, 8 from 74.
  TFiscCedente& c = boleto.Cedente;
  auto endereco = [&] {
    return c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + "  CEP: " + c.CEP + ",  " + c.Bairro + ", " +
           c.Cidade + " " + c.UF;
  };
  c.Logradouro.clear();
  const size_t resto = endereco().size();
  for (const auto& [tamanho, pontos] : {std::pair{73u, 9.0}, std::pair{74u, 8.0}}) {
    c.Logradouro = std::string(tamanho - resto, 'R');
    const report::Document recibo = fc.MontarDocumento();
    const report::TextOp* op = TextoCom(recibo, endereco());
    ASSERT_NE(op, nullptr) << tamanho;
    EXPECT_DOUBLE_EQ(op->font.points, pontos) << tamanho;
  }
}

TEST_F(ReceiptLayouts, ServiceInvoiceLocaleAmountsAndInstructions) {
  fc.LayOut = TFiscBolLayOut::lPrestaServicos;
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  t.Instrucao1 = "INSTRUCAO UM";
  t.Instrucao3 = "INSTRUCAO TRES";
  t.DataProcessamento = 0;
  EXPECT_EQ(fc.MontarDocumento().pages.size(), 2u);
  const std::string texto = Imprimir("lPrestaServicos", {0, 1});
  for (const char* s : {"Logo da Empresa", "Linha Digitável", "Taxa de serviço", "Autenticação - Ficha de Compensação"})
    EXPECT_NE(texto.find(s), std::string::npos) << s;
  EXPECT_NE(texto.find(Linha(0)), std::string::npos);
  EXPECT_NE(texto.find("14/03/2025"), std::string::npos);

  // The instructions: the standard lines, then exactly the two codes given.
  const report::Document doc = fc.MontarDocumento();
  const report::TextOp* op = TextoCom(doc, "INSTRUCAO UM");
  ASSERT_NE(op, nullptr);
  ASSERT_GE(op->lines.size(), 3u);
  EXPECT_EQ(op->lines.back(), "INSTRUCAO TRES");
  EXPECT_EQ(op->lines[op->lines.size() - 2], "INSTRUCAO UM");
  EXPECT_EQ(op->lines[op->lines.size() - 3], "NÃO RECEBER APÓS O VENCIMENTO");

  // The service invoice's amounts take the machine's separators; the other
  // layouts keep the Brazilian ones.
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const report::Document servicos = fc.MontarDocumento();
  fc.LayOut = TFiscBolLayOut::lFaturaDetal;
  const report::Document fatura = fc.MontarDocumento();
  QLocale::setDefault(antes);
  EXPECT_NE(TextoCom(servicos, "1,234.56"), nullptr);
  EXPECT_EQ(TextoCom(fatura, "1,234.56"), nullptr);
  EXPECT_NE(TextoCom(fatura, "1.234,56"), nullptr);
}

// The service invoice's compensation part has no beneficiary address, which
// the detailed invoice's has; their barcodes keep a 1 mm quiet margin, the
// top receipt's 5 mm.
TEST_F(ReceiptLayouts, CompensationPartsOfTheInvoices) {
  TFiscCedente& c = boleto.Cedente;
  c.Logradouro = "RUA DO CEDENTE";
  c.NumeroRes = "10";
  c.CEP = "01000-000";
  c.Bairro = "SE";
  const std::string endereco = "RUA DO CEDENTE 10  CEP: 01000-000, SE, SAO PAULO SP";
  auto achado = [&](const report::Document& doc) {
    for (const report::TextOp* op : Textos(doc))
      for (const std::string& l : op->lines)
        if (l == endereco) return true;
    return false;
  };
  auto barras = [](const report::Document& doc) {
    for (const auto& op : doc.pages.at(0).ops)
      if (const auto* b = std::get_if<report::SymbolOp>(&op); b && b->kind == "ITF") return b->rect.x;
    return -1.0;
  };
  fc.SoftwareHouse = "QUINVO SISTEMAS";
  fc.LayOut = TFiscBolLayOut::lPrestaServicos;
  const report::Document servicos = fc.MontarDocumento();
  EXPECT_FALSE(achado(servicos));
  EXPECT_NE(TextoCom(servicos, "QUINVO SISTEMAS"), nullptr);
  EXPECT_NEAR(barras(servicos), 1, 0.01);
  fc.LayOut = TFiscBolLayOut::lFaturaDetal;
  const report::Document fatura = fc.MontarDocumento();
  EXPECT_TRUE(achado(fatura));
  EXPECT_NEAR(barras(fatura), 1, 0.01);
  fc.LayOut = TFiscBolLayOut::lReciboTopo;
  EXPECT_NEAR(barras(fc.MontarDocumento()), 5, 0.01);
}

TEST_F(ReceiptLayouts, DeliveryReceiptsAndLogos) {
  // Bank logo from the logo folder, company logo found by a wildcard.
  const fs::path logos = dir / "logos-recibo";
  fs::create_directories(logos);
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  ASSERT_TRUE(logo.save(QString::fromStdString((logos / "756.png").string())));
  ASSERT_TRUE(logo.save(QString::fromStdString((logos / "empresa-1.png").string())));
  fc.SetDirLogo(logos.string());
  for (auto& t : boleto.ListadeBoletos()) t->ArquivoLogoEmp = (logos / "empresa-*.png").string();

  const struct {
    TFiscBolLayOut layout;
    const char* nome;
    size_t imagens;  // on the first page: bank logos, and the company's where the layout searches for it
    const char* proprio;
  } casos[] = {
      {TFiscBolLayOut::lPadrao, "lPadrao-logo", 2, nullptr},
      {TFiscBolLayOut::lPadraoEntrega, "lPadraoEntrega", 4, "Motivo de nao entrega. (Para uso da empresa entregadora)"},
      {TFiscBolLayOut::lPadraoEntrega2, "lPadraoEntrega2", 2, "( + ) Outros Acrescimos"},
      {TFiscBolLayOut::lPrestaServicos, "lPrestaServicos-logo", 3, nullptr},
      {TFiscBolLayOut::lFaturaDetal, "lFaturaDetal-logo", 2, nullptr},  // exact file name only: no company logo
  };
  for (const auto& k : casos) {
    fc.LayOut = k.layout;
    const report::Document doc = fc.MontarDocumento();
    EXPECT_EQ(Imagens(doc.pages[0]), k.imagens) << k.nome;
    if (!k.proprio) continue;
    fc.SetNomeArquivo((dir / k.nome).string());
    const std::string texto = UmBranco(Saida("pdftotext -layout '" + fc.GerarPDF() + "' -"));
    GravarIni(k.nome);
    EXPECT_NE(texto.find("Comprovante de Entrega"), std::string::npos) << k.nome;
    EXPECT_NE(texto.find("[ ] Outros (anotar no verso)"), std::string::npos) << k.nome;
    EXPECT_NE(texto.find(k.proprio), std::string::npos) << k.nome;
  }
  fc.LayOut = TFiscBolLayOut::lPadrao;
  const report::Document padrao = fc.MontarDocumento();
  EXPECT_EQ(TextoCom(padrao, "Comprovante de Entrega"), nullptr);

  // The logo event replaces the file.
  int pedido = 0;
  fc.OnObterLogo = [&](QImage& img, int banco) {
    pedido = banco;
    img = QImage(10, 10, QImage::Format_RGB32);
  };
  ASSERT_NE(fc.CarregaLogo(), nullptr);
  EXPECT_EQ(pedido, 756);
  QImage dada;
  fc.CarregaLogo(dada, 237);  // the caller's number goes to the event
  EXPECT_EQ(pedido, 237);
  EXPECT_EQ(dada.width(), 10);
  fc.OnObterLogo = nullptr;
  fs::remove(logos / "756.png");
  EXPECT_EQ(fc.CarregaLogo(), nullptr);  // no file: no logo, no fault
  QImage anterior(7, 7, QImage::Format_RGB32);
  fc.CarregaLogo(anterior, 756);
  EXPECT_EQ(anterior.width(), 7) << "a missing file leaves the picture as it was";
}

TEST_F(ReceiptLayouts, HtmlExportAndPixFromTheWebReturn) {
  // A title without a BR Code of its own prints the one the bank returned.
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  TFiscTitulo& outro = *boleto.ListadeBoletos()[1];
  outro.QrCode.PIXQRCodeDinamico("pix.banco.com.br/qr/v2/web", "TXWEB", outro);
  t.RetornoWeb().DadosRet.TituloRet.EMV = outro.QrCode.emv;
  t.RetornoWeb().DadosRet.TituloRet.UrlPix = "pix.banco.com.br/qr/v2/web";
  t.RetornoWeb().DadosRet.TituloRet.TxId = "TXWEB";
  outro.QrCode = {};
  fc.IndiceImprimirIndividual = 0;
  const report::Document doc = fc.MontarDocumento();
  const fs::path png = dir / "pix-web.png";
  ASSERT_TRUE(report::RenderPage(doc.pages[0], 300).save(QString::fromStdString(png.string())));
  EXPECT_EQ(text::Trim(Saida("zbarimg -q --raw -Sdisable -Sqrcode.enable '" + png.string() + "'")),
            t.RetornoWeb().DadosRet.TituloRet.EMV);
  fs::remove(png);
  EXPECT_EQ(t.QrCode.txId, "TXWEB");
  fc.IndiceImprimirIndividual = -1;
  const size_t paginas = fc.MontarDocumento().pages.size();

  // HTML: the name takes ".html" and stays; each export writes its own file.
  boleto.Cedente.Nome = "EMPRESA <MODELO> & CIA";
  fc.SetNomeArquivo((dir / "html-slip.pdf").string());
  fc.GerarHTML();
  EXPECT_EQ(fc.NomeArquivo(), (dir / "html-slip.html").string());
  EXPECT_EQ(fc.Filtro, TFiscBoletoFCFiltro::fiNenhum);
  const std::string html = LerArquivo(dir / "html-slip.html");
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find(Linha(0)), std::string::npos);
  EXPECT_NE(html.find("data-value=\"" + boleto.Banco().MontarCodigoBarras(t) + "\""), std::string::npos);
  EXPECT_NE(html.find("EMPRESA &lt;MODELO&gt; &amp; CIA"), std::string::npos);
  EXPECT_EQ(html.find("<MODELO>"), std::string::npos);
  fc.LayOut = TFiscBolLayOut::lCarne;
  fc.SetNomeArquivo((dir / "html-carne").string());
  fc.GerarHTML();
  EXPECT_TRUE(fs::exists(dir / "html-carne.html"));
  EXPECT_EQ(LerArquivo(dir / "html-slip.html"), html);  // the first file is left alone
  // The file parses as HTML with one page box per page.
  const std::string caixas = text::Trim(Saida("/usr/bin/python3 -c \"import html.parser,sys\n"
                                               "class P(html.parser.HTMLParser):\n"
                                               " n=0\n"
                                               " def handle_starttag(s,t,a):\n"
                                               "  s.n+=t=='div' and ('class','p') in a\n"
                                               "p=P();p.feed(open(sys.argv[1],encoding='utf-8').read());print(p.n)\" '" +
                                               (dir / "html-slip.html").string() + "'"));
  EXPECT_EQ(caixas, std::to_string(paginas));
}

// The outline of everything a page draws.
report::RectMm Extensao(const report::Page& page) {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  auto junta = [&](const report::RectMm& r) {
    x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.Right()), y1 = std::max(y1, r.Bottom());
  };
  for (const auto& op : page.ops) {
    if (const auto* t = std::get_if<report::TextOp>(&op); t && !t->lines.empty()) junta(t->rect);
    if (const auto* l = std::get_if<report::LineOp>(&op))
      junta({std::min(l->x1, l->x2), std::min(l->y1, l->y2), std::fabs(l->x2 - l->x1), std::fabs(l->y2 - l->y1)});
    if (const auto* r = std::get_if<report::RectOp>(&op)) junta(r->rect);
    if (const auto* i = std::get_if<report::ImageOp>(&op)) junta(i->rect);
    if (const auto* y = std::get_if<report::SymbolOp>(&op)) junta(y->rect);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Every banded layout prints within the component's margins: 0 prints to
// the sheet's edges (no design margin), a margin set moves it in.
TEST_F(BoletoPrint, EveryLayoutTakesTheComponentsMargins) {
  const TFiscBolLayOut layouts[] = {
      TFiscBolLayOut::lPadrao,     TFiscBolLayOut::lFatura,      TFiscBolLayOut::lPadraoEntrega,
      TFiscBolLayOut::lPadraoEntrega2, TFiscBolLayOut::lPadraoPIX, TFiscBolLayOut::lCarne,
      TFiscBolLayOut::lCarneA5,    TFiscBolLayOut::lTermica80mm, TFiscBolLayOut::lReciboTopo,
      TFiscBolLayOut::lFaturaDetal, TFiscBolLayOut::lPrestaServicos,
  };
  for (const TFiscBolLayOut l : layouts) {
    fc.LayOut = l;
    bool naBorda = false;
    for (const report::Page& page : fc.MontarDocumento().pages) {
      const report::RectMm e = Extensao(page);
      EXPECT_GE(e.x, -0.01) << static_cast<int>(l);
      EXPECT_LE(e.Right(), page.width + 0.01) << static_cast<int>(l);
      EXPECT_LT(e.Bottom(), page.height) << static_cast<int>(l);
      naBorda = naBorda || e.x < 1;
    }
    EXPECT_TRUE(naBorda) << static_cast<int>(l) << ": no design margin";
    fc.MargemEsquerda = 12;
    fc.MargemDireita = 7;
    for (const report::Page& page : fc.MontarDocumento().pages) {
      const report::RectMm e = Extensao(page);
      EXPECT_GE(e.x, 12 - 0.01) << static_cast<int>(l);
      EXPECT_LE(e.Right(), page.width - 7 + 0.01) << static_cast<int>(l);
    }
    fc.MargemEsquerda = fc.MargemDireita = 0;
  }
}

// The PDF the standard slip writes, read back: its text starts after the
// left margin and its typed line is whole.
TEST_F(BoletoPrint, PrintedSlipKeepsOffTheEdges) {
  fc.LayOut = TFiscBolLayOut::lTermica80mm;
  fc.MargemEsquerda = fc.MargemDireita = 2;
  fc.SetNomeArquivo((dir / "margens-termica.pdf").string());
  const std::string pdf = fc.GerarPDF();
  const std::string bbox = Saida("pdftotext -bbox '" + pdf + "' -");
  double menor = 1e9, maior = 0, largura = 0;
  for (size_t pos = 0; (pos = bbox.find("xMin=\"", pos)) != std::string::npos; pos += 6) {
    menor = std::min(menor, std::stod(bbox.substr(pos + 6)));
    const size_t xmax = bbox.find("xMax=\"", pos);
    maior = std::max(maior, std::stod(bbox.substr(xmax + 6)));
  }
  const size_t w = bbox.find("<page width=\"");
  ASSERT_NE(w, std::string::npos);
  largura = std::stod(bbox.substr(w + 13));
  EXPECT_GT(menor, 2 * 72 / 25.4 - 1) << "points from the left edge";
  EXPECT_LT(maior, largura - 2 * 72 / 25.4 + 1) << "points from the right edge";
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  const std::string linha = boleto.Banco().MontarLinhaDigitavel(boleto.Banco().MontarCodigoBarras(t), &t);
  EXPECT_NE(Saida("pdftotext -layout '" + pdf + "' -").find(linha), std::string::npos);
}

// The thermal slip's low boxes: each value stays inside its box.
TEST_F(BoletoPrint, ThermalBoxesHoldTheirValues) {
  fc.LayOut = TFiscBolLayOut::lTermica80mm;
  const report::Document doc = fc.MontarDocumento();
  std::vector<report::RectMm> caixas;
  for (const auto& op : doc.pages[0].ops)
    if (const auto* r = std::get_if<report::RectOp>(&op)) caixas.push_back(r->rect);
  int conferidos = 0;
  for (const report::TextOp* t : Textos(doc)) {
    if (t->lines.empty()) continue;
    for (const report::RectMm& c : caixas) {
      // A value: a text starting in the lower part of a box.
      if (t->rect.x < c.x || t->rect.Right() > c.Right() + 0.01 || t->rect.y < c.y + 2 || t->rect.y > c.Bottom())
        continue;
      const double altura = static_cast<double>(t->lines.size()) * t->lineHeight;
      EXPECT_LE(t->rect.y + altura, c.Bottom() + 0.05) << t->lines[0];
      ++conferidos;
    }
  }
  EXPECT_GT(conferidos, 10);
}

TEST_F(BoletoPrint, StreamPrintsOnlyThroughThePdfFilter) {
  std::ostringstream out;
  fc.Filtro = TFiscBoletoFCFiltro::fiNenhum;
  try {
    fc.Imprimir(&out);
    ADD_FAILURE() << "printed";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Impressão por Stream apenas para o Filtro PDF.");
  }
  EXPECT_EQ(quinvo::boleto::testing::MessageOf<Exception>([&] { fc.Imprimir(nullptr); }), "Stream não pode ser nulo");
  fc.GerarPDF(&out);
  EXPECT_TRUE(out.str().starts_with("%PDF"));
  EXPECT_EQ(fc.Filtro, TFiscBoletoFCFiltro::fiNenhum) << "the filter comes back";
  std::ostringstream um;
  fc.GerarPDF(1, &um);
  EXPECT_TRUE(um.str().starts_with("%PDF"));
  EXPECT_EQ(fc.IndiceImprimirIndividual, -1);
  TFiscBoletoFCFortes solto;
  EXPECT_EQ(quinvo::boleto::testing::MessageOf<Exception>([&] { solto.Imprimir(&out); }),
            "Componente não está associado a FiscBoleto");
}

// The slip component and one title print and export into a stream with the
// component's own checks; the single-title index comes back also when the
// print into the stream fails.
TEST_F(BoletoPrint, TheSlipComponentAndATitleWriteIntoAStream) {
  using quinvo::boleto::testing::MessageOf;
  std::ostringstream todos;
  boleto.GerarPDF(&todos);
  EXPECT_TRUE(todos.str().starts_with("%PDF"));
  std::ostringstream um;
  boleto.GerarPDF(1, &um);
  EXPECT_TRUE(um.str().starts_with("%PDF"));
  EXPECT_EQ(fc.IndiceImprimirIndividual, -1);
  std::ostringstream doTitulo;
  boleto.ListadeBoletos()[1]->GerarPDF(&doTitulo);
  EXPECT_TRUE(doTitulo.str().starts_with("%PDF"));

  fc.Filtro = TFiscBoletoFCFiltro::fiPDF;
  std::ostringstream impresso;
  boleto.Imprimir(&impresso);
  EXPECT_TRUE(impresso.str().starts_with("%PDF"));
  std::ostringstream impressoUm;
  boleto.ListadeBoletos()[0]->Imprimir(&impressoUm);
  EXPECT_TRUE(impressoUm.str().starts_with("%PDF"));
  EXPECT_EQ(fc.IndiceImprimirIndividual, -1);

  fc.Filtro = TFiscBoletoFCFiltro::fiNenhum;
  std::ostringstream out;
  EXPECT_EQ(MessageOf<Exception>([&] { boleto.Imprimir(0, &out); }), "Impressão por Stream apenas para o Filtro PDF.");
  EXPECT_EQ(fc.IndiceImprimirIndividual, -1);

  TFiscBoleto semBanco;
  EXPECT_EQ(MessageOf<Exception>([&] { semBanco.GerarPDF(&out); }), "Nenhum componente \"FiscBoletoFC\" associado");
  TFiscBoletoFCFortes outro;
  semBanco.SetFiscBoletoFC(&outro);
  EXPECT_EQ(MessageOf<Exception>([&] { semBanco.Imprimir(&out); }), "Banco não definido, impossivel listar boleto");
  semBanco.SetFiscBoletoFC(nullptr);
}

// The standard slip: the receipt has no typed line and no CIP box but the
// bank's guidance lines; the compensation part its seven value boxes; the
// guarantor's address under the guarantor; the title's place of payment as
// stored; the software house on the slip.
TEST_F(BoletoPrint, StandardSlipReceiptAndCompensationFields) {
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBradesco);
  boleto.Banco().CIP = "0001";
  for (auto& t : boleto.ListadeBoletos()) {
    t->Carteira = "09";
    t->NossoNumero = text::PadLeft(t->NossoNumero, 11, '0');
  }
  boleto.Banco().BancoClass().OrientacoesBanco = {"ORIENTACAO DO BANCO"};
  fc.SoftwareHouse = "QUINVO SISTEMAS";
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  const std::string localDoBanco = t.LocalPagamento;
  ASSERT_FALSE(localDoBanco.empty()) << "set from the bank at creation";
  t.LocalPagamento.clear();
  TFiscSacadoAvalista& a = t.Sacado.SacadoAvalista;
  a.NomeAvalista = "AVALISTA SA";
  a.Logradouro = "RUA B";
  a.Numero = "9";
  a.Bairro = "CENTRO";
  a.Cidade = "CAMPINAS";
  a.UF = "SP";
  a.CEP = "13000-000";
  fc.IndiceImprimirIndividual = 0;
  const report::Document doc = fc.MontarDocumento();
  fc.IndiceImprimirIndividual = -1;
  auto vezes = [&](const std::string& texto) {
    int n = 0;
    for (const report::TextOp* op : Textos(doc))
      for (const std::string& l : op->lines) n += l == texto;
    return n;
  };
  const std::string linha = boleto.Banco().MontarLinhaDigitavel(boleto.Banco().MontarCodigoBarras(t), &t);
  EXPECT_EQ(vezes(linha), 1) << "the compensation part only";
  EXPECT_EQ(vezes("CIP"), 1) << "the compensation part only";
  EXPECT_EQ(vezes("ORIENTACAO DO BANCO"), 1) << "the receipt only";
  for (const char* c : {"( - ) Desconto", "( - ) Outras Deducoes / Abatimento", "( + ) Mora / Multa / Juros",
                        "( = ) Valor Cobrado"})
    EXPECT_EQ(vezes(c), 2) << c;  // receipt and compensation part
  EXPECT_EQ(vezes("( - ) Outras Deduções"), 1);
  EXPECT_EQ(vezes("( + ) Outros Acrescimos"), 3) << "once on the receipt, twice on the compensation part";
  EXPECT_EQ(vezes("RUA B 9  - CENTRO, CAMPINAS / SP - 13000-000"), 2);
  EXPECT_EQ(vezes(localDoBanco), 0);
  EXPECT_EQ(vezes("QUINVO SISTEMAS"), 1);
}

// The booklet slips' own fields: the carnê prints a date of 0 and a value of
// 0 where the thermal stub leaves them empty; the carnê's payer address and
// guarantor text, its stub's bank guidance; the A5 receipt's typed line; the
// thermal slip's guarantor and write-off captions.
TEST_F(BoletoPrint, BookletFieldsByLayout) {
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  t.Vencimento = 0;
  t.ValorDocumento = 0;
  TFiscSacado& s = t.Sacado;
  s.Logradouro = "RUA A";
  s.Numero = "1";
  s.Complemento = "SALA 2";
  s.Bairro = "CENTRO";
  s.Cidade = "SANTOS";
  s.UF = "SP";
  s.CEP = "11000-000";
  s.SacadoAvalista.NomeAvalista = "AVALISTA SA";
  s.SacadoAvalista.Pessoa = TFiscPessoa::pOutras;
  s.SacadoAvalista.CNPJCPF = "X1";
  s.SacadoAvalista.Cidade = "CAMPINAS";
  boleto.Banco().BancoClass().OrientacoesBanco = {"ORIENTACAO DO BANCO"};
  boleto.Cedente.Logradouro = "RUA C";
  boleto.Cedente.NumeroRes = "5";
  fc.IndiceImprimirIndividual = 0;
  auto vezes = [](const report::Document& doc, const std::string& texto) {
    int n = 0;
    for (const report::TextOp* op : Textos(doc))
      for (const std::string& l : op->lines) n += l == texto;
    return n;
  };
  auto contem = [](const report::Document& doc, const std::string& texto) {
    for (const report::TextOp* op : Textos(doc))
      for (const std::string& l : op->lines)
        if (l.find(texto) != std::string::npos) return true;
    return false;
  };
  fc.LayOut = TFiscBolLayOut::lCarne;
  const report::Document carne = fc.MontarDocumento();
  EXPECT_EQ(vezes(carne, "30/12/1899"), 2) << "stub and compensation part";
  EXPECT_EQ(vezes(carne, "0,00"), 2);
  EXPECT_TRUE(contem(carne, "RUA A,1, SALA 2, CENTRO, SANTOS- SP- 11000-000"));
  EXPECT_TRUE(contem(carne, "AVALISTA SA - DOC.:  X1    - , CAMPINAS /"));
  EXPECT_TRUE(contem(carne, "ORIENTACAO DO BANCO"));
  EXPECT_NE(TextoCom(carne, "RUA C 5   SAO PAULO  "), nullptr);  // the address parts joined by blanks
  EXPECT_FALSE(contem(carne, "RUA C,5"));

  fc.LayOut = TFiscBolLayOut::lTermica80mm;
  const report::Document termica = fc.MontarDocumento();
  EXPECT_EQ(vezes(termica, "30/12/1899"), 0);
  EXPECT_EQ(vezes(termica, "0,00"), 0);
  EXPECT_EQ(vezes(termica, "Beneficiário Final:"), 1);
  EXPECT_EQ(vezes(termica, "Código de Baixa"), 1);
  EXPECT_EQ(vezes(termica, "AVALISTA SA - DOC.:  X1"), 1) << "the name line alone";
  EXPECT_FALSE(contem(termica, "CAMPINAS"));
  EXPECT_NE(TextoCom(termica, "RUA C 5   SAO PAULO  "), nullptr);
  EXPECT_FALSE(contem(termica, "RUA C,5"));
  EXPECT_TRUE(contem(termica, "ORIENTACAO DO BANCO"));

  fc.LayOut = TFiscBolLayOut::lCarneA5;
  const report::Document a5 = fc.MontarDocumento();
  const std::string linha = boleto.Banco().MontarLinhaDigitavel(boleto.Banco().MontarCodigoBarras(t), &t);
  EXPECT_EQ(vezes(a5, linha), 2) << "receipt and compensation part";
  EXPECT_TRUE(contem(a5, "RUA C,5 "));  // R12 on both parts
  EXPECT_TRUE(contem(a5, "- , CAMPINAS /"));  // the guarantor's address line
  fc.IndiceImprimirIndividual = -1;
}

// A beneficiary with a whole address and a guarantor with one: every slip
// prints the beneficiary line and its address whole on each part that has
// them, and the carnê's guarantor memo breaks its text into lines instead of
// cutting it at the box's edge.
TEST_F(BoletoPrint, LongBeneficiaryAndGuarantorAddressesPrintWhole) {
  TFiscCedente& c = boleto.Cedente;
  c.Logradouro = "RUA DAS FLORES";
  c.NumeroRes = "123";
  c.Complemento = "SALA 4";
  c.Bairro = "CENTRO";
  c.UF = "SP";
  c.CEP = "01234-567";
  c.Telefone = "(11)3333-4444";
  TFiscSacadoAvalista& a = boleto.ListadeBoletos()[0]->Sacado.SacadoAvalista;
  a.NomeAvalista = "AVALISTA SA";
  a.Pessoa = TFiscPessoa::pJuridica;
  a.CNPJCPF = "11222333000181";
  a.Logradouro = "RUA B";
  a.Numero = "9";
  a.Bairro = "CENTRO";
  a.Cidade = "CAMPINAS";
  a.UF = "SP";
  a.CEP = "13000-000";
  const std::string r2 = "EMPRESA MODELO LTDA - CNPJ: 11.222.333/0001-81";
  const std::string r12 = "RUA DAS FLORES,123 SALA 4 CENTRO, SAO PAULO/SP 01234-567 Fone: (11)3333-4444";
  const std::string partes = "RUA DAS FLORES 123 SALA 4 CENTRO SAO PAULO SP 01234-567";
  const std::string avalista = "AVALISTA SA - CNPJ: 11.222.333/0001-81 RUA B 9 - CENTRO, CAMPINAS / SP - 13000-000";
  // How many texts of the print hold `texto` whole (a memo's lines read on).
  auto vezes = [](const report::Document& doc, const std::string& texto) {
    int n = 0;
    for (const report::TextOp* op : Textos(doc)) {
      std::string junto;
      for (const std::string& l : op->lines) junto += (junto.empty() ? "" : " ") + l;
      n += UmBranco(junto).find(UmBranco(texto)) != std::string::npos;
    }
    return n;
  };
  const struct {
    TFiscBolLayOut layout;
    std::string endereco;
    int partesComR2;        // the parts that print R2 whole
    int partesComEndereco;  // the parts that print the beneficiary's address
    bool comAvalista;       // the guarantor's name and address as one memo
  } casos[] = {
      {TFiscBolLayOut::lPadrao, r12, 2, 2, false},  // receipt, compensation part
      // The stub's "Beneficiário: " line puts the address between name and
      // document.
      {TFiscBolLayOut::lCarne, partes, 1, 2, true},
      {TFiscBolLayOut::lCarneA5, r12, 2, 2, false},      // receipt, compensation part
      {TFiscBolLayOut::lTermica80mm, partes, 2, 2, false},  // stub, compensation part
  };
  fc.IndiceImprimirIndividual = 0;
  for (const auto& caso : casos) {
    fc.LayOut = caso.layout;
    const report::Document doc = fc.MontarDocumento();
    const int n = static_cast<int>(caso.layout);
    EXPECT_EQ(vezes(doc, r2), caso.partesComR2) << n;
    EXPECT_EQ(vezes(doc, caso.endereco), caso.partesComEndereco) << n;
    if (caso.comAvalista) EXPECT_EQ(vezes(doc, avalista), 1) << n;
  }
  fc.IndiceImprimirIndividual = -1;
}

// The CIP field: Bradesco's layouts, the A5 carnê always, never the thermal
// slip.
TEST_F(BoletoPrint, CipFieldByBankAndLayout) {
  const struct {
    TFiscTipoCobranca banco;
    TFiscBolLayOut layout;
    bool cip;
  } casos[] = {
      {TFiscTipoCobranca::cobBradesco, TFiscBolLayOut::lPadrao, true},
      {TFiscTipoCobranca::cobBradesco, TFiscBolLayOut::lReciboTopo, true},
      {TFiscTipoCobranca::cobBradesco, TFiscBolLayOut::lTermica80mm, false},
      {TFiscTipoCobranca::cobBancoSicoob, TFiscBolLayOut::lPadrao, false},
      {TFiscTipoCobranca::cobBancoSicoob, TFiscBolLayOut::lReciboTopo, false},
      {TFiscTipoCobranca::cobBancoSicoob, TFiscBolLayOut::lCarne, false},
      {TFiscTipoCobranca::cobBancoSicoob, TFiscBolLayOut::lCarneA5, true},
      {TFiscTipoCobranca::cobBancoSicoob, TFiscBolLayOut::lTermica80mm, false},
  };
  for (const auto& c : casos) {
    boleto.Banco().SetTipoCobranca(c.banco);
    boleto.Banco().CIP = "0001";  // the [BANCO] "CIP" of the INI fills it
    const bool bradesco = c.banco == TFiscTipoCobranca::cobBradesco;
    for (auto& t : boleto.ListadeBoletos()) {  // the widths of the layout chosen
      const std::string n(text::TrimLeftView(t->NossoNumero, "0"));
      t->Carteira = bradesco ? "09" : "1";
      t->NossoNumero = bradesco ? text::PadLeft(n, 11, '0') : n;
    }
    fc.LayOut = c.layout;
    const report::Document doc = fc.MontarDocumento();
    EXPECT_EQ(TextoCom(doc, "CIP") != nullptr, c.cip) << static_cast<int>(c.layout);
    if (c.cip) EXPECT_NE(TextoCom(doc, "0001"), nullptr) << "the bank's CIP whole";
  }
}

// Without a logo file every bank logo stays empty: no image and no bank name
// in its place. With one, the thermal slip shows it on its stub as well.
TEST_F(BoletoPrint, BankLogoOnlyFromItsFile) {
  const fs::path logos = dir / "logos-ausentes";
  fs::remove_all(logos);
  fs::create_directories(logos);
  fc.SetDirLogo(logos.string());
  fc.IndiceImprimirIndividual = 0;
  const std::string nome = boleto.Banco().Nome();
  ASSERT_FALSE(nome.empty());
  for (const TFiscBolLayOut layout :
       {TFiscBolLayOut::lPadrao, TFiscBolLayOut::lPadraoEntrega, TFiscBolLayOut::lPadraoEntrega2,
        TFiscBolLayOut::lCarne, TFiscBolLayOut::lCarneA5, TFiscBolLayOut::lTermica80mm, TFiscBolLayOut::lReciboTopo,
        TFiscBolLayOut::lFaturaDetal, TFiscBolLayOut::lPrestaServicos}) {
    fc.LayOut = layout;
    const report::Document doc = fc.MontarDocumento();
    EXPECT_EQ(Imagens(doc.pages.at(0)), 0u) << static_cast<int>(layout);
    EXPECT_EQ(TextoCom(doc, nome), nullptr) << static_cast<int>(layout);
  }
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  ASSERT_TRUE(logo.save(QString::fromStdString((logos / "756.png").string())));
  fc.LayOut = TFiscBolLayOut::lTermica80mm;
  EXPECT_EQ(Imagens(fc.MontarDocumento().pages.at(0)), 2u) << "the stub's and the compensation part's";
  fc.IndiceImprimirIndividual = -1;
}

// The thermal stub: the payer's name and document as its compensation part
// prints them, and all the value captions of the compensation part; the
// carnê's stub keeps its captions and its compensation part has the "x"
// between quantity and value.
TEST_F(BoletoPrint, ThermalStubAndCarneCaptions) {
  fc.IndiceImprimirIndividual = 0;
  auto vezes = [](const report::Document& doc, const std::string& texto) {
    int n = 0;
    for (const report::TextOp* op : Textos(doc))
      for (const std::string& l : op->lines) n += l == texto;
    return n;
  };
  auto contem = [](const report::Document& doc, const std::string& texto) {
    for (const report::TextOp* op : Textos(doc))
      for (const std::string& l : op->lines)
        if (l.find(texto) != std::string::npos) return true;
    return false;
  };
  fc.LayOut = TFiscBolLayOut::lTermica80mm;
  const report::Document termica = fc.MontarDocumento();
  EXPECT_FALSE(contem(termica, "Pagador: "));
  EXPECT_FALSE(contem(termica, "CPF/CNPJ: "));
  EXPECT_EQ(vezes(termica, "JOSÉ DA SILVA"), 2) << "stub and compensation part";
  EXPECT_EQ(vezes(termica, "123.456.789-09"), 2) << "the stub's copy and the compensation part's";
  EXPECT_EQ(vezes(termica, "CPF / CNPJ"), 1) << "the compensation part's caption, apart from the document";
  EXPECT_FALSE(contem(termica, "CPF / CNPJ: "));
  for (const auto& [rotulo, n] : std::initializer_list<std::pair<const char*, int>>{
           {"( - ) Desconto / Abatimento", 1}, {"( - ) Outras Deduções", 1}, {"( - ) Outras Deducoes", 1},
           {"( + ) Mora / Multa / Juros", 1}, {"( + ) Outros Acrescimos", 2}, {"( = ) Valor Cobrado", 1}})
    EXPECT_EQ(vezes(termica, rotulo), n) << rotulo;
  EXPECT_EQ(vezes(termica, "Núm. Doc."), 1) << "the stub keeps its last line";
  EXPECT_EQ(vezes(termica, "x"), 0);

  fc.LayOut = TFiscBolLayOut::lCarne;
  const report::Document carne = fc.MontarDocumento();
  EXPECT_EQ(vezes(carne, "Pagador: JOSÉ DA SILVA"), 1);
  EXPECT_EQ(vezes(carne, "CPF/CNPJ: 123.456.789-09"), 1);
  EXPECT_EQ(vezes(carne, "x"), 1);
  fc.IndiceImprimirIndividual = -1;
}

// The cut mark is a pair of scissors beside the cutting line on every slip
// but the thermal one, and the printed page carries the sign.
TEST_F(BoletoPrint, CutMarkIsAPairOfScissors) {
  const std::string tesoura = "\u2702";
  fc.IndiceImprimirIndividual = 0;
  const struct {
    TFiscBolLayOut layout;
    int marcas;
  } casos[] = {
      {TFiscBolLayOut::lPadrao, 1},       {TFiscBolLayOut::lPadraoEntrega, 2}, {TFiscBolLayOut::lPadraoEntrega2, 2},
      {TFiscBolLayOut::lCarne, 1},        {TFiscBolLayOut::lCarneA5, 1},       {TFiscBolLayOut::lTermica80mm, 0},
      {TFiscBolLayOut::lReciboTopo, 1},   {TFiscBolLayOut::lFaturaDetal, 2},   {TFiscBolLayOut::lPrestaServicos, 1},
  };
  for (const auto& c : casos) {
    fc.LayOut = c.layout;
    const report::Document doc = fc.MontarDocumento();
    int n = 0;
    for (const report::TextOp* op : Textos(doc))
      for (const std::string& l : op->lines) n += l == tesoura;
    EXPECT_EQ(n, c.marcas) << static_cast<int>(c.layout);
  }
  fc.LayOut = TFiscBolLayOut::lPadrao;
  fc.SetNomeArquivo((dir / "corte").string());
  const std::string texto = Saida("pdftotext -layout '" + fc.GerarPDF() + "' -");
  EXPECT_NE(texto.find(tesoura), std::string::npos);
  fc.IndiceImprimirIndividual = -1;
}

}  // namespace
}  // namespace quinvo::prints::boleto

namespace quinvo::prints::boleto {
namespace {

// One PDF of two titles per bank layout: each barcode decodes to the digits
// the layout built, the typed line and printed nosso número are on the page.
TEST_F(BoletoPrint, SlipPdfPerBank) {
  const struct {
    TFiscTipoCobranca banco;
    const char* arquivo;
    const char* convenio;
    const char* carteira;
    const char* conta = "12345";
  } casos[] = {
      {TFiscTipoCobranca::cobBancoDoBrasil, "bancodobrasil", "1234", "17"},
      {TFiscTipoCobranca::cobPenseBankAPI, "pensebank", "1234567", "17"},
      {TFiscTipoCobranca::cobCaixaEconomica, "caixa", "", "RG"},
      {TFiscTipoCobranca::cobBradesco, "bradesco", "", "9"},
      {TFiscTipoCobranca::cobItau, "itau", "", "109"},
      {TFiscTipoCobranca::cobBanestes, "banestes", "", "11", "12345678901"},
      {TFiscTipoCobranca::cobBanrisul, "banrisul", "", "1"},
      {TFiscTipoCobranca::cobBancoMercantil, "mercantil", "", "06"},
      {TFiscTipoCobranca::cobBancoDaAmazonia, "amazonia", "1234", "002"},
      {TFiscTipoCobranca::cobSicred, "sicredi", "", "1"},
      {TFiscTipoCobranca::cobBancoAilos, "ailos", "123456", "1"},
      {TFiscTipoCobranca::cobUnicredRS, "unicred-rs", "", "9", "1234567"},
      {TFiscTipoCobranca::cobUnicredES, "unicred-brasil", "", "1", "1234567"},
      {TFiscTipoCobranca::cobBancoSafra, "safra", "", "1"},
      {TFiscTipoCobranca::cobCaixaSicob, "caixa-sicob", "", "SR"},
      {TFiscTipoCobranca::cobCrediSIS, "credisis", "12345", "1"},
      {TFiscTipoCobranca::cobBradescoSICOOB, "bradesco-sicoob", "123", "9"},
      {TFiscTipoCobranca::cobSafraBradesco, "bradesco-safra", "", "9"},
      {TFiscTipoCobranca::cobBancoCresolSCRS, "bradesco-cresol", "", "9"},
      {TFiscTipoCobranca::cobBRB, "brb", "", "1"},
      {TFiscTipoCobranca::cobBancoDoBrasilSICOOB, "bb-sicoob", "1234567", "17"},
      {TFiscTipoCobranca::cobBanese, "banese", "", "12", "12345678"},
      {TFiscTipoCobranca::cobBicBanco, "bic", "", "09", "1234567"},
      {TFiscTipoCobranca::cobCitiBank, "citibank", "", "1", "123456789"},
      {TFiscTipoCobranca::cobBancoDoNordeste, "nordeste", "", "I", "4567"},
      {TFiscTipoCobranca::cobHSBC, "hsbc", "123", "CSB", "45678"},
      {TFiscTipoCobranca::cobUniprime, "uniprime", "", "9", "98765"},
  };
  for (const auto& c : casos) {
    boleto.Banco().SetTipoCobranca(c.banco);
    boleto.Cedente.Convenio = c.convenio;
    boleto.Cedente.SetConta(c.conta);
    if (c.banco == TFiscTipoCobranca::cobBanestes) boleto.Cedente.Modalidade.clear();  // a one-digit modality
    boleto.Cedente.Agencia = c.banco == TFiscTipoCobranca::cobBanese ? "01" : "3069";  // Banese keys a 2-digit agency
    if (c.banco == TFiscTipoCobranca::cobSicred) {  // a posto and a five-digit beneficiary code
      boleto.Cedente.AgenciaDigito = "02";
      boleto.Cedente.CodigoCedente = "12345";
      boleto.Cedente.Modalidade = "1";
    }
    // Bic's free field takes modality 2-3 and a three-character company code.
    const std::string codigoAntes = boleto.Cedente.CodigoCedente, modalidadeAntes = boleto.Cedente.Modalidade;
    if (c.banco == TFiscTipoCobranca::cobBicBanco) {
      boleto.Cedente.CodigoCedente = "123";
      boleto.Cedente.Modalidade = "019";
    }
    for (size_t i = 0; i < boleto.ListadeBoletos().size(); ++i) {
      TFiscTitulo& t = *boleto.ListadeBoletos()[i];
      t.Carteira.clear();
      t.NossoNumero.clear();
      // The fixture's titles were made under another bank: a title takes
      // the place of payment of the bank it is created under.
      t.LocalPagamento = boleto.Banco().LocalPagamento();
      t.SetCarteira(c.carteira);
      t.SetNossoNumero(std::to_string(i + 2));
    }
    const fs::path pdf = dir / (std::string(c.arquivo) + ".pdf");
    fc.SetNomeArquivo(pdf.string());
    ASSERT_EQ(fc.GerarPDF(), pdf.string());
    const std::string texto = Saida("pdftotext -layout '" + pdf.string() + "' -");
    const report::Document doc = fc.MontarDocumento();
    ASSERT_EQ(doc.pages.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      TFiscTitulo& t = *boleto.ListadeBoletos()[i];
      const std::string barras = boleto.Banco().MontarCodigoBarras(t);
      EXPECT_EQ(barras.substr(0, 3), text::PadLeft(std::to_string(boleto.Banco().Numero()), 3, '0')) << c.arquivo;
      EXPECT_NE(texto.find(boleto.Banco().MontarLinhaDigitavel(barras, &t)), std::string::npos) << c.arquivo;
      EXPECT_NE(texto.find(boleto.Banco().BancoClass().MontarCampoNossoNumero(t)), std::string::npos) << c.arquivo;
      const fs::path png = dir / (std::string(c.arquivo) + "-" + std::to_string(i + 1) + ".png");
      ASSERT_TRUE(report::RenderPage(doc.pages[i], 300).save(QString::fromStdString(png.string())));
      EXPECT_EQ(text::Trim(Saida("zbarimg -q --raw -Sdisable -Si25.enable '" + png.string() + "'")), barras)
          << c.arquivo << " " << i;
    }
    boleto.Cedente.CodigoCedente = codigoAntes;
    boleto.Cedente.Modalidade = modalidadeAntes;
  }
  // Caixa's own place of payment reaches its slip.
  const std::string caixa = Saida("pdftotext -layout '" + (dir / "caixa.pdf").string() + "' -");
  EXPECT_NE(caixa.find("Preferencialmente nas Casas Lotéricas até o valor limite"), std::string::npos);
  // The digits themselves, apart from the layout: agreement 1234, number 2.
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoDoBrasil);
  boleto.Cedente.Agencia = "3069";
  boleto.Cedente.Convenio = "1234";
  boleto.Cedente.SetConta("12345");
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  t.Carteira = "17";
  t.NossoNumero = "0000002";
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19), "12340000002" "3069" "00012345" "17");
}

// The company's scale: off by default; on, the slip is drawn at NovaEscala
// over the design's 96 pixels per inch, on the same sheet.
TEST_F(BoletoPrint, ScaleSettingRescalesTheBandedSlip) {
  EXPECT_FALSE(fc.AlterarEscalaPadrao);
  EXPECT_EQ(fc.NovaEscala, 96);
  for (TFiscBolLayOut layout : {TFiscBolLayOut::lPadrao, TFiscBolLayOut::lCarne}) {
    fc.LayOut = layout;
    fc.AlterarEscalaPadrao = false;
    fc.NovaEscala = 96;
    ui::Screen->SetPixelsPerInchOverride(120);
    const report::Document normal = fc.MontarDocumento();
    fc.AlterarEscalaPadrao = true;
    fc.NovaEscala = 72;  // a screen of 72 pixels per inch, "Escala por Monitor"
    const report::Document escalado = fc.MontarDocumento();
    fc.NovaEscala = 96;
    const report::Document igual = fc.MontarDocumento();
    ui::Screen->SetPixelsPerInchOverride(0);
    ASSERT_EQ(escalado.pages.size(), normal.pages.size());
    EXPECT_EQ(escalado.pages[0].width, normal.pages[0].width);
    const auto a = Textos(normal), b = Textos(escalado), c = Textos(igual);
    ASSERT_EQ(b.size(), a.size());
    ASSERT_EQ(c.size(), a.size());
    ASSERT_GT(a.size(), 2u);
    // Places across the band, sizes and fonts at 72/96; the same lines.
    for (size_t i = 1; i < a.size(); ++i) {
      EXPECT_NEAR(b[i]->rect.x - b[0]->rect.x, 0.75 * (a[i]->rect.x - a[0]->rect.x), 1e-6) << i;
      EXPECT_NEAR(b[i]->rect.w, 0.75 * a[i]->rect.w, 1e-6) << i;
      EXPECT_NEAR(b[i]->font.points, 0.75 * a[i]->font.points, 1e-9) << i;
      EXPECT_EQ(b[i]->lines, a[i]->lines) << i;
    }
    // 96, on this 120 pixels-per-inch screen too, draws exactly the design.
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(c[i]->rect.x, a[i]->rect.x);
      EXPECT_EQ(c[i]->rect.y, a[i]->rect.y);
      EXPECT_EQ(c[i]->font.points, a[i]->font.points);
    }
  }
}

// Dates are day, month and year joined by the machine's date separator.
TEST_F(BoletoPrint, DatesTakeTheMachinesDateSeparator) {
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  std::vector<report::Document> docs;
  for (TFiscBolLayOut layout : {TFiscBolLayOut::lPadrao, TFiscBolLayOut::lCarne, TFiscBolLayOut::lReciboTopo}) {
    fc.LayOut = layout;
    docs.push_back(fc.MontarDocumento());
  }
  QLocale::setDefault(antes);
  for (const report::Document& doc : docs) {
    EXPECT_NE(TextoCom(doc, "10.04.2025"), nullptr);  // the due date
    EXPECT_EQ(TextoCom(doc, "10/04/2025"), nullptr);
  }
}

// The PIX block's beneficiary name is upper-cased letter by letter,
// accented ones too.
TEST_F(BoletoPrint, PixBlockUpperCasesTheWholeName) {
  boleto.Cedente.Nome = "João Açaí Ltda";
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  t.QrCode.PIXQRCodeDinamico("pix.banco.com.br/qr/v2/abc", "TXID1", t);
  fc.LayOut = TFiscBolLayOut::lPadraoPIX;
  fc.IndiceImprimirIndividual = 0;
  const report::Document doc = fc.MontarDocumento();
  EXPECT_NE(TextoCom(doc, "JOÃO AÇAÍ LTDA"), nullptr);
}

// The payer's document stands apart from its caption on every body.
TEST_F(BoletoPrint, PayerDocumentCaptionStandsAlone) {
  fc.IndiceImprimirIndividual = 0;
  const struct {
    TFiscBolLayOut layout;
    const char* caption;
    int count;
  } casos[] = {{TFiscBolLayOut::lPadrao, "CPF / CNPJ", 2},  // receipt and compensation part
               {TFiscBolLayOut::lCarne, "CPF / CNPJ do Sacado", 1},
               {TFiscBolLayOut::lCarneA5, "CPF / CNPJ", 2},  // stub and compensation part
               {TFiscBolLayOut::lTermica80mm, "CPF / CNPJ", 1}};
  for (const auto& c : casos) {
    fc.LayOut = c.layout;
    const report::Document doc = fc.MontarDocumento();
    int n = 0;
    for (const report::TextOp* op : Textos(doc))
      for (const std::string& l : op->lines) {
        n += l == c.caption;
        EXPECT_EQ(l.find(std::string(c.caption) + ": "), std::string::npos) << c.caption << ": " << l;
      }
    EXPECT_EQ(n, c.count) << static_cast<int>(c.layout);
  }
}

// The thermal roll's barcode has wide bars twice the narrow ones and still
// reads; the sheet layouts keep three times. Its software-house label is
// turned by 90 degrees; the carnê's lies level.
TEST_F(BoletoPrint, ThermalBarcodeRatioAndTurnedSoftwareHouse) {
  fc.IndiceImprimirIndividual = 0;
  fc.SoftwareHouse = "Quinvo Sistemas";
  auto razao = [](const report::Document& doc) {
    for (const auto& op : doc.pages.at(0).ops)
      if (const auto* s = std::get_if<report::SymbolOp>(&op); s && s->kind == "ITF") {
        double fina = 1e9, grossa = 0;
        for (const report::RectMm& m : s->modules) fina = std::min(fina, m.w), grossa = std::max(grossa, m.w);
        return grossa / fina;
      }
    return 0.0;
  };
  auto giro = [&](const report::Document& doc) {
    for (const report::TextOp* op : Textos(doc))
      if (op->lines == std::vector<std::string>{"Quinvo Sistemas"}) return op->rotation;
    return -1.0;
  };
  fc.LayOut = TFiscBolLayOut::lTermica80mm;
  const report::Document termica = fc.MontarDocumento();
  EXPECT_NEAR(razao(termica), 2.0, 1e-6);
  EXPECT_DOUBLE_EQ(giro(termica), 90);
  const fs::path png = dir / "lTermica80mm-razao.png";
  ASSERT_TRUE(report::RenderPage(termica.pages[0], 300).save(QString::fromStdString(png.string())));
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(text::Trim(Saida("zbarimg -q --raw -Sdisable -Si25.enable '" + png.string() + "'")),
            boleto.Banco().MontarCodigoBarras(t));
  fc.LayOut = TFiscBolLayOut::lCarne;
  const report::Document carne = fc.MontarDocumento();
  EXPECT_NEAR(razao(carne), 3.0, 1e-6);
  EXPECT_DOUBLE_EQ(giro(carne), 0);
}

// The modal preview shows the report without its title, so a PDF saved
// from it carries none; a file export keeps the title.
TEST_F(BoletoPrint, PreviewShowsTheReportWithoutItsTitle) {
  ui::testing::ScriptedDialogs s;
  std::string titulo = "nao mostrado";
  size_t paginas = 0;
  s.Modal<report::TPreviewForm>([&](report::TPreviewForm& p) {
    titulo = p.Doc().info.title;
    paginas = p.Doc().pages.size();
    p.Close();
  });
  fc.Filtro = TFiscBoletoFCFiltro::fiNenhum;
  fc.MostrarPreview = true;
  fc.Imprimir();
  EXPECT_EQ(paginas, 2u);
  EXPECT_EQ(titulo, "");
  EXPECT_EQ(fc.MontarDocumento().info.title, fc.TituloRelatorio());
}

// The top receipt's beneficiary address joins its seven parts by single
// blanks, an empty complement included (as the carnê and the thermal slip
// do); the service invoice keeps the "Logo da Empresa" caption under the
// company's logo.
TEST_F(ReceiptLayouts, TopReceiptAddressAndServiceLogoCaption) {
  fc.IndiceImprimirIndividual = 0;
  boleto.Cedente.Complemento = "";
  fc.LayOut = TFiscBolLayOut::lReciboTopo;
  EXPECT_NE(TextoCom(fc.MontarDocumento(), "RUA DAS FLORES 100  CENTRO SAO PAULO SP 01001-000"), nullptr);
  const fs::path logos = dir / "logos-servicos";
  fs::create_directories(logos);
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  ASSERT_TRUE(logo.save(QString::fromStdString((logos / "empresa.png").string())));
  boleto.ListadeBoletos()[0]->ArquivoLogoEmp = (logos / "empresa.png").string();
  fc.LayOut = TFiscBolLayOut::lPrestaServicos;
  const report::Document servicos = fc.MontarDocumento();
  EXPECT_NE(TextoCom(servicos, "Logo da Empresa"), nullptr);
  EXPECT_GE(Imagens(servicos.pages[0]), 1u);
}

}  // namespace
}  // namespace quinvo::prints::boleto
