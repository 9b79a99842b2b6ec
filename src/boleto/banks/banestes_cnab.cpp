// Banestes CNAB 240 (headers, segments P, Q, R and S, trailers; return
// segments T and U) and CNAB 400 (header, detail, trailer; return).
#include <cmath>

#include "boleto/banks/banestes.h"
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
using cnab::Vezes100;

std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string D8(TFiscData d) { return regras::Data(d, "ddmmyyyy"); }
std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }
std::string Reais(double v) { return Num(static_cast<int64_t>(std::nearbyint(v * 100))); }

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, "021"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"}, {33, 20, P::Texto, ""},
    {53, 5, P::Numerico, "00000"}, {58, 1, P::Texto, ""}, {59, 12, P::Numerico, nullptr, "Conta"},
    {71, 1, P::Numerico, "0"}, {72, 1, P::Numerico, "0"}, {73, 30, P::Texto, nullptr, "Cedente"},
    {103, 30, P::Texto, "BANESTES"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, nullptr, "Versao"},
    {167, 5, P::Numerico, "00000"}, {172, 7, P::Texto, "REMESSA"}, {179, 62, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, "021"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""}, {14, 3, P::Numerico, nullptr, "VersaoLote"},
    {17, 1, P::Texto, ""}, {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
    {34, 20, P::Texto, ""}, {54, 5, P::Numerico, "00000"}, {59, 1, P::Texto, ""},
    {60, 12, P::Numerico, nullptr, "Conta"}, {72, 1, P::Numerico, "0"}, {73, 1, P::Texto, ""},
    {74, 30, P::Texto, nullptr, "Cedente"}, {104, 80, P::Texto, ""}, {184, 8, P::Numerico, nullptr, "NumeroRemessa"},
    {192, 8, P::Numerico, nullptr, "Data"}, {200, 8, P::Numerico, "00000000"}, {208, 33, P::Texto, ""},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, "00000"}, {23, 1, P::Texto, ""}, {24, 12, P::Numerico, nullptr, "Conta"},
          {36, 1, P::Numerico, "0"}, {37, 1, P::Texto, ""}, {38, 10, P::Numerico, nullptr, "NossoNumero"},
          {48, 10, P::Texto, ""}, {58, 1, P::Texto, nullptr, "Carteira"}, {59, 1, P::Numerico, "1"},
          {60, 1, P::Texto, ""}, {61, 1, P::Numerico, nullptr, "Emissao"}, {62, 1, P::Numerico, nullptr, "Distribuicao"},
          {63, 15, P::Texto, nullptr, "NumeroDocumento"}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 5, P::Numerico, "00000"}, {106, 1, P::Numerico, "0"},
          {107, 2, P::Numerico, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Texto, nullptr, "CodigoMora"},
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
          {170, 40, P::Texto, nullptr, "NomeAvalista"}, {210, 3, P::Numerico, "000"}, {213, 6, P::Texto, ""},
          {219, 2, P::Numerico, "00"}, {221, 2, P::Numerico, "00"}, {223, 18, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 1, P::Numerico, nullptr, "CodigoDesconto2"}, {19, 8, P::Numerico, nullptr, "DataDesconto2"},
          {27, 15, P::Numerico, nullptr, "ValorDesconto2"}, {42, 1, P::Numerico, "0"}, {43, 8, P::Numerico, "0"},
          {51, 15, P::Numerico, "0"}, {66, 1, P::Numerico, nullptr, "CodigoMulta"},
          {67, 8, P::Numerico, nullptr, "DataMulta"}, {75, 15, P::Numerico, nullptr, "Multa"}, {90, 10, P::Texto, ""},
          {100, 80, P::Texto, nullptr, "Mensagem"}, {180, 20, P::Texto, ""}, {200, 8, P::Numerico, "0"},
          {208, 3, P::Numerico, "0"}, {211, 5, P::Numerico, "0"}, {216, 1, P::Texto, ""}, {217, 12, P::Numerico, "0"},
          {229, 3, P::Numerico, "0"}, {232, 9, P::Texto, ""}});
