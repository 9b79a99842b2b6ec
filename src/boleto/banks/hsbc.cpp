// HSBC layout: CSB and CNR numbering, barcode, code tables, CNAB 400 and
// the CNAB 240 return.
#include "boleto/banks/hsbc.h"

#include <cmath>
#include <cstdlib>

#include "boleto/banks/hsbc_codes.h"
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
bool Csb(const std::string& carteira) { return carteira == "CSB" || carteira == "1"; }
bool Cnr(const std::string& carteira) { return carteira == "CNR" || carteira == "2"; }
std::string Ultimos(const std::string& s, size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }
std::string Agencia4(const TFiscCedente& c) { return text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0'); }
std::string Conta7(const TFiscCedente& c) { return text::FitLeft(text::OnlyDigits(c.Conta) + c.ContaDigito, 7, '0'); }

struct TFiscEspecieHSBC {
  const char* sigla;
  const char* codigo;
};
constexpr TFiscEspecieHSBC kEspecies[] = {{"DP", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                          {"DS", "10"}, {"SD", "08"}, {"CE", "09"}, {"PD", "98"}};

const Campos kHeader400 = {
    {1, 11, P::Texto, "01REMESSA01"},    {12, 15, P::Texto, "COBRANCA"},  {27, 1, P::Numerico, "0"},
    {28, 4, P::Numerico, nullptr, "Agencia"}, {32, 2, P::Numerico, "55"},
    {34, 4, P::Numerico, nullptr, "Agencia2"}, {38, 7, P::Numerico, nullptr, "Conta"}, {45, 2, P::Texto, ""},
    {47, 30, P::Texto, nullptr, "Cedente"}, {77, 3, P::Numerico, "399"}, {80, 15, P::Texto, "HSBC"},
    {95, 6, P::Numerico, nullptr, "Data"}, {101, 5, P::Numerico, "01600"}, {106, 3, P::Texto, "BPI"},
    {109, 2, P::Texto, ""},              {111, 7, P::Texto, "LANCV08"}, {118, 277, P::Texto, ""},
    {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 3, P::Numerico, "102"},          {4, 14, P::Numerico, nullptr, "CNPJCPF"}, {18, 1, P::Numerico, "0"},
    {19, 4, P::Numerico, nullptr, "Agencia"}, {23, 2, P::Numerico, "55"},
    {25, 4, P::Numerico, nullptr, "Agencia2"}, {29, 7, P::Numerico, nullptr, "Conta"}, {36, 2, P::Texto, ""},
    {38, 25, P::Texto, nullptr, "SeuNumero"}, {63, 11, P::Numerico, nullptr, "NossoNumero"},
    {74, 6, P::Numerico, nullptr, "DataDesconto"}, {80, 11, P::Numerico, nullptr, "ValorDesconto"},
    {91, 6, P::Numerico, nullptr, "DataDesconto2"}, {97, 11, P::Numerico, nullptr, "ValorDesconto2"},
    {108, 1, P::Numerico, "1"},          {109, 2, P::Numerico, nullptr, "Movimento"},
    {111, 10, P::Texto, nullptr, "NumeroDocumento"}, {121, 6, P::Numerico, nullptr, "Vencimento"},
    {127, 13, P::Numerico, nullptr, "ValorDocumento"}, {140, 3, P::Numerico, "399"},
    {143, 5, P::Numerico, "00000"},      {148, 2, P::Texto, nullptr, "Especie"}, {150, 1, P::Texto, "N"},
    {151, 6, P::Numerico, nullptr, "DataDocumento"}, {157, 2, P::Numerico, nullptr, "Instrucao1"},
    {159, 2, P::Numerico, nullptr, "Instrucao2"}, {161, 13, P::Numerico, nullptr, "ValorMora"},
    {174, 6, P::Numerico, nullptr, "DataDesconto3"}, {180, 13, P::Numerico, nullptr, "ValorDesconto3"},
    {193, 13, P::Numerico, nullptr, "ValorIOF"}, {206, 13, P::Texto, nullptr, "AbatimentoOuMulta"},
    {219, 2, P::Numerico, nullptr, "TipoSacado"}, {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"},
    {235, 40, P::Texto, nullptr, "NomeSacado"}, {275, 38, P::Texto, nullptr, "Endereco"}, {313, 2, P::Texto, ""},
    {315, 12, P::Texto, nullptr, "Bairro"}, {327, 5, P::Numerico, nullptr, "CEP"},
    {332, 3, P::Numerico, nullptr, "SufixoCEP"}, {335, 15, P::Texto, nullptr, "Cidade"},
    {350, 2, P::Texto, nullptr, "UF"},    {352, 39, P::Texto, nullptr, "Avalista"},
    {391, 1, P::Texto, nullptr, "Emissao"}, {392, 2, P::Texto, nullptr, "DiasProtesto"},
    {394, 1, P::Numerico, "9"},          {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"}};

// The fine or the abatement at 206-218, by the instruction the title carries.
std::string AbatimentoOuMulta(const TFiscTitulo& t, const std::string& movimento) {
  if ((movimento == "04" || movimento == "05") && t.ValorAbatimento > 0)
    return text::FitLeft(Centavos(t.ValorAbatimento), 13, '0');
  const std::string i1 = text::Trim(t.Instrucao1);
  if (t.PercentualMulta <= 0) return std::string(13, '0');
  const std::string taxa = text::FitLeft(Vezes100(t.PercentualMulta), 4, '0');
  const std::string dias = text::FitLeft(Num(std::abs(regras::Dias(t.DataMoraJuros, t.Vencimento))), 3, '0');
  const std::string multa = text::FitLeft(
      Num(static_cast<int64_t>(std::nearbyint(t.PercentualMulta / 100 * static_cast<double>(t.ValorDocumento) /
                                              kMoedaUnidade * 100))),
      10, '0');
  if (i1 == "15" || i1 == "16") return D6(t.DataMoraJuros) + taxa + "   ";
  if (i1 == "22") return multa + dias;
  if (i1 == "24") return multa + "000";
  if (i1 == "73" || i1 == "74") return std::string(6, ' ') + taxa + dias;
  return std::string(13, '0');
}

}  // namespace

std::span<const TFiscCampoCNAB> HSBCRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '1': return kDetalhe400;
    case '9': return kTrailer400;
    default: return {};
  }
}

TFiscBancoHSBC::TFiscBancoHSBC(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 9;
  Nome = "HSBC";
  Numero = 399;
  TamanhoMaximoNossoNum = 13;
  TamanhoAgencia = 4;
  TamanhoConta = 5;
  TamanhoCarteira = 3;
}

int TFiscBancoHSBC::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string&, const std::string&) {
  const std::string c = text::Trim(carteira);
  if (c.empty()) throw EFiscBoleto("Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
  // Per title: a CSB title takes 5 digits, every other one 13, whatever
  // title came before.
  TamanhoMaximoNossoNum = c == "CSB" || c == "1" ? 5 : 13;
  return TamanhoMaximoNossoNum;
}

std::string TFiscBancoHSBC::DigitoModulo11(const std::string& digitos) {
  Modulo.CalculoPadrao();
  Modulo.SetDocumento(digitos);
  Modulo.Calcular();
  return std::to_string(Modulo.DigitoFinal());
}

std::string TFiscBancoHSBC::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  const std::string n13 = text::FitLeft(Ultimos(titulo.NossoNumero, 13), 13, '0');
  const std::string d1 = DigitoModulo11(n13);
  const int64_t a = regras::Inteiro(n13 + d1 + "4");
  const int64_t b = regras::Inteiro(Boleto().Cedente.CodigoCedente);
  const int64_t c = regras::Inteiro(FormatarDataBoleto(titulo.Vencimento, "ddmmyy"));
  return d1 + "4" + DigitoModulo11(std::to_string(a + b + c));
}

std::string TFiscBancoHSBC::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  if (!Csb(titulo.Carteira)) return titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
  const std::string n10 = titulo.NossoNumero.size() > 5
                              ? Ultimos(titulo.NossoNumero, 10)
                              : text::FitLeft(text::Trim(Boleto().Cedente.Convenio), 5, '0') +
                                    Ultimos(titulo.NossoNumero, 5);
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorFinal(7);
  Modulo.SetDocumento(n10);
  Modulo.Calcular();
  return Ultimos(n10, 10) + std::to_string(Modulo.DigitoFinal());
}

