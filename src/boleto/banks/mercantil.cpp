// Banco Mercantil: composed nosso número, barcode, printed fields, CNAB 400
// remittance and the code tables.
#include "boleto/banks/mercantil.h"

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using Campos = std::vector<TFiscCampoCNAB>;
using T = TFiscTipoOcorrencia;
using cnab::Centavos;
using cnab::Num;

std::string Direita(const std::string& s, size_t n, char f) {
  return s.size() >= n ? s : s + std::string(n - s.size(), f);
}
std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }

const Campos kHeader = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 4, P::Texto, nullptr, "Agencia"},
    {31, 15, P::Numerico, nullptr, "CNPJCPF"}, {46, 1, P::Texto, ""}, {47, 30, P::Texto, nullptr, "Cedente"},
    {77, 3, P::Numerico, "389"}, {80, 15, P::Texto, "BANCO MERCANTIL"}, {95, 6, P::Numerico, nullptr, "Data"},
    {101, 281, P::Texto, ""}, {382, 8, P::Texto, "01600"}, {390, 5, P::Numerico, nullptr, "NumeroRemessa"},
    {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe = {
    {1, 1, P::Texto, "1"}, {2, 3, P::Numerico, nullptr, "CodigoMulta"}, {5, 13, P::Numerico, nullptr, "Multa"},
    {18, 6, P::Numerico, nullptr, "DataMulta"}, {24, 5, P::Texto, ""}, {29, 9, P::Numerico, nullptr, "CodigoCedente"},
    {38, 25, P::Numerico, nullptr, "SeuNumero"}, {63, 15, P::Texto, nullptr, "NossoNumero"}, {78, 5, P::Texto, ""},
    {83, 15, P::Numerico, nullptr, "CNPJCPF"}, {98, 10, P::Numerico, nullptr, "Valor"}, {108, 1, P::Texto, "1"},
    {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::Texto, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 3, P::Numerico, "389"}, {143, 5, P::Numerico, "00000"}, {148, 2, P::Numerico, "01"},
    {150, 1, P::Texto, nullptr, "Aceite"}, {151, 6, P::Numerico, nullptr, "DataDocumento"},
    {157, 2, P::Texto, nullptr, "Instrucao1"}, {159, 2, P::Texto, nullptr, "Instrucao2"},
    {161, 13, P::Numerico, nullptr, "ValorMora"}, {174, 6, P::Numerico, nullptr, "DataDesconto"},
    {180, 13, P::Numerico, nullptr, "ValorDesconto"}, {193, 13, P::Numerico, "0"}, {206, 13, P::Numerico, "0"},
    {219, 2, P::Numerico, nullptr, "TipoSacado"}, {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"},
    {235, 40, P::Texto, nullptr, "NomeSacado"}, {275, 40, P::Texto, nullptr, "Endereco"},
    {315, 12, P::Texto, nullptr, "Bairro"}, {327, 8, P::Texto, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"},
    {350, 2, P::Texto, nullptr, "UF"}, {352, 30, P::Texto, nullptr, "Avalista"}, {382, 12, P::Texto, ""},
    {394, 1, P::Texto, "1"}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer = {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"}};

constexpr std::pair<T, const char*> kMovimentos[] = {
    {T::toRemessaBaixar, "02"},
    {T::toRemessaConcederAbatimento, "04"},
    {T::toRemessaCancelarAbatimento, "05"},
    {T::toRemessaAlterarVencimento, "06"},
    {T::toRemessaAlterarNumeroControle, "08"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "18"},
    {T::toRemessaCancelarInstrucaoProtesto, "19"},
    {T::toRemessaOutrasOcorrencias, "31"},
};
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

}  // namespace

std::span<const TFiscCampoCNAB> MercantilRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader;
    case '1': return kDetalhe;
    case '9': return kTrailer;
    default: return {};
  }
}

TFiscBancoMercantil::TFiscBancoMercantil(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 1;
  Nome = "Banco Mercantil";
  Numero = 389;
  TamanhoMaximoNossoNum = 6;
  TamanhoCarteira = 2;
}

std::string TFiscBancoMercantil::Modalidade() const {
  const std::string m = text::Trim(Boleto().Cedente.Modalidade);
  return m.size() == 2 ? m : "22";
}

std::string TFiscBancoMercantil::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  // A carteira of other than two characters would shift every later field.
  if (titulo.Carteira.size() != 2)
    throw EFiscBoleto("Banco Mercantil: a Carteira deve ter 2 caracteres (informado \"" + titulo.Carteira + "\")");
  const std::string docto = Boleto().Cedente.Agencia + Modalidade() + titulo.Carteira + Direita(titulo.NossoNumero, 6, '0');
  if (!text::AllDigits(docto)) throw EFiscBoleto("Banco Mercantil: Nosso Número não numérico: \"" + docto + "\"");
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorAtual(2);
  Modulo.SetDocumento(docto);
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  return std::to_string(r <= 1 ? 0 : 11 - r);
}

std::string TFiscBancoMercantil::MontarNossoNumeroComposto(const TFiscTitulo& titulo) {
  const std::string digito = CalcularDigitoVerificador(titulo);
  return Direita(Boleto().Cedente.Agencia, 4, '0') + Modalidade() + titulo.Carteira +
         Direita(titulo.NossoNumero, 6, '0') + digito;
}

std::string TFiscBancoMercantil::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const std::string cabeca = "3899" + CalcularFatorVencimento(titulo.Vencimento) +
                             text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0');
  const std::string livre = MontarNossoNumeroComposto(titulo) + Direita(Boleto().Cedente.CodigoCedente, 9, '0') +
                            (titulo.ValorDesconto > 0 ? "0" : "2");
  const std::string semDigito = cabeca + livre;
  const std::string barras = "3899" + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

std::string TFiscBancoMercantil::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return MontarNossoNumeroComposto(titulo).substr(4);
}

