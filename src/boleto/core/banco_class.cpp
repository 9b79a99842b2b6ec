#include "boleto/core/banco_class.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

constexpr double kDataBaseFator = 36710;  // 2000-07-03

std::string Numero3(int numero) { return text::PadLeft(std::to_string(numero), 3, '0'); }

struct TFiscEspecie {
  const char* especie;
  const char* codigo;
};

constexpr TFiscEspecie kEspecies240[] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"}, {"LC", "07"},
    {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
    {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"}, {"ME", "21"},
    {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"CPR", "25"},
};
constexpr TFiscEspecie kEspecies400[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
    {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"BDP", "32"}, {"OU", "99"},
};

// Cents of a currency amount, rounded to the nearest cent (half away).
int64_t Centavos(TFiscMoeda valor) { return (valor + (valor >= 0 ? 50 : -50)) / 100; }

}  // namespace

TFiscBancoClass::TFiscBancoClass(TFiscBanco* owner) : fOwner(owner) {}

TFiscBoleto& TFiscBancoClass::Boleto() const {
  if (!fOwner || !fOwner->Owner()) throw EFiscBoleto("Banco sem componente de boletos");
  return *fOwner->Owner();
}

void TFiscBancoClass::ConferirCodigoBarras(const std::string& codigo, const TFiscTitulo* titulo) {
  if (codigo.size() == 44 && text::AllDigits(codigo)) return;
  std::string quem = titulo ? titulo->Identificacao() : std::string("Código de barras");
  throw EFiscBoleto(quem + ": código de barras com " + std::to_string(codigo.size()) +
                    " caracteres, esperados 44 dígitos");
}

std::string TFiscBancoClass::MontarCodigoBarrasDoCampoLivre(const std::string& bancoMoeda, const TFiscTitulo& titulo,
                                                            const std::string& livre) {
  const std::string semDigito = bancoMoeda + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + livre;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

std::string TFiscBancoClass::CalcularDigitoCodigoBarras(const std::string& codigoBarras43) {
  Modulo.CalculoPadrao();
  Modulo.SetDocumento(codigoBarras43);
  Modulo.Calcular();
  const int d = Modulo.DigitoFinal();
  return (d == 0 || d >= 10) ? "1" : std::to_string(d);
}

std::string TFiscBancoClass::DefineValorMoraJuros(int largura, const TFiscTitulo& titulo) {
  // "1" and the decimals' zeros read as an integer; past 18 zeros it is no
  // 64-bit integer any more.
  int64_t fator = 100;
  if (CasasDecimaisMoraJuros <= 0) fator = 1;
  else if (CasasDecimaisMoraJuros <= 18) {
    fator = 1;
    for (int i = 0; i < CasasDecimaisMoraJuros; ++i) fator *= 10;
  }
  const auto valor = static_cast<int64_t>(std::nearbyint(titulo.ValorMoraJuros * static_cast<double>(fator)));
  return text::FitLeft(std::to_string(valor), static_cast<size_t>(largura < 0 ? 0 : largura), '0');
}

std::string TFiscBancoClass::CalcularFatorVencimento(TFiscData vencimento) {
  if (vencimento == 0) return "0000";
  const int64_t d = static_cast<int64_t>(std::trunc(vencimento)) - static_cast<int64_t>(kDataBaseFator);
  int64_t f = d % 9000 + 1000;
  if (f <= 0) f = 0;
  return text::PadLeft(std::to_string(f), 4, '0');
}

std::string TFiscBancoClass::DefineCampoLivreCodigoBarras(const TFiscTitulo& /*titulo*/) { return {}; }

std::string TFiscBancoClass::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const std::string sem_digito = Numero3(Numero) + "9" + CalcularFatorVencimento(titulo.Vencimento) +
                                 text::PadLeft(std::to_string(Centavos(titulo.ValorDocumento)), 10, '0') +
                                 DefineCampoLivreCodigoBarras(titulo);
  const std::string codigo = sem_digito.substr(0, 4) + CalcularDigitoCodigoBarras(sem_digito) + sem_digito.substr(4);
  ConferirCodigoBarras(codigo, &titulo);
  return codigo;
}

