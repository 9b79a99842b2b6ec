/*
 * Writes a service note in Simple's own XML, reads it back, and carries the SOAP calls that issue,
 * query, list and cancel notes. The writer is driven by constant tables of fields whose order is
 * the order of the elements, while the reader fetches the same elements by name. For each
 * operation the provider checks the input and leaves the request in ArquivoEnvio, or adds an error
 * and leaves it alone; the web service then adds the issuer's login and wraps it in the
 * operation's element. Answers go through LerMensagensRetorno, which turns status texts into
 * errors, and the queries also load and save each returned note.
 */
#include "nfse/providers/simple.h"

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/source_names.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"

namespace quinvo::nfse {

namespace {
// Both conversions below search this table from the top, so each value and each code must stay
// unique for a code to come back as the value it was written from.
constexpr std::pair<TTipoTributacaoRPS, std::string_view> kTributacaoSimple[] = {
    {ttTribnoMun, "N"}, {ttSimplesNacional, "S"}, {ttTribnoMunIsento, "I"},
    {ttRetidonoMun, "R"}, {ttTribforaMun, "P"}, {ttExpServicos, "T"},
};
constexpr const char* kNameSpaceSimple = "http://tempuri.org/";
}  // namespace

std::string TipoTributacaoRPSToStrSimple(TTipoTributacaoRPS v) {
  for (const auto& [t, c] : kTributacaoSimple)
    if (t == v) return std::string(c);
  return {};
}
// An unknown code and a real "N" both return ttTribnoMun; only ok tells them apart.
TTipoTributacaoRPS StrToTipoTributacaoRPSSimple(bool& ok, std::string_view s) {
  for (const auto& [t, c] : kTributacaoSimple)
    if (dfe::SameTextFisc(std::string(c), std::string(s))) {
      ok = true;
      return t;
    }
  ok = false;
  return ttTribnoMun;
}

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA
#define VAL(x) QV(c.n.Servico.Valores.x)
#define TOM(x) QV(c.n.Tomador.x)

// The k-th piece of 100 characters (not bytes: an accented letter stays whole).
std::string Observacao(const TNFSe& n, size_t k) {
  // k counts from zero. FirstChars gives the prefix of k * 100 characters, and its size in bytes
  // is the place where the piece starts. For k = 2 the first 200 characters are skipped and up to
  // 100 are taken.
  const std::string_view t = n.OutrasInformacoes;
  const std::string_view resto = t.substr(quinvo::text::FirstChars(t, k * 100).size());
  return std::string(quinvo::text::FirstChars(resto, 100));
}
// k is 1 to 10 as in the element's name, while Observacao counts from zero, hence k - 1. Only
// sObservacao1 is marked as required.
#define OBS(k) Linha(tcStr, "sObservacao" #k, 1, 100, k == 1 ? 1 : 0, QV(Observacao(c.n, k - 1)))

// These are the fields of the note that come before tTomador; a moved row moves its element in the
// XML. The receipt number keeps at most 18 digits because every 18-digit number fits in a long
// long, whose limit has 19, so atoll cannot overflow. The number, the return text and the
// verification code go out as zero or empty.
const TCampo kInicio[] = {
    Linha(tcStr, "sRetorno", 1, 2000, 1, QV(std::string())),
    Linha(tcStr, "sContribuinte", 1, 14, 1,
          QV(texto::LetrasENumerosMaiusculas(c.n.Prestador.IdentificacaoPrestador.CpfCnpj))),
    Linha(tcInt, "iRecibo", 1, 8, 1, QV(std::atoll(texto::SomenteNumeros(c.n.IdentificacaoRps.Numero).substr(0, 18).c_str()))),
    Linha(tcDat, "dDataRecibo", 1, 10, 1, QV(c.n.DataEmissao)),
    Linha(tcInt, "iNota", 1, 8, 1, QV(0LL)),
    Linha(tcStr, "sSerie", 1, 2, 1, QV(c.n.IdentificacaoRps.Serie)),
    Linha(tcDat, "dDataEmissao", 1, 10, 1, QV(c.n.DataEmissao)),
    Linha(tcStr, "sCodigoVerificador", 1, 2000, 1, QV(std::string())),
    Linha(tcStr, "sSituacao", 1, 1, 1, QV(std::string(c.n.StatusRps == srCancelado ? "C" : "N"))),
    Linha(tcStr, "sSt", 1, 1, 1, QV(std::string("N"))),
    Linha(tcStr, "sTributacao", 1, 1, 1, QV(TipoTributacaoRPSToStrSimple(c.n.TipoTributacaoRPS))),
    Linha(tcDe2, "nValorTotal", 1, 15, 1, VAL(ValorServicos)),
    Linha(tcDe2, "nValorIss", 1, 15, 1, VAL(ValorIss)),
    Linha(tcDe2, "nValorBaseCalculo", 1, 15, 1, VAL(BaseCalculo)),
};
// All of these rows have zero as their minimum number of occurrences, unlike the tables around
// them, so a customer with missing data is still accepted.
const TCampo kTomador[] = {
    Linha(tcStr, "sCPFTomador", 1, 14, 0, QV(texto::LetrasENumerosMaiusculas(c.n.Tomador.IdentificacaoTomador.CpfCnpj))),
    Linha(tcStr, "sNomeTomador", 1, 60, 0, TOM(RazaoSocial)),
    Linha(tcStr, "sCidadeTomador", 1, 70, 0, TOM(Endereco.xMunicipio)),
    Linha(tcStr, "sEnderecoTomador", 1, 80, 0, TOM(Endereco.Endereco)),
    Linha(tcStr, "sEmailTomador", 1, 50, 0, TOM(Contato.Email)),
    Linha(tcStr, "sUfTomador", 1, 2, 0, TOM(Endereco.UF)),
};
// This row stands in a table of its own because GerarTomador writes it only for a customer abroad.
const TCampo kExterior[] = {Linha(tcStr, "sTipoTomador", 1, 1, 0, QV(std::string("E")))};
// These fields stand between tTomador and tItens. iLinhas takes its value from the same list that
// GerarItens walks, so the count and the items agree.
const TCampo kMeio[] = {
    Linha(tcInt, "iLinhas", 2, 2, 1, QV(static_cast<long long>(c.n.Servico.ItemServico.Count()))),
    Linha(tcDe2, "nIrAliquota", 1, 15, 1, VAL(AliquotaIr)),
    Linha(tcDe2, "nIrValor", 1, 15, 1, VAL(ValorIr)),
    Linha(tcDe2, "nPisPasep", 1, 15, 1, VAL(ValorPis)),
    Linha(tcDe2, "nCofins", 1, 15, 1, VAL(ValorCofins)),
    Linha(tcDe2, "nInss", 1, 15, 1, VAL(ValorInss)),
    Linha(tcDe2, "nCsll", 1, 15, 1, VAL(ValorCsll)),
};
const TCampo kObservacoes[] = {OBS(1), OBS(2), OBS(3), OBS(4), OBS(5), OBS(6), OBS(7), OBS(8), OBS(9), OBS(10)};
#undef OBS
#undef TOM
#undef VAL

// It holds a reference to the item, so it may not outlive the collection's element; GerarItem
// builds it on the stack for one item.
struct TItemCtx {
  const TItemServicoCollectionItem& i;
  long long sequencia;
};
// Each field gets its value through a function without captures, which receives the context as a
// plain pointer and casts it to TItemCtx. The compiler cannot check that cast, so rows made with
// ITEM may only be evaluated with a TItemCtx.
#define ITEM(expr)                                        \
  [](const void* g) -> TFiscVariant {                     \
    const auto& c = *static_cast<const TItemCtx*>(g);     \
    return TFiscVariant(expr);                            \
  }
const TCampo kItem[] = {
    Linha(tcInt, "iSequencia", 1, 2, 1, ITEM(c.sequencia)),
    Linha(tcStr, "iServico", 1, 6, 1, ITEM(texto::SomenteNumeros(c.i.ItemListaServico))),
    Linha(tcStr, "sCNAE", 1, 9, 1, ITEM(c.i.CodigoCnae)),
    Linha(tcDe2, "nValorServico", 1, 15, 1, ITEM(c.i.ValorUnitario)),
    Linha(tcStr, "sDescricao", 1, 140, 1, ITEM(c.i.Descricao)),
    Linha(tcDe2, "nAliquota", 1, 15, 1, ITEM(c.i.Aliquota)),
    Linha(tcDe2, "nValorIss", 1, 15, 1, ITEM(c.i.ValorISS)),
    Linha(tcDe2, "nValorTotal", 1, 15, 1, ITEM(c.i.ValorTotal)),
};
#undef ITEM

}  // namespace

