/*
 * Writes a note as the vendor's "Rps" document. GerarXml loads the municipality's settings, then
 * hands the row tables a TCtxAgili, from which small functions fetch each value and decide whether
 * each group is written. The order of the rows is the order of the elements, so the tables are the
 * layout. Service items are written one by one through ItemEscrito, which moves the context's
 * current item. Findings about the values gather in the writer's alert list, where the issuer's
 * key is masked at the end.
 */
#include "nfse/providers/agili.h"
#include "nfse/providers/own_layout_labelled.h"

#include <algorithm>

#include "dfe/component/fisc_dfe.h"
#include "dfe/config/mem_ini.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/validators/formatters.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/providers/source_names.h"
#include "platform/base/text.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds

// What the writer's rows read: the note, the provider, the writer and the
// service item being written.
struct TCtxAgili : TLinhaCtx {
  // Gives the rows the settings made by Configuracao, the layout version and the issuer's key.
  const TNFSeW_Agili& w;
  // Mutable because the rows receive a constant context while ItemEscrito has to move on to the
  // next item. Null outside the item list.
  mutable const TItemServicoCollectionItem* item = nullptr;
};
// The cast is unchecked, so g must be the full context and not a text that DOC has mapped a group
// to.
const TCtxAgili& Ctx(const void* g) { return *static_cast<const TCtxAgili*>(g); }
// Fetches a value for a row, or the condition of a group. It captures nothing, so everything it
// uses has to come from c.
#define QA(x) [](const void* g) -> TFiscVariant { const TCtxAgili& c = Ctx(g); (void)c; return TFiscVariant(x); }
// The document of a CpfCnpj group (the digits of the text the group maps to).
std::string Digitos(const void* g) { return texto::SomenteNumeros(*static_cast<const std::string*>(g)); }
// As QA, but for groups mapped to a document's text: d is its digits, and the note is out of
// reach.
#define QD(x) [](const void* g) -> TFiscVariant { const std::string d = Digitos(g); return TFiscVariant(x); }
// Maps a CpfCnpj group to one party's document. It takes an address, so expr has to name a stored
// string and not a computed one.
#define DOC(expr) [](const void* g) -> const void* { return &Ctx(g).expr; }
#define VAL(campo) QA(c.n.Servico.Valores.campo)
#define TOM(campo) QA(c.n.Tomador.campo)

// Any one of these five is enough, so a taker with nothing but an e-mail is written. A state or
// municipality alone does not count.
bool TemTomador(const TDadosTomador& t) {
  return !t.IdentificacaoTomador.CpfCnpj.empty() || !t.RazaoSocial.empty() || !t.Endereco.Endereco.empty() ||
         !t.Contato.Telefone.empty() || !t.Contato.Email.empty();
}
// The activity element of the layout version: 1, 2 or 3 one of 1.00's (by
// the element the writer's setting names), 4 the pair of 1.01, 0 none.
int Atividade(const TCtxAgili& c) {
  // Version 1.01 ignores the setting; any version other than these two writes no activity element.
  if (c.w.VersaoNFSe == ve101) return 4;
  if (c.w.VersaoNFSe != ve100) return 0;
  // An unknown name ends in 3, the service list item. An empty setting never gets here through
  // GerarXml, because Configuracao has replaced it with the CNAE's element, which is 2.
  const std::string& a = c.w.FpAtividadeEconomica;
  return a == "CodigoAtividadeEconomica" ? 1 : a == "CodigoCnaeAtividadeEconomica" ? 2 : 3;
}

const TCampo kCnpj[] = {Linha(tcStr, "Cnpj", 14, 14, 1, QD(d))};
const TCampo kCpf[] = {Linha(tcStr, "Cpf", 11, 11, 1, QD(d))};
// The two conditions exclude each other, so exactly one element is written: 14 digits go to Cnpj,
// 11 to Cpf, and an empty document also to Cpf. Groups with an empty name add no element of their
// own; they only attach a condition to their rows.
const TCampo kCpfCnpj[] = {GrupoLinhas<kCnpj>("", QD(d.size() > 11)), GrupoLinhas<kCpf>("", QD(d.size() <= 11))};

