// Uniprime layout: numbering, barcode, code tables, CNAB 400 and the
// CNAB 240 return.
#include "boleto/banks/uniprime.h"

#include "boleto/banks/cresol_codes.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_bradesco_family.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using T = TFiscTipoOcorrencia;
using cnab::Campo;
using cnab::Centavos;
using cnab::D6;
using cnab::Num;
using cnab::Vezes100;
namespace fonte = cnab::fonte;
namespace para = cnab::para;

// The remittance commands read back (any other code is an entry) and
// written (any other command is an entry, 01).
constexpr cnab::TFiscOcorrenciaCNAB kLinhasRemessaLida[] = {
    {2, T::toRemessaBaixar},
    {3, T::toRemessaProtestoFinsFalimentares},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {7, T::toRemessaAlterarControleParticipante},
    {8, T::toRemessaAlterarNumeroControle},
    {9, T::toRemessaProtestar},
    {18, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, T::toRemessaCancelarInstrucaoProtesto},
    {22, T::toRemessaTransfCessaoCreditoIDProd10},
    {23, T::toRemessaTransferenciaCarteira},
    {24, T::toRemessaDevTransferenciaCarteira},
    {31, T::toRemessaOutrasOcorrencias},
    {68, T::toRemessaAcertarRateioCredito},
    {69, T::toRemessaCancelarRateioCredito},
};
constexpr cnab::TFiscTabelaOcorrencias kRemessaLida{kLinhasRemessaLida};
constexpr cnab::TFiscOcorrenciaCNAB kLinhasMovimento[] = {
    {2, T::toRemessaBaixar},
    {4, T::toRemessaConcederAbatimento},
    {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento},
    {9, T::toRemessaProtestar},
    {18, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, T::toRemessaCancelarInstrucaoProtesto},
    {8, T::toRemessaAlterarNumeroControle},
    {31, T::toRemessaOutrasOcorrencias},
    {7, T::toRemessaAlterarControleParticipante},
    {23, T::toRemessaTransferenciaCarteira},
    {24, T::toRemessaDevTransferenciaCarteira},
    {3, T::toRemessaProtestoFinsFalimentares},
    {20, T::toRemessaAlterarValorTitulo},
};
constexpr cnab::TFiscTabelaOcorrencias kMovimento{kLinhasMovimento};

