// Banestes CNAB 240 (headers, segments P, Q, R and S, trailers; return
// segments T and U) and CNAB 400 (header, detail, trailer; return).
#include <cmath>

#include "boleto/banks/banestes.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_asbace.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;
using X = cnab::asbace::TFiscRemessa400;
namespace asbace = cnab::asbace;

// The cast holds because Contexto, which makes the contexts of this file, accepts only a
// TFiscBancoBanestes. A context made for another bank must not reach these records.
TFiscBancoBanestes& Banestes(const C& x) { return static_cast<TFiscBancoBanestes&>(x.Layout); }
// Turns reais into whole centavos. The rounding matters because the totals are doubles: 0.29 * 100
// comes out just under 29, and a plain cast would write 28.
std::string Reais(double v) { return Num(static_cast<int64_t>(std::nearbyint(v * 100))); }

// ---- records written --------------------------------------------------------

std::string Inscricao(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pJuridica ? "2" : "1"; }
std::string Conta(const C& x) { return text::OnlyDigits(x.Cedente.Conta); }
std::string Versao(const C& x) { return Num(x.Layout.LayoutVersaoArquivo); }
std::string VersaoLote(const C& x) { return Num(x.Layout.LayoutVersaoLote); }
// Eight digits of number and two check digits fill the ten places of the field. The zeros go in
// before the check digits are appended, so a short number keeps both parts in their places.
std::string NossoNumero(const C& x) {
  return text::FitLeft(x.T().NossoNumero, 8, '0') + Banestes(x).CalcularDigitoVerificador(x.T());
}
// For these two types the discount date is written as zeros, whatever date the title carries.
bool SemDataDesconto(TFiscTipoDesconto t) {
  return t == TFiscTipoDesconto::tdNaoConcederDesconto || t == TFiscTipoDesconto::tdCancelamentoDesconto;
}
// The write-off date must be set and fall after the due date, so the day count derived from it in
// segment P is never zero or negative.
bool Baixa(const TFiscTitulo& t) { return t.DataBaixa > 0 && t.DataBaixa > t.Vencimento; }
// Every other value of the enumeration is written as 0.
std::string CodigoProtesto(const C& x) {
  switch (x.T().CodigoNegativacao) {
    case TFiscCodigoNegativacao::cnProtestarCorrido: return "1";
    case TFiscCodigoNegativacao::cnProtestarUteis: return "2";
    case TFiscCodigoNegativacao::cnNaoProtestar: return "3";
    case TFiscCodigoNegativacao::cnCancelamento: return "9";
    default: return "0";
  }
}
// Message lines `de` to `ate` (exclusive), 40 characters each.
std::string Mensagens(const TFiscTitulo& t, size_t de, size_t ate) {
  std::string s;
  for (size_t i = de; i < ate; ++i) s += text::PadRight(i < t.Mensagem.size() ? cnab::Primeiros(t.Mensagem[i], 40) : "", 40);
  return s;
}

