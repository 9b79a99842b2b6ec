/*
 * Carries out the commands that edit the tax and detail data of a sale item. The usual course is
 * to refuse without an item, read the current row into an ItemVendaTMP, preset a dialog from it,
 * show it modally and, once confirmed, edit and post the row. Dialogo keeps a form and its global
 * pointer together for one use, and Grava repeats a write on one row or on the whole dataset. The
 * Perguntar functions return the choices instead of writing them. Commands share process-wide
 * state such as DialogoConfirmado, OrigemChamada and VendaAtual, so the order in which these are
 * set and read matters. Discounts, splitting and retained ICMS leave their arithmetic or dialog to
 * other routines and only move the results into the dataset.
 */
#include "sales/items/forms/item_commands.h"

#include <memory>
#include <type_traits>

#include "core/company/company_settings.h"
#include "core/system/globals.h"
#include "core/text/number_text.h"
#include "core/text/text_routines.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/data/tax_reform_groups.h"
#include "sales/items/forms/item_detail_dialogs.h"
#include "sales/items/forms/tax_code_dialogs.h"
#include "sales/items/item_import.h"
#include "sales/items/item_split.h"
#include "sales/items/forms/dialog_prompter.h"
#include "platform/base/convert.h"
#include "core/data/md.h"
#include "sales/taxes/discount_spread.h"

