// Unicred RS: numbering, free field, code tables, the CNAB 400 detail and
// message records and the CNAB 240 segments P, Q and R.
#include "boleto/banks/unicred_rs.h"

#include <cmath>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_reasons.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using Campos = std::vector<TFiscCampoCNAB>;
using T = TFiscTipoOcorrencia;
using cnab::Centavos;
using cnab::Num;
using cnab::Vezes100;

std::string Dois(int n) { return text::PadLeft(std::to_string(n), 2, '0'); }
std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }
std::string D8(TFiscData d) { return regras::Data(d, "ddmmyyyy"); }

struct TFiscOcorrenciaUnicred {
  int codigo;
  T tipo;
  const char* descricao;
};
constexpr TFiscOcorrenciaUnicred kOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, T::toRetornoLiquidado, "06-Liquidação Normal"},
    {9, T::toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"},
    {10, T::toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"},
    {12, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, T::toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, T::toRetornoAcertoControleParticipante, "21-Confirma Recebimento de Instrução de Não Protestar"},
    {24, T::toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"},
    {27, T::toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"},
    {32, T::toRetornoInstrucaoRejeitada, "32-Instrução Rejeitada"},
    {33, T::toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"},
};

struct TFiscComandoUnicred {
  T tipo;
  const char* c240;
  const char* c400;
};
constexpr TFiscComandoUnicred kComandos[] = {
    {T::toRemessaBaixar, "02", "02"},
    {T::toRemessaConcederAbatimento, "04", "04"},
    {T::toRemessaCancelarAbatimento, "05", "05"},
    {T::toRemessaAlterarVencimento, "06", "06"},
    {T::toRemessaAlterarNumeroControle, "01", "08"},
    {T::toRemessaProtestar, "09", "09"},
    {T::toRemessaNaoProtestar, "01", "10"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "25", "18"},
    {T::toRemessaCancelarInstrucaoProtesto, "11", "19"},
    {T::toRemessaAlterarControleParticipante, "22", "01"},
    {T::toRemessaAlterarDadosPagador, "23", "01"},
    {T::toRemessaOutrasOcorrencias, "01", "31"},
    {T::toRemessaPedidoNegativacao, "01", "45"},
    {T::toRemessaExcluirNegativacaoBaixar, "01", "46"},
    {T::toRemessaExcluirNegativacaoManterEmCarteira, "01", "47"},
};

struct TFiscRemessaUnicred {
  int codigo;
  T tipo;
};
constexpr TFiscRemessaUnicred kRemessa[] = {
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

// Rejection reasons: per layout and occurrence the codes the bank lists,
// worded as the FEBRABAN table words them unless the bank words them its
// own way; a group may read its texts without accents.
struct TFiscMotivoProprio {
  int codigo;
  const char* texto;
};
struct TFiscGrupoMotivos {
  TFiscLayoutRemessa layout;
  T tipo;
  std::vector<int> codigos;
  std::vector<TFiscMotivoProprio> proprios;
  bool semAcentos = false;
};
const std::vector<TFiscGrupoMotivos>& GruposMotivos() {
  using L = TFiscLayoutRemessa;
  static const std::vector<TFiscGrupoMotivos> kGrupos = {
      {L::c240, T::toRetornoRegistroConfirmado, {}, {{0, "00-Ocorrencia aceita"}}},
      {L::c240,
       T::toRetornoRegistroRecusado,
       {1,  4,  5,  6,  7,  8,  9,  10, 12, 15, 16, 17, 18, 20, 24, 25, 26, 27, 28, 29, 30,
        33, 34, 37, 38, 39, 40, 41, 45, 46, 47, 48, 52, 57, 58, 59, 60, 63, 79, 80, 86},
       {{1, "01 - Código do Banco Inválido"},
        {15, "15-Data de Vencimento inferior a 5 dias uteis para remessa gráfica"},
        {27, "27\xE2\x80\x93Valor de juros inválido"},
        {28, "28\xE2\x80\x93" "Código do desconto inválido"},
        {29, "29\xE2\x80\x93Valor do desconto maior ou igual ao valor do título"},
        {57, "57\xE2\x80\x93" "Código de Multa inválido"},
        {58, "58\xE2\x80\x93" "Data de Multa inválida"},
        {59, "59\xE2\x80\x93Valor/Percentual da Multa inválido"},
        {79, "79\xE2\x80\x93" "Data de juros de mora inválida"},
        {80, "80\xE2\x80\x93" "Data do desconto inválida"}}},
      {L::c400,
       T::toRetornoAlteracaoOutrosDadosRejeitada,
       {1, 4, 5, 8, 15, 16, 17, 18, 24, 29, 30, 31, 33, 34, 38, 39, 40, 42, 60, 85},
       {{31, "31-Concessão de desconto já existente ( Desconto anterior )"}}},
      {L::c400, T::toRetornoBaixadoInstAgencia, {}, {{0, "00-Baixado comandada"}}},
      {L::c400, T::toRetornoBaixadoViaArquivo, {}, {{0, "00-Ocorrencia aceita"}, {10, "10=Baixa comandada pelo cliente"}}},
      {L::c400,
       T::toRetornoBaixaRejeitada,
       {4, 8, 10, 15, 40, 60, 85},
       {{7, "07-Agencia\\Conta\\Digito invalidos"}, {77, "70-Transferencia para desconto nao permitido para a carteira"}},
       true},
      {L::c400, T::toRetornoDesagendamentoDebitoAutomatico, {}, {}},
      {L::c400, T::toRetornoEntradaRejeitaCEPIrregular, {}, {{0, "00-CEP invalido"}}},
      {L::c400,
       T::toRetornoInstrucaoRejeitada,
       {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29,
        30, 33, 34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 60, 85, 86},
       {{31, "31-Concessão de desconto - Já existe desconto anterior"}}},
      {L::c400,
       T::toRetornoLiquidado,
       {},
       {{0, "00-Titulo pago com dinheiro"}, {15, "15-Titulo pago com cheque"}, {42, "42-Rateio nao efetuado"}}},
      {L::c400, T::toRetornoLiquidadoEmCartorio, {}, {{0, "00-Pago com dinheiro"}, {15, "15-Pago com cheque"}}},
      {L::c400, T::toRetornoRegistroConfirmado, {}, {{0, "00-Ocorrencia aceita"}}},
      {L::c400,
       T::toRetornoRegistroRecusado,
       {2, 3, 4, 5, 7, 8, 9, 10, 16, 18, 20, 21, 22, 24, 38, 45, 46, 47, 48, 63},
       {{44, "44-Agencia cedente nao prevista"}},
       true},
  };
  return kGrupos;
}

// ---- records ----------------------------------------------------------------

const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "1"}, {2, 5, P::Numerico, nullptr, "Agencia"}, {7, 1, P::Texto, nullptr, "AgenciaDigito"},
    {8, 12, P::Numerico, nullptr, "Conta"}, {20, 1, P::Texto, nullptr, "ContaDigito"}, {21, 1, P::Numerico, "0"},
    {22, 3, P::Numerico, nullptr, "Carteira"}, {25, 13, P::Texto, nullptr, "Empresa"},
    {38, 25, P::Texto, nullptr, "SeuNumero"}, {63, 3, P::Numerico, "091"}, {66, 2, P::Numerico, "00"},
    {68, 15, P::Numerico, nullptr, "NossoNumero"}, {83, 10, P::Numerico, nullptr, "DescontoAntDia"},
    {93, 1, P::Numerico, "0"}, {94, 12, P::Texto, ""}, {106, 1, P::Numerico, "0"}, {107, 2, P::Texto, ""},
    {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::Texto, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 11, P::Numerico, "0"}, {151, 6, P::Numerico, nullptr, "DataDocumento"},
    {157, 4, P::Numerico, nullptr, "Instrucoes"}, {161, 13, P::Numerico, nullptr, "ValorMora"},
    {174, 6, P::Numerico, nullptr, "DataDesconto"}, {180, 13, P::Numerico, nullptr, "ValorDesconto"},
    {193, 10, P::Numerico, nullptr, "NossoNumero2"}, {203, 1, P::Numerico, nullptr, "Digito"},
    {204, 2, P::Numerico, "00"}, {206, 13, P::Numerico, nullptr, "ValorAbatimento"},
    {219, 2, P::Numerico, nullptr, "TipoSacado"}, {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"},
    {235, 40, P::Texto, nullptr, "NomeSacado"}, {275, 40, P::Texto, nullptr, "Endereco"},
    {315, 12, P::Texto, nullptr, "Bairro"}, {327, 8, P::Texto, nullptr, "CEP"}, {335, 20, P::Texto, nullptr, "Cidade"},
    {355, 2, P::Texto, nullptr, "UF"}, {357, 38, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
// The message record "2", shaped for an 11-digit nosso número: a shorter
// one is zero-filled so the record keeps its 400 positions.
const Campos kMensagem400 = {
    {1, 1, P::Numerico, "2"}, {2, 80, P::Texto, nullptr, "Mensagem2"}, {82, 80, P::Texto, nullptr, "Mensagem3"},
    {162, 80, P::Texto, nullptr, "Mensagem4"}, {242, 80, P::Texto, nullptr, "Mensagem5"},
    {322, 6, P::Numerico, "000000"}, {328, 13, P::Numerico, "0"}, {341, 6, P::Numerico, "000000"},
    {347, 13, P::Numerico, "0"}, {360, 7, P::Texto, ""}, {367, 3, P::Numerico, nullptr, "Carteira"},
    {370, 5, P::Numerico, nullptr, "Agencia"}, {375, 7, P::Numerico, nullptr, "Conta"},
    {382, 1, P::Texto, nullptr, "ContaDigito"}, {383, 12, P::Numerico, nullptr, "NossoNumero"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};

const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Texto, nullptr, "AgenciaDigito"},
          {24, 12, P::Numerico, nullptr, "Conta"}, {36, 1, P::Numerico, nullptr, "ContaDigito"},
          {37, 1, P::Numerico, "0"}, {38, 11, P::Numerico, nullptr, "NossoNumero"}, {49, 8, P::Texto, ""},
          {57, 2, P::Numerico, nullptr, "Carteira"}, {59, 4, P::Texto, ""},
          {63, 15, P::Texto, nullptr, "NumeroDocumento"}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 6, P::Texto, ""}, {107, 1, P::Texto, "N"},
          {108, 1, P::Texto, nullptr, "Caucionada"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Numerico, nullptr, "CodigoMora"},
          {119, 8, P::Texto, ""}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Texto, ""},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 1, P::Numerico, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 4, P::Texto, ""}, {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Numerico, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"},
          {154, 1, P::Numerico, nullptr, "TipoAvalista"}, {155, 15, P::Numerico, nullptr, "CNPJCPFAvalista"},
          {170, 40, P::Texto, nullptr, "NomeAvalista"}, {210, 31, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 48, P::Texto, ""}, {66, 1, P::Numerico, nullptr, "CodigoMulta"}, {67, 8, P::Texto, ""},
          {75, 15, P::Numerico, nullptr, "Multa"}, {90, 151, P::Texto, ""}});

}  // namespace

std::span<const TFiscCampoCNAB> UnicredRSRegistro400(char registro) {
  switch (registro) {
    case '1': return kDetalhe400;
    case '2': return kMensagem400;
    default: return {};
  }
}
std::span<const TFiscCampoCNAB> UnicredRSRegistro240(char registro) {
  switch (registro) {
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'R': return kSegmentoR;
    default: return {};
  }
}

TFiscBancoUnicredRS::TFiscBancoUnicredRS(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 4;
  Nome = "UNICRED";
  Numero = 91;
  TamanhoMaximoNossoNum = 10;
  TamanhoAgencia = 4;
  TamanhoConta = 7;
  TamanhoCarteira = 3;
  CodParametroMovimento = "113";
  ModuloMultiplicadorInicial = 0;
  ModuloMultiplicadorFinal = 7;
}

std::string TFiscBancoUnicredRS::MontarDoctoDigitoVerificador(const TFiscTitulo& titulo) {
  return text::FitLeft(text::Trim(titulo.Carteira), 3, '0').substr(1, 2) + titulo.NossoNumero;
}

std::string TFiscBancoUnicredRS::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return text::FitLeft(text::Trim(titulo.Carteira), 3, '0').substr(1, 2) + "/" + titulo.NossoNumero + "-" +
         CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoUnicredRS::DefineCampoLivreCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string conta = c.Conta + c.ContaDigito;
  return text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0') +
         text::FitLeft(conta.size() > 10 ? conta.substr(conta.size() - 10) : conta, 10, '0') +
         text::FitLeft(titulo.NossoNumero, 10, '0') + CalcularDigitoVerificador(titulo);
}

