// The fiscal models first: they name members "emit", a word Qt defines.
#include "cte/component/fisc_cte.h"
#include "nfe/component/fisc_nfe.h"
#include "nfe/services/web_services.h"

#include "purchases/incoming/forms/manifestacao_form.h"

#include <optional>

#include <QDesktopServices>
#include <QUrl>

#include "purchases/incoming/forms/nf_entrada_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "core/settings/installation_settings.h"
#include "platform/net/http_client.h"
#include "purchases/incoming/data/cte_schemas.h"
#include "purchases/incoming/cte_entry.h"
#include "purchases/incoming/data/folder_import.h"
#include "purchases/incoming/data/manifestation.h"
#include "support/downloads.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::Trim;

namespace {

const core::ModuleRegistration kRegistro{"TManifestacaoDFeForm1",
                                         [](TComponent* o) { return new TManifestacaoDFeForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);
constexpr const char* kTeclasNFe =
    "   F2 = Localizar   |   F3 = Copiar Chave Acesso   |   F4 = Imp. Lista de NF   |   F6 = Exportar p/ XLS e CSV   "
    "|   F8 = Trocar Mês   |   F9 = Listar Produtos   |";
constexpr const char* kTeclasCTe = "   F2 = Localizar   |   F3 = Copiar Chave Acesso   |   F8 = Trocar Mês   |";
constexpr const char* kLista =
    "SELECT * FROM %s WHERE (CodEmpresa) = :Par0 and EXTRACT(MONTH FROM dhemi) = :Par1 and EXTRACT(YEAR FROM dhemi) "
    " = :Par2 order by dhemi";

// The row colours by the flags (later ones win): background, selected
// background and selected text.
struct Cor {
  const char* flag;
  TColor fundo, selecionado, texto;
};
constexpr Cor kCores[] = {
    {"", RGB(238, 248, 249), RGB(151, 213, 219), clBlack},
    {"MDCiencia", RGB(0, 255, 255), RGB(0, 185, 185), clWhite},
    {"MDConfirma", RGB(192, 220, 192), RGB(0, 128, 0), clWhite},
    {"MDDesconhece", RGB(255, 255, 0), RGB(176, 176, 0), RGB(192, 220, 192)},
    {"MDOpNaoRealizada", RGB(255, 0, 0), RGB(255, 185, 185), clBlack},
};

TButton* Botao(TComponent* dono, TWinControl* pai, const char* nome, const char* texto, int x, int y, int w = 200) {
  auto* b = new TButton(dono, nome, pai);
  b->SetCaption(texto);
  b->SetBounds(x, y, w, 30);
  return b;
}

TLabel* Rotulo(TComponent* dono, TWinControl* pai, const char* nome, int x, int y, int w = 300) {
  auto* l = new TLabel(dono, nome, pai);
  l->SetBounds(x, y, w, 16);
  return l;
}

TDBGrid* Grade(TComponent* dono, TWinControl* pai, const char* nome, db::DataSource* ds, const char* numero,
               const char* chave) {
  auto* g = new TDBGrid(dono, nome, pai);
  g->SetBounds(8, 50, 740, 420);
  g->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  g->SetDataSource(ds);
  const std::pair<const char*, const char*> cols[] = {
      {numero, "Número DFe"}, {"DHEMI", "Emissão"}, {"XNOME", "Emitente"}, {chave, "Chave"}};
  for (const auto& [campo, titulo] : cols) {
    TColumn* c = g->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = std::string_view(campo) == "XNOME" ? 260 : 110;
  }
  return g;
}

std::string Cnpj() { return RemoveCaracteresEspeciais(ExtraiCampo(4, "|", TextoEmpresa)); }
int Uf() {
  auto v = convert::TryParseInteger(Trim(ExtraiCampo(9, "|", TextoEmpresa)));
  return v ? static_cast<int>(*v) : 0;
}
std::string PastaFornecedores() {
  return paths::Resolve(PastaXMLNFe + std::to_string(CodEmpresaAtual) + "_XML_Fornecedores").string();
}

}  // namespace

TManifestacaoDFeForm1::TManifestacaoDFeForm1(TComponent* owner)
    : TForm(owner, "ManifestacaoDFeForm1", "Manifestação do Destinatário - DFe") {
  SetBorderStyle(bsNone);
  SetClientSize(1000, 560);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, " Manifestação do Destinatário - NFe e CTe", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelEsquerda = new TPanel(this, "PanelEsquerda", this);
  PanelEsquerda->SetAlign(alLeft);
  PanelEsquerda->SetWidth(236);
  PanelEsquerda->SetBevelOuter(bvNone);
  SpeedButton8 = Botao(this, PanelEsquerda, "SpeedButton8", "Alterar Número NSU", 16, 10);
  SpeedButton9 = Botao(this, PanelEsquerda, "SpeedButton9", "Desconhecimento da Operação", 16, 46);
  SpeedButton10 = Botao(this, PanelEsquerda, "SpeedButton10", "Operação não Realizada", 16, 82);
  SpeedButton1 = Botao(this, PanelEsquerda, "SpeedButton1", "Consultar Sefaz", 16, 130);
  SpeedButton4 = Botao(this, PanelEsquerda, "SpeedButton4", "Ciência da Emissão", 16, 166);
  SpeedButton5 = Botao(this, PanelEsquerda, "SpeedButton5", "Confirmar Operação", 16, 202);
  // The payment choices of the confirmation and the CST 010 switch are modules
  // of their own (CadModulos), enabled on loading.
  GroupBoxTipo = new TGroupBox(this, "GroupBoxTipo", PanelEsquerda);
  GroupBoxTipo->SetCaption("TIPO DE LANÇAMENTO");
  GroupBoxTipo->SetBounds(16, 232, 204, 80);
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBoxTipo);
  RadioButton1->SetCaption("Lançamento por Banco");
  RadioButton1->SetBounds(6, 14, 190, 18);
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBoxTipo);
  RadioButton2->SetCaption("Lançamento Livre");
  RadioButton2->SetBounds(6, 32, 190, 18);
  // The bank of the payables (by bank) and the expense account.
  QyBancos = new db::Query(this, "ZTbCadBancos");
  DsBancos = new db::DataSource(this, "DataSourceBancos");
  DsBancos->SetDataSet(QyBancos);
  QyPlano = new db::Query(this, "ZQuery4");
  DsPlano = new db::DataSource(this, "DataSourcePlano");
  DsPlano->SetDataSet(QyPlano);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", GroupBoxTipo);
  DBLookupComboBox1->SetBounds(6, 52, 154, 24);
  DBLookupComboBox1->SetListSource(DsBancos);
  DBLookupComboBox1->SetKeyField("NumBanco");
  DBLookupComboBox1->SetListField("Banco");
  SpeedButton2 = Botao(this, GroupBoxTipo, "SpeedButton2", "X", 166, 50, 30);
  CheckBox2 = new TCheckBox(this, "CheckBox2", PanelEsquerda);
  CheckBox2->SetCaption("Não gerar crédito de ICMS para CST 010");
  CheckBox2->SetBounds(16, 316, 220, 20);
  auto* plano = new TGroupBox(this, "GroupBoxPlano", PanelEsquerda);
  plano->SetCaption("PLANO DE CONTAS");
  plano->SetBounds(16, 338, 204, 50);
  DBLookupComboBox2 = new TDBLookupComboBox(this, "DBLookupComboBox2", plano);
  DBLookupComboBox2->SetBounds(6, 18, 154, 24);
  DBLookupComboBox2->SetListSource(DsPlano);
  DBLookupComboBox2->SetKeyField("IdPC");
  DBLookupComboBox2->SetListField("descricao");
  SpeedButton7 = Botao(this, plano, "SpeedButton7", "X", 166, 16, 30);
  CheckBox1 = new TCheckBox(this, "CheckBox1", PanelEsquerda);
  CheckBox1->SetCaption("Executar operação em TODAS as NFe's");
  CheckBox1->SetBounds(16, 392, 220, 20);
  auto* legenda = new TGroupBox(this, "GroupBoxLegenda", PanelEsquerda);
  legenda->SetCaption("Legenda");
  legenda->SetBounds(16, 416, 204, 100);
  LabelCiencia = Rotulo(this, legenda, "LabelCiencia", 8, 18, 190);
  LabelConfirma = Rotulo(this, legenda, "LabelConfirma", 8, 38, 190);
  LabelDesconhece = Rotulo(this, legenda, "LabelDesconhece", 8, 58, 190);
  LabelNaoRealizada = Rotulo(this, legenda, "LabelNaoRealizada", 8, 78, 190);

  auto* centro = new TPanel(this, "PanelCentro", this);
  centro->SetAlign(alClient);
  centro->SetBevelOuter(bvNone);
  PageControl2 = new TPageControl(this, "PageControl2", centro);
  PageControl2->SetAlign(alClient);
  TabNFe = new TTabSheet(this, "TabSheet1", PageControl2);
  TabNFe->SetCaption("NFe");
  TabCTe = new TTabSheet(this, "TabSheet2", PageControl2);
  TabCTe->SetCaption("CTe");
  QyNFe = new db::Query(this, "ZQyNFEntradasBaixadas");
  QyCTe = new db::Query(this, "ZQyCTEntradasBaixadas");
  DsNFe = new db::DataSource(this, "DataSource1");
  DsNFe->SetDataSet(QyNFe);
  DsCTe = new db::DataSource(this, "DataSource2");
  DsCTe->SetDataSet(QyCTe);
  LabelMesNFe = Rotulo(this, TabNFe, "LabelMesNFe", 8, 6);
  LabelQtdeNFe = Rotulo(this, TabNFe, "LabelQtdeNFe", 8, 26);
  SpeedButton3 = Botao(this, TabNFe, "SpeedButton3", "Excluir", 540, 8, 100);
  SpeedButton6 = Botao(this, TabNFe, "SpeedButton6", "Consultar NFe na Sefaz", 360, 8, 170);
  DBGrid1 = Grade(this, TabNFe, "DBGrid1", DsNFe, "NUMERONFE", "CHNFE");
  LabelMesCTe = Rotulo(this, TabCTe, "LabelMesCTe", 8, 6);
  LabelQtdeCTe = Rotulo(this, TabCTe, "LabelQtdeCTe", 8, 26);
  SpeedButton11 = Botao(this, TabCTe, "SpeedButton11", "Excluir", 540, 8, 100);
  SpeedButton12 = Botao(this, TabCTe, "SpeedButton12", "Consultar NFe na Sefaz", 360, 8, 170);
  DBGrid2 = Grade(this, TabCTe, "DBGrid2", DsCTe, "NUMEROCTE", "CHCTE");
  for (auto [pagina, teclas] : {std::pair{TabNFe, kTeclasNFe}, std::pair{TabCTe, kTeclasCTe}}) {
    auto* st = new TPanel(this, std::string("PanelStatus") + (pagina == TabNFe ? "1" : "2"), pagina);
    st->SetAlign(alBottom);
    st->SetHeight(22);
    st->SetAlignment(taLeftJustify);
    st->SetCaption(teclas);
  }
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    Pinta(DBGrid1, r, col, c, st);
  };
  DBGrid2->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    Pinta(DBGrid2, r, col, c, st);
  };

  SpeedButton1->OnClick = [this](TObject*) { Consultar(); };
  SpeedButton4->OnClick = [this](TObject*) {
    if (PaginaCTe()) return;
    Manifestar("Ciencia");
    CheckBox1->SetChecked(false);
    ShowMessage("Fim da Ciência da Operação!");
  };
  SpeedButton5->OnClick = [this](TObject*) {
    if (!PaginaCTe()) Manifestar("Confirmacao");
  };
  SpeedButton9->OnClick = [this](TObject*) {
    if (PaginaCTe() || !QyNFe->Active() || QyNFe->IsEmpty()) return;
    if (Confirmacao("Confirma o Desconhecimento da Operação?")) Manifestar("Desconhece");
  };
  SpeedButton10->OnClick = [this](TObject*) {
    if (PaginaCTe() || !QyNFe->Active() || QyNFe->IsEmpty()) return;
    if (Confirmacao("Confirma a Operação não Realizada?")) Manifestar("Op Nao Realizada");
  };
  SpeedButton3->OnClick = [this](TObject*) { Excluir(); };
  SpeedButton11->OnClick = [this](TObject*) { Excluir(); };
  // The national portals' public query page, NF-e or CT-e by the page.
  auto portal = [](bool cte) {
    const std::string url = TNFEntradaForm1::PaginaPortal(cte);
    if (TNFEntradaForm1::Navegador)
      TNFEntradaForm1::Navegador(url);
    else
      QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
  };
  SpeedButton6->OnClick = [portal](TObject*) { portal(false); };
  SpeedButton12->OnClick = [portal](TObject*) { portal(true); };
  SpeedButton8->OnClick = [this](TObject*) { AlterarNSU(); };
  SpeedButton2->OnClick = [this](TObject*) { LimpaLancamento(); };
  SpeedButton7->OnClick = [this](TObject*) { DBLookupComboBox2->SetKeyValue(db::Value()); };
  // No recipient event goes to a CT-e: its page hides the acknowledgement,
  // the confirmation with its choices, the two refusals and the legend.
  PageControl2->OnChange = [this, plano, legenda](TObject*) {
    CarregarManifestacao();
    const bool nfe = !PaginaCTe();
    for (TControl* c : std::initializer_list<TControl*>{SpeedButton4, SpeedButton5, GroupBoxTipo, CheckBox2, plano,
                                                         legenda, SpeedButton9, SpeedButton10})
      c->SetVisible(nfe);
  };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    LabelCiencia->Font().SetColor(core::AjustaCorTema(RGB(0, 255, 255)));
    LabelConfirma->Font().SetColor(core::AjustaCorTema(RGB(0, 128, 0)));
    LabelDesconhece->Font().SetColor(core::AjustaCorTema(RGB(255, 255, 0)));
    LabelNaoRealizada->Font().SetColor(core::AjustaCorTema(clRed));
    PageControl2->SetActivePage(TabNFe);
    std::error_code ec;
    for (const char* sufixo : {"_XML_Fornecedores", "_XML_CTe"})
      std::filesystem::create_directories(paths::Resolve(PastaXMLNFe + std::to_string(CodEmpresaAtual) + sufixo), ec);
  };
  OnShow = [this](TObject*) {
    CarregarManifestacao();
    if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
  };
  OnClose = [this](TObject*, TCloseAction&) {
    for (db::Query* q : {QyNFe, QyCTe, QyBancos, QyPlano}) q->Close();
  };
  Created();
}

