// The slip component's own services: what a new title takes from it, the
// selector's place of payment across bank changes, the occurrence lists and
// the due date of a barcode factor.
#include <gtest/gtest.h>

#include <QLocale>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "boleto/core/boleto.h"
#include "boleto/testing/message.h"
#include "boleto/testing/output.h"

namespace quinvo::boleto {
namespace {

std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

TEST(SlipComponent, NewTitleTakesItsDefaultsFromTheComponent) {
  TFiscBoleto boleto;
  boleto.Relogio = [] { return EncodeDateTime(2026, 3, 2, 18, 0, 0); };
  boleto.Cedente.CaracTitulo = TFiscCaracTitulo::tcVendor;
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  EXPECT_EQ(t.LocalPagamento, "Pagar preferencialmente nas agencias do Não definido");
  EXPECT_EQ(t.CaracTitulo, TFiscCaracTitulo::tcVendor);
  EXPECT_EQ(t.CarteiraEnvio, TFiscCarteiraEnvio::tceCedente);
  EXPECT_DOUBLE_EQ(t.DataProcessamento, DataBoleto(2026, 3, 2) + 0.75);
  EXPECT_EQ(t.Sacado.Pessoa, TFiscPessoa::pFisica);
  EXPECT_EQ(t.Sacado.SacadoAvalista.Pessoa, TFiscPessoa::pNenhum);  // no guarantor is declared as none
  EXPECT_EQ(t.EspecieDoc, "DM");
  EXPECT_EQ(t.EspecieMod, "");

  // Who sends the title follows who issues it.
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoReemite;
  EXPECT_EQ(boleto.CriarTituloNaLista().CarteiraEnvio, TFiscCarteiraEnvio::tceBanco);
}

// The company logo is loaded by the name the title holds, only when that
// file exists.
TEST(SlipComponent, TheCompanyLogoIsLoadedWhenItsFileExists) {
  struct Figura : TFiscFiguraLogo {
    std::vector<std::string> carregados;
    void LoadFromFile(const std::string& arquivo) override { carregados.push_back(arquivo); }
  } figura;
  TFiscBoleto boleto;
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.CarregaLogoEmp(figura);  // no file named
  const auto pasta = testing::OutputDir() / "logo-emp";
  std::filesystem::create_directories(pasta);
  const std::string logo = (pasta / "empresa.png").string();
  std::ofstream(logo, std::ios::binary) << "png";
  for (const std::string& nome : {(pasta / "outra.png").string(), logo + " ", pasta.string()}) {
    t.ArquivoLogoEmp = nome;
    t.CarregaLogoEmp(figura);
  }
  EXPECT_TRUE(figura.carregados.empty());
  t.ArquivoLogoEmp = logo;
  t.CarregaLogoEmp(figura);
  EXPECT_EQ(figura.carregados, std::vector<std::string>{logo});
}

// Another selector takes the place of the component's; the same one or
// none leaves it.
TEST(SlipComponent, SettingTheSelectorReplacesIt) {
  TFiscBoleto boleto;
  auto novo = std::make_unique<TFiscBanco>(&boleto);
  novo->SetLocalPagamento("Em qualquer banco");
  TFiscBanco* endereco = novo.get();
  boleto.SetBanco(std::move(novo));
  EXPECT_EQ(&boleto.Banco(), endereco);
  EXPECT_EQ(boleto.CriarTituloNaLista().LocalPagamento, "Em qualquer banco");
  boleto.SetBanco(nullptr);
  EXPECT_EQ(&boleto.Banco(), endereco);
}

// The title list hands out its items by index and refuses an index past
// its end instead of reading outside it.
TEST(SlipComponent, TheTitleListRefusesAnIndexOutOfRange) {
  TFiscBoleto boleto;
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  TListadeBoletos& lista = boleto.ListadeBoletos();
  EXPECT_EQ(lista[0].get(), &t);
  EXPECT_THROW(lista[1], std::out_of_range);
  const TListadeBoletos& so = lista;
  EXPECT_THROW(so[static_cast<size_t>(-1)], std::out_of_range);
  lista[0] = std::make_unique<TFiscTitulo>(&boleto);  // an item can be replaced
  EXPECT_NE(lista[0].get(), nullptr);
  lista.clear();
  EXPECT_THROW(lista[0], std::out_of_range);
}

TEST(SlipComponent, NumericCarteiraWithoutABankKeepsNone) {
  TFiscBoleto boleto;  // the base layout has no carteira width
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.SetCarteira("9");
  EXPECT_EQ(t.Carteira, "");
  t.SetCarteira("SR");
  EXPECT_EQ(t.Carteira, "SR");
}

// A build carrying one bank of its own name.
std::unique_ptr<TFiscBancoClass> UmBanco(TFiscTipoCobranca tipo, TFiscBanco* owner) {
  if (tipo != TFiscTipoCobranca::cobBancoC6) return nullptr;
  auto b = std::make_unique<TFiscBancoClass>(owner);
  b->Numero = 336;
  b->Nome = "C6BANK";
  return b;
}

TEST(SlipComponent, PlaceOfPaymentFollowsTheBankUnlessSet) {
  DefinirFabricaBancos(&UmBanco);
  struct Desfazer {
    ~Desfazer() { DefinirFabricaBancos(nullptr); }
  } desfazer;
  TFiscBoleto boleto;
  int avisos = 0;
  boleto.OnQuandoAlterarBanco = [&](TFiscBanco& banco) {
    ++avisos;
    EXPECT_EQ(&banco, &boleto.Banco());
  };
  TFiscBanco& banco = boleto.Banco();
  EXPECT_EQ(banco.LocalPagamento(), "Pagar preferencialmente nas agencias do Não definido");
  banco.SetTipoCobranca(TFiscTipoCobranca::cobBancoC6);
  EXPECT_EQ(avisos, 1);
  // The default read before the change does not stick to the new bank.
  EXPECT_EQ(banco.LocalPagamento(), "Pagar preferencialmente nas agencias do C6BANK");

  banco.SetLocalPagamento("Pagável em qualquer banco \t\r\n");
  EXPECT_EQ(banco.LocalPagamento(), "Pagável em qualquer banco");
  TFiscTitulo& antes = boleto.CriarTituloNaLista();
  banco.SetTipoCobranca(TFiscTipoCobranca::cobBancoInter);
  banco.SetTipoCobranca(TFiscTipoCobranca::cobBancoInter);  // same value: no notice
  EXPECT_EQ(avisos, 2);
  EXPECT_EQ(banco.LocalPagamento(), "Pagável em qualquer banco");  // a caller's text stays
  EXPECT_EQ(antes.LocalPagamento, "Pagável em qualquer banco");
}

TEST(SlipComponent, OccurrenceListsAndBankNumbers) {
  const auto remessa = TFiscBoleto::GetOcorrenciasRemessa();
  const auto retorno = TFiscBoleto::GetOcorrenciasRetorno();
  ASSERT_EQ(remessa.size(), 91u);
  ASSERT_EQ(retorno.size(), 254u);
  EXPECT_EQ(remessa.front().Tipo, TFiscTipoOcorrencia::toRemessaRegistrar);
  EXPECT_EQ(remessa.front().Descricao, "Remessa Registrar");
  EXPECT_EQ(retorno.front().Tipo, TFiscTipoOcorrencia::toRetornoAbatimentoCancelado);
  // 302 (no occurrence) is skipped: 301 is followed by 303.
  EXPECT_EQ(retorno[210].Tipo, TFiscTipoOcorrencia::toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo);
  EXPECT_EQ(retorno[211].Tipo, TFiscTipoOcorrencia::toRetornoConfRecPedidoNegativacao);
  EXPECT_EQ(retorno.back().Descricao, "Retorno Confirmação Instrução Anuência");

  EXPECT_EQ(TFiscBoleto::GetTipoCobranca(637, "121"), TFiscTipoCobranca::cobBancoSofisa);
  EXPECT_EQ(Message([] { TFiscBoleto::GetTipoCobranca(2, "0"); }),
            "Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: 2");
}

TEST(SlipComponent, DueDateOfAFactor) {
  struct Case {
    unsigned fator;
    bool reset;
    TFiscData data;
  } cases[] = {
      {1000, true, DataBoleto(2025, 2, 22)}, {1001, true, DataBoleto(2025, 2, 23)},
      {1000, false, DataBoleto(2000, 7, 3)}, {9999, false, DataBoleto(2025, 2, 21)},
      {0, true, 0},                          {0, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TFiscBoleto::CalcularVencimentoBoletoFatorParaData(c.fator, c.reset), c.data) << c.fator;
}

TEST(SlipComponent, WebReturnsOfTheTitles) {
  TFiscBoleto boleto;
  boleto.CriarTituloNaLista().RetornoWeb().DadosRet.TituloRet.NossoNumero = "1";
  boleto.CriarTituloNaLista().RetornoWeb().DadosRet.TituloRet.NossoNumero = "2";
  EXPECT_EQ(boleto.TotalListaRetornoWeb(), 2);
  EXPECT_EQ(boleto.GetListaRetornoWeb(1).DadosRet.TituloRet.NossoNumero, "2");
  // An index outside the titles gets the list's own refusal.
  for (const auto& [indice, texto] : {std::pair{2, "Argument out of range (2)"}, std::pair{-1, "Argument out of range (-1)"}}) {
    try {
      boleto.GetListaRetornoWeb(indice);
      ADD_FAILURE() << indice;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), texto);
    }
  }
  boleto.CriarRetornoWebNaLista().MsgRetorno = "consulta";
  EXPECT_EQ(boleto.ListaConsultaRetornoWeb.Count(), 1);
  EXPECT_EQ(boleto.ListaConsultaRetornoWeb.Objects(0).MsgRetorno, "consulta");
}

// A title's web answer is made on its first change: read before that it is
// empty, and what is written into it stays with that title alone.
TEST(SlipComponent, WebReturnOfATitleIsMadeOnItsFirstChange) {
  TFiscBoleto boleto;
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  const TFiscTitulo& lido = t;
  EXPECT_TRUE(lido.RetornoWeb().DadosRet.TituloRet.NossoNumero.empty());
  EXPECT_EQ(lido.RetornoWeb().ListaRejeicao().Count(), 0);
  t.RetornoWeb().DadosRet.TituloRet.NossoNumero = "123";
  t.RetornoWeb().MsgRetorno = "registrado";
  EXPECT_EQ(lido.RetornoWeb().DadosRet.TituloRet.NossoNumero, "123");
  EXPECT_EQ(boleto.GetListaRetornoWeb(0).MsgRetorno, "registrado");
  const TFiscTitulo& outro = boleto.CriarTituloNaLista();
  EXPECT_TRUE(outro.RetornoWeb().DadosRet.TituloRet.NossoNumero.empty());
  EXPECT_TRUE(boleto.GetListaRetornoWeb(1).MsgRetorno.empty());
}

TEST(SlipComponent, ListQueryWithoutSituationIsRefusedByTheBase) {
  TFiscBoleto boleto;
  EXPECT_EQ(Message([&] { boleto.NaoPermiteFiltroWSNenhum(); }), "IndicadorSituacao não informado");
  boleto.Configuracoes.WebService.Filtro.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbAberto;
  boleto.NaoPermiteFiltroWSNenhum();
}

// A layout naming its occurrences after itself.
class OccurrenceLayout : public TFiscBancoClass {
 public:
  OccurrenceLayout(TFiscBanco* owner, std::string prefixo) : TFiscBancoClass(owner), fPrefixo(std::move(prefixo)) {
    Numero = 999;
  }
  std::string TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) override {
    return fPrefixo + std::to_string(static_cast<int>(tipo));
  }
  std::string TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) override {
    return fPrefixo + " " + TipoOcorrenciaDescricao(tipo);
  }

 private:
  std::string fPrefixo;
};

