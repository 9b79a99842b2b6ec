// Banco Mercantil: composed nosso número, barcode, printed fields, CNAB 400
// remittance and the code tables.
#include "boleto/banks/mercantil.h"

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;


// Turns titles of one bank into the 25-digit free field of the barcode, the printed fields and the
// lines of a CNAB 400 remittance. The composed number is the hub: MontarNossoNumeroComposto asks
// CalcularDigitoVerificador for its digit, then feeds the barcode, the printed number and column
// 63 of the detail record. The Gerar methods fill a context with layout, boleto, cedente and
// title, and the Registro tables pull each field out of it. Header, details and trailer are
// appended to one list in that order, since a detail takes its sequence number from the list's
// size. The code tables are searched linearly, with a fixed answer when nothing matches.
constexpr auto kMovimentos = cnab::Concat(cnab::kMovimentosComuns, {
    {T::toRemessaAlterarNumeroControle, "08"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "18"},
    {T::toRemessaCancelarInstrucaoProtesto, "19"},
    {T::toRemessaOutrasOcorrencias, "31"},
});
// Read by CodOcorrenciaToTipoRemessa, from number to type, while kMovimentos serves the writing
// direction. A new command needs an entry in each table to work both ways.
constexpr std::pair<int, T> kComandos[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarUsoEmpresa},
    {9, T::toRemessaProtestar},
    {10, T::toRemessaNaoProtestar},
    {18, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, T::toRemessaCancelarInstrucaoProtesto},
    {31, T::toRemessaOutrasOcorrencias},
    {34, T::toRemessaBaixaporPagtoDiretoCedente},
    {90, T::toRemessaOutrasAlteracoes},
};
struct TFiscOcorrenciaMercantil {
  int codigo;
  T tipo;
  const char* texto;
};
// Codes and types are both unique here, so a code turned into a type and back gives the same code.
// A second row for a type would be unreachable from the type side, because the searches stop at
// the first match.
constexpr TFiscOcorrenciaMercantil kOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "Entrada confirmada"},
    {3, T::toRetornoRegistroRecusado, "Entrada rejeitada"},
    {4, T::toRetornoBaixaTransferenciaParaDesconto, "Transferência de contrato"},
    {6, T::toRetornoLiquidado, "Liquidado"},
    {9, T::toRetornoBaixaAutomatica, "Baixa Automática"},
    {10, T::toRetornoBaixadoViaArquivo, "Baixa pedido do cedente"},
    {12, T::toRetornoAbatimentoConcedido, "Abatimento/Desconto concedido"},
    {13, T::toRetornoAbatimentoCancelado, "Abatimento/Desconto cancelado"},
    {14, T::toRetornoVencimentoAlterado, "Alteração de vencimento"},
    {15, T::toRetornoLiquidadoEmCartorio, "Liquidado em cartório"},
    {16, T::toRetornoChequePendenteCompensacao, "Liquidado com cheque a compensar"},
    {19, T::toRetornoProtestado, "Alteração de instrução protesto"},
    {22, T::toRetornoAlteracaoSeuNumero, "Alteração de seu número"},
    {23, T::toRetornoDebitoEmConta, "Liquidado por débito em conta"},
    {24, T::toRetornoLiquidadoPorConta, "Liquidado pelo Banco Correspondente"},
    {31, T::toRetornoBaixadoFrancoPagamento, "Baixa franco de pagamento"},
    {55, T::toRetornoAlteracaoInstrucao, "Instrução codificada"},
    {56, T::toRetornoSustacaoSolicitada, "Sustar protesto e manter em carteira"},
    {65, T::toRetornoSegundaViaInstrumentoProtesto, "Emissão de Segunda via de aviso"},
    {83, T::toRetornoTarifaInstrucao, "Cobrança automática de tarifas"},
    {85, T::toRetornoBaixaPorProtesto, "Baixa de título protestado"},
};

// ---- records ----------------------------------------------------------------


// The text fields take their values as given; the writer upper-cases the
// whole line.
std::vector<cnab::TFiscCampoEscrito> ComoDado(std::vector<cnab::TFiscCampoEscrito> campos) {
  // Only fields with a value callback change picture; literals such as "COBRANCA" keep P::Texto,
  // and numeric pictures are left alone. The parameter is a by-value copy, edited once while the
  // record constants are built.
  for (auto& c : campos)
    if (c.Valor && c.Picture == P::Texto) c.Picture = P::TextoLivre;
  return campos;
}

