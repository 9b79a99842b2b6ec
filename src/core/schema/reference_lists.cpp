#include "core/schema/reference_lists.h"

#include <set>
#include <string_view>

#include "platform/db/value.h"
#include "platform/os/reference_table.h"

namespace quinvo::schema {

namespace {

// The first n characters (UTF-8 sequences) of s.
std::string Primeiros(std::string_view s, size_t n) {
  size_t i = 0;
  for (size_t chars = 0; i < s.size() && chars < n; ++chars) {
    const auto b = static_cast<unsigned char>(s[i]);
    i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  }
  return std::string(s.substr(0, std::min(i, s.size())));
}

bool Vazia(db::Connection& c, const char* tabela) {
  auto st = c.Prepare(std::string("SELECT FIRST 1 1 FROM ") + tabela);
  st->Execute();
  std::vector<db::Value> l;
  return !st->Fetch(l);
}

// One reference file's rows, or nothing (and the file named) when it is missing.
std::vector<std::vector<std::string>> Linhas(const char* arquivo, size_t colunas, ListasPreenchidas& r) {
  const auto t = os::ReadReferenceTable(arquivo);
  if (!t) {
    r.tabelas_ausentes.emplace_back(arquivo);
    return {};
  }
  if (t->header.size() < colunas)
    throw os::ReferenceTableError("Tabela " + std::string(arquivo) + ": colunas a menos no cabeçalho.");
  return t->rows;
}

class Inserir {
 public:
  Inserir(db::Connection& c, const std::string& sql, const char* tabela) : st_(c.Prepare(sql)), tabela_(tabela) {}
  void operator()(std::initializer_list<std::pair<const char*, db::Value>> campos) {
    int i = 0;
    for (const auto& [nome, valor] : campos) st_->Bind(i++, valor, std::string("o campo ") + nome + " de " + tabela_);
    st_->Execute();
    ++linhas;
  }
  int linhas = 0;

 private:
  std::unique_ptr<db::Statement> st_;
  const char* tabela_;
};

// The operation type the natures registry stores for a CFOP: "E" for 1 and
// 2, "EX" for 3 and 7, "SDE" for 5, "SFE" for 6.
std::string TipoOperacaoCFOP(const std::string& cfop) {
  if (cfop.empty()) return {};
  switch (cfop[0]) {
    case '1':
    case '2': return "E";
    case '3':
    case '7': return "EX";
    case '5': return "SDE";
    case '6': return "SFE";
    default: return {};
  }
}

void NaturezasOperacao(db::Connection& c, ListasPreenchidas& r) {
  if (!Vazia(c, "NatOperacao")) return;
  Inserir ins(c, "INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES (?, ?, ?)", "NatOperacao");
  for (const auto& l : Linhas(kTabelaCFOP, 2, r)) {
    const std::string& cfop = l[0];
    if (cfop.size() != 4) continue;
    // Stored as the sales show and compare it: "5.102".
    const std::string codigo = cfop.substr(0, 1) + "." + cfop.substr(1);
    const std::string tipo = TipoOperacaoCFOP(codigo);
    ins({{"NatOperacao", Primeiros(l[1], 120)},
         {"CodFiscalOP", codigo},
         {"TipoOperacao", tipo.empty() ? db::Value() : db::Value(tipo)}});
  }
  r.natureza_operacao = ins.linhas;
}

void NCMs(db::Connection& c, ListasPreenchidas& r) {
  if (!Vazia(c, "TabelaTIPI")) return;
  // The rates are the firm's (the NCM registry and the item pages keep
  // them): a new list carries the codes only.
  Inserir ins(c, "INSERT INTO TabelaTIPI (NCM) VALUES (?)", "TabelaTIPI");
  std::set<std::string> vistas;
  for (const auto& l : Linhas(kTabelaNCM, 1, r))
    if (l[0].size() == 8 && vistas.insert(l[0]).second) ins({{"NCM", l[0]}});
  r.ncm = ins.linhas;
}

void CESTs(db::Connection& c, ListasPreenchidas& r) {
  if (!Vazia(c, "TabelaCEST")) return;
  Inserir ins(c, "INSERT INTO TabelaCEST (NCM, CEST, Descricao, Relevante) VALUES (?, ?, ?, 'N')", "TabelaCEST");
  for (const auto& l : Linhas(kTabelaCEST, 5, r)) {
    // One row per NCM code or prefix the CEST covers.
    std::string_view ncms = l[4];
    while (!ncms.empty()) {
      const size_t v = ncms.find(',');
      const std::string ncm(ncms.substr(0, v));
      ncms = v == std::string_view::npos ? std::string_view() : ncms.substr(v + 1);
      if (ncm.empty() || ncm.size() > 12) continue;
      ins({{"NCM", ncm}, {"CEST", l[0]}, {"Descricao", Primeiros(l[3], 500)}});
    }
  }
  r.cest = ins.linhas;
}

void SituacoesTributarias(db::Connection& c, ListasPreenchidas& r) {
  if (!Vazia(c, "CadSitTributaria")) return;
  Inserir ins(c, "INSERT INTO CadSitTributaria (CodSitTrib) VALUES (?)", "CadSitTributaria");
  std::set<std::string> vistas;
  for (const auto& l : Linhas(kTabelaCST, 2, r)) {
    // The CST after the origin digit of national goods ("000", "060"); the
    // CSOSN as it stands ("101").
    std::string codigo;
    if (l[0] == "icms" && l[1].size() == 2) codigo = "0" + l[1];
    if (l[0] == "icmssn" && l[1].size() == 3) codigo = l[1];
    if (!codigo.empty() && vistas.insert(codigo).second) ins({{"CodSitTrib", codigo}});
  }
  r.situacao_tributaria = ins.linhas;
}

}  // namespace

ListasPreenchidas PreencheListasReferencia(db::Connection& conn) {
  ListasPreenchidas r;
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    NaturezasOperacao(conn, r);
    NCMs(conn, r);
    CESTs(conn, r);
    SituacoesTributarias(conn, r);
    if (propria) conn.Commit();
  } catch (...) {
    if (propria) conn.Rollback();
    throw;
  }
  return r;
}

}  // namespace quinvo::schema
