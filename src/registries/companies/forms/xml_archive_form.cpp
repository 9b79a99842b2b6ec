/*
 * Lists, downloads and archives files on FTP storage. A shared base form holds the list, the
 * status line and the download steps; one form built on it handles the XML files of the companies,
 * the other the database backups. A button handler first builds conta_ from the settings, then
 * lists the remote folder, and the transfers follow. Downloads go to one work folder and take
 * their names from the lines on screen, so the list must be shown before. Long work pumps the
 * message loop in between, which lets other handlers run in the middle of it.
 */
#include "registries/companies/forms/xml_archive_form.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "core/forms/theme.h"
#include "core/ktw/md_ktw.h"
#include "core/system/globals.h"
#include "core/settings/installation_settings.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "registries/common/form_boxes.h"
#include "registries/common/sql_rows.h"
#include "registries/companies/data/monthly_filing.h"

namespace quinvo::registries {

using namespace quinvo::ui;
namespace fs = std::filesystem;

namespace {

const char* const kCaptionTick = "Baixar apenas o selecionado";

fs::path PastaTrabalho() { return paths::Resolve("C:\\Quinvo\\TMP"); }

// Event files the archive never keeps.
bool NuncaArquivado(const std::string& nome) { return nome == "1-eve.xml" || nome == "1-ped-evento.xml"; }

// The extension is lowered before the comparison, so NOTA.XML counts too. The lambda takes
// unsigned char because tolower is undefined for a negative char.
bool ExtensaoXML(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".xml";
}

// A line of the list names a file of the work folder only as one plain name.
bool NomeSimples(const std::string& nome) {
  // The name is joined to the work folder, so separators, a colon, the two dot names and control
  // characters are refused: sub/a.xml fails, a.xml passes. Bytes from 0x80 up pass, which keeps
  // accented UTF-8 names usable.
  if (nome.empty() || nome == "." || nome == "..") return false;
  return std::none_of(nome.begin(), nome.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':'; });
}

// The FTP port an installation setting names; the standard 21 when it names none.
int PortaConfigurada(const char* nome) {
  // stoi throws for a text with no leading number or one too large for int, and both end at 21. It
  // stops at the first other character, so 2121x still gives 2121.
  try {
    return std::stoi(core::LeConfiguracao(nome, "21"));
  } catch (const std::exception&) {
    return 21;
  }
}

}  // namespace

net::FtpServer ContaArquivoFTP() {
  net::FtpServer s;
  s.host = core::LeConfiguracao("HostFTPArquivo");
  s.port = PortaConfigurada("PortaFTPArquivo");
  s.username = core::LeConfiguracao("UsuarioFTPArquivo");
  std::string senha = text::Trim(core::LeConfiguracao("SenhaFTPArquivo"));
  // The password may be stored sealed or as plain text. A sealed one that cannot be opened ends
  // here with a message, before a connection is tried with a wrong password.
  if (crypto::SecretBox::IsSealed(senha)) {
    auto clara = crypto::SecretBox::Default().Open(senha);
    if (!clara) throw Exception("A senha gravada não pôde ser aberta nesta instalação. Cadastre a senha novamente.");
    senha = *clara;
  }
  s.password = senha;
  s.allow_plain = core::LeConfiguracao("FTPArquivoSemTLS") == "S";
  s.connect_timeout_ms = 20000;
  return s;
}

// The base gives the two shared buttons no handler and does not call Created(); each derived
// constructor does both once its own controls exist.
TDiretorioVirtualForm::TDiretorioVirtualForm(TComponent* owner, std::string_view nome, const std::string& titulo,
                                             const std::string& baixar)
    : TForm(owner, nome, titulo) {
  SetBorderStyle(bsNone);
  SetClientSize(768, 490);
  CaixasFormulario c(this, "LabelFTP");
  c.Rotulo(this, titulo, 10, 6, 400);
  BtnExibir = c.Botao("SpeedButton1", this, "Exibir Conteúdo", 10, 28, 150);
  BtnBaixar = c.Botao("SpeedButton2", this, baixar, 166, 28, 150);
  CheckBox1 = new TCheckBox(this, "CheckBox1", this);
  CheckBox1->SetBounds(10, 66, 740, 20);
  CheckBox1->SetCaption(kCaptionTick);
  Memo1 = new TMemo(this, "Memo1", this);
  Memo1->SetBounds(10, 90, 748, 360);
  Memo1->SetReadOnly(true);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(Memo1->Handle()))
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PanelStatusBar = new TPanel(this, "PanelStatusBar", this);
  PanelStatusBar->SetBounds(10, 456, 748, 24);
  // The line under the caret after a click on the list.
  Memo1->OnClick = [this](TObject*) { ClicaLinha(Memo1->TextEdit()->textCursor().blockNumber()); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    Memo1->Clear();
    CheckBox1->SetChecked(false);
  };
}

