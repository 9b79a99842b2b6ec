// Slips through the bank APIs: the bank mapping, the request checks, the
// batch and single registrations through Sicoob's API against the loopback
// bank double (by way of the account's HTTP proxy when it has one), the
// stored outcomes and the payment poll.
#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>
#include <optional>

#include "boleto/banks/banks.h"
#include "boleto/ws/dispatcher.h"
#include "boleto/ws/testing/bank_double.h"
#include "boleto/ws/testing/proxy_double.h"
#include "finance/billing/data/account_settings.h"
#include "finance/billing/data/api_registration.h"
#include "finance/billing/data/single_slip.h"
#include "finance/billing/tests/billing_fixture.h"
#include "platform/crypto/secret_box.h"
#include "platform/net/testing/mail_servers.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"
#include "dfe/component/dizirare_smtp.h"
#include "platform/db/query.h"
#include "prints/boleto/slip_template.h"

namespace quinvo::billing {
namespace {

using nlohmann::json;
using testing::Saida;
namespace fs = std::filesystem;

TEST(BankApi, BankNumbersMapOrAreRefused) {
  EXPECT_EQ(MapearBancoID("341"), TBancoID::Itau);
  EXPECT_EQ(MapearBancoID(" 756 "), TBancoID::Sicoob);
  EXPECT_EQ(MapearBancoID("001"), TBancoID::BancoDoBrasil);
  EXPECT_EQ(MapearBancoID("077"), TBancoID::BancoInter);
  for (const char* n : {"341-7", "237", "1"}) {
    try {
      MapearBancoID(n);
      ADD_FAILURE() << n;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Banco não mapeado para API/WS: ") + n);
    }
  }
}

// An account's call reaches the bank web-service layer with the component
// the gateway set up; the program's own layer is the dispatcher it
// installs, whose bank table decides (a bank that cannot be sent is
// refused there), and without any installed layer the component refuses.
// This layer stands in for the bank: it keeps what each title carries and
// answers a registered slip.
class TrocaDeTeste : public boleto::TBoletoWS {
 public:
  static inline std::function<void(const boleto::TFiscBoleto&, const boleto::TFiscTitulo&)> Ver;
  bool Enviar(boleto::TFiscBoleto& b) override {
    for (auto& t : b.ListadeBoletos()) {
      if (Ver) Ver(b, *t);
      t->RetornoWeb().HTTPResultCode = 201;
      t->RetornoWeb().DadosRet.TituloRet.NossoNumeroCorrespondente = "DISP-" + t->NumeroDocumento;
    }
    return true;
  }
  bool NovoTokenAutenticacao(boleto::TFiscBoleto&, std::string&, boleto::TFiscData&) override { return false; }
};

// While it lives, accounts' calls go to the layer above.
struct ComTrocaDeTeste {
  ComTrocaDeTeste() {
    DefinirFabricaBoletoWS([](const TBoletoConfigBanco&) { return std::make_unique<TrocaDeTeste>(); });
  }
  ~ComTrocaDeTeste() {
    TrocaDeTeste::Ver = nullptr;
    DefinirFabricaBoletoWS(nullptr);
  }
};

// A Sicoob account using the API.
TBoletoConfigBanco SicoobComTroca() {
  boleto::InstalarBancos();
  boleto::InstalarBoletoWS();
  TBoletoConfigBanco cfg;
  cfg.Banco = TBancoID::Sicoob;
  cfg.Credenciais.NomeCedente = "EMPRESA MODELO LTDA";
  cfg.Credenciais.CNPJCPF = "12.345.678/0001-95";
  cfg.Credenciais.Agencia = "3069";
  cfg.Credenciais.Conta = "12345";
  cfg.Credenciais.AgenciaDigito = "0";  // the component checks the account before sending
  cfg.Credenciais.DigitoConta = "6";
  cfg.Credenciais.ClientID = "cliente-sicoob";
  return cfg;
}

TBoletoTituloData TituloSimples(const std::string& documento, double valor) {
  TBoletoTituloData t;
  t.NumeroDocumento = documento;
  t.Valor = valor;
  t.DataVenc = Date{2025, 4, 10};
  t.Sacado.Nome = "CLIENTE UM";
  t.Sacado.Documento = "123.456.789-09";
  return t;
}

TEST(BankApiDispatcher, AccountsGoThroughTheWebServiceLayer) {
  TBoletoConfigBanco cfg = SicoobComTroca();
  TBoletoTituloData t = TituloSimples("1001A", 100);
  std::optional<ComTrocaDeTeste> troca(std::in_place);
  std::vector<std::string> vistos;
  TrocaDeTeste::Ver = [&](const boleto::TFiscBoleto& b, const boleto::TFiscTitulo& ti) {
    vistos.push_back(ti.NumeroDocumento + "|" + b.Cedente.CedenteWS.ClientID + "|" +
                     std::to_string(static_cast<int>(b.Configuracoes.WebService.Operacao)));
  };
  auto r = TBoletoOnlineGateway(cfg, nullptr).Executar(TBoletoOperacao::boRegistrar, t, "", "");
  troca.reset();
  ASSERT_TRUE(r.Sucesso) << r.Mensagem;
  EXPECT_EQ(r.NossoNumeroCorrespondente, "DISP-1001A");
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_EQ(vistos[0], "1001A|cliente-sicoob|" + std::to_string(static_cast<int>(boleto::TOperacao::tpInclui)));

  // The installed dispatcher: the bank's own refusal comes back as the
  // gateway's message; an Itaú account without its client secret stops
  // before anything is sent.
  cfg.Banco = TBancoID::Itau;
  r = TBoletoOnlineGateway(cfg, nullptr).Executar(TBoletoOperacao::boRegistrar, t, "", "");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_NE(r.Mensagem.find("Client_Secret não Informado"), std::string::npos) << r.Mensagem;

  // No web-service layer installed at all.
  boleto::DefinirFabricaBoletoWS(nullptr);
  cfg.Banco = TBancoID::Sicoob;
  r = TBoletoOnlineGateway(cfg, nullptr).Executar(TBoletoOperacao::boConsultar, t, "", "");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_NE(r.Mensagem.find("registro por web service não suportado nesta versão"), std::string::npos) << r.Mensagem;
  boleto::InstalarBoletoWS();
}

// What the gateway hands the bank layer of a call: certificate and TLS
// set-up from the account, the environment, and the title as filled from
// the request (acceptance, processing date, default wallet, messages).
struct VistoGateway {
  std::string pfx, senha, crt;
  bool usa_crt = false;
  int ssl = -1;
  boleto::TTipoAmbienteWS ambiente{};
  boleto::TFiscAceiteTitulo aceite{};
  boleto::TFiscData processamento = 0;
  std::string carteira;
  std::vector<std::string> mensagens;
};
TEST(BankApiDispatcher, TheCallsComponentIsSetUpFromTheAccountAndTheTitle) {
  TBoletoConfigBanco cfg = SicoobComTroca();
  ComTrocaDeTeste troca;
  std::vector<VistoGateway> vistos;
  TrocaDeTeste::Ver = [&](const boleto::TFiscBoleto& b, const boleto::TFiscTitulo& ti) {
    const auto& ws = b.Configuracoes.WebService;
    vistos.push_back({ws.ArquivoPFX, ws.Senha, ws.ArquivoCRT, ws.UseCertificateHTTP, ws.SSLType, ws.Ambiente, ti.Aceite,
                      ti.DataProcessamento, ti.Carteira, ti.Mensagem});
  };
  cfg.Credenciais.CarteiraPadrao = "1";
  cfg.Credenciais.CertPathPFX = "/certs/conta.pfx";
  cfg.Credenciais.CertPassword = "senha-pfx";
  cfg.Credenciais.CertPathCRT = "/certs/conta.crt";
  cfg.Credenciais.SSLType = "tls1_2";
  cfg.Credenciais.Ambiente = TAmbienteWS::Homologacao;
  TBoletoTituloData t = TituloSimples("2002A", 50);
  t.Aceite = 's';
  t.Mensagens = {"  Não receber após o vencimento  ", "   ", "", "Multa de 2%"};

  // A path for the PDF but no print component: registered, and said so.
  auto r = TBoletoOnlineGateway(cfg, nullptr).Executar(TBoletoOperacao::boRegistrar, t, "", "/tmp/nao-gerado.pdf");
  ASSERT_TRUE(r.Sucesso) << r.Mensagem;
  EXPECT_EQ(r.Mensagem, "Boleto registrado com sucesso. Porém, o componente FortesReport não foi informado.");
  EXPECT_TRUE(r.PDFFileName.empty());
  ASSERT_EQ(vistos.size(), 1u);
  const VistoGateway& v = vistos[0];
  EXPECT_EQ(v.pfx, "/certs/conta.pfx");
  EXPECT_EQ(v.senha, "senha-pfx");
  EXPECT_TRUE(v.crt.empty());  // the PFX wins over the certificate files
  EXPECT_EQ(v.ssl, 5);         // TLS 1.2, whatever the case of the setting
  EXPECT_EQ(v.ambiente, boleto::TTipoAmbienteWS::tawsHomologacao);
  EXPECT_EQ(v.aceite, boleto::TFiscAceiteTitulo::atSim);
  EXPECT_EQ(v.processamento, DiaBoleto(Date::Today()));
  EXPECT_EQ(v.carteira, "1");
  EXPECT_EQ(v.mensagens, (std::vector<std::string>{"Não receber após o vencimento", "Multa de 2%"}));

  // Certificate files without a PFX, an unknown TLS text, production, a
  // wallet of the title's own, no PDF asked for.
  cfg.Credenciais.CertPathPFX.clear();
  cfg.Credenciais.CertPathKEY = "/certs/conta.key";
  cfg.Credenciais.SSLType = "TLS1.2";
  cfg.Credenciais.Ambiente = TAmbienteWS::Producao;
  t.Aceite = 'x';
  t.Carteira = "3";
  t.DataProcessamento = Date{2025, 3, 1};
  r = TBoletoOnlineGateway(cfg, nullptr).Executar(TBoletoOperacao::boRegistrar, t, "", "  ");
  ASSERT_TRUE(r.Sucesso) << r.Mensagem;
  EXPECT_EQ(r.Mensagem, "Boleto registrado com sucesso.");
  ASSERT_EQ(vistos.size(), 2u);
  const VistoGateway& w = vistos[1];
  EXPECT_EQ(w.crt, "/certs/conta.crt");
  EXPECT_TRUE(w.usa_crt);
  EXPECT_TRUE(w.pfx.empty());
  EXPECT_EQ(w.ssl, 0);
  EXPECT_EQ(w.ambiente, boleto::TTipoAmbienteWS::tawsProducao);
  EXPECT_EQ(w.aceite, boleto::TFiscAceiteTitulo::atNao);
  EXPECT_EQ(w.processamento, DiaBoleto(Date{2025, 3, 1}));
  EXPECT_EQ(w.carteira, "3");

  // Asking for the PDF alone sends nothing and answers a cleared response.
  r = TBoletoOnlineGateway(cfg, nullptr).Executar(TBoletoOperacao::boObterPDF, t, "", "/tmp/x.pdf");
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(r.CodigoHTTP, 0);
  EXPECT_TRUE(r.Mensagem.empty());
  EXPECT_EQ(vistos.size(), 2u);
}


// Sicoob's collection API, second version, in homologation.
const std::string kSicoob = "/sicoob/sandbox/cobranca-bancaria/v2/boletos";

// Sicoob's answer to a registration: the status and the slip of each title.
json RegistroSicoob(long long nosso_numero, const std::string& seu_numero) {
  const json boleto = {{"numeroContrato", 123456},
                       {"modalidade", 1},
                       {"nossoNumero", nosso_numero},
                       {"seuNumero", seu_numero},
                       {"codigoBarras", "75691306900000100001012345612345600000001"},
                       {"linhaDigitavel", "75691306900000100001012345612345600000001000000"},
                       {"qrCode", "00020101021226870014br.gov.bcb.pix"}};
  return {{"status", 200},
          {"body", {{"resultado", json::array({{{"status", {{"codigo", 200}, {"mensagem", "Boleto incluído."}}},
                                                {"boleto", boleto}}})}}}};
}

class ApiTest : public testing::CobrancaTest {
 protected:
  void SetUp() override {
    CobrancaTest::SetUp();
    boleto::InstalarBoletoWS();
    // The dispatcher the program installs, with Sicoob's hosts moved to the
    // loopback bank double by the installation's setting (where a test
    // machine's name service would send them elsewhere); builders, readers
    // and the HTTP client are the program's own.
    const std::string u = banco.Url();
    setenv("QUINVO_CFG_ENDERECOSAPIBOLETO", ("sicoob.api=" + u + "; sicoob.sandbox=" + u + "; sicoob.auth=" + u).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QUINVO_CFG_ENDERECOSAPIBOLETO");
    CobrancaTest::TearDown();
  }
  // A Sicoob account using the API in homologation, its set-up and
  // credentials (the secret stored in clear, as an older version did).
  int ContaAPI() {
    const int id = Conta("77777", "Não", 0, "240", "756", "1", "999999", "N", "S");
    api_id = registries::sql::Insert(Conn(), "ConfigBoletosAPIWS",
                                     {{"IDConfigBoleto", id}, {"Ambiente", 0}, {"ModoGateway", 0}, {"Ativo", true}}, "ID");
    registries::sql::Insert(Conn(), "ConfigBoletosAPICred",
                            {{"IDConfigBoletosAPIWS", api_id}, {"ClientID", "cliente"}, {"ClientSecret", "segredo"}});
    return id;
  }
  // A single slip of 80,00 to client 1.
  PedidoAvulsoAPI Avulso(const std::string& documento) {
    PedidoAvulsoAPI p;
    p.CodEmpresa = 1;
    p.NumeroDocumento = documento;
    p.Valor = 80;
    p.Vencimento = Date{2025, 4, 10};
    p.NomeSacado = "CLIENTE UM";
    p.DocumentoSacado = "123.456.789-09";
    p.Cliente = LerPagador(Conn(), 1);
    p.Hoje = Date{2025, 3, 14};
    return p;
  }
  void Rotas(const json& rotas) { banco.Cenario({{"routes", rotas}}); }
  boleto::testing::BankDouble banco{"billing-sicoob"};
  int api_id = 0;
};

TEST_F(ApiTest, AZeroAmountIsRefusedBeforeTheBank) {
  TEmitirBoletoRequest q;
  q.IdConfigBoleto = ContaAPI();
  q.NumeroDocumento = "1001A";
  q.DataVencimento = Date{2025, 4, 10};
  q.SacadoNome = "X";
  q.SacadoDocumento = "1";
  TEmitirBoletoResponse r;
  EXPECT_FALSE(EmitirBoletoAPIWS(Conn(), q, r, nullptr));
  EXPECT_EQ(r.Mensagem, "Valor do boleto inválido.");
  EXPECT_TRUE(banco.Pedidos().empty());
}

TEST_F(ApiTest, BatchRegistersEachRowAndListsTheFailures) {
  const int id = ContaAPI();
  Rotas({{"POST " + kSicoob, RegistroSicoob(1, "1001A")}});
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  Venda(2, 1002, 9, {50.0});  // client 9 does not exist
  Venda(3, 1003, 1, {25.0});
  std::vector<LinhaBoleto> linhas;
  for (const auto& [venda, fat, cli] : {std::tuple{1, "1001A", 1}, {2, "1002A", 9}, {3, "1003A", 1}}) {
    LinhaBoleto l;
    l.NumeroVenda = venda;
    l.NumeroFat = fat;
    l.NumeroCli = cli;
    l.ValorFat = 100;
    l.VencimentoFat = Date{2025, 4, 10};
    linhas.push_back(l);
  }
  PedidoLoteAPI p;
  p.CodEmpresa = 1;
  p.TipoNF = "SAÍDA";
  p.Hoje = Date{2025, 3, 14};
  p.Taxa = 2;
  ResumoLoteAPI r;
  GerarBoletoLoteAPIWS(Conn(), *ContaPorId(Conn(), id), linhas, p, nullptr, r);
  EXPECT_EQ(r.Emitidos, 2);
  EXPECT_EQ(r.Falhas, 1);
  EXPECT_EQ(r.Mensagem(),
            "2 boleto(s) emitido(s) com sucesso.\n1 boleto(s) apresentaram erro.\n\nCliente não encontrado. Fatura: 1002A");
  EXPECT_EQ(Count("BOLETOSAPIWS", "STATUS = 'REGISTRADO' AND ORIGEM = 'LOTE' AND PIXEMV = '00020101021226870014br.gov.bcb.pix'"), 2);
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'BE' AND RemessaGerada = 'S'"), 2);
  EXPECT_EQ(Value("SELECT NossoNumeroProximo FROM ConfigBoletos"), "3");
  const auto pedidos = banco.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0]["path"], kSicoob);
  // Homologation at Sicoob takes a fixed Bearer token.
  EXPECT_TRUE(pedidos[0]["headers"]["Authorization"].get<std::string>().starts_with("Bearer ")) << pedidos[0];
  const json corpo = json::parse(pedidos[0]["body"].get<std::string>());
  ASSERT_TRUE(corpo.is_array()) << corpo;
  EXPECT_EQ(corpo[0]["numeroContrato"], 123456);
  EXPECT_EQ(corpo[0]["seuNumero"], "1001A");
  EXPECT_EQ(corpo[0]["valor"], 100.0);
  EXPECT_EQ(corpo[0]["pagador"]["nome"], "CLIENTE UM");
  // The secret read in clear is stored sealed now.
  EXPECT_TRUE(crypto::SecretBox::IsSealed(Value("SELECT ClientSecret FROM ConfigBoletosAPICred")));
}

TEST_F(ApiTest, ADatabaseErrorAfterTheRowsKeepsTheirCountInTheSummary) {
  const int id = ContaAPI();
  Rotas({{"POST " + kSicoob, RegistroSicoob(1, "1001A")}});
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  Venda(2, 1002, 1, {50.0});
  std::vector<LinhaBoleto> linhas;
  for (const auto& [venda, fat] : {std::pair{1, "1001A"}, {2, "1002A"}}) {
    LinhaBoleto l;
    l.NumeroVenda = venda;
    l.NumeroFat = fat;
    l.NumeroCli = 1;
    l.ValorFat = 100;
    l.VencimentoFat = Date{2025, 4, 10};
    linhas.push_back(l);
  }
  // The store of the next number after the loop fails in the database.
  Exec("CREATE EXCEPTION E_CONTADOR_TESTE 'contador bloqueado'");
  Exec("CREATE TRIGGER ConfigBoletos_falha FOR ConfigBoletos ACTIVE BEFORE UPDATE POSITION 0 AS\n"
       "BEGIN IF (NEW.NossoNumeroProximo = '3') THEN EXCEPTION E_CONTADOR_TESTE; END");
  PedidoLoteAPI p;
  p.CodEmpresa = 1;
  p.TipoNF = "SAÍDA";
  p.Hoje = Date{2025, 3, 14};
  ResumoLoteAPI r;
  EXPECT_ANY_THROW(GerarBoletoLoteAPIWS(Conn(), *ContaPorId(Conn(), id), linhas, p, nullptr, r));
  EXPECT_EQ(r.Emitidos, 2);
  EXPECT_EQ(r.Mensagem(), "2 boleto(s) emitido(s) com sucesso.");
  EXPECT_EQ(Count("BOLETOSAPIWS", "STATUS = 'REGISTRADO'"), 2);
  Exec("DROP TRIGGER ConfigBoletos_falha");
  Exec("DROP EXCEPTION E_CONTADOR_TESTE");
}

TEST_F(ApiTest, SingleSlipPdfIsMailedToTheBillingContactsAndAMailFailureLeavesTheRegistration) {
  const int id = ContaAPI();
  Rotas({{"POST " + kSicoob, RegistroSicoob(1, "AV-9")}});
  Cliente(1, "CLIENTE UM");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Email, EnviarBL) VALUES (1, 'a@cliente.com.br', 'S')");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Email, EnviarBL) VALUES (1, 'nao@cliente.com.br', 'N')");
  const fs::path modelo = paths::Resolve("C:\\Quinvo\\Boleto.fr3");
  prints::boleto::LaySlipTemplate(modelo.parent_path());
  prints::boleto::TFiscBoletoFCFR fc;
  fc.FastReportFile = modelo.string();
  net::testing::SmtpTestOptions o;
  o.out = Saida("mail-api");
  // The account's login goes over STARTTLS: the server asks for it.
  o.user = "cobranca";
  o.password = "segredo";
  fs::remove_all(o.out);
  net::testing::SmtpTestServer smtp(o);
  registries::sql::Insert(Conn(), "CadEmail",
                          {{"Email", "cobranca@empresa.com.br"},
                           {"SMTP", "127.0.0.1"},
                           {"PortaSMTP", std::to_string(smtp.port())},
                           {"Autenticacao", "None"},
                           {"Usuario", "cobranca"},
                           {"Senha", "segredo"}});
  db::Query contas;
  contas.SetConnection(&Conn());
  contas.SQL.Add("SELECT * FROM CadEmail");
  contas.Open();
  dfe::TDIZiRareSMTP mail;
  mail.CAPem = net::testing::SmtpTestServer::CaPem();
  PedidoAvulsoAPI p = Avulso("AV-9");
  p.ContaEmail = &contas;
  p.Mail = &mail;
  p.CamposEmpresa = Empresa();
  auto r = GerarBoletoAPIWS(Conn(), *ContaPorId(Conn(), id), p, &fc);
  ASSERT_TRUE(r.Resposta.Sucesso) << r.Resposta.Mensagem;
  ASSERT_TRUE(fs::exists(r.DestinoPDF)) << r.DestinoPDF;
  const auto msgs = smtp.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  const std::string texto = msgs[0].dump();
  EXPECT_NE(texto.find("a@cliente.com.br"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("nao@cliente.com.br"), std::string::npos) << texto;
  EXPECT_NE(texto.find("AV-9"), std::string::npos) << texto;
  EXPECT_NE(texto.find("BLAV_API_1_AV9.pdf"), std::string::npos) << texto;

  // A mail server that is gone: the slip is registered and stored all the same.
  Exec("UPDATE CadEmail SET PortaSMTP = '1'");
  contas.Close();
  contas.Open();
  p.NumeroDocumento = "AV-10";
  r = GerarBoletoAPIWS(Conn(), *ContaPorId(Conn(), id), p, &fc);
  EXPECT_TRUE(r.Resposta.Sucesso) << r.Resposta.Mensagem;
  EXPECT_EQ(Count("BOLETOSAPIWS", "ORIGEM = 'AVULSO' AND STATUS = 'REGISTRADO'"), 2);
  EXPECT_EQ(smtp.Messages().size(), 1u);
}

