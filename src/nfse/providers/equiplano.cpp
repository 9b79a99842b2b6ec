/*
 * Turns a service note into this provider's "rps" XML, reads its notes and RPS back into the same
 * note object, and builds and interprets the web service messages. Writing is table driven: rows
 * of fields are grouped into parts, and GerarXml hands the parts to EscreverPartes with one
 * context that carries the note and the service being written. Reading mirrors this with tables
 * that tie a tag to a member. On the provider side the Preparar and GerarMsg methods fill
 * ArquivoEnvio, Chamar wraps it for the call, and the TratarRetorno methods go through Ler and
 * store returned notes with their RPS. Configuracao has to run before any message is built, since
 * it sets the city code that goes out as idEntidade.
 */
#include "nfse/providers/equiplano.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "dfe/base/exception.h"
#include "dfe/codes/code_table.h"
#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "platform/base/refused_value.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/code_tables.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

using dfe::TFiscTipoCampo;

namespace {

using namespace dfe;  // the field kinds
using grupo::TCampo;

// A piece of a service-list code as a whole number; an empty piece (a code
// below 10) does not convert and ends the writing.
int PecaDoCodigo(const std::string& peca) {
  // ItemSubItem passes pieces of at most two characters cut from a number's own text, so emptiness
  // is the one case to catch here; std::stoi can then neither fail nor overflow.
  if (peca.empty()) throw dfe::EConvertError(convert::InvalidValueMessage(peca, convert::Expected::Integer));
  return std::stoi(peca);
}
// Item and sub-item of a service-list code: its digits as a whole number (0
// when they form none), whose first two characters and the next two make
// them above 999, else its first character and the next two (1401 -> 14
// and 1; 107 -> 1 and 7).
void ItemSubItem(const std::string& codigo, int& item, int& sub) {
  // Punctuation is dropped first, so "14.01" and "1401" give the same split. A text without digits
  // becomes 0, whose text "0" has no second piece, so the call for sub throws.
  long long n = 0;
  if (!texto::LerInteiro(texto::SomenteNumeros(codigo), n)) n = 0;
  // Going through the number drops leading zeros: "01.07" becomes 107 and splits as 1 and 7.
  // Digits beyond the sub-item are ignored: 140199 gives 14 and 1.
  const std::string s = std::to_string(n);
  const size_t corte = n > 999 ? 2 : 1;
  item = PecaDoCodigo(s.substr(0, corte));
  sub = PecaDoCodigo(s.substr(corte, 2));
}
// The code of the k-th "servico": the item's own, else the note's.
std::string CodigoServico(const TNFSe& n, int k) {
  // With fewer than two items the test stops before itens[k] is touched, so an empty collection is
  // valid with k = 0. A single item's own code is not used: the note's code stands for it.
  const auto& itens = n.Servico.ItemServico;
  return itens.Count() < 2 || itens[k].CodServ.empty() ? n.Servico.ItemListaServico : itens[k].CodServ;
}

// What a row of the rps reads besides the note: the item of the "servico"
// being written (null when the note's own values make the only one) with
// its split code, and the writer's occurrences of tpOper and indDest.
struct TCtxEq : TLinhaCtx {
  // Points into the note's collection and owns nothing, so the collection must not change while
  // the services are being written.
  const TItemServicoCollectionItem* i = nullptr;
  // Filled by ItemSubItem before each "servico" is written; kItemSubItem reads them from here and
  // not from the code's text.
  int item = 0, sub = 0;
  // Chooses between the two instances of kTpOper and of kIndDest: 1 picks the instance with
  // occurrence 1, 0 the one with occurrence 0, and another value writes neither.
  int ocTpOper = 0, ocIndDest = 1;
};
// The rows hold plain function pointers, so the lambda captures nothing and gets its context as an
// untyped pointer. What EscreverPartes receives must therefore really be a TCtxEq, since the cast
// cannot be checked. The expression sees the context as c.
#define EQ(expr) [](const void* g) { const TCtxEq& c = *static_cast<const TCtxEq*>(g); return TFiscVariant(expr); }
// Keeps letters as well as digits, so a document number that contains letters survives; only its
// punctuation goes.
#define DOC texto::LetrasENumerosMaiusculas(c.n.Tomador.IdentificacaoTomador.CpfCnpj)
// The condition of a part, on the same context as the rows and under the same rule about its type.
#define SE(expr) [](const void* g) { const TCtxEq& c = *static_cast<const TCtxEq*>(g); return bool(expr); }
#define V(campo) EQ(c.n.Servico.Valores.campo)
// Reads the item's member while several services are written and the note's value when c.i is
// null. The two names may differ, as for ValorUnitario and ValorServicos.
#define ITEM(membro, nota) EQ(c.i ? c.i->membro : c.n.Servico.Valores.nota)
#define TOM(campo) EQ(c.n.Tomador.campo)
#define CE(campo) EQ(c.n.Servico.comExt.campo)
#define IB(campo) EQ(c.n.IBSCBS.campo)

// Rows are written in table order, so moving a row moves its element in the XML. The last number
// of a row is its occurrence: 1 for a required element, 0 for an optional one. isIssRetido goes
// through the provider's converter, as kLerCodigos does on the way back.
const TCampo kIdentificacao[] = {
    {tcInt, "#1", "nrRps", 1, 15, 1, "Numero do RPS", 0, EQ(texto::SomenteNumeros(c.n.IdentificacaoRps.Numero)),
     nullptr},
    {tcStr, "#1", "nrEmissorRps", 1, 1, 1, "Serie do RPS", 0, EQ(c.n.IdentificacaoRps.Serie), nullptr},
    {tcDatHor, "#1", "dtEmissaoRps", 19, 19, 1, "Data e Hora de Emissão", 0, EQ(c.n.DataEmissao), nullptr},
    Linha(tcStr, "stRps", 1, 1, 1, [](const void*) { return TFiscVariant(std::string("1")); }),
    Linha(tcStr, "tpTributacao", 1, 1, 1, EQ(NaturezaOperacaoToStr(c.n.NaturezaOperacao))),
    Linha(tcStr, "nrCidadeIbgeServico", 0, 7, 0, EQ(c.n.Servico.CodigoMunicipio)),
    Linha(tcStr, "isIssRetido", 1, 1, 1, EQ(c.p.SituacaoTributariaToStr(c.n.Servico.Valores.IssRetido))),
};
// A foreign document that is not blank decides the type first and gives "3", whatever CpfCnpj
// holds. Otherwise the length without punctuation decides: 14 characters give "2", and any other
// length, such as 11, gives "1".
const TCampo kDocumento[] = {
    Linha(tcStr, "nrDocumento", 1, 20, 1, EQ(DOC)),
    Linha(tcStr, "tpDocumento", 1, 1, 1,
          EQ(std::string(!texto::TrimFisc(c.n.Tomador.IdentificacaoTomador.DocEstrangeiro).empty() ? "3"
                         : DOC.size() == 14 ? "2" : "1"))),
    Linha(tcStr, "dsDocumentoEstrangeiro", 1, 30, 0, TOM(IdentificacaoTomador.DocEstrangeiro)),
};
// The part of the taker that does not depend on the country. kCabecalho puts either the home rows
// or the foreign rows after it, then the telephone.
const TCampo kTomador[] = {
    Linha(tcStr, "nmTomador", 1, 80, 1, TOM(RazaoSocial)),
    Linha(tcStr, "dsEmail", 1, 80, 0, TOM(Contato.Email)),
    Linha(tcStr, "nrInscricaoEstadual", 1, 20, 0, TOM(IdentificacaoTomador.InscricaoEstadual)),
    Linha(tcStr, "nrInscricaoMunicipal", 1, 20, 0, TOM(IdentificacaoTomador.InscricaoMunicipal)),
    Linha(tcStr, "dsEndereco", 1, 125, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "nrEndereco", 1, 10, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "dsComplemento", 1, 40, 0, TOM(Endereco.Complemento)),
    Linha(tcStr, "nmBairro", 1, 50, 1, TOM(Endereco.Bairro)),
};
// Used when the taker's address has a municipality code. The postal code is reduced to its digits:
// "80000-000" goes out as 80000000.
const TCampo kTomadorBrasil[] = {
    Linha(tcStr, "nrCidadeIbge", 0, 7, 1, TOM(Endereco.CodigoMunicipio)),
    Linha(tcStr, "nmUf", 1, 2, 1, TOM(Endereco.UF)),
    Linha(tcStr, "nrCep", 0, 15, 1, EQ(texto::SomenteNumeros(c.n.Tomador.Endereco.CEP))),
};
// Used when the municipality code is empty. Here the postal code keeps its letters and signs, the
// UF member supplies the foreign state or region, and the country is converted from its numeric
// code to a two-letter one.
const TCampo kTomadorExterior[] = {
    Linha(tcStr, "cdPais", 2, 2, 1, EQ(CodigoPaisToSiglaISO(c.n.Tomador.Endereco.CodigoPais))),
    Linha(tcStr, "cdEndPost", 1, 11, 1, TOM(Endereco.CEP)),
    Linha(tcStr, "nmCidadeExt", 1, 60, 1, TOM(Endereco.xMunicipio)),
    Linha(tcStr, "nmEstProvRegExt", 1, 60, 1, TOM(Endereco.UF)),
};
// A table of its own because it must follow the home or foreign address rows, which are chosen
// between kTomador and this one.
const TCampo kTelefone[] = {Linha(tcStr, "nrTelefone", 1, 20, 0, TOM(Contato.Telefone))};
// Excludes kItemSubItem: a service is named either by its national code or by item and sub-item,
// and the national code wins when it is not blank.
const TCampo kNacional[] = {{tcStr, "#", "nrServico", 1, 12, 0, "", 0, EQ(c.n.Servico.CodigoServicoNacional), nullptr}};
// Values come from the context, so ItemSubItem must have run for the current service; otherwise
// the previous service's numbers would be written.
const TCampo kItemSubItem[] = {
    Linha(tcInt, "nrServicoItem", 1, 2, 1, EQ(c.item)),
    Linha(tcInt, "nrServicoSubItem", 1, 2, 1, EQ(c.sub)),
};
// The NBS code belongs to the note and is the same in each "servico", while value and rate follow
// the item when there are several.
const TCampo kValorServico[] = {
    Linha(tcStr, "cdNbs", 1, 9, 1, EQ(c.n.Servico.CodigoNBS)),
    Linha(tcDe2, "vlServico", 1, 15, 1, ITEM(ValorUnitario, ValorServicos)),
    Linha(tcDe2, "vlAliquota", 1, 2, 1, ITEM(Aliquota, Aliquota)),
};
// Both rows are required within the group, so kServico opens "deducao" only for a deduction above
// zero.
const TCampo kDeducao[] = {
    Linha(tcDe2, "vlDeducao", 1, 15, 1, V(ValorDeducoes)),
    Linha(tcStr, "dsJustificativaDeducao", 1, 255, 1, V(JustificativaDeducao)),
};
// Calculation base and ISS follow the item when there are several; the unconditional discount and
// the description are read from the note in either case.
const TCampo kBaseServico[] = {
    Linha(tcDe2, "vlDescontoIncondicionado", 1, 15, 0, V(DescontoIncondicionado)),
    Linha(tcDe2, "vlBaseCalculo", 1, 15, 1, ITEM(BaseCalculo, BaseCalculo)),
    Linha(tcDe2, "vlIssServico", 1, 15, 1, ITEM(ValorISS, ValorIss)),
    Linha(tcStr, "dsDiscriminacaoServico", 1, 2000, 1, EQ(c.Livre(c.n.Servico.Discriminacao))),
};
// The group hangs on nBM: a reduction in vRedBCBM without that code is not written.
const TCampo kBeneficio[] = {
    Linha(tcStr, "cdBeneficio", 14, 14, 1, V(tribMun.nBM)),
    Linha(tcDe2, "vlInformado", 1, 15, 0, V(tribMun.vRedBCBM)),
};
// The property registration does not open "obra" by itself. The group needs a work code, a CIB or
// a postal code, and this row is then added to it.
const TCampo kObra[] = {Linha(tcStr, "inscImobFisc", 1, 30, 0, EQ(c.n.ConstrucaoCivil.inscImobFisc))};
// The work is identified in exactly one way: by its code, else by its CIB, else by its address.
// With both code and CIB filled, only codObra goes out.
const TCampo kCodigoObra[] = {Linha(tcStr, "codObra", 1, 30, 1, EQ(c.n.ConstrucaoCivil.CodigoObra))};
const TCampo kCibObra[] = {Linha(tcStr, "cdCib", 8, 8, 1, EQ(c.n.ConstrucaoCivil.Cib))};
// The work's and the event's address: its head abroad or at home, then its body.
const TEndereco& Obra(const TNFSe& n) { return n.ConstrucaoCivil.Endereco; }
const TEndereco& Evento(const TNFSe& n) { return n.Servico.Evento.Endereco; }
// The accessor is a template argument because the row lambdas cannot capture: the address to read
// is fixed at compile time, and one table text serves both Obra and Evento.
template <const TEndereco& (*E)(const TNFSe&)>
const TCampo kEnderecoExterior[] = {
    Linha(tcStr, "cdEndPost", 1, 11, 1, EQ(E(c.n).CEP)),
    Linha(tcStr, "nmCidadeExt", 1, 60, 1, EQ(E(c.n).xMunicipio)),
    Linha(tcStr, "nmEstProvRegExt", 1, 60, 1, EQ(E(c.n).UF)),
    Linha(tcStr, "cdPais", 2, 2, 1, EQ(CodigoPaisToSiglaISO(E(c.n).CodigoPais))),
};
// The postal code is handed over as the note stores it, without the digit filter used for the
// taker, while the row admits exactly 8 characters.
template <const TEndereco& (*E)(const TNFSe&)>
const TCampo kEnderecoBrasil[] = {Linha(tcStr, "cep", 8, 8, 1, EQ(E(c.n).CEP))};
// The lines common to both countries. They follow the foreign or home head, so that head must stay
// before this table in kServico.
template <const TEndereco& (*E)(const TNFSe&)>
const TCampo kEndereco[] = {
    Linha(tcStr, "dsEndereco", 1, 125, 1, EQ(E(c.n).Endereco)),
    Linha(tcStr, "nrEndereco", 1, 10, 1, EQ(E(c.n).Numero)),
    Linha(tcStr, "dsComplemento", 1, 40, 0, EQ(E(c.n).Complemento)),
    Linha(tcStr, "nmBairro", 1, 50, 1, EQ(E(c.n).Bairro)),
};
// Opened by the event's name alone. The dates are written without time, and the municipality is
// optional.
const TCampo kEvento[] = {
    Linha(tcStr, "nmEvento", 1, 255, 1, EQ(c.n.Servico.Evento.xNome)),
    Linha(tcDat, "dtInicio", 10, 10, 1, EQ(c.n.Servico.Evento.dtIni)),
    Linha(tcDat, "dtFim", 10, 10, 1, EQ(c.n.Servico.Evento.dtFim)),
    Linha(tcInt, "nrCidadeIbge", 7, 7, 0, EQ(c.n.Servico.Evento.cMun)),
};
// Takes the place of the event's address: with idAtvEvt filled, "endereco" is left out.
const TCampo kAtividadeEvento[] = {Linha(tcStr, "codAtvEv", 1, 30, 1, EQ(c.n.Servico.Evento.idAtvEvt))};
const TCampo kComercioExterior[] = {
    Linha(tcStr, "mdPrestacao", 1, 1, 1, EQ(mdPrestacaoToStr(c.n.Servico.comExt.mdPrestacao))),
    Linha(tcStr, "vincPrest", 1, 1, 1, EQ(vincPrestToStr(c.n.Servico.comExt.vincPrest))),
    Linha(tcInt, "tpMoeda", 3, 3, 1, CE(tpMoeda)),
    Linha(tcStr, "nFatura", 1, 20, 0, CE(nFatura)),
    Linha(tcDe2, "vServMoeda", 1, 15, 1, CE(vServMoeda)),
    Linha(tcStr, "mecAFComexP", 2, 2, 1, EQ(mecAFComexPToStr(c.n.Servico.comExt.mecAFComexP))),
    Linha(tcStr, "mecAFComexT", 2, 2, 1, EQ(mecAFComexTToStr(c.n.Servico.comExt.mecAFComexT))),
    Linha(tcStr, "movTempBens", 1, 1, 1, EQ(MovTempBensToStr(c.n.Servico.comExt.movTempBens))),
    Linha(tcStr, "nDI", 15, 15, 0, CE(nDI)),
    Linha(tcStr, "nRE", 14, 14, 0, CE(nRE)),
    Linha(tcInt, "mdic", 1, 1, 1, CE(mdic)),
    Linha(tcStr, "nContCambio", 1, 20, 0, CE(nContCambio)),
};
// vlTotalRps is the note's service value and not a sum made here; with several items the caller
// must have filled ValorServicos for the whole note.
const TCampo kTotais[] = {
    Linha(tcDe2, "vlTotalRps", 1, 15, 1, V(ValorServicos)),
    Linha(tcDe2, "vlLiquidoRps", 1, 15, 1, V(ValorLiquidoNfse)),
};
// vlIss carries the withheld ISS, ValorIssRetido, and not the ISS due, which goes out as
// vlIssServico. The group has no condition, so it is written for each rps.
const TCampo kRetencoes[] = {
    Linha(tcDe2, "vlCofins", 1, 15, 1, V(ValorCofins)),
    Linha(tcDe2, "vlCsll", 1, 15, 1, V(ValorCsll)),
    Linha(tcDe2, "vlInss", 1, 15, 1, V(ValorInss)),
    Linha(tcDe2, "vlIrrf", 1, 15, 1, V(ValorIr)),
    Linha(tcDe2, "vlPis", 1, 15, 1, V(ValorPis)),
    Linha(tcDe2, "vlIss", 1, 15, 1, V(ValorIssRetido)),
    Linha(tcDe2, "vlAliquotaCofins", 1, 2, 1, V(AliquotaCofins)),
    Linha(tcDe2, "vlAliquotaCsll", 1, 2, 1, V(AliquotaCsll)),
    Linha(tcDe2, "vlAliquotaInss", 1, 2, 1, V(AliquotaInss)),
    Linha(tcDe2, "vlAliquotaIrrf", 1, 2, 1, V(AliquotaIr)),
    Linha(tcDe2, "vlAliquotaPis", 1, 2, 1, V(AliquotaPis)),
};
// vlDesconto repeats the same DescontoIncondicionado that is written inside the service as
// vlDescontoIncondicionado.
const TCampo kImpostos[] = {
    Linha(tcStr, "dsImpostos", 1, 500, 0, V(dsImpostos)),
    Linha(tcDe2, "vlDesconto", 1, 15, 0, V(DescontoIncondicionado)),
};
// The reform group: tpOper and indDest by the writer's occurrence settings.
const TCampo kIbsCbs[] = {
    Linha(tcStr, "finNFSe", 1, 1, 1, EQ(finNFSeToStr(c.n.IBSCBS.finNFSe))),
    Linha(tcStr, "tpNFSeDebito", 2, 2, 0,
          EQ(std::string(c.n.IBSCBS.finNFSe == fnfsDebito ? dfe::kTpNFDebitoCodes.ToStr(c.n.tpNFDebito) : ""))),
    Linha(tcStr, "tpNFSeCredito", 2, 2, 0,
          EQ(std::string(c.n.IBSCBS.finNFSe == fnfsCredito ? dfe::kTpNFCreditoCodes.ToStr(c.n.tpNFCredito) : ""))),
    Linha(tcStr, "indFinal", 1, 1, 1, EQ(indFinalToStr(c.n.IBSCBS.indFinal))),
};
// The occurrence is a constant of the table, so the choice between required and optional needs two
// instances; kRodape writes the one that matches c.ocTpOper.
template <int Ocorrencia>
const TCampo kTpOper[] = {Linha(tcStr, "tpOper", 1, 1, Ocorrencia, EQ(tpOperGovNFSeToStr(c.n.IBSCBS.tpOper)))};
// Sits between tpOper and indDest in the element order, which is why those two are tables of their
// own and not rows of one larger table.
const TCampo kTpEnteGov[] = {
    Linha(tcStr, "tpEnteGov", 1, 1, 0, EQ(std::string(dfe::kTpEnteGovCodes.ToStr(c.n.IBSCBS.tpEnteGov)))),
};
// Works as kTpOper does, chosen by c.ocIndDest.
template <int Ocorrencia>
const TCampo kIndDest[] = {Linha(tcStr, "indDest", 1, 1, Ocorrencia, EQ(indDestToStr(c.n.IBSCBS.indDest)))};
// cClassTrib is also the switch of the whole "ibsCbs" group: when it is blank, nothing of the
// group is written, whatever its other values are.
const TCampo kClassificacao[] = {
    Linha(tcStr, "cClassTrib", 6, 6, 1, IB(valores.trib.gIBSCBS.cClassTrib)),
    Linha(tcStr, "indOp", 6, 6, 1, IB(cIndOp)),
};
// As with the work, the registration alone does not open "imovel"; a CIB, a postal code or a
// foreign postal code does.
const TCampo kImovel[] = {Linha(tcStr, "inscImobFisc", 1, 30, 0, IB(imovel.inscImobFisc))};
// Excludes the address: a property with a CIB is written without "endereco".
const TCampo kCibImovel[] = {Linha(tcStr, "cdCib", 8, 8, 1, IB(imovel.cCIB))};
const TCampo kEnderecoImovel[] = {
    Linha(tcStr, "cep", 8, 8, 1, IB(imovel.ender.CEP)),
    Linha(tcStr, "dsEndereco", 2, 80, 1, IB(imovel.ender.xLgr)),
    Linha(tcStr, "nrEndereco", 1, 10, 1, IB(imovel.ender.nro)),
    Linha(tcStr, "nmBairro", 1, 50, 0, IB(imovel.ender.xBairro)),
    Linha(tcStr, "dsComplemento", 1, 40, 0, IB(imovel.ender.xCpl)),
};
const TCampo kAjuste[] = {
    Linha(tcDe2, "vIBSAjuste", 1, 15, 0, IB(valores.trib.gIBSCBSAjuste.vIBS)),
    Linha(tcDe2, "vCBSAjuste", 1, 15, 0, IB(valores.trib.gIBSCBSAjuste.vCBS)),
};

// The rps before its services, one "servico" and the rps after them.
const TParteLinhas kCabecalho[] = {
    {0, nullptr, kIdentificacao},
    {0, "tomador", {}, SE(!c.n.Tomador.IdentificacaoTomador.CpfCnpj.empty() && !c.n.Tomador.RazaoSocial.empty())},
    {1, "documento", kDocumento},
    {1, nullptr, kTomador},
    {1, nullptr, kTomadorBrasil, SE(!c.n.Tomador.Endereco.CodigoMunicipio.empty())},
    {1, nullptr, kTomadorExterior, SE(c.n.Tomador.Endereco.CodigoMunicipio.empty())},
    {1, nullptr, kTelefone},
};
#define OBRA c.n.ConstrucaoCivil
#define EVENTO c.n.Servico.Evento
// The first number of a part is its depth, and a deeper part belongs to the group opened above it.
// Parts such as kEndereco<Obra> carry no condition and rely on being dropped with their group. For
// the work, country codes 0 and 1058 count as home and write cep; another code writes the foreign
// head. Parts that exclude each other carry opposite conditions, so a change to one must be
// mirrored in the other.
const TParteLinhas kServico[] = {
    {0, "servico", {}},
    {1, nullptr, kNacional, SE(!texto::TrimFisc(c.n.Servico.CodigoServicoNacional).empty())},
    {1, nullptr, kItemSubItem, SE(texto::TrimFisc(c.n.Servico.CodigoServicoNacional).empty())},
    {1, nullptr, kValorServico},
    {1, "deducao", kDeducao, SE(c.n.Servico.Valores.ValorDeducoes > 0)},
    {1, nullptr, kBaseServico},
    {1, "beneficioMunicipal", kBeneficio, SE(!c.n.Servico.Valores.tribMun.nBM.empty())},
    {1, "obra", kObra, SE(!OBRA.CodigoObra.empty() || !OBRA.Cib.empty() || !OBRA.Endereco.CEP.empty())},
    {2, nullptr, kCodigoObra, SE(!OBRA.CodigoObra.empty())},
    {2, nullptr, kCibObra, SE(OBRA.CodigoObra.empty() && !OBRA.Cib.empty())},
    {2, "endereco", {}, SE(OBRA.CodigoObra.empty() && OBRA.Cib.empty())},
    {3, nullptr, kEnderecoExterior<Obra>, SE(OBRA.Endereco.CodigoPais != 0 && OBRA.Endereco.CodigoPais != 1058)},
    {3, nullptr, kEnderecoBrasil<Obra>, SE(OBRA.Endereco.CodigoPais == 0 || OBRA.Endereco.CodigoPais == 1058)},
    {3, nullptr, kEndereco<Obra>},
    {1, "evento", kEvento, SE(!EVENTO.xNome.empty())},
    {2, nullptr, kAtividadeEvento, SE(!EVENTO.idAtvEvt.empty())},
    {2, "endereco", {}, SE(EVENTO.idAtvEvt.empty())},
    {3, nullptr, kEnderecoExterior<Evento>, SE(!EVENTO.Endereco.UF.empty())},
    {3, nullptr, kEnderecoBrasil<Evento>, SE(EVENTO.Endereco.UF.empty())},
    {3, nullptr, kEndereco<Evento>},
    {1, "comercioExterior", kComercioExterior, SE(c.n.Servico.comExt.tpMoeda >= 1)},
};
#undef EVENTO
#undef OBRA
#define IMOVEL c.n.IBSCBS.imovel
// The occurrence tables appear in pairs with opposite tests, so at most one tpOper and one indDest
// come out. "imovel" then chooses between CIB and address just as "obra" does.
const TParteLinhas kRodape[] = {
    {0, nullptr, kTotais},
    {0, "retencoes", kRetencoes},
    {0, nullptr, kImpostos},
    {0, "ibsCbs", kIbsCbs, SE(!texto::TrimFisc(c.n.IBSCBS.valores.trib.gIBSCBS.cClassTrib).empty())},
    {1, nullptr, kTpOper<1>, SE(c.ocTpOper == 1)},
    {1, nullptr, kTpOper<0>, SE(c.ocTpOper == 0)},
    {1, nullptr, kTpEnteGov},
    {1, nullptr, kIndDest<1>, SE(c.ocIndDest == 1)},
    {1, nullptr, kIndDest<0>, SE(c.ocIndDest == 0)},
    {1, nullptr, kClassificacao},
    {1, "imovel", kImovel, SE(!IMOVEL.cCIB.empty() || !IMOVEL.ender.CEP.empty() || !IMOVEL.ender.endExt.cEndPost.empty())},
    {2, nullptr, kCibImovel, SE(!IMOVEL.cCIB.empty())},
    {2, "endereco", kEnderecoImovel, SE(IMOVEL.cCIB.empty())},
    {1, nullptr, kAjuste},
};
#undef IMOVEL
#undef IB
#undef CE
#undef TOM
#undef ITEM
#undef V
#undef SE
#undef DOC
#undef EQ

}  // namespace

