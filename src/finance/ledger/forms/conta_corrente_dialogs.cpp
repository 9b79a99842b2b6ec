/*
 * Builds the small windows around the current-account screen: repeating an entry, options menu,
 * settings, export choice, batch operation, new due date, observations and the choice of an
 * expense or revenue. DialogoConta supplies the borderless frame and title bar; each window fills
 * Panel1 and calls Created() last, once its controls exist. Several windows only collect input: a
 * click closes them and the opener reads their controls or Escolha, so the object must outlive
 * ShowModal. The settings, due-date and observations windows load and save their own data through
 * the shared MD and MD_Tb modules.
 */
#include "finance/ledger/forms/conta_corrente_dialogs.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "finance/ledger/data/ledger_operations.h"
#include "finance/ledger/forms/conta_corrente_form.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "finance/ledger/forms/conta_corrente_dialogs_internal.h"

namespace quinvo::finance {

using namespace quinvo::ui;
namespace sql = registries::sql;

using namespace conta_corrente_dialogs_internal;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);

}  // namespace

DialogoConta::DialogoConta(TComponent* owner, const std::string& nome, const std::string& legenda,
                           const std::string& titulo, int largura, int altura)
    : TForm(owner, nome, legenda) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(largura, altura);
  // The black form shows through the padding of 1 as a thin line round the panels, replacing the
  // border that bsNone takes away.
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, titulo, 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = new TPanel(this, "Panel1", this);
  // Takes all the room the title bar leaves, so the coordinates used by the derived windows count
  // from below the bar.
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(RGB(249, 249, 249));
  // Only stored here: the derived constructor has not added its controls yet, and a theme applied
  // at this point would miss them.
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
}

// Centres the window in the work area, which excludes the taskbar, and lifts it by 14 pixels. In a
// work area of 1920 x 1040 at 0,0 a window of 820 x 460 gets left 550 and top 290 - 14 = 276.
void DialogoConta::AjustaForm() {
  // Needed before Left and Top are set, since poScreenCenter from the base constructor would place
  // the window again when it is shown.
  SetPosition(poDesigned);
  SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - Width()) / 2);
  SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - Height()) / 2 - 14);
}

// ---------------------------------------------------------------- repeat

TContaCorrenteQtdeMesesForm1::TContaCorrenteQtdeMesesForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteQtdeMesesForm1", "Repetir o Lançamento", "Repetir o Lançamento", 300, 150) {
  Rotulo(this, Panel1, "Qtde Lançamentos", 20, 12);
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(20, 28, 120, 24);
  Rotulo(this, Panel1, "Intervalo de Dias", 160, 12);
  Edit2 = new TEdit(this, "Edit2", Panel1);
  Edit2->SetBounds(160, 28, 120, 24);
  BitBtn1 = BotaoOk(this, Panel1, 190, 70);
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  // Emptied on each show so that the count and interval of an earlier entry do not come back. What
  // is typed is not checked here; the texts are read as they stand after the window closes.
  OnShow = [this](TObject*) {
    Edit1->Clear();
    Edit2->Clear();
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

// ---------------------------------------------------------------- options menu

TContaCorrenteMenuForm1::TContaCorrenteMenuForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteMenuForm1", "Conta Corrente Menu", "   Conta Corrente - Opções", 300, 360) {
  // Takes back the centring chosen by the base constructor, so the position given by whoever opens
  // the menu counts.
  SetPosition(poDesigned);
  static const char* kBotoes[] = {"Cadastro de Bancos",           "Cadastro de Departamentos",
                                  "Cadastro de Despesas",         "Cadastro de Receitas",
                                  "Cad. Crédito Plano de Contas", "Cad. Débito Plano de Contas",
                                  "Cad. Histórico Plano de Contas", "Relatório de Conta Corrente",
                                  "Relatório de Plano de Contas"};
  // Each button takes 36 pixels: the ninth starts at 8 + 8 * 36 = 296 and ends at 328, close to
  // the bottom of the 360-pixel window. One more needs a greater height as well as a larger Botoes
  // array.
  for (int i = 0; i < 9; ++i) {
    Botoes[i] = new TButton(this, "Button" + std::to_string(i + 1), Panel1);
    Botoes[i]->SetCaption(kBotoes[i]);
    Botoes[i]->SetBounds(12, 8 + i * 36, 276, 32);
    // The index is captured by value because the loop variable is gone by the time of a click.
    // Choices count from 1 in the order of kBotoes, so moving a caption changes the number its
    // button reports.
    Botoes[i]->OnClick = [this, i](TObject*) {
      Escolha = i + 1;
      Close();
    };
  }
  // Cleared on each show, so closing the window without pressing a button reports 0 and not the
  // choice made the time before.
  OnShow = [this](TObject*) { Escolha = 0; };
  Created();
}