TEST_F(ApiTest, ABankRefusalIsStoredAsAnErrorAndALongMessageCut) {
  const int id = ContaAPI();
  TEmitirBoletoResponse resp;
  resp.Mensagem = std::string(600, 'x');
  resp.CodigoHTTP = 500;
  GravarRetornoBoletoAPIWS(Conn(), 0, id, " lote ", resp, Date{});
  EXPECT_EQ(Value("SELECT ORIGEM FROM BOLETOSAPIWS"), "LOTE");
  EXPECT_EQ(Value("SELECT STATUS FROM BOLETOSAPIWS"), "ERRO");
  EXPECT_EQ(Value("SELECT CHAR_LENGTH(MENSAGEM) FROM BOLETOSAPIWS"), "500");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM BOLETOSAPIWS WHERE IDCONTACORRENTE IS NULL AND DATAVENCIMENTO IS NULL"), "1");
}

TEST_F(ApiTest, SingleSlipWithAFreeLedgerEntry) {
  const int id = ContaAPI();
  Exec("UPDATE ConfigBoletos SET NossoNumeroProximo = '999', NossoNumeroFim = '1000'");
  Rotas({{"POST " + kSicoob, RegistroSicoob(1, "AV-9")}});
  Cliente(1, "CLIENTE UM");
  PedidoAvulsoAPI p = Avulso("AV-1");
  p.TipoLancamento = PedidoAvulsoAPI::Lancamento::Livre;
  const auto r = GerarBoletoAPIWS(Conn(), *ContaPorId(Conn(), id), p, nullptr);
  ASSERT_TRUE(r.Resposta.Sucesso) << r.Resposta.Mensagem;
  EXPECT_EQ(r.Resposta.NossoNumero, "0000001");
  EXPECT_EQ(Count("ContaCorrente", "NumBanco = 121128 AND Banco = 'LANCAMENTO LIVRE' AND Codigo = 'BOLETO AVULSO'"), 1);
  EXPECT_EQ(Count("BOLETOSAPIWS", "ORIGEM = 'AVULSO' AND IDCONTACORRENTE IS NOT NULL"), 1);
  EXPECT_EQ(Value("SELECT NossoNumeroProximo FROM ConfigBoletos"), "2");
}