bool TNFSeW_Equiplano::GerarXml() {
  // Settings come first, and alerts and document are emptied next, so that a second call on the
  // same writer does not append to the previous result.
  Configuracao();
  ListaDeAlertas().Clear();
  Document().Clear();
  const TNFSe& n = NFSe;
  TCtxEq c{{n, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha}};
  // Copied into the context because the part conditions see nothing but the context.
  c.ocTpOper = NrOcorrtpOper;
  c.ocIndDest = NrOcorrindDest;
  Document().SetRoot(CreateElement("rps", FpAOwner.ConfigMsgDados().XmlRps.xmlns));
  TFiscXmlNode* r = Document().Root();
  // Set on the note itself and not in the XML: the number's digits followed by the series, so
  // number 12 with series 1 gives "121".
  NFSe.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  EscreverPartes(*this, r, kCabecalho, &c);
  TFiscXmlNode* lista = r->AppendChild(CreateElement("listaServicos"));
  const auto& itens = n.Servico.ItemServico;
  // Runs at least once. No item or one item gives a single "servico" from the note's own values;
  // three items give three.
  for (int k = 0; k < (itens.Count() < 2 ? 1 : itens.Count()); ++k) {
    // A null item makes the ITEM rows fall back to the note's values. The condition must agree
    // with the loop's and with CodigoServico's.
    c.i = itens.Count() < 2 ? nullptr : &itens[k];
    // Runs for each service, also when the national code will be written in its place, so a code
    // without a sub-item stops the writing in that case too.
    ItemSubItem(CodigoServico(n, k), c.item, c.sub);
    EscreverPartes(*this, lista, kServico, &c);
  }
  // c.i may still point at the last item here. That has no effect, because the closing rows read
  // the note's values and not the item's.
  EscreverPartes(*this, r, kRodape, &c);
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {
// Dates and date-times as the field reader converts them: a text it cannot
// read fails the reading.
dfe::TDateTime DataHoraLida(const TFiscXmlNode* n, std::string_view nome) { return DataDoCampo(n, nome, tcDatHor); }
// Same conversion as above, with the time of day cut off.
dfe::TDateTime DataLida(const TFiscXmlNode* n, std::string_view nome) { return dfe::DateOf(DataDoCampo(n, nome, tcDat)); }

// Looks for a child under two names, because the same data comes under different tags, such as
// "tomador" and "tomadorServico". The first name wins when both exist; null means neither does.
const TFiscXmlNode* FilhoOu(const TFiscXmlNode* n, const char* a, const char* b) {
  const TFiscXmlNode* f = Filho(n, a);
  return f ? f : Filho(n, b);
}

// Each macro ties a tag to a member and to the function that converts the text. They exist only
// for the tables below and are undefined after them.
#define TXT(tag, m) QUINVO_LIDO_DE(tag, m, Texto)
#define DEC(tag, m) QUINVO_LIDO_DE(tag, m, DecimalLido)
#define DTH(tag, m) QUINVO_LIDO_DE(tag, m, DataHoraLida)
#define DAT(tag, m) QUINVO_LIDO_DE(tag, m, DataLida)
const TLeituraLinha<TNFSe> kLerNota[] = {TXT("nrNfse", Numero), TXT("cdAutenticacao", CodigoVerificacao),
                                 DTH("dtEmissaoNfs", DataEmissao)};
const TLeituraLinha<TNFSe> kLerCancelamento[] = {DTH("dtCancelamento", NfseCancelamento.DataHora),
                                         TXT("dsCancelamento", MotivoCancelamento)};
// The RPS's identification, then (after its codes) its totals.
const TLeituraLinha<TNFSe> kLerRps[] = {TXT("nrRps", IdentificacaoRps.Numero), TXT("nrEmissorRps", IdentificacaoRps.Serie),
                                        DTH("dtEmissaoRps", DataEmissaoRps)};
// Kept apart from kLerRps so that the codes can be read between the two.
const TLeituraLinha<TNFSe> kLerTotais[] = {DEC("vlTotalRps", Servico.Valores.ValorServicos),
                                           DEC("vlLiquidoRps", Servico.Valores.ValorLiquidoNfse)};
const TLeituraLinha<TNFSe> kLerTomador[] = {
    TXT("nmTomador", Tomador.RazaoSocial),
    TXT("dsEmail", Tomador.Contato.Email),
    TXT("nrTelefone", Tomador.Contato.Telefone),
    TXT("nrInscricaoEstadual", Tomador.IdentificacaoTomador.InscricaoEstadual),
    TXT("nrInscricaoMunicipal", Tomador.IdentificacaoTomador.InscricaoMunicipal),
};
// Separate from kLerTomador because these tags may lie in a "documento" child or directly in the
// taker's element.
const TLeituraLinha<TNFSe> kLerDocumento[] = {TXT("nrDocumento", Tomador.IdentificacaoTomador.CpfCnpj),
                                      TXT("dsDocumentoEstrangeiro", Tomador.IdentificacaoTomador.DocEstrangeiro)};
const TLeituraLinha<TNFSe> kLerPrestador[] = {
    TXT("nmPrestador", Prestador.RazaoSocial),
    TXT("nrDocumento", Prestador.IdentificacaoPrestador.CpfCnpj),
    TXT("dsDocumentoEstrangeiro", Prestador.IdentificacaoPrestador.DocEstrangeiro),
    TXT("nrInscricaoEstadual", Prestador.IdentificacaoPrestador.InscricaoEstadual),
    TXT("nrInscricaoMunicipal", Prestador.IdentificacaoPrestador.InscricaoMunicipal),
};
// Relative to the address and not to the note, so the same rows serve taker and service provider.
const TLeituraLinha<TEndereco> kLerEndereco[] = {
    TXT("dsEndereco", Endereco), TXT("nrEndereco", Numero),            TXT("dsComplemento", Complemento),
    TXT("nmBairro", Bairro),     TXT("nrCidadeIbge", CodigoMunicipio), TXT("nmUf", UF),
    TXT("nmPais", xPais),        TXT("nrCep", CEP),
};
using TItem = TItemServicoCollectionItem;
// Read from the "deducao" child but stored in the same item as the other service rows.
const TLeituraDe<TItem> kLerDeducao[] = {{"vlDeducao", &TItem::ValorDeducoes},
                                         {"dsJustificativaDeducao", &TItem::xJustDeducao}};
// A service is one unit of its value.
const TLeituraDe<TItem> kLerServico[] = {
    {"", QUINVO_LEITURA(TItem, x.Quantidade = 1)},
    {"vlServico", &TItem::ValorUnitario},
    {"vlServico", QUINVO_LEITURA(TItem, x.ValorTotal = x.Quantidade * x.ValorUnitario)},
    {"vlAliquota", &TItem::Aliquota},
    {"vlBaseCalculo", &TItem::BaseCalculo},
    {"vlIssServico", &TItem::ValorISS},
    LeituraGrupo<TItem, &MesmaLeitura<TItem>, kLerDeducao>("deducao"),
    // The code: its item and sub-item, else ("00.00") the national code.
    {"", QUINVO_LEITURA(TItem, x.ItemListaServico = texto::PreencherEsquerda(Texto(g, "nrServicoItem"), 2) + "." +
                                                    texto::PreencherEsquerda(Texto(g, "nrServicoSubItem"), 2))},
    {"nrServico", QUINVO_LEITURA(TItem, if (x.ItemListaServico == "00.00" && !Texto(g, t).empty())
                                            x.ItemListaServico = texto::PreencherEsquerda(Texto(g, t), 5))},
};
// The note's values that sum its items'.
constexpr std::pair<double TValores::*, double TItem::*> kSomas[] = {{&TValores::ValorServicos, &TItem::ValorTotal},
                                                                     {&TValores::BaseCalculo, &TItem::BaseCalculo},
                                                                     {&TValores::ValorIss, &TItem::ValorISS}};
// The counterpart of kRetencoes: vlIss goes back to the withheld ISS, not to the ISS due.
const TLeituraLinha<TValores> kLerRetencoes[] = {
    DEC("vlCofins", ValorCofins),            DEC("vlCsll", ValorCsll),
    DEC("vlInss", ValorInss),                DEC("vlIrrf", ValorIr),
    DEC("vlPis", ValorPis),                  DEC("vlIss", ValorIssRetido),
    DEC("vlAliquotaCofins", AliquotaCofins), DEC("vlAliquotaCsll", AliquotaCsll),
    DEC("vlAliquotaInss", AliquotaInss),     DEC("vlAliquotaIrrf", AliquotaIr),
    DEC("vlAliquotaPis", AliquotaPis),
};
const TLeituraLinha<TValores> kLerDescontos[] = {DEC("vlDesconto", DescontoIncondicionado), TXT("dsImpostos", dsImpostos)};
// The answers: a returned note's summary (into a response or a summary entry),
// the receipt, the batch state, the cancellation.
template <class R>
const TLeituraLinha<R> kLerResumo[] = {TXT("nrNfse", NumeroNota), TXT("cdAutenticacao", CodigoVerificacao),
                               DTH("dtEmissaoNfs", Data), TXT("nrRps", NumeroRps)};
// The batch query reads the emission as a date (its time dropped).
template <class R>
const TLeituraLinha<R> kLerResumoDoLote[] = {TXT("nrNfse", NumeroNota), TXT("cdAutenticacao", CodigoVerificacao),
                                      DAT("dtEmissaoNfs", Data), TXT("nrRps", NumeroRps)};
const TLeituraLinha<TNFSeEmiteResponse> kLerProtocolo[] = {DTH("dtRecebimento", Data), TXT("nrProtocolo", Protocolo)};
const TLeituraLinha<TNFSeConsultaSituacaoResponse> kLerSituacao[] = {TXT("nrLoteRps", NumeroLote), TXT("stLote", Situacao)};
// For a cancellation found inside a queried note; the answer to a cancellation request uses the
// next table.
const TLeituraLinha<TNFSeCancelamento> kLerCancelado[] = {DTH("dtCancelamento", DataHora), TXT("dsCancelamento", Motivo)};
const TLeituraLinha<TRetCancelamento> kLerRetCancelamento[] = {TXT("sucesso", Situacao), DTH("dtCancelamento", DataHora)};
#undef DAT
#undef DTH
#undef DEC
#undef TXT

// The codes of the RPS through the provider's converters.
const TLinhaLida kLerCodigos[] = {
    QUINVO_LIDO_CTX("tpTributacao", c.nf.NaturezaOperacao = StrToNaturezaOperacao(Texto(n, t))),
    QUINVO_LIDO_CTX("isIssRetido", c.nf.Servico.Valores.IssRetido = c.p.StrToSituacaoTributaria(c.ok, Texto(n, t))),
};

// A party: its rows into the note, then its address.
template <size_t N>
void LerParte(TNFSeRClass& leitor, const TFiscXmlNode* n, const TLeituraLinha<TNFSe> (&linhas)[N], TEndereco& e) {
  // The party's rows start at the note, while the address rows start at e, so e must be the
  // address of the same party that linhas describes.
  LerLinhasDe(n, linhas, leitor.NFSe);
  LerLinhasDe(n, kLerEndereco, e);
  std::string uf;
  // The name is looked up from the municipality code just read. The lookup also yields a state,
  // which only fills a gap: a UF given in the document is kept.
  e.xMunicipio = leitor.ObterNomeMunicipio(InteiroDeTexto(e.CodigoMunicipio), uf);
  if (e.UF.empty()) e.UF = uf;
}
}  // namespace

bool TNFSeR_Equiplano::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // The kind is decided by the raw text and not by the root's name, since the note may lie deeper.
  // The search is case-sensitive and expects the tag without a prefix.
  tpXML = Arquivo.find("<nfse") != std::string::npos ? txmlNFSe : txmlRPS;
  // In a list only one "nfs" is taken. Stepping down before the null check means that a list
  // without a note is reported as an empty file too.
  if (Arquivo.find("listaNfs") != std::string::npos) raiz = Filho(raiz, "nfs");
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // Waits until the reading has filled the description, which comes from the service list.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

bool TNFSeR_Equiplano::LerXmlNfse(const TFiscXmlNode* n) {
  // Normal is the starting state; only a "cancelamento" child changes it below.
  NFSe.SituacaoNfse = snNormal;
  // Without an "nfse" child no note field is read, yet the method still returns true.
  if (const TFiscXmlNode* f = Filho(n, "nfse")) {
    LerLinhasDe(f, kLerNota, NFSe);
    // The RPS fields lie beside the note's own in the same element, so the RPS reader is run on it
    // again rather than on a child.
    LerXmlRps(f);
    if (const TFiscXmlNode* c = Filho(f, "cancelamento")) {
      LerLinhasDe(c, kLerCancelamento, NFSe);
      NFSe.SituacaoNfse = snCancelado;
    }
  }
  // Comes last, when the note's number and verification code are already in place.
  LerCampoLink();
  return true;
}

bool TNFSeR_Equiplano::LerXmlRps(const TFiscXmlNode* n) {
  TNFSe& nf = NFSe;
  auto& v = nf.Servico.Valores;
  LerLinhasDe(n, kLerRps, nf);
  // The code rows need the provider's converters, so they get a full context where the plain rows
  // need just the target object.
  TLeituraCtx c{*this, nf, FpAOwner, FpQuebradeLinha};
  // A code outside its table fails the reading before the totals are read.
  LerLinhas(c, n, kLerCodigos);
  LerLinhasDe(n, kLerTotais, nf);
  if (const TFiscXmlNode* t = FilhoOu(n, "tomador", "tomadorServico")) {
    LerParte(*this, t, kLerTomador, nf.Tomador.Endereco);
    const TFiscXmlNode* d = Filho(t, "documento");
    // Falls back to the taker's own element when there is no "documento", so both layouts fill the
    // same members.
    LerLinhasDe(d ? d : t, kLerDocumento, nf);
  }
  if (const TFiscXmlNode* p = FilhoOu(n, "prestador", "prestadorServico"))
    LerParte(*this, p, kLerPrestador, nf.Prestador.Endereco);
  if (const TFiscXmlNode* l = FilhoOu(n, "listaServicos", "servicos")) {
    // The document's items are the note's (a second reading doubles nothing);
    // the note's values are their sums and the first item's code and rate.
    nf.Servico.ItemServico.Clear();
    // The loop adds to these members, so they must start at zero. Since vlTotalRps was read into
    // ValorServicos before, a service list overrides it: services of 100 and 50 give 150 whatever
    // the total said. Without a list the document's total stays.
    v.ValorServicos = v.BaseCalculo = v.Aliquota = v.ValorIss = 0;
    nf.Servico.Discriminacao.clear();
    for (const TFiscXmlNode* s : FilhosNomeados(l, "servico")) {
      auto& i = nf.Servico.ItemServico.New();
      // Depends on the table's order: quantity and unit value come before the total that
      // multiplies them, and the item code before the test for "00.00". Item 1 with sub-item 7
      // gives "01.07"; with both missing the result is "00.00" and nrServico, if filled, replaces
      // it.
      LerLeituras(s, kLerServico, i);
      i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
      i.Descricao = ComCRLF(Texto(s, "dsDiscriminacaoServico"), FpQuebradeLinha);
      // Only the first item sets the note's code, its text and the rate, because these cannot be
      // summed; later items with other rates do not change them.
      if (nf.Servico.ItemServico.Count() == 1) {
        nf.Servico.ItemListaServico = i.ItemListaServico;
        nf.Servico.xItemListaServico = i.xItemListaServico;
        v.Aliquota = i.Aliquota;
      }
      // Walks pairs of member pointers, so a further summed value needs a row in kSomas and a
      // reset above the loop.
      for (const auto& [nota, item] : kSomas) v.*nota += i.*item;
      // Descriptions are joined without a separator, in document order.
      nf.Servico.Discriminacao += i.Descricao;
    }
    nf.Servico.Discriminacao = ComCRLF(nf.Servico.Discriminacao, FpQuebradeLinha);
  }
  if (const TFiscXmlNode* r = Filho(n, "retencoes")) {
    LerLinhasDe(r, kLerRetencoes, v);
    // Sums the five federal withholdings; the withheld ISS stays out because the net value
    // subtracts it on its own.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  }
  // Must come before the net and total values below, which use the discount.
  LerLinhasDe(n, kLerDescontos, v);
  // Zero means that the document gave no net value, or gave zero, and it is then calculated. For
  // services of 1000 with 60 federal, 50 withheld ISS and 20 unconditional discount, and the rest
  // zero, the result is 870.
  if (v.ValorLiquidoNfse == 0)
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
  // Subtracts discounts but no withholdings: the same example gives 980.
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceEquiplano::Chamar(const char* operacao, const std::string& versao, const char* resposta,
                                                  const std::string& m) {
  // Keeps the message as it was before being escaped and wrapped.
  FPMsgOrig = m;
  // The message travels as text inside ser:xml, so its tags are escaped; TratarXmlRetornado undoes
  // the same on the answer. The version goes beside it, as its own element.
  const std::string corpo = TagMsg(std::string("ser:") + operacao,
                                   ElementoMsg("ser:nrVersaoXml", versao) + TagMsg("ser:xml", dfe::EscaparTagsXml(m)));
  return Executar(std::string("urn:") + operacao, corpo, {"return", resposta},
                  {std::string("xmlns:ser=\"") + kNameSpaceServicoEquiplano + "\""});
}

std::string TFiscNFSeXWebserviceEquiplano::TratarXmlRetornado(const std::string& aXML) {
  std::string s = dfe::RemoverQuebrasDeLinha(TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  // The entities must become tags first: the embedded document's declaration, prefixes and spacing
  // are visible to the steps below only after that.
  s = ConverterEntidadesHtml(s, true);
  // Removes the first XML declaration, including its closing two characters. Without a closing
  // "?>" the text is left as it is.
  if (const size_t a = s.find("<?xml"); a != std::string::npos)
    if (const size_t b = s.find("?>", a); b != std::string::npos) s.erase(a, b + 2 - a);
  // The readers look tags up by plain names such as "listaNfse", so prefixes are taken off here.
  return dfe::RemoverPrefixosPadrao(dfe::RemoverEspacosEntreTags(s));
}

// ---- provider ------------------------------------------------------------------

namespace {
// The settings: the services offered and signed, the messages' signed and
// document elements and their schemas.
constexpr std::string_view kAjustesEquiplano[] = {
    "ModoEnvio=meLoteAssincrono",
    "DetalharServico=1",
    "PermiteMaisDeUmServico=1",
    "Prefixo=es",
    "UsarNumLoteConsLote=1",
    "DadosCabecalho=2",
    "XSD=***",
    "EnviarLoteAssincrono=1",
    "ServicoConsultarSituacao=1",
    "ConsultarLote=1",
    "ConsultarRps=1",
    "CancelarNfse=1",
    "Assinar=LoteRps,ConsultarSituacao,ConsultarLote,ConsultarNFSeRps,ConsultarNFSe,CancelarNFSe",
    "InfElemento.LoteRps=lote",
    "DocElemento.LoteRps=enviarLoteRpsEnvio",
    "InfElemento.ConsultarSituacao=prestador",
    "DocElemento.ConsultarSituacao=esConsultarSituacaoLoteRpsEnvio",
    "InfElemento.ConsultarLote=prestador",
    "DocElemento.ConsultarLote=esConsultarLoteRpsEnvio",
    "InfElemento.ConsultarNFSeRps=rps",
    "DocElemento.ConsultarNFSeRps=esConsultarNfsePorRpsEnvio",
    "InfElemento.ConsultarNFSe=prestador",
    "DocElemento.ConsultarNFSe=esConsultarNfseEnvio",
    "InfElemento.CancelarNFSe=prestador",
    "DocElemento.CancelarNFSe=esCancelarNfseEnvio",
    "XSD.Recepcionar=esRecepcionarLoteRpsEnvio_v02.xsd",
    "XSD.ConsultarSituacao=esConsultarSituacaoLoteRpsEnvio_v01.xsd",
    "XSD.ConsultarLote=esConsultarLoteRpsEnvio_v01.xsd",
    "XSD.ConsultarNFSeRps=esConsultarNfsePorRpsEnvio_v01.xsd",
    "XSD.ConsultarNFSe=esConsultarNfseEnvio_v01.xsd",
    "XSD.CancelarNFSe=esCancelarNfseEnvio_v01.xsd",
};
// The vendor's batch states; which of "3" and "4" is the success is ours:
// "3" the processed batch, "4" the one processed with warnings.
constexpr dfe::TCodeTable<TSituacaoLoteRps, 4> kEstados = {{},
                                                          {{{sLoteNaoProcessado, "1", "Lote Não Processado"},
                                                            {sLoteProcessadoErro, "2", "Lote Processado com Erro"},
                                                            {sLoteProcessadoSucesso, "3", "Lote Processado com Sucesso"},
                                                            {sLoteProcessadoAviso, "4", "Lote Processado com Aviso"}}}};
}  // namespace

void TFiscNFSeProviderEquiplano::Configuracao() {
  // The base's settings come first, because the lines below refine them and would be overwritten
  // the other way round.
  TOwnLayoutProvider::Configuracao();
  // Goes out as idEntidade in the batch and in each message that carries Prestador().
  FpCodigoCidade = FConfigGeral.Params.ValorParametro("CodigoCidade");
  FConfigGeral.ServicosDisponibilizados.ConsultarNfse = true;  // no delta names this offer
  SetXmlNameSpace(kNameSpaceEquiplano);
  Ajustar(kAjustesEquiplano);
}

std::string TFiscNFSeProviderEquiplano::SituacaoLoteRpsToStr(TSituacaoLoteRps v) { return kEstados.ToStr(v); }
// The inverse of SituacaoLoteRpsToStr through the same table, so a new state needs one row there
// and serves code, text and parsing.
TSituacaoLoteRps TFiscNFSeProviderEquiplano::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  return kEstados.StrTo(ok, s);
}
std::string TFiscNFSeProviderEquiplano::SituacaoLoteRpsToDescr(TSituacaoLoteRps v) { return kEstados.ToText(v); }

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderEquiplano::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceEquiplano>(m, "text/xml");
}

std::string TFiscNFSeProviderEquiplano::EnvolverRps(const std::string& rps) { return EnvolverPrimeiro(rps, "rps"); }

namespace {
// A message: its root of the vendor's namespace around the body.
std::string Mensagem(const char* raiz, const std::string& corpo) {
  // The body is inserted as it stands, so it must already be well-formed XML. Only the root gets
  // the "es" prefix; the elements inside are written without one.
  return std::string("<es:") + raiz + " xmlns:es=\"" + kNameSpaceEquiplano + "\">" + corpo + "</es:" + raiz + ">";
}
// The expression states when the requirement is broken: true means that the value is missing and
// the error applies.
#define EX(T, codigo, texto, expr) TExigencia<T>{codigo, texto, [](const T& x) { return bool(expr); }}
const TExigencia<TInfConsultaNFSe> kExigeNfse[] = {
    EX(TInfConsultaNFSe, "X108", "Número da NFSe não informado.", x.NumeroIniNFSe.empty()),
};
// A cancellation needs both the note's number and a reason.
const TExigencia<TInfCancelamento> kExigeCancela[] = {
    EX(TInfCancelamento, "X108", "Número da NFSe não informado.", x.NumeroNFSe.empty()),
    EX(TInfCancelamento, "X110", "Motivo do Cancelamento não informado.", x.MotCancelamento.empty()),
};
#undef EX
// Written in this order after the provider's identification.
const TElementoMsg<TInfCancelamento> kMsgCancela[] = {
    {"nrNfse", [](const TInfCancelamento& x) { return x.NumeroNFSe; }},
    {"dsMotivoCancelamento", [](const TInfCancelamento& x) { return x.MotCancelamento; }},
};
// A batch query names its protocol or its batch number.
constexpr std::pair<const char*, const char*> kSemProtocoloNemLote[] = {{"X101", "Número do Protocolo não informado."},
                                                                        {"X111", "Número do Lote não informado."}};
}  // namespace

std::string TFiscNFSeProviderEquiplano::Prestador() {
  // Requires Configuracao() to have set the city code. The registration keeps digits only, so
  // "12.345-6" becomes 123456, while the CNPJ keeps letters too. The batch does not use this
  // method, because its tags differ: nrCnpj there, cnpj here.
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  return "<prestador><nrInscricaoMunicipal>" + texto::SomenteNumeros(e.InscMun) + "</nrInscricaoMunicipal><cnpj>" +
         texto::LetrasENumerosMaiusculas(e.CNPJ) + "</cnpj>" + ElementoMsg("idEntidade", FpCodigoCidade) + "</prestador>";
}

void TFiscNFSeProviderEquiplano::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // The batch number is checked before (ConferirLote).
  auto& notas = FAOwner.NotasFiscais();
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // Items(0) needs at least one note in the list. The first note's Simples Nacional option stands
  // for the whole batch, since the message has a single place for it.
  const std::string prestador =
      ElementoMsg("nrCnpj", texto::LetrasENumerosMaiusculas(e.CNPJ)) +
      ElementoMsg("nrInscricaoMunicipal", texto::SomenteNumeros(e.InscMun)) +
      ElementoMsg("isOptanteSimplesNacional", SimNaoToStr(notas.Items(0).NFSe().OptanteSimplesNacional)) +
      ElementoMsg("idEntidade", FpCodigoCidade);
  // qtRps counts the notes in the list, while the RPS themselves come ready in p.Xml; the two must
  // cover the same notes.
  const std::string lote = ElementoMsg("nrLote", r.NumeroLote) + ElementoMsg("qtRps", std::to_string(notas.Count())) +
                           ElementoMsg("nrVersaoXml", "2") + TagMsg("prestador", prestador) + TagMsg("listaRps", p.Xml);
  r.ArquivoEnvio = Mensagem("enviarLoteRpsEnvio", TagMsg("lote", lote));
}

std::string TFiscNFSeProviderEquiplano::Lote(const char* raiz, TNFSeWebserviceResponse& r, const std::string& protocolo) {
  // With neither key both errors are recorded and an empty text is returned, which the callers
  // store as the message to send.
  if (protocolo.empty() && r.NumeroLote.empty()) {
    for (const auto& [codigo, descricao] : kSemProtocoloNemLote) r.AdicionarErro(codigo, descricao);
    return {};
  }
  // The protocol wins when both are known, so the batch number is used only without one.
  return Mensagem(raiz, Prestador() + (!protocolo.empty() ? ElementoMsg("nrProtocolo", protocolo)
                                                          : ElementoMsg("nrLoteRps", r.NumeroLote)));
}
// Differs from the batch query below only in the root element; both leave the check of the keys to
// Lote.
void TFiscNFSeProviderEquiplano::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  r.ArquivoEnvio = Lote("esConsultarSituacaoLoteRpsEnvio", r, r.Protocolo);
}
void TFiscNFSeProviderEquiplano::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  r.ArquivoEnvio = Lote("esConsultarLoteRpsEnvio", r, r.Protocolo);
}

