/*
 * Builds the RPS document of the ISSDSF family from a TNFSe, driven by constant tables whose rows
 * pair a tag and its size limits with a lambda that fetches the value. GerarXml first fixes the
 * one-letter situation and retention codes in writer members, because the rows, and for the
 * situation the signed text too, read them through references. The rows then write the flat
 * fields, starting with a SHA-1 signature over a fixed-width text taken from the same note.
 * Deductions and items follow as two optional lists, whose entries are reached through a context
 * object with a moving index. The Campinas flag changes only the deduction texts here.
 */
#include "nfse/providers/issDSF.h"

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/fixed_record.h"
#include "dfe/text/win1252.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/own_layout_signed_text.h"
#include "nfse/providers/own_layout_writing.h"
#include "nfse/providers/provider_dados.h"
#include "platform/base/text.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"
#include "nfse/providers/issDSF_internal.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcStr;

using namespace issdsf_internal;

namespace {

// The CNAE zeros right to 9.
std::string Cnae9(const std::string& cnae) { return dfe::AjustarCampoFixo(cnae, 9, P::ZerosDireita); }

// What the RPS's rows read: the note, the provider (TLinhaCtx), the
// layout version and the writer's collection code.
struct TRpsDSF : TLinhaCtx {
  // True only for layout ve101; it is the condition of the CodigoServico row, which other versions
  // leave out.
  bool v101;
  // Both codes are references to strings owned by the writer, so those must be set before the rows
  // run and must outlive this object.
  const std::string& tipoRecolhimento;
  const std::string& situacao;
};
// The signed text's fields read the writer's situation code besides the note.
struct TDigestoDSF : TTextoAssinado {
  // The same string that fills the SituacaoRPS element, so the signed situation and the written
  // one cannot differ.
  const std::string& situacao;
};

// The retention as the RPS writes it (A normal, R retained); none for another.
constexpr TCodigo<TnfseSituacaoTributaria> kRecolhimento[] = {{stNormal, "A"}, {stRetencao, "R"}};

// Positions run on without gaps: each start is the previous start plus its width, so 41 + 15 = 56,
// and the last field ends at 81 + 14 - 1 = 94. Changing one width moves all later starts and the
// total. The Situacao row casts down to TDigestoDSF, so the table works with that type only.
// Services are signed net of deductions: for 1000.00 and 200.00, position 41 carries 800.00 and
// position 56 carries 200.00. The CNAE is completed to nine digits, then zero-filled on the left
// to ten: 6201501 gives 620150100, then 0620150100.
constexpr TCampoAssinado kTextoDigestoRps[] = {
    {{1, 11, P::ZerosEsquerda, nullptr, "InscricaoMunicipal"},
     [](TTx x) { return texto::TrimFisc(x.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal); }},
    {{12, 5, P::TextoLivre, nullptr, "Serie"}, [](TTx x) { return x.n.IdentificacaoRps.Serie; }},
    {{17, 12, P::ZerosEsquerda, nullptr, "NumeroRps"},
     [](TTx x) { return texto::TrimFisc(x.n.IdentificacaoRps.Numero); }},
    {{29, 8, P::SemAjuste, nullptr, "DataEmissaoRps"},
     [](TTx x) { return texto::FormatarDataHora(x.n.DataEmissaoRps, "yyyymmdd"); }},
    // its code and one blank
    {{37, 2, P::SemAjuste, nullptr, "Tributacao"},
     [](TTx x) { return x.p.TributacaoToStr(x.n.Servico.Tributacao) + " "; }},
    {{39, 1, P::SemAjuste, nullptr, "Situacao"},
     [](TTx x) { return static_cast<const TDigestoDSF&>(x).situacao; }},
    {{40, 1, P::SemAjuste, nullptr, "IssRetido"}, Retido},
    {{41, 15, P::ZerosEsquerda, nullptr, "ValorServicos"},
     [](TTx x) { return DigitosDoValor(x.n.Servico.Valores.ValorServicos - x.n.Servico.Valores.ValorDeducoes); }},
    {{56, 15, P::ZerosEsquerda, nullptr, "ValorDeducoes"},
     [](TTx x) { return DigitosDoValor(x.n.Servico.Valores.ValorDeducoes); }},
    {{71, 10, P::ZerosEsquerda, nullptr, "CodigoCnae"},
     [](TTx x) { return texto::SomenteNumeros(Cnae9(x.n.Servico.CodigoCnae)); }},
    {{81, 14, P::ZerosEsquerda, nullptr, "CpfCnpj"}, [](TTx x) { return x.tomador; }}};

// Campinas's deduction texts (the writer's own table).
constexpr TCodigo<TTipoDeducao> kDeducoesCampinas[] = {
    {tdMateriais, "Despesas com Materiais"},
    {tdSubEmpreitada, "Despesas com Subempreitada"},
    {tdValor, "Deducao de Valor"},
    {tdVeiculacao, "Servicos de Veiculacao e Divulgacao"}};

}  // namespace

