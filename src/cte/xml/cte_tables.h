/*
 * Compile-time descriptors that tie each XML tag to a model member through a member pointer,
 * preceded by the few converters and table builders they use. On writing, a code member goes
 * through its ToStr function to text; on reading, the text goes through the paired StrTo function
 * or a stricter converter defined here. One table covers one struct and one unbroken run of
 * elements, so a group with something in between is split into several tables that the caller must
 * run in sequence. All tables are constants and share no mutable state; conditions such as layout
 * or document kind are mostly left to whoever picks the table.
 */
#pragma once
// The groups of the CT-e XML described once, as data: each table lists a
// group's plain fields (kind, field id, tag, size, occurrence, the model
// member, the description of its alerts). The writer writes them in table
// order, the reader reads them back; what a table cannot say (party
// documents, registrations, date-times with their UTC offset, keys, choices
// by kind and layout) stays in the group writers and readers around them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <string>
#include <string_view>
#include <utility>

#include "cte/codes/cte_conversions.h"
#include "cte/model/cte_classes.h"
#include "dfe/xml/fisc_group_table.h"
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"

namespace quinvo::cte::tabelas {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::grupo::Campo;
using dfe::grupo::CampoCodigo;
using dfe::grupo::TCampo;

// Reads a framework code through its raising StrTo: a text outside the
// code table stops the read with "Valor string inválido para <type>: <text>".
template <class E, E (*StrTo)(std::string_view)>
E LerCodigo(std::string_view s) {
  // StrTo is a template argument, so each instantiation is a plain function with a fixed signature
  // that a table can hold as a constant. The parameter type also selects the overload taking only
  // the text. Nothing is caught here: an exception from StrTo leaves through the table reader.
  return StrTo(s);
}

// A code field read only when its element holds a text (DeTexto in either
// form of CampoCodigo); an empty or missing element keeps the member.
template <auto M, auto ParaTexto, auto DeTexto>
constexpr TCampo CampoCodigoSePreenchido(dfe::TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max,
                                         int ocorrencias, const char* descricao, double desdeVersao = 0) {
  // Wraps the code field twice: Codigo builds the descriptor with the lambda as its reading
  // function, and SePresente adds the rule for a missing element. The lambda captures nothing,
  // which lets it be a template argument; DeTexto reaches it as a template parameter of the
  // enclosing function. Writing is untouched, since ParaTexto is passed through as given.
  return dfe::grupo::SePresente(dfe::grupo::detalhe::Codigo<M, ParaTexto, [](auto& v, std::string_view texto) {
    // Covers the element that is there but empty, such as a bare procEmi tag. Without this return
    // the empty text would go to DeTexto and its result would replace the value the member already
    // holds.
    if (texto.empty()) return;
    // Converters come in two signatures, one with a bool reference first and one with the text
    // alone. The choice is made while compiling, so only the branch that fits DeTexto is
    // instantiated and the other need not compile.
    if constexpr (std::is_invocable_v<decltype(DeTexto), bool&, std::string_view>) {
      // The flag is here to satisfy the converter's signature; the value returned is stored
      // whatever the flag says.
      bool ok = false;
      v = DeTexto(ok, texto);
    } else {
      // Converters with the text alone, such as the LerCodigo instantiations, have no flag; when
      // one raises, the assignment does not happen and the member keeps its earlier value.
      v = DeTexto(texto);
    }
  }>(tipo, id, tag, min, max, ocorrencias, descricao, desdeVersao));
}

// A whole number written as its digits (a sign allowed); an empty text,
// separators ("5.353", "5353,0") or any other character fail with the
// platform's conversion error, as a number too large for an int does.
inline int NumeroInteiroDoTexto(std::string_view s) {
  // A copy of the view loses the sign while s stays whole, because s is still needed for the sign
  // test below and for the text of the error.
  std::string_view v = s;
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) v.remove_prefix(1);
  long long n = 0;
  // Starts false for an empty remainder, so an empty text and a lone "+" or "-" are refused; the
  // loop alone would accept them, having no character to reject.
  bool digitos = !v.empty();
  for (char c : v) digitos = digitos && c >= '0' && c <= '9';
  // Eighteen digits is the most that surely fits a long long, so the accumulation below cannot
  // overflow. Leading zeros count towards the limit: nineteen characters "000...01" are refused
  // although the value is 1. The check has to stay ahead of the loop that builds n.
  if (!digitos || v.size() > 18) throw ConversionError(convert::InvalidValueMessage(s, convert::Expected::Integer));
  for (char c : v) n = n * 10 + (c - '0');
  // Reading s.front() is valid here because an empty s has already raised. The sign is applied to
  // the wide type, so "-2147483648" becomes the lowest int without passing through a positive
  // value an int cannot hold.
  if (s.front() == '-') n = -n;
  // Refuses what fits a long long but not an int: "2147483647" passes, "2147483648" raises.
  // Without it the cast below would silently change the number.
  if (!std::in_range<int>(n)) throw ConversionError(convert::InvalidValueMessage(s, convert::Expected::Integer));
  return static_cast<int>(n);
}

// The unit of a cargo quantity read as the number of its member ("01" and
// "1" are kilograms); a text that is not a whole number fails with the
// platform's conversion error, a number outside the table as a code would.
inline dfe::TUnidMed UnidMedDoNumero(std::string_view s) {
  // Parsing comes first and brings its own error, so "KG" or an empty text ends in ConversionError
  // while "-1" goes on to the range check and ends in EFiscException. Callers that catch one type
  // will not see the other.
  const int n = NumeroInteiroDoTexto(s);
  // uMMBTU serves as the upper bound of the enumeration. An enumerator added after it would be
  // refused on reading until this limit moves, and the check must precede the cast so that no
  // number beyond the bound becomes a TUnidMed.
  if (n < 0 || n > dfe::uMMBTU) throw dfe::EFiscException(dfe::InvalidCodeMessage("TUnidMed", s));
  return static_cast<dfe::TUnidMed>(n);
}

// The same fields, optional (the CT-e OS writes its route only when filled).
template <std::size_t N>
constexpr std::array<TCampo, N> Opcionais(const TCampo (&campos)[N]) {
  // The source tables are constants, so the change is made on a copy that is built while
  // compiling. N is deduced from the array, and the result has the same fields in the same order.
  std::array<TCampo, N> r{};
  for (std::size_t i = 0; i < N; ++i) {
    r[i] = campos[i];
    // Occurrence is 1 for a required field and 0 for an optional one. Kind, id, tag, sizes and
    // converters stay as copied, so a filled field is still held to the same limits.
    r[i].ocorrencias = 0;
  }
  return r;
}

