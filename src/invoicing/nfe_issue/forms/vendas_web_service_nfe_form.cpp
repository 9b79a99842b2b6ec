// The NF-e services come before the window toolkit, whose "emit" keyword
// would hide a field of theirs.
#include "nfe/services/web_services.h"

#include "invoicing/nfe_issue/forms/vendas_web_service_nfe_form.h"
#include "invoicing/nfe_issue/forms/danfe_venda.h"
#include "invoicing/nfe_issue/forms/falhas_emissao.h"
#include "invoicing/nfe_issue/data/documentos_referenciados.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <sstream>

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/settings/installation_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/nfe_issue/data/validade_certificado.h"
#include "invoicing/nfe_issue/data/venda_do_assistente.h"
#include "invoicing/nfe_issue/gerar_nfe.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/ui/edit_values.h"
#include "platform/os/paths.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"

namespace quinvo::invoicing {

namespace fs = std::filesystem;
using namespace quinvo::ui;

namespace {

const std::vector<std::string> kFinalidades = {"1-NFE NORMAL",      "2-PRÉ NFE",         "3-NFE AJUSTE",
                                               "4-DEV. MERCADORIA", "5-NOTA DE CRÉDITO", "6-NOTA DE DÉBITO"};
const std::vector<std::string> kCreditos = {
    "01-MULTA E JUROS",
    "02-APROPRIAÇÃO DE CRÉD. PRES. DE IBS SOBRE O SALDO DEVEDOR NA ZFM (ART. 450, § 1º, LC 214/25)",
    "03-RETORNO POR RECUSA NA ENTREGA OU POR NÃO LOCALIZAÇÃO DO DESTINATÁRIO NA TENTATIVA DE ENTREGA",
    "04-REDUÇÃO DE VALORES", "05-TRANSFERÊNCIA DE CRÉDITO NA SUCESSÃO"};
const std::vector<std::string> kDebitos = {"01-TRANSFERÊNCIA DE CRÉDITOS PARA COOPERATIVAS",
                                           "02-ANULAÇÃO DE CRÉDITO POR SAÍDAS IMUNES/ISENTAS",
                                           "03-DÉBITOS DE NOTAS FISCAIS NÃO PROCESSADAS NA APURAÇÃO",
                                           "04-MULTA E JUROS",
                                           "05-TRANSFERÊNCIA DE CRÉDITO DE SUCESSÃO",
                                           "06-PAGAMENTO ANTECIPADO",
                                           "07-PERDA EM ESTOQUE",
                                           "08-DESENQUADRAMENTO DO SN"};
const char* kPreNFe = "2-PRÉ NFE";
// "Visualizar Danfe" and "Enviar p/ SEFAZ" without a document built.
const char* kXMLNaoGerado =
    "O XML da NF-e ainda não foi gerado.\r\rClique em \"Gerar XML\" e corrija o que a mensagem dele indicar; ";

std::string Campo(int n) { return ExtraiCampo(n, "|", TextoEmpresa); }

// In homologation, or from 03/11/2026: references of returns go per item.
bool RegraReferencia(const Date& hoje) { return Campo(33).rfind('2', 0) == 0 || hoje >= Date{2026, 11, 3}; }

std::string LeArquivo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) throw std::runtime_error("não foi possível ler " + p.string());
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A read-only grid of whole rows under its column titles.
TStringGrid* Grade(TComponent* dono, const char* nome, TWinControl* pai,
                   std::initializer_list<std::pair<const char*, int>> colunas) {
  auto* g = new TStringGrid(dono, nome, pai);
  g->SetColCount(static_cast<int>(colunas.size()));
  g->SetFixedCols(0);
  g->SetRowCount(1);
  g->SetOptions({goFixedHorzLine, goFixedVertLine, goHorzLine, goVertLine, goRowSelect});
  int i = 0;
  for (const auto& [titulo, largura] : colunas) {
    g->SetCells(i, 0, titulo);
    g->SetColWidths(i++, largura);
  }
  return g;
}

void Preenche(TStringGrid* g, const std::vector<std::vector<std::string>>& linhas) {
  g->SetRowCount(static_cast<int>(linhas.size()) + g->FixedRows());
  for (std::size_t r = 0; r < linhas.size(); ++r)
    for (std::size_t c = 0; c < linhas[r].size(); ++c)
      g->SetCells(static_cast<int>(c), static_cast<int>(r) + g->FixedRows(), linhas[r][c]);
}

// The design size of the credit and debit kind selector.
constexpr int kLarguraTipos = 564, kAlturaTipos = 50;

void Aviso(const std::string& texto) { Dialogs().MessageBox(texto, "Aviso", MB_OK | MB_ICONINFORMATION); }

}  // namespace

void ConfiguraNFeDoModulo() { CriaMD_Comum(nullptr)->ConfiguraGeralFiscNFe(); }
bool InternetDoModulo() { return CriaMD_Comum(nullptr)->verificarinternet(); }
db::Connection* TrabalhoDoModulo() { return MD_SQLite ? MD_SQLite->FDConnection1 : nullptr; }

