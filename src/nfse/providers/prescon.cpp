/*
 * Turns a note into the vendor's JSON, reads the vendor's XML note back, and runs the calls around
 * both. Each Preparar method checks its inputs and fills ArquivoEnvio with one rpc operation, save
 * the Rps query, which goes as a GET without a body. The web service cleans the answer, and the
 * matching TratarRetorno method reads it, four of them through LerResposta. A token answer ends in
 * r.Token, while the later operations take theirs from Emitente.WSChaveAutoriz. Notes need their
 * number before they are sent, and the query by range is what obtains the next one.
 */
#include "nfse/providers/prescon.h"

#include <algorithm>

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

using namespace json_layout;

namespace {

// What the rows of kNota read from. It holds the note by reference, so it must not outlive the
// note being written.
struct TCtxP {
  const TNFSe& n;
  TFormatoItemListaServico formatoItem;
};
// The trim removes the blank left over when the street's type or its name is empty.
std::string Logradouro(const TEndereco& e) { return texto::TrimFisc(e.TipoLogradouro + " " + e.Endereco); }
// Any type other than tpPF and tpPJforaPais is written as J, so a new type would fall there too.
const char* TipoDoc(TTipoPessoa t) { return t == tpPF ? "F" : t == tpPJforaPais ? "E" : "J"; }
// Gives 1 for a retained ISS unless the taker is the one responsible and its municipality code
// differs from the provider's; that case, and a note without retention, give 0.
std::string DevidoNoLocal(const TNFSe& n) {
  if (n.Servico.Valores.IssRetido == stNormal) return "0";
  return n.Servico.ResponsavelRetencao != rtTomador ||
                 n.Tomador.Endereco.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio
             ? "1"
             : "0";
}
// Takes the first materials deduction and stops: with entries of 50 and 30 the result is 50. The
// list is not looked at unless DeducaoMateriais is snSim, and a list without such an entry gives
// 0.
double DeducaoMaterial(const TNFSe& n) {
  if (n.DeducaoMateriais != snSim) return 0;
  for (int i = 0; i < n.Servico.Deducao.Count(); ++i)
    if (n.Servico.Deducao[i].TipoDeducao == tdMateriais) return n.Servico.Deducao[i].ValorDeduzir;
  return 0;
}
// The Simples test comes first, so a note flagged as both is written as N; one flagged as neither
// gives an empty text.
std::string Enquadramento(const TNFSe& n) {
  return n.OptanteSimplesNacional == snSim ? "N" : n.OptanteMEISimei == snSim ? "E" : "";
}

// Shorthands for the table below; they count on the context being called c inside the expression,
// and are undefined right after the table so that the short names do not leak.
#define M(expr) QUINVO_MEMBRO(TCtxP, expr)
#define TOM c.n.Tomador
#define OBRA c.n.ConstrucaoCivil.Endereco
#define VAL c.n.Servico.Valores
// The note's JSON members, a row each: name, kind, flag and the expression that supplies the
// value. Amounts go as numbers and the rest as text, the ISS flags included. The service's place
// comes from the construction site's address, a zero issue date gives an empty text, and
// valorTotalNota carries the net amount, not ValorServicos.
const TMembro kNota[] = {
    {"im", jmTexto, true, M(Txt(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal))},
    {"NumeroNota", jmTexto, true, M(Txt(c.n.Numero))},
    {"DataEmissao", jmTexto, true,
     M(Txt(texto::EhDataZero(c.n.DataEmissao) ? std::string() : texto::FormatarDataHora(c.n.DataEmissao, "yyyy-mm-dd")))},
    {"NomeTomador", jmTexto, true, M(Txt(TOM.RazaoSocial))},
    {"tipoDocTomador", jmTexto, true, M(Txt(TipoDoc(TOM.IdentificacaoTomador.Tipo)))},
    {"documentoTomador", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.CpfCnpj))},
    {"InscricaoEstadualTomador", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.InscricaoEstadual))},
    {"logradouroTomador", jmTexto, true, M(Txt(Logradouro(TOM.Endereco)))},
    {"numeroTomador", jmTexto, true, M(Txt(TOM.Endereco.Numero))},
    {"complementoTomador", jmTexto, true, M(Txt(TOM.Endereco.Complemento))},
    {"bairroTomador", jmTexto, true, M(Txt(TOM.Endereco.Bairro))},
    {"cidadeTomador", jmTexto, true, M(Txt(TOM.Endereco.xMunicipio))},
    {"ufTomador", jmTexto, true, M(Txt(TOM.Endereco.UF))},
    {"PAISTomador", jmTexto, true, M(Txt(TOM.Endereco.xPais))},
    {"emailTomador", jmTexto, true, M(Txt(TOM.Contato.Email))},
    {"logradouroServico", jmTexto, true, M(Txt(Logradouro(OBRA)))},
    {"CEPTomador", jmTexto, true, M(Txt(TOM.Endereco.CEP))},
    {"numeroServico", jmTexto, true, M(Txt(OBRA.Numero))},
    {"complementoServico", jmTexto, true, M(Txt(OBRA.Complemento))},
    {"bairroServico", jmTexto, true, M(Txt(OBRA.Bairro))},
    {"cidadeServico", jmTexto, true, M(Txt(OBRA.xMunicipio))},
    {"ufServico", jmTexto, true, M(Txt(OBRA.UF))},
    {"issRetido", jmTexto, true, M(Txt(VAL.IssRetido == stNormal ? "0" : "1"))},
    {"devidoNoLocal", jmTexto, true, M(Txt(DevidoNoLocal(c.n)))},
    {"observacao", jmTexto, true, M(Txt(c.n.OutrasInformacoes))},
    {"INSS", jmNumero, true, M(Num(VAL.ValorInss))},
    {"IRPJ", jmNumero, true, M(Num(VAL.ValorIr))},
    {"CSLL", jmNumero, true, M(Num(VAL.ValorCsll))},
    {"COFINS", jmNumero, true, M(Num(VAL.ValorCofins))},
    {"PISPASEP", jmNumero, true, M(Num(VAL.ValorPis))},
    {"CEPServico", jmTexto, true, M(Txt(OBRA.CEP))},
    {"PAISServico", jmTexto, true, M(Txt(OBRA.xPais))},
    {"descricao", jmTexto, true, M(Txt(c.n.Servico.Discriminacao))},
    {"atividade", jmTexto, true,
     M(Txt(TNFSeW_ABRASFv1::FormatarItemServico(c.n.Servico.ItemListaServico, c.formatoItem)))},
    {"valor", jmNumero, true, M(Num(VAL.ValorServicos))},
    {"aliquota", jmNumero, true, M(Num(VAL.Aliquota))},
    {"deducaoMaterial", jmNumero, true, M(Num(DeducaoMaterial(c.n)))},
    {"descontoCondicional", jmNumero, true, M(Num(VAL.DescontoCondicionado))},
    {"descontoIncondicional", jmNumero, true, M(Num(VAL.DescontoIncondicionado))},
    {"valorDeducao", jmNumero, true, M(Num(VAL.ValorDeducoes))},
    {"baseCalculo", jmNumero, true, M(Num(VAL.BaseCalculo))},
    {"valorIss", jmNumero, true, M(Num(VAL.ValorIss))},
    {"valorTotalNota", jmNumero, true, M(Num(VAL.ValorLiquidoNfse))},
    {"tipoEnquadramento", jmTexto, true, M(Txt(Enquadramento(c.n)))},
    {"tipoIss", jmTexto, true, M(Txt(c.n.FrmRec == frmFixoMensal ? "M" : "F"))},
    {"hashMd5", jmTexto, true, M(Txt(""))},
};
#undef VAL
#undef OBRA
#undef TOM
#undef M