std::string TFiscBancoClass::MontarLinhaDigitavel(const std::string& codigoBarras, const TFiscTitulo* titulo) {
  ConferirCodigoBarras(codigoBarras, titulo);
  auto dv10 = [this](const std::string& campo) {
    Modulo.SetFormulaDigito(dfe::TFiscCalcDigFormula::frModulo10);
    Modulo.SetMultiplicadorInicial(2);
    Modulo.SetMultiplicadorFinal(1);
    Modulo.SetMultiplicadorAtual(0);
    Modulo.SetDocumento(campo);
    Modulo.Calcular();
    return std::to_string(Modulo.DigitoFinal());
  };
  const std::string& c = codigoBarras;
  const std::string c1 = c.substr(0, 3) + "9" + c.substr(19, 5);
  const std::string c2 = c.substr(24, 10);
  const std::string c3 = c.substr(34, 10);
  const std::string linha = c1.substr(0, 5) + "." + c1.substr(5, 4) + dv10(c1) + " " + c2.substr(0, 5) + "." +
                            c2.substr(5, 5) + dv10(c2) + " " + c3.substr(0, 5) + "." + c3.substr(5, 5) + dv10(c3) +
                            " " + c.substr(4, 1) + " " + c.substr(5, 14);
  if (text::OnlyDigits(linha).size() != 47) {
    const std::string quem = titulo ? titulo->Identificacao() : std::string("Linha digitável");
    throw EFiscBoleto(quem + ": linha digitável sem os 47 dígitos");
  }
  return linha;
}

std::string TFiscBancoClass::DefineNumeroDocumentoModulo(const TFiscTitulo& titulo) {
  return titulo.Carteira + titulo.NossoNumero;
}

std::string TFiscBancoClass::MontarCampoNossoNumero(const TFiscTitulo& titulo) { return titulo.NossoNumero; }
std::string TFiscBancoClass::MontarCampoCodigoCedente(const TFiscTitulo& /*titulo*/) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + c.Conta + "-" + c.ContaDigito;
}
std::string TFiscBancoClass::MontarCampoCarteira(const TFiscTitulo& titulo) { return titulo.Carteira; }
std::string TFiscBancoClass::GetLocalPagamento() {
  return LocalPagamento.empty() ? "Pagar preferencialmente nas agencias do " + Nome : LocalPagamento;
}
std::string TFiscBancoClass::DefineAceiteImpressao(const TFiscTitulo& titulo) {
  return titulo.Aceite == TFiscAceiteTitulo::atSim ? "S" : "N";
}

std::string TFiscBancoClass::ConverterDigitoModuloFinal() {
  const int r = Modulo.ModuloFinal();
  return std::to_string(r < 2 ? 0 : 11 - r);
}

std::string TFiscBancoClass::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  if (ModuloMultiplicadorInicial > 0) Modulo.SetMultiplicadorInicial(ModuloMultiplicadorInicial);
  if (ModuloMultiplicadorFinal > 0) Modulo.SetMultiplicadorFinal(ModuloMultiplicadorFinal);
  if (ModuloMultiplicadorAtual > 0) Modulo.SetMultiplicadorAtual(ModuloMultiplicadorAtual);
  Modulo.SetDocumento(DefineNumeroDocumentoModulo(titulo));
  Modulo.Calcular();
  return ConverterDigitoModuloFinal();
}

std::string TFiscBancoClass::DefineTipoDocumento() { return Boleto().Cedente.TipoDocumento == 2 ? "2" : "1"; }

namespace {
std::string DataOuZeros(TFiscData data, std::string_view formato) {
  return data > 0 ? FormatarDataBoleto(data, formato) : std::string(formato.size(), '0');
}
}  // namespace

std::string TFiscBancoClass::DefineTipoSacadoAvalista(const TFiscTitulo& titulo) {
  switch (titulo.Sacado.SacadoAvalista.Pessoa) {
    case TFiscPessoa::pFisica: return "1";
    case TFiscPessoa::pJuridica: return "2";
    case TFiscPessoa::pOutras: return "9";
    default: return "0";
  }
}

std::string TFiscBancoClass::DefineTipoDistribuicao(const TFiscTitulo& titulo) {
  return titulo.CarteiraEnvio == TFiscCarteiraEnvio::tceCedente ? "2" : "1";
}

std::string TFiscBancoClass::DefineCaracTitulo(const TFiscTitulo& titulo) {
  switch (titulo.CaracTitulo) {
    case TFiscCaracTitulo::tcVinculada: return "2";
    case TFiscCaracTitulo::tcCaucionada: return "3";
    case TFiscCaracTitulo::tcDescontada: return "4";
    case TFiscCaracTitulo::tcVendor: return "5";
    default: return "1";
  }
}

std::string TFiscBancoClass::DefineAceiteRemessa(const TFiscTitulo& titulo) {
  return titulo.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N";
}

std::string TFiscBancoClass::DefineCodigoMoraJuros(const TFiscTitulo& titulo) {
  if (!titulo.CodigoMora.empty()) return titulo.CodigoMora;
  if (titulo.ValorMoraJuros > 0)
    return titulo.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ||
                   titulo.CodigoMoraJuros == TFiscCodigoJuros::cjValorMensal
               ? "2"
               : "1";
  return "3";
}