// The layout's whole codes of the code tables are two characters ("-2"):
// above its size of one, so they always carry the length alert.
const TCampo kIdentificacaoRps[] = {
    LinhaRotulada(tcStr, "Numero", 1, 15, 1, QA(texto::SomenteNumeros(c.n.IdentificacaoRps.Numero)), "Numero do RPS"),
    LinhaRotulada(tcStr, "Serie", 1, 5, 1, QA(c.n.IdentificacaoRps.Serie), "Serie do RPS"),
    LinhaRotulada(tcStr, "Tipo", 1, 1, 1, QA(c.p.TipoRPSToStr(c.n.IdentificacaoRps.Tipo)), "Tipo do RPS"),
};
// Only the day of DataEmissao is written, as the field kind tcDat and the length of 10 require.
const TCampo kRps[] = {
    GrupoLinhas<kIdentificacaoRps>("IdentificacaoRps"),
    LinhaRotulada(tcDat, "DataEmissao", 10, 10, 1, QA(c.n.DataEmissao), "Data e Hora de Emissão"),
};
// The key is written in clear here, as the message needs it. An alert about this row could quote
// it, which is why GerarXml masks the alerts afterwards.
const TCampo kIdentificacaoPrestador[] = {
    Linha(tcStr, "ChaveDigital", 32, 32, 1, QA(c.w.ChaveAcesso)),
    GrupoLinhas<kCpfCnpj, DOC(n.Prestador.IdentificacaoPrestador.CpfCnpj)>("CpfCnpj"),
    Linha(tcStr, "InscricaoMunicipal", 1, 15, 0, QA(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
};
// Used for both the place of service and the place of incidence, so a change here shows in the two
// groups.
const TCampo kMunicipio[] = {
    Linha(tcStr, "CodigoMunicipioIBGE", 7, 7, 1, QA(std::to_string(c.n.Servico.MunicipioIncidencia))),
    Linha(tcStr, "Descricao", 1, 30, 0, QA(c.n.Servico.MunicipioPrestacaoServico)),
    Linha(tcStr, "Uf", 2, 2, 0, QA(c.n.Servico.UFPrestacao)),
};
// The number before each value is the minimum occurrence: 1 for the amounts the layout requires, 0
// for the optional ones. The IBS and CBS figures come from the note's IBSCBS group, not from
// Valores.
const TCampo kValores[] = {
    Linha(tcDe2, "ValorServicos", 1, 15, 1, VAL(ValorServicos)),
    Linha(tcDe2, "ValorDescontos", 1, 15, 1, VAL(DescontoIncondicionado)),
    Linha(tcDe2, "ValorPis", 1, 15, 1, VAL(ValorPis)),
    Linha(tcDe2, "ValorCofins", 1, 15, 1, VAL(ValorCofins)),
    Linha(tcDe2, "ValorInss", 1, 15, 1, VAL(ValorInss)),
    Linha(tcDe2, "ValorIrrf", 1, 15, 1, VAL(ValorIr)),
    Linha(tcDe2, "ValorCsll", 1, 15, 1, VAL(ValorCsll)),
    Linha(tcDe2, "ValorOutrasRetencoes", 1, 15, 1, VAL(OutrasRetencoes)),
    Linha(tcDe2, "ValorIBS", 1, 15, 1, QA(c.n.infNFSe.IBSCBS.totCIBS.gIBS.gIBSMunTot.vIBSMun)),
    Linha(tcDe2, "AliquotaIBS", 1, 15, 1, QA(c.n.infNFSe.IBSCBS.valores.mun.pIBSMun)),
    Linha(tcDe2, "ValorCBS", 1, 15, 1, QA(c.n.infNFSe.IBSCBS.totCIBS.gCBS.vCBS)),
    Linha(tcDe2, "AliquotaCBS", 1, 15, 1, QA(c.n.infNFSe.IBSCBS.valores.fed.pCBS)),
    Linha(tcDe2, "ValorBaseIBSeCBS", 1, 15, 1, QA(c.n.infNFSe.IBSCBS.valores.vBC)),
    Linha(tcDe2, "ValorBaseCalculoISSQN", 1, 15, 0, VAL(BaseCalculo)),
    Linha(tcDe2, "AliquotaISSQN", 1, 5, 0, VAL(Aliquota)),
    Linha(tcDe2, "ValorISSQNCalculado", 1, 15, 0, VAL(ValorIss)),
};
// A table of its own so that the amount can depend on a condition: only an issuer in neither
// Simples nor MEI has it written.
const TCampo kIssRecolher[] = {Linha(tcDe2, "ValorISSQNRecolher", 1, 15, 0, VAL(ValorIss))};

const TCampo kMunicipioTomador[] = {
    Linha(tcStr, "CodigoMunicipioIBGE", 7, 7, 0, QA(texto::SomenteNumeros(c.n.Tomador.Endereco.CodigoMunicipio))),
    Linha(tcStr, "Descricao", 1, 300, 0, TOM(Endereco.xMunicipio)),
    Linha(tcStr, "Uf", 2, 2, 0, TOM(Endereco.UF)),
};
// Shared by the address in the country and the one abroad.
const TCampo kPais[] = {
    Linha(tcInt, "CodigoPaisBacen", 4, 4, 1, TOM(Endereco.CodigoPais)),
    Linha(tcStr, "Descricao", 1, 300, 0, TOM(Endereco.xPais)),
};
const TCampo kEndereco[] = {
    Linha(tcStr, "TipoLogradouro", 1, 120, 1, TOM(Endereco.TipoLogradouro)),
    Linha(tcStr, "Logradouro", 1, 120, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "Numero", 1, 10, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "Complemento", 1, 300, 0, TOM(Endereco.Complemento)),
    Linha(tcStr, "Bairro", 1, 120, 0, TOM(Endereco.Bairro)),
    GrupoLinhas<kMunicipioTomador>("Municipio"),
    GrupoLinhas<kPais>("Pais"),
    Linha(tcStr, "Cep", 8, 8, 0, QA(texto::SomenteNumeros(c.n.Tomador.Endereco.CEP))),
};
// Abroad the street's text is the whole description; number, district and postal code have no
// element here.
const TCampo kExterior[] = {Linha(tcStr, "Descricao", 1, 125, 0, TOM(Endereco.Endereco)), GrupoLinhas<kPais>("Pais")};
const TCampo kContato[] = {
    Linha(tcStr, "Telefone", 1, 14, 0, QA(texto::SomenteNumeros(c.n.Tomador.Contato.Telefone))),
    Linha(tcStr, "Email", 1, 300, 0, TOM(Contato.Email)),
};
// Left out for a taker abroad, so neither the document nor the municipal registration is written
// then.
const TCampo kIdentificacaoTomador[] = {
    GrupoLinhas<kCpfCnpj, DOC(n.Tomador.IdentificacaoTomador.CpfCnpj)>("CpfCnpj"),
    Linha(tcStr, "InscricaoMunicipal", 1, 15, 0, TOM(IdentificacaoTomador.InscricaoMunicipal)),
};
// A taker abroad (UF "EX") has no identification and an address abroad.
const TCampo kTomador[] = {
    GrupoLinhas<kIdentificacaoTomador>("IdentificacaoTomador", QA(c.n.Tomador.Endereco.UF != "EX")),
    Linha(tcStr, "RazaoSocial", 1, 115, 0, TOM(RazaoSocial)),
    Linha(tcStr, "LocalEndereco", 1, 1, 1, QA(std::string(c.n.Tomador.Endereco.UF == "EX" ? "2" : "1"))),
    GrupoLinhas<kEndereco>("Endereco", QA(c.n.Tomador.Endereco.UF != "EX")),
    GrupoLinhas<kExterior>("EnderecoExterior", QA(c.n.Tomador.Endereco.UF == "EX")),
    GrupoLinhas<kContato>("Contato", QA(!c.n.Tomador.Contato.Telefone.empty() || !c.n.Tomador.Contato.Email.empty())),
    Linha(tcStr, "InscricaoEstadual", 1, 20, 0, TOM(IdentificacaoTomador.InscricaoEstadual)),
};
// Always there, empty without any of the taker's data.
const TCampo kDadosTomador[] = {GrupoLinhas<kTomador>("", QA(TemTomador(c.n.Tomador)))};
const TCampo kIdentificacaoIntermediario[] = {
    GrupoLinhas<kCpfCnpj, DOC(n.Intermediario.Identificacao.CpfCnpj)>("CpfCnpj"),
    Linha(tcStr, "InscricaoMunicipal", 1, 15, 0, QA(c.n.Intermediario.Identificacao.InscricaoMunicipal)),
};
const TCampo kIntermediario[] = {
    GrupoLinhas<kIdentificacaoIntermediario>("IdentificacaoIntermediario"),
    Linha(tcStr, "RazaoSocial", 1, 115, 0, QA(c.n.Intermediario.RazaoSocial)),
};
// Written only when there is a work code, so an Art without one does not appear.
const TCampo kObra[] = {
    Linha(tcStr, "CodigoObra", 1, 15, 1, QA(c.n.ConstrucaoCivil.CodigoObra)),
    Linha(tcStr, "Art", 1, 15, 1, QA(c.n.ConstrucaoCivil.Art)),
};
// The code tables share this pair of elements. The description is optional and is always given an
// empty text, so only the code carries information.
#define CODIGO(expr) Linha(tcStr, "Codigo", 1, 1, 1, QA(expr)), Linha(tcStr, "Descricao", 1, 30, 0, QA(std::string()))
const TCampo kRegime[] = {CODIGO(c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao))};
// ResponsavelRetencaoToStr raises for rtNenhum. The group's condition keeps a note with normal ISS
// from asking for it; with retained ISS the responsible party has to be set.
const TCampo kResponsavel[] = {CODIGO(c.p.ResponsavelRetencaoToStr(c.n.Servico.ResponsavelRetencao))};
const TCampo kExigibilidade[] = {CODIGO(c.p.ExigibilidadeISSToStr(c.n.Servico.ExigibilidadeISS))};
#undef CODIGO
const TCampo kAtividade1[] = {
    Linha(tcStr, "CodigoAtividadeEconomica", 1, 140, 0, QA(c.n.Servico.CodigoTributacaoMunicipio))};
// Uses the service's CNAE in its masked form, the same formatting the items' CodigoCnae gets.
const TCampo kAtividade2[] = {
    Linha(tcStr, "CodigoCnaeAtividadeEconomica", 1, 140, 0, QA(TNFSeW_Agili::FormatarCnae(c.n.Servico.CodigoCnae)))};
// Formatted as the configuration's parameters say, unlike an item's ItemLei116, which goes through
// FormatarItemLei116.
const TCampo kAtividade3[] = {Linha(tcStr, "ItemLei116AtividadeEconomica", 1, 140, 0,
                                    QA(TNFSeW_ABRASFv1::FormatarItemServico(
                                        c.n.Servico.ItemListaServico,
                                        TNFSeW_ABRASFv1::FormatoItemDosParametros(c.p.ConfigGeral().Params))))};
// Version 1.01 requires the municipal activity code and takes the CNAE beside it as an option,
// instead of choosing one of them.
const TCampo kAtividade4[] = {
    Linha(tcStr, "CodigoAtividadeEconomica", 1, 140, 1, QA(c.n.Servico.CodigoTributacaoMunicipio)),
    Linha(tcStr, "CodigoCnae", 7, 15, 0, QA(TNFSeW_Agili::FormatarCnae(c.n.Servico.CodigoCnae))),
};
// One condition for both municipality groups, so they appear or vanish together: neither is
// written for a MEI issuer or for an exempt service.
#define MUNICIPIOS QA(c.n.OptanteMEISimei == snNao && c.n.Servico.ExigibilidadeISS != exiIsencao)
// Everything before ListaServico. The layout's construction deduction is
// always zero: the note's deductions are not a construction's by themselves.
const TCampo kDeclaracao[] = {
    GrupoLinhas<kIdentificacaoPrestador>("IdentificacaoPrestador"),
    Linha(tcStr, "NfseSubstituida", 1, 15, 0, QA(texto::SomenteNumeros(c.n.NfseSubstituida))),
    GrupoLinhas<kRps>("Rps"),
    GrupoLinhas<kDadosTomador>("DadosTomador"),
    GrupoLinhas<kIntermediario>("Intermediario", QA(!c.n.Intermediario.RazaoSocial.empty() ||
                                                    !c.n.Intermediario.Identificacao.CpfCnpj.empty())),
    GrupoLinhas<kObra>("ConstrucaoCivil", QA(!c.n.ConstrucaoCivil.CodigoObra.empty())),
    GrupoLinhas<kRegime>("RegimeEspecialTributacao",
                         QA(!c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao).empty())),
    Linha(tcStr, "OptanteSimplesNacional", 1, 1, 1, QA(c.p.SimNaoToStr(c.n.OptanteSimplesNacional))),
    Linha(tcStr, "OptanteMEISimei", 1, 1, 1, QA(c.p.SimNaoToStr(c.n.OptanteMEISimei))),
    Linha(tcStr, "ISSQNRetido", 1, 1, 1,
          QA(c.p.SimNaoToStr(c.n.Servico.Valores.IssRetido == stRetencao ? snSim : snNao))),
    GrupoLinhas<kResponsavel>("ResponsavelISSQN", QA(c.n.Servico.Valores.IssRetido != stNormal)),
    GrupoLinhas<kAtividade1>("", QA(Atividade(c) == 1)),
    GrupoLinhas<kAtividade2>("", QA(Atividade(c) == 2)),
    GrupoLinhas<kAtividade3>("", QA(Atividade(c) == 3)),
    GrupoLinhas<kAtividade4>("", QA(Atividade(c) == 4)),
    Linha(tcStr, "CodigoNBS", 4, 12, 0, QA(c.n.Servico.CodigoNBS)),
    GrupoLinhas<kExigibilidade>("ExigibilidadeISSQN"),
    Linha(tcStr, "BeneficioProcesso", 1, 30, 0, QA(c.n.Servico.NumeroProcesso)),
    GrupoLinhas<kMunicipio>("MunicipioPrestacaoServico", MUNICIPIOS),
    GrupoLinhas<kMunicipio>("MunicipioIncidencia", MUNICIPIOS),
    GrupoLinhas<kValores>(""),
    GrupoLinhas<kIssRecolher>("", QA(c.n.OptanteSimplesNacional == snNao && c.n.OptanteMEISimei == snNao)),
    Linha(tcDe2, "ValorDeducaoConstCivil", 1, 15, 1, QA(0.0)),
    Linha(tcDe2, "ValorLiquido", 1, 15, 1, VAL(ValorLiquidoNfse)),
    Linha(tcStr, "Observacao", 1, 4000, 0, QA(c.n.OutrasInformacoes)),
};
#undef MUNICIPIOS

