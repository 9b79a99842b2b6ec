#include "finance/ledger/forms/conta_corrente_dialogs.h"

#include <algorithm>
#include <cmath>

#include "core/data/md.h"
#include "core/forms/formatar_edit.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "finance/ledger/data/ledger_operations.h"
#include "finance/ledger/forms/conta_corrente_form.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"

namespace quinvo::finance {

using namespace quinvo::ui;
namespace sql = registries::sql;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);

TLabel* Rotulo(TComponent* dono, TWinControl* pai, const std::string& texto, int x, int y, int w = 160) {
  auto* l = new TLabel(dono, "", pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(texto);
  return l;
}

TBitBtn* BotaoOk(TComponent* dono, TWinControl* pai, int x, int y, const char* texto = "OK") {
  auto* b = new TBitBtn(dono, "BitBtn1", pai);
  b->SetCaption(texto);
  b->SetBounds(x, y, 90, 28);
  return b;
}

TRadioButton* Opcao(TComponent* dono, TWinControl* pai, const char* nome, const std::string& texto, int x, int y,
                    int w = 360) {
  auto* r = new TRadioButton(dono, nome, pai);
  r->SetCaption(texto);
  r->SetBounds(x, y, w, 20);
  return r;
}

TMaskEdit* CaixaData(TComponent* dono, TWinControl* pai, const char* nome, int x, int y) {
  auto* m = new TMaskEdit(dono, nome, pai);
  m->SetEditMask("!99/99/0000;1;_");
  m->SetBounds(x, y, 100, 24);
  return m;
}

void ColunasGrade(TDBGrid* g, const std::vector<std::pair<const char*, const char*>>& colunas) {
  for (const auto& [campo, titulo] : colunas) {
    TColumn* c = g->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = std::string(campo) == "DESCRICAO" || std::string(campo) == "Descricao" ? 220 : 86;
  }
}

void Abre(db::Query* q, const ConsultaSql& s) {
  q->Close();
  if (MD) q->SetConnection(MD->ZConnection1);
  q->SQL = s.sql;
  for (size_t i = 0; i < s.valores.size(); ++i) q->ParamByName("Par" + std::to_string(i))->SetValue(s.valores[i]);
  q->Open();
  for (const char* campo : {"Debito", "Credito", "Saldo"})
    if (auto* f = q->FindField(campo)) f->DisplayFormat = "###,##0.00";
}

// The entry numbers of the rows picked in a grid, in the list's order.
std::vector<int> Selecionados(TDBGrid* g, db::Dataset* ds) {
  std::vector<std::pair<int, int>> linhas;
  const db::Bookmark atual = ds->GetBookmark();
  for (const db::Bookmark& b : g->SelectedRows().List()) {
    if (!ds->BookmarkValid(b)) continue;
    ds->GotoBookmark(b);
    linhas.emplace_back(ds->RecNo(), ds->FieldByName("NumLancamento")->AsInteger());
  }
  if (ds->BookmarkValid(atual)) ds->GotoBookmark(atual);
  std::sort(linhas.begin(), linhas.end());
  std::vector<int> out;
  for (auto& [recno, n] : linhas) out.push_back(n);
  return out;
}

}  // namespace

DialogoConta::DialogoConta(TComponent* owner, const std::string& nome, const std::string& legenda,
                           const std::string& titulo, int largura, int altura)
    : TForm(owner, nome, legenda) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(largura, altura);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, titulo, 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(RGB(249, 249, 249));
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
}

// ---------------------------------------------------------------- repeat

TContaCorrenteQtdeMesesForm1::TContaCorrenteQtdeMesesForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteQtdeMesesForm1", "Repetir o Lançamento", "Repetir o Lançamento", 300, 150) {
  Rotulo(this, Panel1, "Qtde Lançamentos", 20, 12);
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(20, 28, 120, 24);
  Rotulo(this, Panel1, "Intervalo de Dias", 160, 12);
  Edit2 = new TEdit(this, "Edit2", Panel1);
  Edit2->SetBounds(160, 28, 120, 24);
  BitBtn1 = BotaoOk(this, Panel1, 190, 70);
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnShow = [this](TObject*) {
    Edit1->Clear();
    Edit2->Clear();
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

// ---------------------------------------------------------------- options menu

TContaCorrenteMenuForm1::TContaCorrenteMenuForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteMenuForm1", "Conta Corrente Menu", "   Conta Corrente - Opções", 300, 360) {
  SetPosition(poDesigned);
  static const char* kBotoes[] = {"Cadastro de Bancos",           "Cadastro de Departamentos",
                                  "Cadastro de Despesas",         "Cadastro de Receitas",
                                  "Cad. Crédito Plano de Contas", "Cad. Débito Plano de Contas",
                                  "Cad. Histórico Plano de Contas", "Relatório de Conta Corrente",
                                  "Relatório de Plano de Contas"};
  for (int i = 0; i < 9; ++i) {
    Botoes[i] = new TButton(this, "Button" + std::to_string(i + 1), Panel1);
    Botoes[i]->SetCaption(kBotoes[i]);
    Botoes[i]->SetBounds(12, 8 + i * 36, 276, 32);
    Botoes[i]->OnClick = [this, i](TObject*) {
      Escolha = i + 1;
      Close();
    };
  }
  OnShow = [this](TObject*) { Escolha = 0; };
  Created();
}

// ---------------------------------------------------------------- settings

TContaCorrenteCustomizacaoForm1::TContaCorrenteCustomizacaoForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteCustomizacaoForm1", "Customização", "   Customização", 420, 300) {
  auto lista = [this](const char* nome, const char* rotulo, int y, std::vector<std::string> itens) {
    Rotulo(this, Panel1, rotulo, 20, y, 300);
    auto* c = new TComboBox(this, nome, Panel1);
    c->SetBounds(20, y + 16, 380, 24);
    for (auto& i : itens) c->Items().Add(i);
    return c;
  };
  ComboBoxCorFundo = lista("ComboBoxCorFundo", "Cor de fundo para grade", 10, {"Cor Clara", "Cor Escura"});
  ComboBoxAlterarCor = lista("ComboBoxAlterarCor", "Alterar a Cor", 56, {"Da Fonte", "Fundo da Grade"});
  std::vector<std::string> venctos = {"Data do Vencimento"};
  for (int i = 1; i <= 5; ++i) venctos.push_back("Data do Crédito na Conta = D+" + std::to_string(i));
  ComboBoxVenctoBoletos = lista("ComboBoxVenctoBoletos", "Vencimento do Boleto", 102, venctos);
  ComboBoxExibirPlano =
      lista("ComboBoxExibirPlano", "Exibir no Plano de Contas", 148,
            {"0-EXIBIR POR CÓDIGO|DESCRIÇÃO", "1-EXIBIR POR CÓDIGO REDUZIDO|DESCRIÇÃO REDUZIDA"});
  ComboBoxExibirPlano->SetStyle(csDropDownList);
  ButtonGravar = new TButton(this, "ButtonGravar", Panel1);
  ButtonGravar->SetCaption("Gravar");
  ButtonGravar->SetBounds(300, 210, 100, 30);
  OnShow = [this](TObject*) {
    if (!MD) return;
    auto r = sql::First(*MD->ZConnection1,
                        "SELECT FIRST 1 CorFundoGridCC, AlterarCor, VenctoBoletos, ExibirPlanoContasPor FROM Customizacao");
    if (!r) return;
    ComboBoxCorFundo->SetText(sql::Text((*r)[0]));
    ComboBoxAlterarCor->SetText(sql::Text((*r)[1]));
    ComboBoxVenctoBoletos->SetText(sql::Text((*r)[2]));
    ComboBoxExibirPlano->SetItemIndex((*r)[3].IsNull() ? -1 : sql::Int((*r)[3]));
  };
  ButtonGravar->OnClick = [this](TObject*) {
    db::Connection& c = *MD->ZConnection1;
    sql::Transaction tr(c);
    const db::Value valores[] = {ComboBoxCorFundo->Text(), ComboBoxAlterarCor->Text(), ComboBoxVenctoBoletos->Text(),
                                 ComboBoxExibirPlano->ItemIndex()};
    if (sql::Run(c, "UPDATE Customizacao SET CorFundoGridCC = ?, AlterarCor = ?, VenctoBoletos = ?, "
                    "ExibirPlanoContasPor = ?",
                 {valores[0], valores[1], valores[2], valores[3]})
            ->RowsAffected() == 0)
      sql::Run(c, "INSERT INTO Customizacao (CorFundoGridCC, AlterarCor, VenctoBoletos, ExibirPlanoContasPor) VALUES "
                  "(?, ?, ?, ?)",
               {valores[0], valores[1], valores[2], valores[3]});
    tr.Commit();
    core::TToastMsg::GravacaoSucesso();
  };
  Created();
}

