#pragma once
// The own APIs of the vendors against the loopback double, as their tests
// share them: the issuer's user, a national NFS-e and event, the SOAP and
// unsigned answers, the cancellation, the refusals and the frame of these
// classes with their basic credentials masked in the double's log. Each
// class leaves test-output/nfse-providers/<class>apipropria/ (requests/ with
// the component's copies, log.jsonl and mock-log.jsonl with the credentials
// masked, the requests of each step, answers.tsv).
#include <filesystem>
#include <functional>

#include "dfe/xml/fisc_xml_document.h"
#include "nfse/national/packing.h"
#include "nfse/providers/tests/api_propria_fixture.h"
#include "platform/base/testing/reference_data.h"
#include "platform/crypto/encoding.h"
#include "platform/report/testing/pdf_tools.h"
namespace quinvo::nfse {

using namespace testing;
using nlohmann::json;

inline constexpr const char* kUsuario = "QvUser&<\"1";
inline const std::string kChave = "31062001211222333000181000000000012326030000001235";

// Base64 of "user:password" (ASCII here, so the code page changes nothing).
inline std::string Basica() { return crypto::Base64Encode(std::string(kUsuario) + ":" + kSenha); }

inline std::string NFSe(const std::string& numero, const std::string& dps) {
  return "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infNFSe Id=\"NFS" + kChave +
         "\"><nNFSe>" + numero + "</nNFSe><dhProc>2026-03-10T10:00:05-03:00</dhProc><DPS versao=\"1.01\"><infDPS "
         "Id=\"DPS1\"><nDPS>" + dps + "</nDPS></infDPS></DPS></infNFSe></NFSe>";
}

// An event document whose Id carries the event code after the key.
inline std::string Evento(const std::string& codigo) {
  return "<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infEvento Id=\"EVT" + kChave + codigo +
         "001\"><nSeqEvento>1</nSeqEvento><dhProc>2026-03-11T09:00:01-03:00</dhProc><pedRegEvento><infPedReg Id=\"PRE" +
         kChave + codigo + "001\"><chNFSe>" + kChave + "</chNFSe></infPedReg></pedRegEvento></infEvento></evento>";
}

inline std::string Soap(const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo + "</soap:Body></soap:Envelope>";
}

inline std::string Codigos(const TNFSeWebserviceResponse& r) {
  std::string c;
  for (int i = 0; i < r.Erros().Count(); ++i) c += (c.empty() ? "" : ",") + r.Erros()[i].Codigo;
  return c;
}

// An answer of a vendor that takes no client certificate.
inline json SemCertificado(const std::string& corpo, int status = 200) {
  json r = Resposta(corpo, status);
  r["client_cert"] = false;
  return r;
}

inline TInfEvento Cancelamento(TtpEvento tipo = teCancelamento, int motivo = 1) {
  TInfEvento ev;
  ev.pedRegEvento.tpEvento = tipo;
  ev.pedRegEvento.chNFSe = kChave;
  ev.pedRegEvento.cMotivo = motivo;
  ev.pedRegEvento.xMotivo = "Erro & acerto";
  ev.pedRegEvento.chSubstituta = kChave;
  ev.pedRegEvento.tpAmb = 2;
  ev.pedRegEvento.verAplic = "Quinvo1.0";
  ev.pedRegEvento.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 0, 0);
  return ev;
}

// Every file under a folder, read whole.
inline std::string TodosOsArquivos(const fs::path& pasta) {
  std::string t;
  if (!fs::exists(pasta)) return t;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) t += Ler(e.path());
  return t;
}

// The frame of these classes: the issuer's user too, the services' Params
// of the class, and the basic credentials masked in the double's log.
// A vendor's refusal of an emission, with its status, and the code and
// text of the error it gives (by default the refusal in the national form).
struct TRecusa {
  std::string corpo = R"({"erros":[{"codigo":"E160","descricao":"CNPJ do prestador inválido"}]})";
  int status = 400;
  std::string codigo = "E160", texto = "CNPJ do prestador inválido";
  std::string tipo = "application/json";
};

