#include "shell/main/inicializa_sistema.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/company/company_settings.h"
#include "core/company/menu_customization.h"
#include "core/data/md.h"
#include "core/ktw/md_ktw.h"
#include "core/maintenance/database_upgrade.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "core/upgrades/upgrade_steps.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "editions/jx/md_jx.h"
#include "shell/main/menu_principal_form.h"
#include "shell/main/shell_globals.h"
#include "shell/splash/splash_form.h"

namespace quinvo::shell {

using namespace quinvo::ui;

namespace {

namespace fs = std::filesystem;

constexpr const char* kImagemPrincipal = "C:\\Quinvo\\Imagens\\MenuQuinv2.png";

std::string Maiusculas(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

void MostraSplash() {
  TTelaAberturaForm1* s = MostraTelaAbertura(Application);
  if (s) s->Repaint();
}

// A download or refresh step: shown under the splash, its errors swallowed.
void PassoSemInterromper(const std::function<void()>& passo) {
  try {
    MostraSplash();
    passo();
  } catch (...) {
  }
  LiberaTelaAbertura();
}

// An online group: only when it has something to run, and only online.
void GrupoOnline(TObject* Sender, std::initializer_list<const EtapasInicializacao::Rotina*> rotinas) {
  bool alguma = false;
  for (const auto* r : rotinas) alguma = alguma || static_cast<bool>(*r);
  if (!alguma) return;
  PassoSemInterromper([&] {
    if (!MD_Comum || !MD_Comum->verificarinternet()) return;
    for (const auto* r : rotinas)
      if (*r) (*r)(Sender);
  });
}

void CarregaImagemPrincipal(TMenuPrincipalForm1* f) {
  fs::path arquivo = paths::Resolve(kImagemPrincipal);
  std::error_code ec;
  bool existe = fs::exists(arquivo, ec);
  std::ifstream stream;
  if (existe) stream.open(arquivo, std::ios::binary);
  try {
    CarregaImagemAjustada(existe && stream ? &stream : nullptr, f->Image1);
  } catch (...) {
    // Not a picture the drawing understands: the file as it is, or none.
    try {
      if (existe) f->Image1->LoadFromFile(arquivo.string());
    } catch (...) {
      f->Image1->SetPicture(QImage());
    }
  }
}

// Steps 7 to 16: an error here means an outdated database.
void PassosDoBanco(TMenuPrincipalForm1* f) {
  CarregaDadosEmpresa("Padrao");

  db::Query& q = *MD->ZQyGeral;
  q.Close();
  q.SQL.SetText("SELECT * FROM Customizacao");
  q.Open();
  CarregaCustomizacaoMenu(q);

  if (ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "JX" && !MD_JX) new TMD_JX(Application);

  const std::string cor = q.IsEmpty() ? std::string() : q.FieldByName("CorFundoGridCC")->AsString();
  if (cor == "Verde Claro" || cor == "Verde Escuro") {
    // The grid colour names of older versions. A table module that already
    // exists is used and kept.
    std::unique_ptr<TMD_Tb> temporario;
    if (!MD_Tb) temporario.reset(new TMD_Tb(Application));
    db::Table& t = *MD_Tb->ZTbCustomizacao;
    t.Open();
    t.Edit();
    t.FieldByName("CorFundoGridCC")->SetAsString(cor == "Verde Claro" ? "Cor Clara" : "Cor Escura");
    t.Post();
    t.Close();
  }
  q.Close();

  PastaXMLNFe = "C:\\Quinvo\\XMLNFe\\";
  std::error_code ec;
  fs::create_directories(paths::Resolve(PastaXMLNFe), ec);

  DefineDataAtual(Hoje());
  CarregaImagemPrincipal(f);

  // Nobody is logged in after a start.
  SenhaUsuarioLogado.clear();
  UsuarioLogado.clear();
  f->Label2->SetCaption("");
  f->Label3->SetCaption("");
  for (int n = 2; n <= 12; ++n) {
    f->SpeedButton(n)->SetCaption("");
    f->SpeedButton(n)->SetEnabled(false);
  }

  CriaTabelas();
  // The backup program is started again below, on the backup computer only.
  FinalizaProcesso("BackupQuinvo.exe");
}

// Menu rights of a start (step 21): nobody is logged in afterwards, so with
// users registered the gated items are locked until a login; with none every
// item is open and the shortcut buttons show the most used modules. An error
// reaches the caller.
void DireitosDoMenu(TMenuPrincipalForm1* f) {
  if (!MD_Tb) throw Exception("Módulos de tabelas não criados.");
  db::Table& permissoes = *MD_Tb->ZTbPermissoes;
  permissoes.Open();
  const bool sem_usuarios = permissoes.IsEmpty();
  permissoes.Close();
  if (sem_usuarios) {
    f->AtualizaAtalhos();
    if (Etapas().LiberaTodosMenus) Etapas().LiberaTodosMenus();
  } else if (Etapas().BloqueiaMenus) {
    Etapas().BloqueiaMenus();
  }
}

// Steps 18 to 25: an error ends the block quietly. A block that ends before
// step 21 (a database without a company) still sets the menu rights: a
// restart must never leave the items of a registered user's rights open to
// whoever sits at the computer; users that cannot be read count as
// registered.
void BlocoC(TMenuPrincipalForm1* f) {
  bool direitos = false;
  try {
    AdotaEmpresaCarregada();
    f->Label2->SetCaption(ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa));

    direitos = true;
    DireitosDoMenu(f);
    MD->ZQuery1->Close();

    if (Etapas().ConfiguraBotaoEdicao)
      Etapas().ConfiguraBotaoEdicao(ExtraiCampo(1, "|", TextoCustomizacaoMenu), ExtraiCampo(4, "|", TextoEmpresa));

    if (MD_KTW) MD_KTW->ZQyCadClientes->Close();

    if (Etapas().IniciaProgramaBackup && ExtraiCampo(2, "|", TextoCustomizacaoMenu) == Maiusculas(NomeComputador()))
      Etapas().IniciaProgramaBackup();

    f->Timer1->SetEnabled(true);
    f->Timer3->SetEnabled(true);
  } catch (...) {
  }
  if (direitos) return;
  bool sem_usuarios = false;
  try {
    if (!MD_Tb) throw Exception("Módulos de tabelas não criados.");
    db::Table& permissoes = *MD_Tb->ZTbPermissoes;
    permissoes.Open();
    sem_usuarios = permissoes.IsEmpty();
    permissoes.Close();
  } catch (...) {
    sem_usuarios = false;
  }
  if (!sem_usuarios) {
    if (Etapas().BloqueiaMenus) Etapas().BloqueiaMenus();
    return;
  }
  try {
    f->AtualizaAtalhos();
  } catch (...) {
  }
  if (Etapas().LiberaTodosMenus) Etapas().LiberaTodosMenus();
}

// The central database's request for an upgrade of this client, answered.
void LimpaPedidoAtualizacao() {
  db::Query& empresas = *MD->ZQyGeral;
  empresas.Close();
  empresas.SQL.SetText("SELECT * FROM CadEmpresas ORDER BY CodEmpresa");
  empresas.Open();
  // Without the central database there is nobody to answer.
  const bool central = MD_KTW && MD_KTW->ZFB_CRM_KTW->Connected();
  while (!empresas.Eof()) {
    Application->ProcessMessages();
    if (central) {
      db::Query& c = *MD_KTW->ZQyCadClientes;
      const std::string texto = c.SQL.Text();
      c.Close();
      c.SQL.SetText("select * from cadclientes where cpfcnpj = :cpfcnpj");
      c.ParamByName("cpfcnpj")->SetValue(
          db::Value(RemoveCaracteresEspeciais(empresas.FieldByName("CNPJ")->AsString())));
      c.Open();
      if (!c.IsEmpty()) {
        c.Edit();
        c.FieldByName("atualizar_bd_quinv")->SetAsBoolean(false);
        c.Post();
      }
      c.Close();
      c.SQL.SetText(texto);
    }
    empresas.Next();
  }
  empresas.Close();
}

void CaminhoAtualizacao(TObject* Sender) {
  LiberaTelaAbertura();
  if (!Confirmacao(kPerguntaAtualizacao)) {
    EncerraAplicacao();
    Abort();
  }
  upgrades::RegistraEtapasAtualizacao();
  AtualizaBancoDados();
  MostraSplash();
  LimpaPedidoAtualizacao();
  MD->ZQyGeral->Close();
  MD->Reconecta();
  if (MenuPrincipalForm1) MenuPrincipalForm1->FormShow(Sender);
}

}  // namespace

EtapasInicializacao& Etapas() {
  static EtapasInicializacao e;
  return e;
}

void CarregaImagemAjustada(std::istream* stream, TImage* image) {
  if (!image) return;
  std::string bytes;
  if (stream) {
    stream->clear();
    stream->seekg(0);
    bytes.assign(std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>());
  }
  if (bytes.empty()) {
    image->SetPicture(QImage());
    return;
  }
  const int w = image->Width(), h = image->Height();
  if (w <= 0 || h <= 0) return;
  QImage original;
  if (!original.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
    throw Exception("Imagem inválida.");
  QImage propria(original.size(), QImage::Format_RGB888);
  propria.fill(Qt::white);
  {
    QPainter p(&propria);
    p.drawImage(0, 0, original);
  }
  QImage ajustada(w, h, QImage::Format_RGB888);
  ajustada.fill(Qt::white);
  {
    QPainter p(&ajustada);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, w, h), propria);
  }
  image->SetPicture(ajustada);
}