std::string TFiscBancoMercantil::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + c.CodigoCedente;
}

TFiscTipoOcorrencia TFiscBancoMercantil::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.tipo;
  return T::toTipoOcorrenciaNenhum;
}

std::string TFiscBancoMercantil::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo) return text::PadLeft(std::to_string(o.codigo), 2, '0');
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
  return T::toRemessaRegistrar;
}

void TFiscBancoMercantil::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::vector<std::string> v{text::OnlyDigits(c.Agencia), text::UpperLettersAndDigits(c.CNPJCPF), c.Nome,
                                   FormatDateTimePattern(b.Relogio(), "ddmmyy"), Num(numeroRemessa)};
  remessa.push_back(MontarRegistroCNAB(400, kHeader, v));
}

void TFiscBancoMercantil::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  std::string movimento = "01";
  for (const auto& [tipo, cod] : kMovimentos)
    if (tipo == t.OcorrenciaOriginal.Tipo) movimento = cod;
  const std::vector<std::string> v{
      t.PercentualMulta > 0 ? "092" : "000", cnab::Vezes100(t.PercentualMulta), D6(t.Vencimento + 1),
      c.CodigoCedente, text::PadLeft(t.SeuNumero, 25, '0'), MontarNossoNumeroComposto(t),
      text::UpperLettersAndDigits(c.CNPJCPF), Centavos(t.ValorDocumento), movimento, t.NumeroDocumento,
      D6(t.Vencimento), Centavos(t.ValorDocumento), t.Aceite == TFiscAceiteTitulo::atSim ? "S" : "N",
      D6(t.DataDocumento), Direita(t.Instrucao1, 2, '0'), Direita(t.Instrucao2, 2, '0'),
      cnab::Vezes100(t.ValorMoraJuros), t.DataDesconto > 0 ? D6(t.DataDesconto) : "000000", Centavos(t.ValorDesconto),
      regras::TipoSacado(t), text::UpperLettersAndDigits(s.CNPJCPF), s.NomeSacado, s.Logradouro + s.Numero, s.Bairro,
      Direita(s.CEP, 8, '0'), s.Cidade, s.UF, s.SacadoAvalista.NomeAvalista,
      Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(MontarRegistroCNAB(400, kDetalhe, v));
}

void TFiscBancoMercantil::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  const std::vector<std::string> v{Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(MontarRegistroCNAB(400, kTrailer, v));
}

}  // namespace quinvo::boleto
