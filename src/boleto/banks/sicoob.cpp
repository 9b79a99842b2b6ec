#include "boleto/banks/sicoob.h"

#include "boleto/banks/banks.h"

#include "boleto/core/boleto.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

// Zero-filled to `n`, a longer text keeping its first characters.
std::string Zeros(std::string_view s, size_t n) { return text::FitLeft(s, n, '0'); }

std::string SemZerosEsquerda(std::string_view s) { return std::string(text::TrimLeftView(s, "0")); }

int Inteiro(std::string_view s) {
  const std::string t = text::Trim(s);
  return text::AllDigits(t) && t.size() < 10 ? std::stoi(t) : 0;
}

}  // namespace

TFiscBancoSicoob::TFiscBancoSicoob(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "SICOOB";
  Numero = 756;
  Digito = 0;
  TamanhoMaximoNossoNum = 9;
  TamanhoCarteira = 1;
  TamanhoConta = 12;
  CodigosMoraAceitos = "0123";
  LayoutVersaoArquivo = 81;
  LayoutVersaoLote = 40;
}

int TFiscBancoSicoob::CalcularTamMaximoNossoNumero(const std::string& carteira) {
  const int c = Inteiro(carteira);
  TamanhoMaximoNossoNum = (c >= 1 && c <= 5) ? (LayoutVersaoArquivo == 810 ? 8 : 7) : c == 9 ? 9 : 7;
  return TamanhoMaximoNossoNum;
}

std::string TFiscBancoSicoob::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  if (LayoutVersaoArquivo == 810) return {};
  const std::string s = LayoutVersaoArquivo == -81
                            ? Zeros(std::string_view(titulo.NossoNumero).substr(0, 6), 7)
                            : Zeros(text::Trim(SemZerosEsquerda(titulo.NossoNumero)), 7);
  const TFiscCedente& c = Boleto().Cedente;
  const std::string t = Zeros(c.Agencia, 4) + Zeros(c.CodigoCedente, 10) + s;
  static constexpr std::string_view kPesos = "319731973197319731973";
  int soma = 0;
  for (size_t i = 0; i < t.size() && i < kPesos.size(); ++i) {
    if (!text::IsDigit(t[i])) throw EFiscBoleto("'" + t + "' não é um valor inteiro válido");
    soma += (t[i] - '0') * (kPesos[i] - '0');
  }
  int d = 11 - soma % 11;
  if (d >= 10) d = 0;
  return std::to_string(d);
}

std::string TFiscBancoSicoob::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  if (LayoutVersaoArquivo == 810) return titulo.NossoNumero;
  return Zeros(SemZerosEsquerda(titulo.NossoNumero), static_cast<size_t>(TamanhoMaximoNossoNum)) + "-" +
         CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoSicoob::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string& codigo = c.CodigoCedente;
  if (codigo.empty()) return c.Agencia + "/-";
  return c.Agencia + "/" + codigo.substr(0, codigo.size() - 1) + "-" + codigo.substr(codigo.size() - 1);
}

std::string TFiscBancoSicoob::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const std::string fator = CalcularFatorVencimento(titulo.Vencimento);
  const std::string juntado = SemZerosEsquerda(titulo.NossoNumero) + CalcularDigitoVerificador(titulo);
  if (titulo.Carteira != "1" && titulo.Carteira != "3" && titulo.Carteira != "9")
    throw EFiscBoleto("Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\".");
  const TFiscCedente& c = Boleto().Cedente;
  std::string cauda;
  if (titulo.Carteira == "9") {
    const std::string& transmissao = c.CodigoTransmissao.empty() ? c.CodigoCedente : c.CodigoTransmissao;
    cauda = Zeros(text::Trim(transmissao), 9) + Zeros(std::string_view(juntado).substr(0, 9), 9) +
            Zeros(text::Trim(c.Modalidade), 2);
  } else {
    cauda = Zeros(text::Trim(c.Modalidade), 2) + Zeros(text::Trim(c.CodigoCedente), 7) +
            Zeros(std::string_view(juntado).substr(0, 8), 8) +
            Zeros(std::to_string(titulo.Parcela < 1 ? 1 : titulo.Parcela), 3);
  }
  const std::string livre = Zeros(titulo.Carteira, 1) + Zeros(text::OnlyDigits(c.Agencia), 4) + cauda;
  // Cents half to even, as the bank's own figure.
  int64_t q = titulo.ValorDocumento / 100;
  const int64_t r = titulo.ValorDocumento % 100;
  if (r > 50 || (r == 50 && q % 2 != 0)) ++q;
  const std::string sem_digito = "7569" + fator + Zeros(std::to_string(q), 10) + livre;
  const std::string codigo =
      sem_digito.substr(0, 4) + CalcularDigitoCodigoBarras(sem_digito) + sem_digito.substr(4);
  ConferirCodigoBarras(codigo, &titulo);
  return codigo;
}