TVendasWebServiceNFeForm1::TVendasWebServiceNFeForm1(TComponent* owner)
    : TForm(owner, "VendasWebServiceNFeForm1", "Detalhes NFe") {
  // The global instance the wizard's slot hands out (cleared when the page goes).
  VendasWebServiceNFeForm1 = this;
  SetGlobal(VendasWebServiceNFeForm1);
  SetBorderStyle(bsNone);
  SetClientSize(1275, 650);
  Font().SetName("Tahoma");

  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetBounds(8, 8, 620, 630);
  Label1 = new TLabel(this, "Label1", GroupBox1);
  Label1->SetBounds(16, 20, 200, 16);
  Label1->SetCaption("Finalidade da NFe");
  ComboBox1 = new TComboBox(this, "ComboBox1", GroupBox1);
  ComboBox1->SetBounds(16, 40, 280, 24);
  ComboBox1->SetCharCase(ecUpperCase);
  for (const auto& f : kFinalidades) ComboBox1->Items().Add(f);
  GroupBox2 = new TGroupBox(this, "GroupBox2", GroupBox1);
  GroupBox2->SetBounds(320, 16, 280, 52);
  GroupBox2->SetCaption("FORMA DE EMISSÃO");
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox2);
  CheckBox1->SetBounds(12, 22, 200, 20);
  CheckBox1->SetCaption("Enviar por SVC");

  GroupBox3 = new TGroupBox(this, "GroupBox3", GroupBox1);
  GroupBox3->SetBounds(16, 80, 588, 300);
  GroupBox3->SetCaption("Nº NFe e CHAVE DE ACESSO referenciada | NF DEVOLUÇÃO e COMPLEMENTAR");
  Label2 = new TLabel(this, "Label2", GroupBox3);
  Label2->SetBounds(12, 24, 100, 16);
  Label2->SetCaption("Nº NF Ref.");
  Edit1 = new TEdit(this, "Edit1", GroupBox3);
  Edit1->SetBounds(12, 42, 100, 24);
  Edit1->SetNumbersOnly(true);
  Label3 = new TLabel(this, "Label3", GroupBox3);
  Label3->SetBounds(124, 24, 200, 16);
  Label3->SetCaption("Chave de Acesso");
  Edit2 = new TEdit(this, "Edit2", GroupBox3);
  Edit2->SetBounds(124, 42, 360, 24);
  Edit2->SetNumbersOnly(true);
  BitBtn1 = new TBitBtn(this, "BitBtn1", GroupBox3);
  BitBtn1->SetBounds(492, 40, 84, 28);
  BitBtn1->SetCaption("Lançar");
  DBGrid1 = Grade(this, "DBGrid1", GroupBox3, {{"Nº NF Ref.", 110}, {"Chave de Acesso", 390}});
  DBGrid1->SetBounds(12, 76, 530, 212);
  SpeedButton4 = new TSpeedButton(this, "SpeedButton4", GroupBox3);
  SpeedButton4->SetBounds(548, 76, 28, 28);
  SpeedButton4->SetCaption("X");

  GroupBox4 = new TGroupBox(this, "GroupBox4", GroupBox1);
  GroupBox4->SetBounds(16, 80, 588, 300);
  // The kind selector: centred in the box, or on top of the advance-payment keys.
  Panel_Fin_DebCred = new TPanel(this, "Panel_Fin_DebCred", GroupBox4);
  Panel_Fin_DebCred->SetBevelOuter(bvNone);
  Panel_Fin_DebCred->SetBounds(12, 20, kLarguraTipos, kAlturaTipos);
  Label6 = new TLabel(this, "Label6", Panel_Fin_DebCred);
  Label6->SetBounds(0, 4, 200, 16);
  ComboBox2 = new TComboBox(this, "ComboBox2", Panel_Fin_DebCred);
  ComboBox2->SetBounds(0, 22, kLarguraTipos, 24);
  ComboBox2->SetCharCase(ecUpperCase);
  GroupBox6 = new TGroupBox(this, "GroupBox6", GroupBox4);
  GroupBox6->SetBounds(12, 76, 564, 212);
  GroupBox6->SetCaption("Nº NFe e CHAVE DE ACESSO referenciada");
  // The keys are typed in the grid itself, a new one on its last, empty row.
  DBGrid2 = Grade(this, "DBGrid2", GroupBox6, {{"Chave de Acesso", 470}});
  DBGrid2->SetOptions({goFixedHorzLine, goFixedVertLine, goHorzLine, goVertLine, goEditing});
  DBGrid2->SetBounds(12, 22, 500, 182);
  SpeedButton5 = new TSpeedButton(this, "SpeedButton5", GroupBox6);
  SpeedButton5->SetBounds(520, 54, 28, 28);
  SpeedButton5->SetCaption("X");
  GroupBox4->SetVisible(false);

  GroupBox5 = new TGroupBox(this, "GroupBox5", this);
  GroupBox5->SetBounds(636, 8, 630, 630);
  Label4 = new TLabel(this, "Label4", GroupBox5);
  Label4->SetBounds(16, 20, 200, 16);
  Label4->SetCaption("Chave de Acesso");
  Edit3 = new TEdit(this, "Edit3", GroupBox5);
  Edit3->SetBounds(16, 38, 400, 24);
  Edit3->SetReadOnly(true);
  Label5 = new TLabel(this, "Label5", GroupBox5);
  Label5->SetBounds(430, 20, 180, 16);
  Label5->SetCaption("Número do Protocolo");
  Edit4 = new TEdit(this, "Edit4", GroupBox5);
  Edit4->SetBounds(430, 38, 180, 24);
  Edit4->SetReadOnly(true);
  CheckBox2 = new TCheckBox(this, "CheckBox2", GroupBox5);
  CheckBox2->SetBounds(16, 70, 200, 20);
  CheckBox2->SetCaption("NÃO tributar Difal");
  CheckBox2->Font().SetColor(clRed);
  CheckBox3 = new TCheckBox(this, "CheckBox3", GroupBox5);
  CheckBox3->SetBounds(230, 70, 200, 20);
  CheckBox3->SetCaption("Tributar Vl. Aprox. Trib");
  CheckBox3->Font().SetColor(clRed);
  CheckBox3->SetChecked(true);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", GroupBox5);
  SpeedButton1->SetBounds(16, 100, 140, 34);
  SpeedButton1->SetCaption("Gerar XML");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", GroupBox5);
  SpeedButton2->SetBounds(164, 100, 140, 34);
  SpeedButton2->SetCaption("Visualizar Danfe");
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", GroupBox5);
  SpeedButton3->SetBounds(312, 100, 140, 34);
  SpeedButton3->SetCaption("Enviar p/ SEFAZ");
  SpeedButtonConsultar = new TSpeedButton(this, "SpeedButtonConsultar", GroupBox5);
  SpeedButtonConsultar->SetBounds(460, 100, 150, 34);
  SpeedButtonConsultar->SetCaption("Consultar");
  SpeedButtonConsultar->SetVisible(false);
  PageControl1 = new TPageControl(this, "PageControl1", GroupBox5);
  PageControl1->SetBounds(16, 144, 598, 440);
  TabRespostas = new TTabSheet(this, "TabSheet1", PageControl1);
  TabRespostas->SetCaption("Respostas");
  MemoResp = new TMemo(this, "MemoResp", TabRespostas);
  MemoResp->SetAlign(alClient);
  TabXMLResposta = new TTabSheet(this, "TabSheet2", PageControl1);
  TabXMLResposta->SetCaption("XML Resposta");
  // The answer XML as text (no browser component).
  MemoXMLResposta = new TMemo(this, "WBResposta", TabXMLResposta);
  MemoXMLResposta->SetAlign(alClient);
  MemoXMLResposta->SetReadOnly(true);
  Label8 = new TLabel(this, "Label8", GroupBox5);
  Label8->SetBounds(16, 596, 598, 20);
  Timer1 = new TTimer(this, "Timer1");
  Timer1->SetEnabled(false);
  Timer1->SetInterval(1000);

  ComboBox1->OnClick = [this](TObject*) { ComboBox1Click(); };
  ComboBox2->OnClick = [this](TObject*) { ComboBox2Click(); };
  ComboBox2->OnChange = [this](TObject*) { ComboBox2Click(); };
  Edit1->OnExit = [this](TObject*) { Edit1Saida(); };
  BitBtn1->OnClick = [this](TObject*) { Lancar(); };
  // A key typed into a row of the grid is stored at once; typed into the
  // empty last row it is a new one, and a new empty row follows.
  DBGrid2->OnSetEditText = [this](TObject*, int, int linha, const std::string& valor) {
    const int i = linha - DBGrid2->FixedRows();
    if (i < 0) return;
    if (i < static_cast<int>(NFAntecPagto.size())) {
      NFAntecPagto[static_cast<size_t>(i)] = valor;
    } else {
      if (valor.empty()) return;
      NFAntecPagto.push_back(valor);
      DBGrid2->SetRowCount(DBGrid2->RowCount() + 1);
    }
    GuardaNFAntecPagto();
  };
  // The row the grid stands on goes (the first when none is picked).
  auto exclui = [this](auto& lista, TStringGrid* grade) {
    if (lista.empty() || !Confirmacao("Confirma a exclusão do REGISTRO?")) return;
    const int linha = grade->Row() - grade->FixedRows();
    const int at = linha >= 0 && linha < static_cast<int>(lista.size()) ? linha : 0;
    lista.erase(lista.begin() + at);
    if (lista.empty()) SpeedButton1->SetEnabled(false);
    GuardaNFRef();
    GuardaNFAntecPagto();
    AtualizaListas();
    if (!lista.empty()) grade->SetRow(grade->FixedRows() + std::min(at, static_cast<int>(lista.size()) - 1));
  };
  SpeedButton4->OnClick = [this, exclui](TObject*) { exclui(NFRef, DBGrid1); };
  SpeedButton5->OnClick = [this, exclui](TObject*) { exclui(NFAntecPagto, DBGrid2); };
  SpeedButton1->OnClick = [this](TObject*) { GerarXML(); };
  SpeedButton2->OnClick = [this](TObject*) { VisualizarDanfe(); };
  SpeedButton3->OnClick = [this](TObject*) { EnviarSEFAZ(); };
  SpeedButtonConsultar->OnClick = [this](TObject*) { ConsultarProtocolo(); };
  Timer1->OnTimer = [this](TObject*) {
    piscando_ = !piscando_;
    Label8->Font().SetColor(core::AjustaCorTema(piscando_ ? clBlue : clRed));
    Label8->Repaint();
  };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    if (RegraReferencia(Date::Today()))
      GroupBox3->SetCaption("Nº NFe e CHAVE DE ACESSO referenciada | COMPLEMENTAR");
  };
  OnShow = [this](TObject*) { FormShowPagina(); };
  // Closing the page empties the referenced documents (the advance-payment
  // keys stay until the page is shown again).
  OnClose = [this](TObject*, TCloseAction&) {
    NFRef.clear();
    try {
      GuardaNFRef();
    } catch (const std::exception&) {
      // The work file already closed with the program: nothing to empty.
    }
    AtualizaListas();
  };
  LigaAoAssistente(owner);
  Created();
}

