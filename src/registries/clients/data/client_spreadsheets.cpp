/*
 * Exports the client registry to a spreadsheet and imports clients from a spreadsheet or a
 * delimited text file. The export reads the companion tables into maps keyed by code, then walks
 * the clients in name order and writes each map's cells at a fixed column. The import wraps each
 * row in Campos, lets MapeiaLinhaCliente turn it into column values and has ImportaLinha store
 * them in one transaction. The column arrays feed both the headers and the selects, while the
 * export's column numbers are literals, so a change to an array means renumbering everything to
 * its right.
 */
#include "registries/clients/data/client_spreadsheets.h"

#include <map>
#include <optional>

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/office/spreadsheet.h"
#include "registries/common/sheet_rows.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

namespace {

using sql::Text;

// These 17 names fill export columns 10 to 26. They already end in _NF, so they serve unchanged as
// headers and as columns of CadClientes.
const char* const kColunasNF[] = {"UF_NF",    "Cep_NF",    "Endereco_NF", "Numero_NF", "Complemento_NF",
                                  "Bairro_NF", "Cidade_NF", "CodMunicipio_NF", "DDD1_NF", "Fone1_NF",
                                  "Ramal1_NF", "DDD2_NF",   "Fone2_NF",    "Ramal2_NF", "DDDFax_NF",
                                  "Fax_NF",    "RamalFax_NF"};
const char* const kColunasInfCom[] = {"DataPrimCompra",   "DataUltCompra",   "ValorUltCompra",
                                      "ValorMaiorCompra", "DataMaiorCompra", "ValorMaiorAcum"};
const char* const kColunasCob[] = {"UF",   "Cep",   "Endereco", "Numero", "Complemento", "Bairro",
                                   "Cidade", "DDD1", "Fone1",   "Ramal1", "DDD2",        "Fone2",
                                   "Ramal2", "DDDFax", "Fax",    "RamalFax"};
const char* const kColunasEnt[] = {"CPF_CNPJ", "UF",     "Cep",   "Endereco", "Numero", "Complemento",
                                   "Bairro",   "Cidade", "CodMunicipio", "DDD1", "Fone1", "Ramal1",
                                   "DDD2",     "Fone2",  "Ramal2", "DDDFax", "Fax",   "RamalFax"};
const char* const kColunasExt[] = {"Contato", "Setor", "DDD", "Fone", "Ramal", "Email"};

// Joins the names for a select list with no comma at either end; kColunasExt gives "Contato,
// Setor, DDD, Fone, Ramal, Email".
std::string Lista(const char* const* nomes, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += (i ? ", " : "") + std::string(nomes[i]);
  return s;
}

// Taking the array by reference lets the compiler supply its length, so an added column needs no
// separate count.
template <std::size_t N>
std::string Lista(const char* const (&nomes)[N]) {
  return Lista(nomes, N);
}


std::string Limita(const std::string& s, std::size_t n) { return utf8::Left(s, n); }

}  // namespace

const std::vector<std::string>& CabecalhosExportacaoClientes() {
  static const std::vector<std::string> cabecalhos = [] {
    // These nine headers stand over three sources: Status and DtCadastro come from companion
    // tables, the other seven from CadClientes. "IE" heads the InscEstadual column.
    std::vector<std::string> h = {"Status", "DtCadastro", "Nome", "Fantasia", "IE", "IndInscEstadual",
                                  "CPF_CNPJ", "InscSuframa", "InscMunicipal"};
    for (const char* c : kColunasNF) h.push_back(c);
    h.push_back("Historico");
    for (const char* c : kColunasInfCom) h.push_back(c);
    // The suffix is added only to the header. The billing and delivery arrays share names such as
    // UF and Cep, and the same arrays must keep the plain column names for their selects.
    for (const char* c : kColunasCob) h.push_back(std::string(c) + "_Cob");
    for (const char* c : kColunasEnt) h.push_back(std::string(c) + "_Ent");
    h.push_back("Transportadora");
    for (const char* c : kColunasExt) h.push_back(std::string(c) + "_Ext");
    return h;
  }();
  return cabecalhos;
}

