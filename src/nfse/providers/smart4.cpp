/*
 * Writes a service note as one upper-case record, reads such records back, and sends, queries and
 * cancels notes through a single SOAP procedure whose operation number tells the calls apart. The
 * provider fills ArquivoEnvio, the web service wraps that text as escaped content next to the
 * credentials, and TratarXmlRetornado turns the answer back into a plain document before the
 * provider reads it. The answers are entered through the "Mensagem" element, and both queries end
 * in TratarNotas, which loads and saves the notes found. The row tables fix the order of the
 * fields, so a layout change is mostly a table change.
 */
#include "nfse/providers/smart4.h"

#include <algorithm>
#include <cctype>

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/own_layout_items.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/smarAPD_layout.h"
#include "nfse/providers/source_names.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

// The digest is taken over the Windows-1252 bytes, so an accented letter counts as one byte: "é"
// is hashed as E9, not as the UTF-8 pair C3 A9. The hexadecimal text is then lowered, which leaves
// its digits alone.
std::string SenhaMd5Smart4(const std::string& senha) {
  std::string h = crypto::HexUpper(crypto::Digest(crypto::DigestAlg::MD5, texto::Utf8ParaWin1252(senha)));
  std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::tolower(c); });
  return h;
}

std::string DocumentoWebxml(const std::string& s) {
  // Decoding comes first, because a declaration that arrives as "&lt;?xml ...?&gt;" can be found
  // as "<?xml" only afterwards.
  std::string d = TrocarEntidadesHtml(s, true);
  // The erased length includes the two characters of "?>": in "ab <?xml?>" a is 3 and b is 8, so 7
  // characters go. A declaration that is not closed stays in the text.
  if (const size_t a = d.find("<?xml"); a != std::string::npos)
    if (const size_t b = d.find("?>", a); b != std::string::npos) d.erase(a, b + 2 - a);
  return texto::TrimFisc(dfe::RemoverQuebrasDeLinha(d));
}

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA

// No day for a note without an issue date (the required field's alert says so).
std::string Dma(TDateTime d) { return texto::EhDataZero(d) ? std::string() : texto::FormatarDataHora(d, "dd/mm/yyyy"); }
// Compares texts, so "3550308" against the number 3550308 is inside the municipality, while an
// empty code or one with a leading zero counts as outside.
bool Fora(const TNFSe& n) { return n.Servico.CodigoMunicipio != std::to_string(n.Servico.MunicipioIncidencia); }