// Starts with a blank because Operacao joins it directly to the operation's name.
constexpr const char* kEncoding = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";
// Passed along by Chamar, since the xsi:type attributes that Operacao writes need this prefix
// declared.
constexpr const char* kXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// One rpc operation: its string parameters, each value escaped for XML (a
// value holding "<" or "&" cannot change the message).
std::string Operacao(const char* nome, std::initializer_list<std::pair<const char*, std::string>> parametros) {
  std::string s = std::string("<") + nome + kEncoding + ">";
  // Parameters come out in the order given. Their names are written as they are, so they have to
  // be valid element names; only the values are escaped.
  for (const auto& [p, v] : parametros)
    s += std::string("<") + p + " xsi:type=\"xsd:string\">" + texto::EscaparXml(v) + "</" + p + ">";
  return s + "</" + nome + ">";
}

}  // namespace

void TNFSeW_Prescon::Configuracao() {
  TNFSeWClass::Configuracao();
  // Set after the base's configuration so that this choice is the one that stands; GerarJSONNota
  // hands it on to the atividade row.
  FormatoItemListaServico = filsSemFormatacaoSemZeroEsquerda;
}

// The result is the text in ConteudoTxt, a compact JSON list ended by a line break, while the XML
// document stays empty. Configuration, alerts and document are reset first, so the same writer can
// serve several notes. The return is true even if alerts were raised.
bool TNFSeW_Prescon::GerarXml() {
  Configuracao();
  ListaDeAlertas().Clear();
  Document().Clear();
  ConteudoTxt = Compacto(GerarJSONNota()) + "\r\n";
  return true;
}

// Fills one object from kNota and wraps it in a list, so a single note still goes out as a list of
// one.
Json TNFSeW_Prescon::GerarJSONNota() {
  const TCtxP c{NFSe, FormatoItemListaServico};
  Json o = Json::object();
  Adicionar(o, kNota, &c);
  return Json::array({std::move(o)});
}

