#include "products/data/importacao_produtos.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "core/data/md.h"
#include "core/settings/installation_settings.h"
#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field_reads.h"
#include "platform/db/statement_cache.h"
#include "platform/office/spreadsheet.h"
#include "products/data/sql_steps.h"

namespace quinvo::products {

namespace {

using text::Trim;

// Upper case as the files are read; most fields are plain ASCII, which
// needs no Unicode mapping.
std::string Maiusculo(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return QString::fromStdString(s).toUpper().toStdString();
  return text::UpperAscii(s);
}

struct Campo {
  int n;
  const char* tabela;  // "P" product, "F" fiscal, "C" complement
  const char* coluna;
  const char* caixa;   // the "NÃO IMPORTAR" caption
  int corte;           // 0: none
  bool numero;
};

constexpr Campo kCampos[] = {
    {5, "P", "CodBarras", "CodBarras", 40, false},
    {6, "P", "Unidade", "Unidade", 2, false},
    {7, "P", "QtdeMinima", "QtdeMinima", 0, true},
    {8, "P", "QtdeAtual", "QtdeAtual", 0, true},
    {9, "P", "ValorBrutoUnit", "ValorBrutoUnit", 0, true},
    {10, "P", "PrecoAtacado", "PrecoAtacado", 0, true},
    {11, "P", "PrecoVarejo", "PrecoVarejo", 0, true},
    {12, "P", "PrecoCompra", "PrecoCompra", 0, true},
    {13, "F", "CodSitTrib", "CodSitTrib", 16, false},
    {14, "F", "NCM", "NCM", 16, false},
    {15, "F", "modBC_NFe", "modBC_NFe", 1, false},
    {16, "F", "modBCST_NFe", "modBCST_NFe", 1, false},
    {17, "F", "AliquotaIPIVenda", "AliquotaIPIVenda", 0, true},
    {18, "F", "AliquotaICMSVenda", "AliquotaICMSVenda", 0, true},
    {19, "F", "AliquotaIVAVenda", "AliquotaIVAVenda", 0, true},
    {20, "F", "AliquotaICMSRedVenda", "AliquotaICMSRedVenda", 0, true},
    {21, "F", "AliquotaICMSComp", "AliquotaICMSComp", 0, true},
    {22, "F", "AliquotaIPIComp", "AliquotaIPIComp", 0, true},
    {23, "F", "AliquotaIVAComp", "AliquotaIVAComp", 0, true},
    {24, "F", "ValorICMSRetAntComp", "ValorICMSRedAntComp", 0, true},
    {25, "F", "Aquisicao", "Aquisicao", 0, false},
    {26, "C", "AliquotaDescReaj", "AliquotaDescReaj", 0, true},
    {27, "C", "AliquotaIPIReaj", "AliquotaIPIReaj", 0, true},
    {28, "C", "AliquotaOAcresReaj", "AliquotaOAcresReaj", 0, true},
    {29, "C", "MarkupAtacado", "MarkupAtacado", 0, true},
    {30, "C", "MarkupVarejo", "MarkupVarejo", 0, true},
    {31, "C", "Localizacao", "Localizacao", 0, false},
    {32, "C", "Baixar", "Baixar", 0, false},
};

// Field n (1-based) upper-cased, cut to `corte` characters first, trimmed.
std::string Le(const std::vector<std::string>& l, int n, int corte = 0) {
  if (n < 1 || static_cast<size_t>(n) > l.size()) return "";
  std::string v = Maiusculo(l[static_cast<size_t>(n - 1)]);
  if (corte > 0) v = utf8::Left(v, static_cast<size_t>(corte));
  return Trim(v);
}

// A product's rows are found by their group and code. A group may hold
// thousands of products (all the lines of one import often share it), so
// the lookups say "CodGrupo || ''": the engine then finds the row by the
// code's index alone instead of also reading every entry of the group's.
constexpr const char* kChave = "CodGrupo || '' = ? and CodProduto = ?";

// The bit of TipoProd in a line's format, after those of the fields above.
constexpr uint64_t kTipoProd = uint64_t{1} << std::size(kCampos);
static_assert(std::size(kCampos) < 64);

// The new products written in one statement: three inserts each, well
// inside the engine's limit of contexts in one request.
constexpr size_t kLinhasPorBloco = 16;

using Colunas = std::vector<std::pair<std::string, db::Value>>;

// "UPDATE <tabela> SET" the columns "WHERE" the condition, the columns'
// values bound first and the condition's after them.
db::Statement& Atualiza(db::StatementCache& k, const std::string& tabela, const Colunas& colunas,
                        const std::string& condicao, std::initializer_list<db::Value> chave) {
  std::string set;
  std::vector<db::Value> valores;
  for (const auto& [coluna, valor] : colunas) {
    set += (set.empty() ? "" : ", ") + coluna + " = ?";
    valores.push_back(valor);
  }
  valores.insert(valores.end(), chave);
  return k.Run("UPDATE " + tabela + " SET " + set + " WHERE " + condicao, valores);
}

// "INSERT INTO <tabela>" the columns and then the group and code, in the
// order of the update above, so a value refused names the same parameter
// whichever of the two wrote it.
std::string Insercao(const std::string& tabela, const Colunas& colunas, const std::string& g, const std::string& p,
                     std::vector<db::Value>& valores) {
  std::string nomes, marcas;
  for (const auto& [coluna, valor] : colunas) {
    nomes += coluna + ", ";
    marcas += "?, ";
    valores.push_back(valor);
  }
  valores.insert(valores.end(), {g, p});
  return "INSERT INTO " + tabela + " (" + nomes + "CodGrupo, CodProduto) VALUES (" + marcas + "?, ?)";
}

// The import of the lines of one file: its statements, prepared once, and
// the fields each table takes, chosen once from the boxes checked.
class Importacao {
 public:
  Importacao(db::Connection& c, const OpcoesImportacao& o, bool peso_peca)
      : k_(c), peso_peca_(peso_peca), descricao_(!o.nao_importar.count("Descrição")) {
    for (const Campo& campo : kCampos) {
      if (o.nao_importar.count(campo.caixa)) continue;
      const std::string_view t = campo.tabela;
      (t == "P" ? produto_ : t == "F" ? fiscal_ : complemento_).push_back(&campo);
    }
  }

