#include "boleto/ws/kobana.h"

#include <type_traits>
#include <variant>

#include <cmath>

#include "boleto/core/banco.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;
using O = TFiscTipoOcorrencia;

namespace {

constexpr TEnderecosServico kApi{"kobana.api", "https://api.kobana.com.br", "https://api-sandbox.kobana.com.br", ""};
constexpr const char* kSemConteudo = "A requisição foi processada com êxito e não está retornando conteúdo.";

std::string Iso(TFiscData d) { return Data(d, "yyyy-mm-dd"); }
// A date the slip does not hold goes as zeros in the date's form.
std::string IsoOuZeros(TFiscData d) { return DateOrZeros(d, "yyyy-mm-dd"); }

TFiscData LerDataKobana(const std::string& s) {
  if (s.size() < 10) return 0;
  const std::string a = s.substr(0, 4), m = s.substr(5, 2), d = s.substr(8, 2);
  if (!text::AllDigits(a) || !text::AllDigits(m) || !text::AllDigits(d)) return 0;
  const Date dia{std::stoi(a), std::stoi(m), std::stoi(d)};
  return dia.Valid() ? static_cast<TFiscData>(dia.Serial()) : 0;
}

struct TCodigoTexto {
  const char* sigla;
  const char* codigo;
};
constexpr TCodigoTexto kDocumentos[] = {
    {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"}, {"DR", "06"},  {"LC", "07"},
    {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},
    {"TS", "15"},  {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},  {"ME", "21"},
    {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"CPR", "25"}, {"CTR", "26"}, {"CSG", "27"}, {"EC", "28"},
    {"CPS", "29"}, {"WR", "30"},  {"DP", "31"},  {"CSR", "32"}, {"CAR", "33"}, {"ARE", "34"}, {"CC", "35"},
    {"BDP", "36"}, {"NPD", "37"}, {"DAE", "38"}, {"DAM", "39"}, {"DAU", "40"}, {"CCB", "41"}, {"FI", "42"},
    {"RD", "43"},  {"DRI", "44"}, {"ECI", "45"}};

// The integrator's charge kinds by the title's characteristic; any other 1.
constexpr std::pair<TFiscCaracTitulo, int> kTiposCobranca[] = {
    {TFiscCaracTitulo::tcVinculada, 2},
    {TFiscCaracTitulo::tcCaucionada, 3},
    {TFiscCaracTitulo::tcDescontada, 4},
    {TFiscCaracTitulo::tcVendor, 5},
};
// The dispatch kinds by who sends the slip; any other 1.
constexpr std::pair<TFiscCarteiraEnvio, int> kTiposEnvio[] = {
    {TFiscCarteiraEnvio::tceBanco, 2},
    {TFiscCarteiraEnvio::tceBancoEmail, 3},
};

}  // namespace

// ---- object model

std::string TBankBillet::ToJsonString() const {
  ojson j;
  j["bank_billet_account_id"] = bank_billet_account_id;
  j["amount"] = Valor(amount);
  j["expire_at"] = IsoOuZeros(expire_at);
  j["customer_person_name"] = customer_person_name;
  j["customer_cnpj_cpf"] = customer_cnpj_cpf;
  j["customer_state"] = customer_state;
  j["customer_city_name"] = customer_city_name;
  j["customer_zipcode"] = customer_zipcode;
  j["customer_address"] = customer_address;
  j["customer_address_complement"] = customer_address_complement;
  j["customer_address_number"] = customer_address_number;
  j["customer_email"] = customer_email;
  j["customer_email_cc"] = customer_email_cc;
  j["customer_neighborhood"] = customer_neighborhood;
  j["interest_type"] = interest_type;
  j["interest_days_type"] = interest_days_type;
  j["fine_type"] = fine_type;
  j["discount_type"] = discount_type;
  j["charge_type"] = charge_type;
  j["dispatch_type"] = dispatch_type;
  j["document_type"] = document_type;
  j["acceptance"] = acceptance;
  j["our_number"] = our_number;
  j["prevent_registration"] = prevent_registration;
  j["ignore_email"] = ignore_email;
  j["ignore_sms"] = ignore_sms;
  j["ignore_whatsapp"] = ignore_whatsapp;
  j["pix_txid"] = pix_txid;
  j["prevent_pix"] = prevent_pix;
  j["instructions_mode"] = instructions_mode;
  j["interest_Percentage"] = interest_Percentage;
  j["instructions"] = instructions;
  j["document_date"] = IsoOuZeros(document_date);
  j["document_number"] = document_number;
  return j.dump();
}

namespace {

// The members a list answer fills, in the answer's order: "id" through
// "account_digit" (the link formats left out), then "line", "barcode",
// "issued_at" and "updated_at". Each is read by its kind; a missing or
// mistyped member reads as 0, "" or false, a date "yyyy-MM-dd".
using MembroRet = std::variant<int TBankBilletRetJSON::*, std::string TBankBilletRetJSON::*,
                               bool TBankBilletRetJSON::*, TFiscMoeda TBankBilletRetJSON::*,
                               TFiscData TBankBilletRetJSON::*>;
struct TMembroRet {
  std::string_view nome;
  MembroRet campo;
};

const TMembroRet kBankBilletRetMembros[] = {
    {"id", &TBankBilletRetJSON::id},
    {"uid", &TBankBilletRetJSON::uid},
    {"expire_at", &TBankBilletRetJSON::expire_at},
    {"paid_at", &TBankBilletRetJSON::paid_at},
    {"description", &TBankBilletRetJSON::description},
    {"status", &TBankBilletRetJSON::status},
    {"registration_status", &TBankBilletRetJSON::registration_status},
    {"customer_person_name", &TBankBilletRetJSON::customer_person_name},
    {"customer_cnpj_cpf", &TBankBilletRetJSON::customer_cnpj_cpf},
    {"customer_address", &TBankBilletRetJSON::customer_address},
    {"customer_state", &TBankBilletRetJSON::customer_state},
    {"customer_neighborhood", &TBankBilletRetJSON::customer_neighborhood},
    {"customer_zipcode", &TBankBilletRetJSON::customer_zipcode},
    {"customer_address_number", &TBankBilletRetJSON::customer_address_number},
    {"customer_address_complement", &TBankBilletRetJSON::customer_address_complement},
    {"customer_phone_number", &TBankBilletRetJSON::customer_phone_number},
    {"customer_email", &TBankBilletRetJSON::customer_email},
    {"customer_email_cc", &TBankBilletRetJSON::customer_email_cc},
    {"customer_ignore_email", &TBankBilletRetJSON::customer_ignore_email},
    {"customer_ignore_sms", &TBankBilletRetJSON::customer_ignore_sms},
    {"customer_mobile_local_code", &TBankBilletRetJSON::customer_mobile_local_code},
    {"customer_mobile_number", &TBankBilletRetJSON::customer_mobile_number},
    {"customer_nickname", &TBankBilletRetJSON::customer_nickname},
    {"customer_notes", &TBankBilletRetJSON::customer_notes},
    {"created_via_api", &TBankBilletRetJSON::created_via_api},
    {"customer_city_name", &TBankBilletRetJSON::customer_city_name},
    {"paid_amount", &TBankBilletRetJSON::paid_amount},
    {"amount", &TBankBilletRetJSON::amount},
    {"url", &TBankBilletRetJSON::url},
    {"meta", &TBankBilletRetJSON::meta},
    {"fine_for_delay", &TBankBilletRetJSON::fine_for_delay},
    {"fine_type", &TBankBilletRetJSON::fine_type},
    {"fine_percentage", &TBankBilletRetJSON::fine_percentage},
    {"fine_value", &TBankBilletRetJSON::fine_value},
    {"days_for_fine", &TBankBilletRetJSON::days_for_fine},
    {"late_payment_interest", &TBankBilletRetJSON::late_payment_interest},
    {"interest_type", &TBankBilletRetJSON::interest_type},
    {"interest_daily_value", &TBankBilletRetJSON::interest_daily_value},
    {"interest_daily_percentage", &TBankBilletRetJSON::interest_daily_percentage},
    {"interest_monthly_percentage", &TBankBilletRetJSON::interest_monthly_percentage},
    {"days_for_interest", &TBankBilletRetJSON::days_for_interest},
    {"discount_type", &TBankBilletRetJSON::discount_type},
    {"discount_limit_date", &TBankBilletRetJSON::discount_limit_date},
    {"discount_value", &TBankBilletRetJSON::discount_value},
    {"discount_percentage", &TBankBilletRetJSON::discount_percentage},
    {"days_for_revoke", &TBankBilletRetJSON::days_for_revoke},
    {"notes", &TBankBilletRetJSON::notes},
    {"payment_count", &TBankBilletRetJSON::payment_count},
    {"bank_billet_account_id", &TBankBilletRetJSON::bank_billet_account_id},
    {"beneficiary_name", &TBankBilletRetJSON::beneficiary_name},
    {"beneficiary_cnpj_cpf", &TBankBilletRetJSON::beneficiary_cnpj_cpf},
    {"beneficiary_address", &TBankBilletRetJSON::beneficiary_address},
    {"beneficiary_assignor_code", &TBankBilletRetJSON::beneficiary_assignor_code},
    {"guarantor_name", &TBankBilletRetJSON::guarantor_name},
    {"guarantor_cnpj_cpf", &TBankBilletRetJSON::guarantor_cnpj_cpf},
    {"payment_place", &TBankBilletRetJSON::payment_place},
    {"instructions", &TBankBilletRetJSON::instructions},
    {"document_date", &TBankBilletRetJSON::document_date},
    {"document_type", &TBankBilletRetJSON::document_type},
    {"document_number", &TBankBilletRetJSON::document_number},
    {"acceptance", &TBankBilletRetJSON::acceptance},
    {"processed_our_number", &TBankBilletRetJSON::processed_our_number},
    {"processed_our_number_raw", &TBankBilletRetJSON::processed_our_number_raw},
    {"bank_contract_slug", &TBankBilletRetJSON::bank_contract_slug},
    {"agency_number", &TBankBilletRetJSON::agency_number},
    {"agency_digit", &TBankBilletRetJSON::agency_digit},
    {"account_number", &TBankBilletRetJSON::account_number},
    {"account_digit", &TBankBilletRetJSON::account_digit},
    {"line", &TBankBilletRetJSON::line},
    {"barcode", &TBankBilletRetJSON::barcode},
    {"issued_at", &TBankBilletRetJSON::issued_at},
    {"updated_at", &TBankBilletRetJSON::updated_at}
};

void LerMembro(const json& e, TBankBilletRetJSON& b, const TMembroRet& m) {
  std::visit(
      [&](auto campo) {
        using T = std::remove_reference_t<decltype(b.*campo)>;
        if constexpr (std::is_same_v<T, std::string>) {
          b.*campo = Texto(e, m.nome);
        } else if constexpr (std::is_same_v<T, bool>) {
          const auto it = e.find(m.nome);
          b.*campo = it != e.end() && it->is_boolean() && it->template get<bool>();
        } else if constexpr (std::is_same_v<T, int>) {
          b.*campo = static_cast<int>(Inteiro(e, m.nome));
        } else if constexpr (std::is_same_v<T, TFiscData>) {
          b.*campo = LerDataKobana(Texto(e, m.nome));
        } else {
          b.*campo = Moeda(e, m.nome);
        }
      },
      m.campo);
}

}  // namespace

TBankBilletRetJSONList TBankBilletRetJSONList::FromJsonString(const std::string& AJsonString) {
  const json j = json::parse(AJsonString);
  // Anything but an array stops with the JSON reader's own error.
  const json::array_t& itens = j.get_ref<const json::array_t&>();
  TBankBilletRetJSONList lista;
  for (const json& e : itens) {
    TBankBilletRetJSON b;
    if (e.is_object()) {
      for (const TMembroRet& m : kBankBilletRetMembros) LerMembro(e, b, m);
    }
    lista.AddItem(std::move(b));
  }
  return lista;
}

ojson TSerializadorParametrosEnvioERetornoBankBilletJSON::Serializar(TFiscBoleto& pBoleto) {
  const TFiscCedente& c = pBoleto.Cedente;
  ojson p;
  p["Banco"] = pBoleto.Banco().Numero();
  p["Nome"] = c.Nome;
  p["FantasiaCedente"] = c.FantasiaCedente;
  p["CodigoCedente"] = c.CodigoCedente;
  p["CodigoTransmissao"] = c.CodigoTransmissao;
  p["Agencia"] = c.Agencia;
  p["AgenciaDigito"] = c.AgenciaDigito;
  p["Conta"] = c.Conta;
  p["ContaDigito"] = c.ContaDigito;
  p["Modalidade"] = c.Modalidade;
  p["Convenio"] = c.Convenio;
  p["TipoDocumento"] = static_cast<int>(c.TipoDocumento);
  p["TipoCarteira"] = static_cast<int>(c.TipoCarteira);
  p["ResponEmissao"] = static_cast<int>(c.ResponEmissao);
  p["CaracTitulo"] = static_cast<int>(c.CaracTitulo);
  p["CNPJCPF"] = c.CNPJCPF;
  p["TipoInscricao"] = static_cast<int>(c.TipoInscricao);
  p["Logradouro"] = c.Logradouro;
  p["NumeroRes"] = c.NumeroRes;
  p["Complemento"] = c.Complemento;
  p["Bairro"] = c.Bairro;
  p["Cidade"] = c.Cidade;
  p["UF"] = c.UF;
  p["CEP"] = c.CEP;
  p["Telefone"] = c.Telefone;
  p["DigitoVerificadorAgenciaConta"] = c.DigitoVerificadorAgenciaConta;
  p["IdentDistribuicao"] = static_cast<int>(c.IdentDistribuicao);
  p["Operacao"] = c.Operacao;
  if (!c.PIX.Chave.empty()) p["PIX"] = ojson{{"TipoChavePIX", static_cast<int>(c.PIX.TipoChavePIX)}, {"Chave", c.PIX.Chave}};
  return ojson{{"payload", p}};
}

void TSerializadorParametrosEnvioERetornoBankBilletJSON::Desserializar(const std::string& pRetorno,
                                                                      TRetornoCarteira& pRetornoCarteira) {
  const json j = json::parse(pRetorno);
  const json& d = Objeto(j, "data");
  pRetornoCarteira.IDCarteira = static_cast<int>(Inteiro(d, "bank_billet_account_id"));
  pRetornoCarteira.UIDConta = Texto(d, "account_uid");
}

void TSerializadorParametrosEnvioERetornoBankBilletJSON::DesserializarConsulta(const std::string& pConsulta,
                                                                              TConsultaBoleto& pConsultaBoleto) {
  const json j = json::parse(pConsulta);
  pConsultaBoleto.EncontrouBoleto = !j.get_ref<const json::array_t&>().empty();
}

namespace {

// The account lookup and the existence query go through an HTTP client of
// their own: not logged, without the proxy, the client certificate or the
// time-out of the web service settings. No answer reads as an empty one.
std::string PedidoProprio(TFiscBoleto& boleto, const std::string& metodo, const std::string& url,
                          const std::string& corpo) {
  THTTPSend http;
  http.Headers.push_back("authorization: Bearer " + boleto.Cedente.CedenteWS.ClientSecret);
  http.MimeType = "application/json";
  http.Body = corpo;
  http.HTTPMethod(metodo, url);
  const std::string& r = http.Resposta.body;
  return codec::IsValidUtf8(r) ? r : codec::Decode(r, codec::CodePage::Win1252);
}

}  // namespace

TRetornoCarteira::TRetornoCarteira(TFiscBoleto& pBoleto, const std::string& pURL) : URL(pURL) {
  const std::string corpo = TSerializadorParametrosEnvioERetornoBankBilletJSON::Serializar(pBoleto).dump();
  TSerializadorParametrosEnvioERetornoBankBilletJSON::Desserializar(
      PedidoProprio(pBoleto, "POST", URL + "/v2/fisc/accounts/find_or_create", corpo), *this);
}

TConsultaBoleto::TConsultaBoleto(TFiscBoleto& pBoleto, const std::string& pURL, TFiscTitulo& pTitulo) : URL(pURL) {
  const std::string nn =
      text::LettersAndDigits(text::Trim(pBoleto.Banco().BancoClass().MontarCampoNossoNumero(pTitulo)));
  TSerializadorParametrosEnvioERetornoBankBilletJSON::DesserializarConsulta(
      PedidoProprio(pBoleto, "GET",
                    URL + "/v1/bank_billets?bank_billet_account_id=" + pBoleto.Cedente.CedenteWS.KeyUser +
                        "&processed_our_number_raw=" + nn,
                    ""),
      *this);
}

// ---- builder

TBoletoW_Kobana::TBoletoW_Kobana(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
  DefinirContentType();
  FPAccept = "application/json";
}

void TBoletoW_Kobana::DefinirHost() {
  DefinirEnderecos(*FPURL, Boleto().Configuracoes.WebService, kApi);
  FPURL->URLSandBox().clear();
  FPURL->SetPathURI("");
}

void TBoletoW_Kobana::PrepararConta() {
  DefinirHost();
  // An answer that is not JSON stops here with the JSON reader's error.
  const TRetornoCarteira conta(Boleto(), FPURL->GetURL());
  // The bank is chosen again from its own number, so a variant kind of the
  // same bank gives way to the one the number names.
  TFiscBanco& banco = Boleto().Banco();
  banco.SetTipoCobranca(TFiscBoleto::GetTipoCobranca(banco.Numero()));
  TFiscCedenteWS& c = Boleto().Cedente.CedenteWS;
  c.KeyUser = std::to_string(conta.IDCarteira);
  c.ClientID = conta.UIDConta;
}

bool TBoletoW_Kobana::BoletoJaRegistrado() {
  DefinirHost();
  // An answer that is not a JSON array stops here with the JSON reader's error.
  return TConsultaBoleto(Boleto(), FPURL->GetURL(), *FTitulo).EncontrouBoleto;
}

std::string TBoletoW_Kobana::GerarRemessa() {
  PrepararConta();
  return TBoletoWSREST::GerarRemessa();
}

bool TBoletoW_Kobana::Enviar() {
  if (Boleto().Configuracoes.WebService.Operacao == TOperacao::tpInclui && FTitulo && BoletoJaRegistrado()) {
    // Known to the integrator: nothing is sent, and the reader sees no
    // answer.
    FRetornoWS.clear();
    FBoletoWS.RetornoBancoWS()->Clear();
    return false;
  }
  return TBoletoWSREST::Enviar();
}

std::string TBoletoW_Kobana::ObterTokenAPI() const { return Boleto().Cedente.CedenteWS.ClientSecret; }

void TBoletoW_Kobana::DefinirAuthorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenAPI(); }

