// The own-layout base's batch and substitution preparation, on Smart4 (a
// class that keeps the base's preparation): the checks, the batch number
// the notes take, the element and namespaces the send mode chooses, the RPS
// signed only in the modes that sign it, and what the message step gets.
#include <gtest/gtest.h>

#include <functional>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/smart4.h"
#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

// Smart4 with the message step recording what the preparation handed it.
class TSmart4Registrado : public TFiscNFSeProviderSmart4 {
 public:
  using TFiscNFSeProviderSmart4::TFiscNFSeProviderSmart4;
  using TFiscNFSeProviderSmart4::PrepararEmitir;
  using TFiscNFSeProviderSmart4::PrepararSubstituiNFSe;
  TConfigMsgDados& Msg() { return FConfigMsgDados; }
  TNFSeParamsResponse visto;
  int chamadas = 0;

 protected:
  void GerarMsgDadosEmitir(TNFSeEmiteResponse&, const TNFSeParamsResponse& p) override {
    visto = p;
    ++chamadas;
  }
  void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse&, const TNFSeParamsResponse& p) override {
    visto = p;
    ++chamadas;
  }
};

// A layout that keeps the base's RPS wrapper (Smart4 otherwise puts each
// RPS under its own element).
class TSmart4ComOEnvoltorioDaBase : public TSmart4Registrado {
 public:
  using TSmart4Registrado::TSmart4Registrado;

 protected:
  std::string EnvolverRps(const std::string& rps) override { return TOwnLayoutProvider::EnvolverRps(rps); }
};

class NFSeOwnLayoutBase : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = Saida() / "nfse-own-layout-base" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    c_ = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Smart4\nVersao=1.00\n"
                        "HomRecepcionar=https://127.0.0.1:9/smart4\n[Smart4]\nVersao=1.00\n",
                        dir_, dir_ / "sem-ca.pem");
    c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    ASSERT_NE(c_->Provider(), nullptr);
    p_ = std::make_unique<TSmart4Registrado>(*c_);
    p_->Configuracao();
  }
  void TearDown() override { fs::remove_all(dir_); }
  TNFSe& Nota(const std::string& rps) {
    TNFSe& n = c_->NotasFiscais().New().NFSe();
    n.IdentificacaoRps.Numero = rps;
    n.DataEmissao = dfe::EncodeDateTime(2024, 3, 5, 14, 30, 0);
    n.Servico.Discriminacao = "Consultoria";
    n.Tomador.RazaoSocial = "Cliente";
    return n;
  }
  TNFSeEmiteResponse& Emite(const std::string& lote, TmodoEnvio modo, int max = 50, int min = 1) {
    auto& r = c_->WebService().Emite;
    r.Clear();
    r.NumeroLote = lote;
    r.ModoEnvio = modo;
    r.MaxRps = max;
    r.MinRps = min;
    return r;
  }
  static std::string Codigos(const TNFSeWebserviceResponse& r) {
    std::string s;
    for (const auto& e : r.Erros()) s += e->Codigo + "=" + e->Descricao + ";";
    return s;
  }
  fs::path dir_;
  std::unique_ptr<TFiscNFSeX> c_;
  std::unique_ptr<TSmart4Registrado> p_;
};

TEST_F(NFSeOwnLayoutBase, TheBatchChecksStopBeforeAnyRpsIsWritten) {
  for (int i = 1; i <= 51; ++i) Nota(std::to_string(i));
  auto& r = Emite("", meLoteAssincrono, 50, 1);
  p_->PrepararEmitir(r);
  EXPECT_EQ(Codigos(r),
            "X111=Número do Lote não informado.;X003=Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. "
            "Quantidade atual: 51;");
  EXPECT_EQ(p_->chamadas, 0);
  EXPECT_TRUE(c_->NotasFiscais().Items(0).XmlRps.empty());

  // Fewer than the minimum is refused in a batch and accepted one by one.
  c_->NotasFiscais().Clear();
  Nota("1");
  auto& lote = Emite("9", meLoteAssincrono, 50, 2);
  p_->PrepararEmitir(lote);
  EXPECT_EQ(Codigos(lote), "X005=Conjunto de RPS transmitidos (mínimo de 2 RPS). Quantidade atual: 1;");
  auto& unitario = Emite("9", meUnitario, 1, 2);
  p_->PrepararEmitir(unitario);
  EXPECT_EQ(Codigos(unitario), "");
  EXPECT_EQ(p_->chamadas, 1);
}