void TFiscNFSeProviderEquiplano::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  // Leaves before ArquivoEnvio is set, so no message is built without a number.
  if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  // nrEmissorRps is sent as the constant 1; the RPS number is the only part of the key taken from
  // the request.
  r.ArquivoEnvio = Mensagem("esConsultarNfsePorRpsEnvio",
                            "<rps>" + ElementoMsg("nrRps", r.NumeroRps) + "<nrEmissorRps>1</nrEmissorRps></rps>" + Prestador());
}

void TFiscNFSeProviderEquiplano::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // Only the query by number is the vendor's: the other kinds are the base's refusals.
  if (r.InfConsultaNFSe().tpConsulta != tcPorNumero) return RecusarConsultaNFSe(r);
  PrepararConsultaNFSeporNumero(r);
}

void TFiscNFSeProviderEquiplano::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  // Conferir records the errors of the unmet rows; a false result leaves ArquivoEnvio untouched.
  if (!Conferir<TInfConsultaNFSe>(r, kExigeNfse, i)) return;
  // The query by number goes out as the general note query, so the method is set explicitly.
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = Mensagem("esConsultarNfseEnvio", Prestador() + ElementoMsg("nrNfse", i.NumeroIniNFSe));
}

void TFiscNFSeProviderEquiplano::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  // The rows are checked before the message is built, so both elements of kMsgCancela have a value
  // when they are written.
  if (!Conferir<TInfCancelamento>(r, kExigeCancela, i)) return;
  r.ArquivoEnvio = Mensagem("esCancelarNfseEnvio", Prestador() + ElementosMsg<TInfCancelamento>(kMsgCancela, i));
}

