// Santander CNAB 240: file and batch headers, segments P, Q, R, Y-03 and S
// per title, the trailers, and the return reader (segments T, U and Y-03).
#include <cmath>

#include "boleto/banks/layout_rules.h"
#include "boleto/banks/santander.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "boleto/core/title_place.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;
using cnab::Data8;

// Callers check that the date is above zero before coming here, and supply zeros or an empty text
// themselves when it isn't.
std::string Data(TFiscData d) { return FormatarDataBoleto(d, "ddmmyyyy"); }

// What Santander's CNAB 240 records are written from: the values worked
// out once per title (and the counts of the trailers).
struct TFiscRemessaSantander240 : cnab::TFiscContextoRemessa {
  // Filled by GerarRegistroHeader240 alone; the segment tables don't read it.
  std::string TipoInscricao;
  // Agencia holds exactly 5 characters, the digit last. Conta9 holds 9 digits, and Conta10 is
  // empty when the account has no numeric digit.
  std::string Agencia, Conta9, Conta10;  // agency with its digit; account and its digit
  std::string NossoNumero, Especie, Instrucoes;
  std::string CodigoMora, DataMora, ValorMora;
  std::string FormaCadastramento, TipoDocumento, MensagemR, MensagemS;
  // The two trailers share this field with different totals, so it is set anew before each one is
  // built.
  int64_t Registros = 0;
};
using X = TFiscRemessaSantander240;
// The cast is unchecked. It holds because the records here are built from what Contexto returns;
// passing a plain TFiscContextoRemessa to these tables would be undefined behaviour.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

std::string Banco(const C& x) { return Num(x.Banco); }
std::string TipoInscricao(const C& x) { return Dados(x).TipoInscricao; }
// Right-aligned, blanks on the left.
std::string Transmissao(const C& x) { return x.Cedente.CodigoTransmissao; }
std::string NumeroRemessa(const C& x) { return Num(x.NumeroRemessa); }
std::string Conta9(const C& x) { return Dados(x).Conta9; }
std::string Conta10(const C& x) { return Dados(x).Conta10; }
std::string Registros(const C& x) { return Num(Dados(x).Registros); }

