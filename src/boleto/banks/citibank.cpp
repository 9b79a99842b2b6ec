// Citibank layout: numbering, barcode, code table, CNAB 400 and 240.
#include "boleto/banks/citibank.h"

#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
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

std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }
std::string D8(TFiscData d) { return regras::Data(d, "ddmmyyyy"); }
std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
// The digits of a text read as a number, written back.
std::string ComoNumero(std::string_view s) { return regras::SemZerosAEsquerda(s); }
std::string Mensagem(const TFiscTitulo& t, size_t i) { return i < t.Mensagem.size() ? t.Mensagem[i] : std::string(); }

struct TFiscOcorrenciaCiti {
  int codigo;
  T tipo;
  const char* descricao;
};
constexpr TFiscOcorrenciaCiti kOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado, "02 - Entrada Confirmada"},
    {3, T::toRetornoRegistroRecusado, "03 - Transacao Rejeitada"},
    {6, T::toRetornoLiquidado, "06 - Liquidacao / Pagamento"},
    {7, T::toRetornoDescontoConcedido, "07 - Desconto Concedido"},
    {10, T::toRetornoBaixadoPorDevolucao, "10 - Baixa / Devolucao"},
    {11, T::toRetornoTituloEmSer, "11 - Em Ser (a vencer)"},
    {12, T::toRetornoAbatimentoConcedido, "12 - Abatimento Concedido"},
    {14, T::toRetornoVencimentoAlterado, "14 - Vencimento e/ou Valor Alterado"},
    {15, T::toRetornoLiquidadoEmCartorio, "15 - Pago em Cartorio"},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro, "17 - Liquidacao apos Baixa"},
    {19, T::toRetornoConfInstrucaoProtesto, "19 - Confirmacao Instrucao de Protesto"},
    {20, T::toRetornoConfInstrucaoSustacaoProtesto, "20 - Confirmacao Sustacao de Protesto"},
    {21, T::toRetornoConfRecPedidoExclusaoNegativacao, "21 - Confirmacao Exclusao Serasa"},
    {22, T::toRetornoConfRecPedidoNegativacao, "22 - Titulo Enviado para Negativacao"},
    {23, T::toRetornoEncaminhadoACartorio, "23 - Titulo Enviado a Cartorio"},
    {26, T::toRetornoInstrucaoRejeitada, "26 - Instrucao Rejeitada"},
    {29, T::toRetornoAlegacaoDoSacado, "29 - Alegacao do Sacado"},
    {31, T::toRetornoConfEntradaNegativacao, "31 - Titulo Negativado na Serasa"},
    {34, T::toRetornoRetiradoDeCartorio, "34 - Titulo Retirado de Cartorio"},
    {51, T::toRetornoCustasCartorioDistribuidor, "51 - Custa de Distribuicao"},
    {52, T::toRetornoCustasSustacao, "52 - Custa de Sustacao"},
    {53, T::toRetornoCustasProtesto, "53 - Custa de Protesto"},
    // Read only: their types answer with the codes above.
    {18, T::toRetornoBaixadoPorDevolucao, nullptr},
    {95, T::toRetornoConfEntradaNegativacao, nullptr},
};
struct TFiscMovimentoCiti {
  T tipo;
  const char* codigo;
};
constexpr TFiscMovimentoCiti kMovimento240[] = {
    {T::toRemessaBaixar, "02"},          {T::toRemessaConcederAbatimento, "04"}, {T::toRemessaAlterarVencimento, "06"},
    {T::toRemessaConcederDesconto, "07"}, {T::toRemessaProtestar, "09"},         {T::toRemessaSustarProtesto, "11"},
};

