/*
 * Runs the price readjustment screen: products are gathered in the local table ReajusteProdutos,
 * and OK applies the typed percentages to them. The form holds the controls and queries, while the
 * functions of CadProdutosReajusteCrud do the work and reach the form through the global
 * CadProdutosReajusteForm1. Products arrive by code range through ZQuery1 or one at a time from
 * the browsed group through ZQuery2, and both ways end in EscolheProduto. Reinicia empties the
 * selection and the boxes at each showing, on F7 and after a run. Closing the form releases the
 * product queries and the local table.
 */
#include "products/forms/cad_produtos_reajuste_form.h"

#include <QCoreApplication>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "platform/base/text.h"
#include "products/data/reajuste_precos.h"
#include "products/data/sql_steps.h"

namespace quinvo::products {

using namespace quinvo::ui;
using text::Trim;

TCadProdutosReajusteForm1::TCadProdutosReajusteForm1(TComponent* owner)
    : TForm(owner, "CadProdutosReajusteForm1", "Reajuste de Preços") {
  SetGlobal(CadProdutosReajusteForm1);
  // The functions of CadProdutosReajusteCrud take no form argument and read this pointer, so it
  // has to be set before any of them runs.
  CadProdutosReajusteForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(1000, 640);
  SetColor(clBlack);
  SetPadding(1);
  // Lets the form see keys before the focused box does, which the F7 handler needs.
  SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Reajuste de Preços", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelStatusBar = new TPanel(this, "PanelStatusBar");
  PanelStatusBar->SetAlign(alBottom);
  PanelStatusBar->SetHeight(25);
  PanelStatusBar->SetAlignment(taLeftJustify);
  PanelStatusBar->SetCaption("   F7 = Limpar Formulário   |");
  auto nova = [this](const char* nome) {
    auto* q = new db::Query(this, nome);
    q->SetConnection(MD->ZConnection1);
    return q;
  };
  ZTbCadGrupos = nova("ZTbCadGrupos");
  // Ordered by code, so Next and Prior step through the groups in that order. This text is set
  // once and never cleared, unlike that of ZQuery1 and ZQuery2.
  ZTbCadGrupos->SQL = "SELECT * FROM CadGrupos ORDER BY CodGrupo";
  ZQuery1 = nova("ZQuery1");
  ZQuery2 = nova("ZQuery2");
  // The table comes from the local database module instead of being created here, and the pointer
  // is null when that module does not exist.
  TbReajusteProdutos = MD_SQLite ? MD_SQLite->Tabela("ReajusteProdutos") : nullptr;

  auto* topo = new TPanel(this, "Panel1");
  topo->SetAlign(alTop);
  topo->SetHeight(250);
  auto* seq = new TGroupBox(this, "GroupBox1", topo);
  seq->SetBounds(6, 4, 300, 100);
  seq->SetCaption("SEQUENCIAL");
  Edit1 = CaixaComRotulo(this, seq, "Edit1", "Código do Produto de", 8, 18, 130);
  Edit2 = CaixaComRotulo(this, seq, "Edit2", "até", 150, 18, 130);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", seq);
  SpeedButton1->SetCaption("Pesquisar");
  SpeedButton1->SetBounds(180, 64, 100, 26);
  auto* inter = new TGroupBox(this, "GroupBox2", topo);
  inter->SetBounds(312, 4, 680, 240);
  inter->SetCaption("POR INTERVALOS");
  Label3 = new TLabel(this, "Label3", inter);
  Label3->SetBounds(8, 22, 400, 16);
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", inter);
  SpeedButton3->SetCaption("<");
  SpeedButton3->SetBounds(420, 16, 30, 26);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", inter);
  SpeedButton2->SetCaption(">");
  SpeedButton2->SetBounds(454, 16, 30, 26);
  SpeedButton4 = new TSpeedButton(this, "SpeedButton4", inter);
  SpeedButton4->SetCaption("Selecionar");
  SpeedButton4->SetBounds(570, 16, 100, 26);
  auto* fonte_grupo = new TDataSource(this, "DataSource1");
  // The upper grid follows ZQuery2, which MostraGrupo refills whenever the browsed group changes.
  fonte_grupo->SetDataSet(ZQuery2);
  DBGrid1 = new TDBGrid(this, "DBGrid1", inter);
  DBGrid1->SetBounds(8, 48, 662, 184);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(fonte_grupo);
  // The first entry spells out the tuple type and the braced ones after it take the same type.
  for (auto [campo, titulo, w] : {std::tuple{"CODPRODUTO", "Cód. Produto", 140}, {"DESCRICAO", "Descrição", 480}}) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = w;
  }
  auto* percentuais = new TPanel(this, "Panel2");
  percentuais->SetAlign(alBottom);
  percentuais->SetHeight(130);
  auto* reaj = new TGroupBox(this, "GroupBox3", percentuais);
  reaj->SetBounds(6, 4, 330, 70);
  reaj->SetCaption("PERCENTUAIS PARA REAJUSTE");
  Edit3 = CaixaComRotulo(this, reaj, "Edit3", "Descontos %", 6, 18, 74);
  Edit4 = CaixaComRotulo(this, reaj, "Edit4", "IPI %", 86, 18, 74);
  Edit5 = CaixaComRotulo(this, reaj, "Edit5", "Outros Acréscimos %", 166, 18, 74);
  Edit6 = CaixaComRotulo(this, reaj, "Edit6", "IVA %", 246, 18, 74);
  auto* mk = new TGroupBox(this, "GroupBox4", percentuais);
  mk->SetBounds(342, 4, 170, 70);
  mk->SetCaption("PERCENTUAIS PARA MARKUP");
  Edit7 = CaixaComRotulo(this, mk, "Edit7", "Atacado %", 6, 18, 74);
  Edit8 = CaixaComRotulo(this, mk, "Edit8", "Varejo %", 86, 18, 74);
  auto* st = new TGroupBox(this, "GroupBox5", percentuais);
  st->SetBounds(518, 4, 474, 120);
  st->SetCaption("VALORES PARA SUBSTITUTO TRIBUTÁRIO - Válido somente para CST = 060 e CSOSN = 500 e 900");
  Edit9 = CaixaComRotulo(this, st, "Edit9", "% ICMS Compra", 6, 18, 90);
  Edit10 = CaixaComRotulo(this, st, "Edit10", "% IPI Compra", 102, 18, 90);
  Edit11 = CaixaComRotulo(this, st, "Edit11", "% IVA Compra", 198, 18, 90);
  RadioButton1 = new TRadioButton(this, "RadioButton1", st);
  RadioButton1->SetCaption("Produtos adquiridos DENTRO do estado");
  RadioButton1->SetBounds(6, 66, 300, 20);
  RadioButton2 = new TRadioButton(this, "RadioButton2", st);
  RadioButton2->SetCaption("Produtos adquiridos FORA do estado");
  RadioButton2->SetBounds(6, 90, 300, 20);
  BitBtn1 = new TBitBtn(this, "BitBtn1", percentuais);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetBounds(420, 90, 90, 28);
  // The decimal mark becomes a comma whichever key is used: typing 12.5 gives 12,5. Other keys
  // pass unchanged.
  for (TEdit* e : {Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11})
    e->OnKeyPress = [](TObject*, wchar_t& key) {
      if (key == L'.' || key == L',') key = L',';
    };
  auto* fonte = new TDataSource(this, "DataSource2");
  // The lower grid shows the work table itself, so it lists the products the next run will cover.
  fonte->SetDataSet(TbReajusteProdutos);
  DBGrid2 = new TDBGrid(this, "DBGrid2", this);
  DBGrid2->SetAlign(alClient);
  DBGrid2->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid2->SetDataSource(fonte);
  for (auto [campo, titulo] :
       {std::pair{"CodProduto", "Código do Produto"}, {"ValorBrutoUnit", "R$ Bruto"}, {"AliquotaDescReaj", "Desc. %"},
        {"AliquotaIPIReaj", "IPI %"}, {"AliquotaOAcresReaj", "Outros Acres. %"}, {"AliquotaIVAReaj", "IVA %"},
        {"PrecoCompra", "R$ Compra"}, {"MarkupAtacado", "Markup Atac."}, {"PrecoAtacado", "R$ Atacado"},
        {"MarkupVarejo", "Markup Var."}, {"PrecoVarejo", "R$ Varejo"}}) {
    TColumn* c = DBGrid2->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = 88;
  }

