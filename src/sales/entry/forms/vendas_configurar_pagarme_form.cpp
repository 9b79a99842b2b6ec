/*
 * Edits one company's payment gateway settings and reads them back for use. The dialog shows the
 * row on which the shared table stands, so its opener locates the company's row first; saving
 * locates it again and adds a row when there is none. Keys are sealed on the way into the table
 * and opened on the way out, and the dialog and LerGatewayPagamento share the helper that opens
 * them. LerGatewayPagamento runs its own query and needs neither the dialog nor its table.
 */
#include "sales/entry/forms/vendas_configurar_pagarme_form.h"

#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"
#include "platform/db/field.h"
#include "registries/common/sql_rows.h"
#include "sales/entry/forms/dialog_frame.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

namespace {

db::Table& Tabela() { return *MD_Tb->ZTbConfigPagarme; }

// An empty key is stored as an empty text, not as a sealed empty value.
std::string Sela(const std::string& chave) { return chave.empty() ? std::string() : crypto::SecretBox::Default().Seal(chave); }

// A seal that does not open becomes an empty text here, so the callers have no failure of their
// own to handle.
std::string Abre(const std::string& guardada) {
  if (!crypto::SecretBox::IsSealed(guardada)) return guardada;  // an older clear key
  return crypto::SecretBox::Default().Open(guardada).value_or("");
}

// Guards against showing another company's settings: a Locate that found nothing may leave the
// cursor on a different row. An empty table or a null CodEmpresa counts as no match.
bool DaEmpresa(db::Table& t) {
  const db::Field* f = t.FieldByName("CodEmpresa");
  return !t.IsEmpty() && !f->IsNull() && f->AsInteger() == CodEmpresaAtual;
}

}  // namespace

TVendasConfigurarPagarmeForm1::TVendasConfigurarPagarmeForm1(TComponent* owner)
    : TForm(owner, "VendasConfigurarPagarmeForm1", "Configurar Pagar.me") {
  VendasConfigurarPagarmeForm1 = this;
  SetGlobal(VendasConfigurarPagarmeForm1);
  const DialogFrame moldura = MontaDialogo(this, "Configurar Pagar.me", 560, 330);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  TPanel* c = moldura.Corpo;
  int n = 1;
  auto grupo = [&](const char* nome, const char* titulo, int y, int altura) {
    auto* g = new TGroupBox(this, nome, c);
    g->SetBounds(10, y, 540, altura);
    g->SetCaption(titulo);
    return g;
  };
  // Adds a labelled box to a group, numbering the label from the shared counter. `chave` masks the
  // text on the screen only; Text() still gives the key in clear, which saving depends on.
  auto caixa = [&](TGroupBox* g, const char* nome, const char* rotulo, int y, bool chave) {
    auto* l = new TLabel(this, "Label" + std::to_string(n++), g);
    l->SetBounds(10, y + 3, 60, 16);
    l->SetCaption(rotulo);
    auto* e = new TEdit(this, nome, g);
    e->SetBounds(75, y, 450, 22);
    if (chave) e->SetPasswordChar(L'*');
    return e;
  };
  auto* homolog = grupo("GroupBox1", "Ambiente de Homologação", 6, 84);
  Edit1 = caixa(homolog, "Edit1", "URL", 22, false);
  Edit2 = caixa(homolog, "Edit2", "API Key", 50, true);
  auto* prod = grupo("GroupBox2", "Ambiente de Produção", 96, 84);
  Edit3 = caixa(prod, "Edit3", "URL", 22, false);
  Edit4 = caixa(prod, "Edit4", "API Key", 50, true);
  auto* ativo = grupo("GroupBox3", "Ambiente Ativado", 186, 52);
  RadioButton1 = new TRadioButton(this, "RadioButton1", ativo);
  RadioButton1->SetBounds(14, 22, 140, 20);
  RadioButton1->SetCaption("Homologação");
  RadioButton2 = new TRadioButton(this, "RadioButton2", ativo);
  RadioButton2->SetBounds(170, 22, 140, 20);
  RadioButton2->SetCaption("Produção");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", c);
  SpeedButton1->SetBounds(430, 250, 120, 32);
  SpeedButton1->SetCaption("Gravar");
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    db::Table& t = Tabela();
    // The open state is tested first because the row check reads a field. Without a row of this
    // company the boxes are blanked and the test environment is preselected.
    if (!t.Active() || !DaEmpresa(t)) {
      for (TEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->SetText("");
      RadioButton1->SetChecked(true);
      return;
    }
    Edit1->SetText(t.FieldByName("URLHomolog")->AsString());
    Edit2->SetText(Abre(t.FieldByName("APIKeyHomolog")->AsString()));
    Edit3->SetText(t.FieldByName("URLProd")->AsString());
    Edit4->SetText(Abre(t.FieldByName("APIKeyProd")->AsString()));
    const db::Field* a = t.FieldByName("AmbienteAtivo");
    // -1 stands for null and matches neither button, so a row without an environment selects none
    // here.
    const int ambiente = a->IsNull() ? -1 : a->AsInteger();
    if (ambiente == 0) RadioButton1->SetChecked(true);
    if (ambiente == 1) RadioButton2->SetChecked(true);
  };
  Created();
}

