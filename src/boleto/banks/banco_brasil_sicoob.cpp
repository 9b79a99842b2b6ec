// Banco do Brasil for Sicoob accounts: numbering, barcode, code tables and
// CNAB 240.
#include "boleto/banks/banco_brasil_sicoob.h"

#include <cstdlib>

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_reasons.h"
#include "boleto/core/cnab_writing.h"
#include "boleto/core/title_place.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// The detail's texts go as keyed (no case change, accents kept), right-
// aligned in blanks where the layout says so.
std::string ADireita(std::string_view s, size_t n) { return text::FitLeft(s, n, ' '); }

// Code, the type read, the type written ("same" when equal; none written as
// toTipoOcorrenciaNenhum), description.
struct TFiscOcorrenciaBBS {
  int codigo;
  T lido;
  T escrito;
  const char* descricao;
};
constexpr T kNada = T::toTipoOcorrenciaNenhum;
constexpr T kOutras = T::toRetornoOutrasOcorrencias;
constexpr TFiscOcorrenciaBBS kOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, T::toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título"},
    {3, T::toRetornoComandoRecusado, T::toRetornoComandoRecusado, "03-Comando recusado"},
    {5, T::toRetornoLiquidadoSemRegistro, T::toRetornoLiquidadoSemRegistro, "05-Liquidado sem registro"},
    {6, T::toRetornoLiquidado, T::toRetornoLiquidado, "06-Liquidação Normal"},
    {7, T::toRetornoLiquidadoPorConta, T::toRetornoLiquidadoPorConta, "07-Liquidação por Conta"},
    {8, kOutras, kNada, "08-Liquidação por Saldo"},
    {9, T::toRetornoBaixado, T::toRetornoBaixado, "09-Baixa de Título"},
    {10, T::toRetornoBaixaSolicitada, T::toRetornoBaixaSolicitada, "10-Baixa Solicitada"},
    {11, T::toRetornoTituloEmSer, T::toRetornoTituloEmSer, "11-Titulos em Ser"},
    {12, T::toRetornoAbatimentoConcedido, T::toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, T::toRetornoAbatimentoCancelado, T::toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, T::toRetornoVencimentoAlterado, T::toRetornoVencimentoAlterado, "14-Alteração de Vencimento do Titulo"},
    {15, T::toRetornoLiquidadoEmCartorio, T::toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, kOutras, kNada, "16-Confirmação de alteração de juros de mora"},
    {19, T::toRetornoRecebimentoInstrucaoProtestar, T::toRetornoRecebimentoInstrucaoProtestar,
     "19-Confirmação de recebimento de instruções para protesto"},
    {20, kOutras, T::toRetornoDebitoEmConta, "20-Débito em Conta"},
    {21, T::toRetornoRecebimentoInstrucaoAlterarNomeSacado, T::toRetornoRecebimentoInstrucaoAlterarNomeSacado,
     "21-Alteração do Nome do Sacado"},
    {22, T::toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, T::toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
     "22-Alteração do Endereço do Sacado"},
    {23, T::toRetornoEncaminhadoACartorio, T::toRetornoEncaminhadoACartorio, "23-Indicação de encaminhamento a cartório"},
    {24, T::toRetornoProtestoSustado, T::toRetornoProtestoSustado, "24-Sustar Protesto"},
    {25, T::toRetornoJurosDispensados, T::toRetornoJurosDispensados, "25-Dispensar Juros"},
    {26, kOutras, kNada, "26-Alteração do número do título dado pelo Cedente (Seu número) - 10 e 15 posições"},
    {28, T::toRetornoManutencaoTituloVencido, T::toRetornoManutencaoTituloVencido, "28-Manutenção de titulo vencido"},
    {31, T::toRetornoDescontoConcedido, T::toRetornoDescontoConcedido, "31-Conceder desconto"},
    {32, kOutras, T::toRetornoDescontoCancelado, "32-Não conceder desconto"},
    {33, kOutras, kNada, "33-Retificar desconto"},
    {34, kOutras, kNada, "34-Alterar data para desconto"},
    {35, kOutras, kNada, "35-Cobrar multa"},
    {36, kOutras, kNada, "36-Dispensar multa"},
    {37, kOutras, kNada, "37-Dispensar indexador"},
    {38, kOutras, kNada, "38-Dispensar prazo limite para recebimento"},
    {39, kOutras, kNada, "39-Alterar prazo limite para recebimento"},
    {41, kOutras, T::toRetornoAcertoControleParticipante, "41-Alteração do número do controle do participante (25 posições)"},
    {42, kOutras, kNada, "42-Alteração do número do documento do sacado (CNPJ/CPF)"},
    {44, kOutras, kNada, "44-Título pago com cheque devolvido"},
    {46, kOutras, T::toRetornoTituloPagoEmCheque, "46-Título pago com cheque, aguardando compensação"},
    {72, kOutras, T::toRetornoTipoCobrancaAlterado, "72-Alteração de tipo de cobrança"},
    {96, T::toRetornoDespesasProtesto, T::toRetornoDespesasProtesto, "96-Despesas de Protesto"},
    {97, T::toRetornoDespesasSustacaoProtesto, T::toRetornoDespesasSustacaoProtesto, "97-Despesas de Sustação de Protesto"},
    {98, T::toRetornoDebitoCustasAntecipadas, T::toRetornoDebitoCustasAntecipadas, "98-Débito de Custas Antecipadas"},
};
struct TFiscRemessaBBS {
  int codigo;
  T tipo;
};
constexpr TFiscRemessaBBS kRemessa[] = {
    {2, T::toRemessaBaixar},          {4, T::toRemessaConcederAbatimento}, {5, T::toRemessaCancelarAbatimento},
    {6, T::toRemessaAlterarVencimento}, {7, T::toRemessaConcederDesconto},   {8, T::toRemessaCancelarDesconto},
    {9, T::toRemessaProtestar},       {10, T::toRemessaCancelarInstrucaoProtestoBaixa},
    {31, T::toRemessaOutrasOcorrencias},
};
struct TFiscTextoBBS {
  int codigo;
  const char* texto;
};
constexpr TFiscTextoBBS kRecusaPropria[] = {
    {1, "01 \xE2\x80\x93 Código do banco inválido"},
    {8, "08 \xE2\x80\x93 Nosso número inválido"},
    {9, "09 \xE2\x80\x93 Nosso número duplicado"},
    {10, "10 \xE2\x80\x93 Carteira inválida"},
    {14, "14 - Identificação da distribuição do bloqueto inválida"},
    {60, "60 \xE2\x80\x93 Movimento para título não cadastrado"},
    {63, "63 \xE2\x80\x93 Entrada para o título já cadastrado"},
    {67, "67 \xE2\x80\x93 Dados para débito incompatível com a identificação da emissão do bloqueto"},
    {88, "88 \xE2\x80\x93 Arquivo em duplicidade"},
    {99, "99 \xE2\x80\x93 Contrato inexistente"},
};

