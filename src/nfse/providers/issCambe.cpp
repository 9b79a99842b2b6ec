#include "nfse/providers/issCambe.h"

#include <utility>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_children.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/own_layout_xml_namespace.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/base/datetime.h"

namespace quinvo::nfse {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;

namespace {

// The layout's codes of the taker's kind and of the tax situation.
constexpr TCodigo<TTipoPessoa> kTiposPessoa[] = {
    {tpPJdoMunicipio, "1"}, {tpPJforaMunicipio, "2"}, {tpPF, "3"}, {tpPFNaoIdentificada, "4"}, {tpPJforaPais, "5"}};
constexpr TCodigo<TSituacaoTrib> kSituacoes[] = {
    {tsTributadaNoPrestador, "1"}, {tsFixo, "2"}, {tsTibutadaNoTomador, "3"}, {tsOutroMunicipio, "4"},
    {tsIsenta, "5"},  {tsImune, "5"}, {tsNaoTributada, "6"}};

// ---- writer rows ---------------------------------------------------------------

constexpr dfe::grupo::TCampo kRps[] = {
    Linha(tcStr, "RPSNumero", 1, 10, 1, QUINVO_LINHA(c.n.IdentificacaoRps.Numero)),
    Linha(tcDat, "RPSDataEmissao", 1, 10, 1, QUINVO_LINHA(c.n.DataEmissao)),
};
constexpr dfe::grupo::TCampo kPrestador[] = {
    Linha(tcStr, "prestadorCMC", 1, 9, 1, QUINVO_LINHA(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
};
constexpr dfe::grupo::TCampo kTomador[] = {
    Linha(tcStr, "tipoTomador", 1, 1, 1, QUINVO_LINHA(c.p.TipoPessoaToStr(c.n.Tomador.IdentificacaoTomador.Tipo))),
    Linha(tcStr, "tomadorCPFCNPJ", 1, 14, 0, QUINVO_LINHA(c.n.Tomador.IdentificacaoTomador.CpfCnpj)),
    Linha(tcStr, "tomadorInscricaoEstadual", 1, 15, 0,
          QUINVO_LINHA(c.n.Tomador.IdentificacaoTomador.InscricaoEstadual)),
    Linha(tcStr, "tomadorCMC", 1, 9, 0, QUINVO_LINHA(c.n.Tomador.IdentificacaoTomador.InscricaoMunicipal)),
    Linha(tcStr, "tomadorRazaoSocial", 1, 60, 0, QUINVO_LINHA(c.n.Tomador.RazaoSocial)),
    Linha(tcStr, "tomadorLogradouro", 1, 40, 0, QUINVO_LINHA(c.n.Tomador.Endereco.Endereco)),
    Linha(tcStr, "tomadorNumero", 1, 6, 0, QUINVO_LINHA(c.n.Tomador.Endereco.Numero)),
    Linha(tcStr, "tomadorComplemento", 1, 30, 0, QUINVO_LINHA(c.n.Tomador.Endereco.Complemento)),
    Linha(tcStr, "tomadorBairro", 1, 40, 0, QUINVO_LINHA(c.n.Tomador.Endereco.Bairro)),
    Linha(tcStr, "tomadorCEP", 1, 8, 0, QUINVO_LINHA(texto::SomenteNumeros(c.n.Tomador.Endereco.CEP))),
    Linha(tcStr, "tomadorMunicipio", 1, 9, 0,
          QUINVO_LINHA(texto::SomenteNumeros(c.n.Tomador.Endereco.CodigoMunicipio))),
    Linha(tcStr, "tomadorUF", 1, 2, 0, QUINVO_LINHA(c.n.Tomador.Endereco.UF)),
    Linha(tcStr, "tomadorEmail", 1, 50, 0, QUINVO_LINHA(c.n.Tomador.Contato.Email)),
    Linha(tcInt, "tomadorPais", 1, 5, 0, QUINVO_LINHA(static_cast<long long>(c.n.Tomador.Endereco.CodigoPais))),
};
// The rows' context, with the writer's divide-by-100 flag of the rate.
struct TCtxCambe : TLinhaCtx {
  bool dividir100;
};
// The other data. The rate takes the writer's rate format (two places with
// "Aliquota2Casas", else four); a fraction below 1 is made a percentage
// first, and a hundredth of that taken with "Dividir100".
constexpr dfe::grupo::TCampo kDemaisDados[] = {
    Linha(tcStr, "servicoISS", 1, 9, 1, QUINVO_LINHA(texto::SomenteNumeros(c.n.Servico.ItemListaServico))),
    Linha(tcStr, "codigoObra", 1, 15, 0, QUINVO_LINHA(c.n.ConstrucaoCivil.CodigoObra)),
    Linha(tcStr, "ART", 1, 20, 0, QUINVO_LINHA(c.n.ConstrucaoCivil.Art)),
    Linha(tcStr, "incentivoFiscal", 1, 5, 1, QUINVO_LINHA("false")),
    Linha(tcStr, "optanteSimplesNacional", 1, 5, 1,
          QUINVO_LINHA(c.n.OptanteSimplesNacional == snSim ? "true" : "false")),
    Linha(tcDe4, "aliquota", 1, 6, 1,
          [](const void* g) -> dfe::TFiscVariant {
            const auto& c = static_cast<const TCtxCambe&>(*static_cast<const TLinhaCtx*>(g));
            return TNFSeWClass::NormatizarAliquota(c.n.Servico.Valores.Aliquota, c.dividir100);
          },
          true),
    Linha(tcStr, "ISSDevido", 1, 1, 1, QUINVO_LINHA(c.p.SituacaoTribToStr(c.n.SituacaoTrib))),
    Linha(tcInt, "paisPrestacao", 1, 5, 0, QUINVO_LINHA(static_cast<long long>(c.n.Servico.CodigoPais))),
    Linha(tcStr, "municipioPrestacao", 1, 9, 0, QUINVO_LINHA(c.n.Servico.CodigoMunicipio)),
    Linha(tcDe2, "servicoValor", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorServicos)),
    Linha(tcDe2, "valorBaseCalculo", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.BaseCalculo)),
    Linha(tcStr, "tipoDeducao", 1, 1, 1, QUINVO_LINHA("1")),
    Linha(tcDe2, "valorDeducao", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorDeducoes)),
    Linha(tcDe2, "valorIR", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorIr)),
    Linha(tcDe2, "valorPIS", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorPis)),
    Linha(tcDe2, "valorCOFINS", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorCofins)),
    Linha(tcDe2, "valorCSLL", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorCsll)),
    Linha(tcDe2, "valorINSS", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorInss)),
    // The note's CR LF as the provider's line-break mark.
    Linha(tcStr, "servicoDiscriminacao", 1, 1400, 0, QUINVO_LINHA(c.Livre(c.n.Servico.Discriminacao))),
};

