/*
 * Turns raw input into the values a title and its beneficiary store, and hands a single title to
 * its slip component for printing, PDF or e-mail. Setters that need a bank's widths or accepted
 * codes get its layout through Layout, which raises without a slip component, so the component and
 * its bank come before the values. The protest and negativation setters and SetVencimento meet in
 * AcertarPar, which derives a date from a day count or the reverse. LerNossoNumero and LerQrCode
 * may store the web service's answer in the title, so these reads can change it. The output
 * methods pass ConferirImpressao before they look up the title's index.
 */
#include "boleto/core/titulo.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <utility>

#include "boleto/core/banco.h"
#include "boleto/core/banco_class.h"
#include "boleto/core/boleto.h"
#include "dfe/validators/validator.h"
#include "boleto/pix/br_code.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

TFiscData DataBoleto(int ano, int mes, int dia) {
  using namespace std::chrono;
  // The month must be 1 to 12. A day past the month's end runs on into the next one: 30 February
  // 2023 counts as 2 March. 1 January 1900 gives 2.
  const sys_days d{year{ano} / month{static_cast<unsigned>(mes)} / day{static_cast<unsigned>(dia)}};
  const sys_days origem{year{1899} / December / 30};
  return static_cast<TFiscData>((d - origem).count());
}

std::string FormatarDataBoleto(TFiscData data, std::string_view padrao) {
  using namespace std::chrono;
  const local_days origem{year{1899} / December / 30};
  // The cast drops the time of day, so 45000.75 formats as day 45000.
  const DateTime dia = origem + days{static_cast<int64_t>(data)};
  return FormatDateTimePattern(dia, padrao);
}

double ArredondarCentavos(double valor) {
  // Works on the magnitude and puts the sign back at the end, so a negative value rounds as the
  // mirror of the positive one.
  const long double centavos = std::fabs(static_cast<long double>(valor)) * 100;
  long double inteiro = std::floor(centavos);
  const long double resto = centavos - inteiro;
  constexpr long double kTolerancia = 0.00001L;
  // A decimal half is rarely exact in binary, hence the tolerance. 1.015 comes out a hair off
  // 101.5 cents and still counts as a half; 101 is odd, so it becomes 1.02. 1.005 stays at 100
  // cents, which is even.
  if (resto > 0.5L + kTolerancia || (std::fabs(resto - 0.5L) <= kTolerancia && std::fmod(inteiro, 2.0L) != 0))
    inteiro += 1;
  const double r = static_cast<double>(inteiro / 100);
  return valor < 0 ? -r : r;
}

void TFiscBoletoPIXQRCode::PIXQRCodeDinamico(const std::string& aUrl, const std::string& aTxId,
                                             const TFiscTitulo& titulo) {
  if (aUrl.empty() || aTxId.empty()) throw EFiscBoleto("URL e TXID é obrigatório!");
  const TFiscCedente& c = titulo.FiscBoleto->Cedente;
  TFiscPIXQRCodeDinamico qr;
  qr.SetIgnoreErrors(true);
  qr.SetMerchantName(c.Nome);
  qr.SetMerchantCity(c.Cidade);
  // A CEP kept as a number loses its leading zero; padding restores it, so "1310100" becomes
  // "01310100".
  qr.SetPostalCode(text::PadLeft(text::Trim(c.CEP), 8, '0'));
  qr.SetURL(aUrl);
  // Stored before the build, so the location and id remain even when no code text can be made.
  url = aUrl;
  txId = aTxId;
  // The builder's faults are ignored: a code it refuses to build (no
  // beneficiary name or city) leaves no text.
  try {
    emv = qr.AsString();
  } catch (const EFiscPixException&) {
    emv.clear();
  }
}

std::string TFiscTitulo::Identificacao() const {
  if (!NumeroDocumento.empty()) return "Título " + NumeroDocumento;
  if (!NossoNumero.empty()) return "Título de nosso número " + NossoNumero;
  return "Título sem número";
}

}  // namespace quinvo::boleto