std::string TFiscBancoClass::DefineDataMoraJuros(const TFiscTitulo& titulo, std::string_view formato) {
  return titulo.ValorMoraJuros > 0 && titulo.DataMoraJuros > 0 ? DataOuZeros(titulo.DataMoraJuros, formato)
                                                               : std::string(formato.size(), '0');
}

std::string TFiscBancoClass::DefineDataMulta(const TFiscTitulo& titulo, std::string_view formato) {
  if (titulo.PercentualMulta <= 0) return std::string(formato.size(), '0');
  return DataOuZeros(titulo.DataMulta > 0 ? titulo.DataMulta : titulo.Vencimento + 1, formato);
}

std::string TFiscBancoClass::DefineTipoSacado(const TFiscTitulo& titulo) {
  const TFiscPessoa p = titulo.Sacado.Pessoa;
  return p == TFiscPessoa::pFisica ? "01" : p == TFiscPessoa::pJuridica ? "02" : "99";
}

std::string TFiscBancoClass::DefineCodigoProtesto(const TFiscTitulo& titulo) {
  switch (titulo.CodigoNegativacao) {
    case TFiscCodigoNegativacao::cnProtestarCorrido: return "1";
    case TFiscCodigoNegativacao::cnProtestarUteis: return "2";
    case TFiscCodigoNegativacao::cnNaoProtestar: return "3";
    case TFiscCodigoNegativacao::cnNegativar: return "7";
    case TFiscCodigoNegativacao::cnNaoNegativar: return "8";
    default: return "0";
  }
}

std::string TFiscBancoClass::DefineTipoDiasProtesto(const TFiscTitulo& titulo) {
  return titulo.TipoDiasProtesto == TFiscTipoDiasIntrucao::diUteis ? "2" : "1";
}

std::string TFiscBancoClass::DefineCodigoDesconto(const TFiscTitulo& titulo) {
  if (titulo.ValorDesconto <= 0) return "0";
  return titulo.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada ? "2" : "1";
}

std::string TFiscBancoClass::DefineDataDesconto(const TFiscTitulo& titulo, std::string_view formato) {
  return titulo.ValorDesconto > 0 && titulo.DataDesconto > 0 ? DataOuZeros(titulo.DataDesconto, formato)
                                                             : std::string(formato.size(), '0');
}

std::string TFiscBancoClass::DefineCodigoMulta(const TFiscTitulo& titulo) { return titulo.PercentualMulta > 0 ? "2" : "0"; }

std::string TFiscBancoClass::DefineResponEmissao() {
  switch (Boleto().Cedente.ResponEmissao) {
    case TFiscResponEmissao::tbBancoEmite: return "1";
    case TFiscResponEmissao::tbBancoReemite: return "4";
    case TFiscResponEmissao::tbBancoNaoReemite: return "5";
    default: return "2";
  }
}

std::string TFiscBancoClass::TipoDescontoToString(TFiscTipoDesconto tipo) { return std::to_string(static_cast<int>(tipo)); }

std::string TFiscBancoClass::DefineEspecieDoc(const TFiscTitulo& titulo) {
  const std::string especie = text::UpperAscii(text::Trim(titulo.EspecieDoc));
  const bool c240 = fOwner && fOwner->Owner() && fOwner->Owner()->LayoutRemessa == TFiscLayoutRemessa::c240;
  if (c240) {
    for (const TFiscEspecie& e : kEspecies240)
      if (especie == e.especie) return e.codigo;
    return "99";
  }
  for (const TFiscEspecie& e : kEspecies400)
    if (especie == e.especie) return e.codigo;
  return titulo.EspecieDoc;
}

std::string TFiscBancoClass::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia /*tipo*/) { return {}; }
TFiscTipoOcorrencia TFiscBancoClass::CodOcorrenciaToTipo(int /*codigo*/) {
  return TFiscTipoOcorrencia::toRemessaRegistrar;
}
std::string TFiscBancoClass::TipoOcorrenciaToCod(TFiscTipoOcorrencia /*tipo*/) { return {}; }
TFiscTipoOcorrencia TFiscBancoClass::CodOcorrenciaToTipoRemessa(int /*codigo*/) {
  return TFiscTipoOcorrencia::toRemessaRegistrar;
}
std::string TFiscBancoClass::TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia /*tipo*/) { return "01"; }
std::string TFiscBancoClass::CompOcorrenciaOutrosDadosToDescricao(TFiscComplementoOcorrenciaOutrosDados) { return {}; }
std::string TFiscBancoClass::CompOcorrenciaOutrosDadosToCodigo(TFiscComplementoOcorrenciaOutrosDados) { return {}; }
std::string TFiscBancoClass::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia, int) { return {}; }
std::string TFiscBancoClass::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia, const std::string&) { return {}; }

