#include "system_tools/forms/configurar_impressao_form.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/report/label_printer.h"
#include "platform/ui/dialogs.h"
#include "registries/common/pick_list.h"
#include "system_tools/forms/window_frame.h"
#include "system_tools/label_test_print.h"
#include "system_tools/sheet_test_print.h"

namespace quinvo::system_tools {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TConfigurarImpressaoForm1",
                                         [](TComponent* owner) { return new TConfigurarImpressaoForm1(owner); }};

constexpr const char* kPrefixoColunas = "Qtde de Colunas: ";
constexpr const char* kPrefixoLinhas = "Qtde de Linhas: ";
constexpr const char* kTransliterate = "Transliterate";
constexpr const char* kSemAcento = "SemAcento";

const char* const kCamposDuplicata[] = {
    "EMISSÃO",     "VALOR",    "NÚMERO DUPLICATA", "NÚMERO DE ORDEM", "VENCIMENTO", "DESCONTOS",
    "R$",          "ATÉ",      "NOME DO SACADO",   "ENDEREÇO",        "CIDADE",     "PRAÇA",
    "ESTADO",      "CEP",      "CPF/CNPJ",         "INSCRIÇÃO ESTADUAL", "TELEFONE", "VALOR POR EXTENSO", nullptr};
const char* const kCamposBoleto[] = {
    "LOCAL DE PAGAMENTO", "VENCIMENTO",      "BENEFICIÁRIO", "AGÊNCIA/CÓD. CEDENTE", "DATA DOCUMENTO",
    "NÚMERO DOCUMENTO",   "ESPÉCIE DOC.",    "ACEITE",       "DATA PROCESSAMENTO",   "CIP",
    "CENSE",              "CARTEIRA",        "ESP. MOEDA",   "QUANTIDADE",           "VALOR DOCUMENTO",
    "COM PERMANÊNCIA POR DIA", "INSTRUÇÕES", "SACADO",       nullptr};

const char* const kModelos[] = {"etqNenhum", "etqPpla", "etqPplb", "etqZPLII", "etqEpl2", "etqEscLabel", "etqTSPL"};

// The label items: caption, prefix, default font number and sub-font, and the
// names of their controls (flag, line, column, font list, font number,
// sub-font, multiplier, centring; empty when the item has none).
struct DefItem {
  const char* caption;
  const char* prefixo;
  int fonte, subfonte;
  const char* nomes[8];
};
constexpr DefItem kItens[12] = {
    {"Logomarca", "Logomarca", 9, 12,
     {"CheckBox5", "Edit1", "Edit2", "ComboBox1", "Edit62", "Edit71", "Edit85", "CheckBox18"}},
    {"Nome do Cliente", "Cliente", 9, 12,
     {"CheckBox6", "Edit3", "Edit4", "ComboBox2", "Edit63", "Edit72", "Edit86", "CheckBox19"}},
    {"Cód. Produto", "CodProduto", 0, 0,
     {"CheckBox1", "Edit17", "Edit18", "ComboBox10", "Edit26", "Edit27", "Edit28", "CheckBox13"}},
    {"Descrição do Produto", "Produto", 0, 0,
     {"CheckBox7", "Edit5", "Edit6", "ComboBox3", "Edit64", "Edit73", "Edit87", "CheckBox20"}},
    {"Quantidade", "Quantidade", 0, 0,
     {"CheckBox8", "Edit7", "Edit8", "ComboBox4", "Edit65", "Edit74", "Edit88", "CheckBox21"}},
    {"Número da Nota Fiscal", "NotaFiscal", 0, 0,
     {"CheckBox9", "Edit9", "Edit10", "ComboBox5", "Edit66", "Edit75", "Edit89", "CheckBox22"}},
    {"Valor Unitário", "ValorUnit", 0, 0,
     {"CheckBox10", "Edit11", "Edit12", "ComboBox6", "Edit67", "Edit76", "Edit90", "CheckBox23"}},
    {"Valor Total", "ValorTotal", 0, 0,
     {"CheckBox11", "Edit13", "Edit14", "ComboBox7", "Edit68", "Edit77", "Edit91", "CheckBox24"}},
    {"Data de Emissão", "Emissao", 0, 0,
     {"CheckBox12", "Edit15", "Edit16", "ComboBox8", "Edit69", "Edit78", "Edit92", "CheckBox25"}},
    {"Código de Barras", "CodBarras", 0, 0,
     {"CheckBox27", "Edit80", "Edit81", "ComboBox30", "Edit82", "Edit83", "", ""}},
    {"Número do Lote", "NumLote", 0, 0,
     {"CheckBox28", "Edit95", "Edit96", "ComboBox31", "Edit97", "Edit98", "Edit99", "CheckBox29"}},
    {"Campo Livre", "CampoLivre", 0, 0,
     {"CheckBox17", "Edit46", "Edit47", "ComboBox9", "Edit70", "Edit79", "Edit94", "CheckBox26"}},
};

std::string Trim(const std::string& s) { return text::Trim(s); }

// The field names a sheet's body list offers: the sheet's list without
// `fora`, with `de` named `para`.
std::vector<std::string> CamposDaLista(const char* const* campos, std::string_view fora, std::string_view de,
                                       std::string_view para) {
  std::vector<std::string> out;
  for (const char* const* c = campos; *c; ++c) {
    if (*c == fora) continue;
    out.emplace_back(*c == de ? para : std::string_view(*c));
  }
  return out;
}