// The wizard that owns the page: its buttons and its "Cadastros" and
// "Diversos" menus, found by their names. Without them CONCLUIR would never
// be switched on after an authorisation.
void TVendasWebServiceNFeForm1::LigaAoAssistente(TComponent* dono) {
  if (!dono) return;
  auto botao = [dono](TControl*& c, const char* nome) {
    if (!c) c = dono->Find<TControl>(nome);
  };
  botao(assistente.Cancelar, "SpeedButton1");
  botao(assistente.Voltar, "SpeedButton3");
  botao(assistente.Avancar, "SpeedButton4");
  botao(assistente.Concluir, "SpeedButton5");
  if (assistente.Menus) return;
  auto* cadastros = dono->Find<TMenuItem>("Ferramentas1");
  auto* diversos = dono->Find<TMenuItem>("Diversos1");
  if (!cadastros && !diversos) return;
  assistente.Menus = [cadastros, diversos](bool liberado) {
    for (TMenuItem* m : {cadastros, diversos})
      if (m) m->SetEnabled(liberado);
  };
}

nfe::TFiscNFe& TVendasWebServiceNFeForm1::Comp() {
  if (componente) return *componente;
  return *CriaMD_Comum(nullptr)->FiscNFe1;
}

void TVendasWebServiceNFeForm1::Habilita(TControl* c, bool v) {
  if (c) c->SetEnabled(v);
}

