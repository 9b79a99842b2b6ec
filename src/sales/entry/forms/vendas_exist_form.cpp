#include "sales/entry/forms/vendas_exist_form.h"

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_state.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/data/launch_delete.h"
#include "sales/entry/forms/dialog_frame.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;
using vendas::VendaAtual;

TVendasExistForm1::TVendasExistForm1(TComponent* owner, db::Query* lista)
    : ui::TForm(owner, "VendasExistForm1", "Lançamento(s) em Aberto"), lista_(lista) {
  VendasExistForm1 = this;
  SetGlobal(VendasExistForm1);
  const DialogFrame moldura = MontaDialogo(this, "Lançamento(s) em Aberto", 640, 360);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  auto* corpo = moldura.Corpo;
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 8, 622, 270);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgMultiSelect, dgAlwaysShowSelection});
  // Every cell on the theme's pastel, the selected row in bold.
  DBGrid1->OnDrawColumnCell = [this](TObject* s, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    DBGrid1DrawColumnCell(s, r, col, c, st);
  };
  const bool contador = vendas::CampoCustomizacao(23) != "2";
  const std::pair<const char*, const char*> colunas[] = {
      {contador ? "NUMEROPEDOS" : "NUMEROVENDA", contador ? "N° Ped." : "N° Lanç."},
      {"NOME", " Nome "},
      {"DATAEMISSAO", "Emissão"},
      {"TOTALGERAL", "Total Geral"},
      {"SITUACAO", "Situação"}};
  for (const auto& [campo, titulo] : colunas) {
    auto* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = std::string_view(campo) == "NOME" ? 240 : 90;
  }
  int x = 250;
  auto botao = [&](const char* nome, const char* texto) {
    auto* b = new TSpeedButton(this, nome, corpo);
    b->SetBounds(x, 288, 120, 30);
    b->SetCaption(texto);
    x += 126;
    return b;
  };
  SpeedButton1 = botao("SpeedButton1", "Selecione");
  SpeedButton2 = botao("SpeedButton2", "Novo");
  SpeedButton3 = botao("SpeedButton3", "Excluir Selecionado");
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  DataSource1->OnDataChange = [this](db::DataSource* s, db::Field* f) { DataSource1DataChange(s, f); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  Created();
}

// Every cell on the theme's pastel, the selected row in bold.
void TVendasExistForm1::DBGrid1DrawColumnCell(TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
  DBGrid1->Canvas()->Brush.Color = core::AjustaCorTemaPastel(RGB(238, 248, 249));
  if (st.count(gdSelected)) DBGrid1->Canvas()->Font.SetStyle({fsBold});
  DBGrid1->DefaultDrawColumnCell(r, col, c, st);
}

void TVendasExistForm1::DataSource1DataChange(db::DataSource*, db::Field*) {
  SpeedButton1->SetEnabled(true);
  SpeedButton3->SetEnabled(true);
}

void TVendasExistForm1::FormCreate(TObject*) { core::AplicaTemaFormulario(this); }

void TVendasExistForm1::FormShow(TObject*) {
  VendaAtual.NumeroVendaSelecionada = 0;
  DataSource1->SetDataSet(lista_);
  DBGrid1->SetDataSource(DataSource1);
}

void TVendasExistForm1::ExcluirLancamento() {
  ExclusaoLancamento e;
  e.numero_venda = static_cast<int>(lista_->FieldByName("NumeroVenda")->AsInteger());
  e.contador_independente = vendas::CampoCustomizacao(23) != "2";
  e.hoje = HojeVenda();
  e.usuario = UsuarioLogado;
  e.computador = NomeComputador();
  e.motivo = [] { return InputBox("Motivo da Exclusão", "Motivo:", ""); };
  sales::entry::ExcluirLancamento(*MD->ZConnection1, e);
}

void TVendasExistForm1::SpeedButton1Click(TObject*) {
  if (!lista_ || !lista_->Active() || lista_->IsEmpty()) return;
  VendaAtual.NumeroVendaSelecionada = static_cast<int>(lista_->FieldByName("NumeroVenda")->AsInteger());
  VendaAtual.LancamentoCarregado = 1;
  VendaAtual.FreteLancamentoAberto = lista_->FieldByName("ValorFrete")->AsFloat();
  SetModalResult(mrOk);
  Close();
}

void TVendasExistForm1::SpeedButton2Click(TObject*) {
  VendaAtual.SituacaoLancamentoAberto.clear();
  VendaAtual.NumeroVendaSelecionada = 0;
  VendaAtual.LancamentoCarregado = 0;
  SetModalResult(mrOk);
  Close();
}

// The companion queries of a launch, left on a deleted one otherwise.
void TVendasExistForm1::FechaConsultasDoLancamento() {
  if (MD_Tb_Vend)
    for (db::Query* q : {MD_Tb_Vend->ZQyVendasHistorico, MD_Tb_Vend->ZQyVendasNFSe, MD_Tb_Vend->ZQyVendasComp,
                         MD_Tb_Vend->ZQyVendasTransp, MD_Tb_Vend->ZQyVendasFatura, MD_Tb_Vend->ZQyVendasItensComp,
                         MD_Tb_Vend->ZQyVendasItensInfAdProd, MD_Tb_Vend->ZQyVendasItensImport})
      q->Close();
  if (MD_Tb) MD_Tb->ZQyCtrlFaturamento->Close();
  if (MD_Tb_Cad) MD_Tb_Cad->ZQyCadProdutosComp->Close();
}

void TVendasExistForm1::SpeedButton3Click(TObject*) {
  if (DBGrid1->SelectedRows().Count() == 0) {
    ShowMessage("É necessário selecionar ao menos 1 item na grade!");
    return;
  }
  if (!Confirmacao("Esta ação excluirá permanentemente o registro selecionado.\r\rDeseja continuar?")) return;
  // Every selected row, not only the current one.
  const auto selecionadas = DBGrid1->SelectedRows().List();
  for (const auto& b : selecionadas) {
    lista_->GotoBookmark(b);
    ExcluirLancamento();
  }
  DBGrid1->SelectedRows().Clear();
  lista_->Close();
  lista_->Open();
  FechaConsultasDoLancamento();
  ShowMessage("Registro excluído com sucesso!");
}

}  // namespace quinvo::sales::entry
