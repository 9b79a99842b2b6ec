/*
 * Maintains the settings an account uses to reach its bank by API or web service, and the
 * credentials attached to each setting. Picking an account loads its settings into configs_,
 * indice_ marks the one on screen (-1 for none), and Mostra copies that one into the controls.
 * Saving, deleting and stepping change this pair and then call Mostra, so the screen follows the
 * list. novo_ tells saving to add a setting instead of updating the one shown. The two credential
 * dialogs get the ID of the current setting and read, save and delete the row stored under it.
 */
#include "finance/billing/forms/cob_boleto_config_apiws_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/sql_record.h"
#include "finance/billing/forms/cob_boleto_menu_form.h"
#include "platform/db/field.h"
#include "platform/ui/dialogs.h"

namespace quinvo::billing {

using namespace quinvo::ui;

namespace {

// Lays out captioned fields for the forms below, with the caption at y and the control 16 pixels
// lower. n numbers the captions, so one instance must serve a whole form, or names would repeat.
// The controls belong to the form f, not to this helper, which may go out of scope after the
// constructor.
struct Caixas {
  TForm* f;
  TWinControl* p;
  int n = 0;
  TEdit* Edit(const char* nome, const char* rotulo, int x, int y, int w, bool segredo = false) {
    auto* l = new TLabel(f, "Label" + std::to_string(++n), p);
    l->SetBounds(x, y, w, 16);
    l->SetCaption(rotulo);
    auto* e = new TEdit(f, nome, p);
    e->SetBounds(x, y + 16, w, 22);
    // Masks what is shown on screen; Text() still returns the real characters, which is what gets
    // saved.
    if (segredo) e->SetPasswordChar(L'*');
    return e;
  }
  TComboBox* Combo(const char* nome, const char* rotulo, int x, int y, int w, std::initializer_list<const char*> itens) {
    auto* l = new TLabel(f, "Label" + std::to_string(++n), p);
    l->SetBounds(x, y, w, 16);
    l->SetCaption(rotulo);
    auto* c = new TComboBox(f, nome, p);
    c->SetBounds(x, y + 16, w, 22);
    // This style allows no free typing, so the text is either one of the given items or empty.
    c->SetStyle(csDropDownList);
    for (const char* i : itens) c->Items().Add(i);
    return c;
  }
};

TSpeedButton* Botao(TForm* f, TWinControl* p, const char* nome, const char* legenda, int x, int y) {
  auto* b = new TSpeedButton(f, nome, p);
  b->SetBounds(x, y, 90, 30);
  b->SetCaption(legenda);
  return b;
}

// True only for OK; cancelling or closing the question counts as a no.
bool Confirma() {
  return Dialogs().MessageBox("Confirma a Exclusão do Registro?", "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// The table name is joined into the statement because a placeholder can stand only for a value, so
// callers must pass fixed names, as they do here. The ID is bound as a parameter. A failure is
// thrown on with a readable first line, which keeps the callers from going on as if the row were
// gone.
void Exclui(const char* tabela, int id) {
  try {
    Executa(*MD->ZConnection1, std::string("DELETE FROM ") + tabela + " WHERE ID = ?", {id});
  } catch (const std::exception& e) {
    throw Exception(std::string("Falha ao excluir o registro!\r\r") + e.what());
  }
}

// Common frame of the two credential dialogs: no border, centred, with a title bar whose close
// panel closes the form. The handler keeps the plain pointer f, which is valid because the panel
// belongs to that form.
core::TitleBar Moldura(TForm* f, const std::string& titulo, int w, int h) {
  f->SetBorderStyle(bsNone);
  f->SetClientSize(w, h);
  f->SetPosition(poScreenCenter);
  core::TitleBar bar = core::CriaBarraTituloRegistro(f, f, titulo, 25, RGB(52, 135, 255), false);
  bar.PanelClose->OnClick = [f](TObject*) { f->Close(); };
  return bar;
}

}  // namespace

TCobBoletoConfigAPIWSForm1::TCobBoletoConfigAPIWSForm1(TComponent* owner)
    : TForm(owner, "CobBoletoConfigAPIWSForm1", "Configura C/C para Consumir API ou WS") {
  CobBoletoConfigAPIWSForm1 = this;
  SetGlobal(CobBoletoConfigAPIWSForm1);
  SetBorderStyle(bsNone);
  SetClientSize(860, 560);
  const core::TitleBar bar =
      core::CriaBarraTitulo(this, this, " Configura C/C para Consumir API ou WS", 25, RGB(52, 135, 255));
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  auto* l = new TLabel(this, "Label1", corpo);
  l->SetBounds(10, 8, 100, 16);
  l->SetCaption("N° Banco");
  Contas = new db::Query(this, "ZQyConfigBoletos");
  // Without the data module the query stays unconnected, and FormShow returns before using it.
  if (MD) Contas->SetConnection(MD->ZConnection1);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(Contas);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", corpo);
  DBLookupComboBox1->SetBounds(10, 24, 120, 22);
  // The account is the key and the bank number only the visible text, so several accounts at one
  // bank remain separate entries.
  DBLookupComboBox1->SetKeyField("CONTACORRENTE");
  DBLookupComboBox1->SetListField("NUMBANCO");
  DBLookupComboBox1->SetListSource(DataSource1);
  DBLookupComboBox1->OnClick = [this](TObject*) { DBLookupComboBox1Click(); };
  Label3 = new TLabel(this, "Label3", corpo);
  Label3->SetBounds(140, 28, 200, 16);
  Panel2 = new TPanel(this, "Panel2", corpo);
  Panel2->SetBounds(10, 54, 840, 440);
  Panel2->SetBevelOuter(bvNone);
  // Counting starts at 10, so the fifteen captions become Label11 to Label25. That keeps them
  // clear of Label1 and Label3 above and of Label90 and Label91 below.
  Caixas c{this, Panel2, 10};
  Edit1 = c.Edit("Edit1", "Descrição", 0, 0, 400);
  // For this combo and the next two the position is what gets stored, so "1-PRODUÇÃO" is saved as
  // 1. Reordering the items would change the meaning of saved rows, and a new item also needs a
  // higher limit in Mostra.
  ComboBox1 = c.Combo("ComboBox1", "Ambiente", 410, 0, 140, {"0-HOMOLOGAÇÃO", "1-PRODUÇÃO"});
  // SpeedButton6Click compares these two texts literally to choose the credential dialog, so a
  // changed caption must be changed there too.
  ComboBox2 = c.Combo("ComboBox2", "Modo Gateway", 560, 0, 120, {"0-API", "1-WS"});
  ComboBox3 = c.Combo("ComboBox3", "Tipo Inscrição", 690, 0, 140, {"0-NENHUM", "1-PF", "2-PJ"});
  // Stored by its text and not by its position, as is the SSL protocol. Rewording an item would
  // leave rows saved with the old text without a selection.
  ComboBox4 = c.Combo("ComboBox4", "Tipo Chave Pix", 0, 44, 140, {"0-CPF", "1-CNPJ", "2-EMAIL", "3-CELULAR", "4-ALEATORIA"});
  Edit2 = c.Edit("Edit2", "Chave Pix", 150, 44, 400);
  CheckBox1 = new TCheckBox(this, "CheckBox1", Panel2);
  CheckBox1->SetBounds(560, 62, 140, 20);
  CheckBox1->SetCaption("Indicador Pix");
  Edit3 = c.Edit("Edit3", "Caminho do Certificado PFX", 0, 88, 550);
  Edit5 = c.Edit("Edit5", "Senha Certificado PFX", 560, 88, 270, true);
  Edit4 = c.Edit("Edit4", "Caminho do Arquivo CRT", 0, 132, 410);
  Edit6 = c.Edit("Edit6", "Caminho do Arquivo KEY", 420, 132, 410);
  ComboBox5 = c.Combo("ComboBox5", "Protocolo SSL", 0, 176, 140, {"AUTO", "TLS1_2", "TLS1_3"});
  Edit7 = c.Edit("Edit7", "Host", 150, 176, 260);
  Edit8 = c.Edit("Edit8", "Porta", 420, 176, 80);
  Edit9 = c.Edit("Edit9", "Usuário", 510, 176, 150);
  Edit10 = c.Edit("Edit10", "Senha", 670, 176, 160, true);
  auto* lm1 = new TLabel(this, "Label90", Panel2);
  lm1->SetBounds(0, 220, 300, 16);
  lm1->SetCaption("Webhook URL");
  Memo1 = new TMemo(this, "Memo1", Panel2);
  Memo1->SetBounds(0, 236, 410, 60);
  auto* lm2 = new TLabel(this, "Label91", Panel2);
  lm2->SetBounds(420, 220, 300, 16);
  lm2->SetCaption("Webhook Secret");
  Memo2 = new TMemo(this, "Memo2", Panel2);
  Memo2->SetBounds(420, 236, 410, 60);
  CheckBox2 = new TCheckBox(this, "CheckBox2", Panel2);
  CheckBox2->SetBounds(0, 306, 100, 20);
  CheckBox2->SetCaption("Ativo");
  SpeedButton1 = Botao(this, corpo, "SpeedButton1", "Novo", 10, 500);
  SpeedButton2 = Botao(this, corpo, "SpeedButton2", "Gravar", 110, 500);
  SpeedButton3 = Botao(this, corpo, "SpeedButton3", "Excluir", 210, 500);
  SpeedButton5 = Botao(this, corpo, "SpeedButton5", "Voltar", 310, 500);
  SpeedButton4 = Botao(this, corpo, "SpeedButton4", "Avançar", 410, 500);
  SpeedButton6 = Botao(this, corpo, "SpeedButton6", "Credênciais", 510, 500);
  SpeedButton6->SetHint("Credênciais");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  SpeedButton4->OnClick = [this](TObject*) { Avanca(1); };
  SpeedButton5->OnClick = [this](TObject*) { Avanca(-1); };
  SpeedButton6->OnClick = [this](TObject*) { SpeedButton6Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) {
    // Empties the list along with the query, so the next showing starts with no setting selected.
    Contas->Close();
    configs_.clear();
    indice_ = -1;
  };
  Created();
}

// Reads the accounts of the current company again at each showing. Mostra then brings the fields
// in line with the list, which is empty after an earlier close, so the panel stays disabled until
// an account with settings is picked.
void TCobBoletoConfigAPIWSForm1::FormShow() {
  Label3->SetCaption("");
  if (!MD) return;
  Contas->Close();
  Contas->SQL.Clear();
  Contas->SQL.Add("SELECT * FROM ConfigBoletos WHERE CodEmpresa = :Par0");
  Contas->ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
  Contas->Open();
  DBLookupComboBox1->ReloadList();
  Mostra();
}

// Clears only the controls; the list, the index and novo_ are left alone. An item index of -1
// means that nothing is selected.
void TCobBoletoConfigAPIWSForm1::Limpa() {
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10}) e->Clear();
  for (TComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5}) c->SetItemIndex(-1);
  CheckBox1->SetChecked(false);
  CheckBox2->SetChecked(false);
  Memo1->Clear();
  Memo2->Clear();
}

