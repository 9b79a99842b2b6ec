// Giss 2.04: the prefixes of each service, the type namespace of the send's
// elements, the cancellation's municipality, the technical context of the
// answer's messages and the national key of the batch query.

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::TFiscXmlNode;

constexpr const char* kTiposGiss = "http://www.giss.com.br/tipos-v2_04.xsd";
constexpr const char* kSubstituirGiss = "http://www.giss.com.br/substituir-nfse-envio-v2_04.xsd";

// Every start tag `de` gains the attributes `attrs`: a whole "<Name>" before
// its ">", an opening "<Name " (attributes follow) right after its blank;
// only tags change, never the text between them.
void AtributoNaTag(std::string& x, const std::string& de, const std::string& attrs, bool so1 = true) {
  const size_t onde = de.back() == ' ' ? de.size() : de.size() - 1;
  for (size_t p = 0; (p = x.find(de, p)) != std::string::npos; p += de.size() + attrs.size()) {
    x.insert(p + onde, attrs);
    if (so1) return;
  }
}

void RenomearTag(std::string& x, const std::string& de, const std::string& para) {
  for (const auto& [a, b] : {std::pair{"<" + de + ">", "<" + para + ">"}, std::pair{"<" + de + " ", "<" + para + " "},
                             std::pair{"</" + de + ">", "</" + para + ">"}})
    for (size_t p = 0; (p = x.find(a, p)) != std::string::npos; p += b.size()) x.replace(p, a.size(), b);
}

void AntesPreparoGiss204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse&) {
  auto& m = p.Owner().Provider()->ConfigMsgDados();
  const bool semPrefixo = s == TServicoNFSe::Emitir;
  m.Prefixo = semPrefixo ? "" : "ns3";
  m.PrefixoTS = semPrefixo ? "" : "ns4";
}

void PreparoGiss204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  std::string& x = r.ArquivoEnvio;
  const std::string tipos = std::string(" xmlns=\"") + kTiposGiss + "\"";
  switch (p.Metodo(s)) {
    case tmRecepcionar:
    case tmRecepcionarSincrono:
    case tmTeste:
      // The batch's own elements (before its RPS) in the type namespace.
      for (const char* t : {"<NumeroLote>", "<Prestador>", "<QuantidadeRps>", "<ListaRps>"}) AtributoNaTag(x, t, tipos);
      break;
    case tmGerar: AtributoNaTag(x, "<InfDeclaracaoPrestacaoServico ", tipos.substr(1) + " ", false); break;
    case tmConsultarNFSePorFaixa: {
      // The whole range part in the message's prefix.
      const std::string abre = "<ns3:Faixa>", fecha = "</ns3:Faixa>";
      const size_t a = x.find(abre), b = a == std::string::npos ? a : x.find(fecha, a);
      if (b != std::string::npos) {
        std::string faixa = x.substr(a, b + fecha.size() - a);
        for (size_t p = 0; (p = faixa.find("ns4", p)) != std::string::npos; p += 3) faixa.replace(p, 3, "ns3");
        x.replace(a, b + fecha.size() - a, faixa);
      }
      break;
    }
    case tmCancelarNFSe: {
      RenomearTag(x, "ns4:Pedido", "ns3:Pedido");
      // InfPedidoCancelamento without a second declaration of the message's namespace.
      // (The base declares it there under the message's prefix, "ns3".)
      const auto& msg = p.Owner().Provider()->ConfigMsgDados();
      const std::string ns = " xmlns" + (msg.Prefixo.empty() ? std::string() : ":" + msg.Prefixo) + "=\"" +
                             msg.CancelarNFSe.xmlns + "\"";
      if (const size_t a = x.find("<ns4:InfPedidoCancelamento"); a != std::string::npos) {
        const size_t fim = x.find('>', a), d = x.find(ns, a);
        if (d != std::string::npos && d < fim) x.erase(d, ns.size());
      }
      // The municipality configured in the component, whatever the request names.
      const std::string abre = "<ns4:CodigoMunicipio>", fecha = "</ns4:CodigoMunicipio>";
      const size_t a = x.find(abre), b = x.find(fecha);
      if (a != std::string::npos && b != std::string::npos && b > a)
        x.replace(a + abre.size(), b - a - abre.size(),
                  std::to_string(p.Owner().ConfiguracoesNFSe().Geral().CodigoMunicipio()));
      break;
    }
    case tmSubstituirNFSe:
      // The replacement RPS without the type prefix, so that it closes as it opens.
      if (const size_t a = x.find("<ns4:Rps>"); a != std::string::npos)
        x.replace(a, 9, std::string("<Rps xmlns=\"") + kSubstituirGiss + "\">");
      AtributoNaTag(x, "<InfDeclaracaoPrestacaoServico ", tipos.substr(1) + " ", false);
      break;
    default: break;
  }
}

// One message: the technical context after the text, on a line of its own.
void ArquivarGiss(const TFiscXmlNode* m, TNFSeWebserviceResponse& r, bool soAlerta) {
  const std::string cod = Texto(m, "Codigo"), corr = Texto(m, "Correcao");
  std::string msg = Texto(m, "Mensagem");
  if (const std::string ctx = Texto(m, "ContextoTecnico"); !ctx.empty()) msg += "\r\n" + ctx;
  if (soAlerta) {
    if (!msg.empty()) r.AdicionarAlerta(cod, msg, corr);
    return;
  }
  if (cod.empty() && msg.empty()) return;
  // A code with neither text nor correction is neither alert nor error.
  if (msg.empty() && corr.empty()) return;
  if (cod.find("L000") != std::string::npos) r.AdicionarAlerta(cod, msg, corr);
  else r.AdicionarErro(cod, msg, corr);
}

void LerListaGiss(const TFiscXmlNode* l, TNFSeWebserviceResponse& r, bool soAlerta) {
  if (!l) return;
  bool algum = false;
  for (auto* c : l->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == "MensagemRetorno") {
      algum = true;
      ArquivarGiss(c, r, soAlerta);
    }
  if (!algum) ArquivarGiss(l, r, soAlerta);
}

void MensagensGiss204(TFiscNFSeProviderDados&, const TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  if (!n) return;
  const TFiscXmlNode* l = Filho(n, "ListaMensagemRetorno");
  LerListaGiss(l ? l : Filho(n, "MensagemRetorno"), r, false);
  LerListaGiss(Filho(n, "ListaMensagemRetornoLote"), r, false);
  LerListaGiss(Filho(n, "ListaMensagemAlertaRetorno"), r, true);
}

// The batch query: each CompNfse gives its national key to Link before the
// base reads it (the note read then gives Link its own link); so the key
// stays for the entry at which the reading stopped.
void NotaDoLoteGiss204(TFiscNFSeProviderDados&, const TFiscXmlNode* comp, TNFSeWebserviceResponse& r) {
  r.Link = Texto(comp, "ChaveNotaNacional");
}

}  // namespace

const TGanchos kGanchosGiss204{.antesPreparo = &AntesPreparoGiss204,
                               .preparo = &PreparoGiss204,
                               .mensagens = &MensagensGiss204,
                               .antesNotaDoLote = &NotaDoLoteGiss204};

}  // namespace quinvo::nfse::provedores
