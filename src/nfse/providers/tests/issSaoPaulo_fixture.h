#pragma once
// São Paulo's own layout against the loopback double, as its tests share it:
// the credentials of the company, the SOAP answer with the escaped
// RetornoXML, an RPS, openssl run over the signed texts and the fixture
// with the component on the double. The batch's round trip leaves
// test-output/nfse-providers/isssaopaulo/ (requests/ with the component's
// copies, mock-log.jsonl).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>

#include "dfe/text/fiscal_text.h"
#include "nfse/providers/issSaoPaulo.h"
#include "nfse/providers/own_layout_signed_text.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/testing/reference_data.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfse {

using namespace testing;
using nlohmann::json;

inline constexpr const char* kNs = "http://www.prefeitura.sp.gov.br/nfe";
inline constexpr const char* kWSUser = "qv-usuario";
inline constexpr const char* kWSSenha = "qv-S3nha&<\"x";
inline constexpr const char* kWSChaveAcesso = "qv-Chave&<\"x";
inline constexpr const char* kWSChaveAutoriz = "qv-Autoriz&<\"x";
inline constexpr const char* kWSFraseSecr = "qv-Frase&<\"x";

inline fs::path SaidaSP() { return quinvo::test_output::Folder("nfse-providers") / "isssaopaulo"; }

inline std::string Rodar(const std::string& cmd) {
  std::string out;
  if (FILE* f = ::popen((cmd + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) out += buf;
    const int rc = ::pclose(f);
    if (rc != 0) out = "rc " + std::to_string(rc) + ": " + out;
    else out = "OK";
  }
  return out;
}

inline std::string Soap(const std::string& resposta, const std::string& resultado) {
  // The answer document travels escaped inside RetornoXML.
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
         "envelope/\"><soap:Body><" + resultado + "Response xmlns=\"" + kNs + "\"><RetornoXML>" +
         dfe::texto::EscaparXml(resposta) + "</RetornoXML></" + resultado + "Response></soap:Body></soap:Envelope>";
}

inline void Rps(TNFSe& n, const std::string& numero, dfe::TDateTime data) {
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = data;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345678";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "99.888.777/0001-61";
  n.Tomador.RazaoSocial = "Cliente & Filhos";
  n.Servico.ItemListaServico = "01.01";
  n.Servico.Discriminacao = "Linha 1;Linha 2";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.Aliquota = 5;
}

class NFSeSaoPaulo : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    caso_ = SaidaSP() / "cases" / info->name();
    fs::remove_all(caso_);
    mock_ = std::make_unique<TMockNFSe>(caso_ / "mock");
    c_ = Componente(ve100, false);
  }
  void TearDown() override {
    // The batch's round trip leaves its copies and log as the class's (the
    // tests run side by side).
    const std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (nome.rfind("ABatchGoes", 0) != 0) return;
    if (fs::exists(mock_->Log())) {
      fs::create_directories(SaidaSP());
      fs::copy_file(mock_->Log(), SaidaSP() / "mock-log.jsonl", fs::copy_options::overwrite_existing);
    }
    if (fs::exists(caso_ / "requests")) {
      fs::create_directories(SaidaSP() / "requests");
      for (auto& e : fs::directory_iterator(caso_ / "requests"))
        fs::copy_file(e.path(), SaidaSP() / "requests" / e.path().filename(), fs::copy_options::overwrite_existing);
    }
    fs::copy_file(mock_->Ca(), SaidaSP() / "ca.pem", fs::copy_options::overwrite_existing);
  }

  std::unique_ptr<TFiscNFSeX> Componente(TVersaoNFSe versao, bool producao, const std::string& extra = {}) {
    const std::string servicos = "[3550308]\nNome=Sao Paulo\nUF=SP\nProvedor=ISSSaoPaulo\nVersao=***\n"
                                 "ProRecepcionar=" + mock_->Url("/ws/lotenfe.asmx") + "\nHomRecepcionar=" +
                                 mock_->Url("/ws/lotenfe.asmx") + "\n" + extra;
    auto c = NovoComponente(servicos, caso_ / "docs", mock_->Ca());
    c->Configuracoes().Arquivos().SetPathSalvar((caso_ / "requests").string());
    if (producao) c->Configuracoes().WebServices().Ambiente = dfe::taProducao;
    c->Configuracoes().WebServices().QuebradeLinha = ";";  // the component's mark, the provider's is "|"
    auto& e = c->Configuracoes().Geral().Emitente;
    e.CNPJ = "11.222.333/0001-81";
    e.InscMun = "1234567";
    e.WSUser = kWSUser;
    e.WSSenha = kWSSenha;
    e.WSFraseSecr = kWSFraseSecr;
    e.WSChaveAcesso = kWSChaveAcesso;
    e.WSChaveAutoriz = kWSChaveAutoriz;
    c->Configuracoes().Geral().SetVersao(versao);
    c->Configuracoes().Geral().SetCodigoMunicipio(3550308);
    c->Configuracoes().Geral().SetVersao(versao);
    EXPECT_NE(c->Provider(), nullptr);
    if (c->Provider()) {
      EXPECT_EQ(c->Provider()->NomeClasse(), "TFiscNFSeProviderISSSaoPaulo");
      c->Provider()->ConfigSchemas().Validar = false;  // the municipality's schemas are not published here
    }
    return c;
  }

  // The query of NFS-e of the given kind: by number, or the issuer's notes
  // issued or taken in a period.
  const TNFSeWebserviceResponse& ConsultarNFSe(TtpConsulta tipo, const std::string& numero, dfe::TDateTime inicio,
                                               dfe::TDateTime fim) {
    TInfConsultaNFSe i;
    i.tpConsulta = tipo;
    i.NumeroIniNFSe = numero;
    i.CNPJPrestador = i.CNPJTomador = "11222333000181";
    i.DataInicial = inicio;
    i.DataFinal = fim;
    c_->ConsultarNFSeGenerico(i);
    return c_->WebService().ConsultaNFSe;
  }

  TFiscNFSeProviderISSSaoPaulo& Provedor() { return dynamic_cast<TFiscNFSeProviderISSSaoPaulo&>(*c_->Provider()); }

  // The signature verifies over the text with the company's public key.
  std::string VerificarTexto(const std::string& nome, const std::string& texto, const std::string& assinatura) {
    const fs::path d = caso_ / "openssl";
    Gravar(d / "cert.pem", Pki().company().cert_pem);
    Gravar(d / (nome + ".txt"), texto);
    Gravar(d / (nome + ".b64"), assinatura + "\n");
    const std::string p = "'" + d.string() + "/";
    const std::string r = Rodar("openssl x509 -pubkey -noout -in " + p + "cert.pem' > " + p + "pub.pem'");
    if (r != "OK") return r;
    if (const std::string b = Rodar("openssl base64 -d -A -in " + p + nome + ".b64' -out " + p + nome + ".sig'"); b != "OK")
      return b;
    return Rodar("openssl dgst -sha1 -verify " + p + "pub.pem' -signature " + p + nome + ".sig' " + p + nome + ".txt'");
  }

  fs::path caso_;
  std::unique_ptr<TMockNFSe> mock_;
  std::unique_ptr<TFiscNFSeX> c_;
};

}  // namespace quinvo::nfse
