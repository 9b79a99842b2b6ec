#include "nfse/providers/issDSF.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/fixed_record.h"
#include "dfe/text/win1252.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/own_layout_batch_dates.h"
#include "nfse/providers/own_layout_note_reading.h"
#include "nfse/providers/own_layout_signed_text.h"
#include "nfse/providers/own_layout_valores.h"
#include "nfse/providers/own_layout_writing.h"
#include "nfse/providers/provider_dados.h"
#include "platform/base/text.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcStr;

namespace {

// The members of the family.
constexpr TVarianteDSF kVariantes[] = {
#include "nfse/providers/issdsf_family.inc"
};

using P = dfe::TFiscPictureCNAB;

// The CNAE zeros right to 9.
std::string Cnae9(const std::string& cnae) { return dfe::AjustarCampoFixo(cnae, 9, P::ZerosDireita); }

// What the RPS's rows read: the note, the provider (TLinhaCtx) and the
// layout version.
struct TRpsDSF : TLinhaCtx {
  bool v101;
};
// A field of a signature text: its position, width and fill (a text whose
// codes all have their width; an empty code makes it shorter) and its value,
// over the note, the provider, Campinas's texts (the variant) and the
// taker's document.
using TTx = const TTextoAssinado&;
// The retention as the signature texts write it (N normal, S retained)
// and as the RPS does (A normal, R retained); none for another.
constexpr TCodigo<TnfseSituacaoTributaria> kRetidoAssinado[] = {{stNormal, "N"}, {stRetencao, "S"}};
constexpr TCodigo<TnfseSituacaoTributaria> kRecolhimento[] = {{stNormal, "A"}, {stRetencao, "R"}};
std::string Retido(TTx x) { return CodigoDe(kRetidoAssinado, x.n.Servico.Valores.IssRetido); }
// Campinas signs its tax kind; ISSDSF the tax code and one blank.
std::string TributacaoAssinada(TTx x) {
  return x.variante ? x.p.TipoTributacaoRPSToStr(x.n.TipoTributacaoRPS)
                    : x.p.TributacaoToStr(x.n.Servico.Tributacao) + " ";
}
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
     [](TTx x) { return std::string(x.n.StatusRps == srCancelado ? "C" : "N"); }},
    {{40, 1, P::SemAjuste, nullptr, "IssRetido"}, Retido},
    {{41, 15, P::ZerosEsquerda, nullptr, "ValorServicos"},
     [](TTx x) { return DigitosDoValor(x.n.Servico.Valores.ValorServicos - x.n.Servico.Valores.ValorDeducoes); }},
    {{56, 15, P::ZerosEsquerda, nullptr, "ValorDeducoes"},
     [](TTx x) { return DigitosDoValor(x.n.Servico.Valores.ValorDeducoes); }},
    {{71, 10, P::ZerosEsquerda, nullptr, "CodigoCnae"},
     [](TTx x) { return texto::SomenteNumeros(Cnae9(x.n.Servico.CodigoCnae)); }},
    {{81, 14, P::ZerosEsquerda, nullptr, "CpfCnpj"}, [](TTx x) { return x.tomador; }}};

constexpr TCampoAssinado kTextoAssinaturaRps[] = {
    {{1, 11, P::ZerosEsquerda, nullptr, "InscricaoMunicipal"},
     [](TTx x) { return texto::TrimFisc(x.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal); }},
    {{12, 5, P::TextoLivre, nullptr, "Serie"}, [](TTx x) { return x.n.IdentificacaoRps.Serie; }},
    {{17, 12, P::ZerosEsquerda, nullptr, "NumeroRps"},
     [](TTx x) { return texto::TrimFisc(x.n.IdentificacaoRps.Numero); }},
    {{29, 8, P::SemAjuste, nullptr, "DataEmissao"},
     [](TTx x) { return texto::FormatarDataHora(x.n.DataEmissao, "yyyymmdd"); }},
    {{37, 2, P::TextoLivre, nullptr, "Tributacao"}, TributacaoAssinada},
    {{39, 1, P::SemAjuste, nullptr, "Situacao"},
     [](TTx x) {
       return std::string(x.n.SituacaoNfse == snNormal ? "N" : x.n.SituacaoNfse == snCancelado ? "C" : "");
     }},
    {{40, 1, P::SemAjuste, nullptr, "IssRetido"}, Retido},
    {{41, 15, P::ZerosEsquerda, nullptr, "ValorServicos"},
     [](TTx x) { return DigitosDoValor(x.n.Servico.Valores.ValorServicos); }},
    {{56, 15, P::ZerosEsquerda, nullptr, "ValorDeducoes"},
     [](TTx x) { return DigitosDoValor(x.n.Servico.Valores.ValorDeducoes); }},
    {{71, 10, P::ZerosEsquerda, nullptr, "CodigoCnae"},
     [](TTx x) { return texto::SomenteNumeros(x.n.Servico.CodigoCnae); }},
    // ISSCampinas only
    {{81, 1, P::SemAjuste, nullptr, "TipoDocumento"},
     [](TTx x) {
       return std::string(!x.variante ? "" : x.tomador.size() == 11 ? "1" : x.tomador.size() == 14 ? "2" : "3");
     }},
    {{82, 14, P::ZerosEsquerda, nullptr, "CpfCnpj"}, [](TTx x) { return x.tomador; }}};

// Campinas's deduction texts (the writer's own table).
constexpr TCodigo<TTipoDeducao> kDeducoesCampinas[] = {
    {tdMateriais, "Despesas com Materiais"},
    {tdSubEmpreitada, "Despesas com Subempreitada"},
    {tdValor, "Deducao de Valor"},
    {tdVeiculacao, "Servicos de Veiculacao e Divulgacao"}};
// ISSDSF's deduction codec.
constexpr TCodigo<TTipoDeducao> kDeducoesDSF[] = {
    {tdServicos, "Servicos"},
    {tdConstrucaoCivil, "Mapa de Const. Civil"},
    {tdMateriais, "Despesas com Materiais"},
    {tdSubEmpreitada, "Despesas com Subempreitada"},
    {tdMercadorias, "Despesas com Mercadorias"},
    {tdVeiculacao, "Servicos de Veiculacao e Divulgacao"},
    {tdDeducaoVal, "Deducao de Valor"},
    {tdDecisJudicial, "Deducao de Valor por Decisao Judicial"},
    {tdDeducaoIncentivoFiscal, "Deducao de Valor por Incentivo Fiscal"}};
// The reader's table (its own spelling of the sub-contract).
constexpr TCodigo<TTipoDeducao> kDeducoesLidas[] = {
    {tdMateriais, "Despesas com Materiais"},
    {tdSubEmpreitada, "Despesas com Sub-empreitada"},
    {tdValor, "Deducao de Valor"},
    {tdVeiculacao, "Servicos de Veiculacao e Divulgacao"}};

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  return texto::MaiusculasAscii(a) == texto::MaiusculasAscii(b);
}

// A deduction's text looked up without regard to case: none for an empty
// text, none (ok false, when asked) for a text the table does not hold.
template <size_t N>
TTipoDeducao DeducaoDoTexto(const TCodigo<TTipoDeducao> (&t)[N], std::string_view s, bool* ok = nullptr) {
  const auto c = std::ranges::find_if(t, [s](const auto& e) { return IguaisSemCaixa(e.texto, s); });
  if (ok) *ok = s.empty() || c != std::end(t);
  return s.empty() || c == std::end(t) ? tdNenhum : c->valor;
}

