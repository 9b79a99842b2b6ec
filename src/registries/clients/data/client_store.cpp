/*
 * Stores and deletes clients together with their companion tables. GravaCliente checks the data
 * and runs GravaClienteNaTransacao, repeating it when another station is registering the same
 * document; that function writes the main row, its version stamp and then the companions in one
 * transaction. The remaining public functions add or delete contacts, bank accounts, sellers and
 * addresses, or a whole client, each in a transaction of its own. Helpers such as GravaCompanheiro
 * and Apaga open none and count on the caller's. Audit texts are sent before the commit, and a
 * throw before it leaves the step uncommitted.
 */
#include "registries/clients/data/client_store.h"

#include <cctype>

#include "core/data/row_stamp.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

namespace {

using sql::OrNull;
using sql::Text;

// Holds the source of today's date in one place for the process. It returns a reference so that
// DefineHoje can replace the function through it.
Hoje& HojeAtual() {
  static Hoje hoje = [] { return convert::FormatDate(Date::Today()); };
  return hoje;
}

// An empty callback means no audit, so callers need not test it.
void Audita(const Auditoria& auditoria, const std::string& operacao) {
  if (auditoria) auditoria(operacao);
}

// A mask nobody filled in counts as empty: "__/__/____" and "   .   .   -  " trim to nothing,
// while a single digit makes it filled.
bool MascaraVazia(const std::string& s) { return text::Trim(s, " _/.-").empty(); }

// A number box: empty gives null; any other text the converter refuses
// names its box.
db::Value NumeroOuNulo(const std::string& s, std::string_view caixa) {
  if (text::Trim(s).empty()) return {};
  return convert::ParseFloat(text::Trim(s), caixa);
}

// Same rule as NumeroOuNulo for whole numbers: blank is null, and the box name goes to the
// converter for its error.
db::Value InteiroOuNulo(const std::string& s, std::string_view caixa) {
  if (text::Trim(s).empty()) return {};
  return convert::ParseInteger(text::Trim(s), caixa);
}

// A municipality code box, its special characters removed first.
db::Value MunicipioOuNulo(const std::string& s) { return InteiroOuNulo(RemoveCaracteresEspeciais(s), "Código Município"); }

// The label is fixed, so this serves the first-purchase box alone.
db::Value DataOuNulo(const std::string& s) {
  if (MascaraVazia(s)) return {};
  return convert::ParseDate(text::Trim(s), "Data da Primeira Compra");
}

// Reads the first column of the first row, so the statement must select the code first and order
// its rows when several can match. No row gives nullopt.
std::optional<int> CodigoDe(db::Connection& conn, std::string_view sql_text, const db::Value& v) {
  auto row = sql::First(conn, sql_text, {v});
  if (!row) return std::nullopt;
  return sql::Int((*row)[0]);
}

// Table names cannot be bound as parameters, so they are joined into the statement here and in
// Apaga. Callers pass fixed names from this code and must never pass typed text.
bool Existe(db::Connection& conn, const std::string& tabela, int cod) {
  return sql::First(conn, "SELECT 1 FROM " + tabela + " WHERE CodCliente = ?", {cod}).has_value();
}

void Apaga(db::Connection& conn, const std::string& tabela, int cod) {
  sql::Run(conn, "DELETE FROM " + tabela + " WHERE (CodCliente) = ?", {cod});
}

// Updates the client's row of a companion table, or inserts one.
void GravaCompanheiro(db::Connection& conn, const std::string& tabela, int cod, const sql::Columns& colunas) {
  if (Existe(conn, tabela, cod)) {
    sql::UpdateWhere(conn, tabela, colunas, "CodCliente", cod);
  } else {
    // The key is added only for the insert; on an update it stands in the condition. Callers
    // therefore leave CodCliente out of their columns.
    sql::Columns com_codigo = {{"CodCliente", cod}};
    com_codigo.insert(com_codigo.end(), colunas.begin(), colunas.end());
    sql::Insert(conn, tabela, com_codigo);
  }
}

// The names are those of the billing and delivery tables; ColunasPrincipais adds the suffix
// CadClientes needs.
sql::Columns ColunasFones(const Fones& f) {
  return {{"DDD1", f.DDD1}, {"Fone1", f.Fone1}, {"Ramal1", f.Ramal1}, {"DDD2", f.DDD2}, {"Fone2", f.Fone2},
          {"Ramal2", f.Ramal2}, {"DDDFax", f.DDDFax}, {"Fax", f.Fax}, {"RamalFax", f.RamalFax}};
}

// Builds the main row from the form. It queries the carrier and converts the number boxes, so it
// can throw; the store calls it before its first write.
sql::Columns ColunasPrincipais(db::Connection& conn, const DadosCliente& d) {
  db::Value transportadora;
  // The form holds the carrier's trade name, the table its code. An empty or unknown name leaves
  // the code null.
  if (!d.Transportadora.empty()) {
    if (auto cod = CodigoDe(conn, "SELECT CodTransportadora FROM CadTransportadora WHERE Fantasia = ?",
                            d.Transportadora))
      transportadora = *cod;
  }
  sql::Columns c = {
      {"Nome", d.Nome},
      {"Fantasia", d.Fantasia},
      {"InscSuframa", d.InscSuframa},
      {"InscMunicipal", d.InscMunicipal},
      {"InscEstadual", d.InscEstadual},
      {"IndInscEstadual", d.IndInscEstadual},
      {"UF_NF", d.UF_NF},
      {"Cep_NF", RemoveCaracteresEspeciais(d.Cep_NF)},
      {"Endereco_NF", d.Endereco_NF},
      {"Numero_NF", d.Numero_NF},
      {"Complemento_NF", d.Complemento_NF},
      {"Bairro_NF", d.Bairro_NF},
      {"Cidade_NF", d.Cidade_NF},
      {"CodMunicipio_NF", MunicipioOuNulo(d.CodMunicipio_NF)},
      {"AliquotaICMS", NumeroOuNulo(d.AliquotaICMS, "% Alíq. ICMS")},
      {"CodTransportadora", transportadora},
      {"ObrigatorioCalcularST", d.ObrigatorioCalcularST ? "S" : "N"},
      {"CadastroDDA", d.CadastroDDA ? "S" : "N"},
      {"DesonerarICMS", d.DesonerarICMS ? "S" : "N"},
      {"RefereFornec", d.RefereFornec},
      {"DiaFaturamento", d.DiaFaturamento.empty() ? std::string("QUALQUER DIA") : d.DiaFaturamento},
  };
  // Turns "DDD1" into "DDD1_NF", and so on for each phone column.
  for (auto [nome, valor] : ColunasFones(d.fones_nf)) c.emplace_back(nome + "_NF", valor);
  // For state "EX" the document is left out of the columns, so an update keeps the stored one, and
  // the type is "J". Otherwise a filled CPF wins over a CNPJ; GravaClienteNaTransacao picks its
  // document in the same order, and the two must agree.
  if (d.UF_NF == "EX") {
    c.emplace_back("Tipo", "J");
  } else if (!MascaraVazia(d.CPF)) {
    c.emplace_back("CPF_CNPJ", d.CPF);
    c.emplace_back("Tipo", "F");
  } else if (!MascaraVazia(d.CNPJ)) {
    c.emplace_back("CPF_CNPJ", d.CNPJ);
    c.emplace_back("Tipo", "J");
  }
  return c;
}

int InsereCliente(db::Connection& conn, const sql::Columns& colunas) {
  int cod = sql::Insert(conn, "CadClientes", colunas, "CodCliente");
  // The companion rows need the code as their key, so the store stops here instead of writing them
  // under an invalid one.
  if (cod < 1) throw Exception("O cliente foi gravado sem código.");
  return cod;
}

core::LinhaCarimbada LinhaCliente(int cod) { return {"CadClientes", "CodCliente", cod}; }
constexpr const char* kEsteCliente = "deste cliente";

void AtualizaCliente(db::Connection& conn, int cod, const sql::Columns& colunas) {
  sql::UpdateWhere(conn, "CadClientes", colunas, "CodCliente", cod);
}

// Tells whether an address has nothing but a state, complement or phones, which are not looked at
// here. The delivery address also has to lack a municipality code.
bool EnderecoSemLocal(const EnderecoCliente& e, bool com_municipio) {
  bool vazio = RemoveCaracteresEspeciais(e.Cep).empty() && e.Endereco.empty() && e.Numero.empty() &&
               e.Bairro.empty() && e.Cidade.empty();
  return vazio && (!com_municipio || RemoveCaracteresEspeciais(e.CodMunicipio).empty());
}

// The caller must have checked that d.Cobranca is set. Without a state nothing happens: the stored
// address is neither changed nor removed.
void GravaCobranca(db::Connection& conn, int cod, const DadosCliente& d, const Auditoria& auditoria) {
  const EnderecoCliente& e = *d.Cobranca;
  if (e.UF.empty()) return;
  // Read before the write, because afterwards a row exists in either case and the audit could not
  // tell a new address from a changed one.
  bool existia = Existe(conn, "CadClientesCob", cod);
  sql::Columns c = {
      {"UF", e.UF},         {"Cep", RemoveCaracteresEspeciais(e.Cep)}, {"Endereco", e.Endereco},
      {"Numero", e.Numero}, {"Complemento", e.Complemento},            {"Bairro", e.Bairro},
      {"Cidade", e.Cidade}};
  for (auto& f : ColunasFones(e.fones)) c.push_back(f);
  GravaCompanheiro(conn, "CadClientesCob", cod, c);
  Audita(auditoria, (existia ? "ALTEROU END. COBRANÇA - CLIENTE " : "CADASTROU END. COBRANÇA - CLIENTE ") + d.Nome);
  // A state without a place is not kept as an address. Emptying the place boxes while leaving the
  // state thus deletes the stored row, after the audit text has been sent.
  if (EnderecoSemLocal(e, false)) Apaga(conn, "CadClientesCob", cod);
}

// Follows GravaCobranca, with a document, name and municipality code added. It needs d.Entrega set
// and does nothing without a state.
void GravaEntrega(db::Connection& conn, int cod, const DadosCliente& d, const Auditoria& auditoria) {
  const EnderecoCliente& e = *d.Entrega;
  if (e.UF.empty()) return;
  bool existia = Existe(conn, "CadClientesEnt", cod);
  std::string documento;
  if (!MascaraVazia(e.CPF)) documento = e.CPF;
  // Assigned second, so the CNPJ wins when both boxes are filled, the reverse of the main
  // document.
  if (!MascaraVazia(e.CNPJ)) documento = e.CNPJ;
  sql::Columns c = {
      {"CPF_CNPJ", documento},
      {"Nome", e.Nome},
      {"InscEstadual", RemoveCaracteresEspeciais(e.InscEstadual)},
      {"UF", e.UF},
      {"Cep", RemoveCaracteresEspeciais(e.Cep)},
      {"Endereco", e.Endereco},
      {"Numero", e.Numero},
      {"Complemento", e.Complemento},
      {"Bairro", e.Bairro},
      {"Cidade", e.Cidade},
      {"CodMunicipio", MunicipioOuNulo(e.CodMunicipio)}};
  for (auto& f : ColunasFones(e.fones)) c.push_back(f);
  GravaCompanheiro(conn, "CadClientesEnt", cod, c);
  Audita(auditoria, (existia ? "ALTEROU END. ENTREGA - CLIENTE " : "CADASTROU END. ENTREGA - CLIENTE ") + d.Nome);
  if (EnderecoSemLocal(e, true)) Apaga(conn, "CadClientesEnt", cod);
}

// Used for the withholding rates: blank text and text that is no number both give 0.0, where
// NumeroOuNulo would give null or throw.
db::Value NumeroOuZero(const std::string& s) {
  try {
    db::Value v = NumeroOuNulo(s, "");
    return v.IsNull() ? db::Value(0.0) : v;
  } catch (const std::exception&) {
    return db::Value(0.0);
  }
}

// The code of a base choice: its first character as a digit, 0 otherwise.
int CodigoBase(const std::string& escolha) {
  // Only the first character counts: "2 - X" gives 2, "12" gives 1, and "X" or an empty choice
  // gives 0.
  return !escolha.empty() && escolha[0] >= '0' && escolha[0] <= '9' ? escolha[0] - '0' : 0;
}

// The flag is stored in both cases. When it is off the function ends there and an existing
// CadClientesRetPubl row keeps its values.
void GravaRetencao(db::Connection& conn, int cod, const RetencaoCliente& r) {
  sql::Run(conn, "UPDATE CadClientes SET RetOrgaoPublico = ? WHERE CodCliente = ?",
           {r.RetOrgaoPublico, cod});
  if (!r.RetOrgaoPublico) return;
  sql::Columns c = {{"RetIRRF", r.RetIRRF},
                    {"AliqIRRF", NumeroOuZero(r.AliqIRRF)},
                    {"BaseIRRF", CodigoBase(r.BaseIRRF)},
                    {"ObsIRRF", r.ObsIRRF},
                    {"RetCSRF", r.RetCSRF},
                    {"BaseCSRF", CodigoBase(r.BaseCSRF)},
                    {"ObsCSRF", r.ObsCSRF},
                    {"AliqPISRET", NumeroOuZero(r.AliqPISRET)},
                    {"AliqCOFINSRET", NumeroOuZero(r.AliqCOFINSRET)},
                    {"AliqCSLLRET", NumeroOuZero(r.AliqCSLLRET)},
                    {"ToggleFRETE", r.ToggleFRETE},
                    {"ToggleSEGURO", r.ToggleSEGURO},
                    {"ToggleII", r.ToggleII},
                    {"ToggleIPI", r.ToggleIPI},
                    {"ToggleOUTROS", r.ToggleOUTROS},
                    {"ToggleDESC", r.ToggleDESC}};
  GravaCompanheiro(conn, "CadClientesRetPubl", cod, c);
}

// Deletes one row of a companion list by its key, with the audit text and
// the row's own value.
void ExcluiLinha(db::Connection& conn, const std::string& tabela, const std::string& coluna, int idpk,
                 const std::string& texto, const Auditoria& auditoria) {
  sql::Transaction tr(conn);
  // The value has to be read before the delete, since the audit text needs it. A key that no
  // longer exists ends quietly, with no audit entry.
  auto row = sql::First(conn, "SELECT " + coluna + " FROM " + tabela + " WHERE IDPK = ?", {idpk});
  if (!row) return;
  sql::Run(conn, "DELETE FROM " + tabela + " WHERE IDPK = ?", {idpk});
  Audita(auditoria, texto + Text((*row)[0]));
  tr.Commit();
}

}  // namespace

