#pragma once
// The login form, the access-password prompt, the users form, the module
// grant form and the access-password form. Each is borderless with the
// program's title bar and applies the theme when created.
#include <string>

#include "platform/db/datasource.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::access {

// "Usuário": the name and password of a login (read after it closes).
class TUsuarioForm1 : public ui::TForm {
 public:
  explicit TUsuarioForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TLabel *Label1, *Label2;
  ui::TEdit *Edit1, *Edit2;
  ui::TBitBtn* BitBtn1;
  void FormShow(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
};
inline TUsuarioForm1* UsuarioForm1 = nullptr;

// "Senha de Acesso": the prompt before the users form; it checks nothing.
class TSenhaAcessoForm1 : public ui::TForm {
 public:
  explicit TSenhaAcessoForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel* Label1;
  ui::TEdit* Edit1;
  ui::TBitBtn* BitBtn1;
  void FormShow(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
};
inline TSenhaAcessoForm1* SenhaAcessoForm1 = nullptr;

// "Alterar Senha": a new access password over the stored one.
class TSenhaAcessoAlterarForm1 : public ui::TForm {
 public:
  explicit TSenhaAcessoAlterarForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel *Label1, *Label2;
  ui::TEdit *Edit1, *Edit2;
  ui::TBitBtn* BitBtn1;
  void FormShow(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
};
inline TSenhaAcessoAlterarForm1* SenhaAcessoAlterarForm1 = nullptr;

// "Liberar Módulos": the rights of the user selected in the users form.
class TUsuarioPermissoesAcesLibModulosForm1 : public ui::TForm {
 public:
  explicit TUsuarioPermissoesAcesLibModulosForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel* Label1;
  ui::TComboBox* ComboBox1;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  ui::TDataSource* DataSource1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;
  void FormShow(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);

 private:
  std::string SenhaUsuario() const;
  bool UsuarioTem(const std::string& modulo) const;
  void InsereDireito(const std::string& modulo);
};
inline TUsuarioPermissoesAcesLibModulosForm1* UsuarioPermissoesAcesLibModulosForm1 = nullptr;

// "Permissões de Acesso de Usuários": the users, works on the open
// ZTbPermissoes and ZTbSenhaAcesso.
class TUsuarioPermissoesAcesForm1 : public ui::TForm {
 public:
  explicit TUsuarioPermissoesAcesForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *PanelFerramentas;
  ui::TLabel *Label1, *Label2, *Label3;
  ui::TEdit *Edit1, *Edit2;
  ui::TComboBox* ComboBox1;
  ui::TBitBtn* BitBtn2;
  ui::TDBGrid* DBGrid1;
  ui::TDataSource* DataSource1;
  ui::TSpeedButton *SpeedButton2, *SpeedButton3;
  ui::TMainMenu* MainMenu1;
  ui::TMenuItem *Ferramentas1, *AlterarSenha1, *LimparAtalhos1;
  void FormShow(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void Edit2Change(TObject* Sender);
  void SpeedButton3Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void AlterarSenha1Click(TObject* Sender);
  void LimparAtalhos1Click(TObject* Sender);
  void FormClose(TObject* Sender, ui::TCloseAction& Action);
};
inline TUsuarioPermissoesAcesForm1* UsuarioPermissoesAcesForm1 = nullptr;

inline constexpr const char* kMsgPreencherCampos = "É necessário preencher todos os campos!";
inline constexpr const char* kMsgSenhaEmUso = "Já existe um usuário cadastrado com esta senha!";
inline constexpr const char* kMsgModuloLancado = "Este módulo já foi lançado para este usuário!";
inline constexpr const char* kMsgPreencherSenha = "É necessário preencher uma senha!";
inline constexpr const char* kMsgAcessoNegado = "Acesso negado!";

}  // namespace quinvo::access