// ---- reader ------------------------------------------------------------------

namespace {
// An amount rounded to cents, halves away from zero: 10.126 becomes 1012.6, then 1013, then 10.13.
double Dec(const TFiscXmlNode* n, std::string_view nome) { return std::round(DecimalLido(n, nome) * 100) / 100; }

// The texts of a returned note's provider, of the service's place (which
// the vendor gives among the provider's) and of its taker.
#define T QUINVO_TEXTO
// The tag razaoSocial stands twice on purpose of the layout: the one text fills both the corporate
// and the trade name.
constexpr TCampoLido kPrestador[] = {
    {"razaoSocial", T(Prestador.RazaoSocial)},
    {"razaoSocial", T(Prestador.NomeFantasia)},
    {"documento", T(Prestador.IdentificacaoPrestador.CpfCnpj)},
    {"im", T(Prestador.IdentificacaoPrestador.InscricaoMunicipal)},
    {"endereco", T(Prestador.Endereco.Endereco)},
    {"numero", T(Prestador.Endereco.Numero)},
    {"complemento", T(Prestador.Endereco.Complemento)},
    {"bairro", T(Prestador.Endereco.Bairro)},
    {"municipio", T(Prestador.Endereco.xMunicipio)},
    {"uf", T(Prestador.Endereco.UF)},
    {"cep", T(Prestador.Endereco.CEP)},
    {"tel", T(Prestador.Contato.Telefone)},
};
// Read from the same element as kPrestador. Street and city have tags of their own here
// (logradouro and cidade against endereco and municipio), while numero, complemento, bairro, uf
// and cep are shared, so those texts land in both addresses.
constexpr TCampoLido kEnderecoServico[] = {
    {"logradouro", T(ConstrucaoCivil.Endereco.Endereco)},
    {"numero", T(ConstrucaoCivil.Endereco.Numero)},
    {"complemento", T(ConstrucaoCivil.Endereco.Complemento)},
    {"bairro", T(ConstrucaoCivil.Endereco.Bairro)},
    {"cidade", T(ConstrucaoCivil.Endereco.xMunicipio)},
    {"uf", T(ConstrucaoCivil.Endereco.UF)},
    {"cep", T(ConstrucaoCivil.Endereco.CEP)},
    {"pais", T(ConstrucaoCivil.Endereco.xPais)},
};
// As for the provider, one razaoSocial fills both names. The city is read by name alone; no
// municipality code is set from this table.
constexpr TCampoLido kTomador[] = {
    {"razaoSocial", T(Tomador.RazaoSocial)},
    {"razaoSocial", T(Tomador.NomeFantasia)},
    {"documento", T(Tomador.IdentificacaoTomador.CpfCnpj)},
    {"ie", T(Tomador.IdentificacaoTomador.InscricaoEstadual)},
    {"logradouro", T(Tomador.Endereco.Endereco)},
    {"numero", T(Tomador.Endereco.Numero)},
    {"complemento", T(Tomador.Endereco.Complemento)},
    {"bairro", T(Tomador.Endereco.Bairro)},
    {"cidade", T(Tomador.Endereco.xMunicipio)},
    {"uf", T(Tomador.Endereco.UF)},
    {"cep", T(Tomador.Endereco.CEP)},
    {"email", T(Tomador.Contato.Email)},
};
#undef T
// The amounts of the service's details and of the totals.
constexpr std::pair<const char*, double TValores::*> kValoresServico[] = {
    {"valorServico", &TValores::ValorServicos}, {"inss", &TValores::ValorInss},
    {"ir", &TValores::ValorIr},                 {"csll", &TValores::ValorCsll},
    {"cofins", &TValores::ValorCofins},         {"pispasep", &TValores::ValorPis},
};
// The plain totals only. The net total and the materials deduction carry conditions, so LerTotais
// reads them apart.
constexpr std::pair<const char*, double TValores::*> kTotais[] = {
    {"descontoCondicional", &TValores::DescontoCondicionado},
    {"descontoIncondicional", &TValores::DescontoIncondicionado},
    {"valorDeducao", &TValores::ValorDeducoes},
    {"BaseCalculo", &TValores::BaseCalculo},
    {"valorIss", &TValores::ValorIss},
};
}  // namespace