void ExcluiContatoExtCliente(db::Connection& conn, int idpk, const Auditoria& auditoria) {
  ExcluiLinha(conn, "CadClientesContatosExt", "Contato", idpk, "EXCLUSÃO - CLIENTE CONTATO EXTRA ", auditoria);
}

void ExcluiContaBancariaCliente(db::Connection& conn, int idpk, const Auditoria& auditoria) {
  ExcluiLinha(conn, "CadClientesCB", "Banco", idpk, "EXCLUIU - DADOS BANCÁRIOS ", auditoria);
}

void ExcluiVendedorCliente(db::Connection& conn, int idpk, const Auditoria& auditoria) {
  ExcluiLinha(conn, "CadClientesVendedores", "Vendedor", idpk, "EXCLUIU - VENDEDOR ", auditoria);
}

namespace {

void ExcluiEndereco(db::Connection& conn, int cod, const char* texto, const char* tabela,
                    const Auditoria& auditoria) {
  sql::Transaction tr(conn);
  auto row = sql::First(conn, "SELECT Nome FROM CadClientes WHERE CodCliente = ?", {cod});
  std::string nome = row ? Text((*row)[0]) : std::string();
  // The audit carries only the first word of the name: "PADARIA CENTRAL" gives "PADARIA". A name
  // without a space stays whole, and a missing client gives an empty one.
  nome = nome.substr(0, nome.find(' '));
  // The entry is sent whether or not the client has such an address, because Apaga does not report
  // what it removed.
  Audita(auditoria, texto + nome);
  Apaga(conn, tabela, cod);
  tr.Commit();
}

}  // namespace

