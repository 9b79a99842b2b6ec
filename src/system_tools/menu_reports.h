#pragma once
// The text reports of the main menu's invoice items: the cancelled invoices
// of a period and the voided number ranges, drawn on the shared text-mode
// engine (RDprint2).
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/report/text_grid.h"

namespace quinvo::db {
class Connection;
}

namespace quinvo::system_tools {

struct NotaCancelada {
  std::string numero;
  Date emissao;
};
struct NumeroInutilizado {
  std::string de, ate, protocolo, data;
};

// The engine settings every main-menu text report sets before Abrir:
// lines by columns, 12 cpi, the spooler, the preview, no zebra or ream.
void PreparaRelatorioMenu(report::TRDprint& r, int linhas, int colunas);

// The layouts, page after page on 50 lines: the header on lines 1 to 5, the
// rows from line 6; a row that would fall on line 51 starts a new page.
// `empresa` is the text after "Empresa: ". The engine is opened; the caller
// closes it (Fechar: the preview).
void ImprimeNFCanceladas(report::TRDprint& r, const std::string& empresa, const Date& de, const Date& ate,
                         const std::vector<NotaCancelada>& notas);
void ImprimeNumerosInutilizados(report::TRDprint& r, const std::string& empresa,
                                const std::vector<NumeroInutilizado>& numeros);

// The menu items: the period dialog (cancelled invoices), the query, the
// "no rows" message or the report on `r`.
void RelatorioNFCanceladas(db::Connection& conn, int empresa, const std::string& texto_empresa,
                           report::TRDprint& r);
void RelatorioNumerosInutilizados(db::Connection& conn, const std::string& texto_empresa, report::TRDprint& r);

inline constexpr const char* kSemNFCanceladas = "Não existe nenhuma nota fiscal cancelada no período digitado!";
inline constexpr const char* kSemInutilizados = "Não existe nenhuma número inutilizado!";

}  // namespace quinvo::system_tools