// LerDiscriminacao runs last because it works on the description that LerDetalhesServico has just
// stored. It is called whatever LerXmlNfse found, and the result returned is LerXmlNfse's.
bool TNFSeR_Prescon::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  tpXML = NFSe.tpXML = txmlNFSe;
  const bool ok = LerXmlNfse(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

// Accepts both spellings of the header element. Without either it returns true and fills nothing,
// so a true result does not prove that a note was read; an absent block further down likewise
// leaves its fields as they were.
bool TNFSeR_Prescon::LerXmlNfse(const TFiscXmlNode* r) {
  const TFiscXmlNode* cab = Filho(r, "NfeCabecario");
  if (!cab) cab = Filho(r, "NfeCabecalho");
  if (!cab) return true;
  TNFSe& n = NFSe;
  n.Numero = Texto(cab, "numeroNota");
  // The document's one date serves as both the issue date and the period.
  n.DataEmissao = n.Competencia = DataDMALida(Texto(cab, "dataEmissao"));
  n.CodigoVerificacao = Texto(cab, "codigoAutenticacao");
  // Only the text 1 marks the note as cancelled; for anything else the situation keeps the value
  // it already had.
  if (Texto(cab, "notacancelada") == "1") n.SituacaoNfse = snCancelado;
  LerDadosPrestador(r);
  LerDadosTomador(r);
  LerEnderecoServico(r);
  LerDetalhesServico(r);
  // Has to follow LerDetalhesServico: both write ValorServicos, and the totals' net value is the
  // one meant to remain.
  LerTotais(r);
  // A link already present is kept; LerCampoLink is asked only when there is none.
  if (n.Link.empty()) LerCampoLink();
  return true;
}

void TNFSeR_Prescon::LerDadosPrestador(const TFiscXmlNode* r) {
  if (const TFiscXmlNode* p = Filho(r, "DadosPrestador")) LerCamposLidos(p, kPrestador, NFSe, {});
}

void TNFSeR_Prescon::LerDadosTomador(const TFiscXmlNode* r) {
  if (const TFiscXmlNode* t = Filho(r, "DadosTomador")) LerCamposLidos(t, kTomador, NFSe, {});
}

void TNFSeR_Prescon::LerEnderecoServico(const TFiscXmlNode* r) {
  if (const TFiscXmlNode* p = Filho(r, "DadosPrestador")) LerCamposLidos(p, kEnderecoServico, NFSe, {});
}

void TNFSeR_Prescon::LerDetalhesServico(const TFiscXmlNode* r) {
  const TFiscXmlNode* d = Filho(r, "DetalhesServico");
  if (!d) return;
  TNFSe& n = NFSe;
  auto& v = n.Servico.Valores;
  n.Servico.ItemListaServico = Texto(d, "codigo");
  // Looked up by the code just read, so the line above must come first.
  n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
  n.Servico.Discriminacao = ComCRLF(Texto(d, "descricao"), FpQuebradeLinha);
  // Each row pairs a tag with a pointer to a member of TValores, so another amount needs only
  // another row in the table.
  for (const auto& [tag, membro] : kValoresServico) v.*membro = Dec(d, tag);
  // The rate's text without "%", "." or "," its decimal mark; 0 when it
  // does not read.
  std::string a = texto::Substituir(texto::TrimFisc(Texto(d, "aliquota")), "%", "");
  // With the percent sign gone, 2,50% becomes 2.50 and reads as 2.5. A text with both marks, such
  // as 1.234,5, becomes 1.234.5, is not read to its end and so gives 0.
  std::replace(a.begin(), a.end(), ',', '.');
  char* fim = nullptr;
  const double x = a.empty() ? 0 : std::strtod(a.c_str(), &fim);
  // The rate counts only if strtod consumed the whole text. For an empty text fim stays null,
  // which is why it is tested before it is followed.
  v.Aliquota = fim && *fim == '\0' ? x : 0.0;
  // Summed from the five amounts the loop above has read, so it must stay below that loop.
  v.RetencoesFederais = v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorCofins + v.ValorPis;
  // Only the text 0 means no retention; any other text is taken as retained.
  v.IssRetido = Texto(d, "issretido") == "0" ? stNormal : stRetencao;
  n.OutrasInformacoes = ComCRLF(Texto(d, "obs"), FpQuebradeLinha);
}

void TNFSeR_Prescon::LerTotais(const TFiscXmlNode* r) {
  const TFiscXmlNode* t = Filho(r, "Totais");
  if (!t) return;
  auto& v = NFSe.Servico.Valores;
  // These assignments replace what the note held for the five amounts.
  for (const auto& [tag, membro] : kTotais) v.*membro = Dec(t, tag);
  // Kept as the layout reads it: the note's net total into the services' value.
  if (Filho(t, "valorLiquidoNota")) v.ValorServicos = Dec(t, "valorLiquidoNota");
  // A materials deduction enters the list only when above zero, so a note without one gets no
  // empty entry. It is added to the list, not set, and a second reading into the same note would
  // add it again.
  if (const double m = Dec(t, "deducaoMaterial"); m > 0) {
    auto& d = NFSe.Servico.Deducao.New();
    d.TipoDeducao = tdMateriais;
    d.ValorDeduzir = m;
  }
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebservicePrescon::Chamar(const std::string& m) { return Executar({}, m, {}, {kXsi}); }

// Both arguments are ignored: the verification code comes from the component's own query data. The
// query is appended to FURL itself, so each object can make this call once; CriarWebservice
// supplies a new object each time.
std::string TFiscNFSeXWebservicePrescon::ConsultarNFSePorRps(const std::string&, const std::string&) {
  // The code is data: percent-encoded, it cannot change the address.
  FURL += "?codigo=" + provedores::CodificarUrl(FOwner.WebService().ConsultaNFSeporRps.CodigoVerificacao) +
          "&nome=xml";
  // The object was built for POST, and this query has no body, so the verb is switched before
  // Executar runs.
  FMethod = "GET";
  return Executar({}, {}, {}, {});
}

// Brings the two kinds of answer, SOAP and plain note, to one form: UTF-8 text without
// declaration, line breaks or blanks between tags.
std::string TFiscNFSeXWebservicePrescon::TratarXmlRetornado(const std::string& aXML) {
  std::string s = aXML;
  // A text that already shows the note's header is the document itself, as the GET query brings
  // it, so the SOAP step of the base class is skipped.
  if (s.find("<NfeCabecario>") == std::string::npos && s.find("<NfeCabecalho>") == std::string::npos)
    s = TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(s);
  s = dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(s));
  // Bytes that are not valid UTF-8 are taken as Windows-1252. The test matters: converting a text
  // already in UTF-8 would garble its accented letters.
  if (!texto::Utf8Valido(s)) s = texto::Win1252ParaUtf8(s);
  // The declaration has to go because LerResposta puts the text inside another element, where XML
  // does not allow one.
  return RetirarDeclaracaoXml(TrocarEntidadesHtml(s, true));
}

std::vector<std::string> TFiscNFSeXWebservicePrescon::FormasCredenciais() const {
  // The token a token answer brings (its "retorno").
  std::vector<std::string> f;
  const std::string t = LerConteudoElemento(FRetorno, "retorno");
  // The method is checked because other answers use the same element for messages and numbers. A
  // blank token adds nothing, so the list holds no empty text.
  if (FMetodo == tmGerarToken && !texto::TrimFisc(t).empty()) f.push_back(texto::TrimFisc(t));
  return f;
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderPrescon::Configuracao() {
  // The base's settings go first; the lines below replace some of them.
  TJsonLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.ModoEnvio = meLoteSincrono;
  // PrepararCancelaNFSe refuses a cancellation without a reason, in step with this setting.
  g.CancPreencherMotivo = true;
  g.FormatoArqRecibo = g.FormatoArqNota = tfaJson;
  // Login and authorization key are both needed: the token request sends WSSenha, the later
  // operations send WSChaveAutoriz.
  g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAutorizacao = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarRps = s.ConsultarFaixaNfse = s.CancelarNfse = s.GerarToken = true;
  // What is sent is JSON, to which an XML schema does not apply.
  FConfigSchemas.Validar = false;
}

// A blank text is returned untouched. Otherwise the line breaks become line feed entities, and
// those whose ampersand has already been escaped are put back to the plain entity, so the text is
// not escaped twice.
std::string TFiscNFSeProviderPrescon::ConverterQuebraDeLinha(const std::string& xml, const std::string&) {
  if (texto::TrimFisc(xml).empty()) return xml;
  return texto::Substituir(TrocarQuebrasDeLinha(xml, "&#10;"), "&amp;#10;", "&#10;");
}

namespace {
// The fields of the "Campo ... não encontrado" codes.
constexpr std::pair<const char*, const char*> kCampos[] = {
    {"S001", "NumeroNota"},        {"S002", "NumeroNota"},       {"S003", "DataEmissao"},
    {"S004", "NomeTomador"},       {"S005", "tipoDocTomador"},   {"S006", "documentoTomador"},
    {"S007", "InscricaoEstadualTomador"}, {"S008", "logradouroTomador"}, {"S009", "numeroTomador"},
    {"S010", "complementoTomador"}, {"S011", "bairroTomador"},   {"S012", "cidadeTomador"},
    {"S013", "ufTomador"},         {"S014", "PAISTomador"},      {"S015", "emailTomador"},
    {"S016", "logradouroServico"}, {"S017", "CEPTomador"},       {"S018", "numeroServico"},
    {"S019", "complementoServico"}, {"S020", "bairroServico"},   {"S021", "cidadeServico"},
    {"S022", "ufServico"},         {"S023", "issRetido"},        {"S025", "observação"},
    {"S026", "INSS"},              {"S027", "IRPJ"},             {"S028", "CSLL"},
    {"S029", "COFINS"},            {"S030", "PISPASEP"},         {"S031", "CEPServico"},
    {"S032", "PAISServico"},       {"S033", "descrição"},        {"S034", "atividade"},
    {"S035", "valor"},             {"S037", "deducaoMaterial"},
};
// Messages given whole by code. L002 is not among them because its text takes in a configured
// parameter, so ObterDescricaoErro builds it.
constexpr std::pair<const char*, const char*> kTextos[] = {
    {"L001", "Usuário ou senha inválidos. Verificar com o responsável do uso do sistema se os dados de usuário e "
             "senha estão corretos"},
    {"S000", "Erro na estrutura do JSON"},
    {"S9999", "Erro no formato do arquivo enviado. Verificar se o JSON enviado está de acordo, com os campos "
              "definidos na documentação."},
    {"S045", "Consta numeração no arquivo enviado que já foi gravada no banco de dados. Verificar o arquivo enviado, "
             "se as numerações contidas no JSON enviado encontram-se gravadas no sistema"},
    {"ATV", "Consta no arquivo enviado notas onde o código de atividade mencionada não pertence a empresa. Verificar "
            "as atividades que podem ser utilizadas no envio, no menu->Relatórios->Minhas Atividades, do sistema "
            "Web."},
};
}  // namespace

// Explains a vendor's error by the code before its first dash; a text without a dash is taken
// whole as the code. S004 followed by a dash gives the message that names NomeTomador. An unknown
// code gives an empty text, and LerMensagensRetorno still reports the vendor's own words.
std::string TFiscNFSeProviderPrescon::ObterDescricaoErro(const std::string& texto) const {
  std::string c = texto.substr(0, texto.find('-'));
  std::string numero;
  // DT and NF carry the note's number joined to the code: NF123 is split into NF and 123. The
  // digits test leaves a text such as NFX whole, and it then matches nothing.
  if (c.size() > 2 && (c.rfind("DT", 0) == 0 || c.rfind("NF", 0) == 0) && texto::SomenteDigitos(c.substr(2))) {
    numero = c.substr(2);
    c = c.substr(0, 2);
  }
  // Here the support address comes from the provider's parameters, so it follows the
  // configuration.
  if (c == "L002")
    return "Erro interno. Entrar em contato com o suporte da Prescon Informaática. (" +
           FConfigGeral.Params.ValorParametro("EmailSuporte") + ")";
  for (const auto& [k, v] : kTextos)
    if (c == k) return v;
  for (const auto& [k, v] : kCampos)
    if (c == k) return std::string("Campo ") + v + " não encontrado no arquivo JSON";
  if (c == "DT")
    return "Erro na sequência das Data onde " + numero +
           " é o número da NF. Verificar com o responsável pela geração do arquivo JSON se data de emissão está de "
           "forma sequencial.";
  if (c == "NF")
    return "Erro na sequência das Notas Fiscais onde " + numero +
           " é o número da NF. Verificar com o responsável pela geração do  arquivo JSON se a numeração das notas "
           "fiscais estão de forma sequencial.";
  // Only this last comparison ignores case; the codes above must match exactly. The lambda takes
  // an unsigned char because toupper is undefined for negative values.
  std::string maiusculas = c;
  std::transform(maiusculas.begin(), maiusculas.end(), maiusculas.begin(), [](unsigned char x) { return std::toupper(x); });
  return maiusculas == "ERRO" ? "Ocorreu um erro no provedor, sem retorno do motivo. Entre em contato com o provedor."
                              : "";
}

// The vendor returns successes and failures in the same element, so each text is judged by its
// form and whatever is not a known success becomes an error. An empty text adds no error here; the
// callers that need a value check for it afterwards.
void TFiscNFSeProviderPrescon::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                   const std::string& resposta, const std::string&) {
  if (!raiz) return;
  for (const TFiscXmlNode* e : raiz->Childrens()) {
    // Only direct children with the expected answer's name count, which is why LerResposta
    // supplies an element around the answer.
    if (e->NodeType() != dfe::ntElement || e->LocalName() != resposta) continue;
    const std::string t = Texto(e, "retorno");
    if (t.empty()) continue;
    // The cancellation text is compared whole because it does not begin with Sucesso. A token has
    // no mark of its own, so 32 characters without a blank are accepted, and only in the token
    // answer; likewise a bare number above zero only in the next number's answer, where 1250
    // passes and 0 is an error.
    const bool ok = t.rfind("Sucesso", 0) == 0 || t == "Notas canceladas com sucesso" || t.rfind("[{", 0) == 0 ||
                    t.rfind("{\"", 0) == 0 ||
                    (resposta == "getTokenResponse" && t.size() == 32 && t.find(' ') == std::string::npos) ||
                    (resposta == "getNextInvoiceResponse" && InteiroDe(t, 0) > 0);
    // The vendor's whole text goes in as the code, with the description found for it beside it.
    if (!ok) r.AdicionarErro(t, ObterDescricaoErro(t));
  }
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderPrescon::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  // Checked before the object is built, so a missing address is dealt with ahead of any request.
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebservicePrescon>(FAOwner, m, url, "POST", "text/xml");
}

// The token request works on the component's own GerarToken response and not on r. TratarRetorno
// has to choose the same one, or the answer would be read into a response that was never prepared.
void TFiscNFSeProviderPrescon::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return PrepararGerarToken(FAOwner.WebService().GerarToken);
  TJsonLayoutProvider::Preparar(s, r);
}
void TFiscNFSeProviderPrescon::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return TratarRetornoGerarToken(FAOwner.WebService().GerarToken);
  TJsonLayoutProvider::TratarRetorno(s, r);
}