// ---------------------------------------------------------------- settings

TContaCorrenteCustomizacaoForm1::TContaCorrenteCustomizacaoForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteCustomizacaoForm1", "Customização", "   Customização", 420, 300) {
  // Places a label at y and its combo box 16 pixels lower, and returns the box so that the caller
  // can keep it or change its style.
  auto lista = [this](const char* nome, const char* rotulo, int y, std::vector<std::string> itens) {
    Rotulo(this, Panel1, rotulo, 20, y, 300);
    auto* c = new TComboBox(this, nome, Panel1);
    c->SetBounds(20, y + 16, 380, 24);
    for (auto& i : itens) c->Items().Add(i);
    return c;
  };
  ComboBoxCorFundo = lista("ComboBoxCorFundo", "Cor de fundo para grade", 10, {"Cor Clara", "Cor Escura"});
  ComboBoxAlterarCor = lista("ComboBoxAlterarCor", "Alterar a Cor", 56, {"Da Fonte", "Fundo da Grade"});
  // Six items: the due date itself, then D+1 to D+5. The text is what gets stored, not its
  // position, so rewording an item leaves settings saved earlier with the old wording.
  std::vector<std::string> venctos = {"Data do Vencimento"};
  for (int i = 1; i <= 5; ++i) venctos.push_back("Data do Crédito na Conta = D+" + std::to_string(i));
  ComboBoxVenctoBoletos = lista("ComboBoxVenctoBoletos", "Vencimento do Boleto", 102, venctos);
  ComboBoxExibirPlano =
      lista("ComboBoxExibirPlano", "Exibir no Plano de Contas", 148,
            {"0-EXIBIR POR CÓDIGO|DESCRIÇÃO", "1-EXIBIR POR CÓDIGO REDUZIDO|DESCRIÇÃO REDUZIDA"});
  // This setting is stored as the item's index, so free text must not be possible and the order of
  // the two items has to stay: 0 and 1 match the digits in their captions.
  ComboBoxExibirPlano->SetStyle(csDropDownList);
  ButtonGravar = new TButton(this, "ButtonGravar", Panel1);
  ButtonGravar->SetCaption("Gravar");
  ButtonGravar->SetBounds(300, 210, 100, 30);
  OnShow = [this](TObject*) {
    if (!MD) return;
    auto r = sql::First(*MD->ZConnection1,
                        "SELECT FIRST 1 CorFundoGridCC, AlterarCor, VenctoBoletos, ExibirPlanoContasPor FROM Customizacao");
    // With no settings row yet the boxes keep what they show, and the first save creates the row.
    if (!r) return;
    ComboBoxCorFundo->SetText(sql::Text((*r)[0]));
    ComboBoxAlterarCor->SetText(sql::Text((*r)[1]));
    ComboBoxVenctoBoletos->SetText(sql::Text((*r)[2]));
    // NULL is shown as no selection. Saving without a selection stores -1, which loads as no
    // selection again.
    ComboBoxExibirPlano->SetItemIndex((*r)[3].IsNull() ? -1 : sql::Int((*r)[3]));
  };
  ButtonGravar->OnClick = [this](TObject*) {
    db::Connection& c = *MD->ZConnection1;
    sql::Transaction tr(c);
    // Read from the controls once, so the UPDATE and the INSERT that may follow it write the same
    // values.
    const db::Value valores[] = {ComboBoxCorFundo->Text(), ComboBoxAlterarCor->Text(), ComboBoxVenctoBoletos->Text(),
                                 ComboBoxExibirPlano->ItemIndex()};
    // There is no WHERE because the table is treated as a single row of settings. No affected row
    // means the table is still empty, and the INSERT then adds that row.
    if (sql::Run(c, "UPDATE Customizacao SET CorFundoGridCC = ?, AlterarCor = ?, VenctoBoletos = ?, "
                    "ExibirPlanoContasPor = ?",
                 {valores[0], valores[1], valores[2], valores[3]})
            ->RowsAffected() == 0)
      sql::Run(c, "INSERT INTO Customizacao (CorFundoGridCC, AlterarCor, VenctoBoletos, ExibirPlanoContasPor) VALUES "
                  "(?, ?, ?, ?)",
               {valores[0], valores[1], valores[2], valores[3]});
    tr.Commit();
    core::TToastMsg::GravacaoSucesso();
  };
  Created();
}