const Campos kSegmentoS = cnab::Segmento240(
    "S", {{18, 1, P::Numerico, "3"}, {19, 200, P::Texto, nullptr, "Mensagem"}, {219, 22, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 8, P::Numerico, "02100015"}, {9, 9, P::Texto, ""}, {18, 6, P::Numerico, nullptr, "Registros"},
    {24, 6, P::Numerico, nullptr, "QtdSimples"}, {30, 17, P::Numerico, nullptr, "TotalSimples"},
    {47, 3, P::Numerico, "0"}, {50, 6, P::Numerico, "0"}, {56, 17, P::Numerico, "0"}, {73, 3, P::Numerico, "0"},
    {76, 6, P::Numerico, nullptr, "QtdCaucionada"}, {82, 17, P::Numerico, nullptr, "TotalCaucionada"},
    {99, 3, P::Numerico, "0"}, {102, 6, P::Numerico, nullptr, "QtdDesconto"},
    {108, 17, P::Numerico, nullptr, "TotalDesconto"}, {125, 3, P::Numerico, "0"}, {128, 113, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 8, P::Numerico, "02199999"}, {9, 9, P::Texto, ""}, {18, 6, P::Numerico, "0"}, {24, 6, P::Numerico, "0"},
    {30, 6, P::Numerico, "0"}, {36, 205, P::Texto, ""},
};

const Campos kHeader400 = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 11, P::Numerico, nullptr, "Conta"},
    {38, 9, P::Texto, ""}, {47, 30, P::Texto, nullptr, "Cedente"}, {77, 3, P::Numerico, "021"},
    {80, 8, P::Texto, "BANESTES"}, {88, 7, P::Texto, ""}, {95, 6, P::Numerico, nullptr, "Data"},
    {101, 294, P::Texto, ""}, {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "1"}, {2, 2, P::Numerico, nullptr, "TipoInscricao"}, {4, 14, P::Numerico, nullptr, "CNPJCPF"},
    {18, 11, P::Numerico, nullptr, "Conta"}, {29, 9, P::Texto, ""}, {38, 25, P::Texto, nullptr, "SeuNumero"},
    {63, 10, P::Texto, nullptr, "NossoNumero"}, {73, 1, P::Numerico, nullptr, "CodigoMulta"},
    {74, 9, P::Numerico, nullptr, "Multa"}, {83, 6, P::Texto, ""}, {89, 2, P::Numerico, "00"},
    {91, 2, P::Numerico, "00"}, {93, 1, P::Numerico, nullptr, "TipoAvalista"},
    {94, 14, P::Numerico, nullptr, "CNPJCPFAvalista"}, {108, 1, P::Numerico, nullptr, "Carteira"},
    {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::Texto, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 3, P::Numerico, "000"},
    {130, 10, P::Numerico, nullptr, "ValorDocumento"}, {140, 3, P::Numerico, "021"},
    {143, 5, P::Numerico, nullptr, "Emissao"}, {148, 2, P::Numerico, nullptr, "Distribuicao"},
    {150, 1, P::Texto, nullptr, "Aceite"}, {151, 6, P::Numerico, nullptr, "DataDocumento"},
    {157, 4, P::Texto, nullptr, "Instrucoes"}, {161, 1, P::Numerico, nullptr, "CodigoMora"},
    {162, 12, P::Numerico, nullptr, "ValorMora"}, {174, 6, P::Numerico, nullptr, "DataDesconto"},
    {180, 13, P::Numerico, nullptr, "ValorDesconto"}, {193, 13, P::Numerico, nullptr, "ValorIOF"},
    {206, 13, P::Numerico, nullptr, "ValorAbatimento"}, {219, 2, P::Numerico, nullptr, "TipoSacado"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"}, {235, 40, P::Texto, nullptr, "NomeSacado"},
    {275, 40, P::Texto, nullptr, "Endereco"}, {315, 12, P::Texto, nullptr, "Bairro"},
    {327, 8, P::Texto, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"}, {350, 2, P::Texto, nullptr, "UF"},
    {352, 40, P::Texto, nullptr, "Mensagem"}, {392, 2, P::Numerico, "00"}, {394, 1, P::Numerico, "0"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"}};

std::string Registro240(const Campos& campos, std::initializer_list<std::string> valores) {
  const std::vector<std::string> v(valores);
  return MontarRegistroCNAB(240, campos, v);
}

constexpr const char* kEspecies240[] = {"CH",  "DM",  "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP",
                                        "NPR", "TM",  "TS",  "NS", "RC",  "FAT", "ND", "AP",  "ME",  "PC",  "NF",  "DD"};

std::string Especie240(const std::string& especie) {
  for (size_t i = 0; i < std::size(kEspecies240); ++i)
    if (especie == kEspecies240[i]) return text::PadLeft(std::to_string(i + 1), 2, '0');
  return "99";
}
std::string EspecieRetorno240(int64_t codigo) {
  if (codigo >= 1 && codigo <= 24) return kEspecies240[codigo - 1];
  return codigo == 32 ? "BDP" : "";
}
// The CNAB 400 return's species: units and twenties read alike.
struct TFiscEspecie400 {
  int a, b;
  const char* sigla;
};
constexpr TFiscEspecie400 kEspecies400[] = {{1, 21, "DM"}, {2, 22, "NP"}, {3, 23, "NS"}, {4, 24, "CS"},
                                            {5, 25, "RC"}, {10, 30, "LC"}, {11, 31, "DS"}};

bool SemDataDesconto(TFiscTipoDesconto t) {
  return t == TFiscTipoDesconto::tdNaoConcederDesconto || t == TFiscTipoDesconto::tdCancelamentoDesconto;
}
std::string CodigoProtesto(TFiscCodigoNegativacao c) {
  switch (c) {
    case TFiscCodigoNegativacao::cnProtestarCorrido: return "1";
    case TFiscCodigoNegativacao::cnProtestarUteis: return "2";
    case TFiscCodigoNegativacao::cnNaoProtestar: return "3";
    case TFiscCodigoNegativacao::cnCancelamento: return "9";
    default: return "0";
  }
}
std::string Mensagens(const TFiscTitulo& t, size_t de, size_t ate) {
  std::string s;
  for (size_t i = de; i < ate; ++i)
    s += text::PadRight(i < t.Mensagem.size() ? t.Mensagem[i].substr(0, std::min<size_t>(t.Mensagem[i].size(), 40)) : "",
                        40);
  return s;
}

// A date of a return line; `senao` when it forms none.
TFiscData Data8Ou(std::string_view l, size_t inicio, TFiscData senao) {
  const TFiscData d = cnab::Data8(l, inicio);
  return d > 0 ? d : senao;
}
TFiscData Hoje(TFiscBoleto& b) {
  const DateTimeParts p = DecodeDateTime(b.Relogio());
  return DataBoleto(p.year, p.month, p.day);
}
int64_t NumeroOu(std::string_view s, int64_t senao) {
  const std::string t = text::Trim(s);
  return text::AllDigits(t) && t.size() < 19 ? std::stoll(t) : senao;
}

}  // namespace

std::span<const TFiscCampoCNAB> BanestesRegistro240(char registro) {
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

std::span<const TFiscCampoCNAB> BanestesRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '1': return kDetalhe400;
    case '9': return kTrailer400;
    default: return {};
  }
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoBanestes::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  SequencialRegistro = QuantidadeDesconto = QuantidadeSimples = QuantidadeCaucionada = 0;
  TotalCobrancaDesconto = TotalCobrancaSimples = TotalCobrancaCaucionada = 0;
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pJuridica ? "2" : "1";
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  const std::string conta = text::OnlyDigits(c.Conta);
  return Registro240(kHeaderArquivo, {inscricao, Doc(c.CNPJCPF), conta, c.Nome, data,
                                      FormatDateTimePattern(b.Relogio(), "hhnnss"), Num(numeroRemessa),
                                      Num(LayoutVersaoArquivo)}) +
         "\r\n" +
         Registro240(kHeaderLote, {Num(LayoutVersaoLote), inscricao, Doc(c.CNPJCPF), conta, c.Nome,
                                   Num(numeroRemessa), data});
}

std::string TFiscBancoBanestes::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  const double valor = static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  const int64_t carteira = InteiroOuZero(t.Carteira);
  if (t.Carteira == "01") {
    ++QuantidadeDesconto;
    TotalCobrancaDesconto += valor;
  } else if (t.Carteira == "13" || carteira == 3) {
    ++QuantidadeCaucionada;
    TotalCobrancaCaucionada += valor;
  } else {
    ++QuantidadeSimples;
    TotalCobrancaSimples += valor;
  }
  const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  const std::string conta = text::OnlyDigits(c.Conta);
  std::string texto;
  auto segmento = [&](const Campos& campos, std::vector<std::string> resto) {
    std::vector<std::string> v{"021", Num(++SequencialRegistro), movimento};
    v.insert(v.end(), resto.begin(), resto.end());
    if (!texto.empty()) texto += "\r\n";
    texto += MontarRegistroCNAB(240, campos, v);
  };
  const std::string carteiraP = carteira == 1 || carteira == 11 ? "1"
                                : carteira == 13              ? "3"
                                                              : t.Carteira.substr(0, std::min<size_t>(1, t.Carteira.size()));
  const std::string emissao = c.ResponEmissao == TFiscResponEmissao::tbCliEmite     ? "2"
                              : c.ResponEmissao == TFiscResponEmissao::tbBancoEmite ? "1"
                                                                                    : "4";
  const bool baixa = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento;
  const std::string codigoMora = t.CodigoMora.substr(0, std::min<size_t>(1, t.CodigoMora.size()));
  segmento(kSegmentoP,
           {conta, text::FitLeft(t.NossoNumero, 8, '0') + CalcularDigitoVerificador(t), carteiraP, emissao,
            regras::TipoDistribuicao(t), t.NumeroDocumento, D8(t.Vencimento), Centavos(t.ValorDocumento),
            Especie240(t.EspecieDoc), t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D8(t.DataDocumento),
            codigoMora, t.CodigoMora == "3" ? "00000000" : D8(t.DataMoraJuros), Vezes100(t.ValorMoraJuros),
            regras::TipoDescontoToString(t.TipoDesconto), SemDataDesconto(t.TipoDesconto) ? "00000000" : D8(t.DataDesconto),
            Centavos(t.ValorDesconto), Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), t.SeuNumero,
            CodigoProtesto(t.CodigoNegativacao), Num(t.DiasDeProtesto), baixa ? "1" : "2",
            baixa ? Num(regras::Dias(t.Vencimento, t.DataBaixa)) : "000"});
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  segmento(kSegmentoQ, {s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(s.CNPJCPF), s.NomeSacado, s.Logradouro,
                        s.Bairro, text::OnlyDigits(s.CEP), s.Cidade, s.UF,
                        a.Pessoa == TFiscPessoa::pFisica     ? "1"
                        : a.Pessoa == TFiscPessoa::pJuridica ? "2"
                                                             : "0",
                        Doc(a.CNPJCPF), a.NomeAvalista});
  segmento(kSegmentoR, {regras::TipoDescontoToString(t.TipoDesconto2),
                        SemDataDesconto(t.TipoDesconto2) ? "00000000" : D8(t.DataDesconto2),
                        Centavos(t.ValorDesconto2), t.CodigoMulta == TFiscCodigoMulta::cmValorFixo ? "1" : "2",
                        t.DataMulta > 0 ? D8(t.DataMulta) : "00000000", Vezes100(t.PercentualMulta),
                        Mensagens(t, 0, 2)});
  segmento(kSegmentoS, {Mensagens(t, 0, 5)});
  return texto;
}

