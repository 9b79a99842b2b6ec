#pragma once
// The edition prints as the program runs them, and the metrologist choice
// of the electroplating edition's conformity certificate.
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
// The Quelvix certificate of one item of sale `numero_venda` (`modo` 1:
// preview first); writes its PDF. Errors: "Erro ao gerar a Impressão!".
void ImprimirCertificadoAnalise(int modo, int numero_venda, int numero_lanc, const std::string& cod_grupo,
                                const std::string& cod_produto);
// The certificate of every stored item of the sale, in line order, with
// preview; pending window events run between items.
void ImprimirCertificadosDaVenda(int numero_venda);

}  // namespace quinvo::sales::prints