// An entry gives first column (counted from 1), width, kind, then a fixed text or a name with its
// source. Entries must follow on without gap or overlap up to column 240: the last one here starts
// at 167 and is 74 wide, and 167 + 74 - 1 = 240.
const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 8, P::TextoLivre, ""},
    {17, 1, P::Numerico, "TipoInscricao", TipoInscricao}, {18, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 15, P::BrancosEsquerda, "CodigoTransmissao", Transmissao}, {48, 25, P::TextoLivre, ""},
    {73, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {103, 30, P::TextoLivre, "NomeBanco", [](const C& x) { return x.Layout.Nome; }}, {133, 10, P::TextoLivre, ""},
    {143, 1, P::Numerico, "1"}, {144, 8, P::Numerico, "Data", fonte::DataArquivo8}, {152, 6, P::TextoLivre, ""},
    {158, 6, P::Numerico, "NumeroRemessa", NumeroRemessa},
    {164, 3, P::Numerico, "VersaoArquivo", [](const C& x) { return Num(x.Layout.LayoutVersaoArquivo); }},
    {167, 74, P::TextoLivre, ""},
});
// The fixed batch number 0001 is repeated in the batch trailer, and the file trailer states a
// count of 000001, so a file carries one batch. A second batch would need all three to change.
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"},
    {9, 1, P::TextoLivre, "R"}, {10, 2, P::Numerico, "01"}, {12, 2, P::TextoLivre, ""},
    {14, 3, P::Numerico, "VersaoLote", [](const C& x) { return Num(x.Layout.LayoutVersaoLote); }}, {17, 1, P::TextoLivre, ""},
    {18, 1, P::Numerico, "TipoInscricao", TipoInscricao}, {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 20, P::TextoLivre, ""}, {54, 15, P::BrancosEsquerda, "CodigoTransmissao", Transmissao}, {69, 5, P::TextoLivre, ""},
    {74, 30, P::TextoLivre, "Cedente", fonte::NomeCedente}, {104, 40, P::TextoLivre, ""}, {144, 40, P::TextoLivre, ""},
    {184, 8, P::Numerico, "NumeroRemessa", NumeroRemessa}, {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 41, P::TextoLivre, ""},
});
// The amount alone decides whether there is a discount; its code and date both depend on this
// test, so they can't disagree about it.
bool Desconto(const C& x) { return x.T().ValorDesconto > 0; }
// The entries begin at column 18, because Segmento240 supplies the start of the record. Values
// that need calculation are read from the context, so GerarRegistroTransacao240 must have filled
// it first.
const Registro kSegmentoP(240, cnab::Segmento240("P", {
    {18, 4, P::Numerico, "Agencia", [](const C& x) { return Dados(x).Agencia.substr(0, 4); }},
    {22, 1, P::Numerico, "AgenciaDigito", [](const C& x) { return Dados(x).Agencia.substr(4, 1); }},
    {23, 9, P::Numerico, "Conta", Conta9}, {32, 1, P::TextoLivre, "ContaDigito", Conta10},
    {33, 9, P::Numerico, "ContaCobranca", Conta9}, {42, 1, P::TextoLivre, "ContaCobrancaDigito", Conta10},
    {43, 2, P::TextoLivre, ""}, {45, 13, P::Numerico, "NossoNumero", [](const C& x) { return Dados(x).NossoNumero; }},
    {58, 1, P::Numerico, "CaracTitulo", [](const C& x) {
       return x.Layout.DefineCaracTitulo(x.T()); }},
    {59, 1, P::Numerico, "FormaCadastramento", [](const C& x) { return Dados(x).FormaCadastramento; }},
    {60, 1, P::Numerico, "TipoDocumento", [](const C& x) { return Dados(x).TipoDocumento; }},
    {61, 1, P::TextoLivre, ""}, {62, 1, P::TextoLivre, ""},
    {63, 15, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {78, 8, P::Numerico, "Vencimento", [](const C& x) {
       // Kind 31 is written with a zero due date, whatever Vencimento holds. The test uses the
       // code already worked out by DefineEspecieDoc, so both fields follow the same value.
       return Dados(x).Especie == "31" ? std::string("00000000") : cnab::D8(x.T().Vencimento); }},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento}, {101, 4, P::Numerico, "0000"},
    {105, 1, P::Numerico, "0"}, {106, 1, P::TextoLivre, ""},
    {107, 2, P::Numerico, "Especie", [](const C& x) { return Dados(x).Especie; }},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite},
    {110, 8, P::Numerico, "DataDocumento", [](const C& x) { return cnab::D8(x.T().DataDocumento); }},
    {118, 1, P::Numerico, "CodigoMora", [](const C& x) { return Dados(x).CodigoMora; }},
    {119, 8, P::Numerico, "DataMora", [](const C& x) { return Dados(x).DataMora; }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) { return Dados(x).ValorMora; }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) {
       // No amount gives 0, a percentage up to the given date gives 2, and other discount kinds
       // give 1.
       return std::string(!Desconto(x) ? "0" : x.T().TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada ? "2" : "1"); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       // A date left on a title without a discount amount is not written, which keeps it in step
       // with code 0.
       return Desconto(x) && x.T().DataDesconto > 0 ? Data(x.T().DataDesconto) : std::string("00000000"); }},
    {151, 15, P::Numerico, "ValorDesconto", fonte::ValorDesconto}, {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {221, 4, P::TextoLivre, "InstrucoesProtesto", [](const C& x) { return Dados(x).Instrucoes; }},
    {225, 1, P::Numerico, "0"},
    {226, 2, P::Numerico, "DiasBaixa", [](const C& x) {
       const TFiscTitulo& t = x.T();
       // The distance is absolute, so the order of the two dates doesn't matter: due on the 1st
       // and written off on the 16th gives 15. Without a write-off date the field is 00.
       return t.DataBaixa > 0 ? Num(std::llabs(regras::Dias(t.Vencimento, t.DataBaixa))) : std::string("00"); }},
    {228, 2, P::Numerico, "00"}, {230, 11, P::TextoLivre, ""},
}));
// Punctuation is removed before the code is split by position: "12345-678" becomes 12345678, which
// gives 12345 and the suffix 678. With 5 digits or fewer the suffix is empty, which avoids a
// substr beyond the end.
std::string Cep(const C& x) { return text::OnlyDigits(x.S().CEP); }
const Registro kSegmentoQ(240, cnab::Segmento240("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) {
       // The field has one column and takes the second character of the code. DefineTipoSacado
       // must therefore not return an empty string, on which substr(1, 1) throws.
       return static_cast<TFiscBancoSantander&>(x.Layout).DefineTipoSacado(x.T()).substr(1, 1); }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", [](const C& x) { return text::Trim(x.S().NomeSacado); }},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento; }},
    {114, 15, P::TextoLivre, "Bairro", [](const C& x) { return text::Trim(x.S().Bairro); }},
    {129, 5, P::Numerico, "CEP", [](const C& x) { return Cep(x).substr(0, 5); }},
    {134, 3, P::Numerico, "SufixoCEP", [](const C& x) { const std::string c = Cep(x); return c.size() > 5 ? c.substr(5, 3) : ""; }},
    {137, 15, P::TextoLivre, "Cidade", [](const C& x) { return text::Trim(x.S().Cidade); }}, {152, 2, P::TextoLivre, "UF", fonte::UF},
    {154, 1, P::Numerico, "TipoAvalista", [](const C& x) { return x.Layout.DefineTipoSacadoAvalista(x.T()); }},
    {155, 15, P::Numerico, "CNPJCPFAvalista", [](const C& x) { return x.S().SacadoAvalista.CNPJCPF; }},
    {170, 40, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista},
    {210, 3, P::Numerico, "000"}, {213, 3, P::Numerico, "000"}, {216, 3, P::Numerico, "000"},
    {219, 3, P::Numerico, "000"}, {222, 19, P::TextoLivre, ""},
}));
// A second or third discount goes blank when it is not granted.
bool Concede(TFiscTipoDesconto k) { return k != TFiscTipoDesconto::tdNaoConcederDesconto; }
// A date needs both a granted kind and a value above zero; ValorDesc applies the same rule to the
// amount, so a refused discount leaves neither behind.
std::string DataDesc(TFiscData d, TFiscTipoDesconto k) { return d > 0 && Concede(k) ? Data(d) : ""; }
std::string ValorDesc(TFiscMoeda v, TFiscTipoDesconto k) { return v > 0 && Concede(k) ? Centavos(v) : ""; }
// A message line in its `n` characters: cut, or blanks after it.
std::string Pad(const std::string& s, size_t n) { return text::FitRight(s, n); }
// The second and third discount kinds are written as the numeric value of the enum, so renumbering
// TFiscTipoDesconto would change the file. PercentualMulta fills the fine in both cases;
// MultaValorFixo tells the bank whether to read it as an amount (1) or a percentage (2).
const Registro kSegmentoR(240, cnab::Segmento240("R", {
    {18, 1, P::Numerico, "TipoDesconto2", [](const C& x) { return Num(static_cast<int>(x.T().TipoDesconto2)); }},
    {19, 8, P::Numerico, "DataDesconto2", [](const C& x) { return DataDesc(x.T().DataDesconto2, x.T().TipoDesconto2); }},
    {27, 15, P::Numerico, "ValorDesconto2", [](const C& x) { return ValorDesc(x.T().ValorDesconto2, x.T().TipoDesconto2); }},
    {42, 1, P::Numerico, "TipoDesconto3", [](const C& x) { return Num(static_cast<int>(x.T().TipoDesconto3)); }},
    {43, 8, P::Numerico, "DataDesconto3", [](const C& x) { return DataDesc(x.T().DataDesconto3, x.T().TipoDesconto3); }},
    {51, 15, P::Numerico, "ValorDesconto3", [](const C& x) { return ValorDesc(x.T().ValorDesconto3, x.T().TipoDesconto3); }},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(x.T().MultaValorFixo ? "1" : "2"); }},
    {67, 8, P::Numerico, "DataMulta", [](const C& x) { return cnab::D8(x.T().DataMulta); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {90, 10, P::TextoLivre, ""},
    {100, 80, P::TextoLivre, "Mensagem", [](const C& x) { return Dados(x).MensagemR; }},
    {180, 61, P::TextoLivre, ""},
}));
// The key and the id use TextoLiteral, not TextoLivre as the other texts do, since an altered
// character would name another key or charge. PixY reads the same two column ranges in a return,
// where the first holds a location instead of the key.
const Registro kSegmentoY(240, cnab::Segmento240("Y", {
    {18, 2, P::Numerico, "03"}, {20, 61, P::TextoLivre, ""},
    {81, 1, P::Numerico, "TipoChave", [](const C& x) { return SantanderTipoChavePIX(x.Cedente.PIX.TipoChavePIX); }},
    {82, 77, P::TextoLiteral, "Chave", [](const C& x) { return x.Cedente.PIX.Chave; }},
    {159, 35, P::TextoLiteral, "TxId", [](const C& x) { return x.T().QrCode.txId; }}, {194, 47, P::TextoLivre, ""},
}));
// The 200 columns are five message lines of 40, already padded by DefineMensagemSegmentoS.
const Registro kSegmentoS(240, cnab::Segmento240("S", {
    {18, 1, P::Numerico, "2"},
    {19, 200, P::TextoLivre, "Mensagem", [](const C& x) { return Dados(x).MensagemS; }},
    {219, 22, P::TextoLivre, ""},
}));
const Registro kTraillerLote(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"},
    {9, 9, P::TextoLivre, ""}, {18, 6, P::Numerico, "Registros", Registros}, {24, 217, P::TextoLivre, ""},
});
const Registro kTraillerArquivo(240, {
    {1, 3, P::Numerico, "Banco", Banco}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"},
    {9, 9, P::TextoLivre, ""}, {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, "Registros", Registros},
    {30, 211, P::TextoLivre, ""},
});

