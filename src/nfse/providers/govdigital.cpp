// GovDigital 2.00 and 2.01: the cancellation request of the vendor.
#include "dfe/states/date_time.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/provider_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;

// Builds the whole cancellation request into ArquivoEnvio. False means the hook did nothing
// (another service, or a response of another type); true means the request was dealt with, also
// when a missing field left only an error. The checks return at the first missing field, so a call
// records at most one error and a failed one leaves ArquivoEnvio as it was.
bool PrepararGovDigital(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::CancelaNFSe) return false;
  auto* can = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r);
  if (!can) return false;
  const TInfCancelamento& i = can->InfCancelamento();
  if (i.NumeroNFSe.empty()) return r.AdicionarErro("X108", "Número da NFSe não informado."), true;
  if (i.CodCancelamento.empty()) return r.AdicionarErro("X109", "Código de Cancelamento não informado."), true;
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  const auto& m = prov.ConfigMsgDados();
  const auto& g = prov.ConfigGeral();
  // The namespace declarations and prefixes.
  std::string ns, nsInf, P, T;
  // P becomes the message's prefix and T the types', each with its ":" or empty; ns goes on the
  // root and nsInf on InfPedidoCancelamento. With Prefixo "a", PrefixoTS "b", message namespace X
  // and type namespace Y, ns declares a as X and b as Y, while nsInf declares only a as X.
  if (!m.CancelarNFSe.xmlns.empty()) {
    if (!m.Prefixo.empty()) {
      ns = " xmlns:" + m.Prefixo + "=\"" + m.CancelarNFSe.xmlns + "\"";
      P = m.Prefixo + ":";
    } else {
      ns = " xmlns=\"" + m.CancelarNFSe.xmlns + "\"";
    }
    // Copied before the type namespace is added, so InfPedidoCancelamento repeats the message's
    // namespace alone.
    nsInf = ns;
    // With neither prefix the type namespace is left out: both would be default declarations on
    // one element, and an attribute given twice is not well-formed XML.
    if (!m.XmlRps.xmlns.empty() && m.XmlRps.xmlns != m.CancelarNFSe.xmlns && (!m.Prefixo.empty() || !m.PrefixoTS.empty())) {
      if (!m.PrefixoTS.empty()) {
        ns += " xmlns:" + m.PrefixoTS + "=\"" + m.XmlRps.xmlns + "\"";
        T = m.PrefixoTS + ":";
      } else {
        ns += " xmlns=\"" + m.XmlRps.xmlns + "\"";
      }
    } else if (!m.PrefixoTS.empty()) {
      T = m.PrefixoTS + ":";
    }
  }
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  const std::string cnpj = texto::LetrasENumerosMaiusculas(e.CNPJ);
  // The string begins with its own blank, as ns and nsInf do, so they join without separators.
  // CNPJ 12345678000199, InscMun "12.345-6" and note 77 give "Canc_1234567800019912345677".
  const std::string id = g.Identificador.empty() ? std::string()
                                                 : " " + g.Identificador + "=\"Canc_" + cnpj +
                                                       texto::SomenteNumeros(e.InscMun) + texto::EscaparXml(i.NumeroNFSe) + "\"";
  std::string serie, motivo, verif;
  if (g.CancPreencherSerieNfse) {
    if (i.SerieNFSe.empty()) return r.AdicionarErro("X112", "Série da NFSe não informada."), true;
    serie = Tag(T, "Serie", texto::EscaparXml(texto::TrimFisc(i.SerieNFSe)));
  }
  if (g.CancPreencherMotivo) {
    if (i.MotCancelamento.empty()) return r.AdicionarErro("X110", "Motivo do Cancelamento não informado."), true;
    motivo = Tag(P, "XMotivo", texto::EscaparXml(texto::TrimFisc(i.MotCancelamento)));
  }
  if (g.CancPreencherCodVerificacao) {
    if (i.CodVerificacao.empty())
      return r.AdicionarErro("X117", "Código de Verificação/Validação não informado."), true;
    verif = Tag(P, "CodigoVerificacao", texto::EscaparXml(texto::TrimFisc(i.CodVerificacao)));
  }
  // Fourteen characters make a Cnpj; any other length except zero goes out as Cpf.
  const std::string doc = cnpj.empty() ? std::string() : Tag(T, cnpj.size() == 14 ? "Cnpj" : "Cpf", cnpj);
  const std::string im = e.InscMun.empty() ? std::string() : Tag(T, "InscricaoMunicipal", texto::EscaparXml(e.InscMun));
  const std::string ident = Tag(T, "IdentificacaoNfse",
                                Tag(T, "Numero", texto::EscaparXml(i.NumeroNFSe)) + serie + Tag(T, "CpfCnpj", doc) + im +
                                    Tag(T, "CodigoMunicipio", std::to_string(i.CodMunicipio)) + verif);
  // 2.00 names the code once, as CMotivo; 2.01 also as CodigoCancelamento.
  const std::string cod = texto::EscaparXml(i.CodCancelamento);
  // The version is told by the provider's class name as text: renaming that class without changing
  // this string would silently drop CodigoCancelamento from the request.
  const bool v201 = prov.NomeClasse() == "TFiscNFSeProviderGovDigital201";
  const std::string codigos = (v201 ? Tag(T, "CodigoCancelamento", cod) : std::string()) + Tag(T, "CMotivo", cod);
  r.ArquivoEnvio = Tag(P, "CancelarNfseEnvio", Tag(T, "Pedido", Tag(T, "InfPedidoCancelamento", ident + codigos + motivo,
                                                                     id + nsInf)),
                       ns);
  return true;
}