// ---------------------------------------------------------------- export choice

TContaCorrenteMenuExpForm1::TContaCorrenteMenuExpForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteMenuExpForm1", "Opções para Exportar", "   Opções para Exportação", 420, 190) {
  static const char* kOpcoes[] = {"Exportar para Excel", "Exportar p/ Conciliação Bancária (Contimatic)",
                                  "Clientes à Receber", "Fornecedores à Pagar"};
  for (int i = 0; i < 4; ++i)
    Opcoes[i] = Opcao(this, Panel1, ("RadioButton" + std::to_string(i + 1)).c_str(), kOpcoes[i], 20, 12 + i * 26);
  BitBtn1 = BotaoOk(this, Panel1, 310, 124);
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  Created();
}

int TContaCorrenteMenuExpForm1::Escolha() const {
  for (int i = 0; i < 4; ++i)
    if (Opcoes[i]->Checked()) return i + 1;
  return 0;
}

// ---------------------------------------------------------------- batch

TContaCorrenteLoteForm1::TContaCorrenteLoteForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteLoteForm1", "Operação em Lote", "   Alterar Data do Vencimento em Lote", 460,
                   260) {
  auto* g1 = new TGroupBox(this, "GroupBox1", Panel1);
  g1->SetCaption("SELECIONE UMA OPÇÃO");
  g1->SetBounds(10, 6, 440, 70);
  RadioButton1 = Opcao(this, g1, "RadioButton1", "Tornar PAGO todos os lançamentos por período", 10, 18, 420);
  RadioButton2 = Opcao(this, g1, "RadioButton2", "Tornar NÃO PAGO todos os lançamentos por período", 10, 42, 420);
  auto* g2 = new TGroupBox(this, "GroupBox2", Panel1);
  g2->SetCaption("VENCIMENTO");
  g2->SetBounds(10, 80, 440, 46);
  RadioButton3 = Opcao(this, g2, "RadioButton3", "Alterar a DATA DE VENCTO por lote", 10, 18, 420);
  Rotulo(this, Panel1, "Histórico", 10, 132);
  ComboBox1 = new TComboBox(this, "ComboBox1", Panel1);
  ComboBox1->SetBounds(10, 148, 300, 24);
  ComboBox1->SetCharCase(ecUpperCase);
  for (auto h : {"PAGTO ANTECIPADO", "PAGO NO VENCTO", "PAGO À VISTA", "PAGO ATRASADO", "PAGO EM CARTÓRIO", "NÃO PAGO",
                 "PROTESTADO", "AGUARDANDO"})
    ComboBox1->Items().Add(h);
  BitBtn1 = BotaoOk(this, Panel1, 350, 190);
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnShow = [this](TObject*) {
    for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) r->SetChecked(false);
    ComboBox1->SetText("PAGTO EM LOTE");
  };
  Created();
}

TContaCorrenteAlterDataVencForm1::TContaCorrenteAlterDataVencForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteAlterDataVencForm1", "Alterar Data do Vencimento em Lote",
                   "   Alterar Data do Vencimento em Lote", 820, 460) {
  auto* g = new TGroupBox(this, "GroupBox1", Panel1);
  g->SetCaption("NOVO VENCIMENTO");
  g->SetBounds(10, 6, 200, 56);
  MaskEdit1 = CaixaData(this, g, "MaskEdit1", 10, 20);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(10, 70, 800, 330);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgMultiSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  ColunasGrade(DBGrid1, {{"DATALANC", "Data Lanç."}, {"DATAVENCTO", "Data Vencto"}, {"DATAPAGTO", "Data Pagto"},
                         {"NUMDOCUMENTO", "N° Documento"}, {"DESCRICAO", "Descrição"}, {"DEBITO", "Débito"},
                         {"CREDITO", "Crédito"}});
  BitBtn1 = BotaoOk(this, Panel1, 720, 410);
  BitBtn1->OnClick = [this](TObject*) { Gravar(); };
  OnShow = [this](TObject*) {
    MaskEdit1->SetText("");
    TContaCorrenteForm1* cc = ContaCorrenteForm1;
    if (!cc) return;
    auto r = cc->RazaoEscolhida();
    auto p = cc->PeriodoAtual();
    if (!r || !p) return;
    Abre(ZQuery1, {"SELECT * FROM ContaCorrente WHERE CodEmpresa = :Par0 AND NumBanco = :Par1 AND DataVencto BETWEEN "
                   ":Par2 AND :Par3 ORDER BY DataVencto, NumLancamento",
                   {cc->EmpresaAtual(), r->NumBanco, p->first, p->second}});
    if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
  };
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
  Created();
}

void TContaCorrenteAlterDataVencForm1::Gravar() {
  const auto numeros = ZQuery1->Active() ? Selecionados(DBGrid1, ZQuery1) : std::vector<int>{};
  if (numeros.empty()) {
    ShowMessage("É necessário preencher a nova data de vencimento!");
    return;
  }
  const auto data = DataDigitada(MaskEdit1->Text());
  if (!data) {
    ShowMessage("Data de vencimento inválida! Verifique e tente novamente.");
    if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
    return;
  }
  const int ordem = ContaCorrenteForm1 ? ContaCorrenteForm1->ComboBoxOrdem->ItemIndex() : -1;
  AlterarVencimentos(*MD->ZConnection1, CodEmpresaAtual, numeros, *data, ordem);
  Close();
}

// ---------------------------------------------------------------- observations

TContaCorrenteObsForm1::TContaCorrenteObsForm1(TComponent* owner, int num_lancamento)
    : DialogoConta(owner, "ContaCorrenteObsForm1", "Observações", "   Observações", 520, 140),
      num_lancamento_(num_lancamento) {
  Rotulo(this, Panel1, "Observações", 12, 10);
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(12, 26, 496, 24);
  Edit1->SetCharCase(ecUpperCase);
  BitBtn1 = BotaoOk(this, Panel1, 418, 62);
  OnShow = [this](TObject*) {
    if (MD && num_lancamento_ > 0) Edit1->SetText(LeObservacao(*MD->ZConnection1, num_lancamento_));
  };
  BitBtn1->OnClick = [this](TObject*) {
    if (num_lancamento_ > 0) GravaObservacao(*MD->ZConnection1, num_lancamento_, Edit1->Text());
  };
  Created();
}