// ---- writer -------------------------------------------------------------------

namespace {

using dfe::grupo::TCampo;

// The digest of the RPS: SHA-1 of its fixed 94-character text (one shorter
// when the retention is neither normal nor retained) in ANSI, as lower-case
// hex.
std::string DigestoRps(const TNFSe& n, IFiscNFSeXProvider& p, const std::string& situacao) {
  // The documents are reduced to upper-case letters and digits first, so punctuation typed into a
  // CNPJ or CPF takes no place in the 14-character field.
  const TDigestoDSF x{{n, p, false, texto::LetrasENumerosMaiusculas(n.Tomador.IdentificacaoTomador.CpfCnpj),
                       texto::LetrasENumerosMaiusculas(n.Intermediario.Identificacao.CpfCnpj)},
                      situacao};
  // The cast passes the base type the table's lambdas expect. It is still a reference to the same
  // object, so the Situacao row can cast back and reach the situation code.
  const std::string t = RegistroFixoDe(94, kTextoDigestoRps, static_cast<const TTextoAssinado&>(x));
  // The hash runs over bytes, so the Windows-1252 conversion has to come before it: an accented
  // letter is two bytes in UTF-8 and one in Windows-1252, which would give another digest. The
  // result is 40 hex characters, lowered because HexUpper writes capitals.
  return text::LowerAscii(crypto::HexUpper(crypto::Digest(crypto::DigestAlg::SHA1, texto::Utf8ParaWin1252(t))));
}

// Replaces only an empty string; a text of blanks is kept as it is. The rows use it for the
// series, "NF" for an RPS and "99" for SeriePrestacao.
std::string OuPadrao(const std::string& s, const char* padrao) { return s.empty() ? padrao : s; }

// The number of the replaced RPS decides for all three substitution rows, so a series without a
// number writes none of them.
bool Substitui(const TLinhaCtx& c) { return !c.n.RpsSubstituido.Numero.empty(); }
// Exact opposite of NaoCancelado, so one and only one of the two MotCancelamento rows applies to a
// note.
bool Cancelado(const TLinhaCtx& c) { return c.n.StatusRps == srCancelado; }
bool NaoCancelado(const TLinhaCtx& c) { return c.n.StatusRps != srCancelado; }

// Rows that cast to TRpsDSF read fields a plain TLinhaCtx does not have, so the table must be run
// with a TRpsDSF. Assinatura comes first although it depends on the situation code, which is why
// GerarXml sets that code beforehand. MotCancelamento appears twice with opposite conditions: a
// cancelled note uses minimum size 1 and occurrence 1, another note uses 0 and 0. A phone is
// stored as one text and split by DddETelefone, its first part going to the DDD element and its
// second to the number.
constexpr TLinhaSe kRps[] = {
    {Linha(tcStr, "Assinatura", 1, 2000, 1, QUINVO_LINHA(DigestoRps(c.n, c.p, static_cast<const TRpsDSF&>(c).situacao)))},
    {Linha(tcStr, "InscricaoMunicipalPrestador", 1, 11, 1,
           QUINVO_LINHA(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal))},
    {Linha(tcStr, "RazaoSocialPrestador", 1, 120, 1, QUINVO_LINHA(c.n.Prestador.RazaoSocial))},
    {Linha(tcStr, "TipoRPS", 1, 3, 1, QUINVO_LINHA("RPS"))},
    {Linha(tcStr, "SerieRPS", 1, 2, 1, QUINVO_LINHA(OuPadrao(c.n.IdentificacaoRps.Serie, "NF")))},
    {Linha(tcStr, "NumeroRPS", 1, 12, 1, QUINVO_LINHA(c.n.IdentificacaoRps.Numero))},
    {Linha(tcDatHor, "DataEmissaoRPS", 1, 21, 1, QUINVO_LINHA(c.n.DataEmissaoRps))},
    {Linha(tcStr, "SituacaoRPS", 1, 1, 1, QUINVO_LINHA(static_cast<const TRpsDSF&>(c).situacao))},
    {Linha(tcStr, "SerieRPSSubstituido", 0, 2, 1, QUINVO_LINHA(OuPadrao(c.n.RpsSubstituido.Serie, "NF"))), Substitui},
    {Linha(tcStr, "NumeroNFSeSubstituida", 0, 12, 1, QUINVO_LINHA(c.n.RpsSubstituido.Numero)), Substitui},
    {Linha(tcStr, "NumeroRPSSubstituido", 0, 12, 1, QUINVO_LINHA(c.n.RpsSubstituido.Numero)), Substitui},
    {Linha(tcStr, "SeriePrestacao", 1, 2, 1, QUINVO_LINHA(OuPadrao(c.n.SeriePrestacao, "99")))},
    {Linha(tcStr, "InscricaoMunicipalTomador", 1, 11, 1,
           QUINVO_LINHA(c.n.Tomador.IdentificacaoTomador.InscricaoMunicipal))},
    {Linha(tcStr, "CPFCNPJTomador", 1, 14, 1,
           QUINVO_LINHA(texto::LetrasENumerosMaiusculas(c.n.Tomador.IdentificacaoTomador.CpfCnpj)))},
    {Linha(tcStr, "RazaoSocialTomador", 1, 120, 1, QUINVO_LINHA(c.n.Tomador.RazaoSocial))},
    {Linha(tcStr, "DocTomadorEstrangeiro", 0, 20, 0, QUINVO_LINHA(c.n.Tomador.IdentificacaoTomador.DocEstrangeiro))},
    {Linha(tcStr, "TipoLogradouroTomador", 0, 10, 1, QUINVO_LINHA(c.n.Tomador.Endereco.TipoLogradouro))},
    {Linha(tcStr, "LogradouroTomador", 1, 50, 1, QUINVO_LINHA(c.n.Tomador.Endereco.Endereco))},
    {Linha(tcStr, "NumeroEnderecoTomador", 1, 9, 1, QUINVO_LINHA(c.n.Tomador.Endereco.Numero))},
    {Linha(tcStr, "ComplementoEnderecoTomador", 1, 30, 0, QUINVO_LINHA(c.n.Tomador.Endereco.Complemento))},
    {Linha(tcStr, "TipoBairroTomador", 0, 10, 1, QUINVO_LINHA(c.n.Tomador.Endereco.TipoBairro))},
    {Linha(tcStr, "BairroTomador", 1, 50, 1, QUINVO_LINHA(c.n.Tomador.Endereco.Bairro))},
    {Linha(tcStr, "CidadeTomador", 1, 10, 0, QUINVO_LINHA(TomDoIbge(c.n.Tomador.Endereco.CodigoMunicipio)))},
    {Linha(tcStr, "CidadeTomadorDescricao", 1, 50, 1, QUINVO_LINHA(c.n.Tomador.Endereco.xMunicipio))},
    {Linha(tcStr, "CEPTomador", 1, 8, 1, QUINVO_LINHA(texto::SomenteNumeros(c.n.Tomador.Endereco.CEP)))},
    {Linha(tcStr, "EmailTomador", 1, 60, 1, QUINVO_LINHA(c.n.Tomador.Contato.Email))},
    {Linha(tcStr, "InscricaoMunicipalObra", 1, 11, 0, QUINVO_LINHA(c.n.ConstrucaoCivil.Endereco.CodigoMunicipio))},
    {Linha(tcStr, "ServicoObra", 1, 2, 0, QUINVO_LINHA(c.n.ConstrucaoCivil.CodigoObra))},
    {Linha(tcStr, "CodigoAtividade", 1, 9, 1, QUINVO_LINHA(Cnae9(c.n.Servico.CodigoCnae)))},
    {Linha(tcStr, "CodigoServico", 4, 5, 0, QUINVO_LINHA(texto::SomenteNumeros(c.n.Servico.ItemListaServico))),
     [](const TLinhaCtx& c) { return static_cast<const TRpsDSF&>(c).v101; }},
    {Linha(tcDe4, "AliquotaAtividade", 1, 11, 1, QUINVO_LINHA(c.n.Servico.Valores.Aliquota))},
    {Linha(tcStr, "TipoRecolhimento", 1, 1, 1, QUINVO_LINHA(static_cast<const TRpsDSF&>(c).tipoRecolhimento))},
    {Linha(tcStr, "MunicipioPrestacao", 1, 10, 1, QUINVO_LINHA(TomDoIbge(c.n.Servico.CodigoMunicipio)))},
    {Linha(tcStr, "MunicipioPrestacaoDescricao", 1, 30, 1, QUINVO_LINHA(c.n.Prestador.Endereco.xMunicipio))},
    {Linha(tcStr, "Operacao", 1, 1, 1, QUINVO_LINHA(OperacaoToStr(c.n.Servico.Operacao)))},
    {Linha(tcStr, "Tributacao", 1, 1, 1, QUINVO_LINHA(c.p.TributacaoToStr(c.n.Servico.Tributacao)))},
    {Linha(tcDe2, "ValorPIS", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorPis))},
    {Linha(tcDe2, "ValorCOFINS", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorCofins))},
    {Linha(tcDe2, "ValorINSS", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorInss))},
    {Linha(tcDe2, "ValorIR", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorIr))},
    {Linha(tcDe2, "ValorCSLL", 1, 15, 1, QUINVO_LINHA(c.n.Servico.Valores.ValorCsll))},
    {Linha(tcDe4, "AliquotaPIS", 1, 6, 1, QUINVO_LINHA(c.n.Servico.Valores.AliquotaPis))},
    {Linha(tcDe4, "AliquotaCOFINS", 1, 6, 1, QUINVO_LINHA(c.n.Servico.Valores.AliquotaCofins))},
    {Linha(tcDe4, "AliquotaINSS", 1, 6, 1, QUINVO_LINHA(c.n.Servico.Valores.AliquotaInss))},
    {Linha(tcDe4, "AliquotaIR", 1, 6, 1, QUINVO_LINHA(c.n.Servico.Valores.AliquotaIr))},
    {Linha(tcDe4, "AliquotaCSLL", 1, 6, 1, QUINVO_LINHA(c.n.Servico.Valores.AliquotaCsll))},
    {Linha(tcStr, "DescricaoRPS", 1, 1500, 1, QUINVO_LINHA(c.n.OutrasInformacoes))},
    {Linha(tcStr, "DDDPrestador", 0, 3, 1, QUINVO_LINHA(DddETelefone(c.n.Prestador.Contato.Telefone).first))},
    {Linha(tcStr, "TelefonePrestador", 0, 8, 1, QUINVO_LINHA(DddETelefone(c.n.Prestador.Contato.Telefone).second))},
    {Linha(tcStr, "DDDTomador", 0, 3, 1, QUINVO_LINHA(DddETelefone(c.n.Tomador.Contato.Telefone).first))},
    {Linha(tcStr, "TelefoneTomador", 0, 8, 1, QUINVO_LINHA(DddETelefone(c.n.Tomador.Contato.Telefone).second))},
    {Linha(tcStr, "MotCancelamento", 1, 80, 1, QUINVO_LINHA(c.n.MotivoCancelamento)), Cancelado},
    {Linha(tcStr, "MotCancelamento", 0, 80, 0, QUINVO_LINHA(c.n.MotivoCancelamento)), NaoCancelado},
    {Linha(tcStr, "CPFCNPJIntermediario", 0, 14, 0,
           QUINVO_LINHA(texto::LetrasENumerosMaiusculas(c.n.Intermediario.Identificacao.CpfCnpj)))}};

