/*
 * Moves a product between the database and the boxes of its maintenance window, in both
 * directions. Loading starts from the current row of the product list and fills in the companion
 * tables, found by group and code or by IdProduto. Storing decides between insert and update,
 * writes the product and most companion rows in one transaction, then writes the certificate data
 * and the log and reopens the list. The functions share the global form, the data module's list
 * query, CodProdutoAtual and ListaProdutosAtiva, so form and data module must exist before a call
 * that touches them.
 */
#include "products/data/cad_produtos_manut_crud.h"

#include <algorithm>
#include <memory>

#include "core/audit/audit_log.h"
#include "core/data/md.h"
#include "core/data/row_stamp.h"
#include "core/tabledata/table_modules.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/session_date.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "products/price_rules.h"
#include "products/settings.h"
#include "platform/ui/edit_values.h"
#include "platform/base/refused_value.h"
#include "prints/report_base/number_format.h"

namespace quinvo::products {

using namespace quinvo::ui;
using text::Trim;
using text::UpperAscii;
using convert::FormatFloat;

namespace {

// The global pointer is used without a check, so the form must have been created before a function
// here asks for it.
TCadProdutosManutForm1& F() { return *CadProdutosManutForm1; }

// A scratch query on the main connection.
std::unique_ptr<db::Query> Consulta(const std::string& sql) {
  // The query gets no owner, so the returned pointer alone frees it. It comes back unopened, for
  // the caller to set parameters first.
  auto q = std::make_unique<db::Query>(nullptr);
  q->SetConnection(MD->ZConnection1);
  q->SQL = sql;
  return q;
}

// Takes Par0 for the group and Par1 for the code; a statement that adds conditions after it has to
// go on with Par2.
const char* const kWherePar = "WHERE CodGrupo   = :Par0 and CodProduto = :Par1";

// Returns the companion row already opened, possibly empty. The table name becomes part of the SQL
// text, so it must be a constant of the code, while group and code travel as parameters.
std::unique_ptr<db::Query> PorPar(const char* tabela, const std::string& grupo, const std::string& codigo) {
  auto q = Consulta(std::string("SELECT * FROM ") + tabela + " " + kWherePar);
  q->ParamByName("Par0")->SetAsString(grupo);
  q->ParamByName("Par1")->SetAsString(codigo);
  q->Open();
  return q;
}

// A number box handed over as text: empty is null, anything else must be a
// number (the conversion error stops the storing).
db::Value Texto(const TEdit* e) {
  const auto v = NumeroDigitado(e);
  return v ? db::Value(*v) : db::Value();
}
// A number box converted with a default of 0 when left empty; text that is
// not a number is refused with the box's name, never stored as 0.
double OuZero(const TEdit* e) { return NumeroDigitadoOuZero(e); }

// Stores the digit that starts the chosen item, the same digit SelecionaModalidade later turns
// back into a position. Text that was typed without choosing an item gives null.
db::Value PrimeiroCaractere(const TComboBox* c) {
  if (c->ItemIndex() < 0 || c->Text().empty()) return {};
  return c->Text().substr(0, 1);
}

// With nothing chosen the index is -1 and is stored as -1; loading hands it back to the control,
// which again shows no choice.
db::Value Indice(int i) { return db::Value(i); }

void Define(db::Query& q, int n, const db::Value& v) { q.ParamByName("Par" + std::to_string(n))->SetValue(v); }

std::string Campo(const db::Dataset& d, const char* nome) { return Trim(d.FieldByName(nome)->AsString()); }
// The product code as stored, a leading blank included (the column's padding
// is not part of it).
std::string Codigo(const db::Dataset& d) { return d.FieldByName("CodProduto")->AsString(); }

// The float columns read back as single precision: the display starts from
// the shortest decimal of that float, as the field shows it.
double Numero(const db::Dataset& d, const char* nome) {
  return static_cast<double>(static_cast<float>(d.FieldByName(nome)->AsFloat()));
}

// A null quantity shows as an empty box, which keeps it apart from a stored 0.
std::string Quantidade(const db::Dataset& d, const char* nome) {
  if (d.FieldByName(nome)->IsNull()) return "";
  return TextoQuantidade(Numero(d, nome), CasasDecimaisQuantidade());
}
std::string Taxa(const db::Dataset& d, const char* nome) {
  if (d.FieldByName(nome)->IsNull()) return "";
  return TextoTaxa(Numero(d, nome));
}
std::string PrecoOuZero(const db::Dataset& d, const char* nome) {
  return TextoPreco(d.FieldByName(nome)->IsNull() ? 0 : Numero(d, nome));
}

// An empty value leaves the box as it was. Otherwise the items are rebuilt from the fixed list
// before one is selected.
void SelecionaModalidade(TComboBox* c, const char* const* itens, int n, const std::string& valor) {
  if (valor.empty()) return;
  c->SetEnabled(true);
  c->Items().Clear();
  for (int i = 0; i < n; ++i) c->Items().Add(itens[i]);
  // The stored digit is the position in the list: 2 selects the third item. With four items a 7 is
  // out of range and selects nothing.
  const int indice = valor[0] - '0';
  c->SetItemIndex(indice >= 0 && indice < n ? indice : -1);
}

// The fiscal row into the boxes; `correcao` is the correction load's variant.
void CarregaFiscal(const std::string& grupo, const std::string& codigo, bool correcao) {
  TCadProdutosManutForm1& f = F();
  auto q = PorPar("CadProdutosFiscal", grupo, codigo);
  if (q->IsEmpty()) {
    // Without a fiscal row the boxes are emptied, or they would go on showing the previous
    // product's values.
    for (TComboBox* c : {f.ComboBox2, f.ComboBox3, f.ComboBox4, f.ComboBox5, f.ComboBox6}) {
      c->SetItemIndex(-1);
      c->SetText("");
    }
    for (TEdit* e : {f.Edit12, f.Edit13, f.Edit14, f.Edit15, f.Edit22, f.Edit23, f.Edit24, f.Edit25}) e->Clear();
    if (correcao) {
      f.Edit21->Clear();
      f.GroupBox7->SetEnabled(false);
    }
    f.RadioButton5->SetChecked(false);
    f.RadioButton6->SetChecked(false);
    return;
  }
  // The tax situation decides which of the other boxes are filled, so it is read first.
  const std::string sit = Campo(*q, "CodSitTrib");
  f.ComboBox2->SetText(sit);
  f.ComboBox5->SetText(Campo(*q, "NCM"));
  const std::string ind = Campo(*q, "Ind_Prop");
  // An empty Ind_Prop selects nothing, because position 0 is a choice of its own.
  f.ComboBox6->SetItemIndex(ind.empty() ? -1 : q->FieldByName("Ind_Prop")->AsInteger());
  if (SituacaoComModalidade(sit)) {
    SelecionaModalidade(f.ComboBox3, kItensModBC, 4, Campo(*q, "modBC_NFe"));
    SelecionaModalidade(f.ComboBox4, kItensModBCST, 6, Campo(*q, "modBCST_NFe"));
  } else {
    // Only the texts go: the items stay to choose from.
    for (TComboBox* c : {f.ComboBox3, f.ComboBox4}) {
      c->SetItemIndex(-1);
      c->SetText("");
    }
  }
  f.Edit12->SetText(Taxa(*q, "AliquotaIPIVenda"));
  f.Edit13->SetText(Taxa(*q, "AliquotaICMSVenda"));
  f.Edit14->SetText(Taxa(*q, "AliquotaIVAVenda"));
  f.Edit15->SetText(Taxa(*q, "AliquotaICMSRedVenda"));
  const std::string aquisicao = Campo(*q, "Aquisicao");
  // The purchase values belong only to the situations accepted here; with the others the boxes are
  // emptied and their group is disabled.
  if (SituacaoSubstituida(sit)) {
    f.Edit22->SetText(Taxa(*q, "AliquotaICMSComp"));
    f.Edit23->SetText(Taxa(*q, "AliquotaIPIComp"));
    f.Edit24->SetText(Taxa(*q, "AliquotaIVAComp"));
    // Null leaves the box empty here, since PrecoOuZero alone would show it as a zero price.
    f.Edit25->SetText(q->FieldByName("ValorICMSRetAntComp")->IsNull() ? "" : PrecoOuZero(*q, "ValorICMSRetAntComp"));
    if (aquisicao == "D") f.RadioButton5->SetChecked(true);
    if (aquisicao == "F") f.RadioButton6->SetChecked(true);
    f.GroupBox7->SetEnabled(true);
  } else {
    for (TEdit* e : {f.Edit22, f.Edit23, f.Edit24, f.Edit25}) e->Clear();
    f.GroupBox7->SetEnabled(false);
    // CarregarProduto unchecks both buttons before calling, but the correction load does not, so
    // they are cleared here for it.
    if (correcao) {
      f.RadioButton5->SetChecked(false);
      f.RadioButton6->SetChecked(false);
    }
  }
  // The correction load shows the acquisition for any tax situation. With D stored and a situation
  // outside the substituted ones, it checks RadioButton5, while the normal load leaves both
  // buttons unchecked.
  if (correcao) {
    if (aquisicao == "D") f.RadioButton5->SetChecked(true);
    if (aquisicao == "F") f.RadioButton6->SetChecked(true);
  }
}

// Reads the 1 or 2 that ColunasComp writes. Any other value, or null, changes neither button, so a
// caller that needs a fresh state must uncheck both first, as CarregarProduto does.
void CarregaLimite(const db::Dataset& q) {
  TCadProdutosManutForm1& f = F();
  const int permitir = q.FieldByName("LimiteDescPermitir")->IsNull() ? 0 : q.FieldByName("LimiteDescPermitir")->AsInteger();
  if (permitir == 1) f.RadioButton3->SetChecked(true);
  if (permitir == 2) f.RadioButton4->SetChecked(true);
}

// Takes the key from the row where the product list stands, so the list must be open and on the
// intended product.
int IdProdutoAtual() { return MD->ZQyCadProdutos->FieldByName("IdProduto")->AsInteger(); }

// The extra-deduction boxes and the group and product chosen on that tab
// start empty for every product loaded.
void LimpaBaixaExtra() {
  TCadProdutosManutForm1& f = F();
  for (TEdit* e : {f.Edit26, f.Edit27, f.Edit28}) e->Clear();
  f.DBLookupComboBox2->SetKeyValue(db::Value());
  f.DBLookupComboBox3->SetKeyValue(db::Value());
}

}  // namespace

std::string Agora() { return convert::FormatSessionDateTime(NowLocal()); }

std::string TextoQuantidade(double valor, int casas) { return prints::NumeroMaquina(number::RoundAbnt(valor, casas)); }
std::string TextoTaxa(double valor) { return prints::NumeroMaquina(number::RoundAbnt(valor, 2)); }
std::string TextoPreco(double valor) { return prints::FormatarComMascaraMaquina(valor, "0.0000"); }
std::string TextoNumero(double valor) { return prints::NumeroMaquina(valor); }
// Two decimals give 0,00 on a machine with a decimal comma. Zero decimals would leave the
// separator hanging, so the callers write a plain 0 themselves in that case.
std::string TextoZero(int casas) {
  return "0" + prints::SeparadorDecimalMaquina() + std::string(static_cast<size_t>(casas), '0');
}

// Separates three cases: an empty box or no box gives no value, a number gives its value, and
// other text raises the conversion error.
std::optional<double> NumeroDigitado(const ui::TControl* caixa) {
  const std::string t = Trim(caixa ? caixa->GetText() : std::string());
  if (t.empty()) return std::nullopt;
  return NumeroObrigatorio(caixa);
}

double NumeroDigitadoOuZero(const ui::TControl* caixa) { return NumeroDigitado(caixa).value_or(0); }

// Unlike NumeroDigitado, an empty box is an error here. The text is first read in the machine's
// own number form, and the error names the box by its caption when it has one.
double NumeroObrigatorio(const ui::TControl* caixa) {
  const std::string t = Trim(caixa ? caixa->GetText() : std::string());
  if (auto v = convert::TryParseFloat(prints::TextoNumeroDaMaquina(t))) return *v;
  const std::string nome = ui::CaptionFor(caixa);
  convert::FailInvalid(t, convert::Expected::Number, nome.empty() ? std::string() : "\"" + nome + "\"");
}

// Key handler that turns both the point and the comma into the machine's separator: with a decimal
// comma, typing 2.5 gives 2,5. Other keys pass unchanged.
void SeparadorDecimalDaMaquina(TObject*, wchar_t& key) {
  if (key != L'.' && key != L',') return;
  const std::string sep = prints::SeparadorDecimalMaquina();
  key = sep == "." ? L'.' : L',';
}

// With nobody logged in the costs are shown. A logged user without a row in Permissoes does not
// see them, and neither does one whose Administrador is something other than Sim.
bool UsuarioVeCustos() {
  if (UsuarioLogado.empty()) return true;
  auto q = Consulta("SELECT Administrador FROM Permissoes WHERE Usuario = :Par0");
  q->ParamByName("Par0")->SetAsString(UsuarioLogado);
  q->Open();
  return !q->IsEmpty() && Trim(q->Fields(0)->AsString()) == "Sim";
}

// Empties the whole table in a transaction of its own; on failure nothing is deleted and the
// exception goes on to the caller.
void LimparSituacoesTributarias() {
  db::Connection& c = *MD->ZConnection1;
  c.StartTransaction();
  try {
    Consulta("DELETE FROM CadSitTributaria")->ExecSQL();
    c.Commit();
  } catch (...) {
    c.Rollback();
    throw;
  }
}

// There is no WHERE, so the value goes into all rows of Customizacao.
void GravarOcultarPrecos(const std::string& valor) {
  auto q = Consulta("UPDATE Customizacao SET OcultarPrecos = :Par0");
  q->ParamByName("Par0")->SetAsString(valor);
  q->ExecSQL();
}

void AbreListaProdutos() {
  db::Query& q = *MD->ZQyCadProdutos;
  // The query is closed before its text changes. Reopening loses the current position, so a caller
  // that needs a certain product has to locate it again.
  q.Close();
  std::string sql = "SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0";
  // Only these two texts add an order; with another text the rows come as the database returns
  // them.
  if (ListaProdutosAtiva.ordem == "CÓDIGO DO PRODUTO") sql += " Order By CodProduto";
  if (ListaProdutosAtiva.ordem == "DESCRIÇÃO DO PRODUTO") sql += " Order By Descricao";
  q.SQL = sql;
  q.ParamByName("Par0")->SetAsString(ListaProdutosAtiva.grupo);
  q.Open();
}

namespace CadProdutosManutCrud {

void PrepararForm() {
  TCadProdutosManutForm1& f = F();
  {
    auto u = Consulta("SELECT Unidade FROM CadUnidades");
    u->Open();
    // The window processes pending messages after every row of both lists.
    for (u->First(); !u->Eof(); u->Next()) {
      f.ComboBox1->Items().Add(Trim(u->Fields(0)->AsString()));
      if (ui::Application) ui::Application->ProcessMessages();
    }
    auto s = Consulta("SELECT CodSitTrib FROM CadSitTributaria");
    s->Open();
    for (s->First(); !s->Eof(); s->Next()) {
      f.ComboBox2->Items().Add(Trim(s->Fields(0)->AsString()));
      if (ui::Application) ui::Application->ProcessMessages();
    }
  }
  f.SpeedButton4->SetEnabled(false);
  f.SpeedButton5->SetEnabled(false);
  // One row is enough, since the question is only whether a group exists.
  auto grupos = Consulta("SELECT FIRST 1 CodGrupo FROM CadGrupos");
  grupos->Open();
  db::Query& lista = *MD->ZQyCadProdutos;
  // The order of the tests matters: the list is asked whether it is open and has rows before a
  // field is read from it.
  const bool tem_produto = lista.Active() && !lista.IsEmpty() && !Campo(lista, "CodProduto").empty();
  if (!grupos->IsEmpty() && tem_produto) {
    CodProdutoAtual = Codigo(lista);
    f.RadioButton1->SetEnabled(true);
    f.RadioButton1->SetChecked(true);
    f.RadioButton2->SetChecked(false);
  } else if (grupos->IsEmpty()) {
    // No group yet: only a new product.
    CodProdutoAtual.clear();
    f.RadioButton1->SetEnabled(false);
    f.RadioButton2->SetChecked(true);
  }
  // Groups but no current product: no mode is chosen; the user picks one.
  {
    auto esp = Consulta("SELECT * FROM CadProdutosTabCodEsp ORDER BY CodEspecial");
    esp->Open();
    f.ComboBox7->SetText("");
    f.ComboBox7->Items().Clear();
    for (esp->First(); !esp->Eof(); esp->Next()) f.ComboBox7->Items().Add(Campo(*esp, "CodEspecial"));
  }
  // These queries may still show details of a product from an earlier use, so they are closed
  // before a product is loaded.
  for (db::Query* q : {MD->ZQuery3, MD->ZQuery4, MD->ZQyCadProdutosBaixaExtra}) q->Close();
  const bool ve = UsuarioVeCustos();
  // A null character shows the text as typed, and an asterisk hides it. The boxes masked are the
  // gross unit value and the purchase price.
  f.Edit7->SetPasswordChar(ve ? L'\0' : L'*');
  f.Edit11->SetPasswordChar(ve ? L'\0' : L'*');
  // Comes last, when the lists are filled and the masks are set, so the costs are not shown
  // unmasked while the product loads.
  if (tem_produto) CarregarProduto();
}

void CarregarProduto() {
  TCadProdutosManutForm1& f = F();
  db::Query& p = *MD->ZQyCadProdutos;
  // Without a current row the boxes keep what they show.
  if (!p.Active() || p.IsEmpty()) return;
  const std::string grupo = Campo(p, "CodGrupo");
  // The group is trimmed but the code is not: a leading blank is part of the code, and trimming it
  // would look up another product in the companion tables.
  const std::string codigo = Codigo(p);
  CodProdutoAtual = codigo;
  f.ComboBox3->SetEnabled(true);
  f.ComboBox4->SetEnabled(true);
  // Unchecked before the fiscal row is read, because CarregaFiscal in its normal variant only
  // checks a button for D or F.
  f.RadioButton5->SetChecked(false);
  f.RadioButton6->SetChecked(false);
  f.Edit1->SetText(codigo);
  f.Edit2->SetText(Campo(p, "CodBarras"));
  f.Edit3->SetText(Campo(p, "Descricao"));
  f.ComboBox1->SetText(Campo(p, "Unidade"));
  f.Edit5->SetText(Quantidade(p, "QtdeMinima"));
  f.Edit6->SetText(Quantidade(p, "QtdeAtual"));
  f.Edit7->SetText(PrecoOuZero(p, "ValorBrutoUnit"));
  f.Edit11->SetText(PrecoOuZero(p, "PrecoCompra"));
  f.Edit17->SetText(PrecoOuZero(p, "PrecoAtacado"));
  f.Edit19->SetText(PrecoOuZero(p, "PrecoVarejo"));
  f.RadioGroup1->SetItemIndex(p.FieldByName("TipoProd")->IsNull() ? -1 : p.FieldByName("TipoProd")->AsInteger());
  f.ComboBox7->SetText(Campo(p, "CodEspecial"));
  f.CheckBox3->SetChecked(!p.FieldByName("ExigeConversao")->IsNull() && p.FieldByName("ExigeConversao")->AsBoolean());

  CarregaFiscal(grupo, codigo, false);

  {
    auto q = Consulta("SELECT * FROM CadProdutosFiscalCompras WHERE IdProduto = :Par0");
    // This table is keyed by IdProduto, unlike the fiscal row above, which goes by group and code.
    q->ParamByName("Par0")->SetAsInteger(p.FieldByName("IdProduto")->AsInteger());
    q->Open();
    f.Edit31->SetText(q->IsEmpty() ? "" : Taxa(*q, "AliquotaIPICompra"));
    f.Edit32->SetText(q->IsEmpty() ? "" : Taxa(*q, "AliquotaICMSCompra"));
  }

  // The boxes are cleared first because CadProdutosComp may have no row for this product; what is
  // not filled below then stays empty instead of showing the previous product.
  for (TEdit* e : {f.Edit8, f.Edit9, f.Edit10, f.Edit16, f.Edit18, f.Edit20, f.Edit21, f.Edit4}) e->Clear();
  f.CheckBox2->SetChecked(false);
  f.RadioButton3->SetChecked(false);
  f.RadioButton4->SetChecked(false);
  auto c = PorPar("CadProdutosComp", grupo, codigo);
  if (!c->IsEmpty()) {
    f.Edit8->SetText(Taxa(*c, "AliquotaDescReaj"));
    f.Edit9->SetText(Taxa(*c, "AliquotaIPIReaj"));
    f.Edit10->SetText(Taxa(*c, "AliquotaOAcresReaj"));
    f.Edit16->SetText(Taxa(*c, "MarkupAtacado"));
    f.Edit18->SetText(Taxa(*c, "MarkupVarejo"));
    f.Edit21->SetText(Campo(*c, "Localizacao"));
    f.Edit4->SetText(Campo(*c, "LembreteVendas"));
    f.CheckBox2->SetChecked(Campo(*c, "Baixar") == "S");
    // An insert stores 0 when there is no discount limit, so 0 is shown as an empty box, just like
    // null.
    if (!c->FieldByName("LimiteDesc")->IsNull() && c->FieldByName("LimiteDesc")->AsFloat() > 0)
      f.Edit20->SetText(Taxa(*c, "LimiteDesc"));
    CarregaLimite(*c);
  }
  // The piece weight and volume are read only for companies that use these tables.
  if (UsaTabelasPedidoWeb()) {
    auto q = Consulta("SELECT * FROM CadProdutosPesoPeca WHERE IDProduto = :Par0");
    q->ParamByName("Par0")->SetAsInteger(p.FieldByName("IdProduto")->AsInteger());
    q->Open();
    f.Edit34->SetText(q->IsEmpty() || q->FieldByName("PesoPeca")->IsNull()
                          ? ""
                          : TextoNumero(q->FieldByName("PesoPeca")->AsFloat()));
    f.MaskEdit1->SetText(q->IsEmpty() ? "" : Campo(*q, "VolumeEmb"));
  }
  if (ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "Quelvix") {
    auto q = PorPar("CadProdutosCert_QW", grupo, codigo);
    const std::pair<TEdit*, const char*> caixas[] = {
        {f.Edit35, "NumLote"},       {f.Edit36, "ItemTestado"}, {f.Edit37, "MetodoTestado"}, {f.Edit38, "Unidade"},
        {f.Edit39, "Especificacao"}, {f.Edit40, "Resultado"},   {f.Edit44, "Validade"}};
    for (auto [e, nome] : caixas) e->SetText(q->IsEmpty() ? "" : Campo(*q, nome));
    f.MaskEdit2->SetText(q->IsEmpty() || q->FieldByName("DtFabricacao")->IsNull()
                             ? ""
                             : convert::FormatDate(q->FieldByName("DtFabricacao")->AsDate()));
  }
  // The detail tabs follow the product now shown.
  LimpaBaixaExtra();
  f.CarregaAbaDetalhes();
  // The SKU tab is loaded only while it is showing; otherwise its query is closed, so it cannot go
  // on holding the rows of another product.
  if (f.PageControl1->ActivePage() == f.TabSheet8)
    f.CarregaAbaSKU();
  else
    f.ZQySKUVinculados->Close();
  // The captions copy the boxes, so they are set after the boxes are filled.
  f.Panel7->SetCaption("Cód. Produto: " + f.Edit1->Text());
  f.Panel8->SetCaption("Descrição: " + f.Edit3->Text());
  f.TabSheet1->SetTabVisible(true);
  f.TabSheet2->SetTabVisible(true);
}

// Reloads the product named by CodProdutoAtual for a correction. It differs from CarregarProduto
// in how nulls are shown and in the fiscal variant it asks for.
void CarregarProdutoCorrecao() {
  TCadProdutosManutForm1& f = F();
  db::Query& p = *MD->ZQyCadProdutos;
  // When the list is closed or does not hold the code, the boxes stay as they are.
  if (!p.Active() || !p.Locate("CodProduto", db::Value(CodProdutoAtual))) return;
  const std::string grupo = Campo(p, "CodGrupo");
  f.Edit1->SetText(Codigo(p));
  f.Edit2->SetText(Campo(p, "CodBarras"));
  f.Edit3->SetText(Campo(p, "Descricao"));
  f.ComboBox1->SetText(Campo(p, "Unidade"));
  f.Edit5->SetText(Quantidade(p, "QtdeMinima"));
  f.Edit6->SetText(Quantidade(p, "QtdeAtual"));
  // A null price shows as zero with two decimals, while a stored one shows with four: 0,00 against
  // 12,5000 on a machine with a decimal comma.
  for (auto [e, nome] : {std::pair{f.Edit7, "ValorBrutoUnit"}, std::pair{f.Edit11, "PrecoCompra"},
                         std::pair{f.Edit17, "PrecoAtacado"}, std::pair{f.Edit19, "PrecoVarejo"}})
    e->SetText(p.FieldByName(nome)->IsNull() ? TextoZero(2) : PrecoOuZero(p, nome));
  f.RadioGroup1->SetItemIndex(p.FieldByName("TipoProd")->IsNull() ? -1 : p.FieldByName("TipoProd")->AsInteger());
  f.ComboBox7->SetText(Campo(p, "CodEspecial"));

  CarregaFiscal(grupo, CodProdutoAtual, true);

  LimpaBaixaExtra();
  auto c = PorPar("CadProdutosComp", grupo, CodProdutoAtual);
  // Without a companion row the rates get their zero texts and the load ends here.
  if (c->IsEmpty()) {
    for (TEdit* e : {f.Edit8, f.Edit9, f.Edit10}) e->SetText(TextoZero(2));
    f.Edit16->SetText("0");
    f.Edit18->SetText("0");
    f.Edit21->Clear();
    f.CheckBox2->SetChecked(false);
    return;
  }
  // The last member of each entry is the number of decimals of the zero shown for null: 2 gives a
  // zero with two decimals, and 0 gives a plain 0 without separator.
  for (auto [e, nome, casas] :
       {std::tuple{f.Edit8, "AliquotaDescReaj", 2}, std::tuple{f.Edit9, "AliquotaIPIReaj", 2},
        std::tuple{f.Edit10, "AliquotaOAcresReaj", 2}, std::tuple{f.Edit16, "MarkupAtacado", 0},
        std::tuple{f.Edit18, "MarkupVarejo", 0}})
    e->SetText(c->FieldByName(nome)->IsNull() ? (casas ? TextoZero(casas) : "0") : PrecoOuZero(*c, nome));
  // A stored limit of 0 appears as a number here, whereas CarregarProduto leaves the box empty for
  // it.
  f.Edit20->SetText(c->FieldByName("LimiteDesc")->IsNull() ? "" : TextoNumero(Numero(*c, "LimiteDesc")));
  CarregaLimite(*c);
  f.Edit21->SetText(Campo(*c, "Localizacao"));
  f.Edit4->SetText(Campo(*c, "LembreteVendas"));
  f.CheckBox2->SetChecked(Campo(*c, "Baixar") == "S");
}

// Puts the stored purchase values back in the boxes, whatever the tax situation shown. A null
// retained amount becomes a zero price here, while CarregaFiscal leaves that box empty.
void RecarregarValoresST() {
  TCadProdutosManutForm1& f = F();
  db::Query& p = *MD->ZQyCadProdutos;
  if (!p.Active() || p.IsEmpty()) return;
  auto q = PorPar("CadProdutosFiscal", Campo(p, "CodGrupo"), Codigo(p));
  f.RadioButton5->SetChecked(false);
  f.RadioButton6->SetChecked(false);
  if (q->IsEmpty()) {
    for (TEdit* e : {f.Edit22, f.Edit23, f.Edit24, f.Edit25}) e->Clear();
    f.ComboBox6->SetItemIndex(-1);
    return;
  }
  f.Edit22->SetText(Taxa(*q, "AliquotaICMSComp"));
  f.Edit23->SetText(Taxa(*q, "AliquotaIPIComp"));
  f.Edit24->SetText(Taxa(*q, "AliquotaIVAComp"));
  f.Edit25->SetText(PrecoOuZero(*q, "ValorICMSRetAntComp"));
  f.ComboBox6->SetItemIndex(Campo(*q, "Ind_Prop").empty() ? -1 : q->FieldByName("Ind_Prop")->AsInteger());
  if (Campo(*q, "Aquisicao") == "D") f.RadioButton5->SetChecked(true);
  if (Campo(*q, "Aquisicao") == "F") f.RadioButton6->SetChecked(true);
}

// Applies only while a new product is being entered, and looks for the code in all groups.
void VerificaCodigoNovo() {
  TCadProdutosManutForm1& f = F();
  if (!f.RadioButton2->Checked()) return;
  auto q = Consulta("SELECT CodGrupo,CodProduto FROM CadProdutos WHERE CodProduto = :Par0");
  Define(*q, 0, f.Edit1->Text());
  q->Open();
  if (q->IsEmpty()) return;
  // The answer only moves the focus: refusing takes the user back to the code box, and accepting
  // goes on with the repeated code.
  if (!Confirmacao("Já existe um produto cadastrado com este código no grupo " + Campo(*q, "CodGrupo") +
                   "\r\rDeseja CONTINUAR COM A OPERAÇÃO?") &&
      f.Edit1->CanFocus())
    f.Edit1->SetFocus();
}

void VerificaUnidade() {
  TCadProdutosManutForm1& f = F();
  const std::string unidade = Trim(f.ComboBox1->Text());
  if (unidade.empty()) return;
  auto q = Consulta("SELECT Unidade FROM CadUnidades WHERE Unidade = :Par0");
  Define(*q, 0, unidade);
  q->Open();
  // The question is asked only when the unit is not found, because the first condition already
  // ends the test for a known one.
  if (!q->IsEmpty() || !Confirmacao("Deseja cadastrar esta unidade e sua conversão no cadastro de unidades?")) return;
  // The unit window is found by its registered name. When no factory is registered, nothing is
  // shown and only the list is read again.
  if (core::FabricaModulo fabrica = core::FabricaDoModulo("TCadUnidadesForm1")) {
    std::unique_ptr<TForm> registro(fabrica(nullptr));
    registro->ShowModal();
  }
  // The list is rebuilt from the table, so units added in the window that just closed can be
  // chosen.
  f.ComboBox1->Items().Clear();
  auto u = Consulta("SELECT Unidade FROM CadUnidades");
  u->Open();
  for (u->First(); !u->Eof(); u->Next()) f.ComboBox1->Items().Add(Trim(u->Fields(0)->AsString()));
}

// Adds a typed tax situation to its table and to the list of the box. The search before the insert
// keeps a known code from being stored twice.
void AcrescentaSituacaoTributaria() {
  TCadProdutosManutForm1& f = F();
  const std::string codigo = Trim(f.ComboBox2->Text());
  if (codigo.empty()) return;
  auto q = Consulta("SELECT CodSitTrib FROM CadSitTributaria WHERE CodSitTrib = :Par0");
  Define(*q, 0, codigo);
  q->Open();
  if (!q->IsEmpty()) return;
  auto i = Consulta("INSERT INTO CadSitTributaria (CodSitTrib) VALUES (:Par0)");
  Define(*i, 0, codigo);
  i->ExecSQL();
  f.ComboBox2->Items().Add(codigo);
}

// At the end of the list a message takes the place of the move; the product is loaded again in
// both cases.
void AvancarRegistro() {
  db::Query& p = *MD->ZQyCadProdutos;
  if (p.Eof())
    core::TToastMsg::AvisoAvancarVoltar("Fim do Arquivo...");
  else
    p.Next();
  CarregarProduto();
}

void VoltarRegistro() {
  db::Query& p = *MD->ZQyCadProdutos;
  if (p.Bof())
    core::TToastMsg::AvisoAvancarVoltar("Início do Arquivo...");
  else
    p.Prior();
  CarregarProduto();
}

namespace {

// Column values of one row, written by an insert or by an update.
using Colunas = std::vector<std::pair<std::string, db::Value>>;

// The position of a column gives its parameter: CodGrupo and CodProduto become the names CodGrupo,
// CodProduto and the values :Par0, :Par1. Table and column names go into the SQL text, so they
// must come from the code and not from a box.
void InsereLinha(const std::string& tabela, const Colunas& c) {
  std::string nomes, params;
  for (size_t i = 0; i < c.size(); ++i) {
    nomes += (i ? ", " : "") + c[i].first;
    params += (i ? ", :Par" : ":Par") + std::to_string(i);
  }
  auto q = Consulta("INSERT INTO " + tabela + " (" + nomes + ") VALUES (" + params + ")");
  for (size_t i = 0; i < c.size(); ++i) Define(*q, static_cast<int>(i), c[i].second);
  q->ExecSQL();
}

// `chave`: the columns of the WHERE, compared for equality.
void AtualizaLinha(const std::string& tabela, const Colunas& c, const Colunas& chave) {
  // The columns to set take the first parameters and the key goes on from there: with two columns
  // set and one in the key, the WHERE uses :Par2.
  std::string sql = "UPDATE " + tabela + " SET ";
  const size_t n_set = c.size();
  for (size_t i = 0; i < n_set; ++i) sql += (i ? ", " : "") + c[i].first + " = :Par" + std::to_string(i);
  sql += " WHERE ";
  for (size_t i = 0; i < chave.size(); ++i)
    sql += (i ? " and " : "") + chave[i].first + " = :Par" + std::to_string(n_set + i);
  auto q = Consulta(sql);
  // One counter runs through both lists in the order used for the text, so each value meets its
  // own parameter.
  int n = 0;
  for (const auto& col : c) Define(*q, n++, col.second);
  for (const auto& col : chave) Define(*q, n++, col.second);
  q->ExecSQL();
}

// Serves both as the key of an update and as the first columns of an inserted row.
Colunas Par(const std::string& grupo, const std::string& codigo) {
  return {{"CodGrupo", grupo}, {"CodProduto", codigo}};
}

void Acrescenta(Colunas& a, const Colunas& b) { a.insert(a.end(), b.begin(), b.end()); }

// The product's row of a pair-keyed companion table: updated, or inserted
// with the pair when missing.
void GravaPorPar(const char* tabela, const std::string& grupo, const std::string& codigo, const Colunas& c) {
  if (PorPar(tabela, grupo, codigo)->IsEmpty()) {
    Colunas linha = Par(grupo, codigo);
    Acrescenta(linha, c);
    InsereLinha(tabela, linha);
  } else {
    AtualizaLinha(tabela, c, Par(grupo, codigo));
  }
}

// The same for a table keyed by IdProduto.
void GravaPorId(const char* tabela, int id, const Colunas& c) {
  // The search tells insert from update, since an update of a missing row would change nothing and
  // raise no error.
  auto atual = Consulta(std::string("SELECT IdProduto FROM ") + tabela + " WHERE IdProduto = :Par0");
  atual->ParamByName("Par0")->SetAsInteger(id);
  atual->Open();
  if (atual->IsEmpty()) {
    Colunas linha = {{"IdProduto", id}};
    Acrescenta(linha, c);
    InsereLinha(tabela, linha);
  } else {
    AtualizaLinha(tabela, c, {{"IdProduto", id}});
  }
}

// CadProdutos from the boxes: the update hands quantities over as text (empty
// is null), the insert converts everything with a default of 0.
Colunas ColunasProduto(bool insere) {
  // The product code is stored exactly as typed, without trimming, because ProcuraProduto compares
  // the exact text.
  TCadProdutosManutForm1& f = F();
  auto quantidade = [insere](const TEdit* e) { return insere ? db::Value(OuZero(e)) : Texto(e); };
  return {{"CodProduto", f.Edit1->Text()},   {"CodBarras", f.Edit2->Text()},
          {"Descricao", f.Edit3->Text()},          {"Unidade", f.ComboBox1->Text()},
          {"QtdeMinima", quantidade(f.Edit5)},     {"QtdeAtual", quantidade(f.Edit6)},
          {"ValorBrutoUnit", OuZero(f.Edit7)},     {"PrecoAtacado", OuZero(f.Edit17)},
          {"PrecoVarejo", OuZero(f.Edit19)},       {"PrecoCompra", OuZero(f.Edit11)},
          {"TipoProd", Indice(f.RadioGroup1->ItemIndex())}, {"CodEspecial", f.ComboBox7->Text()}};
}

// CadProdutosComp: on insert the rates are ABNT-rounded from the typed
// decimal text (never from a float) and no limit stores 0 in both columns;
// on update they go as typed and no limit stores null.
Colunas ColunasComp(bool insere) {
  TCadProdutosManutForm1& f = F();
  auto taxa = [insere](const TEdit* e) { return insere ? number::RoundAbnt(OuZero(e), 2) : OuZero(e); };
  const bool limite = f.RadioButton3->Checked() || f.RadioButton4->Checked();
  // RadioButton3 is stored as 1 and RadioButton4 as 2, the values CarregaLimite reads back; 0
  // stands for neither.
  const int permitir = f.RadioButton3->Checked() ? 1 : f.RadioButton4->Checked() ? 2 : 0;
  return {{"AliquotaDescReaj", taxa(f.Edit8)},
          {"AliquotaIPIReaj", taxa(f.Edit9)},
          {"AliquotaOAcresReaj", taxa(f.Edit10)},
          {"MarkupAtacado", taxa(f.Edit16)},
          {"MarkupVarejo", taxa(f.Edit18)},
          {"LimiteDesc", insere ? db::Value(taxa(f.Edit20)) : limite ? Texto(f.Edit20) : db::Value()},
          {"LimiteDescPermitir", insere || limite ? db::Value(permitir) : db::Value()},
          {"Localizacao", f.Edit21->Text()},
          {"LembreteVendas", f.Edit4->Text()},
          {"Baixar", f.CheckBox2->Checked() ? "S" : "N"}};
}

// The fiscal row of the product: insert or update with the same columns;
// the acquisition stays unchanged on update when neither button is checked.
// A new product (the insert path) always gets a row of its own, even when a
// product of the same group and code already holds one; a corrected product
// writes its row, or inserts one when it has none.
void GravaFiscal(const std::string& grupo, const std::string& codigo, bool insere) {
  TCadProdutosManutForm1& f = F();
  std::string aquisicao;
  if (f.RadioButton5->Checked()) aquisicao = "D";
  if (f.RadioButton6->Checked()) aquisicao = "F";
  // Sale rates left empty become 0, while purchase values left empty become null, so the load can
  // tell a missing purchase value from a zero.
  Colunas c = {{"CodSitTrib", f.ComboBox2->Text()},         {"NCM", f.ComboBox5->Text()},
               {"modBC_NFe", PrimeiroCaractere(f.ComboBox3)}, {"modBCST_NFe", PrimeiroCaractere(f.ComboBox4)},
               {"AliquotaIPIVenda", OuZero(f.Edit12)},       {"AliquotaICMSVenda", OuZero(f.Edit13)},
               {"AliquotaIVAVenda", OuZero(f.Edit14)},       {"AliquotaICMSRedVenda", OuZero(f.Edit15)},
               {"AliquotaICMSComp", Texto(f.Edit22)},        {"AliquotaIPIComp", Texto(f.Edit23)},
               {"AliquotaIVAComp", Texto(f.Edit24)},         {"ValorICMSRetAntComp", Texto(f.Edit25)},
               {"Ind_Prop", Indice(f.ComboBox6->ItemIndex())}};
  // On the insert path the table is not searched at all, because the first condition is already
  // enough.
  if (insere || PorPar("CadProdutosFiscal", grupo, codigo)->IsEmpty()) {
    c.emplace_back("Aquisicao", aquisicao.empty() ? db::Value() : db::Value(aquisicao));
    Colunas linha = Par(grupo, codigo);
    Acrescenta(linha, c);
    InsereLinha("CadProdutosFiscal", linha);
  } else {
    // Leaving the column out of the update is what keeps the stored acquisition; adding it with
    // null would erase it.
    if (!aquisicao.empty()) c.emplace_back("Aquisicao", aquisicao);
    AtualizaLinha("CadProdutosFiscal", c, Par(grupo, codigo));
  }
}

void GravaFiscalCompras(int id) {
  TCadProdutosManutForm1& f = F();
  // With both boxes empty nothing is written, and a row already stored stays as it is. With only
  // one filled, the other is stored as null.
  if (Trim(f.Edit31->Text()).empty() && Trim(f.Edit32->Text()).empty()) return;
  GravaPorId("CadProdutosFiscalCompras", id,
             {{"AliquotaIPICompra", Texto(f.Edit31)}, {"AliquotaICMSCompra", Texto(f.Edit32)}});
}

// The piece details of a company that keeps them: a weight above 0 with a
// volume typed stores the row, anything else removes it and empties both
// boxes (on a new product nothing is written then).
void GravaPesoPeca(int id, bool insere) {
  if (!UsaTabelasPedidoWeb()) return;
  TCadProdutosManutForm1& f = F();
  // A weight that is not a number raises an error here, which GravarProduto answers by undoing the
  // whole store.
  if (OuZero(f.Edit34) > 0 && !f.MaskEdit1->IsEmpty()) {
    GravaPorId("CadProdutosPesoPeca", id, {{"PesoPeca", OuZero(f.Edit34)}, {"VolumeEmb", f.MaskEdit1->Text()}});
    return;
  }
  if (insere) return;
  auto apaga = Consulta("DELETE FROM CadProdutosPesoPeca WHERE IDProduto = :Par0");
  apaga->ParamByName("Par0")->SetAsInteger(id);
  apaga->ExecSQL();
  f.Edit34->Clear();
  f.MaskEdit1->Clear();
}

// The certificate data of the Quelvix edition, written on every storing
// (after the product's own transaction), even with every box empty.
void GravaCertificado(const std::string& grupo, const std::string& codigo) {
  if (ExtraiCampo(1, "|", TextoCustomizacaoMenu) != "Quelvix") return;
  TCadProdutosManutForm1& f = F();
  db::Value fabricacao;
  // An empty date box keeps the null set above. The name passed along identifies the field if the
  // text is not a date.
  if (!f.MaskEdit2->IsEmpty()) fabricacao = convert::ParseDate(Trim(f.MaskEdit2->Text()), "Data Fabricação");
  Colunas c = {{"NumLote", f.Edit35->Text()},       {"ItemTestado", f.Edit36->Text()},
               {"MetodoTestado", f.Edit37->Text()}, {"Unidade", f.Edit38->Text()},
               {"Especificacao", f.Edit39->Text()}, {"Resultado", f.Edit40->Text()},
               {"DtFabricacao", fabricacao},        {"Validade", f.Edit44->Text()}};
  GravaPorPar("CadProdutosCert_QW", grupo, codigo, c);
}

// The product row found by the open group and the code (exact match), or 0.
int ProcuraProduto(const std::string& grupo, const std::string& codigo) {
  auto q = Consulta("SELECT IdProduto, CodGrupo, CodProduto FROM CadProdutos " + std::string(kWherePar));
  Define(*q, 0, grupo);
  Define(*q, 1, codigo);
  q->Open();
  // Char columns compare blank-padded: keep only the exact texts.
  for (q->First(); !q->Eof(); q->Next())
    if (q->FieldByName("CodProduto")->AsString() == codigo && q->FieldByName("CodGrupo")->AsString() == grupo)
      return q->FieldByName("IdProduto")->AsInteger();
  // Zero means not found, and GravarProduto takes it as the order to insert.
  return 0;
}

int Atualiza(int id, const std::string& grupo) {
  const std::string codigo = F().Edit1->Text();
  // The row was found by the open group, so its group is never empty. The
  // key goes with the pair: IdProduto alone has no index to find it by.
  AtualizaLinha("CadProdutos", ColunasProduto(false), {{"CodGrupo", grupo}, {"CodProduto", codigo}, {"IdProduto", id}});
  // The companion row is written by group and code, and inserted when the product has none yet.
  GravaPorPar("CadProdutosComp", grupo, codigo, ColunasComp(false));
  // The key is returned unchanged so that update and insert can be called alike in GravarProduto.
  return id;
}

int Insere(const std::string& grupo) {
  const std::string codigo = F().Edit1->Text();
  Colunas produto = {{"CodGrupo", grupo}};
  Acrescenta(produto, ColunasProduto(true));
  // The product goes first, because its key exists only after this insert and the tables keyed by
  // IdProduto need it.
  InsereLinha("CadProdutos", produto);
  // The trigger gave the key: the newest row of the pair is this one.
  auto id = Consulta("SELECT MAX(IdProduto) FROM CadProdutos " + std::string(kWherePar));
  Define(*id, 0, grupo);
  Define(*id, 1, codigo);
  id->Open();
  const int novo = id->Fields(0)->AsInteger();
  // A new product gets its companion row without a search for an existing one.
  Colunas comp = Par(grupo, codigo);
  Acrescenta(comp, ColunasComp(true));
  InsereLinha("CadProdutosComp", comp);
  return novo;
}

}  // namespace

// Stores the product in the boxes and returns true once it is saved. It returns false when another
// station changed the record first; other failures inside the transaction are undone and raised
// again.
bool GravarProduto() {
  TCadProdutosManutForm1& f = F();
  const std::string grupo = ListaProdutosAtiva.grupo;
  const std::string codigo = f.Edit1->Text();
  const bool novo = f.RadioButton2->Checked();
  // In correction mode the code is looked up in the open group. When it is not found the key stays
  // 0, and the product is inserted even though the user did not choose a new one.
  int id = novo ? 0 : ProcuraProduto(grupo, codigo);
  const bool insere = id == 0;
  db::Connection& conn = *MD->ZConnection1;
  if (insere) {
    // The panels are locked during an insert; both error paths and the normal one unlock them
    // again, so a new exit from this function has to do so too.
    f.Panel3->SetEnabled(false);
    f.PanelBlue->SetEnabled(false);
  }
  constexpr const char* kEsteProduto = "deste produto";
  // The stamp the list loaded with the product shown, when it is this one.
  std::optional<int64_t> carregada;
  if (!insere) {
    db::Query& lista = *MD->ZQyCadProdutos;
    // The stamp counts only when the list stands on the product being stored; the stamp of another
    // row would say nothing about this one.
    db::Field* versao = lista.Active() && !lista.IsEmpty() && IdProdutoAtual() == id ? lista.FindField("VersaoRegistro")
                                                                                      : nullptr;
    // A null stamp is compared as 0, while a product that is not the list's current one has no
    // stamp to compare at all.
    if (versao) carregada = versao->IsNull() ? 0 : versao->AsLargeInt();
  }
  conn.StartTransaction();
  try {
    // The stamp first on an update: it holds the row and refuses the store
    // when another station changed or deleted the product since it was read.
    if (!insere) core::CarimbaRegistro(conn, {"CadProdutos", "IdProduto", id}, carregada, kEsteProduto);
    // From here on the key is valid in both cases, and the stamp, purchase and piece rows below
    // depend on it.
    id = insere ? Insere(grupo) : Atualiza(id, grupo);
    // A new row has no earlier reading to compare with, so it is stamped without an expected
    // value.
    if (insere) core::CarimbaRegistro(conn, {"CadProdutos", "IdProduto", id}, std::nullopt, kEsteProduto);
    GravaFiscal(grupo, codigo, insere);
    GravaFiscalCompras(id);
    GravaPesoPeca(id, insere);
    conn.Commit();
  } catch (const core::RegistroAlterado& e) {
    // Undone before the question below, so no lock is held while the user decides.
    conn.Rollback();
    f.Panel3->SetEnabled(true);
    f.PanelBlue->SetEnabled(true);
    // After a refusal the list is opened again first, because its rows still hold the old data and
    // the old stamp; the product is then loaded only if it still exists.
    if (core::RecarregarAposRecusa(e)) {
      AbreListaProdutos();
      if (MD->ZQyCadProdutos->Locate("CodProduto", db::Value(codigo))) CarregarProduto();
    }
    return false;
  } catch (const std::exception& e) {
    conn.Rollback();
    f.Panel3->SetEnabled(true);
    f.PanelBlue->SetEnabled(true);
    // Only the message is carried over; the caller sees an Exception whatever the original type
    // was.
    throw Exception(e.what());
  }
  f.Panel3->SetEnabled(true);
  f.PanelBlue->SetEnabled(true);
  GravaCertificado(grupo, codigo);

  // The row is read back so that the log gets the quantity as the database holds it. The added
  // condition uses Par2, after the two parameters of the shared WHERE.
  auto linha = Consulta("SELECT CodGrupo, CodProduto, QtdeAtual FROM CadProdutos " + std::string(kWherePar) +
                        " and IdProduto = :Par2");
  Define(*linha, 0, grupo);
  Define(*linha, 1, codigo);
  Define(*linha, 2, id);
  linha->Open();
  const std::string operacao = f.RadioButton1->Checked() ? "BitBtn1Click - Alteração do registro - Operação em: "
                                                         : "BitBtn1Click - Inclusão do registro - Operação em: ";
  GravaLogOperacaoProduto(Campo(*linha, "CodGrupo"), Codigo(*linha), "CadProdutosManut", 0, 0,
                          linha->FieldByName("QtdeAtual")->AsFloat(), operacao + Agora(), UsuarioLogado,
                          UpperAscii(NomeComputador()));

  CodProdutoAtual = codigo;
  // Reopening brings the new values and the new stamp into the list but loses the position, so the
  // stored product is located again.
  AbreListaProdutos();
  MD->ZQyCadProdutos->Locate("CodProduto", db::Value(codigo));
  return true;
}

// Links a supplier to the product on which the list stands, so the list must be on that product at
// the time of the call.
void GravarFornecedorProduto(int cod_fornecedor, const std::string& cod_produto_fornec) {
  auto q = Consulta(
      "INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (:Par0, :Par1, :Par2)");
  Define(*q, 0, IdProdutoAtual());
  Define(*q, 1, cod_fornecedor);
  Define(*q, 2, cod_produto_fornec);
  q->ExecSQL();
}

void FecharTabelas() {
  // These two modules may not have been created, so each is tested first; MD is used without a
  // test.
  if (MD_Tb) MD_Tb->ZTbUnidades->Close();
  if (MD_Tb_Cad) {
    MD_Tb_Cad->ZTbCadSitTributaria->Close();
    MD_Tb_Cad->ZQyCadProdutosDescrDet->Close();
  }
  for (db::Query* q : {MD->ZQuery3, MD->ZQuery4, MD->ZQuery5, MD->ZQuery6, MD->ZQuery7}) {
    q->Close();
    // The text is removed as well, so a later opening cannot run the old statement.
    q->SQL = "";
  }
  MD->ZQyCadProdutosItens->Close();
  MD->ZQyCadProdutosBaixaExtra->Close();
}

}  // namespace CadProdutosManutCrud
}  // namespace quinvo::products
