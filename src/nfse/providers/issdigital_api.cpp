// ISSDigital's own API: the national DPS sent to the vendor's SOAP service
// (RecepcionarDps in CDATA), its own status and batch queries
// (ConsultarStatusDps, ConsultarDps) answered in XML; the other national
// services pass their message through.
#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/dps_writer.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "nfse/providers/webservice_one_call.h"

namespace quinvo::nfse::provedores {

namespace {

// The vendor's service namespace (also ISSDigital 2.00's).
constexpr const char* kNameSpaceISSDigital = "http://ws.issdigital.com.br/nfse";

std::string RetirarDeclaracaoXml(const std::string& x) {
  const size_t a = x.find("<?");
  const size_t b = a == std::string::npos ? a : x.find("?>", a);
  return b == std::string::npos ? x : x.substr(0, a) + x.substr(b + 2);
}

// The services the vendor offers as the national API takes them, each
// posted as it is.
inline constexpr uint32_t kServicosISSDigitalAPIPropria = servico_ws::EnviarEvento |
    servico_ws::ConsultarNFSePorRps | servico_ws::ConsultarNFSePorChave | servico_ws::ConsultarDFe |
    servico_ws::ConsultarEvento | servico_ws::ConsultarParam | servico_ws::ObterDANFSE;
class TFiscNFSeXWebserviceISSDigitalAPIPropria
    : public TWebserviceDeUmaChamada<TFiscNFSeXWebserviceSoap11, kServicosISSDigitalAPIPropria> {
 public:
  using TWebserviceDeUmaChamada::TWebserviceDeUmaChamada;
  std::string GerarNFSe(const std::string&, const std::string& m) override {
    return Propria("RecepcionarDps", "<![CDATA[" + RetirarDeclaracaoXml(m) + "]]>", m, {"return", "retornoRTC", "infRetorno"});
  }
  std::string ConsultarSituacao(const std::string&, const std::string& m) override {
    return Propria("ConsultarStatusDps", dfe::EscaparTagsXml(RetirarDeclaracaoXml(m)), m, {"return", "retornoRTC"});
  }
  std::string ConsultarLote(const std::string&, const std::string& m) override {
    return Propria("ConsultarDps", dfe::EscaparTagsXml(RetirarDeclaracaoXml(m)), m, {"return", "ConsultarDpsResposta"});
  }

 protected:
  std::string TratarXmlRetornado(const std::string& x) override {
    return Limpar("Body,Breaks,Entities,Declaration,Prefixes", x, [this](const std::string& s) { return ExtrairBody(s); });
  }

 private:
  std::string Propria(const std::string& op, const std::string& dentro, const std::string& m,
                      const std::vector<std::string>& respostas) {
    FPMsgOrig = m;
    return Executar({}, "<ws:" + op + "><xml>" + dentro + "</xml></ws:" + op + ">", respostas,
                    {std::string("xmlns:ws=\"") + kNameSpaceISSDigital + "\""});
  }
};

class TFiscNFSeProviderISSDigitalAPIPropria : public TApiNacional<TFiscNFSeProviderPadraoNacional> {
 public:
  using TApiNacional::TApiNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderISSDigitalAPIPropria"; }
  // What the fuzz target and the hooks see of it (no ABRASF message list).