bool TManifestacaoDFeForm1::PaginaCTe() const { return PageControl2->ActivePage() == TabCTe; }
db::Query* TManifestacaoDFeForm1::ListaAtiva() const { return PaginaCTe() ? QyCTe : QyNFe; }

nfe::TFiscNFe* TManifestacaoDFeForm1::Fiscal() {
  if (Componente) return Componente;
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  m.ConfiguraGeralFiscNFe();
  return m.FiscNFe1;
}

cte::TFiscCTe* TManifestacaoDFeForm1::FiscalCTe() {
  if (ComponenteCTe) return ComponenteCTe;
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  m.ConfiguraGeralFiscCTe();
  return m.FiscCTe1;
}

void TManifestacaoDFeForm1::Pinta(TDBGrid* g, const TRect& r, int col, TColumn* c, TGridDrawState st) {
  TCanvas* cv = g->Canvas();
  const bool sel = st.count(TGridDrawFlag::gdSelected) > 0;
  for (const auto& k : kCores) {
    if (*k.flag) {
      const db::Value v = g->DrawingValue(k.flag);
      if (v.IsNull() || !v.ToBool()) continue;
    }
    cv->Brush.Color = core::AjustaCorTema(sel ? k.selecionado : k.fundo);
    if (sel) cv->Font.SetColor(k.texto);
  }
  if (sel) cv->FillRect(r);
  g->DefaultDrawColumnCell(r, col, c, st);
}