void ExcluiEnderecoCobranca(db::Connection& conn, int cod, const Auditoria& auditoria) {
  ExcluiEndereco(conn, cod, "EXCLUSÃO - ENDEREÇO COBRANÇA ", "CadClientesCob", auditoria);
}

void ExcluiEnderecoEntrega(db::Connection& conn, int cod, const Auditoria& auditoria) {
  ExcluiEndereco(conn, cod, "EXCLUSÃO - ENDEREÇO ENTREGA ", "CadClientesEnt", auditoria);
}

// Replaces the source of today's date; an empty function brings back the system date. The text it
// returns is parsed as the registration date, so it must be in a form convert::ParseDate accepts.
void DefineHoje(Hoje hoje) {
  HojeAtual() = hoje ? std::move(hoje) : [] { return convert::FormatDate(Date::Today()); };
}

namespace {

ClienteGravado GravaClienteNaTransacao(db::Connection& conn, const DadosCliente& d, bool novo_registro,
                                       int cod_atual, const Auditoria& auditoria);

// A document as its lock row keys it: letters (upper case) and digits.
std::string DocumentoNormalizado(const std::string& documento) {
  // "123.456.789-01" gives "12345678901", so the same document typed with or without its mask
  // leads to one lock row. The casts to unsigned char are needed because isalnum and toupper are
  // undefined for negative values.
  std::string n;
  for (char c : documento)
    if (std::isalnum(static_cast<unsigned char>(c))) n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return n;
}

// Another station registered the same document at the same moment: its
// lock row stopped this store (its commit came first, or it still held the
// row when the wait ran out).
bool PerdeuParaOutraEstacao(const std::exception& e) {
  constexpr long kChaveRepetida[] = {335544665L /* unique_key_violation */, 335544349L /* no_dup */};
  const auto* d = dynamic_cast<const db::DbError*>(&e);
  // An exception that is not a database error has nothing to do with another station and must
  // reach the caller.
  if (!d) return false;
  if (d->IsLockConflict()) return true;
  for (long c : kChaveRepetida)
    if (d->HasGds(c)) return true;
  return false;
}

}  // namespace