// Reads through c.item, so it is valid only in rows below the item list.
#define PAR(campo) QA(c.item->DadosProfissionalParceiro.campo)
// The document is looked up through the current item when the group is written, so each item maps
// to its own partner.
const TCampo kIdentificacaoParceiro[] = {
    GrupoLinhas<kCpfCnpj, DOC(item->DadosProfissionalParceiro.IdentificacaoParceiro.CpfCnpj)>("CpfCnpj"),
    Linha(tcStr, "InscricaoMunicipal", 1, 100, 1, PAR(IdentificacaoParceiro.InscricaoMunicipal)),
};
const TCampo kParceiro[] = {
    GrupoLinhas<kIdentificacaoParceiro>("IdentificacaoProfissionalParceiro"),
    Linha(tcStr, "RazaoSocial", 1, 120, 1, PAR(RazaoSocial)),
    Linha(tcDe2, "PercentualProfissionalParceiro", 1, 5, 1, PAR(PercentualProfissionalParceiro)),
};
// Apart from the item's other rows so that the setting "NaoGerarTag" can drop it; the same goes
// for the next table.
const TCampo kCnaeItem[] = {Linha(tcStr, "CodigoCnae", 1, 7, 1, QA(TNFSeW_Agili::FormatarCnae(c.item->CodigoCnae)))};
// The code comes from the item's CodServ, not from its ItemListaServico.
const TCampo kItemLei116[] = {
    Linha(tcStr, "ItemLei116", 1, 140, 1, QA(TNFSeW_Agili::FormatarItemLei116(c.item->CodServ)))};