// ---- ide ----
inline constexpr TCampo kIdeInicio[] = {
    Campo<&TIde::cUF>(tcInt, "#005", "cUF", 2, 2, 1, "Código IBGE da UF"),
    Campo<&TIde::cCT>(tcInt, "#006", "cCT", 8, 8, 1, "Código do Documento Fiscal"),
    Campo<&TIde::CFOP>(tcInt, "#007", "CFOP", 4, 4, 1, "CFOP"),
    Campo<&TIde::natOp>(tcStr, "#008", "natOp", 1, 60, 1, "Descrição da Natureza da Operação"),
};
// Numbers here are small enough for an int: nCT has at most nine digits, and 999999999 is below
// 2147483647. The empty description of mod means that an alert about it has only the id and the
// tag to go by.
inline constexpr TCampo kIdeNumero[] = {
    Campo<&TIde::modelo>(tcInt, "#010", "mod", 2, 2, 1, ""),
    Campo<&TIde::serie>(tcInt, "#011", "serie", 1, 3, 1, "Série do Documento Fiscal"),
    Campo<&TIde::nCT>(tcInt, "#012", "nCT", 1, 9, 1, "Numero do Documento Fiscal"),
};
// Two kinds of reading converter meet here. The framework codes go through LerCodigo, which raises
// on an unknown text, while the static_cast on StrToTipoCTe picks its form with a bool reference.
// The cast is needed because a template argument must name one exact function when a name is
// overloaded.
inline constexpr TCampo kIdeEmissao[] = {
    CampoCodigo<&TIde::tpImp, dfe::TipoImpressaoToStr, LerCodigo<dfe::TFiscTipoImpressao, dfe::StrToTipoImpressao>>(
        tcStr, "#014", "tpImp", 1, 1, 1, "Formato de Impressão do Documento Auxiliar"),
    CampoCodigo<&TIde::tpEmis, dfe::TipoEmissaoToStr, LerCodigo<dfe::TFiscTipoEmissao, dfe::StrToTipoEmissao>>(
        tcStr, "#015", "tpEmis", 1, 1, 1, "Tipo de Emissão"),
    Campo<&TIde::cDV>(tcInt, "#016", "cDV", 1, 1, 1, "Digito Verificador"),
    CampoCodigo<&TIde::tpAmb, dfe::TipoAmbienteToStr, LerCodigo<dfe::TFiscTipoAmbiente, dfe::StrToTipoAmbiente>>(
        tcStr, "#017", "tpAmb", 1, 1, 1, "Identificação do Ambiente"),
    CampoCodigo<&TIde::tpCTe, TipoCTeToStr, static_cast<TTipoCTe (*)(bool&, std::string_view)>(StrToTipoCTe)>(
        tcStr, "#018", "tpCTe", 1, 1, 1, "Tipo do Conhecimento"),
};
// Required on writing yet tolerant on reading: occurrence 1 concerns the output, while
// CampoCodigoSePreenchido leaves procEmi alone when the element is absent or empty. The two
// settings are independent and can be changed separately.
inline constexpr TCampo kIdeProcEmi[] = {
    CampoCodigoSePreenchido<&TIde::procEmi, dfe::ProcessoEmissaoToStr,
                            LerCodigo<dfe::TFiscProcessoEmissao, dfe::StrToProcessoEmissao>>(
        tcStr, "#019", "procEmi", 1, 1, 1, "Processo de emissão do DF-e"),
};
// Kept apart from procEmi, so a caller can run either one without the other. The limit of 20
// characters applies to the program version text as the application supplies it.
inline constexpr TCampo kIdeVerProc[] = {
    Campo<&TIde::verProc>(tcStr, "#020", "verProc", 1, 20, 1, "Versão do processo de emissão"),
};
// Municipality codes have exactly seven digits, the IBGE form with its check digit. The two codes
// at the end differ in width, modal taking two characters and tpServ one, so a size copied from
// one line to the other would raise false alerts.
inline constexpr TCampo kIdeEnvio[] = {
    Campo<&TIde::cMunEnv>(tcInt, "#022", "cMunEnv", 7, 7, 1, "Código do Município onde o CT-e está sendo emitido"),
    Campo<&TIde::xMunEnv>(tcStr, "#023", "xMunEnv", 2, 60, 1, "Nome do município"),
    Campo<&TIde::UFEnv>(tcStr, "#024", "UFEnv", 2, 2, 1, "Sigla da UF"),
    CampoCodigo<&TIde::modal, dfe::ModalToStr, LerCodigo<dfe::TModal, dfe::StrToModal>>(tcStr, "#025", "modal", 2,
                                                                                           2, 1, "Tipo de Modal"),
    CampoCodigo<&TIde::tpServ, TipoServicoToStr, static_cast<TTipoServico (*)(bool&, std::string_view)>(StrToTipoServico)>(
        tcStr, "#026", "tpServ", 1, 1, 1, "Tipo do Serviço"),
};
// A table of one field lets the caller leave the indicator out for layouts or kinds without it. On
// reading, such a document keeps the value indIEToma had before, so that value must already be a
// sensible default.
inline constexpr TCampo kIdeIEToma[] = {
    CampoCodigoSePreenchido<&TIde::indIEToma, dfe::indIEDestToStr, LerCodigo<dfe::TindIEDest, dfe::StrToindIEDest>>(
        tcStr, "#027", "indIEToma", 1, 1, 1, "Indicador de I.E. do tomador"),
};
// UFIni and UFFim also appear in kIdePercurso, there under #030 and #033. The tables are
// alternatives: running both on one document would write each state twice.
inline constexpr TCampo kIdeUFsSimp[] = {
    Campo<&TIde::UFIni>(tcStr, "#028", "UFIni", 2, 2, 1, "Sigla da UF"),
    Campo<&TIde::UFFim>(tcStr, "#029", "UFFim", 2, 2, 1, "Sigla da UF"),
};
// The full route: municipality code, name and state of the start, then the same three for the end.
// The position in the array sets the order of the elements, so a start field moved below cMunFim
// would leave its place in the XML as well.
inline constexpr TCampo kIdePercurso[] = {
    Campo<&TIde::cMunIni>(tcInt, "#028", "cMunIni", 7, 7, 1, "Código do Município onde o CT-e está sendo emitido"),
    Campo<&TIde::xMunIni>(tcStr, "#029", "xMunIni", 2, 60, 1, "Nome do município"),
    Campo<&TIde::UFIni>(tcStr, "#030", "UFIni", 2, 2, 1, "Sigla da UF"),
    Campo<&TIde::cMunFim>(tcInt, "#031", "cMunFim", 7, 7, 1, "Código do Município onde o CT-e está sendo emitido"),
    Campo<&TIde::xMunFim>(tcStr, "#032", "xMunFim", 2, 60, 1, "Nome do município"),
    Campo<&TIde::UFFim>(tcStr, "#033", "UFFim", 2, 2, 1, "Sigla da UF"),
};
// Built from kIdePercurso, which must therefore be defined above it. A size or tag changed there
// follows here by itself; this one is a std::array instead of a plain array, and code that takes
// tables has to accept both.
inline constexpr auto kIdePercursoOS = Opcionais(kIdePercurso);
// The two lines read differently when empty: an empty retira keeps the member, while xDetRetira is
// an ordinary optional text of up to 160 characters.
inline constexpr TCampo kIdeRetira[] = {
    CampoCodigoSePreenchido<&TIde::retira, RetiraToStr, static_cast<TRetira (*)(bool&, std::string_view)>(StrToRetira)>(
        tcStr, "#034", "retira", 1, 1, 1, "Recebedor retira na Filial?"),
    Campo<&TIde::xDetRetira>(tcStr, "#035", "xDetRetira", 1, 160, 0, "Detalhes da Retirada"),
};
// The table holds no condition of its own. Run on a normal emission it would demand a
// justification of at least 15 characters, so the caller has to decide first whether contingency
// applies.
inline constexpr TCampo kIdeContingencia[] = {
    Campo<&TIde::xJust>(tcStr, "#058", "xJust", 15, 256, 1, "Justificativa da entrada em contingência"),
};
// Each table is bound to one struct by its member pointers, which is why this field and the one in
// kToma4Codigo need separate tables although tag, sizes and converters are the same. The member is
// spelled Toma here and toma there; the tag is lower case in both.
inline constexpr TCampo kToma3[] = {
    CampoCodigo<&TToma03::Toma, TomadorToStr, static_cast<TTomador (*)(bool&, std::string_view)>(StrToTomador)>(
        tcStr, "#036", "toma", 1, 1, 1, "Tomador do Serviço"),
};
// Covers the code alone. The other data of this payer belongs to other elements, so running this
// table does not complete the group.
inline constexpr TCampo kToma4Codigo[] = {
    CampoCodigo<&TToma4::toma, TomadorToStr, static_cast<TTomador (*)(bool&, std::string_view)>(StrToTomador)>(
        tcStr, "#038", "toma", 1, 1, 1, "Tomador do Serviço"),
};
// Describes a single item, as the tables over a CollectionItem type do: a route through three
// states means three runs, each with its own item. Counting the items is up to the loop around it.
inline constexpr TCampo kInfPercurso[] = {
    Campo<&TinfPercursoCollectionItem::UFPer>(tcStr, "#024", "UFPer", 2, 2, 1, "Sigla da UF do percurso do veículo"),
};
// An access key has 44 digits, far beyond any built-in integer, so it is handled as text. The
// equal minimum and maximum make the length exact, but nothing in this line verifies the check
// digit.
inline constexpr TCampo kgMultaJuros[] = {
    Campo<&TgMultaJuros::chCTeRef>(tcStr, "#25", "chCTeRef", 44, 44, 1,
                                   "Chave de acesso do CTe Referenciado para cobrar multa e juros"),
};

// ---- compl ----
inline constexpr TCampo kComplCarac[] = {
    Campo<&TCompl::xCaracAd>(tcStr, "#060", "xCaracAd", 1, 15, 0, "Caracteristica adicional do transporte"),
    Campo<&TCompl::xCaracSer>(tcStr, "#061", "xCaracSer", 1, 30, 0, "Caracteristica adicional do serviço"),
};
// Sits between kComplCarac and kComplCalc so that the issuer's name can be left out while the
// lines around it are still written.
inline constexpr TCampo kComplxEmi[] = {
    Campo<&TCompl::xEmi>(tcStr, "#062", "xEmi", 1, 20, 0, "Funcionário emissor do CTe"),
};
// These two places matter to the freight calculation only as names: free text of 2 to 40
// characters, with no municipality code beside them to compare against.
inline constexpr TCampo kComplCalc[] = {
    Campo<&TCompl::origCalc>(tcStr, "#063", "origCalc", 2, 40, 0, "Município origem para efeito de cálculo do frete"),
    Campo<&TCompl::destCalc>(tcStr, "#064", "destCalc", 2, 40, 0, "Município destino para efeito de cálculo do frete"),
};
// Differs from kComplxObs in the field id alone, #065 against #063. A changed limit has to be made
// in both tables, or the same member would follow two rules.
inline constexpr TCampo kComplxObsCTe[] = {
    Campo<&TCompl::xObs>(tcStr, "#065", "xObs", 1, 2000, 0, "Observações Gerais"),
};
// Uses #063, which kComplCalc gives to origCalc. Field ids repeat across these tables and cannot
// serve as a unique key for a field.
inline constexpr TCampo kComplxObs[] = {
    Campo<&TCompl::xObs>(tcStr, "#063", "xObs", 1, 2000, 0, "Observações Gerais"),
};
// The flow takes three tables because a list stands in its middle: origin first, then kPass once
// for each passage, then kFluxoFim. Passages are items of another type, so one table could not
// hold them all.
inline constexpr TCampo kFluxoOrig[] = {
    Campo<&TFluxo::xOrig>(tcStr, "#064", "xOrig", 1, 60, 0, "Sigla ou código interno de Origem"),
};
// The text is required within an item, so a passage without a code raises an alert instead of
// being skipped. A flow with no passages simply never runs this table.
inline constexpr TCampo kPass[] = {
    Campo<&TPassCollectionItem::xPass>(tcStr, "#066", "xPass", 1, 15, 1, "Sigla ou código interno da Passagem"),
};
// Has to run after the passages; run before them it would put the destination ahead of the stops
// that lead to it.
inline constexpr TCampo kFluxoFim[] = {
    Campo<&TFluxo::xDest>(tcStr, "#067", "xDest", 1, 60, 0, "Sigla ou código interno do Destino"),
    Campo<&TFluxo::xRota>(tcStr, "#068", "xRota", 1, 10, 0, "Código da Rota de Entrega"),
};
// Bound to TObsContCollectionItem, so notes held in another item type cannot use it. It covers
// only the text; whatever names the note is outside this table.
inline constexpr TCampo kObsTexto[] = {
    Campo<&TObsContCollectionItem::xTexto>(tcStr, "Z06", "xTexto", 1, 160, 1, "Conteúdo do Campo"),
};

