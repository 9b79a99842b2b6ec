/*
 * Edits the certificate of one staged sale item in a modal dialog. EditarCertificadoQuelvix
 * refuses to open without an item, makes sure MD_QW exists and runs the form; showing it fills the
 * boxes, and OK checks them and writes the row. Loading and saving each build the row's key from
 * the current record of itens_, so that cursor must not move while the dialog is open. The kCampos
 * table ties each box to its caption, column and default in both directions.
 */
#include "editions/quelvix/forms/vendas_certificado_quelvix_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/quelvix/md_qw.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"

namespace quinvo::editions::quelvix {

using namespace quinvo::ui;

namespace {

// The factory passes only an owner, so a form opened through the registry falls back to
// MD_SQLite's item table in the constructor.
const core::ModuleRegistration kRegistro{"TVendasCertificado_QuelvixForm1",
                                         [](TComponent* o) { return new TVendasCertificado_QuelvixForm1(o); }};

// The seven texts: their captions, columns and the built-in defaults.
struct CampoCertificado {
  const char* rotulo;
  const char* coluna;
  const char* padrao;
};
// Position is the contract: entry i belongs to the box Edit(i+1), so entry 2, MetodoTestado, is
// Edit3. The loops that build, load and save the boxes all rely on this order and on the count of
// seven.
constexpr CampoCertificado kCampos[7] = {
    {"N° Lote", "NumLote", ""},         {"Item Testado", "ItemTestado", "ÍNDICE DE FLUIDEZ"},
    {"Método Testado", "MetodoTestado", "ASTM D 1238"}, {"Unidade", "Unidade", "G/10MIN"},
    {"Especificação", "Especificacao", ""},  {"Resultado", "Resultado", ""},
    {"Validade", "Validade", "2 ANOS"},
};

// A missing column and a null one both read as empty text. Leading blanks are kept, since only the
// right end is trimmed.
std::string Texto(db::Dataset& d, const char* campo) {
  db::Field* f = d.FindField(campo);
  return f && !f->IsNull() ? text::TrimRight(f->AsString()) : std::string();
}

// A stored manufacture date, or today's when it is missing or the zero day.
std::string DataOuHoje(db::Dataset& d) {
  db::Field* f = d.FindField("DtFabricacao");
  if (f && !f->IsNull()) {
    const std::string t = text::Trim(f->AsString());
    const std::optional<Date> data = convert::TryParseDate(t);
    // 30/12/1899 is day zero of a Delphi-style date, so a row holding it counts as having no date.
    if (data && *data != Date{1899, 12, 30}) return convert::FormatDate(*data);
    if (!t.empty() && t != "30/12/1899" && !data) {
      if (auto iso = convert::TryParseIsoDate(t); iso && *iso != Date{1899, 12, 30}) return convert::FormatDate(*iso);
    }
  }
  return convert::FormatDate(Date::Today());
}

// The edit mask keeps its slashes in the text, so an untouched date box is not an empty string;
// the absence of digits is what shows it as blank.
bool SemDigitos(const std::string& s) { return s.find_first_of("0123456789") == std::string::npos; }

}  // namespace

// Builds every control in code and keeps `itens` as a plain pointer that the form does not free,
// so the dataset must outlive the form. itens_ may end up null when MD_SQLite does not exist
// either; FormShow and BitBtn1Click both test for that.
TVendasCertificado_QuelvixForm1::TVendasCertificado_QuelvixForm1(TComponent* owner, db::Dataset* itens)
    : TForm(owner, "VendasCertificado_QuelvixForm1", "Certificado Quelvix"),
      itens_(itens ? itens : (MD_SQLite ? MD_SQLite->TbVendasItensTMP : nullptr)) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(460, 290);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Certificado Quelvix", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  TEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
  // Eight cells in two columns, filled row by row. For i = 5, x is 8 + 1 * 224 = 232 and y is 8 +
  // 2 * 44 = 96. The last cell, i = 7, takes the date box instead of a text box.
  for (int i = 0; i < 8; ++i) {
    const int x = 8 + (i % 2) * 224, y = 8 + (i / 2) * 44;
    auto* l = new TLabel(this, "Label" + std::to_string(i + 1), corpo);
    l->SetBounds(x, y, 216, 16);
    l->SetCaption(i < 7 ? kCampos[i].rotulo : "Data Fabricação");
    if (i < 7) {
      auto* e = new TEdit(this, "Edit" + std::to_string(i + 1), corpo);
      e->SetBounds(x, y + 16, 216, 22);
      e->SetCharCase(ecUpperCase);
      *edits[i] = e;
    } else {
      MaskEdit1 = new TMaskEdit(this, "MaskEdit1", corpo);
      MaskEdit1->SetBounds(x, y + 16, 100, 22);
      MaskEdit1->SetEditMask("!99/99/0000;1;_");
    }
  }
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(340, 190, 108, 28);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    if (!MD_QW && MD_SQLite) new TMD_QW();
  };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