bool TFiscBancoUnicredRS::ValidarDadosRetorno(const std::string& agencia, const std::string& conta,
                                              const std::string& cnpjcpf, bool conferirCodigo) {
  std::string semZeros(text::TrimLeftView(conta, "0"));
  if (semZeros.empty() && !conta.empty()) semZeros = "0";
  return TFiscBancoClass::ValidarDadosRetorno(agencia, semZeros, cnpjcpf, conferirCodigo);
}

std::string TFiscBancoUnicredRS::DefineCodigoCedente240() { return Boleto().Cedente.CodigoCedente; }

std::string TFiscBancoUnicredRS::DefineCodigoMoraJuros(const TFiscTitulo& titulo) {
  switch (titulo.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjValorDia: return "1";
    case TFiscCodigoJuros::cjTaxaMensal: return "2";
    case TFiscCodigoJuros::cjTaxaDiaria: return "4";
    default: return "5";
  }
}
std::string TFiscBancoUnicredRS::DefineCodigoDesconto(const TFiscTitulo& titulo) {
  return titulo.CodigoDesconto == TFiscCodigoDesconto::cdSemDesconto ? "0" : "1";
}
std::string TFiscBancoUnicredRS::DefineCodigoMulta(const TFiscTitulo& titulo) {
  switch (titulo.CodigoMulta) {
    case TFiscCodigoMulta::cmValorFixo: return "1";
    case TFiscCodigoMulta::cmPercentual: return "2";
    default: return "3";
  }
}

