// Banco do Brasil CNAB 400: header, a detail "1" (agreements up to 6
// digits) or "7" (7 digits) per title with its fine, negativation and e-mail
// records, trailer, and the two return readers.
#include <algorithm>
#include <cmath>

#include "boleto/banks/banco_brasil.h"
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
using cnab::Data6;
using cnab::InteiroOuZero;
using cnab::Num;
using cnab::Vezes100;

std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string Data(TFiscData d) { return d > 0 ? FormatarDataBoleto(d, "ddmmyy") : "000000"; }
std::string Ultimos(const std::string& s, size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }
std::string Pad2(const std::string& s) { return text::FitLeft(s, 2, '0'); }
int Inteiro(std::string_view s) {
  const std::string t = text::Trim(s);
  return !t.empty() && t.size() < 10 && text::AllDigits(t) ? std::stoi(t) : 0;
}

const Campos kHeader = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 4, P::Texto, nullptr, "Agencia"},
    {31, 1, P::Texto, nullptr, "AgenciaDigito"}, {32, 8, P::Texto, nullptr, "Conta"},
    {40, 1, P::Texto, nullptr, "ContaDigito"}, {41, 6, P::Numerico, nullptr, "Convenio"},
    {47, 30, P::Texto, nullptr, "Cedente"}, {77, 3, P::Numerico, nullptr, "Banco"},
    {80, 15, P::Texto, nullptr, "NomeBanco"}, {95, 6, P::Numerico, nullptr, "Data"},
    {101, 7, P::Numerico, nullptr, "NumeroRemessa"}, {108, 22, P::Texto, ""},
    {130, 7, P::Texto, nullptr, "Convenio7"}, {137, 258, P::Texto, ""}, {395, 6, P::Numerico, "000001"},
};

