/*
 * Turns a service note into the vendor's nfse XML, sends it or a cancellation through one SOAP
 * operation, and copies the answer into the response object. The writer fills the document from
 * field tables; EnvolverRps strips its root and Pedido surrounds the content with municipality,
 * moment and token. Chamar then escapes header and message into the two arguments,
 * TratarXmlRetornado undoes the escaping of the answer, and LerRetorno picks out fields and
 * errors. The provider's header text in FConfigMsgDados is shared state: it depends on the
 * environment setting, so both request builders renew it before they fill ArquivoEnvio.
 */
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/cta.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

using namespace dfe;  // the field kinds

// ---- CTAConsult writer -------------------------------------------------------------

namespace {

// The TOM code of an IBGE code text (empty when it has none).
std::string Tom(const std::string& ibge) {
  // The text must be digits alone apart from outer blanks: "3550308" is looked up, while
  // "3550308-X" differs from its own digits and yields an empty text instead of a wrong
  // municipality.
  const std::string d = texto::SomenteNumeros(ibge);
  // Fewer than ten digits keeps std::stoi within its range: the largest value, 999999999, fits 32
  // bits, while a longer text would make it throw. Rejected text becomes 0, which the next line
  // turns into an empty code, as it does for a literal "0".
  const int32_t codigo = !d.empty() && d == texto::TrimFisc(ibge) && d.size() < 10 ? std::stoi(d) : 0;
  return codigo == 0 ? std::string() : texto::TrimFisc(FiscNFSeXConversao::IBGEToTOM(codigo));
}

// The issuer and the intermediary as the layout sees a party.
struct TPessoa {
  // References, not copies: a TPessoa is valid only while the note it was built from lives, so it
  // is made as a local, used for one call of Pessoa and dropped.
  const std::string &doc, &inscricao, &razao;
  const TEndereco& endereco;
  const TContato& contato;
};

// Two kinds of row are used below. QV rows read the writer's TLinhaCtx, DE rows read an object of
// the type they name as x. The context travels as const void*, so the compiler cannot catch a
// table given the wrong object; change a row's kind and its Campos call together.
#define QV QUINVO_LINHA
#define DE QUINVO_LINHA_DE
// Rows are written in table order, so moving one moves its element in the document. Street and
// number share one element: "Rua A" and "10" become "Rua A, 10". The state abbreviation fills both
// the code and the description. The tag spellings, such as codigoMunipio, go out literally.
const TCampo kEndereco[] = {
    Linha(tcStr, "logradouro", 1, 60, 1, DE(TEndereco, x.Endereco + ", " + x.Numero)),
    Linha(tcStr, "complemento", 1, 60, 1, DE(TEndereco, x.Complemento)),
    Linha(tcStr, "bairro", 1, 60, 1, DE(TEndereco, x.Bairro)),
    Linha(tcStr, "cep", 1, 8, 1, DE(TEndereco, x.CEP)),
    Linha(tcStr, "codigoMunipio", 1, 5, 1, DE(TEndereco, Tom(x.CodigoMunicipio))),
    Linha(tcStr, "descricaoMunicipio", 1, 60, 1, DE(TEndereco, x.xMunicipio)),
    Linha(tcStr, "codigoEstado", 2, 2, 1, DE(TEndereco, x.UF)),
    Linha(tcStr, "descricaoEstado", 2, 2, 1, DE(TEndereco, x.UF)),
};
// A party's fields before and after its address.
const TCampo kPessoa[] = {
    Linha(tcStr, "inscricaoMunicipal", 1, 16, 1, DE(TPessoa, x.inscricao)),
    Linha(tcStr, "razaoSocial", 1, 60, 1, DE(TPessoa, x.razao)),
};
// Goes after the address, which is why it is a separate table from kPessoa: Pessoa inserts the
// address between the two.
const TCampo kContato[] = {
    Linha(tcStr, "email", 1, 100, 1, DE(TPessoa, x.contato.Email)),
    Linha(tcStr, "telefoneDdd", 1, 2, 1, DE(TPessoa, x.contato.DDD)),
    Linha(tcStr, "telefoneNumero", 1, 10, 1, DE(TPessoa, x.contato.Telefone)),
};
// The identified taker: the same places, most of them optional.
const TCampo kTomador[] = {
    Linha(tcStr, "inscricaoMunicipal", 1, 16, 0, QV(c.n.Tomador.IdentificacaoTomador.InscricaoMunicipal)),
    Linha(tcStr, "razaoSocial", 1, 60, 1, QV(c.n.Tomador.RazaoSocial)),
};
// Reads the note context, not a TPessoa, so the taker has its own pair of tables. The trade name
// goes here as apelido, a field kContato does not have.
const TCampo kContatoTomador[] = {
    Linha(tcStr, "email", 1, 100, 0, QV(c.n.Tomador.Contato.Email)),
    Linha(tcStr, "telefoneDdd", 1, 2, 0, QV(c.n.Tomador.Contato.DDD)),
    Linha(tcStr, "telefoneNumero", 1, 10, 0, QV(c.n.Tomador.Contato.Telefone)),
    Linha(tcStr, "apelido", 1, 60, 0, QV(c.n.Tomador.NomeFantasia)),
};
// The list item loses its punctuation: "01.05" goes out as "0105", within the limit of five. The
// service text written here is the same Discriminacao that kDescricaoNota repeats under a limit of
// 256 instead of 100.
const TCampo kAtividade[] = {
    Linha(tcStr, "codigoServico", 1, 5, 1, QV(texto::SomenteNumeros(c.n.Servico.ItemListaServico))),
    Linha(tcStr, "descricaoServico", 1, 100, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
    Linha(tcStr, "codigoAtividade", 1, 20, 1, QV(c.n.Servico.CodigoCnae)),
    Linha(tcStr, "descricaoAtividade", 1, 100, 1, QV(c.n.Servico.Descricao)),
};
// The place where the service is rendered, taken from the service data and not from a party's
// address. The municipality code is converted to TOM as in kEndereco, and is empty when there is
// no match.
const TCampo kLocalDaPrestacao[] = {
    Linha(tcStr, "codigoEstado", 2, 2, 1, QV(c.n.Servico.UFPrestacao)),
    Linha(tcStr, "descricaoEstado", 2, 2, 1, QV(c.n.Servico.UFPrestacao)),
    Linha(tcStr, "codigoMunipio", 1, 5, 1, QV(Tom(c.n.Servico.CodigoMunicipio))),
    Linha(tcStr, "descricaoMunicipio", 1, 60, 1, QV(c.n.Servico.MunicipioPrestacaoServico)),
};
// Kept apart from kAtividade because localPrestacao stands between them. The tax type is the code
// from kTributacaoCTA, for instance "4" for ttTributavel; a value absent from that table gives an
// empty text.
const TCampo kTributacaoAtividade[] = {
    Linha(tcStr, "tipoTributacao", 1, 1, 1, QV(c.p.TributacaoToStr(c.n.Servico.Tributacao))),
    Linha(tcStr, "tipoRecolhimento", 1, 1, 1, QV(c.n.TipoRecolhimento)),
    Linha(tcDe4, "aliquota", 1, 7, 1, QV(c.n.Servico.Valores.Aliquota)),
};
const TCampo kDeducoes[] = {Linha(tcStr, "tipo", 1, 1, 1, QV(c.p.TipoDeducaoToStr(c.n.Servico.Valores.TipoDeducao)))};
const TCampo kDescricaoNota[] = {
    Linha(tcStr, "descricaoNota", 1, 256, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
};
// An item, with the provider that converts its taxable flag.
struct TItem {
  const TItemServicoCollectionItem& i;
  IFiscNFSeXProvider& p;
};
#define ITEM(expr) DE(TItem, expr)
// The flag is converted by the provider, so a row needs both the item and the provider; that is
// why TItem pairs them instead of passing the item alone.
const TCampo kItem[] = {
    Linha(tcStr, "tributavel", 1, 5, 1, ITEM(x.p.SimNaoToStr(x.i.Tributavel))),
    Linha(tcStr, "descricao", 1, 60, 1, ITEM(x.i.Descricao)),
    Linha(tcInt, "quantidade", 1, 4, 1, ITEM(InteiroCTA(x.i.Quantidade))),
    Linha(tcDe2, "valorUnitario", 1, 15, 1, ITEM(x.i.ValorUnitario)),
    Linha(tcDe2, "valorTotal", 1, 15, 1, ITEM(x.i.ValorTotal)),
};
#undef ITEM
#define VAL(campo) QV(c.n.Servico.Valores.campo)
// ValorDeducoes feeds two elements: deductions of 150 appear as both valorTotalDeducao and
// valorReducaoBC. The note's total is the net value, while valorTotalServico is the gross service
// value. The tag valotTotalNota is sent exactly as spelled.
const TCampo kTotais[] = {
    Linha(tcDe2, "valotTotalNota", 1, 15, 1, VAL(ValorLiquidoNfse)),
    Linha(tcDe2, "valorTotalServico", 1, 15, 1, VAL(ValorServicos)),
    Linha(tcDe2, "valorTotalDeducao", 1, 15, 1, VAL(ValorDeducoes)),
    Linha(tcDe2, "valorTotalISS", 1, 15, 1, VAL(ValorIss)),
    Linha(tcDe2, "valorReducaoBC", 1, 15, 1, VAL(ValorDeducoes)),
};
#undef VAL
#define IMP(expr) DE(TImpostoCollectionItem, expr)
// The context is the tax entry itself, whose address GerarListaImpostos passes. The cast gives the
// integer row a whole-number type whatever the type of Codigo.
const TCampo kImposto[] = {
    Linha(tcInt, "codigoImposto", 1, 4, 1, IMP(static_cast<long long>(x.Codigo))),
    Linha(tcStr, "descricaoImposto", 1, 60, 1, IMP(x.Descricao)),
    Linha(tcDe4, "aliquota", 1, 8, 1, IMP(x.Aliquota)),
    Linha(tcDe2, "valorImposto", 1, 15, 1, IMP(x.Valor)),
};
#undef IMP
#undef DE
#undef QV

}  // namespace

// The type of contexto is not checked: it must point to what the rows of campos read, a TLinhaCtx
// for QV rows or the type named in the DE rows, and must stay alive during the call.
void TNFSeW_CTAConsult::Campos(TFiscXmlNode* g, std::span<const TCampo> campos, const void* contexto) {
  grupo::EscreverCampos(*this, g, campos, contexto, 0);
}

// Takes ownership of the finished address element and places it between the two field groups, so
// the order of the calls below is the order of the elements.
void TNFSeW_CTAConsult::Pessoa(TFiscXmlNode* g, const std::string& doc, TFiscXmlNodePtr endereco,
                               std::span<const TCampo> antes, std::span<const TCampo> depois, const void* contexto) {
  // The choice rests on the raw length, so doc must come as digits only: 14 digits give kind "2"
  // and cnpj, 11 give kind "1" and cpf. A CPF with its dots and dash also has 14 characters and
  // would take the cnpj branch. An empty document takes the cpf branch.
  const bool cnpj = doc.size() >= 14;
  Campo(g, tcStr, "tipoPessoa", 1, 1, 1, std::string(cnpj ? "2" : "1"));
  if (cnpj) Campo(g, tcStr, "cnpj", 14, 14, 1, doc);
  else Campo(g, tcStr, "cpf", 11, 11, 1, doc);
  Campos(g, antes, contexto);
  g->AppendChild(std::move(endereco));
  Campos(g, depois, contexto);
}

TFiscXmlNodePtr TNFSeW_CTAConsult::Endereco(const TEndereco& e) {
  auto g = CreateElement("endereco");
  Campos(g.get(), kEndereco, &e);
  return g;
}

void TNFSeW_CTAConsult::Lista(TFiscXmlNode* pai, const char* tag, int total,
                              const std::function<void(TFiscXmlNode*, int)>& campos) {
  for (int i = 0; i < total; ++i) {
    // The element is attached before it is filled; pai owns it and e is a plain pointer into the
    // tree.
    TFiscXmlNode* e = pai->AppendChild(CreateElement(tag));
    // Numbering starts at 1 while the index given to campos starts at 0: the third entry has nItem
    // "3" and is filled with index 2.
    e->SetAttribute("nItem", std::to_string(i + 1));
    campos(e, i);
  }
  // Checked after the loop, so entries beyond 99 are still written and the excess shows up only as
  // an alert.
  AlertarOcorrencias(total, 99, "#", tag);
}

TLinhaCtx TNFSeW_CTAConsult::Contexto() const {
  // Built on request from the current note and options. Callers keep the result in a local
  // variable because Campos receives its address.
  return TLinhaCtx{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha};
}

// Starts by clearing the alerts and the document, so a second call on the same writer does not mix
// two notes. It returns true even when fields raised alerts; a caller has to look at the alert
// list to learn of them.
bool TNFSeW_CTAConsult::GerarXml() {
  Configuracao();
  ListaDeAlertas().Clear();
  Opcoes().SetDecimalChar('.');
  Document().Clear();
  Document().SetRoot(CreateElement("nfse"));
  TFiscXmlNode* r = Document().Root();
  r->AppendChild(GerarPrestador());
  r->AppendChild(GerarTomador());
  // The intermediary's document decides whether the group exists; a name or address without it is
  // not written. The issuer's group has no such condition.
  if (!NFSe.Intermediario.Identificacao.CpfCnpj.empty()) r->AppendChild(GerarIntermediador());
  r->AppendChild(GerarAtividadeExecutada());
  r->AppendChild(GerarDeducoes());
  r->AppendChild(GerarDetalhamentoNota());
  return true;
}

TFiscXmlNodePtr TNFSeW_CTAConsult::GerarPrestador() {
  auto g = CreateElement("prestador");
  const auto& p = NFSe.Prestador;
  const TPessoa prestador{p.IdentificacaoPrestador.CpfCnpj, p.IdentificacaoPrestador.InscricaoMunicipal, p.RazaoSocial,
                          p.Endereco, p.Contato};
  Pessoa(g.get(), prestador.doc, GerarEnderecoPrestador(), kPessoa, kContato, &prestador);
  return g;
}

// An unidentified taker holds only the flag.
TFiscXmlNodePtr TNFSeW_CTAConsult::GerarTomador() {
  auto g = CreateElement("tomador");
  const std::string& doc = NFSe.Tomador.IdentificacaoTomador.CpfCnpj;
  // "1" marks an identified taker, "2" an unidentified one. The same test decides below whether
  // the party's fields follow, so flag and content agree.
  Campo(g.get(), tcStr, "tomadorIdentificado", 1, 1, 1, std::string(doc.empty() ? "2" : "1"));
  const TLinhaCtx c = Contexto();
  // Passes the note context and not a TPessoa, because kTomador and kContatoTomador consist of QV
  // rows.
  if (!doc.empty()) Pessoa(g.get(), doc, GerarEnderecoTomador(), kTomador, kContatoTomador, &c);
  return g;
}

TFiscXmlNodePtr TNFSeW_CTAConsult::GerarIntermediador() {
  auto g = CreateElement("intermediador");
  const auto& im = NFSe.Intermediario;
  const TPessoa intermediario{im.Identificacao.CpfCnpj, im.Identificacao.InscricaoMunicipal, im.RazaoSocial,
                              im.Endereco, im.Contato};
  Pessoa(g.get(), intermediario.doc, GerarEnderecoIntermediador(), kPessoa, kContato, &intermediario);
  return g;
}

TFiscXmlNodePtr TNFSeW_CTAConsult::GerarEnderecoPrestador() { return Endereco(NFSe.Prestador.Endereco); }
TFiscXmlNodePtr TNFSeW_CTAConsult::GerarEnderecoTomador() { return Endereco(NFSe.Tomador.Endereco); }
TFiscXmlNodePtr TNFSeW_CTAConsult::GerarEnderecoIntermediador() { return Endereco(NFSe.Intermediario.Endereco); }

TFiscXmlNodePtr TNFSeW_CTAConsult::GerarAtividadeExecutada() {
  auto g = CreateElement("atividadeExecutada");
  const TLinhaCtx c = Contexto();
  Campos(g.get(), kAtividade, &c);
  g->AppendChild(GerarLocalPrestacao());
  Campos(g.get(), kTributacaoAtividade, &c);
  return g;
}

TFiscXmlNodePtr TNFSeW_CTAConsult::GerarLocalPrestacao() {
  auto g = CreateElement("localPrestacao");
  const TLinhaCtx c = Contexto();
  Campos(g.get(), kLocalDaPrestacao, &c);
  return g;
}

TFiscXmlNodePtr TNFSeW_CTAConsult::GerarDeducoes() {
  auto g = CreateElement("deducoes");
  const TLinhaCtx c = Contexto();
  Campos(g.get(), kDeducoes, &c);
  return g;
}

TFiscXmlNodePtr TNFSeW_CTAConsult::GerarDetalhamentoNota() {
  auto g = CreateElement("detalhamentoNota");
  const TLinhaCtx c = Contexto();
  Campos(g.get(), kDescricaoNota, &c);
  g->AppendChild(GerarItensServico());
  g->AppendChild(GerarTotais());
  // GerarImpostosFederais returns null for a note without taxes, hence the test before appending;
  // the group is then left out entirely instead of being written empty.
  if (auto impostos = GerarImpostosFederais()) g->AppendChild(std::move(impostos));
  return g;
}

TFiscXmlNodePtr TNFSeW_CTAConsult::GerarItensServico() {
  auto g = CreateElement("itensServico");
  GerarListaItensServico(g.get());
  return g;
}

void TNFSeW_CTAConsult::GerarListaItensServico(TFiscXmlNode* itensServico) {
  const auto& itens = NFSe.Servico.ItemServico;
  Lista(itensServico, "item", itens.Count(), [&](TFiscXmlNode* e, int i) {
    // The item holds references to the collection entry and the provider and lives for this one
    // callback, which is as long as Campos needs it.
    const TItem item{itens.Items(i), FpAOwner};
    Campos(e, kItem, &item);
  });
}

TFiscXmlNodePtr TNFSeW_CTAConsult::GerarTotais() {
  auto g = CreateElement("totais");
  const TLinhaCtx c = Contexto();
  Campos(g.get(), kTotais, &c);
  return g;
}

// Nothing without a tax.
TFiscXmlNodePtr TNFSeW_CTAConsult::GerarImpostosFederais() {
  if (NFSe.Servico.Imposto.Count() == 0) return nullptr;
  auto g = CreateElement("impostosFederais");
  GerarListaImpostos(g.get());
  return g;
}

void TNFSeW_CTAConsult::GerarListaImpostos(TFiscXmlNode* impostosFederais) {
  const auto& impostos = NFSe.Servico.Imposto;
  Lista(impostosFederais, "imposto", impostos.Count(),
        [&](TFiscXmlNode* e, int i) { Campos(e, kImposto, &impostos.Items(i)); });
}

// ---- CTAConsult reader ---------------------------------------------------------------

bool TNFSeR_CTAConsult::LerXml() {
  // Loads the document before the kind is decided; the root goes on to the chosen reader, although
  // neither reader uses it.
  const TFiscXmlNode* raiz = CarregarDocumento();
  // A note of the vendor holds the text "NOTA" (in capitals); anything
  // else is an RPS.
  tpXML = Arquivo.find("NOTA") != std::string::npos ? txmlNFSe : txmlRPS;
  // The kind is kept in the reader and in the note, so later users of the note know whether it
  // came from an NFS-e or an RPS.
  NFSe.tpXML = tpXML;
  const bool lido = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return lido;
}

// Nothing of the vendor's document is mapped: an NFS-e takes only its
// link from its other information.
bool TNFSeR_CTAConsult::LerXmlNfse(const TFiscXmlNode*) {
  LerCampoLink();
  return true;
}

// Accepts the RPS without taking a field from it; the true becomes the result of LerXml.
bool TNFSeR_CTAConsult::LerXmlRps(const TFiscXmlNode*) { return true; }

// ---- CTAConsult web service ---------------------------------------------------------

std::string TFiscNFSeXWebserviceCTAConsult::Chamar(const std::string& cabecalho, const std::string& m,
                                                   const char* resposta) {
  // Keeps the message as it was before escaping, unlike the text placed in the body below.
  FPMsgOrig = m;
  // Comes before the body is built and sent: the message carries the authorization token in
  // readable form, so the connection must be TLS.
  ExigirTls(FURL, FOwner);
  // The service namespace belongs to the CTAConsult provider. With a provider of another class the
  // cast gives null and the wsn prefix is declared with an empty namespace.
  const auto* p = dynamic_cast<const TFiscNFSeProviderCTAConsult*>(FOwner.Provider());
  const std::string ns = p ? p->NameSpaceServico() : std::string();
  // Both arguments as text: markup and its own entities escaped, so the
  // service reads back exactly the messages.
  const std::string corpo = "<wsn:executar><arg0>" + texto::EscaparXml(cabecalho) + "</arg0><arg1>" +
                            texto::EscaparXml(m) + "</arg1></wsn:executar>";
  // The path leads through "return" to the answer's own element. That inner element can be found
  // because TratarXmlRetornado turns the escaped text inside "return" into markup.
  return Executar("", corpo, {"return", resposta}, {"xmlns:wsn=\"" + ns + "\""});
}

std::string TFiscNFSeXWebserviceCTAConsult::GerarNFSe(const std::string& cabecalho, const std::string& m) {
  return Chamar(cabecalho, m, "retornoNfseLote");
}

std::string TFiscNFSeXWebserviceCTAConsult::Cancelar(const std::string& cabecalho, const std::string& m) {
  // Cabecalho() writes the root name for sending, and the cancellation header differs from it in
  // that name, so the ready text is adapted here. If the root is renamed in Cabecalho(), this
  // search text must follow, or cancellations go out with the sending header.
  return Chamar(texto::Substituir(cabecalho, "cabecalhoNfseLote", "cabecalhoCancelamentoNfseLote"), m,
                "retornoCancelamentoNfseLote");
}

std::string TFiscNFSeXWebserviceCTAConsult::TratarXmlRetornado(const std::string& aXML) {
  // The Body's content with its entities decoded, so that the escaped answer
  // inside "return" becomes elements; no declaration, line breaks or
  // standard prefixes.
  const std::string corpo = dfe::RemoverPrefixosPadrao(dfe::RemoverQuebrasDeLinha(
      RetirarDeclaracaoXml(TrocarEntidadesHtml(TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML), true))));
  // A "return" holding only a text is the vendor's message: an error, not
  // an answer without errors.
  if (const std::string ret = texto::TrimFisc(LerConteudoElemento(corpo, "return"));
      !ret.empty() && ret.find('<') == std::string::npos)
    return RespostaOuMensagemCTA(ret);
  // Reached when "return" contains elements, or is empty or absent; in these cases the decoded
  // content goes on unchanged.
  return corpo;
}

std::vector<std::string> TFiscNFSeXWebserviceCTAConsult::FormasCredenciais() const {
  const std::string& k = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAutoriz;
  if (k.empty()) return {};
  // Escaped twice because the token is: Pedido escapes it inside the message and Chamar escapes
  // the whole message again. A key with an ampersand therefore never appears in the sent body in
  // its configured form. If either escaping changes, this must change with it.
  return {texto::EscaparXml(texto::EscaparXml(k))};
}

// ---- CTAConsult provider -------------------------------------------------------------

std::string TFiscNFSeProviderCTAConsult::NameSpaceMensagem() const { return "http://www.ctaconsult.com/nfse"; }

std::string TFiscNFSeProviderCTAConsult::NameSpaceServico() const { return "http://ws.ctaconsult.com/"; }

void TFiscNFSeProviderCTAConsult::Configuracao() {
  // The common settings come first, since the assignments below replace some of them.
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.DetalharServico = true;
  g.ConsultaLote = g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  // The key replaces the certificate as credential: Pedido writes it as the token of each message.
  g.Autenticacao.RequerChaveAutorizacao = true;
  // Clears the inherited services, so that the two enabled on the next line are the only ones
  // offered.
  g.ServicosDisponibilizados = {};
  g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.CancelarNfse = true;
  FConfigMsgDados.UsarNumLoteConsLote = true;
  SetXmlNameSpace(NameSpaceMensagem());
  // Reflects the environment at configuration time; it is a starting value that the request
  // builders overwrite.
  FConfigMsgDados.DadosCabecalho = Cabecalho();
  SetNomeXSD("***");
  // Set after SetNomeXSD, so these two file names are the ones that remain for sending and
  // cancelling.
  FConfigSchemas.GerarNFSe = "RecepcaoNFSe_v1.00.xsd";
  FConfigSchemas.CancelarNFSe = "CancelamentoNFSe_v1.00.xsd";
  FConfigSchemas.Validar = true;
}

namespace {
struct TCodigoTributacao {
  TTributacao valor;
  const char* codigo;
  const char* descricao;
};
// One table serves both directions and the description. Values and codes each occur once, so a
// conversion there and back gives the same value: ttImune gives "2" and "2" gives ttImune. Keep a
// new row unique in both columns, because the searches stop at the first match.
constexpr TCodigoTributacao kTributacaoCTA[] = {
    {ttIsentaISS, "1", "1 - Isenta de ISS"},
    {ttImune, "2", "2 - Imune"},
    {ttExigibilidadeSusp, "3", "3 - Exigibilidade Susp.Dec.J/Proc.A"},
    {ttTributavel, "4", "4 - Tributável"},
    {ttNaoIncidencianoMunic, "5", "5 - Não Incidência no Município"},
    {ttTributavelSN, "6", "6 - Tributável S.N."},
    {ttTributavelFixo, "7", "7 - Tributável Fixo"},
    {ttNaoTributavel, "8", "8 - Não Tributável"},
    {ttMEI, "9", "9 - Micro Empreendedor Individual(MEI)"},
};
// The pointer refers to the static table and needs no release. Null means the value has no row,
// which both callers turn into an empty text.
const TCodigoTributacao* Tributacao(TTributacao v) {
  for (const auto& c : kTributacaoCTA)
    if (c.valor == v) return &c;
  return nullptr;
}
}  // namespace

std::string TFiscNFSeProviderCTAConsult::TributacaoToStr(TTributacao v) {
  const auto* c = Tributacao(v);
  return c ? c->codigo : "";
}
TTributacao TFiscNFSeProviderCTAConsult::StrToTributacao(bool& ok, std::string_view s) {
  for (const auto& c : kTributacaoCTA)
    if (s == c.codigo) {
      ok = true;
      return c.valor;
    }
  // The value returned with ok false is only a filler. The valid code "1" also returns
  // ttIsentaISS, so callers must test ok and not the value.
  ok = false;
  return ttIsentaISS;
}
std::string TFiscNFSeProviderCTAConsult::TributacaoDescricao(TTributacao v) {
  const auto* c = Tributacao(v);
  return c ? c->descricao : "";
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderCTAConsult::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceCTAConsult>(m, "text/xml");
}

std::string TFiscNFSeProviderCTAConsult::EnvolverRps(const std::string& rps) {
  // Drops the writer's nfse root and keeps its children, since they are placed directly inside the
  // nfseLote element that Pedido creates.
  return LerConteudoElemento(rps, "nfse");
}

// The program chooses the environment after the municipality (which
// configures the provider): the header follows the component's setting at
// the time of each request, so a production request never says "2".
std::string TFiscNFSeProviderCTAConsult::Cabecalho() const {
  // Only code 1 counts as production; any other value gives "2".
  const bool producao = FAOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 1;
  return "<cabecalhoNfseLote xmlns=\"" + NameSpaceMensagem() + "\"><versao>1.00</versao><ambiente>" +
         (producao ? "1" : "2") + "</ambiente></cabecalhoNfseLote>";
}

// The order of the parts is fixed here. `antes` and `depois` are inserted as they are, so callers
// must pass well-formed XML with its values already escaped; the token is escaped here. The
// municipality is the configured one in TOM form, and its element stays empty when there is no TOM
// code.
std::string TFiscNFSeProviderCTAConsult::Pedido(const char* tag, TDateTime momento, const std::string& antes,
                                                const std::string& depois) {
  const auto& cfg = FAOwner.ConfiguracoesNFSe().Geral();
  return std::string("<") + tag + " xmlns=\"" + NameSpaceMensagem() + "\"><codigoMunicipio>" +
         Tom(std::to_string(cfg.CodigoMunicipio())) + "</codigoMunicipio><dtEmissao>" + MomentoCTA(momento) +
         "</dtEmissao>" + antes + "<autenticacao><token>" + texto::EscaparXml(cfg.Emitente.WSChaveAutoriz) +
         "</token></autenticacao>" + depois + "</" + tag + ">";
}

void TFiscNFSeProviderCTAConsult::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  FConfigMsgDados.DadosCabecalho = Cabecalho();
  // The moment is the time of building the request, not a date from the note. The note's XML is
  // inserted unescaped because it has to remain elements at this stage; Chamar escapes the
  // complete message later.
  r.ArquivoEnvio = Pedido("nfseLote", NowLocal(), "<notaIntermediada>2</notaIntermediada>", p.Xml);
}

