// The DANFE printer base: linking with the NF-e component, the entry points
// that the base leaves unimplemented, the cancelled print and the
// separated PDF folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "nfe/component/fisc_nfe.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/tests/fake_danfe.h"
#include "platform/base/testing/test_output.h"

using namespace quinvo;
using namespace quinvo::prints;
namespace fs = std::filesystem;

namespace {
// The folder is emptied before it is created, so subfolders left by an earlier run cannot satisfy
// the directory checks made on it.
fs::path Saida(const std::string& nome) {
  fs::path p = quinvo::test_output::Folder("prints_report_base") / nome;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// A call that raises nothing yields "(nada)", so a missing exception shows up as a text mismatch
// instead of passing unnoticed. Only exceptions derived from std::exception are caught.
std::string Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nada)";
}
}  // namespace

TEST(DANFeReport, DefaultsOfTheDataModel) {
  TFiscDFeDANFeReport r;
  EXPECT_EQ(r.TipoDANFE(), dfe::tiRetrato);
  EXPECT_TRUE(r.QuebraLinhaEmDetalhamentos);
  EXPECT_FALSE(r.ImprimeTotalLiquido);
  EXPECT_EQ(r.ImprimeTributos, trbNormal);
  EXPECT_EQ(r.ExibeInforAdicProduto, infDescricao);
  EXPECT_TRUE(r.ImprimeCodigoProduto);
  EXPECT_TRUE(r.ImprimeInfContr);
  EXPECT_FALSE(r.ImprimeCodigoEan || r.ImprimeNomeFantasia || r.ImprimeXPedNItemPed);
  EXPECT_FALSE(r.Cancelada);
  EXPECT_EQ(r.LeiauteDANFE, ldPadrao);
  EXPECT_EQ(r.FiscNFe(), nullptr);
  r.SetTipoDANFE(dfe::tiPaisagem);
  EXPECT_EQ(r.TipoDANFE(), dfe::tiPaisagem);
}

// Either side can start or end the link, and each change has to update both pointers. Every step
// therefore checks the partner that was not called, or the one that was left behind.
TEST(DANFeReport, LinksBothWaysAndRefusesOtherComponents) {
  nfe::TFiscNFe a, b;
  test::FakeDANFe r1, r2;

  r1.SetFiscNFe(&a);
  EXPECT_EQ(a.DANFE(), &r1);
  EXPECT_EQ(r1.FiscNFe(), &a);

  // The component takes another printer: the first one lets go.
  a.SetDANFE(&r2);
  EXPECT_EQ(r2.FiscNFe(), &a);
  EXPECT_EQ(r1.FiscNFe(), nullptr);

  // The printer moves to another component: the first one lets go.
  r2.SetFiscNFe(&b);
  EXPECT_EQ(a.DANFE(), nullptr);
  EXPECT_EQ(b.DANFE(), &r2);

  // Unlinking is tried from the component first, then, after linking again, from the printer.
  b.SetDANFE(nullptr);
  EXPECT_EQ(r2.FiscNFe(), nullptr);
  r2.SetFiscNFe(&b);
  r2.SetFiscNFe(nullptr);
  EXPECT_EQ(b.DANFE(), nullptr);

  // Only an NF-e component is accepted; the link stays as it was.
  r1.SetFiscNFe(&a);
  TComponent outro;
  // The text and the type are checked by separate calls, because Mensagem accepts any
  // std::exception and would not notice a wrong class.
  EXPECT_EQ(Mensagem([&] { r1.SetFiscNFe(&outro); }), "FiscDANFE.NFE deve ser do tipo TFiscNFe");
  EXPECT_THROW(r1.SetFiscNFe(&outro), nfe::EFiscNFeException);
  EXPECT_EQ(r1.FiscNFe(), &a);
  EXPECT_EQ(a.DANFE(), &r1);
}

TEST(DANFeReport, DestroyedPartnerIsForgotten) {
  auto nfe = std::make_unique<nfe::TFiscNFe>();
  auto r = std::make_unique<test::FakeDANFe>();
  nfe->SetDANFE(r.get());
  // The printer dies while still linked. The component holds a plain pointer to it, so unless that
  // pointer is cleared the Add below would read freed memory.
  r.reset();
  EXPECT_EQ(nfe->DANFE(), nullptr);
  // Adding a document after the printer is gone reads nothing from it.
  EXPECT_EQ(nfe->NotasFiscais().Add().NFe().Ide.tpImp, dfe::tiSemGeracao);

  test::FakeDANFe outro;
  outro.SetFiscNFe(nfe.get());
  // Now the component dies first. The printer must lose its pointer too, and its line break mark
  // falls back to the default "|", since there are no component settings left to read.
  nfe.reset();
  EXPECT_EQ(outro.FiscNFe(), nullptr);
  EXPECT_EQ(outro.CaractereQuebraDeLinha(), "|");

  // A printer that is not the linked one going away leaves the link as it is:
  // the linked printer still points at the component and prints through it.
  {
    nfe::TFiscNFe d;
    test::FakeDANFe ligado;
    d.SetDANFE(&ligado);
    { test::FakeDANFe solto; }
    EXPECT_EQ(d.DANFE(), &ligado);
    EXPECT_EQ(ligado.FiscNFe(), &d);
  }

  // A printer owned by a form goes with it.
  TComponent forma;
  nfe::TFiscNFe c;
  // The form owns this printer, so the test must not delete it. Locals are destroyed in reverse
  // order: c goes first, while still linked, and the form then destroys the printer.
  auto* filho = new test::FakeDANFe(&forma);
  c.SetDANFE(filho);
  EXPECT_EQ(c.DANFE(), filho);
}