// ---- reader rows ---------------------------------------------------------------

#define LIDO QUINVO_LIDO_CTX
#define TXT(tag, m) LIDO(tag, c.nf.m = Texto(n, t))
#define NUM(tag, m) LIDO(tag, c.nf.m = DecimalLido(n, t))
#define LIVRE(tag, m) LIDO(tag, c.nf.m = ComCRLF(Texto(n, t), c.quebra))
#define SIM(tag, m) LIDO(tag, c.nf.m = Texto(n, t) == "true" ? snSim : snNao)
#define V(m) Servico.Valores.m

// An address of the mirror: its fields are the party's prefix and the
// field's name; the municipality named from its code.
constexpr std::pair<const char*, std::string TEndereco::*> kEndereco[] = {
    {"Logradouro", &TEndereco::Endereco}, {"Numero", &TEndereco::Numero},   {"Complemento", &TEndereco::Complemento},
    {"Bairro", &TEndereco::Bairro},       {"CEP", &TEndereco::CEP},         {"Municipio", &TEndereco::CodigoMunicipio},
    {"UF", &TEndereco::UF}};
void LerEndereco(TLeituraCtx& c, const TFiscXmlNode* n, const std::string& prefixo, TEndereco& e) {
  for (const auto& [campo, m] : kEndereco) e.*m = Texto(n, prefixo + campo);
  NomearMunicipio(c.r, e, CodigoIbge(e.CodigoMunicipio));
}

