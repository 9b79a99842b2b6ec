// HSBC layout: CSB and CNR numbering, barcode, code tables, CNAB 400 and
// the CNAB 240 return.
#include "boleto/banks/hsbc.h"

#include <cmath>
#include <cstdlib>

#include "boleto/banks/hsbc_codes.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

bool Csb(const std::string& carteira) { return carteira == "CSB" || carteira == "1"; }
bool Cnr(const std::string& carteira) { return carteira == "CNR" || carteira == "2"; }
std::string Agencia4(const TFiscCedente& c) { return text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0'); }
std::string Conta7(const TFiscCedente& c) { return text::FitLeft(text::OnlyDigits(c.Conta) + c.ContaDigito, 7, '0'); }

struct TFiscEspecieHSBC {
  const char* sigla;
  const char* codigo;
};
constexpr TFiscEspecieHSBC kEspecies[] = {{"DP", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                          {"DS", "10"}, {"SD", "08"}, {"CE", "09"}, {"PD", "98"}};

// What HSBC's records are written from: the values worked out once per
// title.
struct TFiscRemessaHSBC : cnab::TFiscContextoRemessa {
  std::string NossoNumero, Especie, Desconto;
};
using X = TFiscRemessaHSBC;
const X& Dados(const C& c) { return static_cast<const X&>(c); }

std::string Agencia(const C& x) { return Agencia4(x.Cedente); }
std::string Conta(const C& x) { return Conta7(x.Cedente); }
std::string Desconto(const C& x) { return Dados(x).Desconto; }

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

const Registro kHeader400(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"}, {27, 1, P::Numerico, "0"},
    {28, 4, P::Numerico, "Agencia", Agencia}, {32, 2, P::Numerico, "55"}, {34, 4, P::Numerico, "Agencia2", Agencia},
    {38, 7, P::Numerico, "Conta", Conta}, {45, 2, P::TextoLivre, ""}, {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente},
    {77, 3, P::Numerico, "399"}, {80, 15, P::TextoLivre, "HSBC"}, {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 5, P::Numerico, "01600"}, {106, 3, P::TextoLivre, "BPI"}, {109, 2, P::TextoLivre, ""},
    {111, 7, P::TextoLivre, "LANCV08"}, {118, 277, P::TextoLivre, ""}, {395, 6, P::Numerico, "000001"},
});
const Registro kDetalhe400(400, {
    {1, 3, P::Numerico, "102"}, {4, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente}, {18, 1, P::Numerico, "0"},
    {19, 4, P::Numerico, "Agencia", Agencia}, {23, 2, P::Numerico, "55"}, {25, 4, P::Numerico, "Agencia2", Agencia},
    {29, 7, P::Numerico, "Conta", Conta}, {36, 2, P::TextoLivre, ""}, {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 11, P::Numerico, "NossoNumero", [](const C& x) { return Dados(x).NossoNumero; }},
    {74, 6, P::Numerico, "DataDesconto", Desconto}, {80, 11, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {91, 6, P::Numerico, "DataDesconto2", Desconto}, {97, 11, P::Numerico, "ValorDesconto2", fonte::ValorDesconto},
    {108, 1, P::Numerico, "1"}, {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", fonte::Vencimento6},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento}, {140, 3, P::Numerico, "399"},
    {143, 5, P::Numerico, "00000"}, {148, 2, P::TextoLivre, "Especie", [](const C& x) { return Dados(x).Especie; }},
    {150, 1, P::TextoLivre, "N"}, {151, 6, P::Numerico, "DataDocumento", fonte::DataDocumento6},
    {157, 2, P::Numerico, "Instrucao1", [](const C& x) { return text::Trim(x.T().Instrucao1); }},
    {159, 2, P::Numerico, "Instrucao2", [](const C& x) { return text::Trim(x.T().Instrucao2); }},
    {161, 13, P::Numerico, "ValorMora", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto3", Desconto}, {180, 13, P::Numerico, "ValorDesconto3", fonte::ValorDesconto},
    {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {206, 13, P::TextoLivre, "AbatimentoOuMulta", [](const C& x) { return AbatimentoOuMulta(x.T(), x.Movimento); }},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return x.Layout.DefineTipoSacado(x.T()); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado}, {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 38, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + x.S().Numero + x.S().Complemento; }},
    {313, 2, P::TextoLivre, ""}, {315, 12, P::TextoLivre, "Bairro", fonte::Bairro},
    {327, 5, P::Numerico, "CEP", [](const C& x) { return fonte::CEP(x).substr(0, 5); }},
    {332, 3, P::Numerico, "SufixoCEP", [](const C& x) {
       const std::string cep = fonte::CEP(x);
       return cep.size() > 5 ? cep.substr(5, 3) : std::string(); }},
    {335, 15, P::TextoLivre, "Cidade", fonte::Cidade}, {350, 2, P::TextoLivre, "UF", fonte::UF},
    {352, 39, P::TextoLivre, "Avalista", fonte::NomeAvalista},
    {391, 1, P::TextoLivre, "Emissao", [](const C& x) {
       return std::string(x.Cedente.ResponEmissao != TFiscResponEmissao::tbCliEmite ? "S" : ""); }},
    {392, 2, P::TextoLivre, "DiasProtesto", [](const C& x) {
       const TFiscTitulo& t = x.T();
       return t.DataProtesto > 0 ? text::FitLeft(Num(std::abs(regras::Dias(t.Vencimento, t.DataProtesto))), 2, '0')
                                 : std::string(); }},
    {394, 1, P::Numerico, "9"}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});
const Registro kTrailer400(400, {
    {1, 1, P::Numerico, "9"}, {2, 393, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

X Contexto(TFiscBancoHSBC& banco, TFiscBoleto& b, const std::vector<std::string>& remessa) {
  X x{{banco, b, b.Cedente}};
  x.Banco = banco.Numero;
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  return x;
}

// ---- return records --------------------------------------------------------

// The CNAB 400 return of the CNR collection puts some fields elsewhere.
struct TFiscRetornoHSBC : cnab::TFiscContextoRetorno {
  bool Cnr = false;
};
bool DoCnr(const Y& x) { return static_cast<const TFiscRetornoHSBC&>(x).Cnr; }
TFiscBancoHSBC& HSBC(Y& x) { return static_cast<TFiscBancoHSBC&>(x.Layout); }

// The occurrence gives the title its type (0 when it is no number); the
// reasons then take it as a number: two blanks read 0, any other text that
// is no number stops the reading with the conversion error.
void Ocorrencia400(Y& x, std::string_view v) {
  TFiscTitulo& t = x.T();
  t.OcorrenciaOriginal.Tipo = HSBC(x).CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0)));
  const int64_t ocorrencia = text::Trim(v).empty() ? 0 : convert::ParseInteger(v);
  regras::MotivosRetorno400(
      t, x.Linha, ocorrencia, x.NumeroLinha,
      [&](int valor) { return HSBC(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, valor); },
      regras::TFiscLeituraMotivo::Convertido);
}
constexpr cnab::TFiscCampoLido kDetalheLido400[] = {
    {38, 25, [](Y& x, std::string_view v) {
       x.T().SeuNumero = DoCnr(x) ? std::string(Campo(x.Linha, 117, 6)) : std::string(v); }},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {109, 2, Ocorrencia400},
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {147, 6, para::Vencimento6},
    {153, 13, para::ValorDocumento},
    {228, 13, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {241, 13, para::Valor<&TFiscTitulo::ValorDesconto>},
    {267, 13, para::MoraJuros},
    {254, 13, para::Valor<&TFiscTitulo::ValorRecebido>},
    {108, 1, [](Y& x, std::string_view v) {
       TFiscTitulo& t = x.T();
       t.SetCarteira(std::string(v));
       t.SetNossoNumero(std::string(DoCnr(x) ? Campo(x.Linha, 63, 13) : Campo(x.Linha, 127, 11))); }},
    {176, 13, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
};
void Detalhe400(Y& x) {
  TFiscTitulo& t = x.T();
  t.ValorIOF = 0;
  t.ValorOutrosCreditos = 0;
  t.ValorOutrasDespesas = 0;
  if (DoCnr(x) && regras::InteiroOu(Campo(x.Linha, 83, 6), 0) != 0) t.DataCredito = cnab::Data6(x.Linha, 83);
}
constexpr cnab::TFiscRegistroLido kRetorno400[] = {{"1", true, kDetalheLido400, Detalhe400}};

constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {16, 2, [](Y& x, std::string_view v) {
       x.T().OcorrenciaOriginal.Tipo = HSBC(x).CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0))); }},
    {58, 1, [](Y& x, std::string_view v) {
       TFiscTitulo& t = x.T();
       t.SetCarteira(std::string(v));
       t.SetNossoNumero(std::string(Campo(x.Linha, 38, 13))); }},
    {59, 15, para::Aparado<&TFiscTitulo::SeuNumero>},
    {59, 15, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {74, 8, para::Vencimento8},
    {82, 15, para::ValorDocumento},
    {97, 8, [](Y& x, std::string_view) {
       TFiscTitulo& t = x.T();
       const int64_t pagador = regras::InteiroOu(Campo(x.Linha, 97, 3), -1);
       t.Liquidacao.Banco = static_cast<int>(pagador == 0 ? 399 : pagador);
       t.Liquidacao.Agencia = std::string(Campo(x.Linha, 100, 5));
       t.Liquidacao.Origem.clear();
       t.Liquidacao.FormaPagto.clear(); }},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {214, 10, para::Texto<&TFiscTitulo::CodigoLiquidacao>},
};
// Up to five reasons of two characters at 214-223.
void MotivosT(Y& x) {
  TFiscTitulo& t = x.T();
  for (size_t p = 214; p <= 222; p += 2) {
    // A field that is not blank goes in as it stands, its two characters.
    const std::string motivo(Campo(x.Linha, p, 2));
    if (text::Trim(motivo).empty()) continue;
    t.MotivoRejeicaoComando.push_back(motivo);
    t.DescricaoMotivoRejeicaoComando.push_back(
        HSBC(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
  }
}
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido, MotivosT},
    {"U", false, para::kValoresSegmentoU, para::DatasSegmentoU},
};

}  // namespace

std::span<const TFiscCampoCNAB> HSBCRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader400}, {'1', kDetalhe400}, {'9', kTrailer400}});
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
  return MontarCodigoBarrasDoCampoLivre("3999", titulo, livre);
}

