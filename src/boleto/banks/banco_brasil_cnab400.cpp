// Banco do Brasil CNAB 400: header, a detail "1" (agreements up to 6
// digits) or "7" (7 digits) per title with its fine, negativation and e-mail
// records, trailer, and the two return readers.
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
using regras::Pad2;

// A number read as a 32-bit integer: 0 when empty, not a number or out of
// range.
int Inteiro32(std::string_view s) {
  const int64_t n = InteiroOuZero(s);
  return n <= 2147483647 ? static_cast<int>(n) : 0;
}


// GerarRegistroTransacao400 passes "01" as the default when it searches this table, so a type
// without a command of its own is sent as a registration. Both protest-cancelling types share
// "10", so a command cannot be turned back into a single type.
constexpr auto kComandos = cnab::Concat(cnab::kMovimentosComuns, {
    {T::toRemessaAlterarControleParticipante, "07"},
    {T::toRemessaAlterarNumeroControle, "08"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {T::toRemessaCancelarInstrucaoProtesto, "10"},
    {T::toRemessaDispensarJuros, "11"},
    {T::toRemessaAlterarNomeEnderecoSacado, "12"},
    {T::toRemessaConcederDesconto, "31"},
    {T::toRemessaCancelarDesconto, "32"},
    {T::toRemessaDispensarMulta, "36"},
    {T::toRemessaDispensarPrazoLimiteRecebimento, "38"},
    {T::toRemessaAlterarPrazoLimiteRecebimento, "39"},
    {T::toRemessaAlterarModalidade, "40"},
});
constexpr std::pair<const char*, const char*> kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"},
};

// Monday-to-Friday days after `de` up to and including `ate`.
int64_t DiasUteis(TFiscData de, TFiscData ate) {
  // Times of day are cut off before counting, and an end date on or before the start gives 0. From
  // a Friday (day 6) to the following Wednesday (day 11) the loop sees days 7 to 11, skips
  // Saturday and Sunday and returns 3. Holidays count like other weekdays.
  int64_t n = 0;
  for (int64_t d = static_cast<int64_t>(std::trunc(de)) + 1; d <= static_cast<int64_t>(std::trunc(ate)); ++d) {
    // C++ remainders keep the sign of the dividend, so the second step brings negative days back
    // into 0 to 6: day -7 gives -1, then 6, a Saturday like day 0.
    const int64_t semana = ((d + 6) % 7 + 7) % 7;  // 0 Sunday; day 0 was a Saturday
    n += semana >= 1 && semana <= 5;
  }
  return n;
}

// The payment limit days of commands "01" and "39": blanks otherwise.
std::string DiasLimite(const TFiscTitulo& t, const std::string& comando) {
  if (comando != "01" && comando != "39") return "   ";
  // The later of the two dates counts, and one that is not after the due date gives blanks. With
  // the due date on day 100, DataBaixa on 110 and DataLimitePagto on 105, the result is "010".
  const TFiscData limite = std::max(t.DataBaixa, t.DataLimitePagto);
  return limite > t.Vencimento ? text::FitLeft(Num(Dias(t.Vencimento, limite)), 3, '0') : "   ";
}

struct TFiscInstrucoesBB {
  std::string campo;  // positions 157-160
  std::string dias;   // positions 392-393
};