// The identification up to the competence, which LerCompetencia reads
// next, and its status after it.
const TLinhaLida kIdentificacao[] = {
    LIDO("", c.nf.dhRecebimento = NowLocal()),
    LIDO("", c.nf.SituacaoNfse = snNormal),
    TXT("numero", Numero),
    TXT("codigoVerificacao", CodigoVerificacao),
    LIDO("linkImpressao", c.nf.Link = texto::Substituir(Texto(n, t), "&amp;", "&")),
    LIDO("dataEmissao", c.nf.DataEmissao = DataDoCampo(n, t, dfe::tcDatHor)),
};
const TLinhaLida kSituacao[] = {
    LIDO("statusNFSe", if (Texto(n, t) == "CANCELADA") c.nf.SituacaoNfse = snCancelado),
};
const TLinhaLida kSubstituicao[] = {
    TXT("NFSeSubstituta", NfseSubstituidora),
    TXT("NFSeSubstituida", NfseSubstituida),
};
const TLinhaLida kPrestadorLido[] = {
    TXT("prestadorCMC", Prestador.IdentificacaoPrestador.InscricaoMunicipal),
    TXT("prestadorCNPJ", Prestador.IdentificacaoPrestador.CpfCnpj),
    TXT("prestadorRazaoSocial", Prestador.RazaoSocial),
    TXT("prestadorNomeFantasia", Prestador.NomeFantasia),
    LIDO("prestador", LerEndereco(c, n, t, c.nf.Prestador.Endereco)),
    TXT("prestadorTelefone", Prestador.Contato.Telefone),
    TXT("prestadorEmail", Prestador.Contato.Email),
};
// The service's municipality is the taker's until the other data name it.
const TLinhaLida kTomadorLido[] = {
    LIDO("tipoTomador", c.nf.Tomador.IdentificacaoTomador.Tipo = c.p.StrToTipoPessoa(c.ok, Texto(n, t))),
    TXT("tomadorCPFCNPJ", Tomador.IdentificacaoTomador.CpfCnpj),
    TXT("tomadorInscricaoEstadual", Tomador.IdentificacaoTomador.InscricaoEstadual),
    TXT("tomadorCMC", Tomador.IdentificacaoTomador.InscricaoMunicipal),
    TXT("tomadorRazaoSocial", Tomador.RazaoSocial),
    LIDO("tomador", LerEndereco(c, n, t, c.nf.Tomador.Endereco)),
    LIDO("tomadorPais", c.nf.Tomador.Endereco.CodigoPais = dfe::filhos::Int(n, t)),
    TXT("tomadorEmail", Tomador.Contato.Email),
    LIDO("", c.nf.Servico.CodigoMunicipio = c.nf.Tomador.Endereco.CodigoMunicipio),
};
// The amounts of the NFS-e are the service's too; the rate is a fraction.
// Amounts take "." or "," (the last one the decimals), unreadable text 0.
const TLinhaLida kDemaisLidos[] = {
    SIM("optanteSimplesNacional", OptanteSimplesNacional),
    SIM("incentivoFiscal", IncentivadorCultural),
    LIDO("servicoISS", c.nf.Servico.ItemListaServico = c.r.NormatizarItemListaServico(Texto(n, t))),
    LIDO("", c.nf.Servico.xItemListaServico = c.r.ObterDescricaoServico(c.nf.Servico.ItemListaServico)),
    LIVRE("servicoDiscriminacao", Servico.Discriminacao),
    LIDO("servicoValor", c.nf.V(ValorServicos) = c.nf.ValoresNfse.ValorLiquidoNfse = DecimalLido(n, t)),
    LIDO("valorBaseCalculo", c.nf.V(BaseCalculo) = c.nf.ValoresNfse.BaseCalculo = DecimalLido(n, t)),
    LIDO("aliquota", c.nf.V(Aliquota) = c.nf.ValoresNfse.Aliquota = DecimalLido(n, t) * 100),
    LIDO("valorISS", c.nf.V(ValorIss) = c.nf.ValoresNfse.ValorIss = DecimalLido(n, t)),
    NUM("valorDeducao", V(ValorDeducoes)),
    NUM("valorIR", V(ValorIr)),
    NUM("valorPIS", V(ValorPis)),
    NUM("valorCOFINS", V(ValorCofins)),
    NUM("valorCSLL", V(ValorCsll)),
    NUM("valorINSS", V(ValorInss)),
    LIDO("ISSRetido", c.nf.V(IssRetido) = Texto(n, t) == "false" ? stNormal : stRetencao),
    NUM("valorLiquidoNFSe", V(ValorLiquidoNfse)),
    TXT("municipioPrestacao", Servico.CodigoMunicipio),
    LIDO("municipioIncidencia", c.nf.Servico.MunicipioIncidencia = dfe::filhos::Int(n, t)),
    LIVRE("outrasInformacoes", OutrasInformacoes),
    LIDO("ISSDevido", c.nf.SituacaoTrib = c.p.StrToSituacaoTrib(c.ok, Texto(n, t))),
    TXT("municipioOrgaoGerador", OrgaoGerador.CodigoMunicipio),
    TXT("UFOrgaoGerador", OrgaoGerador.Uf),
    LIDO("", SomarRetencoesETotal(c.nf.Servico.Valores)),
};

