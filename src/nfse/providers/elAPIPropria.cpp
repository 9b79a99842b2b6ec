// EL's own API: the national DPS on the vendor's REST service, every call
// with the issuer's access key as the URL's "?token=" (over TLS only, kept
// out of copies, logs and error texts); the DPS queried under "/nfseDps/";
// answers cleaned of line breaks, blanks between tags and prefixes, a text
// that is neither JSON nor XML read as the national error E9999.
#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/national/danfse.h"
#include "nfse/national/dps_reader.h"
#include "nfse/national/dps_writer.h"
#include "nfse/national/packing.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/provider_dados.h"
#include "nlohmann/json.hpp"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;
using nlohmann::json;

std::string TextoDe(const json& j, const char* nome) {
  auto it = j.find(nome);
  if (it == j.end() || it->is_null()) return {};
  return it->is_string() ? it->get<std::string>() : it->dump();
}

class TFiscNFSeXWebserviceELAPIPropria : public TFiscNFSeXWebservicePadraoNacional {
 public:
  using TFiscNFSeXWebservicePadraoNacional::TFiscNFSeXWebservicePadraoNacional;

 protected:
  std::string TratarXmlRetornado(const std::string& aXML) override {
    std::string s = texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML);
    s = ExtrairBody(s);
    if (s.empty() || s.find("%PDF-") != std::string::npos) return s;
    s = Limpar("Breaks,Spaces,Declaration,Prefixes", s, nullptr);
    const std::string t = texto::TrimFisc(s);
    const bool jsonTexto = !t.empty() && (t.front() == '{' || t.front() == '[');
    const size_t lt = t.find('<');
    if (jsonTexto || (lt != std::string::npos && t.find('>', lt) != std::string::npos)) return s;
    json j = {{"tipoAmbiente", ""}, {"versaoAplicativo", ""}, {"dataHoraProcessamento", ""},
              {"idDps", ""},        {"chaveAcesso", ""},      {"nfseXmlGZipB64", ""}};
    j["erros"] = json::array({json{{"mensagem", ""}, {"codigo", "E9999"}, {"descricao", s}, {"complemento", ""}}});
    return j.dump();
  }
  // The key as the URL carries it, masked with the others.
  std::vector<std::string> FormasCredenciais() const override {
    const std::string& k = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso;
    if (k.empty()) return {};
    return {"?token=" + CodificarUrl(k), CodificarUrl(k)};
  }
};

// The DPS written and read as the national one.
class TNFSeW_ELAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
};
class TNFSeR_ELAPIPropria : public TNFSeR_PadraoNacional {
 public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TFiscNFSeProviderELAPIPropria final : public TFiscNFSeProviderPadraoNacional {
 public:
  using TFiscNFSeProviderPadraoNacional::TFiscNFSeProviderPadraoNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderELAPIPropria"; }

  void Configuracao() override {
    TFiscNFSeProviderPadraoNacional::Configuracao();
    FConfigGeral.Autenticacao.RequerChaveAcesso = true;
    FConfigSchemas.Validar = false;
    FPathDps = "/nfseDps/";
  }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = UrlDoServico(*this, m);
    // The access key only over TLS, unless the municipality allows plain HTTP.
    std::string inicio = url.substr(0, 7);
    for (char& ch : inicio) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (inicio == "http://" && !FConfigGeral.Params.TemParametro("PermitirHttp"))
      throw dfe::EFiscDFeException("Credenciais do emitente não são enviadas sem TLS (http://): " + url);
    const std::string chave = CodificarUrl(FAOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso);
    return std::make_unique<TFiscNFSeXWebserviceELAPIPropria>(FAOwner, m, url + FPath + "?token=" + chave, FMethod,
                                                              "application/json");
  }

  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeW_ELAPIPropria>(nfse, *this);
  }
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeR_ELAPIPropria>(nfse, *this);
  }

  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::ConsultaNFSeporRps) return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    PrepararConsultaNFSeporRps(FAOwner.WebService().ConsultaNFSeporRps);
  }

  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& c) {
    // The vendor addresses the DPS by its id; an RPS number is no DPS id.
    const std::string& id = c.idRps;
    if (id.empty()) return (void)c.AdicionarErro("X126", "Chave da DPS não informada.");
    // The id as a part of the URL's path.
    FPath = FPathDps + CodificarUrl(id);
    FMethod = "GET";
    c.ArquivoEnvio = FPath;
  }

  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s == TServicoNFSe::ConsultaNFSeporRps) return TratarRetornoConsultaNFSeporRps(r);
    if (s == TServicoNFSe::EnviarEvento) return TratarRetornoEnviarEvento(r);
    TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
  }

  // The answer's JSON object after its messages, Sucesso and Data; false
  // when the answer is empty (X201).
  bool LerRespostaJson(TNFSeWebserviceResponse& r, json& j) {
    if (r.ArquivoRetorno.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), false;
    // The parser's own error (a text that is no JSON, a JSON that is no
    // object) reaches the caller's X999.
    j = json::parse(r.ArquivoRetorno);
    (void)j.get_ref<const json::object_t&>();
    LerErrosJson(j, r);
    r.Sucesso = r.Erros().Count() == 0;
    r.Data = LerTextoDataHora(TextoDe(j, "dataHoraProcessamento"));
    return true;
  }

  void TratarRetornoConsultaNFSeporRps(TNFSeWebserviceResponse& r) {
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    try {
      auto& c = FAOwner.WebService().ConsultaNFSeporRps;
      // A PDF asked for is stored as the note's printed form; an answer
      // that is no PDF (the vendor's refusal) is read as JSON.
      if (const TInfConsultaNFSe* i = c.InfConsultaNFSe();
          i && i->tpRetorno == trPDF && r.ArquivoRetorno.rfind("%PDF-", 0) == 0)
        return (void)GravarPdfNFSe(FAOwner, r, i->ChaveNFSe, r.ArquivoRetorno);
      json j;
      if (!LerRespostaJson(r, j)) return;
      r.idNota = TextoDe(j, "chaveAcesso");
      if (texto::TrimFisc(r.idNota).empty()) return;
      std::string x = TextoDe(j, "nfseXmlGZipB64");
      if (!x.empty() && x.find('<') == std::string::npos) x = DescompactarBase64(x);
      x = TrocarMenorMaiorPorColchetes(x);
      if (x.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      dfe::TFiscXmlDocument d;
      d.LoadFromXml(x);
      r.XmlRetorno() = x;
      const std::string dps = Texto(Filho(Filho(Filho(d.Root(), "infNFSe"), "DPS"), "infDPS"), "nDPS");
      TNotaFiscal& n = CarregarXmlNfse(dps.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(dps),
                                       d.Root()->OuterXml());
      SalvarXmlNfse(n);
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }

  // The cancellation's answer: its messages; no event document is read.
  void TratarRetornoEnviarEvento(TNFSeWebserviceResponse& r) {
    try {
      json j;
      if (!LerRespostaJson(r, j) || !r.Sucesso) return;
      r.SucessoCanc = true;
      r.DescSituacao = "Nota Cancelada";
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }
};

}  // namespace

IFiscNFSeXProviderPtr CriarELAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderELAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
