// Caixa CNAB 240 (headers, segments P, Q, R and S, trailers; return
// segments T, U and W) and CNAB 400 (header, detail, message and e-mail
// records, trailer; return).
#include <cmath>

#include "boleto/banks/caixa.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_generic.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using Campos = std::vector<TFiscCampoCNAB>;
using cnab::Campo;
using cnab::Centavos;
using cnab::InteiroOuZero;
using cnab::Num;
using cnab::Vezes100;

std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string D8(TFiscData d) { return d > 0 ? FormatarDataBoleto(d, "ddmmyyyy") : "00000000"; }
std::string D6(TFiscData d) { return d > 0 ? FormatarDataBoleto(d, "ddmmyy") : "000000"; }
std::string ZerosDireita(const std::string& s, size_t n) { return s.size() >= n ? s.substr(0, n) : s + std::string(n - s.size(), '0'); }
std::string Ultimos(const std::string& s, size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }
std::string Pad40(const std::string& s) { return text::PadRight(s.substr(0, std::min<size_t>(s.size(), 40)), 40); }
int64_t Dias(TFiscData de, TFiscData ate) {
  return static_cast<int64_t>(std::trunc(ate)) - static_cast<int64_t>(std::trunc(de));
}

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"},
    {9, 9, P::Texto, ""}, {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"},
    {33, 20, P::Numerico, "0"}, {53, 5, P::Numerico, nullptr, "Agencia"}, {58, 1, P::Texto, nullptr, "AgenciaDigito"},
    {59, 7, P::Texto, nullptr, "Codigo"}, {66, 6, P::Numerico, "0"}, {72, 1, P::Numerico, "0"},
    {73, 30, P::Texto, nullptr, "Cedente"}, {103, 30, P::Texto, "CAIXA ECONOMICA FEDERAL"}, {133, 10, P::Texto, ""},
    {143, 1, P::Numerico, "1"}, {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, nullptr, "Versao"},
    {167, 5, P::Numerico, "0"}, {172, 20, P::Texto, ""}, {192, 20, P::Texto, nullptr, "Ambiente"},
    {212, 29, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"},
    {9, 1, P::Texto, "R"}, {10, 2, P::Numerico, "01"}, {12, 2, P::Numerico, "00"},
    {14, 3, P::Numerico, nullptr, "VersaoLote"}, {17, 1, P::Texto, ""}, {18, 1, P::Numerico, nullptr, "TipoInscricao"},
    {19, 15, P::Numerico, nullptr, "CNPJCPF"}, {34, 7, P::Texto, nullptr, "Codigo"}, {41, 13, P::Numerico, "0"},
    {54, 5, P::Numerico, nullptr, "Agencia"}, {59, 1, P::Texto, nullptr, "AgenciaDigito"},
    {60, 6, P::Numerico, nullptr, "Codigo6"}, {66, 7, P::Numerico, "0"}, {73, 1, P::Numerico, "0"},
    {74, 30, P::Texto, nullptr, "Cedente"}, {104, 40, P::Texto, ""}, {144, 40, P::Texto, ""},
    {184, 8, P::Numerico, nullptr, "NumeroRemessa"}, {192, 8, P::Numerico, nullptr, "Data"},
    {200, 8, P::Numerico, "0"}, {208, 33, P::Texto, ""},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Texto, nullptr, "AgenciaDigito"},
          {24, 7, P::Texto, nullptr, "Codigo"}, {31, 10, P::Numerico, "0"}, {41, 2, P::Numerico, nullptr, "Modalidade"},
          {43, 15, P::Numerico, nullptr, "NossoNumero"}, {58, 3, P::Numerico, "112"},
          {61, 2, P::Numerico, nullptr, "EmissaoDistribuicao"}, {63, 11, P::Texto, nullptr, "NumeroDocumento"},
          {74, 4, P::Texto, ""}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 6, P::Numerico, "0"},
          {107, 2, P::Texto, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Numerico, nullptr, "CodigoMora"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 1, P::Numerico, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 1, P::Numerico, nullptr, "CodigoBaixa"}, {225, 3, P::Numerico, nullptr, "DiasBaixa"},
          {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Numerico, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"},
          {154, 1, P::Numerico, nullptr, "TipoAvalista"}, {155, 15, P::Numerico, nullptr, "CNPJCPFAvalista"},
          {170, 40, P::Texto, nullptr, "NomeAvalista"}, {210, 3, P::Texto, nullptr, "Banco"}, {213, 28, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 48, P::Numerico, "0"}, {66, 1, P::Numerico, nullptr, "CodigoMulta"},
          {67, 8, P::Numerico, nullptr, "DataMulta"}, {75, 15, P::Numerico, nullptr, "Multa"}, {90, 10, P::Texto, ""},
          {100, 80, P::Texto, nullptr, "Mensagem"}, {180, 50, P::TextoLiteral, nullptr, "Email"},
          {230, 11, P::Texto, ""}});