// ---------------------------------------------------------------- export choice

TContaCorrenteMenuExpForm1::TContaCorrenteMenuExpForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteMenuExpForm1", "Opções para Exportar", "   Opções para Exportação", 420, 190) {
  static const char* kOpcoes[] = {"Exportar para Excel", "Exportar p/ Conciliação Bancária (Contimatic)",
                                  "Clientes à Receber", "Fornecedores à Pagar"};
  // The buttons are created in the order of kOpcoes, and Escolha() numbers them by the same
  // positions.
  for (int i = 0; i < 4; ++i)
    Opcoes[i] = Opcao(this, Panel1, ("RadioButton" + std::to_string(i + 1)).c_str(), kOpcoes[i], 20, 12 + i * 26);
  BitBtn1 = BotaoOk(this, Panel1, 310, 124);
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  Created();
}

// Meant to be read after the window closes: 1 to 4 for the checked option, 0 when none is checked.
// Reordering the captions changes the number a caller receives.
int TContaCorrenteMenuExpForm1::Escolha() const {
  for (int i = 0; i < 4; ++i)
    if (Opcoes[i]->Checked()) return i + 1;
  return 0;
}

// ---------------------------------------------------------------- batch

TContaCorrenteLoteForm1::TContaCorrenteLoteForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteLoteForm1", "Operação em Lote", "   Alterar Data do Vencimento em Lote", 460,
                   260) {
  auto* g1 = new TGroupBox(this, "GroupBox1", Panel1);
  g1->SetCaption("SELECIONE UMA OPÇÃO");
  g1->SetBounds(10, 6, 440, 70);
  RadioButton1 = Opcao(this, g1, "RadioButton1", "Tornar PAGO todos os lançamentos por período", 10, 18, 420);
  RadioButton2 = Opcao(this, g1, "RadioButton2", "Tornar NÃO PAGO todos os lançamentos por período", 10, 42, 420);
  auto* g2 = new TGroupBox(this, "GroupBox2", Panel1);
  g2->SetCaption("VENCIMENTO");
  g2->SetBounds(10, 80, 440, 46);
  RadioButton3 = Opcao(this, g2, "RadioButton3", "Alterar a DATA DE VENCTO por lote", 10, 18, 420);
  Rotulo(this, Panel1, "Histórico", 10, 132);
  ComboBox1 = new TComboBox(this, "ComboBox1", Panel1);
  ComboBox1->SetBounds(10, 148, 300, 24);
  // Typed text is turned to upper case, in line with the fixed choices below.
  ComboBox1->SetCharCase(ecUpperCase);
  for (auto h : {"PAGTO ANTECIPADO", "PAGO NO VENCTO", "PAGO À VISTA", "PAGO ATRASADO", "PAGO EM CARTÓRIO", "NÃO PAGO",
                 "PROTESTADO", "AGUARDANDO"})
    ComboBox1->Items().Add(h);
  BitBtn1 = BotaoOk(this, Panel1, 350, 190);
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnShow = [this](TObject*) {
    // No option is preselected, so after closing, an opener can tell that nothing was chosen and
    // an operation never starts from a leftover mark.
    for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) r->SetChecked(false);
    // This default is not one of the listed items, so the box has to stay editable. It is the same
    // text OperacaoLote starts with.
    ComboBox1->SetText("PAGTO EM LOTE");
    if (RadioButton1->CanFocus()) RadioButton1->SetFocus();
  };
  Created();
}

