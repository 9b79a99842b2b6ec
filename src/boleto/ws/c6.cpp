#include "boleto/ws/c6.h"

#include <cmath>

#include "boleto/core/banco.h"
#include "boleto/core/conversao.h"
#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "dfe/validators/validator.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;

namespace {

constexpr TEnderecosServico kApi{"c6.api", "https://baas-api.c6bank.info", "https://baas-api-sandbox.c6bank.info", ""};

}  // namespace

// What separates the two API versions.
struct TVersaoC6 {
  int versao;
  const char* caminho;  // base path below the host
};

namespace {

const TVersaoC6 kV2{2, "/v2/bank_slips"};
const TVersaoC6 kV1{1, "/v1/bank_slips"};

// A date the title does not hold goes as zeros, never as 1899-12-30.
std::string Iso(TFiscData d) { return DateOrZeros(d, "yyyy-mm-dd"); }
// The whole days between two dates, whichever comes first.
long long DiasEntre(TFiscData a, TFiscData b) { return static_cast<long long>(std::trunc(std::fabs(b - a))); }

// Round half to even at two decimals, ties judged with a tolerance of
// 0.00001 (NBR 5891).
double ArredondarABNT(double v) {
  const double x = v * 100.0;
  const double base = std::floor(x);
  const double frac = x - base;
  double r;
  if (std::fabs(frac - 0.5) < 0.001)
    r = std::fmod(base, 2.0) == 0 ? base : base + 1;
  else
    r = std::round(x);
  return r / 100.0;
}

double ValorJuros(const TFiscTitulo& t) {
  switch (t.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjValorDia:
    case TFiscCodigoJuros::cjTaxaMensal: return t.ValorMoraJuros;
    case TFiscCodigoJuros::cjValorMensal: return t.ValorMoraJuros / 30;
    case TFiscCodigoJuros::cjTaxaDiaria: return ArredondarABNT(t.ValorMoraJuros * 30);
    default: return 0;
  }
}

// 1 to 10 characters, all digits.
bool ValidarNumerico(const std::string& s) { return !s.empty() && s.size() <= 10 && text::AllDigits(s); }

// Exactly 26 characters, each a digit or an upper-case letter.
bool ValidarNossoNumeroCorrespondente(const std::string& s) {
  if (s.size() != 26) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

bool AlfanumericoAte10(const std::string& s) {
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

}  // namespace

TBoletoW_C6_Base::TBoletoW_C6_Base(TBoletoWSDispatcher& ws, const TVersaoC6& versao) : TBoletoWSRESTTLS(ws), fV(versao) {
  FPAccept = "application/json";
  DefinirEnderecos(FOAuth->URL(), Boleto().Configuracoes.WebService, kApi);
  FOAuth->URL().URLSandBox().clear();
  FOAuth->URL().SetPathURI("/v1/auth");
  FOAuth->SetPayload(true);
}

TBoletoW_C6_V2::TBoletoW_C6_V2(TBoletoWSDispatcher& ws) : TBoletoW_C6_Base(ws, kV2) {}
TBoletoW_C6::TBoletoW_C6(TBoletoWSDispatcher& ws) : TBoletoW_C6_Base(ws, kV1) {}

void TBoletoW_C6_Base::MontarParamsOAuth() {
  const TFiscCedenteWS& c = Boleto().Cedente.CedenteWS;
  FParamsOAuth = "client_id=" + PercentEncode(c.ClientID) + "&client_secret=" + PercentEncode(c.ClientSecret) +
                 "&grant_type=client_credentials";
}

std::string TBoletoW_C6_Base::ObterTokenAutenticacao() {
  FOAuth->SetPayload(true);
  return TBoletoWSREST::ObterTokenAutenticacao();
}

void TBoletoW_C6_Base::DefinirAuthorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao(); }

void TBoletoW_C6_Base::GerarHeader() {
  ClearHeaderParams();
  DefinirContentType();
  if (FTitulo) FPKeyUser.clear();
  AddHeaderParam("partner-software-name", Boleto().Configuracoes.WebService.ParceiroC6);
}

std::string TBoletoW_C6_Base::GerarConsultaLista() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  using S = TFiscIndicadorSituacaoBoleto;
  std::vector<std::string> itens;
  auto periodo = [&](const TFiscPeriodo& p, const char* nome, const char* filtro, const char* de, const char* ate,
                     const char* status) {
    if (p.DataInicio == 0 || p.DataFinal == 0)
      throw std::runtime_error(std::string("Para consultas ") + nome + ", utilizar os filtros: \r\n" + filtro +
                               " DataInicio\r\n" + filtro + " DataFinal");
    itens.push_back(std::string("?") + de + "=" + Iso(p.DataInicio));
    itens.push_back(std::string(ate) + "=" + Iso(p.DataFinal));
    itens.push_back(std::string("status=") + status);
  };
  switch (f.indicadorSituacao) {
    case S::isbNenhum: throw std::runtime_error("Consulta isbNenhum não implementada.");
    case S::isbAberto: periodo(f.dataVencimento, "isbAberto", "dataVencimento", "due_date_from", "due_date_to", "CREATED"); break;
    case S::isbBaixado:
      periodo(f.dataMovimento, "isbBaixado", "dataMovimento", "payment_date_from", "payment_date_to", "PAID");
      break;
    case S::isbCancelado:
      periodo(f.dataVencimento, "isbCancelado", "dataVencimento", "due_date_from", "due_date_to", "CANCELED");
      break;
  }
  if (FTitulo && !text::Trim(FTitulo->NossoNumeroCorrespondente).empty()) {
    if (!ValidarNossoNumeroCorrespondente(FTitulo->NossoNumeroCorrespondente))
      throw std::runtime_error(
          "Campo NossoNumeroCorrespondente (external_reference_id) inválido!                      Deve conter "
          "exatamente 26 caracteres, apenas letras maiusculas (A-Z) e números (0-9).");
    itens.push_back("external_reference_id=" + FTitulo->NossoNumeroCorrespondente);
  }
  itens.push_back("page=" + std::to_string(static_cast<long long>(f.indiceContinuidade)));
  itens.push_back("size=20");
  std::string out;
  for (const std::string& i : itens) out += (out.empty() ? "" : "&") + i;
  return out;
}

