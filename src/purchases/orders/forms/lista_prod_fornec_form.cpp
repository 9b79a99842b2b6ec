/*
 * Lists the products ordered in a period, optionally for one supplier or product, and prints the
 * order of the selected row. Localizar checks the criteria, loads `linhas`, copies them to the
 * local work table and fills and colours the grid. Grid row r shows linhas[r - 1], and the
 * colouring, the selection handler and Imprimir all rely on this, so the vector and the grid must
 * change together. Reset and OnClose empty the vector, the grid and the work table.
 */
#include "purchases/orders/forms/lista_prod_fornec_form.h"

#include <QString>
#include <filesystem>
#include <memory>

#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/text/number_text.h"
#include "purchases/orders/forms/form_parts.h"
#include "purchases/orders/forms/grid_colours.h"
#include "platform/base/clock.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/report/preview.h"
#include "purchases/orders/data/order_store.h"
#include "purchases/orders/order_math.h"
#include "purchases/orders/order_print.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using namespace form_parts;

namespace {

constexpr const char* kStatus = "   F2 = Imprimir   |   F7 = Limpar Formulário   |";

// The row's colour: an open order in blue; otherwise green when nothing is
// pending, red from one unit pending, the grid's own colour in between; a
// received order keeps the grid's colours and is selected in green text.
CorLinha CorDaLinha(const LinhaListaProdFornec& l) {
  // Tested first because AcumulaLinha gives these rows a balance of 0, which would otherwise turn
  // them green.
  if (l.Tipo == 'R') return {std::nullopt, std::nullopt, core::AjustaCorTemaPastel(clGreen)};
  std::optional<TColor> c;
  // The type wins over the balance: an order "P" with 5 pending is blue, not red. On other types a
  // balance of 0.5 matches no case and leaves `c` empty.
  if (l.Tipo == 'P') c = clBlue;
  else if (l.Saldo <= 0) c = clGreen;
  else if (l.Saldo >= 1) c = clRed;
  // The third value is spelled out because letra_selecao defaults to white, which would be hard to
  // read on the light fill used when there is no selection colour.
  if (!c) return {std::nullopt, std::nullopt, std::nullopt};
  const TColor p = core::AjustaCorTemaPastel(*c);
  return {p, p, clWhite};
}

db::Connection& Conexao() { return *MD->ZConnection1; }

std::string Q4(double v) { return number::FixedDecimal(v, 4, ','); }

// The list's local work table, TbListaProdFornec.
db::Table* Trabalho() { return MD_SQLite ? MD_SQLite->Tabela("ListaProdFornec") : nullptr; }

// Closes the table before the direct DELETE, so that no open dataset still holds the removed rows,
// and leaves it closed for GravaTrabalho to open. Without MD_SQLite it does nothing, and the list
// still works from memory.
void EsvaziaTrabalho() {
  if (!MD_SQLite) return;
  if (db::Table* t = Trabalho(); t && t->Active()) t->Close();
  MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM ListaProdFornec");
}

// Only appends, so EsvaziaTrabalho has to run first or the rows of the previous search remain. The
// table is left open on its first row.
void GravaTrabalho(const std::vector<LinhaListaProdFornec>& linhas) {
  db::Table* t = Trabalho();
  if (!t) return;
  t->Open();
  for (const LinhaListaProdFornec& l : linhas) {
    t->Append();
    t->FieldByName("NumPedido")->SetAsInteger(l.NumPedido);
    t->FieldByName("Emissao")->SetAsDate(l.Emissao);
    t->FieldByName("CodGrupo")->SetAsString(Corta(l.CodGrupo, 30));
    t->FieldByName("CodProduto")->SetAsString(Corta(l.CodProduto, 30));
    t->FieldByName("Descricao")->SetAsString(l.Descricao);
    t->FieldByName("Unidade")->SetAsString(l.Unidade);
    t->FieldByName("QtdeRequerida")->SetAsFloat(l.QtdeRequerida);
    t->FieldByName("QtdeRecebida")->SetAsFloat(l.QtdeRecebida);
    t->FieldByName("Saldo")->SetAsFloat(l.Saldo);
    t->FieldByName("ValorUnit")->SetAsFloat(l.ValorUnit);
    t->FieldByName("ValorTotal")->SetAsFloat(l.ValorTotal);
    t->FieldByName("ValorIPI")->SetAsFloat(l.ValorIPI);
    t->FieldByName("ValorICMS")->SetAsFloat(l.ValorICMS);
    t->FieldByName("Tipo")->SetAsString(std::string(1, l.Tipo));
    t->Post();
  }
  t->First();
}

}  // namespace

