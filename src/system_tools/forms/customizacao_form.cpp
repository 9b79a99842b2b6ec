#include "system_tools/forms/customizacao_form.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"
#include "platform/db/query.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "system_tools/forms/window_frame.h"

namespace quinvo::system_tools {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TCustomizacaoForm1",
                                         [](TComponent* owner) { return new TCustomizacaoForm1(owner); }};

constexpr const char* kHoraVazia = "__:__";
// A sealed password is wider than the column of older databases.
constexpr int kLarguraSenhaHost = 200;

Date Today() { return Date::Today(); }

std::string Str(db::Table& t, const char* column) { return text::TrimRight(t.FieldByName(column)->AsString()); }

// The hosting password as stored: sealed, or the clear text of an older
// version (sealed again at the next storing).
std::string OpenSecret(const std::string& stored) {
  if (!crypto::SecretBox::IsSealed(stored)) return stored;
  return crypto::SecretBox::Default().Open(stored).value_or("");
}

// The Exec line of a desktop entry: the program quoted, with the characters
// the format reserves inside quotes escaped.
std::string DesktopExec(const std::string& program) {
  std::string out = "\"";
  for (char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

void AlargaSenhaHost(db::Connection& conn) {
  for (const db::ColumnInfo& c : conn.GetColumns("Customizacao")) {
    if (!SameText(c.name, "SenhaHost") || c.size >= kLarguraSenhaHost) continue;
    conn.ExecuteDirect("ALTER TABLE Customizacao ALTER COLUMN SenhaHost TYPE CHAR(" +
                       std::to_string(kLarguraSenhaHost) + ")");
    conn.ClearMetadataCache();
  }
}

bool CriaVendasCertQualidade(db::Connection& conn) {
  for (const std::string& t : conn.GetTableNames())
    if (SameText(t, "VendasCertQualidade")) return false;
  std::string cols =
      "NumeroVenda INTEGER, NumeroLanc INTEGER, CodGrupo CHAR(16), CodProduto CHAR(32), Especificacao CHAR(32), "
      "CorridaQG CHAR(32), CorridaOrigem CHAR(32)";
  for (const char* c : {"C", "Si", "Mn", "P", "S", "Cr", "Ni", "Mo", "Cu", "V", "Nb", "Al", "Ti", "N", "LimEsc",
                        "LimRes", "Alongamento", "Estriccao", "Dureza"})
    cols += std::string(", ") + c + " CHAR(32)";
  cols += ", Nota BLOB SUB_TYPE 1 SEGMENT SIZE 80";
  conn.ExecuteDirect("CREATE TABLE VendasCertQualidade (" + cols + ")");
  conn.ClearMetadataCache();
  conn.ExecuteDirect("CREATE INDEX VendasCertQualidade_IDX1 ON VendasCertQualidade (NumeroVenda)");
  conn.ExecuteDirect("CREATE INDEX VendasCertQualidade_IDX2 ON VendasCertQualidade (NumeroLanc)");
  return true;
}

std::filesystem::path TCustomizacaoForm1::ArquivoAutostart() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home ? home : ".") / ".config";
  }
  return base / "autostart" / "BackupQuinvo.desktop";
}

