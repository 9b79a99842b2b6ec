#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLocale>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/testing/message.h"
#include "boleto/testing/output.h"
#include "platform/crypto/secret_box.h"
#include "platform/os/paths.h"

namespace quinvo::boleto {
namespace {

namespace fs = std::filesystem;
std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

// Decimals and dates follow the machine's regional settings: the cases run
// on a Brazilian machine unless they say otherwise.
class BoletoIni : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InstalarBancos();
    boleto.Relogio = [] { return EncodeDateTime(2025, 3, 14, 9, 0, 0); };
  }
  void TearDown() override { QLocale::setDefault(antes); }
  const QLocale antes;
  TFiscBoleto boleto;
};

const char* const kIni = R"([Cedente]
Nome=EMPRESA MODELO
CNPJCPF=11222333000181
TipoInscricao=5
TipoDocumento=1
CodigoCedente=123456
MODALIDADE=01
RespEmis=1
CaracTitulo=2
[Banco]
IndiceFisc=57
CNAB=0
VersaoArquivo=810
LocalPagamento=PAGAVEL EM QUALQUER BANCO
OrientacoesBanco=LINHA 1|LINHA 2
LeCedenteRetorno=1
[Conta]
Conta=12345
DigitoConta=6
Agencia=3069
[WebService]
ClientID=cliente
ClientSecret=segredo
Senha=senha-do-certificado
ArquivoPFX=certs/empresa.pfx
[Titulo]
NumeroDocumento=NF-1
Vencimento=10/04/2025
ValorDocumento=1234,56
ValorMoraJuros=0,5
Carteira=01
Mensagem=PRIMEIRA|SEGUNDA
Sacado.CNPJCPF=123.456.789-09
Sacado.CEP=01001-000
CodigoMora=0
[NFe1]
ChaveNFe=35250311222333000181550010000000011000000017
NumNFe=1
ValorNFe=1234,56
EmissaoNFe=14/03/2025
[NFe1-2]
ChaveNFe=35250311222333000181550010000000021000000013
[Titulo2]
NumeroDocumento=NF-2
Vencimento=not a date
ValorDocumento=1.234,56
[Titulo3]
NumeroDocumento=FIM
[Titulo4]
NumeroDocumento=NF-4
)";

TEST_F(BoletoIni, ReadsSettingsTitlesAndNFe) {
  boleto.Cedente.PIX = {TFiscPIXTipoChave::tchEmail, "pix@empresa.com.br"};
  ASSERT_TRUE(boleto.LerArqIni(kIni));
  const TFiscCedente& c = boleto.Cedente;
  EXPECT_EQ(c.Nome, "EMPRESA MODELO");
  EXPECT_EQ(c.TipoInscricao, TFiscPessoa::pJuridica);  // 5 is not a kind
  EXPECT_EQ(c.TipoDocumento, 2);                      // the file counts from 0
  EXPECT_EQ(c.ResponEmissao, TFiscResponEmissao::tbBancoEmite);
  EXPECT_EQ(c.CaracTitulo, TFiscCaracTitulo::tcCaucionada);
  EXPECT_EQ(c.PIX.TipoChavePIX, TFiscPIXTipoChave::tchNenhuma);  // absent key clears it
  EXPECT_EQ(c.PIX.Chave, "");
  EXPECT_EQ(c.Conta, "000000012345");  // through its setter: the bank's width
  EXPECT_EQ(c.Agencia, "3069");
  EXPECT_EQ(c.CedenteWS.ClientSecret, "segredo");
  EXPECT_EQ(boleto.Configuracoes.WebService.ArquivoPFX, "certs/empresa.pfx");
  EXPECT_EQ(boleto.Banco().Numero(), 756);
  EXPECT_EQ(boleto.Banco().BancoClass().LayoutVersaoArquivo, 810);
  EXPECT_EQ(boleto.LayoutRemessa, TFiscLayoutRemessa::c240);
  EXPECT_TRUE(boleto.LeCedenteRetorno);

  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);  // "FIM" ends the list
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.NumeroDocumento, "NF-1");
  EXPECT_EQ(t.Vencimento, DataBoleto(2025, 4, 10));
  EXPECT_EQ(t.ValorDocumento, 12345600);
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.5);
  EXPECT_EQ(t.CodigoMora, "1");  // interest with code 0 becomes 1
  EXPECT_EQ(t.Carteira, "1");
  EXPECT_EQ(t.Mensagem, (std::vector<std::string>{"PRIMEIRA", "SEGUNDA"}));
  EXPECT_EQ(t.Sacado.CNPJCPF, "12345678909");
  EXPECT_EQ(t.Sacado.CEP, "01001000");
  EXPECT_EQ(t.Aceite, TFiscAceiteTitulo::atNao);
  EXPECT_EQ(t.CodigoNegativacao, TFiscCodigoNegativacao::cnNaoProtestar);
  ASSERT_EQ(t.ListaDadosNFe.size(), 2u);
  EXPECT_EQ(t.ListaDadosNFe[0].ValorNFe, 12345600);
  EXPECT_EQ(t.ListaDadosNFe[0].EmissaoNFe, DataBoleto(2025, 3, 14));
  EXPECT_EQ(t.ListaDadosNFe[1].ChaveNFe, "35250311222333000181550010000000021000000013");
  const TFiscTitulo& u = *boleto.ListadeBoletos()[1];
  EXPECT_DOUBLE_EQ(u.Vencimento, DataBoleto(2025, 3, 14) + 9.0 / 24);  // not a date: now
  EXPECT_EQ(u.ValorDocumento, 0);                      // a dot is not the decimal separator
}