void TFiscBancoClass::DefineNossoNumeroEDigito(const TFiscTitulo& titulo, std::string& nossoNumero,
                                               std::string& digito) {
  if (Boleto().Cedente.ResponEmissao == TFiscResponEmissao::tbBancoEmite) {
    const int largura = CalcularTamMaximoNossoNumero(titulo.Carteira, titulo.NossoNumero, "");
    nossoNumero = std::string(static_cast<size_t>(std::max(largura, 0)), '0');
    digito = "0";
    return;
  }
  nossoNumero = titulo.NossoNumero;
  digito = titulo.NossoNumero.empty() ? "0" : CalcularDigitoVerificador(titulo);
}

namespace {
int64_t InteiroDosDigitos(const std::string& texto) {
  const std::string d = text::OnlyDigits(texto);
  int64_t n = 0;
  for (char c : d) {
    if (n > (INT64_MAX - 9) / 10) break;
    n = n * 10 + (c - '0');
  }
  return n;
}
}  // namespace

std::string TFiscBancoClass::MontaInstrucoesCNAB400(TFiscTitulo& titulo, int nRegistro) {
  if (titulo.Mensagem.size() < 2) return {};
  const TFiscCedente& cedente = Boleto().Cedente;
  std::string registro = "2";
  for (size_t linha = 1; linha <= 4; ++linha) {
    const std::string texto =
        linha < titulo.Mensagem.size() ? dfe::texto::RetirarAcentos(titulo.Mensagem[linha]) : std::string();
    registro += text::FitRight(texto, 80, ' ');
  }
  registro += std::string(6 + 13 + 6 + 13, '0');
  registro += std::string(7, ' ');
  registro += text::FitLeft(std::to_string(InteiroDosDigitos(text::Trim(titulo.Carteira))), 3, '0');
  registro += text::FitLeft(std::to_string(InteiroDosDigitos(cedente.Agencia)), 5, '0');
  registro += text::FitLeft(std::to_string(InteiroDosDigitos(cedente.Conta)), 7, '0');
  registro += text::FitRight(cedente.ContaDigito, 1, ' ');
  std::string nosso, digito;
  DefineNossoNumeroEDigito(titulo, nosso, digito);
  registro += text::FitLeft(nosso, 11, '0');
  registro += text::FitRight(digito, 1, ' ');
  registro += text::FitLeft(std::to_string(nRegistro + 1), 6, '0');
  return registro;
}

std::string TFiscBancoClass::DefineInstrucoesProtestoBaixa(TFiscTitulo& titulo) {
  auto dois = [](const std::string& s) { return text::FitLeft(text::Trim(s), 2, '0'); };
  auto dias = [](TFiscData de, TFiscData ate) {
    const int64_t n = static_cast<int64_t>(std::trunc(ate)) - static_cast<int64_t>(std::trunc(de));
    return text::FitLeft(std::to_string(n), 2, '0');
  };
  const std::string i1 = dois(titulo.Instrucao1);
  const std::string i2 = dois(titulo.Instrucao2);
  if (titulo.DataProtesto > 0 && titulo.DataProtesto > titulo.Vencimento)
    return (i1 == "00" ? std::string("06") : i1) + dias(titulo.Vencimento, titulo.DataProtesto);
  if (TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo) == "31") return "9999";
  if (titulo.DataBaixa > 0 && titulo.DataBaixa > titulo.Vencimento)
    return i2 + dias(titulo.Vencimento, titulo.DataBaixa);
  return i1 + i2;
}

double TFiscBancoClass::CalcularPadraoJuros(const TFiscTitulo& titulo) {
  if (titulo.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ||
      titulo.CodigoMoraJuros == TFiscCodigoJuros::cjValorMensal || titulo.CodigoMora == "2" ||
      titulo.CodigoMora == "B")
    return titulo.ValorMoraJuros;
  return ArredondarCentavos(titulo.ValorMoraJuros / 100 * (static_cast<double>(titulo.ValorDocumento) / 10000));
}

double TFiscBancoClass::CalcularPadraoMulta(const TFiscTitulo& titulo) {
  return titulo.MultaValorFixo ? titulo.PercentualMulta * 100 : titulo.PercentualMulta;
}