// Each entry gives a position counted from 1, a width, a kind and then either a fixed text or a
// name with its source function. The entries follow one another without gaps up to 240 (the last
// one is 179 + 62 - 1), so a change of one width means moving all that come after it.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "021"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 20, P::Texto, ""}, {53, 5, P::Numerico, "00000"}, {58, 1, P::Texto, ""},
    {59, 12, P::Numerico, "Conta", Conta},
    {71, 1, P::Numerico, "0"}, {72, 1, P::Numerico, "0"},
    {73, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {103, 30, P::Texto, "BANESTES"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {152, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {164, 3, P::Numerico, "Versao", Versao},
    {167, 5, P::Numerico, "00000"}, {172, 7, P::Texto, "REMESSA"}, {179, 62, P::Texto, ""},
});
// The batch number is fixed at 0001, here and in the batch trailer, as a remittance holds a single
// batch. The R in position 9 marks a remittance; LerRetorno240 expects a T in that place.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "021"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""},
    {14, 3, P::Numerico, "VersaoLote", VersaoLote},
    {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 20, P::Texto, ""}, {54, 5, P::Numerico, "00000"}, {59, 1, P::Texto, ""},
    {60, 12, P::Numerico, "Conta", Conta},
    {72, 1, P::Numerico, "0"}, {73, 1, P::Texto, ""},
    {74, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {104, 80, P::Texto, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::Numerico, "00000000"}, {208, 33, P::Texto, ""},
});
// The fields start at position 18 because Segment240 supplies the 17 before it. The same holds for
// segments Q, R and S.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 5, P::Numerico, "00000"}, {23, 1, P::Texto, ""},
    {24, 12, P::Numerico, "Conta", Conta},
    {36, 1, P::Numerico, "0"}, {37, 1, P::Texto, ""},
    {38, 10, P::Numerico, "NossoNumero", NossoNumero},
    {48, 10, P::Texto, ""},
    {58, 1, P::TextoLivre, "Carteira", [](const C& x) {
       const std::string& c = x.T().Carteira;
       const int64_t n = InteiroOuZero(c);
       // Wallet 13 needs its own case, since its first character would give 1 instead of 3. A
       // wallet outside 1, 11 and 13 is sent as its first character.
       return n == 1 || n == 11 ? std::string("1") : n == 13 ? std::string("3") : cnab::Primeiros(c, 1); }},
    {59, 1, P::Numerico, "1"}, {60, 1, P::Texto, ""},
    {61, 1, P::Numerico, "Emissao", [](const C& x) {
       const TFiscResponEmissao e = x.Cedente.ResponEmissao;
       // An issuer that is neither the client nor the bank is written as 4.
       return std::string(e == TFiscResponEmissao::tbCliEmite ? "2" : e == TFiscResponEmissao::tbBancoEmite ? "1" : "4"); }},
    {62, 1, P::Numerico, "Distribuicao", [](const C& x) { return x.Layout.DefineTipoDistribuicao(x.T()); }},
    {63, 15, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::Numerico, "00000"}, {106, 1, P::Numerico, "0"},
    {107, 2, P::Numerico, "Especie", [](const C& x) { return asbace::Especie240(x.T().EspecieDoc, 24); }},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {118, 1, P::TextoLivre, "CodigoMora", [](const C& x) { return cnab::Primeiros(x.T().CodigoMora, 1); }},
    {119, 8, P::Numerico, "DataMora", [](const C& x) {
       // Mora code 3 sends a zero date even when the title has one.
       return x.T().CodigoMora == "3" ? std::string("00000000") : D8(x.T().DataMoraJuros); }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) { return x.Layout.TipoDescontoToString(x.T().TipoDesconto); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       return SemDataDesconto(x.T().TipoDesconto) ? std::string("00000000") : D8(x.T().DataDesconto); }},
    {151, 15, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {221, 1, P::Numerico, "CodigoProtesto", CodigoProtesto},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Num(x.T().DiasDeProtesto); }},
    {224, 1, P::Numerico, "CodigoBaixa", [](const C& x) { return std::string(Baixa(x.T()) ? "1" : "2"); }},
    {225, 3, P::Numerico, "DiasBaixa", [](const C& x) {
       // The test is the same as in CodigoBaixa, so code 1 goes with a day count and code 2 with
       // 000. A title due on the 1st and written off on the 31st of the same month gives 30 days.
       return Baixa(x.T()) ? Num(regras::Dias(x.T().Vencimento, x.T().DataBaixa)) : std::string("000"); }},
    {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""},
}));
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro; }},
    {114, 15, P::TextoLivre, "Bairro", fonte::Bairro},
    {129, 8, P::Numerico, "CEP", fonte::CEP},
    {137, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 1, P::Numerico, "TipoAvalista", [](const C& x) {
       const TFiscPessoa p = x.S().SacadoAvalista.Pessoa;
       // A guarantor that is neither a person nor a company, which includes a title without one,
       // gets type 0.
       return std::string(p == TFiscPessoa::pFisica ? "1" : p == TFiscPessoa::pJuridica ? "2" : "0"); }},
    {155, 15, P::Numerico, "CNPJCPFAvalista", fonte::CNPJCPFAvalista},
    {170, 40, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {210, 3, P::Numerico, "000"}, {213, 6, P::Texto, ""}, {219, 2, P::Numerico, "00"}, {221, 2, P::Numerico, "00"},
    {223, 18, P::Texto, ""},
}));
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 1, P::Numerico, "CodigoDesconto2", [](const C& x) { return x.Layout.TipoDescontoToString(x.T().TipoDesconto2); }},
    {19, 8, P::Numerico, "DataDesconto2", [](const C& x) {
       return SemDataDesconto(x.T().TipoDesconto2) ? std::string("00000000") : D8(x.T().DataDesconto2); }},
    {27, 15, P::Numerico, "ValorDesconto2", [](const C& x) { return Centavos(x.T().ValorDesconto2); }},
    {42, 1, P::Numerico, "0"}, {43, 8, P::Numerico, "0"}, {51, 15, P::Numerico, "0"},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) {
       // Only a fixed amount gives 1; every other kind of fine is sent as 2.
       return std::string(x.T().CodigoMulta == TFiscCodigoMulta::cmValorFixo ? "1" : "2"); }},
    {67, 8, P::Numerico, "DataMulta", [](const C& x) { return D8(x.T().DataMulta); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {90, 10, P::Texto, ""},
    {100, 80, P::TextoLivre, "Mensagem", [](const C& x) { return Mensagens(x.T(), 0, 2); }},
    {180, 20, P::Texto, ""}, {200, 8, P::Numerico, "0"}, {208, 3, P::Numerico, "0"}, {211, 5, P::Numerico, "0"},
    {216, 1, P::Texto, ""}, {217, 12, P::Numerico, "0"}, {229, 3, P::Numerico, "0"}, {232, 9, P::Texto, ""},
}));
const Registro kSegmentoS(240, cnab::Segmento240("S", {
    {18, 1, P::Numerico, "3"},
    {19, 200, P::TextoLivre, "Mensagem", [](const C& x) { return Mensagens(x.T(), 0, 5); }},
    {219, 22, P::Texto, ""},
}));
// Every figure comes from the counters of the bank object, so this record is right only after all
// titles of the batch have been written.
const Registro kTraillerLote(240, {
    {1, 8, P::Numerico, "02100015"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "Registros", [](const C& x) { return Num(Banestes(x).SequencialRegistro + 2); }},
    {24, 6, P::Numerico, "QtdSimples", [](const C& x) { return Num(Banestes(x).QuantidadeSimples); }},
    {30, 17, P::Numerico, "TotalSimples", [](const C& x) { return Reais(Banestes(x).TotalCobrancaSimples); }},
    {47, 3, P::Numerico, "0"}, {50, 6, P::Numerico, "0"}, {56, 17, P::Numerico, "0"}, {73, 3, P::Numerico, "0"},
    {76, 6, P::Numerico, "QtdCaucionada", [](const C& x) { return Num(Banestes(x).QuantidadeCaucionada); }},
    {82, 17, P::Numerico, "TotalCaucionada", [](const C& x) { return Reais(Banestes(x).TotalCobrancaCaucionada); }},
    {99, 3, P::Numerico, "0"},
    {102, 6, P::Numerico, "QtdDesconto", [](const C& x) { return Num(Banestes(x).QuantidadeDesconto); }},
    {108, 17, P::Numerico, "TotalDesconto", [](const C& x) { return Reais(Banestes(x).TotalCobrancaDesconto); }},
    {125, 3, P::Numerico, "0"}, {128, 113, P::Texto, ""},
});
const Registro kTraillerArquivo(240, {
    {1, 8, P::Numerico, "02199999"}, {9, 9, P::Texto, ""}, {18, 6, P::Numerico, "0"}, {24, 6, P::Numerico, "0"},
    {30, 6, P::Numerico, "0"}, {36, 205, P::Texto, ""},
});