void TManifestacaoDFeForm1::CarregarManifestacao(const char* rotulo_cte) {
  if (!MD) return;
  const std::string mes = "REFERENTE AO MÊS " + std::to_string(MesReferencia) + "/" + std::to_string(AnoReferencia);
  try {
    UltimoNSU(*MD->ZConnection1, CodEmpresaAtual, false);
    UltimoNSU(*MD->ZConnection1, CodEmpresaAtual, true);
    int contas[2][4] = {};
    int n = 0;
    for (auto [q, tabela] : {std::pair{QyNFe, "NFEntradasBaixadas"}, std::pair{QyCTe, "CTEntradasBaixadas"}}) {
      q->SetConnection(MD->ZConnection1);
      q->Close();
      char sql[512];
      std::snprintf(sql, sizeof sql, kLista, tabela);
      q->SQL = sql;
      q->ParamByName("Par0")->SetValue(CodEmpresaAtual);
      q->ParamByName("Par1")->SetValue(MesReferencia);
      q->ParamByName("Par2")->SetValue(AnoReferencia);
      q->Open();
      for (q->First(); !q->Eof(); q->Next()) {
        int i = 0;
        for (const char* flag : {"MDCiencia", "MDConfirma", "MDDesconhece", "MDOpNaoRealizada"}) {
          const db::Value v = q->FieldByName(flag)->AsVariant();
          if (!v.IsNull() && v.ToBool()) ++contas[n][i];
          ++i;
        }
      }
      q->Last();
      ++n;
    }
    for (db::Query* q : {QyBancos, QyPlano}) {
      q->SetConnection(MD->ZConnection1);
      q->Close();
    }
    const ModulosManifestacao m = LerModulosManifestacao(*MD->ZConnection1);
    GroupBoxTipo->SetEnabled(m.ccor);
    if (!m.ccor) {
      RadioButton1->SetChecked(false);
      RadioButton2->SetChecked(false);
    }
    CheckBox2->SetEnabled(m.enfe);
    if (!m.enfe) CheckBox2->SetChecked(false);
    QyBancos->SQL = "SELECT * FROM CadBancos ORDER BY Banco";
    QyBancos->Open();
    QyPlano->SQL =
        "SELECT IDPC, CODIGO, DESCRICAO, CODIGO || DESCRICAO AS CODDESC, TIPO FROM cadcodplanocontas WHERE tipo = "
        ":Par0 order by codigo";
    QyPlano->ParamByName("Par0")->SetValue("D");
    QyPlano->Open();
    const int p = PaginaCTe() ? 1 : 0;
    LabelCiencia->SetCaption("Ciência da Op.: " + std::to_string(contas[p][0]));
    LabelConfirma->SetCaption("Confirmação da Op.: " + std::to_string(contas[p][1]));
    LabelDesconhece->SetCaption("Desconhecimento da Op.: " + std::to_string(contas[p][2]));
    LabelNaoRealizada->SetCaption("Op. Não Realizada: " + std::to_string(contas[p][3]));
    LabelMesNFe->SetCaption(mes);
    LabelMesCTe->SetCaption(mes);
    LabelQtdeNFe->SetCaption("Quantidade de Notas Consultadas: " + std::to_string(QyNFe->RecordCount()));
    LabelQtdeCTe->SetCaption(rotulo_cte + std::to_string(QyCTe->RecordCount()));
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
  }
}