void TVendasWebServiceNFeForm1::BotoesAcao(bool gerar, bool danfe, bool enviar) {
  SpeedButton1->SetEnabled(gerar);
  SpeedButton2->SetEnabled(danfe);
  SpeedButton3->SetEnabled(enviar);
}

// The wizard's way back and out, and its menus, as one switch.
void TVendasWebServiceNFeForm1::AssistenteLiberado(bool liberado) {
  ComboBox1->SetEnabled(liberado);
  if (assistente.Menus) assistente.Menus(liberado);
  Habilita(assistente.Cancelar, liberado);
  Habilita(assistente.Voltar, liberado);
  Habilita(assistente.Avancar, false);
}

void TVendasWebServiceNFeForm1::AtualizaListas() {
  std::vector<std::vector<std::string>> ref, antec;
  for (const auto& [n, chave] : NFRef) ref.push_back({std::to_string(n), chave});
  for (const auto& chave : NFAntecPagto) antec.push_back({chave});
  Preenche(DBGrid1, ref);
  antec.push_back({""});  // where a new key is typed
  Preenche(DBGrid2, antec);
}

void TVendasWebServiceNFeForm1::LimparArquivos() {
  NFRef.clear();
  NFAntecPagto.clear();
  GuardaNFRef();
  GuardaNFAntecPagto();
  AtualizaListas();
}

db::Connection* TVendasWebServiceNFeForm1::Trabalho() const {
  return BaseTrabalho ? BaseTrabalho() : nullptr;
}

void TVendasWebServiceNFeForm1::GuardaNFRef() {
  if (db::Connection* c = Trabalho()) GravarNFRef(*c, NFRef);
}

void TVendasWebServiceNFeForm1::GuardaNFAntecPagto() {
  if (db::Connection* c = Trabalho()) GravarNFAntecPagto(*c, NFAntecPagto);
}

void TVendasWebServiceNFeForm1::ExibirXMLResposta(TMemo* memo) {
  MemoXMLResposta->SetText(memo->Text());
}

