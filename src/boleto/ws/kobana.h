#pragma once
// The Kobana boleto integrator: its object model (the slip sent, the slips
// returned, the beneficiary's account and the existence query) and the
// builder and reader that register, change, write off and query slips
// through it in place of the bank's own API.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boleto/ws/rest.h"

namespace quinvo::boleto {

// One slip to register.
struct TBankBillet {
  int bank_billet_account_id = 0;
  TFiscMoeda amount = 0;
  TFiscData expire_at = 0;
  std::string customer_person_name, customer_cnpj_cpf, customer_state, customer_city_name, customer_zipcode,
      customer_address, customer_address_complement, customer_address_number, customer_email, customer_email_cc,
      customer_neighborhood;
  int interest_type = 0, interest_days_type = 0, fine_type = 0, discount_type = 0, charge_type = 0, dispatch_type = 0;
  std::string document_type, acceptance, our_number;
  bool prevent_registration = false, ignore_email = false, ignore_sms = false, ignore_whatsapp = false;
  std::string pix_txid;
  bool prevent_pix = false;
  int instructions_mode = 0;
  double interest_Percentage = 0;
  std::string instructions;
  TFiscData document_date = 0;
  std::string document_number;

  std::string ToJsonString() const;
};

// The integrator's link formats of a slip and one of its remittances (the
// model's nested types; no answer reader fills them).
struct TFormat {
  std::string default_, png, pdf, boleto_hibrido, boleto_pix, barcode, envelope, letter, line, recibo;
};
struct TRemittance {
  int id = 0;
  std::string uid, our_code, occurrence;
  int remittance_id = 0, bank_billet_id = 0, bank_billet_account_id = 0;
  TFiscData processed_at = 0;
  std::string occurrence_detail;
  TFiscData created_at = 0;
};

// One slip as the integrator returns it, every member of its model in the
// integrator's order. A list answer fills those kBankBilletRetMembros names
// (with their kinds); the others stay empty.
using TStringArray = std::vector<std::string>;
using TFormatArray = std::vector<TFormat>;
using TRemittanceArray = std::vector<TRemittance>;

struct TBankBilletRetJSON {
  int id = 0;
  std::string uid;
  TFiscData expire_at = 0, paid_at = 0;
  std::string description, status, registration_status, customer_person_name, customer_cnpj_cpf, customer_address,
      customer_state, customer_neighborhood, customer_zipcode, customer_address_number, customer_address_complement,
      customer_phone_number, customer_email, customer_email_cc;
  bool customer_ignore_email = false, customer_ignore_sms = false;
  int customer_mobile_local_code = 0, customer_mobile_number = 0;
  std::string customer_nickname, customer_notes;
  bool created_via_api = false;
  std::string customer_city_name;
  TFiscMoeda paid_amount = 0, amount = 0;
  std::string url;
  TFormatArray formats;
  std::string meta;
  TFiscMoeda fine_for_delay = 0;
  int fine_type = 0;
  TFiscMoeda fine_percentage = 0, fine_value = 0;
  int days_for_fine = 0;
  TFiscMoeda late_payment_interest = 0;
  int interest_type = 0;
  TFiscMoeda interest_daily_value = 0, interest_daily_percentage = 0, interest_monthly_percentage = 0;
  int days_for_interest = 0, discount_type = 0;
  TFiscData discount_limit_date = 0;
  TFiscMoeda discount_value = 0, discount_percentage = 0;
  int days_for_revoke = 0;
  std::string notes;
  int payment_count = 0, bank_billet_account_id = 0;
  std::string beneficiary_name, beneficiary_cnpj_cpf, beneficiary_address, beneficiary_assignor_code, guarantor_name,
      guarantor_cnpj_cpf, payment_place, instructions;
  TFiscData document_date = 0;
  std::string document_type, document_number, acceptance, processed_our_number, processed_our_number_raw,
      bank_contract_slug, agency_number, agency_digit, account_number, account_digit, extra1, extra1_digit, extra2,
      extra2_digit, line, our_number;
  int customer_subscription_id = 0, installment_total = 0, installment_number = 0, installment_id = 0;
  std::string carne_url;
  int bank_billet_layout_id = 0;
  TFiscData created_at = 0, updated_at = 0;
  TStringArray tags;
  std::string tag_list, document_type_label, addons;
  bool ignore_email = false, ignore_sms = false, ignore_whatsapp = false;
  std::string sue_code, revoke_code, first_instruction, second_instruction, guarantor_address_number,
      guarantor_neighborhood, guarantor_phone_number, guarantor_city_name, guarantor_state, guarantor_zipcode,
      guarantor_address, guarantor_address_complement, barcode;
  TFiscData registered_at = 0;
  bool prevent_registration = false;
  int customer_id = 0, control_number = 0, divergent_payment_type = 0, divergent_payment_value_type = 0;
  TFiscMoeda divergent_payment_maximum_value = 0, divergent_payment_minimum_value = 0,
             divergent_payment_maximum_percentage = 0, divergent_payment_minimum_percentage = 0,
             divergent_payment_limit = 0;
  int days_for_discount = 0, days_for_second_discount = 0;
  TFiscMoeda second_discount_percentage = 0, second_discount_value = 0;
  int days_for_third_discount = 0;
  TFiscMoeda third_discount_percentage = 0, third_discount_value = 0;
  int days_for_sue = 0, days_for_negativation = 0;
  TFiscMoeda interest_percentage = 0, interest_value = 0;
  int interest_days_type = 0;
  std::string customer_contact_person, custom_attachment_name;
  bool split_payment = false;
  int dispatch_type = 0, charge_type = 0;
  std::string custom_data;
  TFiscData issued_at = 0;
  std::string shorten_url;
  bool pix_enabled = false;
  std::string pix_qrcode;
  int password_protected_mode = 0;
  TFiscData revoked_at = 0;
  std::string recipient_account, pix_txid;
  int cancel_type = 0;
  std::string cancellation_reason;
  bool prevent_pix = false;
  TFiscMoeda reduction_amount = 0;
  int instructions_mode = 0, import_id = 0, reduction_type = 0;
  TFiscMoeda reduction_percentage = 0;
  std::string url_hash;
  TStringArray bank_billet_discharges;
  TRemittanceArray bank_billet_remittances;
  TStringArray bank_billet_payments, bank_billet_registrations, bank_billet_split_accounts, pix;
};

using TBankBilletRetJSONArray = std::vector<TBankBilletRetJSON>;

class TBankBilletRetJSONList {
 public:
  void AddItem(TBankBilletRetJSON pBankBilletRetJSON) { FList.push_back(std::move(pBankBilletRetJSON)); }
  // A list from a JSON array text; anything else raises.
  static TBankBilletRetJSONList FromJsonString(const std::string& AJsonString);
  TBankBilletRetJSONArray FList;
};

class TRetornoCarteira;
class TConsultaBoleto;

// The beneficiary's data for its account at the integrator, and the readers
// of the account and existence answers.
struct TSerializadorParametrosEnvioERetornoBankBilletJSON {
  static nlohmann::ordered_json Serializar(TFiscBoleto& pBoleto);
  // The answer's "data" object gives the account id and uid; without it
  // they stay 0 and empty. An answer that is no JSON raises.
  static void Desserializar(const std::string& pRetorno, TRetornoCarteira& pRetornoCarteira);
  // A JSON array with at least one element: the integrator knows the slip.
  // Anything but an array raises.
  static void DesserializarConsulta(const std::string& pConsulta, TConsultaBoleto& pConsultaBoleto);
};

// The beneficiary's account at the integrator, found or created there while
// it is constructed (a request of its own, outside the web-service settings).
class TRetornoCarteira {
 public:
  TRetornoCarteira(TFiscBoleto& pBoleto, const std::string& pURL);
  std::string UIDConta;
  int IDCarteira = 0;
  int CodBanco = 0;
  std::string URL;
};

// Whether the integrator already knows a title, asked while it is
// constructed (a request of its own, outside the web-service settings).
class TConsultaBoleto {
 public:
  TConsultaBoleto(TFiscBoleto& pBoleto, const std::string& pURL, TFiscTitulo& pTitulo);
  bool EncontrouBoleto = false;
  std::string URL;
};

class TBoletoW_Kobana : public TBoletoWSREST {
 public:
  explicit TBoletoW_Kobana(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoW_Kobana"; }
  std::string GerarRemessa() override;
  bool Enviar() override;

 protected:
  QUINVO_WS_REST_JSON;

 private:
  void DefinirHost();
  void PrepararConta();
  bool BoletoJaRegistrado();
  long long ObterIDBoleto();
  std::string GerarConsultaLista() const;
  std::string GerarInclusao() const;
  std::string GerarAlteracao() const;
  // The bearer token: the beneficiary's client secret.
  std::string ObterTokenAPI() const;
  TBankBillet CriarBankBillet(TFiscTitulo& titulo) const;
  static std::string CodigoAceite(TFiscAceiteTitulo aceite);
  static int CodigoTipoCobranca(TFiscCaracTitulo carac);
  static int CodigoTipoMulta(double percentualMulta);
  static std::string CodigoTipoDocumento(const std::string& especie);
  static int CodigoTipoEnvio(TFiscCarteiraEnvio envio);
  static int CodigoTipoDiasJuros(TFiscTipoDiasIntrucao tipo);
  // The id of the first element of the list answer; raises when there is none.
  static long long LerIDBoleto(const std::string& resposta);
};

class TRetornoEnvio_Kobana : public TRetornoEnvioREST {
 public:
  QUINVO_WS_RETORNO_REST;
  std::string ClassName() const override { return "TRetornoEnvio_Kobana"; }

 private:
  // "YYYY-MM-DD..." to a date; 0 when it is no valid date.
  static TFiscData LerData(const std::string& texto);
};

void RegistrarKobana();

}  // namespace quinvo::boleto