// The billing screens lend the shared print component to an API slip and
// print CNAB slips through the main slip component it serves: after an API
// slip the main one is linked again and its next CNAB slip prints.
TEST_F(ApiTest, ACnabSlipAfterAnApiSlipStillPrints) {
  const int api = ContaAPI();
  const int cnab = Conta("66666", "Não", 4, "240", "756", "999", "1000");
  Rotas({{"POST " + kSicoob, RegistroSicoob(1, "AV-9")}});
  Cliente(1, "CLIENTE UM");
  // The shared pair of the program's data module, linked as it links them.
  prints::boleto::LaySlipTemplate(paths::Resolve("C:\\Quinvo\\Boleto.fr3").parent_path());
  CriaMD_Comum(nullptr);
  boleto::TFiscBoleto& principal = *MD_Comum->FiscBoleto1;
  prints::boleto::TFiscBoletoFCFR& fc = *MD_Comum->FiscBoletoFCFR1;
  fc.FastReportFile = paths::Resolve("C:\\Quinvo\\Boleto.fr3").string();
  ASSERT_EQ(fc.FiscBoleto, &principal);

  const auto r = GerarBoletoAPIWS(Conn(), *ContaPorId(Conn(), api), Avulso("AV-9"), &fc);
  ASSERT_TRUE(r.Resposta.Sucesso) << r.Resposta.Mensagem;
  EXPECT_EQ(fc.FiscBoleto, &principal);
  EXPECT_EQ(principal.FiscBoletoFC(), &fc);

  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  const auto s = GerarBoletoAvulso(Conn(), *ContaPorId(Conn(), cnab), PedidoAvulsoCNAB(), principal, &fc, rd);
  EXPECT_TRUE(fs::exists(s.PDF)) << s.PDF;
}

