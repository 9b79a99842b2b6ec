// Bic layout: Bradesco's slip, Bic's CNAB 400 remittance, HSBC's reasons.
#include "boleto/banks/bic.h"

#include "boleto/banks/hsbc_codes.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// Characters 2 and 3 of the modality: the two-digit modality code.
std::string Modalidade23(const TFiscCedente& c) { return c.Modalidade.size() > 1 ? c.Modalidade.substr(1, 2) : ""; }

// One row of the occurrence table below, pairing a return-file code with the program's occurrence
// type; the table is read in both directions.
struct TFiscOcorrenciaBic {
  int codigo;
  T tipo;
};
// Row order matters for the lookup by type, which stops at the first match. Codes 3 and 99 both
// mean a refused registration, so going from type to code gives 03; moving 99 above 3 would change
// that answer. Code 1 is kept out of the table because TipoOcorrenciaToCod returns "01" for a type
// it does not find.
constexpr TFiscOcorrenciaBic kOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado},
    {3, T::toRetornoRegistroRecusado},
    {99, T::toRetornoRegistroRecusado},
    {6, T::toRetornoLiquidado},
    {9, T::toRetornoBaixadoViaArquivo},
    {10, T::toRetornoBaixadoInstAgencia},
    {11, T::toRetornoTituloEmSer},
    {12, T::toRetornoAbatimentoConcedido},
    {13, T::toRetornoAbatimentoCancelado},
    {14, T::toRetornoVencimentoAlterado},
    {15, T::toRetornoLiquidadoEmCartorio},
    {16, T::toRetornoTituloPagoEmCheque},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {18, T::toRetornoAcertoDepositaria},
    {19, T::toRetornoRecebimentoInstrucaoProtestar},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto},
    {21, T::toRetornoAcertoControleParticipante},
    {22, T::toRetornoTituloPagamentoCancelado},
    {23, T::toRetornoEncaminhadoACartorio},
    {24, T::toRetornoEntradaRejeitaCEPIrregular},
    {27, T::toRetornoBaixaRejeitada},
    {28, T::toRetornoDebitoTarifas},
    {29, T::toRetornoOcorrenciasDoSacado},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada},
    {32, T::toRetornoComandoRecusado},
    {33, T::toRetornoRecebimentoInstrucaoAlterarDados},
    {34, T::toRetornoRetiradoDeCartorio},
    {35, T::toRetornoDesagendamentoDebitoAutomatico},
};

// Pairs the document kind as typed on the title with the two digits the remittance carries.
struct TFiscEspecieBic {
  const char* sigla;
  const char* codigo;
};
// A kind that is not listed here is not refused: GerarRegistroTransacao400 then writes the trimmed
// text of the title in the two-character field.
constexpr TFiscEspecieBic kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},
                                         {"CS", "04"}, {"ND", "11"}, {"DS", "12"}};

// ---- records ----------------------------------------------------------------

// What a title's two records are written from, worked out once.
struct TFiscRemessaBic : cnab::TFiscContextoRemessa {
  // GerarRegistroTransacao400 must fill these before Montar runs, since the field callbacks only
  // read them. A string left unset stays empty, as DiasProtesto does for a title without a protest
  // date.
  std::string TipoCedente, NossoNumero, Especie, Instrucoes, DiasProtesto, TipoAvalista, DigitosAvalista;
};
using X = TFiscRemessaBic;
// The cast is unchecked, so a callback may use it only in the two detail layouts, which are built
// from an X. The header and trailer are built from the plain base context, where this cast would
// be undefined behaviour.
const X& Dados(const C& c) { return static_cast<const X&>(c); }

