// The template DANFSe printer: the template errors, the table contract, the
// objects set while printing and the PDFs (test-output/danfse/template).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <variant>

#include "platform/base/testing/schema_sets.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/report/testing/machine_locale.h"
#include "platform/report/testing/pdf_tools.h"
#include "prints/templates/fisc_nfsex_danfse_fr.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::prints {
namespace {

namespace fs = std::filesystem;
using namespace nfse;

// The PDFs, XML files and raster images of the printing test stay in this folder, so they can be
// opened after the run.
fs::path Saida() { return quinvo::test_output::Folder("danfse/template"); }

// The installation's template file: present, never read.
std::string Modelo(const std::string& nome = "DANFSE.fr3") {
  // The folder is created when missing and the file is rewritten on each call, so any test can run
  // alone or in any order. The returned path exists on disk, which sets it apart from the missing
  // path tried in TemplateErrorsNameTheTemplate.
  const fs::path dir = fs::path(::testing::TempDir()) / "NFSe";
  fs::create_directories(dir);
  std::ofstream(dir / nome) << "<?xml version=\"1.0\"?><TfrxReport/>";
  return (dir / nome).string();
}

// A printer wired to a component of its own, with the template file in place. The printer keeps a
// pointer to componente, so componente is declared first: members are destroyed in reverse order
// and the printer goes before what it points to.
struct Impressora {
  TFiscNFSeX componente;
  TFiscNFSeXDANFSeFR danfse;
  explicit Impressora(TnfseProvedor provedor = proPadraoNacional) {
    componente.Configuracoes().Geral().Provedor = provedor;
    danfse.SetFiscNFSe(&componente);
    danfse.MostraPreview = false;
    danfse.FastFile = Modelo();
    // The provider is set both in the component's configuration and on the printer; the two have
    // to agree, since the expectations of several tests depend on it.
    danfse.Provedor = provedor;
  }
  // Adds a basic note to the component and returns a reference to the stored note, so a test can
  // change its fields afterwards and the printer sees the changes.
  TNFSe& Nova(const std::string& numero) {
    TNFSe& n = componente.NotasFiscais().New().NFSe();
    nfse::testing::NotaNacionalBasica(n, numero, "Consultoria em sistemas");
    n.Numero = numero;
    // The number is part of the ID and of the link, so notes with different numbers differ in
    // both.
    n.infNFSe.ID = "NFS35503082211222333000181000000000" + numero + "26030000000000" + numero;
    n.Link = "https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=" + numero;
    n.Servico.Valores.ValorServicos = 1234.5;
    return n;
  }
};

// Gives the message of a printer error, or a marker text when nothing was raised, so a missing
// error shows up as a readable mismatch. Exceptions of other types pass through and fail the test.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const EFiscNFSeXDANFSeFR& e) {
    return e.what();
  }
  return "<none>";
}

TEST(DANFSeTemplate, TemplateErrorsNameTheTemplate) {
  Impressora p;
  p.Nova("1");
  // The folder falta is not created here, so this path has a known template name but no file
  // behind it.
  const std::string ausente = (fs::path(::testing::TempDir()) / "falta" / "DANFSE.FR3").string();
  // The opposite case: the file exists, but its name is not among the supported templates.
  const std::string outro = Modelo("Outro.fr3");
  // A template handed over as XML text instead of a path. The message quotes its first 40
  // characters: the 38 of the XML declaration and the two that open the next tag.
  const std::string texto = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TfrxReport Version=\"6\">";
  const struct {
    std::string fastFile, mensagem;
  } casos[] = {
      {"   ", "Caminho do arquivo de impressão do DANFSe não assinalado."},
      {ausente, "Caminho do arquivo de impressão do DANFSe \"" + ausente + "\" inválido."},
      {outro, "Modelo de impressão do DANFSe \"" + outro + "\" não suportado."},
      {texto, "Modelo de impressão do DANFSe em texto não suportado: \"" + texto.substr(0, 40) +
                  "...\". Informe o arquivo DANFSE.fr3."},
  };
  for (const auto& c : casos) {
    p.danfse.FastFile = c.fastFile;
    EXPECT_EQ(Erro([&] { p.danfse.ImprimirDANFSePDF(nullptr); }), c.mensagem) << c.fastFile;
  }
  // The installation's name as the settings store it, in any case.
  EXPECT_NE(ModelosDANFSe().Find("C:\\Quinvo\\NFSe\\danfse.FR3"), nullptr);
  // The folder plays no part in the lookup: with the same folder as above, only the file name
  // decides.
  EXPECT_EQ(ModelosDANFSe().Find("C:\\Quinvo\\NFSe\\Outro.fr3"), nullptr);
  // A lower-case extension is a file name too.
  p.danfse.FastFile = Modelo("danfse.fr3");
  // A null note asks for the notes held by the component, here the single note 1.
  EXPECT_TRUE(p.danfse.PrepareReport(nullptr));
  p.danfse.FastFile = "";
  // Without a template PreparedReport answers null, where the print call above raises an error.
  EXPECT_EQ(p.danfse.PreparedReport(), nullptr);

  // This printer has a valid template but no component, so the only error left to expect is the
  // one about FiscNFSe.
  TFiscNFSeXDANFSeFR solto;
  solto.FastFile = Modelo();
  EXPECT_EQ(Erro([&] { solto.ImprimirDANFSe(nullptr); }), "Propriedade FiscNFSe não assinalada.");
  EXPECT_EQ(Erro([&] { solto.PrepareReport(nullptr); }), "Propriedade FiscNFSe não assinalada.");
}