void TFiscBancoClass::GerarRegistroTransacao400(TFiscTitulo&, std::vector<std::string>&) {}
std::string TFiscBancoClass::GerarRegistroTransacao240(TFiscTitulo&) { return {}; }
void TFiscBancoClass::ConferirImpressao() {}

int TFiscBancoClass::CalcularTamMaximoNossoNumero(const std::string& /*carteira*/, const std::string& /*nossoNumero*/,
                                                  const std::string& /*convenio*/) {
  return TamanhoMaximoNossoNum;
}

namespace {
void Exigir(const std::string& valor, const char* mensagem) {
  if (valor.empty()) throw EFiscBoleto(mensagem);
}
}  // namespace

void TFiscBancoClass::EhObrigatorioNomeBeneficiario() { Exigir(Boleto().Cedente.Nome, "Nome do cedente não informado"); }
void TFiscBancoClass::EhObrigatorioConta() { Exigir(Boleto().Cedente.Conta, "Conta não informada"); }
void TFiscBancoClass::EhObrigatorioContaDV() { Exigir(Boleto().Cedente.ContaDigito, "Dígito da conta não informado"); }
void TFiscBancoClass::EhObrigatorioAgencia() { Exigir(Boleto().Cedente.Agencia, "Agência não informada"); }
void TFiscBancoClass::EhObrigatorioAgenciaDV() {
  Exigir(Boleto().Cedente.AgenciaDigito, "Dígito da agência não informado");
}

void TFiscBancoClass::NaoPermiteFiltroWSNenhum() {
  if (Boleto().Configuracoes.WebService.Filtro.indicadorSituacao == TFiscIndicadorSituacaoBoleto::isbNenhum)
    throw EFiscBoleto("IndicadorSituacao não informado");
}

std::string TFiscBancoClass::CalcularNomeArquivoRemessa() {
  namespace fs = std::filesystem;
  TFiscBoleto* boleto = &Boleto();
  const fs::path pasta(boleto->DirArqRemessa);
  if (!boleto->NomeArqRemessa.empty()) return (pasta / boleto->NomeArqRemessa).string();
  const std::string radical = "cb" + FormatDateTimePattern(boleto->Relogio(), "ddmm");
  const int digitos = DigitosSequencialArquivoRemessa > 0 ? DigitosSequencialArquivoRemessa : 2;
  const int ultimo = static_cast<int>(std::pow(10, digitos)) - 1;
  for (int n = 1; n <= ultimo; ++n) {
    const fs::path candidato = pasta / (radical + text::PadLeft(std::to_string(n), digitos, '0') + ".rem");
    std::error_code ec;
    if (!fs::exists(candidato, ec)) return candidato.string();
  }
  throw EFiscBoleto("Todos os nomes de remessa do dia já existem na pasta:\r\n" + pasta.string());
}

// ---- TFiscBancoNaoSuportado --------------------------------------------------

TFiscBancoNaoSuportado::TFiscBancoNaoSuportado(TFiscBanco* owner, int numero, int digito, int correspondente)
    : TFiscBancoClass(owner) {
  Numero = numero;
  Digito = digito;
  NumeroCorrespondente = correspondente;
}

void TFiscBancoNaoSuportado::Recusar() const {
  throw EFiscBoleto("Banco " + std::to_string(Numero) + " não suportado nesta versão");
}

std::string TFiscBancoNaoSuportado::MontarCodigoBarras(const TFiscTitulo&) { Recusar(); }
std::string TFiscBancoNaoSuportado::MontarLinhaDigitavel(const std::string&, const TFiscTitulo*) { Recusar(); }
void TFiscBancoNaoSuportado::GerarRegistroHeader400(int, std::vector<std::string>&) { Recusar(); }
void TFiscBancoNaoSuportado::GerarRegistroTransacao400(TFiscTitulo&, std::vector<std::string>&) { Recusar(); }
void TFiscBancoNaoSuportado::GerarRegistroTrailler400(std::vector<std::string>&) { Recusar(); }
std::string TFiscBancoNaoSuportado::GerarRegistroHeader240(int) { Recusar(); }
std::string TFiscBancoNaoSuportado::GerarRegistroTransacao240(TFiscTitulo&) { Recusar(); }
std::string TFiscBancoNaoSuportado::GerarRegistroTrailler240(std::vector<std::string>&) { Recusar(); }
void TFiscBancoNaoSuportado::LerRetorno400(const std::vector<std::string>&) { Recusar(); }
void TFiscBancoNaoSuportado::LerRetorno240(const std::vector<std::string>&) { Recusar(); }
void TFiscBancoNaoSuportado::ConferirImpressao() { Recusar(); }

}  // namespace quinvo::boleto