// The path shared by the token, next number, sending and cancelling answers. It reports the
// vendor's errors first, then a missing answer element with codigo and falta, and hands the text
// to ler only if r holds no errors, earlier ones included. That text may be empty.
void TFiscNFSeProviderPrescon::LerResposta(TNFSeWebserviceResponse& r, const char* elemento, const char* codigo,
                                           const char* falta, const std::function<void(const std::string&)>& ler) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  try {
    dfe::TFiscXmlDocument d;
    // The added element gives the parser a single root and makes the answer elements its direct
    // children, as LerMensagensRetorno and Filho expect.
    d.LoadFromXml("<grupo>" + r.ArquivoRetorno + "</grupo>");
    const TFiscXmlNode* raiz = d.Root();
    LerMensagensRetorno(raiz, r, elemento, "retorno");
    const TFiscXmlNode* e = Filho(raiz, elemento);
    if (!e) return (void)r.AdicionarErro(codigo, falta);
    if (r.Erros().Count() == 0) ler(Texto(e, "retorno"));
  } catch (const std::exception& e) {
    // Covers the whole block, so an answer that does not parse and an exception thrown inside ler
    // both end here as X999.
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

// Each missing field ends the preparation with its own error, before any operation is built. The
// password is sent here only; the other operations carry the token.
void TFiscNFSeProviderPrescon::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  r.Clear();
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (e.InscMun.empty()) return (void)r.AdicionarErro("X129", "Emitente.InscMun não informada.");
  if (e.WSSenha.empty()) return (void)r.AdicionarErro("X120", "Emitente.WSSenha não informada.");
  r.ArquivoEnvio = Operacao("getToken", {{"strInscricaoMunicipal", e.InscMun}, {"strSenha", e.WSSenha}});
}

