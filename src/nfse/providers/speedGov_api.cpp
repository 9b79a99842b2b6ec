// SpeedGov's own API: the signed national DPS posted as XML to /v101, the
// cancellation as the vendor's JSON with a detached CMS signature in a
// header, the situation by protocol; the vendor's error objects read
// wherever its answers put them.
#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/national_api.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;
using nlohmann::json;

// An answer holding the vendor's error object becomes the list "Erros".
std::string ComListaDeErros(const std::string& s) {
  // This is a plain text search, so the code counts at any depth, and the whole answer is wrapped:
  // {"codigo_erro":"7"} becomes {"Erros":{"codigo_erro":"7"}}. LerMensagensJson has a branch for
  // that wrapper.
  return s.find("codigo_erro") != std::string::npos ? "{\"Erros\":" + s + "}" : s;
}

class TFiscNFSeXWebserviceSpeedGovAPIPropria : public TFiscNFSeXWebserviceNacionalMessage {
 public:
  using TFiscNFSeXWebserviceNacionalMessage::TFiscNFSeXWebserviceNacionalMessage;
  std::string ConsultarSituacao(const std::string&, const std::string& m) override {
    FPMsgOrig = m;
    return Executar({}, m, {}, {});
  }

 protected:
  void SetHeaders(std::vector<std::string>& headers) override {
    TFiscNFSeXWebserviceNacionalMessage::SetHeaders(headers);
    // Only the event carries this header. The signature is computed over EnviarEvento.ArquivoEnvio
    // as it stands at this moment, so that text must be final before the headers are built.
    if (FMetodo == tmEnviarEvento)
      headers.push_back("X-Evento-Assinatura: " +
                        FOwner.DFe().SSL().GerarCMSDestacado(FOwner.WebService().EnviarEvento.ArquivoEnvio));
  }
};

