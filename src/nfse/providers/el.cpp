/*
 * Writes an RPS as XML, reads RPS and NFS-e documents back into the note, and runs the calls of
 * the EL service. Fields are described by tables of rows, which the writer, the reader and the
 * answer handlers walk, while the methods add the groups and the values that need computing. A
 * batch needs a session: Emite opens it, the hash returned stays in FPHash and goes into the batch
 * message, and the session is closed afterwards. Queries and the cancellation are single calls
 * that carry no hash. When a query brings a note, AtualizarNota joins its numbers with the stored
 * RPS into a new document and loads that through the reader.
 */
#include "nfse/providers/el.h"
#include "nfse/providers/own_layout_labelled.h"

#include <array>
#include <cmath>
#include <optional>

#include "dfe/codes/code_table.h"
#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/base/text.h"

namespace quinvo::nfse {

namespace {

// The vendor's two namespaces: its service's and its schema's.
#define EL_NS_SCHEMA "http://www.el.com.br/nfse/xsd/el-nfse.xsd"
// The service's namespace goes on the request messages, the schema's on the batch and on the
// stored note; the two are not interchangeable.
constexpr const char* kNsServico = "http://www.el.com.br/el-issonline/";
constexpr const char* kNsSchema = EL_NS_SCHEMA;
// The batch document's start tag.
constexpr const char kLoteRps[] = {
    "<LoteRps xmlns=\"" EL_NS_SCHEMA "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xsi:schemaLocation=\"" EL_NS_SCHEMA " el-nfse.xsd \">"};
#undef EL_NS_SCHEMA

using namespace dfe;  // the field kinds
// QV rows read from the note context as c, DE rows from a value of the named type as x. The
// pointer reaches the writer as const void*, so the compiler does not notice a table used with the
// wrong type: the pair must be kept right by hand.
#define QV QUINVO_LINHA
#define DE QUINVO_LINHA_DE
#define VAL(campo) QV(c.n.Servico.Valores.campo)

// The RPS's identifier: the last 15 characters of fifteen zeros, the digits
// and the series; the substituted one's digits and series, trimmed, zeros
// before up to 15 characters or its first 15.
std::string Id15(const std::string& numero, const std::string& serie, bool ultimos) {
  // Number "123" and series "A" give eleven zeros and "123A". When the text is longer than 15, the
  // front is lost and the series kept: "1234567890123456" with "A" gives "34567890123456A".
  if (ultimos) {
    const std::string s = std::string(15, '0') + texto::SomenteNumeros(numero) + serie;
    return s.substr(s.size() - 15);
  }
  // Here a long text loses its end instead: the number "1234567890123456" with "A" gives
  // "123456789012345". Up to 15 characters the result has the same zeros in front as the other
  // form.
  const std::string s = texto::TrimFisc(texto::SomenteNumeros(numero) + serie);
  return s.size() > 15 ? s.substr(0, 15) : std::string(15 - s.size(), '0') + s;
}
// Letters count as well as digits, so punctuation does not change the result. Up to 11 characters
// is "1", and that includes an empty document; a 14-character one is "2".
std::string Indicacao(const std::string& doc) { return texto::LetrasENumerosMaiusculas(doc).size() > 11 ? "2" : "1"; }
// A field of a service item: its alerts carry the id "#".
constexpr TCampo DoItem(TCampo c) { c.id = "#"; return c; }
// A service item with the writer that formats its code and its rate.
struct TItemEL { const TNFSeW_EL& w; const TItemServicoCollectionItem& i; };

// Used for the issuer and for the taker. The indication is worked out from the document itself, so
// the two rows cannot disagree.
const TCampo kIdentificacao[] = {
    Linha(tcStr, "CpfCnpj", 11, 14, 1, DE(TIdentificacao, texto::LetrasENumerosMaiusculas(x.CpfCnpj))),
    Linha(tcStr, "IndicacaoCpfCnpj", 1, 1, 1, DE(TIdentificacao, Indicacao(x.CpfCnpj))),
    Linha(tcStr, "InscricaoMunicipal", 1, 15, 0, DE(TIdentificacao, x.InscricaoMunicipal)),
};
// Used for both addresses. The municipality and postal codes lose their punctuation here, so
// "01310-100" goes as "01310100", leading zero included.
const TCampo kEndereco[] = {
    Linha(tcStr, "LogradouroTipo", 1, 125, 0, DE(TEndereco, x.TipoLogradouro)),
    Linha(tcStr, "Logradouro", 1, 125, 0, DE(TEndereco, x.Endereco)),
    Linha(tcStr, "LogradouroNumero", 1, 10, 0, DE(TEndereco, x.Numero)),
    Linha(tcStr, "LogradouroComplemento", 1, 60, 0, DE(TEndereco, x.Complemento)),
    Linha(tcStr, "Bairro", 1, 60, 0, DE(TEndereco, x.Bairro)),
    Linha(tcStr, "CodigoMunicipio", 7, 7, 0, DE(TEndereco, texto::SomenteNumeros(x.CodigoMunicipio))),
    Linha(tcStr, "Municipio", 1, 100, 0, DE(TEndereco, x.xMunicipio)),
    Linha(tcStr, "Uf", 2, 2, 1, DE(TEndereco, x.UF)),
    Linha(tcStr, "Cep", 8, 8, 0, DE(TEndereco, texto::SomenteNumeros(x.CEP))),
};
const TCampo kContato[] = {
    Linha(tcStr, "Telefone", 1, 11, 0, DE(TContato, texto::SomenteNumeros(x.Telefone))),
    Linha(tcStr, "Email", 1, 80, 1, DE(TContato, x.Email)),
};
// These rows carry a label of their own because "Numero" and "Serie" alone would not tell which
// number or series is meant.
const TCampo kIdentificacaoRps[] = {
    LinhaRotulada(tcStr, "Numero", 1, 15, 1, QV(texto::SomenteNumeros(c.n.IdentificacaoRps.Numero)), "Numero do RPS"),
    LinhaRotulada(tcStr, "Serie", 1, 5, 1, QV(c.n.IdentificacaoRps.Serie), "Serie do RPS"),
    LinhaRotulada(tcStr, "Tipo", 1, 1, 1, QV(c.p.TipoRPSToStr(c.n.IdentificacaoRps.Tipo)), "Tipo do RPS"),
};
// The provider's fields between its identification and its address.
const TCampo kPrestador[] = {
    Linha(tcStr, "RazaoSocial", 1, 115, 0, QV(c.n.Prestador.RazaoSocial)),
    Linha(tcStr, "NomeFantasia", 1, 115, 0, QV(c.n.Prestador.NomeFantasia)),
    Linha(tcStr, "IncentivadorCultural", 1, 1, 1, QV(c.p.SimNaoToStr(c.n.IncentivadorCultural))),
    Linha(tcStr, "OptanteSimplesNacional", 1, 1, 1, QV(c.p.SimNaoToStr(c.n.OptanteSimplesNacional))),
    Linha(tcStr, "NaturezaOperacao", 1, 1, 1, QV(NaturezaOperacaoToStr(c.n.NaturezaOperacao))),
    // A regime without a code is "0".
    Linha(tcInt, "RegimeEspecialTributacao", 1, 1, 1,
          QV(c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao).empty()
                 ? std::string("0")
                 : c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao))),
};
// The taker's fields between its identification and its address.
const TCampo kTomador[] = {
    Linha(tcStr, "RazaoSocial", 1, 115, 0, QV(c.n.Tomador.RazaoSocial)),
    Linha(tcStr, "NomeFantasia", 1, 115, 0, QV(c.n.Tomador.NomeFantasia)),
};
// The intermediary has its document and registration directly among its fields, without the
// identification group of the issuer and the taker, so kIdentificacao is not reused.
const TCampo kIntermediario[] = {
    Linha(tcStr, "RazaoSocial", 1, 115, 0, QV(c.n.Intermediario.RazaoSocial)),
    Linha(tcStr, "CpfCnpj", 14, 14, 1, QV(texto::LetrasENumerosMaiusculas(c.n.Intermediario.Identificacao.CpfCnpj))),
    Linha(tcStr, "IndicacaoCpfCnpj", 1, 1, 1, QV(Indicacao(c.n.Intermediario.Identificacao.CpfCnpj))),
    Linha(tcStr, "InscricaoMunicipal", 1, 15, 0, QV(c.n.Intermediario.Identificacao.InscricaoMunicipal)),
};
// The document's fields before its groups.
const TCampo kRpsInicio[] = {
    Linha(tcStr, "Id", 1, 15, 1, QV(Id15(c.n.IdentificacaoRps.Numero, c.n.IdentificacaoRps.Serie, true))),
    Linha(tcStr, "LocalPrestacao", 1, 1, 1,
          QV(std::string(c.n.Prestador.Endereco.CodigoMunicipio == c.n.Servico.CodigoMunicipio ? "2" : "1"))),
    Linha(tcStr, "IssRetido", 1, 1, 1, QV(c.p.SituacaoTributariaToStr(c.n.Servico.Valores.IssRetido))),
    LinhaRotulada(tcDatHor, "DataEmissao", 19, 19, 1, QV(c.n.DataEmissao), "Data e Hora de Emissão"),
};
// "ValorServico" is the unit price, not the total of the item, and "ValorDesconto" takes the
// item's deductions. The code and the rate depend on the writer's settings, which is why the rows
// need TItemEL and not just the item.
const TCampo kServico[] = {
    DoItem(Linha(tcStr, "CodigoCnae", 1, 7, 0, DE(TItemEL, x.i.CodigoCnae))),
    DoItem(Linha(tcStr, "CodigoServico116", 1, 5, 1,
                 DE(TItemEL, TNFSeWClass::FormatarItemServico(x.i.CodLCServ, x.w.FormatoItemListaServico)))),
    DoItem(Linha(tcStr, "CodigoServicoMunicipal", 1, 20, 1, DE(TItemEL, x.i.CodServ))),
    DoItem(Linha(tcDe2, "Quantidade", 1, 5, 1, DE(TItemEL, x.i.Quantidade))),
    DoItem(Linha(tcStr, "Unidade", 1, 20, 1, DE(TItemEL, x.i.Unidade))),
    DoItem(Linha(tcStr, "Descricao", 1, 255, 1, DE(TItemEL, x.i.Descricao))),
    DoItem(Linha(tcDe4, "Aliquota", 1, 5, 1,
                 DE(TItemEL, TNFSeWClass::NormatizarAliquota(x.i.Aliquota, x.w.DivAliq100)), true)),
    DoItem(Linha(tcDe4, "ValorServico", 1, 15, 1, DE(TItemEL, x.i.ValorUnitario))),
    DoItem(Linha(tcDe4, "ValorIssqn", 1, 15, 1, DE(TItemEL, x.i.ValorISS))),
    DoItem(Linha(tcDe2, "ValorDesconto", 1, 15, 0, DE(TItemEL, x.i.ValorDeducoes))),
};
// These are the totals of the note as stored; nothing is added up from the items here.
const TCampo kValores[] = {
    Linha(tcDe4, "ValorServicos", 1, 15, 1, VAL(ValorServicos)),
    Linha(tcDe4, "ValorDeducoes", 1, 15, 0, VAL(ValorDeducoes)),
    Linha(tcDe4, "ValorPis", 1, 15, 0, VAL(ValorPis)),
    Linha(tcDe4, "ValorCofins", 1, 15, 0, VAL(ValorCofins)),
    Linha(tcDe4, "ValorInss", 1, 15, 0, VAL(ValorInss)),
    Linha(tcDe4, "ValorIr", 1, 15, 0, VAL(ValorIr)),
    Linha(tcDe4, "ValorCsll", 1, 15, 0, VAL(ValorCsll)),
    Linha(tcDe4, "ValorIss", 1, 15, 0, VAL(ValorIss)),
    Linha(tcDe4, "ValorOutrasRetencoes", 1, 15, 0, VAL(OutrasRetencoes)),
    Linha(tcDe4, "ValorLiquidoNfse", 1, 15, 0, VAL(ValorLiquidoNfse)),
    Linha(tcDe4, "ValorIssRetido", 1, 15, 0, VAL(ValorIssRetido)),
    Linha(tcDe4, "OutrosDescontos", 1, 15, 0, VAL(OutrosDescontos)),
};
const TCampo kSubstituido[] = {
    Linha(tcStr, "Id", 1, 15, 1, QV(Id15(c.n.RpsSubstituido.Numero, c.n.RpsSubstituido.Serie, false))),
};
// The document's fields after its groups.
const TCampo kRpsFim[] = {
    Linha(tcStr, "Observacao", 1, 255, 0, QV(c.n.OutrasInformacoes)),
    Linha(tcStr, "Status", 1, 1, 1, QV(c.p.StatusRPSToStr(c.n.StatusRps))),
    Linha(tcStr, "CodigoMunicipioPrestacao", 7, 7, 0, QV(texto::SomenteNumeros(c.n.Servico.CodigoMunicipio))),
};
#undef VAL