// A child by its name as written: no prefix (a prefixed element of that
// local name is not it).
const TFiscXmlNode* FilhoExato(const TFiscXmlNode* n, std::string_view nome) {
  for (const TFiscXmlNode* c : FilhosNomeados(n, nome))
    if (c->OuterXml().rfind("<" + std::string(nome), 0) == 0) return c;
  return nullptr;
}

// The answer's return element: the root's child of that name (as written
// when exato), or the root itself when a path already led to it.
const TFiscXmlNode* Retorno(const TFiscXmlNode* raiz, std::string_view nome, bool exato = false) {
  return raiz && raiz->LocalName() == nome ? raiz : exato ? FilhoExato(raiz, nome) : Filho(raiz, nome);
}

}  // namespace

// ---- signature texts --------------------------------------------------------

namespace dsf {

std::string TextoAssinaturaRps(const TNFSe& n, IFiscNFSeXProvider& p, bool campinas) {
  return TextoAssinado(95, kTextoAssinaturaRps, n, p, campinas);
}

}  // namespace dsf

// ---- writer -------------------------------------------------------------------

namespace {

using dfe::grupo::TCampo;

// The digest of the RPS: SHA-1 of its fixed 94-character text (one shorter
// when the retention is neither normal nor retained) in ANSI, as lower-case
// hex.
std::string DigestoRps(const TNFSe& n, IFiscNFSeXProvider& p) {
  return text::LowerAscii(crypto::HexUpper(crypto::Digest(
      crypto::DigestAlg::SHA1, texto::Utf8ParaWin1252(TextoAssinado(94, kTextoDigestoRps, n, p, false)))));
}

std::string OuPadrao(const std::string& s, const char* padrao) { return s.empty() ? padrao : s; }

bool Substitui(const TLinhaCtx& c) { return !c.n.RpsSubstituido.Numero.empty(); }
bool Cancelado(const TLinhaCtx& c) { return c.n.StatusRps == srCancelado; }
bool NaoCancelado(const TLinhaCtx& c) { return c.n.StatusRps != srCancelado; }

constexpr TLinhaSe kRps[] = {
    {Linha(tcStr, "Assinatura", 1, 2000, 1, QUINVO_LINHA(DigestoRps(c.n, c.p)))},
    {Linha(tcStr, "InscricaoMunicipalPrestador", 1, 11, 1,
           QUINVO_LINHA(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal))},
    {Linha(tcStr, "RazaoSocialPrestador", 1, 120, 1, QUINVO_LINHA(c.n.Prestador.RazaoSocial))},
    {Linha(tcStr, "TipoRPS", 1, 3, 1, QUINVO_LINHA("RPS"))},
    {Linha(tcStr, "SerieRPS", 1, 2, 1, QUINVO_LINHA(OuPadrao(c.n.IdentificacaoRps.Serie, "NF")))},
    {Linha(tcStr, "NumeroRPS", 1, 12, 1, QUINVO_LINHA(c.n.IdentificacaoRps.Numero))},
    {Linha(tcDatHor, "DataEmissaoRPS", 1, 21, 1, QUINVO_LINHA(c.n.DataEmissaoRps))},
    {Linha(tcStr, "SituacaoRPS", 1, 1, 1, QUINVO_LINHA(Cancelado(c) ? "C" : "N"))},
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
    {Linha(tcStr, "TipoRecolhimento", 1, 1, 1, QUINVO_LINHA(CodigoDe(kRecolhimento, c.n.Servico.Valores.IssRetido)))},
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
  mutable int k = 0;
  const TDeducaoCollectionItem& d() const { return n.Servico.Deducao[k]; }
  const TItemServicoCollectionItem& i() const { return n.Servico.ItemServico[k]; }
};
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
constexpr TCampo kItem[] = {
    {tcStr, "#", "DiscriminacaoServico", 1, 80, 1, "", 0, QUINVO_LINHA_DE(TListasDSF, x.i().Descricao), nullptr},
    {tcDe4, "#", "Quantidade", 1, 15, 1, "", 0, QUINVO_LINHA_DE(TListasDSF, x.i().Quantidade), nullptr},
    {tcDe4, "#", "ValorUnitario", 1, 20, 1, "", 0, QUINVO_LINHA_DE(TListasDSF, x.i().ValorUnitario), nullptr},
    {tcDe2, "#", "ValorTotal", 1, 18, 1, "", 0, QUINVO_LINHA_DE(TListasDSF, x.i().ValorTotal), nullptr},
    {tcStr, "#", "Tributavel", 1, 1, 0, "", 0, QUINVO_LINHA_DE(TListasDSF, x.i().Tributavel == snSim ? "S" : "N"),
     nullptr}};

// The lists of the RPS, each when it has entries: every entry written, more
// than ten recording the occurrence alert.
constexpr TCampo kDeducoes[] = {
    ListaDoContexto<TListasDSF, kDeducao, [](const TListasDSF& x) { return x.n.Servico.Deducao.Count(); },
                    linhas_detalhe::kIdGeral>("Deducoes", "Deducao", 10)};
constexpr TCampo kItens[] = {
    ListaDoContexto<TListasDSF, kItem, [](const TListasDSF& x) { return x.n.Servico.ItemServico.Count(); },
                    linhas_detalhe::kIdGeral>("Itens", "Item", 10)};
constexpr TCampo kListas[] = {
    GrupoLinhas<kDeducoes>("", QUINVO_LINHA_DE(TListasDSF, x.n.Servico.Deducao.Count() > 0)),
    GrupoLinhas<kItens>("", QUINVO_LINHA_DE(TListasDSF, x.n.Servico.ItemServico.Count() > 0)),
};

}  // namespace