TFiscXmlNodePtr TNFSeW_Simple::GerarTomador(const TLinhaCtx& c) {
  auto tomador = CreateElement("tTomador");
  EscreverLinhas(*this, tomador.get(), kTomador, c);
  // The mark is left out for a customer in the country; LerTomador relies on that and reads its
  // absence as snNao.
  if (NFSe.Tomador.TomadorExterior == snSim) EscreverLinhas(*this, tomador.get(), kExterior, c);
  return tomador;
}

TFiscXmlNodePtr TNFSeW_Simple::GerarItens() {
  auto itens = CreateElement("tItens");
  const auto& l = NFSe.Servico.ItemServico;
  // The sequence starts at 1 while the list starts at 0.
  for (int k = 0; k < l.Count(); ++k) itens->AppendChild(GerarItem(l[k], k + 1));
  // The limit of 99 matches the two digits of iSequencia. Going over it gives an alert, but the
  // items are all written.
  if (l.Count() > 99) AlertarOcorrencias(l.Count(), 99, "#1", "Itens");
  return itens;
}

TFiscXmlNodePtr TNFSeW_Simple::GerarItem(const TItemServicoCollectionItem& i, int sequencia) {
  auto item = CreateElement("Itens");
  const TItemCtx ic{i, sequencia};
  // The loop is written out here because the rows need a TItemCtx, while EscreverLinhas works with
  // the TLinhaCtx of the note. A node that AddNode does not return is skipped.
  for (const TCampo& f : kItem)
    if (auto e = AddNode(f.tipo, f.id, f.tag, f.min, f.max, f.ocorrencias, f.valor(&ic),
                         f.tipo == tcDe2 ? "Valor da Parcela" : ""))
      item->AppendChild(std::move(e));
  return item;
}