// ---------------------------------------------------------------- future entries

TContaCorrenteProrrogarVenctosForm1::TContaCorrenteProrrogarVenctosForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteProrrogarVenctosForm1", "Prorrogar Vencimentos", "   Prorrogar Vencimentos",
                   260, 130) {
  Rotulo(this, Panel1, "Dt próx. vencto", 20, 10);
  MaskEdit1 = CaixaData(this, Panel1, "MaskEdit1", 20, 26);
  BitBtn1 = BotaoOk(this, Panel1, 150, 60);
  MaskEdit1->OnExit = [this](TObject*) {
    if (DataEmBranco(MaskEdit1->EditText())) return;
    auto d = DataDigitada(MaskEdit1->Text());
    if (!d) throw ConversionError("'" + MaskEdit1->Text() + "' não é uma data válida");
    if (!(*d > Date::Today())) {
      ShowMessage("A data do vencimento deverá ser maior que a data atual!");
      if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
    }
  };
  BitBtn1->OnClick = [this](TObject*) {
    if (DataEmBranco(MaskEdit1->EditText())) return;
    auto d = DataDigitada(MaskEdit1->Text());
    if (!d || !(*d > Date::Today())) {
      ShowMessage("A data do vencimento deverá ser maior que a data atual!");
      return;
    }
    Resultado = 1;
    Close();
  };
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (Resultado == 1 && DataEmBranco(MaskEdit1->EditText())) {
      ShowMessage("É necessário preencher uma data para a prorrogação!");
      pode = false;
    }
  };
  OnShow = [this](TObject*) {
    Resultado = 0;
    MaskEdit1->SetText("");
    if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
  };
  Created();
}

TContaCorrenteFuturosForm1::TContaCorrenteFuturosForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteFuturosForm1", "Lançamentos Futuros em Conta Corrente",
                   "   Lançamentos Futuros em Conta Corrente", 820, 460) {
  SetKeyPreview(true);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(10, 10, 800, 360);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgEditing, dgMultiSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  ColunasGrade(DBGrid1, {{"DATALANC", "Data Lanç."}, {"DATAVENCTO", "Data Vencto"}, {"NUMDOCUMENTO", "N° Documento"},
                         {"DESCRICAO", "Descrição"}, {"DEBITO", "Débito"}, {"CREDITO", "Crédito"}});
  ButtonResgatar = new TButton(this, "ButtonResgatar", Panel1);
  ButtonResgatar->SetCaption("Resgatar Lançamentos");
  ButtonResgatar->SetBounds(10, 380, 180, 30);
  ButtonExcluir = new TButton(this, "ButtonExcluir", Panel1);
  ButtonExcluir->SetCaption("Excluir");
  ButtonExcluir->SetBounds(200, 380, 100, 30);
  PanelStatus = new TPanel(this, "PanelStatus", this);
  PanelStatus->SetAlign(alBottom);
  PanelStatus->SetHeight(22);
  PanelStatus->SetAlignment(taLeftJustify);
  PanelStatus->SetCaption("   F2 = Prorrogar Data de Vencimento   |");
  ButtonResgatar->OnClick = [this](TObject*) { Resgatar(); };
  ButtonExcluir->OnClick = [this](TObject*) { Excluir(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F2) Prorrogar();
  };
  OnShow = [this](TObject*) { Lista(); };
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
  Created();
}

void TContaCorrenteFuturosForm1::Lista() {
  Resultado = 0;
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  auto r = cc ? cc->RazaoEscolhida() : std::nullopt;
  if (!r || !MD) return;
  Abre(ZQuery1, SqlFuturos(cc->EmpresaAtual(), *r));
}

void TContaCorrenteFuturosForm1::Resgatar() {
  const auto numeros = ZQuery1->Active() ? Selecionados(DBGrid1, ZQuery1) : std::vector<int>{};
  if (numeros.empty()) {
    ShowMessage("É necessário selecionar um lançamento para ser resgatado!");
    return;
  }
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  auto r = cc ? cc->RazaoEscolhida() : std::nullopt;
  if (!r) return;
  const db::Value vencimento = ZQuery1->FieldByName("DataVencto")->AsVariant();
  ResgatarFuturos(*MD->ZConnection1, cc->EmpresaAtual(), *r, numeros);
  if (cc->ZQuery1->Active() && !cc->ZQuery1->Locate("DataVencto", vencimento)) cc->ZQuery1->First();
  Resultado = 1;
  Close();
}

void TContaCorrenteFuturosForm1::Excluir() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  if (!Confirmacao("Confirma a exclusão do lançamento selecionado?")) return;
  ExcluirFuturo(*MD->ZConnection1, CodEmpresaAtual, ZQuery1->FieldByName("NumLancamento")->AsInteger());
  Lista();
}

void TContaCorrenteFuturosForm1::Prorrogar() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  std::unique_ptr<TContaCorrenteProrrogarVenctosForm1> d(new TContaCorrenteProrrogarVenctosForm1(nullptr));
  d->ShowModal();
  if (d->Resultado != 1) return;
  const auto numeros = Selecionados(DBGrid1, ZQuery1);
  if (numeros.empty()) {
    ShowMessage("É necessário selecionar um ou mais lançamentos para serem resgatados!");
    return;
  }
  ProrrogarFuturos(*MD->ZConnection1, CodEmpresaAtual, numeros, *DataDigitada(d->MaskEdit1->Text()));
  Lista();
}

// ---------------------------------------------------------------- maintenance

