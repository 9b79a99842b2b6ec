// Printing through the linked DANFE, streams and e-mail of documents and
// events, with a recording printer and a recording mail component.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "dfe/base/access_key.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/testing/nfe_fixture.h"
#include "prints/report_base/tests/fake_danfe.h"
#include "platform/base/testing/test_output.h"

using namespace quinvo;
using namespace quinvo::nfe;
namespace fs = std::filesystem;
using quinvo::prints::test::FakeDANFe;

namespace {

// The folder is emptied before use, so a PDF left by an earlier run cannot satisfy a check that
// the file exists or upset one that it was removed.
fs::path Saida(const std::string& nome) {
  fs::path p = quinvo::test_output::Folder("nfe_component_danfe") / nome;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Binary mode keeps the bytes as written, which the comparisons with XML and PDF contents need. A
// file that cannot be opened reads as an empty text instead of raising.
std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Returns the text of the exception that the call raises, or "(nada)" when it returns normally. A
// missing exception thus shows up as a plain text mismatch in the caller's EXPECT_EQ.
std::string Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nada)";
}

// Records what a send would carry; attachment files are read when added.
class FakeMail : public dfe::TDIZiRare {
 public:
  using dfe::TDIZiRare::TDIZiRare;
  struct Anexo {
    std::string nome, conteudo;
  };
  // These fields describe the message being built. They are read after the send, so they show the
  // last message only.
  std::vector<std::string> Para, CC, BCC, ReplyTo;
  std::string Assunto, Corpo;
  std::vector<Anexo> Anexos;
  // Neither Clear nor ClearAttachments resets this, so it counts the sends over the whole life of
  // the object.
  int Envios = 0;
  // Runs inside Send. A test uses it to look at the component in the middle of a send, or throws
  // from it to play a refusing server.
  std::function<void()> AoEnviar;

  // Leaves the attachments alone, as the mail interface has a separate call for them. The
  // attachment counts after a second send are right only if the sender makes both calls.
  void Clear() override {
    Para.clear();
    CC.clear();
    BCC.clear();
    ReplyTo.clear();
    Assunto.clear();
    Corpo.clear();
  }
  void AddAddress(const std::string& email, const std::string&) override { Para.push_back(email); }
  void AddCC(const std::string& email) override { CC.push_back(email); }
  void AddBCC(const std::string& email) override { BCC.push_back(email); }
  void AddReplyTo(const std::string& email) override { ReplyTo.push_back(email); }
  void SetSubject(const std::string& s) override { Assunto = s; }
  void SetBody(const std::string& html) override { Corpo = html; }
  void SetAltBody(const std::string&) override {}
  void ClearAttachments() override { Anexos.clear(); }
  void AddAttachment(std::istream& data, const std::string& name) override {
    std::stringstream ss;
    ss << data.rdbuf();
    Anexos.push_back({name, ss.str()});
  }
  // The content has to be copied now, because the component deletes its temporary PDF after the
  // send, before the test looks at it. An empty name falls back to the file's own name.
  void AddAttachmentFile(const std::string& file, const std::string& name) override {
    Anexos.push_back({name.empty() ? fs::path(file).filename().string() : name, Ler(file)});
  }
  void Send() override {
    // Counted before the hook runs, so a send that fails by throwing is counted as well.
    ++Envios;
    if (AoEnviar) AoEnviar();
  }
};

// A component with a printer writing to its own folder and a mail component.
struct Cenario {
  // The mail component is linked here but the printer is not: each test calls SetDANFE itself,
  // since some first check what happens without one.
  explicit Cenario(const std::string& nome) : pasta(Saida(nome)) {
    nfe.Configuracoes().Arquivos().Salvar = false;
    danfe.SetPathPDF((pasta / "pdf").string());
    nfe.SetMAIL(&mail);
  }
  // The number is set before GerarXML so that the generated XML carries it. Tests keep the
  // returned references while adding more documents, so they rely on the list not moving its items
  // as it grows.
  NotaFiscal& Nota(int nNF) {
    NotaFiscal& n = nfe.NotasFiscais().Add();
    test::FillNFe(n.NFe());
    test::FillDummySignature(n.NFe());
    n.NFe().Ide.nNF = nNF;
    n.GerarXML();
    return n;
  }
  fs::path pasta;
  TFiscNFe nfe;
  FakeDANFe danfe;
  FakeMail mail;
};

}  // namespace