// The reader's rows ("LogradouroTipo" is not read).
const TLeituraDe<TIdentificacao> kIdentificacaoLida[] = {
    {"CpfCnpj", &TIdentificacao::CpfCnpj},
    {"InscricaoMunicipal", &TIdentificacao::InscricaoMunicipal},
    {"InscricaoEstadual", &TIdentificacao::InscricaoEstadual},
};
// Serves both addresses, like the table that writes them. The texts are stored as they come.
const TLeituraDe<TEndereco> kEnderecoLido[] = {
    {"Logradouro", &TEndereco::Endereco},
    {"LogradouroNumero", &TEndereco::Numero},
    {"LogradouroComplemento", &TEndereco::Complemento},
    {"Bairro", &TEndereco::Bairro},
    {"CodigoMunicipio", &TEndereco::CodigoMunicipio},
    {"Uf", &TEndereco::UF},
    {"Cep", &TEndereco::CEP},
    {"Municipio", &TEndereco::xMunicipio},
};
const TLeituraDe<TContato> kContatoLido[] = {{"Telefone", &TContato::Telefone}, {"Email", &TContato::Email}};
using I = TItemServicoCollectionItem;
// "ValorServico" goes back into the unit price, as it is written. The CNAE code, the description
// and the total are missing here because LerServicos sets them.
const TLeituraDe<I> kItemLido[] = {
    {"CodigoServico116", &I::CodLCServ}, {"CodigoServicoMunicipal", &I::CodServ}, {"Unidade", &I::Unidade},
    {"Quantidade", &I::Quantidade},      {"ValorServico", &I::ValorUnitario},     {"Aliquota", &I::Aliquota},
    {"ValorIssqn", &I::ValorISS},
};
// The calculation base has no row: LerValores works it out after these fields are in.
const TLeituraDe<TValores> kValoresLidos[] = {
    {"ValorServicos", &TValores::ValorServicos},
    {"ValorIss", &TValores::ValorIss},
    {"ValorLiquidoNfse", &TValores::ValorLiquidoNfse},
    {"ValorDeducoes", &TValores::ValorDeducoes},
    {"ValorPis", &TValores::ValorPis},
    {"ValorCofins", &TValores::ValorCofins},
    {"ValorInss", &TValores::ValorInss},
    {"ValorIr", &TValores::ValorIr},
    {"ValorCsll", &TValores::ValorCsll},
    // Both names: the vendor's answers and this layout's own documents.
    {"OutrasRetencoes", QUINVO_LEITURA(TValores, x.OutrasRetencoes = DecimalLido(g, Filho(g, t) ? t : "ValorOutrasRetencoes"))},
    {"ValorIssRetido", &TValores::ValorIssRetido},
    {"OutrosDescontos", &TValores::OutrosDescontos},
};
const TLeituraDe<TDadosTomador> kTomadorLido[] = {
    {"RazaoSocial", &TDadosTomador::RazaoSocial},
    {"NomeFantasia", &TDadosTomador::NomeFantasia},
};