// One service item (ctx.item); its CNAE and list item unless the writer's
// occurrences leave them out (-1).
const TCampo kDadosServico[] = {
    Linha(tcStr, "Discriminacao", 1, 2000, 1, QA(c.Livre(c.item->Descricao))),
    GrupoLinhas<kCnaeItem>("", QA(c.w.FpNrOcorrCodigoCnae >= 0)),
    GrupoLinhas<kItemLei116>("", QA(c.w.FpNrOcorrItemLei116 >= 0)),
    Linha(tcDe4, "Quantidade", 1, 17, 1, QA(c.item->Quantidade)),
    Linha(tcDe2, "ValorServico", 1, 15, 1, QA(c.item->ValorUnitario)),
    Linha(tcDe2, "ValorDesconto", 1, 15, 1, QA(c.item->DescontoIncondicionado)),
    GrupoLinhas<kParceiro>("DadosProfissionalParceiro",
        QA(!texto::TrimFisc(c.item->DadosProfissionalParceiro.IdentificacaoParceiro.CpfCnpj).empty())),
};
// The service item k (null past the last) for the rows of its DadosServico.
const void* ItemEscrito(const void* g, int k) {
  // Called with k counting from 0. Sets the context's current item before that item's rows run.
  const auto& itens = Ctx(g).n.Servico.ItemServico;
  // The comma stores the item and then yields g, as the rows need the whole context. Null ends the
  // list, so a note without items gets no DadosServico.
  return k < itens.Count() ? (Ctx(g).item = &itens[k], g) : nullptr;
}
const TCampo kInfDeclaracao[] = {
    GrupoLinhas<kDeclaracao>(""),
    ListaLinhas<kDadosServico, &ItemEscrito>("ListaServico", "DadosServico", 10),
    Linha(tcStr, "Versao", 4, 4, 1, QA(std::string("1.00"))),
};
#undef PAR
#undef TOM
#undef VAL
#undef DOC
#undef QD
#undef QA

}  // namespace