ClienteGravado GravaCliente(db::Connection& conn, const DadosCliente& d, bool novo_registro, int cod_atual,
                            const Auditoria& auditoria) {
  // Both checks come before any transaction, so a refused form holds no locks.
  if (text::Trim(d.Nome).empty()) throw ClienteRecusado("É necessário preencher os dados do cliente!");
  if (MascaraVazia(d.CPF) && MascaraVazia(d.CNPJ)) throw ClienteRecusado("É necessário preencher o CPF ou CNPJ!");

  // A new client whose document another station is registering at the same
  // moment: once that station has stored it, this one runs again and finds
  // it (and updates it) instead of storing a second client.
  // Each station that came second runs once more; one that waited the whole
  // lock wait for a station holding the row is not made to wait again.
  constexpr int kTentativas = 10;
  constexpr long kEsperaEsgotada = 335544510L;  // lock_timeout
  for (int tentativa = 1;; ++tentativa) {
    try {
      // Each try opens a transaction of its own, and the one that failed has already been
      // destroyed when the handler runs. The loop ends only by this return or a throw.
      return GravaClienteNaTransacao(conn, d, novo_registro, cod_atual, auditoria);
    } catch (const std::exception& e) {
      // Only a new client is tried again, because the next run can find the other station's client
      // and update it. A conflict while changing an existing client goes to the caller unchanged.
      if (!novo_registro || !PerdeuParaOutraEstacao(e)) throw;
      const auto* erro = dynamic_cast<const db::DbError*>(&e);
      if (tentativa == kTentativas || (erro && erro->HasGds(kEsperaEsgotada)))
        throw ClienteRecusado("Outra estação está gravando um cliente com este CPF/CNPJ neste momento. Nada foi "
                              "gravado: tente gravar novamente.");
    }
  }
}