void TVendasWebServiceNFeForm1::FormShowPagina() {
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->SetText("");
  ComboBox1->SetText("");
  ComboBox1->SetEnabled(false);
  GroupBox3->SetEnabled(false);
  GroupBox4->SetVisible(false);
  GroupBox3->SetVisible(true);
  GroupBox5->BringToFront();
  Timer1->SetEnabled(false);
  Label8->SetCaption("");
  SpeedButtonConsultar->SetVisible(false);
  autorizada_ = false;
  xml_pronto_ = false;
  StatusRetornoNFe = 0;
  Comp().NotasFiscais().Clear();
  LimparArquivos();
  VendaNFe v = MontarVenda();
  // A complement starts on its referenced NF-e, any other sale on the finality.
  if (v.Complemento) {
    ComboBox1->SetText("7-NFE COMPLEMENTAR");
    GroupBox3->SetEnabled(true);
    SetActiveControl(Edit1);
  } else {
    ComboBox1->SetEnabled(true);
    SetActiveControl(ComboBox1);
  }
  if (ExtraiCampo(6, "|", TextoCustomizacaoMenu) != "S") {
    CheckBox1->SetChecked(false);
    CheckBox2->SetChecked(false);
    CheckBox3->SetChecked(true);
    CheckBox2->SetEnabled(false);
    CheckBox3->SetVisible(false);
    BotoesAcao(false, false, false);
    bool icms = convert::TryParseFloat(v.ValorICMS).value_or(0) > 0 || Campo(82) == "True";
    bool consumo = v.TipoCalculo == VendaNFe::Calculo::ConsumidorFinal || v.STConsumo;
    CheckBox2->SetEnabled(icms && v.Cliente.UF_NF != Campo(8) && consumo &&
                          v.Cliente.IndInscEstadual == "9-NÃO CONTRIBUINTE");
    std::string exibe = core::LeConfiguracao("ExibirOpcaoVlAproxTrib");
    if (exibe == "True" || exibe == "Sim" || exibe == "S") CheckBox3->SetVisible(true);
  } else {
    ComboBox1->SetText(kPreNFe);
    ComboBox1->SetEnabled(false);
    BotoesAcao(true, false, false);
  }
  MemoResp->SetText("");
  MemoXMLResposta->SetText("");
  SetWindowState(wsNormal);
}

void TVendasWebServiceNFeForm1::ComboBox1Click() {
  // Only the user's own pick in the box counts.
  std::string f = ComboBox1->Text();
  if (!ComboBox1->Focused() || f.empty()) return;
  GroupBox3->SetEnabled(true);
  GroupBox4->SetEnabled(false);
  GroupBox5->SetEnabled(true);
  GroupBox4->SetVisible(false);
  GroupBox3->SetVisible(true);
  if (f[0] == '4' && RegraReferencia(Hoje ? Hoje() : Date::Today())) GroupBox3->SetEnabled(false);
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->SetText("");
  MemoResp->SetText("");
  MemoXMLResposta->SetText("");
  bool nota = f == kFinalidades[4] || f == kFinalidades[5];
  xml_pronto_ = false;
  if (!nota) {
    Comp().NotasFiscais().Clear();
    BotoesAcao(true, false, false);
    NFRef.clear();
    GuardaNFRef();
    AtualizaListas();
    return;
  }
  GroupBox3->SetEnabled(false);
  CheckBox1->SetChecked(false);
  BotoesAcao(false, false, false);
  GroupBox4->SetEnabled(true);
  GroupBox4->SetVisible(true);
  GroupBox3->SetVisible(false);
  ComboBox2->Clear();
  ComboBox2->Items().Clear();
  bool credito = f == kFinalidades[4];
  GroupBox4->SetCaption(credito ? "Nota de Crédito" : "Nota de Débito");
  Label6->SetCaption(credito ? "Tipos de Crédito" : "Tipos de Débito");
  CentraTipos();  // once the box has its title, which takes from its height
  for (const auto& k : credito ? kCreditos : kDebitos) ComboBox2->Items().Add(k);
  NFAntecPagto.clear();
  GuardaNFAntecPagto();
  AtualizaListas();
}

void TVendasWebServiceNFeForm1::ComboBox2Click() {
  std::string k = ComboBox2->Text();
  bool conhecido = std::find(kCreditos.begin(), kCreditos.end(), k) != kCreditos.end() ||
                   std::find(kDebitos.begin(), kDebitos.end(), k) != kDebitos.end();
  if (!conhecido) {
    BotoesAcao(false, false, false);
    return;
  }
  if (k == "06-PAGAMENTO ANTECIPADO") {
    Panel_Fin_DebCred->SetAlign(alTop);
    GroupBox6->SetVisible(true);
    GroupBox6->SetAlign(alTop);
  } else {
    CentraTipos();
  }
  BotoesAcao(true, false, false);
}

// The kind selector alone, in the middle of the note's box.
void TVendasWebServiceNFeForm1::CentraTipos() {
  GroupBox6->SetVisible(false);
  GroupBox6->SetAlign(alNone);
  Panel_Fin_DebCred->SetAlign(alNone);
  Panel_Fin_DebCred->SetBounds((GroupBox4->ClientWidth() - kLarguraTipos) / 2,
                               (GroupBox4->ClientHeight() - kAlturaTipos) / 2, kLarguraTipos, kAlturaTipos);
}

void TVendasWebServiceNFeForm1::Edit1Saida() {
  Edit2->SetText("");
  // Only a number is looked up; any other text leaves the key empty.
  const std::optional<int64_t> n = convert::TryParseInteger(text::Trim(Edit1->Text()));
  if (!n) return;
  if (MD) Edit2->SetText(ChaveDaNFeDaEmpresa(*MD->ZConnection1, CodEmpresaAtual, *n));
}

