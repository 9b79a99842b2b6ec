// The generic CNAB records every layout inherits: CNAB 400 header and
// trailer, FEBRABAN CNAB 240 file and batch headers and trailers.
#include <cmath>

#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_generic.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/validators/validator.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;

std::string Num(int64_t v) { return std::to_string(v); }

// Takes the date or time from the clock the TFiscBoleto supplies, so both headers follow that
// clock and not a direct call to the system's.
std::string DataAtual(TFiscBoleto& b, std::string_view padrao) { return FormatDateTimePattern(b.Relogio(), padrao); }

// No CRLF is added after the second line; ending the joined pair is left to whoever writes the
// text out.
std::string JuntarCRLF(const std::string& a, const std::string& b) { return a + "\r\n" + b; }

}  // namespace

// The generic headers write their values as given: a text field
// left-aligned with blanks, a numeric one right-aligned with "0" (a longer
// value keeps its leftmost characters; nothing is refused). The CNAB 400
// header is upper-cased as a whole once built; the CNAB 240 headers keep
// the case and accents of the names.
const TFiscCampoCNAB kHeader400[] = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"},
    {27, 20, P::ZerosEsquerda, nullptr, "CodigoCedente"}, {47, 30, P::TextoLivre, nullptr, "Cedente"},
    {77, 3, P::ZerosEsquerda, nullptr, "Banco"}, {80, 15, P::TextoLivre, nullptr, "NomeBanco"},
    {95, 6, P::ZerosEsquerda, nullptr, "DataArquivo"}, {101, 7, P::Texto, ""},
    {108, 3, P::BrancosEsquerda, nullptr, "CodParametroMovimento"},
    {111, 7, P::ZerosEsquerda, nullptr, "NumeroRemessa"}, {118, 277, P::Texto, ""}, {395, 6, P::Numerico, "1"},
};
// Only the sequence takes a value. It sits at 395, the same place as the fixed "1" of the header,
// so line numbers stay in one column through the file.
const TFiscCampoCNAB kTrailler400[] = {
    {1, 1, P::Texto, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
// Of the 20 fields, the 15 with a nullptr text take their values in this order, so a field added
// or moved here needs the same change in the array GerarRegistroHeader240 builds. The fields run
// without a gap: each start is the previous start plus its width, up to 172 + 69 - 1 = 240.
const TFiscCampoCNAB kHeaderArquivo240[] = {
    {1, 3, P::ZerosEsquerda, nullptr, "Banco"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"},
    {9, 9, P::Texto, ""}, {18, 1, P::ZerosEsquerda, nullptr, "TipoInscricao"},
    {19, 14, P::ZerosEsquerda, nullptr, "CNPJCPF"}, {33, 20, P::ZerosEsquerda, nullptr, "Convenio"},
    {53, 5, P::ZerosEsquerda, nullptr, "Agencia"}, {58, 1, P::TextoLivre, nullptr, "AgenciaDigito"},
    {59, 14, P::TextoLivre, nullptr, "Conta"}, {73, 30, P::TextoLivre, nullptr, "Cedente"},
    {103, 30, P::TextoLivre, nullptr, "NomeBanco"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::ZerosEsquerda, nullptr, "Data"}, {152, 6, P::ZerosEsquerda, nullptr, "Hora"},
    {158, 6, P::ZerosEsquerda, nullptr, "NumeroRemessa"}, {164, 3, P::ZerosEsquerda, nullptr, "LayoutVersaoArquivo"},
    {167, 5, P::ZerosEsquerda, nullptr, "DensidadeGravacao"}, {172, 69, P::TextoLivre, nullptr, "UsoReservado"},
};
// The document is 15 wide here against 14 in the file header, which moves the fields from Convenio
// to Cedente one position to the right. Eleven fields take a value.
const TFiscCampoCNAB kHeaderLote240[] = {
    {1, 3, P::ZerosEsquerda, nullptr, "Banco"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"},
    {9, 1, P::Texto, "R"}, {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""},
    {14, 3, P::ZerosEsquerda, nullptr, "LayoutVersaoLote"}, {17, 1, P::Texto, ""},
    {18, 1, P::ZerosEsquerda, nullptr, "TipoInscricao"}, {19, 15, P::ZerosEsquerda, nullptr, "CNPJCPF"},
    {34, 20, P::ZerosEsquerda, nullptr, "Convenio"}, {54, 5, P::ZerosEsquerda, nullptr, "Agencia"},
    {59, 1, P::TextoLivre, nullptr, "AgenciaDigito"}, {60, 14, P::TextoLivre, nullptr, "Conta"},
    {74, 30, P::TextoLivre, nullptr, "Cedente"}, {104, 40, P::Texto, ""}, {144, 40, P::Texto, ""},
    {184, 8, P::ZerosEsquerda, nullptr, "NumeroRemessa"}, {192, 8, P::ZerosEsquerda, nullptr, "Data"},
    {200, 8, P::Numerico, "0"}, {208, 33, P::Texto, ""},
};
// Only the first pair of count and amount (24 and 30) is filled; the three pairs from 47 to 115
// stay at zero.
const TFiscCampoCNAB kTraillerLote240[] = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, nullptr, "QtdRegsLote"}, {24, 6, P::Numerico, nullptr, "QtdRegsCobranca"},
    {30, 17, P::Numerico, nullptr, "VlrRegsCobranca"}, {47, 6, P::Numerico, "0"}, {53, 17, P::Numerico, "0"},
    {70, 6, P::Numerico, "0"}, {76, 17, P::Numerico, "0"}, {93, 6, P::Numerico, "0"}, {99, 17, P::Numerico, "0"},
    {116, 8, P::Texto, ""}, {124, 117, P::Texto, ""},
};
// The batch count at 18 is fixed at 1, which matches the fixed batch number 0001 of the batch
// records: a file holds one batch.
const TFiscCampoCNAB kTraillerArquivo240[] = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "1"}, {24, 6, P::Numerico, nullptr, "QtdRegsArquivo"}, {30, 6, P::Numerico, "0"},
    {36, 205, P::Texto, ""},
};

