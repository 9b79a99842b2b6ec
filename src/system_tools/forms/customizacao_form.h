#pragma once
// "Customização": the installation-wide settings of the single Customizacao
// row (backup schedule and hosting copy, customer edition, automatic NF-e,
// report totals, rescue column, price table, connection and inactivity
// monitoring), the start-up entry of the separate backup program and the
// quality-certificate table of the Dremvat edition.
#include <filesystem>
#include <functional>

#include "platform/base/datetime.h"
#include "platform/ui/vcl.h"

namespace quinvo::db {
class Connection;
}

namespace quinvo::system_tools {

class TCustomizacaoForm1 : public ui::TForm {
 public:
  explicit TCustomizacaoForm1(TComponent* owner);
  ~TCustomizacaoForm1() override;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton6, *SpeedButton7, *SpeedButton8,
      *SpeedButton9;
  ui::TGroupBox *GroupBoxBackup, *GroupBoxModSistema, *GroupBoxRelatNFSaida, *GroupBoxResgates, *GroupBoxTabPrecos,
      *GroupBoxMonitorarConexao;
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox9, *ComboBox11, *ComboBox16,
      *ComboBox19, *ComboBox22, *ComboBox26, *ComboBox28;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit7;
  ui::TLabel *LabelUsuario, *LabelSenha, *LabelHost, *LabelDiretorio;
  // What closing the window does: the logout when users are registered,
  // the start-up again in every case.
  ui::TLabel* LabelFechamento;
  ui::TMaskEdit* MaskEdit1;
  ui::TCheckBox* ToggleSwitch1;

  void FormShow();
  void MostraGrupo(ui::TGroupBox* grupo);
  void ComboBox3Click();
  void ComboBox26Click();
  void SpeedButton1Click();  // "Gravar"
  void FormClose();
  // Freeing the form runs the main form's start-up again.
  void FormDestroy();

  // The start-up entry of the backup program: <XDG config>/autostart.
  static std::filesystem::path ArquivoAutostart();
  // The main form's logout (F4) and start-up re-run; the main form sets them.
  static inline std::function<void()> FechaAcesso;
  static inline std::function<void()> ReexecutaInicio;

 private:
  void MostraHosting(bool proprio, bool carrega);
  void AtualizaToggle();
  std::string intervalo_inicial_, monitorar_inicial_;
};
inline TCustomizacaoForm1* CustomizacaoForm1 = nullptr;

inline constexpr const char* kAvisoMetodoBackup =
    "A T E N Ç Ã O!\r\rSe após essa mensagem o Sistema QUINV apresentar alguma mensagem de erro, feche-o e execute-o "
    "como administrador e repita esta operação";
inline constexpr const char* kBackupRegistrado =
    "Backup Quinvo registrado com sucesso!\r\r\rÉ necessário reiniciar seu computador para que o registro tenha "
    "efeito.";
inline constexpr const char* kBackupRemovido = "Backup Quinvo removido do registro do Windows com sucesso!";
inline constexpr const char* kAvisoFechamentoComUsuarios =
    "Ao fechar esta tela, o usuário é desconectado (F3 para entrar de novo) e o sistema reinicia com as "
    "configurações gravadas.";
inline constexpr const char* kAvisoFechamento =
    "Ao fechar esta tela, o sistema reinicia com as configurações gravadas.";
inline constexpr const char* kAvisoReiniciar =
    "A T E N Ç Ã O!\r\rÉ EXTREMAMENTE IMPORTANTE QUE TODOS OS USUÁRIO REINICIEM SISTEMA QUINV.";

// Widens SenhaHost of an older database to hold the sealed password.
void AlargaSenhaHost(db::Connection& conn);
// Creates VendasCertQualidade and its two indexes when the catalogue lacks
// the table; true when it created them.
bool CriaVendasCertQualidade(db::Connection& conn);

}  // namespace quinvo::system_tools
