// The main window: its folder tree, its place on the screen, the refused
// screen, the menu tree in its binding order, closing, and the idle manager.
#include <gtest/gtest.h>

#include <QAction>

#include <chrono>
#include <fstream>
#include <thread>

#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/shortcuts/shortcuts.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "platform/os/paths.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/testing/helpers.h"
#include "support/forms/backup_form.h"
#include "system_tools/forms/customizacao_form.h"
#include "shell/main/menu_tree.h"
#include "shell/main/testing/shell_fixture.h"
#include "shell/main/shell_globals.h"
#include "support/forms/backup_form.h"

namespace quinvo::shell::testing {
namespace {

using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;

class MainForm : public ShellTest {};

TEST_F(MainForm, CreationBuildsTheFolderTreeAndFitsTheWorkArea) {
  std::ofstream(paths::ExeDir() / "Atualizar.bat") << "rem sobra\r\n";
  FixaTela(1024, 768, 40);
  TMenuPrincipalForm1* f = CriaForm();
  EXPECT_EQ(f->Left(), 0);
  EXPECT_EQ(f->Top(), 0);
  EXPECT_EQ(f->Width(), 1024);
  EXPECT_EQ(f->Height(), 728);
  EXPECT_EQ(f->Label15->Width(), f->Panel1->Width() - 5);
  for (const char* p : {"Backup", "Comprovante Boletos", "Conta Corrente", "EXE", "Imagens", "Imagens Boletos",
                        "Imagens Boleto", "Firebird/WOW64", "Firebird_5_0/WOW64", "NFe", "PDF/COT_CMP", "PDF/PD_CMP",
                        "PDF/ORC_VD", "PDF/PD_VD", "PDF/Recibo", "PDF/VL_VD", "Plano de Contas", "Schemas", "SQLite",
                        "TMP", "TXT", "XML", "XML Fornecedores", "XLS"})
    EXPECT_TRUE(fs::is_directory(paths::Root() / p)) << p;
  EXPECT_FALSE(fs::exists(paths::ExeDir() / "Atualizar.bat"));

  // The maximise panel runs the creation again: the window fits after the
  // taskbar changed, a folder gone is made again, the update's batch goes.
  FixaTela(1280, 1024, 60);
  fs::remove_all(paths::Root() / "XLS");
  std::ofstream(paths::ExeDir() / "Atualizar.bat") << "rem sobra\r\n";
  ui::testing::Click(f->PanelMaximize);
  EXPECT_EQ(f->Width(), 1280);
  EXPECT_EQ(f->Height(), 964);
  EXPECT_TRUE(fs::is_directory(paths::Root() / "XLS"));
  EXPECT_FALSE(fs::exists(paths::ExeDir() / "Atualizar.bat"));
}

// The focus highlight of every form, installed by the main form's creation:
// an edit box, memo, masked box, combo or data-aware lookup entered takes
// the highlight and the one left the window colour again; another kind of
// control neither; a tracked box that goes away is forgotten.
TEST_F(MainForm, TheFocusHighlightColoursTheBoxEnteredAndRestoresTheOneLeft) {
  CriaForm();
  ScriptedDialogs s;
  TForm outra(nullptr, "Outra");
  auto* edit = new TEdit(&outra, "Edit1");
  auto* mascara = new TMaskEdit(&outra, "MaskEdit1");
  auto* memo = new TMemo(&outra, "Memo1");
  auto* combo = new TComboBox(&outra, "ComboBox1");
  auto* lookup = new TDBLookupComboBox(&outra, "DBLookupComboBox1");
  auto* caixa = new TCheckBox(&outra, "CheckBox1");
  TControl* anterior = nullptr;
  for (TControl* c : std::initializer_list<TControl*>{edit, mascara, memo, combo, lookup}) {
    SCOPED_TRACE(c->Name());
    ui::testing::FocusTo(c);
    EXPECT_EQ(c->Color(), core::kCorRealceFoco);
    if (anterior) EXPECT_EQ(anterior->Color(), clWindow);
    anterior = c;
  }
  ui::testing::FocusTo(caixa);
  EXPECT_EQ(lookup->Color(), clWindow);
  EXPECT_NE(caixa->Color(), core::kCorRealceFoco);
  ui::testing::FocusTo(edit);
  delete edit;  // the tracked box goes away: nothing is touched later
  ui::testing::FocusTo(mascara);
  EXPECT_EQ(mascara->Color(), core::kCorRealceFoco);
}

TEST_F(MainForm, OnlyAScreenOfExactly800x600IsRefused) {
  struct Caso {
    int largura, altura;
    bool recusada;
  } casos[] = {{800, 600, true}, {800, 601, false}, {801, 600, false}, {1024, 768, false}};
  for (const Caso& c : casos) EXPECT_EQ(TelaRecusada(c.largura, c.altura), c.recusada) << c.largura << "x" << c.altura;

  FixaTela(800, 600, 0);
  ScriptedDialogs s;
  EXPECT_THROW(CriaForm(), EAbort);
  EXPECT_EQ(MenuPrincipalForm1, nullptr);
  EXPECT_TRUE(s.Shown(kMensagemResolucao));
  EXPECT_EQ(terminou_, 1);

  FixaTela(800, 601, 0);
  TMenuPrincipalForm1* f = CriaForm();
  EXPECT_EQ(f->Height(), 601);
}

TEST_F(MainForm, TheStatusBarNamesOnlyTheFunctionKeysThatAct) {
  struct Restaura {
    ~Restaura() {
      for (TeclaFuncao& t : TeclasFuncao()) t.acao = nullptr;
    }
  } restaura;
  std::vector<std::string> usadas;
  for (int n : {0, 2}) TeclasFuncao()[n].acao = [&usadas, n](TObject*) { usadas.push_back(TeclasFuncao()[n].legenda); };
  CriaEmpresa(1, "EMPRESA", "FANTASIA");
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  EXPECT_EQ(f->PanelStatusBar->Caption(), "   F3 = Acesso de Usuário   |   F5 = Permissões   |");
  for (WORD k : {VK_F3, VK_F4, VK_F5, VK_F6}) ui::testing::Key(f, k);
  EXPECT_EQ(usadas, (std::vector<std::string>{"F3 = Acesso de Usuário", "F5 = Permissões"}));
  for (TeclaFuncao& t : TeclasFuncao()) t.acao = [](TObject*) {};
  EXPECT_EQ(LegendaStatus(), kLegendaStatus);
}

TEST_F(MainForm, ControlsOtherPartsUse) {
  TMenuPrincipalForm1* f = CriaForm();
  EXPECT_EQ(f->Caption(), "Menu Principal - FB");
  EXPECT_EQ(f->BorderStyle(), bsNone);
  EXPECT_TRUE(f->KeyPreview());
  EXPECT_EQ(f->PanelBlue->Caption(), std::string("   ") + kTituloPrograma);
  // No function key has its routine yet: none is named.
  EXPECT_EQ(f->PanelStatusBar->Caption(), "");
  EXPECT_EQ(f->FindComponent("Label2"), f->Label2);
  EXPECT_EQ(f->FindComponent("Label3"), f->Label3);
  EXPECT_EQ(f->FindComponent("Memo1"), f->Memo1);
  EXPECT_FALSE(f->Memo1->Visible());
  EXPECT_FALSE(f->Timer1->Enabled());
  EXPECT_EQ(f->Timer1->Interval(), 60000);
  EXPECT_FALSE(f->Timer3->Enabled());
  EXPECT_EQ(f->Timer3->Interval(), 1000);
  for (int n = 2; n <= 12; ++n) {
    auto* b = f->Find<TSpeedButton>("SpeedButton" + std::to_string(n));
    ASSERT_NE(b, nullptr) << n;
    EXPECT_EQ(b->Parent(), f->Panel2);
    EXPECT_EQ(b, f->SpeedButton(n));
    if (n > 2) EXPECT_GT(b->Top(), f->SpeedButton(n - 1)->Top());
  }
  EXPECT_FALSE(f->SpeedButton(12)->Enabled());
  // "_", "□", "X" from left to right at the right end of the title.
  EXPECT_LT(f->PanelMinimize->Left(), f->PanelMaximize->Left());
  EXPECT_LT(f->PanelMaximize->Left(), f->PanelClose->Left());
  EXPECT_EQ(f->PanelClose->Left() + f->PanelClose->Width(), f->PanelBlue->Width());
  // Under the mouse "_" and "□" turn light blue and "X" red; leaving restores the blue.
  const struct {
    TPanel* painel;
    TColor sob;
  } realces[] = {{f->PanelMinimize, RGB(169, 201, 231)}, {f->PanelMaximize, RGB(169, 201, 231)},
                 {f->PanelClose, RGB(255, 0, 0)}};
  for (const auto& r : realces) {
    r.painel->OnMouseEnter(r.painel);
    EXPECT_EQ(r.painel->Color(), core::AjustaCorTema(r.sob)) << r.painel->Name();
    r.painel->OnMouseLeave(r.painel);
    EXPECT_EQ(r.painel->Color(), core::AjustaCorTema(RGB(0, 87, 219))) << r.painel->Name();
  }
}

// The hidden memo's lines are the program's list of XML files: a folder
// listing appends the folder's names after what is there, and the memo
// empties with the list (the import screens' own paths are tested with them).
TEST_F(MainForm, TheHiddenMemoHoldsTheListedXmlFiles) {
  TMenuPrincipalForm1* f = CriaForm();
  const fs::path pasta = paths::Resolve("C:\\Quinvo\\recebidos");
  fs::create_directories(pasta / "sub");
  for (const char* nome : {"a.xml", "b.XML", "c.txt", "sub/d.xml"}) std::ofstream(pasta / nome) << "<evento/>";
  ListedXmlFiles().Clear();
  EXPECT_EQ(f->Memo1->Lines().Count(), 0);
  ListaArquivosXML(pasta / "sub", false);
  ListaArquivosXML(pasta, false);
  EXPECT_EQ(f->Memo1->Lines().ToStrings().Lines(), (std::vector<std::string>{"d.xml", "a.xml", "b.XML"}));
  ListedXmlFiles().Clear();
  EXPECT_EQ(f->Memo1->Lines().Count(), 0);
}

// Path of menu indexes to the item with this caption chain.
TMenuItem* Item(TMenuPrincipalForm1* f, std::initializer_list<int> caminho) {
  TMenuItem* it = f->MainMenu1->Items();
  for (int i : caminho) it = it->Items(i);
  return it;
}

TEST_F(MainForm, MenuTreeInItsBindingOrder) {
  TMenuPrincipalForm1* f = CriaForm();
  std::vector<std::string> barra;
  for (int i = 0; i < f->MainMenu1->Items()->Count(); ++i) barra.push_back(f->MainMenu1->Items()->Items(i)->Caption());
  EXPECT_EQ(barra, (std::vector<std::string>{"Arquivo", "Cadastros", "Financeiro e Fiscal", "Relatórios", "Compras",
                                             "Consultas", "Manutenção", "Sobre"}));
  struct Caso {
    std::initializer_list<int> caminho;
    const char* legenda;
  } casos[] = {
      {{0, 0}, "Sair"},
      {{1, 0, 1}, "Importar Dados Externos"},
      {{1, 3, 0}, "Inclusão e Manutenção"},
      {{1, 10}, "Cadastro de Vendedores"},
      {{2, 0, 1}, "Boletos"},
      {{2, 3}, "Lançamento de Vendas"},
      {{2, 4, 2}, "Inutilizar Número"},
      {{2, 4, 7, 2}, "Fiscal"},
      {{2, 4, 8, 2}, "Apenas N° Inutilizados"},
      {{2, 5}, "Apurações - ICMS | IPI | PIS | COFINS"},
      {{3, 0, 0}, "Posição dos ORÇ | PED | VALES"},
      {{3, 0, 1, 1}, "Listagem Sintética de Produtos"},
      {{3, 1, 3}, "Produtos em Qtde. Mínima"},
      {{3, 4}, "Curva A B C"},
      {{4, 1}, "Resgate"},
      {{5, 0}, "Catálogo Telefônico de Clientes e Fornecedores"},
      {{6, 8}, "-"},
      {{6, 9}, "Forçar Atualização"},
      {{7, 0}, "Sobre o Sistema"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Item(f, c.caminho)->Caption(), c.legenda) << c.legenda;
  EXPECT_EQ(Item(f, {2})->Count(), 6);
  EXPECT_EQ(Item(f, {2, 4})->Count(), 9);
  EXPECT_EQ(Item(f, {6})->Count(), 10);
  // "Sair" shows its menu shortcut beside the caption.
  EXPECT_EQ(Item(f, {0, 0})->ShortCutText(), "Alt+F4");
  EXPECT_TRUE(Item(f, {0, 0})->Action()->text().endsWith("\tAlt+F4"));
  EXPECT_TRUE(Item(f, {0, 0})->Action()->shortcut().isEmpty());
}

TEST_F(MainForm, EveryShortcutNameOpensAHandlerOfTheForm) {
  TMenuPrincipalForm1* f = CriaForm();
  for (const AtalhoModulo& a : TabelaAtalhos()) EXPECT_TRUE(f->TemHandler(a.handler)) << a.nome << " -> " << a.handler;
  // Every leaf item has its own handler, named after the item.
  for (const ItemMenu* i : FolhasMenuPrincipal())
    EXPECT_TRUE(f->TemHandler(std::string(i->nome) + "Click")) << i->nome;
}

TEST_F(MainForm, ClosingWhileABackupRunsAsksFirst) {
  // A real backup started from the menu, held in its copy step by the
  // installation's nbackup program until the test lets it go.
  const fs::path solta = paths::Resolve("C:\\Quinvo\\solta");
  const fs::path programa = paths::Resolve("C:\\Quinvo\\nbackup-lento.sh");
  fs::create_directories(programa.parent_path());
  std::ofstream(programa) << "#!/bin/sh\nwhile [ ! -f '" << solta.string() << "' ]; do sleep 0.05; done\nexit 1\n";
  fs::permissions(programa, fs::perms::owner_all);
  setenv("QUINVO_CFG_PROGRAMANBACKUP", programa.c_str(), 1);
  TMenuPrincipalForm1* f = CriaForm();
  {
    // Without a backup running the window closes without asking.
    ScriptedDialogs s;
    bool pode = true;
    f->FormCloseQuery(f, pode);
    EXPECT_TRUE(pode);
    EXPECT_TRUE(s.Log().empty());
  }
  ScriptedDialogs s;
  ui::testing::Click(Item(f, {6, 0}));  // "Backup": shown, not modal
  ASSERT_NE(support::BackupForm1, nullptr);
  EXPECT_TRUE(support::BackupForm1->Visible());
  EXPECT_EQ(core::TransparenciaForm1, nullptr);  // the overlay is released at once
  ui::testing::Click(support::BackupForm1->SpeedButton1);
  ASSERT_TRUE(support::BackupEmExecucao());
  s.Question(kPerguntaBackupEmAndamento).Answer(IDCANCEL);
  ui::testing::Click(f->PanelClose);
  s.Question(kPerguntaBackupEmAndamento).Answer(IDCANCEL);
  ui::testing::Click(Item(f, {0, 0}));  // "Sair"
  EXPECT_EQ(terminou_, 0);
  EXPECT_EQ(MenuPrincipalForm1, f);
  s.Question(kPerguntaBackupEmAndamento).Answer(IDOK);
  ui::testing::Click(Item(f, {0, 0}));
  s.ExpectAllUsed();
  EXPECT_EQ(terminou_, 1);
  ui::testing::Drain();
  EXPECT_EQ(MenuPrincipalForm1, nullptr);  // freed on closing

  std::ofstream(solta).close();
  for (int i = 0; i < 600 && support::BackupEmExecucao(); ++i) {
    ui::testing::Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ui::testing::Drain();
  EXPECT_FALSE(support::BackupEmExecucao());
  delete support::BackupForm1;
  unsetenv("QUINVO_CFG_PROGRAMANBACKUP");
}

TEST_F(MainForm, ABackupThatEndsWellBringsTheProgramDateToToday) {
  TMenuPrincipalForm1* f = CriaForm();
  shell::DefineDataAtual(Date{2020, 1, 2});
  ScriptedDialogs s;
  ui::testing::Click(Item(f, {6, 0}));  // "Backup"
  ASSERT_NE(support::BackupForm1, nullptr);
  ui::testing::Click(support::BackupForm1->SpeedButton1);
  for (int i = 0; i < 600 && !s.Shown("Backup realizado com sucesso!") && !s.Shown("Não foi possível realizar o backup!");
       ++i) {
    ui::testing::Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ui::testing::Drain();
  ASSERT_TRUE(s.Shown("Backup realizado com sucesso!")) << s.LastText();
  const Date hoje = shell::Hoje();
  EXPECT_EQ(DataAtual, hoje);
  EXPECT_EQ(AnoAtual, hoje.year);
  EXPECT_EQ(MesAtual, hoje.month);
  EXPECT_EQ(DiaAtual, hoje.day);
  EXPECT_EQ(support::BackupForm1, nullptr) << "closed and freed after success";
}

TEST_F(MainForm, ClosingWithoutABackupAsksNothing) {
  // No stand-in: the backup form's own state, where no job runs.
  ASSERT_FALSE(support::BackupEmExecucao());
  TMenuPrincipalForm1* f = CriaForm();
  ScriptedDialogs s;
  ui::testing::Click(f->PanelClose);
  EXPECT_EQ(terminou_, 1);
  EXPECT_TRUE(s.Log().empty());
}

TEST_F(MainForm, IdleManagerStartsOnlyForExactlySim) {
  struct Caso {
    const char* valor;
    bool inicia;
  } casos[] = {{"Sim", true}, {"sim", false}, {"Não", false}};
  for (const Caso& c : casos) {
    Executa("delete from Customizacao");
    Executa(std::string("insert into Customizacao (MonitorarInatividade) values ('") + c.valor + "')");
    int chamadas = 0;
    std::function<void()> logout;
    IniciaGerenciadorInatividade = [&](std::function<void()> sai, std::function<void()>) {
      ++chamadas;
      logout = sai;
    };
    TMenuPrincipalForm1* f = CriaForm();
    EXPECT_EQ(chamadas, c.inicia ? 1 : 0) << c.valor;
    if (c.inicia) {
      // The logout procedure leaves nobody logged in.
      UsuarioLogado = "Ana";
      ModuloAtual = "Curva A B C";
      f->Label3->SetCaption("Usuário Ana conectado");
      f->SpeedButton(2)->SetCaption("Curva A B C");
      logout();
      EXPECT_EQ(UsuarioLogado, "");
      EXPECT_EQ(ModuloAtual, "");
      EXPECT_EQ(f->Label3->Caption(), "");
      EXPECT_EQ(f->SpeedButton(2)->Caption(), "");
      EXPECT_FALSE(f->Panel2->Enabled());
    }
    delete f;
  }
}

// Leaving the customization while users exist logs out of the main form and
// empties both its status labels.
TEST_F(MainForm, LeavingTheCustomizationEmptiesBothStatusLabels) {
  CriaEmpresa(1, "EMPRESA", "FANTASIA");
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  ui::testing::Drain();
  EXPECT_EQ(f->FindComponent("Label1"), f->Label1);
  Executa("insert into Permissoes (Usuario, Senha, Administrador) values ('ana', 'x', 'Sim')");
  UsuarioLogado = "ana";
  f->Label1->SetCaption("Aviso");
  f->Label3->SetCaption("Usuário ana conectado");
  f->SpeedButton(2)->SetCaption("Curva A B C");
  system_tools::TCustomizacaoForm1 c(nullptr);
  c.FormClose();
  EXPECT_EQ(UsuarioLogado, "");
  EXPECT_EQ(f->Label1->Caption(), "");
  EXPECT_EQ(f->Label3->Caption(), "");
  EXPECT_EQ(f->SpeedButton(2)->Caption(), "");
  EXPECT_FALSE(f->Panel2->Enabled());
}

}  // namespace
}  // namespace quinvo::shell::testing
