#include "nfse/providers/geisWeb.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using dfe::grupo::TCampo;

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA
#define VAL(campo) QV(c.n.Servico.Valores.campo)
#define TOM(campo) QV(c.n.Tomador.campo)

// The vendor's web host (its domain word and the country's suffix).
constexpr const char* kHost = "www.geisweb.net.br";

std::string Dma(TDateTime d) { return texto::EhDataZero(d) ? std::string() : texto::FormatarDataHora(d, "dd/mm/yyyy"); }

const TCampo kValores[] = {
    Linha(tcDe2, "ValorServicos", 1, 13, 1, VAL(ValorServicos)),
    Linha(tcDe2, "BaseCalculo", 1, 13, 1, VAL(BaseCalculo)),
    Linha(tcDe2, "Aliquota", 1, 13, 1, VAL(Aliquota)),
};
const TCampo kServico[] = {
    Linha(tcStr, "CodigoServico", 1, 4, 1, QV(texto::SomenteNumeros(c.n.Servico.ItemListaServico))),
    Linha(tcStr, "TipoLancamento", 1, 1, 1, QV(TipoLancamentoToStr(c.n.Servico.TipoLancamento))),
    Linha(tcStr, "Discriminacao", 1, 1500, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
    Linha(tcStr, "MunicipioPrestacaoServico", 1, 100, 1, QV(c.n.Servico.MunicipioPrestacaoServico)),
};
const TCampo kPrestador[] = {
    Linha(tcStr, "CnpjCpf", 1, 14, 1, QV(c.n.Prestador.IdentificacaoPrestador.CpfCnpj)),
    Linha(tcStr, "InscricaoMunicipal", 1, 16, 1, QV(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
    Linha(tcStr, "Regime", 1, 1, 1, QV(c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao))),
};
const TCampo kIdTomador[] = {Linha(tcStr, "CnpjCpf", 1, 14, 1, TOM(IdentificacaoTomador.CpfCnpj))};
const TCampo kIdTomador101[] = {
    Linha(tcStr, "NIF", 1, 40, 0, TOM(IdentificacaoTomador.Nif)),
    Linha(tcStr, "NaoNIF", 1, 1, 0,
          QV(c.n.Tomador.IdentificacaoTomador.cNaoNIF == tnnNaoInformado ? std::string()
                                                                         : NaoNIFToStr(c.n.Tomador.IdentificacaoTomador.cNaoNIF))),
};
const TCampo kRazaoTomador[] = {Linha(tcStr, "RazaoSocial", 1, 100, 1, TOM(RazaoSocial))};
const TCampo kEnderecoTomador[] = {
    Linha(tcStr, "Rua", 1, 60, 1, TOM(Endereco.Endereco)),     Linha(tcStr, "Numero", 1, 10, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "Bairro", 1, 50, 1, TOM(Endereco.Bairro)),    Linha(tcStr, "Cidade", 1, 40, 1, TOM(Endereco.CodigoMunicipio)),
    Linha(tcStr, "Estado", 1, 2, 1, TOM(Endereco.UF)),         Linha(tcStr, "Cep", 1, 11, 1, TOM(Endereco.CEP)),
};
const TCampo kEnderecoTomador101[] = {
    Linha(tcStr, "Pais", 1, 11, 0, TOM(Endereco.xPais)),
    Linha(tcStr, "ProvReg", 1, 11, 0, QV(std::string("."))),
};
const TCampo kContatoTomador[] = {
    Linha(tcStr, "Telefone", 1, 11, 0, TOM(Contato.Telefone)),
    Linha(tcStr, "Email", 1, 100, 0, TOM(Contato.Email)),
};
const TCampo kOrgao[] = {
    Linha(tcStr, "CodigoMunicipio", 1, 10, 1, QV(c.n.Prestador.Endereco.CodigoMunicipio)),
    Linha(tcStr, "Uf", 1, 2, 1, QV(c.n.Prestador.Endereco.UF)),
};
const TCampo kOutros[] = {
    Linha(tcDe2, "Pis", 1, 13, 1, VAL(ValorPis)),   Linha(tcDe2, "Cofins", 1, 13, 1, VAL(ValorCofins)),
    Linha(tcDe2, "Csll", 1, 13, 1, VAL(ValorCsll)), Linha(tcDe2, "Irrf", 1, 13, 1, VAL(ValorIr)),
    Linha(tcDe2, "Inss", 1, 13, 1, VAL(ValorInss)),
};
const TCampo kReforma[] = {
    Linha(tcStr, "NCM", 1, 10, 1, QV(c.n.Servico.CodigoNCM)),
    Linha(tcStr, "NBS", 1, 10, 1, QV(c.n.Servico.CodigoNBS)),
    Linha(tcStr, "CodigoNacional", 6, 6, 1, QV(c.n.Servico.CodigoServicoNacional)),
};
const TCampo kGIBSCBS[] = {
    Linha(tcStr, "cClassTrib", 6, 6, 1, QV(c.n.IBSCBS.valores.trib.gIBSCBS.cClassTrib)),
    Linha(tcDe2, "Ibs", 1, 15, 1, QV(c.n.infNFSe.IBSCBS.totCIBS.gIBS.vIBSTot)),
    Linha(tcDe2, "Cbs", 1, 15, 1, QV(c.n.infNFSe.IBSCBS.totCIBS.gCBS.vCBS)),
};
const TCampo kTribRegular[] = {
    Linha(tcStr, "cClassTribReg", 6, 6, 1, QV(c.n.IBSCBS.valores.trib.gIBSCBS.gTribRegular.cClassTribReg)),
};
#undef TOM
#undef VAL
#undef QV

}  // namespace

bool TNFSeW_GeisWeb::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  const bool v101 = VersaoNFSe == ve101;
  const TLinhaCtx c{NFSe, FpAOwner, Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha};
  auto grupo = [&](TFiscXmlNode* pai, const char* tag, std::initializer_list<std::span<const TCampo>> partes) {
    auto g = CreateElement(tag);
    TFiscXmlNode* r = g.get();
    for (auto p : partes) EscreverLinhas(*this, r, p, c);
    pai->AppendChild(std::move(g));
    return r;
  };
  auto raiz = CreateElement("Rps");
  const std::string& ns = FpAOwner.ConfigMsgDados().LoteRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, "");
  TFiscXmlNode* r = raiz.get();
  Document().SetRoot(std::move(raiz));
  auto id = CreateElement("IdentificacaoRps");
  id->AppendChild(AddNode(tcInt, "#1", "NumeroRps", 1, 8, 1, NFSe.IdentificacaoRps.Numero));
  r->AppendChild(std::move(id));
  r->AppendChild(AddNode(tcStr, "#1", "DataEmissao", 1, 10, 1, Dma(NFSe.DataEmissao)));
  TFiscXmlNode* s = grupo(r, "Servico", {});
  grupo(s, "Valores", {kValores});
  EscreverLinhas(*this, s, kServico, c);
  TFiscXmlNode* p = grupo(r, "PrestadorServico", {});
  grupo(p, "IdentificacaoPrestador", {kPrestador});
  TFiscXmlNode* t = grupo(r, "TomadorServico", {});
  if (v101) grupo(t, "IdentificacaoTomador", {kIdTomador, kIdTomador101});
  else grupo(t, "IdentificacaoTomador", {kIdTomador});
  EscreverLinhas(*this, t, kRazaoTomador, c);
  if (v101) grupo(t, "Endereco", {kEnderecoTomador, kEnderecoTomador101});
  else grupo(t, "Endereco", {kEnderecoTomador});
  EscreverLinhas(*this, t, kContatoTomador, c);
  grupo(r, "OrgaoGerador", {kOrgao});
  grupo(r, "OutrosImpostos", {kOutros});
  if (v101) {
    EscreverLinhas(*this, r, kReforma, c);
    if (NFSe.IBSCBS.valores.trib.gIBSCBS.CST != dfe::cstNenhum) {
      TFiscXmlNode* ib = grupo(r, TagIBSCBS.c_str(), {});
      TFiscXmlNode* tr = grupo(grupo(ib, "valores", {}), "trib", {});
      grupo(grupo(tr, "gIBSCBS", {kGIBSCBS}), "gTribRegular", {kTribRegular});
    }
  }
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {


}  // namespace