bool TNFSeW_ISSDSF::GerarXml() {
  IniciarEscrita(*this, '.');
  Opcoes().SuprimirDecimais = true;
  NFSe.InfID.ID = "Rps_" + NFSe.IdentificacaoRps.Numero;
  auto raiz = CreateElement("RPS");
  raiz->SetAttribute(FpAOwner.ConfigGeral().Identificador, NFSe.InfID.ID);
  EscreverLinhasSe(*this, raiz.get(), kRps, TRpsDSF{{NFSe, FpAOwner, "", ""}, VersaoNFSe == ve101});
  const TListasDSF listas{NFSe, FpAOwner, FCampinas};
  EscreverGrupos(*this, raiz.get(), kListas, &listas);
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader -------------------------------------------------------------------

namespace {

// Reading rules of the rows: a text taken (or converted, as a TOM code into
// its IBGE code) only when the element has one, or only into an empty
// member, or added to the member.
template <std::string& (*M)(TNFSe&), std::string (*Converter)(std::string_view) = nullptr>
void SeHouver(TNFSe& n, const std::string& t) {
  if (t.empty()) return;
  if constexpr (Converter != nullptr) M(n) = Converter(t);
  else M(n) = t;
}
template <std::string& (*M)(TNFSe&)>
void SeVazio(TNFSe& n, const std::string& t) {
  if (M(n).empty()) M(n) = t;
}
template <std::string& (*M)(TNFSe&)>
void Acrescentar(TNFSe& n, const std::string& t) {
  M(n) += t;
}

// What the NFS-e's tax code says besides: suspended (K), the simple
// national regime (H), the individual micro-entrepreneur (M).
void Enquadramento(TNFSe& n, const std::string& t) {
  if (t == "K") n.NaturezaOperacao = no5;
  n.OptanteSimplesNacional = t == "H" ? snSim : snNao;
  n.RegimeEspecialTributacao = t == "M" ? retMicroempresarioIndividual : retNenhum;
}

// The provider's fields, of both documents.
constexpr TCampoLido kPrestadorLido[] = {
    {"RazaoSocialPrestador", QUINVO_TEXTO(Prestador.RazaoSocial)},
    {"InscricaoMunicipalPrestador", QUINVO_TEXTO(Prestador.IdentificacaoPrestador.InscricaoMunicipal)},
    {"DDDPrestador", QUINVO_TEXTO(Prestador.Contato.Telefone)},
    {.tag = "TelefonePrestador", .regra = Acrescentar<QUINVO_TEXTO(Prestador.Contato.Telefone)>}};
// The taker's fields, of both documents (the NFS-e keeps a bairro it does
// not name).
constexpr TCampoLido kTomadorLido[] = {
    {"RazaoSocialTomador", QUINVO_TEXTO(Tomador.RazaoSocial)},
    {"InscricaoMunicipalTomador", QUINVO_TEXTO(Tomador.IdentificacaoTomador.InscricaoMunicipal)},
    {"CPFCNPJTomador", QUINVO_TEXTO(Tomador.IdentificacaoTomador.CpfCnpj)},
    {"TipoLogradouroTomador", QUINVO_TEXTO(Tomador.Endereco.TipoLogradouro)},
    {"LogradouroTomador", QUINVO_TEXTO(Tomador.Endereco.Endereco)},
    {"NumeroEnderecoTomador", QUINVO_TEXTO(Tomador.Endereco.Numero)},
    {"ComplementoEnderecoTomador", QUINVO_TEXTO(Tomador.Endereco.Complemento)},
    {"TipoBairroTomador", QUINVO_TEXTO(Tomador.Endereco.TipoBairro)},
    {.tag = "BairroTomador", .regra = SeHouver<QUINVO_TEXTO(Tomador.Endereco.Bairro)>},
    {.tag = "CidadeTomador",
     .regra = SeHouver<QUINVO_TEXTO(Tomador.Endereco.CodigoMunicipio), FiscNFSeXConversao::TOMToIBGE>},
    {"CEPTomador", QUINVO_TEXTO(Tomador.Endereco.CEP)},
    {"EmailTomador", QUINVO_TEXTO(Tomador.Contato.Email)},
    {"DDDTomador", QUINVO_TEXTO(Tomador.Contato.Telefone)},
    {.tag = "TelefoneTomador", .regra = Acrescentar<QUINVO_TEXTO(Tomador.Contato.Telefone)>}};
// The service, its rates and the federal retentions, of both documents.
constexpr TCampoLido kServicoLido[] = {
    {"CodigoAtividade", QUINVO_TEXTO(Servico.CodigoCnae)},
    {.tag = "MunicipioPrestacao",
     .regra = SeHouver<QUINVO_TEXTO(Servico.CodigoMunicipio), FiscNFSeXConversao::TOMToIBGE>},
    {.tag = "Operacao",
     .regra = [](TNFSe& n, const std::string& t) { n.Servico.Operacao = LidoOu(toSemDeducao, t, StrToOperacao); }},
    {.tag = "AliquotaAtividade", .decimal = QUINVO_NUMERO(Servico.Valores.Aliquota)},
    {.tag = "ValorPIS", .decimal = QUINVO_NUMERO(Servico.Valores.ValorPis)},
    {.tag = "ValorCOFINS", .decimal = QUINVO_NUMERO(Servico.Valores.ValorCofins)},
    {.tag = "ValorINSS", .decimal = QUINVO_NUMERO(Servico.Valores.ValorInss)},
    {.tag = "ValorIR", .decimal = QUINVO_NUMERO(Servico.Valores.ValorIr)},
    {.tag = "ValorCSLL", .decimal = QUINVO_NUMERO(Servico.Valores.ValorCsll)},
    {.tag = "AliquotaPIS", .decimal = QUINVO_NUMERO(Servico.Valores.AliquotaPis)},
    {.tag = "AliquotaCOFINS", .decimal = QUINVO_NUMERO(Servico.Valores.AliquotaCofins)},
    {.tag = "AliquotaINSS", .decimal = QUINVO_NUMERO(Servico.Valores.AliquotaInss)},
    {.tag = "AliquotaIR", .decimal = QUINVO_NUMERO(Servico.Valores.AliquotaIr)},
    {.tag = "AliquotaCSLL", .decimal = QUINVO_NUMERO(Servico.Valores.AliquotaCsll)},
    // The tax code by the codes the provider keeps from its base (an unknown one: exempt).
    {.tag = "Tributacao",
     .regra = [](TNFSe& n, const std::string& t) { n.Servico.Tributacao = LidoOu(ttIsentaISS, t, StrToTributacao); }}};
// The NFS-e's own fields: its numbers, dates and texts (each kept when the
// element is empty), then what its service block adds.
constexpr TCampoLido kNotaLida[] = {
    {"NumeroNota", QUINVO_TEXTO(Numero)},
    {.tag = "NumeroNFe", .regra = SeVazio<QUINVO_TEXTO(Numero)>},
    {"NumeroLote", QUINVO_TEXTO(NumeroLote)},
    {"CodigoVerificacao", QUINVO_TEXTO(CodigoVerificacao)},
    {.tag = "CodigoVerificao", .regra = SeVazio<QUINVO_TEXTO(CodigoVerificacao)>},
    {.tag = "DataEmissaoRPS",
     .regra = [](TNFSe& n, const std::string& t) { n.Competencia = n.DataEmissaoRps = DataHoraDeTexto(t); }},
    // The processing date, or the RPS's when it reads as none.
    {.tag = "DataProcessamento",
     .regra = [](TNFSe& n, const std::string& t) {
       n.DataEmissao = DataNaoInformada(DataHoraDeTexto(t)) ? n.DataEmissaoRps : DataHoraDeTexto(t);
     }},
    // The NFS-e's situation when it has one ("C" in either case: cancelled).
    {.tag = "SituacaoRPS",
     .regra = [](TNFSe& n, const std::string& t) {
       if (!t.empty()) n.StatusRps = IguaisSemCaixa(t, "C") ? srCancelado : srNormal;
     }},
    {"NumeroRPS", QUINVO_TEXTO(IdentificacaoRps.Numero)},
    {"SerieRPS", QUINVO_TEXTO(IdentificacaoRps.Serie)},
    {.tag = "SeriePrestacao", .regra = SeHouver<QUINVO_TEXTO(SeriePrestacao)>},
    {.tag = "TipoRecolhimento",
     .regra = [](TNFSe& n, const std::string& t) { n.TipoRecolhimento = texto::MaiusculasAscii(t); }},
    {.tag = "DescricaoRPS", .regra = SeHouver<QUINVO_TEXTO(OutrasInformacoes)>},
    {.tag = "MotCancelamento", .regra = SeHouver<QUINVO_TEXTO(MotivoCancelamento)>},
    {.tag = "CPFCNPJIntermediario", .regra = SeHouver<QUINVO_TEXTO(Intermediario.Identificacao.CpfCnpj)>},
    {.tag = "URLNotaFiscal",
     .regra = [](TNFSe& n, const std::string& t) { n.Link = texto::Substituir(t, "&amp;", "&"); }}};
constexpr TCampoLido kServicoNotaLido[] = {
    {"CodigoAtividade", QUINVO_TEXTO(Servico.CodigoTributacaoMunicipio)},
    // The NFS-e's ISS is retained for "R" (either case).
    {.tag = "TipoRecolhimento",
     .regra = [](TNFSe& n, const std::string& t) {
       n.Servico.Valores.IssRetido = texto::MaiusculasAscii(t) == "R" ? stRetencao : stNormal;
     }},
    {.tag = "Operacao",
     .regra = [](TNFSe& n, const std::string& t) { n.DeducaoMateriais = t == "B" ? snSim : snNao; }},
    {.tag = "Tributacao", .regra = Enquadramento}};
// The RPS's own fields.
constexpr TCampoLido kRpsLido[] = {
    {"SerieRPS", QUINVO_TEXTO(IdentificacaoRps.Serie)},
    {"NumeroRPS", QUINVO_TEXTO(IdentificacaoRps.Numero)},
    {.tag = "DataEmissaoRPS", .regra = [](TNFSe& n, const std::string& t) { n.DataEmissaoRps = DataHoraDeTexto(t); }},
    {.tag = "SituacaoRPS",
     .regra = [](TNFSe& n, const std::string& t) { n.StatusRps = t == "N" ? srNormal : srCancelado; }},
    {"SerieRPSSubstituido", QUINVO_TEXTO(RpsSubstituido.Serie)},
    {"NumeroRPSSubstituido", QUINVO_TEXTO(RpsSubstituido.Numero)},
    {"NumeroNFSeSubstituida", QUINVO_TEXTO(NfseSubstituida)},
    {"SeriePrestacao", QUINVO_TEXTO(SeriePrestacao)},
    {"DocTomadorEstrangeiro", QUINVO_TEXTO(Tomador.IdentificacaoTomador.DocEstrangeiro)},
    {"BairroTomador", QUINVO_TEXTO(Tomador.Endereco.Bairro)},
    {.tag = "TipoRecolhimento",
     .regra = [](TNFSe& n, const std::string& t) { n.TipoRecolhimento = texto::MaiusculasAscii(t); }},
    // The RPS's ISS is retained unless "A" (either case).
    {.tag = "TipoRecolhimento",
     .regra = [](TNFSe& n, const std::string& t) {
       n.Servico.Valores.IssRetido = texto::MaiusculasAscii(t) == "A" ? stNormal : stRetencao;
     }},
    {"InscricaoMunicipalObra", QUINVO_TEXTO(ConstrucaoCivil.Endereco.CodigoMunicipio)},
    {.tag = "DescricaoRPS", .texto = QUINVO_TEXTO(OutrasInformacoes), .quebra = true},
    {"MotCancelamento", QUINVO_TEXTO(MotivoCancelamento)},
    {"CPFCNPJIntermediario", QUINVO_TEXTO(Intermediario.Identificacao.CpfCnpj)}};

// The RPS: every field assigned, present or not.
constexpr std::span<const TCampoLido> kRpsLidas[] = {kPrestadorLido, kTomadorLido, kServicoLido, kRpsLido};

// A deduction read back (its basis by the codes the provider keeps from its
// base) and an item.
constexpr TLeituraDe<TDeducaoCollectionItem> kDeducaoLida[] = {
    {"DeducaoPor",
     QUINVO_LEITURA(TDeducaoCollectionItem, x.DeducaoPor = LidoOu(dpNenhum, Texto(g, t), StrToDeducaoPor))},
    {"TipoDeducao",
     QUINVO_LEITURA(TDeducaoCollectionItem, x.TipoDeducao = DeducaoDoTexto(kDeducoesLidas, Texto(g, t)))},
    {"CPFCNPJReferencia", &TDeducaoCollectionItem::CpfCnpjReferencia},
    {"NumeroNFReferencia", &TDeducaoCollectionItem::NumeroNFReferencia},
    {"ValorTotalReferencia", &TDeducaoCollectionItem::ValorTotalReferencia},
    {"PercentualDeduzir", &TDeducaoCollectionItem::PercentualDeduzir},
    {"ValorDeduzir", &TDeducaoCollectionItem::ValorDeduzir}};
constexpr TLeituraDe<TItemServicoCollectionItem> kItemLido[] = {
    {"DiscriminacaoServico", &TItemServicoCollectionItem::Descricao},
    {"Quantidade", &TItemServicoCollectionItem::Quantidade},
    {"ValorUnitario", &TItemServicoCollectionItem::ValorUnitario},
    {"ValorTotal", &TItemServicoCollectionItem::ValorTotal},
    {"Tributavel", QUINVO_LEITURA(TItemServicoCollectionItem,
                                  x.Tributavel = IguaisSemCaixa(Texto(g, t), "S") ? snSim : snNao)}};

// A list of the RPS read back when it has entries: the collection anew,
// each entry by its rows, its amount added to the total; whether it had
// entries.
template <class T, size_t N>
bool LerListaDSF(const TFiscXmlNode* n, const char* tag, const char* item, TFiscObjectList<T>& lista,
                 const TLeituraDe<T> (&linhas)[N], double& total, double T::*parcela) {
  const auto itens = FilhosNomeados(Filho(n, tag), item);
  if (itens.empty()) return false;
  lista.Clear();
  total = 0;
  for (const TFiscXmlNode* i : itens) {
    T& x = lista.New();
    LerLeituras(i, linhas, x);
    total += x.*parcela;
  }
  return true;
}

}  // namespace

void TNFSeR_ISSDSF::LerMunicipioTomador() {
  NomearMunicipio(*this, NFSe.Tomador.Endereco, CodigoIbge(NFSe.Tomador.Endereco.CodigoMunicipio));
}

void TNFSeR_ISSDSF::LerListas(const TFiscXmlNode* n) {
  auto& s = NFSe.Servico;
  LerListaDSF(n, "Deducoes", "Deducao", s.Deducao, kDeducaoLida, s.Valores.ValorDeducoes,
              &TDeducaoCollectionItem::ValorDeduzir);
  // The items read back take their descriptions' line breaks again.
  if (LerListaDSF(n, "Itens", "Item", s.ItemServico, kItemLido, s.Valores.ValorServicos,
                  &TItemServicoCollectionItem::ValorTotal))
    for (auto& i : s.ItemServico) i->Descricao = ComCRLF(i->Descricao, FpQuebradeLinha);
}

void TNFSeR_ISSDSF::LerXmlNfse(const TFiscXmlNode* n) {
  auto& s = NFSe.Servico;
  auto& v = s.Valores;
  LerCamposLidos(n, kNotaLida, NFSe, FpQuebradeLinha);
  if (NFSe.InfID.ID.empty()) NFSe.InfID.ID = texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero);
  NFSe.OutrasInformacoes = ComCRLF(NFSe.OutrasInformacoes, FpQuebradeLinha);
  if (!Texto(n, "RazaoSocialPrestador").empty()) LerCamposLidos(n, kPrestadorLido, NFSe, FpQuebradeLinha);
  if (!Texto(n, "RazaoSocialTomador").empty()) {
    LerCamposLidos(n, kTomadorLido, NFSe, FpQuebradeLinha);
    if (!Texto(n, "CidadeTomador").empty()) LerMunicipioTomador();
  }
  if (!Texto(n, "CodigoAtividade").empty()) {
    LerCamposLidos(n, kServicoLido, NFSe, FpQuebradeLinha);
    LerCamposLidos(n, kServicoNotaLido, NFSe, FpQuebradeLinha);
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  }
  LerListas(n);
  if (s.Operacao == toSemDeducao || s.Operacao == toComDeducaoMateriais)
    NFSe.NaturezaOperacao = s.CodigoMunicipio == NFSe.Prestador.Endereco.CodigoMunicipio ? no1 : no2;
  else if (s.Operacao == toImuneIsenta && s.Tributacao == ttIsentaISS) NFSe.NaturezaOperacao = no3;
  else if (s.Operacao == toImuneIsenta && s.Tributacao == ttImune) NFSe.NaturezaOperacao = no4;
  if ((v.ValorIssRetido == 0 || v.ValorIss == 0) && v.Aliquota > 0) {
    if (v.IssRetido == stRetencao) v.ValorIssRetido = v.Aliquota / 100 * v.ValorServicos;
    v.ValorIss = v.Aliquota / 100 * v.ValorServicos;
  }
  v.ValorLiquidoNfse = ValorLiquidoDescontado(v);
  v.BaseCalculo = v.ValorServicos - (v.ValorDeducoes + v.DescontoIncondicionado);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_ISSDSF::LerXmlRps(const TFiscXmlNode* n) {
  for (std::span<const TCampoLido> t : kRpsLidas) LerCamposLidos(n, t, NFSe, FpQuebradeLinha);
  LerMunicipioTomador();
  LerListas(n);
}

bool TNFSeR_ISSDSF::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  NFSe.IdentificacaoRps.Tipo = trRPS;
  // An NFS-e by either of its numbers, else an RPS.
  if (LidoComoNfse(*this, "NumeroNota") || LidoComoNfse(*this, "NumeroNFe")) LerXmlNfse(raiz);
  else LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

// ---- provider -----------------------------------------------------------------

namespace {

// The family's settings: the services it offers, the message prefixes, and
// each service's schema (its root's name and ".xsd") with its root and
// signed element.
constexpr std::string_view kAjustesDSF[] = {
    "QuebradeLinha=<br >",
    "DetalharServico=1",
    "CancPreencherMotivo=1",
    "EnviarLoteAssincrono=1",
    "EnviarLoteSincrono=1",
    "ConsultarLote=1",
    "ConsultarRps=1",
    "ConsultarNfse=1",
    "ConsultarSeqRps=1",
    "CancelarNfse=1",
    "TestarEnvio=1",
    "PermiteTagOutrasInformacoes=1",
    "PermiteMaisDeUmServico=1",
    "VersaoDados=1.00",
    "VersaoAtrib=1.00",
    "Prefixo=ns1",
    "PrefixoTS=tipos",
    "UsarNumLoteConsLote=1",
    "XSD=***",
    "XSD.Recepcionar=ReqEnvioLoteRPS.xsd",
    "XSD.RecepcionarSincrono=ReqEnvioLoteRPS.xsd",
    "XSD.ConsultarLote=ReqConsultaLote.xsd",
    "XSD.ConsultarNFSeRps=ReqConsultaNFSeRPS.xsd",
    "XSD.ConsultarNFSe=ReqConsultaNotas.xsd",
    "XSD.CancelarNFSe=ReqCancelamentoNFSe.xsd",
    "XSD.Teste=ReqEnvioLoteRPS.xsd",
    "XSD.ConsultarSeqRps=ConsultaSeqRps.xsd",
    "InfElemento.LoteRps=Lote",
    "DocElemento.LoteRps=ReqEnvioLoteRPS",
    "InfElemento.LoteRpsSincrono=Lote",
    "DocElemento.LoteRpsSincrono=ReqEnvioLoteRPS",
    "InfElemento.ConsultarLote=",
    "DocElemento.ConsultarLote=ReqConsultaLote",
    "InfElemento.ConsultarNFSeRps=Lote",
    "DocElemento.ConsultarNFSeRps=ReqConsultaNFSeRPS",
    "InfElemento.ConsultarNFSe=Lote",
    "DocElemento.ConsultarNFSe=ReqConsultaNotas",
    "InfElemento.CancelarNFSe=Lote",
    "DocElemento.CancelarNFSe=ReqCancelamentoNFSe",
};

}  // namespace

void TFiscNFSeProviderISSDSF::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  Ajustar(kAjustesDSF);
  FConfigGeral.ModoEnvio = FVariante.modoEnvio;
  // Signed whatever the component's signing choice (the batch query is not).
  FConfigAssinar.LoteRps = FConfigAssinar.ConsultarNFSeRps = FConfigAssinar.ConsultarNFSe =
      FConfigAssinar.CancelarNFSe = true;
  SetXmlNameSpace(std::string(kHostDSF) + "/WsNFe2/lote");
  FConfigMsgDados.XmlRps.xmlns = std::string(kHostDSF) + "/WsNFe2/tp";
}

