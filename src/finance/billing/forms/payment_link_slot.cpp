// The sales slot that makes a sale's payment link: the link of the sale the
// sales query stands on, put into the send form's box; after a failure its
// message is shown and the send form freed.
#include "finance/billing/forms/payment_link_slot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "core/data/md.h"
#include "core/settings/installation_settings.h"
#include "core/text/text_routines.h"
#include "dfe/component/dizirare_smtp.h"
#include "dfe/validators/validator.h"
#include "finance/billing/data/sql_record.h"
#include "finance/billing/payment_link.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/db/query.h"
#include "support/mail_accounts.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/sale_payment_link.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/posting/forms/document_options_forms.h"

namespace quinvo::billing {

namespace {

constexpr const char* kSeparador = "------------------------------------------------------------------";

// The send form's lists: the sender accounts, the client's contacts and the
// typed addresses.
void PreencheEnderecos(vendas::TVendasEnviarLinkPagtoForm1& f, int numero_cli) {
  db::Connection& c = *MD->ZConnection1;
  std::vector<std::string> de;
  const auto contas = Registros(c, "SELECT Email FROM CadEmail ORDER BY Email");
  for (const Registro& r : contas) {
    const std::string e = r.Text("EMAIL");
    if (!e.empty() && std::find(de.begin(), de.end(), e) == de.end()) de.push_back(e);
  }
  for (const auto& e : de) f.ComboBox1->Items().Add(e);
  // Preset only when there is a single account.
  if (contas.size() == 1 && !de.empty()) f.ComboBox1->SetText(de[0]);
  std::vector<std::string> para;
  const auto contatos = Registros(
      c, "SELECT Email FROM CadClientesContatosExt WHERE CodCliente = ? ORDER BY CodCliente", {numero_cli});
  for (const Registro& r : contatos) {
    const std::string e = text::Trim(r.Text("EMAIL"));
    if (!e.empty() && std::find(para.begin(), para.end(), e) == para.end()) para.push_back(e);
  }
  // The client's first contact row gives the recipient, when it is filled.
  if (!contatos.empty() && !text::Trim(contatos.front().Text("EMAIL")).empty())
    f.ComboBox2->SetText(text::Trim(contatos.front().Text("EMAIL")));
  for (const auto& e : para) f.ComboBox2->Items().Add(e);
  const auto digitados = Registros(c, "SELECT Email FROM CadEmailDig");
  if (!digitados.empty()) f.ComboBox2->Items().Add(kSeparador);
  for (const Registro& r : digitados) {
    const std::string e = text::Trim(r.Text("EMAIL"));
    if (e.empty()) continue;
    if (std::find(para.begin(), para.end(), e) == para.end()) {
      f.ComboBox2->Items().Add(e);
      para.push_back(e);  // a typed address listed once
    }
    f.ComboBox3->Items().Add(e);
  }
}

void Enviar(vendas::TVendasEnviarLinkPagtoForm1& f) {
  std::string texto;
  for (const auto& l : f.Mensagem) texto += l + "\r\n";
  if (f.TabSheet2->TabVisible()) {
    if (f.MaskEdit1->Text() == "(__)_____-____") {
      ui::ShowMessage("É necessário preencher o campo de telefone celular com DDD!");
      return;
    }
    TBootCompWhatsApp bot(core::LeConfiguracaoSecreta("TokenBotWhatsApp"), core::LeConfiguracao("URLBotWhatsApp"));
    std::string retorno;
    if (bot.EnviarMensagemTexto(f.MaskEdit1->Text(), texto, retorno))
      f.Close();
    else
      ui::ShowMessage("Falha no envio: " + retorno);
    return;
  }
  const std::string para = text::Trim(f.ComboBox2->Text());
  if (para.empty() || para == kSeparador) {
    ui::ShowMessage("É necessário ter um e-mail válido para o destinatário!");
    f.ComboBox2->SetText("");
    if (f.ComboBox2->CanFocus()) f.ComboBox2->SetFocus();
    return;
  }
  CriaMD_Comum(nullptr);
  if (!MD_Comum->verificarinternet()) {
    ui::ShowMessage("Sem conexão com a internet!");
    return;
  }
  db::Query contas;
  contas.SetConnection(MD->ZConnection1);
  contas.SQL.Add("SELECT * FROM CadEmail");
  contas.Open();
  if (f.ComboBox1->Text().empty() || contas.IsEmpty() ||
      !contas.Locate("Email", db::Value(text::Trim(f.ComboBox1->Text())))) {
    ui::ShowMessage("É necessário preencher o endereço de e-mail do emitente e destinatário!");
    return;
  }
  const auto cfg = support::ConfiguracaoEmail::Le();
  const std::string senha = support::SenhaDeLogin(contas, cfg);
  if (senha.empty() && !support::ContaRelay(contas, cfg)) {
    ui::ShowMessage("É necessário cadastrar a Senha App Yahoo!\r\rPressione F5 e cadastre a nova senha!");
    return;
  }
  dfe::TDIZiRareSMTP& mail = *MD_Comum->DIZiRare1;
  support::ConfiguraConta(mail, contas, cfg, senha, ExtraiCampo(2, "|", TextoEmpresa));
  mail.Priority = dfe::TMailPriority::MP_high;
  mail.ReadingConfirmation = false;
  mail.IsHTML = false;
  const std::string primeiro = ExtraiCampo(1, ";", para), segundo = ExtraiCampo(2, ";", para);
  mail.AddAddress(text::Trim(segundo.empty() ? para : primeiro));
  if (!segundo.empty()) mail.AddCC(text::Trim(segundo));
  for (int i = 1; i <= 5; ++i) {
    const std::string cc = text::Trim(ExtraiCampo(i, ";", f.ComboBox3->Text()));
    if (!cc.empty()) mail.AddCC(cc);
  }
  mail.SetSubject("Link de Pagamento");
  std::string assinatura = text::Trim(contas.FieldByName("Assinatura")->AsString());
  if (assinatura.empty())
    assinatura = ExtraiCampo(2, "|", TextoEmpresa) + " - (0xx" + ExtraiCampo(17, "|", TextoEmpresa) + ") " +
                 ExtraiCampo(18, "|", TextoEmpresa);
  mail.SetAltBody(texto + assinatura + "\r\n\r\n\r\n\r\n\r\nDesenvolvida por KTW System\r\n" + cfg.EnderecoWebRodape);
  mail.Send();
  f.Close();
}

// Leaving "De": a sender the e-mail validator refuses is questioned; OK
// goes back to it, Cancel goes on to "Para".
void SaidaRemetente(vendas::TVendasEnviarLinkPagtoForm1& f) {
  // Moving the focus from here leaves "De" again: once is enough.
  static bool dentro = false;
  const std::string de = text::Trim(f.ComboBox1->Text());
  if (de.empty() || dentro) return;
  struct Guarda {
    Guarda() { dentro = true; }
    ~Guarda() { dentro = false; }
  } guarda;
  CriaMD_Comum(nullptr);
  dfe::TFiscValidador& v = *MD_Comum->FiscValidador1;
  v.SetDocumento(de);
  v.SetComplemento("");
  v.SetTipoDocto(dfe::TFiscValTipoDocto::docEmail);
  v.Validar();
  if (v.MsgErro().empty()) return;
  ui::TControl* alvo = ui::Dialogs().MessageBox("E-mail Inválido. Deseja continuar assim mesmo?", "Confirmação",
                                                ui::MB_OKCANCEL | ui::MB_ICONQUESTION) == ui::IDOK
                           ? static_cast<ui::TControl*>(f.ComboBox1)
                           : f.ComboBox2;
  // After the focus change under way (dropped with the form).
  if (QWidget* h = alvo->Handle())
    QMetaObject::invokeMethod(
        h, [alvo] { if (alvo->CanFocus()) alvo->SetFocus(); }, Qt::QueuedConnection);
}

// The wait window of the link's making, shown once the gateway row is read
// and kept up until the send form has shown with its lists.
void MostraEspera() {
  delete core::MensagemEsperaForm1;
  auto* w = new core::TMensagemEsperaForm1(ui::Application);
  w->Show();
  w->Repaint();
}
void FechaEspera() { delete core::MensagemEsperaForm1; }

void LigaEnvio(vendas::TVendasEnviarLinkPagtoForm1& f, int numero_cli) {
  f.OnShow = [&f, numero_cli](TObject*) {
    PreencheEnderecos(f, numero_cli);
    FechaEspera();
  };
  f.ComboBox1->OnExit = [&f](TObject*) { SaidaRemetente(f); };
  f.SpeedButton1->OnClick = [&f](TObject*) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(f.Edit1->Text()));
    ui::ShowMessage("Link copiada para a área de transferência!");
  };
  f.SpeedButton2->OnClick = [&f](TObject*) { Enviar(f); };
}

