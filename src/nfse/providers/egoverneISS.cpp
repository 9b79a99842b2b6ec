#include "nfse/providers/egoverneISS.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;

namespace {

using namespace dfe;  // the field kinds

// The .NET service namespace and the data-contract base of the vendor.
constexpr const char* kNsServico = "http://tempuri.org/";
constexpr const char* kNsContratos = "http://schemas.datacontract.org";

std::string Bool(bool v) { return v ? "true" : "false"; }
bool Estrangeiro(const std::string& pais) {
  const std::string p = texto::TrimFisc(pais);
  return !p.empty() && p != "BRASIL";
}

}  // namespace

// ---- writer ---------------------------------------------------------------------

TFiscXmlNodePtr TNFSeW_eGoverneISS::GerarTomador() {
  const TDadosTomador& t = NFSe.Tomador;
  auto g = CreateElement("eis1:Tomador");
  TFiscXmlNode* e = g.get();
  const std::string& doc = t.IdentificacaoTomador.CpfCnpj;
  Campo(e, tcStr, doc.size() < 12 ? "eis2:CPF" : "eis2:CNPJ", 1, 14, 1, doc);
  const std::string d = texto::SomenteNumeros(t.Contato.Telefone);
  if (d.size() == 11 || d.size() == 10) Campo(e, tcStr, "eis2:DDD", 1, 3, 0, d.substr(0, d.size() == 11 ? 3 : 2));
  Campo(e, tcStr, "eis2:Email", 1, 120, 0, t.Contato.Email);
  auto end = CreateElement("eis2:Endereco");
  const TEndereco& a = t.Endereco;
  TFiscXmlNode* x = end.get();
  Campo(x, tcStr, "eis2:Bairro", 1, 50, 1, a.Bairro);
  Campo(x, tcStr, "eis2:CEP", 1, 8, 1, texto::SomenteNumeros(a.CEP));
  Campo(x, tcStr, "eis2:Cidade", 1, 50, 1, a.xMunicipio);
  Campo(x, tcStr, "eis2:CodigoCidadeIBGE", 7, 7, 1, a.CodigoMunicipio);
  Campo(x, tcStr, "eis2:Complemento", 1, 30, 0, a.Complemento);
  Campo(x, tcStr, "eis2:Estado", 2, 2, 1, a.UF);
  Campo(x, tcStr, "eis2:Logradouro", 1, 50, 1, a.Endereco);
  Campo(x, tcStr, "eis2:Numero", 1, 9, 1, a.Numero);
  Campo(x, tcStr, "eis2:Pais", 1, 8, 1, a.xPais);
  Campo(x, tcStr, "eis2:TipoLogradouro", 1, 10, 0, a.TipoLogradouro);
  e->AppendChild(std::move(end));
  Campo(e, tcStr, "eis2:InscricaoMunicipal", 1, 11, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  Campo(e, tcStr, "eis2:Nome", 1, 120, 0, t.RazaoSocial);
  Campo(e, tcStr, "eis2:Telefone", 1, 8, 0, d.size() > 8 ? d.substr(d.size() - 8) : d);
  return g;
}

bool TNFSeW_eGoverneISS::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  TNFSe& n = NFSe;
  n.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  auto raiz = CreateElement("eis:NotaFiscal");
  TFiscXmlNode* e = raiz.get();
  const TValores& v = n.Servico.Valores;
  const TEndereco& a = texto::TrimFisc(n.Servico.Endereco.Endereco).empty() ? n.Tomador.Endereco : n.Servico.Endereco;
  auto c = [&](TFiscTipoCampo tipo, const std::string& tag, int min, int max, int oc, const TFiscVariant& valor) {
    Campo(e, tipo, ("eis1:" + tag).c_str(), min, max, oc, valor);
  };
  c(tcDe4, "Aliquota", 1, 15, 1, v.Aliquota);
  c(tcStr, "Atividade", 1, 9, 1, n.Servico.ItemListaServico);
  c(tcStr, "BairroPrestacaoServico", 1, 60, 0, a.Bairro);
  c(tcStr, "CEPPrestacaoServico", 8, 8, 0, texto::SomenteNumeros(a.CEP));
  c(tcStr, "ChaveAutenticacao", 1, 36, 1, ChaveAcesso);
  c(tcStr, "CidadePrestacaoServico", 1, 100, 0, a.xMunicipio);
  c(tcStr, "CodObra", 1, 15, 0, n.ConstrucaoCivil.CodigoObra);
  c(tcStr, "CodigoCidadeIBGEPrestacaoServico", 7, 7, 0, a.CodigoMunicipio);
  c(tcStr, "ComplementoPrestacaoServico", 1, 100, 0, texto::TrimFisc(a.Complemento));
  if (!n.IdentificacaoRps.Numero.empty()) c(tcDat, "DataRecibo", 10, 10, 0, n.DataEmissaoRps);
  c(tcStr, "EnderecoPrestacaoServico", 1, 200, 0, a.Endereco);
  c(tcStr, "EqptoRecibo", 1, 5, 0, n.EqptoRecibo);
  c(tcStr, "EstadoPrestacaoServico", 2, 2, 0, a.UF);
  c(tcStr, "Homologacao", 4, 5, 1, Bool(n.Producao == snNao));
  c(tcStr, "InformacoesAdicionais", 1, 2300, 0, n.OutrasInformacoes);
  c(tcStr, "NotaSubstituida", 1, 10, 0, n.NfseSubstituida);
  c(tcStr, "NotificarTomadorPorEmail", 4, 5, 1, Bool(!n.Tomador.Contato.Email.empty()));
  c(tcStr, "NumeroCDC", 1, 15, 0, n.ConstrucaoCivil.Art);
  c(tcStr, "NumeroCei", 1, 15, 0, n.ConstrucaoCivil.nCei);
  c(tcStr, "NumeroPrestacaoServico", 1, 10, 0, a.Numero);
  c(tcStr, "NumeroRecibo", 1, 15, 0, n.IdentificacaoRps.Numero);
  c(tcStr, "PaisPrestacaoServico", 1, 100, 0, a.xPais);
  c(tcStr, "SemIncidenciaISS", 4, 5, 1, Bool(Estrangeiro(a.xPais)));
  c(tcStr, "SimplesNacional", 4, 5, 1, Bool(n.OptanteSimplesNacional == snSim));
  c(tcStr, "SubstituicaoTributaria", 4, 5, 1, Bool(v.IssRetido == stRetencao));
  if (!n.Tomador.IdentificacaoTomador.CpfCnpj.empty()) e->AppendChild(GerarTomador());
  c(tcStr, "TomadorEstrangeiro", 4, 5, 1, Bool(Estrangeiro(n.Tomador.Endereco.xPais)));
  c(tcDe2, "Valor", 1, 15, 1, v.ValorServicos);
  c(tcDe2, "ValorCSLL", 1, 15, 0, v.ValorCsll);
  const bool proprio = v.tribFed.tpRetPisCofins == trpiscofinscsllNaoRetido;
  c(tcDe2, proprio ? "ValorCofinsProprio" : "ValorCOFINS", 1, 15, 0, v.ValorCofins);
  c(tcDe2, "ValorDeducao", 1, 15, 1, v.ValorDeducoes);
  c(tcDe2, "ValorINSS", 1, 15, 0, v.ValorInss);
  c(tcDe2, "ValorIR", 1, 15, 0, v.ValorIr);
  c(tcDe2, "ValorOutrosImpostos", 1, 15, 0, v.OutrasRetencoes);
  c(tcDe2, proprio ? "ValorPisProprio" : "ValorPisPasep", 1, 15, 0, v.ValorPis);
  c(tcDe2, "ValorRepasse", 1, 15, 0, v.ValorRepasse);
  c(tcStr, "ClassTrib", 1, 6, 0, n.IBSCBS.valores.trib.gIBSCBS.cClassTrib);
  c(tcStr, "CodigoNBS", 1, 14, 0, n.Servico.CodigoNBS);
  c(tcStr, "IdLocalIncidencia", 1, 1, 0, IdLocalIncidenciaToStr(n.IBSCBS.IdLocalIncidencia));
  c(tcStr, "IndOperacao", 6, 6, 1, n.IBSCBS.cIndOp);
  Document().SetRoot(std::move(raiz));
  // The issuer's key is no text for the alert list.
  if (!ChaveAcesso.empty())
    for (int i = 0; i < ListaDeAlertas().Count(); ++i)
      ListaDeAlertas()[i] = texto::Substituir(texto::Substituir(ListaDeAlertas()[i], texto::EscaparXml(ChaveAcesso),
                                                                "********"),
                                              ChaveAcesso, "********");
  return true;
}

