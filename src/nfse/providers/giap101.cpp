// Giap 1.01: the ABRASF 1 batch of the Ginfes version-3 layout over Giap's
// web service, the answers read the Giap way, each returned note stored as
// a "CompNfse".
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/giap.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

using namespace dfe;  // the field kinds

namespace {

// The host of the layout's namespaces: the environment's NameSpace setting,
// else the vendor's published one.
std::string Host(const TConfigWebServices& w, dfe::TFiscTipoAmbiente a) {
  // Just taProducao selects the production setting, so any other environment value reads the
  // homologation one.
  std::string h = a == dfe::taProducao ? w.Producao.NameSpace : w.Homologacao.NameSpace;
  // The fallback is tested before trailing slashes are dropped. The slashes have to go because
  // Configuracao appends paths that begin with "/": a setting ending in "/" would otherwise give
  // "//tipos_v03.xsd", and XML namespaces are compared character by character, so that would be a
  // different namespace.
  if (h.empty()) h = "http://www.ginfes.com.br";
  while (!h.empty() && h.back() == '/') h.pop_back();
  return h;
}

}  // namespace

void TFiscNFSeProviderGiap101::Configuracao() {
  // The ABRASF 1 defaults come first; the assignments below replace some of them, so this call has
  // to stay on top.
  TFiscNFSeProviderABRASFv1::Configuracao();
  auto& g = FConfigGeral;
  // Two characters, a backslash and an "n", not a line feed.
  g.QuebradeLinha = "\\n";
  g.Autenticacao.RequerChaveAutorizacao = true;
  auto& s = g.ServicosDisponibilizados;
  // These three flags match the services in kServicosGiap, which the web service class accepts;
  // switching on another one here needs a call there too.
  s.EnviarLoteAssincrono = s.ConsultarRps = s.CancelarNfse = true;
  s.ConsultarSituacao = s.ConsultarLote = s.ConsultarNfse = false;
  FConfigMsgDados.Prefixo = "ns3";
  FConfigMsgDados.PrefixoTS = "ns4";
  // The environment and the NameSpace settings are read now, so a later change reaches the
  // namespaces only when Configuracao runs again.
  const std::string h = Host(FConfigWebServices, g.Ambiente);
  FConfigMsgDados.XmlRps.xmlns = h + "/tipos_v03.xsd";
  FConfigMsgDados.LoteRps.xmlns = h + "/servico_enviar_lote_rps_envio_v03.xsd";
  // The batch signature is switched on just when Assinaturas is left at taConfigProvedor; with
  // another value LoteRps stays as it was.
  if (FConfigAssinar.Assinaturas == taConfigProvedor) FConfigAssinar.LoteRps = true;
  // Every schema name is overwritten first, then the batch's own is set; in the reverse order the
  // loop would wipe it out.
  for (std::string* n : FConfigSchemas.Nomes()) *n = "***";
  FConfigSchemas.Recepcionar = "servico_enviar_lote_rps_envio_v03.xsd";
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderGiap101::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_Giap101>(nfse, *this);
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderGiap101::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_Giap101>(nfse, *this);
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderGiap101::CriarWebservice(TMetodo m) {
  // One class, verb and content type serve whatever method is asked for; the address looked up by
  // m is what differs.
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceGiap101>(FAOwner, m, url, "POST", "application/xml");
}

giap::TPassos TFiscNFSeProviderGiap101::Passos() {
  // The callbacks capture this provider, so the steps must not outlive it; each caller builds them
  // for a single call. The message callback passes empty list and message names because
  // LerMensagensRetorno ignores both.
  return giap::TPassos(
      FAOwner, *this, [this](const TFiscXmlNode* n, TNFSeWebserviceResponse& r) { LerMensagensRetorno(n, r, {}, {}); },
      [this](TNotaFiscal* n, const std::string& x) -> TNotaFiscal& { return CarregarXmlNfse(n, x); },
      [this](TNotaFiscal& n) { SalvarXmlNfse(n); });
}

// For the query and the cancellation r is not used: Giap's steps need the concrete response type,
// which is taken from the owner's web services. Emission is not diverted here, so its batch is
// still built by the ABRASF 1 provider.
void TFiscNFSeProviderGiap101::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  TWebServices& w = FAOwner.WebService();
  if (s == TServicoNFSe::ConsultaNFSeporRps) return PrepararConsultaNFSeporRps(w.ConsultaNFSeporRps);
  if (s == TServicoNFSe::CancelaNFSe) return PrepararCancelaNFSe(w.CancelaNFSe);
  TFiscNFSeProviderABRASFv1::Preparar(s, r);
}