// Checks the three levels that can print: a document, the list and the component. Each has its own
// message, and only the document's is seen to follow the model, naming DANFe or DANFCe.
TEST(ImpressaoNFe, WithoutDANFeEveryPrintRaises) {
  TFiscNFe nfe;
  NotaFiscal& n = nfe.NotasFiscais().Add();
  std::string s = "x";
  EXPECT_EQ(Mensagem([&] { n.Imprimir(); }), "Componente DANFe não associado.");
  EXPECT_EQ(Mensagem([&] { n.ImprimirPDF(); }), "Componente DANFe não associado.");
  EXPECT_THROW(n.ImprimirPDF(s), EFiscNFeException);
  // The stream form raises before it touches the caller's buffer.
  EXPECT_EQ(s, "x");
  nfe.Configuracoes().Geral().SetModeloDF(TModeloDF::moNFCe);
  EXPECT_EQ(Mensagem([&] { n.Imprimir(); }), "Componente DANFCe não associado.");

  // The model is still NFC-e from the step above, yet the list's message names DANFE.
  auto& l = nfe.NotasFiscais();
  std::function<void()> lista[] = {
      [&] { l.Imprimir(); },      [&] { l.ImprimirCancelado(); },  [&] { l.ImprimirResumido(); },
      [&] { l.ImprimirPDF(); },   [&] { l.ImprimirPDF(s); },       [&] { l.ImprimirResumidoPDF(); },
      [&] { l.ImprimirResumidoPDF(s); },
  };
  for (auto& f : lista) {
    EXPECT_EQ(Mensagem(f), "Componente DANFE não associado.");
    EXPECT_THROW(f(), EFiscNFeException);
  }

  // The component's prints go through its error path: logged, and raised
  // unless the log handler takes them.
  std::vector<std::string> log;
  // The handler reads this through a reference, so changing it later switches the same handler
  // from letting the error through to taking it.
  bool tratar = false;
  nfe.OnGerarLog = [&](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = tratar;
  };
  std::function<void()> componente[] = {
      [&] { nfe.ImprimirEvento(); },
      [&] { nfe.ImprimirEventoPDF(); },
      [&] { nfe.ImprimirInutilizacao(); },
      [&] { nfe.ImprimirInutilizacaoPDF(); },
  };
  for (auto& f : componente) {
    EXPECT_EQ(Mensagem(f), "Componente DANFE não associado.");
    EXPECT_THROW(f(), dfe::EFiscDFeException);
  }
  // The logged line carries the prefix "ERRO: ", while the exception raised for the same error
  // holds the bare text.
  EXPECT_EQ(log.back(), "ERRO: Componente DANFE não associado.");
  tratar = true;
  for (auto& f : componente) EXPECT_NO_THROW(f());
}

