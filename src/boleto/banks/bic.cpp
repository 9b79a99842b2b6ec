// Bic layout: Bradesco's slip, Bic's CNAB 400 remittance, HSBC's reasons.
#include "boleto/banks/bic.h"

#include "boleto/banks/hsbc_codes.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using Campos = std::vector<TFiscCampoCNAB>;
using T = TFiscTipoOcorrencia;
using cnab::Centavos;
using cnab::Num;
using cnab::Vezes100;

std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }
// Characters 2 and 3 of the modality: the two-digit modality code.
std::string Modalidade23(const TFiscCedente& c) { return c.Modalidade.size() > 1 ? c.Modalidade.substr(1, 2) : ""; }

struct TFiscOcorrenciaBic {
  int codigo;
  T tipo;
};
constexpr TFiscOcorrenciaBic kOcorrencias[] = {
    {2, T::toRetornoRegistroConfirmado},
    {3, T::toRetornoRegistroRecusado},
    {99, T::toRetornoRegistroRecusado},
    {6, T::toRetornoLiquidado},
    {9, T::toRetornoBaixadoViaArquivo},
    {10, T::toRetornoBaixadoInstAgencia},
    {11, T::toRetornoTituloEmSer},
    {12, T::toRetornoAbatimentoConcedido},
    {13, T::toRetornoAbatimentoCancelado},
    {14, T::toRetornoVencimentoAlterado},
    {15, T::toRetornoLiquidadoEmCartorio},
    {16, T::toRetornoTituloPagoEmCheque},
    {17, T::toRetornoLiquidadoAposBaixaOuNaoRegistro},
    {18, T::toRetornoAcertoDepositaria},
    {19, T::toRetornoRecebimentoInstrucaoProtestar},
    {20, T::toRetornoRecebimentoInstrucaoSustarProtesto},
    {21, T::toRetornoAcertoControleParticipante},
    {22, T::toRetornoTituloPagamentoCancelado},
    {23, T::toRetornoEncaminhadoACartorio},
    {24, T::toRetornoEntradaRejeitaCEPIrregular},
    {27, T::toRetornoBaixaRejeitada},
    {28, T::toRetornoDebitoTarifas},
    {29, T::toRetornoOcorrenciasDoSacado},
    {30, T::toRetornoAlteracaoOutrosDadosRejeitada},
    {32, T::toRetornoComandoRecusado},
    {33, T::toRetornoRecebimentoInstrucaoAlterarDados},
    {34, T::toRetornoRetiradoDeCartorio},
    {35, T::toRetornoDesagendamentoDebitoAutomatico},
};

struct TFiscEspecieBic {
  const char* sigla;
  const char* codigo;
};
constexpr TFiscEspecieBic kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"},
                                         {"CS", "04"}, {"ND", "11"}, {"DS", "12"}};

const Campos kHeader400 = {
    {1, 11, P::Texto, "01REMESSA02"},       {12, 15, P::Texto, "COBRANCA"},
    {27, 10, P::Numerico, nullptr, "CodigoTransmissao"}, {37, 7, P::Texto, ""},
    {44, 3, P::Numerico, nullptr, "Modalidade"}, {47, 30, P::Texto, nullptr, "Cedente"},
    {77, 3, P::Numerico, "320"},            {80, 15, P::Texto, "BICBANCO"},
    {95, 6, P::Numerico, nullptr, "Data"},  {101, 5, P::Numerico, "01600"},
    {106, 3, P::Texto, "BPI"},              {109, 7, P::Numerico, nullptr, "NumeroRemessa"},
    {116, 279, P::Texto, ""},               {395, 6, P::Numerico, "000001"},
};
// The 107 positions both detail records open with.
Campos Abertura(const char* registro) {
  return {{1, 1, P::Numerico, registro},
          {2, 2, P::Texto, nullptr, "TipoInscricao"},
          {4, 15, P::Numerico, nullptr, "CNPJCPF"},
          {19, 10, P::Texto, nullptr, "CodigoTransmissao"},
          {29, 34, P::Texto, ""},
          {63, 1, P::Numerico, "0"},
          {64, 7, P::Texto, nullptr, "NossoNumero"},
          {71, 37, P::Texto, ""}};
}
Campos Com(Campos c, std::initializer_list<TFiscCampoCNAB> resto) {
  c.insert(c.end(), resto);
  return c;
}
const Campos kDetalhe1 = Com(
    Abertura("1"),
    {{108, 1, P::Numerico, nullptr, "Carteira"},        {109, 2, P::Numerico, nullptr, "Movimento"},
     {111, 10, P::Texto, nullptr, "SeuNumero"},         {121, 6, P::Numerico, nullptr, "Vencimento"},
     {127, 13, P::Numerico, nullptr, "ValorDocumento"}, {140, 3, P::Numerico, "320"},
     {143, 5, P::Numerico, "00900"},                    {148, 2, P::Texto, nullptr, "Especie"},
     {150, 1, P::Texto, "N"},                           {151, 6, P::Numerico, nullptr, "DataDocumento"},
     {157, 4, P::Numerico, nullptr, "Instrucoes"},      {161, 13, P::Numerico, nullptr, "ValorMora"},
     {174, 6, P::Numerico, nullptr, "DataDesconto"},    {180, 13, P::Numerico, nullptr, "ValorDesconto"},
     {193, 13, P::Numerico, nullptr, "ValorIOF"},       {206, 13, P::Numerico, nullptr, "ValorAbatimento"},
     {219, 2, P::Numerico, nullptr, "TipoSacado"},      {221, 15, P::Numerico, nullptr, "CNPJCPFSacado"},
     {236, 40, P::Texto, nullptr, "NomeSacado"},        {276, 40, P::Texto, nullptr, "Endereco"},
     {316, 12, P::Texto, nullptr, "Bairro"},            {328, 8, P::Texto, nullptr, "CEP"},
     {336, 15, P::Texto, nullptr, "Cidade"},            {351, 2, P::Texto, nullptr, "UF"},
     {353, 1, P::Numerico, nullptr, "CodigoMulta"},     {354, 6, P::Numerico, nullptr, "DataMulta"},
     {360, 13, P::Numerico, nullptr, "Multa"},          {373, 19, P::Texto, ""},
     {392, 2, P::Texto, nullptr, "DiasProtesto"},       {394, 1, P::Numerico, "9"},
     {395, 6, P::Numerico, nullptr, "Sequencia"}});
