// Sicoob CNAB 240: file and batch headers, segments P, Q, R and S per
// title, the trailers, and the return reader (segments T, U and W).
#include <cmath>
#include <string_view>

#include "boleto/banks/layout_rules.h"
#include "boleto/banks/sicoob.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;
using cnab::Data8;
using cnab::LerData;

// One character: an empty text gives "0".
std::string Um(std::string_view s) { return text::FitLeft(s, 1, '0'); }
std::string Data(TFiscData d) { return FormatarDataBoleto(d, "ddmmyyyy"); }
// The caller decides through `escrever` whether the date counts; when it does not, eight zeros are
// written and `d` is not formatted at all.
std::string DataOuZeros(TFiscData d, bool escrever) { return escrever ? Data(d) : "00000000"; }

// Segment P looks the title's EspecieDoc up here and writes "99" for an abbreviation that has no
// entry.
constexpr cnab::TFiscSiglaTexto kEspecies[] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},  {"LC", "07"},
    {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
    {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},  {"ME", "21"},
    {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"BDP", "32"},
};

// A kind outside the three goes as a blank, so the column it fills must be a text one, as in
// segment Q.
std::string TipoPessoa(TFiscPessoa p) {
  switch (p) {
    case TFiscPessoa::pFisica: return "1";
    case TFiscPessoa::pJuridica: return "2";
    case TFiscPessoa::pOutras: return "9";
    default: return " ";
  }
}
// The one-character code of a discount kind: its place in the list.
std::string TipoDesconto(TFiscTipoDesconto t) { return std::to_string(static_cast<int>(t)); }

// What Sicoob's CNAB 240 records are written from.
struct TFiscRemessaSicoob : cnab::TFiscContextoRemessa {
  // Worked out by GerarRegistroTransacao240 before the first segment is written, because the field
  // tables can only read the context. The header and trailer methods leave these empty, so their
  // tables must not use them.
  std::string Nosso, Mora, DataMora, ValorMora, Protesto, DiasProtesto, Emissao;
  std::string Mensagens[5];
  // Registros serves both trailers with a different count in each, so it is set again between the
  // two.
  int64_t Registros = 0, Titulos = 0;  // trailers
  // In whole currency units, not in the integer money type of the titles, hence Vezes100 and not
  // Centavos in the batch trailer.
  double Total = 0;
};
using X = TFiscRemessaSicoob;
// An unchecked downcast: the tables below may be written only from an X, since any other context
// would make these reads undefined behaviour.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