void TVendasConfigurarPagarmeForm1::SpeedButton1Click(TObject*) {
  db::Table& t = Tabela();
  if (!t.Active()) t.Open();
  // The keys are stored sealed, in wider columns: a key longer than the 500
  // characters of its text is refused by the database as its column would.
  for (const TEdit* e : {Edit2, Edit4})
    if (!e->Text().empty())
      registries::sql::First(*t.GetConnection(), "SELECT CAST(? AS VARCHAR(500)) FROM RDB$DATABASE",
                             {db::Value(e->Text())});
  // The position left by the opener is not relied on. The result decides between changing the
  // company's row and adding one.
  const bool achou = t.Locate("CodEmpresa", db::Value(static_cast<int64_t>(CodEmpresaAtual)));
  // Sealed before Edit or Append, so that a failure here leaves no row half edited.
  const std::string chave_homolog = Sela(Edit2->Text());
  const std::string chave_prod = Sela(Edit4->Text());
  if (achou) {
    t.Edit();
  } else {
    t.Append();
    t.FieldByName("CodEmpresa")->SetAsInteger(CodEmpresaAtual);
  }
  try {
    t.FieldByName("URLHomolog")->SetAsString(Edit1->Text());
    t.FieldByName("APIKeyHomolog")->SetAsString(chave_homolog);
    t.FieldByName("URLProd")->SetAsString(Edit3->Text());
    t.FieldByName("APIKeyProd")->SetAsString(chave_prod);
    if (RadioButton1->Checked()) t.FieldByName("AmbienteAtivo")->SetAsInteger(0);
    if (RadioButton2->Checked()) t.FieldByName("AmbienteAtivo")->SetAsInteger(1);
    t.Post();
  } catch (...) {
    // Drops the unfinished change, so the table does not stay in edit mode when the error goes on
    // to the caller.
    t.Cancel();
    throw;
  }
}

// The columns are read by position, so the SELECT list and the indexes of `v` must change
// together. Should a company have several rows, the one with the lowest IDPK is used.
std::optional<GatewayPagamento> LerGatewayPagamento(db::Connection& c, int cod_empresa) {
  auto r = registries::sql::First(c,
                                  "SELECT URLHomolog, APIKeyHomolog, URLProd, APIKeyProd, AmbienteAtivo "
                                  "FROM ConfigPagarme WHERE CodEmpresa = ? ORDER BY IDPK",
                                  {cod_empresa});
  if (!r) return std::nullopt;
  const auto& v = *r;
  GatewayPagamento g;
  // Production needs an explicit 1; null or another number means the test environment.
  g.ambiente = !v[4].IsNull() && v[4].ToInt64() == 1 ? 1 : 0;
  g.url_homolog = registries::sql::Text(v[0]);
  g.url_prod = registries::sql::Text(v[2]);
  g.url = g.ambiente == 1 ? g.url_prod : g.url_homolog;
  // Only the active environment's key is opened, with index 3 for production and 1 for test.
  g.api_key = Abre(registries::sql::Text(v[g.ambiente == 1 ? 3 : 1]));
  constexpr std::string_view kFim = "paymentlinks";
  // The ending goes only when a slash stands before it: "a/b/paymentlinks" has 16 characters and
  // is cut at 4, leaving "a/b/", while "a/mypaymentlinks" and a bare "paymentlinks" stay whole.
  // The length tests come before the subtractions they protect, which would otherwise wrap around.
  if (g.url.size() >= kFim.size() && g.url.compare(g.url.size() - kFim.size(), kFim.size(), kFim) == 0 &&
      g.url.size() > kFim.size() && g.url[g.url.size() - kFim.size() - 1] == '/')
    g.url.erase(g.url.size() - kFim.size());
  return g;
}

}  // namespace quinvo::sales::entry