std::string TFiscNFSeProviderISSDSF::TipoDeducaoToStr(TTipoDeducao v) {
  return FVariante.campinas ? TOwnLayoutProvider::TipoDeducaoToStr(v) : CodigoDe(kDeducoesDSF, v);
}

TTipoDeducao TFiscNFSeProviderISSDSF::StrToTipoDeducao(bool& ok, std::string_view s) {
  return FVariante.campinas ? TOwnLayoutProvider::StrToTipoDeducao(ok, s) : DeducaoDoTexto(kDeducoesDSF, s, &ok);
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderISSDSF::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_ISSDSF>(nfse, *this, FVariante.campinas);
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderISSDSF::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_ISSDSF>(nfse, *this);
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderISSDSF::CriarWebservice(TMetodo m) {
  return CriarWebserviceDaClasse(m, FVariante.webservice);
}

std::string TFiscNFSeProviderISSDSF::Mensagem(const std::string& nome, const std::string& corpo) const {
  const auto& m = FConfigMsgDados;
  // The root takes the message prefix only with the message's namespace.
  const std::string prefixo = m.LoteRps.xmlns.empty() ? std::string() : m.Prefixo;
  const std::string qual = prefixo.empty() ? nome : prefixo + ":" + nome;
  std::string attrs = m.LoteRps.xmlns.empty() ? std::string() : DeclaracaoXmlns(prefixo, m.LoteRps.xmlns);
  if (!m.XmlRps.xmlns.empty() && m.XmlRps.xmlns != m.LoteRps.xmlns)
    attrs += DeclaracaoXmlns(m.PrefixoTS, m.XmlRps.xmlns);
  attrs += " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" + std::string(kHostDSF) +
           "/WsNFe2/lote " + kHostDSF + "/WsNFe2/xsd/" + nome + ".xsd\"";
  return "<" + qual + attrs + ">" + corpo + "</" + qual + ">";
}

void TFiscNFSeProviderISSDSF::Assinar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The batch's Lote bears no prefix: the reference is found by its own name.
  if (s != TServicoNFSe::Emitir || FAOwner.WebService().Emite.ModoEnvio != meLoteSincrono)
    return TOwnLayoutProvider::Assinar(s, r);
  if (!FConfigGeral.ServicosDisponibilizados.EnviarLoteSincrono || !FConfigAssinar.LoteRps) return;
  const std::string p = FConfigMsgDados.Prefixo.empty() ? std::string() : FConfigMsgDados.Prefixo + ":";
  AssinarXml(r, p + FConfigMsgDados.LoteRpsSincrono.DocElemento, FConfigMsgDados.LoteRpsSincrono.InfElemento);
}