std::string TFiscBancoBanestes::GerarRegistroTrailler240(const std::vector<std::string>& /*remessa*/) {
  return Registro240(kTraillerLote, {Num(SequencialRegistro + 2), Num(QuantidadeSimples), Reais(TotalCobrancaSimples),
                                     Num(QuantidadeCaucionada), Reais(TotalCobrancaCaucionada),
                                     Num(QuantidadeDesconto), Reais(TotalCobrancaDesconto)}) +
         "\r\n" + Registro240(kTraillerArquivo, {});
}

void TFiscBancoBanestes::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  if (retorno.empty()) throw EFiscBoleto(b.NomeArqRetorno + " está vazio.");
  TFiscCedente& c = b.Cedente;
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 0; i < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (l.size() != 240) continue;
    const char registro = l[7];
    if (registro == '0') {
      if (NumeroOu(Campo(l, 1, 3), -1) != Numero) throw EFiscBoleto(b.NomeArqRetorno + " não é um arquivo do " + Nome);
      if (b.LeCedenteRetorno) {
        c.Conta = std::to_string(NumeroOu(Campo(l, 59, 12), 0));
        c.Nome = text::Trim(Campo(l, 73, 30));
        const bool fisica = l[17] == '1';
        c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
        c.CNPJCPF = std::string(fisica ? Campo(l, 22, 11) : Campo(l, 19, 14));
      } else {
        const std::string doc = Doc(c.CNPJCPF);
        const int64_t esperado = NumeroOu(doc.empty() ? "x" : doc, -1);
        if (NumeroOu(Campo(l, 19, 14), -1) != esperado) throw EFiscBoleto("CNPJ\\CPF do arquivo inválido.");
        const std::string conta = text::OnlyDigits(c.Conta);
        if (NumeroOu(Campo(l, 59, 12), -1) != NumeroOu(conta.empty() ? "x" : conta, -2))
          throw EFiscBoleto("Conta do arquivo inválida.");
      }
      b.DataArquivo = Data8Ou(l, 144, Hoje(b));
      b.ListadeBoletos().clear();
    } else if (registro == '1') {
      if (l[8] != 'T') throw EFiscBoleto(b.NomeArqRetorno + " não é um arquivo de retorno.");
    } else if (registro == '3' && l[13] == 'T') {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(l, 16, 2))));
      t.NossoNumero = std::string(Campo(l, 38, 8));
      t.Carteira = std::string(Campo(l, 58, 1));
      t.NumeroDocumento = std::string(Campo(l, 59, 15));
      t.Vencimento = Data8Ou(l, 74, b.DataArquivo);
      t.ValorDocumento = cnab::Valor(l, 82, 15, n);
      t.SeuNumero = std::string(Campo(l, 106, 25));
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
      const char pessoa = l[132];
      t.Sacado.Pessoa = pessoa == '1' ? TFiscPessoa::pFisica : pessoa == '2' ? TFiscPessoa::pJuridica : TFiscPessoa::pOutras;
      t.Sacado.CNPJCPF = pessoa == '1' ? std::string(Campo(l, 138, 11))
                         : pessoa == '2' ? std::string(Campo(l, 135, 14))
                                         : text::Trim(Campo(l, 134, 15));
      t.Sacado.NomeSacado = std::string(Campo(l, 149, 40));
      for (size_t p = 214; p <= 220; p += 2) {
        const std::string motivo = text::Trim(Campo(l, p, 2));
        if (motivo.empty()) continue;
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(
            b.Banco().BancoClass().CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(InteiroOuZero(motivo))));
      }
      t.EspecieDoc = EspecieRetorno240(InteiroOuZero(Campo(l, 222, 2)));
    } else if (registro == '3' && l[13] == 'U' && titulo) {
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorIOF = cnab::Valor(l, 63, 15, n);
      titulo->ValorPago = cnab::Valor(l, 78, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 93, 15, n);
      titulo->ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      titulo->DataOcorrencia = Data8Ou(l, 138, b.DataArquivo);
    }
  }
}

