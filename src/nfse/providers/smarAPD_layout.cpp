/*
 * Turns a note into SmarAPD's nfd document, reads that document or the issued note back, and
 * exchanges both with the city's web service. Writing runs through tables of rows whose lambdas
 * take their values from one context; reading goes through matching tables that fill the same note
 * object. The reader picks its path by looking for "nfdok" in the text, so the provider hands over
 * each returned note with its wrapper still on. Requests are built and checked by the provider,
 * then wrapped in an operation element by the web service class. Answers take the way back:
 * cleaned to plain XML, searched for error messages, and then passed to the operation's own
 * handler, which may rely on the errors already recorded.
 */
#include "nfse/providers/smarAPD_layout.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/base/clock.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

// The password is hashed as upper-case Windows-1252 bytes, so "Senha" and "SENHA" give the same
// result. The conversion comes first because the case rules below work on single bytes, and an
// accented letter takes two in UTF-8.
std::string HashSenhaSmarAPD(const std::string& senha) {
  std::string b = texto::Utf8ParaWin1252(senha);
  // Upper case as the Windows-1252 code page knows it.
  for (char& ch : b) {
    // Plain char may be signed, in which case 0xE9 would compare as a negative number and miss the
    // ranges below.
    const auto u = static_cast<unsigned char>(ch);
    // Lower and upper case lie 0x20 apart here: "é" 0xE9 becomes "É" 0xC9. 0xF7 is the division
    // sign, not a letter, and 0xDF (sharp s) lies below the range and stays. The three letters at
    // 0x9A, 0x9C and 0x9E lie 0x10 above their capitals, and 0xFF has its capital at 0x9F.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) ch = static_cast<char>(u - 0x20);
    else if (u == 0x9A || u == 0x9C || u == 0x9E) ch = static_cast<char>(u - 0x10);
    else if (u == 0xFF) ch = static_cast<char>(0x9F);
  }
  // The Base64 is of the raw digest bytes, not of their hexadecimal text.
  return crypto::Base64Encode(crypto::Digest(crypto::DigestAlg::SHA1, b));
}