void ExportaClientesExcel(db::Connection& conn, const std::filesystem::path& arquivo) {
  office::SpreadsheetWriter w;
  const auto& cabecalhos = CabecalhosExportacaoClientes();
  for (std::size_t c = 0; c < cabecalhos.size(); ++c) w.Text(1, c + 1, cabecalhos[c]);

  // Satellites by client code, read once each.
  auto por_codigo = [&](const std::string& consulta) {
    std::map<int, sql::Row> m;
    // emplace keeps the first row of a code and ignores later ones. The key is read before the row
    // is moved, because std::move only casts and the move itself happens inside emplace.
    for (auto& row : sql::All(conn, consulta)) m.emplace(sql::Int(row[0]), std::move(row));
    return m;
  };
  auto status = por_codigo("SELECT CodCliente, Status FROM CadClientesStatus");
  auto cadastro = por_codigo("SELECT CodCliente, DtCadastro FROM CadClientesDtCad");
  auto historico = por_codigo("SELECT CodCliente, Historico FROM CadClientesHistorico");
  auto infcom = por_codigo("SELECT CodCliente, " + Lista(kColunasInfCom) + " FROM CadClientesInfCom");
  auto cob = por_codigo("SELECT CodCliente, " + Lista(kColunasCob) + " FROM CadClientesCob");
  auto ent = por_codigo("SELECT CodCliente, " + Lista(kColunasEnt) + " FROM CadClientesEnt");
  // This map is keyed by carrier code, not client code, so it is searched with the client's
  // CodTransportadora below rather than through escreve_de.
  auto transportadoras = por_codigo("SELECT CodTransportadora, Fantasia FROM CadTransportadora");
  // A multimap keeps equal keys in the order they were inserted, so the contacts of a client stay
  // in IDPK order.
  std::multimap<int, sql::Row> contatos;
  for (auto& row : sql::All(conn, "SELECT CodCliente, " + Lista(kColunasExt) +
                                      " FROM CadClientesContatosExt ORDER BY CodCliente, IDPK"))
    contatos.emplace(sql::Int(row[0]), std::move(row));

  auto clientes = sql::All(conn,
                           "SELECT CodCliente, Nome, Fantasia, InscEstadual, IndInscEstadual, CPF_CNPJ, "
                           "InscSuframa, InscMunicipal, " + Lista(kColunasNF) +
                               ", CodTransportadora FROM CadClientes ORDER BY Nome, CodCliente");
  std::size_t linha = 2;
  for (const sql::Row& c : clientes) {
    int cod = sql::Int(c[0]);
    // A client without a row in the table gets no cells there. The 1 goes with rows that still
    // carry their key at index 0.
    auto escreve_de = [&](const std::map<int, sql::Row>& m, std::size_t coluna) {
      auto it = m.find(cod);
      if (it != m.end()) sql::WriteCells(w, linha, coluna, it->second, 1);
    };
    escreve_de(status, 1);
    escreve_de(cadastro, 2);
    // Drops the client code in front and the carrier code at the back. The 24 cells left, 7 plus
    // the 17 of kColunasNF, fill columns 3 to 26, just before the history at 27.
    sql::Row principal(c.begin() + 1, c.end() - 1);
    sql::WriteCells(w, linha, 3, principal);
    escreve_de(historico, 27);
    escreve_de(infcom, 28);
    escreve_de(cob, 34);
    escreve_de(ent, 50);
    // The carrier column stays blank both for a null code and for a code that has no carrier row.
    if (!c.back().IsNull()) {
      auto it = transportadoras.find(sql::Int(c.back()));
      if (it != transportadoras.end()) sql::WriteCells(w, linha, 68, it->second, 1);
    }
    auto [de, ate] = contatos.equal_range(cod);
    // This loop moves linha on, so everything else of the client must be written before it. A
    // client at row 2 with two contacts uses rows 2 and 3, leaves 4 empty and puts the next client
    // at 5; without contacts the next one starts at 3.
    for (auto it = de; it != ate; ++it) sql::WriteCells(w, linha++, 69, it->second, 1);
    // The next client's row; after contacts it leaves one row empty.
    ++linha;
  }
  w.Save(arquivo);
}

// "12345678901" becomes "123.456.789-01". Twelve characters still take the CPF mask and overflow
// it: "123456789012" becomes "123.456.789-012". Import rows are matched to stored clients by this
// masked text, so a change to the format would make earlier clients look new.
std::string FormataDocumentoImportado(const std::string& numero) {
  std::u32string n = utf8::Decode(numero);
  const std::u32string mascara = n.size() < 14 ? U"000.000.000-00" : U"00.000.000/0000-00";
  std::u32string out;
  std::size_t i = 0;
  for (char32_t m : mascara) {
    if (m == U'0') out += i < n.size() ? n[i++] : U' ';
    else out += m;
  }
  out += n.substr(std::min(i, n.size()));
  return utf8::Encode(out);
}