namespace {

ClienteGravado GravaClienteNaTransacao(db::Connection& conn, const DadosCliente& d, bool novo_registro,
                                       int cod_atual, const Auditoria& auditoria) {
  sql::Transaction tr(conn);
  // Built before the lock and the first write, so a number box with bad text throws while the
  // tables are still untouched.
  auto colunas = ColunasPrincipais(conn, d);
  ClienteGravado r;
  if (novo_registro) {
    std::optional<int> existente;
    // A foreign client is not looked up by document, so storing one as new always inserts a row.
    if (d.UF_NF != "EX") {
      const std::string& documento = !MascaraVazia(d.CPF) ? d.CPF : d.CNPJ;
      // The document's lock row first, held until this store ends: a
      // station registering it at the same time waits here, then finds the
      // client this one stored.
      sql::Run(conn, "UPDATE OR INSERT INTO ClientDocumentLocks (Document) VALUES (?) MATCHING (Document)",
               {DocumentoNormalizado(documento)});
      // The search compares the document as typed, mask included, while the lock row uses the
      // normalized form. It must follow the lock: searching first could miss a client that another
      // station is about to commit.
      existente = CodigoDe(conn, "SELECT CodCliente FROM CadClientes WHERE CPF_CNPJ = ? ORDER BY CodCliente",
                           documento);
    }
    if (existente) {
      r.CodCliente = *existente;
      // No expected version is given, because the form never loaded this client and has none to
      // compare.
      r.Versao = core::CarimbaRegistro(conn, LinhaCliente(r.CodCliente), std::nullopt, kEsteCliente);
      AtualizaCliente(conn, r.CodCliente, colunas);
    } else {
      // The row must exist before it can be stamped, so here the insert comes first, unlike in the
      // two update paths.
      r.CodCliente = InsereCliente(conn, colunas);
      r.Novo = true;
      r.Versao = core::CarimbaRegistro(conn, LinhaCliente(r.CodCliente), std::nullopt, kEsteCliente);
    }
  } else {
    // Outside new-client mode a code is required; below 1 there is no client on the form to
    // change.
    if (cod_atual < 1) throw ClienteRecusado("É necessário cadastrar 1 cliente!");
    r.CodCliente = cod_atual;
    // The stamp first: it holds the row against another station's store
    // and refuses this one when the row is no longer what the form loaded.
    r.Versao = core::CarimbaRegistro(conn, LinhaCliente(r.CodCliente), d.VersaoCarregada, kEsteCliente);
    AtualizaCliente(conn, r.CodCliente, colunas);
  }
  const int cod = r.CodCliente;
  // Storing a new client shows it again, which ends new-client mode: the
  // pages hidden until then are not stored this time.
  const bool primeira = novo_registro;

  // A first store shows the stored client before the voucher, history,
  // first-purchase and reminder steps: they run on that client's own stored
  // values (a new client has none), so a client found by its document keeps
  // its rows as stored.
  if (!primeira) {
  // Vouchers.
  if (!d.NumVale.empty() || !d.ValorFatura.empty()) {
    // One filled box is enough to keep the row. With both empty it is deleted below, whatever
    // FaturarVale says.
    GravaCompanheiro(conn, "CadClientesVale", cod,
                     {{"NumVale", InteiroOuNulo(d.NumVale, "Contador")},
                      {"ValorFatura", NumeroOuNulo(d.ValorFatura, "Faturar com")},
                      {"FaturarVale", d.FaturarVale}});
  } else if (Existe(conn, "CadClientesVale", cod)) {
    Apaga(conn, "CadClientesVale", cod);
  }
  // History: the new line goes under the memo's text.
  if (!d.NovoHistorico.empty()) {
    // The base is the text on the form, not the stored row. "A" followed by blank lines plus a new
    // line "B" gives "A\r\nB", and an empty memo gives just "B". The result is also returned in
    // r.Historico. Without a new line the stored history is not written.
    std::string historico = text::TrimRight(d.Historico);
    if (!historico.empty()) historico += "\r\n";
    historico += d.NovoHistorico;
    GravaCompanheiro(conn, "CadClientesHistorico", cod, {{"Historico", historico}});
    r.Historico = historico;
  }
  // First purchase.
  if (MascaraVazia(d.DataPrimCompra)) {
    // Clearing the date deletes the whole CadClientesInfCom row, which is also where the export
    // reads the other purchase figures.
    if (Existe(conn, "CadClientesInfCom", cod)) Apaga(conn, "CadClientesInfCom", cod);
  } else {
    GravaCompanheiro(conn, "CadClientesInfCom", cod, {{"DataPrimCompra", DataOuNulo(d.DataPrimCompra)}});
  }
  // Reminder.
  if (!d.Lembrete.empty()) {
    // An empty reminder is stored as no row at all, so clearing the box deletes the old one.
    GravaCompanheiro(conn, "CadClientesLemb", cod, {{"DetLembrete", d.Lembrete}});
  } else if (Existe(conn, "CadClientesLemb", cod)) {
    Apaga(conn, "CadClientesLemb", cod);
  }
  }
  // JX edition: separating labour from materials. On a first store the box
  // shows the stored client's choice, unticked when it has none.
  if (d.SepararMOInsumos) {
    bool separar = *d.SepararMOInsumos;
    if (primeira) {
      auto guardado = sql::First(conn, "SELECT SepararMOInsumos FROM CadClientesSepMOIns WHERE CodCliente = ?", {cod});
      // A missing row and a null value both count as unticked.
      separar = guardado && !(*guardado)[0].IsNull() && (*guardado)[0].ToBool();
    }
    GravaCompanheiro(conn, "CadClientesSepMOIns", cod, {{"SepararMOInsumos", separar}});
  }
  // The text follows the form's mode, not r.Novo, so a client found by its document is also logged
  // as a new registration.
  Audita(auditoria, (novo_registro ? "CADASTRO NOVO - CLIENTE " : "ALTEROU CADASTRO - CLIENTE ") + d.Nome);
  if (!primeira && d.Cobranca) GravaCobranca(conn, cod, d, auditoria);
  if (!primeira && d.Entrega) GravaEntrega(conn, cod, d, auditoria);
  // An empty plan leaves the stored one in place; this step does not delete.
  if (!d.CodPlanoContas.empty()) GravaCompanheiro(conn, "CadClientesPC", cod, {{"Codigo", d.CodPlanoContas}});
  // Status: on a first store the box shows the stored client's status when
  // it has one, else what it held.
  std::string status = d.Status;
  if (primeira) {
    auto guardado = sql::First(conn, "SELECT Status FROM CadClientesStatus WHERE CodCliente = ?", {cod});
    if (guardado) status = Text((*guardado)[0]);
  }
  GravaCompanheiro(conn, "CadClientesStatus", cod, {{"Status", status}});
  // Registration date: a first store shows the stored client before this
  // step, so the box holds that client's stored date, or nothing and today
  // goes in, whatever had been typed.
  auto atual = sql::First(conn, "SELECT DtCadastro FROM CadClientesDtCad WHERE CodCliente = ?", {cod});
  // With a stored date on a first store, the row is left alone and only the returned text is
  // filled.
  if (primeira && atual && !(*atual)[0].IsNull()) {
    r.DtCadastro = convert::FormatDate((*atual)[0].ToDate());
  } else {
    // The condition is the whole "primeira or empty mask"; either one gives today's date, and the
    // typed text is used only when both are false.
    r.DtCadastro = primeira || MascaraVazia(d.DtCadastro) ? HojeAtual()() : text::Trim(d.DtCadastro);
    // Parsed even when nothing gets written, so invalid text throws here and the whole store stays
    // uncommitted.
    db::Value dt = convert::ParseDate(r.DtCadastro, "Data do Cadastro");
    if (!atual) {
      sql::Run(conn, "INSERT INTO CadClientesDtCad (CodCliente, DtCadastro) VALUES (?, ?)", {cod, dt});
    } else if (!((*atual)[0] == dt)) {
      sql::Run(conn, "UPDATE CadClientesDtCad SET DtCadastro = ? WHERE CodCliente = ?", {dt, cod});
    }
  }
  // An unset option leaves the withholding data as stored. The step is also skipped on a first
  // store, like the two addresses.
  if (!primeira && d.Retencao) GravaRetencao(conn, cod, *d.Retencao);
  // The only commit of the store: the main row, its stamp, the lock row and the companions take
  // effect together.
  tr.Commit();
  return r;
}

}  // namespace