TPedidoComprasListaProdFornecForm1::TPedidoComprasListaProdFornecForm1(TComponent* owner)
    : TForm(owner, "PedidoComprasListaProdFornecForm1", "Lista de Produtos Vendidos por Fornecedores") {
  TPanel* c = Moldura(this, "Lista de Produtos Vendidos por Fornecedores", 1060, 560, PanelBlue, PanelClose,
                      &PanelStatusBar);
  TGroupBox* g1 = PeriodoEmissao(this, c, 10, 6, 700, MaskEdit1, MaskEdit2, BitBtn1);
  CheckBox1 = new TCheckBox(this, "CheckBox1", g1);
  CheckBox1->SetBounds(440, 12, 200, 20);
  CheckBox1->SetCaption("Selecionar Fornecedor");
  CheckBox2 = new TCheckBox(this, "CheckBox2", g1);
  CheckBox2->SetBounds(440, 32, 200, 20);
  CheckBox2->SetCaption("Selecionar Produto");
  auto* g3 = new TGroupBox(this, "GroupBox3", c);
  g3->SetBounds(720, 6, 330, 56);
  g3->SetCaption("LEGENDA");
  Legenda(this, g3, "Label5", "REUTILIZADO PENDÊNCIAS", 10, 24, 180, clBlue);
  Legenda(this, g3, "Label4", "COM pendências", 200, 24, 120, clRed);
  auto* g2 = new TGroupBox(this, "GroupBox2", c);
  g2->SetBounds(10, 68, 1040, 440);
  g2->SetCaption("LISTAGEM DE PRODUTOS");
  // The column order here is the order in which Localizar builds its cells.
  DBGrid1 = Grade(this, g2, "DBGrid1", 8, 18, 1024, 414,
                  {{"Número Pedido", 95}, {"Cód. Produto", 119}, {"Descrição", 331}, {"UN", 25}, {"Qtde. Req.", 88},
                   {"Qtde. Receb.", 88}, {"Valor Unit.", 90}, {"Valor Total", 90}, {"Pendência", 69}});
  BitBtn1->OnClick = [this](TObject*) { Localizar(); };
  // Uses the row passed in, not the grid's current one, to pick the colours and the order. Rows
  // outside `linhas`, such as the empty row of an empty list, get the plain light selection.
  DBGrid1->OnSelectCell = [this](TObject*, int, int r, bool&) {
    PintaSelecao(DBGrid1, core::AjustaCorTema(16382190),
                 r >= 1 && r <= static_cast<int>(linhas.size())
                     ? std::optional<CorLinha>(CorDaLinha(linhas[static_cast<size_t>(r - 1)]))
                     : std::nullopt,
                 false);
    // The text is rebuilt from the key help each time, so supplier names do not pile up. The
    // header is read from the database on every row change; if it is not found, only the help is
    // shown.
    std::string s = kStatus;
    if (r >= 1 && r <= static_cast<int>(linhas.size()))
      if (auto h = LerCabecalho(Conexao(), linhas[static_cast<size_t>(r - 1)].NumPedido))
        s += "   Fornecedor: " + h->Fornecedor;
    PanelStatusBar->SetCaption(s);
  };
  TeclasF2F7(this, [this] { Imprimir(); }, [this] { Reset(); });
  OnShow = [this](TObject*) { Reset(); };
  OnClose = [this](TObject*, TCloseAction&) {
    linhas.clear();
    MostraLinhas(DBGrid1, {});
    EsvaziaTrabalho();
    // These queries belong to the shared data module, so they are closed and their SQL cleared for
    // whoever uses them next.
    for (db::Query* q : {MD->ZQuery1, MD->ZQuery4, MD->ZQuery5}) {
      q->Close();
      q->SQL.Clear();
    }
  };
  Created();
}

// Runs on F7 and each time the form is shown, so a reopened form starts without the earlier
// criteria or rows.
void TPedidoComprasListaProdFornecForm1::Reset() {
  linhas.clear();
  EsvaziaTrabalho();
  MostraLinhas(DBGrid1, {});
  CheckBox1->SetChecked(false);
  CheckBox2->SetChecked(false);
  MaskEdit1->SetText("");
  MaskEdit2->SetText("");
  PanelStatusBar->SetCaption(kStatus);
  // SetFocus on a control that cannot take the focus raises an error in the VCL, hence the test.
  if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
}