struct TFiscMotivoUniprime {
  T tipo;
  int codigo;
  const char* texto;
};
// The reasons the bank words, by occurrence.
constexpr TFiscMotivoUniprime kMotivos[] = {
    {T::toRetornoBaixadoInstAgencia, 0, "00-Baixado conforme instrucoes na agencia"},
    {T::toRetornoBaixadoInstAgencia, 14, "14-Titulo protestado"},
    {T::toRetornoBaixadoInstAgencia, 15, "15-Titulo excluido"},
    {T::toRetornoBaixadoInstAgencia, 16, "16-Titulo baixado pelo banco por decurso de prazo"},
    {T::toRetornoBaixadoInstAgencia, 20, "20-Titulo baixado e transferido para desconto"},
    {T::toRetornoBaixadoViaArquivo, 0, "00-Ocorrencia aceita"},
    {T::toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
    {T::toRetornoBaixaRejeitada, 4, "04-Codigo de ocorrencia nao permitido para a carteira"},
    {T::toRetornoBaixaRejeitada, 7, "07-Agencia\\Conta\\Digito invalidos"},
    {T::toRetornoBaixaRejeitada, 8, "08-Nosso numero invalido"},
    {T::toRetornoBaixaRejeitada, 10, "10-Carteira invalida"},
    {T::toRetornoBaixaRejeitada, 15, "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos"},
    {T::toRetornoBaixaRejeitada, 40, "40-Titulo com ordem de protesto emitido"},
    {T::toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao invalido"},
    {T::toRetornoBaixaRejeitada, 60, "60-Movimento para titulo nao cadastrado"},
    {T::toRetornoBaixaRejeitada, 77, "70-Transferencia para desconto nao permitido para a carteira"},
    {T::toRetornoBaixaRejeitada, 85, "85-Titulo com pagamento vinculado"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 81, "81-Tentativas esgotadas, baixado"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 82, "82-Tentativas esgotadas, pendente"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 83, "83-Cancelado pelo Sacado e Mantido Pendente, conforme negociação"},
    {T::toRetornoDesagendamentoDebitoAutomatico, 84, "84-Cancelado pelo sacado e baixado, conforme negociação"},
    {T::toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
    {T::toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
    {T::toRetornoLiquidado, 15, "15-Titulo pago com cheque"},
    {T::toRetornoLiquidado, 42, "42-Rateio nao efetuado"},
    {T::toRetornoLiquidadoAposBaixaOuNaoRegistro, 0, "00-Pago com dinheiro"},
    {T::toRetornoLiquidadoAposBaixaOuNaoRegistro, 15, "15-Pago com cheque"},
    {T::toRetornoLiquidadoEmCartorio, 0, "00-Pago com dinheiro"},
    {T::toRetornoLiquidadoEmCartorio, 15, "15-Pago com cheque"},
    {T::toRetornoOcorrenciasDoSacado, 78, "78-Sacado alega que faturamento e indevido"},
    {T::toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 1, "01-Código do Banco inválido"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 31, "31-Concessão de desconto já existente ( Desconto anterior )"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 79, "79-Data de Juros de mora Inválida"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 88, "88-E-mail Sacado não lido no prazo 5 dias"},
    {T::toRetornoAlteracaoOutrosDadosRejeitada, 91, "91-E-mail sacado não recebido"},
    {T::toRetornoComandoRecusado, 7, "07-Agência/Conta/dígito inválidos"},
    {T::toRetornoComandoRecusado, 41, "41-Pedido cancelamento/sustação para Título sem instrução de protesto"},
    {T::toRetornoComandoRecusado, 86, "86-Seu número inválido"},
    {T::toRetornoComandoRecusado, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
    {T::toRetornoDebitoTarifas, 2, "02-Tarifa de permanência título cadastrado"},
    {T::toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Uniprime"},
    {T::toRetornoDebitoTarifas, 33, "33-Tarifa reg/pgto – guichê caixa"},
    {T::toRetornoDebitoTarifas, 85, "85-Sem uso"},
    {T::toRetornoDebitoTarifas, 100, "100-Arquivo Retorno Antecipado"},
    {T::toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Uniprime"},
    {T::toRetornoRegistroConfirmado, 0, "00-Ocorrencia aceita"},
    {T::toRetornoRegistroConfirmado, 15, "15-Caracteristicas de Cobranca Imcompativeis"},
    {T::toRetornoRegistroConfirmado, 67, "67-Débito automático agendado"},
    {T::toRetornoRegistroConfirmado, 90, "90-Email sacado nao enviado - Titulo com cobranca sem registro"},
    {T::toRetornoRegistroRecusado, 2, "02-Codigo do registro detalhe invalido"},
    {T::toRetornoRegistroRecusado, 7, "Agencia\\Conta\\Digito invalido"},
    {T::toRetornoRegistroRecusado, 13, "Idetificacao da emissao do boleto invalida"},
    {T::toRetornoRegistroRecusado, 65, "Limite excedido"},
    {T::toRetornoRegistroRecusado, 74, "Debito nao agendado - Conforme seu pedido titulo nao registrado"},
};

struct TFiscEspecieUniprime {
  const char* sigla;
  const char* codigo;
};
constexpr TFiscEspecieUniprime kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
                                              {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"Outros", "99"}};

// ---- records ----------------------------------------------------------------

// What the records are written from: the values of a title both its
// detail and its message carry.
struct TFiscRemessaUniprime : cnab::TFiscContextoRemessa {
  std::string Carteira, Agencia, Conta, Nosso, Digito, Instrucoes, Especie;
};
using X = TFiscRemessaUniprime;
using C = cnab::TFiscContextoRemessa;
using Registro = cnab::TFiscRegistroEscrito;
const X& Dados(const C& c) { return static_cast<const X&>(c); }
std::string Carteira(const C& x) { return Dados(x).Carteira; }
std::string Agencia(const C& x) { return Dados(x).Agencia; }
std::string Conta(const C& x) { return Dados(x).Conta; }
std::string Nosso(const C& x) { return Dados(x).Nosso; }
std::string Digito(const C& x) { return Dados(x).Digito; }

const Registro kHeader400(400, {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"},
    {27, 20, P::Numerico, "CodigoCedente", [](const C& x) { return x.Cedente.CodigoCedente; }},
    {47, 30, P::Texto, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "099"}, {80, 15, P::Texto, "UNIPRIME"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 8, P::Texto, ""}, {109, 2, P::Texto, "MX"},
    {111, 7, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {118, 277, P::Texto, ""}, {395, 6, P::Numerico, "000001"},
});
const Registro kDetalhe400(400, {
    {1, 1, P::Numerico, "1"}, {2, 19, P::Texto, ""}, {21, 1, P::Numerico, "0"},
    {22, 3, P::Numerico, "Carteira", Carteira},
    {25, 5, P::Numerico, "Agencia", Agencia},
    {30, 7, P::Numerico, "Conta", Conta},
    {37, 1, P::Texto, "ContaDigito", fonte::ContaDigito},
    {38, 25, P::Texto, "SeuNumero", fonte::SeuNumero},
    {63, 3, P::Numerico, "000"},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(x.T().PercentualMulta > 0 ? "2" : "0"); }},
    {67, 4, P::Numerico, "Multa", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {71, 11, P::Numerico, "NossoNumero", Nosso},
    {82, 1, P::Texto, "Digito", Digito},
    {83, 10, P::Numerico, "DescontoDia", [](const C& x) { return Centavos(x.T().ValorDescontoAntDia); }},
    {93, 1, P::Numerico, "Emissao", [](const C& x) {
       return std::string(x.T().CarteiraEnvio == TFiscCarteiraEnvio::tceCedente ? "2" : "1"); }},
    {94, 12, P::Texto, ""}, {106, 1, P::Numerico, "2"}, {107, 2, P::Texto, ""},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::Texto, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 8, P::Numerico, "00000000"},
    {148, 2, P::Texto, "Especie", [](const C& x) { return Dados(x).Especie; }},
    {150, 1, P::Texto, "N"},
    {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 4, P::Numerico, "Instrucoes", [](const C& x) { return Dados(x).Instrucoes; }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       return x.T().DataDesconto >= DataBoleto(2000, 1, 1) ? D6(x.T().DataDesconto) : std::string("000000"); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return regras::TipoSacado(x.T()); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 40, P::Texto, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::Texto, "Endereco", [](const C& x) {
       const TFiscSacado& s = x.S();
       return s.Logradouro + " " + s.Numero + " " + s.Bairro + " " + s.Cidade + " " + s.UF; }},
    {315, 12, P::Texto, ""},
    // The CEP's digits: a hyphen would push its last digit out of the field.
    {327, 8, P::Texto, "CEP", fonte::CEP},
    {335, 60, P::Texto, "Mensagem", cnab::fonte::Mensagem<0>},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
const Registro kMensagem400(400, cnab::Mensagens400({
    {322, 45, P::Texto, ""},
    {367, 3, P::Numerico, "Carteira", Carteira},
    {370, 5, P::Numerico, "Agencia", Agencia},
    {375, 7, P::Numerico, "Conta", Conta},
    {382, 1, P::Texto, "ContaDigito", fonte::ContaDigito},
    {383, 11, P::Numerico, "NossoNumero", Nosso},
    {394, 1, P::Texto, "Digito", Digito},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
}));
const Registro kTrailer400(400, {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia}});

// ---- return records ---------------------------------------------------------

using Y = cnab::TFiscContextoRetorno;
TFiscBancoUniprime& Banco(Y& x) { return static_cast<TFiscBancoUniprime&>(x.Layout); }

constexpr cnab::TFiscCampoLido kDetalheLido400[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    // The occurrence is read strictly: its reasons depend on it.
    {109, 2, [](Y& x, std::string_view v) {
       int64_t ocorrencia = 0;
       regras::NaLinha(x.NumeroLinha, [&] { ocorrencia = regras::Inteiro(v); });
       TFiscTitulo& t = x.T();
       t.OcorrenciaOriginal.Tipo = Banco(x).CodOcorrenciaToTipo(static_cast<int>(ocorrencia));
       regras::MotivosRetorno400(t, x.Linha, ocorrencia, x.NumeroLinha, [&](int valor) {
         return Banco(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, valor);
       }); }},
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {147, 6, para::VencimentoSeDia6},
    {153, 13, para::ValorDocumento},
    {215, 13, para::Valor<&TFiscTitulo::ValorIOF>},
    {228, 13, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {241, 13, para::Valor<&TFiscTitulo::ValorDesconto>},
    {267, 13, para::MoraJuros},
    {280, 13, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {254, 13, para::Valor<&TFiscTitulo::ValorRecebido>},
    {71, 11, para::NossoNumero},
    {22, 3, para::Carteira},
    {176, 13, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {189, 13, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {296, 6, para::DataCreditoSeNaoZero6},
};
constexpr cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, kDetalheLido400}};

template <TFiscData TFiscTitulo::*M>
void DataSeHouver8(Y& x, std::string_view v) {
  if (const TFiscData d = cnab::Data8(v, 1)) x.T().*M = d;
}
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {106, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {59, 15, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {58, 1, para::Carteira},
    {38, 11, para::NossoNumero},
    {74, 8, [](Y& x, std::string_view v) {
       if (const TFiscData d = cnab::Data8(v, 1)) x.T().SetVencimento(d); }},
    {82, 15, para::ValorDocumento},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {16, 2, [](Y& x, std::string_view v) {
       TFiscTitulo& t = x.T();
       t.OcorrenciaOriginal.Tipo = Banco(x).CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0)));
       for (size_t p = 214; p <= 222; p += 2) {
         const std::string motivo(Campo(x.Linha, p, 2));
         if (text::Trim(motivo).empty()) continue;
         t.MotivoRejeicaoComando.push_back(motivo);
         t.DescricaoMotivoRejeicaoComando.push_back(Banco(x).CodMotivoRejeicaoToDescricao(
             t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
       } }},
};
constexpr cnab::TFiscCampoLido kSegmentoULido[] = {
    {18, 15, para::MoraJuros},
    {33, 15, para::Valor<&TFiscTitulo::ValorDesconto>},
    {48, 15, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {63, 15, para::Valor<&TFiscTitulo::ValorIOF>},
    {78, 15, para::Valor<&TFiscTitulo::ValorRecebido>},
    {108, 15, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {123, 15, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {138, 8, DataSeHouver8<&TFiscTitulo::DataOcorrencia>},
    {146, 8, DataSeHouver8<&TFiscTitulo::DataCredito>},
};
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido},
    {"U", false, kSegmentoULido},
};

}  // namespace

std::span<const TFiscCampoCNAB> UniprimeRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '1': return kDetalhe400;
    case '2': return kMensagem400;
    case '9': return kTrailer400;
    default: return {};
  }
}

TFiscBancoUniprime::TFiscBancoUniprime(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 10;
  Nome = "Uniprime";
  Numero = 99;
  TamanhoMaximoNossoNum = 11;
  TamanhoAgencia = 4;
  TamanhoConta = 7;
  TamanhoCarteira = 2;
}

std::string TFiscBancoUniprime::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorFinal(7);
  Modulo.SetDocumento(titulo.Carteira + titulo.NossoNumero);
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

std::string TFiscBancoUniprime::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.Carteira + "/" + titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoUniprime::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + c.Conta + "-" + c.ContaDigito;
}

std::string TFiscBancoUniprime::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string conta = c.Conta.size() > 7 ? c.Conta.substr(c.Conta.size() - 7) : c.Conta;
  // Carteira and number go as stored: other widths would shift the field.
  if (titulo.Carteira.size() != 2 || titulo.NossoNumero.size() != 11)
    throw EFiscBoleto("Uniprime: Carteira \"" + titulo.Carteira + "\" e Nosso Número \"" + titulo.NossoNumero +
                      "\" precisam de 2 e 11 dígitos no código de barras");
  const std::string livre = text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0') + titulo.Carteira +
                            titulo.NossoNumero + text::FitLeft(conta, 7, '0') + "0";
  const std::string semDigito = "0999" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + livre;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

TFiscTipoOcorrencia TFiscBancoUniprime::CodOcorrenciaToTipo(int codigo) {
  return cresol::CodOcorrenciaToTipo(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, codigo);
}
std::string TFiscBancoUniprime::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  return cresol::TipoOcorrenciaToCod(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, tipo);
}
std::string TFiscBancoUniprime::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  return cresol::TipoOcorrenciaToDescricao(Boleto().LayoutRemessa == TFiscLayoutRemessa::c240, tipo);
}
TFiscTipoOcorrencia TFiscBancoUniprime::CodOcorrenciaToTipoRemessa(int codigo) {
  return kRemessaLida.Tipo(codigo, Boleto().LayoutRemessa, T::toRemessaRegistrar);
}
std::string TFiscBancoUniprime::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  for (const auto& m : kMotivos)
    if (m.tipo == tipo && m.codigo == motivo) return m.texto;
  return text::FitLeft(std::to_string(motivo), 2, '0') + " - Outros Motivos";
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoUniprime::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente};
  x.NumeroRemessa = numeroRemessa;
  remessa.push_back(kHeader400.Montar(x));
}

void TFiscBancoUniprime::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  // One account digit and the 11-digit number the setter gives: other
  // widths would shift the record.
  if (c.ContaDigito.size() > 1)
    throw EFiscBoleto("Uniprime: Dígito da Conta \"" + c.ContaDigito + "\" com mais de 1 caractere");
  if (t.NossoNumero.size() > 11)
    throw EFiscBoleto(t.Identificacao() + ": Nosso Número \"" + t.NossoNumero + "\" com mais de 11 dígitos");
  TFiscRemessaUniprime x{{*this, Boleto(), c, &t}};
  x.Carteira = Num(regras::InteiroOu(text::Trim(t.Carteira), 0));
  x.Agencia = regras::SemZerosAEsquerda(c.Agencia);
  x.Conta = regras::SemZerosAEsquerda(c.Conta);
  const std::string digitosNosso = text::OnlyDigits(t.NossoNumero);
  x.Nosso = t.NossoNumero;
  x.Digito = t.NossoNumero.empty() ? "0" : CalcularDigitoVerificador(t);
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoEmite && regras::InteiroOu(digitosNosso, 0) == 0) {
    x.Nosso = text::FitLeft(digitosNosso, 11, '0');
    x.Digito = "0";
  }
  x.Movimento = cnab::Dois(kMovimento.Codigo(t.OcorrenciaOriginal.Tipo, Boleto().LayoutRemessa).value_or(1));
  x.Especie = text::Trim(t.EspecieDoc);
  for (const auto& e : kEspecies)
    if (x.Especie == e.sigla) x.Especie = e.codigo;
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento)
    x.Instrucoes = "06" + text::FitLeft(Num(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0');
  else if (x.Movimento != "31")
    x.Instrucoes = regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
  else
    x.Instrucoes = "9999";
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  remessa.push_back(kDetalhe400.Montar(x));
  if (t.Mensagem.size() < 2) return;
  ++x.Sequencia;
  remessa.push_back(kMensagem400.Montar(x));
}

void TFiscBancoUniprime::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  cnab::TFiscContextoRemessa x{*this, Boleto(), Boleto().Cedente};
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  remessa.push_back(kTrailer400.Montar(x));
}

