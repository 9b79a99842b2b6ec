#include "nfse/providers/giap.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/code_tables.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/own_layout_note_reading.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

using dfe::TFiscTipoCampo;

namespace {

using TCtx = TLinhaCtx;

// An integer as the layout writes it: the decimal form of the text's digits
// (or of the text), leading zeros dropped, "0" when it is no whole number;
// "" for zero when the element is written only when set.
std::string Inteiro(const std::string& s, bool digitos, bool seDefinido) {
  const std::string d = digitos ? texto::SomenteNumeros(s) : texto::TrimFisc(s);
  const size_t z = d.find_first_not_of('0');
  const std::string r = !texto::SomenteDigitos(d) || z == std::string::npos ? "0" : d.substr(z);
  return seDefinido && r == "0" ? std::string() : r;
}

#define QV QUINVO_LINHA
#define E Linha

using namespace dfe;  // the field kinds

const TCampo kDadosPrestador[] = {
    E(tcDatVcto, "dataEmissao", 1, 21, 1, QV(c.n.DataEmissaoRps)),
    E(tcStr, "im", 1, 11, 1, QV(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
    E(tcStr, "numeroRps", 1, 11, 1, QV(Inteiro(c.n.IdentificacaoRps.Numero, false, false))),
    E(tcStr, "loteRps", 1, 11, 0, QV(c.n.NumeroLote)),
    E(tcStr, "numeroNota", 1, 11, 0, QV(c.n.Numero)),
    E(tcStr, "codigoVerificacao", 1, 11, 0, QV(c.n.CodigoVerificacao)),
    // A link has no size of its own in the layout: up to 1000 characters.
    E(tcStr, "link", 1, 1000, 0, QV(c.n.Link)),
};

const TCampo kDadosServico[] = {
    E(tcStr, "bairro", 1, 25, 1, QV(c.n.Servico.Endereco.Bairro)),
    E(tcStr, "cep", 1, 9, 1, QV(c.n.Servico.Endereco.CEP)),
    E(tcStr, "cidade", 1, 30, 1, QV(c.n.Servico.Endereco.xMunicipio)),
    E(tcStr, "complemento", 1, 30, 0, QV(c.n.Servico.Endereco.Complemento)),
    E(tcStr, "logradouro", 1, 50, 1, QV(c.n.Servico.Endereco.Endereco)),
    E(tcStr, "numero", 1, 10, 1, QV(c.n.Servico.Endereco.Numero)),
    E(tcStr, "pais", 1, 9, 1, QV(c.n.Servico.Endereco.xPais)),
    E(tcStr, "uf", 1, 2, 1, QV(c.n.Servico.Endereco.UF)),
};

std::string Documento(const TCtx& c) {
  return texto::LetrasENumerosMaiusculas(c.n.Tomador.IdentificacaoTomador.CpfCnpj);
}

const TCampo kDadosTomador[] = {
    E(tcStr, "bairro", 1, 25, 1, QV(c.n.Tomador.Endereco.Bairro)),
    E(tcStr, "cep", 1, 9, 1, QV(c.n.Tomador.Endereco.CEP)),
    E(tcStr, "cidade", 1, 50, 1, QV(c.n.Tomador.Endereco.xMunicipio)),
    E(tcStr, "complemento", 1, 30, 0, QV(c.n.Tomador.Endereco.Complemento)),
    E(tcStr, "documento", 1, 14, 1, QV(Documento(c))),
    E(tcStr, "email", 1, 14, 1, QV(c.n.Tomador.Contato.Email)),
    E(tcStr, "ie", 1, 14, 0, QV(texto::SomenteNumeros(c.n.Tomador.IdentificacaoTomador.InscricaoEstadual))),
    E(tcStr, "logradouro", 1, 50, 1, QV(c.n.Tomador.Endereco.Endereco)),
    E(tcStr, "nomeTomador", 1, 120, 1, QV(c.n.Tomador.RazaoSocial)),
    E(tcStr, "numero", 1, 10, 1, QV(c.n.Tomador.Endereco.Numero)),
    E(tcStr, "pais", 1, 9, 1, QV(c.n.Tomador.Endereco.xPais)),
    E(tcStr, "tipoDoc", 1, 1, 1, QV(std::string(Documento(c).size() == 11 ? "F" : "J"))),
    E(tcStr, "uf", 1, 2, 1, QV(c.n.Tomador.Endereco.UF)),
};
// Balker's taker opens with "aoConsumidor".
const TCampo kAoConsumidor[] = {
    E(tcStr, "aoConsumidor", 1, 1, 1, QV(c.p.SimNaoToStr(c.n.Tomador.aoConsumidor))),
};

#define VAL(campo) QV(c.n.Servico.Valores.campo)
const TCampo kRetencoesGiap[] = {
    E(tcDe2, "cofins", 1, 15, 1, VAL(ValorCofins)),
    E(tcDe2, "csll", 1, 15, 1, VAL(ValorCsll)),
    E(tcDe2, "deducaoMaterial", 1, 15, 1, VAL(ValorDeducoes)),
    E(tcDe2, "descontoIncondicional", 1, 15, 1, VAL(DescontoIncondicionado)),
    E(tcDe2, "inss", 1, 15, 1, VAL(ValorInss)),
    E(tcDe2, "ir", 1, 15, 1, VAL(ValorIr)),
};
const TCampo kRetencoesBalker[] = {
    E(tcDe2, "cofins", 1, 16, 1, VAL(ValorCofins)),
    E(tcDe2, "csll", 1, 16, 1, VAL(ValorCsll)),
    E(tcDe2, "deducaoMaterial", 1, 16, 1, VAL(ValorDeducoes)),
    E(tcDe2, "descontoIncondicional", 1, 16, 1, VAL(DescontoIncondicionado)),
    E(tcDe2, "inss", 1, 16, 1, VAL(ValorInss)),
    E(tcDe2, "ir", 1, 16, 1, VAL(ValorIr)),
    E(tcStr, "ibsIsento", 1, 1, 1, QV(c.p.SimNaoToStr(c.n.IBSCBS.valores.ibsIsento))),
    E(tcDe2, "ibs", 1, 16, 1, QV(c.n.IBSCBS.valores.ValorIbsMunicipal)),
    E(tcDe2, "cbs", 1, 16, 1, QV(c.n.IBSCBS.valores.ValorCbs)),
};
const TCampo kIssRetido[] = {
    E(tcStr, "issRetido", 1, 1, 1, QV(c.p.SituacaoTributariaToStr(c.n.Servico.Valores.IssRetido))),
};
const TCampo kObsPis[] = {
    E(tcStrOrig, "obs", 1, 4000, 1, QV(c.Livre(c.n.OutrasInformacoes))),
    E(tcDe2, "pisPasep", 1, 15, 1, VAL(ValorPis)),
};

const TCampo kItemGiap[] = {
    E(tcDe2, "aliquota", 1, 15, 1, VAL(Aliquota), true),
    E(tcStr, "cnae", 1, 8, 0, QV(Inteiro(c.n.Servico.CodigoCnae, true, true))),
    E(tcStr, "codigo", 1, 4, 1, QV(Inteiro(c.n.Servico.ItemListaServico, true, false))),
    E(tcStr, "nbs", 1, 9, 0, QV(Inteiro(c.n.Servico.CodigoNBS, true, true))),
    E(tcStrOrig, "descricao", 1, 4000, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
    E(tcDe2, "valor", 1, 15, 1, VAL(ValorServicos)),
};
const TCampo kItemBalker[] = {
    E(tcDe2, "aliquota", 1, 16, 1, VAL(Aliquota), true),
    E(tcStr, "codigo", 1, 4, 1, QV(Inteiro(c.n.Servico.ItemListaServico, true, false))),
    E(tcStr, "nbs", 1, 9, 0, QV(Inteiro(c.n.Servico.CodigoNBS, true, true))),
    E(tcStrOrig, "descricao", 1, 4000, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
    E(tcDe2, "valor", 1, 16, 1, VAL(ValorServicos)),
};
#undef VAL
#undef QV
#undef E

}  // namespace

// ---- writer ------------------------------------------------------------------

namespace {

using TPartes = std::initializer_list<std::span<const TCampo>>;

// The rows of the parts into the element pai.
void Linhas(TNFSeWClass& w, IFiscNFSeXProvider& p, TFiscTipoCampo aliq, TFiscXmlNode* pai, TPartes partes) {
  const TCtx c{w.NFSe, p, w.Opcoes().QuebraLinha(), p.ConfigGeral().QuebradeLinha};
  for (auto t : partes) EscreverLinhas(w, pai, t, c, aliq);
}
TFiscXmlNodePtr Grupo(TNFSeWClass& w, IFiscNFSeXProvider& p, TFiscTipoCampo aliq, const char* tag, TPartes partes) {
  auto g = w.CreateElement(tag);
  Linhas(w, p, aliq, g.get(), partes);
  return g;
}
// A part of Balker's layout, another of the others'.
std::span<const TCampo> DoMembro(IFiscNFSeXProvider& p, std::span<const TCampo> balker, std::span<const TCampo> giap) {
  return MembroGiap(p.NomeClasse()).balker ? balker : giap;
}

}  // namespace

void TNFSeW_Giap::Configuracao() {
  FormatoAliq = FpAOwner.ConfigGeral().Params.TemParametro("Aliquota4Casas") ? dfe::tcDe4 : dfe::tcDe2;
}

bool TNFSeW_Giap::GerarXml() {
  Configuracao();
  Opcoes().SetDecimalChar('.');
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = CreateElement("notaFiscal");
  NFSe.InfID.ID = texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
  for (auto grupo : {&TNFSeW_Giap::GerarDadosPrestador, &TNFSeW_Giap::GerarDadosServico,
                     &TNFSeW_Giap::GerarDadosTomador, &TNFSeW_Giap::GerarDetalheServico})
    raiz->AppendChild((this->*grupo)());
  Document().SetRoot(std::move(raiz));
  return true;
}

TFiscXmlNodePtr TNFSeW_Giap::GerarDadosPrestador() {
  return Grupo(*this, FpAOwner, FormatoAliq, "dadosPrestador", {kDadosPrestador});
}
TFiscXmlNodePtr TNFSeW_Giap::GerarDadosServico() {
  return Grupo(*this, FpAOwner, FormatoAliq, "dadosServico", {kDadosServico});
}
TFiscXmlNodePtr TNFSeW_Giap::GerarDadosTomador() {
  return Grupo(*this, FpAOwner, FormatoAliq, "dadosTomador",
               {DoMembro(FpAOwner, kAoConsumidor, {}), kDadosTomador});
}
TFiscXmlNodePtr TNFSeW_Giap::GerarItem() {
  return Grupo(*this, FpAOwner, FormatoAliq, "item", {DoMembro(FpAOwner, kItemBalker, kItemGiap)});
}
TFiscXmlNodePtr TNFSeW_Giap::GerarDetalheServico() {
  auto g = Grupo(*this, FpAOwner, FormatoAliq, "detalheServico",
                 {DoMembro(FpAOwner, kRetencoesBalker, kRetencoesGiap), kIssRetido});
  g->AppendChild(GerarItem());
  Linhas(*this, FpAOwner, FormatoAliq, g.get(), {kObsPis});
  return g;
}

// ---- reader ------------------------------------------------------------------

namespace {

#define L QUINVO_LIDO
#define TX Texto(r, t)
#define DL DecimalLido(r, t)
// A member the document does not carry: its value.
#define FIXO(membro, valor) {"", L(membro, valor)}

const TLido kLerPrestador[] = {
    {"dataEmissao", L(DataEmissao, DataDoCampo(r, t, tcDatVcto))},
    {"dataEmissao", L(Competencia, DataDoCampo(r, t, tcDatVcto))},
    {"numeroNota", L(Numero, TX)},
    {"numeroNota", L(InfID.ID, texto::SomenteNumeros(TX))},
    {"numeroRps", L(IdentificacaoRps.Numero, TX)},
    FIXO(IdentificacaoRps.Serie, std::string()),
    FIXO(IdentificacaoRps.Tipo, trRPS),
    {"codigoVerificacao", L(CodigoVerificacao, TX)},
    {"link", L(Link, TX)},
    {"im", L(Prestador.IdentificacaoPrestador.InscricaoMunicipal, TX)},
};
const TLido kLerServico[] = {
    {"logradouro", L(Servico.Endereco.Endereco, TX)},
    {"numero", L(Servico.Endereco.Numero, TX)},
    {"bairro", L(Servico.Endereco.Bairro, TX)},
    {"complemento", L(Servico.Endereco.Complemento, TX)},
    {"cidade", L(Servico.Endereco.xMunicipio, TX)},
    {"uf", L(Servico.Endereco.UF, TX)},
    {"cep", L(Servico.Endereco.CEP, TX)},
    {"pais", L(Servico.Endereco.xPais, TX)},
};
const TLido kLerTomador[] = {
    {"nomeTomador", L(Tomador.RazaoSocial, TX)},
    FIXO(Tomador.IdentificacaoTomador.InscricaoMunicipal, std::string()),
    {"documento", L(Tomador.IdentificacaoTomador.CpfCnpj, TX)},
    {"ie", L(Tomador.IdentificacaoTomador.InscricaoEstadual, TX)},
    FIXO(Tomador.Endereco.TipoLogradouro, std::string()),
    {"logradouro", L(Tomador.Endereco.Endereco, TX)},
    {"numero", L(Tomador.Endereco.Numero, TX)},
    {"complemento", L(Tomador.Endereco.Complemento, TX)},
    FIXO(Tomador.Endereco.TipoBairro, std::string()),
    {"bairro", L(Tomador.Endereco.Bairro, TX)},
    FIXO(Tomador.Endereco.CodigoMunicipio, std::string("0")),
    {"cidade", L(Tomador.Endereco.xMunicipio, TX)},
    {"uf", L(Tomador.Endereco.UF, TX)},
    {"cep", L(Tomador.Endereco.CEP, TX)},
    {"email", L(Tomador.Contato.Email, TX)},
    FIXO(Tomador.Contato.Telefone, std::string()),
};
const TLido kLerDetalhe[] = {
    {"Aliquota", L(Servico.Valores.Aliquota, DL)},
    {"pisPasep", L(Servico.Valores.ValorPis, DL)},
    {"cofins", L(Servico.Valores.ValorCofins, DL)},
    {"inss", L(Servico.Valores.ValorInss, DL)},
    {"ir", L(Servico.Valores.ValorIr, DL)},
    {"csll", L(Servico.Valores.ValorCsll, DL)},
    {"deducaoMaterial", L(Servico.Valores.ValorDeducoes, DL)},
    {"descontoIncondicional", L(Servico.Valores.DescontoIncondicionado, DL)},
    FIXO(Servico.Valores.AliquotaPis, 0),
    FIXO(Servico.Valores.AliquotaCofins, 0),
    FIXO(Servico.Valores.AliquotaInss, 0),
    FIXO(Servico.Valores.AliquotaIr, 0),
    FIXO(Servico.Valores.AliquotaCsll, 0),
};
const TLido kLerItem[] = {
    {"cnae", L(Servico.CodigoCnae, TX)},
    {"codigo", L(Servico.ItemListaServico, TX)},
    {"aliquota", L(Servico.Valores.Aliquota, DL)},
    {"valor", L(Servico.Valores.ValorServicos, DL)},
};
#undef FIXO
#undef DL
#undef TX
#undef L

}  // namespace

bool TNFSeR_Giap::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  LidoComoNfse(*this, "notaFiscal") ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

bool TNFSeR_Giap::LerXmlNfse(const TFiscXmlNode* raiz) {
  NFSe.SituacaoNfse = snNormal;
  if (const TFiscXmlNode* g = Filho(raiz, "dadosPrestador")) LerDadosPrestador(g);
  if (const TFiscXmlNode* g = Filho(raiz, "dadosServico")) LerDadosServico(g);
  if (const TFiscXmlNode* g = Filho(raiz, "dadosTomador")) LerDadosTomador(g);
  if (const TFiscXmlNode* g = Filho(raiz, "detalheServico")) LerDetalheServico(g);
  return true;
}

void TNFSeR_Giap::LerDadosPrestador(const TFiscXmlNode* g) { LerLidos(NFSe, g, kLerPrestador); }
void TNFSeR_Giap::LerDadosServico(const TFiscXmlNode* g) { LerLidos(NFSe, g, kLerServico); }
void TNFSeR_Giap::LerDadosTomador(const TFiscXmlNode* g) { LerLidos(NFSe, g, kLerTomador); }

void TNFSeR_Giap::LerDetalheServico(const TFiscXmlNode* g) {
  TNFSe& n = NFSe;
  auto& v = n.Servico.Valores;
  LerLidos(n, g, kLerDetalhe);
  bool ok = false;
  v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(g, "issRetido"));
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  n.OutrasInformacoes = ComCRLF(Texto(g, "obs"), FpQuebradeLinha);
  if (const TFiscXmlNode* i = Filho(g, "item")) LerItem(i);
  // The values the note's own elements give, with or without its item.
  v.ValorIss = v.ValorServicos * v.Aliquota / 100;
  v.ValorLiquidoNfse = v.BaseCalculo =
      v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Giap::LerItem(const TFiscXmlNode* i) {
  TNFSe& n = NFSe;
  LerLidos(n, i, kLerItem);
  // The code's description from the program's own service file (TabServicos.txt).
  n.Servico.xItemListaServico = DescricaoServicoTabExterna(n.Servico.ItemListaServico);
  n.Servico.Discriminacao = ComCRLF(Texto(i, "descricao"), FpQuebradeLinha);
}

// ---- web service ---------------------------------------------------------------

void TFiscNFSeXWebserviceGiap::SetHeaders(std::vector<std::string>& headers) {
  // The authorization key travels in the headers: only over TLS unless the
  // municipality allows plain HTTP.
  ExigirTls(FURL, FOwner);
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  headers.push_back("Authorization: " + e.InscMun + "-" + e.WSChaveAutoriz);
  headers.push_back("postman-token: " + e.WSChaveAutoriz);
}

std::string TFiscNFSeXWebserviceGiap::TratarXmlRetornado(const std::string& aXML) {
  auto decodificar = [](const std::string& s) {
    return TrocarEntidadesHtml(texto::Utf8Valido(s) ? s : texto::Win1252ParaUtf8(s), true);
  };
  if (aXML.find('<') == std::string::npos || aXML.find('>') == std::string::npos) {
    // A gateway's notice: one message of the text, escaped so that a
    // decoded "&" cannot break the document.
    return "<nfeReposta><notaFiscal><messages><code></code><message>" +
           texto::EscaparXml(texto::TrimFisc(decodificar(aXML))) +
           "</message><Correcao></Correcao></messages></notaFiscal></nfeReposta>";
  }
  std::string s = decodificar(TFiscNFSeXWebserviceNoSoap::TratarXmlRetornado(aXML));
  s = RetirarDeclaracaoXml(texto::TrimFisc(s));
  s = dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(s));
  return texto::TrimFisc(texto::Substituir(s, "&", "&amp;"));
}

// ---- provider ----------------------------------------------------------------

void TFiscNFSeProviderGiap::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.QuebradeLinha = "\r\n";
  g.UseCertificateHTTP = false;
  g.UseAuthorizationHeader = true;
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaLote = g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAutorizacao = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarRps = s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  SetXmlNameSpace("");
  for (TDocElement* e : {&FConfigMsgDados.XmlRps, &FConfigMsgDados.LoteRps}) {
    e->InfElemento = "notaFiscal";
    e->DocElemento = "nfe";
  }
  FConfigSchemas.Validar = false;
}

std::string TFiscNFSeProviderGiap::SituacaoTributariaToStr(TnfseSituacaoTributaria v) {
  return v == stNormal ? FMembro.naoRetido : v == stRetencao ? FMembro.retido : "";
}
TnfseSituacaoTributaria TFiscNFSeProviderGiap::StrToSituacaoTributaria(bool& ok, std::string_view s) {
  const std::string u = texto::MaiusculasAscii(s);
  ok = u == FMembro.naoRetido || u == FMembro.retido;
  return u == FMembro.retido ? stRetencao : stNormal;
}
std::string TFiscNFSeProviderGiap::SituacaoTributariaDescricao(TnfseSituacaoTributaria v) {
  return v == stRetencao ? FMembro.descRetido : v == stNormal ? FMembro.descNaoRetido : "";
}

// Balker's Sim/Não: "S" and "N" (any other text reads as Sim).
std::string TFiscNFSeProviderGiap::SimNaoToStr(TnfseSimNao v) {
  return !FMembro.simNaoSN ? TOwnLayoutProvider::SimNaoToStr(v) : v == snSim ? "S" : v == snNao ? "N" : "";
}
TnfseSimNao TFiscNFSeProviderGiap::StrToSimNao(bool& ok, std::string_view s) {
  if (!FMembro.simNaoSN) return TOwnLayoutProvider::StrToSimNao(ok, s);
  const std::string u = texto::MaiusculasAscii(s);
  ok = u == "S" || u == "N";
  return u == "N" ? snNao : snSim;
}
std::string TFiscNFSeProviderGiap::SimNaoDescricao(TnfseSimNao v) {
  return !FMembro.simNaoSN ? TOwnLayoutProvider::SimNaoDescricao(v) : v == snSim ? "Sim" : "Não";
}

// The writer takes its rate format when it writes (Configuracao).
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderGiap::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceGiap>(m, "application/xml");
}

void TFiscNFSeProviderGiap::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<nfe>" + p.Xml + "</nfe>";
}