// ---- parties ----
inline constexpr TCampo kEmitNome[] = {
    Campo<&TEmit::xNome>(tcStr, "#101", "xNome", 2, 60, 1, "Razão social ou Nome"),
    Campo<&TEmit::xFant>(tcStr, "#102", "xFant", 2, 60, 0, "Nome fantasia"),
};
// Stands apart from the names because it is a registration of its own, 8 or 9 characters long,
// that many issuers do not have; occurrence 0 lets it stay empty.
inline constexpr TCampo kEmitISUF[] = {
    Campo<&TEmit::ISUFEmit>(tcStr, "#104", "ISUFEmit", 8, 9, 0, "Inscrição do emitente da Suframa"),
};
// The plain lines of both address kinds (TEndereco, TEnderEmit); cMun,
// xMun and UF come from the municipality rule and nro from its adjustment,
// written by hand between them.
template <class E>
inline constexpr TCampo kLogradouro[] = {
    Campo<&E::xLgr>(tcStr, "C05", "xLgr", 2, 60, 1, "Logradouro"),
};
// A variable template: kBairro<TEndereco> and kBairro<TEnderEmit> are separate constants with
// equal rules. A type without xCpl or xBairro fails to compile, so a renamed member shows up at
// once. Only the complement is optional.
template <class E>
inline constexpr TCampo kBairro[] = {
    Campo<&E::xCpl>(tcStr, "C07", "xCpl", 1, 60, 0, "Complemento"),
    Campo<&E::xBairro>(tcStr, "C08", "xBairro", 2, 60, 1, "Bairro"),
};
// The kind tcInt treats the postal code as a number, so 01310100 has the value 1310100. The fixed
// size of 8 is the only trace that a leading zero belongs to it, and it must not be relaxed to a
// shorter minimum.
template <class E>
inline constexpr TCampo kCEP[] = {
    Campo<&E::CEP>(tcInt, "C12", "CEP", 8, 8, 1, "CEP"),
};
// Not a template like the address tables above: it is tied to TEndereco, so an address of type
// TEnderEmit cannot be passed through it.
inline constexpr TCampo kEnderecoPais[] = {
    Campo<&TEndereco::cPais>(tcInt, "C13", "cPais", 4, 4, 0, "Código do País"),
    Campo<&TEndereco::xPais>(tcStr, "C15", "xPais", 2, 60, 0, "Nome do País"),
};

// ---- values ----
inline constexpr TCampo kVPrest[] = {
    Campo<&TVPrest::vTPrest>(tcDe2, "#209", "vTPrest", 1, 15, 1, "Valor total da prestação do serviço"),
    Campo<&TVPrest::vTPrestLiq>(tcDe2, "#209", "vTPrestLiq", 1, 15, 0, "Valor Líquido da Prestação SEM tributos"),
    Campo<&TVPrest::vRec>(tcDe2, "#210", "vRec", 1, 15, 1, "Valor a Receber"),
};
// One component of the price per run. Neither line is optional, so an item with a name but no
// amount, or the reverse, is incomplete; adding the components up against the total is not done
// here.
inline constexpr TCampo kComp[] = {
    Campo<&TCompCollectionItem::xNome>(tcStr, "#212", "xNome", 1, 15, 1, "Nome do Componente"),
    Campo<&TCompCollectionItem::vComp>(tcDe2, "#213", "vComp", 1, 15, 1, "Valor do Componente"),
};
// Parallels kVPrest with the same ids and descriptions, but the amount receivable has the tag
// vTRec instead of vRec. Because the ids coincide, an alert from either table must be told apart
// by the tag or by its group.
inline constexpr TCampo kTotal[] = {
    Campo<&Ttotal::vTPrest>(tcDe2, "#209", "vTPrest", 1, 15, 1, "Valor total da prestação do serviço"),
    Campo<&Ttotal::vTPrestLiq>(tcDe2, "#209", "vTPrestLiq", 1, 15, 0, "Valor Líquido da Prestação SEM tributos"),
    Campo<&Ttotal::vTRec>(tcDe2, "#210", "vTRec", 1, 15, 1, "Valor a Receber"),
};

// ---- taxes ----
#define QUINVO_CTE_CST(G, id)                                                                                  \
  CampoCodigo<&G::CST, dfe::CSTICMSToStr, LerCodigo<dfe::TCSTIcms, dfe::StrToCSTICMS>>(tcStr, id, "CST", 2, 2, 1, \
                                                                                         "Código da situação tributária ")