  void Configuracao() override {
    TFiscNFSeProviderPadraoNacional::Configuracao();
    const std::string v = VersaoNFSeToStr(FAOwner.ConfiguracoesNFSe().Geral().Versao());
    auto& g = FConfigGeral;
    g.Identificador = "Id";
    g.QuebradeLinha = "|";
    g.ConsultaLote = true;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = tfaXml;
    auto& s = g.ServicosDisponibilizados;
    s.EnviarUnitario = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarNfseChave = s.ConsultarRps =
        s.EnviarEvento = s.ConsultarEvento = s.ConsultarDFe = s.ConsultarParam = s.ObterDANFSE = true;
    g.Particularidades.AtendeReformaTributaria = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = v;
    FConfigWebServices.AtribVerLote = "versao";
    SetXmlNameSpace(kNameSpaceNFSeNacional);
    auto& m = FConfigMsgDados;
    m.UsarNumLoteConsLote = true;
    m.DadosCabecalho = GerarCabecalho("");
    m.ConsultarSituacao.InfElemento = m.ConsultarSituacao.DocElemento = "ConsultarStatusDps";
    m.ConsultarLote.InfElemento = m.ConsultarLote.DocElemento = "ConsultarDps";
    if (FConfigAssinar.Assinaturas == taConfigProvedor)
      FConfigAssinar.RpsGerarNFSe = FConfigAssinar.EnviarEvento = FConfigAssinar.ConsultarSituacao =
          FConfigAssinar.ConsultarLote = true;
  }
  // The national set of the version, whatever the environment.
  std::string GetSchemaPath() override { return TFiscNFSeXProvider::GetSchemaPath(); }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    auto w = std::make_unique<TNFSeW_PadraoNacional>(nfse, *this);
    w->NomePrestadorSempre = true;
    return w;
  }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = UrlDoServico(*this, m);
    const bool xml = m == tmConsultarSituacao || m == tmConsultarLote || m == tmGerar;
    return std::make_unique<TFiscNFSeXWebserviceISSDigitalAPIPropria>(FAOwner, m, url + FPath, FMethod,
                                                                       xml ? "text/xml" : "application/json");
  }
  std::string AjustarArquivoEnvio(const std::string& x, TMetodo m) override {
    if (m == tmGerar) {
      FPath.clear();
      FMethod = "POST";
      return TrocarQuebrasDeLinha(x, "");
    }
    if (m == tmEnviarEvento) {
      FPath = "/nfse/" + FChave + "/eventos";
      FMethod = "POST";
      return nlohmann::json{{"pedidoRegistroEventoXmlGZipB64", TrocarQuebrasDeLinha(x, "")}}.dump();
    }
    return x;
  }
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s == TServicoNFSe::ConsultaSituacao || s == TServicoNFSe::ConsultaLoteRps)
      return PrepararConsulta(r, s == TServicoNFSe::ConsultaSituacao ? "ConsultarStatusDps" : "ConsultarDps");
    TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    if (s == TServicoNFSe::Emitir) {
      // The DPS texts one after another, no batch envelope.
      FPath.clear();
      FMethod = "POST";
    }
  }
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s != TServicoNFSe::Emitir && s != TServicoNFSe::ConsultaSituacao && s != TServicoNFSe::ConsultaLoteRps)
      return TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    try {
      if (s == TServicoNFSe::ConsultaLoteRps) return TratarRetornoLote(r);
      dfe::TFiscXmlDocument d;
      d.LoadFromXml(r.ArquivoRetorno);
      const TFiscXmlNode* raiz = d.Root();
      if (s == TServicoNFSe::Emitir) {
        LerMensagensErro(raiz, r, "erros", "erro");
        r.Data = DataHora(raiz, "dhRecebimento");
        r.Protocolo = Texto(raiz, "protocolo");
        r.Situacao = Texto(raiz, "status");
        if (const TFiscXmlNode* e = Filho(raiz, "emissao")) {
          r.idRps = r.NumeroLote = Texto(e, "idDps");
          r.idNota = Texto(e, "chaveAcesso");
          r.NumeroRps = Texto(e, "numeroDps");
          r.SerieRps = Texto(e, "serieDps");
          r.NumeroNota = Texto(e, "numeroNotaFiscal");
          r.Link = Texto(e, "linkPdf");
        }
      } else {
        LerMensagensErro(raiz, r, "infRetorno", "erro");
        if (const TFiscXmlNode* i = Filho(raiz, "infRetorno")) {
          r.Situacao = Texto(i, "status");
          r.Protocolo = Texto(i, "protocolo");
          r.Data = DataHora(i, "dhStatus");
        }
      }
      r.Sucesso = r.Erros().Count() == 0;
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }

 private:
  void PrepararConsulta(TNFSeWebserviceResponse& r, const std::string& raiz) {
    if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
    if (r.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
    const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
    std::string im;
    for (char c : e.InscMun)
      if (std::isalnum(static_cast<unsigned char>(c))) im += c;
    r.ArquivoEnvio = "<" + raiz + " xmlns=\"" + std::string(kNameSpaceNFSeNacional) + "\" Id=\"" +
                     texto::EscaparXml(r.NumeroLote) + "\"><CNPJ>" + texto::LetrasENumerosMaiusculas(e.CNPJ) +
                     "</CNPJ><IM>" + im + "</IM><Protocolo>" + texto::EscaparXml(r.Protocolo) + "</Protocolo></" +
                     raiz + ">";
    FPath.clear();
    FMethod = "POST";
  }

  void TratarRetornoLote(TNFSeWebserviceResponse& r) {
    r.ArquivoRetorno = dfe::RemoverPrefixos(r.ArquivoRetorno, {"dps:"});
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    r.Protocolo = Texto(raiz, "protocolo");
    r.Data = DataHora(raiz, "dhRecebimento");
    r.Situacao = Texto(raiz, "status");
    if (const std::string erro = Texto(raiz, "mensagemErro"); !erro.empty()) return (void)r.AdicionarErro("", erro);
    r.idRps = Texto(raiz, "idDps");
    // The NFS-e as text of the element, or as its child once the answer's entities are decoded.
    std::string x = Texto(raiz, "xmlNfseNacional");
    if (const TFiscXmlNode* xn = Filho(raiz, "xmlNfseNacional"); xn && x.find('<') == std::string::npos)
      for (const TFiscXmlNode* c : xn->Childrens())
        if (c->NodeType() == dfe::ntElement) {
          x = c->OuterXml();
          break;
        }
    if (!x.empty()) {
      try {
        dfe::TFiscXmlDocument n;
        n.LoadFromXml(x);
        r.XmlRetorno() = x;
        const std::string dps = Texto(Filho(Filho(Filho(n.Root(), "infNFSe"), "DPS"), "infDPS"), "nDPS");
        TNotaFiscal& nota = CarregarXmlNfse(dps.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(dps),
                                            n.Root()->OuterXml());
        r.idNota = nota.NFSe().CodigoVerificacao;
        SalvarXmlNfse(nota);
      } catch (const std::exception& e) {
        r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
    r.Sucesso = r.Erros().Count() == 0;
  }

  // The answer's messages: the list L of the root (else retornoNFSe/erros),
  // its items I or the list itself; "L000" codes with a text are alerts;
  // then the alert list.
  void LerMensagensErro(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const char* l, const char* i) {
    const TFiscXmlNode* lista = Filho(raiz, l);
    if (!lista) lista = Filho(Filho(raiz, "retornoNFSe"), "erros");
    auto arquivar = [&](const std::string& cod, const std::string& desc, const std::string& corr) {
      if (cod.empty() && desc.empty()) return;
      if (desc.empty() && corr.empty()) return;
      if (cod.find("L000") != std::string::npos)
        r.AdicionarAlerta(cod, desc, corr);
      else
        r.AdicionarErro(cod, desc, corr);
    };
    if (lista) {
      bool algum = false;
      for (const TFiscXmlNode* c : lista->Childrens())
        if (c->NodeType() == dfe::ntElement && c->LocalName() == i)
          algum = true, arquivar(Texto(c, "codigo"), Texto(c, "descricao"), Texto(c, "correcao"));
      if (!algum) {
        std::string desc = Texto(lista, "descricao");
        if (desc.empty()) desc = Texto(lista, "detalhe");
        arquivar(Texto(lista, "codigo"), desc, {});
      }
    }
    if (const TFiscXmlNode* a = Filho(raiz, "ListaMensagemAlertaRetorno")) {
      bool algum = false;
      for (const TFiscXmlNode* c : a->Childrens())
        if (c->NodeType() == dfe::ntElement && c->LocalName() == i) {
          algum = true;
          if (const std::string desc = Texto(c, "descricao"); !desc.empty())
            r.AdicionarAlerta(Texto(c, "codigo"), desc, Texto(c, "correcao"));
        }
      if (!algum)
        if (const std::string desc = Texto(a, "descricao"); !desc.empty())
          r.AdicionarAlerta(Texto(a, "codigo"), desc, Texto(a, "correcao"));
    }
  }
};

}  // namespace

IFiscNFSeXProviderPtr CriarISSDigitalAPIPropria(IFiscNFSeX& owner) {
  auto p = std::make_shared<TFiscNFSeProviderISSDigitalAPIPropria>(owner);
  p->Configuracao();
  return p;
}

}  // namespace quinvo::nfse::provedores
