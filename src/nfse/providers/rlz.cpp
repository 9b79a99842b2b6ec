/*
 * Writes RLZ's own note layout from tables of field rows, reads it back, and sends it as escaped
 * text inside a SOAP call. PrepararEmitir joins the generated notes into one message, Chamar wraps
 * it, TratarXmlRetornado unwraps the reply, and the TratarRetorno methods turn that into notes and
 * errors. The access key is part of the message itself, so the writer gets it through its context
 * and the stored RPS is written without it. Two more variants stand at the end: the national API,
 * built on the national standard's classes, and version 2.03, which plugs an ABRASF 2 writer and
 * reader in through a hook table.
 */
#include "nfse/providers/rlz.h"

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/national/dps_reader.h"
#include "nfse/national/dps_writer.h"
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/national_api.h"
#include "nfse/providers/own_layout_items.h"
#include "nfse/providers/own_layout_writing.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA
// Short forms for the tables below. The expression becomes the body of a row's function, where c
// is the writing context and c.n the note.
#define VAL(x) QV(c.n.Servico.Valores.x)
#define TOM(x) QV(c.n.Tomador.x)

// The writer's access key, through the context.
struct TRlzCtx : TLinhaCtx {
  // Adds the key to the common context; only rows written with QR can reach it.
  std::string chave;
};
// Like QV, but for rows that need TRlzCtx. The untyped pointer is taken back to TLinhaCtx first
// and only then down to the derived type, as it was handed over as the base. A table with a QR row
// must therefore be written with a TRlzCtx; with a plain TLinhaCtx the second cast would read
// beyond the object.
#define QR(expr)                                                                     \
  [](const void* g) -> TFiscVariant {                                                \
    const TRlzCtx& c = static_cast<const TRlzCtx&>(*static_cast<const TLinhaCtx*>(g)); \
    return TFiscVariant(expr);                                                       \
  }

// The note's own fields, directly below the root and in the order of the rows. The last number
// before the expression is 1 for required fields and 0 for optional ones. "modelo" and "situacao"
// are constants, and "optante" is "Sim" for snSim alone: any other value, an unset one included,
// gives "Nao".
const TCampo kNota[] = {
    Linha(tcStr, "cpfcnpj", 11, 14, 1, QV(texto::LetrasENumerosMaiusculas(c.n.Prestador.IdentificacaoPrestador.CpfCnpj))),
    Linha(tcStr, "inscricao", 1, 20, 1, QV(texto::SomenteNumeros(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal))),
    Linha(tcStr, "chave", 1, 50, 1, QR(c.chave)),
    Linha(tcStr, "cep", 1, 10, 1, QV(c.n.Prestador.Endereco.CEP)),
    Linha(tcDat, "data", 1, 10, 1, QV(c.n.DataEmissao)),
    Linha(tcStr, "modelo", 1, 10, 1, QV(std::string("Eletronica"))),
    Linha(tcStr, "serie", 1, 5, 1, QV(c.n.IdentificacaoRps.Serie)),
    Linha(tcDat, "vencimento", 1, 10, 1, QV(c.n.Vencimento)),
    Linha(tcDe2, "pis", 1, 15, 1, VAL(ValorPis)),
    Linha(tcDe2, "csll", 1, 15, 1, VAL(ValorCsll)),
    Linha(tcDe2, "cofins", 1, 15, 1, VAL(ValorCofins)),
    Linha(tcDe2, "irff", 1, 15, 1, VAL(ValorIr)),
    Linha(tcStr, "situacao", 1, 10, 1, QV(std::string("Emitida"))),
    Linha(tcStr, "optante", 1, 3, 1, QV(std::string(c.n.OptanteSimplesNacional == snSim ? "Sim" : "Nao"))),
    Linha(tcDe4, "aliquota", 1, 6, 0, VAL(Aliquota)),
    Linha(tcStr, "texto", 1, 3200, 0, QV(c.Livre(c.n.OutrasInformacoes))),
};
// The customer's fields. The tax number keeps its letters, in upper case, while the state
// registration and the phone are cut down to digits. "cidade" carries the municipality's name
// here, whereas the reader takes the same tag of an answer as a code.
const TCampo kTomador[] = {
    Linha(tcStr, "endereco", 1, 40, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "numero", 1, 10, 0, TOM(Endereco.Numero)),
    Linha(tcStr, "complemento", 1, 20, 0, TOM(Endereco.Complemento)),
    Linha(tcStr, "bairro", 1, 40, 1, TOM(Endereco.Bairro)),
    Linha(tcStr, "cep", 1, 10, 1, TOM(Endereco.CEP)),
    Linha(tcStr, "cidade", 1, 50, 1, TOM(Endereco.xMunicipio)),
    Linha(tcStr, "uf", 1, 2, 1, TOM(Endereco.UF)),
    Linha(tcStr, "nome", 1, 80, 1, TOM(RazaoSocial)),
    Linha(tcStr, "nomefantasia", 1, 40, 0, TOM(NomeFantasia)),
    Linha(tcStr, "inscricao", 1, 20, 0, TOM(IdentificacaoTomador.InscricaoMunicipal)),
    Linha(tcStr, "cpfcnpj", 11, 14, 1, QV(texto::LetrasENumerosMaiusculas(c.n.Tomador.IdentificacaoTomador.CpfCnpj))),
    Linha(tcStr, "rgie", 1, 20, 0, QV(texto::SomenteNumeros(c.n.Tomador.IdentificacaoTomador.InscricaoEstadual))),
    Linha(tcStr, "email", 1, 40, 0, TOM(Contato.Email)),
    Linha(tcStr, "ddd", 1, 2, 0, TOM(Contato.DDD)),
    Linha(tcStr, "fone", 1, 8, 0, QV(texto::SomenteNumeros(c.n.Tomador.Contato.Telefone))),
};
#undef TOM
#undef VAL

