/*
 * Checks the state that responses and notes hold when created, after being filled and after Clear,
 * and the links a note builds from a URL template. Clear is not the same as a new object: some
 * fields survive it and others take a value that differs from the one at creation, so the tests
 * set fields first and then look at both groups. The link tests fill a note and a parameter
 * object, call LinkNFSe and compare the whole text, including placeholders that must stay as they
 * are.
 */
#include "nfse/model/nfse_responses.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "dfe/text/fiscal_text.h"
#include "nfse/model/nfse_classes.h"
#include "platform/base/session_date.h"

namespace quinvo::nfse {
namespace {

TEST(NFSeResponses, ClearEmptiesTheExchangeAndKeepsWhatItDoesNotOwn) {
  TNFSeEmiteResponse r;
  EXPECT_EQ(r.ModoEnvio, meAutomatico);
  // XmlRetorno() gives access to ArquivoRetorno itself, so writing through one shows in the other.
  r.XmlRetorno() = "<a/>";
  EXPECT_EQ(r.ArquivoRetorno, "<a/>");
  r.AdicionarErro("X999", "falha");
  r.Resumos().New().NumeroNota = "1";
  r.CodigoVerificacao = "ABC";
  // The emission response has its own CodigoVerificacao that hides the one in the base class, so
  // the base field needs the qualified name. The two hold separate values, and Clear empties the
  // derived one alone.
  r.TNFSeWebserviceResponse::CodigoVerificacao = "BASE";
  r.Status = 7;
  r.PathNome = "p";
  r.Sucesso = true;
  r.Clear();
  EXPECT_TRUE(r.XmlRetorno().empty());
  EXPECT_EQ(r.Erros().Count(), 0);
  EXPECT_EQ(r.Resumos().Count(), 0);
  EXPECT_FALSE(r.Sucesso);
  // Clear does not go back to the creation value, meAutomatico, so a response that is reused must
  // have its mode set again.
  EXPECT_EQ(r.ModoEnvio, meLoteAssincrono);
  EXPECT_TRUE(r.CodigoVerificacao.empty());
  EXPECT_EQ(r.TNFSeWebserviceResponse::CodigoVerificacao, "BASE");
  EXPECT_EQ(r.Status, 7);
  EXPECT_EQ(r.PathNome, "p");
}

TEST(NFSeResponses, AnEntryMadeElsewhereIsAppendedAtTheIndexAddGives) {
  TNFSeEventoCollection l;
  l.New().Codigo = "A";
  auto e = std::make_unique<TNFSeEventoCollectionItem>();
  e->Codigo = "B";
  // The address is noted before the move, to prove that the collection keeps this very object and
  // not a copy.
  const TNFSeEventoCollectionItem* dado = e.get();
  // Indexes count from zero, so the second entry gets 1 and Items(2) is already out of range.
  EXPECT_EQ(l.Add(std::move(e)), 1);
  EXPECT_EQ(&l.Items(1), dado);
  EXPECT_EQ(l.Items(1).Codigo, "B");
  EXPECT_THROW(l.Items(2), std::out_of_range);
}

TEST(NFSeResponses, SessionResponsesClearOnlyTheBaseAndKeepTheHash) {
  TNFSeAbreSessaoResponse a;
  TNFSeFechaSessaoResponse f;
  // Both types are filled through the base class, since the fields touched here are the ones they
  // share.
  for (TNFSeWebserviceResponse* r : {static_cast<TNFSeWebserviceResponse*>(&a), static_cast<TNFSeWebserviceResponse*>(&f)}) {
    r->AdicionarErro("E1", "falha");
    r->Protocolo = "123";
    r->Sucesso = true;
  }
  a.HashIdent = "H1";
  f.HashIdent = "H2";
  a.Clear();
  f.Clear();
  EXPECT_EQ(a.HashIdent, "H1");
  EXPECT_EQ(f.HashIdent, "H2");
  for (const TNFSeWebserviceResponse* r : {static_cast<TNFSeWebserviceResponse*>(&a), static_cast<TNFSeWebserviceResponse*>(&f)}) {
    EXPECT_EQ(r->Erros().Count(), 0);
    EXPECT_TRUE(r->Protocolo.empty());
    EXPECT_FALSE(r->Sucesso);
  }
}

TEST(NFSeResponses, DefaultsAtCreationAndAfterClear) {
  TNFSeConsultarDFeResponse d;
  EXPECT_EQ(d.NSU, 0);
  d.Clear();
  // -1 differs from the 0 of a new object, so code that tests for an unset NSU has to allow for
  // both.
  EXPECT_EQ(d.NSU, -1);

  TNFSeConsultaNFSeporRpsResponse r;
  // Null until the first Clear, which creates the object; a caller that skips Clear must not
  // dereference it.
  EXPECT_EQ(r.InfConsultaNFSe(), nullptr);
  r.Clear();
  ASSERT_NE(r.InfConsultaNFSe(), nullptr);

  // A cancellation counts only with both a reason and a date. The steps try a reason alone, then a
  // date with a reason made of blanks, then the two together.
  TNFSeCancelamento c;
  c.Motivo = "erro";
  EXPECT_FALSE(c.Cancelada());
  c.Motivo = "  ";
  c.DataHora = dfe::EncodeDateTime(2026, 1, 2);
  EXPECT_FALSE(c.Cancelada());
  c.Motivo = "erro";
  EXPECT_TRUE(c.Cancelada());

  TNFSeEventoCollection l;
  l.New();
  EXPECT_THROW(l.Items(-1), std::out_of_range);
  EXPECT_THROW(l.Items(1), std::out_of_range);
}

TEST(NFSeModel, LinkFillsThePlaceholders) {
  TNFSe n;
  n.Numero = "123";
  n.CodigoVerificacao = "AB-12";
  TLinkNFSeParam p;
  // Each placeholder treats its value differently: the plain code keeps its hyphen, the
  // alphanumeric one turns "AB-12" into "AB12", the CNPJ gets its punctuation and the town is
  // reduced to lower-case letters.
  p.ProLinkURL = "https://x/?n=%NumeroNFSe%&v=%CodVerif%&s=%CodVerifSoAlfanum%&c=%CnpjComMascara%&m=%xMunicipio%";
  p.HomLinkURL = "https://h/?n=%NumeroNFSe%";
  p.CNPJ = "11222333000181";
  // Only ASCII letters and digits stay: the accented letter goes with the blank.
  p.xMunicipio = "São Paulo";
  EXPECT_EQ(n.LinkNFSe(p), "https://x/?n=123&v=AB-12&s=AB12&c=11.222.333/0001-81&m=sopaulo");
  // The caller's parameters come back completed from the note.
  EXPECT_EQ(p.NumNFSe, "123");
  EXPECT_EQ(p.CodVerificacao, "AB-12");
  // Ambiente 1 selects HomLinkURL; the call above, with the value left as created, used
  // ProLinkURL.
  p.Ambiente = 1;
  EXPECT_EQ(n.LinkNFSe(p), "https://h/?n=123");
  EXPECT_EQ(n.LinkNFSe(nullptr), "");
}

TEST(NFSeModel, LinkMasksAndFillsFromTheNote) {
  TNFSe n;
  n.Servico.Valores.ValorLiquidoNfse = 1500.5;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678909";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "998";
  n.infNFSe.ID = "NFS35";
  // The mask follows the length: 11 digits are written as a CPF, and "1234", which fits neither
  // document, is left alone. Names are case-sensitive, so %cnpj% stays in the text. The amount
  // 1500.5 is written "1500,5", with no thousands mark and no added zero.
  const struct {
    const char* modelo;
    const char* cnpj;  // empty: the provider's document
    const char* esperado;
  } casos[] = {
      {"%CnpjComMascara%", "", "123.456.789-09"},
      {"%CnpjComMascara%", "1234", "1234"},
      {"%Cnpj%|%cnpj%", "11.222.333/0001-81", "11.222.333/0001-81|%cnpj%"},
      {"%ValorServico%;%InscMunic%;%ID%", "", "1500,5;998;NFS35"},
      {"sem marcadores", "", "sem marcadores"},
  };
  for (const auto& c : casos) {
    TLinkNFSeParam p;
    p.ProLinkURL = c.modelo;
    p.CNPJ = c.cnpj;
    EXPECT_EQ(n.LinkNFSe(p), c.esperado) << c.modelo;
  }
}

TEST(NFSeModel, LinkWritesTheIssueDateInTheFirstMask) {
  TNFSe n;
  // The 14:30 is there to show that the time is dropped: the masks with hours print midnight.
  n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 14, 30);
  // The first mask found is the one that counts. Its repeats are replaced too, but a different
  // mask later in the link stays as written, as does one without its closing "%". An empty mask
  // gives day, month and year with slashes.
  const struct {
    const char* modelo;
    const char* esperado;
  } casos[] = {
      {"d=%DataEmissao:YYYYMMDD%", "d=20240305"},
      {"d=%DataEmissao:%", "d=05/03/2024"},
      {"a=%DataEmissao:yyyy%&b=%DataEmissao:yyyy%&c=%DataEmissao:mm%", "a=2024&b=2024&c=%DataEmissao:mm%"},
      {"d=%DataEmissao:yyyy", "d=%DataEmissao:yyyy"},
      // One-letter day and month, two-letter year, names, quoted text kept
      // as written, the time of day dropped.
      {"d=%DataEmissao:d/m/yy%", "d=5/3/24"},
      {"d=%DataEmissao:dd-MMM-yyyy \"Emitida T\"hh:nn%", "d=05-mar-2024 Emitida T00:00"},
      {"d=%DataEmissao:dddd, d 'de' mmmm%", "d=terça-feira, 5 de março"},
      // The long date, the short time and the morning/afternoon marks (a
      // 12-hour clock: midnight is 12).
      {"d=%DataEmissao:dddddd%", "d=terça-feira, 5 de março de 2024"},
      {"d=%DataEmissao:t%", "d=00:00"},
      {"d=%DataEmissao:h am/pm%", "d=12 am"},
      {"d=%DataEmissao:hh A/P%", "d=12 A"},
      // The era's year and name of the Gregorian calendar: the year as it
      // is, no name.
      {"d=%DataEmissao:e/ee%", "d=2024/2024"},
      {"d=%DataEmissao:gg yyyy%", "d= 2024"},
  };
  for (const auto& c : casos) {
    TLinkNFSeParam p;
    p.ProLinkURL = c.modelo;
    EXPECT_EQ(n.LinkNFSe(p), c.esperado) << c.modelo;
  }
  // The short date ("c", the time of day being dropped, and "ddddd") in the
  // session's own format with "/" between its parts, never the letters.
  std::string curta = convert::FormatSessionShortDate(Date{2024, 3, 5});
  const std::string sep = convert::SessionDateSeparator();
  // The link has "/" whatever the session uses, so a session date written 05.03.2024 is expected
  // as 05/03/2024.
  if (sep != "/") curta = dfe::texto::Substituir(curta, sep, "/");
  for (const char* modelo : {"d=%DataEmissao:c%", "d=%DataEmissao:ddddd%"}) {
    TLinkNFSeParam p;
    p.ProLinkURL = modelo;
    EXPECT_EQ(n.LinkNFSe(p), "d=" + curta) << modelo;
  }
  // "ampm" writes the session's own morning text (the time of day dropped).
  TLinkNFSeParam p;
  // Midnight on the 12-hour clock is 12 in the morning, hence the fixed "12 " before text that
  // depends on the session.
  p.ProLinkURL = "d=%DataEmissao:hh ampm%";
  EXPECT_EQ(n.LinkNFSe(p), "d=12 " + convert::SessionMorningText());
}

TEST(NFSeModel, NewNoteStartsAtTheLayoutDefaults) {
  TNFSe n;
  EXPECT_EQ(NaturezaOperacaoToStr(n.NaturezaOperacao), "1");
  EXPECT_EQ(n.OptanteSimplesNacional, snNao);
  EXPECT_EQ(n.EmpreitadaGlobal, EgOutros);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(n.Servico.Valores.tpRetPisCofins, trpcNaoRetido);
  EXPECT_EQ(n.Tomador.TomadorExterior, snNao);
  EXPECT_EQ(n.Servico.LocalPrestacao, lpMunicipio);
  EXPECT_EQ(n.Producao, snSim);
  for (TnfseSimNao f : {n.infAdicAT, n.Transacao, n.Tomador.AtualizaTomador}) EXPECT_EQ(f, snSim);
  EXPECT_EQ(n.Tomador.aoConsumidor, snNao);
  // Counts are not negative, so a sum of zero means that each of the seven lists is empty.
  EXPECT_EQ(n.Servico.ItemServico.Count() + n.Servico.Deducao.Count() + n.Quartos.Count() + n.Despesa.Count() +
                n.email.Count() + n.Genericos.Count() + n.CondicaoPagamento.Parcelas.Count(),
            0);
  // New() returns the entry already placed in the list, with its own defaults set.
  const auto& item = n.Servico.ItemServico.New();
  EXPECT_EQ(item.Unidade, "UN");
  EXPECT_EQ(item.TipoUnidade, tuHora);
  EXPECT_EQ(item.Tributavel, snSim);
  EXPECT_EQ(item.TribMunPrestador, snSim);
}

TEST(NFSeModel, ClearResetsTheNoteButKeepsTheParties) {
  TNFSe n;
  n.Numero = "77";
  n.CodigoVerificacao = "XYZ";
  n.NomeArq = "a.xml";
  n.NaturezaOperacao = no3;
  n.OptanteSN = osnOptanteMEI;
  n.verAplic = "app 1";
  n.RpsSubstituido.Numero = "5";
  n.NfseCancelamento.DataHora = dfe::EncodeDateTime(2024, 1, 2);
  n.Tomador.RazaoSocial = "Cliente";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Servico.Valores.ValorServicos = 250;
  n.Servico.Discriminacao = "texto";
  n.Servico.ItemServico.New().Descricao = "item";
  n.Genericos.New();
  n.CondicaoPagamento.Parcelas.New();
  n.Clear();
  EXPECT_EQ(n.Numero, "");
  EXPECT_EQ(n.CodigoVerificacao, "");
  EXPECT_EQ(n.NomeArq, "");
  EXPECT_EQ(n.NaturezaOperacao, no1);
  EXPECT_EQ(n.OptanteSN, osnNaoOptante);
  EXPECT_EQ(n.verAplic, "");
  EXPECT_EQ(n.RpsSubstituido.Numero, "");
  EXPECT_EQ(n.NfseCancelamento.DataHora, TDateTime{});
  // Servico is cleared only in part: its item list is emptied, while its amounts and description,
  // checked below, stay. A note reused for another service must have those overwritten.
  EXPECT_EQ(n.Servico.ItemServico.Count(), 0);
  EXPECT_EQ(n.Genericos.Count(), 0);
  EXPECT_EQ(n.CondicaoPagamento.Parcelas.Count(), 0);
  EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 250);
  EXPECT_EQ(n.Servico.Discriminacao, "texto");
}

}  // namespace
}  // namespace quinvo::nfse
