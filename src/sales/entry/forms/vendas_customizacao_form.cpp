/*
 * Runs the sales settings dialog from one table of entries, which tie a control on a tab to a
 * column and to a kind of value. The constructor builds the controls from these entries, and
 * loading and saving walk the same entries, with the kind deciding how a column's value becomes a
 * control's text and back. Work goes by tab: entering a tab loads it from the row, and saving
 * stores the active tab only. AbrirCustomizacaoVendas is the way in; it opens the table before the
 * form exists and reloads the settings in memory once the form is gone.
 */
#include "sales/entry/forms/vendas_customizacao_form.h"

#include <memory>
#include <optional>

#include "core/company/company_settings.h"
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
#include "platform/ui/comctrls.h"
#include "sales/common/customization.h"
#include "sales/entry/forms/dialog_frame.h"
#include "sales/entry/forms/vendas_configurar_pagarme_form.h"
#include "sales/entry/forms/vendas_customizacao_det_imp_form.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;
using T = TipoCampoCustomizacao;

// The vector is static because the form keeps pointers to its entries, so it must not change while
// a form exists. The order of the entries sets their places on the tab and their label numbers.
// For the kinds Codigo and Gateway an item's position must also equal the code at its start,
// because loading uses the code as an index.
const std::vector<CampoCustomizacaoForm>& CamposCustomizacaoForm() {
  static const std::vector<const char*> sim_nao = {"Sim", "Não"};
  static const std::vector<CampoCustomizacaoForm> campos = {
      // "Customização NFe"
      {0, "ComboBox1", "Na 1° coluna da ESQ para DIR imprimir", "VendasImpCol_1", T::Texto, {"CÓD. PRODUTO", "NCM"}},
      {0, "ComboBox5", "Tipo de campo no Código do Produto", "CampoCodProdVenda", T::Texto,
       {"Caixa Combo", "Campo Digitável"}},
      {0, "ComboBox7", "Usar decimal no cálculo do IPI", "UsarDecimalIPI", T::Texto, sim_nao},
      {0, "ComboBox4", "Fazer a guarda do XML ao concluir a NFe", "GuardarXML", T::Texto, sim_nao},
      {0, "ComboBox6", "Vencimento das Faturas", "VenctoFaturas", T::Texto,
       {"Qualquer dia", "Nunca cair no final de semana"}},
      {0, "ComboBox8", "Cálculo de Redução de ICMS", "CalcReducaoICMS", T::Texto,
       {"Alimentos", "Artigo 12, Inciso 1 e 2, Anexo III SP", "Artigo 12, Anexos I e II do Convênio ICMS-52/91",
        "Artigo 51", "Artigo 52"}},
      {0, "ComboBox12", "Ajustar Automat. o Contador da NF em Lanç. Simult.", "AjustarNumNFAuto", T::Texto, sim_nao},
      {0, "ComboBox14", "Usar Aliq. ICMS Origem no FCP se Dest. é Cons. Final", "AliqICMSOrigFCPDest", T::Texto,
       sim_nao},
      {0, "ComboBox16", "Campo QUANTIDADE em", "CTRLEstoquePAQTDE", T::Texto, {"Percentual", "Unitário"}},
      {0, "ComboBox17", "Exibir Fone da Transportadora nos Dados Adicionais", "ExibirFoneTranspDA", T::Texto, sim_nao},
      {0, "ComboBox22", "PREENCHER a data de saída", "PreencherDTSaida", T::Texto, sim_nao},
      {0, "ComboBox24", "Ind. Presença do Comprador", "IndPresencaComp", T::Indicador,
       {"0-NÃO SE APLICA (EX.: NF COMPLEMENTAR OU NF AJUSTE)", "1-OPERAÇÃO PRESENCIAL",
        "2-OPERAÇÃO NÃO PRESENCIAL, PELA INTERNET", "3-OPERAÇÃO NÃO PRESENCIAL, TELEATENDIMENTO",
        "4-NFC-E EM OPERAÇÃO COM ENTREGA EM DOMICILIO", "5-OPERAÇÃO PRESENCIAL, FORA DO ESTABELECIMENTO",
        "9-OPERAÇÃO NÃO PRESENCIAL, OUTROS"}},
      {0, "ComboBox25", "Ind. do Intermediador", "IndIntermediador", T::Indicador,
       {"0-OPERAÇÃO SEM INTERMEDIADOR", "1-OPERAÇÃO EM SITE OU PLATAFORMAS DE TERCEIROS"}},
      {0, "ComboBox26", "Ind. Forma de Pagamento", "IndFormaPagto", T::Indicador,
       {"01-DINHEIRO", "02-CHEQUE", "15-BOLETO BANCÁRIO", "16-DEPÓSITO BANCÁRIO", "17-PAGAMENTO INSTANTÂNEO PIX",
        "18-TRANSFERÊNCIA BANCÁRIA, CARTEIRA DIGITAL", "19-PROGRAMA FIDELIDADE, CASHBACK, CRÉD. VIRTUAL",
        "90-SEM PAGAMENTO", "99-OUTROS"}},
      {0, "ComboBox33", "Exibir CST do IBS/CBS/IS Resumido", "ExibirCSTIBSCBSISRes", T::Texto, sim_nao},
      // "Customização PD/OS/VL"
      {1, "ComboBox2", "Formato da Impressão", "FormatoImp", T::Texto, {"RETRATO", "PAISAGEM"}},
      {1, "ComboBox11", "Deseja imprimir OS ao gravar", "ImprimirOSGravar", T::Codigo,
       {"0-Sim (Exibir o nome do Cliente na impressão)", "1-Sim (NÃO exibir o nome do Cliente na impressão)",
        "2-Não"}},
      {1, "Edit4", "Título Orçamento", "TituloOrcamento", T::Texto, {}},
      {1, "Edit5", "Título Pedido", "TituloPedido", T::Texto, {}},
      {1, "Edit6", "Título Vale", "TituloVale", T::Texto, {}},
      {1, "ComboBox20", "Cores no Pedido (Apenas Retrato)", "ColorizacaoPedido", T::Texto, {"Com Cores", "Sem Cores"}},
      {1, "ComboBox21", "Alterar DT Emissão sempre que gravar", "AlterarDTEmissao", T::Texto, sim_nao},
      {1, "ComboBox23", "Imprimir VALES em formato cupom", "ImpValesFormCupom", T::Texto, sim_nao},
      {1, "ComboBox18", "Contador Independente", "ContadorIndepPedOS", T::Codigo,
       {"0-Sim (Exibe nos Dados Adicionais)", "1-Sim (NÃO exibe nos Dados Adicionais)", "2-Não"}},
      {1, "ComboBox3", "Formato do leiaute", "FormatoLeiautePDOSVL", T::Texto, {"Leiaute Atual", "Leiaute Novo"}},
      {1, "ComboBox9", "Exibir Informações Adicionais do Produto no PD/OS/VL", "ExibirInfAdProdPDOSVL", T::Texto,
       sim_nao},
      {1, "ComboBox19", "Gerar Nota Fiscal após gerar o Pedido", "GerarNFAposPedido", T::Texto, sim_nao},
      {1, "ComboBox15", "Iniciar com Lançamento Simplificado", "IniLancSimples", T::Texto, sim_nao},
      // "Customizações Gerais"
      {2, "ComboBox10", "Exibir seleção de Vendedor para comissão de Vendas", "ExibirVendedor", T::Texto, sim_nao},
      {2, "ComboBox27", "Cód. Barras - Bloquear campo e não exibir na grade", "ExibeBloqueiaCodBarras", T::Texto,
       sim_nao},
      {2, "ComboBox13", "Permitir Repetir Itens na Reutilização de Itens", "RepeteItemReutilItem", T::Texto, sim_nao},
      {2, "Edit1", "Qtde. de casas decimais na QUANTIDADE", "QtdeCasasDecQTDE_PDOS", T::Casas, {}},
      {2, "Edit2", "Qtde. de casas decimais no VALOR UNIT", "QtdeCasasDecVLUNIT_PDOS", T::Casas, {}},
      {2, "Edit3", "Qtde. de casas decimais no VALOR TOTAL", "QtdeCasasDecVLTOT_PDOS", T::Casas, {}},
      {2, "ComboBox28", "Fazer cálculo de metros na quantidade do produto", "FazerCalcMetros", T::Texto, sim_nao},
      {2, "ComboBox29", "Integrar Diversos Módulos para Acesso Rápido", "IntegrarModulosAcessRapido", T::Texto,
       sim_nao},
      {2, "ComboBox30", "Controlar Clientes por Vendedor", "CtrlClientesVendedor", T::Texto, sim_nao},
      {2, "ComboBox31", "Hub de Pagamento", "AtivarHubPagamento", T::Gateway,
       {"0-Hub de Pagamento Desativado", "1-Pagar.me"}},
      {2, "ComboBox32", "Exibir Preços na Busca de Produtos", "ExibirPrecos", T::Texto,
       {"Todos os Preços", "Apenas Preço Bruto", "Apenas Preço Atacado", "Apenas Preço Varejo",
        "Exibir Preço Bruto e Preço Atacado", "Exibir Preço Bruto e Preço Varejo",
        "Exibir Preço Atacado e Preço Varejo"}},
  };
  return campos;
}