void TFiscBancoUniprime::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string codigo = text::Trim(Campo(header, 27, 20));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 109, 5), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  b.DataCreditoLanc = cnab::Data6(header, 380);
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(primeira, 26, 4));
  const std::string conta = text::Trim(Campo(primeira, 30, 7));
  const std::string contaDigito(Campo(primeira, 37, 1));
  const bool fisica = regras::InteiroOu(Campo(primeira, 2, 2), 0) == 11;
  const std::string doc(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14));
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno && codigo != text::PadLeft(c.CodigoCedente, 20, '0'))
    throw EFiscBoleto("Código da Empresa do arquivo inválido");
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  if (b.LeCedenteRetorno) {
    try {
      c.SetCNPJCPF(doc);
    } catch (const quinvo::Exception&) {
      // An invalid registry number leaves the company's own.
    }
    c.CodigoCedente = codigo;
    c.Nome = nome;
    c.SetAgencia(agencia);
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
  }
  b.ListadeBoletos().clear();
  cnab::TFiscContextoRetorno x{*this, b};
  cnab::LerDetalhes(retorno, 1, retorno.empty() ? 0 : retorno.size() - 1, 1, 1, kRetorno400, x);
}

// ---- CNAB 240 return ----------------------------------------------------------

void TFiscBancoUniprime::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 1, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  const std::string nome = text::Trim(Campo(header, 73, 30));
  const std::string doc = text::UpperLettersAndDigits(Campo(header, 19, 14));
  const std::string convenio = text::Trim(Campo(header, 33, 20));
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno && doc != text::UpperLettersAndDigits(c.CNPJCPF))
    throw EFiscBoleto("CNPJ\\CPF do arquivo inválido");
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    regras::NaLinha(1, [&] { c.SetCNPJCPF(doc); });
    c.Convenio = convenio;
  }
  c.TipoInscricao = regras::InteiroOu(Campo(header, 18, 1), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  b.ListadeBoletos().clear();
  // The 11-digit number of the segments is read with the bank's own width,
  // which stays as it was after the file.
  cnab::TFiscContextoRetorno x{*this, b};
  for (size_t i = 1; i + 1 < retorno.size(); ++i)
    if (Campo(retorno[i], 8, 1) == "3") cnab::LerDetalhes(retorno, i, i + 1, 14, 1, kRetorno240, x);
}

}  // namespace quinvo::boleto
