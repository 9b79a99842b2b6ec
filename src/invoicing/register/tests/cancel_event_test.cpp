/*
 * Tests the cancellation event from its text to its file: which events are valid for a key, how
 * one is taken out of a status answer, which keys may name a file, and how the file is written and
 * read back. The texts come from EventoCancelamento, whose defaults give a valid event for kChave;
 * its further arguments replace the status, the protocol and the event type. The files go to
 * temporary folders, except the signed sample, which goes to the test output folder.
 */
#include "invoicing/register/events/cancel_event.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "invoicing/register/tests/register_samples.h"
#include "invoicing/register/tests/signed_nfe.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::registro {
namespace {

namespace fs = std::filesystem;
using testing::EventoCancelamento;
using testing::kChave;

// Most refusals change one thing in a valid event, so a failure points at the check that let it
// through. The other key also has 44 digits and so fails for being different, not for its length;
// the refused protocol has 14 digits where the good one has 15.
TEST(CancelEvent, ValidOnlyForTheKeyTypeProtocolAndStatus) {
  struct Caso {
    const char* nome;
    std::string texto;
    bool valido;
  };
  std::string sem_ns = EventoCancelamento(kChave);
  const Caso casos[] = {
      {"authorised", EventoCancelamento(kChave), true},
      {"registered after the deadline", EventoCancelamento(kChave, "155"), true},
      {"refused status", EventoCancelamento(kChave, "101"), false},
      {"another key", EventoCancelamento(std::string(43, '3') + "1"), false},
      {"protocol of 14", EventoCancelamento(kChave, "135", "12345678901234"), false},
      {"correction letter", EventoCancelamento(kChave, "135", "135240000000001", "110110"), false},
      {"empty", "   ", false},
      {"not XML", "<procEventoNFe><evento>", false},
      {"another root", "<retEvento/>", false},
      {"doctype", "<!DOCTYPE procEventoNFe [<!ENTITY x \"y\">]>" + EventoCancelamento(kChave), false},
  };
  for (const Caso& k : casos) EXPECT_EQ(ValidarEventoCancelamentoNFe(k.texto, kChave), k.valido) << k.nome;
  EXPECT_FALSE(ValidarEventoCancelamentoNFe(std::string(kLimiteEvento + 1, ' '), kChave));
}

TEST(CancelEvent, TheEventOfAStatusAnswerGetsTheNamespaceWhenItHasNone) {
  std::string evento = EventoCancelamento(kChave);
  const std::string ns = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  std::string sem = evento;
  // Takes out the first declaration, which the sample must contain: with no match, erase would
  // throw.
  sem.erase(sem.find(ns), ns.size());
  const std::string resposta = "<retConsSitNFe><cStat>101</cStat>" + sem + "</retConsSitNFe>";
  const std::string tirado = EventoDaResposta(resposta);
  // Inserted just before the opening tag's ">".
  EXPECT_EQ(tirado.rfind("<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">", 0), 0u);
  // The attribute was taken out and put back once, so the length matches the original again.
  EXPECT_EQ(tirado.size(), evento.size());
  EXPECT_TRUE(ValidarEventoCancelamentoNFe(tirado, kChave));
  EXPECT_EQ(EventoDaResposta("<a>" + evento + "</a>"), evento);  // declared: unchanged
  // Both tags are there but the closing one comes first, so there is no event between them.
  EXPECT_EQ(EventoDaResposta("</procEventoNFe><procEventoNFe>"), "");
  EXPECT_EQ(EventoDaResposta("<retConsSitNFe/>"), "");
}

TEST(CancelEvent, KeysThatNameFiles) {
  EXPECT_TRUE(ChaveModeloNFe(kChave));
  std::string nfce = kChave;
  // Positions 20 and 21 of the key hold the document model. With 65 in place of 55 the key may
  // still name a file but is no longer an NF-e key.
  nfce.replace(20, 2, "65");
  EXPECT_TRUE(ChaveArquivo(nfce));
  EXPECT_FALSE(ChaveModeloNFe(nfce));
  EXPECT_FALSE(ChaveArquivo(std::string(kChave).substr(0, 43)));
  // The text is 44 characters long, 26 and 18 zeros, so it is refused for its characters and not
  // for its length.
  EXPECT_FALSE(ChaveArquivo("3524../../../../etc/passwd" + std::string(18, '0')));
}

TEST(CancelEvent, TheFileIsWrittenWithAMarkOrCopiedFromAValidSource) {
  db::testing::TempFolder pasta("quinvo-cancel");
  const fs::path destino = pasta.Path() / (std::string(kChave) + "-can.xml");
  const std::string evento = EventoCancelamento(kChave);
  ASSERT_TRUE(GarantirArquivoCancelamentoNFe(kChave, evento, destino, {}));
  std::ifstream in(destino, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Compares every byte: the mark once, then the event unchanged.
  EXPECT_EQ(bytes, "\xEF\xBB\xBF" + evento);
  // The file for outside checks (and the seed of the event check's fuzz
  // target): a registered cancellation, signed, written the same way, with
  // the CA of its certificate beside it.
  const fs::path saida = quinvo::test_output::Folder("register/cancel");
  auto assinante = testing::ComponenteAssinante();
  const std::string assinado = testing::CancelamentoAssinado(*assinante, kChave, "135240000000001");
  EXPECT_TRUE(GarantirArquivoCancelamentoNFe(kChave, assinado, saida / destino.filename(), {}));
  std::ofstream(saida / "ca.pem", std::ios::binary) << crypto::testing::TestPki::Shared().ca_pem();

  // An invalid text falls back on the source; an invalid source is refused.
  const fs::path origem = pasta.Path() / "origem.xml";
  // The temporary stream closes at the end of the statement, so the source is complete on disk
  // before the next call reads it.
  std::ofstream(origem, std::ios::binary) << EventoCancelamento(kChave, "155");
  const fs::path outro = pasta.Path() / "outro-can.xml";
  EXPECT_TRUE(GarantirArquivoCancelamentoNFe(kChave, EventoCancelamento(kChave, "101"), outro, origem));
  std::string lido;
  ASSERT_TRUE(LeTextoLimitado(outro, lido));
  // The text passed had status 101 and the source 155, so finding 155 shows that the source was
  // the one copied.
  EXPECT_NE(lido.find("<cStat>155</cStat>"), std::string::npos);
  std::ofstream(origem, std::ios::binary | std::ios::trunc) << EventoCancelamento(kChave, "101");
  const fs::path terceiro = pasta.Path() / "terceiro-can.xml";
  EXPECT_FALSE(GarantirArquivoCancelamentoNFe(kChave, "", terceiro, origem));
  // A refusal leaves no file at the target.
  EXPECT_FALSE(fs::exists(terceiro));
  // The target as its own source: valid in place.
  EXPECT_TRUE(GarantirArquivoCancelamentoNFe(kChave, "", destino, destino));
}

TEST(CancelEvent, TextFilesAreReadAsUtf8OrWindows1252AndCapped) {
  db::testing::TempFolder pasta("quinvo-cancel-read");
  const fs::path f = pasta.Path() / "a.txt";
  // The byte E3 followed by "o" is not valid UTF-8, which is what makes the reader take the file
  // as Windows-1252.
  std::ofstream(f, std::ios::binary) << "S\xE3o";  // Windows-1252
  std::string t;
  ASSERT_TRUE(LeTextoLimitado(f, t));
  EXPECT_EQ(t, "São");
  std::ofstream(f, std::ios::binary | std::ios::trunc) << "\xEF\xBB\xBFS\xC3\xA3o";
  ASSERT_TRUE(LeTextoLimitado(f, t));
  EXPECT_EQ(t, "São");
  // The file has 7 bytes, 3 of them the mark; a limit of 4 refuses it although the text alone
  // would be 4 bytes.
  EXPECT_FALSE(LeTextoLimitado(f, t, 4));
  EXPECT_FALSE(LeTextoLimitado(pasta.Path() / "nada.txt", t));
  // UTF-16 by its mark, either byte order, a character beyond the BMP included.
  std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string("\xFE\xFF\x00S\x00\xE3\x00o\xD8\x3D\xDE\x00", 12);
  ASSERT_TRUE(LeTextoLimitado(f, t));
  // The pair D83D DE00 becomes one character of four UTF-8 bytes. The literal holds zero bytes,
  // hence the explicit length of 12 when it is written.
  EXPECT_EQ(t, "São\xF0\x9F\x98\x80");
}

// An event file saved as UTF-16 (with its mark) is a valid source: it is
// copied as it is and read back valid.
TEST(CancelEvent, AUtf16EventFileIsAValidSource) {
  db::testing::TempFolder pasta("quinvo-cancel-utf16");
  const std::string evento = EventoCancelamento(kChave);
  // FF FE marks the low byte first, the opposite order to the previous test's.
  std::string utf16 = "\xFF\xFE";
  for (char c : evento) {
    // Adding a zero byte after each character is right only for ASCII, so the test stops if the
    // sample ever holds anything else.
    ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    utf16 += c;
    utf16 += '\0';
  }
  const fs::path origem = pasta.Path() / "origem.xml", destino = pasta.Path() / (std::string(kChave) + "-can.xml");
  std::ofstream(origem, std::ios::binary) << utf16;
  // The empty text leaves the source as the only candidate.
  EXPECT_TRUE(GarantirArquivoCancelamentoNFe(kChave, {}, destino, origem));
  std::string lido;
  ASSERT_TRUE(LeTextoLimitado(destino, lido));
  EXPECT_EQ(lido, evento);
}

}  // namespace
}  // namespace quinvo::invoicing::registro