void TFiscNFSeProviderPrescon::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  LerResposta(r, "getTokenResponse", "X213", "Não foi retornado nenhum Token.",
              [&](const std::string& t) { r.Token = t; });
  // An answer element with an empty text raises no error in LerResposta, so the absence of a token
  // has to be caught here.
  if (r.Erros().Count() == 0 && r.Token.empty()) r.AdicionarErro("X213", "Não foi retornado nenhum Token.");
}

// Queries by range and by period both become a request for the next number; other kinds go to the
// base class. The kind is copied into t before the response is cleared further on.
void TFiscNFSeProviderPrescon::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const auto t = r.InfConsultaNFSe().tpConsulta;
  if (t != tcPorFaixa && t != tcPorPeriodo) return TJsonLayoutProvider::PrepararConsultaNFSe(r);
  PrepararConsultaNFSeporFaixa(r);
}

void TFiscNFSeProviderPrescon::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r) {
  // The next number's query starts from a clear response (its query data too).
  r.Clear();
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (e.WSChaveAutoriz.empty()) return (void)r.AdicionarErro("X125", "Emitente.WSChaveAutoriz não informada.");
  // Set after Clear so that clearing cannot undo it.
  r.Metodo = tmConsultarNFSePorFaixa;
  // Only the token is sent; no range or period goes with it, as the operation asks just for the
  // next number.
  r.ArquivoEnvio = Operacao("getNextInvoice", {{"strToken", e.WSChaveAutoriz}});
}