  SpeedButton1->OnClick = [this](TObject*) {
    // The wait window shows while it works, the refusal included.
    core::TEsperaScope espera;
    if (Edit1->Text().empty() || Edit2->Text().empty()) {
      ShowMessage("É necessário selecionar um intervalo de produtos!");
      return;
    }
    // The boxes are emptied only once the selection has returned; if it throws, the typed range
    // stays.
    CadProdutosReajusteCrud::SelecionarIntervalo();
    Edit1->Clear();
    Edit2->Clear();
  };
  SpeedButton2->OnClick = [](TObject*) { CadProdutosReajusteCrud::ProximoGrupo(); };
  SpeedButton3->OnClick = [](TObject*) { CadProdutosReajusteCrud::GrupoAnterior(); };
  SpeedButton4->OnClick = [this](TObject*) {
    // A group without products gives a row of empty codes, which the run
    // finds no product for.
    if (!ZQuery2->Active()) return;
    // EscolheProduto appends without looking for duplicates, so the check belongs to its callers:
    // here for a single product, in SelecionarIntervalo for a range. Both codes are compared,
    // since the same product code may occur in another group.
    if (TbReajusteProdutos->Locate("CodGrupo;CodProduto", {ZQuery2->FieldByName("CodGrupo")->AsString(),
                                                           ZQuery2->FieldByName("CodProduto")->AsString()})) {
      ShowMessage("Este produto já foi selecionado!");
      return;
    }
    CadProdutosReajusteCrud::SelecionarProduto();
  };
  // An empty selection is ignored. The message and the reset come only after AplicarReajuste
  // returns, so an exception leaves the selection and rates on screen. After a good run the work
  // table is empty, and a second click does not raise the prices again.
  BitBtn1->OnClick = [this](TObject*) {
    if (!TbReajusteProdutos->Active() || TbReajusteProdutos->IsEmpty()) return;
    CadProdutosReajusteCrud::AplicarReajuste();
    ShowMessage("Reajuste realizado com sucesso!");
    Reinicia();
  };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key != VK_F7) return;
    // Zero marks the key as handled, so the focused control does not receive it too.
    key = 0;
    Reinicia();
  };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    CentraAcimaDoMeio(this);
  };
  OnShow = [this](TObject*) { Reinicia(); };
  OnClose = [](TObject*, TCloseAction&) { CadProdutosReajusteCrud::EncerrarReajuste(); };
  Created();
}