const Campos kSegmentoS = cnab::Segmento240(
    "S", {{18, 1, P::Numerico, nullptr, "Impressao"}, {19, 200, P::Texto, nullptr, "Mensagem"},
          {219, 22, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"},
    {9, 9, P::Texto, ""}, {18, 6, P::Numerico, nullptr, "Registros"}, {24, 6, P::Numerico, nullptr, "Titulos"},
    {30, 17, P::Numerico, nullptr, "Valor"}, {47, 46, P::Numerico, "0"}, {93, 148, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"},
    {9, 9, P::Texto, ""}, {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, nullptr, "Registros"},
    {30, 211, P::Texto, ""},
};

const Campos kCabecalho400 = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 4, P::Texto, nullptr, "Agencia"},
    {31, 7, P::Texto, nullptr, "Codigo"}, {38, 9, P::Texto, ""}, {47, 30, P::Texto, nullptr, "Cedente"},
    {77, 3, P::Numerico, "104"}, {80, 15, P::Texto, "C ECON FEDERAL"}, {95, 6, P::Numerico, nullptr, "Data"},
    {101, 3, P::Texto, nullptr, "Versao"}, {104, 286, P::Texto, ""}, {390, 5, P::Numerico, nullptr, "NumeroRemessa"},
    {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "1"}, {2, 2, P::Numerico, nullptr, "TipoInscricao"}, {4, 14, P::Numerico, nullptr, "CNPJCPF"},
    {18, 10, P::Numerico, nullptr, "Codigo"}, {28, 2, P::Numerico, nullptr, "EmissaoDistribuicao"},
    {30, 2, P::Numerico, "00"}, {32, 25, P::Texto, nullptr, "SeuNumero"}, {57, 2, P::Numerico, nullptr, "Modalidade"},
    {59, 15, P::Numerico, nullptr, "NossoNumero"}, {74, 3, P::Texto, ""}, {77, 1, P::Texto, nullptr, "CodigoMora"},
    {78, 6, P::Numerico, nullptr, "DataMora"}, {84, 1, P::Numerico, nullptr, "CodigoDesconto"}, {85, 22, P::Texto, ""},
    {107, 2, P::Numerico, "01"}, {109, 2, P::Numerico, nullptr, "Movimento"},
    {111, 10, P::Texto, nullptr, "NumeroDocumento"}, {121, 6, P::Numerico, nullptr, "Vencimento"},
    {127, 13, P::Numerico, nullptr, "ValorDocumento"}, {140, 3, P::Numerico, "104"}, {143, 5, P::Numerico, "0"},
    {148, 2, P::Numerico, nullptr, "Especie"}, {150, 1, P::Texto, nullptr, "Aceite"},
    {151, 6, P::Numerico, nullptr, "DataDocumento"}, {157, 2, P::Numerico, nullptr, "Instrucao1"},
    {159, 2, P::Numerico, nullptr, "Instrucao2"}, {161, 13, P::Numerico, nullptr, "ValorMora"},
    {174, 6, P::Numerico, nullptr, "DataDesconto"}, {180, 13, P::Numerico, nullptr, "ValorDesconto"},
    {193, 13, P::Numerico, nullptr, "ValorIOF"}, {206, 13, P::Numerico, nullptr, "ValorAbatimento"},
    {219, 2, P::Numerico, nullptr, "TipoSacado"}, {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"},
    {235, 40, P::Texto, nullptr, "NomeSacado"}, {275, 40, P::Texto, nullptr, "Endereco"},
    {315, 12, P::Texto, nullptr, "Bairro"}, {327, 8, P::Numerico, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"},
    {350, 2, P::Texto, nullptr, "UF"}, {352, 6, P::Numerico, nullptr, "DataMulta"},
    {358, 10, P::Numerico, nullptr, "Multa"}, {368, 22, P::Texto, nullptr, "NomeAvalista"},
    {390, 2, P::Numerico, nullptr, "Instrucao3"}, {392, 2, P::Numerico, nullptr, "Prazo"}, {394, 1, P::Numerico, "1"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kMensagem400 = {
    {1, 1, P::Numerico, "2"}, {2, 2, P::Numerico, nullptr, "TipoInscricao"}, {4, 14, P::Numerico, nullptr, "CNPJCPF"},
    {18, 4, P::Numerico, nullptr, "Agencia"}, {22, 7, P::Texto, nullptr, "Codigo"}, {29, 28, P::Texto, ""},
    {57, 2, P::Numerico, nullptr, "Modalidade"}, {59, 15, P::Numerico, nullptr, "NossoNumero"}, {74, 33, P::Texto, ""},
    {107, 2, P::Numerico, "01"}, {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 29, P::Texto, ""},
    {140, 3, P::Numerico, "104"}, {143, 240, P::Texto, nullptr, "Mensagens"}, {383, 12, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kEmail400 = {
    {1, 3, P::Numerico, "302"}, {4, 14, P::Numerico, nullptr, "CNPJCPF"}, {18, 4, P::Numerico, nullptr, "Agencia"},
    {22, 7, P::Texto, nullptr, "Codigo"}, {29, 25, P::Texto, ""}, {54, 50, P::Texto, nullptr, "Email"},
    {104, 291, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};

std::string Registro240(const Campos& campos, std::initializer_list<std::string> valores) {
  const std::vector<std::string> v(valores);
  return MontarRegistroCNAB(240, campos, v);
}

constexpr std::pair<const char*, const char*> kEspecies240[] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"}, {"LC", "07"},
    {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
    {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"}, {"ME", "21"},
    {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"CPR", "25"},
};
constexpr std::pair<const char*, const char*> kEspecies400[] = {
    {"DM", "01"}, {"NP", "02"}, {"DS", "03"}, {"NS", "05"}, {"LC", "06"}, {"OU", "09"},
};
using T = TFiscTipoOcorrencia;
constexpr std::pair<T, const char*> kMovimentos400[] = {
    {T::toRemessaBaixar, "02"},
    {T::toRemessaConcederAbatimento, "03"},
    {T::toRemessaCancelarAbatimento, "04"},
    {T::toRemessaAlterarVencimento, "05"},
    {T::toRemessaAlterarUsoEmpresa, "06"},
    {T::toRemessaAlterarPrazoProtesto, "07"},
    {T::toRemessaAlterarPrazoDevolucao, "08"},
    {T::toRemessaAlterarOutrosDados, "09"},
    {T::toRemessaAlterarDadosEmissaoBloqueto, "10"},
    {T::toRemessaAlterarProtestoDevolucao, "11"},
    {T::toRemessaAlterarDevolucaoProtesto, "12"},
    {T::toRemessaAlterarValorTitulo, "13"},
};

std::string EmissaoDistribuicao240(TFiscResponEmissao r) {
  switch (r) {
    case TFiscResponEmissao::tbBancoEmite: return "11";
    case TFiscResponEmissao::tbBancoReemite: return "41";
    case TFiscResponEmissao::tbBancoNaoReemite: return "50";
    default: return "20";  // the beneficiary issues (also for a pre-issued slip)
  }
}

// Day, month and two-digit year at the given positions; no date for zeros.
TFiscData DataDMA(std::string_view l, size_t dia, size_t mes, size_t ano) {
  return cnab::LerData(Campo(l, dia, 2), Campo(l, mes, 2), Campo(l, ano, 2));
}

// The modality read back: empty for zeros, the carteira otherwise.
std::string CarteiraDaModalidade(std::string_view campo, size_t linha) {
  const std::string t = text::Trim(campo);
  if (t.empty() || InteiroOuZero(t) == 0) return {};
  if (!text::AllDigits(t))
    throw EFiscBoleto("Linha " + std::to_string(linha) + ": Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"");
  return TFiscCaixaEconomica::ModalidadeToCarteira(static_cast<int>(InteiroOuZero(t)));
}

}  // namespace

std::span<const TFiscCampoCNAB> CaixaRegistro240(char registro) {
  switch (registro) {
    case 'A': return kHeaderArquivo;
    case 'L': return kHeaderLote;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'R': return kSegmentoR;
    case 'S': return kSegmentoS;
    case '5': return kTraillerLote;
    case '9': return kTraillerArquivo;
    default: return {};
  }
}

std::span<const TFiscCampoCNAB> CaixaRegistro400(char registro) {
  switch (registro) {
    case '0': return kCabecalho400;
    case '1': return kDetalhe400;
    case '2': return kMensagem400;
    case '3': return kEmail400;
    case '9': return kTrailler400;
    default: return {};
  }
}

std::string TFiscCaixaEconomica::MontarMensagensSegmentoR(const TFiscTitulo& t) const {
  if (t.Mensagem.empty()) return std::string(80, ' ');
  return Pad40(t.Mensagem[0]) + (t.Mensagem.size() > 1 ? Pad40(t.Mensagem[1]) : std::string(40, ' '));
}

std::string TFiscCaixaEconomica::MontarMensagensSegmentoS(const TFiscTitulo& t) const {
  std::string s;
  for (size_t i = 2; i < t.Mensagem.size() && i < 7; ++i) s += Pad40(t.Mensagem[i]);
  return text::PadRight(s, 200);
}

std::string TFiscCaixaEconomica::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string codigo = RetornaCodigoCedente();
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2";
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  const std::string agencia = text::OnlyDigits(c.Agencia);
  const std::string agDigito = c.AgenciaDigito.empty() ? "0" : c.AgenciaDigito;
  return Registro240(kHeaderArquivo, {Num(Numero), inscricao, Doc(c.CNPJCPF), agencia, agDigito,
                                      ZerosDireita(codigo, 7), c.Nome, data,
                                      FormatDateTimePattern(b.Relogio(), "hhnnss"), Num(numeroRemessa),
                                      Num(LayoutVersaoArquivo), b.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"}) +
         "\r\n" +
         Registro240(kHeaderLote, {Num(Numero), Num(LayoutVersaoLote), inscricao, Doc(c.CNPJCPF),
                                   ZerosDireita(codigo, 7), agencia, agDigito, codigo.size() == 6 ? codigo : "000000",
                                   c.Nome, Num(numeroRemessa), data});
}

std::string TFiscCaixaEconomica::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string modalidade = RetornaModalidade(t);
  const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  const std::string codigo = RetornaCodigoCedente();
  const std::string nosso = text::Trim(t.NossoNumero).empty() ? "0" : MontarNossoNumeroCompleto(t).substr(2);
  std::string especie = "99";
  const std::string esp = text::UpperAscii(text::Trim(t.EspecieDoc));
  for (const auto& [e, cod] : kEspecies240)
    if (esp == e) especie = cod;
  const std::string codigoMora =
      t.ValorMoraJuros > 0 && t.CodigoMora.empty() ? "1" : t.CodigoMora.empty() ? "3" : t.CodigoMora.substr(0, 1);
  const bool desconto = t.ValorDesconto > 0;
  const bool protesto = t.DataProtesto > 0 && t.DiasDeProtesto >= 1;
  const bool baixa = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento;
  const bool baixar = t.DataProtesto <= 0 || t.DataProtesto <= t.Vencimento || baixa;

  ValorTotalDocs += static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  std::string texto;
  auto segmento = [&](const Campos& campos, std::initializer_list<std::string> resto) {
    std::vector<std::string> v{Num(Numero), Num(++QtRegLote), movimento};
    v.insert(v.end(), resto);
    if (!texto.empty()) texto += "\r\n";
    texto += MontarRegistroCNAB(240, campos, v);
  };
  segmento(kSegmentoP,
           {text::OnlyDigits(c.Agencia), c.AgenciaDigito.empty() ? "0" : c.AgenciaDigito, ZerosDireita(codigo, 7),
            modalidade, nosso, EmissaoDistribuicao240(c.ResponEmissao), t.NumeroDocumento, D8(t.Vencimento),
            Centavos(t.ValorDocumento), especie, t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N",
            D8(t.DataDocumento), codigoMora,
            t.ValorMoraJuros > 0 && t.DataMoraJuros > 0 ? D8(t.DataMoraJuros) : "0",
            t.ValorMoraJuros > 0 ? Vezes100(t.ValorMoraJuros) : "0",
            !desconto ? "0" : t.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada ? "2" : "1",
            desconto && t.DataDesconto > 0 ? D8(t.DataDesconto) : "0", desconto ? Centavos(t.ValorDesconto) : "0",
            Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero,
            protesto ? "1" : "3", protesto ? Num(t.DiasDeProtesto) : "00", baixar ? "1" : "2",
            baixa ? Num(Dias(t.Vencimento, t.DataBaixa)) : "000"});
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  segmento(kSegmentoQ, {s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(s.CNPJCPF), s.NomeSacado,
                        s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro, text::OnlyDigits(s.CEP),
                        s.Cidade, s.UF,
                        a.NomeAvalista.empty() ? "0" : a.Pessoa == TFiscPessoa::pJuridica ? "2" : "1",
                        Doc(a.CNPJCPF), a.NomeAvalista, LayoutVersaoArquivo == 50 ? "" : "000"});
  const bool multa = t.PercentualMulta > 0;
  segmento(kSegmentoR, {!multa ? "0" : t.MultaValorFixo ? "1" : "2",
                        !multa ? "0" : D8(t.DataMulta > 0 ? t.DataMulta : t.Vencimento + 1),
                        multa ? Vezes100(t.PercentualMulta) : "0", MontarMensagensSegmentoR(t), s.Email});
  if (!t.Mensagem.empty()) segmento(kSegmentoS, {t.Verso ? "2" : "3", MontarMensagensSegmentoS(t)});
  return texto;
}

std::string TFiscCaixaEconomica::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  const int64_t titulos = static_cast<int64_t>(remessa.size()) - 1;
  const std::string texto =
      Registro240(kTraillerLote, {Num(Numero), Num(QtRegLote + 2), Num(titulos),
                                  Num(static_cast<int64_t>(std::nearbyint(ValorTotalDocs * 100)))}) +
      "\r\n" + Registro240(kTraillerArquivo, {Num(Numero), Num(QtRegLote + 4)});
  QtRegLote = 0;
  ValorTotalDocs = 0;
  return texto;
}

void TFiscCaixaEconomica::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (!header.starts_with("104")) throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 3 || Campo(retorno.back(), 8, 1) != "9")
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");
  const std::string& lote = retorno[1];
  const std::string nome = text::Trim(Campo(header, 73, 30));
  const std::string agencia = text::Trim(Campo(header, 53, 5));
  const bool v47 = Campo(header, 164, 3) == "047";
  const std::string conta = text::Trim(Campo(header, 59, v47 ? 6 : 5));
  const std::string digito(Campo(header, v47 ? 65 : 64, 1));
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
  b.DataArquivo = DataDMA(lote, 192, 194, 198);
  b.DataCreditoLanc = DataDMA(lote, 200, 202, 206);
  TFiscCedente& c = b.Cedente;
  const bool fisica = Campo(header, 18, 1) == "1";
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  const std::string cnpj = fisica ? Ultimos(text::Trim(Campo(lote, 23, 11)), 11) : Ultimos(text::Trim(Campo(lote, 19, 15)), 14);
  ValidarDadosRetorno(agencia, conta + digito, cnpj, true);
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    c.CNPJCPF = cnpj;
    c.Agencia = agencia;
    c.AgenciaDigito = "0";
    c.Conta = conta;
    c.ContaDigito = digito;
    c.CodigoCedente = conta + digito;
    c.TipoInscricao = Campo(lote, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  }

  b.ListadeBoletos().clear();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    const std::string_view seg = Campo(l, 14, 1);
    if (seg == "T") {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = text::Trim(Campo(l, 106, 25));
      t.NumeroDocumento = std::string(Campo(l, 59, 11));
      const std::string movimento(Campo(l, 16, 2));
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(movimento)));
      const std::string_view pessoa = Campo(l, 133, 1);
      if (pessoa == "0") t.Sacado.Pessoa = TFiscPessoa::pOutras;
      if (pessoa == "1") t.Sacado.Pessoa = TFiscPessoa::pFisica;
      if (pessoa == "2") t.Sacado.Pessoa = TFiscPessoa::pJuridica;
      t.Sacado.CNPJCPF = std::string(Campo(l, 134, 15));
      t.Sacado.NomeSacado = std::string(Campo(l, 149, 40));
      t.Vencimento = DataDMA(l, 74, 76, 80);
      t.ValorDocumento = cnab::Valor(l, 82, 15, n);
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
      t.NossoNumero = std::string(Campo(l, 42, 15));
      t.Carteira = CarteiraDaModalidade(Campo(l, 40, 2), n);
      if (movimento == "06" || movimento == "09" || movimento == "17") {
        t.CodigoLiquidacao = std::string(Campo(l, 214, 2));
        t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(static_cast<int>(InteiroOuZero(t.CodigoLiquidacao)));
        const int64_t forma = InteiroOuZero(Campo(l, 216, 2));
        t.Liquidacao.FormaPagto = forma == 1 ? "Dinheiro" : forma == 2 ? "Cheque" : "";
      }
      if (movimento == "02" || movimento == "03" || movimento == "26" || movimento == "30") {
        const int64_t motivo = InteiroOuZero(Campo(l, 214, 2));
        if (motivo != 0) {
          t.MotivoRejeicaoComando.push_back(Num(motivo));
          t.DescricaoMotivoRejeicaoComando.push_back(
              CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(motivo)));
        }
      }
      const std::string bancoTexto = text::Trim(Campo(l, 97, 3));
      const int64_t banco = !bancoTexto.empty() && text::AllDigits(bancoTexto) ? InteiroOuZero(bancoTexto) : -1;
      t.Liquidacao.Banco = static_cast<int>(banco == 0 ? 104 : banco);
      t.Liquidacao.Agencia = std::string(Campo(l, 100, 5));
      t.Liquidacao.Origem.clear();
    } else if (seg == "U" && titulo) {
      if (InteiroOuZero(Campo(l, 138, 6)) != 0) titulo->DataOcorrencia = cnab::Data8(l, 138);
      if (InteiroOuZero(Campo(l, 146, 6)) != 0) titulo->DataCredito = cnab::Data8(l, 146);
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorIOF = cnab::Valor(l, 63, 15, n);
      titulo->ValorPago = cnab::Valor(l, 78, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 93, 15, n);
      titulo->ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
    } else if (seg == "W" && titulo) {
      const std::string motivo(Campo(l, 29, 2));
      const std::string aparado = text::Trim(motivo);
      // A blank reason reads "00"; any other text that is no number stops
      // the reading naming the line.
      if (!aparado.empty() && !text::AllDigits(aparado))
        throw EFiscBoleto("Linha " + Num(static_cast<int64_t>(n)) + ": motivo \"" + motivo + "\" não numérico");
      const std::string lido = aparado.empty() ? "00" : motivo;
      titulo->MotivoRejeicaoComando.push_back(lido);
      titulo->DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(
          CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(l, 16, 2)))), static_cast<int>(InteiroOuZero(lido))));
    }
  }
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscCaixaEconomica::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::vector<std::string> v{Ultimos(c.Agencia, 4), RetornaCodigoCedente(), c.Nome,
                                   FormatDateTimePattern(b.Relogio(), "ddmmyy"), Codigo7() ? "007" : "",
                                   Num(numeroRemessa)};
  remessa.push_back(MontarRegistroCNAB(400, kCabecalho400, v));
}