#undef V
#undef SIM
#undef LIVRE
#undef NUM
#undef TXT
#undef LIDO

}  // namespace

// ---- writer ------------------------------------------------------------------

void TNFSeW_ISSCambe::Configuracao() {
  TNFSeWClass::Configuracao();
  Opcoes().SetQuebraLinha("\r\n");
  Opcoes().SetRetirarEspacos(false);
}

bool TNFSeW_ISSCambe::GerarXml() {
  Configuracao();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CreateElement("declaracaoPrestacaoServico"));
  dfe::TFiscXmlNode* raiz = Document().Root();
  if (!NFSe.IdentificacaoRps.Numero.empty()) raiz->AppendChild(GerarRPS());
  raiz->AppendChild(GerarDadosPrestador());
  raiz->AppendChild(GerarDadosTomador());
  raiz->AppendChild(GerarDemaisDados());
  return true;
}

dfe::TFiscXmlNodePtr TNFSeW_ISSCambe::GerarGrupo(const char* tag, std::span<const dfe::grupo::TCampo> linhas) {
  auto g = CreateElement(tag);
  // The note's line breaks (the options' text) become the provider's mark.
  const TCtxCambe c{{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha}, DivAliq100};
  EscreverLinhas(*this, g.get(), linhas, c, FormatoAliq);
  return g;
}

dfe::TFiscXmlNodePtr TNFSeW_ISSCambe::GerarRPS() { return GerarGrupo("RPS", kRps); }
dfe::TFiscXmlNodePtr TNFSeW_ISSCambe::GerarDadosPrestador() { return GerarGrupo("dadosPrestador", kPrestador); }
dfe::TFiscXmlNodePtr TNFSeW_ISSCambe::GerarDadosTomador() { return GerarGrupo("dadosTomador", kTomador); }
dfe::TFiscXmlNodePtr TNFSeW_ISSCambe::GerarDemaisDados() { return GerarGrupo("demaisDados", kDemaisDados); }

// ---- reader ------------------------------------------------------------------

bool TNFSeR_ISSCambe::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  tpXML = Arquivo.find("DadosNFSe") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

bool TNFSeR_ISSCambe::LerXmlRps(const TFiscXmlNode*) { return true; }

bool TNFSeR_ISSCambe::LerXmlNfse(const TFiscXmlNode* ANode) {
  // The answer's root holds the list.
  const TFiscXmlNode* n = Filho(Filho(Filho(Filho(ANode, "ListaDadosNFSeInfo"), "DadosNFSe"), "EspelhoXML"), "NFSe");
  if (!n) return true;
  LerIdentificacaoNFSe(n);
  LerSubstituicaoNFSe(n);
  LerDadosNFSe(n);
  LerDemaisDados(n);
  return true;
}

void TNFSeR_ISSCambe::LerGrupo(const TFiscXmlNode* grupo, std::span<const TLinhaLida> linhas) {
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  LerLinhas(c, grupo, linhas);
}

void TNFSeR_ISSCambe::LerIdentificacaoNFSe(const TFiscXmlNode* ANode) {
  const TFiscXmlNode* g = Filho(ANode, "identificacaoNFSe");
  if (!g) return;
  LerGrupo(g, kIdentificacao);
  LerCompetencia(g);
  LerGrupo(g, kSituacao);
}

void TNFSeR_ISSCambe::LerCompetencia(const TFiscXmlNode* ANode) {
  // The year's text and the month in two digits, read as a date of day 1.
  // Neither given, or a year 0000, is no date; a month out of 1..12 does not
  // read and ends the reading.
  const std::string ano = Texto(ANode, "anoCompetencia");
  const int mes = InteiroLido(ANode, "mesCompetencia");
  if (ano.empty() && mes == 0) return void(NFSe.Competencia = {});
  const std::string t = ano + (mes >= 0 && mes < 10 ? "0" : "") + std::to_string(mes);
  if (t.size() == 6 && t.compare(0, 4, "0000") == 0) return void(NFSe.Competencia = {});
  NFSe.Competencia = texto::TextoParaDataHora(t);
}

