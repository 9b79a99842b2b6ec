/*
 * Builds the screen that issues one standalone slip and carries the typed boxes through to a
 * registered, printed or booked result. FormShow puts the boxes in their starting state and
 * reopens the three queries behind the lookup combos, and picking an account then fills the
 * beneficiary, instructions and fine from the current row of Contas. SpeedButton1Click gathers the
 * boxes into one PedidoAvulso and sends it down one of three routes: bank API, registered slip or
 * pre-printed form. LocalizarCliente puts the payer found into Cliente, which each route receives.
 * A refusal or an AvisoCobranca leaves the boxes as typed, while a finished issue runs FormShow
 * again for the next slip.
 */
#include "finance/billing/forms/cob_boleto_avulso_form.h"

#include <filesystem>
#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "finance/billing/data/api_registration.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/preprinted.h"
#include "finance/billing/data/single_slip.h"
#include "finance/billing/data/slip_mail.h"
#include "finance/billing/data/sql_record.h"
#include "finance/billing/data/vq_edition.h"
#include "finance/billing/forms/billing_dialogs.h"
#include "finance/billing/forms/receivable_batch_layout.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"
#include "registries/clients/forms/localizar_clientes_form.h"

namespace quinvo::billing {

using namespace quinvo::ui;

TCobBoletoAvulsoForm1::TCobBoletoAvulsoForm1(TComponent* owner) : TForm(owner, "CobBoletoAvulsoForm1", "Boleto Avulso") {
  CobBoletoAvulsoForm1 = this;
  SetGlobal(CobBoletoAvulsoForm1);
  SetBorderStyle(bsNone);
  SetClientSize(880, 560);
  // With key preview the form sees F2 and F7 before the focused control does, so the shortcuts
  // work from inside any box.
  SetKeyPreview(true);
  const MolduraCobranca moldura = CriaMolduraCobranca(this, " Gerar Boleto Avulso", "   F2 = Localizar Clientes   |   F7 = Limpar Formulário   |");
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  PanelBotton = moldura.PanelBotton;
  TPanel* corpo = moldura.Corpo;
  // Numbers the captions made by rotulo so that each gets its own component name. The fourteen
  // calls in this constructor use up Label1 to Label14, and Label15 is created by hand further
  // down; one more rotulo call would produce that name a second time.
  int n = 0;
  auto rotulo = [&](TWinControl* p, int x, int y, const char* t) {
    auto* l = new TLabel(this, "Label" + std::to_string(++n), p);
    l->SetBounds(x, y, 200, 16);
    l->SetCaption(t);
  };
  // The y given is that of the caption, and the box sits 16 pixels lower. With y = 14 the box runs
  // from 30 to 52, which fits a group 64 pixels high.
  auto caixa = [&](TWinControl* p, const char* nome, const char* r, int x, int y, int w) {
    rotulo(p, x, y, r);
    auto* e = new TEdit(this, nome, p);
    e->SetBounds(x, y + 16, w, 22);
    return e;
  };
  auto data = [&](TWinControl* p, const char* nome, const char* r, int x, int y) {
    rotulo(p, x, y, r);
    auto* m = new TMaskEdit(this, nome, p);
    m->SetBounds(x, y + 16, 100, 22);
    // The 1 in the middle part of the mask keeps the slashes in the text, so a box with no date
    // typed is not an empty string. That is why SpeedButton1Click looks for digits instead of
    // testing for empty.
    m->SetEditMask("!99/99/0000;1;_");
    return m;
  };
  auto consulta = [&](const char* nome) {
    auto* q = new db::Query(this, nome);
    // Without the data module the form can still be built: the queries just get no connection, and
    // FormShow returns before it opens them.
    if (MD) q->SetConnection(MD->ZConnection1);
    return q;
  };
  auto fonte = [&](db::Query* q, const char* nome) {
    auto* d = new db::DataSource(this, nome);
    d->SetDataSet(q);
    return d;
  };
  Contas = consulta("ZQyConfigBoletos");
  Bancos = consulta("ZTbCadBancos");
  Emails = consulta("ZTbCadEmail");
  DataSource1 = fonte(Contas, "DataSource1");
  DataSource2 = fonte(Bancos, "DataSource2");
  DataSource3 = fonte(Emails, "DataSource3");
  rotulo(corpo, 10, 8, "Nº Banco");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", corpo);
  DBLookupComboBox1->SetBounds(10, 24, 120, 22);
  // The key is the account while the list shows the bank number, so two accounts at one bank stay
  // separate choices. Text() therefore gives the bank number, and the account itself has to be
  // read from Label15.
  DBLookupComboBox1->SetKeyField("CONTACORRENTE");
  DBLookupComboBox1->SetListField("NUMBANCO");
  DBLookupComboBox1->SetListSource(DataSource1);
  DBLookupComboBox1->OnClick = [this](TObject*) { DBLookupComboBox1Click(); };
  rotulo(corpo, 140, 8, "Conta Corrente");
  Label15 = new TLabel(this, "Label15", corpo);
  Label15->SetBounds(140, 28, 200, 16);
  auto* sacado = new TGroupBox(this, "GroupBox1", corpo);
  sacado->SetBounds(10, 54, 860, 64);
  sacado->SetCaption("SACADO");
  Edit29 = caixa(sacado, "Edit29", "Nome", 10, 14, 520);
  Edit7 = caixa(sacado, "Edit7", "CPF/CNPJ", 540, 14, 200);
  auto* cedente = new TGroupBox(this, "GroupBox2", corpo);
  cedente->SetBounds(10, 124, 860, 150);
  cedente->SetCaption("CEDENTE");
  Edit1 = caixa(cedente, "Edit1", "Local de Pagamento", 10, 14, 520);
  Edit2 = caixa(cedente, "Edit2", "Beneficiário", 540, 14, 310);
  // Read-only because the beneficiary comes from the chosen account or from the pre-printed slip
  // details, not from typing.
  Edit2->SetReadOnly(true);
  MaskEdit1 = data(cedente, "MaskEdit1", "Vencimento", 10, 56);
  Edit3 = caixa(cedente, "Edit3", "N° do Documento", 120, 56, 150);
  MaskEdit2 = data(cedente, "MaskEdit2", "Data do Doc.", 280, 56);
  MaskEdit3 = data(cedente, "MaskEdit3", "Data Proces.", 390, 56);
  Edit4 = caixa(cedente, "Edit4", "(=) Valor Documento", 500, 56, 140);
  Edit4->OnKeyPress = [](TObject*, wchar_t& k) {
    // Turns a typed dot into the decimal comma as the key arrives, so typing 12.50 leaves 12,50 in
    // the box, the same form as the initial 0,00.
    if (k == L'.') k = L',';
  };
  Edit5 = caixa(cedente, "Edit5", "Instruções", 10, 98, 840);
  auto* apos = new TGroupBox(this, "GroupBox3", corpo);
  apos->SetBounds(10, 280, 200, 64);
  apos->SetCaption("APÓS VENCIMENTO");
  Edit6 = caixa(apos, "Edit6", "% de Multa ao Mês", 10, 14, 100);
  auto* lanc = new TGroupBox(this, "GroupBox4", corpo);
  lanc->SetBounds(220, 280, 650, 64);
  lanc->SetCaption("LANÇAMENTO - CONTA CORRENTE");
  RadioButton1 = new TRadioButton(this, "RadioButton1", lanc);
  RadioButton1->SetBounds(10, 20, 160, 18);
  RadioButton1->SetCaption("Lançamento por Banco");
  RadioButton2 = new TRadioButton(this, "RadioButton2", lanc);
  RadioButton2->SetBounds(10, 40, 160, 18);
  RadioButton2->SetCaption("Lançamento Livre");
  DBLookupComboBox2 = new TDBLookupComboBox(this, "DBLookupComboBox2", lanc);
  DBLookupComboBox2->SetBounds(180, 28, 300, 22);
  DBLookupComboBox2->SetKeyField("NUMBANCO");
  DBLookupComboBox2->SetListField("BANCO");
  DBLookupComboBox2->SetListSource(DataSource2);
  BitBtn3 = new TBitBtn(this, "BitBtn3", lanc);
  BitBtn3->SetBounds(490, 26, 60, 26);
  BitBtn3->SetCaption("Limpar");
  // The only way to get back to no booking choice without resetting the whole form, since a radio
  // button cannot be unchecked by clicking it again.
  BitBtn3->OnClick = [this](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
    DBLookupComboBox2->SetKeyValue(db::Value());
  };
  // "Lançamento por Banco" opens the bank registry and asks for the bank;
  // "Lançamento Livre" closes it.
  RadioButton1->OnClick = [this](TObject*) {
    // FormShow has normally opened this query already. The reopening matters after "Lançamento
    // Livre" has closed it, and the list must then be reloaded to show the banks again.
    if (MD && !Bancos->Active()) {
      Bancos->SQL.Clear();
      Bancos->SQL.Add("SELECT * FROM CadBancos");
      Bancos->Open();
      DBLookupComboBox2->ReloadList();
    }
    DBLookupComboBox2->SetKeyValue(db::Value());
    SetActiveControl(DBLookupComboBox2);
  };
  RadioButton2->OnClick = [this](TObject*) {
    // Closing the query also keeps a bank out of the order, because SpeedButton1Click copies the
    // bank fields only while Bancos is active.
    Bancos->Close();
    DBLookupComboBox2->ReloadList();
    DBLookupComboBox2->SetKeyValue(db::Value());
  };
  auto* tipo = new TGroupBox(this, "GroupBox6", corpo);
  tipo->SetBounds(10, 350, 420, 64);
  tipo->SetCaption("TIPO DE IMPRESSÃO");
  RadioButton3 = new TRadioButton(this, "RadioButton3", tipo);
  RadioButton3->SetBounds(10, 18, 400, 18);
  RadioButton3->SetCaption("Imprimir Boleto COM Preview e Gerar Remessa");
  RadioButton4 = new TRadioButton(this, "RadioButton4", tipo);
  RadioButton4->SetBounds(10, 40, 400, 18);
  RadioButton4->SetCaption("Imprimir Boleto COM Preview (Pré-Impresso)");
  GroupBox5 = new TGroupBox(this, "GroupBox5", corpo);
  GroupBox5->SetBounds(440, 350, 430, 64);
  GroupBox5->SetCaption("Enviar Boleto por E-mail");
  rotulo(GroupBox5, 10, 14, "Selecione o E-mail");
  DBLookupComboBox3 = new TDBLookupComboBox(this, "DBLookupComboBox3", GroupBox5);
  DBLookupComboBox3->SetBounds(10, 30, 400, 22);
  DBLookupComboBox3->SetKeyField("IDPK");
  DBLookupComboBox3->SetListField("EMAIL");
  DBLookupComboBox3->SetListSource(DataSource3);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(710, 430, 160, 40);
  SpeedButton1->SetCaption("Gerar Boleto");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SetWindowState(wsNormal);
  };
  OnShow = [this](TObject*) { FormShow(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    // F7 shares FormShow with the opening of the screen, so besides clearing the boxes it reads
    // accounts, banks and e-mail accounts again.
    if (key == VK_F2) LocalizarCliente();
    if (key == VK_F7) FormShow();
  };
  OnClose = [this](TObject*, TCloseAction&) {
    Contas->Close();
    Bancos->Close();
    Emails->Close();
  };
  // Called last, when the controls exist and the event handlers, OnCreate among them, have been
  // assigned.
  Created();
}

// Runs when the form is shown, on F7 and after a finished issue. The boxes are reset before the
// test for MD, so that part works without a database too.
void TCobBoletoAvulsoForm1::FormShow() {
  Edit29->Clear();
  Edit7->Clear();
  Edit1->SetText("PAGÁVEL EM QUALQUER BANCO");
  MaskEdit1->SetText("");
  Edit3->Clear();
  const std::string hoje = convert::FormatDate(Date::Today());
  MaskEdit2->SetText(hoje);
  MaskEdit3->SetText(hoje);
  Edit4->SetText("0,00");
  Edit5->Clear();
  Edit6->SetText("0");
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) r->SetChecked(false);
  Label15->SetCaption("");
  // The e-mail choice stays hidden until an account is picked; DBLookupComboBox1Click shows it.
  GroupBox5->SetVisible(false);
  SetActiveControl(DBLookupComboBox1);
  if (!MD) return;
  // Reopens a query with fresh text. The optional value is bound to Par0 only when given, because
  // the bank and e-mail statements have no such parameter.
  auto abre = [](db::Query* q, const std::string& sql, std::optional<int> par) {
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(sql);
    if (par) q->ParamByName("Par0")->SetAsInteger(*par);
    q->Open();
  };
  // Only the accounts of the current company are offered, whereas the bank and e-mail lists are
  // read without a company filter.
  abre(Contas, "SELECT * FROM ConfigBoletos WHERE CodEmpresa = :Par0", CodEmpresaAtual);
  abre(Bancos, "SELECT * FROM CadBancos", std::nullopt);
  abre(Emails, "SELECT * FROM CadEmail", std::nullopt);
  for (TDBLookupComboBox* b : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3}) {
    // The lists can be filled only once the queries are open. The null key then leaves each combo
    // without a choice, so nothing picked for the previous slip carries over.
    b->ReloadList();
    b->SetKeyValue(db::Value());
  }
  // The pre-printed slip details read anew (another screen may have changed
  // them); the first account's beneficiary, else the one of those details.
  if (MD_Tb) {
    MD_Tb->ZTbConfigContaBLPI->Close();
    MD_Tb->ZTbConfigContaBLPI->Open();
  }
  // IsEmpty is tested first so that no field is read from a result without rows. Trimming makes a
  // name of nothing but blanks count as empty, so it too falls through to the pre-printed details.
  std::string cedente = Contas->IsEmpty() ? std::string() : std::string(db::TrimRight(Contas->FieldByName("Cedente")->AsString()));
  if (cedente.empty()) cedente = TCobBoletoPreImpDetForm1::Gravados().Cedente;
  Edit2->SetText(cedente);
  SetActiveControl(DBLookupComboBox1);
}