OpcoesPasta TManifestacaoDFeForm1::OpcoesLancamento() const {
  OpcoesPasta o;
  o.sem_credito_cst10 = CheckBox2->Checked();
  o.cnpj_empresa = ExtraiCampo(4, "|", TextoEmpresa);
  o.hoje = Date::Today();
  if (MD) {
    const db::Value b = DBLookupComboBox1->KeyValue();
    o.conta = ContaDoLancamento(*MD->ZConnection1, RadioButton1->Checked(), RadioButton2->Checked(),
                                b.IsNull() ? std::nullopt : std::optional<int>(static_cast<int>(b.ToInt64())));
  }
  o.conta_corrente = o.conta.has_value();
  const db::Value pc = DBLookupComboBox2->KeyValue();
  if (!pc.IsNull()) o.idpc = static_cast<int>(pc.ToInt64());
  return o;
}

void TManifestacaoDFeForm1::LimpaLancamento() {
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  DBLookupComboBox1->SetKeyValue(db::Value());
}

void TManifestacaoDFeForm1::Consultar() {
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  std::string mensagem;
  const auto limpa = [](const std::string& sufixo) {
    LimpaXMLAuxiliares({paths::Resolve(PastaXMLNFe + std::to_string(CodEmpresaAtual) + sufixo),
                        paths::Resolve("C:\\Quinvo\\TMP")});
  };
  if (PaginaCTe()) {
    // The schema package first, when its folder is missing.
    net::HttpClient http;
    std::string erro;
    try {
      // The package is fetched behind the wait window, only when missing.
      std::optional<core::TEsperaScope> espera;
      if (!std::filesystem::exists(paths::Resolve("C:\\Quinvo\\Schemas\\CTe"))) {
        espera.emplace();
        Application->ProcessMessages();
      }
      erro = BaixarSchemasCTe(http, support::UrlRepositorio("/Complementos/SchemasCTe/SchemasCTe.zip"),
                              paths::Resolve("C:\\Quinvo\\Schemas\\CTe"));
    } catch (const std::exception& e) {  // the installation has no file store
      if (!std::filesystem::exists(paths::Resolve("C:\\Quinvo\\Schemas\\CTe")))
        erro = std::string("Não foi possível baixar os Schemas para CT-e!\n\n") + e.what();
    }
    if (!erro.empty()) {
      ShowMessage(erro);
      return;
    }
    limpa("_XML_CTe");
    try {
      cte::TFiscCTe& comp = *FiscalCTe();
      auto& d = comp.WebServices().DistribuicaoDFe;
      try {
        comp.DistribuicaoDFePorUltNSU(Uf(), Cnpj(), std::to_string(UltimoNSU(c, CodEmpresaAtual, true)));
        if (d.retDistDFeInt) {
          mensagem = GuardaDistribuicao(c, CodEmpresaAtual, *d.retDistDFeInt, Cnpj(), true).mensagem;
          // Each CT-e of the answer entered as from its file.
          OpcoesPasta o = OpcoesLancamento();
          o.cte = true;
          o.pasta_xml = paths::Resolve(PastaXMLNFe + std::to_string(CodEmpresaAtual) + "_XML_CTe");
          // A CT-e that cannot be entered ends the loop with its rejection.
          ImportaCTesDaResposta(c, CodEmpresaAtual, *d.retDistDFeInt, Cnpj(), o);
        }
      } catch (const std::exception& e) {
        if (d.retDistDFeInt) GuardaDistribuicao(c, CodEmpresaAtual, *d.retDistDFeInt, Cnpj(), true);
        mensagem = "Rejeição: " + std::to_string(d.retDistDFeInt ? d.retDistDFeInt->cStat : 0) + "\n\n" + e.what();
      }
    } catch (const std::exception& e) {
      mensagem = e.what();
    }
    CarregarManifestacao(kRotuloCTeConsulta);
    ShowMessage(mensagem.empty() ? "Consulta terminada!" : mensagem);
    return;
  }
  limpa("_XML_Fornecedores");
  try {
    nfe::TFiscNFe& comp = *Fiscal();
    comp.Configuracoes().Arquivos().DownloadDFe.PathDownload = PastaFornecedores() + "\\";
    comp.Configuracoes().WebServices().SetTimeOut(15000);
    const int ultimo = UltimoNSU(c, CodEmpresaAtual);
    auto& d = comp.WebServices().DistribuicaoDFe;
    try {
      comp.DistribuicaoDFePorUltNSU(Uf(), Cnpj(), std::to_string(ultimo));
      mensagem = GuardaDistribuicao(c, CodEmpresaAtual, d.retDistDFeInt(), Cnpj()).mensagem;
    } catch (const std::exception& e) {
      // The documents of the answer read so far are stored; the message names the failure.
      GuardaDistribuicao(c, CodEmpresaAtual, d.retDistDFeInt(), Cnpj());
      mensagem = "Rejeição: " + std::to_string(d.retDistDFeInt().cStat) + "\n\n" + e.what();
    }
  } catch (const std::exception& e) {
    mensagem = e.what();
  }
  CarregarManifestacao();
  ShowMessage(mensagem.empty() ? "Consulta terminada!" : mensagem);
}