// Each entry is start column (from 1), width, picture, then a literal or a name with its callback.
// The entries must join without gaps up to column 400: the last starts at 395 and is 6 wide, so
// 395 + 6 - 1 = 400.
const Registro kHeader(400, ComoDado({
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 4, P::Texto, "Agencia", fonte::Agencia},
    {31, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente}, {46, 1, P::Texto, ""},
    {47, 30, P::Texto, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "389"}, {80, 15, P::Texto, "BANCO MERCANTIL"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6}, {101, 281, P::Texto, ""}, {382, 8, P::Texto, "01600"},
    {390, 5, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa}, {395, 6, P::Numerico, "000001"},
}));
// The fine code is 092 when a percentage is set and 000 otherwise, but the fine date, one day
// after the due date, is written in both cases. Changing a width means moving every later start
// column, as the columns are absolute.
const Registro kDetalhe(400, ComoDado({
    {1, 1, P::Texto, "1"},
    {2, 3, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(x.T().PercentualMulta > 0 ? "092" : "000"); }},
    {5, 13, P::Numerico, "Multa", [](const C& x) { return cnab::Vezes100(x.T().PercentualMulta); }},
    {18, 6, P::Numerico, "DataMulta", [](const C& x) { return D6(x.T().Vencimento + 1); }}, {24, 5, P::Texto, ""},
    {29, 9, P::ZerosEsquerda, "CodigoCedente", [](const C& x) { return x.Cedente.CodigoCedente; }},
    {38, 25, P::ZerosEsquerda, "SeuNumero", [](const C& x) { return text::PadLeft(x.T().SeuNumero, 25, '0'); }},
    {63, 15, P::Texto, "NossoNumero", [](const C& x) {
       // The cast holds because the Gerar methods pass *this as the layout; rendering this table
       // with another bank's layout would be undefined behaviour. The call throws for a carteira
       // that isn't two characters long, so such a title stops before its line is added.
       return static_cast<TFiscBancoMercantil&>(x.Layout).MontarNossoNumeroComposto(x.T()); }},
    {78, 5, P::Texto, ""}, {83, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {98, 10, P::Numerico, "Valor", fonte::ValorDocumento}, {108, 1, P::Texto, "1"},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::Texto, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 3, P::Numerico, "389"}, {143, 5, P::Numerico, "00000"}, {148, 2, P::Numerico, "01"},
    {150, 1, P::Texto, "Aceite", [](const C& x) { return std::string(x.T().Aceite == TFiscAceiteTitulo::atSim ? "S" : "N"); }},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 2, P::Texto, "Instrucao1", [](const C& x) { return text::PadRight(x.T().Instrucao1, 2, '0'); }},
    {159, 2, P::Texto, "Instrucao2", [](const C& x) { return text::PadRight(x.T().Instrucao2, 2, '0'); }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return cnab::Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       // A date of zero means no discount date and goes out as six zeros instead of being
       // formatted as a day.
       return x.T().DataDesconto > 0 ? D6(x.T().DataDesconto) : std::string("000000"); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 13, P::Numerico, "0"}, {206, 13, P::Numerico, "0"},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return x.Layout.DefineTipoSacado(x.T()); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 40, P::Texto, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::Texto, "Endereco", [](const C& x) { return x.S().Logradouro + x.S().Numero; }},
    {315, 12, P::Texto, "Bairro", fonte::Bairro},
    {327, 8, P::Texto, "CEP", [](const C& x) { return text::PadRight(x.S().CEP, 8, '0'); }},
    {335, 15, P::Texto, "Cidade", fonte::Cidade}, {350, 2, P::Texto, "UF", fonte::UF},
    {352, 30, P::Texto, "Avalista", fonte::NomeAvalista}, {382, 12, P::Texto, ""}, {394, 1, P::Texto, "1"},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));
const Registro kTrailer(400, {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia}});

}  // namespace

std::span<const TFiscCampoCNAB> MercantilRegistro400(char registro) {
  // These are the same record constants the Gerar methods write with, so a column change shows up
  // in both places.
  return RecordForLetter(registro, {{'0', kHeader}, {'1', kDetalhe}, {'9', kTrailer}});
}

TFiscBancoMercantil::TFiscBancoMercantil(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 1;
  Nome = "Banco Mercantil";
  Numero = 389;
  // CalcularDigitoVerificador and MontarNossoNumeroComposto pad to this same six; a different
  // length here has to be carried into both, and into the 15-column field of the detail record.
  TamanhoMaximoNossoNum = 6;
  TamanhoCarteira = 2;
}