// Lists the entries due in the period of the ledger currently chosen in the main window, and on OK
// gives the selected ones a new due date through Gravar.
TContaCorrenteAlterDataVencForm1::TContaCorrenteAlterDataVencForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteAlterDataVencForm1", "Alterar Data do Vencimento em Lote",
                   "   Alterar Data do Vencimento em Lote", 820, 460) {
  auto* g = new TGroupBox(this, "GroupBox1", Panel1);
  g->SetCaption("NOVO VENCIMENTO");
  g->SetBounds(10, 6, 200, 56);
  MaskEdit1 = CaixaData(this, g, "MaskEdit1", 10, 20);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(10, 70, 800, 330);
  // Row selection with multiple choice is what Gravar depends on: it changes the marked rows, not
  // the whole list.
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgMultiSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  ColunasGrade(DBGrid1, {{"DATALANC", "Data Lanç."}, {"DATAVENCTO", "Data Vencto"}, {"DATAPAGTO", "Data Pagto"},
                         {"NUMDOCUMENTO", "N° Documento"}, {"DESCRICAO", "Descrição"}, {"DEBITO", "Débito"},
                         {"CREDITO", "Crédito"}});
  BitBtn1 = BotaoOk(this, Panel1, 720, 410);
  BitBtn1->OnClick = [this](TObject*) { Gravar(); };
  OnShow = [this](TObject*) {
    MaskEdit1->SetText("");
    TContaCorrenteForm1* cc = ContaCorrenteForm1;
    if (!cc) return;
    auto r = cc->RazaoEscolhida();
    auto p = cc->PeriodoAtual();
    // Without a chosen ledger or a valid period the query stays closed and the grid empty; Gravar
    // then sees no selection.
    if (!r || !p) return;
    Abre(ZQuery1, {"SELECT * FROM ContaCorrente WHERE CodEmpresa = :Par0 AND NumBanco = :Par1 AND DataVencto BETWEEN "
                   ":Par2 AND :Par3 ORDER BY DataVencto, NumLancamento",
                   {cc->EmpresaAtual(), r->NumBanco, p->first, p->second}});
    if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
  };
  // Closed with the window, so the next show runs the query again with the ledger and period
  // chosen by then.
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
  AjustaForm();
  Created();
}

void TContaCorrenteAlterDataVencForm1::Gravar() {
  // An inactive query has no rows to ask for, so it counts as an empty selection and Selecionados
  // is not called.
  const auto numeros = ZQuery1->Active() ? Selecionados(DBGrid1, ZQuery1) : std::vector<int>{};
  if (numeros.empty()) {
    ShowMessage("É necessário preencher a nova data de vencimento!");
    return;
  }
  const auto data = DataDigitada(MaskEdit1->Text());
  // A text that does not give a date leaves the window open with the selection intact and puts the
  // cursor back in the date box.
  if (!data) {
    ShowMessage("Data de vencimento inválida! Verifique e tente novamente.");
    if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
    return;
  }
  // One date goes to all the selected entries. The window closes only after the call returns, so
  // an exception leaves it open.
  AlterarVencimentos(*MD_Tb->ZQyContaCorrente, CodEmpresaAtual, numeros, *data);
  Close();
}

// ---------------------------------------------------------------- observations

TContaCorrenteObsForm1::TContaCorrenteObsForm1(TComponent* owner, int num_lancamento)
    : DialogoConta(owner, "ContaCorrenteObsForm1", "Observações", "   Observações", 520, 140),
      num_lancamento_(num_lancamento) {
  Rotulo(this, Panel1, "Observações", 12, 10);
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(12, 26, 496, 24);
  Edit1->SetCharCase(ecUpperCase);
  BitBtn1 = BotaoOk(this, Panel1, 418, 62);
  // The entry number is fixed when the window is built, and loading and saving both use it, so
  // each entry needs a window of its own.
  OnShow = [this](TObject*) {
    if (MD_Tb) Edit1->SetText(LeObservacao(*MD_Tb->ZTbContaCorrenteObs, num_lancamento_));
  };
  BitBtn1->OnClick = [this](TObject*) {
    if (MD_Tb) GravaObservacao(*MD_Tb->ZTbContaCorrenteObs, num_lancamento_, Edit1->Text());
  };
  Created();
}

