// Banco do Brasil CNAB 240: file and batch headers, segments P, Q, R and
// the e-mail segment S per title, the trailers, and the return reader
// (segments T and U).
#include <algorithm>
#include <cmath>

#include "boleto/banks/banco_brasil.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;
using regras::Dias;

// A number read as a 32-bit integer: 0 when empty, not a number or out of
// range.
int Inteiro32(std::string_view s) {
  const int64_t n = InteiroOuZero(s);
  return n <= 2147483647 ? static_cast<int>(n) : 0;
}

// The agency and account digits go to text columns, so a missing digit is turned into "0" here
// rather than left empty.
std::string OuZero(const std::string& s) { return s.empty() ? "0" : s; }

// File layout versions and the batch version each one implies.
constexpr std::pair<int, int> kVersoes[] = {{30, 20}, {40, 30}, {80, 40}, {82, 41}, {83, 42}, {84, 43}, {87, 45}};

// The bank's own three commands are joined to the shared FEBRABAN table. GerarRegistroTransacao240
// looks the title's occurrence up here and passes "01" as the fallback.
constexpr auto kMovimentos = cnab::Concat(cnab::kMovimentosFebraban240, {
    {T::toRemessaCancelarInstrucaoProtesto, "10"},
    {T::toRemessaAlterarNomeEnderecoSacado, "12"},
    {T::toRemessaDispensarJuros, "31"},
});