// Builds the Nota element in the layout's order: opening fields, customer, withheld taxes, items,
// observations. Configuracao runs first so that the decimal point set after it stands, and the
// alerts and the document are emptied so that a second call starts afresh. The result is true in
// every case, so problems with fields have to be looked for in the list of alerts.
bool TNFSeW_Simple::GerarXml() {
  Configuracao();
  Opcoes().SetDecimalChar('.');
  ListaDeAlertas().Clear();
  Document().Clear();
  // The document's identifier is the RPS number as given, not reduced to digits as iRecibo is.
  NFSe.InfID.ID = NFSe.IdentificacaoRps.Numero;
  const TLinhaCtx c{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha};
  auto raiz = CreateElement("Nota");
  EscreverLinhas(*this, raiz.get(), kInicio, c);
  raiz->AppendChild(GerarTomador(c));
  EscreverLinhas(*this, raiz.get(), kMeio, c);
  raiz->AppendChild(GerarItens());
  // sObservacao1 always, each further one while text remains (1,000 characters at most).
  const size_t pedacos = std::min<size_t>(10, std::max<size_t>(1, (quinvo::text::Utf8Length(NFSe.OutrasInformacoes) + 99) / 100));
  // The length is rounded up to whole pieces and kept between 1 and 10: 250 characters give (250 +
  // 99) / 100 = 3 pieces, an empty text still gives 1, and 1,200 characters give 12, cut to 10.
  // The span then takes that many rows from the start of the table.
  EscreverLinhas(*this, raiz.get(), std::span<const TCampo>(kObservacoes, pedacos), c);
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader ------------------------------------------------------------------

void TNFSeR_Simple::LerTomador(const TFiscXmlNode* r) {
  const TFiscXmlNode* t = Filho(r, "tTomador");
  // Without the group, the customer data already in the note stays as it was.
  if (!t) return;
  auto& tm = NFSe.Tomador;
  tm.IdentificacaoTomador.CpfCnpj = Texto(t, "sCPFTomador");
  tm.RazaoSocial = Texto(t, "sNomeTomador");
  tm.Endereco.xMunicipio = Texto(t, "sCidadeTomador");
  tm.Endereco.Endereco = Texto(t, "sEnderecoTomador");
  tm.Endereco.UF = Texto(t, "sUfTomador");
  tm.Contato.Email = Texto(t, "sEmailTomador");
  tm.TomadorExterior = Texto(t, "sTipoTomador") == "E" ? snSim : snNao;
}

void TNFSeR_Simple::LerItens(const TFiscXmlNode* r) {
  const TFiscXmlNode* g = Filho(r, "tItens");
  if (!g) return;
  // The list may also hold nodes that are not elements, such as text between tags; only the Itens
  // elements become items.
  for (const TFiscXmlNode* s : g->Childrens())
    if (s->NodeType() == dfe::ntElement && s->LocalName() == "Itens") LerItem(s);
}

void TNFSeR_Simple::LerItem(const TFiscXmlNode* s) {
  TNFSe& n = NFSe;
  // New adds the item to the note at once, and the lines below fill it through the reference.
  auto& i = n.Servico.ItemServico.New();
  i.ItemListaServico = NormatizarItemListaServico(Texto(s, "iServico"));
  i.xItemListaServico = ObterDescricaoServico(texto::SomenteNumeros(i.ItemListaServico));
  i.ValorUnitario = DecimalLido(s, "nValorServico");
  i.Descricao = ComCRLF(Texto(s, "sDescricao"), FpQuebradeLinha);
  i.Aliquota = DecimalLido(s, "nAliquota");
  i.ValorISS = DecimalLido(s, "nValorIss");
  i.ValorTotal = DecimalLido(s, "nValorTotal");
  // A unit value of zero gives no quantity (rather than a division by zero).
  i.Quantidade = i.ValorUnitario != 0 ? i.ValorTotal / i.ValorUnitario : 0;
  // The code is kept at the level of the service, so with several items the one read last stands.
  n.Servico.CodigoCnae = Texto(s, "sCNAE");
}

bool TNFSeR_Simple::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // The kind is decided by the word "Nota" anywhere in the text, not by the root element. What
  // GerarXml writes has Nota as its root and is therefore read as an NFSe.
  tpXML = Arquivo.find("Nota") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

bool TNFSeR_Simple::LerXmlNfse(const TFiscXmlNode* r) {
  TNFSe& n = NFSe;
  // A date that cannot be read becomes the zero date, so one bad date does not stop the reading of
  // the whole note.
  auto data = [&](const char* nome) {
    try {
      return LerTextoDataHora(Texto(r, nome));
    } catch (const std::exception&) {
      return TDateTime{};
    }
  };
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(r, "sContribuinte");
  n.IdentificacaoRps.Numero = Texto(r, "iRecibo");
  n.dhRecebimento = data("dDataRecibo");
  n.Numero = Texto(r, "iNota");
  n.SeriePrestacao = Texto(r, "sSerie");
  // The layout's issue date serves as the period of the service too.
  n.DataEmissao = n.Competencia = data("dDataEmissao");
  n.CodigoVerificacao = Texto(r, "sCodigoVerificador");
  n.SituacaoNfse = Texto(r, "sSituacao") == "C" ? snCancelado : snNormal;
  bool ok = true;
  // When the element is absent, the taxation keeps its earlier value. A code outside the table
  // gives ttTribnoMun and does not make the reading fail, since ok is not passed on.
  if (Filho(r, "sTributacao")) n.TipoTributacaoRPS = StrToTipoTributacaoRPSSimple(ok, Texto(r, "sTributacao"));
  auto& v = n.Servico.Valores;
  v.ValorServicos = DecimalLido(r, "nValorTotal");
  v.ValorIss = DecimalLido(r, "nValorIss");
  v.BaseCalculo = DecimalLido(r, "nValorBaseCalculo");
  v.ValorLiquidoNfse = v.ValorServicos;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  LerTomador(r);
  v.AliquotaIr = DecimalLido(r, "nIrAliquota");
  v.ValorIr = DecimalLido(r, "nIrValor");
  v.ValorPis = DecimalLido(r, "nPisPasep");
  v.ValorCofins = DecimalLido(r, "nCofins");
  v.ValorInss = DecimalLido(r, "nInss");
  v.ValorCsll = DecimalLido(r, "nCsll");
  // The sum must come after the five values above have been read. With PIS 6.50, COFINS 30, INSS
  // 0, IR 15 and CSLL 10 it gives 61.50.
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  LerItens(r);
  std::string obs;
  // The pieces are joined with nothing between them, because the writer cuts at every 100
  // characters and not at words: a text sent as 100, 100 and 50 characters comes back as the same
  // 250.
  for (int k = 1; k <= 10; ++k) obs += Texto(r, "sObservacao" + std::to_string(k));
  n.OutrasInformacoes = ComCRLF(obs, FpQuebradeLinha);
  LerCampoLink();
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceSimple::DadosUsuario() const {
  // The three values are escaped because they go into the request as text, where a password with
  // "&" or "<" would otherwise break the XML.
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  return "<iCMC>" + texto::EscaparXml(e.InscMun) + "</iCMC><sLogin>" + texto::EscaparXml(e.WSUser) +
         "</sLogin><sSenha>" + texto::EscaparXml(e.WSSenha) + "</sSenha>";
}

std::string TFiscNFSeXWebserviceSimple::Chamar(const std::string& operacao, const std::string& conteudo,
                                               const std::string& m) {
  // The message is kept without the login data: m is the document alone, while conteudo also
  // carries the user and the password.
  FPMsgOrig = m;
  // The result element whole: its children are the notes and the header.
  UseOuterXml = true;
  // The operation's name gives both the request element and the expected result: "ConsultaNota" is
  // answered in "ConsultaNotaResult". A new operation must follow the same pattern to go through
  // here.
  return Executar({}, "<tem:" + operacao + " xmlns:tem=\"" + kNameSpaceSimple + "\">" + conteudo + "</tem:" + operacao + ">",
                  {operacao + "Result"}, {});
}

std::string TFiscNFSeXWebserviceSimple::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  // The calls run from the inside out: first the spaces between tags, then the line breaks, then
  // the prefixes, all on the text the SOAP base has already treated.
  return dfe::RemoverPrefixosPadrao(dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(s)));
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderSimple::Configuracao() {
  // The base fills in its defaults first; everything after this line replaces them.
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteSincrono;
  g.DetalharServico = true;
  g.Autenticacao.RequerCertificado = false;
  // The user is known by login and password, which DadosUsuario puts in every request, so no
  // certificate is required.
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  // These five services match the five operations of the web service class; enabling another one
  // needs an operation there as well.
  s.EnviarLoteSincrono = s.ConsultarRps = s.ConsultarNfse = s.ConsultarFaixaNfse = s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSimple::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceSimple>(m, "text/xml");
}

std::string TFiscNFSeProviderSimple::Cnpj() const {
  // Punctuation is dropped, so 12.345.678/0001-95 becomes 12345678000195. As only letters and
  // digits remain, the callers put it into the XML without escaping.
  return texto::LetrasENumerosMaiusculas(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ);
}

void TFiscNFSeProviderSimple::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // EnvolverRps adds nothing around a document, so the Nota elements of the batch stand directly
  // inside tNota.
  r.ArquivoEnvio = "<tNota>" + p.Xml + "</tNota>";
}

