#pragma once
// The edition prints as the program runs them, and the metrologist choice
// of the electroplating edition's conformity certificate.
#include <optional>
#include <string>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::prints {

class TVendasMetrologistaJXForm1 : public ui::TForm {
 public:
  // `tabela`: the open metrologist table (the caller opens and closes it).
  TVendasMetrologistaJXForm1(TComponent* owner, db::Dataset* tabela);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel* Label1;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  db::DataSource* DataSource1;
  ui::TBitBtn* BitBtn1;
};
inline TVendasMetrologistaJXForm1* VendasMetrologistaJXForm1 = nullptr;

// The metrologist of the certificate: the one row of the edition module's
// CADMETROLOGISTA table (ZTbCadMetrologista, opened and closed here), or the
// row the dialog's choice moved it to; empty for an empty table.
std::string EscolheMetrologista(db::Connection& c);

void ImprimirFichaOSJX();
void ImprimirCertConformidadeJX();
// The Quelvix certificate of the item on which the items query of
// MD_Tb_Vend stands, of the sale on which the second query of MD_QW stands
// (`Modo` 1: preview first); writes its PDF. Errors: "Erro ao gerar a
// Impressão!".
void ImprimirCertificadoAnalise(int Modo);
// The second query of MD_QW on the sale, as the certificate reads it.
void AbreVendaCertificado(int numero_venda);
// The certificate of every stored item of the sale in line order (or of its
// line `numero_lanc` alone), the items query standing on each in turn;
// pending window events run between items. An edition module is made for
// the run when none exists.
void ImprimirCertificadosDaVenda(int numero_venda, int modo = 1, std::optional<int> numero_lanc = std::nullopt);

}  // namespace quinvo::sales::prints