void GerarLinkPagamentoVenda() {
  auto* form = vendas::VendasEnviarLinkPagtoForm1;
  if (!form || !MD || !MD_Tb_Vend) return;
  db::Dataset* q = MD_Tb_Vend->ZQyVendas;
  VendaLink v;
  if (q->Active() && !q->IsEmpty()) {
    v.NumeroVenda = q->FieldByName("NumeroVenda")->AsInteger();
    v.NumeroCli = q->FieldByName("NumeroCli")->IsNull() ? 0 : q->FieldByName("NumeroCli")->AsInteger();
    v.Nome = std::string(db::TrimRight(q->FieldByName("Nome")->AsString()));
    v.Situacao = std::string(db::TrimRight(q->FieldByName("Situacao")->AsString()));
    v.TotalGeral = q->FieldByName("TotalGeral")->AsFloat();
  }
  try {
    const LinkGerado l = GerarLinkVenda(*MD->ZConnection1, CodEmpresaAtual, v, MostraEspera);
    form->Edit1->SetText(l.url);
    form->Mensagem = l.mensagem;
    LigaEnvio(*form, v.NumeroCli);
  } catch (const AvisoCobranca& a) {
    FechaEspera();
    ui::ShowMessage(a.what());
    delete form;
  } catch (const std::exception& e) {
    FechaEspera();
    ui::ShowMessage(std::string("Falha ao gerar o link de pagamento:\r\r") + e.what());
    delete form;
  }
}

}  // namespace

void InstalaLinkPagamento() { vendas::Slots().GerarLinkPagamentoVenda = GerarLinkPagamentoVenda; }

namespace {
const bool kLigado = [] {
  InstalaLinkPagamento();
  return true;
}();
}  // namespace

}  // namespace quinvo::billing