const Campos kHeader400 = {
    {1, 11, P::Texto, "01REMESSA01"},  {12, 15, P::Texto, "COBRANCA"}, {27, 20, P::Numerico, nullptr, "Convenio"},
    {47, 30, P::Texto, nullptr, "Cedente"}, {77, 3, P::Numerico, "745"}, {80, 15, P::Texto, "CITIBANK"},
    {95, 6, P::Numerico, nullptr, "Data"}, {101, 5, P::Numerico, "01600"}, {106, 3, P::Texto, "BPI"},
    {109, 286, P::Texto, ""},          {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "1"},           {2, 2, P::Numerico, nullptr, "TipoInscricao"},
    {4, 14, P::Numerico, nullptr, "CNPJCPF"}, {18, 20, P::Numerico, nullptr, "Convenio"},
    {38, 25, P::Numerico, nullptr, "SeuNumero"}, {63, 2, P::Numerico, nullptr, "CodigoDocumento"},
    {65, 12, P::Numerico, nullptr, "SeuNumero12"}, {77, 5, P::Texto, ""}, {82, 1, P::Numerico, "0"},
    {83, 6, P::Numerico, nullptr, "DataDesconto2"}, {89, 13, P::Numerico, nullptr, "ValorDesconto2"},
    {102, 6, P::Texto, ""},             {108, 1, P::Numerico, nullptr, "Carteira"},
    {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::Numerico, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 3, P::Numerico, "745"},       {143, 5, P::Numerico, "00000"}, {148, 2, P::Numerico, "01"},
    {150, 1, P::Texto, "N"},            {151, 6, P::Numerico, nullptr, "DataDocumento"},
    {157, 4, P::Numerico, nullptr, "Instrucoes"}, {161, 13, P::Numerico, nullptr, "JurosDia"},
    {174, 6, P::Numerico, nullptr, "DataDesconto"}, {180, 13, P::Numerico, nullptr, "ValorDesconto"},
    {193, 4, P::Texto, ""},             {197, 9, P::Numerico, nullptr, "ValorIOF"},
    {206, 13, P::Numerico, nullptr, "ValorAbatimento"}, {219, 2, P::Numerico, nullptr, "TipoSacado"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"}, {235, 40, P::Texto, nullptr, "NomeSacado"},
    {275, 40, P::Texto, nullptr, "Endereco"}, {315, 12, P::Texto, nullptr, "Bairro"},
    {327, 8, P::Texto, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"}, {350, 2, P::Texto, nullptr, "UF"},
    {352, 42, P::Texto, nullptr, "AvalistaOuMensagem"}, {394, 1, P::Numerico, "9"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
// The tail records "2" and "7" share: carteira, agency, account, nosso
// número and digit, sequence.
const Campos kMensagem400 = {
    {1, 1, P::Numerico, "2"},           {2, 80, P::Texto, nullptr, "Mensagem2"},
    {82, 80, P::Texto, nullptr, "Mensagem3"}, {162, 80, P::Texto, nullptr, "Mensagem4"},
    {242, 80, P::Texto, nullptr, "Mensagem5"}, {322, 6, P::Numerico, nullptr, "DataDesconto2"},
    {328, 13, P::Numerico, nullptr, "ValorDesconto2"}, {341, 6, P::Numerico, nullptr, "DataDesconto3"},
    {347, 13, P::Numerico, nullptr, "ValorDesconto3"}, {360, 7, P::Texto, ""},
    {367, 3, P::Numerico, nullptr, "Carteira"}, {370, 5, P::Numerico, nullptr, "Agencia"},
    {375, 7, P::Numerico, nullptr, "Conta"}, {382, 1, P::Texto, nullptr, "ContaDigito"},
    {383, 11, P::Numerico, nullptr, "NossoNumero"}, {394, 1, P::Numerico, nullptr, "Digito"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kAvalista400 = {
    {1, 1, P::Numerico, "7"},           {2, 45, P::Texto, nullptr, "Endereco"}, {47, 8, P::Numerico, nullptr, "CEP"},
    {55, 20, P::Texto, nullptr, "Cidade"}, {75, 2, P::Texto, nullptr, "UF"}, {77, 290, P::Texto, ""},
    {367, 3, P::Numerico, nullptr, "Carteira"}, {370, 5, P::Numerico, nullptr, "Agencia"},
    {375, 7, P::Numerico, nullptr, "Conta"}, {382, 1, P::Texto, nullptr, "ContaDigito"},
    {383, 11, P::Numerico, nullptr, "NossoNumero"}, {394, 1, P::Texto, nullptr, "Digito"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kTrailer400 = {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"}};

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, "745"},         {4, 4, P::Numerico, "0000"},  {8, 1, P::Numerico, "0"},
    {9, 9, P::Texto, ""},               {18, 1, P::Numerico, nullptr, "TipoInscricao"},
    {19, 14, P::Numerico, nullptr, "CNPJCPF"}, {33, 20, P::Texto, nullptr, "CodigoCedente"},
    {53, 5, P::Numerico, "00000"},      {58, 1, P::Texto, ""},        {59, 12, P::Numerico, nullptr, "Conta"},
    {71, 2, P::Texto, ""},              {73, 30, P::Texto, nullptr, "Cedente"}, {103, 30, P::Texto, "CITIBANK"},
    {133, 10, P::Texto, ""},            {143, 1, P::Numerico, "1"},   {144, 8, P::Numerico, nullptr, "Data"},
    {152, 6, P::Numerico, nullptr, "Hora"}, {158, 6, P::Numerico, nullptr, "NumeroRemessa"},
    {164, 3, P::Numerico, "040"},       {167, 5, P::Numerico, "01600"}, {172, 69, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, "745"},         {4, 4, P::Numerico, "0001"},  {8, 1, P::Numerico, "1"},
    {9, 1, P::Texto, "R"},              {10, 2, P::Numerico, "01"},   {12, 2, P::Texto, ""},
    {14, 3, P::Numerico, "041"},        {17, 1, P::Texto, ""},        {18, 1, P::Numerico, nullptr, "TipoInscricao"},
    {19, 15, P::Numerico, nullptr, "CNPJCPF"}, {34, 20, P::Texto, nullptr, "CodigoCedente"},
    {54, 5, P::Numerico, "00000"},      {59, 1, P::Texto, ""},        {60, 12, P::Numerico, nullptr, "Conta"},
    {72, 2, P::Texto, ""},              {74, 30, P::Texto, nullptr, "Cedente"}, {104, 80, P::Texto, ""},
    {184, 8, P::Numerico, "00000000"},  {192, 8, P::Numerico, nullptr, "Data"}, {200, 8, P::Numerico, "00000000"},
    {208, 33, P::Texto, ""},
};
// Segments P and Q open like every FEBRABAN segment (bank, batch 0001).
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, "00000"}, {23, 1, P::Texto, ""}, {24, 12, P::Numerico, nullptr, "Conta"},
          {36, 2, P::Texto, ""}, {38, 12, P::Texto, nullptr, "NossoNumero"}, {50, 8, P::Texto, ""},
          {58, 1, P::Texto, nullptr, "Modalidade"}, {59, 1, P::Numerico, "1"}, {60, 1, P::Texto, ""},
          {61, 2, P::Numerico, nullptr, "Emissao"}, {63, 10, P::Texto, nullptr, "NumeroDocumento"},
          {73, 5, P::Texto, ""}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 5, P::Numerico, "00000"}, {106, 1, P::Texto, ""},
          {107, 2, P::Numerico, nullptr, "CodigoDocumento"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Numerico, "1"},
          {119, 8, P::Numerico, "00000000"}, {127, 15, P::Numerico, nullptr, "JurosDia"},
          {142, 1, P::Numerico, "1"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "NumeroDocumento25"},
          {221, 1, P::Numerico, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 1, P::Numerico, nullptr, "Baixa"}, {225, 3, P::Texto, ""}, {228, 2, P::Numerico, "09"},
          {230, 10, P::Numerico, "0000000000"}, {240, 1, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPFSacado"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 5, P::Numerico, nullptr, "CEP"},
          {134, 3, P::Numerico, nullptr, "SufixoCEP"}, {137, 15, P::Texto, nullptr, "Cidade"},
          {152, 2, P::Texto, nullptr, "UF"}, {154, 1, P::Numerico, nullptr, "TipoAvalista"},
          {155, 15, P::Numerico, nullptr, "CNPJCPFAvalista"}, {170, 40, P::Texto, nullptr, "NomeAvalista"},
          {210, 9, P::Numerico, "000000000"}, {219, 22, P::Texto, ""}});
const Campos kTrailerLote = {
    {1, 3, P::Numerico, "745"},        {4, 4, P::Numerico, "0001"},      {8, 1, P::Numerico, "5"},
    {9, 9, P::Texto, ""},              {18, 6, P::Numerico, nullptr, "Registros"},
    {24, 6, P::Numerico, nullptr, "Titulos"}, {30, 17, P::Numerico, nullptr, "Valor"},
    {47, 69, P::Numerico, "000000000000000000000000000000000000000000000000000000000000000000000"},
    {116, 125, P::Texto, ""},
};
const Campos kTrailerArquivo = {
    {1, 3, P::Numerico, "745"},        {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"},
    {9, 9, P::Texto, ""},              {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, nullptr, "Registros"},
    {30, 6, P::Numerico, "000000"},    {36, 205, P::Texto, ""},
};

std::string TipoInscricao240(const TFiscCedente& c) {
  return c.TipoInscricao == TFiscPessoa::pFisica ? "1" : c.TipoInscricao == TFiscPessoa::pJuridica ? "2" : "";
}

}  // namespace

std::span<const TFiscCampoCNAB> CitiBankRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '1': return kDetalhe400;
    case '2': return kMensagem400;
    case '7': return kAvalista400;
    case '9': return kTrailer400;
    default: return {};
  }
}
std::span<const TFiscCampoCNAB> CitiBankRegistro240(char registro) {
  switch (registro) {
    case 'A': return kHeaderArquivo;
    case 'L': return kHeaderLote;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'T': return kTrailerLote;
    case 'Z': return kTrailerArquivo;
    default: return {};
  }
}

TFiscBancoCitiBank::TFiscBancoCitiBank(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 5;
  Nome = "CITIBANK";
  Numero = 745;
  TamanhoMaximoNossoNum = 11;
  TamanhoAgencia = 5;
  TamanhoConta = 12;
  TamanhoCarteira = 3;
}

std::string TFiscBancoCitiBank::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorFinal(9);
  Modulo.SetDocumento(titulo.NossoNumero);
  Modulo.Calcular();
  return std::to_string(Modulo.DigitoFinal());
}

std::string TFiscBancoCitiBank::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoCitiBank::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string agencia = c.Agencia.size() > 5 ? c.Agencia.substr(c.Agencia.size() - 5) : c.Agencia;
  return agencia + (text::Trim(c.AgenciaDigito).empty() ? "" : "-") + c.AgenciaDigito + "/" + c.Conta +
         (text::Trim(c.ContaDigito).empty() ? "" : "-") + c.ContaDigito;
}

