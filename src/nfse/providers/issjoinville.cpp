// ISSJoinville 2.04: its reader of the batch query's answer.
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::TFiscXmlNode;

// The batch's situation from the answer ("3" until it says otherwise, "4"
// once a note is stored); each CompNfse stored by the RPS number InfNfse
// carries directly.
bool RetornoISSJoinville204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // Returns false, with r untouched, for any other service. From here on the result is true even
  // when an error was recorded: it tells that the answer was taken, not that it was good.
  if (s != TServicoNFSe::ConsultaLoteRps) return false;
  if (r.ArquivoRetorno.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), true;
  // Once the XML is parsed the root's Situacao text replaces this value, so "3" stays only when an
  // exception comes first.
  r.Situacao = "3";
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    auto* provedor = dynamic_cast<TFiscNFSeProviderABRASFv2*>(p.Owner().Provider());
    auto mensagens = [&](const TFiscXmlNode* n, const char* lista, const char* item) {
      if (provedor) provedor->LerMensagensRetorno(n, r, lista, item);
    };
    mensagens(raiz, "ListaMensagemRetornoLote", "MensagemRetornoLote");
    r.Situacao = Texto(raiz, "Situacao");
    const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
    if (!lista) return r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)"), true;
    mensagens(lista, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros().Count() == 0;
    bool alguma = false;
    for (const TFiscXmlNode* c : lista->Childrens()) {
      if (c->NodeType() != dfe::ntElement || c->LocalName() != "CompNfse") continue;
      // Set before the RPS number is looked at: a CompNfse without NumeroRps is not stored and
      // leaves Situacao as read, yet it counts as returned and keeps X203 away.
      alguma = true;
      const TFiscXmlNode* inf = Filho(Filho(c, "Nfse"), "InfNfse");
      if (!Filho(inf, "NumeroRps")) continue;
      TNotaFiscal& n = p.CarregarNfse(p.Owner().NotasFiscais().FindByRps(Texto(inf, "NumeroRps")), c->OuterXml());
      p.SalvarNfse(n);
      r.Situacao = "4";
    }
    if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  } catch (const std::exception& e) {
    // Whatever is thrown while parsing or storing ends here as X999; notes stored before it stay
    // stored.
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return true;
}

}  // namespace

const TGanchos kGanchosISSJoinville204{.retorno = &RetornoISSJoinville204};

}  // namespace quinvo::nfse::provedores