void TBoletoW_Kobana::GerarHeader() {
  ClearHeaderParams();
  const std::string& uid = Boleto().Cedente.CedenteWS.ClientID;
  if (!uid.empty()) AddHeaderParam("X_ACCOUNT_UID", uid);
  DefinirContentType();
}

namespace {
// Every "/" written as "%2F", the other characters as they are.
std::string SlashEncoded(std::string_view s) {
  std::string out;
  for (char c : s) out += c == '/' ? std::string("%2F") : std::string(1, c);
  return out;
}
}  // namespace

std::string TBoletoW_Kobana::GerarConsultaLista() const {
  std::vector<std::string> itens;
  if (FTitulo) {
    // Through the title's getter: a number stored as zeros is the one the
    // bank returned for the slip.
    const std::string d = text::OnlyDigits(FTitulo->LerNossoNumero());
    if (!d.empty() && d != "00000000") {
      const size_t p = d.find_first_not_of('0');
      itens.push_back("our_number=" + (p == std::string::npos ? std::string("0") : d.substr(p)));
    }
    if (!text::LettersAndDigits(FTitulo->Sacado.CNPJCPF).empty())
      itens.push_back("cnpj_cpf=" + SlashEncoded(FTitulo->Sacado.CNPJCPF));
  } else {
    itens.push_back("updated_from=" + Iso(std::floor(AgoraBoleto(Boleto())) - 1));
  }
  const std::string& conta = Boleto().Cedente.CedenteWS.KeyUser;
  if (InteiroOu(conta, 0) != 0) itens.push_back("bank_billet_account_id=" + conta);
  itens.push_back("per_page=50");
  std::string out;
  for (const std::string& i : itens) out += (out.empty() ? "" : "&") + i;
  return out;
}