  void Linha(const std::vector<std::string>& l, const std::string& g, std::string p);
  // Writes the new products held back (see Pendente); before a commit.
  void Descarrega();
  // Whether new products are held back and written several in one
  // statement (the usual way) or each line written as it comes (the replay
  // that finds which line failed, where each statement is its line's own).
  void EmBlocos(bool sim) { em_blocos_ = sim; }
  // Forgets what the lines so far found or wrote: after a rollback the rows
  // they made are gone.
  void Esquece() {
    grupos_.clear();
    ultimo_grupo_ = nullptr;
    grupo_codigo_.clear();
    grupo_nome_.clear();
    pendentes_.clear();
  }

 private:
  // The rows a group holds in the three product tables, read once when the
  // import first meets the group and kept up to date with the rows it makes:
  // each line then knows whether to update or to insert without asking.
  struct LinhasDoGrupo {
    std::unordered_map<std::string, int> produtos;  // code -> IdProduto
    std::unordered_set<std::string> fiscal, complemento;
  };
  LinhasDoGrupo& DoGrupo(const std::string& g);
  void Grupo(const std::string& g, const std::string& grupo);
  Colunas Campos(const std::vector<std::string>& l, const std::vector<const Campo*>& campos) const;
  // The same, adding to `formato` the bit of each field filled.
  Colunas Campos(const std::vector<std::string>& l, const std::vector<const Campo*>& campos,
                 uint64_t& formato) const;
  void GravaLinha(const std::string& tabela, std::unordered_set<std::string>& existentes, const std::string& g,
                  const std::string& p, const Colunas& colunas);