// Keeps the index and not the name; BaixaListados reads the line again when the download starts.
// An index outside the list leaves the earlier choice in place.
void TDiretorioVirtualForm::ClicaLinha(int index) {
  if (index < 0 || index >= Memo1->Lines().Count()) return;
  selecionada_ = index;
  CheckBox1->SetCaption("Baixar apenas o arquivo: " + Memo1->Lines()[index]);
}

void TDiretorioVirtualForm::Status(const std::string& texto) { PanelStatusBar->SetCaption(texto); }

void TDiretorioVirtualForm::Bombeia() {
  if (Application) Application->ProcessMessages();
}

// The callback keeps the window responding during a transfer. It belongs to the account object, so
// it must be set again whenever conta_ is replaced.
void TDiretorioVirtualForm::BombeiaDurante(net::FtpServer& conta) { conta.while_waiting = [] { Bombeia(); }; }

// Fetches one file, and refuses when the name is already taken in the work folder; that check and
// the one on the name come before the first transfer. A failed transfer is tried once more, and
// the error reported is that of the second try.
void TDiretorioVirtualForm::Busca(const net::FtpServer& conta, const std::string& remoto, const std::string& nome) {
  if (!NomeSimples(nome)) throw Exception("Nome de arquivo inválido: " + nome);
  fs::path destino = PastaTrabalho() / nome;
  std::error_code ec;
  if (fs::exists(destino, ec)) throw Exception("O arquivo já existe: " + destino.string());
  net::FtpResult r = net::FtpDownload(conta, remoto, destino);
  if (!r.ok) r = net::FtpDownload(conta, remoto, destino);
  if (!r.ok) throw Exception(r.error);
}

// Without the tick it goes through the lines on screen and fetches those that are in the server
// listing and not yet in the work folder; with it, just the clicked line. A file already present
// shows the difference: the first way skips it, while in the second Busca throws.
void TDiretorioVirtualForm::BaixaListados(const std::vector<std::string>& remotos,
                                          const std::function<void(const std::string&)>& busca) {
  std::error_code ec;
  fs::create_directories(PastaTrabalho(), ec);
  if (!CheckBox1->Checked()) {
    std::set<std::string> existe(remotos.begin(), remotos.end());
    Status("Baixando arquivos...");
    // A copy of the lines, because Bombeia can let another handler clear or refill the memo while
    // the loop runs.
    const std::vector<std::string> linhas = [this] {
      std::vector<std::string> l;
      for (int i = 0; i < Memo1->Lines().Count(); ++i) l.push_back(Memo1->Lines()[i]);
      return l;
    }();
    for (const std::string& nome : linhas) {
      Bombeia();
      // The membership test also drops lines that are not files, such as the empty-folder notice
      // Exibir writes.
      if (nome.empty() || !existe.count(nome) || !NomeSimples(nome) || fs::exists(PastaTrabalho() / nome, ec))
        continue;
      Status("Baixando arquivo: " + nome);
      busca(nome);
    }
  } else if (selecionada_ >= 0 && selecionada_ < Memo1->Lines().Count()) {
    std::string nome = Memo1->Lines()[selecionada_];
    Status("Baixando arquivo: " + nome);
    Bombeia();
    busca(nome);
  }
  CheckBox1->SetCaption(kCaptionTick);
  CheckBox1->SetChecked(false);
  Status("");
}

TCadEmpresasDirVirtualForm1::TCadEmpresasDirVirtualForm1(TComponent* owner, db::Connection& conn, int cod_empresa)
    : TDiretorioVirtualForm(owner, "CadEmpresasDirVirtualForm1", "Diretório Virtual | XML NFe", "Baixar XML"),
      conn_(conn),
      cod_(cod_empresa) {
  CadEmpresasDirVirtualForm1 = this;
  SetGlobal(CadEmpresasDirVirtualForm1);
  CaixasFormulario c(this, "LabelXML");
  BtnArquivar = c.Botao("SpeedButton3", this, "Arquivar XML", 322, 28, 150);
  BtnExibir->OnClick = [this](TObject*) { Exibir(); };
  BtnBaixar->OnClick = [this](TObject*) { Baixar(); };
  BtnArquivar->OnClick = [this](TObject*) { Arquivar(); };
  Created();
}