TContaCorrenteManutForm1::TContaCorrenteManutForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteManutForm1", "Manutenção de Lançamentos", "   Manutenção de Lançamentos", 640,
                   420) {
  auto caixa = [this](const char* nome, const char* rotulo, int x, int y, int w) {
    Rotulo(this, Panel1, rotulo, x, y, w);
    auto* e = new TEdit(this, nome, Panel1);
    e->SetBounds(x, y + 16, w, 24);
    e->SetCharCase(ecUpperCase);
    return e;
  };
  Rotulo(this, Panel1, "Data Lanç.", 12, 8);
  MaskEdit1 = CaixaData(this, Panel1, "MaskEdit1", 12, 24);
  Rotulo(this, Panel1, "Data Vencto", 122, 8);
  MaskEdit2 = CaixaData(this, Panel1, "MaskEdit2", 122, 24);
  Edit1 = caixa("Edit1", "Nro. Documento", 232, 8, 180);
  Edit2 = caixa("Edit2", "Descrição", 12, 54, 400);
  Rotulo(this, Panel1, "Histórico", 420, 54);
  ComboBox1 = new TComboBox(this, "ComboBox1", Panel1);
  ComboBox1->SetBounds(420, 70, 200, 24);
  ComboBox1->SetCharCase(ecUpperCase);
  for (auto h : kHistoricos) ComboBox1->Items().Add(std::string(h));
  Edit3 = caixa("Edit3", "Valor", 12, 100, 120);
  Rotulo(this, Panel1, "Data Pagto", 142, 100);
  MaskEdit3 = CaixaData(this, Panel1, "MaskEdit3", 142, 116);
  MaskEdit3->SetEditMask("!99/99/9999;1;_");
  Edit4 = caixa("Edit4", "Valor Pagto", 252, 100, 120);
  Edit5 = caixa("Edit5", "Acréscimos", 382, 100, 120);
  CheckBox1 = new TCheckBox(this, "CheckBox1", Panel1);
  CheckBox1->SetCaption("Pagto Confirmado?");
  CheckBox1->SetBounds(12, 150, 200, 20);
  CheckBox2 = new TCheckBox(this, "CheckBox2", Panel1);
  CheckBox2->SetCaption("Lançamento PAGO?");
  CheckBox2->SetBounds(220, 150, 200, 20);
  ZQyPlano = new db::Query(this, "ZQyPlano");
  DataSourcePlano = new db::DataSource(this, "DataSourcePlano");
  DataSourcePlano->SetDataSet(ZQyPlano);
  DataSourceClientes = new db::DataSource(this, "DataSourceClientes");
  DataSourceFornecedores = new db::DataSource(this, "DataSourceFornecedores");
  auto busca = [this](const char* nome, const char* rotulo, int y, db::DataSource* fonte, const char* chave,
                      const char* campo, int largura) {
    Rotulo(this, Panel1, rotulo, 12, y, 300);
    auto* l = new TDBLookupComboBox(this, nome, Panel1);
    l->SetBounds(12, y + 16, largura, 24);
    l->SetListSource(fonte);
    l->SetKeyField(chave);
    l->SetListField(campo);
    auto* limpa = new TSpeedButton(this, std::string("Limpa") + nome, Panel1);
    limpa->SetCaption("X");
    limpa->SetBounds(16 + largura, y + 16, 26, 24);
    limpa->OnClick = [this, l](TObject*) {
      l->SetKeyValue(db::Value());
      if (l == DBLookupComboBox1) Edit6->Clear();
    };
    return l;
  };
  DBLookupComboBox1 = busca("DBLookupComboBox1", "Plano de Contas", 176, DataSourcePlano, "IDPC", "DESCRICAO", 380);
  Edit6 = new TEdit(this, "Edit6", Panel1);
  Edit6->SetBounds(430, 192, 160, 24);
  Edit6->SetReadOnly(true);
  DBLookupComboBox2 =
      busca("DBLookupComboBox2", "Associar um Cliente", 222, DataSourceClientes, "CodCliente", "Nome", 560);
  DBLookupComboBox3 = busca("DBLookupComboBox3", "Associar um Fornecedor", 268, DataSourceFornecedores,
                            "CodFornecedor", "Nome", 560);
  BitBtn1 = BotaoOk(this, Panel1, 530, 330, "Corrigir");

  for (TEdit* e : {Edit3, Edit4, Edit5})
    e->OnChange = [this, e](TObject*) {
      if (!e->Focused()) return;
      core::FormatarEdit(e, core::tfDinheiro);
      if (e == Edit4 && e->Text().empty()) e->SetText("0,00");
    };
  ComboBox1->OnExit = [this](TObject*) {
    const std::string h = text::Trim(ComboBox1->Text());
    if (h == "PAGO NO VENCTO" || h == "PAGO À VISTA") {
      MaskEdit3->SetText(MaskEdit2->Text());
      Edit4->SetText(Edit5->Text());
      Edit5->SetText("0,00");
    }
    if (h == "PAGTO ANTECIPADO") CheckBox2->SetChecked(true);
    if (auto marca = HistoricoMarcaPago(h)) CheckBox2->SetChecked(*marca);
  };
  CheckBox2->OnClick = [this](TObject*) {
    if (!CheckBox2->Focused() || !text::Trim(ComboBox1->Text()).empty()) return;
    ShowMessage("É necessário justificar um histórico!");
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
  };
  DBLookupComboBox1->OnClick = [this](TObject*) {
    const db::Value k = DBLookupComboBox1->KeyValue();
    Edit6->SetText(k.IsNull() || !ZQyPlano->Active() ? std::string()
                                                      : sql::Text(ZQyPlano->Lookup("IDPC", k, "CODIGO")));
  };
  DBLookupComboBox2->OnClick = [this](TObject*) {
    if (!DBLookupComboBox2->KeyValue().IsNull()) DBLookupComboBox3->SetKeyValue(db::Value());
  };
  DBLookupComboBox3->OnClick = [this](TObject*) {
    if (!DBLookupComboBox3->KeyValue().IsNull()) DBLookupComboBox2->SetKeyValue(db::Value());
  };
  BitBtn1->OnClick = [this](TObject*) { Corrigir(); };
  OnShow = [this](TObject*) { Preenche(); };
  OnClose = [this](TObject*, TCloseAction&) { ZQyPlano->Close(); };
  Created();
}

void TContaCorrenteManutForm1::Preenche() {
  Edit6->Clear();
  for (TDBLookupComboBox* l : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3}) l->SetKeyValue(db::Value());
  CheckBox2->SetChecked(false);
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  if (!cc || !MD || !cc->ZQuery1->Active() || cc->ZQuery1->IsEmpty()) return;
  if (MD) {
    DataSourceClientes->SetDataSet(MD->ZQuery6);
    DataSourceFornecedores->SetDataSet(MD->ZQuery7);
  }
  db::Query& q = *cc->ZQuery1;
  auto v = [&](const char* campo) { return q.FieldByName(campo)->AsVariant(); };
  auto valor = [&](const char* campo) { return v(campo).IsNull() ? 0.0 : v(campo).ToDouble(); };
  auto dinheiro = [](double x) { return number::FixedDecimal(x, 2, ','); };
  num_lancamento_ = q.FieldByName("NumLancamento")->AsInteger();
  Edit1->SetText(q.FieldByName("NumDocumento")->AsString());
  Edit2->SetText(q.FieldByName("Descricao")->AsString());
  if (valor("Debito") > 0.001) Edit3->SetText(dinheiro(valor("Debito")));
  if (valor("Credito") > 0.001) Edit3->SetText(dinheiro(valor("Credito")));
  Edit4->SetText(valor("ValorPagto") > 0.001 ? dinheiro(valor("ValorPagto")) : "0,00");
  Edit5->SetText(valor("Acrescimos") > 0.001 ? dinheiro(valor("Acrescimos")) : "0,00");
  const std::string confirmado = q.FieldByName("Confirmado")->AsString(), pago = q.FieldByName("Pago")->AsString();
  if (confirmado == "S" || confirmado == "N") CheckBox1->SetChecked(confirmado == "S");
  if (pago == "S" || pago == "N") CheckBox2->SetChecked(pago == "S");
  MaskEdit1->SetText(q.FieldByName("DataLanc")->AsString());
  MaskEdit2->SetText(q.FieldByName("DataVencto")->AsString());
  MaskEdit3->SetText(q.FieldByName("DataPagto")->AsString());
  ComboBox1->SetText(q.FieldByName("Historico")->AsString());
  std::string s = "SELECT IDPC, CODIGO, DESCRICAO, TIPO FROM CadCodPlanoContas";
  if (cc->Modo() == ModoExibicao::Despesas) s += " WHERE Tipo = 'D' ORDER BY Codigo";
  if (cc->Modo() == ModoExibicao::Receitas) s += " WHERE Tipo = 'C' ORDER BY Codigo";
  Abre(ZQyPlano, {s, {}});
  if (!ZQyPlano->IsEmpty() && !v("IdPC").IsNull()) {
    Edit6->SetText(sql::Text(ZQyPlano->Lookup("IDPC", v("IdPC"), "CODIGO")));
    DBLookupComboBox1->SetKeyValue(v("IdPC"));
  }
  DBLookupComboBox2->SetKeyValue(v("NumeroCli"));
  DBLookupComboBox3->SetKeyValue(v("CodFornecedor"));
  if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
}