void ExcluiCliente(db::Connection& conn, int cod, const Auditoria& auditoria, bool edicao_jx) {
  // Exactly one status row reading "INATIVO" is required, so a client without a status row is
  // refused as active too.
  auto inativos = sql::All(conn,
                           "SELECT CodCliente, Status FROM cadclientesstatus WHERE CodCliente = ? and Status = ?",
                           {cod, "INATIVO"});
  if (inativos.size() != 1)
    throw ClienteRecusado("Não será possível excluir este cliente, pois, é um cliente ATIVO");
  // The name is read before the deletes because the audit texts need it.
  auto linha = sql::First(conn, "SELECT Nome FROM CadClientes WHERE CodCliente = ?", {cod});
  std::string nome = linha ? Text((*linha)[0]) : std::string();
  sql::Transaction tr(conn);
  Audita(auditoria, "EXCLUSÃO - ENDEREÇO COBRANÇA " + nome);
  Apaga(conn, "CadClientesCob", cod);
  Audita(auditoria, "EXCLUSÃO - ENDEREÇO ENTREGA " + nome);
  Apaga(conn, "CadClientesEnt", cod);
  Audita(auditoria, "EXCLUSÃO - HISTÓRICO COBRANÇA " + nome);
  Apaga(conn, "CadClientesCB", cod);
  Audita(auditoria, "EXCLUSÃO - CLIENTE CONTATO EXTRA " + nome);
  Apaga(conn, "CadClientesContatosExt", cod);
  // The table is touched only in this edition, matching the optional step in the store.
  if (edicao_jx) Apaga(conn, "CadClientesSepMOIns", cod);
  // The companions go first and the client row last, all in one transaction, so a failure on the
  // way does not leave a client stripped of part of its data.
  for (const char* t : {"CadClientesPC", "CadClientesHistorico", "CadClientesInfCom", "CadClientesVale",
                        "CadClientesLemb", "CadClientesStatus", "CadClientesDtCad"})
    Apaga(conn, t, cod);
  Audita(auditoria, "EXCLUSÃO - CLIENTE " + nome);
  sql::Run(conn, "DELETE FROM CadClientes WHERE CodCliente = ?", {cod});
  tr.Commit();
}

