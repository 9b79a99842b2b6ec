// Citta's own API: complete national NFS-e documents, each packed in GZip
// and Base64 inside a JSON batch; events as a complete national "evento";
// the query by RPS answered with a link. The services the vendor does not
// serve go to the national system, read by the national base.
#include <cstdio>

#include "dfe/component/fisc_dfe.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/dps_writer.h"
#include "nfse/national/packing.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/own_layout_json_text.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "nlohmann/json.hpp"

namespace quinvo::nfse::provedores {

namespace {

using nlohmann::json;

// The note's document is the national NFS-e itself, not a DPS.
class TNFSeW_CittaAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  bool GerarXml() override {
    // The vendor's NFS-e: no environment in its DPS.
    NrOcorrtpAmb = -1;
    GerarNSRps = false;
    // The service table for the service's description.
    CarregarParamsTab();
    ListaDeAlertas().Clear();
    DefinirVersaoNT();
    Document().Clear();
    Document().SetRoot(GerarXmlNFSe());
    return true;
  }
};

class TFiscNFSeXWebserviceCittaAPIPropria : public TFiscNFSeXWebservicePadraoNacional {
 public:
  using TFiscNFSeXWebservicePadraoNacional::TFiscNFSeXWebservicePadraoNacional;

 protected:
  // A 404 with its message becomes an answer of the national form with
  // that message as error E9999.
  std::string TratarXmlRetornado(const std::string& x) override {
    std::string s = TFiscNFSeXWebservicePadraoNacional::TratarXmlRetornado(x);
    if (s.find("\"code\":404") == std::string::npos) return s;
    const std::string chave = "\"message\":\"";
    const size_t a = s.find(chave);
    if (a == std::string::npos) return s;
    const size_t ini = a + chave.size(), fim = s.find("\",\"", ini);
    const std::string msg = s.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
    json j = {{"tipoAmbiente", ""}, {"versaoAplicativo", ""}, {"dataHoraProcessamento", ""}, {"idDps", ""},
              {"chaveAcesso", ""}, {"nfseXmlGZipB64", ""}};
    j["erros"] = json::array({json{{"mensagem", ""}, {"codigo", "E9999"}, {"descricao", msg}, {"complemento", ""}}});
    return j.dump();
  }
};

class TFiscNFSeProviderCittaAPIPropria final : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderCittaAPIPropria"; }

  std::string PrepararRpsDe(TNotaFiscal&, bool, const TDocElement&, TNFSeWebserviceResponse&) override { return {}; }