std::string Banco(const C& x) { return Num(x.Banco); }
// Anything but an individual goes as "2" here, pOutras included, whereas TipoPessoa gives that
// kind "9".
std::string Inscricao(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2"; }
std::string Conta(const C& x) { return text::OnlyDigits(x.Cedente.Conta); }
std::string Registros(const C& x) { return Num(Dados(x).Registros); }

// Each entry is a first column counted from 1, a width, a fill rule, and then a constant or a name
// with its source. An entry starts where the previous one ends: {172, 69} closes the line at
// column 240. Changing a width therefore means moving all the entries after it.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::TextoLivre, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 20, P::TextoLivre, "Convenio", fonte::Convenio},
    {53, 1, P::Numerico, "0"},
    {54, 4, P::Numerico, "Agencia", fonte::Agencia},
    {58, 1, P::TextoLivre, "AgenciaDigito", [](const C& x) { return Um(x.Cedente.AgenciaDigito); }},
    {59, 12, P::Numerico, "Conta", Conta},
    {71, 1, P::TextoLivre, "ContaDigito", [](const C& x) { return Um(x.Cedente.ContaDigito); }},
    {72, 1, P::TextoLivre, "DigitoAgenciaConta", [](const C& x) { return Um(x.Cedente.DigitoVerificadorAgenciaConta); }},
    {73, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {103, 30, P::TextoLivre, "SICOOB"}, {133, 10, P::TextoLivre, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {152, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    {158, 6, P::Numerico, "NumeroRemessa", [](const C& x) { return text::OnlyDigits(Num(x.NumeroRemessa)); }},
    {164, 3, P::Numerico, "VersaoArquivo", [](const C& x) {
       // 810 and -81 only choose how the nosso número is treated in this program; the file itself
       // announces 81 for both.
       const int v = x.Layout.LayoutVersaoArquivo;
       return Num(v == 810 || v == -81 ? 81 : v); }},
    {167, 5, P::Numerico, "00000"}, {172, 69, P::TextoLivre, ""},
});
// The document takes 15 columns here against 14 in the file header, so agency, account and name
// sit one column further right than there. LerRetorno240 reads the document of a return at this
// same place, column 19.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"},
    {9, 1, P::TextoLivre, "R"}, {10, 2, P::Numerico, "01"}, {12, 2, P::TextoLivre, ""},
    {14, 3, P::Numerico, "VersaoLote", [](const C& x) { return Num(x.Layout.LayoutVersaoLote); }},
    {17, 1, P::TextoLivre, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 20, P::TextoLivre, ""}, {54, 1, P::Numerico, "0"},
    {55, 4, P::Numerico, "Agencia", fonte::Agencia},
    {59, 1, P::TextoLivre, "AgenciaDigito", [](const C& x) { return Um(x.Cedente.AgenciaDigito); }},
    {60, 12, P::Numerico, "Conta", Conta},
    {72, 1, P::TextoLivre, "ContaDigito", [](const C& x) { return Um(x.Cedente.ContaDigito); }},
    {73, 1, P::TextoLivre, ""},
    {74, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {104, 80, P::TextoLivre, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::Numerico, "00000000"}, {208, 33, P::TextoLivre, ""},
});
// The table begins at column 18; the columns before it are left to cnab::Segmento240. The number,
// interest, protest and issue fields come ready from the context. Carteira "9" is written as "1"
// in this segment, although the barcode keeps the "9", and a zero Parcela goes as 1.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 1, P::Numerico, "0"},
    {19, 4, P::Numerico, "Agencia", fonte::Agencia},
    {23, 1, P::TextoLivre, "AgenciaDigito", [](const C& x) { return Um(x.Cedente.AgenciaDigito); }},
    {24, 12, P::Numerico, "Conta", Conta},
    {36, 1, P::TextoLivre, "ContaDigito", [](const C& x) { return Um(x.Cedente.ContaDigito); }},
    {37, 1, P::TextoLivre, ""},
    {38, 10, P::Numerico, "NossoNumero", [](const C& x) { return Dados(x).Nosso; }},
    {48, 2, P::Numerico, "Parcela", [](const C& x) { return Num(x.T().Parcela == 0 ? 1 : x.T().Parcela); }},
    {50, 2, P::Numerico, "Modalidade", [](const C& x) {
       // A blank Modalidade falls back to "02"; a filled one is written as configured.
       return text::Trim(x.Cedente.Modalidade).empty() ? std::string("02") : x.Cedente.Modalidade; }},
    {52, 1, P::Numerico, "4"}, {53, 5, P::TextoLivre, ""},
    {58, 1, P::TextoLivre, "Carteira", [](const C& x) { return x.T().Carteira == "9" ? std::string("1") : x.T().Carteira; }},
    {59, 1, P::Numerico, "0"}, {60, 1, P::TextoLivre, ""},
    {61, 1, P::TextoLivre, "Emissao", [](const C& x) { return Dados(x).Emissao; }},
    {62, 1, P::TextoLivre, "Distribuicao", [](const C& x) { return x.Layout.DefineTipoDistribuicao(x.T()); }},
    {63, 15, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {78, 8, P::Numerico, "Vencimento", [](const C& x) { return D8(x.T().Vencimento); }},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::Numerico, "00000"}, {106, 1, P::TextoLivre, ""},
    {107, 2, P::TextoLivre, "Especie", [](const C& x) {
       // Procurar gives a null pointer for an abbreviation that is not in the list, so it is
       // tested before the string is built from it.
       const char* c = cnab::Procurar(kEspecies, x.T().EspecieDoc);
       return std::string(c ? c : "99"); }},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", [](const C& x) { return D8(x.T().DataDocumento); }},
    {118, 1, P::TextoLivre, "CodigoMora", [](const C& x) { return Dados(x).Mora.substr(0, 1); }},
    {119, 8, P::Numerico, "DataMora", [](const C& x) { return Dados(x).DataMora; }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) { return Dados(x).ValorMora; }},
    {142, 1, P::TextoLivre, "TipoDesconto", [](const C& x) { return TipoDesconto(x.T().TipoDesconto); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       // The date needs a discount amount as well as a date of its own; with either missing the
       // column holds zeros.
       return DataOuZeros(x.T().DataDesconto, x.T().ValorDesconto > 0 && x.T().DataDesconto > 0); }},
    {151, 15, P::Numerico, "ValorDesconto", [](const C& x) {
       return x.T().ValorDesconto > 0 ? Centavos(x.T().ValorDesconto) : std::string("0"); }},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {221, 1, P::TextoLivre, "CodigoProtesto", [](const C& x) { return Dados(x).Protesto; }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Dados(x).DiasProtesto; }},
    {224, 1, P::Numerico, "0"}, {225, 3, P::TextoLivre, ""}, {228, 2, P::Numerico, "09"},
    {230, 10, P::Numerico, "Operacao", [](const C& x) { return text::OnlyDigits(x.Cedente.Operacao); }},
    {240, 1, P::TextoLivre, ""},
}));
// TipoSacado reads the payer kind that GerarRegistroTransacao240 derives from the document just
// before this segment, so that assignment has to come first.
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::TextoLivre, "TipoSacado", [](const C& x) { return TipoPessoa(x.S().Pessoa); }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento; }},
    {114, 15, P::TextoLivre, "Bairro", fonte::Bairro},
    {129, 8, P::Numerico, "CEP", [](const C& x) { return x.S().CEP; }},
    {137, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 1, P::TextoLivre, "TipoAvalista", [](const C& x) {
       // Without a guarantor document the kind is "0", whatever Pessoa holds.
       const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
       return a.CNPJCPF.empty() ? std::string("0") : TipoPessoa(a.Pessoa); }},
    {155, 15, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {170, 30, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {200, 10, P::TextoLivre, ""}, {210, 3, P::Numerico, "000"}, {213, 28, P::TextoLivre, ""},
}));
// Second discount, late fee and payment limit. The segment is written for each title even when it
// has none of them: the fields then carry zeros, and the record counts in the trailers rely on its
// presence.
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 1, P::TextoLivre, "TipoDesconto2", [](const C& x) { return TipoDesconto(x.T().TipoDesconto2); }},
    {19, 8, P::Numerico, "DataDesconto2", [](const C& x) {
       return DataOuZeros(x.T().DataDesconto2, x.T().ValorDesconto2 > 0 && x.T().DataDesconto2 > 0); }},
    {27, 15, P::Numerico, "ValorDesconto2", [](const C& x) {
       return x.T().ValorDesconto2 > 0 ? Centavos(x.T().ValorDesconto2) : std::string("0"); }},
    {42, 1, P::Numerico, "0"}, {43, 8, P::Numerico, "0"}, {51, 15, P::Numerico, "0"},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) {
       // "0" is no late fee, "1" a fixed amount and "2" a percentage. PercentualMulta holds the
       // figure in both of the last two cases and is written times 100 below, so 2.5 becomes 250
       // and this code tells how to read it.
       return std::string(x.T().PercentualMulta <= 0 ? "0" : x.T().MultaValorFixo ? "1" : "2"); }},
    {67, 8, P::Numerico, "DataMulta", [](const C& x) {
       return DataOuZeros(x.T().DataMulta, x.T().PercentualMulta > 0 && x.T().DataMulta > 0); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) {
       return x.T().PercentualMulta > 0 ? Vezes100(x.T().PercentualMulta) : std::string("0"); }},
    {90, 110, P::TextoLivre, ""},
    {200, 8, P::Numerico, "DataLimitePagto", [](const C& x) {
       return DataOuZeros(x.T().DataLimitePagto, x.T().DataLimitePagto > 0); }},
    {208, 3, P::Numerico, "0"}, {211, 5, P::Numerico, "0"}, {216, 1, P::TextoLivre, ""}, {217, 12, P::Numerico, "0"},
    {229, 2, P::TextoLivre, ""}, {231, 1, P::Numerico, "0"}, {232, 9, P::TextoLivre, ""},
}));
// Five pieces of 40 characters fill columns 19 to 218. The segment goes out even when the title
// has no message, with the pieces empty.
const Registro kSegmentoS(240, cnab::Segmento240("S", {
    {18, 1, P::Numerico, "3"},
    {19, 40, P::TextoLivre, "Mensagem1", [](const C& x) { return Dados(x).Mensagens[0]; }},
    {59, 40, P::TextoLivre, "Mensagem2", [](const C& x) { return Dados(x).Mensagens[1]; }},
    {99, 40, P::TextoLivre, "Mensagem3", [](const C& x) { return Dados(x).Mensagens[2]; }},
    {139, 40, P::TextoLivre, "Mensagem4", [](const C& x) { return Dados(x).Mensagens[3]; }},
    {179, 40, P::TextoLivre, "Mensagem5", [](const C& x) { return Dados(x).Mensagens[4]; }},
    {219, 22, P::TextoLivre, ""},
}));
// The counts include the batch header and this trailer itself; GerarRegistroTrailler240 sets them.
const Registro kTraillerLote(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::TextoLivre, ""},
    {18, 6, P::Numerico, "Registros", Registros},
    {24, 6, P::Numerico, "Titulos", [](const C& x) { return Num(Dados(x).Titulos); }},
    {30, 17, P::Numerico, "ValorTotal", [](const C& x) { return Vezes100(Dados(x).Total); }},
    {47, 6, P::Numerico, "0"}, {53, 17, P::Numerico, "0"}, {70, 46, P::Numerico, "0"},
    {116, 8, P::TextoLivre, ""}, {124, 117, P::TextoLivre, ""},
});
// The batch count is fixed at 1, matching the single batch header that GerarRegistroHeader240
// writes.
const Registro kTraillerArquivo(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::TextoLivre, ""},
    {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, "Registros", Registros},
    {30, 6, P::Numerico, "0"}, {36, 205, P::TextoLivre, ""},
});