// The writing of the RPS lists (its deductions and its items) with what
// their rows read besides: the provider and Campinas's deduction texts, and
// the entry being written. Its rows (kind, field id "#", tag, sizes,
// occurrence, no description, every version, the value, not read) write
// their fields with that id.
struct TListasDSF {
  const TNFSe& n;
  IFiscNFSeXProvider& p;
  bool campinas;
  // Index of the entry being written. It is mutable because Entradas advances it through a const
  // reference, the same object the row lambdas receive.
  mutable int k = 0;
  // No bounds check here: k must stay below the number of deductions, which holds while the total
  // given to Entradas comes from that same list.
  const TDeducaoCollectionItem& d() const { return n.Servico.Deducao[k]; }
  const TItemServicoCollectionItem& i() const { return n.Servico.ItemServico[k]; }
};
// Every row reads the current deduction through d(), so the table belongs with the count of
// Servico.Deducao. In the Campinas case tdSubEmpreitada is written "Despesas com Subempreitada",
// and a type missing from kDeducoesCampinas yields an empty text.
constexpr TCampo kDeducao[] = {
    {tcStr, "#", "DeducaoPor", 1, 20, 1, "", 0, QUINVO_LINHA_DE(TListasDSF, x.p.DeducaoPorToStr(x.d().DeducaoPor)),
     nullptr},
    // Campinas writes its own deduction texts, ISSDSF the provider's.
    {tcStr, "#", "TipoDeducao", 0, 30, 1, "", 0,
     QUINVO_LINHA_DE(TListasDSF, x.campinas ? CodigoDe(kDeducoesCampinas, x.d().TipoDeducao)
                                             : x.p.TipoDeducaoToStr(x.d().TipoDeducao)), nullptr},
    {tcStr, "#", "CPFCNPJReferencia", 0, 14, 0, "", 0,
     QUINVO_LINHA_DE(TListasDSF, texto::LetrasENumerosMaiusculas(x.d().CpfCnpjReferencia)), nullptr},
    {tcStr, "#", "NumeroNFReferencia", 0, 10, 0, "", 0, QUINVO_LINHA_DE(TListasDSF, x.d().NumeroNFReferencia), nullptr},
    {tcDe2, "#", "ValorTotalReferencia", 0, 18, 0, "", 0, QUINVO_LINHA_DE(TListasDSF, x.d().ValorTotalReferencia),
     nullptr},
    {tcDe2, "#", "PercentualDeduzir", 0, 18, 1, "", 0, QUINVO_LINHA_DE(TListasDSF, x.d().PercentualDeduzir), nullptr},
    {tcDe2, "#", "ValorDeduzir", 0, 18, 1, "", 0, QUINVO_LINHA_DE(TListasDSF, x.d().ValorDeduzir), nullptr}};
