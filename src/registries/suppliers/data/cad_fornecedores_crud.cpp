/*
 * Carries out the work of the supplier window: it opens, shows, steps through, stores, deletes,
 * exports and imports suppliers, and checks the documents typed for them. Except for the import,
 * the public operations work on the open form, whose ZTbCadFornecedores row is the current
 * supplier. Two globals link the steps: CodFornecedorAtual selects the contacts and accounts to
 * load, and NovoFornecedor equal to "S" makes the next store an insert. ExibirFornecedor is where
 * most operations end; it refills the boxes from the row and leaves the new-supplier state.
 * Related writes run on one connection inside EmTransacao.
 */
#include "registries/suppliers/data/cad_fornecedores_crud.h"

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <sstream>

#include "core/audit/audit_log.h"
#include "core/settings/installation_settings.h"
#include "core/data/md.h"
#include "core/data/row_stamp.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "dfe/services/cep.h"
#include "dfe/validators/validator.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/base/text.h"
#include "registries/suppliers/forms/cad_fornecedores_form.h"

namespace quinvo::registries {

using namespace quinvo::ui;
using text::Trim;

namespace CadFornecedoresCrud {

bool EdicaoObrelta() {
  if (ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "Obrelta") return true;
  // The edition also follows the company in use: its CNPJ (field 4 of the
  // company settings) is the one the installation names for it.
  const std::string cnpj = text::Trim(ExtraiCampo(4, "|", TextoEmpresa));
  // The emptiness test comes first because a company without a CNPJ would otherwise match an empty
  // setting.
  return !cnpj.empty() && cnpj == text::Trim(core::LeConfiguracao("CNPJEdicaoObrelta"));
}

}  // namespace CadFornecedoresCrud

namespace {

// What the edit text of an untouched mask looks like, with an underscore for each missing digit.
// Both texts must match the masks of the form character by character, or an empty box would count
// as filled.
constexpr const char* kCPFVazio = "___.___.___-__";
constexpr const char* kCNPJVazio = "__.___.___/____-__";

// Turns a missing form into an error the user can read instead of a null dereference, so the
// routines below need no check of their own.
TCadFornecedoresForm1& F() {
  if (!CadFornecedoresForm1) throw Exception("O cadastro de fornecedores não está aberto.");
  return *CadFornecedoresForm1;
}
// The query the user moves through. Its position is the selected supplier, so code that closes or
// walks it must find the row again.
db::Query& Tabela() { return *F().ZTbCadFornecedores; }

// Returns the query prepared but not run: the caller fills the parameters and then calls Open or
// ExecSQL. It uses the module's shared connection, which is the one EmTransacao controls.
std::unique_ptr<db::Query> Consulta(const std::string& sql) {
  auto q = std::make_unique<db::Query>(nullptr);
  q->SetConnection(MD->ZConnection1);
  q->SQL = sql;
  return q;
}

// The values go to Par0, Par1 and so on by their place in the list, not by where the names stand
// in the SQL. An update may thus use :Par1 before :Par0 and still take {codigo, conta}.
void Executa(const std::string& sql, std::initializer_list<db::Value> valores) {
  auto q = Consulta(sql);
  int i = 0;
  for (const db::Value& v : valores) q->ParamByName("Par" + std::to_string(i++))->SetValue(v);
  q->ExecSQL();
}

// Compares the edit text, with its mask characters, so a single typed digit already counts as
// filled.
bool CPFPreenchido() { return F().MaskEdit1->EditText() != kCPFVazio; }
bool CNPJPreenchido() { return F().MaskEdit2->EditText() != kCNPJVazio; }

std::string Campo(const db::Dataset& d, const char* nome) { return Trim(d.FieldByName(nome)->AsString()); }

// The code of the current supplier row, or the stored row found by the
// typed CPF or CNPJ (a row just inserted), or with `primeiro` the first row.
int CodigoAtual(bool primeiro) {
  db::Query& t = Tabela();
  // A code of 0 is treated like having no row, and the search goes on with the typed documents.
  if (t.Active() && !t.IsEmpty() && t.FieldByName("CodFornecedor")->AsInteger() != 0)
    return t.FieldByName("CodFornecedor")->AsInteger();
  std::unique_ptr<db::Query> q;
  // The CPF is tried first and the CNPJ only when the CPF is blank. The search uses the text as
  // the box gives it, so it finds rows stored in that same form.
  if (CPFPreenchido()) {
    q = Consulta("select CodFornecedor,CPF,CNPJ from CadFornecedores where CPF = :Par0");
    q->ParamByName("Par0")->SetAsString(F().MaskEdit1->Text());
  } else if (CNPJPreenchido()) {
    q = Consulta("select CodFornecedor,CPF,CNPJ from CadFornecedores where CNPJ = :Par0");
    q->ParamByName("Par0")->SetAsString(F().MaskEdit2->Text());
  } else if (primeiro) {
    q = Consulta("select * from CadFornecedores");
  } else {
    // Zero means that there is no supplier; GravarContatoExtra relies on it to store nothing.
    return 0;
  }
  q->Open();
  return q->IsEmpty() ? 0 : q->FieldByName("CodFornecedor")->AsInteger();
}

// The supplier's accounts and extra contacts; the showing of a supplier reads
// its contacts with its own text, the contact routines with theirs.
void AbreFilhos(bool exibindo = false) {
  // CodFornecedorAtual must be set before this call, since both queries are filtered by it. They
  // are closed before their SQL is replaced.
  for (db::Query* q : {MD->ZQyCadFornecedoresCB, MD->ZQyCadFornecedoresExt}) q->Close();
  MD->ZQyCadFornecedoresCB->SQL = "SELECT * FROM CadFornecedoresCB WHERE CodFornecedor = :Par0";
  MD->ZQyCadFornecedoresCB->ParamByName("Par0")->SetAsInteger(CodFornecedorAtual);
  MD->ZQyCadFornecedoresCB->Open();
  MD->ZQyCadFornecedoresExt->SQL = exibindo ? "SELECT * FROM CadFornecedoresContatosExt WHERE CodFornecedor = :Par0"
                                            : "SELECT * FROM CadFornecedoresContatosExt WHERE (CodFornecedor) = :Par0";
  MD->ZQyCadFornecedoresExt->ParamByName("Par0")->SetAsInteger(CodFornecedorAtual);
  MD->ZQyCadFornecedoresExt->Open();
}

// Every empty line goes; a line of blanks the user typed is text and stays.
std::string SemLinhasVazias(const std::string& texto) {
  // "a\r\n\r\nb\n" becomes "a\r\nb": the split is at the line feed, so a carriage return left at
  // the end is removed before the line is tested. The result has no line break at its end.
  std::istringstream in(texto);
  std::string linha, out;
  while (std::getline(in, linha)) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (linha.empty()) continue;
    if (!out.empty()) out += "\r\n";
    out += linha;
  }
  return out;
}

bool Obrelta() { return CadFornecedoresCrud::EdicaoObrelta(); }

// One statement list in one transaction, rolled back on any error.
template <class Fn>
void EmTransacao(Fn&& fn) {
  // Works for statements made with Consulta or Executa, since they use this connection. The error
  // is thrown on after the rollback, so the caller still learns of it. A plain return inside the
  // function counts as success and commits.
  db::Connection& c = *MD->ZConnection1;
  c.StartTransaction();
  try {
    fn();
    c.Commit();
  } catch (...) {
    c.Rollback();
    throw;
  }
}

// The form's caption names the place of the operation, so the form must be open. The callers log
// inside their transaction function, where a failure to log also stops the deletion.
void Auditoria(const std::string& operacao) {
  GravaLogOperacao(F().Caption(), operacao, UsuarioLogado, text::UpperAscii(NomeComputador()));
}

}  // namespace

