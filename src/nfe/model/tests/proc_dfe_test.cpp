/*
 * Exercises TProcDFe::GerarXML with documents and answers read from files. The protocol has three
 * sources: the object's own fields, the answer to a receipt query, or the answer to a status
 * query, chosen by which path properties are filled. Each test writes its files with TempFile,
 * sets the paths, calls GerarXML and looks for fragments of the wrapper or for the error message.
 * An answer without a usable protocol gives an empty text, while a file that cannot be found or a
 * document without a key raises Exception.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dfe/states/date_time.h"
#include "dfe/states/time_zone.h"
#include "nfe/model/proc_dfe.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfe {
namespace {

const char kNs[] = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
// The first two digits, 43, are the state code that the local mode falls back on.
const char kKey[] = "43260311222333000181550010000012341123456785";

// Binary mode writes the bytes as given, with no line-end translation. The stream is a temporary
// that closes at the end of its statement, so the file is complete before its path is returned.
std::string TempFile(const std::string& name, const std::string& text) {
  auto path = quinvo::test_output::Folder("nfe_proc") / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// Builds the smallest document these tests need: the key is read from the Id, after its "NFe"
// prefix.
std::string Doc(const std::string& key = kKey) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe ") + kNs + "><infNFe Id=\"NFe" + key +
         "\" versao=\"4.00\"/></NFe>";
}

TEST(NFeProc, LocalModeBuildsTheProtocolFromItsFields) {
  // The time-zone setting is global to the process, so each test that expects a certain offset
  // sets it first and does not depend on what ran before.
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal().SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzPCN);
  TProcDFe proc("4.00", kNs, "nfeProc", "NFe");
  proc.PathDFe = TempFile("local-nfe.xml", Doc());
  proc.tpAmb = dfe::taHomologacao;
  proc.verAplic = "SVRS202603";  // virtual authority: the state comes from the key (43, RS)
  proc.dhRecbto = dfe::EncodeDateTime(2026, 3, 10, 8, 0, 0);
  proc.nProt = "143-2600000001";
  proc.cStat = 100;
  proc.xMotivo = "Autorizado o uso da NF-e";
  std::string xml = proc.GerarXML();
  // GerarXML also writes back to the object: the key comes from the document's Id, and the
  // protocol number loses its dash.
  EXPECT_EQ(proc.chDFe, kKey);
  EXPECT_EQ(proc.nProt, "1432600000001");  // digits only
  // The Id of infProt is "ID" followed by the cleaned number, and the test environment is written
  // as 2.
  EXPECT_NE(xml.find("<protNFe versao=\"4.00\"><infProt Id=\"ID1432600000001\"><tpAmb>2</tpAmb>"), std::string::npos);
  EXPECT_NE(xml.find("<dhRecbto>2026-03-10T08:00:00-03:00</dhRecbto>"), std::string::npos);
  // In this mode an unset message code is written as 0 and an empty message keeps its element; the
  // status mode below leaves cMsg empty instead.
  EXPECT_NE(xml.find("<cMsg>0</cMsg><xMsg></xMsg>"), std::string::npos);
  // The search starts at position 1, so it skips the declaration at position 0 and would find a
  // second one.
  EXPECT_EQ(xml.find("<?xml", 1), std::string::npos);  // one declaration only
}

// The state whose offset dhRecbto carries: the first two characters of
// verAplic, but for the virtual authorities ("SV...") whose state is the key's.
TEST(NFeProc, LocalModeTakesTheStateFromTheApplicationVersion) {
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal().SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzPCN);
  // The usual key with state 13 in place of 43. Amazonas is at -04:00, so a result of -03:00 shows
  // that the state did not come from the key.
  const std::string amazonas = "13260311222333000181550010000012341123456785";
  struct Case {
    const char* verAplic;
    const char* offset;
  } cases[] = {
      {"SVRS202603", "-04:00"},  // the key's state, AM
      {"AM4.00", "-04:00"},
      {"SP_NFE_PL009", "-03:00"},
      {"", "-03:00"},   // no state named: the rule of an unknown state
      {"A", "-03:00"},
  };
  // The SP row matters most: the key says Amazonas, yet the prefix SP wins and gives -03:00. "A"
  // is too short to name a state and behaves like the empty text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verAplic);
    TProcDFe proc("4.00", kNs, "nfeProc", "NFe");
    proc.PathDFe = TempFile("local-am.xml", Doc(amazonas));
    proc.verAplic = c.verAplic;
    proc.dhRecbto = dfe::EncodeDateTime(2026, 3, 10, 8, 0, 0);
    proc.nProt = "135";
    const std::string xml = proc.GerarXML();
    EXPECT_NE(xml.find(std::string("<dhRecbto>2026-03-10T08:00:00") + c.offset + "</dhRecbto>"), std::string::npos)
        << xml;
  }
}

// Receipt mode: the first protocol of the answer, when it is this
// document's; anything else in the answer gives no wrapper.
TEST(NFeProc, ReceiptModeTakesTheFirstProtocolOfTheDocument) {
  // Builds one protocol for a given key and number, so a case can put several of them in one
  // answer.
  auto protocol = [](const std::string& key, const std::string& number) {
    return "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><chNFe>" + key + "</chNFe><nProt>" + number +
           "</nProt><cStat>100</cStat></infProt></protNFe>";
  };
  const std::string other = "35260311222333000181550010000099991123456780";
  auto answer = [](const std::string& protocols) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsReciNFe ") + kNs +
           " versao=\"4.00\"><tpAmb>1</tpAmb><cStat>104</cStat>" + protocols + "</retConsReciNFe>";
  };
  // The last case drops 17 characters, the length of the closing retConsReciNFe tag. Its protocol
  // is whole and matches the document, but the answer is no longer well-formed XML and gives no
  // wrapper.
  struct Case {
    const char* name;
    std::string answer;
    const char* expected;  // in the wrapper; nullptr: no wrapper
  } cases[] = {
      {"first protocol, matching key", answer(protocol(kKey, "135") + protocol(kKey, "999")),
       "</NFe><protNFe versao=\"4.00\"><infProt Id=\"ID135\"><tpAmb>1</tpAmb>"},
      {"first protocol of another document", answer(protocol(other, "135") + protocol(kKey, "999")), nullptr},
      {"no protocol", answer(""), nullptr},
      {"an answer cut short after its protocol",
       answer(protocol(kKey, "135")).substr(0, answer(protocol(kKey, "135")).size() - 17), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProcDFe proc("4.00", kNs, "nfeProc", "NFe");
    proc.PathDFe = TempFile("reci-nfe.xml", Doc());
    proc.PathRetConsReciDFe = TempFile("reci-ret.xml", c.answer);
    std::string xml;
    // No usable protocol is an ordinary result here, reported as an empty text and not as an
    // exception.
    ASSERT_NO_THROW(xml = proc.GerarXML());
    if (!c.expected) {
      EXPECT_EQ(xml, "");
      continue;
    }
    EXPECT_NE(xml.find(c.expected), std::string::npos) << xml;
    // 999 is the number of the second protocol and does not occur in the document's key, so
    // finding it would mean the wrong protocol was taken.
    EXPECT_EQ(xml.find("999"), std::string::npos);
    EXPECT_EQ(proc.nProt, "135");
  }
}

TEST(NFeProc, StatusModeTakesTheCancellationPartAndMissingFilesRaise) {
  // The answer holds two protocols, 111 for the authorisation and 222 for the cancellation. With
  // both present, the number and the moment of receipt come from the cancellation.
  std::string answer =
      "<retConsSitNFe><tpAmb>1</tpAmb><verAplic>RS1</verAplic><cStat>101</cStat><xMotivo>Cancelamento</xMotivo>"
      "<chNFe>" + std::string(kKey) + "</chNFe><protNFe><infProt><dhRecbto>2026-03-10T08:00:00-03:00</dhRecbto>"
      "<nProt>111</nProt></infProt></protNFe><retCancNFe><infCanc><dhRecbto>2026-03-11T09:00:00-03:00</dhRecbto>"
      "<nProt>222</nProt></infCanc></retCancNFe></retConsSitNFe>";
  TProcDFe proc("4.00", kNs, "nfeProc", "NFe");
  proc.PathDFe = TempFile("sit-nfe.xml", Doc());
  proc.PathRetConsSitDFe = TempFile("sit-ret.xml", answer);
  std::string xml = proc.GerarXML();
  EXPECT_NE(xml.find("<infProt Id=\"ID222\">"), std::string::npos);
  EXPECT_NE(xml.find("<dhRecbto>2026-03-11T09:00:00-03:00</dhRecbto><nProt>222</nProt>"), std::string::npos);
  EXPECT_NE(xml.find("<cMsg></cMsg>"), std::string::npos);

  TProcDFe missing("4.00", kNs, "nfeProc", "NFe");
  missing.PathDFe = TempFile("sit2-nfe.xml", Doc());
  missing.PathRetConsSitDFe = "/nonexistent/ret.xml";
  // The message is part of what is checked, so the exception is caught by hand; ADD_FAILURE
  // reports a call that returns normally.
  try {
    missing.GerarXML();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Arquivo não encontrado");
  }
  TProcDFe noKey("4.00", kNs, "nfeProc", "NFe");
  // infNFe has no Id here, so there is no key to build a protocol for, and the call raises before
  // giving any text.
  noKey.PathDFe = TempFile("nokey-nfe.xml", "<NFe><infNFe/></NFe>");
  try {
    noKey.GerarXML();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Numero da chave da DFe:Nenhum valor informado");
  }
}

// A file the system cannot look at (here a name too long for it) is a file
// not found, for the document and for each answer alike.
TEST(NFeProc, APathThatCannotBeExaminedIsAFileNotFound) {
  // A directory name of 300 characters exceeds the usual limit of 255, so the system call itself
  // fails instead of answering that the file is absent.
  const std::string unreadable = "/tmp/" + std::string(300, 'a') + "/nfe.xml";
  const std::string doc = TempFile("unreadable-nfe.xml", Doc());
  const std::string answer = TempFile("unreadable-ret.xml", "<retConsSitNFe><cStat>100</cStat></retConsSitNFe>");
  // The second row adds a readable answer to show that it does not hide the failure of the
  // document's own path.
  struct Case {
    const char* name;
    std::string document, receipt, status;
  } cases[] = {
      {"document", unreadable, "", ""},
      {"document, with an answer", unreadable, answer, ""},
      {"receipt answer", doc, unreadable, ""},
      {"status answer", doc, "", unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProcDFe proc("4.00", kNs, "nfeProc", "NFe");
    proc.PathDFe = c.document;
    proc.PathRetConsReciDFe = c.receipt;
    proc.PathRetConsSitDFe = c.status;
    // The first handler expects the module's own error. A std::filesystem error let through
    // unconverted would land in the second one and fail the test with its text.
    try {
      proc.GerarXML();
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Arquivo não encontrado");
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

}  // namespace
}  // namespace quinvo::nfe
