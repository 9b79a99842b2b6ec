#include "support/forms/forced_update_form.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/ktw/md_ktw.h"
#include "core/tabledata/table_modules.h"
#include "core/settings/connection_settings.h"
#include "core/settings/ini_file.h"
#include "core/settings/installation_settings.h"
#include "core/system/child_processes.h"
#include "core/system/machine.h"
#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/net/http_client.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/ui/dialogs.h"
#include "support/downloads.h"
#include "support/forms/form_frame.h"

namespace quinvo::support {

using namespace quinvo::ui;
namespace fs = std::filesystem;

namespace {

const core::ModuleRegistration kRegistro{"TForcarAtualizacaoForm1",
                                         [](TComponent* o) { return new TForcarAtualizacaoForm1(o); }};

// The default company's CNPJ without punctuation, read through the
// company table (MD_Tb_Cad.ZTbCadEmpresas1); empty without a default company.
std::string CnpjPadrao() {
  db::Table& emp = *MD_Tb_Cad->ZTbCadEmpresas1;
  emp.Open();
  if (!emp.Locate("Padrao", db::Value(std::string("S")))) return {};
  return RemoveCaracteresEspeciais(emp.FieldByName("CNPJ")->AsString());
}

// Selects the central customer of that CNPJ in ZQyCadClientes and marks it
// for a database update; its codcliente, or 0 when the central database
// does not hold it.
int MarcaCliente(const std::string& cnpj) {
  db::Query& q = *MD_KTW->ZQyCadClientes;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("select * from cadclientes where cpfcnpj = :cnpj");
  q.ParamByName("cnpj")->SetAsString(cnpj);
  q.Open();
  if (q.IsEmpty()) return 0;
  q.Edit();
  q.FieldByName("atualizar_bd_quinv")->SetAsBoolean(true);
  q.Post();
  return q.FieldByName("codcliente")->AsInteger();
}

// The company table and the central queries are closed at the end, however
// the update ended.
struct FechaConsultas {
  ~FechaConsultas() {
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadEmpresas1->Close();
    if (MD_KTW)
      for (db::Query* q : {MD_KTW->ZQyCadClientes, MD_KTW->ZQyForcarAtual, MD_KTW->ZQyCadMaquinas}) q->Close();
  }
};

}  // namespace

void BaixaArquivoAtualizacao(const std::string& url, const std::string& arquivo) {
  const fs::path alvo = arquivo;
  std::error_code ec;
  if (!alvo.parent_path().empty()) fs::create_directories(alvo.parent_path(), ec);
  // The download goes into "<target>.download"; an older one goes first, and
  // whatever is left of it goes however the download ends.
  fs::path temporario = alvo;
  temporario += ".download";
  fs::remove(temporario, ec);
  struct RemoveTemporario {
    const fs::path& p;
    ~RemoveTemporario() {
      std::error_code e;
      fs::remove(p, e);
    }
  } remove_temporario{temporario};
  ConfereEnderecoRepositorio(url);
  net::HttpRequest rq;
  rq.url = url;
  rq.connect_timeout_ms = 15000;
  rq.timeout_ms = 120000;
  rq.ca_file = core::LeConfiguracao("CARepositorio");
  net::HttpClient client;
  const net::HttpResponse rs = client.Perform(rq);
  if (!rs.ok()) throw Exception("Falha ao baixar " + url + ": " + rs.error_text);
  if (rs.status < 200 || rs.status > 299) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Falha HTTP %d ao baixar ", rs.status);
    throw Exception(buf + url);
  }
  if (rs.body.empty()) throw Exception("Arquivo recebido está vazio: " + url);
  {
    std::ofstream out(temporario, std::ios::binary | std::ios::trunc);
    out.write(rs.body.data(), static_cast<std::streamsize>(rs.body.size()));
    out.close();
    if (!out) throw Exception("Não foi possível gravar " + temporario.string());
  }
  // A program without its listed digest never takes the target's place.
  ConfereConteudo(alvo.filename().string(), rs.body);
  if (!os::ReplaceWithTemporary(temporario, alvo)) throw Exception("Não foi possível gravar " + alvo.string());
}

std::intptr_t ProcuraJanelaDoAtualizador(const std::string&, const std::string&) {
  const std::string nome = NomeSimples(core::LeConfiguracao("ProgramaFTPQuinvo", "FTPQuinvo.exe"));
  return nome.empty() ? 0 : static_cast<std::intptr_t>(ProcessoFilho(nome));
}

std::intptr_t ProcuraJanelaAtualizadorFTP() {
  return ProcuraJanela(kClasseJanelaAtualizador, kTituloJanelaAtualizador);
}