TEST(ImpressaoNFe, PrintsReachTheLinkedDANFe) {
  Cenario c("impressao");
  // Set before the printer is linked, so the document added next shows that an unlinked printer
  // has no influence on new documents.
  c.danfe.SetTipoDANFE(dfe::tiPaisagem);
  EXPECT_EQ(c.nfe.NotasFiscais().Add().NFe().Ide.tpImp, dfe::tiSemGeracao);
  c.nfe.SetDANFE(&c.danfe);
  // New documents take the printer's layout.
  EXPECT_EQ(c.nfe.NotasFiscais().Add().NFe().Ide.tpImp, dfe::tiPaisagem);
  // Drops the two empty documents used for the layout check, so that the list prints below work on
  // the two filled ones.
  c.nfe.NotasFiscais().Clear();
  NotaFiscal& a = c.Nota(2);
  NotaFiscal& b = c.Nota(3);
  std::string ka = a.NumID(), kb = b.NumID();

  a.Imprimir();
  c.nfe.NotasFiscais().Imprimir();
  c.nfe.NotasFiscais().ImprimirCancelado();
  c.nfe.NotasFiscais().ImprimirResumido();
  c.nfe.NotasFiscais().ImprimirResumidoPDF();
  c.nfe.ImprimirEvento();
  c.nfe.ImprimirInutilizacao();
  // The recording printer notes a single document's print with its key and a print of the list,
  // event or voiding with "*", so the entries also show which form of the call was used.
  EXPECT_EQ(c.danfe.Operacoes(),
            (std::vector<std::string>{"ImprimirDANFE:" + ka, "ImprimirDANFE:*", "ImprimirDANFE:*",
                                      "ImprimirDANFEResumido:*", "ImprimirDANFEResumidoPDF:*", "ImprimirEVENTO:*",
                                      "ImprimirINUTILIZACAO:*"}));
  // Entry 2 is the ImprimirCancelado call. The flag has to be up while that print runs and down
  // again afterwards, or the next ordinary print would come out as cancelled.
  EXPECT_TRUE(c.danfe.Chamadas[2].cancelada);
  EXPECT_FALSE(c.danfe.Cancelada);

  // The stream forms replace what the buffer held.
  std::string buf = "lixo anterior";
  b.ImprimirPDF(buf);
  // rfind with position 0 can match only at the start of the text, so any remainder of the old
  // content before the PDF header would fail this.
  EXPECT_EQ(buf.rfind("%PDF-1.4", 0), 0u);
  EXPECT_NE(buf.find("DANFE " + kb), std::string::npos);
  buf = "lixo";
  c.nfe.NotasFiscais().ImprimirResumidoPDF(buf);
  EXPECT_EQ(buf.rfind("%PDF-1.4", 0), 0u);
  buf = "lixo";
  c.nfe.NotasFiscais().ImprimirPDF(buf);
  EXPECT_EQ(buf.rfind("%PDF-1.4", 0), 0u);
  EXPECT_NE(buf.find("DANFE *"), std::string::npos);

  c.nfe.NotasFiscais().ImprimirPDF();
  // The PDF of the two-document list gets a batch name instead of the key of either document.
  EXPECT_EQ(fs::path(c.danfe.ArquivoPDF()).filename(), "lote-nfe.pdf");
}

// The printer is told which document of the list to print by an index whose base depends on the
// printer's class name.
TEST(ImpressaoNFe, SinglePdfSetsTheIndexOfTheDocument) {
  Cenario c("indice");
  c.nfe.SetDANFE(&c.danfe);
  c.Nota(1);
  c.Nota(2);
  NotaFiscal& terceira = c.Nota(3);
  // The third document has position 2 counted from zero. The two class names ending in FR expect
  // it counted from one, hence 3.
  struct {
    const char* classe;
    int indice;
  } casos[] = {{"FakeDANFe", 2}, {"TFiscNFeDANFEFR", 3}, {"TFiscNFeDANFCEFR", 3}, {"TFiscNFeDANFeFPDF", 2}};
  for (const auto& k : casos) {
    c.danfe.Classe = k.classe;
    // Each case must start from an empty record, since the assertions look at entry 0 and require
    // exactly one call.
    c.danfe.Chamadas.clear();
    terceira.ImprimirPDF();
    ASSERT_EQ(c.danfe.Chamadas.size(), 1u);
    EXPECT_EQ(c.danfe.Chamadas[0].indice, k.indice) << k.classe;
    EXPECT_EQ(c.danfe.Chamadas[0].chave, terceira.NumID());
    // The index stays set on the printer after the print has ended.
    EXPECT_EQ(c.danfe.IndexImpressaoIndividual(), k.indice);
  }
  fs::path pdf = c.danfe.ArquivoPDF();
  EXPECT_EQ(pdf.filename(), terceira.NumID() + "-nfe.pdf");
  EXPECT_EQ(Ler(pdf).rfind("%PDF-1.4", 0), 0u);
}

