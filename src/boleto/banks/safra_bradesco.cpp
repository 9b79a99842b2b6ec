// Bradesco layout for Safra accounts: numbering, barcode, code tables and
// CNAB 400.
#include "boleto/banks/safra_bradesco.h"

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

std::string Dois(int n) { return text::PadLeft(std::to_string(n), 2, '0'); }
std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }

struct TFiscOcorrenciaSB {
  int codigo;
  T tipo;
  const char* descricao;
};
constexpr TFiscOcorrenciaSB kOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, "06-Liquidacao Normal"},
    {7, T::toRetornoLiquidadoParcialmente, "07-Liquidacao Parcial"},
    {9, T::toRetornoBaixaAutomatica, "09-Baixado Automaticamente"},
    {10, T::toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instrucoes"},
    {11, T::toRetornoTituloEmSer, "11-Titulos em Ser (Para Arquivo Mensal)"},
    {12, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, T::toRetornoLiquidadoEmCartorio, "15-Liquidacao em Cartorio"},
    {16, T::toRetornoBaixadoFrancoPagamento, "16-Baixado por Entrega Franco de Pagamento"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmacao de Instrucao de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmacao de Instrucao de Sustacao de Protesto"},
    {23, T::toRetornoEncaminhadoACartorio, "23-Titulo Enviado a Cartorio"},
    {40, T::toRetornoBaixaPorProtesto, "40-Baixa de Titulo Protestado"},
    {41, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "41-Liquidacao de Titulo Baixado"},
    {42, T::toRetornoRetiradoDeCartorio, "42-Titulo Retirado do Cartorio"},
    {43, T::toRetornoDespesasProtesto, "43-Despesa de Cartorio"},
};
struct TFiscRemessaSB {
  int codigo;
  T tipo;
  bool lido;
};
constexpr TFiscRemessaSB kRemessa[] = {
    {2, T::toRemessaBaixar, true},          {4, T::toRemessaConcederAbatimento, true},
    {5, T::toRemessaCancelarAbatimento, true}, {6, T::toRemessaAlterarVencimento, true},
    {7, T::toRemessaAlterarUsoEmpresa, true}, {8, T::toRemessaAlterarSeuNumero, true},
    {9, T::toRemessaProtestar, true},       {10, T::toRemessaNaoProtestar, true},
    {11, T::toRemessaDispensarJuros, true}, {16, T::toRemessaCobrarJurosMora, false},
    {31, T::toRemessaAlterarValorTitulo, false},
};
struct TFiscMotivoSB {
  int codigo;
  const char* texto;
};
// The reasons the bank words (keyed by the code alone).
constexpr TFiscMotivoSB kMotivos[] = {
    {1, "001-Moeda Invalida"},
    {8, "008-Valor Juros ao Dia Maior que 5% do Valor do Titulo"},
    {16, "016-CEP Nao Consta na Tabela Safra"},
    {28, "028-Nosso Numero Nao Numerico ou Zerado"},
    {29, "029-Nosso Numero com Digito de Controle Errado"},
    {57, "057-Cliente Bloqueado (Quando Operacao de Desconto e Cliente Sem Numero de Bordero Disponivel)"},
    {99, "099-Inclusao de Terceira Moeda Invalida"},
    {115, "115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)"},
};

const Campos kHeader400 = {
    {1, 19, P::Texto, "01REMESSA01COBRANCA"}, {20, 7, P::Texto, ""}, {27, 14, P::Numerico, nullptr, "CodigoCedente"},
    {41, 6, P::Texto, ""}, {47, 30, P::Texto, nullptr, "Cedente"}, {77, 3, P::Numerico, "422"},
    {80, 11, P::Texto, "BANCO SAFRA"}, {91, 4, P::Texto, ""}, {95, 6, P::Numerico, nullptr, "Data"},
    {101, 291, P::Texto, ""}, {392, 3, P::Numerico, nullptr, "NumeroRemessa"}, {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "1"}, {2, 2, P::Numerico, nullptr, "TipoSacado"}, {4, 14, P::Numerico, nullptr, "CNPJCPF"},
    {18, 14, P::Numerico, nullptr, "CodigoCedente"}, {32, 31, P::Texto, ""}, {63, 9, P::Numerico, nullptr, "NossoNumero"},
    {72, 30, P::Texto, ""}, {102, 1, P::Numerico, "0"}, {103, 2, P::Numerico, "00"}, {105, 1, P::Texto, ""},
    {106, 2, P::Numerico, nullptr, "DiasProtesto"}, {108, 1, P::Numerico, nullptr, "Caracteristica"},
    {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::Texto, nullptr, "SeuNumero"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 3, P::Numerico, "237"}, {143, 5, P::Texto, nullptr, "Agencia"}, {148, 2, P::Texto, nullptr, "Especie"},
    {150, 1, P::Texto, nullptr, "Aceite"}, {151, 6, P::Numerico, nullptr, "DataDocumento"},
    {157, 2, P::Numerico, nullptr, "Instrucao1"}, {159, 2, P::Numerico, nullptr, "Instrucao2"},
    {161, 13, P::Numerico, nullptr, "ValorMora"}, {174, 6, P::Numerico, nullptr, "DataDesconto"},
    {180, 13, P::Numerico, nullptr, "ValorDesconto"}, {193, 13, P::Numerico, "0"},
    {206, 6, P::Numerico, nullptr, "DataMulta"}, {212, 4, P::Numerico, nullptr, "Multa"},
    {216, 3, P::Numerico, nullptr, "ValorAbatimento"}, {219, 2, P::Numerico, nullptr, "TipoSacado2"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"}, {235, 40, P::Texto, nullptr, "NomeSacado"},
    {275, 40, P::Texto, nullptr, "Endereco"}, {315, 10, P::Texto, nullptr, "Bairro"}, {325, 2, P::Texto, ""},
    {327, 8, P::Texto, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"}, {350, 2, P::Texto, nullptr, "UF"},
    {352, 30, P::Texto, nullptr, "Avalista"}, {382, 7, P::Texto, ""}, {389, 3, P::Numerico, "422"},
    {392, 3, P::Numerico, nullptr, "NumeroRemessa"}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {
    {1, 1, P::Numerico, "9"}, {2, 367, P::Texto, ""}, {369, 8, P::Numerico, nullptr, "Quantidade"},
    {377, 15, P::Numerico, nullptr, "Valor"}, {392, 3, P::Numerico, nullptr, "NumeroRemessa"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};

}  // namespace

std::span<const TFiscCampoCNAB> SafraBradescoRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '1': return kDetalhe400;
    case '9': return kTrailer400;
    default: return {};
  }
}

TFiscBancoSafraBradesco::TFiscBancoSafraBradesco(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 2;
  Nome = "Banco Safra";
  Numero = 237;
  TamanhoMaximoNossoNum = 9;
  TamanhoAgencia = 4;
  TamanhoConta = 7;
  TamanhoCarteira = 2;
  NumeroCorrespondente = 422;
}

std::string TFiscBancoSafraBradesco::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorFinal(7);
  Modulo.SetDocumento(titulo.Carteira + FormatarDataBoleto(titulo.DataDocumento, "yy") + titulo.NossoNumero);
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

std::string TFiscBancoSafraBradesco::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.Carteira + "/" + FormatarDataBoleto(titulo.DataDocumento, "yy") + " " + titulo.NossoNumero + "-" +
         CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoSafraBradesco::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + c.Conta + "-" + c.ContaDigito;
}

std::string TFiscBancoSafraBradesco::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string conta = c.Conta.size() > 7 ? c.Conta.substr(c.Conta.size() - 7) : c.Conta;
  const std::string livre = text::FitLeft(Doc(c.Agencia), 4, '0') + titulo.Carteira +
                            FormatarDataBoleto(titulo.DataDocumento, "yy") + titulo.NossoNumero +
                            text::FitLeft(conta, 7, '0') + "0";
  // Carteira and number go as stored: any other width would shift the field.
  if (livre.size() != 25)
    throw EFiscBoleto("Banco Safra: Carteira \"" + titulo.Carteira + "\" e Nosso Número \"" + titulo.NossoNumero +
                      "\" não formam o campo livre de 25 posições");
  const std::string semDigito = "2379" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + livre;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

TFiscTipoOcorrencia TFiscBancoSafraBradesco::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.tipo;
  return T::toRetornoOutrasOcorrencias;
}
std::string TFiscBancoSafraBradesco::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo) return Dois(o.codigo);
  return "02";
}
std::string TFiscBancoSafraBradesco::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.descricao;
  return {};
}
TFiscTipoOcorrencia TFiscBancoSafraBradesco::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const auto& r : kRemessa)
    if (r.codigo == codigo && r.lido) return r.tipo;
  return T::toRemessaRegistrar;
}
std::string TFiscBancoSafraBradesco::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia, int motivo) {
  for (const auto& m : kMotivos)
    if (m.codigo == motivo) return m.texto;
  return text::PadLeft(std::to_string(motivo), 3, '0') + " - Outros Motivos";
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoSafraBradesco::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  // Three positions carry the file number: a larger one would be cut to
  // another file's number.
  if (numeroRemessa > 999)
    throw EFiscBoleto("Banco Safra: o número da remessa (" + std::to_string(numeroRemessa) +
                      ") excede as 3 posições do arquivo CNAB 400");
  TFiscBoleto& b = Boleto();
  FNumeroRemessa = numeroRemessa;
  fQuantidadeTitulos = 0;
  fValorTotalTitulos = 0;
  remessa.push_back(MontarRegistroCNAB(400, kHeader400,
                                       std::vector<std::string>{b.Cedente.CodigoCedente, b.Cedente.Nome,
                                                                FormatDateTimePattern(b.Relogio(), "ddmmyy"),
                                                                Num(numeroRemessa)}));
}

