// FISSLex: the queries go as the children of their ABRASF root, and the
// answers of the queries come inside the vendor's own wrappers.
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/provider_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::TFiscXmlNode;

std::vector<const TFiscXmlNode*> FilhosDe(const TFiscXmlNode* n, std::string_view nome) {
  std::vector<const TFiscXmlNode*> v;
  if (!n) return v;
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) v.push_back(c);
  return v;
}

// After the check of the whole message, a query travels without its root;
// a root written otherwise than the base writes it leaves nothing.
void EnvioFISSLex(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo m) {
  const char* raiz = nullptr;
  switch (m) {
    case tmConsultarSituacao: raiz = "ConsultarSituacaoLoteRpsEnvio"; break;
    case tmConsultarLote: raiz = "ConsultarLoteRpsEnvio"; break;
    case tmConsultarNFSePorRps: raiz = "ConsultarNfseRpsEnvio"; break;
    case tmConsultarNFSe: raiz = "ConsultarNfseEnvio"; break;
    default: return;
  }
  const std::string abre = "<" + std::string(raiz) + " xmlns=\"" + kNameSpaceABRASFv1 + "\">";
  const std::string fecha = "</" + std::string(raiz) + ">";
  r.ArquivoEnvio = ExtrairTrechoEntre(r.ArquivoEnvio, abre, fecha, false);
}

// One NFS-e into its note (found by its number, else a new one), stored.
bool Guardar(TFiscNFSeProviderDados& p, const TFiscXmlNode* nfse, const std::string& xml) {
  const TFiscXmlNode* inf = Filho(nfse, "InfNfse");
  if (!inf) return false;
  TNotaFiscal& n = p.CarregarNfse(p.Owner().NotasFiscais().FindByNFSe(Texto(inf, "Numero")), xml);
  p.SalvarNfse(n);
  return true;
}

// The items of a list: its CompNfse, or else its ComplNfse.
std::vector<const TFiscXmlNode*> Itens(const TFiscXmlNode* lista) {
  auto v = FilhosDe(lista, "CompNfse");
  return v.empty() ? FilhosDe(lista, "ComplNfse") : v;
}

const TFiscXmlNode* Carregar(TFiscNFSeProviderDados& p, dfe::TFiscXmlDocument& d, TNFSeWebserviceResponse& r) {
  d.LoadFromXml(r.ArquivoRetorno);
  const TFiscXmlNode* raiz = d.Root();
  p.LerMensagensRetornoABRASF(raiz, r);
  r.Sucesso = r.Erros().Count() == 0;
  return raiz;
}

void ConsultaLote(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r) {
  r.Situacao = "3";
  dfe::TFiscXmlDocument d;
  const TFiscXmlNode* raiz = Carregar(p, d, r);
  r.Situacao = Texto(raiz, "SituacaoLoteRps");
  const TFiscXmlNode* lista = Filho(Filho(raiz, "Consultarloterpsresposta"), "ListaNfse");
  if (!lista) return (void)r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
  const auto itens = Itens(lista);
  if (itens.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  // Each NFS-e read as the ABRASF 1 base reads a batch's: its summary, its
  // numbers and its note.
  for (const TFiscXmlNode* item : itens) {
    auto internos = FilhosDe(item, "tcCompNfse");
    if (internos.empty()) internos.push_back(item);
    for (const TFiscXmlNode* c : internos) {
      if (!p.LerCompNfseABRASFv1(Filho(c, "Nfse"), c, r, true))
        return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      r.Situacao = "4";
    }
  }
}

void ConsultaPorRps(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r) {
  dfe::TFiscXmlDocument d;
  const TFiscXmlNode* raiz = Carregar(p, d, r);
  const TFiscXmlNode* no = Filho(Filho(raiz, "Consultarnfserpsresposta"), "CompNfse");
  if (!no) no = Filho(raiz, "ComplNfse");
  if (!no) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  const TFiscXmlNode* base = Filho(no, "tcCompNfse");
  if (!base) base = no;
  if (auto* prov = dynamic_cast<TFiscNFSeProviderABRASFv1*>(p.Owner().Provider())) prov->LerCancelamentoCompNfse(base, r);
  const TFiscXmlNode* nfse = Filho(base, "Nfse");
  if (!nfse) return;
  const TFiscXmlNode* inf = Filho(nfse, "InfNfse");
  if (!inf) throw dfe::EFiscDFeException("InfNfse não encontrado.");
  r.idNota = dfe::texto::TrimFisc(Atributo(inf, "Id"));
  r.NumeroNota = Texto(inf, "Numero");
  r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  p.Owner().WebService().ConsultaNFSeporRps.CodigoVerificacao = r.CodigoVerificacao;
  r.Data = LerTextoDataHora(Texto(inf, "DataEmissao"));
  // The whole node the answer gives, its cancellation beside the NFS-e.
  Guardar(p, nfse, no->OuterXml());
}

void ConsultaNFSe(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r) {
  dfe::TFiscXmlDocument d;
  const TFiscXmlNode* raiz = Carregar(p, d, r);
  const TFiscXmlNode* lista = Filho(Filho(raiz, "Consultarnfseresposta"), "ListaNfse");
  if (!lista) return (void)r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
  const auto itens = Itens(lista);
  if (itens.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  for (const TFiscXmlNode* item : itens) {
    const TFiscXmlNode* comp = Filho(item, "tcCompNfse");
    const TFiscXmlNode* nfse = Filho(comp ? comp : item, "Nfse");
    // The items before one without Nfse stay stored.
    if (!nfse || !Guardar(p, nfse, item->OuterXml()))
      return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  }
}

bool RetornoFISSLex(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  void (*leitor)(TFiscNFSeProviderDados&, TNFSeWebserviceResponse&) = nullptr;
  switch (s) {
    case TServicoNFSe::ConsultaLoteRps: leitor = &ConsultaLote; break;
    case TServicoNFSe::ConsultaNFSeporRps: leitor = &ConsultaPorRps; break;
    case TServicoNFSe::ConsultaNFSe: leitor = &ConsultaNFSe; break;
    default: return false;
  }
  // A query's answer replaces the component's notes with what it brings.
  if (s != TServicoNFSe::ConsultaLoteRps) p.Owner().NotasFiscais().Clear();
  if (r.ArquivoRetorno.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), true;
  try {
    leitor(p, r);
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return true;
}

}  // namespace

const TGanchos kGanchosFISSLex{.envio = &EnvioFISSLex, .retorno = &RetornoFISSLex};

}  // namespace quinvo::nfse::provedores
