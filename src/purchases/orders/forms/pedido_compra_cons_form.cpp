/*
 * Lists a supplier's order lines for a period and lets an order already received be corrected. The
 * search reads the supplier from the shared lookup query and fills linhas, from which the grid,
 * its colours, the totals and the status bar are derived. Grid row r shows linhas[r - 1], so the
 * two must be refilled together. The correction dialog is given the order number, supplier and
 * lines before it opens, makes its own database changes and reports a reversal through Estornado.
 */
#include "purchases/orders/forms/pedido_compra_cons_form.h"

#include <QTableWidget>
#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "purchases/orders/data/order_store.h"
#include "purchases/orders/forms/form_parts.h"
#include "purchases/orders/forms/grid_colours.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using namespace form_parts;

namespace {

constexpr const char* kStatus = "   F2 = Correção   |   F7 = Limpar Formulário   |";

// Received lines in green, open ones in blue; the selection filled with it.
CorLinha CorDaLinha(const LinhaConsulta& l) {
  const TColor c = core::AjustaCorTemaPastel(l.aberto ? clBlue : clGreen);
  return {c, c, clWhite};
}

db::Connection& Conexao() { return *MD->ZConnection1; }

// The grid's cells of a line; the order number centred.
std::vector<std::string> Celulas(const LinhaConsulta& l) {
  // The order of the values must match the grid columns set up in the constructor. Quantities get
  // four decimals and amounts two, so 2.5 shows as "2,5000" or "2,50".
  return {std::to_string(l.NumPedido), l.Descricao, number::FixedDecimal(l.QtdeRequerida, 4, ','),
          number::FixedDecimal(l.QtdeRecebida, 4, ','), number::FixedDecimal(l.ValorUnit, 2, ','),
          number::FixedDecimal(l.ValorTotal, 2, ',')};
}

}  // namespace

// Builds the controls and wires the events: F2 corrects, F7 clears, and moving the selection
// refreshes the status bar.
TPedidoCompraConsUltCompraForm1::TPedidoCompraConsUltCompraForm1(TComponent* owner)
    : TForm(owner, "PedidoCompraConsUltCompraForm1", "Consultar Última Compra") {
  TPanel* c = Moldura(this, "Consultar Última Compra", 700, 520, PanelBlue, PanelClose, &PanelStatusBar);
  Label4 = new TLabel(this, "Label4", c);
  Label4->SetBounds(10, 8, 440, 18);
  Label4->Font().SetStyle({fsBold});
  auto* legenda = new TGroupBox(this, "GroupBox2", c);
  legenda->SetBounds(460, 4, 228, 40);
  legenda->SetCaption("LEGENDA");
  Legenda(this, legenda, "Label5", "RESGATADOS", 10, 18, 100, clGreen);
  Legenda(this, legenda, "Label6", "ABERTOS", 120, 18, 100, clBlue);
  PeriodoEmissao(this, c, 10, 48, 678, MaskEdit1, MaskEdit2, BitBtn1);
  DBGrid1 = Grade(this, c, "DBGrid1", 10, 110, 678, 310,
                  {{"N° Pedido", 75}, {"Descrição do Produto", 250}, {"Qtde Requerida", 85}, {"Qtde Recebida", 85},
                   {"Valor Unit.", 65}, {"Valor Total", 75}});
  Label8 = new TLabel(this, "Label8", c);
  Label8->SetBounds(10, 428, 300, 16);
  Label7 = new TLabel(this, "Label7", c);
  Label7->SetBounds(10, 448, 300, 16);
  Label1 = new TLabel(this, "Label1", c);
  Label1->SetBounds(10, 468, 300, 16);
  Label1->Font().SetStyle({fsBold});
  BitBtn1->OnClick = [this](TObject*) { Localizar(); };
  DBGrid1->OnSelectCell = [this](TObject*, int, int, bool&) { Status(); };
  TeclasF2F7(this, [this] { Corrigir(); }, [this] { Reset(); });
  // Clearing on each show means a form shown again does not start with the previous search.
  OnShow = [this](TObject*) { Reset(); };
  Created();
}

// With aberta false, F2 does nothing until the next search has run.
void TPedidoCompraConsUltCompraForm1::Reset() {
  linhas.clear();
  aberta = false;
  MostraLinhas(DBGrid1, {});
  Label1->SetCaption("");
  Label4->SetCaption("");
  MaskEdit1->SetText("");
  MaskEdit2->SetText("");
  PanelStatusBar->SetCaption(kStatus);
  if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
}