TEST_F(NFSeOwnLayoutBase, ANoteWithoutBatchTakesTheSendsNumber) {
  Nota("7");
  Nota("8").NumeroLote = "3";
  auto& r = Emite("31", meLoteSincrono);
  p_->PrepararEmitir(r);
  ASSERT_EQ(Codigos(r), "");
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().NumeroLote, "31");
  EXPECT_EQ(c_->NotasFiscais().Items(1).NFSe().NumeroLote, "3");
  // The RPS written carries it.
  EXPECT_NE(p_->visto.Xml.find("<LOTE>31</LOTE>"), std::string::npos) << p_->visto.Xml;
  EXPECT_NE(p_->visto.Xml.find("<LOTE>3</LOTE>"), std::string::npos) << p_->visto.Xml;
}

// Without a wrapper of its own, each RPS joins the batch with its first
// start tag made the RPS element (under the type prefix when there is one),
// the rest of it, closing tag included, as written.
TEST_F(NFSeOwnLayoutBase, EachRpsJoinsTheBatchUnderTheBasesRpsElement) {
  p_ = std::make_unique<TSmart4ComOEnvoltorioDaBase>(*c_);
  p_->Configuracao();
  Nota("7");
  for (const char* prefixo : {"", "ns3"}) {
    p_->Msg().PrefixoTS = prefixo;
    auto& r = Emite("31", meLoteSincrono);
    p_->PrepararEmitir(r);
    ASSERT_EQ(Codigos(r), "") << prefixo;
    const std::string inicio = *prefixo ? std::string("<") + prefixo + ":Rps>" : std::string("<Rps>");
    EXPECT_EQ(p_->visto.Xml.rfind(inicio, 0), 0u) << prefixo << ": " << p_->visto.Xml;
    EXPECT_NE(p_->visto.Xml.find("<LOTE>31</LOTE>"), std::string::npos) << p_->visto.Xml;
  }
}

TEST_F(NFSeOwnLayoutBase, TheSendModeChoosesTheElementAndItsNamespace) {
  auto& m = p_->Msg();
  m.LoteRps = {"urn:lote", "LoteRps", "EnviarLote"};
  m.LoteRpsSincrono = {"urn:sinc", "LoteRps", "EnviarLoteSincrono"};
  m.GerarNFSe = {"urn:gerar", "", "GerarNfse"};
  m.XmlRps.xmlns = "urn:rps";
  m.Prefixo = "n";
  m.PrefixoTS = "t";
  Nota("7");
  struct Caso {
    TmodoEnvio modo;
    const char* tag;
    const char* ns;
  };
  for (const Caso& k : {Caso{meLoteAssincrono, "EnviarLote", " xmlns:n=\"urn:lote\" xmlns:t=\"urn:rps\""},
                        Caso{meTeste, "EnviarLote", " xmlns:n=\"urn:lote\" xmlns:t=\"urn:rps\""},
                        Caso{meLoteSincrono, "EnviarLoteSincrono", " xmlns:n=\"urn:sinc\" xmlns:t=\"urn:rps\""},
                        Caso{meUnitario, "GerarNfse", " xmlns:n=\"urn:gerar\" xmlns:t=\"urn:rps\""}}) {
    auto& r = Emite("31", k.modo);
    p_->PrepararEmitir(r);
    ASSERT_EQ(Codigos(r), "") << k.tag;
    EXPECT_EQ(p_->visto.TagEnvio, k.tag);
    EXPECT_EQ(p_->visto.NameSpace, k.ns) << k.tag;
    EXPECT_EQ(p_->visto.Prefixo, "n:");
    EXPECT_EQ(p_->visto.Prefixo2, "t:");
    EXPECT_EQ(p_->visto.NameSpace2, "") << k.tag;
  }
  // The RPS namespace equal to the batch element's is not declared again,
  // yet its prefix stands.
  m.XmlRps.xmlns = "urn:lote";
  auto& r = Emite("31", meLoteSincrono);
  p_->PrepararEmitir(r);
  EXPECT_EQ(p_->visto.NameSpace, " xmlns:n=\"urn:sinc\"");
  EXPECT_EQ(p_->visto.Prefixo2, "t:");
}