// Positions 1-31 of both details.
Campos Inicio(const char* tipo) {
  return {{1, 1, P::Numerico, tipo},
          {2, 2, P::Numerico, nullptr, "TipoInscricao"},
          {4, 14, P::Numerico, nullptr, "CNPJCPF"},
          {18, 4, P::Numerico, nullptr, "Agencia"},
          {22, 1, P::Texto, nullptr, "AgenciaDigito"},
          {23, 8, P::Texto, nullptr, "Conta"},
          {31, 1, P::Texto, nullptr, "ContaDigito"}};
}
// Positions 102-400 of both details.
const Campos kComum = {
    {102, 5, P::Texto, nullptr, "TipoCarteira"}, {107, 2, P::Texto, nullptr, "Carteira"},
    {109, 2, P::Numerico, nullptr, "Comando"}, {111, 10, P::Texto, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 3, P::Numerico, "001"}, {143, 4, P::Numerico, "0000"}, {147, 1, P::Texto, ""},
    {148, 2, P::Numerico, nullptr, "Especie"}, {150, 1, P::Texto, nullptr, "Aceite"},
    {151, 6, P::Numerico, nullptr, "DataDocumento"}, {157, 4, P::Numerico, nullptr, "Instrucoes"},
    {161, 13, P::Numerico, nullptr, "ValorMora"}, {174, 6, P::Numerico, nullptr, "DataDesconto"},
    {180, 13, P::Numerico, nullptr, "ValorDesconto"}, {193, 13, P::Numerico, nullptr, "ValorIOF"},
    {206, 13, P::Numerico, nullptr, "ValorAbatimento"}, {219, 2, P::Numerico, nullptr, "TipoSacado"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"}, {235, 37, P::Texto, nullptr, "NomeSacado"},
    {272, 3, P::Texto, ""}, {275, 40, P::Texto, nullptr, "Endereco"}, {315, 12, P::Texto, nullptr, "Bairro"},
    {327, 8, P::Texto, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"}, {350, 2, P::Texto, nullptr, "UF"},
    {352, 40, P::Texto, nullptr, "Mensagem"}, {392, 2, P::Texto, nullptr, "Dias"},
    {394, 1, P::Texto, nullptr, "TipoPagamento"}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
Campos Juntar(Campos a, std::initializer_list<TFiscCampoCNAB> meio) {
  a.insert(a.end(), meio);
  a.insert(a.end(), kComum.begin(), kComum.end());
  return a;
}
const Campos kDetalhe1 = Juntar(Inicio("1"), {{32, 6, P::Texto, nullptr, "Convenio"},
                                             {38, 25, P::Texto, nullptr, "SeuNumero"},
                                             {63, 11, P::Texto, nullptr, "NossoNumero"},
                                             {74, 1, P::Texto, nullptr, "Digito"},
                                             {75, 4, P::Numerico, "0000"},
                                             {79, 3, P::Texto, ""},
                                             {82, 1, P::Texto, nullptr, "Avalista"},
                                             {83, 3, P::Texto, ""},
                                             {86, 3, P::Numerico, nullptr, "Modalidade"},
                                             {89, 13, P::Numerico, "0"}});
const Campos kDetalhe7 = Juntar(Inicio("7"), {{32, 7, P::Texto, nullptr, "Convenio"},
                                             {39, 25, P::Texto, nullptr, "SeuNumero"},
                                             {64, 17, P::Numerico, nullptr, "NossoNumero"},
                                             {81, 4, P::Numerico, "0000"},
                                             {85, 3, P::Texto, ""},
                                             {88, 1, P::Texto, nullptr, "Avalista"},
                                             {89, 3, P::Texto, ""},
                                             {92, 3, P::Numerico, nullptr, "Modalidade"},
                                             {95, 7, P::Numerico, "0"}});
const Campos kMulta = {
    {1, 3, P::Numerico, "599"}, {4, 1, P::Numerico, nullptr, "CodigoMulta"}, {5, 6, P::Numerico, nullptr, "DataMulta"},
    {11, 12, P::Numerico, nullptr, "Multa"}, {23, 3, P::Texto, nullptr, "DiasLimite"}, {26, 369, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kNegativacao = {
    {1, 3, P::Numerico, "508"}, {4, 2, P::Numerico, nullptr, "OrgaoNegativador"}, {6, 395, P::Texto, ""},
};
const Campos kEmail = {
    {1, 3, P::Numerico, "501"}, {4, 136, P::Texto, nullptr, "Email"}, {140, 255, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};

using T = TFiscTipoOcorrencia;
constexpr std::pair<T, const char*> kComandos[] = {
    {T::toRemessaBaixar, "02"},
    {T::toRemessaConcederAbatimento, "04"},
    {T::toRemessaCancelarAbatimento, "05"},
    {T::toRemessaAlterarVencimento, "06"},
    {T::toRemessaAlterarControleParticipante, "07"},
    {T::toRemessaAlterarNumeroControle, "08"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {T::toRemessaCancelarInstrucaoProtesto, "10"},
    {T::toRemessaDispensarJuros, "11"},
    {T::toRemessaAlterarNomeEnderecoSacado, "12"},
    {T::toRemessaConcederDesconto, "31"},
    {T::toRemessaCancelarDesconto, "32"},
    {T::toRemessaDispensarMulta, "36"},
    {T::toRemessaDispensarPrazoLimiteRecebimento, "38"},
    {T::toRemessaAlterarPrazoLimiteRecebimento, "39"},
    {T::toRemessaAlterarModalidade, "40"},
};
constexpr std::pair<const char*, const char*> kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"},
};

int64_t Dias(TFiscData de, TFiscData ate) {
  return static_cast<int64_t>(std::trunc(ate)) - static_cast<int64_t>(std::trunc(de));
}
// Monday-to-Friday days after `de` up to and including `ate`.
int64_t DiasUteis(TFiscData de, TFiscData ate) {
  int64_t n = 0;
  for (int64_t d = static_cast<int64_t>(std::trunc(de)) + 1; d <= static_cast<int64_t>(std::trunc(ate)); ++d) {
    const int64_t semana = ((d + 6) % 7 + 7) % 7;  // 0 Sunday; day 0 was a Saturday
    n += semana >= 1 && semana <= 5;
  }
  return n;
}

// The payment limit days of commands "01" and "39": blanks otherwise.
std::string DiasLimite(const TFiscTitulo& t, const std::string& comando) {
  if (comando != "01" && comando != "39") return "   ";
  const TFiscData limite = std::max(t.DataBaixa, t.DataLimitePagto);
  return limite > t.Vencimento ? text::FitLeft(Num(Dias(t.Vencimento, limite)), 3, '0') : "   ";
}

struct TFiscInstrucoesBB {
  std::string campo;  // positions 157-160
  std::string dias;   // positions 392-393
};

// The instruction pair and the protest / negativation days; rewrites the
// title's instructions as it goes.
TFiscInstrucoesBB Instrucoes(TFiscTitulo& t, const std::string& comando) {
  std::string& i1 = t.Instrucao1;
  std::string& i2 = t.Instrucao2;
  if (i1 == "00") i1.clear();
  if (i2 == "00") i2.clear();
  i1 = text::Trim(i1);
  i2 = text::Trim(i2);
  if (i1 == i2 && !i1.empty()) throw EFiscBoleto("A Instrução1 não pode ser igual a Instrução2.");
  std::string campo, d;
  if (i1 == "88" || i2 == "88") {
    if (i1 == "06") i1 = "00";
    if (i2 == "06") i2 = "00";
    d = Num(t.DiasDeProtesto);
    campo = Pad2(i1) + Pad2(i2);
  } else {
    campo = Pad2(i1) + Pad2(i2);
    if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
      d = "  ";
      const int64_t corridos = Dias(t.Vencimento, t.DataProtesto);
      const bool corrido = t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diCorridos;
      const int64_t n = corrido ? corridos : DiasUteis(t.Vencimento, t.DataProtesto);
      if (n >= 3 && n <= 5) {
        const std::string nn = Pad2(Num(n));
        if (i1.empty() || i1 == nn)
          campo = nn + (i2 == nn ? "00" : Pad2(i2));
        else if (i2.empty() || i2 == nn)
          campo = Pad2(i1) + nn;
      } else {
        if (i1.empty() || i1 == "06")
          campo = "06" + (i2 == "06" ? std::string("00") : Pad2(i2));
        else if (i2.empty() || i2 == "06")
          campo = Pad2(i1) + "06";
        d = Num(corridos);
      }
      if (corrido && corridos >= 6 && (i1.empty() || i1 == "06" || i2.empty() || i2 == "06")) {
        if (i1.empty() || i1 == "06")
          campo = "06" + Pad2(i2);
        else if ((i2.empty() || i2 == "06") && i1 != "06")
          campo = Pad2(i1) + "06";
        d = Num(corridos);
      }
    } else {
      d = comando == "02" ? "" : "  ";
    }
    static constexpr int kComPrazo[] = {3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45};
    auto comPrazo = [](const std::string& i) {
      return std::find(std::begin(kComPrazo), std::end(kComPrazo), Inteiro(i)) != std::end(kComPrazo);
    };
    if (comPrazo(i1) || comPrazo(i2)) {
      if (i1 == "06") i1 = "00";
      if (i2 == "06") i2 = "00";
      d = "  ";
      campo = Pad2(i1) + Pad2(i2);
    }
  }
  const std::string dias = t.DiasDeNegativacao >= 1 ? Pad2(Num(t.DiasDeNegativacao)) : d == "  " ? d : Pad2(d);
  return {campo, dias};
}

}  // namespace

std::span<const TFiscCampoCNAB> BancoBrasilRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader;
    case '1': return kDetalhe1;
    case '7': return kDetalhe7;
    case 'M': return kMulta;
    case 'N': return kNegativacao;
    case 'E': return kEmail;
    case '9': return kTrailler400;
    default: return {};
  }
}

void TFiscBancoBrasil::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string convenio = text::Trim(c.Convenio);
  const bool sete = convenio.size() > 6;
  const std::vector<std::string> v{Ultimos(c.Agencia, 4), c.AgenciaDigito, Ultimos(c.Conta, 8), c.ContaDigito,
                                   sete ? "0" : convenio, c.Nome, Num(Numero), text::RemoveChars(Nome, " "),
                                   FormatDateTimePattern(b.Relogio(), "ddmmyy"), Num(numeroRemessa),
                                   sete ? text::FitLeft(convenio, 7, '0') : ""};
  remessa.push_back(MontarRegistroCNAB(400, kHeader, v));
}

void TFiscBancoBrasil::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string convenio = text::Trim(c.Convenio);
  const bool sete = convenio.size() > 6;
  std::string comando = "01";
  for (const auto& [tipo, codigo] : kComandos)
    if (tipo == t.OcorrenciaOriginal.Tipo) comando = codigo;

  const int carteira = Inteiro(t.Carteira);
  if (!text::AllDigits(text::Trim(t.Carteira)) || text::Trim(t.Carteira).empty())
    throw EFiscBoleto(t.Identificacao() + ": carteira \"" + t.Carteira + "\" não numérica");
  std::string tipoCarteira;
  if (carteira == 11 || carteira == 17) {
    switch (c.CaracTitulo) {
      case TFiscCaracTitulo::tcVinculada: tipoCarteira = "02VIN"; break;
      case TFiscCaracTitulo::tcDescontada: tipoCarteira = "04DSC"; break;
      case TFiscCaracTitulo::tcVendor: tipoCarteira = "08VDR"; break;
      default: break;
    }
  }

  // The bank numbers the titles of these carteiras.
  const bool doBanco = carteira == 11 || carteira == 31 || carteira == 51 ||
                       ((carteira == 12 || carteira == 15 || carteira == 17) &&
                        c.ResponEmissao != TFiscResponEmissao::tbCliEmite);
  std::string nosso, digito;
  if (doBanco) {
    nosso = std::string(20, '0');
    digito = " ";
  } else {
    nosso = FormataNossoNumero(t);
    digito = CalcularDigitoVerificador(t);
  }

  std::string especie = "00";
  for (const auto& [e, codigo] : kEspecies)
    if (t.EspecieDoc == e) especie = codigo;

  TFiscInstrucoesBB instr = Instrucoes(t, comando);

  std::string dataDesconto = "000000";
  if (t.ValorDesconto > 0) dataDesconto = t.DataDesconto > DataBoleto(2000, 1, 1) ? Data(t.DataDesconto) : "777777";
  if (comando == "39") {
    t.Instrucao1 = "00";
    t.Instrucao2 = "00";
    instr.campo = "0000";
    dataDesconto = DiasLimite(t, comando) + "000";
  }

  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  std::string mensagem;
  if (!a.CNPJCPF.empty()) {
    mensagem = a.Pessoa == TFiscPessoa::pJuridica ? a.NomeAvalista.substr(0, std::min<size_t>(21, a.NomeAvalista.size())) + " CNPJ" + a.CNPJCPF
                                                  : a.NomeAvalista.substr(0, std::min<size_t>(25, a.NomeAvalista.size())) + " CPF" + a.CNPJCPF;
  }
  if (!t.Mensagem.empty() && !text::Trim(t.Mensagem.front()).empty()) mensagem = t.Mensagem.front();

  const std::string cep = text::OnlyDigits(s.CEP);
  std::vector<std::string> v{c.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02", Doc(c.CNPJCPF), c.Agencia,
                             c.AgenciaDigito, Ultimos(c.Conta, 8), c.ContaDigito};
  if (sete) {
    v.insert(v.end(), {text::PadLeft(convenio, 7, ' '), t.SeuNumero, nosso, a.CNPJCPF.empty() ? "" : "A",
                       text::Trim(c.Modalidade)});
  } else {
    v.insert(v.end(), {convenio.size() == 4 ? text::FitLeft(convenio, 6, '0') : text::PadLeft(convenio, 6, ' '),
                       t.SeuNumero, text::PadLeft(doBanco ? std::string(11, '0') : nosso, 11, ' '), digito,
                       a.CNPJCPF.empty() ? "" : "A", text::Trim(c.Modalidade)});
  }
  v.insert(v.end(),
           {tipoCarteira, t.Carteira, comando, t.NumeroDocumento, Data(t.Vencimento), Centavos(t.ValorDocumento),
            especie, t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", Data(t.DataDocumento), instr.campo,
            Vezes100(t.ValorMoraJuros), dataDesconto, Centavos(t.ValorDesconto), Centavos(t.ValorIOF),
            Centavos(t.ValorAbatimento),
            s.Pessoa == TFiscPessoa::pFisica ? "01" : s.Pessoa == TFiscPessoa::pJuridica ? "02" : "00", Doc(s.CNPJCPF),
            s.NomeSacado, text::Trim(s.Logradouro) + ", " + text::Trim(s.Numero) + ", " + text::Trim(s.Complemento),
            text::Trim(s.Bairro), text::PadLeft(cep, 8, ' '), text::Trim(s.Cidade), s.UF, mensagem, instr.dias,
            !sete ? "" : t.TipoPagamento == TTipo_Pagamento::tpNao_Aceita_Valor_Divergente ? "N" : "S",
            Num(static_cast<int64_t>(remessa.size()) + 1)});
  remessa.push_back(MontarRegistroCNAB(400, sete ? kDetalhe7 : kDetalhe1, v));

  if (comando == "01") {
    const bool multa = t.PercentualMulta > 0;
    const std::vector<std::string> m{!multa ? "9" : t.MultaValorFixo ? "1" : "2", multa ? Data(t.DataMulta) : "000000",
                                     Vezes100(t.PercentualMulta), DiasLimite(t, comando),
                                     Num(static_cast<int64_t>(remessa.size()) + 1)};
    remessa.push_back(MontarRegistroCNAB(400, kMulta, m));
    if (t.Instrucao1 == "88" || t.Instrucao2 == "88") {
      const std::vector<std::string> n{t.OrgaoNegativador};
      remessa.push_back(MontarRegistroCNAB(400, kNegativacao, n));
    }
  }
  if (!s.Email.empty()) {
    const std::vector<std::string> e{s.Email, Num(static_cast<int64_t>(remessa.size()) + 1)};
    remessa.push_back(MontarRegistroCNAB(400, kEmail, e));
  }
}

