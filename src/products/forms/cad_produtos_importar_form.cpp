/*
 * Lets the user pick a spreadsheet or a semicolon-separated file and imports products from it,
 * leaving out the fields ticked in the form. The boxes are generated from kCaixas, and their
 * captions double as the field keys given to the import. The button handler reads the file, passes
 * rows and options to ImportaProdutos, and shows progress in Label1 through a callback. Reinicia
 * then prepares the form for another run, as it also does on each showing.
 */
#include "products/forms/cad_produtos_importar_form.h"

#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "products/data/importacao_produtos.h"

namespace quinvo::products {

using namespace quinvo::ui;

namespace {

// Constructed during static initialisation, it pairs the class name with a factory, so the form
// can be created without its caller including this header.
const core::ModuleRegistration kRegistro{"TCadProdutosImportarForm1",
                                         [](TComponent* o) -> TForm* { return new TCadProdutosImportarForm1(o); }};

// A caption is also the key inserted in nao_importar and the text compared in Reinicia, so
// rewording one changes behaviour, not just the display.
const char* const kCaixas[] = {
    "Descrição",          "CodBarras",         "Unidade",          "QtdeMinima",         "QtdeAtual",
    "ValorBrutoUnit",     "PrecoAtacado",      "PrecoVarejo",      "PrecoCompra",        "CodSitTrib",
    "NCM",                "modBC_NFe",         "modBCST_NFe",      "AliquotaIPIVenda",   "AliquotaICMSVenda",
    "AliquotaIVAVenda",   "AliquotaICMSRedVenda", "AliquotaICMSComp", "AliquotaIPIComp",  "AliquotaIVAComp",
    "ValorICMSRedAntComp", "Aquisicao",        "AliquotaDescReaj", "AliquotaIPIReaj",    "AliquotaOAcresReaj",
    "MarkupAtacado",      "MarkupVarejo",      "Localizacao",      "Baixar"};

// The column order shown to the user in Memo1. It has 32 names: CodGrupo, Grupo and CodProduto,
// which have no box and so cannot be left out, followed by the 29 fields of kCaixas in the same
// order.
constexpr const char* kCampos =
    "CodGrupo|Grupo|CodProduto|Descricao|CodBarras|Unidade|QtdeMinima|QtdeAtual|ValorBrutoUnit|PrecoAtacado|"
    "PrecoVarejo|PrecoCompra|CodSitTrib|NCM|modBC_NFe|modBCST_NFe|AliquotaIPIVenda|AliquotaICMSVenda|AliquotaIVAVenda|"
    "AliquotaICMSRedVenda|AliquotaICMSComp|AliquotaIPIComp|AliquotaIVAComp|ValorICMSRedAntComp|Aquisicao|"
    "AliquotaDescReaj|AliquotaIPIReaj|AliquotaOAcresReaj|MarkupAtacado|MarkupVarejo|Localizacao|Baixar";

}  // namespace

TCadProdutosImportarForm1::TCadProdutosImportarForm1(TComponent* owner)
    : TForm(owner, "CadProdutosImportarForm1", "Importação de Produtos") {
  SetGlobal(CadProdutosImportarForm1);
  CadProdutosImportarForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(980, 560);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Importação de Produtos", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  if (bar.PanelClose) bar.PanelClose->SetVisible(false);  // shown inside the product menu
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  Memo1 = new TMemo(this, "Memo1", corpo);
  Memo1->SetBounds(8, 8, 960, 150);
  Memo1->SetReadOnly(true);
  Memo1->SetText(std::string("A importação de dados deverá seguir os seguintes passos:\n\n1° - Manter apenas uma planilha "
                             "ativa;\n\n2° - Os campos do arquivo de origem deverão seguir na integra a ordem da primeira "
                             "linha:\n\n") +
                 kCampos +
                 "\n\n3° - Feche o arquivo no programa de planilhas antes de clicar no botão IMPORTAR DADOS.");
  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(8, 164, 960, 250);
  GroupBox1->SetCaption("NÃO IMPORTAR");
  int i = 0;
  for (const char* c : kCaixas) {
    auto* b = new TCheckBox(this, "CheckBox" + std::to_string(i + 1), GroupBox1);
    b->SetCaption(c);
    // Five boxes per row, filled left to right. The last one, i = 28, falls in column 3 of row 5,
    // at x = 580 and y = 192, so it still fits the 250 of the group box.
    b->SetBounds(10 + (i % 5) * 190, 22 + (i / 5) * 34, 180, 22);
    NaoImportar.push_back(b);
    ++i;
  }
  RadioButton1 = new TRadioButton(this, "RadioButton1", corpo);
  RadioButton1->SetCaption("Importar arquivo XLS");
  RadioButton1->SetBounds(10, 424, 200, 22);
  RadioButton2 = new TRadioButton(this, "RadioButton2", corpo);
  RadioButton2->SetCaption("Importar arquivo CSV (;)");
  RadioButton2->SetBounds(220, 424, 200, 22);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetCaption("Importar Dados");
  SpeedButton1->SetBounds(830, 420, 130, 30);
  Label1 = new TLabel(this, "Label1", corpo);
  Label1->SetBounds(10, 460, 900, 18);
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  SpeedButton1->OnClick = [this](TObject*) {
    // A file type is required first because it decides the dialog filter, how the file is read and
    // the first line to import.
    if (!RadioButton1->Checked() && !RadioButton2->Checked()) {
      ShowMessage("É necessário selecionar um tipo de importação!");
      return;
    }
    const bool planilha = RadioButton1->Checked();
    OpenDialog1->Filter = planilha ? "*.xls|*.xls;*.xlsx" : "*.csv|*.csv;*.txt";
    if (!OpenDialog1->Execute()) return;
    OpcoesImportacao o;
    for (TCheckBox* b : NaoImportar)
      if (b->Checked()) o.nao_importar.insert(b->Caption());
    o.primeira_linha = planilha ? 2 : 1;
    // The callback captures this and writes to Label1 while the import runs, so the form must stay
    // alive until ImportaProdutos returns.
    o.progresso = [this](int n, const std::string& g, const std::string& p) {
      Label1->SetCaption("Linha: " + std::to_string(n) + " | Cód. Grupo: " + g + " | Cód. Produto: " + p);
    };
    {
      // The wait display ends with this block, before the closing message. If an exception escapes
      // the import, the block still ends it, but Reinicia and the message are skipped and the
      // ticked boxes stay as they were.
      core::TEsperaScope espera;
      ImportaProdutos(LeArquivoImportacao(OpenDialog1->FileName, planilha), o);
    }
    Reinicia();
    ShowMessage("Fim da importação!");
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Reinicia(); };
  Created();
}

void TCadProdutosImportarForm1::Reinicia() {
  Label1->SetCaption("");
  for (TCheckBox* b : NaoImportar) {
    const std::string c = b->Caption();
    // These three boxes keep the state the user left them in, while the others are cleared. After
    // an import with NCM and QtdeAtual ticked, for instance, only QtdeAtual is still ticked for
    // the next one.
    if (c != "QtdeMinima" && c != "QtdeAtual" && c != "PrecoAtacado") b->SetChecked(false);
  }
}

}  // namespace quinvo::products
