// Banco do Brasil CNAB 240: file and batch headers, segments P, Q, R and
// the e-mail segment S per title, the trailers, and the return reader
// (segments T and U).
#include <algorithm>
#include <cmath>

#include "boleto/banks/banco_brasil.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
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
std::string Data(TFiscData d) { return d > 0 ? FormatarDataBoleto(d, "ddmmyyyy") : "00000000"; }
std::string OuZero(const std::string& s) { return s.empty() ? "0" : s; }
int Inteiro(std::string_view s) {
  const std::string t = text::Trim(s);
  return !t.empty() && t.size() < 10 && text::AllDigits(t) ? std::stoi(t) : 0;
}

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"},
    {9, 9, P::Texto, ""}, {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"},
    {33, 9, P::Numerico, nullptr, "Convenio"}, {42, 4, P::Numerico, "0014"}, {46, 2, P::Numerico, nullptr, "Carteira"},
    {48, 3, P::Numerico, nullptr, "Modalidade"}, {51, 2, P::Texto, ""}, {53, 5, P::Numerico, nullptr, "Agencia"},
    {58, 1, P::Texto, nullptr, "AgenciaDigito"}, {59, 12, P::Numerico, nullptr, "Conta"},
    {71, 1, P::Texto, nullptr, "ContaDigito"}, {72, 1, P::Texto, ""}, {73, 30, P::Texto, nullptr, "Cedente"},
    {103, 30, P::Texto, nullptr, "NomeBanco"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, nullptr, "VersaoArquivo"},
    {167, 5, P::Numerico, "00000"}, {172, 20, P::Texto, ""}, {192, 20, P::Numerico, "0"}, {212, 11, P::Texto, ""},
    {223, 3, P::Texto, nullptr, "CSP"}, {226, 3, P::Texto, nullptr, "Zeros"}, {229, 2, P::Texto, ""},
    {231, 10, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"},
    {9, 1, P::Texto, "R"}, {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""},
    {14, 3, P::Numerico, nullptr, "VersaoLote"}, {17, 1, P::Texto, ""}, {18, 1, P::Numerico, nullptr, "TipoInscricao"},
    {19, 15, P::Numerico, nullptr, "CNPJCPF"}, {34, 9, P::Numerico, nullptr, "Convenio"},
    {43, 4, P::Numerico, "0014"}, {47, 2, P::Numerico, nullptr, "Carteira"}, {49, 3, P::Numerico, nullptr, "Modalidade"},
    {52, 2, P::Texto, nullptr, "Homologacao"}, {54, 5, P::Numerico, nullptr, "Agencia"},
    {59, 1, P::Texto, nullptr, "AgenciaDigito"}, {60, 12, P::Numerico, nullptr, "Conta"},
    {72, 1, P::Texto, nullptr, "ContaDigito"}, {73, 1, P::Texto, ""}, {74, 30, P::Texto, nullptr, "Cedente"},
    {104, 40, P::Texto, ""}, {144, 40, P::Texto, ""}, {184, 8, P::Numerico, nullptr, "NumeroRemessa"},
    {192, 8, P::Numerico, nullptr, "Data"}, {200, 8, P::Numerico, "0"}, {208, 33, P::Texto, ""},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Texto, nullptr, "AgenciaDigito"},
          {24, 12, P::Numerico, nullptr, "Conta"}, {36, 1, P::Texto, nullptr, "ContaDigito"}, {37, 1, P::Texto, ""},
          {38, 20, P::Texto, nullptr, "NossoNumero"}, {58, 1, P::Numerico, nullptr, "CodigoCarteira"},
          {59, 1, P::Numerico, "1"}, {60, 1, P::Numerico, nullptr, "TipoDocumento"},
          {61, 2, P::Numerico, nullptr, "EmissaoDistribuicao"}, {63, 15, P::Texto, nullptr, "NumeroDocumento"},
          {78, 8, P::Numerico, nullptr, "Vencimento"}, {86, 15, P::Numerico, nullptr, "ValorDocumento"},
          {101, 6, P::Texto, "00000 "}, {107, 2, P::Texto, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Texto, nullptr, "CodigoMora"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 1, P::Numerico, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 1, P::Numerico, "0"}, {225, 3, P::Texto, nullptr, "DiasBaixa"}, {228, 2, P::Numerico, "09"},
          {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Numerico, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"},
          {154, 1, P::Numerico, nullptr, "TipoAvalista"}, {155, 15, P::Numerico, nullptr, "CNPJCPFAvalista"},
          {170, 40, P::Texto, nullptr, "NomeAvalista"}, {210, 3, P::Numerico, "000"}, {213, 20, P::Texto, ""},
          {233, 8, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 1, P::Numerico, nullptr, "CodigoDesconto2"}, {19, 8, P::Numerico, nullptr, "DataDesconto2"},
          {27, 15, P::Numerico, nullptr, "ValorDesconto2"}, {42, 1, P::Numerico, nullptr, "CodigoDesconto3"},
          {43, 8, P::Numerico, nullptr, "DataDesconto3"}, {51, 15, P::Numerico, nullptr, "ValorDesconto3"},
          {66, 1, P::Numerico, nullptr, "CodigoMulta"}, {67, 8, P::Numerico, nullptr, "DataMulta"},
          {75, 15, P::Numerico, nullptr, "Multa"}, {90, 10, P::Texto, ""}, {100, 40, P::Texto, nullptr, "Mensagem"},
          {140, 60, P::Texto, ""}, {200, 8, P::Numerico, "0"}, {208, 24, P::Numerico, "0"}, {232, 9, P::Texto, ""}});