// The CNAB 400 account: the account without its first character, then its
// digit, digits only in 11 places.
std::string Conta400(const C& x) {
  const std::string conta = text::Trim(x.Cedente.Conta);
  // Account 00012345678 with digit 9 loses its first character and gives 0012345678 + 9 =
  // 00123456789. The size test protects substr, which throws on an empty text when asked to start
  // at 1.
  return text::FitLeft(text::OnlyDigits((conta.size() > 1 ? conta.substr(1, 11) : "") + text::Trim(x.Cedente.ContaDigito)),
                       11, '0');
}
const Registro kHeader400 = asbace::Header400("021", "BANESTES", Conta400);
// The family's detail layout with this bank's sources. The nosso-número has the same ten digits as
// in segment P, and interest is marked 0 for an amount per day and 1 for any other kind.
const Registro kDetalhe400 = asbace::Detalhe400({
    "021", fonte::CNPJCPFCedente, Conta400, NossoNumero,
    asbace::Carteira400,
    [](const C& x) { return std::string(x.T().CodigoMoraJuros == TFiscCodigoJuros::cjValorDia ? "0" : "1"); },
    P::TextoLivre});

// Each generating method makes its own context, so nothing set for one title is carried to the
// next. The title is not set here: a record that reads x.T() needs x.Titulo assigned first.
X Contexto(TFiscBancoBanestes& banco, TFiscBoleto& b) {
  X x{{banco, b, b.Cedente}};
  x.Banco = 21;
  return x;
}

