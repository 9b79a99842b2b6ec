/*
 * Writes a service note as an "Rps" XML, wraps it in a keyed emission or cancellation message,
 * posts it and reads the answer back into the response and the stored notes. The writer walks
 * constant row tables; each row names an element and the expression that fills it. The provider
 * opens both messages with one head, whose security key hashes the CNPJ, the access key and the
 * moment that is also sent. The web service class turns an answer, even plain text, into XML
 * before the provider parses it. That parsing takes the messages first, because their presence
 * decides how missing notes are reported.
 */
#include "nfse/providers/cta.h"

#include <algorithm>
#include <cmath>

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/own_layout_labelled.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

using namespace dfe;  // the field kinds

// ---- shared by the two CTA layouts -------------------------------------------

long long InteiroCTA(double v) { return std::floor(v) == v ? static_cast<long long>(v) : 0; }

// In this mask "mm" is the month and "nn" the minutes. Cabecalho hashes this exact text and also
// sends it as DataEmissao, so changing the mask changes both the key and the message.
std::string MomentoCTA(TDateTime d) { return texto::FormatarDataHora(d, "yyyy-mm-ddThh:nn:ss"); }

namespace {
// A plain-text answer as the one message of an "a" list, its entities
// decoded.
std::string MensagemCTA(const std::string& t) {
  // An empty answer stays empty instead of becoming a message element with no text in it.
  if (t.empty()) return t;
  // Decoding comes before escaping, so a text that already holds "&lt;" is not escaped twice, and
  // a bare "&" still ends up as valid XML. With "a" as the root, LerMensagensRetorno finds no
  // inner list, falls back to the root itself and meets "mensagem" among its children.
  return "<a><mensagem><codigo></codigo><Mensagem>" + texto::EscaparXml(TrocarEntidadesHtml(t, true)) +
         "</Mensagem><Correcao></Correcao></mensagem></a>";
}
// Whether a text parses as an XML document.
bool BemFormado(const std::string& t) {
  // The parser reports bad input by throwing, which becomes false here. The document is dropped
  // afterwards, so each call costs a full parse.
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(t);
    return d.Root() != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

// The text is trimmed before the declaration is removed and again after it, since removal can
// leave a line break in front. Here a self-closed element is enough to count as markup: "<a/>"
// passes as XML, while "Acesso negado" becomes a message. TratarXmlRetornado is stricter and asks
// for a closing tag.
std::string RespostaOuMensagemCTA(const std::string& s) {
  std::string t = texto::TrimFisc(RetirarDeclaracaoXml(texto::TrimFisc(s)));
  if (t.find("</") == std::string::npos && t.find("/>") == std::string::npos) return MensagemCTA(t);
  return dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(t));
}

// ---- CTA writer ----------------------------------------------------------------

namespace {

// Rows made with QV, VAL and TOM read "c", the line context with the note in c.n and the provider
// in c.p; rows made with ITEM read "x", one service item. The object handed to EscreverCampos must
// be of the type that the table's rows expect.
#define QV QUINVO_LINHA
#define VAL(campo) QV(c.n.Servico.Valores.campo)
#define TOM(campo) QV(c.n.Tomador.campo)
#define ITEM(expr) QUINVO_LINHA_DE(TItemServicoCollectionItem, expr)

// Punctuation is dropped before a row's length limits apply: a postal code "12345-678" becomes
// "12345678" and fits the 8 characters of its row.
std::string Digitos(const std::string& s) { return texto::SomenteNumeros(s); }

// A row gives the kind, the tag, the smallest and largest length, the occurrences and the value,
// then optionally a label and an id. The macro is undefined after the last table because R is a
// template parameter name further down, which it would rewrite.
#define R LinhaRotulada

// The taxes in percent of the net value (0 without one).
double CargaTributaria(const TValores& v) {
  // With taxes of 134.50 on a net value of 1000 the result is 13.45. The test on the net value
  // prevents a division by zero and also gives 0 for a negative net value.
  return v.ValorLiquidoNfse > 0 ? v.ValorTotalTributos / v.ValorLiquidoNfse * 100 : 0.0;
}

// Every kind other than tpPF and tpPFNaoIdentificada falls to "1", so a kind added to the enum
// later would be written as "1" unless it gets its own case here.
std::string TipoTomador(TTipoPessoa tp) { return tp == tpPF ? "2" : tp == tpPFNaoIdentificada ? "" : "1"; }

// The month comes first, as "03-" and the four-digit year for a March date. That makes 7
// characters, the exact length set in the Competencia row.
std::string Competencia(TDateTime d) {
  // The zero date is a date like any other here: "12-1899".
  return texto::FormatarDataHora(texto::EhDataZero(d) ? texto::DataZero() : d, "mm-yyyy");
}

// The place of the service and the place of collection come from different fields, CodigoMunicipio
// and MunicipioIncidencia, and may differ. The taxation code is translated by the provider, so its
// values are kept in kTributacaoRps and not here.
const TCampo kIdentificacao[] = {
    R(tcStr, "Numero", 1, 15, 1, QV(Digitos(c.n.IdentificacaoRps.Numero)), "Numero do RPS"),
    R(tcDatHor, "DataDeEmissao", 19, 19, 1, QV(c.n.DataEmissaoRps), "Data e Hora de Emissão", "#2"),
    R(tcStr, "Competencia", 7, 7, 1, QV(Competencia(c.n.Competencia)), "Competência", "#2"),
    R(tcStr, "LocalDaPrestacao", 7, 7, 1, QV(c.n.Servico.CodigoMunicipio), "Local da Prestação", "#2"),
    R(tcInt, "LocalDoRecolhimento", 7, 7, 1, QV(static_cast<long long>(c.n.Servico.MunicipioIncidencia)),
      "Local do Recolhimento", "#2"),
    R(tcStr, "CodigoDaObra", 6, 6, 1, QV(c.n.ConstrucaoCivil.CodigoObra), "Código da Obra", "#2"),
    R(tcStr, "TipoDeTributacao", 1, 1, 1, QV(c.p.TipoTributacaoRPSToStr(c.n.TipoTributacaoRPS)), "", "#3"),
};
// One service block, of an item (an empty item past the note's).
const TCampo kServico[] = {
    R(tcInt, "QuantidadeDoItem", 1, 10, 1, ITEM(InteiroCTA(x.Quantidade))),
    R(tcStr, "DescritivoDoItem", 1, 60, 1, ITEM(x.Descricao)),
    R(tcDe2, "ValorUnitarioDoItem", 1, 15, 1, ITEM(x.ValorUnitario)),
    R(tcDe2, "ValorTotalDoItem", 1, 15, 1, ITEM(x.Quantidade * x.ValorUnitario)),
};
// The running total of the service blocks, kept by the writer.
const TCampo kValorTotal[] = {
    R(tcDe2, "ValorTotalDosServicos", 1, 15, 1, QUINVO_LINHA_DE(TNFSeW_CTA200, x.FpValorTotalDosServicos)),
};
// These rows go into the same "Valores" element as kValorTotal, after it. They are a separate
// table because they read the line context, while the running total is read from the writer.
// CargaTributariaTotal is the percentage and ValorCargaTributariaTotal the amount it is worked out
// from.
const TCampo kValores[] = {
    R(tcDe2, "ValorDeducoes", 1, 15, 1, VAL(ValorDeducoes)),
    R(tcDe2, "DescontoIncondicionado", 1, 15, 1, VAL(DescontoIncondicionado), "Valor Desconto Incondicionado"),
    R(tcDe2, "DescontoCondicionado", 1, 15, 1, VAL(DescontoCondicionado), "Valor Desconto Condicionado"),
    R(tcDe2, "BaseDeCalculoDoISS", 1, 15, 1, VAL(BaseCalculo)),
    R(tcDe2, "Aliquota", 1, 5, 1, VAL(Aliquota), "Alíquota"),
    R(tcDe2, "ValorIss", 1, 15, 1, VAL(ValorIss), "Valor do Imposto sobre Serviço"),
    R(tcDe2, "ValorLiquidoNota", 1, 15, 1, VAL(ValorLiquidoNfse), "Valor Líquido da Nota"),
    R(tcDe2, "CargaTributariaTotal", 1, 15, 1, QV(CargaTributaria(c.n.Servico.Valores)), "Carga Tributária Total"),
    R(tcDe2, "ValorCargaTributariaTotal", 1, 15, 1, VAL(ValorTotalTributos), "Valor da Carga Tributária Total"),
};
// First part of the "Informacoes" group, cut here because GerarInformacoes puts the item code
// between the two tables. ResponsavelRetencaoToStr throws for rtPrestador, so a note with that
// value raises while its row is being evaluated.
const TCampo kInformacoes[] = {
    R(tcStr, "IssRetido", 1, 1, 1, QV(c.p.SituacaoTributariaToStr(c.n.Servico.Valores.IssRetido)),
      "Indicador de ISS Retido"),
    R(tcStr, "ResponsavelRecolhimento", 1, 1, 1, QV(c.p.ResponsavelRetencaoToStr(c.n.Servico.ResponsavelRetencao)),
      "Indicador de Responsável pela Retenção"),
};
// After the item code, which the writer adds by its own settings.
const TCampo kInformacoesDepoisDoItem[] = {
    R(tcStr, "CodigoNbs", 0, 15, 1, QV(c.n.Servico.CodigoNBS),
      "Codigo da lista de Nomenclatura Brasileira de Serviços (NBS)"),
    R(tcStr, "CodigoLsnDesdobro", 0, 15, 1, QV(c.n.Servico.CodigoServicoNacional), "Codigo de tributação Nacional"),
    R(tcStr, "ClassificacaoCNAE", 1, 9, 1, QV(Digitos(c.n.Servico.CodigoCnae)),
      "Classificação Nacional de Atividades Econômicas"),
    R(tcStr, "CodigoTributacaoMunicipio", 1, 20, 1, QV(c.n.Servico.CodigoTributacaoMunicipio),
      "Codigo de tributação pelo ISSQN do municipio", "#31"),
};
// The retention rows share one kind, length and occurrence, leaving tag, field and label to vary.
// The macro pastes the field name into VAL, so it must be a member of the note's Valores.
#define RET(tag, campo, rotulo) R(tcDe2, tag, 1, 15, 1, VAL(campo), rotulo)
// BaseCalculoINSS takes the same BaseCalculo that kValores writes as the ISS base, so a change to
// that field shows up in both groups.
const TCampo kRetencoes[] = {
    RET("AliquotaPIS", AliquotaPis, "Alíquota"),       RET("ValorPIS", ValorPis, "Valor do PIS"),
    RET("AliquotaCOFINS", AliquotaCofins, "Alíquota"), RET("ValorCOFINS", ValorCofins, "Valor do COFINS"),
    RET("AliquotaCSLL", AliquotaCsll, "Alíquota"),     RET("ValorCSLL", ValorCsll, "Valor do CSLL"),
    RET("BaseCalculoINSS", BaseCalculo, ""),           RET("AliquotaINSS", AliquotaInss, "Alíquota"),
    RET("ValorINSS", ValorInss, "Valor do INSS"),      RET("AliquotaIR", AliquotaIr, "Alíquota"),
    RET("ValorIR", ValorIr, "Valor do IR"),
};
#undef RET
// A one-row table because GerarXml writes it straight under the root, between the retentions and
// the customer, with no group element around it.
const TCampo kObservacoes[] = {R(tcStr, "Observacoes", 1, 190, 1, QV(c.n.OutrasInformacoes))};
// RazaoSocial is the one row here with 0 occurrences; the others have 1.
const TCampo kTomador[] = {
    R(tcStr, "Tipo", 1, 1, 1, QV(TipoTomador(c.n.Tomador.IdentificacaoTomador.Tipo))),
    R(tcStr, "CpfCnpj", 1, 14, 1, TOM(IdentificacaoTomador.CpfCnpj)),
    R(tcStr, "InscricaoMunicipal", 1, 15, 1, TOM(IdentificacaoTomador.InscricaoMunicipal), "Inscrição Municipal"),
    R(tcStr, "InscricaoEstadual", 1, 20, 1, TOM(IdentificacaoTomador.InscricaoEstadual), "Inscrição Estadual"),
    R(tcStr, "RazaoSocial", 1, 115, 0, TOM(RazaoSocial), "Razão social ou Nome"),
};
// Phone and e-mail come from the customer's Contato but are written inside "Endereco" with the
// address.
const TCampo kEndereco[] = {
    R(tcStr, "TipoLogradouro", 1, 50, 1, TOM(Endereco.TipoLogradouro), "Logradouro"),
    R(tcStr, "Logradouro", 1, 125, 1, TOM(Endereco.Endereco), "Logradouro"),
    R(tcStr, "Numero", 1, 10, 1, TOM(Endereco.Numero), "Número do Logradouro"),
    R(tcStr, "Complemento", 1, 60, 1, TOM(Endereco.Complemento), "Complemento"),
    R(tcStr, "Bairro", 1, 60, 1, TOM(Endereco.Bairro), "Bairro"),
    R(tcStr, "CodigoMunicipio", 7, 7, 1, QV(Digitos(c.n.Tomador.Endereco.CodigoMunicipio)),
      "Código IBGE do município"),
    R(tcStr, "Uf", 2, 2, 1, TOM(Endereco.UF), "Sigla da UF"),
    R(tcInt, "CodigoPais", 4, 4, 1, QV(static_cast<long long>(c.n.Tomador.Endereco.CodigoPais)), "Código do País"),
    R(tcStr, "Cep", 8, 8, 1, QV(Digitos(c.n.Tomador.Endereco.CEP)), "CEP"),
    R(tcStr, "TelefoneContatoTomador", 1, 11, 1, QV(Digitos(c.n.Tomador.Contato.Telefone)), "Telefone"),
    R(tcStr, "EmailTomador", 1, 80, 1, TOM(Contato.Email), "Endereço de E-mail"),
};
#undef R
#undef ITEM
#undef TOM
#undef VAL
#undef QV

}  // namespace

TNFSeW_CTA200::TNFSeW_CTA200(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider)
    : TNFSeWClass(ANFSe, AProvider) {}

// The order of the calls is the order of the elements under "Rps". GerarServicos must also run
// before GerarValores, because it adds up the total that GerarValores writes. Clearing the alerts
// and the document first lets the same writer be run again without leftovers. The result is true
// whenever the end is reached, so it says nothing about alerts raised on the way.
bool TNFSeW_CTA200::GerarXml() {
  Configuracao();
  ListaDeAlertas().Clear();
  Opcoes().SetDecimalChar('.');
  Document().Clear();
  Document().SetRoot(CreateElement("Rps"));
  // The document owns the root; this is a borrowed pointer, valid until the document is cleared or
  // gets another root.
  TFiscXmlNode* r = Document().Root();
  r->AppendChild(GerarIdentificacaoRps());
  for (auto& s : GerarServicos()) r->AppendChild(std::move(s));
  r->AppendChild(GerarValores());
  r->AppendChild(GerarInformacoes());
  r->AppendChild(GerarValoresRetencoes());
  const TLinhaCtx c{NFSe, FpAOwner, {}, {}};
  grupo::EscreverCampos(*this, r, kObservacoes, &c, 0);
  r->AppendChild(GerarTomador());
  r->AppendChild(GerarEnderecoTomador());
  return true;
}

// Serves the groups whose rows need nothing but the line context. The node comes back detached:
// the caller has to append it, or it is destroyed together with the returned pointer.
TFiscXmlNodePtr TNFSeW_CTA200::Grupo(const std::string& tag, std::span<const TCampo> campos) {
  auto g = CreateElement(tag);
  const TLinhaCtx c{NFSe, FpAOwner, {}, {}};
  grupo::EscreverCampos(*this, g.get(), campos, &c, 0);
  return g;
}

TFiscXmlNodePtr TNFSeW_CTA200::GerarIdentificacaoRps() { return Grupo("IdentificacaoRps", kIdentificacao); }

// Five blocks whatever the note holds: an empty one past its items; their
// totals summed as they are written.
std::vector<TFiscXmlNodePtr> TNFSeW_CTA200::GerarServicos() {
  // Reset on each run, otherwise a second GerarXml on the same writer would add its items to the
  // earlier total.
  FpValorTotalDosServicos = 0;
  std::vector<TFiscXmlNodePtr> blocos;
  const auto& itens = NFSe.Servico.ItemServico;
  const TItemServicoCollectionItem vazio;
  // A note with 2 items fills Servico1 and Servico2, and "vazio" feeds Servico3 to Servico5. With
  // 7 items the first 5 are written and the last 2 are neither written nor added to the total.
  for (int i = 0; i < 5; ++i) {
    const TItemServicoCollectionItem& item = i < itens.Count() ? itens.Items(i) : vazio;
    auto b = CreateElement("Servico" + std::to_string(i + 1));
    grupo::EscreverCampos(*this, b.get(), kServico, &item, 0);
    // The same product that the ValorTotalDoItem row writes: 3 at 10.50 and 2 at 4.00 give 31.50 +
    // 8.00 = 39.50. Empty blocks go through the same sum.
    FpValorTotalDosServicos += item.Quantidade * item.ValorUnitario;
    blocos.push_back(std::move(b));
  }
  // Gets the note's real item count, not the number of blocks written, so that more than 5 items
  // can be noticed.
  AlertarOcorrencias(itens.Count(), 5, "#1", "Servico");
  return blocos;
}

// The two tables need two different objects: kValorTotal reads the writer itself, hence "this",
// and kValores reads the context. The total is whatever GerarServicos last left in the writer.
TFiscXmlNodePtr TNFSeW_CTA200::GerarValores() {
  auto g = CreateElement("Valores");
  grupo::EscreverCampos(*this, g.get(), kValorTotal, this, 0);
  const TLinhaCtx c{NFSe, FpAOwner, {}, {}};
  grupo::EscreverCampos(*this, g.get(), kValores, &c, 0);
  return g;
}

// The service-list item takes the writer's occurrence setting.
TFiscXmlNodePtr TNFSeW_CTA200::GerarInformacoes() {
  auto info = Grupo("Informacoes", kInformacoes);
  // Written by hand between the two tables because its occurrence and format are writer settings,
  // which a constant row cannot hold.
  Campo(info.get(), tcStr, "ItemListaServico", 1, 8, NrOcorrItemListaServico,
        TNFSeW_ABRASFv1::FormatarItemServico(NFSe.Servico.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  const TLinhaCtx c{NFSe, FpAOwner, {}, {}};
  grupo::EscreverCampos(*this, info.get(), kInformacoesDepoisDoItem, &c, 0);
  return info;
}

TFiscXmlNodePtr TNFSeW_CTA200::GerarValoresRetencoes() { return Grupo("ValoresRetencoes", kRetencoes); }
TFiscXmlNodePtr TNFSeW_CTA200::GerarTomador() { return Grupo("Tomador", kTomador); }
TFiscXmlNodePtr TNFSeW_CTA200::GerarEnderecoTomador() { return Grupo("Endereco", kEndereco); }

// ---- reader (of both layouts) -----------------------------------------------------

bool TNFSeR_CTA200::LerXml() {
  // The document is loaded before the kind is chosen, but the choice is made by searching the text
  // in Arquivo and not by looking at the root element.
  const dfe::TFiscXmlNode* raiz = CarregarDocumento();
  // A note of the vendors holds the text "NOTA" (in capitals); anything
  // else is an RPS.
  tpXML = Arquivo.find("NOTA") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  const bool lido = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // Runs for both kinds, after the kind has been stored in the reader and in the note.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return lido;
}

// Nothing of the vendor's document is mapped: an NFS-e takes only its
// link from its other information.
bool TNFSeR_CTA200::LerXmlNfse(const dfe::TFiscXmlNode*) {
  LerCampoLink();
  return true;
}

// Reports success without touching the note, so LerXml still goes on to the service description
// and returns true for an RPS.
bool TNFSeR_CTA200::LerXmlRps(const dfe::TFiscXmlNode*) { return true; }

// ---- CTA web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceCTA200::Postar(const std::string& m, const char* resposta) {
  // The message is kept before sending because FormasCredenciais takes the security key out of it.
  // ExigirTls comes ahead of Executar, so the address is checked before a message carrying that
  // key goes out.
  FPMsgOrig = m;
  ExigirTls(FURL, FOwner);
  return Executar("", m, {resposta}, {});
}

std::string TFiscNFSeXWebserviceCTA200::TratarXmlRetornado(const std::string& aXML) {
  // Bytes that are not valid UTF-8 are taken as Windows-1252: a lone E7 is "ç" there but an
  // invalid sequence in UTF-8. This must come first, since the inherited step and the entity
  // decoding below work on the converted text.
  std::string s = texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML);
  s = TFiscNFSeXWebserviceMulti2::TratarXmlRetornado(s);
  // XML only with a closing tag; any other text is one message.
  if (s.find("</") == std::string::npos) return MensagemCTA(texto::TrimFisc(RetirarDeclaracaoXml(texto::TrimFisc(s))));
  // The character entities decoded (the accented letters' included), so an
  // entity-escaped document becomes markup; an answer that was well-formed
  // only before the decoding (an "&amp;" of its text) is read as it came.
  std::string d = TrocarEntidadesHtml(s, true);
  // "<a>X &amp; Y</a>" decodes to a bare "&" and no longer parses, so the undecoded text is used.
  // If both forms parse the decoded one wins, and if neither does the decoded one is still passed
  // on, leaving the failure to whoever parses it.
  if (!BemFormado(d) && BemFormado(s)) d = s;
  return dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(texto::TrimFisc(RetirarDeclaracaoXml(texto::TrimFisc(d)))));
}

