// Digifred's own API (hooks.h): the national NFS-e document, unsigned, in
// CDATA inside the vendor's SOAP service; its events as an evento document
// around the request; XML answers with an ABRASF message list and the
// national environment's JSON receipt inside.
#include <cstdio>

#include "nlohmann/json.hpp"

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/national/dps_writer.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using nlohmann::json;

std::string SemQuebras(const std::string& s) { return texto::TrocarQuebraDeLinha(s, ""); }

// The national NFS-e document alone: no DPS identifier, no DPS checks.
class TNFSeW_DigifredAPIPropria final : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  bool GerarXml() override {
    ListaDeAlertas().Clear();
    Document().Clear();
    IDNFSeVazio = IDDPSVazio = true;
    Document().SetRoot(GerarXmlNFSe());
    return true;
  }
};

class TFiscNFSeXWebserviceDigifredAPIPropria final : public TFiscNFSeXWebserviceSoap11 {
 public:
  using TFiscNFSeXWebserviceSoap11::TFiscNFSeXWebserviceSoap11;
  std::string GerarNFSe(const std::string&, const std::string& m) override { return Parametro("GerarNfse", m); }
  // A cancellation by substitution goes to its own operation.
  std::string EnviarEvento(const std::string&, const std::string& m) override {
    return Parametro(m.find("e105102") != std::string::npos ? "SubstituirNfse" : "CancelarNfse", m);
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& m) override { return Documento(m); }
  std::string ConsultarNFSePorChave(const std::string&, const std::string& m) override { return Documento(m); }
  std::string ConsultarEvento(const std::string&, const std::string& m) override { return Documento(m); }
  std::string ConsultarDFe(const std::string&, const std::string& m) override { return Documento(m); }
  std::string ConsultarParam(const std::string&, const std::string& m) override { return Documento(m); }
  std::string ObterDANFSE(const std::string&, const std::string& m) override { return Documento(m); }

 protected:
  // Without an answer path the answer is read whole: a fault is raised
  // here, so that it never reads as an answer without errors.
  std::string TratarXmlRetornado(const std::string& x) override {
    std::string t = Limpar("Body,Entities,Declaration,Declaration,Spaces,Uncdata,Prefixes", x,
                           [this](const std::string& s) { return ExtrairBody(s); });
    if (t.find('<') != std::string::npos && t.find('>') != std::string::npos) VerificarFalhaSoap(t);
    return t;
  }

 private:
  std::string Parametro(const std::string& op, const std::string& m) {
    MsgOrig = m;
    return Executar(op, "<tns:" + op + "><tns:param><![CDATA[" + m + "]]></tns:param></tns:" + op + ">", {},
                    {std::string("xmlns:tns=\"") + kNameSpaceNFSeNacional + "/wsdl\""});
  }
  std::string Documento(const std::string& m) {
    MsgOrig = m;
    return Executar({}, m, {}, {});
  }
};