// QUINVO_CTE_CST takes the struct because every tax group has its own CST member. The table does
// not force the code to match the group; it writes what the member holds, so choosing the group
// and filling CST must agree. The macro is undefined after kICMSOutraUF, and a new table using it
// has to be placed above that point.
inline constexpr TCampo kICMS00[] = {
    QUINVO_CTE_CST(TCST00, "#217"),
    Campo<&TCST00::vBC>(tcDe2, "#218", "vBC", 1, 15, 1, "Valor da BC do ICMS"),
    Campo<&TCST00::pICMS>(tcDe2, "#219", "pICMS", 1, 5, 1, "Alíquota do imposto"),
    Campo<&TCST00::vICMS>(tcDe2, "#220", "vICMS", 1, 15, 1, "Valor do ICMS"),
};
// The reduction is required and comes before the base. Nothing is calculated: for an amount of
// 1000 reduced by 20 percent, vBC must already hold 800 when the table runs.
inline constexpr TCampo kICMS20[] = {
    QUINVO_CTE_CST(TCST20, "#217"),
    Campo<&TCST20::pRedBC>(tcDe2, "#223", "pRedBC", 1, 5, 1, "Percentual da Redução de BC"),
    Campo<&TCST20::vBC>(tcDe2, "#224", "vBC", 1, 15, 1, "Valor da BC do ICMS"),
    Campo<&TCST20::pICMS>(tcDe2, "#225", "pICMS", 1, 5, 1, "Alíquota do imposto"),
    Campo<&TCST20::vICMS>(tcDe2, "#226", "vICMS", 1, 15, 1, "Valor do ICMS"),
};
// The code stands alone, with no base, rate or amount. It is still an array of one element, so the
// same table functions can process it as the longer groups.
inline constexpr TCampo kICMS45[] = {QUINVO_CTE_CST(TCST45, "#228")};
// The amount precedes the rate here, whereas kICMS00, kICMS20 and kICMS90 put the rate first. The
// order decides the XML, so it must not be aligned with the other groups.
inline constexpr TCampo kICMS60[] = {
    QUINVO_CTE_CST(TCST60, "#230"),
    Campo<&TCST60::vBCSTRet>(tcDe2, "#231", "vBCSTRet", 1, 15, 1, "Valor da BC do ICMS"),
    Campo<&TCST60::vICMSSTRet>(tcDe2, "#232", "vICMSSTRet", 1, 15, 1, "Valor do ICMS"),
    Campo<&TCST60::pICMSSTRet>(tcDe2, "#233", "pICMSSTRet", 1, 5, 1, "Alíquota do imposto"),
    Campo<&TCST60::vCred>(tcDe2, "#234", "vCred", 1, 15, 0, "Valor do Crédito outorgado/presumido"),
};
// Shares most fields with kICMS20, but pRedBC is optional here and required there, since this
// group also serves operations without a reduced base.
inline constexpr TCampo kICMS90[] = {
    QUINVO_CTE_CST(TCST90, "#236"),
    Campo<&TCST90::pRedBC>(tcDe2, "#237", "pRedBC", 1, 5, 0, "Percentual da Redução de BC"),
    Campo<&TCST90::vBC>(tcDe2, "#238", "vBC", 1, 15, 1, "Valor da BC do ICMS"),
    Campo<&TCST90::pICMS>(tcDe2, "#239", "pICMS", 1, 5, 1, "Alíquota do imposto"),
    Campo<&TCST90::vICMS>(tcDe2, "#240", "vICMS", 1, 15, 1, "Valor do ICMS"),
    Campo<&TCST90::vCred>(tcDe2, "#241", "vCred", 1, 15, 0, "Valor do Crédito outorgado/presumido"),
};
// Every tag after CST has the suffix OutraUF, and the members are named alike. The order follows
// kICMS90: optional reduction, base, rate, amount; there is no credit line at the end.
inline constexpr TCampo kICMSOutraUF[] = {
    QUINVO_CTE_CST(TICMSOutraUF, "#243"),
    Campo<&TICMSOutraUF::pRedBCOutraUF>(tcDe2, "#244", "pRedBCOutraUF", 1, 5, 0, "Percentual da Redução de BC"),
    Campo<&TICMSOutraUF::vBCOutraUF>(tcDe2, "#245", "vBCOutraUF", 1, 15, 1, "Valor da BC do ICMS"),
    Campo<&TICMSOutraUF::pICMSOutraUF>(tcDe2, "#246", "pICMSOutraUF", 1, 5, 1, "Alíquota do imposto"),
    Campo<&TICMSOutraUF::vICMSOutraUF>(tcDe2, "#247", "vICMSOutraUF", 1, 15, 1, "Valor do ICMS"),
};
#undef QUINVO_CTE_CST
// The closing pair of the ICMS groups that have a relief (written only
// with an amount).
template <class G>
inline constexpr TCampo kDesoneracao[] = {
    Campo<&G::vICMSDeson>(tcDe2, "#227", "vICMSDeson", 1, 15, 1, "Valor de ICMS de Desoneração"),
    Campo<&G::cBenef>(tcStr, "#228", "cBenef", 8, 10, 1, "Código do Benefício Fiscal"),
};
// A plain number instead of a converted code, so the table itself does not limit it to particular
// values; the size only ensures a single digit.
inline constexpr TCampo kICMSSNIndicador[] = {
    Campo<&TICMSSN::indSN>(tcInt, "#249", "indSN", 1, 1, 1, "Indicador de Simples Nacional"),
};
// Required once the table runs, so the caller must skip the whole group when there is no advance
// payment. It has the id #249 in common with indSN.
inline constexpr TCampo kICMSPrevisto[] = {
    Campo<&TgICMSPrevistoPagtoAntecip::vICMSPrevisto>(tcDe2, "#249", "vICMSPrevisto", 1, 15, 1,
                                                       "Valor do ICMS a incidir no momento do fornecimento futuro."),
};
// Both lines are optional, so a document that declares neither a tax total nor notes to the tax
// authority passes without alerts.
inline constexpr TCampo kImpTotais[] = {
    Campo<&TImp::vTotTrib>(tcDe2, "#250", "vTotTrib", 1, 15, 0, "Valor do Componente"),
    Campo<&TImp::infAdFisco>(tcStr, "#251", "infAdFisco", 1, 2000, 0, "Informações adicionais de interesse do Fisco"),
};
// Shares #250 with vTotTrib although it is another amount and another member. As a table of its
// own it can be placed after further tax groups instead of directly behind vTotTrib.
inline constexpr TCampo kImpvTotDFe[] = {
    Campo<&TImp::vTotDFe>(tcDe2, "#250", "vTotDFe", 1, 15, 0, "Valor total do documento fiscal"),
};
// All seven values are required, including the fund's share, so a zero rate or amount still has to
// be accounted for. Rates come before amounts. The last four share #247, which leaves the tag as
// the only way to tell their alerts apart.
inline constexpr TCampo kICMSUFFim[] = {
    Campo<&TICMSUFFim::vBCUFFim>(tcDe2, "#244", "vBCUFFim", 1, 15, 1, "Valor da BC do ICMS"),
    Campo<&TICMSUFFim::pFCPUFFim>(tcDe2, "#245", "pFCPUFFim", 1, 5, 1, "Alíquota do imposto"),
    Campo<&TICMSUFFim::pICMSUFFim>(tcDe2, "#246", "pICMSUFFim", 1, 5, 1, "Alíquota do imposto"),
    Campo<&TICMSUFFim::pICMSInter>(tcDe2, "#247", "pICMSInter", 1, 5, 1, "Alíquota do imposto"),
    Campo<&TICMSUFFim::vFCPUFFim>(tcDe2, "#247", "vFCPUFFim", 1, 15, 1, "Valor do ICMS"),
    Campo<&TICMSUFFim::vICMSUFFim>(tcDe2, "#247", "vICMSUFFim", 1, 15, 1, "Valor do ICMS"),
    Campo<&TICMSUFFim::vICMSUFIni>(tcDe2, "#247", "vICMSUFIni", 1, 15, 1, "Valor do ICMS"),
};
// The federal taxes are split around INSS, whose occurrence varies. The full sequence is this
// table, then one of the two INSS tables, then kInfTribFedDepois, which gives PIS, COFINS, IR,
// INSS and CSLL.
inline constexpr TCampo kInfTribFedAntes[] = {
    Campo<&TinfTribFed::vPIS>(tcDe2, "#244", "vPIS", 1, 15, 0, "Valor do PIS"),
    Campo<&TinfTribFed::vCOFINS>(tcDe2, "#244", "vCOFINS", 1, 15, 0, "Valor do COFINS"),
    Campo<&TinfTribFed::vIR>(tcDe2, "#244", "vIR", 1, 15, 0, "Valor do IR"),
};
// The optional variant, and the source from which kInfTribFedINSSExigido is copied. The two are
// alternatives, and using both would write vINSS twice.
inline constexpr TCampo kInfTribFedINSS[] = {
    Campo<&TinfTribFed::vINSS>(tcDe2, "#244", "vINSS", 1, 15, 0, "Valor do INSS"),
};
// A lambda called on the spot, while compiling, copies the field and makes it required, the
// reverse of what Opcionais does. The size is fixed at 1, so a second line added to
// kInfTribFedINSS would not be carried over.
inline constexpr auto kInfTribFedINSSExigido = [] {
  std::array<TCampo, 1> r{kInfTribFedINSS[0]};
  // Only the occurrence changes; tag, id and the size of up to 15 remain those of the optional
  // form.
  r[0].ocorrencias = 1;
  return r;
}();
// Closes the group after INSS and is independent of which INSS variant was used.
inline constexpr TCampo kInfTribFedDepois[] = {
    Campo<&TinfTribFed::vCSLL>(tcDe2, "#244", "vCSLL", 1, 15, 0, "Valor do CSLL"),
};