// A title's occurrence gives the code and text of the bank selected when it
// is read (the INI written after a bank change carries the new bank's text).
TEST(SlipComponent, TheOccurrenceCodeAndTextAreTheSelectedBanks) {
  TFiscBoleto boleto;
  boleto.Banco().DefinirBancoClass(std::make_unique<OccurrenceLayout>(&boleto.Banco(), "A"));
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRetornoLiquidado;
  EXPECT_EQ(t.OcorrenciaOriginal.CodigoBanco(), "A" + std::to_string(static_cast<int>(t.OcorrenciaOriginal.Tipo)));
  EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), "A Retorno Liquidado");
  boleto.Banco().DefinirBancoClass(std::make_unique<OccurrenceLayout>(&boleto.Banco(), "B"));
  EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), "B Retorno Liquidado");
  EXPECT_NE(boleto.GravarArqIni("", "nenhum.ini").find("DescricaoTipoOcorrencia=B Retorno Liquidado"),
            std::string::npos);
}

// INI titles go through the title's setters: widths, the protest pair and
// the accepted codes of the bank apply as they do to a caller.
TEST(SlipIni, TitlesAreFilledThroughTheirSetters) {
  DefinirFabricaBancos(&UmBanco);
  // On a Brazilian machine: decimal comma, dates dd/mm/yyyy.
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  struct Desfazer {
    QLocale local;
    ~Desfazer() {
      DefinirFabricaBancos(nullptr);
      QLocale::setDefault(local);
    }
  } desfazer{antes};
  TFiscBoleto boleto;
  const std::string ini =
      "[BANCO]\nIndiceFisc=40\nLocalPagamento=Em qualquer agência  \nCIP=123\n"
      "[CEDENTE]\nCNPJCPF=11222333000181\n"
      "[Titulo1]\nNumeroDocumento=A1\nNossoNumero=12.345\nVencimento=01/03/2024\nTipoDiasProtesto=1\n"
      "DiasDeProtesto=3\nValorDocumento=10,005\nCodigoMora=2\n"
      "[Titulo2]\nNumeroDocumento=A2\nNossoNumero=12345678901\n";
  EXPECT_EQ(Message([&] { boleto.LerArqIni(ini); }), "Tamanho Máximo do Nosso Número é: 10");
  EXPECT_EQ(boleto.Cedente.CNPJCPF, "11.222.333/0001-81");
  EXPECT_EQ(boleto.Banco().LocalPagamento(), "Em qualquer agência");
  EXPECT_EQ(boleto.Banco().CIP, "123");
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);  // the second stopped the reading
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.NossoNumero, "0000012345");
  EXPECT_EQ(t.DataProtesto, DataBoleto(2024, 3, 6));  // three business days after a Friday
  EXPECT_EQ(t.ValorDocumento, 100000);                // 10,005 to the even cent
  EXPECT_EQ(t.LocalPagamento, "Em qualquer agência");
  EXPECT_EQ(t.CodigoMora, "2");
  EXPECT_EQ(Message([&] { boleto.LerArqIni("[BANCO]\nIndiceFisc=40\n[Titulo1]\nNumeroDocumento=B\nCodigoMora=7\n"); }),
            "Código de Mora/Juros informado não é permitido para este banco!");
}

