#include "sped/books/forms/sped_piscofins_forms.h"

#include <filesystem>
#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "sped/books/data/books_store.h"
#include "sped/books/efd_contribuicoes.h"
#include "sped/books/efd_item.h"
#include "support/forms/enviar_email_form.h"

namespace quinvo::sped::books {

using namespace quinvo::ui;

namespace {
const core::ModuleRegistration kMenu{"TGerarSpedPISCOFINSMenuForm1",
                                     [](TComponent* o) { return new TGerarSpedPISCOFINSMenuForm1(o); }};
constexpr int kLarguraMenu = 190;
}  // namespace

TGerarSpedPISCOFINSMenuForm1::TGerarSpedPISCOFINSMenuForm1(TComponent* owner)
    : TFormSped(owner, "GerarSpedPISCOFINSMenuForm1", "Menu Gerar Sped PIS COFINS", "   Sped PIS COFINS",
                kLarguraMenu + 900, 600),
      pagina_(this, nullptr) {
  GerarSpedPISCOFINSMenuForm1 = this;
  SetGlobal(GerarSpedPISCOFINSMenuForm1);
  const core::MenuPanels paineis = core::CriaPaineisMenu(this, Panel1, kLarguraMenu);
  PanelMenu = paineis.PanelMenu;
  Panel2 = paineis.Panel2;
  pagina_ = PaginaMenu(this, Panel2);
  const auto b = CriaBotoesMenu(this, PanelMenu, pagina_,
                                {{"Configurar Sped  PIS e COFINS", "TCadEmpresasSpedPISCOFINSForm1"},
                                 {"Dados do Contador", "TSpedContadorForm1"},
                                 {"Gerar Sped PIS COFINS", "TGerarSpedPISCOFINSForm1"}});
  SpeedButton1 = b[0];
  SpeedButton2 = b[1];
  SpeedButton3 = b[2];
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnClose = [this](TObject*, TCloseAction&) { FechaFormulariosMenu(); };
  Created();
}

TGerarSpedPISCOFINSMenuForm1::~TGerarSpedPISCOFINSMenuForm1() {
  pagina_.Fecha();
  if (GerarSpedPISCOFINSMenuForm1 == this) GerarSpedPISCOFINSMenuForm1 = nullptr;
}

void TGerarSpedPISCOFINSMenuForm1::FechaFormulariosMenu() { pagina_.Fecha(); }

}  // namespace quinvo::sped::books

// ---- the press ----