void TNFSeR_ISSCambe::LerSubstituicaoNFSe(const TFiscXmlNode* ANode) {
  if (const TFiscXmlNode* g = Filho(ANode, "substituicaoNFSe")) LerGrupo(g, kSubstituicao);
}

void TNFSeR_ISSCambe::LerDadosNFSe(const TFiscXmlNode* ANode) {
  const TFiscXmlNode* g = Filho(ANode, "dadosNFSe");
  if (!g) return;
  LerDadosPrestador(g);
  LerDadosTomador(g);
}

void TNFSeR_ISSCambe::LerDadosPrestador(const TFiscXmlNode* ANode) {
  if (const TFiscXmlNode* g = Filho(ANode, "dadosPrestador")) LerGrupo(g, kPrestadorLido);
}

void TNFSeR_ISSCambe::LerDadosTomador(const TFiscXmlNode* ANode) {
  if (const TFiscXmlNode* g = Filho(ANode, "dadosTomador")) LerGrupo(g, kTomadorLido);
}

void TNFSeR_ISSCambe::LerDemaisDados(const TFiscXmlNode* ANode) {
  if (const TFiscXmlNode* g = Filho(ANode, "demaisDados")) LerGrupo(g, kDemaisLidos);
}

// ---- web service -------------------------------------------------------------

std::string TFiscNFSeXWebserviceISSCambe::GetCabecalho() const {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  return "<auth:authentication xmlns:auth=\"" + Host + "/nfse-ws/security\"><auth:username>" +
         texto::EscaparXml(e.WSUser) + "</auth:username><auth:password>" + texto::EscaparXml(e.WSSenha) +
         "</auth:password><auth:CNPJ>" + texto::LetrasENumerosMaiusculas(e.CNPJ) + "</auth:CNPJ></auth:authentication>";
}

std::string TFiscNFSeXWebserviceISSCambe::Operar(const char* elemento, const std::string& msg) {
  FPMsgOrig = msg;
  const std::string corpo = std::string("<") + elemento + " xmlns=\"" + Host + "/nfse-ws/xmlschema/v1_0\">" + msg +
                            "</" + elemento + ">";
  return Executar({}, corpo, {}, {}, GetCabecalho());
}

std::string TFiscNFSeXWebserviceISSCambe::GerarNFSe(const std::string&, const std::string& m) {
  return Operar("GeracaoNFSeRequest", m);
}

std::string TFiscNFSeXWebserviceISSCambe::ConsultarNFSePorFaixa(const std::string&, const std::string& m) {
  return Operar("ConsultarNFSeRequest", m);
}

std::string TFiscNFSeXWebserviceISSCambe::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TrocarEntidadesHtml(ExtrairBody(aXML), true);
  s = dfe::RemoverPrefixosPadrao(s);
  return texto::Substituir(s, "&", "&amp;");
}

// ---- provider ----------------------------------------------------------------

void TFiscNFSeProviderISSCambe::Configuracao() {
  TFiscNFSeProviderProprio::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarFaixaNfse = true;
  SetNomeXSD("nfse-cambe-schema-v1_0.xsd");
  FConfigSchemas.Validar = false;
}

std::string TFiscNFSeProviderISSCambe::TipoPessoaToStr(TTipoPessoa v) { return CodigoDe(kTiposPessoa, v); }
TTipoPessoa TFiscNFSeProviderISSCambe::StrToTipoPessoa(bool& ok, std::string_view s) {
  return ValorDe(kTiposPessoa, ok, s);
}
std::string TFiscNFSeProviderISSCambe::SituacaoTribToStr(TSituacaoTrib v) { return CodigoDe(kSituacoes, v); }
TSituacaoTrib TFiscNFSeProviderISSCambe::StrToSituacaoTrib(bool& ok, std::string_view s) {
  return ValorDe(kSituacoes, ok, s);
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderISSCambe::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_ISSCambe>(nfse, *this);
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderISSCambe::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_ISSCambe>(nfse, *this);
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderISSCambe::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  if (url.empty())
    throw dfe::EFiscDFeException(std::string("Não informado a URL de ") +
                                 (FConfigGeral.Ambiente == dfe::taProducao ? "Produção" : "Homologação") +
                                 ", favor entrar em contato com a Prefeitura ou Provedor.");
  auto ws = std::make_unique<TFiscNFSeXWebserviceISSCambe>(FAOwner, m, url, "POST", "text/xml");
  if (const std::string& ns = NameSpaceDoAmbiente(FAOwner, FConfigWebServices); !ns.empty()) ws->Host = ns;
  return ws;
}

