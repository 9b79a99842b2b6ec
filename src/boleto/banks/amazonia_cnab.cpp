// Banco da Amazônia CNAB 240 (headers, segments P, Q and R, trailers;
// return segments T and U) and the CNAB 400 return readers.
#include <cmath>

#include "boleto/banks/amazonia.h"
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
std::string OuZero(const std::string& s) { return s.empty() ? "0" : s; }
// Right-aligned text, blanks on the left, cut to its first characters.
std::string Direita(const std::string& s, size_t n) {
  return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), ' ') + s;
}

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, "003"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"},
    {33, 20, P::Texto, nullptr, "Convenio"}, {53, 5, P::Numerico, nullptr, "Agencia"},
    {58, 1, P::Texto, nullptr, "AgenciaDigito"}, {59, 12, P::Numerico, nullptr, "Conta"},
    {71, 1, P::Numerico, nullptr, "ContaDigito"}, {72, 1, P::Texto, ""}, {73, 30, P::Texto, nullptr, "Cedente"},
    {103, 30, P::Texto, "BANCO DA AMAZONIA"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, "090"}, {167, 5, P::Numerico, "0"},
    {172, 20, P::Texto, ""}, {192, 20, P::Texto, nullptr, "Ambiente"}, {212, 29, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, "003"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""}, {14, 3, P::Numerico, "047"}, {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
    {34, 20, P::Texto, nullptr, "Convenio"}, {54, 5, P::Numerico, nullptr, "Agencia"},
    {59, 1, P::Texto, nullptr, "AgenciaDigito"}, {60, 12, P::Numerico, nullptr, "Conta"},
    {72, 1, P::Texto, nullptr, "ContaDigito"}, {73, 1, P::Texto, ""}, {74, 30, P::Texto, nullptr, "Cedente"},
    {104, 80, P::Texto, ""}, {184, 8, P::Numerico, nullptr, "NumeroRemessa"}, {192, 8, P::Numerico, nullptr, "Data"},
    {200, 8, P::Numerico, "0"}, {208, 33, P::Texto, ""},
};
Campos Segmento(const char* letra, std::initializer_list<TFiscCampoCNAB> resto) {
  Campos c{{1, 8, P::Numerico, "00300013"}, {9, 5, P::Numerico, nullptr, "Sequencia"}, {14, 1, P::Texto, letra},
           {15, 1, P::Texto, ""}, {16, 2, P::Numerico, nullptr, "Movimento"}};
  c.insert(c.end(), resto);
  return c;
}
const Campos kSegmentoP = Segmento(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Texto, nullptr, "AgenciaDigito"},
          {24, 12, P::Numerico, nullptr, "Conta"}, {36, 1, P::Texto, nullptr, "ContaDigito"}, {37, 1, P::Texto, ""},
          {38, 20, P::Texto, nullptr, "NossoNumero"}, {58, 1, P::Numerico, nullptr, "Carteira"},
          {59, 1, P::Numerico, "1"}, {60, 1, P::Numerico, nullptr, "TipoDocumento"},
          {61, 2, P::Numerico, nullptr, "Emissao"}, {63, 15, P::Texto, nullptr, "NumeroDocumento"},
          {78, 8, P::Numerico, nullptr, "Vencimento"}, {86, 15, P::Numerico, nullptr, "ValorDocumento"},
          {101, 5, P::Numerico, nullptr, "AgenciaCobradora"}, {106, 1, P::Texto, nullptr, "AgenciaCobradoraDigito"},
          {107, 2, P::Texto, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Numerico, nullptr, "CodigoMora"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 1, P::Numerico, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 1, P::Numerico, nullptr, "CodigoBaixa"}, {225, 3, P::Numerico, nullptr, "DiasBaixa"},
          {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""}});
const Campos kSegmentoQ = Segmento(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Texto, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"}, {154, 1, P::Numerico, "0"},
          {155, 15, P::Numerico, "0"}, {170, 40, P::Texto, ""}, {210, 3, P::Numerico, "000"}, {213, 28, P::Texto, ""}});