TFiscTipoOcorrencia TFiscBancoHSBC::CodOcorrenciaToTipo(int codigo) { return hsbc::CodOcorrenciaToTipo(codigo); }
std::string TFiscBancoHSBC::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) { return hsbc::TipoOcorrenciaToCod(tipo); }
std::string TFiscBancoHSBC::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  return hsbc::DescricaoOcorrencia(std::stoi(hsbc::TipoOcorrenciaToCod(tipo)));
}
TFiscTipoOcorrencia TFiscBancoHSBC::CodOcorrenciaToTipoRemessa(int codigo) {
  return hsbc::CodOcorrenciaToTipoRemessa(codigo);
}
std::string TFiscBancoHSBC::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int CodMotivo) {
  return hsbc::MotivoRejeicao(tipo, CodMotivo);
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoHSBC::GerarRegistroHeader400(int, std::vector<std::string>& remessa) {
  remessa.push_back(regras::MaiusculasAscii400(kHeader400.Montar(Contexto(*this, Boleto(), remessa))));
}

void TFiscBancoHSBC::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  // The detail holds the 11 digits of a CSB number only.
  if (!Csb(t.Carteira))
    throw EFiscBoleto(t.Identificacao() + ": a remessa CNAB 400 do HSBC aceita só a carteira CSB (\"CSB\" ou \"1\"), " +
                      "não \"" + t.Carteira + "\"");
  X x = Contexto(*this, Boleto(), remessa);
  x.Titulo = &t;
  x.Movimento = hsbc::TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  x.Especie = text::Trim(t.EspecieDoc);
  for (const auto& e : kEspecies)
    if (x.Especie == e.sigla) x.Especie = e.codigo;
  x.Desconto = t.DataDesconto >= DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "000000";
  x.NossoNumero = text::OnlyDigits(MontarCampoNossoNumero(t));
  remessa.push_back(regras::MaiusculasAscii400(kDetalhe400.Montar(x)));
}

