#pragma once
// "Controle de Consumo": the five kinds of consumption entries of the
// Obrelta edition (meals, fuel, phones, vehicle maintenance, expenses), each
// on its tab with its inputs, its list of the period and its total. The
// edition's menu embeds it.
#include <array>

#include "editions/obrelta/consumption.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/menus.h"
#include "platform/ui/vcl.h"
#include "system_tools/obrelta.h"

namespace quinvo::editions::obrelta {

class TCtrlConsumoForm1 : public ui::TForm {
 public:
  // Default connection: ZConnection1 of MD.
  explicit TCtrlConsumoForm1(TComponent* owner, db::Connection* conexao = nullptr);
  ~TCtrlConsumoForm1() override;

  void FormShow();
  void totalizar();
  void Lanca(Consumo tipo);   // BitBtn1Click .. BitBtn5Click
  std::vector<Lancamento> RefeicoesListadas();
  void Exclui(Consumo tipo);  // SpeedButton1Click .. SpeedButton5Click
  void TrocaPeriodo();        // F8
  void EditaOutros();         // F2 on the fuel tab
  // "Cadastros": the registry shown modally, then the show step again.
  void Fornecedores1Click();
  void Funcionrios1Click();
  void Veculos1Click();

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelStatus;
  ui::TMainMenu* MainMenu1;
  ui::TPageControl* PageControl1;
  std::array<ui::TTabSheet*, 5> TabSheet{};
  std::array<ui::TDBLookupComboBox*, 11> DBLookupComboBox{};  // [1..10]
  std::array<ui::TMaskEdit*, 6> MaskEdit{};                    // [1..5]
  std::array<ui::TEdit*, 11> Edit{};                           // [1..10]
  ui::TComboBox *ComboBox1, *ComboBox2;
  std::array<ui::TBitBtn*, 6> BitBtn{};           // [1..5] "Lançar"
  std::array<ui::TSpeedButton*, 11> SpeedButton{};  // [1..5] "Excluir", [6..10] "Imprimir"
  std::array<ui::TDBGrid*, 5> DBGrid{};
  std::array<ui::TLabel*, 5> LabelTotal{};  // Label28 .. Label32
  std::array<db::Query*, 5> ZQyLanc{};      // the entries of the period, per kind (MD_Obrelta's)
  db::Query* ZQuery1 = nullptr;             // the form's own: a vehicle's maintenance Km
  // The edition's data module whose lists and entries the form shows.
  system_tools::TMD_Obrelta* Modulo() const { return md_; }

  // "S" while the duplicate-meal warning is on screen.
  std::string RefeicaoDuplicada = "N";
  Date Inicio() const { return inicio_; }
  Date Fim() const { return fim_; }

 private:
  void AbreCadastro(const char* classe);
  std::vector<db::Dataset*> Listas() const;
  void LePeriodo();
  void LimpaEntradas(Consumo tipo);
  db::Connection* conn_;
  system_tools::TMD_Obrelta* md_;
  Date inicio_, fim_;
};
inline TCtrlConsumoForm1* CtrlConsumoForm1 = nullptr;

}  // namespace quinvo::editions::obrelta