// The title is left unset. Header and trailer tables don't need it, but a segment table may be
// built only after the caller has assigned Titulo.
X Contexto(TFiscBancoSantander& banco, TFiscBoleto& b) {
  X x{{banco, b, b.Cedente}};
  x.Banco = banco.Numero;
  return x;
}

// ---- return records --------------------------------------------------------

TFiscBancoSantander& Santander(Y& x) { return static_cast<TFiscBancoSantander&>(x.Layout); }

// Ignores the column text it is handed and works from the whole line, because
// DefineNossoNumeroRetorno finds the number itself.
void NossoNumeroT(Y& x, std::string_view) {
  TFiscBancoSantander& b = Santander(x);
  // The nosso-número width goes back to 12 after the line, also when
  // reading it fails.
  struct Doze {
    // A reference, so that the destructor resets the bank's own width and not a copy.
    int& w;
    ~Doze() { w = 12; }
  } doze{b.TamanhoMaximoNossoNum};
  // The width is read after this call, so the length check and the padding follow a change the
  // call makes to it.
  const std::string nosso = text::Trim(b.DefineNossoNumeroRetorno(x.Linha));
  // The length is tested before non-digits are dropped, so punctuation counts towards the limit.
  if (nosso.size() > static_cast<size_t>(b.TamanhoMaximoNossoNum))
    throw EFiscBoleto("Tamanho Máximo do Nosso Número é: " + Num(b.TamanhoMaximoNossoNum));
  // At width 12, "12345" is stored as "000000012345", a fixed length.
  x.T().NossoNumero = text::PadLeft(text::OnlyDigits(nosso), static_cast<size_t>(b.TamanhoMaximoNossoNum), '0');
}
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {41, 13, NossoNumeroT},
    {54, 1, [](Y& x, std::string_view v) { x.T().Carteira = cnab::NormalizarCarteira(v, Santander(x).TamanhoCarteira); }},
    {55, 15, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {70, 8, para::Data8<&TFiscTitulo::Vencimento>},
    {78, 15, para::Valor<&TFiscTitulo::ValorDocumento>},
    {101, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {128, 56, [](Y& x, std::string_view) {
       TFiscSacado& s = x.T().Sacado;
       // The kind in column 128 decides where the document lies. A CPF is right-aligned in columns
       // 129 to 143, so its 11 digits start at 133; otherwise all 15 columns are taken.
       const bool fisica = Campo(x.Linha, 128, 1) == "1";
       s.Pessoa = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
       s.CNPJCPF = text::Trim(fisica ? Campo(x.Linha, 133, 11) : Campo(x.Linha, 129, 15));
       s.NomeSacado = text::Trim(Campo(x.Linha, 144, 40)); }},
    {194, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
};
void DatasU(Y& x) {
  x.T().DataOcorrencia = Data8(x.Linha, 138);
  x.T().DataCredito = Data8(x.Linha, 146);
}
void PixY(Y& x) {
  // Other Y records use these columns differently, so they are passed over.
  if (Campo(x.Linha, 18, 2) != "03") return;
  const std::string url = text::Trim(Campo(x.Linha, 82, 77));
  const std::string txId = text::Trim(Campo(x.Linha, 159, 35));
  // Location and id are useful only as a pair; if either is blank, the title's PIX data stays as
  // it was.
  if (url.empty() || txId.empty()) return;
  SantanderQrCode(x.Boleto.Cedente, x.T(), url, txId);
}
// T carries the true flag and U and Y do not: they add dates, amounts and PIX data to the title
// that a T line supplied. Letters not listed have no reader here.
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido, [](Y& x) {
       // The occurrence code is in columns 16 and 17. The whole line goes along because the
       // reasons are further right, from column 209.
       Santander(x).DefineOcorrenciaRetorno240(std::string(Campo(x.Linha, 16, 2)), x.T(), std::string(x.Linha)); }},
    {"U", false, para::kValoresSegmentoU, DatasU},
    {"Y", false, {}, PixY},
};

}  // namespace