// ---- CNAB 400 ---------------------------------------------------------------

std::string TFiscBancoBanestes::Conta400() const {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string conta = text::Trim(c.Conta);
  const std::string digitos = text::OnlyDigits((conta.size() > 1 ? conta.substr(1, 11) : "") + text::Trim(c.ContaDigito));
  return text::FitLeft(digitos, 11, '0');
}

void TFiscBancoBanestes::GerarRegistroHeader400(int /*numeroRemessa*/, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const std::vector<std::string> v{Conta400(), b.Cedente.Nome, FormatDateTimePattern(b.Relogio(), "ddmmyy")};
  remessa.push_back(MontarRegistroCNAB(400, kHeader400, v));
}

void TFiscBancoBanestes::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  const bool cliente = c.ResponEmissao == TFiscResponEmissao::tbCliEmite ||
                       c.ResponEmissao == TFiscResponEmissao::tbBancoNaoReemite;
  std::string instrucoes = regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento)
    instrucoes = "P6" + text::FitLeft(Num(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0');
  const std::string avalista = Doc(a.CNPJCPF);
  const std::vector<std::string> v{
      c.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02", Doc(c.CNPJCPF), Conta400(), t.SeuNumero,
      text::FitLeft(t.NossoNumero, 8, '0') + CalcularDigitoVerificador(t), t.PercentualMulta > 0 ? "1" : "0",
      Vezes100(t.PercentualMulta),
      avalista.empty()                     ? "0"
      : a.Pessoa == TFiscPessoa::pFisica   ? "1"
      : a.Pessoa == TFiscPessoa::pJuridica ? "2"
                                           : "9",
      avalista, Num(InteiroOuZero(t.Carteira) % 10), TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo),
      t.NumeroDocumento, D6(t.Vencimento), Centavos(t.ValorDocumento), cliente ? "00501" : "00000",
      cliente ? "01" : "21", t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D6(t.DataDocumento), instrucoes,
      t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia ? "0" : "1", Vezes100(t.ValorMoraJuros),
      t.DataDesconto >= DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "000000", Centavos(t.ValorDesconto),
      Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), regras::TipoSacado(t), Doc(s.CNPJCPF), s.NomeSacado,
      s.Logradouro + s.Numero, s.Bairro, s.CEP, s.Cidade, s.UF, t.Mensagem.empty() ? "" : t.Mensagem[0],
      Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(MontarRegistroCNAB(400, kDetalhe400, v));
}