// The rows of the note read with the provider's converters.
struct TLeituraEL { TNFSe& n; IFiscNFSeXProvider& p; const std::string& quebra; };
using L = TLeituraEL;
// Each row gets its own ok, which is then dropped: a code the converter does not know raises
// nothing here, and the value it returns is the one stored. The cast to void keeps rows that do
// not use ok free of warnings.
#define LE(stmt) QUINVO_LEITURA(TLeituraEL, bool ok = false; (void)ok; stmt)
#define TXT Texto(g, t)
const TLeituraDe<L> kPrestadorLido[] = {
    // An unknown nature is the shared table's error; an absent or empty one is none.
    {"NaturezaOperacao", LE(x.n.NaturezaOperacao = StrToNaturezaOperacao(TXT))},
    {"RegimeEspecialTributacao", LE(x.n.RegimeEspecialTributacao = x.p.StrToRegimeEspecialTributacao(ok, TXT))},
    {"OptanteSimplesNacional", LE(x.n.OptanteSimplesNacional = x.p.StrToSimNao(ok, TXT))},
    {"IncentivadorCultural", LE(x.n.IncentivadorCultural = x.p.StrToSimNao(ok, TXT))},
    {"RazaoSocial", LE(x.n.Prestador.RazaoSocial = TXT)},
    {"NomeFantasia", LE(x.n.Prestador.NomeFantasia = TXT)},
};
const TLeituraDe<L> kIdentificacaoRpsLida[] = {
    {"Numero", LE(x.n.IdentificacaoRps.Numero = TXT)},
    {"Serie", LE(x.n.IdentificacaoRps.Serie = TXT)},
    {"Tipo", LE(x.n.IdentificacaoRps.Tipo = x.p.StrToTipoRPS(ok, TXT))},
};
// The note's number is also stored as its identifier, so both change together.
const TLeituraDe<L> kIdentificacaoNfseLida[] = {
    {"Numero", LE(x.n.Numero = x.n.InfID.ID = TXT)},
    {"NumeroRps", LE(x.n.IdentificacaoRps.Numero = TXT)},
    {"Serie", LE(x.n.IdentificacaoRps.Serie = TXT)},
    {"Tipo", LE(x.n.IdentificacaoRps.Tipo = x.p.StrToTipoRPS(ok, TXT))},
};
// The vendor's summary of a note.
const TLeituraDe<L> kResumoNota[] = {
    {"numero", LE(x.n.Numero = TXT)},
    {"rpsNumero", LE(x.n.IdentificacaoRps.Numero = TXT)},
};
// The fields of an RPS of this layout and of the vendor's NFS-e before
// their groups.
const TLeituraDe<L> kRpsLido[] = {
    {"Id", LE(x.n.CodigoVerificacao = TXT)},
    {"DataEmissao", LE(x.n.DataEmissao = DataDoCampo(g, t, tcDatHor))},
    {"Observacao", LE(x.n.OutrasInformacoes = ComCRLF(TXT, x.quebra))},
    {"Status", LE(x.n.SituacaoNfse = StrToStatusNFSe(ok, TXT))},
    {"IssRetido", LE(x.n.Servico.Valores.IssRetido = x.p.StrToSituacaoTributaria(ok, TXT))},
};
// One row fills two fields: the verification code keeps the text as read, and the link is the same
// text with "&amp;" turned into "&". The remark has no row, unlike in kRpsLido, because a note has
// it one level deeper, where LerObservacao reads it.
const TLeituraDe<L> kNfseLido[] = {
    {"Id", LE(x.n.Link = texto::Substituir(x.n.CodigoVerificacao = TXT, "&amp;", "&"))},
    {"DataEmissao", LE(x.n.DataEmissao = DataDoCampo(g, t, tcDatHor))},
    {"Status", LE(x.n.SituacaoNfse = StrToStatusNFSe(ok, TXT))},
    {"IssRetido", LE(x.n.Servico.Valores.IssRetido = x.p.StrToSituacaoTributaria(ok, TXT))},
};
#undef TXT
#undef LE

}  // namespace

// ---- writer ---------------------------------------------------------------------

void TNFSeW_EL::Configuracao() {
  // The formatting of the service code and the division of the rate are chosen here from the
  // city's parameters. The rows of kServico read both through TItemEL, so this has to run before
  // the items are written.
  TNFSeWClass::Configuracao();
  const auto& p = FpAOwner.ConfigGeral().Params;
  FormatoItemListaServico = p.TemParametro("NaoFormatarItemServico") ? filsComFormatacaoSemZeroEsquerda : filsNaoSeAplica;
  // Dividing is the default: the city's parameter switches it off.
  DivAliq100 = !p.TemParametro("NaoDividir100");
}

// Builds the whole document anew, clearing alerts and tree first, so it can be called again for
// the same note. The groups are appended in the order they have in the document, and moving a line
// here moves the element in the XML.
bool TNFSeW_EL::GerarXml() {
  Configuracao();
  ListaDeAlertas().Clear();
  Document().Clear();
  // The same call as the "Id" row of kRpsInicio, so the note's identifier and the element written
  // are equal. Both must change together.
  NFSe.InfID.ID = Id15(NFSe.IdentificacaoRps.Numero, NFSe.IdentificacaoRps.Serie, true);
  const TLinhaCtx c = Contexto();
  auto raiz = CreateElement("Rps");
  EscreverArvore(*this, raiz.get(), kRpsInicio, &c);
  raiz->AppendChild(GerarIdentificacaoRps());
  raiz->AppendChild(GerarDadosPrestador());
  raiz->AppendChild(GerarDadosTomador());
  // A group that does not apply comes back null and is left out, instead of being written empty.
  if (auto x = GerarIntermediarioServico()) raiz->AppendChild(std::move(x));
  raiz->AppendChild(GerarServicos());
  raiz->AppendChild(GerarValores());
  if (auto x = GerarRpsSubstituido()) raiz->AppendChild(std::move(x));
  EscreverArvore(*this, raiz.get(), kRpsFim, &c);
  Document().SetRoot(std::move(raiz));
  return true;
}

// Returned by value and made again by each method that writes note rows. It refers to the writer's
// note, so it must not be kept beyond the writing.
TLinhaCtx TNFSeW_EL::Contexto() const {
  return TLinhaCtx{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha};
}

// The rows and x must belong together: a table of TEndereco rows needs a TEndereco, a table of
// note rows the context. The finished element is handed to the caller, who appends it.
TFiscXmlNodePtr TNFSeW_EL::Grupo(const char* tag, std::span<const TCampo> linhas, const void* x) {
  auto e = CreateElement(tag);
  EscreverArvore(*this, e.get(), linhas, x);
  return e;
}

TFiscXmlNodePtr TNFSeW_EL::GerarIdentificacaoRps() {
  const TLinhaCtx c = Contexto();
  return Grupo("IdentificacaoRps", kIdentificacaoRps, &c);
}