std::span<const TFiscCampoCNAB> SantanderRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'Y', kSegmentoY}, {'S', kSegmentoS}, {'5', kTraillerLote},
                                   {'9', kTraillerArquivo}});
}

std::string TFiscBancoSantander::GerarRegistroHeader240(int numeroRemessa) {
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  x.TipoInscricao = DefineTipoInscricao();
  // Both headers form one string and so one entry of the remittance list. GerarRegistroTrailler240
  // relies on this when it subtracts one entry to count the titles.
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

// Works out all values first, then builds the segments from the one context. Besides returning the
// text it sets QtdRegsLote, which the trailer reads later, so titles must be generated before the
// trailer.
std::string TFiscBancoSantander::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  X x = Contexto(*this, b);
  x.Titulo = &t;
  const TFiscCedente& c = b.Cedente;
  x.Movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  // Movement 01 is the entry of a new title and gets the full set of segments; other movements
  // send segment P alone.
  const bool registro = x.Movimento == "01";
  const bool multa = t.PercentualMulta != 0;  // counts a segment R
  const bool comMulta = t.PercentualMulta > 0;  // writes it
  const bool pix = c.PIX.TipoChavePIX != TFiscPIXTipoChave::tchNenhuma;
  // P, Q and S make 3; a fine adds R and a PIX key adds Y, so a title with both has 5.
  QtdRegsLote = !registro ? 1 : (multa ? 4 : 3) + (pix ? 1 : 0);

  // The title's place in the list numbers its segments.
  const auto& lista = b.ListadeBoletos();
  // This is the number before the title's first segment, as the lambda below increments first. At
  // place 2 with 4 records per title it is 8, and segment P gets 9.
  x.Sequencia = static_cast<int64_t>(LugarNaLista(lista, t, lista.size())) * QtdRegsLote;

  // Exactly 5 characters are needed, since segment P cuts out the first four and then the fifth.
  x.Agencia = text::FitLeft(text::OnlyDigits(c.Agencia) + c.AgenciaDigito, 5, '0');
  const std::string contaDigitos = text::PadLeft(text::OnlyDigits(c.Conta), 11, '0');
  // Padding to 11 first guarantees that size() - 9 can't wrap below zero. Account 12345678 becomes
  // 00012345678, of which 012345678 is kept; digits beyond the last nine are dropped. A digit that
  // is not a number disappears, and Conta10 is then empty.
  const std::string conta = contaDigitos.substr(contaDigitos.size() - 9) + text::OnlyDigits(c.ContaDigito);
  x.Conta9 = conta.substr(0, 9);
  x.Conta10 = conta.size() > 9 ? conta.substr(9, 1) : "";

  // Interest: a value that rounds to nothing at the layout's decimals is none.
  x.CodigoMora = t.CodigoMora;
  // A code set on the title takes precedence. Otherwise no interest gives 3, a monthly rate or
  // amount gives 2, and the rest give 1.
  if (x.CodigoMora.empty())
    x.CodigoMora = t.ValorMoraJuros <= 0 ? "3"
                   : t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ||
                           t.CodigoMoraJuros == TFiscCodigoJuros::cjValorMensal
                       ? "2"
                       : "1";
  const double escala = std::pow(10.0, CasasDecimaisMoraJuros);
  x.DataMora = "00000000";
  // The value is cut, not rounded: at two decimals 0.009 becomes 0 and counts as no interest.
  if (std::trunc(t.ValorMoraJuros * escala) / escala > 0) {
    // Interest without a date keeps its code and amount and sends a zero date.
    if (t.DataMoraJuros > 0) x.DataMora = Data(t.DataMoraJuros);
  } else {
    // Replaces even a code set on the title, so that no interest code goes out with a zero amount.
    x.CodigoMora = "3";
  }
  // Must come after the code is final, because code 2 has its amount formatted by
  // DefineValorMoraJuros and the others are multiplied by 100.
  x.ValorMora = x.CodigoMora == "2" ? DefineValorMoraJuros(15, t) : Vezes100(t.ValorMoraJuros);

  x.Especie = DefineEspecieDoc(t);
  // The check digit is calculated from the number with its zeros, and only then are leading zeros
  // removed: "000123" with digit 4 becomes "1234".
  x.NossoNumero = std::string(text::TrimLeftView(t.NossoNumero + CalcularDigitoVerificador(t), "0"));
  x.Instrucoes = DefineInstrucoesProtesto(t);
  x.FormaCadastramento = DefineFormaCadastramento(t);
  x.TipoDocumento = DefineTipoDocumentoCobranca(t);
  x.MensagemR = DefineMensagemSegmentoR(t);
  x.MensagemS = DefineMensagemSegmentoS(t);

  std::vector<std::string> registros;
  auto segmento = [&](const Registro& r) {
    // The increment must precede Montar, which writes the record with the sequence current at that
    // moment.
    ++x.Sequencia;
    registros.push_back(r.Montar(x));
  };
  segmento(kSegmentoP);
  // The order P, Q, R, Y, S is the order of the sequence numbers, so moving a call renumbers the
  // segments.
  if (registro) {
    segmento(kSegmentoQ);
    if (comMulta) segmento(kSegmentoR);
    if (pix) segmento(kSegmentoY);
    segmento(kSegmentoS);
  }
  // The title's segments are returned as one string, so a title is one entry in the list the
  // trailer counts.
  return regras::Linhas(registros);
}