#define VAL(x) QV(c.n.Servico.Valores.x)
#define TOM(x) QV(c.n.Tomador.x)
// Table order is element order. LOCAL uses the same test that decides in GerarXml whether the
// kFora rows follow, so an "F" comes with its state and municipality.
const TCampo kInicio[] = {
    Linha(tcStr, "RPS", 1, 15, 1, QV(c.n.IdentificacaoRps.Numero)),
    Linha(tcStr, "LOTE", 1, 15, 1, QV(c.n.NumeroLote)),
    Linha(tcStr, "DATAEMISSAO", 1, 10, 1, QV(Dma(c.n.DataEmissao))),
    Linha(tcStr, "HORAEMISSAO", 1, 10, 1, QV(texto::FormatarDataHora(c.n.DataEmissao, "hh:nn:ss"))),
    Linha(tcStr, "LOCAL", 1, 1, 1, QV(std::string(Fora(c.n) ? "F" : "D"))),
};
// The lengths are the layout's: a state and a municipality code go whole, with an alert.
const TCampo kFora[] = {
    Linha(tcStr, "UFFORA", 1, 1, 1, QV(c.n.Servico.UFPrestacao)),
    Linha(tcStr, "MUNICIPIOFORA", 1, 1, 1, QV(std::to_string(c.n.Servico.MunicipioIncidencia))),
};
// RETIDO is "S" for stRetencao alone; every other withholding value gives "N". OBSERVACAO passes
// through c.Livre, unlike the other texts of the table, and DEDMATERIAIS is a constant, not
// derived from the deduction.
const TCampo kNota[] = {
    Linha(tcInt, "SITUACAO", 1, 4, 1, QV(static_cast<long long>(c.n.Situacao))),
    Linha(tcStr, "RETIDO", 1, 1, 1, QV(std::string(c.n.Servico.Valores.IssRetido == stRetencao ? "S" : "N"))),
    Linha(tcStr, "ATIVIDADE", 1, 10, 1, QV(c.n.Servico.CodigoCnae)),
    Linha(tcDe2, "ALIQUOTAAPLICADA", 1, 5, 1, VAL(Aliquota)),
    Linha(tcDe2, "DEDUCAO", 1, 15, 1, VAL(ValorDeducoes)),
    Linha(tcDe2, "IMPOSTO", 1, 15, 1, VAL(valorOutrasRetencoes)),
    Linha(tcDe2, "RETENCAO", 1, 15, 1, VAL(ValorIssRetido)),
    Linha(tcStrOrig, "OBSERVACAO", 1, 1000, 0, QV(c.Livre(c.n.Servico.Discriminacao))),
    Linha(tcStr, "DEDMATERIAIS", 1, 1, 1, QV(std::string("S"))),
};
// NATUREZA is decided by length: 11 characters after trimming give "F", anything else, an empty
// document included, gives "J". The number is therefore expected without punctuation. DENTROPAIS
// is a constant.
const TCampo kTomador[] = {
    Linha(tcStr, "NATUREZA", 1, 1, 1,
          QV(std::string(texto::TrimFisc(c.n.Tomador.IdentificacaoTomador.CpfCnpj).size() == 11 ? "F" : "J"))),
    Linha(tcStr, "CPFCNPJ", 1, 14, 1, TOM(IdentificacaoTomador.CpfCnpj)),
    Linha(tcStr, "NOMERAZAO", 1, 60, 1, TOM(RazaoSocial)),
    Linha(tcStr, "NOMEFANTASIA", 1, 60, 0, TOM(NomeFantasia)),
    Linha(tcStr, "MUNICIPIO", 1, 7, 1, TOM(Endereco.CodigoMunicipio)),
    Linha(tcStr, "BAIRRO", 1, 60, 1, TOM(Endereco.Bairro)),
    Linha(tcStr, "CEP", 1, 10, 1, TOM(Endereco.CEP)),
    Linha(tcStr, "PREFIXO", 1, 10, 1, TOM(Endereco.TipoLogradouro)),
    Linha(tcStr, "LOGRADOURO", 1, 60, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "COMPLEMENTO", 1, 60, 1, TOM(Endereco.Complemento)),
    Linha(tcStr, "NUMERO", 1, 10, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "DENTROPAIS", 1, 1, 1, QV(std::string("S"))),
};
// These amounts come from the totals of the service, not from a sum over its items, so the caller
// must have filled them in.
const TCampo kImpostos[] = {
    Linha(tcStr, "RESPONSAVELIMPOSTO", 1, 1, 1, QV(std::string("P"))),
    Linha(tcDe2, "PIS", 1, 15, 1, VAL(ValorPis)),
    Linha(tcDe2, "COFINS", 1, 15, 1, VAL(ValorCofins)),
    Linha(tcDe2, "INSS", 1, 15, 1, VAL(ValorInss)),
    Linha(tcDe2, "IR", 1, 15, 1, VAL(ValorIr)),
    Linha(tcDe2, "CSLL", 1, 15, 1, VAL(ValorCsll)),
    Linha(tcDe2, "OUTRASRETENCOES", 1, 15, 1, VAL(valorOutrasRetencoes)),
};
#undef TOM
#undef VAL

#define ITEM QUINVO_ITEM_LINHA
// These rows read the service item being listed, while the tables above read the whole note, which
// is why they use their own macro.
const TCampo kServico[] = {
    Linha(tcStr, "SERVDESCRICAO", 1, 60, 1, ITEM(Descricao)),
    Linha(tcDe2, "SERVVALORUNIT", 1, 15, 1, ITEM(ValorUnitario)),
    Linha(tcDe2, "SERVQUANTIDADE", 1, 10, 1, ITEM(Quantidade)),
};
#undef ITEM

}  // namespace

// The group is built detached and belongs to the caller; GerarXml decides its place by the order
// in which it appends.
dfe::TFiscXmlNodePtr TNFSeW_Smart4::GerarXMLTomador(const TLinhaCtx& c) {
  auto g = CreateElement("TOMADOR");
  EscreverLinhas(*this, g.get(), kTomador, c);
  return g;
}

dfe::TFiscXmlNodePtr TNFSeW_Smart4::GerarXMLImpostos(const TLinhaCtx& c) {
  auto g = CreateElement("IMPOSTOS");
  EscreverLinhas(*this, g.get(), kImpostos, c);
  return g;
}