// Makes no connection itself: it checks for internet and prepares conta_ for the calls that
// follow. With VerificaInternet unset the check counts as passed.
bool TCadEmpresasDirVirtualForm1::Conectado(const std::string& sem_internet) {
  if (VerificaInternet && !VerificaInternet()) {
    ShowMessage(sem_internet);
    return false;
  }
  conta_ = ContaArquivoFTP();
  BombeiaDurante(conta_);
  return true;
}

// Empty when the company has no row or no CNPJ. The cleaned text is the name of the company's
// folder under /XML.
std::string TCadEmpresasDirVirtualForm1::CNPJEmpresa() const {
  auto r = sql::First(conn_, "SELECT CNPJ FROM CadEmpresas WHERE CodEmpresa = ?", {cod_});
  return r ? RemoveCaracteresEspeciais(sql::Text((*r)[0])) : std::string();
}

// One retry on failure.
std::vector<std::string> TCadEmpresasDirVirtualForm1::Lista(const std::string& pasta, bool criar) {
  std::vector<std::string> nomes;
  net::FtpResult r = net::FtpList(conta_, pasta, nomes, criar);
  if (!r.ok) r = net::FtpList(conta_, pasta, nomes, criar);
  if (!r.ok) throw Exception(r.error);
  return nomes;
}

void TCadEmpresasDirVirtualForm1::VerificaPastaEmpresa(const std::string& cnpj) {
  Status("Verificando se o diretório da empresa existe...");
  const std::vector<std::string> raiz = Lista("/XML");
  // The entry is compared whole and by its last part, so a listing may give bare names or paths:
  // /XML/123 matches the company 123.
  const bool existe = std::any_of(raiz.begin(), raiz.end(), [&](const std::string& n) {
    return n == cnpj || fs::path(n).filename().string() == cnpj;
  });
  if (!existe) {
    Status("Criando diretório da empresa...");
    // The returned names are not needed here; the call is made for its second argument, which asks
    // for the folder to be created.
    Lista("/XML/" + cnpj, true);
  }
}

void TCadEmpresasDirVirtualForm1::Exibir() {
  Memo1->Clear();
  if (!Conectado("Sem conexão com a internet!")) return;
  Status("Aguarde, conectando com o hosting...");
  std::string cnpj = CNPJEmpresa();
  // Without a CNPJ the path would be /XML/ itself, the folder above those of the companies.
  if (cnpj.empty()) {
    ShowMessage("É necessário ter um CNPJ cadastrado para a empresa em uso!");
    return;
  }
  VerificaPastaEmpresa(cnpj);
  Status("Conectando ao diretório da empresa...");
  Status("Exibindo o conteúdo do diretório...");
  std::vector<std::string> nomes = Lista("/XML/" + cnpj);
  if (nomes.empty()) {
    Memo1->SetText("\nDiretório vazio\n\n"
                   "Para exibir o conteúdo do diretório virtual, é necessário clicar no botão ARQUIVAR XML");
  } else {
    for (const auto& n : nomes) Memo1->Lines().Add(n);
  }
  Status("");
}

void TCadEmpresasDirVirtualForm1::Baixar() {
  if (text::Trim(Memo1->Text()).empty()) {
    ShowMessage("Clique em EXIBIR CONTEÚDO antes de Baixar XML!");
    return;
  }
  if (!Conectado("Sem conexão com a internet!")) return;
  Status("Aguarde, conectando com o hosting...");
  std::string cnpj = CNPJEmpresa();
  const std::string pasta = "/XML/" + cnpj + "/";
  std::vector<std::string> remotos;
  // The listing serves to check the lines on screen, so the download of one clicked file does
  // without it.
  if (!CheckBox1->Checked()) remotos = Lista("/XML/" + cnpj);
  BaixaListados(remotos, [&](const std::string& nome) { Busca(conta_, pasta + nome, nome); });
  ShowMessage("Arquivos baixados com sucesso na pasta C:\\Quinvo\\TMP!");
}