TCustomizacaoForm1::TCustomizacaoForm1(TComponent* owner) : TForm(owner, "CustomizacaoForm1", "Customização") {
  SetGlobal(CustomizacaoForm1);
  WindowFrame frame = MontaJanela(this, "Customização", 640, 400);
  PanelBlue = frame.PanelBlue;
  PanelClose = frame.PanelClose;
  Panel1 = frame.Panel1;

  auto tab = [this](const char* name, int top, const char* caption) {
    auto* b = new TSpeedButton(this, name, Panel1);
    b->SetBounds(8, top, 150, 36);
    b->SetCaption(caption);
    return b;
  };
  auto group = [this](const char* name) {
    auto* g = new TGroupBox(this, name, Panel1);
    g->SetBounds(168, 8, 462, 300);
    // Opaque: the group in front hides the ones behind it.
    g->SetColor(Panel1->Color());
    g->SetVisible(false);
    return g;
  };
  GroupBoxBackup = group("GroupBoxBackup");
  GroupBoxModSistema = group("GroupBoxModSistema");
  GroupBoxRelatNFSaida = group("GroupBoxRelatNFSaida");
  GroupBoxResgates = group("GroupBoxResgates");
  GroupBoxTabPrecos = group("GroupBoxTabPrecos");
  GroupBoxMonitorarConexao = group("GroupBoxMonitorarConexao");
  struct Tab {
    TSpeedButton** button;
    const char* name;
    const char* caption;
    TGroupBox* group;
  } tabs[] = {{&SpeedButton2, "SpeedButton2", "Backup Automático", GroupBoxBackup},
              {&SpeedButton6, "SpeedButton6", "Módulos do Sistema", GroupBoxModSistema},
              {&SpeedButton7, "SpeedButton7", "Relat. NF. Saídas", GroupBoxRelatNFSaida},
              {&SpeedButton8, "SpeedButton8", "Resgates", GroupBoxResgates},
              {&SpeedButton9, "SpeedButton9", "Tabela de Preços", GroupBoxTabPrecos},
              {&SpeedButton3, "SpeedButton3", "Monitorar Conexão", GroupBoxMonitorarConexao}};
  int top = 8;
  for (const Tab& t : tabs) {
    *t.button = tab(t.name, top, t.caption);
    (*t.button)->OnClick = [this, g = t.group](TObject*) { MostraGrupo(g); };
    top += 42;
  }
  SpeedButton6->OnClick = [this](TObject*) {
    MostraGrupo(GroupBoxModSistema);
    if (MD_Tb) {
      ToggleSwitch1->SetChecked(Str(*MD_Tb->ZTbCustomizacao, "EmitirNFeAuto") == "S");
      AtualizaToggle();
    }
  };
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", Panel1);
  SpeedButton1->SetBounds(510, 330, 120, 34);
  SpeedButton1->SetCaption("Gravar");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  // What closing this window does, said before the user closes it.
  LabelFechamento = new TLabel(this, "LabelFechamento", Panel1);
  LabelFechamento->SetBounds(8, 316, 490, 36);
  LabelFechamento->SetWordWrap(true);
  LabelFechamento->Font().SetColor(clRed);

  // One labelled control per row of a group.
  int row = 0;
  TGroupBox* current = nullptr;
  auto place = [&](TGroupBox* g, const char* caption, TControl* c, const char* label_name = nullptr) {
    if (g != current) {
      current = g;
      row = 0;
    }
    // The backup group has a second column: its captions keep to the first.
    const int largura = g == GroupBoxBackup ? 220 : 430;
    auto* l = new TLabel(this, label_name ? label_name : "", g);
    l->SetBounds(12, 24 + row * 44, largura, 16);
    l->SetCaption(caption);
    c->SetBounds(12, 40 + row * 44, std::min(largura, 260), 23);
    ++row;
    return l;
  };
  auto combo = [this](const char* name, TGroupBox* g, std::initializer_list<const char*> items) {
    auto* c = new TComboBox(this, name, g);
    for (const char* i : items) c->Items().Add(i);
    return c;
  };
  ComboBox3 = combo("ComboBox3", GroupBoxBackup, {"Nenhum", "Próprio", "KTW System"});
  place(GroupBoxBackup, "Salvar cópia em Hosting", ComboBox3);
  // The hosting boxes take no more than their columns hold.
  Edit1 = new TEdit(this, "Edit1", GroupBoxBackup);
  Edit1->SetMaxLength(40);
  LabelUsuario = place(GroupBoxBackup, "Usuário", Edit1, "LabelUsuario");
  Edit2 = new TEdit(this, "Edit2", GroupBoxBackup);
  Edit2->SetPasswordChar(L'*');
  LabelSenha = place(GroupBoxBackup, "Senha", Edit2, "LabelSenha");
  Edit3 = new TEdit(this, "Edit3", GroupBoxBackup);
  Edit3->SetMaxLength(120);
  LabelHost = place(GroupBoxBackup, "Host", Edit3, "LabelHost");
  Edit4 = new TEdit(this, "Edit4", GroupBoxBackup);
  Edit4->SetMaxLength(120);
  LabelDiretorio = place(GroupBoxBackup, "Diretório Virtual", Edit4, "LabelDiretorio");
  // The schedule stands in a second column of the backup group.
  ComboBox4 = combo("ComboBox4", GroupBoxBackup, {});
  ComboBox9 = combo("ComboBox9", GroupBoxBackup, {"TODO DIA", "SEGUNDA", "TERÇA", "QUARTA", "QUINTA", "SEXTA", "SÁBADO"});
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", GroupBoxBackup);
  MaskEdit1->SetEditMask("99:99;1;_");
  ComboBox26 = combo("ComboBox26", GroupBoxBackup, {"MANUAL", "AUTOMÁTICO"});
  {
    int r = 0;
    for (auto [caption, c] : std::initializer_list<std::pair<const char*, TControl*>>{
             {"Máquina Responsável pelo Backup", ComboBox4}, {"Frequência do Backup", ComboBox9},
             {"Horas", MaskEdit1}, {"Método do Backup", ComboBox26}}) {
      auto* l = new TLabel(this, "", GroupBoxBackup);
      l->SetBounds(244, 24 + r * 44, 210, 16);
      l->SetCaption(caption);
      c->SetBounds(244, 40 + r * 44, 180, 23);
      ++r;
    }
  }
  ComboBox16 = combo("ComboBox16", GroupBoxModSistema, {"Nativo QUINV", "Obrelta", "JX", "Quelvix", "Dremvat"});
  place(GroupBoxModSistema, "Exibir módulos", ComboBox16);
  ToggleSwitch1 = new TCheckBox(this, "ToggleSwitch1", GroupBoxModSistema);
  place(GroupBoxModSistema, "", ToggleSwitch1);
  ToggleSwitch1->OnClick = [this](TObject*) { AtualizaToggle(); };
  ComboBox28 = combo("ComboBox28", GroupBoxRelatNFSaida, {"Sim", "Não"});
  place(GroupBoxRelatNFSaida, "Exibir o total de RECEITAS", ComboBox28);
  ComboBox19 = combo("ComboBox19", GroupBoxRelatNFSaida, {"Sim", "Não"});
  place(GroupBoxRelatNFSaida, "Exibir o total de TODAS AS NFs", ComboBox19);
  ComboBox11 = combo("ComboBox11", GroupBoxResgates, {"Sim", "Não"});
  place(GroupBoxResgates, "Coluna RESGATAR corregar com S", ComboBox11);
  ComboBox5 = combo("ComboBox5", GroupBoxTabPrecos, {"Caixa Combo", "Campo Digitável"});
  place(GroupBoxTabPrecos, "Tipo de campo no código do Cód. Grupo", ComboBox5);
  ComboBox22 = combo("ComboBox22", GroupBoxTabPrecos,
                     {"Todos os Preços", "Apenas Preço Atacado", "Apenas Preço Varejo"});
  place(GroupBoxTabPrecos, "Exibição dos preços na tabela", ComboBox22);
  ComboBox1 = combo("ComboBox1", GroupBoxMonitorarConexao, {"Sim", "Não"});
  place(GroupBoxMonitorarConexao, "Monitorar Conexão por Thread", ComboBox1);
  Edit7 = new TEdit(this, "Edit7", GroupBoxMonitorarConexao);
  Edit7->SetNumbersOnly(true);
  place(GroupBoxMonitorarConexao, "Intervalo em milessegundo (10.000 = 10 segundos)", Edit7);
  ComboBox2 = combo("ComboBox2", GroupBoxMonitorarConexao, {"Sim", "Não"});
  place(GroupBoxMonitorarConexao, "Monitorar inatividade do Sistema QUINV", ComboBox2);

  ComboBox3->OnSelect = [this](TObject*) { ComboBox3Click(); };
  ComboBox26->OnSelect = [this](TObject*) { ComboBox26Click(); };

  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
  Created();
}