bool TManifestacaoDFeForm1::EnviaEvento(const std::string& origem, const std::string& chave,
                                        const std::string& justificativa) {
  const Manifestacao* m = ManifestacaoDaOrigem(origem);
  nfe::TFiscNFe& comp = *Fiscal();
  comp.EventoNFe().Evento.Clear();
  auto& ev = comp.EventoNFe().Evento.New().InfEvento;
  ev.SetcOrgao(91);
  ev.chNFe = chave;
  // The author is the holder of the loaded certificate; without one the
  // send itself refuses, and the company's number stands in meanwhile.
  std::string titular;
  try {
    titular = comp.SSL().CertCNPJ();
  } catch (const std::exception&) {
  }
  ev.CNPJ = titular.empty() ? Cnpj() : titular;
  ev.dhEvento = NowLocal();
  ev.tpEvento = m->tipo;
  ev.detEvento.xJust = justificativa;
  comp.EnviarEvento(1);
  const auto& r = comp.EventoNFe().Evento.Items(0).RetInfEvento;
  const bool exclusiva = m->tipo == dfe::teManifDestDesconhecimento || m->tipo == dfe::teManifDestOperNaoRealizada;
  const std::string msg = RegistraRespostaEvento(*MD->ZConnection1, CodEmpresaAtual, chave, *m, r.cStat, r.xMotivo,
                                                 exclusiva);
  if (!msg.empty()) {
    ShowMessage(msg);
    return false;
  }
  return r.cStat == 135 || r.cStat == 573;
}

