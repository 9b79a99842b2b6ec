/*
 * Checks how the request objects fill themselves through LerFromIni, whose one argument is either
 * INI text or the name of a file holding it. The tests cover the defaults left when a key is
 * absent, the conversion of amounts, escaped characters and dates, and the exact messages for a
 * source that cannot be used.
 */
#include "nfse/model/nfse_params.h"
#include "platform/base/testing/test_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quinvo::nfse {
namespace {

TEST(NFSeRequestIni, DefaultsAndConversions) {
  TInfConsultaNFSe q;
  // The second section supplies the "=" without which the text would not count as INI. The query's
  // own section stays empty, so the defaults show.
  q.LerFromIni("[ConsultarNFSe]\n[Outra]\nx=1\n");
  EXPECT_EQ(q.tpRetorno, trXml);
  EXPECT_EQ(q.Pagina, 1);
  EXPECT_EQ(q.DataInicial, dfe::TDateTime{});

  q.LerFromIni("[ConsultarNFSe]\ntpConsulta=2\nNumeroIniNFSe=10\nDataInicial=15/03/2026\nPagina=3\n");
  EXPECT_EQ(q.tpConsulta, tcPorFaixa);
  EXPECT_EQ(q.NumeroIniNFSe, "10");
  EXPECT_EQ(q.DataInicial, dfe::EncodeDateTime(2026, 3, 15));
  EXPECT_EQ(q.Pagina, 3);

  TInfCancelamento c;
  // Either the comma or the point may be the decimal mark: both texts read as 1234.56.
  for (const char* v : {"1.234,56", "1,234.56"}) {
    c.LerFromIni(std::string("[CancelarNFSe]\nValorNFSe=") + v + "\nCodMunicipio=3550308\n");
    EXPECT_DOUBLE_EQ(c.ValorNFSe, 1234.56) << v;
    EXPECT_EQ(c.CodMunicipio, 3550308);
  }

  TInfEvento e;
  e.LerFromIni("[Outra]\nx=1\n");
  EXPECT_EQ(e.pedRegEvento.tpEvento, teCancelamento);
  EXPECT_EQ(e.pedRegEvento.cMotivo, 0);

  TInfConsultaLinkNFSe l;
  l.LerFromIni("[ConsultarLinkNFSe]\nNumeroNFSe=7\n");
  EXPECT_EQ(l.Pagina, 0);
  EXPECT_EQ(l.NumeroNFSe, "7");
}

// "\xHH" in an INI text stands for the character of that code of the 8-bit
// code page, so the reason of a cancellation keeps its accents.
TEST(NFSeRequestIni, EscapedCodesReadAsTheirCharacters) {
  TInfCancelamento c;
  // The doubled backslash leaves the escape in the INI text for the reader to decode. The result
  // is UTF-8: code E3 becomes the bytes C3 A3, and code 80, the euro sign in Windows-1252, becomes
  // three bytes.
  c.LerFromIni("[CancelarNFSe]\nMotCancelamento=Emiss\\xE3o em duplicidade \\x80\\x41\n");
  // The literal is split before the last letter, because an "A" right after "\xAC" would be taken
  // as part of the hexadecimal escape.
  EXPECT_EQ(c.MotCancelamento, "Emiss\xC3\xA3o em duplicidade \xE2\x82\xAC" "A");
}

TEST(NFSeRequestIni, DateTextsReadDayMonthYearAndRefuseImpossibleDates) {
  struct Caso {
    const char* texto;
    dfe::TDateTime esperado;
  };
  // Slash, point and hyphen all separate the parts, the year 26 reads as 2026, and the time may be
  // absent or lack its seconds.
  for (const Caso& c : {Caso{"15/03/2026", dfe::EncodeDateTime(2026, 3, 15)},
                        Caso{"15.03.2026 10:20", dfe::EncodeDateTime(2026, 3, 15, 10, 20)},
                        Caso{"15-03-26 10:20:30", dfe::EncodeDateTime(2026, 3, 15, 10, 20, 30)}}) {
    TInfConsultaNFSe q;
    q.LerFromIni(std::string("[ConsultarNFSe]\nDataFinal=") + c.texto + "\n");
    EXPECT_EQ(q.DataFinal, c.esperado) << c.texto;
  }
  // The query's dates raise on what does not read; nothing rolls over into
  // another day.
  for (const char* ruim : {"31/02/2026", "15/13/2026", "2026-03-15", "ontem", "15/03/2026 25:00"}) {
    // A new object for each text, so that no date from an earlier pass is carried over.
    TInfConsultaNFSe q;
    EXPECT_THROW(q.LerFromIni(std::string("[ConsultarNFSe]\nDataInicial=") + ruim + "\n"), std::exception)
        << ruim;
  }
  // The cancellation's, event's and link's dates read as zero instead.
  TInfCancelamento c;
  // The number after the bad date is still read: a date that fails does not stop the rest of the
  // section.
  c.LerFromIni("[CancelarNFSe]\nDataEmissaoNFSe=31/02/2026\nNumeroNFSe=9\n");
  EXPECT_EQ(c.DataEmissaoNFSe, dfe::TDateTime{});
  EXPECT_EQ(c.NumeroNFSe, "9");
  c.LerFromIni("[CancelarNFSe]\nDataEmissaoNFSe=01/04/2026 08:00:00\n");
  EXPECT_EQ(c.DataEmissaoNFSe, dfe::EncodeDateTime(2026, 4, 1, 8));
  TInfEvento e;
  e.LerFromIni("[Evento]\ndhEvento=lixo\ncMotivo=2\n");
  EXPECT_EQ(e.pedRegEvento.dhEvento, dfe::TDateTime{});
  EXPECT_EQ(e.pedRegEvento.cMotivo, 2);
  TInfConsultaLinkNFSe l;
  l.LerFromIni("[ConsultarLinkNFSe]\nCompetencia=00/2026\nDtEmissao=02/01/2026\n");
  EXPECT_EQ(l.Competencia, dfe::TDateTime{});
  EXPECT_EQ(l.DtEmissao, dfe::EncodeDateTime(2026, 1, 2));
}

TEST(NFSeRequestIni, FileOrTextAndTheirErrors) {
  const auto arq = quinvo::test_output::Folder("nfse") / "cancelar.ini";
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // it is read back.
  std::ofstream(arq) << "[CancelarNFSe]\nNumeroNFSe=55\n";
  TInfCancelamento c;
  c.LerFromIni(arq.string());
  EXPECT_EQ(c.NumeroNFSe, "55");
  // INI text only when it holds "[", "]" and "="; anything else names a file.
  const std::string falta = (arq.parent_path() / "falta.ini").string();
  // A source taken as a file name, such as "isto", gets the not-found message. The others are
  // refused as INI text: empty, without "=", JSON, a name with angle brackets, and 255 characters
  // in a row.
  const struct {
    std::string fonte, mensagem;
  } casos[] = {
      {falta, "Arquivo: " + falta + " não encontrado."},
      {"isto", "Arquivo: isto não encontrado."},
      {"", "String INI informada não é válida."},
      {"[CancelarNFSe]\n", "String INI informada não é válida."},
      {"[CancelarNFSe]\n[Outra]", "String INI informada não é válida."},
      {"{\"NumeroNFSe\": 1}", "String INI informada não é válida."},
      {"nota<1>.ini", "String INI informada não é válida."},
      {std::string(255, 'a'), "String INI informada não é válida."},
  };
  for (const auto& caso : casos) {
    try {
      c.LerFromIni(caso.fonte);
      // Reached when nothing was raised. It does not end the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted: " << caso.fonte;
    } catch (const EFiscException& e) {
      EXPECT_EQ(std::string(e.what()), caso.mensagem) << caso.fonte;
    }
  }
}

}  // namespace
}  // namespace quinvo::nfse
