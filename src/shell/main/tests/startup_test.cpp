// The start-up routine on a real database: the company and customization
// globals, the data modules (once), the menu rights, the timers, the grid
// colour names, the picture, and the upgrade path of an outdated database.
#include <gtest/gtest.h>

#include <QImage>
#include <QBuffer>

#include <fstream>
#include <sstream>

#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "shell/main/inicializa_sistema.h"
#include "editions/jx/md_jx.h"
#include "shell/main/shell_globals.h"
#include "shell/main/testing/shell_fixture.h"
#include "shell/splash/splash_form.h"

namespace quinvo::shell::testing {
namespace {

using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;

// The tests run the start-up in one of two ways. CriaEMostra makes the main window and shows it,
// which starts the routine; CriaForm only makes it, so the test can prepare data first and then
// show it or call InicializaSistema itself. Results are read from the globals, the form and the
// database. Steps replaced through Etapas() must be in place before the run they are meant to
// observe.
class Startup : public ShellTest {};

TEST_F(Startup, LoadsTheDefaultCompanyAndCustomization) {
  // Registered first but not as the default (the last argument), so a start that merely took the
  // first row would give code 1 and this caption. Its tax regime differs too: a CRTEmpresa of 1
  // below would mean the wrong row was read.
  CriaEmpresa(1, "OUTRA LTDA", "OUTRA", "1 - SIMPLES NACIONAL", false);
  CriaEmpresa(7, "PADARIA SOL NASCENTE LTDA", "SOL NASCENTE");
  Executa("insert into Customizacao (ExibirModulos, MaquinaRespBackup, FrequenciaBackup, MetodoBackup, EmitirNFeAuto) "
          "values ('Nativo QUINV', 'CAIXA01', 'TODO DIA', 'MANUAL', 'N')");
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  EXPECT_EQ(CodEmpresaAtual, 7);
  EXPECT_EQ(CRTEmpresa, 3);
  EXPECT_EQ(f->Label2->Caption(), "PADARIA SOL NASCENTE LTDA | SOL NASCENTE");
  EXPECT_EQ(f->Label3->Caption(), "");
  EXPECT_EQ(TextoCustomizacaoMenu, "Nativo QUINV|CAIXA01|TODO DIA||MANUAL|N");
  EXPECT_EQ(PastaXMLNFe, "C:\\Quinvo\\XMLNFe\\");
  EXPECT_TRUE(fs::is_directory(paths::Root() / "XMLNFe"));
  EXPECT_EQ(DataAtual, (Date{2026, 3, 15}));
  EXPECT_EQ(AnoAtual, 2026);
  EXPECT_EQ(MesAtual, 3);
  EXPECT_EQ(DiaAtual, 15);
  EXPECT_FALSE(ConsultaRestritaUsuario);
  EXPECT_TRUE(f->Timer1->Enabled());
  EXPECT_TRUE(f->Timer3->Enabled());
  EXPECT_NE(MD_Comum, nullptr);
  EXPECT_NE(MD_Tb, nullptr);
  EXPECT_NE(MD_Tb_Cad, nullptr);
  EXPECT_NE(MD_Tb_Vend, nullptr);
  // This data module depends on ExibirModulos, which is 'Nativo QUINV' here;
  // TheJXEditionGetsItsDataModuleOnce covers the other value.
  EXPECT_EQ(MD_JX, nullptr);
  EXPECT_EQ(TelaAberturaForm1, nullptr);
  EXPECT_EQ(f->WindowState(), wsNormal);
  EXPECT_TRUE(s.Log().empty()) << s.LastText();

  // A second run (F5, the customization form, an idle reset) creates no
  // second module and leaves nobody logged in.
  auto* comum = MD_Comum;
  auto* tb = MD_Tb;
  auto* cad = MD_Tb_Cad;
  auto* vend = MD_Tb_Vend;
  // The session values are filled in on purpose: only then do the blanks checked after the second
  // run show that the run itself cleared them.
  UsuarioLogado = "Ana";
  SenhaUsuarioLogado = "x";
  f->Label3->SetCaption("Usuário Ana conectado");
  ConsultaRestritaUsuario = 1;
  InicializaSistema(f);
  EXPECT_EQ(MD_Comum, comum);
  EXPECT_EQ(MD_Tb, tb);
  EXPECT_EQ(MD_Tb_Cad, cad);
  EXPECT_EQ(MD_Tb_Vend, vend);
  EXPECT_EQ(UsuarioLogado, "");
  EXPECT_EQ(SenhaUsuarioLogado, "");
  EXPECT_EQ(f->Label3->Caption(), "");
  EXPECT_FALSE(ConsultaRestritaUsuario);
}

// Only the normal regime gives 3 here; an empty or unknown text falls back to 1, as the simplified
// regime does.
TEST_F(Startup, TaxRegimeCode) {
  struct Caso {
    const char* regime;
    int crt;
  } casos[] = {{"3 - REGIME NORMAL", 3}, {"1 - SIMPLES NACIONAL", 1}, {"", 1}, {"X", 1}};
  TMenuPrincipalForm1* f = CriaForm();
  for (const Caso& c : casos) {
    // Each case registers company 1 again, so the row of the case before has to go first.
    Executa("delete from CadEmpresas");
    CriaEmpresa(1, "EMPRESA", "FANTASIA", c.regime);
    CRTEmpresa = 0;  // no regime gives 0: the start-up must write the stored one
    InicializaSistema(f);
    EXPECT_EQ(CRTEmpresa, c.crt) << c.regime;
  }
}

TEST_F(Startup, WithoutADefaultCompanyTheLaterStepsWaitForTheNextRun) {
  int liberados = 0, bloqueados = 0;
  // Counters stand in for the two menu steps before the form is shown, since showing it already
  // performs the first run.
  Etapas().LiberaTodosMenus = [&] { ++liberados; };
  Etapas().BloqueiaMenus = [&] { ++bloqueados; };
  TMenuPrincipalForm1* f = CriaEMostra();
  EXPECT_EQ(f->Label2->Caption(), "");
  EXPECT_FALSE(f->Timer1->Enabled());
  EXPECT_FALSE(f->Timer3->Enabled());
  EXPECT_NE(MD_Tb, nullptr);  // the modules are there all the same
  // The menu rights never wait: nobody registered, every item open.
  EXPECT_EQ(liberados, 1);
  EXPECT_EQ(bloqueados, 0);
  // Users registered: locked until a login, company or not.
  Executa("insert into Permissoes (Usuario, Senha) values ('Ana', 'x')");
  InicializaSistema(f);
  EXPECT_EQ(bloqueados, 1);
  EXPECT_EQ(liberados, 1);
  // Without this the next run would lock the menus again. The three runs open, lock and open them,
  // which is why liberados ends at 2.
  Executa("delete from Permissoes");

  // Once a company is registered the next run sets the rest up.
  CriaEmpresa(1, "EMPRESA NOVA", "NOVA");
  InicializaSistema(f);
  EXPECT_EQ(f->Label2->Caption(), "EMPRESA NOVA | NOVA");
  EXPECT_TRUE(f->Timer1->Enabled());
  EXPECT_EQ(liberados, 2);
}

// Block C ends at its first error: shortcut buttons that cannot be read end
// it at the menu rights, so the gated items, the edition button and the
// timers stay as they were.
TEST_F(Startup, AnErrorOfTheShortcutButtonsEndsTheBlockOfTheMenuRights) {
  CriaEmpresa(1, "EMPRESA", "FANTASIA");
  int liberados = 0, edicao = 0;
  // The form is made but not yet shown: the column can be dropped after its creation and before
  // the start reads the ranking.
  TMenuPrincipalForm1* f = CriaForm();
  Etapas().LiberaTodosMenus = [&] { ++liberados; };
  Etapas().ConfiguraBotaoEdicao = [&](const std::string&, const std::string&) { ++edicao; };
  Executa("alter table CadAtalhos drop Cliques");
  ScriptedDialogs s;
  ui::Dispatch([f] { f->Show(); });
  EXPECT_EQ(f->Label2->Caption(), "EMPRESA | FANTASIA");  // step 20 ran
  // The error comes before the menu step, so not even the unlocking ran, although nobody is
  // registered. What was set before the error, such as the company caption, stays.
  EXPECT_EQ(liberados, 0);
  EXPECT_EQ(edicao, 0);
  EXPECT_FALSE(f->Timer1->Enabled());
  EXPECT_FALSE(f->Timer3->Enabled());
}

TEST_F(Startup, MenuRightsAndShortcutsFollowTheRegisteredUsers) {
  CriaEmpresa(1, "EMPRESA", "FANTASIA");
  // This row belongs to a user, yet it counts while nobody is registered: with 9 clicks against 5
  // it takes the first shortcut, which is button 2.
  Executa("insert into CadAtalhos (Modulos, Usuario, Cliques) values ('Curva A B C', 'Ana', 9)");
  Executa("insert into CadAtalhos (Modulos, Cliques) values ('Cadastro de Clientes', 5)");
  int liberados = 0, bloqueados = 0;
  Etapas().LiberaTodosMenus = [&] { ++liberados; };
  Etapas().BloqueiaMenus = [&] { ++bloqueados; };
  TMenuPrincipalForm1* f = CriaEMostra();
  // Nobody registered: every item open, the buttons show the ranking.
  EXPECT_EQ(liberados, 1);
  EXPECT_EQ(bloqueados, 0);
  EXPECT_EQ(f->SpeedButton(2)->Caption(), "Curva A B C");
  EXPECT_EQ(f->SpeedButton(3)->Caption(), "Cadastro de Clientes");
  EXPECT_TRUE(f->SpeedButton(3)->Enabled());
  // Two rows fill buttons 2 and 3; a button without a row is blank and disabled.
  EXPECT_EQ(f->SpeedButton(4)->Caption(), "");
  EXPECT_FALSE(f->SpeedButton(4)->Enabled());
  EXPECT_TRUE(f->Panel2->Enabled());

  Executa("insert into Permissoes (Usuario, Senha) values ('Ana', 'x')");
  InicializaSistema(f);
  EXPECT_EQ(bloqueados, 1);
  EXPECT_EQ(liberados, 1);
  // Both ranking rows are still in the table. The eleven buttons are blank because a user is now
  // registered and none has logged in.
  for (int n = 2; n <= 12; ++n) {
    EXPECT_EQ(f->SpeedButton(n)->Caption(), "") << n;
    EXPECT_FALSE(f->SpeedButton(n)->Enabled()) << n;
  }
}

TEST_F(Startup, OldGridColourNamesAreRenamedOnce) {
  CriaEmpresa(1, "EMPRESA", "FANTASIA");
  struct Caso {
    const char* antes;
    // The third case guards the other names: a colour that is not one of the two old ones must
    // come back unchanged.
    const char* depois;
  } casos[] = {{"Verde Claro", "Cor Clara"}, {"Verde Escuro", "Cor Escura"}, {"Azul", "Azul"}};
  TMenuPrincipalForm1* f = CriaForm();
  for (const Caso& c : casos) {
    Executa("delete from Customizacao");
    Executa(std::string("insert into Customizacao (CorFundoGridCC) values ('") + c.antes + "')");
    InicializaSistema(f);
    // Read from the table, not from a global: the new name has to be stored.
    EXPECT_EQ(Texto("select CorFundoGridCC from Customizacao"), c.depois) << c.antes;
    EXPECT_NE(MD_Tb, nullptr);
  }
}

TEST_F(Startup, TheJXEditionGetsItsDataModuleOnce) {
  CriaEmpresa(1, "EMPRESA", "FANTASIA");
  Executa("insert into Customizacao (ExibirModulos) values ('JX')");
  TMenuPrincipalForm1* f = CriaEMostra();
  ASSERT_NE(MD_JX, nullptr);
  auto* jx = MD_JX;
  InicializaSistema(f);
  EXPECT_EQ(MD_JX, jx);
}

TEST_F(Startup, DownloadStepsNeverStopTheStart) {
  CriaEmpresa(1, "EMPRESA", "FANTASIA");
  bool splash_durante = false, online = false;
  // The splash is gone by the time CriaEMostra returns, so its presence is noted inside the step.
  // The exception that follows must not reach the rest of the start, which the caption and Timer1
  // confirm below.
  Etapas().BaixaArquivosSuporte = [&](TObject*) {
    splash_durante = TelaAberturaForm1 != nullptr;
    throw Exception("falha no download");
  };
  Etapas().AtualizaTabelaClassTrib = [&](TObject*) { online = true; };
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  EXPECT_TRUE(splash_durante);
  EXPECT_EQ(TelaAberturaForm1, nullptr);
  // The central database is not configured: no internet, nothing refreshed.
  EXPECT_FALSE(online);
  EXPECT_TRUE(s.Shown("Sem conexão com a Internet!"));
  EXPECT_EQ(f->Label2->Caption(), "EMPRESA | FANTASIA");
  EXPECT_TRUE(f->Timer1->Enabled());
}

// Offline, the user reads the connectivity notice for five seconds: each of
// the four online groups asks again within the 10 seconds counted from its
// showing, and the notice shows once.
TEST_F(Startup, OfflineTheNoticeShowsOnceForTheFourGroups) {
  CriaEmpresa(1, "EMPRESA", "FANTASIA");
  int rodou = 0;
  Etapas().AtualizaTabelaIBPT = [&](TObject*) { ++rodou; };
  Etapas().AtualizaTabelaClassTrib = [&](TObject*) { ++rodou; };
  Etapas().AtualizaTabelaCSTIBSCBS = [&](TObject*) { ++rodou; };
  Etapas().AtualizaTabelaCredPres = [&](TObject*) { ++rodou; };
  // One hour ahead of the real clock, so a showing recorded earlier in this process by real time
  // lies far outside the 10 seconds and cannot suppress the notice expected here.
  auto agora = std::chrono::steady_clock::now() + std::chrono::hours(1);
  // The clock hook is static and reads a local variable through a pointer. The destructor clears
  // it however the test ends, and being declared after agora it goes before agora does.
  struct Relogio {
    explicit Relogio(std::chrono::steady_clock::time_point* a) { TMD_Comum::Relogio = [a] { return *a; }; }
    ~Relogio() { TMD_Comum::Relogio = nullptr; }
  } relogio(&agora);
  // Simulates the reading time: the clock moves only while a message is open. A notice shown at T
  // closes at T+5, and the other three groups then ask at T+5, still within the 10 seconds.
  struct Leitor : ScriptedDialogs {
    std::chrono::steady_clock::time_point* agora = nullptr;
    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
      *agora += std::chrono::seconds(5);
      return ScriptedDialogs::MessageBox(text, caption, flags);
    }
  } s;
  s.agora = &agora;
  CriaEMostra();
  EXPECT_EQ(rodou, 0);
  // The whole list is compared, so a repeated notice fails as surely as a missing one.
  EXPECT_EQ(s.Texts("message"), std::vector<std::string>{"Sem conexão com a Internet!"});
}

TEST_F(Startup, AMissingCustomizationColumnLeadsToTheUpgrade) {
  CriaEmpresa(1, "EMPRESA", "FANTASIA");
  Executa("insert into Customizacao (ExibirModulos) values ('Nativo QUINV')");
  Executa("alter table Customizacao drop EmitirNFeAuto");
  md_->Reconecta();

  // Cancel: the program ends, nothing more runs.
  {
    ScriptedDialogs s;
    s.Question(kPerguntaAtualizacao).Answer(IDCANCEL);
    TMenuPrincipalForm1* f = CriaForm();
    // Called directly rather than by showing the form, so the EAbort that ends the run reaches the
    // test.
    EXPECT_THROW(InicializaSistema(f), EAbort);
    s.ExpectAllUsed();
    EXPECT_EQ(terminou_, 1);
    EXPECT_FALSE(f->Timer1->Enabled());
    // Firebird keeps unquoted names in upper case in its system tables, hence the capitals. A
    // count of 0 shows that Cancel changed nothing.
    EXPECT_EQ(Contagem("select count(*) from rdb$relation_fields where rdb$relation_name = 'CUSTOMIZACAO' "
                       "and rdb$field_name = 'EMITIRNFEAUTO'"),
              0);
    delete f;
  }
  // OK: the upgrade brings the column back and the start runs again.
  {
    ScriptedDialogs s;
    s.Question(kPerguntaAtualizacao).Answer(IDOK);
    TMenuPrincipalForm1* f = CriaEMostra();
    s.ExpectAllUsed();
    // The counter is not reset between the blocks: 1 is still the Cancel above, so OK did not end
    // the program.
    EXPECT_EQ(terminou_, 1);
    EXPECT_EQ(Contagem("select count(*) from rdb$relation_fields where rdb$relation_name = 'CUSTOMIZACAO' "
                       "and rdb$field_name = 'EMITIRNFEAUTO'"),
              1);
    EXPECT_EQ(f->Label2->Caption(), "EMPRESA | FANTASIA");
    EXPECT_TRUE(f->Timer1->Enabled());
    EXPECT_EQ(TelaAberturaForm1, nullptr);
    // The test never writes EmitirNFeAuto, so the N comes from the upgrade or the run after it;
    // the four columns between were never filled.
    EXPECT_EQ(TextoCustomizacaoMenu, "Nativo QUINV|||||N");
  }
}

// Encodes a one-colour image in memory. PNG is lossless and RGB32 has no transparency, so the
// colour can be compared exactly after decoding.
QByteArray Png(int w, int h, QColor cor) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(cor);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

TEST_F(Startup, PictureIsStretchedOverTheImage) {
  TForm holder(nullptr);
  TImage img(&holder, "Image1", &holder);
  img.SetBounds(0, 0, 120, 40);
  QByteArray png = Png(10, 10, Qt::red);
  std::istringstream stream(png.toStdString());
  stream.seekg(5);  // read from its start whatever the position
  CarregaImagemAjustada(&stream, &img);
  ASSERT_FALSE(img.Picture().isNull());
  // The square of 10x10 becomes 120x40: the control's size wins and the proportions are not kept.
  EXPECT_EQ(img.Picture().size(), QSize(120, 40));
  EXPECT_EQ(QColor(img.Picture().pixel(60, 20)), QColor(Qt::red));

  // The image still holds the red picture, so a null result means an empty stream clears it rather
  // than leaving it alone.
  std::istringstream vazio;
  CarregaImagemAjustada(&vazio, &img);
  EXPECT_TRUE(img.Picture().isNull());

  // Loads a picture again so that the null stream in the second call has something to clear.
  std::istringstream de_novo(png.toStdString());
  CarregaImagemAjustada(&de_novo, &img);
  CarregaImagemAjustada(nullptr, &img);
  EXPECT_TRUE(img.Picture().isNull());

  // With a width of 0 there is nothing to stretch to: even a valid PNG leaves the image empty,
  // without an error.
  TImage sem_area(&holder, "Image2", &holder);
  sem_area.SetBounds(0, 0, 0, 40);
  std::istringstream outro(png.toStdString());
  CarregaImagemAjustada(&outro, &sem_area);
  EXPECT_TRUE(sem_area.Picture().isNull());

  // Unlike an empty or null stream, bytes that are no image raise, so callers have to expect the
  // exception.
  std::istringstream lixo("isto nao e uma imagem");
  EXPECT_THROW(CarregaImagemAjustada(&lixo, &img), Exception);
}

TEST_F(Startup, TheMainPictureComesFromTheImagesFolder) {
  CriaEmpresa(1, "EMPRESA", "FANTASIA");
  fs::create_directories(paths::Root() / "Imagens");
  QByteArray png = Png(8, 8, Qt::blue);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // start reads it.
  std::ofstream(paths::Root() / "Imagens" / "MenuQuinv2.png", std::ios::binary).write(png.data(), png.size());
  ScriptedDialogs s;
  TMenuPrincipalForm1* f = CriaEMostra();
  ASSERT_FALSE(f->Image1->Picture().isNull());
  EXPECT_EQ(f->Image1->Picture().width(), f->Image1->Width());

  // A damaged picture clears it; it is no reason for a database upgrade.
  std::ofstream(paths::Root() / "Imagens" / "MenuQuinv2.png", std::ios::binary) << "corrompido";
  // The loader raises on such bytes, as the test above shows, but the start has to absorb it: no
  // question appears and Timer1 is still on.
  InicializaSistema(f);
  EXPECT_TRUE(f->Image1->Picture().isNull());
  EXPECT_TRUE(s.Log().empty()) << s.LastText();
  EXPECT_TRUE(f->Timer1->Enabled());
}

}  // namespace
}  // namespace quinvo::shell::testing
