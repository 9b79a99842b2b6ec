// The DPS document itself: the technical-note level read from the services
// INI and its checks, the identification elements and the parties with
// their addresses.
#include <gtest/gtest.h>

#include "nfse/national/dps_writer.h"
#include "nfse/testing/nfse_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

class NFSeDpsPartes : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = Saida() / "dps-partes" / std::to_string(::getpid()); }
  void Componente(const std::string& versao, const std::string& nt) {
    c_ = NovoComponente("[3550308]\nNome=São Paulo\nUF=SP\nProvedor=PadraoNacional\n[PadraoNacional]\nVersao=" +
                            versao + "\nHomRecepcionar=https://127.0.0.1:9/\nHomVersaoNT=" + nt + "\n",
                        dir_, Saida() / "ca.pem");
    c_->Configuracoes().Geral().Emitente.CNPJ = "11222333000181";
    c_->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    ASSERT_NE(c_->Provider(), nullptr);
  }
  std::string Gerar(const TNFSe& nota, std::string* alertas = nullptr, const std::string& nt = "",
                    const std::string& versao = "1.01") {
    Componente(versao, nt);
    TNFSe n = nota;
    std::string xml, a;
    EXPECT_TRUE(c_->Provider()->GerarXml(n, xml, a));
    if (alertas) *alertas = a;
    return xml;
  }
  std::string Falha(const TNFSe& nota, const std::string& nt, const std::string& versao = "1.01") {
    Componente(versao, nt);
    TNFSe n = nota;
    std::string xml, a;
    try {
      c_->Provider()->GerarXml(n, xml, a);
    } catch (const EFiscNFSeException& e) {
      return e.what();
    }
    return {};
  }
  fs::path dir_;
  std::unique_ptr<TFiscNFSeX> c_;
};

TEST_F(NFSeDpsPartes, TechnicalNoteLevelAndItsChecks) {
  TNFSe n;
  NotaNacionalBasica(n, "9", "Consultoria");
  EXPECT_NE(Gerar(n, nullptr, " 009.1.01 ").find("<finNFSe>0</finNFSe>"), std::string::npos);
  EXPECT_NE(Gerar(n, nullptr, "009.1.02").find("versao=\"1.02\""), std::string::npos);
  const std::string semNivel = Gerar(n, nullptr, "");
  EXPECT_NE(semNivel.find("versao=\"1.01\""), std::string::npos);
  for (const char* ausente : {"<finNFSe>", "<indDest>"}) EXPECT_EQ(semNivel.find(ausente), std::string::npos) << ausente;

  EXPECT_EQ(Falha(n, "009.1.03"), "VersaoNT do Padrao Nacional nao suportada: 009.1.03");
  EXPECT_EQ(Falha(n, "009.1.01", "1.00"), "NT009 exige a versao XML 1.01 da DPS.");
  TNFSe m = n;
  m.IBSCBS.finNFSe = fnfsCredito;
  EXPECT_EQ(Falha(m, "009.1.01"), "NT009: finalidade nao suportada pelo pacote de producao restrita de 20/10/2026.");
  m = n;
  m.IBSCBS.dest.xNome = "Outro";
  EXPECT_EQ(Falha(m, "009.1.01"), "NT009: informe o destinatario conforme indDest.");
  m = n;
  m.IBSCBS.indDest = idTomadorAdquirenteIguais;
  EXPECT_EQ(Falha(m, "009.1.01"), "NT009: informe o destinatario conforme indDest.");
  m = n;
  m.Servico.Valores.ValorDeducoes = 10;
  m.infNFSe.valores.vCalcDR = 10;
  EXPECT_EQ(Falha(m, "009.1.01"), "");
  m.infNFSe.valores.vCalcDR = 9;
  EXPECT_EQ(Falha(m, "009.1.01"),
            "NT009: vDedRed e gReeRepRes nao existem no leiaute NT 009; use vAjusteBCISSQN, pAjusteBCISSQN ou "
            "docAjusteBC.");

  // The recipient's name is measured in characters: 150 accented letters
  // are within the limit, one more is over it.
  m = n;
  m.IBSCBS.indDest = idTomadorAdquirenteIguais;
  for (const auto& [letras, alerta] : {std::pair{150, false}, std::pair{151, true}}) {
    m.IBSCBS.dest.xNome.clear();
    for (int i = 0; i < letras; ++i) m.IBSCBS.dest.xNome += "é";
    std::string alertas;
    Gerar(m, &alertas, "009.1.01");
    EXPECT_EQ(alertas.find("Tamanho maior que o máximo permitido") != std::string::npos, alerta)
        << letras << ": " << alertas;
  }
}

TEST_F(NFSeDpsPartes, IdentificationAndParties) {
  TNFSe n;
  NotaNacionalBasica(n, "9", "Consultoria");
  n.IdentificacaoRps.Serie = "A";
  n.Prestador.RazaoSocial = "Prestadora";
  n.Prestador.Endereco.Endereco = "Rua A";
  n.Prestador.Endereco.Numero = "1";
  n.Prestador.Endereco.Bairro = "Centro";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "1234567890";  // ten digits: a CPF with its leading zero
  n.subst.chSubstda = std::string(50, '3');
  n.subst.cMotivo = cmOutros;
  n.subst.xMotivo = "Dez letras";
  std::string alertas;
  std::string x = Gerar(n, &alertas);
  EXPECT_NE(x.find("<serie>0</serie><nDPS>9</nDPS>"), std::string::npos) << x;
  // No RPS date: the emission date, with the offset of the time-zone setting.
  EXPECT_NE(x.find("<dhEmi>2026-03-10T10:00:00"), std::string::npos) << x;
  EXPECT_EQ(x.find("cMotivoEmisTI"), std::string::npos);
  EXPECT_NE(x.find("<cMotivo>99</cMotivo><xMotivo>Dez letras</xMotivo></subst><prest>"), std::string::npos) << x;
  EXPECT_NE(alertas.find("Tamanho menor que o mínimo permitido"), std::string::npos) << alertas;
  // The provider issuing: neither its name nor its address.
  EXPECT_NE(x.find("<prest><CNPJ>11222333000181</CNPJ><regTrib>"), std::string::npos) << x;
  // A taker without municipality or country has no address.
  EXPECT_NE(x.find("<toma><CPF>01234567890</CPF><xNome>Cliente</xNome></toma>"), std::string::npos) << x;

  // The taker issuing: the provider's name and address, without endNac while it has no CEP.
  n.tpEmit = teTomador;
  n.Tomador.Endereco.CodigoMunicipio = "3106200";
  x = Gerar(n);
  EXPECT_NE(x.find("<xNome>Prestadora</xNome><end><xLgr>Rua A</xLgr><nro>1</nro><xBairro>Centro</xBairro></end>"),
            std::string::npos)
      << x;
  EXPECT_NE(x.find("<xNome>Cliente</xNome><end><endNac><cMun>3106200</cMun><CEP></CEP></endNac>"), std::string::npos)
      << x;

  // No taker name: no taker at all; no competence: an empty element and its alert.
  n.Tomador.RazaoSocial.clear();
  n.Competencia = TDateTime{};
  x = Gerar(n, &alertas);
  EXPECT_EQ(x.find("<toma>"), std::string::npos);
  EXPECT_EQ(x.find("<dCompet>2"), std::string::npos);
  EXPECT_NE(x.find("dCompet"), std::string::npos);
  EXPECT_NE(alertas.find("Nenhum valor informado"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::nfse