void TFiscNFSeProviderEquiplano::LerMensagensRetorno(const TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                                                   const std::string& lista, const std::string& mensagem) {
  // Supplies the tag names that carry code and text; list and item names come from the caller.
  AdicionarMensagensDaLista(n, r, lista, mensagem, "cdMensagem", "dsMensagem");
}

void TFiscNFSeProviderEquiplano::Ler(TNFSeWebserviceResponse& r, const std::function<void(const TFiscXmlNode*)>& f) {
  // Common path of the answers: error messages are collected first, then f reads the data. f also
  // runs when errors were found, so its readers must cope with missing elements, but it is not
  // called with a null root.
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    if (const TFiscXmlNode* m = Filho(raiz, "mensagemRetorno")) LerMensagensRetorno(m, r, "listaErros", "erro");
    f(raiz);
  });
}

std::string TFiscNFSeProviderEquiplano::MontarXmlNfse(const std::string& rps, const std::string& resposta) {
  // The inner contents of the note's and the RPS's elements (any letter case or prefix).
  std::string nota = ConteudoDoElementoOu(resposta, "nfse");
  // Cuts the returned note where its RPS fields begin, because the RPS's own content is appended
  // and would repeat them. Both cuts run, so the text ends at whichever tag comes first:
  // "<nrNfse>5</nrNfse><nrRps>7</nrRps>" keeps only the nrNfse element.
  for (const char* corte : {"<nrEmissorRps", "<nrRps"})
    if (const size_t p = nota.find(corte); p != std::string::npos) nota.erase(p);
  // Note fields and RPS fields end up side by side in one "nfse", which is the layout LerXmlNfse
  // reads.
  return std::string("<compNfse xmlns=\"") + kNameSpaceEquiplano + "\"><nfse>" + nota +
         ConteudoDoElementoOu(rps, "rps") + "</nfse></compNfse>";
}

