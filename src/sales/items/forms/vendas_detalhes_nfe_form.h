#pragma once
// The NF-e details page "Detalhes NFe": carrier and vehicle, volumes,
// freight mode, the buyer-presence, intermediary and payment-means
// indicators, the government purchase, the import/export data and the two
// blocks of additional information. Its controls are what the posting and the
// NF-e issue read; block (A) is rewritten with the legal notes at each show.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/vcl.h"
#include "sales/items/data/nfe_details_data.h"

namespace quinvo::sales {

// What the page reads of the selected client.
struct ClienteDetalhesNFe {
  std::string UF_NF;
  std::string InscSuframa;
  std::string DesonerarICMS;
  std::string CodTransportadora;
};

class TVendasDetalhesNFeForm1 : public ui::TForm {
 public:
  // `conn` defaults to the main connection.
  explicit TVendasDetalhesNFeForm1(TComponent* owner, db::Connection* conn = nullptr);
  ~TVendasDetalhesNFeForm1() override;

  ui::TGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4;
  ui::TPanel* Panel3;
  ui::TComboBox* ComboBox1;  // carrier
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
  ui::TComboBox *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox7;
  ui::TLabel* Label19;
  ui::TComboBox *ComboBox_tpEnteGov, *ComboBox_tpOpEnteGov;
  ui::TEdit* Edit_perRedAliqGov;
  ui::TComboBox* ComboBox6;
  ui::TEdit *Edit11, *Edit12, *Edit13;
  ui::TMemo *Memo1, *Memo2;

  void FormShow();
  void ComboBox1Click();
  void ComboBox4Click();

  // The company setting that adds "JADLOG" to the carriers, read from the
  // company in use's row when the page is created (off by default).
  bool ExibirTransportadoraJadLog = false;

 private:
  ClienteDetalhesNFe Cliente() const;
  void MostraTransportadora(const std::string& transporte);
  void PreencheDaVenda();
  // The boxes and block (B) of a pre-NF-e taken up again.
  void PreencheDaPreNFe();
  // "Nº PEDIDO <n>" of the merged sale or the picked open launch (the
  // independent counter when it has none) while the sales setting
  // ContadorIndepPedOS is "0".
  std::optional<std::string> LinhaNumeroPedido() const;
  void Indicadores();
  db::Connection* conn_;
  std::vector<Transportadora> transportadoras_;
};
inline TVendasDetalhesNFeForm1* VendasDetalhesNFeForm1 = nullptr;

}  // namespace quinvo::sales