// "SERVICOS" with a "SERVICO" per item; past 10 items all are written, with
// the alert.
dfe::TFiscXmlNodePtr TNFSeW_Smart4::GerarXMLServicos() {
  auto servicos = CreateElement("SERVICOS");
  for (auto& s : GerarListaServicos()) servicos->AppendChild(std::move(s));
  const auto& itens = NFSe.Servico.ItemServico;
  // The alert does not cut the list: 12 items give 12 "SERVICO" elements and one alert that
  // reports 12 against the limit of 10.
  if (itens.Count() > 10) AlertarOcorrencias(itens.Count(), 10, "#1", "SERVICO");
  return servicos;
}

std::vector<dfe::TFiscXmlNodePtr> TNFSeW_Smart4::GerarListaServicos() {
  return ListaDeItens(*this, "SERVICO", kServico);
}

// The result is true even when fields are missing or too long; such problems show up in the alert
// list, which the caller has to look at.
bool TNFSeW_Smart4::GerarXml() {
  Configuracao();
  // The alerts and the document are emptied before any row is written, so a second call on the
  // same writer does not add to the first one's output.
  ListaDeAlertas().Clear();
  Document().Clear();
  const TLinhaCtx c{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha};
  auto raiz = CreateElement("NOTA");
  EscreverLinhas(*this, raiz.get(), kInicio, c);
  // The two extra fields stand between LOCAL and SITUACAO, so this step cannot move below the
  // kNota rows without changing the layout.
  if (Fora(NFSe)) EscreverLinhas(*this, raiz.get(), kFora, c);
  EscreverLinhas(*this, raiz.get(), kNota, c);
  raiz->AppendChild(GerarXMLTomador(c));
  raiz->AppendChild(GerarXMLImpostos(c));
  raiz->AppendChild(GerarXMLServicos());
  Document().SetRoot(std::move(raiz));
  return true;
}

// The kind found here is kept both in the reader and in the note. The results of the two readers
// are not passed on, so the caller gets true for a document without content too.
bool TNFSeR_Smart4::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // A plain search in the whole text, in upper case and at any depth, not a look at the root
  // element.
  tpXML = Arquivo.find("NOTA") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  if (tpXML == txmlNFSe) LerXmlNfse(raiz);
  else LerXmlRps(raiz);
  // Runs last because it works on the Discriminacao that one of the two readers has just filled.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

bool TNFSeR_Smart4::LerXmlNfse(const TFiscXmlNode* ANode) {
  // Accepts both a wrapper that holds the note and the note itself as root, so the same reader
  // serves a full answer and the single "NOTA" that TratarNotas cuts out of it.
  const TFiscXmlNode* r = Filho(ANode, "NOTA");
  if (!r) r = ANode;
  if (!r) return false;
  LerCancelamento(r);
  // A note without the Simples mark is no Simples optant.
  NFSe.OptanteSimplesNacional = snNao;
  // Has to follow the default above, otherwise the default would overwrite a Simples mark found in
  // the record.
  registro::LerNfse(r, NFSe, FpQuebradeLinha, "PRESTCODMOBILIARIO");
  return true;
}

void TNFSeR_Smart4::LerCancelamento(const TFiscXmlNode* ANode) { registro::LerCancelamento(ANode, NFSe, FpQuebradeLinha); }

bool TNFSeR_Smart4::LerXmlRps(const TFiscXmlNode* ANode) {
  if (!ANode) return false;
  registro::LerRps(ANode, NFSe, FpQuebradeLinha, true);
  return true;
}

// ---- web service ---------------------------------------------------------------

std::vector<std::string> TFiscNFSeXWebserviceSmart4::FormasCredenciais() const {
  const std::string& senha = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha;
  // Without a password there is no credential to list, although the digest function would still
  // return 32 digits.
  if (senha.empty()) return {};
  return {SenhaMd5Smart4(senha)};
}

// The user block: the user and the MD5 digest of the password.
std::string TFiscNFSeXWebserviceSmart4::MontarIdentificacaoUsuario() const {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  // The user name is free text and needs escaping; the digest holds hexadecimal digits alone and
  // can go in as it is.
  return "<nfse:Usuario>" + texto::EscaparXml(e.WSUser) + "</nfse:Usuario><nfse:Senha>" + SenhaMd5Smart4(e.WSSenha) +
         "</nfse:Senha>";
}

