// Thema: the operation by the number of notes, its synchronous batch and
// answer, its construction group (spelled ContrucaoCivil), the
// cancellation's date of its NFS-e and its descriptions of the natures.
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

// Chooses the element name for a send. For Recepcionar and RecepcionarSincrono the number of
// loaded notes decides: three notes give recepcionarLoteRpsLimitado, four give back elemento. A
// count of zero also takes the limited name. For other services elemento comes back unchanged,
// copied into a new string.
std::string ElementoThema(IFiscNFSeX& owner, std::string_view servico, std::string_view elemento) {
  if ((servico == "Recepcionar" || servico == "RecepcionarSincrono") && owner.NotasFiscais().Count() <= 3)
    return "recepcionarLoteRpsLimitado";
  return std::string(elemento);
}

namespace {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;

class TNFSeW_Thema : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

 protected:
  // Returns null when CodigoObra is empty, so an Art filled in without a work code is not written.
  // The element name has to keep the same spelling here and in LerConstrucaoCivil, or a note
  // written by one would lose its construction data in the other.
  TFiscXmlNodePtr GerarConstrucaoCivil() override {
    const auto& c = NFSe.ConstrucaoCivil;
    if (c.CodigoObra.empty()) return nullptr;
    auto cc = CreateElement("ContrucaoCivil");
    Campo(cc.get(), dfe::tcStr, "#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra");
    Campo(cc.get(), dfe::tcStr, "#52", "Art", 1, 15, 1, c.Art, "Código ART");
    return cc;
  }
};

class TNFSeR_Thema : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

 protected:
  // Replaces the base reading without calling it. When the group is absent, the fields of
  // NFSe.ConstrucaoCivil keep the values they had.
  void LerConstrucaoCivil(No n) override {
    No c = Filho(n, "ContrucaoCivil");
    if (!c) return;
    NFSe.ConstrucaoCivil.CodigoObra = Texto(c, "CodigoObra");
    NFSe.ConstrucaoCivil.Art = Texto(c, "Art");
  }
};

// Each call builds a new writer, and the caller owns it; the reader factory below works the same
// way.
std::unique_ptr<TNFSeWClass> GeradorThema(TNFSe& nfse, IFiscNFSeXProvider& p) { return std::make_unique<TNFSeW_Thema>(nfse, p); }
std::unique_ptr<TNFSeRClass> LeitorThema(TNFSe& nfse, IFiscNFSeXProvider& p) { return std::make_unique<TNFSeR_Thema>(nfse, p); }

// PrepararThema and RetornoThema both test the mode here, so a request built by the first has its
// answer read by the second. A mode added here changes both sides together.
bool Sincrono(TmodoEnvio m) { return m == meLoteSincrono || m == meUnitario || m == meTeste; }