namespace {

// What a request's elements and checks read: the service's answer (the rows
// take it as their service's), the issuer and the city's TOM code; the
// batch's header besides: its transaction flag (false in the queries), the
// period of the RPS, their count and totals.
struct TPedidoDSF {
  TNFSeWebserviceResponse& r;
  const TEmitenteConfNFSe& e;
  std::string cidade;
  bool transacao = false;
  TPeriodoDoLote periodo{};
  int quantidade = 0;
  double servicos = 0, deducoes = 0;
};
template <class R>
R& De(const TPedidoDSF& x) {
  return static_cast<R&>(x.r);
}
using TLoteP = TNFSeConsultaLoteRpsResponse;
using TRpsP = TNFSeConsultaNFSeporRpsResponse;
using TNotasP = TNFSeConsultaNFSeResponse;
using TCancP = TNFSeCancelaNFSeResponse;

std::string Versao(const TPedidoDSF&) { return "1"; }
// The headers' city (its TOM code), sender and transaction flag.
std::string Cidade(const TPedidoDSF& x) { return x.cidade; }
std::string Remetente(const TPedidoDSF& x) { return texto::LetrasENumerosMaiusculas(x.e.CNPJ); }
std::string Transacao(const TPedidoDSF& x) { return x.transacao ? "true" : "false"; }
std::string Prestador(const TPedidoDSF& x) { return texto::SomenteNumeros(x.e.InscMun); }

using TElementoP = TElementoMsg<TPedidoDSF>;
// The batch's header.
constexpr TElementoP kEnvio[] = {
    {"CodCidade", Cidade},
    {"CPFCNPJRemetente", Remetente},
    {"RazaoSocialRemetente", [](const TPedidoDSF& x) { return texto::RetirarAcentos(texto::TrimFisc(x.e.RazSocial)); }},
    {"transacao", Transacao},
    {"dtInicio", [](const TPedidoDSF& x) { return DataIso(x.periodo.inicio); }},
    {"dtFim", [](const TPedidoDSF& x) { return DataIso(x.periodo.fim); }},
    {"QtdRPS", [](const TPedidoDSF& x) { return std::to_string(x.quantidade); }},
    {"ValorTotalServicos", [](const TPedidoDSF& x) { return TotalDoLote(x.servicos); }},
    {"ValorTotalDeducoes", [](const TPedidoDSF& x) { return TotalDoLote(x.deducoes); }},
    {"Versao", Versao},
    {"MetodoEnvio", [](const TPedidoDSF&) { return std::string("WS"); }}};

using TExigeP = TExigencia<TPedidoDSF>;
constexpr TExigeP kExigeLote[] = {
    {"X111", "Número do Lote não informado.", [](const TPedidoDSF& x) { return De<TLoteP>(x).NumeroLote.empty(); }}};
constexpr TElementoP kConsultaLote[] = {
    {"CodCidade", Cidade},
    {"CPFCNPJRemetente", Remetente},
    {"Versao", Versao},
    {"NumeroLote", [](const TPedidoDSF& x) { return De<TLoteP>(x).Protocolo; }}};
constexpr TExigeP kExigeRps[] = {
    {"X102", "Número do RPS/DPS não informado.", [](const TPedidoDSF& x) { return De<TRpsP>(x).NumeroRps.empty(); }},
    {"X103", "Série do Rps não informada.", [](const TPedidoDSF& x) { return De<TRpsP>(x).SerieRps.empty(); }}};
constexpr TElementoP kConsultaRpsCabecalho[] = {
    {"CodCidade", Cidade}, {"CPFCNPJRemetente", Remetente}, {"transacao", Transacao}, {"Versao", Versao}};
constexpr TElementoP kConsultaRps[] = {
    {"InscricaoMunicipalPrestador", Prestador},
    {"NumeroRPS", [](const TPedidoDSF& x) { return De<TRpsP>(x).NumeroRps; }},
    {"SeriePrestacao", [](const TPedidoDSF& x) { return De<TRpsP>(x).SerieRps; }}};
constexpr TExigeP kExigeSeq[] = {
    {"X129", "Emitente.InscMun não informada.", [](const TPedidoDSF& x) { return x.e.InscMun.empty(); }},
    {"X130", "Emitente.CNPJ não informado.", [](const TPedidoDSF& x) { return x.e.CNPJ.empty(); }}};
constexpr TElementoP kConsultaSeq[] = {
    {"CodCid", Cidade},
    {"IMPrestador", [](const TPedidoDSF& x) { return x.e.InscMun; }},
    {"CPFCNPJRemetente", Remetente},
    {"Versao", Versao}};
constexpr TExigeP kExigeNotas[] = {
    {"X115", "Data Inicial não informada.",
     [](const TPedidoDSF& x) { return DataNaoInformada(De<TNotasP>(x).InfConsultaNFSe().DataInicial); }},
    {"X116", "Data Final não informada.",
     [](const TPedidoDSF& x) { return DataNaoInformada(De<TNotasP>(x).InfConsultaNFSe().DataFinal); }}};
constexpr TElementoP kConsultaNotas[] = {
    {"CodCidade", Cidade},
    {"CPFCNPJRemetente", Remetente},
    {"InscricaoMunicipalPrestador", Prestador},
    {"dtInicio", [](const TPedidoDSF& x) { return DataIso(De<TNotasP>(x).InfConsultaNFSe().DataInicial); }},
    {"dtFim", [](const TPedidoDSF& x) { return DataIso(De<TNotasP>(x).InfConsultaNFSe().DataFinal); }},
    {"Versao", Versao}};
constexpr TExigeP kExigeCancela[] = {
    {"X108", "Número da NFSe não informado.",
     [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().NumeroNFSe.empty(); }},
    {"X117", "Código de Verificação/Validação não informado.",
     [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().CodVerificacao.empty(); }},
    {"X110", "Motivo do Cancelamento não informado.",
     [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().MotCancelamento.empty(); }}};
constexpr TElementoP kCancela[] = {
    {"InscricaoMunicipalPrestador", Prestador},
    {"NumeroNota", [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().NumeroNFSe; }},
    {"CodigoVerificacao", [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().CodVerificacao; }},
    {"MotivoCancelamento", [](const TPedidoDSF& x) { return De<TCancP>(x).InfCancelamento().MotCancelamento; }}};

// A query's message: its service, root, checks, header rows and the body's
// rows inside abre/fecha.
struct TConsultaDSF {
  TServicoNFSe servico;
  const char* raiz;
  std::span<const TExigeP> exige;
  std::span<const TElementoP> cabecalho;
  const char* abre;
  std::span<const TElementoP> corpo;
  const char* fecha;
};
constexpr TConsultaDSF kConsultas[] = {
    {TServicoNFSe::ConsultaLoteRps, "ReqConsultaLote", kExigeLote, kConsultaLote, "", {}, ""},
    {TServicoNFSe::ConsultaNFSeporRps, "ReqConsultaNFSeRPS", kExigeRps, kConsultaRpsCabecalho,
     "<Lote><RPSConsulta><RPS>", kConsultaRps, "</RPS></RPSConsulta></Lote>"},
    {TServicoNFSe::ConsultarSeqRps, "ConsultaSeqRps", kExigeSeq, kConsultaSeq, "", {}, ""},
    {TServicoNFSe::ConsultaNFSe, "ReqConsultaNotas", kExigeNotas, kConsultaNotas, "", {}, ""},
    {TServicoNFSe::CancelaNFSe, "ReqCancelamentoNFSe", kExigeCancela, kConsultaRpsCabecalho, "<Lote><Nota>", kCancela,
     "</Nota></Lote>"}};

}  // namespace