std::string TFiscNFSeXWebserviceSmart4::Chamar(int operacao, const std::string& m) {
  // Keeps the document as the provider built it, before the escaping and the credentials are added
  // around it.
  FPMsgOrig = m;
  // The "&" is doubled before the tags are escaped; the other way round, the "&lt;" of a tag would
  // become "&amp;lt;". A value "A &amp; B" travels as "A &amp;amp; B", so the server reads "A
  // &amp; B" from the envelope and "A & B" from the inner document.
  const std::string corpo = "<nfse:ExecuteRequest><nfse:Operacao>" + std::to_string(operacao) +
                            "</nfse:Operacao>" + MontarIdentificacaoUsuario() + "<nfse:Webxml>" +
                            // "&" too, so that a value's own entities survive the server's reading of the text.
                            dfe::EscaparTagsXml(texto::Substituir(m, "&", "&amp;")) +
                            "</nfse:Webxml></nfse:ExecuteRequest>";
  // Declares the prefix that the elements of the body use; without it the request would not be
  // well-formed in namespaces.
  return Executar("", corpo, {}, {std::string("xmlns:nfse=\"") + kNameSpaceSmart4 + "\""});
}

std::string TFiscNFSeXWebserviceSmart4::TratarXmlRetornado(const std::string& aXML) {
  // The encoding is judged by the bytes: an answer that is not valid UTF-8 is taken as
  // Windows-1252 and converted before the body is cut out.
  std::string s = ExtrairBody(texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML));
  // A fault in the body is an error whatever the HTTP status and declaration said.
  if (s.find("Fault") != std::string::npos) VerificarFalhaSoap(s);
  return DocumentoWebxml(s);
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderSmart4::Configuracao() {
  // The base sets its defaults first; run after the lines below, it could undo them.
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteSincrono;
  g.DetalharServico = true;
  g.QuebradeLinha = "\r\n";
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  // These four services are the ones the web service class has a call for. Enabling another one
  // also needs a method there that passes its operation number to Chamar.
  s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarRps = s.CancelarNfse = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  // The batch is queried by its number and not by the receipt, in line with
  // PrepararConsultaLoteRps, which demands NumeroLote.
  FConfigMsgDados.UsarNumLoteConsLote = true;
  SetXmlNameSpace("");
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSmart4::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceSmart4>(m, "text/xml");
}

std::string TFiscNFSeProviderSmart4::EnvolverRps(const std::string& rps) { return EnvolverPrimeiro(rps, "NOTA"); }

void TFiscNFSeProviderSmart4::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // The month and year of the batch's first emission date ("dd/MM/yyyy").
  std::string minus = p.Xml;
  // The lowered copy serves the search alone. It changes byte by byte and keeps the length, so a
  // position found in it is valid in p.Xml too.
  std::transform(minus.begin(), minus.end(), minus.begin(), [](unsigned char c) { return std::tolower(c); });
  int mes = 0, ano = 0;
  if (const size_t a = minus.find("<dataemissao>"); a != std::string::npos) {
    // 13 is the length of "<dataemissao>"; the value runs from there to the next "<", or to the
    // end of the text if there is none.
    const size_t b = minus.find('<', a + 13);
    const std::string data = p.Xml.substr(a + 13, b == std::string::npos ? std::string::npos : b - a - 13);
    // Gives 0 for a piece that is absent or holds anything but digits, so a malformed date does
    // not make stoi throw.
    auto numero = [&](size_t pos, size_t n) {
      const std::string t = pos < data.size() ? data.substr(pos, n) : std::string();
      return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); })
                 ? std::stoi(t)
                 : 0;
    };
    // With "25/03/2024" the two characters from position 3 give 3 and the four from position 6
    // give 2024.
    mes = numero(3, 2);
    ano = numero(6, 4);
  }
  // Pads with zeros on the left and does not shorten: 3 in two places is "03", and a missing date
  // ends as "00" and "0000".
  auto fixo = [](int v, int n) {
    std::string s = std::to_string(v);
    return std::string(s.size() < static_cast<size_t>(n) ? n - s.size() : 0, '0') + s;
  };
  // The notes go in unescaped because they are already XML, while the municipal registration is a
  // plain value and has to be escaped.
  r.ArquivoEnvio = "<NFSE><IDENTIFICACAO><MESCOMP>" + fixo(mes, 2) + "</MESCOMP><ANOCOMP>" + fixo(ano, 4) +
                   "</ANOCOMP><INSCRICAO>" + texto::EscaparXml(FAOwner.ConfiguracoesNFSe().Geral().Emitente.InscMun) +
                   "</INSCRICAO><VERSAO>1.00</VERSAO></IDENTIFICACAO><NOTAS>" + p.Xml + "</NOTAS></NFSE>";
}

