#include "finance/billing/forms/receivable_batch_layout.h"

#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/ui/char_case.h"

namespace quinvo::billing {

using namespace quinvo::ui;

TLabel* Rotulo(TForm* form, TWinControl* p, int x, int y, const std::string& texto) {
  auto* l = new TLabel(form, {}, p);
  l->SetBounds(x, y, 160, 16);
  l->SetCaption(texto);
  return l;
}

MolduraCobranca CriaMolduraCobranca(TForm* form, const std::string& titulo, const std::string& teclas) {
  MolduraCobranca m;
  const core::TitleBar bar = core::CriaBarraTitulo(form, form, titulo, 25, RGB(52, 135, 255));
  m.PanelBlue = bar.PanelBlue;
  // Each billing form's title with the blanks its own caption has (" Gerar
  // Boletos em Lote", "   Emissão de Duplicatas").
  m.PanelBlue->SetCaption(titulo);
  m.PanelClose = bar.PanelClose;
  m.PanelClose->OnClick = [form](TObject*) { form->Close(); };
  m.PanelBotton = new TPanel(form, "PanelBotton", form);
  m.PanelBotton->SetAlign(alBottom);
  m.PanelBotton->SetHeight(22);
  m.PanelBotton->SetCaption(teclas);
  m.Corpo = new TPanel(form, "Panel1", form);
  m.Corpo->SetAlign(alClient);
  m.Corpo->SetBevelOuter(bvNone);
  return m;
}

CaixaBusca CriaCaixaBusca(TForm* form, const LayoutBusca& l) {
  CaixaBusca c;
  const MolduraCobranca m = CriaMolduraCobranca(form, l.titulo, l.teclas);
  c.PanelBlue = m.PanelBlue;
  c.PanelClose = m.PanelClose;
  c.PanelBotton = m.PanelBotton;
  c.Corpo = m.Corpo;

  auto* g1 = new TGroupBox(form, "GroupBox1", c.Corpo);
  g1->SetBounds(10, 8, l.largura, 64);
  g1->SetCaption("BASEADO NO NÚMERO DA NF");
  Rotulo(form, g1, 10, 16, "Do Número");
  c.Edit1 = new TEdit(form, "Edit1", g1);
  c.Edit1->SetBounds(10, 32, 90, 22);
  if (l.maiusculas) c.Edit1->SetCharCase(ecUpperCase);
  Rotulo(form, g1, 110, 16, "Até o Número");
  c.Edit2 = new TEdit(form, "Edit2", g1);
  c.Edit2->SetBounds(110, 32, 90, 22);
  if (l.maiusculas) c.Edit2->SetCharCase(ecUpperCase);
  Rotulo(form, g1, 210, 16, "Tipo de NF");
  c.ComboBox1 = new TComboBox(form, "ComboBox1", g1);
  c.ComboBox1->SetBounds(210, 32, 110, 22);
  c.ComboBox1->SetStyle(csDropDownList);
  c.ComboBox1->Items().Add("SAÍDA");
  c.ComboBox1->Items().Add("SERVIÇO");
  for (const OpcaoBusca& o : l.opcoes) {
    auto* r = new TRadioButton(form, o.nome, g1);
    r->SetBounds(o.left, 34, o.width, 18);
    r->SetCaption(o.caption);
    c.Opcoes.push_back(r);
  }
  c.BitBtn1 = new TBitBtn(form, "BitBtn1", g1);
  c.BitBtn1->SetBounds(l.left_pesquisar, 28, 110, 28);
  c.BitBtn1->SetCaption("Pesquisar");
  return c;
}

TDBGrid* CriaGradeTrabalho(TForm* form, TWinControl* corpo, int width, int height,
                           const std::vector<ColunaGrade>& colunas, db::DataSource*& fonte) {
  fonte = new db::DataSource(form, "DataSource1");
  auto* g = new TDBGrid(form, "DBGrid1", corpo);
  g->SetBounds(10, 80, width, height);
  g->SetOptions({dgEditing, dgTitles, dgColumnResize, dgColLines, dgRowLines});
  for (const ColunaGrade& k : colunas) {
    auto* c = g->Columns().Add();
    c->FieldName = k.campo;
    c->Title.Caption = k.titulo;
    c->Width = k.largura;
  }
  g->SetDataSource(fonte);
  g->OnKeyPress = [](TObject*, wchar_t& k) { k = ui::UpperChar(k); };
  return g;
}

std::string RotuloEmpresa() { return ExtraiCampo(2, "|", TextoEmpresa) + " | " + ExtraiCampo(3, "|", TextoEmpresa); }

void EsvaziaTrabalho(db::Table* t, const char* sql) {
  if (!MD_SQLite) return;
  if (t->Active()) t->Close();
  MD_SQLite->FDConnection1->ExecuteDirect(sql);
}

}  // namespace quinvo::billing
