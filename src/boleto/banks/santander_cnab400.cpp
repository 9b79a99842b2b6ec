// Santander CNAB 400: header, per title a detail "1", a PIX record "8" when
// the beneficiary has a key and one or two message records "2", the
// trailer with the line count and the total, and the return reader.
#include <exception>
#include <string_view>

#include "boleto/banks/santander.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

std::string Data(TFiscData d) { return FormatarDataBoleto(d, "ddmmyy"); }
// Dates before 2000 (a zero date included) go as zeros.
std::string DataDesde2000(TFiscData d) { return d < DataBoleto(2000, 1, 1) ? "000000" : Data(d); }
std::string Doc14(std::string_view s) { return text::FitLeft(Doc(s), 14, '0'); }

// What Santander's CNAB 400 records are written from: the values worked
// out once per title (and the file's totals for the trailer).
struct TFiscRemessaSantander400 : cnab::TFiscContextoRemessa {
  int64_t Carteira = 0;  // the one-digit carteira code
  std::string Digito, Especie, DiasProtesto, TipoSacado;
  std::string Transmissao;  // the transmission code, trimmed
  std::string UltimoConta;  // the account's last digit
  size_t PrimeiraMensagem = 0;
  int64_t Linhas = 0;  // trailer: lines before it
  TFiscMoeda Total = 0;
};
using X = TFiscRemessaSantander400;
const X& Dados(const C& c) { return static_cast<const X&>(c); }

std::string Mensagem(const C& x, size_t i) {
  i += Dados(x).PrimeiraMensagem;
  return i < x.T().Mensagem.size() ? dfe::texto::RetirarAcentos(x.T().Mensagem[i]) : std::string();
}
std::string UltimoConta(const C& x) { return Dados(x).UltimoConta; }
std::string Transmissao(const C& x) { return Dados(x).Transmissao; }

const Registro kHeader(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 15, P::TextoLivre, "COBRANCA"},
    {27, 20, P::Numerico, "CodigoTransmissao", [](const C& x) { return x.Cedente.CodigoTransmissao; }},
    {47, 30, P::TextoLivre, "Cedente", fonte::NomeCedente}, {77, 3, P::Numerico, "033"}, {80, 15, P::TextoLivre, "SANTANDER"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6}, {101, 16, P::Numerico, "0000000000000000"},
    {117, 275, P::TextoLivre, ""}, {392, 3, P::Numerico, "000"}, {395, 6, P::Numerico, "000001"},
});

