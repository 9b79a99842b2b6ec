/*
 * Edits the print details of the new layout and works out what its preview shows. Showing the form
 * copies the settings row into the boxes and saving writes them back, while the preview takes the
 * boxes as they stand, so unsaved texts and colours can be tried. MontaPreviaLeiauteNovo does the
 * working out from one structure of inputs, without touching the dialog, and the preview button
 * turns its result into the request for the print preview. The shared table has to be open before
 * the form is shown or saved, since nothing here opens it.
 */
#include "sales/entry/forms/vendas_customizacao_det_imp_form.h"

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <filesystem>
#include <memory>

#include "core/company/company_logos.h"
#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "sales/common/sale_slots.h"
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/os/paths.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/entry/forms/color_text.h"
#include "sales/entry/forms/dialog_frame.h"
#include "sales/entry/forms/vendas_customizacao_form.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

// ---- colour box ---------------------------------------------------------------

namespace {
// Gives item `k` a small coloured square as its icon. ColorToRGB comes first because a colour may
// be a system colour, whose bytes are not red, green and blue. A null widget or an index out of
// range is ignored.
void Amostra(QComboBox* q, int k, TColor cor) {
  if (!q || k < 0 || k >= q->count()) return;
  const TColor rgb = ColorToRGB(cor);
  QPixmap p(12, 12);
  p.fill(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
  q->setItemIcon(k, QIcon(p));
}
}  // namespace

TColorBox::TColorBox(TComponent* owner, std::string_view name, TWinControl* parent) : TComboBox(owner, name, parent) {
  SetStyle(csDropDownList);
  for (const CorNomeada& c : CoresNomeadas()) Items().Add(c.nome);
  // Item `k` of the box is taken to be entry `k` of CoresNomeadas(), so the box must keep the
  // order in which the names were added.
  for (size_t k = 0; k < CoresNomeadas().size(); ++k) Amostra(Combo(), static_cast<int>(k), CoresNomeadas()[k].cor);
}

// Goes by the text and not the index, so an item added by SetSelected is converted back like a
// named one. An empty box gives black.
TColor TColorBox::Selected() const {
  const std::string t = Text();
  return t.empty() ? clBlack : TextoParaCor(t);
}

// A colour that is not listed yet is added under its text and given its square. Choosing it again
// finds that item, so it is not added twice.
void TColorBox::SetSelected(TColor cor) {
  const std::string t = CorParaTexto(cor);
  int k = Items().IndexOf(t);
  if (k < 0) {
    k = Items().Add(t);
    SetItemIndex(k);
    Amostra(Combo(), k, cor);
    return;
  }
  SetItemIndex(k);
}

// ---- preview content ------------------------------------------------------------

namespace {

// Field `n` of a settings string, counted from 1, with "|" between the fields.
std::string Campo(int n, const std::string& texto) { return ExtraiCampo(n, "|", texto); }

// Builds the number format from a count of decimals: "3" gives "###,##0.000". A count below 1 is
// raised to 1, so "0" gives "###,##0.0" and the mask does not end in a bare point.
std::string Mascara(const std::string& campo) {
  const auto n = convert::TryParseInteger(text::Trim(campo));
  if (!n) throw Exception(convert::InvalidValueMessage(campo, convert::Expected::Integer));
  return "###,##0." + std::string(static_cast<size_t>(*n < 1 ? 1 : *n), '0');
}

// A ";" in a text stands for a line break, so "a;b" takes two lines.
std::string Linhas(std::string s) {
  for (char& c : s)
    if (c == ';') c = '\n';
  return s;
}

// Takes off tabs and line breaks as well as blanks, so the line break that ends a memo is not
// stored.
std::string AparaTudo(std::string_view s) { return text::Trim(text::TrimView(s, " \t\r\n")); }

}  // namespace

PreviaLeiauteNovo MontaPreviaLeiauteNovo(const EntradaPreviaLeiauteNovo& e) {
  PreviaLeiauteNovo p;
  p.retrato = e.formato == "RETRATO" || e.formato.empty();
  p.paisagem = e.formato == "PAISAGEM";
  // An unknown format leaves before the settings fields are read, so nothing is converted and both
  // flags stay false. An empty format has already counted as portrait.
  if (!p.retrato && !p.paisagem) return p;
  const std::string& emp = e.texto_empresa;
  // An empty field 26 means no logo. The fixed file is looked for only after the callback has run,
  // because the callback is what may create it. exists() is given an error code so that a file
  // system error reads as a missing file and does not throw.
  if (const std::string logo = Campo(26, emp); !logo.empty()) {
    std::error_code erro;
    const auto proprio = paths::Resolve(logo);
    const auto fixo = paths::Resolve("C:\\Quinvo\\Imagens\\LogoOrcPed.jpg");
    if (std::filesystem::exists(proprio, erro)) {
      p.logo = proprio.string();
    } else {
      if (e.gravar_logos) e.gravar_logos();
      if (std::filesystem::exists(fixo, erro)) p.logo = fixo.string();
    }
  }
  p.razao_social = Campo(2, emp);
  std::string end = "End.: " + Campo(12, emp) + ", " + Campo(13, emp) + "\n";
  if (!Campo(14, emp).empty()) end += "Compl.: " + Campo(14, emp) + "\n";
  end += Campo(15, emp) + " - " + Campo(10, emp) + " - " + Campo(8, emp) + " - " + "CEP: " + Campo(16, emp);
  if (!Campo(18, emp).empty()) end += "\nFONE: (" + Campo(17, emp) + ") " + Campo(18, emp);
  if (!Campo(20, emp).empty()) end += " / (" + Campo(19, emp) + ") " + Campo(20, emp) + "\n";
  end += "CNPJ: " + Campo(4, emp);
  if (!Campo(5, emp).empty()) end += " - Insc. Estadual: " + Campo(5, emp);
  p.endereco = end;
  const std::string& cust = e.texto_customizacao;
  p.mascara_qtde = Mascara(Campo(24, cust));
  p.mascara_unit = Mascara(Campo(25, cust));
  p.mascara_total = Mascara(Campo(26, cust));
  // Any other value of field 15 keeps the structure's default heading, "CÓDIGO".
  if (Campo(15, cust) == "CÓD. PRODUTO") p.coluna1 = "CÓD. PRODUTO";
  if (Campo(15, cust) == "NCM") p.coluna1 = "NCM/SH";
  p.cor_fundo_itens = e.cor_fundo;
  p.cor_letras_itens = e.cor_letras;
  if (!e.dados_bancarios.empty()) {
    p.rotulo_bancario = "Dados Bancários";
    p.dados_bancarios = Linhas(e.dados_bancarios);
  }
  // A block keeps its place: an empty text leaves a gap and does not move the later blocks up. One
  // filled text is enough to ask for the closing band, but a title alone is not.
  for (size_t k = 0; k < 4; ++k) {
    if (e.textos[k].empty()) continue;
    p.consideracoes = true;
    p.blocos[k] = {e.titulos[k], Linhas(e.textos[k])};
  }
  return p;
}

namespace {

// TColor keeps red in the lowest byte and the report colour keeps it in the third, so pure red
// goes from 0x0000FF to 0xFF0000.
report::Rgb Rgb(TColor c) {
  const TColor v = ColorToRGB(c);
  return static_cast<report::Rgb>((GetRValue(v) << 16) | (GetGValue(v) << 8) | GetBValue(v));
}

}  // namespace


namespace {

db::Table& Tabela() { return *MD_Tb->ZTbCustomizacao; }

// In the same order as `valores` in SpeedButton1Click, which pairs the two by index. A column
// added here needs its control at the same place there.
constexpr const char* kColunasTexto[] = {"DadosBancariosPedDetImp", "RotuloConsidFinais1", "DetImpConsidFinais1",
                                         "RotuloConsidFinais2",     "DetImpConsidFinais2", "RotuloConsidFinais3",
                                         "DetImpConsidFinais3",     "RotuloConsidFinais4", "DetImpConsidFinais4"};

}  // namespace

// ---- the dialog -------------------------------------------------------------------

TVendasCustomizacaoDetImpForm1::TVendasCustomizacaoDetImpForm1(TComponent* owner)
    : TForm(owner, "VendasCustomizacaoDetImpForm1", "Detalhes da Impressão") {
  VendasCustomizacaoDetImpForm1 = this;
  SetGlobal(VendasCustomizacaoDetImpForm1);
  const DialogFrame moldura = MontaDialogo(this, "Detalhes da Impressão", 760, 600);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  TPanel* c = moldura.Corpo;
  int rotulo = 1;
  auto legenda = [&](int x, int y, int largura, const char* texto) {
    auto* l = new TLabel(this, "Label" + std::to_string(rotulo++), c);
    l->SetBounds(x, y, largura, 16);
    l->SetCaption(texto);
  };
  legenda(10, 8, 740, "Dados Bancários");
  Memo1 = new TMemo(this, "Memo1", c);
  Memo1->SetBounds(10, 26, 740, 70);
  const char* titulos[] = {"Confirmação do Pedido", "Cancelamento do Pedido", "Garantia", "Assistência Técnica"};
  TEdit** edits[] = {&LabeledEdit1, &LabeledEdit2, &LabeledEdit3, &LabeledEdit4};
  TMemo** memos[] = {&Memo2, &Memo3, &Memo4, &Memo5};
  // Places the four title and text pairs two by two; k = 3 lands at x = 385, y = 286. The memo
  // numbers run one ahead of the titles because Memo1 holds the bank data, so LabeledEdit3 goes
  // with Memo4.
  for (int k = 0; k < 4; ++k) {
    const int x = 10 + (k % 2) * 375;
    const int y = 106 + (k / 2) * 180;
    const std::string n = std::to_string(k + 1);
    legenda(x, y, 365, ("Título do Rótulo " + n).c_str());
    *edits[k] = new TEdit(this, "LabeledEdit" + n, c);
    (*edits[k])->SetBounds(x, y + 18, 365, 22);
    (*edits[k])->SetText(titulos[k]);
    legenda(x, y + 46, 365, ("Detalhes de Impressão do Rótulo " + n + " (Limite de 5 linhas)").c_str());
    *memos[k] = new TMemo(this, "Memo" + std::to_string(k + 2), c);
    (*memos[k])->SetBounds(x, y + 64, 365, 100);
  }
  legenda(10, 470, 240, "Cor Detalhamento dos Itens");
  ColorBox1 = new TColorBox(this, "ColorBox1", c);
  ColorBox1->SetBounds(10, 488, 240, 22);
  legenda(260, 470, 240, "Cor das Letras dos Itens");
  ColorBox2 = new TColorBox(this, "ColorBox2", c);
  ColorBox2->SetBounds(260, 488, 240, 22);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", c);
  SpeedButton2->SetBounds(510, 528, 115, 32);
  SpeedButton2->SetCaption("Preview");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", c);
  SpeedButton1->SetBounds(635, 528, 115, 32);
  SpeedButton1->SetCaption("Gravar");
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    db::Table& t = Tabela();
    // Without a row the titles set by the constructor stay as suggestions. With a row its values
    // replace them, even where a column is empty.
    if (t.IsEmpty()) return;
    auto texto = [&t](const char* coluna) {
      const db::Field* f = t.FieldByName(coluna);
      return f->IsNull() ? std::string() : f->AsString();
    };
    Memo1->SetText(texto("DadosBancariosPedDetImp"));
    LabeledEdit1->SetText(texto("RotuloConsidFinais1"));
    Memo2->SetText(texto("DetImpConsidFinais1"));
    LabeledEdit2->SetText(texto("RotuloConsidFinais2"));
    Memo3->SetText(texto("DetImpConsidFinais2"));
    LabeledEdit3->SetText(texto("RotuloConsidFinais3"));
    Memo4->SetText(texto("DetImpConsidFinais3"));
    LabeledEdit4->SetText(texto("RotuloConsidFinais4"));
    Memo5->SetText(texto("DetImpConsidFinais4"));
    ColorBox1->SetSelected(TextoParaCor(texto("DetImpCorDetItens")));
    ColorBox2->SetSelected(TextoParaCor(texto("DetImpCorLetrasItens")));
  };
  Created();
}

