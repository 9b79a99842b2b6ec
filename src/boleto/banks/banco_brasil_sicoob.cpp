// Banco do Brasil for Sicoob accounts: numbering, barcode, code tables and
// CNAB 240.
#include "boleto/banks/banco_brasil_sicoob.h"

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_reasons.h"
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
std::string D8(TFiscData d) { return regras::Data(d, "ddmmyyyy"); }
using regras::ADireita;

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

const Campos kHeader = {
    {1, 3, P::Numerico, "756"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 7, P::Numerico, "0000000"}, {17, 2, P::Texto, ""}, {19, 4, P::Numerico, nullptr, "Agencia"},
    {23, 7, P::Numerico, nullptr, "CodigoTransmissao"}, {30, 11, P::Numerico, nullptr, "Conta"}, {41, 30, P::Texto, ""},
    {71, 30, P::Texto, nullptr, "Cedente"}, {101, 80, P::Texto, ""}, {181, 8, P::Numerico, nullptr, "NumeroRemessa"},
    {189, 8, P::Numerico, nullptr, "Data"}, {197, 11, P::Numerico, "0"}, {208, 33, P::Texto, ""},
};
Campos Segmento(const char* letra, std::initializer_list<TFiscCampoCNAB> resto) {
  Campos c{{1, 8, P::Numerico, "00000003"}, {9, 5, P::Numerico, nullptr, "Sequencia"}, {14, 1, P::Texto, letra},
           {15, 1, P::Texto, ""}, {16, 2, P::Numerico, nullptr, "Movimento"}};
  c.insert(c.end(), resto);
  return c;
}
const Campos kSegmentoP = Segmento(
    "P", {{18, 23, P::Texto, ""}, {41, 17, P::Numerico, nullptr, "NossoNumero"}, {58, 1, P::Numerico, "9"},
          {59, 2, P::Texto, nullptr, "Especie"}, {61, 1, P::Numerico, "2"}, {62, 1, P::Texto, ""},
          {63, 15, P::Texto, nullptr, "SeuNumero"}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 6, P::Numerico, "000000"},
          {107, 1, P::Texto, nullptr, "Aceite"}, {108, 2, P::Texto, ""}, {110, 8, P::Numerico, nullptr, "DataProcessamento"},
          {118, 1, P::Numerico, nullptr, "CodigoEncargo"}, {119, 15, P::Numerico, nullptr, "Encargo"},
          {134, 9, P::Numerico, "000000000"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Texto, ""},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "NumeroDocumento"},
          {221, 1, P::Numerico, nullptr, "Protesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 4, P::Numerico, "0000"}, {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"},
          {240, 1, P::Numerico, "0"}});
const Campos kSegmentoQ = Segmento(
    "Q", {{18, 2, P::Numerico, nullptr, "TipoSacado"}, {20, 14, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Numerico, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"},
          {154, 2, P::Numerico, nullptr, "TipoAvalista"}, {156, 14, P::Texto, nullptr, "CNPJCPFAvalista"},
          {170, 40, P::Texto, nullptr, "NomeAvalista"}, {210, 31, P::Texto, ""}});
const Campos kTrailer = {
    {1, 8, P::Numerico, "00000005"}, {9, 9, P::Texto, ""}, {18, 6, P::Numerico, nullptr, "Registros"},
    {24, 17, P::Numerico, nullptr, "Total"}, {41, 6, P::Numerico, "000000"}, {47, 194, P::Texto, ""},
};

TFiscData Data8OuZero(std::string_view l, size_t p) { return Campo(l, p, 8) == "00000000" ? 0 : cnab::Data8(l, p); }

}  // namespace

std::span<const TFiscCampoCNAB> BrasilSICOOBRegistro240(char registro) {
  switch (registro) {
    case 'A': return kHeader;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case '9': return kTrailer;
    default: return {};
  }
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
  return text::PadLeft(Boleto().Cedente.Convenio, 10, '0') + titulo.NossoNumero;
}

std::string TFiscBancoBrasilSICOOB::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorInicial(9);
  Modulo.SetMultiplicadorFinal(2);
  Modulo.SetDocumento(MontarNossoNumeroCompleto(titulo));
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  return r == 10 ? "0" : std::to_string(r);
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
  const std::string semDigito = "0019" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + livre;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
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
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  return MontarRegistroCNAB(240, kHeader,
                            std::vector<std::string>{text::OnlyDigits(c.Agencia), c.CodigoTransmissao,
                                                     text::OnlyDigits(c.Conta) + c.ContaDigito, c.Nome,
                                                     Num(numeroRemessa), FormatDateTimePattern(b.Relogio(), "ddmmyyyy")});
}