// The key is read back from the message Postar stored, so it has exactly the form that was sent.
// If none is found the list is empty and does not hold an empty entry.
std::vector<std::string> TFiscNFSeXWebserviceCTA200::FormasCredenciais() const {
  const std::string k = LerConteudoElemento(FPMsgOrig, "ChaveSeguranca");
  if (k.empty()) return {};
  return {k};
}

// ---- CTA provider ------------------------------------------------------------------

std::string TFiscNFSeProviderCTA200::ChaveSeguranca(const std::string& cnpj, const std::string& chave,
                                                    const std::string& momento, bool cancelamento) {
  // The three parts are joined without separators, in this order, and hashed as Windows-1252
  // bytes. Both matter to the digest: "ç" is one byte here but two in UTF-8, which would give
  // another key.
  const std::string texto8 = texto::Utf8ParaWin1252(cnpj + chave + momento);
  // A cancellation encodes the raw 20 digest bytes, giving 28 Base64 characters. An emission
  // encodes the 64 hexadecimal letters of its digest instead, giving 88, so the two keys are not
  // interchangeable.
  if (cancelamento) return crypto::Base64Encode(crypto::Digest(crypto::DigestAlg::SHA1, texto8));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // The byte is unsigned so that values above 127 do not shift as negative numbers. 0xAF gives
  // index 10 and then 15, written "af"; the lower case counts, because the letters themselves go
  // into the Base64.
  for (unsigned char b : crypto::Digest(crypto::DigestAlg::SHA256, texto8)) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return crypto::Base64Encode(hex);
}