void TFiscNFSeProviderSimple::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const std::string&,
                                                const std::string&) {
  if (!raiz) return;
  // The answer to a cancellation has its own element name. It is looked for only when the root has
  // no Nota child, so one routine serves all the operations.
  const char* nome = Filho(raiz, "Nota") ? "Nota" : "CancelamentoNota";
  for (const TFiscXmlNode* m : raiz->Childrens()) {
    if (m->NodeType() != dfe::ntElement || m->LocalName() != nome) continue;
    std::string t = Texto(m, "sRetorno");
    if (t.empty()) t = Texto(m, "sRetornoCanc");
    // The service reports success through these two texts, compared exactly; any other text
    // becomes an error without a code. A change of wording on the service's side would make good
    // answers look like failures.
    if (t != "Atualizado OK" && t != "Nota Cancelada") r.AdicionarErro({}, t);
  }
}

void TFiscNFSeProviderSimple::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  // Only the messages are read after issuing; the notes themselves are loaded by the queries,
  // through TratarNotas.
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) { LerMensagensRetorno(raiz, r, {}, {}); });
}

void TFiscNFSeProviderSimple::TratarNotas(TNFSeWebserviceResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, {}, {});
    bool alguma = false;
    if (raiz)
      for (const TFiscXmlNode* nota : raiz->Childrens()) {
        if (nota->NodeType() != dfe::ntElement || nota->LocalName() != "Nota") continue;
        alguma = true;
        const std::string numero = Texto(nota, "iNota");
        // A note without a number is not searched for, so it cannot be taken for a stored one
        // whose number is still empty. With a number, the note already in the collection is looked
        // up first.
        TNotaFiscal& n = CarregarXmlNfse(numero.empty() ? nullptr : FAOwner.NotasFiscais().FindByNFSe(numero),
                                         nota->OuterXml());
        SalvarXmlNfse(n);
      }
    // This also covers an answer without a root, for which LerMensagensRetorno adds nothing.
    if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