const Campos kSegmentoR = Segmento(
    "R", {{18, 1, P::Numerico, "0"}, {19, 8, P::Numerico, "0"}, {27, 15, P::Numerico, "0"}, {42, 1, P::Numerico, "0"},
          {43, 8, P::Numerico, "0"}, {51, 15, P::Numerico, "0"}, {66, 1, P::Numerico, nullptr, "CodigoMulta"},
          {67, 8, P::Numerico, nullptr, "DataMulta"}, {75, 15, P::Numerico, nullptr, "Multa"}, {90, 110, P::Texto, ""},
          {200, 8, P::Numerico, "0"}, {208, 3, P::Numerico, "0"}, {211, 5, P::Numerico, "0"}, {216, 1, P::Numerico, "0"},
          {217, 12, P::Numerico, "0"}, {229, 3, P::Numerico, "000"}, {232, 9, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 8, P::Numerico, "00300015"}, {9, 9, P::Texto, ""}, {18, 6, P::Numerico, nullptr, "Registros"},
    {24, 92, P::Numerico, "0"}, {116, 125, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 8, P::Numerico, "00399999"}, {9, 9, P::Texto, ""}, {18, 6, P::Numerico, "000001"},
    {24, 6, P::Numerico, nullptr, "Registros"}, {30, 6, P::Texto, nullptr, "Contas"}, {36, 205, P::Texto, ""},
};

std::string Registro240(const Campos& campos, std::vector<std::string> v) { return MontarRegistroCNAB(240, campos, v); }

constexpr std::pair<T, const char*> kMovimentos[] = {
    {T::toRemessaBaixar, "02"},
    {T::toRemessaConcederAbatimento, "04"},
    {T::toRemessaCancelarAbatimento, "05"},
    {T::toRemessaAlterarVencimento, "06"},
    {T::toRemessaConcederDesconto, "07"},
    {T::toRemessaCancelarDesconto, "08"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtesto, "10"},
    {T::toRemessaAlterarNomeEnderecoSacado, "12"},
    {T::toRemessaDispensarJuros, "31"},
};
constexpr std::pair<const char*, const char*> kEspecies[] = {
    {"DM", "02"}, {"RC", "17"}, {"NP", "12"}, {"NS", "16"}, {"ND", "19"}, {"DS", "04"},
};

TFiscData Data8OuNada(std::string_view l, size_t inicio) {
  return Campo(l, inicio, 8) == "00000000" ? 0 : cnab::Data8(l, inicio);
}

}  // namespace

std::span<const TFiscCampoCNAB> AmazoniaRegistro240(char registro) {
  switch (registro) {
    case 'A': return kHeaderArquivo;
    case 'L': return kHeaderLote;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'R': return kSegmentoR;
    case '5': return kTraillerLote;
    case '9': return kTraillerArquivo;
    default: return {};
  }
}