std::string TFiscBancoCitiBank::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string conta = text::OnlyDigits(c.Conta + c.ContaDigito);
  // Positions 5-13 of the free field are characters 2-10 of the account.
  if (conta.size() < 10)
    throw EFiscBoleto("Citibank: Conta \"" + c.Conta + "\" e dígito \"" + c.ContaDigito +
                      "\" com menos de 10 dígitos para o código de barras");
  const std::string livre = "3" + text::FitLeft(titulo.Carteira, 3, '0') + conta.substr(1, 9) +
                            (titulo.NossoNumero + CalcularDigitoVerificador(titulo)).substr(0, 12);
  const std::string semDigito = "7459" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + livre;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

TFiscTipoOcorrencia TFiscBancoCitiBank::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.tipo;
  return T::toRemessaRegistrar;
}
std::string TFiscBancoCitiBank::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo && o.descricao) return text::FitLeft(std::to_string(o.codigo), 2, '0');
  return {};
}
std::string TFiscBancoCitiBank::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo && o.descricao) return o.descricao;
  return {};
}

double TFiscBancoCitiBank::CalcularJurosDia(const TFiscTitulo& t) {
  const double valor = static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  switch (t.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjValorDia: return t.ValorMoraJuros;
    case TFiscCodigoJuros::cjTaxaMensal: return t.ValorMoraJuros * valor / 100 / 30;
    case TFiscCodigoJuros::cjValorMensal: return t.ValorMoraJuros / 30;
    case TFiscCodigoJuros::cjTaxaDiaria: return t.ValorMoraJuros * valor / 100;
    default: return 0;
  }
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoCitiBank::GerarRegistroHeader400(int, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  remessa.push_back(MontarRegistroCNAB(
      400, kHeader400,
      std::vector<std::string>{b.Cedente.Convenio, b.Cedente.Nome, FormatDateTimePattern(b.Relogio(), "ddmmyy")}));
}

std::string TFiscBancoCitiBank::MontaInstrucoesCNAB400(TFiscTitulo& t, int nRegistro) {
  if (t.Mensagem.size() < 2) return {};
  for (std::string& m : t.Mensagem) m = text::UpperAscii(dfe::texto::RetirarAcentos(m));
  const TFiscCedente& c = Boleto().Cedente;
  const bool banco = c.ResponEmissao == TFiscResponEmissao::tbBancoEmite;
  const std::string nosso = banco ? std::string(11, '0') : t.NossoNumero;
  const std::string digito = banco || t.NossoNumero.empty() ? "0" : CalcularDigitoVerificador(t);
  return MontarRegistroCNAB(
      400, kMensagem400,
      std::vector<std::string>{Mensagem(t, 1), Mensagem(t, 2), Mensagem(t, 3), Mensagem(t, 4),
                               t.DataDesconto2 > 0 ? D6(t.DataDesconto2) : "000000", Centavos(t.ValorDesconto2),
                               t.DataDesconto3 > 0 ? D6(t.DataDesconto3) : "000000", Centavos(t.ValorDesconto3),
                               ComoNumero(text::Trim(t.Carteira)), ComoNumero(c.Agencia), ComoNumero(c.Conta),
                               regras::ADireita(c.ContaDigito, 1), nosso, digito, Num(nRegistro + 1)});
}

void TFiscBancoCitiBank::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  const int64_t carteira = regras::InteiroOu(text::Trim(t.Carteira), 0);
  // One position carries the carteira: a larger number would shift the record.
  if (carteira > 9)
    throw EFiscBoleto(t.Identificacao() + ": Carteira \"" + t.Carteira +
                      "\" não cabe na posição 108 da remessa CNAB 400 do Citibank");
  const std::string especie = text::UpperAscii(text::Trim(t.EspecieDoc));
  const std::string codigoDoc = especie == "DM" ? "02" : especie == "DMI" ? "00" : "99";
  std::string avalistaOuMensagem;
  if (!s.SacadoAvalista.CNPJCPF.empty())
    avalistaOuMensagem =
        text::FitLeft(Doc(s.SacadoAvalista.CNPJCPF), 15, '0') + "  " + text::PadRight(s.SacadoAvalista.NomeAvalista, 43);
  else if (!t.Mensagem.empty())
    avalistaOuMensagem = t.Mensagem[0];
  remessa.push_back(MontarRegistroCNAB(
      400, kDetalhe400,
      std::vector<std::string>{
          "0" + DefineTipoInscricao(), Doc(c.CNPJCPF), c.Convenio, t.SeuNumero, codigoDoc, t.SeuNumero,
          t.DataDesconto2 > 0 ? D6(t.DataDesconto2) : "000000", Centavos(t.ValorDesconto2), Num(carteira), "01",
          t.NumeroDocumento, D6(t.Vencimento), Centavos(t.ValorDocumento), D6(t.DataDocumento),
          regras::InstrucoesProtestoBaixa(t, "01"), Vezes100(CalcularJurosDia(t)),
          t.DataDesconto >= DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "000000", Centavos(t.ValorDesconto),
          Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), regras::TipoSacado(t), Doc(s.CNPJCPF), s.NomeSacado,
          s.Logradouro + " " + s.Numero + " " + s.Complemento + " ", s.Bairro, s.CEP, s.Cidade, s.UF,
          avalistaOuMensagem, Num(static_cast<int64_t>(remessa.size()) + 1)}));
  const std::string mensagens = MontaInstrucoesCNAB400(t, static_cast<int>(remessa.size()));
  if (!mensagens.empty()) remessa.push_back(mensagens);
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  if (!a.NomeAvalista.empty()) {
    const bool banco = c.ResponEmissao == TFiscResponEmissao::tbBancoEmite;
    remessa.push_back(MontarRegistroCNAB(
        400, kAvalista400,
        std::vector<std::string>{
            text::Trim(a.Logradouro + " " + a.Numero + " " + a.Bairro),
            text::PadRight(text::OnlyDigits(a.CEP), 8, '0'), a.Cidade, a.UF, t.Carteira, text::OnlyDigits(c.Agencia),
            c.Conta, regras::ADireita(c.ContaDigito, 1), banco ? std::string(11, '0') : t.NossoNumero,
            regras::ADireita(banco || t.NossoNumero.empty() ? "0" : CalcularDigitoVerificador(t), 1),
            Num(static_cast<int64_t>(remessa.size()) + 1)}));
  }
}