// ---- return records ------------------------------------------------------------

TFiscBancoSicoob& Sicoob(Y& x) { return static_cast<TFiscBancoSicoob&>(x.Layout); }

// The nosso número at the width of the layout version asked for (the
// user's version is back once it is read), the payer by its kind, and the
// reasons of the occurrence.
void SegmentoT(Y& x) {
  // The descriptions below depend on OcorrenciaOriginal.Tipo, which kSegmentoTLido fills from
  // columns 16 and 17, so the field table has to be applied before this function.
  TFiscTitulo& t = x.T();
  const std::string_view l = x.Linha;
  TFiscBancoSicoob& b = Sicoob(x);
  {
    // SetNossoNumero is called inside this block so that it still runs under the temporary
    // version. With LerNossoNumeroCompleto set and version 81 configured, the version becomes 810
    // and 8 characters are read from column 40, the digit being the last; without it, 7 are read.
    cnab::TFiscRestaurar versao(b.LayoutVersaoArquivo,
                                x.Boleto.LerNossoNumeroCompleto || b.LayoutVersaoArquivo == 810 ? 810 : 81);
    const size_t largura = b.LayoutVersaoArquivo == 810 ? 8 : 7;
    t.SetNossoNumero(std::string(Campo(l, 40, largura)));
  }
  // Both documents end at column 148: 11 digits start at 138 and 14 at 135, which skips the
  // leading zeros of the shorter one. For any other kind the document is left as it was.
  const std::string_view pessoa = Campo(l, 133, 1);
  if (pessoa == "1") {
    t.Sacado.Pessoa = TFiscPessoa::pFisica;
    t.Sacado.CNPJCPF = std::string(Campo(l, 138, 11));
  } else if (pessoa == "2") {
    t.Sacado.Pessoa = TFiscPessoa::pJuridica;
    t.Sacado.CNPJCPF = std::string(Campo(l, 135, 14));
  } else {
    t.Sacado.Pessoa = TFiscPessoa::pOutras;
  }
  const std::string_view ocorrencia = Campo(l, 16, 2);
  // For these three occurrences the first reason slot is also kept as the settlement code; the
  // loop below reads the same columns again, so the code appears among the reasons too.
  if (ocorrencia == "06" || ocorrencia == "09" || ocorrencia == "17") t.CodigoLiquidacao = std::string(Campo(l, 214, 2));
  // Five slots of two columns, at 214, 216, 218, 220 and 222. A zero slot is skipped, not taken as
  // the end, so reasons after a gap are still found. Code and description are pushed together to
  // keep the two lists paired by index.
  for (size_t p = 214; p <= 222; p += 2) {
    const int64_t motivo = InteiroOuZero(Campo(l, p, 2));
    if (motivo == 0) continue;
    t.MotivoRejeicaoComando.push_back(text::FitLeft(Num(motivo), 2, '0'));
    t.DescricaoMotivoRejeicaoComando.push_back(b.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(motivo)));
  }
}
// The due date at column 74 has a four-digit year, of which the last two digits are passed on:
// "15032025" goes to LerData as "15", "03" and "25".
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {16, 2, [](Y& x, std::string_view v) {
       x.T().OcorrenciaOriginal.Tipo = Sicoob(x).CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(v))); }},
    {58, 1, para::Texto<&TFiscTitulo::Carteira>},
    {59, 15, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {74, 8, [](Y& x, std::string_view v) { x.T().Vencimento = LerData(v.substr(0, 2), Campo(v, 3, 2), Campo(v, 7, 2)); }},
    {82, 15, para::Valor<&TFiscTitulo::ValorDocumento>},
    {106, 25, para::Aparado<&TFiscTitulo::SeuNumero>},
    {149, 40, [](Y& x, std::string_view v) { x.T().Sacado.NomeSacado = text::Trim(v); }},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
};
// The U segment's dates, when not zeros.
void SegmentoU(Y& x) {
  // A zero date leaves the title's value untouched, so a later U segment without dates does not
  // erase earlier ones.
  para::Data8SeNaoZero<&TFiscTitulo::DataOcorrencia>(x, Campo(x.Linha, 138, 8));
  para::Data8SeNaoZero<&TFiscTitulo::DataCredito>(x, Campo(x.Linha, 146, 8));
}
// The description is looked up under the occurrence in this line's own columns 16 and 17, not
// under the one the T segment left in the title.
void SegmentoW(Y& x) {
  const std::string motivo(Campo(x.Linha, 29, 2));
  x.T().MotivoRejeicaoComando.push_back(motivo);
  // The reason stays listed; its text needs it as a number.
  if (!text::AllDigits(motivo) || motivo.empty()) throw EFiscBoleto("'" + motivo + "' não é um valor inteiro válido");
  TFiscBancoSicoob& b = Sicoob(x);
  // The check above guarantees one or two digits here, so std::stoi can neither fail nor overflow.
  x.T().DescricaoMotivoRejeicaoComando.push_back(b.CodMotivoRejeicaoToDescricao(
      b.CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(x.Linha, 16, 2)))), std::stoi(motivo)));
}
// The segment letter picks the entry. T is the one flagged true, as it opens a title; U and W
// complete the title already open and so must follow its T in the file.
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido, SegmentoT},
    {"U", false, para::kValoresSegmentoU, SegmentoU},
    {"W", false, {}, SegmentoW},
};

}  // namespace

