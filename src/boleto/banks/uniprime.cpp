// Uniprime layout: numbering, barcode, code tables, CNAB 400 and the
// CNAB 240 return.
#include "boleto/banks/uniprime.h"

#include "boleto/banks/cresol_codes.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using Campos = std::vector<TFiscCampoCNAB>;
using T = TFiscTipoOcorrencia;
using cnab::Campo;
using cnab::Centavos;
using cnab::Num;
using cnab::Vezes100;

std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }
std::string Mensagem(const TFiscTitulo& t, size_t i) { return i < t.Mensagem.size() ? t.Mensagem[i] : std::string(); }

struct TFiscCodigoUniprime {
  int codigo;
  T tipo;
};
constexpr TFiscCodigoUniprime kRemessaLida[] = {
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
constexpr TFiscCodigoUniprime kMovimento[] = {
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

const Campos kHeader400 = {
    {1, 11, P::Texto, "01REMESSA01"},      {12, 15, P::Texto, "COBRANCA"},
    {27, 20, P::Numerico, nullptr, "CodigoCedente"}, {47, 30, P::Texto, nullptr, "Cedente"},
    {77, 3, P::Numerico, "099"},           {80, 15, P::Texto, "UNIPRIME"},
    {95, 6, P::Numerico, nullptr, "Data"}, {101, 8, P::Texto, ""},
    {109, 2, P::Texto, "MX"},              {111, 7, P::Numerico, nullptr, "NumeroRemessa"},
    {118, 277, P::Texto, ""},              {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "1"},              {2, 19, P::Texto, ""},
    {21, 1, P::Numerico, "0"},             {22, 3, P::Numerico, nullptr, "Carteira"},
    {25, 5, P::Numerico, nullptr, "Agencia"}, {30, 7, P::Numerico, nullptr, "Conta"},
    {37, 1, P::Texto, nullptr, "ContaDigito"}, {38, 25, P::Texto, nullptr, "SeuNumero"},
    {63, 3, P::Numerico, "000"},           {66, 1, P::Numerico, nullptr, "CodigoMulta"},
    {67, 4, P::Numerico, nullptr, "Multa"}, {71, 11, P::Numerico, nullptr, "NossoNumero"},
    {82, 1, P::Texto, nullptr, "Digito"},  {83, 10, P::Numerico, nullptr, "DescontoDia"},
    {93, 1, P::Numerico, nullptr, "Emissao"}, {94, 12, P::Texto, ""},
    {106, 1, P::Numerico, "2"},            {107, 2, P::Texto, ""},
    {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::Texto, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 8, P::Numerico, "00000000"},     {148, 2, P::Texto, nullptr, "Especie"},
    {150, 1, P::Texto, "N"},               {151, 6, P::Numerico, nullptr, "DataDocumento"},
    {157, 4, P::Numerico, nullptr, "Instrucoes"}, {161, 13, P::Numerico, nullptr, "ValorMora"},
    {174, 6, P::Numerico, nullptr, "DataDesconto"}, {180, 13, P::Numerico, nullptr, "ValorDesconto"},
    {193, 13, P::Numerico, nullptr, "ValorIOF"}, {206, 13, P::Numerico, nullptr, "ValorAbatimento"},
    {219, 2, P::Numerico, nullptr, "TipoSacado"}, {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"},
    {235, 40, P::Texto, nullptr, "NomeSacado"}, {275, 40, P::Texto, nullptr, "Endereco"},
    {315, 12, P::Texto, ""},               {327, 8, P::Texto, nullptr, "CEP"},
    {335, 60, P::Texto, nullptr, "Mensagem"}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kMensagem400 = {
    {1, 1, P::Numerico, "2"},              {2, 80, P::Texto, nullptr, "Mensagem2"},
    {82, 80, P::Texto, nullptr, "Mensagem3"}, {162, 80, P::Texto, nullptr, "Mensagem4"},
    {242, 80, P::Texto, nullptr, "Mensagem5"}, {322, 45, P::Texto, ""},
    {367, 3, P::Numerico, nullptr, "Carteira"}, {370, 5, P::Numerico, nullptr, "Agencia"},
    {375, 7, P::Numerico, nullptr, "Conta"}, {382, 1, P::Texto, nullptr, "ContaDigito"},
    {383, 11, P::Numerico, nullptr, "NossoNumero"}, {394, 1, P::Texto, nullptr, "Digito"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"}};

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
  for (const auto& r : kRemessaLida)
    if (r.codigo == codigo) return r.tipo;
  return T::toRemessaRegistrar;
}
std::string TFiscBancoUniprime::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  for (const auto& m : kMotivos)
    if (m.tipo == tipo && m.codigo == motivo) return m.texto;
  return text::FitLeft(std::to_string(motivo), 2, '0') + " - Outros Motivos";
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoUniprime::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  remessa.push_back(MontarRegistroCNAB(
      400, kHeader400,
      std::vector<std::string>{b.Cedente.CodigoCedente, b.Cedente.Nome, FormatDateTimePattern(b.Relogio(), "ddmmyy"),
                               Num(numeroRemessa)}));
}

void TFiscBancoUniprime::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  // One account digit and the 11-digit number the setter gives: other
  // widths would shift the record.
  if (c.ContaDigito.size() > 1)
    throw EFiscBoleto("Uniprime: Dígito da Conta \"" + c.ContaDigito + "\" com mais de 1 caractere");
  if (t.NossoNumero.size() > 11)
    throw EFiscBoleto(t.Identificacao() + ": Nosso Número \"" + t.NossoNumero + "\" com mais de 11 dígitos");
  const std::string carteira = Num(regras::InteiroOu(text::Trim(t.Carteira), 0));
  const std::string agencia = regras::SemZerosAEsquerda(c.Agencia);
  const std::string conta = regras::SemZerosAEsquerda(c.Conta);
  const std::string digitosNosso = text::OnlyDigits(t.NossoNumero);
  std::string nosso = t.NossoNumero;
  std::string digito = t.NossoNumero.empty() ? "0" : CalcularDigitoVerificador(t);
  if (c.ResponEmissao == TFiscResponEmissao::tbBancoEmite && regras::InteiroOu(digitosNosso, 0) == 0) {
    nosso = text::FitLeft(digitosNosso, 11, '0');
    digito = "0";
  }
  std::string movimento = "01";
  for (const auto& m : kMovimento)
    if (m.tipo == t.OcorrenciaOriginal.Tipo) movimento = text::FitLeft(std::to_string(m.codigo), 2, '0');
  std::string especie = text::Trim(t.EspecieDoc);
  for (const auto& e : kEspecies)
    if (especie == e.sigla) especie = e.codigo;
  std::string instrucoes;
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento)
    instrucoes = "06" + text::FitLeft(Num(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0');
  else if (movimento != "31")
    instrucoes = regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
  else
    instrucoes = "9999";
  const int64_t antes = static_cast<int64_t>(remessa.size());
  remessa.push_back(MontarRegistroCNAB(
      400, kDetalhe400,
      std::vector<std::string>{
          carteira, agencia, conta, c.ContaDigito, t.SeuNumero, t.PercentualMulta > 0 ? "2" : "0",
          Vezes100(t.PercentualMulta), nosso, digito, Centavos(t.ValorDescontoAntDia),
          t.CarteiraEnvio == TFiscCarteiraEnvio::tceCedente ? "2" : "1", movimento, t.NumeroDocumento,
          D6(t.Vencimento), Centavos(t.ValorDocumento), especie, D6(t.DataDocumento), instrucoes,
          Vezes100(t.ValorMoraJuros), t.DataDesconto >= DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "000000",
          Centavos(t.ValorDesconto), Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), regras::TipoSacado(t),
          text::UpperLettersAndDigits(s.CNPJCPF), s.NomeSacado,
          s.Logradouro + " " + s.Numero + " " + s.Bairro + " " + s.Cidade + " " + s.UF, text::OnlyDigits(s.CEP),
          Mensagem(t, 0), Num(antes + 1)}));
  if (t.Mensagem.size() >= 2)
    remessa.push_back(MontarRegistroCNAB(
        400, kMensagem400,
        std::vector<std::string>{Mensagem(t, 1), Mensagem(t, 2), Mensagem(t, 3), Mensagem(t, 4), carteira, agencia,
                                 conta, c.ContaDigito, nosso, digito, Num(antes + 2)}));
}

void TFiscBancoUniprime::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(
      MontarRegistroCNAB(400, kTrailer400, std::vector<std::string>{Num(static_cast<int64_t>(remessa.size()) + 1)}));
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
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(Campo(l, 38, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    int64_t ocorrencia = 0;
    regras::NaLinha(n, [&] { ocorrencia = regras::Inteiro(Campo(l, 109, 2)); });
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(ocorrencia));
    regras::MotivosRetorno400(t, l, ocorrencia, n, [&](int valor) {
      return CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, valor);
    });
    t.DataOcorrencia = cnab::Data6(l, 111);
    if (Campo(l, 147, 2) != "00") t.SetVencimento(cnab::Data6(l, 147));
    t.SetValorDocumento(cnab::Valor(l, 153, 13, n));
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    regras::NaLinha(n, [&] {
      t.SetNossoNumero(std::string(Campo(l, 71, 11)));
      t.SetCarteira(std::string(Campo(l, 22, 3)));
    });
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    if (regras::InteiroOu(Campo(l, 296, 6), 0) != 0) t.DataCredito = cnab::Data6(l, 296);
  }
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
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (Campo(l, 8, 1) != "3") continue;
    const std::string_view segmento = Campo(l, 14, 1);
    if (segmento == "T") {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = std::string(Campo(l, 106, 25));
      t.NumeroDocumento = std::string(Campo(l, 59, 15));
      regras::NaLinha(n, [&] {
        t.SetCarteira(std::string(Campo(l, 58, 1)));
        t.SetNossoNumero(std::string(Campo(l, 38, 11)));
      });
      if (const TFiscData d = cnab::Data8(l, 74)) t.SetVencimento(d);
      t.SetValorDocumento(cnab::Valor(l, 82, 15, n));
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 16, 2), 0)));
      for (size_t p = 214; p <= 222; p += 2) {
        const std::string motivo(Campo(l, p, 2));
        if (text::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(
            t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
      }
    } else if (segmento == "U" && titulo) {
      TFiscTitulo& t = *titulo;
      t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      t.ValorDesconto = cnab::Valor(l, 33, 15, n);
      t.ValorAbatimento = cnab::Valor(l, 48, 15, n);
      t.ValorIOF = cnab::Valor(l, 63, 15, n);
      t.ValorRecebido = cnab::Valor(l, 78, 15, n);
      t.ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      t.ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      if (const TFiscData d = cnab::Data8(l, 138)) t.DataOcorrencia = d;
      if (const TFiscData d = cnab::Data8(l, 146)) t.DataCredito = d;
    }
  }
}

}  // namespace quinvo::boleto