long long TBoletoW_Kobana::ObterIDBoleto() {
  const std::string corpo = FPDadosMsg;
  const TMetodoHTTP metodo = FMetodoHTTP;
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  struct Restaurar {
    TBoletoW_Kobana& b;
    std::string corpo;
    TMetodoHTTP metodo;
    TOperacao op;
    ~Restaurar() {
      b.FRetornoWS.clear();
      b.FPDadosMsg = corpo;
      b.FMetodoHTTP = metodo;
      b.Boleto().Configuracoes.WebService.Operacao = op;
    }
  } restaurar{*this, corpo, metodo, op};
  FPDadosMsg.clear();
  FMetodoHTTP = TMetodoHTTP::htGET;
  Boleto().Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  TBoletoWSREST::Enviar();
  return LerIDBoleto(FRetornoWS);
}

long long TBoletoW_Kobana::LerIDBoleto(const std::string& resposta) {
  const json j = json::parse(resposta, nullptr, false);
  if (!j.is_array() || j.empty() || !j[0].is_object() || !j[0].contains("id"))
    throw EFiscBoletoWSException("Não foi possível encontrar o ID do boleto");
  return Inteiro(j[0], "id");
}

void TBoletoW_Kobana::DefinirURL() {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const O oc = FTitulo ? FTitulo->OcorrenciaOriginal.Tipo : O::toRemessaRegistrar;
  const bool alteracaoComId = op == TOperacao::tpAltera &&
                              (oc == O::toRemessaOutrasAlteracoes || oc == O::toRemessaBaixaporPagtoDiretoCedente);
  long long id = 0;
  // The id lookup itself runs as tpConsulta, which needs no id.
  if (op == TOperacao::tpBaixa || op == TOperacao::tpConsultaDetalhe || alteracaoComId) id = ObterIDBoleto();
  DefinirHost();
  const std::string sid = std::to_string(id);
  switch (op) {
    case TOperacao::tpInclui: FPURL->SetPathURI("/v1/bank_billets"); break;
    case TOperacao::tpAltera:
      if (alteracaoComId)
        FPURL->SetPathURI("/v1/bank_billets/" + sid + (oc == O::toRemessaBaixaporPagtoDiretoCedente ? "/pay" : ""));
      break;
    case TOperacao::tpBaixa: FPURL->SetPathURI("/v1/bank_billets/" + sid + "/cancel"); break;
    case TOperacao::tpConsulta:
      FPURL->SetPathURI("/v1/bank_billets?" + GerarConsultaLista());
      FMetodoHTTP = TMetodoHTTP::htGET;
      break;
    case TOperacao::tpConsultaDetalhe:
      FPURL->SetPathURI("/v1/bank_billets/" + sid);
      FMetodoHTTP = TMetodoHTTP::htGET;
      break;
    default: break;
  }
}