namespace {

using namespace dfe;  // the field kinds
// The writing's context: the note, and the entry k of the list being written.
struct TNfdCtx : TLinhaCtx {
  // Mutable because the rows receive the context as a pointer to const, while GerarLista moves k
  // on between entries.
  mutable int k = 0;
};
// The cast is unchecked: a table whose rows use QV must be written with a TNfdCtx, not with the
// plain TLinhaCtx.
const TNfdCtx& Nfd(const void* g) { return *static_cast<const TNfdCtx*>(g); }
#define QV(x) [](const void* g) -> TFiscVariant { const TNfdCtx& c = Nfd(g); (void)c; return TFiscVariant(x); }

// A date that was not set gives an empty text instead of the zero day written out as a real date.
std::string Dma(TDateTime d) { return texto::EhDataZero(d) ? std::string() : texto::FormatarDataHora(d, "dd/mm/yyyy"); }
// The note has an NFS-e number: its text read as a 64-bit integer (0 when
// it is none) is above 0.
bool TemNumeroNFSe(const TNFSe& n) {
  const std::string t = texto::TrimFisc(n.Numero);
  int64_t v = 0;
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text has to be consumed: "000123" counts as a number, while "12A", an empty text and
  // a value too large for 64 bits do not. The result decides both what numeronfd holds and whether
  // the RPS rows are written.
  return erro == std::errc{} && fim == t.data() + t.size() && v > 0;
}
// Municipality 9999999 comes first and gives "O" whatever the document is; the RPS reader maps "O"
// back to that code. Otherwise 11 characters mean "F" and anything else, an empty document
// included, means "J". Letters are kept in the count, so a document with letters is not shortened
// into an 11-character one.
std::string TipoPessoa(const TNFSe& n) {
  if (n.Tomador.Endereco.CodigoMunicipio == "9999999") return "O";
  return texto::LetrasENumerosMaiusculas(n.Tomador.IdentificacaoTomador.CpfCnpj).size() == 11 ? "F" : "J";
}
// The nature of operation no400 takes precedence and gives "i". Of the withholding values,
// stNormal and stSubstituicao count as not withheld and the others as withheld.
std::string ImpostoRetido(const TNFSe& n) {
  if (n.NaturezaOperacao == no400) return "i";
  const auto r = n.Servico.Valores.IssRetido;
  return r == stNormal || r == stSubstituicao ? "false" : "true";
}
// Both macros index with the context's k and so have meaning only in rows that GerarLista writes,
// where k stays below the list's count.
#define PARCELA c.n.CondicaoPagamento.Parcelas[c.k]
#define ITEM c.n.Servico.ItemServico[c.k]
// kFaturaLida reads these names back, so a name changed here has to change there too.
const TCampo kFatura[] = {
    Linha(tcStr, "numfatura", 1, 12, 1, QV(PARCELA.Parcela)),
    Linha(tcStr, "vencimentofatura", 1, 12, 1, QV(Dma(PARCELA.DataVencimento))),
    Linha(tcDe2, "valorfatura", 1, 12, 1, QV(PARCELA.Valor)),
};
// The withholding is taken from the note, not from the item, so the services of one note carry the
// same impostoretido. The item's total is not written; LerServicos works it out again from
// quantity and unit price.
const TCampo kServico[] = {
    Linha(tcDe2, "quantidade", 1, 15, 1, QV(ITEM.Quantidade)),
    Linha(tcStr, "descricao", 1, 255, 1, QV(ITEM.Descricao)),
    Linha(tcStr, "codatividade", 1, 20, 1, QV(ITEM.CodServ)),
    Linha(tcDe4, "valorunitario", 1, 15, 1, QV(ITEM.ValorUnitario)),
    Linha(tcDe2, "aliquota", 1, 15, 1, QV(ITEM.Aliquota)),
    Linha(tcStr, "impostoretido", 1, 5, 1, QV(ImpostoRetido(c.n))),
};
#undef ITEM
#undef PARCELA
// The RPS of a note without its number (the lengths are the layout's).
const TCampo kRps[] = {
    Linha(tcStr, "numerort", 1, 2, 1, QV(c.n.IdentificacaoRps.Numero)),
    Linha(tcStr, "codigoseriert", 1, 2, 1, QV(c.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "dataemissaort", 1, 21, 1, QV(Dma(c.n.DataEmissaoRps))),
};
// The month and year without a separator: March 2024 is written "032024", and CompetenciaDoFator
// turns it back into 1 March 2024.
const TCampo kFatorGerador[] = {
    Linha(tcStr, "fatorgerador", 1, 21, 0, QV(texto::FormatarDataHora(c.n.Competencia, "mmyyyy"))),
};

// Shorthands for the rows that copy a field of the customer or of the service amounts unchanged;
// rows that need a conversion use QV directly.
#define TOM(x) QV(c.n.Tomador.x)
#define VAL(x) QV(c.n.Servico.Valores.x)
// The nfd document before its instalments and services, and after them.
const TCampo kNfd[] = {
    Linha(tcStr, "numeronfd", 1, 12, 1, QV(TemNumeroNFSe(c.n) ? texto::TrimFisc(c.n.Numero) : std::string("0"))),
    Linha(tcStr, "codseriedocumento", 1, 12, 1, QV(c.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "codnaturezaoperacao", 1, 12, 1, QV(NaturezaOperacaoToStr(c.n.NaturezaOperacao))),
    Linha(tcStr, "codigocidade", 1, 1, 1, QV(std::string("3"))),
    Linha(tcStr, "inscricaomunicipalemissor", 1, 11, 1, QV(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
    Linha(tcStr, "dataemissao", 1, 21, 1, QV(Dma(c.n.DataEmissao))),
    Linha(tcStr, "razaotomador", 1, 120, 1, TOM(RazaoSocial)),
    Linha(tcStr, "tppessoa", 1, 1, 1, QV(TipoPessoa(c.n))),
    Linha(tcStr, "nomefantasiatomador", 1, 120, 1, TOM(NomeFantasia)),
    Linha(tcStr, "enderecotomador", 1, 50, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "numeroendereco", 1, 50, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "cidadetomador", 1, 50, 1, TOM(Endereco.xMunicipio)),
    Linha(tcStr, "estadotomador", 1, 50, 1, TOM(Endereco.UF)),
    Linha(tcStr, "paistomador", 1, 50, 1, TOM(Endereco.xPais)),
    Linha(tcStr, "fonetomador", 1, 50, 1, TOM(Contato.Telefone)),
    Linha(tcStr, "ceptomador", 1, 8, 1, QV(texto::SomenteNumeros(c.n.Tomador.Endereco.CEP))),
    Linha(tcStr, "bairrotomador", 1, 50, 1, TOM(Endereco.Bairro)),
    Linha(tcStr, "emailtomador", 1, 50, 1, TOM(Contato.Email)),
    Linha(tcStr, "cpfcnpjtomador", 1, 14, 1,
          QV(texto::LetrasENumerosMaiusculas(c.n.Tomador.IdentificacaoTomador.CpfCnpj))),
    Linha(tcStr, "inscricaoestadualtomador", 1, 14, 1,
          QV(texto::SomenteNumeros(c.n.Tomador.IdentificacaoTomador.InscricaoEstadual))),
    Linha(tcStr, "inscricaomunicipaltomador", 1, 14, 0,
          QV(texto::SomenteNumeros(c.n.Tomador.IdentificacaoTomador.InscricaoMunicipal))),
    Linha(tcStr, "observacao", 1, 50, 1, QV(c.n.OutrasInformacoes)),
};
// These rows have to follow tbfatura and tbservico, which is why the document is split over two
// tables. The two groups at the end depend on the note: the RPS rows appear only while it has no
// NFS-e number, and fatorgerador only when Competencia is set. Both groups are unnamed, and the
// reader looks for their elements directly under the root.
const TCampo kNfdFim[] = {
    Linha(tcStr, "razaotransportadora", 1, 255, 0, QV(c.n.Transportadora.xNomeTrans)),
    Linha(tcStr, "cpfcnpjtransportadora", 1, 20, 0,
          QV(texto::LetrasENumerosMaiusculas(c.n.Transportadora.xCpfCnpjTrans))),
    Linha(tcStr, "enderecotransportadora", 1, 255, 0, QV(c.n.Transportadora.xEndTrans)),
    Linha(tcStr, "tipofrete", 1, 1, 1, QV(std::string("2"))),
    Linha(tcStr, "pesoliquido", 1, 1, 1, QV(std::string("0"))),
    Linha(tcStr, "pesobruto", 1, 1, 1, QV(std::string("0"))),
    Linha(tcDe2, "pis", 1, 15, 1, VAL(ValorPis)),
    Linha(tcDe2, "cofins", 1, 15, 1, VAL(ValorCofins)),
    Linha(tcDe2, "csll", 1, 15, 1, VAL(ValorCsll)),
    Linha(tcDe2, "irrf", 1, 15, 1, VAL(ValorIr)),
    Linha(tcDe2, "inss", 1, 15, 1, VAL(ValorInss)),
    Linha(tcStr, "descdeducoesconstrucao", 1, 500, 0, VAL(JustificativaDeducao)),
    Linha(tcDe2, "totaldeducoesconstrucao", 1, 15, 0, VAL(ValorDeducoes)),
    Linha(tcStr, "tributadonomunicipio", 1, 5, 1,
          QV(std::string(c.n.TipoTributacaoRPS == ttTribnoMun ? "true" : "false"))),
    GrupoLinhas<kRps>("", QV(!TemNumeroNFSe(c.n))),
    GrupoLinhas<kFatorGerador>("", QV(!texto::EhDataZero(c.n.Competencia))),
};
#undef VAL
#undef TOM

}  // namespace

// The sequence of calls is the sequence of elements in the document: opening rows, instalments,
// services, closing rows. The result is true in every case; what the rows object to is left in the
// list of alerts.
bool TNFSeW_SmarAPD::GerarXml() {
  Configuracao();
  // Set after Configuracao, so that the comma stands whatever the settings chose, and before the
  // first amount is written.
  Opcoes().SetDecimalChar(',');
  // The writer can be run again on the same object; without these two calls the alerts and the
  // tree of the previous run would remain.
  ListaDeAlertas().Clear();
  Document().Clear();
  // The identifier joins the digits of the RPS number with the series as it is: number "123" and
  // series "A" give "123A".
  NFSe.InfID.ID = texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
  auto raiz = CreateElement("nfd");
  raiz->SetNamespace(FpAOwner.ConfigMsgDados().XmlRps.xmlns);
  // The context refers to the note, so what the rows write is the note's state at the moment they
  // run. Its k stays 0, as kNfd and kNfdFim do not use it.
  const TNfdCtx c{{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha}};
  EscreverGrupos(*this, raiz.get(), kNfd, &c);
  // The instalments only when there are some.
  if (NFSe.CondicaoPagamento.Parcelas.Count() > 0) raiz->AppendChild(GerarXMLTbFatura());
  // Unlike tbfatura, this group is added even when the note has no items, and is then an empty
  // element.
  raiz->AppendChild(GerarXMLTbServico());
  EscreverGrupos(*this, raiz.get(), kNfdFim, &c);
  // The root is given to the document last, since the move leaves raiz empty and nothing can be
  // appended through it afterwards.
  Document().SetRoot(std::move(raiz));
  return true;
}

// A list's elements: one `item` of the rows per entry, k the entry.
std::vector<TFiscXmlNodePtr> TNFSeW_SmarAPD::GerarLista(const char* item, std::span<const TCampo> linhas, int total) {
  // A context of its own for each list, so that moving k here does not touch the one GerarXml
  // uses.
  const TNfdCtx c{{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha}};
  std::vector<TFiscXmlNodePtr> lista;
  // The loop counter is the context's own k, which is how the rows learn which entry to read. The
  // total has to be the count of the very list the rows index; a larger one would run past its
  // end.
  for (c.k = 0; c.k < total; ++c.k) {
    auto e = CreateElement(item);
    EscreverGrupos(*this, e.get(), linhas, &c);
    lista.push_back(std::move(e));
  }
  return lista;
}

std::vector<TFiscXmlNodePtr> TNFSeW_SmarAPD::GerarListaFaturas() {
  return GerarLista("fatura", kFatura, NFSe.CondicaoPagamento.Parcelas.Count());
}

// Past 10 instalments all are written, with the alert.
TFiscXmlNodePtr TNFSeW_SmarAPD::GerarXMLTbFatura() {
  // GerarXml calls this only with at least one instalment, so the element is not empty there. The
  // entries are moved into the group, which then owns them.
  auto g = CreateElement("tbfatura");
  for (auto& f : GerarListaFaturas()) g->AppendChild(std::move(f));
  AlertarOcorrencias(NFSe.CondicaoPagamento.Parcelas.Count(), 10, "#1", "fatura");
  return g;
}

std::vector<TFiscXmlNodePtr> TNFSeW_SmarAPD::GerarListaServicos() {
  return GerarLista("servico", kServico, NFSe.Servico.ItemServico.Count());
}

// Past 10 items all are written, with the alert.
TFiscXmlNodePtr TNFSeW_SmarAPD::GerarXMLTbServico() {
  // With 12 items the group holds 12 servico elements, and the count of 12 against the limit of 10
  // is what raises the alert.
  auto g = CreateElement("tbservico");
  for (auto& s : GerarListaServicos()) g->AppendChild(std::move(s));
  AlertarOcorrencias(NFSe.Servico.ItemServico.Count(), 10, "#1", "servico");
  return g;
}

// ---- reader ------------------------------------------------------------------

namespace {

// Without the separator the whole text is returned, so an address line with no comma still ends up
// whole in the street field.
std::string Antes(const std::string& s, const std::string& sep) {
  const size_t p = s.find(sep);
  return p == std::string::npos ? s : s.substr(0, p);
}
// Without the separator the result is empty, the opposite of Antes. The two are nested to cut a
// line: in "Rua A, 10 - Centro" the part after "," is " 10 - Centro", what stands before its "-"
// is the number "10", and what follows the line's first "-" is the district "Centro".
std::string Depois(const std::string& s, const std::string& sep) {
  const size_t p = s.find(sep);
  return p == std::string::npos ? std::string() : s.substr(p + sep.size());
}

// "Inscrição Municipal: <im> CPF/CNPJ: <doc>", the label 21 characters long.
// Positions counted in characters (the code page's single bytes).
void InscricoesDoTimbre(TNFSe& n, const std::string& linha) {
  // In UTF-8 the "ç" and "ã" of the label take two bytes each and would shift the fixed positions
  // below by two.
  const std::string l4 = texto::Utf8ParaWin1252(linha);
  const size_t qp = l4.find("CPF/CNPJ:");
  // Without the second label neither field is touched, so the note keeps what it had.
  if (qp == std::string::npos) return;
  auto trecho = [&](size_t a, size_t k) { return texto::TrimFisc(texto::Win1252ParaUtf8(l4.substr(a, k))); };
  auto& i = n.Prestador.IdentificacaoPrestador;
  // The 22 is the label plus the space before "CPF/CNPJ:". With the registration "12345" the
  // second label starts at 27, and 27 - 22 = 5 characters are taken from position 21. The test
  // also keeps the unsigned subtraction from wrapping round when the registration is missing.
  i.InscricaoMunicipal = qp > 22 ? trecho(21, qp - 22) : std::string();
  // The label is nine characters long and a space follows, hence the 10. The size is tested first
  // because substr throws when it starts past the end.
  i.CpfCnpj = l4.size() > qp + 10 ? trecho(qp + 10, std::string::npos) : std::string();
}

// The period "mmyyyy" of the RPS as its first day.
void CompetenciaDoFator(TNFSe& n, const std::string& t) {
  // Separators are dropped, so "03/2024" is accepted just as "032024" is. A text without exactly
  // six digits, or with a month such as 13, leaves Competencia as it was.
  const std::string fg = texto::SomenteNumeros(t);
  if (fg.size() != 6) return;
  const int mes = std::atoi(fg.substr(0, 2).c_str()), ano = std::atoi(fg.substr(2).c_str());
  if (mes >= 1 && mes <= 12 && ano > 0) n.Competencia = dfe::EncodeDateTime(ano, mes, 1);
}

// One-letter names keep the tables below readable; they are undefined right after the tables so
// that they do not reach the code that follows.
#define T QUINVO_TEXTO
#define D QUINVO_NUMERO
// Every text read has the line-break mark turned into CR LF.
#define REGRA(stmt) nullptr, nullptr, true, [](TNFSe & n, const std::string& t) { stmt; }
// These macros expand to several neighbouring members of a table row, commas included, so they
// cannot be used as an ordinary expression.
#define TEXTO(campo) T(campo), nullptr, true
// The issued note (NOTA_FISCAL of a batch answer).
constexpr TCampoLido kNota[] = {
    {"NumeroNota", REGRA(n.Numero = t; n.InfID.ID = texto::SomenteNumeros(t))},
    {"ChaveValidacao", TEXTO(CodigoVerificacao)},
    {"DataEmissao", REGRA(n.DataEmissao = n.DataEmissaoRps = n.Competencia = n.dhRecebimento = DataDMALida(t))},
    {"SituacaoNf", REGRA(n.SituacaoNfse = t == "Cancelada" ? snCancelado : snNormal)},
    {"SituacaoNf", REGRA(if (t == "Cancelada") n.NfseCancelamento.DataHora = n.DataEmissao)},
    {"Observacao", TEXTO(OutrasInformacoes)},
    {"NumeroRps", REGRA(n.IdentificacaoRps.Numero = t; n.IdentificacaoRps.Tipo = trRPS)},
    {"TimbreContribuinteLinha1", TEXTO(Prestador.RazaoSocial)},
    // The provider's address lines: "street, number - district" and "... - city - UF".
    {"TimbreContribuinteLinha2", REGRA(n.Prestador.Endereco.Endereco = texto::TrimFisc(Antes(t, ",")))},
    {"TimbreContribuinteLinha2", REGRA(n.Prestador.Endereco.Numero = texto::TrimFisc(Antes(Depois(t, ","), "-")))},
    {"TimbreContribuinteLinha2", REGRA(n.Prestador.Endereco.Bairro = texto::TrimFisc(Depois(t, "-")))},
    {"TimbreContribuinteLinha3", REGRA(n.Prestador.Endereco.xMunicipio = texto::TrimFisc(Antes(Depois(t, "-"), "-")))},
    {"TimbreContribuinteLinha3", REGRA(n.Prestador.Endereco.UF = texto::TrimFisc(Depois(Depois(t, "-"), "-")))},
    {"TimbreContribuinteLinha4", REGRA(InscricoesDoTimbre(n, t))},
    {"TelefoneTomador", TEXTO(Prestador.Contato.Telefone)},
    {"ClienteNomeRazaoSocial", TEXTO(Tomador.RazaoSocial)},
    {"ClienteInscricaoMunicipal", TEXTO(Tomador.IdentificacaoTomador.InscricaoMunicipal)},
    {"ClienteCNPJCPF", TEXTO(Tomador.IdentificacaoTomador.CpfCnpj)},
    {"ClienteEndereco", TEXTO(Tomador.Endereco.Endereco)},
    {"ClienteNumeroLogradouro", TEXTO(Tomador.Endereco.Numero)},
    {"ClienteBairro", TEXTO(Tomador.Endereco.Bairro)},
    {"ClienteCidade", TEXTO(Tomador.Endereco.xMunicipio)},
    {"ClienteUF", TEXTO(Tomador.Endereco.UF)},
    {"ClienteCEP", REGRA(n.Tomador.Endereco.CEP = t; n.Tomador.Endereco.CodigoMunicipio = "0")},
    {"ClienteEmail", TEXTO(Tomador.Contato.Email)},
    {"ClienteFone", TEXTO(Tomador.Contato.Telefone)},
    {"CodigoAtividade", REGRA(n.Servico.CodigoCnae = n.Servico.CodigoTributacaoMunicipio = t)},
    {"Aliquota", nullptr, D(Servico.Valores.Aliquota)},
    {"Pis", nullptr, D(Servico.Valores.ValorPis)},
    {"Cofins", nullptr, D(Servico.Valores.ValorCofins)},
    {"Inss", nullptr, D(Servico.Valores.ValorInss)},
    {"Irrf", nullptr, D(Servico.Valores.ValorIr)},
    {"Csll", nullptr, D(Servico.Valores.ValorCsll)},
};
// What the issued note does not carry, emptied.
using TTextoDaNota = std::string& (*)(TNFSe&);
using TValorDaNota = double& (*)(TNFSe&);
// Each entry is a function returning a reference into the note, which lets one loop clear fields
// of different structures. Servico.Discriminacao has to be here, because LerItens appends to it
// and would otherwise add to an earlier text.
constexpr TTextoDaNota kNotaSemTexto[] = {
    T(Prestador.Endereco.Complemento), T(Prestador.Contato.Email),   T(Tomador.Endereco.TipoLogradouro),
    T(Tomador.Endereco.Complemento),   T(Tomador.Endereco.TipoBairro), T(Servico.CodigoMunicipio),
    T(MotivoCancelamento),             T(Intermediario.Identificacao.CpfCnpj), T(Servico.Discriminacao),
};
// Zeroed after the fields are read; ValorServicos is then built up again by LerItens from the
// items' totals.
constexpr TValorDaNota kNotaSemValor[] = {
    D(Servico.Valores.AliquotaPis), D(Servico.Valores.AliquotaCofins), D(Servico.Valores.AliquotaInss),
    D(Servico.Valores.AliquotaIr),  D(Servico.Valores.AliquotaCsll),   D(Servico.Valores.ValorServicos),
};
// The RPS as the writer leaves it.
constexpr TCampoLido kRpsLido[] = {
    {"codseriedocumento", TEXTO(IdentificacaoRps.Serie)},
    {"numerort", TEXTO(IdentificacaoRps.Numero)},
    {"dataemissaort", REGRA(n.DataEmissaoRps = DataDMALida(t))},
    {"fatorgerador", REGRA(CompetenciaDoFator(n, t))},
    {"inscricaomunicipalemissor", TEXTO(Prestador.IdentificacaoPrestador.InscricaoMunicipal)},
    {"dataemissao", REGRA(n.DataEmissao = DataDMALida(t))},
    {"razaotomador", TEXTO(Tomador.RazaoSocial)},
    {"tppessoa", REGRA(n.Tomador.Endereco.CodigoMunicipio = t == "O" ? "9999999" : "0")},
    {"nomefantasiatomador", TEXTO(Tomador.NomeFantasia)},
    {"enderecotomador", TEXTO(Tomador.Endereco.Endereco)},
    {"numeroendereco", TEXTO(Tomador.Endereco.Numero)},
    {"cidadetomador", TEXTO(Tomador.Endereco.xMunicipio)},
    {"estadotomador", TEXTO(Tomador.Endereco.UF)},
    {"paistomador", TEXTO(Tomador.Endereco.xPais)},
    {"fonetomador", TEXTO(Tomador.Contato.Telefone)},
    {"ceptomador", TEXTO(Tomador.Endereco.CEP)},
    {"bairrotomador", TEXTO(Tomador.Endereco.Bairro)},
    {"emailtomador", TEXTO(Tomador.Contato.Email)},
    {"cpfcnpjtomador", TEXTO(Tomador.IdentificacaoTomador.CpfCnpj)},
    {"inscricaoestadualtomador", TEXTO(Tomador.IdentificacaoTomador.InscricaoEstadual)},
    {"inscricaomunicipaltomador", TEXTO(Tomador.IdentificacaoTomador.InscricaoMunicipal)},
    {"observacao", TEXTO(OutrasInformacoes)},
    {"razaotransportadora", TEXTO(Transportadora.xNomeTrans)},
    {"cpfcnpjtransportadora", TEXTO(Transportadora.xCpfCnpjTrans)},
    {"enderecotransportadora", TEXTO(Transportadora.xEndTrans)},
    {"pis", nullptr, D(Servico.Valores.ValorPis)},
    {"cofins", nullptr, D(Servico.Valores.ValorCofins)},
    {"csll", nullptr, D(Servico.Valores.ValorCsll)},
    {"irrf", nullptr, D(Servico.Valores.ValorIr)},
    {"inss", nullptr, D(Servico.Valores.ValorInss)},
    {"descdeducoesconstrucao", TEXTO(Servico.Valores.JustificativaDeducao)},
    {"totaldeducoesconstrucao", nullptr, D(Servico.Valores.ValorDeducoes)},
};
#undef REGRA
#undef TEXTO
#undef D
#undef T
// The entries of the lists, each from its own element.
using TItem = TItemServicoCollectionItem;
// Here CodigoAtividade goes to ItemListaServico, whereas the RPS keeps its activity code in
// CodServ. The withholding is not in the table, because it belongs to the note's amounts and is
// read by RetidoDe.
constexpr TLeituraDe<TItem> kItemNota[] = {
    {"Quantidade", &TItem::Quantidade},       {"CodigoAtividade", &TItem::ItemListaServico},
    {"Servico", &TItem::Descricao},           {"ValorUnitario", &TItem::ValorUnitario},
    {"ValorTotal", &TItem::ValorTotal},       {"Aliquota", &TItem::Aliquota},
};
// The counterpart of kServico. The element impostoretido is left out, since it sets a field of the
// note and not of the item.
constexpr TLeituraDe<TItem> kServicoLido[] = {
    {"quantidade", &TItem::Quantidade},       {"descricao", &TItem::Descricao},
    {"codatividade", &TItem::CodServ},        {"valorunitario", &TItem::ValorUnitario},
    {"aliquota", &TItem::Aliquota},
};
using TParcela = TParcelasCollectionItem;
// The due date needs a rule of its own because its text is day first; the other two go straight
// into their members.
constexpr TLeituraDe<TParcela> kFaturaLida[] = {
    {"numfatura", &TParcela::Parcela},
    {"vencimentofatura", QUINVO_LEITURA(TParcela, x.DataVencimento = DataDMALida(Texto(g, t)))},
    {"valorfatura", &TParcela::Valor},
};

}  // namespace

bool TNFSeR_SmarAPD::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // The kind is decided on the text, not on the tree, so "nfdok" may stand at any depth. The
  // wrapper must therefore still be there when an issued note is loaded.
  tpXML = Arquivo.find("nfdok") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // Runs after either path, because both can change the description it receives: LerItens joins it
  // from the items, while an RPS leaves the note's own.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

namespace {
// The ISS withheld of the element e ("true"), with the amount of the note's
// "ISSQNCliente".
void RetidoDe(const TFiscXmlNode* e, const TFiscXmlNode* nota, TValores& v) {
  // The flag comes from e but the amount from the note, so calling this for several items assigns
  // the same ISSQNCliente again and does not add it up. Any text other than exactly "true", a
  // missing element included, means not withheld.
  const bool sim = Texto(e, "ImpostoRetido") == "true";
  v.IssRetido = sim ? stRetencao : stNormal;
  if (sim) v.ValorIssRetido = DecimalLido(nota, "ISSQNCliente");
}
}  // namespace

// The "ITENS" of the issued note, the service total and the description.
void TNFSeR_SmarAPD::LerItens(const TFiscXmlNode* nota) {
  auto& s = NFSe.Servico;
  auto& v = s.Valores;
  // Both the list and the total are built up in the loop, so reading into a note that already
  // holds data must start from nothing.
  s.ItemServico.Clear();
  v.ValorServicos = 0;
  for (const TFiscXmlNode* i : FilhosNomeados(nota, "ITENS")) {
    auto& it = s.ItemServico.New();
    LerLeituras(i, kItemNota, it);
    // LerLeituras is not given the line-break mark, unlike LerCamposLidos, so the item's texts are
    // converted here.
    for (std::string* t : {&it.ItemListaServico, &it.Descricao}) *t = ComCRLF(*t, FpQuebradeLinha);
    // The lookup takes the code's digits only: "1.07" is searched as "107".
    it.xItemListaServico = ObterDescricaoServico(texto::SomenteNumeros(it.ItemListaServico));
    it.Tributavel = snSim;
    RetidoDe(i, nota, v);
    // The note has one rate while each item carries its own, so the last item's stands. Without
    // items the rate read through kNota remains.
    v.Aliquota = it.Aliquota;
    v.ValorServicos += it.ValorTotal;
    // The separator is added only between texts: "A" and "B" give "A", a line break, "B", with
    // none at the start or the end.
    s.Discriminacao += (s.Discriminacao.empty() ? "" : "\r\n") + it.Descricao;
  }
}

bool TNFSeR_SmarAPD::LerXmlNfse(const TFiscXmlNode* raiz) {
  // The wrapper may be a child of the root or the root itself; when no such child is found, the
  // search goes on from the root.
  const TFiscXmlNode* ok = Filho(raiz, "nfdok");
  const TFiscXmlNode* r = Filho(Filho(ok ? ok : raiz, "NewDataSet"), "NOTA_FISCAL");
  // No issued note inside counts as read, and the note object is left unchanged.
  if (!r) return true;
  TNFSe& n = NFSe;
  // The order of kNota's rows matters: the cancellation date is copied from DataEmissao, which an
  // earlier row sets.
  LerCamposLidos(r, kNota, n, FpQuebradeLinha);
  // Converted only when the element is present, so that its absence does not replace the value the
  // note already has.
  if (Filho(r, "NaturezaOperacao")) n.NaturezaOperacao = StrToNaturezaOperacao(Texto(r, "NaturezaOperacao"));
  // The emptying comes before LerItens, which fills the description and the service total anew.
  for (auto campo : kNotaSemTexto) campo(n).clear();
  for (auto campo : kNotaSemValor) campo(n) = 0;
  // The note's own "ImpostoRetido" first, then each item's.
  RetidoDe(r, r, n.Servico.Valores);
  // The amounts below use the service total and the rate that this call leaves behind, so it
  // cannot be moved after them.
  LerItens(r);
  auto& v = n.Servico.Valores;
  // The rate is a percentage: services of 200.00 at 5 give an ISS of 10.00.
  v.ValorIss = v.ValorServicos * v.Aliquota / 100;
  // The withholdings are summed before the net amount, which subtracts RetencoesFederais.
  SomarRetencoesETotal(v);
  // With services of 1000, deductions of 100, a withheld ISS of 50, federal withholdings of 30 and
  // no discounts, the net amount is 820.
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                          v.ValorIssRetido + v.RetencoesFederais);
  v.BaseCalculo = v.ValorLiquidoNfse;
  LerCampoLink();
  return true;
}

// The lists of the RPS, each read anew when its group is there.
void TNFSeR_SmarAPD::LerTbFatura(const TFiscXmlNode* raiz) {
  // Without the group the instalments already in the note stay; a group that is present but empty
  // clears them.
  if (const TFiscXmlNode* g = Filho(raiz, "tbfatura")) LerFaturas(g);
}
void TNFSeR_SmarAPD::LerFaturas(const TFiscXmlNode* tbfatura) {
  auto& l = NFSe.CondicaoPagamento.Parcelas;
  l.Clear();
  for (const TFiscXmlNode* f : FilhosNomeados(tbfatura, "fatura")) {
    auto& p = l.New();
    LerLeituras(f, kFaturaLida, p);
    p.Parcela = ComCRLF(p.Parcela, FpQuebradeLinha);
  }
}
void TNFSeR_SmarAPD::LerTbServico(const TFiscXmlNode* raiz) {
  // The same rule as for the instalments: an absent group keeps the items, an empty one removes
  // them.
  if (const TFiscXmlNode* g = Filho(raiz, "tbservico")) LerServicos(g);
}
void TNFSeR_SmarAPD::LerServicos(const TFiscXmlNode* tbservico) {
  auto& l = NFSe.Servico.ItemServico;
  l.Clear();
  for (const TFiscXmlNode* e : FilhosNomeados(tbservico, "servico")) {
    auto& i = l.New();
    LerLeituras(e, kServicoLido, i);
    for (std::string* t : {&i.CodServ, &i.Descricao}) *t = ComCRLF(*t, FpQuebradeLinha);
    // The flag belongs to the note, so each service sets it again and the last one decides; the
    // writer gives the services of a note the same value. The "i" that ImpostoRetido can write is
    // read back as stNormal.
    NFSe.Servico.Valores.IssRetido = Texto(e, "impostoretido") == "true" ? stRetencao : stNormal;
    // The document has no total per service, so it is worked out: 3 at 10.50 give 31.50.
    i.ValorTotal = i.Quantidade * i.ValorUnitario;
  }
}

bool TNFSeR_SmarAPD::LerXmlRps(const TFiscXmlNode* raiz) {
  TNFSe& n = NFSe;
  // Unlike the issued note, nothing is emptied afterwards: fields the RPS has no element for are
  // not reset here.
  LerCamposLidos(raiz, kRpsLido, n, FpQuebradeLinha);
  if (Filho(raiz, "codnaturezaoperacao"))
    n.NaturezaOperacao = StrToNaturezaOperacao(Texto(raiz, "codnaturezaoperacao"));
  LerTbFatura(raiz);
  LerTbServico(raiz);
  return true;
}

// ---- web service ---------------------------------------------------------------

std::vector<std::string> TFiscNFSeXWebserviceSmarAPD::FormasCredenciais() const {
  // The password travels as its hash, so the hash is the form reported here, computed by the same
  // function that fills hashSenha. Without a password there is none to report.
  const std::string& senha = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha;
  if (senha.empty()) return {};
  return {HashSenhaSmarAPD(senha)};
}

namespace {
// The message as the text of an element: "&" too, so that the entities of
// its own values survive the server's reading of the text.
std::string Escapado(const std::string& m) { return dfe::EscaparTagsXml(texto::Substituir(m, "&", "&amp;")); }
}  // namespace

// The user block: the user's CPF and the hash of the password.
std::string TFiscNFSeXWebserviceSmarAPD::MontarIdentificacaoUsuario() const {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  return ElementoMsg("cpfUsuario", e.WSUser) + TagMsg("hashSenha", HashSenhaSmarAPD(e.WSSenha));
}

// The operation element with the content; the user's CPF and password hash
// first when the operation asks for them.
std::string TFiscNFSeXWebserviceSmarAPD::Chamar(const char* operacao, const std::string& conteudo,
                                                const std::string& m, bool usuario) {
  // The message is kept as it was before the escaping and the operation element, which are added
  // only for sending.
  FPMsgOrig = m;
  const std::string id = usuario ? MontarIdentificacaoUsuario() : std::string();
  // The prefix is declared on the operation element itself, while the elements inside carry no
  // prefix.
  const std::string corpo = std::string("<sil:") + operacao + " xmlns:sil=\"" + kNameSpaceSmarAPD + "\">" + id +
                            conteudo + "</sil:" + operacao + ">";
  return Executar("", corpo, {}, {});
}

std::string TFiscNFSeXWebserviceSmarAPD::Recepcionar(const std::string&, const std::string& m) {
  // The document travels as text, so a value "R&amp;D" in it is sent as "R&amp;amp;D" and reads as
  // "R&amp;D" again once the server has taken the text out. The "&" has to be replaced before the
  // tags, or the entities made for the tags would be escaped a second time.
  return Chamar("nfdEntrada", TagMsg("nfd", Escapado(m)), m, true);
}
std::string TFiscNFSeXWebserviceSmarAPD::ConsultarLote(const std::string&, const std::string& m) {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  // The message already has a recibo element as its root, built by PrepararConsultaLoteRps; here
  // it becomes the text of an outer element of the same name.
  return Chamar("nfdSaida", ElementoMsg("inscricaoMunicipal", e.InscMun) + TagMsg("recibo", Escapado(m)), m, true);
}
std::string TFiscNFSeXWebserviceSmarAPD::ConsultarLinkNFSe(const std::string&, const std::string& m) {
  // This operation takes its parameters as real elements, so the message is not escaped, and it is
  // sent without the user block.
  return Chamar("urlNfd", m, m, false);
}
std::string TFiscNFSeXWebserviceSmarAPD::Cancelar(const std::string&, const std::string& m) {
  return Chamar("nfdEntradaCancelar", TagMsg("nfd", Escapado(m)), m, true);
}

std::string TFiscNFSeXWebserviceSmarAPD::TratarXmlRetornado(const std::string& aXML) {
  // Bytes that are not valid UTF-8 are taken as Windows-1252, whatever the answer declares about
  // itself.
  std::string s = ExtrairBody(texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML));
  // A fault in the body is an error whatever the HTTP status and declaration said.
  if (s.find("Fault") != std::string::npos) VerificarFalhaSoap(s);
  s = dfe::RemoverQuebrasDeLinha(s);
  // A message quoting a tag ("tag <x>") keeps it as "tag [x]".
  if (s.find("tag &lt;") != std::string::npos) {
    // This has to happen before the entities are turned into characters; afterwards the quoted tag
    // would look like an element with no end and break the parsing of the answer.
    s = texto::Substituir(s, "tag &lt;", "tag [");
    s = texto::Substituir(s, "&gt;", "]");
  }
  // The entities are decoded first, because the inner document arrives as text and its own XML
  // declaration can be recognised only after that.
  s = RetirarDeclaracaoXml(TrocarEntidadesHtml(s, true));
  return texto::TrimFisc(dfe::RemoverEspacosEntreTags(s));
}

// ---- provider ------------------------------------------------------------------

namespace {
// The element names here have to agree with the code: nfd is the root GerarXml creates, tbnfd the
// wrapper GerarMsgDadosEmitir adds, and nfd again the element PrepararCancelaNFSe puts round the
// cancellation.
constexpr std::string_view kAjustesSmarAPD[] = {
    "Identificador=id",           "ModoEnvio=meLoteAssincrono",
    "ConsultaNFSe=0",             "DetalharServico=1",
    "RequerLogin=1",              "EnviarLoteAssincrono=1",
    "ConsultarLote=1",            "ConsultarLinkNfse=1",
    "CancelarNfse=1",             "PermiteTagOutrasInformacoes=1",
    "PermiteMaisDeUmServico=1",   "Assinar=LoteRps,CancelarNFSe",
    "IncluirURI=0",               "InfElemento.LoteRps=nfd",
    "DocElemento.LoteRps=tbnfd",  "InfElemento.CancelarNFSe=nfdEntradaCancelar",
    "DocElemento.CancelarNFSe=nfd", "XSD=***",
    "XSD.Recepcionar=WSEntradaNfd.xsd", "XSD.ConsultarLote=WSSaidaNfd.xsd",
    "XSD.CancelarNFSe=WSEntradaCancelar.xsd", "XSD.ConsultarLinkNFSe=WSUtil.xsd",
    "Validar=0",
};
}  // namespace

// The base settings come first so that SmarAPD's adjustments are the ones that stand.
void TFiscNFSeProviderSmarAPD::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  SetXmlNameSpace(kNameSpaceSmarAPD);
  // Cleared after the general namespace is set, so that the cancellation ends up without one.
  FConfigMsgDados.CancelarNFSe.xmlns.clear();
  Ajustar(kAjustesSmarAPD);
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSmarAPD::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceSmarAPD>(m, "text/xml");
}

void TFiscNFSeProviderSmarAPD::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // The notes' XML is put in as it is, since Recepcionar escapes the whole message later.
  r.ArquivoEnvio = "<tbnfd>" + p.Xml + "</tbnfd>";
}