TEST_F(BoletoIni, ReadingRulesAndRefusals) {
  EXPECT_FALSE(boleto.LerArqIni("[Arquivos]\nLogNivel=3\nNomeArquivoLog=boleto.log\n"));
  EXPECT_EQ(boleto.Configuracoes.Arquivos.LogNivel, 3);

  const struct {
    const char* ini;
    const char* message;
  } refusals[] = {
      {"nada", "Arquivo: nada não encontrado."},
      {"", "String INI informada não é válida."},
      {"[Banco]\nNumero=0\n", "Banco não definido ou não implementado no FiscBoleto!"},
      {"[Titulo1]\nNumeroDocumento=1\n", "Banco não definido ou não implementado no FiscBoleto!"},
  };
  for (const auto& r : refusals) EXPECT_EQ(Message([&] { boleto.LerArqIni(r.ini); }), r.message) << r.ini;
  // A number whose class depends on the carteira is taken with carteira 0.
  EXPECT_EQ(Message([&] { boleto.LerArqIni("[Banco]\nNumero=637\n"); }), "");
  EXPECT_EQ(boleto.Banco().TipoCobranca(), TFiscTipoCobranca::cobBancoSofisaSantander);

  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoSicoob);
  EXPECT_EQ(Message([&] { boleto.LerArqIni("[ConsultaAPI]\nIndicadorSituacaoBoleto=1\n"); }),
            "Nenhuma Data Definida para Consulta!");
  ASSERT_TRUE(boleto.LerArqIni("[ConsultaAPI]\nIndicadorSituacaoBoleto=2\nDataInicioVencimento= 01/03/2025 \n"));
  const TFiscBoletoWSFiltroConsulta& f = boleto.Configuracoes.WebService.Filtro;
  EXPECT_EQ(f.indicadorSituacao, TFiscIndicadorSituacaoBoleto::isbBaixado);
  EXPECT_EQ(f.dataVencimento.DataInicio, DataBoleto(2025, 3, 1));
  EXPECT_EQ(f.dataVencimento.DataFinal, DataBoleto(2025, 3, 1));
  EXPECT_EQ(f.dataMovimento.DataInicio, 0);

  // A query without a situation: refused by the layouts that need one,
  // taken by Itaú's.
  const char* semSituacao = "[ConsultaAPI]\nIndicadorSituacaoBoleto=0\nDataInicioVencimento=01/03/2025\n";
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBradesco);
  EXPECT_EQ(Message([&] { boleto.LerArqIni(semSituacao); }), "IndicadorSituacao não informado");
  boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobItau);
  EXPECT_EQ(Message([&] { boleto.LerArqIni(semSituacao); }), "");
  EXPECT_EQ(f.indicadorSituacao, TFiscIndicadorSituacaoBoleto::isbNenhum);
  EXPECT_EQ(f.dataVencimento.DataInicio, DataBoleto(2025, 3, 1));

  // CNAB: 0 is CNAB 240, other values 400; no key, or one that is not a
  // number, leaves it. "TipoDocumento" likewise keeps what is held.
  const struct {
    const char* ini;
    TFiscLayoutRemessa want;
    uint8_t tipoDocumento;
  } layouts[] = {{"[Banco]\nIndiceFisc=57\nCNAB=2\n[Cedente]\nTipoDocumento=0\n", TFiscLayoutRemessa::c400, 1},
                 {"[Banco]\nIndiceFisc=57\nCNAB=x\n[Cedente]\nTipoDocumento=x\n", TFiscLayoutRemessa::c400, 1},
                 {"[Banco]\nIndiceFisc=57\nCNAB=0\n[Cedente]\nTipoDocumento=1\n", TFiscLayoutRemessa::c240, 2},
                 {"[Banco]\nIndiceFisc=57\nCNAB=\n[Cedente]\nTipoDocumento=2,5\n", TFiscLayoutRemessa::c240, 2},
                 {"[Banco]\nIndiceFisc=57\n[Cedente]\nNome=X\n", TFiscLayoutRemessa::c240, 2}};
  for (const auto& l : layouts) {
    boleto.LerArqIni(l.ini);
    EXPECT_EQ(boleto.LayoutRemessa, l.want) << l.ini;
    EXPECT_EQ(boleto.Cedente.TipoDocumento, l.tipoDocumento) << l.ini;
  }

  // Certificate files are taken as given, a relative path that climbs a
  // folder included.
  ASSERT_TRUE(boleto.LerArqIni("[WebService]\nArquivoPFX=../certificados/empresa.pfx\nArquivoCRT=../a.crt\n"));
  EXPECT_EQ(boleto.Configuracoes.WebService.ArquivoPFX, "../certificados/empresa.pfx");
  EXPECT_EQ(boleto.Configuracoes.WebService.ArquivoCRT, "../a.crt");
}

