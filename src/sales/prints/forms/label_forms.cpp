/*
 * Runs the label command of the sales entry: a choice dialog leads either to the labels of a
 * stored sale or to labels typed freely. Both runs pass through the quantity grid, and the
 * company's row of ConfigEtiquetas then decides port, mode and texts. Later steps read earlier
 * dialogs through their global pointers or by form name, so the choice dialog and the number
 * prompt must stay alive until the run ends. Mode 0 prints through the text engine, set up once
 * before the first label, and mode 1 through the label driver, which gets the port with each
 * label.
 */
#include "sales/prints/forms/label_forms.h"

#include <iostream>
#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/forms/dialog_frame.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/prints/labels.h"

namespace quinvo::sales::prints {

using namespace quinvo::ui;
using sales::entry::MontaDialogo;

namespace {

namespace sql = vendas::sql;

// NULL reads as empty text and trailing blanks are cut, so "AB  " gives "AB" while leading blanks
// stay.
std::string Valor(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }

constexpr const char* kFalhaEtiqueta = "Não foi possível imprimir a etiqueta!";

// The company's layout row; nullopt when it has none.
std::optional<LinhaEtiqueta> LinhaDaEmpresa(db::Connection& c, int cod_empresa) {
  // The row is kept as a map from column name to text, so a column added to the table reaches the
  // label routines without a change here.
  db::Query q;
  q.SetConnection(&c);
  q.SQL.Add("SELECT * FROM ConfigEtiquetas WHERE CodEmpresa = :Par0");
  q.ParamByName("Par0")->SetAsInteger(cod_empresa);
  q.Open();
  if (q.IsEmpty()) return std::nullopt;
  LinhaEtiqueta l;
  for (int i = 0; i < q.FieldCount(); ++i) {
    const db::Field* f = q.Fields(i);
    // After this a NULL column and an empty one look the same. The keys keep the spelling the
    // server returns, which is why both runs pass the row through SemCaixa before looking anything
    // up.
    l[f->FieldName()] = f->IsNull() ? std::string() : f->AsString();
  }
  return l;
}

// Looks up "Porta" in exactly this spelling, so it needs a row that went through SemCaixa. The
// dialog opens only when SelecionaPorta says so; otherwise the row's own port is used, empty when
// the column is missing.
std::string PortaDaExecucao(const LinhaEtiqueta& l) {
  if (!SelecionaPorta(l)) {
    auto it = l.find("Porta");
    return it == l.end() ? std::string() : text::Trim(it->second);
  }
  std::unique_ptr<TVendasFormaImpEtiqSelecPortaForm1> f(new TVendasFormaImpEtiqSelecPortaForm1(nullptr));
  f->ShowModal();
  return f->ComboBox1->Text();
}

// Prints `copias` labels in the row's mode; false after a failure (reported).
bool Imprime(const LinhaEtiqueta& l, const std::string& porta, const TextosEtiqueta& t, int copias) {
  // Mode 0 goes to the text engine and mode 1 to the label driver; for another value the loop
  // sends nothing and the result is still true.
  const int modo = ModoEtiqueta(l);
  for (int k = 0; k < copias; ++k) {
    // The try stands inside the loop, so a failure ends the run at that copy: with 5 copies and an
    // error on the third, two have been sent, the last two are not tried and the result is false.
    try {
      if (modo == 0) EtiquetaTexto(RDprintEtiquetas(), l, t);
      else if (modo == 1) EtiquetaImpressora(FiscETQEtiquetas(), l, porta, t);
    } catch (const std::exception& e) {
      // The device in use is let go before the message box opens, because the box waits for the
      // user.
      if (modo == 0) RDprintEtiquetas().Abortar();
      else FiscETQEtiquetas().Desativar();
      std::cerr << "Etiqueta: " << e.what() << '\n';
      ShowMessage(kFalhaEtiqueta);
      return false;
    }
  }
  return true;
}

// The key of ConfigEtiquetas columns without regard to case.
LinhaEtiqueta SemCaixa(const LinhaEtiqueta& l) {
  // The spellings the label routines look up. A column read through a new fixed name must be added
  // here, or it is found only when the server returns that same spelling.
  static const char* const kColunas[] = {"TPImpressao", "Modelo", "Porta", "ExibeSelecPortaImp", "Acentuacao",
                                         "QtdeColunas", "QtdeLinhas", "CampoLivreTXT"};
  LinhaEtiqueta out;
  auto canon = [](std::string nome) {
    // A key "PORTA" or "porta" comes back as "Porta".
    for (const char* c : kColunas)
      if (SameText(nome, c)) return std::string(c);
    // An element's columns are its name alone or with one of the seven suffixes; for an element
    // "Nome", the key "NOMESF1" becomes "NomeSF1".
    for (const std::string& e : ElementosEtiqueta())
      for (const char* suf : {"", "L", "C", "F", "F1", "SF1", "MP", "CT"})
        if (SameText(nome, e + suf)) return e + suf;
    return nome;
  };
  // Two keys that differ only in case fall on one entry, and the one visited later wins.
  for (const auto& [k, v] : l) out[canon(k)] = v;
  return out;
}

// Fallback devices for when no shared one is offered: made at first need, without an owner, and
// kept for the rest of the program.
report::TRDprint* rdprint_proprio = nullptr;
report::TFiscETQ* etq_proprio = nullptr;

}  // namespace

// The shared engine is asked for at each call, so one that becomes available later takes over from
// the fallback. Callers should fetch the reference again rather than store it.
report::TRDprint& RDprintEtiquetas() {
  if (report::TRDprint* comum = vendas::Pede(vendas::Slots().RDprintComum)) return *comum;
  if (!rdprint_proprio) rdprint_proprio = new report::TRDprint(nullptr, "RDprint1");
  return *rdprint_proprio;
}

report::TFiscETQ& FiscETQEtiquetas() {
  if (report::TFiscETQ* comum = vendas::Pede(vendas::Slots().EtiquetadoraComum)) return *comum;
  if (!etq_proprio) etq_proprio = new report::TFiscETQ(nullptr, "FiscETQ1");
  return *etq_proprio;
}

TVendasFormaImpEtiqSelecPortaForm1::TVendasFormaImpEtiqSelecPortaForm1(TComponent* owner)
    : TForm(owner, "VendasFormaImpEtiqSelecPortaForm1", "Selecionar Impressora") {
  VendasFormaImpEtiqSelecPortaForm1 = this;
  SetGlobal(VendasFormaImpEtiqSelecPortaForm1);
  const auto m = MontaDialogo(this, "Selecionar Impressora", 360, 130);
  PanelBlue = m.PanelBlue;
  PanelClose = m.PanelClose;
  Label1 = new TLabel(this, "Label1", m.Corpo);
  Label1->SetBounds(10, 10, 100, 16);
  Label1->SetCaption("Porta");
  ComboBox1 = new TComboBox(this, "ComboBox1", m.Corpo);
  ComboBox1->SetBounds(10, 28, 340, 24);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", m.Corpo);
  SpeedButton1->SetBounds(250, 62, 100, 28);
  SpeedButton1->SetCaption("OK");
  // OK does no check of its own. It and the close panel both go through OnCloseQuery below, so
  // neither can leave the dialog with an empty port.
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    CarregaPortas();
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
  };
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (!ComboBox1->Text().empty()) return;
    pode = false;
    ShowMessage("É necessário selecionar uma impressora!");
  };
  Created();
}