void TContaCorrenteManutForm1::Corrigir() {
  const auto lanc = DataDigitada(MaskEdit1->Text());
  const auto venc = DataDigitada(MaskEdit2->Text());
  const auto valor = convert::TryParseFloat(Edit3->Text());
  // A date that is no date and a value that is no amount count as empty.
  if (const std::string faltam = FaltaPreencher("É necessário preencher todos os campos!",
                                                 {{lanc ? "x" : "", "Data Lanç."},
                                                  {venc ? "x" : "", "Data Vencto"},
                                                  {Edit2->Text(), "Descrição"},
                                                  {valor && *valor > 0.001 ? "x" : "", "Valor"}});
      !faltam.empty()) {
    ShowMessage(faltam);
    return;
  }
  std::optional<Date> pagto;
  if (!DataEmBranco(MaskEdit3->EditText())) {
    pagto = DataDigitada(MaskEdit3->Text());
    if (!pagto) {
      ShowMessage("Data de pagamento inválida! Verifique e tente novamente.");
      return;
    }
  }
  Correcao k;
  k.empresa = CodEmpresaAtual;
  k.num_lancamento = num_lancamento_;
  k.DataLanc = *lanc;
  k.DataVencto = *venc;
  k.DataPagto = pagto;
  k.NumDocumento = text::Trim(Edit1->Text());
  k.Descricao = text::Trim(Edit2->Text());
  k.Historico = text::Trim(ComboBox1->Text());
  k.Valor = TextoParaDecimal(Edit3->Text(), 2);
  k.ValorPagto = TextoParaDecimal(Edit4->Text().empty() ? "0" : Edit4->Text(), 2);
  k.Acrescimos = TextoParaDecimal(Edit5->Text().empty() ? "0" : Edit5->Text(), 2);
  k.Confirmado = CheckBox1->Checked();
  k.Pago = CheckBox2->Checked();
  auto chave = [](TDBLookupComboBox* b) -> std::optional<int> {
    if (b->KeyValue().IsNull()) return std::nullopt;
    return static_cast<int>(b->KeyValue().ToInt64());
  };
  k.IdPC = chave(DBLookupComboBox1);
  k.NumeroCli = chave(DBLookupComboBox2);
  k.CodFornecedor = chave(DBLookupComboBox3);
  k.usuario = UsuarioLogado;
  k.computador = NomeComputador();
  if (!CorrigirLancamento(*MD->ZConnection1, k)) {
    ShowMessage("O sistema não foi capaz de encontrar o lançamento correspondente para fazer a correção!");
    return;
  }
  Close();
}

// ---------------------------------------------------------------- transfer

TContaCorrenteTransfLancForm1::TContaCorrenteTransfLancForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteTransfLancForm1", "Transferir Lançamentos de Conta Corrente",
                   "   Transferir Lançamentos de Conta Corrente", 900, 560) {
  SetKeyPreview(true);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DataSourceBancos = new db::DataSource(this, "DataSourceBancos");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(10, 10, 880, 300);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgMultiSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  ColunasGrade(DBGrid1, {{"DATALANC", "Data Lanç."}, {"DATAVENCTO", "Data Vencto"}, {"DATAPAGTO", "Data Pagto"},
                         {"NUMDOCUMENTO", "N° Documento"}, {"DESCRICAO", "Descrição"}, {"DEBITO", "Débito"},
                         {"CREDITO", "Crédito"}});
  Label1 = Rotulo(this, Panel1, "", 10, 316, 400);
  Label2 = Rotulo(this, Panel1, "", 10, 334, 300);
  Label3 = Rotulo(this, Panel1, "", 320, 334, 300);
  Label4 = Rotulo(this, Panel1, "SALDO INICIAL + CRÉDITO - DÉBITO = SALDO FINAL", 10, 352, 400);
  Label5 = Rotulo(this, Panel1, "", 420, 352, 200);
  auto* tipo = new TGroupBox(this, "GroupBox1", Panel1);
  tipo->SetCaption("TIPO DE LANÇAMENTO");
  tipo->SetBounds(10, 376, 300, 110);
  RadioButtonBanco = Opcao(this, tipo, "RadioButtonBanco", "Lançamento por Banco", 10, 18, 280);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", tipo);
  DBLookupComboBox1->SetBounds(10, 42, 280, 24);
  DBLookupComboBox1->SetListSource(DataSourceBancos);
  DBLookupComboBox1->SetKeyField("NumBanco");
  DBLookupComboBox1->SetListField("Banco");
  RadioButtonLivre = Opcao(this, tipo, "RadioButtonLivre", "Lançamento Livre", 10, 74, 280);
  auto* para = new TGroupBox(this, "GroupBox2", Panel1);
  para->SetCaption("TRANSFERIR PARA");
  para->SetBounds(320, 376, 260, 70);
  Rotulo(this, para, "Mês desejado", 10, 16, 110);
  ComboBoxMes = new TComboBox(this, "ComboBoxMes", para);
  ComboBoxMes->SetBounds(10, 34, 100, 24);
  for (int m = 1; m <= 12; ++m) ComboBoxMes->Items().Add((m < 10 ? "0" : "") + std::to_string(m));
  Rotulo(this, para, "Ano desejado", 130, 16, 110);
  ComboBoxAno = new TComboBox(this, "ComboBoxAno", para);
  ComboBoxAno->SetBounds(130, 34, 110, 24);
  for (int a = 2018; a <= 2030; ++a) ComboBoxAno->Items().Add(std::to_string(a));
  auto* antec = new TGroupBox(this, "GroupBox3", Panel1);
  antec->SetCaption("ANTECIPAÇÃO CRÉDITO");
  antec->SetBounds(590, 376, 300, 70);
  Rotulo(this, antec, "% para Antecipação", 10, 16);
  EditPercentual = new TEdit(this, "EditPercentual", antec);
  EditPercentual->SetBounds(10, 34, 120, 24);
  CheckBoxFuturo = new TCheckBox(this, "CheckBoxFuturo", Panel1);
  CheckBoxFuturo->SetCaption("Lançar para lançamentos futuros");
  CheckBoxFuturo->SetBounds(320, 456, 280, 20);
  CheckBoxPago = new TCheckBox(this, "CheckBoxPago", Panel1);
  CheckBoxPago->SetCaption("Transferir Lançamento(s) PAGO?");
  CheckBoxPago->SetBounds(320, 478, 280, 20);
  BitBtn1 = BotaoOk(this, Panel1, 800, 470);
  auto* status = new TPanel(this, "PanelStatus", this);
  status->SetAlign(alBottom);
  status->SetHeight(22);
  status->SetAlignment(taLeftJustify);
  status->SetCaption("   F7 = Limpar Formulário   |");
  RadioButtonBanco->OnClick = [this](TObject*) {
    DBLookupComboBox1->SetKeyValue(db::Value());
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Open();
  };
  RadioButtonLivre->OnClick = [this](TObject*) { DBLookupComboBox1->SetKeyValue(db::Value()); };
  BitBtn1->OnClick = [this](TObject*) { Ok(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F7) Prepara();
  };
  OnShow = [this](TObject*) {
    if (MD_Tb_Cad) DataSourceBancos->SetDataSet(MD_Tb_Cad->ZTbCadBancos);
    Prepara();
  };
  OnClose = [this](TObject*, TCloseAction&) {
    ZQuery1->Close();
    if (MD_Tb_Cad && !MD_Tb_Cad->ZTbCadBancos->Active()) MD_Tb_Cad->ZTbCadBancos->Open();
  };
  Created();
}

