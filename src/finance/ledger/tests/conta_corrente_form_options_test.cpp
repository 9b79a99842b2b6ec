// The current-account window's accumulated tables and their prints, the
// search, the options menu with its registries, the observations, the
// exports and the settings.
#include <QApplication>
#include <QMouseEvent>
#include <cmath>

#include "core/data/md.h"
#include "core/tabledata/table_modules.h"
#include "finance/ledger/tests/conta_corrente_form_fixture.h"

namespace quinvo::finance {
namespace {

TEST_F(ContaCorrenteFormTest, AccumulatedByDayAndItsPrint) {
  ScriptedDialogs s;
  for (int i = 0; i < 3; ++i) Lanca({2025, 3, 10}, 0, 100);
  Lanca({2025, 3, 11}, 25, 0);
  Abre();
  EscolheBanco5();
  t::Key(f, VK_F2);
  s.Modal<TContaCorrenteBalancoForm1>([&](TContaCorrenteBalancoForm1& d) {
    EXPECT_TRUE(d.RadioButtonCredito->Focused());
    EXPECT_FALSE(d.RadioButtonCredito->Checked());
    // On show the grid with the balance is in front, with its titles.
    ASSERT_EQ(d.GradeNaFrente(), d.GradeSaldo);
    EXPECT_EQ(d.GradeSaldo->Cells(3, 0), "Saldo");
    t::Click(d.RadioButtonCredito);
    // Only the chosen side is summed: the debit column stays empty, a day of debits only
    // shows 0 credit.
    EXPECT_EQ(d.Linhas(), (std::vector<std::vector<std::string>>{{"10/03/2025", "", "300,00"},
                                                                  {"11/03/2025", "", "0,00"}}));
    EXPECT_EQ(d.GradeNaFrente(), d.Grade);
    EXPECT_EQ(d.Grade->ColCount(), 3);
    EXPECT_EQ(d.Grade->Cells(1, 1), "");
    EXPECT_EQ(d.Edit2->Text(), "300,00");
    t::Tick(d.CheckBoxSaldo);
    EXPECT_EQ(d.Label1->Caption(), "Vigência 3/2025 - Saldo Inicial = R$ 0,00");
    EXPECT_EQ(d.GradeNaFrente(), d.GradeSaldo);
    EXPECT_EQ(d.Linhas()[1][3], "275,00");
    EXPECT_EQ(d.GradeSaldo->Cells(3, 2), "275,00");
    // The lines live in the station's work table, emptied again on close.
    db::Table& balanco = *MD_SQLite->Tabela("Balanco");
    ASSERT_TRUE(balanco.Active());
    EXPECT_EQ(balanco.RecordCount(), 2);
    ASSERT_TRUE(balanco.Locate("CodEmpresa;DataVencto", {db::Value(1LL), db::Value(Date{2025, 3, 10})}));
    EXPECT_EQ(balanco.FieldByName("Credito")->AsFloat(), 300);
    EXPECT_TRUE(balanco.FieldByName("Debito")->IsNull());
    EXPECT_EQ(MD_SQLite->Query1->SQL.Text(), "");
    Screen(&d, "ContaCorrenteBalancoForm1");
    d.Imprimir((Output() / "Acumulado.pdf").string());
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->ButtonAcumulado));
  db::Table& balanco = *MD_SQLite->Tabela("Balanco");
  EXPECT_FALSE(balanco.Active());
  balanco.Open();
  EXPECT_EQ(balanco.RecordCount(), 0);  // the dialog leaves no rows behind
  balanco.Close();
  EXPECT_TRUE(std::filesystem::file_size(Output() / "Acumulado.pdf") > 500);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, AccumulatedChoicesRebuildTheTableAndThePrintColoursTheBalance) {
  ScriptedDialogs s;
  // Running balances -5, 0,50, 0 and 20 on four days.
  Lanca({2025, 3, 10}, 5, 0);
  Lanca({2025, 3, 11}, 0, 5.5);
  Lanca({2025, 3, 12}, 0.5, 0);
  Lanca({2025, 3, 13}, 0, 20);
  Abre();
  EscolheBanco5();
  t::Key(f, VK_F2);
  s.Modal<TContaCorrenteBalancoForm1>([&](TContaCorrenteBalancoForm1& d) {
    t::Click(d.ButtonImprimir);  // no choice yet: nothing
    t::Click(d.RadioButtonCredito);
    EXPECT_EQ(d.Edit2->Text(), "25,50");
    EXPECT_EQ(d.Edit1->Text(), "");
    t::Click(d.RadioButtonDebito);  // rebuilt from scratch: the credit total is emptied
    EXPECT_EQ(d.Edit1->Text(), "5,50");
    EXPECT_EQ(d.Edit2->Text(), "");
    EXPECT_EQ(d.Linhas().at(1), (std::vector<std::string>{"11/03/2025", "0,00", ""}));
    t::Click(d.RadioButtonTodos);
    t::Tick(d.CheckBoxSaldo);
    EXPECT_EQ(d.Edit1->Text(), "5,50");
    EXPECT_EQ(d.Edit2->Text(), "25,50");
    ASSERT_EQ(d.Linhas().size(), 4u);
    // The balance of each printed line (the fourth text after its date): red below 0, red kept up
    // to 1, black at 0, green above 1.
    const report::Document doc = d.Relatorio().Documento();
    std::vector<const report::TextOp*> textos;
    for (const auto& op : doc.pages.at(0).ops)
      if (const auto* t = std::get_if<report::TextOp>(&op)) textos.push_back(t);
    std::vector<std::pair<std::string, report::Rgb>> saldos;
    for (size_t i = 0; i + 3 < textos.size(); ++i)
      if (!textos[i]->lines.empty() && textos[i]->lines[0].rfind("/03/2025") == 2)
        saldos.emplace_back(textos[i + 3]->lines.at(0), textos[i + 3]->color);
    EXPECT_EQ(saldos, (std::vector<std::pair<std::string, report::Rgb>>{
                          {"-5,00", 0xFF0000}, {"0,50", 0xFF0000}, {"0,00", report::kBlack}, {"20,00", 0x008000}}));
    t::Key(&d, VK_F7);  // cleared, the grid with the balance in front again
    EXPECT_TRUE(d.Linhas().empty());
    EXPECT_EQ(d.GradeNaFrente(), d.GradeSaldo);
    EXPECT_EQ(d.GradeSaldo->RowCount(), 1);
    EXPECT_FALSE(d.RadioButtonTodos->Checked());
    EXPECT_FALSE(d.CheckBoxSaldo->Checked());
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->ButtonAcumulado));
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, LocateByDebitAmountAcrossLedgers) {
  ScriptedDialogs s;
  Lanca({2025, 7, 20}, 100, 0, 121128, "N", "", "L1");
  Lanca({2025, 3, 1}, 150, 0, 5, "N", "", "L2");
  Lanca({2025, 3, 2}, 150.01, 0, 5, "N", "", "L3");
  Lanca({2025, 3, 3}, 99.99, 0, 5, "N", "", "L4");
  Abre();
  s.Modal<TContaCorrenteLocalizarForm1>([&](TContaCorrenteLocalizarForm1& d) {
    EXPECT_TRUE(d.RadioButtonDescricao->Focused());
    t::Click(d.RadioButtonDespesa);
    t::Type(d.Edit1, "1a00");
    EXPECT_EQ(s.LastText(), "Digite apenas números!");
    EXPECT_EQ(d.Edit1->Text(), "100");
    t::Click(d.ButtonPesquisar);
    ASSERT_EQ(d.ZQuery1->RecordCount(), 2);
    d.ZQuery1->Last();
    EXPECT_EQ(d.ZQuery1->FieldByName("Descricao")->AsString(), "L1");
    Screen(&d, "ContaCorrenteLocalizarForm1");
    // A pasted amount that is no number: the converter's own error reaches the error box, and
    // "Digite apenas números!" stays the key filter's message.
    s.ClearLog();
    d.Edit1->SetText("1A0");
    t::Click(d.ButtonPesquisar);
    ASSERT_EQ(s.Log().size(), 1u);
    EXPECT_EQ(s.Log()[0].kind, "error");
    EXPECT_EQ(s.Log()[0].text, "\"1A0\" não é um número válido.");
    EXPECT_EQ(d.ZQuery1->RecordCount(), 2);
    d.Edit1->SetText("100");
    t::Click(d.ButtonPesquisar);
    d.ZQuery1->Last();
    t::Click(d.BitBtn1);
  });
  ASSERT_TRUE(t::Click(f->ButtonLocalizar));
  EXPECT_TRUE(f->RadioButtonLivre->Checked());
  EXPECT_EQ(core::PeriodoForm1->MaskEdit1->Text(), "01/07/2025");
  EXPECT_EQ(core::PeriodoForm1->MaskEdit2->Text(), "31/07/2025");
  EXPECT_EQ(f->MesTrabalho(), (MesAno{7, 2025}));
  EXPECT_EQ(f->Label11->Caption(), "15/03/2025");  // the working date stays today
  EXPECT_EQ(f->ZQuery1->FieldByName("Descricao")->AsString(), "L1");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, LocateByDescriptionPrefixAndAnEntryOfAnotherBank) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (6, '237', 'BRADESCO')");
  Lanca({2025, 3, 4}, 10, 0, 5, "N", "", "ALUGUEL LOJA");
  Lanca({2025, 5, 9}, 20, 0, 6, "N", "", "ALUGUEL DEPOSITO");
  Lanca({2025, 3, 2}, 30, 0, 5, "N", "", "LUZ ALUGUEL");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteLocalizarForm1>([&](TContaCorrenteLocalizarForm1& d) {
    t::Click(d.RadioButtonDescricao);
    t::Type(d.Edit1, "alug");
    t::Click(d.ButtonPesquisar);
    // A prefix search, in due-date order, across the banks.
    ASSERT_EQ(d.ZQuery1->RecordCount(), 2);
    EXPECT_EQ(d.ZQuery1->FieldByName("Descricao")->AsString(), "ALUGUEL LOJA");
    d.Edit1->SetText(" ALUG");
    t::Click(d.ButtonPesquisar);
    EXPECT_EQ(d.ZQuery1->RecordCount(), 0);  // the text is searched as typed, its blanks included
    d.Edit1->Clear();
    t::Click(d.ButtonPesquisar);
    EXPECT_EQ(d.ZQuery1->RecordCount(), 3);  // an empty text lists every entry of the company
    t::Click(d.RadioButtonDescricao);
    t::Type(d.Edit1, "alug");
    t::Click(d.ButtonPesquisar);
    d.ZQuery1->Last();  // the entry of bank 6, due in May
    t::Click(d.BitBtn1);
  });
  ASSERT_TRUE(t::Click(f->ButtonLocalizar));
  // The form keeps its own bank and shows the entry's month; the entry is not in that listing.
  EXPECT_TRUE(f->RadioButtonBanco->Checked());
  EXPECT_EQ(f->DBLookupComboBoxBanco->KeyValue().ToInt64(), 5);
  EXPECT_EQ(core::PeriodoForm1->MaskEdit1->Text(), "01/05/2025");
  EXPECT_EQ(core::PeriodoForm1->MaskEdit2->Text(), "31/05/2025");
  EXPECT_EQ(f->LabelTitulo->Caption(), "RECEITAS E DESPESAS BASEADO NO PERÍODO DE 01/05/2025 À 31/05/2025");
  EXPECT_EQ(f->ZQuery1->RecordCount(), 0);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, OptionsMenuOpensTheRegistries) {
  ScriptedDialogs s;
  Abre();
  s.Modal<TContaCorrenteMenuForm1>([&](TContaCorrenteMenuForm1& d) {
    // The title stands after three blanks, as written.
    EXPECT_EQ(d.PanelBlue->Caption(), "   Conta Corrente - Opções");
    // Placed at the side panel's width + 10 and half the form's height.
    EXPECT_EQ(d.Left(), f->PanelMenu->Width() + 10);
    EXPECT_EQ(d.Top(), static_cast<int>(std::nearbyint(f->Height() / 2.0)));
    Screen(&d, "ContaCorrenteMenuForm1");
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonMenu));  // closed with "X": nothing opens
  // Without a choice the menu window stays until the mouse passes over the
  // side panel, which also resets the choice.
  EXPECT_NE(ui::Screen->FindForm("ContaCorrenteMenuForm1"), nullptr);
  f->OpcaoMenu = 3;
  {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), f->PanelMenu->Handle()->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f->PanelMenu->Handle(), &move);
  }
  EXPECT_EQ(ui::Screen->FindForm("ContaCorrenteMenuForm1"), nullptr);
  EXPECT_EQ(f->OpcaoMenu, 0);
  s.Modal<TContaCorrenteMenuForm1>([&](TContaCorrenteMenuForm1& d) { t::Click(d.Botoes[0]); });
  s.Modal<TCadBancosForm1>([&](TCadBancosForm1& d) {
    // Choices 1 to 8 free the menu before their dialog opens.
    EXPECT_EQ(ui::Screen->FindForm("ContaCorrenteMenuForm1"), nullptr);
    t::Click(d.ButtonGravar);
    EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
    EXPECT_EQ(d.PanelBlue->Caption(), "   Cadastro de Bancos");
    ASSERT_EQ(d.DataSource1->DataSet(), MD_Tb_Cad->ZTbCadBancos);
    t::Type(d.Edit1, "237");
    t::Click(d.ButtonGravar);
    EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!");
    t::Type(d.Edit2, " bradesco");
    t::Click(d.ButtonGravar);
    EXPECT_EQ(MD_Tb_Cad->ZTbCadBancos->RecordCount(), 2);
    EXPECT_EQ(d.Edit1->Text(), "");
    EXPECT_TRUE(d.Edit1->Focused());
    Screen(&d, "CadBancosForm1");
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonMenu));
  // The edits' texts are stored as typed.
  EXPECT_EQ(Value("SELECT CodBanco, Banco FROM CadBancos WHERE CodBanco = '237'"), "237| BRADESCO");
  MD->ZQuery1->SQL = "SELECT 1 FROM RDB$DATABASE";
  MD->ZQuery1->Open();
  s.Modal<TContaCorrenteMenuForm1>([&](TContaCorrenteMenuForm1& d) { t::Click(d.Botoes[5]); });
  s.Modal<TCadCreditoDebitoHistoricoForm1>([&](TCadCreditoDebitoHistoricoForm1& d) {
    EXPECT_EQ(d.Tipo(), "D");
    EXPECT_EQ(d.PanelBlue->Caption(), "   Cadastro de Débito");
    EXPECT_EQ(d.LabelCodigo->Caption(), "Cód. Débito");
    t::Type(d.Edit1, "2.1.01");
    t::Type(d.Edit2, "aluguel");
    t::Click(d.ButtonGravar);
    t::Type(d.Edit1, "2.1.01");
    t::Type(d.Edit2, "outro");
    t::Click(d.ButtonGravar);
    EXPECT_EQ(s.LastText(), "Código já existente!");
    Screen(&d, "CadCreditoDebitoHistoricoForm1");
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonMenu));
  EXPECT_EQ(Value("SELECT Codigo, Descricao, Tipo FROM CadCodPlanoContas"), "2.1.01|ALUGUEL|D");

  // The chart registries leave the shared scratch query closed; the report
  // menu finds the two it builds on closed and empty.
  EXPECT_FALSE(MD->ZQuery1->Active());
  for (db::Query* q : {MD->ZQuery4, MD->ZQuery5}) {
    q->SQL = "SELECT 1 FROM RDB$DATABASE";
    q->Open();
  }

  // The report menu leaves the chosen bank chosen.
  EscolheBanco5();
  s.Modal<TContaCorrenteMenuForm1>([&](TContaCorrenteMenuForm1& d) { t::Click(d.Botoes[7]); });
  s.Modal<TContaCorrenteMenuImpForm1>([&](TContaCorrenteMenuImpForm1& d) {
    // Placed on the work area, 14 pixels above its centre.
    EXPECT_EQ(d.Top(), ui::Screen->WorkAreaTop() + (ui::Screen->WorkAreaHeight() - d.Height()) / 2 - 14);
    t::Click(d.RadioButton3);
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonMenu));
  for (db::Query* q : {MD->ZQuery4, MD->ZQuery5}) {
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->SQL.Text(), "");
  }
  EXPECT_EQ(f->DBLookupComboBoxBanco->KeyValue().ToInt64(), 5);
  s.Modal<TContaCorrenteMenuForm1>([&](TContaCorrenteMenuForm1& d) { t::Click(d.Botoes[8]); });
  s.Modal<TContaCorrenteMenuImpPCForm1>([&](TContaCorrenteMenuImpPCForm1& d) { t::CloseForm(&d); });
  ASSERT_TRUE(t::Click(f->SpeedButtonMenu));
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, RegistryDeletionsFollowTheirNames) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (6, '001', 'BANCO DO BRASIL')");
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (7, '341', 'ITAU')");
  Lanca({2025, 3, 1}, 1, 0, 5);
  auto* d = new TCadBancosForm1(nullptr);
  d->Show();
  db::Table& bancos = *MD_Tb_Cad->ZTbCadBancos;
  ASSERT_TRUE(bancos.Locate("NumBanco", db::Value(6LL)));
  // Bank 6 has the code and name of bank 5: both go, without a question, and the entry of
  // bank 5 keeps its copies.
  t::Click(d->ButtonExcluir);
  EXPECT_EQ(Column("SELECT NumBanco FROM CadBancos"), (std::vector<std::string>{"7"}));
  EXPECT_EQ(bancos.RecordCount(), 1);
  EXPECT_EQ(Value("SELECT NumBanco, Banco FROM ContaCorrente"), "5|BANCO DO BRASIL");
  EXPECT_FALSE(MD->ZQuery1->Active());
  // A cell typed over is written to its row.
  bancos.First();
  d->DBGrid1->SetCellText(0, 1, "ITAU UNIBANCO");
  bancos.CheckBrowseMode();
  EXPECT_EQ(Value("SELECT Banco FROM CadBancos"), "ITAU UNIBANCO");
  t::CloseForm(d);
  EXPECT_FALSE(bancos.Active());
  delete d;

  Exec("INSERT INTO CadDespesas (Despesa) VALUES ('LUZ')");
  Exec("INSERT INTO CadDespesas (Despesa) VALUES ('LUZ')");
  Exec("INSERT INTO CadDespesas (Despesa) VALUES ('AGUA')");
  auto* desp = new TCadDespesasForm1(nullptr);
  desp->Show();
  db::Query& despesas = *MD->ZQyCadDespesas;
  ASSERT_EQ(desp->DataSource1->DataSet(), &despesas);
  t::Click(desp->ButtonGravar);  // empty: nothing, no message
  EXPECT_EQ(Count("CadDespesas"), 3);
  despesas.Last();  // one of the two "LUZ": both go, without a question
  t::Click(desp->ButtonExcluir);
  EXPECT_EQ(Column("SELECT Despesa FROM CadDespesas"), (std::vector<std::string>{"AGUA"}));
  // A new name stays at the end of the list, where the name order would put it first.
  t::Type(desp->Edit1, "aluguel");
  t::Click(desp->ButtonGravar);
  EXPECT_EQ(desp->Edit1->Text(), "");
  despesas.Last();
  EXPECT_EQ(despesas.FieldByName("Despesa")->AsString(), "ALUGUEL");
  EXPECT_FALSE(despesas.FieldByName("CodDespesa")->IsNull());
  Screen(desp, "CadDespesasForm1");
  t::CloseForm(desp);
  delete desp;

  Exec("INSERT INTO CadReceitas (Receita) VALUES ('JUROS')");
  Exec("INSERT INTO CadReceitas (Receita) VALUES ('JUROS')");
  auto* rec = new TCadReceitasForm1(nullptr);
  rec->Show();
  t::Click(rec->ButtonGravar);  // empty: nothing, no message
  t::Type(rec->Edit1, "aluguel");
  t::Click(rec->ButtonGravar);
  EXPECT_EQ(Count("CadReceitas", "Receita = 'ALUGUEL'"), 1);
  // The revenue list is read again in name order: the new name comes first.
  db::Query& receitas = *MD->ZQyCadReceitas;
  receitas.First();
  EXPECT_EQ(receitas.FieldByName("Receita")->AsString(), "ALUGUEL");
  receitas.Next();  // one of the two "JUROS": only that one goes
  t::Click(rec->ButtonExcluir);
  EXPECT_EQ(Count("CadReceitas", "Receita = 'JUROS'"), 1);
  EXPECT_EQ(Count("CadReceitas"), 2);
  t::Type(rec->Edit1, " ");  // a blank is a text: it is stored
  t::Click(rec->ButtonGravar);
  EXPECT_EQ(Count("CadReceitas"), 3);
  Screen(rec, "CadReceitasForm1");
  t::CloseForm(rec);
  delete rec;

  auto* dep = new TCadDepartamentosForm1(nullptr);
  dep->Show();
  t::Click(dep->ButtonGravar);
  EXPECT_EQ(s.LastText(), "É necessário preencher o departamento!");
  for (const char* nome : {"vendas", "compras", "vendas"}) {
    t::Type(dep->Edit1, nome);
    t::Click(dep->ButtonGravar);
  }
  db::Table& departamentos = *MD_Tb_Cad->ZTbCadDepartamentos;
  ASSERT_EQ(dep->DataSource1->DataSet(), &departamentos);
  departamentos.First();  // one of the two "VENDAS": both go
  t::Click(dep->ButtonExcluir);
  EXPECT_EQ(Column("SELECT Departamento FROM CadDepartamentos"), (std::vector<std::string>{"COMPRAS"}));
  EXPECT_EQ(departamentos.RecordCount(), 1);
  Screen(dep, "CadDepartamentosForm1");
  t::CloseForm(dep);
  delete dep;
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, ChartRegistryListsItsKindAndTakesReducedCodes) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadCodPlanoContas (Codigo, Descricao, Tipo) VALUES ('1.01', 'VENDAS', 'C')");
  Exec("INSERT INTO CadCodPlanoContas (Codigo, Descricao, Tipo) VALUES ('2.01', 'ALUGUEL', 'D')");
  Exec("INSERT INTO CadCodPlanoContas (Codigo, Descricao, Tipo) VALUES ('3.01', 'OBS', 'H')");
  Lanca({2025, 3, 1}, 1, 0, 5);
  Exec("UPDATE ContaCorrente SET IdPC = (SELECT IdPC FROM CadCodPlanoContas WHERE Codigo = '1.01')");
  db::Query& lista = *MD_Tb_Cad->ZQyCadCodPlanoContas;
  TipoCadPlanoContas = "C";
  {
    // Mode never set: codes and descriptions; a code of another kind is no duplicate.
    std::unique_ptr<TCadCreditoDebitoHistoricoForm1> d(new TCadCreditoDebitoHistoricoForm1(nullptr));
    d->Show();
    ASSERT_EQ(d->DataSource1->DataSet(), &lista);
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(lista.FieldByName("Descricao")->AsString(), "VENDAS");
    t::Type(d->Edit1, "2.01");
    t::Type(d->Edit2, "juros");
    t::Click(d->ButtonGravar);
    EXPECT_EQ(Count("CadCodPlanoContas", "Codigo = '2.01'"), 2);
    EXPECT_EQ(Value("SELECT Tipo FROM CadCodPlanoContas WHERE Descricao = 'JUROS'"), "C");
    // The entry an entry points to goes without a question; the entry keeps its IdPC.
    const std::string idpc = Value("SELECT IdPC FROM ContaCorrente");
    lista.First();
    t::Click(d->ButtonExcluir);
    EXPECT_EQ(Count("CadCodPlanoContas", "Codigo = '1.01'"), 0);
    EXPECT_EQ(Value("SELECT IdPC FROM ContaCorrente"), idpc);
    t::CloseForm(d.get());
  }
  Exec("INSERT INTO Customizacao (ExibirPlanoContasPor) VALUES (1)");
  {
    // Mode 1: reduced codes; the reduced code 0 is stored but listed only until the form
    // opens again.
    std::unique_ptr<TCadCreditoDebitoHistoricoForm1> d(new TCadCreditoDebitoHistoricoForm1(nullptr));
    d->Show();
    EXPECT_EQ(lista.RecordCount(), 0);
    t::Type(d->Edit1, "0");
    t::Type(d->Edit2, "sem codigo");
    t::Click(d->ButtonGravar);
    EXPECT_EQ(Count("CadCodPlanoContas", "CodReduzido = 0 AND Tipo = 'C'"), 1);
    EXPECT_EQ(lista.RecordCount(), 1);
    t::Type(d->Edit1, "15");
    t::Type(d->Edit2, "juros");
    t::Click(d->ButtonGravar);
    t::Type(d->Edit1, "15");
    t::Type(d->Edit2, "outro");
    t::Click(d->ButtonGravar);
    EXPECT_EQ(s.LastText(), "Código já existente!");
    // A reduced code that is no whole number: the converter's error, no row.
    s.ClearLog();
    d->Edit1->SetText("1A");
    t::Click(d->ButtonGravar);
    ASSERT_EQ(s.Log().size(), 1u);
    EXPECT_EQ(s.Log()[0].kind, "error");
    EXPECT_EQ(s.Log()[0].text, "\"1A\" não é um número inteiro válido.");
    EXPECT_EQ(Count("CadCodPlanoContas", "Tipo = 'C' AND CodReduzido IS NOT NULL"), 2);
    t::CloseForm(d.get());
    d->Show();  // opened again: the reduced code 0 is no longer listed
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(lista.FieldByName("DescCodReduzido")->AsString(), "JUROS");
    t::CloseForm(d.get());
  }
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, ObservationsKeepOneRowPerEntry) {
  ScriptedDialogs s;
  Lanca({2025, 3, 15}, 1, 0);
  Abre();
  EscolheBanco5();
  for (const char* texto : {"primeira", "segunda"})
    s.Modal<TContaCorrenteObsForm1>([&, texto](TContaCorrenteObsForm1& d) {
      d.Edit1->SetText(texto);
      t::Click(d.BitBtn1);
      Screen(&d, "ContaCorrenteObsForm1");
      t::CloseForm(&d);
    });
  t::Key(f, VK_F3);
  t::Key(f, VK_F3);
  EXPECT_EQ(Column("SELECT Observacoes FROM ContaCorrenteObs"), (std::vector<std::string>{"segunda"}));
  EXPECT_FALSE(MD_Tb->ZTbContaCorrenteObs->Active());  // open only while the dialog shows
  s.ExpectAllUsed();
}