namespace quinvo::sales {

using namespace quinvo::ui;
using N = DecimalNumber;

namespace {

// Answers true when the command has to stop, and has then already told the user. The tests run
// from null to closed to empty, so a closed dataset is not asked whether it is empty.
bool SemItem(db::Dataset* itens) {
  if (itens && itens->Active() && !itens->IsEmpty()) return false;
  ShowMessage(kSemProduto);
  return true;
}

// Without a sale screen hooked up, the movement counts as an outgoing one.
std::string Movimento() {
  const auto& ler = vendas::Slots().LerTelaVenda;
  return ler ? ler().Cliente.Movimento : std::string("SAÍDA");
}

// The dialog of one use: created, shown modally, freed (its global cleared).
template <class T>
struct Dialogo {
  // T must be constructible from an owner alone and have a CheckBox1. The global is assigned after
  // construction, so code running inside T's constructor does not yet see the form through it.
  explicit Dialogo(T*& global) : f(new T(nullptr)), global_(global) {
    global_ = f.get();
    // Asked by the item entry for the new item alone: no repeat on every item.
    if (DialogosDaEntradaDeItem::Ativo()) {
      // The import dialog keeps its box visible but greyed; the others hide it. An unticked box
      // makes Grava write the current row only.
      if constexpr (std::is_same_v<T, TVendasImpExpForm1>) {
        f->CheckBox1->SetEnabled(false);
      } else {
        f->CheckBox1->SetVisible(false);
      }
    }
  }
  // The body runs before the members are destroyed, so the global is cleared first and does not
  // point to a freed form.
  ~Dialogo() { global_ = nullptr; }
  // What ShowModal returns is ignored: the answer is the shared DialogoConfirmado, read as soon as
  // the dialog closes, before another dialog can change it.
  bool Confirmado() {
    f->ShowModal();
    return DialogoConfirmado == 1;
  }
  std::unique_ptr<T> f;
  T*& global_;
};

// Writes the current row, or every row from the first when `todos` (the
// window repaints between rows; the cursor ends on the last row).
void Grava(db::Dataset& ds, bool todos, const std::function<void(db::Dataset&)>& grava) {
  if (!todos) {
    grava(ds);
    return;
  }
  ds.First();
  while (!ds.Eof()) {
    if (Application) Application->ProcessMessages();
    // The callback must edit and post its row without moving the cursor; otherwise the Next below
    // would skip a row or visit one twice.
    grava(ds);
    ds.Next();
  }
  ds.Last();
}

// An empty text is stored as NULL, not as an empty string. The dataset must already be in edit or
// insert state.
void Texto(db::Dataset& ds, std::string_view coluna, std::string_view valor) {
  if (valor.empty()) {
    ds.FieldByName(coluna)->SetValue(db::Value());
  } else {
    ds.FieldByName(coluna)->SetAsString(valor);
  }
}

// For amounts that may be left blank: text that is no number becomes zero. Where a wrong entry has
// to stop the command, N::Parse is used with the field's caption instead.
N Lido(std::string_view t) {
  auto v = N::TryParse(text::Trim(t));
  return v ? *v : N();
}

// A stored amount as text; empty when the row holds none.
std::string Numero(const std::optional<double>& v) { return v ? N::FromDouble(*v).ToString() : std::string(); }

}  // namespace

int DialogosDaEntradaDeItem::ativos_ = 0;

// Maps the column name to its position and cuts that field out of the company text, whose fields
// are separated by "|". An unknown column gives an empty text, the same as a field left blank.
std::string CampoEmpresaPorColuna(std::string_view coluna) {
  for (const CampoEmpresa& c : CamposTextoEmpresa()) {
    if (c.coluna == coluna) return text::Trim(ExtraiCampo(c.numero, "|", TextoEmpresa));
  }
  return "";
}

void EditarIncluirCSTPISeCOFINS(db::Dataset* itens) {
  if (SemItem(itens)) return;
  [&] {
    db::Dataset& ds = *itens;
    Dialogo<TVendasCSTPISCOFINSForm1> d(VendasCSTPISCOFINSForm1);
    PreencheLista(d.f->ComboBox1, ListaCSTPISCOFINS());
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(ds);
    // The stored text packs several fields with "|" between them, and the first is the code that
    // selects the list entry: "A|B|C" gives "A". The empty test protects the [0].
    const std::string campo1 = text::Split(atual.CSTPISCOFINS_NFe, '|').empty()
                                   ? std::string()
                                   : text::Split(atual.CSTPISCOFINS_NFe, '|')[0];
    SelecionaCodigo(d.f->ComboBox1, ListaCSTPISCOFINS(), campo1);
    if (!d.Confirmado()) return;
    // When the dialog yields no packed text this is empty, and Texto then clears the column to
    // NULL.
    const std::string empacotado = d.f->Empacotado().value_or("");
    // Rates and movement are the same for the whole run, so they are read once before the rows are
    // visited.
    const AliquotasEmitente aliquotas{CampoEmpresaPorColuna("AliquotaPIS"), CampoEmpresaPorColuna("AliquotaCofins"),
                                      CampoEmpresaPorColuna("AliquotaPISEnt"),
                                      CampoEmpresaPorColuna("AliquotaCofinsEnt")};
    const std::string movimento = Movimento();
    Grava(ds, d.f->CheckBox1->Checked(), [&](db::Dataset& linha) {
      const vendas::ItemVendaTMP item = vendas::LerItemTMP(linha);
      // VendaAtual serves as the parameter block of the classification: the CFOP goes in as digits
      // and CalcularPISCOFINSItem comes back. The flag is set to "S" for each row, because an "N"
      // left by one row would otherwise carry over to the next.
      vendas::VendaAtual.CFOPItemAtual = text::OnlyDigits(item.CFOP);
      vendas::VendaAtual.CalcularPISCOFINSItem = "S";
      vendas::Chama(vendas::Slots().ClassificarItemPorCFOP);
      const bool devido = vendas::VendaAtual.CalcularPISCOFINSItem != "N";
      // Computed before the row is touched: an amount that cannot be
      // computed leaves the row as it was.
      auto valores = CalculaPISCOFINS(empacotado, item.CFOP, devido, movimento, N::FromDouble(item.ValorTotalItem),
                                      aliquotas);
      linha.Edit();
      Texto(linha, "CSTPISCOFINS_NFe", empacotado);
      // Without computed amounts the row still takes the new code, while its PIS and COFINS values
      // stay as they were.
      if (valores) {
        linha.FieldByName("ValorPISVenda")->SetAsFloat(valores->ValorPISVenda.ToDouble());
        linha.FieldByName("ValorCOFINSVenda")->SetAsFloat(valores->ValorCOFINSVenda.ToDouble());
      }
      linha.Post();
    });
  }();
}

void EditarIncluirCSTIPI(db::Dataset* itens) {
  if (SemItem(itens)) return;
  [&] {
    db::Dataset& ds = *itens;
    Dialogo<TVendasCSTIPIForm1> d(VendasCSTIPIForm1);
    d.f->CheckBox1->SetVisible(true);
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(ds);
    // The codes on offer depend on the movement, so the list is fetched once and used both to fill
    // the box and to select the stored code.
    const ListaCodigos& lista = ListaCSTIPI(Movimento());
    PreencheLista(d.f->ComboBox1, lista);
    SelecionaCodigo(d.f->ComboBox1, lista, atual.CSTIPI_NFe);
    d.f->ComboBox2->SetText(atual.cEnqIPI_NFe);
    if (!d.Confirmado()) return;
    // The boxes show more than the code, so the texts are cut to 2 and 3 characters. This is done
    // before the rows are written, so a repeated write gives each row the same pair.
    const std::string cst = CorteColuna(d.f->ComboBox1->Text(), 2);
    const std::string enq = CorteColuna(d.f->ComboBox2->Text(), 3);
    Grava(ds, d.f->CheckBox1->Checked(), [&](db::Dataset& linha) {
      linha.Edit();
      Texto(linha, "CSTIPI_NFe", cst);
      Texto(linha, "cEnqIPI_NFe", enq);
      linha.Post();
    });
  }();
}

void EditarIncluirModBCICMSeICMSST(db::Dataset* itens) {
  if (SemItem(itens)) return;
  [&] {
    db::Dataset& ds = *itens;
    OrigemChamada = "VLP1";
    Dialogo<TVendasModBCForm1> d(VendasModBCForm1);
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(ds);
    // The item's tax situation decides which of the two lists is open for input.
    d.f->AbreListas(ListasAbertasModBC(atual.CodSitTrib));
    // A stored value that is no integer falls back to 3 and 4. The range tests below keep the
    // index inside the lists: a stored 7 presets nothing and leaves that box alone.
    const int modbc = NumeroInteiro(atual.modBC_NFe).value_or(3);
    const int modbcst = NumeroInteiro(atual.modBCST_NFe).value_or(4);
    if (modbc >= 0 && modbc <= 3) d.f->ComboBox1->SetText(ListaModBC()[modbc]);
    if (modbcst >= 0 && modbcst <= 5) d.f->ComboBox2->SetText(ListaModBCST()[modbcst]);
    if (!d.Confirmado()) return;
    ds.Edit();
    Texto(ds, "modBC_NFe", CorteColuna(d.f->ComboBox1->Text(), 1));
    Texto(ds, "modBCST_NFe", CorteColuna(d.f->ComboBox2->Text(), 1));
    ds.Post();
  }();
}

std::pair<std::string, std::string> PerguntarModalidadesBC(std::string_view cod_sit_trib) {
  Dialogo<TVendasModBCForm1> d(VendasModBCForm1);
  // Not preset: a launch stores what the boxes hold, empty for a list the
  // item's code keeps closed.
  d.f->AbreListas(ListasAbertasModBC(cod_sit_trib));
  // The answer is dropped on purpose: the boxes are returned after a cancel too, so the caller
  // cannot tell a cancel from an OK.
  d.Confirmado();
  return {CorteColuna(d.f->ComboBox1->Text(), 1), CorteColuna(d.f->ComboBox2->Text(), 1)};
}

// The options come from the caller, and the whole text of the box is returned, not a code cut from
// it as in PerguntarModalidadesBC and PerguntarCSTIPI.
std::string PerguntarMotivoDesoneracao(const std::vector<std::string>& opcoes, const std::string& atual) {
  Dialogo<TVendasMotDesICMSForm1> d(VendasMotDesICMSForm1);
  d.f->CheckBox1->SetVisible(false);
  for (const std::string& o : opcoes) d.f->ComboBox1->Items().Add(o);
  // The line's stored code stands in the box; whatever the box holds when the
  // dialog goes (by "OK" or by its close box, which refuses an empty box) is
  // the reason.
  d.f->ComboBox1->SetText(atual);
  d.f->ShowModal();
  return d.f->ComboBox1->Text();
}

std::pair<std::string, std::string> PerguntarCSTIPI(const std::vector<std::string>& situacoes, const std::string& cst,
                                                    const std::string& enquadramento) {
  Dialogo<TVendasCSTIPIForm1> d(VendasCSTIPIForm1);
  d.f->CheckBox1->SetVisible(false);
  for (const std::string& o : situacoes) {
    d.f->ComboBox1->Items().Add(o);
    // rfind with position 0 matches only at the start of the entry, so "50" finds an entry
    // beginning with "50" but not one that has it further on. An empty code would match each entry
    // and is excluded; if several entries match, the last one stays.
    if (!cst.empty() && o.rfind(cst, 0) == 0) d.f->ComboBox1->SetText(o);
  }
  d.f->ComboBox2->SetText(enquadramento);
  // The choices are stored however the dialog goes: it only refuses to close
  // while one of them is empty.
  d.f->ShowModal();
  return {CorteColuna(d.f->ComboBox1->Text(), 2), CorteColuna(d.f->ComboBox2->Text(), 3)};
}

void EditarIncluirMotDesICMSReducao(db::Dataset* itens) {
  if (SemItem(itens)) return;
  const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
  // Only the current item's code is tested, before a dialog is opened. When the reason is then
  // repeated on the other rows, their codes are not tested again.
  if (!AceitaDesoneracaoICMS(atual.CodSitTrib)) {
    ShowMessage(kSemCSTDesoneracao);
    return;
  }
  [&] {
    Dialogo<TVendasMotDesICMSForm1> d(VendasMotDesICMSForm1);
    PreencheLista(d.f->ComboBox1, ListaMotDesICMS());
    // Without a stored reason nothing is selected, so the user starts from the dialog's own state.
    if (!atual.MotDesICMS_NFe.empty()) SelecionaCodigo(d.f->ComboBox1, ListaMotDesICMS(), atual.MotDesICMS_NFe);
    if (!d.Confirmado()) return;
    const std::string motivo = CorteColuna(d.f->ComboBox1->Text(), 2);
    Grava(*itens, d.f->CheckBox1->Checked(), [&](db::Dataset& linha) {
      linha.Edit();
      Texto(linha, "MotDesICMS_NFe", motivo);
      linha.Post();
    });
  }();
}

void EditarIncluirMotDesICMSST(db::Dataset* itens) {
  if (SemItem(itens)) return;
  const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
  if (!AceitaDesoneracaoST(atual.CodSitTrib)) {
    ShowMessage(kSomenteCodigosST);
    return;
  }
  [&] {
    Dialogo<TVendasMotDesonICMSSTForm1> d(VendasMotDesonICMSSTForm1);
    d.f->Edit1->SetText(Numero(atual.vICMSSTDeson));
    // An item without a readable reason opens on 9. The number is turned back into text because
    // SelecionaCodigo looks the entry up by its code.
    const int motivo = NumeroInteiro(atual.motDesICMSST).value_or(9);
    SelecionaCodigo(d.f->ComboBox1, ListaMotDesICMSST(), std::to_string(motivo));
    if (!d.Confirmado()) return;
    // Amount and code are read once, so with the repeat box ticked each row receives this same
    // amount; it is not shared out among them.
    const double valor = Lido(d.f->Edit1->Text()).ToDouble();
    const std::string codigo = CorteColuna(d.f->ComboBox1->Text(), 2);
    Grava(*itens, d.f->CheckBox1->Checked(), [&](db::Dataset& linha) {
      linha.Edit();
      linha.FieldByName("vICMSSTDeson")->SetAsFloat(valor);
      Texto(linha, "motDesICMSST", codigo);
      linha.Post();
    });
  }();
}

void EditarIncluirDiferimentoFCPICMS(db::Dataset* itens) {
  if (SemItem(itens)) return;
  const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
  // The same test and the same refusal message as for the ST relief reason, so the two commands
  // accept the same tax situations.
  if (!AceitaDesoneracaoST(atual.CodSitTrib)) {
    ShowMessage(kSomenteCodigosST);
    return;
  }
  [&] {
    Dialogo<TVendasDiferimentoFCPICMSForm1> d(VendasDiferimentoFCPICMSForm1);
    d.f->Edit1->SetText(Numero(atual.pFCPDif));
    d.f->Edit2->SetText(Numero(atual.vFCPDif));
    d.f->Edit3->SetText(Numero(atual.vFCPEfet));
    if (!d.Confirmado()) return;
    itens->Edit();
    // A blank box is stored as zero, not as NULL. An item whose columns were NULL therefore holds
    // zeros once the dialog is confirmed with empty boxes.
    itens->FieldByName("pFCPDif")->SetAsFloat(Lido(d.f->Edit1->Text()).ToDouble());
    itens->FieldByName("vFCPDif")->SetAsFloat(Lido(d.f->Edit2->Text()).ToDouble());
    itens->FieldByName("vFCPEfet")->SetAsFloat(Lido(d.f->Edit3->Text()).ToDouble());
    itens->Post();
  }();
}

void AplicarIVAnoProduto(db::Dataset* itens) {
  if (SemItem(itens)) return;
  [&] {
    Dialogo<TVendasAplicarIVAForm1> d(VendasAplicarIVAForm1);
    if (!d.Confirmado()) return;
    const std::string iva = text::Trim(d.f->Edit1->Text());
    // Confirming an empty box keeps the present rate. Zero has to be typed to be stored.
    if (iva.empty()) return;
    itens->Edit();
    itens->FieldByName("AliquotaIVAVenda")->SetAsFloat(N::Parse(iva, "Alíquota de IVA").ToDouble());
    itens->Post();
  }();
}

// The dialog belongs to the sale screen and is reached through a slot. `c` travels both ways: it
// takes the purchase data in and brings back the edited texts, the confirmation and the computed
// amount.
void EditarIncluirCalcICMSSTRetAntCompra(db::Dataset* itens) {
  if (SemItem(itens)) return;
  [&] {
    const auto& calcular = vendas::Slots().CalcularICMSRetidoAnterior;
    // Without a handler in the slot the command ends quietly, since there is no dialog to show.
    if (!calcular) return;
    db::Dataset& ds = *itens;
    // A NULL rate goes in as an empty text, so the dialog can tell a rate never given from a rate
    // of zero.
    auto taxa = [&](const char* coluna) {
      db::Field* f = ds.FieldByName(coluna);
      return f->IsNull() ? std::string() : text::NumeroCurto(f->AsFloat());
    };
    vendas::SlotsVenda::CalculoICMSRetido c;
    db::Field* compra = ds.FieldByName("ValorCompra");
    // The price does not make that difference: NULL counts as zero. It always goes in with four
    // decimals and a comma, 12.5 as "12,5000".
    c.PrecoCompra = number::FixedDecimal(compra->IsNull() ? 0.0 : compra->AsFloat(), 4, ',');
    c.AliquotaICMS = taxa("AliquotaICMSCompra");
    c.AliquotaIPI = taxa("AliquotaIPICompra");
    c.AliquotaIVA = taxa("AliquotaIVACompra");
    c.AliquotaICMSFCP = taxa("AliquotaICMSFCPRetAntComp");
    const std::string adquirido = text::Trim(ds.FieldByName("ProdutoAdquirido")->AsString());
    // Only "D" and "F" are passed on; another stored value reaches the dialog as not chosen.
    c.Aquisicao = adquirido == "D" || adquirido == "F" ? adquirido : std::string();
    calcular(c);
    // A confirmed result of zero or less is treated like a cancel, so the row keeps the retained
    // amount it had.
    if (!c.confirmado || c.ValorICMSRetidoAnterior <= 0) return;
    // Read before the row is touched: a box that is no number leaves the item as it was.
    const N preco = N::Parse(text::Trim(c.PrecoCompra), "Preço de Compra");
    const N icms = N::Parse(text::Trim(c.AliquotaICMS), "% ICMS Compra");
    const N ipi = N::Parse(text::Trim(c.AliquotaIPI), "% IPI Compra");
    const N iva = N::Parse(text::Trim(c.AliquotaIVA), "% IVA Compra");
    ds.Edit();
    ds.FieldByName("ValorCompra")->SetAsFloat(preco.ToDouble());
    ds.FieldByName("AliquotaICMSCompra")->SetAsFloat(icms.ToDouble());
    ds.FieldByName("AliquotaIPICompra")->SetAsFloat(ipi.ToDouble());
    ds.FieldByName("AliquotaIVACompra")->SetAsFloat(iva.ToDouble());
    Texto(ds, "ProdutoAdquirido", c.Aquisicao);
    ds.FieldByName("ValorICMSRetAntComp")->SetAsFloat(c.ValorICMSRetidoAnterior);
    // The FCP rate may stay blank and is then stored as zero, while the price and the three rates
    // above must be numbers or the command stops.
    ds.FieldByName("AliquotaICMSFCPRetAntComp")->SetAsFloat(Lido(c.AliquotaICMSFCP).ToDouble());
    ds.Post();
  }();
}

void EditarIncluirDetalhesdoISSQN(db::Dataset* itens) {
  if (SemItem(itens)) return;
  const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
  // The menu command takes CFOP 5933 only; the item entry asks it for 6933 too.
  const bool servico =
      DialogosDaEntradaDeItem::Ativo() ? CFOPEntradaISSQN(atual.CFOP) : CFOPServicoISSQN(atual.CFOP);
  if (!servico) {
    ShowMessage(kCFOPNaoServico);
    return;
  }
  [&] {
    Dialogo<TVendasISSQNForm1> d(VendasISSQNForm1);
    d.f->ComboBox1->SetText(atual.CodListaServISSQN);
    SelecionaCodigo(d.f->ComboBox2, ListaCodServicoISS(), atual.CodServicoISS);
    // Zero or less means that there is no stored choice, so the box is left unselected.
    if (atual.IndExigISS > 0) SelecionaCodigo(d.f->ComboBox3, ListaIndExigISS(), std::to_string(atual.IndExigISS));
    if (!d.Confirmado()) return;
    // The amounts come from the item's total and the company's rates, not from the dialog, and are
    // ready before the row enters edit state.
    const ValoresISSQN v =
        CalculaISSQN(N::FromDouble(atual.ValorTotalItem), CampoEmpresaPorColuna("AliquotaISS"),
                     CampoEmpresaPorColuna("AliquotaPISISSQN"), CampoEmpresaPorColuna("AliquotaCOFINSISSQN"));
    // Text that gives no number leaves this empty, and the column is then set to NULL below
    // instead of to zero.
    const auto exig = NumeroInteiro(CorteColuna(d.f->ComboBox3->Text(), 1));
    itens->Edit();
    itens->FieldByName("ValorPISISSQN")->SetAsFloat(v.ValorPISISSQN.ToDouble());
    itens->FieldByName("ValorCOFINSISSQN")->SetAsFloat(v.ValorCOFINSISSQN.ToDouble());
    itens->FieldByName("ValorISSQN")->SetAsFloat(v.ValorISSQN.ToDouble());
    // The boxes hold longer entries than the columns take, so the texts are cut to 8 and 24
    // characters before they are stored.
    Texto(*itens, "CodListaServISSQN", CorteColuna(d.f->ComboBox1->Text(), 8));
    Texto(*itens, "CodServicoISS", CorteColuna(d.f->ComboBox2->Text(), 24));
    if (exig) {
      itens->FieldByName("IndExigISS")->SetAsInteger(*exig);
    } else {
      itens->FieldByName("IndExigISS")->SetValue(db::Value());
    }
    itens->Post();
  }();
}

void EditarIncluirUnidadeTributavelExportacao(db::Dataset* itens) {
  if (SemItem(itens)) return;
  [&] {
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
    Dialogo<TVendasUnidTribForm1> d(VendasUnidTribForm1);
    // The form receives the item's quantity and amounts before it is shown, so its own handlers
    // can work with them.
    d.f->Quantidade = atual.Quantidade;
    d.f->ValorUnitItem = atual.ValorUnitItem;
    d.f->ValorTotalItem = atual.ValorTotalItem;
    d.f->Edit1->SetText(atual.UnidadeTrib);
    // The stored texts: a column never given opens as an empty box.
    auto guardado = [&](const char* coluna) {
      db::Field* f = itens->FieldByName(coluna);
      return f->IsNull() ? std::string() : Numero(std::optional<double>(f->AsFloat()));
    };
    d.f->Edit2->SetText(guardado("QuantidadeTrib"));
    d.f->Edit3->SetText(guardado("ValorUnitItemTrib"));
    if (!d.Confirmado()) return;
    itens->Edit();
    Texto(*itens, "UnidadeTrib", d.f->Edit1->Text());
    // Reading and saving are not symmetric: a NULL column opens as an empty box, but an empty box
    // is saved as zero.
    itens->FieldByName("QuantidadeTrib")->SetAsFloat(Lido(d.f->Edit2->Text()).ToDouble());
    itens->FieldByName("ValorUnitItemTrib")->SetAsFloat(Lido(d.f->Edit3->Text()).ToDouble());
    itens->Post();
  }();
}

void EditarIncluirCodigodeAtividadenoSN(db::Dataset* itens, db::Connection& work) {
  if (SemItem(itens)) return;
  const GrupoRT& grupo = GrupoRTDe("VendasItensIBSCBS");
  // The group row belongs to the item with these four values. The same function serves the current
  // row and the loop below, so both write under the same form of key.
  auto chave = [](const vendas::ItemVendaTMP& i) {
    return ChaveItemRT{i.NumeroLanc, i.CodGrupo, i.CodProduto, i.NumVendaItem};
  };
  try {
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
    Dialogo<TVendasItensCodigoAtividadeSNForm1> d(VendasItensCodigoAtividadeSNForm1);
    // Cleared first, because a 1 left by an earlier dialog would count as a confirmation if this
    // one closed without setting it.
    DialogoConfirmado = 0;
    // The group comes as pairs of column and value, of which only the activity code matters here.
    // An item without a group row gives no pairs, so nothing is selected.
    for (const auto& [coluna, valor] : LeGrupoRT(work, grupo, chave(atual))) {
      if (coluna != "cAtivSN" || valor.IsNull()) continue;
      SelecionaCodigo(d.f->ComboBox1, ListaAtividadesSN(), valor.ToText());
    }
    if (!d.Confirmado()) return;
    // Only this one column is handed to the write; the rates and values of the same group are not
    // part of it.
    const CamposRT campos{{"cAtivSN", TextoRT(CorteColuna(d.f->ComboBox1->Text(), 2))}};
    if (!d.f->CheckBox1->Checked()) {
      GravaGrupoRT(work, nullptr, grupo, chave(atual), campos);
      return;
    }
    itens->First();
    while (!itens->Eof()) {
      if (Application) Application->ProcessMessages();
      // The item rows are only read, to build each key; the write goes to the group table through
      // `work`. That is why the loop is written out here: Grava is meant for callbacks that edit
      // the dataset's own row.
      GravaGrupoRT(work, nullptr, grupo, chave(vendas::LerItemTMP(*itens)), campos);
      itens->Next();
    }
    itens->Last();
  } catch (const std::exception& e) {
    // Failures of the dialog and of the writes reach the user with the name of the module in
    // front.
    throw Exception(std::string("Falha no módulo Editar/Incluir Código de Atividade no SN!\r\r") + e.what());
  }
}

void EditarIncluirCodigocBenef(db::Dataset* itens) {
  if (SemItem(itens)) return;
  [&] {
    // Settles an edit still open on the row, so the values read next are not those of a
    // half-finished change.
    itens->CheckBrowseMode();
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
    Dialogo<TVendascBenefForm1> d(VendascBenefForm1);
    d.f->Edit1->SetText(atual.cBenef);
    if (!d.Confirmado()) return;
    const std::string codigo = CorteColuna(text::Trim(d.f->Edit1->Text()), 8);
    const std::string exceto = text::Trim(d.f->Edit2->Text());
    Grava(*itens, d.f->CheckBox1->Checked(), [&](db::Dataset& linha) {
      // The exception counts only when the code is repeated on the whole sale: with "40" in the
      // second box, rows whose CodSitTrib is "40" keep their cBenef. For a single item the second
      // box has no effect.
      if (d.f->CheckBox1->Checked() && !exceto.empty() && vendas::LerItemTMP(linha).CodSitTrib == exceto) return;
      linha.Edit();
      Texto(linha, "cBenef", codigo);
      linha.Post();
    });
  }();
}

void EditarIncluirCEST(db::Dataset* itens, db::Connection* banco) {
  if (SemItem(itens)) return;
  // The caller's connection comes first and the shared data module's is the fallback. With
  // neither, the command ends without a message.
  if (!banco && MD) banco = MD->ZConnection1;
  if (!banco) return;
  [&] {
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
    // The codes are collected before the dialog exists, so an NCM without codes gets the
    // explanation instead of an empty list. Rows with a NULL code do not count.
    std::vector<std::string> cests;
    auto st = banco->Prepare("SELECT CEST FROM TabelaCEST WHERE NCM = ?");
    st->Bind(0, db::Value(atual.NCM));
    st->Execute();
    std::vector<db::Value> row;
    while (st->Fetch(row)) {
      if (!row[0].IsNull()) cests.push_back(text::Trim(row[0].ToText()));
    }
    if (cests.empty()) {
      ShowMessage("Para a NCM " + atual.NCM + ", não existe um código CEST associado!\r\rAcesse o menu CADASTROS e "
                  "depois CADASTRO DE NCM e associe um código CEST à NCM utilizada neste item!");
      return;
    }
    Dialogo<TVendasSelecCESTForm1> d(VendasSelecCESTForm1);
    for (const std::string& c : cests) d.f->DBLookupComboBox1->Items().Add(c);
    // Confirming without a selected entry writes nothing, so the item keeps its present code.
    if (!d.Confirmado() || d.f->DBLookupComboBox1->ItemIndex() < 0) return;
    itens->Edit();
    Texto(*itens, "CEST", d.f->DBLookupComboBox1->Text());
    itens->Post();
  }();
}

void EditarIncluirDocumentoFiscalReferenciado(db::Dataset* itens) {
  if (SemItem(itens)) return;
  [&] {
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
    Dialogo<TVendasDFeReferenciadoForm1> d(VendasDFeReferenciadoForm1);
    d.f->Edit1->SetText(atual.ChaveAcessoDFeRef);
    // Zero stands for no item number and shows as an empty box. Saved like that, the text gives no
    // number and the column becomes NULL, not 0.
    d.f->Edit2->SetText(atual.ItemDFeRef ? std::to_string(atual.ItemDFeRef) : std::string());
    if (!d.Confirmado()) return;
    itens->Edit();
    Texto(*itens, "ChaveAcessoDFeRef", d.f->Edit1->Text());
    if (auto n = NumeroInteiro(d.f->Edit2->Text())) {
      itens->FieldByName("ItemDFeRef")->SetAsInteger(*n);
    } else {
      itens->FieldByName("ItemDFeRef")->SetValue(db::Value());
    }
    itens->Post();
  }();
}

void EditarIncluirInfAdicProdutos(db::Dataset* itens) {
  if (SemItem(itens)) return;
  [&] {
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
    Dialogo<TVendasInfAdProdForm1> d(VendasInfAdProdForm1);
    d.f->Edit1->SetText(atual.xPed);
    d.f->Edit2->SetText(atual.nItemPed);
    d.f->Edit3->SetText(atual.infAdProd);
    if (!d.Confirmado()) return;
    itens->Edit();
    // The texts are written back as they stand in the boxes, so emptying a box clears its column
    // to NULL.
    Texto(*itens, "xPed", d.f->Edit1->Text());
    Texto(*itens, "nItemPed", d.f->Edit2->Text());
    Texto(*itens, "infAdProd", d.f->Edit3->Text());
    itens->Post();
  }();
}

// Works out the discount for all the lines concerned first and writes only when the whole request
// is accepted, so a refusal leaves the rows as they were. `perguntas` may be null, and the
// standard message boxes are then used.
void AplicarDescontonoValorUnitdoProduto(db::Dataset* itens, Prompter* perguntas) {
  if (SemItem(itens)) return;
  const auto& dialogo = vendas::Slots().PerguntarDescontoItem;
  if (!dialogo) return;
  [&] {
    static DialogPrompter caixas;
    Prompter& p = perguntas ? *perguntas : caixas;
    db::Dataset& ds = *itens;
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(ds);
    // The product keys are passed without their trailing blanks.
    const vendas::SlotsVenda::RespostaDesconto r =
        dialogo(text::TrimRight(atual.CodGrupo), text::TrimRight(atual.CodProduto));
    PedidoDesconto pedido{r.TipoDescontoVenda, r.ValorDesconto, r.PercentualDesconto, r.TodosItens, 0};
    // A request that fails the check ends here, before the grid is frozen or a row is touched.
    if (!PedidoDescontoValido(pedido, p)) return;
    // The grid stays still while the rows are read and written.
    ds.DisableControls();
    // The destructor switches the controls back on however the block is left, by an early return
    // or by an exception. A plain call at the end would leave the grid frozen after a refusal.
    struct Reativa {
      db::Dataset& d;
      ~Reativa() { d.EnableControls(); }
    } reativa{ds};
    // Only the unit price and the quantity come from the row; the discount rate and the limit
    // start empty and are filled in by AplicarDesconto.
    auto linha = [](const vendas::ItemVendaTMP& i) {
      return ItemDesconto{N::FromDouble(i.ValorUnitItem), N::FromDouble(i.Quantidade), {}, 0};
    };
    auto grava = [&](const ItemDesconto& it) {
      ds.Edit();
      ds.FieldByName("AliquotaDescVenda")->SetAsFloat(it.AliquotaDescVenda.ToDouble());
      ds.FieldByName("LimiteDescPermitir")->SetAsInteger(it.LimiteDescPermitir);
      ds.Post();
    };
    std::vector<ItemDesconto> linhas;
    if (!pedido.TodosItens) {
      // The current item alone, on its own row.
      linhas.push_back(linha(atual));
      // Works on the vector in place: after a positive answer the entries carry the rate and the
      // limit that `grava` stores.
      if (!AplicarDesconto(linhas, pedido, p)) return;
      grava(linhas[0]);
    } else {
      // First pass, first row to last: the line values. A negative line
      // stops the pass on its own row, where the refusal leaves the cursor.
      for (ds.First(); !ds.Eof(); ds.Next()) {
        linhas.push_back(linha(vendas::LerItemTMP(ds)));
        // The negative line is already in the vector when the loop stops, so AplicarDesconto sees
        // it as the last entry.
        if (ValorLinhaDesconto(linhas.back()) < N()) break;
      }
      if (!AplicarDesconto(linhas, pedido, p)) return;
      // Second pass, first row to last: each row's share.
      size_t k = 0;
      // Entry k belongs to the k-th row of the first pass, so both passes must meet the rows in
      // the same order. The test on k keeps the index inside the vector.
      for (ds.First(); !ds.Eof() && k < linhas.size(); ds.Next()) grava(linhas[k++]);
    }
    // The line totals still reflect the old discount until this runs, so it comes after the last
    // write and before the refresh.
    vendas::Chama(vendas::Slots().RecalcularValoresItem, static_cast<TObject*>(nullptr));
    ds.Refresh();
  }();
}

// Splits the current row in two: the source is reduced in place and a full copy is appended with
// its own key and amounts. The copy has to be taken before the source is edited, or the new row
// would start from the reduced figures.
void DividirItem(db::Dataset* itens, db::Connection& work) {
  if (SemItem(itens)) return;
  [&] {
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
    OrigemChamada = "VLP";
    {
      Dialogo<TVendasDivItemForm1> d(VendasDivItemForm1);
      d.f->QuantidadeAtual = atual.Quantidade;
      const bool confirmado = d.Confirmado();
      const double q = Lido(d.f->Edit2->Text()).ToDouble();
      // A second quantity of zero, or one that cannot be read, counts as no split even after OK.
      if (confirmado && q > 0) {
        const double quantidade = Lido(d.f->Edit1->Text()).ToDouble();
        // Counted before the new row exists.
        const int linhas = itens->RecordCount();
        const ItemDividido r = DivideItem(atual, quantidade, q, linhas);
        // The new row is the source row column by column (an empty column
        // stays empty), less the columns that describe the source only.
        std::vector<std::pair<db::Field*, db::Value>> copia;
        for (const auto& f : itens->FieldList()) copia.emplace_back(f.get(), f->GetValue());
        for (std::string_view c : kColunasNaoCopiadas) {
          // A listed column that this dataset does not have is skipped, since FindField gives null
          // for it instead of failing.
          if (db::Field* vazia = itens->FindField(c)) {
            for (auto& [f, v] : copia)
              if (f == vazia) v = db::Value();
          }
        }
        // The source row changes only in its quantity, discount and amounts.
        itens->Edit();
        itens->FieldByName("Quantidade")->SetAsFloat(r.fonte.Quantidade);
        itens->FieldByName("AliquotaDescVenda")->SetAsFloat(r.fonte.AliquotaDescVenda);
        itens->FieldByName("ValorTotalItem")->SetAsFloat(r.fonte.ValorTotalItem);
        itens->FieldByName("ValorICMSVenda")->SetAsFloat(r.fonte.ValorICMSVenda);
        itens->FieldByName("ValorIPIVenda")->SetAsFloat(r.fonte.ValorIPIVenda);
        itens->Post();
        itens->Append();
        // The copy goes in first and the new row's own values over it. In the other order the
        // source's NumeroLanc and amounts would overwrite them.
        for (const auto& [f, v] : copia) f->SetValue(v);
        itens->FieldByName("NumeroLanc")->SetAsInteger(r.novo.NumeroLanc);
        itens->FieldByName("Quantidade")->SetAsFloat(r.novo.Quantidade);
        itens->FieldByName("AliquotaDescVenda")->SetAsFloat(r.novo.AliquotaDescVenda);
        itens->FieldByName("ValorTotalItem")->SetAsFloat(r.novo.ValorTotalItem);
        itens->FieldByName("ValorIPIVenda")->SetAsFloat(r.novo.ValorIPIVenda);
        itens->FieldByName("ValorICMSVenda")->SetAsFloat(r.novo.ValorICMSVenda);
        itens->FieldByName("NumVendaItem")->SetAsString(r.novo.NumVendaItem);
        itens->Post();
        // The tax groups lie in tables of their own, under the item's key, so the new row has none
        // until they are copied from the old key to the new one.
        CopiaGruposRT(work, {atual.NumeroLanc, atual.CodGrupo, atual.CodProduto, atual.NumVendaItem},
                      {r.novo.NumeroLanc, r.novo.CodGrupo, r.novo.CodProduto, r.novo.NumVendaItem});
      }
    }
    OrigemChamada = "VLP";
    // Stands outside the test, so the items are recalculated after a cancelled dialog as well. By
    // now the dialog has been freed.
    vendas::Chama(vendas::Slots().RecalcularValoresItem, static_cast<TObject*>(nullptr));
  }();
}

// Writes in two steps: the amounts go to the current item only, and the document data then go to
// that item or, with the box ticked, to each row.
void EditarIncluirItensdeImportacao(db::Dataset* itens, Prompter* perguntas) {
  const auto& ler = vendas::Slots().LerTelaVenda;
  // A customer not marked for import ends the command without a message, even when there is no
  // item.
  if (!ler || !ler().Cliente.Importacao) return;
  if (SemItem(itens)) return;
  [&] {
    static DialogPrompter dialogos;
    Prompter& p = perguntas ? *perguntas : dialogos;
    OrigemChamada = "VLP";
    // The form takes its inputs from static members, so they are set before it is constructed.
    // They point to this call's dataset and prompter and must not remain set afterwards.
    TVendasImpExpForm1::ItemAtual = [itens] { return vendas::LerItemTMP(*itens); };
    TVendasImpExpForm1::Perguntas = &p;
    // Declared before the dialog and therefore destroyed after it: the form keeps its inputs for
    // its whole life, and they are reset on an early return or an exception too.
    struct Limpa {
      ~Limpa() {
        TVendasImpExpForm1::ItemAtual = nullptr;
        TVendasImpExpForm1::Perguntas = nullptr;
      }
    } limpa;
    Dialogo<TVendasImpExpForm1> d(VendasImpExpForm1);
    DialogoConfirmado = 0;
    if (!d.Confirmado()) return;
    TVendasImpExpForm1& f = *d.f;
    vendas::ItemVendaTMP i = vendas::LerItemTMP(*itens);
    // The calculation needs these four amounts and a transport route. Edit15 is not required; left
    // blank, it enters as zero.
    const bool completo = !f.Edit11->Text().empty() && !f.Edit12->Text().empty() && !f.Edit13->Text().empty() &&
                          !f.Edit14->Text().empty() && !f.ComboBox1->Text().empty();
    std::optional<ICMSImportacaoItem> icms;
    if (completo) {
      icms = CalculaICMSImportacaoItem({N::FromDouble(i.ValorTotalItem), N::FromDouble(i.ValorIPIVenda),
                                        Lido(f.Edit11->Text()), Lido(f.Edit12->Text()), Lido(f.Edit13->Text()),
                                        Lido(f.Edit14->Text()), Lido(f.Edit15->Text()), f.ComboBox3->Text()},
                                       p);
      if (!icms) return;  // an index that is not above zero writes nothing
    }
    itens->Edit();
    auto real = [&](const char* coluna, const N& v) { itens->FieldByName(coluna)->SetAsFloat(v.ToDouble()); };
    if (icms) {
      // Both rates are cleared first and then set only if their text is a number, so a rate from
      // an earlier calculation does not survive next to new amounts.
      Texto(*itens, "AliquotaPIS_Imp", "");
      Texto(*itens, "AliquotaCofins_Imp", "");
      if (auto a = N::TryParse(text::Trim(TVendasImpExpForm1::TextoAliquotaPISImp))) real("AliquotaPIS_Imp", *a);
      if (auto a = N::TryParse(text::Trim(TVendasImpExpForm1::TextoAliquotaCOFINSImp))) real("AliquotaCofins_Imp", *a);
      real("ValorPIS_Imp", Lido(f.Edit11->Text()));
      real("ValorCofins_Imp", Lido(f.Edit12->Text()));
      real("ValorSiscomex_Imp", Lido(f.Edit13->Text()));
      real("ValorII_Imp", Lido(f.Edit14->Text()));
      real("ValorTransporte_Imp", Lido(f.Edit15->Text()));
      real("Indice_Imp", icms->Indice_Imp);
      real("BaseCalcICMS_Imp", icms->BaseCalcICMS_Imp);
      real("ValorICMS_Imp", icms->ValorICMS_Imp);
    } else {
      // With incomplete data the eight amounts are reset to zero, which removes the result of an
      // earlier calculation. The two rate columns are not touched here.
      for (const char* c : {"ValorPIS_Imp", "ValorCofins_Imp", "ValorSiscomex_Imp", "ValorII_Imp",
                            "ValorTransporte_Imp", "Indice_Imp", "BaseCalcICMS_Imp", "ValorICMS_Imp"})
        real(c, N());
    }
    itens->Post();
    // A date that cannot be read leaves its column as it was. The texts behave differently: an
    // empty box clears the column.
    const auto data1 = convert::TryParseDate(f.MaskEdit1->Text());
    const auto data2 = convert::TryParseDate(f.MaskEdit2->Text());
    const std::string via = CodigoDaEntrada(f.ComboBox1->Text());
    const std::string forma = CorteColuna(f.ComboBox2->Text(), 1);
    // The row posted above is visited again here, now for the document data. With the repeat box
    // ticked the other rows get these columns too, but not the amounts.
    Grava(*itens, f.CheckBox1->Checked(), [&](db::Dataset& linha) {
      linha.Edit();
      Texto(linha, "EXTIPI_Imp", f.Edit1->Text());
      Texto(linha, "NumDoc_Imp", f.Edit2->Text());
      if (data1) linha.FieldByName("DataDoc_Imp")->SetAsDate(*data1);
      Texto(linha, "LocalDesemb_Imp", f.Edit3->Text());
      Texto(linha, "UFDesemb_Imp", f.Edit4->Text());
      if (data2) linha.FieldByName("DataDesemb_Imp")->SetAsDate(*data2);
      Texto(linha, "ViaTransporte_Imp", via);
      Texto(linha, "FormaImportacao_Imp", forma);
      Texto(linha, "CodExportador_Imp", f.Edit10->Text());
      if (auto n = NumeroInteiro(f.Edit5->Text())) {
        linha.FieldByName("nAdicao_Imp")->SetAsInteger(*n);
      } else {
        linha.FieldByName("nAdicao_Imp")->SetValue(db::Value());
      }
      Texto(linha, "cFabricante_Imp", f.Edit6->Text());
      linha.Post();
    });
  }();
}

void EditarIncluirIndEscalaRelevante(db::Dataset* itens, db::Connection* banco) {
  if (SemItem(itens)) return;
  if (!banco && MD) banco = MD->ZConnection1;
  [&] {
    DialogoConfirmado = 0;
    itens->CheckBrowseMode();
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
    // Built by hand because this form also needs the connection, which Dialogo does not pass on.
    // The confirmation flag was reset above for the same reason as in the activity code command.
    auto f = std::make_unique<TVendasIndEscRelevanteForm1>(nullptr, banco);
    VendasIndEscRelevanteForm1 = f.get();
    // Declared after the form, so it is destroyed first: the global is cleared while the form
    // still exists.
    struct Solta {
      ~Solta() { VendasIndEscRelevanteForm1 = nullptr; }
    } solta;
    // Index 0 is "S" and index 1 is "N"; with another stored value the box is left without a
    // selection.
    if (atual.indEscala == "S") f->ComboBox1->SetItemIndex(0);
    if (atual.indEscala == "N") f->ComboBox1->SetItemIndex(1);
    f->Preseleciona(text::OnlyDigits(atual.CNPJFab));
    f->ShowModal();
    if (DialogoConfirmado != 1) return;
    const std::string indicador = CorteColuna(f->ComboBox1->Text(), 1);
    // Points into the form's own data and may be null when no manufacturer is chosen. It stays
    // valid below because the form lives until the end of the block.
    const FabricanteMercadoria* fab = f->Escolhido();
    const std::string documento = fab ? text::OnlyDigits(fab->documento) : std::string();
    // The repeat choice is CheckBox2 in this form, not CheckBox1 as in the other dialogs.
    Grava(*itens, f->CheckBox2->Checked(), [&](db::Dataset& linha) {
      linha.Edit();
      // Only "N" goes with a manufacturer. With "S" or an empty box the CNPJ is cleared, while "N"
      // without a chosen manufacturer keeps the CNPJ already stored in each row.
      if (indicador != "N") {
        Texto(linha, "indEscala", indicador);
        Texto(linha, "CNPJFab", "");
      } else {
        Texto(linha, "indEscala", "N");
        if (fab) Texto(linha, "CNPJFab", documento);
      }
      linha.Post();
    });
  }();
}

}  // namespace quinvo::sales