template <typename... C>
void Limpa(C*... caixas) {
  (caixas->SetText(""), ...);
}

// The number after a count label's prefix; empty when none was shown.
std::string NumeroDe(const TLabel* l, const char* prefixo) {
  const std::string& c = l->Caption();
  const std::string p = prefixo;
  return c.rfind(p, 0) == 0 ? Trim(c.substr(p.size())) : std::string();
}

std::string Texto(db::Table& t, const std::string& coluna) {
  db::Field* f = t.FieldByName(coluna);
  return f->IsNull() ? std::string() : text::TrimRight(f->AsString());
}

// A stored size as the user types it (decimal comma).
std::string Tamanho(db::Table& t, const char* coluna) {
  db::Field* f = t.FieldByName(coluna);
  return f->IsNull() ? std::string() : convert::FormatFloat(f->AsFloat());
}

void SetaNumero(db::Field* f, const std::string& s, const char* nome) {
  if (Trim(s).empty())
    f->Clear();
  else
    f->SetAsInteger(convert::ParseInteger(Trim(s), nome));
}

void SetaTamanho(db::Field* f, const std::string& s, const char* nome) {
  f->SetAsFloat(convert::ParseFloat(Trim(s), nome));
}

// Writes the row being edited in a transaction of its own, so that a
// refused value leaves the stored row as it was.
template <typename Fn>
void Grava(db::Table& t, Fn&& escreve) {
  db::Connection* conn = t.GetConnection();
  const bool propria = conn && !conn->InTransaction();
  if (propria) conn->StartTransaction();
  try {
    escreve();
    t.Post();
    if (propria) conn->Commit();
  } catch (...) {
    if (t.State() != db::DataSetState::Browse) t.Cancel();
    if (propria) conn->Rollback();
    throw;
  }
}

TLabel* Rotulo(TComponent* owner, TWinControl* parent, int x, int y, int w, const std::string& caption) {
  auto* l = new TLabel(owner, "", parent);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(caption);
  return l;
}

TEdit* Caixa(TComponent* owner, const char* nome, TWinControl* parent, int x, int y, int w, bool digitos) {
  auto* e = new TEdit(owner, nome, parent);
  e->SetBounds(x, y, w, 23);
  e->SetNumbersOnly(digitos);
  return e;
}

TComboBox* Lista(TComponent* owner, const char* nome, TWinControl* parent, int x, int y, int w,
                 std::initializer_list<const char*> itens) {
  auto* c = new TComboBox(owner, nome, parent);
  c->SetBounds(x, y, w, 23);
  for (const char* i : itens) c->Items().Add(i);
  return c;
}

TSpeedButton* Botao(TComponent* owner, const char* nome, TWinControl* parent, int x, int y,
                    const char* caption) {
  auto* b = new TSpeedButton(owner, nome, parent);
  b->SetBounds(x, y, 110, 30);
  b->SetCaption(caption);
  return b;
}

}  // namespace

TConfigurarImpressaoForm1::TConfigurarImpressaoForm1(TComponent* owner)
    : TForm(owner, "ConfigurarImpressaoForm1", "Configuração de Impressão") {
  SetGlobal(ConfigurarImpressaoForm1);
  WindowFrame frame = MontaJanela(this, "Configuração de Impressão", 785, 640);
  PanelBlue = frame.PanelBlue;
  PanelClose = frame.PanelClose;
  // "X" turns the theme's red under the mouse and back to the title's blue.
  PanelClose->OnMouseMove = [this](TObject*, TShiftState, int, int) {
    PanelClose->SetColor(core::AjustaCorTema(clRed));
  };
  PanelClose->OnMouseLeave = [this](TObject*) { PanelClose->SetColor(core::AjustaCorTema(RGB(52, 135, 255))); };
  Panel1 = frame.Panel1;
  PageControl1 = new TPageControl(this, "PageControl1", Panel1);
  PageControl1->SetBounds(8, 8, 765, 590);
  auto* tab3 = new TTabSheet(this, "TabSheet3", PageControl1);
  tab3->SetCaption("Config. Duplicata");
  TabSheet4 = new TTabSheet(this, "TabSheet4", PageControl1);
  TabSheet4->SetCaption("Config. Etiq. de Produtos");
  auto* tab6 = new TTabSheet(this, "TabSheet6", PageControl1);
  tab6->SetCaption("Config. Boletos (Pré-Impresso)");

  const char* const dp[] = {"ComboBox11", "ComboBox12", "Edit19",       "Edit20",       "Label36",
                            "Label37",    "CheckBox2",  "SpeedButton13", "ComboBox13",  "Edit21",
                            "Edit22",     "Edit23",     "ComboBox14",   "SpeedButton14", "SpeedButton15",
                            "SpeedButton16", "DBGrid4", "ZQuery5"};
  const char* const bl[] = {"ComboBox16", "ComboBox17", "Edit41",       "Edit42",       "Label67",
                            "Label69",    "CheckBox14", "SpeedButton22", "ComboBox18",  "Edit43",
                            "Edit44",     "Edit45",     "ComboBox19",   "SpeedButton23", "SpeedButton24",
                            "SpeedButton25", "DBGrid7", "ZQuery6"};
  Duplicata.Aba = tab3;
  Boleto.Aba = tab6;
  MontaFolha(Duplicata, tab3, dp, "Corpo da Duplicata");
  MontaFolha(Boleto, tab6, bl, "Corpo do Boleto");
  for (const char* const* c = kCamposDuplicata; *c; ++c) Duplicata.Campo->Items().Add(*c);
  for (const char* const* c = kCamposBoleto; *c; ++c) Boleto.Campo->Items().Add(*c);
  // The body lists edit in place: their field and font columns offer the lists.
  registries::PoeListaDeEscolha(Duplicata.Lista->View(), 0, CamposDaLista(kCamposDuplicata, "TELEFONE", "", ""));
  registries::PoeListaDeEscolha(Boleto.Lista->View(), 0, CamposDaLista(kCamposBoleto, "", "BENEFICIÁRIO", "CEDENTE"));
  for (AbaFolha* a : {&Duplicata, &Boleto})
    registries::PoeListaDeEscolha(a->Lista->View(), 4,
                                  std::vector<std::string>(kFontesDetalhe.begin(), kFontesDetalhe.end()));
  MontaEtiqueta();

  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    struct Tela {
      int w, h, altura, pagina;
    };
    for (const Tela& t : {Tela{800, 600, 573, 495}, Tela{1024, 768, 740, 665}, Tela{1152, 864, 835, 760},
                          Tela{1280, 800, 770, 690}}) {
      if (Screen->Width() != t.w || Screen->Height() != t.h) continue;
      SetBounds((t.w - 785) / 2, (t.h - t.altura) / 2 - 14, 785, t.altura);
      PageControl1->SetBounds(PageControl1->Left(), PageControl1->Top(), PageControl1->Width(), t.pagina);
    }
  };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
  Created();
}