// Rows read the current item through i(), so they belong with the count of Servico.ItemServico.
// Quantity and unit price use the tcDe4 kind while the total uses tcDe2. Tributavel is "S" for
// snSim alone; any other value is written as "N".
constexpr TCampo kItem[] = {
    {tcStr, "#", "DiscriminacaoServico", 1, 80, 1, "", 0, QUINVO_LINHA_DE(TListasDSF, x.i().Descricao), nullptr},
    {tcDe4, "#", "Quantidade", 1, 15, 1, "", 0, QUINVO_LINHA_DE(TListasDSF, x.i().Quantidade), nullptr},
    {tcDe4, "#", "ValorUnitario", 1, 20, 1, "", 0, QUINVO_LINHA_DE(TListasDSF, x.i().ValorUnitario), nullptr},
    {tcDe2, "#", "ValorTotal", 1, 18, 1, "", 0, QUINVO_LINHA_DE(TListasDSF, x.i().ValorTotal), nullptr},
    {tcStr, "#", "Tributavel", 1, 1, 0, "", 0, QUINVO_LINHA_DE(TListasDSF, x.i().Tributavel == snSim ? "S" : "N"),
     nullptr}};

// The lists of the RPS, each when it has entries: every entry written, more
// than ten recording the occurrence alert.
// The entries of a list (deductions or items), each element item with the
// rows for entry x.k.
std::vector<dfe::TFiscXmlNodePtr> Entradas(TNFSeWClass& w, const TListasDSF& x, const char* item,
                                           std::span<const TCampo> linhas, int total) {
  std::vector<dfe::TFiscXmlNodePtr> r;
  // k must be set before the rows run, since they find their entry through it. After the loop it
  // equals total, one past the last entry, so d() and i() must not be called on x again. A total
  // of 0 gives an empty vector.
  for (x.k = 0; x.k < total; ++x.k) {
    auto e = w.CreateElement(item);
    EscreverGrupos(w, e.get(), linhas, &x);
    // The element is not attached to any parent yet; the vector owns it until Lista moves it under
    // the list element.
    r.push_back(std::move(e));
  }
  return r;
}

