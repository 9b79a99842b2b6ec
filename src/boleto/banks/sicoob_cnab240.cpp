// Sicoob CNAB 240: file and batch headers, segments P, Q, R and S per
// title, the trailers, and the return reader (segments T, U and W).
#include <cmath>
#include <string_view>

#include "boleto/banks/sicoob.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using cnab::Campo;
using cnab::Centavos;
using cnab::Num;
using cnab::Vezes100;
using cnab::Data8;
using cnab::InteiroOuZero;
using cnab::LerData;
using P = TFiscPictureCNAB;
using Campos = std::vector<TFiscCampoCNAB>;

std::string Zeros(std::string_view s, size_t n) { return text::FitLeft(s, n, '0'); }
std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
// Zeros on the right, one character: an empty text gives "0".
std::string ZeroDireita(std::string_view s) { return s.empty() ? "0" : std::string(s.substr(0, 1)); }
std::string Data(TFiscData d) { return FormatarDataBoleto(d, "ddmmyyyy"); }
std::string DataOuZeros(TFiscData d, bool escrever) { return escrever ? Data(d) : "00000000"; }

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"},
    {9, 9, P::Texto, ""}, {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"},
    {33, 20, P::Texto, nullptr, "Convenio"}, {53, 1, P::Numerico, "0"}, {54, 4, P::Numerico, nullptr, "Agencia"},
    {58, 1, P::Texto, nullptr, "AgenciaDigito"}, {59, 12, P::Numerico, nullptr, "Conta"},
    {71, 1, P::Texto, nullptr, "ContaDigito"}, {72, 1, P::Texto, nullptr, "DigitoAgenciaConta"},
    {73, 30, P::Texto, nullptr, "Cedente"}, {103, 30, P::Texto, "SICOOB"}, {133, 10, P::Texto, ""},
    {143, 1, P::Numerico, "1"}, {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, nullptr, "VersaoArquivo"},
    {167, 5, P::Numerico, "00000"}, {172, 69, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"},
    {9, 1, P::Texto, "R"}, {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""},
    {14, 3, P::Numerico, nullptr, "VersaoLote"}, {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
    {34, 20, P::Texto, ""}, {54, 1, P::Numerico, "0"}, {55, 4, P::Numerico, nullptr, "Agencia"},
    {59, 1, P::Texto, nullptr, "AgenciaDigito"}, {60, 12, P::Numerico, nullptr, "Conta"},
    {72, 1, P::Texto, nullptr, "ContaDigito"}, {73, 1, P::Texto, ""}, {74, 30, P::Texto, nullptr, "Cedente"},
    {104, 80, P::Texto, ""}, {184, 8, P::Numerico, nullptr, "NumeroRemessa"}, {192, 8, P::Numerico, nullptr, "Data"},
    {200, 8, P::Numerico, "00000000"}, {208, 33, P::Texto, ""},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 1, P::Numerico, "0"}, {19, 4, P::Numerico, nullptr, "Agencia"},
          {23, 1, P::Texto, nullptr, "AgenciaDigito"}, {24, 12, P::Numerico, nullptr, "Conta"},
          {36, 1, P::Texto, nullptr, "ContaDigito"}, {37, 1, P::Texto, ""},
          {38, 10, P::Numerico, nullptr, "NossoNumero"}, {48, 2, P::Numerico, nullptr, "Parcela"},
          {50, 2, P::Numerico, nullptr, "Modalidade"}, {52, 1, P::Numerico, "4"}, {53, 5, P::Texto, ""},
          {58, 1, P::Texto, nullptr, "Carteira"}, {59, 1, P::Numerico, "0"}, {60, 1, P::Texto, ""},
          {61, 1, P::Texto, nullptr, "Emissao"}, {62, 1, P::Texto, nullptr, "Distribuicao"},
          {63, 15, P::Texto, nullptr, "NumeroDocumento"}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 5, P::Numerico, "00000"}, {106, 1, P::Texto, ""},
          {107, 2, P::Texto, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Texto, nullptr, "CodigoMora"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Texto, nullptr, "TipoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 1, P::Texto, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 1, P::Numerico, "0"}, {225, 3, P::Texto, ""}, {228, 2, P::Numerico, "09"},
          {230, 10, P::Numerico, nullptr, "Operacao"}, {240, 1, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Texto, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Numerico, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"},
          {154, 1, P::Texto, nullptr, "TipoAvalista"}, {155, 15, P::Numerico, nullptr, "CNPJCPFAvalista"},
          {170, 30, P::Texto, nullptr, "NomeAvalista"}, {200, 10, P::Texto, ""}, {210, 3, P::Numerico, "000"},
          {213, 28, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 1, P::Texto, nullptr, "TipoDesconto2"}, {19, 8, P::Numerico, nullptr, "DataDesconto2"},
          {27, 15, P::Numerico, nullptr, "ValorDesconto2"}, {42, 1, P::Numerico, "0"}, {43, 8, P::Numerico, "0"},
          {51, 15, P::Numerico, "0"}, {66, 1, P::Numerico, nullptr, "CodigoMulta"},
          {67, 8, P::Numerico, nullptr, "DataMulta"}, {75, 15, P::Numerico, nullptr, "Multa"},
          {90, 110, P::Texto, ""}, {200, 8, P::Numerico, nullptr, "DataLimitePagto"}, {208, 3, P::Numerico, "0"},
          {211, 5, P::Numerico, "0"}, {216, 1, P::Texto, ""}, {217, 12, P::Numerico, "0"}, {229, 2, P::Texto, ""},
          {231, 1, P::Numerico, "0"}, {232, 9, P::Texto, ""}});
const Campos kSegmentoS = cnab::Segmento240(
    "S", {{18, 1, P::Numerico, "3"}, {19, 40, P::Texto, nullptr, "Mensagem1"}, {59, 40, P::Texto, nullptr, "Mensagem2"},
          {99, 40, P::Texto, nullptr, "Mensagem3"}, {139, 40, P::Texto, nullptr, "Mensagem4"},
          {179, 40, P::Texto, nullptr, "Mensagem5"}, {219, 22, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"},
    {9, 9, P::Texto, ""}, {18, 6, P::Numerico, nullptr, "Registros"}, {24, 6, P::Numerico, nullptr, "Titulos"},
    {30, 17, P::Numerico, nullptr, "ValorTotal"}, {47, 6, P::Numerico, "0"}, {53, 17, P::Numerico, "0"},
    {70, 46, P::Numerico, "0"}, {116, 8, P::Texto, ""}, {124, 117, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"},
    {9, 9, P::Texto, ""}, {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, nullptr, "Registros"},
    {30, 6, P::Numerico, "0"}, {36, 205, P::Texto, ""},
};

std::string Registro(const Campos& campos, std::initializer_list<std::string> valores) {
  const std::vector<std::string> v(valores);
  return MontarRegistroCNAB(240, campos, v);
}

std::string CodigoEspecie(const std::string& especie) {
  static const std::pair<const char*, const char*> kTabela[] = {
      {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},  {"LC", "07"},
      {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
      {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},  {"ME", "21"},
      {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"BDP", "32"},
  };
  for (const auto& [e, c] : kTabela)
    if (especie == e) return c;
  return "99";
}

std::string TipoPessoa(TFiscPessoa p) {
  switch (p) {
    case TFiscPessoa::pFisica: return "1";
    case TFiscPessoa::pJuridica: return "2";
    case TFiscPessoa::pOutras: return "9";
    default: return " ";
  }
}

// The one-character code of a discount kind: its place in the list.
std::string TipoDescontoToString(TFiscTipoDesconto t) { return std::to_string(static_cast<int>(t)); }

std::string TipoInscricao(const TFiscCedente& c) { return c.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2"; }

}  // namespace

std::span<const TFiscCampoCNAB> SicoobRegistro240(char registro) {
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

std::string TFiscBancoSicoob::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  FNumeroSequencialRegistroNoLote = 0;
  const std::string banco = Num(Numero);
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  const std::string versao = Num(LayoutVersaoArquivo == 810 || LayoutVersaoArquivo == -81 ? 81 : LayoutVersaoArquivo);
  const std::string remessa = text::OnlyDigits(Num(numeroRemessa));
  return Registro(kHeaderArquivo, {banco, TipoInscricao(c), Doc(c.CNPJCPF), c.Convenio, text::OnlyDigits(c.Agencia),
                                   ZeroDireita(c.AgenciaDigito), text::OnlyDigits(c.Conta), ZeroDireita(c.ContaDigito),
                                   ZeroDireita(c.DigitoVerificadorAgenciaConta), c.Nome, data,
                                   FormatDateTimePattern(b.Relogio(), "hhnnss"), remessa, versao}) +
         "\r\n" +
         Registro(kHeaderLote, {banco, Num(LayoutVersaoLote), TipoInscricao(c), Doc(c.CNPJCPF),
                                text::OnlyDigits(c.Agencia), Zeros(c.AgenciaDigito, 1), text::OnlyDigits(c.Conta),
                                Zeros(c.ContaDigito, 1), c.Nome, Num(numeroRemessa), data});
}

std::string TFiscBancoSicoob::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string banco = Num(Numero);
  const std::string movimento = SicoobCodigoMovimento(t.OcorrenciaOriginal.Tipo, TFiscLayoutRemessa::c240);

  // The nosso número with its digit, or the stored zeros.
  std::string nosso = t.NossoNumero;
  if (nosso.find_first_not_of('0') != std::string::npos) {
    CalcularTamMaximoNossoNumero(t.Carteira);
    nosso = MontarCampoNossoNumero(t);
    std::erase(nosso, '-');
  }

  // Interest: the title keeps the code written.
  std::string mora = t.CodigoMora;
  if (mora.empty()) {
    mora = "0";
    if (t.ValorMoraJuros > 0) {
      if (t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia) mora = "1";
      else if (t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal) mora = "2";
    }
  }
  std::string dataMora = "00000000";
  if (t.ValorMoraJuros > 0) {
    if (t.DataMoraJuros > 0) dataMora = Data(t.DataMoraJuros);
  } else {
    mora = "0";
  }
  if (mora.size() != 1 || CodigosMoraAceitos.find(mora) == std::string::npos)
    throw EFiscBoleto("Código de mora/juros inválido: " + mora);
  t.CodigoMora = mora;
  const std::string valorMora = mora != "0" ? Vezes100(t.ValorMoraJuros) : "0";

  // Protest or negativation.
  std::string protesto;
  switch (t.CodigoNegativacao) {
    case TFiscCodigoNegativacao::cnProtestarCorrido: protesto = "1"; break;
    case TFiscCodigoNegativacao::cnProtestarUteis: protesto = "2"; break;
    case TFiscCodigoNegativacao::cnNegativar: protesto = "8"; break;
    default:
      protesto = !t.TipoDiasProtesto                                    ? "3"
                 : *t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diCorridos ? "1"
                                                                          : "2";
  }
  const int dias = protesto == "8" ? t.DiasDeNegativacao : protesto == "3" ? 0 : t.DiasDeProtesto;
  std::string diasProtesto = "00";
  if (protesto != "3" && dias > 0) diasProtesto = Num(dias).substr(0, 2);
  else protesto = "3";

  std::string emissao = "2";
  switch (c.ResponEmissao) {
    case TFiscResponEmissao::tbBancoEmite: emissao = "1"; break;
    case TFiscResponEmissao::tbBancoReemite: emissao = "3"; break;
    case TFiscResponEmissao::tbBancoNaoReemite: emissao = "4"; break;
    case TFiscResponEmissao::tbBancoPreEmite: emissao = "1"; break;  // the bank prints it: as "bank issues"
    default: break;
  }
  const bool desconto = t.ValorDesconto > 0;
  const std::string modalidade = text::Trim(c.Modalidade).empty() ? "02" : c.Modalidade;

  auto comum = [&](std::string& out, const Campos& campos, std::initializer_list<std::string> resto) {
    std::vector<std::string> v{banco, Num(FNumeroSequencialRegistroNoLote + 1), movimento};
    v.insert(v.end(), resto);
    if (!out.empty()) out += "\r\n";
    out += MontarRegistroCNAB(240, campos, v);
    ++FNumeroSequencialRegistroNoLote;
  };

  std::string texto;
  comum(texto, kSegmentoP,
        {text::OnlyDigits(c.Agencia), Zeros(c.AgenciaDigito, 1), text::OnlyDigits(c.Conta), Zeros(c.ContaDigito, 1),
         nosso, Num(t.Parcela == 0 ? 1 : t.Parcela), modalidade, t.Carteira == "9" ? "1" : t.Carteira, emissao,
         t.CarteiraEnvio == TFiscCarteiraEnvio::tceCedente ? "2" : "1", t.NumeroDocumento, Data(t.Vencimento),
         Centavos(t.ValorDocumento), CodigoEspecie(t.EspecieDoc), t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N",
         Data(t.DataDocumento), mora.substr(0, 1), dataMora, valorMora, TipoDescontoToString(t.TipoDesconto),
         DataOuZeros(t.DataDesconto, desconto && t.DataDesconto > 0), desconto ? Centavos(t.ValorDesconto) : "0",
         Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), t.SeuNumero, protesto, diasProtesto,
         text::OnlyDigits(c.Operacao)});

  // Payer kind from the size of the document.
  TFiscSacado& s = t.Sacado;
  s.Pessoa = Doc(s.CNPJCPF).size() > 11 ? TFiscPessoa::pJuridica : TFiscPessoa::pFisica;
  const TFiscSacadoAvalista& av = s.SacadoAvalista;
  comum(texto, kSegmentoQ,
        {TipoPessoa(s.Pessoa), Doc(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero + " " + s.Complemento,
         s.Bairro, s.CEP, s.Cidade, s.UF, av.CNPJCPF.empty() ? "0" : TipoPessoa(av.Pessoa), Doc(av.CNPJCPF),
         av.NomeAvalista});

  const bool desconto2 = t.ValorDesconto2 > 0;
  const bool multa = t.PercentualMulta > 0;
  comum(texto, kSegmentoR,
        {TipoDescontoToString(t.TipoDesconto2), DataOuZeros(t.DataDesconto2, desconto2 && t.DataDesconto2 > 0),
         desconto2 ? Centavos(t.ValorDesconto2) : "0", !multa ? "0" : t.MultaValorFixo ? "1" : "2",
         DataOuZeros(t.DataMulta, multa && t.DataMulta > 0), multa ? Vezes100(t.PercentualMulta) : "0",
         DataOuZeros(t.DataLimitePagto, t.DataLimitePagto > 0)});

  // One line of Mensagem in each 40-position field (the record layer cuts
  // and fills it); line breaks inside a line are dropped.
  std::string pecas[5];
  for (size_t i = 0; i < 5 && i < t.Mensagem.size(); ++i) {
    pecas[i] = t.Mensagem[i];
    std::erase(pecas[i], '\r');
    std::erase(pecas[i], '\n');
  }
  comum(texto, kSegmentoS, {pecas[0], pecas[1], pecas[2], pecas[3], pecas[4]});

  fpValorTotalDocs += static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  return texto;
}

std::string TFiscBancoSicoob::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  const int64_t n = static_cast<int64_t>(remessa.size()) - 1;
  const std::string banco = Num(Numero);
  const std::string texto = Registro(kTraillerLote, {banco, Num(4 * n + 2), Num(n), Vezes100(fpValorTotalDocs)}) +
                            "\r\n" + Registro(kTraillerArquivo, {banco, Num(4 * n + 4)});
  fpValorTotalDocs = 0;
  return texto;
}

void TFiscBancoSicoob::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  if (retorno.empty() || Campo(retorno[0], 1, 3) != "756")
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string& header = retorno[0];
  const std::string lote = retorno.size() > 1 ? retorno[1] : std::string();
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno)
    c.TipoInscricao = Campo(lote, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;

  const std::string agencia = text::Trim(Campo(header, 53, 5));
  const std::string conta = text::Trim(Campo(header, 59, 12));
  const std::string digito(Campo(header, 71, 1));
  const std::string nome = text::Trim(Campo(header, 73, 30));
  b.DataArquivo = Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
  if (InteiroOuZero(Campo(lote, 200, 6)) != 0) b.DataCreditoLanc = Data8(lote, 200);
  const std::string_view docCampo = c.TipoInscricao == TFiscPessoa::pJuridica ? Campo(lote, 19, 15) : Campo(lote, 23, 11);
  std::string cnpj = text::Trim(docCampo);
  const size_t largura = c.TipoInscricao == TFiscPessoa::pJuridica ? 14 : 11;
  if (cnpj.size() > largura) cnpj = cnpj.substr(cnpj.size() - largura);

  auto inteiroEstrito = [](const std::string& s) -> int64_t {
    const std::string t = text::Trim(s);
    if (t.empty() || !text::AllDigits(t) || t.size() > 17)
      throw EFiscBoleto("'" + s + "' não é um valor inteiro válido");
    return std::stoll(t);
  };
  if (!b.LeCedenteRetorno) {
    if (cnpj != Doc(c.CNPJCPF)) throw EFiscBoleto("CNPJ\\CPF do arquivo inválido");
    if (inteiroEstrito(agencia) != inteiroEstrito(c.Agencia))
      throw EFiscBoleto("Agencia do arquivo " + agencia + " inválida, config " + text::OnlyDigits(c.Agencia));
    // Leading zeros do not count: the file zero-fills the account and the
    // reading below stores it without them.
    const std::string configurada = text::OnlyDigits(c.Conta + c.ContaDigito);
    if (text::TrimLeftView(conta + digito, "0") != text::TrimLeftView(configurada, "0"))
      throw EFiscBoleto("Conta do arquivo " + conta + " inválida, config " + configurada);
  } else {
    c.Nome = nome;
    c.CNPJCPF = cnpj;
    c.Agencia = agencia;
    c.Conta = conta;
    c.AgenciaDigito = "0";
    c.ContaDigito = digito;
  }
  c.Conta = std::string(text::TrimLeftView(c.Conta, "0"));

  b.ListadeBoletos().clear();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const std::string_view segmento = Campo(l, 14, 1);
    if (segmento == "T") {
      titulo = &b.CriarTituloNaLista();
      const std::string ocorrencia(Campo(l, 16, 2));
      titulo->OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(ocorrencia)));
      const int anterior = LayoutVersaoArquivo;
      LayoutVersaoArquivo = b.LerNossoNumeroCompleto || anterior == 810 ? 810 : 81;
      const size_t largura = LayoutVersaoArquivo == 810 ? 8 : 7;
      try {
        titulo->Carteira = std::string(Campo(l, 58, 1));
        const size_t w = static_cast<size_t>(CalcularTamMaximoNossoNumero(titulo->Carteira));
        const std::string nosso(Campo(l, 40, largura));
        if (nosso.size() > w) throw EFiscBoleto("Tamanho máximo do Nosso Número é " + Num(static_cast<int64_t>(w)));
        titulo->NossoNumero = Zeros(nosso, w);
      } catch (...) {
        LayoutVersaoArquivo = anterior;
        throw;
      }
      LayoutVersaoArquivo = anterior;
      titulo->NumeroDocumento = std::string(Campo(l, 59, 15));
      titulo->Vencimento = LerData(Campo(l, 74, 2), Campo(l, 76, 2), Campo(l, 80, 2));
      titulo->ValorDocumento = cnab::Valor(l, 82, 15, i + 1);
      titulo->SeuNumero = text::Trim(Campo(l, 106, 25));
      const std::string_view pessoa = Campo(l, 133, 1);
      if (pessoa == "1") {
        titulo->Sacado.Pessoa = TFiscPessoa::pFisica;
        titulo->Sacado.CNPJCPF = std::string(Campo(l, 138, 11));
      } else if (pessoa == "2") {
        titulo->Sacado.Pessoa = TFiscPessoa::pJuridica;
        titulo->Sacado.CNPJCPF = std::string(Campo(l, 135, 14));
      } else {
        titulo->Sacado.Pessoa = TFiscPessoa::pOutras;
      }
      titulo->Sacado.NomeSacado = text::Trim(Campo(l, 149, 40));
      titulo->ValorDespesaCobranca = cnab::Valor(l, 199, 15, i + 1);
      if (ocorrencia == "06" || ocorrencia == "09" || ocorrencia == "17")
        titulo->CodigoLiquidacao = std::string(Campo(l, 214, 2));
      for (size_t p = 214; p <= 222; p += 2) {
        const int64_t motivo = InteiroOuZero(Campo(l, p, 2));
        if (motivo == 0) continue;
        titulo->MotivoRejeicaoComando.push_back(Zeros(Num(motivo), 2));
        titulo->DescricaoMotivoRejeicaoComando.push_back(
            CodMotivoRejeicaoToDescricao(titulo->OcorrenciaOriginal.Tipo, static_cast<int>(motivo)));
      }
    } else if (segmento == "U" && titulo) {
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, i + 1)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, i + 1);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, i + 1);
      titulo->ValorIOF = cnab::Valor(l, 63, 15, i + 1);
      titulo->ValorPago = cnab::Valor(l, 78, 15, i + 1);
      titulo->ValorRecebido = cnab::Valor(l, 93, 15, i + 1);
      titulo->ValorOutrasDespesas = cnab::Valor(l, 108, 15, i + 1);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, i + 1);
      if (InteiroOuZero(Campo(l, 138, 6)) != 0) titulo->DataOcorrencia = Data8(l, 138);
      if (InteiroOuZero(Campo(l, 146, 6)) != 0) titulo->DataCredito = Data8(l, 146);
    } else if (segmento == "W" && titulo) {
      const std::string motivo(Campo(l, 29, 2));
      if (!text::AllDigits(motivo) || motivo.empty())
        throw EFiscBoleto("'" + motivo + "' não é um valor inteiro válido");
      titulo->MotivoRejeicaoComando.push_back(motivo);
      titulo->DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(
          CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(l, 16, 2)))), std::stoi(motivo)));
    }
  }
}

}  // namespace quinvo::boleto