void TFiscNFSeProviderCTA200::Configuracao() {
  // The inherited settings come first, so that the ones below override them.
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.DetalharServico = true;
  g.ConsultaLote = g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  // All service flags are cleared before the two offered ones are set; reversing these lines would
  // switch both off again.
  g.ServicosDisponibilizados = {};
  g.ServicosDisponibilizados.EnviarLoteAssincrono = g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
  // The emission message uses VersaoAtrib and the cancellation VersaoDados, hence the shared
  // value. AtribVerLote names the attribute in the cancellation alone; the emission spells
  // "versao" out in its own text.
  FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = "2.00";
  FConfigWebServices.AtribVerLote = "versao";
  SetXmlNameSpace("");
  FConfigMsgDados.XmlRps.DocElemento = FConfigMsgDados.XmlRps.InfElemento = "Rps";
  FConfigSchemas.Validar = false;
}

namespace {
struct TCodigoTrib {
  TTipoTributacaoRPS valor;
  const char* codigo;
};
// Several values share a code, and StrToTipoTributacaoRPS takes the first row that matches, so row
// order decides the way back. ttTribforaMunImune is written as "2", but "2" is read as
// ttTribnoMunIsento; likewise "3" is read as ttTribnoMunSuspensa.
constexpr TCodigoTrib kTributacaoRps[] = {
    {ttTribnoMun, "0"},         {ttTribforaMun, "1"},         {ttTribnoMunIsento, "2"}, {ttTribforaMunIsento, "2"},
    {ttTribnoMunImune, "2"},    {ttTribforaMunImune, "2"},    {ttTribnoMunSuspensa, "3"},
    {ttTribforaMunSuspensa, "3"}, {ttSimplesNacional, "4"},   {ttRetidonoMun, "5"},
};
}  // namespace