// ---- normal CT-e: cargo, documents, insurance ----
inline constexpr TCampo kInfCarga[] = {
    Campo<&TInfCarga::vCarga>(tcDe2, "#254", "vCarga", 1, 15, 1, "Valor total da mercadoria"),
    Campo<&TInfCarga::proPred>(tcStr, "#255", "proPred", 1, 60, 1, "Produto predominante"),
    Campo<&TInfCarga::xOutCat>(tcStr, "#256", "xOutCat", 1, 30, 0, "Outras características da carga"),
};
inline constexpr TCampo kInfCargaAverb[] = {
    Campo<&TInfCarga::vCargaAverb>(tcDe2, "#250", "vCargaAverb", 1, 15, 0, "Valor total da mercadoria", 3.0),
};
// Writing and reading are not mirror images for cUnid: UnidMedToStr gives the code, while
// UnidMedDoNumero takes the number as the enumerator's own value. "01" comes back as the same unit
// only while enumerator numbers equal the written codes, so reordering TUnidMed would break
// reading without a compile error.
inline constexpr TCampo kInfQ[] = {
    CampoCodigo<&TInfQCollectionItem::cUnid, dfe::UnidMedToStr, UnidMedDoNumero>(
        tcStr, "#258", "cUnid", 2, 2, 1, "Código da unidade de medida"),
    Campo<&TInfQCollectionItem::tpMed>(tcStr, "#259", "tpMed", 1, 20, 1, "Tipo da Medida"),
    Campo<&TInfQCollectionItem::qCarga>(tcDe4, "#260", "qCarga", 1, 15, 1, "Quantidade"),
};
// A number written with its digits only and read back as it stands.
inline std::string SoDigitos(const std::string& s) {
  // The comparison with '0' and '9' works on plain ASCII and does not depend on the locale.
  // "12.345-6" becomes "123456", leading zeros stay, and a text without digits gives an empty
  // string.
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}
// An identity function, needed because CampoCodigo wants a converter for reading. A number read as
// "12.345" therefore keeps its point in the model and loses it only when written again through
// SoDigitos.
inline std::string ComoLido(std::string_view s) { return std::string(s); }
// nDoc passes through CampoCodigo although it is no code: that is how a filter gets applied to the
// written text while the read text stays whole. ModeloNF uses the converter form without a flag.
// The tax amounts are all required, even for an invoice without substitution tax, while order
// numbers, weight, PIN and forecast may be missing.
inline constexpr TCampo kInfNFCabeca[] = {
    Campo<&TInfNFCollectionItem::nRoma>(tcStr, "#263", "nRoma", 1, 20, 0, "Numero do Romaneio"),
    Campo<&TInfNFCollectionItem::nPed>(tcStr, "#264", "nPed", 1, 20, 0, "Numero do Pedido"),
    CampoCodigo<&TInfNFCollectionItem::modelo, ModeloNFToStr, static_cast<TModeloNF (*)(std::string_view)>(StrToModeloNF)>(
        tcStr, "#265", "mod", 2, 2, 1, "Modelo do Documento Fiscal"),
    Campo<&TInfNFCollectionItem::serie>(tcStr, "#266", "serie", 1, 3, 1, "Série do Documento Fiscal"),
    CampoCodigo<&TInfNFCollectionItem::nDoc, SoDigitos, ComoLido>(tcStr, "#267", "nDoc", 1, 20, 1,
                                                                 "Número da Nota Fiscal"),
    Campo<&TInfNFCollectionItem::dEmi>(tcDat, "#268", "dEmi", 10, 10, 1, "Data de emissão"),
    Campo<&TInfNFCollectionItem::vBC>(tcDe2, "#269", "vBC", 1, 15, 1, "Valor da BC do ICMS"),
    Campo<&TInfNFCollectionItem::vICMS>(tcDe2, "#270", "vICMS", 1, 15, 1, "Valor do ICMS"),
    Campo<&TInfNFCollectionItem::vBCST>(tcDe2, "#271", "vBCST", 1, 15, 1, "Valor da BC do ICMS ST"),
    Campo<&TInfNFCollectionItem::vST>(tcDe2, "#272", "vST", 1, 15, 1, "Valor do ICMS Substituição Tributária"),
    Campo<&TInfNFCollectionItem::vProd>(tcDe2, "#273", "vProd", 1, 15, 1, "Valor Total Bruto dos Produtos ou Serviços"),
    Campo<&TInfNFCollectionItem::vNF>(tcDe2, "#274", "vNF", 1, 15, 1, "Valor Total do DF-e"),
    Campo<&TInfNFCollectionItem::nCFOP>(tcInt, "#275", "nCFOP", 4, 4, 1, "CFOP"),
    Campo<&TInfNFCollectionItem::nPeso>(tcDe3, "#276", "nPeso", 1, 15, 0, "Peso"),
    Campo<&TInfNFCollectionItem::PIN>(tcStr, "#277", "PIN", 2, 9, 0, "Inscrição na SUFRAMA"),
    Campo<&TInfNFCollectionItem::dPrev>(tcDat, "#278", "dPrev", 10, 10, 0, "Data prevista de entrega"),
};
// What remains of an electronic invoice beside its access key. The key identifies the document, so
// amounts and dates of issue are not repeated as they are in kInfNFCabeca.
inline constexpr TCampo kInfNFeResto[] = {
    Campo<&TInfNFeCollectionItem::PIN>(tcStr, "#299", "PIN", 2, 9, 0, "Inscrição na SUFRAMA"),
    Campo<&TInfNFeCollectionItem::dPrev>(tcDat, "#300", "dPrev", 10, 10, 0, "Data prevista de entrega"),
};
// Only the type is required. A document of any other kind may lack number, date or value, so a
// reader of the model must be ready for each of them to be empty.
inline constexpr TCampo kInfOutros[] = {
    CampoCodigo<&TInfOutrosCollectionItem::tpDoc, TipoDocumentoToStr,
                static_cast<TTipoDocumento (*)(bool&, std::string_view)>(StrToTipoDocumento)>(
        tcStr, "#320", "tpDoc", 2, 2, 1, "Tipo de documento originário"),
    Campo<&TInfOutrosCollectionItem::descOutros>(tcStr, "#321", "descOutros", 1, 100, 0, "Descrição"),
    Campo<&TInfOutrosCollectionItem::nDoc>(tcStr, "#322", "nDoc", 1, 20, 0, "Numero do Documento Fiscal"),
    Campo<&TInfOutrosCollectionItem::dEmi>(tcDat, "#323", "dEmi", 10, 10, 0, "Data de emissão"),
    Campo<&TInfOutrosCollectionItem::vDocFisc>(tcDe2, "#324", "vDocFisc", 1, 15, 0, "Valor do documento"),
    Campo<&TInfOutrosCollectionItem::dPrev>(tcDat, "#325", "dPrev", 10, 10, 0, "Data prevista de entrega"),
};
// Identifies one cargo unit. Its seals form a list of another item type and so go through kLacre,
// once per seal.
inline constexpr TCampo kInfUnidCarga[] = {
    CampoCodigo<&TinfUnidCargaCollectionItem::tpUnidCarga, dfe::UnidCargaToStr,
                LerCodigo<dfe::TUnidCarga, dfe::StrToUnidCarga>>(tcStr, "#292", "tpUnidCarga", 1, 1, 1,
                                                                   "Tipo de Unidade de Carga"),
    Campo<&TinfUnidCargaCollectionItem::idUnidCarga>(tcStr, "#293", "idUnidCarga", 1, 20, 1,
                                                     "Identificação da Unidade de Carga"),
};
// The counterpart of kInfUnidCarga for transport units, with the same shape but other enumerations
// and ids. A code of one is not valid for the other simply because both are a single character.
inline constexpr TCampo kInfUnidTransp[] = {
    CampoCodigo<&TinfUnidTranspCollectionItem::tpUnidTransp, dfe::UnidTranspToStr,
                LerCodigo<dfe::TUnidTransp, dfe::StrToUnidTransp>>(tcStr, "#280", "tpUnidTransp", 1, 1, 1,
                                                                     "Tipo de Unidade de Transporte"),
    Campo<&TinfUnidTranspCollectionItem::idUnidTransp>(tcStr, "#281", "idUnidTransp", 1, 20, 1,
                                                       "Identificação da Unidade de Transporte"),
};
// One seal per run. kLacRodo covers the same member with the same tag and limits under another id,
// so a changed length belongs in both.
inline constexpr TCampo kLacre[] = {
    Campo<&TLacreCollectionItem::nLacre>(tcStr, "#295", "nLacre", 1, 20, 1, "Número dos Lacres"),
};
// The party responsible must be given even when insurer and policy are unknown, since those two
// are optional.
inline constexpr TCampo kSeg[] = {
    CampoCodigo<&TSegCollectionItem::respSeg, RspSegToStr, static_cast<TRspSeg (*)(bool&, std::string_view)>(StrToRspSeg)>(
        tcStr, "#361", "respSeg", 1, 1, 1, "Responsável pelo Seguro"),
    Campo<&TSegCollectionItem::xSeg>(tcStr, "#362", "xSeg", 1, 30, 0, "Nome da Seguradora"),
    Campo<&TSegCollectionItem::nApol>(tcStr, "#363", "nApol", 1, 20, 0, "Número da Apólice"),
};
// The endorsement number and its value stand apart from the insurer lines, so they can be left out
// as a pair. This vCarga belongs to the insurance item and is not the vCarga of TInfCarga.
inline constexpr TCampo kSegAverbacao[] = {
    Campo<&TSegCollectionItem::nAver>(tcStr, "#364", "nAver", 1, 20, 0, "Número da Averbação"),
    Campo<&TSegCollectionItem::vCarga>(tcDe2, "#365", "vCarga", 1, 15, 0, "Valor da mercadoria para efeito de averbação"),
};
// The description runs before kInfServicoQ; the ids #133 and #135 leave room for an element
// between the two.
inline constexpr TCampo kInfServico[] = {
    Campo<&TInfServico::xDescServ>(tcStr, "#133", "xDescServ", 1, 30, 1, "Descrição do Serviço"),
};
// Holds only the quantity of a service. The tag qCarga also occurs in kInfQ and kDetGTVQ, each
// time on another struct, so a search by tag alone finds three unrelated members.
inline constexpr TCampo kInfServicoQ[] = {
    Campo<&TInfServico::qCarga>(tcDe4, "#135", "qCarga", 1, 15, 1, "Quantidade de Carga"),
};
// Every line is optional and the amounts are independent of each other. For an original value of
// 1000.00 and a discount of 50.00 nobody here derives the 950.00; vLiq must be filled in by
// whoever builds the model.
inline constexpr TCampo kFat[] = {
    Campo<&TFat::nFat>(tcStr, "#386", "nFat", 1, 60, 0, "Número da fatura"),
    Campo<&TFat::vOrig>(tcDe2, "#387", "vOrig", 1, 15, 0, "Valor Original da Fatura"),
    Campo<&TFat::vDesc>(tcDe2, "#388", "vDesc", 1, 15, 0, "Valor do desconto"),
    Campo<&TFat::vLiq>(tcDe2, "#389", "vLiq", 1, 15, 0, "Valor Líquido da Fatura"),
};
// One instalment per run. Number, due date and value can each be missing, and the sum of the
// instalments is not compared with the invoice.
inline constexpr TCampo kDup[] = {
    Campo<&TDupCollectionItem::nDup>(tcStr, "#391", "nDup", 1, 60, 0, "Número da duplicata"),
    Campo<&TDupCollectionItem::dVenc>(tcDat, "#392", "dVenc", 10, 10, 0, "Data de vencimento"),
    Campo<&TDupCollectionItem::vDup>(tcDe2, "#393", "vDup", 1, 15, 0, "Valor da duplicata"),
};

// A vehicle identification number has exactly 17 characters, hence the equal limits. Everything is
// required, so each new vehicle needs its own unit value and freight.
inline constexpr TCampo kVeicNovos[] = {
    Campo<&TVeicNovosCollectionItem::chassi>(tcStr, "#378", "chassi", 17, 17, 1, "Número do chassi"),
    Campo<&TVeicNovosCollectionItem::cCor>(tcStr, "#379", "cCor", 1, 4, 1, "Cor do Veículo"),
    Campo<&TVeicNovosCollectionItem::xCor>(tcStr, "#380", "xCor", 1, 40, 1, "Descrição da Cor"),
    Campo<&TVeicNovosCollectionItem::cMod>(tcStr, "#381", "cMod", 1, 6, 1, "Modelo do Veículo"),
    Campo<&TVeicNovosCollectionItem::vUnit>(tcDe2, "#382", "vUnit", 1, 15, 1, "Valor Unitário do Veículo"),
    Campo<&TVeicNovosCollectionItem::vFrete>(tcDe2, "#383", "vFrete", 1, 15, 1, "Frete Unitário"),
};

// ---- road modal ----
inline constexpr TCampo kOcc[] = {
    Campo<&TOccCollectionItem::serie>(tcStr, "#07", "serie", 1, 3, 0, "Série do Documento Fiscal"),
    Campo<&TOccCollectionItem::nOcc>(tcInt, "#08", "nOcc", 1, 6, 1, "Número da Ordem de Coleta"),
    Campo<&TOccCollectionItem::dEmi>(tcDat, "#09", "dEmi", 10, 10, 1, "Data de emissão"),
};
// Optional internal code of the collection order's issuer, kept apart from kEmiOccUF because the
// ids #12 and #14 leave room for a registration between them.
inline constexpr TCampo kEmiOccInterno[] = {
    Campo<&TEmiOCC::cInt>(tcStr, "#12", "cInt", 1, 10, 0, "Código interno do emitente"),
};
// The state closes the issuer's lines and is required, unlike the internal code, so an issuer
// without it raises an alert.
inline constexpr TCampo kEmiOccUF[] = {
    Campo<&TEmiOCC::UF>(tcStr, "#14", "UF", 2, 2, 1, "Código IBGE da UF"),
};