// Goes through all companies in the order of their code, not just cod_, and uploads the XML files
// their server folder does not hold yet. A missing CNPJ or a second failed upload ends the run
// with an exception; files already sent stay, and the next run finds them in the listing and skips
// them.
void TCadEmpresasDirVirtualForm1::Arquivar() {
  if (!Conectado("É necessário estabelecer uma conexão com a internet!")) return;
  Status("Aguarde, conectando com o servidor...");
  Memo1->Clear();
  ultimo_.clear();
  fs::path base = paths::Resolve("C:\\Quinvo\\XMLNFe");
  for (const auto& row : sql::All(conn_, "SELECT CodEmpresa, CNPJ, RazaoSocial FROM CadEmpresas ORDER BY CodEmpresa")) {
    Bombeia();
    int cod = sql::Int(row[0]);
    std::string cnpj = RemoveCaracteresEspeciais(sql::Text(row[1]));
    if (cnpj.empty()) throw Exception("É necessário ter um CNPJ cadastrado para a empresa " + sql::Text(row[2]) + "!");
    VerificaPastaEmpresa(cnpj);
    Status("");
    std::vector<std::string> arquivados = Lista("/XML/" + cnpj);
    std::set<std::string> ja(arquivados.begin(), arquivados.end());
    Memo1->Lines().Add("Subindo arquivos da empresa: " + sql::Text(row[2]));
    Memo1->Lines().Add("");
    fs::path local = PastaEmpresaXML(base, cod);
    std::error_code ec;
    if (!fs::is_directory(local, ec)) continue;
    // The entries in the order the file system gives them.
    std::vector<fs::directory_entry> entradas;
    // The folder is read to the end before the first upload, so no directory iterator is open
    // while messages are pumped. If it cannot be opened, the iterator equals the end one and the
    // list stays empty.
    for (const auto& e : fs::directory_iterator(local, ec))
      if (ExtensaoXML(e.path())) entradas.push_back(e);
    for (const auto& e : entradas) {
      std::string nome = e.path().filename().string();
      if (ja.count(nome)) {
        Memo1->Lines().Add(nome + " arquivado anteriormente");
        ultimo_.push_back(nome + " arquivado anteriormente");
      } else if (e.is_regular_file(ec) && !NuncaArquivado(nome)) {
        Memo1->Lines().Add("Arquivando: " + nome);
        Bombeia();
        std::string remoto = "/XML/" + cnpj + "/" + nome;
        net::FtpResult r = net::FtpUpload(conta_, remoto, e.path());
        if (!r.ok) r = net::FtpUpload(conta_, remoto, e.path());
        if (!r.ok) throw Exception(r.error);
        Memo1->Lines().Add(nome + " arquivado");
        ultimo_.push_back(nome + " arquivado");
      }
      Bombeia();
    }
  }
  Status("");
  ShowMessage("XML arquivados com sucesso!");
  // The log on screen goes after the message; ultimo_ still holds the result lines of the run.
  Memo1->Clear();
}

TCadEmpresasDirVirtualBKPForm1::TCadEmpresasDirVirtualBKPForm1(TComponent* owner, db::Connection& conn,
                                                               int cod_empresa)
    : TDiretorioVirtualForm(owner, "CadEmpresasDirVirtualBKPForm1", "Diretório Virtual | Backup Banco de Dados",
                            "Baixar Backup"),
      conn_(conn),
      cod_(cod_empresa) {
  CadEmpresasDirVirtualBKPForm1 = this;
  SetGlobal(CadEmpresasDirVirtualBKPForm1);
  BtnExibir->OnClick = [this](TObject*) { Exibir(); };
  BtnBaixar->OnClick = [this](TObject*) { Baixar(); };
  Created();
}