void TBoletoW_C6_Base::DefinirURL() {
  DefinirEnderecos(*FPURL, Boleto().Configuracoes.WebService, kApi, fV.caminho);
  FPURL->URLSandBox().clear();
  const std::string id = FTitulo ? PercentEncode(FTitulo->NossoNumeroCorrespondente) : std::string();
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui: FPURL->SetPathURI("/"); break;
    case TOperacao::tpAltera:
      if (fV.versao == 1) FPURL->SetPathURI("/" + id);
      break;
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar: FPURL->SetPathURI("/" + id + "/cancel"); break;
    case TOperacao::tpConsulta:
      if (fV.versao == 2) FPURL->SetPathURI(GerarConsultaLista());
      break;
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI("/" + id); break;
    default: break;
  }
}

namespace {

// The checks and the payer both versions share.
std::string DocumentoPagador(const TFiscTitulo& t) {
  const std::string doc = text::UpperAscii(text::LettersAndDigits(t.Sacado.CNPJCPF));
  if (doc.size() == 11 && !dfe::FiscValidador::ValidarCPF(doc).empty())
    throw std::runtime_error("Campo CNPJCPF (CPF) do Pagador é inválido!");
  if (doc.size() == 14 && !dfe::FiscValidador::ValidarCNPJ(doc).empty())
    throw std::runtime_error("Campo CNPJCPF (CNPJ) do Pagador é inválido!");
  return doc;
}

void ConferirCarteira(TFiscBoleto& b, TFiscTitulo& t) {
  if (t.NossoNumero.empty()) t.SetNossoNumero("0");
  const long long carteira = InteiroOu(t.Carteira, 0);
  const int largura = b.Banco().BancoClass().TamanhoMaximoNossoNum;
  const std::string nn = t.LerNossoNumero();
  if ((carteira == 15 || carteira == 21) && nn != "0" && nn != std::string(static_cast<size_t>(std::max(largura, 0)), '0'))
    throw std::runtime_error("Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!");
  if (carteira != 15 && carteira != 16 && carteira != 21)
    throw std::runtime_error(
        "Campo Carteira é inválido obrigatóriamente deve ser informado valor 15, 16 ou 21. Não previsto outra carteira "
        "na API!");
  b.Cedente.ResponEmissao = carteira == 16 ? TFiscResponEmissao::tbCliEmite : TFiscResponEmissao::tbBancoEmite;
}

// Version 1's interest, fine and discounts.
ojson JurosV1(const TFiscTitulo& t) {
  const bool taxa = t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal || t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaDiaria;
  return ojson{{"type", taxa ? "P" : "V"},
               {"value", ValorJuros(t)},
               {"dead_line", t.DataMoraJuros > 0 ? DiasEntre(t.Vencimento, t.DataMoraJuros) : 1}};
}
ojson MultaV1(const TFiscTitulo& t) {
  return ojson{{"type", t.MultaValorFixo ? "V" : "P"},
               {"value", t.PercentualMulta},
               {"dead_line", t.DataMulta > 0 ? DiasEntre(t.Vencimento, t.DataMulta) : 1}};
}
bool TemDesconto(const TFiscTitulo& t) { return t.ValorDesconto > 0 || t.ValorDesconto2 > 0 || t.ValorDesconto3 > 0; }
void DescontosV1(const TFiscTitulo& t, ojson& destino) {
  const struct {
    const char* nome;
    TFiscMoeda valor;
    TFiscData data;
  } ds[] = {{"first", t.ValorDesconto, t.DataDesconto},
            {"second", t.ValorDesconto2, t.DataDesconto2},
            {"third", t.ValorDesconto3, t.DataDesconto3}};
  // A discount without a date counts no days (not the days since the zero
  // date).
  for (const auto& d : ds)
    if (d.valor > 0)
      destino[d.nome] = ojson{{"value", Valor(d.valor)}, {"dead_line", d.data > 0 ? DiasEntre(t.Vencimento, d.data) : 0}};
}
const char* TipoDescontoV1(const TFiscTitulo& t) { return t.CodigoDesconto == TFiscCodigoDesconto::cdValorFixo ? "V" : "P"; }

}  // namespace