std::string TFiscBancoAmazonia::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  fSequencia = 0;
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2";
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  const std::string conta = text::PadLeft(c.Conta, 12, '0');
  return Registro240(kHeaderArquivo, {inscricao, Doc(c.CNPJCPF), text::OnlyDigits(c.Convenio),
                                      text::OnlyDigits(c.Agencia), OuZero(c.AgenciaDigito), conta,
                                      OuZero(c.ContaDigito), c.Nome, data, FormatDateTimePattern(b.Relogio(), "hhnnss"),
                                      Num(numeroRemessa), b.Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO"}) +
         "\r\n" +
         Registro240(kHeaderLote, {inscricao, Doc(c.CNPJCPF), text::OnlyDigits(c.Convenio), text::OnlyDigits(c.Agencia),
                                   OuZero(c.AgenciaDigito), conta, OuZero(c.ContaDigito), c.Nome, Num(numeroRemessa),
                                   data});
}

std::string TFiscBancoAmazonia::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  std::string movimento = "01";
  for (const auto& [tipo, cod] : kMovimentos)
    if (tipo == t.OcorrenciaOriginal.Tipo) movimento = cod;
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
  const std::string nosso = text::FitLeft(n + d, 7, '0');
  const std::string emissao = c.ResponEmissao == TFiscResponEmissao::tbBancoEmite       ? "11"
                              : c.ResponEmissao == TFiscResponEmissao::tbBancoReemite   ? "41"
                              : c.ResponEmissao == TFiscResponEmissao::tbBancoNaoReemite ? "52"
                                                                                         : "22";
  const bool protesto = t.DataProtesto > 0 && t.DataProtesto > t.Vencimento;
  const int64_t diasProtesto = protesto ? regras::Dias(t.Vencimento, t.DataProtesto) : 0;
  const bool baixa = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento;
  const std::string codigoBaixa = movimento == "31" && baixa                                   ? "3"
                                  : t.DataProtesto <= 0 || t.Vencimento >= t.DataProtesto || baixa ? "1"
                                                                                                 : "2";
  const std::string agencia = text::PadLeft(c.Agencia, 5, '0');
  const std::string conta = text::PadLeft(c.Conta, 12, '0');
  const bool mora = t.ValorMoraJuros > 0;
  const bool desconto = t.ValorDesconto > 0;
  std::string texto;
  auto segmento = [&](const Campos& campos, std::vector<std::string> resto) {
    std::vector<std::string> v{text::PadLeft(std::to_string(++fSequencia), 5, '0'), movimento};
    v.insert(v.end(), resto.begin(), resto.end());
    if (!texto.empty()) texto += "\r\n";
    texto += MontarRegistroCNAB(240, campos, v);
  };
  segmento(kSegmentoP,
           {agencia, OuZero(c.AgenciaDigito), conta, OuZero(c.ContaDigito), nosso,
            std::to_string(carteira).substr(0, 1),
            Num(c.TipoDocumento == 0 ? 1 : c.TipoDocumento), emissao, t.NumeroDocumento, D8(t.Vencimento),
            Centavos(t.ValorDocumento), agencia, OuZero(c.AgenciaDigito), t.EspecieDoc,
            t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D8(t.DataDocumento), mora ? "1" : "3",
            mora && t.DataMoraJuros > 0 ? D8(t.DataMoraJuros) : "0", mora ? cnab::Vezes100(t.ValorMoraJuros) : "0",
            !desconto ? "0" : t.DataDesconto > 0 ? "1" : "3",
            desconto && t.DataDesconto > 0 ? D8(t.DataDesconto) : "0", desconto ? Centavos(t.ValorDesconto) : "0",
            Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), t.SeuNumero,
            protesto ? (diasProtesto > 5 ? "1" : "2") : "3", protesto ? Num(diasProtesto) : "00", codigoBaixa,
            baixa ? Num(regras::Dias(t.Vencimento, t.DataBaixa)) : "000"});
  const TFiscSacado& s = t.Sacado;
  segmento(kSegmentoQ, {s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(s.CNPJCPF), Direita(s.NomeSacado, 40),
                        Direita(s.Logradouro + " " + s.Numero + " " + s.Complemento, 40), Direita(s.Bairro, 15),
                        Direita(s.CEP, 8), Direita(s.Cidade, 15), Direita(s.UF, 2)});
  const bool multa = t.PercentualMulta > 0;
  segmento(kSegmentoR, {multa ? "2" : "0", multa ? D8(t.DataMulta) : "0", multa ? cnab::Vezes100(t.PercentualMulta) : "0"});
  return texto;
}

std::string TFiscBancoAmazonia::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  const int64_t titulos = static_cast<int64_t>(remessa.size()) - 1;
  fSequencia = 0;
  return Registro240(kTraillerLote, {Num(3 * titulos + 2)}) + "\r\n" +
         Registro240(kTraillerArquivo, {Num(3 * titulos + 4), TamanhoMaximoNossoNum == 20 ? "000003" : ""});
}