// The instruction pair and the protest / negativation days; rewrites the
// title's instructions as it goes.
TFiscInstrucoesBB Instrucoes(TFiscTitulo& t, const std::string& comando) {
  // These are references into the title, so the changes made below stay in it after the call.
  // GerarRegistroTransacao400 relies on that when it looks for "88" in the title to decide on the
  // negativation record.
  std::string& i1 = t.Instrucao1;
  std::string& i2 = t.Instrucao2;
  // "00" stands for no instruction and is emptied before the comparison below; otherwise a title
  // with "00" in both slots would be refused as a duplicate.
  if (i1 == "00") i1.clear();
  if (i2 == "00") i2.clear();
  i1 = text::Trim(i1);
  i2 = text::Trim(i2);
  if (i1 == i2 && !i1.empty()) throw EFiscBoleto("A Instrução1 não pode ser igual a Instrução2.");
  std::string campo, d;
  // With "88" in a slot the protest date is not looked at: the days come from DiasDeProtesto, and
  // a "06" in the other slot becomes "00". So "06" with "88" gives the pair "0088".
  if (i1 == "88" || i2 == "88") {
    if (i1 == "06") i1 = "00";
    if (i2 == "06") i2 = "00";
    d = Num(t.DiasDeProtesto);
    campo = Pad2(i1) + Pad2(i2);
  } else {
    campo = Pad2(i1) + Pad2(i2);
    if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
      d = "  ";
      const int64_t corridos = Dias(t.Vencimento, t.DataProtesto);
      const bool corrido = t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diCorridos;
      // A type other than diCorridos counts Monday to Friday. Only the choice of the instruction
      // code uses n; where a number of days is sent for a protest date, it is the calendar count.
      const int64_t n = corrido ? corridos : DiasUteis(t.Vencimento, t.DataProtesto);
      if (n >= 3 && n <= 5) {
        const std::string nn = Pad2(Num(n));
        // The count itself is the code here. It goes to the first slot if that is empty or already
        // holds it, else to the second on the same terms; with both slots taken by other codes the
        // pair built above stays. Three days with Instrucao1 "07" and an empty second slot give
        // "0703" and blank days.
        if (i1.empty() || i1 == nn)
          campo = nn + (i2 == nn ? "00" : Pad2(i2));
        else if (i2.empty() || i2 == nn)
          campo = Pad2(i1) + nn;
      } else {
        // A count outside 3 to 5 becomes instruction "06" plus a number of days. With Instrucao1
        // "07", an empty second slot and 8 calendar days that hold 6 working days, the pair is
        // "0706" and the days are 8.
        if (i1.empty() || i1 == "06")
          campo = "06" + (i2 == "06" ? std::string("00") : Pad2(i2));
        else if (i2.empty() || i2 == "06")
          campo = Pad2(i1) + "06";
        d = Num(corridos);
      }
      if (corrido && corridos >= 6 && (i1.empty() || i1 == "06" || i2.empty() || i2 == "06")) {
        if (i1.empty() || i1 == "06")
          campo = "06" + Pad2(i2);
        else if ((i2.empty() || i2 == "06") && i1 != "06")
          campo = Pad2(i1) + "06";
        d = Num(corridos);
      }
    } else {
      d = comando == "02" ? "" : "  ";
    }
    static constexpr int kComPrazo[] = {3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45};
    auto comPrazo = [](const std::string& i) {
      return std::find(std::begin(kComPrazo), std::end(kComPrazo), Inteiro32(i)) != std::end(kComPrazo);
    };
    // A code from the list overrides the protest date: the pair is rebuilt from the title's own
    // instructions and the protest days are blanked. Instrucao1 "10" with Instrucao2 "06" and a
    // protest 15 days after the due date first gives "1006" and 15, then "1000" and blanks.
    if (comPrazo(i1) || comPrazo(i2)) {
      if (i1 == "06") i1 = "00";
      if (i2 == "06") i2 = "00";
      d = "  ";
      campo = Pad2(i1) + Pad2(i2);
    }
  }
  // DiasDeNegativacao of 1 or more wins over the protest days: 5 gives "05" even when d holds
  // "15". Two blanks bypass Pad2 so that they reach the record as blanks.
  const std::string dias = t.DiasDeNegativacao >= 1 ? Pad2(Num(t.DiasDeNegativacao)) : d == "  " ? d : Pad2(d);
  return {campo, dias};
}


// ---- records ----------------------------------------------------------------

// What the records of a title are written from, worked out once per title.
struct TFiscRemessaBrasil400 : cnab::TFiscContextoRemessa {
  std::string Convenio;  // trimmed
  bool Sete = false;     // a 7-digit agreement
  // GerarRegistroTransacao400 fills these; for the header and the trailer they stay empty.
  // DiasLimite is set only after the detail has been written, because the fine record is the one
  // that reads it.
  std::string TipoCarteira, NossoNumero, Digito, Especie, Instrucoes, Dias, DataDesconto, Mensagem, DiasLimite;
};
using X = TFiscRemessaBrasil400;
// The cast is not checked at run time, so a record whose fields call Dados has to be built with an
// X, as Contexto returns. Any other context type would be undefined behaviour.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