std::string TBoletoW_C6_Base::GerarInclusao() {
  TFiscTitulo& t = *FTitulo;
  TFiscBoleto& b = Boleto();
  const TFiscSacado& s = t.Sacado;
  if (fV.versao == 1 && !AlfanumericoAte10(t.SeuNumero))
    throw std::runtime_error("Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!");
  ConferirCarteira(b, t);
  const std::string doc = DocumentoPagador(t);
  const std::string email = fV.versao == 2 ? text::Trim(wstexto::Esquerda(s.Email, 70)) : wstexto::Esquerda(s.Email, 200);
  if (!email.empty() && !dfe::FiscValidador::ValidarEmail(email).empty())
    throw std::runtime_error(fV.versao == 2 ? "Campo Email do Pagador é inválido !" : "Campo Email do Pagador é inválido!");
  const std::string nn = t.LerNossoNumero();
  ojson j;
  if (fV.versao == 2) {
    j["amount"] = Valor(t.ValorDocumento);
    j["due_date"] = Iso(t.Vencimento);
    std::string descricao;
    for (const std::string& l : t.Detalhamento) descricao += l + "\r\n";
    j["description"] = wstexto::Esquerda(descricao, 100);
    j["days_after_due_date"] = t.DataLimitePagto > 0 ? static_cast<long long>(std::trunc(t.DataLimitePagto - t.Vencimento)) : 0;
    if (!t.NossoNumeroCorrespondente.empty()) j["external_reference_id"] = t.NossoNumeroCorrespondente;
    std::string endereco = text::Trim(s.Logradouro);
    if (InteiroOu(s.Numero, 0) != 0) endereco += ", " + s.Numero;
    ojson pagador{{"name", wstexto::Esquerda(text::Trim(s.NomeSacado), 40)},
                  {"tax_id", doc},
                  {"address",
                   {{"city", wstexto::Esquerda(text::Trim(s.Cidade), 40)},
                    {"state", text::UpperAscii(text::Trim(s.UF))},
                    {"address", wstexto::Esquerda(endereco, 40)},
                    {"zip_code", wstexto::Esquerda(text::OnlyDigits(s.CEP), 8)},
                    {"neighborhood", wstexto::Esquerda(text::Trim(s.Bairro), 40)}}}};
    if (!email.empty()) pagador["email"] = email;
    j["payer"] = pagador;
    ojson slip{{"billing_scheme", t.Carteira}};
    if (InteiroOu(nn, 0) > 0) {
      if (!ValidarNumerico(nn)) throw std::runtime_error("Campo NossoNumero é Numérico,Minimo 1 e máximo 10 posições !");
      slip["our_number"] = nn;
    }
    if (!t.SeuNumero.empty()) {
      if (!ValidarNumerico(t.SeuNumero)) throw std::runtime_error("Campo SeuNumero é Numérico,Minimo 1 e máximo 10 posições !");
      slip["your_number"] = t.SeuNumero;
    }
    std::string todas;
    for (const std::string& l : t.Mensagem) todas += l;
    if (!text::Trim(todas).empty()) {
      ojson inst = ojson::array();
      for (size_t i = 0; i < t.Mensagem.size() && i < 4; ++i) inst.push_back(text::Trim(wstexto::Esquerda(t.Mensagem[i], 80)));
      slip["instructions"] = inst;
    }
    ojson metodo{{"bank_slip", slip}};
    if (b.Cedente.CedenteWS.IndicadorPix && !b.Cedente.PIX.Chave.empty())
      metodo["pix"] = ojson{{"key", b.Cedente.PIX.Chave}, {"type", "EVP"}};
    j["payment_method"] = metodo;
    ojson taxas = ojson::object();
    if (t.PercentualMulta > 0) {
      taxas["fine_type"] = t.MultaValorFixo ? "FIXED_VALUE" : "PERCENTAGE";
      taxas["fine_value"] = t.PercentualMulta;
      taxas["fine_deadline"] = t.DataMulta > t.Vencimento ? static_cast<long long>(std::trunc(t.DataMulta - t.Vencimento)) : 1;
    }
    if (t.ValorMoraJuros > 0) {
      const bool porDia = t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia || t.CodigoMoraJuros == TFiscCodigoJuros::cjValorMensal;
      taxas["interest_type"] = porDia ? "VALUE_PER_DAY" : "MONTHLY_PERCENTAGE";
      taxas["interest_value"] = ValorJuros(t);
      taxas["interest_deadline"] =
          t.DataMoraJuros > t.Vencimento ? static_cast<long long>(std::trunc(t.DataMoraJuros - t.Vencimento)) : 1;
    }
    if (t.ValorDesconto > 0) {
      taxas["discount_type"] = t.CodigoDesconto == TFiscCodigoDesconto::cdValorFixo ? "VALUE_PER_DAY" : "MONTHLY_PERCENTAGE";
      taxas["first_discount_value"] = Valor(t.ValorDesconto);
      taxas["first_discount_deadline"] = t.DataDesconto > 0 ? DiasEntre(t.DataDesconto, t.Vencimento) : 0;
    }
    if (!taxas.empty()) j["fees"] = taxas;
    return j.dump();
  }
  j["external_reference_id"] = t.SeuNumero;
  j["amount"] = Valor(t.ValorDocumento);
  j["due_date"] = Iso(t.Vencimento);
  std::string todas;
  for (const std::string& l : t.Mensagem) todas += l;
  if (!text::Trim(todas).empty()) {
    ojson inst = ojson::array();
    for (const std::string& l : t.Mensagem) {
      if (text::IsBlank(l) || inst.size() >= 4) continue;
      inst.push_back(wstexto::Esquerda(text::Trim(l), 80));
    }
    j["instructions"] = inst;
  }
  if (TemDesconto(t)) {
    ojson d{{"discount_type", TipoDescontoV1(t)}};
    DescontosV1(t, d);
    j["discount"] = d;
  }
  if (t.ValorMoraJuros > 0) j["interest"] = JurosV1(t);
  if (t.PercentualMulta > 0) j["fine"] = MultaV1(t);
  if (InteiroOu(nn, 0) > 0) j["our_number"] = nn;
  ojson pagador{{"name", wstexto::Esquerda(text::Trim(s.NomeSacado), 33)},
                {"tax_id", doc},
                {"address",
                 {{"street", wstexto::Esquerda(text::Trim(s.Logradouro), 40)},
                  {"number", InteiroOu(s.Numero, 0)},
                  {"complement", wstexto::Esquerda(text::Trim(s.Complemento), 24)},
                  {"city", wstexto::Esquerda(text::Trim(s.Cidade), 40)},
                  {"state", text::UpperAscii(text::Trim(s.UF))},
                  {"zip_code", wstexto::Esquerda(text::OnlyDigits(s.CEP), 8)}}}};
  if (!email.empty()) pagador["email"] = email;
  j["payer"] = pagador;
  return j.dump();
}