void TCadProdutosReajusteForm1::Reinicia() {
  // The rows are deleted through a separate query, behind the table's back, so the table is closed
  // and opened again to drop the rows it had loaded.
  MD_SQLite->Query1->Close();
  MD_SQLite->Query1->SQL = "DELETE FROM ReajusteProdutos";
  MD_SQLite->Query1->ExecSQL();
  TbReajusteProdutos->Close();
  TbReajusteProdutos->Open();
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11}) e->Clear();
  Label3->SetCaption("");
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  // Comes after the label is blanked, because MostraGrupo, called from there, writes the group
  // name back.
  CadProdutosReajusteCrud::PrepararReajuste();
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

// With no groups at all, no field is read and the code is taken as "". ZQuery2 is still reopened,
// so it is active whichever case applies.
void TCadProdutosReajusteForm1::MostraGrupo() {
  const std::string g = ZTbCadGrupos->IsEmpty() ? "" : ZTbCadGrupos->FieldByName("CodGrupo")->AsString();
  Label3->SetCaption(ZTbCadGrupos->IsEmpty() ? "" : ZTbCadGrupos->FieldByName("Grupo")->AsString());
  sql::Reabre(*ZQuery2, "SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0", {g});
}

// The product's snapshot row in the chosen products.
static void EscolheProduto(const db::Dataset& p) {
  // Takes any dataset positioned on a CadProdutos row, which lets ZQuery1 and ZQuery2 share it.
  // The caller must have ruled out a duplicate.
  TCadProdutosReajusteForm1& f = *CadProdutosReajusteForm1;
  // The row's own codes (a leading blank is part of the code).
  const std::string g = p.FieldByName("CodGrupo")->AsString(), c = p.FieldByName("CodProduto")->AsString();
  auto comp = sql::Abre("SELECT * FROM CadProdutosComp WHERE CodGrupo = :Par0 and CodProduto = :Par1", {g, c});
  auto fisc = sql::Abre("SELECT AliquotaIVAVenda FROM CadProdutosFiscal WHERE CodGrupo = :Par0 and CodProduto = :Par1",
                        {g, c});
  db::Table& t = *f.TbReajusteProdutos;
  t.Append();
  t.FieldByName("CodGrupo")->SetAsString(g);
  t.FieldByName("CodProduto")->SetAsString(c);
  // These four come from the product row; discounts, IPI, surcharges and markups come from
  // CadProdutosComp. A product lacking that row is still chosen, with those columns left unset.
  for (const char* campo : {"ValorBrutoUnit", "PrecoCompra", "PrecoAtacado", "PrecoVarejo"})
    t.FieldByName(campo)->SetValue(p.FieldByName(campo)->AsVariant());
  if (!comp->IsEmpty())
    for (const char* campo : {"AliquotaDescReaj", "AliquotaIPIReaj", "AliquotaOAcresReaj", "MarkupAtacado", "MarkupVarejo"})
      t.FieldByName(campo)->SetValue(comp->FieldByName(campo)->AsVariant());
  // The column changes name on the way: AliquotaIVAVenda, the only field selected, fills
  // AliquotaIVAReaj.
  if (!fisc->IsEmpty()) t.FieldByName("AliquotaIVAReaj")->SetValue(fisc->Fields(0)->AsVariant());
  t.Post();
}