// Shared start of the header, title and trailer writers. The agreement is trimmed first because
// Sete goes by its length: " 123456 " counts 6 characters and stays with the short agreements,
// "1234567" does not.
X Contexto(TFiscBancoBrasil& banco, TFiscBoleto& b) {
  X x{{banco, b, b.Cedente}};
  x.Banco = banco.Numero;
  x.Convenio = text::Trim(b.Cedente.Convenio);
  x.Sete = x.Convenio.size() > 6;
  return x;
}

// Rows begin with start and width, and each start is the previous start plus the previous width,
// up to position 400; changing one width moves the rows after it. A row with a function takes its
// value from that function, and its text is then only a name.
const Registro kHeader(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"},
    {27, 4, P::TextoLivre, "Agencia", [](const C& x) { return Ultimos(x.Cedente.Agencia, 4); }},
    {31, 1, P::TextoLivre, "AgenciaDigito", fonte::AgenciaDigito},
    {32, 8, P::TextoLivre, "Conta", [](const C& x) { return Ultimos(x.Cedente.Conta, 8); }},
    {40, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {41, 6, P::Numerico, "Convenio", [](const C& x) { return Dados(x).Sete ? std::string("0") : Dados(x).Convenio; }},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "Banco", [](const C& x) { return Num(x.Banco); }},
    {80, 15, P::TextoLivre, "NomeBanco", [](const C& x) { return text::RemoveChars(x.Layout.Nome, " "); }},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6}, {101, 7, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {108, 22, P::TextoLivre, ""},
    {130, 7, P::TextoLivre, "Convenio7", [](const C& x) {
       return Dados(x).Sete ? text::FitLeft(Dados(x).Convenio, 7, '0') : std::string(); }},
    {137, 258, P::TextoLivre, ""}, {395, 6, P::Numerico, "000001"},
});

