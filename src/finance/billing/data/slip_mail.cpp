/*
 * Composes each slip message on a mail component that the caller owns and that is used again from
 * one message to the next. Both senders follow the same path: the payer's contacts are read first,
 * Conta sets up the sender account, the addresses, the subject and the body from CorpoEmailBoleto
 * are added, and the PDFs are attached last. They part on failure: the batch clears the component
 * and lets the exception out, while the single slip turns it into the text it returns.
 */
#include "finance/billing/data/slip_mail.h"

#include <filesystem>

#include "core/forms/overlay.h"
#include "core/settings/installation_settings.h"
#include "core/text/text_routines.h"
#include "dfe/component/dizirare_smtp.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/sql_record.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "support/mail_accounts.h"

namespace quinvo::billing {

namespace fs = std::filesystem;

namespace {

// Fields count from 1.
std::string Campo(const std::string& campos, int n) { return ExtraiCampo(n, "|", campos); }

// The sender account set on the component. The single slip always asks for
// STARTTLS (`starttls`), whatever the account's own security, so its login
// goes over the secured link; a plain link (neither SSL nor TLS) logs in
// only when the installation allows it, so no password goes out in clear by
// default.
void Conta(dfe::TDIZiRareSMTP& mail, const db::Dataset& conta, const std::string& nome_cliente, bool starttls = false) {
  const auto cfg = support::ConfiguracaoEmail::Le();
  support::ConfiguraConta(mail, conta, cfg, support::SenhaDeLogin(conta, cfg), nome_cliente);
  // Must come before the plain-link test below: with SetTLS true that test fails, so a single slip
  // keeps its login whatever the installation setting says.
  if (starttls) {
    mail.SetTLS = true;
    mail.SetSSL = false;
  }
  // Only the exact value "S" keeps the login on a plain link; an absent or different value clears
  // it. The message is still attempted, without credentials.
  if (!mail.SetSSL && !mail.SetTLS && core::LeConfiguracao("SMTPAutenticarSemCriptografia") != "S") {
    mail.Username.clear();
    mail.Password.clear();
  }
  mail.Priority = dfe::TMailPriority::MP_high;
  mail.ReadingConfirmation = true;
  mail.IsHTML = false;
}

// A contact whose address is null or blank stays in the list as an empty string, so a list with
// entries may hold no usable address. Both senders therefore skip empty entries themselves.
std::vector<std::string> Contatos(db::Connection& c, int cod) {
  std::vector<std::string> out;
  for (const Registro& r : Registros(c, "SELECT * FROM CadClientesContatosExt WHERE (CodCliente) = ? and (EnviarBL) = ? Order By CodCliente",
                                     {cod, std::string("S")}))
    out.push_back(text::Trim(r.Text("EMAIL")));
  return out;
}

}  // namespace

// Each entry is one line without its ending; the senders append "\r\n", so an empty entry becomes
// a blank line. With an empty Pagador the separators still appear.
std::vector<std::string> CorpoEmailBoleto(const Pagador& p, const std::string& digitos, const std::string& cedente,
                                          const std::string& campos, bool avulso) {
  return {p.Nome + " - CNPJ " + p.CPF_CNPJ,
          p.NF.Endereco + ", " + p.NF.Numero + " - " + p.NF.Bairro,
          "Cep " + p.NF.Cep + " - " + p.NF.Cidade + " - " + p.NF.UF,
          "",
          "Segue em anexo o boleto bancário referente a fatura nº " + digitos,
          "",
          "Em caso de dúvida, entrar em contato com nosso departamento financeiro",
          "",
          "ATENÇÃO AOS DADOS DO BOLETO BANCÁRIO",
          "SEMPRE VERIFIQUE SE O BOLETO CONTÉM INFORMAÇÕES COMO: DATA DE VENCIMENTO, CNPJ E NOME DO BENEFICIÁRIO",
          "NÃO SEJA VÍTIMA DE FRAUDES. SEMPRE CONFIRA A FONTE DE EMISSÃO DO BOLETO",
          "",
          "A " + cedente + " NÃO FAZ CESSÃO DE CRÉDITO PARA TERCEIROS",
          "",
          "",
          "Atenciosamente,",
          "Departamento Financeiro",
          cedente,
          avulso ? RemoveCaracteresEspeciais(Campo(campos, 17) + Campo(campos, 18))
                 : "(" + RemoveCaracteresEspeciais(Campo(campos, 17) + ") " + Campo(campos, 18))};
}

// Each pair of `vendas` is the client's code and then the sale's number. The answer counts
// messages, not PDFs or recipients.
int EnviarBoletosLote(db::Connection& c, const std::vector<std::pair<int, int>>& vendas, const ContaBoleto& conta,
                      const db::Dataset& conta_email, const std::string& copia, dfe::TDIZiRareSMTP& mail,
                      const std::string& campos, const std::function<void()>& entre) {
  int enviados = 0;
  const std::string pasta = PastaRemessa(conta);
  for (const auto& [cod, venda] : vendas) {
    // Runs ahead of each sale, the first one and those without contacts included. It stands
    // outside the try, so an exception of its own leaves without clearing the component.
    if (entre) entre();
    try {
      const auto contatos = Contatos(c, cod);
      if (contatos.empty()) continue;
      // The wait window covers each sale's mail and is gone on every path.
      core::TEsperaScope espera;
      // A client row that is gone reads as empty fields.
      const Pagador cliente = LerPagador(c, cod).value_or(Pagador{});
      const auto faturas = Registros(
          c, "SELECT NumeroVenda, NumeroFat, NumRemessa FROM CtrlFaturamento WHERE NumeroVenda = ?", {venda});
      // Set again for each sale because the client's name is part of the setup.
      Conta(mail, conta_email, cliente.Nome);
      const std::string cc = text::Trim(copia);
      if (!cc.empty()) mail.AddAddress(cc);
      // The copy address is already a recipient, so a contact equal to it is left out. The
      // comparison is exact, upper and lower case included.
      for (const std::string& e : contatos)
        if (!e.empty() && e != cc) mail.AddAddress(e);
      const std::string digitos = faturas.empty() ? std::string() : ApenasNumeros(faturas.front().Text("NUMEROFAT"));
      mail.SetSubject("Boleto bancário - Fatura nº " + digitos);
      std::string corpo;
      for (const auto& l : CorpoEmailBoleto(cliente, digitos, conta.Cedente, campos, false)) corpo += l + "\r\n";
      mail.SetAltBody(corpo);
      int anexos = 0;
      for (const Registro& f : faturas) {
        // The name must match the one the PDF was stored under: remittance 12 and invoice "1234-A"
        // look for "12_1234.pdf".
        const fs::path pdf = fs::path(pasta) / (std::to_string(f.Int("NUMREMESSA")) + "_" + ApenasNumeros(f.Text("NUMEROFAT")) + ".pdf");
        std::error_code ec;
        if (!fs::exists(pdf, ec)) continue;
        mail.AddAttachment(pdf.string(), pdf.filename().string(), "inline");
        ++anexos;
      }
      // A sale with none of its PDFs on disk sends nothing and is not counted.
      if (anexos > 0) {
        mail.Send();
        ++enviados;
      }
    } catch (...) {
      // Messages sent before the failure stay sent, but their count is lost with the exception.
      mail.Clear();
      throw;
    }
  }
  return enviados;
}

std::string EnviarBoletoAvulso(db::Connection& c, const Pagador& cliente, const std::string& documento, const std::string& pdf,
                        const ContaBoleto& conta, const db::Dataset& conta_email, dfe::TDIZiRareSMTP& mail,
                        const std::string& campos) {
  const auto contatos = Contatos(c, cliente.CodCliente);
  if (contatos.empty()) return {};
  core::TEsperaScope espera;
  try {
    Conta(mail, conta_email, cliente.Nome, true);
    // Stays false when every contact has a blank address: nothing is sent, and the answer is empty
    // as after a successful send.
    bool algum = false;
    const std::string proprio = text::Trim(conta_email.FieldByName("Email")->AsString());
    for (const std::string& e : contatos) {
      if (e.empty()) continue;
      mail.AddAddress(e);
      mail.AddCC(proprio);
      algum = true;
    }
    mail.SetSubject("Boleto bancário - Fatura nº " + documento);
    std::string corpo;
    for (const auto& l : CorpoEmailBoleto(cliente, documento, conta.Cedente, campos, true)) corpo += l + "\r\n";
    mail.SetAltBody(corpo);
    mail.AddAttachment(pdf, fs::path(pdf).filename().string(), "inline");
    if (algum) mail.Send();
    return {};
  } catch (const std::exception& e) {
    mail.Clear();
    return e.what();
  }
}

}  // namespace quinvo::billing