std::string TFiscNFSeProviderCTA200::TipoTributacaoRPSToStr(TTipoTributacaoRPS v) {
  for (const auto& c : kTributacaoRps)
    if (c.valor == v) return c.codigo;
  // A value without a row gives an empty code and raises nothing.
  return {};
}

TTipoTributacaoRPS TFiscNFSeProviderCTA200::StrToTipoTributacaoRPS(bool& ok, std::string_view s) {
  for (const auto& c : kTributacaoRps)
    if (s == c.codigo) {
      ok = true;
      return c.valor;
    }
  // The value returned with a failed lookup is a real one that "0" also yields, so callers must
  // test "ok" to tell them apart.
  ok = false;
  return ttTribnoMun;
}

std::string TFiscNFSeProviderCTA200::ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) {
  // The layout has no withholding by the provider itself.
  if (v == rtPrestador) throw dfe::EFiscException("Valor inválido para TnfseResponsavelRetencao: rtPrestador");
  // Values other than the two named here give an empty text.
  return v == rtTomador ? "1" : v == rtIntermediario ? "2" : "";
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderCTA200::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceCTA200>(m, "text/xml", "POST");
}

std::string TFiscNFSeProviderCTA200::GetIdLote(const std::string& lote) const {
  // Without a configured identifier no attribute is produced. The text starts with a space so that
  // it can follow another attribute's closing quote: identifier "Id" and lot 12 give ' Id="12"'.
  if (FConfigGeral.Identificador.empty()) return {};
  return " " + FConfigGeral.Identificador + "=\"" + texto::EscaparXml(lote) + "\"";
}