// The list element tag with its entries (none without entries): all of them
// written, an alert on item past ten.
dfe::TFiscXmlNodePtr Lista(TNFSeWClass& w, const char* tag, const char* item,
                           std::vector<dfe::TFiscXmlNodePtr> entradas) {
  constexpr int kMaximo = 10;
  // An empty list yields a null pointer rather than an empty element, and GerarXml tests for it
  // before appending.
  if (entradas.empty()) return nullptr;
  auto e = w.CreateElement(tag);
  // Moving the entries out leaves null pointers in the vector but does not change its size, so the
  // count below is still the number of entries.
  for (auto& i : entradas) e->AppendChild(std::move(i));
  // The limit only raises an alert: with 10 entries there is none, with 11 all 11 are in the
  // document and a single alert is recorded.
  if (entradas.size() > static_cast<size_t>(kMaximo))
    w.wAlerta(linhas_detalhe::kIdGeral, item, "",
              "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(kMaximo));
  return e;
}

}  // namespace

std::vector<dfe::TFiscXmlNodePtr> TNFSeW_ISSDSF::GerarListaDeducao() {
  // The temporary context refers to the writer's note and provider without copying them. It lives
  // until the call returns, which is long enough because the finished elements are handed back in
  // the vector.
  return Entradas(*this, TListasDSF{NFSe, FpAOwner, FCampinas}, "Deducao", kDeducao, NFSe.Servico.Deducao.Count());
}

