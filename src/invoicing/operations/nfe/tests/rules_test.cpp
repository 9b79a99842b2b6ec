// The rules of the cancellation and of the correction letter: refusals,
// field checks, the 24-hour rule, the check of a kept cancellation event,
// the sequence of letters, the consolidated text and the mails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "invoicing/operations/nfe/cancellation.h"
#include "invoicing/operations/nfe/correction_letter.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations {
namespace {

namespace fs = std::filesystem;

// Laid out as the 44-digit access key of an NFe: digits 26 to 34 hold the note number, here
// 000000123, which is why the tests pair this key with note "123".
const std::string kChave = "35260311222333000181550010000001231000001232";

// Builds a processed event, the request and its answer under one root. The key of the request also
// goes into the Id, while chave_resposta appears only in the answer, so a test can make the two
// halves disagree. Status and protocol stand in the answer alone, and antes is put before the root
// element, for leading blanks or a DTD.
std::string Proc(const std::string& chave_pedido, const std::string& chave_resposta, const std::string& tipo,
                 const std::string& prot, const std::string& cstat, const std::string& antes = {}) {
  return antes + "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
                 "<infEvento Id=\"ID" + tipo + chave_pedido + "01\"><chNFe>" + chave_pedido + "</chNFe><tpEvento>" + tipo +
         "</tpEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><cStat>" + cstat +
         "</cStat><chNFe>" + chave_resposta + "</chNFe><tpEvento>" + tipo + "</tpEvento><nProt>" + prot +
         "</nProt></infEvento></retEvento></procEventoNFe>";
}

// A null fim means that the state may be cancelled, and then the refusal must be an empty string.
// That group includes the empty state, so a sale without a recorded state is not refused here.
TEST(CancellationRules, StatesThatCannotBeCancelledAreRefusedWithTheirOwnText) {
  struct Caso {
    const char* situacao;
    const char* fim;
  } casos[] = {
      {"C", "já está cancelada"},
      {"CPD", "já está cancelada"},
      {"NFD", "é uma NFe Denegada e não poderá ser cancelada"},
      {"NFIFE", "é uma NFe com Irregularidade Fiscal do Emitente e não poderá ser cancelada"},
      {"NFIFD", "é uma NFe com Irregularidade Fiscal do Destinatário e não poderá ser cancelada"},
      {"NF", nullptr}, {"NFPD", nullptr}, {"NFC", nullptr}, {"", nullptr}, {"NFCR", nullptr},
  };
  for (const Caso& c : casos) {
    // The refusal is the note number, two carriage returns and the ending of the state. The whole
    // text is compared, so a change of the line breaks fails the test as well.
    const std::string r = RecusaCancelamento(c.situacao, "123");
    if (c.fim)
      EXPECT_EQ(r, std::string("A nota fiscal N° 123\r\r") + c.fim) << c.situacao;
    else
      EXPECT_EQ(r, "") << c.situacao;
  }
}

TEST(CancellationRules, TheReasonNeedsFifteenCharactersBlanksCounting) {
  EXPECT_EQ(ConfereCamposCancelamento("123", "ABCDEFGHIJKLMNO", kChave), "");
  // One character short of the limit: 14 letters are refused where the 15 of the line above pass.
  EXPECT_EQ(ConfereCamposCancelamento("123", "ABCDEFGHIJKLMN", kChave), kMotivoCurto);
  // Seven blanks, one letter and seven blanks make 15, so the reason is counted as typed, without
  // trimming.
  EXPECT_EQ(ConfereCamposCancelamento("123", "       A       ", kChave), "");
  // Accented letters count as one character each.
  EXPECT_EQ(ConfereCamposCancelamento("123", "ÇÃÉÍÓÚÂÊÔÀÇÃÉÍ", kChave), kMotivoCurto);
  // In UTF-8 these 15 letters take 30 bytes and the 14 of the case above take 28. A check that
  // counted bytes would accept both, so the pair shows that characters are counted.
  EXPECT_EQ(ConfereCamposCancelamento("123", "ÇÃÉÍÓÚÂÊÔÀÇÃÉÍÓ", kChave), "");
  // Any empty box refuses with the form's message.
  for (auto [n, m, k, falta] : {std::tuple{"", "MOTIVO SUFICIENTE", kChave.c_str(), "N° da Nota Fiscal"},
                                std::tuple{"123", "", kChave.c_str(), "Motivo do Cancelamento"},
                                std::tuple{"123", "MOTIVO SUFICIENTE", "", "Chave de Acesso"},
                                std::tuple{"", "", "", "N° da Nota Fiscal, Motivo do Cancelamento, Chave de Acesso"}})
    EXPECT_EQ(ConfereCamposCancelamento(n, m, k), "É necessário preencher todos os campos!") << falta;
  // The key becomes part of file names, such as the one ending in -can.xml, so a value with dots
  // and backslashes has to be refused as a key and not merely checked for being filled in.
  EXPECT_EQ(ConfereCamposCancelamento("123", "MOTIVO SUFICIENTE", "..\\..\\TMP\\X"),
            "A chave de acesso deve conter apenas números!");
}

TEST(CancellationRules, TheQuestionComesOnlyPastTwentyFourHours) {
  // Today is a plain date, so the distance moves in whole days: the 11th is 24 hours back and
  // raises no question, while the 10th is 48 hours back and does.
  const Date hoje{2026, 3, 12};
  EXPECT_FALSE(ForaDoPrazo24h(MakeDateTime(Date{2026, 3, 12}), hoje));
  EXPECT_FALSE(ForaDoPrazo24h(MakeDateTime(Date{2026, 3, 11}), hoje));  // exactly 24 h
  EXPECT_TRUE(ForaDoPrazo24h(MakeDateTime(Date{2026, 3, 10}), hoje));
  EXPECT_FALSE(ForaDoPrazo24h(MakeDateTime(Date{2026, 3, 13}), hoje));  // a date ahead: no hours
  EXPECT_EQ(PerguntaForaDoPrazo("123"),
            "A NFe N° 123 foi emitida além de 24h.\r\rTem certeza que deseja homologar o\rcancelamento fora do prazo de 24h?");
}

TEST(CancellationRules, AKeptEventIsTheAuthorisedCancellationOfThisKey) {
  // Same issuer and series as kChave but another note number, so only a comparison of the whole
  // key tells the two apart.
  const std::string outra = "35260311222333000181550010000009991000009990";
  // An empty protocolo means that there is none to compare with: the first case passes without
  // one, whereas a given protocol must equal the one in the answer. The nome is only the label
  // printed when a case fails.
  struct Caso {
    std::string xml, protocolo;
    bool valido;
    const char* nome;
  } casos[] = {
      {Proc(kChave, kChave, "110111", "135260000000001", "135"), "", true, "135"},
      {Proc(kChave, kChave, "110111", "135260000000001", "155"), "135260000000001", true, "155 with its protocol"},
      {"  \r\n" + Proc(kChave, kChave, "110111", "135260000000001", "135"), "", true, "leading blanks"},
      {Proc(kChave, kChave, "110111", "135260000000001", "135"), "135260000000002", false, "another protocol"},
      {Proc(outra, outra, "110111", "135260000000001", "135"), "", false, "another key"},
      {Proc(kChave, outra, "110111", "135260000000001", "135"), "", false, "answer of another key"},
      {Proc(kChave, kChave, "110110", "135260000000001", "135"), "", false, "a correction letter"},
      {Proc(kChave, kChave, "110111", "13526000000001", "135"), "", false, "14-character protocol"},
      {Proc(kChave, kChave, "110111", "135260000000001", "573"), "", false, "duplicate"},
      {Proc(kChave, kChave, "110111", "135260000000001", "135", "<!DOCTYPE x [<!ENTITY e \"x\">]>"), "", false,
       "a DTD"},
      {"<retEvento/>", "", false, "another root"},
      {"<procEventoNFe", "", false, "broken"},
      {"", "", false, "empty"},
  };
  // Every condition must hold at once: this key in both request and answer, event type 110111,
  // status 135 or 155, and a protocol of 15 characters. Malformed or empty text must give false,
  // not an exception, which would fail the test.
  for (const Caso& c : casos) EXPECT_EQ(ValidarXMLCancelamento(c.xml, kChave, c.protocolo), c.valido) << c.nome;
}

// Gives each test an empty folder that stands in for C:\Quinvo, so the Windows paths in the tests
// end up below raiz_ and can be checked there with std::filesystem.
class ArquivosFiscais : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: the tests of this fixture run side by side.
    raiz_ = quinvo::test_output::Folder("fiscal-ops") /
            (std::string("rules-root-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files from an earlier run would satisfy or spoil the Existe checks, so the folder is emptied
    // before it becomes the root. It is not deleted afterwards and can be looked at when a test
    // fails.
    fs::remove_all(raiz_);
    fs::create_directories(raiz_);
    paths::SetRoot(raiz_);
  }
  // The root is set for the whole process, so it has to be put back before another test resolves a
  // path.
  void TearDown() override { paths::ResetRoot(); }
  fs::path raiz_;
};

// Walks through the order of the sources: first the text of the answer, then the copy on disk, and
// false when neither is a valid cancellation of this key. Each step removes the target first, so
// that a file kept by the step before cannot make it pass.
TEST_F(ArquivosFiscais, TheCancellationIsKeptFromTheAnswerOrFromTheCopy) {
  const std::string valido = Proc(kChave, kChave, "110111", "135260000000001", "135");
  const std::string destino = "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\" + kChave + "-can.xml";
  const std::string copia = "C:\\Quinvo\\TMP\\110111" + kChave + "01-procEventoNFe.xml";
  // The answer's text.
  EXPECT_TRUE(RestaurarXMLCancelamento(kChave, "135260000000001", valido, destino, copia));
  // The text is kept exactly as received, without being written anew from a parsed document.
  EXPECT_EQ(LeTexto(destino), valido);
  // An unusable answer, a valid copy: the copy is taken.
  fs::remove(Localiza(destino));
  ASSERT_TRUE(GravaTexto(copia, valido));
  // The protocol is empty here, so the copy is judged by its key, event type and status alone.
  EXPECT_TRUE(RestaurarXMLCancelamento(kChave, "", "<lixo/>", destino, copia));
  EXPECT_EQ(LeTexto(destino), valido);
  // Neither: nothing kept.
  fs::remove(Localiza(destino));
  // The copy now carries status 573, which the validation refuses, so even a well-formed event for
  // the right key must not reach the target.
  ASSERT_TRUE(GravaTexto(copia, Proc(kChave, kChave, "110111", "135260000000001", "573")));
  EXPECT_FALSE(RestaurarXMLCancelamento(kChave, "", "", destino, copia));
  EXPECT_FALSE(Existe(destino));
  // The same file as source and target is read where it is.
  ASSERT_TRUE(GravaTexto(destino, valido));
  // With one path as both source and target, the call has to succeed on the file already in place.
  EXPECT_TRUE(RestaurarXMLCancelamento(kChave, "", "", destino, destino));
}

TEST_F(ArquivosFiscais, NamesMatchWithoutRegardToCaseAndMonthlyFoldersFollowTheIssue) {
  ASSERT_TRUE(GravaTexto("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\" + kChave + "-nfe.xml", "<NFe/>"));
  EXPECT_TRUE(Existe("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\" + kChave + "-NFe.XML"));
  // The month is written without a leading zero, 3 and not 03, and the call with true leaves the
  // folder on disk, as the next check shows. With "NÃO" the date plays no part in the path.
  EXPECT_EQ(PastaXMLNFeDoc(1, "SIM", Date{2026, 3, 5}, true), "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2026\\3\\");
  EXPECT_TRUE(fs::is_directory(raiz_ / "XMLNFe" / "1_XML_PDF_NFe" / "2026" / "3"));
  EXPECT_EQ(PastaXMLNFeDoc(1, "NÃO", Date{2026, 3, 5}, false), "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\");
  // A move replaces the target and removes the source.
  const std::string novo = report::testing::MinimalPdf("novo");
  ASSERT_TRUE(GravaTexto("C:\\Quinvo\\TMP\\a.pdf", novo));
  ASSERT_TRUE(GravaTexto("C:\\Quinvo\\TMP\\b.pdf", report::testing::MinimalPdf("velho")));
  // The source is asked for as A.PDF although it was saved as a.pdf, so the move also has to find
  // names without regard to case.
  EXPECT_TRUE(MoveSobre("C:\\Quinvo\\TMP\\A.PDF", "C:\\Quinvo\\TMP\\b.pdf"));
  EXPECT_EQ(LeTexto("C:\\Quinvo\\TMP\\b.pdf"), novo);
  EXPECT_FALSE(Existe("C:\\Quinvo\\TMP\\a.pdf"));
  // The source went away with the first move, so a second one reports failure.
  EXPECT_FALSE(MoveSobre("C:\\Quinvo\\TMP\\a.pdf", "C:\\Quinvo\\TMP\\b.pdf"));
}

TEST_F(ArquivosFiscais, TheCancellationMailListsItsFilesAndNamesTheMissingOnes) {
  DadosEmailCancelamento d;
  d.cliente = "CLIENTE EXEMPLO";
  d.numero = "123";
  d.chave = kChave;
  d.tem_chave = true;
  d.xml_guardado = true;
  d.protocolo_cancelamento = "135260000000007";
  d.pasta = "C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\";
  d.endereco_consulta = "https://consulta.example/nfe";
  EmailCancelamento e = MontaEmailCancelamento(d);
  EXPECT_EQ(e.assunto, "Nota Fiscal Eletrônica CANCELADA");
  const std::vector<std::string> corpo = {"Prezado cliente CLIENTE EXEMPLO,", "",
                                          "Informamos que a nota fiscal eletrônica n° 123 foi cancelada.", "",
                                          "Segue em anexo o XML do evento de cancelamento.", "",
                                          "Chave de Acesso: " + kChave, "",
                                          "Protocolo de cancelamento: 135260000000007", "",
                                          "Consulta de NFe poderá ser realizada em:", "", "https://consulta.example/nfe",
                                          "", "Obrigado,", ""};
  EXPECT_EQ(e.corpo, corpo);
  // None of these files was written in this test, so the list comes from the fields of d and not
  // from a look at the disk.
  EXPECT_EQ(e.anexos, (std::vector<std::string>{d.pasta + kChave + "-nfe.xml", d.pasta + kChave + "-can.xml",
                                               d.pasta + "NFe123.pdf"}));
  // Already cancelled at SEFAZ: no protocol line; without the kept XML no
  // line about it and no attachment of it.
  d.ja_cancelada = true;
  d.xml_guardado = false;
  e = MontaEmailCancelamento(d);
  // The protocol is still filled in d, so ja_cancelada alone is what suppresses its line.
  EXPECT_EQ(std::count(e.corpo.begin(), e.corpo.end(), "Protocolo de cancelamento: 135260000000007"), 0);
  // Each dropped line takes the blank line after it along: two lines for the XML and two for the
  // protocol, 16 down to 12.
  EXPECT_EQ(e.corpo.size(), corpo.size() - 4);
  EXPECT_EQ(e.anexos.size(), 2u);

}

// The argument is the last number used: none or 0 gives 1, and 19 gives 20, the last letter
// allowed. From 20 on the sequence is 0 and recusa holds the reason, so a caller has to look at
// the refusal before using the number.
TEST(CorrectionLetterRules, TheSequenceStopsAtTwentyLetters) {
  EXPECT_EQ(ProximaSequenciaCCe(std::nullopt).sequencia, 1);
  EXPECT_EQ(ProximaSequenciaCCe(0).sequencia, 1);
  EXPECT_EQ(ProximaSequenciaCCe(19).sequencia, 20);
  for (int n : {20, 25}) {
    const SequenciaCCe s = ProximaSequenciaCCe(n);
    EXPECT_EQ(s.sequencia, 0);
    EXPECT_EQ(s.recusa, "Essa nota fiscal eletrônicia já excedeu o número máximo de 20 correções eletrônicas!");
  }
  // A typed number has a tighter limit than the automatic sequence: 19 is the highest accepted,
  // although the sequence above still reaches 20.
  EXPECT_EQ(ConfereNumeroDesejado("19"), "");
  EXPECT_EQ(ConfereNumeroDesejado("20"), "O evento atual não pode ser maior ou igual à 20!");
  EXPECT_EQ(ConfereNumeroDesejado(""), "É necessário digitar o número desejado para o evento!");
}

TEST(CorrectionLetterRules, TextsFileNamesAndMail) {
  EXPECT_EQ(ConfereCCe("123", "ABCDEFGHIJKLMN"),
            "É necessário digitar no mínimo 15 caracteres na correção à ser considerada!");
  EXPECT_EQ(ConfereCCe("123", "ABCDEFGHIJKLMNO"), "");
  EXPECT_EQ(ConfereCCe("", "ABCDEFGHIJKLMNO"), "É necessário preencher todos os campos!");
  // Blanks alone count as an empty field, and that check comes before the length: two blanks get
  // the message about filling in the fields, not the one about 15 characters.
  EXPECT_EQ(ConfereCCe("123", "  "), "É necessário preencher todos os campos!");
  // Earlier corrections come first, in their order, joined by " - " with the new one last. With
  // true as the last argument the earlier ones are left out.
  EXPECT_EQ(TextoCorrecao({"PRIMEIRA CORRECAO"}, "SEGUNDA CORRECAO", false), "PRIMEIRA CORRECAO - SEGUNDA CORRECAO");
  EXPECT_EQ(TextoCorrecao({"A", "B"}, "C", false), "A - B - C");
  EXPECT_EQ(TextoCorrecao({"PRIMEIRA CORRECAO"}, "SEGUNDA CORRECAO", true), "SEGUNDA CORRECAO");
  EXPECT_EQ(TextoCorrecao({}, "UNICA", false), "UNICA");
  // The sequence is padded to two digits in the event's digits, but not in the file name below:
  // letter 3 gives 03 here and a plain 3 after 110110 there. Code that looks for a kept file must
  // not reuse the padded form.
  EXPECT_EQ(DigitosEventoCCe(kChave, 3), "110110" + kChave + "03");
  EXPECT_EQ(DigitosEventoCCe(kChave, 12), "110110" + kChave + "12");
  EXPECT_EQ(ArquivoCCe("P\\", kChave, 3), "P\\" + kChave + "1101103-procEventoNFe.XML");
  EXPECT_EQ(ArquivoCCe("P\\", kChave, 12), "P\\" + kChave + "11011012-procEventoNFe.XML");
  const EmailCCe primeiro = MontaEmailCCe("CLIENTE", "123", kChave, true, "https://c", true);
  const EmailCCe reenvio = MontaEmailCCe("CLIENTE", "123", kChave, true, "https://c", false);
  EXPECT_EQ(primeiro.assunto, "Carta de Correção Eletrônica");
  EXPECT_EQ(primeiro.corpo[6], "Chave de Acesso: " + kChave);
  EXPECT_EQ(primeiro.corpo[primeiro.corpo.size() - 2], "Obrigado,");
  EXPECT_EQ(std::count(reenvio.corpo.begin(), reenvio.corpo.end(), "Obrigado,"), 0);
  // The first mail differs from the resent one only by its closing, "Obrigado," and a blank line,
  // hence two lines more.
  EXPECT_EQ(primeiro.corpo.size(), reenvio.corpo.size() + 2);
  const auto sem_chave = MontaEmailCCe("CLIENTE", "123", "", false, "https://c", false);
  // Without a key a single line goes, unlike the cancellation mail, where a dropped line takes its
  // blank line along.
  EXPECT_EQ(sem_chave.corpo.size(), reenvio.corpo.size() - 1);
  const auto linhas = CondicoesUsoCCe("https://portal");
  // An assertion that stops the test, because the checks below index into the list.
  ASSERT_EQ(linhas.size(), 33u);
  EXPECT_EQ(linhas[7], "  fiscal eletrônica <https://portal>, utilizando-se a");
  EXPECT_EQ(linhas[13], "  eletrônica através da chave de 44 dígitos e nesse  momento, o evento da CC-e também será visualizado.");
}

}  // namespace
}  // namespace quinvo::invoicing::operations