std::string TFiscNFSeProviderCTA200::EnvolverRps(const std::string& rps) {
  return "<Rps>" + LerConteudoElemento(rps, "rps") + "</Rps>";
}

// The head every message carries: the security key of the moment, the
// environment and the issuer's identification (the moment and the CNPJ).
std::string TFiscNFSeProviderCTA200::Cabecalho(bool cancelamento) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // The clock is read once and the text used twice, in the key and in DataEmissao. Two readings
  // could fall in different seconds, and the key would no longer match the moment sent.
  const std::string t = MomentoCTA(NowLocal());
  // "Prestador" is left open on purpose: the emission adds the registrations and tax options to it
  // before closing it, and the cancellation closes it at once. "Producao" is "2" in the production
  // environment and "1" otherwise.
  return "<ChaveSeguranca>" + ChaveSeguranca(e.CNPJ, e.WSChaveAcesso, t, cancelamento) + "</ChaveSeguranca><Producao>" +
         (FConfigGeral.Ambiente == dfe::taProducao ? "2" : "1") + "</Producao><Prestador><DataEmissao>" + t +
         "</DataEmissao><Cnpj>" + texto::EscaparXml(e.CNPJ) + "</Cnpj>";
}

void TFiscNFSeProviderCTA200::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // The state registration and the two tax options of the whole lot come from its first note, so
  // there must be at least one. The municipal registration comes from the configured issuer
  // instead. p.Xml is inserted unescaped because it is already markup.
  const TNFSe& n = FAOwner.NotasFiscais().Items(0).NFSe();
  r.ArquivoEnvio = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><RpsNfse versao=\"" + FConfigWebServices.VersaoAtrib +
                   "\"" + p.IdAttr + ">" + Cabecalho(false) + "<InscricaoEstadual>" +
                   texto::EscaparXml(n.Prestador.IdentificacaoPrestador.InscricaoEstadual) +
                   "</InscricaoEstadual><InscricaoMunicipal>" + texto::EscaparXml(e.InscMun) +
                   "</InscricaoMunicipal><OptanteSimplesNacional>" + SimNaoToStr(n.OptanteSimplesNacional) +
                   "</OptanteSimplesNacional><IncentivoFiscalImunidade>" + SimNaoToStr(n.IncentivadorCultural) +
                   "</IncentivoFiscalImunidade></Prestador><ListaRps>" + p.Xml + "</ListaRps></RpsNfse>";
}

