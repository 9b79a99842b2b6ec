// The MDF-e component's header goes before any Qt header (see md_comum.h).
#include "mdfe/component/fisc_mdfe.h"
#include "mdfe/component/web_services.h"

#include "invoicing/operations/mdfe/forms/manifesto_carga_form.h"

#include <exception>
#include <filesystem>
#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/settings/installation_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/mdfe/damdfe_provisorio.h"
#include "invoicing/operations/mdfe/route_validator.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "platform/base/clock.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "registries/common/sql_rows.h"
#include "support/downloads.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;
namespace sql = registries::sql;
namespace fs = std::filesystem;

namespace {
const core::ModuleRegistration kRegistro{"TManifestoCargaForm1",
                                         [](TComponent* o) { return new TManifestoCargaForm1(o); }};
constexpr const char* kTempMDFe = "C:\\Quinvo\\TMP\\XMLMDFeTemp.xml";
constexpr const char* kCPFVazio = "___.___.___-__";
constexpr const char* kCNPJVazio = "__.___.___/____-__";

void Informacao(const std::string& texto) { Dialogs().MessageBox(texto, "Informação", MB_OK | MB_ICONINFORMATION); }

TComboBox* Lista(TForm* f, TWinControl* pai, const char* nome, const char* rotulo, int x, int y, int w,
                 std::initializer_list<const char*> itens) {
  auto* l = new TLabel(f, std::string("Label") + nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(rotulo);
  auto* c = new TComboBox(f, nome, pai);
  c->SetBounds(x, y + 18, w, 24);
  c->SetCharCase(ecUpperCase);
  for (const char* i : itens) c->Items().Add(i);
  return c;
}

TMaskEdit* Mascara(TForm* f, TWinControl* pai, const char* nome, const char* rotulo, const char* mascara, int x,
                   int y, int w) {
  auto* l = new TLabel(f, std::string("Label") + nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(rotulo);
  auto* m = new TMaskEdit(f, nome, pai);
  m->SetBounds(x, y + 18, w, 24);
  m->SetEditMask(mascara);
  return m;
}

TDBLookupComboBox* Pesquisa(TForm* f, TWinControl* pai, const char* nome, const char* rotulo, db::DataSource* fonte,
                            const char* campo, int x, int y, int w) {
  auto* l = new TLabel(f, std::string("Label") + nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(rotulo);
  auto* c = new TDBLookupComboBox(f, nome, pai);
  c->SetBounds(x, y + 18, w, 24);
  c->SetKeyField(campo);
  c->SetListField(campo);
  c->SetListSource(fonte);
  return c;
}

constexpr std::initializer_list<const char*> kCarrocerias = {"1-NÃO APLICÁVEL", "2-ABERTA",          "3-FECHADA",
                                                             "4-GRANELEIRA",    "5-PORTA CONTAINER", "6-SIDER"};

TSpeedButton* Botao(TForm* f, TWinControl* pai, const char* nome, const char* texto, int x, int y, int w) {
  auto* b = new TSpeedButton(f, nome, pai);
  b->SetBounds(x, y, w, 30);
  b->SetCaption(texto);
  return b;
}


VeiculoMDFe VeiculoAtual(db::Table* t, const char* codigo) {
  VeiculoMDFe v;
  auto txt = [t](const char* c) { return sql::Text(t->FieldValue(c)); };
  v.codigo = txt(codigo);
  v.placa = txt("Placa");
  v.uf = txt("UF");
  v.renavam = txt("Renavam");
  v.tara = txt("TaraKG");
  v.capKG = txt("CapacidadeKG");
  v.capM3 = txt("CapacidadeM3");
  return v;
}
}  // namespace

std::string SistemaDAMDFe() { return core::LeConfiguracao("SistemaDAMDFE", "Quinvo"); }

std::string PastaMDFe(int empresa) { return "C:\\Quinvo\\XMLNFe\\" + std::to_string(empresa) + "_XML_PDF_MDFe"; }

namespace {
fs::path CriaPastaMDFe() {
  const fs::path p = paths::Resolve(PastaMDFe(CodEmpresaAtual));
  std::error_code ec;
  fs::create_directories(p, ec);
  return p;
}
}  // namespace

void ConfiguraMDFe(bool sistema) {
  auto& comp = *MD_Comum->FiscMDFe1;
  auto& cfg = comp.Configuracoes();
  cfg.Arquivos().Salvar = true;
  cfg.Geral().SetSSLLib(dfe::libWinCrypt);
  cfg.WebServices().SetSSLType(TipoSSL(CampoEmpresa(86)));
  cfg.Geral().RetirarAcentos = true;
  cfg.Geral().VersaoDF = mdfe::ve300;
  cfg.Arquivos().SetPathSalvar(paths::Resolve("C:\\Quinvo\\TMP").string());
  cfg.Arquivos().SetPathSchemas(paths::Resolve("C:\\Quinvo\\Schemas\\MDFe\\v300").string());
  if (sistema) DefineDAMDFe(comp, {.sistema = SistemaDAMDFe()});
  const std::string ambiente = CampoEmpresa(33);
  if (!ambiente.empty() && ambiente[0] == '1') cfg.WebServices().Ambiente = dfe::taProducao;
  if (!ambiente.empty() && ambiente[0] == '2') cfg.WebServices().Ambiente = dfe::taHomologacao;
  cfg.WebServices().SetUF(CampoEmpresa(8));
  ConfiguraCertificado(comp);
}

TManifestoCargaForm1::TManifestoCargaForm1(TComponent* owner)
    : TForm(owner, "ManifestoCargaForm1", "Emitir Manifesto de Carga") {
  ManifestoCargaForm1 = this;
  SetGlobal(ManifestoCargaForm1);
  SetBorderStyle(bsNone);
  SetClientSize(820, 600);
  fonte_trabalho_ = new db::DataSource(this, "DataSource1");
  fonte_veiculos_ = new db::DataSource(this, "DataSource2");
  fonte_condutores_ = new db::DataSource(this, "DataSource3");
  fonte_reboques_ = new db::DataSource(this, "DataSource4");
  PageControl2 = new TPageControl(this, "PageControl2", this);
  PageControl2->SetBounds(4, 4, 812, 592);
  TabCriar = new TTabSheet(this, "TabCriar", PageControl2);
  TabCriar->SetCaption("Criar Manifesto");
  TabGerar = new TTabSheet(this, "TabGerar", PageControl2);
  TabGerar->SetCaption("Gerar XML e Enviar p/ Sefaz");

  TWinControl* p1 = TabCriar;
  Edit3 = CaixaRotulada(this, p1, "Edit3", "RNTRC", 8, 8, 120);
  Edit4 = CaixaRotulada(this, p1, "Edit4", "CIOT", 136, 8, 160);
  MaskEdit1 = Mascara(this, p1, "MaskEdit1", "CPF", "!999.999.999-99;1;_", 304, 8, 130);
  MaskEdit1->SetMaxLength(14);
  MaskEdit2 = Mascara(this, p1, "MaskEdit2", "CNPJ", "!99.999.999/9999-99;1;_", 442, 8, 160);
  MaskEdit2->SetMaxLength(18);
  DBLookupComboBox1 = Pesquisa(this, p1, "DBLookupComboBox1", "Veículo", fonte_veiculos_, "Placa", 8, 58, 140);
  ComboBox3 = Lista(this, p1, "ComboBox3", "Tipo de Rodado", 156, 58, 170,
                    {"1-TRUCK", "2-TOCO", "3-CAVALO MECÂNICO", "4-VAN", "5-UTILITÁRIO", "6-OUTROS"});
  ComboBox4 = Lista(this, p1, "ComboBox4", "Tipo de Carroceria", 334, 58, 170, kCarrocerias);
  DBLookupComboBox2 = Pesquisa(this, p1, "DBLookupComboBox2", "Condutor", fonte_condutores_, "Nome", 512, 58, 280);
  DBLookupComboBox3 = Pesquisa(this, p1, "DBLookupComboBox3", "Reboque", fonte_reboques_, "Placa", 8, 108, 140);
  ComboBox5 = Lista(this, p1, "ComboBox5", "Tipo Carroceria Reboque", 156, 108, 170, kCarrocerias);
  Edit5 = CaixaRotulada(this, p1, "Edit5", "Nº do Lacre", 334, 108, 170);
  auto* abas = new TPageControl(this, "PageControl3", p1);
  abas->SetBounds(8, 158, 790, 110);
  auto* aba1 = new TTabSheet(this, "TabInfCpl", abas);
  aba1->SetCaption("Informações Complementares");
  auto* aba2 = new TTabSheet(this, "TabInfFisco", abas);
  aba2->SetCaption("Informações Adicionais ao Fisco");
  Memo1 = new TMemo(this, "Memo1", aba1);
  Memo1->SetAlign(alClient);
  Memo2 = new TMemo(this, "Memo2", aba2);
  Memo2->SetAlign(alClient);
  // The additional information is typed in capitals, as every box of the form.
  for (TMemo* m : {Memo1, Memo2}) m->SetCharCase(ecUpperCase);
  Edit1 = CaixaRotulada(this, p1, "Edit1", "N° da Nota Fiscal", 8, 276, 120);
  Edit2 = CaixaRotulada(this, p1, "Edit2", "Chave de Acesso", 136, 276, 380);
  Button1 = new TButton(this, "Button1", p1);
  Button1->SetBounds(524, 292, 100, 28);
  Button1->SetCaption("Lançar");
  SpeedButton5 = Botao(this, p1, "SpeedButton5", "Excluir", 632, 292, 100);
  DBGrid1 = new TDBGrid(this, "DBGrid1", p1);
  DBGrid1->SetBounds(8, 330, 790, 224);
  DBGrid1->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect});
  for (const auto& [campo, titulo, largura] : {std::tuple{"chNFe", "Chave de Acesso da NF-e", 380},
                                               {"cMunDescarga", "Cód. Município", 110},
                                               {"xMunDescarga", "Município de Descarga", 250}}) {
    auto* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = largura;
  }
  DBGrid1->SetDataSource(fonte_trabalho_);

  TWinControl* p2 = TabGerar;
  Edit6 = CaixaRotulada(this, p2, "Edit6", "Valor da Carga", 8, 8, 120);
  ComboBox6 = Lista(this, p2, "ComboBox6", "UN da Carga", 136, 8, 130,
                    {"0-M3", "1-KG", "2-TONELADA", "3-UNIDADE", "4-LITROS"});
  Edit7 = CaixaRotulada(this, p2, "Edit7", "Qtde de Carga", 274, 8, 120);
  MaskEdit3 = Mascara(this, p2, "MaskEdit3", "Data Viagem", "!99/99/0000;1;_", 402, 8, 100);
  MaskEdit3->SetMaxLength(10);
  MaskEdit4 = Mascara(this, p2, "MaskEdit4", "Hora Viagem", "!90:00;1;_", 510, 8, 60);
  MaskEdit4->SetMaxLength(5);
  Edit10 = CaixaRotulada(this, p2, "Edit10", "UF Fim", 578, 8, 50);
  ComboBox1 = Lista(this, p2, "ComboBox1", "Faz Fronteira", 8, 58, 100, {"SIM", "NÃO"});
  LabelPercurso = new TLabel(this, "LabelPercurso", p2);
  LabelPercurso->SetBounds(116, 58, 400, 16);
  LabelPercurso->SetCaption("UFs do Percuso - Separar UF por vígula");
  Edit11 = new TEdit(this, "Edit11", p2);
  Edit11->SetBounds(116, 76, 400, 24);
  Edit11->SetCharCase(ecUpperCase);
  SpeedButton6 = Botao(this, p2, "SpeedButton6", "Validar Percurso", 524, 72, 150);
  SpeedButton1 = Botao(this, p2, "SpeedButton1", "Gerar XML", 8, 112, 150);
  SpeedButton2 = Botao(this, p2, "SpeedButton2", "Visualizar DAMDFe", 166, 112, 150);
  SpeedButton3 = Botao(this, p2, "SpeedButton3", "Enviar p/ SEFAZ", 324, 112, 150);
  Edit8 = CaixaRotulada(this, p2, "Edit8", "Chave de Acesso", 8, 150, 380);
  Edit9 = CaixaRotulada(this, p2, "Edit9", "Número do Protocolo", 396, 150, 200);
  const AbasResposta resp = CriaAbasResposta(this, p2, 8, 200, 790, 356);
  PageControl1 = resp.PageControl1;
  MemoResp = resp.MemoResp;
  WBResposta = resp.WBResposta;

  Edit1->OnExit = [this](TObject*) { Edit1Exit(); };
  Button1->OnClick = [this](TObject*) { Button1Click(); };
  SpeedButton5->OnClick = [this](TObject*) { SpeedButton5Click(); };
  ComboBox1->OnClick = [this](TObject*) { ComboBox1Click(); };
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  SpeedButton6->OnClick = [this](TObject*) { SpeedButton6Click(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SetWindowState(wsNormal);
  };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { LimparArquivo(); };
  Created();
}

db::Connection& TManifestoCargaForm1::Conn() { return conn ? *conn : *MD->ZConnection1; }

db::Table* TManifestoCargaForm1::Trabalho() {
  db::Table* t = MD_SQLite ? MD_SQLite->Tabela("ManifestoCarga") : nullptr;
  if (!t) throw Exception("Tabela de trabalho do manifesto não disponível.");
  if (!t->Active()) t->Open();
  return t;
}

void TManifestoCargaForm1::LimparArquivo() {
  if (!MD_SQLite) return;
  db::Table* t = Trabalho();
  MD_SQLite->FDConnection1->ExecuteDirect("DELETE FROM ManifestoCarga");
  t->Refresh();
}

void TManifestoCargaForm1::FormShow() {
  if (MD_Tb_Cad) {
    for (auto [fonte, tabela] : {std::pair{fonte_veiculos_, MD_Tb_Cad->ZTbCadVeiculosMDFe},
                                 std::pair{fonte_condutores_, MD_Tb_Cad->ZTbCadCondutorMDFe},
                                 std::pair{fonte_reboques_, MD_Tb_Cad->ZTbCadReboquesMDFe}}) {
      if (!tabela->Active()) tabela->Open();
      fonte->SetDataSet(tabela);
    }
    for (auto* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3}) c->ReloadList();
  }
  LimparArquivo();
  fonte_trabalho_->SetDataSet(Trabalho());
  for (TControl* c : std::initializer_list<TControl*>{LabelPercurso, Edit11, SpeedButton6, SpeedButton2, SpeedButton3})
    c->SetEnabled(false);
  PageControl2->SetActivePage(TabCriar);
}

void TManifestoCargaForm1::LimparForm() {
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11}) e->Clear();
  for (TMaskEdit* m : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4}) m->Clear();
  Memo1->Clear();
  Memo2->Clear();
  for (TComboBox* c : {ComboBox1, ComboBox3, ComboBox4, ComboBox5, ComboBox6}) c->SetItemIndex(-1);
  for (auto* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3}) c->SetKeyValue(db::Value());
  SpeedButton1->SetEnabled(true);
  for (TControl* c : std::initializer_list<TControl*>{SpeedButton2, SpeedButton3, LabelPercurso, Edit11})
    c->SetEnabled(false);
  MemoResp->Clear();
  WBResposta->Clear();
  MD_Comum->FiscMDFe1->Manifestos().Clear();
  PageControl2->SetActivePage(TabCriar);
  Foca(Edit1);
}

