// Itaú CNAB 400 (header, details "1" with fine "2", PIX "3" and e-mail
// "5", or "61" with messages "62"; return reader) and CNAB 240 segments.
#include <algorithm>
#include <cmath>

#include "boleto/banks/itau.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;
using cnab::Juntar;
using cnab::Primeiros;
using regras::Data;

// What Itaú's records are written from: the values worked out once per
// title before its records are built.
struct TFiscRemessaItau : cnab::TFiscContextoRemessa {
  // Filled by GerarRegistroTransacao400 alone; the CNAB 240 path leaves both empty, since its
  // segments P, Q and R read neither. The two belong together: the code says whose document the
  // number is.
  std::string Inscricao, NumeroInscricao;  // detail "1"
  // Read through CarteiraItau by detail "1" and segment P. Detail "61" pads the title's own text
  // instead, so it doesn't depend on this value.
  std::string Carteira;                    // right-aligned in 3
  std::string Especie;
  // Must come to exactly 40 characters, the width of its column. GerarRegistroTransacao400 builds
  // it either as 30 of text and 10 blanks, or as 30 of text, 4 blanks and a 6-character date.
  std::string Area;       // 352-391 of detail "1"
  std::string Dias;       // protest / negativation days
  // On the CNAB 400 path it is set just before a "61" record and stays empty for detail "1", which
  // has no column for it. On the CNAB 240 path it is set for every title.
  std::string Digito;     // the nosso-número check digit
  bool Baixa = false;     // CNAB 240: a write-off date after the due date
};
using X = TFiscRemessaItau;
// The cast is unchecked: a table whose fields reach this function must be mounted with a context
// made by Contexto. A plain TFiscContextoRemessa, or a copy sliced down to one, has none of the
// extra members read here.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

// Keeps only the digits of the account, so "12.345" fills its five columns as "12345" instead of
// losing its end to punctuation.
std::string ContaDigitos(const C& x) { return text::OnlyDigits(x.Cedente.Conta); }
std::string CarteiraItau(const C& x) { return Dados(x).Carteira; }
std::string EspecieItau(const C& x) { return Dados(x).Especie; }
std::string NossoNumeroItau(const C& x) { return x.T().NossoNumero; }
// regras::Data writes zeros for a date that is not set, here "000000", so the column keeps its
// width without a due date. The other date sources built on Data behave the same way.
std::string Vencimento6(const C& x) { return Data(x.T().Vencimento, "ddmmyy"); }
std::string Vencimento8(const C& x) { return Data(x.T().Vencimento, "ddmmyyyy"); }
std::string Emissao6(const C& x) { return Data(x.T().DataDocumento, "ddmmyy"); }
std::string Emissao8(const C& x) { return Data(x.T().DataDocumento, "ddmmyyyy"); }
std::string Valor(const C& x) { return Centavos(x.T().ValorDocumento); }
std::string Aceite(const C& x) { return x.Layout.DefineAceiteRemessa(x.T()); }
// The downcast holds because Contexto puts the TFiscBancoItau itself in Layout.
std::string TipoSacado(const C& x) { return static_cast<TFiscBancoItau&>(x.Layout).DefineTipoSacado(x.T()); }
std::string EnderecoSacado(const C& x) { return Juntar({x.S().Logradouro, x.S().Numero, x.S().Complemento}); }
// Zero and negative discounts both go out as "0", which the numeric column fills with zeros.
std::string DescontoSeHouver(const C& x) { return x.T().ValorDesconto > 0 ? Centavos(x.T().ValorDesconto) : "0"; }
std::string IOF(const C& x) { return Centavos(x.T().ValorIOF); }
std::string Abatimento(const C& x) { return Centavos(x.T().ValorAbatimento); }
std::string DiasItau(const C& x) { return Dados(x).Dias; }