const Campos kSegmentoS = cnab::Segmento240(
    "S", {{18, 1, P::Numerico, "8"}, {19, 2, P::Numerico, "00"}, {21, 140, P::TextoLiteral, nullptr, "Email"},
          {161, 2, P::Numerico, "00"}, {163, 78, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"},
    {9, 9, P::Texto, ""}, {18, 6, P::Numerico, nullptr, "Registros"}, {24, 92, P::Numerico, "0"},
    {116, 8, P::Texto, ""}, {124, 117, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"},
    {9, 9, P::Texto, ""}, {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, nullptr, "Registros"},
    {30, 211, P::Texto, ""},
};

std::string Registro(const Campos& campos, std::initializer_list<std::string> valores) {
  const std::vector<std::string> v(valores);
  return MontarRegistroCNAB(240, campos, v);
}

// File layout versions and the batch version each one implies.
constexpr std::pair<int, int> kVersoes[] = {{30, 20}, {40, 30}, {80, 40}, {82, 41}, {83, 42}, {84, 43}, {87, 45}};

using T = TFiscTipoOcorrencia;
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
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},
    {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},
    {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"},
    {"ND", "19"},  {"AP", "20"},  {"ME", "21"},  {"PC", "22"},
};

// The carteira codes each carteira keeps; any other becomes "7".
struct TFiscCarteiraCodigos {
  int carteira;
  const char* codigos;  // null: any code stays
};
constexpr TFiscCarteiraCodigos kCodigosCarteira[] = {
    {11, "1234"}, {12, "1"}, {17, "234"}, {31, nullptr}, {51, nullptr},
};

std::string CodigoCarteira(TFiscCaracTitulo carac, int carteira) {
  std::string codigo;
  switch (carac) {
    case TFiscCaracTitulo::tcVinculada: codigo = "2"; break;
    case TFiscCaracTitulo::tcCaucionada: codigo = "3"; break;
    case TFiscCaracTitulo::tcDescontada: codigo = "4"; break;
    case TFiscCaracTitulo::tcVendor: codigo = "5"; break;
    case TFiscCaracTitulo::tcDiretaEspecial: codigo = "7"; break;
    default: codigo = "1";
  }
  for (const auto& c : kCodigosCarteira)
    if (c.carteira == carteira) return !c.codigos || std::string_view(c.codigos).find(codigo) != std::string_view::npos ? codigo : "7";
  return "7";
}

std::string EmissaoDistribuicao(TFiscResponEmissao r, bool email) {
  switch (r) {
    case TFiscResponEmissao::tbBancoEmite: return email ? "13" : "11";
    case TFiscResponEmissao::tbBancoReemite: return email ? "43" : "41";
    case TFiscResponEmissao::tbBancoNaoReemite: return "52";
    default: return "22";
  }
}

int64_t Dias(TFiscData de, TFiscData ate) {
  return static_cast<int64_t>(std::trunc(ate)) - static_cast<int64_t>(std::trunc(de));
}

}  // namespace

std::span<const TFiscCampoCNAB> BancoBrasilRegistro240(char registro) {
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

std::string TFiscBancoBrasil::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  fSequencia240 = 0;
  QtMsg = 0;
  int versao = 30, lote = 20;
  for (const auto& [v, l] : kVersoes)
    if (v == LayoutVersaoArquivo) versao = v, lote = l;
  const std::string banco = Num(Numero);
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pJuridica ? "2" : "1";
  const std::string carteira = b.ListadeBoletos().empty() ? "" : b.ListadeBoletos().front()->Carteira;
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  const std::string agencia = text::OnlyDigits(c.Agencia);
  const std::string conta = text::OnlyDigits(c.Conta);
  const std::string modalidade = text::Trim(c.Modalidade);
  return Registro(kHeaderArquivo, {banco, inscricao, Doc(c.CNPJCPF), c.Convenio, carteira, modalidade, agencia,
                                   OuZero(c.AgenciaDigito), conta, OuZero(c.ContaDigito), c.Nome, Nome, data,
                                   FormatDateTimePattern(b.Relogio(), "hhnnss"), Num(numeroRemessa), Num(versao),
                                   versao == 30 ? "CSP" : "", versao == 30 ? "000" : ""}) +
         "\r\n" +
         Registro(kHeaderLote, {banco, Num(lote), inscricao, Doc(c.CNPJCPF), c.Convenio, carteira, modalidade,
                                b.Homologacao ? "TS" : "", agencia, OuZero(c.AgenciaDigito), conta,
                                OuZero(c.ContaDigito), c.Nome, Num(numeroRemessa), data});
}

std::string TFiscBancoBrasil::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string banco = Num(Numero);
  std::string movimento = "01";
  for (const auto& [tipo, codigo] : kMovimentos)
    if (tipo == t.OcorrenciaOriginal.Tipo) movimento = codigo;
  const int carteira = Inteiro(t.Carteira);
  const bool email = t.CarteiraEnvio == TFiscCarteiraEnvio::tceBancoEmail;

  // The bank numbers the titles of these carteiras when it issues them.
  std::string nosso;
  static constexpr int kNumeradasPeloBanco[] = {11, 12, 15, 17, 31, 51};
  if (std::find(std::begin(kNumeradasPeloBanco), std::end(kNumeradasPeloBanco), carteira) !=
          std::end(kNumeradasPeloBanco) &&
      c.ResponEmissao != TFiscResponEmissao::tbCliEmite && Inteiro(t.NossoNumero) == 0) {
    nosso = std::string(20, '0');
  } else {
    nosso = FormataNossoNumero(t) + (SemDigito(t) ? "" : CalcularDigitoVerificador(t));
  }

  for (const auto& [especie, codigo] : kEspecies)
    if (t.EspecieDoc == especie) t.EspecieDoc = codigo;
  if (t.CodigoMora.empty()) t.CodigoMora = t.ValorMoraJuros > 0 ? "1" : "3";

  const bool desconto = t.ValorDesconto > 0;
  const std::string codigoDesconto =
      !desconto ? "0"
      : t.DataDesconto > 0 ? (t.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada ? "2" : "1")
                           : "3";

  std::string protesto;
  switch (t.CodigoNegativacao) {
    case TFiscCodigoNegativacao::cnProtestarCorrido: protesto = "1"; break;
    case TFiscCodigoNegativacao::cnProtestarUteis: protesto = "2"; break;
    case TFiscCodigoNegativacao::cnNaoProtestar: protesto = "3"; break;
    case TFiscCodigoNegativacao::cnNegativar: protesto = "8"; break;
    default: protesto = t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diCorridos ? "1" : "2";
  }
  const int dias = protesto == "8" ? t.DiasDeNegativacao : protesto == "3" ? 0 : t.DiasDeProtesto;
  std::string diasProtesto = "00";
  if (protesto != "3" && dias > 0)
    diasProtesto = Num(dias);
  else
    protesto = "3";

  std::string diasBaixa = "   ";
  if (movimento == "01") {
    const TFiscData limite = std::max(t.DataBaixa, t.DataLimitePagto);
    diasBaixa = limite > t.Vencimento ? text::FitLeft(Num(Dias(t.Vencimento, limite)), 3, '0') : "000";
  }

  std::string texto;
  auto segmento = [&](const Campos& campos, std::initializer_list<std::string> resto) {
    std::vector<std::string> v{banco, Num(++fSequencia240), movimento};
    v.insert(v.end(), resto);
    if (!texto.empty()) texto += "\r\n";
    texto += MontarRegistroCNAB(240, campos, v);
  };

  segmento(kSegmentoP,
           {c.Agencia, OuZero(c.AgenciaDigito), c.Conta, OuZero(c.ContaDigito), nosso,
            CodigoCarteira(t.CaracTitulo, carteira), c.TipoDocumento == 2 ? "2" : "1", EmissaoDistribuicao(c.ResponEmissao, email),
            t.NumeroDocumento, Data(t.Vencimento), Centavos(t.ValorDocumento), t.EspecieDoc,
            t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", Data(t.DataDocumento), text::Trim(t.CodigoMora),
            t.ValorMoraJuros > 0 && t.DataMoraJuros > 0 ? Data(t.DataMoraJuros) : "00000000",
            t.ValorMoraJuros > 0 ? Vezes100(t.ValorMoraJuros) : "0", codigoDesconto,
            desconto && t.DataDesconto > 0 ? Data(t.DataDesconto) : "00000000", desconto ? Centavos(t.ValorDesconto) : "0",
            Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), t.SeuNumero, protesto, diasProtesto, diasBaixa});

  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  segmento(kSegmentoQ,
           {s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(s.CNPJCPF), s.NomeSacado,
            s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro, text::OnlyDigits(s.CEP), s.Cidade, s.UF,
            a.Pessoa == TFiscPessoa::pJuridica ? "2" : !a.CNPJCPF.empty() ? "1" : "0", Doc(a.CNPJCPF),
            a.NomeAvalista});

  const bool multa = t.PercentualMulta > 0;
  segmento(kSegmentoR,
           {codigoDesconto,
            t.ValorDesconto2 > 0 && t.DataDesconto2 > t.DataDesconto ? Data(t.DataDesconto2) : "00000000",
            t.ValorDesconto2 > 0 ? Centavos(t.ValorDesconto2) : "0", codigoDesconto,
            t.ValorDesconto3 > 0 && t.DataDesconto3 > t.DataDesconto2 ? Data(t.DataDesconto3) : "00000000",
            t.ValorDesconto3 > 0 ? Centavos(t.ValorDesconto3) : "0", !multa ? "0" : t.MultaValorFixo ? "1" : "2",
            // A fine without a date goes out as no date, never as day zero.
            multa ? Data(t.DataMulta) : "00000000", multa ? Vezes100(t.PercentualMulta) : "0",
            t.Mensagem.empty() ? "" : t.Mensagem.front()});

  if (email) {
    ++QtMsg;
    segmento(kSegmentoS, {s.Email});
  }
  return texto;
}