namespace CadFornecedoresCrud {

void AbrirTabelas() {
  TCadFornecedoresForm1& f = F();
  Tabela().Open();
  // These queries of the data module are shared, so both the rows and the SQL of an earlier use
  // are dropped.
  for (db::Query* q : {MD->ZQuery3, MD->ZQuery4}) {
    q->Close();
    q->SQL = "";
  }
  // Emptied first, because opening the window again would otherwise list every account twice.
  f.ComboBox2->Items().Clear();
  auto pc = Consulta("select * From CadCodPlanoContas where Tipo = :Par0");
  pc->ParamByName("Par0")->SetAsString("D");
  pc->Open();
  for (pc->First(); !pc->Eof(); pc->Next()) {
    QCoreApplication::processEvents();
    // The "Codigo|Descricao" form is a contract: GravarFornecedor takes the code back from the
    // text before the bar, and ExibirFornecedor writes the same form.
    f.ComboBox2->Items().Add(Campo(*pc, "Codigo") + "|" + Campo(*pc, "Descricao"));
  }
  ExibirFornecedor();
}

void FecharTabelas() {
  Tabela().Close();
  for (db::Query* q : {MD->ZQuery3, MD->ZQuery4, MD->ZQuery5}) {
    q->Close();
    q->SQL = "";
  }
  for (db::Query* q : {MD->ZQyCadFornecedoresCB, MD->ZQyCadFornecedoresExt, MD->ZQyCadFornecedoresPC}) q->Close();
}

// Also serves an empty table: every box is then emptied, and the name boxes become read-only
// because there is no supplier to edit.
void ExibirFornecedor() {
  TCadFornecedoresForm1& f = F();
  db::Query& t = Tabela();
  const bool vazia = t.IsEmpty();
  f.Edit1->SetReadOnly(vazia);
  f.Edit2->SetReadOnly(vazia);
  // Ends the new-supplier state: the next store is an update, and the search for repeated
  // documents is silent. The document boxes are locked along with it.
  NovoFornecedor = "";
  f.MaskEdit1->SetEnabled(false);
  f.MaskEdit2->SetEnabled(false);
  // Answers an empty text when the table has no row, so no field is read without a current record.
  auto texto = [&](const char* campo) { return vazia ? std::string() : Campo(t, campo); };
  f.Edit1->SetText(texto("Nome"));
  f.Edit2->SetText(texto("Fantasia"));
  f.MaskEdit1->SetText(texto("CPF"));
  f.MaskEdit2->SetText(texto("CNPJ"));
  f.MaskEdit3->SetText(texto("InscEstadual"));
  if (Obrelta()) f.ComboBox1->SetText(texto("TipoFornec"));
  const std::pair<TEdit*, const char*> caixas[] = {
      {f.Edit3, "Estado"}, {f.Edit4, "Cep"},    {f.Edit5, "Endereco"}, {f.Edit6, "Numero"}, {f.Edit7, "Complemento"},
      {f.Edit8, "Bairro"}, {f.Edit9, "Cidade"}, {f.Edit10, "DDD1"},    {f.Edit11, "Fone1"}, {f.Edit12, "Ramal1"},
      {f.Edit13, "DDD2"},  {f.Edit14, "Fone2"}, {f.Edit15, "Ramal2"},  {f.Edit16, "DDDFax"}, {f.Edit17, "Fax"},
      {f.Edit18, "RamalFax"}};
  for (auto [e, campo] : caixas) e->SetText(texto(campo));
  // Read directly and not through Campo, which would trim the blanks at the start and end of the
  // notes.
  f.Memo1->SetText(vazia ? std::string() : t.FieldByName("Observacoes")->AsString());
  // A null counts as unchecked. The test for an empty table comes first and spares the reading of
  // the field.
  f.CheckBox1->SetChecked(!vazia && !t.FieldByName("EntradaCento")->IsNull() &&
                          t.FieldByName("EntradaCento")->AsBoolean());
  // These boxes are for typing a new contact (19 to 24) or bank account (25 to 28), not for
  // showing stored ones, so they start empty with each supplier.
  for (TEdit* e : {f.Edit19, f.Edit20, f.Edit21, f.Edit22, f.Edit23, f.Edit24, f.Edit25, f.Edit26, f.Edit27, f.Edit28})
    e->Clear();
  // Comes after the document boxes are filled, since CodigoAtual may search by them, and before
  // the contacts, accounts and account link, which are loaded by this code.
  CodFornecedorAtual = CodigoAtual(true);
  f.Panel4->SetCaption("ID Fornec: " + std::to_string(CodFornecedorAtual));
  AbreFilhos(true);
  auto pc = Consulta(
      "SELECT CFPC.*, CCPC.* FROM CadFornecedoresPC AS CFPC, CadCodPlanoContas AS CCPC WHERE CFPC.CodFornecedor = "
      ":Par0 and CCPC.Codigo = CFPC.Codigo");
  pc->ParamByName("Par0")->SetAsInteger(CodFornecedorAtual);
  pc->Open();
  const std::string codigo = pc->IsEmpty() ? "" : Trim(pc->Fields(pc->FieldByName("Codigo")->Index())->AsString());
  const std::string descricao = pc->IsEmpty() ? "" : Campo(*pc, "Descricao");
  // The selection is dropped and the text written directly, because the list holds only accounts
  // of type "D" while the link is read without that filter.
  f.ComboBox2->SetItemIndex(-1);
  f.ComboBox2->SetText(!codigo.empty() && !descricao.empty() ? codigo + "|" + descricao : "");
  f.TabSheet2->SetTabVisible(true);
  f.TabSheet3->SetTabVisible(true);
  if (f.Edit1->CanFocus()) f.Edit1->SetFocus();
}

// At the end of the table only the notice appears and the position stays. The supplier is shown
// again in both cases, which replaces anything typed but not stored.
void Avancar() {
  db::Query& t = Tabela();
  if (t.Eof())
    core::TToastMsg::AvisoAvancarVoltar("Fim do Arquivo...");
  else
    t.Next();
  ExibirFornecedor();
}

void Voltar() {
  db::Query& t = Tabela();
  if (t.Bof())
    core::TToastMsg::AvisoAvancarVoltar("Início do Arquivo...");
  else
    t.Prior();
  ExibirFornecedor();
}

void BuscarEnderecoCEP() {
  TCadFornecedoresForm1& f = F();
  if (f.Edit4->Text().empty()) {
    ShowMessage("Para fazer a busca do endereço, é necessário digitar o CEP!");
    return;
  }
  if (f.PageControl1->ActivePage() != f.TabSheet1) return;
  std::string rua, bairro, cidade, uf;
  // The wait indicator belongs to the try block, so it is gone before the error is raised again.
  // The boxes are filled after the block, so a failed search leaves the typed address as it was.
  try {
    core::TEsperaScope espera;
    dfe::PreencherEnderecoPorCEP(f.Edit4->Text(), &rua, &bairro, &cidade, &uf);
  } catch (const std::exception& e) {
    throw Exception(std::string("Falha ao consultar o CEP!\r\r") + e.what());
  }
  // Street, district, state and city are replaced by the answer; the number and the complement are
  // the user's and are left alone.
  f.Edit5->SetText(rua);
  f.Edit8->SetText(bairro);
  f.Edit3->SetText(uf);
  f.Edit9->SetText(cidade);
}

// Returns false in one case, when the row stamp refuses the store. Any other failure leaves as an
// exception after the rollback, and true means that the supplier was stored and is shown.
bool GravarFornecedor() {
  TCadFornecedoresForm1& f = F();
  db::Query& t = Tabela();
  const bool novo = std::string(NovoFornecedor) == "S";
  // One list of columns serves both the insert and the update, so the two cannot drift apart. The
  // place in the list gives the parameter name: Nome is :P0 and Fantasia :P1.
  std::vector<std::pair<std::string, db::Value>> c = {{"Nome", f.Edit1->Text()}, {"Fantasia", f.Edit2->Text()}};
  std::string tipo;
  // A blank mask is stored as an empty text, so its underscores do not reach the table.
  c.emplace_back("CPF", CPFPreenchido() ? f.MaskEdit1->Text() : "");
  if (CPFPreenchido()) tipo = "F";
  c.emplace_back("CNPJ", CNPJPreenchido() ? f.MaskEdit2->Text() : "");
  // Tested after the CPF, so a supplier with both documents becomes type "J". With neither, the
  // type column is left out of the statement.
  if (CNPJPreenchido()) tipo = "J";
  if (!tipo.empty()) c.emplace_back("Tipo", tipo);
  if (!f.MaskEdit3->Text().empty()) c.emplace_back("InscEstadual", RemoveCaracteresEspeciais(f.MaskEdit3->Text()));
  if (Obrelta()) c.emplace_back("TipoFornec", f.ComboBox1->Text());
  c.emplace_back("Estado", f.Edit3->Text());
  c.emplace_back("Cep", RemoveCaracteresEspeciais(f.Edit4->Text()));
  const std::pair<TEdit*, const char*> caixas[] = {
      {f.Edit5, "Endereco"}, {f.Edit6, "Numero"},  {f.Edit7, "Complemento"}, {f.Edit8, "Bairro"},
      {f.Edit9, "Cidade"},   {f.Edit10, "DDD1"},   {f.Edit11, "Fone1"},      {f.Edit12, "Ramal1"},
      {f.Edit13, "DDD2"},    {f.Edit14, "Fone2"},  {f.Edit15, "Ramal2"},     {f.Edit16, "DDDFax"},
      {f.Edit17, "Fax"},     {f.Edit18, "RamalFax"}};
  for (auto [e, campo] : caixas) c.emplace_back(campo, e->Text());
  c.emplace_back("Observacoes", SemLinhasVazias(f.Memo1->Text()));
  c.emplace_back("EntradaCento", f.CheckBox1->Checked());
  // Declared outside the transaction because the new or current code is needed after the commit to
  // find the row again.
  int codigo = 0;
  auto linha = [](int cod) { return core::LinhaCarimbada{"CadFornecedores", "CodFornecedor", cod}; };
  constexpr const char* kEsteFornecedor = "deste fornecedor";
  try {
  EmTransacao([&] {
    std::string sql;
    if (novo) {
      std::string nomes, params;
      // For the first two columns this builds "Nome, Fantasia" and ":P0, :P1". Column names come
      // from the code above and the typed values go as parameters, so a quote in a name does not
      // break the statement.
      for (size_t i = 0; i < c.size(); ++i) {
        nomes += (i ? ", " : "") + c[i].first;
        params += (i ? ", :P" : ":P") + std::to_string(i);
      }
      sql = "INSERT INTO CadFornecedores (" + nomes + ") VALUES (" + params + ") RETURNING CodFornecedor";
    } else {
      for (size_t i = 0; i < c.size(); ++i) sql += (i ? ", " : "") + c[i].first + " = :P" + std::to_string(i);
      sql = "UPDATE CadFornecedores SET " + sql + " WHERE CodFornecedor = :Chave";
    }
    auto q = Consulta(sql);
    for (size_t i = 0; i < c.size(); ++i) q->ParamByName("P" + std::to_string(i))->SetValue(c[i].second);
    if (novo) {
      // Opened rather than executed, because RETURNING gives back a row with the generated code.
      // The account link below needs that code.
      q->Open();
      codigo = q->Fields(0)->AsInteger();
      // A new row has no earlier version to compare with, hence the empty optional.
      core::CarimbaRegistro(*MD->ZConnection1, linha(codigo), std::nullopt, kEsteFornecedor);
    } else {
      codigo = t.FieldByName("CodFornecedor")->AsInteger();
      // The stamp first: it holds the row and refuses the store when
      // another station changed or deleted it since the table was read.
      db::Field* versao = t.FindField("VersaoRegistro");
      core::CarimbaRegistro(*MD->ZConnection1, linha(codigo),
                            versao && !versao->IsNull() ? versao->AsLargeInt() : 0, kEsteFornecedor);
      q->ParamByName("Chave")->SetAsInteger(codigo);
      q->ExecSQL();
    }
    // From "12|ENERGIA" this takes "12". An emptied box removes the link instead of storing a
    // blank code.
    const std::string conta = ExtraiCampo(1, "|", f.ComboBox2->Text());
    if (f.ComboBox2->Text().empty()) {
      Executa("DELETE FROM CadFornecedoresPC WHERE CodFornecedor = :Par0", {codigo});
    } else {
      auto pc = Consulta("SELECT * FROM CadFornecedoresPC WHERE CodFornecedor = :Par0");
      pc->ParamByName("Par0")->SetAsInteger(codigo);
      pc->Open();
      // The supplier has one linked account here: it is inserted when missing, changed when
      // different, and no statement runs when it is the same.
      if (pc->IsEmpty())
        Executa("INSERT INTO CadFornecedoresPC (CodFornecedor, Codigo) VALUES (:Par0, :Par1)", {codigo, conta});
      else if (Campo(*pc, "Codigo") != conta)
        Executa("UPDATE CadFornecedoresPC SET Codigo = :Par1 WHERE CodFornecedor = :Par0", {codigo, conta});
    }
  });
  } catch (const core::RegistroAlterado& e) {
    // Taken before the table is closed, since the position is lost with it.
    const int atual = t.FieldByName("CodFornecedor")->AsInteger();
    if (core::RecarregarAposRecusa(e)) {
      t.Close();
      t.Open();
      // When another station deleted the supplier it can no longer be found, and the first row is
      // shown instead.
      if (!t.Locate("CodFornecedor", db::Value(atual))) t.First();
      CodFornecedorAtual = t.IsEmpty() ? 0 : t.FieldByName("CodFornecedor")->AsInteger();
      ExibirFornecedor();
    }
    return false;
  }
  // Opening the table again brings the row's new stamp. With the old one still in memory, the next
  // store from this window would look like a conflict.
  t.Close();
  t.Open();
  t.Locate("CodFornecedor", db::Value(codigo));
  CodFornecedorAtual = codigo;
  ExibirFornecedor();
  return true;
}

void GravarContatoExtra() {
  TCadFornecedoresForm1& f = F();
  // Called with false so that a contact is not attached to the table's first supplier when none is
  // selected.
  CodFornecedorAtual = CodigoAtual(false);
  if (CodFornecedorAtual <= 0) return;
  Executa("INSERT INTO CadFornecedoresContatosExt (CodFornecedor, Contato, Setor, DDD, Fone, Ramal, Email) VALUES "
          "(:Par0, :Par1, :Par2, :Par3, :Par4, :Par5, :Par6)",
          {CodFornecedorAtual, f.Edit19->Text(), f.Edit20->Text(), f.Edit21->Text(), f.Edit22->Text(),
           f.Edit23->Text(), f.Edit24->Text()});
  AbreFilhos();
}

void GravarDadosBancarios() {
  TCadFornecedoresForm1& f = F();
  const std::string banco = f.Edit25->Text(), numero = f.Edit26->Text(), agencia = f.Edit27->Text(),
                    conta = f.Edit28->Text();
  if (Tabela().IsEmpty() || banco.empty() || numero.empty() || agencia.empty() || conta.empty()) {
    ShowMessage("É necessário ter um fornecedor cadastro para cadastrar uma conta bancária!");
    return;
  }
  CodFornecedorAtual = CodigoAtual(false);
  db::Query& cb = *MD->ZQyCadFornecedoresCB;
  // The comparison covers the supplier and all four typed values, so the same bank with another
  // account number is accepted. It looks in the accounts already loaded.
  if (cb.Active() && cb.Locate("CodFornecedor;Banco;NumBanco;Agencia;ContaCorrente",
                               {db::Value(CodFornecedorAtual), banco, numero, agencia, conta})) {
    ShowMessage("Já existe um banco lançado com este esses dados!");
    return;
  }
  Executa("INSERT INTO CadFornecedoresCB (CodFornecedor, Banco, NumBanco, Agencia, ContaCorrente) VALUES (:Par0, "
          ":Par1, :Par2, :Par3, :Par4)",
          {CodFornecedorAtual, banco, numero, agencia, conta});
  // Reloads the accounts, so the one just stored is on screen and is found by the duplicate check
  // of the next entry.
  AbreFilhos();
  for (TEdit* e : {f.Edit25, f.Edit26, f.Edit27, f.Edit28}) e->Clear();
  if (f.Edit25->CanFocus()) f.Edit25->SetFocus();
}

// Deletes at once, with no question of its own, unlike ExcluirContatoExtra.
void ExcluirFornecedor() {
  db::Query& t = Tabela();
  if (t.IsEmpty()) return;
  CodFornecedorAtual = CodigoAtual(false);
  // Code and name are copied while the row still exists; the statements and the audit text use the
  // copies.
  const int codigo = CodFornecedorAtual;
  const std::string nome = Campo(t, "Nome");
  // The supplier goes with its accounts and account link, all or nothing; its
  // extra contacts stay.
  EmTransacao([&] {
    Executa("DELETE FROM CadFornecedoresCB WHERE (CodFornecedor) = :Par0", {codigo});
    Executa("DELETE FROM CadFornecedoresPC WHERE (CodFornecedor) = :Par0", {codigo});
    Auditoria("EXCLUSÃO - " + std::to_string(codigo) + " - " + nome);
    Executa("DELETE FROM CadFornecedores WHERE CodFornecedor = :Par0", {codigo});
  });
  // The row number is kept so that the neighbour is shown next. Deleting row 5 of 5 leaves 4 rows,
  // and min(5, 4) selects the new last one; deleting row 2 shows the supplier that moved up to row
  // 2.
  const int linha = t.RecNo();
  t.Close();
  t.Open();
  if (!t.IsEmpty()) t.SetRecNo(std::min(linha, t.RecordCount()));
  ExibirFornecedor();
}

void ExcluirContatoExtra() {
  db::Query& ext = *MD->ZQyCadFornecedoresExt;
  if (!ext.Active() || ext.IsEmpty() || !Confirmacao("Confirma a Exclusão do Registro?")) return;
  // The key and the audit text are taken before the transaction, while the query is still on the
  // chosen contact.
  const int idpk = ext.FieldByName("IDPK")->AsInteger();
  const std::string operacao =
      "EXCLUSÃO CONTATO EXTRA - " + std::to_string(ext.FieldByName("CodFornecedor")->AsInteger()) + " - " +
      Campo(ext, "Contato");
  EmTransacao([&] {
    Auditoria(operacao);
    Executa("DELETE FROM CadFornecedoresContatosExt WHERE IDPK = :Par0", {idpk});
  });
  CodFornecedorAtual = CodigoAtual(false);
  AbreFilhos();
}

void ExcluirDadosBancarios() {
  db::Query& cb = *MD->ZQyCadFornecedoresCB;
  CodFornecedorAtual = CodigoAtual(false);
  if (cb.Active() && !cb.IsEmpty()) {
    const int idpk = cb.FieldByName("IDPK")->AsInteger();
    EmTransacao([&] {
      // Deletes by the account's own key and by the supplier, so an account left on screen from
      // another supplier would not match.
      Executa("DELETE FROM CadFornecedoresCB WHERE IDPK = :Par0 and CodFornecedor = :Par1", {idpk, CodFornecedorAtual});
    });
  }
  ExibirFornecedor();
}

namespace {

// The order is the layout of the sheet. The first 22 entries are titles and also the field names
// read from the supplier, so they must match the table. The next six are the contact columns 23 to
// 28 and the last four the account columns 29 to 32.
constexpr const char* kColunasExportadas[32] = {
    "Nome",        "Fantasia",    "CPF",       "CNPJ",       "InscEstadual", "Estado",      "Cep",
    "Endereco",    "Numero",      "Complemento", "Bairro",   "Cidade",       "DDD1",        "Fone1",
    "Ramal1",      "DDD2",        "Fone2",     "Ramal2",     "DDDFax",       "Fax",         "RamalFax",
    "Observacoes", "Contato_Ext", "Setor_Ext", "DDD_Ext",    "Fone_Ext",     "Ramal_Ext",   "Email_Ext",
    "Banco_CB",    "NumBanco_CB", "Agencia_CB", "ContaCorrente_CB"};

}  // namespace

void ExportarExcel() {
  db::Query& t = Tabela();
  // The export walks the window's own table, so the current supplier is remembered and found again
  // at the end.
  const int atual = CodigoAtual(false);
  try {
    core::TEsperaScope espera;
    office::SpreadsheetWriter planilha;
    for (size_t c = 0; c < 32; ++c) planilha.Text(1, c + 1, kColunasExportadas[c]);
    size_t linha = 2;
    auto filhos = [](const char* tabela, int codigo) {
      auto q = Consulta(std::string("SELECT * FROM ") + tabela + " WHERE (CodFornecedor) = :Par0");
      q->ParamByName("Par0")->SetAsInteger(codigo);
      q->Open();
      return q;
    };
    // The window keeps painting at each supplier, contact and account.
    for (t.First(); !t.Eof(); t.Next()) {
      QCoreApplication::processEvents();
      for (size_t c = 0; c < 22; ++c) {
        // Index 21 is the notes, read without trimming like in the window. The other fields go
        // through Campo, and empty values write no cell.
        const std::string valor = c == 21 ? t.FieldByName("Observacoes")->AsString() : Campo(t, kColunasExportadas[c]);
        if (!valor.empty()) planilha.Text(linha, c + 1, valor);
      }
      const int codigo = t.FieldByName("CodFornecedor")->AsInteger();
      auto contatos = filhos("CadFornecedoresContatosExt", codigo);
      // The first contact shares the supplier's row and each one moves down a row. Without
      // contacts, the first account takes the supplier's row instead.
      for (contatos->First(); !contatos->Eof(); contatos->Next(), ++linha) {
        QCoreApplication::processEvents();
        size_t c = 23;
        for (const char* campo : {"Contato", "Setor", "DDD", "Fone", "Ramal", "Email"})
          planilha.Text(linha, c++, Campo(*contatos, campo));
      }
      auto contas = filhos("CadFornecedoresCB", codigo);
      for (contas->First(); !contas->Eof(); contas->Next(), ++linha) {
        QCoreApplication::processEvents();
        size_t c = 29;
        for (const char* campo : {"Banco", "NumBanco", "Agencia", "ContaCorrente"})
          planilha.Text(linha, c++, Campo(*contas, campo));
      }
      // With a supplier on row 2, two contacts use rows 2 and 3 and one account row 4; linha is
      // then 5, and this step puts the next supplier on row 6. A supplier with neither is followed
      // directly on row 3.
      ++linha;
    }
    // The file is written only after the whole table was read, so a failure on the way leaves no
    // partial workbook from this run.
    planilha.Save(paths::Ensure(paths::Resolve("C:\\Quinvo\\XLS")) / "CadFornecedores.xlsx");
    t.Locate("CodFornecedor", db::Value(atual));
    ExibirFornecedor();
  } catch (const std::exception&) {
    ShowMessage("Não foi possível exportar para Excel!");
    return;
  }
  ShowMessage("Arquivo criado com sucesso em C:\\Quinvo\\XLS");
}

namespace {

// Goes through Unicode text, so accented letters change too: "são" becomes "SÃO".
std::string Maiusculas(std::string_view t) {
  return QString::fromUtf8(t.data(), static_cast<int>(t.size())).toUpper().toStdString();
}
std::string Minusculas(std::string_view t) {
  return QString::fromUtf8(t.data(), static_cast<int>(t.size())).toLower().toStdString();
}
std::string Corta(const std::string& t, size_t n) { return utf8::Left(t, n); }

// "12345678901" -> "123.456.789-01"; 14 digits or more -> "12.345.678/0001-90".
std::string Documento(const std::string& digitos, bool cnpj) {
  const char* mascara = cnpj ? "00.000.000/0000-00" : "000.000.000-00";
  std::string out;
  size_t i = 0;
  for (const char* m = mascara; *m; ++m) {
    if (*m == '0') {
      // Stops when the digits run out, so a short number stays partial: "1234" as a CPF gives
      // "123.4". Digits beyond the mask are dropped.
      if (i >= digitos.size()) break;
      out += digitos[i++];
    } else {
      out += *m;
    }
  }
  return out;
}

// Inserts the given columns and returns the generated code. It opens no transaction, so both
// branches of the import call it inside theirs.
int InsereFornecedor(const std::vector<std::pair<std::string, db::Value>>& c) {
  std::string nomes, params;
  for (size_t i = 0; i < c.size(); ++i) {
    nomes += (i ? ", " : "") + c[i].first;
    params += (i ? ", :P" : ":P") + std::to_string(i);
  }
  auto q = Consulta("INSERT INTO CadFornecedores (" + nomes + ") VALUES (" + params + ") RETURNING CodFornecedor");
  for (size_t i = 0; i < c.size(); ++i) q->ParamByName("P" + std::to_string(i))->SetValue(c[i].second);
  q->Open();
  return q->Fields(0)->AsInteger();
}

}  // namespace

// Each supplier has its own transaction, so an error stops the import but keeps the rows already
// stored. The spreadsheet only adds suppliers whose name is new; the text file finds them by
// document and updates those that exist. The result counts stored rows, not skipped ones.
int ImportarDados(const std::string& arquivo, bool planilha, ui::TProgressBar* progresso) {
  int lidas = 0;
  // The progress bar is optional; both helpers accept a null one.
  auto inicia = [progresso](size_t maximo) {
    if (!progresso) return;
    progresso->SetPosition(0);
    progresso->SetMax(static_cast<int>(maximo));
  };
  auto avanca = [progresso] {
    QCoreApplication::processEvents();
    if (progresso) progresso->StepBy(1);
  };
  if (planilha) {
    office::Sheet p = office::ReadSpreadsheet(arquivo);
    const size_t n = p.CurrentRegionRows();
    inicia(n);
    // Row 1 holds the titles.
    for (size_t r = 2; r <= n; ++r) {
      avanca();
      // The cells as they are: only the text file's fields are trimmed.
      auto cel = [&](size_t c) { return p.Cell(r, c); };
      // The name is put in capitals before the search because that is how it is stored; "Silva" in
      // the sheet thus finds "SILVA". A found name is skipped without being counted.
      const std::string nome = Maiusculas(cel(1));
      auto existe = Consulta("SELECT CodFornecedor FROM CadFornecedores WHERE Nome = :Par0");
      existe->ParamByName("Par0")->SetAsString(nome);
      existe->Open();
      if (!existe->IsEmpty()) continue;
      std::vector<std::pair<std::string, db::Value>> c = {{"Nome", nome}, {"Fantasia", Maiusculas(cel(2))}};
      const std::string doc = Maiusculas(cel(3));
      // The length tells the formatted documents apart: a CNPJ with its punctuation has 18
      // characters and a CPF 14. Between 15 and 17 neither document nor type is set.
      if (doc.size() > 17) c.insert(c.end(), {{"CNPJ", doc}, {"Tipo", "J"}});
      if (doc.size() <= 14) c.insert(c.end(), {{"CPF", doc}, {"Tipo", "F"}});
      // Column 12 fills the area code of both the phone and the fax.
      c.insert(c.end(), {{"InscEstadual", ApenasNumeros(cel(4))}, {"Cep", ApenasNumeros(cel(5))},
                         {"Endereco", Maiusculas(cel(6))},          {"Numero", ApenasNumeros(cel(7))},
                         {"Complemento", Maiusculas(cel(8))},       {"Bairro", Maiusculas(cel(9))},
                         {"Cidade", Maiusculas(cel(10))},           {"Estado", Maiusculas(cel(11))},
                         {"DDD1", ApenasNumeros(cel(12))},          {"DDDFax", ApenasNumeros(cel(12))},
                         {"Fone1", ApenasNumeros(cel(13))},         {"Fax", ApenasNumeros(cel(14))}});
      EmTransacao([&] {
        const int codigo = InsereFornecedor(c);
        // The email column decides whether a contact is created; the contact's name alone creates
        // none.
        if (!cel(16).empty())
          Executa("INSERT INTO CadFornecedoresContatosExt (CodFornecedor, Contato, Email) VALUES (:Par0, :Par1, "
                  ":Par2)",
                  {codigo, Maiusculas(cel(15)), Maiusculas(cel(16))});
      });
      ++lidas;
    }
  } else {
    // No quoting: a field is the text between two ";".
    office::Sheet p = office::ReadDelimitedUnquoted(arquivo, ';');
    core::TEsperaScope espera;
    inicia(p.RowCount());
    for (size_t r = 1; r <= p.RowCount(); ++r) {
      auto cel = [&](size_t c) { return Trim(p.Cell(r, c)); };
      // The title line is recognised by its first field, so a file without titles loses no
      // supplier. It is passed over before the progress moves.
      if (text::UpperAscii(cel(1)) == "RAZAOSOCIAL") continue;
      avanca();
      const std::string digitos = ApenasNumeros(cel(3));
      // The document is the key of this branch, so a line without any digit in it cannot be
      // matched and is left out.
      if (digitos.empty()) continue;
      const bool cnpj = digitos.size() >= 14;
      const std::string doc = Documento(digitos, cnpj);
      const char* coluna = cnpj ? "CNPJ" : "CPF";
      std::string endereco = cel(6);
      // "RUA A, 10" is reduced to "RUA A", since the number has its own column. Without a comma,
      // find returns npos and the whole text stays.
      endereco = endereco.substr(0, endereco.find(','));
      std::vector<std::pair<std::string, db::Value>> c = {
          {"Nome", Corta(Maiusculas(cel(1)), 54)},       {"Fantasia", Corta(Maiusculas(cel(2)), 54)},
          {coluna, doc},                                  {"Tipo", cnpj ? "J" : "F"},
          {"InscEstadual", ApenasNumeros(cel(4))},        {"Cep", ApenasNumeros(cel(5))},
          {"Endereco", Corta(Maiusculas(endereco), 54)},  {"Numero", Corta(Maiusculas(cel(7)), 8)},
          {"Complemento", Corta(Maiusculas(cel(8)), 20)}, {"Bairro", Corta(Maiusculas(cel(9)), 24)},
          {"Cidade", Corta(Maiusculas(cel(10)), 24)},     {"Estado", Corta(Maiusculas(cel(11)), 2)},
          {"DDD1", ApenasNumeros(cel(12)).substr(0, 5)},  {"Fone1", ApenasNumeros(cel(13)).substr(0, 10)},
          {"DDD2", ApenasNumeros(cel(14)).substr(0, 5)},  {"Fone2", ApenasNumeros(cel(15)).substr(0, 10)}};
      int codigo = 0;
      EmTransacao([&] {
        // Searches by the punctuated document, the same form that is stored. A document repeated
        // in the file therefore updates the supplier its first line created.
        auto achado = Consulta(cnpj ? "SELECT * FROM CadFornecedores WHERE CNPJ = :Par0"
                                    : "SELECT * FROM CadFornecedores WHERE CPF = :Par0");
        achado->ParamByName("Par0")->SetAsString(doc);
        achado->Open();
        if (achado->IsEmpty()) {
          InsereFornecedor(c);
        } else {
          codigo = achado->FieldByName("CodFornecedor")->AsInteger();
          std::string sql;
          for (size_t i = 0; i < c.size(); ++i) sql += (i ? ", " : "") + c[i].first + " = :P" + std::to_string(i);
          auto u = Consulta("UPDATE CadFornecedores SET " + sql + " WHERE CodFornecedor = :Chave");
          for (size_t i = 0; i < c.size(); ++i) u->ParamByName("P" + std::to_string(i))->SetValue(c[i].second);
          u->ParamByName("Chave")->SetAsInteger(codigo);
          u->ExecSQL();
        }
        // The code as stored, read back by the document.
        auto gravado = Consulta(cnpj ? "select CodFornecedor,CNPJ from cadfornecedores where CNPJ = :Par0"
                                     : "select CodFornecedor,CPF from cadfornecedores where CPF = :Par0");
        gravado->ParamByName("Par0")->SetAsString(doc);
        gravado->Open();
        // Reading the code again gives the insert and the update one common path to the contact.
        codigo = gravado->IsEmpty() ? 0 : gravado->FieldByName("CodFornecedor")->AsInteger();
        const std::string email = Minusculas(cel(17));
        // Leaves only the function passed to EmTransacao, so the supplier is still committed and
        // counted, just without a contact.
        if (codigo < 1 || email.empty()) return;
        auto contato = Consulta("SELECT * FROM CadFornecedoresContatosExt WHERE (CodFornecedor) = :Par0");
        contato->ParamByName("Par0")->SetAsInteger(codigo);
        contato->Open();
        const std::string nome_contato = Corta(Maiusculas(cel(16)), 54);
        // A contact already there is overwritten instead of joined by another, so importing the
        // same file twice does not multiply the contacts.
        if (contato->IsEmpty())
          Executa("INSERT INTO CadFornecedoresContatosExt (CodFornecedor, Contato, Email) VALUES (:Par0, :Par1, :Par2)",
                  {codigo, nome_contato, Corta(email, 54)});
        else
          Executa("UPDATE CadFornecedoresContatosExt SET Contato = :Par1, Email = :Par2 WHERE IDPK = :Par0",
                  {contato->FieldByName("IDPK")->AsInteger(), nome_contato, Corta(email, 54)});
      });
      ++lidas;
    }
  }
  if (progresso) progresso->SetPosition(0);
  ShowMessage("Fim da importação!");
  return lidas;
}

namespace {

// A duplicate of a document typed for a new supplier.
void AvisaRepetido(const std::string& where, std::initializer_list<db::Value> valores, const std::string& fim,
                   TControl* foco) {
  // Limited to new suppliers because a stored one would find its own row and be reported as
  // repeated. It warns and moves the focus but does not prevent the store.
  if (std::string(NovoFornecedor) != "S") return;
  auto q = Consulta("SELECT Nome FROM CadFornecedores WHERE " + where);
  int i = 0;
  for (const db::Value& v : valores) q->ParamByName("Par" + std::to_string(i++))->SetValue(v);
  q->Open();
  if (q->IsEmpty()) return;
  ShowMessage("O fornecedor " + Campo(*q, "Nome") + " já está cadastrado com " + fim);
  if (foco->CanFocus()) foco->SetFocus();
}

void Foca(TControl* c) {
  if (c->CanFocus()) c->SetFocus();
}

}  // namespace

void VerificaCPF() {
  TCadFornecedoresForm1& f = F();
  if (!CPFPreenchido()) return;
  // The validators return a message, and an empty one means valid. An invalid CPF the user
  // answered for is not searched for duplicates.
  if (!dfe::FiscValidador::ValidarCPF(f.MaskEdit1->Text()).empty()) {
    Foca(Confirmacao("CPF inválido. Deseja continar assim mesmo?") ? static_cast<TControl*>(f.Edit4) : f.MaskEdit2);
    return;
  }
  AvisaRepetido("CPF = :Par0", {f.MaskEdit1->Text()}, "este CPF!", f.MaskEdit1);
}

void VerificaCNPJ() {
  TCadFornecedoresForm1& f = F();
  if (!CNPJPreenchido()) return;
  // As with the CPF, the question comes first and the search for duplicates runs only for a valid
  // number. Refusing returns the focus to the CNPJ.
  if (!dfe::FiscValidador::ValidarCNPJ(f.MaskEdit2->Text()).empty()) {
    Foca(Confirmacao("CNPJ inválido. Deseja continar assim mesmo?") ? f.MaskEdit3 : f.MaskEdit2);
    return;
  }
  AvisaRepetido("CNPJ = :Par0", {f.MaskEdit2->Text()}, "este CNPJ!", f.MaskEdit2);
}

void VerificaInscricao() {
  TCadFornecedoresForm1& f = F();
  if (f.MaskEdit3->Text().empty()) return;
  // The registration is searched together with the CNPJ, so the same registration under another
  // CNPJ raises no notice.
  AvisaRepetido("CNPJ = :Par0 and InscEstadual = :Par1", {f.MaskEdit2->Text(), f.MaskEdit3->Text()},
                "esta Inscrição Estadual!", f.MaskEdit3);
}

void VerificaUF() {
  TCadFornecedoresForm1& f = F();
  // The boxes as they stand: " ISENTO" is a registration to validate.
  const std::string ie = f.MaskEdit3->Text(), uf = f.Edit3->Text();
  // Without a state there is no rule to check against, and the two exempt words are accepted only
  // when they are the exact text of the box.
  if (ie.empty() || ie == "ISENTO" || ie == "ISENTA" || uf.empty()) return;
  if (dfe::FiscValidador::ValidarIE(ie, uf).empty()) return;
  // Accepting goes on to the CEP and refusing returns to the registration. Like the other checks
  // it only guides the typing: GravarFornecedor does not call them.
  Foca(Confirmacao("Inscrição Estadual Inválida para a UF informada. Deseja continuar assim mesmo?")
           ? static_cast<TControl*>(f.Edit4)
           : f.MaskEdit3);
}

}  // namespace CadFornecedoresCrud
}  // namespace quinvo::registries