// ---- records ----------------------------------------------------------------

// What the records are written from: the charge and protest of a title,
// worked out once for its two segments, and the trailer's totals.
struct TFiscRemessaBrasilSICOOB : cnab::TFiscContextoRemessa {
  std::string CodigoEncargo, Dias, Endereco;
  double Encargo = 0;
  int64_t Registros = 0;
  TFiscMoeda Total = 0;
};
using X = TFiscRemessaBrasilSICOOB;
const X& Dados(const C& c) { return static_cast<const X&>(c); }

X Contexto(TFiscBancoBrasilSICOOB& banco, TFiscBoleto& b) { return X{{banco, b, b.Cedente}}; }

const Registro kHeader(240, {
    {1, 3, P::Numerico, "756"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 7, P::Numerico, "0000000"}, {17, 2, P::Texto, ""}, {19, 4, P::Numerico, "Agencia", fonte::Agencia},
    {23, 7, P::Numerico, "CodigoTransmissao", [](const C& x) { return x.Cedente.CodigoTransmissao; }},
    {30, 11, P::Numerico, "Conta", [](const C& x) { return text::OnlyDigits(x.Cedente.Conta) + x.Cedente.ContaDigito; }},
    {41, 30, P::Texto, ""}, {71, 30, P::TextoLivre, "Cedente", [](const C& x) {
       // Filled, its ASCII letters upper-cased, then its accents folded.
       return dfe::texto::RetirarAcentos(text::UpperAscii(text::FitRight(x.Cedente.Nome, 30, ' '))); }}, {101, 80, P::Texto, ""},
    {181, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa}, {189, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {197, 11, P::Numerico, "0"}, {208, 33, P::Texto, ""},
});
std::vector<cnab::TFiscCampoEscrito> Segmento(const char* letra, std::initializer_list<cnab::TFiscCampoEscrito> resto) {
  return cnab::Segmento240Fixo("00000003", letra, resto);
}
const Registro kSegmentoP(240, Segmento("P", {
    {18, 23, P::Texto, ""},
    {41, 17, P::Numerico, "NossoNumero", [](const C& x) {
       return static_cast<const TFiscBancoBrasilSICOOB&>(x.Layout).MontarNossoNumeroCompleto(x.T()); }},
    {58, 1, P::Numerico, "9"}, {59, 2, P::TextoLivre, "Especie", [](const C& x) { return x.T().EspecieDoc; }},
    {61, 1, P::Numerico, "2"}, {62, 1, P::Texto, ""},
    {63, 15, P::TextoLivre, "SeuNumero", [](const C& x) { return ADireita(x.T().SeuNumero, 15); }},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento}, {101, 6, P::Numerico, "000000"},
    {107, 1, P::Texto, "Aceite", fonte::Aceite}, {108, 2, P::Texto, ""},
    {110, 8, P::Numerico, "DataProcessamento", [](const C& x) { return D8(x.T().DataProcessamento); }},
    {118, 1, P::Numerico, "CodigoEncargo", [](const C& x) { return Dados(x).CodigoEncargo; }},
    {119, 15, P::Numerico, "Encargo", [](const C& x) { return Vezes100(Dados(x).Encargo); }},
    {134, 9, P::Numerico, "000000000"},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       return x.T().ValorDesconto > 0 ? D8(x.T().DataDesconto) : std::string("00000000"); }},
    {151, 15, P::Numerico, "ValorDesconto", fonte::ValorDesconto}, {166, 15, P::Texto, ""},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "NumeroDocumento", [](const C& x) { return ADireita(x.T().NumeroDocumento, 25); }},
    {221, 1, P::Numerico, "Protesto", [](const C& x) { return std::string(Dados(x).Dias == "00" ? "0" : "1"); }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Dados(x).Dias; }},
    {224, 4, P::Numerico, "0000"}, {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Numerico, "0"},
}));
const Registro kSegmentoQ(240, Segmento("Q", {
    {18, 2, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pFisica ? "01" : "02"); }},
    {20, 14, P::Documento, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::TextoLivre, "NomeSacado", [](const C& x) { return ADireita(x.S().NomeSacado, 40); }},
    {74, 40, P::TextoLivre, "Endereco", [](const C& x) { return ADireita(Dados(x).Endereco, 40); }},
    {114, 15, P::TextoLivre, "Bairro", [](const C& x) { return ADireita(x.S().Bairro, 15); }},
    {129, 8, P::Numerico, "CEP", fonte::CEP},
    {137, 15, P::TextoLivre, "Cidade", [](const C& x) { return ADireita(x.S().Cidade, 15); }},
    {152, 2, P::TextoLivre, "UF", [](const C& x) { return ADireita(x.S().UF, 2); }},
    {154, 2, P::Numerico, "TipoAvalista", [](const C& x) {
       const TFiscPessoa p = x.S().SacadoAvalista.Pessoa;
       return std::string(p == TFiscPessoa::pFisica ? "01" : p == TFiscPessoa::pJuridica ? "02" : "09"); }},
    {156, 14, P::TextoLivre, "CNPJCPFAvalista", [](const C& x) {
       return text::PadRight(x.S().SacadoAvalista.CNPJCPF, 14, '0').substr(0, 14); }},
    {170, 40, P::TextoLivre, "NomeAvalista", fonte::NomeAvalista}, {210, 31, P::Texto, ""},
}));
const Registro kTrailer(240, {
    {1, 8, P::Numerico, "00000005"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {24, 17, P::Numerico, "Total", [](const C& x) { return Centavos(Dados(x).Total); }},
    {41, 6, P::Numerico, "000000"}, {47, 194, P::Texto, ""},
});

// ---- return records --------------------------------------------------------

void Motivos(Y& x) {
  TFiscTitulo& t = x.T();
  auto& banco = static_cast<TFiscBancoBrasilSICOOB&>(x.Layout);
  for (size_t p = 215; p <= 223; p += 2) {
    const std::string motivo(Campo(x.Linha, p, 2));
    if (text::Trim(motivo).empty()) continue;
    t.MotivoRejeicaoComando.push_back(motivo);
    t.DescricaoMotivoRejeicaoComando.push_back(
        banco.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
  }
}
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {16, 2, [](Y& x, std::string_view v) {
       x.T().OcorrenciaOriginal.Tipo = x.Layout.CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0))); }},
    {38, 20, para::NossoNumero},
    {58, 2, para::Carteira},
    {60, 15, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {75, 8, para::Vencimento8},
    {83, 15, para::ValorDocumento},
    {106, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {200, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
};
constexpr cnab::TFiscCampoLido kSegmentoULido[] = {
    {18, 15, para::MoraJuros},
    {33, 15, para::Valor<&TFiscTitulo::ValorDesconto>},
    {48, 15, para::Valor<&TFiscTitulo::ValorAbatimento>},
    // The FEBRABAN places of segment U: the IOF at 63, the net amount
    // credited at 93 (63 is no amount received).
    {63, 15, para::Valor<&TFiscTitulo::ValorIOF>},
    {93, 15, para::Valor<&TFiscTitulo::ValorRecebido>},
    {123, 15, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {138, 8, para::Data8<&TFiscTitulo::DataOcorrencia>},
    {146, 8, para::Data8<&TFiscTitulo::DataCredito>},
};
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido, Motivos},
    {"U", false, kSegmentoULido},
};

}  // namespace