// ---- records read -----------------------------------------------------------

// A date of a return line; `senao` when it forms none.
TFiscData Data8Ou(std::string_view v, TFiscData senao) {
  const TFiscData d = cnab::Data8(v, 1);
  return d > 0 ? d : senao;
}
// Keeps only the day of the boleto's clock and drops the time, so the result is comparable with
// dates read from a file.
TFiscData Hoje(TFiscBoleto& b) {
  const DateTimeParts p = DecodeDateTime(b.Relogio());
  return DataBoleto(p.year, p.month, p.day);
}
int64_t NumeroOu(std::string_view s, int64_t senao) {
  const std::string t = text::Trim(s);
  // Up to 18 digits fit in 64 bits, so stoll cannot overflow. A longer or non-numeric text gives
  // senao, which callers choose as a value that no real number can match.
  return text::AllDigits(t) && t.size() < 19 ? std::stoll(t) : senao;
}
std::string EspecieRetorno240(int64_t codigo) {
  // The codes count from 1 and the table from 0. Code 32 lies outside that run and has its own
  // case; any other code gives an empty text.
  if (codigo >= 1 && codigo <= 24) return asbace::Especies240()[static_cast<size_t>(codigo - 1)];
  return codigo == 32 ? "BDP" : "";
}

// Runs after kSegmentoTLido has been read, because the reason texts depend on the occurrence type
// which that table sets.
void SegmentoT(Y& x) {
  TFiscTitulo& t = x.T();
  const std::string_view l = x.Linha;
  // Indexing counts from 0 and Campo from 1, so this is position 133. The document ends at
  // position 148 in all forms: 11 digits start at 138, 14 digits at 135 and the whole field at
  // 134.
  const char pessoa = l[132];
  t.Sacado.Pessoa = pessoa == '1' ? TFiscPessoa::pFisica : pessoa == '2' ? TFiscPessoa::pJuridica : TFiscPessoa::pOutras;
  t.Sacado.CNPJCPF = pessoa == '1'   ? std::string(Campo(l, 138, 11))
                     : pessoa == '2' ? std::string(Campo(l, 135, 14))
                                     : text::Trim(Campo(l, 134, 15));
  t.Sacado.NomeSacado = std::string(Campo(l, 149, 40));
  // Four reasons of two characters, in positions 214 to 221.
  for (size_t p = 214; p <= 220; p += 2) {
    const std::string motivo = text::Trim(Campo(l, p, 2));
    // A blank reason is skipped in both lists, so a reason and its description keep the same
    // index.
    if (motivo.empty()) continue;
    t.MotivoRejeicaoComando.push_back(motivo);
    t.DescricaoMotivoRejeicaoComando.push_back(x.Boleto.Banco().BancoClass().CodMotivoRejeicaoToDescricao(
        t.OcorrenciaOriginal.Tipo, static_cast<int>(InteiroOuZero(motivo))));
  }
  t.EspecieDoc = EspecieRetorno240(InteiroOuZero(Campo(l, 222, 2)));
}
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {16, 2, [](Y& x, std::string_view v) {
       x.T().OcorrenciaOriginal.Tipo = x.Layout.CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(v))); }},
    {38, 8, para::Texto<&TFiscTitulo::NossoNumero>},
    {58, 1, para::Texto<&TFiscTitulo::Carteira>},
    {59, 15, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {74, 8, [](Y& x, std::string_view v) { x.T().Vencimento = Data8Ou(v, x.Boleto.DataArquivo); }},
    {82, 15, para::Valor<&TFiscTitulo::ValorDocumento>},
    {106, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
};
// Segment U: the amounts, then the occurrence date.
constexpr cnab::TFiscCampoLido kSegmentoULido[] = {
    {138, 8, [](Y& x, std::string_view v) { x.T().DataOcorrencia = Data8Ou(v, x.Boleto.DataArquivo); }},
};

// The CNAB 400 detail: the family's fields, then these and the reasons.
constexpr cnab::TFiscCampoLido kDetalheLido400[] = {
    {63, 8, para::Texto<&TFiscTitulo::NossoNumero>},
    {108, 1, para::Texto<&TFiscTitulo::Carteira>},
    {147, 6, para::Data6<&TFiscTitulo::Vencimento>},
    {156, 10, para::Valor<&TFiscTitulo::ValorDocumento>},
    {254, 13, para::Valor<&TFiscTitulo::ValorPago>},
};
void Detalhe400(Y& x) {
  TFiscTitulo& t = x.T();
  for (size_t p = 319; p <= 327; p += 2) {
    const std::string_view campo = Campo(x.Linha, p, 2);
    // Blanks count as 00. The reason list thus always receives five entries, while descriptions
    // are added only for codes other than 00, and the two lists cannot be paired by index here.
    const std::string motivo = campo == "  " ? std::string("00") : std::string(campo);
    t.MotivoRejeicaoComando.push_back(motivo);
    if (motivo != "00")
      t.DescricaoMotivoRejeicaoComando.push_back(
          x.Layout.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::Inteiro(motivo))));
  }
  cnab::LerRegistro(kDetalheLido400, x);
  // Has to follow the reading above, which sets ValorPago. A payment of 100.00 with 2.50 of
  // charges gives 97.50 received.
  t.ValorRecebido = t.ValorPago - t.ValorDespesaCobranca;
}
const cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, asbace::DetalheLido400(), Detalhe400}};

}  // namespace