// The synchronous batch: the RPS of every note under the synchronous
// batch's element, without a check of the batch number.
bool PrepararThema(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse&) {
  auto& r = p.Owner().WebService().Emite;
  // For other services and modes the hook returns false before it has changed anything.
  if (s != TServicoNFSe::Emitir || !Sincrono(r.ModoEnvio)) return false;
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  const auto& m = prov.ConfigMsgDados();
  std::string lista;
  // True is also returned when the RPS list could not be built; ArquivoEnvio is then not assigned,
  // so true alone does not mean that a request exists.
  if (!ListaDeRps(p, r, prov.ConfigAssinar().Rps, m.LoteRpsSincrono, lista)) return true;
  const int n = p.Owner().NotasFiscais().Count();
  // The namespace texts of the synchronous batch and its RPS.
  std::string p1, p2, ns;
  // p1 prefixes the root and LoteRps, p2 the elements inside the batch, and ns collects the
  // declarations. With Prefixo "a" and namespace "u", p1 becomes "a:" and ns becomes xmlns:a="u"
  // with a leading space.
  if (!m.LoteRpsSincrono.xmlns.empty()) {
    if (!m.Prefixo.empty()) {
      p1 = m.Prefixo + ":";
      ns = " xmlns:" + m.Prefixo + "=\"" + m.LoteRpsSincrono.xmlns + "\"";
    } else {
      ns = " xmlns=\"" + m.LoteRpsSincrono.xmlns + "\"";
    }
  }
  // The RPS namespace is declared separately only when it differs from the batch's.
  if (!m.XmlRps.xmlns.empty() && m.XmlRps.xmlns != m.LoteRpsSincrono.xmlns) {
    if (!m.PrefixoTS.empty()) {
      ns += " xmlns:" + m.PrefixoTS + "=\"" + m.XmlRps.xmlns + "\"";
      p2 = m.PrefixoTS + ":";
    } else {
      ns += " xmlns=\"" + m.XmlRps.xmlns + "\"";
    }
  } else if (!m.PrefixoTS.empty()) {
    p2 = m.PrefixoTS + ":";
  }
  lista = TrocarQuebrasDeLinha(lista, "");
  const auto& g = prov.ConfigGeral();
  const auto& ws = prov.ConfigWebServices();
  // The root carries ns in every case; LoteRps repeats it only when GerarNSLoteRps is set. Each
  // attribute appended below starts with its own space, so the pieces can be joined directly after
  // the element name.
  std::string atributos = m.GerarNSLoteRps ? ns : std::string();
  if (!ws.AtribVerLote.empty()) atributos += " " + ws.AtribVerLote + "=\"" + ws.VersaoDados + "\"";
  // With Identificador "Id" and batch number 12, this adds Id="Lote_12".
  if (!g.Identificador.empty()) atributos += " " + g.Identificador + "=\"Lote_" + texto::EscaparXml(r.NumeroLote) + "\"";
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  // The value is inserted as it stands because ListaRps receives finished XML. Plain text
  // therefore has to be escaped or filtered by the caller before it is passed in.
  auto el = [&](const char* nome, const std::string& v) { return "<" + p2 + nome + ">" + v + "</" + p2 + nome + ">"; };
  const std::string& im = e.InscMun;
  const std::string& raiz = m.LoteRpsSincrono.DocElemento;
  // An empty municipal registration leaves out its whole element instead of writing an empty one.
  // QuantidadeRps is the count of loaded notes, not a count taken from the list text. With p2 "b:"
  // and batch number 12, the first inner element is <b:NumeroLote>12</b:NumeroLote>.
  r.ArquivoEnvio = "<" + p1 + raiz + ns + "><" + p1 + "LoteRps" + atributos + ">" +
                   el("NumeroLote", texto::EscaparXml(r.NumeroLote)) + el("Cnpj", texto::LetrasENumerosMaiusculas(e.CNPJ)) +
                   (im.empty() ? std::string() : el("InscricaoMunicipal", texto::EscaparXml(im))) + el("QuantidadeRps", std::to_string(n)) +
                   el("ListaRps", lista) + "</" + p1 + "LoteRps></" + p1 + raiz + ">";
  return true;
}

bool RetornoThema(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // Tests the mode stored in the emission request, not in r, so that mode must still be the one
  // used for sending when the answer is read.
  if (s != TServicoNFSe::Emitir || !Sincrono(p.Owner().WebService().Emite.ModoEnvio)) return false;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    p.LerMensagensRetornoLista(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    // Both message lists are read into the same response, so errors from either one count towards
    // Sucesso below.
    p.LerMensagensRetornoLista(raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    r.Data = DataHora(raiz, "DataRecebimento");
    r.Protocolo = Texto(raiz, "Protocolo");
    const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
    if (!lista) {
      // The missing list is itself recorded as an error, so such an answer ends with Sucesso false
      // even if it brought no messages.
      r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
    } else {
      auto& notas = p.Owner().NotasFiscais();
      for (const TFiscXmlNode* comp : lista->Childrens()) {
        // Skips whitespace, comments and elements of other names between the compositions.
        if (comp->NodeType() != dfe::ntElement || comp->LocalName() != "CompNfse") continue;
        // A composition without its RPS number goes to no note (a new one).
        const std::string rps = Texto(Filho(Filho(Filho(comp, "Nfse"), "InfNfse"), "IdentificacaoRps"), "Numero");
        // The note is looked up by RPS number alone. CarregarNfse receives the composition's full
        // XML, and its result goes straight to SalvarNfse.
        p.SalvarNfse(p.CarregarNfse(rps.empty() ? nullptr : notas.FindByRps(rps), comp->OuterXml()));
      }
    }
    // Has to come after the message lists and the note loop, since it counts the errors gathered
    // so far. A ListaNfse that is present but empty still succeeds if there are no errors.
    r.Sucesso = r.Erros().Count() == 0;
  });
  return true;
}