TEST(SlipSettings, ContentsReplaceTheFilesNamedBefore) {
  TFiscWebService ws;
  ws.ArquivoCRT = "empresa.crt";
  ws.ArquivoKEY = "empresa.key";
  ws.SetCertificado("-----BEGIN CERTIFICATE-----");
  ws.SetChavePrivada("-----BEGIN PRIVATE KEY-----");
  EXPECT_EQ(ws.ArquivoCRT, "");
  EXPECT_EQ(ws.ArquivoKEY, "");
  ws.ArquivoCRT = "outro.crt";  // naming a file afterwards keeps the contents
  EXPECT_EQ(ws.Certificado, "-----BEGIN CERTIFICATE-----");
}

// A component nobody configured talks to the bank's test environment, with
// the default service version, and registers (so Enviar needs titles).
TEST(SlipSettings, ANewComponentRegistersInTheTestEnvironment) {
  TFiscBoleto boleto;
  EXPECT_EQ(boleto.Configuracoes.WebService.Ambiente, TTipoAmbienteWS::tawsHomologacao);
  EXPECT_EQ(boleto.Configuracoes.WebService.VersaoDF, "1.2");
  EXPECT_EQ(boleto.Configuracoes.WebService.Operacao, TOperacao::tpInclui);
  EXPECT_EQ(Message([&] { boleto.Enviar(); }), "Lista de Boletos está vazia");
  // Its bank web services go over OpenSSL, as its settings file says.
  const auto dir = testing::OutputDir("boleto-settings");
  std::filesystem::remove(dir / "config.ini");
  ASSERT_TRUE(boleto.GravarConfiguracao(dir.string() + "/", "config.ini"));
  std::ifstream in(dir / "config.ini");
  const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(ini.find("SSLHttpLib=3"), std::string::npos) << ini;
}

}  // namespace
}  // namespace quinvo::boleto
