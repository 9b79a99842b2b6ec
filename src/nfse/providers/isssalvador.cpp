// ISSSalvador: its RPS Id and the three elements closing Servico, read
// back from beside Servico; no cancellation; the send's answer with its
// receipt date day/month/year.
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

void GeradorISSSalvador(TFiscNFSeProviderDados& p, TNFSeWClass& w) {
  dfe::TFiscXmlNode* raiz = w.Document().Root();
  dfe::TFiscXmlNode* inf = raiz ? raiz->Childrens().FindAnyNs("InfRps") : nullptr;
  if (!inf) return;
  // "rps" and the RPS number's digits: no series, no underscore.
  w.NFSe.InfID.ID = "rps" + dfe::texto::SomenteNumeros(w.NFSe.IdentificacaoRps.Numero);
  const std::string& idAttr = p.Owner().Provider()->ConfigGeral().Identificador;
  if (!idAttr.empty()) inf->SetAttribute(idAttr, w.NFSe.InfID.ID);
  dfe::TFiscXmlNode* serv = inf->Childrens().FindAnyNs("Servico");
  if (!serv) return;
  const auto& s = w.NFSe.Servico;
  w.EscreverCampo(serv, dfe::tcStr, "#31", "NBS", 1, 9, 0, s.CodigoNBS);
  w.EscreverCampo(serv, dfe::tcStr, "#31", "cClassTrib", 1, 6, 0, s.cClassTrib);
  w.EscreverCampo(serv, dfe::tcStr, "#31", "INDOP", 1, 6, 0, s.INDOP);
}

// The three texts stand beside Servico, in the element that holds it.
const dfe::TFiscXmlNode* PaiDeServico(const dfe::TFiscXmlNode* n) {
  if (!n) return nullptr;
  for (const dfe::TFiscXmlNode* c : n->Childrens()) {
    if (c->NodeType() != dfe::ntElement) continue;
    if (c->LocalName() == "Servico") return n;
    if (const auto* d = PaiDeServico(c)) return d;
  }
  return nullptr;
}

void LeituraISSSalvador(TFiscNFSeProviderDados&, const std::string& xml, TNFSe& nfse) {
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(xml);
    const dfe::TFiscXmlNode* pai = PaiDeServico(d.Root());
    if (!pai) return;
    // Beside Servico as the vendor returns them, else inside it as the RPS
    // carries them (nothing written is lost on reading it back).
    const dfe::TFiscXmlNode* serv = Filho(pai, "Servico");
    auto ler = [&](const char* tag) {
      std::string v = Texto(pai, tag);
      return v.empty() ? Texto(serv, tag) : v;
    };
    nfse.Servico.CodigoNBS = ler("NBS");
    nfse.Servico.cClassTrib = ler("cClassTrib");
    nfse.Servico.INDOP = ler("INDOP");
  } catch (const std::exception&) {
    // The base's reading stands.
  }
}

bool PrepararISSSalvador(TFiscNFSeProviderDados&, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::CancelaNFSe) return false;
  r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  return true;
}

bool RetornoISSSalvador(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir) return false;
  if (r.ArquivoRetorno.empty()) {
    r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    return true;
  }
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const dfe::TFiscXmlNode* raiz = d.Root();
    p.LerMensagensRetornoABRASF(raiz, r);
    // Exactly dd/mm/yyyy; any other form is no date of it.
    const std::string t = Texto(raiz, "DataRecebimento");
    const bool forma = t.size() >= 10 && t[2] == '/' && t[5] == '/' &&
                       t.substr(0, 10).find_first_not_of("0123456789/") == std::string::npos;
    r.Data = forma ? DataHora(raiz, "DataRecebimento", TOrdemData::DiaMesAno) : dfe::TDateTime{};
    r.Protocolo = Texto(raiz, "Protocolo");
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return true;
}

}  // namespace

const TGanchos kGanchosISSSalvador{.retorno = &RetornoISSSalvador,
                                   .preparar = &PrepararISSSalvador,
                                   .aposGerar = &GeradorISSSalvador,
                                   .leitura = &LeituraISSSalvador};

}  // namespace quinvo::nfse::provedores