void TFiscBancoBanestes::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  const std::vector<std::string> v{Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(MontarRegistroCNAB(400, kTrailer400, v));
}

void TFiscBancoBanestes::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (NumeroOu(Campo(header, 77, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string conta = text::Trim(Campo(header, 27, 11));
  b.DataArquivo = cnab::Data6(header, 95);
  const std::string primeira = retorno.size() > 1 ? retorno[1] : std::string();
  const bool fisica = InteiroOuZero(Campo(primeira, 2, 2)) == 1;
  const std::string cnpj(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14));
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno) {
    if (cnpj != Doc(c.CNPJCPF)) throw EFiscBoleto("CNPJ\\CPF do arquivo inválido");
    const std::string digitos = text::OnlyDigits(c.Conta);
    if (conta != (digitos.size() > conta.size() ? digitos.substr(digitos.size() - conta.size()) : digitos))
      throw EFiscBoleto("Agencia\\Conta do arquivo inválido");
  }
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  c.Nome = nome;
  c.CNPJCPF = cnpj;
  c.Conta = conta;
  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(Campo(l, 38, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(l, 109, 2))));
    for (size_t p = 319; p <= 327; p += 2) {
      const std::string_view campo = Campo(l, p, 2);
      const std::string motivo = text::Trim(campo).empty() ? "00" : std::string(campo);
      if (!text::AllDigits(motivo))
        throw EFiscBoleto("Linha " + Num(static_cast<int64_t>(n)) + ": motivo \"" + motivo + "\" não numérico");
      t.MotivoRejeicaoComando.push_back(motivo);
      if (motivo != "00")
        t.DescricaoMotivoRejeicaoComando.push_back(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(InteiroOuZero(motivo))));
    }
    t.DataOcorrencia = cnab::Data6(l, 111);
    const std::string especie = text::Trim(Campo(l, 174, 2));
    t.EspecieDoc = "DV";
    if (especie.empty()) t.EspecieDoc = "99";
    for (const auto& e : kEspecies400)
      if (!especie.empty() && (InteiroOuZero(especie) == e.a || InteiroOuZero(especie) == e.b)) t.EspecieDoc = e.sigla;
    t.Vencimento = cnab::Data6(l, 147);
    t.ValorDocumento = cnab::Valor(l, 156, 10, n);
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorPago = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.ValorRecebido = t.ValorPago - t.ValorDespesaCobranca;
    t.NossoNumero = std::string(Campo(l, 63, 8));
    t.Carteira = std::string(Campo(l, 108, 1));
    if (InteiroOuZero(Campo(l, 111, 6)) != 0) {
      t.DataCredito = cnab::Data6(l, 111);
      t.DataBaixa = t.DataCredito;
    }
    t.CodigoLiquidacao = std::string(Campo(l, 83, 2));
  }
}

}  // namespace quinvo::boleto