bool TNFSeR_GeisWeb::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  // Told by the root: a note is an "Nfse" (or holds its identification).
  tpXML = raiz->LocalName() == "Nfse" || Filho(raiz, "IdentificacaoNfse") ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

namespace {

void LerServico(TNFSeRClass& leitor, const TFiscXmlNode* n, TNFSe& nf, const std::string& quebra) {
  const TFiscXmlNode* s = Filho(n, "Servico");
  if (!s) return;
  auto& v = nf.Servico.Valores;
  if (const TFiscXmlNode* x = Filho(s, "Valores")) {
    v.ValorServicos = DecimalLido(x, "ValorServicos");
    v.BaseCalculo = DecimalLido(x, "BaseCalculo");
    v.Aliquota = DecimalLido(x, "Aliquota");
    v.ValorIss = DecimalLido(x, "IssDevido");
    v.ValorIssRetido = DecimalLido(x, "IssRetido");
  }
  v.ValorLiquidoNfse = v.ValorServicos - v.ValorInss - v.ValorIssRetido;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  nf.Servico.ItemListaServico = Texto(s, "CodigoServico");
  nf.Servico.xItemListaServico = leitor.ObterDescricaoServico(nf.Servico.ItemListaServico);
  const std::string d = Texto(s, "Discriminacao");
  nf.Servico.Discriminacao = ComCRLF(d, quebra);
  nf.Servico.CodigoMunicipio = Texto(s, "MunicipioPrestacaoServico");
  nf.Servico.CodigoTributacaoMunicipio = nf.Servico.ItemListaServico;
  nf.Servico.xCodigoTributacaoMunicipio = nf.Servico.xItemListaServico;
  bool ok = false;
  nf.Servico.TipoLancamento = StrToTipoLancamento(ok, Texto(s, "TipoLancamento"));
  nf.SituacaoNfse = nf.Servico.TipoLancamento == tlCancelado ? snCancelado : snNormal;
}

void LerPessoas(const TFiscXmlNode* n, TNFSe& nf) {
  if (const TFiscXmlNode* p = Filho(n, "PrestadorServico")) {
    if (const TFiscXmlNode* i = Filho(p, "IdentificacaoPrestador")) {
      nf.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(i, "CnpjCpf");
      nf.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(i, "InscricaoMunicipal");
    }
    nf.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
    if (const TFiscXmlNode* e = Filho(p, "Endereco")) {
      auto& en = nf.Prestador.Endereco;
      en.Endereco = Texto(e, "Rua"), en.Numero = Texto(e, "Numero"), en.Bairro = Texto(e, "Bairro");
      en.xMunicipio = Texto(e, "Cidade"), en.UF = Texto(e, "Estado"), en.CEP = Texto(e, "Cep");
    }
    if (const TFiscXmlNode* c = Filho(p, "Contato")) {
      nf.Prestador.Contato.Telefone = Texto(c, "Telefone");
      nf.Prestador.Contato.Email = Texto(c, "Email");
    }
  }
  if (const TFiscXmlNode* t = Filho(n, "TomadorServico")) {
    if (const TFiscXmlNode* i = Filho(t, "IdentificacaoTomador"))
      nf.Tomador.IdentificacaoTomador.CpfCnpj = Texto(i, "CnpjCpf");
    nf.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
    if (const TFiscXmlNode* e = Filho(t, "Endereco")) {
      auto& en = nf.Tomador.Endereco;
      en.Endereco = Texto(e, "Rua"), en.Numero = Texto(e, "Numero"), en.Bairro = Texto(e, "Bairro");
      en.xMunicipio = texto::SomenteNumeros(Texto(e, "Cidade")), en.UF = Texto(e, "Estado"), en.CEP = Texto(e, "Cep");
    }
  }
}

void LerResto(TNFSeRClass& leitor, const TFiscXmlNode* n, TNFSe& nf) {
  if (const TFiscXmlNode* o = Filho(n, "OrgaoGerador")) {
    nf.OrgaoGerador.CodigoMunicipio = Texto(o, "CodigoMunicipio");
    nf.OrgaoGerador.Uf = Texto(o, "Uf");
  }
  if (const TFiscXmlNode* o = Filho(n, "OutrosImpostos")) {
    auto& v = nf.Servico.Valores;
    v.ValorPis = DecimalLido(o, "Pis"), v.ValorCofins = DecimalLido(o, "Cofins"), v.ValorCsll = DecimalLido(o, "Csll");
    v.ValorIr = DecimalLido(o, "Irrf"), v.ValorInss = DecimalLido(o, "Inss");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  }
  nf.Servico.CodigoNCM = Texto(n, "NCM");
  nf.Servico.CodigoNBS = Texto(n, "NBS");
  if (const TFiscXmlNode* ib = Filho(n, "IBSCBS"))
    if (const TFiscXmlNode* v = Filho(ib, "valores")) leitor.LerXMLValoresIBSCBS(v, nf.IBSCBS.valores);
}

}  // namespace