namespace quinvo::sped::books {

namespace {

const core::ModuleRegistration kGerar{"TGerarSpedPISCOFINSForm1",
                                      [](TComponent* o) { return new TGerarSpedPISCOFINSForm1(o); }};
const core::ModuleRegistration kConfig{"TCadEmpresasSpedPISCOFINSForm1",
                                       [](TComponent* o) { return new TCadEmpresasSpedPISCOFINSForm1(o); }};
const core::ModuleRegistration kEcf{"TCadEmpresasSpedPISCOFINS_ECFForm1",
                                    [](TComponent* o) { return new TCadEmpresasSpedPISCOFINS_ECFForm1(o); }};

db::Connection* Banco() { return MD ? MD->ZConnection1 : nullptr; }

TComboBox* ListaContrib(TComponent* o, TWinControl* pai, const std::string& nome, const std::string& rotulo,
                        const std::vector<std::string>& itens, int x, int y, int w) {
  auto* l = new TLabel(o, "Label" + nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(rotulo);
  auto* c = new TComboBox(o, nome, pai);
  c->SetBounds(x, y + 18, w, 24);
  for (const auto& i : itens) c->Items().Add(i);
  return c;
}

struct Guarda {
  bool& flag;
  bool antes;
  explicit Guarda(bool& f) : flag(f), antes(f) { flag = true; }
  ~Guarda() { flag = antes; }
};

}  // namespace

std::string PastaSpedPISCOFINS() { return paths::Resolve("C:\\Quinvo\\Sped\\PISCOFINS\\").string(); }

TGerarSpedPISCOFINSForm1::TGerarSpedPISCOFINSForm1(TComponent* owner)
    : TFormSped(owner, "GerarSpedPISCOFINSForm1", "Gerar Arquivo para SPED PIS e COFINS",
                "   Gerar Arquivo para SPED PIS e COFINS", 880, 520) {
  GerarSpedPISCOFINSForm1 = this;
  SetGlobal(GerarSpedPISCOFINSForm1);
  auto* g = new TGroupBox(this, "GroupBox1", Panel1);
  g->SetBounds(16, 8, 300, 64);
  g->SetCaption("DATA BASE PARA A APURAÇÃO");
  auto* l1 = new TLabel(this, "Label1", g);
  l1->SetBounds(12, 18, 60, 16);
  l1->SetCaption("Início");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", g);
  MaskEdit1->SetBounds(12, 34, 110, 24);
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  auto* l2 = new TLabel(this, "Label2", g);
  l2->SetBounds(150, 18, 60, 16);
  l2->SetCaption("Fim");
  MaskEdit2 = new TMaskEdit(this, "MaskEdit2", g);
  MaskEdit2->SetBounds(150, 34, 110, 24);
  MaskEdit2->SetEditMask("!99/99/0000;1;_");
  auto grupo = [this](const std::string& nome, const std::string& titulo, int y, int h) {
    auto* b = new TGroupBox(this, nome, Panel1);
    b->SetBounds(16, y, 846, h);
    b->SetCaption(titulo);
    return b;
  };
  auto* g0 = grupo("GroupBox2", "BLOCO 0 (Zero)", 80, 68);
  ComboBox1 = ListaContrib(this, g0, "ComboBox1", "Código da Versão do Leiaute (0)", kItensVersaoContrib, 12, 18, 540);
  ComboBox2 = ListaContrib(this, g0, "ComboBox2", "Tipo de Escrituração (0)", kItensTipoEscrit, 564, 18, 270);
  auto* ga = grupo("GroupBox3", "BLOCO A", 152, 68);
  ComboBox3 = ListaContrib(this, ga, "ComboBox3", "Código da Situação do Documento Fiscal (A)", kItensSituacao, 12, 18,
                           420);
  auto* gc = grupo("GroupBox4", "BLOCO C", 224, 120);
  ComboBox4 = ListaContrib(this, gc, "ComboBox4", "Indicador do Tipo de Operação (C)", kItensTipoOperacao, 12, 18, 200);
  ComboBox5 = ListaContrib(this, gc, "ComboBox5", "Código da Situação do Documento Fiscal (C)", kItensSituacao, 228,
                           18, 420);
  ComboBox6 = ListaContrib(this, gc, "ComboBox6", "Indicador de Apuração (C)", kItensApuracaoC, 664, 18, 170);
  ComboBox9 = ListaContrib(this, gc, "ComboBox9", "Código da Situação Tributária Referente ao PIS/PASEP",
                           kItensCstPisCofinsEfd, 12, 70, 410);
  ComboBox10 = ListaContrib(this, gc, "ComboBox10", "Código da Situação Tributária Referente ao COFINS",
                            kItensCstPisCofinsEfd, 436, 70, 398);
  auto* g1 = grupo("GroupBox5", "BLOCO 1", 348, 68);
  ComboBox7 = ListaContrib(this, g1, "ComboBox7", "Indicador do Tipo de Operação (1)", kItensTipoOperacao, 12, 18, 200);
  ComboBox8 = ListaContrib(this, g1, "ComboBox8", "Código da Situação do Documento Fiscal (1)", kItensSituacao, 228,
                           18, 400);
  CheckBox1 = new TCheckBox(this, "CheckBox1", g1);
  CheckBox1->SetBounds(644, 36, 196, 22);
  CheckBox1->SetCaption("Desconsiderar Registro 1900");
  ProgressBar1 = new TProgressBar(this, "ProgressBar1", Panel1);
  ProgressBar1->SetBounds(16, 424, 846, 20);
  ProgressBar1->SetMax(8);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(712, 456, 150, 34);
  SpeedButton1->SetCaption("Gerar Arquivo");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

TGerarSpedPISCOFINSForm1::~TGerarSpedPISCOFINSForm1() {
  if (GerarSpedPISCOFINSForm1 == this) GerarSpedPISCOFINSForm1 = nullptr;
}

void TGerarSpedPISCOFINSForm1::FormShow() {
  for (TComboBox* c : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7, ComboBox8,
                       ComboBox9, ComboBox10})
    c->SetText("");
  CheckBox1->SetChecked(false);
  MaskEdit1->SetText("");
  MaskEdit2->SetText("");
  ProgressBar1->SetMax(8);
  ProgressBar1->SetPosition(0);
  std::optional<ConfigSpedContrib> cfg;
  if (db::Connection* c = Banco()) cfg = LeConfigSpedContrib(*c, CodEmpresaAtual);
  const std::string b = cfg ? cfg->BlocoSpedPISCOFINS : std::string();
  const std::string c4 = ExtraiCampo(4, "|", b);
  ComboBox2->SetEnabled(ExtraiCampo(2, "|", b) == "0");
  ComboBox3->SetEnabled(ExtraiCampo(3, "|", b) == "A");
  for (TComboBox* x : {ComboBox4, ComboBox5, ComboBox6}) x->SetEnabled(c4 == "C" || c4 == "C_ECF");
  for (TComboBox* x : {ComboBox9, ComboBox10}) x->SetEnabled(c4 == "C_ECF");
  const bool um = ExtraiCampo(8, "|", b) == "1";
  ComboBox7->SetEnabled(um);
  ComboBox8->SetEnabled(um);
  CheckBox1->SetEnabled(um);
  if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
}

void TGerarSpedPISCOFINSForm1::Envia(const std::string& arquivo) {
  if (!std::filesystem::exists(arquivo)) return;
  Origem = "TXT";
  std::unique_ptr<support::TEnviarEmailForm1> f(new support::TEnviarEmailForm1(nullptr));
  f->ComboBox3->SetText("");
  f->Edit1->SetText("TXT para EFD PIS e COFINS");
  f->Edit2->SetText(arquivo);
  f->Memo1->Clear();
  for (const std::string& l :
       {std::string("Sr(a). Contador(a),"), std::string(),
        "Em anexo está o arquivo em formato TXT com todas as notas fiscais emitidas no período de " +
            MaskEdit1->Text() + " até " + MaskEdit2->Text() +
            " para Escrituração Fiscal Digital (EDF) PIS e COFINS",
        std::string(), std::string("Obrigado,"), std::string()})
    f->Memo1->Lines().Add(l);
  f->ShowModal();
}

void TGerarSpedPISCOFINSForm1::GerarArquivo() {
  if (!corrida_.dados) return;
  struct Solta {
    Corrida& c;
    ~Solta() { c = {}; }
  } solta{corrida_};
  ArquivoGerado = NomeArquivoContrib(BlocoAtual, *corrida_.opcoes);
  GeraArquivoContrib(FiscSPEDPisCofins1, BlocoAtual, *corrida_.dados, *corrida_.selecao, *corrida_.opcoes,
                     PastaSpedPISCOFINS());
}

void TGerarSpedPISCOFINSForm1::SpeedButton1Click() {
  if (andamento_) return;
  db::Connection* c = Banco();
  if (!c) return;
  ProgressBar1->SetPosition(0);
  OpcoesContrib o;
  o.Inicio = MaskEdit1->EditText();
  o.Fim = MaskEdit2->EditText();
  o.Versao = ComboBox1->Text();
  o.TipoEscrit = ComboBox2->Text();
  o.SituacaoA = ComboBox3->Text();
  o.DirecaoC = ComboBox4->Text();
  o.SituacaoC = ComboBox5->Text();
  o.ApuracaoC = ComboBox6->Text();
  o.Direcao1 = ComboBox7->Text();
  o.Situacao1 = ComboBox8->Text();
  o.Sem1900 = CheckBox1->Checked();
  andamento_ = true;
  SpeedButton1->SetEnabled(false);
  struct Religa {
    TGerarSpedPISCOFINSForm1* f;
    ~Religa() {
      f->andamento_ = false;
      f->SpeedButton1->SetEnabled(true);
    }
  } religa{this};
  gerados_.clear();
  // A failure of a run ends the click where it stands: the files already
  // written stay, and the error goes to the application's error box.
  std::filesystem::create_directories(PastaSpedPISCOFINS());
  const auto cfg = LeConfigSpedContrib(*c, CodEmpresaAtual);
  if (auto m = ChecaContrib(o, cfg)) {
    ShowMessage(*m);
    return;
  }
  ProgressBar1->StepBy(1);
  const std::string b = cfg->BlocoSpedPISCOFINS;
  DadosContrib d;
  d.TextoEmpresa = TextoEmpresa;
  d.Config = *cfg;
  d.Contador = ContadorDaEmpresa(*c, CodEmpresaAtual);
  d.Efd = LeEfdContrib(*c);
  d.MostraAviso = [](const std::string& m) { ShowMessage(m); };
  d.ProcessaMensagens = [] { Application->ProcessMessages(); };
  d.GravaCfop = [c](int venda, int lanc, const std::string& cfop) { GravaCfopItemContrib(*c, venda, lanc, cfop); };
  d.LimpaRegistroC405 = [] {
    if (MD_SQLite) MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM RegistroC405");
  };
  FiltroContrib base;
  base.Empresa = CodEmpresaAtual;
  base.Inicio = DataDigitada(o.Inicio);
  base.Fim = DataDigitada(o.Fim);
  auto roda = [&](const std::string& run, const std::vector<VendaContrib>& sel) {
    BlocoAtual = run;
    corrida_ = {&d, &sel, &o};
    GerarArquivo();
    const std::string arquivo = (std::filesystem::path(PastaSpedPISCOFINS()) / ArquivoGerado).string();
    gerados_.push_back(arquivo);
    Envia(arquivo);
  };
  auto etapa = [&](std::optional<std::string> situacao, std::optional<std::string> tipo) {
    FiltroContrib f = base;
    f.Situacao = std::move(situacao);
    f.TipoNF = std::move(tipo);
    return CarregaSelecaoContrib(*c, f);
  };
  auto direcao = [](const std::string& item) { return TipoNFDoFiltro(item); };
  if (ExtraiCampo(2, "|", b) == "0")
    if (auto sel = etapa(std::nullopt, std::nullopt); !sel.empty()) {
      // The run of block 0 asks for the receipt of the file it corrects.
      if (o.TipoEscrit == kItensTipoEscrit[1]) {
        std::string recibo;
        if (InputQuery("Informe o Número do Recibo da Escrituração anterior a ser retificada", "N° Recibo: ",
                       recibo))
          o.NumRecibo = recibo;
      }
      roda("0", sel);
    }
  ProgressBar1->StepBy(1);
  if (ExtraiCampo(3, "|", b) == "A")
    if (auto sel = etapa(SituacaoContrib(o.SituacaoA, true), direcao(o.DirecaoC)); !sel.empty()) roda("A", sel);
  ProgressBar1->StepBy(1);
  const std::string c4 = ExtraiCampo(4, "|", b);
  if (c4 == "C" || c4 == "C_ECF")
    if (auto sel = etapa(SituacaoContrib(o.SituacaoC, false), direcao(o.DirecaoC)); !sel.empty()) {
      roda("C", sel);
      if (c4 == "C_ECF") roda("ECF", sel);
    }
  ProgressBar1->StepBy(1);
  if (ExtraiCampo(7, "|", b) == "M")
    if (auto sel = etapa(std::nullopt, std::nullopt); !sel.empty()) roda("M", sel);
  ProgressBar1->StepBy(1);
  if (ExtraiCampo(8, "|", b) == "1")
    if (auto sel = etapa(SituacaoContrib(o.Situacao1, false), direcao(o.Direcao1)); !sel.empty()) roda("1", sel);
  FormShow();
}

// ---- "Configurar Sped  PIS - COFINS" ----

const std::vector<std::vector<std::string>>& ItensIndicadoresContrib() {
  static const std::vector<std::vector<std::string>> kItens = {
      {"0 - Abertura", "1 - Cisão", "2 - Fusão", "3 - Incorporação", "4 - Encerramento", "5 - Vazio"},
      {"0 - Sociedade empresária geral", "1 - Sociedade Cooperativa", "2 - Entidade sujeita ao PIS/Pasep"},
      {"0 - Industrial ou equiparado a industrial", "1 - Prestador de serviços", "2 - Atividade de comércios",
       "3 - Atividade Financeira", "4 - Atividade Imobiliária", "9 - Outros"},
      {"0 - Incidência exclusivamente no regime não cumulativo", "1 - Incidência exclusivamente no regime cumulativo",
       "2 - Incidência nos regimes cumulativo e não cumulativo"},
      {"1 – Regime de Caixa – Escrituração consolidada (Registro F500)",
       "2 – Regime de Competência - Escrituração consolidada (Registro F550)",
       "9 – Regime de Competência - Escrituração detalhada, com base nos registros dos Blocos “A”, “C”, “D” e “F”"},
      {"0 - Serviço Contratado pelo Estabelecimento", "1 - Serviço Prestado pelo Estabelecimento"},
      {"0 - Op. Repr. de Aquisição, Custos, Despesa ou Encargos, Sujeita à Incidência de Crédito de PIS/Pasep ou "
       "Cofins",
       "1 - Op. Repr. de Receita Auferida Sujeita ao Pagamento da Contribuição para o PIS/Pasep e da Cofins",
       "2 - Op. Repr. de Receita Auferida Não Sujeita ao Pagamento da Contribuição para o PIS/Pasep e da Cofins"},
      {"0 - Operações próprias", "1 - Evento de incorporação, cisão ou fusão"},
      {"0 - Utilização do valor total para desconto da contribuição apurada no período",
       "1 - Utilização de valor parcial para desconto da contribuição apurada no período"}};
  return kItens;
}

namespace {
std::vector<std::string*> ColunasIndicadores(ConfigSpedContrib& k) {
  return {&k.IndSitEspecial_BL0_PICO,   &k.IndNatPJ_BL0_PICO,    &k.IndAtiv_BL0_PICO,
          &k.CodIndIncTribPer_BL0_PICO, &k.CodIndCritEscrAp_BL0_PICO, &k.IndTipoOper_BLA_PICO,
          &k.IndTipoOper_BLF_PICO,      &k.IndCredito_BLM_PICO,  &k.IndOpUtilCredDispPer_BLM_PICO};
}
}  // namespace

TCadEmpresasSpedPISCOFINSForm1::TCadEmpresasSpedPISCOFINSForm1(TComponent* owner)
    : TFormSped(owner, "CadEmpresasSpedPISCOFINSForm1", "Configurar Sped  PIS - COFINS",
                "   Configurar Sped  PIS e COFINS", 880, 520) {
  CadEmpresasSpedPISCOFINSForm1 = this;
  SetGlobal(CadEmpresasSpedPISCOFINSForm1);
  auto* blocos = new TGroupBox(this, "GroupBox1", Panel1);
  blocos->SetBounds(16, 8, 846, 56);
  blocos->SetCaption("SELECIONE OS BLOCOS QUE DESEJA GERAR");
  TCheckBox** caixas[] = {&CheckBox1, &CheckBox2, &CheckBox4, &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8, &CheckBox9};
  const char* nomes[] = {"Bloco 0", "Bloco A", "Bloco C", "Bloco D", "Bloco F", "Bloco M", "Bloco 1", "Equipamento ECF"};
  const int numeros[] = {1, 2, 4, 5, 6, 7, 8, 9};
  for (int i = 0; i < 8; ++i) {
    auto* c = new TCheckBox(this, "CheckBox" + std::to_string(numeros[i]), blocos);
    c->SetBounds(12 + i * 100, 24, i == 7 ? 140 : 90, 22);
    c->SetCaption(nomes[i]);
    *caixas[i] = c;
  }
  auto* geracao = new TGroupBox(this, "GroupBox2", Panel1);
  geracao->SetBounds(16, 70, 846, 52);
  geracao->SetCaption("GERAÇÃO DO ARQUIVO");
  CheckBox3 = new TCheckBox(this, "CheckBox3", geracao);
  CheckBox3->SetBounds(12, 22, 240, 22);
  CheckBox3->SetCaption("Gerar EFD PIS e COFINS");
  const char* rotulos[] = {"Ind. Sit. Especial (0)",
                           "Indicador da Natureza da PJ (0)",
                           "Indicador de Atividade (0)",
                           "Código Indicador da Incidência Tributária no Período (0)",
                           "Código Indicador do Critério de Escrituração e Apuração (0)",
                           "Indicador do Tipo de Operação (A)",
                           "Indicador do Tipo de Operação (F)",
                           "Indicador de Crédito (M)",
                           "Indicador de opção de utilização do crédito disponível no período (M)"};
  // The indicators by block: block 0's five, block A's with block F's beside it, block M's two.
  auto grupo = [this](const std::string& nome, const std::string& titulo, int y, int linhas) {
    auto* b = new TGroupBox(this, nome, Panel1);
    b->SetBounds(16, y, 846, 20 + linhas * 46);
    b->SetCaption(titulo);
    return b;
  };
  TGroupBox* grupos[] = {grupo("GroupBox3", "BLOCO 0 (Zero)", 126, 3), grupo("GroupBox4", "BLOCO A", 290, 1),
                         grupo("GroupBox5", "BLOCO M", 362, 1)};
  for (int i = 0; i < 9; ++i) {
    const int g = i < 5 ? 0 : i < 7 ? 1 : 2;
    const int k = i - (g == 0 ? 0 : g == 1 ? 5 : 7);
    const int col = k % 2, lin = k / 2;
    auto* c = ListaContrib(this, grupos[g], "ComboBox" + std::to_string(i + 1), rotulos[i],
                           ItensIndicadoresContrib()[i], 12 + col * 414, 16 + lin * 46, 404);
    // Editable: a typed text that is no item is ignored on "Gravar".
    Indicadores.push_back(c);
  }
  LabelDica = new TLabel(this, "LabelDica", Panel1);
  LabelDica->SetBounds(16, 470, 300, 16);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(742, 460, 120, 32);
  SpeedButton1->SetCaption("Gravar");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  CheckBox4->OnClick = [this](TObject*) { CheckBox4Click(); };
  CheckBox9->OnClick = [this](TObject*) {
    if (!carregando_) CheckBox9Click();
  };
  SetKeyPreview(true);
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key != VK_F2 || ExtraiCampo(4, "|", blocos_) != "C_ECF") return;
    TCadEmpresasSpedPISCOFINS_ECFForm1 f(nullptr);
    f.ShowModal();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

void TCadEmpresasSpedPISCOFINSForm1::FormShow() {
  Guarda g(carregando_);
  for (TComboBox* c : Indicadores) {
    c->SetItemIndex(-1);
    c->SetText("");
  }
  for (TCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9})
    c->SetChecked(false);
  CheckBox9->SetEnabled(false);
  LabelDica->SetCaption("");
  blocos_.clear();
  db::Connection* c = Banco();
  if (!c) return;
  auto cfg = LeConfigSpedContrib(*c, CodEmpresaAtual);
  if (!cfg) return;
  blocos_ = cfg->BlocoSpedPISCOFINS;
  CheckBox3->SetChecked(cfg->ArqSpedPISCOFINS == "S");
  const std::pair<TCheckBox*, std::pair<int, const char*>> marcas[] = {
      {CheckBox1, {2, "0"}}, {CheckBox2, {3, "A"}}, {CheckBox5, {5, "D"}},
      {CheckBox6, {6, "F"}}, {CheckBox7, {7, "M"}}, {CheckBox8, {8, "1"}}};
  for (const auto& [caixa, m] : marcas) caixa->SetChecked(ExtraiCampo(m.first, "|", blocos_) == m.second);
  const std::string c4 = ExtraiCampo(4, "|", blocos_);
  if (c4 == "C" || c4 == "C_ECF") {
    CheckBox4->SetChecked(true);
    CheckBox9->SetEnabled(true);
    CheckBox9->SetChecked(c4 == "C_ECF");
    LabelDica->SetCaption(c4 == "C_ECF" ? "F2 = Equipamento ECF" : "");
  }
  auto valores = ColunasIndicadores(*cfg);
  for (size_t i = 0; i < Indicadores.size(); ++i) {
    const auto& itens = ItensIndicadoresContrib()[i];
    for (size_t k = 0; k < itens.size(); ++k)
      if (!valores[i]->empty() && itens[k].substr(0, 1) == *valores[i]) Indicadores[i]->SetItemIndex(static_cast<int>(k));
  }
}

void TCadEmpresasSpedPISCOFINSForm1::CheckBox4Click() {
  Guarda g(carregando_);
  const std::string c4 = ExtraiCampo(4, "|", blocos_);
  if (CheckBox4->Checked() && !g.antes && (c4 == "C" || c4 == "C_ECF")) {
    CheckBox9->SetEnabled(true);
    CheckBox9->SetChecked(c4 == "C_ECF");
    LabelDica->SetCaption(c4 == "C_ECF" ? "F2 = Equipamento ECF" : "");
    return;
  }
  if (CheckBox4->Checked() && !g.antes) return;
  CheckBox9->SetChecked(false);
  CheckBox9->SetEnabled(false);
  LabelDica->SetCaption("");
}

void TCadEmpresasSpedPISCOFINSForm1::CheckBox9Click() {
  // Checking waits for "Gravar" to mark the list; unchecking empties the
  // equipment's columns at once.
  if (!CheckBox9->Checked()) {
    if (db::Connection* c = Banco()) {
      ConfigSpedContrib k = LeConfigSpedContrib(*c, CodEmpresaAtual).value_or(ConfigSpedContrib{});
      k.ModEquipECF = k.NumSerieECF = k.NumCaixaECF = "";
      GravaConfigSpedContrib(*c, CodEmpresaAtual, k);
    }
  }
  LabelDica->SetCaption(CheckBox9->Checked() ? "F2 = Equipamento ECF" : "");
}

void TCadEmpresasSpedPISCOFINSForm1::SpeedButton1Click() {
  db::Connection* c = Banco();
  if (!c) return;
  ConfigSpedContrib k = LeConfigSpedContrib(*c, CodEmpresaAtual).value_or(ConfigSpedContrib{});
  if (CheckBox3->Checked()) {
    k.ArqSpedPISCOFINS = "S";
    std::string b = CheckBox1->Checked() ? "|0|" : "||";
    b += CheckBox2->Checked() ? "A|" : "|";
    b += CheckBox4->Checked() ? (CheckBox9->Checked() ? "C_ECF|" : "C|") : "|";
    for (auto [caixa, letra] : {std::pair{CheckBox5, "D"}, {CheckBox6, "F"}, {CheckBox7, "M"}, {CheckBox8, "1"}})
      b += caixa->Checked() ? std::string(letra) + "|" : "|";
    k.BlocoSpedPISCOFINS = b;
    auto valores = ColunasIndicadores(k);
    for (size_t i = 0; i < Indicadores.size(); ++i)
      for (const std::string& item : ItensIndicadoresContrib()[i])
        if (Indicadores[i]->Text() == item) *valores[i] = item.substr(0, 1);
  } else {
    k.ArqSpedPISCOFINS.clear();
    k.BlocoSpedPISCOFINS.clear();
    for (std::string* v : ColunasIndicadores(k)) v->clear();
  }
  GravaConfigSpedContrib(*c, CodEmpresaAtual, k);
  blocos_ = k.BlocoSpedPISCOFINS;
  if (!CheckBox3->Checked()) {
    Guarda g(carregando_);
    for (TComboBox* x : Indicadores) {
      x->SetItemIndex(-1);
      x->SetText("");
    }
    for (TCheckBox* x : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9})
      x->SetChecked(false);
    CheckBox9->SetEnabled(false);
    LabelDica->SetCaption("");
  }
}