  void Configuracao() override {
    TFiscNFSeProviderPadraoNacional::Configuracao();
    auto& g = FConfigGeral;
    g.QuebradeLinha = "|";
    FConfigMsgDados.UsarNumLoteConsLote = false;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    FConfigMsgDados.XmlRps.InfElemento = "infNFSe";
    FConfigMsgDados.XmlRps.DocElemento = "NFSe";
    FConfigMsgDados.EnviarEvento.InfElemento = "infEvento";
    FConfigMsgDados.EnviarEvento.DocElemento = "evento";
    FConfigSchemas.Validar = false;
  }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeW_CittaAPIPropria>(nfse, *this);
  }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = UrlDoServico(*this, m);
    return std::make_unique<TFiscNFSeXWebserviceCittaAPIPropria>(FAOwner, m, url + FPath, FMethod, "application/json");
  }

  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo m) override {
    if (m != tmGerar && m != tmEnviarEvento) return xml;
    FMethod = "POST";
    if (m == tmEnviarEvento) {
      FPath = "/eventos";
      return json{{"LoteXmlGZipB64", json::array({CompactarGZipBase64(xml)})}}.dump();
    }
    // Each document its own element of the batch; the emission on the
    // service's own address, whatever path an earlier request left.
    FPath.clear();
    json lote = json::array();
    for (const std::string& d : FDocumentos) lote.push_back(d);
    return json{{"LoteXmlGZipB64", lote}}.dump();
  }

  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::Emitir: return PrepararEmitir(w.Emite);
      case TServicoNFSe::ConsultaNFSeporRps: {
        auto& c = w.ConsultaNFSeporRps;
        if (c.NumeroRps.empty()) return (void)c.AdicionarErro("X126", "Chave da DPS não informada.");
        FPath = "/" + CodificarUrl(c.NumeroRps);
        FMethod = "GET";
        c.ArquivoEnvio = FPath;
        return;
      }
      case TServicoNFSe::EnviarEvento: return PrepararEvento(w.EnviarEvento);
      default: return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    }
  }

  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::Emitir && s != TServicoNFSe::ConsultaNFSeporRps && s != TServicoNFSe::EnviarEvento)
      return TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    try {
      const json j = json::parse(r.ArquivoRetorno, nullptr, false);
      if (j.is_discarded() || !j.is_object()) throw EFiscNFSeException("Retorno não é um objeto JSON.");
      if (s == TServicoNFSe::ConsultaNFSeporRps) {
        LerMensagensJson(j, r);
        r.Sucesso = r.Erros().Count() == 0;
        r.Link = TextoJson(j, "url");
        r.Situacao = TextoJson(j, "status");
        return;
      }
      // The 404 answer comes in the national form.
      if (!j.contains("Lote")) {
        LerMensagensJson(j, r);
        r.Sucesso = r.Erros().Count() == 0;
        return;
      }
      r.Data = LerTextoDataHora(TextoJson(j, "DataHoraProcessamento"));
      const json& lote = j["Lote"];
      if (!lote.is_array()) throw EFiscNFSeException("Lote não é uma lista.");
      for (const json& item : lote) {
        if (!item.is_object()) continue;
        LerMensagensJson(item, r);
        r.Sucesso = r.Erros().Count() == 0;
        if (s == TServicoNFSe::EnviarEvento) {
          auto& e = FAOwner.WebService().EnviarEvento;
          r.SucessoCanc = r.Sucesso && e.InfEvento().pedRegEvento.tpEvento == teCancelamento;
          continue;
        }
        auto& res = r.Resumos().New();
        res.idNota = TextoJson(item, "id");
        res.Link = TextoJson(item, "ChaveAcesso");
        const std::string b64 = TextoJson(item, "xmlGZipB64");
        if (b64.empty()) continue;
        const std::string xml = DescompactarBase64(b64);
        if (xml.empty()) {
          r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
          continue;
        }
        res.XmlRetorno = xml;
        dfe::TFiscXmlDocument d;
        d.LoadFromXml(xml);
        const TFiscXmlNode* inf = Filho(d.Root(), "infNFSe");
        r.NumeroNota = Texto(inf, "nNFSe");
        r.Data = LerTextoDataHora(Texto(inf, "dhProc"));
        const std::string numeroDps = Texto(Filho(Filho(inf, "DPS"), "infDPS"), "nDPS");
        TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(numeroDps), d.Root()->OuterXml());
        SalvarXmlNfse(n);
        r.XmlRetorno() = xml;
      }
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }

 private:
  void PrepararEmitir(TNFSeEmiteResponse& r) {
    auto& notas = FAOwner.NotasFiscais();
    r.MaxRps = 50;
    if (notas.Count() == 0) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
    if (notas.Count() > r.MaxRps)
      r.AdicionarErro("X003", "Conjunto de DPS transmitidos (máximo de 50 DPS) excedido. Quantidade atual: " +
                                  std::to_string(notas.Count()));
    if (r.Erros().Count() > 0) return;
    const std::string id = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : std::string("ID");
    FDocumentos.clear();
    std::string msg;
    for (int i = 0; i < notas.Count(); ++i) {
      TNotaFiscal& n = notas.Items(i);
      n.GerarXML();
      // Each document UTF-8 text with its declaration, without line breaks.
      n.XmlRps = TrocarQuebrasDeLinha(IncluirDeclaracaoUtf8(n.XmlRps), "");
      const bool assinar = (FConfigAssinar.Rps && (r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono)) ||
                           (FConfigAssinar.RpsGerarNFSe && r.ModoEnvio == meUnitario);
      if (assinar) {
        try {
          n.XmlRps = FAOwner.DFe().SSL().Assinar(n.XmlRps, FConfigMsgDados.XmlRps.DocElemento,
                                                 FConfigMsgDados.XmlRps.InfElemento, {}, {}, {}, id);
        } catch (const EFiscException& e) {
          return (void)r.AdicionarErro("X801", std::string("Erro ao Assinar: ") + e.what());
        }
      }
      SalvarXmlRps(n);
      FDocumentos.push_back(CompactarGZipBase64(n.XmlRps));
      msg += FDocumentos.back();
    }
    // The encoded documents one after the other; each goes in the batch as
    // its own element.
    r.ArquivoEnvio = msg;
  }

  // The event's moment with the offset of the state's zone on that day.
  static std::string DataHora(dfe::TDateTime d, const std::string& uf) {
    namespace dh = dfe::FiscUtil::DateTime;
    return dh::DateTimeToISOComFuso(d, dh::FusoHorarioDaUF(uf, d));
  }

  void PrepararEvento(TNFSeEnviarEventoResponse& r) {
    auto& p = r.InfEvento().pedRegEvento;
    if (p.chNFSe.empty()) r.AdicionarErro("X004", "Nenhum Evento adicionado ao componente");
    if (r.Erros().Count() > 0) return;
    auto& cfg = FAOwner.ConfiguracoesNFSe();
    const std::string autor = AutorDoEvento(FAOwner, "");
    // The NFS-e number inside the key (13 digits from the 24th), 0 when not a number.
    const std::string n = p.chNFSe.size() >= 36 ? p.chNFSe.substr(23, 13) : std::string();
    const std::string nDFSe =
        !n.empty() && n.find_first_not_of("0123456789") == std::string::npos ? std::to_string(std::stoll(n)) : "0";
    const std::string codigo = CodigoEvento(p.tpEvento);
    char seq[8];
    std::snprintf(seq, sizeof seq, "%03d", p.nPedRegEvento % 1000);
    const std::string idEvento = "EVT" + p.chNFSe + codigo + seq;
    p.ID = p.chNFSe + codigo;
    const auto esc = [](const std::string& s) { return texto::EscaparXml(s); };
    std::string motivo;
    if (p.tpEvento == teCancelamento) {
      motivo = "<cMotivo>" + std::to_string(p.cMotivo) + "</cMotivo><xMotivo>" + esc(p.xMotivo) + "</xMotivo>";
    } else if (p.tpEvento == teCancelamentoSubstituicao) {
      char c[8];
      std::snprintf(c, sizeof c, "%02d", p.cMotivo % 100);
      motivo = "<cMotivo>" + std::string(c) + "</cMotivo><xMotivo>" + esc(p.xMotivo) + "</xMotivo><chSubstituta>" +
               esc(p.chSubstituta) + "</chSubstituta>";
    }
    const std::string dh = DataHora(p.dhEvento, cfg.WebServices().UF());
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><evento versao=\"1.00\" xmlns=\"" +
                    std::string(kNameSpaceNFSeNacional) + "\"><infEvento Id=\"" + idEvento + "\"><verAplic>" +
                    esc(p.verAplic) + "</verAplic><ambGer>" + std::to_string(p.tpAmb) +
                    "</ambGer><nSeqEvento>1</nSeqEvento><dhProc>" + dh + "</dhProc><nDFSe>" + nDFSe +
                    "</nDFSe><pedRegEvento xmlns=\"" + FConfigMsgDados.EnviarEvento.xmlns + "\" versao=\"" +
                    FConfigWebServices.VersaoAtrib + "\"><infPedReg Id=\"PRE" + p.ID + "\"><tpAmb>" +
                    std::to_string(p.tpAmb) + "</tpAmb><verAplic>" + esc(p.verAplic) + "</verAplic><dhEvento>" + dh +
                    "</dhEvento>" + autor + "<chNFSe>" + esc(p.chNFSe) + "</chNFSe><e" + codigo + "><xDesc>" +
                    tpEventoToDesc(p.tpEvento) + "</xDesc>" + motivo + "</e" + codigo +
                    "></infPedReg></pedRegEvento></infEvento></evento>";
    r.ArquivoEnvio = TrocarQuebrasDeLinha(x, "");
    FChave = p.chNFSe;
    r.PathNome = SalvarXmlEvento(p.ID + "-pedRegEvento", r.ArquivoEnvio);
  }

  std::vector<std::string> FDocumentos;
};

}  // namespace

IFiscNFSeXProviderPtr CriarProvedorCittaAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderCittaAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