// Each entry gives start position, width, kind and text. Without a callback the text is itself the
// constant to write; with one it is the field's name and the callback supplies the value. Entries
// must stay contiguous: 116 + 279 = 395, and 395 + 6 ends at position 400.
const Registro kHeader400(400, {
    {1, 11, P::TextoLivre, "01REMESSA02"}, {12, 15, P::TextoLivre, "COBRANCA"},
    {27, 10, P::Numerico, "CodigoTransmissao", [](const C& x) { return x.Cedente.CodigoTransmissao; }},
    {37, 7, P::TextoLivre, ""}, {44, 3, P::Numerico, "Modalidade", [](const C& x) { return x.Cedente.Modalidade; }},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente}, {77, 3, P::Numerico, "320"}, {80, 15, P::TextoLivre, "BICBANCO"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6}, {101, 5, P::Numerico, "01600"}, {106, 3, P::TextoLivre, "BPI"},
    {109, 7, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {116, 279, P::TextoLivre, ""}, {395, 6, P::Numerico, "000001"},
});
// The 107 positions both detail records open with, then the rest.
std::vector<cnab::TFiscCampoEscrito> Detalhe(const char* registro, std::initializer_list<cnab::TFiscCampoEscrito> resto) {
  // The shared part ends at 71 + 37 - 1 = 107, so the list passed as resto has to start at
  // position 108.
  std::vector<cnab::TFiscCampoEscrito> c{
      {1, 1, P::Numerico, registro},
      {2, 2, P::TextoLivre, "TipoInscricao", [](const C& x) { return Dados(x).TipoCedente; }},
      {4, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
      {19, 10, P::TextoLivre, "CodigoTransmissao", [](const C& x) { return x.Cedente.CodigoTransmissao; }},
      {29, 34, P::TextoLivre, ""}, {63, 1, P::Numerico, "0"},
      {64, 7, P::TextoLivre, "NossoNumero", [](const C& x) { return Dados(x).NossoNumero; }},
      {71, 37, P::TextoLivre, ""}};
  // Appending keeps the fields in ascending position, with the shared ones first.
  c.insert(c.end(), resto);
  return c;
}
// Main record of a title. The carteira is the constant 4 because GerarRegistroTransacao400 refuses
// a title whose carteira is not 09. The fine code is 2 when the title has a fine percentage above
// zero and 3 otherwise.
const Registro kDetalhe1(400, Detalhe("1", {
    {108, 1, P::Numerico, "Carteira", [](const C&) { return std::string("4"); }},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento}, {111, 10, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 3, P::Numerico, "320"}, {143, 5, P::Numerico, "00900"},
    {148, 2, P::TextoLivre, "Especie", [](const C& x) { return Dados(x).Especie; }}, {150, 1, P::TextoLivre, "N"},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 4, P::Numerico, "Instrucoes", [](const C& x) { return Dados(x).Instrucoes; }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       // A discount date before 1 January 2000 counts as no discount date and goes out as six
       // zeros.
       return x.T().DataDesconto >= DataBoleto(2000, 1, 1) ? D6(x.T().DataDesconto) : std::string("000000"); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return x.Layout.DefineTipoSacado(x.T()); }},
    {221, 15, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {236, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {276, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + x.S().Numero; }},
    {316, 12, P::TextoLivre, "Bairro", fonte::Bairro}, {328, 8, P::TextoLivre, "CEP", fonte::CEP},
    {336, 15, P::TextoLivre, "Cidade", fonte::Cidade}, {351, 2, P::TextoLivre, "UF", fonte::UF},
    {353, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(x.T().PercentualMulta > 0 ? "2" : "3"); }},
    {354, 6, P::Numerico, "DataMulta", [](const C& x) {
       // The day after a due date the title does not hold is no date either.
       return x.T().Vencimento > 0 ? D6(x.T().Vencimento + 1) : std::string(6, '0'); }},
    {360, 13, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {373, 19, P::TextoLivre, ""}, {392, 2, P::TextoLivre, "DiasProtesto", [](const C& x) { return Dados(x).DiasProtesto; }},
    {394, 1, P::Numerico, "9"}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));
// Second record of the same title, carrying the payer's name again and the guarantor. It opens
// with the same 107 positions apart from the record digit, so both records show the same bank
// number.
const Registro kDetalhe2(400, Detalhe("2", {
    {108, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {148, 2, P::TextoLivre, "TipoAvalista", [](const C& x) { return Dados(x).TipoAvalista; }},
    {150, 15, P::Numerico, "CNPJCPFAvalista", [](const C& x) { return Dados(x).DigitosAvalista; }},
    {165, 230, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));
// Only the sequence number varies; 1 + 393 + 6 fills the 400 positions.
const Registro kTrailer400(400, {{1, 1, P::Numerico, "9"}, {2, 393, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia}});

}  // namespace

// Hands out the same layouts that the writers below use, chosen by the record's first character,
// so a change to a field reaches both uses.
std::span<const TFiscCampoCNAB> BicRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader400}, {'1', kDetalhe1}, {'2', kDetalhe2}, {'9', kTrailer400}});
}