void TFiscBancoCitiBank::LerRetorno400(const std::vector<std::string>& retorno) {
  // The full nosso número carries the digit: one position more while reading.
  const bool completo = Boleto().LerNossoNumeroCompleto;
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, TamanhoMaximoNossoNum + (completo ? 1 : 0));
  TFiscBancoClass::LerRetorno400(retorno);
}

void TFiscBancoCitiBank::LerRetorno400Transacao4(TFiscTitulo* titulo, const std::string& linha) {
  TFiscBancoClass::LerRetorno400Transacao4(titulo, linha);
  const std::string url = text::Trim(Campo(linha, 29, 77));
  const std::string txId = text::Trim(Campo(linha, 106, 35));
  if (titulo && !url.empty() && !txId.empty()) titulo->QrCode.PIXQRCodeDinamico(url, txId, *titulo);
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoCitiBank::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const DateTime agora = b.Relogio();
  const std::string conta = text::OnlyDigits(c.Conta);
  return MontarRegistroCNAB(240, kHeaderArquivo,
                            std::vector<std::string>{TipoInscricao240(c), Doc(c.CNPJCPF), c.CodigoCedente, conta,
                                                     c.Nome, FormatDateTimePattern(agora, "ddmmyyyy"),
                                                     FormatDateTimePattern(agora, "hhnnss"), Num(numeroRemessa)}) +
         "\r\n" +
         MontarRegistroCNAB(240, kHeaderLote,
                            std::vector<std::string>{TipoInscricao240(c), Doc(c.CNPJCPF), c.CodigoCedente, conta,
                                                     c.Nome, FormatDateTimePattern(agora, "ddmmyyyy")});
}