namespace {
// The answers name a note's RPS as its document writes it: a whole number
// of its digits ("0007" is 7).
bool MesmoRps(const std::string& nota, const std::string& rps) {
  // Identical texts match at once; otherwise the values are compared, so "0007" matches "7". The
  // test for zero keeps two numbers that both come out as 0 from matching unless their texts are
  // equal.
  const long long n = NumeroDoTexto(texto::SomenteNumeros(nota));
  return nota == rps || (n != 0 && n == NumeroDoTexto(rps));
}
}  // namespace

void TFiscNFSeProviderEquiplano::Guardar(const std::string& rps, const std::string& resposta, bool ultima) {
  auto& notas = FAOwner.NotasFiscais();
  // With ultima only the last note of the list is considered, otherwise the search starts at the
  // first. The lower bound of 0 covers an empty list, where the loop does not run.
  for (int i = ultima ? std::max(0, notas.Count() - 1) : 0; i < notas.Count(); ++i)
    if (TNotaFiscal& nota = notas.Items(i); MesmoRps(nota.NFSe().IdentificacaoRps.Numero, rps)) {
      // The RPS part comes from the note's RPS XML, or from the XML it already holds when there is
      // none, so a repeated query can rebuild the document.
      nota.SetXmlNfse(MontarXmlNfse(nota.XmlRps.empty() ? nota.XmlNfse() : nota.XmlRps, resposta));
      // Ends at the first match. When no note matches, nothing is stored and no error is recorded.
      return SalvarXmlNfse(nota);
    }
}

