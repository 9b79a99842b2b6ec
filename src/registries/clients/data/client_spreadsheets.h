#pragma once
// The client registry as a spreadsheet: the full export and the short
// import of 21 columns that users fill by hand.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::registries {

// The 74 header texts of the export, in column order.
const std::vector<std::string>& CabecalhosExportacaoClientes();

// Writes every client (ordered by name) with status, registration date,
// history, commercial figures, billing and delivery addresses, carrier and
// extra contacts into `arquivo` (.xlsx, replaced whole). A client's first
// contact shares its row, each further one takes a row of its own, and one
// empty row follows a client that has contacts. Throws on failure.
void ExportaClientesExcel(db::Connection& conn, const std::filesystem::path& arquivo);

enum class TipoImportacao { Planilha, Texto };

struct ResultadoImportacao {
  int linhas = 0;    // rows run through the row procedure
  int inseridos = 0; // clients inserted
  int alterados = 0; // clients found by their document and updated
  int contatos = 0;  // extra contacts added
};

// Reads clients from a spreadsheet (.xlsx, .xls or .csv; row 1 is a header)
// or a text file with fields separated by ";" (a line whose first field is
// "RazaoSocial" in any case is a header) and stores each row in its own
// transaction. An error stops the import at that row with the error's
// message; rows stored before it stay. `progresso` gets (position, maximum).
ResultadoImportacao ImportaClientes(db::Connection& conn, const std::filesystem::path& arquivo,
                                    TipoImportacao tipo,
                                    const std::function<void(int, int)>& progresso = {});

// One import row (its cells from the first column) as what the import
// stores: the client's columns found by the document, the registration date
// when it is a valid date, and the extra contact when the row has an
// e-mail. `texto`: a row of the text file (its fields trimmed and cut to
// their columns). Nothing without a document.
struct ClienteImportado {
  std::vector<std::pair<std::string, db::Value>> colunas;
  std::string documento;
  std::optional<Date> cadastro;
  std::string email, contato, setor, ddd, fone;
};
std::optional<ClienteImportado> MapeiaLinhaCliente(const std::vector<std::string>& linha, bool texto);

// The document number in the CPF mask (fewer than 14 characters) or the CNPJ
// mask: characters fill the mask's digit places from the left, missing ones
// are blanks, extra ones follow at the end.
std::string FormataDocumentoImportado(const std::string& numero);

}  // namespace quinvo::registries