// The issuer's own fields stand between the identification and the address, so the table is
// written between the two appended groups and not before them.
TFiscXmlNodePtr TNFSeW_EL::GerarDadosPrestador() {
  const TLinhaCtx c = Contexto();
  auto e = CreateElement("DadosPrestador");
  e->AppendChild(GerarIdentificacaoPrestador());
  EscreverArvore(*this, e.get(), kPrestador, &c);
  e->AppendChild(GerarEnderecoPrestador());
  e->AppendChild(GerarContatoPrestador());
  return e;
}
TFiscXmlNodePtr TNFSeW_EL::GerarIdentificacaoPrestador() {
  return Grupo("IdentificacaoPrestador", kIdentificacao, &NFSe.Prestador.IdentificacaoPrestador);
}
TFiscXmlNodePtr TNFSeW_EL::GerarEnderecoPrestador() { return Grupo("Endereco", kEndereco, &NFSe.Prestador.Endereco); }
TFiscXmlNodePtr TNFSeW_EL::GerarContatoPrestador() { return Grupo("Contato", kContato, &NFSe.Prestador.Contato); }

// Same arrangement as for the issuer, with a shorter table of own fields. Identification, address
// and contact reuse the issuer's tables on the taker's data.
TFiscXmlNodePtr TNFSeW_EL::GerarDadosTomador() {
  const TLinhaCtx c = Contexto();
  auto e = CreateElement("DadosTomador");
  e->AppendChild(GerarIdentificacaoTomador());
  EscreverArvore(*this, e.get(), kTomador, &c);
  e->AppendChild(GerarEnderecoTomador());
  e->AppendChild(GerarContatoTomador());
  return e;
}
TFiscXmlNodePtr TNFSeW_EL::GerarIdentificacaoTomador() {
  return Grupo("IdentificacaoTomador", kIdentificacao, &NFSe.Tomador.IdentificacaoTomador);
}
TFiscXmlNodePtr TNFSeW_EL::GerarEnderecoTomador() { return Grupo("Endereco", kEndereco, &NFSe.Tomador.Endereco); }
TFiscXmlNodePtr TNFSeW_EL::GerarContatoTomador() { return Grupo("Contato", kContato, &NFSe.Tomador.Contato); }

// Written only with the intermediary's name or document.
TFiscXmlNodePtr TNFSeW_EL::GerarIntermediarioServico() {
  if (NFSe.Intermediario.RazaoSocial.empty() && NFSe.Intermediario.Identificacao.CpfCnpj.empty()) return nullptr;
  const TLinhaCtx c = Contexto();
  return Grupo("IntermediarioServico", kIntermediario, &c);
}

// The "Servicos" element is written even when the note has no items. The items are moved into it,
// and their list is not used afterwards.
TFiscXmlNodePtr TNFSeW_EL::GerarServicos() {
  auto e = CreateElement("Servicos");
  for (auto& s : GerarServico()) e->AppendChild(std::move(s));
  return e;
}

std::vector<TFiscXmlNodePtr> TNFSeW_EL::GerarServico() {
  std::vector<TFiscXmlNodePtr> itens;
  // The rate's own format goes to the writer next to the rows; it is the same for all items, so it
  // is made once before the loop.
  const grupo::TTaxa taxa{FormatoAliq, 5};
  for (const auto& i : NFSe.Servico.ItemServico) {
    const TItemEL item{*this, *i};
    auto e = CreateElement("Servico");
    EscreverArvore(*this, e.get(), kServico, &item, &taxa);
    itens.push_back(std::move(e));
  }
  // More than 50 items raise an alert but none is cut: a note with 51 still writes all 51.
  if (const int n = NFSe.Servico.ItemServico.Count(); n > 50) AlertarOcorrencias(n, 50, "#", "Servico");
  return itens;
}

TFiscXmlNodePtr TNFSeW_EL::GerarValores() {
  const TLinhaCtx c = Contexto();
  return Grupo("Valores", kValores, &c);
}

// Written only for a substituted RPS's number.
TFiscXmlNodePtr TNFSeW_EL::GerarRpsSubstituido() {
  if (NFSe.RpsSubstituido.Numero.empty()) return nullptr;
  const TLinhaCtx c = Contexto();
  return Grupo("RpsSubstituido", kSubstituido, &c);
}

// ---- reader ---------------------------------------------------------------------

bool TNFSeR_EL::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // A note holds an "Nfse" element (the stored "notasFiscais", a note, the
  // vendor's answer around one).
  NFSe.tpXML = tpXML = Arquivo.find("<Nfse") != std::string::npos ? txmlNFSe : txmlRPS;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

// An RPS has its fields and groups directly under the root, so each routine gets the root itself.
bool TNFSeR_EL::LerXmlRps(const TFiscXmlNode* raiz) {
  TLeituraEL c{NFSe, FpAOwner, FpQuebradeLinha};
  LerLeituras(raiz, kRpsLido, c);
  LerIdentificacaoRps(raiz);
  LerDadosPrestador(raiz);
  LerDadosTomador(raiz);
  LerServicos(raiz);
  LerValores(raiz);
  return true;
}

bool TNFSeR_EL::LerXmlNfse(const TFiscXmlNode* raiz) {
  TLeituraEL c{NFSe, FpAOwner, FpQuebradeLinha};
  // The note counts as normal to begin with; the status row read further down can change that.
  NFSe.SituacaoNfse = snNormal;
  // The vendor's summary of the note beside it.
  const TFiscXmlNode* resumo = Filho(raiz, "notasFiscais") ? Filho(raiz, "notasFiscais") : Filho(raiz, "nfeRpsNotaFiscal");
  // Read before the note element, so that the numbers in the note's own identification, when it
  // has one, have the last word.
  if (resumo) LerLeituras(resumo, kResumoNota, c);
  // The note element: the stored note's "Nfse", else the root.
  const TFiscXmlNode* nota = Filho(raiz, "Nfse") ? Filho(raiz, "Nfse") : raiz;
  LerLeituras(nota, kNfseLido, c);
  LerIdentificacaoNfse(nota);
  LerDadosPrestador(nota);
  LerDadosTomador(nota);
  LerServicos(nota);
  LerValores(nota);
  LerObservacao(nota);
  return true;
}

// The numbers of the note replace the summary's only when it has them.
void TNFSeR_EL::LerIdentificacaoNfse(const TFiscXmlNode* nota) {
  TLeituraEL c{NFSe, FpAOwner, FpQuebradeLinha};
  if (const TFiscXmlNode* g = Filho(nota, "IdentificacaoNfse")) LerLeituras(g, kIdentificacaoNfseLida, c);
}

// Unlike the NFS-e identification, this one is read without checking first that the group exists,
// as no summary has filled these fields before.
void TNFSeR_EL::LerIdentificacaoRps(const TFiscXmlNode* no) {
  TLeituraEL c{NFSe, FpAOwner, FpQuebradeLinha};
  LerLeituras(Filho(no, "IdentificacaoRps"), kIdentificacaoRpsLida, c);
}

// The routines below get the issuer's group and not the note: "Endereco" and "Contato" also occur
// under the taker, and searching from the issuer's group keeps the two apart.
void TNFSeR_EL::LerDadosPrestador(const TFiscXmlNode* no) {
  TLeituraEL c{NFSe, FpAOwner, FpQuebradeLinha};
  const TFiscXmlNode* g = Filho(no, "DadosPrestador");
  LerLeituras(g, kPrestadorLido, c);
  LerIdentificacaoPrestador(g);
  LerEnderecoPrestador(g);
  LerContatoPrestador(g);
}
void TNFSeR_EL::LerIdentificacaoPrestador(const TFiscXmlNode* no) {
  LerLeituras(Filho(no, "IdentificacaoPrestador"), kIdentificacaoLida, NFSe.Prestador.IdentificacaoPrestador);
}
void TNFSeR_EL::LerEnderecoPrestador(const TFiscXmlNode* no) {
  LerLeituras(Filho(no, "Endereco"), kEnderecoLido, NFSe.Prestador.Endereco);
}
void TNFSeR_EL::LerContatoPrestador(const TFiscXmlNode* no) {
  LerLeituras(Filho(no, "Contato"), kContatoLido, NFSe.Prestador.Contato);
}