TEST(DANFSeTemplate, IdentificationAndParties) {
  Impressora nacional;
  TNFSe& n = nacional.Nova("123");
  n.Competencia = dfe::EncodeDateTime(2025, 3, 5);
  n.DataEmissao = dfe::EncodeDateTime(2025, 3, 5, 0, 0, 0);
  // A hundred letters overflow the name field. The national layout expects 77 letters plus three
  // dots, which makes 80; the municipal ones below expect a plain cut at 80.
  n.Tomador.RazaoSocial = std::string(100, 'T');
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678901";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "";
  n.Producao = snNao;
  // The count of 5 differs from the three instalments added below on purpose of the check: Parcela
  // must show the field, while the row count must follow the list.
  n.CondicaoPagamento.QtdParcela = 5;
  for (int i = 0; i < 3; ++i) n.CondicaoPagamento.Parcelas.New().Parcela = std::to_string(i + 1);
  nacional.danfse.CarregaDados(n);
  const auto& id = nacional.danfse.Tabelas["Identificacao"];
  // The number is padded with zeros to 15 digits, with a point after the fourth: 123 gives
  // 0000.00000000123.
  EXPECT_EQ(id.Get("NumeroNFSe"), "0000.00000000123");
  EXPECT_EQ(id.Get("Competencia"), "05/03/2025");
  EXPECT_EQ(id.Get("DataEmissao"), "05/03/2025");  // midnight: no time
  EXPECT_EQ(id.Get("tpAmb"), "2");
  EXPECT_EQ(id.Get("xtpAmb"), "Homologação");
  EXPECT_TRUE(id.IsNull("Tipo"));
  const auto& tom = nacional.danfse.Tabelas["Tomador"];
  EXPECT_EQ(tom.Get("RazaoSocial"), std::string(77, 'T') + "...");
  EXPECT_EQ(tom.Get("CpfCnpj"), "123.456.789-01");
  // An empty CNPJ is expected as a mask filled with zeros, not as an empty text.
  EXPECT_EQ(nacional.danfse.Tabelas["Prestador"].Get("Cnpj"), "00.000.000/0000-00");
  EXPECT_EQ(nacional.danfse.Tabelas["CondicaoPagamentoParcelas"].RowCount(), 3u);
  EXPECT_EQ(nacional.danfse.Tabelas["CondicaoPagamento"].Get("Parcela"), "5");

  // The same date is expected whole for one provider and as month and year for the other.
  for (const auto& [provedor, competencia] :
       std::vector<std::pair<TnfseProvedor, std::string>>{{proISSNet, "05/03/2025"}, {proSimplISS, "03/2025"}}) {
    Impressora municipal(provedor);
    TNFSe& m = municipal.Nova("123");
    m.Competencia = dfe::EncodeDateTime(2025, 3, 5);
    m.Tomador.RazaoSocial = std::string(100, 'T');
    municipal.danfse.CarregaDados(m);
    EXPECT_EQ(municipal.danfse.Tabelas["Identificacao"].Get("Competencia"), competencia);
    EXPECT_EQ(municipal.danfse.Tabelas["Tomador"].Get("RazaoSocial"), std::string(80, 'T'));
  }

  // An RPS without an NFS-e number yet: the RPS date and the caption.
  Impressora rps;
  TNFSe& r = rps.Nova("9");
  r.Numero.clear();
  r.DataEmissaoRps = dfe::EncodeDateTime(2025, 2, 1, 14, 30, 0);
  // The template is loaded first because Memo12 is one of its objects; the cases above read only
  // the tables.
  rps.danfse.CarregarModelo();
  rps.danfse.CarregaDados(r);
  // The RPS time of 14:30 is not printed, only its date.
  EXPECT_EQ(rps.danfse.Tabelas["Identificacao"].Get("DataEmissao"), "01/02/2025");
  EXPECT_EQ(rps.danfse.Objetos.Text("Memo12"), "Data do RPS");
}