void TFiscNFSeProviderCTA200::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                const std::string& lista, const std::string& mensagem) {
  if (!raiz) return;
  // The messages are looked for in the named list, then under "Rps", then directly under the root,
  // so one reader handles the different places where an answer may put them.
  const TFiscXmlNode* l = Filho(raiz, lista);
  if (!l) l = Filho(raiz, "Rps");
  if (!l) l = raiz;
  // Returns whether such an element exists, not whether it had text. An empty message element
  // therefore adds no error and still stops the search for "ListadeErros".
  auto ler = [&](const char* nome) {
    bool algum = false;
    for (const TFiscXmlNode* m : l->Childrens()) {
      if (m->NodeType() != dfe::ntElement || m->LocalName() != nome) continue;
      algum = true;
      const std::string t = texto::TrimFisc(m->Content());
      if (!t.empty()) r.AdicionarErro("", t);
    }
    return algum;
  };
  if (!ler(mensagem.c_str())) ler("ListadeErros");
}

namespace {
// The fields of a returned note (or of the cancellation's answer) into the
// response R and a new summary of it; the links with their "&amp;" undone.
using RS = TNFSeResumoCollectionItem;
// One row ties a tag to the member that receives it in the response and to its counterpart in the
// summary, so LerResposta fills both from a single reading.
template <class R>
struct TCampoLido {
  const char* tag;
  std::string R::*resposta;
  std::string RS::*resumo;
};
using RE = TNFSeEmiteResponse;
constexpr TCampoLido<RE> kNfseLida[] = {
    {"NumeroNFSe", &RE::NumeroNota, &RS::NumeroNota},
    {"LinkNFSe", &RE::Link, &RS::Link},
    {"CodigoVerificacao", &RE::CodigoVerificacao, &RS::CodigoVerificacao},
};
template <class R, size_t N>
void LerResposta(const TFiscXmlNode* x, const TCampoLido<R> (&campos)[N], TDateTime data, R& r) {
  // Each call adds a summary but overwrites the response. After an answer with three notes,
  // Resumos has gained three entries and the response holds the third note's fields.
  auto& res = r.Resumos().New();
  for (const auto& c : campos) {
    const std::string v = Texto(x, c.tag);
    // Comparing the member pointer picks out the link row, the one value whose "&amp;" is undone.
    // The response is assigned first and the summary copies from it.
    res.*c.resumo = r.*c.resposta = c.resposta == &R::Link ? texto::Substituir(v, "&amp;", "&") : v;
  }
  res.Data = r.Data = data;
}
}  // namespace