void TFiscNFSeProviderSmarAPD::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                 const std::string&, const std::string& mensagem) {
  if (!raiz) return;
  for (const TFiscXmlNode* m : raiz->Childrens()) {
    // Only direct children count, and the comparison uses the local name, so a namespace prefix on
    // the element makes no difference.
    if (m->NodeType() != dfe::ntElement || m->LocalName() != mensagem) continue;
    const std::string texto = m->Content();
    // Two forms of message are recognised. A text containing "Erro:" is taken whole, from the
    // nested element of the same name if there is one, and has no code. Otherwise both Codigo and
    // Descricao must be filled; an element with neither form is taken as data and adds no error.
    if (texto.find("Erro:") != std::string::npos) {
      const TFiscXmlNode* interno = Filho(m, mensagem);
      r.AdicionarErro({}, texto::TrimFisc(interno ? interno->Content() : texto));
    } else if (const std::string codigo = Texto(m, "Codigo"), descricao = Texto(m, "Descricao");
               !codigo.empty() && !descricao.empty()) {
      r.AdicionarErro(codigo, descricao);
    }
  }
}

void TFiscNFSeProviderSmarAPD::TratarRetornoSmarAPD(TNFSeWebserviceResponse& r,
                                                    const std::function<void(const TFiscXmlNode*)>& ler) {
  // The messages are read before the operation's handler, so the handler can see whether an error
  // has been recorded. An empty handler is allowed and is tested for, since calling an empty
  // std::function throws.
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, {}, "return");
    if (raiz && ler) ler(raiz);
  });
}