void TConfigurarImpressaoForm1::MontaFolha(AbaFolha& a, TTabSheet* aba, const char* const n[], const char* corpo) {
  auto* ajustes = new TGroupBox(this, "", aba);
  ajustes->SetBounds(8, 8, 745, 120);
  ajustes->SetCaption("Ajustes para a Impressora");
  Rotulo(this, ajustes, 10, 20, 170, "Caracteres por Polegada");
  a.CPP = Lista(this, n[0], ajustes, 10, 38, 170, {"10", "12", "17", "20"});
  Rotulo(this, ajustes, 190, 20, 140, "Linhas por Polegada");
  a.LPP = Lista(this, n[1], ajustes, 190, 38, 140, {"6", "8"});
  Rotulo(this, ajustes, 340, 20, 150, "Largura da Folha (cm)");
  a.Largura = Caixa(this, n[2], ajustes, 340, 38, 150, false);
  Rotulo(this, ajustes, 500, 20, 150, "Altura da Folha (cm)");
  a.Altura = Caixa(this, n[3], ajustes, 500, 38, 150, false);
  a.Colunas = Rotulo(this, ajustes, 10, 72, 170, "");
  a.Colunas->SetName(n[4]);
  a.Linhas = Rotulo(this, ajustes, 190, 72, 170, "");
  a.Linhas->SetName(n[5]);
  a.Acentuacao = new TCheckBox(this, n[6], ajustes);
  a.Acentuacao->SetBounds(340, 70, 220, 20);
  a.Acentuacao->SetCaption("Imprimir com ACENTUAÇÃO");
  a.GravarPagina = Botao(this, n[7], ajustes, 620, 66, "Gravar");

  auto* grupo = new TGroupBox(this, "", aba);
  grupo->SetBounds(8, 136, 745, 420);
  grupo->SetCaption(corpo);
  int x = 10;
  for (auto [titulo, w] : {std::pair{"Campo", 200}, {"Linha", 60}, {"Coluna", 60}, {"Qtde. Caracteres", 110},
                           {"Detalhe", 180}}) {
    Rotulo(this, grupo, x, 20, w, titulo);
    x += w + 10;
  }
  a.Campo = Lista(this, n[8], grupo, 10, 38, 200, {});
  a.Campo->SetCharCase(ecUpperCase);
  a.Linha = Caixa(this, n[9], grupo, 220, 38, 60, false);
  a.Coluna = Caixa(this, n[10], grupo, 290, 38, 60, false);
  a.Tamanho = Caixa(this, n[11], grupo, 360, 38, 110, false);
  a.Detalhe = Lista(this, n[12], grupo, 480, 38, 180, {});
  for (const char* f : kFontesDetalhe) a.Detalhe->Items().Add(f);
  a.GravarCorpo = Botao(this, n[13], grupo, 10, 72, "Gravar");
  a.Excluir = Botao(this, n[14], grupo, 130, 72, "Excluir");
  a.Testar = Botao(this, n[15], grupo, 250, 72, "Testar");
  a.Corpo = new db::Query(this, n[17]);
  a.Fonte = new TDataSource(this, "");
  a.Fonte->SetDataSet(a.Corpo);
  a.Lista = new TDBGrid(this, n[16], grupo);
  a.Lista->SetBounds(10, 110, 725, 300);
  a.Lista->SetDataSource(a.Fonte);
  for (auto [campo, titulo] : {std::pair{"Campo", "Campo"}, {"Linha", "Linha"}, {"Coluna", "Coluna"},
                               {"Tamanho", "Qtde. Caracteres"}, {"Detalhe", "Detalhe"}}) {
    TColumn* c = a.Lista->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = std::string(campo) == "Campo" || std::string(campo) == "Detalhe" ? 200 : 90;
  }
  a.Lista->SetOptions({dgTitles, dgIndicator, dgColLines, dgRowLines, dgEditing});

  a.Largura->OnChange = [this, &a](TObject*) { TamanhoFolhaMudou(a, true); };
  a.Altura->OnChange = [this, &a](TObject*) { TamanhoFolhaMudou(a, false); };
  a.GravarPagina->OnClick = [this, &a](TObject*) { GravaPagina(a); };
  a.GravarCorpo->OnClick = [this, &a](TObject*) { GravaCorpo(a); };
  a.Excluir->OnClick = [this, &a](TObject*) { ExcluiCorpo(a); };
  a.Testar->OnClick = [this, &a](TObject*) { TestaFolha(a); };
}