std::string TBoletoW_Kobana::CodigoAceite(TFiscAceiteTitulo aceite) {
  return aceite == TFiscAceiteTitulo::atSim ? "A" : "N";
}
int TBoletoW_Kobana::CodigoTipoCobranca(TFiscCaracTitulo carac) {
  for (const auto& [c, codigo] : kTiposCobranca)
    if (c == carac) return codigo;
  return 1;
}
int TBoletoW_Kobana::CodigoTipoMulta(double percentualMulta) { return percentualMulta > 0 ? 2 : 0; }
std::string TBoletoW_Kobana::CodigoTipoDocumento(const std::string& especie) {
  const std::string u = text::UpperAscii(especie);
  for (const TCodigoTexto& c : kDocumentos)
    if (u == c.sigla) return c.codigo;
  return "99";
}
int TBoletoW_Kobana::CodigoTipoEnvio(TFiscCarteiraEnvio envio) {
  for (const auto& [e, codigo] : kTiposEnvio)
    if (e == envio) return codigo;
  return 1;
}
int TBoletoW_Kobana::CodigoTipoDiasJuros(TFiscTipoDiasIntrucao tipo) {
  return tipo == TFiscTipoDiasIntrucao::diUteis ? 1 : 0;
}

std::string TBoletoW_Kobana::GerarInclusao() const {
  if (!FTitulo) return {};
  return CriarBankBillet(*FTitulo).ToJsonString();
}