bool TNFSeR_GeisWeb::LerXmlNfse(const TFiscXmlNode* n) {
  TNFSe& nf = NFSe;
  if (const TFiscXmlNode* i = Filho(n, "IdentificacaoNfse")) {
    nf.Numero = Texto(i, "Numero");
    if (nf.Numero.empty()) nf.Numero = Texto(i, "NumeroNfse");
    nf.CodigoVerificacao = Texto(i, "CodigoVerificacao");
    nf.IdentificacaoRps.Numero = Texto(i, "NumeroRps");
  }
  if (const TFiscXmlNode* i = Filho(n, "IdentificacaoRps")) nf.IdentificacaoRps.Numero = Texto(i, "NumeroRps");
  nf.DataEmissao = DataDMALida(Texto(n, "DataEmissao"));
  nf.dhRecebimento = DataDMALida(Texto(n, "DataLancamento"));
  nf.Competencia = DataDMALida(Texto(n, "Competencia"));
  bool ok = false;
  if (const std::string reg = Texto(n, "Regime"); !reg.empty())
    nf.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, reg);
  LerServico(*this, n, nf, FpQuebradeLinha);
  LerPessoas(n, nf);
  LerResto(*this, n, nf);
  nf.Link = texto::Substituir(Texto(n, "LinkConsulta"), "&amp;", "&");
  return true;
}

