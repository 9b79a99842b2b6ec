// The DANFSe and the mail after a stored NFS-e: attachments by movement and
// every failing step told and passed over.
#include "sales/posting/nfse_finishing.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace quinvo::vendas {
namespace {

// Builds the stored note both tests start from: number 57, client JOSÉ, and the municipal and
// national folders worked out from one root for company 1. The movement and the national flag are
// the two inputs that vary, so a difference in the attachments between cases comes from them or
// from the files said to exist.
NFSeConcluida Nota(const char* movimento, bool nacional) {
  NFSeConcluida n;
  n.Movimento = movimento;
  n.nacional = nacional;
  n.NumeroDocumento = "57";
  n.Cliente = "JOSÉ";
  // The XML path is set for municipal notes too. The cases without the national flag expect names
  // built from number 57 instead, which shows that this field is left aside for them.
  n.ArquivoXML = "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe_NACIONAL\\chave-nfse.xml";
  n.PastaMunicipal = PastaNFSeMunicipal("C:\\Quinvo\\XMLNFe\\", 1);
  n.PastaNacional = PastaNFSeNacional("C:\\Quinvo\\XMLNFe\\", 1);
  return n;
}

TEST(NFSeFinishingTest, AttachmentsByMovement) {
  const std::string pdf = "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe_NACIONAL\\chave-nfse.pdf";
  std::set<std::string> existentes;
  // Holds the set by reference, so the assignment at the top of the loop changes what the check
  // answers in each case.
  auto existe = [&](const std::string& f) { return existentes.count(f) > 0; };
  struct Caso {
    const char* nome;
    NFSeConcluida nota;
    std::set<std::string> existentes;
    std::string anexos;
    bool faltando;
  };
  // The first two cases give an empty set of files and still expect two attachments with nothing
  // missing: outside the national standard the names are attached unchecked. With the national
  // flag a file that is absent is dropped and reported.
  const std::vector<Caso> casos = {
      {"municipal", Nota("NFSe", false), {},
       "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe\\57-nfse.XML;C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe\\57-nfse.pdf", false},
      {"national movement, another provider", Nota("NFSe Nacional", false), {},
       "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe_NACIONAL\\57-nfse.XML;C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe_NACIONAL\\57.pdf",
       false},
      {"national standard, both files", Nota("NFSe Nacional", true), {Nota("", true).ArquivoXML, pdf},
       Nota("", true).ArquivoXML + ";" + pdf, false},
      {"national standard, no PDF", Nota("NFSe Nacional", true), {Nota("", true).ArquivoXML},
       Nota("", true).ArquivoXML, true},
      {"national standard, no XML", Nota("NFSe Nacional", true), {pdf}, pdf, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    existentes = c.existentes;
    // Starts as the opposite of the expected answer, so a call that left the flag unwritten would
    // fail the case.
    bool faltando = !c.faltando;
    const EmailVenda e = EmailNFSe(c.nota, pdf, existe, &faltando);
    EXPECT_EQ(e.Anexos(), c.anexos);
    EXPECT_EQ(faltando, c.faltando);
    EXPECT_EQ(e.assunto, "Nota Fiscal Eletrônica de Serviço");
    EXPECT_EQ(e.corpo, (std::vector<std::string>{"Prezado cliente JOSÉ,", "", "Segue a nota fiscal eletrônica de "
                                                 "serviço n° 57", "", "Obrigado,", ""}));
  }
}

// A failed preparation skips the PDF and the printing, because both depend on it, but the mail
// still goes. A failure in any later step stops just that step.
TEST(NFSeFinishingTest, EachFailingStepIsToldAndTheNextOneStillRuns) {
  const std::string pdf = "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFSe_NACIONAL\\chave-nfse.pdf";
  struct Caso {
    const char* nome;
    const char* falha;  // the step that raises
    bool nacional;
    std::vector<std::string> passos;
    std::vector<std::string> mensagens;
  };
  const std::vector<Caso> casos = {
      {"all well", "", false, {"preparar", "pdf", "imprimir", "email"}, {}},
      {"preparation",
       "preparar",
       false,
       {"preparar", "email"},
       {"Não foi possível preparar a impressão da NFS-e.\r\nfalhou\r\nA venda foi gravada. Utilize NFSaídas para "
        "imprimir a nota."}},
      {"PDF, national standard",
       "pdf",
       true,
       {"preparar", "pdf", "imprimir", "email"},
       {"Não foi possível gerar o PDF da NFS-e.\r\nfalhou\r\nVocê poderá gerar o PDF posteriormente através de "
        "NFSaídas.",
        kAnexosNaoLocalizados}},
      {"print",
       "imprimir",
       false,
       {"preparar", "pdf", "imprimir", "email"},
       {"Não foi possível imprimir a NFS-e.\r\nfalhou\r\nVocê poderá imprimir a nota posteriormente através de "
        "NFSaídas."}},
      {"mail",
       "email",
       false,
       {"preparar", "pdf", "imprimir", "email"},
       {"Não foi possível finalizar o envio de e-mail.\r\nfalhou\r\nA venda e a NFS-e foram gravadas.\r\nVocê poderá "
        "enviar a nota posteriormente através de NFSaídas."}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<std::string> passos, mensagens;
    std::vector<EmailVenda> emails;
    // The name is noted before the throw, so the failing step itself appears in the expected list.
    auto passo = [&](const char* nome) {
      passos.push_back(nome);
      if (std::string(c.falha) == nome) throw std::runtime_error("falhou");
    };
    SaidasNFSe s;
    s.preparar = [&](const NFSeConcluida&) { passo("preparar"); };
    s.gerar_pdf = [&] {
      passo("pdf");
      return pdf;
    };
    s.imprimir = [&] { passo("imprimir"); };
    // Each file is said to exist, so the missing-attachments message of the national PDF case
    // follows from the failed PDF and not from this check.
    s.existe = [](const std::string&) { return true; };
    s.email = [&](const EmailVenda& e) {
      passo("email");
      emails.push_back(e);
    };
    s.mensagem = [&](const std::string& m) { mensagens.push_back(m); };
    const NFSeConcluida n = Nota(c.nacional ? "NFSe Nacional" : "NFSe", c.nacional);
    ImprimirEEnviarNFSe(n, s);
    EXPECT_EQ(passos, c.passos);
    EXPECT_EQ(mensagens, c.mensagens);
    if (std::string(c.falha) == "") {
      ASSERT_EQ(emails.size(), 1u);
      EXPECT_EQ(emails[0].anexos.size(), 2u);
    }
  }
}

}  // namespace
}  // namespace quinvo::vendas