TBankBillet TBoletoW_Kobana::CriarBankBillet(TFiscTitulo& t) const {
  const TFiscBoleto& b = Boleto();
  const TFiscSacado& s = t.Sacado;
  TBankBillet x;
  x.bank_billet_account_id = static_cast<int>(InteiroOu(b.Cedente.CedenteWS.KeyUser, 0));
  x.amount = t.ValorDocumento;
  x.expire_at = t.Vencimento;
  x.customer_person_name = s.NomeSacado;
  x.customer_cnpj_cpf = s.CNPJCPF;
  x.customer_state = s.UF;
  x.customer_city_name = s.Cidade;
  x.customer_zipcode = s.CEP;
  x.customer_address = s.Logradouro;
  x.customer_address_complement = s.Complemento;
  x.customer_address_number = s.Numero;
  x.customer_email = x.customer_email_cc = s.Email;
  x.customer_neighborhood = s.Bairro;
  x.interest_days_type = CodigoTipoDiasJuros(t.TipoDiasNegativacao);
  x.fine_type = CodigoTipoMulta(t.PercentualMulta);
  x.charge_type = CodigoTipoCobranca(t.CaracTitulo);
  x.dispatch_type = CodigoTipoEnvio(t.CarteiraEnvio);
  x.document_type = CodigoTipoDocumento(t.EspecieDoc);
  x.acceptance = CodigoAceite(t.Aceite);
  x.our_number = t.LerNossoNumero();
  x.prevent_registration = b.Homologacao;
  x.pix_txid = b.Cedente.CedenteWS.IndicadorPix ? b.Cedente.PIX.Chave : "";
  x.instructions_mode = 1;
  for (const std::string& l : t.Mensagem) x.instructions += l + "\r\n";
  x.document_date = t.DataDocumento;
  x.document_number = t.NumeroDocumento;
  return x;
}