const Campos kDetalhe2 = Com(Abertura("2"), {{108, 40, P::Texto, nullptr, "NomeSacado"},
                                             {148, 2, P::Texto, nullptr, "TipoAvalista"},
                                             {150, 15, P::Numerico, nullptr, "CNPJCPFAvalista"},
                                             {165, 230, P::Texto, ""},
                                             {395, 6, P::Numerico, nullptr, "Sequencia"}});
const Campos kTrailer400 = {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"}};

}  // namespace

std::span<const TFiscCampoCNAB> BicRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader400;
    case '1': return kDetalhe1;
    case '2': return kDetalhe2;
    case '9': return kTrailer400;
    default: return {};
  }
}

TFiscBancoBic::TFiscBancoBic(TFiscBanco* owner) : TFiscBancoClass(owner) {
  Digito = 2;
  Nome = "Bradesco";
  Numero = 237;
  TamanhoMaximoNossoNum = 6;
  TamanhoAgencia = 4;
  TamanhoConta = 7;
  TamanhoCarteira = 2;
}

std::string TFiscBancoBic::CalcularDigitoVerificador(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorFinal(7);
  Modulo.SetDocumento(titulo.Carteira + Modalidade23(c) + c.CodigoCedente + titulo.NossoNumero);
  Modulo.Calcular();
  return Modulo.ModuloFinal() == 1 ? "P" : std::to_string(Modulo.DigitoFinal());
}

std::string TFiscBancoBic::CalcularDigitoVerificadorArquivo(const TFiscTitulo& titulo) {
  Modulo.CalculoPadrao();
  Modulo.SetMultiplicadorFinal(9);
  Modulo.SetDocumento(Boleto().Cedente.Modalidade + titulo.NossoNumero);
  Modulo.Calcular();
  const int r = Modulo.ModuloFinal();
  return r == 0 || r == 10 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

std::string TFiscBancoBic::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  return titulo.Carteira + "/" + Modalidade23(c) + c.CodigoCedente + titulo.NossoNumero + "-" +
         CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoBic::MontarCampoCodigoCedente(const TFiscTitulo&) {
  const TFiscCedente& c = Boleto().Cedente;
  return c.Agencia + "-" + c.AgenciaDigito + "/" + c.Conta + "-" + c.ContaDigito;
}

std::string TFiscBancoBic::MontarCodigoBarras(const TFiscTitulo& titulo) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string conta = c.Conta.size() > 7 ? c.Conta.substr(c.Conta.size() - 7) : c.Conta;
  const std::string livre = text::FitLeft(text::OnlyDigits(c.Agencia), 4, '0') + titulo.Carteira + Modalidade23(c) +
                            c.CodigoCedente + titulo.NossoNumero + text::FitLeft(conta, 7, '0') + "0";
  // Carteira, modality and company code go as stored: any other width
  // would shift the bank's number out of its place.
  if (livre.size() != 25 || !text::AllDigits(livre))
    throw EFiscBoleto("Bic: Carteira \"" + titulo.Carteira + "\", Modalidade \"" + c.Modalidade +
                      "\" e Código do Cedente \"" + c.CodigoCedente +
                      "\" não formam o campo livre de 25 dígitos (Carteira 2, Modalidade 3, Código 3)");
  const std::string semDigito = "2379" + CalcularFatorVencimento(titulo.Vencimento) +
                                text::PadLeft(std::to_string(CentavosPar(titulo.ValorDocumento)), 10, '0') + livre;
  const std::string barras = semDigito.substr(0, 4) + CalcularDigitoCodigoBarras(semDigito) + semDigito.substr(4);
  ConferirCodigoBarras(barras, &titulo);
  return barras;
}