// The keys are letters and the codes are digits, so a title already translated matches nothing and
// keeps its code when it is written again.
constexpr std::pair<const char*, const char*> kEspecies[] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},
    {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
    {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"},
    {"ND", "19"},  {"AP", "20"},  {"ME", "21"},  {"PC", "22"},
};

// The carteira codes each carteira keeps; any other becomes "7".
struct TFiscCarteiraCodigos {
  // Compared as a number, so a carteira stored as "017" finds the row of 17.
  int carteira;
  const char* codigos;  // null: any code stays
};
// Each character of the text is one accepted code, which lets a plain find work as a membership
// test because the code looked for is one digit long.
constexpr TFiscCarteiraCodigos kCodigosCarteira[] = {
    {11, "1234"}, {12, "1"}, {17, "234"}, {31, nullptr}, {51, nullptr},
};

// First the kind of title picks a code, then the carteira decides whether it may stay. Carteira 17
// keeps "2" for a tcVinculada title but turns the default "1" into "7"; carteira 31 keeps "5" for
// tcVendor; carteira 18 has no row, so its titles get "7".
std::string CodigoCarteira(TFiscCaracTitulo carac, int carteira) {
  std::string codigo;
  switch (carac) {
    case TFiscCaracTitulo::tcVinculada: codigo = "2"; break;
    case TFiscCaracTitulo::tcCaucionada: codigo = "3"; break;
    case TFiscCaracTitulo::tcDescontada: codigo = "4"; break;
    case TFiscCaracTitulo::tcVendor: codigo = "5"; break;
    case TFiscCaracTitulo::tcDiretaEspecial: codigo = "7"; break;
    default: codigo = "1";
  }
  for (const auto& c : kCodigosCarteira)
    if (c.carteira == carteira) return !c.codigos || std::string_view(c.codigos).find(codigo) != std::string_view::npos ? codigo : "7";
  return "7";
}

// Sending by e-mail changes only the second digit, from 1 to 3, and only where the bank issues or
// reissues the slip. In the other cases the flag has no effect on this code, though segment S
// still follows it.
std::string EmissaoDistribuicao(TFiscResponEmissao r, bool email) {
  switch (r) {
    case TFiscResponEmissao::tbBancoEmite: return email ? "13" : "11";
    case TFiscResponEmissao::tbBancoReemite: return email ? "43" : "41";
    case TFiscResponEmissao::tbBancoNaoReemite: return "52";
    default: return "22";
  }
}


// ---- records ----------------------------------------------------------------

// What the records are written from: the file's versions, and per title the
// values worked out once for its segments.
struct TFiscRemessaBrasil240 : cnab::TFiscContextoRemessa {
  // These defaults stay when the configured file version is not in kVersoes, so such a file goes
  // out as version 30 with batch version 20.
  int Versao = 30, VersaoLote = 20;
  // Filled by GerarRegistroTransacao240 for one title at a time; the headers and trailers do not
  // read them.
  std::string NossoNumero, CodigoCarteira, Emissao, CodigoDesconto, Protesto, DiasProtesto, DiasBaixa;
  int64_t Registros = 0;  // trailers
};
using X = TFiscRemessaBrasil240;
// The field tables receive the base context, and this cast is unchecked. It holds because the
// contexts given to these records come from Contexto, which builds an X; a plain base context
// passed to Montar would be undefined behaviour.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

X Contexto(TFiscBancoBrasil& banco, TFiscBoleto& b) {
  X x{{banco, b, b.Cedente}};
  x.Banco = banco.Numero;
  // File version 84, for example, sets batch version 43. Both values change together, so the file
  // and batch headers cannot disagree.
  for (const auto& [v, l] : kVersoes)
    if (v == banco.LayoutVersaoArquivo) x.Versao = v, x.VersaoLote = l;
  return x;
}

std::string Banco(const C& x) { return Num(x.Banco); }
// Whatever is not pJuridica is written as a natural person.
std::string Inscricao(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pJuridica ? "2" : "1"; }
// The carteira of the first title of the file.
std::string Carteira(const C& x) {
  const auto& lista = x.Boleto.ListadeBoletos();
  // Calling front() on an empty list is undefined, so a file without titles gets an empty carteira
  // in its headers.
  return lista.empty() ? std::string() : lista.front()->Carteira;
}
std::string Modalidade(const C& x) { return text::Trim(x.Cedente.Modalidade); }
std::string AgenciaDigito(const C& x) { return OuZero(x.Cedente.AgenciaDigito); }
std::string Conta(const C& x) { return text::OnlyDigits(x.Cedente.Conta); }
std::string ContaDigito(const C& x) { return OuZero(x.Cedente.ContaDigito); }

// A row gives the first column, counted from 1, and the width, then either a fixed text or a name
// with its source. The rows must cover columns 1 to 240 without gap or overlap, so widening one
// means moving those after it. Version 30 puts "CSP000" in columns 223 to 228; other versions
// leave them blank.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao}, {19, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 9, P::Numerico, "Convenio", fonte::Convenio}, {42, 4, P::Numerico, "0014"},
    {46, 2, P::Numerico, "Carteira", Carteira}, {48, 3, P::Numerico, "Modalidade", Modalidade}, {51, 2, P::Texto, ""},
    {53, 5, P::Numerico, "Agencia", fonte::Agencia}, {58, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito},
    {59, 12, P::Numerico, "Conta", Conta}, {71, 1, P::TextoLivre, "ContaDigito", ContaDigito}, {72, 1, P::Texto, ""},
    {73, 30, P::Texto, "Cedente", fonte::NomeCedente},
    {103, 30, P::Texto, "NomeBanco", [](const C& x) { return x.Layout.Nome; }},
    {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"}, {144, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {152, 6, P::Numerico, "Hora", fonte::HoraArquivo}, {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {164, 3, P::Numerico, "VersaoArquivo", [](const C& x) { return Num(Dados(x).Versao); }},
    {167, 5, P::Numerico, "00000"}, {172, 20, P::Texto, ""}, {192, 20, P::Numerico, "0"}, {212, 11, P::Texto, ""},
    {223, 3, P::TextoLivre, "CSP", [](const C& x) { return std::string(Dados(x).Versao == 30 ? "CSP" : ""); }},
    {226, 3, P::TextoLivre, "Zeros", [](const C& x) { return std::string(Dados(x).Versao == 30 ? "000" : ""); }},
    {229, 2, P::Texto, ""}, {231, 10, P::Texto, ""},
});
// The document takes 15 columns here against 14 in the file header, so the agreement, agency and
// account sit one column further right: the agreement starts at 34 instead of 33. Columns 52 and
// 53 carry "TS" when the boleto is set to homologation.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"},
    {9, 1, P::Texto, "R"}, {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""},
    {14, 3, P::Numerico, "VersaoLote", [](const C& x) { return Num(Dados(x).VersaoLote); }}, {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao}, {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 9, P::Numerico, "Convenio", fonte::Convenio}, {43, 4, P::Numerico, "0014"},
    {47, 2, P::Numerico, "Carteira", Carteira}, {49, 3, P::Numerico, "Modalidade", Modalidade},
    {52, 2, P::TextoLivre, "Homologacao", [](const C& x) { return std::string(x.Boleto.Homologacao ? "TS" : ""); }},
    {54, 5, P::Numerico, "Agencia", fonte::Agencia}, {59, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito},
    {60, 12, P::Numerico, "Conta", Conta}, {72, 1, P::TextoLivre, "ContaDigito", ContaDigito}, {73, 1, P::Texto, ""},
    {74, 30, P::TextoLivre, "Cedente", fonte::NomeCedente}, {104, 40, P::Texto, ""}, {144, 40, P::Texto, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa}, {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::Numerico, "0"}, {208, 33, P::Texto, ""},
});
// The rows start at column 18 because Segmento240 supplies the part common to the segments. Values
// that depend on several title fields are worked out beforehand in GerarRegistroTransacao240 and
// read through Dados; the simple ones are taken from the title here.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "Agencia", [](const C& x) { return x.Cedente.Agencia; }},
    {23, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito}, {24, 12, P::Numerico, "Conta", fonte::Conta},
    {36, 1, P::TextoLivre, "ContaDigito", ContaDigito}, {37, 1, P::Texto, ""},
    {38, 20, P::TextoLivre, "NossoNumero", [](const C& x) { return Dados(x).NossoNumero; }},
    {58, 1, P::Numerico, "CodigoCarteira", [](const C& x) { return Dados(x).CodigoCarteira; }},
    {59, 1, P::Numerico, "1"},
    {60, 1, P::Numerico, "TipoDocumento", [](const C& x) { return std::string(x.Cedente.TipoDocumento == 2 ? "2" : "1"); }},
    {61, 2, P::Numerico, "EmissaoDistribuicao", [](const C& x) { return Dados(x).Emissao; }},
    {63, 15, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento}, {101, 6, P::Texto, "00000 "},
    {107, 2, P::TextoLivre, "Especie", [](const C& x) { return x.T().EspecieDoc; }},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite}, {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {118, 1, P::TextoLivre, "CodigoMora", [](const C& x) { return text::Trim(x.T().CodigoMora); }},
    {119, 8, P::Numerico, "DataMora", [](const C& x) {
       // A mora date is sent only together with a mora value, so a date left on a title without
       // interest does not reach the bank.
       return x.T().ValorMoraJuros > 0 && x.T().DataMoraJuros > 0 ? D8(x.T().DataMoraJuros) : std::string("00000000"); }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) {
       return x.T().ValorMoraJuros > 0 ? Vezes100(x.T().ValorMoraJuros) : std::string("0"); }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) { return Dados(x).CodigoDesconto; }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       // The same pairing holds for the discount: without a value its date goes out as zeros,
       // which agrees with the code "0" set in CodigoDesconto.
       return x.T().ValorDesconto > 0 && x.T().DataDesconto > 0 ? D8(x.T().DataDesconto) : std::string("00000000"); }},
    {151, 15, P::Numerico, "ValorDesconto", [](const C& x) {
       return x.T().ValorDesconto > 0 ? Centavos(x.T().ValorDesconto) : std::string("0"); }},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {221, 1, P::Numerico, "CodigoProtesto", [](const C& x) { return Dados(x).Protesto; }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Dados(x).DiasProtesto; }},
    {224, 1, P::Numerico, "0"}, {225, 3, P::TextoLivre, "DiasBaixa", [](const C& x) { return Dados(x).DiasBaixa; }},
    {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""},
}));
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado}, {34, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento; }},
    {114, 15, P::TextoLivre, "Bairro", fonte::Bairro}, {129, 8, P::Numerico, "CEP", fonte::CEP},
    {137, 15, P::TextoLivre, "Cidade", fonte::Cidade}, {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 1, P::Numerico, "TipoAvalista", [](const C& x) {
       const TFiscSacadoAvalista& a = x.S().SacadoAvalista;
       // For a guarantor that is not a company, the document decides between a natural person,
       // "1", and no guarantor, "0".
       return std::string(a.Pessoa == TFiscPessoa::pJuridica ? "2" : !a.CNPJCPF.empty() ? "1" : "0"); }},
    {155, 15, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {170, 40, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {210, 3, P::Numerico, "000"}, {213, 20, P::Texto, ""}, {233, 8, P::Texto, ""},
}));
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 1, P::Numerico, "CodigoDesconto2", [](const C& x) { return Dados(x).CodigoDesconto; }},
    {19, 8, P::Numerico, "DataDesconto2", [](const C& x) {
       const TFiscTitulo& t = x.T();
       // The discounts must follow one another in time, so a second date equal to or before the
       // first is written as zeros.
       return t.ValorDesconto2 > 0 && t.DataDesconto2 > t.DataDesconto ? D8(t.DataDesconto2) : std::string("00000000"); }},
    {27, 15, P::Numerico, "ValorDesconto2", [](const C& x) {
       return x.T().ValorDesconto2 > 0 ? Centavos(x.T().ValorDesconto2) : std::string("0"); }},
    {42, 1, P::Numerico, "CodigoDesconto3", [](const C& x) { return Dados(x).CodigoDesconto; }},
    {43, 8, P::Numerico, "DataDesconto3", [](const C& x) {
       const TFiscTitulo& t = x.T();
       // Compared with the second discount's date, not the first's, so the three dates stay in
       // rising order.
       return t.ValorDesconto3 > 0 && t.DataDesconto3 > t.DataDesconto2 ? D8(t.DataDesconto3) : std::string("00000000"); }},
    {51, 15, P::Numerico, "ValorDesconto3", [](const C& x) {
       return x.T().ValorDesconto3 > 0 ? Centavos(x.T().ValorDesconto3) : std::string("0"); }},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) {
       // PercentualMulta holds the amount as well as the rate: MultaValorFixo tells which, giving
       // "1" for a fixed amount and "2" for a percentage. Zero or less means no fine.
       return std::string(x.T().PercentualMulta <= 0 ? "0" : x.T().MultaValorFixo ? "1" : "2"); }},
    // A fine without a date goes out as no date, never as day zero.
    {67, 8, P::Numerico, "DataMulta", [](const C& x) {
       return x.T().PercentualMulta > 0 ? D8(x.T().DataMulta) : std::string("00000000"); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) {
       // Two decimals are implied in the column, so a fine of 2.00 is written as 200 whether it is
       // a rate or an amount.
       return x.T().PercentualMulta > 0 ? Vezes100(x.T().PercentualMulta) : std::string("0"); }},
    {90, 10, P::Texto, ""},
    {100, 40, P::TextoLivre, "Mensagem", [](const C& x) { return x.T().Mensagem.empty() ? std::string() : x.T().Mensagem.front(); }},
    {140, 60, P::Texto, ""}, {200, 8, P::Numerico, "0"}, {208, 24, P::Numerico, "0"}, {232, 9, P::Texto, ""},
}));
// Written only for titles the bank sends by e-mail. QtMsg counts these records, because the
// trailers cannot work out their number from the titles alone.
const Registro kSegmentoS(240, cnab::Segmento240("S", {
    {18, 1, P::Numerico, "8"}, {19, 2, P::Numerico, "00"},
    {21, 140, P::TextoLivre, "Email", [](const C& x) { return x.S().Email; }},
    {161, 2, P::Numerico, "00"}, {163, 78, P::Texto, ""},
}));
// Both trailers read the same Registros field, which GerarRegistroTrailler240 sets anew before
// each one.
const Registro kTraillerLote(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {24, 92, P::Numerico, "0"}, {116, 8, P::Texto, ""}, {124, 117, P::Texto, ""},
});
const Registro kTraillerArquivo(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }}, {30, 211, P::Texto, ""},
});