void TManifestacaoDFeForm1::Importa(const std::string& chave) {
  // The full document is the file the distribution wrote into the supplier
  // folder; only when it is missing is it asked for by its key and filed.
  const std::filesystem::path arquivo = std::filesystem::path(PastaFornecedores()) / (chave + "-nfe.xml");
  if (!std::filesystem::exists(arquivo)) {
    nfe::TFiscNFe& comp = *Fiscal();
    try {
      comp.DistribuicaoDFePorChaveNFe(Uf(), Cnpj(), chave);
      const auto& r = comp.WebServices().DistribuicaoDFe.retDistDFeInt();
      for (int i = 0; i < r.docZip.Count(); ++i)
        if (r.docZip.Items(i).schema == dfe::schprocNFe && r.docZip.Items(i).resDFe.chDFe == chave &&
            !r.docZip.Items(i).XML.empty()) {
          std::error_code ec;
          std::filesystem::create_directories(arquivo.parent_path(), ec);
          os::WriteFileAtomic(arquivo, r.docZip.Items(i).XML);
        }
    } catch (const std::exception&) {
    }
  }
  std::string xml;
  try {
    if (std::filesystem::exists(arquivo)) xml = LeArquivoLimitado(arquivo);
  } catch (const std::exception&) {
  }
  if (xml.empty()) return;  // no full document yet: the next confirmation tries again
  OpcoesPasta o = OpcoesLancamento();
  o.nfe = true;
  ImportarNFeBaixada(*MD->ZConnection1, CodEmpresaAtual, xml, o);
}