void TFiscNFSeProviderCTA200::GuardarNota(const TFiscXmlNode* e, const std::string& rps,
                                          const TNFSeWebserviceResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  // Without an RPS number the note is looked up by r.NumeroNota, so callers read the returned
  // fields into the response before calling this.
  SalvarXmlNfse(CarregarXmlNfse(!rps.empty() ? notas.FindByRps(rps) : notas.FindByNFSe(r.NumeroNota), e->OuterXml()));
}

void TFiscNFSeProviderCTA200::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r, "a", "mensagem");
    // Taken after the messages are read and before anything else can add an error, so it means
    // that the answer itself brought none.
    const bool sucesso = r.Erros().Count() == 0;
    const TFiscXmlNode* ultimo = raiz;
    for (const TFiscXmlNode* e : raiz->Childrens()) {
      if (e->NodeType() != dfe::ntElement || e->LocalName() != "Nfse") continue;
      ultimo = e;
      LerResposta(e, kNfseLida, DataHora(e, "DataEmissaoNFSe"), r);
      GuardarNota(e, Texto(Filho(e, "IdentificacaoRps"), "Numero"), r);
    }
    // The missing note is an error of its own only when the answer carried no message; otherwise
    // those messages already explain it.
    if (ultimo == raiz && sucesso) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    // The RPS state is read only when there were messages, from the last "Nfse" or from the root
    // if there was none. It gets a summary of its own, next to any made for the notes.
    const TFiscXmlNode* rps = sucesso ? nullptr : Filho(ultimo, "Rps");
    if (!rps) return;
    r.NumeroRps = Texto(rps, "NumeroRPS");
    r.DescSituacao = Texto(rps, "EstadoDoRPS");
    auto& res = r.Resumos().New();
    res.NumeroRps = r.NumeroRps;
    res.DescSituacao = r.DescSituacao;
  });
}