TFiscBancoBic::TFiscBancoBic(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 2;
  Nome = "Bradesco";
  Numero = 237;
  // Six digits here make the free field of the bar code add up: 4 agency + 2 carteira + 2 modality
  // + 3 company code + 6 number + 7 account + 1 zero = 25.
  TamanhoMaximoNossoNum = 6;
  TamanhoAgencia = 4;
  TamanhoConta = 7;
  TamanhoCarteira = 2;
}

// Check digit printed on the slip, over carteira, two-digit modality, company code and bank
// number. Modulo is a shared member that CalcularDigitoVerificadorArquivo also uses with another
// limit, so it is set up again on each call, and its results are read only after Calcular.
std::string TFiscBancoBic::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorFinal(7);
  Modulo.SetDocumento(titulo.Carteira + Modalidade23(c) + c.CodigoCedente + titulo.NossoNumero);
  Modulo.Calcular();
  // A remainder of 1 would call for 11 - 1 = 10, which does not fit one character, so the letter P
  // takes its place.
  return Modulo.ModuloFinal() == 1 ? "P" : std::to_string(Modulo.DigitoFinal());
}

// Check digit for the remittance only. It covers the whole modality plus the bank number, without
// carteira or company code, and its multipliers run up to 9 instead of 7, so it can differ from
// the printed digit and must not be swapped with it.
std::string TFiscBancoBic::CalcularDigitoVerificadorArquivo(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorFinal(9);
  Modulo.SetDocumento(Boleto().Cedente.Modalidade + titulo.NossoNumero);
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  // A remainder of 4 gives 11 - 4 = 7. Remainders 0 and 1 would give 11 and 10, two characters
  // each, and are written as 1 and 0.
  return r == 0 || r == 10 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

// With carteira 09, modality 123, company code 456 and number 000001 this prints 09/23456000001-
// followed by the slip's check digit.
std::string TFiscBancoBic::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  return titulo.Carteira + "/" + Modalidade23(c) + c.CodigoCedente + titulo.NossoNumero + "-" +
         CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoBic::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + c.Conta + "-" + c.ContaDigito;
}

std::string TFiscBancoBic::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  // A longer account keeps its last seven characters, so 12345678 becomes 2345678; a shorter one
  // is filled with zeros on the left below. Punctuation is not removed here, so an account
  // containing any fails the digit test.
  const std::string conta = c.Conta.size() > 7 ? c.Conta.substr(c.Conta.size() - 7) : c.Conta;
  // The order of the parts is the layout of the free field, and the closing zero is its 25th
  // digit.
  const std::string livre = text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0') + titulo.Carteira + Modalidade23(c) +
                            c.CodigoCedente + titulo.NossoNumero + text::FitLeft(conta, 7, '0') + "0";
  // Carteira, modality and company code go as stored: any other width
  // would shift the bank's number out of its place.
  if (livre.size() != 25 || !text::AllDigits(livre))
    throw EFiscBoleto("Bic: Carteira \"" + titulo.Carteira + "\", Modalidade \"" + c.Modalidade +
                      "\" e Código do Cedente \"" + c.CodigoCedente +
                      "\" não formam o campo livre de 25 dígitos (Carteira 2, Modalidade 3, Código 3)");
  return MontarCodigoBarrasDoCampoLivre("2379", titulo, livre);
}

// A code outside the table is reported as another occurrence rather than as an error.
TFiscTipoOcorrencia TFiscBancoBic::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.tipo;
  return T::toRetornoOutrasOcorrencias;
}
// Codes are padded to two digits, so 6 becomes 06. The fallback 01 also tells
// TipoOcorrenciaToDescricao that the type was not found.
std::string TFiscBancoBic::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo) return text::FitLeft(std::to_string(o.codigo), 2, '0');
  return "01";
}
std::string TFiscBancoBic::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  // The conversion cannot fail, because TipoOcorrenciaToCod returns digits for every type. A
  // refusal that arrived as code 99 is described under code 3, since the type no longer tells them
  // apart.
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  if (codigo == 33) return "33-Confirmação Pedido Alteração Outros Dados";
  // Code 1 stands for a type not in the table, so its description is empty.
  return codigo == 1 ? std::string() : hsbc::DescricaoOcorrencia(codigo);
}
// Movement codes follow HSBC's table, the same source GerarRegistroTransacao400 uses to write
// them.
TFiscTipoOcorrencia TFiscBancoBic::CodOcorrenciaToTipoRemessa(int codigo) {
  return hsbc::CodOcorrenciaToTipoRemessa(codigo);
}
std::string TFiscBancoBic::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  return hsbc::MotivoRejeicao(tipo, motivo);
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoBic::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  // No title is attached to this context, so the header's callbacks must not read title data.
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente};
  x.NumeroRemessa = numeroRemessa;
  remessa.push_back(regras::MaiusculasAscii400(kHeader400.Montar(x)));
}