// 2.01 takes the foreign-trade and event sections of a note's INI: the
// mechanisms as two-digit codes whatever the padding given, the event's name
// from RazaoSocial (else xNome) and its dates now when missing or unreadable.
class TNFSeR_GovDigital201 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

 protected:
  // Without the section the note's foreign-trade data stays untouched. With it, a missing key is
  // read as its default "0" or "00", so each field is assigned.
  void LerINIComercioExterior(const Ini& ini) override {
    const char* s = "ComercioExterior";
    if (!ini.SectionExists(s)) return;
    TComExterior& c = NFSe.Servico.comExt;
    bool ok = false;
    // "2" and "002" both come out as "02", so the converters see one spelling per code.
    const auto doisDigitos = [&](const char* chave) {
      char b[16];
      std::snprintf(b, sizeof b, "%02d", ini::TextoParaInteiro(ini.ReadString(s, chave, "00")));
      return std::string(b);
    };
    c.mdPrestacao = StrTomdPrestacao(ok, ini.ReadString(s, "mdPrestacao", "0"));
    c.vincPrest = StrTovincPrest(ok, ini.ReadString(s, "vincPrest", "0"));
    c.tpMoeda = ini::TextoParaInteiro(ini.ReadString(s, "tpMoeda", "0"));
    c.vServMoeda = ini::TextoParaNumero(ini.ReadString(s, "vServMoeda", "0"));
    c.mecAFComexP = StrTomecAFComexP(ok, doisDigitos("mecAFComexP"));
    c.mecAFComexT = StrTomecAFComexT(ok, doisDigitos("mecAFComexT"));
    c.movTempBens = StrToMovTempBens(ok, ini.ReadString(s, "movTempBens", "0"));
    c.mdic = ini::TextoParaInteiro(ini.ReadString(s, "mdic", "0"));
  }

  void LerINIEvento(const Ini& ini) override {
    const char* s = "Evento";
    if (!ini.SectionExists(s)) return;
    TEvento& e = NFSe.Servico.Evento;
    e.xNome = ini.ReadString(s, "RazaoSocial", "");
    if (e.xNome.empty()) e.xNome = ini.ReadString(s, "xNome", "");
    // Only a date after the zero date counts as given. Each call reads the clock itself, so two
    // missing dates may differ by an instant.
    const auto dataOuAgora = [&](const char* chave) {
      const dfe::TDateTime d = ini::TextoParaDataHora(ini.ReadString(s, chave, ""));
      return d > dfe::TDateTime{} ? d : dfe::NowLocal();
    };
    e.dtIni = dataOuAgora("dtIni");
    e.dtFim = dataOuAgora("dtFim");
    e.idAtvEvt = ini.ReadString(s, "idAtvEvt", "");
  }
};

std::unique_ptr<TNFSeRClass> LeitorGovDigital201(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_GovDigital201>(nfse, p);
}

}  // namespace

const TGanchos kGanchosGovDigital{.preparar = &PrepararGovDigital};
// Sets the reader alone; the cancellation hook is in the table above.
const TGanchos kGanchosGovDigital201{.leitor = &LeitorGovDigital201};

}  // namespace quinvo::nfse::provedores