class TFiscNFSeProviderDigifredAPIPropria final : public TFiscNFSeProviderPadraoNacional {
 public:
  using TFiscNFSeProviderPadraoNacional::TFiscNFSeProviderPadraoNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderDigifredAPIPropria"; }
  void Configuracao() override {
    TFiscNFSeProviderPadraoNacional::Configuracao();
    auto& g = FConfigGeral;
    g.QuebradeLinha = "|";
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = tfaXml;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho("");
    FConfigMsgDados.XmlRps.InfElemento = "infNFSe";
    FConfigMsgDados.XmlRps.DocElemento = "NFSe";
    FConfigAssinar.RpsGerarNFSe = FConfigAssinar.EnviarEvento = false;
    FConfigSchemas.Validar = false;
  }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeW_DigifredAPIPropria>(nfse, *this);
  }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    const std::string url = GetWebServiceURL(m);
    if (url.empty())
      throw dfe::EFiscDFeException(std::string("Não informado a URL de ") +
                                   (FConfigGeral.Ambiente == dfe::taHomologacao ? "Homologação" : "Produção") +
                                   ", favor entrar em contato com a Prefeitura ou Provedor.");
    return std::make_unique<TFiscNFSeXWebserviceDigifredAPIPropria>(FAOwner, m, url + FPath, FMethod, "text/xml");
  }
  // The line breaks go; nothing is packed.
  std::string AjustarArquivoEnvio(const std::string& xml, TMetodo m) override {
    return m == tmGerar || m == tmEnviarEvento ? SemQuebras(xml) : xml;
  }
  void ValidarSchema(TNFSeWebserviceResponse&, TMetodo) override {}
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s == TServicoNFSe::EnviarEvento) {
      PrepararEvento(FAOwner.WebService().EnviarEvento);
    } else {
      TFiscNFSeProviderPadraoNacional::Preparar(s, r);
    }
    FPath.clear();
    FMethod = "POST";
  }
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    if (s == TServicoNFSe::Emitir) return LerResposta(r, "GerarNfseResposta", true);
    if (s == TServicoNFSe::EnviarEvento) return LerResposta(r, "CancelarNfseResposta", false);
    TFiscNFSeProviderPadraoNacional::TratarRetorno(s, r);
  }

 private:
  void PrepararEvento(TNFSeEnviarEventoResponse& r) {
    auto& p = r.InfEvento().pedRegEvento;
    if (p.chNFSe.empty()) return (void)r.AdicionarErro("X004", "Nenhum Evento adicionado ao componente");
    // The NFS-e number is read from the key: a key without it is refused
    // rather than sent with another number.
    const std::string numero = p.chNFSe.size() >= 36 ? p.chNFSe.substr(27, 9) : std::string();
    if (numero.empty() || !texto::SomenteDigitos(numero))
      return (void)r.AdicionarErro("X118", "Chave da NFSe inválida: " + p.chNFSe);
    auto& cfg = FAOwner.ConfiguracoesNFSe();
    const std::string autor = texto::LetrasENumerosMaiusculas(cfg.Geral().Emitente.CNPJ);
    const std::string codigo = tpEventoToStr(p.tpEvento);
    const std::string digitos = texto::SomenteNumeros(codigo);
    char num[8];
    std::snprintf(num, sizeof num, "%03d", p.nPedRegEvento % 1000);
    p.ID = p.chNFSe + digitos + num;
    const auto esc = [](const std::string& s) { return texto::EscaparXml(s); };
    std::string motivo;
    switch (p.tpEvento) {
      case teCancelamento:
      case teAnaliseParaCancelamento:
        motivo = "<cMotivo>" + std::to_string(p.cMotivo) + "</cMotivo><xMotivo>" + esc(p.xMotivo) + "</xMotivo>";
        break;
      case teCancelamentoSubstituicao: {
        char m[8];
        std::snprintf(m, sizeof m, "%02d", p.cMotivo);
        motivo = std::string("<cMotivo>") + m + "</cMotivo><xMotivo>" + esc(p.xMotivo) + "</xMotivo><chSubstituta>" +
                 esc(p.chSubstituta) + "</chSubstituta>";
        break;
      }
      case teRejeicaoPrestador:
      case teRejeicaoTomador:
      case teRejeicaoIntermediario:
        motivo = "<infRej><cMotivo>" + std::to_string(p.cMotivo) + "</cMotivo><xMotivo>" + esc(p.xMotivo) +
                 "</xMotivo></infRej>";
        break;
      default: break;
    }
    namespace dt = dfe::FiscUtil::DateTime;
    const std::string dh = dt::DateTimeToISOComFuso(p.dhEvento, dt::FusoHorarioDaUF(cfg.WebServices().UF(), p.dhEvento));
    const std::string& versao = FConfigWebServices.VersaoAtrib;
    const std::string pedido =
        "<pedRegEvento versao=\"" + versao + "\"><infPedReg Id=\"PRE" + p.chNFSe + digitos + "\"><tpAmb>" +
        std::to_string(p.tpAmb) + "</tpAmb><verAplic>" + esc(p.verAplic) + "</verAplic><dhEvento>" + dh +
        "</dhEvento>" + (autor.size() > 13 ? "<CNPJAutor>" + autor + "</CNPJAutor>" : "<CPFAutor>" + autor + "</CPFAutor>") +
        "<chNFSe>" + p.chNFSe + "</chNFSe><" + codigo + "><xDesc>" + tpEventoToDesc(p.tpEvento) + "</xDesc>" + motivo +
        "</" + codigo + "></infPedReg></pedRegEvento>";
    const std::string evento = "<evento xmlns=\"" + FConfigMsgDados.EnviarEvento.xmlns + "\" versao=\"" + versao +
                               "\"><infEvento Id=\"EVT" + p.ID + "\"><verAplic>" + esc(p.verAplic) +
                               "</verAplic><ambGer>1</ambGer><nSeqEvento>1</nSeqEvento><dhProc>" + dh +
                               "</dhProc><nDFSe>" + std::to_string(std::stoll(numero)) + "</nDFSe>" + pedido +
                               "</infEvento></evento>";
    r.ArquivoEnvio = SemQuebras("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + evento);
    r.PathNome = SalvarXmlEvento(p.ID + "-pedRegEvento", r.ArquivoEnvio);
  }

  // The message list (an alert for a code with "L000"), then the alerts'
  // list or the root's own MensagemErro.
  void LerMensagensErro(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
    auto entradas = [](const TFiscXmlNode* lista) {
      std::vector<const TFiscXmlNode*> v;
      for (const TFiscXmlNode* c : lista->Childrens())
        if (c->NodeType() == dfe::ntElement && c->LocalName() == "MensagemRetorno") v.push_back(c);
      if (v.empty()) v.push_back(lista);
      return v;
    };
    if (const TFiscXmlNode* l = Filho(raiz, "ListaMensagemRetorno"))
      for (const TFiscXmlNode* m : entradas(l)) {
        const std::string cod = Texto(m, "Codigo"), msg = Texto(m, "Mensagem"), corr = Texto(m, "Correcao");
        if ((cod.empty() && msg.empty()) || (msg.empty() && corr.empty())) continue;
        if (cod.find("L000") != std::string::npos)
          r.AdicionarAlerta(cod, msg, corr);
        else
          r.AdicionarErro(cod, msg, corr);
      }
    if (const TFiscXmlNode* l = Filho(raiz, "ListaMensagemAlertaRetorno")) {
      for (const TFiscXmlNode* m : entradas(l))
        if (!Texto(m, "Mensagem").empty()) r.AdicionarAlerta(Texto(m, "Codigo"), Texto(m, "Mensagem"), Texto(m, "Correcao"));
    } else if (!Texto(raiz, "MensagemErro").empty()) {
      r.AdicionarAlerta(Texto(raiz, "Codigo"), Texto(raiz, "MensagemErro"), Texto(raiz, "Correcao"));
    }
  }

  void LerResposta(TNFSeWebserviceResponse& r, const char* resposta, bool nota) {
    if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    try {
      dfe::TFiscXmlDocument d;
      d.LoadFromXml(r.ArquivoRetorno);
      const TFiscXmlNode* raiz = d.Root();
      const TFiscXmlNode* saida = Filho(raiz, "outputXML");
      if (const TFiscXmlNode* g = Filho(saida, resposta)) {
        LerMensagensErro(g, r);
        r.Data = DataHora(g, "dhRecebimento");
        r.Protocolo = Texto(g, "protocolo");
        r.Situacao = Texto(g, "status");
      }
      if (const TFiscXmlNode* nfse = nota ? Filho(saida, "NFSe") : nullptr) {
        auto& notas = FAOwner.NotasFiscais();
        SalvarXmlNfse(CarregarXmlNfse(notas.Count() > 0 ? &notas.Items(0) : nullptr, nfse->OuterXml()));
      }
      if (const TFiscXmlNode* adn = Filho(Filho(raiz, "respostaADN"), "RespostaADN")) {
        try {
          const json j = json::parse(Texto(adn, "resposta"));
          if (j.contains("DataHoraProcessamento") && j["DataHoraProcessamento"].is_string())
            r.Data = LerTextoDataHora(j["DataHoraProcessamento"].get<std::string>());
          if (j.contains("Lote") && j["Lote"].is_array())
            for (const auto& l : j["Lote"])
              if (l.is_object() && l.contains("ChaveAcesso") && l["ChaveAcesso"].is_string())
                r.Link = l["ChaveAcesso"].get<std::string>();
        } catch (const std::exception& e) {
          r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
        }
      }
    } catch (const std::exception& e) {
      r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    }
  }
};

}  // namespace

IFiscNFSeXProviderPtr CriarDigifredAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderDigifredAPIPropria>(owner);
}

}  // namespace quinvo::nfse::provedores