std::string TBoletoW_C6_Base::GerarAlteracao() const {
  if (fV.versao == 2)
    throw std::runtime_error(
        "Não há endpoints disponíveis para alteração na v2, apenas geração, consulta/listagem, pdf e cancelamento");
  const TFiscTitulo& t = *FTitulo;
  using O = TFiscTipoOcorrencia;
  ojson j = ojson::object();
  switch (t.OcorrenciaOriginal.Tipo) {
    case O::toRemessaAlterarVencimento: j["due_date"] = Iso(t.Vencimento); break;
    case O::toRemessaAlterarValorTitulo: j["amount"] = Valor(t.ValorDocumento); break;
    case O::toRemessaAlterarJurosMora:
      if (t.ValorMoraJuros > 0) j["interest"] = JurosV1(t);
      break;
    case O::toRemessaAlterarMulta:
      if (t.PercentualMulta > 0) j["fine"] = MultaV1(t);
      break;
    case O::toRemessaAlterarDesconto:
      if (TemDesconto(t)) {
        j["discount"] = ojson{{"discount_type", TipoDescontoV1(t)}};
        DescontosV1(t, j);
      }
      break;
    default: break;
  }
  return j.dump();
}

void TBoletoW_C6_Base::GerarDados() {
  FPDadosMsg.clear();
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const bool lista = op == TOperacao::tpConsulta && fV.versao == 2;
  if (op == TOperacao::tpAltera && fV.versao == 2) GerarAlteracao();
  switch (op) {
    case TOperacao::tpInclui:
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar:
    case TOperacao::tpConsultaDetalhe: break;
    default:
      if (!lista) OperacaoNaoImplementada(ClassName(), op);
  }
  DefinirURL();
  const auto consulta = [this] {
    if (fV.versao == 2) FPAccept = "*/*";
    return std::string();
  };
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return GerarInclusao(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPUT, [this] { return GerarAlteracao(); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htPUT},
      {TOperacao::tpCancelar, TMetodoHTTP::htPUT},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET, consulta, true},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET, consulta, true},
  });
}

// ---- answers