void TFiscBancoHSBC::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(regras::MaiusculasAscii400(kTrailer400.Montar(Contexto(*this, Boleto(), remessa))));
}

void TFiscBancoHSBC::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = regras::BankHeader(retorno, 77, Numero, b.NomeArqRetorno, Nome);
  cnab::ConferirTrailer(retorno, 2, 1, b.NomeArqRetorno);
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
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 389, 5), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  if (!cnr) b.DataCreditoLanc = cnab::Data6(header, 120);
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
  c.Nome = nome;
  if (!cnr) c.SetCNPJCPF(doc);
  c.SetAgencia(agencia);
  c.AgenciaDigito.clear();
  c.SetConta(conta);
  c.ContaDigito = contaDigito;
  c.TipoInscricao = inscricao == 11 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;

  b.LimparTitulos();
  TFiscRetornoHSBC x{{*this, b}};
  x.Cnr = cnr;
  x.ValorIlegivelZero = true;  // an amount that is no number reads 0
  cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 1, 1, kRetorno400, x);
}

// ---- CNAB 240 return ----------------------------------------------------------

void TFiscBancoHSBC::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (Campo(header, 1, 3) != "399") throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  cnab::ConferirTrailer(retorno, 3, 8, b.NomeArqRetorno);
  const std::string lote = retorno.size() > 1 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(header, 53, 5));
  const std::string conta = text::Trim(Campo(header, 59, 12));
  const std::string contaDigito(Campo(header, 71, 1));
  const std::string nome = text::Trim(Campo(header, 73, 30));
  TFiscCedente& c = b.Cedente;
  const std::string doc = c.TipoInscricao == TFiscPessoa::pJuridica ? Ultimos(text::Trim(Campo(lote, 19, 15)), 14)
                                                                    : Ultimos(text::Trim(Campo(lote, 23, 11)), 11);
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  if (regras::InteiroOu(Campo(lote, 200, 6), 0) != 0) b.DataCreditoLanc = cnab::Data8(lote, 200);
  ValidarDadosRetorno(agencia, conta + contaDigito, doc, true);
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    c.SetCNPJCPF(doc);
    c.SetAgencia(agencia);
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
    c.CodigoCedente = conta + contaDigito;
    c.TipoInscricao = Campo(lote, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  }
  b.LimparTitulos();
  cnab::TFiscContextoRetorno x{*this, b};
  x.ValorIlegivelZero = true;  // an amount that is no number reads 0
  cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 14, 1, kRetorno240, x);
}

}  // namespace quinvo::boleto