std::string TFiscBancoBrasil::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  const int64_t titulos = static_cast<int64_t>(remessa.size()) - 1;
  const std::string banco = Num(Numero);
  const int64_t mensagens = QtMsg;
  QtMsg = 0;
  fSequencia240 = 0;
  return Registro(kTraillerLote, {banco, Num(2 + 3 * titulos + mensagens)}) + "\r\n" +
         Registro(kTraillerArquivo, {banco, Num(4 + 3 * titulos + mensagens)});
}

std::string TFiscBancoBrasil::LerNossoNumeroRetorno240(const std::string& convenio, const std::string& linha) {
  const size_t k = convenio.size();
  if (k == 6 && text::Trim(Campo(linha, 38, 20)).size() == 17) return std::string(Campo(linha, 38, 17));
  if (k <= 4) return std::string(Campo(linha, 42, 7));
  if (k <= 6) return std::string(Campo(linha, 44, 5));
  if (k == 7) return std::string(Campo(linha, 45, 10));
  return std::string(Campo(linha, 38, 20));
}

void TFiscBancoBrasil::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 1, 3));
  if (banco.empty() || !text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 2 || Campo(retorno.back(), 8, 1) != "9")
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");

  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
  const bool fisica = Campo(header, 18, 1) == "1";
  const std::string nome = text::Trim(Campo(header, 73, 30));
  const std::string cnpj = text::UpperLettersAndDigits(fisica ? Campo(header, 22, 11) : Campo(header, 19, 14));
  const std::string convenio = text::Trim(text::TrimLeftView(Campo(header, 33, 9), "0"));
  ValidarDadosRetorno({}, {}, cnpj, false);

  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
    c.Nome = nome;
    c.CNPJCPF = cnpj;
    c.Convenio = convenio;
    c.Agencia = text::Trim(Campo(header, 53, 5));
    c.AgenciaDigito = text::Trim(Campo(header, 58, 1));
    c.Conta = text::Trim(Campo(header, 59, 12));
    c.ContaDigito = text::Trim(Campo(header, 71, 1));
  }

  b.ListadeBoletos().clear();
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 20);
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (Campo(l, 8, 1) != "3") continue;
    const std::string_view segmento = Campo(l, 14, 1);
    if (segmento == "T") {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(Inteiro(Campo(l, 16, 2)));
      t.Carteira = cnab::NormalizarCarteira(Campo(l, 58, 1), TamanhoCarteira);
      const std::string nosso = text::OnlyDigits(LerNossoNumeroRetorno240(c.Convenio, l));
      const size_t max = static_cast<size_t>(CalcularTamMaximoNossoNumero(t.Carteira, nosso, c.Convenio));
      // A six-digit agreement's free 17-digit number is kept as the bank
      // sent it; any other number above the agreement's width is refused.
      if (nosso.size() > max && !(c.Convenio.size() == 6 && nosso.size() == 17))
        throw EFiscBoleto("Linha " + Num(static_cast<int64_t>(n)) + ": Tamanho Máximo do Nosso Número é: " +
                          Num(static_cast<int64_t>(max)));
      t.NossoNumero = nosso.size() >= max ? nosso : text::PadLeft(nosso, max, '0');
      t.NumeroDocumento = std::string(Campo(l, 59, 15));
      t.Vencimento = cnab::Data8(l, 74);
      t.ValorDocumento = cnab::Valor(l, 82, 15, n);
      t.SeuNumero = std::string(Campo(l, 106, 25));
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
      for (size_t p = 214; p <= 222; p += 2) {
        const std::string motivo(Campo(l, p, 2));
        if (text::Trim(motivo).empty()) continue;
        const int numero = motivo.size() == 2 && motivo[0] == 'A' && motivo[1] >= '1' && motivo[1] <= '9'
                               ? 100 + (motivo[1] - '0')
                               : Inteiro(motivo);
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, numero));
      }
    } else if (segmento == "U" && titulo) {
      titulo->CodigoLiquidacao = std::string(Campo(l, 16, 2));
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorIOF = cnab::Valor(l, 63, 15, n);
      titulo->ValorPago = cnab::Valor(l, 78, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 93, 15, n);
      titulo->ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      titulo->DataOcorrencia = cnab::Data8(l, 138);
      titulo->DataCredito = cnab::Data8(l, 146);
    }
  }
}

}  // namespace quinvo::boleto