namespace CadProdutosReajusteCrud {

// Safe to repeat: the group query is opened only if closed, so its position survives, while the
// product grid is reread each time.
void PrepararReajuste() {
  TCadProdutosReajusteForm1& f = *CadProdutosReajusteForm1;
  f.ZQuery1->Close();
  // F7 and a run keep the group being browsed.
  if (!f.ZTbCadGrupos->Active()) f.ZTbCadGrupos->Open();
  f.MostraGrupo();
}

// At the end the group stays where it is, but its products are reread all the same. GrupoAnterior
// mirrors this at the beginning.
void ProximoGrupo() {
  TCadProdutosReajusteForm1& f = *CadProdutosReajusteForm1;
  if (f.ZTbCadGrupos->Eof())
    core::TToastMsg::AvisoAvancarVoltar("Fim do Arquivo...");
  else
    f.ZTbCadGrupos->Next();
  f.MostraGrupo();
}

void GrupoAnterior() {
  TCadProdutosReajusteForm1& f = *CadProdutosReajusteForm1;
  if (f.ZTbCadGrupos->Bof())
    core::TToastMsg::AvisoAvancarVoltar("Início do Arquivo...");
  else
    f.ZTbCadGrupos->Prior();
  f.MostraGrupo();
}

// Both ends are included and the group is not looked at, so a code found in several groups is
// taken from each. After 0001 to 0010, asking for 0005 to 0015 adds only 0011 to 0015. A reversed
// range finds nothing.
void SelecionarIntervalo() {
  TCadProdutosReajusteForm1& f = *CadProdutosReajusteForm1;
  db::Query& q = *f.ZQuery1;
  sql::Reabre(q, "SELECT * FROM CadProdutos WHERE (CodProduto) >= :Par0 and (CodProduto) <= :Par1",
              {f.Edit1->Text(), f.Edit2->Text()});
  for (q.First(); !q.Eof(); q.Next()) {
    QCoreApplication::processEvents();
    const std::string g = q.FieldByName("CodGrupo")->AsString(), p = q.FieldByName("CodProduto")->AsString();
    if (!f.TbReajusteProdutos->Locate("CodGrupo;CodProduto", {g, p})) EscolheProduto(q);
  }
}

// Needs ZQuery2 open on the wanted row and makes no duplicate check; the button handler does both
// tests first.
void SelecionarProduto() { EscolheProduto(*CadProdutosReajusteForm1->ZQuery2); }

void AplicarReajuste() {
  TCadProdutosReajusteForm1& f = *CadProdutosReajusteForm1;
  db::Table& t = *f.TbReajusteProdutos;
  std::vector<ProdutoReajuste> produtos;
  // Only the two codes of each row are collected. The prices and rates shown in the grid are not
  // handed to the run.
  for (t.First(); !t.Eof(); t.Next())
    produtos.push_back({t.FieldByName("CodGrupo")->AsString(), t.FieldByName("CodProduto")->AsString()});
  // The texts fill the members of PercentuaisReajuste by position, Edit3 to Edit11, so their order
  // must match the struct. They go over as typed, without any conversion here.
  PercentuaisReajuste p{f.Edit3->Text(), f.Edit4->Text(), f.Edit5->Text(),  f.Edit6->Text(), f.Edit7->Text(),
                        f.Edit8->Text(), f.Edit9->Text(), f.Edit10->Text(), f.Edit11->Text()};
  // With neither button chosen, which is how Reinicia leaves them, the run gets Nenhuma.
  p.aquisicao = f.RadioButton1->Checked()   ? PercentuaisReajuste::Aquisicao::Dentro
                : f.RadioButton2->Checked() ? PercentuaisReajuste::Aquisicao::Fora
                                            : PercentuaisReajuste::Aquisicao::Nenhuma;
  AplicaReajuste(*MD->ZConnection1, produtos, p);
}

// Does nothing when no form exists. ZTbCadGrupos stays open on purpose of position: showing the
// same form again returns to the group last browsed. The work table is closed but not emptied;
// Reinicia deletes its rows at the next showing.
void EncerrarReajuste() {
  TCadProdutosReajusteForm1* f = CadProdutosReajusteForm1;
  if (!f) return;
  for (db::Query* q : {f->ZQuery1, f->ZQuery2}) {
    q->Close();
    q->SQL = "";
  }
  if (f->TbReajusteProdutos) f->TbReajusteProdutos->Close();
}

}  // namespace CadProdutosReajusteCrud

}  // namespace quinvo::products
