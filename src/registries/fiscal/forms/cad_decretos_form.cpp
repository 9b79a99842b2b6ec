/*
 * Shows the decrees one at a time and lets the user browse, add, change and delete them or copy
 * one to the NF-e. The form holds a list of IDPKs (linhas_) and an index into it (atual_, -1 when
 * there is no current row); the text is read from the database when a row is shown. Showing the
 * form, storing and deleting reload the list, after which the index has to be set again. novo_
 * equal to "S" makes the next store add a row instead of overwriting the current one.
 */
#include "registries/fiscal/forms/cad_decretos_form.h"

#include <QAbstractScrollArea>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "registries/fiscal/data/fiscal_tables.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// Built during static initialization, it pairs the class name with a function that creates the
// form. That function passes no connection, so the constructor takes the one of MD.
const core::ModuleRegistration kRegistro{"TCadDecretosForm1",
                                         [](TComponent* owner) { return new TCadDecretosForm1(owner); }};

}  // namespace

// conn_ stays null when neither conn nor MD exists. The handlers dereference it, so one of them
// must be there before the form is shown.
TCadDecretosForm1::TCadDecretosForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CadDecretosForm1", "Cadastro de Decretos"),
      conn_(conn ? conn : (MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr)) {
  CadDecretosForm1 = this;
  SetGlobal(CadDecretosForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(620, 330);
  SetColor(clBlack);
  SetPadding(1);
  const TColor azul = RGB(52, 135, 255);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Cadastro de Decretos", 25, azul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = core::CriaPainelCorpo(this);
  Label1 = new TLabel(this, "Label1", Panel1);
  Label1->SetBounds(12, 8, 200, 16);
  Label1->SetCaption("Decreto");
  Memo1 = new TMemo(this, "Memo1", Panel1);
  Memo1->SetBounds(12, 26, 594, 200);
  // The vertical scroll bar is set through Qt. The cast gives null when the memo's widget is no
  // scroll area, and then the policy is left as it is.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(Memo1->Handle()))
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  CheckBox1 = new TCheckBox(this, "CheckBox1", Panel1);
  CheckBox1->SetBounds(12, 234, 300, 20);
  CheckBox1->SetCaption("Exibir em todas as notas");
  auto botao = [this](const char* nome, const char* texto, int left, int width) {
    auto* b = new TButton(this, nome, Panel1);
    b->SetBounds(left, 264, width, 30);
    b->SetCaption(texto);
    return b;
  };
  BitBtnNovo = botao("BitBtnNovo", "Novo Decr.", 12, 100);
  BitBtnGravar = botao("BitBtnGravar", "Gravar", 118, 100);
  BitBtnExcluir = botao("BitBtnExcluir", "Excluir", 224, 100);
  BitBtnAnterior = botao("BitBtnAnterior", "<", 330, 40);
  BitBtnProximo = botao("BitBtnProximo", ">", 376, 40);
  BitBtnUtilizar = botao("BitBtnUtilizar", "Utilizar", 506, 100);

  // Nothing is stored yet. atual_ and the tick box keep their values, so the new decree starts
  // with the tick of the row that was on screen.
  BitBtnNovo->OnClick = [this](TObject*) {
    novo_ = "S";
    Memo1->Clear();
    Memo1->SetFocus();
  };
  BitBtnGravar->OnClick = [this](TObject*) { Gravar(); };
  BitBtnExcluir->OnClick = [this](TObject*) { Excluir(); };
  BitBtnProximo->OnClick = [this](TObject*) { Proximo(); };
  BitBtnAnterior->OnClick = [this](TObject*) { Anterior(); };
  BitBtnUtilizar->OnClick = [this](TObject*) { Utilizar(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    novo_.clear();
    Recarrega();
    // Each showing starts at the first decree; -1 marks an empty table.
    atual_ = linhas_.empty() ? -1 : 0;
    fim_ = inicio_ = false;
    MostraAtual();
    Memo1->SetFocus();
  };
  Created();
}

TCadDecretosForm1::~TCadDecretosForm1() = default;

void TCadDecretosForm1::Recarrega() {
  linhas_.clear();
  for (const auto& row : sql::All(*conn_, "SELECT IDPK FROM CadDecretos ORDER BY IDPK"))
    linhas_.push_back(sql::Int(row[0]));
}

void TCadDecretosForm1::MostraAtual() {
  // Both controls are emptied first, so an empty table or a row deleted meanwhile shows a blank
  // form and not the previous decree.
  Memo1->Clear();
  CheckBox1->SetChecked(false);
  if (atual_ < 0 || atual_ >= static_cast<int>(linhas_.size())) return;
  auto row = sql::First(*conn_, "SELECT Decreto, ExibirTodasNF FROM CadDecretos WHERE IDPK = ?",
                        {linhas_[static_cast<std::size_t>(atual_)]});
  if (!row) return;
  Memo1->SetText(sql::Text((*row)[0]));
  // A null flag counts as unticked; the null test comes before the conversion.
  CheckBox1->SetChecked(!(*row)[1].IsNull() && (*row)[1].ToBool());
}

// With three rows and atual_ = 2, the first press just sets fim_ and the second shows the message.
// The row is read again in each case, so text typed and not stored is dropped.
void TCadDecretosForm1::Proximo() {
  if (fim_ || linhas_.empty()) {
    core::TToastMsg::AvisoAvancarVoltar("Fim do Arquivo...");
  } else if (atual_ + 1 < static_cast<int>(linhas_.size())) {
    ++atual_;
  } else {
    fim_ = true;  // on the last row: the next step tells so
  }
  inicio_ = false;
  novo_.clear();
  MostraAtual();
}

// Mirror of Proximo, with inicio_ as the mark for the first row. Clearing fim_ lets the end be
// reached afresh after a step back.
void TCadDecretosForm1::Anterior() {
  if (inicio_ || linhas_.empty()) {
    core::TToastMsg::AvisoAvancarVoltar("Início do Arquivo...");
  } else if (atual_ > 0) {
    --atual_;
  } else {
    inicio_ = true;
  }
  fim_ = false;
  novo_.clear();
  MostraAtual();
}

void TCadDecretosForm1::Gravar() {
  // 0 asks GravaDecreto for a new row, both after "Novo Decr." and when the table has no current
  // row.
  int idpk = novo_ == "S" || atual_ < 0 ? 0 : linhas_[static_cast<std::size_t>(atual_)];
  try {
    idpk = GravaDecreto(*conn_, idpk, Memo1->Text(), CheckBox1->Checked());
  } catch (const RegistroFiscalRecusado& e) {
    // After a refusal novo_ and the controls stay as they were, so the user can complete the text
    // and store again.
    ShowMessage(e.Message());
    return;
  }
  // A post leaves the table neither before its first row nor past its last.
  novo_.clear();
  fim_ = inicio_ = false;
  Recarrega();
  // The reloaded list is searched by key, because a row just added had no index before.
  for (std::size_t i = 0; i < linhas_.size(); ++i)
    if (linhas_[i] == idpk) atual_ = static_cast<int>(i);
  core::TToastMsg::GravacaoSucesso();
}

void TCadDecretosForm1::Excluir() {
  if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
  if (linhas_.empty() || atual_ < 0) return;
  ExcluiDecreto(*conn_, linhas_[static_cast<std::size_t>(atual_)]);
  novo_.clear();
  fim_ = inicio_ = false;
  Recarrega();
  // The index is kept, so the following decree moves into the gap. Deleting the last of three
  // lowers atual_ from 2 to 1; deleting the only one gives -1.
  if (atual_ >= static_cast<int>(linhas_.size())) atual_ = static_cast<int>(linhas_.size()) - 1;
  // The text of the row that became current; its tick box is refreshed by
  // the next move.
  Memo1->Clear();
  if (atual_ >= 0) {
    auto row = sql::First(*conn_, "SELECT Decreto FROM CadDecretos WHERE IDPK = ?",
                          {linhas_[static_cast<std::size_t>(atual_)]});
    if (row) Memo1->SetText(sql::Text((*row)[0]));
  }
}

// "Utilizar": the text, with a ";", as a new line of the additional
// information of the NF-e details page of the sales entry when that page
// exists; then the form closes.
void TCadDecretosForm1::Utilizar() {
  // Calling an empty std::function would throw, hence the test before the call. The text comes
  // from the memo, so changes not yet stored are copied too.
  if (ui::TMemo* destino = InformacoesNFeAbertas ? InformacoesNFeAbertas() : nullptr)
    destino->Lines().Add(Memo1->Text() + ";");
  Close();
}

}  // namespace quinvo::registries