// Positions 1-31 of both details.
std::vector<cnab::TFiscCampoEscrito> Detalhe(const char* tipo, std::initializer_list<cnab::TFiscCampoEscrito> meio) {
  // The rows passed in have to fill positions 32 to 101 without a gap, since the common part
  // starts at 102. Both details end there with different fillers: 13 places from 89 in one, 7
  // places from 95 in the other.
  std::vector<cnab::TFiscCampoEscrito> c{
      {1, 1, P::Numerico, tipo},
      {2, 2, P::Numerico, "TipoInscricao", [](const C& x) {
         return std::string(x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02"); }},
      {4, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
      {18, 4, P::Numerico, "Agencia", [](const C& x) { return x.Cedente.Agencia; }},
      {22, 1, P::TextoLivre, "AgenciaDigito", fonte::AgenciaDigito},
      {23, 8, P::TextoLivre, "Conta", [](const C& x) { return Ultimos(x.Cedente.Conta, 8); }},
      {31, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito}};
  c.insert(c.end(), meio);
  // Positions 102-400 of both details.
  const std::initializer_list<cnab::TFiscCampoEscrito> comum{
      {102, 5, P::TextoLivre, "TipoCarteira", [](const C& x) { return Dados(x).TipoCarteira; }},
      {107, 2, P::TextoLivre, "Carteira", [](const C& x) { return x.T().Carteira; }},
      {109, 2, P::Numerico, "Comando", fonte::Movimento},
      {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
      {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
      {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
      {140, 3, P::Numerico, "001"}, {143, 4, P::Numerico, "0000"}, {147, 1, P::TextoLivre, ""},
      {148, 2, P::Numerico, "Especie", [](const C& x) { return Dados(x).Especie; }},
      {150, 1, P::TextoLivre, "Aceite", fonte::Aceite}, {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
      {157, 4, P::Numerico, "Instrucoes", [](const C& x) { return Dados(x).Instrucoes; }},
      {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
      {174, 6, P::BrancosEsquerda, "DataDesconto", [](const C& x) { return Dados(x).DataDesconto; }},
      {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
      {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
      {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
      {219, 2, P::Numerico, "TipoSacado", [](const C& x) {
         const TFiscPessoa p = x.S().Pessoa;
         return std::string(p == TFiscPessoa::pFisica ? "01" : p == TFiscPessoa::pJuridica ? "02" : "00"); }},
      {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
      {235, 37, P::TextoLivre, "NomeSacado", fonte::NomeSacado}, {272, 3, P::TextoLivre, ""},
      {275, 40, P::TextoLivre, "Endereco", [](const C& x) {
         const TFiscSacado& s = x.S();
         return text::Trim(s.Logradouro) + ", " + text::Trim(s.Numero) + ", " + text::Trim(s.Complemento); }},
      {315, 12, P::TextoLivre, "Bairro", [](const C& x) { return text::Trim(x.S().Bairro); }},
      {327, 8, P::TextoLivre, "CEP", [](const C& x) { return text::PadLeft(fonte::CEP(x), 8, ' '); }},
      {335, 15, P::TextoLivre, "Cidade", [](const C& x) { return text::Trim(x.S().Cidade); }},
      {350, 2, P::TextoLivre, "UF", fonte::UF},
      {352, 40, P::TextoLivre, "Mensagem", [](const C& x) { return Dados(x).Mensagem; }},
      {392, 2, P::TextoLivre, "Dias", [](const C& x) { return Dados(x).Dias; }},
      {394, 1, P::TextoLivre, "TipoPagamento", [](const C& x) {
         if (!Dados(x).Sete) return std::string();
         return std::string(x.T().TipoPagamento == TTipo_Pagamento::tpNao_Aceita_Valor_Divergente ? "N" : "S"); }},
      {395, 6, P::Numerico, "Sequencia", fonte::Sequencia}};
  c.insert(c.end(), comum);
  return c;
}
std::string Avalista(const C& x) { return x.S().SacadoAvalista.CNPJCPF.empty() ? "" : "A"; }
std::string Modalidade(const C& x) { return text::Trim(x.Cedente.Modalidade); }

const Registro kDetalhe1(400, Detalhe("1", {
    {32, 6, P::TextoLivre, "Convenio", [](const C& x) {
       const std::string& k = Dados(x).Convenio;
       return k.size() == 4 ? text::FitLeft(k, 6, '0') : text::PadLeft(k, 6, ' '); }},
    {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 11, P::TextoLivre, "NossoNumero", [](const C& x) { return text::PadLeft(Dados(x).NossoNumero, 11, ' '); }},
    {74, 1, P::TextoLivre, "Digito", [](const C& x) { return Dados(x).Digito; }},
    {75, 4, P::Numerico, "0000"}, {79, 3, P::TextoLivre, ""}, {82, 1, P::TextoLivre, "Avalista", Avalista},
    {83, 3, P::TextoLivre, ""}, {86, 3, P::Numerico, "Modalidade", Modalidade},
    {89, 13, P::Numerico, "0"}}));
const Registro kDetalhe7(400, Detalhe("7", {
    {32, 7, P::TextoLivre, "Convenio", [](const C& x) { return text::PadLeft(Dados(x).Convenio, 7, ' '); }},
    {39, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {64, 17, P::Numerico, "NossoNumero", [](const C& x) { return Dados(x).NossoNumero; }},
    {81, 4, P::Numerico, "0000"}, {85, 3, P::TextoLivre, ""}, {88, 1, P::TextoLivre, "Avalista", Avalista},
    {89, 3, P::TextoLivre, ""}, {92, 3, P::Numerico, "Modalidade", Modalidade},
    {95, 7, P::Numerico, "0"}}));
// Written for each title with command "01", with or without a fine: a PercentualMulta of 0 or less
// sends code "9" and a zero date. The same field holds a fixed amount or a percentage, told apart
// by code "1" or "2", and is multiplied by 100, so 2.50 becomes 250.
const Registro kMulta(400, {
    {1, 3, P::Numerico, "599"},
    {4, 1, P::Numerico, "CodigoMulta", [](const C& x) {
       return std::string(x.T().PercentualMulta <= 0 ? "9" : x.T().MultaValorFixo ? "1" : "2"); }},
    {5, 6, P::Numerico, "DataMulta", [](const C& x) {
       return x.T().PercentualMulta > 0 ? D6(x.T().DataMulta) : std::string("000000"); }},
    {11, 12, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {23, 3, P::TextoLivre, "DiasLimite", [](const C& x) { return Dados(x).DiasLimite; }}, {26, 369, P::TextoLivre, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
const Registro kNegativacao(400, {
    {1, 3, P::Numerico, "508"},
    {4, 2, P::Numerico, "OrgaoNegativador", [](const C& x) { return x.T().OrgaoNegativador; }},
    {6, 395, P::TextoLivre, ""},
});
const Registro kEmail(400, {
    {1, 3, P::Numerico, "501"}, {4, 136, P::TextoLivre, "Email", [](const C& x) { return x.S().Email; }},
    {140, 255, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
const Registro kTrailer(400, {
    {1, 1, P::TextoLivre, "9"}, {2, 393, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// ---- return records --------------------------------------------------------

TFiscBancoBrasil& Brasil(Y& x) { return static_cast<TFiscBancoBrasil&>(x.Layout); }

// The reason of the occurrences that carry one, kept as read. In the detail
// of up to 6 digits a reason that is no number (blanks included) stops the
// reading with the conversion error; for 7 digits it counts as 0.
void Motivo(Y& x, std::string_view motivo, bool sete) {
  TFiscTitulo& t = x.T();
  // Which occurrences carry a reason depends on the agreement: 96 does for up to 6 digits, but not
  // for 7, where only 85 and 86 are added to the range 2 to 10.
  const int codigo = Inteiro32(Campo(x.Linha, 109, 2));
  const bool comMotivo = (codigo >= 2 && codigo <= 10) || (sete ? codigo == 85 || codigo == 86 : codigo >= 85);
  if (!comMotivo) return;
  // Converted before either list grows, so a failed conversion adds to neither and the two lists
  // stay in step.
  const int numero = sete ? Inteiro32(motivo) : static_cast<int>(regras::Inteiro(motivo));
  t.MotivoRejeicaoComando.emplace_back(motivo);
  t.DescricaoMotivoRejeicaoComando.push_back(Brasil(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, numero));
}
// Up to 6 digits the number is 11 wide (63) or 5 (69) by the agreement.
void NossoNumero6(Y& x, std::string_view v) {
  // Both readings end at position 73: the 5 places are the tail of the 11-place field. The width
  // depends on the title's Carteira, so the row that reads it has to come before this one.
  const bool onze = Brasil(x).CalcularTamMaximoNossoNumero(x.T().Carteira, "", x.Boleto.Cedente.Convenio) == 11;
  para::NossoNumero(x, onze ? v : Campo(x.Linha, 69, 5));
}
void CaracTitulo(Y& x, std::string_view v) {
  static constexpr std::pair<char, TFiscCaracTitulo> kCarac[] = {{'2', TFiscCaracTitulo::tcVinculada},
                                                                  {'4', TFiscCaracTitulo::tcDescontada},
                                                                  {'7', TFiscCaracTitulo::tcDiretaEspecial},
                                                                  {'8', TFiscCaracTitulo::tcVendor}};
  x.T().CaracTitulo = TFiscCaracTitulo::tcSimples;
  for (const auto& [k, carac] : kCarac)
    if (v.size() == 1 && v[0] == k) x.T().CaracTitulo = carac;
}

// The order of the rows matters. Motivo looks up its text by the occurrence type, and NossoNumero6
// asks for the width by Carteira, so each has to stay after the row that reads what it needs.
constexpr cnab::TFiscCampoLido kDetalheLido6[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {109, 2, [](Y& x, std::string_view v) { para::OcorrenciaLiquidacao400(x, v, false); }},
    {81, 2, [](Y& x, std::string_view v) { Motivo(x, v, false); }},
    {107, 2, para::Carteira},
    {63, 11, NossoNumero6},
};
// The number is taken from 71 to 80, the last 10 places of the field that the remittance detail
// "7" writes from 64 to 80. The 7 places left out are as wide as the agreement.
constexpr cnab::TFiscCampoLido kDetalheLido7[] = {
    {39, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {109, 2, [](Y& x, std::string_view v) { para::OcorrenciaLiquidacao400(x, v, true); }},
    {87, 2, [](Y& x, std::string_view v) { Motivo(x, v, true); }},
    {107, 2, para::Carteira},
    {71, 10, para::NossoNumero},
};
// The fields both details read alike.
void Valores(Y& x) { cnab::LerRegistro(cnab::DetalheLido400Brasil(), x); }
constexpr cnab::TFiscRegistroLido kRetorno6[] = {{"1", true, kDetalheLido6, Valores}};
constexpr cnab::TFiscRegistroLido kRetorno7[] = {
    {"1", true, kDetalheLido7, Valores},
    {"7", true, kDetalheLido7, [](Y& x) {
       CaracTitulo(x, Campo(x.Linha, 81, 1));
       Valores(x); }},
};

}  // namespace

std::span<const TFiscCampoCNAB> BancoBrasilRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader}, {'1', kDetalhe1}, {'7', kDetalhe7}, {'M', kMulta},
                                   {'N', kNegativacao}, {'E', kEmail}, {'9', kTrailer}});
}

void TFiscBancoBrasil::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  remessa.push_back(regras::Maiusculas400(kHeader.Montar(x)));
}

void TFiscBancoBrasil::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  const TFiscCedente& c = x.Cedente;
  const std::string comando = cnab::Movimento(kComandos, t.OcorrenciaOriginal.Tipo, "01");
  x.Movimento = comando;

  // A carteira that is no number stops the title with the conversion error.
  const int64_t carteira = regras::Inteiro(t.Carteira);
  if (carteira == 11 || carteira == 17) {
    switch (c.CaracTitulo) {
      case TFiscCaracTitulo::tcVinculada: x.TipoCarteira = "02VIN"; break;
      case TFiscCaracTitulo::tcDescontada: x.TipoCarteira = "04DSC"; break;
      case TFiscCaracTitulo::tcVendor: x.TipoCarteira = "08VDR"; break;
      default: break;
    }
  }

  // The bank numbers the titles of these carteiras.
  const bool doBanco = carteira == 11 || carteira == 31 || carteira == 51 ||
                       ((carteira == 12 || carteira == 15 || carteira == 17) &&
                        c.ResponEmissao != TFiscResponEmissao::tbCliEmite);
  // Carteiras 11, 31 and 51 are numbered by the bank whoever issues the slips; 12, 15 and 17 only
  // when the issuer is not tbCliEmite. The title then gets zeros and a blank digit, and neither is
  // calculated.
  if (doBanco) {
    x.NossoNumero = x.Sete ? std::string(20, '0') : std::string(11, '0');
    x.Digito = " ";
  } else {
    x.NossoNumero = FormataNossoNumero(t);
    x.Digito = CalcularDigitoVerificador(t);
  }

  x.Especie = "00";
  for (const auto& [e, codigo] : kEspecies)
    if (t.EspecieDoc == e) x.Especie = codigo;

  const TFiscInstrucoesBB instr = Instrucoes(t, comando);
  x.Instrucoes = instr.campo;
  x.Dias = instr.dias;

  x.DataDesconto = "000000";
  // Without a discount the date is zeros. A discount dated 1 January 2000 or earlier, or with a
  // date of 0, is sent with "777777" in place of a date.
  if (t.ValorDesconto > 0) x.DataDesconto = t.DataDesconto > DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "777777";
  // Command "39" reuses the discount date for the payment limit, so this has to come after the
  // date is set above. A limit 10 days after the due date gives "010000"; without one the field is
  // three blanks and "000".
  if (comando == "39") {
    t.Instrucao1 = "00";
    t.Instrucao2 = "00";
    x.Instrucoes = "0000";
    x.DataDesconto = DiasLimite(t, comando) + "000";
  }

  const TFiscSacadoAvalista& a = t.Sacado.SacadoAvalista;
  // The cuts make the text fit the 40 places of Mensagem: 21 characters, " CNPJ" and 14 digits, or
  // 25 characters, " CPF" and 11 digits.
  if (!a.CNPJCPF.empty())
    x.Mensagem = a.Pessoa == TFiscPessoa::pJuridica ? cnab::Primeiros(a.NomeAvalista, 21) + " CNPJ" + a.CNPJCPF
                                                    : cnab::Primeiros(a.NomeAvalista, 25) + " CPF" + a.CNPJCPF;
  const bool comTexto = std::any_of(t.Mensagem.begin(), t.Mensagem.end(),
                                    [](const std::string& l) { return !text::Trim(l).empty(); });
  if (comTexto) x.Mensagem = t.Mensagem.front();

  regras::AcrescentarMaiusculas400(x.Sete ? kDetalhe7 : kDetalhe1, x, remessa);

  if (comando == "01") {
    x.DiasLimite = DiasLimite(t, comando);
    regras::AcrescentarMaiusculas400(kMulta, x, remessa);
    if (t.Instrucao1 == "88" || t.Instrucao2 == "88") remessa.push_back(regras::Maiusculas400(kNegativacao.Montar(x)));
  }
  // Not tied to command "01": a title whose payer has an e-mail gets this record with any command.
  if (!t.Sacado.Email.empty()) {
    regras::AcrescentarMaiusculas400(kEmail, x, remessa);
  }
}

void TFiscBancoBrasil::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  regras::AcrescentarMaiusculas400(kTrailer, x, remessa);
}

void TFiscBancoBrasil::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (b.LeCedenteRetorno) {
    // The agreement at 41 to 46 has first say; when it is blank, zero or no number, the one at 150
    // is taken. The result also picks the reader below. With LeCedenteRetorno off, the agreement
    // already configured decides instead.
    const std::string c6 = text::Trim(Campo(header, 41, 6));
    b.Cedente.Convenio = InteiroOuZero(c6) != 0 ? c6 : text::Trim(Campo(header, 150, 7));
  }
  if (text::Trim(b.Cedente.Convenio).size() > 6)
    LerRetorno400Convenio7(retorno);
  else
    LerRetorno400Convenio6(retorno);
}

void TFiscBancoBrasil::LerRetorno400Convenio6(const std::vector<std::string>& retorno) {
  LerRetorno400Comum(retorno, false);
}
void TFiscBancoBrasil::LerRetorno400Convenio7(const std::vector<std::string>& retorno) {
  LerRetorno400Comum(retorno, true);
}

void TFiscBancoBrasil::LerRetorno400Comum(const std::vector<std::string>& retorno, bool sete) {
  TFiscBoleto& b = Boleto();
  // The width the reading takes; the layout keeps 10 after it.
  TamanhoMaximoNossoNum = sete ? 20 : 11;
  // The destructor puts the width back on every way out, including the exceptions thrown below.
  // Without it a refused file would leave 11 or 20 behind for the numbers handled later.
  struct TFiscDepois {
    int& largura;
    ~TFiscDepois() { largura = 10; }
  } depois{TamanhoMaximoNossoNum};
  const std::string header = regras::BankHeader(retorno, 77, Numero, b.NomeArqRetorno, Nome);
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 2 || !retorno.back().starts_with("9"))
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");

  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string conta = text::Trim(Campo(header, 32, 8));
  const std::string convenio = text::Trim(sete ? Campo(header, 150, 7) : Campo(header, 41, 6));
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 101, 7)));
  b.DataArquivo = cnab::Data6(header, 95);
  // Comes before the assignor data and the titles are replaced, so an exception here leaves the
  // earlier titles in place.
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.Nome = text::Trim(Campo(header, 47, 30));
    c.Agencia = agencia;
    c.AgenciaDigito = std::string(Campo(header, 31, 1));
    c.Conta = conta;
    c.ContaDigito = std::string(Campo(header, 40, 1));
    c.CodigoCedente = convenio;
    c.Convenio = convenio;
  }

  b.LimparTitulos();
  cnab::TFiscContextoRetorno x{*this, b};
  // An amount that is not a number reads as 0.
  x.ValorIlegivelZero = true;
  const std::span<const cnab::TFiscRegistroLido> registros = 
      sete ? std::span<const cnab::TFiscRegistroLido>(kRetorno7) : std::span<const cnab::TFiscRegistroLido>(kRetorno6);
  // Starts at index 1 and ends before the last line, which leaves out header and trailer. The
  // check for at least two lines above keeps this range valid; a file with just those two yields
  // no titles.
  cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 1, 1, registros, x);
}

}  // namespace quinvo::boleto
