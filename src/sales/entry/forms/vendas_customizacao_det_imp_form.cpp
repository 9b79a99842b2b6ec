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
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/os/paths.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "sales/common/customization.h"
#include "sales/entry/forms/color_text.h"
#include "sales/entry/forms/dialog_frame.h"
#include "sales/entry/forms/vendas_customizacao_form.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

// ---- colour box ---------------------------------------------------------------

namespace {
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
  for (size_t k = 0; k < CoresNomeadas().size(); ++k) Amostra(Combo(), static_cast<int>(k), CoresNomeadas()[k].cor);
}

TColor TColorBox::Selected() const {
  const std::string t = Text();
  return t.empty() ? clBlack : TextoParaCor(t);
}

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

std::string Campo(int n, const std::string& texto) { return ExtraiCampo(n, "|", texto); }

std::string Mascara(const std::string& campo) {
  const auto n = convert::TryParseInteger(text::Trim(campo));
  if (!n) throw Exception(convert::InvalidValueMessage(campo, convert::Expected::Integer));
  return "###,##0." + std::string(static_cast<size_t>(*n < 1 ? 1 : *n), '0');
}

std::string Linhas(std::string s) {
  for (char& c : s)
    if (c == ';') c = '\n';
  return s;
}

std::string AparaTudo(std::string_view s) { return text::Trim(text::TrimView(s, " \t\r\n")); }

}  // namespace

PreviaLeiauteNovo MontaPreviaLeiauteNovo(const EntradaPreviaLeiauteNovo& e) {
  PreviaLeiauteNovo p;
  p.retrato = e.formato == "RETRATO" || e.formato.empty();
  p.paisagem = e.formato == "PAISAGEM";
  if (!p.retrato && !p.paisagem) return p;
  const std::string& emp = e.texto_empresa;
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
  if (Campo(15, cust) == "CÓD. PRODUTO") p.coluna1 = "CÓD. PRODUTO";
  if (Campo(15, cust) == "NCM") p.coluna1 = "NCM/SH";
  p.cor_fundo_itens = e.cor_fundo;
  p.cor_letras_itens = e.cor_letras;
  if (!e.dados_bancarios.empty()) {
    p.rotulo_bancario = "Dados Bancários";
    p.dados_bancarios = Linhas(e.dados_bancarios);
  }
  for (size_t k = 0; k < 4; ++k) {
    if (e.textos[k].empty()) continue;
    p.consideracoes = true;
    p.blocos[k] = {e.titulos[k], Linhas(e.textos[k])};
  }
  return p;
}

namespace {

report::Rgb Rgb(TColor c) {
  const TColor v = ColorToRGB(c);
  return static_cast<report::Rgb>((GetRValue(v) << 16) | (GetGValue(v) << 8) | GetBValue(v));
}

}  // namespace