void TFiscNFSeProviderSmart4::LerMensagensRetorno(const TFiscXmlNode* mensagem, TNFSeWebserviceResponse& r,
                                                const std::string& lista, const std::string& item) {
  if (!mensagem) return;
  const TFiscXmlNode* nfse = Filho(mensagem, lista);
  // The messages may lie inside the list element or directly under the message, so the search
  // falls back to the outer element.
  const TFiscXmlNode* l = nfse ? nfse : mensagem;
  bool alguma = false;
  for (const TFiscXmlNode* m : l->Childrens())
    if (m->NodeType() == dfe::ntElement && m->LocalName() == item) {
      r.AdicionarErro({}, Texto(m, "ERRO"));
      alguma = true;
    }
  // Without inconsistencies, a text of the vendor's in place of the notes is
  // its message; notes, or nothing at all, are no error.
  if (alguma || !nfse || Filho(nfse, "NOTA")) return;
  if (const std::string t = texto::TrimFisc(nfse->Content()); !t.empty()) r.AdicionarErro({}, t);
}

namespace {
// Records the error itself when the element is absent, so a caller that receives null has nothing
// left to do but return.
const TFiscXmlNode* Mensagem(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
  const TFiscXmlNode* m = raiz ? Filho(raiz, "Mensagem") : nullptr;
  if (!m) r.AdicionarErro("X999", "Erro de Conexão: resposta sem o elemento Mensagem.");
  return m;
}
}  // namespace

void TFiscNFSeProviderSmart4::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* m = Mensagem(raiz, r);
    if (!m) return;
    // The receipt is the whole text of the message. It is taken only when the raw answer has no
    // inconsistency tag, because otherwise the error texts would be stored as the protocol.
    if (r.ArquivoRetorno.find("<INCONSISTENCIA>") == std::string::npos) r.Protocolo = texto::TrimFisc(m->Content());
    else LerMensagensRetorno(m, r, "NFSE", "INCONSISTENCIA");
  });
}

// Serves both queries. Messages are read first, but notes in the same answer are still loaded and
// saved.
void TFiscNFSeProviderSmart4::TratarNotas(TNFSeWebserviceResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* m = Mensagem(raiz, r);
    if (!m) return;
    LerMensagensRetorno(m, r, "NFSE", "INCONSISTENCIA");
    const TFiscXmlNode* nf = Filho(m, "NFSE");
    bool alguma = false;
    if (nf)
      for (const TFiscXmlNode* nota : nf->Childrens()) {
        // The children can include white space between the notes and "INCONSISTENCIA" entries;
        // neither is a note.
        if (nota->NodeType() != dfe::ntElement || nota->LocalName() != "NOTA") continue;
        alguma = true;
        // "COD" is the note number used to match a note already in the component, whose content is
        // then loaded from this XML.
        TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByNFSe(Texto(nota, "COD")), nota->OuterXml());
        SalvarXmlNfse(n);
      }
    // Depends on the notes alone, so it is added next to any inconsistency recorded before.
    if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

void TFiscNFSeProviderSmart4::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    // An answer without the message element adds no error here, unlike the send and the queries,
    // which go through Mensagem.
    if (const TFiscXmlNode* m = raiz ? Filho(raiz, "Mensagem") : nullptr) LerMensagensRetorno(m, r, "NFSE", "INCONSISTENCIA");
  });
}

// One identification serves the batch query, the query by RPS and the cancellation. The RPS
// element is left out when no number is given: batch 12 alone yields just "LOTE", batch 12 with
// RPS 5 yields both elements.
std::string TFiscNFSeProviderSmart4::Identificacao(const std::string& lote, const std::string& rps) const {
  return "<NFSE><IDENTIFICACAO><INSCRICAO>" +
         texto::EscaparXml(FAOwner.ConfiguracoesNFSe().Geral().Emitente.InscMun) + "</INSCRICAO><LOTE>" +
         texto::EscaparXml(lote) + "</LOTE>" + (rps.empty() ? "" : "<RPS>" + texto::EscaparXml(rps) + "</RPS>") +
         "</IDENTIFICACAO></NFSE>";
}

void TFiscNFSeProviderSmart4::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  // Leaves before ArquivoEnvio is set, so the missing number is reported and no request text is
  // built.
  if (r.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  r.ArquivoEnvio = Identificacao(r.NumeroLote, {});
}

void TFiscNFSeProviderSmart4::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.ArquivoEnvio = Identificacao(r.NumeroLote, r.NumeroRps);
}

void TFiscNFSeProviderSmart4::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  // The RPS number is numeric here, so 0 stands for not given. It has to be tested before the
  // conversion to text, which would turn it into "0".
  if (i.NumeroRps == 0) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  if (i.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  r.ArquivoEnvio = Identificacao(i.NumeroLote, std::to_string(i.NumeroRps));
}

}  // namespace quinvo::nfse