// These rows need no converter, so they write straight into the taker's data instead of going
// through the reading context.
void TNFSeR_EL::LerDadosTomador(const TFiscXmlNode* no) {
  const TFiscXmlNode* g = Filho(no, "DadosTomador");
  LerLeituras(g, kTomadorLido, NFSe.Tomador);
  LerIdentificacaoTomador(g);
  LerEnderecoTomador(g);
  LerContatoTomador(g);
}
void TNFSeR_EL::LerIdentificacaoTomador(const TFiscXmlNode* no) {
  LerLeituras(Filho(no, "IdentificacaoTomador"), kIdentificacaoLida, NFSe.Tomador.IdentificacaoTomador);
}
void TNFSeR_EL::LerEnderecoTomador(const TFiscXmlNode* no) {
  LerLeituras(Filho(no, "Endereco"), kEnderecoLido, NFSe.Tomador.Endereco);
}
void TNFSeR_EL::LerContatoTomador(const TFiscXmlNode* no) {
  LerLeituras(Filho(no, "Contato"), kContatoLido, NFSe.Tomador.Contato);
}

void TNFSeR_EL::LerServicos(const TFiscXmlNode* nota) {
  // The "Servico" items of "Servicos"; without any, each "Servicos" is one.
  auto itens = FilhosNomeados(Filho(nota, "Servicos"), "Servico");
  // Covers documents that repeat "Servicos" itself, with the fields directly inside it, instead of
  // putting "Servico" items in one group.
  if (itens.empty()) itens = FilhosNomeados(nota, "Servicos");
  auto& serv = NFSe.Servico;
  for (const TFiscXmlNode* s : itens) {
    // The service's own code and description are overwritten on each pass, so with several items
    // they end up being those of the last one. The items keep their own codes.
    serv.ItemListaServico = NormatizarItemListaServico(texto::SomenteNumeros(Texto(s, "CodigoServico116")));
    serv.xItemListaServico = ObterDescricaoServico(serv.ItemListaServico);
    auto& i = serv.ItemServico.New();
    LerLeituras(s, kItemLido, i);
    // The CNAE code goes to the item and to the service alike; for the service the last item
    // decides again.
    i.CodigoCnae = serv.CodigoCnae = Texto(s, "CodigoCnae");
    i.Descricao = ComCRLF(Texto(s, "Descricao"), FpQuebradeLinha);
    // The total is not read but worked out and rounded to cents: 3 times 3.333 is 9.999 and
    // becomes 10.00. Quantity and unit price must already be in the item, so this stays after its
    // rows.
    i.ValorTotal = std::round(i.Quantidade * i.ValorUnitario * 100) / 100;
  }
}

void TNFSeR_EL::LerValores(const TFiscXmlNode* no) {
  auto& v = NFSe.Servico.Valores;
  LerLeituras(Filho(no, "Valores"), kValoresLidos, v);
  // The base is derived from the two values just read: 1000 in services less 200 in deductions
  // gives 800. A base is not taken from the document.
  v.BaseCalculo = v.ValorServicos - v.ValorDeducoes;
  SomarRetencoesETotal(v);
}

// The note's text is the "Observacao" inside its "Observacao".
void TNFSeR_EL::LerObservacao(const TFiscXmlNode* nota) {
  NFSe.OutrasInformacoes = ComCRLF(Texto(Filho(nota, "Observacao"), "Observacao"), FpQuebradeLinha);
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceEL::TratarXmlRetornado(const std::string& aXML) {
  // The entities are exchanged before the declaration is looked for, because one that arrives
  // escaped inside the answer shows up as a declaration only after that.
  std::string s = TrocarEntidadesHtml(TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML), true);
  // Without a declaration the first search gives npos; the second then starts past the end and
  // gives npos too, so nothing is erased. The added 2 takes the closing "?>" along. Only the first
  // declaration is removed.
  if (const size_t a = s.find("<?xml"), b = s.find("?>", a); b != std::string::npos) s.erase(a, b + 2 - a);
  return texto::TrimFisc(s);
}

// ---- provider ------------------------------------------------------------------

