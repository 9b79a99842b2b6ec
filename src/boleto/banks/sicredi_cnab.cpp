// Sicredi CNAB 400 (header, details of both kinds of collection with their
// message, informative, guarantor, second-discount and PIX records,
// trailer; return) and CNAB 240 (headers, segments P, Q, R and Y, trailers;
// return segments T, U and Y).
#include <cmath>

#include "boleto/banks/layout_rules.h"
#include "boleto/banks/sicredi.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/validators/validator.h"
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
std::string SemAcento(std::string_view s) { return dfe::texto::RetirarAcentos(s); }
std::string D8(TFiscData d) { return regras::Data(d, "ddmmyyyy"); }
std::string Ymd(TFiscData d) { return regras::Data(d, "yyyymmdd"); }
// "ddmmyy", zeros before 2000.
std::string D6Desde2000(TFiscData d) { return d >= DataBoleto(2000, 1, 1) ? regras::Data(d, "ddmmyy") : "000000"; }
std::string Linha(std::string_view s) { return text::UpperAscii(s); }

// ---- CNAB 400 rows ----------------------------------------------------------

const Campos kHeader400 = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 5, P::Numerico, nullptr, "CodigoCedente"},
    {32, 14, P::Numerico, nullptr, "CNPJCPF"}, {46, 31, P::Texto, ""}, {77, 3, P::Numerico, "748"},
    {80, 15, P::Texto, "SICREDI"}, {95, 8, P::Numerico, nullptr, "Data"}, {103, 8, P::Texto, ""},
    {111, 7, P::Numerico, nullptr, "NumeroRemessa"}, {118, 273, P::Texto, ""}, {391, 4, P::Texto, "2.00"},
    {395, 6, P::Numerico, "000001"},
};
// Fields from 1 to 56 and from 72 on shared by both kinds of detail, with
// the kind's own fields in between and at the end.
Campos Detalhe(std::initializer_list<TFiscCampoCNAB> meio, std::initializer_list<TFiscCampoCNAB> protesto,
               std::initializer_list<TFiscCampoCNAB> negativacao, std::initializer_list<TFiscCampoCNAB> final) {
  Campos c{{1, 1, P::Texto, "1"}, {2, 1, P::Texto, nullptr, "TipoCobranca"}, {3, 1, P::Texto, nullptr, "TipoCarteira"},
           {4, 1, P::Texto, nullptr, "TipoImpressao"}, {5, 1, P::Texto, ""}, {6, 1, P::Texto, nullptr, "Pix"},
           {7, 10, P::Texto, ""}, {17, 1, P::Texto, "A"}, {18, 1, P::Texto, nullptr, "TipoDesconto"},
           {19, 1, P::Texto, nullptr, "CodigoMora"}, {20, 1, P::Texto, nullptr, "TipoMulta"},
           {21, 8, P::Numerico, nullptr, "DataMoraJuros"}, {29, 8, P::Numerico, nullptr, "DataMulta"},
           {37, 11, P::Texto, ""}, {48, 9, P::Numerico, nullptr, "NossoNumero"}};
  c.insert(c.end(), meio);
  const Campos meio2 = {
      {72, 1, P::Texto, nullptr, "PostagemBanco"}, {73, 1, P::Texto, ""}, {74, 1, P::Texto, nullptr, "Emissao"},
      {75, 2, P::Texto, nullptr, "Parcela"}, {77, 2, P::Texto, nullptr, "TotalParcelas"}, {79, 4, P::Texto, ""},
      {83, 10, P::Numerico, nullptr, "DescontoDia"}, {93, 4, P::Numerico, nullptr, "PercentualMulta"},
      {97, 12, P::Numerico, nullptr, "ValorMulta"}, {109, 2, P::Numerico, nullptr, "Ocorrencia"},
      {111, 10, P::Texto, nullptr, "SeuNumero"}, {121, 6, P::Numerico, nullptr, "Vencimento"},
      {127, 13, P::Numerico, nullptr, "ValorDocumento"}, {140, 9, P::Texto, ""}, {149, 1, P::Texto, nullptr, "Especie"},
      {150, 1, P::Texto, nullptr, "Aceite"}, {151, 6, P::Numerico, nullptr, "DataDocumento"}};
  c.insert(c.end(), meio2.begin(), meio2.end());
  c.insert(c.end(), protesto);
  const Campos meio3 = {{161, 13, P::Numerico, nullptr, "JurosDia"}, {174, 6, P::Numerico, nullptr, "DataDesconto"},
                        {180, 13, P::Numerico, nullptr, "ValorDesconto"}};
  c.insert(c.end(), meio3.begin(), meio3.end());
  c.insert(c.end(), negativacao);
  const Campos meio4 = {{219, 1, P::Texto, nullptr, "TipoPessoa"}, {220, 1, P::Texto, nullptr, "Zero"},
                        {221, 14, P::Numerico, nullptr, "CNPJCPF"}, {235, 40, P::Texto, nullptr, "NomeSacado"},
                        {275, 40, P::Texto, nullptr, "Endereco"}, {315, 5, P::Numerico, "00000"},
                        {320, 6, P::Numerico, "000000"}, {326, 1, P::Texto, ""}, {327, 8, P::Texto, nullptr, "CEP"}};
  c.insert(c.end(), meio4.begin(), meio4.end());
  c.insert(c.end(), final);
  c.push_back({395, 6, P::Numerico, nullptr, "Sequencia"});
  return c;
}
const Campos kDetalheA = Detalhe(
    {{57, 6, P::Texto, ""}, {63, 8, P::Numerico, nullptr, "DataRemessa"}, {71, 1, P::Texto, nullptr, "Complemento"}},
    {{157, 2, P::Numerico, nullptr, "Protesto"}, {159, 2, P::Numerico, nullptr, "DiasProtesto"}},
    {{193, 2, P::Numerico, nullptr, "Negativacao"}, {195, 2, P::Numerico, nullptr, "DiasNegativacao"},
     {197, 9, P::Numerico, "000000000"}, {206, 13, P::Numerico, nullptr, "ValorAbatimento"}},
    {{335, 5, P::Numerico, "00000"}, {340, 14, P::Texto, nullptr, "CNPJCPFAvalista"},
     {354, 41, P::Texto, nullptr, "Avalista"}});