void TFiscNFSeProviderCTAConsult::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                    const std::string& lista, const std::string& mensagem) {
  if (!raiz) return;
  const TFiscXmlNode* l = Filho(raiz, lista);
  // Without a list element the messages are sought directly under the root, so both shapes of
  // answer are read. For the plain-text root "a", called with "erros" and "erro", this loop
  // matches nothing and the second one adds the message, so it is not reported twice.
  if (!l) l = raiz;
  for (const TFiscXmlNode* m : l->Childrens())
    if (m->NodeType() == dfe::ntElement && m->LocalName() == mensagem)
      r.AdicionarErro(Texto(m, "codigo"), Texto(m, "descricao"));
  // A plain-text answer: its one message.
  if (raiz->LocalName() == "a")
    for (const TFiscXmlNode* m : raiz->Childrens())
      if (m->NodeType() == dfe::ntElement && m->LocalName() == "mensagem")
        r.AdicionarErro(Texto(m, "codigo"), Texto(m, "Mensagem"));
}

namespace {
// The fields of the answer's root, then its error list.
template <class R>
using TCampoLido = std::pair<const char*, std::string R::*>;
using RE = TNFSeEmiteResponse;
using RC = TNFSeCancelaNFSeResponse;
// Each row ties a tag under the root to a member of the response, so reading another field takes
// one more row. The note's chaveSeguranca lands in CodigoVerificacao; a cancellation sends an
// element of the same name, filled from ChaveNFSe.
constexpr TCampoLido<RE> kRetornoEmissao[] = {
    {"protocolo", &RE::Protocolo},         {"codigoStatus", &RE::Situacao},
    {"numeroNota", &RE::NumeroNota},       {"linkPdfNota", &RE::Link},
    {"chaveSeguranca", &RE::CodigoVerificacao},
};
constexpr TCampoLido<RC> kRetornoCancelamento[] = {{"protocolo", &RC::Protocolo}, {"codigoStatus", &RC::Situacao}};

template <class R, size_t N>
void LerRetorno(TFiscNFSeProviderCTAConsult& p, R& r, const TCampoLido<R> (&campos)[N]) {
  // The callback may receive no root; the response's fields then keep their values. With a root,
  // fields are copied before the errors are read, so a protocol or status is kept even when the
  // answer also lists errors.
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    for (const auto& [tag, membro] : campos) r.*membro = Texto(raiz, tag);
    p.LerMensagensRetorno(raiz, r, "erros", "erro");
  });
}
}  // namespace