std::string LinhaDigitavelExplodeInfo(const std::string& AValue, TLinhaDigitavelInfo ATipoInformacao) {
  const std::string d = text::OnlyDigits(AValue);
  auto pedaco = [&](size_t de, size_t ate) { return d.size() >= de ? d.substr(de - 1, ate - de + 1) : std::string(); };
  switch (ATipoInformacao) {
    case TLinhaDigitavelInfo::TLDNossoNumero: return pedaco(18, 20) + pedaco(22, 28);
    case TLinhaDigitavelInfo::TLDCodigoCarteira: return pedaco(29, 30);
    case TLinhaDigitavelInfo::TLDIdentificacaoLayout: return pedaco(31, 31);
    case TLinhaDigitavelInfo::TLDCodigoCedente: return pedaco(5, 9) + pedaco(11, 17);
    case TLinhaDigitavelInfo::TLDFatorVencimento: return pedaco(34, 37);
    case TLinhaDigitavelInfo::TLDValorDocumento: {
      const long long v = InteiroEstrito(pedaco(38, 47));
      if (v > 2147483647LL) throw EFiscBoletoWSException("'" + pedaco(38, 47) + "' não é um valor inteiro válido");
      // The regional number text: "150,5", never a rounded exponent form.
      return convert::FormatFloat(static_cast<double>(v) / 100.0);
    }
  }
  return {};
}

namespace {

TFiscData LerDataC6(const std::string& s) {
  if (s.size() < 10) return 0;
  const std::string a = s.substr(0, 4), m = s.substr(5, 2), d = s.substr(8, 2);
  if (!text::AllDigits(a) || !text::AllDigits(m) || !text::AllDigits(d)) return 0;
  const Date dia{std::stoi(a), std::stoi(m), std::stoi(d)};
  return dia.Valid() ? static_cast<TFiscData>(dia.Serial()) : 0;
}

void RejeicaoStatus(TFiscBoletoRetornoWS& w, const json& j, int status) {
  if (status >= 400 && j.is_object() && j.contains("status")) {
    TFiscBoletoRejeicao& r = Rejeicao(w, Texto(j, "status"), Texto(j, "title"));
    r.Versao = "Correlation_id:" + Texto(j, "correlation_id");
    r.Campo = Texto(j, "type");
    r.Ocorrencia = Texto(j, "detail");
  }
}

void RejeicaoCodigo(TFiscBoletoRetornoWS& w, const json& j, int status) {
  if ((status == 400 || status == 404) && !Texto(j, "codigo").empty())
    Rejeicao(w, Texto(j, "codigo"), Texto(j, "mensagem")).Versao = Texto(j, "parametro");
}

// Version 2: the slip and PIX of "payment_method".
// `daLamina`: the list's elements give the carteira and the issuer in
// "bank_slip"; a single answer gives them beside its id.
void SlipV2(TFiscBoletoRetornoWS& w, const json& e, bool seuNumeroSempre, bool daLamina) {
  TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
  TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
  id.IDBoleto = Texto(e, "id");
  t.NossoNumeroCorrespondente = Texto(e, "external_reference_id");
  t.Vencimento = LerDataC6(Texto(e, "due_date"));
  t.ValorDocumento = Moeda(e, "amount");
  t.ValorAtual = Numero(e, "amount");
  const json& metodo = Objeto(e, "payment_method");
  const json& slip = Objeto(metodo, "bank_slip");
  const json& emissao = daLamina ? slip : e;
  t.Carteira = Texto(emissao, "billing_scheme");
  t.ResponsavelPelaEmissao =
      Texto(emissao, "billing_type") == "3" ? TFiscResponEmissao::tbBancoEmite : TFiscResponEmissao::tbCliEmite;
  if (slip.is_object()) {
    id.CodBarras = t.CodBarras = Texto(slip, "bar_code");
    id.LinhaDig = t.LinhaDig = Texto(slip, "digitable_line");
    id.NossoNum = t.NossoNumero = Texto(slip, "our_number");
    t.SeuNumero = Texto(slip, "your_number");
  } else if (seuNumeroSempre) {
    t.SeuNumero.clear();
  }
  t.UrlPix.clear();
  const json& pix = Objeto(metodo, "pix");
  if (pix.is_object()) {
    t.EMV = Texto(pix, "qr_code");
    t.TxId = Texto(pix, "reference");
  }
}

void TaxasV2(TFiscBoletoTituloRet& t, const json& f) {
  if (!f.is_object()) return;
  auto mais = [&](const char* nome) { return t.Vencimento + static_cast<double>(Inteiro(f, nome)); };
  if (f.contains("fine_type")) {
    const std::string tipo = Texto(f, "fine_type");
    if (tipo == "PERCENTAGE") {
      t.PercentualMulta = Numero(f, "fine_value");
      t.MultaValorFixo = false;
    } else if (tipo == "FIXED_VALUE") {
      t.PercentualMulta = static_cast<double>(Moeda(f, "fine_value")) / 10000.0;
      t.MultaValorFixo = true;
      t.ValorMulta = Moeda(f, "fine_value");
    } else {
      t.PercentualMulta = 0, t.ValorMulta = 0, t.MultaValorFixo = false;
    }
    if ((tipo == "PERCENTAGE" || tipo == "FIXED_VALUE") && f.contains("fine_deadline")) t.DataMulta = mais("fine_deadline");
  }
  if (f.contains("interest_type")) {
    const std::string tipo = Texto(f, "interest_type");
    if (tipo == "MONTHLY_PERCENTAGE" || tipo == "VALUE_PER_DAY") {
      t.CodigoMoraJuros = tipo == "VALUE_PER_DAY" ? TFiscCodigoJuros::cjValorDia : TFiscCodigoJuros::cjTaxaMensal;
      t.ValorMoraJuros = Moeda(f, "interest_value");
      if (f.contains("interest_deadline")) t.DataMoraJuros = mais("interest_deadline");
    } else {
      t.CodigoMoraJuros = TFiscCodigoJuros::cjIsento, t.ValorMoraJuros = 0;
    }
  }
  t.CodigoDesconto = TFiscCodigoDesconto::cdSemDesconto;
  if (f.contains("discount_type")) {
    const std::string tipo = Texto(f, "discount_type");
    if (tipo == "VALUE_PER_DAY") t.CodigoDesconto = TFiscCodigoDesconto::cdValorFixo;
    if (tipo == "MONTHLY_PERCENTAGE") t.CodigoDesconto = TFiscCodigoDesconto::cdPercentual;
    t.ValorDesconto = Moeda(f, "first_discount_value");
    if (f.contains("first_discount_deadline")) t.DataDesconto = mais("first_discount_deadline");
  }
}

void PagadorV2(TFiscBoletoTituloRet& t, const json& p) {
  if (!p.is_object()) return;
  t.Sacado.NomeSacado = Texto(p, "name");
  t.Sacado.CNPJCPF = Texto(p, "tax_id");
  t.Sacado.Email = Texto(p, "email");
  const json& a = Objeto(p, "address");
  t.Sacado.Cidade = Texto(a, "city");
  t.Sacado.UF = Texto(a, "state");
  t.Sacado.Bairro = Texto(a, "neighborhood");
  t.Sacado.CEP = Texto(a, "zip_code");
  t.Sacado.Logradouro = Texto(a, "address");
}

}  // namespace