// ---- reader ---------------------------------------------------------------------

bool TNFSeR_eGoverneISS::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  // Told by the root: this layout's own note documents are RPS.
  const std::string nome = raiz->LocalName();
  tpXML = nome == "NotaFiscal" || nome == "NotaFiscal_RTC" || nome == "NotaFiscalLote_RTC_DTO" ? txmlRPS : txmlNFSe;
  NFSe.tpXML = tpXML;
  if (tpXML == txmlRPS) LerXmlRps(raiz);
  else LerCampoLink();
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

void TNFSeR_eGoverneISS::LerXmlRps(const TFiscXmlNode* r) {
  TNFSe& n = NFSe;
  n.Producao = Texto(r, "Homologacao") == "true" ? snNao : snSim;
  n.OutrasInformacoes = ComCRLF(Texto(r, "InformacoesAdicionais"), FpQuebradeLinha);
  n.Servico.CodigoTributacaoMunicipio = Texto(r, "Atividade");
  auto& v = n.Servico.Valores;
  v.Aliquota = DecimalLido(r, "Aliquota");
  v.ValorServicos = DecimalLido(r, "Valor");
  v.ValorCsll = DecimalLido(r, "ValorCSLL");
  v.ValorCofins = DecimalLido(r, Filho(r, "ValorCofinsProprio") ? "ValorCofinsProprio" : "ValorCOFINS");
  v.ValorDeducoes = DecimalLido(r, "ValorDeducao");
  v.ValorInss = DecimalLido(r, "ValorINSS");
  v.ValorIr = DecimalLido(r, "ValorIR");
  v.OutrasRetencoes = DecimalLido(r, "ValorOutrosImpostos");
  v.ValorPis = DecimalLido(r, Filho(r, "ValorPisProprio") ? "ValorPisProprio" : "ValorPisPasep");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  auto& p = n.Prestador.Endereco;
  p.Endereco = Texto(r, "EnderecoPrestacaoServico");
  p.CEP = Texto(r, "CEPPrestacaoServico");
  p.xMunicipio = Texto(r, "CidadePrestacaoServico");
  p.UF = Texto(r, "EstadoPrestacaoServico");
  n.IdentificacaoRps.Numero = Texto(r, "NumeroRecibo");
  auto& t = n.Tomador;
  if (const TFiscXmlNode* g = Filho(r, "Tomador")) {
    t.RazaoSocial = Texto(g, "Nome");
    t.IdentificacaoTomador.CpfCnpj = Texto(g, "CNPJ").empty() ? Texto(g, "CPF") : Texto(g, "CNPJ");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
    t.Contato.Email = Texto(g, "Email");
    t.Contato.Telefone = Texto(g, "DDD") + Texto(g, "Telefone");
    if (const TFiscXmlNode* e = Filho(g, "Endereco")) {
      t.Endereco.Bairro = Texto(e, "Bairro");
      t.Endereco.CEP = Texto(e, "CEP");
      t.Endereco.xMunicipio = Texto(e, "Cidade");
      t.Endereco.Complemento = Texto(e, "Complemento");
      t.Endereco.UF = Texto(e, "Estado");
      t.Endereco.Endereco = Texto(e, "Logradouro");
      t.Endereco.Numero = Texto(e, "Numero");
      t.Endereco.xPais = Texto(e, "Pais");
      t.Endereco.TipoLogradouro = Texto(e, "TipoLogradouro");
    }
  }
  if (Texto(r, "TomadorEstrangeiro") == "false") t.Endereco.xPais = "BRASIL";
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceeGoverneISS::Chamar(const std::string& op, const std::string& m) {
  MsgOrig = m;
  const std::string base = std::string(kNsContratos) + "/2004/07/Eissnfe.";
  return Executar(std::string(kNsServico) + "INotaFiscalEletronicaServico/" + op,
                  "<tem:" + op + "><tem:request>" + m + "</tem:request></tem:" + op + ">", {},
                  {"xmlns:tem=\"" + std::string(kNsServico) + "\"",
                   "xmlns:eis=\"" + base + "Negocio.WebServices.Mensagem\"",
                   "xmlns:eis1=\"" + base + "Dominio.DataTransferObject.Prestador\"",
                   "xmlns:eis2=\"" + base + "Dominio.DataTransferObject.Contribuinte\""});
}

std::string TFiscNFSeXWebserviceeGoverneISS::TratarXmlRetornado(const std::string& aXML) {
  return dfe::RemoverPrefixosPadrao(TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProvidereGoverneISS::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.Identificador.clear();
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  SetXmlNameSpace("");
  FConfigMsgDados.Prefixo = "eis";
  FConfigMsgDados.UsarNumLoteConsLote = true;
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProvidereGoverneISS::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_eGoverneISS>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProvidereGoverneISS::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_eGoverneISS>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProvidereGoverneISS::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceeGoverneISS>(m, "text/xml");
}

std::string TFiscNFSeProvidereGoverneISS::Chave() const {
  return "<eis:ChaveAutenticacao>" + texto::EscaparXml(FAOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso) +
         "</eis:ChaveAutenticacao>";
}

std::string TFiscNFSeProvidereGoverneISS::EnvolverRps(const std::string& rps) {
  std::string m = rps;
  std::transform(m.begin(), m.end(), m.begin(), [](unsigned char ch) { return std::tolower(ch); });
  const size_t a = m.find("<eis:notafiscal"), b = m.rfind("</eis:notafiscal>");
  const size_t gt = a == std::string::npos ? std::string::npos : m.find('>', a);
  const std::string corpo = gt != std::string::npos && b != std::string::npos && b > gt ? rps.substr(gt + 1, b - gt - 1) : rps;
  return "<eis:NotaFiscal>" + corpo + "</eis:NotaFiscal>";
}

void TFiscNFSeProvidereGoverneISS::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  GravarRpsMascarados(FAOwner, e.WSChaveAcesso);
  std::string x = p.Xml;
  if (r.ModoEnvio == meLoteAssincrono) {
    x = texto::Substituir(texto::Substituir(x, "<eis:NotaFiscal>", "<eis1:NotaFiscalLote_RTC_DTO>"),
                          "</eis:NotaFiscal>", "</eis1:NotaFiscalLote_RTC_DTO>");
    r.ArquivoEnvio = "<eis:Notas><eis1:ChaveAutenticacao>" + texto::EscaparXml(e.WSChaveAcesso) +
                     "</eis1:ChaveAutenticacao><eis1:EmailContato>" + texto::EscaparXml(e.DadosEmitente.Email) +
                     "</eis1:EmailContato><eis1:Notas>" + x + "</eis1:Notas></eis:Notas>";
  } else {
    r.ArquivoEnvio = texto::Substituir(texto::Substituir(x, "<eis:NotaFiscal>", "<eis:NotaFiscal_RTC>"),
                                       "</eis:NotaFiscal>", "</eis:NotaFiscal_RTC>");
  }
}

void TFiscNFSeProvidereGoverneISS::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                     const std::string& resultado, const std::string&) {
  if (!raiz) return;
  // An answer without its result element is no success.
  if (!Filho(raiz, resultado))
    return (void)r.AdicionarErro("X999", "Erro de Conexão: resposta sem o elemento " + resultado + ".");
  for (const TFiscXmlNode* m : raiz->Childrens()) {
    if (m->NodeType() != dfe::ntElement || m->LocalName() != resultado) continue;
    if (Texto(m, "Erro") != "false") {
      std::string t = Texto(m, "MensagemErro");
      if (t.empty()) t = Texto(m, "Mensagem");
      if (t.empty()) t = "Ocorreu um erro, sem retorno do provedor";
      r.AdicionarErro({}, t);
    } else if (const std::string t = Texto(m, "Mensagem"); !t.empty()) {
      r.Alertas().New().Descricao = t;
    }
  }
}

