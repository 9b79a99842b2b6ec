// ISSRecife and ISSRio: the unitary GerarNfseEnvio built and read here,
// and the municipal namespaces its send carries.
#include <cctype>

#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/provider_abrasf1.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

constexpr const char* kSchemaRio = "http://notacarioca.rio.gov.br/WSNacional/XSD/1/nfse_pcrj_v01.xsd";

std::string TrocarTodos(std::string s, const std::string& de, const std::string& para) {
  for (size_t p = 0; (p = s.find(de, p)) != std::string::npos; p += para.size()) s.replace(p, de.size(), para);
  return s;
}

std::string ComDeclaracaoUtf8(const std::string& x) {
  std::string inicio = x.substr(0, 50);
  for (char& c : inicio) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (inicio.find("encoding=\"utf-8\"") != std::string::npos) return x;
  std::string resto = x;
  if (resto.rfind("<?xml", 0) == 0)
    if (const size_t fim = resto.find("?>"); fim != std::string::npos) resto.erase(0, fim + 2);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + resto;
}

bool Unitario(TFiscNFSeProviderDados& p, TServicoNFSe s) {
  return s == TServicoNFSe::Emitir && p.Owner().WebService().Emite.ModoEnvio == meUnitario;
}

bool PrepararUnitario(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (!Unitario(p, s)) return false;
  auto& e = p.Owner().WebService().Emite;
  auto& notas = p.Owner().NotasFiscais();
  const int n = notas.Count();
  if (n < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (e.MaxRps < n)
    r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(e.MaxRps) + " RPS)" +
                                " excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros().Count() > 0) return true;
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  std::string lista;
  for (int i = 0; i < n; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    lista += p.PrepararRpsDe(nota, prov.ConfigAssinar().RpsGerarNFSe, prov.ConfigMsgDados().GerarNFSe, r);
    if (r.Erros().Count() > 0) return true;
    // The note's RPS declared UTF-8 (a declaration of another encoding replaced).
    nota.XmlRps = ComDeclaracaoUtf8(nota.XmlRps);
  }
  lista = TrocarTodos(TrocarTodos(lista, "\r", ""), "\n", "");
  const std::string& ns = prov.ConfigMsgDados().GerarNFSe.xmlns;
  r.ArquivoEnvio = "<GerarNfseEnvio" + (ns.empty() ? std::string() : " xmlns=\"" + ns + "\"") + ">" + lista +
                   "</GerarNfseEnvio>";
  return true;
}

void CarregarComp(TFiscNFSeProviderDados& p, const dfe::TFiscXmlNode* comp) {
  const std::string rps =
      Texto(Filho(Filho(Filho(comp, "Nfse"), "InfNfse"), "IdentificacaoRps"), "Numero");
  TNotaFiscal* nota = p.Owner().NotasFiscais().FindByRps(rps);
  TNotaFiscal& lida = p.CarregarNfse(nota, comp->OuterXml());
  p.SalvarNfse(lida);
}

// Reads the unitary answer; recife: its ListaNfse of CompNfse, else the
// root's first CompNfse.
bool RetornoUnitario(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r, bool recife) {
  if (!Unitario(p, s)) return false;
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const dfe::TFiscXmlNode* raiz = d.Root();
    // The message list, then the batch's list. Without the first list the
    // ABRASF 1 reader already took the batch's (or the root's) messages:
    // read once, they are not reported twice.
    p.LerMensagensRetornoLista(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    if (Filho(raiz, "ListaMensagemRetorno"))
      p.LerMensagensRetornoLista(raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    r.Data = DataHora(raiz, "DataRecebimento");
    r.Protocolo = Texto(raiz, "Protocolo");
    if (recife) {
      const dfe::TFiscXmlNode* l = Filho(raiz, "ListaNfse");
      if (!l) return r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)"), true;
      bool alguma = false;
      for (const dfe::TFiscXmlNode* c : l->Childrens())
        if (c->NodeType() == dfe::ntElement && c->LocalName() == "CompNfse") CarregarComp(p, c), alguma = true;
      if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      return true;
    }
    const dfe::TFiscXmlNode* comp = Filho(raiz, "CompNfse");
    if (!comp) return r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."), true;
    // The NFS-e returned is loaded only when it names the RPS it answers.
    if (Filho(Filho(Filho(Filho(comp, "Nfse"), "InfNfse"), "IdentificacaoRps"), "Numero")) CarregarComp(p, comp);
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return true;
}

bool RetornoISSRecife(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  return RetornoUnitario(p, s, r, true);
}
bool RetornoISSRio(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  return RetornoUnitario(p, s, r, false);
}

std::string DeclaracaoPadrao() { return std::string("xmlns=\"") + kNameSpaceABRASFv1 + "\""; }

// Rio: GerarNfseEnvio in the municipality's schema, each signed InfRps in the ABRASF one.
void EnvioISSRio(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo m) {
  if (m != tmGerar) return;
  r.ArquivoEnvio = TrocarTodos(r.ArquivoEnvio, DeclaracaoPadrao(), std::string("xmlns=\"") + kSchemaRio + "\"");
  r.ArquivoEnvio = TrocarTodos(r.ArquivoEnvio, "<InfRps Id=", "<InfRps " + DeclaracaoPadrao() + " Id=");
}

}  // namespace

const TGanchos kGanchosISSRecife{.retorno = &RetornoISSRecife, .preparar = &PrepararUnitario};
const TGanchos kGanchosISSRio{.envio = &EnvioISSRio, .retorno = &RetornoISSRio, .preparar = &PrepararUnitario};

}  // namespace quinvo::nfse::provedores