void TFiscNFSeProviderSmarAPD::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  TratarRetornoSmarAPD(r, [&](const TFiscXmlNode* raiz) {
    // Without a receipt nothing more is read, and the errors gathered from the messages are the
    // whole result. With one, the verdict "N" adds its general error only if the server gave no
    // message of its own.
    const TFiscXmlNode* recibo = Filho(Filho(Filho(raiz, "return"), "nfd"), "recibo");
    if (!recibo) return;
    r.Protocolo = Texto(recibo, "codrecibo");
    r.Data = DataDMALida(Texto(recibo, "datahora"));
    // The answer's verdict; an error so that it stands (success is the absence of errors).
    if (Texto(recibo, "Sucesso") == "N" && r.Erros().Count() == 0)
      r.AdicionarErro({}, "Lote não aceito pelo WebService (Sucesso = N).");
  });
}

void TFiscNFSeProviderSmarAPD::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  // Leaves ArquivoEnvio unset, as there is nothing to ask without the receipt number. The cast to
  // void allows the return in a function without a result.
  if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
  r.ArquivoEnvio = TagMsg("recibo", ElementoMsg("codrecibo", r.Protocolo));
}

void TFiscNFSeProviderSmarAPD::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  TratarRetornoSmarAPD(r, [&](const TFiscXmlNode* raiz) {
    const auto notas = FilhosNomeados(Filho(raiz, "return"), "tbnfd");
    if (notas.empty()) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    for (const TFiscXmlNode* t : notas) {
      // An entry without a note inside records an error, but the loop goes on so that the other
      // notes of the batch are still loaded.
      const TFiscXmlNode* nf = Filho(Filho(Filho(t, "nfdok"), "NewDataSet"), "NOTA_FISCAL");
      if (!nf) {
        r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        continue;
      }
      // With several notes in the answer, the number of the last one remains in the response.
      r.NumeroNota = Texto(nf, "NumeroNota");
      const std::string rps = Texto(nf, "NumeroRps");
      // The note is matched to a loaded one by its RPS number; without that number a null is
      // passed. The outer XML of tbnfd is handed over because the reader recognises an issued note
      // by the "nfdok" inside it.
      SalvarXmlNfse(CarregarXmlNfse(rps.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(rps), t->OuterXml()));
    }
  });
}