// A value of several lines: every "|" breaks a line and a break at the
// end adds none.
TEST_F(BoletoIni, SeveralLinesInOneValue) {
  const struct {
    const char* valor;
    std::vector<std::string> linhas;
  } cases[] = {
      {"UM|DOIS|", {"UM", "DOIS"}},
      {"UM||DOIS", {"UM", "", "DOIS"}},
      {"|", {""}},
  };
  for (const auto& c : cases) {
    TFiscBoleto b;
    // The bank is chosen first: the orientations go to the layout in use.
    ASSERT_TRUE(b.LerArqIni("[Banco]\nIndiceFisc=57\n"));
    ASSERT_TRUE(b.LerArqIni(std::string("[Banco]\nIndiceFisc=57\nOrientacoesBanco=") + c.valor +
                            "\n[Titulo1]\nNumeroDocumento=NF-1\nMensagem=" + c.valor + "\n"))
        << c.valor;
    EXPECT_EQ(b.ListadeBoletos()[0]->Mensagem, c.linhas) << c.valor;
    EXPECT_EQ(b.Banco().BancoClass().OrientacoesBanco, c.linhas) << c.valor;
  }
}

// The web-service drivers this build lacks are refused as the facade
// refuses them; a new PFX file drops the PFX data held.
TEST_F(BoletoIni, WebServiceDriversAndCertificateFile) {
  const struct {
    const char* ini;
    const char* message;
  } cases[] = {
      {"[WebService]\nSSLCryptLib=2\n", "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"},
      {"[WebService]\nSSLXmlSignLib=1\n",
       "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE DFE_SEM_XMLSEC}"},
      {"[WebService]\nSSLXmlSignLib=2\n", "Suporte a \"xsMsXml\" foi desativado por compilação {$DEFINE DFE_SEM_MSXML}"},
      {"[WebService]\nSSLXmlSignLib=3\n",
       "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação {$DEFINE "
       "DFE_SEM_MSXML}"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(testing::MessageOf<dfe::EFiscDFeException>([&] { boleto.LerArqIni(c.ini); }), c.message) << c.ini;
  TFiscWebService& w = boleto.Configuracoes.WebService;
  ASSERT_TRUE(boleto.LerArqIni("[WebService]\nSSLCryptLib=1\nSSLXmlSignLib=4\n"));
  EXPECT_EQ(w.SSLCryptLib, 1);
  EXPECT_EQ(w.SSLXmlSignLib, 4);

  w.DadosPFX = "bytes of the old certificate";
  w.ArquivoPFX = "certs/antigo.pfx";
  ASSERT_TRUE(boleto.LerArqIni("[WebService]\nArquivoPFX=certs/antigo.pfx\n"));
  EXPECT_EQ(w.DadosPFX, "bytes of the old certificate") << "the same file keeps its data";
  ASSERT_TRUE(boleto.LerArqIni("[WebService]\nArquivoPFX=certs/novo.pfx\n"));
  EXPECT_EQ(w.ArquivoPFX, "certs/novo.pfx");
  EXPECT_EQ(w.DadosPFX, "");
}

// On an English machine decimals take a point and dates its month-first
// short form; the Brazilian forms are then not numbers or dates.
TEST_F(BoletoIni, DecimalsAndDatesFollowTheMachine) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_TRUE(boleto.LerArqIni("[Banco]\nIndiceFisc=57\n[Titulo]\nNumeroDocumento=NF-1\nVencimento=4/10/25\n"
                               "ValorDocumento=1234.56\nValorMoraJuros=+0.5\nDataDocumento=14/03/2025\n"
                               "[Titulo2]\nNumeroDocumento=NF-2\nValorDocumento=1234,56\nVencimento=12/31/2025\n"));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(t.Vencimento, DataBoleto(2025, 4, 10));
  EXPECT_EQ(t.ValorDocumento, 12345600);
  EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.5);
  EXPECT_NE(t.DataDocumento, DataBoleto(2025, 3, 14)) << "the Brazilian form is no date here";
  const TFiscTitulo& t2 = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(t2.ValorDocumento, 0) << "the comma is no decimal separator here";
  EXPECT_EQ(t2.Vencimento, DataBoleto(2025, 12, 31));
  const std::string text = boleto.GravarArqIni("", "nenhum.ini");
  for (const char* line : {"ValorDocumento=1234.56\r\n", "Vencimento=4/10/25\r\n", "ValorMoraJuros=0.5\r\n",
                           "DataCredito=12/30/99\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// An "IndiceFisc" beyond the bank list is no member: the bank number
// selects the bank instead.
TEST_F(BoletoIni, AnIndexBeyondTheBanksFallsToTheBankNumber) {
  ASSERT_TRUE(boleto.LerArqIni("[BANCO]\nIndiceFisc=9999\nNumero=756\n"));
  EXPECT_EQ(boleto.Banco().Numero(), 756);
  EXPECT_LT(static_cast<int>(boleto.Banco().TipoCobranca()), kTipoCobrancaCount);
}

TEST_F(BoletoIni, WritesSettingsAndTitlesForARoundTrip) {
  ASSERT_TRUE(boleto.LerArqIni(kIni));
  boleto.Cedente.TipoDocumento = 1;
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  t.DescricaoMotivoRejeicaoComando = {"Um", "Dois", "Tres"};
  t.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRetornoLiquidado;
  boleto.Cedente.CedenteWS.KeyUser = "chave-do-usuario-do-banco";
  // Amounts go with all their digits.
  t.ValorAbatimento = 1234567891200;
  t.ValorOutrasDespesas = 10000001234;
  t.ValorMoraJuros = 1.23456789012;

  const fs::path dir = testing::OutputDir("boleto/ini");
  paths::SetRoot(dir / "root");  // the secret box's key goes there
  {
    std::ofstream existing(dir / "Retorno.ini");
    existing << "[Proprio]\nChave=valor\n[CEDENTE]\nNome=ANTIGO\n";
  }
  const std::string text = boleto.GravarArqIni(dir.string(), "");
  EXPECT_NE(text.find("[Proprio]"), std::string::npos);  // based on the existing file
  EXPECT_NE(text.find("Nome=EMPRESA MODELO"), std::string::npos);
  EXPECT_EQ(text.find("ANTIGO"), std::string::npos);
  // The credentials go sealed, never in clear.
  for (const char* secret : {"segredo", "senha-do-certificado", "chave-do-usuario"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  for (const char* sealed : {"ClientSecret=qsb1:", "Senha=qsb1:", "KeyUser=qsb1:"})
    EXPECT_NE(text.find(sealed), std::string::npos) << sealed;
  for (const char* line : {"MotivoRejeicao1=Um", "MotivoRejeicao3=Tres", "CodTipoOcorrencia=toRetornoLiquidado",
                           "ValorDocumento=1234,56", "DataCredito=30/12/1899", "ValorAbatimento=123456789,12\r\n",
                           "ValorOutrasDespesas=1000000,1234\r\n", "ValorMoraJuros=1,23456789012\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  // The settings read back give the same settings.
  TFiscBoleto other;
  ASSERT_TRUE(other.LerArqIni(text));
  EXPECT_EQ(other.Cedente.CedenteWS.KeyUser, "chave-do-usuario-do-banco");
  EXPECT_EQ(other.Cedente.CedenteWS.ClientSecret, "segredo");
  EXPECT_EQ(other.Configuracoes.WebService.Senha, "senha-do-certificado");
  const TFiscTitulo& lido = *other.ListadeBoletos()[0];
  EXPECT_EQ(lido.ValorAbatimento, 1234567891200);
  EXPECT_EQ(lido.ValorOutrasDespesas, 10000001234);
  EXPECT_DOUBLE_EQ(lido.ValorMoraJuros, 1.23456789012);
  // Sealing draws a new nonce each time, "TipoDocumento" grows by 1 and
  // "ResponEmissao" is not read back: the texts match but for those.
  auto sem_chave = [](std::string t) {
    for (const char* chave :
         {"ClientSecret=qsb1:", "KeyUser=qsb1:", "Senha=qsb1:", "\nTipoDocumento=", "\nResponEmissao="}) {
      const size_t at = t.find(chave);
      EXPECT_NE(at, std::string::npos) << chave;
      if (at != std::string::npos) t.erase(at, t.find('\n', at + 1) - at);
    }
    return t;
  };
  EXPECT_EQ(sem_chave(other.GravarArqIni("", "nenhum.ini", true)), sem_chave(boleto.GravarArqIni("", "nenhum.ini", true)));
  // A clear key of an older file is still read; one sealed by another installation reads empty.
  TFiscBoleto antigo;
  ASSERT_TRUE(antigo.LerArqIni("[WebService]\nKeyUser=chave-em-claro\n"));
  EXPECT_EQ(antigo.Cedente.CedenteWS.KeyUser, "chave-em-claro");
  EXPECT_NE(antigo.GravarArqIni("", "nenhum.ini", true).find("KeyUser=qsb1:"), std::string::npos);
  const std::string alheia = crypto::SecretBox(dir / "outra.key").Seal("de-outro");
  ASSERT_TRUE(antigo.LerArqIni("[WebService]\nKeyUser=" + alheia + "\n"));
  EXPECT_EQ(antigo.Cedente.CedenteWS.KeyUser, "");
  // "TipoDocumento" goes as held and comes back plus 1; "ResponEmissao" is
  // written under a key the reader does not read ("RespEmis").
  EXPECT_NE(text.find("TipoDocumento=1\r\n"), std::string::npos);
  EXPECT_EQ(other.Cedente.TipoDocumento, 2);
  EXPECT_NE(text.find("ResponEmissao=1\r\n"), std::string::npos);
  EXPECT_EQ(text.find("RespEmis="), std::string::npos);
  EXPECT_EQ(other.Cedente.ResponEmissao, TFiscCedente().ResponEmissao);

  // The folder and the name are joined as given.
  fs::remove(dir / "boleto-config.ini");
  ASSERT_TRUE(boleto.GravarConfiguracao((dir / "boleto-").string(), "config.ini"));
  EXPECT_TRUE(fs::exists(dir / "boleto-config.ini"));
  ASSERT_TRUE(boleto.GravarConfiguracao(dir.string() + "/", "config.ini"));
  // A file that cannot be written is no success.
  EXPECT_NE(Message([&] { boleto.GravarConfiguracao((dir / "nao-existe" / "").string(), "config.ini"); }), "");
  struct stat st {};
  ASSERT_EQ(stat((dir / "config.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A name that climbs a folder is joined as given too.
  fs::create_directories(dir / "sub");
  fs::remove(dir / "acima.ini");
  ASSERT_TRUE(boleto.GravarConfiguracao((dir / "sub" / "").string(), "../acima.ini"));
  EXPECT_TRUE(fs::exists(dir / "acima.ini"));
  std::ifstream gravado(dir / "config.ini", std::ios::binary);
  const std::string conteudo{std::istreambuf_iterator<char>(gravado), {}};
  EXPECT_NE(conteudo.find("KeyUser=qsb1:"), std::string::npos);
  EXPECT_EQ(conteudo.find("chave-do-usuario"), std::string::npos);
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo::boleto