void TVendasFormaImpEtiqSelecPortaForm1::CarregaPortas() {
  // The list is rebuilt at each show; without the clear a second show would list the ports twice.
  ComboBox1->Items().Clear();
  for (const std::string& p : report::SerialPorts()) ComboBox1->Items().Add(p);
  for (const std::string& p : report::UsbPrinterPorts()) ComboBox1->Items().Add(p);
  for (const std::string& p : report::RawPrinterPorts()) ComboBox1->Items().Add(p);
}

TVendasFormaImpEtiquetasForm1::TVendasFormaImpEtiquetasForm1(TComponent* owner)
    : TForm(owner, "VendasFormaImpEtiquetasForm1", "Forma de Impressão") {
  // The quantity dialog's constructor reads RadioButton1 through this pointer to pick its layout.
  VendasFormaImpEtiquetasForm1 = this;
  SetGlobal(VendasFormaImpEtiquetasForm1);
  const auto m = MontaDialogo(this, "Forma de Impressão", 360, 170);
  PanelBlue = m.PanelBlue;
  PanelClose = m.PanelClose;
  GroupBox1 = new TGroupBox(this, "GroupBox1", m.Corpo);
  GroupBox1->SetBounds(8, 8, 344, 80);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(10, 22, 320, 20);
  // Neither button is checked here. Closing the dialog without a choice makes ImprimirEtiquetas
  // end without printing.
  RadioButton1->SetCaption("Baseado no Nº do Pedido ou NFe");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(10, 46, 320, 20);
  RadioButton2->SetCaption("Digitação Livre");
  BitBtn1 = new TBitBtn(this, "BitBtn1", m.Corpo);
  BitBtn1->SetBounds(252, 96, 100, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  };
  Created();
}