std::string TBoletoW_Kobana::GerarAlteracao() const {
  const TFiscTitulo& t = *FTitulo;
  ojson j = ojson::object();
  switch (t.OcorrenciaOriginal.Tipo) {
    case O::toRemessaOutrasAlteracoes: {
      if (t.ValorDocumento > 0) j["amount"] = Valor(t.ValorDocumento);
      if (t.Vencimento > 0) j["expire_at"] = Iso(t.Vencimento);
      if (t.DiasDeProtesto > 0) j["days_for_sue"] = t.DiasDeProtesto;
      std::string inst;
      for (const std::string* i : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3, &t.Instrucao4, &t.Instrucao5})
        inst += *i + "\r\n";
      j["instructions"] = inst;
      if (t.ValorAbatimento > 0) j["reduction_amount"] = Valor(t.ValorAbatimento);
      break;
    }
    case O::toRemessaBaixaporPagtoDiretoCedente:
      if (t.ValorPago > 0) j["paid_amount"] = Valor(t.ValorPago);
      if (t.DataCredito > 0) j["paid_at"] = Iso(t.DataCredito);
      break;
    default: break;
  }
  return j.dump();
}

void TBoletoW_Kobana::GerarDados() {
  FPDadosMsg.clear();
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return GerarInclusao(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPUT, [this] { return GerarAlteracao(); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htPUT},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET},
  });
}