// Layout 2.00 of the road modal: delivery forecast, load and CIOT after
// RNTRC; then the toll vouchers, the vehicles and drivers of a full load,
// the seals.
inline constexpr TCampo kRodo200[] = {
    Campo<&TRodo::dPrev>(tcDat, "#03", "dPrev", 10, 10, 1, "Data prevista de entrega"),
    CampoCodigo<&TRodo::lota, LotacaoToStr, static_cast<TLotacao (*)(bool&, std::string_view)>(StrToLotacao)>(
        tcStr, "#04", "lota", 1, 1, 1, "Indicador de lotação"),
    Campo<&TRodo::CIOT>(tcStr, "#05", "CIOT", 12, 12, 0, "Código Identificador da Operação de Transporte"),
};
// The supplier's and the payer's CNPJ are ordinary 14-character texts here. As text they keep
// leading zeros, which a numeric kind would drop. Only the payer may be missing.
inline constexpr TCampo kValePed[] = {
    Campo<&TValePedCollectionItem::CNPJForn>(tcStr, "#17", "CNPJForn", 14, 14, 1, "CNPJ(MF)"),
    Campo<&TValePedCollectionItem::nCompra>(tcStr, "#18", "nCompra", 1, 20, 1, "Número do Comprovante de Compra"),
    Campo<&TValePedCollectionItem::CNPJPg>(tcStr, "#19", "CNPJPg", 14, 14, 0, "CNPJ(MF)"),
    Campo<&TValePedCollectionItem::vValePed>(tcDe2, "#20", "vValePed", 1, 15, 1, "Valor do Vale-Pedagio"),
};
// Weights and volume are whole numbers, so fractions must be rounded before the table runs. The
// converters differ in form: tpProp and tpVeic use the one with a flag, tpRod and tpCar the one
// with the text alone. RENAVAM is required here but optional in kVeicOS.
inline constexpr TCampo kVeicRodo[] = {
    Campo<&TVeicCollectionItem::cInt>(tcStr, "#22", "cInt", 1, 10, 0, "Código interno do Veículo"),
    Campo<&TVeicCollectionItem::RENAVAM>(tcStr, "#23", "RENAVAM", 9, 11, 1, "RENAVAM"),
    Campo<&TVeicCollectionItem::placa>(tcStr, "#24", "placa", 1, 7, 1, "Placa do Veículo"),
    Campo<&TVeicCollectionItem::tara>(tcInt, "#25", "tara", 1, 6, 1, "Tara em KG"),
    Campo<&TVeicCollectionItem::capKG>(tcInt, "#26", "capKG", 1, 6, 1, "Capacidade em KG"),
    Campo<&TVeicCollectionItem::capM3>(tcInt, "#27", "capM3", 1, 3, 1, "Capacidade em M3"),
    CampoCodigo<&TVeicCollectionItem::tpProp, TipoPropriedadeToStr,
                static_cast<TTipoPropriedade (*)(bool&, std::string_view)>(StrToTipoPropriedade)>(
        tcStr, "#28", "tpProp", 1, 1, 1, "Tipo de Proprietário"),
    CampoCodigo<&TVeicCollectionItem::tpVeic, TipoVeiculoToStr,
                static_cast<TTipoVeiculo (*)(bool&, std::string_view)>(StrToTipoVeiculo)>(
        tcStr, "#29", "tpVeic", 1, 1, 1, "Tipo de Veículo"),
    CampoCodigo<&TVeicCollectionItem::tpRod, dfe::TipoRodadoToStr,
                static_cast<dfe::TTipoRodado (*)(std::string_view)>(dfe::StrToTipoRodado)>(
        tcStr, "#30", "tpRod", 2, 2, 1, "Tipo de Rodado"),
    CampoCodigo<&TVeicCollectionItem::tpCar, dfe::TipoCarroceriaToStr,
                static_cast<dfe::TTipoCarroceria (*)(std::string_view)>(dfe::StrToTipoCarroceria)>(
        tcStr, "#31", "tpCar", 2, 2, 1, "Tipo de Carroceria"),
    Campo<&TVeicCollectionItem::UF>(tcStr, "#32", "UF", 2, 2, 1, "Código IBGE da UF"),
};
// The owner of a vehicle after its document and RNTRC; IE and UF by hand.
inline constexpr TCampo kPropRodoNome[] = {
    Campo<&TProp::xNome>(tcStr, "#37", "xNome", 2, 60, 1, "Razão social ou Nome"),
};
// This tpProp is the owner's, of type dfe::TtpProp, while the tpProp in kVeicRodo is the
// vehicle's, of type TTipoPropriedade. The tag is the same, the enumerations are not, so their
// converters cannot be exchanged.
inline constexpr TCampo kPropRodoFim[] = {
    Campo<&TProp::UF>(tcStr, "#39", "UF", 2, 2, 1, "Código IBGE da UF"),
    CampoCodigo<&TProp::tpProp, dfe::tpPropToStr, static_cast<dfe::TtpProp (*)(std::string_view)>(dfe::StrTotpProp)>(
        tcStr, "#40", "tpProp", 1, 1, 1, "Tipo de Proprietário"),
};
// Uses the item type of kLacre, with the id of the road modal so that an alert points to the right
// group.
inline constexpr TCampo kLacRodo[] = {
    Campo<&TLacreCollectionItem::nLacre>(tcStr, "#42", "nLacre", 1, 20, 1, "Número dos Lacres"),
};
// The CPF is text of exactly 11 characters for the sake of leading zeros; name and document are
// both required for each driver.
inline constexpr TCampo kMoto[] = {
    Campo<&TMotoCollectionItem::xNome>(tcStr, "#44", "xNome", 2, 60, 1, "Razão social ou Nome"),
    Campo<&TMotoCollectionItem::CPF>(tcStr, "#45", "CPF", 11, 11, 1, "CPF"),
};