// A service address in the account's web-service credentials is kept but
// not loaded: the slip goes to the bank's own API like any other; the
// web-service user and password are loaded, the password opened.
TEST_F(ApiTest, AServiceAddressInTheCredentialsLeavesTheCallOnTheBanksApi) {
  const int id = ContaAPI();
  GravarCredencialWS(Conn(), api_id, CredencialWS{"usuario-ws", "senha-ws", "77", banco.Url("/generico")});
  TBoletoConfigBanco cfg;
  ASSERT_TRUE(CarregarConfigBoletoAPIWS(Conn(), id, cfg));
  EXPECT_TRUE(cfg.Credenciais.WSURL.empty());
  EXPECT_EQ(cfg.Credenciais.WSUsuario, "usuario-ws");
  EXPECT_EQ(cfg.Credenciais.WSSenha, "senha-ws");
  EXPECT_EQ(cfg.Credenciais.WSCodigoEmpresa, "77");
  Cliente(1, "CLIENTE UM");
  Rotas({{"POST " + kSicoob, RegistroSicoob(1, "AV-3")}});
  const auto r = GerarBoletoAPIWS(Conn(), *ContaPorId(Conn(), id), Avulso("AV-3"), nullptr);
  ASSERT_TRUE(r.Resposta.Sucesso) << r.Resposta.Mensagem;
  const auto pedidos = banco.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["path"], kSicoob);
}