void TCobBoletoConfigAPIWSForm1::DBLookupComboBox1Click() {
  if (DBLookupComboBox1->Text().empty()) {
    configs_.clear();
    indice_ = -1;
    Label3->SetCaption("");
    Limpa();
    return;
  }
  // Reads the current row of Contas, so it relies on the combo having moved the query to the
  // picked account. The settings are then looked up by that row's IDPK.
  Label3->SetCaption(std::string(db::TrimRight(Contas->FieldByName("ContaCorrente")->AsString())));
  configs_ = ConfigsAPIWS(*MD->ZConnection1, Contas->FieldByName("IDPK")->AsInteger());
  // Starts at the first setting. An account without settings gets -1, for which Mostra disables
  // the panel and the save button until "Novo" is pressed.
  indice_ = configs_.empty() ? -1 : 0;
  Mostra();
}

// Brings the screen in line with configs_ and indice_. It also drops novo_, so showing a stored
// setting ends an entry begun with "Novo" without saving it.
void TCobBoletoConfigAPIWSForm1::Mostra() {
  novo_ = false;
  // Both bounds are tested, so -1 and an index left over from a longer list count as nothing to
  // show and never reach the element access below.
  const bool tem = indice_ >= 0 && indice_ < static_cast<int>(configs_.size());
  SpeedButton2->SetEnabled(tem);
  Panel2->SetEnabled(tem);
  Limpa();
  if (!tem) return;
  const ConfigAPIWS& k = configs_[static_cast<size_t>(indice_)];
  Edit1->SetText(k.Descricao);
  // A stored number outside the list becomes no selection: with a limit of 1, a stored 5 gives -1.
  // The limits below are the last positions of the lists built in the constructor.
  auto escolhe = [](TComboBox* c, int v, int maximo) { c->SetItemIndex(v >= 0 && v <= maximo ? v : -1); };
  escolhe(ComboBox1, k.Ambiente, 1);
  escolhe(ComboBox2, k.ModoGateway, 1);
  escolhe(ComboBox3, k.TipoInscricao, 2);
  // IndexOf gives -1 for a text that is not in the list, so an unknown stored value shows as no
  // selection.
  ComboBox4->SetItemIndex(ComboBox4->Items().IndexOf(k.PixTipoChave));
  ComboBox5->SetItemIndex(ComboBox5->Items().IndexOf(k.sslType));
  Edit2->SetText(k.PixChave);
  CheckBox1->SetChecked(k.IndicadorPix);
  Edit3->SetText(k.CertPathpfx);
  Edit5->SetText(k.CertPassword);
  Edit4->SetText(k.CertPathcrt);
  Edit6->SetText(k.CertPathkey);
  Edit7->SetText(k.ProxyHost);
  Edit8->SetText(k.ProxyPort);
  Edit9->SetText(k.ProxyUser);
  Edit10->SetText(k.ProxyPass);
  Memo1->SetText(k.Webhookurl);
  Memo2->SetText(k.WebhookSecret);
  CheckBox2->SetChecked(k.Ativo);
}