// ---- air, waterway, railway, pipeline, multimodal ----
inline constexpr TCampo kAereo[] = {
    Campo<&TAereo::nMinu>(tcInt, "#02", "nMinu", 9, 9, 0, "Número da Minuta"),
    Campo<&TAereo::nOCA>(tcStr, "#03", "nOCA", 11, 11, 0, "Número Operacional do Conhecimento Aéreo"),
    Campo<&TAereo::dPrevAereo>(tcDat, "#04", "dPrevAereo", 10, 10, 0, "Data prevista de entrega"),
};
// Layout 2.00 only.
inline constexpr TCampo kAereo200[] = {
    Campo<&TAereo::xLAgEmi>(tcStr, "#05", "xLAgEmi", 1, 20, 0, "Identificação do Emissor"),
    Campo<&TAereo::IdT>(tcStr, "#06", "IdT", 1, 14, 0, "Identificação Interna do Tomador"),
};
// Exactly three characters whenever the table runs. It is separate from kNatCarga, so the special
// handling code can be left out while the dimension is written.
inline constexpr TCampo kNatCargaIMP[] = {
    Campo<&TNatCarga::cIMP>(tcStr, "#14", "cIMP", 3, 3, 1, "Carga Especial"),
};
// Optional as a whole: an empty dimension gives no element, but a filled one must have 5 to 14
// characters.
inline constexpr TCampo kNatCarga[] = {
    Campo<&TNatCarga::xDime>(tcStr, "#12", "xDime", 5, 14, 0, "Dimensão"),
};
// Class and value are required and the tariff code between them is not, so a missing cTar brings
// vTar directly after CL.
inline constexpr TCampo kTarifa[] = {
    Campo<&TTarifa::CL>(tcStr, "#08", "CL", 1, 2, 1, "Classe"),
    Campo<&TTarifa::cTar>(tcStr, "#09", "cTar", 1, 4, 0, "Código da Tarifa"),
    Campo<&TTarifa::vTar>(tcDe2, "#10", "vTar", 1, 15, 1, "Valor da Tarifa"),
};
// Dangerous goods of layouts 3.00/4.00: qTotProd and uniAP go in infTotAP.
inline constexpr TCampo kPeri[] = {
    Campo<&TPeriCollectionItem::nONU>(tcStr, "#13", "nONU", 1, 4, 1, "Número ONU/UN"),
    Campo<&TPeriCollectionItem::qTotEmb>(tcStr, "#14", "qTotEmb", 1, 20, 1, "Quantidade Total de Embalagens"),
};
// Dangerous goods of layout 2.00 (the normal CT-e's own list).
inline constexpr TCampo kPeri200[] = {
    Campo<&TPeriCollectionItem::nONU>(tcStr, "#370", "nONU", 1, 4, 1, "Número ONU/UN"),
    Campo<&TPeriCollectionItem::xNomeAE>(tcStr, "#371", "xNomeAE", 1, 150, 1, "Nome apropriado para embarque do produto"),
    Campo<&TPeriCollectionItem::xClaRisco>(tcStr, "#372", "xClaRisco", 1, 40, 1, "Classe e Risco secundário"),
    Campo<&TPeriCollectionItem::grEmb>(tcStr, "#373", "grEmb", 1, 6, 0, "Grupo de Embalagem"),
    Campo<&TPeriCollectionItem::qTotProd>(tcStr, "#374", "qTotProd", 1, 20, 1, "Quantidade total por produto"),
    Campo<&TPeriCollectionItem::qVolTipo>(tcStr, "#375", "qVolTipo", 1, 60, 0, "Quantidade e tipo de volumes"),
    Campo<&TPeriCollectionItem::pontoFulgor>(tcStr, "#376", "pontoFulgor", 1, 6, 0, "Ponto de Fulgor"),
};
// Completes kPeri for the newer layouts. It must not be combined with kPeri200, which already
// lists qTotProd, or the quantity would be written twice for the same item.
inline constexpr TCampo kInfTotAP[] = {
    Campo<&TPeriCollectionItem::qTotProd>(tcStr, "#16", "qTotProd", 1, 20, 1, "Quantidade total por produto"),
    CampoCodigo<&TPeriCollectionItem::uniAP, UniMedToStr, static_cast<TpUniMed (*)(bool&, std::string_view)>(StrToUniMed)>(
        tcStr, "#17", "uniAP", 1, 1, 1, "Unidade de Medida"),
};
// Both amounts are required for waterway transport. They are the head of the group, and the
// booking lines of layout 2.00 come directly after them.
inline constexpr TCampo kAquav[] = {
    Campo<&TAquav::vPrest>(tcDe2, "#02", "vPrest", 1, 15, 1, "Valor da prestação BC do AFRMM"),
    Campo<&TAquav::vAFRMM>(tcDe2, "#03", "vAFRMM", 1, 15, 1, "Valor da AFRMM"),
};
// Layout 2.00 only, between the AFRMM and the ship.
inline constexpr TCampo kAquavBooking200[] = {
    Campo<&TAquav::nBooking>(tcStr, "#04", "nBooking", 1, 10, 0, "Número do Booking"),
    Campo<&TAquav::nCtrl>(tcStr, "#05", "nCtrl", 1, 10, 0, "Número de Controle"),
};
// The ship has its own table because what surrounds it varies: the booking lines may precede it,
// and a list of barges follows.
inline constexpr TCampo kAquavNavio[] = {
    Campo<&TAquav::xNavio>(tcStr, "#06", "xNavio", 1, 60, 1, "Identificação do Navio"),
};
// One barge per run, between the ship and kAquavViagem. With no barges the table is not run at
// all, because an item without a name would raise an alert.
inline constexpr TCampo kBalsa[] = {
    Campo<&TBalsaCollectionItem::xBalsa>(tcStr, "#08", "xBalsa", 1, 60, 1, "Identificador da Balsa"),
};
// The voyage number may be missing, but the direction may not, so the member's initial value is
// what gets written when nobody sets it.
inline constexpr TCampo kAquavViagem[] = {
    Campo<&TAquav::nViag>(tcStr, "#09", "nViag", 1, 10, 0, "Número da Viagem"),
    CampoCodigo<&TAquav::direc, DirecaoToStr, static_cast<TDirecao (*)(bool&, std::string_view)>(StrToDirecao)>(
        tcStr, "#10", "direc", 1, 1, 1, "Direção"),
};
// Layout 2.00 only, between the direction and the IRIN.
inline constexpr TCampo kAquavPortos200[] = {
    Campo<&TAquav::prtEmb>(tcStr, "#11", "prtEmb", 1, 60, 0, "Porto de Embarque"),
    Campo<&TAquav::prtTrans>(tcStr, "#12", "prtTrans", 1, 60, 0, "Porto de Transbordo"),
    Campo<&TAquav::prtDest>(tcStr, "#13", "prtDest", 1, 60, 0, "Porto de Destino"),
    CampoCodigoSePreenchido<&TAquav::tpNav, dfe::TipoNavegacaoToStr,
                            LerCodigo<dfe::TTipoNavegacao, dfe::StrToTipoNavegacao>>(
        tcStr, "#14", "tpNav", 1, 1, 1, "Tipo de Navegação"),
};
// Required in every case where the table runs; the ports of layout 2.00 have to be written before
// it to keep their place.
inline constexpr TCampo kAquavIrin[] = {
    Campo<&TAquav::irin>(tcStr, "#15", "irin", 1, 10, 1, "Irin do navio sempre deverá ser informado"),
};
// The same member as in kAquavPortos200, but optional here and under #28 instead of #14. Only one
// of the two may be used for a document. Reading keeps tpNav when the element is missing or empty,
// in both.
inline constexpr TCampo kAquavNavegacao[] = {
    CampoCodigoSePreenchido<&TAquav::tpNav, dfe::TipoNavegacaoToStr,
                            LerCodigo<dfe::TTipoNavegacao, dfe::StrToTipoNavegacao>>(
        tcStr, "#28", "tpNav", 1, 1, 0, "Tipo de Navegação"),
};
// Identifies one container. Its seals and invoices are lists of their own, the invoices described
// by the two tables that follow.
inline constexpr TCampo kDetCont[] = {
    Campo<&TdetContCollectionItem::nCont>(tcStr, "#17", "nCont", 1, 20, 1, "Identificação do Container"),
};
// A paper invoice in a container, known by series and number. unidRat is for the case where one
// invoice is spread over several containers, and it is optional because many are not.
inline constexpr TCampo kInfNFAquav[] = {
    Campo<&TInfNFAquavCollectionItem::serie>(tcStr, "#22", "serie", 1, 3, 1, "Série do Documento Fiscal"),
    Campo<&TInfNFAquavCollectionItem::nDoc>(tcStr, "#23", "nDoc", 1, 20, 1, "Número da Nota Fiscal"),
    Campo<&TInfNFAquavCollectionItem::unidRat>(tcDe2, "#24", "unidRat", 1, 5, 0, "Quantidade Rateada"),
};
// Only the share is listed, since the electronic invoice is identified by its key, which is
// handled outside the table.
inline constexpr TCampo kInfNFeAquavRateio[] = {
    Campo<&TInfNFeAquavCollectionItem::unidRat>(tcDe2, "#27", "unidRat", 1, 5, 0, "Quantidade Rateada"),
};
// The kind of traffic comes first because the mutual traffic data depends on it; the table itself
// does not enforce that link.
inline constexpr TCampo kFerrov[] = {
    CampoCodigo<&TFerrov::tpTraf, TipoTrafegoToStr, static_cast<TTipoTrafego (*)(bool&, std::string_view)>(StrToTipoTrafego)>(
        tcStr, "#02", "tpTraf", 1, 1, 1, "Tipo de Tráfego"),
};
// Kept apart from tpTraf so that the mutual traffic group can stand before the flow in one layout
// and be absent in another.
inline constexpr TCampo kFerrovFluxo[] = {
    Campo<&TFerrov::fluxo>(tcStr, "#22", "fluxo", 1, 10, 1, "Fluxo Ferroviário"),
};
// respFat and ferrEmi share one enumeration and its converters but answer different questions, who
// bills and who issues. Exchanging the two member pointers would compile and silently swap the
// answers.
inline constexpr TCampo kTrafMut[] = {
    CampoCodigo<&TTrafMut::respFat, TrafegoMutuoToStr, static_cast<TTrafegoMutuo (*)(bool&, std::string_view)>(StrToTrafegoMutuo)>(
        tcStr, "#04", "respFat", 1, 1, 1, "Responsável pelo Faturamento"),
    CampoCodigo<&TTrafMut::ferrEmi, TrafegoMutuoToStr, static_cast<TTrafegoMutuo (*)(bool&, std::string_view)>(StrToTrafegoMutuo)>(
        tcStr, "#05", "ferrEmi", 1, 1, 1, "Ferrovia Emitente do CTe"),
};
// From layout 3.00 on the freight value is the mutual traffic's.
inline constexpr TCampo kTrafMutFrete[] = {
    Campo<&TTrafMut::vFrete>(tcDe2, "#06", "vFrete", 1, 15, 0, "Valor Total do Frete"),
};
// Layout 2.00: the train and the freight value follow the flow; the wagons
// come after the railways involved.
inline constexpr TCampo kFerrov200[] = {
    Campo<&TFerrov::idTrem>(tcStr, "#07", "idTrem", 1, 7, 0, "Identificação do Trem"),
    Campo<&TFerrov::vFrete>(tcDe2, "#08", "vFrete", 1, 15, 0, "Valor Total do Frete"),
};
// A wagon number has exactly eight digits, at most 99999999, so it fits an int. Real and
// chargeable weight are both required, while capacity and wagon type are not.
inline constexpr TCampo kDetVag[] = {
    Campo<&TDetVagCollectionItem::nVag>(tcInt, "#24", "nVag", 8, 8, 1, "Identificação do vagão"),
    Campo<&TDetVagCollectionItem::cap>(tcDe2, "#25", "cap", 1, 5, 0, "Capacidade em Toneladas"),
    Campo<&TDetVagCollectionItem::tpVag>(tcStr, "#26", "tpVag", 3, 3, 0, "Tipo de Vagão"),
    Campo<&TDetVagCollectionItem::pesoR>(tcDe2, "#27", "pesoR", 1, 5, 1, "Peso Real em Toneladas"),
    Campo<&TDetVagCollectionItem::pesoBC>(tcDe2, "#28", "pesoBC", 1, 5, 1, "Peso Base de Calculo de Frete em Toneladas"),
};
// The internal code of a railway involved, optional, and separate from the name because #11 and
// #13 leave room for an element between them.
inline constexpr TCampo kFerroEnvInterno[] = {
    Campo<&TFerroEnvCollectionItem::cInt>(tcStr, "#11", "cInt", 1, 10, 0, "Código interno da Ferrovia envolvida"),
};
// The name is required for every railway listed, unlike the internal code; run this table once per
// item after the lines that identify the railway.
inline constexpr TCampo kFerroEnvNome[] = {
    Campo<&TFerroEnvCollectionItem::xNome>(tcStr, "#13", "xNome", 2, 60, 1, "Razão social ou Nome"),
};
// dRefPgto has #10 but stands between #04 and #05: the position in the array sets the order, not
// the id, so sorting by id would change the XML. tcDe6 is written with its namespace because it is
// not among the names imported at the top. The dates of start and end are the only required lines.
inline constexpr TCampo kDuto[] = {
    Campo<&TDuto::vTar>(dfe::tcDe6, "#02", "vTar", 1, 15, 0, "Valor da Tarifa"),
    Campo<&TDuto::dIni>(tcDat, "#03", "dIni", 10, 10, 1, "Data inicial"),
    Campo<&TDuto::dFim>(tcDat, "#04", "dFim", 10, 10, 1, "Data final"),
    Campo<&TDuto::dRefPgto>(tcDat, "#10", "dRefPgto", 10, 10, 0, "Data de referência do pagamento"),
    CampoCodigo<&TDuto::classDuto, classDutoToStr, static_cast<TclassDuto (*)(std::string_view)>(StrToclassDuto)>(
        tcStr, "#05", "classDuto", 1, 1, 0, "Classificação do Dutoviário"),
    CampoCodigo<&TDuto::tpContratacao, tpContratacaoToStr,
                static_cast<TtpContratacao (*)(std::string_view)>(StrTotpContratacao)>(
        tcStr, "#06", "tpContratacao", 1, 1, 0, "Tipo de contratação do serviço de transporte (apenas para gasoduto)"),
    Campo<&TDuto::codPontoEntrada>(tcStr, "#07", "codPontoEntrada", 2, 20, 0, "Código do Ponto de Entrada"),
    Campo<&TDuto::codPontoSaida>(tcStr, "#08", "codPontoSaida", 2, 20, 0, "Código do Ponto de Saída"),
    Campo<&TDuto::nContrato>(tcStr, "#09", "nContrato", 2, 20, 0, "Número do Contrato de Capacidade"),
};
// The certificate number is free text of up to 255 characters, and the negotiable indicator is
// always required with it. Insurance follows in the next two tables.
inline constexpr TCampo kMultimodal[] = {
    Campo<&TMultimodal::COTM>(tcStr, "#02", "COTM", 1, 255, 1,
                              "Número do Certificado do Operador de Transporte Multimodal"),
    CampoCodigo<&TMultimodal::indNegociavel, indNegociavelToStr,
                static_cast<TindNegociavel (*)(bool&, std::string_view)>(StrToindNegociavel)>(
        tcStr, "#03", "indNegociavel", 1, 1, 1, "Indicador Negociável"),
};
// Insurance data of the multimodal operator sits directly in TMultimodal, not in a TSeg item, so
// kSeg cannot be reused here.
inline constexpr TCampo kInfSegNome[] = {
    Campo<&TMultimodal::xSeg>(tcStr, "#06", "xSeg", 1, 30, 0, "Nome da Seguradora"),
};
// Policy and endorsement come after the insurer's name, with #07 left free between them. Both are
// optional, so an insurer can be given without either.
inline constexpr TCampo kSegMultimodal[] = {
    Campo<&TMultimodal::nApol>(tcStr, "#08", "nApol", 1, 20, 0, "Número da Apólice"),
    Campo<&TMultimodal::nAver>(tcStr, "#09", "nAver", 1, 20, 0, "Número da Averbação"),
};

