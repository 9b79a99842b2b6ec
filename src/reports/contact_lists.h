#pragma once
// The phone catalogue of clients or suppliers and the inactive-clients
// report: their printed lists, the inactive clients' contacts, titles,
// sheet and file name.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/report/text_grid.h"
#include "reports/sold_products.h"

namespace quinvo::reports {

// ---- phone catalogue ---------------------------------------------------------

struct LinhaCatalogo {
  std::string Nome, DDD, Fone1, Fone2, Fax, Ramal;
};
// "(" + DDD + ") " + number; the number alone without an area code; nothing
// without a number.
std::string NumeroComDDD(const std::string& ddd, const std::string& numero);
// F3: 70 x 84; rows from line 5 on page 1, from line 3 on the next.
void CatalogoTelefonico(report::TRDprint& r, bool fornecedores, const std::vector<LinhaCatalogo>& linhas);

// ---- inactive clients --------------------------------------------------------

enum class TipoInativos { Nenhum, Pedidos, NF };

struct ClienteInativo {
  int NumeroCli = 0;
  std::string Nome;
  std::optional<Date> DataEmissao;  // last purchase up to the period's end
  std::string DDD, Fone1, Fone2, Contato, Email;
};
struct ContatoExtra {
  std::string Contato, Email;
};
// The client's row of CliInativos: contact names (sorted by the caller)
// joined by "/" and kept to 40 characters, the first contact's e-mail.
ClienteInativo LinhaInativo(int numero, const std::string& nome, std::optional<Date> ultima, const std::string& ddd,
                            const std::string& fone1, const std::string& fone2,
                            const std::vector<ContatoExtra>& contatos);

// "Empresa: " + caption without "Empresa padrão ".
std::string CabecalhoEmpresaInativos(const std::string& legenda_empresa);
// "Relatório de Clientes Inativos (PEDIDOS|NF) - Período de: d à d"; empty
// for Nenhum.
std::string TituloInativos(TipoInativos tipo, const Date& de, const Date& ate);
// F4: 50 x 119, 45 rows a page under the full header.
void RelatorioInativos(report::TRDprint& r, const std::string& empresa, const std::string& titulo,
                       const std::vector<ClienteInativo>& linhas);
// F5: A1 company, A2 title, row 3 headings, rows from 4.
std::vector<CelulaPlanilha> PlanilhaInativos(const std::string& empresa, const std::string& titulo,
                                             const std::vector<ClienteInativo>& linhas);
// "C:\Quinvo\XLS\ClientesInativos_PD_032024_052024.xlsx" (NF_ for invoices;
// no kind word when neither is chosen).
std::string ArquivoInativos(TipoInativos tipo, const Date& de, const Date& ate);

}  // namespace quinvo::reports