std::string TFiscBancoHSBC::MontarCampoCodigoCedente(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  return Csb(titulo.Carteira) ? c.Agencia + "-" + c.CodigoCedente : c.CodigoCedente;
}

std::string TFiscBancoHSBC::MontarDataJuliana(TFiscData data) {
  if (data <= 0) return "0000";
  const std::string ano = FormatarDataBoleto(data, "yyyy");
  const int64_t dia = regras::Dias(DataBoleto(std::stoi(ano), 1, 1), data) + 1;
  return text::FitLeft(std::to_string(dia), 3, '0') + ano.substr(3, 1);
}

std::string TFiscBancoHSBC::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  std::string livre;
  if (Csb(titulo.Carteira)) {
    livre = Ultimos(text::FitLeft(MontarCampoNossoNumero(titulo), 13, '0'), 11) + Agencia4(c) +
            text::FitLeft(text::OnlyDigits(c.Conta), 5, '0') + text::FitLeft(text::OnlyDigits(c.ContaDigito), 2, '0') +
            "00" + "1";
  } else if (Cnr(titulo.Carteira)) {
    livre = text::FitLeft(text::Trim(c.CodigoCedente), 7, '0') +
            text::FitLeft(Ultimos(titulo.NossoNumero, 13), 13, '0') + MontarDataJuliana(titulo.Vencimento) + "2";
  } else {
    throw EFiscBoleto("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"");
  }
  const std::string semDigito = "3999" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + livre;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

TFiscTipoOcorrencia TFiscBancoHSBC::CodOcorrenciaToTipo(int codigo) { return hsbc::CodOcorrenciaToTipo(codigo); }
std::string TFiscBancoHSBC::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) { return hsbc::TipoOcorrenciaToCod(tipo); }
std::string TFiscBancoHSBC::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  return hsbc::DescricaoOcorrencia(std::stoi(hsbc::TipoOcorrenciaToCod(tipo)));
}
TFiscTipoOcorrencia TFiscBancoHSBC::CodOcorrenciaToTipoRemessa(int codigo) {
  return hsbc::CodOcorrenciaToTipoRemessa(codigo);
}
std::string TFiscBancoHSBC::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  return hsbc::MotivoRejeicao(tipo, motivo);
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoHSBC::GerarRegistroHeader400(int, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  remessa.push_back(MontarRegistroCNAB(400, kHeader400,
                                       std::vector<std::string>{Agencia4(c), Agencia4(c), Conta7(c), c.Nome,
                                                                FormatDateTimePattern(b.Relogio(), "ddmmyy")}));
}

