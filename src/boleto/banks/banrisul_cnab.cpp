// Banrisul CNAB 400 (header, detail, trailer; return) and CNAB 240
// (headers, segments P, Q, R, Y-04 and Y-52 numbered by the trailer step;
// return segments T, U and Y).
#include <cmath>

#include "boleto/banks/banrisul.h"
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
using cnab::InteiroOuZero;
using cnab::Num;

std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string D8(TFiscData d) { return regras::Data(d, "ddmmyyyy"); }
std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }
// Digits at a width, or blanks when the value is absent.
std::string OuBrancos(bool presente, const std::string& digitos, size_t n) {
  return presente ? text::FitLeft(digitos, n, '0') : std::string(n, ' ');
}
// A day count of at least two digits, its first two kept.
std::string Dias2(int64_t n) { return text::PadLeft(Num(n), 2, '0').substr(0, 2); }

const Campos kHeader400 = {
    {1, 9, P::Texto, "01REMESSA"}, {10, 17, P::Texto, ""}, {27, 13, P::Numerico, nullptr, "Identificacao"},
    {40, 7, P::Texto, ""}, {47, 30, P::Texto, nullptr, "Cedente"}, {77, 11, P::Texto, "041BANRISUL"},
    {88, 7, P::Texto, ""}, {95, 6, P::Numerico, nullptr, "Data"}, {101, 294, P::Texto, ""},
    {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "1"}, {2, 16, P::Texto, ""}, {18, 13, P::Numerico, nullptr, "Identificacao"},
    {31, 7, P::Texto, ""}, {38, 25, P::Texto, nullptr, "SeuNumero"}, {63, 8, P::Texto, nullptr, "NossoNumero"},
    {71, 2, P::Numerico, nullptr, "Digitos"}, {73, 32, P::Texto, nullptr, "Mensagem"}, {105, 3, P::Texto, ""},
    {108, 1, P::Texto, nullptr, "Carteira"}, {109, 2, P::Numerico, nullptr, "Movimento"},
    {111, 10, P::Texto, nullptr, "NumeroDocumento"}, {121, 6, P::Numerico, nullptr, "Vencimento"},
    {127, 13, P::Numerico, nullptr, "ValorDocumento"}, {140, 3, P::Numerico, "041"}, {143, 5, P::Texto, ""},
    {148, 2, P::Numerico, nullptr, "Emissao"}, {150, 1, P::Texto, nullptr, "Aceite"},
    {151, 6, P::Numerico, nullptr, "DataDocumento"}, {157, 2, P::Texto, nullptr, "Instrucao1"},
    {159, 2, P::Texto, nullptr, "Instrucao2"}, {161, 1, P::Texto, nullptr, "CodigoMora"},
    {162, 12, P::Texto, nullptr, "ValorMora"}, {174, 6, P::Texto, nullptr, "DataDesconto"},
    {180, 13, P::Texto, nullptr, "ValorDesconto"}, {193, 13, P::Texto, nullptr, "ValorIOF"},
    {206, 13, P::Texto, nullptr, "ValorAbatimento"}, {219, 2, P::Numerico, nullptr, "TipoSacado"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"}, {235, 35, P::Texto, nullptr, "NomeSacado"},
    {270, 5, P::Texto, ""}, {275, 40, P::Texto, nullptr, "Endereco"}, {315, 7, P::Texto, ""},
    {322, 3, P::Texto, nullptr, "Multa"}, {325, 2, P::Numerico, nullptr, "DiasMora"},
    {327, 8, P::Texto, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"}, {350, 2, P::Texto, nullptr, "UF"},
    {352, 18, P::Texto, ""}, {370, 2, P::Texto, nullptr, "DiasProtesto"}, {372, 23, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {
    {1, 1, P::Numerico, "9"}, {2, 26, P::Texto, ""}, {28, 13, P::Numerico, nullptr, "Total"}, {41, 354, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, "041"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"},
    {33, 13, P::Numerico, nullptr, "Convenio"}, {46, 7, P::Texto, ""}, {53, 1, P::Numerico, "0"},
    {54, 4, P::Numerico, nullptr, "Agencia"}, {58, 1, P::Texto, nullptr, "AgenciaDigito"},
    {59, 12, P::Numerico, nullptr, "Conta"}, {71, 1, P::Texto, nullptr, "ContaDigito"}, {72, 1, P::Texto, ""},
    {73, 30, P::Texto, nullptr, "Cedente"}, {103, 30, P::Texto, "BANRISUL"}, {133, 10, P::Texto, ""},
    {143, 1, P::Numerico, "1"}, {144, 14, P::Numerico, nullptr, "DataHora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, nullptr, "Versao"},
    {167, 5, P::Numerico, "00000"}, {172, 69, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, "041"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, nullptr, "Servico"}, {14, 3, P::Numerico, nullptr, "VersaoLote"},
    {17, 1, P::Texto, ""}, {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
    {34, 13, P::Texto, nullptr, "Convenio"}, {47, 7, P::Texto, ""}, {54, 5, P::Numerico, nullptr, "Agencia"},
    {59, 1, P::Texto, nullptr, "AgenciaDigito"}, {60, 12, P::Numerico, nullptr, "Conta"},
    {72, 1, P::Texto, nullptr, "ContaDigito"}, {73, 1, P::Texto, ""}, {74, 30, P::Texto, nullptr, "Cedente"},
    {104, 80, P::Texto, ""}, {184, 8, P::Numerico, nullptr, "NumeroRemessa"}, {192, 8, P::Numerico, nullptr, "Data"},
    {200, 8, P::Texto, nullptr, "DataCredito"}, {208, 33, P::Texto, ""},
};
Campos Segmento(const char* letra, std::initializer_list<TFiscCampoCNAB> resto) {
  Campos c{{1, 8, P::Numerico, "04100013"}, {9, 5, P::Numerico, nullptr, "Sequencia"}, {14, 1, P::Texto, letra},
           {15, 1, P::Texto, ""}, {16, 2, P::Numerico, nullptr, "Movimento"}};
  c.insert(c.end(), resto);
  return c;
}
const Campos kSegmentoP = Segmento(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Texto, nullptr, "AgenciaDigito"},
          {24, 12, P::Numerico, nullptr, "Conta"}, {36, 1, P::Texto, nullptr, "ContaDigito"}, {37, 1, P::Texto, ""},
          {38, 10, P::Numerico, nullptr, "NossoNumero"}, {48, 10, P::Texto, ""}, {58, 1, P::Numerico, nullptr, "Carteira"},
          {59, 1, P::Numerico, "1"}, {60, 1, P::Numerico, nullptr, "Cadastramento"},
          {61, 1, P::Numerico, nullptr, "Emissao"}, {62, 1, P::Texto, nullptr, "Distribuicao"},
          {63, 15, P::Texto, nullptr, "NumeroDocumento"}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 5, P::Numerico, "00000"}, {106, 1, P::Numerico, "0"},
          {107, 2, P::Texto, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataProcessamento"}, {118, 24, P::Numerico, nullptr, "Juros"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 3, P::Numerico, nullptr, "Protesto"}, {224, 1, P::Texto, nullptr, "CodigoBaixa"},
          {225, 3, P::Texto, nullptr, "DiasBaixa"}, {228, 2, P::Numerico, "09"},
          {230, 10, P::Numerico, nullptr, "Contrato"}, {240, 1, P::Texto, nullptr, "Fim"}});
const Campos kSegmentoQ = Segmento(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Numerico, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"}, {154, 16, P::Numerico, "0"},
          {170, 40, P::Texto, ""}, {210, 3, P::Numerico, "000"}, {213, 28, P::Texto, ""}});
const Campos kSegmentoR = Segmento(
    "R", {{18, 1, P::Numerico, "0"}, {19, 8, P::Numerico, "0"}, {27, 15, P::Numerico, "0"}, {42, 1, P::Numerico, "0"},
          {43, 8, P::Numerico, "0"}, {51, 15, P::Numerico, "0"}, {66, 1, P::Numerico, nullptr, "CodigoMulta"},
          {67, 8, P::Numerico, nullptr, "DataMulta"}, {75, 15, P::Numerico, nullptr, "Multa"}, {90, 90, P::Texto, ""},
          {180, 61, P::Texto, nullptr, "Final"}});
const Campos kSegmentoY04 = Segmento(
    "Y", {{18, 2, P::Numerico, "04"}, {20, 61, P::Texto, ""}, {81, 1, P::Numerico, "5"}, {82, 159, P::Texto, ""}});
const Campos kSegmentoY52 = Segmento(
    "Y", {{18, 2, P::Numerico, "52"}, {20, 15, P::Texto, nullptr, "NumNFe1"}, {35, 15, P::Numerico, nullptr, "ValorNFe1"},
          {50, 8, P::Numerico, nullptr, "EmissaoNFe1"}, {58, 44, P::Texto, nullptr, "ChaveNFe1"},
          {102, 15, P::Texto, nullptr, "NumNFe2"}, {117, 15, P::Numerico, nullptr, "ValorNFe2"},
          {132, 8, P::Numerico, nullptr, "EmissaoNFe2"}, {140, 44, P::Texto, nullptr, "ChaveNFe2"},
          {184, 57, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 8, P::Numerico, "04100015"}, {9, 9, P::Texto, ""}, {18, 6, P::Numerico, nullptr, "Registros"},
    {24, 6, P::Numerico, nullptr, "Titulos"}, {30, 17, P::Numerico, nullptr, "Valor"},
    {47, 194, P::Texto, nullptr, "Final"},
};
const Campos kTraillerArquivo = {
    {1, 8, P::Numerico, "04199999"}, {9, 9, P::Texto, ""}, {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, nullptr, "Registros"}, {30, 6, P::Numerico, "000000"}, {36, 205, P::Texto, ""},
};

std::string Registro(int n, const Campos& campos, std::vector<std::string> v) { return MontarRegistroCNAB(n, campos, v); }

constexpr std::pair<const char*, const char*> kEspecies[] = {
    {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"LC", "07"}, {"NP", "12"},
    {"PC", "22"}, {"CC", "31"},  {"BDP", "32"}, {"OUTROS", "99"},
};
constexpr std::pair<T, const char*> kMovimentos400[] = {
    {T::toRemessaBaixar, "02"},          {T::toRemessaConcederAbatimento, "04"},
    {T::toRemessaCancelarAbatimento, "05"}, {T::toRemessaAlterarVencimento, "06"},
    {T::toRemessaProtestar, "09"},       {T::toRemessaSustarProtesto, "10"},
    {T::toRemessaAlterarNumeroDiasProtesto, "16"},
};
constexpr std::pair<T, const char*> kMovimentos240[] = {
    {T::toRemessaBaixar, "02"},
    {T::toRemessaConcederAbatimento, "04"},
    {T::toRemessaCancelarAbatimento, "05"},
    {T::toRemessaAlterarVencimento, "06"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "18"},
    {T::toRemessaCancelarInstrucaoProtesto, "19"},
    {T::toRemessaOutrasOcorrencias, "31"},
    {T::toRemessaAlterarJurosMora, "12"},
    {T::toRemessaAlterarMulta, "14"},
};
template <size_t N>
std::string Codigo(const std::pair<T, const char*> (&tabela)[N], T tipo) {
  for (const auto& [t, c] : tabela)
    if (t == tipo) return c;
  return "01";
}

std::string MaiusculoNome(const std::string& nome) { return text::UpperAscii(nome); }

}  // namespace

std::span<const TFiscCampoCNAB> BanrisulRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '1': return kDetalhe400;
    case '9': return kTrailer400;
    default: return {};
  }
}

std::span<const TFiscCampoCNAB> BanrisulRegistro240(char registro) {
  switch (registro) {
    case 'A': return kHeaderArquivo;
    case 'L': return kHeaderLote;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'R': return kSegmentoR;
    case 'Y': return kSegmentoY04;
    case 'N': return kSegmentoY52;
    case '5': return kTraillerLote;
    case '9': return kTraillerArquivo;
    default: return {};
  }
}

// ---- CNAB 400 ---------------------------------------------------------------

std::string TFiscBanrisul::Identificacao400() const {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string agencia = text::Trim(c.Agencia);
  return text::FitLeft(agencia.substr(0, std::min<size_t>(4, agencia.size())) + text::OnlyDigits(c.CodigoCedente), 13,
                       '0');
}

void TFiscBanrisul::GerarRegistroHeader400(int /*numeroRemessa*/, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  TotalRemessa400 = 0;
  remessa.push_back(Registro(400, kHeader400, {Identificacao400(), b.Cedente.Nome, FormatDateTimePattern(b.Relogio(), "ddmmyy")}));
}

void TFiscBanrisul::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string movimento = Codigo(kMovimentos400, t.OcorrenciaOriginal.Tipo);
  const std::string emissao = c.ResponEmissao == TFiscResponEmissao::tbBancoEmite     ? "06"
                              : c.ResponEmissao == TFiscResponEmissao::tbBancoReemite ? "04"
                                                                                      : "08";
  if (t.CodigoMora.empty()) t.CodigoMora = "0";
  const bool protesto = t.DataProtesto > 0 && t.DataProtesto > t.Vencimento;
  const bool baixa = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento;
  if (protesto) {
    if (text::Trim(t.Instrucao1).empty()) t.Instrucao1 = "09";
  } else if (baixa) {
    if (text::Trim(t.Instrucao1).empty()) t.Instrucao1 = "15";
  } else {
    t.Instrucao1 = "23";
  }
  if (t.PercentualMulta > 0 && t.Instrucao2.empty()) t.Instrucao2 = "18";
  const std::string nosso = text::FitLeft(t.NossoNumero, 8, '0');
  const std::string nossoDireita = t.NossoNumero.size() >= 8 ? t.NossoNumero.substr(0, 8)
                                                            : t.NossoNumero + std::string(8 - t.NossoNumero.size(), '0');
  const std::string carteira = t.CaracTitulo == TFiscCaracTitulo::tcVinculada ? "C"
                               : t.CaracTitulo == TFiscCaracTitulo::tcVendor  ? "F"
                                                                              : "1";
  const TFiscSacado& s = t.Sacado;
  const std::string cep = text::OnlyDigits(s.CEP);
  const bool mora = t.DataMoraJuros > 0 && t.DataMoraJuros > t.Vencimento;
  const std::string dias = protesto ? Dias2(regras::Dias(t.Vencimento, t.DataProtesto))
                           : baixa  ? Dias2(regras::Dias(t.Vencimento, t.DataBaixa))
                                    : "  ";
  TotalRemessa400 += CentavosPar(t.ValorDocumento);
  remessa.push_back(Registro(
      400, kDetalhe400,
      {Identificacao400(), t.SeuNumero, nossoDireita, CalculaDigitosChaveASBACE(nosso),
       t.Mensagem.empty() ? "" : t.Mensagem[0], carteira, movimento, t.NumeroDocumento, D6(t.Vencimento),
       Centavos(t.ValorDocumento), emissao, t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D6(t.DataDocumento),
       text::PadLeft(text::Trim(t.Instrucao1), 2, ' ').substr(0, 2),
       text::PadLeft(text::Trim(t.Instrucao2), 2, ' ').substr(0, 2), text::Trim(t.CodigoMora).substr(0, 1),
       OuBrancos(t.ValorMoraJuros > 0, cnab::Vezes100(t.ValorMoraJuros), 12),
       OuBrancos(t.DataDesconto != 0, D6(t.DataDesconto), 6),
       OuBrancos(t.ValorDesconto > 0, Centavos(t.ValorDesconto), 13), OuBrancos(t.ValorIOF > 0, Centavos(t.ValorIOF), 13),
       OuBrancos(t.ValorAbatimento > 0, Centavos(t.ValorAbatimento), 13), regras::TipoSacado(t), Doc(s.CNPJCPF),
       s.NomeSacado, s.Logradouro + " " + s.Numero + " " + s.Complemento,
       OuBrancos(t.PercentualMulta > 0, Num(static_cast<int64_t>(std::nearbyint(t.PercentualMulta * 10))), 3),
       mora ? Dias2(regras::Dias(t.Vencimento, t.DataMoraJuros)) : "00",
       cep.size() >= 8 ? cep.substr(0, 8) : cep + std::string(8 - cep.size(), '0'), s.Cidade, s.UF, dias,
       Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscBanrisul::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(Registro(400, kTrailer400, {Num(TotalRemessa400), Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscBanrisul::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 77, 3));
  if (!text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto("\"" + b.NomeArqRetorno + "\" não é um arquivo de retorno do(a) " + MaiusculoNome(Nome));
  // The return carries ten-digit nosso números; the width is the layout's again afterwards.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 10);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  std::string agencia = text::Trim(Campo(header, 27, 4));
  std::string codigo = text::Trim(Campo(header, 31, 9));
  if ((text::OnlyDigits(agencia) + text::OnlyDigits(codigo)).size() == 12) {
    agencia = text::PadLeft(text::Trim(Campo(header, 27, 3)), 4, '0');
    codigo = text::Trim(Campo(header, 30, 9));
  }
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 386, 9)));
  b.DataArquivo = cnab::Data6(header, 95);
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno) {
    if (agencia != text::OnlyDigits(c.Agencia) || codigo != text::OnlyDigits(c.CodigoCedente))
      throw EFiscBoleto("Agência\\Conta do arquivo inválido");
  } else {
    c.Nome = nome;
    c.CNPJCPF.clear();
    c.Convenio.clear();
    c.AgenciaDigito.clear();
    c.ContaDigito.clear();
    c.Agencia = agencia;
    c.Conta = codigo;
  }
  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.NossoNumero = std::string(Campo(l, 63, 10));
    t.SeuNumero = std::string(Campo(l, 38, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    t.ValorDocumento = cnab::Valor(l, 153, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    if (InteiroOuZero(Campo(l, 147, 6)) != 0) t.Vencimento = cnab::Data6(l, 147);
    if (InteiroOuZero(Campo(l, 296, 6)) != 0) t.DataCredito = cnab::Data6(l, 296);
    t.DataOcorrencia = cnab::Data6(l, 111);
    const int codigoOcorrencia = static_cast<int>(InteiroOuZero(Campo(l, 109, 2)));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigoOcorrencia);
    if (codigoOcorrencia == 3 || codigoOcorrencia == 16 || codigoOcorrencia == 18) {
      for (size_t p = 383; p <= 391; p += 2) {
        const std::string motivo(Campo(l, p, 2));
        if (motivo == "  " || motivo.empty()) continue;
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, text::Trim(motivo)));
      }
    }
  }
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBanrisul::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const bool novo = NovoLayout();
  fSequencia = 0;
  fTotal240 = 0;
  FiQtdSegmentoR = FiQtdSegmentoY = 0;
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2";
  const std::string agencia = text::OnlyDigits(c.Agencia);
  const std::string conta = text::OnlyDigits(c.Conta);
  const std::string convenio = novo ? text::UpperLettersAndDigits(c.Convenio) : text::OnlyDigits(c.Convenio);
  const std::string nome = novo ? c.Nome : text::PadLeft(c.Nome.substr(0, std::min<size_t>(30, c.Nome.size())), 30, ' ');
  return Registro(240, kHeaderArquivo,
                  {inscricao, Doc(c.CNPJCPF), text::OnlyDigits(c.Convenio), agencia,
                   text::PadLeft(c.AgenciaDigito, 1, ' '), conta, text::PadLeft(c.ContaDigito, 1, ' '), c.Nome,
                   FormatDateTimePattern(b.Relogio(), "ddmmyyyyhhnnss"), Num(numeroRemessa),
                   Num(LayoutVersaoArquivo)}) +
         "\r\n" +
         Registro(240, kHeaderLote,
                  {novo ? "" : "00", Num(LayoutVersaoLote), inscricao, Doc(c.CNPJCPF),
                   novo ? convenio : text::FitLeft(convenio, 13, '0'), agencia, text::PadLeft(c.AgenciaDigito, 1, ' '),
                   conta, text::PadLeft(c.ContaDigito, 1, ' '), nome, Num(numeroRemessa),
                   FormatDateTimePattern(b.Relogio(), "ddmmyyyy"), novo ? "" : "00000000"});
}

std::string TFiscBanrisul::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  const bool novo = NovoLayout();
  const std::string movimento = Codigo(kMovimentos240, t.OcorrenciaOriginal.Tipo);
  std::string especie = "02";
  for (const auto& [e, cod] : kEspecies)
    if (text::Trim(t.EspecieDoc) == e) especie = cod;
  std::string carteira = "1", contrato;
  switch (t.CaracTitulo) {
    case TFiscCaracTitulo::tcSimples: contrato = "805076"; break;
    case TFiscCaracTitulo::tcVinculada: carteira = "2"; break;
    case TFiscCaracTitulo::tcCaucionada: carteira = "3"; break;
    case TFiscCaracTitulo::tcDescontada: carteira = "4"; contrato = "603015"; break;
    default: break;
  }
  std::string protesto = "000";
  if (t.DataProtesto > 0) {
    const std::string dias = Dias2(std::llabs(regras::Dias(t.Vencimento, t.DataProtesto)));
    protesto = dias == "00" ? "000" : "1" + dias;
  }
  if (novo && t.CodigoNegativacao == TFiscCodigoNegativacao::cnNaoProtestar) protesto = "300";
  const std::string baixaCodigo = text::Trim(t.Instrucao2);
  // A blank is what an earlier remittance wrote back: it reads as empty.
  if (!baixaCodigo.empty() && baixaCodigo != "0" && baixaCodigo != "1" && baixaCodigo != "2")
    throw EFiscBoleto("Código de Baixa/Devolução informado incorretamente!");
  if (baixaCodigo.empty()) t.Instrucao2 = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento ? "1" : " ";
  const std::string diasBaixa =
      t.DataBaixa > 0 ? text::FitLeft(Num(std::llabs(regras::Dias(t.Vencimento, t.DataBaixa))), 3, '0') : "   ";
  std::string juros;
  const std::string moraValor = text::FitLeft(cnab::Vezes100(t.ValorMoraJuros), 15, '0');
  if (!novo) {
    juros = t.DataMoraJuros > 0 ? "1" + D8(t.DataMoraJuros) + moraValor : std::string(24, '0');
  } else if (t.CaracTitulo == TFiscCaracTitulo::tcDescontada) {
    juros = "3" + std::string(23, '0');
  } else {
    const int64_t mora = InteiroOuZero(t.CodigoMora);
    const int codigo = mora == 1 ? 1 : mora == 2 ? 2 : 3;
    juros = "3" + std::string(23, '0');
    if (t.ValorMoraJuros > 0 && codigo != 3) {
      if (codigo == 2 && t.ValorMoraJuros > 99.99)
        throw EFiscBoleto("Percentual ValorMoraJuros não pode ser maior que 99,99% !");
      juros = std::to_string(codigo) + D8(t.DataMoraJuros) + moraValor;
    }
  }
  const std::string pix = c.PIX.Chave;
  const std::string distribuicao = !novo ? "0"
                                   : !pix.empty() ? "P"
                                   : c.IdentDistribuicao == TFiscIdentDistribuicao::tbClienteDistribui ? "2"
                                                                                                        : "1";
  const std::string agencia = text::OnlyDigits(c.Agencia);
  const std::string conta = text::OnlyDigits(c.Conta);
  fTotal240 += CentavosPar(t.ValorDocumento);
  std::string texto;
  auto segmento = [&](const Campos& campos, std::vector<std::string> resto) {
    // The segments are numbered over the whole batch, in their order.
    std::vector<std::string> v{text::PadLeft(std::to_string(++fSequencia), 5, '0'), movimento};
    v.insert(v.end(), resto.begin(), resto.end());
    if (!texto.empty()) texto += "\r\n";
    texto += MontarRegistroCNAB(240, campos, v);
  };
  segmento(kSegmentoP,
           {agencia, c.AgenciaDigito, conta, c.ContaDigito, text::OnlyDigits(MontarCampoNossoNumero(t)), carteira,
            novo ? "1" : "0", c.ResponEmissao == TFiscResponEmissao::tbCliEmite ? "2" : "1", distribuicao,
            t.NumeroDocumento, D8(t.Vencimento), Centavos(t.ValorDocumento), especie,
            t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D8(t.DataProcessamento), juros,
            t.ValorDesconto > 0 ? (t.DataDesconto > 0 ? "1" : "3") : "0",
            t.ValorDesconto > 0 && t.DataDesconto > 0 ? D8(t.DataDesconto) : "00000000",
            t.ValorDesconto > 0 ? Centavos(t.ValorDesconto) : "0", Centavos(t.ValorIOF), Centavos(t.ValorAbatimento),
            t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, protesto, text::Trim(t.Instrucao2).substr(0, 1),
            diasBaixa, novo ? contrato : "0", novo ? "1" : ""});
  const TFiscSacado& s = t.Sacado;
  segmento(kSegmentoQ, {s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(s.CNPJCPF), s.NomeSacado,
                        s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro, text::OnlyDigits(s.CEP),
                        s.Cidade, s.UF});
  if (t.PercentualMulta > 0) {
    const std::string multa =
        t.MultaValorFixo ? cnab::Vezes100(t.PercentualMulta)
                         : Num(static_cast<int64_t>(std::nearbyint(t.PercentualMulta * 10))) + "0";
    const std::string final = novo ? std::string(20, ' ') + "00000000" "000" "00000" " " + std::string(12, '0') +
                                         "  " "0" + std::string(9, ' ')
                                   : std::string("000" "0000") + std::string(13, '0') + "00000000" +
                                         std::string(33, ' ');
    segmento(kSegmentoR, {t.MultaValorFixo ? "1" : "2", t.DataMulta > 0 ? D8(t.DataMulta) : "00000000", multa, final});
    ++FiQtdSegmentoR;
  }
  if (!pix.empty()) {
    segmento(kSegmentoY04, {});
    ++FiQtdSegmentoY;
  }
  if (novo && !t.ListaDadosNFe.empty() && t.ListaDadosNFe[0].ValorNFe > 0) {
    const TFiscDadosNFe& a = t.ListaDadosNFe[0];
    const TFiscDadosNFe* b2 = t.ListaDadosNFe.size() > 1 ? &t.ListaDadosNFe[1] : nullptr;
    segmento(kSegmentoY52, {a.NumNFe, Centavos(a.ValorNFe), D8(a.EmissaoNFe), a.ChaveNFe, b2 ? b2->NumNFe : "",
                            b2 ? Centavos(b2->ValorNFe) : "0", b2 ? D8(b2->EmissaoNFe) : "0", b2 ? b2->ChaveNFe : ""});
    ++FiQtdSegmentoY;
  }
  return texto;
}

