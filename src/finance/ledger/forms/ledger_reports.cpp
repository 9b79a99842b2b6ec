#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "finance/ledger/chart_reports.h"
#include "finance/ledger/data/chart_report_data.h"
#include "finance/ledger/forms/conta_corrente_dialogs.h"
#include "finance/ledger/forms/conta_corrente_form.h"
#include "platform/ui/dialogs.h"

namespace quinvo::finance {

using namespace quinvo::ui;

namespace {

TRadioButton* Opcao(TComponent* dono, TWinControl* pai, const char* nome, const char* texto, int x, int y, int w) {
  auto* r = new TRadioButton(dono, nome, pai);
  r->SetCaption(texto);
  r->SetBounds(x, y, w, 20);
  return r;
}

TGroupBox* Grupo(TComponent* dono, TWinControl* pai, const char* texto, int y, int h) {
  auto* g = new TGroupBox(dono, "", pai);
  g->SetCaption(texto);
  g->SetBounds(10, y, 480, h);
  return g;
}

}  // namespace

TContaCorrenteMenuImpPCForm1::TContaCorrenteMenuImpPCForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteMenuImpPCForm1", "Menu Relat. Plano de Contas",
                   "   Relatório de Plano de Contas", 500, 430) {
  auto* periodo = Grupo(this, Panel1, "PERÍODO", 6, 70);
  auto rotulo = [this](TWinControl* pai, const char* texto, int x, int y) {
    auto* l = new TLabel(this, "", pai);
    l->SetBounds(x, y, 100, 16);
    l->SetCaption(texto);
  };
  rotulo(periodo, "Período de", 10, 16);
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", periodo);
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  MaskEdit1->SetBounds(10, 34, 100, 24);
  rotulo(periodo, "até", 120, 16);
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", periodo);
  MaskEdit2->SetEditMask("!99/99/0000;1;_");
  MaskEdit2->SetBounds(120, 34, 100, 24);
  CheckBoxDataPagto = new TCheckBox(this, "CheckBoxDataPagto", periodo);
  CheckBoxDataPagto->SetCaption("Utilizar Data Pagto");
  CheckBoxDataPagto->SetBounds(240, 36, 200, 20);
  auto* tipo = Grupo(this, Panel1, "TIPO DE LANÇAMENTO", 80, 46);
  RadioButtonDebitos = Opcao(this, tipo, "RadioButtonDebitos", "Débitos", 10, 18, 100);
  RadioButtonCreditos = Opcao(this, tipo, "RadioButtonCreditos", "Créditos", 120, 18, 100);
  CheckBoxTodosLanc = new TCheckBox(this, "CheckBoxTodosLanc", tipo);
  CheckBoxTodosLanc->SetCaption("Todos os lançamentos");
  CheckBoxTodosLanc->SetBounds(240, 18, 220, 20);
  auto* mov = Grupo(this, Panel1, "TIPO DE MOVIMENTO", 130, 76);
  RadioButtonTodosMov = Opcao(this, mov, "RadioButtonTodosMov", "Todos", 10, 18, 100);
  RadioButtonSelecionado = Opcao(this, mov, "RadioButtonSelecionado", "Selecionado", 120, 18, 120);
  ZQyPlano = new db::Query(this, "ZQyPlano");
  DataSourcePlano = new db::DataSource(this, "DataSourcePlano");
  DataSourcePlano->SetDataSet(ZQyPlano);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", mov);
  DBLookupComboBox1->SetBounds(10, 44, 460, 24);
  DBLookupComboBox1->SetListSource(DataSourcePlano);
  DBLookupComboBox1->SetKeyField("IdPC");
  DBLookupComboBox1->SetListField("Descricao");
  auto* rel = Grupo(this, Panel1, "TIPO DE RELATÓRIO", 210, 46);
  RadioButtonTipoMov = Opcao(this, rel, "RadioButtonTipoMov", "Por Tipo de Movimento", 10, 18, 170);
  RadioButtonPorDia = Opcao(this, rel, "RadioButtonPorDia", "Por Dia", 190, 18, 100);
  RadioButtonSemanal = Opcao(this, rel, "RadioButtonSemanal", "Resumo Semanal", 300, 18, 160);
  auto* hist = Grupo(this, Panel1, "HISTÓRICO", 260, 46);
  RadioButtonPagos = Opcao(this, hist, "RadioButtonPagos", "Pagos", 10, 18, 100);
  RadioButtonNaoPagos = Opcao(this, hist, "RadioButtonNaoPagos", "Não Pagos", 120, 18, 120);
  RadioButtonTodosPag = Opcao(this, hist, "RadioButtonTodosPag", "Todos", 250, 18, 100);
  ButtonOk = new TButton(this, "ButtonOk", Panel1);
  ButtonOk->SetCaption("OK");
  ButtonOk->SetBounds(390, 316, 100, 30);
  CheckBoxSimples = new TCheckBox(this, "CheckBoxSimples", Panel1);
  CheckBoxSimples->SetCaption("Exibir relatório simples");
  CheckBoxSimples->SetBounds(10, 320, 250, 20);
  CheckBoxSimples->SetEnabled(false);

  for (TRadioButton* r : {RadioButtonSelecionado, RadioButtonTodosMov, RadioButtonDebitos, RadioButtonCreditos})
    r->OnClick = [this](TObject*) { CarregaLista(); };
  for (TRadioButton* r : {RadioButtonTipoMov, RadioButtonPorDia, RadioButtonSemanal})
    r->OnClick = [this](TObject*) { CheckBoxSimples->SetEnabled(RadioButtonTipoMov->Checked()); };
  ButtonOk->OnClick = [this](TObject*) { Ok(); };
  OnClose = [this](TObject*, TCloseAction&) { ZQyPlano->Close(); };
  Created();
}