void TConfigurarImpressaoForm1::MontaEtiqueta() {
  TTabSheet* aba = TabSheet4;
  Rotulo(this, aba, 8, 6, 745,
         "SERÁ IMPRESSO ETIQUETAS EM FORMULÁRIO CONTINUO COM APENAS 1 (UMA) COLUNA NA VENDA DE PRODUTOS");
  Rotulo(this, aba, 8, 28, 150, "Largura da Etiqueta (cm)");
  Edit24 = Caixa(this, "Edit24", aba, 8, 46, 150, false);
  Rotulo(this, aba, 168, 28, 150, "Altura da Etiqueta (cm)");
  Edit25 = Caixa(this, "Edit25", aba, 168, 46, 150, false);
  Label46 = Rotulo(this, aba, 8, 74, 150, "");
  Label46->SetName("Label46");
  Label47 = Rotulo(this, aba, 168, 74, 150, "");
  Label47->SetName("Label47");
  CheckBox3 = new TCheckBox(this, "CheckBox3", aba);
  CheckBox3->SetBounds(330, 46, 200, 20);
  CheckBox3->SetCaption("Imprimir com ACENTUAÇÃO");
  CheckBox4 = new TCheckBox(this, "CheckBox4", aba);
  CheckBox4->SetBounds(330, 70, 200, 20);
  CheckBox4->SetCaption("Padrão PPLA/PPLB");
  Rotulo(this, aba, 540, 28, 100, "Modelo")->SetName("LabelModelo");
  ComboBox20 = Lista(this, "ComboBox20", aba, 540, 46, 100, {});
  for (const char* m : kModelos) ComboBox20->Items().Add(m);
  Rotulo(this, aba, 650, 28, 100, "Porta")->SetName("LabelPorta");
  ComboBox21 = Lista(this, "ComboBox21", aba, 650, 46, 100, {});
  CheckBox15 = new TCheckBox(this, "CheckBox15", aba);
  CheckBox15->SetBounds(540, 74, 210, 20);
  CheckBox15->SetCaption("Exibir Selec Porta na Imp.");

  auto* grupo = new TGroupBox(this, "", aba);
  grupo->SetBounds(8, 100, 745, 420);
  grupo->SetCaption("Itens que serão Impressos");
  int x = 200;
  for (auto [titulo, w, nome] : {std::tuple{"Linha", 60, ""}, {"Coluna", 60, ""}, {"Tamanho", 130, ""},
                                 {"Sub Fonte", 60, "LabelSubFonte"}, {"Multiplicador", 80, "LabelMultiplicador"}}) {
    TLabel* l = Rotulo(this, grupo, x, 18, w, titulo);
    if (*nome) l->SetName(nome);
    x += w + 8;
  }
  for (size_t i = 0; i < Itens.size(); ++i) {
    const DefItem& d = kItens[i];
    ItemEtiqueta& it = Itens[i];
    const int y = 38 + static_cast<int>(i) * 28;
    it.prefixo = d.prefixo;
    it.fonte_padrao = d.fonte;
    it.subfonte_padrao = d.subfonte;
    it.Flag = new TCheckBox(this, d.nomes[0], grupo);
    it.Flag->SetBounds(10, y, 185, 20);
    it.Flag->SetCaption(d.caption);
    it.Linha = Caixa(this, d.nomes[1], grupo, 200, y, 60, true);
    it.Coluna = Caixa(this, d.nomes[2], grupo, 268, y, 60, true);
    it.Fonte = Lista(this, d.nomes[3], grupo, 336, y, 130, {});
    for (const char* f : kFontesDetalhe) it.Fonte->Items().Add(f);
    it.Fonte1 = Caixa(this, d.nomes[4], grupo, 336, y, 60, true);
    it.SubFonte = Caixa(this, d.nomes[5], grupo, 474, y, 60, true);
    if (*d.nomes[6]) it.Multiplicador = Caixa(this, d.nomes[6], grupo, 542, y, 60, true);
    if (*d.nomes[7]) {
      it.Centralizar = new TCheckBox(this, d.nomes[7], grupo);
      it.Centralizar->SetBounds(610, y, 130, 20);
      it.Centralizar->SetCaption("Centralizar Texto");
    }
  }
  Edit48 = Caixa(this, "Edit48", grupo, 200, 38 + 12 * 28, 300, false);
  Edit48->SetCharCase(ecUpperCase);
  Edit48->SetMaxLength(32);
  SpeedButton18 = Botao(this, "SpeedButton18", aba, 8, 528, "Gravar");
  SpeedButton17 = Botao(this, "SpeedButton17", aba, 128, 528, "Testar");

  Edit24->OnChange = [this](TObject*) { TamanhoEtiquetaMudou(true); };
  Edit25->OnChange = [this](TObject*) { TamanhoEtiquetaMudou(false); };
  CheckBox4->OnClick = [this](TObject*) { CheckBox4Click(); };
  SpeedButton18->OnClick = [this](TObject*) { SpeedButton18Click(); };
  SpeedButton17->OnClick = [this](TObject*) { SpeedButton17Click(); };
}

