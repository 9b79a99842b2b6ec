#pragma once
// "Carta de Correção Eletrônica": the correction letter (event 110110) of an
// authorised NF-e, built, previewed, sent, recorded, filed, mailed and
// printed; and "Altera N° do Evento", the dialog that sets the sequence
// counter of a sale's letters.
#include <optional>
#include <string>

#include "invoicing/operations/nfe/data/fiscal_rows.h"
#include "platform/db/connection.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TCartaCorrecaoNFeForm1 : public ui::TForm {
 public:
  explicit TCartaCorrecaoNFeForm1(TComponent* owner, db::Connection* conn = nullptr);
  ~TCartaCorrecaoNFeForm1() override;

  ui::TPanel* PanelBlue;
  ui::TEdit* Edit1;  // N° da Nota Fiscal
  ui::TPanel* PanelMemo;
  ui::TMemo* Memo1;
  ui::TLabel* Label2;  // Total de caracteres
  ui::TCheckBox* CheckBox1;  // Não juntar eventos no XML
  ui::TSpeedButton* SpeedButton2;  // Visualizar CCe
  ui::TSpeedButton* SpeedButton3;  // Enviar p/ Sefaz
  ui::TSpeedButton* SpeedButton1;  // Alterar N° do Evento

  void FormShow();
  bool Edit1Exit();
  bool GerarCCe();
  void EnviarSefaz();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();

  std::optional<VendaNFe> Venda() const { return venda_; }
  db::Connection& Conn();

 private:
  db::Connection* conn_;
  std::optional<VendaNFe> venda_;
  std::optional<ChaveNFe> chave_;
  int sequencia_ = 0;
  std::string pasta_;
};
inline TCartaCorrecaoNFeForm1* CartaCorrecaoNFeForm1 = nullptr;

class TCartaCorrecaoNFeAltNumEventoForm1 : public ui::TForm {
 public:
  TCartaCorrecaoNFeAltNumEventoForm1(TComponent* owner, db::Connection& conn, int numero_venda);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TEdit* Edit1;  // N° Evento Atual
  ui::TEdit* Edit2;  // N° Desejado
  ui::TBitBtn* BitBtn1;
  void FormShow();
  void BitBtn1Click();

 private:
  db::Connection& conn_;
  int numero_venda_;
};
inline TCartaCorrecaoNFeAltNumEventoForm1* CartaCorrecaoNFeAltNumEventoForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