void TFiscBancoSafraBradesco::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  const std::string pessoa = s.Pessoa == TFiscPessoa::pFisica ? "01" : s.Pessoa == TFiscPessoa::pJuridica ? "02" : "03";
  std::string movimento = "01";
  for (const auto& r : kRemessa)
    if (r.tipo == t.OcorrenciaOriginal.Tipo) movimento = Dois(r.codigo);
  static const std::pair<const char*, const char*> kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},
                                                                  {"RC", "05"}, {"DS", "09"}};
  std::string especie = t.EspecieDoc;
  for (const auto& [sigla, codigo] : kEspecies)
    if (text::UpperAscii(t.EspecieDoc) == sigla) especie = codigo;
  const bool protesto = text::UpperAscii(text::Trim(t.Instrucao2)) == "10" && t.DataProtesto > 0 &&
                        t.DataProtesto > t.Vencimento;
  remessa.push_back(MontarRegistroCNAB(
      400, kDetalhe400,
      std::vector<std::string>{
          pessoa, Doc(c.CNPJCPF), c.CodigoCedente, t.NossoNumero,
          protesto ? Num(regras::Dias(t.Vencimento, t.DataProtesto)) : "00",
          c.CaracTitulo == TFiscCaracTitulo::tcVinculada ? "2" : "1", movimento, t.SeuNumero, D6(t.Vencimento),
          Centavos(t.ValorDocumento), text::PadRight(c.Agencia + c.AgenciaDigito, 5, '0').substr(0, 5), especie,
          t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D6(t.DataDocumento), text::Trim(t.Instrucao1),
          text::Trim(t.Instrucao2), Vezes100(t.ValorMoraJuros), t.DataDesconto > 0 ? D6(t.DataDesconto) : "000000",
          Centavos(t.ValorDesconto), t.DataMulta > 0 ? D6(t.DataMulta) : "000000", Vezes100(t.PercentualMulta),
          Centavos(t.ValorAbatimento), pessoa, Doc(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero, s.Bairro,
          text::PadRight(Doc(s.CEP), 8, '0'), s.Cidade, s.UF, s.SacadoAvalista.NomeAvalista, Num(FNumeroRemessa),
          Num(static_cast<int64_t>(remessa.size()) + 1)}));
  fValorTotalTitulos += t.ValorDocumento;
  ++fQuantidadeTitulos;
}