// Return occurrence codes (both layouts); a code not listed is "other".
TFiscTipoOcorrencia TFiscBancoSicoob::CodOcorrenciaToTipo(int codigo) {
  using T = TFiscTipoOcorrencia;
  static const std::pair<int, T> kTabela[] = {
      {2, T::toRetornoRegistroConfirmado},
      {3, T::toRetornoRegistroRecusado},
      {4, T::toRetornoTransferenciaCarteiraEntrada},
      {5, T::toRetornoTransferenciaCarteiraBaixa},
      {6, T::toRetornoLiquidado},
      {7, T::toRetornoRecebimentoInstrucaoConcederDesconto},
      {8, T::toRetornoRecebimentoInstrucaoCancelarDesconto},
      {9, T::toRetornoBaixaSimples},
      {10, T::toRetornoBaixaSolicitada},
      {11, T::toRetornoTituloEmSer},
      {12, T::toRetornoAbatimentoConcedido},
      {13, T::toRetornoAbatimentoCancelado},
      {14, T::toRetornoVencimentoAlterado},
      {15, T::toRetornoLiquidadoEmCartorio},
      {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
      {19, T::toRetornoRecebimentoInstrucaoProtestar},
      {20, T::toRetornoRecebimentoInstrucaoSustarProtesto},
      {21, T::toRetornoRecebimentoInstrucaoProtestar},
      {23, T::toRetornoEncaminhadoACartorio},
      {24, T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente},
      {25, T::toRetornoBaixaPorProtesto},
      {26, T::toRetornoInstrucaoRejeitada},
      {27, T::toRetornoDadosAlterados},
      {28, T::toRetornoDebitoTarifas},
      {30, T::toRetornoAlteracaoDadosRejeitados},
      {33, T::toRetornoAcertoDadosRateioCredito},
      {37, T::toRetornoEmailSMSRejeitado},
      {38, T::toRetornoAlterarPrazoLimiteRecebimento},
      {39, T::toRetornoDispensarPrazoLimiteRecebimento},
      {40, T::toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
      {42, T::toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
      {43, T::toRetornoRecebimentoInstrucaoAlterarTipoCobranca},
      {44, T::toRetornoChequeDevolvido},
      {45, T::toRetornoChequeCompensado},
      {48, T::toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca},
      {50, T::toRetornoTituloPagoEmCheque},
      {51, T::toRetornoTarifaMensalRefEntradasBancosCorrespCarteira},
      {52, T::toRetornoTarifaMensalBaixasCarteira},
      {53, T::toRetornoTarifaMensalBaixasBancosCorrespCarteira},
      {54, T::toRetornoBaixaTituloNegativadoSemProtesto},
      {55, T::toRetornoConfirmacaoPedidoDispensaMulta},
      {56, T::toRetornoConfirmacaoPedidoCobrancaMulta},
      {60, T::toRetornoJurosDispensados},
      {80, T::toRetornoConfirmacaoRecebPedidoNegativacao},
      {98, T::toRetornoProtestado},
      {99, T::toRetornoRegistroRecusado},
  };
  for (const auto& [c, t] : kTabela)
    if (c == codigo) return t;
  return T::toRetornoOutrasOcorrencias;
}

std::unique_ptr<TFiscBancoClass> CriarBanco(TFiscTipoCobranca tipo, TFiscBanco* owner) {
  switch (tipo) {
    case TFiscTipoCobranca::cobBancoob:
    case TFiscTipoCobranca::cobBancoSicoob:
      return std::make_unique<TFiscBancoSicoob>(owner);
    default:
      return nullptr;
  }
}

void InstalarBancos() { DefinirFabricaBancos(&CriarBanco); }

}  // namespace quinvo::boleto