std::string TFiscBanrisul::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  // The list holds the header's entry and one per title.
  const int64_t registros = 2 * static_cast<int64_t>(remessa.size()) + FiQtdSegmentoR + FiQtdSegmentoY;
  const int64_t total = fTotal240;
  FiQtdSegmentoR = FiQtdSegmentoY = 0;
  fSequencia = 0;
  fTotal240 = 0;
  const std::string final = LayoutVersaoLote > 59 ? std::string(69, '0') + std::string(125, ' ')
                                                  : std::string(77, '0') + std::string(117, ' ');
  return Registro(240, kTraillerLote,
                  {Num(registros), Num(static_cast<int64_t>(remessa.size()) - 1), Num(total), final}) +
         "\r\n" + Registro(240, kTraillerArquivo, {Num(registros + 2)});
}

void TFiscBanrisul::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 1, 3));
  if (!text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto("\"" + b.NomeArqRetorno + "\" não é um arquivo de retorno do(a) " + MaiusculoNome(Nome));
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 3 || Campo(retorno.back(), 8, 1) != "9")
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");
  std::vector<std::string> falhas;
  try {
    const std::string& lote = retorno[1];
    TFiscCedente& c = b.Cedente;
    const std::string nome = text::Trim(Campo(header, 73, 30));
    b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
    b.DataArquivo = cnab::Data8(header, 144);
    const std::string convenio = text::Trim(Campo(lote, 34, 13));
    const std::string agencia = text::Trim(Campo(lote, 54, 5));
    const std::string agDigito = text::Trim(Campo(lote, 59, 1));
    const std::string conta = text::Trim(Campo(lote, 60, 12));
    const std::string contaDigito = text::Trim(Campo(lote, 72, 1));
    b.DataCreditoLanc = cnab::Data8(lote, 200);
    const std::string cnpj = Doc(Campo(lote, 20, 14));
    // The bank zero-fills the account to 12 digits.
    const size_t zeros = conta.find_first_not_of('0');
    ValidarDadosRetorno(agencia, zeros == std::string::npos ? conta : conta.substr(zeros), cnpj, false);
    c.Nome = nome;
    c.Convenio = convenio;
    c.Agencia = agencia;
    c.AgenciaDigito = agDigito;
    c.Conta = conta;
    c.ContaDigito = contaDigito;
    c.CNPJCPF = cnpj;
    c.TipoInscricao = Campo(header, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
    b.ListadeBoletos().clear();
    for (size_t i = 2; i + 3 < retorno.size(); ++i) {
      const std::string& l = retorno[i];
      if (Campo(l, 14, 1) != "T") continue;
      TFiscTitulo& t = b.CriarTituloNaLista();
      try {
        const std::string u = i + 1 < retorno.size() ? retorno[i + 1] : std::string();
        const size_t nT = i + 1, nU = i + 2;
        const std::string_view pessoa = Campo(l, 133, 1);
        t.Sacado.Pessoa = pessoa == "1" ? TFiscPessoa::pFisica : pessoa == "2" ? TFiscPessoa::pJuridica : TFiscPessoa::pOutras;
        t.Sacado.CNPJCPF = std::string(pessoa == "1" ? Campo(l, 138, 11) : pessoa == "2" ? Campo(l, 135, 14) : Campo(l, 134, 15));
        t.Sacado.NomeSacado = text::Trim(Campo(l, 149, 40));
        t.NumeroDocumento = text::Trim(Campo(l, 59, 15));
        const std::string seu(Campo(l, 106, 25));
        t.SeuNumero = text::Trim(seu).empty() ? t.NumeroDocumento : seu;
        t.Carteira = std::string(Campo(l, 58, 1));
        const int largura = b.LerNossoNumeroCompleto ? 10 : 8;
        {
          cnab::TFiscRestaurar tamanho(TamanhoMaximoNossoNum, largura);
          t.NossoNumero = std::string(Campo(l, 38, static_cast<size_t>(largura)));
        }
        t.Vencimento = cnab::Data8(l, 74);
        t.ValorDocumento = cnab::Valor(l, 82, 15, nT);
        t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, nT);
        t.ValorMoraJuros = static_cast<double>(cnab::Valor(u, 18, 15, nU)) / kMoedaUnidade;
        t.ValorDesconto = cnab::Valor(u, 33, 15, nU);
        t.ValorAbatimento = cnab::Valor(u, 48, 15, nU);
        t.ValorIOF = cnab::Valor(u, 63, 15, nU);
        t.ValorPago = cnab::Valor(u, 78, 15, nU);
        t.ValorRecebido = cnab::Valor(u, 93, 15, nU);
        t.ValorOutrasDespesas = cnab::Valor(u, 108, 15, nU);
        t.ValorOutrosCreditos = cnab::Valor(u, 123, 15, nU);
        t.DataOcorrencia = cnab::Data8(u, 138);
        t.DataCredito = cnab::Data8(u, 146);
        const std::string_view codigo = Campo(l, 16, 2);
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo == "AB" ? 999 : static_cast<int>(InteiroOuZero(codigo)));
        for (size_t p = 214; p <= 222; p += 2) {
          const std::string motivo(Campo(l, p, 2));
          if (motivo == "  " || motivo.empty()) continue;
          t.MotivoRejeicaoComando.push_back(motivo);
          t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, text::Trim(motivo)));
        }
        if (i + 2 < retorno.size() && Campo(retorno[i + 2], 14, 1) == "Y") {
          const std::string& y = retorno[i + 2];
          const std::string url = text::Trim(Campo(y, 82, 77));
          if (!url.empty()) t.QrCode.PIXQRCodeDinamico(url, text::Trim(Campo(y, 159, 35)), t);
        }
      } catch (const EFiscBoleto& e) {
        falhas.push_back(" - Linhas " + std::to_string(i) + " e " + std::to_string(i + 1) + ": " + e.what());
      }
    }
  } catch (const EFiscBoleto& e) {
    throw EFiscBoleto("Não foi possível realizar a leitura do arquivo de retorno \"" + b.NomeArqRetorno + "\" do(a) " +
                      MaiusculoNome(Nome) + "\r\n" + e.what());
  }
  if (!falhas.empty()) {
    std::string msg = "No arquivo de retorno \"" + b.NomeArqRetorno +
                      "\", não foi possível realizar a leitura do(s) seguinte(s) título(s):\r\n";
    for (const std::string& f : falhas) msg += f + "\r\n";
    throw EFiscBoleto(msg);
  }
}

}  // namespace quinvo::boleto