void TVendasCertificado_QuelvixForm1::FormShow() {
  TEdit* e[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
  // The defaults go in first and stay when neither lookup below finds a row.
  for (int i = 0; i < 7; ++i) e[i]->SetText(kCampos[i].padrao);
  MaskEdit1->SetText("");
  if (itens_ && itens_->Active() && !itens_->IsEmpty() && MD_QW) {
    const std::vector<db::Value> chave = {itens_->FieldByName("NumeroLanc")->AsInteger(),
                                          Texto(*itens_, "CodGrupo"), Texto(*itens_, "CodProduto")};
    db::Table& cert = *MD_QW->SQLite_Table1;
    if (!cert.Active()) cert.Open();
    if (cert.Locate("NumeroLanc;CodGrupo;CodProduto", chave)) {
      // A stored row replaces all seven texts, blanks included: a null Unidade shows as empty, not
      // as "G/10MIN".
      for (int i = 0; i < 7; ++i) e[i]->SetText(Texto(cert, kCampos[i].coluna));
      MaskEdit1->SetText(DataOuHoje(cert));
    } else if (MD_QW->ZQuery1->GetConnection()) {
      // Without a row for this item, the certificate kept for the product, looked up by group and
      // product alone, gives the starting values. They belong to the item only once OK is pressed.
      db::Query& q = *MD_QW->ZQuery1;
      q.Close();
      q.SQL.Clear();
      q.SQL.Add("SELECT * FROM CadProdutosCert_QW WHERE CodGrupo = :Par0 AND CodProduto = :Par1");
      q.ParamByName("Par0")->SetAsString(chave[1].ToText());
      q.ParamByName("Par1")->SetAsString(chave[2].ToText());
      q.Open();
      if (!q.IsEmpty()) {
        q.First();
        for (int i = 0; i < 7; ++i) e[i]->SetText(Texto(q, kCampos[i].coluna));
        MaskEdit1->SetText(DataOuHoje(q));
      }
      q.Close();
      q.SQL.Clear();
    }
  }
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TVendasCertificado_QuelvixForm1::BitBtn1Click() {
  TEdit* e[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
  // A date with at least one digit passes here, even if incomplete; ParseDate below judges it.
  bool vazio = SemDigitos(MaskEdit1->Text());
  for (TEdit* x : e) vazio = vazio || x->Text().empty();
  if (vazio) {
    ShowMessage(kPreenchaTodos);
    return;
  }
  // A date that is no day stops here, before anything is written.
  const Date fabricacao = convert::ParseDate(text::Trim(MaskEdit1->Text()), "Data Fabricação");
  if (!itens_ || !itens_->Active() || itens_->IsEmpty() || !MD_QW) return;
  const std::vector<db::Value> chave = {itens_->FieldByName("NumeroLanc")->AsInteger(), Texto(*itens_, "CodGrupo"),
                                        Texto(*itens_, "CodProduto")};
  db::Table& cert = *MD_QW->SQLite_Table1;
  if (!cert.Active()) cert.Open();
  // Reusing the row found by the full key keeps one row per item. The three key columns are
  // written only on a new row, because a located one already holds them.
  if (cert.Locate("NumeroLanc;CodGrupo;CodProduto", chave)) {
    cert.Edit();
  } else {
    cert.Append();
    cert.FieldByName("NumeroLanc")->SetValue(chave[0]);
    cert.FieldByName("CodGrupo")->SetValue(chave[1]);
    cert.FieldByName("CodProduto")->SetValue(chave[2]);
  }
  for (int i = 0; i < 7; ++i) cert.FieldByName(kCampos[i].coluna)->SetAsString(e[i]->Text());
  cert.FieldByName("DtFabricacao")->SetValue(db::Value(fabricacao));
  cert.Post();
  // Reached only after Post succeeds; if it throws, the dialog stays open with the typed texts.
  Close();
}

void EditarCertificadoQuelvix(db::Dataset* itens) {
  // The default is resolved here too, so that the check for an item looks at the same dataset the
  // form will use.
  if (!itens && MD_SQLite) itens = MD_SQLite->TbVendasItensTMP;
  if (!itens) return;
  if (!itens->Active() || itens->IsEmpty()) {
    ShowMessage("É necessário lançar um produto!");
    return;
  }
  if (!MD_QW) new TMD_QW();
  // With a null owner, the unique_ptr alone frees the form after ShowModal returns.
  std::unique_ptr<TVendasCertificado_QuelvixForm1> f(new TVendasCertificado_QuelvixForm1(nullptr, itens));
  f->ShowModal();
}

}  // namespace quinvo::editions::quelvix
