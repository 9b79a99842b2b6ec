/*
 * Writes RPS notes as the fixed-width text files of the Barueri municipality, sends them in Base64
 * inside XML messages and reads the answers back into notes. Tables pair positions with small
 * functions, and the writer and readers mostly walk them. Sending a batch or a cancellation yields
 * a protocol, which then serves to ask for the batch state and to download the return file. That
 * file carries error codes at the end of its lines, or an issued note from whose record 2 a
 * download link is built. The reader accepts both that text and the municipality's XML.
 */
#include "nfse/providers/issBarueri.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>

#include "dfe/codes/code_table.h"
#include "dfe/component/fisc_dfe.h"
#include "dfe/xml/fisc_xml_children.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/fixed_record.h"
#include "dfe/text/win1252.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/code_tables.h"
#include "nfse/providers/own_layout_batch_dates.h"
#include "nfse/providers/own_layout_fixed.h"
#include "nfse/providers/own_layout_writing.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

namespace {

// One row of the error table. StrToCodigoErro turns a municipality code into the row's index, and
// CodigoErroToDescricao and CodigoErroToCorrecao turn that index into texts, so an index has a
// meaning only against this table.
struct TCodigoErro {
  const char* codigo;
  const char* descricao;
  const char* correcao;
};
constexpr TCodigoErro kCodigos[] = {
#include "nfse/providers/issbarueri_codes.inc"
};
// The index that stands for an unknown code. The two text functions take indexes 0 to 132 as rows
// of kCodigos, so the table must hold at least 133 rows, and a row added at index 133 or later
// shows as "Desconhecido" until this number is raised.
constexpr int kDesconhecido = 133;

// The batch states of the municipality: each caption and its code.
constexpr TCodigo<const char*> kSituacoes[] = {{"Aguardando Processamento", "-2"},
                                               {"Em Processamento", "-1"},
                                               {"Arquivo Validado", "0"},
                                               {"Arquivo Importado", "1"},
                                               {"Arquivo com Erros", "2"}};
// The same states as the component's batch situations.
constexpr TCodigo<TSituacaoLoteRps> kLotes[] = {{sLoteNaoProcessado, "-2"},
                                               {sLoteEmProcessamento, "-1"},
                                               {sLoteValidado, "0"},
                                               {sLoteImportado, "1"},
                                               {sLoteProcessadoErro, "2"}};
constexpr TCodigo<TTipoTributacaoRPS> kTributacoes[] = {
    {ttTribnoMun, "1"}, {ttTribforaMun, "2"}, {ttTribnoMunIsento, "3"}, {ttTribnoMunSuspensa, "4"}};

// A return file is read up to this size.
constexpr size_t kMaximoArquivo = 16u << 20;
// The start of the municipality's NFS-e in XML (the download of a note, an
// answer of the reader).
constexpr std::string_view kNfseXml = "<ConsultarNfeServPrestadoResposta";

using dfe::TFiscCampoCNAB;
using P = dfe::TFiscPictureCNAB;

// A returned line: the record as sent, then the municipality's error codes
// from position 1972 on.
constexpr TFiscCampoCNAB kRegistroDevolvido = {1, 1970, P::TextoLivre};
constexpr TFiscCampoCNAB kErros = {1972, 1, P::TextoLivre};

// A value in cents without a separator, as the value fields of the records expect: 1234.56 gives
// "123456". Rounding matters because the product is binary: 19.99 * 100 is slightly under 1999,
// and plain truncation would lose a cent.
std::string CentavosTexto(double v) { return std::to_string(std::llround(v * 100)); }

// The records of the RPS file, positions 1-based in characters.
constexpr TFiscCampoCNAB kRegistro1[] = {
    {1, 1, P::TextoLivre, "1"},
    {2, 7, P::TextoLivre, nullptr, "InscricaoMunicipal"},
    {9, 6, P::TextoLivre, nullptr, "Layout"},
    {15, 11, P::ZerosEsquerda, nullptr, "IdentificacaoRemessa"}};

// The trailer: the line count zeros left in a batch, blanks right in the
// writer's own cancellation file.
constexpr TFiscCampoCNAB kRegistro9[] = {{1, 1, P::TextoLivre, "9"},
                                         {2, 7, P::ZerosEsquerda, nullptr, "Linhas"},
                                         {9, 15, P::ZerosEsquerda, nullptr, "ValorServicos"},
                                         {24, 15, P::ZerosEsquerda, nullptr, "OutrosValores"}};
constexpr TFiscCampoCNAB kRegistro9Cancelamento[] = {{1, 1, P::TextoLivre, "9"},
                                                     {2, 7, P::TextoLivre, nullptr, "Linhas"},
                                                     {9, 15, P::ZerosEsquerda, nullptr, "ValorServicos"},
                                                     {24, 15, P::ZerosEsquerda, nullptr, "OutrosValores"}};

// A value zeros left as a field of that width holds it (fills that depend on
// the record: "zeros left, otherwise blanks").
std::string Zeros(const std::string& v, int largura) { return dfe::AjustarCampoFixo(v, largura, P::ZerosEsquerda); }

}  // namespace

namespace barueri {
// What the rows of a note's records read: the note and its free texts'
// line breaks, its writer, and the values several rows share.
struct TRpsBarueri : TLinhaCtx {
  // The writer that built the context, held by reference; the recipient's row uses it to look up a
  // city name from its code. A context must therefore not outlive its writer, and the record
  // methods build a new one for each line.
  const TNFSeWClass& w;
  // Set once in Contexto so that the rows agree on them. A taker counts as estrangeiro when the
  // document has fewer than 11 letters and digits, an empty one included; brasil means a service
  // country code of 1. fora needs destinatario to be true as well, so it is never set alone.
  bool cancelado, estrangeiro, brasil, destinatario, fora;
  // motivo is the cancellation code filled to two digits, so a code given as "3" matches the "03"
  // that record 2 compares with before it writes the RPS number of a cancelled note. doc is the
  // taker's document without punctuation, so its length tells a CPF (11) from a CNPJ (14).
  std::string motivo, doc;
  const TDadosdaPessoa& d;
};
}  // namespace barueri

