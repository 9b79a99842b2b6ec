// Printing and mailing the component's notes through the linked DANFSe
// printer (the banded one the program links) and a recording mail component.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "dfe/component/mail.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/testing/schema_sets.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::prints {
namespace {

namespace fs = std::filesystem;
using namespace nfse;

// Empties the test's folder before handing it out, so a PDF left by an earlier run can't satisfy a
// later existence check. Each test needs its own name: a second call with the same name deletes
// what the first one wrote.
fs::path Pasta(const std::string& nome) {
  fs::path dir = quinvo::test_output::Folder("danfse/notes") / nome;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Turns a raised exception into its text. When f returns normally the result is "(nada)", so a
// comparison with an expected message also fails if nothing was raised.
std::string Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nada)";
}

// Records what a send would carry; attachment files are read when added.
class CaixaDeSaida : public dfe::TDIZiRare {
 public:
  using dfe::TDIZiRare::TDIZiRare;
  struct Anexo {
    std::string nome, conteudo;
  };
  std::vector<std::string> Para;
  std::string Assunto;
  std::vector<Anexo> Anexos;
  int Envios = 0;

  // Attachments and the send count survive this call. Anexos is emptied through ClearAttachments,
  // and Envios keeps adding up, so the second mail of a test is checked against 2.
  void Clear() override {
    Para.clear();
    Assunto.clear();
  }
  void AddAddress(const std::string& email, const std::string&) override { Para.push_back(email); }
  void AddCC(const std::string&) override {}
  void AddBCC(const std::string&) override {}
  void AddReplyTo(const std::string&) override {}
  void SetSubject(const std::string& s) override { Assunto = s; }
  void SetBody(const std::string&) override {}
  void SetAltBody(const std::string&) override {}
  void ClearAttachments() override { Anexos.clear(); }
  void AddAttachment(std::istream& data, const std::string& name) override {
    std::stringstream ss;
    ss << data.rdbuf();
    Anexos.push_back({name, ss.str()});
  }
  // An empty name falls back to the file's own name. The content is copied here, so it can still
  // be checked after the sender has deleted the PDF.
  void AddAttachmentFile(const std::string& file, const std::string& name) override {
    Anexos.push_back({name.empty() ? fs::path(file).filename().string() : name, nfse::testing::Ler(file)});
  }
  void Send() override { ++Envios; }
};

TEST(DANFSeNotas, WithoutALinkedPrinterEveryPrintRaisesAndTheStreamKeepsItsText) {
  auto c = nfse::testing::ComponenteNacional();
  ASSERT_NE(c->Provider(), nullptr);
  c->SetDANFSE(nullptr);
  TNotaFiscal& n = c->NotasFiscais().New();
  std::string s = "x";
  auto& l = c->NotasFiscais();
  const std::function<void()> casos[] = {
      [&] { n.Imprimir(); },  [&] { n.ImprimirPDF(); }, [&] { n.ImprimirPDF(s); },
      [&] { l.Imprimir(); },  [&] { l.ImprimirPDF(); }, [&] { l.ImprimirPDF(s); },
  };
  for (const auto& f : casos) EXPECT_EQ(Mensagem(f), "Componente DANFSE não associado.");
  EXPECT_EQ(s, "x");
  // Neither a mail component nor a printer is linked here, and the error reported is the one about
  // mail.
  EXPECT_EQ(Mensagem([&] { n.EnviarEmail("a@b.com.br", "NFS-e"); }), "Componente DIZiRare não associado");
}