ItemEtiqueta& TConfigurarImpressaoForm1::Item(const std::string& prefixo) {
  for (ItemEtiqueta& it : Itens)
    if (prefixo == it.prefixo) return it;
  throw std::out_of_range("item de etiqueta: " + prefixo);
}

FolhaPreImpressa TConfigurarImpressaoForm1::FolhaDe(const AbaFolha& a) const {
  return &a == &Duplicata ? FolhaPreImpressa::Duplicata : FolhaPreImpressa::Boleto;
}
db::Table& TConfigurarImpressaoForm1::Pagina(const AbaFolha& a) const {
  return &a == &Duplicata ? *MD_Tb->ZTbConfigPaginaDP : *MD_Tb->ZTbConfigPaginaBLPI;
}
db::Table& TConfigurarImpressaoForm1::CorpoTabela(const AbaFolha& a) const {
  return &a == &Duplicata ? *MD_Tb->ZTbConfigCorpoDP : *MD_Tb->ZTbConfigCorpoBLPI;
}

void TConfigurarImpressaoForm1::AbreCorpo(AbaFolha& a) {
  db::Query& q = *a.Corpo;
  q.Close();
  q.SetConnection(CorpoTabela(a).GetConnection());
  q.SQL.SetText(std::string("SELECT * FROM ") + (&a == &Duplicata ? "ConfigCorpoDP" : "ConfigCorpoBLPI") +
                " WHERE CodEmpresa = :CodEmpresa ORDER BY Linha");
  q.ParamByName("CodEmpresa")->SetAsInteger(CodEmpresaAtual);
  q.Open();
}

void TConfigurarImpressaoForm1::CarregaPagina(AbaFolha& a) {
  db::Table& t = Pagina(a);
  if (t.Locate("CodEmpresa", db::Value(CodEmpresaAtual))) {
    a.CPP->SetText(Texto(t, "CPP"));
    a.LPP->SetText(Texto(t, "LPP"));
    a.Largura->SetText(Tamanho(t, "Largura"));
    a.Altura->SetText(Tamanho(t, "Altura"));
    a.Colunas->SetCaption(kPrefixoColunas + Texto(t, "Colunas"));
    a.Linhas->SetCaption(kPrefixoLinhas + Texto(t, "Linhas"));
    a.Acentuacao->SetChecked(Texto(t, "Acentuacao") == kTransliterate);
  } else {
    Limpa(a.CPP, a.LPP, a.Largura, a.Altura);
    a.Colunas->SetCaption("");
    a.Linhas->SetCaption("");
    a.Acentuacao->SetChecked(false);
  }
}

void TConfigurarImpressaoForm1::FormShow() {
  for (AbaFolha* a : {&Duplicata, &Boleto})
    Limpa(a->Campo, a->Linha, a->Coluna, a->Tamanho, a->Detalhe);
  for (db::Table* t : {MD_Tb->ZTbConfigPaginaDP, MD_Tb->ZTbConfigCorpoDP, MD_Tb->ZTbConfigEtiquetas,
                       MD_Tb->ZTbConfigPaginaBLPI, MD_Tb->ZTbConfigCorpoBLPI}) {
    t->Close();
    t->Open();
  }
  AbreCorpo(Duplicata);
  AbreCorpo(Boleto);
  CarregaPagina(Duplicata);
  CarregaEtiqueta();
  CarregaPagina(Boleto);
  PageControl1->SetActivePage(Duplicata.Aba);
  if (Duplicata.CPP->CanFocus()) Duplicata.CPP->SetFocus();
}

void TConfigurarImpressaoForm1::FormClose() {
  for (db::Table* t : {MD_Tb->ZTbConfigPaginaDP, MD_Tb->ZTbConfigCorpoDP, MD_Tb->ZTbConfigEtiquetas,
                       MD_Tb->ZTbConfigPaginaBLPI, MD_Tb->ZTbConfigCorpoBLPI})
    t->Close();
  Duplicata.Corpo->Close();
  Boleto.Corpo->Close();
}