namespace {

// Gives access to a row's cells by column number from 1. It holds only a reference, so the row
// must outlive it.
struct Campos {
  const office::Sheet::Row& row;
  bool texto;  // the text pass trims and cuts
  // A row shorter than the column asked for gives an empty text. n must be at least 1, since 0
  // would index before the first cell.
  std::string Bruto(std::size_t n) const { return n <= row.size() ? row[n - 1] : std::string(); }
  // In the spreadsheet pass the cell comes back as it is and the limit has no effect.
  std::string operator()(std::size_t n, std::size_t limite) const {
    std::string v = Bruto(n);
    if (!texto) return v;
    return Limita(text::Trim(v), limite);
  }
};

}  // namespace

std::optional<ClienteImportado> MapeiaLinhaCliente(const std::vector<std::string>& linha, bool texto) {
  const Campos f{linha, texto};
  std::string bruto = f.Bruto(3);
  // The text pass keeps the digits of the document, while the spreadsheet pass only removes
  // special characters after upper-casing. If nothing is left the row is refused.
  std::string numero = f.texto ? text::Trim(ApenasNumeros(bruto)) : RemoveCaracteresEspeciais(text::UpperAscii(bruto));
  if (numero.empty()) return std::nullopt;
  ClienteImportado m;
  m.documento = FormataDocumentoImportado(numero);
  std::string limpo = RemoveCaracteresEspeciais(text::UpperAscii(f.texto ? text::Trim(bruto) : bruto));
  // The type is judged on the cell with its special characters removed, not on numero, with the
  // same limit of 14 that picks the mask: 11 characters give "F", 14 give "J".
  std::string tipo = utf8::Length(limpo) < 14 ? "F" : "J";
  auto maior = [&](std::size_t n, std::size_t limite) { return text::UpperAscii(f(n, limite)); };
  // The cut comes before the digits are picked out, so punctuation counts towards the limit: in
  // the text pass "(011)" fills a limit of 5 and gives "011".
  auto digitos = [&](std::size_t n, std::size_t limite) { return ApenasNumeros(f(n, limite)); };
  std::string rua = maior(6, 50);
  // Keeps the street up to the first comma, so "RUA A, 12" gives "RUA A". Without a comma find
  // returns npos and the whole text stays.
  rua = rua.substr(0, rua.find(','));
  m.colunas = {
      {"Nome", maior(1, 54)},        {"Fantasia", maior(2, 40)},       {"CPF_CNPJ", m.documento},
      {"Tipo", tipo},                {"InscEstadual", ApenasNumeros(f.Bruto(4))},
      {"Cep_NF", ApenasNumeros(f.Bruto(5))},
      {"Endereco_NF", rua},          {"Numero_NF", maior(7, 8)},       {"Complemento_NF", maior(8, 24)},
      {"Bairro_NF", maior(9, 24)},   {"Cidade_NF", maior(10, 24)},     {"UF_NF", maior(11, 2)},
      {"DDD1_NF", digitos(12, 5)},   {"Fone1_NF", digitos(13, 10)},    {"DDD2_NF", digitos(14, 5)},
      {"Fone2_NF", digitos(15, 10)}};
  // Registration date: an invalid one is left out without a word.
  const std::string data = text::Trim(f.Bruto(16));
  if (!data.empty())
    if (auto d = convert::TryParseDate(data); d && d->Valid()) m.cadastro = *d;
  // The e-mail decides whether there is a contact at all: without one the contact cells are not
  // read. It is lower-cased because ImportaLinha looks for an existing contact by this exact text.
  m.email = text::LowerAscii(text::Trim(f.Bruto(20)));
  if (!m.email.empty()) {
    m.email = Limita(m.email, 120);
    // Unlike f, this trims and cuts in both passes.
    auto campo = [&](std::size_t n, std::size_t limite) {
      return Limita(text::UpperAscii(text::Trim(f.Bruto(n))), limite);
    };
    m.contato = campo(17, 54);
    m.setor = campo(21, 54);
    m.ddd = campo(18, 8);
    m.fone = campo(19, 16);
  }
  return m;
}