bool TNFSeR_GeisWeb::LerXmlRps(const TFiscXmlNode* n) {
  TNFSe& nf = NFSe;
  nf.DataEmissao = DataDMALida(Texto(n, "DataEmissao"));
  if (const TFiscXmlNode* i = Filho(n, "IdentificacaoRps")) nf.IdentificacaoRps.Numero = Texto(i, "NumeroRps");
  LerServico(*this, n, nf, FpQuebradeLinha);
  LerPessoas(n, nf);
  LerResto(*this, n, nf);
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceGeisWeb::Endereco() const {
  auto& cfg = FOwner.ConfiguracoesNFSe();
  IFiscNFSeXProvider* p = FOwner.Provider();
  const std::string versao = cfg.Geral().Versao() == ve100 ? "reforma/" : "";
  const std::string ambiente = cfg.WebServices().AmbienteCodigo() == 1
                                   ? "producao/" + versao + (p ? p->ConfigGeral().Params.ValorParametro("AliasCidade") : "")
                                   : "homologacao/" + versao + "modelo";
  return std::string("urn:https://") + kHost + "/" + ambiente + "/webservice/GeisWebServiceImpl.php";
}

std::string TFiscNFSeXWebserviceGeisWeb::Chamar(const char* operacao, const char* interno, const char* acao,
                                                const char* resposta, const std::string& m) {
  MsgOrig = m;
  const std::string corpo = std::string("<") + operacao + " xmlns:geis=\"" + Endereco() + "\"><" + interno + ">" +
                            dfe::EscaparTagsXml(m) + "</" + interno + "></" + operacao + ">";
  return Executar(Endereco() + "#" + acao, corpo, {resposta, resposta},
                  {"soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""});
}

std::string TFiscNFSeXWebserviceGeisWeb::TratarXmlRetornado(const std::string& aXML) {
  std::string s = texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML);
  s = TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(s);
  s = provedores::DecodificarEntidades(s);
  if (const size_t a = s.find("<?xml"); a != std::string::npos)
    if (const size_t b = s.find("?>", a); b != std::string::npos) s.erase(a, b + 2 - a);
  s = dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(s));
  return texto::TrimFisc(texto::Substituir(s, "&", "&amp;"));
}

// ---- provider ------------------------------------------------------------------

std::string TFiscNFSeProviderGeisWeb::NameSpaceLote(TVersaoNFSe v) {
  return std::string("http://") + kHost + (v == ve101 ? "/xsd/envio_lote_rps_reforma.xsd" : "/xsd/envio_lote_rps.xsd");
}

void TFiscNFSeProviderGeisWeb::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.ModoEnvio = meLoteSincrono;
  g.ServicosDisponibilizados = {};
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarNfse = s.ConsultarLinkNfse = s.CancelarNfse = true;
  if (FConfigAssinar.Assinaturas == taConfigProvedor) FConfigAssinar.Rps = true;
  const TVersaoNFSe v = FAOwner.ConfiguracoesNFSe().Geral().Versao();
  SetXmlNameSpace(NameSpaceLote(v));
  FConfigMsgDados.UsarNumLoteConsLote = true;
  FConfigMsgDados.XmlRps.DocElemento = "Rps";
  FConfigMsgDados.XmlRps.InfElemento = "Rps";
  SetNomeXSD("***");
  FConfigSchemas.RecepcionarSincrono = v == ve101 ? "envio_lote_rps_reforma.xsd" : "envio_lote_rps.xsd";
  FConfigSchemas.ConsultarLote = "consulta_lote_rps.xsd";
  FConfigSchemas.ConsultarNFSe = "consulta_nfse.xsd";
  FConfigSchemas.CancelarNFSe = "cancela_nfse.xsd";
  FConfigSchemas.ConsultarLinkNFSe = "baixa_nfse_pdf.xsd";
}