std::string TFiscBancoSantander::DefineFormaCadastramento(const TFiscTitulo& /*titulo*/) {
  // Depends on the beneficiary and not on the title, so titles of one file share the code.
  return Boleto().Cedente.TipoCarteira == TFiscTipoCarteira::tctRegistrada ? "1" : "2";
}

std::string TFiscBancoSantander::DefineTipoDocumentoCobranca(const TFiscTitulo& /*titulo*/) {
  return Boleto().Cedente.TipoDocumento == 2 ? "2" : "1";
}

std::string TFiscBancoSantander::DefineMensagemSegmentoR(const TFiscTitulo& t) {
  const auto& m = t.Mensagem;
  if (m.empty()) return std::string(80, ' ');
  // The result has 80 characters in each case; with a single message line the second half is
  // blank.
  return Pad(m[0], 40) + (m.size() > 1 ? Pad(m[1], 40) : std::string(40, ' '));
}

std::string TFiscBancoSantander::DefineMensagemSegmentoS(const TFiscTitulo& t) {
  if (t.Mensagem.size() <= 2) return std::string(200, ' ');
  std::string s;
  for (size_t i = 2; i < t.Mensagem.size() && i < 7; ++i) s += Pad(t.Mensagem[i], 40);
  return text::FitRight(s, 200);
}