// With nothing listed the dialog still works on the grid's current row: the
// empty row's entry number 0, read back on the next opening.
TEST_F(ContaCorrenteFormTest, ObservationOnAnEmptyListingKeepsEntryNumberZero) {
  ScriptedDialogs s;
  Abre();
  EscolheBanco5();
  ASSERT_TRUE(f->ZQuery1->IsEmpty());
  s.Modal<TContaCorrenteObsForm1>([&](TContaCorrenteObsForm1& d) {
    EXPECT_EQ(d.Edit1->Text(), "");
    d.Edit1->SetText("SEM LANCAMENTO");
    t::Click(d.BitBtn1);
    t::CloseForm(&d);
  });
  s.Modal<TContaCorrenteObsForm1>([&](TContaCorrenteObsForm1& d) {
    EXPECT_EQ(d.Edit1->Text(), "SEM LANCAMENTO");
    t::CloseForm(&d);
  });
  t::Key(f, VK_F3);
  t::Key(f, VK_F3);
  EXPECT_EQ(Column("SELECT NumLancamento, Observacoes FROM ContaCorrenteObs"),
            (std::vector<std::string>{"0|SEM LANCAMENTO"}));
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F9ExportsTheChosenFile) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 5, 0);
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteMenuExpForm1>([&](TContaCorrenteMenuExpForm1& d) {
    Screen(&d, "ContaCorrenteMenuExpForm1");
    t::CloseForm(&d);  // "X" with nothing chosen: no export
  });
  t::Key(f, VK_F9);
  // An entry another module writes meanwhile shows once the bank-reconciliation
  // file has rebuilt the listing.
  Lanca({2025, 3, 12}, 7, 0);
  EXPECT_EQ(f->ZQuery1->RecordCount(), 1);
  s.Modal<TContaCorrenteMenuExpForm1>([&](TContaCorrenteMenuExpForm1& d) {
    t::Click(d.Opcoes[1]);
    t::Click(d.BitBtn1);
  });
  t::Key(f, VK_F9);
  EXPECT_EQ(s.LastText(), "Arquivo criado com sucesso em C:\\Quinvo\\Conta Corrente");
  EXPECT_EQ(f->ZQuery1->RecordCount(), 2);
  EXPECT_TRUE(std::filesystem::exists(paths::Sub("Conta Corrente") / "ConciliacaoBancariaContimatic_3_2025.csv"));
  // The listing's workbook is titled with the chosen bank.
  s.Modal<TContaCorrenteMenuExpForm1>([&](TContaCorrenteMenuExpForm1& d) {
    t::Click(d.Opcoes[0]);
    t::Click(d.BitBtn1);
  });
  t::Key(f, VK_F9);
  EXPECT_EQ(s.LastText(),
            "Arquivo criado com sucesso em C:\\Quinvo\\Conta Corrente com o nome ListaGeralContaCorrente.xlsx");
  const office::Sheet lista = office::ReadSpreadsheet(paths::Sub("Conta Corrente") / "ListaGeralContaCorrente.xlsx");
  EXPECT_EQ(lista.Cell(1, 1), "BANCO BANCO DO BRASIL");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, SettingsAreRecordedAndShownAgain) {
  ScriptedDialogs s;
  Exec("INSERT INTO Customizacao (CorFundoGridCC) VALUES ('Cor Clara')");
  for (int vez = 0; vez < 2; ++vez) {
    auto* d = new TContaCorrenteCustomizacaoForm1(nullptr);
    d->Show();
    if (vez == 0) {
      EXPECT_EQ(d->ComboBoxCorFundo->Text(), "Cor Clara");
      d->ComboBoxCorFundo->SetText("Cor Escura");
      d->ComboBoxAlterarCor->SetText("Fundo da Grade");
      d->ComboBoxExibirPlano->SetItemIndex(1);
      t::Click(d->ButtonGravar);
      Screen(d, "ContaCorrenteCustomizacaoForm1");
    } else {
      EXPECT_EQ(d->ComboBoxCorFundo->Text(), "Cor Escura");
      EXPECT_EQ(d->ComboBoxExibirPlano->ItemIndex(), 1);
    }
    t::CloseForm(d);
    delete d;
  }
  EXPECT_EQ(Value("SELECT AlterarCor, ExibirPlanoContasPor FROM Customizacao"), "Fundo da Grade|1");
}

}  // namespace
}  // namespace quinvo::finance