const Campos kDetalheC = Detalhe({{57, 1, P::Texto, ""}, {58, 1, P::Texto, "B"}, {59, 13, P::Texto, ""}},
                                 {{157, 4, P::Texto, ""}}, {{193, 4, P::Texto, ""}, {197, 22, P::Numerico, "0000000000000000000000"}},
                                 {{335, 25, P::Texto, nullptr, "Cidade"}, {360, 2, P::Texto, nullptr, "UF"},
                                  {362, 5, P::Numerico, "00000"}, {367, 28, P::Texto, ""}});
const Campos kMensagem = {
    {1, 1, P::Texto, "2"}, {2, 11, P::Texto, ""}, {13, 9, P::Numerico, nullptr, "NossoNumero"},
    {22, 80, P::Texto, nullptr, "Mensagem1"}, {102, 80, P::Texto, nullptr, "Mensagem2"},
    {182, 80, P::Texto, nullptr, "Mensagem3"}, {262, 80, P::Texto, nullptr, "Mensagem4"},
    {342, 10, P::Texto, nullptr, "SeuNumero"}, {352, 43, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kInformativo = {
    {1, 2, P::Texto, "5E"}, {3, 5, P::Numerico, nullptr, "CodigoCedente"}, {8, 10, P::Texto, nullptr, "Titulo"},
    {18, 1, P::Texto, ""}, {19, 1, P::Texto, nullptr, "TipoCobranca"}, {20, 2, P::Numerico, nullptr, "Linha1"},
    {22, 80, P::Texto, nullptr, "Texto1"}, {102, 2, P::Numerico, nullptr, "Linha2"},
    {104, 80, P::Texto, nullptr, "Texto2"}, {184, 2, P::Numerico, nullptr, "Linha3"},
    {186, 80, P::Texto, nullptr, "Texto3"}, {266, 2, P::Numerico, nullptr, "Linha4"},
    {268, 80, P::Texto, nullptr, "Texto4"}, {348, 47, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kAvalista = {
    {1, 1, P::Texto, "6"}, {2, 15, P::Texto, nullptr, "NossoNumero"}, {17, 10, P::Texto, nullptr, "SeuNumero"},
    {27, 5, P::Numerico, "00000"}, {32, 14, P::Numerico, nullptr, "CNPJCPF"}, {46, 41, P::Texto, nullptr, "Nome"},
    {87, 45, P::Texto, nullptr, "Endereco"}, {132, 20, P::Texto, nullptr, "Cidade"}, {152, 8, P::Texto, nullptr, "CEP"},
    {160, 2, P::Texto, nullptr, "UF"}, {162, 233, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kDesconto2 = {
    {1, 1, P::Texto, "7"}, {2, 15, P::Texto, nullptr, "NossoNumero"}, {17, 10, P::Texto, nullptr, "SeuNumero"},
    {27, 14, P::Numerico, nullptr, "CNPJCPF"}, {41, 14, P::Numerico, nullptr, "CNPJCPFAvalista"},
    {55, 6, P::Numerico, nullptr, "DataDesconto2"}, {61, 13, P::Numerico, nullptr, "ValorDesconto2"},
    {74, 6, P::Numerico, "000000"}, {80, 13, P::Numerico, "0000000000000"}, {93, 302, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kPix400 = {
    {1, 1, P::Texto, "8"}, {2, 15, P::Texto, nullptr, "NossoNumero"}, {17, 1, P::Texto, ""}, {18, 1, P::Texto, "H"},
    {19, 12, P::Texto, ""}, {31, 10, P::Texto, nullptr, "SeuNumero"}, {41, 35, P::Texto, nullptr, "TxId"},
    {76, 319, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {
    {1, 1, P::Texto, "9"}, {2, 1, P::Texto, "1"}, {3, 3, P::Numerico, "748"}, {6, 5, P::Numerico, nullptr, "CodigoCedente"},
    {11, 384, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};

// ---- CNAB 240 rows ----------------------------------------------------------

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, "748"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"}, {33, 20, P::Texto, ""},
    {53, 5, P::Numerico, nullptr, "Agencia"}, {58, 1, P::Texto, ""}, {59, 12, P::Numerico, nullptr, "Conta"},
    {71, 1, P::Texto, nullptr, "ContaDigito"}, {72, 1, P::Texto, nullptr, "DigitoAgenciaConta"},
    {73, 30, P::Texto, nullptr, "Cedente"}, {103, 30, P::Texto, "SICREDI"}, {133, 10, P::Texto, ""},
    {143, 1, P::Numerico, "1"}, {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, nullptr, "Versao"},
    {167, 5, P::Numerico, "01600"}, {172, 69, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, "748"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""}, {14, 3, P::Numerico, nullptr, "VersaoLote"}, {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"}, {34, 20, P::Texto, ""},
    {54, 5, P::Numerico, nullptr, "Agencia"}, {59, 1, P::Texto, ""}, {60, 12, P::Numerico, nullptr, "Conta"},
    {72, 1, P::Texto, nullptr, "ContaDigito"}, {73, 1, P::Texto, nullptr, "DigitoAgenciaConta"},
    {74, 30, P::Texto, nullptr, "Cedente"}, {104, 80, P::Texto, ""}, {184, 8, P::Numerico, nullptr, "NumeroRemessa"},
    {192, 8, P::Numerico, nullptr, "Data"}, {200, 8, P::Numerico, "00000000"}, {208, 33, P::Texto, ""},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Texto, ""}, {24, 12, P::Numerico, nullptr, "Conta"},
          {36, 1, P::Texto, nullptr, "ContaDigito"}, {37, 1, P::Texto, ""}, {38, 20, P::Texto, nullptr, "NossoNumero"},
          {58, 1, P::Numerico, "1"}, {59, 1, P::Numerico, "1"}, {60, 1, P::Numerico, nullptr, "TipoDocumento"},
          {61, 2, P::Numerico, nullptr, "Emissao"}, {63, 15, P::Texto, nullptr, "NumeroDocumento"},
          {78, 8, P::Numerico, nullptr, "Vencimento"}, {86, 15, P::Numerico, nullptr, "ValorDocumento"},
          {101, 5, P::Numerico, "00000"}, {106, 1, P::Texto, ""}, {107, 2, P::Numerico, nullptr, "Especie"},
          {109, 1, P::Texto, nullptr, "Aceite"}, {110, 8, P::Numerico, nullptr, "DataDocumento"},
          {118, 1, P::Numerico, nullptr, "CodigoJuros"}, {119, 8, P::Numerico, nullptr, "DataMoraJuros"},
          {127, 15, P::Numerico, nullptr, "ValorMoraJuros"}, {142, 1, P::Numerico, nullptr, "TipoDesconto"},
          {143, 8, P::Numerico, nullptr, "DataDesconto"}, {151, 15, P::Numerico, nullptr, "ValorDesconto"},
          {166, 15, P::Numerico, nullptr, "ValorIOF"}, {181, 15, P::Numerico, nullptr, "ValorAbatimento"},
          {196, 25, P::Texto, nullptr, "SeuNumero"}, {221, 1, P::Numerico, nullptr, "Protesto"},
          {222, 2, P::Numerico, nullptr, "DiasProtesto"}, {224, 1, P::Numerico, "1"}, {225, 3, P::Numerico, "000"},
          {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0000000000"}, {240, 1, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Texto, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 5, P::Numerico, nullptr, "CEP"},
          {134, 3, P::Numerico, nullptr, "SufixoCEP"}, {137, 15, P::Texto, nullptr, "Cidade"},
          {152, 2, P::Texto, nullptr, "UF"}, {154, 1, P::Numerico, nullptr, "TipoAvalista"},
          {155, 15, P::Texto, nullptr, "CNPJCPFAvalista"}, {170, 40, P::Texto, nullptr, "Avalista"},
          {210, 3, P::Numerico, "000"}, {213, 28, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 1, P::Numerico, nullptr, "TipoDesconto2"}, {19, 8, P::Numerico, nullptr, "DataDesconto2"},
          {27, 15, P::Numerico, nullptr, "ValorDesconto2"}, {42, 1, P::Numerico, nullptr, "TipoDesconto3"},
          {43, 8, P::Numerico, nullptr, "DataDesconto3"}, {51, 15, P::Numerico, nullptr, "ValorDesconto3"},
          {66, 1, P::Numerico, "2"}, {67, 8, P::Numerico, nullptr, "DataMulta"}, {75, 15, P::Numerico, nullptr, "Multa"},
          {90, 110, P::Texto, ""}, {200, 8, P::Numerico, "00000000"}, {208, 3, P::Numerico, "000"},
          {211, 5, P::Numerico, "00000"}, {216, 1, P::Numerico, "0"}, {217, 12, P::Numerico, "000000000000"},
          {229, 2, P::Texto, ""}, {231, 1, P::Numerico, "0"}, {232, 9, P::Texto, ""}});
const Campos kSegmentoY = cnab::Segmento240(
    "Y", {{18, 2, P::Numerico, "04"}, {20, 62, P::Texto, ""}, {82, 77, P::TextoLiteral, nullptr, "ChavePix"},
          {159, 35, P::TextoLiteral, nullptr, "TxId"}, {194, 47, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, nullptr, "Registros"}, {24, 92, P::Numerico, nullptr, "Totais"}, {116, 125, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 3, P::Numerico, "748"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, nullptr, "Registros"}, {30, 6, P::Numerico, "000000"},
    {36, 205, P::Texto, ""},
};

std::string Registro(int n, const Campos& campos, std::vector<std::string> v) { return MontarRegistroCNAB(n, campos, v); }

template <size_t N>
std::string Codigo(const std::pair<T, const char*> (&tabela)[N], T tipo) {
  for (const auto& [t, c] : tabela)
    if (t == tipo) return c;
  return "01";
}
constexpr std::pair<T, const char*> kOcorrencias400[] = {
    {T::toRemessaBaixar, "02"},
    {T::toRemessaConcederAbatimento, "04"},
    {T::toRemessaCancelarAbatimento, "05"},
    {T::toRemessaAlterarVencimento, "06"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "18"},
    {T::toRemessaCancelarInstrucaoProtesto, "19"},
    {T::toRemessaOutrasOcorrencias, "31"},
    {T::toRemessaNegativacaoSerasa, "45"},
    {T::toRemessaExcluirNegativacaoSerasa, "75"},
    {T::toRemessaExcluirNegativacaoSerasaBaixar, "76"},
};
constexpr std::pair<T, const char*> kMovimentos240[] = {
    {T::toRemessaBaixar, "02"},
    {T::toRemessaConcederAbatimento, "04"},
    {T::toRemessaCancelarAbatimento, "05"},
    {T::toRemessaAlterarVencimento, "06"},
    {T::toRemessaConcederDesconto, "07"},
    {T::toRemessaCancelarDesconto, "08"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {T::toRemessaCancelarInstrucaoProtesto, "11"},
    {T::toRemessaAlterarJurosMora, "12"},
    {T::toRemessaDispensarJuros, "13"},
    {T::toRemessaAlterarDesconto, "16"},
    {T::toRemessaNaoConcederDesconto, "17"},
    {T::toRemessaOutrasOcorrencias, "31"},
    {T::toRemessaNegativacaoSerasa, "45"},
    {T::toRemessaExcluirNegativacaoSerasa, "75"},
    {T::toRemessaExcluirNegativacaoSerasaBaixar, "76"},
};
constexpr std::pair<const char*, const char*> kEspecies400[] = {
    {"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"}, {"RC", "G"},
    {"LC", "H"},  {"ND", "I"}, {"DSI", "J"}, {"OS", "K"},
};
constexpr std::pair<const char*, const char*> kEspecies240[] = {
    {"DMI", "03"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NP", "12"}, {"NPR", "13"},
    {"NS", "16"},  {"RC", "17"},  {"ND", "19"}, {"BP", "32"},
};
// Species letter of a CNAB 400 return to the title's species.
constexpr std::pair<const char*, const char*> kEspeciesRetorno[] = {
    {"", "OS"}, {"K", "OS"}, {"A", "DMI"}, {"B", "DR"}, {"C", "NP"}, {"D", "NR"},
    {"E", "NS"}, {"G", "RC"}, {"H", "LC"}, {"I", "ND"}, {"J", "DSI"},
};

// Days of a protest or negativation date at least three days after the
// due date, two digits.
std::pair<std::string, std::string> Prazo400(TFiscData vencimento, TFiscData data) {
  if (data > 0 && data >= vencimento + 3)
    return {"06", text::PadLeft(Num(regras::Dias(vencimento, data)), 2, '0').substr(0, 2)};
  return {"00", "00"};
}

std::string Juntar(std::initializer_list<std::string> partes) {
  std::string r;
  for (const std::string& p : partes) r += (r.empty() ? "" : ",") + p;
  return r;
}

std::string Quantia(double v) { return Num(static_cast<int64_t>(std::nearbyint(v * 100))); }

}  // namespace

std::span<const TFiscCampoCNAB> SicrediRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case 'A': return kDetalheA;
    case 'C': return kDetalheC;
    case '2': return kMensagem;
    case 'E': return kInformativo;
    case '6': return kAvalista;
    case '7': return kDesconto2;
    case '8': return kPix400;
    case '9': return kTrailer400;
    default: return {};
  }
}

std::span<const TFiscCampoCNAB> SicrediRegistro240(char registro) {
  switch (registro) {
    case 'A': return kHeaderArquivo;
    case 'L': return kHeaderLote;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'R': return kSegmentoR;
    case 'Y': return kSegmentoY;
    case '5': return kTraillerLote;
    case '9': return kTraillerArquivo;
    default: return {};
  }
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoSicredi::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  remessa.push_back(Linha(Registro(400, kHeader400,
                                   {text::OnlyDigits(b.Cedente.CodigoCedente), Doc(b.Cedente.CNPJCPF),
                                    FormatDateTimePattern(b.Relogio(), "yyyymmdd"), Num(numeroRemessa)})));
}

void TFiscBancoSicredi::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  auto seq = [&] { return Num(static_cast<int64_t>(remessa.size()) + 1); };
  const std::string nn = text::OnlyDigits(MontarCampoNossoNumero(t));
  const std::string sn = text::PadRight(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, 10, ' ').substr(0, 10);
  const std::string oc = Codigo(kOcorrencias400, t.OcorrenciaOriginal.Tipo);
  const std::string co = oc == "31" ? CompOcorrenciaOutrosDadosToCodigo(t.OcorrenciaOriginal.ComplementoOutrosDados) : "";
  const int64_t modalidade = text::AllDigits(text::Trim(c.Modalidade)) && !text::Trim(c.Modalidade).empty()
                                 ? InteiroOuZero(c.Modalidade)
                                 : 1;
  const bool tcA = modalidade == 1;
  const std::string tc = tcA ? "A" : "C";
  const std::string em =
      c.ResponEmissao != TFiscResponEmissao::tbCliEmite || t.CarteiraEnvio != TFiscCarteiraEnvio::tceCedente ? "A" : "B";
  const auto [pr, pd] = Prazo400(t.Vencimento, t.DataProtesto);
  const auto [ng, nd] = Prazo400(t.Vencimento, t.DataNegativacao);
  const std::string tp = Doc(s.CNPJCPF).size() < 12 ? "1" : "2";
  std::string es = "A";
  for (const auto& [e, l] : kEspecies400)
    if (text::Trim(t.EspecieDoc) == e) es = l;
  t.EspecieDoc = es;
  t.SetCodigoMora(DefineCodigoJuros400(t));
  const bool pix = !c.PIX.Chave.empty();
  const bool carne = t.TipoImpressao == TFiscTipoImpressao::tipCarne && t.Parcela >= 1;
  const std::string avalistaDoc = Doc(a.CNPJCPF);
  std::vector<std::string> v{
      tc, tcA ? "A" : "", t.TipoImpressao == TFiscTipoImpressao::tipCarne ? "B" : "A", pix ? "H" : "",
      TipoDescontoToString(t.TipoDesconto), text::Trim(t.CodigoMora), DefineTipoMulta(t), Ymd(t.DataMoraJuros),
      Ymd(t.DataMulta), nn};
  if (tcA) {
    v.insert(v.end(), {FormatDateTimePattern(b.Relogio(), "yyyymmdd"), co});
  }
  v.insert(v.end(), {t.CarteiraEnvio == TFiscCarteiraEnvio::tceBanco ? "S" : "N", tcA ? em : "",
                     carne ? text::PadLeft(Num(t.Parcela), 2, '0') : "",
                     carne ? text::PadLeft(Num(t.TotalParcelas), 2, '0') : "", Centavos(t.ValorDescontoAntDia),
                     Quantia(DefinePercentualMulta(t)), Quantia(DefineValorMulta(t)), oc, sn,
                     regras::Data(t.Vencimento, "ddmmyy"), Centavos(t.ValorDocumento), es,
                     tcA ? (t.Aceite == TFiscAceiteTitulo::atSim ? "S" : "N") : "",
                     regras::Data(t.DataDocumento, "ddmmyy")});
  if (tcA) v.insert(v.end(), {pr, pd});
  v.insert(v.end(), {Quantia(DefineValorJurosDia(t)), D6Desde2000(t.DataDesconto), Centavos(t.ValorDesconto)});
  if (tcA) v.insert(v.end(), {ng, nd, Centavos(t.ValorAbatimento)});
  const std::string endereco = tcA ? Juntar({s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF})
                                   : Juntar({s.Logradouro, s.Numero, s.Bairro});
  v.insert(v.end(), {tp, tcA ? "0" : "", Doc(s.CNPJCPF), SemAcento(s.NomeSacado), SemAcento(endereco),
                     text::OnlyDigits(s.CEP)});
  if (tcA) {
    v.insert(v.end(), {avalistaDoc.empty() ? "" : text::FitLeft(avalistaDoc, 14, '0'), SemAcento(a.NomeAvalista)});
  } else {
    v.insert(v.end(), {SemAcento(s.Cidade), s.UF});
  }
  v.push_back(seq());
  remessa.push_back(Linha(Registro(400, tcA ? kDetalheA : kDetalheC, v)));

  if (!t.Mensagem.empty() && t.OcorrenciaOriginal.Tipo != T::toRemessaBaixar) {
    auto m = [&](size_t i) { return i < t.Mensagem.size() ? t.Mensagem[i] : std::string(); };
    remessa.push_back(Linha(Registro(400, kMensagem, {nn, m(0), m(1), m(2), m(3), sn, seq()})));
  }
  for (size_t bloco = 0; bloco < 2 && bloco * 4 < t.Informativo.size(); ++bloco) {
    auto linha = [&](size_t i) { return bloco * 4 + i < t.Informativo.size() ? t.Informativo[bloco * 4 + i] : ""; };
    const int primeira = static_cast<int>(bloco * 4 + 1);
    remessa.push_back(Linha(Registro(
        400, kInformativo,
        {text::OnlyDigits(c.CodigoCedente), tcA ? sn : text::PadLeft(nn, 10, '0'), bloco == 0 ? tc : "A",
         Num(primeira), linha(0), Num(primeira + 1), linha(1), Num(primeira + 2), linha(2), Num(primeira + 3),
         linha(3), seq()})));
  }
  auto preenchido = [](const std::string& x) { return !text::Trim(x).empty(); };
  if (preenchido(a.NomeAvalista) && preenchido(a.CNPJCPF) && preenchido(a.Logradouro) && preenchido(a.CEP) &&
      preenchido(a.UF) && preenchido(a.Cidade))
    remessa.push_back(Linha(Registro(
        400, kAvalista,
        {text::PadLeft(nn, 15, ' '), sn, avalistaDoc, SemAcento(a.NomeAvalista),
         SemAcento(Juntar({a.Logradouro, a.Numero, a.Bairro, a.Complemento})), SemAcento(a.Cidade), a.CEP, a.UF,
         seq()})));
  if (t.ValorDesconto2 > 0 && t.DataDesconto2 > 0)
    remessa.push_back(Linha(Registro(400, kDesconto2,
                                     {text::PadLeft(nn, 15, ' '), sn, Doc(s.CNPJCPF), avalistaDoc,
                                      D6Desde2000(t.DataDesconto2), Centavos(t.ValorDesconto2), seq()})));
  if (pix) {
    const std::string tx = t.QrCode.txId.size() >= 35 ? t.QrCode.txId.substr(0, 35) : text::PadLeft(t.QrCode.txId, 35, ' ');
    remessa.push_back(Linha(Registro(400, kPix400, {nn, sn, tx, seq()})));
  }
}

void TFiscBancoSicredi::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(Linha(Registro(400, kTrailer400,
                                   {text::OnlyDigits(Boleto().Cedente.CodigoCedente),
                                    Num(static_cast<int64_t>(remessa.size()) + 1)})));
}

void TFiscBancoSicredi::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // The header and details carry longer numbers than a slip; the slip
  // width is back once the reading ends, also when it raises.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 20);
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 77, 3));
  if (!text::AllDigits(banco) || banco.empty() || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + " não é um arquivo de retorno do " + Nome);
  const std::string codigo = text::Trim(Campo(header, 27, 5));
  std::string cnpj = text::Trim(Campo(header, 32, 14));
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 111, 7)));
  b.DataArquivo = cnab::LerData(Campo(header, 101, 2), Campo(header, 99, 2), Campo(header, 95, 4));
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno && codigo != text::OnlyDigits(c.CodigoCedente))
    throw EFiscBoleto("Agencia\\Conta do arquivo inválido");
  c.Nome.clear();
  c.TipoInscricao = TFiscPessoa::pJuridica;
  if (cnpj.substr(0, std::min<size_t>(10, cnpj.size())) != "0000000000") {
    if (!dfe::FiscValidador::ValidarCNPJ(cnpj).empty()) {
      cnpj = cnpj.size() > 3 ? cnpj.substr(3, 11) : std::string();
      c.TipoInscricao = TFiscPessoa::pFisica;
    }
    c.CNPJCPF = cnpj;
  }
  c.CodigoCedente = codigo;
  c.Agencia.clear();
  c.AgenciaDigito.clear();
  c.Conta.clear();
  c.ContaDigito.clear();
  b.ListadeBoletos().clear();
  TamanhoMaximoNossoNum = 9;
  TFiscTitulo* ultimo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (l.starts_with("8")) {
      if (ultimo) {
        ultimo->QrCode.txId = std::string(Campo(l, 21, 35));
        ultimo->QrCode.url = std::string(Campo(l, 57, 77));
        ultimo->QrCode.emv = std::string(Campo(l, 135, 256));
      }
      continue;
    }
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    ultimo = &t;
    switch (Campo(l, 2, 1).empty() ? ' ' : Campo(l, 2, 1)[0]) {
      case 'A': t.CaracTitulo = TFiscCaracTitulo::tcSimples; break;
      case 'B': t.CaracTitulo = TFiscCaracTitulo::tcCaucionada; break;
      case 'C': t.CaracTitulo = TFiscCaracTitulo::tcDescontada; break;
      case 'D': t.CaracTitulo = TFiscCaracTitulo::tcVinculada; break;
      default: break;
    }
    t.Carteira = std::string(Campo(l, 14, 1));
    const bool simples = t.Carteira == "1" || t.Carteira == "A";
    t.NossoNumero = std::string(Campo(l, 48, simples && !b.LerNossoNumeroCompleto ? 8 : 9));
    const int ocorrencia = static_cast<int>(InteiroOuZero(Campo(l, 109, 2)));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    t.DataOcorrencia = cnab::Data6(l, 111);
    t.SeuNumero = std::string(Campo(l, 117, 10));
    t.NumeroDocumento = t.SeuNumero;
    t.ValorDocumento = cnab::Valor(l, 153, 13, n);
    if (simples) {
      t.Vencimento = cnab::Data6(l, 147);
      const std::string letra = text::Trim(Campo(l, 175, 1));
      for (const auto& [k, e] : kEspeciesRetorno)
        if (letra == k) t.EspecieDoc = e;
      t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
      t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    }
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    if (ocorrencia == 19) {
      const std::string r(Campo(l, 295, 1));
      t.MotivoRejeicaoComando.push_back(r);
      t.DescricaoMotivoRejeicaoComando.push_back(r == "A" ? "A - Aceito" : "D - Desprezado");
    } else {
      for (size_t p = 319; p <= (simples ? 327u : 319u); p += 2) {
        const std::string motivo(Campo(l, p, 2));
        if (p > 319 && (motivo == "00" || text::Trim(motivo).empty())) continue;
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
      }
    }
    if (InteiroOuZero(Campo(l, 329, 8)) != 0)
      t.DataCredito = cnab::LerData(Campo(l, 335, 2), Campo(l, 333, 2), Campo(l, 329, 4));
  }
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoSicredi::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string ti = c.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2";
  const std::string agencia = text::OnlyDigits(c.Agencia);
  const std::string conta = text::OnlyDigits(c.Conta);
  const DateTime agora = b.Relogio();
  return Linha(Registro(240, kHeaderArquivo,
                        {ti, Doc(c.CNPJCPF), agencia, conta, c.ContaDigito.empty() ? "0" : c.ContaDigito,
                         c.DigitoVerificadorAgenciaConta, c.Nome, FormatDateTimePattern(agora, "ddmmyyyy"),
                         FormatDateTimePattern(agora, "hhnnss"), Num(numeroRemessa), Num(LayoutVersaoArquivo)}) +
               "\r\n" +
               Registro(240, kHeaderLote,
                        {Num(LayoutVersaoLote), ti, Doc(c.CNPJCPF), agencia, conta, c.ContaDigito,
                         c.DigitoVerificadorAgenciaConta, c.Nome, Num(numeroRemessa),
                         FormatDateTimePattern(agora, "ddmmyyyy")}));
}

