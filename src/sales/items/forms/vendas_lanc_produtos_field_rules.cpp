// The field rules of the items page (TVendasLancProdutosForm1): the document
// boxes, and what leaving the unit, NCM, CFOP, quantity and price boxes
// checks and fills, wired to the boxes by LigaRegras.
#include "sales/items/forms/vendas_lanc_produtos_form.h"
#include "sales/items/forms/vendas_lanc_produtos_parts.h"

#include <algorithm>
#include <cmath>

#include <QMenuBar>

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/text/number_text.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/decimal_number.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/char_case.h"
#include "platform/ui/dialogs.h"
#include "registries/common/pick_list.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/data/query_rows.h"
#include "sales/items/forms/ibscbs_full_form.h"
#include "sales/items/forms/ibscbs_short_form.h"
#include "sales/items/forms/item_commands.h"
#include "sales/items/forms/item_detail_dialogs.h"
#include "sales/items/forms/tabelas_reforma_form.h"
#include "sales/items/forms/item_dialog.h"
#include "sales/posting/data/conclusion.h"
#include "sales/posting/ipi_situation.h"
#include "sales/posting/item_recalculation.h"

namespace quinvo::sales {

using namespace quinvo::ui;
using vendas::VendaAtual;
using namespace lanc_produtos;

// Reacts to what the user does in the entry boxes: marking a document type, and leaving a unit,
// NCM, CFOP, rate, quantity or price box. LigaRegras connects each box to its rule, and AoSair
// wraps the leaving rules so that a focus moved by one rule does not start another. The rules read
// the boxes directly, look up or extend the unit and NCM tables, and write results into
// neighbouring boxes. They share two flags of the form: saindo_ while a rule runs, and
// metros_armado_ when a price in metres awaits its calculation dialog.
void TVendasLancProdutosForm1::Marca(TCheckBox *box, int opcao, bool prazo) {
  if (!box->Focused())
    return; // set by code: no rule
  // The four document types exclude one another. Unticking the others does not start their rules,
  // because those boxes do not have the focus and return at the test above.
  for (TCheckBox *b : {CheckBox2, CheckBox3, CheckBox4, CheckBox5}) {
    if (b != box)
      b->SetChecked(false);
  }
  // A click on the box already chosen has just unticked it; ticking it again means one type stays
  // chosen.
  if (!box->Checked())
    box->SetChecked(true);
  vendas::Chama(vendas::Slots().MarcarLancamentoCliente, opcao);
  Label20->SetVisible(prazo);
  ComboBox5->SetVisible(prazo);
  SpeedButton5->SetEnabled(prazo);
  // Only the invoice passes false. It needs the tax boxes of the complete group, so the simplified
  // entry is switched off and that group is shown.
  if (!prazo) {
    VendaAtual.LancamentoSimplificado = false;
    MostraGrupo(GroupBox_Compl);
  }
  // Comes after the ticks are settled, since the notice is read from the boxes.
  AvisoEstoque();
}

void TVendasLancProdutosForm1::AvisoEstoque() {
  // A launch other than a quote takes the stock of an outgoing item when the
  // item is launched; deleting the item or cancelling the operation gives
  // it back.
  const char *sai = ": baixa o estoque ao lançar";
  // Stays empty for an incoming movement, for an ICMS/IPI complement or when no type is ticked,
  // and setting it then clears an older notice. An outgoing sale with CheckBox5 ticked gives
  // "Vale: baixa o estoque ao lançar".
  std::string aviso;
  if (Tela().Cliente.Movimento == "SAÍDA" && !Tela().Cliente.ComplementoICMSIPI) {
    if (CheckBox3->Checked())
      aviso = "Orçamento: não baixa o estoque";
    else if (CheckBox4->Checked())
      aviso = std::string("Pedido") + sai;
    else if (CheckBox5->Checked())
      aviso = std::string("Vale") + sai;
    else if (CheckBox2->Checked())
      aviso = std::string("Nota Fiscal") + sai;
  }
  LabelEstoque->SetCaption(aviso);
}

// Warns about a product code that is already in the work lines, without refusing it: the code
// stays in the box and the item can still be launched. Locate moves the grid to the line found, so
// the user sees which one it is.
void TVendasLancProdutosForm1::AvisoRepetido() {
  const std::string codigo = text::Trim(Edit7->Text());
  db::Dataset *t = DataSource1->DataSet();
  if (codigo.empty() || !t || !t->Active())
    return;
  if (!t->Locate("CodProduto", db::Value(codigo)))
    return;
  // The mark has to be posted before the message opens, so that CorLinha can colour the line while
  // the user reads it.
  t->Edit();
  t->FieldByName("Repetido")->SetAsString("REPETIDO");
  t->Post();
  ShowMessage("Já existe um produto lançado com o código " + codigo);
  // The message is closed, and the mark goes back to null so that the line returns to its usual
  // colour.
  t->Edit();
  t->FieldByName("Repetido")->SetValue(db::Value());
  t->Post();
}

// A unit the table does not know is registered just by being typed. Only the list of the box being
// left is reloaded.
void TVendasLancProdutosForm1::SaiUnidade(TComboBox *box) {
  const std::string u = text::Trim(box->Text());
  if (u.empty() || !MD)
    return;
  db::Connection &c = *MD->ZConnection1;
  // Looked up first, so that a unit already registered is not inserted a second time.
  if (LinhasConsulta(c, "SELECT 1 FROM CADUNIDADES WHERE Unidade = ?", {u})
          .empty()) {
    auto st = c.Prepare("INSERT INTO CADUNIDADES (Unidade) VALUES (?)");
    st->Bind(0, db::Value(u));
    st->Execute();
  }
  box->Items().Clear();
  for (const std::string &x : vendas::CarregarUnidades(c))
    box->Items().Add(x);
  // Set after the reload, so the box ends up with the trimmed unit whatever clearing the list did
  // to its text.
  box->SetText(u);
}

// The NCM's IPI rate, its registration when new, and the CEST choices.
// The NCM's IPI rate, its registration when new, and the CEST choices; the
// complement group has no x60 rate rule, fewer CEST situations and no
// relevance warning.
void TVendasLancProdutosForm1::SaiNCM(bool complemento) {
  // The same steps serve both groups; the flag picks the boxes here, and the code below does not
  // name a group's box again.
  TComboBox *caixa = complemento ? ComboBox8 : ComboBox2;
  TEdit *cst_edit = complemento ? Edit23 : Edit9;
  TEdit *ipi = complemento ? Edit27 : Edit10;
  TEdit *icms = complemento ? Edit24 : Edit11;
  TComboBox *cest_box = complemento ? ComboBox9 : ComboBox3;
  TComboBox *proxima = complemento ? ComboBox10 : ComboBox4;
  const std::string ncm = text::Trim(caixa->Text());
  if (ncm.empty() || !MD)
    return;
  db::Connection &c = *MD->ZConnection1;
  // TABELATIPI is searched and filled with this form of the code, as in GravaIPINCM, while the
  // CEST query further down uses the trimmed text of the box.
  const std::string digitos = RemoveCaracteresEspeciais(ncm);
  const std::string cst = text::Trim(cst_edit->Text());
  const auto tipi = LinhasConsulta(
      c, "SELECT AliquotaIPI FROM TABELATIPI WHERE NCM = ?", {digitos});
  // With regime 2 or 3 the table's IPI rate goes into the box, a null rate as "0". An NCM not yet
  // in the table leaves the box as it is. Regime 1 gets no IPI rate here but the client's ICMS
  // rate, and only for the situations tested.
  if (CRTEmpresa == 2 || CRTEmpresa == 3) {
    if (!tipi.empty())
      ipi->SetText(tipi[0][0].IsNull() ? "0"
                                       : text::TrimRight(tipi[0][0].ToText()));
  } else if (CRTEmpresa == 1 &&
             ((!complemento && CSTCom(cst, {"60"})) || CSOSNComST(cst))) {
    icms->SetText(AliquotaCliente());
  }
  // A new NCM is registered with rate 0. When the user then leaves the IPI box with a rate,
  // GravaIPINCM replaces that 0 for regimes 2 and 3. The lists are reloaded to include the code,
  // and the text is set again afterwards.
  if (tipi.empty()) {
    auto st =
        c.Prepare("INSERT INTO TABELATIPI (NCM, AliquotaIPI) VALUES (?, 0)");
    st->Bind(0, db::Value(digitos));
    st->Execute();
    CarregaListas(vendas::ListaItens::kNCMs);
    caixa->SetText(ncm);
  }
  // Without a tax situation it cannot be told whether a CEST applies, so that box keeps its state.
  if (cst.empty())
    return;
  cest_box->Items().Clear();
  const bool com_cest = complemento
                            ? CSTCom(cst, {"10", "30", "70"})
                            : CSTCom(cst, {"10", "30", "60", "70", "90"});
  // No CEST applies: the box is emptied so that no earlier code stays in it, closed, and skipped
  // by moving on to the CFOP. The focus is moved only while the page is visible.
  if (!(com_cest || CSOSNComST(cst))) {
    cest_box->SetText("");
    cest_box->SetEnabled(false);
    if (Visible())
      proxima->SetFocus();
    return;
  }
  // Opened again explicitly, because an earlier NCM or situation may have closed it.
  cest_box->SetEnabled(true);
  const auto cests = LinhasConsulta(
      c, "SELECT CEST, Relevante FROM TabelaCEST WHERE (NCM) = ?", {ncm});
  for (const auto &l : cests)
    cest_box->Items().Add(text::TrimRight(l[0].ToText()));
  // The box stays open and gets the focus, so a CEST can still be typed after the message.
  if (cests.empty()) {
    ShowMessage("Para a NCM " + ncm +
                ", não existe um código CEST associado!\r\rAcesse o menu "
                "CADASTROS e depois CADASTRO DE NCM e "
                "associe um código CEST à NCM utilizada neste item!");
    if (Visible())
      cest_box->SetFocus();
  } else if (cests.size() == 1) {
    // A single CEST leaves nothing to choose, so it is filled in. With two or more the text is not
    // touched and the user picks from the list.
    const std::string cest = text::TrimRight(cests[0][0].ToText());
    cest_box->SetText(cest);
    if (!complemento && CRTEmpresa == 1 && !cests[0][1].IsNull() &&
        text::Trim(cests[0][1].ToText()) == "S")
      ShowMessage("Para a NCM " + ncm + " e CEST " + cest +
                  " existe uma escala de relevância.\r\rAcesse o menu "
                  "FERRAMENTAS e depois EDITAR/INCLUIR IND. DE "
                  "ESCALA RELEVANTE e preencha os campos adequadamente.");
  }
}

void TVendasLancProdutosForm1::SaiCFOP() {
  // For other regimes the rate boxes keep the state they have.
  if (CRTEmpresa != 1)
    return;
  const std::string cfop = text::Trim(ComboBox4->Text());
  // Tab from the CFOP goes on to the first rate box it opens; a click on
  // another box keeps the focus where the user put it.
  TForm *janela = ComboBox4->Form();
  TControl *destino = janela ? janela->FocusTarget() : nullptr;
  TControl *seguinte = nullptr;
  // Must run before the boxes are enabled or disabled below: it finds where Tab would have gone
  // with the state the user saw, and CanFocus would answer differently afterwards.
  for (TEdit *e : {Edit10, Edit11, Edit12, Edit30, Edit13})
    if (e->CanFocus()) {
      seguinte = e;
      break;
    }
  const bool abre = CFOPAbreIPI(cfop);
  Edit10->SetEnabled(abre);
  Edit12->SetEnabled(abre);
  // The focus is corrected only when it is heading for that next box. Any other target counts as
  // the user's own choice.
  if (cfop.empty() || !Visible() || !destino || destino != seguinte)
    return;
  // If Edit10 was closed, Tab was heading for Edit11; a CFOP that opens the IPI brings the focus
  // back to Edit10. If Edit10 was open and the CFOP closes it, the focus goes on to Edit11.
  TEdit *taxa = abre ? Edit10 : Edit11;
  if (taxa != destino)
    taxa->SetFocus();
}

// Keeps a rate typed by the user as the rate of that NCM, so the next item with the same code
// receives it from SaiNCM. It changes a shared table and not just this item.
void TVendasLancProdutosForm1::GravaIPINCM(const std::string &ncm,
                                           const std::string &aliquota) {
  if (!(CRTEmpresa == 2 || CRTEmpresa == 3) || !MD ||
      text::Trim(aliquota).empty())
    return;
  db::Connection &c = *MD->ZConnection1;
  const std::string digitos = RemoveCaracteresEspeciais(ncm);
  const auto l = LinhasConsulta(
      c, "SELECT AliquotaIPI FROM TABELATIPI WHERE NCM = ?", {digitos});
  // An unknown NCM is not inserted here; SaiNCM does that when the NCM box is left.
  if (l.empty())
    return;
  // Compared as the table's text shows the rate; a box that holds no
  // number is refused by the conversion.
  const std::string atual =
      l[0][0].IsNull() ? std::string()
                       : DecimalNumber::FromDouble(l[0][0].ToDouble()).ToString();
  // Texts are compared, so the same rate written in another way still goes on to the update and
  // stores an equal number. A null rate gives an empty text and therefore differs from whatever
  // was typed.
  if (atual == aliquota)
    return;
  // Converted before the statement is prepared, so a text that is refused leaves the table
  // unchanged.
  const double nova = DecimalNumber::Parse(aliquota, "AliquotaIPI").ToDouble();
  auto st = c.Prepare("UPDATE TABELATIPI SET AliquotaIPI = ? WHERE NCM = ?");
  st->Bind(0, db::Value(nova));
  st->Bind(1, db::Value(digitos));
  st->Execute();
}

void TVendasLancProdutosForm1::SaiQuantidade(TEdit *qtde) {
  // A quote takes no stock, so its quantity is not checked.
  if (!(CheckBox2->Checked() || CheckBox4->Checked() || CheckBox5->Checked()))
    return;
  if (qtde == Edit13 &&
      (!GroupBox_Compl->Visible() || Tela().Cliente.Movimento != "SAÍDA"))
    return;
  // The check needs a registered product, a quantity and the setting PermEstNegativo at exactly
  // "Não"; with another value the stock may go below zero.
  const auto p = Produto();
  if (!p || text::Trim(qtde->Text()).empty() ||
      Ajuste("PermEstNegativo") != "Não")
    return;
  db::Connection &c = *MD->ZConnection1;
  // Only a product with a row marked Baixar = 'S' has its stock compared.
  if (LinhasConsulta(c,
                     "SELECT 1 FROM CadProdutosComp WHERE CodGrupo = ? AND "
                     "CodProduto = ? AND Baixar = 'S'",
                     {p->CodGrupo, p->CodProduto})
          .empty())
    return;
  const auto l = LinhasConsulta(
      c,
      "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
      {p->CodGrupo, p->CodProduto});
  // A missing product row or a null balance counts as 0, so a quantity above zero is then refused.
  const double estoque = l.empty() || l[0][0].IsNull() ? 0 : l[0][0].ToDouble();
  // Both sides are rounded to six decimals, so that binary noise does not refuse an exact match:
  // 0.30000000000000004 against a stock of 0.3 passes. With a stock of 10, a quantity of 10 is
  // accepted and 10.5 is refused.
  if (number::RoundHalfAway(text::NumeroDeTexto(qtde->Text()), 6) >
      number::RoundHalfAway(estoque, 6)) {
    ShowMessage(kEstoqueInsuficiente);
    qtde->SetText("");
    if (Visible())
      qtde->SetFocus();
  }
}

void TVendasLancProdutosForm1::SaiPreco(bool simples) {
  TEdit *qtde = simples ? Edit18 : Edit13;
  TEdit *preco = simples ? Edit19 : Edit14;
  TEdit *total = simples ? Edit20 : Edit15;
  // A total without both factors would be stale, so it is emptied.
  if (text::Trim(qtde->Text()).empty() || text::Trim(preco->Text()).empty()) {
    total->SetText("");
    return;
  }
  TGroupBox *grupo = simples ? GroupBox_Simpl : GroupBox_Compl;
  if (grupo->Visible() && Ajuste("FazerCalcMetros") == "Sim" &&
      metros_armado_) {
    // The dialog receives the price box itself and runs before the multiplication, which reads the
    // boxes afresh and so uses a price changed there.
    auto f = std::make_unique<TVendasCalcularMetrosForm1>(this);
    f->CaixaPreco = preco;
    f->Edit2->SetText(Formato(vendas::NumeroTexto(preco->Text()), 2));
    f->ShowModal();
    // Cleared after the dialog closes and not before: a price written by the dialog fires
    // OnChange, which would arm the flag again and reopen the dialog at the next exit.
    metros_armado_ = false;
  }
  // The full group counts a text that is not a number as 0; the simple one
  // stops with the number parser's error.
  auto numero = [simples](const std::string &t) {
    return simples ? text::NumeroDeTexto(t) : vendas::NumeroTexto(t);
  };
  // A quantity of 2.5 at 10.2 gives 25.5, shown with four decimals in the simple group and with
  // the number set by QtdeCasasDecVLTOT_PDOS in the complete one.
  const double v = numero(qtde->Text()) * numero(preco->Text());
  total->SetText(simples ? Formato(v, 4)
                         : Formato(v, vendas::CasasDecimais(
                                          Ajuste("QtdeCasasDecVLTOT_PDOS"))));
}

namespace {
// Raises the flag for as long as the object lives and lowers it in the destructor, so also when a
// rule ends with an exception, such as a number that cannot be parsed. Otherwise the flag would
// stay up and AoSair would ignore every later exit.
struct Saindo {
  explicit Saindo(bool &b) : b_(b) { b_ = true; }
  ~Saindo() { b_ = false; }
  bool &b_;
};
} // namespace

// A rule run when the user leaves `c`; a focus the rule moves does not run
// it (nor another rule) again.
void TVendasLancProdutosForm1::AoSair(TControl *c,
                                      std::function<void()> regra) {
  // The rule is captured by copy, because the handler outlives this call.
  c->OnExit = [this, regra](TObject *) {
    if (saindo_)
      return;
    Saindo guarda(saindo_);
    regra();
  };
}

// Has to run after the Cria methods, since it dereferences the controls they create. Box texts are
// read inside the handlers, at the time of the event.
void TVendasLancProdutosForm1::LigaRegras() {
  BitBtn1->OnClick = [this](TObject *s) { BitBtn1Click(s); };
  BitBtn2->OnClick = [this](TObject *s) { BitBtn2Click(s); };
  BitBtn3->OnClick = [this](TObject *s) { BitBtn3Click(s); };
  SpeedButton1->OnClick = [this](TObject *s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](TObject *s) { SpeedButton2Click(s); };
  SpeedButton3->OnClick = [this](TObject *s) { SpeedButton3Click(s); };
  SpeedButton4->OnClick = [this](TObject *s) { SpeedButton4Click(s); };
  SpeedButton5->OnClick = [this](TObject *s) { SpeedButton5Click(s); };
  for (TSpeedButton *b : {SpeedButton6, SpeedButton7, SpeedButton8})
    b->OnClick = [this](TObject *s) { LimparCampos(s); };
  // The number is what Marca passes to the MarcarLancamentoCliente slot: 1 invoice, 2 quote, 3
  // order, 4 "Vale". The last argument tells whether the type has a delivery time and may use the
  // simplified entry.
  CheckBox2->OnClick = [this](TObject *) { Marca(CheckBox2, 1, false); };
  CheckBox3->OnClick = [this](TObject *) { Marca(CheckBox3, 2, true); };
  CheckBox4->OnClick = [this](TObject *) { Marca(CheckBox4, 3, true); };
  CheckBox5->OnClick = [this](TObject *) { Marca(CheckBox5, 4, true); };
  // The code box holds a free item's code: only the picker brings a
  // registered product.
  AoSair(Edit7, [this] {
    if (Ajuste("ExibirModulos") != "JX")
      AvisoRepetido();
  });
  AoSair(ComboBox1, [this] { SaiUnidade(ComboBox1); });
  AoSair(ComboBox6, [this] { SaiUnidade(ComboBox6); });
  AoSair(ComboBox2, [this] { SaiNCM(false); });
  AoSair(ComboBox8, [this] { SaiNCM(true); });
  AoSair(ComboBox4, [this] { SaiCFOP(); });
  AoSair(Edit10, [this] { GravaIPINCM(ComboBox2->Text(), Edit10->Text()); });
  AoSair(Edit24, [this] {
    // A base of 1000 at 18 gives 180 with two decimals. If either box is blank, the value already
    // shown is kept.
    if (!text::Trim(Edit22->Text()).empty() &&
        !text::Trim(Edit24->Text()).empty())
      Edit26->SetText(Formato(text::NumeroDeTexto(Edit22->Text()) *
                                  text::NumeroDeTexto(Edit24->Text()) / 100,
                              2));
  });
  AoSair(Edit27, [this] {
    if (text::Trim(Edit22->Text()).empty() ||
        text::Trim(Edit27->Text()).empty())
      return;
    // Stored first: when the rate is refused there, the exception also keeps Edit29 from being
    // recalculated.
    GravaIPINCM(ComboBox8->Text(), Edit27->Text());
    Edit29->SetText(Formato(text::NumeroDeTexto(Edit22->Text()) *
                                text::NumeroDeTexto(Edit27->Text()) / 100,
                            2));
  });
  AoSair(Edit13, [this] { SaiQuantidade(Edit13); });
  AoSair(Edit18, [this] { SaiQuantidade(Edit18); });
  Edit14->OnChange = [this](TObject *) {
    // The unit is read at the moment the price changes, so "MT" has to be chosen before the price
    // is typed. An emptied price disarms the dialog. Both price boxes share this one flag.
    metros_armado_ = ComboBox1->Text() == "MT" && !Edit14->Text().empty();
  };
  Edit19->OnChange = [this](TObject *) {
    metros_armado_ = ComboBox6->Text() == "MT" && !Edit19->Text().empty();
  };
  AoSair(Edit14, [this] { SaiPreco(false); });
  AoSair(Edit19, [this] { SaiPreco(true); });
  // The filter acts on typed keys only; text set by code does not pass through it, so the rules
  // still have to cope with what they read.
  for (TEdit *e : {Edit10, Edit11, Edit12, Edit13, Edit14, Edit18, Edit19,
                   Edit21, Edit22, Edit24, Edit26, Edit27, Edit29, Edit30})
    e->OnKeyPress = FiltroValorNumerico;
  // Every key typed in the grid in upper case, accented letters too.
  DBGrid1->OnKeyPress = [](TObject *, wchar_t &k) { k = ui::UpperChar(k); };
}

} // namespace quinvo::sales