// The account's HTTP proxy, as its settings form stores it, carries the
// bank calls with its credentials; the password stays sealed at rest and
// reaches no log.
TEST_F(ApiTest, TheAccountsProxyCarriesTheBankCallsWithItsSealedPassword) {
  const std::string usuario = "cobranca-proxy";
  const std::string senha = std::string("px-") + boleto::testing::kSegredo;
  boleto::testing::ProxyDouble proxy(Saida("proxy"), usuario, senha);
  const int id = Conta("77777", "Não", 0, "240", "756", "1", "999999", "N", "S");
  ConfigAPIWS k;
  k.IDConfigBoleto = id;
  k.Ambiente = 0;
  k.ModoGateway = 0;
  k.Ativo = true;
  k.ProxyHost = "127.0.0.1";
  k.ProxyPort = std::to_string(proxy.Porta());
  k.ProxyUser = usuario;
  k.ProxyPass = senha;
  k.ID = GravarConfigAPIWS(Conn(), k);
  GravarCredencialAPI(Conn(), k.ID, CredencialAPI{"cliente", "segredo"});
  Cliente(1, "CLIENTE UM");
  Rotas({{"POST " + kSicoob, RegistroSicoob(1, "AV-1")}});

  auto r = GerarBoletoAPIWS(Conn(), *ContaPorId(Conn(), id), Avulso("AV-1"), nullptr);
  ASSERT_TRUE(r.Resposta.Sucesso) << r.Resposta.Mensagem;
  auto vistos = proxy.Pedidos();
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_EQ(vistos[0]["method"], "CONNECT");
  EXPECT_EQ(vistos[0]["target"], banco.Url().substr(std::string("https://").size()));
  EXPECT_EQ(vistos[0]["auth"], "ok");
  ASSERT_EQ(banco.Pedidos().size(), 1u);
  EXPECT_EQ(banco.Pedidos()[0]["path"], kSicoob);
  const std::string guardada = Value("SELECT ProxyPass FROM ConfigBoletosAPIWS");
  EXPECT_TRUE(crypto::SecretBox::IsSealed(guardada));
  EXPECT_EQ(guardada.find(boleto::testing::kSegredo), std::string::npos);
  EXPECT_EQ(proxy.Log().find(boleto::testing::kSegredo), std::string::npos);

  // Another password in the settings: the proxy refuses the tunnel, the
  // bank sees nothing and the slip is not registered.
  k.ProxyPass = "outra";
  GravarConfigAPIWS(Conn(), k);
  r = GerarBoletoAPIWS(Conn(), *ContaPorId(Conn(), id), Avulso("AV-2"), nullptr);
  EXPECT_FALSE(r.Resposta.Sucesso);
  EXPECT_TRUE(r.Resposta.Mensagem.starts_with("Falha no envio ao banco")) << r.Resposta.Mensagem;
  EXPECT_EQ(r.Resposta.Mensagem.find("outra"), std::string::npos) << r.Resposta.Mensagem;
  vistos = proxy.Pedidos();
  ASSERT_EQ(vistos.size(), 2u);
  EXPECT_EQ(vistos[1]["auth"], "wrong");
  EXPECT_EQ(banco.Pedidos().size(), 1u);
}