// Emission is diverted here though not in Preparar: the request is ABRASF 1, but the answer is a
// Giap "notaFiscal". Services without a case fall back to the ABRASF 1 reading.
void TFiscNFSeProviderGiap101::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  TWebServices& w = FAOwner.WebService();
  switch (s) {
    case TServicoNFSe::Emitir: return TratarRetornoEmitir(w.Emite);
    case TServicoNFSe::ConsultaNFSeporRps: return TratarRetornoConsultaNFSeporRps(w.ConsultaNFSeporRps);
    case TServicoNFSe::CancelaNFSe: return TratarRetornoCancelaNFSe(w.CancelaNFSe);
    default: return TFiscNFSeProviderABRASFv1::TratarRetorno(s, r);
  }
}

// Giap's steps, with this layout's message reading.
void TFiscNFSeProviderGiap101::TratarRetornoEmitir(TNFSeEmiteResponse& r) { giap::TratarEmitir(Passos(), r); }
void TFiscNFSeProviderGiap101::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  giap::PrepararConsulta(FAOwner, r);
}
void TFiscNFSeProviderGiap101::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  giap::TratarConsulta(Passos(), r, true);
}
void TFiscNFSeProviderGiap101::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) { giap::PrepararCancela(r); }
void TFiscNFSeProviderGiap101::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  giap::TratarCancela(Passos(), r);
}

std::string TFiscNFSeProviderGiap101::LerCampoMensagem(const TFiscXmlNode* n, const char* nome) {
  // An attribute that is present but empty counts as absent, so the child is still tried.
  const std::string a = Atributo(n, nome);
  return a.empty() ? Texto(n, nome) : a;
}

void TFiscNFSeProviderGiap101::LerMensagensRetorno(const TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                                                   const std::string&, const std::string&) {
  const TFiscXmlNode* base = giap::NoBase(n);
  if (!base) return;
  const std::string status = Texto(base, "statusEmissao");
  int valor = 0;
  // Fewer than ten digits keeps std::stoi within an int: 999999999 fits, while a ten-digit status
  // could throw. A status that is not a number leaves valor at 0, which is not 200, so its
  // messages are read as errors.
  if (texto::SomenteDigitos(status) && status.size() < 10) valor = std::stoi(status);
  if (valor == 200) return;
  // Text directly in the first "messages" settles the reading: status 400 with the text "Erro"
  // becomes one error with code "400" and text "Erro". Without such text, the loop below adds one
  // error for each "messages" child.
  const TFiscXmlNode* primeira = Filho(base, "messages");
  const std::string todo = primeira ? texto::TrimFisc(primeira->Content()) : std::string();
  if (!todo.empty()) {
    r.AdicionarErro(status, todo);
    return;
  }
  // The code and text as attributes of the item or as its children.
  for (const TFiscXmlNode* m : base->Childrens())
    if (m->NodeType() == dfe::ntElement && m->LocalName() == "messages")
      r.AdicionarErro(LerCampoMensagem(m, "code"), LerCampoMensagem(m, "message"));
}

// ---- writer ------------------------------------------------------------------