TCustomizacaoForm1::~TCustomizacaoForm1() { FormDestroy(); }

void TCustomizacaoForm1::FormDestroy() {
  if (ReexecutaInicio) ReexecutaInicio();
}

void TCustomizacaoForm1::AtualizaToggle() {
  const bool on = ToggleSwitch1->Checked();
  ToggleSwitch1->SetCaption(on ? "Emissão de NFe Automática - On" : "Emissão de NFe Automática - Off");
  ToggleSwitch1->Font().SetColor(core::AjustaCorTema(on ? clGreen : clRed));
}

void TCustomizacaoForm1::MostraGrupo(TGroupBox* grupo) {
  for (TGroupBox* g : {GroupBoxBackup, GroupBoxModSistema, GroupBoxRelatNFSaida, GroupBoxResgates, GroupBoxTabPrecos,
                       GroupBoxMonitorarConexao})
    g->SetVisible(g == grupo);
  grupo->BringToFront();
}

void TCustomizacaoForm1::MostraHosting(bool proprio, bool carrega) {
  db::Table& t = *MD_Tb->ZTbCustomizacao;
  if (proprio && carrega) {
    Edit1->SetText(Str(t, "UsuarioHost"));
    Edit2->SetText(OpenSecret(Str(t, "SenhaHost")));
    Edit3->SetText(Str(t, "Host"));
    Edit4->SetText(Str(t, "DiretorioHost"));
  } else if (!proprio) {
    for (TEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->Clear();
  }
  for (TControl* c : std::initializer_list<TControl*>{Edit1, Edit2, Edit3, Edit4, LabelUsuario, LabelSenha, LabelHost,
                                                       LabelDiretorio})
    c->SetEnabled(proprio);
}

void TCustomizacaoForm1::FormShow() {
  {
    db::Table& p = *MD_Tb->ZTbPermissoes;
    p.Open();
    const bool com_usuarios = !p.IsEmpty();
    p.Close();
    LabelFechamento->SetCaption(com_usuarios ? kAvisoFechamentoComUsuarios : kAvisoFechamento);
  }
  db::Table& t = *MD_Tb->ZTbCustomizacao;
  t.Close();
  if (t.GetConnection()) AlargaSenhaHost(*t.GetConnection());
  t.Open();
  Edit7->SetText(Str(t, "IntervaloMonitorar"));
  ComboBox1->SetText(Str(t, "MonitorarConexao"));
  ComboBox2->SetText(Str(t, "MonitorarInatividade"));
  intervalo_inicial_ = Str(t, "IntervaloMonitorar");
  monitorar_inicial_ = Str(t, "MonitorarConexao");
  struct Bind {
    TComboBox* box;
    const char* column;
  } binds[] = {{ComboBox5, "CampoCodGrupoTabPreco"}, {ComboBox22, "ExibirPrecosTabPreco"},
               {ComboBox11, "ResgateCarregaS"},      {ComboBox3, "SalvarHost"},
               {ComboBox4, "MaquinaRespBackup"},     {ComboBox9, "FrequenciaBackup"},
               {ComboBox26, "MetodoBackup"},         {ComboBox16, "ExibirModulos"},
               {ComboBox19, "ExibirTotTodasNFs"},    {ComboBox28, "ExibirTotReceitas"}};
  for (const Bind& b : binds) b.box->SetText(Str(t, b.column));
  db::Field* hora = t.FieldByName("HoraBackup");
  if (hora->IsNull()) {
    MaskEdit1->SetText("");
  } else {
    Time h = hora->AsTime();
    MaskEdit1->SetEditText(FormatDateTimePattern(DateTimeParts{0, 0, 0, h.hour, h.minute}, "hh:nn"));
  }
  ToggleSwitch1->SetChecked(Str(t, "EmitirNFeAuto") == "S");
  AtualizaToggle();
  MostraHosting(ComboBox3->Text() == "Próprio", true);
  // At opening every group is up, the backup group in front: the monitoring
  // group counts as visible for the restart warning until another tab is
  // chosen.
  for (TGroupBox* g : {GroupBoxBackup, GroupBoxModSistema, GroupBoxRelatNFSaida, GroupBoxResgates, GroupBoxTabPrecos,
                       GroupBoxMonitorarConexao})
    g->SetVisible(true);
  GroupBoxBackup->BringToFront();
}

void TCustomizacaoForm1::ComboBox3Click() {
  const bool proprio = ComboBox3->Text() == "Próprio";
  MostraHosting(proprio, true);
  if (proprio) Edit1->SetFocus();
}

void TCustomizacaoForm1::ComboBox26Click() {
  Application->MessageBox(kAvisoMetodoBackup, "Aviso", MB_OK);
  const std::string metodo = ComboBox26->Text();
  const std::filesystem::path entry = ArquivoAutostart();
  if (metodo == "AUTOMÁTICO") {
    db::Table& a = *MD_Tb->ZTbAtualizacao;
    a.Open();
    if (a.IsEmpty()) a.Append(); else a.Edit();
    a.FieldByName("DataBackupAuto")->SetAsDate(Date::FromSerial(Today().Serial() - 1));
    a.Post();
    a.Close();
    std::error_code ec;
    std::filesystem::create_directories(entry.parent_path(), ec);
    const std::string program = (paths::Root() / "BackupQuinvo").string();
    const std::string content = "[Desktop Entry]\nType=Application\nName=BackupQuinvo\nExec=" + DesktopExec(program) +
                                "\nX-GNOME-Autostart-enabled=true\n";
    // The system's reason goes with the failure, as for the removal below.
    bool failed = static_cast<bool>(ec);
    if (!failed && !os::WriteFileAtomic(entry, content)) {
      failed = true;
      ec = std::error_code(errno, std::system_category());
    }
    if (failed) {
      std::string text = "Não foi possível gravar " + entry.string();
      if (ec) text += ": " + ec.message();
      Application->MessageBox(text, "Erro", MB_OK | MB_ICONERROR);
      return;
    }
    ShowMessage(kBackupRegistrado);
  } else if (metodo == "MANUAL") {
    std::error_code ec;
    std::filesystem::remove(entry, ec);
    if (ec) {
      Application->MessageBox("Não foi possível remover " + entry.string() + ": " + ec.message(), "Erro", MB_OK | MB_ICONERROR);
      return;
    }
    ShowMessage(kBackupRemovido);
  }
}

void TCustomizacaoForm1::SpeedButton1Click() {
  db::Table& t = *MD_Tb->ZTbCustomizacao;
  // A time the mask lets through but the clock has not (25:99) is refused
  // before the row is touched.
  std::optional<Time> hora;
  if (MaskEdit1->EditText() != kHoraVazia) hora = convert::ParseTime(MaskEdit1->EditText(), "Horas");
  if (!t.Active()) t.Open();
  if (t.IsEmpty()) t.Append(); else t.Edit();
  auto set = [&](const char* column, const std::string& v) { t.FieldByName(column)->SetAsString(v); };
  struct Bind {
    const char* column;
    TComboBox* box;
  } binds[] = {{"CampoCodGrupoTabPreco", ComboBox5}, {"ExibirPrecosTabPreco", ComboBox22},
               {"ResgateCarregaS", ComboBox11},      {"SalvarHost", ComboBox3},
               {"MaquinaRespBackup", ComboBox4},     {"FrequenciaBackup", ComboBox9},
               {"MetodoBackup", ComboBox26},         {"ExibirModulos", ComboBox16},
               {"ExibirTotTodasNFs", ComboBox19},    {"ExibirTotReceitas", ComboBox28}};
  for (const Bind& b : binds) set(b.column, b.box->Text());
  if (hora) {
    t.FieldByName("HoraBackup")->SetAsTime(*hora);
  } else {
    t.FieldByName("HoraBackup")->Clear();
  }
  if (ComboBox3->Text() == "Próprio") {
    set("UsuarioHost", Edit1->Text());
    set("SenhaHost", Edit2->Text().empty() ? std::string() : crypto::SecretBox::Default().Seal(Edit2->Text()));
    set("Host", Edit3->Text());
    set("DiretorioHost", Edit4->Text());
  } else {
    for (const char* c : {"UsuarioHost", "SenhaHost", "Host", "DiretorioHost"}) set(c, std::string());
    for (TEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->SetEnabled(false);
  }
  set("MonitorarConexao", ComboBox1->Text());
  const std::string monitorar = ComboBox1->Text();
  if (!monitorar.empty() && monitorar != "Não") {
    int64_t intervalo = 10000;
    try {
      intervalo = convert::ParseInteger(Edit7->Text());
      if (intervalo > INT32_MAX || intervalo < INT32_MIN) intervalo = 10000;
    } catch (const std::exception&) {
      intervalo = 10000;
    }
    t.FieldByName("IntervaloMonitorar")->SetAsInteger(intervalo);
  }
  set("MonitorarInatividade", ComboBox2->Text());
  set("EmitirNFeAuto", ToggleSwitch1->Checked() ? "S" : "N");
  t.Post();

  if (Str(t, "ExibirModulos") == "Dremvat" && t.GetConnection()) CriaVendasCertQualidade(*t.GetConnection());

  if (GroupBoxMonitorarConexao->Visible() &&
      (Str(t, "IntervaloMonitorar") != intervalo_inicial_ || Str(t, "MonitorarConexao") != monitorar_inicial_))
    ShowMessage(kAvisoReiniciar);
}

void TCustomizacaoForm1::FormClose() {
  if (!MD_Tb) return;
  MD_Tb->ZTbCustomizacao->Close();
  db::Table& p = *MD_Tb->ZTbPermissoes;
  p.Open();
  const bool com_usuarios = !p.IsEmpty();
  p.Close();
  if (com_usuarios && FechaAcesso) FechaAcesso();
}

}  // namespace quinvo::system_tools