std::span<const TFiscCampoCNAB> BanestesRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'S', kSegmentoS}, {'5', kTraillerLote},
                                   {'9', kTraillerArquivo}});
}

// The trailer is the family's shared table and is found under '9'.
std::span<const TFiscCampoCNAB> BanestesRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader400}, {'1', kDetalhe400}, {'9', asbace::Trailer400()}});
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoBanestes::GerarRegistroHeader240(int numeroRemessa) {
  // The bank object outlives a single file. Without this reset the sequence and totals of an
  // earlier remittance would be carried into the new one.
  SequencialRegistro = QuantidadeDesconto = QuantidadeSimples = QuantidadeCaucionada = 0;
  TotalCobrancaDesconto = TotalCobrancaSimples = TotalCobrancaCaucionada = 0;
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  // Returns two records in one string, the file header and the batch header, with no line break
  // after the second.
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

std::string TFiscBancoBanestes::GerarRegistroTransacao240(TFiscTitulo& t) {
  // The totals are kept in reais as doubles; Reais turns them back into centavos when the trailer
  // is written.
  const double valor = static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  // Each title enters exactly one of the three groups, so the counts in the trailer add up to the
  // number of titles.
  if (t.Carteira == "01") {
    ++QuantidadeDesconto;
    TotalCobrancaDesconto += valor;
  } else if (t.Carteira == "13" || InteiroOuZero(t.Carteira) == 3) {
    ++QuantidadeCaucionada;
    TotalCobrancaCaucionada += valor;
  } else {
    ++QuantidadeSimples;
    TotalCobrancaSimples += valor;
  }
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  x.Movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  std::vector<std::string> registros;
  // A title always yields these four records in this order. The sequence runs on through the
  // batch: the first title takes 1 to 4 and the second 5 to 8.
  for (const Registro* r : {&kSegmentoP, &kSegmentoQ, &kSegmentoR, &kSegmentoS}) {
    x.Sequencia = ++SequencialRegistro;
    registros.push_back(r->Montar(x));
  }
  return regras::Linhas(registros);
}

std::string TFiscBancoBanestes::GerarRegistroTrailler240(std::vector<std::string>& /*remessa*/) {
  // Takes nothing from the remittance lines, only the counters, which are cleared by the next
  // header.
  const X x = Contexto(*this, Boleto());
  return kTraillerLote.Montar(x) + "\r\n" + kTraillerArquivo.Montar(x);
}

// One pass over the lines: the file header checks or fills the beneficiary, the batch header
// confirms a return, segment T opens a title and segment U completes that same title.
void TFiscBancoBanestes::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  if (retorno.empty()) throw EFiscBoleto(b.NomeArqRetorno + " está vazio.");
  TFiscCedente& c = b.Cedente;
  cnab::TFiscContextoRetorno x{*this, b};
  x.ValorIlegivelZero = true;
  for (size_t i = 0; i < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    // Lines of any other length are skipped without an error. This is also what keeps the fixed
    // indexes below, and the one in SegmentoT, within the line.
    if (l.size() != 240) continue;
    const char registro = l[7];
    if (registro == '0') {
      // An unreadable bank code becomes -1, which never equals Numero, so it is refused like the
      // code of another bank.
      if (NumeroOu(Campo(l, 1, 3), -1) != Numero) throw EFiscBoleto(b.NomeArqRetorno + " não é um arquivo do " + Nome);
      if (b.LeCedenteRetorno) {
        // Passing through a number drops the leading zeros: 000000012345 is stored as 12345.
        c.Conta = std::to_string(NumeroOu(Campo(l, 59, 12), 0));
        c.Nome = std::string(Campo(l, 73, 30));
        const bool fisica = l[17] == '1';
        c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
        // A CPF takes the last 11 of the 14 places, hence the start at 22 and not at 19.
        c.CNPJCPF = std::string(fisica ? Campo(l, 22, 11) : Campo(l, 19, 14));
      } else {
        if (!cnab::MesmoDocumento(Campo(l, 19, 14), c.CNPJCPF)) throw EFiscBoleto("CNPJ\\CPF do arquivo inválido.");
        const std::string conta = text::OnlyDigits(c.Conta);
        // Comparing as numbers ignores leading zeros. The two fallbacks differ on purpose: with -1
        // on one side and -2 on the other, two unreadable accounts do not count as equal, and the
        // "x" makes an empty account unreadable.
        if (NumeroOu(Campo(l, 59, 12), -1) != NumeroOu(conta.empty() ? "x" : conta, -2))
          throw EFiscBoleto("Conta do arquivo inválida.");
      }
      // This date also replaces an unreadable due date or occurrence date in the segments, so it
      // has to be set before they are read.
      b.DataArquivo = Data8Ou(Campo(l, 144, 8), Hoje(b));
      b.LimparTitulos();
      x.Titulo = nullptr;  // the titles read before are gone
    } else if (registro == '1') {
      if (l[8] != 'T') throw EFiscBoleto(b.NomeArqRetorno + " não é um arquivo de retorno.");
    } else if (registro == '3' && (l[13] == 'T' || (l[13] == 'U' && x.Titulo))) {
      // Only T creates a title. A U goes to the title opened last, and one that comes before any T
      // is ignored by the condition above.
      if (l[13] == 'T') x.Titulo = &b.CriarTituloNaLista();
      x.Linha = l;
      x.NumeroLinha = i + 1;
      if (l[13] == 'T') {
        // The table sets the occurrence type first; SegmentoT needs it to describe the reasons.
        cnab::LerRegistro(kSegmentoTLido, x);
        SegmentoT(x);
      } else {
        cnab::LerRegistro(para::ValoresSegmentoU(), x);
        cnab::LerRegistro(kSegmentoULido, x);
      }
    }
  }
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoBanestes::GerarRegistroHeader400(int /*numeroRemessa*/, std::vector<std::string>& remessa) {
  remessa.push_back(regras::Maiusculas400(kHeader400.Montar(Contexto(*this, Boleto()))));
}

void TFiscBancoBanestes::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  // One element of remessa is one record, so the size gives the next sequence: with only the
  // header present, the first title gets 2.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  x.Movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  x.EmissaoCliente = x.Cedente.ResponEmissao == TFiscResponEmissao::tbCliEmite ||
                     x.Cedente.ResponEmissao == TFiscResponEmissao::tbBancoNaoReemite;
  // The instructions must be in the context before Montar runs, as the record is built from what x
  // holds at that moment.
  x.Instrucoes = asbace::Instrucoes400(t);
  remessa.push_back(regras::Maiusculas400(kDetalhe400.Montar(x)));
}

