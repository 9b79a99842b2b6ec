#pragma once
// "Detalhes da Impressão": the bank data, the four closing texts with their
// titles and the two colours of the item heading that the new layout of the
// quote, order and voucher prints adds, in the row of Customizacao
// (ZTbCustomizacao of MD_Tb, opened by the sales settings' opener), with a
// preview of the layout filled with sample data.
#include <array>
#include <functional>
#include <string>

#include "platform/report/document.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

// A combo box of the named colours; a colour without a name is offered as
// its "$00BBGGRR" text once chosen.
class TColorBox : public ui::TComboBox {
 public:
  TColorBox(TComponent* owner, std::string_view name, ui::TWinControl* parent);
  ui::TColor Selected() const;
  void SetSelected(ui::TColor cor);
};

// What the preview of the new layout shows (the fixed sample data aside).
struct PreviaLeiauteNovo {
  bool retrato = false, paisagem = false;
  std::string logo;  // the file loaded, empty for none
  std::string razao_social, endereco;
  std::string mascara_qtde, mascara_unit, mascara_total;
  std::string coluna1 = "CÓDIGO";
  ui::TColor cor_fundo_itens = 0, cor_letras_itens = 0;
  std::string rotulo_bancario, dados_bancarios;
  struct Bloco {
    std::string titulo, texto;
  };
  std::array<Bloco, 4> blocos;  // 1 and 2 in the upper row, 3 and 4 in the lower
  bool consideracoes = false;   // false: the closing band has height 0
};

struct EntradaPreviaLeiauteNovo {
  std::string formato;             // "Formato da Impressão" of the settings form
  std::string texto_empresa;       // the company settings string
  std::string texto_customizacao;  // the sales settings string
  std::string dados_bancarios;
  std::array<std::string, 4> titulos, textos;
  ui::TColor cor_fundo = 0, cor_letras = 0;
  // Writes the company's stored logos to the fixed image files; called when the
  // logo file of the settings is missing (a failure leaves the logo empty).
  std::function<void()> gravar_logos;
};
// Throws the conversion error when field 24, 25 or 26 of the sales settings
// is empty or not a number.
PreviaLeiauteNovo MontaPreviaLeiauteNovo(const EntradaPreviaLeiauteNovo& e);


class TVendasCustomizacaoDetImpForm1 : public ui::TForm {
 public:
  explicit TVendasCustomizacaoDetImpForm1(TComponent* owner);
  void SpeedButton1Click(TObject* sender);  // "Gravar"
  void SpeedButton2Click(TObject* sender);  // "Preview"
  // The preview's content from the dialog as it stands.
  PreviaLeiauteNovo Previa() const;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TMemo *Memo1, *Memo2, *Memo3, *Memo4, *Memo5;
  ui::TEdit *LabeledEdit1, *LabeledEdit2, *LabeledEdit3, *LabeledEdit4;
  TColorBox *ColorBox1, *ColorBox2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2;
};
inline TVendasCustomizacaoDetImpForm1* VendasCustomizacaoDetImpForm1 = nullptr;

}  // namespace quinvo::sales::entry