// Copies the picked account into the form. It reads the current row of Contas, so it depends on
// the combo having moved that query to the chosen entry.
void TCobBoletoAvulsoForm1::DBLookupComboBox1Click() {
  // With no bank chosen, whatever came from an account is taken back, and the e-mail group is
  // hidden together with its selection.
  if (DBLookupComboBox1->Text().empty()) {
    Edit2->Clear();
    Edit5->Clear();
    Label15->SetCaption("");
    Edit6->SetText("0");
    DBLookupComboBox3->SetKeyValue(db::Value());
    GroupBox5->SetVisible(false);
    return;
  }
  auto txt = [&](const char* c) { return std::string(db::TrimRight(Contas->FieldByName(c)->AsString())); };
  Label15->SetCaption(txt("ContaCorrente"));
  Edit2->SetText(txt("Cedente"));
  Edit5->SetText(txt("InstrucoesMultaAtraso"));
  if (!Contas->FieldByName("AliquotaMultaAtraso")->IsNull())
    Edit6->SetText(convert::FormatFloat(Contas->FieldByName("AliquotaMultaAtraso")->AsFloat()));
  GroupBox5->SetVisible(true);
}

// The search dialog hands its result over through the shared MD->ZQuery1, not through a return
// value. Only the client code is taken from there; LerPagador then loads the full payer record.
void TCobBoletoAvulsoForm1::LocalizarCliente() {
  if (!MD) return;
  auto f = std::make_unique<registries::TLocalizarClientesForm1>(nullptr);
  f->ShowModal();
  db::Query* q = MD->ZQuery1;
  // A closed or empty query means that no client was chosen, and then the payer boxes and Cliente
  // stay as they were.
  if (q->Active() && !q->IsEmpty()) {
    Cliente = LerPagador(*MD->ZConnection1, q->FieldByName("CodCliente")->AsInteger());
    if (Cliente) {
      Edit29->SetText(Cliente->Nome);
      Edit7->SetText(Cliente->CPF_CNPJ);
    }
  }
  // The query is shared through the data module, so it is closed whether or not a client was
  // found.
  q->Close();
}