TEST(DANFSeTemplate, ServiceAmountsReturnedByTheAuthorityAndTheMarks) {
  Impressora p;
  TNFSe& n = p.Nova("5");
  n.ValoresNfse.ValorIss = 50;
  n.ValoresNfse.BaseCalculo = 1000;
  // The net amount starts at 0, so loading has to find it: 1000 is expected, the returned base,
  // neither lowered by the 50 of ISS nor taken from the 1234.50 of the services.
  n.Servico.Valores.ValorLiquidoNfse = 0;
  n.Servico.Valores.IssRetido = stRetencao;
  n.Servico.Valores.tribMun.tribISSQN = tiImunidade;
  n.Servico.Valores.tribMun.tpImunidade = timLivros;
  n.SituacaoNfse = snCancelado;
  // The note is both cancelled and replaced by note 77; the mark expected is the one for the
  // replacement.
  n.NfseSubstituidora = "77";
  n.Servico.Valores.tribFed.tpRetPisCofins = trpcRetido;
  p.danfse.CarregaDados(n);
  const auto& s = p.danfse.Tabelas["Servicos"];
  EXPECT_EQ(s.Get("DescRetPisCofins"), "PIS/COFINS Retidos");
  EXPECT_EQ(s.Number("ValorLiquidoNfse"), 1000);
  // CarregaDados changes the note it is given: the net amount found is written back into it.
  EXPECT_EQ(n.ValoresNfse.ValorLiquidoNfse, 1000);  // kept in the note
  EXPECT_EQ(s.Get("DescricaoTotalRetDemo"), "TOTAL RETENÇÕES");
  EXPECT_EQ(s.Get("DescriçãoTributosFederais"), "RETENÇÕES DOS TRIBUTOS FEDERAIS");
  EXPECT_EQ(s.Get("xtpImunidade"), "Livros, jornais, periódicos e o papel...");
  EXPECT_EQ(p.danfse.Tabelas["Parametros"].Get("Mensagem0"), "SUBSTITUÍDA");
  // Visibility is compared field by field, so hiding another field or showing TotalServicos fails
  // with that field's name.
  for (const auto& f : s.Fields()) EXPECT_EQ(f.visible, f.name != "TotalServicos") << f.name;
}

// The service items: the quantity in the machine's own decimal form, the
// amounts and rates always with Brazilian separators.
TEST(DANFSeTemplate, ServiceItemsQuantityFollowsTheMachine) {
  Impressora p;
  TNFSe& n = p.Nova("6");
  auto& it = n.Servico.ItemServico.New();
  it.Descricao = "Suporte";
  // The figures agree with each other: 2.5 times 1234.50 is 3086.25.
  it.Quantidade = 2.5;
  it.ValorUnitario = 1234.5;
  it.ValorTotal = 3086.25;
  it.Aliquota = 5;
  struct Caso {
    QLocale maquina;
    const char* quantidade;
  };
  for (const Caso& k : {Caso{report::testing::MaquinaBrasileira(), "2,5"},
                        Caso{report::testing::MaquinaAmericana(), "2.5"}}) {
    SCOPED_TRACE(k.quantidade);
    report::testing::LocalDaMaquina maquina(k.maquina);
    // The note is loaded again on each turn because the text expected for Quantidade changes with
    // the locale.
    p.danfse.CarregaDados(n);
    const auto& t = p.danfse.Tabelas["ItensServico"];
    EXPECT_EQ(t.Get("Quantidade"), k.quantidade);
    EXPECT_EQ(t.Get("ValorUnitario"), "1.234,50");
    EXPECT_EQ(t.Get("ValorTotal"), "3.086,25");
    EXPECT_EQ(t.Get("Aliquota"), "5,00");
  }
}

