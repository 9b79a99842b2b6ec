// Betha's own service for the national DPS: the emission, its status and
// the events over the vendor's SOAP service as XML in the vendor's DPS
// elements; the other national services keep the national requests.
#include <cctype>
#include <cstdio>

#include "dfe/component/fisc_dfe.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/dps_writer.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "nfse/providers/webservice_one_call.h"

namespace quinvo::nfse::provedores {

namespace {

// The vendor's DPS namespace and the host its actions continue.
constexpr const char* kNSDBetha = "http://www.betha.com.br/e-nota-dps";
constexpr const char* kAcaoBetha = "http://www.betha.com.br/e-nota-dps-service/";

// The content of the DPS root of a message: the text between the start tag
// as the writer gives it (the national namespace under "dps", then versao
// "1.01") and "</dps:DPS>"; empty when that start tag is not there.
std::string ConteudoDps(const std::string& x) {
  const std::string abre = std::string("<dps:DPS xmlns:dps=\"") + kNameSpaceNFSeNacional + "\" versao=\"1.01\">";
  const size_t a = x.find(abre);
  if (a == std::string::npos) return {};
  const size_t ini = a + abre.size(), b = x.find("</dps:DPS>", ini);
  return b == std::string::npos ? std::string() : x.substr(ini, b - ini);
}

// The vendor's DPS: every element under the "dps" prefix, no final-consumer
// flag in the IBS/CBS group and the municipal taxation in the vendor's
// order. Set in Configuracao, which each document starts from.
class TNFSeW_BethaAPIPropria final : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  void Configuracao() override {
    TNFSeW_PadraoNacional::Configuracao();
    SetPrefixoPadrao("dps");
    NrOcorrindFinal = -1;
    OrdemTribMunLeiaute100 = true;
  }
};

// The services the vendor offers as the national API takes them, each
// posted as it is through the SOAP 1.1 class (a GET without a body).
inline constexpr uint32_t kServicosBethaAPIPropria = servico_ws::ConsultarNFSePorRps |
    servico_ws::ConsultarNFSePorChave | servico_ws::ConsultarEvento | servico_ws::ConsultarDFe |
    servico_ws::ConsultarParam | servico_ws::ObterDANFSE;
class TFiscNFSeXWebserviceBethaAPIPropria
    : public TWebserviceDeUmaChamada<TFiscNFSeXWebserviceSoap11, kServicosBethaAPIPropria> {
 public:
  using TWebserviceDeUmaChamada::TWebserviceDeUmaChamada;
  std::string GerarNFSe(const std::string&, const std::string& m) override {
    FPMsgOrig = m;
    const std::string corpo = "<dps:RecepcionarDpsEnvio><dps:DPS versao=\"1.0\">" + ConteudoDps(RetirarDeclaracaoXml(m)) +
                              "</dps:DPS></dps:RecepcionarDpsEnvio>";
    return Executar(std::string(kAcaoBetha) + "RecepcionarDps", corpo, {},
                    {"xmlns:dps=\"" + std::string(kNSDBetha) + "\""});
  }
  std::string ConsultarSituacao(const std::string&, const std::string& m) override {
    const std::string corpo = "<dps:ConsultarStatusDpsEnvio xmlns:dps=\"" + std::string(kNSDBetha) + "\">" + m +
                              "</dps:ConsultarStatusDpsEnvio>";
    FPMsgOrig = corpo;
    return Executar(std::string(kAcaoBetha) + "ConsultarStatusDpsEnvio", corpo, {}, {});
  }
  std::string EnviarEvento(const std::string&, const std::string& m) override {
    FPMsgOrig = m;
    const std::string op = m.find("e105102") != std::string::npos ? "RecepcionarEventoSubstituicaoEnvio"
                                                                   : "RecepcionarEventoCancelamentoEnvio";
    return Executar(kAcaoBetha + op, "<evt:" + op + ">" + RetirarDeclaracaoXml(m) + "</evt:" + op + ">", {},
                    {"xmlns:evt=\"" + std::string(kNSDBetha) + "\""});
  }
  // The national requests the services table routes to the national system.

 protected:
  std::string TratarXmlRetornado(const std::string& x) override {
    return Limpar("Body,Prefixes", x, [this](const std::string& s) { return ExtrairBody(s); });
  }

};

class TFiscNFSeProviderBethaAPIPropria final : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderBethaAPIPropria"; }

  void LerMensagensRetornoABRASF(const TFiscXmlNode* n, TNFSeWebserviceResponse& r) override { LerMensagensErro(n, r); }
  std::string PrepararRpsDe(TNotaFiscal&, bool, const TDocElement&, TNFSeWebserviceResponse&) override { return {}; }

