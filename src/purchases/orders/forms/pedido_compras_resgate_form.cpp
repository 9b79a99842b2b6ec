/*
 * Runs the receipt of a purchase order: it finds an open order by number or by supplier, lists its
 * lines for the received quantities to be typed, and hands them to ResgatarPedido. The lines
 * travel from pedido into the local table ListaProdQtde, which the grid edits, and come back
 * through Linhas when they are printed or received. Lines that arrive incomplete are kept in a
 * second local table, ResgPedCompra, and while it has rows the window refuses to close. Reset is
 * the common way back to the start, and Localizar has to succeed before there is anything to
 * print, reuse or receive. The small picker at the end lists a supplier's open orders and feeds
 * the chosen number to Localizar.
 */
#include "purchases/orders/forms/pedido_compras_resgate_form.h"

#include <cwctype>
#include <memory>

#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "fiscal_module/forms/md_comum.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/text/number_text.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/base/clock.h"
#include "platform/report/preview.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "purchases/orders/data/order_store.h"
#include "registries/common/sql_rows.h"
#include "purchases/orders/data/supplier_lists.h"
#include "purchases/orders/order_print.h"
#include "platform/ui/char_case.h"

namespace quinvo::purchases {

using namespace quinvo::ui;

namespace {

// Being a namespace-scope object, this registers the form by name during static initialisation, so
// that other modules can create it without including its header, the way PorFornecedor obtains the
// supplier search.
const core::ModuleRegistration kRegistro{"TPedidoComprasResgateForm1",
                                         [](TComponent* o) -> TForm* { return new TPedidoComprasResgateForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);
// One text covers each way a search can fail, including a number that does not parse or does not
// fit an int.
constexpr const char* kNaoExiste =
    "Não existe nenhum PEDIDO DE COMPRA com este número ou,\r\rtrata-se de um pedido de compra REUTILIZADO (F6) "
    "ou,\r\rtrata-se de um pedido de compra JÁ RESGATADO ou ainda,\r\rtrata-se de uma COTAÇÃO!";
enum Coluna { kCodigo, kDescricao, kEspecie, kRequerida, kRecebida, kPendencia };

// Dereferences MD without a test, so the data module must exist before a search, a receipt or a
// reuse is started.
db::Connection& Conexao() { return *MD->ZConnection1; }

namespace sql = registries::sql;

// Null when the local data module is absent; callers test the result before using the table.
db::Table* Tabela(const char* nome) { return MD_SQLite ? MD_SQLite->Tabela(nome) : nullptr; }

// The table is closed before the direct DELETE, because an open dataset would go on holding the
// deleted rows. It stays closed afterwards, so whoever fills it next has to open it. The name is
// joined into the SQL text since a table name cannot be a bound parameter; callers pass literals.
void Esvazia(const char* nome) {
  if (!MD_SQLite) return;
  if (db::Table* t = Tabela(nome); t && t->Active()) t->Close();
  MD_SQLite->FDConnection1->ExecuteDirect(std::string("DELETE FROM ") + nome);
}

}  // namespace

// Builds the controls first, then attaches the handlers that use them, and calls Created() last,
// when both are in place.
TPedidoComprasResgateForm1::TPedidoComprasResgateForm1(TComponent* owner)
    : TForm(owner, "PedidoComprasResgateForm1", "Resgate do Pedido de Compra") {
  SetGlobal(PedidoComprasResgateForm1);
  PedidoComprasResgateForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(980, 560);
  SetColor(clBlack);
  SetPadding(1);
  // The form sees the function keys before the focused control does, which the F2 to F7 shortcuts
  // depend on.
  SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Resgate do Pedido de Compra", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel4 = new TPanel(this, "Panel4");
  Panel4->SetAlign(alBottom);
  Panel4->SetHeight(22);
  Panel4->SetCaption(
      "   F2 = Localizar Fornecedor   |   F5 = Imprimir Pendências   |   F6 = Reutilizar Pendências   |   F7 = Limpar "
      "Formulário   |");
  auto* c = new TPanel(this, "Panel1");
  c->SetAlign(alClient);
  c->SetColor(RGB(249, 249, 249));
  Label2 = new TLabel(this, "Label2", c);
  Label2->SetBounds(10, 8, 150, 16);
  Label2->SetCaption("Número do Pedido");
  Edit1 = new TEdit(this, "Edit1", c);
  Edit1->SetBounds(10, 24, 150, 24);
  // Setting the key to 0 swallows it. Backspace and control characters pass, so editing and
  // clipboard shortcuts keep working; Localizar parses the text again, since this filter looks at
  // typed keys and not at the whole content.
  Edit1->OnKeyPress = [](TObject*, wchar_t& k) {
    if (k != L'\b' && !ui::CtrlChar(k) && (k < L'0' || k > L'9')) k = 0;
  };
  BitBtn1 = new TBitBtn(this, "BitBtn1", c);
  BitBtn1->SetCaption("Localizar");
  BitBtn1->SetBounds(170, 22, 110, 28);
  Label1 = new TLabel(this, "Label1", c);
  Label1->SetBounds(300, 28, 660, 18);
  Label1->Font().SetStyle({fsBold});
  DataSource1 = new TDataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", c);
  DBGrid1->SetBounds(10, 58, 958, 360);
  DBGrid1->SetOptions({dgEditing, dgTitles, dgColLines, dgRowLines, dgColumnResize});
  DBGrid1->SetDataSource(DataSource1);
  // The last value of each tuple makes a column editable: the user fills in Especie and
  // QtdeRecebida, while the other columns show what was ordered and what is still due.
  for (auto [campo, titulo, largura, editavel] :
       {std::tuple{"CodProduto", "Código do Produto", 140, false}, {"Descricao", "Descrição do Produto", 370, false},
        {"Especie", "Espécie", 90, true}, {"QtdeRequerida", "Qtde. Requerida", 115, false},
        {"QtdeRecebida", "Qtde. Recebida", 115, true}, {"SaldoPendencia", "Pendência", 115, false}}) {
    TColumn* col = DBGrid1->Columns().Add();
    col->FieldName = campo;
    col->Title.Caption = titulo;
    col->Width = largura;
    col->ReadOnly = !editavel;
    if (std::string(campo) == "CodProduto") col->Alignment = taCenter;
  }
  // The theme's light colour, the selected cell bold at size 8.
  ui::PaintLookupGrid(DBGrid1, core::AjustaCorTema(16382190));
  // Letters typed in the grid, in practice those of Especie, become upper case; digits are
  // unaffected.
  DBGrid1->OnKeyPress = [](TObject*, wchar_t& k) { k = static_cast<wchar_t>(std::towupper(k)); };
  Label3 = new TLabel(this, "Label3", c);
  Label3->SetBounds(10, 424, 500, 18);
  Label3->Font().SetStyle({fsBold});
  CheckBox1 = new TCheckBox(this, "CheckBox1", c);
  CheckBox1->SetBounds(10, 452, 250, 20);
  CheckBox1->SetCaption("Dar entrada no estoque");
  Label4 = new TLabel(this, "Label4", c);
  Label4->SetBounds(280, 440, 200, 16);
  Label4->SetCaption("N° NF do Fornecedor");
  Edit2 = new TEdit(this, "Edit2", c);
  Edit2->SetBounds(280, 456, 250, 24);
  Edit2->SetCharCase(ecUpperCase);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", c);
  SpeedButton1->SetCaption("Resgatar");
  SpeedButton1->SetBounds(850, 450, 118, 32);

  BitBtn1->OnClick = [this](TObject*) { Localizar(); };
  SpeedButton1->OnClick = [this](TObject*) { Resgatar(); };
  // Warns when the box has just been ticked while holding the focus. Clearing it, as Reset does,
  // stays silent.
  CheckBox1->OnClick = [this](TObject*) {
    if (CheckBox1->Checked() && CheckBox1->Focused())
      Mensagem("A T E N Ç Ã O !!!\r\r\rSó será dado entrada no estoque aqueles itens que estiverem marcados\r\r\rDAR "
               "BAIXA NO ESTOQUE\r\r\rno cadastro de produtos");
  };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    // A key outside the list returns before it is zeroed and so goes on to the focused control; a
    // handled one is consumed.
    switch (key) {
      case VK_F2: PorFornecedor(); break;
      case VK_F5: Pendencias(); break;
      case VK_F6: Reutilizar(); break;
      case VK_F7: Reset(); break;
      default: return;
    }
    key = 0;
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // Reset with its default argument also empties ResgPedCompra, so rows left over from an earlier
  // run do not block the closing of a freshly opened window.
  OnShow = [this](TObject*) { Reset(); };
  // Lines a receipt left incomplete ask for a destination first.
  OnCloseQuery = [](TObject*, bool& pode) {
    // Any row in ResgPedCompra vetoes the closing; a missing table lets it through. The rows
    // disappear with a Reset that uses its default argument, as F7 does, and F6 once it has
    // created the new order.
    db::Table* r = Tabela("ResgPedCompra");
    if (!r) return;
    if (!r->Active()) r->Open();
    if (r->IsEmpty()) return;
    pode = false;
    Dialogs().MessageBox(
        "Existem produtos que estão com a quantidade recebida diferente da quantidade requerida!\r\rUtilize as opções F5 "
        "ou F6 para dar um destino as pendências.",
        "Informação", MB_OK | MB_ICONINFORMATION);
  };
  OnClose = [this](TObject*, TCloseAction&) {
    // The grid lets go of the table before Esvazia closes it and deletes its rows.
    DataSource1->SetDataSet(nullptr);
    Esvazia("ListaProdQtde");
    Esvazia("ResgPedCompra");
  };
  Created();
}

TPedidoComprasResgateForm1::~TPedidoComprasResgateForm1() {
  if (PedidoComprasResgateForm1 == this) PedidoComprasResgateForm1 = nullptr;
}

// Reads the work table back into memory, in table order, for printing and for the receipt. A
// missing or closed table gives an empty list, which is the state before an order is located.
std::vector<LinhaResgate> TPedidoComprasResgateForm1::Linhas() const {
  std::vector<LinhaResgate> out;
  db::Table* t = Tabela("ListaProdQtde");
  if (!t || !t->Active()) return out;
  // A quantity still being typed is posted first; otherwise the row being edited would be read
  // with its old value.
  if (t->State() == db::DataSetState::Edit || t->State() == db::DataSetState::Insert) t->Post();
  // The scan moves the cursor, so the row is remembered and restored below. Resgatar counts on
  // this, as it uses the current row number as an index into the result.
  const int atual = t->RecNo();
  for (t->First(); !t->Eof(); t->Next()) {
    auto txt = [&](const char* n) { return text::Trim(t->FieldByName(n)->AsString()); };
    // A null counts as 0. MostraLinhas does not write QtdeRecebida, so a row the user has not
    // touched is read as nothing received.
    auto num = [&](const char* n) { return t->FieldByName(n)->IsNull() ? 0.0 : t->FieldByName(n)->AsFloat(); };
    LinhaResgate l;
    l.NumPedido = static_cast<int>(num("NumPedido"));
    l.CodGrupo = txt("CodGrupo");
    l.CodProduto = txt("CodProduto");
    l.Descricao = txt("Descricao");
    l.Especie = Corta(txt("Especie"), 16);
    l.QtdeRequerida = num("QtdeRequerida");
    l.QtdeRecebida = num("QtdeRecebida");
    l.SaldoPendencia = num("SaldoPendencia");
    out.push_back(l);
  }
  if (atual > 0) t->SetRecNo(atual);
  return out;
}

// Clears the located order, the screen and the work table, and puts the cursor back in the number
// box. It serves as the end of a finished operation as well as the F7 command.
void TPedidoComprasResgateForm1::Reset(bool esvazia_pendencias) {
  Edit1->Clear();
  Edit2->Clear();
  Label1->SetCaption("");
  Label3->SetCaption("");
  CheckBox1->SetChecked(false);
  // The receipt controls stay disabled until Localizar finds an order and turns the same four on
  // again.
  for (TControl* ctl : std::initializer_list<TControl*>{CheckBox1, Edit2, Label4, SpeedButton1}) ctl->SetEnabled(false);
  pedido.reset();
  DataSource1->SetDataSet(nullptr);
  Esvazia("ListaProdQtde");
  // The rows and the flag that says they belong to a successful receipt are dropped together, so
  // the next receipt does not treat an empty table as one it must clear.
  if (esvazia_pendencias) {
    Esvazia("ResgPedCompra");
    pendencias_do_resgate_ = false;
  }
  // Focusing a control that cannot take the focus raises an error in the VCL, hence the test.
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// Copies the lines of pedido into the work table, which is emptied first so that a second search
// does not add to the first. pedido must already be set; without it the table is left empty and
// closed.
void TPedidoComprasResgateForm1::MostraLinhas() {
  Esvazia("ListaProdQtde");
  db::Table* t = Tabela("ListaProdQtde");
  if (!t || !pedido) return;
  t->Open();
  for (const LinhaResgate& l : pedido->linhas) {
    t->Append();
    t->FieldByName("NumPedido")->SetAsInteger(l.NumPedido);
    // Texts are cut to 30 and 120 characters before they reach the table. Especie and QtdeRecebida
    // are left null for the user to fill in.
    t->FieldByName("CodGrupo")->SetAsString(Corta(l.CodGrupo, 30));
    t->FieldByName("CodProduto")->SetAsString(Corta(l.CodProduto, 30));
    t->FieldByName("Descricao")->SetAsString(Corta(l.Descricao, 120));
    t->FieldByName("QtdeRequerida")->SetAsFloat(l.QtdeRequerida);
    t->FieldByName("SaldoPendencia")->SetAsFloat(l.SaldoPendencia);
    t->Post();
    Application->ProcessMessages();  // the window repaints after each row
  }
  // Quantities are shown with four decimals, the same precision Resgatar uses when it compares
  // them.
  for (const char* n : {"QtdeRequerida", "QtdeRecebida", "SaldoPendencia"}) t->FieldByName(n)->DisplayFormat = "0.0000";
  // Filling leaves the cursor on the last row; the listing should open on the first.
  t->First();
  DataSource1->SetDataSet(t);
}

// Loads the order whose number is in Edit1 and enables the receipt. An empty box does nothing and
// keeps the present order, while a failed search goes through Reset and so also clears the
// pendencies. PorFornecedor and Resgatar call it after writing the number into the box.
void TPedidoComprasResgateForm1::Localizar() {
  const std::string t = text::Trim(Edit1->Text());
  if (t.empty()) return;
  const auto numero = convert::TryParseInteger(t);
  std::optional<PedidoResgate> p;
  // The wait window once the order's header is found, while its lines are read and listed.
  std::optional<core::TEsperaScope> espera;
  // The range is checked before the cast to int: 3000000000 parses as an integer but would not
  // fit, so it ends in the not-found message instead of searching for another number. The callback
  // creates the wait window, so a number without a matching order does not flash it.
  if (numero && *numero > 0 && *numero <= 2147483647)
    p = LocalizarPedidoResgate(Conexao(), CodEmpresaAtual, static_cast<int>(*numero), [&] { espera.emplace(); });
  if (!p) {
    // The wait window goes before the message appears, so that it does not stay up while the user
    // reads.
    espera.reset();
    ShowMessage(kNaoExiste);
    Reset();
    return;
  }
  // pedido is filled before MostraLinhas, which reads its lines from there.
  pedido = std::move(p);
  Label1->SetCaption(pedido->Fornecedor);
  MostraLinhas();
  Label3->SetCaption("Total Geral: R$ " + convert::FormatMoney(pedido->total, 4));
  for (TControl* ctl : std::initializer_list<TControl*>{CheckBox1, Edit2, Label4, SpeedButton1}) ctl->SetEnabled(true);
  espera.reset();
}

// Finds an order through its supplier: the search dialog, then the picker of open orders, then
// Localizar with the chosen number. It begins with Reset, so the order on screen is given up even
// if nothing is chosen afterwards.
void TPedidoComprasResgateForm1::PorFornecedor() {
  Reset();
  // The search form is created by its registered name; if no factory is found the step is skipped.
  // The unique_ptr destroys the form at the end of the block.
  if (auto fabrica = core::FabricaDoModulo("TLocalizarFornecedoresForm1")) {
    std::unique_ptr<TForm> f(fabrica(this));
    f->ShowModal();
  }
  db::Query& q = *MD->ZQuery1;
  int escolhido = 0;
  // The supplier is the row the shared ZQuery1 stands on after the dialog. A closed or empty
  // query, or one without a CodFornecedor column, counts as no choice.
  if (q.Active() && !q.IsEmpty() && q.FindField("CodFornecedor")) {
    std::unique_ptr<TPedComprasResgatePDForm1> pd(new TPedComprasResgatePDForm1(this));
    const std::string fantasia = text::Trim(q.FieldByName("Fantasia")->AsString());
    // Shows the Fantasia name and falls back to Nome when it is blank.
    pd->Label1->SetCaption(fantasia.empty() ? text::Trim(q.FieldByName("Nome")->AsString()) : fantasia);
    pd->Carrega(PedidosEmAberto(Conexao(), CodEmpresaAtual, static_cast<int>(q.FieldByName("CodFornecedor")->AsInteger())));
    // With no open orders the picker is not shown, and Escolhido then returns 0, which leads to
    // the message below.
    if (!pd->pedidos.empty()) pd->ShowModal();
    escolhido = pd->Escolhido();
  }
  // Closed only after the supplier's fields have been read, and before Localizar runs, so the
  // shared query is not left open.
  q.Close();
  if (escolhido > 0) {
    // The number goes through the box, so a picked order follows the same path and checks as a
    // typed one.
    Edit1->SetText(std::to_string(escolhido));
    Localizar();
  } else {
    ShowMessage("Não existe(m) pedido(s) em aberto para este fornecedor!");
  }
}

// Previews the lines on screen with their required quantity and the balance still due. Nothing is
// stored or cleared, so the order stays available for F6 or a receipt.
void TPedidoComprasResgateForm1::Pendencias() {
  if (!pedido) return;
  TRelatPedCompPendForm1 relat(Conexao());
  relat.QRLabel2 = "Número do Pedido: " + std::to_string(pedido->NumPedido);
  // An order without an issue date prints the label with nothing after it.
  relat.QRLabel3 = "Fornecedor: " + pedido->Fornecedor + "     Data de Emissão: " +
                   (pedido->Emissao ? convert::FormatDate(*pedido->Emissao) : std::string());
  for (const LinhaResgate& l : Linhas())
    relat.Linhas.push_back({l.CodProduto, {}, l.Descricao, l.QtdeRequerida, l.SaldoPendencia, l.CodGrupo});
  relat.Preview(NowLocal());
}

// Has ReutilizarPendencias create a new order from the pendencies of the located one. Just the
// company, the order number and today's date are passed, not the grid's content. Should the call
// throw, Reset is not reached and the order stays on screen.
void TPedidoComprasResgateForm1::Reutilizar() {
  if (!pedido) return;
  ReutilizarPendencias(Conexao(), CodEmpresaAtual, pedido->NumPedido, Date::Today());
  ShowMessage("Foi gerado um novo pedido com as pendências.\r\rPara dar continuidade neste novo pedido, acesse o "
              "módulo de emissão de pedidos.");
  Reset();
}

// Checks the current row, gathers the screen into an EntradaResgate and lets ResgatarPedido do the
// work, which reports back through three callbacks. Afterwards the form either starts afresh or,
// if lines were left incomplete, shows the same order again with its new balances.
void TPedidoComprasResgateForm1::Resgatar() {
  const std::vector<LinhaResgate> linhas = Linhas();
  // Only the row under the cursor is held against its pendency here.
  if (db::Table* t = Tabela("ListaProdQtde"); t && t->Active() && !t->IsEmpty()) {
    // Linhas keeps table order and restores the cursor, so row 3 of the grid is linhas[2]. The max
    // keeps a record number of 0 from becoming a negative index.
    const LinhaResgate& sob = linhas[static_cast<size_t>(std::max(0, t->RecNo() - 1))];
    // Both sides are rounded to four decimals so that floating-point noise does not refuse a full
    // delivery: against a balance of 2, a received 2.00001 passes and 2.0001 is refused.
    if (number::RoundAbnt(sob.QtdeRecebida, 4) > number::RoundAbnt(sob.SaldoPendencia, 4)) {
      ShowMessage("A quantidade recebida NÃO pode ser maior que a pendência!\r\rSe este for o caso, crie um novo "
                  "pedido de compra com a diferença.");
      return;
    }
  }
  if (!pedido) {
    ShowMessage("Não existe dados para resgatar!");
    return;
  }
  EntradaResgate e;
  e.empresa = CodEmpresaAtual;
  e.numero = pedido->NumPedido;
  e.hoje = Date::Today();
  e.entrada_estoque = CheckBox1->Checked();
  e.nota_fiscal = text::Trim(Edit2->Text());
  e.linhas = linhas;
  // The incomplete lines are written to ResgPedCompra as the receipt meets
  // them; that local table is outside the transaction, so a failed receipt
  // leaves them there and closing waits for F7. Those a previous receipt
  // kept on screen are replaced.
  if (pendencias_do_resgate_) Esvazia("ResgPedCompra");
  pendencias_do_resgate_ = false;
  const std::string fornecedor = pedido->Fornecedor;
  // The supplier's name is captured by value because the incomplete line is not its source here;
  // the other fields come from the line itself. The table is opened on the first line that needs
  // it.
  e.incompleta = [fornecedor](const LinhaIncompleta& l) {
    db::Table* rp = Tabela("ResgPedCompra");
    if (!rp) return;
    if (!rp->Active()) rp->Open();
    rp->Append();
    rp->FieldByName("CodEmpresa")->SetAsInteger(CodEmpresaAtual);
    rp->FieldByName("NumPedido")->SetAsInteger(l.NumPedido);
    rp->FieldByName("CodFornecedor")->SetAsInteger(l.CodFornecedor);
    rp->FieldByName("Fornecedor")->SetAsString(Corta(fornecedor, 54));
    rp->FieldByName("CodGrupo")->SetAsString(Corta(l.CodGrupo, 30));
    rp->FieldByName("CodProduto")->SetAsString(Corta(l.CodProduto, 30));
    rp->FieldByName("Descricao")->SetAsString(Corta(l.Descricao, 54));
    // Without an issue date the field is left null.
    if (l.Emissao) rp->FieldByName("Emissao")->SetAsDateTime(MakeDateTime(*l.Emissao));
    rp->FieldByName("Especie")->SetAsString(l.Especie);
    rp->FieldByName("QtdeRequerida")->SetAsFloat(l.QtdeRequerida);
    rp->FieldByName("QtdeRecebida")->SetAsFloat(l.QtdeRecebida);
    rp->FieldByName("ValorTotal")->SetAsFloat(l.ValorTotal);
    rp->Post();
  };
  // The list of the products that did not enter the stock is previewed
  // inside the receipt, which is committed only after it.
  e.antes_de_confirmar = [&e, this](const ResultadoResgate& r) {
    // There is nothing to list when no stock entry was asked for, or when no product was left out
    // of it. Capturing e by reference works because e lives until the end of this method, beyond
    // the call to ResgatarPedido.
    if (!e.entrada_estoque || r.fora_do_estoque.empty()) return;
    std::vector<ItemForaDoEstoque> itens;
    for (const ProdutoForaDoEstoque& p : r.fora_do_estoque)
      itens.push_back({p.CodGrupo, p.CodProduto, p.Descricao, p.quantidade});
    // The shared text-mode engine of the fiscal data module.
    report::TRDprint& rd = *CriaMD_Comum(nullptr)->RDprint1;
    ListaForaDoEstoque(rd, text::Trim(ExtraiCampo(2, "|", TextoEmpresa)), Label1->Caption(), e.nota_fiscal,
                       std::to_string(e.numero), itens);
    rd.Fechar();
  };
  // Keeps the window repainting between lines during a long receipt.
  e.apos_linha = [] { Application->ProcessMessages(); };
  // Because messages are processed while the receipt runs, a click could arrive in the middle of
  // it; with both buttons disabled it cannot start another search or receipt.
  BitBtn1->SetEnabled(false);
  SpeedButton1->SetEnabled(false);
  ResultadoResgate r;
  try {
    r = ResgatarPedido(Conexao(), e);
  } catch (const std::exception& ex) {
    // Rolled back: the buttons again, and the message to the error box.
    BitBtn1->SetEnabled(true);
    SpeedButton1->SetEnabled(true);
    throw Exception(ex.what());
  }
  BitBtn1->SetEnabled(true);
  SpeedButton1->SetEnabled(true);
  // The lines left incomplete stay in ResgPedCompra, and the order stays on
  // screen with what is still due, so that F5 or F6 give them a
  // destination (closing waits for that, or for F7).
  const PedidoResgate anterior = *pedido;
  // With no incomplete lines everything is cleared. With two, for example, the argument is false
  // and their rows in ResgPedCompra survive. The order was copied beforehand because Reset empties
  // pedido.
  Reset(r.incompletas == 0);
  if (r.incompletas == 0) return;
  // Set after Reset and before Localizar: if the order can no longer be found, Localizar resets
  // the form and clears both the flag and the rows.
  pendencias_do_resgate_ = true;
  Edit1->SetText(std::to_string(anterior.NumPedido));
  // The order is read again from the database, so the balances shown are those left by the
  // receipt.
  Localizar();
}

// ---- open orders of a supplier ---------------------------------------------

TPedComprasResgatePDForm1::TPedComprasResgatePDForm1(TComponent* owner)
    : TForm(owner, "PedComprasResgatePDForm1", "Pedidos em Aberto") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(320, 360);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Pedidos em Aberto", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* c = new TPanel(this, "Panel1");
  c->SetAlign(alClient);
  c->SetColor(RGB(249, 249, 249));
  Label1 = new TLabel(this, "Label1", c);
  Label1->SetBounds(10, 8, 300, 16);
  Label1->Font().SetStyle({fsBold});
  DBGrid1 = new TStringGrid(this, "DBGrid1", c);
  DBGrid1->SetBounds(10, 30, 300, 250);
  DBGrid1->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
  DBGrid1->SetColCount(2);
  // A VCL grid needs more rows than fixed rows, so two rows are set before one of them becomes the
  // header.
  DBGrid1->SetRowCount(2);
  DBGrid1->SetFixedRows(1);
  DBGrid1->SetFixedCols(0);
  DBGrid1->SetCells(0, 0, "Nº Pedido");
  DBGrid1->SetCells(1, 0, "Data Emissão");
  DBGrid1->SetColWidths(0, 130);
  DBGrid1->SetColWidths(1, 150);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", c);
  SpeedButton1->SetCaption("Selecionar");
  SpeedButton1->SetBounds(190, 290, 120, 30);
  // The button just closes the window; the caller still owns the form and asks Escolhido for the
  // row under the cursor.
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

// Takes over the list and shows it in the same order, with order i on grid row i + 1 below the
// header. Escolhido relies on that offset.
void TPedComprasResgatePDForm1::Carrega(std::vector<std::pair<int, Date>> lista) {
  pedidos = std::move(lista);
  // Five orders need six rows; an empty list still keeps two, the header and a blank one.
  DBGrid1->SetRowCount(std::max<int>(2, static_cast<int>(pedidos.size()) + 1));
  for (size_t i = 0; i < pedidos.size(); ++i) {
    DBGrid1->SetCells(0, static_cast<int>(i) + 1, std::to_string(pedidos[i].first));
    DBGrid1->SetCells(1, static_cast<int>(i) + 1, convert::FormatDate(pedidos[i].second));
  }
  if (!pedidos.empty()) DBGrid1->SetRow(1);
}

// Row 3 gives pedidos[2]. The header row, or the blank row of an empty list, gives 0, which
// PorFornecedor takes as no choice.
int TPedComprasResgatePDForm1::Escolhido() const {
  const int r = DBGrid1->Row();
  if (r < 1 || r > static_cast<int>(pedidos.size())) return 0;
  return pedidos[static_cast<size_t>(r - 1)].first;
}

}  // namespace quinvo::purchases