void TVendasWebServiceNFeForm1::Lancar() {
  if (const std::string faltam = FaltaPreencher("É necessário preencher todos os campos!",
                                                 {{Edit1->Text(), "Nº NF Ref."}, {Edit2->Text(), "Chave de Acesso"}});
      !faltam.empty()) {
    ShowMessage(faltam);
    return;
  }
  NFRef.emplace_back(static_cast<int>(ui::RequiredInteger(Edit1)), Edit2->Text());
  GuardaNFRef();
  Edit1->SetText("");
  Edit2->SetText("");
  AtualizaListas();
  DBGrid1->SetRow(DBGrid1->RowCount() - 1);  // on the row just added
  Edit1->SetFocus();
  SpeedButton1->SetEnabled(true);
}

void TVendasWebServiceNFeForm1::GerarXML() {
  // Whatever was built before is replaced now, or lost if this build fails.
  xml_pronto_ = false;
  PageControl1->SetActivePage(TabXMLResposta);
  VendaNFe v = MontarVenda();
  v.Finalidade = ComboBox1->Text();
  v.TipoNotaCreditoDebito = ComboBox2->Text();
  v.EnviarSVC = CheckBox1->Checked();
  v.NaoTributarDifal = CheckBox2->Checked();
  v.TributarVlAproxTrib = CheckBox3->Checked();
  // The referenced documents as the work table holds them.
  if (db::Connection* c = Trabalho()) {
    NFRef = LerNFRef(*c);
    NFAntecPagto = LerNFAntecPagto(*c);
  }
  v.NFRef.clear();
  for (const auto& [n, chave] : NFRef) v.NFRef.push_back(chave);
  v.NFAntecPagto = NFAntecPagto;
  if (v.Agora == DateTime{}) v.Agora = NowLocal();
  bool pre = v.Finalidade == kPreNFe;
  // The number is taken from the counter now that the document gets it
  // (the wizard showed a preview); a document built again keeps it. Two
  // stations never build one number: the counter refusing, or the number
  // shown gone to another station, ends here in the error box.
  if (!pre && vendas::Slots().ReservarNumeroNFe)
    v.NumeroDocumentoVenda = vendas::Slots().ReservarNumeroNFe(v.NumeroDocumentoVenda);
  auto& comp = Comp();
  const std::function<void()>& configurar = Configurar;
  // A refusal of the build tells the user itself; any other error of the
  // build (a date that is no date, the database, the work tables, the
  // certificate) goes on to the application's error box.
  ResultadoNFe r;
  {
    bool reforma = UsaReformaTributaria(EmpresaEmitirNFReformaTrib, ReformaTributariaVigente, DatePart(v.Agora));
    if (reforma) {
      // The taxes count as entered when their work table holds any row.
      bool temTributos = false;
      if (db::Connection* c = Trabalho()) {
        db::Query q(nullptr);
        q.SetConnection(c);
        q.SQL.SetText("SELECT * FROM VendasItensIBSCBS");
        q.Open();
        temTributos = !q.IsEmpty();
      } else {
        temTributos = std::any_of(v.Itens.begin(), v.Itens.end(), [](const auto& i) { return i.IBSCBS.has_value(); });
      }
      if (!temTributos) {
        Dialogs().MessageBox(
            "É necessário lançar os tributos para a RT.\r\rVolte até onde estão os produtos lançados, e faça os "
            "lançamentos do IBS e CBS.\r\rAcesse o menu FERRAMENTAS --> Editar/Incluir CST IBS/CBS/IS",
            "Aviso", MB_OK | MB_ICONWARNING);
        return;
      }
      r = GerarXMLNFeRT(v, comp, configurar);
    } else {
      r = GerarXMLNFe(v, comp, configurar);
    }
  }
  if (!r.Gerada) {
    // A build stopped by a check that told the user itself has no message.
    if (!r.Mensagem.empty()) Aviso(r.Mensagem);
    if (r.Foco == "NFRef") Edit1->SetFocus();
    if (r.Foco == "Finalidade") ComboBox1->SetFocus();
    return;
  }
  PastaXMLEmpresa = r.PastaXMLEmpresa;
  vendas::VendaAtual.CaminhoPDFNFe = PastaXMLEmpresa;
  if (!r.AvisoCertificado.empty()) {
    Label8->SetCaption(r.AvisoCertificado);
    Timer1->SetEnabled(true);
  }
  // Every finality: without a certificate chosen (a pre-NF-e) the serial
  // number is empty and nothing is recorded.
  try {
    RegistrarValidadeCertificado(comp.Configuracoes().Certificados().NumeroSerie(),
                                 DatePart(comp.SSL().CertDataVenc()));
  } catch (...) {
  }
  // A pre-NF-e stays unsigned; a signing error is the component's own and
  // reaches the error box.
  if (!pre) comp.NotasFiscais().Assinar();
  std::string chave;
  try {
    auto& nota = comp.NotasFiscais().Items(0);
    nota.GravarXML();
    // The conclusion of a pre-NF-e deletes this file from the component's folder.
    vendas::VendaAtual.PastaArquivosNFe = fs::path(nota.NomeArq).parent_path().string() + "/";
    const std::string& id = nota.NFe().infNFe.ID;
    chave = id.size() >= 44 ? id.substr(id.size() - 44) : id;
    MemoResp->SetText(LeArquivo(nota.NomeArq));
    ExibirXMLResposta(MemoResp);
  } catch (const std::exception& e) {
    throw Exception(std::string("Erro ao gravar XML no PC local!\r\r") + e.what());
  }
  Edit3->SetText(chave);
  if (!Edit3->Text().empty()) {
    if (!pre || !Edit1->Text().empty()) {
      try {
        comp.NotasFiscais().Validar();
      } catch (const std::exception& e) {
        // The validator's own error in the error box; the handler stops with
        // the buttons as they are.
        auto& notas = comp.NotasFiscais();
        const std::string completo = notas.Count() > 0 ? notas.Items(0).ErroValidacaoCompleto() : std::string();
        throw Exception(TextoFalhaValidacao(e.what(), completo));
      }
      SpeedButton3->SetEnabled(true);
    }
    SpeedButton1->SetEnabled(false);
    SpeedButton2->SetEnabled(true);
    ComboBox1->SetEnabled(false);
    xml_pronto_ = true;
  }
  if (pre) Habilita(assistente.Concluir, true);
}