// Opens an empty entry, also for an account that has no settings yet, which is why the panel and
// the save button are enabled here. indice_ does not move, so stepping afterwards starts from the
// setting shown before.
void TCobBoletoConfigAPIWSForm1::SpeedButton1Click() {
  novo_ = true;
  SpeedButton2->SetEnabled(true);
  Panel2->SetEnabled(true);
  Limpa();
  novo_ = true;
  // Setting the focus on a control that cannot take it raises an error in the VCL, hence the test.
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TCobBoletoConfigAPIWSForm1::SpeedButton2Click() {
  if (DBLookupComboBox1->Text().empty()) {
    ShowMessage("É necessário selecionar o Banco!");
    return;
  }
  ConfigAPIWS k;
  // Only an existing setting carries its ID into the save. After "Novo", or with nothing selected,
  // k.ID keeps its default, which marks the row as new.
  if (!novo_ && indice_ >= 0) k.ID = configs_[static_cast<size_t>(indice_)].ID;
  k.IDConfigBoleto = Contas->FieldByName("IDPK")->AsInteger();
  k.Descricao = Edit1->Text();
  // A combo without a selection gives -1 here, the same value that Mostra uses to show it
  // unselected.
  k.Ambiente = ComboBox1->ItemIndex();
  k.ModoGateway = ComboBox2->ItemIndex();
  k.TipoInscricao = ComboBox3->ItemIndex();
  k.PixTipoChave = ComboBox4->Text();
  k.PixChave = Edit2->Text();
  k.IndicadorPix = CheckBox1->Checked();
  k.CertPathpfx = Edit3->Text();
  k.CertPassword = Edit5->Text();
  k.CertPathcrt = Edit4->Text();
  k.CertPathkey = Edit6->Text();
  k.sslType = ComboBox5->Text();
  k.ProxyHost = Edit7->Text();
  k.ProxyPort = Edit8->Text();
  k.ProxyUser = Edit9->Text();
  k.ProxyPass = Edit10->Text();
  k.Webhookurl = Memo1->Text();
  k.WebhookSecret = Memo2->Text();
  k.Ativo = CheckBox2->Checked();
  int id = 0;
  try {
    // The returned ID is needed because a new setting has none until it is stored. If a notice
    // stops the save, novo_ and the typed values stay, so a second try still adds a new row.
    id = GravarConfigAPIWS(*MD->ZConnection1, k);
  } catch (const AvisoCobranca& a) {
    ShowMessage(a.what());
    return;
  }
  // The list is read again and the saved row found by its ID, since its place depends on the order
  // in which the rows come back. If they come back as 4, 7 and 9 and the saved ID is 9, indice_
  // becomes 2.
  configs_ = ConfigsAPIWS(*MD->ZConnection1, k.IDConfigBoleto);
  for (size_t i = 0; i < configs_.size(); ++i)
    if (configs_[i].ID == id) indice_ = static_cast<int>(i);
  Mostra();
  core::TToastMsg::GravacaoSucesso();
}

void TCobBoletoConfigAPIWSForm1::SpeedButton3Click() {
  // An ID of 0 means that no stored setting is selected, and then the question is not even asked.
  if (IdAtual() == 0 || !Confirma()) return;
  Exclui("ConfigBoletosAPIWS", IdAtual());
  // Reached only when the DELETE went through, because Exclui throws on failure; the list in
  // memory therefore keeps matching the table. The index then returns to the first remaining
  // setting, or to -1.
  configs_.erase(configs_.begin() + indice_);
  indice_ = configs_.empty() ? -1 : 0;
  Mostra();
}

// Moves by one and stops at the ends. With three settings and indice_ at 2, a step of 1 gives 3,
// so the end message appears and the index stays at 2. With an empty list and -1, either direction
// only gives a message.
void TCobBoletoConfigAPIWSForm1::Avanca(int passo) {
  const int alvo = indice_ + passo;
  // The size is cast to int because alvo can be negative; compared with an unsigned size, -1 would
  // turn into a huge number and be taken for the end.
  if (alvo >= static_cast<int>(configs_.size())) {
    core::TToastMsg::AvisoAvancarVoltar("Fim do Arquivo...");
  } else if (alvo < 0) {
    core::TToastMsg::AvisoAvancarVoltar("Início do Arquivo...");
  } else {
    indice_ = alvo;
  }
  // Runs even when the index did not move, so pressing either button replaces unsaved edits with
  // the stored values.
  Mostra();
}

// Opens the credentials of the current setting, but only for a user whom PodeVerCredenciais
// accepts. The combo on screen decides which dialog opens, even if its value has not been saved
// yet; with no mode selected nothing opens.
void TCobBoletoConfigAPIWSForm1::SpeedButton6Click() {
  if (MD && !PodeVerCredenciais(*MD->ZConnection1, UsuarioLogado)) {
    ShowMessage("Acesso permitido apenas pelo administrador do sistema!");
    return;
  }
  std::unique_ptr<TForm> f;
  if (ComboBox2->Text() == "0-API") f = std::make_unique<TCobBoletoAPICredForm1>(nullptr, IdAtual());
  if (ComboBox2->Text() == "1-WS") f = std::make_unique<TCobBoletoWSCredForm1>(nullptr, IdAtual());
  if (!f) return;
  // The menu form is used for the backdrop when it exists, otherwise this form. The cast gives
  // both branches of the conditional a common type. The dialog is modal and is freed when f goes
  // out of scope.
  core::ComTransparencia(CobBoletoMenuForm1 ? static_cast<TForm*>(CobBoletoMenuForm1) : this, [&] { f->ShowModal(); });
}

// id_api_ is the ID of the setting the credentials belong to, and it is the key for loading,
// saving and deleting in this dialog.
TCobBoletoAPICredForm1::TCobBoletoAPICredForm1(TComponent* owner, int id_api)
    : TForm(owner, "CobBoletoAPICredForm1", "Credênciais para API"), id_api_(id_api) {
  const core::TitleBar bar = Moldura(this, " Credênciais para API", 520, 330);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Caixas c{this, this};
  Edit1 = c.Edit("Edit1", "Client ID", 10, 34, 500);
  Edit2 = c.Edit("Edit2", "Client Secret", 10, 76, 500, true);
  Edit3 = c.Edit("Edit3", "Scope", 10, 118, 500);
  Edit4 = c.Edit("Edit4", "API Key User", 10, 160, 240);
  Edit5 = c.Edit("Edit5", "Key Software House", 270, 160, 240);
  Memo1 = new TMemo(this, "Memo1", this);
  Memo1->SetBounds(10, 206, 500, 70);
  SpeedButton1 = Botao(this, this, "SpeedButton1", "Gravar", 320, 288);
  SpeedButton2 = Botao(this, this, "SpeedButton2", "Excluir", 420, 288);
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    if (!MD) return;
    // A setting without stored credentials leaves the boxes blank, ready for a first entry.
    if (auto k = LerCredencialAPI(*MD->ZConnection1, id_api_)) {
      Edit1->SetText(k->ClientID);
      Edit2->SetText(k->ClientSecret);
      Edit3->SetText(k->Scope);
      Edit4->SetText(k->APIKeyUser);
      Edit5->SetText(k->KeySoftwareHouse);
      Memo1->SetText(k->ExtraHeaders);
    }
  };
  Created();
}