namespace giap {
const TFiscXmlNode* NoBase(const TFiscXmlNode* raiz) {
  if (!raiz) return nullptr;
  const TFiscXmlNode* topo = raiz->Document() && raiz->Document()->Root() ? raiz->Document()->Root() : raiz;
  const TFiscXmlNode* n = Filho(topo, "notaFiscal");
  return n ? n : topo;
}
}  // namespace giap

namespace {
using giap::NoBase;

// The status from its first nine digits (no overflow), 0 without any.
int Status(const TFiscXmlNode* base) {
  const std::string d = texto::SomenteNumeros(Texto(base, "statusEmissao")).substr(0, 9);
  return d.empty() ? 0 : std::stoi(d);
}

std::string TextoMensagens(const TFiscXmlNode* base) {
  const TFiscXmlNode* m = Filho(base, "messages");
  return m ? texto::TrimFisc(m->Content()) : std::string();
}

int StatusInteiro(const TFiscXmlNode* base) { return InteiroLido(base, "statusEmissao"); }
constexpr TMembroGiap kMembros[] = {
    {"TFiscNFSeProviderGiap", false, "0", "1", "0 - Não", "1 - Sim", false, nullptr},
    {"TFiscNFSeProviderBalker", true, "N", "S", "N - Não", "S - Sim", true, &Status},
    {"TFiscNFSeProviderIntertec", false, "0", "1", "0 - Não", "1 - Sim", false, &StatusInteiro},
};

}  // namespace

