#pragma once
// "Customização": the sales settings, the one row of Customizacao edited tab
// by tab through ZTbCustomizacao of MD_Tb (opened and closed by the opener).
// Each tab is loaded from the row whenever it becomes active; "Gravar"
// stores the active tab alone.
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

// How a control's value sits in its column.
enum class TipoCampoCustomizacao {
  Texto,       // the text itself (also the typed text of a combo box)
  Codigo,      // "0", "1" or "2": the item that begins with that digit
  Indicador,   // integer NF-e code of the chosen item, -1 for none
  Casas,       // integer count of decimal places (4 when not a number)
  Gateway,     // integer 0 (off) or 1 (Pagar.me)
};

struct CampoCustomizacaoForm {
  int aba;              // 0, 1 or 2
  const char* controle; // "ComboBox7", "Edit4" ...
  const char* rotulo;
  const char* coluna;
  TipoCampoCustomizacao tipo;
  std::vector<const char*> itens;  // offered values (combo boxes)
};
// Every control of the form, tab by tab, in the order they are stored.
const std::vector<CampoCustomizacaoForm>& CamposCustomizacaoForm();

class TVendasCustomizacaoForm1 : public ui::TForm {
 public:
  explicit TVendasCustomizacaoForm1(TComponent* owner);

  void PageControl1Change(TObject* sender);
  void SpeedButton1Click(TObject* sender);  // "Gravar"
  void SpeedButton2Click(TObject* sender);  // "..." of "Formato do leiaute"
  void SpeedButton3Click(TObject* sender);  // "..." of "Hub de Pagamento"
  void ComboBox3Click(TObject* sender);
  void ComboBox30Click(TObject* sender);

  // The control of a row of CamposCustomizacaoForm (a TComboBox or a TEdit).
  ui::TWinControl* Controle(const std::string& nome) const;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabSheet1, *TabSheet2, *TabSheet3;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
  ui::TComboBox *ComboBox3, *ComboBox2, *ComboBox29, *ComboBox30, *ComboBox31, *ComboBox4;
  ui::TLabel* Label35;  // "Integrar Diversos Módulos para Acesso Rápido"
  // What the switch of the tax reform writes into "Exibir CST do IBS/CBS/IS
  // Resumido" (empty before 2027).

 private:
  void CarregaAba(int aba);
  std::vector<std::pair<const CampoCustomizacaoForm*, ui::TWinControl*>> controles_;
};
inline TVendasCustomizacaoForm1* VendasCustomizacaoForm1 = nullptr;

// "Manutenção" > "Customização" of the wizard: the overlay over `sobre`,
// ZTbCustomizacao opened, the form modally, the sales settings text rebuilt
// and the table closed. On an error the form and the overlay are freed, the
// table reopened when closed, and the error raised again behind
// "Falha no módulo Customização!\r\r".
void AbrirCustomizacaoVendas(ui::TForm* sobre);

}  // namespace quinvo::sales::entry