void TFiscCaixaEconomica::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string modalidade = RetornaModalidade(t);
  const std::string codigo = RetornaCodigoCedente();
  const std::string agencia4 = Ultimos(text::OnlyDigits(c.Agencia), 4);
  const std::string nosso = modalidade == "11" ? "0" : MontarNossoNumeroCompleto(t).substr(2);
  std::string movimento = "01";
  for (const auto& [tipo, cod] : kMovimentos400)
    if (tipo == t.OcorrenciaOriginal.Tipo) movimento = cod;
  std::string especie = "00";
  for (const auto& [e, cod] : kEspecies400)
    if (t.EspecieDoc == e) especie = cod;
  std::string codigoMora = "5";
  if (t.ValorMoraJuros > 0)
    codigoMora = t.CodigoMora.empty()                                    ? " "
                 : t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia    ? "1"
                 : t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal  ? "3"
                                                                          : "5";
  std::string codigoDesconto = "0";
  if (t.ValorDesconto > 0) {
    switch (t.TipoDesconto) {
      case TFiscTipoDesconto::tdPercentualAteDataInformada: codigoDesconto = "2"; break;
      case TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido: codigoDesconto = "3"; break;
      case TFiscTipoDesconto::tdValorAntecipacaoDiaUtil: codigoDesconto = "4"; break;
      case TFiscTipoDesconto::tdPercentualSobreValorNominalDiaCorrido: codigoDesconto = "5"; break;
      case TFiscTipoDesconto::tdPercentualSobreValorNominalDiaUtil: codigoDesconto = "6"; break;
      default: codigoDesconto = "1";
    }
  }
  t.Instrucao1 = t.DataProtesto > 0 && t.DataProtesto > t.Vencimento ? "01" : "02";
  t.Instrucao2 = "00";
  const std::string dataMora = t.ValorMoraJuros > 0 && t.DataMoraJuros > 0 ? D6(t.DataMoraJuros) : "000000";
  std::string prazo = "99";
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento)
    prazo = Num(Dias(t.Vencimento, t.DataProtesto));
  else if (t.DataBaixa > 0 && t.DataBaixa > t.Vencimento)
    prazo = Num(Dias(t.Vencimento, t.DataBaixa));
  const bool multa = t.PercentualMulta > 0;
  const TFiscSacado& s = t.Sacado;
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02";
  const std::vector<std::string> v{
      inscricao, Doc(c.CNPJCPF), codigo.size() == 6 ? agencia4 + codigo : "000" + codigo,
      c.ResponEmissao == TFiscResponEmissao::tbBancoEmite ? "11" : "20", t.SeuNumero, modalidade, nosso, codigoMora,
      dataMora, codigoDesconto, movimento, t.NumeroDocumento, D6(t.Vencimento), Centavos(t.ValorDocumento), especie,
      t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D6(t.DataDocumento), t.Instrucao1, t.Instrucao2,
      Vezes100(t.ValorMoraJuros),
      t.ValorDesconto > 0 ? (t.DataDesconto > DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "777777") : "000000",
      Centavos(t.ValorDesconto), Centavos(t.ValorIOF), Centavos(t.ValorAbatimento),
      s.Pessoa == TFiscPessoa::pFisica ? "01" : "02", Doc(s.CNPJCPF), s.NomeSacado,
      text::Trim(s.Logradouro) + ", " + text::Trim(s.Numero) + " " + text::Trim(s.Complemento), s.Bairro,
      text::OnlyDigits(s.CEP), text::Trim(s.Cidade), s.UF,
      !multa ? "000000" : t.DataMulta > 0 ? D6(t.DataMulta) : dataMora,
      // The percentage applied to the title's value, in cents.
      multa ? Num(static_cast<int64_t>(std::nearbyint(t.PercentualMulta * static_cast<double>(t.ValorDocumento) /
                                                       kMoedaUnidade)))
            : "0",
      s.SacadoAvalista.NomeAvalista, text::Trim(t.Instrucao3), prazo, Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(MontarRegistroCNAB(400, kDetalhe400, v));
  if (!t.Mensagem.empty()) {
    std::string mensagens;
    for (size_t i = 0; i < 6; ++i) mensagens += i < t.Mensagem.size() ? Pad40(t.Mensagem[i]) : std::string(40, ' ');
    const std::vector<std::string> m{inscricao, Doc(c.CNPJCPF), agencia4, codigo, modalidade, nosso, movimento,
                                     mensagens, Num(static_cast<int64_t>(remessa.size()) + 1)};
    remessa.push_back(MontarRegistroCNAB(400, kMensagem400, m));
  }
  if (!s.Email.empty()) {
    const std::vector<std::string> e{Doc(s.CNPJCPF), agencia4, ZerosDireita(codigo, 7), s.Email,
                                     Num(static_cast<int64_t>(remessa.size()) + 1)};
    remessa.push_back(MontarRegistroCNAB(400, kEmail400, e));
  }
}