void TContaCorrenteTransfLancForm1::Prepara() {
  EditPercentual->Clear();
  ComboBoxMes->SetText("");
  ComboBoxAno->SetText("");
  for (TLabel* l : {Label1, Label2, Label3, Label5}) l->SetCaption("");
  CheckBoxFuturo->SetChecked(false);
  CheckBoxPago->SetChecked(false);
  RadioButtonBanco->SetChecked(false);
  RadioButtonLivre->SetChecked(false);
  DBLookupComboBox1->SetKeyValue(db::Value());
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  auto r = cc ? cc->RazaoEscolhida() : std::nullopt;
  auto p = cc ? cc->PeriodoAtual() : std::nullopt;
  if (!r || !p) return;
  Abre(ZQuery1, SqlTransferiveis(cc->EmpresaAtual(), r->NumBanco, p->first, p->second, cc->ComboBoxOrdem->ItemIndex()));
  Label1->SetCaption(cc->LabelSaldo->Caption());
  double debitos = 0, creditos = 0, saldo = 0;
  for (ZQuery1->First(); !ZQuery1->Eof(); ZQuery1->Next()) {
    debitos = AplicaLancamento(debitos, 0, ZQuery1->FieldByName("Debito")->AsFloat());
    creditos = AplicaLancamento(creditos, 0, ZQuery1->FieldByName("Credito")->AsFloat());
    saldo = ZQuery1->FieldByName("Saldo")->AsFloat();
  }
  Label2->SetCaption("Total de Débitos R$ " + FormataValor(debitos));
  Label3->SetCaption("Total de Créditos R$ " + FormataValor(creditos));
  Label5->SetCaption("R$ " + FormataValor(saldo));
}

void TContaCorrenteTransfLancForm1::Ok() {
  const bool destino = RadioButtonLivre->Checked() || !DBLookupComboBox1->KeyValue().IsNull();
  if (!destino || text::Trim(ComboBoxMes->Text()).empty() || text::Trim(ComboBoxAno->Text()).empty()) return;
  const auto numeros = ZQuery1->Active() ? Selecionados(DBGrid1, ZQuery1) : std::vector<int>{};
  if (numeros.empty()) {
    ShowMessage("É necessário selecionar um lançamento para ser transferido!");
    return;
  }
  const auto mes = convert::TryParseInteger(text::Trim(ComboBoxMes->Text()));
  const auto ano = convert::TryParseInteger(text::Trim(ComboBoxAno->Text()));
  if (!mes || !ano || *mes < 1 || *mes > 12 || *ano < 1900 || *ano > 9999) {
    ShowMessage("Mês ou ano inválido! Verifique e tente novamente.");
    return;
  }
  Transferencia t;
  t.empresa = CodEmpresaAtual;
  if (RadioButtonLivre->Checked()) {
    t.destino = Razao::Livre();
  } else if (auto b = BancoCadastrado(*MD->ZConnection1, static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64()))) {
    t.destino = *b;
  } else {
    return;
  }
  t.mes = static_cast<int>(*mes);
  t.ano = static_cast<int>(*ano);
  t.futuro = CheckBoxFuturo->Checked();
  t.pago = CheckBoxPago->Checked();
  if (!text::Trim(EditPercentual->Text()).empty()) {
    auto pct = convert::TryParseFloat(text::Trim(EditPercentual->Text()));
    if (!pct) {
      ShowMessage("Percentual inválido! Verifique e tente novamente.");
      return;
    }
    t.percentual = *pct;
  }
  t.hoje = Date::Today();
  TransferirLancamentos(*MD->ZConnection1, t, numeros);
  Prepara();
}

// ---------------------------------------------------------------- accumulated

TContaCorrenteBalancoForm1::TContaCorrenteBalancoForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteBalancoForm1", "Lançamentos Acumulados em Conta Corrente",
                   "   Lançamentos Acumulados em Conta Corrente", 640, 520) {
  SetKeyPreview(true);
  auto* g = new TGroupBox(this, "GroupBox1", Panel1);
  g->SetCaption("LANÇAMENTOS");
  g->SetBounds(10, 6, 620, 70);
  RadioButtonCredito = Opcao(this, g, "RadioButtonCredito", "Lançamentos de Crédito", 10, 18, 200);
  RadioButtonDebito = Opcao(this, g, "RadioButtonDebito", "Lançamentos de Débito", 210, 18, 200);
  RadioButtonTodos = Opcao(this, g, "RadioButtonTodos", "Todos os Lançamentos", 410, 18, 200);
  CheckBoxSaldo = new TCheckBox(this, "CheckBoxSaldo", g);
  CheckBoxSaldo->SetCaption("Exibir Saldo");
  CheckBoxSaldo->SetBounds(10, 42, 200, 20);
  Label1 = Rotulo(this, Panel1, "", 10, 82, 600);
  Grade = new TStringGrid(this, "Grade", Panel1);
  Grade->SetBounds(10, 100, 620, 300);
  Rotulo(this, Panel1, "Total Débitos", 10, 406);
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(10, 422, 150, 24);
  Edit1->SetReadOnly(true);
  Rotulo(this, Panel1, "Total Créditos", 170, 406);
  Edit2 = new TEdit(this, "Edit2", Panel1);
  Edit2->SetBounds(170, 422, 150, 24);
  Edit2->SetReadOnly(true);
  ButtonImprimir = new TButton(this, "ButtonImprimir", Panel1);
  ButtonImprimir->SetCaption("Imprimir");
  ButtonImprimir->SetBounds(530, 420, 100, 28);
  auto* status = new TPanel(this, "PanelStatus", this);
  status->SetAlign(alBottom);
  status->SetHeight(22);
  status->SetAlignment(taLeftJustify);
  status->SetCaption("   F7 = Limpar Formulário   |");
  RadioButtonCredito->OnClick = [this](TObject*) { tipo_ = 0, Carrega(); };
  RadioButtonDebito->OnClick = [this](TObject*) { tipo_ = 1, Carrega(); };
  RadioButtonTodos->OnClick = [this](TObject*) { tipo_ = 2, Carrega(); };
  CheckBoxSaldo->OnClick = [this](TObject*) {
    if (tipo_ >= 0) Carrega();
  };
  ButtonImprimir->OnClick = [this](TObject*) { Imprimir(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_F7) Reinicia();
  };
  OnShow = [this](TObject*) { Reinicia(); };
  Created();
}

void TContaCorrenteBalancoForm1::Reinicia() {
  linhas_.clear();
  tipo_ = -1;
  Edit1->Clear();
  Edit2->Clear();
  Label1->SetCaption("");
  CheckBoxSaldo->SetChecked(false);
  for (TRadioButton* r : {RadioButtonCredito, RadioButtonDebito, RadioButtonTodos}) r->SetChecked(false);
  Grade->SetRowCount(1);
}