std::string TFiscBancoMercantil::Modalidade() const {
  // Anything but exactly two characters after trimming, an empty setting included, is replaced by
  // "22". The fixed width keeps the composed number at 15 characters.
  const std::string m = text::Trim(Boleto().Cedente.Modalidade);
  return m.size() == 2 ? m : "22";
}

std::string TFiscBancoMercantil::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  // A carteira of other than two characters would shift every later field.
  if (titulo.Carteira.size() != 2)
    throw EFiscBoleto("Banco Mercantil: a Carteira deve ter 2 caracteres (informado \"" + titulo.Carteira + "\")");
  // Agency 1234, modality 22, carteira 06 and number 123456 give 12342206123456 as the input of
  // the digit calculation.
  const std::string docto = Boleto().Cedente.Agencia + Modalidade() + titulo.Carteira + text::PadRight(titulo.NossoNumero, 6, '0');
  // Modulo is a member reused between calls, so the standard setup comes first, then the starting
  // weight and document, and the result is read after Calcular.
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorAtual(2);
  Modulo.SetDocumento(docto);
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  // Remainders 0 and 1 would give 11 and 10, which don't fit in one column, so both become 0. A
  // remainder of 4 gives 11 - 4 = 7.
  return std::to_string(r <= 1 ? 0 : 11 - r);
}

std::string TFiscBancoMercantil::MontarNossoNumeroComposto(const TFiscTitulo& titulo) {
  // Calculated first, so the carteira length check throws before anything is composed. The parts
  // are then 4 + 2 + 2 + 6 + 1 = 15 characters.
  const std::string digito = CalcularDigitoVerificador(titulo);
  return text::PadRight(Boleto().Cedente.Agencia, 4, '0') + Modalidade() + titulo.Carteira +
         text::PadRight(titulo.NossoNumero, 6, '0') + digito;
}

std::string TFiscBancoMercantil::MontarCodigoBarras(const TFiscTitulo& titulo) {
  // The free field is 15 characters of composed number, 9 of cedente code and 1 discount flag, 25
  // in total. The flag is "0" for a title with a discount and "2" without one.
  const std::string livre = MontarNossoNumeroComposto(titulo) + text::PadRight(Boleto().Cedente.CodigoCedente, 9, '0') +
                            (titulo.ValorDesconto > 0 ? "0" : "2");
  // "3899" is bank 389 followed by the currency digit 9.
  return MontarCodigoBarrasDoCampoLivre("3899", titulo, livre);
}

std::string TFiscBancoMercantil::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  // Skips the four agency characters and keeps the other 11: modality, carteira, number and digit.
  // For agency 1234, modality 22, carteira 06 and number 123456 the text starts with 2206123456
  // and ends with the digit.
  return std::string(text::FirstChars(MontarNossoNumeroComposto(titulo).substr(4), 11));
}

std::string TFiscBancoMercantil::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + c.CodigoCedente;
}

TFiscTipoOcorrencia TFiscBancoMercantil::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.tipo;
  // An unlisted code isn't an error; the caller gets the "none" type.
  return T::toTipoOcorrenciaNenhum;
}

std::string TFiscBancoMercantil::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo) return text::PadLeft(std::to_string(o.codigo), 2, '0');
  // An unlisted type gives an empty string here, whereas TipoOcorrenciaToDescricao answers "00-".
  return {};
}

std::string TFiscBancoMercantil::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo) return text::PadLeft(std::to_string(o.codigo), 2, '0') + "-" + o.texto;
  return "00-";
}

TFiscTipoOcorrencia TFiscBancoMercantil::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const auto& [c, t] : kComandos)
    if (c == codigo) return t;
  // Code 1 has no row of its own: it and every unknown command read as a registration, matching
  // the "01" fallback used when writing.
  return T::toRemessaRegistrar;
}

void TFiscBancoMercantil::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente};
  // Must be set before Montar, which reads it for column 390. The context carries no title, so
  // header fields may use only boleto and cedente data.
  x.NumeroRemessa = numeroRemessa;
  remessa.push_back(dfe::texto::Maiusculas(kHeader.Montar(x)));
}

void TFiscBancoMercantil::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente, &t};
  // A type missing from kMovimentos is sent as "01".
  x.Movimento = cnab::Movimento(kMovimentos, t.OcorrenciaOriginal.Tipo, "01");
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  remessa.push_back(dfe::texto::Maiusculas(kDetalhe.Montar(x)));
}

void TFiscBancoMercantil::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente};
  // Appended without upper-casing, as the record has no letters: a 9, blanks and the sequence
  // number.
  kTrailer.Acrescentar(x, remessa);
}

}  // namespace quinvo::boleto