namespace {

using barueri::TRpsBarueri;
// A recipient abroad: one with a NIF, or of a country other than Brazil.
bool NoExterior(const TDadosdaPessoa& d) {
  // A country code of 0, the value of a field never filled, does not make the recipient foreign by
  // itself; a NIF does, whatever the country code says.
  return !d.NIF.empty() || (d.ender.endExt.cPais != 0 && d.ender.endExt.cPais != 1058);
}
using TCampoBarueri = TCampoFixoDe<TRpsBarueri>;
// Wraps an expression over the context c in a function for a table row. The lambda captures
// nothing, so it can sit in a constexpr table, and the stated return type lets literals, members
// and temporaries all become std::string. Commas in expr must stand inside parentheses, or the
// preprocessor sees two arguments.
#define QUINVO_BARUERI(expr) [](const TRpsBarueri& c) -> std::string { return expr; }
// The same for a row that reads one member of an address. It lets kEndereco serve both the place
// of the service and the taker, since the rows know nothing of the note.
#define QUINVO_BARUERI_ENDERECO(m) [](const TEndereco& e) -> std::string { return e.m; }

// An address of record 2 (the service's place, the taker's).
constexpr TCampoFixoDe<TEndereco> kEndereco[] = {
    {{1, 75, P::TextoLivre, nullptr, "Endereco"}, QUINVO_BARUERI_ENDERECO(Endereco)},
    {{76, 9, P::TextoLivre, nullptr, "Numero"}, QUINVO_BARUERI_ENDERECO(Numero)},
    {{85, 30, P::TextoLivre, nullptr, "Complemento"}, QUINVO_BARUERI_ENDERECO(Complemento)},
    {{115, 40, P::TextoLivre, nullptr, "Bairro"}, QUINVO_BARUERI_ENDERECO(Bairro)},
    {{155, 40, P::TextoLivre, nullptr, "Cidade"}, QUINVO_BARUERI_ENDERECO(xMunicipio)},
    {{195, 2, P::TextoLivre, nullptr, "UF"}, QUINVO_BARUERI_ENDERECO(UF)},
    {{197, 8, P::TextoLivre, nullptr, "CEP"}, QUINVO_BARUERI_ENDERECO(CEP)}};

// Positions 41 to 242 of record 2 of a cancelled RPS.
constexpr TCampoBarueri kCancelamento[] = {
    {{1, 2, P::ZerosEsquerda, nullptr, "CodigoCancelamento"}, QUINVO_BARUERI(c.motivo)},
    {{3, 7, P::ZerosEsquerda, nullptr, "NumeroNfse"},
     QUINVO_BARUERI(
         std::to_string(std::stoll(texto::SomenteDigitos(c.n.Numero) && c.n.Numero.size() <= 18 ? c.n.Numero : "0")))},
    {{10, 5, P::TextoLivre, ""}},
    {{15, 8, P::TextoLivre, nullptr, "DataEmissaoNfse"},
     QUINVO_BARUERI(texto::FormatarDataHora(c.n.DataEmissao, "yyyymmdd"))},
    {{23, 180, P::TextoLivre, nullptr, "MotivoCancelamento"}, QUINVO_BARUERI(c.n.MotivoCancelamento)}};

// Record 2, 1970 characters in all. Three of its fields are nested records whose positions restart
// at 1: the cancellation (from 41) and two addresses (from 254 and 579). The CEP at 197 of the
// service's address thus lies at 254 + 197 - 1 = 450 of the line. A new width for a nested record
// must be changed in its outer row and in the RegistroFixoDe call too, and every later row moves
// with it.
constexpr TCampoBarueri kRegistro2[] = {
    {{1, 1, P::TextoLivre, "2"}},
    {{2, 5, P::TextoLivre, "RPS"}},
    {{7, 4, P::TextoLivre, nullptr, "Serie"}, QUINVO_BARUERI(c.n.IdentificacaoRps.Serie)},
    {{11, 5, P::TextoLivre, ""}},
    {{16, 3, P::TextoLivre, "000"}},
    {{19, 7, P::ZerosEsquerda, nullptr, "NumeroRps"},
     QUINVO_BARUERI(!c.cancelado || c.motivo == "03" ? c.n.IdentificacaoRps.Numero : std::string())},
    {{26, 8, P::TextoLivre, nullptr, "DataEmissaoRps"},
     QUINVO_BARUERI(texto::FormatarDataHora(c.n.DataEmissaoRps, "yyyymmdd"))},
    {{34, 6, P::TextoLivre, nullptr, "HoraEmissaoRps"},
     QUINVO_BARUERI(texto::FormatarDataHora(c.n.DataEmissaoRps, "hhnnss"))},
    {{40, 1, P::TextoLivre, nullptr, "Situacao"}, QUINVO_BARUERI(c.cancelado ? "C" : "E")},
    {{41, 202, P::TextoLivre, nullptr, "Cancelamento"},
     QUINVO_BARUERI(c.cancelado ? RegistroFixoDe(202, kCancelamento, c) : std::string())},
    {{243, 9, P::TextoLivre, nullptr, "CodigoTributacaoMunicipio"},
     QUINVO_BARUERI(c.n.Servico.CodigoTributacaoMunicipio)},
    {{252, 1, P::TextoLivre, nullptr, "LocalPrestacao"},
     QUINVO_BARUERI(c.n.Servico.LocalPrestacao == lpForaMunicipio ? "2" : "1")},
    {{253, 1, P::TextoLivre, nullptr, "PrestadoEmViasPublicas"},
     QUINVO_BARUERI(c.n.Servico.PrestadoEmViasPublicas ? "1" : "2")},
    {{254, 204, P::TextoLivre, nullptr, "Endereco"},
     QUINVO_BARUERI(RegistroFixoDe(204, kEndereco, c.n.Servico.Endereco))},
    {{458, 6, P::ZerosEsquerda, nullptr, "Quantidade"},
     QUINVO_BARUERI(std::to_string(
         c.n.Servico.ItemServico.Count() >= 2 ? static_cast<int>(c.n.Servico.ItemServico.Items(0).Quantidade) : 1))},
    {{464, 15, P::ZerosEsquerda, nullptr, "ValorServicos"},
     QUINVO_BARUERI(CentavosTexto(c.n.Servico.Valores.ValorServicos))},
    {{479, 5, P::TextoLivre, ""}},
    {{484, 15, P::ZerosEsquerda, nullptr, "ValorRetencoes"},
     QUINVO_BARUERI(CentavosTexto(c.n.Servico.Valores.ValorIr + c.n.Servico.Valores.ValorPis +
                                  c.n.Servico.Valores.ValorCofins + c.n.Servico.Valores.ValorCsll))},
    {{499, 1, P::TextoLivre, nullptr, "TomadorEstrangeiro"}, QUINVO_BARUERI(c.estrangeiro ? "1" : "2")},
    {{500, 3, P::TextoLivre, nullptr, "CodigoPais"},
     QUINVO_BARUERI(c.n.Tomador.Endereco.CodigoPais > 0 ? Zeros(std::to_string(c.n.Tomador.Endereco.CodigoPais), 3)
                                                        : std::string())},
    {{503, 1, P::TextoLivre, "2"}},  // not an export
    {{504, 1, P::TextoLivre, nullptr, "TipoDocumento"}, QUINVO_BARUERI(c.doc.size() > 11 ? "2" : "1")},
    {{505, 14, P::BrancosEsquerda, nullptr, "CpfCnpj"}, QUINVO_BARUERI(c.doc)},
    {{519, 60, P::TextoLivre, nullptr, "RazaoSocial"}, QUINVO_BARUERI(c.n.Tomador.RazaoSocial)},
    {{579, 204, P::TextoLivre, nullptr, "TomadorEndereco"},
     QUINVO_BARUERI(RegistroFixoDe(204, kEndereco, c.n.Tomador.Endereco))},
    {{783, 152, P::TextoLivre, nullptr, "Email"}, QUINVO_BARUERI(c.n.Tomador.Contato.Email)},
    {{935, 6, P::TextoLivre, ""}},   // invoice number
    {{941, 15, P::TextoLivre, ""}},  // invoice value
    {{956, 15, P::TextoLivre, ""}},  // payment form
    {{971, 1000, P::TextoLivre, nullptr, "Discriminacao"},
     QUINVO_BARUERI(barueri::QuebrarDiscriminacao(c.Livre(c.n.Servico.Discriminacao), 100))}};

constexpr TFiscCampoCNAB kRegistro3[] = {
    {1, 1, P::TextoLivre, "3"}, {2, 2, P::TextoLivre, nullptr, "Codigo"}, {4, 15, P::ZerosEsquerda, nullptr, "Valor"}};
// The other values by their code: record 3 writes each when withheld
// (always, without a flag) and not zero; a returned record 4 reads those
// with an item's member into the service and its first item (another code:
// the item's total).
struct TOutroBarueri {
  // Two characters, written as they stand into record 3 and compared exactly, letter case
  // included, when a returned record 4 is read.
  const char* codigo;
  double TValores::*valor;
  // Null for a value that has no retention flag. A null pointer to member must not be applied to
  // an object, so GerarRegistroTipo3 tests it before it reads the flag.
  TnfseSimNao TValores::*retido;
  // Null when the first item has no member for this value; the search in LerRegistroTipo4 passes
  // over such rows, although record 3 still writes them.
  double TItemServicoCollectionItem::*item = nullptr;
};
constexpr TOutroBarueri kOutros[] = {
    {"01", &TValores::ValorIr, &TValores::RetidoIr, &TItemServicoCollectionItem::ValorIRRF},
    {"02", &TValores::ValorPis, &TValores::RetidoPis, &TItemServicoCollectionItem::ValorPIS},
    {"03", &TValores::ValorCofins, &TValores::RetidoCofins, &TItemServicoCollectionItem::ValorCOFINS},
    {"04", &TValores::ValorCsll, &TValores::RetidoCsll, &TItemServicoCollectionItem::ValorCSLL},
    {"05", &TValores::ValorCpp, &TValores::RetidoCpp},
    {"VN", &TValores::ValorDespesasNaoTributaveis, nullptr}};

// Three fields keep their value's length: a country code of more digits and
// municipality codes of another length move the rest of the record.
constexpr TCampoBarueri kRegistro4[] = {
    {{1, 1, P::TextoLivre, "4"}},
    {{2, 1, P::TextoLivre, nullptr, "OptanteSN"}, QUINVO_BARUERI(OptanteSNToStr(c.n.OptanteSN))},
    {{3, 1, P::TextoLivre, nullptr, "RegimeApuracaoSN"},
     QUINVO_BARUERI(c.n.OptanteSN == osnOptanteMEEPP ? RegimeApuracaoSNToStr(c.n.RegimeApuracaoSN) : "")},
    // At least three digits, never cut.
    {{4, 3, P::SemAjuste, nullptr, "CodigoPais"},
     QUINVO_BARUERI(c.brasil ? std::string(3, ' ')
                             : texto::PreencherEsquerda(std::to_string(c.n.Servico.CodigoPais), 3))},
    {{7, 7, P::SemAjuste, nullptr, "CodigoMunicipio"},
     QUINVO_BARUERI(c.n.Servico.CodigoMunicipio.empty() ? std::string(7, ' ') : c.n.Servico.CodigoMunicipio)},
    {{14, 7, P::SemAjuste, nullptr, "TomadorCodigoMunicipio"},
     QUINVO_BARUERI(c.n.Tomador.Endereco.CodigoMunicipio.empty() ? std::string(7, ' ')
                                                                 : c.n.Tomador.Endereco.CodigoMunicipio)},
    {{21, 40, P::TextoLivre, nullptr, "Nif"}, QUINVO_BARUERI(c.n.Tomador.IdentificacaoTomador.Nif)},
    {{61, 9, P::ZerosEsquerda, nullptr, "CodigoNBS"}, QUINVO_BARUERI(c.n.Servico.CodigoNBS)},
    {{70, 11, P::TextoLivre, nullptr, "TomadorCEPExterior"},
     QUINVO_BARUERI(c.estrangeiro ? c.n.Tomador.Endereco.CEP : "")},
    {{81, 60, P::TextoLivre, nullptr, "TomadorRegiaoExterior"},
     QUINVO_BARUERI(c.estrangeiro ? c.n.Tomador.Endereco.UF : "")},
    {{141, 1, P::TextoLivre, nullptr, "vincPrest"},
     QUINVO_BARUERI(c.n.Tomador.IdentificacaoTomador.Nif.empty() ? "" : vincPrestToStr(c.n.Servico.comExt.vincPrest))},
    {{142, 30, P::TextoLivre, ""}},
    {{172, 11, P::BrancosEsquerda, nullptr, "CEPPrestacao"}, QUINVO_BARUERI(c.brasil ? "" : c.n.Servico.Endereco.CEP)},
    {{183, 60, P::BrancosEsquerda, nullptr, "CidadePrestacao"},
     QUINVO_BARUERI(c.brasil ? "" : c.n.Servico.Endereco.xMunicipio)},
    {{243, 255, P::BrancosEsquerda, nullptr, "Evento"}, QUINVO_BARUERI(c.n.Servico.Evento.xNome)},
    {{498, 8, P::TextoLivre, nullptr, "EventoInicio"},
     QUINVO_BARUERI(texto::FormatarDataHoraOuVazio(c.n.Servico.Evento.dtIni, "yyyymmdd"))},
    {{506, 8, P::TextoLivre, nullptr, "EventoFim"},
     QUINVO_BARUERI(texto::FormatarDataHoraOuVazio(c.n.Servico.Evento.dtFim, "yyyymmdd"))},
    {{514, 1, P::TextoLivre, ""}},
    {{515, 6, P::ZerosEsquerda, nullptr, "cIndOp"}, QUINVO_BARUERI(c.n.IBSCBS.cIndOp)},
    {{521, 6, P::ZerosEsquerda, nullptr, "cClassTrib"}, QUINVO_BARUERI(c.n.IBSCBS.valores.trib.gIBSCBS.cClassTrib)},
    {{527, 3, P::TextoLivre, nullptr, "CST"},
     QUINVO_BARUERI(c.n.IBSCBS.valores.trib.gIBSCBS.CST == dfe::cstNenhum
                        ? ""
                        : dfe::CSTIBSCBSToStr(c.n.IBSCBS.valores.trib.gIBSCBS.CST))},
    {{530, 1, P::TextoLivre, nullptr, "indFinal"}, QUINVO_BARUERI(indFinalToStr(c.n.IBSCBS.indFinal))},
    {{531, 1, P::TextoLivre, nullptr, "indDest"}, QUINVO_BARUERI(indDestToStr(c.n.IBSCBS.indDest))}};

// The recipient of record 5.
constexpr TCampoBarueri kDestinatario5[] = {
    {{1, 14, P::TextoLivre, nullptr, "CNPJCPF"}, QUINVO_BARUERI(c.fora ? "" : Zeros(c.d.CNPJCPF, 14))},
    {{15, 60, P::TextoLivre, nullptr, "xNome"}, QUINVO_BARUERI(c.d.xNome)},
    {{75, 75, P::TextoLivre, nullptr, "xLgr"}, QUINVO_BARUERI(c.d.ender.xLgr)},
    {{150, 9, P::TextoLivre, nullptr, "nro"}, QUINVO_BARUERI(c.d.ender.nro)},
    {{159, 30, P::TextoLivre, nullptr, "xCpl"}, QUINVO_BARUERI(c.d.ender.xCpl)},
    {{189, 40, P::TextoLivre, nullptr, "xBairro"}, QUINVO_BARUERI(c.d.ender.xBairro)},
    {{229, 40, P::TextoLivre, nullptr, "Cidade"},
     QUINVO_BARUERI(c.fora ? c.d.ender.endExt.xCidade : c.w.ObterNomeMunicipio(c.d.ender.endNac.cMun))},
    {{269, 7, P::TextoLivre, nullptr, "cMun"},
     QUINVO_BARUERI(c.fora ? "" : Zeros(std::to_string(c.d.ender.endNac.cMun), 7))},
    {{276, 2, P::TextoLivre, nullptr, "UF"}, QUINVO_BARUERI(c.fora ? "" : c.d.ender.UF)},
    {{278, 3, P::TextoLivre, nullptr, "cPaisISO"},
     QUINVO_BARUERI(c.fora ? Zeros(std::to_string(CodigoPaisToISONumerico(c.d.ender.endExt.cPais)), 3) : "")},
    {{281, 8, P::TextoLivre, nullptr, "CEP"}, QUINVO_BARUERI(c.fora ? "" : Zeros(c.d.ender.endNac.CEP, 8))},
    {{289, 80, P::TextoLivre, nullptr, "email"}, QUINVO_BARUERI(c.d.email)},
    {{369, 40, P::TextoLivre, nullptr, "NIF"}, QUINVO_BARUERI(c.fora ? c.d.NIF : "")},
    {{409, 11, P::TextoLivre, nullptr, "cEndPost"}, QUINVO_BARUERI(c.fora ? c.d.ender.endExt.cEndPost : "")},
    {{420, 60, P::TextoLivre, nullptr, "xEstProvReg"}, QUINVO_BARUERI(c.fora ? c.d.ender.endExt.xEstProvReg : "")}};

// Record 5; the recipient (positions 219 to 697, above) only when it is not
// the taker, else blanks.
constexpr TCampoBarueri kRegistro5[] = {
    {{1, 1, P::TextoLivre, "5"}},
    {{2, 2, P::BrancosEsquerda, nullptr, "cCredPres"},
     QUINVO_BARUERI(c.n.IBSCBS.valores.trib.gIBSCBS.cCredPres == dfe::cpNenhum
                        ? ""
                        : dfe::cCredPresToStr(c.n.IBSCBS.valores.trib.gIBSCBS.cCredPres))},
    {{4, 1, P::TextoLivre, nullptr, "tpEnteGov"},
     QUINVO_BARUERI(std::to_string(static_cast<int>(c.n.IBSCBS.tpEnteGov)))},
    {{5, 1, P::TextoLivre, nullptr, "tpOper"},
     QUINVO_BARUERI(c.n.IBSCBS.tpOper == togNenhum ? "" : std::to_string(static_cast<int>(c.n.IBSCBS.tpOper)))},
    {{6, 208, P::TextoLivre, ""}},
    {{214, 3, P::TextoLivre, "000"}},
    {{217, 1, P::TextoLivre, "0"}},
    {{218, 1, P::TextoLivre, nullptr, "DestinatarioExterior"}, QUINVO_BARUERI(c.fora ? "1" : "2")},
    {{219, 479, P::TextoLivre, nullptr, "Destinatario"},
     QUINVO_BARUERI(c.destinatario ? RegistroFixoDe(479, kDestinatario5, c) : std::string())}};

// A field of a returned line, trimmed (empty past its end). Positions count
// characters: the file is read decoded from WIN1252.
std::string Campo(const std::string& l, const TFiscCampoCNAB& c) { return texto::TrimFisc(dfe::TrechoCampoFixo(l, c)); }

// A number of a returned field: padrao unless the whole text reads as one
// within range (most fields of a record are blank).
double Numero(const std::string& s, double padrao) {
  // strtod leaves here the place where it stopped. Comparing it with the end of the text refuses a
  // partial number: "12A" gives padrao, while "000012" gives 12.
  char* fim = nullptr;
  // strtod sets errno when a value is out of range but does not reset it on success, so an old
  // ERANGE would otherwise make a good number look bad.
  errno = 0;
  const double v = std::strtod(s.c_str(), &fim);
  return !s.empty() && fim == s.c_str() + s.size() && errno != ERANGE ? v : padrao;
}
// A date yyyymmdd (zero for "0000" or no digits) with the time hhmmss when given.
dfe::TDateTime DataLida(const std::string& data, const std::string& hora = {}) {
  // The whole date is refused, giving the zero date, unless it has exactly eight digits. This test
  // comes before the substr and stoi calls below, which then work on digits alone.
  if (data.size() != 8 || !texto::SomenteDigitos(data) || data.compare(0, 4, "0000") == 0) return {};
  // A missing or malformed time does not spoil the date: "20240305" with a blank time becomes
  // midnight of 5 March 2024.
  const std::string t = hora.size() == 6 && texto::SomenteDigitos(hora) ? hora : "000000";
  return EncodeDateTime(std::stoi(data.substr(0, 4)), std::stoi(data.substr(4, 2)), std::stoi(data.substr(6, 2)),
                        std::stoi(t.substr(0, 2)), std::stoi(t.substr(2, 2)), std::stoi(t.substr(4, 2)));
}

// The RPS number of a returned header in layout "PMB002": what follows the
// layout's name (the whole line without it).
std::string NumeroDoCabecalho(const std::string& l) {
  // "PMB002" has six characters, hence the + 6. A header "11234567PMB00242" has the name at index
  // 8 and gives "42".
  const size_t m = l.find("PMB002");
  return texto::TrimFisc(m == std::string::npos ? l : l.substr(m + 6));
}
// Record 2's fields that its rows (below) do not read, and that of a line
// refused: the RPS number where the sent record 2 has it.
constexpr TFiscCampoCNAB kDataEmissao = {13, 8, P::TextoLivre, nullptr, "DataEmissao"};
constexpr TFiscCampoCNAB kHoraEmissao = {21, 6, P::TextoLivre, nullptr, "HoraEmissao"};
// Used by the provider for the answer alone; the note has no row that takes it from the returned
// record.
constexpr TFiscCampoCNAB kSerieNfse = {2, 5, P::TextoLivre, nullptr, "SerieNfse"};
// Begins right after the service's text, which fills positions 629 to 1628.
constexpr TFiscCampoCNAB kIdNota = {1629, 50, P::TextoLivre, nullptr, "IdNota"};
// Spans the three fixed zeros at 16 and the seven digits at 19 of kRegistro2, so a refused line of
// RPS 42 gives "0000000042". A change of those rows has to be followed here.
constexpr TFiscCampoCNAB kNumeroRpsEnviado = {16, 10, P::TextoLivre, nullptr, "NumeroRps"};
// The one character between the RPS number (55 to 64) and the retention flag at 66. The reader
// converts it with the provider's table, so it is kept out of kRetorno2, whose functions see just
// the note.
constexpr TFiscCampoCNAB kTipoTributacao = {65, 1, P::TextoLivre, nullptr, "Tributacao"};

// A field of a returned record into the note: what it sets from the field's
// trimmed text v.
struct TLidoBarueri {
  // Positions in the returned line, which differ from those of the sent record of the same type.
  TFiscCampoCNAB campo;
  // A plain function that gets the note and the trimmed text, so a row cannot reach the reader or
  // the provider. A field whose conversion needs one of them is read outside the tables.
  void (*ler)(TNFSe& n, const std::string& v);
};
// Takes one statement, which may be an if. Where a field sets two members, the tables repeat its
// position in a second row, as for the cancellation date, and the rows run from top to bottom.
#define QUINVO_BARUERI_LIDO(stmt) [](TNFSe& n, const std::string& v) { stmt; }
constexpr TLidoBarueri kRetorno2[] = {
    {{7, 6, P::TextoLivre, nullptr, "NumeroNfse"}, QUINVO_BARUERI_LIDO(n.Numero = v)},
    {{27, 24, P::TextoLivre, nullptr, "CodigoAutenticidade"}, QUINVO_BARUERI_LIDO(n.CodigoVerificacao = v)},
    {{51, 4, P::TextoLivre, nullptr, "SerieRps"}, QUINVO_BARUERI_LIDO(n.IdentificacaoRps.Serie = v)},
    {{55, 10, P::TextoLivre, nullptr, "NumeroRps"}, QUINVO_BARUERI_LIDO(n.IdentificacaoRps.Numero = v)},
    // A cancellation date: the note's cancellation done, on that date.
    {{68, 8, P::TextoLivre, nullptr, "DataCancelamento"},
     QUINVO_BARUERI_LIDO(if (!v.empty()) n.NfseCancelamento.Sucesso = true)},
    {{68, 8, P::TextoLivre, nullptr, "DataCancelamento"},
     QUINVO_BARUERI_LIDO(if (!v.empty()) n.NfseCancelamento.DataHora = DataLida(v))},
    {{94, 14, P::TextoLivre, nullptr, "CpfCnpj"}, QUINVO_BARUERI_LIDO(n.Tomador.IdentificacaoTomador.CpfCnpj = v)},
    {{108, 100, P::TextoLivre, nullptr, "RazaoSocial"}, QUINVO_BARUERI_LIDO(n.Tomador.RazaoSocial = v)},
    {{208, 100, P::TextoLivre, nullptr, "Endereco"}, QUINVO_BARUERI_LIDO(n.Tomador.Endereco.Endereco = v)},
    {{308, 9, P::TextoLivre, nullptr, "Numero"}, QUINVO_BARUERI_LIDO(n.Tomador.Endereco.Numero = v)},
    {{317, 20, P::TextoLivre, nullptr, "Complemento"}, QUINVO_BARUERI_LIDO(n.Tomador.Endereco.Complemento = v)},
    {{337, 40, P::TextoLivre, nullptr, "Bairro"}, QUINVO_BARUERI_LIDO(n.Tomador.Endereco.Bairro = v)},
    {{377, 40, P::TextoLivre, nullptr, "Cidade"}, QUINVO_BARUERI_LIDO(n.Tomador.Endereco.xMunicipio = v)},
    {{417, 2, P::TextoLivre, nullptr, "UF"}, QUINVO_BARUERI_LIDO(n.Tomador.Endereco.UF = v)},
    {{419, 8, P::TextoLivre, nullptr, "CEP"}, QUINVO_BARUERI_LIDO(n.Tomador.Endereco.CEP = v)},
    {{427, 50, P::TextoLivre, nullptr, "Pais"}, QUINVO_BARUERI_LIDO(n.Tomador.Endereco.xPais = v)},
    {{477, 152, P::TextoLivre, nullptr, "Email"}, QUINVO_BARUERI_LIDO(n.Tomador.Contato.Email = v)},
    {{629, 1000, P::TextoLivre, nullptr, "Discriminacao"},
     QUINVO_BARUERI_LIDO(n.Servico.Discriminacao = texto::Substituir(v, "|", "\r\n"))}};

// The fields of a returned record into the note.
void LerCampos(const std::string& l, std::span<const TLidoBarueri> campos, TNFSe& n) {
  // Each field is cut and trimmed anew from the line, so rows may overlap or repeat positions, and
  // a field past the end of a short line reaches its function as an empty text.
  for (const TLidoBarueri& c : campos) c.ler(n, Campo(l, c.campo));
}
// Record 2's retention ("S" retained) and situation ("C" cancelled).
constexpr TFiscCampoCNAB kIssRetido = {66, 1, P::TextoLivre, nullptr, "IssRetido"};
// Tested against "C" in the reader. It is separate from the cancellation date at 68, which fills
// NfseCancelamento and leaves SituacaoNfse alone.
constexpr TFiscCampoCNAB kSituacao = {67, 1, P::TextoLivre, nullptr, "Situacao"};
// A returned record 2's fields into the note, but the retention and the
// situation, which the reader converts.
void LerRetorno2(const std::string& l, TNFSe& n) {
  // Needs no reader object, so the provider can run it on a note of its own while it handles the
  // downloaded file. The issue date is read after the table because it joins two fields, the date
  // at 13 and the time at 21.
  LerCampos(l, kRetorno2, n);
  n.DataEmissao = DataLida(Campo(l, kDataEmissao), Campo(l, kHoraEmissao));
}

// The item a returned record 3 adds, which its rows fill.
TItemServicoCollectionItem& Ultimo(TNFSe& n) { return n.Servico.ItemServico.Items(n.Servico.ItemServico.Count() - 1); }
// Rows that use Ultimo need an item to exist, so LerRegistroTipo3 adds one first. A blank quantity
// counts as 1, so that the total is not lost, while a blank price or rate counts as 0. Both of
// these come in hundredths: a rate of "0500" is read as 5.
constexpr TLidoBarueri kRetorno3[] = {
    {{2, 6, P::TextoLivre, nullptr, "Quantidade"}, QUINVO_BARUERI_LIDO(Ultimo(n).Quantidade = Numero(v, 1))},
    {{8, 60, P::TextoLivre, nullptr, "Descricao"}, QUINVO_BARUERI_LIDO(n.Servico.Descricao = v)},
    {{68, 9, P::TextoLivre, nullptr, "CodigoServico"}, QUINVO_BARUERI_LIDO(Ultimo(n).CodServ = v)},
    {{68, 9, P::TextoLivre, nullptr, "CodigoServico"}, QUINVO_BARUERI_LIDO(n.Servico.CodigoMunicipio = v)},
    {{77, 15, P::TextoLivre, nullptr, "ValorUnitario"},
     QUINVO_BARUERI_LIDO(Ultimo(n).ValorUnitario = Numero(v, 0) / 100)},
    {{92, 4, P::TextoLivre, nullptr, "Aliquota"},
     QUINVO_BARUERI_LIDO(n.Servico.Valores.Aliquota = Ultimo(n).Aliquota = Numero(v, 0) / 100)}};
// The same positions as the sent record 3, read under type 4. The value is cut as free text and
// left to Numero, which copes with blanks.
constexpr TFiscCampoCNAB kRetorno4[] = {{2, 2, P::TextoLivre, nullptr, "Codigo"},
                                        {4, 15, P::TextoLivre, nullptr, "Valor"}};


// The header of a returned file: the RPS number after the layout's name
// (read from the whole line), the provider's registration.
constexpr TLidoBarueri kRetorno1[] = {
    {{1, std::numeric_limits<int>::max(), P::TextoLivre, nullptr, "Cabecalho"},
     QUINVO_BARUERI_LIDO(n.IdentificacaoRps.Numero = NumeroDoCabecalho(v))},
    {{2, 7, P::TextoLivre, nullptr, "InscricaoMunicipal"},
     QUINVO_BARUERI_LIDO(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = v)}};

// Serves the batch trailer through SomaDoLote and the trailer of a cancellation file, so both add
// up the same values.
double Outros(const TValores& v) {
  return v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorDespesasNaoTributaveis;
}

// The lines of a text broken by CR LF, CR or LF.
std::vector<std::string> Linhas(const std::string& t) {
  // CR LF is replaced before the lone CR; in the other order each CR LF would become two line
  // breaks and put an empty line between records.
  return quinvo::text::Split(texto::Substituir(texto::Substituir(t, "\r\n", "\n"), "\r", "\n"), '\n');
}

}  // namespace

