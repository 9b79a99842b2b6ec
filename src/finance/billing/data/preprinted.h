#pragma once
// Prints on forms the bank or the printer shop printed in advance: each
// text at the line and column the company configured for its field, in the
// configured style and cut to its width. Slips in a batch or singly, and
// duplicates (pre-printed sheet or the whole A4 page); each printed
// receivable is marked issued.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "finance/billing/data/receivable_search.h"
#include "finance/billing/data/single_slip.h"
#include "platform/db/connection.h"
#include "platform/report/document.h"
#include "platform/report/text_grid.h"

namespace quinvo::billing {

// The fixed texts of the pre-printed slip (ConfigContaBLPI).
struct TextosPreImpresso {
  std::string LocalPagto, Cedente, Agencia_CodCedente, EspecieDoc, Aceite, Cip, Cense, Carteira, EspecieMoeda,
      Instrucoes, ContraApresentacao;
};

// The page of a layout table (ConfigPaginaBLPI / ConfigPaginaDP, the first
// row; for duplicates the company's); nullopt without a row.
struct PaginaPreImpressa {
  int Linhas = 66, Colunas = 80;
  std::string Acentuacao;
};
std::optional<PaginaPreImpressa> PaginaPreImpresso(db::Connection& c, const std::string& tabela, int cod_empresa);

// Prints one field: the text (cut to Tamanho with `cortar`) at its Linha
// (+ `mais_linhas`) and Coluna; nothing when the company has no such row
// or its style is unknown.
void ImprimirCampo(report::TRDprint& rd, const std::vector<CampoPreImpresso>& campos, const std::string& nome,
                   const std::string& texto, bool cortar, int mais_linhas = 0);

struct PedidoPreImpresso {
  int CodEmpresa = 0;
  bool Servico = false;
  std::optional<double> Taxa;
  TextosPreImpresso Textos;
  Date Hoje;
};
// The selected rows on pre-printed slips, one job each; each receivable
// marked "BE"/"BESE" with RemessaGerada "N" after its job closes. The
// number of slips printed; AvisoCobranca without a page layout.
int ImprimirBoletosPreImpresso(db::Connection& c, const std::vector<LinhaBoleto>& linhas, const PedidoPreImpresso& p,
                               report::TRDprint& rd);

// The single slip on a pre-printed form: the form's texts as typed (its
// two date boxes, the due date), the details dialog's fixed texts and the
// client loaded with F2. Marks nothing (a single slip has no receivable).
struct PedidoAvulsoPreImpresso {
  int CodEmpresa = 0;
  std::string LocalPagamento, DataDocumento, DataProcessamento, Vencimento, NumeroDocumento;
  double Valor = 0;
  std::optional<double> Taxa;
  std::optional<Pagador> Cliente;
  TextosPreImpresso Textos;
};
// AvisoCobranca without a page layout (the caller checks it with
// PaginaPreImpresso before showing the details dialog).
void ImprimirBoletoAvulsoPreImpresso(db::Connection& c, const PedidoAvulsoPreImpresso& p, report::TRDprint& rd);

// One duplicate on the whole A4 page (the band report of
// TRelatDuplicatasForm1): two copies of 127 mm (or one headed "VIA ÚNICA"),
// the company's logo when its file exists, the amount in words.
struct DadosDuplicata {
  LinhaDuplicata Linha;
  Pagador Cliente;
  std::string DataEmissao;  // as printed
};
report::Document DuplicataA4(const DadosDuplicata& d, const std::string& campos_empresa);

struct PedidoDuplicatas {
  int CodEmpresa = 0;
  bool Servico = false;
  bool DataEmissaoNF = false;  // "Utilizar data de emissão da NF"
  std::string CamposEmpresa;
  DateTime Agora;
  // The whole page: each duplicate's preview, after its PDF is written.
  std::function<void(const report::Document&, const std::string& pdf)> Visualizar;
  // Each row once printed and marked (after its preview on the whole page),
  // before the next one: the caller takes it off its list.
  std::function<void(const LinhaDuplicata&)> Impressa;
};
// The whole page: each selected duplicate written as
// "C:\Quinvo\Duplicata_<NumeroFat>.pdf" and marked "DE"/"DESE"; the files.
std::vector<std::string> ImprimirDuplicatasA4(db::Connection& c, const std::vector<LinhaDuplicata>& linhas,
                                              const PedidoDuplicatas& p);
// The pre-printed sheet, one page per duplicate, marked as issued; the number printed.
int ImprimirDuplicatasPreImpresso(db::Connection& c, const std::vector<LinhaDuplicata>& linhas, const PedidoDuplicatas& p,
                                  report::TRDprint& rd);

}  // namespace quinvo::billing