#define ITEM QUINVO_ITEM_LINHA
// One item of service. These rows read the item, not the note, which is why they use a macro of
// their own. "valor" is the unit price and "deducao" the unconditional discount; LerServicos maps
// the tags back to the same fields.
const TCampo kServico[] = {
    Linha(tcDe2, "quantidade", 1, 18, 1, ITEM(Quantidade)),
    Linha(tcStr, "atividade", 1, 320, 1, ITEM(Descricao)),
    Linha(tcDe2, "valor", 1, 18, 1, ITEM(ValorUnitario)),
    Linha(tcDe2, "deducao", 1, 18, 1, ITEM(DescontoIncondicionado)),
    Linha(tcStr, "codigoservico", 1, 5, 1, ITEM(ItemListaServico)),
    Linha(tcDe2, "aliquota", 1, 6, 0, ITEM(Aliquota)),
    Linha(tcDe2, "inss", 1, 18, 0, ITEM(ValorINSS)),
    Linha(tcDe2, "total", 1, 18, 0, ITEM(ValorTotal)),
};
#undef ITEM

}  // namespace

// Builds the document in its fixed order: the note's fields, the services, the customer. The root
// is handed to the document last, once it is complete.
bool TNFSeW_RLZ::GerarXml() {
  Configuracao();
  IniciarEscrita(*this, '.');
  // The inner braces fill the TLinhaCtx part, the last value is the access key. The object must
  // live until the rows have been written, because they work on a reference to it.
  const TRlzCtx c{{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha}, ChaveAcesso};
  auto raiz = CreateElement("nota");
  EscreverLinhas(*this, raiz.get(), kNota, c);
  raiz->AppendChild(GerarServicos());
  raiz->AppendChild(GerarTomador(c));
  Document().SetRoot(std::move(raiz));
  return true;
}

TFiscXmlNodePtr TNFSeW_RLZ::GerarServicos() {
  auto servicos = CreateElement("servicos");
  const auto& l = NFSe.Servico.ItemServico;
  // Every item is written. Beyond ten there is an alert in addition: 12 items give 12 servico
  // elements and one alert.
  for (int k = 0; k < l.Count(); ++k) servicos->AppendChild(GerarServico(l[k]));
  if (l.Count() > 10) AlertarOcorrencias(l.Count(), 10, "#1", "servico");
  return servicos;
}