// Any kind of person other than pFisica gives "2", so a new member of the enum would be written as
// a company.
std::string TFiscBancoClass::DefineTipoInscricao() {
  return Boleto().Cedente.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2";
}
// The width must not be negative, as the cast to size_t would turn -1 into a huge one.
std::string TFiscBancoClass::DefineCodigoConvenio(int tamanho) {
  return text::PadLeft(Boleto().Cedente.Convenio, static_cast<size_t>(tamanho), '0');
}
std::string TFiscBancoClass::DefineDigitoAgencia() {
  const std::string& d = Boleto().Cedente.AgenciaDigito;
  return d.empty() ? "0" : d.substr(0, 1);
}
// Only the first character is used: a two-character digit "12" gives "1" here, and
// GerarRegistroHeader240 may keep the "2" as the agency and account digit.
std::string TFiscBancoClass::DefineDigitoConta() {
  const std::string& d = Boleto().Cedente.ContaDigito;
  return d.empty() ? "0" : d.substr(0, 1);
}
// Unlike the two digits above, a missing one is a blank and not "0".
std::string TFiscBancoClass::DefineDigitoAgenciaConta() {
  const std::string& d = Boleto().Cedente.DigitoVerificadorAgenciaConta;
  return d.empty() ? " " : d.substr(0, 1);
}
// 20 + 20 + 29 = 69 characters, the exact width of the UsoReservado field, so the word starts at
// position 172 + 20 = 192.
std::string TFiscBancoClass::DefineUsoReservadoHeader240() {
  return std::string(20, ' ') + text::PadRight("REMESSA-PRODUCAO", 20) + std::string(29, ' ');
}
// Blank here, which sends BlocoConta240 to the account and its digits; any other text takes the
// whole block.
std::string TFiscBancoClass::DefineCodigoCedente240() { return {}; }

// Both ways aim at the 14 positions of the Conta field. Account "12345" with digit "6" and no
// joint digit gives "000000012345", "6" and a blank: 12 + 1 + 1. The joint digit must already be
// settled when this is called.
std::string TFiscBancoClass::BlocoConta240() {
  const std::string codigo = text::Trim(DefineCodigoCedente240());
  if (!codigo.empty()) return text::PadLeft(codigo, 14, '0');
  return text::PadLeft(Boleto().Cedente.Conta, 12, '0') + DefineDigitoConta() + DefineDigitoAgenciaConta();
}