// ---- writer ---------------------------------------------------------------------

std::string TNFSeW_Agili::FormatarCnae(const std::string& cnae) {
  // Punctuation already in the code is removed first, so a masked code is not masked twice.
  const std::string d = texto::SomenteNumeros(cnae);
  // The mask has seven places: "6201501" becomes "62.0.1-5.01". With any other count the digits
  // would not fit it, so "620150" stays as it is.
  return d.size() == 7 ? dfe::FiscValidador::AplicarMascaraNumerica(d, "**.*.*-*.**") : d;
}

std::string TNFSeW_Agili::FormatarItemLei116(const std::string& codigo) {
  // Works on text and not on a number, so a long code cannot overflow.
  std::string d = texto::SomenteNumeros(codigo);
  // For an empty text or one of zeros only, the search finds nothing and returns the largest
  // position; the minimum limits the cut to the length, which empties d.
  d.erase(0, std::min(d.find_first_not_of('0'), d.size()));
  // Keeps a digit in the element: "000" gives "0" and not an empty text.
  if (d.empty()) d = "0";
  // "1401" gives "14.01". One or two digits have no part before the dot and stay whole, so "14"
  // remains "14".
  return d.size() > 2 ? d.substr(0, d.size() - 2) + "." + d.substr(d.size() - 2) : d;
}

