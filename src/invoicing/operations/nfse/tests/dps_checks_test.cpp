// The national DPS checks: code formats, the identity of two DPS and the
// check that an authorised NFS-e is the one issued for a DPS.
#include "nfse/component/fisc_nfsex.h"

#include <gtest/gtest.h>

#include "invoicing/operations/nfse/dps_checks.h"
#include "invoicing/operations/nfse/tests/dps_samples.h"

namespace quinvo::invoicing::operations {
namespace {

using namespace testing;

// Returns the text of the exception that f raises, or empty text when it raises none. A refusal
// that fails to happen therefore shows up as an empty string where a message was expected.
std::string Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// The count is exact, not a minimum: "01.01.1" has five digits where six are needed, and "0101"
// has four where three are needed. The message quotes the code as typed, with its dots, so the
// user can recognise it.
TEST(CodigosNacionais, DigitsCountedAfterDroppingPunctuation) {
  EXPECT_EQ(ValidarCodigoServicoNacional("01.01.01"), "010101");
  EXPECT_EQ(ValidarCodigoTributacaoMunicipal("0.1.0"), "010");
  const std::string m = Mensagem([] { ValidarCodigoServicoNacional("01.01.1"); });
  EXPECT_NE(m.find("Informe o código com 6 dígitos"), std::string::npos);
  EXPECT_NE(m.find("Código informado: 01.01.1"), std::string::npos) << m;
  EXPECT_NE(Mensagem([] { ValidarCodigoTributacaoMunicipal("0101"); }).find("Código informado: 0101"),
            std::string::npos);
}

// Blanks around the name are dropped before it is looked up. A name of nothing but blanks has its
// own message, apart from that of an unknown name, which is quoted back.
TEST(CodigosNacionais, MunicipalProviderByItsFullNameInAnyCase) {
  nfse::TFiscNFSeX comp;
  DefinirProvedorMunicipal(comp, " proissnet ");
  EXPECT_EQ(comp.Configuracoes().Geral().Provedor, nfse::proISSNet);
  EXPECT_EQ(Mensagem([&] { DefinirProvedorMunicipal(comp, "  "); }), "Provedor municipal não informado.");
  EXPECT_EQ(Mensagem([&] { DefinirProvedorMunicipal(comp, "proNaoExiste"); }),
            "Provedor municipal inválido para o FiscNFSeX: proNaoExiste");
}

// The doctype is refused in any mix of cases and also after an XML declaration. A doctype can
// declare entities that pull in other files, so the text is turned down as a whole with the same
// message as blank text.
TEST(XMLNFSe, RefusesEmptyTextAndAnyDoctype) {
  for (const std::string& x : {std::string("   "), std::string("<!doctype DPS [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><DPS/>"),
                              std::string("<?xml version=\"1.0\"?><!DocType x><x/>")})
    EXPECT_EQ(Mensagem([&] { CarregarXMLNFSe(x); }), "XML da NFS-e inválido.") << x;
  // The two roots differ only in the namespace. Without it the text is no national DPS at all;
  // with it the reading goes one step further and stops at the missing infDPS.
  EXPECT_EQ(Mensagem([] { InfDPSNacional(CarregarXMLNFSe("<DPS/>")); }),
            "O arquivo registrado não contém uma DPS nacional.");
  EXPECT_EQ(Mensagem([] { InfDPSNacional(CarregarXMLNFSe("<DPS xmlns=\"" + kNs + "\"/>")); }),
            "Elemento ausente no XML da NFS-e: infDPS");
}

// The tolerance covers the time within one day: 10:00:00 and 18:45:10 on 10 March match, and so
// does the bare date. The 11th does not match the 10th, and "2026-3-10", without its zero, gets no
// tolerance.
TEST(MesmaDPS, EmissionTimeToleratedOnlyWhenAsked) {
  struct Caso {
    std::string a, b;
    bool com_tolerancia, sem_tolerancia;
  } casos[] = {
      {"2026-03-10T10:00:00-03:00", "2026-03-10T18:45:10-03:00", true, false},
      {"2026-03-10", "2026-03-10T18:45:10-03:00", true, false},
      {"2026-3-10", "2026-3-10T10:00:00-03:00", false, false},
      {"2026-03-10T10:00:00-03:00", "2026-03-11T10:00:00-03:00", false, false},
      {"2026-03-10T10:00:00-03:00", "2026-03-10T10:00:00-03:00", true, true},
  };
  // Both texts come from the same defaults and differ in dhEmi alone, so nothing else can decide
  // the result.
  for (const auto& c : casos) {
    OpcoesDPS x, y;
    x.dhEmi = c.a;
    y.dhEmi = c.b;
    EXPECT_EQ(MesmaDPS(Dps(x), Dps(y), true), c.com_tolerancia) << c.a << " / " << c.b;
    EXPECT_EQ(MesmaDPS(Dps(x), Dps(y), false), c.sem_tolerancia) << c.a << " / " << c.b;
  }
}

TEST(MesmaDPS, LayoutOfTheTextDoesNotCountTheContentDoes) {
  const std::string base = Dps();
  // Another prefix, blanks between elements, a comment and extra declarations.
  std::string outra = base;
  // Opening and closing tags are renamed as a pair, or the text would no longer be well formed.
  for (auto [de, para] : {std::pair<std::string, std::string>{"<DPS xmlns=\"" + kNs + "\"",
                                                              "<n:DPS xmlns:n=\"" + kNs + "\" xmlns:x=\"urn:x\""},
                          {"</DPS>", "</n:DPS>"}}) {
    outra.replace(outra.find(de), de.size(), para);
  }
  // Prefixed root, children still in the default namespace: give them theirs.
  outra.replace(outra.find("<infDPS"), 7, "<infDPS xmlns=\"" + kNs + "\"");
  outra.replace(outra.find("<tpAmb>"), 7, "\n  <!-- x --><tpAmb>");
  EXPECT_TRUE(MesmaDPS(base, outra, false));

  OpcoesDPS extra;
  extra.atributos_inf = " versao=\"1\"";
  // Compared in both directions, because a comparison that walks the attributes of one side only
  // would miss an extra one on the other.
  EXPECT_FALSE(MesmaDPS(base, Dps(extra), false));
  EXPECT_FALSE(MesmaDPS(Dps(extra), base, false));
  OpcoesDPS tomador;
  tomador.tomador = "Outro";
  EXPECT_FALSE(MesmaDPS(base, Dps(tomador), true));
  // Empty text is simply a different DPS: the answer is false, not an exception.
  EXPECT_FALSE(MesmaDPS(base, "", true));
}

// On success the result takes the key from the note's Id, the two numbers, and the XML exactly as
// received.
TEST(ConferirNFSeAutorizada, TheAuthorisedNoteOfTheDps) {
  const std::string dps = Dps();
  TNFSeNacionalConfirmada r;
  ASSERT_TRUE(ConferirNFSeAutorizada(dps, NFSe(dps), r));
  EXPECT_EQ(r.Chave, ChaveNFSe());
  EXPECT_EQ(r.NumeroNFSe, "123");
  EXPECT_EQ(r.NumeroDPS, 57);
  EXPECT_EQ(r.XML, NFSe(dps));
}

// Each row breaks one condition of an otherwise good pair. The key must stay empty after a
// refusal, so a caller cannot pick up the data of a note that is not its own.
TEST(ConferirNFSeAutorizada, WhatMakesTheNoteAnother) {
  const std::string dps = Dps();
  OpcoesDPS outra_hora;
  // One hour apart on the same day is enough to refuse, so the DPS inside the note is compared
  // without the tolerance that MesmaDPS can give.
  outra_hora.dhEmi = "2026-03-10T11:00:00-03:00";
  OpcoesNFSe cancelada;
  cancelada.cStat = "101";
  OpcoesNFSe zero_a_esquerda;
  // Padded to 13 digits, "0123" and "123" give the same key, so the spelling of nNFSe is the sole
  // difference in this row.
  zero_a_esquerda.numero = "0123";
  OpcoesDPS producao;
  producao.tpAmb = "1";
  std::string numero_trocado = NFSe(dps);
  // The Id of the inner DPS still ends in 57, so its number and its Id now disagree.
  numero_trocado.replace(numero_trocado.find("<nDPS>57<"), 9, "<nDPS>58<");
  struct Caso {
    const char* nome;
    std::string dps, nfse;
  } casos[] = {
      {"cStat 101", dps, NFSe(dps, cancelada)},
      {"the DPS inside at another time", dps, NFSe(Dps(outra_hora))},
      {"another environment inside", dps, NFSe(Dps(producao))},
      {"nNFSe with a leading zero", dps, NFSe(dps, zero_a_esquerda)},
      {"nDPS inside differs", dps, numero_trocado},
      {"not an NFSe root", dps, dps},
      {"badly formed", dps, "<NFSe xmlns=\"" + kNs + "\"><infNFSe>"},
  };
  for (const auto& c : casos) {
    TNFSeNacionalConfirmada r;
    EXPECT_FALSE(ConferirNFSeAutorizada(c.dps, c.nfse, r)) << c.nome;
    EXPECT_TRUE(r.Chave.empty()) << c.nome;
  }
}

TEST(ConferirNFSeAutorizada, LetteredIdsOnlyInHomologationOfLayout101) {
  OpcoesDPS o;
  o.versao = "1.01";
  // The DPS document is the inscription type 2 followed by the 14 characters that the note
  // carries, so both must be changed together.
  o.doc = "212ABC34501DE35";
  OpcoesNFSe n;
  n.doc = "12ABC34501DE35";
  TNFSeNacionalConfirmada r;
  const std::string dps = Dps(o);
  EXPECT_TRUE(ConferirNFSeAutorizada(dps, NFSe(dps, n), r));
  // Nothing but the environment changes, from 2 to 1, and the same lettered document is refused.
  o.tpAmb = "1";
  const std::string producao = Dps(o);
  EXPECT_FALSE(ConferirNFSeAutorizada(producao, NFSe(producao, n), r));
}

TEST(ConferirNFSeAutorizada, NumbersBeyondWhatASaleStoresRaise) {
  const std::string dps = Dps();
  OpcoesNFSe grande;
  // One more than the largest signed 32-bit number. The note does match its DPS, so this raises an
  // exception and does not return false, which would mean another note. 2147483647 itself still
  // passes.
  grande.numero = "2147483648";
  TNFSeNacionalConfirmada r;
  EXPECT_THROW(ConferirNFSeAutorizada(dps, NFSe(dps, grande), r), ENumeracaoNFSe);
  grande.numero = "2147483647";
  EXPECT_TRUE(ConferirNFSeAutorizada(dps, NFSe(dps, grande), r));
}

// The first DPS and the retry differ in the taker's name, and the note answers the retry. It is
// accepted when the record holds the retry, and refused when that text is empty and only the first
// DPS is left to compare.
TEST(ConferirNFSeAutorizada, PendingRecordTriesTheRetryToo) {
  OpcoesDPS retry;
  retry.tomador = "Corrigido";
  const std::string primeira = Dps(), segunda = Dps(retry);
  TNFSeNacionalConfirmada r;
  EXPECT_TRUE(ConferirNFSePendencia(primeira, segunda, NFSe(segunda), r));
  EXPECT_FALSE(ConferirNFSePendencia(primeira, "", NFSe(segunda), r));
}

}  // namespace
}  // namespace quinvo::invoicing::operations