void TFiscNFSeProviderSimple::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  const TInfConsultaNFSe* i = r.InfConsultaNFSe();
  // The number in the response object goes first, and the one in the query data is used only when
  // that is empty. With neither, the text stays empty and the next line reports X102.
  const std::string numero = !r.NumeroRps.empty() || !i ? r.NumeroRps : i->NumeroRps;
  if (numero.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  // The query data may be null even when the number was found above, so the pointer is tested
  // before its date is read.
  if (!i || texto::EhDataZero(i->DataRecibo)) return (void)r.AdicionarErro("X136", "Data de Recibo não informada.");
  r.ArquivoEnvio = "<iRPS>" + texto::EscaparXml(numero) + "</iRPS><sCPFCNPJ>" + Cnpj() + "</sCPFCNPJ><dDataRecibo>" +
                   texto::FormatarDataHora(i->DataRecibo, "yyyy-mm-dd") + "</dDataRecibo>";
}

void TFiscNFSeProviderSimple::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  // Only the first number of the range is used, as this operation asks for a single note.
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = "<iNota>" + texto::EscaparXml(i.NumeroIniNFSe) + "</iNota><sCPFCNPJ>" + Cnpj() + "</sCPFCNPJ>";
}

// By range: a period is one.
void TFiscNFSeProviderSimple::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (texto::EhDataZero(i.DataInicial)) return (void)r.AdicionarErro("X115", "Data Inicial não informada.");
  if (texto::EhDataZero(i.DataFinal)) return (void)r.AdicionarErro("X116", "Data Final não informada.");
  // The method is set only after both dates have passed, so a refused request leaves it as it was.
  r.Metodo = tmConsultarNFSePorFaixa;
  r.ArquivoEnvio = "<dDataInicial>" + texto::FormatarDataHora(i.DataInicial, "yyyy-mm-dd") + "</dDataInicial><dDataFinal>" +
                   texto::FormatarDataHora(i.DataFinal, "yyyy-mm-dd") + "</dDataFinal><sCPFCNPJ>" + Cnpj() + "</sCPFCNPJ>";
}