// ---------------------------------------------------------------- future entries

TContaCorrenteMenuSelectDespRecForm1::TContaCorrenteMenuSelectDespRecForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteMenuSelectDespRecForm1", "Menu Selecionar", "   Menu Selecionar", 300, 140) {
  auto* g = new TGroupBox(this, "GroupBox1", Panel1);
  g->SetCaption("SELECIONE UMA OPÇÃO");
  g->SetBounds(10, 6, 280, 50);
  RadioButtonDespesas = Opcao(this, g, "RadioButtonDespesas", "Despesas", 10, 20, 120);
  RadioButtonReceitas = Opcao(this, g, "RadioButtonReceitas", "Receitas", 140, 20, 120);
  BitBtn1 = BotaoOk(this, Panel1, 200, 70);
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  Created();
}

TContaCorrenteSelectNomeForm1::TContaCorrenteSelectNomeForm1(TComponent* owner, const std::string& nome,
                                                             const std::string& legenda, const std::string& rotulo)
    : DialogoConta(owner, nome, legenda, "   " + legenda, 380, 130) {
  // Serves both name lists, expenses and revenues, and adds no items itself: the opener must fill
  // ComboBox1 before showing it.
  Rotulo(this, Panel1, rotulo, 12, 10);
  ComboBox1 = new TComboBox(this, "ComboBox1", Panel1);
  ComboBox1->SetBounds(12, 26, 356, 24);
  // A closed list, so the text is either one of the items or empty and SelecionaDespesaReceita can
  // look it up by name.
  ComboBox1->SetStyle(csDropDownList);
  BitBtn1 = BotaoOk(this, Panel1, 278, 62);
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnShow = [this](TObject*) {
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
  };
  Created();
}

// Shows two windows in turn: first the choice between expense and revenue, then the names from
// that register. Leaving either without a choice gives nullopt.
std::optional<DespesaReceita> SelecionaDespesaReceita(TComponent* owner) {
  bool despesas = false, receitas = false;
  {
    // The menu lives only in this block, so it is gone before the second window opens; its two
    // marks have to be copied out first.
    std::unique_ptr<TContaCorrenteMenuSelectDespRecForm1> menu(new TContaCorrenteMenuSelectDespRecForm1(owner));
    menu->ShowModal();
    despesas = menu->RadioButtonDespesas->Checked();
    receitas = menu->RadioButtonReceitas->Checked();
  }
  // Nothing chosen ends here, before the connection in MD is used.
  if ((!despesas && !receitas) || !MD) return std::nullopt;
  // Both queries return the code first and the name second, so the code below works the same for
  // either table.
  const auto linhas = sql::All(*MD->ZConnection1, despesas ? "SELECT CodDespesa, Despesa FROM CadDespesas ORDER BY Despesa"
                                                           : "SELECT CodReceita, Receita FROM CadReceitas ORDER BY Receita");
  // Held by the common base type, so filling, showing and reading the list is written once for
  // both kinds.
  std::unique_ptr<TContaCorrenteSelectNomeForm1> f;
  if (despesas)
    f.reset(new TContaCorrenteSelectDespesasForm1(owner));
  else
    f.reset(new TContaCorrenteSelectReceitasForm1(owner));
  // Added in the order of linhas, so the list has one item per row and its index can be checked
  // against the row count.
  for (const auto& l : linhas) f->ComboBox1->Items().Add(sql::Text(l[1]));
  f->ShowModal();
  const int i = f->ComboBox1->ItemIndex();
  // The index is -1 when the window was closed without picking a name, which covers an empty
  // register too.
  if (i < 0 || i >= static_cast<int>(linhas.size())) return std::nullopt;
  // Of two equal names the first in name order gives the code.
  for (const auto& l : linhas)
    if (sql::Text(l[1]) == f->ComboBox1->Text()) return DespesaReceita{sql::Text(l[0]), sql::Text(l[1])};
  return std::nullopt;
}

}  // namespace quinvo::finance