void TVendasCustomizacaoDetImpForm1::SpeedButton1Click(TObject*) {
  const std::string valores[] = {Memo1->Text(),        LabeledEdit1->Text(), Memo2->Text(),
                                 LabeledEdit2->Text(), Memo3->Text(),        LabeledEdit3->Text(),
                                 Memo4->Text(),        LabeledEdit4->Text(), Memo5->Text()};
  // Converted before Append or Edit, so an error in a colour's text cannot leave the row in edit
  // mode.
  const std::string cor1 = CorParaTexto(ColorBox1->Selected());
  const std::string cor2 = CorParaTexto(ColorBox2->Selected());
  db::Table& t = Tabela();
  if (t.IsEmpty())
    t.Append();
  else
    t.Edit();
  try {
    for (size_t k = 0; k < std::size(kColunasTexto); ++k)
      t.FieldByName(kColunasTexto[k])->SetAsString(AparaTudo(valores[k]));
    t.FieldByName("DetImpCorDetItens")->SetAsString(cor1);
    t.FieldByName("DetImpCorLetrasItens")->SetAsString(cor2);
    t.Post();
  } catch (...) {
    // Undoes the pending change before passing the error on. The success message is reached only
    // after a completed post.
    t.Cancel();
    throw;
  }
  core::TToastMsg::GravacaoSucesso();
}

