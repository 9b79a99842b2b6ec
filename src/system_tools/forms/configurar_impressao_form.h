#pragma once
// "Configuração de Impressão": the company's layouts of the pre-printed
// duplicata and bank-slip sheets (page set-up and the printed fields) and of
// the product label (size, printing mode, label printer, and the position and
// fonts of each printed item), with their sample prints.
#include <array>
#include <string>

#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::db {
class Query;
class Table;
}  // namespace quinvo::db

namespace quinvo::system_tools {

enum class FolhaPreImpressa;

// The ten font names of the sheet fields and of text-mode label items.
inline constexpr std::array<const char*, 10> kFontesDetalhe = {
    "EXPANDIDO",          "NORMAL",           "COMP12",           "COMP17",           "COMP20",
    "EXPANDIDO + NEGRITO", "NORMAL + NEGRITO", "COMP12 + NEGRITO", "COMP17 + NEGRITO", "COMP20 + NEGRITO"};

// The controls of one pre-printed sheet's tab.
struct AbaFolha {
  ui::TTabSheet* Aba = nullptr;
  ui::TComboBox *CPP = nullptr, *LPP = nullptr;
  ui::TEdit *Largura = nullptr, *Altura = nullptr;
  ui::TLabel *Colunas = nullptr, *Linhas = nullptr;
  ui::TCheckBox* Acentuacao = nullptr;
  ui::TSpeedButton* GravarPagina = nullptr;
  ui::TComboBox* Campo = nullptr;
  ui::TEdit *Linha = nullptr, *Coluna = nullptr, *Tamanho = nullptr;
  ui::TComboBox* Detalhe = nullptr;
  ui::TSpeedButton *GravarCorpo = nullptr, *Excluir = nullptr, *Testar = nullptr;
  ui::TDBGrid* Lista = nullptr;
  ui::TDataSource* Fonte = nullptr;
  db::Query* Corpo = nullptr;  // the company's body rows, by Linha
};

// The controls of one printable label item; the empty pointers are the
// barcode's missing multiplier and centring.
struct ItemEtiqueta {
  const char* prefixo;
  int fonte_padrao, subfonte_padrao;
  ui::TCheckBox* Flag = nullptr;
  ui::TEdit *Linha = nullptr, *Coluna = nullptr;
  ui::TComboBox* Fonte = nullptr;
  ui::TEdit *Fonte1 = nullptr, *SubFonte = nullptr, *Multiplicador = nullptr;
  ui::TCheckBox* Centralizar = nullptr;
};

class TConfigurarImpressaoForm1 : public ui::TForm {
 public:
  explicit TConfigurarImpressaoForm1(TComponent* owner);

  ui::TPanel *PanelBlue, *PanelClose, *Panel1;
  ui::TPageControl* PageControl1;
  AbaFolha Duplicata, Boleto;  // TabSheet3, TabSheet6
  ui::TTabSheet* TabSheet4;
  ui::TEdit *Edit24, *Edit25, *Edit48;
  ui::TLabel *Label46, *Label47;
  ui::TCheckBox *CheckBox3, *CheckBox4, *CheckBox15;
  ui::TComboBox *ComboBox20, *ComboBox21;
  ui::TSpeedButton *SpeedButton17, *SpeedButton18;
  std::array<ItemEtiqueta, 12> Itens;

  void FormShow();
  void FormClose();
  // The size boxes' change: counts while the user types.
  void TamanhoFolhaMudou(AbaFolha& a, bool largura);
  void GravaPagina(AbaFolha& a);
  void GravaCorpo(AbaFolha& a);
  void ExcluiCorpo(AbaFolha& a);
  void TestaFolha(AbaFolha& a);
  // The sheets' printing steps of the test: the text the test prepared, at
  // the body row it stands on.
  void duplicata();
  void boletopi();
  void TamanhoEtiquetaMudou(bool largura);
  void CheckBox4Click();
  void SpeedButton18Click();  // label "Gravar"
  void SpeedButton17Click();  // label "Testar"

  ItemEtiqueta& Item(const std::string& prefixo);

 private:
  FolhaPreImpressa FolhaDe(const AbaFolha& a) const;
  db::Table& Pagina(const AbaFolha& a) const;
  db::Table& CorpoTabela(const AbaFolha& a) const;
  void AbreCorpo(AbaFolha& a);
  void CarregaPagina(AbaFolha& a);
  void CarregaEtiqueta();
  bool LocalizaEtiqueta();
  void MontaFolha(AbaFolha& a, ui::TTabSheet* aba, const char* const nomes[], const char* corpo);
  void MontaEtiqueta();
  // The text the test prepared for the field its sheet's body table stands on.
  std::string TextoTeste;
};
inline TConfigurarImpressaoForm1* ConfigurarImpressaoForm1 = nullptr;

inline constexpr const char* kFaltaCPP = "É necessário definir a quantidade de caracteres por polegada!";
inline constexpr const char* kFaltaLPP = "É necessário definir a quantidade de linhas por polegada!";
inline constexpr const char* kFaltaAjuste = "É necessário preencher todos os campos do AJUSTE PARA A IMPRESSORA!";
inline constexpr const char* kFaltaCorpoDP = "É necessário preencher todos os campos para o CORPO DA DUPLICATA!";
inline constexpr const char* kFaltaCorpoBL = "É necessário preencher todos os campos para o CORPO DO BOLETO!";
inline constexpr const char* kCampoLancado = "Este campo já foi lançado!";
inline constexpr const char* kFaltaEtiqueta = "É necessário preencher todos os campos!";

}  // namespace quinvo::system_tools
