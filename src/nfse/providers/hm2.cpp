// HM2 2.03: its JSON requests (written member by member, in order, each
// value escaped as JSON text), the batch wrapped as the member "xml" after
// the schema step, and its JSON answers (a text that is not JSON is one
// error E9999; the packed NFS-e of an answer is stored).
#include <nlohmann/json.hpp>

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/packing.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout_json_text.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;
using json = nlohmann::json;

std::string ValorJson(const std::string& v) {
  return json(v).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::string ObjetoJsonOrdenado(std::initializer_list<std::pair<const char*, std::string>> membros) {
  std::string r = "{";
  for (const auto& [k, v] : membros) {
    if (r.size() > 1) r += ", ";
    r += ValorJson(k) + ": " + ValorJson(v);
  }
  return r + "}";
}

namespace {

std::string DataJson(dfe::TDateTime d) {
  const dfe::TDateTimeParts t = dfe::DecodeDateTime(d);
  char b[24];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", t.year, t.month, t.day);
  return b;
}

bool PrepararHM2203(TFiscNFSeProviderDados&, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  switch (s) {
    case TServicoNFSe::ConsultaNFSeporRps: {
      auto* c = dynamic_cast<TNFSeConsultaNFSeporRpsResponse*>(&r);
      if (!c) return false;
      if (c->NumeroRps.empty()) return r.AdicionarErro("X102", "Número do RPS/DPS não informado."), true;
      r.ArquivoEnvio = ObjetoJsonOrdenado({{"numeroRPS", c->NumeroRps}});
      return true;
    }
    case TServicoNFSe::ConsultaNFSe: {
      auto* c = dynamic_cast<TNFSeConsultaNFSeResponse*>(&r);
      if (!c) return false;
      const TInfConsultaNFSe& i = c->InfConsultaNFSe();
      if (i.tpConsulta != tcServicoPrestado && i.tpConsulta != tcServicoTomado) return false;
      c->Metodo = i.tpConsulta == tcServicoTomado ? tmConsultarNFSeServicoTomado : tmConsultarNFSeServicoPrestado;
      if (i.CodServ.empty()) return r.AdicionarErro("X123", "Código do Serviço não informado."), true;
      r.ArquivoEnvio = ObjetoJsonOrdenado(
          {{"itemlistaservico", i.CodServ}, {"datainicial", DataJson(i.DataInicial)}, {"datafinal", DataJson(i.DataFinal)}});
      return true;
    }
    case TServicoNFSe::CancelaNFSe: {
      auto* c = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r);
      if (!c) return false;
      const TInfCancelamento& i = c->InfCancelamento();
      if (i.NumeroNFSe.empty()) return r.AdicionarErro("X108", "Número da NFSe não informado."), true;
      if (i.MotCancelamento.empty()) return r.AdicionarErro("X110", "Motivo do Cancelamento não informado."), true;
      if (i.CodCancelamento.empty()) return r.AdicionarErro("X109", "Código de Cancelamento não informado."), true;
      // The vendor reads the code in "descricaocancelamento".
      r.ArquivoEnvio = ObjetoJsonOrdenado({{"numeronotacancelamento", i.NumeroNFSe},
                                           {"motivocancelamento", i.MotCancelamento},
                                           {"descricaocancelamento", i.CodCancelamento}});
      return true;
    }
    default: return false;
  }
}

// The signed batch goes as the member "xml" (also when only generated).
void EnvioHM2203(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo m) {
  if (m == tmRecepcionar && !r.ArquivoEnvio.empty()) r.ArquivoEnvio = ObjetoJsonOrdenado({{"xml", r.ArquivoEnvio}});
}

// A message's code and description: the accented members (either one
// naming it), else the plain ones by their code.
constexpr TChavesMensagemJson kChavesHM2[] = {{"código", "descrição", "complemento", true},
                                              {"codigo", "descricao", "complemento"}};

}  // namespace

namespace {

// A text that is not JSON as the vendor's error carries it: its first XML
// declaration dropped and, when it holds markup, the UTF-8 declaration in front.
std::string TextoNaoJsonHM2(std::string t) {
  if (const size_t a = t.find("<?"); a != std::string::npos)
    if (const size_t f = t.find("?>", a); f != std::string::npos) t.erase(a, f + 2 - a);
  if (t.find('<') != std::string::npos && t.find('>') != std::string::npos)
    t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + t;
  return t;
}

// The answer of the five services: its messages, the date, the DPS id, the
// key and the packed NFS-e (stored when there is one).
bool RetornoHM2203(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  switch (s) {
    case TServicoNFSe::Emitir:
    case TServicoNFSe::ConsultaNFSeporRps:
    case TServicoNFSe::CancelaNFSe:
    case TServicoNFSe::ConsultaNFSe: break;
    default: return false;
  }
  if (r.ArquivoRetorno.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), true;
  // Any text that is not a JSON object or array (an HTML page, a proxy's
  // message) is one error carrying the text.
  const std::string t = texto::TrimFisc(r.ArquivoRetorno);
  json j;
  const bool pareceJson = !t.empty() && ((t.front() == '{' && t.back() == '}') || (t.front() == '[' && t.back() == ']'));
  // A JSON-looking text (or a PDF) that does not parse as an object: the
  // parser's error reaches the caller.
  if (pareceJson || t.find("%PDF-") != std::string::npos) {
    j = json::parse(t);
    (void)j.get_ref<const json::object_t&>();
  }
  if (!pareceJson) {
    r.AdicionarErro("E9999", TextoNaoJsonHM2(t));
    r.Sucesso = false;
    return true;
  }
  try {
    LerListasMensagensJson(j, r, kChavesHM2);
    r.Sucesso = r.Erros().Count() == 0;
    if (const std::string d = TextoJson(j, "dataHoraProcessamento"); !d.empty()) r.Data = LerTextoDataHora(d);
    r.idNota = TextoJson(j, "idDPS");
    if (r.idNota.empty()) r.idNota = TextoJson(j, "idDps");
    r.Link = TextoJson(j, "chaveAcesso");
    if (const std::string b64 = TextoJson(j, "nfseXmlGZipB64"); !b64.empty()) {
      const std::string x = DescompactarBase64(b64);
      dfe::TFiscXmlDocument d;
      d.LoadFromXml(x);
      TNotaFiscal& n = p.CarregarNfse(nullptr, x);
      p.SalvarNfse(n);
      r.NumeroNota = n.NFSe().Numero;
    }
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    r.Sucesso = false;
  }
  return true;
}

}  // namespace

const TGanchos kGanchosHM2203{.envio = &EnvioHM2203, .retorno = &RetornoHM2203, .preparar = &PrepararHM2203};

}  // namespace quinvo::nfse::provedores
