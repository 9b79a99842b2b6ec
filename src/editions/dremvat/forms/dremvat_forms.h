#pragma once
// "Certificado de Qualidade" of the Dremvat edition: an invoiced sale found
// by its NF-e number, its items in a grid, the quality data of the item
// under the cursor, and the printed certificate.
#include <functional>

#include "platform/db/connection.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/preview.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::editions::dremvat {

// The certificate rows of the sale in use; lives as long as the form.
class TMD_Dremvat : public db::TDataModule {
 public:
  explicit TMD_Dremvat(TComponent* owner, db::Connection* conexao);
  ~TMD_Dremvat() override;
  db::Query* ZQyVendasCertQualidade;
};
inline TMD_Dremvat* MD_Dremvat = nullptr;

// The certificate's preview (freed after it).
class TRelatCertQualitDremvatForm1 : public report::TPreviewForm {
 public:
  TRelatCertQualitDremvatForm1(TComponent* owner, const report::Document& doc);
};

class TVendasCertQualitDremvatForm1 : public ui::TForm {
 public:
  explicit TVendasCertQualitDremvatForm1(TComponent* owner, db::Connection* conexao = nullptr);
  ~TVendasCertQualitDremvatForm1() override;
  void FormShow();
  void SpeedButton3Click();  // "Pesquisar"
  void SpeedButton1Click();  // "Gravar"
  void SpeedButton2Click();  // "Excluir"
  void SpeedButton4Click();  // "Imprimir"
  // The data fields from the certificate row of the item under the cursor.
  void DataSource1DataChange();

  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit* Edit23;
  ui::TEdit* Edit[23];  // Edit[1] .. Edit[22]; [0] unused
  ui::TMemo* Memo1;
  ui::TDBGrid* DBGrid1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;
  db::Query *ZQyVendas, *ZQyVendasItens;  // TMD_Tb_Vend's
  db::Query* ZQuery5;                      // TMD's scratch query
  // The data module of the form's certificate rows: made at creation,
  // freed when the form closes.
  TMD_Dremvat* Modulo() const { return md_; }


 private:
  void LimpaCampos();
  db::Connection* conn_;
  TMD_Dremvat* md_ = nullptr;
  ui::TDataSource* fonte_ = nullptr;
};
inline TVendasCertQualitDremvatForm1* VendasCertQualitDremvatForm1 = nullptr;

}  // namespace quinvo::editions::dremvat