// Must run on an empty list, since the header carries the fixed sequence 1 and the trailer numbers
// itself from the size of the list.
void TFiscBancoClass::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  // A DataArquivo of 0 means no date was chosen, and today's date by the clock is used.
  const std::string data =
      b.DataArquivo > 0 ? FormatarDataBoleto(b.DataArquivo, "ddmmyy") : DataAtual(b, "ddmmyy");
  // One value for each nullptr field of kHeader400, in table order; the fixed fields take none.
  const std::string valores[] = {b.Cedente.CodigoCedente, b.Cedente.Nome, Num(Numero), Nome, data,
                                 CodParametroMovimento, Num(numeroRemessa)};
  // The record is built before anything is appended, so when it raises the list stays as it was.
  remessa.push_back(dfe::texto::Maiusculas(MontarRegistroCNAB(400, kHeader400, valores)));
}

void TFiscBancoClass::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  // The trailer counts itself: a header and three details make a size of 4, and the trailer is
  // number 5. This holds while each entry of the list is one line.
  const std::string valores[] = {Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(MontarRegistroCNAB(400, kTrailler400, valores));
}

// Gives the file header and the batch header as one string of two lines. It may also change the
// Cedente, see below.
std::string TFiscBancoClass::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  TFiscCedente& c = b.Cedente;
  // With ContaDigito "12" and no joint digit, the last character "2" becomes the joint digit. It
  // is stored in the Cedente and stays there after the call, and must be set before BlocoConta240
  // reads it.
  if (c.ContaDigito.size() > 1 && text::IsBlank(c.DigitoVerificadorAgenciaConta))
    c.DigitoVerificadorAgenciaConta = c.ContaDigito.substr(c.ContaDigito.size() - 1);
  const std::string conta = BlocoConta240();
  const std::string documento = text::UpperLettersAndDigits(c.CNPJCPF);
  // Read once so that both headers carry the same date. DataArquivo is not consulted here, unlike
  // in the CNAB 400 header.
  const std::string data = DataAtual(b, "ddmmyyyy");
  const std::string arquivo[] = {Num(Numero),
                                 DefineTipoInscricao(),
                                 documento,
                                 DefineCodigoConvenio(20),
                                 text::OnlyDigits(c.Agencia),
                                 DefineDigitoAgencia(),
                                 conta,
                                 c.Nome,
                                 Nome,
                                 data,
                                 DataAtual(b, "hhnnss"),
                                 Num(numeroRemessa),
                                 Num(LayoutVersaoArquivo),
                                 DensidadeGravacao,
                                 DefineUsoReservadoHeader240()};
  // The validator answers with an error text, so empty means valid. An invalid document goes to
  // the batch header as zeros, while the file header carries its letters and digits all the same.
  const bool valido = dfe::FiscValidador::ValidarCNPJouCPF(c.CNPJCPF).empty();
  const std::string lote[] = {Num(Numero),
                              Num(LayoutVersaoLote),
                              DefineTipoInscricao(),
                              valido ? documento : std::string("0"),
                              DefineCodigoConvenio(20),
                              c.Agencia,
                              DefineDigitoAgencia(),
                              conta,
                              c.Nome,
                              Num(numeroRemessa),
                              data};
  return JuntarCRLF(MontarRegistroCNAB(240, kHeaderArquivo240, arquivo),
                    MontarRegistroCNAB(240, kHeaderLote240, lote));
}

// Reads the counters the layout gathered while writing the titles, and returns both trailers
// without adding them to the list. The guard comes first so that the counters return to zero on
// every way out; the strings are complete by then.
std::string TFiscBancoClass::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  cnab::TFiscZerarContadores<TFiscBancoClass> zerar{*this};
  // A layout that did not count its records gets three for every entry but the first: 5 entries
  // give 3 * 5 - 3 = 12. The list must hold at least one entry, or the count turns negative.
  if (QtdRegsLote == 0) QtdRegsLote = 3 * static_cast<int>(remessa.size()) - 3;
  // The 2 added are the batch header and trailer, so 12 records give 14. The total is kept in
  // currency units and written in cents; rounding, not truncating, keeps 150.75 at 15075 when the
  // product falls just below it.
  const std::string lote[] = {Num(Numero), Num(QtdRegsLote + 2), Num(QtdRegsCobranca),
                              Num(static_cast<int64_t>(std::llround(VlrRegsCobranca * 100)))};
  // The file header and trailer join the batch's own pair: 12 records give 16.
  const std::string arquivo[] = {Num(Numero), Num(QtdRegsLote + 4)};
  return JuntarCRLF(MontarRegistroCNAB(240, kTraillerLote240, lote),
                    MontarRegistroCNAB(240, kTraillerArquivo240, arquivo));
}

}  // namespace quinvo::boleto