namespace {

// A regime that is not in these rows has no code; the "RegimeEspecialTributacao" row of kPrestador
// handles that case.
constexpr TCodeRow<TnfseRegimeEspecialTributacao> kRegimeCodigos[] = {
    {retNenhum, "0"},      {retMicroempresaMunicipal, "1"},     {retEstimativa, "2"},
    {retSociedadeProfissionais, "3"}, {retCooperativa, "4"}, {retMicroempresarioIndividual, "5"},
    {retMicroempresarioEmpresaPP, "6"}};
constexpr TCodeRow<TnfseSituacaoTributaria> kRetencaoCodigos[] = {{stNormal, "1", "Não Retido"},
                                                                 {stRetencao, "2", "Retido"}};
// The third column is the text shown to the user: code "4" in a situation answer becomes "Lote
// Processado com Sucesso" in DescSituacao.
constexpr TCodeRow<TSituacaoLoteRps> kLoteCodigos[] = {{sLoteNaoProcessado, "1", "Lote Não Processado"},
                                                       {sLoteProcessadoErro, "2", "Lote Processado com Erro"},
                                                       {sLoteProcessadoAviso, "3", "Lote Processado com Aviso"},
                                                       {sLoteProcessadoSucesso, "4", "Lote Processado com Sucesso"}};
constexpr auto kRegimes = MakeCodeTable(ExactCodes({}), kRegimeCodigos);
constexpr auto kRetencoes = MakeCodeTable(ExactCodes({}), kRetencaoCodigos);
constexpr auto kLotes = MakeCodeTable(ExactCodes({}), kLoteCodigos);
// The session opening's checks, in order.
const char* const kFaltas[][2] = {{"X111", "Número do Lote não informado."},
                                  {"X130", "Emitente.CNPJ não informado."},
                                  {"X120", "Emitente.WSSenha não informada."}};

// The messages: the root el:elemento and its children (the values come in
// their order); a request without the value of its child other than the
// issuer's id ("identificacaoPrestador") is the error of its row.
struct TPedidoEL {
  const char* elemento;
  // A message with one child leaves the second name null. Mensagem goes by the number of values,
  // so it must not get more values than there are names here.
  std::array<const char*, 2> filhos;
  // Error code and text are used by Pedir. The three messages of the batch and its session do not
  // pass through it and leave both empty.
  const char* codigo;
  const char* falta;
};
const TPedidoEL kAbertura = {"autenticarContribuinte", {"identificacaoPrestador", "senha"}, "", ""};
const TPedidoEL kEnvio = {"EnviarLoteRpsEnvio", {"identificacaoPrestador", "hashIdentificador"}, "", ""};
const TPedidoEL kFechamento = {"finalizarSessao", {"hashIdentificador"}, "", ""};
const TPedidoEL kSituacao = {"ConsultarSituacaoLoteRpsEnvio", {"identificacaoPrestador", "numeroProtocolo"}, "X101",
                             "Número do Protocolo não informado."};
const TPedidoEL kLote = {"ConsultarLoteRpsEnvio", {"identificacaoPrestador", "numeroProtocolo"}, "X101",
                         "Número do Protocolo não informado."};
// The RPS number comes first here and the issuer second, the reverse of the other queries. The
// values passed to Pedir must follow this order, and its check relies on the first name.
const TPedidoEL kPorRps = {"ConsultarNfseRpsEnvio", {"identificacaoRps", "identificacaoPrestador"}, "X102",
                           "Número do RPS/DPS não informado."};
const TPedidoEL kPorNumero = {"ConsultarNfseEnvio", {"identificacaoPrestador", "numeroNfse"}, "X108",
                              "Número da NFSe não informado."};
const TPedidoEL kCancela = {"CancelarNfseEnvio", {"identificacaoPrestador", "numeroNfse"}, "X108",
                            "Número da NFSe não informado."};

using R = TNFSeWebserviceResponse;
// The answers' date-times, as the field reader converts them (a text it
// does not read fails the reading).
#define DATA_HORA(T, membro) QUINVO_LEITURA(T, x.membro = DataDoCampo(g, t, tcDatHor))
// The batch's reception and its situation.
const TLeituraDe<R> kRecebido[] = {
    {"dataRecebimento", DATA_HORA(R, Data)},
    {"numeroLote", &R::NumeroLote},
    {"numeroProtocolo", &R::Protocolo},
};
// The situation is stored as the raw code; its description is worked out after the reading.
const TLeituraDe<R> kSituacaoLida[] = {{"numeroLote", &R::NumeroLote}, {"situacaoLoteRps", &R::Situacao}};
// A note in the answers of the queries by RPS and by number and of the
// cancellation (the RPS number apart).
const TLeituraDe<R> kNotaLida[] = {
    {"dataProcessamento", DATA_HORA(R, Data)}, {"idNota", &R::idNota}, {"numero", &R::NumeroNota}, {"situacao", &R::Situacao}};
// A note of the batch query, into the response and into its summary.
const TLeituraDe<R> kLoteLido[] = {{"dataProcessamento", DATA_HORA(R, Data)}, {"idNota", &R::idNota},   {"idRps", &R::idRps},
                              {"numero", &R::NumeroNota},       {"situacao", &R::Situacao}, {"rpsNumero", &R::NumeroRps}};
using S = TNFSeResumoCollectionItem;
// The same fields as kLoteLido for another type: a listed note goes into the response and also
// into an entry of its summary list.
const TLeituraDe<S> kResumoLido[] = {{"dataProcessamento", DATA_HORA(S, Data)}, {"idNota", &S::idNota},   {"idRps", &S::idRps},
                                {"numero", &S::NumeroNota},       {"situacao", &S::Situacao}, {"rpsNumero", &S::NumeroRps}};
#undef DATA_HORA

// Pairs values and child names by position, so a value in the wrong place goes out under the wrong
// name without any error. The text in mais is added as it stands after the children; it must
// already be well-formed XML.
std::string Mensagem(const TPedidoEL& p, std::initializer_list<std::string> valores, const std::string& mais = {}) {
  std::string s = "<el:" + std::string(p.elemento) + " xmlns:el=\"" + kNsServico + "\">";
  for (size_t i = 0; i < valores.size(); ++i) s += ElementoMsg(p.filhos[i], std::data(valores)[i]);
  return s + mais + "</el:" + p.elemento + ">";
}
// The message of a single-call service, or its error without the value.
void Pedir(TNFSeWebserviceResponse& r, const TPedidoEL& p, std::initializer_list<std::string> valores) {
  // The comparison gives the index of the value to check: 1 when the issuer's id is the first
  // child, otherwise 0. For a query by protocol that is the protocol, for the query by RPS the RPS
  // number. If it is empty, the error is added and no message is set.
  if (std::data(valores)[std::string_view(p.filhos[0]) == "identificacaoPrestador"].empty())
    return (void)r.AdicionarErro(p.codigo, p.falta);
  r.ArquivoEnvio = Mensagem(p, valores);
}

// The element of an answer chosen when its text holds the tag: the return
// element's child of that name (none when the tag is deeper down).
const TFiscXmlNode* FilhoSeContem(const TFiscXmlNode* retorno, const char* nome) {
  // The tag is searched for without attributes or prefix. When it does not occur, the return
  // element itself is taken as the one holding the fields; a null element comes back null.
  if (!retorno || retorno->OuterXml().find(std::string("<") + nome + ">") == std::string::npos) return retorno;
  return Filho(retorno, nome);
}

}  // namespace

TSituacaoLoteRps TFiscNFSeProviderEL::StrToSituacaoLoteRps(bool& ok, std::string_view s) { return kLotes.StrTo(ok, s); }
std::string TFiscNFSeProviderEL::SituacaoLoteRpsToDescr(TSituacaoLoteRps v) { return kLotes.ToText(v); }
std::string TFiscNFSeProviderEL::SituacaoLoteRpsToStr(TSituacaoLoteRps v) { return kLotes.ToStr(v); }
std::string TFiscNFSeProviderEL::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
  return kRegimes.ToStr(v);
}
TnfseRegimeEspecialTributacao TFiscNFSeProviderEL::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  return kRegimes.StrTo(ok, s);
}
std::string TFiscNFSeProviderEL::SituacaoTributariaToStr(TnfseSituacaoTributaria v) { return kRetencoes.ToStr(v); }
TnfseSituacaoTributaria TFiscNFSeProviderEL::StrToSituacaoTributaria(bool& ok, std::string_view s) {
  return kRetencoes.StrTo(ok, s);
}
std::string TFiscNFSeProviderEL::SituacaoTributariaDescricao(TnfseSituacaoTributaria v) { return kRetencoes.ToText(v); }

void TFiscNFSeProviderEL::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = g.Autenticacao.RequerCertificado = false;
  // The answer to a batch brings a protocol, not the notes; these are fetched later with the batch
  // query.
  g.ModoEnvio = meLoteAssincrono;
  // At most five RPS go in one batch.
  g.NumMaxRpsEnviar = 5;
  g.DetalharServico = g.Autenticacao.RequerLogin = g.Particularidades.PermiteTagOutrasInformacoes =
      g.Particularidades.PermiteMaisDeUmServico = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse =
      s.CancelarNfse = true;
  SetXmlNameSpace(kNsSchema);
  SetNomeXSD("el-nfse.xsd");
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderEL::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceEL>(m, "text/xml");
}

std::string TFiscNFSeProviderEL::Emissor() const {
  // Letters are kept and put in upper case, punctuation goes: "12.ABC.345/01DE-35" becomes
  // "12ABC34501DE35". The messages and the batch all take the issuer's id from here, so they
  // agree.
  return texto::LetrasENumerosMaiusculas(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ);
}

// The common course of opening and closing: prepare, send, read. Errors of all three steps go to
// the emission's response, which is the one the user sees; s only keeps the texts and the result
// of this call. It returns false as soon as a step fails.
bool TFiscNFSeProviderEL::Sessao(TNFSeWebserviceResponse& s, TMetodo m, TStatusFiscNFSe status,
                                 const std::function<void()>& preparar, const std::function<void()>& tratar) {
  auto& emite = FAOwner.WebService().Emite;
  // Lives until the method returns, so the status goes back to idle on each way out, including the
  // early ones.
  const TOciosoAoFim fim{FAOwner};
  FAOwner.SetStatus(status);
  // The emission's response may already hold errors, above all when the session is closed after a
  // failed batch. Only a rise in their number means that this preparation failed.
  const int erros = emite.Erros().Count();
  preparar();
  if (emite.Erros().Count() > erros) return false;
  std::unique_ptr<TFiscNFSeXWebservice> ws;
  try {
    FAOwner.SetStatus(stNFSeEnvioWebService);
    ws = CriarWebservice(m);
    ws->Prefixo = s.NumeroLote;
    // The cast is not checked: it holds because CriarWebservice makes this type. A factory that
    // returns another type would break it.
    auto& el = static_cast<TFiscNFSeXWebserviceEL&>(*ws);
    s.ArquivoRetorno = m == tmAbrirSessao ? el.AbrirSessao({}, s.ArquivoEnvio) : el.FecharSessao({}, s.ArquivoEnvio);
    // Says that the call went through. LerSessao sets it back to false and grants it again only
    // after reading the answer.
    s.Sucesso = true;
    s.EnvelopeEnvio = ws->Envio();
    s.EnvelopeRetorno = ws->Retorno();
  } catch (const std::exception& x) {
    // The texts exchanged are kept on failure too, for whoever has to find the cause. The client
    // is still null when its creation was what failed.
    if (ws) s.EnvelopeEnvio = ws->Envio(), s.EnvelopeRetorno = ws->Retorno();
    emite.AdicionarErro("X999", std::string("Erro de Conexão: ") + x.what());
    return false;
  }
  // The client is released before the answer is read; everything needed from it was copied above.
  ws.reset();
  FAOwner.SetStatus(stNFSeAguardaProcesso);
  tratar();
  return s.Sucesso;
}