// Writes a document to a buffer, loads it into a second component and compares key, XML and
// number, then does the writing half for an event request.
TEST(StreamsNFe, DocumentAndEventStreamsRoundTrip) {
  Cenario c("stream");
  NotaFiscal& n = c.Nota(7);
  // Old content longer than nothing, to show that writing replaces the buffer rather than
  // appending to it.
  std::string buf = "conteudo antigo que sobra";
  ASSERT_TRUE(n.GravarStream(buf));
  EXPECT_EQ(buf, n.XMLOriginal());
  EXPECT_EQ(buf.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);

  TFiscNFe outro;
  ASSERT_TRUE(outro.NotasFiscais().LoadFromStream(buf));
  ASSERT_EQ(outro.NotasFiscais().Count(), 1);
  EXPECT_EQ(outro.NotasFiscais().Items(0).NumID(), n.NumID());
  EXPECT_EQ(outro.NotasFiscais().Items(0).XMLOriginal(), n.XMLOriginal());
  EXPECT_EQ(outro.NotasFiscais().Items(0).NFe().Ide.nNF, 7);
  // Nothing to load: the answer tells whether the list holds documents.
  EXPECT_TRUE(outro.NotasFiscais().LoadFromStream("<semNota/>"));
  EXPECT_EQ(outro.NotasFiscais().Count(), 1);
  // The same input gives the opposite answer on a fresh component, because its list is empty,
  // whereas the list above still holds the document loaded earlier.
  EXPECT_FALSE(TFiscNFe().NotasFiscais().LoadFromStream("<semNota/>"));

  // A document never written is written first.
  TFiscNFe novo;
  NotaFiscal& vazio = novo.NotasFiscais().Add();
  test::FillNFe(vazio.NFe());
  std::string b2;
  vazio.GravarStream(b2);
  EXPECT_NE(b2.find("<infNFe"), std::string::npos);
  EXPECT_EQ(b2, vazio.XMLOriginal());

  // The event request: generated when empty, then as it stands.
  auto& ev = c.nfe.EventoNFe().Evento.New().InfEvento;
  ev.chNFe = n.NumID();
  ev.CNPJ = n.NFe().Emit.CNPJCPF;
  ev.tpEvento = dfe::teCCe;
  ev.nSeqEvento = 1;
  ev.detEvento.xCorrecao = "Correcao do endereco do destinatario";
  std::string e = "antigo";
  ASSERT_TRUE(c.nfe.GravarStream(e));
  EXPECT_NE(e.find("<envEvento"), std::string::npos);
  EXPECT_EQ(e, c.nfe.EventoNFe().XmlEnvio);
  // The event is still in the list, so a request generated anew would contain it. Getting the
  // marker text back proves that a filled XmlEnvio is passed on untouched.
  c.nfe.EventoNFe().XmlEnvio = "<envEvento>pronto</envEvento>";
  c.nfe.GravarStream(e);
  EXPECT_EQ(e, "<envEvento>pronto</envEvento>");
}