void TFiscBancoHSBC::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  // The detail holds the 11 digits of a CSB number only.
  if (!Csb(t.Carteira))
    throw EFiscBoleto(t.Identificacao() + ": a remessa CNAB 400 do HSBC aceita só a carteira CSB (\"CSB\" ou \"1\"), " +
                      "não \"" + t.Carteira + "\"");
  const std::string movimento = hsbc::TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  std::string especie = text::Trim(t.EspecieDoc);
  for (const auto& e : kEspecies)
    if (especie == e.sigla) especie = e.codigo;
  const std::string desconto = t.DataDesconto >= DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "000000";
  const std::string cep = text::OnlyDigits(s.CEP);
  remessa.push_back(MontarRegistroCNAB(
      400, kDetalhe400,
      std::vector<std::string>{
          text::UpperLettersAndDigits(c.CNPJCPF), Agencia4(c), Agencia4(c), Conta7(c), t.SeuNumero,
          text::OnlyDigits(MontarCampoNossoNumero(t)), desconto, Centavos(t.ValorDesconto), desconto,
          Centavos(t.ValorDesconto), movimento, t.NumeroDocumento, D6(t.Vencimento), Centavos(t.ValorDocumento),
          especie, D6(t.DataDocumento), text::Trim(t.Instrucao1), text::Trim(t.Instrucao2),
          Vezes100(t.ValorMoraJuros), desconto, Centavos(t.ValorDesconto), Centavos(t.ValorIOF),
          AbatimentoOuMulta(t, movimento), regras::TipoSacado(t), text::UpperLettersAndDigits(s.CNPJCPF),
          s.NomeSacado, s.Logradouro + s.Numero + s.Complemento, s.Bairro, cep.substr(0, 5),
          cep.size() > 5 ? cep.substr(5, 3) : std::string(), s.Cidade, s.UF, s.SacadoAvalista.NomeAvalista,
          c.ResponEmissao != TFiscResponEmissao::tbCliEmite ? "S" : "",
          t.DataProtesto > 0 ? text::FitLeft(Num(std::abs(regras::Dias(t.Vencimento, t.DataProtesto))), 2, '0')
                             : "",
          Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscBancoHSBC::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(
      MontarRegistroCNAB(400, kTrailer400, std::vector<std::string>{Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscBancoHSBC::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string codigo(Campo(header, 109, 11));
  const std::string agencia = text::Trim(Campo(header, 28, 4));
  const std::string conta = text::Trim(Campo(header, 38, 5));
  const std::string contaDigito(Campo(header, 43, 2));
  const bool cnr = text::Trim(Campo(header, 12, 15)) == "COBRANCA CNR";
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const int64_t inscricao = regras::InteiroOu(Campo(primeira, 2, 2), 0);
  const std::string doc = inscricao == 11   ? std::string(Campo(primeira, 7, 11))
                          : inscricao == 14 ? std::string(Campo(primeira, 4, 14))
                                            : std::string();
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno) {
    if (!doc.empty() && doc != text::UpperLettersAndDigits(c.CNPJCPF))
      throw EFiscBoleto("CNPJ\\CPF do arquivo inválido");
    const std::string codigoEmpresa = text::OnlyDigits(c.CodigoCedente);
    if (regras::InteiroOu(codigo, -1) != regras::InteiroOu(codigoEmpresa, 0))
      throw EFiscBoleto("Cedente do arquivo inválido\r\rInformado = " + codigoEmpresa + "\rEsperado = " + codigo);
    if (agencia != text::OnlyDigits(c.Agencia))
      throw EFiscBoleto("Agencia do arquivo inválido\r\rInformado = " + text::OnlyDigits(c.Agencia) +
                        "\rEsperado = " + agencia);
    if (regras::InteiroOu(conta, -1) != regras::InteiroOu(c.Conta, 0))
      throw EFiscBoleto("Conta do arquivo inválido\r\rInformado = " + std::to_string(regras::InteiroOu(c.Conta, 0)) +
                        "\rEsperado = " + std::to_string(regras::InteiroOu(conta, 0)));
  }
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 389, 5), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  if (!cnr) b.DataCreditoLanc = cnab::Data6(header, 120);
  c.Nome = nome;
  if (!cnr) regras::NaLinha(2, [&] { c.SetCNPJCPF(doc); });
  c.SetAgencia(agencia);
  c.AgenciaDigito.clear();
  c.SetConta(conta);
  c.ContaDigito = contaDigito;
  c.TipoInscricao = inscricao == 11 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;

  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(cnr ? Campo(l, 117, 6) : Campo(l, 38, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    int64_t ocorrencia = 0;
    regras::NaLinha(n, [&] { ocorrencia = regras::Inteiro(Campo(l, 109, 2)); });
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(ocorrencia));
    regras::MotivosRetorno400(t, l, ocorrencia, n, [&](int valor) {
      return CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, valor);
    });
    t.DataOcorrencia = cnab::Data6(l, 111);
    t.SetVencimento(cnab::Data6(l, 147));
    t.SetValorDocumento(cnab::Valor(l, 153, 13, n));
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    regras::NaLinha(n, [&] {
      t.SetCarteira(std::string(Campo(l, 108, 1)));
      t.SetNossoNumero(text::Trim(cnr ? Campo(l, 63, 13) : Campo(l, 127, 11)));
    });
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.ValorIOF = 0;
    t.ValorOutrosCreditos = 0;
    t.ValorOutrasDespesas = 0;
    if (cnr && regras::InteiroOu(Campo(l, 83, 6), 0) != 0) t.DataCredito = cnab::Data6(l, 83);
  }
}

// ---- CNAB 240 return ----------------------------------------------------------

void TFiscBancoHSBC::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (Campo(header, 1, 3) != "399") throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string lote = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(header, 53, 5));
  const std::string conta = text::Trim(Campo(header, 59, 12));
  const std::string contaDigito(Campo(header, 71, 1));
  const std::string nome = text::Trim(Campo(header, 73, 30));
  TFiscCedente& c = b.Cedente;
  const std::string doc = c.TipoInscricao == TFiscPessoa::pJuridica ? Ultimos(text::Trim(Campo(lote, 19, 15)), 14)
                                                                    : Ultimos(text::Trim(Campo(lote, 23, 11)), 11);
  ValidarDadosRetorno(agencia, conta + contaDigito, doc, true);
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  if (regras::InteiroOu(Campo(lote, 200, 6), 0) != 0) b.DataCreditoLanc = cnab::Data8(lote, 200);
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    regras::NaLinha(2, [&] { c.SetCNPJCPF(doc); });
    c.SetAgencia(agencia);
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
    c.CodigoCedente = conta + contaDigito;
    c.TipoInscricao = Campo(lote, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  }
  b.ListadeBoletos().clear();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    const std::string_view segmento = Campo(l, 14, 1);
    if (segmento == "T") {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 16, 2), 0)));
      regras::NaLinha(n, [&] {
        t.SetCarteira(std::string(Campo(l, 58, 1)));
        t.SetNossoNumero(text::Trim(Campo(l, 38, 13)));
      });
      t.SeuNumero = text::Trim(Campo(l, 59, 15));
      t.NumeroDocumento = std::string(Campo(l, 59, 15));
      t.SetVencimento(cnab::Data8(l, 74));
      t.SetValorDocumento(cnab::Valor(l, 82, 15, n));
      const int64_t pagador = regras::InteiroOu(Campo(l, 97, 3), -1);
      t.Liquidacao.Banco = static_cast<int>(pagador == 0 ? 399 : pagador);
      t.Liquidacao.Agencia = std::string(Campo(l, 100, 5));
      t.Liquidacao.Origem.clear();
      t.Liquidacao.FormaPagto.clear();
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
      t.CodigoLiquidacao = std::string(Campo(l, 214, 10));
      for (size_t p = 214; p <= 222; p += 2) {
        const std::string motivo = text::Trim(Campo(l, p, 2));
        if (motivo.empty()) continue;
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
      t.ValorPago = cnab::Valor(l, 78, 15, n);
      t.ValorRecebido = cnab::Valor(l, 93, 15, n);
      t.ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      t.ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      if (regras::InteiroOu(Campo(l, 138, 6), 0) != 0) t.DataOcorrencia = cnab::Data8(l, 138);
      if (regras::InteiroOu(Campo(l, 146, 6), 0) != 0) t.DataCredito = cnab::Data8(l, 146);
    }
  }
}

}  // namespace quinvo::boleto