// Null when the note has no deductions. The entry name "Deducao" is given both here, for the
// alert, and in GerarListaDeducao, for the elements, so the two must change together.
dfe::TFiscXmlNodePtr TNFSeW_ISSDSF::GerarDeducoes() { return Lista(*this, "Deducoes", "Deducao", GerarListaDeducao()); }

std::vector<dfe::TFiscXmlNodePtr> TNFSeW_ISSDSF::GerarListaItem() {
  // Same path as the deductions, with the item table and the item count; mixing the table of one
  // list with the count of the other would index past the shorter one.
  return Entradas(*this, TListasDSF{NFSe, FpAOwner, FCampinas}, "Item", kItem, NFSe.Servico.ItemServico.Count());
}

dfe::TFiscXmlNodePtr TNFSeW_ISSDSF::GerarItens() { return Lista(*this, "Itens", "Item", GerarListaItem()); }

// Order matters: options and id first, then the situation and retention codes, then the rows that
// use them, then the two lists. Problems met on the way do not show in the result, which is true
// whenever the method returns.
bool TNFSeW_ISSDSF::GerarXml() {
  IniciarEscrita(*this, '.');
  Opcoes().SetSuprimirDecimais(true);
  // Stored in the note itself, replacing any id it had, so RPS number 123 leaves "Rps_123" there
  // after writing. The root attribute below takes its value from it.
  NFSe.InfID.ID = "Rps_" + NFSe.IdentificacaoRps.Numero;
  auto raiz = CreateElement("RPS");
  // The attribute's name comes from the provider's general configuration, so it can differ between
  // providers without a change here.
  raiz->SetAttribute(FpAOwner.ConfigGeral().Identificador, NFSe.InfID.ID);
  // Only srCancelado gives "C"; every other status is written and signed as "N".
  FPSituacao = NFSe.StatusRps == srCancelado ? "C" : "N";
  // Normal gives "A" and retained gives "R", while the signed text spells the same states "N" and
  // "S" through Retido, so the two tables cannot be merged. Any other state leaves this code
  // empty.
  FPTipoRecolhimento = CodigoDe(kRecolhimento, NFSe.Servico.Valores.IssRetido);
  // The context is a temporary holding references to the two members just set. The signature is
  // computed during this call, by the first row, from the same note that feeds the other rows.
  EscreverLinhasSe(*this, raiz.get(), kRps,
                   TRpsDSF{{NFSe, FpAOwner, "", ""}, VersaoNFSe == ve101, FPTipoRecolhimento, FPSituacao});
  // Appended after the flat fields and before Itens, which fixes the order of the two lists in the
  // document; a null result adds nothing.
  if (auto d = GerarDeducoes()) raiz->AppendChild(std::move(d));
  if (auto i = GerarItens()) raiz->AppendChild(std::move(i));
  // Hands the tree over to the document, so raiz is empty from here on and everything must be
  // appended before this call.
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader -------------------------------------------------------------------

}  // namespace quinvo::nfse