namespace {

// Must match the second item of ComboBox31 letter for letter, since the box's text is compared
// with it to enable SpeedButton3.
constexpr const char* kPagarme = "1-Pagar.me";

db::Table& Tabela() { return *MD_Tb->ZTbCustomizacao; }

// The digits of a text as a number; nullopt without a digit.
std::optional<long long> Digitos(std::string_view texto) {
  // Joins all the digits of the text, wherever they stand: "1-Pagar.me" gives 1, but "1-Opção 2"
  // would give 12. Items of the kinds read this way must therefore hold no digit besides their
  // code. The cut at nine digits keeps the number within 32 bits.
  const std::string d = ApenasNumeros(texto);
  if (d.empty()) return std::nullopt;
  return convert::TryParseInteger(d.substr(0, 9));
}

// The NF-e code of an offered item: the text before the first "-" as an integer.
std::optional<long long> CodigoDoItem(std::string_view item) {
  // "01-DINHEIRO" gives 1. In "4-NFC-E EM OPERAÇÃO COM ENTREGA EM DOMICILIO" the later hyphens do
  // not matter and the code is 4. A text without a number in front gives nullopt.
  return convert::TryParseInteger(text::Trim(ExtraiCampo(1, "-", item)));
}

// The offered item whose code is `codigo`, -1 when none.
int ItemDoCodigo(const CampoCustomizacaoForm& c, long long codigo) {
  // The codes are compared as numbers, so a stored 1 finds "01-DINHEIRO" in spite of its leading
  // zero.
  for (size_t k = 0; k < c.itens.size(); ++k)
    if (CodigoDoItem(c.itens[k]) == codigo) return static_cast<int>(k);
  return -1;
}

// What is not a combo box is taken for a TEdit without a check. Another class of control would
// need its own branch here and in PoeTexto.
std::string TextoDe(TWinControl* w) {
  if (auto* cb = dynamic_cast<TComboBox*>(w)) return cb->Text();
  return static_cast<TEdit*>(w)->Text();
}

void PoeTexto(TWinControl* w, const std::string& s) {
  if (auto* cb = dynamic_cast<TComboBox*>(w)) {
    // The item itself when it is one of them (the selection follows).
    const int k = cb->Items().IndexOf(s);
    // A stored text that is no longer among the items is still shown, as free text.
    if (k >= 0)
      cb->SetItemIndex(k);
    else
      cb->SetText(s);
    return;
  }
  static_cast<TEdit*>(w)->SetText(s);
}

// The caption of a box as the user reads it, for the messages that name it.
std::string RotuloDoCampo(const CampoCustomizacaoForm& c) {
  std::string r = c.rotulo ? c.rotulo : "";
  while (!r.empty() && (r.back() == ':' || r.back() == ' ')) r.pop_back();
  // The quotes belong to the result, so a label that is empty leaves no empty pair of quotes in
  // the message.
  return r.empty() ? std::string() : "\"" + r + "\"";
}

// The value a control stores, or nothing when its column stays as it is.
// Throws the conversion error of a code or gateway box without a digit.
std::optional<db::Value> ValorParaGravar(const CampoCustomizacaoForm& c, TWinControl* w) {
  const std::string s = TextoDe(w);
  switch (c.tipo) {
    case T::Texto:
      return db::Value(s);
    case T::Codigo: {
      const auto n = Digitos(s);
      if (!n) throw Exception(convert::InvalidValueMessage(s, convert::Expected::Integer, RotuloDoCampo(c)));
      // Only the digit is stored, as text: "2-Não" is saved as "2". A number above 2 gives no
      // value, and the column keeps what it has.
      if (*n >= 0 && *n <= 2) return db::Value(std::to_string(*n));
      return std::nullopt;
    }
    case T::Indicador: {
      // -1 is the stored mark for no choice; an empty box or a text without a code in front gives
      // it. A number that is not offered leaves the column unchanged.
      const long long n = CodigoDoItem(s).value_or(-1);
      if (n == -1) return db::Value(static_cast<int64_t>(-1));
      if (ItemDoCodigo(c, n) >= 0) return db::Value(static_cast<int64_t>(n));
      return std::nullopt;
    }
    case T::Casas:
      // A box that does not hold an integer, an empty one included, stores 4.
      return db::Value(static_cast<int64_t>(convert::TryParseInteger(text::Trim(s)).value_or(4)));
    case T::Gateway: {
      const auto n = Digitos(s);
      if (!n) throw Exception(convert::InvalidValueMessage(s, convert::Expected::Integer, RotuloDoCampo(c)));
      // Accepts the two offered codes only and returns an integer, where Codigo returns a text.
      // The save picks the field's setter by that difference.
      if (*n == 0 || *n == 1) return db::Value(static_cast<int64_t>(*n));
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// `f` null: no row yet, every column read as empty (an integer as 0).
void CarregaControle(const CampoCustomizacaoForm& c, TWinControl* w, const db::Field* f) {
  const bool nulo = !f || f->IsNull();
  switch (c.tipo) {
    case T::Texto:
      PoeTexto(w, nulo ? std::string() : f->AsString());
      return;
    case T::Codigo: {
      // A null column, an empty one or one without digits loads as code 0, the first item. A code
      // above 2 leaves the box as it was.
      const long long n = Digitos(nulo ? std::string() : f->AsString()).value_or(0);
      if (n >= 0 && n <= 2) PoeTexto(w, c.itens[static_cast<size_t>(n)]);
      return;
    }
    case T::Indicador: {
      auto* cb = static_cast<TComboBox*>(w);
      const long long n = nulo ? 0 : f->AsInteger();
      // The mark for no choice empties the box. A null column reads as 0, which ComboBox24 and
      // ComboBox25 offer; ComboBox26 has no such item and is left as it was.
      if (n == -1) {
        cb->SetItemIndex(-1);
        cb->SetText("");
      } else if (const int k = ItemDoCodigo(c, n); k >= 0) {
        cb->SetItemIndex(k);
      }
      return;
    }
    case T::Casas:
      static_cast<TEdit*>(w)->SetText(std::to_string(nulo ? 0 : f->AsInteger()));
      return;
    case T::Gateway: {
      const long long n = nulo ? 0 : f->AsInteger();
      // -1 and 0 both show the hub as switched off. A number other than -1, 0 and 1 does not touch
      // the box.
      if (n == -1 || n == 0) PoeTexto(w, c.itens[0]);
      if (n == 1) PoeTexto(w, c.itens[1]);
      return;
    }
  }
}

}  // namespace

TVendasCustomizacaoForm1::TVendasCustomizacaoForm1(TComponent* owner)
    : TForm(owner, "VendasCustomizacaoForm1", "Customização") {
  VendasCustomizacaoForm1 = this;
  SetGlobal(VendasCustomizacaoForm1);
  const DialogFrame moldura = MontaDialogo(this, "Customização", 900, 560);
  PanelBlue = moldura.PanelBlue;
  PanelClose = moldura.PanelClose;
  PageControl1 = new TPageControl(this, "PageControl1", moldura.Corpo);
  PageControl1->SetBounds(8, 8, 884, 470);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("Customização NFe");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("Customização PD/OS/VL");
  TabSheet3 = new TTabSheet(this, "TabSheet3", PageControl1);
  TabSheet3->SetCaption("Customizações Gerais");
  TTabSheet* abas[] = {TabSheet1, TabSheet2, TabSheet3};
  int linha[3] = {0, 0, 0};
  int rotulo = 1;
  for (const CampoCustomizacaoForm& c : CamposCustomizacaoForm()) {
    TTabSheet* aba = abas[c.aba];
    // Rows are counted separately for each tab, so a tab's fields fill it without gaps. The fourth
    // field of a tab has n = 3 and lands at x = 440, y = 58.
    const int n = linha[c.aba]++;
    // Two columns of label-over-control rows.
    const int x = 10 + (n % 2) * 430;
    const int y = 8 + (n / 2) * 50;
    // The labels are numbered in table order, except that the label of
    // "Integrar Diversos Módulos para Acesso Rápido" is Label35, the one its
    // rule names; the label before it takes its number instead.
    int numero = rotulo++;
    if (std::string_view(c.controle) == "ComboBox28") numero = 36;
    if (std::string_view(c.controle) == "ComboBox29") numero = 35;
    auto* l = new TLabel(this, "Label" + std::to_string(numero), aba);
    l->SetBounds(x, y, 410, 16);
    l->SetCaption(c.rotulo);
    TWinControl* w = nullptr;
    const std::string nome = c.controle;
    // The start of the name chooses the class of the control. CarregaControle casts by kind
    // without a check, to TEdit for Casas and to TComboBox for Indicador, so an entry's name and
    // kind must agree.
    if (nome.rfind("Edit", 0) == 0) {
      auto* e = new TEdit(this, nome, aba);
      if (c.tipo == T::Casas) e->SetNumbersOnly(true);
      if (nome == "Edit4" || nome == "Edit5" || nome == "Edit6") e->SetCharCase(ecUpperCase);
      w = e;
    } else {
      auto* cb = new TComboBox(this, nome, aba);
      for (const char* item : c.itens) cb->Items().Add(item);
      if (nome == "ComboBox24" || nome == "ComboBox25" || nome == "ComboBox26") cb->SetCharCase(ecUpperCase);
      cb->SetDropDownCount(10);
      w = cb;
    }
    // The two boxes with a "..." button are narrower to make room for it. The button starts 376
    // from the box's left edge and is 34 wide, so the pair ends at 410 like the other controls.
    w->SetBounds(x, y + 18, nome == "ComboBox3" || nome == "ComboBox31" ? 370 : 410, 22);
    if (nome == "ComboBox29") Label35 = l;
    controles_.emplace_back(&c, w);
  }
  // Controle gives null for a name that is not in the table. The lines below use several of these
  // pointers unchecked, so renaming an entry means changing its name here too.
  ComboBox2 = static_cast<TComboBox*>(Controle("ComboBox2"));
  ComboBox3 = static_cast<TComboBox*>(Controle("ComboBox3"));
  ComboBox4 = static_cast<TComboBox*>(Controle("ComboBox4"));
  ComboBox29 = static_cast<TComboBox*>(Controle("ComboBox29"));
  ComboBox30 = static_cast<TComboBox*>(Controle("ComboBox30"));
  ComboBox31 = static_cast<TComboBox*>(Controle("ComboBox31"));
  // The user cannot change this box, but its value is still loaded and saved with the tab.
  ComboBox4->SetEnabled(false);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", TabSheet2);
  SpeedButton2->SetBounds(ComboBox3->Left() + 376, ComboBox3->Top(), 34, 22);
  SpeedButton2->SetCaption("...");
  // Stays off until CarregaAba or a click on ComboBox3 finds the new layout chosen.
  SpeedButton2->SetEnabled(false);
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", TabSheet3);
  SpeedButton3->SetBounds(ComboBox31->Left() + 376, ComboBox31->Top(), 34, 22);
  SpeedButton3->SetCaption("...");
  SpeedButton3->SetEnabled(false);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", moldura.Corpo);
  SpeedButton1->SetBounds(772, 488, 120, 32);
  SpeedButton1->SetCaption("Gravar");

  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
  ComboBox3->OnClick = [this](TObject* s) { ComboBox3Click(s); };
  ComboBox30->OnClick = [this](TObject* s) { ComboBox30Click(s); };
  PageControl1->OnChange = [this](TObject* s) { PageControl1Change(s); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject* s) {
    PageControl1->SetActivePage(TabSheet1);
    // The first tab is loaded by a direct call, so it does not matter whether setting the page
    // from code raises OnChange.
    PageControl1Change(s);
  };
  Created();
}

TWinControl* TVendasCustomizacaoForm1::Controle(const std::string& nome) const {
  for (const auto& [c, w] : controles_)
    if (nome == c->controle) return w;
  return nullptr;
}

// A tab is read from the row again whenever it is entered, so values typed there and left unsaved
// are not kept for the way back.
void TVendasCustomizacaoForm1::PageControl1Change(TObject*) { CarregaAba(PageControl1->ActivePageIndex()); }

void TVendasCustomizacaoForm1::CarregaAba(int aba) {
  db::Table& t = Tabela();
  // A table without its row yet loads as a row of empty columns.
  const bool vazia = t.IsEmpty();
  for (const auto& [c, w] : controles_) {
    if (c->aba != aba) continue;
    CarregaControle(*c, w, vazia ? nullptr : t.FieldByName(c->coluna));
  }
  // Done after the loop because these states follow the texts just loaded. A layout text that is
  // neither of the two leaves the button as it was.
  if (aba == 1) {
    if (ComboBox3->Text() == "Leiaute Atual") SpeedButton2->SetEnabled(false);
    if (ComboBox3->Text() == "Leiaute Novo") SpeedButton2->SetEnabled(true);
  }
  if (aba == 2) {
    // Control of clients by seller rules out the quick access to other modules, so that box and
    // its label are switched off. Loading changes only whether they are enabled; the value itself
    // is forced to "Não" when ComboBox30 is clicked.
    const bool por_vendedor = ComboBox30->Text() == "Sim";
    Label35->SetEnabled(!por_vendedor);
    ComboBox29->SetEnabled(!por_vendedor);
    SpeedButton3->SetEnabled(ComboBox31->Text() == kPagarme);
  }
}

void TVendasCustomizacaoForm1::SpeedButton1Click(TObject*) {
  const int aba = PageControl1->ActivePageIndex();
  // Every value of the tab first: a box that cannot be converted stops the
  // store before anything of the row changes.
  std::vector<std::pair<const char*, db::Value>> valores;
  for (const auto& [c, w] : controles_) {
    if (c->aba != aba) continue;
    // A control that gives no value is left out of the list, and so its column is not written at
    // all.
    if (auto v = ValorParaGravar(*c, w)) valores.emplace_back(c->coluna, std::move(*v));
  }
  db::Table& t = Tabela();
  if (t.IsEmpty())
    t.Append();
  else
    t.Edit();
  // A post the database refuses leaves the row in edit mode: the command
  // that opened the table cancels it when it closes the table.
  for (const auto& [coluna, v] : valores) {
    db::Field* f = t.FieldByName(coluna);
    // The kind set by ValorParaGravar picks the setter, so Indicador, Casas and Gateway go in as
    // integers and Texto and Codigo as text.
    if (v.kind() == db::Value::Kind::Int)
      f->SetAsInteger(v.Int());
    else
      f->SetAsString(v.ToText());
  }
  t.Post();
  // Follows the stored choice: picking Pagar.me in the box does not enable the button until the
  // tab has been saved.
  if (aba == 2) SpeedButton3->SetEnabled(ComboBox31->Text() == kPagarme);
  core::TToastMsg::GravacaoSucesso();
}

void TVendasCustomizacaoForm1::ComboBox3Click(TObject*) {
  // Goes by position, unlike CarregaAba, which compares texts. Reordering the items of ComboBox3
  // would therefore swap the meaning of these two lines.
  if (ComboBox3->ItemIndex() == 0) SpeedButton2->SetEnabled(false);
  if (ComboBox3->ItemIndex() == 1) SpeedButton2->SetEnabled(true);
}

void TVendasCustomizacaoForm1::ComboBox30Click(TObject*) {
  if (ComboBox30->Text() == "Sim") {
    Label35->SetEnabled(false);
    ComboBox29->SetEnabled(false);
    // Forced to "Não" here because the save reads the box's text whether the box is enabled or
    // not, so this is the value that gets stored.
    PoeTexto(ComboBox29, "Não");
    return;
  }
  Label35->SetEnabled(true);
  ComboBox29->SetEnabled(true);
  db::Table& t = Tabela();
  // Brings back the stored value, not the one shown before the box was switched off. Once "Não"
  // has been saved, that is what returns. Without a row the box becomes empty.
  PoeTexto(ComboBox29, t.IsEmpty() ? std::string() : t.FieldByName("IntegrarModulosAcessRapido")->AsString());
}

void TVendasCustomizacaoForm1::SpeedButton2Click(TObject*) {
  // The dialog works on the same open table as this form and reads the print format from ComboBox2
  // here, so this form has to stay alive while it runs.
  auto f = std::make_unique<TVendasCustomizacaoDetImpForm1>(this);
  f->ShowModal();
}

void TVendasCustomizacaoForm1::SpeedButton3Click(TObject*) {
  db::Table& t = *MD_Tb->ZTbConfigPagarme;
  t.Open();
  try {
    // Puts the cursor on the company's row, which the dialog reads when it is shown. The result is
    // not needed, because the dialog checks for itself whether the row belongs to the company.
    t.Locate("CodEmpresa", db::Value(static_cast<int64_t>(CodEmpresaAtual)));
    auto f = std::make_unique<TVendasConfigurarPagarmeForm1>(this);
    f->ShowModal();
  } catch (...) {
    // The gateway table is open only while its dialog runs, so it is closed on the way out of an
    // error as well as after a normal end.
    t.Close();
    throw;
  }
  t.Close();
}

void AbrirCustomizacaoVendas(ui::TForm* sobre) {
  db::Table& t = Tabela();
  // Declared outside the lambda so that the form outlives an error thrown there and the handler
  // can destroy it before reporting.
  std::unique_ptr<TVendasCustomizacaoForm1> f;
  try {
    core::ComTransparencia(sobre, [&] {
      t.Open();
      f = std::make_unique<TVendasCustomizacaoForm1>(nullptr);
      f->ShowModal();
      f.reset();
      // Runs after the dialog whether or not anything was saved, so the form need not report
      // changes, and the settings string in memory is renewed before the caller goes on.
      vendas::CarregarCustomizacao();
      t.Close();
    });
  } catch (const std::exception& e) {
    f.reset();
    if (!t.Active()) t.Open();
    // Any standard exception reaches the caller as a plain Exception, with the module's message in
    // front and the first error's text behind it; its original type is not kept.
    throw Exception(std::string("Falha no módulo Customização!\r\r") + e.what());
  }
}

}  // namespace quinvo::sales::entry