// The vendor's cancellation of an NFS-e, in place of the base's: only
// Confirmacao > DataHoraCancelamento; the situation is set, never cleared.
void CancelamentoThema(TFiscNFSeProviderDados&, const TFiscXmlNode* comp, TNFSeWebserviceResponse& r) {
  const TFiscXmlNode* c = Filho(Filho(comp, "NfseCancelamento"), "Confirmacao");
  // Without a confirmation, r is left untouched.
  if (!c) return;
  r.DataCanc = DataHora(c, "DataHoraCancelamento");
  // A default TDateTime stands for no date, so the cancellation counts only with a later one.
  r.SucessoCanc = r.DataCanc > dfe::TDateTime{};
  if (r.SucessoCanc) r.DescSituacao = "Nota Cancelada";
}

// Searches the table in order and returns the text as a new string. For example, no53 gives the
// text starting with "5.3".
std::string NaturezaThema(TnfseNaturezaOperacao v) {
  static constexpr std::pair<TnfseNaturezaOperacao, const char*> kNaturezas[] = {
      {no50, "5.0 - Prestação de Serviços no Município"},
      {no51, "5.1 - Imposto Devido no municipio, com obrigação de retenção na fonte"},
      {no52, "5.2 - Imposto devido no municipio, sem obrigação de retenção na fonte"},
      {no53, "5.3 - Imposto recolhido pelo Regime Único de Arrecadação (Simples Nacional)"},
      {no54, "5.4 - Imposto devido ao municipio, com obrigação de retenção na fonte, tributado de acordo com o Regime único Arrec."},
      {no55, "5.5 - Isento"},
      {no56, "5.6 - Isento"},
      {no57, "5.7 - Exigibilidade suspensa por decisão judicial"},
      {no58, "5.8 - Imposto recolhido com valor fixo"},
      {no59, "5.9 - "},
      {no60, "6.0 - Prestação de Serviços para outros municípios da federação"},
      {no61, "6.1 - Imposto devido no municipio, com obrigação de retenção na fonte"},
      {no62, "6.2 - Imposto devido no municipio, sem obrigação de retenção na fonte"},
      {no63, "6.3 - Imposto recolhido pelo Regime Único de Arrecadação (Simples Nacional)"},
      {no64, "6.4 - Imposto devido fora do municipio com obrigação de retenção"},
      {no65, "6.5 - Isento"},
      {no66, "6.6 - Imune"},
      {no67, "6.7 - Exigibilidade suspensa por decisão judicial"},
      {no68, "6.8 - Imposto recolhido com valor fixo"},
      {no69, "6.9 - Imposto devido fora do municipio sem obrigação de retenção"},
      {no70, "7.0 - Prestação de Serviços para o Exterior"},
      {no71, "7.1 - Imposto devido ao municipio"},
      {no72, "7.2 - Não tributável"},
      {no78, "7.8 - "},
      {no79, "7.9 - "},
  };
  for (const auto& [n, d] : kNaturezas)
    if (n == v) return d;
  // A nature missing from the table, such as one between no72 and no78, gives an empty string.
  return {};
}

}  // namespace

// Designated initialisers must follow the order in which TGanchos declares its members; members
// not named here keep their defaults. ElementoThema is not part of this table and is called by
// name.
const TGanchos kGanchosThema{.retorno = &RetornoThema,
                             .preparar = &PrepararThema,
                             .gerador = &GeradorThema,
                             .leitor = &LeitorThema,
                             .naturezaDescricao = &NaturezaThema,
                             .cancelamentoNfse = &CancelamentoThema};

}  // namespace quinvo::nfse::provedores
