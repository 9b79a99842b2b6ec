#pragma once
// "Diretório Virtual | XML NFe": the companies' NF-e XML files kept on the
// archive FTP server, one folder per company under "/XML" named by its bare
// CNPJ; lists the folder of the company shown, downloads it into the work
// folder and archives every company's files.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/net/ftp_client.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

// The archive account, from the installation settings HostFTPArquivo,
// PortaFTPArquivo, UsuarioFTPArquivo, SenhaFTPArquivo (sealed in the secret
// box) and FTPArquivoSemTLS ("S" allows clear FTP). None is built in.
net::FtpServer ContaArquivoFTP();

// What both virtual-folder forms share: the list of names with its tick box
// "Baixar apenas o selecionado" and status line, the click that picks a line,
// and the download of the listed names (or of the picked one) into the work
// folder.
class TDiretorioVirtualForm : public ui::TForm {
 public:
  ui::TMemo* Memo1;
  ui::TCheckBox* CheckBox1;
  ui::TPanel* PanelStatusBar;
  ui::TButton* BtnExibir;
  ui::TButton* BtnBaixar;

  // A click on line `index` of the list.
  void ClicaLinha(int index);
  int LinhaSelecionada() const { return selecionada_; }

  // Whether the internet is reachable (the fiscal module's check), asked
  // first by every button of both forms; while unset it is taken as
  // reachable and the FTP client reports what fails.
  static inline std::function<bool()> VerificaInternet;

 protected:
  TDiretorioVirtualForm(TComponent* owner, std::string_view nome, const std::string& titulo,
                        const std::string& baixar);
  void Status(const std::string& texto);
  // Lets the window answer and repaint: between files, and through `conta`
  // while an FTP call waits on the server.
  static void Bombeia();
  static void BombeiaDurante(net::FtpServer& conta);
  // Without the tick box: every non-empty line that `remotos` holds and the
  // work folder does not; with it: the picked line. `busca` fetches one name.
  // Then the tick box is reset and the status cleared.
  void BaixaListados(const std::vector<std::string>& remotos, const std::function<void(const std::string&)>& busca);
  // Fetches `remoto` into the work folder as `nome` (one plain name, never
  // over a file there), with one retry.
  static void Busca(const net::FtpServer& conta, const std::string& remoto, const std::string& nome);

  int selecionada_ = -1;
};

class TCadEmpresasDirVirtualForm1 : public TDiretorioVirtualForm {
 public:
  TCadEmpresasDirVirtualForm1(TComponent* owner, db::Connection& conn, int cod_empresa);

  ui::TButton* BtnArquivar;

  // The file lines of the last archiving (the list is emptied at its end).
  const std::vector<std::string>& UltimoArquivamento() const { return ultimo_; }

 private:
  void Exibir();
  void Baixar();
  void Arquivar();
  bool Conectado(const std::string& sem_internet);
  std::string CNPJEmpresa() const;
  // The names of a remote folder; with `criar` the folder is made when
  // missing, else a missing folder is the FTP client's error.
  std::vector<std::string> Lista(const std::string& pasta, bool criar = false);
  // Looks for the company's folder in "/XML" and makes it when missing, the
  // status line telling each step.
  void VerificaPastaEmpresa(const std::string& cnpj);

  db::Connection& conn_;
  int cod_;
  net::FtpServer conta_;
  std::vector<std::string> ultimo_;
};
inline TCadEmpresasDirVirtualForm1* CadEmpresasDirVirtualForm1 = nullptr;

// "Diretório Virtual | Backup Banco de Dados": the folder where the backups
// of the database are kept, on the user's own FTP server (SalvarHost
// "Próprio": Host, UsuarioHost, SenhaHost sealed, DiretorioHost of
// Customizacao) or on the maker's hosting (SalvarHost "KTW System": the
// folder the central database gives for the company in use, with the
// archive account); lists it and downloads backups into the work folder.
class TCadEmpresasDirVirtualBKPForm1 : public TDiretorioVirtualForm {
 public:
  TCadEmpresasDirVirtualBKPForm1(TComponent* owner, db::Connection& conn, int cod_empresa);

 private:
  void Exibir();
  void Baixar();
  // Chooses the account and the folder by SalvarHost; false (nothing to
  // list) for another setting, a client not found or no folder.
  bool Conecta(bool avisa_sem_pasta);
  std::vector<std::string> Lista();

  db::Connection& conn_;
  int cod_;
  net::FtpServer conta_;
  std::string pasta_;
};
inline TCadEmpresasDirVirtualBKPForm1* CadEmpresasDirVirtualBKPForm1 = nullptr;

}  // namespace quinvo::registries