// The cancelled print is expected to name "ImprimirDANFE" because it goes through the ordinary
// print, and the stream overloads report the same name as their path versions.
TEST(DANFeReport, UnimplementedEntryPointsNameOperationAndClass) {
  TFiscDFeDANFeReport base;
  std::string s;
  struct {
    const char* op;
    std::function<void()> f;
  } casos[] = {
      {"ImprimirDANFE", [&] { base.ImprimirDANFE(nullptr); }},
      {"ImprimirDANFE", [&] { base.ImprimirDANFECancelado(nullptr); }},
      {"ImprimirDANFEResumido", [&] { base.ImprimirDANFEResumido(nullptr); }},
      {"ImprimirDANFEPDF", [&] { base.ImprimirDANFEPDF(nullptr); }},
      {"ImprimirDANFEPDF", [&] { base.ImprimirDANFEPDF(s, nullptr); }},
      {"ImprimirDANFEResumidoPDF", [&] { base.ImprimirDANFEResumidoPDF(nullptr); }},
      {"ImprimirDANFEResumidoPDF", [&] { base.ImprimirDANFEResumidoPDF(s, nullptr); }},
      {"ImprimirEVENTO", [&] { base.ImprimirEVENTO(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { base.ImprimirEVENTOPDF(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { base.ImprimirEVENTOPDF(s, nullptr); }},
      {"ImprimirINUTILIZACAO", [&] { base.ImprimirINUTILIZACAO(nullptr); }},
      {"ImprimirINUTILIZACAOPDF", [&] { base.ImprimirINUTILIZACAOPDF(nullptr); }},
      {"ImprimirINUTILIZACAOPDF", [&] { base.ImprimirINUTILIZACAOPDF(s, nullptr); }},
      {"ImprimirCupomVerde", [&] { base.ImprimirCupomVerde("qr", "rodape"); }},
  };
  for (const auto& c : casos) {
    // Each entry runs twice, once for the text and once for the exception type, so an entry must
    // fail the same way on repeated calls.
    EXPECT_EQ(Mensagem(c.f), std::string(c.op) + " não implementado em: TFiscDFeDANFeReport");
    EXPECT_THROW(c.f(), nfe::EFiscNFeException) << c.op;
  }
  // The cancelled print in the table raised as well, and must not have left its mark set.
  EXPECT_FALSE(base.Cancelada);

  // The message carries the class of the instance.
  test::FakeDANFe pdf;
  pdf.Classe = "TFiscNFeDANFeFPDF";
  EXPECT_EQ(Mensagem([&] { pdf.ImprimirCupomVerde("", ""); }), "ImprimirCupomVerde não implementado em: TFiscNFeDANFeFPDF");
}

TEST(DANFeReport, CancelledPrintClearsTheMarkAlsoOnError) {
  test::FakeDANFe r;
  r.ImprimirDANFECancelado(nullptr);
  // This is an ASSERT because the next line indexes the list, which would be invalid if nothing
  // had been recorded.
  ASSERT_EQ(r.Chamadas.size(), 1u);
  EXPECT_TRUE(r.Chamadas[0].cancelada);
  EXPECT_FALSE(r.Cancelada);
  r.Falhar = true;
  EXPECT_THROW(r.ImprimirDANFECancelado(nullptr), std::runtime_error);
  // The second record exists although the call threw, because the fake registers the call before
  // raising.
  EXPECT_TRUE(r.Chamadas[1].cancelada);
  EXPECT_FALSE(r.Cancelada);
}

TEST(DANFeReport, LineBreakMarkAndDetailSeparator) {
  test::FakeDANFe r;
  EXPECT_EQ(r.CaractereQuebraDeLinha(), "|");
  EXPECT_EQ(r.SeparadorDetalhamentos(), "\r\n");
  r.QuebraLinhaEmDetalhamentos = false;
  EXPECT_EQ(r.SeparadorDetalhamentos(), " - ");
  nfe::TFiscNFe n;
  // Once a component is linked, the mark comes from its web service settings instead of the
  // printer's default.
  n.Configuracoes().WebServices().QuebradeLinha = ";";
  r.SetFiscNFe(&n);
  EXPECT_EQ(r.CaractereQuebraDeLinha(), ";");
}

TEST(DANFeReport, SeparatedFolderFollowsTheNoteBeingOutput) {
  fs::path base = Saida("separar");
  nfe::TFiscNFe n;
  auto& arq = n.Configuracoes().Arquivos();
  arq.SepararPorCNPJ = true;
  arq.SepararPorModelo = true;
  arq.SetSepararPorMes(true);
  arq.EmissaoPathNFe = true;
  // Each note gets its own CNPJ, model and month, so the resulting folder tells exactly which note
  // was chosen. For i = 1 that is 22222222000191, model 65 and April, giving "NFCe/202604".
  const char* cnpjs[] = {"11111111000191", "22222222000191", "33333333000191"};
  int modelos[] = {55, 65, 0};
  for (int i = 0; i < 3; ++i) {
    auto& nota = n.NotasFiscais().Add().NFe();
    nota.Emit.CNPJCPF = cnpjs[i];
    nota.Ide.modelo = modelos[i];
    nota.Ide.dEmi = dfe::EncodeDateTime(2026, 3 + i, 10, 0, 0, 0);
  }
  test::FakeDANFe r;
  std::string pasta = base.string() + "/";

  // No component, or no notes: unchanged.
  EXPECT_EQ(r.SepararPathPDF(pasta), pasta);
  nfe::TFiscNFe vazio;
  r.SetFiscNFe(&vazio);
  EXPECT_EQ(r.SepararPathPDF(pasta), pasta);

  r.SetFiscNFe(&n);
  // The reported class name decides how the index is read. "FakeDANFe" counts from zero and keeps
  // its index, so 1 is the second note. The two FR names count from one: 2 is also the second
  // note, and 0 is raised to 1, which is written back to the printer.
  struct {
    const char* classe;
    int indice;
    fs::path esperado;
    int indiceDepois;
  } casos[] = {
      {"FakeDANFe", 0, base / cnpjs[0] / "NFe" / "202603", 0},
      {"FakeDANFe", 1, base / cnpjs[1] / "NFCe" / "202604", 1},
      {"FakeDANFe", 2, base / cnpjs[2] / "NFe" / "202605", 2},  // model 0: the component's
      {"TFiscNFeDANFEFR", 0, base / cnpjs[0] / "NFe" / "202603", 1},
      {"TFiscNFeDANFEFR", 2, base / cnpjs[1] / "NFCe" / "202604", 2},
      {"TFiscNFeDANFCEFR", 3, base / cnpjs[2] / "NFe" / "202605", 3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.classe) + " " + std::to_string(c.indice));
    r.Classe = c.classe;
    r.SetIndexImpressaoIndividual(c.indice);
    std::string p = r.SepararPathPDF(pasta);
    EXPECT_EQ(fs::path(p), c.esperado);
    // The lookup also creates the folder: only the base existed before the call.
    EXPECT_TRUE(fs::is_directory(p));
    EXPECT_EQ(r.IndexImpressaoIndividual(), c.indiceDepois);
  }
  // An index past the list leaves the folder alone.
  r.Classe = "FakeDANFe";
  // Counting from zero, three notes end at index 2, so 3 is the first position outside the list.
  r.SetIndexImpressaoIndividual(3);
  EXPECT_EQ(r.SepararPathPDF(pasta), pasta);

  // Through PathPDF, with the literal.
  nfe::TFiscNFe l;
  l.Configuracoes().Arquivos().SepararPorModelo = true;
  l.Configuracoes().Arquivos().AdicionarLiteral = true;
  l.Configuracoes().Arquivos().SetSepararPorMes(true);
  l.Configuracoes().Arquivos().EmissaoPathNFe = true;
  l.NotasFiscais().Add().NFe().Ide.modelo = 55;
  // Only this second note carries model 65 and an April date, so the path below proves that index
  // 1 selected it.
  auto& segunda = l.NotasFiscais().Add().NFe();
  segunda.Ide.modelo = 65;
  segunda.Ide.dEmi = dfe::EncodeDateTime(2026, 4, 10, 0, 0, 0);
  r.SetFiscNFe(&l);
  r.SetIndexImpressaoIndividual(1);
  r.SetPathPDF(pasta);
  r.UsaSeparadorPathPDF = true;
  // The segments come in the order model, month, literal. There is no CNPJ level because that
  // option was not turned on here, and PathPDF adds the closing separator.
  EXPECT_EQ(r.PathPDF(), (base / "NFCe" / "202604" / "NFCe").string() + "/");
}
