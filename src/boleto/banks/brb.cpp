// BRB: ASBACE key, barcode, printed fields, DCB remittance and return.
#include "boleto/banks/brb.h"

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

std::string D8(TFiscData d) { return regras::Data(d, "ddmmyyyy"); }
std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }

const Campos kHeader = {
    {1, 6, P::Texto, "DCB001"}, {7, 3, P::Numerico, nullptr, "Versao"}, {10, 3, P::Numerico, nullptr, "Agencia"},
    {13, 6, P::Numerico, nullptr, "Conta"}, {19, 1, P::Numerico, nullptr, "ContaDigito"},
    {20, 8, P::Numerico, nullptr, "Data"}, {28, 6, P::Numerico, nullptr, "Hora"}, {34, 6, P::Numerico, nullptr, "Registros"},
};
const Campos kDetalhe = {
    {1, 2, P::Numerico, "01"}, {3, 3, P::Numerico, nullptr, "Agencia"}, {6, 6, P::Numerico, nullptr, "Conta"},
    {12, 1, P::Numerico, nullptr, "ContaDigito"}, {13, 14, P::Texto, nullptr, "CNPJCPFSacado"},
    {27, 35, P::Texto, nullptr, "NomeSacado"}, {62, 35, P::Texto, nullptr, "Endereco"},
    {97, 15, P::Texto, nullptr, "Cidade"}, {112, 2, P::Texto, nullptr, "UF"}, {114, 8, P::Numerico, nullptr, "CEP"},
    {122, 1, P::Numerico, nullptr, "TipoSacado"}, {123, 13, P::Texto, nullptr, "SeuNumero"},
    {136, 1, P::Texto, nullptr, "Modalidade"}, {137, 8, P::Numerico, nullptr, "DataDocumento"},
    {145, 2, P::Numerico, nullptr, "Especie"}, {147, 1, P::Numerico, "0"}, {148, 1, P::Numerico, "0"},
    {149, 2, P::Numerico, "02"}, {151, 3, P::Numerico, "070"}, {154, 4, P::Numerico, nullptr, "Convenio"},
    {158, 30, P::Texto, ""}, {188, 8, P::Numerico, nullptr, "Vencimento"}, {196, 14, P::Numerico, nullptr, "ValorDocumento"},
    {210, 12, P::Numerico, nullptr, "NossoNumero"}, {222, 2, P::Numerico, nullptr, "CodigoMora"},
    {224, 14, P::Numerico, nullptr, "ValorMora"}, {238, 14, P::Numerico, nullptr, "ValorAbatimento"},
    {252, 2, P::Numerico, nullptr, "CodigoDesconto"}, {254, 8, P::Numerico, nullptr, "DataDesconto"},
    {262, 14, P::Numerico, nullptr, "ValorDesconto"}, {276, 2, P::Numerico, nullptr, "Instrucao1"},
    {278, 2, P::Numerico, nullptr, "Dias1"}, {280, 2, P::Numerico, nullptr, "Instrucao2"},
    {282, 2, P::Numerico, nullptr, "Dias2"}, {284, 5, P::Numerico, nullptr, "Multa"},
    {289, 40, P::Texto, nullptr, "Cedente"}, {329, 72, P::Texto, ""},
};

TFiscData Data8SeHouver(std::string_view l, size_t p) {
  return regras::InteiroOu(Campo(l, p, 8), 0) != 0 ? cnab::Data8(l, p) : 0;
}

}  // namespace

std::span<const TFiscCampoCNAB> BRBRegistro(char registro) {
  switch (registro) {
    case 'H': return kHeader;
    case '1': return kDetalhe;
    default: return {};
  }
}

TFiscBancoBRB::TFiscBancoBRB(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Nome = "BRB";
  Numero = 70;
  Digito = 1;
  TamanhoMaximoNossoNum = 12;
  TamanhoAgencia = 3;
  TamanhoConta = 6;
  TamanhoCarteira = 3;
  LayoutVersaoArquivo = 75;
}

std::string TFiscBancoBRB::MontarChaveASBACE(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string modalidade = text::Trim(c.Modalidade);
  if (modalidade.empty()) throw EFiscBoleto("Campo Modalidade não informado, impossivel continuar.");
  const std::string nosso = std::to_string(regras::Inteiro(text::OnlyDigits(titulo.NossoNumero)));
  // Six places in the key: a longer number would be cut to another title's.
  if (nosso.size() > 6)
    throw EFiscBoleto("BRB: o Nosso Número \"" + titulo.NossoNumero + "\" excede as 6 posições da chave ASBACE");
  const std::string base = "000" + text::FitLeft(text::OnlyDigits(c.Agencia), 3, '0') +
                           text::FitLeft(text::OnlyDigits(c.Conta), 6, '0') + text::FitLeft(c.ContaDigito, 1, '0') +
                           modalidade.substr(0, 1) + text::PadLeft(nosso, 6, '0') + "070";
  return base + regras::DigitosASBACE(base);
}

std::string TFiscBancoBRB::MontarCampoNossoNumero(const TFiscTitulo& titulo) { return MontarChaveASBACE(titulo).substr(13); }

std::string TFiscBancoBRB::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  std::string conta = text::PadLeft(std::to_string(regras::Inteiro(c.Conta)), 6, '0');
  std::string milhar;
  for (size_t i = 0; i < conta.size(); ++i) {
    if (i > 0 && (conta.size() - i) % 3 == 0) milhar += '.';
    milhar += conta[i];
  }
  return "000-" + text::FitLeft(c.Agencia, 3, '0') + "." + milhar + "-" + text::FitLeft(c.ContaDigito, 1, '0');
}