void TManifestacaoDFeForm1::Manifestar(const std::string& origem) {
  if (!MD || !QyNFe->Active() || QyNFe->IsEmpty()) return;
  const Manifestacao* m = ManifestacaoDaOrigem(origem);
  if (!m) return;
  Origem = origem;
  if (m->tipo == dfe::teManifDestConfirmacao) {
    // The confirmation downloads into the supplier folder, with the query's
    // time-out.
    nfe::TFiscNFe& comp = *Fiscal();
    comp.Configuracoes().Arquivos().DownloadDFe.PathDownload = PastaFornecedores() + "\\";
    comp.Configuracoes().WebServices().SetTimeOut(15000);
  }
  std::string justificativa;
  if (*m->titulo) {
    if (!InputQuery(m->titulo, "Justificativa", justificativa)) return;
    // The published limits of the justification: 15 to 255 characters.
    if (Trim(justificativa).size() < 15 || justificativa.size() > 255) {
      ShowMessage("A justificativa deve ter de 15 a 255 caracteres!");
      return;
    }
  }
  std::vector<std::string> chaves;
  const std::string atual = Trim(QyNFe->FieldByName("chNFe")->AsString());
  if (CheckBox1->Checked() && !*m->titulo)
    for (QyNFe->First(); !QyNFe->Eof(); QyNFe->Next()) chaves.push_back(Trim(QyNFe->FieldByName("chNFe")->AsString()));
  else
    chaves.push_back(atual);
  // For all rows: from the first row without the kind's flag (the first
  // row when every one has it) to the end.
  size_t inicio = 0;
  if (chaves.size() > 1)
    for (size_t i = 0; i < chaves.size(); ++i)
      if (!FlagDoTipo(*m, LeFlags(*MD->ZConnection1, CodEmpresaAtual, chaves[i]))) {
        inicio = i;
        break;
      }
  const std::vector<std::string> enviar(chaves.begin() + static_cast<std::ptrdiff_t>(inicio), chaves.end());
  try {
    for (const auto& chave : enviar) {
      Application->ProcessMessages();
      if (!PodeManifestar(*m, LeFlags(*MD->ZConnection1, CodEmpresaAtual, chave))) continue;
      EnviaEvento(origem, chave, justificativa);
    }
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
  // The confirmation then imports every chosen document whose full file is
  // at hand, whatever its event answered: the record is marked imported and
  // confirmed only after an acknowledgement without a refusal. The error of
  // one document ends the action in the error box; over all documents it
  // only ends that document's work.
  if (m->tipo == dfe::teManifDestConfirmacao) {
    const bool todas = CheckBox1->Checked();
    for (const auto& chave : chaves) {
      Application->ProcessMessages();
      if (!todas) {
        Importa(chave);
        continue;
      }
      try {
        Importa(chave);
      } catch (const std::exception&) {
      }
    }
  }
  if (m->tipo == dfe::teManifDestConfirmacao) {
    LimpaLancamento();
    DBLookupComboBox2->SetKeyValue(db::Value());
    CheckBox1->SetChecked(false);
    CheckBox2->SetChecked(false);
  }
  CarregarManifestacao();
  // The justified events go back to the first row, the confirmation with
  // its import to the last; the acknowledgement to the row it started from.
  if (*m->titulo)
    QyNFe->First();
  else if (m->tipo == dfe::teManifDestConfirmacao)
    QyNFe->Last();
  else
    QyNFe->Locate("chNFe", db::Value(atual));
}

void TManifestacaoDFeForm1::Excluir() {
  db::Query* q = ListaAtiva();
  if (!MD || !q->Active() || q->IsEmpty()) return;
  if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
  const bool cte = PaginaCTe();
  const std::string chave = Trim(q->FieldByName(cte ? "chCTe" : "chNFe")->AsString());
  const std::string pasta =
      paths::Resolve(PastaXMLNFe + std::to_string(CodEmpresaAtual) + (cte ? "_XML_CTe" : "_XML_Fornecedores")).string();
  // An error goes to the error box and the lists stay as they were.
  ExcluirDocumentoBaixado(*MD->ZConnection1, CodEmpresaAtual, chave, pasta, cte);
  CarregarManifestacao();
}

void TManifestacaoDFeForm1::AlterarNSU() {
  TManifestacaoDFeAltNumNSUForm1 d(this, PaginaCTe());
  d.ShowModal();
}

// ---------------------------------------------------------------- NSU dialog

TManifestacaoDFeAltNumNSUForm1::TManifestacaoDFeAltNumNSUForm1(TComponent* owner, bool cte)
    : TForm(owner, "ManifestacaoDFeAltNumNSUForm1", "Altera Nº NSU"), cte_(cte) {
  SetBorderStyle(bsNone);
  SetClientSize(300, 130);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Altera Nº NSU", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  Label1 = Rotulo(this, fundo, "Label1", 10, 8);
  Label1->SetCaption("NÚMERO ATUAL");
  LabelNumero = Rotulo(this, fundo, "LabelNumero", 10, 28);
  SpeedButton1 = Botao(this, fundo, "SpeedButton1", "Atualizar NSU", 10, 56, 278);
  SpeedButton1->OnClick = [this](TObject*) { Atualizar(); };
  LabelNumero->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
    if (b == mbRight) Zerar();
  };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState s) {
    if (key == VK_F12 && s.count(ssCtrl) && s.count(ssShift)) Zerar();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    if (MD) LabelNumero->SetCaption(std::to_string(UltimoNSU(*MD->ZConnection1, CodEmpresaAtual, cte_)));
  };
  Created();
}