void TManifestoCargaForm1::Edit1Exit() {
  venda_nf_ = false;
  if (Edit1->Text().empty()) {
    Edit2->Clear();
    return;
  }
  const int numero = static_cast<int>(convert::ParseInteger(Edit1->Text(), "N° da Nota Fiscal"));
  auto venda = sql::First(Conn(),
                          "SELECT Situacao, NumeroVenda, NumeroCli FROM Vendas WHERE CodEmpresa = ? AND NumeroNFe = ?",
                          {CodEmpresaAtual, numero});
  const std::string situacao = venda ? sql::Text((*venda)[0]) : std::string();
  static const std::pair<const char*, const char*> kRecusas[] = {
      {"C", " está cancelada"},
      {"NFD", " é uma NFe Denegada"},
      {"NFIFE", " é uma NFe com Irregularidade Fiscal do Emitente"},
      {"NFIFD", " é uma NFe com Irregularidade Fiscal do Destinatário"}};
  for (const auto& [codigo, texto] : kRecusas)
    if (situacao == codigo) {
      Informacao("A nota fiscal N° " + Edit1->Text() + texto);
      Edit1->Clear();
      Foca(Edit1);
      return;
    }
  if (situacao != "NF") return;
  if (NFeJaManifestada(Conn(), numero)) {
    Informacao("A nota fiscal N° " + Edit1->Text() + " JÁ POSSUI um manifesto de carga associado a ela!");
    Foca(Edit1);
    return;
  }
  venda_nf_ = true;
  cliente_ = sql::Int((*venda)[2]);
  auto chave = sql::First(Conn(), "SELECT ChaveAcesso FROM VendasChaveProtNFe WHERE NumeroVenda = ?", {(*venda)[1]});
  if (chave && !sql::Text((*chave)[0]).empty()) Edit2->SetText(sql::Text((*chave)[0]));
}