TFiscXmlNodePtr TNFSeW_RLZ::GerarServico(const TItemServicoCollectionItem& i) {
  return ElementoDoItem(*this, "servico", kServico, i);
}

// Takes the context by its base type, which is enough because no row of kTomador asks for the
// access key.
TFiscXmlNodePtr TNFSeW_RLZ::GerarTomador(const TLinhaCtx& c) {
  auto tomador = CreateElement("tomador");
  EscreverLinhas(*this, tomador.get(), kTomador, c);
  return tomador;
}

// ---- reader ------------------------------------------------------------------

bool TNFSeR_RLZ::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // The kind of document is set without looking at the content, in the reader and in the note
  // alike.
  tpXML = txmlNFSe;
  NFSe.tpXML = tpXML;
  const bool ok = LerXmlNfse(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

bool TNFSeR_RLZ::LerXmlNfse(const TFiscXmlNode* r) {
  TNFSe& n = NFSe;
  n.Numero = Texto(r, "numero");
  // A date that cannot be read leaves the field at its default value instead of ending the reading
  // of the whole note.
  try {
    n.DataEmissao = LerTextoDataHora(Texto(r, "data"));
  } catch (const std::exception&) {
    n.DataEmissao = {};
  }
  n.SeriePrestacao = Texto(r, "serie");
  // Text that StrToSimNao does not recognise counts as snSim. The answer's tag is
  // "optantesimples", not the "optante" that the writer uses.
  bool ok = true;
  const TnfseSimNao sn = FpAOwner.StrToSimNao(ok, Texto(r, "optantesimples"));
  n.OptanteSimplesNacional = ok ? sn : snSim;
  n.CodigoVerificacao = Texto(r, "codigoverificacao");
  // Only "Emitida" sets the state; with any other text the field keeps the value it had.
  if (Texto(r, "situacao") == "Emitida") n.SituacaoNfse = snNormal;
  n.Link = texto::Substituir(Texto(r, "url"), "&amp;", "&");
  LerServicos(r);
  LerPrestador(r);
  LerTomador(r);
  return true;
}

void TNFSeR_RLZ::LerPrestador(const TFiscXmlNode* r) {
  auto& p = NFSe.Prestador;
  LerPessoa(r, "prestador", p.RazaoSocial, p.IdentificacaoPrestador.InscricaoMunicipal, p.IdentificacaoPrestador.CpfCnpj,
            p.Endereco);
}

void TNFSeR_RLZ::LerTomador(const TFiscXmlNode* r) {
  auto& t = NFSe.Tomador;
  LerPessoa(r, "tomador", t.RazaoSocial, t.IdentificacaoTomador.InscricaoMunicipal, t.IdentificacaoTomador.CpfCnpj,
            t.Endereco);
}

// Appends the answer's items to those the note already holds; an answer without "servicos" adds
// nothing.
void TNFSeR_RLZ::LerServicos(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* g = Filho(raiz, "servicos");
  if (!g) return;
  for (const TFiscXmlNode* s : g->Childrens()) {
    if (s->NodeType() != dfe::ntElement || s->LocalName() != "servico") continue;
    auto& i = NFSe.Servico.ItemServico.New();
    i.Quantidade = DecimalLido(s, "quantidade");
    i.Descricao = ComCRLF(Texto(s, "atividade"), FpQuebradeLinha);
    i.ValorUnitario = DecimalLido(s, "valor");
    i.DescontoIncondicionado = DecimalLido(s, "deducao");
    i.ItemListaServico = Texto(s, "codigoservico");
    // The description is looked up by the code's digits, while the code itself is kept as
    // received, punctuation included.
    i.xItemListaServico = ObterDescricaoServico(texto::SomenteNumeros(i.ItemListaServico));
    i.Aliquota = DecimalLido(s, "aliquota");
    i.ValorINSS = DecimalLido(s, "inss");
    i.ValorTotal = DecimalLido(s, "total");
  }
}

// Shared by provider and customer, whose groups have the same tags. The results go out through the
// references, and when the group is missing all of them keep their values.
void TNFSeR_RLZ::LerPessoa(const TFiscXmlNode* raiz, const char* tag, std::string& razao, std::string& im,
                           std::string& cpfCnpj, TEndereco& e) {
  const TFiscXmlNode* p = Filho(raiz, tag);
  if (!p) return;
  e.Endereco = Texto(p, "endereco");
  e.Numero = Texto(p, "numero");
  e.Complemento = Texto(p, "complemento");
  e.Bairro = Texto(p, "bairro");
  e.CEP = Texto(p, "cep");
  e.CodigoMunicipio = Texto(p, "cidade");
  e.UF = Texto(p, "uf");
  std::string uf;
  // "cidade" is read twice, as text for the code and as a number for the lookup, which returns the
  // name and fills uf with the state.
  e.xMunicipio = ObterNomeMunicipio(InteiroLido(p, "cidade"), uf);
  // The state given in the answer wins; the one from the lookup only fills a gap.
  if (e.UF.empty()) e.UF = uf;
  razao = Texto(p, "nome");
  im = Texto(p, "inscricao");
  cpfCnpj = Texto(p, "cpfcnpj");
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceRLZ::Chamar(const char* operacao, const std::string& m) {
  // Keeps the message as it was before escaping. The text in params has "&" replaced first and the
  // tags escaped after that; in the reverse order the "&" of the new entities would be escaped a
  // second time.
  FPMsgOrig = m;
  // "&" too, so that a value's own entities survive the server's reading of the text.
  const std::string corpo = std::string("<urn:") + operacao + "><params>" +
                            dfe::EscaparTagsXml(texto::Substituir(m, "&", "&amp;")) + "</params></urn:" + operacao + ">";
  UseOuterXml = true;
  // The operation's name appears in the action and in the body's element, and the urn prefix used
  // in that element is declared by the last argument.
  return Executar(std::string("urn:server.issqn#") + operacao, corpo, {"return"}, {"xmlns:urn=\"urn:server.issqn\""});
}

// Undoes the wrapping in steps: the base class handles the envelope, text that is not valid UTF-8
// is converted from Windows-1252, the entities are turned back into characters, and the first XML
// declaration is cut out. A declaration is legal only at the very start of a document, so one left
// inside would stop the parser.
std::string TFiscNFSeXWebserviceRLZ::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  s = TrocarEntidadesHtml(texto::Utf8Valido(s) ? s : texto::Win1252ParaUtf8(s), true);
  // The answer document's declaration, wherever the decoding put it.
  if (const size_t a = s.find("<?xml"); a != std::string::npos)
    if (const size_t b = s.find("?>", a); b != std::string::npos) s.erase(a, b + 2 - a);
  return texto::TrimFisc(s);
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderRLZ::Configuracao() {
  // The common settings come first, so that the lines below can overrule them.
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.QuebradeLinha = "|";
  // One note per message. Sending it and querying are the two services switched on here.
  g.ModoEnvio = meUnitario;
  g.DetalharServico = true;
  // The key goes inside both messages, in the "chave" field of the note and of the query.
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.ConsultarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderRLZ::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceRLZ>(m, "text/xml");
}

// Generates every note and joins the results into the message. The count has to lie between 1 and
// MaxRps; otherwise an error is added and no note is generated.
void TFiscNFSeProviderRLZ::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  const int n = notas.Count();
  if (n < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  else if (n > r.MaxRps)
    r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " RPS)" +
                                " excedido. Quantidade atual: " + std::to_string(n));
  // Tests all errors of the response, so one that was added before this call stops the sending
  // too.
  if (r.Erros().Count() > 0) return;
  const auto& emitente = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  std::string lista;
  for (int i = 0; i < n; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    nota.GerarXML();
    // The declaration is taken off because the notes are joined one after another, and one in the
    // middle would break the XML. The note's own copy gets it back on the next line.
    const std::string x = TrocarQuebrasDeLinha(RetirarDeclaracaoXml(nota.XmlRps), "");
    nota.XmlRps = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
    if (FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) {
      nota.GravarXML({}, {}, txmlRPS);
      // The stored RPS keeps the access key out, as every copy does.
      if (!nota.NomeArqRps.empty()) FAOwner.DFe().Gravar(nota.NomeArqRps, emitente.SemCredenciais(nota.XmlRps), {}, true);
    }
    // The message takes x, which still holds the access key the server asks for, and not the
    // stored text without it.
    lista += x;
  }
  r.ArquivoEnvio = TrocarQuebrasDeLinha(lista, "");
}

void TFiscNFSeProviderRLZ::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                             const std::string& lista, const std::string&) {
  if (!raiz) return;
  // Looks at the direct children named by lista. Code "1" is the success code and adds nothing;
  // any other, and also a missing one, becomes an error with its message. With code 1 and code 5
  // in two elements, one error is added.
  for (const TFiscXmlNode* m : raiz->Childrens()) {
    if (m->NodeType() != dfe::ntElement || m->LocalName() != lista) continue;
    if (const std::string codigo = Texto(m, "codigo"); codigo != "1") r.AdicionarErro(codigo, Texto(m, "mensagem"));
  }
}