void TCobBoletoAPICredForm1::SpeedButton1Click() {
  if (!MD) return;
  // The values are matched by position: client ID, client secret, scope, user key, software house
  // key, extra headers. Swapping two of them would still compile, since they are all texts.
  GravarCredencialAPI(*MD->ZConnection1, id_api_,
                      {Edit1->Text(), Edit2->Text(), Edit3->Text(), Edit4->Text(), Edit5->Text(), Memo1->Text()});
  core::TToastMsg::GravacaoSucesso();
}

void TCobBoletoAPICredForm1::SpeedButton2Click() {
  if (!MD) return;
  // Only the row the form shows (the first of the set-up) is removed.
  auto atual = PrimeiroRegistro(*MD->ZConnection1, "SELECT ID FROM ConfigBoletosAPICred WHERE IDConfigBoletosAPIWS = ? ORDER BY ID", {id_api_});
  // The row is looked up before the question, so with nothing stored the user is not asked to
  // confirm.
  if (!atual || !Confirma()) return;
  Exclui("ConfigBoletosAPICred", atual->Int("ID"));
  // The dialog stays open after the deletion, so the boxes are emptied to stop showing credentials
  // that are no longer stored.
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->Clear();
  Memo1->Clear();
}

// Works like the API dialog but on the web service credentials, with id_api_ again holding the ID
// of the setting they belong to.
TCobBoletoWSCredForm1::TCobBoletoWSCredForm1(TComponent* owner, int id_api)
    : TForm(owner, "CobBoletoWSCredForm1", "Credênciais para WS"), id_api_(id_api) {
  const core::TitleBar bar = Moldura(this, " Credênciais para WS", 520, 250);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Caixas c{this, this};
  Edit1 = c.Edit("Edit1", "Usuario", 10, 34, 240);
  Edit2 = c.Edit("Edit2", "Senha", 270, 34, 240, true);
  Edit3 = c.Edit("Edit3", "Código Empresa", 10, 76, 240);
  Edit4 = c.Edit("Edit4", "Url", 10, 118, 500);
  SpeedButton1 = Botao(this, this, "SpeedButton1", "Gravar", 320, 200);
  SpeedButton2 = Botao(this, this, "SpeedButton2", "Excluir", 420, 200);
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    if (!MD) return;
    if (auto k = LerCredencialWS(*MD->ZConnection1, id_api_)) {
      Edit1->SetText(k->WSUsuario);
      Edit2->SetText(k->WSSenha);
      Edit3->SetText(k->WSCodigoEmpresa);
      Edit4->SetText(k->WSUrl);
    }
  };
  Created();
}