void TContaCorrenteBalancoForm1::Carrega() {
  Edit1->Clear();
  Edit2->Clear();
  linhas_.clear();
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  const bool saldo = CheckBoxSaldo->Checked();
  Label1->SetCaption(saldo && cc ? "Vigência " + std::to_string(cc->MesTrabalho().mes) + "/" +
                                       std::to_string(cc->MesTrabalho().ano) + " - " + cc->LabelSaldo->Caption()
                                 : "");
  std::vector<LancamentoDia> dias;
  if (cc && cc->ZQuery1->Active()) {
    db::Query& q = *cc->ZQuery1;
    const db::Bookmark marca = q.GetBookmark();
    for (q.First(); !q.Eof(); q.Next())
      dias.push_back({q.FieldByName("DataVencto")->AsVariant().ToDate(), q.FieldByName("Debito")->AsFloat(),
                      q.FieldByName("Credito")->AsFloat(), q.FieldByName("Saldo")->AsFloat()});
    if (q.BookmarkValid(marca)) q.GotoBookmark(marca);
  }
  const TipoAcumulado tipo = tipo_ == 0 ? TipoAcumulado::Credito : tipo_ == 1 ? TipoAcumulado::Debito
                                                                             : TipoAcumulado::Todos;
  const Acumulado a = Acumula(dias, tipo);
  const int colunas = saldo ? 4 : 3;
  Grade->SetColCount(colunas);
  Grade->SetRowCount(static_cast<int>(a.linhas.size()) + 1);
  Grade->SetFixedRows(1);
  const char* titulos[] = {"Data Vencto", "Débito", "Crédito", "Saldo"};
  for (int c = 0; c < colunas; ++c) Grade->SetCells(c, 0, titulos[c]);
  int row = 1;
  for (const auto& l : a.linhas) {
    std::vector<std::string> celulas = {convert::FormatDate(l.vencimento), number::FixedDecimal(l.debito, 2, ','),
                                        number::FixedDecimal(l.credito, 2, ',')};
    if (saldo) celulas.push_back(number::FixedDecimal(l.saldo, 2, ','));
    for (int c = 0; c < colunas; ++c) Grade->SetCells(c, row, celulas[static_cast<size_t>(c)]);
    linhas_.push_back(std::move(celulas));
    ++row;
  }
  if (tipo != TipoAcumulado::Debito) Edit2->SetText(FormataValor(a.total_creditos));
  if (tipo != TipoAcumulado::Credito) Edit1->SetText(FormataValor(a.total_debitos));
}

report::Document TRelatBalancoLancForm1::Documento() const {
  std::vector<double> saldos;
  for (const auto& l : linhas)
    if (l.size() > 3) saldos.push_back(convert::TryParseFloat(l[3]).value_or(0));
  const auto cores = CoresSaldo(saldos);
  report::BandReport r;
  r.info.title = "Relatório de Lançamentos Acumulados";
  r.rows = static_cast<int>(linhas.size());
  const report::Font titulo{"Arial", 12, true}, normal{"Arial", 9}, negrito{"Arial", 9, true};
  const double w = r.ContentWidth();
  r.Add(report::BandKind::Title, "Titulo", saldo ? 30 : 24, [=](report::BandPainter& p, report::BandCtx&) {
    p.Text({0, 0, w, 7}, titulo, "Relatório de Lançamentos Acumulados", report::Align::Center);
    p.Text({0, 9, w, 5}, normal, saldo ? periodo : tipo);
    p.Text({0, 15, w, 5}, normal, saldo ? tipo : periodo);
    if (saldo) p.Text({0, 21, w, 5}, normal, cabecalho);
  });
  const int colunas = saldo ? 4 : 3;
  const double largura = w / colunas;
  r.Add(report::BandKind::ColumnHeader, "Colunas", 7, [=](report::BandPainter& p, report::BandCtx&) {
    const char* t[] = {"Data Vencto", "Débito", "Crédito", "Saldo"};
    for (int c = 0; c < colunas; ++c) p.Text({c * largura, 1, largura - 2, 5}, negrito, t[c], report::Align::Right);
    p.HLine(0, 6.5, w);
  });
  r.Add(report::BandKind::Detail, "Linha", 5.5, [=](report::BandPainter& p, report::BandCtx& ctx) {
    const auto& l = linhas[static_cast<size_t>(ctx.row)];
    for (int c = 0; c < colunas; ++c) {
      report::Rgb cor = report::kBlack;
      if (c == 3) cor = cores[static_cast<size_t>(ctx.row)] == CorSaldo::Vermelho ? 0xFF0000
                       : cores[static_cast<size_t>(ctx.row)] == CorSaldo::Verde    ? 0x008000
                                                                                   : report::kBlack;
      p.Text({c * largura, 0.5, largura - 2, 5}, normal, l[static_cast<size_t>(c)], report::Align::Right,
             report::VAlign::Top, cor);
    }
  });
  r.Add(report::BandKind::Summary, "Totais", 10, [=](report::BandPainter& p, report::BandCtx&) {
    p.HLine(0, 1, w);
    p.Text({largura, 3, largura - 2, 5}, negrito, total_debitos, report::Align::Right);
    p.Text({2 * largura, 3, largura - 2, 5}, negrito, total_creditos, report::Align::Right);
  });
  return r.Build();
}

TRelatBalancoLancForm1 TContaCorrenteBalancoForm1::Relatorio() const {
  std::string periodo = "Despesas e Receitas baseada no período de ";
  if (core::PeriodoForm1)
    periodo += core::PeriodoForm1->MaskEdit1->Text() + " até " + core::PeriodoForm1->MaskEdit2->Text();
  const char* kTipos[] = {"Lançamentos de Crédito", "Lançamentos de Débito", "Todos os Lançamentos"};
  return {CheckBoxSaldo->Checked(), periodo, tipo_ >= 0 ? kTipos[tipo_] : "", Label1->Caption(), Edit1->Text(),
          Edit2->Text(), linhas_};
}

void TContaCorrenteBalancoForm1::Imprimir(const std::string& pdf) {
  if (tipo_ < 0) return;
  const report::Document doc = Relatorio().Documento();
  if (!pdf.empty()) {
    report::WritePdfFile(doc, pdf);
    return;
  }
  report::PreviewOptions o;
  o.caption = "Relatório de Lançamentos Acumulados";
  report::ShowPreview(doc, o);
}

// ---------------------------------------------------------------- locate