void TFiscNFSeProviderCTAConsult::TratarRetornoEmitir(TNFSeEmiteResponse& r) { LerRetorno(*this, r, kRetornoEmissao); }

void TFiscNFSeProviderCTAConsult::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  // The checks stop at the first missing value: one error is added and ArquivoEnvio is not filled.
  // With both number and key missing, only X108 is reported.
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.ChaveNFSe.empty()) return (void)r.AdicionarErro("X118", "Chave da NFSe não informada.");
  if (texto::EhDataZero(i.DataEmissaoNFSe))
    return (void)r.AdicionarErro("X122", "Data Emissão da NFSe não informada.");
  FConfigMsgDados.DadosCabecalho = Cabecalho();
  // Here dtEmissao is the issue date of the note being cancelled, which is why a zero date is
  // refused above. Number and key are escaped by hand because Pedido inserts this part unchanged.
  r.ArquivoEnvio = Pedido("cancelamentoNfseLote", i.DataEmissaoNFSe, "",
                          "<numeroNota>" + texto::EscaparXml(i.NumeroNFSe) + "</numeroNota><chaveSeguranca>" +
                              texto::EscaparXml(i.ChaveNFSe) + "</chaveSeguranca>");
}

void TFiscNFSeProviderCTAConsult::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetorno(*this, r, kRetornoCancelamento);
}

}  // namespace quinvo::nfse