  // A line whose three rows are all new and that needs nothing else: its
  // rows wait to be written with the lines of the same columns after it, in
  // one statement (the engine then runs a single request for all of them
  // instead of three per line). The product's IdProduto is filled in when
  // the statement has run. The lines of one statement have the same
  // format: the fields they fill, one bit for each (see Campos).
  struct Pendente {
    std::string g, p;
    Colunas produto, fiscal, complemento;
    int* id;
  };
  std::string Bloco(const Pendente& modelo, size_t linhas) const;

  bool em_blocos_ = true;
  std::vector<Pendente> pendentes_;
  uint64_t formato_pendentes_ = 0;
  std::string bloco_;
  uint64_t formato_bloco_ = 0;
  size_t linhas_bloco_ = 0;

  db::StatementCache k_;
  const bool peso_peca_;
  const bool descricao_;
  std::vector<const Campo*> produto_, fiscal_, complemento_;
  // The group and name the last line found or wrote.
  std::string grupo_codigo_, grupo_nome_;
  std::unordered_map<std::string, LinhasDoGrupo> grupos_;
  // The group of the last line (the lines of a group mostly come together).
  std::pair<const std::string, LinhasDoGrupo>* ultimo_grupo_ = nullptr;
};

Importacao::LinhasDoGrupo& Importacao::DoGrupo(const std::string& g) {
  if (ultimo_grupo_ && g == ultimo_grupo_->first) return ultimo_grupo_->second;
  auto [it, novo] = grupos_.try_emplace(g);
  ultimo_grupo_ = &*it;
  if (!novo) return it->second;
  LinhasDoGrupo& d = it->second;
  std::vector<db::Value> r;
  db::Statement& p = k_.Run("SELECT CodProduto, IdProduto FROM CadProdutos WHERE CodGrupo = ?", {g});
  while (p.Fetch(r)) d.produtos.emplace(db::TextOf(r[0]), r[1].IsNull() ? 0 : static_cast<int>(r[1].ToInt64()));
  for (auto [tabela, conjunto] : {std::pair{"CadProdutosFiscal", &d.fiscal}, {"CadProdutosComp", &d.complemento}}) {
    db::Statement& q = k_.Run(std::string("SELECT CodProduto FROM ") + tabela + " WHERE CodGrupo = ?", {g});
    while (q.Fetch(r)) conjunto->insert(db::TextOf(r[0]));
  }
  return d;
}

// The lines of a group all name it: its name is written when it changes.
void Importacao::Grupo(const std::string& g, const std::string& grupo) {
  if (g == grupo_codigo_ && grupo == grupo_nome_) return;
  std::vector<db::Value> atual;
  if (!k_.First("SELECT Grupo FROM CadGrupos WHERE CodGrupo = ?", {g}, atual))
    k_.Run("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES (?, ?)", {g, grupo});
  else if (atual[0].IsNull() || db::TrimRight(atual[0].ToText()) != grupo)
    k_.Run("UPDATE CadGrupos SET Grupo = ? WHERE CodGrupo = ?", {grupo, g});
  grupo_codigo_ = g;
  grupo_nome_ = grupo;
}

// The filled fields among `campos`, as their columns take them.
Colunas Importacao::Campos(const std::vector<std::string>& l, const std::vector<const Campo*>& campos) const {
  uint64_t formato = 0;
  return Campos(l, campos, formato);
}

Colunas Importacao::Campos(const std::vector<std::string>& l, const std::vector<const Campo*>& campos,
                           uint64_t& formato) const {
  Colunas colunas;
  for (const Campo* c : campos) {
    std::string v = Le(l, c->n, c->corte);
    if (c->n == 13) v = RemoveCaracteresEspeciais(v);
    if (v.empty()) continue;
    formato |= uint64_t{1} << (c - kCampos);
    colunas.emplace_back(c->coluna, c->numero ? db::Value(convert::ParseFloat(v)) : db::Value(std::move(v)));
  }
  return colunas;
}

// Writes the columns into the product's row of the table, made with them
// when missing.
void Importacao::GravaLinha(const std::string& tabela, std::unordered_set<std::string>& existentes,
                            const std::string& g, const std::string& p, const Colunas& colunas) {
  const bool existe = existentes.count(p) > 0;
  if (colunas.empty()) {
    if (!existe) k_.Run("INSERT INTO " + tabela + " (CodGrupo, CodProduto) VALUES (?, ?)", {g, p});
    existentes.insert(p);
    return;
  }
  // A row another station made meanwhile is updated all the same; one it
  // removed is made again.
  if (existe && Atualiza(k_, tabela, colunas, kChave, {g, p}).RowsAffected() > 0) return;
  existentes.insert(p);
  std::vector<db::Value> valores;
  const std::string sql = Insercao(tabela, colunas, g, p, valores);
  k_.Run(sql, valores);
}

// "EXECUTE BLOCK" taking the values of `linhas` lines of that format, as
// Descarrega binds them, and inserting each line's three rows in turn, in
// the order the lines came: the products get their IdProduto in that order
// too, and give it back as id0, id1, ... Each value is declared of the type
// of the column it goes to, so it is taken as the line's own insert would.
std::string Importacao::Bloco(const Pendente& modelo, size_t linhas) const {
  std::string entradas, saidas, corpo;
  int n = 0;
  auto valor = [&](const char* tabela, const std::string& coluna) {
    entradas += (n ? ", v" : "v") + std::to_string(n) + " TYPE OF COLUMN " + tabela + "." + coluna + " = ?";
    return ":v" + std::to_string(n++);
  };
  for (size_t i = 0; i < linhas; ++i) {
    const std::string id = "id" + std::to_string(i);
    for (auto [tabela, colunas] : {std::pair{"CadProdutos", &modelo.produto}, {"CadProdutosFiscal", &modelo.fiscal},
                                   {"CadProdutosComp", &modelo.complemento}}) {
      std::string nomes, marcas;
      for (const auto& [coluna, v] : *colunas) {
        nomes += coluna + ", ";
        marcas += valor(tabela, coluna) + ", ";
      }
      marcas += valor(tabela, "CodGrupo") + ", ";
      marcas += valor(tabela, "CodProduto");
      corpo += std::string("INSERT INTO ") + tabela + " (" + nomes + "CodGrupo, CodProduto) VALUES (" + marcas + ")";
      if (colunas == &modelo.produto) corpo += " RETURNING IdProduto INTO :" + id;
      corpo += "; ";
    }
    saidas += (i ? ", " : "") + id + " INTEGER";
  }
  return "EXECUTE BLOCK (" + entradas + ") RETURNS (" + saidas + ") AS BEGIN " + corpo + "SUSPEND; END";
}

void Importacao::Descarrega() {
  if (pendentes_.empty()) return;
  std::vector<db::Value> valores;
  for (const Pendente& d : pendentes_)
    for (const Colunas* colunas : {&d.produto, &d.fiscal, &d.complemento}) {
      for (const auto& [coluna, valor] : *colunas) valores.push_back(valor);
      valores.insert(valores.end(), {d.g, d.p});
    }
  // The lines of an import mostly fill the same fields: the text of the
  // last block is kept for the next one of its format and size.
  if (formato_pendentes_ != formato_bloco_ || pendentes_.size() != linhas_bloco_) {
    bloco_ = Bloco(pendentes_.front(), pendentes_.size());
    formato_bloco_ = formato_pendentes_;
    linhas_bloco_ = pendentes_.size();
  }
  db::Statement& st = k_.Run(bloco_, valores);
  std::vector<db::Value> ids, resto;
  if (st.Fetch(ids))
    for (size_t i = 0; i < pendentes_.size() && i < ids.size(); ++i)
      *pendentes_[i].id = ids[i].IsNull() ? 0 : static_cast<int>(ids[i].ToInt64());
  while (st.Fetch(resto)) {
  }
  pendentes_.clear();
}

void Importacao::Linha(const std::vector<std::string>& l, const std::string& g, std::string p) {
  const std::string grupo = Le(l, 2, 54);
  if (!grupo.empty()) Grupo(g, grupo);
  if (p.empty()) return;
  const std::string fornecedor = l.size() >= 34 ? Maiusculo(l[33]) : "";
  if (!fornecedor.empty()) p += "-" + fornecedor;
  if (utf8::Length(p) > 30) throw Exception("código do produto com mais de 30 caracteres: " + p);
  Colunas colunas;
  if (descricao_) colunas.emplace_back("Descricao", Le(l, 4, 120));
  uint64_t formato = 0;
  for (auto& c : Campos(l, produto_, formato)) colunas.push_back(std::move(c));
  const std::string tipo = Le(l, 37);
  if (!tipo.empty()) {
    colunas.emplace_back("TipoProd", convert::ParseInteger(tipo, "TipoProd"));
    formato |= kTipoProd;
  }
  const std::string especial = Le(l, 36);
  if (!especial.empty()) colunas.emplace_back("CodEspecial", especial);
  // An existing product's row is found by its indexed code (IdProduto has
  // no index); a new one is made with its columns, all in one statement.
  LinhasDoGrupo& grupo_linhas = DoGrupo(g);
  const std::string cod_fornec = Trim(fornecedor), cod_prod_fornec = Le(l, 35);
  const bool liga_fornecedor = !cod_fornec.empty() && !cod_prod_fornec.empty() && NaoContemLetras(cod_fornec);
  if (em_blocos_ && especial.empty() && !liga_fornecedor && !grupo_linhas.produtos.count(p) &&
      !grupo_linhas.fiscal.count(p) && !grupo_linhas.complemento.count(p) &&
      (!peso_peca_ || Le(l, 41).empty() || convert::TryParseFloat(Le(l, 40)).value_or(0) <= 0)) {
    Pendente pendente{g, p, std::move(colunas), Campos(l, fiscal_, formato), Campos(l, complemento_, formato),
                      nullptr};
    if (formato != formato_pendentes_) Descarrega();
    formato_pendentes_ = formato;
    pendente.id = &(grupo_linhas.produtos[p] = 0);
    grupo_linhas.fiscal.insert(p);
    grupo_linhas.complemento.insert(p);
    pendentes_.push_back(std::move(pendente));
    if (pendentes_.size() >= kLinhasPorBloco) Descarrega();
    return;
  }
  Descarrega();
  std::vector<db::Value> linha;
  auto id_da_linha = [&linha] { return linha.empty() || linha[0].IsNull() ? 0 : static_cast<int>(linha[0].ToInt64()); };
  int id = 0;
  const auto achado = grupo_linhas.produtos.find(p);
  if (achado != grupo_linhas.produtos.end()) {
    id = achado->second;
    if (!colunas.empty())
      Atualiza(k_, "CadProdutos", colunas, std::string(kChave) + " and IdProduto = ?", {g, p, id});
  } else {
    std::vector<db::Value> valores;
    const std::string sql = Insercao("CadProdutos", colunas, g, p, valores) + " RETURNING IdProduto";
    if (k_.Run(sql, valores).Fetch(linha)) id = id_da_linha();
    grupo_linhas.produtos[p] = id;
  }
  GravaLinha("CadProdutosFiscal", grupo_linhas.fiscal, g, p, Campos(l, fiscal_));
  GravaLinha("CadProdutosComp", grupo_linhas.complemento, g, p, Campos(l, complemento_));
  if (liga_fornecedor) {
    if (!k_.Exists("SELECT 1 FROM CadProdutosFornec WHERE IdProduto = ?", {id}))
      k_.Run("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (?, ?, ?)",
             {id, convert::ParseInteger(cod_fornec, "fornecedor"), cod_prod_fornec});
    else
      k_.Run("UPDATE CadProdutosFornec SET CodFornecedor = ?, CodProdutoFornec = ? WHERE IdProduto = ? ROWS 1",
             {convert::ParseInteger(cod_fornec, "fornecedor"), cod_prod_fornec, id});
  }
  if (!especial.empty()) {
    if (!k_.Exists("SELECT 1 FROM CadProdutosTabCodEsp WHERE CodEspecial = ?", {especial}))
      k_.Run("INSERT INTO CadProdutosTabCodEsp (CodEspecial) VALUES (?)", {especial});
  }
  if (peso_peca_) {
    const double peso = convert::TryParseFloat(Le(l, 40)).value_or(0);
    const std::string volume = Le(l, 41);
    if (peso > 0 && !volume.empty()) {
      // One piece row per product: a new import replaces it.
      if (!k_.Exists("SELECT 1 FROM CadProdutosPesoPeca WHERE IdProduto = ?", {id}))
        k_.Run("INSERT INTO CadProdutosPesoPeca (IdProduto, PesoPeca, VolumeEmb) VALUES (?, ?, ?)", {id, peso, volume});
      else
        k_.Run("UPDATE CadProdutosPesoPeca SET PesoPeca = ?, VolumeEmb = ? WHERE IdProduto = ?", {peso, volume, id});
    }
  }
}

}  // namespace

std::string NumeroDaPlanilha(const std::string& texto) {
  // The workbook reader gives a number cell with a "." decimal point; a cell
  // typed as text may hold the locale's own form ("1.234,5"), left as it is.
  if (texto.find(',') != std::string::npos || texto.find('.') == std::string::npos) return texto;
  std::string t = texto;
  for (char& c : t)
    if (c == '.') c = ',';
  return t;
}

std::vector<std::vector<std::string>> LeArquivoImportacao(const std::filesystem::path& arquivo, bool planilha) {
  std::vector<std::vector<std::string>> out;
  if (!planilha) {
    // Each line is one import line, its fields split as ExtraiCampo reads
    // them (a field beginning with a double quote is one quoted field). The
    // product file of the list separates by "|"; other files by ";".
    const std::vector<std::string> texto = office::ReadTextLines(arquivo);
    std::string sep = ";";
    if (!texto.empty() && ExtraiCampos(";", texto.front()).size() <= 1 && texto.front().find('|') != std::string::npos)
      sep = "|";
    for (const std::string& linha : texto) {
      std::vector<std::string> campos = ExtraiCampos(sep, linha);
      campos.resize(41);
      out.push_back(std::move(campos));
    }
    return out;
  }
  const office::Sheet s = office::ReadSpreadsheet(arquivo);
  std::vector<bool> numero(42, false);
  for (const Campo& c : kCampos) numero[static_cast<size_t>(c.n)] = c.numero;
  numero[40] = true;
  for (size_t r = 2; r <= s.CurrentRegionRows(); ++r) {
    std::vector<std::string> campos;
    for (size_t c = 1; c <= 41; ++c) {
      std::string v = Trim(s.Cell(r, c));
      campos.push_back(numero[c] ? NumeroDaPlanilha(v) : std::move(v));
    }
    out.push_back(std::move(campos));
  }
  return out;
}

namespace {

// The screen's events are handled as the lines go, a few dozen times a
// second: handling them after every line would cost more than the line.
class EventosDaTela {
 public:
  void Talvez() {
    const auto agora = std::chrono::steady_clock::now();
    if (agora < proximo_) return;
    QCoreApplication::processEvents();
    proximo_ = agora + std::chrono::milliseconds(20);
  }