namespace {
using TLink = TInfConsultaLinkNFSe;
using TCanc = TInfCancelamento;
// Each test returns true when the value is missing, which is the case that reports the error
// beside it.
const TExigencia<TLink> kExigeLink[] = {
    {"X108", "Número da NFSe não informado.", [](const TLink& i) { return i.NumeroNFSe.empty(); }},
    {"X112", "Série da NFSe não informada.", [](const TLink& i) { return i.SerieNFSe.empty(); }},
};
const TExigencia<TCanc> kExigeCancela[] = {
    {"X108", "Número da NFSe não informado.", [](const TCanc& i) { return i.NumeroNFSe.empty(); }},
    {"X110", "Motivo do Cancelamento não informado.", [](const TCanc& i) { return i.MotCancelamento.empty(); }},
};
// A request's data: what the caller asked and the component's settings.
template <class I>
struct TPedidoSmarAPD {
  // Both members are references, so a request must not outlive the response and the settings it
  // was made from; here it is built just for the call that writes the message.
  const I& i;
  const TGeralConfNFSe& g;
};
using TPedidoLink = TPedidoSmarAPD<TLink>;
using TPedidoCanc = TPedidoSmarAPD<TCanc>;
// The elements are listed in the order of the message. The municipal registration is cut to its
// digits, while number and series go as the caller gave them.
const TElementoMsg<TPedidoLink> kLinkMsg[] = {
    {"codigoMunicipio", [](const TPedidoLink& x) { return std::to_string(x.g.CodigoMunicipio()); }},
    {"numeroNfd", [](const TPedidoLink& x) { return x.i.NumeroNFSe; }},
    {"serieNfd", [](const TPedidoLink& x) { return x.i.SerieNFSe; }},
    {"inscricaoMunicipal", [](const TPedidoLink& x) { return texto::SomenteNumeros(x.g.Emitente.InscMun); }},
};
// The cancellation's document (signed), dated the day it is sent.
const TElementoMsg<TPedidoCanc> kCancelaMsg[] = {
    {"inscricaomunicipalemissor", [](const TPedidoCanc& x) { return texto::SomenteNumeros(x.g.Emitente.InscMun); }},
    {"numeronf", [](const TPedidoCanc& x) { return x.i.NumeroNFSe; }},
    {"motivocancelamento", [](const TPedidoCanc& x) { return x.i.MotCancelamento; }},
    {"datacancelamento", [](const TPedidoCanc&) { return texto::FormatarDataHora(NowLocal(), "dd/mm/yyyy"); }},
};
}  // namespace