// Chooses the backup account by SalvarHost: a host of its own from the Customizacao row, or the
// shared archive account with a folder looked up in the central database. False means there is no
// storage to use. For the shared account, avisa_sem_pasta adds a message and a false result when
// the folder lists nothing; Exibir asks for this and Baixar does not.
bool TCadEmpresasDirVirtualBKPForm1::Conecta(bool avisa_sem_pasta) {
  // Cleared first so that a false result does not leave the folder of an earlier call.
  pasta_.clear();
  auto custom = sql::First(conn_, "SELECT SalvarHost, Host, UsuarioHost, SenhaHost, DiretorioHost FROM Customizacao");
  const std::string salvar = custom ? sql::Text((*custom)[0]) : std::string();
  if (salvar == "Próprio") {
    conta_ = net::FtpServer{};
    conta_.host = sql::Text((*custom)[1]);
    conta_.username = sql::Text((*custom)[2]);
    std::string senha = sql::Text((*custom)[3]);
    if (crypto::SecretBox::IsSealed(senha)) senha = crypto::SecretBox::Default().Open(senha).value_or("");
    conta_.password = senha;
    conta_.port = PortaConfigurada("PortaFTPBackup");
    conta_.allow_plain = core::LeConfiguracao("FTPBackupSemTLS") == "S";
    conta_.connect_timeout_ms = 20000;
    pasta_ = sql::Text((*custom)[4]);
    if (pasta_.empty()) pasta_ = "/";
  } else if (salvar == "KTW System") {
    // The central database, when its data module is connected.
    db::Connection* central = MD_KTW && MD_KTW->ZFB_CRM_KTW->Connected() ? MD_KTW->ZFB_CRM_KTW : nullptr;
    // The lookup needs the central connection, a client with this CNPJ and an application row that
    // uses backup with a folder in it; the first one lacking ends it with false.
    if (!central) return false;
    const std::string cnpj = RemoveCaracteresEspeciais(ExtraiCampo(4, "|", TextoEmpresa));
    auto cliente = sql::First(*central, "SELECT codcliente FROM cadclientes WHERE cpfcnpj = ?", {cnpj});
    if (!cliente) return false;
    auto app = sql::First(*central,
                          "SELECT caminhobkp FROM cadclientesapp WHERE codcliente = ? AND utilizabkp = ?",
                          {(*cliente)[0], true});
    pasta_ = app ? sql::Text((*app)[0]) : std::string();
    if (pasta_.empty()) return false;
    conta_ = ContaArquivoFTP();
  } else {
    return false;
  }
  BombeiaDurante(conta_);
  // The order of the conditions matters: Lista() goes to the server, so it comes last and runs
  // only when the first two hold.
  if (salvar == "KTW System" && avisa_sem_pasta && Lista().empty()) {
    auto r = sql::First(conn_, "SELECT RazaoSocial FROM CadEmpresas WHERE CodEmpresa = ?", {cod_});
    ShowMessage("Para a empresa " + (r ? sql::Text((*r)[0]) : std::string()) +
                " não existe um diretório configurado no hosting da KTW System!\r\r"
                "Entre em contato com o suporte técnico do Sistema QUINV.");
    return false;
  }
  return true;
}

// One try and no creation of folders, unlike the list of the XML form.
std::vector<std::string> TCadEmpresasDirVirtualBKPForm1::Lista() {
  std::vector<std::string> nomes;
  net::FtpResult r = net::FtpList(conta_, pasta_, nomes, false);
  if (!r.ok) throw Exception(r.error);
  return nomes;
}

void TCadEmpresasDirVirtualBKPForm1::Exibir() {
  Memo1->Clear();
  if (VerificaInternet && !VerificaInternet()) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  Status("Aguarde, conectando com o hosting...");
  if (!Conecta(true)) {
    Status("");
    return;
  }
  Status("Exibindo o conteúdo do diretório...");
  std::vector<std::string> nomes = Lista();
  if (nomes.empty()) {
    Memo1->SetText("\nDiretório vazio\n\nPara exibir o conteúdo do diretório virtual, é necessário FAZER BACKUP");
  } else {
    for (const auto& n : nomes) Memo1->Lines().Add(n);
  }
  Status("");
}

void TCadEmpresasDirVirtualBKPForm1::Baixar() {
  if (text::Trim(Memo1->Text()).empty()) {
    ShowMessage("Clique em EXIBIR CONTEÚDO antes de Baixar XML!");
    return;
  }
  if (VerificaInternet && !VerificaInternet()) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  Status("Aguarde, conectando com o hosting...");
  if (!Conecta(false)) {
    Status("");
    return;
  }
  std::string pasta = pasta_;
  // Folder and name are joined as text, so a slash is added when missing: bkp becomes bkp/, while
  // / stays as it is.
  if (pasta.empty() || pasta.back() != '/') pasta += "/";
  std::vector<std::string> remotos;
  if (!CheckBox1->Checked()) remotos = Lista();
  BaixaListados(remotos, [&](const std::string& nome) { Busca(conta_, pasta + nome, nome); });
  ShowMessage("Arquivos baixados com sucesso na pasta C:\\Quinvo\\TMP");
}

}  // namespace quinvo::registries