TVendasQtdeEtiquetasForm1::TVendasQtdeEtiquetasForm1(TComponent* owner)
    : TForm(owner, "VendasQtdeEtiquetasForm1", "Qtde de Etiquetas") {
  VendasQtdeEtiquetasForm1 = this;
  SetGlobal(VendasQtdeEtiquetasForm1);
  // The layout follows the choice dialog, alive for the whole command.
  const bool venda = VendasFormaImpEtiquetasForm1 && VendasFormaImpEtiquetasForm1->RadioButton1->Checked();
  // Without a choice dialog the free layout is used. The columns fit the grid in both cases: 492
  // of 604 px for a sale, 792 of 844 px for free typing.
  const int largura = venda ? 620 : 860;
  const auto m = MontaDialogo(this, "Qtde de Etiquetas", largura, 330);
  PanelBlue = m.PanelBlue;
  PanelClose = m.PanelClose;
  Panel3 = new TPanel(this, "Panel3", m.Corpo);
  Panel3->SetBounds(8, 4, largura - 16, 50);
  auto* l = new TLabel(this, "Label1", Panel3);
  l->SetBounds(6, 4, 200, 16);
  l->SetCaption("Nome do Cliente");
  Edit1 = new TEdit(this, "Edit1", Panel3);
  Edit1->SetBounds(6, 22, 400, 22);
  Edit1->SetCharCase(ecUpperCase);
  // The client's name is typed only for free labels. For a sale the grid takes the panel's place,
  // from 8 instead of 60, and its lower edge stays at 248 either way (8 + 240, 60 + 188).
  Panel3->SetVisible(!venda);
  StringGrid1 = new TStringGrid(this, "StringGrid1", m.Corpo);
  StringGrid1->SetBounds(8, venda ? 8 : 60, largura - 16, venda ? 240 : 188);
  StringGrid1->SetDefaultRowHeight(22);
  StringGrid1->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing});
  // The two runs read the cells by column number, so the order here is fixed: copies are in column
  // 4 for a sale and 7 for free typing, the lot in 5 and 8. Headings and widths must keep 6 and 9
  // entries to match `n`.
  static const char* const kVenda[] = {"", "Cód. Produto", "Quantidade", "Kg/Etiquetas", "Qtde Etiquetas", "Nº Lote"};
  static const char* const kLivre[] = {"",           "Cód. Produto", "Descrição",    "Quantidade",   "Valor Unit",
                                       "Valor Total", "Kg/Etiquetas", "Qtde Etiquetas", "Nº Lote"};
  static const int kLargVenda[] = {12, 120, 90, 90, 90, 90};
  static const int kLargLivre[] = {12, 120, 120, 90, 90, 90, 90, 90, 90};
  const int n = venda ? 6 : 9;
  StringGrid1->SetColCount(n);
  StringGrid1->SetRowCount(2);
  for (int c = 0; c < n; ++c) {
    StringGrid1->SetCells(c, 0, venda ? kVenda[c] : kLivre[c]);
    StringGrid1->SetColWidths(c, venda ? kLargVenda[c] : kLargLivre[c]);
  }
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", m.Corpo);
  SpeedButton1->SetBounds(largura - 110, 260, 100, 28);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