void TFiscNFSeProvidereGoverneISS::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  FPCodigoLote.clear();
  const char* resultado = r.ModoEnvio == meLoteAssincrono ? "RTC_EmitirNFELoteResult" : "RTC_EmitirNFEResult";
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerListaMensagens(raiz, r, resultado, {});
    if (r.Alertas().Count() > 0) {
      const std::string& t = r.Alertas()[0].Descricao;
      r.NumeroLote = texto::SomenteNumeros(t.size() > 20 ? t.substr(t.size() - 20) : t);
      FPCodigoLote = r.NumeroLote;
    }
    const TFiscXmlNode* res = Filho(raiz, resultado);
    if (!res) return;
    for (const TFiscXmlNode* g : res->Childrens()) {
      if (g->NodeType() != dfe::ntElement || g->LocalName() != "NotaFiscalGerada") continue;
      r.NumeroNota = Texto(g, "Numero");
      r.CodigoVerificacao = Texto(g, "Autenticador");
      r.Link = texto::Substituir(Texto(g, "Link"), "&amp;", "&");
      auto& s = r.Resumos().New();
      s.NumeroNota = r.NumeroNota;
      s.CodigoVerificacao = r.CodigoVerificacao;
      s.Link = r.Link;
    }
  });
}

void TFiscNFSeProvidereGoverneISS::LerNotas(TNFSeWebserviceResponse& r, const char* resultado, const char* lista,
                                            const char* item, const char* codigo, const char* link) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerListaMensagens(raiz, r, resultado, {});
    const TFiscXmlNode* res = Filho(raiz, resultado);
    const TFiscXmlNode* l = lista && Filho(res, lista) ? Filho(res, lista) : res;
    if (!l) return;
    for (const TFiscXmlNode* g : l->Childrens()) {
      if (g->NodeType() != dfe::ntElement || g->LocalName() != item) continue;
      if (const std::string e = Texto(g, "MensagemErro"); !e.empty()) r.AdicionarErro({}, e);
      r.NumeroNota = Texto(g, "Numero");
      r.CodigoVerificacao = Texto(g, codigo);
      r.Link = texto::Substituir(Texto(g, link), "&amp;", "&");
      auto& s = r.Resumos().New();
      s.NumeroNota = r.NumeroNota;
      s.CodigoVerificacao = r.CodigoVerificacao;
      s.Link = r.Link;
    }
  });
}