std::span<const TFiscCampoCNAB> BrasilSICOOBRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeader}, {'P', kSegmentoP}, {'Q', kSegmentoQ}, {'9', kTrailer}});
}

TFiscBancoBrasilSICOOB::TFiscBancoBrasilSICOOB(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "Banco do Brasil";
  Numero = 1;
  Digito = 9;
  TamanhoMaximoNossoNum = 7;
  TamanhoAgencia = 4;
  TamanhoConta = 8;
  TamanhoCarteira = 2;
  NumeroCorrespondente = 756;
}

std::string TFiscBancoBrasilSICOOB::MontarNossoNumeroCompleto(const TFiscTitulo& titulo) const {
  return text::FitLeft(Boleto().Cedente.Convenio, 10, '0') + titulo.NossoNumero;
}

std::string TFiscBancoBrasilSICOOB::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  return regras::DigitoModulo11De9a2(Modulo, MontarNossoNumeroCompleto(titulo), "0");
}

std::string TFiscBancoBrasilSICOOB::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return MontarNossoNumeroCompleto(titulo);
}

std::string TFiscBancoBrasilSICOOB::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + text::PadLeft(std::to_string(regras::InteiroOu(c.Conta, 0)), 8, '0') +
         "-" + c.ContaDigito;
}