void TFiscNFSeProviderCTA200::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  // The checks stop at the first missing value and leave ArquivoEnvio unassigned. The number must
  // be present because it serves both as the "Id" attribute and as "Numero".
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = "<CancelaNfse " + FConfigWebServices.AtribVerLote + "=\"" + FConfigWebServices.VersaoDados +
                   "\" Id=\"" + texto::EscaparXml(i.NumeroNFSe) + "\">" + Cabecalho(true) +
                   "</Prestador><Nfse><IdentificacaoNfse><Numero>" + texto::EscaparXml(i.NumeroNFSe) +
                   "</Numero><Justificativa>" + texto::EscaparXml(i.MotCancelamento) +
                   "</Justificativa></IdentificacaoNfse></Nfse></CancelaNfse>";
}

void TFiscNFSeProviderCTA200::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  // Decided on the raw text, before parsing: only a lower-case "<nfse>" without attributes selects
  // the list form. Anything else is read as a single answer, with its fields directly under the
  // root.
  const bool lista = r.ArquivoRetorno.find("<nfse>") != std::string::npos;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r, "a", "mensagem");
    const bool sucesso = r.Erros().Count() == 0;
    // The seven fields in the answer's order (number, series, date with
    // time, link, code, situation, description), so an unreadable date
    // keeps the number and series already read; the summary comes last.
    auto campos = [&](const TFiscXmlNode* x) {
      r.NumeroNota = Texto(x, "numero_nfse");
      r.SerieNota = Texto(x, "serie_nfse");
      // The time is optional and is joined to the date with a space. The text is read day first,
      // so "05/03" is the fifth of March; a blank date leaves the zero date and ignores the time.
      const std::string data = Texto(x, "data_nfse"), hora = Texto(x, "hora_nfse");
      // An unreadable date or time raises: the answer's error (X999).
      r.Data = texto::TrimFisc(data).empty()
                   ? TDateTime{}
                   : texto::TextoParaDataHora(hora.empty() ? data : data + " " + hora, texto::odDiaMesAno);
      r.Link = texto::Substituir(Texto(x, "link_nfse"), "&amp;", "&");
      r.Protocolo = Texto(x, "cod_verificador_autenticidade");
      r.Situacao = Texto(x, "situacao_codigo_nfse");
      r.DescSituacao = Texto(x, "situacao_descricao_nfse");
      auto& res = r.Resumos().New();
      res.NumeroNota = r.NumeroNota;
      res.SerieNota = r.SerieNota;
      res.Data = r.Data;
      res.Link = r.Link;
      res.Protocolo = r.Protocolo;
      res.Situacao = r.Situacao;
      res.DescSituacao = r.DescSituacao;
    };
    // The single form's fields are read whatever the messages said.
    if (!lista) return campos(raiz);
    bool alguma = false;
    for (const TFiscXmlNode* e : raiz->Childrens()) {
      if (e->NodeType() != dfe::ntElement || e->LocalName() != "nfse") continue;
      alguma = true;
      if (const TFiscXmlNode* nf = Filho(e, "nf")) campos(nf);
      // Comes after the fields because GuardarNota falls back on the note number just read when
      // "rps" has none. It stores the whole "nfse" element, not just the inner "nf".
      GuardarNota(e, Texto(Filho(e, "rps"), "nro_recibo_provisorio"), r);
    }
    if (!alguma && sucesso) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

}  // namespace quinvo::nfse