std::string TFiscBancoBrasilSICOOB::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  int posicao = 0;
  const auto& lista = b.ListadeBoletos();
  for (size_t i = 0; i < lista.size(); ++i)
    if (lista[i].get() == &t) posicao = static_cast<int>(i);
  std::string movimento = "01";
  for (const auto& r : kRemessa)
    if (r.tipo == t.OcorrenciaOriginal.Tipo) movimento = Dois(r.codigo);
  static const std::pair<const char*, const char*> kEspecies[] = {{"DM", "02"}, {"LC", "07"}, {"RC", "17"}, {"NP", "12"},
                                                                  {"NS", "20"}, {"ND", "19"}, {"DS", "04"}};
  for (const auto& [sigla, codigo] : kEspecies)
    if (t.EspecieDoc == sigla) t.EspecieDoc = codigo;
  // One charge field: the fine wins over the interest.
  const std::string codigoEncargo = t.PercentualMulta > 0 ? "3" : t.ValorMoraJuros > 0 ? "2" : "1";
  const double encargo = t.PercentualMulta > 0 ? t.PercentualMulta : t.ValorMoraJuros > 0 ? t.ValorMoraJuros : 0;
  // Without a protest date no days are counted (not from the date origin).
  const std::string dias = t.DataProtesto > 0 && t.DataProtesto > t.Vencimento
                               ? text::FitLeft(Num(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0').substr(0, 2)
                               : "00";
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  std::string endereco = s.Logradouro + ", " + s.Numero;
  if (!s.Complemento.empty()) endereco += ", " + s.Complemento;
  const std::string p = MontarRegistroCNAB(
      240, kSegmentoP,
      std::vector<std::string>{Num(2 * posicao + 1), movimento, MontarNossoNumeroCompleto(t), t.EspecieDoc,
                               ADireita(t.SeuNumero, 15), D8(t.Vencimento), Centavos(t.ValorDocumento),
                               t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D8(t.DataProcessamento), codigoEncargo,
                               Vezes100(encargo), t.ValorDesconto > 0 ? D8(t.DataDesconto) : "00000000",
                               Centavos(t.ValorDesconto), Centavos(t.ValorAbatimento), ADireita(t.NumeroDocumento, 25),
                               dias == "00" ? "0" : "1", dias});
  const std::string q = MontarRegistroCNAB(
      240, kSegmentoQ,
      std::vector<std::string>{Num(2 * posicao + 2), movimento, s.Pessoa == TFiscPessoa::pFisica ? "01" : "02",
                               Doc(s.CNPJCPF), ADireita(s.NomeSacado, 40), ADireita(endereco, 40), ADireita(s.Bairro, 15),
                               text::OnlyDigits(s.CEP), ADireita(s.Cidade, 15), ADireita(s.UF, 2),
                               a.Pessoa == TFiscPessoa::pFisica     ? "01"
                               : a.Pessoa == TFiscPessoa::pJuridica ? "02"
                                                                    : "09",
                               text::PadRight(a.CNPJCPF, 14, '0').substr(0, 14), a.NomeAvalista});
  return p + "\r\n" + q;
}

std::string TFiscBancoBrasilSICOOB::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  TFiscMoeda total = 0;
  for (const auto& t : Boleto().ListadeBoletos()) total += t->ValorDocumento;
  return MontarRegistroCNAB(240, kTrailer,
                            std::vector<std::string>{Num(2 * static_cast<int64_t>(remessa.size())), Centavos(total)});
}

void TFiscBancoBrasilSICOOB::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 1, 3), -1) != NumeroCorrespondente)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  b.DataArquivo = cnab::Data8(header, 189);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  const std::string nome = text::Trim(Campo(header, 71, 30));
  const std::string lote = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string doc = Doc(Campo(lote, 136, 14));
  ValidarDadosRetorno({}, {}, doc, false);
  TFiscCedente& c = b.Cedente;
  c.Nome = nome;
  regras::NaLinha(2, [&] { c.SetCNPJCPF(doc); });
  c.TipoInscricao = regras::InteiroOu(Campo(lote, 134, 2), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  b.ListadeBoletos().clear();
  // The width of the numbers the bank returns while reading; the slips' own
  // 7 afterwards, also when the reading stops.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 20);
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    if (Campo(l, 8, 1) != "3") continue;
    const size_t n = i + 1;
    const std::string_view segmento = Campo(l, 14, 1);
    if (segmento == "T") {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 16, 2), 0)));
      regras::NaLinha(n, [&] {
        t.SetNossoNumero(std::string(Campo(l, 38, 20)));
        t.SetCarteira(std::string(Campo(l, 58, 2)));
      });
      t.NumeroDocumento = std::string(Campo(l, 60, 15));
      if (const TFiscData d = Data8OuZero(l, 75)) t.SetVencimento(d);
      t.SetValorDocumento(cnab::Valor(l, 83, 15, n));
      t.SeuNumero = std::string(Campo(l, 106, 25));
      t.ValorDespesaCobranca = cnab::Valor(l, 200, 15, n);
      for (size_t p = 215; p <= 223; p += 2) {
        const std::string motivo(Campo(l, p, 2));
        if (text::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
      }
    } else if (segmento == "U" && titulo) {
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 63, 15, n);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      if (const TFiscData d = Data8OuZero(l, 138)) titulo->DataOcorrencia = d;
      if (const TFiscData d = Data8OuZero(l, 146)) titulo->DataCredito = d;
    }
  }
}

}  // namespace quinvo::boleto