// ---- "Equipamento ECF" ----

TCadEmpresasSpedPISCOFINS_ECFForm1::TCadEmpresasSpedPISCOFINS_ECFForm1(TComponent* owner)
    : TFormSped(owner, "CadEmpresasSpedPISCOFINS_ECFForm1", "Equipamento ECF", "   Equipamento ECF", 420, 220) {
  CadEmpresasSpedPISCOFINS_ECFForm1 = this;
  SetGlobal(CadEmpresasSpedPISCOFINS_ECFForm1);
  TEdit** edits[] = {&Edit1, &Edit2, &Edit3};
  const char* rotulos[] = {"Modelo do Equipamento", "N° Série de Fabricação ECF", "N° Caixa Atribuido ECF"};
  for (int i = 0; i < 3; ++i) {
    auto* l = new TLabel(this, "Label" + std::to_string(i + 1), Panel1);
    l->SetBounds(16, 10 + i * 52, 380, 16);
    l->SetCaption(rotulos[i]);
    auto* e = new TEdit(this, "Edit" + std::to_string(i + 1), Panel1);
    e->SetBounds(16, 28 + i * 52, 388, 24);
    e->SetCharCase(ecUpperCase);
    *edits[i] = e;
  }
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(284, 172, 120, 30);
  SpeedButton1->SetCaption("Gravar");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

void TCadEmpresasSpedPISCOFINS_ECFForm1::FormShow() {
  for (TEdit* e : {Edit1, Edit2, Edit3}) e->SetText("");
  if (db::Connection* c = Banco())
    if (auto k = LeConfigSpedContrib(*c, CodEmpresaAtual)) {
      Edit1->SetText(k->ModEquipECF);
      Edit2->SetText(k->NumSerieECF);
      Edit3->SetText(k->NumCaixaECF);
    }
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TCadEmpresasSpedPISCOFINS_ECFForm1::SpeedButton1Click() {
  // Each box must hold text; blanks are text.
  if (Edit1->Text().empty() || Edit2->Text().empty() || Edit3->Text().empty()) {
    ShowMessage("É necessário preencher todos os campos!");
    return;
  }
  db::Connection* c = Banco();
  if (!c) return;
  ConfigSpedContrib k = LeConfigSpedContrib(*c, CodEmpresaAtual).value_or(ConfigSpedContrib{});
  k.ModEquipECF = Edit1->Text();
  k.NumSerieECF = Edit2->Text();
  k.NumCaixaECF = Edit3->Text();
  GravaConfigSpedContrib(*c, CodEmpresaAtual, k);
}

}  // namespace quinvo::sped::books