TNFSeW_Giap101::TNFSeW_Giap101(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv1(n, p) { Configuracao(); }

// After the ABRASF 1 writer's defaults: the federal values and the ISS
// always, the rate divided by 100 unless "NaoDividir100", every element
// under "ns4:", the taker's group even when empty.
void TNFSeW_Giap101::Configuracao() {
  NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
  DivAliq100 = !FpAOwner.ConfigGeral().Params.TemParametro("NaoDividir100");
  // This prefix must stay the one GerarXmlNfse declares on the root, or the stored note would use
  // an undeclared prefix.
  SetPrefixoPadrao("ns4");
  GerarTagTomadorMesmoVazia = true;
}

bool TNFSeW_Giap101::GerarXml() {
  // Set before the branch, so the rate is required for a Simples Nacional issuer both in the RPS
  // and in the stored note.
  if (NFSe.OptanteSimplesNacional == snSim) NrOcorrAliquota = 1;
  if (NFSe.tpXML != txmlNFSe) return TNFSeW_ABRASFv1::GerarXml();
  GerarXmlNfse();
  return true;
}

void TNFSeW_Giap101::GerarXmlNfse() {
  // Alerts and document of an earlier run are dropped, so the writer can be used again.
  ListaDeAlertas().Clear();
  Document().Clear();
  auto comp = CreateElement("CompNfse");
  // The prefix is declared, so the stored document reads as XML.
  comp->SetNamespace(FpAOwner.ConfigMsgDados().XmlRps.xmlns, "ns4");
  comp->AppendChild(GerarNfse());
  Document().SetRoot(std::move(comp));
}

TFiscXmlNodePtr TNFSeW_Giap101::GerarNfse() {
  auto nfse = CreateElement("Nfse");
  nfse->AppendChild(GerarInfNfse());
  return nfse;
}

TFiscXmlNodePtr TNFSeW_Giap101::GerarInfNfse() {
  auto inf = CreateElement("InfNfse");
  // The raw pointer stays valid while inf owns the node, and returning inf hands over ownership
  // without moving the node itself.
  TFiscXmlNode* i = inf.get();
  const char* kEmissao = "Data e Hora de Emissão";
  Campo(i, tcStr, "#1", "Numero", 1, 15, 1, NFSe.Numero);
  Campo(i, tcStr, "#1", "CodigoVerificacao", 1, 15, 1, NFSe.CodigoVerificacao);
  Campo(i, tcDatHor, "#4", "DataEmissao", 19, 19, 1, NFSe.DataEmissao, kEmissao);
  i->AppendChild(GerarIdentificacaoRps());
  Campo(i, tcDatHor, "#4", "DataEmissaoRps", 19, 19, 1, NFSe.DataEmissao, kEmissao);
  Campo(i, tcStr, "#5", "NaturezaOperacao", 1, 3, NrOcorrNaturezaOperacao, NaturezaOperacaoToStr(NFSe.NaturezaOperacao),
        "Indicador de Natureza de Operação");
  Campo(i, tcStr, "#7", "OptanteSimplesNacional", 1, 1, NrOcorrOptanteSN, FpAOwner.SimNaoToStr(NFSe.OptanteSimplesNacional),
        "Indicador do Optante pelo Simples Nacional");
  Campo(i, tcStr, "#8", "IncentivadorCultural", 1, 1, NrOcorrIncentCult, FpAOwner.SimNaoToStr(NFSe.IncentivadorCultural),
        "Indicador de Incentivador Cultural");
  Campo(i, tcDatHor, "#4", "Competencia", 19, 19, 1, NFSe.Competencia, kEmissao);
  // Optional groups come back null when they have nothing to write, as GerarOrgaoGerador does;
  // those are skipped. The calls below fix the order of the elements in "InfNfse".
  auto anexar = [i](TFiscXmlNodePtr e) {
    if (e) i->AppendChild(std::move(e));
  };
  anexar(GerarServico());
  anexar(GerarPrestadorServico());
  anexar(GerarTomador());
  anexar(GerarOrgaoGerador());
  anexar(GerarConstrucaoCivil());
  return inf;
}

TFiscXmlNodePtr TNFSeW_Giap101::GerarPrestadorServico() {
  const auto& p = NFSe.Prestador;
  auto g = CreateElement("PrestadorServico");
  g->AppendChild(GerarIdentificacaoPrestador());
  Campo(g.get(), tcStr, "#1", "RazaoSocial", 1, 60, 1, p.RazaoSocial);
  Campo(g.get(), tcStr, "#1", "NomeFantasia", 1, 60, 1, p.NomeFantasia);
  g->AppendChild(GerarEnderecoPrestador());
  if (auto c = GerarContatoPrestador()) g->AppendChild(std::move(c));
  return g;
}

TFiscXmlNodePtr TNFSeW_Giap101::GerarIdentificacaoPrestador() {
  const auto& id = NFSe.Prestador.IdentificacaoPrestador;
  auto e = CreateElement("IdentificacaoPrestador");
  if (!id.CpfCnpj.empty()) e->AppendChild(GerarCPFCNPJ(id.CpfCnpj));
  // The issuer's optional fields follow the taker's occurrence settings, here and in the address
  // and contact, so changing one of those settings affects both parties.
  Campo(e.get(), tcStr, "#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador, id.InscricaoMunicipal,
        "Inscrição Municipal");
  return e;
}

TFiscXmlNodePtr TNFSeW_Giap101::GerarEnderecoPrestador() {
  const auto& en = NFSe.Prestador.Endereco;
  auto e = CreateElement("Endereco");
  Campo(e.get(), tcStr, "#39", "Endereco", 1, 125, 0, en.Endereco, "Logradouro");
  Campo(e.get(), tcStr, "#40", "Numero", 1, 10, 0, en.Numero, "Número do Logradouro");
  Campo(e.get(), tcStr, "#41", "Complemento", 1, 60, NrOcorrComplTomador, en.Complemento, "Complemento");
  Campo(e.get(), tcStr, "#42", "Bairro", 1, 60, 0, en.Bairro, "Bairro");
  Campo(e.get(), tcStr, "#43", "CodigoMunicipio", 7, 7, 0, texto::SomenteNumeros(en.CodigoMunicipio),
        "Código IBGE do município");
  Campo(e.get(), tcStr, "#44", "Uf", 2, 2, 0, en.UF, "Sigla da UF");
  // Punctuation is stripped to meet the fixed length: "01310-100" becomes "01310100", eight
  // digits.
  Campo(e.get(), tcStr, "#45", "Cep", 8, 8, 0, texto::SomenteNumeros(en.CEP), "CEP");
  return e;
}

// Only with a phone or an e-mail.
TFiscXmlNodePtr TNFSeW_Giap101::GerarContatoPrestador() {
  const auto& c = NFSe.Prestador.Contato;
  if (c.Telefone.empty() && c.Email.empty()) return nullptr;
  auto e = CreateElement("Contato");
  // A mobile number with its area code just fits: "(11) 98765-4321" becomes "11987654321", eleven
  // digits.
  Campo(e.get(), tcStr, "#46", "Telefone", 1, 11, NrOcorrFoneTomador, texto::SomenteNumeros(c.Telefone), "Telefone");
  Campo(e.get(), tcStr, "#47", "Email", 1, 80, NrOcorrEmailTomador, c.Email, "Endereço de E-mail");
  return e;
}

// Only with the generating body's municipality or state.
TFiscXmlNodePtr TNFSeW_Giap101::GerarOrgaoGerador() {
  const auto& o = NFSe.OrgaoGerador;
  if (o.CodigoMunicipio.empty() && o.Uf.empty()) return nullptr;
  auto g = CreateElement("OrgaoGerador");
  // Once either value is present both fields are required, so a group with just the state still
  // asks for the municipality code.
  Campo(g.get(), tcStr, "#46", "CodigoMunicipio", 7, 7, 1, o.CodigoMunicipio, "Código IBGE do município");
  Campo(g.get(), tcStr, "#47", "Uf", 2, 2, 1, o.Uf, "Sigla da UF");
  return g;
}

}  // namespace quinvo::nfse