const TMembroGiap& MembroGiap(std::string_view classe) {
  for (const auto& m : kMembros)
    if (m.classe == classe) return m;
  return kMembros[0];
}

void TFiscNFSeProviderGiap::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                              const std::string&, const std::string&) {
  const TFiscXmlNode* base = NoBase(raiz);
  if (!base) return;
  const std::string msg = TextoMensagens(base);
  if (const int status = Status(base); status != 200 && !msg.empty()) r.AdicionarErro(std::to_string(status), msg);
  // Intertec and Balker add their own entry for a refused authorization,
  // with or without its text, after the one above.
  if (FMembro.status401 && FMembro.status401(base) == 401) r.AdicionarErro("401", msg);
}

namespace {
// The values of a returned note: into the response and its summary.
const TDadoResposta<TNFSeEmiteResponse> kRetornoNota[] = {
    {"numeroNota", &TNFSeEmiteResponse::NumeroNota, &TNFSeResumoCollectionItem::NumeroNota},
    {"codigoVerificacao", &TNFSeEmiteResponse::CodigoVerificacao, &TNFSeResumoCollectionItem::CodigoVerificacao},
    {"statusEmissao", &TNFSeEmiteResponse::Situacao, &TNFSeResumoCollectionItem::Situacao},
    {"link", &TNFSeEmiteResponse::Link, &TNFSeResumoCollectionItem::Link},
    {"numeroRps", &TNFSeEmiteResponse::NumeroRps, &TNFSeResumoCollectionItem::NumeroRps},
};
}  // namespace