void TConfigurarImpressaoForm1::TamanhoFolhaMudou(AbaFolha& a, bool largura) {
  TEdit* caixa = largura ? a.Largura : a.Altura;
  if (!caixa->Focused()) return;
  TComboBox* passo = largura ? a.CPP : a.LPP;
  if (Trim(passo->Text()).empty() || Trim(caixa->Text()).empty()) {
    ShowMessage(largura ? kFaltaCPP : kFaltaLPP);
    return;
  }
  // Both read as decimal numbers with the user's decimal separator.
  const int n = ContagemEtiqueta(convert::ParseFloat(Trim(caixa->Text()), "Tamanho"),
                                 convert::ParseFloat(Trim(passo->Text()), "Polegada"));
  (largura ? a.Colunas : a.Linhas)->SetCaption((largura ? kPrefixoColunas : kPrefixoLinhas) + std::to_string(n));
}

void TConfigurarImpressaoForm1::GravaPagina(AbaFolha& a) {
  for (TCustomEdit* e : std::initializer_list<TCustomEdit*>{a.CPP, a.LPP, a.Largura, a.Altura})
    if (Trim(e->GetText()).empty()) {
      ShowMessage(kFaltaAjuste);
      return;
    }
  db::Table& t = Pagina(a);
  if (t.Locate("CodEmpresa", db::Value(CodEmpresaAtual))) {
    t.Edit();
  } else {
    t.Append();
    t.FieldByName("CodEmpresa")->SetAsInteger(CodEmpresaAtual);
  }
  Grava(t, [&] {
    SetaNumero(t.FieldByName("CPP"), a.CPP->Text(), "CPP");
    SetaNumero(t.FieldByName("LPP"), a.LPP->Text(), "LPP");
    SetaTamanho(t.FieldByName("Largura"), a.Largura->Text(), "Largura");
    SetaTamanho(t.FieldByName("Altura"), a.Altura->Text(), "Altura");
    SetaNumero(t.FieldByName("Colunas"), NumeroDe(a.Colunas, kPrefixoColunas), "Colunas");
    SetaNumero(t.FieldByName("Linhas"), NumeroDe(a.Linhas, kPrefixoLinhas), "Linhas");
    t.FieldByName("Gerenciador")->SetAsString("S");
    t.FieldByName("Acentuacao")->SetAsString(a.Acentuacao->Checked() ? kTransliterate : kSemAcento);
  });
  if (a.CPP->CanFocus()) a.CPP->SetFocus();
}

void TConfigurarImpressaoForm1::GravaCorpo(AbaFolha& a) {
  for (TCustomEdit* e : std::initializer_list<TCustomEdit*>{a.Campo, a.Linha, a.Coluna, a.Tamanho, a.Detalhe})
    if (Trim(e->GetText()).empty()) {
      ShowMessage(&a == &Duplicata ? kFaltaCorpoDP : kFaltaCorpoBL);
      return;
    }
  const std::string campo = Trim(a.Campo->Text());
  db::Table& t = CorpoTabela(a);
  if (t.Locate("CodEmpresa;Campo", {db::Value(CodEmpresaAtual), db::Value(campo)})) {
    ShowMessage(kCampoLancado);
    return;
  }
  t.Append();
  Grava(t, [&] {
    t.FieldByName("CodEmpresa")->SetAsInteger(CodEmpresaAtual);
    t.FieldByName("Campo")->SetAsString(campo);
    SetaNumero(t.FieldByName("Linha"), a.Linha->Text(), "Linha");
    SetaNumero(t.FieldByName("Coluna"), a.Coluna->Text(), "Coluna");
    SetaNumero(t.FieldByName("Tamanho"), a.Tamanho->Text(), "Tamanho");
    t.FieldByName("Detalhe")->SetAsString(Trim(a.Detalhe->Text()));
  });
  AbreCorpo(a);
  Limpa(a.Campo, a.Linha, a.Coluna, a.Tamanho, a.Detalhe);
  if (a.Campo->CanFocus()) a.Campo->SetFocus();
}

void TConfigurarImpressaoForm1::ExcluiCorpo(AbaFolha& a) {
  if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
  if (!a.Corpo->IsEmpty()) a.Corpo->Delete();
  AbreCorpo(a);
}

void TConfigurarImpressaoForm1::TestaFolha(AbaFolha& a) {
  const bool dp = FolhaDe(a) == FolhaPreImpressa::Duplicata;
  system_tools::TestaFolha(FolhaDe(a), CodEmpresaAtual, Pagina(a), CorpoTabela(a), *MD_Comum->RDprint1,
                           [this, dp](const std::string& texto) {
                             TextoTeste = texto;
                             if (dp)
                               duplicata();
                             else
                               boletopi();
                           });
}

void TConfigurarImpressaoForm1::duplicata() {
  ImprimeCampoFolha(*MD_Comum->RDprint1, *MD_Tb->ZTbConfigCorpoDP, TextoTeste);
}

void TConfigurarImpressaoForm1::boletopi() {
  ImprimeCampoFolha(*MD_Comum->RDprint1, *MD_Tb->ZTbConfigCorpoBLPI, TextoTeste);
}

bool TConfigurarImpressaoForm1::LocalizaEtiqueta() {
  return MD_Tb->ZTbConfigEtiquetas->Locate("CodEmpresa", db::Value(CodEmpresaAtual));
}