TForcarAtualizacaoForm1::TForcarAtualizacaoForm1(TComponent* owner)
    : TForm(owner, "ForcarAtualizacaoForm1", "Forçar Atualização") {
  SetGlobal(ForcarAtualizacaoForm1);
  core::TitleBar bar = MontaMoldura(this, "Forçar Atualização", 700, 420);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* g1 = new TGroupBox(this, "GroupBox1", this);
  g1->SetCaption("Orientações importantes | Leia antes de continuar");
  g1->SetBounds(8, 33, 684, 120);
  const std::string linhas1[] = {
      "Somente force a atualização caso tenha algum problema na operação do Sistema QUINV.",
      "A atualização forçada só será permitida algumas vezes. Não adote este procedimento como padrão e só o faça "
      "sob",
      "orientação do suporte técnico da KTW System.",
      "Caso não tenha certeza se está fazendo o procedimento correto, recomendamos que NÃO PROSSIGA e",
      "entre em contato com o suporte técnico através do número: " + core::TelefoneSuporte()};
  for (int i = 0; i < 5; ++i) {
    auto* l = new TLabel(this, "Label" + std::to_string(i + 1), g1);
    l->SetCaption(linhas1[i]);
    l->SetBounds(10, 20 + i * 19, 660, 17);
  }
  auto* g2 = new TGroupBox(this, "GroupBox2", this);
  g2->SetCaption("Tenho certeza e vou forçar a atualização");
  g2->SetBounds(8, 160, 684, 190);
  const char* linhas2[] = {
      "Repetimos: Só continue se tem certeza que está forçando a atualização em momento oportuno ou, sob orientação "
      "do",
      "suporte técnico da KTW System.",
      "Ao clicar em ATUALIZAR, seu registro será autenticado como responsável por esta atualização.",
      "Será necessário fechar o Sistema QUINV de todas as máquinas antes de continuar com esta atualização.",
      "Recomendamos que desative momentaneamente o anti-virus de todos os PCs que terão o Sistema QUINV "
      "atualizado."};
  for (int i = 0; i < 5; ++i) {
    auto* l = new TLabel(this, "Label" + std::to_string(i + 6), g2);
    l->SetCaption(linhas2[i]);
    l->SetBounds(10, 20 + i * 19, 660, 17);
  }
  auto* lj = new TLabel(this, "Label11", g2);
  lj->SetCaption("Justificativa da atualização forçada");
  lj->SetBounds(10, 120, 300, 17);
  Edit1 = new TEdit(this, "Edit1", g2);
  Edit1->SetBounds(10, 138, 660, 21);
  Edit1->SetCharCase(ecUpperCase);
  auto* barra = new TPanel(this, "Panel1", this);
  barra->SetAlign(alBottom);
  barra->SetHeight(50);
  RadioButton1 = new TRadioButton(this, "RadioButton1", barra);
  RadioButton1->SetCaption("Atualização Padrão");
  RadioButton1->SetBounds(12, 14, 180, 20);
  RadioButton2 = new TRadioButton(this, "RadioButton2", barra);
  RadioButton2->SetCaption("Atualização em Contigência");
  RadioButton2->SetBounds(200, 14, 220, 20);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", barra);
  SpeedButton1->SetCaption("Atualizar");
  SpeedButton1->SetBounds(560, 8, 130, 34);
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    Edit1->SetText("");
    Edit1->SetFocus();
  };
  Created();
}