void InicializaSistema(TObject* Sender) {
  TMenuPrincipalForm1* f = MenuPrincipalForm1;
  if (!f) throw Exception("Menu principal não criado.");
  if (!MD) throw Exception("Módulo de dados principal não criado.");
  EtapasInicializacao& e = Etapas();

  ConsultaRestritaUsuario = 0;
  if (e.BaixaArquivosSuporte) PassoSemInterromper([&] { e.BaixaArquivosSuporte(Sender); });
  CriaMD_Comum(Application);
  f->Panel2->SetEnabled(true);
  if (e.BaixaImagens) e.BaixaImagens(Sender);
  ConsultaRestritaUsuario = 0;

  bool atualizar = false;
  try {
    PassosDoBanco(f);
    std::exception_ptr erro_modulos;
    try {
      CriaModulosTabelas(Application);
    } catch (...) {
      erro_modulos = std::current_exception();
    }
    BlocoC(f);
    if (erro_modulos) std::rethrow_exception(erro_modulos);
  } catch (...) {
    atualizar = true;
  }
  if (atualizar) {
    CaminhoAtualizacao(Sender);
    return;
  }

  GrupoOnline(Sender, {&e.ExcluirArquivos, &e.AtualizaTabelaIBPT, &e.BaixaSchemasNFe, &e.BaixaModelosFastReport});
  GrupoOnline(Sender, {&e.AtualizaTabelaClassTrib});
  GrupoOnline(Sender, {&e.AtualizaTabelaCSTIBSCBS});
  GrupoOnline(Sender, {&e.AtualizaTabelaCredPres});
  LiberaTelaAbertura();
}

}  // namespace quinvo::shell