// Collects the errors first, then the note's data. Without a note number the reading ends with
// X203 and no note is loaded or saved.
void TFiscNFSeProviderRLZ::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r, "nota", {});
    const TFiscXmlNode* nota = Filho(raiz, "nota");
    // When there is no "nota" below the root, the root itself is read as the note.
    if (!nota) nota = raiz;
    r.NumeroNota = Texto(nota, "numero");
    r.Protocolo = Texto(nota, "guia");
    r.CodigoVerificacao = Texto(nota, "codigoverificacao");
    r.Link = texto::Substituir(Texto(nota, "url"), "&amp;", "&");
    r.Situacao = Texto(nota, "situacao");
    if (r.NumeroNota.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    auto& notas = FAOwner.NotasFiscais();
    // The answer is taken to belong to the component's first note, in line with the unitary
    // sending; with no notes held, a null pointer is passed.
    TNotaFiscal& n = CarregarXmlNfse(notas.Count() > 0 ? &notas.Items(0) : nullptr, nota->OuterXml());
    SalvarXmlNfse(n);
  });
}

// Asks for a month, not for a number: only year and month of DataInicial are used. With 15 March
// 2024 the message has ano 2024 and mes 3, without a leading zero. A zero date ends the method
// before any message is built.
void TFiscNFSeProviderRLZ::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (texto::EhDataZero(i.DataInicial)) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  const auto d = DecodeDateTime(i.DataInicial);
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  r.Metodo = tmConsultarNFSe;
  // Only the access key is escaped, since it is free text; the tax number and the registration
  // have been cut down to letters and digits and can hold no markup.
  r.ArquivoEnvio = "<notas><ano>" + std::to_string(d.year) + "</ano><mes>" + std::to_string(d.month) +
                   "</mes><cpfcnpj>" + texto::LetrasENumerosMaiusculas(e.CNPJ) + "</cpfcnpj><inscricao>" +
                   texto::SomenteNumeros(e.InscMun) + "</inscricao><chave>" + texto::EscaparXml(e.WSChaveAcesso) +
                   "</chave></notas>";
}