void GravaContatoExtCliente(db::Connection& conn, int cod, const ContatoExtra& c, const Auditoria& auditoria) {
  // Checked before the client code, so an incomplete contact is reported first even when no client
  // has been stored yet.
  if (c.Contato.empty() || c.Email.empty()) throw ClienteRecusado("É necessário preencher o contato e o e-mail!");
  if (cod < 1) throw ClienteRecusado("É necessário cadastrar 1 cliente!");
  sql::Transaction tr(conn);
  // The e-mail is stored in lower case, the form the spreadsheet import compares when it decides
  // whether a contact already exists.
  sql::Run(conn,
           "INSERT INTO CadClientesContatosExt (CodCliente, Contato, Setor, DDD, Fone, Ramal, Email, EnviarBL) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
           {cod, c.Contato, c.Setor, c.DDD, c.Fone, c.Ramal, text::LowerAscii(c.Email), c.EnviarBL ? "S" : "N"});
  Audita(auditoria, "GRAVOU - CLIENTE CONTATO EXTRA " + c.Contato);
  Audita(auditoria, "Gravar Contato Extra " + c.Contato);
  tr.Commit();
}

void GravaContaBancariaCliente(db::Connection& conn, int cod, const ContaBancaria& c, const Auditoria& auditoria) {
  if (c.Banco.empty() || c.NumBanco.empty() || c.Agencia.empty() || c.ContaCorrente.empty())
    throw ClienteRecusado("É necessário preencher todos os campos!");
  if (cod < 1) throw ClienteRecusado("É necessário cadastrar 1 cliente!");
  sql::Transaction tr(conn);
  // An account is a duplicate only when all four texts match for the same client; a different
  // account at the same branch is accepted. The throw comes before any write.
  if (sql::First(conn,
                 "SELECT IDPK FROM CadClientesCB WHERE CodCliente = ? AND Banco = ? AND NumBanco = ? AND Agencia = ? "
                 "AND ContaCorrente = ?",
                 {cod, c.Banco, c.NumBanco, c.Agencia, c.ContaCorrente}))
    throw ClienteRecusado("Já existe um banco lançado com este esses dados!");
  sql::Insert(conn, "CadClientesCB",
              {{"CodCliente", cod}, {"Banco", c.Banco}, {"NumBanco", c.NumBanco}, {"Agencia", c.Agencia},
               {"ContaCorrente", c.ContaCorrente}});
  Audita(auditoria, "CADASTROU - DADOS BANCÁRIOS " + c.Banco);
  tr.Commit();
}