// Follows one document through sends that differ in printer, extra attachments, keeping the PDF
// and a failing server. The PDF is a temporary file, so each step also checks whether it is left
// on disk.
TEST(EmailNFe, XmlAndPdfAreSentAndThePdfRemoved) {
  Cenario c("email");
  NotaFiscal& n = c.Nota(10);
  TStrings para;

  // No mail component.
  TFiscNFe sem;
  NotaFiscal& s = sem.NotasFiscais().Add();
  EXPECT_EQ(Mensagem([&] { s.EnviarEmail("a@b.com.br", "Nota"); }), "Componente DIZiRare não associado");

  // No printer: the XML alone, even when the PDF is asked for.
  n.EnviarEmail("cliente@exemplo.com.br", "NF-e 10", nullptr, true);
  ASSERT_EQ(c.mail.Anexos.size(), 1u);
  EXPECT_EQ(c.mail.Anexos[0].nome, n.NumID() + "-nfe.xml");
  EXPECT_EQ(c.mail.Anexos[0].conteudo, n.XMLOriginal());
  EXPECT_EQ(c.mail.Para, std::vector<std::string>{"cliente@exemplo.com.br"});
  EXPECT_EQ(c.mail.Assunto, "NF-e 10");

  c.nfe.SetDANFE(&c.danfe);
  fs::path extra = c.pasta / "boleto.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // mail component reads the file.
  std::ofstream(extra) << "linha digitavel";
  TStrings anexos{extra.string()}, cc{"contador@exemplo.com.br"}, bcc{"arquivo@exemplo.com.br"},
      msg{"<p>Segue a nota</p>"};
  // Filled from inside Send, because the component is idle again by the time EnviarEmail returns
  // and the e-mail status could no longer be seen.
  TStatusFiscNFe durante = TStatusFiscNFe::stIdle;
  c.mail.AoEnviar = [&] { durante = c.nfe.Status(); };
  n.EnviarEmail("cliente@exemplo.com.br", "NF-e 10", &msg, true, &cc, &anexos, nullptr, false, &bcc);
  EXPECT_EQ(durante, TStatusFiscNFe::stNFeEmail);
  EXPECT_EQ(c.nfe.Status(), TStatusFiscNFe::stIdle);
  // The order is fixed: the XML first, then the caller's files, and the PDF last.
  ASSERT_EQ(c.mail.Anexos.size(), 3u);
  EXPECT_EQ(c.mail.Anexos[0].nome, n.NumID() + "-nfe.xml");
  EXPECT_EQ(c.mail.Anexos[1].nome, "boleto.txt");
  EXPECT_EQ(c.mail.Anexos[1].conteudo, "linha digitavel");
  EXPECT_EQ(c.mail.Anexos[2].nome, n.NumID() + "-nfe.pdf");
  EXPECT_EQ(c.mail.Anexos[2].conteudo.rfind("%PDF-1.4", 0), 0u);
  EXPECT_EQ(c.mail.CC, std::vector<std::string>{"contador@exemplo.com.br"});
  EXPECT_EQ(c.mail.BCC, std::vector<std::string>{"arquivo@exemplo.com.br"});
  // The message list is turned into text with a line break after every line, so even a single line
  // ends in "\n".
  EXPECT_EQ(c.mail.Corpo, "<p>Segue a nota</p>\n");
  EXPECT_FALSE(fs::exists(c.danfe.ArquivoPDF()));
  EXPECT_TRUE(fs::exists(extra));  // the caller's attachments are never removed
  EXPECT_EQ(anexos.Count(), 1);    // nor is the caller's list changed

  // Kept on request.
  n.EnviarEmail("cliente@exemplo.com.br", "NF-e 10", nullptr, true, nullptr, nullptr, nullptr, true);
  EXPECT_TRUE(fs::exists(c.danfe.ArquivoPDF()));
  // The kept file is removed by the test itself, so it does not linger into the steps that follow.
  fs::remove(c.danfe.ArquivoPDF());

  // Without EnviaPDF nothing is printed.
  c.danfe.Chamadas.clear();
  n.EnviarEmail("cliente@exemplo.com.br", "NF-e 10", nullptr, false);
  EXPECT_TRUE(c.danfe.Chamadas.empty());
  EXPECT_EQ(c.mail.Anexos.size(), 1u);

  // A failed send still removes the PDF and leaves the component idle.
  c.mail.AoEnviar = [] { throw std::runtime_error("SMTP recusou"); };
  // The exception comes out of Send, when the PDF has already been printed and attached. Its text
  // must reach the caller unchanged, with the cleanup done on the way.
  EXPECT_EQ(Mensagem([&] {
              n.EnviarEmail("cliente@exemplo.com.br", "NF-e 10", nullptr, true, nullptr, nullptr, nullptr, false);
            }),
            "SMTP recusou");
  // An empty path does not exist either, so without this check the next line could pass with no
  // PDF ever printed.
  ASSERT_FALSE(c.danfe.ArquivoPDF().empty());
  EXPECT_FALSE(fs::exists(c.danfe.ArquivoPDF()));
  EXPECT_EQ(c.nfe.Status(), TStatusFiscNFe::stIdle);
}