namespace {
// The notes of the answer's "listaNfse" (those named "nfse" or outro); X203
// when the list holds none, nothing without the list.
std::vector<const TFiscXmlNode*> NotasDaLista(TNFSeWebserviceResponse& r, const TFiscXmlNode* raiz,
                                              std::string_view outro = {}) {
  // A missing list is not an error here, because the caller may already have collected the
  // answer's messages; only a list that is present but empty is reported.
  const TFiscXmlNode* l = Filho(raiz, "listaNfse");
  std::vector<const TFiscXmlNode*> lista = FilhosNomeados(l, "nfse", outro);
  if (l && lista.empty()) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  return lista;
}
}  // namespace

void TFiscNFSeProviderEquiplano::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    // An accepted batch returns a receipt and no notes; the protocol stored here is the key that
    // Lote prefers in later queries.
    if (const TFiscXmlNode* p = Filho(raiz, "protocolo")) LerLinhasDe(p, kLerProtocolo, r);
  });
}

void TFiscNFSeProviderEquiplano::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    // The state must be read before it is described. Situacao keeps the code as received, and
    // DescSituacao gets its text: "3" gives "Lote Processado com Sucesso".
    LerLinhasDe(raiz, kLerSituacao, r);
    bool ok = false;
    r.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, r.Situacao));
  });
}