bool GravaVendedorCliente(db::Connection& conn, int cod, const std::string& vendedor, const std::string& comissao,
                          const Auditoria& auditoria) {
  // An empty name, a missing client or an unknown seller gives false and no message, whereas a
  // repeated seller or a bad commission throws.
  if (vendedor.empty() || cod < 1) return false;
  auto achado = sql::First(conn, "SELECT CodVendedor FROM CadVendedores WHERE Vendedor = ?", {vendedor});
  if (!achado) return false;
  // The code is passed on as the database value it was read as, with no conversion on the way.
  db::Value cod_vendedor = (*achado)[0];
  sql::Transaction tr(conn);
  if (sql::First(conn, "SELECT IDPK FROM CadClientesVendedores WHERE CodCliente = ? and CodVendedor = ?",
                 {cod, cod_vendedor}))
    throw ClienteRecusado("Vendedor já cadastrado para este cliente!");
  // A blank commission is stored as null. Text that is no number throws here, before the insert,
  // and names the box.
  db::Value valor = NumeroOuNulo(comissao, "% Comissão");
  sql::Insert(conn, "CadClientesVendedores",
              {{"CodCliente", cod}, {"CodVendedor", cod_vendedor}, {"Vendedor", vendedor}, {"Comissao", valor}});
  Audita(auditoria, "CADASTROU - VENDEDOR " + vendedor);
  tr.Commit();
  return true;
}

}  // namespace quinvo::registries