void TFiscNFSeProviderISSDSF::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  // No batch-number check in this layout.
  if (!ConferirLote(r, false, false)) return;
  TPedidoDSF x{r, FAOwner.ConfiguracoesNFSe().Geral().Emitente, TomDoMunicipio(FAOwner),
               FVariante.campinas ? notas.Transacao : true, PeriodoDoLote(notas), notas.Count()};
  std::string lista;
  for (int i = 0; i < x.quantidade; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    TNFSe& d = nota.NFSe();
    // The note's Assinatura: the provider's text signed with the certificate (RSA-SHA1, Base64).
    d.Assinatura = AssinaturaDoTexto(FAOwner, dsf::TextoAssinaturaRps(d, *this, FVariante.campinas));
    lista += SemDeclaracao(PrepararRpsProprio(nota, FConfigAssinar.Rps || FConfigAssinar.RpsGerarNFSe, r));
    if (r.Erros().Count() > 0) return;
    if (i == 0 && !FVariante.campinas) x.transacao = d.Transacao == snSim;
    for (const auto& it : d.Servico.ItemServico) {
      x.servicos += it->ValorTotal;
      x.deducoes += it->ValorDeducoes;
    }
  }
  r.ArquivoEnvio = Mensagem("ReqEnvioLoteRPS", TagMsg("Cabecalho", ElementosMsg<TPedidoDSF>(kEnvio, x)) + "<Lote " +
                                                   FConfigGeral.Identificador + "=\"" +
                                                   texto::EscaparXml("Lote_" + r.NumeroLote) + "\">" +
                                                   texto::TrocarQuebraDeLinha(lista, "") + "</Lote>");
}