// Goes through all "nota" elements below "notas", first for their messages and then for the notes
// themselves, each of which is loaded and saved on its own.
void TFiscNFSeProviderRLZ::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* l = raiz ? Filho(raiz, "notas") : nullptr;
    if (!l) return (void)r.AdicionarErro("X999", "Erro de Conexão: resposta sem o elemento notas.");
    LerMensagensRetorno(l, r, "nota", {});
    bool alguma = false;
    for (const TFiscXmlNode* nota : l->Childrens()) {
      if (nota->NodeType() != dfe::ntElement || nota->LocalName() != "nota") continue;
      // Set before the number is tested, so an element that carries just a message also counts as
      // found. X203 is thus kept for an answer with neither a "nota" nor an error.
      alguma = true;
      const std::string numero = Texto(nota, "numero");
      if (numero.empty()) continue;
      TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(numero), nota->OuterXml());
      SalvarXmlNfse(n);
    }
    if (!alguma && r.Erros().Count() == 0) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

// ---- national API ----------------------------------------------------------------

namespace {

// The national-standard writer, reader and web service as RLZ offers them:
// unchanged.
class TNFSeW_RLZAPIPropria : public TNFSeW_PadraoNacional {
 public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
};
class TNFSeR_RLZAPIPropria : public TNFSeR_PadraoNacional {
 public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};
class TFiscNFSeXWebserviceRLZAPIPropria : public TFiscNFSeXWebservicePadraoNacional {
 public:
  using TFiscNFSeXWebservicePadraoNacional::TFiscNFSeXWebservicePadraoNacional;
};

// The national provider with three factories of its own, so that writer, reader and web service
// are RLZ's types; apart from those, it changes the class name and the schema folder.
class TFiscNFSeProviderRLZAPIPropria : public TFiscNFSeProviderPadraoNacional {
 public:
  using TFiscNFSeProviderPadraoNacional::TFiscNFSeProviderPadraoNacional;
  std::string NomeClasse() const override { return "TFiscNFSeProviderRLZAPIPropria"; }
  // The schema folder, "PadraoNacional" (or the provider's name without the
  // own-API switch) and the layout version; no environment below it.
  std::string GetSchemaPath() override { return provedores::PastaSchemasApiPropria(FAOwner); }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeW_RLZAPIPropria>(nfse, *this);
  }
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override {
    return std::make_unique<TNFSeR_RLZAPIPropria>(nfse, *this);
  }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override {
    // The address is the configured one for the method with FPath appended, so FPath has to be set
    // before the web service is created. The content is JSON, unlike the XML of the SOAP variant.
    return std::make_unique<TFiscNFSeXWebserviceRLZAPIPropria>(FAOwner, m, provedores::UrlDoServico(*this, m) + FPath, FMethod,
                                                               "application/json");
  }
};

}  // namespace