std::span<const TFiscCampoCNAB> SicoobRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'S', kSegmentoS}, {'5', kTraillerLote},
                                   {'9', kTraillerArquivo}});
}

// First step of a remittance, restarting the record sequence of the batch. File and batch header
// come back as one text, which the trailer count depends on: it takes the first entry of the
// remittance as both. There is no title in this context, so the two header tables must not call
// T().
std::string TFiscBancoSicoob::GerarRegistroHeader240(int numeroRemessa) {
  FNumeroSequencialRegistroNoLote = 0;
  X x{{*this, Boleto(), Boleto().Cedente, nullptr, Numero}};
  x.NumeroRemessa = numeroRemessa;
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

// Works out the values of one title, then writes segments P, Q, R and S in that order and returns
// them as one text. It changes the title on the way: its interest code and payer kind are replaced
// by the ones written. An interest code the setter refuses raises before the total or the sequence
// has moved.
std::string TFiscBancoSicoob::GerarRegistroTransacao240(TFiscTitulo& t) {
  X x{{*this, Boleto(), Boleto().Cedente, &t, Numero}};
  const TFiscCedente& c = x.Cedente;
  x.Movimento = SicoobCodigoMovimento(t.OcorrenciaOriginal.Tipo, TFiscLayoutRemessa::c240);

  // The nosso número with its digit, or the stored zeros.
  x.Nosso = t.NossoNumero;
  // An empty or all-zero number means none has been assigned and is written as stored, without a
  // digit. Otherwise the hyphen of the display form is taken out, so "0000123-4" becomes
  // "00001234".
  if (x.Nosso.find_first_not_of('0') != std::string::npos) {
    CalcularTamMaximoNossoNumero(t.Carteira);
    x.Nosso = MontarCampoNossoNumero(t);
    std::erase(x.Nosso, '-');
  }

  // Interest: the title keeps the code written.
  std::string& mora = x.Mora;
  // A code already on the title wins; the kind of interest is consulted only when there is none,
  // and a kind other than the two below stays "0".
  mora = t.CodigoMora;
  if (mora.empty()) {
    mora = "0";
    if (t.ValorMoraJuros > 0) {
      if (t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia) mora = "1";
      else if (t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal) mora = "2";
    }
  }
  // Without an interest amount the code is forced to "0", even one set on the title, so that code,
  // date and value agree. With an amount but no date, the date stays as zeros.
  x.DataMora = "00000000";
  if (t.ValorMoraJuros > 0) {
    if (t.DataMoraJuros > 0) x.DataMora = Data(t.DataMoraJuros);
  } else {
    mora = "0";
  }
  // Through the setter, which refuses a code the bank does not accept.
  t.SetCodigoMora(mora);
  // `mora` is a reference to x.Mora, so this tests the final code. 1.50 a day is written as 150.
  x.ValorMora = mora != "0" ? Vezes100(t.ValorMoraJuros) : "0";

  // Protest or negativation.
  std::string& protesto = x.Protesto;
  // A title with no explicit choice goes as protest, counted in running days ("1") or else in
  // working days ("2").
  switch (t.CodigoNegativacao) {
    case TFiscCodigoNegativacao::cnProtestarCorrido: protesto = "1"; break;
    case TFiscCodigoNegativacao::cnProtestarUteis: protesto = "2"; break;
    case TFiscCodigoNegativacao::cnNegativar: protesto = "8"; break;
    default:
      protesto = t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diCorridos ? "1" : "2";
  }
  // Negativation has its own day count. A count of zero or less turns the code into "3" with "00"
  // days, whatever was chosen above; 5 running days give "1" and "05".
  const int dias = protesto == "8" ? t.DiasDeNegativacao : protesto == "3" ? 0 : t.DiasDeProtesto;
  x.DiasProtesto = "00";
  if (protesto != "3" && dias > 0) x.DiasProtesto = Num(dias).substr(0, 2);
  else protesto = "3";

  switch (c.ResponEmissao) {
    case TFiscResponEmissao::tbBancoEmite: x.Emissao = "1"; break;
    case TFiscResponEmissao::tbBancoReemite: x.Emissao = "3"; break;
    case TFiscResponEmissao::tbBancoNaoReemite: x.Emissao = "4"; break;
    case TFiscResponEmissao::tbBancoPreEmite: x.Emissao = "1"; break;  // the bank prints it: as "bank issues"
    default: x.Emissao = "2"; break;
  }

  // The whole message, its lines run together, cut into five pieces of 40
  // characters; what goes past 200 characters is dropped.
  std::string mensagem;
  for (const std::string& linha : t.Mensagem) mensagem += linha;
  std::erase(mensagem, '\r');
  std::erase(mensagem, '\n');
  std::string_view resto = mensagem;
  // 90 characters give pieces of 40, 40 and 10 and two empty ones. The view advances by the byte
  // size of the piece, not by 40, because an accented letter may take more than one byte.
  for (size_t peca = 0; peca < 5; ++peca) {
    x.Mensagens[peca] = std::string(text::FirstChars(resto, 40));
    resto.remove_prefix(x.Mensagens[peca].size());
  }

  std::vector<std::string> registros;
  auto escrever = [&](const Registro& r) {
    // The sequence runs on through the batch: the first title has 1 to 4, the second 5 to 8.
    x.Sequencia = FNumeroSequencialRegistroNoLote + 1;
    registros.push_back(r.Montar(x));
    ++FNumeroSequencialRegistroNoLote;
  };
  escrever(kSegmentoP);
  // Payer kind from the size of the document.
  TFiscSacado& s = t.Sacado;
  // Replaces the kind stored on the title. A document of 11 digits or fewer, an empty one
  // included, counts as an individual.
  s.Pessoa = Doc(s.CNPJCPF).size() > 11 ? TFiscPessoa::pJuridica : TFiscPessoa::pFisica;
  escrever(kSegmentoQ);
  escrever(kSegmentoR);
  escrever(kSegmentoS);

  // Accumulated across calls for the batch trailer, which writes it and sets it back to zero.
  fpValorTotalDocs += static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  return regras::Linhas(registros);
}

std::string TFiscBancoSicoob::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  // The remittance holds one entry for the two headers and one per title, so n is the number of
  // titles. With 3 titles the batch has 4 * 3 + 2 = 14 records, its header and trailer included,
  // and the file 16.
  const int64_t n = static_cast<int64_t>(remessa.size()) - 1;
  X x{{*this, Boleto(), Boleto().Cedente, nullptr, Numero}};
  x.Registros = 4 * n + 2;
  x.Titulos = n;
  x.Total = fpValorTotalDocs;
  std::string texto = kTraillerLote.Montar(x) + "\r\n";
  x.Registros = 4 * n + 4;
  texto += kTraillerArquivo.Montar(x);
  // Cleared once written, so the next remittance does not start from this one's total.
  fpValorTotalDocs = 0;
  return texto;
}