const Registro kDetalhe(400, {
    {1, 1, P::Numerico, "1"},
    {2, 2, P::Numerico, "TipoInscricao", [](const C& x) {
       return std::string(x.Cedente.TipoInscricao == TFiscPessoa::pJuridica ? "02" : "01"); }},
    {4, 14, P::Numerico, "CNPJCPF", [](const C& x) { return Doc14(x.Cedente.CNPJCPF); }},
    {18, 20, P::TextoLivre, "CodigoTransmissao", [](const C& x) {
       const std::string& t = Dados(x).Transmissao;
       return text::FitRight(t, 20, '0'); }},
    {38, 25, P::TextoLivre, "SeuNumero", fonte::SeuNumero},
    {63, 7, P::Numerico, "NossoNumero", [](const C& x) { return text::FitLeft(Ultimos(x.T().NossoNumero, 7), 7, '0'); }},
    {70, 1, P::Numerico, "DigitoNossoNumero", [](const C& x) { return Dados(x).Digito; }},
    {71, 6, P::Numerico, "DataAbatimento", [](const C& x) { return DataDesde2000(x.T().DataAbatimento); }},
    {77, 1, P::TextoLivre, ""},
    {78, 1, P::Numerico, "CodigoMulta", [](const C& x) { return std::string(x.T().PercentualMulta > 0 ? "4" : "0"); }},
    {79, 4, P::Numerico, "PercentualMulta", [](const C& x) { return Vezes100(x.T().PercentualMulta); }},
    {83, 2, P::Numerico, "00"}, {85, 13, P::Numerico, "0000000000000"}, {98, 4, P::TextoLivre, ""},
    {102, 6, P::Numerico, "DataMulta", [](const C& x) { return D6(x.T().DataMulta); }},
    {108, 1, P::Numerico, "Carteira", [](const C& x) { return Num(Dados(x).Carteira); }},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", fonte::NumeroDocumento},
    {121, 6, P::Numerico, "Vencimento", [](const C& x) { return D6(x.T().Vencimento); }},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento}, {140, 3, P::Numerico, "033"},
    {143, 5, P::Numerico, "AgenciaCobradora", [](const C& x) {
       return Dados(x).Carteira == 5 ? text::OnlyDigits(x.Cedente.Agencia) + x.Cedente.AgenciaDigito : std::string("00000"); }},
    // Right-aligned with blanks: a species outside the bank's list goes as
    // the title holds it, which need not be a number.
    {148, 2, P::BrancosEsquerda, "Especie", [](const C& x) { return text::UpperAscii(Dados(x).Especie); }},
    {150, 1, P::TextoLivre, "N"},
    {151, 6, P::Numerico, "DataDocumento", [](const C& x) { return D6(x.T().DataDocumento); }},
    {157, 2, P::Numerico, "Instrucao1", [](const C& x) { return text::Trim(x.T().Instrucao1); }},
    {159, 2, P::Numerico, "Instrucao2", [](const C& x) { return text::Trim(x.T().Instrucao2); }},
    {161, 13, P::Numerico, "MoraJuros", [](const C& x) { return Vezes100(x.T().ValorMoraJuros); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) { return DataDesde2000(x.T().DataDesconto); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto}, {193, 13, P::Numerico, "ValorIOF", fonte::ValorIOF},
    {206, 13, P::Numerico, "ValorAbatimento", fonte::ValorAbatimento},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return Dados(x).TipoSacado; }},
    {221, 14, P::Numerico, "CNPJCPFSacado", [](const C& x) { return Doc14(x.S().CNPJCPF); }},
    {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 40, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero; }},
    {315, 12, P::TextoLivre, "Bairro", fonte::Bairro}, {327, 8, P::TextoLivre, "CEP", fonte::CEP},
    {335, 15, P::TextoLivre, "Cidade", fonte::Cidade}, {350, 2, P::TextoLivre, "UF", fonte::UF}, {352, 30, P::TextoLivre, ""},
    {382, 2, P::TextoLivre, " I"}, {384, 1, P::TextoLivre, "Conta", UltimoConta},
    {385, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito}, {386, 6, P::TextoLivre, ""},
    {392, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Dados(x).DiasProtesto; }}, {394, 1, P::TextoLivre, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// The record "8" payment kind (the minimum-only kind has no code of its
// own in the layout: it goes as a range whose bounds are the amount).
std::string TipoPagamento(TTipo_Pagamento tipo) {
  switch (tipo) {
    case TTipo_Pagamento::tpAceita_Qualquer_Valor: return "01";
    case TTipo_Pagamento::tpNao_Aceita_Valor_Divergente: return "03";
    default: return "02";
  }
}

const Registro kPix(400, {
    {1, 1, P::Numerico, "8"},
    {2, 2, P::Numerico, "TipoPagamento", [](const C& x) { return TipoPagamento(x.T().TipoPagamento); }},
    {4, 2, P::Numerico, "QtdeParcelas", [](const C& x) { return Num(x.T().QtdeParcelas); }},
    {6, 1, P::Numerico, "2"}, {7, 13, P::Numerico, "ValorMaximo", fonte::ValorDocumento},
    {20, 5, P::Numerico, "00000"}, {25, 13, P::Numerico, "ValorMinimo", fonte::ValorDocumento},
    {38, 5, P::Numerico, "00000"},
    {43, 1, P::Numerico, "TipoChave", [](const C& x) { return SantanderTipoChavePIX(x.Cedente.PIX.TipoChavePIX); }},
    {44, 77, P::TextoLiteral, "Chave", [](const C& x) { return x.Cedente.PIX.Chave; }},
    {121, 35, P::TextoLiteral, "TxId", [](const C& x) { return x.T().QrCode.txId; }},
    {156, 239, P::TextoLivre, ""}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

const Registro kMensagem(400, {
    {1, 1, P::Numerico, "2"}, {2, 16, P::TextoLivre, ""}, {18, 20, P::Numerico, "CodigoTransmissao", Transmissao},
    {38, 10, P::TextoLivre, ""}, {48, 2, P::Numerico, "01"},
    {50, 50, P::TextoLivre, "Mensagem1", [](const C& x) { return Mensagem(x, 0); }}, {100, 2, P::Numerico, "02"},
    {102, 50, P::TextoLivre, "Mensagem2", [](const C& x) { return Mensagem(x, 1); }}, {152, 2, P::Numerico, "02"},
    {154, 50, P::TextoLivre, "Mensagem3", [](const C& x) { return Mensagem(x, 2); }}, {204, 179, P::TextoLivre, ""},
    {383, 1, P::TextoLivre, "I"}, {384, 1, P::Numerico, "Conta", UltimoConta},
    {385, 1, P::Numerico, "ContaDigito", fonte::ContaDigito}, {386, 9, P::TextoLivre, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

const Registro kTrailer(400, {
    {1, 1, P::Numerico, "9"},
    {2, 6, P::Numerico, "QuantidadeLinhas", [](const C& x) { return Num(Dados(x).Linhas + 1); }},
    {8, 13, P::Numerico, "ValorTotal", [](const C& x) { return Centavos(Dados(x).Total); }},
    {21, 374, P::Numerico, "0"}, {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

// Every line goes upper-cased in its letters a to z (accented letters as
// they are; the remittance's own option removes accents). The PIX record's
// key and transaction id keep their case: both are case-sensitive and an
// upper-cased one names another charge.
void Acrescentar(const Registro& r, X& x, std::vector<std::string>& remessa) {
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  const std::string linha = r.Montar(x);
  remessa.push_back(&r == &kPix ? linha : text::UpperAscii(linha));
}

X Contexto(TFiscBancoSantander& banco, TFiscBoleto& b, const std::vector<std::string>& remessa) {
  X x{{banco, b, b.Cedente}};
  x.Banco = banco.Numero;
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  return x;
}

// ---- return records --------------------------------------------------------

TFiscBancoSantander& Santander(Y& x) { return static_cast<TFiscBancoSantander&>(x.Layout); }

// The reasons (three of three digits) when the field before them says
// there are any.
void Motivos400(Y& x) {
  TFiscTitulo& t = x.T();
  if (InteiroOuZero(Campo(x.Linha, 135, 2)) <= 0) return;
  for (size_t p = 137; p <= 143; p += 3) {
    const std::string motivo(Campo(x.Linha, p, 3));
    if (motivo == "   " || motivo.empty()) continue;
    t.MotivoRejeicaoComando.push_back(motivo);
    t.DescricaoMotivoRejeicaoComando.push_back(
        Santander(x).CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(InteiroOuZero(motivo))));
  }
}
constexpr cnab::TFiscCampoLido kDetalheLido[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    // 7 digits, or 8 with the check digit when the whole number is read.
    {63, 8, [](Y& x, std::string_view v) {
       if (!x.Boleto.LerNossoNumeroCompleto) v = v.substr(0, 7);
       x.T().NossoNumero = text::PadLeft(text::OnlyDigits(v), 12, '0'); }},
    {108, 1, [](Y& x, std::string_view v) {
       x.T().Carteira = cnab::NormalizarCarteira(v, Santander(x).TamanhoCarteira); }},
    {109, 2, [](Y& x, std::string_view v) {
       x.T().OcorrenciaOriginal.Tipo = Santander(x).CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(v))); }},
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {147, 6, para::Data6<&TFiscTitulo::Vencimento>},
    {153, 13, para::Valor<&TFiscTitulo::ValorDocumento>},
    {174, 2, [](Y& x, std::string_view v) { x.T().EspecieDoc = Santander(x).CodEspecieDocToTipo(std::string(v)); }},
    {176, 13, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {189, 13, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    // Interest and the late fee together.
    {202, 13, [](Y& x, std::string_view) {
       x.T().ValorMoraJuros =
           static_cast<double>(cnab::ValorOuZero(x.Linha, 202, 13) + cnab::ValorOuZero(x.Linha, 267, 13)) /
           kMoedaUnidade; }},
    {215, 13, para::Valor<&TFiscTitulo::ValorIOF>},
    {228, 13, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {241, 13, para::Valor<&TFiscTitulo::ValorDesconto>},
    {254, 13, para::Valor<&TFiscTitulo::ValorRecebido>},
    {280, 13, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
    {294, 1, [](Y& x, std::string_view v) { x.T().Aceite = v == "N" ? TFiscAceiteTitulo::atNao : TFiscAceiteTitulo::atSim; }},
    {296, 6, [](Y& x, std::string_view v) {
       if (InteiroOuZero(v) != 0) x.T().DataCredito = cnab::Data6(v, 1); }},
    {302, 36, [](Y& x, std::string_view v) { x.T().Sacado.NomeSacado = std::string(v); }},
};
// The PIX location and id of the title read before.
void Pix400(Y& x) {
  const std::string url = text::Trim(Campo(x.Linha, 3, 77));
  const std::string txId = text::Trim(Campo(x.Linha, 80, 35));
  if (url.empty() || txId.empty()) return;
  SantanderQrCode(x.Boleto.Cedente, x.T(), url, txId);
}
constexpr cnab::TFiscRegistroLido kRetorno400[] = {
    {"1", true, kDetalheLido, Motivos400},
    {"2", false, {}, Pix400},
};

}  // namespace

std::span<const TFiscCampoCNAB> SantanderRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader}, {'1', kDetalhe}, {'8', kPix}, {'2', kMensagem}, {'9', kTrailer}});
}

std::string TFiscBancoSantander::DefineCodigoCarteira(const TFiscTitulo& t) {
  const std::string carteira = text::Trim(t.Carteira);
  const bool simples = carteira == "101" || carteira == "005";
  if (simples && Boleto().Cedente.ResponEmissao == TFiscResponEmissao::tbBancoEmite) return "1";
  static const std::pair<const char*, const char*> kCodigos[] = {
      {"101", "5"}, {"005", "5"}, {"201", "6"}, {"006", "6"}, {"102", "4"}, {"004", "4"}};
  for (const auto& [de, para] : kCodigos)
    if (carteira == de) return para;
  return carteira.empty() ? "0" : carteira.substr(0, 1);
}

void TFiscBancoSantander::GerarRegistroHeader400(int /*numeroRemessa*/, std::vector<std::string>& remessa) {
  FvTotalTitulos = 0;
  X x = Contexto(*this, Boleto(), remessa);
  Acrescentar(kHeader, x, remessa);
}

void TFiscBancoSantander::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto(), remessa);
  x.Titulo = &t;
  x.Carteira = InteiroOuZero(DefineCodigoCarteira(t));
  FvTotalTitulos += t.ValorDocumento;
  x.Digito = CalcularDigitoVerificador(t);
  x.Movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  x.Especie = DefineEspecieDoc(t);
  x.DiasProtesto = DefineInstrucoesProtesto(t);  // may store "06" in an instruction
  x.TipoSacado = DefineTipoSacado(t);
  x.Transmissao = text::Trim(x.Cedente.CodigoTransmissao);
  const std::string conta = text::Trim(x.Cedente.Conta);
  x.UltimoConta = conta.empty() ? "" : conta.substr(conta.size() - 1);
  auto adicionar = [&](const Registro& r) { Acrescentar(r, x, remessa); };
  adicionar(kDetalhe);
  if (x.Cedente.PIX.TipoChavePIX != TFiscPIXTipoChave::tchNenhuma) adicionar(kPix);
  adicionar(kMensagem);
  x.PrimeiraMensagem = 3;
  if (!Mensagem(x, 0).empty() || !Mensagem(x, 1).empty() || !Mensagem(x, 2).empty()) adicionar(kMensagem);
}

void TFiscBancoSantander::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  X x = Contexto(*this, Boleto(), remessa);
  // The last line's number: its last six characters (a line may hold
  // characters of more than one byte before them).
  const std::string& anterior = remessa.empty() ? std::string() : remessa.back();
  x.Linhas = InteiroOuZero(anterior.size() < 6 ? anterior : anterior.substr(anterior.size() - 6));
  x.Total = FvTotalTitulos;
  Acrescentar(kTrailer, x, remessa);
}

void TFiscBancoSantander::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 77, 3));
  const int64_t numeroBanco = !banco.empty() && text::AllDigits(banco) ? InteiroOuZero(banco) : -1;
  if (numeroBanco != 33 && numeroBanco != 353)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  cnab::ConferirTrailer(retorno, 2, 1, b.NomeArqRetorno);

  // The company's agency, account and document come from the first detail;
  // a return without one leaves them as they are (blanks would wipe them).
  std::string detalhe;
  for (size_t i = 1; i + 1 < retorno.size() && detalhe.empty(); ++i)
    if (retorno[i].starts_with("1")) detalhe = retorno[i];
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const TFiscData data = cnab::Data6(header, 95);
  const std::string codigo(Campo(header, 109, 9));
  const std::string agencia = text::Trim(Campo(detalhe, 18, 4));
  const std::string conta =
      text::PadLeft(text::OnlyDigits(text::Trim(Campo(detalhe, 22, 8)) + std::string(Campo(detalhe, 384, 1))), 11, '0');
  const std::string contaDigito(Campo(detalhe, 385, 1));
  const bool fisica = InteiroOuZero(Campo(detalhe, 2, 2)) == 1;
  const std::string documento = text::Trim(fisica ? Campo(detalhe, 7, 11) : Campo(detalhe, 4, 14));

  b.DataArquivo = data;
  b.DataCreditoLanc = data;
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 392, 3)));
  if (!detalhe.empty()) ValidarDadosRetorno(agencia, conta, documento, false);
  TFiscCedente& c = b.Cedente;
  c.Nome = nome;
  if (!detalhe.empty()) {
    SantanderDocumentoCedente(c, fisica, documento);
    c.SetAgencia(agencia);
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
  }
  c.CodigoCedente = codigo;

  b.LimparTitulos();
  cnab::TFiscContextoRetorno x{*this, b};
  // An amount that is not a number reads as 0.
  x.ValorIlegivelZero = true;
  cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 1, 1, kRetorno400, x);
}

void SantanderDocumentoCedente(TFiscCedente& c, bool fisica, const std::string& documento) {
  // The kind tells the setter which document it checks; an invalid one
  // raises and leaves the company as it was.
  const TFiscPessoa anterior = c.TipoInscricao;
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  try {
    c.SetCNPJCPF(documento);
  } catch (const std::exception& e) {
    // The validator's own message, as the slip layer's error.
    c.TipoInscricao = anterior;
    throw EFiscBoleto(e.what());
  }
}

void SantanderQrCode(const TFiscCedente& c, TFiscTitulo& t, const std::string& url, const std::string& txId) {
  // The code is built when the beneficiary has what a BR Code needs; the
  // location and id are kept either way.
  if (text::Trim(c.Nome).empty() || text::Trim(c.Cidade).empty()) {
    t.QrCode.url = url;
    t.QrCode.txId = txId;
  } else {
    t.QrCode.PIXQRCodeDinamico(url, txId, t);
  }
}

}  // namespace quinvo::boleto