TEST(DANFSeTemplate, ObjectsSetWhilePrinting) {
  Impressora p(proSimplISS);
  TNFSe& n = p.Nova("8");
  n.Link.clear();
  n.Servico.ItemServico.New().Descricao = "Item";
  p.componente.Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
  // Only this rate is set. Memo263 joins two rates, so 0.1 gives 0,10% followed by 0,00% for the
  // one left at zero.
  n.infNFSe.IBSCBS.valores.uf.pIBSUF = 0.1;
  p.danfse.ImprimeCanhoto = false;
  // A failed preparation ends the test here, since the checks below read the objects it sets.
  ASSERT_TRUE(p.danfse.PrepareReport(&n));
  const auto& o = p.danfse.Objetos;
  EXPECT_FALSE(o.Visible("FilhaCanhoto"));
  EXPECT_FALSE(o.Visible("Memo23"));
  EXPECT_TRUE(o.Visible("mHomologacao"));
  EXPECT_FALSE(o.Visible("Memo13"));  // the items go to Page2
  EXPECT_FALSE(o.Visible("imgQrCode"));
  EXPECT_EQ(p.danfse.QrCode(), "");
  // The two bands are alternatives: exactly one of them is expected to show, here the one without
  // an intermediary.
  EXPECT_TRUE(o.Visible("FilhaSemIntermediario"));
  EXPECT_FALSE(o.Visible("FilhaComIntermediario"));
  EXPECT_TRUE(o.Visible("FilhaDestinarioTomador"));
  EXPECT_EQ(o.Text("Memo263"), "0,10% 0,00%");
  EXPECT_EQ(o.Text("Memo204"), "-");
  EXPECT_EQ(o.Text("Memo268"), "-");

  // With provider EL the stub and the mark keep their design.
  Impressora el(proEL);
  TNFSe& e = el.Nova("9");
  // Stub off and production environment would hide both objects with the provider above; here both
  // are expected to stay visible.
  el.danfse.ImprimeCanhoto = false;
  el.componente.Configuracoes().WebServices().Ambiente = dfe::taProducao;
  ASSERT_TRUE(el.danfse.PrepareReport(&e));
  EXPECT_TRUE(el.danfse.Objetos.Visible("FilhaCanhoto"));
  EXPECT_TRUE(el.danfse.Objetos.Visible("mHomologacao"));
  EXPECT_TRUE(el.danfse.Objetos.Visible("Memo13"));
  // The link from Nova was not cleared for this note, so it becomes the content of the QR code.
  EXPECT_EQ(el.danfse.QrCode(), e.Link);

  // A template without Page2 keeps the first-page services memo.
  report::TemplateObjects sem({"Memo13"});
  p.danfse.Objetos = sem;
  // The note with a service item is still in the component, so only the missing Page2 can keep
  // Memo13 visible.
  p.danfse.RelatorioAntesDeImprimir("Memo13");
  EXPECT_TRUE(p.danfse.Objetos.Visible("Memo13"));
}