namespace barueri {

// Wraps the text at maximo characters and joins the lines with "|", which LerRetorno2 turns back
// into CR LF on the way in. With maximo 100, a line of 250 characters comes out as pieces of 100,
// 100 and 50. The cut follows the character count, not the words.
std::string QuebrarDiscriminacao(const std::string& texto, size_t maximo) {
  const TFiscCampoCNAB campo = {1, static_cast<int>(maximo), P::TextoLivre};
  // A bar inside the text becomes a blank before the split, since afterwards it could not be told
  // from the bars that mark line ends.
  std::vector<std::string> linhas = Linhas(texto::Substituir(texto, "|", " "));
  // The rest of a long line is inserted as the next line, so the same loop meets it and cuts it
  // again until it fits. Cutting stops once the list has more than 25 lines, which also ends the
  // loop when maximo is 0 and nothing would ever fit.
  for (size_t i = 0; i < linhas.size() && linhas.size() <= 25; ++i)
    if (const std::string cabe(dfe::TrechoCampoFixo(linhas[i], campo)); cabe.size() < linhas[i].size()) {
      // TrechoCampoFixo counts characters but size() counts bytes, so the rest starts at the byte
      // length of the part that fits and no UTF-8 character is split. This has to happen before
      // the next statement, which overwrites the line the rest is taken from.
      linhas.insert(linhas.begin() + static_cast<long>(i) + 1, linhas[i].substr(cabe.size()));
      linhas[i] = cabe;
    }
  std::string r;
  // Thirteen lines at most are kept and later ones are dropped. The bar goes before each line but
  // the first, so the result does not end in a separator.
  for (size_t i = 0; i < linhas.size() && i < 13; ++i) r += (i ? "|" : "") + linhas[i];
  return r;
}

// The state query names the sent file: "123" becomes "ENV123", and a protocol that already has
// "ENV" anywhere in it stays as it is.
std::string ProtocoloSituacao(const std::string& p) { return p.find("ENV") != std::string::npos ? p : "ENV" + p; }

std::string ArquivoRetorno(const std::string& p) {
  // The download names the return file, so "ENV123", "123" and "RET123" all end as "RET123.TXT". A
  // name that already ends in .txt in either letter case keeps its ending. This accepts both the
  // protocol of a remittance and the file name that the state query leaves in Protocolo.
  std::string n = p.find("ENV") != std::string::npos ? texto::Substituir(p, "ENV", "RET") : p;
  if (n.find("RET") == std::string::npos) n = "RET" + n;
  if (n.size() < 4 || texto::MaiusculasAscii(n.substr(n.size() - 4)) != ".TXT") n += ".TXT";
  return n;
}

// The codes after the record, apart at ";" or blanks outside double quotes
// (the quotes themselves dropped).
std::vector<std::string> CodigosDaLinha(std::string_view linha) {
  // Without this test a line with nothing after the record, or one of another type, would have its
  // own text split into codes.
  if (!TFiscNFSeProviderISSBarueri::LinhaTemErros(linha)) return {};
  // Starts with one empty code because the loop appends to the last element, and back() on an
  // empty vector is not allowed.
  std::vector<std::string> r(1);
  bool aspas = false;
  // The record is skipped by the byte length of its first 1970 characters, as accented letters
  // take more than one byte in UTF-8. A tail of 101;102 "a;b" gives three codes: 101, 102 and a;b.
  for (char c : texto::TrimFisc(linha.substr(dfe::TrechoCampoFixo(linha, kRegistroDevolvido).size())))
    if (c == '"') aspas = !aspas;
    else if (!aspas && (c == ';' || c == ' ')) r.emplace_back();
    else r.back() += c;
  // Two separators in a row, such as a semicolon followed by a blank, leave an empty element
  // between them that is no code.
  std::erase_if(r, [](const std::string& s) { return s.empty(); });
  return r;
}

// Looks the caption up by the code, so a code added to kLotes needs a row in kSituacoes too, or
// SituacaoLoteRpsToDescr has no caption to find for it.
std::string SituacaoArquivoDescricao(std::string_view codigo) { return ValorDe(kSituacoes, codigo); }

}  // namespace barueri