// ---- return records --------------------------------------------------------

TFiscBancoBrasil& Brasil(Y& x) { return static_cast<TFiscBancoBrasil&>(x.Layout); }

}  // namespace

// The segment T reader's way to the layout's own nosso-número position.
struct TFiscLeitorBrasil240 {
  // The struct is a friend of the layout because LerNossoNumeroRetorno240 is private, while the
  // field table needs a plain function to call.
  static void NossoNumero(cnab::TFiscContextoRetorno& x) {
    TFiscTitulo& t = x.T();
    const std::string& convenio = x.Boleto.Cedente.Convenio;
    const std::string nosso = text::OnlyDigits(TFiscBancoBrasil::LerNossoNumeroRetorno240(convenio, x.Linha));
    // A six-digit agreement's free 17-digit number is kept as the bank sent
    // it; any other number goes through the title's setter.
    if (convenio.size() == 6 && nosso.size() == 17)
      t.NossoNumero = nosso;
    else
      t.SetNossoNumero(nosso);
  }
};

namespace {

// The slice the table offers is ignored, since the number's place inside columns 38 to 57 depends
// on the size of the agreement.
void NossoNumero(Y& x, std::string_view) { TFiscLeitorBrasil240::NossoNumero(x); }
// The five reasons of segment T; "A1".."A9" are the bank's codes 101-109.
void Motivos(Y& x) {
  TFiscTitulo& t = x.T();
  // Five codes of two characters start at columns 214, 216, 218, 220 and 222. Blank ones are
  // skipped, so a code after a gap is still read.
  for (size_t p = 214; p <= 222; p += 2) {
    const std::string motivo(Campo(x.Linha, p, 2));
    if (text::Trim(motivo).empty()) continue;
    // "A5" becomes 105, while "05" is read as 5. The length test comes first because the
    // characters are indexed directly.
    const int numero = motivo.size() == 2 && motivo[0] == 'A' && motivo[1] >= '1' && motivo[1] <= '9'
                           ? 100 + (motivo[1] - '0')
                           : Inteiro32(motivo);
    // The code is stored as the bank sent it and its description is added right after, so the same
    // index in both lists refers to the same reason.
    t.MotivoRejeicaoComando.push_back(motivo);
    t.DescricaoMotivoRejeicaoComando.push_back(Brasil(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, numero));
  }
}
// The rows are not in column order: the carteira at 58 comes before the nosso número at 38, and
// the layout's width rule throws while the carteira is empty. The occurrence type of the first row
// is also what Motivos uses to choose its descriptions.
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {16, 2, [](Y& x, std::string_view v) { x.T().OcorrenciaOriginal.Tipo = Brasil(x).CodOcorrenciaToTipo(Inteiro32(v)); }},
    {58, 1, para::Carteira},
    {38, 20, NossoNumero},
    {59, 15, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {74, 8, para::Data8<&TFiscTitulo::Vencimento>},
    {82, 15, para::Valor<&TFiscTitulo::ValorDocumento>},
    {106, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
};
// Segment U completes the title described by the segment T before it, adding the settled amounts
// and the dates of occurrence and credit.
constexpr cnab::TFiscCampoLido kSegmentoULido[] = {
    {16, 2, para::Texto<&TFiscTitulo::CodigoLiquidacao>},
    {18, 15, para::MoraJuros},
    {33, 15, para::Valor<&TFiscTitulo::ValorDesconto>},
    {48, 15, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {63, 15, para::Valor<&TFiscTitulo::ValorIOF>},
    {78, 15, para::Valor<&TFiscTitulo::ValorPago>},
    {93, 15, para::Valor<&TFiscTitulo::ValorRecebido>},
    {108, 15, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {123, 15, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {138, 8, para::Data8<&TFiscTitulo::DataOcorrencia>},
    {146, 8, para::Data8<&TFiscTitulo::DataCredito>},
};
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido, Motivos},
    {"U", false, kSegmentoULido},
};

}  // namespace

// The remittance writes agreement and number together from column 38, so the reader skips the
// prefix: 4 places lead to column 42, 6 to column 44 and 7 to column 45. With agreement 123456,
// the text 12345678901 yields 78901. A five-digit agreement was padded to six places, hence the
// shared branch. The result is a view into the line and must not outlive it.
std::string_view TFiscBancoBrasil::LerNossoNumeroRetorno240(const std::string& Convenio, std::string_view linha) {
  const size_t k = Convenio.size();
  // This test has to precede the six-digit rule below. The usual form has 6 + 5 digits and a check
  // digit, 12 characters, so a filled length of 17 marks the free number.
  if (k == 6 && text::Trim(cnab::Campo(linha, 38, 20)).size() == 17) return cnab::Campo(linha, 38, 17);
  if (k <= 4) return cnab::Campo(linha, 42, 7);
  if (k <= 6) return cnab::Campo(linha, 44, 5);
  if (k == 7) return cnab::Campo(linha, 45, 10);
  return cnab::Campo(linha, 38, 20);
}

std::span<const TFiscCampoCNAB> BancoBrasilRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'S', kSegmentoS}, {'5', kTraillerLote},
                                   {'9', kTraillerArquivo}});
}

