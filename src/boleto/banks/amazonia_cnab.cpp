// Banco da Amazônia CNAB 240 (headers, segments P, Q and R, trailers;
// return segments T and U) and the CNAB 400 return readers.
#include <cmath>

#include "boleto/banks/amazonia.h"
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

std::string OuZero(const std::string& s) { return s.empty() ? "0" : s; }
// The text fields are written as given, in their own case; only the names
// and the address lose their accents.
std::string SemAcento(std::string_view s) { return dfe::texto::RetirarAcentos(s); }
std::string NomeCedente(const C& x) { return SemAcento(x.Cedente.Nome); }

constexpr auto kMovimentos = cnab::Concat(cnab::kMovimentosFebraban240, {
    {T::toRemessaCancelarInstrucaoProtesto, "10"},
    {T::toRemessaAlterarNomeEnderecoSacado, "12"},
    {T::toRemessaDispensarJuros, "31"},
});
constexpr std::pair<const char*, const char*> kEspecies[] = {
    {"DM", "02"}, {"RC", "17"}, {"NP", "12"}, {"NS", "16"}, {"ND", "19"}, {"DS", "04"},
};

// ---- records ----------------------------------------------------------------

// What the records are written from: per title the values worked out once
// for its segments, and the trailers' counts.
struct TFiscRemessaAmazonia : cnab::TFiscContextoRemessa {
  std::string NossoNumero, Emissao, CodigoBaixa;
  bool Protesto = false, Baixa = false;
  int64_t DiasProtesto = 0;
  int64_t Registros = 0;
  std::string Contas;
};
using X = TFiscRemessaAmazonia;
const X& Dados(const C& c) { return static_cast<const X&>(c); }

X Contexto(TFiscBancoAmazonia& banco, TFiscBoleto& b) { return X{{banco, b, b.Cedente}}; }