void TFiscNFSeProviderSimple::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  // The checks stop at the first missing value, so the caller sees one error at a time, in the
  // order number, series, reason.
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.SerieNFSe.empty()) return (void)r.AdicionarErro("X112", "Série da NFSe não informada.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = "<tCancelamentoNota><CancelamentoNota><sRetornoCanc></sRetornoCanc><sContribuinteCanc>" + Cnpj() +
                   "</sContribuinteCanc><iNotaCanc>" + texto::EscaparXml(i.NumeroNFSe) + "</iNotaCanc><sSerieCanc>" +
                   texto::EscaparXml(i.SerieNFSe) + "</sSerieCanc><dDataCancelamento>" +
                   texto::FormatarDataHora(NowLocal(), "yyyy-mm-dd") + "</dDataCancelamento><sMotivoCanc>" +
                   texto::EscaparXml(i.MotCancelamento) + "</sMotivoCanc></CancelamentoNota></tCancelamentoNota>";
}

void TFiscNFSeProviderSimple::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    // The messages come first, because the check below adds its general error only when nothing
    // has been reported yet; the service's own text is not followed by a second error.
    LerMensagensRetorno(raiz, r, {}, {});
    // The header's verdict stands; an error so that it does (success is the absence of errors).
    if (const TFiscXmlNode* c = raiz ? Filho(raiz, "Cabecalho") : nullptr)
      if (Texto(c, "Sucesso") == "N" && r.Erros().Count() == 0) r.AdicionarErro({}, "Cancelamento não aceito pelo WebService (Sucesso = N).");
  });
}

}  // namespace quinvo::nfse