 private:
  std::chrono::steady_clock::time_point proximo_{};
};

}  // namespace

// Lines are committed in batches of one transaction each. A line that fails
// is undone alone: the batch is rolled back and its lines are written again
// one by one, each with statements of its own, up to the one that fails;
// the lines before it are then written again and committed before its error
// is reported (a savepoint around every line would cost a third of the
// import).
int ImportaProdutos(const std::vector<std::vector<std::string>>& linhas, const OpcoesImportacao& o) {
  constexpr size_t kLinhasPorLote = 2000;
  int feitos = 0;
  db::Connection& c = *MD->ZConnection1;
  // The piece data follow the company in use, as in the edit form.
  const bool peso_peca = UsaTabelasPedidoWeb() && sql::TemTabela("CadProdutosPesoPeca");
  Importacao importacao(c, o, peso_peca);
  auto cabecalho = [](const std::vector<std::string>& l) {
    return !l.empty() && text::UpperAscii(Trim(l[0])) == "CODGRUPO";
  };
  // The group and code of a line, or an empty group for a line passed over.
  auto chave = [&](const std::vector<std::string>& l) -> std::pair<std::string, std::string> {
    if (cabecalho(l)) return {};
    return {Le(l, 1, 16), Le(l, 3, 30)};
  };
  // The lines from `de` up to `ate` (excluded) written again.
  auto reescreve = [&](size_t de, size_t ate) {
    for (size_t j = de; j < ate; ++j) {
      const auto [gj, pj] = chave(linhas[j]);
      if (!gj.empty()) importacao.Linha(linhas[j], gj, pj);
    }
    importacao.Descarrega();
  };
  auto recomeca = [&] {
    c.Rollback();
    importacao.Esquece();
    c.StartTransaction();
  };
  EventosDaTela eventos;
  c.StartTransaction();
  size_t inicio_lote = 0;
  try {
    for (size_t i = 0; i < linhas.size(); ++i) {
      eventos.Talvez();
      const auto& l = linhas[i];
      const bool fim_lote = i + 1 - inicio_lote >= kLinhasPorLote || i + 1 == linhas.size();
      if (cabecalho(l) && !fim_lote) continue;
      const auto [g, p] = chave(l);
      const int numero = static_cast<int>(i) + o.primeira_linha;
      if (!cabecalho(l) && o.progresso) o.progresso(numero, g, p);
      try {
        if (!g.empty()) importacao.Linha(l, g, p);
        if (fim_lote) importacao.Descarrega();
      } catch (const std::exception&) {
        // Which line failed: the batch written again line by line.
        recomeca();
        importacao.EmBlocos(false);
        for (size_t j = inicio_lote; j <= i; ++j) {
          const auto [gj, pj] = chave(linhas[j]);
          if (gj.empty()) continue;
          try {
            importacao.Linha(linhas[j], gj, pj);
          } catch (const std::exception& e) {
            // The error is the database's or the converter's own; the
            // progress line names the line it stopped at.
            const std::string erro = e.what();
            recomeca();
            importacao.EmBlocos(true);
            reescreve(inicio_lote, j);
            c.Commit();
            if (o.progresso) o.progresso(static_cast<int>(j) + o.primeira_linha, gj, pj);
            throw Exception(erro);
          }
        }
        // Every line stands alone: the batch goes on as it is.
      }
      if (!g.empty() && !p.empty()) ++feitos;
      if (fim_lote) {
        c.Commit();
        c.StartTransaction();
        importacao.EmBlocos(true);
        inicio_lote = i + 1;
      }
    }
  } catch (...) {
    // What was imported before the failure stays.
    if (c.InTransaction()) {
      try {
        importacao.Descarrega();
        c.Commit();
      } catch (const std::exception&) {
        if (c.InTransaction()) c.Rollback();
      }
    }
    throw;
  }
  c.Commit();
  return feitos;
}

}  // namespace quinvo::products