std::string Inscricao(const C& x) { return x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2"; }
std::string Convenio(const C& x) { return text::OnlyDigits(x.Cedente.Convenio); }
std::string AgenciaDigito(const C& x) { return OuZero(x.Cedente.AgenciaDigito); }
std::string Conta(const C& x) { return text::PadLeft(x.Cedente.Conta, 12, '0'); }
std::string ContaDigito(const C& x) { return OuZero(x.Cedente.ContaDigito); }

const Registro kHeaderArquivo(240, {
    {1, 3, P::Numerico, "003"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao}, {19, 14, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {33, 20, P::TextoLivre, "Convenio", Convenio}, {53, 5, P::Numerico, "Agencia", fonte::Agencia},
    {58, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito}, {59, 12, P::ZerosEsquerda, "Conta", Conta},
    {71, 1, P::ZerosEsquerda, "ContaDigito", ContaDigito}, {72, 1, P::Texto, ""},
    {73, 30, P::TextoLivre, "Cedente", NomeCedente},
    {103, 30, P::Texto, "BANCO DA AMAZONIA"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, "Data", fonte::DataArquivo8}, {152, 6, P::Numerico, "Hora", fonte::HoraArquivo},
    {158, 6, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {164, 3, P::Numerico, "090"}, {167, 5, P::Numerico, "0"}, {172, 20, P::Texto, ""},
    {192, 20, P::TextoLivre, "Ambiente", [](const C& x) {
       return std::string(x.Boleto.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"); }},
    {212, 29, P::Texto, ""},
});
const Registro kHeaderLote(240, {
    {1, 3, P::Numerico, "003"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""}, {14, 3, P::Numerico, "047"}, {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, "TipoInscricao", Inscricao}, {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFCedente},
    {34, 20, P::TextoLivre, "Convenio", Convenio}, {54, 5, P::Numerico, "Agencia", fonte::Agencia},
    {59, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito}, {60, 12, P::ZerosEsquerda, "Conta", Conta},
    {72, 1, P::TextoLivre, "ContaDigito", ContaDigito}, {73, 1, P::Texto, ""},
    {74, 30, P::TextoLivre, "Cedente", NomeCedente}, {104, 80, P::Texto, ""},
    {184, 8, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa}, {192, 8, P::Numerico, "Data", fonte::DataArquivo8},
    {200, 8, P::Numerico, "0"}, {208, 33, P::Texto, ""},
});
std::vector<cnab::TFiscCampoEscrito> Segmento(const char* letra, std::initializer_list<cnab::TFiscCampoEscrito> resto) {
  return cnab::Segmento240Fixo("00300013", letra, resto);
}
std::string Agencia5(const C& x) { return text::PadLeft(x.Cedente.Agencia, 5, '0'); }
bool Mora(const C& x) { return x.T().ValorMoraJuros > 0; }
bool Desconto(const C& x) { return x.T().ValorDesconto > 0; }

const Registro kSegmentoP(240, Segmento("P", {
    {18, 5, P::ZerosEsquerda, "Agencia", Agencia5}, {23, 1, P::TextoLivre, "AgenciaDigito", AgenciaDigito},
    {24, 12, P::ZerosEsquerda, "Conta", Conta}, {36, 1, P::TextoLivre, "ContaDigito", ContaDigito}, {37, 1, P::Texto, ""},
    {38, 20, P::TextoLivre, "NossoNumero", [](const C& x) { return Dados(x).NossoNumero; }},
    {58, 1, P::Numerico, "Carteira", [](const C& x) { return std::to_string(InteiroOuZero(x.T().Carteira)).substr(0, 1); }},
    {59, 1, P::Numerico, "1"},
    {60, 1, P::Numerico, "TipoDocumento", [](const C& x) {
       return Num(x.Cedente.TipoDocumento == 0 ? 1 : x.Cedente.TipoDocumento); }},
    {61, 2, P::Numerico, "Emissao", [](const C& x) { return Dados(x).Emissao; }},
    {63, 15, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {78, 8, P::Numerico, "Vencimento", fonte::Vencimento8},
    {86, 15, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {101, 5, P::ZerosEsquerda, "AgenciaCobradora", Agencia5}, {106, 1, P::TextoLivre, "AgenciaCobradoraDigito", AgenciaDigito},
    {107, 2, P::TextoLivre, "Especie", [](const C& x) { return x.T().EspecieDoc; }},
    {109, 1, P::TextoLivre, "Aceite", fonte::Aceite}, {110, 8, P::Numerico, "DataDocumento", fonte::DataDocumento8},
    {118, 1, P::Numerico, "CodigoMora", [](const C& x) { return std::string(Mora(x) ? "1" : "3"); }},
    {119, 8, P::Numerico, "DataMora", [](const C& x) {
       return Mora(x) && x.T().DataMoraJuros > 0 ? D8(x.T().DataMoraJuros) : std::string("0"); }},
    {127, 15, P::Numerico, "ValorMora", [](const C& x) {
       return Mora(x) ? cnab::Vezes100(x.T().ValorMoraJuros) : std::string("0"); }},
    {142, 1, P::Numerico, "CodigoDesconto", [](const C& x) {
       return std::string(!Desconto(x) ? "0" : x.T().DataDesconto > 0 ? "1" : "3"); }},
    {143, 8, P::Numerico, "DataDesconto", [](const C& x) {
       return Desconto(x) && x.T().DataDesconto > 0 ? D8(x.T().DataDesconto) : std::string("0"); }},
    {151, 15, P::Numerico, "ValorDesconto", [](const C& x) {
       return Desconto(x) ? Centavos(x.T().ValorDesconto) : std::string("0"); }},
    {166, 15, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {181, 15, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {196, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {221, 1, P::Numerico, "CodigoProtesto", [](const C& x) {
       return std::string(Dados(x).Protesto ? (Dados(x).DiasProtesto > 5 ? "1" : "2") : "3"); }},
    {222, 2, P::Numerico, "DiasProtesto", [](const C& x) {
       return Dados(x).Protesto ? Num(Dados(x).DiasProtesto) : std::string("00"); }},
    {224, 1, P::Numerico, "CodigoBaixa", [](const C& x) { return Dados(x).CodigoBaixa; }},
    {225, 3, P::Numerico, "DiasBaixa", [](const C& x) {
       return Dados(x).Baixa ? Num(regras::Dias(x.T().Vencimento, x.T().DataBaixa)) : std::string("000"); }},
    {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""},
}));
const Registro kSegmentoQ(240, Segmento("Q", {
    {18, 1, P::Numerico, "TipoSacado", [](const C& x) { return std::string(x.S().Pessoa == TFiscPessoa::pJuridica ? "2" : "1"); }},
    {19, 15, P::Numerico, "CNPJCPF", fonte::CNPJCPFSacado},
    {34, 40, P::BrancosEsquerda, "NomeSacado", [](const C& x) { return SemAcento(x.S().NomeSacado); }},
    {74, 40, P::BrancosEsquerda, "Endereco", [](const C& x) {
       return SemAcento(x.S().Logradouro + " " + x.S().Numero + " " + x.S().Complemento); }},
    {114, 15, P::BrancosEsquerda, "Bairro", [](const C& x) { return SemAcento(x.S().Bairro); }},
    {129, 8, P::BrancosEsquerda, "CEP", [](const C& x) { return x.S().CEP; }},
    {137, 15, P::BrancosEsquerda, "Cidade", [](const C& x) { return SemAcento(x.S().Cidade); }},
    {152, 2, P::BrancosEsquerda, "UF", [](const C& x) { return SemAcento(x.S().UF); }},
    {154, 1, P::Numerico, "0"}, {155, 15, P::Numerico, "0"}, {170, 40, P::Texto, ""}, {210, 3, P::Numerico, "000"},
    {213, 28, P::Texto, ""},
}));
bool Multa(const C& x) { return x.T().PercentualMulta > 0; }
const Registro kSegmentoR(240, Segmento("R", {
    {18, 1, P::Numerico, "0"}, {19, 8, P::Numerico, "0"}, {27, 15, P::Numerico, "0"}, {42, 1, P::Numerico, "0"},
    {43, 8, P::Numerico, "0"}, {51, 15, P::Numerico, "0"},
    {66, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(Multa(x) ? "2" : "0"); }},
    {67, 8, P::Numerico, "DataMulta", [](const C& x) { return Multa(x) ? D8(x.T().DataMulta) : std::string("0"); }},
    {75, 15, P::Numerico, "Multa", [](const C& x) {
       return Multa(x) ? cnab::Vezes100(x.T().PercentualMulta) : std::string("0"); }},
    {90, 110, P::Texto, ""}, {200, 8, P::Numerico, "0"}, {208, 3, P::Numerico, "0"}, {211, 5, P::Numerico, "0"},
    {216, 1, P::Numerico, "0"}, {217, 12, P::Numerico, "0"}, {229, 3, P::Numerico, "000"}, {232, 9, P::Texto, ""},
}));
const Registro kTraillerLote(240, {
    {1, 8, P::Numerico, "00300015"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {24, 92, P::Numerico, "0"}, {116, 125, P::Texto, ""},
});
const Registro kTraillerArquivo(240, {
    {1, 8, P::Numerico, "00399999"}, {9, 9, P::Texto, ""}, {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, "Registros", [](const C& x) { return Num(Dados(x).Registros); }},
    {30, 6, P::TextoLivre, "Contas", [](const C& x) { return Dados(x).Contas; }}, {36, 205, P::Texto, ""},
});

// ---- return records --------------------------------------------------------

TFiscBancoAmazonia& Amazonia(Y& x) { return static_cast<TFiscBancoAmazonia&>(x.Layout); }
void Ocorrencia(Y& x, std::string_view v) {
  x.T().OcorrenciaOriginal.Tipo = Amazonia(x).CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(v)));
}
// The date of a field, none when it reads zeros.
template <TFiscData TFiscTitulo::*M>
void DataOuNada(Y& x, std::string_view v) { x.T().*M = v == "00000000" ? 0 : cnab::Data8(v, 1); }

void Motivos240(Y& x) {
  TFiscTitulo& t = x.T();
  for (size_t p = 214; p <= 222; p += 2) {
    const std::string motivo(Campo(x.Linha, p, 2));
    if (text::Trim(motivo).empty()) continue;
    t.MotivoRejeicaoComando.push_back(motivo);
    t.DescricaoMotivoRejeicaoComando.push_back(
        Amazonia(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(InteiroOuZero(motivo))));
  }
}
constexpr cnab::TFiscCampoLido kSegmentoTLido[] = {
    {106, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {59, 15, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {58, 1, [](Y& x, std::string_view v) { x.T().Carteira = std::string(v); }},
    {74, 8, DataOuNada<&TFiscTitulo::Vencimento>},
    {82, 15, para::Valor<&TFiscTitulo::ValorDocumento>},
    // A 6-digit agreement's number starts at 44; the width is the reading's.
    {38, 20, [](Y& x, std::string_view) {
       const bool seis = x.Boleto.Cedente.Convenio.size() == 6;
       x.T().NossoNumero = std::string(Campo(x.Linha, seis ? 44 : 38, static_cast<size_t>(Amazonia(x).TamanhoMaximoNossoNum))); }},
    {199, 15, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {16, 2, Ocorrencia},
};
constexpr cnab::TFiscCampoLido kSegmentoULido[] = {
    {63, 15, para::Valor<&TFiscTitulo::ValorIOF>},
    {48, 15, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {33, 15, para::Valor<&TFiscTitulo::ValorDesconto>},
    {18, 15, para::MoraJuros},
    {123, 15, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {108, 15, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {78, 15, para::Valor<&TFiscTitulo::ValorRecebido>},
    {138, 8, DataOuNada<&TFiscTitulo::DataOcorrencia>},
    {146, 8, DataOuNada<&TFiscTitulo::DataCredito>},
};
constexpr cnab::TFiscRegistroLido kRetorno240[] = {
    {"T", true, kSegmentoTLido, Motivos240},
    {"U", false, kSegmentoULido},
};

// CNAB 400: the reason of the occurrences 2 to 10.
void Motivo400(Y& x, std::string_view motivo, bool sete) {
  const int64_t codigo = InteiroOuZero(Campo(x.Linha, 109, 2));
  if (codigo < 2 || codigo > 10) return;
  // The six-character reader takes the reason as a number: another text
  // stops the reading with the conversion's own error.
  const int64_t numero = sete ? InteiroOuZero(motivo) : convert::ParseInteger(motivo);
  TFiscTitulo& t = x.T();
  t.MotivoRejeicaoComando.push_back(std::string(motivo));
  t.DescricaoMotivoRejeicaoComando.push_back(
      Amazonia(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(numero)));
}
constexpr cnab::TFiscCampoLido kDetalheLido6[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {109, 2, [](Y& x, std::string_view v) { para::OcorrenciaLiquidacao400(x, v, false); }},
    {81, 2, [](Y& x, std::string_view v) { Motivo400(x, v, false); }},
};
constexpr cnab::TFiscCampoLido kDetalheLido7[] = {
    {39, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {109, 2, [](Y& x, std::string_view v) { para::OcorrenciaLiquidacao400(x, v, true); }},
    {87, 2, [](Y& x, std::string_view v) { Motivo400(x, v, true); }},
};
// The fields both details read alike, then the carteira and the nosso
// número where the agreement puts it, as they stand.
void Valores(Y& x, std::string_view nosso) {
  cnab::LerRegistro(cnab::DetalheLido400Brasil(), x);
  x.T().Carteira = std::string(Campo(x.Linha, 107, 2));
  x.T().NossoNumero = std::string(nosso);
}
constexpr cnab::TFiscRegistroLido kRetorno6[] = {
    {"1", true, kDetalheLido6, [](Y& x) { Valores(x, Campo(x.Linha, 63, 11)); }},
};
constexpr cnab::TFiscRegistroLido kRetorno7[] = {
    {"1", true, kDetalheLido7, [](Y& x) { Valores(x, Campo(x.Linha, 71, 10)); }},
    {"7", true, kDetalheLido7, [](Y& x) { Valores(x, Campo(x.Linha, 71, 10)); }},
};

}  // namespace

std::span<const TFiscCampoCNAB> AmazoniaRegistro240(char registro) {
  return RecordForLetter(registro, {{'A', kHeaderArquivo}, {'L', kHeaderLote}, {'P', kSegmentoP}, {'Q', kSegmentoQ},
                                   {'R', kSegmentoR}, {'5', kTraillerLote}, {'9', kTraillerArquivo}});
}

std::string TFiscBancoAmazonia::GerarRegistroHeader240(int numeroRemessa) {
  X x = Contexto(*this, Boleto());
  x.NumeroRemessa = numeroRemessa;
  return kHeaderArquivo.Montar(x) + "\r\n" + kHeaderLote.Montar(x);
}

std::string TFiscBancoAmazonia::GerarRegistroTransacao240(TFiscTitulo& t) {
  X x = Contexto(*this, Boleto());
  x.Titulo = &t;
  const TFiscCedente& c = x.Cedente;
  x.Movimento = cnab::Movimento(kMovimentos, t.OcorrenciaOriginal.Tipo, "01");
  for (const auto& [e, cod] : kEspecies)
    if (t.EspecieDoc == e) {
      t.EspecieDoc = cod;  // the title keeps the bank's species number
      break;
    }
  // Nosso número and its digit.
  const int tamanho = CalcularTamMaximoNossoNumero(t.Carteira, t.NossoNumero, "");
  std::string n = FormatarNossoNumero(t);
  std::string d = tamanho == 20 || c.Convenio.size() == 7 || (c.Convenio.size() == 6 && tamanho == 17)
                      ? std::string()
                      : CalcularDigitoVerificador(t);
  const int64_t carteira = InteiroOuZero(t.Carteira);
  if ((carteira == 11 || carteira == 12 || carteira == 15 || carteira == 17 || carteira == 31 || carteira == 51) &&
      c.ResponEmissao != TFiscResponEmissao::tbCliEmite && InteiroOuZero(t.NossoNumero) == 0) {
    n = std::string(20, '0');
    d = " ";
  }
  const size_t zeros = n.find_first_not_of('0');
  n = zeros == std::string::npos ? n.substr(n.size() - 1) : n.substr(zeros);
  x.NossoNumero = text::FitLeft(n + d, 7, '0');
  x.Emissao = c.ResponEmissao == TFiscResponEmissao::tbBancoEmite       ? "11"
              : c.ResponEmissao == TFiscResponEmissao::tbBancoReemite   ? "41"
              : c.ResponEmissao == TFiscResponEmissao::tbBancoNaoReemite ? "52"
                                                                         : "22";
  x.Protesto = t.DataProtesto > 0 && t.DataProtesto > t.Vencimento;
  x.DiasProtesto = x.Protesto ? regras::Dias(t.Vencimento, t.DataProtesto) : 0;
  x.Baixa = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento;
  x.CodigoBaixa = x.Movimento == "31" && x.Baixa                                       ? "3"
                  : t.DataProtesto <= 0 || t.Vencimento >= t.DataProtesto || x.Baixa ? "1"
                                                                                     : "2";
  // 3k + 1, + 2 and + 3, k the title's place in the list.
  const int64_t k = static_cast<int64_t>(regras::PosicaoNaLista(Boleto(), t, fIndice));
  std::vector<std::string> registros;
  int64_t segmento = 0;
  for (const Registro* r : {&kSegmentoP, &kSegmentoQ, &kSegmentoR}) {
    x.Sequencia = 3 * k + ++segmento;
    registros.push_back(r->Montar(x));
  }
  return regras::Linhas(registros);
}

std::string TFiscBancoAmazonia::GerarRegistroTrailler240(std::vector<std::string>& remessa) {
  const int64_t titulos = static_cast<int64_t>(remessa.size()) - 1;
  X x = Contexto(*this, Boleto());
  x.Registros = 3 * titulos + 2;
  std::string texto = kTraillerLote.Montar(x) + "\r\n";
  x.Registros = 3 * titulos + 4;
  x.Contas = TamanhoMaximoNossoNum == 20 ? "000003" : "";
  return texto + kTraillerArquivo.Montar(x);
}

void TFiscBancoAmazonia::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 1, 3));
  if (!text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não" + "é um arquivo de retorno do " + Nome);
  // The width the reader needs; the layout's comes back afterwards, so
  // later slips keep their digit.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 20);
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
  const std::string nome = text::Trim(Campo(header, 73, 30));
  const std::string cnpj = Doc(Campo(header, 19, 14));
  std::string convenio = text::Trim(Campo(header, 33, 20));
  convenio = convenio.substr(std::min(convenio.find_first_not_of('0'), convenio.size()));
  TFiscCedente& c = b.Cedente;
  if (!b.LeCedenteRetorno) {
    if (cnpj != Doc(c.CNPJCPF)) throw EFiscBoleto("CNPJ\\CPF do arquivo inválido");
  } else {
    c.Nome = nome;
    c.CNPJCPF = cnpj;
    c.Convenio = convenio;
    c.Agencia = text::Trim(Campo(header, 53, 5));
    c.AgenciaDigito = std::string(Campo(header, 58, 1));
    c.Conta = text::Trim(Campo(header, 59, 12));
    c.ContaDigito = std::string(Campo(header, 71, 1));
  }
  c.TipoInscricao = Campo(header, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  b.LimparTitulos();
  cnab::TFiscContextoRetorno x{*this, b};
  cnab::LerSegmentos240(retorno, kRetorno240, x);
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoAmazonia::GerarRegistroHeader400(int, std::vector<std::string>&) {
  throw EFiscBoleto("CNAB 400 não implementado.");
}
void TFiscBancoAmazonia::GerarRegistroTransacao400(TFiscTitulo&, std::vector<std::string>&) {
  throw EFiscBoleto("CNAB 400 não implementado.");
}
void TFiscBancoAmazonia::GerarRegistroTrailler400(std::vector<std::string>&) {
  throw EFiscBoleto("CNAB 400 não implementado.");
}

void TFiscBancoAmazonia::LerRetorno400(const std::vector<std::string>& retorno) {
  if (text::Trim(Boleto().Cedente.Convenio).size() < 7)
    LerRetorno400Convenio6(retorno);
  else
    LerRetorno400Convenio7(retorno);
}

void TFiscBancoAmazonia::LerRetorno400Convenio6(const std::vector<std::string>& retorno) {
  LerRetorno400PorConvenio(retorno, false);
}

void TFiscBancoAmazonia::LerRetorno400Convenio7(const std::vector<std::string>& retorno) {
  LerRetorno400PorConvenio(retorno, true);
}

void TFiscBancoAmazonia::LerRetorno400PorConvenio(const std::vector<std::string>& retorno, bool convenio7) {
  TFiscBoleto& b = Boleto();
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, convenio7 ? 20 : 11);
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 77, 3));
  if (!text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string agDigito(Campo(header, 31, 1));
  const std::string conta = text::Trim(Campo(header, 32, 8));
  const std::string contaDigito(Campo(header, 40, 1));
  const std::string codigo(convenio7 ? Campo(header, 150, 7) : Campo(header, 41, 6));
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 101, 7)));
  b.DataArquivo = cnab::Data6(header, 95);
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    c.Agencia = agencia;
    c.AgenciaDigito = agDigito;
    c.Conta = conta;
    c.ContaDigito = contaDigito;
    c.CodigoCedente = codigo;
    c.Convenio = codigo;
  }
  b.LimparTitulos();
  cnab::TFiscContextoRetorno x{*this, b};
  const auto registros = convenio7 ? std::span<const cnab::TFiscRegistroLido>(kRetorno7)
                                   : std::span<const cnab::TFiscRegistroLido>(kRetorno6);
  cnab::LerDetalhes(retorno, 1, retorno.empty() ? 0 : retorno.size() - 1, 1, 1, registros, x);
}

}  // namespace quinvo::boleto
