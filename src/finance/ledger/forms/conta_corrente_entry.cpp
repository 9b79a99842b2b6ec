/*
 * Drives the account form's new entry tab, its folding side menu and several of its listing
 * buttons. AbreNovos shows the tab with freshly loaded accounts, and Lancar checks the fields,
 * packs them into a NovoLancamento and has GravarLancamentoConta store it. Saving and deleting
 * both end with VoltaParaHoje and then Relista, so the list reflects the change. The view returned
 * by Modo decides which accounts the lookups offer, while recolhido_ and largura_lateral_ hold the
 * state of the side menu.
 */
#include "finance/ledger/forms/conta_corrente_form.h"

#include <QImageReader>
#include "core/data/md.h"
#include "core/forms/formatar_edit.h"
#include "core/forms/overlay.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "finance/ledger/data/ledger_exports.h"
#include "finance/ledger/forms/conta_corrente_dialogs.h"
#include "finance/ledger/forms/ledger_registries.h"
#include "platform/base/convert.h"
#include "platform/os/paths.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "finance/ledger/forms/conta_corrente_internal.h"

namespace quinvo::finance {

using namespace quinvo::ui;
namespace sql = registries::sql;

using namespace conta_corrente_internal;

namespace {

// A picture of the program's image folder for a button; empty when the file
// is missing, oversized or not a picture.
QImage Glifo(const char* arquivo) {
  // The limits are 1,048,576 bytes and 256 pixels a side. A file over either one gives an empty
  // picture, as a missing file does, and the caller falls back to text.
  constexpr std::uintmax_t kLimiteBytes = 1 << 20;
  constexpr int kLimiteLado = 256;
  const std::filesystem::path p = paths::Resolve(std::string("C:\\Quinvo\\Imagens\\") + arquivo);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return {};
  const std::uintmax_t tamanho = std::filesystem::file_size(p, ec);
  if (ec || tamanho > kLimiteBytes) return {};
  QImageReader leitor(QString::fromStdString(p.string()));
  // The reader can tell the size from the file's header, so an oversized picture is turned away
  // before its pixels are decoded. An invalid size means the format was not recognised or does not
  // tell its size.
  const QSize lado = leitor.size();
  if (!lado.isValid() || lado.width() > kLimiteLado || lado.height() > kLimiteLado) return {};
  QImage img;
  if (!leitor.read(&img)) return {};
  return img;
}

}  // namespace

void TContaCorrenteForm1::AbreNovos() {
  if (!RazaoEscolhida()) {
    ShowMessage("É necessário selecionar o tipo de lançamento!");
    return;
  }
  // The three buttons act as tabs: the active one is raised and bold, the others flat and plain.
  SpeedButtonNovos->SetFlat(false);
  SpeedButtonNovos->Font().SetStyle({fsBold});
  for (TSpeedButton* b : {SpeedButtonListagem, SpeedButtonMenu}) {
    b->SetFlat(true);
    b->Font().SetStyle({});
  }
  // The accounts are reloaded on each opening, since the view may have changed. The lookups are
  // then set to null so that no earlier choice goes into the new entry.
  CarregaPlanoNovos();
  for (TDBLookupComboBox* l : {DBLookupComboBoxPlano, DBLookupComboBoxCliente, DBLookupComboBoxFornecedor})
    l->SetKeyValue(db::Value());
  TabNovos->SetTabVisible(true);
  TabListagem->SetTabVisible(false);
  PageControl1->SetActivePage(TabNovos);
  // The fold button moves to the page now showing, as it would disappear along with the hidden
  // one.
  SpeedButtonRecolher->SetParent(TabNovos);
  SpeedButtonRecolher->SetBounds(3, 3, 24, 24);
}

// Fills the account lookup for the current view. The flag chooses between two forms of the text:
// the long one with the reduced code, and the short one used after a change of view.
void TContaCorrenteForm1::CarregaPlanoNovos(bool mudou_modo) {
  if (!MD) return;
  // Preference for the order of the accounts: 0 sorts by code, 1 by reduced code and leaves out
  // zero ones. A missing row or a null counts as 0, and another value adds neither filter nor
  // order.
  int exibir = 0;
  if (auto r = sql::First(*MD->ZConnection1, "SELECT FIRST 1 ExibirPlanoContasPor FROM Customizacao"))
    exibir = (*r)[0].IsNull() ? 0 : sql::Int((*r)[0]);
  const ModoExibicao m = Modo();
  const bool consolidado = m == ModoExibicao::Consolidados;
  std::string s;
  if (!mudou_modo) {
    // As the tab opens: the full text with the reduced code, "N/I" for a
    // row with a part missing.
    const std::string tipo = m == ModoExibicao::Despesas   ? "Tipo = 'D'"
                             : m == ModoExibicao::Receitas ? "Tipo = 'C'"
                                                           : "Tipo IN ('D', 'C')";
    // Code 1.01, reduced code 5 and description LUZ give " Cód.: 1.01 - Cód. Red.: 5 - LUZ", with
    // " - DÉBITO" added in the consolidated view. In SQL a null part makes the whole concatenation
    // null, which the COALESCE below turns into "N/I".
    const std::string texto =
        "' Cód.: ' || TRIM(Codigo) || ' - Cód. Red.: ' || CodReduzido || ' - ' || TRIM(Descricao)" +
        std::string(consolidado
                        ? " || ' - ' || CASE Tipo WHEN 'D' THEN 'DÉBITO' WHEN 'C' THEN 'CRÉDITO' ELSE 'N/I' END"
                        : "");
    s = "SELECT IdPC, COALESCE(" + texto + ", 'N/I') AS Texto FROM CadCodPlanoContas WHERE CodReduzido IS "
        "NOT NULL AND TRIM(Codigo) <> '' AND TRIM(Descricao) <> '' AND " + tipo;
    if (exibir == 1)
      s += " AND CodReduzido <> 0 ORDER BY CodReduzido";
    else if (exibir == 0)
      s += " AND Codigo IS NOT NULL ORDER BY Codigo";
  } else {
    // Reloaded for a new view: code and description only, the side word in
    // the consolidated view.
    std::string texto = "TRIM(Codigo) || ' - ' || TRIM(Descricao)";
    if (consolidado)
      texto += " || CASE Tipo WHEN 'D' THEN ' - DÉBITO' WHEN 'C' THEN ' - CRÉDITO' ELSE '' END";
    // Conditions are collected first because any of them may be absent: the first takes WHERE and
    // the next AND. The expenses view sorted by code gives two, and the consolidated view with
    // another preference gives none.
    std::vector<std::string> condicoes;
    if (m == ModoExibicao::Despesas) condicoes.push_back("Tipo = 'D'");
    if (m == ModoExibicao::Receitas) condicoes.push_back("Tipo = 'C'");
    std::string ordem;
    if (exibir == 1) {
      condicoes.push_back("CodReduzido IS NOT NULL AND CodReduzido <> 0");
      ordem = " ORDER BY CodReduzido";
    } else if (exibir == 0) {
      condicoes.push_back("Codigo IS NOT NULL AND TRIM(Codigo) <> ''");
      ordem = " ORDER BY Codigo";
    }
    s = "SELECT IdPC, COALESCE(" + texto + ", '') AS Texto FROM CadCodPlanoContas";
    for (size_t i = 0; i < condicoes.size(); ++i) s += (i ? " AND " : " WHERE ") + condicoes[i];
    s += ordem;
  }
  ZQyPlano->Close();
  ZQyPlano->SQL = s;
  ZQyPlano->Open();
}

// Unlike the entry lookup, this one keeps code, description and side as separate columns. The
// consolidated view matches neither condition and lists both sides.
void TContaCorrenteForm1::CarregaPlanoFiltro() {
  if (!MD) return;
  const ModoExibicao m = Modo();
  std::string s = "SELECT IdPC, Codigo, Descricao, Tipo FROM CadCodPlanoContas";
  if (m == ModoExibicao::Despesas) s += " WHERE Tipo = 'D' ORDER BY Codigo";
  if (m == ModoExibicao::Receitas) s += " WHERE Tipo = 'C' ORDER BY Codigo";
  ZQyPlanoFiltro->Close();
  ZQyPlanoFiltro->SQL = s;
  ZQyPlanoFiltro->Open();
}

void TContaCorrenteForm1::SetaRecolher(bool aberto) {
  // The arrow pictures of the image folder when they are there, else the
  // text arrows.
  const QImage img = Glifo(aberto ? "arrow_left.bmp" : "arrow_right.bmp");
  SpeedButtonRecolher->SetGlyph(img);
  // The caption is emptied when a picture was loaded, so that arrow and text never show together.
  // An open menu points left, the way it will fold.
  SpeedButtonRecolher->SetCaption(img.isNull() ? (aberto ? "<<" : ">>") : "");
}

// Folds or unfolds the side menu. The form narrows or widens by the same largura_lateral_ that the
// menu takes, so the rest keeps its width. recolhido_ is flipped before AjustarForm so that it
// runs with the new state in place.
void TContaCorrenteForm1::Recolhe() {
  const int dx = largura_lateral_;
  if (!recolhido_) {
    PanelMenu->SetVisible(false);
    SetaRecolher(false);
    SetWidth(Width() - dx);
  } else {
    PanelMenu->SetVisible(true);
    PanelMenu->SetWidth(dx);
    SetaRecolher(true);
    SetWidth(Width() + dx);
  }
  recolhido_ = !recolhido_;
  AjustarForm();
  // Embedded in the invoicing hub: the hub follows the form's width and
  // centres itself on the work area again.
  if (auto* hub = Embutido() ? dynamic_cast<TForm*>(Owner()) : nullptr) {
    if (auto* menu = hub->Find<TPanel>("PanelMenu")) {
      // The hub fits its own menu, this form and a margin of 10: a menu of 200 and a form of 900
      // give 1110. The width is set before the position, because centring uses the hub's new
      // width.
      hub->SetClientWidth(menu->Width() + Width() + 10);
      hub->SetLeft(Screen->WorkAreaLeft() + (Screen->WorkAreaWidth() - hub->Width()) / 2);
      hub->SetTop(Screen->WorkAreaTop() + (Screen->WorkAreaHeight() - hub->Height()) / 2 - 14);
    }
  }
}

// ---------------------------------------------------------------- new entry

void TContaCorrenteForm1::PorDebitoOuCredito(TEdit* digitado, TEdit* outro) {
  // Only the box being typed in acts. Should writing "0,00" into the other one fire its change
  // event, that call stops here instead of wiping the amount just typed. An entry typed this way
  // has one side only.
  if (!digitado->Focused()) return;
  core::FormatarEdit(digitado, core::tfDinheiro);
  if (digitado->Text().empty()) digitado->SetText("0,00");
  if (outro->Text() != "0,00") outro->SetText("0,00");
}

// Checks the fields in turn and stops at the first problem with nothing stored. A bank ledger
// skips the first test, so its description may be blank, but both dates are still parsed below.
void TContaCorrenteForm1::Lancar() {
  auto r = RazaoEscolhida();
  // Without a bank: the free ledger with both dates and a description.
  if ((!r || r->EhLivre()) &&
      (!RadioButtonLivre->Checked() || DataEmBranco(MaskEditDataLanc->EditText()) ||
       DataEmBranco(MaskEditDataVencto->EditText()) || text::Trim(EditDescricao->Text()).empty())) {
    ShowMessage("É necessário selecionar um banco ou lançamento livre, preencher a data de lançamento e "
                "vencimento e a descrição do lançamento!");
    return;
  }
  const auto lanc = DataDigitada(MaskEditDataLanc->Text());
  if (!lanc) {
    ShowMessage("Data de lançamento inválida! Verifique e tente novamente.");
    if (MaskEditDataLanc->CanFocus()) MaskEditDataLanc->SetFocus();
    return;
  }
  const auto venc = DataDigitada(MaskEditDataVencto->Text());
  if (!venc) {
    ShowMessage("Data de vencimento inválida! Verifique e tente novamente.");
    if (MaskEditDataVencto->CanFocus()) MaskEditDataVencto->SetFocus();
    return;
  }
  // The fields hold formatted money; an unreadable text raises the
  // converter's error.
  auto valor = [](TEdit* e) { return e->Text().empty() ? 0.0 : TextoParaDecimal(e->Text(), 2); };
  // An empty box counts as zero, so a single filled side is enough. Zero and negative amounts fail
  // the test that follows.
  const double debito = valor(EditDebito);
  const double credito = valor(EditCredito);
  if (!(debito > 0) && !(credito > 0)) {
    ShowMessage("É necessário ser um lançamento de débito ou crédito!");
    return;
  }
  AlteraMesTrabalho(MaskEditDataVencto->Text());
  NovoLancamento l;
  l.razao = *r;
  l.CodEmpresa = EmpresaAtual();
  l.DataLanc = *lanc;
  l.DataVencto = *venc;
  l.NumDocumento = EditDocumento->Text();
  l.Codigo = EditCodigo->Text();
  l.Descricao = EditDescricao->Text();
  l.Historico = ComboBoxHistorico->Text();
  l.Debito = debito;
  l.Credito = credito;
  l.Pago = CheckBoxPago->Checked();
  l.Futuro = CheckBoxFuturo->Checked();
  l.Repetir = CheckBoxRepetir->Checked();
  if (l.Repetir) {
    // The repeat dialog is created on first use and kept in repetir_ for later entries. Its count
    // and interval are passed on as typed, with no parsing here.
    if (!repetir_) repetir_ = new TContaCorrenteQtdeMesesForm1(nullptr);
    repetir_->ShowModal();
    l.QtdeTexto = repetir_->Edit1->Text();
    l.IntervaloTexto = repetir_->Edit2->Text();
  }
  // A lookup with nothing chosen has a null key and becomes nullopt, which keeps "no link"
  // distinct from a real number such as 0.
  auto chave = [](TDBLookupComboBox* b) -> std::optional<int> {
    if (b->KeyValue().IsNull()) return std::nullopt;
    return static_cast<int>(b->KeyValue().ToInt64());
  };
  l.IdPC = chave(DBLookupComboBoxPlano);
  l.NumeroCli = chave(DBLookupComboBoxCliente);
  l.CodFornecedor = chave(DBLookupComboBoxFornecedor);
  const Gravacao g = GravarLancamentoConta(*MD->ZConnection1, l);
  MaskEditDataVencto->SetText(convert::FormatDate(g.proximo_vencimento));
  VoltaParaHoje();
  Relista();
  LimpaNovos();
}

// Resets the entry fields to today's date and zero amounts for the next entry. The customer and
// supplier lookups keep their keys here; AbreNovos is what clears them.
void TContaCorrenteForm1::LimpaNovos() {
  EditDocumento->Clear();
  EditDescricao->Clear();
  EditCodigo->Clear();
  ComboBoxHistorico->SetText("");
  EditDebito->SetText("0,00");
  EditCredito->SetText("0,00");
  MaskEditDataLanc->SetText(Hoje());
  MaskEditDataVencto->SetText(Hoje());
  for (TCheckBox* c : {CheckBoxFuturo, CheckBoxRepetir, CheckBoxPago}) c->SetChecked(false);
  DBLookupComboBoxPlano->SetKeyValue(db::Value());
  if (MaskEditDataLanc->CanFocus()) MaskEditDataLanc->SetFocus();
}

// ---------------------------------------------------------------- listing buttons

void TContaCorrenteForm1::Excluir() {
  // Zero or less means that no entry is selected, and the user is not even asked.
  const int n = LancamentoSelecionado();
  if (n <= 0) return;
  if (!Confirmacao("Confirma a exclusão do lançamento selecionado?")) return;
  const auto r = RazaoEscolhida();
  // The bank code is read from the selected row while it still exists, without its trailing
  // blanks. The bank number comes from the chosen ledger, or from the row itself when none is
  // chosen.
  const std::string cod_banco(text::TrimRightView(ZQuery1->FieldByName("CodBanco")->AsString()));
  ExcluirLancamentoConta(*MD->ZConnection1, EmpresaAtual(), n, cod_banco,
                         r ? r->NumBanco : ZQuery1->FieldByName("NumBanco")->AsInteger());
  VoltaParaHoje();
  Relista();
}

// The dialog sums the rows of this form's ZQuery1, so it opens only when that query has some. It
// is destroyed before the list is loaded again.
void TContaCorrenteForm1::Acumulado() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  std::unique_ptr<TContaCorrenteBalancoForm1> f(new TContaCorrenteBalancoForm1(nullptr));
  f->ShowModal();
  f.reset();
  Relista();
}

// Nothing is left to do after the dialog closes: its Ok has already moved this form to the entry
// found.
void TContaCorrenteForm1::Localizar() {
  std::unique_ptr<TContaCorrenteLocalizarForm1> f(new TContaCorrenteLocalizarForm1(nullptr));
  f->ShowModal();
}

void TContaCorrenteForm1::Customizacao() {
  std::unique_ptr<TContaCorrenteCustomizacaoForm1> f(new TContaCorrenteCustomizacaoForm1(nullptr));
  f->ShowModal();
  f.reset();
  // What it recorded applies from the grid's next drawing.
  if (MD_Tb && MD_Tb->ZTbCustomizacao->Active()) MD_Tb->ZTbCustomizacao->Refresh();
}

}  // namespace quinvo::finance