PreviaLeiauteNovo TVendasCustomizacaoDetImpForm1::Previa() const {
  EntradaPreviaLeiauteNovo e;
  // Taken from the settings form as it stands, saved or not. Without that form the format is empty
  // and counts as portrait. The two settings strings below come from memory and do not follow
  // unsaved boxes.
  e.formato = VendasCustomizacaoForm1 ? VendasCustomizacaoForm1->ComboBox2->Text() : std::string();
  e.texto_empresa = TextoEmpresa;
  e.texto_customizacao = vendas::TextoCustomizacao;
  e.dados_bancarios = Memo1->Text();
  e.titulos = {LabeledEdit1->Text(), LabeledEdit2->Text(), LabeledEdit3->Text(), LabeledEdit4->Text()};
  e.textos = {Memo2->Text(), Memo3->Text(), Memo4->Text(), Memo5->Text()};
  e.cor_fundo = ColorBox1->Selected();
  e.cor_letras = ColorBox2->Selected();
  // MD is tested when the callback runs; without it nothing is written, and a logo appears only if
  // the fixed file is already there.
  e.gravar_logos = [] {
    if (MD) GravarLogosEmpresa(*MD->ZConnection1, CodEmpresaAtual, Campo(25, TextoEmpresa), Campo(26, TextoEmpresa));
  };
  return MontaPreviaLeiauteNovo(e);
}

