// DataSmart's hooks (hooks.h).
#include <stdexcept>

#include "dfe/states/date_time.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::TFiscXmlNode;

std::vector<const TFiscXmlNode*> Filhos(const TFiscXmlNode* n, std::string_view nome) {
  std::vector<const TFiscXmlNode*> r;
  if (n)
    for (const TFiscXmlNode* c : n->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) r.push_back(c);
  return r;
}

const TFiscXmlNode* Caminho(const TFiscXmlNode* n, std::initializer_list<std::string_view> nomes) {
  for (std::string_view nome : nomes) n = Filho(n, nome);
  return n;
}

// One CompNfse into the note of its RPS (a new note when none has it), on disk;
// the response takes its number, code and date when asked.
void GuardarCompNfse(TFiscNFSeProviderDados& p, const TFiscXmlNode* comp, TNFSeWebserviceResponse* r) {
  const TFiscXmlNode* inf = Caminho(comp, {"Nfse", "InfNfse"});
  if (r) {
    r->NumeroNota = Texto(inf, "Numero");
    r->CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    // The emission date without its time.
    r->Data = dfe::DateOf(DataHora(inf, "DataEmissao"));
  }
  const std::string rps = Texto(Caminho(inf, {"DeclaracaoPrestacaoServico", "InfDeclaracaoPrestacaoServico", "Rps",
                                              "IdentificacaoRps"}),
                                "Numero");
  TNotaFiscal* nota = rps.empty() ? nullptr : p.Owner().NotasFiscais().FindByRps(rps);
  p.SalvarNfse(p.CarregarNfse(nota, comp->OuterXml()));
}

void LerCancelamento(TFiscNFSeProviderDados& p, const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
  const TFiscXmlNode* resp = Filho(raiz, "cancelarNfseResponse");
  if (!resp) return (void)r.AdicionarErro("X209", "Retorno do Cancelamento não encontrado.");
  const TFiscXmlNode* ret = Caminho(resp, {"CancelarNfseResposta", "RetCancelamento"});
  // A partial answer is refused by name rather than read as an empty one.
  if (!ret) throw std::runtime_error("Retorno do Cancelamento sem CancelarNfseResposta/RetCancelamento.");
  const TFiscXmlNode* canc = Filho(ret, "NfseCancelamento");
  if (!canc) return (void)r.AdicionarErro("X210", "Nfse do Cancelamento não encontrada.");
  const TFiscXmlNode* conf = Filho(canc, "Confirmacao");
  if (!conf) return (void)r.AdicionarErro("X204", "Confirmação do Cancelamento não encontrada.");
  auto& rc = p.Owner().WebService().CancelaNFSe.RetCancelamento();
  rc.DataHora = DataHora(conf, "DataHora");
  const TFiscXmlNode* inf = Caminho(conf, {"Pedido", "InfPedidoCancelamento"});
  if (!inf) throw std::runtime_error("Retorno do Cancelamento sem Pedido/InfPedidoCancelamento.");
  // What was read before a missing group stays read.
  auto& ped = rc.Pedido();
  ped.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
  const TFiscXmlNode* id = Filho(inf, "IdentificacaoNfse");
  if (!id) throw std::runtime_error("Retorno do Cancelamento sem Pedido/InfPedidoCancelamento/IdentificacaoNfse.");
  ped.IdentificacaoNfse.Numero = Texto(id, "Numero");
  ped.IdentificacaoNfse.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  ped.IdentificacaoNfse.CodigoMunicipio = Texto(id, "CodigoMunicipio");
  if (const TFiscXmlNode* doc = Filho(id, "CpfCnpj")) {
    ped.IdentificacaoNfse.Cnpj = Texto(doc, "Cnpj");
    if (ped.IdentificacaoNfse.Cnpj.empty()) ped.IdentificacaoNfse.Cnpj = Texto(doc, "Cpf");
  }
}

bool RetornoDataSmart202(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  const bool faixa =
      s == TServicoNFSe::ConsultaNFSe && p.Owner().WebService().ConsultaNFSe.Metodo == tmConsultarNFSePorFaixa;
  if (s != TServicoNFSe::Emitir && s != TServicoNFSe::ConsultaNFSeporRps && s != TServicoNFSe::CancelaNFSe && !faixa)
    return false;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    // A range answered with bare notes ends the answer path at its first
    // entry: the notes stand in its "outputXML".
    if (raiz && raiz->LocalName() == "return")
      if (const TFiscXmlNode* o = Filho(raiz, "outputXML")) raiz = o;
    // The vendor's message list: nothing else is read.
    if (const TFiscXmlNode* g = Filho(raiz, "gerarNfseResponse")) {
      p.LerMensagensRetornoABRASF(Filho(g, "GerarNfseResposta"), r);
      return;
    }
    // The range's answer path reaches the list itself: its messages, not "no NFS-e".
    if (raiz && raiz->LocalName() == "GerarNfseResposta") return (void)p.LerMensagensRetornoABRASF(raiz, r);
    if (s == TServicoNFSe::CancelaNFSe) return (void)LerCancelamento(p, raiz, r);
    const auto comps = Filhos(raiz, "CompNfse");
    if (comps.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    if (s == TServicoNFSe::ConsultaNFSeporRps) {
      const TFiscXmlNode* comp = comps.front();
      if (const TFiscXmlNode* canc = Filho(comp, "NfseCancelamento")) {
        r.Data = DataHora(Filho(canc, "Confirmacao"), "DataHora");
        r.DescSituacao = "Nota Cancelada";
      }
      GuardarCompNfse(p, comp, &r);
      return;
    }
    for (const TFiscXmlNode* comp : comps) GuardarCompNfse(p, comp, faixa ? nullptr : &r);
  });
  return true;
}

}  // namespace

const TGanchos kGanchosDataSmart202{.retorno = &RetornoDataSmart202};

}  // namespace quinvo::nfse::provedores