void TVendasWebServiceNFeForm1::VisualizarDanfe() {
  if (!xml_pronto_) {
    ShowMessage(std::string(kXMLNaoGerado) + "depois visualize o DANFE.");
    return;
  }
  if (MD_Comum) MD_Comum->ConfiguraDanfe("");
  // A print that fails ends here, in the error box.
  Comp().NotasFiscais().Imprimir();
  if (!(ComboBox1->Text() == kPreNFe && Edit1->Text().empty()) && !autorizada_) SpeedButton3->SetEnabled(true);
}

void TVendasWebServiceNFeForm1::EnviarSEFAZ() {
  if (!xml_pronto_) {
    ShowMessage(std::string(kXMLNaoGerado) + "depois envie a NF-e à SEFAZ.");
    return;
  }
  bool online = VerificarInternet();
  if (!online) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  auto& comp = Comp();
  StatusRetornoNFe = 0;
  vendas::VendaAtual.StatusRetornoNFe = 0;
  if (CheckBox1->Checked()) {
    // The contingency service the document names (SVC-AN or SVC-RS).
    dfe::TFiscTipoEmissao forma = dfe::teSVCAN;
    if (comp.NotasFiscais().Count() > 0) forma = comp.NotasFiscais().Items(0).NFe().Ide.tpEmis;
    if (forma != dfe::teSVCAN && forma != dfe::teSVCRS) forma = dfe::teSVCAN;
    comp.Configuracoes().Geral().FormaEmissao = forma;
    auto& st = comp.WebServices().StatusServico;
    try {
      st.Executar();
    } catch (const std::exception& e) {
      ShowMessage(std::string("Não foi possível consultar a disponibilidade da SVC.\r\r") + e.what());
      return;
    }
    if (st.cStat != 107) {
      ShowMessage("Emissão por SVC indisponível!\r\r" + std::to_string(st.cStat) + " - " + st.xMotivo);
      return;
    }
  }
  auto& env = comp.WebServices().Enviar;
  const bool ja_enviada = vendas::VendaAtual.NFeEnviada;
  try {
    SpeedButton3->SetEnabled(false);
    // From here the number may be known to the authority.
    vendas::VendaAtual.NFeEnviada = true;
    comp.Enviar(1, false, true, false);
    MemoResp->SetText(env.RetWS);
    StatusRetornoNFe = env.cStat;
    ExibirXMLResposta(MemoResp);
  } catch (const std::exception& e) {
    AssistenteLiberado(true);
    BotoesAcao(true, true, true);
    StatusRetornoNFe = env.cStat;
    const auto& ws = comp.Configuracoes().WebServices();
    const FalhaEnvio falha =
        MotivoFalhaEnvio(e.what(), env.cStat, env.xMotivo, ws.UF(), ws.Ambiente == dfe::taHomologacao);
    // Nothing reached a server (the request never got to the transport, or
    // the transport found no way out): the number stays unknown there.
    if (falha.nada_enviado || !env.TransmissionStarted) vendas::VendaAtual.NFeEnviada = ja_enviada;
    // Without an answer the tabs show why.
    MemoResp->SetText(env.RetWS.empty() ? falha.motivo : env.RetWS);
    PrimeiroPlano();
    ExibirXMLResposta(MemoResp);
    ShowMessage("Falha no envio da NFe!");
  }
  vendas::VendaAtual.StatusRetornoNFe = StatusRetornoNFe;
  int s = StatusRetornoNFe;
  // Authorised or denied (also for an irregular issuer or recipient): the
  // document is final at SEFAZ, so it is never built or sent again.
  if (s == 100 || s == 110 || s == 301 || s == 302) {
    autorizada_ = true;
    AssistenteLiberado(false);
    BotoesAcao(false, false, false);
    try {
      AposAutorizacao();
    } catch (const std::exception& e) {
      // Authorised or denied, the answer is final at SEFAZ; the text says which.
      ShowMessage(std::string(s == 100 ? "A NF-e foi aceita pela SEFAZ" : "A NF-e foi denegada pela SEFAZ") +
                  ", mas houve uma falha ao registrar a resposta:\r\r" + e.what());
      SpeedButtonConsultar->SetVisible(true);
      SpeedButtonConsultar->SetEnabled(true);
    }
    return;
  }
  AssistenteLiberado(true);
  BotoesAcao(true, true, true);
}