int TFiscNFSeProviderISSBarueri::StrToCodigoErro(bool& ok, std::string_view codigo) {
  // Letter case is ignored. With repeated codes the first row wins, and the result is the distance
  // from the start of the table, not the number written in the code.
  const auto e = std::ranges::find_if(kCodigos, [&](const auto& k) { return dfe::SameTextFisc(k.codigo, codigo); });
  ok = e != std::end(kCodigos);
  return ok ? static_cast<int>(e - std::begin(kCodigos)) : kDesconhecido;
}

std::string TFiscNFSeProviderISSBarueri::CodigoErroToDescricao(int i) {
  // The range test comes first, so kDesconhecido and any index outside the table give a text
  // instead of a read past the array.
  return i >= 0 && i < kDesconhecido ? kCodigos[i].descricao : "Desconhecido";
}

std::string TFiscNFSeProviderISSBarueri::CodigoErroToCorrecao(int i) {
  return i >= 0 && i < kDesconhecido ? kCodigos[i].correcao : "Desconhecido";
}

// True when the line reaches position 1972 and starts with a known record type. The length is
// tested first, which guarantees that l[0] exists when it is read. A blank at 1972 also counts
// here; CodigosDaLinha then finds no code in it and returns an empty list.
bool TFiscNFSeProviderISSBarueri::LinhaTemErros(std::string_view l) {
  return !dfe::TrechoCampoFixo(l, kErros).empty() && std::string_view("123459").find(l[0]) != std::string_view::npos;
}

namespace {

// An ISO date-time element: year, month and day digits, then an optional
// time; a missing element or one whose date parts are not numbers raises.
dfe::TDateTime DataIsoExigida(const TFiscXmlNode* n, std::string_view nome) {
  const std::string t = Texto(n, nome);
  // The length test has to come first because substr throws when it starts past the end of the
  // text. The digits are taken around the separators, so "2024-03-05" is tested as "20240305".
  if (t.size() < 10 || !texto::SomenteDigitos(t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2)))
    throw dfe::EConvertError("'" + t + "' não é uma data e hora válida");
  // By now the date part is known to be numeric; the conversion of the whole text, with its
  // optional time, is left to DataDoCampo.
  return DataDoCampo(n, nome, dfe::tcDatHor);
}

// The rows of the municipality's NFS-e in XML, a table an element.
#define QUINVO_BARUERI_TXT(tag, m) QUINVO_LIDO_CTX(tag, c.nf.m = Texto(n, t))
// m is a path that starts at the note, so one row can reach any depth, as in
// Servico.Valores.ValorIss. The names c, n and t come from the function that QUINVO_LIDO_CTX
// builds around the expression.
#define QUINVO_BARUERI_DEC(tag, m) QUINVO_LIDO_CTX(tag, c.nf.m = Decimal(n, t))
// The service's declaration, under either of its names.
const TFiscXmlNode* Declaracao(const TFiscXmlNode* n) {
  // The two forms differ in both element names, the outer and the inner, so each is followed as a
  // whole path and the second is tried only when the first leads nowhere.
  const TFiscXmlNode* d = Filho(Filho(n, "DeclaracaoServicoPrestado"), "InfDeclaracaoServicoPrestado");
  return d ? d : Filho(Filho(n, "DeclaracaoPrestacaoServico"), "InfDeclaracaoPrestacaoServico");
}
constexpr TLinhaLida kPrestadorEnderecoLido[] = {QUINVO_BARUERI_TXT("Endereco", Prestador.Endereco.Endereco),
                                                 QUINVO_BARUERI_TXT("NumeroEndereco", Prestador.Endereco.Numero),
                                                 QUINVO_BARUERI_TXT("Bairro", Prestador.Endereco.Bairro),
                                                 QUINVO_BARUERI_TXT("Cep", Prestador.Endereco.CEP),
                                                 QUINVO_BARUERI_TXT("Uf", Prestador.Endereco.UF),
                                                 QUINVO_BARUERI_TXT("Cidade", Prestador.Endereco.xMunicipio)};
constexpr TLinhaLida kPrestadorLido[] = {QUINVO_BARUERI_TXT("RazaoSocial", Prestador.RazaoSocial)};
// The CNPJ sits one level deeper, in a Cnpj element under CpfCnpj, so its row steps into the child
// instead of reading the text of the element.
constexpr TLinhaLida kIdentificacaoPrestadorLida[] = {
    QUINVO_BARUERI_TXT("InscricaoMunicipal", Prestador.IdentificacaoPrestador.InscricaoMunicipal),
    QUINVO_LIDO_CTX("CpfCnpj", c.nf.Prestador.IdentificacaoPrestador.Cnpj() = Texto(Filho(n, t), "Cnpj"))};
// The number and the series are children of IdentificacaoRps, hence three rows with the same tag.
// The date goes through DataIsoExigida, so an empty or malformed one raises an error instead of
// leaving a zero date.
constexpr TLinhaLida kRpsLido[] = {
    QUINVO_LIDO_CTX("DataEmissao", c.nf.DataEmissaoRps = DataIsoExigida(n, t)),
    QUINVO_LIDO_CTX("IdentificacaoRps", c.nf.IdentificacaoRps.Tipo = trRPS),
    QUINVO_LIDO_CTX("IdentificacaoRps", c.nf.IdentificacaoRps.Numero = Texto(Filho(n, t), "Numero")),
    QUINVO_LIDO_CTX("IdentificacaoRps", c.nf.IdentificacaoRps.Serie = Texto(Filho(n, t), "Serie"))};
// These rows are applied to the ValoresServicoPrestado group or, without one, to the service's
// element itself, so the tags must stay the same in both forms.
constexpr TLinhaLida kValoresServicoLidos[] = {
    QUINVO_BARUERI_DEC("ValorIss", Servico.Valores.ValorIss),
    QUINVO_BARUERI_DEC("Aliquota", Servico.Valores.Aliquota),
    QUINVO_BARUERI_DEC("ValorServicos", Servico.Valores.ValorServicos),
    QUINVO_BARUERI_DEC("ValorPis", Servico.Valores.ValorPis),
    QUINVO_BARUERI_DEC("ValorCofins", Servico.Valores.ValorCofins),
    QUINVO_BARUERI_DEC("ValorIr", Servico.Valores.ValorIr),
    QUINVO_BARUERI_DEC("ValorCsll", Servico.Valores.ValorCsll),
    QUINVO_BARUERI_DEC("ValTotTributos", Servico.Valores.ValorTotalTributos)};
// The order of the rows matters: NumeroFatura adds the instalment and ValorFatura fills the last
// one. If they changed places, the value would go to an earlier instalment, or to index -1 when
// there is none.
constexpr TLinhaLida kFaturaLida[] = {
    QUINVO_LIDO_CTX("FormaPagamentoFatura", c.nf.FormaPagamento = InteiroLido(n, t)),
    QUINVO_LIDO_CTX("NumeroFatura", c.nf.CondicaoPagamento.Parcelas.New().Parcela = Texto(n, t)),
    QUINVO_LIDO_CTX("ValorFatura", c.nf.CondicaoPagamento.Parcelas.Items(c.nf.CondicaoPagamento.Parcelas.Count() - 1).Valor =
                                        Decimal(n, t))};