void TPedidoCompraConsUltCompraForm1::Localizar() {
  // An untouched date mask reads as "__/__/____"; both ends of the period must be filled in before
  // the search goes on.
  if (MaskEdit1->EditText() == "__/__/____" || MaskEdit2->EditText() == "__/__/____") {
    ShowMessage("É necessário selecionar um período!");
    return;
  }
  core::TEsperaScope espera;
  // The supplier chosen in the lookup is the current row of the shared query.
  db::Query& q = *MD->ZQuery1;
  linhas.clear();
  // Without a supplier row the search still completes, with an empty grid and totals of zero.
  if (q.Active() && !q.IsEmpty() && q.FindField("CodFornecedor")) {
    const std::string nome = q.FindField("Nome") ? text::Trim(q.FieldByName("Nome")->AsString()) : std::string();
    const std::string fantasia =
        q.FindField("Fantasia") ? text::Trim(q.FieldByName("Fantasia")->AsString()) : std::string();
    // The trade name is added after a dash only when the query has that column and it is not
    // blank.
    Label4->SetCaption(fantasia.empty() ? nome : nome + " - " + fantasia);
    // Kept for Corrigir, which passes it to the correction dialog.
    fornecedor = static_cast<int>(q.FieldByName("CodFornecedor")->AsInteger());
    linhas = LinhasDoFornecedor(Conexao(), CodEmpresaAtual, fornecedor, convert::ParseDate(MaskEdit1->EditText()), convert::ParseDate(MaskEdit2->EditText()));
  }
  // Set even when nothing was found; F2 then answers with its message, as there is no current
  // line.
  aberta = true;
  // The sums cover open and received lines alike.
  double req = 0, rec = 0, total = 0;
  for (const LinhaConsulta& l : linhas) {
    req += l.QtdeRequerida;
    rec += l.QtdeRecebida;
    total += l.ValorTotal;
  }
  MostraGrade();
  // Row 0 holds the headings, so the first line is row 1.
  if (!linhas.empty()) DBGrid1->SetRow(1);
  Label8->SetCaption("Qtde Total Requerido: " + number::FixedDecimal(req, 6, ','));
  Label7->SetCaption("Qtde Total Recebida: " + number::FixedDecimal(rec, 6, ','));
  Label1->SetCaption("Valor Total: R$ " + convert::FormatMoney(total, 2));
  Status();
}

// Refills the cells first and then applies alignment and colours, which belong to the rows just
// written. Call it after any change to linhas.
void TPedidoCompraConsUltCompraForm1::MostraGrade() {
  std::vector<std::vector<std::string>> celulas;
  for (const LinhaConsulta& l : linhas) celulas.push_back(Celulas(l));
  MostraLinhas(DBGrid1, celulas);
  if (QTableWidget* t = DBGrid1->Table())
    for (int r = 1; r <= static_cast<int>(linhas.size()); ++r)
      if (QTableWidgetItem* it = t->item(r, 0)) it->setTextAlignment(Qt::AlignCenter);
  // Rows count from 1 here, hence the step back by one to reach the matching line.
  PintaLinhas(DBGrid1, static_cast<int>(linhas.size()), core::AjustaCorTema(16382190),
              [this](int r) { return CorDaLinha(linhas[static_cast<size_t>(r - 1)]); });
}

const LinhaConsulta* TPedidoCompraConsUltCompraForm1::Atual() const { return LinhaAtual(DBGrid1, linhas); }

// Rebuilds the caption from kStatus each time, so texts of earlier selections do not pile up. It
// reads the order header on every call, which includes every move of the selection.
void TPedidoCompraConsUltCompraForm1::Status() {
  const LinhaConsulta* atual = Atual();
  PintaSelecao(DBGrid1, core::AjustaCorTema(16382190),
               atual ? std::optional<CorLinha>(CorDaLinha(*atual)) : std::nullopt);
  std::string s = kStatus;
  // LerCabecalho is given only the number, so the company is compared here before anything of that
  // header is shown. Invoice number and date appear only when an invoice number is stored.
  if (const LinhaConsulta* l = Atual())
    if (auto h = LerCabecalho(Conexao(), l->NumPedido); h && h->CodEmpresa == CodEmpresaAtual) {
      s += "   N° Pedido: " + std::to_string(l->NumPedido);
      if (!h->NumNFFornecedor.empty())
        s += " - N° NF: " + h->NumNFFornecedor + " - Dt Compra: " + convert::FormatDate(h->Emissao);
    }
  PanelStatusBar->SetCaption(s);
}