std::string TFiscBancoSantander::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  // A guard object: the counters are cleared on leaving, after QtdRegsLote has been used. Clearing
  // them earlier would reduce the totals to 2 and 4.
  cnab::TFiscZerarContadores<TFiscBancoClass> zerar{*this};
  // The entry taken off is the string with both headers.
  const int64_t titulos = static_cast<int64_t>(remessa.size()) - 1;
  X x = Contexto(*this, Boleto());
  // The batch total adds the batch header and trailer; the file total below adds the file's own
  // two as well. Three titles of 4 records give 14 and then 16.
  x.Registros = titulos * QtdRegsLote + 2;
  std::string texto = kTraillerLote.Montar(x) + "\r\n";
  x.Registros = titulos * QtdRegsLote + 4;
  return texto + kTraillerArquivo.Montar(x);
}

// Sets the kind first and then collects reasons, because a reason's description depends on the
// kind. A code in neither table leaves the title's kind and reasons unchanged.
void TFiscBancoSantander::DefineOcorrenciaRetorno240(const std::string& codigo, TFiscTitulo& t,
                                                     const std::string& linha) {
  using O = TFiscTipoOcorrencia;
  // Codes whose kind the reader sets itself; the others go through the table.
  static const std::pair<const char*, O> kProprios[] = {
      {"03", O::toRetornoRegistroRecusado},
      {"26", O::toRetornoInstrucaoRejeitada},
      {"30", O::toRetornoAlteracaoDadosRejeitados},
      {"17", O::toRetornoLiquidadoAposBaixaOuNaoRegistro},
      {"04", O::toRetornoTransferenciaCarteiraEntrada},
      {"05", O::toRetornoTransferenciaCarteiraBaixa},
      {"19", O::toRetornoRecebimentoInstrucaoProtestar},
      {"20", O::toRetornoRecebimentoInstrucaoSustarProtesto},
      {"23", O::toRetornoEntradaEmCartorio},
      {"24", O::toRetornoRetiradoDeCartorio},
      {"25", O::toRetornoBaixaPorProtesto},
      {"27", O::toRetornoAlteracaoUsoCedente},
      {"28", O::toRetornoDebitoTarifas},
      {"29", O::toRetornoOcorrenciasDoSacado},
      {"32", O::toRetornoIOFInvalido},
      {"51", O::toRetornoTituloDDAReconhecidoPagador},
      {"52", O::toRetornoTituloDDANaoReconhecidoPagador},
      {"53", O::toRetornoTituloDDARecusadoCIP},
  };
  static const char* const kPelaTabela[] = {"06", "09", "02", "11", "12", "13", "14"};
  bool lido = false;
  for (const auto& [c, tipo] : kProprios) {
    if (codigo == c) {
      t.OcorrenciaOriginal.Tipo = tipo;
      lido = true;
    }
  }
  for (const char* c : kPelaTabela) {
    if (codigo == c) {
      // stoi can't fail here, since the code has just matched one of the two-digit texts.
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(std::stoi(codigo));
      lido = true;
    }
  }
  // For other codes the reason columns are not read.
  static const char* const kComMotivos[] = {"03", "26", "30", "17", "06", "09"};
  if (!lido || std::find_if(std::begin(kComMotivos), std::end(kComMotivos),
                            [&](const char* c) { return codigo == c; }) == std::end(kComMotivos))
    return;
  // Five reasons of two characters fill columns 209 to 218. With "031200" at the start, 03 and 12
  // are kept and 00 is skipped.
  for (size_t p = 209; p <= 217; p += 2) {
    const std::string motivo(Campo(linha, p, 2));
    const int n = static_cast<int>(InteiroOuZero(motivo));
    if (n <= 0) continue;
    // Code and description are added together, so the same index in both lists belongs to one
    // reason. The code keeps its leading zero, while the lookup gets the number.
    t.MotivoRejeicaoComando.push_back(motivo);
    t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n));
  }
}