std::string TFiscBancoUnicredRS::DefineNossoNumeroEDigito(const TFiscTitulo& titulo) {
  if (Boleto().Cedente.ResponEmissao == TFiscResponEmissao::tbBancoEmite)
    return std::string(static_cast<size_t>(TamanhoMaximoNossoNum), '0') + "0";
  return titulo.NossoNumero + (titulo.NossoNumero.empty() ? "0" : CalcularDigitoVerificador(titulo));
}

int TFiscBancoUnicredRS::PosicaoNaLista(const TFiscTitulo& titulo) const {
  const auto& lista = Boleto().ListadeBoletos();
  for (size_t i = 0; i < lista.size(); ++i)
    if (lista[i].get() == &titulo) return static_cast<int>(i);
  return 0;
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoUnicredRS::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.tipo;
  return T::toRetornoOutrasOcorrencias;
}
std::string TFiscBancoUnicredRS::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo) return Dois(o.codigo);
  return "02";
}
std::string TFiscBancoUnicredRS::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.descricao;
  return {};
}
TFiscTipoOcorrencia TFiscBancoUnicredRS::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const auto& r : kRemessa)
    if (r.codigo == codigo) return r.tipo;
  return T::toRemessaRegistrar;
}
std::string TFiscBancoUnicredRS::TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) {
  const bool c240 = Boleto().LayoutRemessa == TFiscLayoutRemessa::c240;
  for (const auto& c : kComandos)
    if (c.tipo == tipo) return c240 ? c.c240 : c.c400;
  return "01";
}