void TManifestoCargaForm1::Button1Click() {
  if (Edit1->Text().empty() || Edit2->Text().empty()) {
    ShowMessage("É necessário selecionar uma NFe válida!");
    Foca(Edit1);
    return;
  }
  if (!TemNumeroMDFe(Conn(), CodEmpresaAtual)) {
    ShowMessage("É necessário incluir um número para o MDFe!");
    Foca(Edit1);
    return;
  }
  auto cli = sql::First(Conn(), "SELECT CodMunicipio_NF, Cidade_NF FROM CadClientes WHERE CodCliente = ?", {cliente_});
  db::Table* t = Trabalho();
  t->Append();
  t->FieldByName("chNFe")->SetAsString(Edit2->Text());
  if (cli) {
    t->FieldByName("cMunDescarga")->SetAsInteger(convert::TryParseInteger(sql::Text((*cli)[0])).value_or(0));
    t->FieldByName("xMunDescarga")->SetAsString(sql::Text((*cli)[1]));
  }
  t->Post();
  Edit1->Clear();
  Edit2->Clear();
  Foca(Edit1);
}

void TManifestoCargaForm1::SpeedButton5Click() {
  if (Dialogs().MessageBox("Confirma a Exclusão do Registro?", "Confirmação", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  db::Table* t = Trabalho();
  if (!t->IsEmpty()) t->Delete();
}

void TManifestoCargaForm1::ComboBox1Click() {
  // Only the user's choice counts, not a change made by the form itself.
  if (!ComboBox1->Focused()) return;
  const bool percurso = ComboBox1->Text() == "NÃO";
  for (TControl* c : std::initializer_list<TControl*>{LabelPercurso, Edit11, SpeedButton6}) c->SetEnabled(percurso);
  if (!percurso) Edit11->Clear();
}

DadosManifesto TManifestoCargaForm1::Dados() {
  DadosManifesto d;
  db::Table* t = Trabalho();
  for (t->First(); !t->Eof(); t->Next())
    d.carga.push_back({sql::Text(t->FieldValue("chNFe")),
                       t->FieldValue("cMunDescarga").IsNull() ? 0 : static_cast<int>(t->FieldValue("cMunDescarga").ToInt64()),
                       sql::Text(t->FieldValue("xMunDescarga"))});
  d.rntrc = Edit3->Text();
  d.ciot = Edit4->Text();
  if (MaskEdit1->EditText() != kCPFVazio) d.cpf_ciot = RemoveCaracteresEspeciais(MaskEdit1->EditText());
  if (MaskEdit2->EditText() != kCNPJVazio) d.cnpj_ciot = RemoveCaracteresEspeciais(MaskEdit2->EditText());
  if (MD_Tb_Cad) {
    if (!DBLookupComboBox1->KeyValue().IsNull())
      d.veiculo = VeiculoAtual(MD_Tb_Cad->ZTbCadVeiculosMDFe, "CodVeiculo");
    if (!DBLookupComboBox2->KeyValue().IsNull()) {
      db::Table* c = MD_Tb_Cad->ZTbCadCondutorMDFe;
      d.condutor = CondutorMDFe{sql::Text(c->FieldValue("Nome")), sql::Text(c->FieldValue("CPF"))};
    }
    if (!DBLookupComboBox3->KeyValue().IsNull())
      d.reboque = VeiculoAtual(MD_Tb_Cad->ZTbCadReboquesMDFe, "CodReboque");
  }
  d.tipo_rodado = ComboBox3->Text();
  d.tipo_carroceria = ComboBox4->Text();
  d.tipo_carroceria_reboque = ComboBox5->Text();
  d.lacre = Edit5->Text();
  d.inf_cpl = Memo1->Text();
  d.inf_ad_fisco = Memo2->Text();
  d.valor_carga = Edit6->Text();
  d.unidade = ComboBox6->Text();
  d.qtde_carga = Edit7->Text();
  d.data_viagem = MaskEdit3->EditText();
  d.hora_viagem = MaskEdit4->EditText();
  d.uf_fim = Edit10->Text();
  d.faz_fronteira = ComboBox1->Text();
  d.percurso = Edit11->Text();
  d.numero = ProximoNumeroMDFe(Conn(), CodEmpresaAtual);
  d.agora = NowLocal();
  return d;
}

void TManifestoCargaForm1::Recorrida(const std::string& texto) {
  MemoResp->SetText(texto);
  MostrarXMLResposta(MemoResp, WBResposta, kTempMDFe);
}

void TManifestoCargaForm1::SpeedButton1Click() {
  if (Trabalho()->IsEmpty()) {
    ShowMessage("É necessário lançar os dados da carga!");
    return;
  }
  if (Edit6->Text().empty() || Edit7->Text().empty() || Edit10->Text().empty() || ComboBox6->Text().empty()) {
    ShowMessage(
        "É necessário preencher o valor da carga, a unidade da carga, a quantidade da carga e a UF final!");
    Foca(Edit6);
    return;
  }
  CriaPastaMDFe();
  auto& comp = *MD_Comum->FiscMDFe1;
  comp.Manifestos().Clear();
  mdfe::TManifesto& m = comp.Manifestos().Add();
  PreencheManifesto(m.MDFe(), Dados(), CampoEmpresa);
  ConfiguraMDFe(true);
  comp.Manifestos().GerarMDFe();
  comp.Manifestos().Assinar();
  m.GravarXML();
  Recorrida(LeTexto(m.NomeArq));
  const std::string id = m.MDFe().infMDFe.Id;
  Edit8->SetText(id.size() >= 44 ? id.substr(id.size() - 44) : id);
  comp.Manifestos().Validar();
  SpeedButton2->SetEnabled(true);
  SpeedButton3->SetEnabled(true);
  PageControl1->SetActivePageIndex(1);
}

void TManifestoCargaForm1::SpeedButton2Click() {
  auto& comp = *MD_Comum->FiscMDFe1;
  DefineDAMDFe(comp, {.cancelada = false, .encerrado = false});
  comp.Manifestos().Imprimir();
}

void TManifestoCargaForm1::SpeedButton3Click() {
  if (regravar_) {
    GravaAutorizado();
    return;
  }
  if (!MD_Comum->verificarinternet()) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  for (TControl* c : std::initializer_list<TControl*>{SpeedButton1, SpeedButton2, SpeedButton3}) c->SetEnabled(false);
  auto& comp = *MD_Comum->FiscMDFe1;
  auto& ret = comp.WebServices().Enviar;
  try {
    comp.Enviar(1, false, true);
    Recorrida(ret.RetWS);
  } catch (const std::exception& e) {
    BringToFront();
    // The component's answer, or its error when nothing came back.
    Recorrida(!ret.xMotivo.empty() ? ret.xMotivo : std::string(e.what()));
    SpeedButton1->SetEnabled(true);
    SpeedButton2->SetEnabled(true);
    PageControl1->SetActivePageIndex(0);
    return;
  }
  // Any other answer without an exception: the answer stays shown and the
  // three buttons stay disabled.
  if (ret.cStat != 100 || comp.Manifestos().Count() == 0 || !comp.Manifestos()[0].Confirmado()) return;
  Edit9->SetText(ret.Protocolo);
  const fs::path pasta = CriaPastaMDFe();
  const std::string chave = Edit8->Text();
  // SEFAZ holds the manifest authorised from here on: a failing query, print
  // or file copy is told, and the authorisation is recorded all the same
  // (left unrecorded, its number would be issued a second time).
  std::string falha;
  try {
    comp.Consultar();
    DefineDAMDFe(comp, {.cancelada = false, .encerrado = false, .sistema = SistemaDAMDFe(), .pasta = pasta.string()});
    comp.Manifestos().ImprimirPDF();
    comp.Manifestos().Imprimir();
  } catch (const std::exception& e) {
    falha = e.what();
  }
  Recorrida(ret.RetWS);
  if (falha.empty()) {
    // The authorised manifest with its protocol goes into the folder before
    // the DAMDFE takes its numbered name.
    try {
      comp.Manifestos()[0].GravarXML("", pasta.string());
    } catch (const std::exception& e) {
      falha = e.what();
    }
  }
  if (falha.empty()) {
    const int numero = ProximoNumeroMDFe(Conn(), CodEmpresaAtual);
    const std::string pdf = (pasta / (chave + "-mdfe.pdf")).string();
    if (Existe(pdf) && !MoveSobre(pdf, (pasta / ("MDFe" + std::to_string(numero) + "-mdfe.pdf")).string()))
      falha = "Não foi possível renomear o DAMDFE.";
  }
  if (!falha.empty())
    ShowMessage("O MDFe " + chave + " foi autorizado pela SEFAZ, mas o DAMDFE não foi concluído:\r\r" + falha);
  GravaAutorizado();
}

bool TManifestoCargaForm1::GravaAutorizado() {
  const fs::path pasta = CriaPastaMDFe();
  const std::string chave = Edit8->Text();
  std::vector<std::string> chaves;
  db::Table* t = Trabalho();
  for (t->First(); !t->Eof(); t->Next()) chaves.push_back(sql::Text(t->FieldValue("chNFe")));
  try {
    // The authorised manifest with its protocol, written into the folder
    // (again on a new attempt: the component still holds it).
    auto& comp = *MD_Comum->FiscMDFe1;
    if (comp.Manifestos().Count() > 0) comp.Manifestos()[0].GravarXML("", pasta.string());
    const auto xml = LeTextoAte((pasta / (chave + "-mdfe.xml")).string(), kMaxArquivoMDFe);
    if (!xml || xml->empty()) throw Exception("XML do MDFe não encontrado!");
    GravaAutorizacao(Conn(), CodEmpresaAtual, ListaNFe(chaves), chave, Edit9->Text(), *xml, Date::Today());
  } catch (const std::exception& e) {
    // Authorised by SEFAZ but not recorded: the XML and the PDF stay in the
    // folder and the form keeps its data, so that the user records it again
    // with the same button once the cause is mended.
    ShowMessage("O MDFe " + chave + " foi autorizado pela SEFAZ, mas não foi gravado no banco de dados:\r\r" +
                e.what() + "\r\rO XML autorizado foi mantido em " + PastaMDFe(CodEmpresaAtual) +
                ". Corrija o problema e clique em \"Gravar novamente\".");
    regravar_ = true;
    SpeedButton3->SetCaption("Gravar novamente");
    SpeedButton3->SetEnabled(true);
    return false;
  }
  regravar_ = false;
  SpeedButton3->SetCaption("Enviar p/ SEFAZ");
  LimparForm();
  LimparArquivo();
  return true;
}

void TManifestoCargaForm1::SpeedButton6Click() {
  const std::string nome = NomeValidadorPercurso();
  if (nome.empty()) {
    ShowMessage("O nome do validador de percurso configurado é inválido.");
    return;
  }
  const fs::path programa = ArquivoValidadorPercurso();
  std::error_code ec;
  if (!fs::exists(programa, ec)) {
    std::unique_ptr<core::TMensagemEsperaForm1> espera(new core::TMensagemEsperaForm1(nullptr));
    espera->Show();
    try {
      BaixarValidadorPercurso(support::UrlRepositorio("/Complementos/Aplicativos/" + nome), programa);
    } catch (const std::exception& e) {
      ShowMessage(std::string("Não foi possível baixar o validador de percurso!\r\r") + e.what());
      return;
    }
    espera.reset();
  }
  // Checked right before every start, downloaded now or found.
  if (!fs::is_regular_file(programa, ec) || !support::ChecagemExecutavel(programa)) {
    ShowMessage("O validador de percurso não passou na verificação e não foi iniciado.");
    return;
  }
  fs::permissions(programa, fs::perms::owner_exec, fs::perm_options::add, ec);
  if (!os::StartProgram({programa.string()})) ShowMessage("Não foi possível iniciar o validador de percurso.");
}

}  // namespace quinvo::invoicing::operations
