// The NF-e component's headers go before any Qt header (see md_comum.h).
#include "nfe/component/fisc_nfe.h"

#include "sped/books/forms/manut_forms.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "fiscal_module/forms/md_comum.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "sped/books/data/books_store.h"
#include "sped/books/efd_item.h"

namespace quinvo::sped::books {

using namespace quinvo::ui;

namespace {

// The menu's button asks the module registry for this same class name, so the two strings must
// stay equal.
const core::ModuleRegistration kManut{"TGerarSpedFISCALManutForm1",
                                      [](TComponent* o) { return new TGerarSpedFISCALManutForm1(o); }};
const core::ModuleRegistration kDetalhes{"TVendasEFDFISCALForm1",
                                         [](TComponent* o) { return new TVendasEFDFISCALForm1(o); }};

// Null while the data module does not exist; the callers then skip their database work.
db::Connection* Banco() { return MD ? MD->ZConnection1 : nullptr; }

// Puts the label at y and the box 18 pixels below it. The entries go in unsorted, because FormShow
// selects them by their position in the same list.
TComboBox* Lista(TComponent* o, TWinControl* pai, const std::string& nome, const std::string& rotulo,
                 const std::vector<std::string>& itens, int y) {
  auto* l = new TLabel(o, "Label" + nome, pai);
  l->SetBounds(16, y, 600, 16);
  l->SetCaption(rotulo);
  auto* c = new TComboBox(o, nome, pai);
  c->SetBounds(16, y + 18, 600, 24);
  for (const auto& i : itens) c->Items().Add(i);
  return c;
}

// A column the dataset lacks reads as an empty text instead of raising an error.
std::string Texto(db::Dataset& d, const char* campo) {
  db::Field* f = d.FindField(campo);
  return f ? text::Trim(f->AsString()) : std::string();
}

}  // namespace

// ---- "Detalhes do Item para EFD FISCAL" ----

TVendasEFDFISCALForm1::TVendasEFDFISCALForm1(TComponent* owner)
    : TFormSped(owner, "VendasEFDFISCALForm1", "Detalhes do Item para EFD FISCAL",
                "   Detalhes do Item para EFD FISCAL", 632, 290) {
  VendasEFDFISCALForm1 = this;
  SetGlobal(VendasEFDFISCALForm1);
  ComboBox1 = Lista(this, Panel1, "ComboBox1", "Tipo do Item (Bloco 0)", kItensTipoItemEfd, 10);
  ComboBox2 = Lista(this, Panel1, "ComboBox2", "Código da Situação Tributária Referente ao IPI (Bloco C)",
                    kItensCstIpiEfd, 62);
  ComboBox3 = Lista(this, Panel1, "ComboBox3", "Código da Situação Tributária Referente ao PIS (Bloco C)",
                    kItensCstPisCofinsEfd, 114);
  ComboBox4 = Lista(this, Panel1, "ComboBox4", "Código da Situação Tributária Referente ao COFINS (C)",
                    kItensCstPisCofinsEfd, 166);
  CheckBox1 = new TCheckBox(this, "CheckBox1", Panel1);
  CheckBox1->SetBounds(16, 222, 360, 22);
  CheckBox1->SetCaption("Houve movimentação física do estoque?");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(516, 248, 100, 30);
  SpeedButton1->SetCaption("OK");
  // The flag is set before Close, because EditaDetalhesEfdItem reads it once ShowModal has
  // returned. Closing from the title bar leaves the 0 that FormShow set, which counts as
  // cancelled.
  SpeedButton1->OnClick = [this](TObject*) {
    DialogoConfirmado = 1;
    Close();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

TVendasEFDFISCALForm1::~TVendasEFDFISCALForm1() {
  if (VendasEFDFISCALForm1 == this) VendasEFDFISCALForm1 = nullptr;
}

// Fills the dialog in stages: blank and disabled boxes, then the boxes the company's configuration
// allows, then the item's CFOP and ICMS situation, then the stored row of that pair. Each missing
// piece ends the method early and leaves the later stages blank.
void TVendasEFDFISCALForm1::FormShow() {
  DialogoConfirmado = 0;
  // Blanked and disabled before the first return, so without a connection no box keeps a choice
  // from an earlier showing.
  for (TComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) {
    c->SetItemIndex(-1);
    c->SetText("");
    c->SetEnabled(false);
  }
  CheckBox1->SetChecked(false);
  db::Connection* c = Banco();
  if (!c) return;
  const auto cfg = LeConfigSpedFiscal(*c, CodEmpresaAtual);
  // Field 2 of the stored block text holds "0" when Block 0 is chosen and field 3 holds "C" for
  // Block C, the same positions the configuration form reads. Without a configuration both are
  // false and the four boxes stay disabled.
  const bool bloco0 = cfg && ExtraiCampo(2, "|", cfg->BlocoSpedFiscal) == "0";
  const bool blocoC = cfg && ExtraiCampo(3, "|", cfg->BlocoSpedFiscal) == "C";
  ComboBox1->SetEnabled(bloco0);
  for (TComboBox* x : {ComboBox2, ComboBox3, ComboBox4}) x->SetEnabled(blocoC);
  CFOPItem.clear();
  CSTItem.clear();
  bool item = false;  // an origin that names the item's place: its pair, empty codes included
  // The tests run from left to right: the form must exist before its query is asked, and the query
  // must be open with a row before its fields are read.
  if (OrigemChamada == "GEDF" && GerarSpedFISCALManutForm1 && GerarSpedFISCALManutForm1->ZQuery2->Active() &&
      !GerarSpedFISCALManutForm1->ZQuery2->IsEmpty()) {
    CFOPItem = Texto(*GerarSpedFISCALManutForm1->ZQuery2, "CFOP");
    CSTItem = Texto(*GerarSpedFISCALManutForm1->ZQuery2, "SitTributaria");
    item = true;
  } else if (OrigemChamada == "VLP" && MD_SQLite && MD_SQLite->TbVendasItensTMP->Active() &&
             !MD_SQLite->TbVendasItensTMP->IsEmpty()) {
    CFOPItem = Texto(*MD_SQLite->TbVendasItensTMP, "CFOP");
    // The staged items keep the ICMS situation in CodSitTrib, while the sale's stored items call
    // it SitTributaria.
    CSTItem = Texto(*MD_SQLite->TbVendasItensTMP, "CodSitTrib");
    item = true;
  }
  if (!item) return;
  // The row is looked up by the pair alone, so two items with the same CFOP and ICMS situation
  // show and change the same details.
  const auto r = LeEfdFiscalItem(*c, CFOPItem, CSTItem);
  if (!r) return;
  if (bloco0) ComboBox1->SetItemIndex(IndiceTipoItem(r->TipoItem));
  if (blocoC) {
    // The stored code has to become a position first: IPI code 99 is the last entry of its list,
    // at position 13.
    ComboBox2->SetItemIndex(IndiceCstIpi(r->CSTIPI));
    ComboBox3->SetItemIndex(IndiceCstPis(r->CSTPIS));
    ComboBox4->SetItemIndex(IndiceCstCofins(r->CSTCofins));
  }
  // Anything but "S", an empty value included, counts as no physical movement.
  CheckBox1->SetChecked(text::Trim(r->MovFisica) == "S");
}

// A disabled box gives an empty code; an enabled one gives the code in front of its text, so "49 -
// Outras entradas" becomes "49". The values are matched by position and must follow the member
// order of EfdFiscalItem.
EfdFiscalItem TVendasEFDFISCALForm1::Escolhas() const {
  auto codigo = [](TComboBox* c) { return c->Enabled() ? CodigoDaLista(c->Text()) : std::string(); };
  return {CFOPItem, CSTItem,          codigo(ComboBox1), CheckBox1->Checked() ? "S" : "N",
          codigo(ComboBox2), codigo(ComboBox3), codigo(ComboBox4)};
}

// ---- "Editar e Incluir EFD Fiscal" ----

TGerarSpedFISCALManutForm1::TGerarSpedFISCALManutForm1(TComponent* owner)
    : TFormSped(owner, "GerarSpedFISCALManutForm1", "Editar e Incluir EFD Fiscal", "   Manutenção EFD Fiscal", 880,
                540) {
  // The details dialog finds the current item through this global when it is opened with "GEDF".
  GerarSpedFISCALManutForm1 = this;
  SetGlobal(GerarSpedFISCALManutForm1);
  auto* g = new TGroupBox(this, "GroupBox1", Panel1);
  g->SetBounds(16, 8, 420, 64);
  g->SetCaption("DATA BASE PARA A APURAÇÃO");
  auto* l1 = new TLabel(this, "Label1", g);
  l1->SetBounds(12, 18, 60, 16);
  l1->SetCaption("Início");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", g);
  MaskEdit1->SetBounds(12, 34, 110, 24);
  // The final "_" is the blank character of the mask, so an untouched box reads "__/__/____", the
  // text BitBtn1Click tests for. Changing the mask means changing that test.
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  auto* l2 = new TLabel(this, "Label2", g);
  l2->SetBounds(140, 18, 60, 16);
  l2->SetCaption("Fim");
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", g);
  MaskEdit2->SetBounds(140, 34, 110, 24);
  MaskEdit2->SetEditMask("!99/99/0000;1;_");
  BitBtn1 = new TBitBtn(this, "BitBtn1", g);
  BitBtn1->SetBounds(280, 30, 120, 28);
  BitBtn1->SetCaption("Localizar");
  ZQuery1 = std::make_unique<db::Query>(this, "ZQuery1");
  ZQuery2 = std::make_unique<db::Query>(this, "ZQuery2");
  if (db::Connection* c = Banco()) {
    ZQuery1->SetConnection(c);
    ZQuery2->SetConnection(c);
  }
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource2 = new db::DataSource(this, "DataSource2");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(16, 80, 846, 200);
  DBGrid1->SetOptions({dgEditing, dgTitles, dgColumnResize, dgColLines, dgRowLines, dgAlwaysShowSelection});
  DBGrid2 = new TDBGrid(this, "DBGrid2", Panel1);
  DBGrid2->SetBounds(16, 288, 846, 190);
  DBGrid2->SetOptions({dgEditing, dgTitles, dgColumnResize, dgColLines, dgRowLines, dgAlwaysShowSelection});
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(582, 490, 136, 32);
  SpeedButton1->SetCaption("Ajustar EFD");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", Panel1);
  SpeedButton2->SetBounds(726, 490, 136, 32);
  SpeedButton2->SetCaption("Carregar Produtos");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  // Another sale or a change of the sale's data: its items again.
  DataSource1->OnDataChange = [this](db::DataSource*, db::Field*) { SelecionaItens(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // The datasets are attached on showing, not in the constructor; the queries have no SQL until
  // the first search.
  OnShow = [this](TObject*) {
    DataSource1->SetDataSet(ZQuery1.get());
    DataSource2->SetDataSet(ZQuery2.get());
    DBGrid1->SetDataSource(DataSource1);
    DBGrid2->SetDataSource(DataSource2);
  };
  // The items close before the sales they belong to. SelecionaItens opens nothing once ZQuery1 is
  // inactive, so a late data change does not bring them back.
  OnClose = [this](TObject*, TCloseAction&) {
    ZQuery2->Close();
    ZQuery1->Close();
  };
  Created();
}

TGerarSpedFISCALManutForm1::~TGerarSpedFISCALManutForm1() {
  // The queries are members and are destroyed right after this body, while the grids and data
  // sources are owned by the form and go later. Unhooking them here keeps them from pointing at
  // destroyed datasets.
  DBGrid1->SetDataSource(nullptr);
  DBGrid2->SetDataSource(nullptr);
  DataSource1->SetDataSet(nullptr);
  DataSource2->SetDataSet(nullptr);
  if (GerarSpedFISCALManutForm1 == this) GerarSpedFISCALManutForm1 = nullptr;
}

void TGerarSpedFISCALManutForm1::BitBtn1Click() {
  // Only a wholly untouched box is caught here. A half-filled one such as "01/__/____" passes and
  // is left to the date conversion.
  if (MaskEdit1->EditText() == "__/__/____" || MaskEdit2->EditText() == "__/__/____") {
    ShowMessage("É necessário preencher o período de apuração!");
    return;
  }
  // The sales list closes first; a date that is none then stops the search
  // with the converter's error on the program's error display.
  ZQuery1->Close();
  const Date ini = DataDigitada(MaskEdit1->EditText());
  const Date fin = DataDigitada(MaskEdit2->EditText());
  ZQuery2->Close();
  // BETWEEN takes in both the first and the last day of the period.
  ZQuery1->SQL.SetText(
      "SELECT NUMEROVENDA, NUMEROCLI, CODEMPRESA, NOME, NUMEROPEDOS, NUMERONF, NUMERONFE, NUMERONFSE, NUMEROCTE, "
      "DATAEMISSAO, DATASAIDA, HORASAIDA, BASECALCICMS, TOTALICMS, BASECALCICMSSB, TOTALICMSSB, TOTALIPI, TOTALPIS, "
      "TOTALCOFINS, TOTALDESC, TOTALPROD, TOTALISS, ALIQUOTAISS, TOTALSERV, ALIQUOTAINSS, TOTALINSS, TOTALGERAL, "
      "VALORFRETE, VALORSEGURO, VALORODA, SITUACAO, STATUS, TIPONF, TOTALPISST, TOTALCOFINSST, IDPK FROM Vendas WHERE "
      "CodEmpresa = :Par0 AND DataEmissao BETWEEN :Par1 AND :Par2 AND Situacao IN ('NF', 'C', 'NFC') "
      "ORDER BY DataEmissao, NumeroVenda");
  ZQuery1->ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
  ZQuery1->ParamByName("Par1")->SetAsDate(ini);
  ZQuery1->ParamByName("Par2")->SetAsDate(fin);
  ZQuery1->Open();
  // Display only: two decimals in the grid, while the field values stay as read. A column that is
  // not found is skipped.
  for (const char* campo : {"TOTALICMS", "TOTALICMSSB", "TOTALIPI", "TOTALPIS", "TOTALCOFINS", "TOTALDESC", "TOTALPROD",
                            "TOTALSERV", "TOTALGERAL"})
    if (db::Field* fld = ZQuery1->FindField(campo)) fld->DisplayFormat = "0.00";
  // The row key: filled by the database, the key a changed row is written back by.
  if (db::Field* fld = ZQuery1->FindField("IDPK")) fld->ReadOnly = true;
  // SelecionaItens closes ZQuery2 before it opens it, so running it again after a data change has
  // already done so just reloads the same items.
  SelecionaItens();
}

void TGerarSpedFISCALManutForm1::SelecionaItens() {
  ZQuery2->Close();
  // With no sale to stand on, the item query stays closed; the item button tests for that before
  // it opens the dialog.
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  // The dialog later reads CFOP and SitTributaria from this row, so both columns have to remain in
  // the selection.
  ZQuery2->SQL.SetText("SELECT * FROM VendasItens WHERE NumeroVenda = :Par0 ORDER BY NumeroLanc");
  ZQuery2->ParamByName("Par0")->SetAsInteger(static_cast<int>(ZQuery1->FieldByName("NUMEROVENDA")->AsInteger()));
  ZQuery2->Open();
}

void TGerarSpedFISCALManutForm1::SpeedButton1Click() {
  if (!ZQuery2->Active() || ZQuery2->IsEmpty()) return;
  EditaDetalhesEfdItem("GEDF");
}

bool EditaDetalhesEfdItem(const std::string& origem) {
  db::Connection* c = Banco();
  if (!c) return false;
  // Must be set before ShowModal, because the dialog's FormShow decides from it where the item
  // comes from.
  OrigemChamada = origem;
  std::unique_ptr<TVendasEFDFISCALForm1> d(new TVendasEFDFISCALForm1(nullptr));
  d->ShowModal();
  if (DialogoConfirmado != 1) return false;
  // The choices are read from the boxes while the dialog object still exists; it is freed when the
  // function returns.
  GravaEfdFiscalItem(*c, d->Escolhas());
  return true;
}

void TGerarSpedFISCALManutForm1::SpeedButton2Click() {
  db::Connection* c = Banco();
  if (!c || !ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  const int venda = static_cast<int>(ZQuery1->FieldByName("NUMEROVENDA")->AsInteger());
  const Date emissao = ZQuery1->FieldByName("DATAEMISSAO")->AsDate();
  // A failure of the rebuild (its writes undone) reaches the program's
  // error display; the item list is selected again only after a rebuild.
  switch (RecompoeVenda(*c, *CriaMD_Comum(Application)->FiscNFe1, venda, emissao, CodEmpresaAtual, TextoEmpresa)) {
    // A sale without a key ends quietly: no message, and the item list stays as it is.
    case Recomposicao::SemChave: return;
    case Recomposicao::XmlNaoEncontrado: ShowMessage("XML não encontrado!"); return;
    case Recomposicao::Recomposta: break;
  }
  // Only the items are read again; the sales grid keeps the rows of the last search.
  SelecionaItens();
}

}  // namespace quinvo::sped::books