// The service's values in their own group or in the service's element.
constexpr TLinhaLida kServicoLido[] = {
    QUINVO_BARUERI_TXT("CodigoServico", Servico.CodigoMunicipio),
    QUINVO_LIDO_CTX("DescricaoServico", c.nf.Servico.Descricao = ComCRLF(Texto(n, t), c.quebra)),
    QUINVO_LIDO_CTX("Discriminacao", c.nf.Servico.Discriminacao = ComCRLF(Texto(n, t), c.quebra)),
    QUINVO_BARUERI_TXT("ObservacaoLocalTributado", InformacoesComplementares),
    // An integer: its digits alone.
    QUINVO_LIDO_CTX("IssRetido", c.nf.Servico.Valores.IssRetido = c.p.StrToSituacaoTributaria(
                                     c.ok, std::to_string(dfe::filhos::Int(n, t))))};
constexpr TLinhaLida kTomadorEnderecoLido[] = {QUINVO_BARUERI_TXT("Endereco", Tomador.Endereco.Endereco),
                                               QUINVO_BARUERI_TXT("NumeroEndereco", Tomador.Endereco.Numero),
                                               QUINVO_BARUERI_TXT("ComplementoEndereco", Tomador.Endereco.Complemento),
                                               QUINVO_BARUERI_TXT("Bairro", Tomador.Endereco.Bairro),
                                               QUINVO_BARUERI_TXT("Cep", Tomador.Endereco.CEP),
                                               QUINVO_BARUERI_TXT("Uf", Tomador.Endereco.UF),
                                               QUINVO_BARUERI_TXT("Cidade", Tomador.Endereco.xMunicipio)};
constexpr TLinhaLida kTomadorLido[] = {QUINVO_BARUERI_TXT("RazaoSocial", Tomador.RazaoSocial)};
// The taker's document may be a CPF or a CNPJ, so the whole CpfCnpj element is handed to
// CpfCnpjLido, unlike the provider's, where the Cnpj child is read directly.
constexpr TLinhaLida kIdentificacaoTomadorLida[] = {
    QUINVO_BARUERI_TXT("InscricaoMunicipal", Tomador.IdentificacaoTomador.InscricaoMunicipal),
    QUINVO_LIDO_CTX("CpfCnpj", c.nf.Tomador.IdentificacaoTomador.CpfCnpj = CpfCnpjLido(Filho(n, t)))};
constexpr TLinhaLida kContatoTomadorLido[] = {QUINVO_BARUERI_TXT("Email", Tomador.Contato.Email)};
constexpr TLinhaLida kCompetenciaLida[] = {QUINVO_LIDO_CTX("Competencia", c.nf.Competencia = DataIsoExigida(n, t))};
// An empty element leaves the note's regime as it was, so the converter is not asked to read an
// empty code.
constexpr TLinhaLida kRegimeLido[] = {
    QUINVO_LIDO_CTX("RegimeEspecialTributacao",
                    if (const std::string r = Texto(n, t); !r.empty()) c.nf.RegimeEspecialTributacao =
                        c.p.StrToRegimeEspecialTributacao(c.ok, r))};
// Aliquota and ValorIss also appear in kValoresServicoLidos. LerXmlNfse reads this group after the
// declaration, so the figures of the note itself are written last.
constexpr TLinhaLida kValoresNfeLidos[] = {QUINVO_BARUERI_DEC("BaseCalculo", Servico.Valores.BaseCalculo),
                                           QUINVO_BARUERI_DEC("Aliquota", Servico.Valores.Aliquota),
                                           QUINVO_BARUERI_DEC("ValorIss", Servico.Valores.ValorIss),
                                           QUINVO_BARUERI_DEC("ValorLiquidoNfe", Servico.Valores.ValorLiquidoNfse)};
// The cancellation: the note cancelled when it has a date.
constexpr TLinhaLida kCancelamentoLido[] = {
    QUINVO_LIDO_CTX("DataCancelamento", c.nf.NfseCancelamento.Sucesso = !Texto(n, t).empty()),
    QUINVO_LIDO_CTX("DataCancelamento",
                    if (c.nf.NfseCancelamento.Sucesso) c.nf.NfseCancelamento.DataHora = DataIsoExigida(n, t)),
    QUINVO_LIDO_CTX("MotivoCancelamento", if (c.nf.NfseCancelamento.Sucesso) c.nf.MotivoCancelamento = Texto(n, t)),
    QUINVO_LIDO_CTX("DataCancelamento", if (c.nf.NfseCancelamento.Sucesso) c.nf.SituacaoNfse = snCancelado)};
// The note: normal unless its cancellation says otherwise.
constexpr TLinhaLida kNfeLida[] = {QUINVO_LIDO_CTX("SituacaoNfse", c.nf.SituacaoNfse = snNormal),
                                   QUINVO_BARUERI_TXT("NumeroNfe", Numero),
                                   QUINVO_BARUERI_TXT("SerieNfe", SeriePrestacao),
                                   QUINVO_BARUERI_TXT("CodigoVerificacao", CodigoVerificacao),
                                   QUINVO_LIDO_CTX("DataEmissao", c.nf.DataEmissao = DataIsoExigida(n, t))};
}  // namespace

// ---- writer -------------------------------------------------------------------

bool TNFSeW_ISSBarueri::GerarXml() {
  // Prepares the generator before any line is added. The records then follow in the order of their
  // type numbers, and a cancelled note also gets its own header and trailer because it is sent as
  // a complete file; in other cases ArquivoLote adds them around all the notes.
  IniciarGerador(*this);
  // GerarRegistroTipo9 writes this count plus one, so a count left from an earlier run would make
  // the trailer wrong.
  FLinhas = 0;
  TNFSe& n = NFSe;
  // Eight characters of date and three of "zzz" make the eleven that the remittance field of
  // record 1 holds. It is stored in the note because the provider reads it again for the batch
  // header and the file name.
  n.IdentificacaoRemessa = texto::FormatarDataHora(NowLocal(), "yyyymmddzzz");
  const bool cancelado = n.StatusRps == srCancelado;
  if (cancelado) GerarRegistroTipo1(n.IdentificacaoRemessa);
  GerarRegistroTipo2();
  GerarRegistroTipo3();
  // Records 4 and 5 exist only with the PMB004 parameter, the same one that makes ArquivoLote name
  // that layout in the header. The two tests must stay in step, or the header would announce a
  // layout that the lines do not follow.
  if (FpAOwner.ConfigGeral().Params.TemParametro("PMB004")) {
    GerarRegistroTipo4();
    GerarRegistroTipo5();
  }
  // Must come last: the trailer counts the lines written before it.
  if (cancelado) GerarRegistroTipo9();
  return true;
}

TRpsBarueri TNFSeW_ISSBarueri::Contexto() {
  const TNFSe& n = NFSe;
  // Punctuation is removed before the lengths are compared; a CPF typed with dots and a dash has
  // 14 characters and would pass for a CNPJ.
  const std::string doc = texto::LetrasENumerosMaiusculas(n.Tomador.IdentificacaoTomador.CpfCnpj);
  const bool destinatario = n.IBSCBS.indDest == idTomadorAdquirenteIguais;
  // The inner braces fill the TLinhaCtx base and the rest follows the order in which TRpsBarueri
  // declares its members. Five of them are neighbouring bool values, so a swap there or here would
  // still compile and change the records silently.
  return TRpsBarueri{{n, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha},
                     *this, n.StatusRps == srCancelado, doc.size() < 11, n.Servico.CodigoPais == 1, destinatario,
                     destinatario && NoExterior(n.IBSCBS.dest), Zeros(n.CodigoCancelamento, 2), doc, n.IBSCBS.dest};
}

// The header of the writer's own cancellation file.
void TNFSeW_ISSBarueri::GerarRegistroTipo1(const std::string& remessa) {
  // Twenty-five characters: 1 for the type, 7 for the registration, 6 for the layout and 11 for
  // the remittance. Here the registration comes from the note's provider, while ArquivoLote takes
  // it from the settings.
  Linha(RegistroFixo(25, kRegistro1, {NFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "PMB004", remessa}));
}

void TNFSeW_ISSBarueri::GerarRegistroTipo2() { Linha(RegistroFixoDe(1970, kRegistro2, Contexto())); }

// One line per other value the note has (those that go retained only then).
void TNFSeW_ISSBarueri::GerarRegistroTipo3() {
  const auto& v = NFSe.Servico.Valores;
  // The test for a null flag comes before the flag is read, and values of zero or below write no
  // line. The lines follow the order of kOutros, so a note with retained PIS and IR writes "01"
  // before "02".
  for (const auto& o : kOutros)
    if ((!o.retido || v.*o.retido == snSim) && v.*o.valor > 0)
      Linha(RegistroFixo(18, kRegistro3, {o.codigo, CentavosTexto(v.*o.valor)}));
}

void TNFSeW_ISSBarueri::GerarRegistroTipo4() { Linha(RegistroFixoDe(531, kRegistro4, Contexto())); }
void TNFSeW_ISSBarueri::GerarRegistroTipo5() { Linha(RegistroFixoDe(697, kRegistro5, Contexto())); }

// The trailer of the cancellation file: its lines with this one, the note's totals.
void TNFSeW_ISSBarueri::GerarRegistroTipo9() {
  const auto& v = NFSe.Servico.Valores;
  // The + 1 counts this trailer, which is not yet written when the argument is evaluated: a file
  // with records 1, 2, 4 and 5 before it gives 5.
  Linha(RegistroFixo(38, kRegistro9Cancelamento,
                     {std::to_string(FLinhas + 1), CentavosTexto(v.ValorServicos), CentavosTexto(Outros(v))}));
}

// ---- reader -------------------------------------------------------------------

void TNFSeR_ISSBarueri::LerTexto() {
  // The records of a returned file by their type; others are skipped.
  static constexpr std::pair<char, void (TNFSeR_ISSBarueri::*)(const std::string&)> kRegistros[] = {
      {'1', &TNFSeR_ISSBarueri::LerRegistroTipo1},
      {'2', &TNFSeR_ISSBarueri::LerRegistroTipo2},
      {'3', &TNFSeR_ISSBarueri::LerRegistroTipo3},
      {'4', &TNFSeR_ISSBarueri::LerRegistroTipo4}};
  // The lines are handled in file order, which matters for the items: a record 4 adds to the first
  // item and so depends on a record 3 before it. Types 5 and 9 have no entry in the table and are
  // passed over.
  for (const std::string& l : Linhas(Arquivo))
    for (const auto& [tipo, ler] : kRegistros)
      if (!l.empty() && l[0] == tipo) (this->*ler)(l);
}

void TNFSeR_ISSBarueri::LerRegistroTipo1(const std::string& l) { LerCampos(l, kRetorno1, NFSe); }

void TNFSeR_ISSBarueri::LerRegistroTipo2(const std::string& l) {
  // Fills the plain fields first; the next lines convert the ones that kRetorno2 leaves out.
  LerRetorno2(l, NFSe);
  NFSe.Servico.Valores.IssRetido = StrToIssRetido(Campo(l, kIssRetido));
  NFSe.SituacaoNfse = StrToSituacaoNfse(Campo(l, kSituacao));
  // The taxation type through the provider's converter.
  bool ok = false;
  // ok is not looked at: in this provider a code that is not in kTributacoes gives the first row,
  // ttTribnoMun, so a blank field reads as that type.
  NFSe.TipoTributacaoRPS = FpAOwner.StrToTipoTributacaoRPS(ok, Campo(l, kTipoTributacao));
}

// A new item (its description, with the reader's line breaks, and its total
// are the reader's).
void TNFSeR_ISSBarueri::LerRegistroTipo3(const std::string& l) {
  // The item must be added before LerCampos runs, because the rows write through Ultimo, which
  // takes the last item of the list. Each record 3 makes one item.
  auto& i = NFSe.Servico.ItemServico.New();
  LerCampos(l, kRetorno3, NFSe);
  // The text passes through Servico.Descricao, which every record 3 overwrites, so the service
  // keeps the description of the last item while each item keeps its own.
  i.Descricao = ComCRLF(NFSe.Servico.Descricao, FpQuebradeLinha);
  // Computed because the record brings no total: a quantity of "000002" and a price of
  // "000000000012345" give 2 * 123.45 = 246.90. A later record 4 may still replace it.
  i.ValorTotal = i.Quantidade * i.ValorUnitario;
}