void TConfigurarImpressaoForm1::CarregaEtiqueta() {
  for (ItemEtiqueta& it : Itens) {
    it.Fonte1->SetText("");
    if (it.Centralizar) it.Centralizar->SetChecked(false);
  }
  CheckBox15->SetChecked(false);
  ComboBox21->Items().Clear();
  for (const auto& lista : {report::SerialPorts(), report::UsbPrinterPorts(), report::RawPrinterPorts()})
    for (const std::string& p : lista) ComboBox21->Items().Add(p);
  db::Table& t = *MD_Tb->ZTbConfigEtiquetas;
  if (LocalizaEtiqueta()) {
    Edit24->SetText(Tamanho(t, "Largura"));
    Edit25->SetText(Tamanho(t, "Altura"));
    auto contagem = [&](const char* c) {
      const std::string s = Texto(t, c);
      return s.empty() ? s : std::to_string(static_cast<int>(std::lround(t.FieldByName(c)->AsFloat())));
    };
    Label46->SetCaption(kPrefixoColunas + contagem("QtdeColunas"));
    Label47->SetCaption(kPrefixoLinhas + contagem("QtdeLinhas"));
    ComboBox20->SetText(Texto(t, "Modelo"));
    ComboBox21->SetText(Texto(t, "Porta"));
    CheckBox15->SetChecked(!t.FieldByName("ExibeSelecPortaImp")->IsNull() &&
                           t.FieldByName("ExibeSelecPortaImp")->AsBoolean());
    CheckBox3->SetChecked(Texto(t, "Acentuacao") == kTransliterate);
    CheckBox4->SetChecked(Texto(t, "TPImpressao") == "1");
    for (ItemEtiqueta& it : Itens) {
      const std::string p = it.prefixo;
      it.Flag->SetChecked(Texto(t, p) == "S");
      it.Linha->SetText(Texto(t, p + "L"));
      it.Coluna->SetText(Texto(t, p + "C"));
      it.Fonte1->SetText(Texto(t, p + "F1"));
      it.SubFonte->SetText(Texto(t, p + "SF1"));
      if (it.Multiplicador) it.Multiplicador->SetText(Texto(t, p + "MP"));
      const std::string f = Texto(t, p + "F");
      const int indice = f.empty() ? -1 : static_cast<int>(convert::ParseInteger(f, "Fonte"));
      it.Fonte->SetItemIndex(indice >= 0 && indice < 10 ? indice : -1);
      if (it.Centralizar)
        it.Centralizar->SetChecked(!t.FieldByName(p + "CT")->IsNull() && t.FieldByName(p + "CT")->AsBoolean());
    }
    Edit48->SetText(Texto(t, "CampoLivreTXT"));
  } else {
    Limpa(Edit24, Edit25, ComboBox20, ComboBox21);
    Label46->SetCaption("");
    Label47->SetCaption("");
    CheckBox3->SetChecked(false);
    CheckBox4->SetChecked(false);
    for (ItemEtiqueta& it : Itens) it.Flag->SetChecked(false);
  }
  CheckBox4Click();
}

void TConfigurarImpressaoForm1::TamanhoEtiquetaMudou(bool largura) {
  TEdit* caixa = largura ? Edit24 : Edit25;
  if (!caixa->Focused() || Trim(caixa->Text()).empty()) return;
  const int n = ContagemEtiqueta(convert::ParseFloat(Trim(caixa->Text()), "Tamanho"), largura ? 12 : 6);
  (largura ? Label46 : Label47)->SetCaption((largura ? kPrefixoColunas : kPrefixoLinhas) + std::to_string(n));
}

void TConfigurarImpressaoForm1::CheckBox4Click() {
  const bool linguagem = CheckBox4->Checked();
  for (const char* n : {"LabelModelo", "LabelPorta", "LabelSubFonte", "LabelMultiplicador"})
    if (auto* c = dynamic_cast<TControl*>(FindComponent(n))) c->SetVisible(linguagem);
  for (TControl* c : std::initializer_list<TControl*>{ComboBox20, ComboBox21}) c->SetVisible(linguagem);
  for (ItemEtiqueta& it : Itens) {
    const bool barras = std::string(it.prefixo) == "CodBarras";
    it.Fonte1->SetVisible(linguagem);
    it.SubFonte->SetVisible(linguagem);
    if (it.Multiplicador) it.Multiplicador->SetVisible(linguagem);
    if (it.Centralizar) it.Centralizar->SetVisible(linguagem);
    it.Fonte->SetVisible(!linguagem && !barras);
    // The font list shares its place with the font-number box.
    if (!linguagem && !barras) it.Fonte->BringToFront();
    if (barras) {
      it.Flag->SetVisible(linguagem);
      it.Linha->SetVisible(linguagem);
      it.Coluna->SetVisible(linguagem);
    }
  }
  if (!linguagem) return;
  db::Table& t = *MD_Tb->ZTbConfigEtiquetas;
  if (t.Active() && LocalizaEtiqueta()) {
    ComboBox20->SetText(Texto(t, "Modelo"));
    ComboBox21->SetText(Texto(t, "Porta"));
    CheckBox15->SetChecked(!t.FieldByName("ExibeSelecPortaImp")->IsNull() &&
                           t.FieldByName("ExibeSelecPortaImp")->AsBoolean());
  } else {
    ComboBox20->SetText("");
    ComboBox21->SetText("");
    CheckBox15->SetChecked(false);
  }
}