// Sets each field anew from the parameters, so nothing stays over from an earlier configuration.
void TNFSeW_Agili::Configuracao() {
  const auto& params = FpAOwner.ConfigGeral().Params;
  FpAtividadeEconomica = texto::TrimFisc(params.ValorParametro("NomeTagAtividadeEconomica"));
  // A blank parameter counts as absent, because the value has been trimmed.
  if (FpAtividadeEconomica.empty()) FpAtividadeEconomica = "CodigoCnaeAtividadeEconomica";
  // The value -1 fails the ">= 0" test in kDadosServico, which drops the element from every item.
  FpNrOcorrCodigoCnae = params.ParamTemValor("NaoGerarTag", "CodigoCnae") ? -1 : 1;
  FpNrOcorrItemLei116 = params.ParamTemValor("NaoGerarTag", "ItemLei116") ? -1 : 1;
}

bool TNFSeW_Agili::GerarXml() {
  // Comes first because the activity element and the item rows depend on the settings it loads.
  Configuracao();
  // Alerts and document are emptied so that writing a second time does not mix with the first
  // result.
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = CreateElement("Rps", FpAOwner.ConfigMsgDados().XmlRps.xmlns);
  // The number's digits followed by the series: 15 and "A" give "15A". No row here writes it; it
  // stays in the note for its users.
  NFSe.InfID.ID = texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
  // The inner braces fill the base context and *this becomes w. It refers to the note without
  // copying it, so the rows see the identifier just set.
  const TCtxAgili c{{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha}, *this};
  // The declaration is attached to the root before it is filled. The root has no other child and
  // carries the configured namespace.
  EscreverGrupos(*this, raiz->AppendChild(CreateElement("InfDeclaracaoPrestacaoServico")), kInfDeclaracao, &c);
  // The document takes over the tree here, so raiz must not be used afterwards.
  Document().SetRoot(std::move(raiz));
  // The issuer's key is no text for the alert list (it is shown and kept).
  MascararAlertasDoSegredo(*this, ChaveAcesso);
  // True says only that the document was built; whether its values met the layout is told by the
  // alert list.
  return true;
}

}  // namespace quinvo::nfse
