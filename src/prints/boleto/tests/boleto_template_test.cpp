/*
 * Prints three sample slips through TFiscBoletoFCFR and the text template, then reads the results
 * back: dataset rows, exported files, prepared pages and error texts. The fixture fills a
 * TFiscBoleto with one beneficiary and three titles, lays a fresh copy of the shipped template and
 * attaches the printing object to the slip component. A test changes a few settings, prints, and
 * looks at fc's datasets, which still hold the rows of the last print, or runs pdftotext and
 * pdfinfo over the file. The exports of the tests share one output folder, so their file names
 * differ from test to test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

#include <QImage>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/testing/message.h"
#include "boleto/testing/output.h"
#include "platform/base/text.h"
#include "platform/report/preview.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "prints/boleto/tests/command_output.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"
#include "prints/boleto/slip_template.h"

namespace quinvo::prints::boleto {
namespace {

namespace fs = std::filesystem;
using namespace quinvo::boleto;

// The namespace is written out in full because, from inside this one, a plain boleto::testing
// would find quinvo::prints::boleto::testing, where Saida lives.
std::string Message(const std::function<void()>& f) { return quinvo::boleto::testing::MessageOf<quinvo::Exception>(f); }

using testing::Saida;

// The leading :: is needed, since an unqualified testing finds the local helper namespace and not
// googletest. googletest builds a new fixture for each test, so changes to boleto or fc do not
// carry over.
class BoletoTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    InstalarBancos();
    // The bank is chosen before the titles are created because creation gives a title its bank's
    // place of payment; the dataset test below relies on that text being there.
    boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoSicoob);
    boleto.Cedente.Nome = "EMPRESA MODELO LTDA";
    boleto.Cedente.CNPJCPF = "11.222.333/0001-81";
    boleto.Cedente.Agencia = "3069";
    boleto.Cedente.AgenciaDigito = "0";
    boleto.Cedente.Conta = "98765";
    boleto.Cedente.ContaDigito = "1";
    // The datasets join agency and code and split off the last digit: 3069 and 123456 become
    // "3069/12345-6".
    boleto.Cedente.CodigoCedente = "123456";
    for (int i = 1; i <= 3; ++i) {
      TFiscTitulo& t = boleto.CriarTituloNaLista();
      t.NumeroDocumento = "DOC" + std::to_string(i);
      t.Carteira = "1";
      t.NossoNumero = std::to_string(i);
      t.Vencimento = DataBoleto(2025, 4, 10);
      // Amounts are integers with four implied decimals: title 3 gets 3000000, which is 300.0000
      // and prints as "300,00".
      t.ValorDocumento = 1000000 * i;
      t.Sacado.NomeSacado = "PAGADOR " + std::to_string(i);
    }
    dir = quinvo::boleto::testing::OutputDir();
    // The template the installation carries, laid as a first start lays it,
    // in a folder of each test's own: the tests run side by side.
    const fs::path pasta = dir / "modelos" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    modelo = pasta / "Boleto.fr3";
    // LaySlipTemplate leaves an existing template alone, so without this removal a test would run
    // against the copy of an earlier run.
    fs::remove_all(pasta);
    // A fatal failure in SetUp makes googletest skip the test body, so no test prints with a
    // template that was not laid.
    ASSERT_TRUE(LaySlipTemplate(pasta));
    boleto.SetFiscBoletoFC(&fc);
    fc.FastReportFile = modelo.string();
  }
  TFiscBoleto boleto;
  TFiscBoletoFCFR fc;
  fs::path dir, modelo;
};

TEST_F(BoletoTemplate, TheShippedTemplateDrawsEachTitleOverTheDatasets) {
  TFiscTitulo& terceiro = *boleto.ListadeBoletos()[2];
  terceiro.UsoBanco = "CIPX9";
  terceiro.TextoLivre = "Texto livre do título";
  terceiro.Mensagem = {"MENSAGEM DO TITULO"};
  // The index counts from zero, so 2 selects the third title, the one changed above.
  fc.IndiceImprimirIndividual = 2;
  fc.CalcularNomeArquivoPDFIndividual = false;
  fc.SetNomeArquivo((dir / "Boleto-fr3.pdf").string());
  const std::string pdf = fc.GerarPDF();
  // Fatal, because the next line indexes row 0. With a single title printed, that row is title 3
  // and not title 1.
  ASSERT_EQ(fc.cdsTitulo.Registros.size(), 1u);  // the one title asked for
  const auto& t = fc.cdsTitulo.Registros[0];
  EXPECT_EQ(t.at("NumeroDocumento"), "DOC3");
  EXPECT_EQ(t.at("CodBarras").size(), 44u);
  EXPECT_EQ(t.at("ValorDocumento"), "300,00");
  // The fixture sets no document or person type for the payer, so this is the label that the
  // default values give.
  EXPECT_EQ(t.at("TipoDoc"), "CNPJ: ");
  EXPECT_EQ(t.at("UsoBanco"), "CIPX");  // four characters
  EXPECT_EQ(t.at("TextoLivre"), "Texto livre do título");
  // Titulo() still answers the first title of the list, although only the third was printed.
  EXPECT_EQ(&fc.Titulo(), boleto.ListadeBoletos()[0].get()) << "the first title";
  ASSERT_FALSE(fc.MensagemPadrao.empty());
  // After the print MensagemPadrao holds the printed title's own message, which is how it can be
  // read here without having been set.
  EXPECT_EQ(fc.MensagemPadrao[0], "MENSAGEM DO TITULO");
  EXPECT_TRUE(t.at("Mensagem").starts_with("MENSAGEM DO TITULO"));
  EXPECT_EQ(fc.cdsBanco.Registros.at(0).at("Numero"), "756");
  EXPECT_EQ(fc.cdsCedente.Registros.at(0).at("CodigoCedente"), "3069/12345-6");
  const std::string texto = Saida("pdftotext '" + pdf + "' -");
  // The digit line is real text in the PDF, so pdftotext can find exactly the value the dataset
  // holds.
  EXPECT_NE(texto.find(t.at("LinhaDigitavel")), std::string::npos);
  EXPECT_NE(texto.find("PAGADOR 3"), std::string::npos);
  EXPECT_EQ(texto.find("PAGADOR 1"), std::string::npos);
}

// The template's Asbace field holds the Banestes key, and only for bank 21.
TEST_F(BoletoTemplate, AsbaceOnlyForBanestes) {
  fc.SetNomeArquivo((dir / "Boleto-fr3-asbace.pdf").string());
  fc.GerarPDF();
  // Sicoob is still the selected bank in this first print, so the field has to be present but
  // empty.
  EXPECT_EQ(fc.cdsTitulo.Registros.at(0).at("Asbace"), "");
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBanestes);
  boleto.Cedente.Conta = "12345678901";
  // Every title is changed, not just the first, because the print below covers the whole list
  // under the new bank.
  for (auto& t : boleto.ListadeBoletos()) t->NossoNumero = "00000001";
  fc.GerarPDF();
  const auto& t = fc.cdsTitulo.Registros.at(0);
  EXPECT_EQ(t.at("Asbace").size(), 25u);
  // The first 23 digits are 8 of NossoNumero, 11 of Conta, a "4" and the bank as "021": 8 + 11 + 1
  // + 3. The last two of the 25 are covered by the comparison with the bar code.
  EXPECT_EQ(t.at("Asbace").substr(0, 23), "00000001" "12345678901" "4" "021");
  // The key fills the end of the 44-digit bar code: skipping 19 digits leaves 44 - 19 = 25, the
  // size of Asbace.
  EXPECT_EQ(t.at("CodBarras").substr(19), t.at("Asbace"));
}

// A preview control of the caller's takes the preview the program's own
// window would show: the prepared slips under TituloPreview.
TEST_F(BoletoTemplate, CustomPreviewShowsTheSlipsInPlaceOfThePreviewWindow) {
  // Records what it is handed and opens no window. The document arrives by reference, so a copy is
  // stored for the checks made after Imprimir has returned.
  struct Controle : TFiscPreviewFR {
    std::vector<report::Document> docs;
    std::string caption;
    void Mostrar(const report::Document& doc, const report::PreviewOptions& o) override {
      docs.push_back(doc);
      caption = o.caption;
    }
  } controle;
  EXPECT_EQ(fc.CustomPreview, nullptr);
  fc.CustomPreview = &controle;
  // With no file filter Imprimir goes to the preview and not to an export, and that is the path on
  // which CustomPreview is used.
  fc.Filtro = TFiscBoletoFCFiltro::fiNenhum;
  fc.MostrarPreview = true;
  fc.TituloPreview = "Boletos de abril";
  fc.Imprimir();
  ASSERT_EQ(controle.docs.size(), 1u);
  // PreparedReport lays the slips out a second time; equal page counts show that the control
  // received the complete print.
  EXPECT_EQ(controle.docs[0].pages.size(), fc.PreparedReport()->pages.size());
  EXPECT_FALSE(controle.docs[0].pages.empty());
  EXPECT_EQ(controle.caption, "Boletos de abril");
}

TEST_F(BoletoTemplate, PasswordProtectsThePdf) {
  fc.SetNomeArquivo((dir / "Boleto-fr3-senha.pdf").string());
  fc.PdfSenha = "segredo";
  const std::string pdf = fc.GerarPDF();
  // Without the password pdftotext gives no text, so the payer must be missing here; the next line
  // finds it with the password, which proves that the slip was really drawn.
  EXPECT_EQ(Saida("pdftotext '" + pdf + "' - 2>/dev/null").find("PAGADOR 1"), std::string::npos);
  EXPECT_NE(Saida("pdftotext -upw segredo '" + pdf + "' -").find("PAGADOR 1"), std::string::npos);
  const std::string info = Saida("pdfinfo -upw segredo '" + pdf + "'");
  // The password also sets the permissions: printing is allowed, while copying, changing and
  // adding notes are not. The pdfinfo output is shown when the check fails.
  EXPECT_NE(info.find("print:yes copy:no change:no addNotes:no"), std::string::npos) << info;
}

TEST_F(BoletoTemplate, TemplatesThatCannotPrint) {
  // A blank value, a path that leads nowhere and the text of an XML report. The third gets the
  // unsupported-format message and not the invalid-path one, so a value holding report text is
  // told apart from a path.
  const struct {
    std::string modelo;
    std::string message;
  } cases[] = {
      {"  ", "Caminho ou o arquivo de impressão do boleto não assinalado."},
      {(dir / "falta.fr3").string(),
       "Caminho do arquivo de impressão do boleto \"" + (dir / "falta.fr3").string() + "\" inválido."},
      {"<?xml version=\"1.0\"?><TfrxReport/>",
       "Modelo de impressão do boleto em texto não suportado nesta versão: use o arquivo Boleto.fr3"},
  };
  fc.SetNomeArquivo((dir / "nao-escrito.pdf").string());
  // A file left by an earlier run would make the final check fail, so it is removed before the
  // first attempt.
  fs::remove(dir / "nao-escrito.pdf");
  for (const auto& c : cases) {
    fc.FastReportFile = c.modelo;
    EXPECT_EQ(Message([&] { fc.GerarPDF(); }), c.message);
  }
  const fs::path outro = dir / "Outro.FR3";
  // Opening for writing and closing at once leaves an empty file. The path is valid then, and the
  // refusal can only come from the kind of template.
  std::fclose(std::fopen(outro.c_str(), "w"));
  fc.FastReportFile = outro.string();
  EXPECT_NE(Message([&] { fc.GerarPDF(); }).find("não suportado nesta versão"), std::string::npos);
  fc.FastReportFile = modelo.string();
  EXPECT_FALSE(fs::exists(dir / "nao-escrito.pdf"));

  TFiscRelatorioFR r;
  // Values other than the defaults are set first, so that a reset can be seen: the printer name
  // must change and copies must go from 3 back to 1.
  r.PrintOptions.printer = "antiga";
  r.PrintOptions.copies = 3;
  DefinirImpressoraPadrao(r);
  EXPECT_NE(r.PrintOptions.printer, "antiga");  // cleared, then the default (none here) named
  EXPECT_EQ(r.PrintOptions.copies, 1);
}

// The template given as its text is read the same way; its elements place
// the datasets' fields, with the text after "|" for an empty one.
TEST_F(BoletoTemplate, ATemplateGivenAsItsTextPrintsItsOwnElements) {
  // The first line marks the string as a template and not a path. The font is declared before the
  // element that uses it, and the band comes before the elements it holds, an order the reader
  // insists on.
  fc.FastReportFile =
      "quinvo-slip-template 1\nfont value Arial 9\nband 40\n"
      "field 0 0 120 \"Pagador\" {Titulo.Sacado_NomeSacado} / {Titulo.NumeroDocumento}\n"
      "text 0 10 120 6 value left Moeda {Titulo.EspecieMod|R$}\n"
      "barcode 5 20 91.44 13 {Titulo.CodBarras}\n";
  // The answer is false for a template given as text, and the print below works all the same.
  EXPECT_FALSE(fc.CarregaFastReportFile());
  fc.SetNomeArquivo((dir / "Boleto-texto.pdf").string());
  const std::string texto = Saida("pdftotext '" + fc.GerarPDF() + "' -");
  // Looking for the second title shows that the band is repeated for each title. Both fields and
  // the slash between them come from one field element.
  EXPECT_NE(texto.find("PAGADOR 2 / DOC2"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Moeda R$"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("Local de Pagamento"), std::string::npos);  // not in this template
}

// A template of this format that cannot be drawn names its line or field,
// and nothing is written.
TEST_F(BoletoTemplate, AFaultyTemplateNamesItsLineAndWritesNothing) {
  const std::string cabeca = "quinvo-slip-template 1\nband 40\n";
  // The first four cases are errors in the text itself: too few numbers, an unknown element, an
  // undeclared font, an element before its band. The last one is well formed but names a field the
  // datasets lack, and its message leaves out the template's name.
  const struct {
    std::string modelo;
    std::string message;
  } cases[] = {
      {cabeca + "field 0 0 \"Pagador\" {Titulo.Sacado_NomeSacado}\n",
       "Modelo de impressão do boleto \"texto do modelo\", linha 3: esperados 3 números após \"field\""},
      {cabeca + "ellipse 0 0 10 10\n",
       "Modelo de impressão do boleto \"texto do modelo\", linha 3: elemento \"ellipse\" desconhecido"},
      {cabeca + "text 0 0 10 5 titulo left x\n",
       "Modelo de impressão do boleto \"texto do modelo\", linha 3: fonte \"titulo\" não declarada"},
      {"quinvo-slip-template 1\nframe 0 0 10 10\n",
       "Modelo de impressão do boleto \"texto do modelo\", linha 2: elemento antes da linha \"band\""},
      {cabeca + "field 0 0 50 \"Pagador\" {Titulo.NomeDoPagador}\n",
       "Modelo de impressão do boleto, linha 3: campo \"Titulo.NomeDoPagador\" desconhecido"},
  };
  fc.SetNomeArquivo((dir / "nao-escrito-modelo.pdf").string());
  fs::remove(dir / "nao-escrito-modelo.pdf");
  for (const auto& c : cases) {
    fc.FastReportFile = c.modelo;
    EXPECT_EQ(Message([&] { fc.GerarPDF(); }), c.message) << c.modelo;
  }
  EXPECT_FALSE(fs::exists(dir / "nao-escrito-modelo.pdf"));
}

// A PDF into a stream holds the slips (protected with a password) and leaves
// the filter as it was: the next PDF goes to its file.
TEST_F(BoletoTemplate, PdfIntoAStreamThenIntoAFile) {
  std::ostringstream out;
  // The stream receives the PDF bytes. They are written to a file afterwards only because
  // pdftotext is given a path.
  fc.GerarPDF(&out);
  EXPECT_EQ(fc.Filtro, TFiscBoletoFCFiltro::fiNenhum);
  const fs::path doStream = dir / "Boleto-fr3-stream.pdf";
  std::ofstream(doStream, std::ios::binary) << out.str();
  EXPECT_NE(Saida("pdftotext '" + doStream.string() + "' -").find("PAGADOR 2"), std::string::npos);

  fc.PdfSenha = "segredo";
  std::ostringstream protegido;
  fc.GerarPDF(&protegido);
  std::ofstream(doStream, std::ios::binary | std::ios::trunc) << protegido.str();
  EXPECT_EQ(Saida("pdftotext '" + doStream.string() + "' - 2>/dev/null").find("PAGADOR 2"), std::string::npos);
  EXPECT_NE(Saida("pdftotext -upw segredo '" + doStream.string() + "' -").find("PAGADOR 2"), std::string::npos);
  // The password is a setting of fc and stays until cleared; the file print that follows should be
  // unprotected.
  fc.PdfSenha.clear();

  // The name has no extension. The export adds ".pdf", and boleto.GerarPDF returns the completed
  // path through the attached fc.
  fc.SetNomeArquivo((dir / "Boleto-fr3-depois").string());
  fs::remove(dir / "Boleto-fr3-depois.pdf");
  EXPECT_EQ(boleto.GerarPDF(), (dir / "Boleto-fr3-depois.pdf").string());
  EXPECT_TRUE(fs::exists(dir / "Boleto-fr3-depois.pdf"));
  // A null stream is refused with a message before anything is printed to it.
  EXPECT_EQ(Message([&] { fc.Imprimir(nullptr); }), "Stream não pode ser nulo");
}

// The HTML export keeps the file name of its first export; the JPEG export
// writes one picture per page.
TEST_F(BoletoTemplate, HtmlAndJpegExports) {
  fs::remove(dir / "fr-um.html");
  fs::remove(dir / "fr-dois.html");
  fc.SetNomeArquivo((dir / "fr-um").string());
  boleto.GerarHTML();
  // This second name is set but not used: the export below writes to fr-um.html again, and
  // NomeArquivo() keeps answering that name.
  fc.SetNomeArquivo((dir / "fr-dois").string());
  boleto.GerarHTML();
  EXPECT_TRUE(fs::exists(dir / "fr-um.html"));
  EXPECT_FALSE(fs::exists(dir / "fr-dois.html"));
  EXPECT_EQ(fc.NomeArquivo(), (dir / "fr-um.html").string());

  fs::remove(dir / "fr-img001.jpg");
  // The new name does take effect for JPEG, unlike the second HTML name. Each picture adds a
  // three-digit page number, so page 1 of "fr-img" is "fr-img001.jpg".
  fc.SetNomeArquivo((dir / "fr-img").string());
  boleto.GerarJPG();
  QImage pagina;
  ASSERT_TRUE(pagina.load(QString::fromStdString((dir / "fr-img001.jpg").string())));
  EXPECT_TRUE(pagina.isGrayscale());
  // QImage holds dots per metre as an integer. 160 dots per inch is about 6299 per metre, and 6299
  // * 0.0254 gives 159.99, so a tolerance is needed.
  EXPECT_NEAR(pagina.dotsPerMeterX() * 0.0254, 160, 1);
}

// With the setup dialog on, the PDF and HTML exports ask for their file: the
// slips go to the name the user chose, which the output name then reads; a
// cancelled dialog writes nothing. A PDF saved from the preview names the
// output the same way.
TEST_F(BoletoTemplate, ExportDialogsNameTheOutputFile) {
  // Answers are queued by dialog title and must be in place before Imprimir, which opens the
  // dialog and waits for it.
  ui::testing::ScriptedDialogs s;
  const fs::path proposto = dir / "fr-proposto.pdf", escolhido = dir / "fr-escolhido.pdf";
  for (const fs::path& f : {proposto, escolhido}) fs::remove(f);
  fc.MostrarSetup = true;
  fc.Filtro = TFiscBoletoFCFiltro::fiPDF;
  fc.SetNomeArquivo(proposto.string());
  s.Input("Salvar PDF").Cancel();
  fc.Imprimir();
  EXPECT_FALSE(fs::exists(proposto));
  // Cancelling leaves the proposed name in place, so the second attempt starts from the same
  // state.
  EXPECT_EQ(fc.NomeArquivo(), proposto.string());
  s.Input("Salvar PDF").Return(escolhido.string());
  fc.Imprimir();
  EXPECT_FALSE(fs::exists(proposto));
  EXPECT_NE(Saida("pdftotext '" + escolhido.string() + "' -").find("PAGADOR 1"), std::string::npos);
  EXPECT_EQ(fc.NomeArquivo(), escolhido.string());
  // Two dialogs in the log, one per Imprimir, show that the export asks once each time.
  ASSERT_EQ(s.Log().size(), 2u);
  EXPECT_EQ(s.Log()[0].kind, "input");

  const fs::path html = dir / "fr-escolhido.html";
  fs::remove(html);
  fc.Filtro = TFiscBoletoFCFiltro::fiHTML;
  fc.SetNomeArquivo((dir / "fr-proposto.html").string());
  s.Input("Salvar HTML").Return(html.string());
  fc.Imprimir();
  EXPECT_TRUE(fs::exists(html));
  EXPECT_FALSE(fs::exists(dir / "fr-proposto.html"));
  EXPECT_EQ(fc.NomeArquivo(), html.string());

  const fs::path previa = dir / "fr-da-previa.pdf";
  fs::remove(previa);
  fc.Filtro = TFiscBoletoFCFiltro::fiNenhum;
  fc.MostrarPreview = true;
  // The name is put back to the proposed one, so that the later change to the preview's file can
  // be noticed. MostrarSetup is still on from above.
  fc.SetNomeArquivo(proposto.string());
  // This step runs inside Imprimir while the preview is open. Clicking the PDF button opens the
  // save dialog, whose answer is queued below, and closing the form lets Imprimir return.
  s.Modal<report::TPreviewForm>([](report::TPreviewForm& p) {
    EXPECT_TRUE(ui::testing::Click(p.BtnPDF));
    p.Close();
  });
  s.Input("Salvar PDF").Return(previa.string());
  fc.Imprimir();
  EXPECT_TRUE(fs::exists(previa));
  EXPECT_EQ(fc.NomeArquivo(), previa.string());
}

// The datasets hold the payer's phone and the title's own place of payment
// as stored, and cut texts at their sizes by characters.
TEST_F(BoletoTemplate, DatasetsHoldStoredValuesCutByCharacters) {
  TFiscTitulo& primeiro = *boleto.ListadeBoletos()[0];
  primeiro.Sacado.Fone = "(11) 3333-4444";
  // Only title 1 loses its place of payment. Its row must stay empty and not be refilled from the
  // bank, while title 2 still shows the bank's text.
  primeiro.LocalPagamento.clear();
  std::string nome;
  // "Ç" takes two bytes in UTF-8, so 101 of them are 202 bytes. Cut at 100 characters the name
  // keeps 200 bytes; a cut at 100 bytes would leave just 50 letters.
  for (int i = 0; i < 101; ++i) nome += "Ç";
  boleto.Cedente.Nome = nome;
  fc.SetNomeArquivo((dir / "Boleto-fr3-campos.pdf").string());
  fc.GerarPDF();
  const auto& t = fc.cdsTitulo.Registros.at(0);
  EXPECT_EQ(t.at("Sacado_Fone"), "(11) 3333-4444");
  EXPECT_EQ(t.at("LocalPagamento"), "");
  EXPECT_FALSE(fc.cdsTitulo.Registros.at(1).at("LocalPagamento").empty()) << "the bank's text, set at creation";
  const std::string cortado = fc.cdsCedente.Registros.at(0).at("Nome");
  EXPECT_EQ(text::Utf8Length(cortado), 100u);
  EXPECT_EQ(cortado, nome.substr(0, 200));
}

// PreparedReport runs the beneficiary checks of the slip component.
TEST_F(BoletoTemplate, PreparedReportChecksTheBeneficiary) {
  // An empty agency stops the preparation with the component's message; once it is restored, the
  // same call returns a document.
  boleto.Cedente.Agencia.clear();
  EXPECT_EQ(Message([&] { fc.PreparedReport(); }), "Agência não informada");
  boleto.Cedente.Agencia = "3069";
  const auto doc = fc.PreparedReport();
  ASSERT_TRUE(doc.has_value());
  EXPECT_FALSE(doc->pages.empty());
}

// Under ModoThread a template file is read once and kept; otherwise it is
// read again at each print.
TEST_F(BoletoTemplate, ModoThreadKeepsTheTemplateFileItRead) {
  const fs::path arquivo = dir / "Mutavel.fr3";
  // Rewrites the same path with another mark, so nothing but reading the file again can bring the
  // new word into a print.
  auto escrever = [&](const std::string& marca) {
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc)
        << "quinvo-slip-template 1\nfont value Arial 9\nband 40\ntext 0 0 120 6 value left " << marca
        << " {Titulo.NumeroDocumento}\n";
  };
  for (const bool thread : {true, false}) {
    // A new object for each mode, so a template kept by the first round cannot serve the second.
    TFiscBoletoFCFR proprio;
    boleto.SetFiscBoletoFC(&proprio);
    proprio.FastReportFile = arquivo.string();
    proprio.SetNomeArquivo((dir / "Boleto-fr3-thread.pdf").string());
    proprio.ModoThread = thread;
    escrever("PRIMEIRO");
    proprio.GerarPDF();
    escrever("SEGUNDO");
    // Both prints go to the same PDF, so the text read next is that of the second print alone.
    const std::string pdf = proprio.GerarPDF();
    const std::string texto = Saida("pdftotext '" + pdf + "' -");
    // With ModoThread on, the second print must still say PRIMEIRO; with it off, SEGUNDO.
    // Comparing with the flag checks both modes, including that the other word is absent.
    EXPECT_EQ(texto.find("PRIMEIRO DOC1") != std::string::npos, thread) << texto;
    EXPECT_EQ(texto.find("SEGUNDO DOC1") != std::string::npos, !thread) << texto;
    // boleto was given the address of proprio, which is destroyed at the end of this round, so it
    // is pointed back at the fixture's object.
    boleto.SetFiscBoletoFC(&fc);
  }
}

// The template's pictures: "Logo_1" shows the selected bank's logo from the
// logo folder, "ImgEmvQrcode" the PIX code of a title that has one.
TEST_F(BoletoTemplate, PicturesShowTheBankLogoAndThePixCode) {
  const fs::path logos = dir / "logos-modelo";
  fs::create_directories(logos);
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(Qt::darkBlue);
  // The logo is looked up by bank number: 756 is the number cdsBanco holds for the bank chosen in
  // SetUp.
  ASSERT_TRUE(logo.save(QString::fromStdString((logos / "756.png").string())));
  fc.SetDirLogo(logos.string());
  boleto.ListadeBoletos()[0]->QrCode.emv = "00020126360014br.gov.bcb.pix";
  fc.FastReportFile =
      "quinvo-slip-template 1\nband 40\npicture 0 0 40 7 Logo_1\npicture 50 0 20 20 ImgEmvQrcode\n";
  const auto doc = fc.PreparedReport();
  ASSERT_TRUE(doc.has_value());
  // The three bands must share one page, because only the operations of page 0 are counted below.
  ASSERT_EQ(doc->pages.size(), 1u);
  size_t imagens = 0, qrs = 0;
  std::vector<std::string> dados;
  for (const auto& op : doc->pages[0].ops) {
    // The comparison adds 1 for each image operation. QR codes are symbol operations, so they are
    // not counted here: three slips with one logo each make 3.
    imagens += std::holds_alternative<report::ImageOp>(op);
    if (const auto* q = std::get_if<report::SymbolOp>(&op); q && q->kind == "QR") dados.push_back(q->data);
  }
  qrs = dados.size();
  EXPECT_EQ(imagens, 3u) << "the logo on every slip";
  ASSERT_EQ(qrs, 1u) << "only the title with a PIX text";
  EXPECT_EQ(dados[0], "00020126360014br.gov.bcb.pix");
  // A picture name outside the known ones is refused with its line, in the same way as an unknown
  // element.
  fc.FastReportFile = "quinvo-slip-template 1\nband 40\npicture 0 0 40 7 Logo_9\n";
  EXPECT_EQ(Message([&] { fc.PreparedReport(); }),
            "Modelo de impressão do boleto \"texto do modelo\", linha 3: imagem \"Logo_9\" desconhecida");
}

// A first start lays the shipped template only where none is: a template
// the firm changed stays.
TEST(SlipTemplateFile, IsLaidWhenMissingAndAChangedOneIsKept) {
  const fs::path pasta = quinvo::boleto::testing::OutputDir() / "raiz-modelo";
  fs::remove_all(pasta);
  ASSERT_TRUE(LaySlipTemplate(pasta));
  const fs::path arquivo = pasta / "Boleto.fr3";
  // Read in binary, so that the comparison with the shipped text is byte for byte and no line ends
  // are converted.
  std::ifstream in(arquivo, std::ios::binary);
  const std::string gravado((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(gravado, ShippedSlipTemplate());
  EXPECT_TRUE(IsSlipTemplate(gravado));
  EXPECT_NO_THROW(ReadSlipTemplate(gravado, arquivo.string()));
  // The temporary stream is closed at the end of this statement, so the changed template is on
  // disk before the next call looks for it.
  std::ofstream(arquivo, std::ios::binary) << "quinvo-slip-template 1\nband 20\n";
  // Finding a template already there also counts as success: the call answers true and leaves the
  // content alone.
  ASSERT_TRUE(LaySlipTemplate(pasta));
  std::ifstream de_novo(arquivo, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(de_novo)), std::istreambuf_iterator<char>()),
            "quinvo-slip-template 1\nband 20\n");
}

}  // namespace
}  // namespace quinvo::prints::boleto