TFiscTipoOcorrencia TFiscBancoBic::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.tipo;
  return T::toRetornoOutrasOcorrencias;
}
std::string TFiscBancoBic::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo) return text::FitLeft(std::to_string(o.codigo), 2, '0');
  return "01";
}
std::string TFiscBancoBic::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  if (codigo == 33) return "33-Confirmação Pedido Alteração Outros Dados";
  return codigo == 1 ? std::string() : hsbc::DescricaoOcorrencia(codigo);
}
TFiscTipoOcorrencia TFiscBancoBic::CodOcorrenciaToTipoRemessa(int codigo) {
  return hsbc::CodOcorrenciaToTipoRemessa(codigo);
}
std::string TFiscBancoBic::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) {
  return hsbc::MotivoRejeicao(tipo, motivo);
}

// ---- CNAB 400 ---------------------------------------------------------------

void TFiscBancoBic::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  remessa.push_back(MontarRegistroCNAB(
      400, kHeader400,
      std::vector<std::string>{b.Cedente.CodigoTransmissao, b.Cedente.Modalidade, b.Cedente.Nome,
                               FormatDateTimePattern(b.Relogio(), "ddmmyy"), Num(numeroRemessa)}));
}

void TFiscBancoBic::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  const std::string tipoCedente =
      c.TipoInscricao == TFiscPessoa::pFisica ? "01" : c.TipoInscricao == TFiscPessoa::pJuridica ? "02" : "  ";
  const std::string nosso = c.ResponEmissao != TFiscResponEmissao::tbCliEmite && t.NossoNumero.empty()
                                ? "0"
                                : t.NossoNumero + CalcularDigitoVerificadorArquivo(t);
  // One position holds the carteira's code: only carteira 09 has one.
  const std::string carteira = regras::Pad2(t.Carteira);
  if (carteira != "09")
    throw EFiscBoleto(t.Identificacao() + ": Carteira \"" + t.Carteira + "\" sem código na remessa do Bic (use 09)");
  const std::string movimento = hsbc::TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  std::string especie = text::Trim(t.EspecieDoc);
  for (const auto& e : kEspecies)
    if (especie == e.sigla) especie = e.codigo;
  std::string instrucoes = regras::Pad2(t.Instrucao1) + regras::Pad2(t.Instrucao2);
  std::string diasProtesto;
  if (t.DataProtesto > 0 && t.DataProtesto > t.Vencimento) {
    instrucoes = "0700";
    diasProtesto = text::FitLeft(std::to_string(regras::Dias(t.Vencimento, t.DataProtesto)), 2, '0');
  } else if (movimento == "31") {
    instrucoes = "9999";
  }
  const std::string avalista = text::Trim(s.SacadoAvalista.NomeAvalista);
  const std::string digitosAvalista = text::OnlyDigits(avalista);
  const std::string tipoAvalista = avalista.empty() ? "  " : digitosAvalista.size() == 14 ? "02" : "01";
  const std::string doc = text::UpperLettersAndDigits(c.CNPJCPF);
  const int64_t seq = static_cast<int64_t>(remessa.size()) + 1;
  remessa.push_back(MontarRegistroCNAB(
      400, kDetalhe1,
      std::vector<std::string>{
          tipoCedente, doc, c.CodigoTransmissao, nosso, "4", movimento, t.SeuNumero, D6(t.Vencimento),
          Centavos(t.ValorDocumento), especie, D6(t.DataDocumento), instrucoes, Vezes100(t.ValorMoraJuros),
          t.DataDesconto >= DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "000000", Centavos(t.ValorDesconto),
          Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), regras::TipoSacado(t),
          text::UpperLettersAndDigits(s.CNPJCPF), s.NomeSacado, s.Logradouro + s.Numero, s.Bairro, text::OnlyDigits(s.CEP), s.Cidade,
          s.UF, t.PercentualMulta > 0 ? "2" : "3", D6(t.Vencimento + 1), Vezes100(t.PercentualMulta), diasProtesto,
          Num(seq)}));
  remessa.push_back(MontarRegistroCNAB(
      400, kDetalhe2,
      std::vector<std::string>{tipoCedente, doc, c.CodigoTransmissao, nosso, s.NomeSacado, tipoAvalista,
                               digitosAvalista, Num(seq + 1)}));
}

void TFiscBancoBic::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  remessa.push_back(
      MontarRegistroCNAB(400, kTrailer400, std::vector<std::string>{Num(static_cast<int64_t>(remessa.size()) + 1)}));
}

}  // namespace quinvo::boleto