// Sicoob's answer to the query of one slip (GET /boletos with the contract,
// the modality and the nosso número): the slip with its situation and its
// history, the settlement entry (type 6) telling the amount paid.
json DetalheSicoob(const std::string& situacao, const json& historico) {
  return {{"status", 200},
          {"body",
           {{"resultado",
             {{"numeroContrato", 123456},
              {"modalidade", 1},
              {"numeroContaCorrente", 123456},
              {"especieDocumento", "DM"},
              {"dataEmissao", "2025-03-10T00:00:00-03:00"},
              {"nossoNumero", 1},
              {"seuNumero", "1001A"},
              {"identificacaoBoletoEmpresa", "1"},
              {"codigoBarras", "75691306900000100001012345612345600000001"},
              {"linhaDigitavel", "75691306900000100001012345612345600000001000000"},
              {"valor", 80.0},
              {"dataVencimento", "2025-03-14T00:00:00-03:00"},
              {"tipoMulta", 0},
              {"valorMulta", 0},
              {"tipoJurosMora", 3},
              {"valorJurosMora", 0},
              {"numeroParcela", 1},
              {"aceite", false},
              {"pagador", {{"numeroCpfCnpj", "12345678909"}, {"nome", "CLIENTE UM"}}},
              {"situacaoBoleto", situacao},
              {"listaHistorico", historico}}}}}};
}
const json kEntrada = {{"dataHistorico", "2025-03-10T00:00:00-03:00"},
                       {"tipoHistorico", 1},
                       {"descricaoHistorico", "Entrada Normal"}};