void TForcarAtualizacaoForm1::SpeedButton1Click() {
  if (text::Utf8Length(Edit1->Text()) < 15) {
    ShowMessage("É necessário digitar no mínimo 15 caracteres na justificativa!");
    Edit1->SetFocus();
    return;
  }
  if (!RadioButton1->Checked() && !RadioButton2->Checked()) {
    ShowMessage("É necessário selecionar o tipo de atualização!");
    return;
  }
  if (!MD_Comum || !MD_Comum->verificarinternet()) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  if (RadioButton2->Checked()) {
    FazerAtualizacao();
    return;
  }
  FechaConsultas fecha;
  try {
    const int cod = MarcaCliente(CnpjPadrao());
    if (cod == 0) return;  // not a customer of the central database: nothing happens
    const std::string pc = NomeComputador();
    db::Query& f = *MD_KTW->ZQyForcarAtual;
    f.Close();
    f.SQL.Clear();
    f.SQL.Add("select * from forcaratual where 1 = 0");
    f.Open();
    f.Append();
    f.FieldByName("codcliente")->SetAsInteger(cod);
    f.FieldByName("localhost")->SetAsString(pc);
    f.FieldByName("dataatual")->SetAsDateTime(NowLocal());
    f.FieldByName("motivo")->SetAsString(Edit1->Text());
    f.Post();
    db::Query& m = *MD_KTW->ZQyCadMaquinas;
    m.Close();
    m.SQL.Clear();
    m.SQL.Add("select * from cadmaquinas where codcliente = :c and nomepc = :pc");
    m.ParamByName("c")->SetAsInteger(cod);
    m.ParamByName("pc")->SetAsString(pc);
    m.Open();
    if (!m.IsEmpty()) {
      m.Edit();
      m.FieldByName("atualizar_aplicativo")->SetAsBoolean(true);
      m.FieldByName("aplicativo")->SetAsString("QUINV");
      m.FieldByName("tipo_quinv")->SetAsString("QUINV_FB");
      m.Post();
    }
    const fs::path ini = paths::Resolve("C:\\Quinvo\\TMP\\QuinvLocalHost.ini");
    fs::create_directories(ini.parent_path());
    std::error_code ec;
    fs::remove(ini, ec);
    TIniFile arq(ini);
    arq.WriteString("localhost", "pc", pc);
    arq.WriteString("atualizacao", "atualizar_quinv", "S");
    arq.WriteString("atualizacao", "quinv_atualizado", "N");
    arq.WriteString("atualizacao", "tipo_quinv", "QUINV_FB");
    const std::string nome = NomeSimples(core::LeConfiguracao("ProgramaFTPQuinvo", "FTPQuinvo.exe"));
    const fs::path atualizador = paths::Resolve("C:\\Quinvo\\") / nome;
    if (!fs::exists(atualizador, ec) || fs::file_size(atualizador, ec) == 0)
      BaixaArquivoAtualizacao(UrlRepositorio("/Complementos/Aplicativos/" + nome), atualizador.string());
    if (!fs::exists(atualizador, ec)) throw Exception(nome + " não encontrado.");
    // Checked right before it starts.
    const bool valido = ChecagemExecutavel(atualizador);
    if (valido) fs::permissions(atualizador, fs::perms::owner_exec, fs::perm_options::add, ec);
    JanelaAtualizadorFTP = 0;
    if (valido && os::StartProgram({atualizador.string()})) JanelaAtualizadorFTP = ProcuraJanelaAtualizadorFTP();
    if (JanelaAtualizadorFTP == 0) {
      Application->MessageBox(
          "A T E N Ç Ã O!\r\rO processo de atualização do Sistema QUINV foi interrompido.\r\rPara que o processo de "
          "atualização seja concluído, desative MOMENTÂNEAMENTE seu anti-virus e tente atualizar novamente.",
          "Informação", MB_OK | MB_ICONINFORMATION);
    }
    // The program goes on without a window found; the main menu ends it
    // when one was.
    Close();
  } catch (const std::exception& e) {
    if (MD_KTW) MD_KTW->ZFB_CRM_KTW->Disconnect();
    ShowMessage(std::string("Falha ao preparar atualização: ") + e.what());
  }
}

void TForcarAtualizacaoForm1::FazerAtualizacao() {
  FechaConsultas fecha;
  try {
    const fs::path pasta = paths::ExeDir();
    const std::string nome = NomeSimples(core::LeConfiguracao("ProgramaQuinvoNovo", "Quinvo_FB.exe"));
    const std::string instalado = NomeSimples(core::LeConfiguracao("ProgramaQuinvo", "Quinvo.exe"));
    if (nome.empty() || instalado.empty()) throw Exception("Nome de programa inválido.");
    const fs::path novo = pasta / nome;
    BaixaArquivoAtualizacao(UrlRepositorio("/Complementos/Aplicativos/" + nome), novo.string());
    std::error_code ec;
    if (!fs::exists(novo, ec)) return;
    try {
      FechaConsultas fecha;
      MarcaCliente(CnpjPadrao());
    } catch (const std::exception&) {
      // The update goes on without the mark.
    }
    // The checked program is renamed over the installed one (a running
    // program may be replaced so) and started again.
    if (!ChecagemExecutavel(novo))
      throw Exception("Arquivo baixado não confere com o resumo SHA-256 esperado: " + nome);
    fs::permissions(novo, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
    fs::rename(novo, pasta / instalado, ec);
    if (ec) throw Exception("Não foi possível substituir " + instalado + ": " + ec.message());
    if (!os::StartProgram({(pasta / instalado).string()})) throw Exception("Não foi possível iniciar " + instalado);
    EncerraPrograma();
  } catch (const std::exception& e) {
    ShowMessage(std::string("Não foi possível atualizar este aplicativo.\r\n") + e.what());
  }
}

}  // namespace quinvo::support