// Works in three stages: refusals that need no conversion, gathering the boxes into one order,
// then the route. The API is tested first, so an account whose UsarAPIWS is "S" goes to the bank
// even when the pre-printed option is checked.
void TCobBoletoAvulsoForm1::SpeedButton1Click() {
  if (!MD) return;
  // The function returns the reason for refusing, and an empty text means that the issue may go
  // on. FaltaDadosContaAvulso below follows the same convention.
  if (const std::string recusa = RecusaEmissorVQ("Boleto"); !recusa.empty()) {
    ShowMessage(recusa);
    return;
  }
  const bool registrado = RadioButton3->Checked();
  // Stays empty when no account is picked or none matches. The pre-printed route can do without
  // it; the other two dereference it, which is covered by the check under registrado and by the
  // test of conta inside api.
  std::optional<ContaBoleto> conta;
  if (!DBLookupComboBox1->Text().empty() && !Label15->Caption().empty())
    conta = ContaPorBanco(*MD->ZConnection1, DBLookupComboBox1->Text(), Label15->Caption());
  if (registrado) {
    if (DBLookupComboBox1->Text().empty() || Label15->Caption().empty()) {
      ShowMessage("É necessário selecionar o banco e a conta corrente!");
      return;
    }
    if (Edit29->Text().empty() || Edit3->Text().empty() || Edit4->Text().empty() ||
        text::OnlyDigits(MaskEdit1->Text()).empty()) {
      ShowMessage(
          "É necessário selecionar o banco, preencher a data do vencimento, o n° do documento, o valor do documento e o "
          "nome do sacado!");
      return;
    }
    if (!conta) {
      ShowMessage("Banco e conta corrente não cadastrados!");
      return;
    }
    if (const std::string falta = FaltaDadosContaAvulso(*conta); !falta.empty()) {
      ShowMessage(falta);
      return;
    }
  }
  std::error_code ec;
  // The folder name ends in the bank number as listed, so bank 001 gives C:\Quinvo\Remessa001. The
  // overload with an error code does not throw on a file system error, and an existing folder is
  // no error.
  std::filesystem::create_directories(paths::Resolve("C:\\Quinvo\\Remessa" + DBLookupComboBox1->Text()), ec);
  const bool api = conta && conta->UsarAPIWS == "S";
  const bool pre_impresso = RadioButton4->Checked();
  // Neither way of printing and no bank API: nothing is issued.
  if (!api && !registrado && !pre_impresso) return;
  PedidoAvulso p;
  p.CodEmpresa = CodEmpresaAtual;
  p.NumBancoCaixa = DBLookupComboBox1->Text();
  p.LocalPagamento = Edit1->Text();
  p.NumeroDocumento = Edit3->Text();
  p.Instrucoes = Edit5->Text();
  p.Taxa = TaxaMensal(Edit6->Text());
  p.Cliente = Cliente;
  p.NomeSacado = Edit29->Text();
  p.Lancamento.PorBanco = RadioButton1->Checked();
  p.Lancamento.Livre = RadioButton2->Checked();
  // All three conditions are needed before the bank fields are read: a bank picked in the combo, a
  // query still open and at least one row in it.
  if (!DBLookupComboBox2->Text().empty() && Bancos->Active() && !Bancos->IsEmpty()) {
    p.Lancamento.NumBanco = Bancos->FieldByName("NumBanco")->AsInteger();
    p.Lancamento.CodBanco = std::string(db::TrimRight(Bancos->FieldByName("CodBanco")->AsString()));
    p.Lancamento.Banco = std::string(db::TrimRight(Bancos->FieldByName("Banco")->AsString()));
  }
  p.CamposEmpresa = TextoEmpresa;
  p.NomeEmpresa = ExtraiCampo(2, "|", TextoEmpresa);
  p.ImprimirComPreview = true;
  p.Hoje = Date::Today();
  p.Agora = NowLocal();
  // Kept as a function so that the text is converted only on the routes that need a date.
  // Converting it up front would make the pre-printed slip depend on a valid date as well.
  const auto vencimento = [&] { return convert::ParseDate(MaskEdit1->Text(), "Vencimento"); };
  try {
    // The pre-printed slip prints the due date as typed; the registered slip
    // and the bank APIs need it as a date.
    if (api || registrado) p.Vencimento = vencimento();
    // The bank-API registration takes an amount that is no number as 0, which
    // its own checks then refuse; the CNAB slip stops at the conversion.
    p.Valor = api ? convert::TryParseFloat(text::Trim(Edit4->Text())).value_or(0)
                  : convert::ParseFloat(Edit4->Text(), "Valor Documento");
    // Must come before the routes, since each of them takes its report or mail components from
    // MD_Comum.
    CriaMD_Comum(nullptr);
    if (api) {
      PedidoAvulsoAPI a;
      a.CodEmpresa = p.CodEmpresa;
      a.NumeroDocumento = p.NumeroDocumento;
      a.Valor = p.Valor;
      a.Vencimento = p.Vencimento;
      a.Instrucoes = p.Instrucoes;
      a.Taxa = p.Taxa;
      a.NomeSacado = p.NomeSacado;
      a.DocumentoSacado = Edit7->Text();
      a.Cliente = Cliente;
      // Exactly one kind results: free booking is tested first, then booking by bank, and with
      // neither button checked the request carries Nenhum.
      a.TipoLancamento = p.Lancamento.Livre ? PedidoAvulsoAPI::Lancamento::Livre
                         : p.Lancamento.PorBanco ? PedidoAvulsoAPI::Lancamento::Banco
                                                 : PedidoAvulsoAPI::Lancamento::Nenhum;
      a.NumBanco = p.Lancamento.NumBanco;
      a.CodBanco = p.Lancamento.CodBanco;
      a.Banco = p.Lancamento.Banco;
      a.Hoje = p.Hoje;
      // The mail account and component are handed over only when an e-mail account was picked, so
      // leaving the combo empty issues the slip without them.
      if (!DBLookupComboBox3->Text().empty()) {
        a.ContaEmail = Emails;
        a.Mail = MD_Comum->DIZiRare1;
        a.CamposEmpresa = TextoEmpresa;
      }
      const auto r = GerarBoletoAPIWS(*MD->ZConnection1, *conta, a, MD_Comum->FiscBoletoFCFR1.get());
      // A failure reported by the bank comes back as a result, not as an exception. Returning here
      // skips FormShow, so the user can correct the boxes and try again.
      if (!r.Resposta.Sucesso) {
        ShowMessage("Falha: " + r.Resposta.Mensagem);
        return;
      }
    } else if (registrado) {
      if (!DBLookupComboBox3->Text().empty()) {
        p.ContaEmail = Emails;
        p.Mail = MD_Comum->DIZiRare1;
      }
      GerarBoletoAvulso(*MD->ZConnection1, *conta, p, *MD_Comum->FiscBoleto1, MD_Comum->FiscBoletoFCFR1.get(),
                        *MD_Comum->RDprint1);
    } else if (pre_impresso) {
      // Checked before the details dialog opens, so nobody fills in details for a print that has
      // no page set-up to follow.
      if (!PaginaPreImpresso(*MD->ZConnection1, "ConfigPaginaBLPI", CodEmpresaAtual)) {
        ShowMessage("É necessário configurar o tamanho e as posições para o boleto pré-impresso!");
        return;
      }
      auto detalhes = std::make_unique<TCobBoletoPreImpDetForm1>(nullptr);
      detalhes->ShowModal();
      const DetalhesPreImpresso d = TCobBoletoPreImpDetForm1::Gravados();
      PedidoAvulsoPreImpresso pp;
      pp.CodEmpresa = CodEmpresaAtual;
      pp.LocalPagamento = p.LocalPagamento;
      // The dates as the form's boxes show them.
      pp.DataDocumento = MaskEdit2->Text();
      pp.DataProcessamento = MaskEdit3->Text();
      pp.Vencimento = MaskEdit1->Text();
      pp.NumeroDocumento = p.NumeroDocumento;
      pp.Valor = p.Valor;
      pp.Taxa = p.Taxa;
      pp.Cliente = Cliente;
      // The values are matched by position, so their order has to follow the members of Textos.
      // The first one is the payment place typed on this form, which takes the place of the one
      // stored with the pre-printed details.
      pp.Textos = {p.LocalPagamento, d.Cedente, d.Agencia_CodCedente, d.EspecieDoc,   d.Aceite,
                   d.Cip,            d.Cense,   d.Carteira,           d.EspecieMoeda, d.Instrucoes,
                   d.ContraApresentacao};
      ImprimirBoletoAvulsoPreImpresso(*MD->ZConnection1, pp, *MD_Comum->RDprint1);
      detalhes.reset();
      // A date is required only when the slip is also to be booked. Without booking, the due date
      // box may hold text that is no date, because the print uses it as typed.
      if (p.Lancamento.PorBanco || p.Lancamento.Livre) p.Vencimento = vencimento();
      // The booking runs inside its own transaction, opened only after the dialog and the print,
      // so it is not held open while the user fills in the details. An exception in
      // LancarBoletoAvulso skips the Commit.
      Transacao tr(*MD->ZConnection1);
      LancarBoletoAvulso(*MD->ZConnection1, p);
      tr.Commit();
    } else {
      return;
    }
  } catch (const AvisoCobranca& a) {
    ShowMessage(a.what());
    return;
  }
  FormShow();
}

namespace {
// Built at program start, it ties the class name to a function that creates the form, so the form
// can be opened by name. The unnamed namespace lets other form sources use the same constant name.
const core::ModuleRegistration kRegistro{"TCobBoletoAvulsoForm1", [](TComponent* o) { return new TCobBoletoAvulsoForm1(o); }};
}  // namespace

}  // namespace quinvo::billing