class NFSeApiVendor : public NFSeApiPropria {
 protected:
  NFSeApiVendor(std::string pasta, std::string provedor, std::string classe, std::string roteiro,
                std::string params = "APIPropria:")
      : NFSeApiPropria(std::move(pasta), std::move(provedor), std::move(classe), std::move(roteiro)),
        params_(std::move(params)) {}
  void SetUp() override {
    NFSeApiPropria::SetUp();
    if (params_ != "APIPropria:") {
      c_ = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=" + provedor_ + "\nVersao=1.01\nParams=" +
                              params_ + "\nHomRecepcionar=" + mock_->Url("/api") + "\nHomGerarNFSe=" +
                              mock_->Url("/api") + "\n[" + provedor_ + "]\nVersao=1.01\n",
                          saida_ / "docs", mock_->Ca());
      auto& e = c_->Configuracoes().Geral().Emitente;
      e.CNPJ = "11222333000181";
      e.InscMun = "12345";
      e.WSSenha = kSenha;
      e.WSChaveAcesso = kChaveAcesso;
      c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
      ASSERT_NE(c_->Provider(), nullptr);
      c_->Provider()->ConfigSchemas().Validar = false;
    }
    c_->Configuracoes().Geral().Emitente.WSUser = kUsuario;
    c_->Configuracoes().Arquivos().SetPathSalvar((saida_ / "requests").string());
  }
  void TearDown() override {
    NFSeApiPropria::TearDown();
    // The basic credentials masked in both logs the class leaves.
    const std::string log = dfe::texto::Substituir(Ler(saida_ / "log.jsonl"), Basica(), "********");
    Gravar(saida_ / "log.jsonl", log);
    Gravar(saida_ / "mock-log.jsonl", log);
  }
  // The emission's answers that authorise nothing, each a failure with its
  // error, in answers.tsv: the refusal in the national JSON form, an empty
  // body, the SOAP faults of both versions (the pages of a gateway before
  // the API), an HTML page with HTTP 500. `rota` is the
  // emission's route; `codigoSoap` and `textoSoap` what the fault gives.
  // The vendor's own refusal (`recusa`) replaces the national one where
  // given; `emitir` sends the vendor's note; `semCertificado` for a route
  // that asks for no client certificate.
  void EmissoesSemAutorizacao(const std::string& rota, const std::string& codigoSoap, const std::string& textoSoap,
                              const TRecusa& recusa = {},
                              const std::function<const TNFSeWebserviceResponse&()>& emitir = {},
                              bool semCertificado = false, const std::string& codigoHtml = "E9999",
                              const std::string& textoHtml = "Internal Server Error") {
    TCenarioResposta soap = CenarioFalhaSoap11();
    soap.codigo = codigoSoap;
    soap.texto = textoSoap;
    TCenarioResposta html = CenarioHtml500(textoHtml);
    html.codigo = codigoHtml;
    const std::vector<TCenarioResposta> cenarios = {
        {"vendor-error", recusa.status, recusa.tipo, recusa.corpo, recusa.codigo, recusa.texto},
        CenarioVazio("application/json"), soap, CenarioFalhaSoap12(), html};
    JogarCenarios(
        *mock_, rota, cenarios,
        [semCertificado](const TCenarioResposta& c) {
          json r = Resposta(c.corpo, c.status, c.ctype);
          if (semCertificado) r["client_cert"] = false;
          return r;
        },
        [&]() -> const TNFSeWebserviceResponse& { return emitir ? emitir() : Emitir("130"); },
        [&](const std::string& nome, const TNFSeWebserviceResponse& r) {
          Registrar(nome, "Emitir", r);
          EXPECT_EQ(c_->NotasFiscais().Items(0).XmlNfse(), "") << nome;
        });
  }
  const json& Ultimo() {
    pedidos_ = mock_->Pedidos();
    static const json vazio = json::object();
    return pedidos_.empty() ? vazio : pedidos_.back();
  }
  std::string params_;
  std::vector<json> pedidos_;
};

}  // namespace quinvo::nfse