std::string TFiscBancoBRB::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const std::string semDigito = "0709" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') +
                                MontarChaveASBACE(titulo);
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

TFiscTipoOcorrencia TFiscBancoBRB::CodOcorrenciaToTipo(int codigo) {
  switch (codigo) {
    case 0: return T::toRetornoBaixadoPorDevolucao;
    case 2: return T::toRetornoRegistroConfirmado;
    case 5: return T::toRetornoLiquidadoSemRegistro;
    case 6:
    case 9: return T::toRetornoLiquidado;
    default: return T::toRetornoOutrasOcorrencias;
  }
}

void TFiscBancoBRB::GerarRegistroHeader400(int, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  remessa.push_back(MontarRegistroCNAB(
      39, kHeader,
      std::vector<std::string>{Num(LayoutVersaoArquivo), text::OnlyDigits(c.Agencia), text::OnlyDigits(c.Conta),
                               c.ContaDigito, FormatDateTimePattern(b.Relogio(), "yyyymmdd"),
                               FormatDateTimePattern(b.Relogio(), "hhnnss"),
                               Num(static_cast<int64_t>(b.ListadeBoletos().size()) + 1)}));
}

void TFiscBancoBRB::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  // The instructions the title carries to the bank (written back to it).
  t.Instrucao1 = t.ValorMoraJuros > 0 ? "01" : "00";
  t.Instrucao2 = t.PercentualMulta > 0 ? "03" : "00";
  std::string dias1 = "00", dias2 = "00";
  if (t.DataLimitePagto > 0) {
    const std::string codigo = t.DataLimitePagto == t.Vencimento ? "13" : "94";
    const std::string dias = text::FitLeft(Num(std::abs(regras::Dias(t.Vencimento, t.DataLimitePagto))), 2, '0');
    if (t.Instrucao1 == "00") {
      t.Instrucao1 = codigo;
      dias1 = dias;
    } else if (t.Instrucao2 == "00") {
      t.Instrucao2 = codigo;
      dias2 = dias;
    }
  }
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    const bool uteis = t.TipoDiasProtesto && *t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diUteis;
    const std::string dias = text::FitLeft(Num(uteis ? t.DiasDeProtesto : regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0');
    if (text::Trim(t.Instrucao1) != "00") {
      t.Instrucao2 = t.Instrucao1;
      dias2 = dias1;
    }
    t.Instrucao1 = "09";
    dias1 = dias;
  }
  const std::string especieDoc = text::UpperAscii(t.EspecieDoc);
  const std::string especie = especieDoc == "DM" ? "21" : especieDoc == "NP" ? "22" : especieDoc == "RC" ? "25"
                              : especieDoc == "DP"                           ? "31"
                                                                             : "39";
  const int64_t modalidade = regras::InteiroOu(c.Modalidade, 1);
  // The first four characters of the agreement; a shorter one is
  // zero-filled so the line keeps its width.
  const std::string convenio = text::Trim(c.Convenio).empty()
                                   ? "0050"
                                   : text::PadLeft(c.Convenio.substr(0, std::min<size_t>(4, c.Convenio.size())), 4, '0');
  const std::string cep = text::OnlyDigits(s.CEP);
  remessa.push_back(MontarRegistroCNAB(
      400, kDetalhe,
      std::vector<std::string>{
          c.Agencia, c.Conta, c.ContaDigito, Doc(s.CNPJCPF), s.NomeSacado,
          s.Logradouro + ", " + s.Numero + " " + s.Complemento, s.Cidade, s.UF, text::PadRight(cep, 8, '0').substr(0, 8),
          s.Pessoa == TFiscPessoa::pFisica ? "1" : s.Pessoa == TFiscPessoa::pJuridica ? "2" : "9", t.SeuNumero,
          c.Modalidade, D8(t.DataDocumento), especie, convenio, D8(t.Vencimento), Centavos(t.ValorDocumento),
          modalidade == 1 || modalidade == 2 ? MontarCampoNossoNumero(t) : "0", t.ValorMoraJuros > 0 ? "50" : "00",
          Vezes100(t.ValorMoraJuros), Centavos(t.ValorAbatimento), t.ValorDesconto > 0 ? "53" : "00",
          t.ValorDesconto > 0 ? D8(t.DataDesconto) : "00000000", Centavos(t.ValorDesconto), t.Instrucao1, dias1,
          t.Instrucao2, dias2, Vezes100(t.PercentualMulta), c.Nome}));
}

void TFiscBancoBRB::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (text::UpperAscii(Campo(header, 3, 7)) != "RETORNO")
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  b.DataArquivo = cnab::Data8(header, 95);
  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    regras::NaLinha(n, [&] { t.SetNossoNumero(std::string(Campo(l, 71, 12))); });
    t.SeuNumero = std::string(Campo(l, 93, 13));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 109, 2), 0)));
    t.DataOcorrencia = cnab::Data8(l, 111);
    t.NumeroDocumento = std::string(Campo(l, 129, 12));
    if (const TFiscData d = Data8SeHouver(l, 149)) t.SetVencimento(d);
    t.SetValorDocumento(cnab::Valor(l, 157, 13, n));
    t.ValorDespesaCobranca = cnab::Valor(l, 180, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 206, 13, n)) / kMoedaUnidade;
    t.ValorIOF = cnab::Valor(l, 219, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 232, 13, n);
    t.ValorDesconto = cnab::Valor(l, 245, 13, n);
    t.ValorRecebido = cnab::Valor(l, 258, 13, n);
    t.ValorOutrosCreditos = cnab::Valor(l, 284, 13, n);
    if (const TFiscData d = Data8SeHouver(l, 300)) t.DataBaixa = d;
  }
}

}  // namespace quinvo::boleto