// The new layout with the sample data, one page.
report::Document DocumentoPreviaLeiauteNovo(const PreviaLeiauteNovo& p, bool paisagem) {
  report::BandReport r;
  if (paisagem) std::swap(r.pageWidth, r.pageHeight);
  const double w = r.ContentWidth();
  report::Font normal;
  report::Font negrito{.points = 9, .bold = true};
  report::Font titulo{.points = 13, .bold = true};
  r.Add(report::BandKind::Title, "Cabecalho", 40,
        [&p, w, normal, negrito, titulo, paisagem](report::BandPainter& d, report::BandCtx&) {
    if (!p.logo.empty()) {
      auto img = std::make_shared<QImage>(QString::fromStdString(p.logo));
      if (!img->isNull()) d.Image({0, 0, 40, 24}, img);
    }
    d.Text({45, 0, w - 45, 6}, negrito, p.razao_social);
    d.Memo({45, 6, w - 100, 22}, normal, p.endereco);
    d.Text({w - 55, 0, 55, 7}, titulo, "Orçamento de Vendas", report::Align::Right);
    // Only the portrait print carries the number and date placeholders.
    d.Text({w - 55, 8, 55, 5}, normal, paisagem ? "Número Orçamento: " : "Número Orçamento: 99999",
           report::Align::Right);
    d.Text({w - 55, 13, 55, 5}, normal, paisagem ? "Emissão Orçamento: " : "Emissão Orçamento: 99/99/9999",
           report::Align::Right);
    d.Box({0, 29, w, 11});
    d.Text({2, 30, w - 4, 5}, negrito, "Cliente Teste Ltda");
    d.Text({w - 62, 30, 60, 5}, normal, "Vendedor(a):");
    d.Text({2, 35, w - 4, 5}, normal,
           "Rua das Amostras, 100 - Centro - São Paulo - SP - FONE: (11) 3333-4444 - "
           "CNPJ: 99.999.999/9999-99 - Insc. Estadual: 999.999.999.999");
  });
  r.Add(report::BandKind::Title, "Itens", 14, [&p, w, normal](report::BandPainter& d, report::BandCtx&) {
    const report::Font f{.points = 8, .bold = true};
    report::Font letras = f;
    d.Fill({0, 1, w, 6}, Rgb(p.cor_fundo_itens));
    const std::pair<const char*, double> colunas[] = {{nullptr, 0}, {"DESCRIÇÃO", 0.22}, {"UN", 0.55},
                                                      {"QTDE", 0.62}, {"VL. UNIT.", 0.74}, {"VL. TOTAL", 0.87}};
    for (const auto& [t, x] : colunas) {
      const std::string texto = t ? t : p.coluna1;
      d.Text({x * w + 1, 1, 0.12 * w, 6}, letras, texto, report::Align::Left, report::VAlign::Middle,
             Rgb(p.cor_letras_itens));
    }
    d.Text({0.62 * w + 1, 8, 0.12 * w, 5}, normal, p.mascara_qtde);
    d.Text({0.74 * w + 1, 8, 0.12 * w, 5}, normal, p.mascara_unit);
    d.Text({0.87 * w + 1, 8, 0.12 * w, 5}, normal, p.mascara_total);
  });
  r.Add(report::BandKind::Title, "Condicoes", 44, [w, normal](report::BandPainter& d, report::BandCtx&) {
    d.Memo({0, 1, w / 2 - 2, 42}, normal,
           "Prazo de Entrega TOTAL: \nForma de Pagto: \nFaturamento Mínimo: \nImpostos: \nValor do Frete: \n"
           "Validade: \nObservações: ");
    d.Memo({w / 2, 1, w / 4, 42}, normal,
           "Transportadora: \nISS % R$ 0,00\nINSS % R$ 0,00\nISS % R$ 0,00 | INSS % R$ 0,00\nPeso Bruto (Kg): \n"
           "Peso Líquido (Kg): \nFrete por Conta: \nDespesas Acessórias: ");
    d.Memo({w * 3 / 4, 1, w / 4, 42}, normal,
           "Descontos: R$ 0,00\nTotal IPI: R$ 0,00\nTotal ICMS: R$ 0,00\nTotal ICMS ST: R$ 0,00\n"
           "Total Frete: R$ 0,00\nTotal Geral: R$ 0,00",
           report::Align::Right);
  });
  r.Add(report::BandKind::Title, "DadosBancarios", 22, [&p, w, normal, negrito](report::BandPainter& d, report::BandCtx&) {
    d.Text({0, 1, w, 5}, negrito, p.rotulo_bancario);
    d.Memo({0, 6, w, 16}, normal, p.dados_bancarios);
  });
  // Each block is a 5 mm title over a 20 mm text, the upper row under the
  // 5 mm heading; the band ends at the bottom of the text of the last block
  // with text, taken in order, and an empty set of blocks gives a band of
  // height 0 that shows nothing.
  constexpr double kCabecalho = 5, kTitulo = 5, kTexto = 20, kLinha = 26, kTopo = 6;
  auto altura = [&p] {
    double h = 0;
    for (size_t k = 0; k < 4; ++k)
      if (!p.blocos[k].texto.empty()) h = kTopo + static_cast<double>(k / 2) * kLinha + kTitulo + kTexto;
    return h;
  };
  auto& fim = r.Add(report::BandKind::Title, "ConsideracoesFinais", 0,
                    [&p, w, normal, negrito, paisagem, altura](report::BandPainter& d, report::BandCtx&) {
                      const double h = altura();
                      if (h <= 0) return;
                      d.Text({0, 0, w, kCabecalho}, negrito, "Considerações Finais");
                      for (size_t k = 0; k < 4; ++k) {
                        const double x = (k % 2) * (w / 2);
                        const double y = kTopo + static_cast<double>(k / 2) * kLinha;
                        d.Text({x, y, w / 2 - 2, kTitulo}, negrito, p.blocos[k].titulo);
                        d.Memo({x, y + kTitulo, w / 2 - 2, kTexto}, normal, p.blocos[k].texto);
                      }
                      // Only the portrait print has the column divider, as tall
                      // as the band less the heading less 3.
                      if (!paisagem) d.VLine(w / 2 - 1, kCabecalho, h - kCabecalho - 3);
                    });
  fim.height = [altura](report::BandCtx&) { return altura(); };
  return r.Build();
}

namespace {

db::Table& Tabela() { return *MD_Tb->ZTbCustomizacao; }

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
    t.Cancel();
    throw;
  }
  core::TToastMsg::GravacaoSucesso();
}

PreviaLeiauteNovo TVendasCustomizacaoDetImpForm1::Previa() const {
  EntradaPreviaLeiauteNovo e;
  e.formato = VendasCustomizacaoForm1 ? VendasCustomizacaoForm1->ComboBox2->Text() : std::string();
  e.texto_empresa = TextoEmpresa;
  e.texto_customizacao = vendas::TextoCustomizacao;
  e.dados_bancarios = Memo1->Text();
  e.titulos = {LabeledEdit1->Text(), LabeledEdit2->Text(), LabeledEdit3->Text(), LabeledEdit4->Text()};
  e.textos = {Memo2->Text(), Memo3->Text(), Memo4->Text(), Memo5->Text()};
  e.cor_fundo = ColorBox1->Selected();
  e.cor_letras = ColorBox2->Selected();
  e.gravar_logos = [] {
    if (MD) GravarLogosEmpresa(*MD->ZConnection1, CodEmpresaAtual, Campo(25, TextoEmpresa), Campo(26, TextoEmpresa));
  };
  return MontaPreviaLeiauteNovo(e);
}

void TVendasCustomizacaoDetImpForm1::SpeedButton2Click(TObject*) {
  const PreviaLeiauteNovo p = Previa();
  for (bool paisagem : {false, true}) {
    if (paisagem ? !p.paisagem : !p.retrato) continue;
    report::PreviewOptions o;
    o.caption = paisagem ? "Leiaute Novo - Paisagem" : "Leiaute Novo - Retrato";
    auto f = std::make_unique<report::TPreviewForm>(this, DocumentoPreviaLeiauteNovo(p, paisagem), o);
    f->ShowModal();
  }
}

}  // namespace quinvo::sales::entry
