// Ailos CNAB 400 (header, detail "7" with its fine record "5", trailer;
// return) and CNAB 240 (headers, segments P, Q, R and S, trailers; return
// segments T and U).
#include <cmath>

#include "boleto/banks/ailos.h"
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

std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }
std::string D8(TFiscData d) { return regras::Data(d, "ddmmyyyy"); }
// The first character of a digit, "0" when empty.
std::string Digito1(const std::string& s) { return text::PadRight(s, 1, '0').substr(0, 1); }

// ---- CNAB 400 ---------------------------------------------------------------

const Campos kHeader400 = {
    {1, 19, P::Texto, "01REMESSA01COBRANCA"}, {20, 7, P::Texto, ""}, {27, 4, P::Numerico, nullptr, "Agencia"},
    {31, 1, P::Texto, nullptr, "AgenciaDigito"}, {32, 8, P::Numerico, nullptr, "Conta"},
    {40, 1, P::Texto, nullptr, "ContaDigito"}, {41, 6, P::Numerico, "000000"}, {47, 30, P::Texto, nullptr, "Cedente"},
    {77, 18, P::Texto, "085AILOS"}, {95, 6, P::Numerico, nullptr, "Data"},
    {101, 7, P::Numerico, nullptr, "NumeroRemessa"}, {108, 22, P::Texto, ""},
    {130, 7, P::Numerico, nullptr, "Convenio"}, {137, 258, P::Texto, ""}, {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "7"}, {2, 2, P::Numerico, nullptr, "TipoInscricao"}, {4, 14, P::Numerico, nullptr, "CNPJCPF"},
    {18, 4, P::Numerico, nullptr, "Agencia"}, {22, 1, P::Texto, nullptr, "AgenciaDigito"},
    {23, 8, P::Numerico, nullptr, "Conta"}, {31, 1, P::Texto, nullptr, "ContaDigito"},
    {32, 7, P::Numerico, nullptr, "Convenio"}, {39, 25, P::Texto, nullptr, "SeuNumero"},
    {64, 17, P::Numerico, nullptr, "NossoNumero"}, {81, 4, P::Numerico, "0000"}, {85, 7, P::Texto, ""},
    {92, 3, P::Numerico, nullptr, "Modalidade"}, {95, 7, P::Numerico, "0000000"},
    {102, 5, P::Texto, nullptr, "Caracteristica"}, {107, 2, P::Texto, nullptr, "Carteira"},
    {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::Texto, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 3, P::Numerico, "085"}, {143, 4, P::Numerico, "0000"}, {147, 1, P::Texto, ""},
    {148, 2, P::Numerico, nullptr, "Especie"}, {150, 1, P::Texto, nullptr, "Aceite"},
    {151, 6, P::Numerico, nullptr, "DataDocumento"}, {157, 2, P::Numerico, nullptr, "Instrucao"},
    {159, 2, P::Numerico, "00"}, {161, 13, P::Numerico, nullptr, "ValorMora"}, {174, 6, P::Numerico, "000000"},
    {180, 13, P::Numerico, nullptr, "ValorDesconto"}, {193, 13, P::Numerico, "0"},
    {206, 13, P::Numerico, nullptr, "ValorAbatimento"}, {219, 2, P::Numerico, nullptr, "TipoSacado"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"}, {235, 37, P::Texto, nullptr, "NomeSacado"},
    {272, 3, P::Texto, ""}, {275, 40, P::Texto, nullptr, "Endereco"}, {315, 12, P::Texto, nullptr, "Bairro"},
    {327, 8, P::Texto, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"}, {350, 2, P::Texto, nullptr, "UF"},
    {352, 40, P::Texto, nullptr, "Mensagem"}, {392, 2, P::Texto, nullptr, "DiasProtesto"}, {394, 1, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kMulta400 = {
    {1, 1, P::Numerico, "5"}, {2, 2, P::Numerico, "99"}, {4, 1, P::Numerico, "2"},
    {5, 6, P::Numerico, nullptr, "DataMulta"}, {11, 12, P::Numerico, nullptr, "Multa"}, {23, 372, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"}};

std::string Movimento400(T tipo) {
  switch (tipo) {
    case T::toRemessaBaixar: return "02";
    case T::toRemessaConcederAbatimento: return "04";
    case T::toRemessaCancelarAbatimento: return "05";
    case T::toRemessaAlterarVencimento: return "06";
    case T::toRemessaAlterarControleParticipante: return "07";
    case T::toRemessaAlterarNumeroControle: return "08";
    case T::toRemessaProtestar: return "09";
    case T::toRemessaCancelarInstrucaoProtestoBaixa:
    case T::toRemessaCancelarInstrucaoProtesto: return "10";
    case T::toRemessaDispensarJuros: return "11";
    case T::toRemessaAlterarNomeEnderecoSacado: return "12";
    case T::toRemessaOutrasOcorrencias: return "31";
    case T::toRemessaCancelarDesconto: return "32";
    default: return "01";
  }
}

struct TFiscEspecieAilos {
  const char* sigla;
  const char* codigo;
};
constexpr TFiscEspecieAilos kEspecies400[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                              {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};

std::string Caracteristica400(const TFiscTitulo& t, const TFiscCedente& c) {
  const int64_t carteira = regras::Inteiro(t.Carteira);
  if (carteira != 11 && carteira != 17) return "     ";
  switch (c.CaracTitulo) {
    case TFiscCaracTitulo::tcVinculada: return "02VIN";
    case TFiscCaracTitulo::tcDescontada: return "04DSC";
    case TFiscCaracTitulo::tcVendor: return "08VDR";
    default: return "     ";
  }
}

// ---- CNAB 240 ---------------------------------------------------------------

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, "085"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"},
    {33, 20, P::Texto, nullptr, "Convenio"}, {53, 5, P::Numerico, nullptr, "Agencia"},
    {58, 1, P::Texto, nullptr, "AgenciaDigito"}, {59, 12, P::Numerico, nullptr, "Conta"},
    {71, 1, P::Texto, nullptr, "ContaDigito"}, {72, 1, P::Texto, nullptr, "DigitoAgenciaConta"},
    {73, 30, P::Texto, nullptr, "Cedente"}, {103, 30, P::Texto, "AILOS"}, {133, 10, P::Texto, ""},
    {143, 1, P::Numerico, "1"}, {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, nullptr, "Versao"},
    {167, 5, P::Numerico, "00000"}, {172, 69, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, "085"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""}, {14, 3, P::Numerico, nullptr, "VersaoLote"},
    {17, 1, P::Texto, ""}, {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
    {34, 20, P::Texto, nullptr, "Convenio"}, {54, 5, P::Numerico, nullptr, "Agencia"},
    {59, 1, P::Texto, nullptr, "AgenciaDigito"}, {60, 12, P::Numerico, nullptr, "Conta"},
    {72, 1, P::Texto, nullptr, "ContaDigito"}, {73, 1, P::Texto, nullptr, "DigitoAgenciaConta"},
    {74, 30, P::TextoLiteral, nullptr, "Cedente"}, {104, 80, P::Texto, ""},
    {184, 8, P::Numerico, nullptr, "NumeroRemessa"}, {192, 8, P::Numerico, nullptr, "Data"},
    {200, 8, P::Numerico, "00000000"}, {208, 33, P::Texto, ""},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Texto, nullptr, "AgenciaDigito"},
          {24, 12, P::Numerico, nullptr, "Conta"}, {36, 1, P::Texto, nullptr, "ContaDigito"}, {37, 1, P::Texto, ""},
          {38, 20, P::Texto, nullptr, "NossoNumero"}, {58, 1, P::Numerico, nullptr, "Caracteristica"},
          {59, 1, P::Numerico, "1"}, {60, 1, P::Numerico, "1"}, {61, 2, P::Numerico, nullptr, "Emissao"},
          {63, 15, P::Texto, nullptr, "NumeroDocumento"}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 5, P::Numerico, "00000"}, {106, 1, P::Texto, ""},
          {107, 2, P::Numerico, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Numerico, nullptr, "CodigoMora"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 1, P::Numerico, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 1, P::Numerico, "2"}, {225, 3, P::Texto, ""}, {228, 2, P::Numerico, "09"},
          {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Numerico, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"}, {154, 1, P::Numerico, "0"},
          {155, 15, P::Numerico, "0"}, {170, 40, P::Texto, ""}, {210, 3, P::Numerico, "000"}, {213, 28, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 1, P::Numerico, "0"}, {19, 8, P::Numerico, "0"}, {27, 15, P::Numerico, "0"}, {42, 1, P::Numerico, "0"},
          {43, 8, P::Numerico, "0"}, {51, 15, P::Numerico, "0"}, {66, 1, P::Numerico, nullptr, "CodigoMulta"},
          {67, 8, P::Numerico, nullptr, "DataMulta"}, {75, 15, P::Numerico, nullptr, "Multa"}, {90, 110, P::Texto, ""},
          {200, 16, P::Numerico, "0"}, {216, 1, P::Texto, ""}, {217, 12, P::Numerico, "0"}, {229, 2, P::Texto, ""},
          {231, 1, P::Numerico, "0"}, {232, 9, P::Texto, ""}});
const Campos kSegmentoS = cnab::Segmento240(
    "S", {{18, 1, P::Numerico, "3"}, {19, 40, P::Texto, nullptr, "Mensagem1"}, {59, 40, P::Texto, nullptr, "Mensagem2"},
          {99, 40, P::Texto, nullptr, "Mensagem3"}, {139, 40, P::Texto, nullptr, "Mensagem4"},
          {179, 40, P::Texto, nullptr, "Mensagem5"}, {219, 22, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 3, P::Numerico, "085"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, nullptr, "Registros"}, {24, 6, P::Numerico, nullptr, "Titulos"},
    {30, 17, P::Numerico, nullptr, "Total"}, {47, 69, P::Numerico, "0"}, {116, 125, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 3, P::Numerico, "085"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"}, {9, 9, P::Texto, ""},
    {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, nullptr, "Registros"}, {30, 6, P::Numerico, "000000"},
    {36, 205, P::Texto, ""},
};

std::string Movimento240(T tipo) {
  switch (tipo) {
    case T::toRemessaBaixar: return "02";
    case T::toRemessaConcederAbatimento: return "04";
    case T::toRemessaCancelarAbatimento: return "05";
    case T::toRemessaAlterarVencimento: return "06";
    case T::toRemessaConcederDesconto: return "07";
    case T::toRemessaCancelarDesconto: return "08";
    case T::toRemessaProtestar: return "09";
    case T::toRemessaCancelarInstrucaoProtestoBaixa: return "10";
    case T::toRemessaCancelarInstrucaoProtesto: return "11";
    case T::toRemessaAlterarNomeEnderecoSacado: return "31";
    case T::toRemessaNegativacaoSerasa: return "93";
    case T::toRemessaExcluirNegativacaoSerasa: return "94";
    default: return "01";
  }
}

std::string Registro(int tamanho, const Campos& campos, std::vector<std::string> valores) {
  return MontarRegistroCNAB(tamanho, campos, valores);
}

TFiscData Data8OuZero(std::string_view l, size_t inicio) {
  return Campo(l, inicio, 8) == "00000000" ? 0 : cnab::Data8(l, inicio);
}

}  // namespace

std::span<const TFiscCampoCNAB> AilosRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '7': return kDetalhe400;
    case '5': return kMulta400;
    case '9': return kTrailer400;
    default: return {};
  }
}

std::span<const TFiscCampoCNAB> AilosRegistro240(char registro) {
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

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoAilos::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  remessa.push_back(Registro(400, kHeader400,
                             {regras::SemZerosAEsquerda(c.Agencia), c.AgenciaDigito, regras::SemZerosAEsquerda(c.Conta),
                              c.ContaDigito, c.Nome, FormatDateTimePattern(b.Relogio(), "ddmmyy"), Num(numeroRemessa),
                              regras::SemZerosAEsquerda(c.Convenio)}));
}

void TFiscBancoAilos::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  const std::string movimento = Movimento400(t.OcorrenciaOriginal.Tipo);
  std::string instrucao, dias = "  ";
  if ((movimento == "01" || movimento == "09") && t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    instrucao = "06";
    dias = text::FitLeft(Num(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0');
    if (dias.size() > 2) dias.resize(2);
  } else if (movimento == "02") {
    instrucao = "44";
  }
  std::string especie;
  for (const auto& e : kEspecies400)
    if (t.EspecieDoc == e.sigla) especie = e.codigo;
  const std::string cep = text::OnlyDigits(s.CEP);
  const std::string sequencia = Num(static_cast<int64_t>(remessa.size()) + 1);
  remessa.push_back(Registro(
      400, kDetalhe400,
      {c.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02", Doc(c.CNPJCPF), regras::SemZerosAEsquerda(c.Agencia),
       c.AgenciaDigito, regras::SemZerosAEsquerda(c.Conta), c.ContaDigito, text::OnlyDigits(c.Convenio), t.SeuNumero,
       MontarNossoNumeroCompleto(t), Num(regras::InteiroOu(c.Modalidade, 0)), Caracteristica400(t, c), t.Carteira,
       movimento, t.NumeroDocumento, D6(t.Vencimento), Centavos(t.ValorDocumento), especie,
       t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D6(t.DataDocumento), instrucao, Vezes100(t.ValorMoraJuros),
       Centavos(t.ValorDesconto), Centavos(t.ValorAbatimento),
       s.Pessoa == TFiscPessoa::pFisica     ? "01"
       : s.Pessoa == TFiscPessoa::pJuridica ? "02"
                                            : "00",
       Doc(s.CNPJCPF), s.NomeSacado, text::Trim(s.Logradouro) + ", " + text::Trim(s.Numero), text::Trim(s.Bairro),
       cep.size() < 8 ? std::string(8 - cep.size(), ' ') + cep : cep, text::Trim(s.Cidade), s.UF,
       t.Mensagem.empty() ? "" : t.Mensagem[0], dias, sequencia}));
  if (t.PercentualMulta > 0)
    remessa.push_back(Registro(400, kMulta400,
                               {D6(t.DataMoraJuros), Vezes100(t.PercentualMulta),
                                Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscBancoAilos::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(Registro(400, kTrailer400, {Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

void TFiscBancoAilos::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string agenciaDigito(Campo(header, 31, 1));
  const std::string conta = text::Trim(Campo(header, 32, 8));
  const std::string contaDigito(Campo(header, 40, 1));
  const std::string codigo(Campo(header, 41, 6));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(codigo, 0));
  b.DataArquivo = cnab::Data6(header, 95);
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  c.Nome = nome;
  c.SetAgencia(agencia);
  c.AgenciaDigito = agenciaDigito;
  c.SetConta(conta);
  c.ContaDigito = contaDigito;
  c.CodigoCedente = codigo;
  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("7")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(Campo(l, 39, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    const int64_t ocorrencia = regras::InteiroOu(Campo(l, 109, 2), 0);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(ocorrencia));
    if (ocorrencia == 5 || ocorrencia == 6 || ocorrencia == 7 || ocorrencia == 8 || ocorrencia == 15 ||
        ocorrencia == 46) {
      t.CodigoLiquidacao = std::string(Campo(l, 109, 2));
      t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
    }
    if (ocorrencia >= 2 && ocorrencia <= 10) {
      const std::string motivo = regras::Motivo(Campo(l, 87, 2), n);
      t.MotivoRejeicaoComando.push_back(motivo);
      t.DescricaoMotivoRejeicaoComando.push_back(
          CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
    }
    t.DataOcorrencia = cnab::Data6(l, 111);
    t.Vencimento = cnab::Data6(l, 147);
    t.ValorDocumento = cnab::Valor(l, 153, 13, n);
    t.ValorDespesaCobranca = cnab::Valor(l, 182, 7, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    t.ValorRecebido = cnab::Valor(l, 306, 13, n);
    regras::NaLinha(n, [&] {
      t.SetNossoNumero(std::string(Campo(l, 64, 17)));
      t.SetCarteira(std::string(Campo(l, 107, 2)));
    });
    if (regras::InteiroOu(Campo(l, 176, 6), 0) != 0) t.DataCredito = cnab::Data6(l, 176);
  }
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoAilos::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  fCountRegR = fCountRegS = 0;
  fValorTotalDocs = 0;
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2";
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  const std::string agencia = text::OnlyDigits(c.Agencia), conta = text::OnlyDigits(c.Conta);
  return Registro(240, kHeaderArquivo,
                  {inscricao, Doc(c.CNPJCPF), c.Convenio, agencia, Digito1(c.AgenciaDigito), conta,
                   Digito1(c.ContaDigito), c.DigitoVerificadorAgenciaConta, c.Nome,
                   data, FormatDateTimePattern(b.Relogio(), "hhnnss"), Num(numeroRemessa), Num(LayoutVersaoArquivo)}) +
         "\r\n" +
         Registro(240, kHeaderLote,
                  {Num(LayoutVersaoLote), inscricao, Doc(c.CNPJCPF), c.Convenio, agencia, Digito1(c.AgenciaDigito),
                   conta, Digito1(c.ContaDigito), c.DigitoVerificadorAgenciaConta, c.Nome, Num(numeroRemessa), data});
}

std::string TFiscBancoAilos::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  fValorTotalDocs += t.ValorDocumento;
  if (QtdRegsLote == 0) {
    const auto& lista = b.ListadeBoletos();
    for (size_t i = 0; i < lista.size(); ++i)
      if (lista[i].get() == &t) QtdRegsLote = static_cast<int>(3 * i);
  }
  const std::string movimento = Movimento240(t.OcorrenciaOriginal.Tipo);
  std::vector<std::string> registros;
  auto segmento = [&](const Campos& campos, std::vector<std::string> resto) {
    std::vector<std::string> v{"085", Num(++QtdRegsLote), movimento};
    v.insert(v.end(), resto.begin(), resto.end());
    registros.push_back(MontarRegistroCNAB(240, campos, v));
  };
  std::string emissao;
  switch (c.ResponEmissao) {
    case TFiscResponEmissao::tbCliEmite: emissao = "22"; break;
    case TFiscResponEmissao::tbBancoEmite: emissao = "11"; break;
    case TFiscResponEmissao::tbBancoReemite: emissao = "41"; break;
    case TFiscResponEmissao::tbBancoNaoReemite: emissao = "52"; break;
    default: emissao = "22"; break;  // pre-printed slips: the company prints them
  }
  std::string codigoMora = t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia     ? "1"
                           : t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ? "2"
                                                                                 : "3";
  std::string dataMora = "00000000";
  if (t.ValorMoraJuros > 0 && t.DataMoraJuros > 0)
    dataMora = D8(t.DataMoraJuros);
  else
    codigoMora = "3";
  DefineDataProtestoNegativacao(t);
  const std::string diasProtesto = fDataProtestoNegativacao > 0 && fDataProtestoNegativacao > t.Vencimento
                                       ? text::FitLeft(fDiasProtestoNegativacao, 2, '0')
                                       : "00";
  const std::string carac = c.CaracTitulo == TFiscCaracTitulo::tcVinculada     ? "2"
                            : c.CaracTitulo == TFiscCaracTitulo::tcCaucionada  ? "3"
                            : c.CaracTitulo == TFiscCaracTitulo::tcDescontada ? "4"
                                                                               : "1";
  segmento(kSegmentoP,
           {c.Agencia, Digito1(c.AgenciaDigito), c.Conta, Digito1(c.ContaDigito), MontarNossoNumeroCompleto(t), carac,
            emissao, t.NumeroDocumento, D8(t.Vencimento), Centavos(t.ValorDocumento), t.EspecieDoc == "DM" ? "02" : "04",
            t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D8(t.DataDocumento), codigoMora, dataMora,
            t.ValorMoraJuros > 0 ? Vezes100(t.ValorMoraJuros) : "0",
            t.CodigoDesconto == TFiscCodigoDesconto::cdSemDesconto ? "0" : "1",
            t.ValorDesconto > 0 && t.DataDesconto > 0 ? D8(t.DataDesconto) : "00000000",
            t.ValorDesconto > 0 ? Centavos(t.ValorDesconto) : "0", Centavos(t.ValorIOF), Centavos(t.ValorAbatimento),
            t.SeuNumero, DefineCodigoProtesto(t), diasProtesto});
  const TFiscSacado& s = t.Sacado;
  segmento(kSegmentoQ, {s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(s.CNPJCPF), s.NomeSacado,
                        s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro, text::OnlyDigits(s.CEP),
                        s.Cidade, s.UF});
  if (t.PercentualMulta > 0) {
    const bool percentual = t.CodigoMulta == TFiscCodigoMulta::cmPercentual || t.MultaValorFixo;
    const std::string multa =
        percentual ? Num(static_cast<int64_t>(std::nearbyint(t.PercentualMulta *
                                                             (static_cast<double>(t.ValorDocumento) / kMoedaUnidade))))
                   : Vezes100(t.PercentualMulta);
    segmento(kSegmentoR, {percentual ? "1" : "2", t.DataMoraJuros > 0 ? D8(t.DataMoraJuros) : "00000000", multa});
    ++fCountRegR;
  }
  if (!t.Mensagem.empty()) {
    std::string texto;
    for (const std::string& m : t.Mensagem) texto += text::Trim(m) + " ";
    texto = text::Trim(texto);
    std::vector<std::string> partes;
    for (size_t i = 0; i < 5; ++i) partes.push_back(i * 40 < texto.size() ? texto.substr(i * 40, 40) : "");
    segmento(kSegmentoS, partes);
    ++fCountRegS;
  }
  return regras::Linhas(registros);
}

std::string TFiscBancoAilos::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  const int64_t titulos = remessa.empty() ? 0 : static_cast<int64_t>(remessa.size()) - 1;
  const int64_t registros = 2 * titulos + fCountRegR + fCountRegS;
  QtdRegsLote = 0;
  return Registro(240, kTraillerLote, {Num(registros + 2), Num(titulos), Centavos(fValorTotalDocs)}) + "\r\n" +
         Registro(240, kTraillerArquivo, {Num(registros + 4)});
}

void TFiscBancoAilos::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 1, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  const std::string nome = text::Trim(Campo(header, 73, 30));
  const std::string cnpj = Doc(Campo(header, 19, 14));
  const std::string conta = text::OnlyDigits(Campo(header, 60, 11));
  ValidarDadosRetorno({}, {}, cnpj, false);
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    c.TipoInscricao = regras::InteiroOu(Campo(header, 18, 1), 0) == 1 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
    regras::NaLinha(1, [&] { c.SetCNPJCPF(cnpj); });
    c.SetConta(conta);
    c.SetAgencia(text::OnlyDigits(Campo(header, 53, 5)));
    c.Convenio = text::OnlyDigits(text::Trim(Campo(header, 33, 20)));
  }
  b.ListadeBoletos().clear();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (Campo(l, 8, 1) != "3") continue;
    if (Campo(l, 14, 1) == "T") {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = std::string(Campo(l, 106, 25));
      t.NumeroDocumento = std::string(Campo(l, 59, 15));
      t.Vencimento = Data8OuZero(l, 74);
      t.ValorDocumento = cnab::Valor(l, 82, 15, n);
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
      regras::NaLinha(n, [&] {
        t.SetCarteira(std::string(Campo(l, 58, 1)));
        t.SetNossoNumero(std::string(Campo(l, 38, 20)));
      });
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 16, 2), 0)));
      for (size_t p = 214; p <= 222; p += 2) {
        const std::string motivo(Campo(l, p, 2));
        if (text::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
      }
    } else if (titulo) {
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorIOF = cnab::Valor(l, 63, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 78, 15, n);
      titulo->ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      titulo->DataOcorrencia = Data8OuZero(l, 138);
      titulo->DataCredito = Data8OuZero(l, 146);
    }
  }
}

}  // namespace quinvo::boleto