void TFiscNFSeProviderISSDSF::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  const TConsultaDSF* c = std::ranges::find(kConsultas, s, &TConsultaDSF::servico);
  // Only the query by period is offered.
  if (c == std::end(kConsultas) ||
      (s == TServicoNFSe::ConsultaNFSe && static_cast<TNotasP&>(r).InfConsultaNFSe().tpConsulta != tcPorNumero))
    return TOwnLayoutProvider::Preparar(s, r);
  if (s == TServicoNFSe::ConsultaNFSe) static_cast<TNotasP&>(r).Metodo = tmConsultarNFSe;
  const TPedidoDSF x{r, FAOwner.ConfiguracoesNFSe().Geral().Emitente, TomDoMunicipio(FAOwner)};
  if (!Conferir<TPedidoDSF>(r, c->exige, x)) return;
  r.ArquivoEnvio = Mensagem(c->raiz, TagMsg("Cabecalho", ElementosMsg<TPedidoDSF>(c->cabecalho, x)) + c->abre +
                                         ElementosMsg<TPedidoDSF>(c->corpo, x) + c->fecha);
}

// ---- returns ------------------------------------------------------------------

namespace {

using TEmite = TNFSeEmiteResponse;
using TResumo = TNFSeResumoCollectionItem;
using TSeq = TNFSeConsultarSeqRpsResponse;

// The batch's answer: its first key pair, the RPS's and the NFS-e's.
constexpr TLeituraDe<TEmite> kChaveRpsLida[] = {{"SerieRPS", &TEmite::SerieRps}, {"NumeroRPS", &TEmite::NumeroRps}};
constexpr TLeituraDe<TEmite> kChaveNFeLida[] = {{"NumeroNFe", &TEmite::NumeroNota},
                                                {"CodigoVerificacao", &TEmite::CodigoVerificacao}};
constexpr TLeituraDe<TEmite> kChaveLida[] = {
    LeituraGrupo<TEmite, MesmaLeitura<TEmite>, kChaveRpsLida, true>("ChaveRPS"),
    LeituraGrupo<TEmite, MesmaLeitura<TEmite>, kChaveNFeLida, true>("ChaveNFe")};
constexpr TLeituraDe<TEmite> kChavesLidas[] = {
    LeituraGrupo<TEmite, MesmaLeitura<TEmite>, kChaveLida>("ChaveNFSeRPS")};
// The batch's answer: its header's batch number (the protocol) and its keys.
constexpr TLeituraDe<TEmite> kLoteEnviadoLido[] = {{"NumeroLote", &TEmite::Protocolo}};
constexpr TLeituraDe<TEmite> kEmiteLido[] = {
    LeituraGrupo<TEmite, MesmaLeitura<TEmite>, kLoteEnviadoLido>("Cabecalho"),
    LeituraGrupo<TEmite, MesmaLeitura<TEmite>, kChavesLidas>("ChavesNFSeRPS")};
// A summary of the batch query's list.
constexpr TLeituraDe<TResumo> kResumoLido[] = {
    {"NumeroNFe", &TResumo::NumeroNota},
    {"CodigoVerificacao", &TResumo::CodigoVerificacao},
    {"NumeroRPS", &TResumo::NumeroRps},
    {"SerieRPS", &TResumo::SerieRps},
    {"URLNotaFiscal", QUINVO_LEITURA(TResumo, x.Link = texto::Substituir(Texto(g, t), "&amp;", "&"))}};
// The batch query's header, and the numbers the answer keeps of its last
// summary.
constexpr TLeituraDe<TNFSeWebserviceResponse> kLoteLido[] = {{"NumeroLote", &TNFSeWebserviceResponse::Protocolo},
                                                             {"DataEnvioLote", &TNFSeWebserviceResponse::Data}};
constexpr TLeituraDe<TNFSeWebserviceResponse> kUltimoResumoLido[] = {
    {"NumeroNFe", &TNFSeWebserviceResponse::NumeroNota},
    {"CodigoVerificacao", &TNFSeWebserviceResponse::CodigoVerificacao},
    {"NumeroRPS", &TNFSeWebserviceResponse::NumeroRps},
    {"SerieRPS", &TNFSeWebserviceResponse::SerieRps}};
// The sequence query's header, and its answer holding it.
constexpr TLeituraDe<TSeq> kSeqLida[] = {
    {"CodCid", &TSeq::CodCid},
    {"CPFCNPJRemetente", &TSeq::CPFCNPJRemetente},
    {"IMPrestador", &TSeq::IMPrestador},
    {"NroUltimoRps", QUINVO_LEITURA(TSeq, x.NroUltimoRps = InteiroLido(g, t))}};
constexpr TLeituraDe<TSeq> kSequenciaLida[] = {LeituraGrupo<TSeq, MesmaLeitura<TSeq>, kSeqLida>("Cabecalho")};

// What the rest of an answer holds, read from its return element and its
// header (null without one): here the rows of the service's answer T over
// the return element.
template <class T, const auto& Linhas>
void LerDoRetorno(const TFiscXmlNode* ret, const TFiscXmlNode*, TNFSeWebserviceResponse& r) {
  LerLeituras(ret, Linhas, static_cast<T&>(r));
}

// The batch query's summaries; the answer keeps the last one's numbers.
void LerResumos(const TFiscXmlNode* ret, const TFiscXmlNode* c, TNFSeWebserviceResponse& r) {
  if (c) LerLeituras(c, kLoteLido, r);
  const TFiscXmlNode* lista = Filho(ret, "ListaNFSe");
  if (!lista) return;
  const auto itens = FilhosNomeados(lista, "ConsultaNFSe");
  if (itens.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
  for (const TFiscXmlNode* i : itens) LerLeituras(i, kResumoLido, r.Resumos().New());
  LerLeituras(itens.back(), kUltimoResumoLido, r);
}

// What a missing return element means: nothing read, "no NFS-e" (X203), or
// an exception naming the element.
enum class TFaltaDSF { Nada, SemNFSe, Excecao };
// A service's answer: its return element (none: the root itself; found as
// written when exato), whether an answer without a root is an error, whether
// its header brings messages (else only the element's own), what a missing
// element means, and then its Nota list (loaded into the notes: by the RPS
// when porRps, its own numbers when proprios) or the rest read by ler.
struct TRetornoDSF {
  TServicoNFSe servico;
  const char* retorno;
  bool exato, vazio, cabecalho;
  TFaltaDSF falta;
  const char* notas;
  bool porRps, proprios;
  void (*ler)(const TFiscXmlNode* ret, const TFiscXmlNode* c, TNFSeWebserviceResponse& r);
};
constexpr TRetornoDSF kRetornos[] = {
    {TServicoNFSe::Emitir, "", false, true, true, TFaltaDSF::Nada, nullptr, false, false,
     LerDoRetorno<TEmite, kEmiteLido>},
    {TServicoNFSe::ConsultaLoteRps, "RetornoConsultaLote", true, true, true, TFaltaDSF::SemNFSe, nullptr, false, false,
     LerResumos},
    {TServicoNFSe::ConsultaNFSeporRps, "RetornoConsultaNFSeRPS", false, false, false, TFaltaDSF::Excecao,
     "NotasConsultadas", true, true, nullptr},
    {TServicoNFSe::ConsultaNFSe, "RetornoConsultaNotas", false, false, false, TFaltaDSF::Excecao, "Notas", true, false,
     nullptr},
    {TServicoNFSe::CancelaNFSe, "RetornoCancelamentoNFSe", false, false, true, TFaltaDSF::Nada, "NotasCanceladas",
     false, false, nullptr},
    {TServicoNFSe::ConsultarSeqRps, "RetornoConsultaSeqRps", false, false, true, TFaltaDSF::Nada, nullptr, false,
     false, LerDoRetorno<TSeq, kSequenciaLida>}};

}  // namespace

void TFiscNFSeProviderISSDSF::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                const std::string& lista, const std::string& mensagem) {
  if (!raiz) return;
  // The errors (of the list and item given), then the alerts.
  const std::string_view nomes[][2] = {{lista, mensagem}, {"Alertas", "Alerta"}};
  for (const bool erro : {true, false}) {
    const TFiscXmlNode* l = Filho(raiz, nomes[!erro][0]);
    for (const TFiscXmlNode* m : FilhosNomeados(l ? l : raiz, nomes[!erro][1])) {
      const std::string codigo = Texto(m, "Codigo");
      std::string descricao = Texto(m, "Descricao");
      // Without code and description a message is skipped; an ISSDSF error only when it holds no text at all.
      if (codigo.empty() && descricao.empty() && (!erro || FVariante.campinas || m->Content().empty())) continue;
      if (descricao.empty()) descricao = m->Content();
      const TFiscXmlNode* chave = Filho(m, "ChaveRPS");
      if (!erro) r.AdicionarAlerta(codigo, descricao);
      else r.AdicionarErro(codigo, descricao, chave ? "RPS " + Texto(chave, "NumeroRPS") : std::string());
    }
  }
}