void TFiscNFSeProviderEquiplano::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    // A note directly under the root fills the response itself and is matched against the last
    // note of the list only; the list form below is then not looked at.
    if (const TFiscXmlNode* f = Filho(raiz, "nfse")) {
      LerLinhasDe(f, kLerResumoDoLote<TNFSeConsultaLoteRpsResponse>, r);
      Guardar(r.NumeroRps, r.ArquivoRetorno, true);
      return;
    }
    for (const TFiscXmlNode* f : NotasDaLista(r, raiz)) {
      auto& s = r.Resumos().New();
      LerLinhasDe(f, kLerResumoDoLote<TNFSeResumoCollectionItem>, s);
      // Passes this note's own XML and not the whole answer, so that the merge takes the content
      // of the right note. Here the whole list of notes is searched.
      Guardar(s.NumeroRps, f->OuterXml(), false);
    }
  });
}

void TFiscNFSeProviderEquiplano::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    if (const TFiscXmlNode* f = Filho(raiz, "nfse")) {
      LerLinhasDe(f, kLerResumo<TNFSeConsultaNFSeporRpsResponse>, r);
      // The cancellation is optional and lies inside the note; its data go to the response, beside
      // the summary.
      if (const TFiscXmlNode* c = Filho(f, "cancelamento")) LerLinhasDe(c, kLerCancelado, r.Cancelamento());
      // The number comes from the response after the reading above, so the order of these lines
      // matters.
      Guardar(r.NumeroRps, r.ArquivoRetorno, true);
    }
  });
}

void TFiscNFSeProviderEquiplano::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // Number is the only kind of query that PrepararConsultaNFSe builds, so there is one kind of
  // answer to read.
  TratarRetornoConsultaNFSeporNumero(r);
}

void TFiscNFSeProviderEquiplano::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    // The notes may be named "nfse", or "nfs" with the "nfse" inside; the RPS number is looked up
    // in the inner element when there is one.
    for (const TFiscXmlNode* f : NotasDaLista(r, raiz, "nfs")) {
      const TFiscXmlNode* interna = Filho(f, "nfse");
      const std::string rps = Texto(interna ? interna : f, "nrRps");
      // The RPS number is the only link to the notes in the list, so a returned note without it is
      // passed over.
      if (!rps.empty()) SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(rps), f->OuterXml()));
    }
  });
}

void TFiscNFSeProviderEquiplano::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  // The result of the request lies directly under the root, so no child has to be found first.
  Ler(r, [&](const TFiscXmlNode* raiz) { LerLinhasDe(raiz, kLerRetCancelamento, r.RetCancelamento()); });
}

}  // namespace quinvo::nfse