// Another value of the first item; before any item there is none to take it.
void TNFSeR_ISSBarueri::LerRegistroTipo4(const std::string& l) {
  if (NFSe.Servico.ItemServico.Count() == 0) return;
  auto& i = NFSe.Servico.ItemServico.Items(0);
  const std::string codigo = Campo(l, kRetorno4[0]);
  const double v = Numero(Campo(l, kRetorno4[1]), 0) / 100;
  // Only rows with an item member can match here, so find_if returns the end for a code with a
  // null item as well as for one missing from kOutros.
  const auto r = std::ranges::find_if(kOutros, [&](const TOutroBarueri& c) { return c.item && codigo == c.codigo; });
  // The member pointers are applied after the arrows: Valores.*r->valor means Valores.*(r->valor).
  // A code "01" with "000000000001050" puts 10.50 both in the service's ValorIr and in the first
  // item's ValorIRRF.
  if (r == std::end(kOutros)) i.ValorTotal = v;
  else NFSe.Servico.Valores.*r->valor = i.*r->item = v;
}

// Everything but a capital "S" counts as normal taxation, a blank or missing field included.
TnfseSituacaoTributaria TNFSeR_ISSBarueri::StrToIssRetido(const std::string& s) {
  return s == "S" ? stRetencao : stNormal;
}

// The same rule for the situation: only a capital "C" cancels, and an empty field leaves the note
// normal.
TStatusNFSe TNFSeR_ISSBarueri::StrToSituacaoNfse(const std::string& s) { return s == "C" ? snCancelado : snNormal; }

void TNFSeR_ISSBarueri::LerGrupo(const TFiscXmlNode* n, std::span<const TLinhaLida> linhas) {
  // The context is built for each group, so the rows see the line break text as it stands at that
  // moment. LerXml sets FpQuebradeLinha before any group is read for this reason.
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  LerLinhas(c, n, linhas);
}

bool TNFSeR_ISSBarueri::LerXmlNfse(const TFiscXmlNode* n) {
  // The note's own fields come first because they set it to normal, and LerCancelamento below may
  // then change that to cancelled. In the other order a cancelled note would come out as normal.
  LerGrupo(n, kNfeLida);
  LerPrestadorServico(n);
  LerDeclaracaoServico(n);
  LerValoresNfe(n);
  LerCancelamento(n);
  // Works on the values read so far, so it has to stay after LerDeclaracaoServico and
  // LerValoresNfe.
  SomarRetencoesETotal(NFSe.Servico.Valores);
  LerCampoLink();
  return true;
}

void TNFSeR_ISSBarueri::LerPrestadorServico(const TFiscXmlNode* ANode) {
  const TFiscXmlNode* p = Filho(ANode, "PrestadorServico");
  if (!p) return;
  LerGrupo(p, kPrestadorLido);
  LerIdentificacaoPrestador(p);
  LerEnderecoPrestador(p);
}

void TNFSeR_ISSBarueri::LerIdentificacaoPrestador(const TFiscXmlNode* ANode) {
  LerGrupo(Filho(ANode, "IdentificacaoPrestador"), kIdentificacaoPrestadorLida);
}

void TNFSeR_ISSBarueri::LerEnderecoPrestador(const TFiscXmlNode* ANode) {
  LerGrupo(Filho(ANode, "Endereco"), kPrestadorEnderecoLido);
}

// The declaration under either of its names.
void TNFSeR_ISSBarueri::LerDeclaracaoServico(const TFiscXmlNode* ANode) {
  // The competence and the regime are direct children of the declaration, so they are read here
  // with a table each, while the RPS, the service and the taker have methods of their own that
  // look for their element.
  const TFiscXmlNode* d = Declaracao(ANode);
  if (!d) return;
  LerGrupo(d, kCompetenciaLida);
  LerRps(d);
  LerServico(d);
  LerTomadorServico(d);
  LerGrupo(d, kRegimeLido);
}

void TNFSeR_ISSBarueri::LerRps(const TFiscXmlNode* ANode) { LerGrupo(Filho(ANode, "Rps"), kRpsLido); }

// The service under either of its names.
void TNFSeR_ISSBarueri::LerServico(const TFiscXmlNode* ANode) {
  // "ServicoPrestado" has precedence when both are present. The values and the invoice are then
  // sought inside whichever element was found.
  const TFiscXmlNode* s = Filho(ANode, "ServicoPrestado");
  if (!s) s = Filho(ANode, "Servico");
  if (!s) return;
  LerGrupo(s, kServicoLido);
  LerValoresServico(s);
  LerFatura(s);
}

// The service's values in their own group or in the service's element.
void TNFSeR_ISSBarueri::LerValoresServico(const TFiscXmlNode* ANode) {
  const TFiscXmlNode* v = Filho(ANode, "ValoresServicoPrestado");
  LerGrupo(v ? v : ANode, kValoresServicoLidos);
}

void TNFSeR_ISSBarueri::LerFatura(const TFiscXmlNode* ANode) { LerGrupo(Filho(ANode, "Fatura"), kFaturaLida); }

void TNFSeR_ISSBarueri::LerTomadorServico(const TFiscXmlNode* ANode) {
  const TFiscXmlNode* t = Filho(ANode, "TomadorServico");
  if (!t) return;
  LerGrupo(t, kTomadorLido);
  LerIdentificacaoTomador(t);
  LerContatoTomador(t);
  LerEnderecoTomador(t);
}

void TNFSeR_ISSBarueri::LerIdentificacaoTomador(const TFiscXmlNode* ANode) {
  LerGrupo(Filho(ANode, "IdentificacaoTomador"), kIdentificacaoTomadorLida);
}

void TNFSeR_ISSBarueri::LerContatoTomador(const TFiscXmlNode* ANode) {
  LerGrupo(Filho(ANode, "Contato"), kContatoTomadorLido);
}

void TNFSeR_ISSBarueri::LerEnderecoTomador(const TFiscXmlNode* ANode) {
  LerGrupo(Filho(ANode, "Endereco"), kTomadorEnderecoLido);
}

void TNFSeR_ISSBarueri::LerValoresNfe(const TFiscXmlNode* ANode) {
  LerGrupo(Filho(ANode, "ValoresNfe"), kValoresNfeLidos);
}

// The cancellation: the note cancelled when it has a date.
void TNFSeR_ISSBarueri::LerCancelamento(const TFiscXmlNode* ANode) {
  LerGrupo(Filho(ANode, "CancelamentoNFe"), kCancelamentoLido);
}

// Tells the municipality's XML from the fixed-width file by the text it contains, without parsing
// it. The first mark is an open prefix, so attributes may follow it; the second includes the
// closing bracket and matches the element only without attributes.
bool TNFSeR_ISSBarueri::EhRetornoXml() const {
  return Arquivo.find(kNfseXml) != std::string::npos || Arquivo.find("<CompNfe>") != std::string::npos;
}

bool TNFSeR_ISSBarueri::LerXml() {
  // Taken first because the text reader and the XML groups both use it when they convert line
  // breaks.
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo XML não carregado.");
  CarregarParamsTab();
  Arquivo = NormatizarXml(Arquivo);
  // The reader fills only what it finds, so values of an earlier note would otherwise remain.
  // Clearing comes before tpXML is set on the note, which would be wiped by it.
  NFSe.Clear();
  tpXML = NFSe.tpXML = DefinirTipoXml(Arquivo) ? txmlNFSe : txmlRPS;
  // The fixed-width return file also arrives through this method; it is not XML, so it must not
  // reach Carregar.
  if (EhRetornoXml()) {
    const TFiscXmlNode* raiz = Carregar();
    if (!raiz) throw EFiscNFSeException("Arquivo XML vazio.");
    const TFiscXmlNode* l = Filho(raiz, "ListaNfeServPrestado");
    // Two shapes lead to the same reader: the download by link has a list with three levels below
    // it, while a note of the services-taken query has the CompNfe element as its root.
    // LerNfseServicoTomado passes exactly that element's own XML.
    LerXmlNfse(l ? Filho(Filho(Filho(l, "CompNfeServPrestado"), "NfeServPrestado"), "InfNfeServPrestado")
                 : Filho(Filho(raiz, "Nfe"), "InfNFe"));
  } else {
    LerTexto();
  }
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

// ---- provider -----------------------------------------------------------------

namespace {
// Settings as "name=value" texts, applied in Configuracao. A misspelt name or value here is not
// caught when compiling. The DocElemento entries for the batch, its state and its download are the
// same roots that the Preparar methods give to Mensagem, so a change goes in both places.
constexpr std::string_view kAjustesBarueri[] = {
    "QuebradeLinha=|",
    "Identificador=",
    "UseCertificateHTTP=1",
    "ModoEnvio=meLoteAssincrono",
    "ConsultaNFSe=0",
    "NumMaxRpsEnviar=1000",
    "EnviarLoteAssincrono=1",
    "ServicoConsultarSituacao=1",
    "ConsultarLote=1",
    "ConsultarServicoTomado=1",
    "CancelarNfse=1",
    "PermiteMaisDeUmServico=1",
    "Prefixo=nfe",
    "DocElemento.LoteRps=NFeLoteEnviarArquivo",
    "DocElemento.ConsultarSituacao=NFeLoteStatusArquivo",
    "DocElemento.ConsultarLote=NFeLoteBaixarArquivo",
    "DocElemento.ConsultarNFSe=ConsultaNFeRecebidaPeriodo",
    "GerarNSLoteRps=0",
    "GerarPrestadorLoteRps=0",
    "UsarNumLoteConsLote=0",
    "Validar=0",
    "FormatoArqRecibo=tfaTxt",
};
}  // namespace

void TFiscNFSeProviderISSBarueri::Configuracao() {
  // The base settings come first, so that the entries applied next have the last word.
  TOwnLayoutProvider::Configuracao();
  Ajustar(kAjustesBarueri);
  SetXmlNameSpace(kNameSpaceBarueri);
}

std::string TFiscNFSeProviderISSBarueri::TipoTributacaoRPSToStr(TTipoTributacaoRPS v) {
  return CodigoDe(kTributacoes, v);
}

namespace {
// A code's value whatever the letter case (the first row's, ok false, for none).
template <class T>
auto ValorSemCaixa(const T& tabela, bool& ok, std::string_view s) {
  // The table is searched from its first row and must not be empty, since the fallback below takes
  // the value of that row.
  const auto c = std::ranges::find_if(tabela, [&](const auto& k) { return dfe::SameTextFisc(k.texto, s); });
  ok = c != std::end(tabela);
  return ok ? c->valor : std::begin(tabela)->valor;
}
}  // namespace

TTipoTributacaoRPS TFiscNFSeProviderISSBarueri::StrToTipoTributacaoRPS(bool& ok, std::string_view s) {
  return ValorSemCaixa(kTributacoes, ok, s);
}

TSituacaoLoteRps TFiscNFSeProviderISSBarueri::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  return ValorSemCaixa(kLotes, ok, s);
}

std::string TFiscNFSeProviderISSBarueri::SituacaoLoteRpsToDescr(TSituacaoLoteRps v) {
  // Goes from the state to its code and from the code to the caption: sLoteProcessadoErro gives
  // "2" and then "Arquivo com Erros". A state without a row in kLotes gives an empty text.
  const std::string codigo = CodigoDe(kLotes, v);
  return codigo.empty() ? std::string() : barueri::SituacaoArquivoDescricao(codigo);
}

std::string TFiscNFSeProviderISSBarueri::SituacaoLoteRpsToStr(TSituacaoLoteRps v) { return CodigoDe(kLotes, v); }

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderISSBarueri::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  // A service with no address for the current settings stops here with an error, before a request
  // object is made.
  if (url.empty()) throw dfe::EFiscDFeException("ERR_SEM_URL");
  return std::make_unique<TFiscNFSeXWebserviceISSBarueri>(FAOwner, m, url, "POST", "application/soap+xml");
}

