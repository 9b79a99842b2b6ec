/*
 * Produces the national NFS-e document and its events for vendors that take them as plain XML, and
 * reads their answers back. The configuration switches off signing and schema validation, and the
 * generator writes only the document itself. An event is built as a request nested in an event
 * envelope, stored in the response and saved to a file. On the way back, one reader collects
 * messages, protocol and status, loads the returned note and then reads the national environment's
 * JSON receipt. Failures while reading an answer become errors of the response, whereas a missing
 * URL or a malformed key raises.
 */
#include "nfse/providers/national_document.h"

#include <cstdio>

#include "nlohmann/json.hpp"

#include "dfe/base/exception.h"
#include "platform/base/refused_value.h"

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/national/dps_writer.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

using nlohmann::json;

std::string SemQuebras(const std::string& s) { return TrocarQuebrasDeLinha(s, ""); }

// The national NFS-e document alone: no DPS identifier, no DPS checks.
class TNFSeW_DocumentoNacional final : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  // Settings come first because building the tree depends on them, and the alerts and document are
  // cleared so that nothing of an earlier generation stays in the result.
  bool GerarXml() override {
    // The writer's settings (then the vendor's) and the service table, as
    // every document starts.
    Configuracao();
    // The vendor's hook is reached only when the owner is of this provider family; for another
    // owner the cast gives null and the writer's own settings stand.
    if (auto* p = dynamic_cast<TFiscNFSeProviderDocumentoNacional*>(&FpAOwner)) p->AjustarGerador(*this);
    CarregarParamsTab();
    ListaDeAlertas().Clear();
    Document().Clear();
    IDNFSeVazio = IDDPSVazio = true;
    Document().SetRoot(GerarXmlNFSe());
    return true;
  }
};

}  // namespace

// The base's configuration runs first, so the values assigned below are the ones that remain.
void TFiscNFSeProviderDocumentoNacional::Configuracao() {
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

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderDocumentoNacional::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_DocumentoNacional>(nfse, *this);
}

// The line breaks go; nothing is packed.
std::string TFiscNFSeProviderDocumentoNacional::AjustarArquivoEnvio(const std::string& xml, TMetodo m) {
  // Only the bodies of issuing and events lose their line breaks; other requests go out exactly as
  // built.
  return m == tmGerar || m == tmEnviarEvento ? SemQuebras(xml) : xml;
}

// The emptiness test looks at the configured URL alone, before the path is added, so a path cannot
// hide a URL that is not configured.
std::string TFiscNFSeProviderDocumentoNacional::Url(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  if (url.empty())
    throw dfe::EFiscDFeException(std::string("Não informado a URL de ") +
                                 (FConfigGeral.Ambiente == dfe::taHomologacao ? "Homologação" : "Produção") +
                                 ", favor entrar em contato com a Prefeitura ou Provedor.");
  return url + FPath;
}