namespace {
struct TRegime {
  TnfseRegimeEspecialTributacao valor;
  const char* codigo;
  const char* descricao;
};
constexpr TRegime kRegimes[] = {
    {retSimplesNacional, "1", "1 - Simples Nacional"},
    {retMicroempresarioIndividual, "2", "2 - Microempresário Individual (MEI)"},
    {retImune, "4", "4 - Imune"},
    {retOutros, "6", "6 - Outros/Sem Vinculo"},
};
}  // namespace

std::string TFiscNFSeProviderGeisWeb::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
  for (const auto& r : kRegimes)
    if (r.valor == v) return r.codigo;
  return {};
}
TnfseRegimeEspecialTributacao TFiscNFSeProviderGeisWeb::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  for (const auto& r : kRegimes)
    if (s == r.codigo) return ok = true, r.valor;
  ok = false;
  return retSimplesNacional;
}
std::string TFiscNFSeProviderGeisWeb::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) {
  for (const auto& r : kRegimes)
    if (r.valor == v) return r.descricao;
  return {};
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderGeisWeb::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_GeisWeb>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderGeisWeb::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_GeisWeb>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderGeisWeb::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceGeisWeb>(m, "text/xml");
}

std::string TFiscNFSeProviderGeisWeb::Cnpj() {
  return texto::LetrasENumerosMaiusculas(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ);
}