TEST(EmailNFe, EventXmlIsNamedAfterTheFirstEvent) {
  Cenario c("email_evento");
  NotaFiscal& n = c.Nota(11);
  c.nfe.SetDANFE(&c.danfe);

  // Here "ERRO: " is part of the exception text itself. The refusal comes before anything is sent,
  // as the send count shows.
  EXPECT_EQ(Mensagem([&] { c.nfe.EnviarEmailEvento("a@b.com.br", "Evento"); }),
            "ERRO: Nenhum Evento adicionado ao Lote");
  EXPECT_EQ(c.mail.Envios, 0);

  // Two events with different sequence numbers go into the batch, so that naming the attachments
  // after the first one is a real choice.
  for (int seq = 1; seq <= 2; ++seq) {
    auto& ev = c.nfe.EventoNFe().Evento.New().InfEvento;
    ev.chNFe = n.NumID();
    ev.CNPJ = n.NFe().Emit.CNPJCPF;
    ev.tpEvento = dfe::teCCe;
    ev.nSeqEvento = seq;
    ev.dhEvento = dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0);
    ev.detEvento.xCorrecao = "Correcao do endereco do destinatario";
  }
  TStrings cc{"fiscal@exemplo.com.br"};
  c.nfe.EnviarEmailEvento("cliente@exemplo.com.br", "Carta de correção", nullptr, &cc);
  // The identifier is read after the send. Its first two characters are the letters "ID", which
  // substr(2) drops to get the file names: "ID110110..." becomes "110110...-procEventoNFe.xml".
  std::string id = c.nfe.EventoNFe().Evento.Items(0).InfEvento.id;
  ASSERT_EQ(id.rfind("ID110110", 0), 0u) << id;
  ASSERT_EQ(c.mail.Anexos.size(), 2u);
  EXPECT_EQ(c.mail.Anexos[0].nome, id.substr(2) + "-procEventoNFe.xml");
  EXPECT_EQ(c.mail.Anexos[0].conteudo, c.nfe.EventoNFe().XmlEnvio);
  EXPECT_EQ(c.mail.Anexos[1].nome, id.substr(2) + "-procEventoNFe.pdf");
  EXPECT_EQ(c.mail.Anexos[1].conteudo.rfind("%PDF-1.4", 0), 0u);
  EXPECT_TRUE(c.mail.BCC.empty());
  EXPECT_EQ(c.mail.CC, std::vector<std::string>{"fiscal@exemplo.com.br"});
  // Both events are printed by one call into one PDF, so the record has a single entry.
  EXPECT_EQ(c.danfe.Operacoes(), std::vector<std::string>{"ImprimirEVENTOPDF:*"});
  EXPECT_EQ(c.nfe.Status(), TStatusFiscNFe::stIdle);
}

TEST(ImpressaoNFe, VoidingPrintUsesTheComponentsRequest) {
  Cenario c("inutilizacao");
  EXPECT_TRUE(c.nfe.InutNFe().NameSpace().empty());
  EXPECT_TRUE(c.nfe.InutNFe().tagGrupoMsg().empty());
  // The file name is expected to be this identifier without its leading "ID", followed by
  // "-procInutNFe.pdf". The request is never sent: setting the identifier is enough for the print.
  c.nfe.InutNFe().ID = "ID35261122233300018155001000000005000000007";
  c.nfe.SetDANFE(&c.danfe);
  c.nfe.ImprimirInutilizacaoPDF();
  EXPECT_EQ(fs::path(c.danfe.ArquivoPDF()).filename(), "35261122233300018155001000000005000000007-procInutNFe.pdf");
  c.nfe.ImprimirEventoPDF();
  EXPECT_EQ(c.danfe.Operacoes(), (std::vector<std::string>{"ImprimirINUTILIZACAOPDF:*", "ImprimirEVENTOPDF:*"}));
}