namespace {

// The note of a queried Nota: by its RPS number, else by its NFS-e number,
// both from its keys (or, when proprios, from its own elements without them).
TNotaFiscal* NotaConsultada(TNotasFiscais& notas, const TFiscXmlNode* n, bool proprios) {
  std::string rps = Texto(Filho(n, "ChaveRPS"), "NumeroRPS");
  std::string nfse = Texto(Filho(n, "ChaveNFe"), "NumeroNFe");
  if (proprios && rps.empty()) rps = Texto(n, "NumeroRPS");
  if (proprios && nfse.empty()) nfse = Texto(n, "NumeroNota");
  TNotaFiscal* nota = rps.empty() ? nullptr : notas.FindByRps(rps);
  return nota || nfse.empty() ? nota : notas.FindByNFSe(nfse);
}

// The note of a cancelled Nota: by the NFS-e number it names, else by the RPS's.
TNotaFiscal* NotaCancelada(TNotasFiscais& notas, const TFiscXmlNode* n) {
  if (Filho(n, "NumeroNota")) return notas.FindByNFSe(Texto(n, "NumeroNota"));
  if (!Filho(n, "NumeroRPS")) throw EFiscNFSeException("Nota sem NumeroNota nem NumeroRPS.");
  return notas.FindByRps(Texto(n, "NumeroRPS"));
}

}  // namespace

void TFiscNFSeProviderISSDSF::LerNotas(const TFiscXmlNode* lista, TNFSeWebserviceResponse& r, bool porRps,
                                       bool proprios) {
  const auto notas = FilhosNomeados(lista, "Nota");
  if (notas.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
  auto& componente = FAOwner.NotasFiscais();
  for (const TFiscXmlNode* n : notas) {
    TNotaFiscal* nota = porRps ? NotaConsultada(componente, n, proprios) : NotaCancelada(componente, n);
    SalvarXmlNfse(CarregarXmlNfse(nota, n->OuterXml()));
  }
}

void TFiscNFSeProviderISSDSF::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& resposta) {
  const TRetornoDSF* l = std::ranges::find(kRetornos, s, &TRetornoDSF::servico);
  if (l == std::end(kRetornos)) return TOwnLayoutProvider::TratarRetorno(s, resposta);
  TNFSeWebserviceResponse& r = Resposta(s);
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz && l->vazio) throw EFiscNFSeException("Arquivo xml vazio.");
    const TFiscXmlNode* ret = *l->retorno ? Retorno(raiz, l->retorno, l->exato) : raiz;
    if (!ret && l->falta == TFaltaDSF::Excecao) throw EFiscNFSeException(std::string(l->retorno) + " não encontrado.");
    if (!ret && l->falta == TFaltaDSF::SemNFSe) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    if (!ret) return;
    // The messages of the return element and, when the service reads one, of its header.
    LerListaMensagens(ret, r, "Erros", "Erro");
    const TFiscXmlNode* c = l->cabecalho ? Filho(ret, "Cabecalho") : nullptr;
    LerListaMensagens(c, r, "Erros", "Erro");
    if (l->ler) l->ler(ret, c, r);
    else if (const TFiscXmlNode* n = FilhoExato(ret, l->notas)) LerNotas(n, r, l->porRps, l->proprios);
  });
}

namespace provedores {

IFiscNFSeXProviderPtr CriarFamiliaDSF(IFiscNFSeX& owner, std::string_view classe) {
  const TVarianteDSF* v = std::ranges::find(kVariantes, classe, &TVarianteDSF::classe);
  if (v == std::end(kVariantes)) return nullptr;
  auto p = std::make_shared<TFiscNFSeProviderISSDSF>(owner, *v);
  p->Configuracao();
  return p;
}

}  // namespace provedores

}  // namespace quinvo::nfse