TContaCorrenteLocalizarForm1::TContaCorrenteLocalizarForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteLocalizarForm1", "Localizar Conta Corrente", "   Localizar Conta Corrente", 860,
                   500) {
  auto* g = new TGroupBox(this, "GroupBox1", Panel1);
  g->SetCaption("LOCALIZAR POR");
  g->SetBounds(10, 6, 840, 50);
  RadioButtonDescricao = Opcao(this, g, "RadioButtonDescricao", "Descrição", 10, 20, 140);
  RadioButtonDocumento = Opcao(this, g, "RadioButtonDocumento", "Nro. Documento", 160, 20, 140);
  RadioButtonDespesa = Opcao(this, g, "RadioButtonDespesa", "Valor (Desp.)", 320, 20, 140);
  RadioButtonReceita = Opcao(this, g, "RadioButtonReceita", "Valor (Rec.)", 480, 20, 140);
  RadioButtonNumero = Opcao(this, g, "RadioButtonNumero", "Nº Lançamento", 640, 20, 140);
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(10, 64, 600, 24);
  Edit1->SetCharCase(ecUpperCase);
  ButtonPesquisar = new TButton(this, "ButtonPesquisar", Panel1);
  ButtonPesquisar->SetCaption("Pesquisar");
  ButtonPesquisar->SetBounds(620, 62, 110, 28);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(10, 96, 840, 330);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  ColunasGrade(DBGrid1, {{"NumLancamento", "Nº Lançamento"}, {"Banco", "Banco"}, {"DataVencto", "Data Vencto"},
                         {"NumDocumento", "N° Documento"}, {"Descricao", "Descrição"}, {"Debito", "Débito"},
                         {"Credito", "Crédito"}});
  DBGrid1->DefaultDrawing = false;
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    TCanvas* cv = DBGrid1->Canvas();
    cv->Brush.Color = core::AjustaCorTema(16382190);
    if (st.count(TGridDrawFlag::gdSelected)) {
      cv->Font.SetStyle({fsBold});
      cv->Font.SetSize(8);
    }
    DBGrid1->DefaultDrawColumnCell(r, col, c, st);
  };
  BitBtn1 = BotaoOk(this, Panel1, 760, 436);
  Edit1->OnKeyPress = [this](TObject*, wchar_t& key) {
    if (!RadioButtonDespesa->Checked() && !RadioButtonReceita->Checked()) return;
    if ((key >= L'0' && key <= L'9') || key == 8) return;
    key = 0;
    ShowMessage("Digite apenas números!");
  };
  ButtonPesquisar->OnClick = [this](TObject*) { Pesquisar(); };
  BitBtn1->OnClick = [this](TObject*) { Ok(); };
  OnShow = [this](TObject*) {
    ZQuery1->Close();
    Edit1->Clear();
    for (TRadioButton* r : {RadioButtonDocumento, RadioButtonDescricao, RadioButtonDespesa, RadioButtonReceita})
      r->SetChecked(false);
  };
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
  Created();
}

void TContaCorrenteLocalizarForm1::Pesquisar() {
  const std::string texto = text::Trim(Edit1->Text());
  std::optional<Busca> tipo;
  if (RadioButtonDocumento->Checked())
    tipo = Busca::Documento;
  else if (RadioButtonDescricao->Checked())
    tipo = Busca::Descricao;
  else if (RadioButtonDespesa->Checked() && !texto.empty())
    tipo = Busca::ValorDespesa;
  else if (RadioButtonReceita->Checked() && !texto.empty())
    tipo = Busca::ValorReceita;
  else if (RadioButtonNumero->Checked())
    tipo = Busca::Numero;
  if (!tipo || !MD) return;
  if ((*tipo == Busca::ValorDespesa || *tipo == Busca::ValorReceita) && !convert::TryParseFloat(texto)) {
    ShowMessage("Digite apenas números!");
    return;
  }
  Abre(ZQuery1, SqlLocalizar(CodEmpresaAtual, *tipo, texto));
}

void TContaCorrenteLocalizarForm1::Ok() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  TContaCorrenteForm1* cc = ContaCorrenteForm1;
  if (!cc) return;
  const Date venc = ZQuery1->FieldByName("DataVencto")->AsVariant().ToDate();
  const int numero = ZQuery1->FieldByName("NumLancamento")->AsInteger();
  const int banco = ZQuery1->FieldByName("NumBanco")->AsInteger();
  const Periodo p = PeriodoDoMes({venc.month, venc.year});
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  periodo->MaskEdit1->SetText(p.inicio);
  periodo->MaskEdit2->SetText(p.fim);
  cc->Label11->SetCaption(p.inicio);
  cc->MostraTitulo("RECEITAS E DESPESAS BASEADO NO PERÍODO DE " + p.inicio + " À " + p.fim);
  if (banco == BANCO_LANCAMENTO_LIVRE) {
    cc->RadioButtonLivre->SetChecked(true);
    cc->AtualizaLivre();
  } else {
    if (!cc->RadioButtonBanco->Checked()) cc->RadioButtonBanco->SetChecked(true);
    cc->AtualizaBanco();
  }
  cc->Reposiciona(numero);
  Close();
}

// ---------------------------------------------------------------- expense or revenue

TContaCorrenteMenuSelectDespRecForm1::TContaCorrenteMenuSelectDespRecForm1(TComponent* owner)
    : DialogoConta(owner, "ContaCorrenteMenuSelectDespRecForm1", "Menu Selecionar", "   Menu Selecionar", 300, 140) {
  auto* g = new TGroupBox(this, "GroupBox1", Panel1);
  g->SetCaption("SELECIONE UMA OPÇÃO");
  g->SetBounds(10, 6, 280, 50);
  RadioButtonDespesas = Opcao(this, g, "RadioButtonDespesas", "Despesas", 10, 20, 120);
  RadioButtonReceitas = Opcao(this, g, "RadioButtonReceitas", "Receitas", 140, 20, 120);
  BitBtn1 = BotaoOk(this, Panel1, 200, 70);
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  Created();
}

TContaCorrenteSelectNomeForm1::TContaCorrenteSelectNomeForm1(TComponent* owner, const std::string& nome,
                                                             const std::string& legenda, const std::string& rotulo)
    : DialogoConta(owner, nome, legenda, "   " + legenda, 380, 130) {
  Rotulo(this, Panel1, rotulo, 12, 10);
  ComboBox1 = new TComboBox(this, "ComboBox1", Panel1);
  ComboBox1->SetBounds(12, 26, 356, 24);
  ComboBox1->SetStyle(csDropDownList);
  BitBtn1 = BotaoOk(this, Panel1, 278, 62);
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnShow = [this](TObject*) {
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
  };
  Created();
}

std::optional<DespesaReceita> SelecionaDespesaReceita(TComponent* owner) {
  bool despesas = false, receitas = false;
  {
    std::unique_ptr<TContaCorrenteMenuSelectDespRecForm1> menu(new TContaCorrenteMenuSelectDespRecForm1(owner));
    menu->ShowModal();
    despesas = menu->RadioButtonDespesas->Checked();
    receitas = menu->RadioButtonReceitas->Checked();
  }
  if ((!despesas && !receitas) || !MD) return std::nullopt;
  const auto linhas = sql::All(*MD->ZConnection1, despesas ? "SELECT CodDespesa, Despesa FROM CadDespesas ORDER BY Despesa"
                                                           : "SELECT CodReceita, Receita FROM CadReceitas ORDER BY Receita");
  std::unique_ptr<TContaCorrenteSelectNomeForm1> f;
  if (despesas)
    f.reset(new TContaCorrenteSelectDespesasForm1(owner));
  else
    f.reset(new TContaCorrenteSelectReceitasForm1(owner));
  for (const auto& l : linhas) f->ComboBox1->Items().Add(sql::Text(l[1]));
  f->ShowModal();
  const int i = f->ComboBox1->ItemIndex();
  if (i < 0 || i >= static_cast<int>(linhas.size())) return std::nullopt;
  // Of two equal names the first in name order gives the code.
  for (const auto& l : linhas)
    if (sql::Text(l[1]) == f->ComboBox1->Text()) return DespesaReceita{sql::Text(l[0]), sql::Text(l[1])};
  return std::nullopt;
}

}  // namespace quinvo::finance