TEST(DANFSeNotas, ANotePrintsWithTheSettingsProviderAndEnvironmentAndMailsItsXmlAndPdf) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  const fs::path pasta = Pasta("mail");
  const auto arquivos = nfse::testing::GravaNFSeNacionais(pasta, {"31"});
  ASSERT_EQ(arquivos.size(), 1u);
  auto c = nfse::testing::ComponenteNacional();
  ASSERT_NE(c->Provider(), nullptr);
  // The printer starts with Producao at snSim, so the test environment is chosen to make the later
  // snNao prove that printing changed it.
  c->Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
  TFiscNFSeXDANFSeRL danfse;
  danfse.SetFiscNFSe(c.get());
  danfse.MostraPreview = false;
  danfse.SetPathPDF(pasta.string() + "/");
  danfse.Provedor = proNenhum;
  ASSERT_EQ(danfse.Producao, snSim);
  ASSERT_TRUE(c->NotasFiscais().LoadFromFile(arquivos[0].string()));
  TNotaFiscal& n = c->NotasFiscais().Items(0);
  const std::string id = c->GetNumID(&n.NFSe());

  // The PDF file: the printer learnt the provider and the test environment.
  n.ImprimirPDF();
  EXPECT_EQ(danfse.Provedor, proPadraoNacional);
  EXPECT_EQ(danfse.Producao, snNao);
  const std::string pdf = danfse.ArquivoPDF();
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  EXPECT_EQ(fs::path(pdf).filename().string(), id + "-nfse.pdf");

  // The stream form: the stream holds one PDF and nothing of before.
  std::string s = "old";
  n.ImprimirPDF(s);
  // Searching backwards from position 0 can match only at the very start, so text appended after
  // "old" would fail.
  EXPECT_EQ(s.rfind("%PDF", 0), 0u);
  std::string lista = "old";
  c->NotasFiscais().ImprimirPDF(lista);
  EXPECT_EQ(lista.rfind("%PDF", 0), 0u);

  // The mail: the XML under its note's name and the PDF; a PDF this call
  // wrote is gone afterwards unless it is to be kept.
  CaixaDeSaida caixa;
  c->SetMAIL(&caixa);
  // The PDF from the earlier print must go first, so that the mail call has to write the file
  // itself and its removal can be observed.
  fs::remove(pdf);
  n.EnviarEmail("tomador@exemplo.com.br", "Sua NFS-e", nullptr, true, nullptr, nullptr, nullptr, false);
  EXPECT_EQ(caixa.Envios, 1);
  EXPECT_EQ(caixa.Assunto, "Sua NFS-e");
  ASSERT_EQ(caixa.Anexos.size(), 2u);
  bool xml = false, comPdf = false;
  // Attachments are matched by name, so their order doesn't matter. With exactly two of them, both
  // flags true means one XML holding the note's ID and one real PDF.
  for (const auto& a : caixa.Anexos) {
    if (a.nome == id + "-nfse.xml") xml = a.conteudo.find(n.NFSe().infNFSe.ID) != std::string::npos;
    if (a.nome == id + "-nfse.pdf") comPdf = a.conteudo.rfind("%PDF", 0) == 0;
  }
  EXPECT_TRUE(xml);
  EXPECT_TRUE(comPdf);
  EXPECT_FALSE(fs::exists(pdf));

  // Only the last argument differs from the first mail. The file was absent before this call, so
  // its presence afterwards comes from this send.
  n.EnviarEmail("tomador@exemplo.com.br", "Sua NFS-e", nullptr, true, nullptr, nullptr, nullptr, true);
  EXPECT_EQ(caixa.Envios, 2);
  EXPECT_TRUE(fs::exists(pdf));
  // The mail box and the printer are declared after the component and are destroyed before it, so
  // both links are dropped while all three still exist.
  c->SetMAIL(nullptr);
  danfse.SetFiscNFSe(nullptr);
}

TEST(DANFSeNotas, ABatchFileNamesItsNotesByTheirIdAndAStreamLoadsFromItsStart) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  const fs::path pasta = Pasta("lote");
  const auto arquivos = nfse::testing::GravaNFSeNacionais(pasta, {"41"});
  ASSERT_EQ(arquivos.size(), 1u);
  auto c = nfse::testing::ComponenteNacional();
  ASSERT_NE(c->Provider(), nullptr);
  auto& l = c->NotasFiscais();
  ASSERT_TRUE(l.LoadFromLoteNfse(arquivos[0].string()));
  ASSERT_EQ(l.Count(), 1);
  const std::string id = c->GetNumID(&l.Items(0).NFSe());
  EXPECT_EQ(l.Items(0).NomeArq, id + "-nfse.xml");
  EXPECT_EQ(l.Items(0).NFSe().Numero, "41");

  // A stream already read to its end is read again from its start.
  std::istringstream fluxo(nfse::testing::Ler(arquivos[0]));
  std::string lido;
  // XML text holds no NUL character, so this reads everything and leaves the stream at its end
  // with eof set.
  std::getline(fluxo, lido, '\0');
  ASSERT_TRUE(l.LoadFromStream(fluxo));
  // Loading adds to the list: the same note 41 now stands at index 0 and 1, not merged as a
  // duplicate.
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Items(1).NFSe().Numero, "41");
  EXPECT_EQ(Mensagem([&] { l.LoadFromLoteNfse((pasta / "falta.xml").string()); }),
            "Arquivo: " + (pasta / "falta.xml").string() + " não encontrado.");
}

}  // namespace
}  // namespace quinvo::prints