std::string TFiscBancoBrasil::GerarRegistroHeader240(int numeroRemessa) {
  // The counters belong to the layout object and not to the file, so the header must be written
  // before the titles; otherwise the numbering would carry on from an earlier batch.
  fSequencia240 = 0;
  QtMsg = 0;
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  // File and batch header are returned as one text. GerarRegistroTrailler240 relies on this when
  // it takes a single entry off the remittance for both.
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

// Works out the values that depend on several fields, then writes segments P, Q and R, and S for
// e-mail, as one text. It also changes the title: EspecieDoc and CodigoMora keep the codes sent to
// the bank.
std::string TFiscBancoBrasil::GerarRegistroTransacao240(TFiscTitulo& t) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  const TFiscCedente& c = x.Cedente;
  x.Movimento = cnab::Movimento(kMovimentos, t.OcorrenciaOriginal.Tipo, "01");
  const int carteira = Inteiro32(t.Carteira);
  const bool email = t.CarteiraEnvio == TFiscCarteiraEnvio::tceBancoEmail;

  // The bank numbers the titles of these carteiras when it issues them.
  static constexpr int kNumeradasPeloBanco[] = {11, 12, 15, 17, 31, 51};
  if (std::find(std::begin(kNumeradasPeloBanco), std::end(kNumeradasPeloBanco), carteira) !=
          std::end(kNumeradasPeloBanco) &&
      c.ResponEmissao != TFiscResponEmissao::tbCliEmite && Inteiro32(t.NossoNumero) == 0) {
    // Twenty zeros fill the whole nosso número field, columns 38 to 57 of segment P.
    x.NossoNumero = std::string(20, '0');
  } else {
    // The API layout alone does not drop the digit here. A seven-digit agreement goes without one,
    // and with PenseBank's "000" its 17 digits fill the 20 columns exactly.
    x.NossoNumero = FormataNossoNumero(t) + (SemDigitoPeloConvenio(t) ? "" : CalcularDigitoVerificador(t));
  }
  x.CodigoCarteira = CodigoCarteira(t.CaracTitulo, carteira);
  x.Emissao = EmissaoDistribuicao(c.ResponEmissao, email);

  for (const auto& [especie, codigo] : kEspecies)
    if (t.EspecieDoc == especie) t.EspecieDoc = codigo;
  // A code already on the title is kept. The default stored here therefore also stands if the
  // title is written again.
  if (t.CodigoMora.empty()) t.CodigoMora = t.ValorMoraJuros > 0 ? "1" : "3";

  // No discount gives "0". With a date, a percentage gives "2" and other types give "1"; a
  // discount without a date gives "3".
  x.CodigoDesconto = t.ValorDesconto <= 0 ? "0"
                     : t.DataDesconto > 0 ? (t.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada ? "2" : "1")
                                          : "3";

  switch (t.CodigoNegativacao) {
    case TFiscCodigoNegativacao::cnProtestarCorrido: x.Protesto = "1"; break;
    case TFiscCodigoNegativacao::cnProtestarUteis: x.Protesto = "2"; break;
    case TFiscCodigoNegativacao::cnNaoProtestar: x.Protesto = "3"; break;
    case TFiscCodigoNegativacao::cnNegativar: x.Protesto = "8"; break;
    // With no explicit choice on the title, the kind of protest days decides between running days,
    // "1", and the other kind, "2".
    default: x.Protesto = t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diCorridos ? "1" : "2";
  }
  // Negativation counts its own days; the protest codes use DiasDeProtesto.
  const int dias = x.Protesto == "8" ? t.DiasDeNegativacao : x.Protesto == "3" ? 0 : t.DiasDeProtesto;
  x.DiasProtesto = "00";
  // Code and days must agree, so an instruction without a positive number of days falls back to
  // "3" with "00". Protest in working days after 5 gives "2" and 5; negativation with 0 days ends
  // as "3" and "00".
  if (x.Protesto != "3" && dias > 0)
    x.DiasProtesto = Num(dias);
  else
    x.Protesto = "3";

  x.DiasBaixa = "   ";
  // Only movement "01" carries a write-off term; the other movements send three blanks.
  if (x.Movimento == "01") {
    // The later of the two dates sets the term. A due date of 10 March with a limit of 10 April
    // gives "031"; a limit on or before the due date gives "000".
    const TFiscData limite = std::max(t.DataBaixa, t.DataLimitePagto);
    x.DiasBaixa = limite > t.Vencimento ? text::FitLeft(Num(Dias(t.Vencimento, limite)), 3, '0') : "000";
  }

  std::vector<std::string> registros;
  auto segmento = [&](const Registro& r) {
    // The number is raised before the record is built and runs on through the batch: a first title
    // with e-mail takes 1 to 4 and the next one starts at 5.
    x.Sequencia = ++fSequencia240;
    registros.push_back(r.Montar(x));
  };
  segmento(kSegmentoP);
  segmento(kSegmentoQ);
  segmento(kSegmentoR);
  if (email) {
    ++QtMsg;
    segmento(kSegmentoS);
  }
  return regras::Linhas(registros);
}