// Answers to a query are read as the next number, whatever kind of query was prepared.
void TFiscNFSeProviderPrescon::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  TratarRetornoConsultaNFSeporFaixa(r);
}

void TFiscNFSeProviderPrescon::TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r) {
  LerResposta(r, "getNextInvoiceResponse", "X213", "Não foi retornado nenhum Token.",
              [&](const std::string& t) { r.NumeroNota = t; });
  // The same check as for the token: an empty text passes LerResposta without error.
  if (r.Erros().Count() == 0 && r.NumeroNota.empty()) r.AdicionarErro("X213", "Não foi retornado nenhum Token.");
}

void TFiscNFSeProviderPrescon::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // A clear response: the send goes as a batch (Recepcionar).
  r.Clear();
  auto& notas = FAOwner.NotasFiscais();
  // Checked for all the notes before anything is built, so one note without a number stops the
  // whole batch. A number that reads as 0 counts as missing.
  for (int i = 0; i < notas.Count(); ++i)
    if (InteiroDe(notas.Items(i).NFSe().Numero, 0) == 0)
      return (void)r.AdicionarErro("X999",
                                   "Número da NFSe não informado. Utilize o ConsultarNFSePorFaixa para receber o "
                                   "próximo número do provedor.");
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (e.WSChaveAutoriz.empty()) return (void)r.AdicionarErro("X125", "Emitente.WSChaveAutoriz não informada.");
  // Escaped for the parameter, the line breaks' entities kept as they are.
  std::string m = Operacao("setInvoice", {{"strJsonInvoice", p.Xml}, {"strToken", e.WSChaveAutoriz}});
  r.ArquivoEnvio = texto::Substituir(m, "&amp;#10;", "&#10;");
}