void TContaCorrenteMenuImpPCForm1::CarregaLista() {
  if (!MD) return;
  ZQyPlano->Close();
  DBLookupComboBox1->SetKeyValue(db::Value());
  if (!RadioButtonSelecionado->Checked() || (!RadioButtonDebitos->Checked() && !RadioButtonCreditos->Checked()))
    return;
  ZQyPlano->SetConnection(MD->ZConnection1);
  ZQyPlano->SQL = std::string("SELECT IdPC, Codigo, Descricao FROM CadCodPlanoContas WHERE Tipo = '") +
                  (RadioButtonDebitos->Checked() ? "D" : "C") + "' ORDER BY Codigo";
  ZQyPlano->Open();
}

void TContaCorrenteMenuImpPCForm1::Ok() {
  if (!RadioButtonDebitos->Checked() && !RadioButtonCreditos->Checked()) return;
  if (!RadioButtonTodosMov->Checked() && !RadioButtonSelecionado->Checked()) {
    ShowMessage("É necessário selecionar um movimento!");
    return;
  }
  if (RadioButtonSelecionado->Checked() && DBLookupComboBox1->KeyValue().IsNull()) {
    ShowMessage("É necessário selecionar o tipo de movimento!");
    return;
  }
  if (!RadioButtonTipoMov->Checked() && !RadioButtonPorDia->Checked() && !RadioButtonSemanal->Checked()) {
    ShowMessage("É necessário selecionar o tipo de relatório!");
    return;
  }
  if (!RadioButtonPagos->Checked() && !RadioButtonNaoPagos->Checked() && !RadioButtonTodosPag->Checked()) {
    ShowMessage("É necessário selecionar o histórico!");
    return;
  }
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  const auto razao = cc ? cc->RazaoEscolhida() : std::nullopt;
  if (!CheckBoxTodosLanc->Checked() && !razao) {
    ShowMessage("Na tela anterior, é necessário selecionar o tipo de lançamento!");
    return;
  }
  const auto de = DataDigitada(MaskEdit1->Text()), ate = DataDigitada(MaskEdit2->Text());
  if (!de || !ate) {
    ShowMessage("Período inválido! Verifique e tente novamente.");
    return;
  }
  if (const std::string erro = ChecaPeriodoMesmoMes(*de, *ate); !erro.empty()) {
    ShowMessage(erro);
    return;
  }
  SelecaoPlano s;
  s.empresa = CodEmpresaAtual;
  s.debitos = RadioButtonDebitos->Checked();
  s.todos_lancamentos = CheckBoxTodosLanc->Checked();
  s.num_banco = razao ? razao->NumBanco : 0;
  s.de = *de;
  s.ate = *ate;
  s.data_pagto = CheckBoxDataPagto->Checked();
  s.pago = RadioButtonPagos->Checked()    ? EstadoPago::Pagos
           : RadioButtonNaoPagos->Checked() ? EstadoPago::NaoPagos
                                            : EstadoPago::Todos;
  if (RadioButtonSelecionado->Checked()) s.idpc = static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64());
  const auto tipos = CarregaTiposMovimento(*MD->ZConnection1, s);
  if (tipos.empty()) {
    ShowMessage("Não existem dados no período informado!");
    return;
  }
  OpcoesRelPlano o;
  o.empresa = ExtraiCampo(2, "|", TextoEmpresa);
  o.debitos = s.debitos;
  o.data_pagto = s.data_pagto;
  o.todos_movimentos = RadioButtonTodosMov->Checked();
  o.simples = CheckBoxSimples->Checked();
  o.pago = s.pago;
  report::TRDprint rd(nullptr);
  rd.Titulo = "Relatório de Plano de Contas";
  if (Saida) rd.Saida = Saida;
  try {
    core::TEsperaScope espera;
    if (RadioButtonTipoMov->Checked()) {
      RelatTipoMovimento(rd, o, tipos);
    } else if (RadioButtonPorDia->Checked()) {
      if (!RelatPorDia(rd, o, tipos)) {
        ShowMessage("Não existem dados no período informado!");
        return;
      }
    } else {
      RelatResumoSemanal(rd, o, tipos);
    }
  } catch (const std::exception&) {
    rd.Abortar();
    ShowMessage("Não foi possível gerar o relatório!");
  }
}

ui::TForm* CriaMenuRelatorios(TComponent* owner) {
  return new DialogoConta(owner, "ContaCorrenteMenuImpForm1", "Menu Relatório de Conta Corrente",
                          "   Relatório de Conta Corrente", 400, 200);
}

ui::TForm* CriaMenuRelatoriosPlano(TComponent* owner) { return new TContaCorrenteMenuImpPCForm1(owner); }

}  // namespace quinvo::finance