class PollTest : public ApiTest {
 protected:
  // A single slip of 80,00 due today for the receivable 1001A, registered
  // at Sicoob through the program's own path with its free ledger entry.
  void SetUp() override {
    ApiTest::SetUp();
    const int id = ContaAPI();
    Cliente(1, "CLIENTE UM");
    Venda(1, 1001, 1, {80.0});
    Rotas({{"POST " + kSicoob, RegistroSicoob(1, "1001A")}});
    PedidoAvulsoAPI p = Avulso("1001A");
    p.Vencimento = p.Hoje;
    p.TipoLancamento = PedidoAvulsoAPI::Lancamento::Livre;
    const auto r = GerarBoletoAPIWS(Conn(), *ContaPorId(Conn(), id), p, nullptr);
    ASSERT_TRUE(r.Resposta.Sucesso) << r.Resposta.Mensagem;
  }
  TConsultaPagamentoAPIWSResultado Consultar(const json& resposta) {
    Rotas({{"GET " + kSicoob, resposta}});
    TConsultaPagamentoAPIWSResultado r;
    ConsultarPagamentosBoletoAPIWS(Conn(), 1, r);
    return r;
  }
};

// Paid at the bank: the poll asks Sicoob for the one slip and writes it off
// through the write-off routine: ledger entry and receivable paid, the slip
// marked paid with the amount of the settlement.
TEST_F(PollTest, ASlipPaidAtTheBankIsWrittenOff) {
  const json pago = json::array({kEntrada,
                                 {{"dataHistorico", "2025-03-13T00:00:00-03:00"},
                                  {"tipoHistorico", 6},
                                  {"descricaoHistorico", "Liquidação Normal - Valor Pago: R$ 80,00"}}});
  const auto r = Consultar(DetalheSicoob("Liquidado", pago));
  EXPECT_EQ(r.Mensagem, "Consultados: 1 | Pagos: 1 | Baixados: 1 | Erros: 0");
  EXPECT_TRUE(r.Falhas.empty()) << r.Falhas[0];
  EXPECT_DOUBLE_EQ(r.ValorTotalPago, 80.0);
  const auto pedidos = banco.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1]["method"], "GET");
  EXPECT_EQ(pedidos[1]["path"], kSicoob);
  const std::string query = pedidos[1]["query"];
  EXPECT_TRUE(query.starts_with("numeroContrato=123456&modalidade=1&nossoNumero=1")) << query;
  EXPECT_EQ(Count("ContaCorrente", "NumDocumento = '1001A' AND Pago = 'S' AND Confirmado = 'S' AND Credito = 80 "
                                   "AND Historico = 'PAGTO ANTECIPADO' AND DataPagto = '2025-03-13'"),
            1);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroFat = '1001A' AND Pago = 'S' AND Cobranca = 'BP' AND ValorPagto = 80 "
                                     "AND DataPagto = '2025-03-13'"),
            1);
  EXPECT_EQ(Count("BOLETOSAPIWS", "STATUS = 'PAGO' AND ATIVO = 'N' AND VALORPAGO = 80 AND VALORCREDITO = 80 "
                                  "AND CAST(DATAPAGAMENTO AS DATE) = '2025-03-13'"),
            1);
}

// Still open at the bank: asked and stamped, nothing written off.
TEST_F(PollTest, AnOpenSlipStaysOpen) {
  const auto r = Consultar(DetalheSicoob("Em Aberto", json::array({kEntrada})));
  EXPECT_EQ(r.Mensagem, "Consultados: 1 | Pagos: 0 | Baixados: 0 | Erros: 0");
  EXPECT_EQ(banco.Pedidos().size(), 2u);
  EXPECT_EQ(Count("BOLETOSAPIWS", "STATUS = 'REGISTRADO' AND ATIVO = 'S' AND DATACONSULTA IS NOT NULL"), 1);
  EXPECT_EQ(Count("ContaCorrente", "Pago = 'N'"), 1);
  EXPECT_EQ(Count("CtrlFaturamento", "Pago = 'N'"), 1);
}