std::string TFiscNFSeProviderGeisWeb::EnvolverRps(const std::string& rps) {
  // The content of the first Rps element (its signature included).
  std::string minus = rps;
  std::transform(minus.begin(), minus.end(), minus.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t a = std::string::npos;
  for (size_t p = 0; (p = minus.find('<', p)) != std::string::npos; ++p) {
    size_t nome = p + 1;
    const size_t fim = minus.find_first_of(" />", nome);
    if (fim == std::string::npos) break;
    if (const size_t dp = minus.find(':', nome); dp != std::string::npos && dp < fim) nome = dp + 1;
    if (minus.compare(nome, fim - nome, "rps") == 0) {
      a = minus.find('>', p);
      break;
    }
  }
  const size_t b = minus.rfind("</");
  const std::string dentro = a == std::string::npos || b == std::string::npos || b <= a ? rps : rps.substr(a + 1, b - a - 1);
  return "<Rps xmlns=\"" + NameSpaceLote(FAOwner.ConfiguracoesNFSe().Geral().Versao()) + "\">" + dentro + "</Rps>";
}

void TFiscNFSeProviderGeisWeb::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<EnviaLoteRps" + p.NameSpace + "><CnpjCpf>" + Cnpj() + "</CnpjCpf><NumeroLote>" +
                   texto::EscaparXml(r.NumeroLote) + "</NumeroLote>" + p.Xml + "</EnviaLoteRps>";
}

void TFiscNFSeProviderGeisWeb::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  r.ArquivoEnvio = "<ConsultaLoteRps><CnpjCpf>" + Cnpj() + "</CnpjCpf><Consulta><CnpjCpfPrestador>" + Cnpj() +
                   "</CnpjCpfPrestador><NumeroLote>" + texto::EscaparXml(r.NumeroLote) +
                   "</NumeroLote></Consulta></ConsultaLoteRps>";
}

void TFiscNFSeProviderGeisWeb::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  auto& i = r.InfConsultaNFSe();
  if (i.tpConsulta != tcPorNumero) return (void)r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  const std::string ini = texto::SomenteNumeros(i.NumeroIniNFSe);
  std::string fin = texto::SomenteNumeros(i.NumeroFinNFSe);
  if (fin == ini) i.NumeroFinNFSe.clear(), fin.clear();
  const bool semDatas = texto::EhDataZero(i.DataInicial) && texto::EhDataZero(i.DataFinal);
  const bool comDatas = !texto::EhDataZero(i.DataInicial) && !texto::EhDataZero(i.DataFinal);
  std::string criterio;
  if (!ini.empty() && fin.empty() && semDatas)
    criterio = "<NumeroNfse>" + ini + "</NumeroNfse><DtInicial/><DtFinal/><NumeroInicial/><NumeroFinal/>";
  else if (!ini.empty() && !fin.empty() && semDatas)
    criterio = "<NumeroNfse/><DtInicial/><DtFinal/><NumeroInicial>" + ini + "</NumeroInicial><NumeroFinal>" + fin +
               "</NumeroFinal>";
  else if (ini.empty() && fin.empty() && comDatas)
    criterio = "<NumeroNfse/><DtInicial>" + texto::FormatarDataHora(i.DataInicial, "yyyy-mm-dd") + "</DtInicial><DtFinal>" +
               texto::FormatarDataHora(i.DataFinal, "yyyy-mm-dd") + "</DtFinal><NumeroInicial/><NumeroFinal/>";
  r.ArquivoEnvio = "<ConsultaNfse><CnpjCpf>" + Cnpj() + "</CnpjCpf><Consulta><CnpjCpfPrestador>" + Cnpj() +
                   "</CnpjCpfPrestador>" + criterio + "<Pagina>" + std::to_string(i.Pagina) +
                   "</Pagina></Consulta></ConsultaNfse>";
}