// ---- web service -------------------------------------------------------------

std::string TFiscNFSeXWebserviceISSBarueri::Recepcionar(const std::string&, const std::string& m) {
  return Operar("NFeLoteEnviarArquivo", m);
}
std::string TFiscNFSeXWebserviceISSBarueri::ConsultarSituacao(const std::string&, const std::string& m) {
  return Operar("NFeLoteStatusArquivo", m);
}
std::string TFiscNFSeXWebserviceISSBarueri::ConsultarLote(const std::string&, const std::string& m) {
  return Operar("NFeLoteBaixarArquivo", m);
}
std::string TFiscNFSeXWebserviceISSBarueri::ConsultarNFSeServicoTomado(const std::string&, const std::string& m) {
  return Operar("ConsultaNFeRecebidaPeriodo", m);
}
// A cancellation is an RPS file like a batch, so it uses the same operation as Recepcionar; what
// tells them apart is inside the file.
std::string TFiscNFSeXWebserviceISSBarueri::Cancelar(const std::string&, const std::string& m) {
  return Operar("NFeLoteEnviarArquivo", m);
}

// Wraps a message in the operation's element with a fixed schema version and calls the service.
// For "NFeLoteStatusArquivo" the action is the namespace, a slash and that name, and the answer is
// looked for in "NFeLoteStatusArquivoResult". CDATA carries the message as text, so its own tags
// are not taken as part of the envelope.
std::string TFiscNFSeXWebserviceISSBarueri::Operar(const std::string& operacao, const std::string& msg) {
  // Keeps the message as it was before the envelope is put around it.
  FPMsgOrig = msg;
  const std::string op = "nfe:" + operacao;
  return Executar(std::string(kNameSpaceBarueri) + "/" + operacao,
                  "<" + op + "><nfe:VersaoSchema>1</nfe:VersaoSchema><nfe:MensagemXML><![CDATA[" + msg +
                      "]]></nfe:MensagemXML></" + op + ">",
                  {operacao + "Result"}, {"xmlns:nfe=\"" + std::string(kNameSpaceBarueri) + "\""});
}

namespace {
// The contributor's elements that open every message.
constexpr TElementoMsg<TEmitenteConfNFSe> kContribuinte[] = {
    {"InscricaoMunicipal", [](const TEmitenteConfNFSe& e) { return e.InscMun; }},
    {"CPFCNPJContrib", [](const TEmitenteConfNFSe& e) { return e.CNPJ; }}};
}  // namespace

std::string TFiscNFSeProviderISSBarueri::Mensagem(const char* raiz, const std::string& corpo) const {
  // The contributor comes from the settings and not from a note, so state queries and downloads
  // work with no note loaded.
  const auto dados = ElementosMsg<TEmitenteConfNFSe>(kContribuinte, FAOwner.ConfiguracoesNFSe().Geral().Emitente);
  return std::string("<") + raiz + DeclaracaoXmlns("", kNameSpaceBarueri) + ">" + dados + corpo + "</" + raiz + ">";
}

std::string TFiscNFSeProviderISSBarueri::MensagemArquivo(const std::string& nome, const std::string& arquivo) const {
  // Shared by batches and cancellations. The file travels in Base64, which keeps its line breaks
  // and fixed positions intact inside the XML.
  return Mensagem("NFeLoteEnviarArquivo", ElementoMsg("NomeArquivoRPS", nome) +
                                              "<ApenasValidaArq>false</ApenasValidaArq>" +
                                              ElementoMsg("ArquivoRPSBase64", crypto::Base64Encode(arquivo)));
}

// Puts one header and one trailer around the records of all the notes. The lines are counted in
// rps but the totals are summed over the component's notes, so rps must hold exactly those notes.
std::string TFiscNFSeProviderISSBarueri::ArquivoLote(const std::string& rps, const std::string& remessa) {
  auto& notas = FAOwner.NotasFiscais();
  const std::string servicos = CentavosTexto(SomaDoLote(notas, [](const TValores& v) { return v.ValorServicos; }));
  const std::string outros = CentavosTexto(SomaDoLote(notas, Outros));
  // Starts at 2 for the header and the trailer, then adds one for each CR LF in rps. Five record
  // lines, each ended by CR LF, therefore give 7; a last record without its line end would not be
  // counted. Stepping p by 2 moves past the break just found.
  size_t linhas = 2;
  for (size_t p = 0; (p = rps.find("\r\n", p)) != std::string::npos; p += 2) ++linhas;
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // The reader of the return file follows the same parameter: under PMB004 the RPS number comes
  // from record 2, otherwise from the header.
  const std::string layout = FConfigGeral.Params.TemParametro("PMB004") ? "PMB004" : "PMB002";
  return RegistroFixo(25, kRegistro1, {e.InscMun, layout, remessa}) + "\r\n" + rps +
         RegistroFixo(38, kRegistro9, {std::to_string(linhas), servicos, outros}) + "\r\n";
}

void TFiscNFSeProviderISSBarueri::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  // When the batch check fails, nothing is generated and no note gets a batch number; the errors
  // are left in the response.
  if (!ConferirLote(r)) return;
  // A note without a batch of its own goes in this one.
  for (int i = 0; i < notas.Count(); ++i)
    if (notas.Items(i).NFSe().NumeroLote.empty()) notas.Items(i).NFSe().NumeroLote = r.NumeroLote;
  // Collects the records of the notes in list order. The texts are generated before
  // GerarMsgDadosEmitir is called, because that method needs the remittance identification that
  // the writer sets.
  TNFSeParamsResponse p;
  for (int i = 0; i < notas.Count(); ++i) p.Xml += EnvolverRps(ConverterQuebraDeLinha(GerarRpsGravado(FAOwner, notas.Items(i)), ""));
  GerarMsgDadosEmitir(r, p);
}

// The RPS records go into the file as they are, with no element around them.
std::string TFiscNFSeProviderISSBarueri::EnvolverRps(const std::string& rps) { return rps; }

// The lines of the RPS file keep their CR LF.
std::string TFiscNFSeProviderISSBarueri::ConverterQuebraDeLinha(const std::string& texto, const std::string&) {
  return texto;
}

// The batch file of the RPS texts (the remittance of the first note, or the
// current one for a cancelled first note) and its send message.
void TFiscNFSeProviderISSBarueri::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  const TNFSe& primeira = FAOwner.NotasFiscais().Items(0).NFSe();
  // The same remittance goes into the header and into the file name below, so it is decided once
  // here; reading the clock twice could give two different values.
  const std::string remessa = primeira.StatusRps == srCancelado ? texto::FormatarDataHora(NowLocal(), "yyyymmddzzz")
                                                                : primeira.IdentificacaoRemessa;
  // With a remittance of 20240305042 the file is named "Rps-020240305042.txt".
  r.ArquivoEnvio = MensagemArquivo("Rps-0" + remessa + ".txt", ArquivoLote(p.Xml, remessa));
}

void TFiscNFSeProviderISSBarueri::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  // Ends before ArquivoEnvio is filled, so the response carries the error and no message.
  if (r.Protocolo.empty()) return void(r.AdicionarErro("X101", "Número do Protocolo não informado."));
  r.ArquivoEnvio =
      Mensagem("NFeLoteStatusArquivo", ElementoMsg("ProtocoloRemessa", barueri::ProtocoloSituacao(r.Protocolo)));
}

void TFiscNFSeProviderISSBarueri::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  // The value may be the protocol of the remittance or the file name from a state query;
  // ArquivoRetorno brings both to the same form.
  if (r.Protocolo.empty()) return void(r.AdicionarErro("X101", "Número do Protocolo não informado."));
  r.ArquivoEnvio =
      Mensagem("NFeLoteBaixarArquivo", ElementoMsg("NomeArqRetorno", barueri::ArquivoRetorno(r.Protocolo)));
}

namespace {
// A date of the services-taken period: none unless both ends are given.
std::string DataDoPeriodo(const TInfConsultaNFSe& i, dfe::TDateTime d) {
  // Each end checks both dates, so a period with one date missing sends neither, and the caller
  // drops the empty elements.
  return texto::EhDataZero(i.DataInicial) || texto::EhDataZero(i.DataFinal) ? std::string() : DataIso(d);
}
// The services-taken query's elements, each left out when empty.
constexpr TElementoMsg<TInfConsultaNFSe> kServicoTomado[] = {
    {"CPFCNPJTomador", [](const TInfConsultaNFSe& i) { return i.CNPJTomador; }},
    {"DataInicial", [](const TInfConsultaNFSe& i) { return DataDoPeriodo(i, i.DataInicial); }},
    {"DataFinal", [](const TInfConsultaNFSe& i) { return DataDoPeriodo(i, i.DataFinal); }},
    {"CPFCNPJPrestador", [](const TInfConsultaNFSe& i) { return i.CNPJPrestador; }},
    {"Pagina", [](const TInfConsultaNFSe& i) { return std::to_string(i.Pagina); }}};
}  // namespace

void TFiscNFSeProviderISSBarueri::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe();
  // Other kinds of query go to the base class; the kind is decided here, before any message is
  // built.
  if (i.tpConsulta != tcServicoTomado) return TOwnLayoutProvider::PrepararConsultaNFSe(r);
  PrepararConsultaNFSeServicoTomado(r);
}

void TFiscNFSeProviderISSBarueri::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe();
  // TratarRetornoConsultaNFSe looks at this value to know that the answer is its to read, so it
  // must be set while the query is prepared.
  r.Metodo = tmConsultarNFSeServicoTomado;
  std::string c;
  // The elements keep the order of the table. The page is a number turned into text, so it is
  // never empty and is sent even when it is 0.
  for (const TElementoMsg<TInfConsultaNFSe>& e : kServicoTomado)
    if (const std::string v = e.valor(i); !v.empty()) c += ElementoMsg(e.tag, v);
  r.ArquivoEnvio = "<NFeRecebidaPeriodo" + DeclaracaoXmlns("", kNameSpaceBarueri) + ">" + c + "</NFeRecebidaPeriodo>";
}

namespace {
// The cancellation's fields, each missing one an error of its own.
constexpr TExigencia<TInfCancelamento> kCancelamentoExigido[] = {
    {"X108", "Número da NFSe não informado.", [](const TInfCancelamento& i) { return i.NumeroNFSe.empty(); }},
    {"X109", "Código de Cancelamento não informado.",
     [](const TInfCancelamento& i) { return i.CodCancelamento.empty(); }},
    {"X110", "Motivo do Cancelamento não informado.",
     [](const TInfCancelamento& i) { return i.MotCancelamento.empty(); }}};
}  // namespace

void TFiscNFSeProviderISSBarueri::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento();
  auto& notas = FAOwner.NotasFiscais();
  // Every missing field is reported, not just the first, so the user can correct them together;
  // the decision to stop comes after all the checks.
  for (const TExigencia<TInfCancelamento>& e : kCancelamentoExigido)
    if (e.falta(i)) r.AdicionarErro(e.codigo, e.texto);
  if (notas.Count() == 0) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  // Also guarantees that at least one note exists below, where Items(0) is used when the search
  // finds none.
  if (r.Erros().Count() > 0) return;
  // The RPS number has precedence when it is above zero: with RPS 42 and NFS-e 900 the search goes
  // by "42" and the file is named "Rps-Canc-42.txt"; without the RPS number it is
  // "Rps-Canc-900.txt".
  const std::string referencia = i.NumeroRps > 0 ? std::to_string(i.NumeroRps) : i.NumeroNFSe;
  TNotaFiscal* nota = i.NumeroRps > 0 ? notas.FindByRps(referencia) : notas.FindByNFSe(i.NumeroNFSe);
  if (!nota) nota = &notas.Items(0);
  TNFSe& n = nota->NFSe();
  // Must be set before the text is generated. It makes the writer add the header and the trailer,
  // put "C" in record 2 and fill the cancellation block with the reason and code assigned next.
  n.StatusRps = srCancelado;
  n.MotivoCancelamento = i.MotCancelamento;
  n.CodigoCancelamento = i.CodCancelamento;
  r.ArquivoEnvio = MensagemArquivo("Rps-Canc-" + referencia + ".txt", GerarRpsGravado(FAOwner, *nota));
}