void TFiscBancoSafraBradesco::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(MontarRegistroCNAB(
      400, kTrailer400,
      std::vector<std::string>{Num(fQuantidadeTitulos), Centavos(fValorTotalTitulos), Num(FNumeroRemessa),
                               Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

std::string TFiscBancoSafraBradesco::GerarRegistroHeader240(int) {
  throw EFiscBoleto("CNAB 240 não implementado para esse Banco!");
}

void TFiscBancoSafraBradesco::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != NumeroCorrespondente)
    throw EFiscBoleto(b.NomeArqRetorno + " não é um arquivo de retorno do " + Nome);
  const std::string codigo = text::Trim(Campo(header, 27, 14));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string conta = text::Trim(Campo(header, 32, 7));
  const std::string contaDigito = text::Trim(Campo(header, 40, 1));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 392, 3), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const bool fisica = regras::InteiroOu(Campo(primeira, 2, 2), 0) == 1;
  const std::string doc(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14));
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno && text::PadLeft(c.CodigoCedente, 14, '0') != codigo)
    throw EFiscBoleto("Código da Empresa do arquivo inválido.");
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  if (b.LeCedenteRetorno) {
    regras::NaLinha(2, [&] { c.SetCNPJCPF(doc); });
    c.CodigoCedente = codigo;
    c.Nome = nome;
    c.SetAgencia(agencia);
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
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 109, 2), 0)));
    const int64_t motivo = regras::InteiroOu(Campo(l, 105, 3), 0);
    if (motivo > 0) {
      t.MotivoRejeicaoComando.push_back(std::string(Campo(l, 105, 3)));
      t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(motivo)));
    }
    t.DataOcorrencia = cnab::Data6(l, 111);
    if (Campo(l, 147, 2) != "00") t.SetVencimento(cnab::Data6(l, 147));
    t.SetValorDocumento(cnab::Valor(l, 153, 13, n));
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    regras::NaLinha(n, [&] {
      t.SetNossoNumero(std::string(Campo(l, 63, 9)));
      t.SetCarteira(std::string(Campo(l, 108, 1)));
    });
    if (regras::InteiroOu(Campo(l, 296, 6), 0) != 0) t.DataCredito = cnab::Data6(l, 296);
  }
}

}  // namespace quinvo::boleto