void TFiscNFSeProvidereGoverneISS::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  std::string codigo = FPCodigoLote.empty() ? r.NumeroLote : FPCodigoLote;
  if (codigo.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  r.ArquivoEnvio = Chave() + "<eis:CodigoLote>" + texto::EscaparXml(codigo) + "</eis:CodigoLote>";
  FPCodigoLote.clear();
}
void TFiscNFSeProvidereGoverneISS::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerNotas(r, "RTC_ConsultarLoteResult", "NotasGeradas", "NotaFiscalLoteGeradaDTO", "Autenticador", "Link");
}

void TFiscNFSeProvidereGoverneISS::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  r.ArquivoEnvio = Chave() + "<eis:NumeroReciboUnico>" + texto::EscaparXml(r.NumeroRps) + "</eis:NumeroReciboUnico>";
}
void TFiscNFSeProvidereGoverneISS::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerNotas(r, "RTC_ConsultarNFEResult", "NotasGeradas", "NotaFiscalConsultaDTO", "CodigoAutenticidade", "LinkNFE");
}

void TFiscNFSeProvidereGoverneISS::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  const bool homologacao = FAOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 2;
  r.ArquivoEnvio = Chave() + "<eis:Homologacao>" + Bool(homologacao) + "</eis:Homologacao><eis:NumeroNota>" +
                   texto::EscaparXml(i.NumeroNFSe) + "</eis:NumeroNota>";
}
void TFiscNFSeProvidereGoverneISS::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) { LerListaMensagens(raiz, r, "CancelarResult", {}); });
}

}  // namespace quinvo::nfse