std::string TFiscBancoSicredi::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  // One character at 36: a longer account digit would shift the record.
  if (c.ContaDigito.size() > 1)
    throw EFiscBoleto("Sicredi: o dígito da conta deve ter um caractere (informado: \"" + c.ContaDigito + "\")");
  const std::string mc = Codigo(kMovimentos240, t.OcorrenciaOriginal.Tipo);
  std::string es = "99";
  for (const auto& [e, cod] : kEspecies240)
    if (text::Trim(t.EspecieDoc) == e) es = cod;
  std::string pc = "3", pd = "00";
  auto dias = [](TFiscData de, TFiscData ate) { return text::PadLeft(Num(regras::Dias(de, ate)), 2, '0').substr(0, 2); };
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    pc = "1";
    pd = dias(t.Vencimento, t.DataProtesto);
  } else if (t.DataNegativacao > 0 && t.DataNegativacao >= t.Vencimento + 3) {
    pc = "8";
    pd = dias(t.Vencimento, t.DataNegativacao);
  }
  if (mc == "75" || mc == "76") pc = "9";
  std::string re;
  switch (c.ResponEmissao) {
    case TFiscResponEmissao::tbBancoEmite: re = "11"; break;
    case TFiscResponEmissao::tbBancoReemite: re = "41"; break;
    case TFiscResponEmissao::tbBancoNaoReemite: re = "52"; break;
    default: re = "22"; break;  // the beneficiary issues (also a pre-issued slip)
  }
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  const std::string ts = s.Pessoa == TFiscPessoa::pFisica ? "1" : s.Pessoa == TFiscPessoa::pJuridica ? "2" : "9";
  const std::string ta = a.Pessoa == TFiscPessoa::pFisica ? "1" : a.Pessoa == TFiscPessoa::pJuridica ? "2" : "0";
  const std::string chave = c.PIX.Chave;
  const int q = chave.empty() ? 3 : 4;
  QtdRegsCobranca = q;
  // The titles are written in list order: the one after the last found
  // is tried first.
  auto& lista = b.ListadeBoletos();
  size_t ix = fIndice + 1 < lista.size() && lista[fIndice + 1].get() == &t ? fIndice + 1 : 0;
  if (lista.empty() || lista[ix].get() != &t)
    for (size_t i = 0; i < lista.size(); ++i)
      if (lista[i].get() == &t) ix = i;
  fIndice = ix;
  const std::string banco = Num(Numero);
  auto sequencia = [&](int k) { return Num(static_cast<int64_t>(ix) * q + k); };
  const std::string nosso = text::OnlyDigits(MontarCampoNossoNumero(t));
  const std::string endereco =
      text::Trim(s.Numero.empty() ? s.Logradouro : s.Logradouro + ", " + s.Numero);
  const std::string cep = text::FitLeft(text::OnlyDigits(s.CEP), 8, '0');
  const double multa = DefinePercentualMulta(t);
  const std::string docSacado = Doc(s.CNPJCPF);
  const std::string docAvalista = Doc(a.CNPJCPF);
  std::string texto =
      Registro(240, kSegmentoP,
               {banco, sequencia(1), mc, text::OnlyDigits(c.Agencia), text::OnlyDigits(c.Conta),
                c.ContaDigito.empty() ? "0" : c.ContaDigito, text::PadRight(nosso, 20, '0'),
                Num(c.TipoDocumento), re, t.NumeroDocumento, D8(t.Vencimento), Centavos(t.ValorDocumento), es,
                t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D8(t.DataDocumento), DefineCodigoJuros240(t),
                t.DataMoraJuros > 0 ? D8(t.DataMoraJuros) : "00000000", Quantia(t.ValorMoraJuros),
                TipoDescontoToString(t.TipoDesconto), DefineDataDesconto(t, "ddmmyyyy"), Centavos(t.ValorDesconto),
                Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), t.SeuNumero, pc, pd}) +
      "\r\n" +
      Registro(240, kSegmentoQ,
               {banco, sequencia(2), mc, ts, docSacado.empty() ? "" : text::FitLeft(docSacado, 15, '0'),
                SemAcento(s.NomeSacado), endereco, SemAcento(s.Bairro), cep.substr(0, 5), cep.substr(5),
                SemAcento(s.Cidade), text::PadLeft(s.UF, 2, ' '), ta,
                docAvalista.empty() ? "" : text::FitLeft(docAvalista, 15, '0'), SemAcento(a.NomeAvalista)}) +
      "\r\n" +
      Registro(240, kSegmentoR,
               {banco, sequencia(3), mc, TipoDescontoToString(t.TipoDesconto2),
                t.ValorDesconto2 != 0 ? D8(t.DataDesconto2) : "00000000", Centavos(t.ValorDesconto2),
                TipoDescontoToString(t.TipoDesconto3), t.ValorDesconto3 != 0 ? D8(t.DataDesconto3) : "00000000",
                Centavos(t.ValorDesconto3), t.DataMulta > 0 ? D8(t.DataMulta) : "00000000",
                multa > 0 ? Quantia(multa) : "0"});
  if (chave.empty()) return Linha(texto);
  return texto + "\r\n" + Registro(240, kSegmentoY, {banco, sequencia(4), "01", chave, t.QrCode.txId});
}