// Finds one sale by the number typed in the prompt, offers its items in the quantity grid, then
// prints row by row what the grid holds when it closes. Query and conversion errors end in the
// catch below; print failures are reported by Imprime.
void ImprimirEtiquetasPorVenda() {
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  // The number prompt of the command, still open.
  const TForm* prompt = Screen ? Screen->FindForm("VendasNumeroNFForm1") : nullptr;
  if (!prompt) return;
  const auto* nf = prompt->Find<TRadioButton>("RadioButton1");
  const auto* numero = prompt->Find<TEdit>("Edit1");
  const bool itens_nota_fiscal = nf && nf->Checked();
  try {
    const std::string digitado = numero ? numero->Text() : std::string();
    const int n = static_cast<int>(convert::ParseInteger(text::Trim(digitado), "número"));
    // A column name cannot be a bound parameter, so it is joined into the SQL from these three
    // literals, while the company and the number are bound. With 150 typed for an order, setting
    // 23 at "2" searches NumeroVenda = 150, another value NumeroPedOS = 150.
    const std::string coluna =
        itens_nota_fiscal ? "NumeroNFe" : (vendas::CampoCustomizacao(23) == "2" ? "NumeroVenda" : "NumeroPedOS");
    const auto venda = sql::Primeira(c,
                                     "SELECT NumeroVenda, Nome, NumeroNFe, DataEmissao FROM Vendas WHERE CodEmpresa = ? "
                                     "and " + coluna + " = ?",
                                     {CodEmpresaAtual, n});
    // An unknown number ends the command without a message, as does a sale without items below.
    if (!venda) return;
    VendaEtiqueta v{Valor((*venda)[1]), Valor((*venda)[2]), Valor((*venda)[3])};
    std::vector<ItemEtiqueta> itens;
    for (const sql::Linha& l : sql::Consulta(c,
                                             "SELECT CodGrupo, CodProduto, Descricao, Quantidade, ValorUnitItem, "
                                             "ValorTotalItem FROM VendasItens WHERE NumeroVenda = ? Order By NumeroLanc",
                                             {(*venda)[0]}))
      itens.push_back({Valor(l[0]), Valor(l[1]), Valor(l[2]), Valor(l[3]), l[4].IsNull() ? 0 : l[4].ToDouble(),
                       l[5].IsNull() ? 0 : l[5].ToDouble()});
    if (itens.empty()) return;
    std::unique_ptr<TVendasQtdeEtiquetasForm1> q(new TVendasQtdeEtiquetasForm1(nullptr));
    TStringGrid* g = q->StringGrid1;
    // One row more than the items, for the headings: 3 items give 4 rows, with the items in rows 1
    // to 3.
    g->SetRowCount(static_cast<int>(itens.size()) + 1);
    for (size_t i = 0; i < itens.size(); ++i) {
      g->SetCells(1, static_cast<int>(i + 1), itens[i].CodProduto);
      g->SetCells(2, static_cast<int>(i + 1), itens[i].Quantidade);
      g->SetCells(4, static_cast<int>(i + 1), "1");
      Application->ProcessMessages();
    }
    q->ShowModal();
    const std::optional<LinhaEtiqueta> linha = LinhaDaEmpresa(c, CodEmpresaAtual);
    if (!linha) {
      ShowMessage("Não há configuração de etiquetas para esta empresa!");
      return;
    }
    const LinhaEtiqueta l = SemCaixa(*linha);
    const std::string porta = PortaDaExecucao(l);
    // Done once per run and before the first label, as the text engine gets the port here and not
    // with each label.
    if (ModoEtiqueta(l) == 0) PreparaEtiquetasTexto(RDprintEtiquetas(), l, porta);
    const bool com_barras = l.count("CodBarras") && text::Trim(l.at("CodBarras")) == "S";
    for (int r = 1; r <= static_cast<int>(itens.size()); ++r) {
      const int copias = CopiasEtiqueta(g->Cells(4, r));
      const ItemEtiqueta* item = nullptr;
      // The product code can be retyped in the grid, so the item is found by code and not by row.
      // A code that is not in the sale skips the row, and so does a copy count of zero or less.
      for (const ItemEtiqueta& i : itens)
        if (i.CodProduto == g->Cells(1, r)) {
          item = &i;
          break;
        }
      if (!item || copias <= 0) continue;
      for (int k = 0; k < copias; ++k) {
        std::string barras;
        // The registry's bar code is needed only by the driver's mode. A product missing from the
        // registry passes an empty text, and TextoCodBarras gets the product code as well.
        if (com_barras && ModoEtiqueta(l) == 1) {
          const auto p = sql::Primeira(c, "SELECT CodGrupo, CodProduto, CodBarras FROM CadProdutos WHERE CodGrupo = ? "
                                          "and CodProduto = ?",
                                       {item->CodGrupo, item->CodProduto});
          barras = TextoCodBarras(item->CodProduto, p ? Valor((*p)[2]) : std::string());
        }
        const TextosEtiqueta t = TextosEtiquetaVenda(TextoEmpresa, l, v, *item, g->Cells(3, r), g->Cells(5, r), barras);
        // A failed label stops the remaining copies and rows too; the user has already seen the
        // message.
        if (!Imprime(l, porta, t, 1)) return;
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "Erro ao gerar a Impressão: " << e.what() << '\n';
    ShowMessage("Erro ao gerar a Impressão!");
  }
}

// Prints what was typed, with today's date where the sale's run uses the issue date. There is no
// catch here, so a database error reaches the caller.
void ImprimirEtiquetasDigitacaoLivre() {
  if (!MD) return;
  std::unique_ptr<TVendasQtdeEtiquetasForm1> q(new TVendasQtdeEtiquetasForm1(nullptr));
  q->ShowModal();
  const std::optional<LinhaEtiqueta> linha = LinhaDaEmpresa(*MD->ZConnection1, CodEmpresaAtual);
  if (!linha) {
    ShowMessage("Não há configuração de etiquetas para esta empresa!");
    return;
  }
  const LinhaEtiqueta l = SemCaixa(*linha);
  const std::string porta = PortaDaExecucao(l);
  if (ModoEtiqueta(l) == 0) PreparaEtiquetasTexto(RDprintEtiquetas(), l, porta);
  // The dialog object outlives its ShowModal, so the grid and Edit1 can still be read.
  TStringGrid* g = q->StringGrid1;
  const std::string hoje = convert::FormatDate(sales::entry::HojeVenda());
  for (int r = 1; r < g->RowCount(); ++r) {
    const int copias = CopiasEtiqueta(g->Cells(7, r));
    const LinhaLivre row{g->Cells(1, r), g->Cells(2, r), g->Cells(3, r), g->Cells(4, r), g->Cells(5, r), g->Cells(8, r)};
    const TextosEtiqueta t = TextosEtiquetaLivre(TextoEmpresa, l, q->Edit1->Text(), row, hoje);
    if (copias > 0 && !Imprime(l, porta, t, copias)) return;
  }
}

// `escolha` lives to the end of this function because the quantity dialog made further down looks
// at it.
void ImprimirEtiquetas() {
  std::unique_ptr<TVendasFormaImpEtiquetasForm1> escolha(new TVendasFormaImpEtiquetasForm1(nullptr));
  escolha->ShowModal();
  if (escolha->RadioButton1->Checked()) {
    auto fabrica = core::FabricaDoModulo("TVendasNumeroNFForm1");
    if (!fabrica) return;
    // The prompt is only closed, not destroyed, after ShowModal: ImprimirEtiquetasPorVenda finds
    // it again by name and reads the number and the choice from it.
    std::unique_ptr<TForm> p(fabrica(nullptr));
    p->ShowModal();
    auto* nf = p->Find<TRadioButton>("RadioButton1");
    auto* ped = p->Find<TRadioButton>("RadioButton2");
    auto* numero = p->Find<TEdit>("Edit1");
    // Closing the prompt with no number or no kind chosen ends the command here.
    if (numero && !numero->Text().empty() && ((nf && nf->Checked()) || (ped && ped->Checked()))) {
      ImprimirEtiquetasPorVenda();
      // The shared general queries left as the command found them.
      for (db::Query* q : {MD ? MD->ZQuery2 : nullptr, MD ? MD->ZQuery3 : nullptr}) {
        if (!q) continue;
        q->Close();
        q->SQL.Clear();
      }
    }
  } else if (escolha->RadioButton2->Checked()) {
    ImprimirEtiquetasDigitacaoLivre();
  }
}

namespace {
// The comma expression stores the command in the slot and yields true, so initialising this
// constant at program start is what registers it.
const bool kEtiquetas = (vendas::Slots().ImprimirEtiquetas = [] { ImprimirEtiquetas(); }, true);
}  // namespace

}  // namespace quinvo::sales::prints