void TManifestacaoDFeAltNumNSUForm1::Atualizar() {
  if (!MD) return;
  core::TEsperaScope espera;
  try {
    const int n = SegundoMaiorNSU(*MD->ZConnection1, CodEmpresaAtual, cte_);
    GravaUltimoNSU(*MD->ZConnection1, CodEmpresaAtual, n, cte_);
    LabelNumero->SetCaption(std::to_string(n));
  } catch (const db::DbError&) {
  }
}

void TManifestacaoDFeAltNumNSUForm1::Zerar() {
  if (!MD) return;
  GravaUltimoNSU(*MD->ZConnection1, CodEmpresaAtual, 0, cte_);
  LabelNumero->SetCaption("0");
}

// ---------------------------------------------------------------- search

TManifestacaoLocalizarForm1::TManifestacaoLocalizarForm1(TComponent* owner)
    : TForm(owner, "ManifestacaoLocalizarForm1", "Localizar Fornecedor") {
  SetBorderStyle(bsNone);
  SetClientSize(760, 420);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Localizar Fornecedor", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  auto* grupo = new TGroupBox(this, "GroupBox1", fundo);
  grupo->SetCaption("NOME DO FORNECEDOR");
  grupo->SetBounds(10, 4, 620, 50);
  Edit1 = new TEdit(this, "Edit1", grupo);
  Edit1->SetBounds(10, 20, 600, 24);
  Edit1->SetCharCase(TEditCharCase::ecUpperCase);
  SpeedButton1 = Botao(this, fundo, "SpeedButton1", "OK", 640, 16, 110);
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", fundo);
  DBGrid1->SetBounds(10, 62, 740, 320);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  const std::pair<const char*, const char*> cols[] = {
      {"NumeroNFE", "Número NFe"}, {"tpNF", "Tipo"}, {"dhEmi", "Emissão"}, {"xNome", "Emitente"}, {"chNFe", "Chave"}};
  for (const auto& [campo, titulo] : cols) {
    TColumn* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = std::string_view(campo) == "xNome" ? 260 : 90;
  }
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    TCanvas* cv = DBGrid1->Canvas();
    cv->Brush.Color = core::AjustaCorTema(RGB(238, 248, 249));
    if (st.count(TGridDrawFlag::gdSelected) > 0) {
      cv->Font.SetStyle({fsBold});
      cv->Font.SetSize(8);
      cv->FillRect(r);
    }
    DBGrid1->DefaultDrawColumnCell(r, col, c, st);
  };
  DBGrid1->OnCellClick = [this](TColumn*) { Marcada = true; };
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Busca(); };
  SpeedButton1->OnClick = [this](TObject*) { OK(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    if (MD) ZQuery1->SetConnection(MD->ZConnection1);
    Marcada = false;
  };
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
  Created();
}

void TManifestacaoLocalizarForm1::Busca() {
  const std::string texto = Trim(Edit1->Text());
  if (texto.empty() || !MD) return;
  const bool cte = Manifestacao && Manifestacao->PaginaCTe();
  try {
    ZQuery1->Close();
    ZQuery1->SQL = std::string("SELECT * FROM ") + (cte ? "CTEntradasBaixadas" : "NFEntradasBaixadas") +
                   " WHERE (CodEmpresa) = :Par0 and xNome Like :Par1 Order By dhemi";
    ZQuery1->ParamByName("Par0")->SetValue(CodEmpresaAtual);
    ZQuery1->ParamByName("Par1")->SetValue(texto + "%");
    ZQuery1->Open();
    Marcada = false;
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
  }
}

void TManifestacaoLocalizarForm1::OK() {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  if (!Marcada) {
    ShowMessage("É necessário clicar em 1 fornecedor na grade!");
    return;
  }
  const db::Value d = ZQuery1->FieldByName("dhEmi")->AsVariant();
  const db::Value id = ZQuery1->FieldByName("idDFe")->AsVariant();
  if (!d.IsNull()) {
    const Date data = DatePart(d.ToDateTime());
    MesReferencia = data.month;
    AnoReferencia = data.year;
  }
  if (Manifestacao) {
    Manifestacao->CarregarManifestacao();
    Manifestacao->ListaAtiva()->Locate("idDFe", id);
  }
  Close();
}

}  // namespace quinvo::purchases