std::string TFiscBancoUnicredRS::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  const TFiscLayoutRemessa layout = Boleto().LayoutRemessa;
  const std::string outros = Dois(motivo) + " - Outros Motivos";
  for (const TFiscGrupoMotivos& g : GruposMotivos()) {
    if (g.layout != layout || g.tipo != tipo) continue;
    for (const auto& p : g.proprios)
      if (p.codigo == motivo) return p.texto;
    for (int c : g.codigos) {
      if (c != motivo) continue;
      const auto& febraban = MotivosRejeicaoCNAB240();
      const auto it = febraban.find(motivo);
      if (it == febraban.end()) return outros;
      const std::string texto = Dois(motivo) + "-" + it->second;
      return g.semAcentos ? dfe::texto::RetirarAcentos(texto) : texto;
    }
    return outros;
  }
  return layout == TFiscLayoutRemessa::c240 ? std::string() : outros;
}

// ---- CNAB 400 ---------------------------------------------------------------

std::string TFiscBancoUnicredRS::MontaInstrucoesCNAB400(TFiscTitulo& t, int registros) {
  if (t.Mensagem.size() < 2) return {};
  const TFiscCedente& c = Boleto().Cedente;
  auto linha = [&](size_t i) { return i < t.Mensagem.size() ? t.Mensagem[i] : std::string(); };
  const std::vector<std::string> v{linha(1),
                                   linha(2),
                                   linha(3),
                                   linha(4),
                                   regras::SemZerosAEsquerda(t.Carteira),
                                   regras::SemZerosAEsquerda(c.Agencia),
                                   regras::SemZerosAEsquerda(c.Conta),
                                   c.ContaDigito,
                                   DefineNossoNumeroEDigito(t),
                                   Num(registros + 1)};
  return MontarRegistroCNAB(400, kMensagem400, v);
}

