#pragma once
// "Diretório Virtual | XML NFe": the companies' NF-e XML files kept on the
// archive FTP server, one folder per company under "/XML" named by its bare
// CNPJ; lists the folder of the company shown, downloads it into the work
// folder and archives every company's files.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/net/ftp_client.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

// The archive account, from the installation settings HostFTPArquivo,
// PortaFTPArquivo, UsuarioFTPArquivo, SenhaFTPArquivo (sealed in the secret
// box) and FTPArquivoSemTLS ("S" allows clear FTP). None is built in.
net::FtpServer ContaArquivoFTP();

class TCadEmpresasDirVirtualForm1 : public ui::TForm {
 public:
  TCadEmpresasDirVirtualForm1(TComponent* owner, db::Connection& conn, int cod_empresa);

  // Whether the internet is reachable (the fiscal module's check); while
  // unset it is taken as reachable and the FTP client reports what fails.
  static inline std::function<bool()> VerificaInternet;
  // Adjusts the account before use (tests point it at their server).
  static inline std::function<void(net::FtpServer&)> AjustaConta;

  ui::TMemo* Memo1;
  ui::TCheckBox* CheckBox1;
  ui::TPanel* PanelStatusBar;
  ui::TButton* BtnExibir;
  ui::TButton* BtnBaixar;
  ui::TButton* BtnArquivar;

  // A click on line `index` of the list.
  void ClicaLinha(int index);
  int LinhaSelecionada() const { return selecionada_; }
  // The file lines of the last archiving (the list is emptied at its end).
  const std::vector<std::string>& UltimoArquivamento() const { return ultimo_; }

 private:
  void Exibir();
  void Baixar();
  void Arquivar();
  bool Conectado(const std::string& sem_internet);
  std::string CNPJEmpresa() const;
  std::vector<std::string> Lista(const std::string& pasta);
  void Busca(const std::string& remoto, const std::string& nome);
  void Status(const std::string& texto);

  db::Connection& conn_;
  int cod_;
  int selecionada_ = -1;
  net::FtpServer conta_;
  std::vector<std::string> ultimo_;
};
inline TCadEmpresasDirVirtualForm1* CadEmpresasDirVirtualForm1 = nullptr;

}  // namespace quinvo::registries