// The response is local to the call. What outlasts it is FPHash, and Emite goes by that and not by
// the result returned here.
bool TFiscNFSeProviderEL::AbrirSessao(const std::string& lote) {
  TNFSeAbreSessaoResponse s;
  s.NumeroLote = lote;
  // A hash of an earlier session never carries this batch.
  FPHash.clear();
  return Sessao(s, tmAbrirSessao, stNFSeAbrirSessao, [&] { PrepararAbrirSessao(s); },
                [&] { TratarRetornoAbrirSessao(s); });
}

bool TFiscNFSeProviderEL::FecharSessao(const std::string& lote) {
  TNFSeFechaSessaoResponse s;
  s.NumeroLote = lote;
  // The hash is copied into the closing's response, from which its message is built.
  s.HashIdent = FPHash;
  return Sessao(s, tmFecharSessao, stNFSeFecharSessao, [&] { PrepararFecharSessao(s); },
                [&] { TratarRetornoFecharSessao(s); });
}

void TFiscNFSeProviderEL::PrepararAbrirSessao(TNFSeAbreSessaoResponse& r) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // These follow the order of kFaltas, since the index picks the error. Only the first gap is
  // reported: with neither CNPJ nor password the error is X130 alone. The error goes to the
  // emission's response, where Sessao counts it.
  const bool falta[] = {r.NumeroLote.empty(), e.CNPJ.empty(), e.WSSenha.empty()};
  for (int i = 0; i < 3; ++i)
    if (falta[i]) return (void)FAOwner.WebService().Emite.AdicionarErro(kFaltas[i][0], kFaltas[i][1]);
  r.ArquivoEnvio = Mensagem(kAbertura, {Emissor(), e.WSSenha});
}

void TFiscNFSeProviderEL::PrepararFecharSessao(TNFSeFechaSessaoResponse& r) {
  r.ArquivoEnvio = Mensagem(kFechamento, {r.HashIdent});
}

// Reads an answer into two places: the vendor's messages go into r, and the errors of reading or
// of ler into a temporary response whose errors are then copied to the emission. The outcome stays
// false unless ler sets it, so an answer that cannot be read is a failure.
void TFiscNFSeProviderEL::LerSessao(TNFSeWebserviceResponse& r, const TLerSessao& ler) {
  // The session's own response holds the vendor's messages; what the user
  // is to see goes to the emission response.
  r.Sucesso = false;
  TNFSeWebserviceResponse leitura;
  leitura.ArquivoRetorno = r.ArquivoRetorno;
  LerRespostaXml(leitura, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, "return", "mensagens");
    ler(raiz, leitura);
  });
  for (const auto& x : leitura.Erros()) FAOwner.WebService().Emite.AdicionarErro(x->Codigo, x->Descricao);
}

void TFiscNFSeProviderEL::TratarRetornoAbrirSessao(TNFSeAbreSessaoResponse& r) {
  LerSessao(r, [&](const TFiscXmlNode* raiz, TNFSeWebserviceResponse& emite) {
    // A session without its hash is none.
    FPHash = Texto(raiz, "return");
    if (FPHash.empty()) emite.AdicionarErro("X215", "Identificacao do Prestador ou Senha inválida.");
    else r.Sucesso = r.Erros().Count() == 0;
  });
}

void TFiscNFSeProviderEL::TratarRetornoFecharSessao(TNFSeFechaSessaoResponse& r) {
  // Closing yields no value to keep: it succeeded when the answer could be read and held no
  // messages.
  LerSessao(r, [&](const TFiscXmlNode*, TNFSeWebserviceResponse&) { r.Sucesso = r.Erros().Count() == 0; });
}

void TFiscNFSeProviderEL::Emite() {
  auto& r = FAOwner.WebService().Emite;
  // Must come first, because the batch message built during the base's Emite contains FPHash.
  AbrirSessao(r.NumeroLote);
  // No hash means no session, so nothing is sent and there is nothing to close. The reason is
  // already among the emission's errors.
  if (FPHash.empty()) return;
  TOwnLayoutProvider::Emite();
  // The session is closed whatever became of the batch.
  FecharSessao(r.NumeroLote);
}

std::string TFiscNFSeProviderEL::EnvolverRps(const std::string& rps) {
  // Takes the content out of the RPS element and puts it between plain tags, so attributes of the
  // original start tag do not go into the batch.
  return "<Rps>" + RecortarElemento(rps, "Rps", false) + "</Rps>";
}

void TFiscNFSeProviderEL::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // The batch's Id is its number with zeros in front up to 13 characters: "42" gives eleven zeros
  // and "42", and a longer number stays as it is. The size is compared before subtracting because
  // the difference is unsigned and would wrap to a huge count.
  const std::string emissor = Emissor(), &numero = r.NumeroLote;
  const std::string lote =
      std::string(kLoteRps) + ElementoMsg("Id", std::string(numero.size() < 13 ? 13 - numero.size() : 0, '0') + numero) +
      ElementoMsg("NumeroLote", numero) + ElementoMsg("QuantidadeRps", std::to_string(FAOwner.NotasFiscais().Count())) +
      "<IdentificacaoPrestador>" + ElementoMsg("CpfCnpj", emissor) + ElementoMsg("IndicacaoCpfCnpj", emissor.size() == 14 ? "2" : "1") +
      ElementoMsg("InscricaoMunicipal", texto::SomenteNumeros(FAOwner.ConfiguracoesNFSe().Geral().Emitente.InscMun)) +
      "</IdentificacaoPrestador><ListaRps>" + p.Xml + "</ListaRps></LoteRps>";
  // A "]]>" inside the batch would end its CDATA section: split there.
  r.ArquivoEnvio = Mensagem(kEnvio, {emissor, FPHash}, "<arquivo><![CDATA[" +
                                                           texto::Substituir(lote, "]]>", "]]]]><![CDATA[>") + "]]></arquivo>");
}

void TFiscNFSeProviderEL::LerMensagensRetorno(const TFiscXmlNode* raiz, R& r, const std::string& lista, const std::string& nome) {
  // When the list element is missing, the messages are looked for directly under the root.
  const TFiscXmlNode* l = Filho(raiz, lista);
  for (const TFiscXmlNode* m : FilhosNomeados(l ? l : raiz, nome)) {
    // A message may hold its text in a nested "mensagens" or be the text itself; the nested one
    // wins when it is not empty.
    const std::string t = Texto(m, "mensagens").empty() ? texto::TrimFisc(m->Content()) : Texto(m, "mensagens");
    // "code - text - correction", or the text alone.
    const auto p = text::Split(texto::Substituir(t, " - ", "|"), '|');
    // "E10 - Lote recusado - Reenvie" gives the code E10, the text and the correction. Without the
    // separator the whole text is the description and the code stays empty. The correction is
    // filled only when there are exactly three parts.
    if (t.find(" - ") == std::string::npos) r.AdicionarErro({}, t);
    else r.AdicionarErro(p[0], p.size() > 1 ? p[1] : std::string(), p.size() == 3 ? p[2] : std::string());
  }
}