void TFiscNFSeProviderGeisWeb::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  const auto& i = r.InfConsultaLinkNFSe();
  const std::string& cnpj = FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ;
  if (cnpj.empty()) return (void)r.AdicionarErro("X130", "Emitente.CNPJ não informado.");
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CnpjCpfToma.empty()) return (void)r.AdicionarErro("X127", "CNPJ do Tomador não informado.");
  r.ArquivoEnvio = "<GeraPDFNFSe><CnpjCpf>" + texto::EscaparXml(cnpj) + "</CnpjCpf><Baixa><NumeroNfse>" +
                   texto::EscaparXml(i.NumeroNFSe) + "</NumeroNfse><Tomador>" + texto::EscaparXml(i.CnpjCpfToma) +
                   "</Tomador></Baixa></GeraPDFNFSe>";
}

void TFiscNFSeProviderGeisWeb::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.ArquivoEnvio = "<CancelaNfse><CnpjCpf>" + Cnpj() + "</CnpjCpf><Cancela><CnpjCpfPrestador>" + Cnpj() +
                   "</CnpjCpfPrestador><NumeroNfse>" + texto::EscaparXml(i.NumeroNFSe) +
                   "</NumeroNfse></Cancela></CancelaNfse>";
}

void TFiscNFSeProviderGeisWeb::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                 const std::string&, const std::string& mensagem) {
  if (!raiz) return;
  for (const TFiscXmlNode* m : raiz->Childrens())
    if (m->NodeType() == dfe::ntElement && m->LocalName() == mensagem) r.AdicionarErro(Texto(m, "Erro"), Texto(m, "Status"));
}

bool TFiscNFSeProviderGeisWeb::CarregarNotas(const TFiscXmlNode* raiz, const char* elemento, TNFSeWebserviceResponse* r) {
  bool alguma = false;
  for (const TFiscXmlNode* n : raiz->Childrens()) {
    if (n->NodeType() != dfe::ntElement || n->LocalName() != elemento) continue;
    alguma = true;
    const TFiscXmlNode* id = Filho(n, "IdentificacaoNfse");
    std::string rps = Texto(id, "NumeroRps");
    if (rps.empty()) rps = Texto(Filho(n, "IdentificacaoRps"), "NumeroRps");
    if (r) {
      r->Data = DataDMALida(Texto(n, "DataLancamento"));
      r->Link = texto::Substituir(Texto(n, "LinkConsulta"), "&amp;", "&");
      if (id) r->NumeroNota = Texto(id, "NumeroNfse");
    }
    TNotaFiscal& nota = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(rps), n->OuterXml());
    if (r && id) {
      nota.NFSe().Numero = r->NumeroNota;
      nota.NFSe().CodigoVerificacao = Texto(id, "CodigoVerificacao");
      if (auto* e = dynamic_cast<TNFSeEmiteResponse*>(r)) e->CodigoVerificacao = nota.NFSe().CodigoVerificacao;
    }
    SalvarXmlNfse(nota);
  }
  return alguma;
}

void TFiscNFSeProviderGeisWeb::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerListaMensagens(raiz, r, {}, "Msg");
    if (!CarregarNotas(raiz, "Nfse", &r)) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}
void TFiscNFSeProviderGeisWeb::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerListaMensagens(raiz, r, {}, "Msg");
    if (!CarregarNotas(raiz, "Rps", nullptr)) r.AdicionarErro("X208", "Não foi retornado nenhum Rps.");
  });
}
void TFiscNFSeProviderGeisWeb::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerListaMensagens(raiz, r, {}, "Msg");
    if (!CarregarNotas(raiz, "Nfse", nullptr)) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}
void TFiscNFSeProviderGeisWeb::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerListaMensagens(raiz, r, {}, "Msg");
    r.NumeroNota = Texto(raiz, "NumeroNfse");
    r.Link = Texto(raiz, "Link");
  });
}
void TFiscNFSeProviderGeisWeb::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerListaMensagens(raiz, r, {}, "Msg");
    r.NumeroLote = Texto(raiz, "NumeroLote");
    if (!CarregarNotas(raiz, "Nfse", nullptr)) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

}  // namespace quinvo::nfse