void TConfigurarImpressaoForm1::SpeedButton18Click() {
  if (Trim(Edit24->Text()).empty() || Trim(Edit25->Text()).empty()) {
    ShowMessage(kFaltaEtiqueta);
    return;
  }
  db::Table& t = *MD_Tb->ZTbConfigEtiquetas;
  if (LocalizaEtiqueta()) {
    t.Edit();
  } else {
    t.Append();
    t.FieldByName("CodEmpresa")->SetAsInteger(CodEmpresaAtual);
  }
  const bool linguagem = CheckBox4->Checked();
  Grava(t, [&] {
    const double largura = convert::ParseFloat(Trim(Edit24->Text()), "Largura");
    const double altura = convert::ParseFloat(Trim(Edit25->Text()), "Altura");
    auto difere = [&](const char* c, double v) {
      return t.FieldByName(c)->IsNull() || std::abs(t.FieldByName(c)->AsFloat() - v) > 1e-9;
    };
    if (difere("Largura", largura)) SetaNumero(t.FieldByName("QtdeColunas"), NumeroDe(Label46, kPrefixoColunas), "Colunas");
    if (difere("Altura", altura)) SetaNumero(t.FieldByName("QtdeLinhas"), NumeroDe(Label47, kPrefixoLinhas), "Linhas");
    t.FieldByName("Altura")->SetAsFloat(altura);
    t.FieldByName("Largura")->SetAsFloat(largura);
    t.FieldByName("Acentuacao")->SetAsString(CheckBox3->Checked() ? kTransliterate : kSemAcento);
    auto ou = [](TEdit* e, int vazio) {
      const std::string s = Trim(e->Text());
      return s.empty() ? int64_t{vazio} : convert::ParseInteger(s, e->Name());
    };
    for (ItemEtiqueta& it : Itens) {
      const std::string p = it.prefixo;
      if (!it.Flag->Checked()) {
        t.FieldByName(p)->SetAsString("N");
        continue;
      }
      t.FieldByName(p)->SetAsString("S");
      t.FieldByName(p + "L")->SetAsInteger(ou(it.Linha, 1));
      t.FieldByName(p + "C")->SetAsInteger(ou(it.Coluna, 1));
      if (p == "CampoLivre") t.FieldByName("CampoLivreTXT")->SetAsString(Edit48->Text());
      if (linguagem) {
        t.FieldByName(p + "F1")->SetAsInteger(ou(it.Fonte1, it.fonte_padrao));
        t.FieldByName(p + "SF1")->SetAsInteger(ou(it.SubFonte, it.subfonte_padrao));
        if (it.Centralizar) t.FieldByName(p + "CT")->SetAsBoolean(it.Centralizar->Checked());
        if (it.Multiplicador) t.FieldByName(p + "MP")->SetAsInteger(ou(it.Multiplicador, 1));
      } else {
        t.FieldByName(p + "F")->SetAsInteger(it.Fonte->ItemIndex());
      }
    }
    t.FieldByName("TPImpressao")->SetAsInteger(linguagem ? 1 : 0);
    t.FieldByName("Modelo")->SetAsString(ComboBox20->Text());
    t.FieldByName("Porta")->SetAsString(ComboBox21->Text());
    t.FieldByName("Gerenciador")->SetAsString("S");
    t.FieldByName("ExibeSelecPortaImp")->SetAsBoolean(CheckBox15->Checked());
  });
  if (Edit24->CanFocus()) Edit24->SetFocus();
}

void TConfigurarImpressaoForm1::SpeedButton17Click() {
  db::Table& t = *MD_Tb->ZTbConfigEtiquetas;
  LinhaConfigEtiqueta linha;
  const bool achou = LocalizaEtiqueta();
  if (achou) {
    // The stored row under the column names the test print reads (the
    // server reports them in upper case).
    std::vector<std::string> colunas = {"QtdeColunas", "QtdeLinhas", "Largura",    "Altura",
                                        "Acentuacao",  "TPImpressao", "Modelo",    "Porta",
                                        "CampoLivreTXT", "ExibeSelecPortaImp"};
    for (const ItemEtiqueta& it : Itens)
      for (const char* sufixo : {"", "L", "C", "F", "F1", "SF1", "MP", "CT"})
        colunas.push_back(std::string(it.prefixo) + sufixo);
    for (const std::string& nome : colunas) {
      db::Field* f = t.FindField(nome);
      if (!f || f->IsNull())
        continue;
      else if (nome == "QtdeColunas" || nome == "QtdeLinhas")
        linha[nome] = std::to_string(std::lround(f->AsFloat()));
      else if (nome == "Largura" || nome == "Altura")
        linha[nome] = convert::FormatFloat(f->AsFloat());
      else
        linha[nome] = Texto(t, nome);
    }
  }
  TelaEtiqueta tela{Edit24->Text(), Edit25->Text(), ComboBox20->Text(), ComboBox21->Text(), {}, Edit48->Text()};
  for (ItemEtiqueta& it : Itens)
    if (it.Centralizar) tela.centralizar[it.prefixo] = it.Centralizar->Checked();
  TestaEtiqueta(achou ? &linha : nullptr, tela, *MD_Comum->RDprint1, *MD_Comum->FiscETQ1);
}

}  // namespace quinvo::system_tools