namespace giap {

TPassos::TPassos(IFiscNFSeX& o, IFiscNFSeXProvider& p, Mensagens m, Carregar c, Salvar s)
    : owner(o), provedor(p), mensagens(std::move(m)), carregar(std::move(c)), salvar(std::move(s)) {}

void TratarEmitir(const TPassos& k, TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    k.mensagens(raiz, r);
    if (r.Erros().Count() > 0) return;
    bool alguma = false;
    for (const TFiscXmlNode* n : raiz->Childrens()) {
      if (n->NodeType() != dfe::ntElement || n->LocalName() != "notaFiscal") continue;
      alguma = true;
      auto& s = r.Resumos().New();
      LerDadosResposta<TNFSeEmiteResponse>(n, kRetornoNota, r, s);
      s.Link = r.Link = texto::Substituir(r.Link, "&amp;", "&");
      TNotaFiscal& nota = k.carregar(k.owner.NotasFiscais().FindByRps(r.NumeroRps), r.ArquivoEnvio);
      TNFSe& f = nota.NFSe();
      f.Numero = r.NumeroNota;
      f.CodigoVerificacao = r.CodigoVerificacao;
      f.Link = r.Link;
      f.IdentificacaoRps.Numero = r.NumeroRps;
      f.tpXML = txmlNFSe;
      // The note's own document, with the returned values, is its NFS-e.
      std::string xml, alertas;
      k.provedor.GerarXml(f, xml, alertas);
      nota.SetXmlNfse(xml);
      k.salvar(nota);
    }
    if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

void PrepararConsulta(IFiscNFSeX& owner, TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.CodigoVerificacao.empty())
    return (void)r.AdicionarErro("X117", "Código de Verificação/Validação não informado.");
  const auto& e = owner.ConfiguracoesNFSe().Geral().Emitente;
  r.ArquivoEnvio = "<consulta><inscricaoMunicipal>" + texto::SomenteNumeros(e.InscMun) +
                   "</inscricaoMunicipal><codigoVerificacao>" + texto::EscaparXml(r.CodigoVerificacao) +
                   "</codigoVerificacao></consulta>";
}

void TratarConsulta(const TPassos& k, TNFSeConsultaNFSeporRpsResponse& r, bool versao101) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    k.mensagens(raiz, r);
    r.CodigoVerificacao = Texto(raiz, versao101 ? "codigoVerificacao" : "codVerificacao");
    const std::string existe = Texto(raiz, "notaExiste");
    const bool cancelada = existe == "Cancelada";
    r.DescSituacao = existe == "Sim" ? "Nota Autorizada" : cancelada ? "Nota Cancelada" : "Nota não Encontrada";
    if (cancelada) {
      r.Cancelamento().DataHora = DataDoCampo(raiz, "dataCancelamento", dfe::tcDatVcto);
      r.Cancelamento().Motivo = "Nota Cancelada";
    }
    r.NumeroNota = Texto(raiz, "numeroNota");
    r.Link = Texto(raiz, "wsLink");
    const std::string data = versao101 ? std::string() : Texto(raiz, "dataEmissao");
    if (!data.empty()) r.Data = texto::TextoParaDataHora(data, texto::odDiaMesAno);
  });
}