// Turns one title into two consecutive records. Everything is worked out first and the carteira
// test throws before anything is appended, so a title refused there leaves remessa as it was.
void TFiscBancoBic::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  X x{{*this, Boleto(), Boleto().Cedente, &t}};
  const TFiscCedente& c = x.Cedente;
  // Any other kind of person leaves the field as two blanks.
  x.TipoCedente = c.TipoInscricao == TFiscPessoa::pFisica ? "01" : c.TipoInscricao == TFiscPessoa::pJuridica ? "02" : "  ";
  // When the client is not the issuer and the title has no number yet, a plain 0 is sent.
  // Otherwise six digits plus the check digit fill the seven positions of the field.
  x.NossoNumero = c.ResponEmissao != TFiscResponEmissao::tbCliEmite && t.NossoNumero.empty()
                      ? "0"
                      : t.NossoNumero + CalcularDigitoVerificadorArquivo(t);
  // One position holds the carteira's code: only carteira 09 has one.
  if (regras::Pad2(t.Carteira) != "09")
    throw EFiscBoleto(t.Identificacao() + ": Carteira \"" + t.Carteira + "\" sem código na remessa do Bic (use 09)");
  x.Movimento = hsbc::TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  x.Especie = text::Trim(t.EspecieDoc);
  // Once replaced, the value is a number such as 01, which matches no later abbreviation, so the
  // loop needs no early exit.
  for (const auto& e : kEspecies)
    if (x.Especie == e.sigla) x.Especie = e.codigo;
  // Two digits from each instruction fill the four positions; the branches below may overwrite
  // both.
  x.Instrucoes = regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
  // A protest date counts only when it is set and falls after the due date. It takes precedence
  // over the title's own instructions and over the movement 31 case.
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    x.Instrucoes = "0700";
    // The number of days from due date to protest date, so five days are written as 05.
    x.DiasProtesto = text::FitLeft(std::to_string(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0');
  } else if (x.Movimento == "31") {
    x.Instrucoes = "9999";
  }
  // The guarantor's registry number and its kind come from its CNPJ/CPF
  // (its name holds no number); no guarantor leaves the kind blank.
  const TFiscSacadoAvalista& a = t.Sacado.SacadoAvalista;
  // Must come before the next two lines, which decide from this number whether there is a
  // guarantor and of which kind.
  x.DigitosAvalista = cnab::Doc(a.CNPJCPF);
  const bool avalista = !text::Trim(a.NomeAvalista).empty() || !x.DigitosAvalista.empty();
  // Fourteen digits is the length of a CNPJ and gives 02; a CPF has eleven and gives 01.
  x.TipoAvalista = !avalista ? "  " : x.DigitosAvalista.size() == 14 ? "02" : "01";
  // The sequence is the line's place in the file, so remessa must hold one entry per record and
  // already contain the header. With only the header present, the first title gets 2 and 3, and
  // the next one 4 and 5.
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  const std::string primeiro = regras::MaiusculasAscii400(kDetalhe1.Montar(x));
  // Montar reads the sequence at the moment it is called, so this step has to stay between the two
  // calls.
  ++x.Sequencia;
  remessa.push_back(primeiro);
  remessa.push_back(regras::MaiusculasAscii400(kDetalhe2.Montar(x)));
}

// Has to run after the last title, because the trailer closes the list. The sequence is not set
// here, unlike for the titles; the helper receives the record list together with the layout and
// the context.
void TFiscBancoBic::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente};
  regras::AcrescentarMaiusculasAscii400(kTrailer400, x, remessa);
}

}  // namespace quinvo::boleto