// Each request is shaped by FPath, FMethod and FChave: Preparar and AjustarArquivoEnvio fill them
// and CriarWebservice reads them, so they must be set before the web service object is created.
class TFiscNFSeProviderSpeedGovAPIPropria final : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderSpeedGovAPIPropria"; }

  void Configuracao() override {
    TFiscNFSeProviderPadraoNacional::Configuracao();
    FConfigGeral.ServicosDisponibilizados.ConsultarSituacao = true;
    // The cancellation goes out as JSON and its signature travels in a header, so there is no XML
    // event to sign here.
    FConfigAssinar.EnviarEvento = false;
    FConfigSchemas.Validar = false;
  }
  std::string GetSchemaPath() override { return PastaSchemasApiPropria(FAOwner); }

 protected:
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = UrlDoServico(*this, m);
    // FPath and FMethod are consumed in this call; changing them afterwards does not affect the
    // object already built. Only tmGerar is sent as XML.
    return std::make_unique<TFiscNFSeXWebserviceSpeedGovAPIPropria>(
        FAOwner, m, url + FPath, FMethod, m == tmGerar ? "application/xml; charset=utf-8" : "application/json");
  }
  void ValidarSchema(TNFSeWebserviceResponse&, TMetodo) override {}

  // The DPS as XML and the cancellation as JSON, without line breaks.
  std::string AjustarArquivoEnvio(const std::string& x, TMetodo m) override {
    // Other methods leave here with FPath and FMethod untouched, which keeps the protocol path
    // that Preparar sets for the situation query.
    if (m != tmGerar && m != tmEnviarEvento) return x;
    // FChave must already hold the note's key, stored by Preparar; with key 123 the event path is
    // "/123/eventos".
    FPath = m == tmGerar ? "/v101" : "/" + CodificarUrl(FChave) + "/eventos";
    FMethod = "POST";
    return texto::TrocarQuebraDeLinha(x, "");
  }

  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    if (s == TServicoNFSe::ConsultaSituacao) {
      if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
      FPath = "/protocolo/" + CodificarUrl(r.Protocolo);
      // The query is a GET described entirely by its path, so the path is recorded as the request
      // text; protocol 55 gives "/protocolo/55".
      r.ArquivoEnvio = FPath;
      FMethod = "GET";
      return;
    }
    if (s != TServicoNFSe::EnviarEvento) return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    auto& e = w.EnviarEvento;
    const auto& p = e.InfEvento().pedRegEvento;
    // The checks do not stop at the first failure, so one call reports every missing field
    // together. Any error returns before ArquivoEnvio and FChave are written.
    if (p.cMotivo <= 0) e.AdicionarErro("X109", "Código de Cancelamento não informado.");
    if (p.xMotivo.empty()) e.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
    if (p.chNFSe.empty()) e.AdicionarErro("X118", "Chave da NFSe não informada.");
    // The API registers cancellations only: another event is not sent as one.
    if (p.tpEvento != teCancelamento)
      e.AdicionarErro("X001", "Serviço não implementado pelo Provedor.",
                      "A API do SpeedGov registra somente o cancelamento: " + tpEventoToDesc(p.tpEvento) +
                          " não é enviado.");
    if (e.Erros().Count() > 0) return;
    // cMotivo is at least 1 here: 1 and 2 have their own words, and any higher value, such as 3,
    // becomes "outros".
    const char* motivo = p.cMotivo == 1 ? "erro_na_emissao" : p.cMotivo == 2 ? "servico_nao_prestado" : "outros";
    // ordered_json keeps the keys in the order written, where plain json would sort them. dump()
    // without an indent gives a single line and escapes line breaks inside the reason text.
    e.ArquivoEnvio = nlohmann::ordered_json{{"tipo_evento", "cancelamento"},
                                            {"codigo_motivo_cancelamento", motivo},
                                            {"descricao_motivo_cancelamento", p.xMotivo}}
                         .dump();
    FChave = p.chNFSe;
  }

  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::Emitir && s != TServicoNFSe::EnviarEvento && s != TServicoNFSe::ConsultaSituacao)
      return TratarRetornoNacional(s, r);
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    try {
      // An event's answer is left unwrapped, so its error object is read at the root. For the
      // other two the wrapped text replaces ArquivoRetorno and is what gets parsed below.
      if (s != TServicoNFSe::EnviarEvento) r.ArquivoRetorno = ComListaDeErros(r.ArquivoRetorno);
      if (s == TServicoNFSe::ConsultaSituacao) {
        // Text that is not JSON throws here, and the catch below turns it into an X999 error
        // instead of letting the exception escape.
        const json j = json::parse(r.ArquivoRetorno);
        LerMensagensJson(j, r);
        r.Data = LerTextoDataHora(JsonTexto(j, "dataHoraProcessamento"));
        r.idNota = JsonTexto(j, "chaveAcesso");
        return;
      }
      TratarRetornoNacional(s, r);
      // Once an error is recorded, the vendor's fields are not read and no summary is added.
      if (r.Erros().Count() > 0) return;
      const json j = json::parse(r.ArquivoRetorno);
      // The summary of a note issued holds the note; that of an event, the event.
      auto resumo = [&] {
        if (r.DescSituacao.empty()) return;
        auto& res = r.Resumos().New();
        res.Situacao = r.Situacao;
        res.DescSituacao = r.DescSituacao;
        res.Protocolo = r.Protocolo;
        if (s == TServicoNFSe::Emitir) {
          res.NumeroNota = r.NumeroNota;
          res.idNota = r.idNota;
        } else {
          res.idEvento = r.idEvento;
          res.nSeqEvento = r.nSeqEvento;
          res.Data = r.Data;
        }
      };
      r.Protocolo = JsonTexto(j, "numero_protocolo");
      r.DescSituacao = JsonTexto(j, "mensagem");
      if (s == TServicoNFSe::Emitir) {
        r.idNota = JsonTexto(j, "chave_acesso");
        r.NumeroNota = JsonTexto(j, "numero_nota");
        r.Situacao = JsonTexto(j, "status_nota");
      } else {
        r.idEvento = JsonTexto(j, "id_evento");
        r.nSeqEvento = static_cast<int>(NumeroDoTexto(JsonTexto(j, "numero_sequencial")));
        r.Data = LerTextoDataHora(JsonTexto(j, "data_hora_evento"));
        r.Situacao = JsonTexto(j, "status_evento");
      }
      resumo();
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }

  // The vendor's error objects: the root itself, its "erro", its "erros",
  // else inside its "Erros"; the first place with an entry wins. No alerts.
  void LerMensagensJson(const json& j, TNFSeWebserviceResponse& r) override {
    if (!j.is_object()) return;
    // Returns 1 when an error was added and 0 otherwise, so callers can chain or sum the results.
    // A blank "codigo_erro" falls back to "codigo"; an object with neither is not an error, even
    // if it has a message.
    auto uma = [&](const json& o) {
      if (!o.is_object()) return 0;
      std::string cod = JsonTexto(o, "codigo_erro");
      if (texto::TrimFisc(cod).empty()) cod = JsonTexto(o, "codigo");
      if (cod.empty()) return 0;
      std::string desc = JsonTexto(o, "mensagem");
      if (desc.empty()) desc = JsonTexto(o, "descricao");
      r.AdicionarErro(cod, desc, JsonTexto(o, "detalhes"));
      return 1;
    };
    auto lista = [&](const json& o, const char* nome) {
      int n = 0;
      if (auto it = o.find(nome); it != o.end() && it->is_array())
        for (const json& e : *it) n += uma(e);
      return n;
    };
    auto membro = [&](const json& o, const char* nome) {
      auto it = o.find(nome);
      return it != o.end() && it->is_object() ? uma(*it) : 0;
    };
    // Short-circuit evaluation sets the precedence: a code at the root hides "erro" and "erros",
    // and an "erros" list counts only if at least one entry has a code.
    if (uma(j) || membro(j, "erro") || lista(j, "erros")) return;
    if (auto it = j.find("Erros"); it != j.end() && it->is_object()) {
      // Unlike at the root, an error found directly in "Erros" does not end the search: its "erro"
      // is read as well or, when that key is absent, its "erros" list.
      uma(*it);
      if (it->contains("erro")) membro(*it, "erro");
      else lista(*it, "erros");
    }
  }
};

}  // namespace

// The classes above sit in an unnamed namespace, so other source files reach this provider through
// this function and the interface pointer it returns.
IFiscNFSeXProviderPtr CriarProvedorSpeedGovAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderSpeedGovAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