void TFiscNFSeProviderSmarAPD::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  const auto& i = r.InfConsultaLinkNFSe();
  // When a requirement fails, the errors are in the response and no message is built.
  if (!Conferir<TLink>(r, kExigeLink, i)) return;
  r.ArquivoEnvio = ElementosMsg<TPedidoLink>(kLinkMsg, {i, FAOwner.ConfiguracoesNFSe().Geral()});
}

void TFiscNFSeProviderSmarAPD::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  TratarRetornoSmarAPD(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* util = Filho(Filho(raiz, "return"), "util");
    if (!util) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    r.Link = Texto(util, "urlAutenticidade");
    // Emptied first, so that a link without the key does not leave an older protocol in the
    // response.
    r.Protocolo.clear();
    // The search ignores case by using an upper-case copy, and the position still fits the
    // original because changing ASCII letters keeps the length. The mark is 7 characters long and
    // up to 12 are taken after it: "&chave=ABCD12345678" gives "ABCD12345678".
    if (const size_t p = texto::MaiusculasAscii(r.Link).find("&CHAVE="); p != std::string::npos)
      r.Protocolo = texto::TrimFisc(r.Link.substr(p + 7, 12));
  });
}

void TFiscNFSeProviderSmarAPD::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (!Conferir<TCanc>(r, kExigeCancela, i)) return;
  // The nfd element is added here because it is the document element named in the settings for
  // signing; Cancelar then sends all of it as text inside another nfd.
  r.ArquivoEnvio = TagMsg("nfd", ElementosMsg<TPedidoCanc>(kCancelaMsg, {i, FAOwner.ConfiguracoesNFSe().Geral()}));
}

// No data is read from this answer: a cancellation without an error message counts as accepted.
void TFiscNFSeProviderSmarAPD::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { TratarRetornoSmarAPD(r, {}); }

}  // namespace quinvo::nfse
