/*
 * Exercises the component against a fake provider that makes no network calls: it logs the name of
 * each service run and lets a test plant answers through static hooks. A typical test picks a
 * municipality to get the provider, sets hooks, calls the component, then checks the call log and
 * the response objects. The hooks and the log are static and so shared by all tests, which is why
 * the fixture resets them first. Waits are recorded instead of slept, and files go to the
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <string>
#include <vector>

#include "nfse/testing/fake_provider.h"

namespace quinvo::nfse {
namespace {

using testing::kServicosTeste;
using testing::TProvedorFalso;

// A fresh component is built for each test, without a provider until ComProvedor runs.
class NFSeComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hooks are static and would otherwise carry over from the test that ran before.
    TProvedorFalso::Reiniciar();
    // Must precede ComProvedor: the municipality is looked up in this table.
    c.Configuracoes().WebServices().Params.SetText(kServicosTeste);
    c.Aguardar = [this](unsigned ms) { esperas.push_back(ms); };
  }
  // Setting the code is enough to select a provider; in the test table this municipality belongs
  // to proGinfes.
  void ComProvedor() { c.Configuracoes().Geral().SetCodigoMunicipio(3550308); }
  // The component around a provider that records its calls.
  testing::TComponenteDeTeste c{&TProvedorFalso::Criar};
  // Milliseconds asked for, in order, so a test can check pauses without spending them.
  std::vector<unsigned> esperas;
};

// ComProvedor is left out on purpose, so FProvider stays empty.
TEST_F(NFSeComponent, WithoutAProviderEveryOperationRaises) {
  EXPECT_EQ(c.GetNomeModeloDFe(), "NFSe");
  // Written out because the message matters here; EXPECT_THROW checks the type alone.
  try {
    c.Emitir("1");
    FAIL() << "no exception";
  } catch (const EFiscNFSeException& e) {
    EXPECT_STREQ(e.what(), "Nenhum provedor selecionado");
  }
  EXPECT_THROW(c.ConsultarNFSePorChave("1"), EFiscNFSeException);
  EXPECT_THROW(c.ConsultarEvento("1"), EFiscNFSeException);
  TInfCancelamento i;
  EXPECT_THROW(c.CancelarNFSe(i), EFiscNFSeException);
  // Reading a note needs the provider too, since it does the parsing.
  EXPECT_THROW(c.NotasFiscais().LoadFromString("<a/>"), EFiscNFSeException);
  // A caller of the DF-e layer catches the family's set-up faults as its own.
  EXPECT_THROW(c.ConsultarEvento("1"), dfe::EFiscDFeException);
}

TEST_F(NFSeComponent, AsynchronousIssuePollsTheSituationWithInjectedWaits) {
  ComProvedor();
  // These switches tell the component that the provider supports the situation query and the batch
  // query.
  TProvedorFalso::consultaSitLote = true;
  TProvedorFalso::consultaLote = true;
  TProvedorFalso::aoEmitir = [](IFiscNFSeX& o) { o.WebService().Emite.Protocolo = "P1"; };
  // Situation "1" counts as still waiting, so polling goes on until the tries are used up.
  TProvedorFalso::aoConsultarSituacao = [](IFiscNFSeX& o) { o.WebService().ConsultaSituacao.Situacao = "1"; };
  auto& ws = c.Configuracoes().WebServices();
  ws.SetTentativas(3);
  // Below the one-second minimum on purpose: the expected pauses are 1000, not 500.
  ws.SetIntervaloTentativas(500);
  ws.AguardarConsultaRet = 200;

  c.Emitir("10", meLoteAssincrono, false);
  // Three tries give three situation queries. The batch query still follows when none of them
  // reported an end.
  EXPECT_EQ(TProvedorFalso::chamadas,
            (std::vector<std::string>{"Emite", "ConsultaSituacao", "ConsultaSituacao", "ConsultaSituacao",
                                      "ConsultaLoteRps"}));
  // The first wait once, then at least a second between polls.
  EXPECT_EQ(esperas, (std::vector<unsigned>{200, 1000, 1000}));
  // The protocol came from the issue's response and must be handed on, or the batch query would
  // have nothing to ask for.
  EXPECT_EQ(c.WebService().ConsultaLoteRps.Protocolo, "P1");
  EXPECT_TRUE(c.WebService().ConsultaLoteRps.NumeroLote.empty());

  // A processed batch stops the polling.
  TProvedorFalso::chamadas.clear();
  // Situation "4" ends the loop at the first poll, although three tries are allowed.
  TProvedorFalso::aoConsultarSituacao = [](IFiscNFSeX& o) { o.WebService().ConsultaSituacao.Situacao = "4"; };
  c.Emitir("11", meLoteAssincrono, false);
  EXPECT_EQ(TProvedorFalso::chamadas,
            (std::vector<std::string>{"Emite", "ConsultaSituacao", "ConsultaLoteRps"}));
}

TEST_F(NFSeComponent, SynchronousIssueOrErrorsMakeNoFollowUp) {
  ComProvedor();
  // The batch query is available and a protocol is returned, so the mode alone explains why no
  // follow-up happens.
  TProvedorFalso::consultaLote = true;
  TProvedorFalso::aoEmitir = [](IFiscNFSeX& o) { o.WebService().Emite.Protocolo = "P1"; };
  c.Emitir("1", meLoteSincrono, true);
  EXPECT_EQ(TProvedorFalso::chamadas, (std::vector<std::string>{"Emite"}));

  TProvedorFalso::chamadas.clear();
  // Now the mode would allow a follow-up, and the added error is what prevents it, even with a
  // protocol present.
  TProvedorFalso::aoEmitir = [](IFiscNFSeX& o) {
    o.WebService().Emite.Protocolo = "P1";
    o.WebService().Emite.AdicionarErro("E1", "recusada");
  };
  c.Emitir("1", meLoteAssincrono, true);
  EXPECT_EQ(TProvedorFalso::chamadas, (std::vector<std::string>{"Emite"}));
  // An issue with errors must not leave the component showing a busy status.
  EXPECT_EQ(c.Status(), stNFSeIdle);
}

// A printer that records what each print was handed.
class DANFSeGravador : public IFiscNFSeXDANFSe {
 public:
  // Provider and environment are copied at the moment of printing, so a value set too late would
  // show up as the old one.
  struct Impressao {
    const TNFSe* nota;
    TnfseProvedor provedor;
    TnfseSimNao producao;
  };
  std::vector<Impressao> impressoes;
  // The starting values differ from those the test expects, so a component that never set them
  // would fail.
  TnfseProvedor provedor = proNenhum;
  TnfseSimNao producao = snSim;
  void ImprimirDANFSe(const TNFSe* n) override { impressoes.push_back({n, provedor, producao}); }
  // The PDF calls are left empty: a print sent to them by mistake would be missing from the
  // record.
  void ImprimirDANFSePDF(const TNFSe*) override {}
  void ImprimirDANFSePDF(std::string&, const TNFSe*) override {}
  void DefinirProvedor(TnfseProvedor p) override { provedor = p; }
  void DefinirProducao(TnfseSimNao p) override { producao = p; }
  std::string ArquivoPDF() const override { return {}; }
};

TEST_F(NFSeComponent, AnIssuePrintsEachConfirmedNoteWithTheSettingsProviderAndEnvironment) {
  ComProvedor();
  c.Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
  DANFSeGravador danfse;
  c.SetDANFSE(&danfse);
  c.NotasFiscais().New();
  c.NotasFiscais().New();
  // Two notes are in the list and just the second is confirmed, which is why one print is
  // expected.
  TProvedorFalso::aoEmitir = [](IFiscNFSeX& o) { o.NotasFiscais().Items(1).Confirmada = true; };

  c.Emitir("1", meLoteSincrono, true);
  ASSERT_EQ(danfse.impressoes.size(), 1u);
  // Compares addresses: the print must get the list's own note, not a copy.
  EXPECT_EQ(danfse.impressoes[0].nota, &c.NotasFiscais().Items(1).NFSe());
  // The print carries this issue's provider and its test-environment mark,
  // not what it held before.
  EXPECT_EQ(danfse.impressoes[0].provedor, proGinfes);
  EXPECT_EQ(danfse.impressoes[0].producao, snNao);
  EXPECT_EQ(c.Status(), stNFSeIdle);

  // Without the request to print nothing is printed.
  danfse.impressoes.clear();
  // The hook still confirms the second note, so the missing print is due to the last argument
  // alone.
  c.Emitir("2", meLoteSincrono, false);
  EXPECT_TRUE(danfse.impressoes.empty());
  // The printer is a local and dies before the fixture's component, whose raw link would otherwise
  // dangle.
  c.SetDANFSE(nullptr);
}

TEST_F(NFSeComponent, RequestsAreCopiedIntoTheResponses) {
  ComProvedor();
  c.ConsultarEvento("K");
  EXPECT_EQ(c.WebService().ConsultarEvento.tpEvento, teNenhum);
  EXPECT_EQ(c.WebService().ConsultarEvento.nSeqEvento, 0);
  c.ConsultarEvento("K", teCancelamento, 0);
  // Sequence 0 given by the caller becomes 1, unlike in the overload without a sequence above.
  EXPECT_EQ(c.WebService().ConsultarEvento.nSeqEvento, 1);

  c.ConsultarDFe(std::string("CHAVE"));
  EXPECT_EQ(c.WebService().ConsultarDFe.NSU, -1);
  EXPECT_EQ(c.WebService().ConsultarDFe.ChaveNFSe, "CHAVE");
  // A CNPJ of "123" raises instead of leaving an error in the response.
  EXPECT_THROW(c.ConsultarDFe("123", 5), EFiscNFSeException);

  c.ConsultarParametros(pmAliquota, "01.01");
  // No municipality was passed, so the one from the settings is used.
  EXPECT_EQ(c.WebService().ConsultarParam.CodigoMunicipio, 3550308);

  TInfCancelamento i;
  // The number is not given, so it is cut from the key: after the first 23 digits come the
  // thirteen "0000000000123".
  i.ChaveNFSe = "35503081211222333000181000000000012326030000001235";
  i.MotCancelamento = "Erro de\r\ndigitação";
  c.CancelarNFSe(i);
  EXPECT_EQ(i.CodMunicipio, 3550308);  // set in the caller's object
  EXPECT_EQ(c.WebService().CancelaNFSe.InfCancelamento().NumeroNFSe, "0000000000123");
  // The line break "\r\n" turns into a single ";" and the accents are dropped.
  EXPECT_EQ(c.WebService().CancelaNFSe.InfCancelamento().MotCancelamento, "Erro de;digitacao");
  // The query after a cancellation runs by number.
  EXPECT_EQ(TProvedorFalso::chamadas.back(), "ConsultaNFSe");
  EXPECT_EQ(c.WebService().ConsultaNFSe.InfConsultaNFSe().NumeroIniNFSe, "0000000000123");

  // A cancellation the service refuses is followed by the query all the same.
  TProvedorFalso::chamadas.clear();
  TProvedorFalso::aoCancelar = [](IFiscNFSeX& o) {
    o.WebService().CancelaNFSe.AdicionarErro("E79", "NFS-e ja cancelada");
  };
  // A new object without a key, so the number "124" is passed on as given, with no zeros added.
  TInfCancelamento recusado;
  recusado.NumeroNFSe = "124";
  c.CancelarNFSe(recusado);
  EXPECT_EQ(TProvedorFalso::chamadas, (std::vector<std::string>{"CancelaNFSe", "ConsultaNFSe"}));
  // The query must not wipe the refusal: the cancellation's error stays in its own response.
  EXPECT_EQ(c.WebService().CancelaNFSe.Erros().Count(), 1);
  EXPECT_EQ(c.WebService().ConsultaNFSe.InfConsultaNFSe().NumeroIniNFSe, "124");
  // Stops the planted refusal from reaching the calls below.
  TProvedorFalso::aoCancelar = nullptr;

  // The substitution's checks, in their order, with their texts.
  const auto erro = [&](const std::function<void()>& f) {
    try {
      f();
    } catch (const dfe::EFiscDFeException& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  // Each call satisfies the checks before it: first no number, then a number without a code, then
  // both with an empty note list.
  EXPECT_EQ(erro([&] { c.SubstituirNFSe("", "", "1"); }), "ERRO: Numero da NFS-e não informada");
  EXPECT_EQ(erro([&] { c.SubstituirNFSe("1", "1", ""); }), "ERRO: Código de Cancelamento não informado");
  EXPECT_EQ(erro([&] { c.SubstituirNFSe("1", "1", "1"); }), "ERRO: Nenhum RPS adicionado ao Lote");
}

TEST_F(NFSeComponent, ServiceQueriesFillTheQueryOfTheirKind) {
  ComProvedor();
  const dfe::TDateTime ini = MakeDateTime(Date{2024, 3, 1}), fim = MakeDateTime(Date{2024, 3, 31});
  // One row per public method. Fields left empty are checked as well, so a CNPJ put in the wrong
  // party's field fails twice.
  struct Caso {
    const char* nome;
    std::function<void()> chamar;
    TtpConsulta tipo;
    std::string numero, cnpjTomador, cnpjPrestador, cnpjInter, im;
  };
  // Page 2 and tpCompetencia differ from the defaults 1 and tpEmissao, so an argument lost on the
  // way is noticed.
  const std::vector<Caso> casos = {
      {"prestado por número", [&] { c.ConsultarNFSeServicoPrestadoPorNumero("77", 2, ini, fim, tpCompetencia); },
       tcServicoPrestado, "77", "", "", "", ""},
      {"prestado por período", [&] { c.ConsultarNFSeServicoPrestadoPorPeriodo(ini, fim, 2, tpCompetencia); },
       tcServicoPrestado, "", "", "", "", ""},
      {"prestado por tomador",
       [&] { c.ConsultarNFSeServicoPrestadoPorTomador("11222333000181", "123", 2, ini, fim, tpCompetencia); },
       tcServicoPrestado, "", "11222333000181", "", "", "123"},
      {"prestado por intermediário",
       [&] { c.ConsultarNFSeServicoPrestadoPorIntermediario("11222333000181", "123", 2, ini, fim, tpCompetencia); },
       tcServicoPrestado, "", "", "", "11222333000181", "123"},
      {"tomado por número", [&] { c.ConsultarNFSeServicoTomadoPorNumero("77", 2, ini, fim, tpCompetencia); },
       tcServicoTomado, "77", "", "", "", ""},
      {"tomado por período", [&] { c.ConsultarNFSeServicoTomadoPorPeriodo(ini, fim, 2, tpCompetencia); },
       tcServicoTomado, "", "", "", "", ""},
      {"tomado por prestador",
       [&] { c.ConsultarNFSeServicoTomadoPorPrestador("11222333000181", "123", 2, ini, fim, tpCompetencia); },
       tcServicoTomado, "", "", "11222333000181", "", "123"},
      {"tomado por tomador",
       [&] { c.ConsultarNFSeServicoTomadoPorTomador("11222333000181", "123", 2, ini, fim, tpCompetencia); },
       tcServicoTomado, "", "11222333000181", "", "", "123"},
      {"tomado por intermediário",
       [&] { c.ConsultarNFSeServicoTomadoPorIntermediario("11222333000181", "123", 2, ini, fim, tpCompetencia); },
       tcServicoTomado, "", "", "", "11222333000181", "123"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    // A previous query's values never linger in the next one.
    c.WebService().ConsultaNFSe.InfConsultaNFSe().CNPJTomador = "lixo";
    // Cleared per case, so the comparison below sees the calls of this case alone.
    TProvedorFalso::chamadas.clear();
    k.chamar();
    EXPECT_EQ(TProvedorFalso::chamadas, (std::vector<std::string>{"ConsultaNFSe"}));
    const TInfConsultaNFSe& i = c.WebService().ConsultaNFSe.InfConsultaNFSe();
    EXPECT_EQ(i.tpConsulta, k.tipo);
    EXPECT_EQ(i.tpRetorno, trXml);
    EXPECT_EQ(i.Pagina, 2);
    EXPECT_EQ(i.DataInicial, ini);
    EXPECT_EQ(i.DataFinal, fim);
    EXPECT_EQ(i.tpPeriodo, tpCompetencia);
    // A query by number sets both ends of the range to the same value; the other kinds leave both
    // empty.
    EXPECT_EQ(i.NumeroIniNFSe, k.numero);
    EXPECT_EQ(i.NumeroFinNFSe, k.numero);
    EXPECT_EQ(i.CNPJTomador, k.cnpjTomador);
    EXPECT_EQ(i.CNPJPrestador, k.cnpjPrestador);
    EXPECT_EQ(i.CNPJInter, k.cnpjInter);
    // Joined, the three registrations give "123" when one field holds it and the others are empty.
    EXPECT_EQ(i.IMTomador + i.IMPrestador + i.IMInter, k.im);
  }
}

TEST_F(NFSeComponent, MailingShowsItsStatusAndReturnsToIdleWhenItFails) {
  std::vector<TStatusFiscNFSe> vistos;
  // Reads the status inside the event, which shows that it is already set when the handler runs.
  c.OnStatusChange = [&] { vistos.push_back(c.Status()); };
  // No mail component is linked: the sending fails.
  EXPECT_THROW(c.EnviarEmail("cliente@exemplo.com.br", "NFS-e"), dfe::EFiscDFeException);
  // Two changes and no more: the return to idle happens although the exception reaches the caller.
  EXPECT_EQ(vistos, (std::vector<TStatusFiscNFSe>{stNFSeEmail, stNFSeIdle}));
}

TEST_F(NFSeComponent, NumIDAndIntegrity) {
  TNFSe n;
  n.IdentificacaoRps.Numero = "15";
  n.IdentificacaoRps.Serie = "A";
  // Without an NFS-e number or ID the name is the RPS number followed by its series.
  EXPECT_EQ(c.GetNumID(&n), "15A");
  EXPECT_THROW(c.GetNumID(nullptr), EFiscNFSeException);
  n.infNFSe.nNFSe = "9";
  n.infNFSe.ID = "NFS35503081211222333000181000000000012326030000001235";
  // The ID wins over the RPS data once the note is issued, without its three leading letters.
  EXPECT_EQ(c.GetNumID(&n), "35503081211222333000181000000000012326030000001235");

  // The long name: the settings' state code, the issue date, the issuer's
  // letters and digits as given (a CPF is not padded), model 56, the number.
  TNFSe l;
  l.Numero = "123";
  l.DataEmissao = MakeDateTime(Date{2024, 3, 15});
  l.Prestador.IdentificacaoPrestador.CpfCnpj = "123.456.789-09";
  c.Configuracoes().Arquivos().NomeLongoNFSe = true;
  c.Configuracoes().WebServices().SetUF("SP");
  // Adjacent literals join into one string, split here by part: state, year and month, document,
  // model, and the number "123" padded to 15 digits.
  EXPECT_EQ(c.GetNumID(&l), "35" "2403" "12345678909" "56" "000000000000123");
  // Back to the short name, so the checks that follow start from the usual setting.
  c.Configuracoes().Arquivos().NomeLongoNFSe = false;

  // The digest comes from the certificate facade, with the library the NFS-e screens choose.
  c.Configuracoes().Geral().SetSSLLib(dfe::libWinCrypt);
  const std::string a = c.GerarIntegridade("<a>\n  <b>1</b> </a>");
  // Both texts differ in blanks and line breaks alone, and those do not enter the digest.
  EXPECT_EQ(a, c.GerarIntegridade("<a><b>1</b></a>"));
  // SHA-512 gives 64 bytes, two hex digits each.
  EXPECT_EQ(a.size(), 128u);
  EXPECT_EQ(a.find_first_of("ABCDEF"), std::string::npos);
  // The published SHA-512 digest of "abc": blanks and line breaks drop out,
  // the access key follows.
  c.Configuracoes().Geral().Emitente.WSChaveAcesso = "c";
  // "a b" and a line break shrink to "ab"; with the key "c" behind it the digest is that of "abc".
  EXPECT_EQ(c.GerarIntegridade("a b\n"),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
}

TEST_F(NFSeComponent, NotesFindLoadAndSplit) {
  ComProvedor();
  auto& l = c.NotasFiscais();
  // Added out of order, and the NFS-e numbers below follow the same order as these RPS numbers.
  for (const char* r : {"30", "7", "12"}) l.New().NFSe().IdentificacaoRps.Numero = r;
  l.Items(0).NFSe().Numero = "5";
  l.Items(1).NFSe().Numero = "1";
  l.Items(2).NFSe().Numero = "3";
  ASSERT_NE(l.FindByNFSe("3"), nullptr);
  // Leading zeros do not count: "007" finds the note stored as "7".
  ASSERT_NE(l.FindByRps("007"), nullptr);
  EXPECT_EQ(l.FindByRps("007")->NFSe().IdentificacaoRps.Numero, "7");
  EXPECT_EQ(l.FindByRps("8"), nullptr);
  // A note not issued yet goes to a stream (a mail's attachment) as its RPS,
  // declared as an NFS-e is.
  std::string corrente;
  ASSERT_TRUE(l.Items(0).GravarStream(corrente));
  // RPS 30 was added first, yet the first note is now RPS 7: the searches above reorder the list.
  // An index taken before a search may point to another note afterwards.
  EXPECT_EQ(corrente, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps>7</Rps>");

  l.Clear();
  const std::string lote = "<ListaNfse><CompNfse><Numero>1</Numero></CompNfse><CompNfse><Numero>2</Numero>"
                           "</CompNfse>\n<CompNfse><Numero>3</Numero></CompNfse></ListaNfse>";
  // The batch is cut at each CompNfse, and line breaks between the pieces do no harm.
  EXPECT_TRUE(l.LoadFromLoteNfseString(lote));
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(l.Items(2).NFSe().Numero, "3");
  // The batch had no XML declaration; each note cut from it gets one.
  EXPECT_EQ(l.Items(0).XmlNfse().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);

  // A batch written with the common prefixes and indented is cut all the same.
  l.Clear();
  EXPECT_TRUE(l.LoadFromLoteNfseString("<ns2:ListaNfse>\r\n  <ns2:CompNfse>\r\n    <ns2:Numero>7</ns2:Numero>\r\n"
                                       "  </ns2:CompNfse>\r\n  <ns2:CompNfse><ns2:Numero>8</ns2:Numero>"
                                       "</ns2:CompNfse>\r\n</ns2:ListaNfse>"));
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Items(0).NFSe().Numero, "7");
  EXPECT_EQ(l.Items(1).NFSe().Numero, "8");
  // The stored piece has lost both the "ns2:" prefix and the indentation.
  EXPECT_NE(l.Items(0).XmlNfse().find("<CompNfse><Numero>7</Numero></CompNfse>"), std::string::npos);
  l.Clear();
  ASSERT_TRUE(l.LoadFromLoteNfseString(lote));

  // A text the reader refuses is a failure; the note stays.
  TProvedorFalso::leituraOk = false;
  EXPECT_FALSE(l.LoadFromString("<x/>"));
  // Three notes from the batch plus the refused one. A caller who sees false still has to remove
  // that note if it is unwanted.
  EXPECT_EQ(l.Count(), 4);
  TProvedorFalso::leituraOk = true;

  // A text that declares UTF-8 already, and a note answered in JSON, read back
  // unchanged; the JSON note is written to its file without a declaration.
  const std::string declarado = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Nfse><Numero>4</Numero></Nfse>";
  l.LoadFromString(declarado);
  // Index 4 is the fifth note. The lower-case "utf-8" is recognised, so no second declaration is
  // put in front.
  EXPECT_EQ(l.Items(4).XmlNfse(), declarado);
  const std::string json = "{\"nfse\": {\"Numero\": \"5\"}}";
  l.LoadFromString(json);
  EXPECT_EQ(l.Items(5).XmlNfse(), json);
  const std::filesystem::path pasta = std::filesystem::temp_directory_path() / "quinvo-nfse-json-note";
  // Clears what an interrupted earlier run may have left, so the file read below is the one
  // written now.
  std::filesystem::remove_all(pasta);
  ASSERT_TRUE(l.Items(5).GravarXML("nota.json", pasta.string(), txmlNFSe));
  // Binary mode avoids line-end translation, which would spoil an exact comparison on Windows.
  std::ifstream gravado(pasta / "nota.json", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(gravado), {}), json);
  std::filesystem::remove_all(pasta);
}

TEST_F(NFSeComponent, OversizedTextsAndBatchesAreRefusedWithTheirLimit) {
  ComProvedor();
  auto& l = c.NotasFiscais();
  // 16 shifted by 20 is 16777216 blanks; the two tags add 21 bytes, so the text is just over the
  // limit.
  const std::string grande = "<CompNfse>" + std::string(16u << 20, ' ') + "</CompNfse>";
  // Looks for a part of the message, and reports a failure when the call returns normally.
  auto recusa = [&](const std::function<void()>& f, const std::string& texto) {
    try {
      f();
      ADD_FAILURE() << texto;
    } catch (const EFiscNFSeException& e) {
      EXPECT_NE(std::string(e.what()).find(texto), std::string::npos) << e.what();
    }
  };
  recusa([&] { l.LoadFromString(grande); }, "XML da NFS-e maior que 16777216 bytes.");
  recusa([&] { l.LoadFromIni(grande); }, "INI da NFS-e maior que 16777216 bytes.");
  recusa([&] { l.LoadFromLoteNfseString(grande); }, "Lote de NFS-e maior que 16777216 bytes.");
  const std::filesystem::path arquivo = std::filesystem::temp_directory_path() / "quinvo-nfse-grande.xml";
  // The temporary stream is destroyed at the end of the statement, so the file is complete and
  // closed before it is loaded.
  std::ofstream(arquivo, std::ios::binary) << grande;
  recusa([&] { l.LoadFromFile(arquivo.string()); }, "maior que 16777216 bytes.");
  std::filesystem::remove(arquivo);
  // Refused texts leave no note behind, unlike a text the reader fails to parse.
  EXPECT_EQ(l.Count(), 0);

  // Within the size a batch is read whole, however many notes it holds.
  std::string lote;
  // At most 18 bytes per note, about 180 KB in total, far below the size limit; it also shows that
  // a batch of bare Nfse elements is cut.
  for (int i = 0; i < 10001; ++i) lote += "<Nfse>" + std::to_string(i) + "</Nfse>";
  EXPECT_NO_THROW(l.LoadFromLoteNfseString(lote));
  EXPECT_EQ(l.Count(), 10001);
}

}  // namespace
}  // namespace quinvo::nfse