std::string TFiscBancoSicredi::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  const int64_t titulos = static_cast<int64_t>(remessa.size()) - 1;
  const int64_t q = QtdRegsCobranca;
  return Registro(240, kTraillerLote, {Num(Numero), Num(titulos * q + 2), "0"}) + "\r\n" +
         Registro(240, kTraillerArquivo, {Num(titulos * q + 4)});
}

void TFiscBancoSicredi::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 1, 3));
  if (banco.empty() || !text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto("\"" + b.NomeArqRetorno + "\" não é um arquivo de retorno do(a) " + text::UpperAscii(Nome));
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) c.TipoInscricao = Campo(header, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  const std::string cnpj(c.TipoInscricao == TFiscPessoa::pJuridica ? Campo(header, 19, 14) : Campo(header, 22, 11));
  const std::string codigo(Campo(header, 33, 5));
  const std::string agencia(Campo(header, 54, 4));
  const std::string agDigito(Campo(header, 58, 1));
  const std::string conta(Campo(header, 59, 12));
  const std::string contaDigito(Campo(header, 71, 1));
  const std::string nome = text::Trim(Campo(header, 73, 30));
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
  if (retorno.size() > 1) {
    const std::string_view credito = Campo(retorno[1], 200, 2);
    if (credito != "00" && !text::Trim(credito).empty()) b.DataCreditoLanc = cnab::Data8(retorno[1], 200);
  }
  ValidarDadosRetorno(agencia, codigo, "", true);
  c.Nome = nome;
  if (cnpj.substr(0, std::min<size_t>(10, cnpj.size())) != "0000000000") c.CNPJCPF = cnpj;
  c.CodigoCedente = codigo;
  c.Agencia = agencia;
  c.AgenciaDigito = text::OnlyDigits(agDigito);
  c.Conta = conta;
  c.ContaDigito = contaDigito;
  c.TipoInscricao = TFiscPessoa::pJuridica;
  b.ListadeBoletos().clear();
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 9);
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    if (Campo(l, 14, 1) != "T") continue;
    const std::string u = i + 1 < retorno.size() ? retorno[i + 1] : std::string();
    const std::string y = i + 2 < retorno.size() ? retorno[i + 2] : std::string();
    const size_t nT = i + 1, nU = i + 2;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(l, 16, 2))));
    t.NossoNumero = text::Trim(Campo(l, 38, b.LerNossoNumeroCompleto ? 9 : 8));
    t.Carteira = std::string(Campo(l, 58, 1));
    t.NumeroDocumento = text::Trim(Campo(l, 59, 15));
    t.Vencimento = cnab::Data8(l, 74);
    t.ValorDocumento = cnab::Valor(l, 82, 15, nT);
    t.SeuNumero = text::Trim(Campo(l, 106, 25));
    const std::string_view pessoa = Campo(l, 133, 1);
    t.Sacado.Pessoa = pessoa == "1" ? TFiscPessoa::pFisica : pessoa == "2" ? TFiscPessoa::pJuridica : TFiscPessoa::pOutras;
    t.Sacado.CNPJCPF = std::string(pessoa == "1" ? Campo(l, 138, 11) : pessoa == "2" ? Campo(l, 135, 14) : Campo(l, 134, 15));
    t.Sacado.NomeSacado = text::Trim(Campo(l, 149, 40));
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
    t.DataCredito = text::Trim(Campo(u, 146, 2)).empty() ? t.DataOcorrencia : cnab::Data8(u, 146);
    if (Campo(y, 14, 1) == "Y") {
      const std::string url = text::Trim(Campo(y, 82, 77));
      const std::string tx = text::Trim(Campo(y, 159, 35));
      if (!url.empty() && !tx.empty()) t.QrCode.PIXQRCodeDinamico(url, tx, t);
    }
    for (size_t p = 214; p <= 222; p += 2) {
      const std::string motivo = text::Trim(Campo(l, p, 2));
      if (motivo.empty()) continue;
      t.MotivoRejeicaoComando.push_back(motivo);
      t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
    }
  }
}

}  // namespace quinvo::boleto