std::string TFiscBancoCitiBank::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  int64_t indice = 0;
  const auto& lista = b.ListadeBoletos();
  for (size_t i = 0; i < lista.size(); ++i)
    if (lista[i].get() == &t) indice = static_cast<int64_t>(i);
  std::string movimento = "01";
  for (const auto& m : kMovimento240)
    if (m.tipo == t.OcorrenciaOriginal.Tipo) movimento = m.codigo;
  const std::string especie = text::UpperAscii(text::Trim(t.EspecieDoc));
  const bool protesto = t.DataProtesto > 0 && t.DataProtesto > t.Vencimento;
  // The bank issues the slip for every value but the company's own issue.
  const std::string emissao = c.ResponEmissao == TFiscResponEmissao::tbCliEmite ? "2" : "1";
  const std::string tipoSacado =
      s.Pessoa == TFiscPessoa::pFisica ? "1" : s.Pessoa == TFiscPessoa::pJuridica ? "2" : "9";
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  const std::string docAvalista = Doc(a.CNPJCPF);
  const std::string tipoAvalista =
      docAvalista.find_first_not_of('0') == std::string::npos
          ? "0"
          : a.Pessoa == TFiscPessoa::pFisica ? "1" : a.Pessoa == TFiscPessoa::pJuridica ? "2" : "9";
  const std::string cep = text::FitLeft(text::OnlyDigits(s.CEP), 8, '0');
  const std::string endereco =
      text::Trim(s.Logradouro + (s.Numero.empty() ? std::string() : ", " + s.Numero));
  fValorTotalDocs += static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  const std::string conta = text::OnlyDigits(c.Conta);
  return MontarRegistroCNAB(
             240, kSegmentoP,
             std::vector<std::string>{
                 "745", Num(indice * 2 + 1), movimento, conta, t.NossoNumero + CalcularDigitoVerificador(t),
                 c.Modalidade.empty() ? std::string() : c.Modalidade.substr(0, 1), emissao + emissao,
                 t.NumeroDocumento, D8(t.Vencimento), Centavos(t.ValorDocumento),
                 especie == "DM" || especie == "DMI" ? "03" : "99", t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N",
                 D8(t.DataDocumento), Vezes100(t.ValorMoraJuros),
                 t.ValorDesconto != 0 ? D8(t.Vencimento) : "00000000", Centavos(t.ValorDesconto),
                 Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), t.NumeroDocumento, protesto ? "1" : "3",
                 protesto ? Num(regras::Dias(t.Vencimento, t.DataProtesto)) : "00",
                 t.DataBaixa != 0 && t.DataBaixa > t.Vencimento ? "1" : "2"}) +
         "\r\n" +
         MontarRegistroCNAB(
             240, kSegmentoQ,
             std::vector<std::string>{"745", Num(indice * 2 + 2), movimento, tipoSacado, Doc(s.CNPJCPF),
                                      s.NomeSacado, endereco, s.Bairro, cep.substr(0, 5), cep.substr(5, 3), s.Cidade,
                                      s.UF, tipoAvalista, docAvalista, a.NomeAvalista});
}

std::string TFiscBancoCitiBank::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  const int64_t n = static_cast<int64_t>(remessa.size());
  const std::string total = Num(static_cast<int64_t>(std::nearbyint(fValorTotalDocs * 100)));
  fValorTotalDocs = 0;
  return MontarRegistroCNAB(240, kTrailerLote, std::vector<std::string>{Num(n * 2), Num(n - 1), total}) + "\r\n" +
         MontarRegistroCNAB(240, kTrailerArquivo, std::vector<std::string>{Num(n * 2 + 2)});
}

}  // namespace quinvo::boleto