namespace quinvo::boleto {

namespace {

TFiscBancoClass& Layout(TFiscBoleto* boleto) {
  // Gives callers an exception with a message instead of a null dereference.
  if (!boleto) throw EFiscBoleto("Título sem componente de boleto");
  return boleto->Banco().BancoClass();
}

std::string SoDigitos(const std::string& v) {
  std::string r;
  for (char c : v)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

// The trimmed text as a number when it is all digits (optionally signed),
// else nothing.
std::optional<long long> Inteiro(const std::string& v) {
  const std::string t = text::Trim(v);
  // Any 18 characters fit a long long, so stoll below cannot overflow. Longer text counts as not a
  // number, and the callers then keep it as given.
  if (t.empty() || t.size() > 18) return std::nullopt;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return std::nullopt;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return std::nullopt;
  return std::stoll(t);
}

// Monday to Friday (day 0, 1899-12-30, was a Saturday).
bool DiaUtil(TFiscData d) {
  const long long n = static_cast<long long>(std::floor(d));
  // Day 0 gives 5, Saturday. C++ keeps the sign of a remainder, so 7 is added and the remainder
  // taken again for dates before the origin: day -6 gives -1, then 6, Sunday. Holidays are not
  // considered.
  const long long semana = ((n + 5) % 7 + 7) % 7;  // 0 Monday .. 6 Sunday
  return semana < 5;
}

TFiscData PrimeiroDiaUtil(TFiscData d) {
  while (!DiaUtil(d)) d += 1;
  return d;
}

// Keeps a date and a day count after the due date in step: a date gives the
// count, else a count gives the date.
void AcertarPar(TFiscData vencimento, TFiscData& data, int& dias, TFiscTipoDiasIntrucao tipo) {
  // Without a due date the pair stays as entered; SetVencimento runs this again once there is one.
  if (vencimento <= 0) return;
  const bool uteis = tipo == TFiscTipoDiasIntrucao::diUteis;
  // The date wins when both are set, so a caller that wants the count to decide must zero the date
  // first.
  if (data > 0) {
    if (uteis) {
      int n = 0;
      // The due date itself is not counted, the final date is. Due on Friday, day 6, with the date
      // on Wednesday, day 11: 7 and 8 are the weekend, so the count is 3.
      for (TFiscData d = std::floor(vencimento) + 1; d <= data; d += 1)
        if (DiaUtil(d)) ++n;
      dias = n;
    } else {
      dias = static_cast<int>(std::trunc(std::fabs(data - vencimento)));
    }
  } else if (dias > 0) {
    if (uteis) {
      TFiscData d = vencimento;
      // The reverse of the count above: from Friday, day 6, three steps land on 9, 10 and 11.
      for (int k = 0; k < dias; ++k) d = PrimeiroDiaUtil(d + 1);
      data = d;
    } else {
      data = vencimento + dias;
    }
  }
}

}  // namespace

void TFiscCedente::SetCNPJCPF(const std::string& valor) {
  if (valor == CNPJCPF) return;
  std::string kept;
  // The unsigned char matters: isalnum is undefined for the negative values a plain char may hold
  // for accented bytes.
  for (unsigned char c : valor)
    if (std::isalnum(c)) kept += static_cast<char>(std::toupper(c));
  // Input with no letter or digit clears the document instead of failing validation.
  if (kept.empty()) {
    CNPJCPF.clear();
    return;
  }
  // TipoInscricao decides the width here, so set it before the document.
  const bool cpf = TipoInscricao == TFiscPessoa::pFisica || kept.size() == 11;
  const size_t largura = cpf ? 11 : 14;
  dfe::TFiscValidador v;
  v.SetTipoDocto(cpf ? dfe::TFiscValTipoDocto::docCPF : dfe::TFiscValTipoDocto::docCNPJ);
  v.SetIgnorarChar("./-");
  v.SetRaiseExcept(true);
  // Keeps the rightmost characters, which drops zeros padded on the left: for a CPF,
  // "00012345678909" becomes "12345678909".
  v.SetDocumento(kept.size() > largura ? kept.substr(kept.size() - largura) : kept);
  v.Validar();
  CNPJCPF = v.Formatar();
}

void TFiscCedente::SetConta(const std::string& valor) {
  if (valor == Conta) return;
  const auto n = Inteiro(valor);
  // Rewriting the number drops old padding first: with a width of 5, "000123" becomes "00123".
  // Zero or text such as "12-3" never asks for the layout, so it needs no slip component.
  Conta = (n && *n != 0) ? text::PadLeft(std::to_string(*n), Layout(FiscBoleto).TamanhoConta, '0') : valor;
}

void TFiscCedente::SetAgencia(const std::string& valor) {
  if (valor == Agencia) return;
  const auto n = Inteiro(valor);
  Agencia = (n && *n != 0) ? text::PadLeft(std::to_string(*n), Layout(FiscBoleto).TamanhoAgencia, '0') : valor;
}

std::string TFiscOcorrencia::CodigoBanco() const { return Layout(fTitulo->FiscBoleto).TipoOcorrenciaToCod(Tipo); }

std::string TFiscOcorrencia::Descricao() const {
  return Layout(fTitulo->FiscBoleto).TipoOcorrenciaToDescricao(Tipo);
}

void TFiscTitulo::SetNossoNumero(const std::string& valor) {
  const std::string digitos = SoDigitos(valor);
  // The width may depend on the carteira, the digits and the agreement, so set Carteira and
  // Convenio before the number.
  const int largura = Layout(FiscBoleto).CalcularTamMaximoNossoNumero(Carteira, digitos, FiscBoleto->Cedente.Convenio);
  if (static_cast<int>(digitos.size()) > largura)
    throw EFiscBoleto("Tamanho Máximo do Nosso Número é: " + std::to_string(largura));
  // With a width of 8, "12-345" becomes "00012345". Input without digits becomes all zeros, which
  // LerNossoNumero treats as not yet numbered.
  NossoNumero = text::PadLeft(digitos, static_cast<size_t>(largura), '0');
}

TFiscBoletoRetornoWS& TFiscTitulo::RetornoWeb() {
  if (!fRetornoWeb) fRetornoWeb = std::make_unique<TFiscBoletoRetornoWS>();
  return *fRetornoWeb;
}

const TFiscBoletoRetornoWS& TFiscTitulo::RetornoWeb() const {
  // One empty answer serves all titles. A reference to it does not follow an answer created later,
  // so read again after a change.
  static const TFiscBoletoRetornoWS kSemResposta;
  return fRetornoWeb ? *fRetornoWeb : kSemResposta;
}

void TFiscTitulo::CarregaLogoEmp(TFiscFiguraLogo& figura) const {
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  if (!ArquivoLogoEmp.empty() && std::filesystem::is_regular_file(ArquivoLogoEmp, ec)) figura.LoadFromFile(ArquivoLogoEmp);
}

const std::string& TFiscTitulo::LerNossoNumero() {
  const int largura = Layout(FiscBoleto).CalcularTamMaximoNossoNumero(Carteira, NossoNumero, FiscBoleto->Cedente.Convenio);
  // With a width of 8, "0" and "00000000" count as zeroed, "000" does not. The max keeps a
  // negative width from turning into a huge size.
  const bool zerado = NossoNumero == "0" || NossoNumero == std::string(static_cast<size_t>(std::max(largura, 0)), '0');
  // as_const picks the reading overload; the other would allocate an answer just to look at it.
  const std::string& doBanco = std::as_const(*this).RetornoWeb().DadosRet.TituloRet.NossoNumero;
  if (zerado && !doBanco.empty()) NossoNumero = doBanco;
  return NossoNumero;
}

const TFiscBoletoPIXQRCode& TFiscTitulo::LerQrCode() {
  const TFiscBoletoTituloRet& web = std::as_const(*this).RetornoWeb().DadosRet.TituloRet;
  // A title without a code of its own takes the web return's; one whose
  // web return has none of the three keeps the location and id a return
  // file gave it.
  if (QrCode.emv.empty() && !(web.EMV.empty() && web.URL.empty() && web.TxId.empty())) {
    // The three are copied together, so a web code is not paired with another code's location or
    // id.
    QrCode.emv = web.EMV;
    QrCode.url = web.URL;
    QrCode.txId = web.TxId;
  }
  return QrCode;
}

void TFiscTitulo::SetCarteira(const std::string& valor) {
  if (valor == Carteira) return;
  const auto n = Inteiro(valor);
  if (n && *n > 0) {
    // With a width of 3, "9" becomes "009".
    const size_t largura = static_cast<size_t>(std::max(Layout(FiscBoleto).TamanhoCarteira, 0));
    // Exactly the bank's width: a layout without a carteira (no bank
    // chosen) keeps none.
    Carteira = text::PadLeft(std::to_string(*n), largura, '0').substr(0, largura);
  } else {
    // Zero, empty text and codes with letters are kept as given, without asking the bank.
    Carteira = valor;
  }
}

void TFiscTitulo::SetCodigoMora(const std::string& valor) {
  if (valor == CodigoMora) return;
  // Searching for empty text succeeds at position 0, so it has to be refused separately.
  if (valor.empty() || Layout(FiscBoleto).CodigosMoraAceitos.find(valor) == std::string::npos)
    throw EFiscBoleto("Código de Mora/Juros informado não é permitido para este banco!");
  CodigoMora = valor;
}

void TFiscTitulo::SetCodigoGeracao(const std::string& valor) {
  if (valor == CodigoGeracao) return;
  // When the bank issues the slips, any three-character code passes without a look at the layout's
  // list.
  const bool doBanco = valor.size() == 3 && FiscBoleto &&
                       FiscBoleto->Cedente.ResponEmissao == TFiscResponEmissao::tbBancoEmite;
  if (!doBanco && (valor.empty() || Layout(FiscBoleto).CodigosGeracaoAceitos.find(valor) == std::string::npos))
    throw EFiscBoleto("Código de Geração Inválido!");
  CodigoGeracao = valor;
}

void TFiscTitulo::SetValorDocumento(TFiscMoeda valor) {
  // Ten-thousandths to cents: the remainder of 100 decides.
  TFiscMoeda centavos = valor / 100;
  TFiscMoeda resto = valor % 100;
  // Division truncates toward zero, so a negative remainder is moved into 0 to 99 before the half
  // test. -150 gives -1 and -50, then -2 and 50; -2 is even, so the result is -200.
  if (resto < 0) {
    resto += 100;
    centavos -= 1;
  }
  // 12350 is 123 cents and a half and goes to 12400; 12250 stays on the even 122 and gives 12200.
  if (resto > 50 || (resto == 50 && (centavos % 2 != 0))) centavos += 1;
  ValorDocumento = centavos * 100;
}

void TFiscTitulo::SetParcela(int valor) {
  TFiscBoletoImpressao* fc = FiscBoleto ? FiscBoleto->FiscBoletoFC() : nullptr;
  // Equal is allowed. To go from 1 of 1 to 5 of 10, set the total first; to shrink a carnê, lower
  // the installment first.
  if (fc && fc->LayoutCarne() && valor > TotalParcelas)
    throw EFiscBoleto("Numero da Parcela Atual deve ser menor que o Total de Parcelas do Carnê");
  Parcela = valor;
}

void TFiscTitulo::SetTotalParcelas(int valor) {
  TFiscBoletoImpressao* fc = FiscBoleto ? FiscBoleto->FiscBoletoFC() : nullptr;
  if (fc && fc->LayoutCarne() && valor < Parcela)
    throw EFiscBoleto("Numero da Parcela Atual deve ser menor ou igual o Total de Parcelas do Carnê");
  TotalParcelas = valor;
}

void TFiscTitulo::SetVencimento(TFiscData valor) {
  if (valor == Vencimento) return;
  Vencimento = valor;
  // An existing date stays put and its count is redone: with the date at 45005, moving the due
  // date from 45000 to 45002 turns 5 calendar days into 3.
  AcertarPar(Vencimento, DataProtesto, DiasDeProtesto, TipoDiasProtesto);
  AcertarPar(Vencimento, DataNegativacao, DiasDeNegativacao, TipoDiasNegativacao);
}

namespace {

// The three writes of a date / day-count pair after the due date.
void DefinirData(TFiscData vencimento, TFiscData valor, TFiscData& data, int& dias, TFiscTipoDiasIntrucao tipo) {
  if (valor == data) return;
  // In working days a weekend date moves to Monday: day 7 becomes 9.
  data = tipo == TFiscTipoDiasIntrucao::diUteis ? PrimeiroDiaUtil(valor) : valor;
  // In calendar days, this makes clearing the date clear the count too; otherwise the old count
  // would bring the date back.
  dias = 0;
  AcertarPar(vencimento, data, dias, tipo);
}

void DefinirDias(TFiscData vencimento, int valor, TFiscData& data, int& dias, TFiscTipoDiasIntrucao tipo) {
  if (valor == dias) return;
  dias = valor;
  // Zeroed so that the new count decides; AcertarPar would otherwise recompute the count from the
  // old date.
  data = 0;
  AcertarPar(vencimento, data, dias, tipo);
}

void DefinirTipo(TFiscData vencimento, TFiscTipoDiasIntrucao valor, TFiscData& data, int& dias,
                 TFiscTipoDiasIntrucao& tipo) {
  if (tipo == valor) return;
  tipo = valor;
  // A count survives the change of type and its date is worked out again. Due on Friday, day 6,
  // three calendar days give day 9; switched to working days they give 11.
  if (dias > 0) data = 0;
  AcertarPar(vencimento, data, dias, valor);
}

}  // namespace

void TFiscTitulo::SetDataProtesto(TFiscData valor) {
  DefinirData(Vencimento, valor, DataProtesto, DiasDeProtesto, TipoDiasProtesto);
}
void TFiscTitulo::SetDiasDeProtesto(int valor) {
  DefinirDias(Vencimento, valor, DataProtesto, DiasDeProtesto, TipoDiasProtesto);
}
void TFiscTitulo::SetTipoDiasProtesto(TFiscTipoDiasIntrucao valor) {
  DefinirTipo(Vencimento, valor, DataProtesto, DiasDeProtesto, TipoDiasProtesto);
}
void TFiscTitulo::SetDataNegativacao(TFiscData valor) {
  DefinirData(Vencimento, valor, DataNegativacao, DiasDeNegativacao, TipoDiasNegativacao);
}
void TFiscTitulo::SetDiasDeNegativacao(int valor) {
  DefinirDias(Vencimento, valor, DataNegativacao, DiasDeNegativacao, TipoDiasNegativacao);
}
void TFiscTitulo::SetTipoDiasNegativacao(TFiscTipoDiasIntrucao valor) {
  DefinirTipo(Vencimento, valor, DataNegativacao, DiasDeNegativacao, TipoDiasNegativacao);
}

int TFiscTitulo::Indice() const {
  const auto& lista = FiscBoleto->ListadeBoletos();
  // Matches by address, so two titles with equal contents stay distinct.
  for (size_t i = 0; i < lista.size(); ++i)
    if (lista[i].get() == this) return static_cast<int>(i);
  return -1;
}

void TFiscTitulo::ConferirImpressao() const {
  // Must run before Indice, which uses FiscBoleto without checking it.
  if (!FiscBoleto || !FiscBoleto->FiscBoletoFC()) throw EFiscBoleto("Nenhum componente \"FiscBoletoFC\" associado");
  if (FiscBoleto->ListadeBoletos().empty()) throw EFiscBoleto("Nenhum Título encontrado na Lista de Boletos");
}

void TFiscTitulo::Imprimir() {
  ConferirImpressao();
  FiscBoleto->Imprimir(Indice());
}

void TFiscTitulo::Imprimir(std::ostream* aStream) {
  ConferirImpressao();
  FiscBoleto->Imprimir(Indice(), aStream);
}

std::string TFiscTitulo::GerarPDF() {
  ConferirImpressao();
  return FiscBoleto->GerarPDF(Indice());
}

void TFiscTitulo::GerarPDF(std::ostream* aStream) {
  ConferirImpressao();
  FiscBoleto->GerarPDF(Indice(), aStream);
}

void TFiscTitulo::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                              bool enviaPDF, const TStrings* sCC, const TStrings* anexos, const TStrings* aReplyTo,
                              const TStrings* sBCC) {
  ConferirImpressao();
  if (!FiscBoleto->MAIL()) throw EFiscBoleto("Nenhum componente \"DIZiRare\" associado");
  // The e-mail call takes no index, so the title is chosen through this field of the print
  // component.
  int& indice = FiscBoleto->FiscBoletoFC()->IndiceImpressaoIndividual();
  struct Voltar {
    int& i;
    ~Voltar() { i = -1; }
  } voltar{indice};
  // Set only after voltar exists, so the index returns to -1 even when the lookup or the sending
  // throws.
  indice = Indice();
  FiscBoleto->EnviarEmail(sPara, sAssunto, sMensagem, enviaPDF, sCC, anexos, aReplyTo, sBCC);
}

}  // namespace quinvo::boleto