bool TRetornoEnvio_C6_V2::LerRetorno(TFiscBoletoRetornoWS& w) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(w);
  if (FRetWS.empty()) return true;
  // An answer that is not a JSON object leaves the reader with the parser's
  // error.
  const json j = ObjetoOuErro(FRetWS);
  try {
    w.JSON = CompactJsonKeepingOrder(FRetWS);
    RejeicaoStatus(w, j, FHTTPResultCode);
    if (w.ListaRejeicao().Count() > 0) return true;
    if (op == TOperacao::tpInclui) SlipV2(w, j, false, false);
    if (op == TOperacao::tpConsultaDetalhe) {
      SlipV2(w, j, true, false);
      w.DadosRet.TituloRet.EstadoTituloCobranca = Texto(j, "status");
      TaxasV2(w.DadosRet.TituloRet, Objeto(j, "fees"));
      PagadorV2(w.DadosRet.TituloRet, Objeto(j, "payer"));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_C6_V2::LerListaRetorno() {
  TFiscBoletoRetornoWS* w = &NovoRetornoDaLista();
  if (FRetWS.empty()) return true;
  // An unreadable list gives false; after a success status it also says so,
  // or it would read as an empty list.
  json j;
  if (!ParseAnswer(*w, FRetWS, FHTTPResultCode, j, true)) return false;
  try {
    RejeicaoCodigo(*w, j, FHTTPResultCode);
    w->JSON = CompactJsonKeepingOrder(FRetWS);
    if (w->ListaRejeicao().Count() > 0) return true;
    const bool mais = Inteiro(j, "page") + 1 < Inteiro(j, "total_pages");
    w->indicadorContinuidade = mais;
    w->proximoIndice = mais ? FFiscBoleto->Configuracoes.WebService.Filtro.indiceContinuidade + 1 : 0;
    bool primeiroItem = true;
    for (const json& e : Lista(j, "content")) {
      TFiscBoletoRetornoWS* r = &RetornoDoItem(*w, primeiroItem);
      TFiscBoletoTituloRet& t = r->DadosRet.TituloRet;
      SlipV2(*r, e, false, true);
      t.DataRegistro = LerDataC6(Texto(e, "created_at"));
      t.EstadoTituloCobranca = Texto(e, "status");
      t.ValorPago = 0;
      PagadorV2(t, Objeto(e, "payer"));
      TaxasV2(t, Objeto(e, "fees"));
      if (t.EstadoTituloCobranca == "PAID") {
        const bool lista = e.is_object() && e.contains("payments") && e["payments"].is_array();
        const json& pagamentos = Lista(e, "payments");
        if (!lista) {
          t.ValorPago = t.ValorRecebido = 0;
        } else if (!pagamentos.empty()) {
          const json& p = pagamentos[0];
          std::string pago = Texto(p, "payment_date");
          if (pago.empty()) pago = Texto(p, "date");
          std::string credito = Texto(p, "credit_date");
          if (credito.empty()) credito = pago;
          t.DataCredito = LerDataC6(credito);
          t.DataBaixa = t.DataMovimento = LerDataC6(pago);
          t.ValorPago = t.ValorRecebido = Moeda(p, "amount");
        }
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

void SlipV1(TFiscBoletoRetornoWS& w, const json& j) {
  TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
  TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
  id.CodBarras = text::OnlyDigits(Texto(j, "bar_code"));
  id.LinhaDig = text::OnlyDigits(Texto(j, "digitable_line"));
  id.NossoNum = Texto(j, "our_number");
  id.IDBoleto = Texto(j, "id");
  t.NossoNumeroCorrespondente = id.IDBoleto;
  t.CodBarras = id.CodBarras, t.LinhaDig = id.LinhaDig, t.NossoNumero = id.NossoNum;
  t.Carteira = Texto(j, "billing_scheme");
  t.Vencimento = LerDataC6(Texto(j, "due_date"));
  t.ResponsavelPelaEmissao = Texto(j, "billing_type") == "3" ? TFiscResponEmissao::tbBancoEmite : TFiscResponEmissao::tbCliEmite;
  t.SeuNumero.clear();
}

void TaxasV1(TFiscBoletoTituloRet& t, const json& j) {
  auto mais = [&](const json& o) { return t.Vencimento + static_cast<double>(Inteiro(o, "dead_line")); };
  const json& juros = Objeto(j, "interest");
  if (juros.is_object()) {
    const std::string tipo = Texto(juros, "type");
    if (tipo == "P") {
      t.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaMensal;
      t.ValorMoraJuros = static_cast<TFiscMoeda>(Inteiro(juros, "value")) * 10000;
      t.DataMoraJuros = mais(juros);
    } else if (tipo == "V") {
      t.CodigoMoraJuros = TFiscCodigoJuros::cjValorMensal;
      t.ValorMoraJuros = Moeda(juros, "value");
      t.DataMoraJuros = mais(juros);
    } else {
      t.CodigoMoraJuros = TFiscCodigoJuros::cjIsento, t.ValorMoraJuros = 0;
    }
  }
  const json& multa = Objeto(j, "fine");
  if (multa.is_object()) {
    const std::string tipo = Texto(multa, "type");
    if (tipo == "P" || tipo == "V") {
      t.PercentualMulta = tipo == "V" ? static_cast<double>(Moeda(multa, "value")) / 10000.0 : Numero(multa, "value");
      t.MultaValorFixo = tipo == "V";
      if (tipo == "V") t.ValorMulta = Moeda(multa, "value");
      t.DataMulta = mais(multa);
    } else {
      t.PercentualMulta = 0, t.ValorMulta = 0, t.MultaValorFixo = false;
    }
  }
  const json& desc = Objeto(j, "discount");
  if (desc.is_object()) {
    const json& a = Objeto(desc, "first");
    t.CodigoDesconto = Texto(a, "discount_type") == "V" ? TFiscCodigoDesconto::cdValorFixo : TFiscCodigoDesconto::cdPercentual;
    t.ValorDesconto = Moeda(a, "value");
    t.DataDesconto = mais(a);
    if (Objeto(desc, "second").is_object()) {
      t.ValorDesconto2 = Moeda(Objeto(desc, "second"), "value");
      t.DataDesconto2 = mais(Objeto(desc, "second"));
    }
    if (Objeto(desc, "third").is_object()) {
      t.ValorDesconto3 = Moeda(Objeto(desc, "third"), "value");
      t.DataDesconto3 = mais(Objeto(desc, "third"));
    }
  }
}

}  // namespace

bool TRetornoEnvio_C6::LerRetorno(TFiscBoletoRetornoWS& w) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(w);
  if (FRetWS.empty()) return true;
  // An answer that is not a JSON object leaves the reader with the parser's
  // error.
  const json j = ObjetoOuErro(FRetWS);
  try {
    w.JSON = CompactJsonKeepingOrder(FRetWS);
    RejeicaoStatus(w, j, FHTTPResultCode);
    if (w.ListaRejeicao().Count() > 0) return true;
    TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
    if (op == TOperacao::tpInclui) SlipV1(w, j);
    if (op == TOperacao::tpAltera || op == TOperacao::tpConsultaDetalhe) {
      SlipV1(w, j);
      t.ValorDocumento = Moeda(j, "amount");
      t.ValorAtual = Numero(j, "amount");
      const json& pagamentos = Lista(j, "payments");
      if (!pagamentos.empty()) {
        t.DataCredito = t.DataBaixa = t.DataMovimento = LerDataC6(Texto(pagamentos[0], "date"));
        t.ValorPago = t.ValorRecebido = Moeda(pagamentos[0], "amount");
      }
      t.DataRegistro = LerDataC6(Texto(j, "emission_date"));
      t.EstadoTituloCobranca = Texto(j, "status");
      TaxasV1(t, j);
      const json& p = Objeto(j, "payer");
      if (p.is_object()) {
        t.Sacado.NomeSacado = Texto(p, "name");
        t.Sacado.CNPJCPF = Texto(p, "tax_id");
        t.Sacado.Email = Texto(p, "email");
        t.Sacado.Bairro.clear();
        const json& a = Objeto(p, "address");
        t.Sacado.Cidade = Texto(a, "city");
        t.Sacado.UF = Texto(a, "state");
        t.Sacado.CEP = Texto(a, "zip_code");
        t.Sacado.Numero = std::to_string(Inteiro(a, "number"));
        t.Sacado.Logradouro = Texto(a, "street");
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_C6::LerListaRetorno() {
  TFiscBoletoRetornoWS* w = &NovoRetornoDaLista();
  if (FRetWS.empty()) return true;
  // An unreadable list gives false; after a success status it also says so,
  // or it would read as an empty list.
  json j;
  if (!ParseAnswer(*w, FRetWS, FHTTPResultCode, j, true)) return false;
  try {
    RejeicaoCodigo(*w, j, FHTTPResultCode);
    w->JSON = CompactJsonKeepingOrder(FRetWS);
    if (w->ListaRejeicao().Count() > 0) return true;
    const bool ultima = j.is_object() && j.contains("last") && j["last"].is_boolean() && j["last"].get<bool>();
    w->indicadorContinuidade = !ultima;
    w->proximoIndice = ultima ? 0 : FFiscBoleto->Configuracoes.WebService.Filtro.indiceContinuidade + 1;
    bool primeiroItem = true;
    for (const json& e : Lista(j, "content")) {
      TFiscBoletoRetornoWS* r = &RetornoDoItem(*w, primeiroItem);
      TFiscBoletoIDBoleto& id = r->DadosRet.IDBoleto;
      TFiscBoletoTituloRet& t = r->DadosRet.TituloRet;
      id.CodBarras = t.CodBarras = Texto(e, "codigoBarras");
      id.LinhaDig = t.LinhaDig = Texto(e, "linhaDigitavel");
      id.NossoNum = t.NossoNumero = Texto(e, "nossoNumero");
      t.Vencimento = LerDataC6(Texto(e, "dataVencimento"));
      t.ValorDocumento = Moeda(e, "valorNominal");
      t.ValorAtual = Numero(e, "valorNominal");
      t.ValorPago = Moeda(e, "valorTotalRecebimento");
      const json& mora = Objeto(e, "mora");
      const std::string cm = Texto(mora, "codigo");
      if (cm == "TAXAMENSAL" || cm == "VALORDIA") {
        t.CodigoMoraJuros = cm == "TAXAMENSAL" ? TFiscCodigoJuros::cjTaxaMensal : TFiscCodigoJuros::cjValorDia;
        t.ValorMoraJuros = Moeda(mora, cm == "TAXAMENSAL" ? "taxa" : "valor");
        t.DataMoraJuros = LerDataC6(Texto(mora, "data"));
      } else {
        t.CodigoMoraJuros = TFiscCodigoJuros::cjIsento, t.ValorMoraJuros = 0;
      }
      const json& multa = Objeto(e, "multa");
      const std::string cmu = Texto(multa, "codigo");
      if (cmu == "PERCENTUAL" || cmu == "VALORFIXO") {
        t.PercentualMulta = Numero(multa, cmu == "PERCENTUAL" ? "taxa" : "valor");
        t.MultaValorFixo = cmu == "VALORFIXO";
        if (t.MultaValorFixo) t.ValorMulta = Moeda(multa, "valor");
        t.DataMulta = LerDataC6(Texto(multa, "data"));
      } else {
        t.PercentualMulta = 0, t.ValorMulta = 0, t.MultaValorFixo = false;
      }
      const json& d1 = Objeto(e, "desconto1");
      const std::string cd = Texto(d1, "codigo");
      if (cd == "VALORFIXODATAINFORMADA" || cd == "PERCENTUALDATAINFORMADA") {
        t.ValorDesconto = Moeda(d1, cd == "VALORFIXODATAINFORMADA" ? "valor" : "taxa");
        t.CodigoDesconto = cd == "VALORFIXODATAINFORMADA" ? TFiscCodigoDesconto::cdValorFixo : TFiscCodigoDesconto::cdPercentual;
        t.DataDesconto = LerDataC6(Texto(d1, "data"));
      } else {
        t.ValorDesconto = 0, t.CodigoDesconto = TFiscCodigoDesconto::cdSemDesconto;
      }
      t.SeuNumero = Texto(e, "seuNumero");
      t.DataRegistro = LerDataC6(Texto(e, "dataEmissao"));
      const std::string situacao = Texto(e, "situacao");
      t.EstadoTituloCobranca = situacao;
      t.DataMovimento = t.DataCredito = LerDataC6(Texto(e, "dataHoraSituacao"));
      LerPagador(t.Sacado, Objeto(e, "pagador"));
      const std::string u = text::UpperAscii(situacao);
      if (u == "CANCELADO" || u == "EXPIRADO" || u == "PAGO") {
        if (situacao == "PAGO") t.ValorRecebido = t.ValorPago = Moeda(e, "valorTotalRecebimento");
        t.DataBaixa = LerDataC6(Texto(e, "dataHoraSituacao"));
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarC6() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoC6, {"V2", "2"},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_C6_V2>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_C6_V2>(b); }, ""});
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoC6, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_C6>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_C6>(b); }, ""});
}

}  // namespace quinvo::boleto