void TFiscBancoBrasil::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  const std::vector<std::string> v{Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(MontarRegistroCNAB(400, kTrailler400, v));
}

void TFiscBancoBrasil::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (b.LeCedenteRetorno) {
    const std::string c6 = text::Trim(Campo(header, 41, 6));
    b.Cedente.Convenio = InteiroOuZero(c6) != 0 ? c6 : text::Trim(Campo(header, 150, 7));
  }
  if (text::Trim(b.Cedente.Convenio).size() > 6)
    LerRetorno400Convenio7(retorno);
  else
    LerRetorno400Convenio6(retorno);
}

void TFiscBancoBrasil::LerRetorno400Convenio6(const std::vector<std::string>& retorno) {
  LerRetorno400Comum(retorno, false);
}
void TFiscBancoBrasil::LerRetorno400Convenio7(const std::vector<std::string>& retorno) {
  LerRetorno400Comum(retorno, true);
}

void TFiscBancoBrasil::LerRetorno400Comum(const std::vector<std::string>& retorno, bool sete) {
  TFiscBoleto& b = Boleto();
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, sete ? 20 : 11);
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 77, 3));
  if (banco.empty() || !text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 2 || !retorno.back().starts_with("9"))
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");

  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string agenciaDigito(Campo(header, 31, 1));
  const std::string conta = text::Trim(Campo(header, 32, 8));
  const std::string contaDigito(Campo(header, 40, 1));
  const std::string convenio = text::Trim(sete ? Campo(header, 150, 7) : Campo(header, 41, 6));
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 101, 7)));
  b.DataArquivo = Data6(header, 95);
  ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.Nome = nome;
    c.Agencia = agencia;
    c.AgenciaDigito = agenciaDigito;
    c.Conta = conta;
    c.ContaDigito = contaDigito;
    c.CodigoCedente = convenio;
    c.Convenio = convenio;
  }

  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    const bool detalhe = l.starts_with("1") || (sete && l.starts_with("7"));
    if (!detalhe) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(Campo(l, sete ? 39 : 38, 25));
    const std::string codigoTexto(Campo(l, 109, 2));
    const int codigo = Inteiro(codigoTexto);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
    if ((codigo >= 5 && codigo <= 8) || codigo == 15 || codigo == 46) {
      t.CodigoLiquidacao = sete ? codigoTexto : Num(codigo);
      t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
    }
    if (sete && l.starts_with("7")) {
      static constexpr std::pair<char, TFiscCaracTitulo> kCarac[] = {{'2', TFiscCaracTitulo::tcVinculada},
                                                                      {'4', TFiscCaracTitulo::tcDescontada},
                                                                      {'7', TFiscCaracTitulo::tcDiretaEspecial},
                                                                      {'8', TFiscCaracTitulo::tcVendor}};
      t.CaracTitulo = TFiscCaracTitulo::tcSimples;
      for (const auto& [k, carac] : kCarac)
        if (l.size() > 80 && l[80] == k) t.CaracTitulo = carac;
    }
    const bool comMotivo = (codigo >= 2 && codigo <= 10) || (sete ? codigo == 85 || codigo == 86 : codigo >= 85);
    if (comMotivo) {
      const std::string motivo(Campo(l, sete ? 87 : 81, 2));
      const std::string aparado = text::Trim(motivo);
      // A blank reason reads "00"; any other text that is no number stops
      // the reading naming the line.
      if (!sete && !aparado.empty() && !text::AllDigits(aparado))
        throw EFiscBoleto("Linha " + Num(static_cast<int64_t>(n)) + ": motivo \"" + motivo + "\" não numérico");
      const std::string lido = aparado.empty() ? "00" : motivo;
      t.MotivoRejeicaoComando.push_back(lido);
      t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, Inteiro(lido)));
    }
    t.Carteira = cnab::NormalizarCarteira(Campo(l, 107, 2), TamanhoCarteira);
    std::string nosso;
    if (sete)
      nosso = std::string(Campo(l, 71, 10));
    else
      nosso = CalcularTamMaximoNossoNumero(t.Carteira, "", c.Convenio) == 11 ? std::string(Campo(l, 63, 11))
                                                                             : std::string(Campo(l, 69, 5));
    nosso = text::OnlyDigits(nosso);
    const size_t max = static_cast<size_t>(CalcularTamMaximoNossoNumero(t.Carteira, nosso, c.Convenio));
    if (nosso.size() > max)
      throw EFiscBoleto("Linha " + Num(static_cast<int64_t>(n)) + ": Tamanho Máximo do Nosso Número é: " +
                        Num(static_cast<int64_t>(max)));
    t.NossoNumero = text::PadLeft(nosso, max, '0');
    t.DataOcorrencia = Data6(l, 111);
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    t.Vencimento = Data6(l, 147);
    t.ValorDocumento = cnab::Valor(l, 153, 13, n);
    if (InteiroOuZero(Campo(l, 176, 6)) != 0) t.DataCredito = Data6(l, 176);
    t.ValorDespesaCobranca = cnab::Valor(l, 182, 7, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
  }
}

}  // namespace quinvo::boleto