// The messages are read before ler runs, so both end up in the same response. Unless exigido is
// set, the return element may be missing, and ler then gets a null pointer.
void TFiscNFSeProviderEL::LerRetorno(TNFSeWebserviceResponse& r, const TLerRetorno& ler, bool exigido) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    // Without the return element a batch was never accepted.
    if (exigido && !Filho(raiz, "return"))
      return (void)r.AdicionarErro("X999", "Erro de Conexão: resposta sem o elemento return.");
    LerMensagensRetorno(raiz, r, "return", "mensagens");
    ler(Filho(raiz, "return"));
  });
}

void TFiscNFSeProviderEL::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  // Only here is the return element required: it is what carries the protocol that the later
  // queries need.
  LerRetorno(r, [&](const TFiscXmlNode* ret) { LerLeituras(ret, kRecebido, r); }, true);
}

// An empty protocol ends in X101, and no message is built.
void TFiscNFSeProviderEL::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) { Pedir(r, kSituacao, {Emissor(), r.Protocolo}); }
void TFiscNFSeProviderEL::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  LerRetorno(r, [&](const TFiscXmlNode* ret) {
    LerLeituras(ret, kSituacaoLida, r);
    bool ok = false;
    // Worked out from the code just read, so it stays after the rows.
    r.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, r.Situacao));
  });
}

bool TFiscNFSeProviderEL::AtualizarNota(const std::string& rps, const std::string& xmlNota, TNotaFiscal* nota) {
  auto& notas = FAOwner.NotasFiscais();
  // Looks for the note by its RPS number unless the caller already has it; the loop stops at the
  // first match. The numbers are compared as texts, so "007" and "7" are different.
  for (int i = 0; !nota && i < notas.Count(); ++i)
    if (notas.Items(i).NFSe().IdentificacaoRps.Numero == rps) nota = &notas.Items(i);
  if (!nota) return false;
  // The RPS text is the source for the new document, with the note's own XML in its place when
  // that is empty. Loading it runs the reader, so the note in memory matches the document saved
  // afterwards.
  CarregarXmlNfse(nota, GerarXmlNota(nota->XmlRps.empty() ? nota->XmlNfseBruto() : nota->XmlRps, xmlNota));
  SalvarXmlNfse(*nota);
  return true;
}

// Shared by both note queries and the cancellation. porRps says that the note may sit in a child
// of the return element, atualizar that the stored note is to be rebuilt. The result is the RPS
// number of the answer, or empty when the answer could not be read.
std::string TFiscNFSeProviderEL::LerNota(TNFSeWebserviceResponse& r, bool porRps, bool atualizar) {
  std::string rps;
  LerRetorno(r, [&](const TFiscXmlNode* ret) {
    const TFiscXmlNode* nota = porRps ? FilhoSeContem(ret, "nfeRpsNotaFiscal") : ret;
    LerLeituras(nota, kNotaLida, r);
    rps = Texto(nota, "rpsNumero");
    // An answer without its note element updates no note.
    if (atualizar && nota) AtualizarNota(rps, nota->OuterXml());
  });
  return rps;
}

void TFiscNFSeProviderEL::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) { Pedir(r, kLote, {Emissor(), r.Protocolo}); }
void TFiscNFSeProviderEL::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRetorno(r, [&](const TFiscXmlNode* ret) {
    const TFiscXmlNode* lote = FilhoSeContem(ret, "notasFiscais");
    if (!lote) return;
    LerLeituras(lote, kLoteLido, r);
    // Without loaded notes there is nothing to update, and the response keeps just the fields read
    // from the batch element.
    if (FAOwner.NotasFiscais().Count() == 0) return;
    // Each note listed, else the lot element as its one note (found by its
    // numbers).
    if (const auto notas = FilhosNomeados(lote, "nfeRpsNotaFiscal"); !notas.empty()) {
      for (const TFiscXmlNode* n : notas) {
        // The response's fields are overwritten by each note, and after the loop they are those of
        // the last one; the full list is in the summaries. The next steps rely on this line, as
        // AtualizarNota gets the RPS number just read.
        LerLeituras(n, kLoteLido, r);
        LerLeituras(n, kResumoLido, r.Resumos().New());
        AtualizarNota(r.NumeroRps, n->OuterXml());
      }
      return;
    }
    // With no list, the batch element has to be the note itself, and without a number it is none.
    if (r.NumeroNota.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    LerLeituras(lote, kResumoLido, r.Resumos().New());
    // The note's own number is tried first, since it is the more exact match; a note not yet
    // numbered is found by its RPS. The one found is passed on, so AtualizarNota does not search
    // again.
    TNotaFiscal* nota = FAOwner.NotasFiscais().FindByNFSe(r.NumeroNota);
    if (!nota) nota = FAOwner.NotasFiscais().FindByRps(r.NumeroRps);
    if (nota) AtualizarNota(r.NumeroRps, lote->OuterXml(), nota);
  });
}

void TFiscNFSeProviderEL::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  Pedir(r, kPorRps, {r.NumeroRps, Emissor()});
}
void TFiscNFSeProviderEL::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  // The number asked for is replaced by the one in the answer.
  r.NumeroRps = LerNota(r, true, true);
}

// The vendor queries notes by their number only.
void TFiscNFSeProviderEL::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // Any other kind of query is refused before a message is built.
  if (r.InfConsultaNFSe().tpConsulta != tcPorNumero) return RecusarConsultaNFSe(r);
  PrepararConsultaNFSeporNumero(r);
}
void TFiscNFSeProviderEL::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  // The method is set only when there is a number to ask for; without one Pedir adds X108.
  if (!i.NumeroIniNFSe.empty()) r.Metodo = tmConsultarNFSe;
  Pedir(r, kPorNumero, {Emissor(), i.NumeroIniNFSe});
}
void TFiscNFSeProviderEL::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) { TratarRetornoConsultaNFSeporNumero(r); }
void TFiscNFSeProviderEL::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  // In this answer the return element is itself the note, so no child is looked for.
  r.NumeroRps = LerNota(r, false, true);
}

void TFiscNFSeProviderEL::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  Pedir(r, kCancela, {Emissor(), r.InfCancelamento().NumeroNFSe});
}
// The answer is read like that of the query by RPS, but the stored note is not rebuilt, and the
// RPS number returned is not used.
void TFiscNFSeProviderEL::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { LerNota(r, true, false); }

// Makes the stored note from two sources: the identifier and the numbers come from the answer,
// everything else from the RPS. The result has the shape LerXmlNfse expects, an "Nfse" inside
// "notasFiscais" with its "IdentificacaoNfse".
std::string TFiscNFSeProviderEL::GerarXmlNota(const std::string& rpsXml, const std::string& notaXml) {
  const std::string rps = RecortarElemento(rpsXml, "Rps", false);
  std::string a, b;
  // With true a piece keeps its own tags and can be joined as it is; with false only its content
  // is taken, to be put under another name. The pieces in a stand before the identification, those
  // in b after it.
  for (const char* t : {"LocalPrestacao", "IssRetido", "DataEmissao"}) a += RecortarElemento(rps, t, true);
  for (const char* t : {"DadosPrestador", "DadosTomador", "Servicos", "Valores", "Status"}) b += RecortarElemento(rps, t, true);
  // The answer's "idNota" becomes "Id", which the reader stores as verification code and link. The
  // series is the fixed text "NFS-e", while the type is carried over from the RPS.
  return std::string("<notasFiscais xmlns=\"") + kNsSchema + "\"><Nfse><Id>" + RecortarElemento(notaXml, "idNota", false) +
         "</Id>" + a + "<IdentificacaoNfse><Numero>" + RecortarElemento(notaXml, "numero", false) +
         "</Numero><NumeroRps>" + RecortarElemento(notaXml, "rpsnumero", false) + "</NumeroRps><Serie>NFS-e</Serie>" +
         RecortarElemento(rps, "Tipo", true) + "</IdentificacaoNfse>" + b + "</Nfse></notasFiscais>";
}

}  // namespace quinvo::nfse