void TFiscNFSeProviderDocumentoNacional::PrepararEvento(TNFSeEnviarEventoResponse& r, bool pastaDaData) {
  auto& p = r.InfEvento().pedRegEvento;
  // A request without a key is reported in the response and nothing is built or saved, unlike the
  // malformed key below, which raises.
  if (p.chNFSe.empty()) return (void)r.AdicionarErro("X004", "Nenhum Evento adicionado ao componente");
  // The NFS-e number is the key's nine characters from position 28: a key
  // without a number there ends the operation with the converter's error.
  const std::string numero = p.chNFSe.size() > 27 ? p.chNFSe.substr(27, 9) : std::string();
  // Passing this test also makes the later conversion to a number secure from failure: at most
  // nine digits, all numeric, always fit in a long long.
  if (numero.empty() || !texto::SomenteDigitos(numero))
    throw dfe::EConvertError(convert::InvalidValueMessage(numero, convert::Expected::Integer));
  auto& cfg = FAOwner.ConfiguracoesNFSe();
  const std::string autor = texto::LetrasENumerosMaiusculas(cfg.Geral().Emitente.CNPJ);
  // The full code names the event's element, while only its digits enter the identifiers.
  const std::string codigo = tpEventoToStr(p.tpEvento);
  const std::string digitos = texto::SomenteNumeros(codigo);
  char num[16];
  std::snprintf(num, sizeof num, "%03d", p.nPedRegEvento);
  // The order number is padded to three digits, so 1 ends the ID in "001".
  p.ID = p.chNFSe + digitos + num;
  const auto esc = [](const std::string& s) { return texto::EscaparXml(s); };
  std::string motivo;
  // The shape of the reason depends on the event: plain for a cancellation or its analysis, with
  // the substitute's key for a substitution, wrapped in infRej for a rejection. Other types send
  // the description alone.
  switch (p.tpEvento) {
    case teCancelamento:
    case teAnaliseParaCancelamento:
      motivo = "<cMotivo>" + std::to_string(p.cMotivo) + "</cMotivo><xMotivo>" + esc(p.xMotivo) + "</xMotivo>";
      break;
    case teCancelamentoSubstituicao: {
      char m[8];
      // The substitution's reason has two digits: 5 becomes "05".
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
  // The request's Id leaves out the order number, which appears only in the envelope's Id through
  // p.ID. It declares no namespace because it inherits the one of the enclosing evento.
  const std::string pedido =
      "<pedRegEvento versao=\"" + versao + "\"><infPedReg Id=\"PRE" + p.chNFSe + digitos + "\"><tpAmb>" +
      std::to_string(p.tpAmb) + "</tpAmb><verAplic>" + esc(p.verAplic) + "</verAplic><dhEvento>" + dh +
      "</dhEvento>" + (autor.size() > 13 ? "<CNPJAutor>" + autor + "</CNPJAutor>" : "<CPFAutor>" + autor + "</CPFAutor>") +
      "<chNFSe>" + p.chNFSe + "</chNFSe><" + codigo + "><xDesc>" + tpEventoToDesc(p.tpEvento) + "</xDesc>" + motivo +
      "</" + codigo + "></infPedReg></pedRegEvento>";
  // The request's moment `dh` serves as the processing time too. Converting the number drops its
  // leading zeros: 000000123 is written as 123.
  const std::string evento = "<evento xmlns=\"" + FConfigMsgDados.EnviarEvento.xmlns + "\" versao=\"" + versao +
                             "\"><infEvento Id=\"EVT" + p.ID + "\"><verAplic>" + esc(p.verAplic) +
                             "</verAplic><ambGer>1</ambGer><nSeqEvento>1</nSeqEvento><dhProc>" + dh +
                             "</dhProc><nDFSe>" + std::to_string(std::stoll(numero)) + "</nDFSe>" + pedido +
                             "</infEvento></evento>";
  r.ArquivoEnvio = SemQuebras("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + evento);
  // Without `pastaDaData` a zero date is passed in place of the event's date.
  r.PathNome = SalvarXmlEvento(p.ID + "-pedRegEvento", r.ArquivoEnvio, pastaDaData ? p.dhEvento : dfe::TDateTime{});
}

void TFiscNFSeProviderDocumentoNacional::LerMensagensErro(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                          bool erroWebService) {
  // Gives the MensagemRetorno children or, when there are none, the list element itself, so a list
  // that holds its code and message directly is read as one entry. The list must not be null.
  auto entradas = [](const TFiscXmlNode* lista) {
    std::vector<const TFiscXmlNode*> v;
    for (const TFiscXmlNode* c : lista->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == "MensagemRetorno") v.push_back(c);
    if (v.empty()) v.push_back(lista);
    return v;
  };
  const TFiscXmlNode* lista = Filho(raiz, "ListaMensagemRetorno");
  // Returns whether or not an error element was found, so the alerts below are not looked at in
  // this case.
  if (!lista && erroWebService) {
    if (const TFiscXmlNode* e = Filho(raiz, "ErroWebServiceResposta"))
      if (!Texto(e, "MensagemErro").empty()) r.AdicionarErro(Texto(e, "CodigoErro"), Texto(e, "MensagemErro"));
    return;
  }
  if (lista)
    for (const TFiscXmlNode* m : entradas(lista)) {
      const std::string cod = Texto(m, "Codigo"), msg = Texto(m, "Mensagem"), corr = Texto(m, "Correcao");
      // An entry counts when it has a message, or when it has both a code and a correction; a code
      // alone is skipped.
      if ((cod.empty() && msg.empty()) || (msg.empty() && corr.empty())) continue;
      if (cod.find("L000") != std::string::npos)
        r.AdicionarAlerta(cod, msg, corr);
      else
        r.AdicionarErro(cod, msg, corr);
    }
  // The root's own message is considered only when there is no alert list, even if that list turns
  // out empty.
  if (const TFiscXmlNode* l = Filho(raiz, "ListaMensagemAlertaRetorno")) {
    for (const TFiscXmlNode* m : entradas(l))
      if (!Texto(m, "Mensagem").empty()) r.AdicionarAlerta(Texto(m, "Codigo"), Texto(m, "Mensagem"), Texto(m, "Correcao"));
  } else if (!Texto(raiz, "MensagemErro").empty()) {
    r.AdicionarAlerta(Texto(raiz, "Codigo"), Texto(raiz, "MensagemErro"), Texto(raiz, "Correcao"));
  }
}

void TFiscNFSeProviderDocumentoNacional::LerResposta(TNFSeWebserviceResponse& r, const char* resposta, bool nota,
                                                     bool erroWebService) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    const TFiscXmlNode* saida = Filho(raiz, "outputXML");
    // A missing result element is no error here: the date, protocol and status just keep their
    // values.
    if (const TFiscXmlNode* g = Filho(saida, resposta)) {
      LerMensagensErro(g, r, erroWebService);
      r.Data = DataHora(g, "dhRecebimento");
      r.Protocolo = Texto(g, "protocolo");
      r.Situacao = Texto(g, "status");
    }
    if (const TFiscXmlNode* nfse = nota ? Filho(saida, "NFSe") : nullptr) {
      // The returned document goes into the first loaded note; with no note loaded, a null is
      // handed over instead.
      auto& notas = FAOwner.NotasFiscais();
      SalvarXmlNfse(CarregarXmlNfse(notas.Count() > 0 ? &notas.Items(0) : nullptr, nfse->OuterXml()));
    }
    // The receipt has its own try block, so a malformed JSON adds an error but keeps what was
    // already taken from the XML.
    if (const TFiscXmlNode* adn = Filho(Filho(raiz, "respostaADN"), "RespostaADN")) {
      try {
        const json j = json::parse(Texto(adn, "resposta"));
        // The types are checked first because get would raise on another type. When present, this
        // date replaces the one read from dhRecebimento.
        if (j.contains("DataHoraProcessamento") && j["DataHoraProcessamento"].is_string())
          r.Data = LerTextoDataHora(j["DataHoraProcessamento"].get<std::string>());
        // Each key found overwrites the link, so with several entries the last one that has a key
        // remains.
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

}  // namespace quinvo::nfse::provedores