void TFiscBancoUnicredRS::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  const std::string agencia = text::FitLeft(regras::SemZerosAEsquerda(c.Agencia), 5, '0');
  const std::string contaDigitos = regras::SemZerosAEsquerda(c.Conta);
  // The company identification holds the account in 7 digits: a longer one
  // would shift the record.
  if (contaDigitos.size() > 7)
    throw EFiscBoleto("Unicred: a Conta do beneficiário \"" + c.Conta + "\" tem mais de 7 dígitos");
  const std::string conta = text::PadLeft(contaDigitos, 7, '0');
  const std::string digito = c.ContaDigito.substr(0, std::min<size_t>(1, c.ContaDigito.size()));
  const std::string nossoDigito = DefineNossoNumeroEDigito(t);
  const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  const std::vector<std::string> v{
      agencia, c.AgenciaDigito, conta, c.ContaDigito, regras::SemZerosAEsquerda(t.Carteira),
      agencia + conta + digito, t.SeuNumero, nossoDigito, Centavos(t.ValorDescontoAntDia), movimento,
      t.NumeroDocumento, D6(t.Vencimento), Centavos(t.ValorDocumento), D6(t.DataDocumento),
      regras::InstrucoesProtestoBaixa(t, movimento), Vezes100(t.ValorMoraJuros), D6(t.DataDesconto),
      Centavos(t.ValorDesconto), nossoDigito.substr(0, nossoDigito.size() - 1), nossoDigito.substr(nossoDigito.size() - 1),
      Centavos(t.ValorAbatimento), regras::TipoSacado(t), Doc(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero,
      s.Bairro, s.CEP, s.Cidade, s.UF, Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(MontarRegistroCNAB(400, kDetalhe400, v));
  const std::string mensagens = MontaInstrucoesCNAB400(t, static_cast<int>(remessa.size()));
  if (!mensagens.empty()) remessa.push_back(mensagens);
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoUnicredRS::ValorMulta240(const TFiscTitulo& t, const std::string& codigo, bool truncar) const {
  if (codigo == "2" || (codigo == "1" && t.MultaValorFixo)) return Vezes100(t.PercentualMulta);
  if (codigo == "1") {
    const double centavos = t.PercentualMulta * (static_cast<double>(t.ValorDocumento) / kMoedaUnidade);
    return Num(static_cast<int64_t>(truncar ? std::trunc(centavos + 1e-9) : std::nearbyint(centavos)));
  }
  return "0";
}

std::string TFiscBancoUnicredRS::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  const int base = 3 * PosicaoNaLista(t);
  const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  std::vector<std::string> registros;
  auto segmento = [&](const Campos& campos, int numero, std::vector<std::string> resto) {
    std::vector<std::string> v{"091", Num(base + numero), movimento};
    v.insert(v.end(), resto.begin(), resto.end());
    registros.push_back(MontarRegistroCNAB(240, campos, v));
  };
  const bool protesto = t.DataProtesto > 0 && t.DiasDeProtesto > 0;
  const std::string codigoProtesto = protesto ? regras::TipoDiasProtesto(t) : "3";
  segmento(kSegmentoP, 1,
           {c.Agencia, c.AgenciaDigito, c.Conta, c.ContaDigito, text::PadRight(DefineNossoNumeroEDigito(t), 11, '0'),
            regras::SemZerosAEsquerda(t.Carteira), t.NumeroDocumento, D8(t.Vencimento), Centavos(t.ValorDocumento), " ",
            t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D8(t.DataDocumento), DefineCodigoMoraJuros(t),
            t.ValorMoraJuros > 0 ? Vezes100(t.ValorMoraJuros) : "0", DefineCodigoDesconto(t),
            t.ValorDesconto > 0 && t.DataDesconto > 0 ? D8(t.DataDesconto) : "00000000",
            t.ValorDesconto > 0 ? Centavos(t.ValorDesconto) : "0", Centavos(t.ValorAbatimento), t.SeuNumero,
            codigoProtesto, codigoProtesto == "3" ? "00" : Num(t.DiasDeProtesto)});
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  segmento(kSegmentoQ, 2,
           {s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(s.CNPJCPF), s.NomeSacado,
            s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro, text::OnlyDigits(s.CEP), s.Cidade, s.UF,
            a.Pessoa == TFiscPessoa::pJuridica ? "2" : a.CNPJCPF.empty() ? "0" : "1", Doc(a.CNPJCPF), a.NomeAvalista});
  if (t.PercentualMulta > 0) {
    const std::string codigo = DefineCodigoMulta(t);
    segmento(kSegmentoR, 3, {codigo, ValorMulta240(t, codigo, false)});
  }
  return regras::Linhas(registros);
}

}  // namespace quinvo::boleto