void TFiscCaixaEconomica::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  const std::vector<std::string> v{Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(MontarRegistroCNAB(400, kTrailler400, v));
}

void TFiscCaixaEconomica::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 15);
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 77, 3));
  if (banco.empty() || !text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 2 || !retorno.back().starts_with("9"))
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia(Campo(header, 27, 4));
  const std::string codigo = text::Trim(Campo(header, 31, 7));
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 390, 5)));
  b.DataArquivo = DataDMA(header, 95, 97, 99);
  ValidarDadosRetorno(agencia, codigo, {}, true);
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    c.Agencia = agencia;
    c.CodigoCedente = codigo;
  }
  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1") && !l.starts_with("7")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(Campo(l, 32, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(l, 109, 2))));
    t.DataOcorrencia = DataDMA(l, 111, 113, 115);
    t.Vencimento = DataDMA(l, 147, 149, 151);
    t.ValorDocumento = cnab::Valor(l, 153, 13, n);
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    t.Carteira = CarteiraDaModalidade(Campo(l, 57, 2), n);
    t.NossoNumero = std::string(Campo(l, 59, 15));
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.DataCredito = DataDMA(l, 294, 296, 298);
    if (t.OcorrenciaOriginal.Tipo == T::toRetornoRegistroRecusado) {
      const int64_t motivo = InteiroOuZero(Campo(l, 80, 2));
      if (motivo != 0) {
        t.MotivoRejeicaoComando.push_back(Num(motivo));
        t.DescricaoMotivoRejeicaoComando.push_back(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(motivo)));
      }
    }
  }
}

}  // namespace quinvo::boleto