// ---- returns ------------------------------------------------------------------

void TFiscNFSeProviderISSBarueri::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                      const std::string& lista, const std::string&) {
  // The answer's one message: the list's own fields (its entries are not read).
  const TFiscXmlNode* l = Filho(raiz, lista);
  // An answer without the list, or with code OK200, carries no error. Any other code, an empty one
  // included, becomes an error of the response.
  if (!l || Texto(l, "Codigo") == "OK200") return;
  r.AdicionarErro(Texto(l, "Codigo"), Texto(l, "Mensagem"), Texto(l, "Correcao"));
}

namespace {
// The batch state's fields.
constexpr TLeituraDe<TNFSeWebserviceResponse> kSituacaoLida[] = {
    {"DataEnvioArq", &TNFSeWebserviceResponse::Data},
    {"CodigoRemessa", &TNFSeWebserviceResponse::NumeroRps},
    {"NomeArqRetorno", &TNFSeWebserviceResponse::Protocolo},
    {"SituacaoArq", &TNFSeWebserviceResponse::Situacao}};
}  // namespace

namespace {
// The answer's texts for a file imported: from the note its record 2 gave,
// or from that record itself.
struct TImportadoBarueri {
  // The member of the response that the row fills, chosen by pointer so that one loop can set them
  // all.
  std::string TNFSeWebserviceResponse::*membro;
  std::string (*valor)(const TNFSe& n, const std::string& l2);
};
// Gives a row both sources: n, the note already filled from record 2, and l2, the raw line for
// fields that the note does not keep.
#define QUINVO_BARUERI_IMPORTADO(expr) [](const TNFSe& n, const std::string& l2) -> std::string { return expr; }
// Protocolo changes its meaning here: the number of the remittance gives way to the note's
// authenticity code, and LerArquivoRetorno builds the download link from it afterwards.
constexpr TImportadoBarueri kImportado[] = {
    {&TNFSeWebserviceResponse::Situacao, QUINVO_BARUERI_IMPORTADO("1")},
    {&TNFSeWebserviceResponse::DescSituacao, QUINVO_BARUERI_IMPORTADO("Arquivo Importado")},
    {&TNFSeWebserviceResponse::Protocolo, QUINVO_BARUERI_IMPORTADO(n.CodigoVerificacao)},
    {&TNFSeWebserviceResponse::NumeroNota, QUINVO_BARUERI_IMPORTADO(n.Numero)},
    {&TNFSeWebserviceResponse::SerieRps, QUINVO_BARUERI_IMPORTADO(n.IdentificacaoRps.Serie)},
    {&TNFSeWebserviceResponse::SerieNota, QUINVO_BARUERI_IMPORTADO(Campo(l2, kSerieNfse))},
    {&TNFSeWebserviceResponse::idNota, QUINVO_BARUERI_IMPORTADO(Campo(l2, kIdNota))}};
}  // namespace

// Reads the downloaded file: collects the error codes of all its lines and, when there are none,
// fills the response from record 2 and loads the note. Codes go into the response as they are
// found, so they remain there even if a later step raises an error.
void TFiscNFSeProviderISSBarueri::LerArquivoRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
  const std::string b64 = Texto(raiz, "ArquivoRPSBase64");
  if (b64.empty()) return void(r.AdicionarErro("X201", "WebService retornou um XML vazio."));
  // Checked on the encoded text, before memory is spent on decoding. Base64 writes four characters
  // for each three bytes, so 16777216 bytes take 5592405 * 4 + 4 = 22369624 characters; the + 4
  // covers the last, incomplete group.
  if (b64.size() > kMaximoArquivo / 3 * 4 + 4) throw EFiscNFSeException("Arquivo de retorno acima do tamanho aceito.");
  const auto bytes = crypto::Base64Decode(b64);
  if (!bytes) throw EFiscNFSeException("Arquivo de retorno em Base64 inválido.");
  // Decoded before the lines are cut, so the fields are read in characters. An accented letter is
  // one position in the file but two bytes after this step.
  const std::string arquivo = texto::Win1252ParaUtf8(*bytes);
  // The lines at CR LF (a lone CR or LF stays in its line), each with the
  // error codes it carries.
  std::vector<std::string> linhas;
  for (size_t a = 0, b = 0; b != std::string::npos; a = b + 2) {
    // Differs from Linhas, which also breaks at a lone CR or LF: such a character inside a record
    // must not shift record 2 away from index 1.
    b = arquivo.find("\r\n", a);
    // The CR LF that ends the last record opens no line of its own.
    if (b == std::string::npos && a >= arquivo.size() && !linhas.empty()) break;
    linhas.push_back(arquivo.substr(a, b - a));
    for (const std::string& c : barueri::CodigosDaLinha(linhas.back())) {
      // An unknown code is still reported as it came, with "Desconhecido" for both its description
      // and its correction.
      const int i = LidoOu(kDesconhecido, c, StrToCodigoErro);
      r.AdicionarErro(c, CodigoErroToDescricao(i), CodigoErroToCorrecao(i));
    }
  }
  // Counts all errors of the response, so one that was there before the file was read also
  // prevents success.
  r.Sucesso = r.Erros().Count() == 0;
  if (linhas.size() < 2) throw EFiscNFSeException("Arquivo de retorno sem o registro da NFS-e.");
  const std::string& l2 = linhas[1];
  TNFSe lida;
  // Runs for refused files too, but the note it fills is then not used: the RPS number of such a
  // line lies elsewhere and is read through kNumeroRpsEnviado.
  LerRetorno2(l2, lida);
  // The RPS number: under "PMB004" the returned note's, or that of the refused line.
  r.NumeroRps = !FConfigGeral.Params.TemParametro("PMB004") ? NumeroDoCabecalho(linhas[0])
                : r.Sucesso ? lida.IdentificacaoRps.Numero : Campo(l2, kNumeroRpsEnviado);
  // With errors, or with a header of 26 characters or fewer, the reading ends here: the RPS number
  // is known, but no link is made and no note is loaded. The length is taken in characters, like
  // the positions.
  if (!r.Sucesso || quinvo::text::Utf8Length(linhas[0]) <= 26) return;
  // Has to run before the link is built, which reads the Protocolo set here.
  for (const TImportadoBarueri& f : kImportado) r.*f.membro = f.valor(lida, l2);
  r.Data = lida.DataEmissao;
  // Raised before the download, so a record without a readable issue date causes no request and
  // loads no note.
  if (texto::EhDataZero(r.Data)) throw EFiscNFSeException("Data de emissão inválida no arquivo de retorno.");
  // The settings' link of the environment, else the municipality's.
  const bool producao = FAOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 1;
  // The environment selects both the link of the settings and the fallback constant, so a test
  // note is not looked for at the production address.
  const std::string& link = (producao ? FConfigWebServices.Producao : FConfigWebServices.Homologacao).LinkURL;
  r.Link = (link.empty() ? (producao ? kDownloadBarueriProducao : kDownloadBarueriHomologacao) : link) +
           "?codigoautenticidade=" + r.Protocolo + "&numdoc=" + lida.Tomador.IdentificacaoTomador.CpfCnpj;
  // The NFS-e in XML takes the place of the returned lines when the link gives it.
  const std::string baixado = texto::Win1252ParaUtf8(FAOwner.DFe().SSL().HTTPGet(r.Link));
  // Any other answer of the link, such as a page that is not the note, is kept in ArquivoRetorno
  // but not loaded.
  const bool nfse = baixado.find(kNfseXml) != std::string::npos;
  // The text was converted to UTF-8 above, so the declaration it came with, which may name another
  // encoding, is replaced by one that matches.
  r.ArquivoRetorno = nfse ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + RetirarDeclaracaoXml(baixado) : baixado;
  // The note is loaded from the XML when there is one, else from the returned lines; the reader's
  // LerXml recognises either by its content. This is why arquivo is passed on whole, with its
  // header.
  SalvarXmlNfse(CarregarXmlNfse(NotaDoRps(FAOwner, r.NumeroRps), nfse ? r.ArquivoRetorno : arquivo));
}

void TFiscNFSeProviderISSBarueri::LerNfseServicoTomado(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
  const TFiscXmlNode* lista = Filho(raiz, "ListaNfe");
  // The list can hold a message block of its own, beside the one at the top of the answer that
  // LerResposta handles.
  if (lista) LerMensagensRetorno(lista, r, "ListaMensagemRetorno", "MensagemRetorno");
  r.Sucesso = r.Erros().Count() == 0;
  // Without the list element the notes are looked for directly under the root.
  const std::vector<const TFiscXmlNode*> comps = FilhosNomeados(lista ? lista : raiz, "CompNfe");
  if (comps.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
  for (const TFiscXmlNode* c : comps) {
    const std::string numero = Texto(Filho(Filho(c, "Nfe"), "InfNFe"), "NumeroNfe");
    // Each note is passed on as the XML of its own CompNfe element, so the reader sees one note
    // with that element as the root. The number, read beforehand, selects the component's note
    // that receives it.
    SalvarXmlNfse(CarregarXmlNfse(NotaDaNfse(FAOwner, numero), c->OuterXml()));
  }
}

// Every answer: its one message first, then the service's own part.
void TFiscNFSeProviderISSBarueri::LerResposta(TNFSeWebserviceResponse& r,
                                              const std::function<void(const TFiscXmlNode*)>& ler) {
  // One place for the names of the message list, so every service treats errors alike; ler gets
  // the root of the answer and reads what belongs to its own service.
  LerRespostaComMensagens(r, "ListaMensagemRetorno", "MensagemRetorno", ler);
}

void TFiscNFSeProviderISSBarueri::TratarRetornoEmitir(TNFSeEmiteResponse& r) { LerProtocolo(r); }
void TFiscNFSeProviderISSBarueri::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { LerProtocolo(r); }

// The remittance's protocol, received now.
void TFiscNFSeProviderISSBarueri::LerProtocolo(TNFSeWebserviceResponse& r) {
  // Shared by sending and cancelling, since both hand over a file and get a protocol. The outcome
  // is not known yet: it comes from the state query and the download.
  LerResposta(r, [&](const TFiscXmlNode* raiz) {
    r.Data = NowLocal();
    r.Protocolo = Texto(raiz, "ProtocoloRemessa");
  });
}

void TFiscNFSeProviderISSBarueri::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  LerResposta(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* l = Filho(raiz, "ListaNfeArquivosRPS");
    if (!l) return void(r.AdicionarErro("X201", "WebService retornou um XML vazio."));
    // NomeArqRetorno goes into Protocolo, so the name of the return file can be used for the
    // download that follows, where ArquivoRetorno accepts it.
    LerLeituras(l, kSituacaoLida, r);
    bool ok = false;
    // The caption is derived from the code just read, through the batch state: "1" becomes
    // sLoteImportado and then "Arquivo Importado".
    r.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, r.Situacao));
  });
}

void TFiscNFSeProviderISSBarueri::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerResposta(r, [&](const TFiscXmlNode* raiz) { LerArquivoRetorno(raiz, r); });
}

// Only the query of the services taken is offered.
void TFiscNFSeProviderISSBarueri::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  if (r.Metodo == tmConsultarNFSeServicoTomado) TratarRetornoConsultaNFSeServicoTomado(r);
}

// The notes of the component give way to those of the answer.
void TFiscNFSeProviderISSBarueri::TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
  // Done before the answer is read, since reading it adds the received notes to this same list. An
  // answer with errors therefore also leaves the earlier notes removed.
  FAOwner.NotasFiscais().Clear();
  LerResposta(r, [&](const TFiscXmlNode* raiz) { LerNfseServicoTomado(raiz, r); });
}

}  // namespace quinvo::nfse
