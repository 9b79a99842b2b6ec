/*
 * Writes the carriers with their extra contacts to a workbook and adds new carriers from one. The
 * two name arrays drive the export: headers, SELECT lists and cell positions come from them, so
 * reordering a name moves its column everywhere at once. The import reads fixed cell numbers in a
 * layout of its own, where cell 3 holds either document and cell 4 the state registration. Errors
 * from the database or the workbook pass to the caller.
 */
#include "registries/carriers/data/carrier_spreadsheets.h"

#include <map>

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/text.h"
#include "platform/office/spreadsheet.h"
#include "registries/common/sheet_rows.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

namespace {

const char* const kColunas[] = {"Nome",     "Fantasia", "CPF",          "CNPJ",   "InscEstadual", "Estado",
                                "Cep",      "Endereco", "Numero",       "Complemento", "Bairro",  "Cidade",
                                "CodMunicipio", "DDD1", "Fone1",        "Ramal1", "DDD2",         "Fone2",
                                "Ramal2",   "DDDFax",   "Fax",          "RamalFax", "Observacoes"};
const char* const kContato[] = {"Contato", "Setor", "DDD", "Fone", "Ramal", "Email"};

template <std::size_t N>
std::string Lista(const char* const (&nomes)[N]) {
  std::string s;
  for (std::size_t i = 0; i < N; ++i) s += (i ? ", " : "") + std::string(nomes[i]);
  return s;
}


}  // namespace

const std::vector<std::string>& CabecalhosExportacaoTransportadoras() {
  static const std::vector<std::string> h = [] {
    std::vector<std::string> v(std::begin(kColunas), std::end(kColunas));
    for (const char* c : kContato) v.push_back(std::string(c) + "_Ext");
    return v;
  }();
  return h;
}

void ExportaTransportadorasExcel(db::Connection& conn, const std::filesystem::path& arquivo) {
  office::SpreadsheetWriter w;
  const auto& h = CabecalhosExportacaoTransportadoras();
  for (std::size_t c = 0; c < h.size(); ++c) w.Text(1, c + 1, h[c]);
  // The contacts are read in one query and grouped by carrier code. A multimap keeps equal keys in
  // insertion order, so the IDPK order of the query survives within each carrier.
  std::multimap<int, sql::Row> contatos;
  for (auto& row : sql::All(conn, "SELECT CodTransportadora, " + Lista(kContato) +
                                      " FROM CadTransportadorasContatosExt ORDER BY CodTransportadora, IDPK"))
    contatos.emplace(sql::Int(row[0]), std::move(row));
  std::size_t linha = 2;
  for (const auto& row : sql::All(conn, "SELECT CodTransportadora, " + Lista(kColunas) +
                                            " FROM CadTransportadora ORDER BY CodTransportadora")) {
    sql::WriteCells(w, linha, 1, row, 1);
    auto [de, ate] = contatos.equal_range(sql::Int(row[0]));
    // The 23 carrier columns end at cell 23, so contacts start at 24. A carrier on row 2 with two
    // contacts fills rows 2 and 3, leaves 4 empty and puts the next carrier on row 5; without
    // contacts the next one goes on row 3.
    for (auto it = de; it != ate; ++it) sql::WriteCells(w, linha++, 24, it->second, 1);
    ++linha;
  }
  w.Save(arquivo);
}

ResultadoImportacaoTransportadoras ImportaTransportadoras(db::Connection& conn, const std::filesystem::path& arquivo,
                                                          const std::function<void(int, int)>& progresso) {
  ResultadoImportacaoTransportadoras r;
  office::Sheet planilha = office::ReadSpreadsheet(arquivo);
  int ultima = static_cast<int>(planilha.CurrentRegionRows());
  for (int linha = 2; linha <= ultima; ++linha) {
    // Called before the name lookup, so skipped rows count too: a block of 5 rows reports (1, 5)
    // to (4, 5). The closing (0, 0) comes only when the loop ends without an exception.
    if (progresso) progresso(linha - 1, ultima);
    auto cel = [&](std::size_t c) { return planilha.Cell(static_cast<std::size_t>(linha), c); };
    auto maior = [&](std::size_t c) { return text::UpperAscii(cel(c)); };
    auto digitos = [&](std::size_t c) { return ApenasNumeros(cel(c)); };
    std::string nome = maior(1);
    sql::Transaction tr(conn);
    // Earlier rows are already committed, so a name repeated within the same workbook is found
    // here and counted as ignored.
    if (sql::First(conn, "SELECT CodTransportadora FROM CadTransportadora WHERE Nome = ?", {nome})) {
      ++r.ignoradas;
      continue;
    }
    std::string documento = maior(3);
    std::size_t tamanho = utf8::Length(documento);
    db::Value cpf, cnpj, tipo;
    // The length with punctuation tells the documents apart: a formatted CNPJ has 18 characters, a
    // formatted CPF 14. A text of 15 to 17 characters fits neither, and document and type stay
    // unset.
    if (tamanho > 17) {
      cnpj = documento;
      tipo = "J";
    } else if (tamanho <= 14) {
      cpf = documento;
      tipo = "F";
    }
    auto st = conn.Prepare(
        "INSERT INTO CadTransportadora (Nome, Fantasia, CPF, CNPJ, Tipo, InscEstadual, Cep, Endereco, Numero, "
        "Complemento, Bairro, Cidade, Estado, DDD1, DDDFax, Fone1, Fax) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING CodTransportadora");
    // Bound by position, so the order must follow the 17 columns of the INSERT. Cell 12 is used
    // twice, as the area code of both the phone and the fax.
    const db::Value valores[] = {nome,       maior(2),    cpf,         cnpj,       tipo,       digitos(4),
                                 digitos(5), maior(6),    digitos(7),  maior(8),   maior(9),   maior(10),
                                 maior(11),  digitos(12), digitos(12), digitos(13), digitos(14)};
    int i = 0;
    for (const auto& v : valores) st->Bind(i++, v);
    st->Execute();
    sql::Row back;
    int cod = st->Fetch(back) ? sql::Int(back[0]) : 0;
    // Cells 15 and 16 have no carrier column: they become an extra contact.
    std::string email = text::Trim(cel(16));
    if (cod > 0 && !email.empty())
      sql::Run(conn,
               "INSERT INTO CadTransportadorasContatosExt (CodTransportadora, Contato, Email) VALUES (?, ?, ?)",
               {cod, maior(15), email});
    tr.Commit();
    ++r.inseridas;
  }
  if (progresso) progresso(0, 0);
  return r;
}

}  // namespace quinvo::registries