std::string TFiscNFSeProviderISSCambe::EnvolverRps(const std::string& rps) { return rps; }

void TFiscNFSeProviderISSCambe::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
}

void TFiscNFSeProviderISSCambe::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const TtpConsulta tipo = r.InfConsultaNFSe().tpConsulta;
  if (tipo == tcPorFaixa || tipo == tcPorPeriodo) return PrepararConsultaNFSeporFaixa(r);
  TOwnLayoutProvider::PrepararConsultaNFSe(r);
}

void TFiscNFSeProviderISSCambe::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& c) {
  const TInfConsultaNFSe& i = c.InfConsultaNFSe();
  const std::string prestador = "<dadosPrestador><prestadorCMC>" +
                                texto::SomenteNumeros(FAOwner.ConfiguracoesNFSe().Geral().Emitente.InscMun) +
                                "</prestadorCMC></dadosPrestador>";
  if (i.tpConsulta == tcPorFaixa) {
    if (i.NumeroIniNFSe.empty()) return void(c.AdicionarErro("X105", "Número Inicial da NFSe não informado."));
    if (i.NumeroFinNFSe.empty()) return void(c.AdicionarErro("X106", "Número Final da NFSe não informado."));
    c.Metodo = tmConsultarNFSePorFaixa;
    c.ArquivoEnvio = "<servicosTomados>2</servicosTomados><faixaNumero><numeroInicial>" +
                     texto::EscaparXml(i.NumeroIniNFSe) + "</numeroInicial><numeroFinal>" +
                     texto::EscaparXml(i.NumeroFinNFSe) + "</numeroFinal><tipoFaixa>1</tipoFaixa></faixaNumero>" +
                     prestador;
    return;
  }
  c.Metodo = tmConsultarNFSePorFaixa;
  const auto tem = [](dfe::TDateTime d) { return !texto::EhDataZero(d) && d != dfe::TDateTime{}; };
  std::string datas;
  if (tem(i.DataInicial) && tem(i.DataFinal))
    datas = "<faixaData><dataInicial>" + texto::FormatarDataHora(i.DataInicial, "yyyy-mm-dd") +
            "</dataInicial><dataFinal>" + texto::FormatarDataHora(i.DataFinal, "yyyy-mm-dd") +
            "</dataFinal><tipoFaixa>1</tipoFaixa></faixaData>";
  c.ArquivoEnvio = "<servicosTomados>2</servicosTomados>" + datas + prestador;
}

void TFiscNFSeProviderISSCambe::LerMensagensRetorno(const TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                    const std::string& AListTag, const std::string& AMessageTag) {
  // A message without text is no error.
  for (const TFiscXmlNode* m : FilhosNomeados(Filho(RootNode, AListTag), AMessageTag))
    if (!Texto(m, "Mensagem").empty())
      Response.AdicionarErro(Texto(m, "Codigo"), Texto(m, "Mensagem"), Texto(m, "Correcao"));
}

void TFiscNFSeProviderISSCambe::TratarRetornoEmitir(TNFSeEmiteResponse& r) { LerResposta(r); }
void TFiscNFSeProviderISSCambe::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  TratarRetornoConsultaNFSeporFaixa(r);
}
void TFiscNFSeProviderISSCambe::TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) {
  LerResposta(Response);
}

void TFiscNFSeProviderISSCambe::LerResposta(TNFSeWebserviceResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) throw dfe::EFiscDFeException("Arquivo xml vazio.");
    LerMensagensRetorno(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros().Count() == 0;
    const TFiscXmlNode* id = Filho(
        Filho(Filho(Filho(Filho(raiz, "ListaDadosNFSeInfo"), "DadosNFSe"), "EspelhoXML"), "NFSe"), "identificacaoNFSe");
    if (!id) return;
    r.NumeroNota = Texto(id, "numero");
    r.Link = texto::Substituir(Texto(id, "linkImpressao"), "&amp;", "&");
    SalvarXmlNfse(CarregarXmlNfse(NotaDaNfse(FAOwner, r.NumeroNota), raiz->OuterXml()));
  });
}

}  // namespace quinvo::nfse