void TVendasWebServiceNFeForm1::AposAutorizacao() {
  auto& comp = Comp();
  auto& env = comp.WebServices().Enviar;
  auto& consulta = comp.WebServices().Consulta;
  Edit4->SetText(env.Protocolo);
  // The send's protocol and answer, after each query. This component keeps
  // a query's protocol in the query itself: when the send brought none, the
  // query's stands for it (otherwise no query could ever fill the box).
  auto preenche = [&] {
    Edit4->SetText(env.Protocolo.empty() ? consulta.Protocolo : env.Protocolo);
    MemoResp->SetText(env.RetWS);
  };
  // The situation of the document list, once; twice more (the list, then
  // the key) while no protocol has come.
  comp.Consultar();
  PrimeiroPlano();
  preenche();
  if (Edit4->Text().empty()) {
    comp.Consultar();
    preenche();
    if (Edit4->Text().empty()) {
      consulta.SetNFeChave(Edit3->Text());
      consulta.Executar();
      preenche();
    }
  }
  ExibirXMLResposta(MemoResp);
  comp.NotasFiscais().Items(0).GravarXML();
  bool copiado = CopiaXMLEmpresa();
  if (Edit4->Text().empty() || !copiado) {
    // No protocol yet, or no copy for the posting: the user asks again;
    // CONCLUIR waits for both.
    SpeedButtonConsultar->SetVisible(true);
    SpeedButtonConsultar->SetEnabled(true);
    return;
  }
  SpeedButtonConsultar->SetVisible(false);
  Habilita(assistente.Concluir, true);
}

void TVendasWebServiceNFeForm1::PrimeiroPlano() {
  if (auto* assistente_form = dynamic_cast<TControl*>(Owner())) assistente_form->BringToFront();
  BringToFront();
}

void TVendasWebServiceNFeForm1::ConsultarProtocolo() {
  auto& comp = Comp();
  try {
    auto& c = comp.WebServices().Consulta;
    c.SetNFeChave(Edit3->Text());
    c.Executar();
    if (!c.Protocolo.empty()) Edit4->SetText(c.Protocolo);
    MemoResp->SetText(c.RetWS);
    ExibirXMLResposta(MemoResp);
    if (Edit4->Text().empty()) return;
    comp.NotasFiscais().Items(0).GravarXML();
    if (!CopiaXMLEmpresa()) return;
    SpeedButtonConsultar->SetVisible(false);
    Habilita(assistente.Concluir, true);
  } catch (const std::exception& e) {
    ShowMessage(std::string("Falha na consulta da NFe!\r\r") + e.what());
  }
}

bool TVendasWebServiceNFeForm1::CopiaXMLEmpresa() {
  std::string base = PastaXMLNFe + std::to_string(CodEmpresaAtual) + "_XML_PDF_NFe\\";
  if (Campo(91) == "SIM") {
    Date hoje = Hoje ? Hoje() : Date::Today();
    base += std::to_string(hoje.year) + "\\" + std::to_string(hoje.month) + "\\";
  }
  PastaXMLEmpresa = base;
  vendas::VendaAtual.CaminhoPDFNFe = base;
  std::string chave = Edit3->Text();
  ArquivoXMLNFe = PastaXMLEmpresa + chave + "-nfe.xml";
  fs::path origem = Comp().NotasFiscais().Items(0).NomeArq;
  fs::path destino = paths::Resolve(ArquivoXMLNFe);
  std::error_code ec;
  // Folder and copy are retried once; a copy that still fails is reported.
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    fs::create_directories(destino.parent_path(), ec);
    ec.clear();
    fs::copy_file(origem, destino, fs::copy_options::overwrite_existing, ec);
    if (!ec && fs::exists(destino)) {
      ErroCopia.clear();
      return true;
    }
  }
  ErroCopia = ec ? ec.message() : "arquivo não encontrado";
  ShowMessage("Não foi possível copiar o XML da NF-e para a pasta da empresa:\r\r" + ArquivoXMLNFe + "\r\r" +
              ErroCopia);
  return false;
}

namespace {
// The page joins the sale slots when the program is linked with it.
const bool kPaginaRegistrada = (RegistraPaginaNFe(), true);
}  // namespace

void RegistraPaginaNFe() {
  vendas::Slots().CriarPaginaNFe = [](TComponent* owner) -> ui::TForm* {
    if (!VendasWebServiceNFeForm1) new TVendasWebServiceNFeForm1(owner);
    return VendasWebServiceNFeForm1;
  };
  vendas::Slots().ImprimirDANFE = [] { return ImprimirDANFEVenda(); };
  vendas::Slots().ApagarConsultasSituacaoNFe = [] { ApagarConsultasSituacaoNFeVenda(); };
}

}  // namespace quinvo::invoicing