// Each entry gives a 1-based start, a width, a kind and then either the fixed text itself or a
// name followed by the function that supplies the value. The entries leave no gaps: {27, 4} ends
// at 30 and the next starts at 31. A width can change only if a neighbour gives or takes the
// difference, so that the sequence number stays at 395-400.
const Registro kHeader(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"},
    {27, 4, P::Numerico, "Agencia", fonte::Agencia}, {31, 2, P::Numerico, "00"},
    {33, 5, P::Numerico, "Conta", fonte::Conta},
    {38, 1, P::Numerico, "ContaDigito", [](const C& x) {
       // The column is one numeric character wide, so an empty digit becomes "0" and a longer text
       // is cut to its first character. The empty test also keeps the column from being left
       // without a value.
       const std::string& d = x.Cedente.ContaDigito;
       return d.empty() ? std::string("0") : d.substr(0, 1); }},
    {39, 8, P::TextoLivre, ""}, {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente}, {77, 3, P::Numerico, "341"},
    {80, 15, P::TextoLivre, "NomeBanco", [](const C& x) { return x.Layout.Nome; }},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6}, {101, 294, P::TextoLivre, ""},
    {395, 6, P::Numerico, "000001"},
});
// Several columns read values that must already be in the context: Inscricao, NumeroInscricao,
// Carteira, Especie, Area and Dias. The two instruction columns come straight from the title, so
// DefineInstrucoesProtestoBaixa has to run before this table is mounted.
const Registro kDetalhe(400, {
    {1, 1, P::TextoLivre, "1"},
    {2, 2, P::Numerico, "CodigoInscricao", [](const C& x) { return Dados(x).Inscricao; }},
    {4, 14, P::Numerico, "NumeroInscricao", [](const C& x) { return Doc(Dados(x).NumeroInscricao); }},
    {18, 4, P::Numerico, "Agencia", fonte::Agencia}, {22, 2, P::Numerico, "00"},
    {24, 5, P::Numerico, "Conta", ContaDigitos}, {29, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {30, 4, P::TextoLivre, ""}, {34, 4, P::Numerico, "0000"}, {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 8, P::Numerico, "NossoNumero", NossoNumeroItau}, {71, 13, P::Numerico, "0"},
    {84, 3, P::TextoLivre, "Carteira", CarteiraItau}, {87, 21, P::TextoLivre, ""}, {108, 1, P::TextoLivre, "I"},
    {109, 2, P::Numerico, "Comando", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", Vencimento6}, {127, 13, P::Numerico, "ValorDocumento", Valor},
    {140, 3, P::Numerico, "341"}, {143, 5, P::Numerico, "0"}, {148, 2, P::Numerico, "Especie", EspecieItau},
    {150, 1, P::TextoLivre, "Aceite", Aceite}, {151, 6, P::Numerico, "DataDocumento", Emissao6},
    {157, 2, P::Numerico, "Instrucao1", [](const C& x) { return text::Trim(x.T().Instrucao1); }},
    {159, 2, P::Numerico, "Instrucao2", [](const C& x) { return text::Trim(x.T().Instrucao2); }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) { return x.Layout.DefineDataDesconto(x.T(), "ddmmyy"); }},
    {180, 13, P::Numerico, "ValorDesconto", DescontoSeHouver}, {193, 13, P::Numerico, "ValorIOF", IOF},
    {206, 13, P::Numerico, "ValorAbatimento", Abatimento}, {219, 2, P::Numerico, "TipoSacado", TipoSacado},
    {221, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado}, {235, 30, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {265, 10, P::TextoLivre, ""}, {275, 40, P::TextoLivre, "Endereco", EnderecoSacado},
    {315, 12, P::TextoLivre, "Bairro", fonte::Bairro}, {327, 8, P::Numerico, "CEP", fonte::CEP},
    {335, 15, P::TextoLivre, "Cidade", fonte::Cidade}, {350, 2, P::TextoLivre, "UF", fonte::UF},
    {352, 40, P::TextoLivre, "Mensagem", [](const C& x) { return Dados(x).Area; }},
    {392, 2, P::Numerico, "Dias", DiasItau}, {394, 1, P::TextoLivre, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// PercentualMulta supplies the amount in both cases, and the code in column 2 tells how to read
// it: "1" for a fixed value, "2" for a percentage. A value of 2 is thus two units of currency or
// two percent depending on MultaValorFixo.
const Registro kMulta(400, {
    {1, 1, P::TextoLivre, "2"},
    {2, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(x.T().MultaValorFixo ? "1" : "2"); }},
    {3, 8, P::Numerico, "DataMulta", [](const C& x) { return Data(x.T().DataMulta, "ddmmyyyy"); }},
    {11, 13, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {24, 371, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
const Registro kPix(400, {
    {1, 1, P::Texto, "3"},
    // The key and the TxId keep their case: it is part of what they are.
    {2, 77, P::TextoLiteral, "Chave", [](const C& x) {
       // The record carries either the key or the TxId, not both: once the title has a TxId, the
       // key column stays blank.
       return x.T().QrCode.txId.empty() ? x.Cedente.PIX.Chave : std::string(); }},
    {79, 64, P::TextoLiteral, "TxId", [](const C& x) { return x.T().QrCode.txId; }},
    {143, 252, P::Texto, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// Unlike segment R, this record has no fine; it carries the e-mail, the guarantor's document and
// address, and the second and third discounts. The guarantor's name is not here but in columns
// 352-381 of detail "1", when no message takes its place.
const Registro kEmail(400, {
    {1, 1, P::TextoLivre, "5"}, {2, 120, P::TextoLivre, "Email", [](const C& x) { return x.S().Email; }},
    {122, 2, P::Numerico, "TipoAvalista", [](const C& x) { return x.Layout.DefineTipoSacadoAvalista(x.T()); }},
    {124, 14, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {138, 40, P::TextoLivre, "Endereco", [](const C& x) {
       const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
       return Juntar({a.Logradouro, a.Numero, a.Complemento}); }},
    {178, 12, P::TextoLivre, "Bairro", [](const C& x) { return x.S().SacadoAvalista.Bairro; }},
    {190, 8, P::Numerico, "CEP", [](const C& x) { return text::OnlyDigits(x.S().SacadoAvalista.CEP); }},
    {198, 15, P::TextoLivre, "Cidade", [](const C& x) { return x.S().SacadoAvalista.Cidade; }},
    {213, 2, P::TextoLivre, "UF", [](const C& x) { return x.S().SacadoAvalista.UF; }}, {215, 139, P::TextoLivre, ""},
    // Blank, not zero, when there is no second or third discount.
    {354, 6, P::TextoLivre, "DataDesconto2", [](const C& x) {
       // The amount decides, not the date: Data would turn a missing date into "000000", which is
       // not blank. With an amount and no date, those zeros do go out.
       return x.T().ValorDesconto2 > 0 ? Data(x.T().DataDesconto2, "ddmmyy") : std::string(); }},
    {360, 13, P::TextoLivre, "ValorDesconto2", [](const C& x) {
       // The column is declared as text so that it can stay blank, which means the zeros have to
       // be added here: "1500" becomes "0000000001500".
       return x.T().ValorDesconto2 > 0 ? text::PadLeft(Centavos(x.T().ValorDesconto2), 13, '0') : std::string(); }},
    {373, 6, P::TextoLivre, "DataDesconto3", [](const C& x) {
       return x.T().ValorDesconto3 > 0 ? Data(x.T().DataDesconto3, "ddmmyy") : std::string(); }},
    {379, 13, P::TextoLivre, "ValorDesconto3", [](const C& x) {
       return x.T().ValorDesconto3 > 0 ? text::PadLeft(Centavos(x.T().ValorDesconto3), 13, '0') : std::string(); }},
    {392, 3, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
// Takes the place of detail "1" for the codes in kCarteiras61. It holds the nosso-número digit and
// the guarantor's name and document in the record itself, but no instruction, discount or interest
// columns. SeuNumero has 10 columns here against 25 in detail "1", so a longer one does not fit
// whole.
const Registro kDetalhe61(400, {
    {1, 2, P::TextoLivre, "61"}, {3, 4, P::Numerico, "Agencia", fonte::Agencia}, {7, 2, P::Numerico, "00"},
    {9, 5, P::Numerico, "Conta", ContaDigitos}, {14, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {15, 3, P::TextoLivre, "Carteira", [](const C& x) { return text::PadLeft(x.T().Carteira, 3, ' '); }},
    {18, 8, P::Numerico, "NossoNumero", NossoNumeroItau},
    {26, 1, P::TextoLivre, "Digito", [](const C& x) { return Dados(x).Digito; }}, {27, 1, P::Numerico, "0"},
    {28, 4, P::TextoLivre, "R$"}, {32, 13, P::Numerico, "ValorDocumento", Valor},
    {45, 10, P::TextoLivre, "SeuNumero", fonte::SeuNumero}, {55, 6, P::Numerico, "Vencimento", Vencimento6},
    {61, 2, P::Numerico, "Especie", EspecieItau}, {63, 1, P::TextoLivre, "Aceite", Aceite},
    {64, 6, P::Numerico, "DataDocumento", Emissao6}, {70, 2, P::Numerico, "TipoSacado", TipoSacado},
    {72, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado}, {87, 30, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {117, 9, P::TextoLivre, ""}, {126, 40, P::TextoLivre, "Endereco", EnderecoSacado},
    {166, 12, P::TextoLivre, "Bairro", fonte::Bairro}, {178, 8, P::Numerico, "CEP", fonte::CEP},
    {186, 15, P::TextoLivre, "Cidade", fonte::Cidade}, {201, 2, P::TextoLivre, "UF", fonte::UF},
    {203, 30, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista}, {233, 4, P::TextoLivre, ""},
    {237, 55, P::TextoLivre, "LocalPagamento", [](const C& x) { return dfe::texto::RetirarAcentos(x.T().LocalPagamento); }},
    {292, 55, P::TextoLivre, ""}, {347, 2, P::Numerico, "01"},
    {349, 15, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista}, {364, 31, P::TextoLivre, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
std::string LinhaMensagem(const C& x, size_t i) { return i < x.T().Mensagem.size() ? x.T().Mensagem[i] : std::string(); }
// Five lines of 69 characters fill columns 3 to 347. A sixth message line has no place and is not
// written.
const Registro kMensagens62(400, {
    {1, 2, P::TextoLivre, "62"},
    {3, 69, P::TextoLivre, "Linha1", [](const C& x) { return LinhaMensagem(x, 0); }},
    {72, 69, P::TextoLivre, "Linha2", [](const C& x) { return LinhaMensagem(x, 1); }},
    {141, 69, P::TextoLivre, "Linha3", [](const C& x) { return LinhaMensagem(x, 2); }},
    {210, 69, P::TextoLivre, "Linha4", [](const C& x) { return LinhaMensagem(x, 3); }},
    {279, 69, P::TextoLivre, "Linha5", [](const C& x) { return LinhaMensagem(x, 4); }},
    {348, 47, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// The list starts at column 18 because the opening columns common to the segments are left to
// Segmento240. Digito, Dias, Carteira, Especie and Baixa must be in the context before mounting.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 1, P::Numerico, "0"}, {19, 4, P::Numerico, "Agencia", fonte::Agencia}, {23, 1, P::Texto, ""},
    {24, 7, P::Numerico, "0"}, {31, 5, P::Numerico, "Conta", ContaDigitos}, {36, 1, P::Texto, ""},
    {37, 1, P::Texto, "ContaDigito", fonte::ContaDigito}, {38, 3, P::Texto, "Carteira", CarteiraItau},
    {41, 8, P::Numerico, "NossoNumero", NossoNumeroItau},
    {49, 1, P::Numerico, "Digito", [](const C& x) { return Dados(x).Digito; }}, {50, 8, P::Texto, ""},
    {58, 5, P::Numerico, "0"}, {63, 10, P::Texto, "NumeroDocumento", fonte::NumeroDocumento}, {73, 5, P::Texto, ""},
    {78, 8, P::Numerico, "Vencimento", Vencimento8}, {86, 15, P::Numerico, "ValorDocumento", Valor},
    {101, 6, P::Numerico, "0"}, {107, 2, P::Texto, "Especie", EspecieItau}, {109, 1, P::Texto, "Aceite", Aceite},
    {110, 8, P::Numerico, "DataDocumento", Emissao8}, {118, 1, P::Numerico, "0"},
    {119, 8, P::Numerico, "DataMora", [](const C& x) { return x.Layout.DefineDataMoraJuros(x.T(), "ddmmyyyy"); }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) {
       // Zero or negative interest is written as "0" before any conversion.
       return x.T().ValorMoraJuros > 0 ? Vezes100(x.T().ValorMoraJuros) : std::string("0"); }},
    {142, 1, P::Numerico, "0"},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) { return x.Layout.DefineDataDesconto(x.T(), "ddmmyyyy"); }},
    {151, 15, P::Numerico, "ValorDesconto", DescontoSeHouver}, {166, 15, P::Numerico, "ValorIOF", IOF},
    {181, 15, P::Numerico, "ValorAbatimento", Abatimento}, {196, 25, P::Texto, "SeuNumero", fonte::SeuNumero},
    {221, 1, P::Numerico, "CodigoProtesto", [](const C& x) { return x.Layout.DefineCodigoProtesto(x.T()); }},
    {222, 2, P::Numerico, "DiasProtesto", DiasItau},
    {224, 1, P::Numerico, "CodigoBaixa", [](const C& x) { return std::string(Dados(x).Baixa ? "1" : "0"); }},
    {225, 2, P::Numerico, "DiasBaixa", [](const C& x) {
       // Dias drops the time of day from each date before subtracting: from the 10th at 18:00 to
       // the 25th at 09:00 gives 15, where subtracting first would give 14. Baixa guarantees that
       // the write-off date is set and later than the due date, so the count is not negative.
       return Dados(x).Baixa ? Num(regras::Dias(x.T().Vencimento, x.T().DataBaixa)) : std::string("00"); }},
    {227, 13, P::Numerico, "0"}, {240, 1, P::Texto, ""},
}));
// The CEP goes out as its digits (a hyphen cut into the field would send
// another CEP).
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", TipoSacado}, {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 30, P::Texto, "NomeSacado", fonte::NomeSacado}, {64, 10, P::Texto, ""},
    {74, 40, P::Texto, "Endereco", EnderecoSacado}, {114, 15, P::Texto, "Bairro", fonte::Bairro},
    {129, 8, P::Numerico, "CEP", fonte::CEP}, {137, 15, P::Texto, "Cidade", fonte::Cidade},
    {152, 2, P::Texto, "UF", fonte::UF},
    {154, 1, P::Numerico, "TipoAvalista", [](const C& x) { return x.Layout.DefineTipoSacadoAvalista(x.T()); }},
    {155, 15, P::Numerico, "CNPJCPFAvalista", [](const C& x) { return x.S().SacadoAvalista.CNPJCPF; }},
    {170, 30, P::Texto, "NomeAvalista", fonte::NomeAvalista}, {200, 10, P::Texto, ""}, {210, 3, P::Numerico, "000"},
    {213, 28, P::Texto, ""},
}));
// The code, date and amount of the fine in segment R all ask this one test, so they are either all
// filled or all zero.
bool Multa(const C& x) { return x.T().PercentualMulta > 0; }
// One segment carries the second discount, the third discount and the fine, and any one of them is
// enough for it to be written. Each group therefore has to zero itself: a title with only a fine
// sends both discounts as zeros.
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 1, P::Numerico, "0"},
    {19, 8, P::Numerico, "DataDesconto2", [](const C& x) {
       // Tests the amount, so a date left on a title without a second discount is not sent.
       return x.T().ValorDesconto2 > 0 ? Data(x.T().DataDesconto2, "ddmmyyyy") : std::string("0"); }},
    {27, 15, P::Numerico, "ValorDesconto2", [](const C& x) { return Centavos(x.T().ValorDesconto2); }},
    {42, 1, P::Numerico, "0"},
    {43, 8, P::Numerico, "DataDesconto3", [](const C& x) {
       return x.T().ValorDesconto3 > 0 ? Data(x.T().DataDesconto3, "ddmmyyyy") : std::string("0"); }},
    {51, 15, P::Numerico, "ValorDesconto3", [](const C& x) { return Centavos(x.T().ValorDesconto3); }},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) {
       // Has a third outcome that record "2" of CNAB 400 doesn't need: that record is written only
       // when there is a fine, while this segment may exist for a discount alone and then sends
       // "0".
       return std::string(!Multa(x) ? "0" : x.T().MultaValorFixo ? "1" : "2"); }},
    // A fine without a date goes out as no date, never as day zero.
    {67, 8, P::Numerico, "DataMulta", [](const C& x) {
       return Multa(x) ? Data(x.T().DataMulta, "ddmmyyyy") : std::string("0"); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) {
       return Multa(x) ? Vezes100(x.T().PercentualMulta) : std::string("0"); }},
    {90, 110, P::Texto, ""}, {200, 16, P::Numerico, "0"}, {216, 1, P::Texto, ""}, {217, 12, P::Numerico, "0"},
    {229, 2, P::Texto, ""}, {231, 1, P::Numerico, "0"}, {232, 9, P::Texto, ""},
}));

// Compared with the title's whole trimmed text, so entries must have no blanks. Adding a code here
// moves its titles to records "61" and "62" and stops details "1", "2", "3" and "5" for them.
constexpr const char* kCarteiras61[] = {"102", "103", "107", "172", "173", "196"};

// The inner braces fill the base context, which refers to the bank, the slip and its beneficiary
// instead of owning them, so all three must outlive the result. Titulo is not set here: each
// caller that mounts a title's record assigns it first, while the header reads no title field.
X Contexto(TFiscBancoItau& banco, TFiscBoleto& b) {
  X x{{banco, b, b.Cedente}};
  x.Banco = banco.Numero;
  return x;
}

// ---- return records --------------------------------------------------------

TFiscBancoItau& Itau(Y& x) { return static_cast<TFiscBancoItau&>(x.Layout); }

// One reason code with its text, when it is a non-zero number.
void Motivo(Y& x, std::string_view campo) {
  // The title's OcorrenciaOriginal.Tipo must already be known, because the same number can have a
  // different text under another occurrence.
  TFiscTitulo& t = x.T();
  const std::string m = text::Trim(campo);
  const int64_t numero = InteiroOuZero(m);
  if (numero == 0) return;
  // The code and its text are added as a pair, which keeps the two lists the same length with
  // matching indexes. The code is stored as read, so "05" keeps its zero although the lookup uses
  // 5.
  t.MotivoRejeicaoComando.push_back(m);
  t.DescricaoMotivoRejeicaoComando.push_back(
      Itau(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(numero)));
}
// The payer's allegations and the protest and cancelled instructions give
// one four-digit code; the rest four two-digit codes.
void Motivos400(Y& x) {
  // The occurrence type selects which columns are reasons, so it has to be read from 109-110
  // before this runs.
  const T tipo = x.T().OcorrenciaOriginal.Tipo;
  if (tipo == T::toRetornoAlegacaoDoSacado || tipo == T::toRetornoInstrucaoCancelada ||
      tipo == T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente) {
    Motivo(x, Campo(x.Linha, 302, 4));
  } else {
    // Visits columns 378, 380, 382 and 384. An area of "01030000" yields "01" and "03"; Motivo
    // passes over the two zero pairs.
    for (size_t p = 378; p <= 384; p += 2) Motivo(x, Campo(x.Linha, p, 2));
  }
}
// Zeros or blanks leave the title's date as it was. The position given to Data6 is 1 because `v`
// is already the cut column, not the whole line.
void DataSeNaoZero(Y& x, std::string_view v, TFiscData TFiscTitulo::*m) {
  if (InteiroOuZero(v) != 0) x.T().*m = cnab::Data6(v, 1);
}
// These are the positions of the return, which differ from those of the remittance: the document
// number is at 117 here and at 111 in kDetalhe, the due date at 147 instead of 121. The two tables
// must not be aligned with each other. Columns 111-116 are read twice, as the occurrence date and,
// when not zero, as the write-off date.
constexpr cnab::TFiscCampoLido kDetalheLido[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {83, 3, para::Texto<&TFiscTitulo::Carteira>},
    {109, 2, [](Y& x, std::string_view v) {
       x.T().OcorrenciaOriginal.Tipo = Itau(x).CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(v))); }},
    {325, 30, [](Y& x, std::string_view v) { x.T().Sacado.NomeSacado = std::string(v); }},
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {174, 2, [](Y& x, std::string_view v) {
       x.T().EspecieDoc = TFiscBancoItau::CodigoEspecieToEspecieDoc(static_cast<int>(InteiroOuZero(v))); }},
    {147, 6, para::Data6<&TFiscTitulo::Vencimento>},
    {153, 13, para::Valor<&TFiscTitulo::ValorDocumento>},
    // 86-93, or 86-94 when the whole number is read.
    {86, 9, [](Y& x, std::string_view) { para::NossoNumero(x, Itau(x).DefineNossoNumeroRetorno(x.Linha)); }},
    {176, 13, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {393, 2, [](Y& x, std::string_view v) {
       x.T().CodigoLiquidacao = std::string(v);
       x.T().CodigoLiquidacaoDescricao = TFiscBancoItau::CodigoLiquidacao_Descricao(x.T().CodigoLiquidacao); }},
    {166, 3, [](Y& x, std::string_view v) {
       const std::string banco = text::Trim(v);
       // std::stoi throws on text that is not a number, so the digits are checked first; a blank
       // or non-numeric bank becomes -1, which can't be mistaken for a real bank number.
       x.T().Liquidacao.Banco = !banco.empty() && text::AllDigits(banco) ? std::stoi(banco) : -1; }},
    {169, 4, [](Y& x, std::string_view v) {
       x.T().Liquidacao.Agencia = std::string(v);
       x.T().Liquidacao.Origem.clear(); }},
    {296, 6, [](Y& x, std::string_view v) { DataSeNaoZero(x, v, &TFiscTitulo::DataCredito); }},
    {111, 6, [](Y& x, std::string_view v) { DataSeNaoZero(x, v, &TFiscTitulo::DataBaixa); }},
};
// The payload is stored in the title current at that moment, so a "3" line has to come after the
// "1" line it belongs to.
constexpr cnab::TFiscCampoLido kPixLido[] = {
    {2, 390, [](Y& x, std::string_view v) { x.T().QrCode.emv = text::Trim(v); }},
};
// The shared amounts, then the reasons.
void Detalhe400(Y& x) {
  cnab::LerRegistro(para::kValoresDetalhe400ComIOF, x);
  Motivos400(x);
}
constexpr cnab::TFiscRegistroLido kRetorno400[] = {
    {"1", true, kDetalheLido, Detalhe400},
    {"3", false, kPixLido},
};

}  // namespace

// Letters stand for records "61" and "62" because both begin with '6' and one character could not
// tell them apart. An unknown character gives an empty span, not an error. The tables live as long
// as the program, so the span may be kept.
std::span<const TFiscCampoCNAB> ItauRegistro(char registro) {
  switch (registro) {
    case '0': return kHeader;
    case '1': return kDetalhe;
    case '2': return kMulta;
    case '3': return kPix;
    case '5': return kEmail;
    case 'S': return kDetalhe61;
    case 'M': return kMensagens62;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'R': return kSegmentoR;
    default: return {};
  }
}

// The remittance number is not used. The header's own sequence is the fixed "000001", so it must
// be the first line in `remessa`; the details then number themselves from its size.
void TFiscBancoItau::GerarRegistroHeader400(int /*numeroRemessa*/, std::vector<std::string>& remessa) {
  remessa.push_back(regras::Maiusculas400(kHeader.Montar(Contexto(*this, Boleto()))));
}

// `registros` is the count of lines already written, and the record takes the next number: with a
// header and one "61" in place, 2 gives sequence 3. The line is returned, not appended, and a
// title without messages gives an empty text that the caller must not add to the file.
std::string TFiscBancoItau::MontaInstrucoesCNAB400(TFiscTitulo& t, int registros) {
  if (t.Mensagem.empty()) return {};
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  x.Sequencia = registros + 1;
  return regras::Maiusculas400(kMensagens62.Montar(x));
}

// Works out every derived value first, then writes either "61" with an optional "62", or "1"
// followed by "2", "3" and "5" as the title calls for them. The title is not left untouched: an
// empty Instrucao1 may be filled on the way. Lines are numbered from the size of `remessa`, so the
// whole file must be built in that one vector.
void TFiscBancoItau::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  x.Movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  x.Especie = DefineEspecieDoc(t);
  x.Inscricao = DefineCodigoInscricao(t);
  // Codes "3" and "4" mean the number is the guarantor's; any other code sends the beneficiary's.
  x.NumeroInscricao = x.Inscricao == "3" || x.Inscricao == "4" ? Doc(t.Sacado.SacadoAvalista.CNPJCPF) : x.Cedente.CNPJCPF;
  // Has to come before Instrucao1 is read, both for the choice of Area below and for columns
  // 157-158 of the detail.
  DefineInstrucoesProtestoBaixa(t);
  // Returns nothing and takes the title as const, so what it finds stays in the bank object, which
  // is shared by all titles. It must run for each title before DiasProtesto, or values of the
  // previous title could remain.
  DefineDataProtestoNegativacao(t);
  x.Dias = DiasProtesto(t);
  // The cuts below count characters, accented ones included.
  std::string mensagem;
  // Each line is trimmed and joined by one blank, and the final trim removes the last one: "Não
  // receber " and "após 30 dias" become "Não receber após 30 dias".
  for (const std::string& l : t.Mensagem) mensagem += text::Trim(l) + " ";
  mensagem = text::Trim(mensagem);
  const std::string& avalista = t.Sacado.SacadoAvalista.NomeAvalista;
  const std::string dataMora = DefineDataMoraJuros(t, "ddmmyy");
  const std::string i1 = text::Trim(t.Instrucao1);
  const std::string i2 = text::Trim(t.Instrucao2);
  // "94" is tested first and wins when both instructions are present. It sends the message and
  // blanks; "93" sends the message and the interest date; otherwise the guarantor's name takes the
  // message's place. All three come to 40 characters, the last two as 30 + 4 + 6, which relies on
  // the date having six.
  if (i1 == "94" || i2 == "94")
    x.Area = text::PadRight(Primeiros(mensagem, 30), 40);
  else if (i1 == "93" || i2 == "93")
    x.Area = text::PadRight(Primeiros(mensagem, 30), 30) + "    " + dataMora;
  else
    x.Area = text::PadRight(Primeiros(avalista, 30), 30) + "    " + dataMora;
  // The trimmed text is kept for the comparison with kCarteiras61, since the padded one would turn
  // "9" into "  9".
  const std::string carteira = text::Trim(t.Carteira);
  x.Carteira = text::PadLeft(carteira, 3, ' ');
  const bool familia61 =
      std::find_if(std::begin(kCarteiras61), std::end(kCarteiras61), [&](const char* k) { return carteira == k; }) !=
      std::end(kCarteiras61);
  // Each record upper-cased whole, its accents kept; the PIX record keeps
  // the case of its key and TxId.
  auto adicionar = [&](const Registro& r, bool maiusculas = true) {
    // Read at the moment of adding, so each record gets the number of the line it becomes: with
    // only the header present, the first detail is 2. Skipped optional records leave no gap.
    x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
    const std::string linha = r.Montar(x);
    remessa.push_back(maiusculas ? regras::Maiusculas400(linha) : linha);
  };

  if (familia61) {
    const std::string campo = MontarCampoNossoNumero(t);
    // Takes the last character of the printed number, so one ending in "-5" gives "5". The text
    // must not be empty: size() - 1 would wrap around and substr would throw.
    x.Digito = campo.substr(campo.size() - 1);
    adicionar(kDetalhe61);
    // The size is taken after the "61" line was added, so the messages get the number that follows
    // it.
    const std::string mensagens = MontaInstrucoesCNAB400(t, static_cast<int>(remessa.size()));
    if (!mensagens.empty()) remessa.push_back(mensagens);
    return;
  }
  adicionar(kDetalhe);
  if (t.PercentualMulta > 0) adicionar(kMulta);
  // The beneficiary's key decides whether the record exists, even when the title's TxId is what it
  // will carry.
  if (!x.Cedente.PIX.Chave.empty()) adicionar(kPix, false);
  // A guarantor's document is enough to write this record without an e-mail, and the reverse.
  if (!t.Sacado.Email.empty() || !t.Sacado.SacadoAvalista.CNPJCPF.empty()) adicionar(kEmail);
}

// The bank number, the trailer and the account data are checked before the beneficiary is
// overwritten and the titles are cleared, so an error raised by those checks leaves both as they
// were. The file number and dates are assigned earlier, before ValidarDadosRetorno.
void TFiscBancoItau::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 77, 3));
  // The order of the tests matters: std::stoi is reached only with one to three digits, so it
  // can't throw. An empty file ends here too, since its header is empty.
  if (banco.empty() || !text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  cnab::ConferirTrailer(retorno, 2, 1, b.NomeArqRetorno);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string conta = text::Trim(Campo(header, 33, 5));
  const std::string digito(Campo(header, 38, 1));
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 109, 5)));
  b.DataArquivo = cnab::Data6(header, 95);
  b.DataCreditoLanc = cnab::Data6(header, 114);
  const std::string detalhe = retorno.size() > 2 ? retorno[1] : std::string();
  const bool fisica = Campo(detalhe, 2, 2) == "01";
  // A CPF sits at the right of the 14 columns: 7 + 11 and 4 + 14 both end at column 17, and
  // starting at 7 skips its three filling characters.
  const std::string cnpj = text::Trim(fisica ? Campo(detalhe, 7, 11) : Campo(detalhe, 4, 14));
  ValidarDadosRetorno(agencia, conta, cnpj, false);
  TFiscCedente& c = b.Cedente;
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  c.Nome = nome;
  c.CNPJCPF = cnpj;
  c.Agencia = agencia;
  c.AgenciaDigito = "0";
  c.Conta = conta;
  c.ContaDigito = digito;

  b.LimparTitulos();
  cnab::TFiscContextoRetorno x{*this, b};
  x.ValorIlegivelZero = true;
  // Starts after the header, with the trailer's index as the end. The subtraction can't wrap
  // because an empty file was already refused above.
  cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 1, 1, kRetorno400, x);
}