  void Configuracao() override {
    TFiscNFSeProviderPadraoNacional::Configuracao();
    auto& g = FConfigGeral;
    g.Identificador = "id";
    g.QuebradeLinha = "|";
    g.ConsultaLote = false;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = tfaXml;
    g.ServicosDisponibilizados.ConsultarSituacao = true;
    FConfigMsgDados.UsarNumLoteConsLote = false;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    FConfigMsgDados.EnviarEvento.InfElemento = "infEvento";
    FConfigMsgDados.EnviarEvento.DocElemento = "evento";
    SetNomeXSD("SchemaDPS.xsd");
    FConfigSchemas.Validar = false;
  }

  // The component's schema folder, the provider's name and the layout version.
  std::string GetSchemaPath() override { return PastaSchemasApiPropria(FAOwner, false); }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    auto w = std::make_unique<TNFSeW_BethaAPIPropria>(nfse, *this);
    w->Configuracao();
    return w;
  }

  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = UrlDoServico(*this, m);
    const bool xml = m == tmConsultarSituacao || m == tmGerar || m == tmEnviarEvento;
    return std::make_unique<TFiscNFSeXWebserviceBethaAPIPropria>(FAOwner, m, url + FPath, FMethod,
                                                                 xml ? "text/xml" : "application/json");
  }

  // No packing: the XML as it is, without its line breaks.
  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo m) override {
    if (m != tmGerar && m != tmEnviarEvento) return xml;
    std::string s;
    for (char ch : xml)
      if (ch != '\r' && ch != '\n') s += ch;
    return s;
  }

  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    auto& w = FAOwner.WebService();
    switch (s) {
      case TServicoNFSe::Emitir:
        TFiscNFSeProviderPadraoNacional::Preparar(s, r);
        break;
      case TServicoNFSe::ConsultaSituacao: PrepararConsultaSituacao(r); break;
      case TServicoNFSe::EnviarEvento: PrepararEvento(w.EnviarEvento); break;
      default: return TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    }
    FPath.clear();
    FMethod = "POST";
  }

  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::Emitir && s != TServicoNFSe::ConsultaSituacao && s != TServicoNFSe::EnviarEvento)
      return TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
    LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
      if (s == TServicoNFSe::ConsultaSituacao) {
        const TFiscXmlNode* n = raiz && (raiz->LocalName() == "ConsultarStatusDpsResposta" ||
                                         raiz->LocalName() == "ConsultarStatusDpsEmissaoResposta")
                                    ? raiz
                                    : Filho(raiz, "ConsultarStatusDpsEmissaoResposta");
        if (!n) n = Filho(raiz, "ConsultarStatusDpsResposta");
        if (!n) return (void)r.AdicionarErro("X999", "Resposta DPS fora do padrão esperado");
        LerMensagensErro(n, r);
        r.Protocolo = Texto(n, "protocolo");
        r.NumeroLote = Texto(n, "idDps");
        r.Situacao = Texto(n, "statusProcessamento");
        r.Data = LerTextoDataHora(Texto(n, "dataHoraRecebimento"));
        LerEmissao(n, r);
      } else {
        LerMensagensErro(raiz, r);
        r.Data = LerTextoDataHora(Texto(raiz, "dhRecebimento"));
        r.Protocolo = Texto(raiz, "protocolo");
        r.Situacao = Texto(raiz, "status");
        if (s == TServicoNFSe::Emitir) LerEmissao(raiz, r);
      }
      r.Sucesso = r.Erros().Count() == 0;
    });
  }

 private:
  void PrepararConsultaSituacao(TNFSeWebserviceResponse& r) {
    FConfigMsgDados.Prefixo.clear();
    auto& cfg = FAOwner.ConfiguracoesNFSe();
    // The integration asked about follows the response's event type: a
    // cancellation, a cancellation by substitution, or else the emission.
    const std::string tipo = r.tpEvento == teCancelamento               ? "CANCELAMENTO"
                             : r.tpEvento == teCancelamentoSubstituicao ? "CANCELAMENTO_POR_SUBSTICAO"
                                                                        : "EMISSAO";
    r.ArquivoEnvio = "<dps:tpAmb>" + std::string(FConfigGeral.Ambiente == dfe::taHomologacao ? "2" : "1") +
                     "</dps:tpAmb><dps:codigoIbge>" + FConfigGeral.CodIBGE + "</dps:codigoIbge><dps:cpfCnpjPrestador>" +
                     texto::EscaparXml(cfg.Geral().Emitente.CNPJ) + "</dps:cpfCnpjPrestador><dps:protocolo>" +
                     texto::EscaparXml(r.Protocolo) + "</dps:protocolo><dps:tipoIntegracao>" + tipo +
                     "</dps:tipoIntegracao>";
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
    const std::string autor = AutorDoEvento(FAOwner, "evt:");
    const std::string codigo = CodigoEvento(p.tpEvento);  // the digits of the event's code
    p.ID = p.chNFSe + codigo;
    const auto esc = [](const std::string& s) { return texto::EscaparXml(s); };
    std::string motivo;
    switch (p.tpEvento) {
      case teCancelamento:
      case teAnaliseParaCancelamento:
        motivo = "<evt:cMotivo>" + std::to_string(p.cMotivo) + "</evt:cMotivo><evt:xMotivo>" + esc(p.xMotivo) +
                 "</evt:xMotivo>";
        break;
      case teCancelamentoSubstituicao: {
        char c[16];  // at least two digits, a longer code whole
        std::snprintf(c, sizeof c, "%02d", p.cMotivo);
        motivo = "<evt:cMotivo>" + std::string(c) + "</evt:cMotivo><evt:xMotivo>" + esc(p.xMotivo) +
                 "</evt:xMotivo><evt:chSubstituta>" + esc(p.chSubstituta) + "</evt:chSubstituta>";
        break;
      }
      case teRejeicaoPrestador:
      case teRejeicaoTomador:
      case teRejeicaoIntermediario:
        motivo = "<evt:infRej><evt:cMotivo>" + std::to_string(p.cMotivo) + "</evt:cMotivo><evt:xMotivo>" +
                 esc(p.xMotivo) + "</evt:xMotivo></evt:infRej>";
        break;
      default: break;
    }
    const std::string uf = cfg.WebServices().UF();
    const std::string dh = DataHora(p.dhEvento, uf);
    const std::string& versao = FConfigWebServices.VersaoAtrib;
    const std::string pedido = "<evt:pedRegEvento versao=\"" + versao + "\"><evt:infPedReg id=\"PRE" + p.ID +
                               "\"><evt:chNFSe>" + esc(p.chNFSe) + "</evt:chNFSe>" + autor + "<evt:dhEvento>" + dh +
                               "</evt:dhEvento><evt:tpAmb>" + std::to_string(p.tpAmb) + "</evt:tpAmb><evt:verAplic>" +
                               esc(p.verAplic) + "</evt:verAplic><evt:e" + codigo + "><evt:xDesc>" +
                               tpEventoToDesc(p.tpEvento) + "</evt:xDesc>" + motivo + "</evt:e" + codigo +
                               "></evt:infPedReg></evt:pedRegEvento>";
    const std::string evento =
        "<evt:evento xmlns:evt=\"" + std::string(kNSDBetha) + "\" versao=\"" + versao + "\"><evt:infEvento id=\"EVT" +
        p.ID + "\"><evt:verAplic>" + esc(p.verAplic) +
        "</evt:verAplic><evt:ambGer>1</evt:ambGer><evt:nSeqEvento>001</evt:nSeqEvento><evt:dhProc>" + dh +
        "</evt:dhProc><evt:nDFe>0</evt:nDFe>" + pedido + "</evt:infEvento></evt:evento>";
    // Without line breaks (a reason typed over two lines included) before it
    // is stored and signed.
    r.ArquivoEnvio = TrocarQuebrasDeLinha(evento, "");
    // Filed under the event's own day.
    r.PathNome = SalvarXmlEvento(p.ID + "-pedRegEvento", r.ArquivoEnvio, p.dhEvento);
  }

  // The vendor's list (entries with a message or a correction; L000 codes
  // as alerts), then its list of alerts.
  void LerMensagensErro(const TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
    auto filhos = [](const TFiscXmlNode* x, std::string_view nome) {
      std::vector<const TFiscXmlNode*> v;
      if (x)
        for (auto* c : x->Childrens())
          if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) v.push_back(c);
      return v;
    };
    if (const TFiscXmlNode* l = Filho(n, "listaMensagens")) {
      auto itens = filhos(l, "mensagem");
      if (itens.empty()) itens.push_back(l);
      for (const TFiscXmlNode* m : itens) {
        const std::string codigo = Texto(m, "codigo"), msg = Texto(m, "mensagem"), corr = Texto(m, "correcao");
        if (msg.empty() && corr.empty()) continue;
        if (codigo.find("L000") != std::string::npos) r.AdicionarAlerta(codigo, msg, corr);
        else r.AdicionarErro(codigo, msg, corr);
      }
    }
    if (const TFiscXmlNode* a = Filho(n, "ListaMensagemAlertaRetorno")) {
      auto itens = filhos(a, "mensagem");
      if (itens.empty()) itens.push_back(a);
      for (const TFiscXmlNode* m : itens)
        if (!Texto(m, "mensagem").empty()) r.AdicionarAlerta(Texto(m, "codigo"), Texto(m, "mensagem"), Texto(m, "correcao"));
    }
  }

  void LerEmissao(const TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
    const TFiscXmlNode* e = Filho(n, "emissao");
    if (!e) return;
    r.idRps = Texto(e, "idDps");
    r.idNota = Texto(e, "chaveAcesso");
    r.NumeroRps = Texto(e, "numeroDps");
    r.SerieRps = Texto(e, "serieDps");
    r.NumeroNota = Texto(e, "numeroNotaFiscal");
    r.Link = Texto(e, "linkPdf");
  }
};

}  // namespace

IFiscNFSeXProviderPtr CriarProvedorBethaAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderBethaAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
