/*
 * Prepares the window when it is shown, fills the listing and picks the colours of its balance
 * cells. The panel's choices go through Relista to CarregaListagem, which turns them into a
 * filter, opens ZQuery1 and walks the rows for the totals. ZQuery1, totais_ and mes_ are shared
 * state: atualizasaldo replaces the rows and the month but leaves the totals to the Relista or
 * Rele that its callers run next. Relista builds the statement anew from the panel, while Rele
 * runs again the one ZQuery1 already holds, so the two are not interchangeable.
 */
#include "finance/ledger/forms/conta_corrente_form.h"

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "finance/ledger/data/ledger_exports.h"
#include "finance/ledger/forms/conta_corrente_dialogs.h"
#include "finance/ledger/forms/ledger_registries.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "registries/common/sql_rows.h"
#include "finance/ledger/forms/conta_corrente_internal.h"

namespace quinvo::finance {

using namespace quinvo::ui;
namespace sql = registries::sql;

using namespace conta_corrente_internal;

namespace {

constexpr TColor kVerdeDinheiro = RGB(192, 220, 192);

}  // namespace

void TContaCorrenteForm1::AjustarForm() {
  // An embedded form keeps the place it has; otherwise the window is centred and raised by 14
  // pixels.
  if (Embutido()) return;
  SetLeft((Screen->Width() - Width()) / 2);
  SetTop((Screen->Height() - Height()) / 2 - 14);
}

// ---------------------------------------------------------------- showing and closing

void TContaCorrenteForm1::AoMostrar() {
  if (MD_Tb_Cad) DataSourceBancos->SetDataSet(MD_Tb_Cad->ZTbCadBancos);
  if (MD) {
    DataSourceClientes->SetDataSet(MD->ZQuery6);
    DataSourceFornecedores->SetDataSet(MD->ZQuery7);
    for (db::Query* q : {ZQuery1, ZQyPlanoFiltro, ZQyPlano}) q->SetConnection(MD->ZConnection1);
  }
  AbrirTabelasConta();
  // This sets mes_ from the date text in Label11, so it has to come before the title below, which
  // prints that month and year.
  AlteraMesTrabalho(Label11->Caption());
  EditDocumento->Clear();
  EditDescricao->Clear();
  EditCodigo->Clear();
  EditDebito->SetText("0,00");
  EditCredito->SetText("0,00");
  MaskEditDataLanc->SetText(Hoje());
  MaskEditDataVencto->SetText(Hoje());
  MostraTitulo("RECEITAS E DESPESAS BASEADO NA VIGÊNCIA " + std::to_string(mes_.mes) + "/" + std::to_string(mes_.ano));
  LabelSaldo->SetCaption("");
  LabelFuturos->SetCaption("");
  for (TLabel* l : {LabelCredNaoPagos, LabelCredPagos, LabelDebNaoPagos, LabelDebPagos}) l->SetCaption("");
  ComboBoxHistorico->SetText("");
  for (TCheckBox* c : {CheckBoxFuturo, CheckBoxRepetir, CheckBoxPago}) c->SetChecked(false);
  RadioButtonBanco->SetChecked(false);
  RadioButtonLivre->SetChecked(false);
  DBLookupComboBoxBanco->SetKeyValue(db::Value());
  // Clearing the button first makes the next line a real change of state even when the window is
  // shown again with this view already checked.
  RadioButtonConsolidados->SetChecked(false);
  RadioButtonConsolidados->SetChecked(true);
  // Both dialogs are made once and kept for later showings. They get no owner, so the form has to
  // free them itself.
  if (!futuros_) futuros_ = new TContaCorrenteFuturosForm1(nullptr);
  if (!repetir_) repetir_ = new TContaCorrenteQtdeMesesForm1(nullptr);
  MostraListagem();
  // The focus on the group of the ledger kind.
  if (GroupBoxTipo->CanFocus()) GroupBoxTipo->SetFocus();
}

void TContaCorrenteForm1::AbrirTabelasConta() {
  if (!MD) return;
  // The grid's colour settings are read from this table at every cell.
  if (MD_Tb) MD_Tb->ZTbCustomizacao->Open();
  ZQuery1->Close();
  // These two queries belong to the shared module MD, so whatever they held before is closed and
  // replaced here. The client and supplier lists of the new-entry tab read from them.
  MD->ZQuery6->Close();
  MD->ZQuery6->SQL = "SELECT CodCliente, Nome FROM CadClientes ORDER BY Nome";
  MD->ZQuery6->Open();
  MD->ZQuery7->Close();
  MD->ZQuery7->SQL = "SELECT CodFornecedor, Nome FROM CadFornecedores ORDER BY Nome";
  MD->ZQuery7->Open();
  // The financial analysis is never shown; its grid follows the permissions.
  bool admin = false;
  // With no rows in Permissoes, whoever is logged in counts as administrator. Otherwise the user's
  // own row must say "Sim", and a blank user name never passes.
  if (auto todos = sql::First(*MD->ZConnection1, "SELECT count(*) FROM Permissoes"); todos && sql::Int((*todos)[0]) == 0)
    admin = true;
  else if (auto r = sql::First(*MD->ZConnection1, "SELECT Administrador FROM Permissoes WHERE Usuario = ?",
                               {UsuarioLogado}))
    admin = !UsuarioLogado.empty() && sql::Text((*r)[0]) == "Sim";
  DBGridAnalise->SetVisible(admin);
}

void TContaCorrenteForm1::FecharTabelasConta() {
  for (db::Query* q : {ZQuery1, ZQyPlanoFiltro, ZQyPlano}) q->Close();
  if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Close();
  if (MD_Tb) MD_Tb->ZTbCustomizacao->Close();
  if (MD) {
    for (db::Query* q : {MD->ZQuery6, MD->ZQuery7}) {
      q->Close();
      q->SQL = "";
    }
  }
}

// ---------------------------------------------------------------- listing

void TContaCorrenteForm1::CarregarLancamentosPeriodoBanco(const Razao& banco) { CarregaListagem(banco); }

void TContaCorrenteForm1::CarregarLancamentosPeriodoLivre() { CarregaListagem(Razao::Livre()); }

// Builds the filter from the panel, opens the rows, then refreshes the notices, the totals and the
// cursor. A null bank number in the ledger stands for nothing special here: it is passed on as it
// comes, so both kinds of ledger share this path.
void TContaCorrenteForm1::CarregaListagem(const Razao& r) {
  auto periodo = PeriodoAtual();
  // Without a complete period, or without the data module, nothing is touched: the earlier rows,
  // notices and totals stay on the screen.
  if (!periodo || !MD) return;
  FiltroListagem f;
  f.empresa = EmpresaAtual();
  f.num_banco = r.NumBanco;
  f.de = periodo->first;
  f.ate = periodo->second;
  f.data = RadioButtonPagamento->Checked() ? FiltroData::Pagamento : FiltroData::Vencimento;
  f.modo = Modo();
  f.plano = CheckBoxPlano->Checked();
  // The chart filter can be on with no entry chosen; then f.plano is true and idpc keeps its
  // default value.
  if (f.plano && !DBLookupComboBoxFiltroPlano->KeyValue().IsNull())
    f.idpc = static_cast<int>(DBLookupComboBoxFiltroPlano->KeyValue().ToInt64());
  f.ordem = ComboBoxOrdem->ItemIndex();
  AbreListagem(SqlListagem(f));
  db::Connection& c = *MD->ZConnection1;
  LabelFuturos->SetCaption(AvisoFuturo(c, f.empresa, r.NumBanco));
  // The balance notice is given the working month mes_, not the dates of the period that selected
  // the rows.
  LabelSaldo->SetCaption(AvisoSaldo(c, f.empresa, r, mes_));
  for (TCheckBox* b : {CheckBoxFuturo, CheckBoxRepetir, CheckBoxPago}) b->SetChecked(false);
  totais_ = {};
  const std::string hoje = Hoje();
  int linha_hoje = -1;
  // The grid must not follow the cursor through the walk below. EnableControls further down ends
  // this, once the cursor stands on its final row.
  ZQuery1->DisableControls();
  ZQuery1->First();
  while (!ZQuery1->Eof()) {
    SomaTotais(totais_, ZQuery1->FieldByName("Pago")->AsString(), ZQuery1->FieldByName("Debito")->AsFloat(),
               ZQuery1->FieldByName("Credito")->AsFloat());
    // Keeps the first row due today. The comparison is between texts, so it relies on the field
    // and Hoje() writing dates in the same format. Record numbers start at 1, which leaves -1 free
    // to mean that no such row was met.
    if (linha_hoje < 0 && ZQuery1->FieldByName("DataVencto")->AsString() == hoje) linha_hoje = ZQuery1->RecNo();
    ZQuery1->Next();
    Application->ProcessMessages();
  }
  // The cursor ends on the first entry due today, or on the last row of the chosen order when none
  // is. An empty listing has no row to move to.
  if (!ZQuery1->IsEmpty()) {
    if (linha_hoje > 0)
      ZQuery1->SetRecNo(linha_hoje);
    else
      ZQuery1->Last();
  }
  ZQuery1->EnableControls();
  EscreveTotais();
}

// Replaces the rows of ZQuery1. Values are bound by position to names made from their index, so
// three values fill Par0, Par1 and Par2; the statement must number its parameters in the same
// order.
void TContaCorrenteForm1::AbreListagem(const ConsultaSql& q) {
  ZQuery1->Close();
  ZQuery1->SQL = q.sql;
  for (size_t i = 0; i < q.valores.size(); ++i)
    ZQuery1->ParamByName("Par" + std::to_string(i))->SetValue(q.valores[i]);
  ZQuery1->Open();
  // A statement may lack one of these columns, hence FindField and the test. The totals loops use
  // FieldByName instead, so the listings they walk need Pago, Debito and Credito.
  for (const char* campo : {"Debito", "Credito", "Saldo"})
    if (auto* c = ZQuery1->FindField(campo)) c->DisplayFormat = "###,##0.00";
}

void TContaCorrenteForm1::EscreveTotais() {
  LabelDebPagos->SetCaption(FormataValor(totais_.debitos_pagos));
  LabelDebNaoPagos->SetCaption(FormataValor(totais_.debitos_nao_pagos));
  LabelCredPagos->SetCaption(FormataValor(totais_.creditos_pagos));
  LabelCredNaoPagos->SetCaption(FormataValor(totais_.creditos_nao_pagos));
}

void TContaCorrenteForm1::AtualizaBanco() {
  if (!RadioButtonBanco->Checked()) return;
  if (auto r = RazaoEscolhida()) CarregarLancamentosPeriodoBanco(*r);
}

void TContaCorrenteForm1::AtualizaLivre() {
  if (!RadioButtonLivre->Checked()) return;
  LabelSaldo->SetCaption("");
  CarregarLancamentosPeriodoLivre();
}

// Each call tests its own radio button and returns if it is not checked, so only the selected
// ledger is listed and nothing happens while neither is.
void TContaCorrenteForm1::Relista() {
  AtualizaBanco();
  AtualizaLivre();
}

// Reads the same statement again with the same parameter values: choices changed on the panel
// since then are not picked up, and the notices are not rewritten. Only a closed listing is built
// anew through Relista.
void TContaCorrenteForm1::Rele() {
  if (!ZQuery1->Active()) {
    Relista();
    return;
  }
  ZQuery1->Close();
  ZQuery1->Open();
  totais_ = {};
  for (ZQuery1->First(); !ZQuery1->Eof(); ZQuery1->Next())
    SomaTotais(totais_, ZQuery1->FieldByName("Pago")->AsString(), ZQuery1->FieldByName("Debito")->AsFloat(),
               ZQuery1->FieldByName("Credito")->AsFloat());
  // The totals follow the rows reread (an entry changed by F6 or F7 counts
  // on its new side); the cursor is where the reopening puts it.
  ZQuery1->First();
  EscreveTotais();
}

void TContaCorrenteForm1::Reposiciona(int num_lancamento) {
  // Zero is what LancamentoSelecionado gives for no entry, so the cursor is then left where it is.
  if (num_lancamento > 0 && ZQuery1->Active()) ZQuery1->Locate("NumLancamento", db::Value(num_lancamento));
}

// Recomputes one month of the chosen ledger: the month of the entry under the cursor, or the
// current one when there is no row or no due date. An entry due on 15/03/2024 puts that text in
// Label11 and makes mes_ month 3 of 2024. Callers that want the cursor back must note the entry
// first, because the rows are replaced.
void TContaCorrenteForm1::atualizasaldo() {
  auto r = RazaoEscolhida();
  if (!r || !MD) return;
  std::string data = Hoje();
  // The order of the tests matters: the field is read only once the query is known to be open and
  // to have a row.
  if (ZQuery1->Active() && !ZQuery1->IsEmpty() && !ZQuery1->FieldByName("DataVencto")->AsVariant().IsNull())
    data = ZQuery1->FieldByName("DataVencto")->AsString();
  Label11->SetCaption(data);
  AlteraMesTrabalho(data);
  core::TEsperaScope espera;
  // The listing shows the month being recomputed; a later reread keeps it.
  AbreListagem(SqlMes(EmpresaAtual(), r->NumBanco, mes_, ComboBoxOrdem->ItemIndex()));
  CarregarLancamentosConta(*MD->ZConnection1, EmpresaAtual(), *r, mes_, ComboBoxOrdem->ItemIndex(),
                           [] { Application->ProcessMessages(); });
}

void TContaCorrenteForm1::MudaModo() {
  const ModoExibicao m = Modo();
  DBGridConsolidado->SetVisible(m == ModoExibicao::Consolidados);
  DBGridDespesas->SetVisible(m == ModoExibicao::Despesas);
  DBGridReceitas->SetVisible(m == ModoExibicao::Receitas);
  EditDebito->SetEnabled(m != ModoExibicao::Receitas);
  EditCredito->SetEnabled(m != ModoExibicao::Despesas);
  LabelSaldo->SetEnabled(m == ModoExibicao::Consolidados);
  // The totals of the side that the view leaves out are flattened and disabled, matching the
  // amount field disabled above.
  for (TPanel* p : {PanelDebPagos, PanelDebNaoPagos}) {
    p->SetBevelOuter(m == ModoExibicao::Receitas ? bvNone : bvRaised);
    p->SetEnabled(m != ModoExibicao::Receitas);
  }
  for (TPanel* p : {PanelCredPagos, PanelCredNaoPagos}) {
    p->SetBevelOuter(m == ModoExibicao::Despesas ? bvNone : bvRaised);
    p->SetEnabled(m != ModoExibicao::Despesas);
  }
  AjustarForm();
  // The view is part of the listing's filter, so switching the grids is not enough and the rows
  // are selected again.
  Relista();
  if (PageControl1->ActivePage() == TabNovos) CarregaPlanoNovos(true);
}

CoresCelula CorCelulaConta(const std::string& alterar_cor, const std::string& cor_fundo, double saldo,
                           bool selecionada) {
  // This is the result when either setting holds an unknown text: the theme's base background, the
  // grid's own font colour, and a fill only for the selected row.
  CoresCelula out{core::AjustaCorTema(RGB(238, 248, 249)), std::nullopt, false, selecionada};
  const bool negativo = saldo < 0;
  const bool fonte = alterar_cor == "Da Fonte", fundo = alterar_cor == "Fundo da Grade";
  const bool escura = cor_fundo == "Cor Escura", clara = cor_fundo == "Cor Clara";
  if (!(fonte || fundo) || !(escura || clara)) return out;
  // A balance of exactly 0 takes the green side. For example, "Fundo da Grade" with "Cor Clara"
  // and -50 gives a pastel red background and no font colour, while 0 gives the pastel green.
  const TColor cor = escura ? (negativo ? clRed : kVerdeEscuro)
                            : core::AjustaCorTemaPastel(negativo ? clRed : kVerdeDinheiro);
  if (fonte) {
    out.fonte = cor;
    if (selecionada) out.fundo = cor;
  } else {
    out.fundo = cor;
  }
  out.negrito = selecionada;
  return out;
}

void TContaCorrenteForm1::PintaCelula(const TRect& r, int col, TColumn* c, TGridDrawState st) {
  TCanvas* cv = DBGridConsolidado->Canvas();
  // This is the balance of the row being drawn, which is usually not the row under the cursor.
  const db::Value saldo = DBGridConsolidado->DrawingValue("Saldo");
  auto ajuste = [](const char* campo) {
    db::Table* t = MD_Tb ? MD_Tb->ZTbCustomizacao : nullptr;
    // A missing module, a closed or empty table or an absent field gives a text that matches no
    // setting, so CorCelulaConta falls back to its base colours.
    if (!t || !t->Active() || t->IsEmpty()) return std::string();
    db::Field* f = t->FindField(campo);
    return f ? f->AsString() : std::string();
  };
  const CoresCelula cores = CorCelulaConta(ajuste("AlterarCor"), ajuste("CorFundoGridCC"),
                                           saldo.IsNull() ? 0.0 : saldo.ToDouble(),
                                           st.count(TGridDrawFlag::gdSelected) > 0);
  // Brush and font are set before any drawing, since FillRect and DefaultDrawColumnCell use the
  // canvas as they find it. A null balance was passed as 0.0 and is coloured as not negative.
  cv->Brush.Color = cores.fundo;
  if (cores.fonte) cv->Font.SetColor(*cores.fonte);
  if (cores.negrito) {
    cv->Font.SetStyle({fsBold});
    cv->Font.SetSize(8);
  }
  if (cores.preenche) cv->FillRect(r);
  DBGridConsolidado->DefaultDrawColumnCell(r, col, c, st);
}

// ---------------------------------------------------------------- navigation

void TContaCorrenteForm1::MostraListagem() {
  SpeedButtonListagem->SetFlat(false);
  SpeedButtonListagem->Font().SetStyle({fsBold});
  for (TSpeedButton* b : {SpeedButtonNovos, SpeedButtonMenu}) {
    b->SetFlat(true);
    b->Font().SetStyle({});
  }
  // The chart list serves only the new-entry tab, which loads it again when it opens.
  ZQyPlano->Close();
  TabListagem->SetTabVisible(true);
  TabNovos->SetTabVisible(false);
  PageControl1->SetActivePage(TabListagem);
  // There is a single collapse button for the pages, so it is moved onto the one being shown.
  SpeedButtonRecolher->SetParent(TabListagem);
  SpeedButtonRecolher->SetBounds(3, 3, 24, 24);
}

}  // namespace quinvo::finance