// ---- answers

namespace {

void Copias(TFiscBoletoRetornoWS& w) {
  TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
  TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
  t.CodBarras = id.CodBarras, t.LinhaDig = id.LinhaDig, t.NossoNumero = id.NossoNum;
}

}  // namespace

TFiscData TRetornoEnvio_Kobana::LerData(const std::string& texto) { return LerDataKobana(texto); }

bool TRetornoEnvio_Kobana::LerRetorno(TFiscBoletoRetornoWS& w) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(w);
  bool resultado = true;
  if (FHTTPResultCode == 204 && op == TOperacao::tpConsultaDetalhe) {
    FHTTPResultCode = 400;
    Rejeicao(w, "400", kSemConteudo).Ocorrencia = "204";
    resultado = false;
  }
  if (text::Trim(FRetWS).empty()) return resultado;
  try {
    if (FHTTPResultCode >= 300) {
      // The rejection first: an answer that is no JSON leaves it without texts.
      TFiscBoletoRejeicao& r = w.CriarRejeicaoLista();
      const json j = json::parse(FRetWS);
      const std::string status = std::to_string(FHTTPResultCode);
      if (FHTTPResultCode >= 400 && FHTTPResultCode <= 404) {
        const json& erros = Lista(j, "errors");
        if (!erros.empty()) {
          r.Codigo = Texto(erros[0], "code");
          r.Ocorrencia = Texto(erros[0], "title");
          r.Mensagem = Texto(erros[0], "detail");
        }
      } else if (FHTTPResultCode == 500) {
        if (j.is_object() && j.contains("error")) {
          r.Codigo = status;
          r.Mensagem = Texto(j, "error");
        }
      } else {
        r.Codigo = status;
        r.Ocorrencia = "Retorno mensagem de erro não tratado.";
        r.Mensagem = "JSON: " + FRetWS;
      }
      return false;
    }
    if (w.ListaRejeicao().Count() > 0) return resultado;
    const json j = json::parse(FRetWS, nullptr, false);
    if (!j.is_object()) return false;
    w.JSON = CompactJsonKeepingOrder(FRetWS);
    TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
    TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
    if (op == TOperacao::tpInclui || op == TOperacao::tpConsultaDetalhe) {
      id.CodBarras = Texto(j, "barcode");
      id.LinhaDig = Texto(j, "line");
      id.NossoNum = Texto(j, "processed_our_number");
      Copias(w);
      t.Vencimento = LerData(Texto(j, "expire_at"));
      t.EspecieDoc = Texto(j, "document_type_label");
      t.ValorDocumento = Moeda(j, "amount");
    }
    if (op == TOperacao::tpInclui) {
      t.DataDocumento = LerData(Texto(j, "document_date"));
      t.ValorDesconto = Moeda(j, "discount_value");
      t.NumeroDocumento = Texto(j, "document_number");
      t.SeuNumero = text::Trim(Texto(j, "document_number"));
    } else if (op == TOperacao::tpConsultaDetalhe) {
      id.IDBoleto = Texto(j, "id");
      w.indicadorContinuidade = false;
      t.Contrato = Texto(j, "bank_billet_account_id");
      switch (Inteiro(j, "fine_type")) {
        case 0: t.CodigoMulta = TFiscCodigoMulta::cmIsento; break;
        case 1:
          t.CodigoMulta = TFiscCodigoMulta::cmPercentual;
          t.PercentualMulta = Valor(Moeda(j, "fine_percentage"));
          t.MultaValorFixo = false;
          break;
        case 2:
          t.CodigoMulta = TFiscCodigoMulta::cmValorFixo;
          t.ValorMulta = Moeda(j, "fine_value");
          t.MultaValorFixo = true;
          break;
        default: break;
      }
      t.NumeroDocumento = t.SeuNumero = text::Trim(Texto(j, "document_number"));
      t.DataRegistro = LerData(Texto(j, "created_at"));
      t.DataCredito = LerData(Texto(j, "paid_at"));
      t.EstadoTituloCobranca = Texto(j, "status");
      const std::string u = text::UpperAscii(t.EstadoTituloCobranca);
      if (u == "OPENED") t.CodigoEstadoTituloCobranca = "1";
      if (u == "VERIFICAR" || u == "CANCELED") t.CodigoEstadoTituloCobranca = "7";
      if (u == "PAID") t.CodigoEstadoTituloCobranca = "6";
      t.ValorPago = Moeda(j, "paid_amount");
      t.Sacado.NomeSacado = Texto(j, "customer_person_name");
      t.Sacado.Cidade = Texto(j, "customer_city_name");
      t.Sacado.UF = Texto(j, "customer_state");
      t.Sacado.Bairro = Texto(j, "customer_neighborhood");
      t.Sacado.CEP = Texto(j, "customer_zipcode");
      t.Sacado.Numero = Texto(j, "customer_address_number");
      t.Sacado.Complemento = Texto(j, "customer_address_complement");
      t.Sacado.Logradouro = Texto(j, "customer_address");
      t.Sacado.CNPJCPF = Texto(j, "customer_cnpj_cpf");
    }
    return resultado;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Kobana::LerListaRetorno() {
  if (text::Trim(FRetWS).empty()) return true;
  try {
    const TBankBilletRetJSONList lista = TBankBilletRetJSONList::FromJsonString(FRetWS);
    for (const TBankBilletRetJSON& b : lista.FList) {
      TFiscBoletoRetornoWS& w = FFiscBoleto->CriarRetornoWebNaLista();
      TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
      TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
      id.IDBoleto = std::to_string(b.id);
      id.CodBarras = b.barcode;
      id.LinhaDig = b.line;
      id.NossoNum = b.processed_our_number;
      Copias(w);
      t.Vencimento = b.expire_at;
      t.ValorDocumento = b.amount;
      t.ValorAtual = static_cast<long double>(b.amount) / 10000;
      t.ValorPago = b.paid_amount;
      t.NumeroDocumento = b.document_number;
      t.SeuNumero = text::Trim(b.document_number);
      t.DataRegistro = b.issued_at;
      t.DataMovimento = b.updated_at;
      t.Sacado.NomeSacado = b.customer_person_name;
      t.Sacado.Cidade = b.customer_city_name;
      t.Sacado.UF = b.customer_state;
      t.Sacado.Bairro = b.customer_neighborhood;
      t.Sacado.CEP = b.customer_zipcode;
      t.Sacado.Numero = b.customer_address_number;
      t.Sacado.Complemento = b.customer_address_complement;
      t.Sacado.Logradouro = b.customer_address;
      t.Sacado.CNPJCPF = b.customer_cnpj_cpf;
      w.indicadorContinuidade = false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarKobana() {
  // The integrator's row: any bank, when the beneficiary uses it.
  RegistrarParBoletoWS({TFiscTipoCobranca::cobNenhum, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Kobana>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Kobana>(b); }, ""});
}

}  // namespace quinvo::boleto