// Returns the title's segments as one text joined by line breaks, with none at the end. The
// counters live in the bank object and add up from title to title until the trailer reports them:
// a title with a fine adds 1 to QtdRegsCobranca and 3 to QtdRegsLote.
std::string TFiscBancoItau::GerarRegistroTransacao240(TFiscTitulo& t) {
  ++QtdRegsCobranca;
  TipoOcorrenciaRemessa = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  x.Movimento = TipoOcorrenciaRemessa;
  x.Especie = DefineEspecieDoc(t);
  DefineDataProtestoNegativacao(t);
  // The cast comes before the division so that the fraction of the amount stays in the total.
  VlrRegsCobranca += static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  x.Carteira = text::PadLeft(text::Trim(t.Carteira), 3, ' ');
  x.Digito = CalcularDigitoVerificador(t);
  x.Dias = DiasProtesto(t);
  // A DataBaixa of zero means none is set. One on or before the due date is ignored too, and
  // segment P then sends code "0" with "00" days.
  x.Baixa = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento;
  std::vector<std::string> registros;
  auto segmento = [&](const Registro& r) {
    // The number runs on across titles: if the first title wrote P and Q as 1 and 2, the next one
    // starts at 3. It is raised before mounting because the segment carries its own number.
    x.Sequencia = ++QtdRegsLote;
    registros.push_back(r.Montar(x));
  };
  segmento(kSegmentoP);
  segmento(kSegmentoQ);
  const std::string& cmd = TipoOcorrenciaRemessa;
  // Both conditions are needed: other commands send no segment R even with a fine. The first
  // discount doesn't count here because segment P already carries it.
  if ((cmd == "01" || cmd == "49" || cmd == "31") &&
      (t.ValorDesconto2 > 0 || t.ValorDesconto3 > 0 || t.PercentualMulta > 0))
    segmento(kSegmentoR);
  return regras::Linhas(registros);
}

std::string TFiscBancoItau::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  // The base trailer reports the counters and sets them back to zero.
  return TFiscBancoClass::GerarRegistroTrailler240(remessa);
}

}  // namespace quinvo::boleto