namespace {
// The word after `marca`, trimmed and cut at its first blank; "" when no
// blank follows it.
std::string Depois(const std::string& t, const std::string& marca) {
  // In a text such as Nota: 15 cod, the mark Nota: leaves 15 cod after the trim, and the cut at
  // the blank gives 15.
  const size_t p = t.find(marca);
  if (p == std::string::npos) return {};
  const std::string resto = texto::TrimEsquerda(t.substr(p + marca.size()));
  const size_t b = resto.find(' ');
  return b == std::string::npos ? std::string() : resto.substr(0, b);
}
}  // namespace

// The success answer is a sentence, not fields, so number and code are picked out by the words
// before them. If those words are absent, the number is left as it was and the code is emptied,
// without an error.
void TFiscNFSeProviderPrescon::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerResposta(r, "setInvoiceResponse", "X202", "Lista de NFSe não encontrada! (ListaNfse)", [&](const std::string& t) {
    const std::string n = Depois(t, "Nota:");
    // A word that does not read as a number above zero is not taken as the note's number.
    if (InteiroDe(n, 0) > 0) r.NumeroNota = n;
    r.CodigoVerificacao = Depois(t, "cod.Autenticação:");
    // The link is built from both values, so it is left alone when either is missing.
    if (!r.NumeroNota.empty() && !r.CodigoVerificacao.empty())
      r.Link = FAOwner.LinkNFSe(r.NumeroNota, r.CodigoVerificacao);
  });
}

void TFiscNFSeProviderPrescon::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (e.WSChaveAutoriz.empty()) return (void)r.AdicionarErro("X125", "Emitente.WSChaveAutoriz não informada.");
  if (r.CodigoVerificacao.empty())
    return (void)r.AdicionarErro("X117", "Código de Verificação/Validação não informado.");
  // Left empty because the query carries its data in the address: ConsultarNFSePorRps takes the
  // verification code checked above and puts it there.
  r.ArquivoEnvio.clear();
}

void TFiscNFSeProviderPrescon::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    // A document without a root ends here, before anything below would follow the pointer.
    if (!raiz) return (void)r.AdicionarErro("X999", "Erro de Conexão: Webservice não retornou informações");
    // The number is the header's (the root's child only without one): the
    // document's header is where the vendor writes it.
    const TFiscXmlNode* cab = Filho(raiz, "NfeCabecario");
    if (!cab) cab = Filho(raiz, "NfeCabecalho");
    const std::string numero = Texto(cab ? cab : raiz, "numeroNota");
    // The number finds the note this answer belongs to, the root's whole text is loaded into it,
    // and only then is it saved; the order matters because saving uses the loaded note.
    TNotaFiscal& n = CarregarXmlNfse(NotaDoRps(FAOwner, numero), raiz->OuterXml());
    SalvarXmlNfse(n);
  });
}

// The first missing field stops the preparation with its own error, so the user is told of one at
// a time: number, reason, token, then municipal registration.
void TFiscNFSeProviderPrescon::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  if (e.WSChaveAutoriz.empty()) return (void)r.AdicionarErro("X125", "Emitente.WSChaveAutoriz não informada.");
  if (e.InscMun.empty()) return (void)r.AdicionarErro("X129", "Emitente.InscMun não informada.");
  // A list of one object, the same form in which GerarJSONNota writes a note.
  const Json j = Json::array(
      {Json{{"im", e.InscMun}, {"numeroNota", i.NumeroNFSe}, {"motivoCancelamento", i.MotCancelamento}}});
  // The JSON's own quotes and any special characters in the reason are escaped by Operacao when it
  // places the text in the parameter.
  r.ArquivoEnvio = Operacao("setCancelNfeOnly", {{"strJsonCancelInvoice", Compacto(j)}, {"strToken", e.WSChaveAutoriz}});
}

// On success the vendor's sentence is kept as the cancellation message; a refusal never reaches
// the callback, since LerResposta has already recorded it as an error.
void TFiscNFSeProviderPrescon::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerResposta(r, "setCancelNfeOnlyResponse", "X209", "Retorno do Cancelamento não encontrado.",
              [&](const std::string& t) { r.RetCancelamento().MsgCanc = t; });
}

}  // namespace quinvo::nfse