void PrepararCancela(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.CodCancelamento.empty()) return (void)r.AdicionarErro("X109", "Código de Cancelamento não informado.");
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.ArquivoEnvio = "<nfe><cancelaNota><codigoMotivo>" + texto::EscaparXml(i.CodCancelamento) +
                   "</codigoMotivo><numeroNota>" + texto::EscaparXml(i.NumeroNFSe) +
                   "</numeroNota></cancelaNota></nfe>";
}

void TratarCancela(const TPassos& k, TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    k.mensagens(raiz, r);
    r.NumeroLote = Texto(raiz, "NumeroLote");
    if (!Filho(raiz, "notaFiscal")) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

}  // namespace giap

giap::TPassos TFiscNFSeProviderGiap::Passos() {
  return giap::TPassos(
      FAOwner, *this, [this](const TFiscXmlNode* n, TNFSeWebserviceResponse& r) { LerMensagensRetorno(n, r, {}, {}); },
      [this](TNotaFiscal* n, const std::string& x) -> TNotaFiscal& { return CarregarXmlNfse(n, x); },
      [this](TNotaFiscal& n) { SalvarXmlNfse(n); });
}
void TFiscNFSeProviderGiap::TratarRetornoEmitir(TNFSeEmiteResponse& r) { giap::TratarEmitir(Passos(), r); }
void TFiscNFSeProviderGiap::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  giap::PrepararConsulta(FAOwner, r);
}
void TFiscNFSeProviderGiap::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  giap::TratarConsulta(Passos(), r, false);
}
void TFiscNFSeProviderGiap::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) { giap::PrepararCancela(r); }
void TFiscNFSeProviderGiap::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { giap::TratarCancela(Passos(), r); }

}  // namespace quinvo::nfse