// ---- CT-e OS road ----
inline constexpr TCampo kRodoOSTAF[] = {
    Campo<&TRodoOS::TAF>(tcStr, "#02", "TAF", 12, 12, 1, "Termo de Autorização de Fretamento"),
};
// An exact 25 characters, against 12 for the TAF. The two registrations are in separate tables so
// that the caller can write whichever applies; run together, both would be demanded.
inline constexpr TCampo kRodoOSRegEstadual[] = {
    Campo<&TRodoOS::NroRegEstadual>(tcStr, "#03", "NroRegEstadual", 25, 25, 1, "Número do Registro Estadual"),
};
// Only the plate is required. The vehicle's state is not here but in kVeicOSUF, which runs later
// in the group.
inline constexpr TCampo kVeicOS[] = {
    Campo<&TVeicOS::placa>(tcStr, "#05", "placa", 1, 7, 1, "Placa do Veículo"),
    Campo<&TVeicOS::RENAVAM>(tcStr, "#06", "RENAVAM", 9, 11, 0, "RENAVAM"),
};
// The ids jump from #06 to #16, which leaves room for the owner's data between the plate and the
// state. Run straight after kVeicOS with an owner still to come, it would misplace UF.
inline constexpr TCampo kVeicOSUF[] = {
    Campo<&TVeicOS::UF>(tcStr, "#16", "UF", 2, 2, 0, "Código IBGE da UF"),
};
// A single required code, so the group must be skipped entirely when the service is not a charter.
inline constexpr TCampo kInfFretamento[] = {
    CampoCodigo<&TinfFretamento::tpFretamento, tpFretamentoToStr,
                static_cast<TtpFretamento (*)(bool&, std::string_view)>(StrTotpFretamento)>(
        tcStr, "#18", "tpFretamento", 1, 1, 1, "Tipo de Fretamento"),
};

// ---- GTV-e ----
inline constexpr TCampo kInfEspecie[] = {
    CampoCodigo<&TinfEspecieCollectionItem::tpEspecie, EspecieToStr,
                static_cast<TEspecie (*)(bool&, std::string_view)>(StrToEspecie)>(tcStr, "#139", "tpEspecie", 1, 1, 1,
                                                                                  "Tipo de Espécie"),
    Campo<&TinfEspecieCollectionItem::vEspecie>(tcDe2, "#140", "vEspecie", 1, 15, 1, "Valor em Espécie"),
    CampoCodigo<&TinfEspecieCollectionItem::tpNumerario, tpNumerarioToStr,
                static_cast<TtpNumerario (*)(bool&, std::string_view)>(StrTotpNumerario)>(
        tcStr, "#141", "tpNumerario", 1, 1, 1, "Tipo de Numerário"),
    Campo<&TinfEspecieCollectionItem::xMoedaEstr>(tcStr, "#142", "xMoedaEstr", 2, 60, 0, "Nome da Moeda Estrangeira"),
};
// The total quantity follows the list of kInfEspecie and precedes the vehicles; it is not added up
// from the items.
inline constexpr TCampo kDetGTVQ[] = {
    Campo<&TdetGTV::qCarga>(tcDe4, "#143", "qCarga", 1, 15, 1, "Quantidade de Carga"),
};
// Only the plate is required. RNTRC is a fixed eight characters when present, held as text so that
// leading zeros survive.
inline constexpr TCampo kInfVeiculo[] = {
    Campo<&TinfVeiculoCollectionItem::placa>(tcStr, "#145", "placa", 1, 7, 1, "Placa do Veículo"),
    Campo<&TinfVeiculoCollectionItem::UF>(tcStr, "#146", "UF", 2, 2, 0, "Sigla da UF"),
    Campo<&TinfVeiculoCollectionItem::RNTRC>(tcStr, "#147", "RNTRC", 8, 8, 0,
                                             "Registro Nacional de Transportadores Rodoviários de Carga"),
};
// The description comes after the amount and is optional, as the type usually says enough. vComp
// and xComp share #213, so the tag is needed to tell their alerts apart.
inline constexpr TCampo kInfGTVeComp[] = {
    CampoCodigo<&TinfGTVeCompCollectionItem::tpComp, tpCompToStr,
                static_cast<TtpComp (*)(bool&, std::string_view)>(StrTotpComp)>(tcStr, "#212", "tpComp", 1, 1, 1,
                                                                                "Tipo de Componente"),
    Campo<&TinfGTVeCompCollectionItem::vComp>(tcDe2, "#213", "vComp", 1, 15, 1, "Valor do Componente"),
    Campo<&TinfGTVeCompCollectionItem::xComp>(tcStr, "#213", "xComp", 1, 15, 0, "Descrição do Componente"),
};

// ---- simplified CT-e ----
inline constexpr TCampo kDet[] = {
    Campo<&TdetCollectionItem::cMunIni>(tcInt, "#027", "cMunIni", 7, 7, 1,
                                        "Código do Município onde o CT-e está sendo emitido"),
    Campo<&TdetCollectionItem::xMunIni>(tcStr, "#028", "xMunIni", 2, 60, 1, "Nome do município"),
    Campo<&TdetCollectionItem::cMunFim>(tcInt, "#030", "cMunFim", 7, 7, 1,
                                        "Código do Município onde o CT-e está sendo emitido"),
    Campo<&TdetCollectionItem::xMunFim>(tcStr, "#031", "xMunFim", 2, 60, 1, "Nome do município"),
    Campo<&TdetCollectionItem::vPrest>(tcDe2, "#209", "vPrest", 1, 15, 1, "Valor total da prestação do serviço"),
    Campo<&TdetCollectionItem::vPrestLiq>(tcDe2, "#209", "vPrestLiq", 1, 15, 0, "Valor Líquido da Prestação SEM tributos"),
    Campo<&TdetCollectionItem::vRec>(tcDe2, "#210", "vRec", 1, 15, 1, "Valor a Receber"),
};
// Covers the kind of service of one earlier document; the document's own key is handled by the
// code around it, in line with the rule for keys stated at the top.
inline constexpr TCampo kInfDocAntPrest[] = {
    CampoCodigo<&TinfDocAntCollectionItem::tpPrest, tpPrestToStr,
                static_cast<TtpPrest (*)(bool&, std::string_view)>(StrTotpPrest)>(tcStr, "#349", "tpPrest", 1, 1, 1,
                                                                                  "Tipo de Prestação"),
};

// ---- closing groups ----
inline constexpr TCampo kInfRespTec[] = {
    Campo<&TinfRespTec::xContato>(tcStr, "#083", "xContato", 2, 60, 1, "Nome da pessoa a ser contatada"),
    Campo<&TinfRespTec::email>(tcStr, "#084", "email", 6, 60, 1, "Endereço de E-mail"),
    Campo<&TinfRespTec::fone>(tcStr, "#085", "fone", 7, 12, 1, "Telefone"),
};

}  // namespace quinvo::cte::tabelas