namespace {

// One import row in one transaction; false when it has no document.
bool ImportaLinha(db::Connection& conn, const Campos& f, ResultadoImportacao& r) {
  // The row is mapped before the transaction opens, so a row without a document never touches the
  // database.
  const std::optional<ClienteImportado> m = MapeiaLinhaCliente(f.row, f.texto);
  if (!m) return false;
  const std::string& documento = m->documento;
  const sql::Columns& colunas = m->colunas;

  sql::Transaction tr(conn);
  int cod = 0;
  // When several clients share the document, the one with the lowest code is updated.
  auto achado = sql::First(conn, "SELECT CodCliente FROM CadClientes WHERE CPF_CNPJ = ? ORDER BY CodCliente",
                           {documento});
  if (achado) {
    cod = sql::Int((*achado)[0]);
    // The full column list is passed, blank cells included as empty texts, not just the cells that
    // were filled in.
    sql::UpdateWhere(conn, "CadClientes", colunas, "CodCliente", cod);
    ++r.alterados;
  } else {
    cod = sql::Insert(conn, "CadClientes", colunas, "CodCliente");
    ++r.inseridos;
  }
  // Without a usable code there is nothing to attach the date or contact to, so the client is
  // committed alone.
  if (cod < 1) {
    tr.Commit();
    return true;
  }

  if (m->cadastro) {
    db::Value dt = *m->cadastro;
    // The date is written only when there is no row yet or the stored value differs, so importing
    // the same sheet again leaves it alone.
    auto atual = sql::First(conn, "select DtCadastro from cadclientesdtcad where codcliente = ?", {cod});
    if (!atual)
      sql::Run(conn, "INSERT INTO CadClientesDtCad (CodCliente, DtCadastro) VALUES (?, ?)", {cod, dt});
    else if (!((*atual)[0] == dt))
      sql::Run(conn, "UPDATE CadClientesDtCad SET DtCadastro = ? WHERE CodCliente = ?", {dt, cod});
  }
  // Extra contact, by its e-mail.
  const std::string& email = m->email;
  if (!email.empty()) {
    // A contact already stored under this e-mail keeps its name, sector and phone; the import adds
    // contacts but does not change them.
    if (!sql::First(conn, "SELECT IDPK FROM CadClientesContatosExt WHERE CodCliente = ? and Email = ?",
                    {cod, email})) {
      sql::Run(conn,
               "INSERT INTO CadClientesContatosExt (CodCliente, Contato, Setor, DDD, Fone, Email) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               {cod, m->contato, m->setor, m->ddd, m->fone, email});
      ++r.contatos;
    }
  }
  tr.Commit();
  return true;
}

}  // namespace

ResultadoImportacao ImportaClientes(db::Connection& conn, const std::filesystem::path& arquivo, TipoImportacao tipo,
                                    const std::function<void(int, int)>& progresso) {
  ResultadoImportacao r;
  if (tipo == TipoImportacao::Planilha) {
    office::Sheet planilha = office::ReadSpreadsheet(arquivo);
    int ultima = static_cast<int>(planilha.CurrentRegionRows());
    for (int linha = 2; linha <= ultima; ++linha) {
      // With a header and 10 clients ultima is 11, so the positions run from 1 to 10 against a
      // maximum of 11.
      if (progresso) progresso(linha - 1, ultima);
      ++r.linhas;
      // The result is ignored: a row without a document counts in linhas and in no other counter.
      ImportaLinha(conn, Campos{planilha.RowAt(static_cast<std::size_t>(linha)), false}, r);
    }
  } else {
    office::Sheet texto = office::ReadDelimitedUnquoted(arquivo, ';');
    int total = static_cast<int>(texto.RowCount());
    int posicao = 0;
    for (std::size_t linha = 1; linha <= texto.RowCount(); ++linha) {
      const auto& row = texto.RowAt(linha);
      // A header is skipped wherever it stands in the text file. It is not counted in linhas or
      // posicao, though total includes it.
      if (!row.empty() && text::UpperAscii(row[0]) == "RAZAOSOCIAL") continue;
      if (progresso) progresso(++posicao, total);
      ++r.linhas;
      ImportaLinha(conn, Campos{row, true}, r);
    }
  }
  // The closing (0, 0) is sent only when the import runs to its end; an exception leaves without
  // it.
  if (progresso) progresso(0, 0);
  return r;
}

}  // namespace quinvo::registries