// Reads the headers, then either checks the company against the configured one or, with
// LeCedenteRetorno, takes it over from the file, and at last reads the titles. The titles held
// before are dropped only after the checks pass, but the file date, number and credit date are
// already stored by then.
void TFiscBancoSicoob::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  if (retorno.empty() || Campo(retorno[0], 1, 3) != "756")
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string& header = retorno[0];
  // A file of a single line gets an empty batch header instead of a read past the end.
  const std::string lote = retorno.size() > 1 ? retorno[1] : std::string();
  TFiscCedente& c = b.Cedente;
  // Must come before the document is read: the kind decides which columns hold it and how wide it
  // is. Otherwise the configured kind decides.
  if (b.LeCedenteRetorno)
    c.TipoInscricao = Campo(lote, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;

  const std::string agencia = text::Trim(Campo(header, 53, 5));
  const std::string conta = text::Trim(Campo(header, 59, 12));
  const std::string digito(Campo(header, 71, 1));
  const std::string nome = text::Trim(Campo(header, 73, 30));
  b.DataArquivo = Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
  // A zero credit date keeps the value already in the slip.
  if (InteiroOuZero(Campo(lote, 200, 6)) != 0) b.DataCreditoLanc = Data8(lote, 200);
  // The field ends at column 33 for both kinds; an individual's 11 digits start at 23. A company's
  // 15 columns hold one more than its number, and the surplus is cut from the left below.
  const std::string_view docCampo = c.TipoInscricao == TFiscPessoa::pJuridica ? Campo(lote, 19, 15) : Campo(lote, 23, 11);
  std::string cnpj = text::Trim(docCampo);
  const size_t largura = c.TipoInscricao == TFiscPessoa::pJuridica ? 14 : 11;
  if (cnpj.size() > largura) cnpj = cnpj.substr(cnpj.size() - largura);

  // Raises instead of falling back to 0, so that two unreadable agencies cannot match as equal.
  // The limit of 17 digits keeps std::stoll in range.
  auto inteiroEstrito = [](const std::string& s) -> int64_t {
    const std::string t = text::Trim(s);
    if (t.empty() || !text::AllDigits(t) || t.size() > 17)
      throw EFiscBoleto("'" + s + "' não é um valor inteiro válido");
    return std::stoll(t);
  };
  if (!b.LeCedenteRetorno) {
    if (cnpj != Doc(c.CNPJCPF)) throw EFiscBoleto("CNPJ\\CPF do arquivo inválido");
    // Compared as numbers, so "00123" in the file matches a configured "0123". The account below
    // is compared as text, where leading zeros count.
    if (inteiroEstrito(agencia) != inteiroEstrito(c.Agencia))
      throw EFiscBoleto("Agencia do arquivo " + agencia + " inválida, config " + text::OnlyDigits(c.Agencia));
    const std::string configurada = text::OnlyDigits(c.Conta + c.ContaDigito);
    if (conta + digito != configurada)
      throw EFiscBoleto("Conta do arquivo " + conta + " inválida, config " + configurada);
  } else {
    c.Nome = nome;
    c.SetCNPJCPF(cnpj);
    c.SetAgencia(agencia);
    c.SetConta(conta);
    c.AgenciaDigito = "0";
    c.ContaDigito = digito;
  }
  // Applies in both modes, so a configured account loses its leading zeros too.
  c.SetConta(std::string(text::TrimLeftView(c.Conta, "0")));

  b.LimparTitulos();
  cnab::TFiscContextoRetorno x{*this, b};
  // An amount that is not a number reads as 0.
  x.ValorIlegivelZero = true;
  // Starts at index 1, past the file header read above; the segment letter is the one character at
  // column 14.
  cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 14, 1, kRetorno240, x);
}

}  // namespace quinvo::boleto