std::string TFiscBancoBrasil::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  // The remittance is expected to hold one entry for the two headers and one per title, whatever
  // the number of segments inside. Splitting those texts into lines before this call would spoil
  // both totals.
  const int64_t titulos = static_cast<int64_t>(remessa.size()) - 1;
  // Copied before the reset below, which leaves the layout ready for another file.
  const int64_t mensagens = QtMsg;
  QtMsg = 0;
  fSequencia240 = 0;
  X x = Contexto(*this, Boleto());
  // The batch counts its header and trailer, three segments per title and the e-mail records. Two
  // titles, one of them with e-mail, give 2 + 6 + 1 = 9.
  x.Registros = 2 + 3 * titulos + mensagens;
  std::string texto = kTraillerLote.Montar(x) + "\r\n";
  // The file total adds the file header and file trailer, so the same example gives 11.
  x.Registros = 4 + 3 * titulos + mensagens;
  return texto + kTraillerArquivo.Montar(x);
}

// Checks the header and the trailer before the current titles are dropped, so a file cut short
// leaves them in place. The cedente's agreement has to be settled before the segments are read,
// because its size decides where the nosso número is found.
void TFiscBancoBrasil::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = regras::BankHeader(retorno, 1, Numero, b.NomeArqRetorno, Nome);
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 2 || Campo(retorno.back(), 8, 1) != "9")
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");

  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
  const bool fisica = Campo(header, 18, 1) == "1";
  // The document field runs from column 19 to 32. A CPF has 11 digits and stands at its right end,
  // so it starts at 22, after three filling zeros.
  const std::string cnpj = Doc(fisica ? Campo(header, 22, 11) : Campo(header, 19, 14));
  // Only the document is handed over for comparison; the first two arguments go empty.
  ValidarDadosRetorno({}, {}, cnpj, false);

  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
    c.Nome = text::Trim(Campo(header, 73, 30));
    c.CNPJCPF = cnpj;
    // The filling zeros must go because the size of the agreement is a rule here: "001234567" has
    // to become the seven digits 1234567, or its nine characters would make
    // LerNossoNumeroRetorno240 return the whole 20-column field.
    c.Convenio = text::Trim(text::TrimLeftView(Campo(header, 33, 9), "0"));
    c.Agencia = text::Trim(Campo(header, 53, 5));
    c.AgenciaDigito = text::Trim(Campo(header, 58, 1));
    c.Conta = text::Trim(Campo(header, 59, 12));
    c.ContaDigito = text::Trim(Campo(header, 71, 1));
  }

  b.LimparTitulos();
  // The width the reading takes; the layout keeps 10 after it.
  TamanhoMaximoNossoNum = 20;
  // The destructor puts the width back to 10 even when reading a segment throws; an assignment
  // after the loop would be skipped then.
  struct TFiscDepois {
    int& largura;
    ~TFiscDepois() { largura = 10; }
  } depois{TamanhoMaximoNossoNum};
  cnab::TFiscContextoRetorno x{*this, b};
  // An amount that is not a number reads as 0.
  x.ValorIlegivelZero = true;
  // kRetorno240 handles segments T and U, and the reading has to happen while the width of 20 is
  // still in force.
  cnab::LerSegmentos240(retorno, kRetorno240, x);
}

}  // namespace quinvo::boleto