void TFiscBancoBanestes::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  // The trailer is appended to remessa, so this call comes after the last title.
  regras::AcrescentarMaiusculas400(asbace::Trailer400(), x, remessa);
}

void TFiscBancoBanestes::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // An empty file is given an empty header, so retorno[0] is never read when there is no line.
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (NumeroOu(Campo(header, 77, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string conta = text::Trim(Campo(header, 27, 11));
  b.DataArquivo = cnab::Data6(header, 95);
  // The beneficiary's document is taken from the first detail, since it is not read from the
  // header. Both forms end at position 17: 14 digits from 4, or the last 11 from 7.
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const bool fisica = InteiroOuZero(Campo(primeira, 2, 2)) == 1;
  const std::string cnpj(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14));
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno) {
    if (cnpj != Doc(c.CNPJCPF)) throw EFiscBoleto("CNPJ\\CPF do arquivo inválido");
    // Only the tail of the configured account is compared, as long as the account in the file:
    // 12345678 in the file matches 00012345678.
    if (conta != cnab::Ultimos(text::OnlyDigits(c.Conta), conta.size()))
      throw EFiscBoleto("Agencia\\Conta do arquivo inválido");
  }
  // The beneficiary takes the file's data in both modes, but only here, after the checks, so a
  // refused file leaves it unchanged.
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  c.Nome = nome;
  c.CNPJCPF = cnpj;
  c.Conta = conta;
  // Reading starts at index 1, just after the header, and each detail is completed by Detalhe400.
  cnab::ReadReturnBody(*this, b, retorno, 1, kRetorno400, true);
}

}  // namespace quinvo::boleto