// RLZ 2.03: the ABRASF 2 writer with the rate's places of the municipality
// (two, four with "Aliquota4Casas" in its Params); the ABRASF 2 reader.
class TNFSeW_RLZ203 : public TNFSeW_ABRASFv2 {
 public:
  // The call is needed here: while the base class is being constructed, a virtual call cannot
  // reach this override, and the rate's format would stay as the base left it.
  TNFSeW_RLZ203(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv2(n, p) { Configuracao(); }
  void Configuracao() override {
    FormatoAliq = FpAOwner.ConfigGeral().Params.TemParametro("Aliquota4Casas") ? dfe::tcDe4 : dfe::tcDe2;
  }
};
class TNFSeR_RLZ203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

namespace provedores {

namespace {
std::unique_ptr<TNFSeWClass> GeradorRLZ203(TNFSe& n, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_RLZ203>(n, p);
}
std::unique_ptr<TNFSeRClass> LeitorRLZ203(TNFSe& n, IFiscNFSeXProvider& p) {
  auto r = std::make_unique<TNFSeR_RLZ203>(n, p);
  // A provider of the ABRASF 2 family passes its settings on to the reader. For any other provider
  // the cast gives null and the reader keeps its defaults.
  if (const auto* v2 = dynamic_cast<const TFiscNFSeProviderABRASFv2*>(&p)) v2->ConfigurarLeitor(*r);
  return r;
}
}  // namespace

// Only the writer and the reader are replaced; this table sets no hook for messages or answers.
const TGanchos kGanchosRLZ203{.gerador = &GeradorRLZ203, .leitor = &LeitorRLZ203};
IFiscNFSeXProviderPtr CriarRLZAPIPropria(IFiscNFSeX& owner) {
  return TFiscNFSeXProvider::Criar<TFiscNFSeProviderRLZAPIPropria>(owner);
}
}  // namespace provedores

}  // namespace quinvo::nfse