// The bank refuses the query: the error is counted and the slip's line
// carries the bank's reason; nothing is written off.
TEST_F(PollTest, ARefusalIsReportedWithTheBanksReason) {
  struct Caso {
    json resposta;
    std::string motivo;
  };
  const json mensagens = json::array({{{"mensagem", "Boleto não encontrado para o nosso número informado."},
                                        {"codigo", "5003"}}});
  const Caso casos[] = {
      {{{"status", 400}, {"body", {{"resultado", {{"mensagens", mensagens}}}}}},
       "Erro: 5003 - Boleto não encontrado para o nosso número informado."},
      // Messages outside "resultado" make no rejection: the refusal is still
      // counted, its line carrying the bank's status and answer.
      {{{"status", 400}, {"body", {{"mensagens", mensagens}}}}, "Falha no envio ao banco (400)"},
      // No slip under that number: the bank answers without content.
      {{{"status", 204}}, "Erro: 400 - A requisição foi processada com êxito e não está retornando conteúdo."},
  };
  for (const Caso& c : casos) {
    Exec("UPDATE BOLETOSAPIWS SET DATACONSULTA = NULL");
    const auto r = Consultar(c.resposta);
    EXPECT_EQ(r.Mensagem, "Consultados: 1 | Pagos: 0 | Baixados: 0 | Erros: 1") << c.motivo;
    ASSERT_EQ(r.Falhas.size(), 1u) << c.motivo;
    EXPECT_TRUE(r.Falhas[0].starts_with("Fatura 1001A: ")) << r.Falhas[0];
    EXPECT_NE(r.Falhas[0].find(c.motivo), std::string::npos) << r.Falhas[0];
  }
  EXPECT_EQ(Count("BOLETOSAPIWS", "STATUS = 'REGISTRADO' AND ATIVO = 'S'"), 1);
  EXPECT_EQ(Count("ContaCorrente", "Pago = 'N'"), 1);
  EXPECT_EQ(Count("CtrlFaturamento", "Pago = 'N'"), 1);
}

// The poll asks the slips due within five days and not asked in the last
// half hour, the earliest due first, and stops the run at the bank's
// refusal; the slips stay registered. The windows run on the database's
// clock, which every workstation shares: the rows are dated by it, while
// this workstation's clock stands on the fixture's day.
TEST_F(ApiTest, PollAsksTheEarliestDueSlipAndStopsAtTheBanksRefusal) {
  const int id = ContaAPI();
  Rotas({{"GET " + kSicoob,
          {{"status", 400}, {"body", {{"mensagens", json::array({{{"mensagem", "Serviço indisponível."}, {"codigo", "9999"}}})}}}}}});
  auto registro = [&](const std::string& doc, const std::string& nosso, int dias, int minutos) {
    registries::sql::Insert(Conn(), "BOLETOSAPIWS",
                            {{"IDCONFIGBOLETO", id},
                             {"ORIGEM", "LOTE"},
                             {"NUMERODOCUMENTO", doc},
                             {"NOSSONUMERO", nosso},
                             {"SUCESSO", "S"},
                             {"STATUS", "REGISTRADO"},
                             {"ATIVO", "S"}});
    Exec("UPDATE BOLETOSAPIWS SET DATAVENCIMENTO = DATEADD(" + std::to_string(dias) +
         " DAY TO CURRENT_DATE) WHERE NOSSONUMERO = '" + nosso + "'");
    if (minutos)
      Exec("UPDATE BOLETOSAPIWS SET DATACONSULTA = DATEADD(" + std::to_string(-minutos) +
           " MINUTE TO CURRENT_TIMESTAMP) WHERE NOSSONUMERO = '" + nosso + "'");
  };
  registro("1001A", "11", 5, 0);   // due in 5 days: asked on the second run
  registro("X6", "12", 6, 0);      // due in 6 days: never asked
  registro("X40", "13", -40, 31);  // asked 31 minutes ago: asked first
  registro("X29", "14", -1, 29);   // asked 29 minutes ago: skipped
  auto consulta = [&](const char* nosso) {
    return Value(std::string("SELECT DATACONSULTA FROM BOLETOSAPIWS WHERE NOSSONUMERO = '") + nosso + "'");
  };
  const std::string antes = consulta("13");
  TConsultaPagamentoAPIWSResultado r;
  ConsultarPagamentosBoletoAPIWS(Conn(), 1, r);
  EXPECT_EQ(r.Mensagem, "Consultados: 1 | Pagos: 0 | Baixados: 0 | Erros: 1");
  ASSERT_EQ(r.Falhas.size(), 1u);
  EXPECT_TRUE(r.Falhas[0].starts_with("Fatura X40: ")) << r.Falhas[0];
  EXPECT_NE(consulta("13"), antes) << antes;
  r = {};
  ConsultarPagamentosBoletoAPIWS(Conn(), 1, r);
  EXPECT_EQ(r.Mensagem, "Consultados: 1 | Pagos: 0 | Baixados: 0 | Erros: 1");
  ASSERT_EQ(r.Falhas.size(), 1u);
  EXPECT_TRUE(r.Falhas[0].starts_with("Fatura 1001A: ")) << r.Falhas[0];
  EXPECT_FALSE(consulta("11").empty());
  EXPECT_TRUE(consulta("12").empty());
  r = {};
  ConsultarPagamentosBoletoAPIWS(Conn(), 1, r);
  EXPECT_EQ(r.TotalConsultados, 0);
  EXPECT_EQ(Count("BOLETOSAPIWS", "STATUS = 'REGISTRADO' AND ATIVO = 'S'"), 4);
  EXPECT_EQ(banco.Pedidos().size(), 2u);
}

}  // namespace
}  // namespace quinvo::billing