TEST(DANFSeTemplate, ThreeNotesGiveThreePdfsNamedByTheirIds) {
  // The notes are written by the national writer, which checks them against the published set.
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  const fs::path pasta = Saida();
  // Three authorised documents, each read from its file and printed beside it.
  auto c = nfse::testing::ComponenteNacional();
  ASSERT_NE(c->Provider(), nullptr);
  TFiscNFSeXDANFSeFR danfse;
  danfse.SetFiscNFSe(c.get());
  danfse.MostraPreview = false;
  danfse.FastFile = Modelo();
  danfse.Provedor = proPadraoNacional;
  // The path is passed with its final slash, as a folder to which the file names are added.
  danfse.SetPathPDF(pasta.string() + "/");
  danfse.Sistema = "Quinvo";
  auto& notas = c->NotasFiscais();
  std::vector<std::string> nomes;
  for (const auto& xml : nfse::testing::GravaNFSeNacionais(pasta, {"201", "202", "203"})) {
    ASSERT_TRUE(notas.LoadFromFile(xml.string())) << xml;
    // Each load adds to the end of the list, so the last item is the note just read from this
    // file.
    const std::string id = c->GetNumID(&notas.Items(notas.Count() - 1).NFSe());
    EXPECT_EQ(xml.filename().string(), id + "-nfse.xml");
    // The national document carries no link: the print has no QR code.
    std::ofstream(pasta / (id + "-nfse.link")) << notas.Items(notas.Count() - 1).NFSe().Link << "\n";
    nomes.push_back((pasta / (id + "-nfse.pdf")).string());
    // A PDF left by an earlier run is removed, so the existence check below proves that this run
    // wrote it.
    fs::remove(nomes.back());
  }
  ASSERT_EQ(nomes.size(), 3u);
  danfse.ImprimirDANFSePDF(nullptr);
  for (const auto& n : nomes) EXPECT_TRUE(fs::exists(n)) << n;
  EXPECT_EQ(danfse.ArquivoPDF(), nomes.back());
  // Printing to files leaves the index at 3 after three notes; printing to a string below leaves
  // it at -1.
  EXPECT_EQ(danfse.IndexImpressaoIndividual(), 3);
  EXPECT_TRUE(report::testing::DecodeSymbols(nomes[0], 1, 300, pasta / "raster").empty());
  const std::string meta = report::testing::PdfMeta(nomes[0]);
  EXPECT_NE(meta.find("Nota Fiscal de Serviço Eletrônica"), std::string::npos) << meta;
  EXPECT_NE(report::testing::PdfText(nomes[0]).find("0000.00000000201"), std::string::npos);

  // One given note: one file, after that note.
  fs::remove(nomes[1]);
  // Item 1 is the second note, 202, so the name expected is the second of the list.
  danfse.ImprimirDANFSePDF(&notas.Items(1).NFSe());
  EXPECT_EQ(danfse.ArquivoPDF(), nomes[1]);

  std::string fluxo;
  danfse.ImprimirDANFSePDF(fluxo, nullptr);
  // Searching backwards from position 0 can match only at the start, so this tests that the text
  // begins with the PDF signature.
  EXPECT_EQ(fluxo.rfind("%PDF", 0), 0u);
  EXPECT_EQ(danfse.IndexImpressaoIndividual(), -1);
  EXPECT_GE(danfse.Paginas().pages.size(), 3u);

  // A note with a link carries it as its QR code (printed outside the
  // documents' folder: no document stands behind it).
  Impressora p;
  const fs::path temp = fs::path(::testing::TempDir()) / "danfse-link";
  fs::create_directories(temp);
  p.danfse.SetPathPDF(temp.string() + "/");
  TNFSe& com_link = p.Nova("204");
  p.danfse.ImprimirDANFSePDF(&com_link);
  // The decoder gives the kind of symbol before its content, so the link is compared with that
  // prefix added.
  EXPECT_EQ(report::testing::DecodeSymbols(p.danfse.ArquivoPDF(), 1, 300, temp / "raster"),
            std::vector<std::string>{"QR-Code:" + com_link.Link});
}

// Margins left at their default (or 0) keep the template's; others replace it.
TEST(DANFSeTemplate, MarginsReplaceTheTemplatesOnlyWhenChanged) {
  // The expected value is read from the template itself, so a change of its design does not break
  // the test.
  const double modelo = ModelosDANFSe().Find("DANFSE.fr3")->margens.left;
  for (const auto& [margem, esperada] : std::vector<std::pair<double, double>>{{6, modelo}, {0, modelo}, {12, 12}}) {
    Impressora p;
    p.danfse.SetMargemEsquerda(margem);
    ASSERT_TRUE(p.danfse.PrepareReport(&p.Nova("1")));
    // The start value is larger than any position on a page, so the first text found replaces it;
    // the loop then keeps the leftmost text of the first page.
    double menor = 1e9;
    for (const auto& op : p.danfse.Paginas().pages.at(0).ops)
      if (auto* t = std::get_if<report::TextOp>(&op)) menor = std::min(menor, t->rect.x);
    EXPECT_NEAR(menor, esperada, 0.01) << margem;  // the footer starts at the margin
  }
}

}  // namespace
}  // namespace quinvo::prints