void TVendasCustomizacaoDetImpForm1::SpeedButton2Click(TObject*) {
  const PreviaLeiauteNovo p = Previa();
  // The order prints' own new layout, in the shared print preview.
  vendas::PreviaImpressaoNova v;
  v.texto_empresa = TextoEmpresa;
  v.logo = p.logo;
  v.coluna1 = p.coluna1;
  v.mascara_qtde = p.mascara_qtde;
  v.mascara_unit = p.mascara_unit;
  v.mascara_total = p.mascara_total;
  // The bank data and the blocks go out as typed, with any ";" still in them. Only the logo, the
  // first column, the masks and the orientation come from the worked out content.
  v.dados_bancarios = Memo1->Text();
  const std::pair<TEdit*, TMemo*> blocos[] = {
      {LabeledEdit1, Memo2}, {LabeledEdit2, Memo3}, {LabeledEdit3, Memo4}, {LabeledEdit4, Memo5}};
  for (const auto& [titulo, texto] : blocos) v.blocos.emplace_back(titulo->Text(), texto->Text());
  v.cor_fundo = Rgb(ColorBox1->Selected());
  v.cor_letras = Rgb(ColorBox2->Selected());
  // The two orientations exclude each other, so at most one pass shows a preview, and an unknown
  // format shows none.
  for (bool paisagem : {false, true}) {
    if (paisagem ? !p.paisagem : !p.retrato) continue;
    v.paisagem = paisagem;
    vendas::Chama(vendas::Slots().MostrarPreviaImpressaoNova, v);
  }
}

}  // namespace quinvo::sales::entry