std::string TFiscBancoBrasilSICOOB::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const std::string convenio = text::Trim(Boleto().Cedente.Convenio);
  // Ten places for the agreement: a shorter one is zero-filled (as in the
  // nosso número), a longer one refused.
  if (convenio.size() > 10)
    throw EFiscBoleto("Banco do Brasil (Sicoob): o Convênio \"" + convenio + "\" excede as 10 posições do código de barras");
  const std::string livre = "000000" + text::PadLeft(convenio, 10, '0') + titulo.NossoNumero +
                            text::PadRight(titulo.Carteira, 2, '0').substr(0, 2);
  return MontarCodigoBarrasDoCampoLivre("0019", titulo, livre);
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoBrasilSICOOB::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.lido;
  return T::toRetornoOutrasOcorrencias;
}
std::string TFiscBancoBrasilSICOOB::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.escrito == tipo && tipo != kNada) return Dois(o.codigo);
  return "02";
}
std::string TFiscBancoBrasilSICOOB::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.descricao;
  return {};
}
TFiscTipoOcorrencia TFiscBancoBrasilSICOOB::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const auto& r : kRemessa)
    if (r.codigo == codigo) return r.tipo;
  return T::toRemessaRegistrar;
}
std::string TFiscBancoBrasilSICOOB::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  auto em = [&](std::initializer_list<TFiscTextoBBS> tabela) -> std::string {
    for (const auto& t : tabela)
      if (t.codigo == motivo) return t.texto;
    return {};
  };
  switch (tipo) {
    case T::toRetornoBaixado:
    case T::toRetornoBaixaSolicitada:
      return em({{0, "00-Solicitada pelo cliente"}, {15, "15-Protestado"}, {90, "90-Baixa automática"}});
    case T::toRetornoLiquidado:
    case T::toRetornoLiquidadoEmCartorio: return em({{1, "01-Liquidação normal"}, {9, "09-Liquidação em cartório"}});
    case T::toRetornoRegistroConfirmado:
      return em({{0, "00-Por meio magnético"}, {11, "11-Por via convencional"}, {16, "16-Por alteração do código do cedente"},
                 {17, "17-Por alteração da variação"}, {18, "18-Por alteração de carteira"}});
    case T::toRetornoComandoRecusado: {
      for (const auto& t : kRecusaPropria)
        if (t.codigo == motivo) return t.texto;
      if (motivo < 1 || motivo > 67) return {};
      const auto& febraban = MotivosRejeicaoCNAB240();
      const auto it = febraban.find(motivo);
      return it == febraban.end() ? std::string() : Dois(motivo) + " \xE2\x80\x93 " + it->second;
    }
    default: return {};
  }
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoBrasilSICOOB::GerarRegistroHeader240(int numeroRemessa) {
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  return kHeader.Montar(x);
}