void TPedidoComprasListaProdFornecForm1::Localizar() {
  // Catches only fields left wholly blank. A partly typed date goes on to ParseDate inside the try
  // block, where an exception becomes the report error.
  if (MaskEdit1->EditText() == "__/__/____" || MaskEdit2->EditText() == "__/__/____") {
    ShowMessage("É necessário preencher o período!");
    if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
    return;
  }
  std::optional<int> fornecedor;
  if (CheckBox1->Checked()) {
    // The supplier dialog answers through this shared query. Closing it first keeps an earlier
    // result from passing as a choice when the dialog is dismissed or its module is not
    // registered.
    MD->ZQuery1->Close();
    if (auto fabrica = core::FabricaDoModulo("TLocalizarFornecedoresForm1")) {
      std::unique_ptr<TForm> f(fabrica(this));
      f->ShowModal();
    }
    db::Query& q = *MD->ZQuery1;
    // The order matters: the query must be active before its rows and fields are looked at.
    if (!q.Active() || q.IsEmpty() || !q.FindField("CodFornecedor")) {
      ShowMessage("É necessário selecionar um fornecedor!");
      return;
    }
    fornecedor = static_cast<int>(q.FieldByName("CodFornecedor")->AsInteger());
  }
  std::string codigo;
  if (CheckBox2->Checked()) {
    // The return value is not needed: `codigo` starts empty and cancelling leaves it so, which the
    // next test treats as no product.
    InputQuery("Informe o código do produto", "Cód. Produto: ", codigo);
    if (codigo.empty()) {
      ShowMessage("É necessário selecionar um produto!");
      return;
    }
    // Goes through QString because upper-casing byte by byte would miss accented letters in UTF-8.
    codigo = QString::fromStdString(codigo).toUpper().toStdString();
  }
  // The old rows go first: a failed search leaves an empty list.
  linhas.clear();
  MostraLinhas(DBGrid1, {});
  try {
    EsvaziaTrabalho();
    core::TEsperaScope espera;
    linhas = ListaProdutosFornecedores(Conexao(), CodEmpresaAtual, convert::ParseDate(MaskEdit1->EditText()),
                                       convert::ParseDate(MaskEdit2->EditText()), fornecedor, codigo);
    GravaTrabalho(linhas);
    // The supplier's number was copied earlier, so the query is no longer needed.
    MD->ZQuery1->Close();
  } catch (const std::exception& e) {
    throw Exception(std::string("Não foi possível gerar o relatório.\r\r") + e.what());
  }
  std::vector<std::vector<std::string>> celulas;
  // Quantities and values are shown with four decimals, while the balance uses the short number
  // format.
  for (const LinhaListaProdFornec& l : linhas)
    celulas.push_back({std::to_string(l.NumPedido), l.CodProduto, l.Descricao, l.Unidade, Q4(l.QtdeRequerida),
                       Q4(l.QtdeRecebida), Q4(l.ValorUnit), Q4(l.ValorTotal), text::NumeroCurto(l.Saldo)});
  MostraLinhas(DBGrid1, celulas);
  // Comes after MostraLinhas, as it colours the cells that exist by then. Passing the number of
  // rows keeps the callback within `linhas`: with none, the grid still has an empty row 1 but the
  // callback is not called.
  PintaLinhas(DBGrid1, static_cast<int>(linhas.size()), core::AjustaCorTema(16382190),
              [this](int r) { return CorDaLinha(linhas[static_cast<size_t>(r - 1)]); });
  if (!linhas.empty()) {
    DBGrid1->SetRow(1);
    bool pode = true;
    // Called directly so that the selection colour and the supplier's name appear for the first
    // row even if setting the row raises no event.
    DBGrid1->OnSelectCell(DBGrid1, 0, 1, pode);
  }
}

// The pointer is into `linhas` and is valid only until the next search, Reset or close; null on
// the title or an empty row.
const LinhaListaProdFornec* TPedidoComprasListaProdFornecForm1::Atual() const {
  return LinhaAtual(DBGrid1, linhas);
}

// Prints every line of the selected row's order, read afresh from the database, so a product
// filter used in the search does not narrow it. The report and the text file use the same lines.
void TPedidoComprasListaProdFornecForm1::Imprimir() {
  const LinhaListaProdFornec* atual = Atual();
  if (!atual) return;
  const int numero = atual->NumPedido;
  const std::vector<LinhaPendente> pendentes = LinhasPendentes(Conexao(), CodEmpresaAtual, numero);
  const auto h = LerCabecalho(Conexao(), numero);
  {
    // The report lives only in this block and is destroyed before the file is written.
    TRelatPedCompPendForm1 relat(Conexao());
    relat.QRLabel2 = "Número do Pedido: " + std::to_string(numero);
    relat.Linhas = pendentes;
    relat.QRLabel3 = "Fornecedor: " + (h ? h->Fornecedor : std::string()) +
                     "     Data de Emissão: " + convert::FormatDate(atual->Emissao);
    relat.Preview(NowLocal());
  }
  // The name depends only on the order number, so printing an order again writes to the same path.
  const std::string nome = "PedidoComprasListaProdFornec_" + std::to_string(numero) + ".txt";
  // A file that cannot be written is not the list's business: the print went.
  core::TEsperaScope espera;
  const auto pasta = paths::Resolve("C:\\Quinvo\\TXT");
  std::error_code ec;
  // With an error code this does not throw. The code is not examined, because the result of the
  // write decides whether the success message appears.
  std::filesystem::create_directories(pasta, ec);
  const bool escrito = os::WriteFileAtomic(pasta / nome, TextoListaProdFornec(numero, pendentes));
  delete core::MensagemEsperaForm1;
  if (escrito)
    ShowMessage("Arquivo " + nome + " criado com sucesso na pasta C:\\Quinvo\\TXT");
}

}  // namespace quinvo::purchases