// Works only on a line that is no longer open. After the dialog it updates the lines held in
// memory instead of searching again.
void TPedidoCompraConsUltCompraForm1::Corrigir() {
  if (!aberta) return;
  const LinhaConsulta* l = Atual();
  if (!l || l->aberto) {
    ShowMessage("A correção só é possível para um pedido de compras resgatado!");
    return;
  }
  // Number and row are noted now because refilling the grid further down can move the selection.
  const int numero = l->NumPedido, linha = DBGrid1->Row();
  std::unique_ptr<TPedidoComprasCorrecaoForm1> f(new TPedidoComprasCorrecaoForm1(this));
  // These fields must be set before ShowModal, since the dialog's OnShow already uses NumPedido to
  // load the invoice number.
  f->NumPedido = numero;
  f->CodFornecedor = fornecedor;
  f->Grade = linhas;
  f->ShowModal();
  // The grid shows the lines as the correction posted them; the totals stay
  // those of the search.
  if (f->Estornado)
    for (LinhaConsulta& x : linhas)
      if (x.NumPedido == numero) {
        // All lines of the order change, not just the selected one, and the refill below then
        // paints them in the colour for open lines.
        x.QtdeRecebida = 0;
        x.aberto = true;
      }
  MostraGrade();
  // The former row is restored only if it still lies within the lines: with five of them, rows 1
  // to 5.
  if (linha >= 1 && linha <= static_cast<int>(linhas.size())) DBGrid1->SetRow(linha);
  Status();
  // Read again after the dialog so the bar shows the invoice number as now stored; this caption
  // replaces the one Status has just set.
  const auto h = LerCabecalho(Conexao(), numero);
  PanelStatusBar->SetCaption(std::string(kStatus) + "   N° Pedido: " + std::to_string(numero) +
                             " - N° NF: " + (h ? h->NumNFFornecedor : std::string()));
}

// Offers two independent changes, a new invoice number and a return to the not received state. At
// least one must be given, and both can be made in one go.
TPedidoComprasCorrecaoForm1::TPedidoComprasCorrecaoForm1(TComponent* owner)
    : TForm(owner, "PedidoComprasCorrecaoForm1", "Correção Pedido de Compras") {
  TPanel* c = Moldura(this, "Correção Pedido de Compras", 360, 170, PanelBlue, PanelClose);
  auto* l = new TLabel(this, "Label1", c);
  l->SetBounds(10, 8, 300, 16);
  l->SetCaption("Alterar N° NF do Fornec.");
  Edit1 = new TEdit(this, "Edit1", c);
  Edit1->SetBounds(10, 24, 338, 24);
  Edit1->SetMaxLength(54);
  RadioButton1 = new TRadioButton(this, "RadioButton1", c);
  RadioButton1->SetBounds(10, 58, 338, 20);
  RadioButton1->SetCaption("Mudar para Pedido NÃO RESGATADO");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", c);
  SpeedButton1->SetCaption("Corrigir");
  SpeedButton1->SetBounds(228, 95, 120, 30);
  SpeedButton1->OnClick = [this](TObject*) {
    const std::string nf = Edit1->Text();
    if (nf.empty() && !RadioButton1->Checked()) {
      ShowMessage("É necessário preencher todos os campos!");
      return;
    }
    // A database error reaches the error box and leaves the form open.
    if (!nf.empty()) AlterarNFFornecedor(Conexao(), CodEmpresaAtual, NumPedido, nf);
    if (RadioButton1->Checked()) {
      // The callback lets the application handle pending events while the reversal runs, so its
      // windows can repaint.
      EstornarResgate(Conexao(), CodEmpresaAtual, CodFornecedor, NumPedido, Grade, Date::Today(),
                      [] { Application->ProcessMessages(); });
      // Reached only when EstornarResgate returns normally, so a failed reversal does not make the
      // caller mark the lines as open.
      Estornado = true;
    }
    Close();
  };
  OnShow = [this](TObject*) {
    // Starts from the stored number, so confirming without editing writes the same value back.
    if (auto h = LerCabecalho(Conexao(), NumPedido)) Edit1->SetText(h->NumNFFornecedor);
  };
  Created();
}

}  // namespace quinvo::purchases