std::string TFiscBancoBrasilSICOOB::GerarRegistroTransacao240(TFiscTitulo& t) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  const int posicao = static_cast<int>(LugarNaLista(x.Boleto.ListadeBoletos(), t, 0));
  x.Movimento = "01";
  for (const auto& r : kRemessa)
    if (r.tipo == t.OcorrenciaOriginal.Tipo) x.Movimento = Dois(r.codigo);
  static const std::pair<const char*, const char*> kEspecies[] = {{"DM", "02"}, {"LC", "07"}, {"RC", "17"}, {"NP", "12"},
                                                                  {"NS", "20"}, {"ND", "19"}, {"DS", "04"}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (t.EspecieDoc == sigla) t.EspecieDoc = codigo;
  // One charge field: the fine wins over the interest.
  x.CodigoEncargo = t.PercentualMulta > 0 ? "3" : t.ValorMoraJuros > 0 ? "2" : "1";
  x.Encargo = t.PercentualMulta > 0 ? t.PercentualMulta : t.ValorMoraJuros > 0 ? t.ValorMoraJuros : 0;
  // The whole days between the due date and the protest date, whichever
  // comes first; without a protest date no days are counted (not from the
  // date origin).
  x.Dias = t.DataProtesto > 0
               ? text::FitLeft(Num(std::abs(regras::Dias(t.Vencimento, t.DataProtesto))), 2, '0').substr(0, 2)
               : "00";
  const TFiscSacado& s = t.Sacado;
  x.Endereco = s.Logradouro + ", " + s.Numero;
  if (!s.Complemento.empty()) x.Endereco += ", " + s.Complemento;
  x.Sequencia = 2 * posicao + 1;
  const std::string p = kSegmentoP.Montar(x);
  x.Sequencia = 2 * posicao + 2;
  return p + "\r\n" + kSegmentoQ.Montar(x);
}

std::string TFiscBancoBrasilSICOOB::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto());
  for (const auto& t : x.Boleto.ListadeBoletos()) x.Total += t->ValorDocumento;
  x.Registros = 2 * static_cast<int64_t>(remessa.size());
  return kTrailer.Montar(x);
}

void TFiscBancoBrasilSICOOB::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = regras::BankHeader<quinvo::Exception>(retorno, 1, NumeroCorrespondente, b.NomeArqRetorno, Nome);
  b.DataArquivo = cnab::Data8(header, 189);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  const std::string nome = text::Trim(Campo(header, 71, 30));
  const std::string lote = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string doc = Doc(Campo(lote, 136, 14));
  ValidarDadosRetorno({}, {}, doc, false);
  TFiscCedente& c = b.Cedente;
  c.Nome = nome;
  c.SetCNPJCPF(doc);
  c.TipoInscricao = regras::InteiroOu(Campo(lote, 134, 2), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  b.LimparTitulos();
  // The width of the numbers the bank returns while reading; the slips' own
  // 7 afterwards, also when the reading stops.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 20);
  cnab::TFiscContextoRetorno x{*this, b};
  x.ValorIlegivelZero = true;  // an amount that is no number reads 0
  cnab::LerSegmentos240(retorno, kRetorno240, x);
}

}  // namespace quinvo::boleto