void TCobBoletoWSCredForm1::SpeedButton1Click() {
  if (!MD) return;
  // Matched by position as well: user, password, company code, address.
  GravarCredencialWS(*MD->ZConnection1, id_api_, {Edit1->Text(), Edit2->Text(), Edit3->Text(), Edit4->Text()});
  core::TToastMsg::GravacaoSucesso();
}

void TCobBoletoWSCredForm1::SpeedButton2Click() {
  if (!MD) return;
  // Only the row the form shows (the first of the set-up) is removed.
  auto atual = PrimeiroRegistro(*MD->ZConnection1, "SELECT ID FROM ConfigBoletosWSCred WHERE IDConfigBoletosAPIWS = ? ORDER BY ID", {id_api_});
  if (!atual || !Confirma()) return;
  Exclui("ConfigBoletosWSCred", atual->Int("ID"));
  // Reached only after a successful DELETE, as Exclui throws otherwise; on a failure the boxes
  // keep what is still stored.
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->Clear();
}

namespace {
// Only the settings form is registered by name. The credential dialogs need the ID of a setting,
// which this kind of creation function cannot pass, so SpeedButton6Click creates them directly.
const core::ModuleRegistration kRegistro{"TCobBoletoConfigAPIWSForm1",
                                         [](TComponent* o) { return new TCobBoletoConfigAPIWSForm1(o); }};
}  // namespace

}  // namespace quinvo::billing