void TFiscBancoAmazonia::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 1, 3));
  if (!text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + " não é um arquivo de retorno do " + Nome);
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
  b.ListadeBoletos().clear();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (Campo(l, 8, 1) != "3") continue;
    const std::string_view seg = Campo(l, 14, 1);
    if (seg == "T") {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = std::string(Campo(l, 106, 25));
      t.NumeroDocumento = std::string(Campo(l, 59, 15));
      t.Carteira = std::string(Campo(l, 58, 1));
      t.Vencimento = Data8OuNada(l, 74);
      t.ValorDocumento = cnab::Valor(l, 82, 15, n);
      t.NossoNumero = std::string(Campo(l, c.Convenio.size() == 6 ? 44 : 38, static_cast<size_t>(TamanhoMaximoNossoNum)));
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(l, 16, 2))));
      for (size_t p = 214; p <= 222; p += 2) {
        const std::string motivo(Campo(l, p, 2));
        if (text::Trim(motivo).empty()) continue;
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(InteiroOuZero(motivo))));
      }
    } else if (seg == "U" && titulo) {
      titulo->ValorIOF = cnab::Valor(l, 63, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      titulo->ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 78, 15, n);
      titulo->DataOcorrencia = Data8OuNada(l, 138);
      titulo->DataCredito = Data8OuNada(l, 146);
    }
  }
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
  LerRetorno400Convenio(retorno, text::Trim(Boleto().Cedente.Convenio).size() >= 7);
}

void TFiscBancoAmazonia::LerRetorno400Convenio(const std::vector<std::string>& retorno, bool convenio7) {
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
  const std::string codigo = text::Trim(convenio7 ? Campo(header, 150, 7) : Campo(header, 41, 6));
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
  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1") && !(convenio7 && l.starts_with("7"))) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(convenio7 ? Campo(l, 39, 25) : Campo(l, 38, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    const std::string ocorrencia(Campo(l, 109, 2));
    const int codigoOcorrencia = static_cast<int>(InteiroOuZero(ocorrencia));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigoOcorrencia);
    if (codigoOcorrencia == 5 || codigoOcorrencia == 6 || codigoOcorrencia == 7 || codigoOcorrencia == 8 ||
        codigoOcorrencia == 15 || codigoOcorrencia == 46) {
      t.CodigoLiquidacao = convenio7 ? ocorrencia : std::to_string(codigoOcorrencia);
      t.CodigoLiquidacaoDescricao = TipoOcorrenciaToDescricao(t.OcorrenciaOriginal.Tipo);
    }
    if (codigoOcorrencia >= 2 && codigoOcorrencia <= 10) {
      const std::string motivo(convenio7 ? Campo(l, 87, 2) : Campo(l, 81, 2));
      if (!convenio7 && !text::AllDigits(motivo))
        throw EFiscBoleto("Linha " + Num(static_cast<int64_t>(n)) + ": motivo \"" + motivo + "\" não numérico");
      t.MotivoRejeicaoComando.push_back(motivo);
      t.DescricaoMotivoRejeicaoComando.push_back(
          CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(InteiroOuZero(motivo))));
    }
    t.DataOcorrencia = cnab::Data6(l, 111);
    t.Vencimento = cnab::Data6(l, 147);
    t.ValorDocumento = cnab::Valor(l, 153, 13, n);
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    t.Carteira = std::string(Campo(l, 107, 2));
    t.NossoNumero = std::string(convenio7 ? Campo(l, 71, 10) : Campo(l, 63, 11));
    t.ValorDespesaCobranca = cnab::Valor(l, 182, 7, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    if (InteiroOuZero(Campo(l, 176, 6)) != 0) t.DataCredito = cnab::Data6(l, 176);
  }
}

}  // namespace quinvo::boleto