TEST_F(NFSeOwnLayoutBase, TheBatchCarriesItsNamespaceVersionAndIdentifierWhenAsked) {
  auto& m = p_->Msg();
  m.LoteRps.xmlns = "urn:lote";
  m.GerarNSLoteRps = true;
  p_->ConfigWebServices().AtribVerLote = "versao";
  p_->ConfigWebServices().VersaoDados = "2.01";
  p_->ConfigGeral().Identificador = "Id";
  Nota("7");
  auto& r = Emite("31", meLoteAssincrono);
  p_->PrepararEmitir(r);
  ASSERT_EQ(Codigos(r), "");
  EXPECT_EQ(p_->visto.NameSpace, " xmlns=\"urn:lote\"");
  EXPECT_EQ(p_->visto.NameSpace2, " xmlns=\"urn:lote\"");
  EXPECT_EQ(p_->visto.Versao, " versao=\"2.01\"");
  EXPECT_EQ(p_->visto.IdAttr, " Id=\"Lote_31\"");
  EXPECT_EQ(p_->visto.Xml.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(p_->visto.Xml.find("<?xml"), std::string::npos);
  // Without the attribute's name no version goes.
  p_->ConfigWebServices().AtribVerLote.clear();
  p_->PrepararEmitir(Emite("31", meLoteAssincrono));
  EXPECT_EQ(p_->visto.Versao, "");
}

TEST_F(NFSeOwnLayoutBase, TheRpsIsSignedOnlyInTheModesThatSignIt) {
  auto& m = p_->Msg();
  m.XmlRps = {"", "", "NOTA"};
  Nota("7");
  struct Caso {
    bool rps, gerar;
    TmodoEnvio modo;
    bool assinado;
  };
  for (const Caso& k : {Caso{true, false, meLoteAssincrono, true}, Caso{true, false, meLoteSincrono, true},
                        Caso{true, false, meTeste, true}, Caso{true, false, meAutomatico, false},
                        Caso{true, false, meUnitario, false}, Caso{false, true, meUnitario, true},
                        Caso{false, true, meLoteSincrono, false}}) {
    p_->ConfigAssinar().Rps = k.rps;
    p_->ConfigAssinar().RpsGerarNFSe = k.gerar;
    auto& r = Emite("31", k.modo);
    p_->PrepararEmitir(r);
    ASSERT_EQ(Codigos(r), "") << k.modo;
    const std::string& x = c_->NotasFiscais().Items(0).XmlRps;
    EXPECT_EQ(x.find("<Signature") != std::string::npos, k.assinado) << "mode " << k.modo << " " << x;
    EXPECT_EQ(x.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  }
}

// A signature the certificate facade cannot make stops the preparation with
// the facade's own failure: nothing is recorded in its place.
TEST_F(NFSeOwnLayoutBase, AnRpsThatCannotBeSignedRaisesTheSigningFailure) {
  p_->Msg().XmlRps = {"", "", "AUSENTE"};
  p_->ConfigAssinar().Rps = true;
  Nota("7");
  auto& r = Emite("31", meLoteAssincrono);
  EXPECT_THROW(p_->PrepararEmitir(r), EFiscException);
  EXPECT_EQ(Codigos(r), "");
  EXPECT_EQ(p_->chamadas, 0);
}

TEST_F(NFSeOwnLayoutBase, TheSubstitutionChecksItsRequestAndItsOneRps) {
  auto& r = c_->WebService().SubstituiNFSe;
  r.Clear();
  p_->PrepararSubstituiNFSe(r);
  EXPECT_EQ(Codigos(r), "X107=Pedido de Cancelamento não informado.;");

  r.Erros().Clear();
  r.PedCanc = "<Pedido/>";
  p_->PrepararSubstituiNFSe(r);
  EXPECT_EQ(Codigos(r), "X002=Nenhum RPS adicionado ao componente.;");

  r.Erros().Clear();
  Nota("7");
  Nota("8");
  p_->PrepararSubstituiNFSe(r);
  EXPECT_EQ(Codigos(r), "X003=Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2;");
  EXPECT_EQ(p_->chamadas, 0);

  r.Erros().Clear();
  c_->NotasFiscais().Clear();
  Nota("A-12");
  p_->ConfigGeral().Identificador = "Id";
  p_->Msg().SubstituirNFSe = {"urn:sub", "SubstituicaoNfse", "SubstituirNfseEnvio"};
  p_->PrepararSubstituiNFSe(r);
  ASSERT_EQ(Codigos(r), "");
  EXPECT_EQ(p_->visto.TagEnvio, "SubstituirNfseEnvio");
  EXPECT_EQ(p_->visto.NameSpace, " xmlns=\"urn:sub\"");
  EXPECT_EQ(p_->visto.IdAttr, " Id=\"Sub_12\"");
  EXPECT_NE(p_->visto.Xml.find("<RPS>A-12</RPS>"), std::string::npos) << p_->visto.Xml;
}

// What the layout does not offer raises with its step's label through the
// component, before anything is sent, and leaves the component idle; the
// query by verification code has no step and is refused as an error.
TEST_F(NFSeOwnLayoutBase, TheServicesNotOfferedRaiseWithTheirStepsLabel) {
  ASSERT_EQ(c_->Provider()->NomeClasse(), "TFiscNFSeProviderSmart4");
  const auto dia = dfe::EncodeDateTime(2024, 3, 5);
  EsperarRecusas(*c_, {
      {"Consulta Situação", c_->WebService().ConsultaSituacao, [&] { c_->ConsultarSituacao("P1", "1"); }},
      {"Preparar Consulta NFSe por Numero", c_->WebService().ConsultaNFSe, [&] { c_->ConsultarNFSePorNumero("5"); }},
      {"Preparar Consulta NFSe por Faixa", c_->WebService().ConsultaNFSe,
       [&] { c_->ConsultarNFSePorFaixa("1", "5"); }},
      {"Preparar Consulta NFSe por Faixa", c_->WebService().ConsultaNFSe,
       [&] { c_->ConsultarNFSePorPeriodo(dia, dia); }},
      {"Preparar Consulta NFSe Servico Prestado", c_->WebService().ConsultaNFSe,
       [&] { c_->ConsultarNFSeServicoPrestadoPorNumero("5"); }},
      {"Preparar Consulta NFSe Servico Tomado", c_->WebService().ConsultaNFSe,
       [&] { c_->ConsultarNFSeServicoTomadoPorNumero("5"); }},
      {"Prepara Consulta NFSe por Chave", c_->WebService().ConsultaNFSe,
       [&] { c_->ConsultarNFSePorChave("31062002211222333000181000000000000524030000000012"); }},
      {"Preparar Consulta Link NFSe", c_->WebService().ConsultaLinkNFSe,
       [&] { c_->ConsultarLinkNFSe(TInfConsultaLinkNFSe{}); }},
      {"Preparar Gerar Token", c_->WebService().GerarToken, [&] { c_->GerarToken(); }},
      {"Preparar Enviar Evento", c_->WebService().EnviarEvento, [&] { c_->EnviarEvento(TInfEvento{}); }},
      {"Preparar Consultar Seq RPS", c_->WebService().ConsultarSeqRps, [&] { c_->ConsultarSeqRps(); }},
      {"Preparar Obter Danfse", c_->WebService().ObterDANFSE, [&] { c_->ObterDANFSE("123"); }},
  });

  TInfConsultaNFSe i;
  i.tpConsulta = tcPorCodigoVerificacao;
  i.CodVerificacao = "AB12";
  c_->ConsultarNFSeGenerico(i);
  const auto& q = c_->WebService().ConsultaNFSe;
  EXPECT_EQ(Codigos(q), "X001=Serviço não implementado pelo Provedor.;");
  EXPECT_FALSE(q.Sucesso);
  EXPECT_TRUE(q.EnvelopeEnvio.empty());
  EXPECT_EQ(c_->Status(), stNFSeIdle);
}

// The layouts whose vendors answer the NFS-e query by number only: the other
// kinds are the base's refusals under their step's caption, raised before
// anything is sent, not an error of their own.
TEST(NFSeOwnLayoutQueries, TheKindsOtherThanByNumberAreTheBasesRefusals) {
  const fs::path dir = Saida() / "nfse-own-layout-base" / "query-kinds";
  const auto dia = dfe::EncodeDateTime(2024, 3, 5);
  for (const char* provedor : {"WebFisco", "Equiplano", "GeisWeb", "EL", "AssessorPublico"}) {
    SCOPED_TRACE(provedor);
    fs::remove_all(dir);
    auto c = NovoComponente(std::string("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=") + provedor +
                                "\nVersao=1.00\nHomConsultarNFSe=https://127.0.0.1:9/q\n[" + provedor +
                                "]\nVersao=1.00\n",
                            dir, dir / "sem-ca.pem");
    c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    ASSERT_NE(c->Provider(), nullptr);
    EsperarRecusas(*c, {
        {"Preparar Consulta NFSe por Faixa", c->WebService().ConsultaNFSe, [&] { c->ConsultarNFSePorFaixa("1", "5"); }},
        {"Preparar Consulta NFSe por Faixa", c->WebService().ConsultaNFSe, [&] { c->ConsultarNFSePorPeriodo(dia, dia); }},
        {"Preparar Consulta NFSe Servico Tomado", c->WebService().ConsultaNFSe,
         [&] { c->ConsultarNFSeServicoTomadoPorNumero("5"); }},
    });
  }
  fs::remove_all(dir);
}

// Agili answers the range only: the query by number is the base's refusal.
TEST(NFSeOwnLayoutQueries, AgiliRefusesTheQueryByNumberAsTheBaseDoes) {
  const fs::path dir = Saida() / "nfse-own-layout-base" / "query-kinds-agili";
  fs::remove_all(dir);
  auto c = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Agili\nVersao=1.00\n"
                          "HomConsultarNFSe=https://127.0.0.1:9/q\n[Agili]\nVersao=1.00\n",
                          dir, dir / "sem-ca.pem");
  c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
  ASSERT_NE(c->Provider(), nullptr);
  EsperarRecusas(*c, {{"Preparar Consulta NFSe por Numero", c->WebService().ConsultaNFSe,
                       [&] { c->ConsultarNFSePorNumero("5"); }}});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quinvo::nfse

namespace quinvo::nfse {
namespace {

// The own layouts read amounts and date-times as the fiscal reader does:
// either separator for decimals (the earlier ones thousands), the time after
// a "T" or a blank.
TEST(NFSeOwnLayoutTexts, AmountsAndDateTimesReadAsTheFiscalReaderDoes) {
  const struct {
    const char* texto;
    double v;
  } valores[] = {{"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"12,5", 12.5}, {"10.50", 10.5},
                 {"", 0},                 {"abc", 0},             {"1.2.3", 12.3}};
  for (const auto& c : valores) EXPECT_DOUBLE_EQ(DecimalDeTexto(c.texto), c.v) << c.texto;
  EXPECT_EQ(DataHoraDeTexto("2024-03-05 10:20:30"), dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30));
  EXPECT_EQ(DataHoraDeTexto("2024-03-05T10:20:30"), dfe::EncodeDateTime(2024, 3, 5, 10, 20, 30));
  EXPECT_EQ(DataHoraDeTexto("2024-03-05"), dfe::EncodeDateTime(2024, 3, 5));
}

}  // namespace
}  // namespace quinvo::nfse