// Checks the file, then updates the company from the header, then replaces the titles with those
// read from the detail lines.
void TFiscBancoSantander::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 1, 3));
  // An empty file gives an empty bank code and is refused here, so retorno.size() - 1 further down
  // can't wrap. The digit test must stand before stoi, which throws on text.
  if (banco.empty() || !text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do banco\r\n" + Nome);
  cnab::ConferirTrailer(retorno, 2, 8, b.NomeArqRetorno);

  const bool fisica = Campo(header, 17, 1) == "1";
  // The document is right-aligned in columns 18 to 32: a CPF takes the last 11, from 22, and a
  // CNPJ the last 14, from 19.
  const std::string cnpj = text::Trim(fisica ? Campo(header, 22, 11) : Campo(header, 19, 14));
  const std::string agencia = text::Trim(Campo(header, 33, 4));
  const std::string agenciaDigito(Campo(header, 37, 1));
  const std::string conta = text::PadLeft(text::OnlyDigits(Campo(header, 38, 9)), 11, '0');
  const std::string contaDigito(Campo(header, 47, 1));
  b.DataArquivo = Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
  // Runs before the company's fields are overwritten, so it works with the company as it stood. If
  // it raises, the file date and number have already changed, but not the company or the titles.
  ValidarDadosRetorno(agencia, conta, cnpj, false);

  TFiscCedente& c = b.Cedente;
  c.Nome = std::string(Campo(header, 73, 30));
  c.CodigoCedente = std::string(Campo(header, 53, 9));
  SantanderDocumentoCedente(c, fisica, cnpj);
  c.SetAgencia(agencia);
  c.AgenciaDigito = agenciaDigito;
  c.SetConta(conta);
  c.ContaDigito = contaDigito;

  // The old titles go only after the checks above, so a refused file doesn't empty the list.
  b.LimparTitulos();
  cnab::TFiscContextoRetorno x{*this, b};
  // An amount that is not a number reads as 0.
  x.ValorIlegivelZero = true;
  // Starts at index 1, past the file header; the letter in column 14 selects the reader for T, U
  // or Y.
  cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 14, 1, kRetorno240, x);
}

}  // namespace quinvo::boleto
