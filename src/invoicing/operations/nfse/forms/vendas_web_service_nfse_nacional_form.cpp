// The NFS-e component's header goes before any Qt header (see md_comum.h).
#include "nfse/component/fisc_nfsex.h"

#include "invoicing/operations/nfse/forms/vendas_web_service_nfse_nacional_form.h"
#include "invoicing/operations/nfse/forms/wizard_client.h"

#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "invoicing/operations/nfse/data/dps_pending_record.h"
#include "invoicing/operations/nfse/dps_gathering.h"
#include "invoicing/operations/nfse/nfse_nacional.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/posting/data/nfse_pending.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Registers a factory under the class name. The form it makes gets no connection of its own, so
// Conn() falls back to the one in the data module.
const core::ModuleRegistration kRegistro{"TVendasWebServiceNFSeNacionalForm1",
                                         [](TComponent* o) { return new TVendasWebServiceNFSeNacionalForm1(o); }};

// CONCLUIR of the sales wizard reads the page that exists now: the NFS-e it
// confirmed, and its checks of the launch and of the stored sale.
const bool kSlotsConclusao = [] {
  // The slots are filled while the program's static objects are initialised, before a page exists.
  // That is why each lambda tests the page pointer when it is called: without a page the confirmed
  // note is an empty value, the stored sale is 0, and the launch check throws instead of letting
  // the sale conclude unchecked.
  vendas::SlotsVenda& s = vendas::Slots();
  s.NFSeNacionalConfirmadaPagina = [] {
    return VendasWebServiceNFSeNacionalForm1 ? VendasWebServiceNFSeNacionalForm1->NotaConfirmada()
                                             : TNFSeNacionalConfirmada{};
  };
  s.ConferirLancamentoNacional = [] {
    if (!VendasWebServiceNFSeNacionalForm1) throw Exception("Confira o lançamento e gere a DPS local antes de concluir.");
    VendasWebServiceNFSeNacionalForm1->ConferirLancamentoNacional();
  };
  s.VendaNacionalGravada = [] {
    return VendasWebServiceNFSeNacionalForm1 ? VendasWebServiceNFSeNacionalForm1->VendaNacionalGravada() : 0;
  };
  s.PrepararPaginaNFSeNacional = [](TForm* pagina, bool detalhes) {
    // A page of another class fails the cast and is left as it is, so the wizard can pass in
    // whichever page it is showing.
    if (auto* f = dynamic_cast<TVendasWebServiceNFSeNacionalForm1*>(pagina)) f->ReiniciarPagina(detalhes);
  };
  return true;
}();

constexpr const char* kTMP = "C:\\Quinvo\\TMP";

// Text made only of blanks, tabs and line breaks gives an empty string; the early return is needed
// because find_first_not_of has no position to cut from there.
std::string Trim(std::string s) {
  const auto ini = s.find_first_not_of(" \t\r\n");
  if (ini == std::string::npos) return {};
  return s.substr(ini, s.find_last_not_of(" \t\r\n") - ini + 1);
}

bool MesmoTexto(std::string a, std::string b) {
  // The parameter is unsigned char because tolower is undefined for negative values, which
  // accented bytes have where char is signed.
  auto baixo = [](std::string& s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  };
  baixo(a);
  baixo(b);
  return a == b;
}

// Gives the first error only, as "code - description". An empty result means the list had no
// errors, and callers test for that to choose their message.
std::string PrimeiroErro(nfse::TNFSeWebserviceResponse& r) {
  if (r.Erros().Count() == 0) return {};
  return r.Erros()[0].Codigo + " - " + r.Erros()[0].Descricao;
}

// Binary mode keeps the bytes as stored, with line ends and any byte order mark intact. A file
// that cannot be opened reads as an empty string, not as an error.
std::string LerArquivo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace

TVendasWebServiceNFSeNacionalForm1::TVendasWebServiceNFSeNacionalForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "VendasWebServiceNFSeNacionalForm1", "Detalhes NFSe"), conn_(conn) {
  VendasWebServiceNFSeNacionalForm1 = this;
  SetGlobal(VendasWebServiceNFSeNacionalForm1);
  SetClientSize(760, 560);
  auto rotulo = [this](const char* nome, int x, int y, const char* texto) {
    auto* l = new TLabel(this, nome, this);
    l->SetBounds(x, y, 340, 16);
    l->SetCaption(texto);
  };
  rotulo("Label1", 10, 8, "Tributação do ISS");
  ComboBox1 = new TComboBox(this, "ComboBox1", this);
  ComboBox1->SetBounds(10, 26, 360, 24);
  ComboBox1->SetStyle(csDropDownList);
  for (const char* t : {"1 - ISS EXIGÍVEL", "2 - ISS NÃO INCIDÊNCIA", "3 - ISS ISENÇÃO", "4 - ISS IMUNIDADE",
                        "5 - ISS SUSPENSO POR DECISÃO JUDICIAL", "6 - ISS SUSPENSO POR PROCESSO ADMINISTRATIVO"})
    ComboBox1->Items().Add(t);
  rotulo("Label2", 390, 8, "Local de Incidência do ISS");
  ComboBox2 = new TComboBox(this, "ComboBox2", this);
  ComboBox2->SetBounds(390, 26, 360, 24);
  ComboBox2->SetStyle(csDropDownList);
  for (const char* t : {"1 - MUNICÍPIO DO PRESTADOR", "2 - MUNICÍPIO DO TOMADOR", "3 - OUTRO MUNICÍPIO"})
    ComboBox2->Items().Add(t);
  auto botao = [this](const char* nome, int x, const char* texto) {
    auto* b = new TSpeedButton(this, nome, this);
    b->SetBounds(x, 60, 150, 32);
    b->SetCaption(texto);
    return b;
  };
  SpeedButton1 = botao("SpeedButton1", 10, "Gerar DPS");
  SpeedButton2 = botao("SpeedButton2", 170, "Enviar DPS");
  SpeedButton3 = botao("SpeedButton3", 330, "Consultar DPS");
  Edit1 = CaixaRotulada(this, this, "Edit1", "Protocolo", 10, 100, 230);
  Edit2 = CaixaRotulada(this, this, "Edit2", "Código de Verificação", 250, 100, 230);
  Edit3 = CaixaRotulada(this, this, "Edit3", "Chave de Acesso da NFS-e", 490, 100, 260);
  for (TEdit* e : {Edit1, Edit2, Edit3}) {
    e->SetReadOnly(true);
    e->SetCharCase(ecNormal);
  }
  const AbasResposta abas = CriaAbasResposta(this, this, 10, 150, 740, 400);
  PageControl1 = abas.PageControl1;
  Memo1 = abas.MemoResp;
  WebBrowser1 = abas.WBResposta;
  TimerConsultarDPS = new TTimer(this, "TimerConsultarDPS");
  // The timer starts off and is turned on only while an answer is still being processed. Its 10000
  // ms are the pause between two queries, and the handler turns it off at each tick.
  TimerConsultarDPS->SetEnabled(false);
  TimerConsultarDPS->SetInterval(10000);
  TimerConsultarDPS->OnTimer = [this](TObject*) { TimerConsultarDPSTimer(); };
  // A DPS already generated carries the choices it was built with, so clicking either list
  // discards it and it has to be generated again.
  ComboBox1->OnClick = [this](TObject*) { LimparSelecao(); };
  ComboBox2->OnClick = [this](TObject*) { LimparSelecao(); };
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
  SpeedButton1->SetEnabled(true);
  SpeedButton2->SetEnabled(true);
  SpeedButton3->SetEnabled(false);
  // Must stay after the three lines that set the buttons: when a pending record exists, this call
  // turns "Enviar DPS" and "Consultar DPS" off and writes the notice.
  ReiniciarTelaNacional();
}

TVendasWebServiceNFSeNacionalForm1::~TVendasWebServiceNFSeNacionalForm1() = default;

db::Connection& TVendasWebServiceNFSeNacionalForm1::Conn() { return conn_ ? *conn_ : *MD->ZConnection1; }

// The client and the launch of the sale in progress in the wizard.
int TVendasWebServiceNFSeNacionalForm1::Cliente() const { return WizardClientCode(); }

int TVendasWebServiceNFSeNacionalForm1::Lancamento() const { return vendas::VendaAtual.NumeroVendaEmAberto; }

// The path is worked out at each call from the current folder and the current company, so there is
// one record for each company and a change of company changes which record the page sees.
std::string TVendasWebServiceNFSeNacionalForm1::ArquivoPendencia() const {
  return vendas::ArquivoPendenciaDPS(PastaXMLNFe, CodEmpresaAtual);
}

// The error_code form does not throw. A path that cannot be examined counts as having no record.
bool TVendasWebServiceNFSeNacionalForm1::ExisteRegistro() const {
  std::error_code ec;
  return fs::exists(paths::Resolve(ArquivoPendencia()), ec);
}

void TVendasWebServiceNFSeNacionalForm1::Log(const std::string& linha) { Memo1->Lines().Add(linha); }

void TVendasWebServiceNFSeNacionalForm1::LoadXML() { MostrarXMLResposta(Memo1, WebBrowser1); }

// Clears the answers, the component's notes and the local DPS, but not the pending record on disk.
// With FXMLDPSLocal empty, RegistrarPendencia refuses to send, ConsultaPendente asks for a new
// generation and ConferirLancamentoNacional throws.
void TVendasWebServiceNFSeNacionalForm1::LimparSelecao() {
  Memo1->Clear();
  WebBrowser1->Clear();
  if (MD_Comum) MD_Comum->FiscNFSeX1->NotasFiscais().Clear();
  FXMLDPSLocal.clear();
}

// The names looked up here belong to the owner, the wizard, not to this page, whose own buttons
// share some of them. With no form as owner the call does nothing.
void TVendasWebServiceNFSeNacionalForm1::BotoesAssistente(bool cancelar_voltar, bool concluir) {
  auto* w = dynamic_cast<TForm*>(Owner());
  if (!w) return;
  for (const char* n : {"SpeedButton1", "SpeedButton3"})
    if (auto* b = w->Find<TSpeedButton>(n)) b->SetEnabled(cancelar_voltar);
  ConcluirHabilitado(concluir);
}

void TVendasWebServiceNFSeNacionalForm1::ConcluirHabilitado(bool on) {
  auto* w = dynamic_cast<TForm*>(Owner());
  if (auto* b = w ? w->Find<TSpeedButton>("SpeedButton5") : nullptr) b->SetEnabled(on);
}

// Puts the page back to its starting state in the wizard. The order matters at the end:
// ReiniciarTelaNacional may turn off buttons enabled at the top, and its notice goes to Memo1,
// which has to be cleared before it.
void TVendasWebServiceNFSeNacionalForm1::ReiniciarPagina(bool detalhes) {
  SpeedButton1->SetEnabled(true);
  SpeedButton2->SetEnabled(true);
  SpeedButton3->SetEnabled(false);
  for (TEdit* e : {Edit3, Edit1, Edit2}) e->SetText("");
  Memo1->Clear();
  for (TComboBox* c : {ComboBox1, ComboBox2}) {
    // Index -1 leaves the list with no text, which is what "Gerar DPS" tests to demand a choice.
    c->SetItemIndex(-1);
    c->SetEnabled(true);
  }
  BotoesAssistente(true, false);
  SetWindowState(wsNormal);
  if (detalhes) {
    WebBrowser1->Clear();  // the answer view shows a blank page
    PageControl1->SetActivePageIndex(1);  // "XML Resposta"
    PageControl1->SetVisible(true);
    PageControl1->BringToFront();
  }
  ReiniciarTelaNacional();
}

// Drops what the page remembers of the sale, while the record on disk survives. When that record
// exists, sending and querying stay off until "Gerar DPS" runs, because that step restores the
// local DPS and the component settings both of them rely on.
void TVendasWebServiceNFSeNacionalForm1::ReiniciarTelaNacional() {
  FXMLDPSLocal.clear();
  FChaveConsulta.clear();
  FNotaConfirmada = {};
  if (ExisteRegistro()) {
    SpeedButton2->SetEnabled(false);
    SpeedButton3->SetEnabled(false);
    Log("Há uma DPS pendente. Confira o lançamento, gere a DPS local e consulte.");
  }
}

// ---- "Gerar DPS"

void TVendasWebServiceNFSeNacionalForm1::SpeedButton1Click() {
  // Cleared before the checks, so that leaving early never keeps a DPS from a previous click that
  // could be taken for the present one.
  FXMLDPSLocal.clear();
  const int empresa = CodEmpresaAtual;
  // The order of the columns in this SELECT is the order of kColunas below, and values are matched
  // by position. A column added, removed or moved in one must change in the other, or values end
  // up under the wrong names.
  const auto linha = registries::sql::First(
      Conn(),
      "SELECT NumeroDPS, RegimeEspecialTributacao, AliquotaCodServNFSe, AmbienteNFSe, CaminhoSchemas, ModoEmissao, "
      "VersaoNFSe, Provedor, CodServicoNacional, CodServico, CodTributacaoMunNacional, CodTributacaoMun, CodigoNBS, "
      "CodigoNCM, ISSRetidoTomador, CodigoIndOP, CSTIBSCBS, cClassTribIBSCBS, AliquotaIBSUF, AliquotaIBSMun, "
      "AliquotaCBS FROM CadEmpresasNFSeNacional WHERE CodEmpresa = ?",
      {empresa});
  if (!linha) {
    ShowMessage(
        "É necessário preencher a INSCRIÇÃO MUNICIPAL, SÉRIE E LOTE DO DPS do prestador de serviço!\r\rMenu "
        "Principal, pressione F6 e selecione CADASTRO DE EMPRESAS");
    return;
  }
  if (ComboBox1->Text().empty()) {
    ShowMessage("É necessário informar a Tributação do ISS!");
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
    return;
  }
  if (ComboBox2->Text().empty()) {
    ShowMessage("É necessário informar o Local de Incidência do ISS!");
    if (ComboBox2->CanFocus()) ComboBox2->SetFocus();
    return;
  }
  Edit1->Clear();
  Edit2->Clear();
  Memo1->Clear();

  const Date hoje = Date::Today();
  const bool mensal = CampoEmpresa(91) == "SIM";
  // This folder is kept in FPastaXML and copied into the pending record at the first sending.
  // ConfirmarNFSeNacional later saves the authorised XML in the recorded folder, even if the month
  // has turned since.
  FPastaXML = PastaDocumentosNFSeNacional(PastaXMLNFe, empresa, mensal, hoje.year, hoje.month);
  std::error_code ec;
  fs::create_directories(paths::Resolve(FPastaXML), ec);
  fs::create_directories(paths::Resolve(kTMP), ec);
  fs::remove(paths::Resolve(std::string(kTMP) + "\\XMLTemp.XML"), ec);
  auto& comp = *MD_Comum->FiscNFSeX1;
  // The list has to be empty before generating, since the new DPS is read back below as item 0.
  comp.NotasFiscais().Clear();

  EntradaDPSNacional in;
  in.CodigoEmpresa = empresa;
  in.Campo = [](int n) { return CampoEmpresa(n); };
  static const char* kColunas[] = {"NumeroDPS",        "RegimeEspecialTributacao", "AliquotaCodServNFSe",
                                   "AmbienteNFSe",     "CaminhoSchemas",           "ModoEmissao",
                                   "VersaoNFSe",       "Provedor",                 "CodServicoNacional",
                                   "CodServico",       "CodTributacaoMunNacional", "CodTributacaoMun",
                                   "CodigoNBS",        "CodigoNCM",                "ISSRetidoTomador",
                                   "CodigoIndOP",      "CSTIBSCBS",                "cClassTribIBSCBS",
                                   "AliquotaIBSUF",    "AliquotaIBSMun",           "AliquotaCBS"};
  for (size_t i = 0; i < std::size(kColunas); ++i) {
    const db::Value& v = (*linha)[i];
    // A null column becomes an empty string, so the gathering code sees one form of "not filled
    // in" for the company and the client alike.
    in.EmpresaNacional[kColunas[i]] = v.IsNull() ? std::string() : Trim(v.ToText());
  }
  const int cliente = Cliente();
  if (auto c = registries::sql::First(Conn(),
                                      "SELECT CPF_CNPJ, InscMunicipal, Nome, Endereco_NF, Numero_NF, Complemento_NF, "
                                      "Bairro_NF, Cidade_NF, CodMunicipio_NF, UF_NF, CEP_NF, DDD1_NF, Fone1_NF "
                                      "FROM CadClientes WHERE CodCliente = ?",
                                      {cliente})) {
    static const char* kCli[] = {"CPF_CNPJ",  "InscMunicipal",   "Nome",  "Endereco_NF", "Numero_NF",
                                 "Complemento_NF", "Bairro_NF", "Cidade_NF", "CodMunicipio_NF", "UF_NF",
                                 "CEP_NF",    "DDD1_NF",         "Fone1_NF"};
    for (size_t i = 0; i < std::size(kCli); ++i)
      in.Cliente[kCli[i]] = (*c)[i].IsNull() ? std::string() : Trim((*c)[i].ToText());
  }
  // The columns of CadClientes are listed first because these two may not exist in the table, and
  // a SELECT naming a missing column would fail. The two flags passed on separate "no such column"
  // from "column present but empty".
  const auto colunas = Conn().GetColumnNames("CadClientes");
  auto tem = [&](const char* n) {
    return std::any_of(colunas.begin(), colunas.end(), [&](const std::string& c) { return MesmoTexto(c, n); });
  };
  for (const char* extra : {"InscEstadual", "Email"})
    if (tem(extra))
      if (auto c = registries::sql::First(Conn(), std::string("SELECT ") + extra + " FROM CadClientes WHERE CodCliente = ?",
                                          {cliente}))
        in.Cliente[extra] = (*c)[0].IsNull() ? std::string() : Trim((*c)[0].ToText());
  in.ClienteTemInscEstadual = tem("InscEstadual");
  in.ClienteTemEmail = tem("Email");
  in.TributacaoISS = ComboBox1->Text();
  in.LocalIncidencia = ComboBox2->Text();
  // The wizard's service and installments pages.
  if (auto* w = dynamic_cast<TForm*>(Owner())) {
    if (auto* s = w->Find<TForm>("VendasLancServicosForm1")) {
      if (auto* m = s->Find<TComboBox>("ComboBox2")) in.CompetenciaMes = m->ItemIndex();
      if (auto* a = s->Find<TEdit>("Edit4")) in.CompetenciaAno = a->Text();
      if (auto* e = s->Find<TEdit>("Edit1")) in.Aliquota = e->Text();
      if (auto* e = s->Find<TEdit>("Edit2")) in.ValorTotal = e->Text();
      if (auto* e = s->Find<TEdit>("Edit3")) in.ValorISS = e->Text();
      if (auto* m = s->Find<TMemo>("Memo1")) in.Descricao = m->Lines().Text();
    }
    if (auto* v = w->Find<TForm>("VendasVencimentosForm1"))
      if (auto* d = v->Find<TMaskEdit>("MaskEdit1")) in.DataEmissao = d->Text();
  }
  // The program's reform switches, as the customization loader left them.
  in.EmitirReforma = EmpresaEmitirNFReformaTrib;
  in.InicioReforma = ReformaTributariaVigente;
  in.PastaXML = FPastaXML;
  in.SenhaCertificado = CampoEmpresa(88);
  in.AnoAtual = hoje.year;

  DadosDPSNacional d;
  d.Empresa = ColherEmpresaDPSNacional(in);
  // Every record is filled before the pending DPS is looked at: the taker,
  // the service and the IBS/CBS group (an emission date that is no date
  // stops here).
  ColherRestoDPSNacional(in, d);
  // This flag decides three things below: whether a pending record is honoured, whether the local
  // DPS is kept for sending, and whether a failure is shown as a message or thrown.
  const bool nacional = d.Empresa.ModoEmissao == kModoPadraoNacional;
  bool correcao = false;
  // A pending DPS may already have been authorised, so the new one must carry the same identity.
  // Series and environment have to match the configuration or the step ends here; the number is
  // taken from the record. With 15 recorded and 16 configured, the DPS is generated again as 15.
  if (nacional && ExisteRegistro()) {
    const json r = LerPendencia(ArquivoPendencia());
    const TDocumentoNFSe doc = CarregarXMLNFSe(TextoObrigatorio(r, "XMLDPS"));
    xmlNode* inf = InfDPSNacional(doc);
    if (TextoFilho(inf, "serie") != d.Empresa.SerieDPS) {
      SpeedButton2->SetEnabled(false);
      ShowMessage("A série configurada diverge da DPS pendente. Retome a série original antes de gerar e consultar.");
      return;
    }
    // The record stores the environment as text, "1" for production and "2" for the other one. A
    // record with "1" while the company is set to the test environment stops here, before anything
    // is generated.
    if (TextoFilho(inf, "tpAmb") != (d.Empresa.Ambiente == nfaProducao ? "1" : "2")) {
      SpeedButton2->SetEnabled(false);
      ShowMessage("Selecione o ambiente da DPS pendente antes de gerar e consultar.");
      return;
    }
    d.Empresa.NumeroDPS = TextoFilho(inf, "nDPS");
    // Correction needs both the permission stored by ConsultaPendente and the same client and
    // launch that opened the record. The two numbers are read only when the permission is there.
    correcao = TextoPendencia(r, "PermitirCorrecao") == "1" && NumeroObrigatorio(r, "Cliente") == Cliente() &&
               NumeroObrigatorio(r, "Venda") == Lancamento();
  }
  // The types in the order the company form lists them; a digit beyond
  // them counts as no number.
  comp.SSL().SSLType = TipoSSL(CampoEmpresa(86));
  try {
    TNFSeNacionalResultado r;
    GerarDPSNacional(&comp, d.Empresa, d.Tomador, d.Servico, d.IBSCBS, r);
    Edit1->Clear();
    Edit2->Clear();
    Memo1->Clear();
    std::error_code e2;
    if (!r.ArquivoXMLDPS.empty() && fs::exists(r.ArquivoXMLDPS, e2)) {
      std::string t = LerArquivo(r.ArquivoXMLDPS);
      // The three bytes are the UTF-8 byte order mark, which would otherwise become part of the
      // text in the memo. LoadXML works from Memo1, so the text has to be set before it.
      if (t.rfind("\xEF\xBB\xBF", 0) == 0) t.erase(0, 3);
      Memo1->SetText(t);
      LoadXML();
    }
    if (!nacional) {
      SpeedButton2->SetEnabled(true);
    } else {
      // This is the component's own text of the DPS. It is what gets recorded before sending and
      // what is later compared with the authorised XML, so it must not be reformatted.
      FXMLDPSLocal = comp.NotasFiscais().Items(0).XmlRps;
      const bool registro = ExisteRegistro();
      SpeedButton3->SetEnabled(registro);
      // With no record, only sending is enabled. With a record that does not allow correction,
      // only the query is, and the message below appears. With a record that allows correction,
      // both are on, and RegistrarPendencia repeats the checks before anything goes out.
      SpeedButton2->SetEnabled(!FXMLDPSLocal.empty() && (!registro || correcao));
      if (SpeedButton3->Enabled() && !SpeedButton2->Enabled())
        ShowMessage("Há uma DPS pendente para esta empresa. Retome o lançamento original e use Consultar DPS.");
    }
  } catch (const std::exception& e) {
    Log("Falha ao gerar DPS:");
    Log(e.what());
    // In the national mode the failure ends here, with the local DPS discarded so that it cannot
    // be sent. In the other modes it goes on to the caller as an exception.
    if (nacional) {
      SpeedButton2->SetEnabled(false);
      FXMLDPSLocal.clear();
      ShowMessage(std::string("Falha ao gerar DPS:\r\r") + e.what() +
                  "\r\rVerifique o motivo informado e clique em Gerar DPS novamente.");
    } else {
      throw Exception(std::string("Falha ao gerar DPS:\r\r") + e.what());
    }
  }
}

// ---- the pending record

void TVendasWebServiceNFSeNacionalForm1::RegistrarRespostaNacional(const std::string& titulo,
                                                                   nfse::TNFSeWebserviceResponse& r) {
  auto& comp = *MD_Comum->FiscNFSeX1;
  Log("");
  Log(titulo + " | Ambiente: " + std::to_string(comp.Configuracoes().WebServices().AmbienteCodigo()));
  Log("HTTP: " + std::to_string(comp.SSL().HTTPResultCode()));
  // The envelope is preferred; when the component has none, the content of ArquivoRetorno is
  // logged instead.
  Log(r.EnvelopeRetorno.empty() ? r.ArquivoRetorno : r.EnvelopeRetorno);
}

// Has three outcomes. True means the service states that no NFS-e exists for this DPS. False with
// chave filled means it was authorised under that key. False with chave empty means the answer
// settles nothing, and callers must keep the pending record.
bool TVendasWebServiceNFSeNacionalForm1::ConsultarDPSPendente(const std::string& xml_dps, std::string& chave) {
  chave.clear();
  FChaveConsulta.clear();
  auto& comp = *MD_Comum->FiscNFSeX1;
  const TDocumentoNFSe doc = CarregarXMLNFSe(xml_dps);
  xmlNode* inf = InfDPSNacional(doc);
  const std::string amb = TextoFilho(inf, "tpAmb");
  // Text that is no number becomes 0 and is refused with the other invalid values. The environment
  // must also be the one the component is set to: a DPS recorded as "1" queried with the component
  // at 2 would be sought in the wrong place, and its absence there would prove nothing.
  const int ambiente = static_cast<int>(convert::TryParseInteger(amb).value_or(0));
  if ((ambiente != 1 && ambiente != 2) || ambiente != comp.Configuracoes().WebServices().AmbienteCodigo())
    throw Exception("Configure o ambiente da DPS pendente (1 - Produção, 2 - Homologação). Ambiente registrado: " +
                    amb + ". Gere a DPS local e consulte novamente.");
  const std::string id = IdentificadorXML(inf);
  if (!EhIdDPSComLetras(id))
    throw Exception(
        "O identificador da DPS pendente não pôde ser consultado. Confira a série e a numeração do lançamento "
        "original.");
  auto& r = comp.WebService().ConsultaNFSeporRps;
  // The answer object is shared between queries, so it is emptied first; otherwise a failed call
  // could be judged by the previous answer.
  r.Clear();
  try {
    // The component takes the 42 characters after "DPS".
    comp.ConsultarDPSPorChave(id.substr(3));
  } catch (...) {
    // The answer is logged on failure too, before the exception goes on, so the user still finds
    // the HTTP status in the memo.
    RegistrarRespostaNacional("Consulta pela DPS " + id, r);
    throw;
  }
  RegistrarRespostaNacional("Consulta pela DPS " + id, r);
  const int status = comp.SSL().HTTPResultCode();
  const std::string nota = Trim(r.idNota);
  // Authorisation is accepted only when everything agrees: status 200, success, no errors, a GET
  // request and a note identifier in the form of an access key.
  if (status == 200 && r.Sucesso && r.Erros().Count() == 0 && MesmoTexto(r.ReqMethod, "GET") &&
      EhChaveAcessoNFSe(nota)) {
    chave = FChaveConsulta = nota;
    return false;
  }
  // Absence needs an explicit statement: status 404 with E2404 as its single error. A plain 404, a
  // timeout or a second error falls outside this and counts as undecided, which keeps a DPS from
  // being issued twice.
  return status == 404 && !r.Sucesso && MesmoTexto(r.ReqMethod, "GET") && nota.empty() && r.Erros().Count() == 1 &&
         Trim(r.Erros()[0].Codigo) == "E2404";
}

// Makes sure the DPS about to be sent is on disk before it leaves. The first sending creates the
// record; a later one is let through only as a permitted correction of the same launch, after a
// query has shown that the recorded DPS was not authorised. Each refusal is an exception, which
// stops SpeedButton2Click before Emitir.
void TVendasWebServiceNFSeNacionalForm1::RegistrarPendencia() {
  if (FXMLDPSLocal.empty()) throw Exception("Gere a DPS deste lançamento antes de enviar.");
  const std::string arquivo = ArquivoPendencia();
  if (!ExisteRegistro()) {
    json r = {{"XMLDPS", FXMLDPSLocal}, {"Cliente", Cliente()}, {"Venda", Lancamento()}, {"PastaXML", FPastaXML}};
    // The last argument is false only here, where the record is created; the places that rewrite
    // an existing one pass true.
    GravarPendencia(arquivo, r, false);
    return;
  }
  json r = LerPendencia(arquivo);
  if (!(TextoPendencia(r, "PermitirCorrecao") == "1" && NumeroObrigatorio(r, "Cliente") == Cliente() &&
        NumeroObrigatorio(r, "Venda") == Lancamento()))
    throw Exception("Retome o lançamento original e use Consultar DPS antes de reenviar.");
  const std::string registrada = TextoObrigatorio(r, "XMLDPS");
  {
    const TDocumentoNFSe a = CarregarXMLNFSe(registrada), b = CarregarXMLNFSe(FXMLDPSLocal);
    xmlNode* ia = InfDPSNacional(a);
    xmlNode* ib = InfDPSNacional(b);
    // A correction may change the content but not the identity. Identifier and environment have to
    // be those of the recorded DPS, since the query below is made for that one and its answer must
    // hold for the new text as well.
    if (IdentificadorXML(ia) != IdentificadorXML(ib) || TextoFilho(ia, "tpAmb") != TextoFilho(ib, "tpAmb"))
      throw Exception("Gere novamente a DPS com o identificador e o ambiente da pendência.");
  }
  const std::string retry = TextoPendencia(r, "XMLDPSRetentativa");
  // A recorded retry may have reached the service without its answer coming back. Until that is
  // settled only the same DPS may be sent again, not a further version.
  if (!retry.empty() && !MesmaDPS(retry, FXMLDPSLocal, true))
    throw Exception(
        "Já existe um reenvio sem confirmação. Use Consultar DPS ou gere novamente a mesma versão enviada.");
  std::string chave;
  // Both an authorised DPS and an undecided answer stop the resend here; only a confirmed absence
  // lets it through.
  if (!ConsultarDPSPendente(registrada, chave))
    throw Exception("A consulta não confirmou ausência de autorização. Use Consultar DPS antes de reenviar.");
  if (retry.empty()) {
    r["XMLDPSRetentativa"] = FXMLDPSLocal;
    GravarPendencia(arquivo, r, true);
  } else if (retry != FXMLDPSLocal) {
    // The retry goes again exactly as it was first recorded.
    auto& comp = *MD_Comum->FiscNFSeX1;
    comp.NotasFiscais().Clear();
    comp.NotasFiscais().LoadFromString(retry);
    // The component must hold one note whose text equals the recorded retry character by
    // character. If loading altered it, what is sent would no longer be what the record says was
    // sent.
    if (comp.NotasFiscais().Count() != 1 || comp.NotasFiscais().Items(0).XmlRps != retry)
      throw Exception(
          "Não foi possível reproduzir a DPS do reenvio. Use Consultar DPS para verificar a autorização.");
  }
  // A rejection left from the earlier attempt is removed before the DPS goes out again. If it
  // stayed, ConsultaPendente would take it as the answer to the new attempt and drop a retry that
  // is still open.
  if (!TextoPendencia(r, "RejeicaoRetentativa").empty()) {
    r.erase("RejeicaoRetentativa");
    GravarPendencia(arquivo, r, true);
  }
}

bool TVendasWebServiceNFSeNacionalForm1::RejeicaoDefinitiva(nfse::TNFSeWebserviceResponse& r, const std::string& id,
                                                            const std::string& ambiente, int status) {
  return RejeicaoDefinitivaDPS(r, id, ambiente, status);
}

// Returns true only when the rejection is settled: the service refused this DPS, the refusal
// matches the record, and a query confirms that nothing was authorised. The record is then
// deleted, or reduced to its first DPS when a retry was refused. On false the record remains,
// though the rejection may have been noted in it. The first error goes to mensagem in either case.
bool TVendasWebServiceNFSeNacionalForm1::TratarRejeicaoEnvio(nfse::TNFSeWebserviceResponse& r,
                                                             const std::string& dps, std::string& mensagem) {
  mensagem = PrimeiroErro(r);
  auto& comp = *MD_Comum->FiscNFSeX1;
  auto& http = comp.SSL().SSLHttpClass();
  // The HTTP client keeps only its last request. Method and address are compared with the
  // sending's own so that the status of some later query is not read as the answer to the POST.
  if (dps.empty() || comp.SSL().HTTPResultCode() != 400 || !MesmoTexto(http.Method(), "POST") ||
      !MesmoTexto(http.URL(), r.ReqUrl))
    return false;
  std::string amb, id;
  {
    const TDocumentoNFSe doc = CarregarXMLNFSe(dps);
    xmlNode* inf = InfDPSNacional(doc);
    amb = TextoFilho(inf, "tpAmb");
    id = IdentificadorXML(inf);
  }
  if (!RejeicaoDefinitiva(r, id, amb, 400)) return false;
  const std::string arquivo = ArquivoPendencia();
  json reg = LerPendencia(arquivo);
  const std::string retry = TextoPendencia(reg, "XMLDPSRetentativa");
  const char* chave = nullptr;
  // The retry is compared first. A retry equal to the first DPS matches both, and the refusal then
  // belongs to the later sending.
  if (!retry.empty() && MesmaDPS(dps, retry, false))
    chave = "RejeicaoRetentativa";
  else if (MesmaDPS(dps, TextoObrigatorio(reg, "XMLDPS"), false))
    chave = "RejeicaoPOST";
  else
    return false;
  // The refusal is stored before the query, so if the query fails, ConsultaPendente can finish the
  // work from the record later. A refusal already noted is kept and not overwritten.
  if (TextoPendencia(reg, chave).empty()) {
    reg[chave] = mensagem;
    GravarPendencia(arquivo, reg, true);
  }
  std::string achada;
  if (!ConsultarDPSPendente(TextoObrigatorio(reg, "XMLDPS"), achada)) return false;
  if (std::string(chave) == "RejeicaoPOST") {
    // With a retry still open, the refusal of the first DPS does not settle the matter, so the
    // record has to stay.
    if (!TextoPendencia(reg, "XMLDPSRetentativa").empty()) return false;
    std::error_code ec;
    if (!fs::remove(paths::Resolve(arquivo), ec) || ec)
      throw Exception("Não foi possível apagar " + arquivo + ": " + ec.message());
    return true;
  }
  // Only the retry is forgotten. The first DPS stays recorded, so the next generation again takes
  // its series, environment and number from there.
  reg.erase("XMLDPSRetentativa");
  reg.erase("RejeicaoRetentativa");
  GravarPendencia(arquivo, reg, true);
  return true;
}

// ---- "Enviar DPS"

void TVendasWebServiceNFSeNacionalForm1::SpeedButton2Click() {
  // Sends the DPS in a fixed order: lock, record, transmit, then judge the answer. It ends with a
  // confirmed note, a settled rejection that reopens the page, or an undecided state in which the
  // record is kept and "Consultar DPS" is offered.
  if (!MD_Comum->verificarinternet()) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  auto& comp = *MD_Comum->FiscNFSeX1;
  // Other providers do not use the pending record and follow their own path.
  if (comp.Configuracoes().Geral().Provedor != nfse::proPadraoNacional) {
    EnviarAdaptado();
    return;
  }
  SpeedButton2->SetEnabled(false);
  SpeedButton3->SetEnabled(false);
  ConcluirHabilitado(false);
  std::string mensagem;
  try {
    // The lock object lives until the end of the try block, so recording, sending and handling the
    // answer happen under one hold on the record.
    const auto trava = vendas::BloquearPendencia(ArquivoPendencia());
    Memo1->Clear();
    FChaveConsulta.clear();
    FNotaConfirmada = {};
    // Has to come before Emitir: if the program or the connection stops during the sending, the
    // record still tells which DPS may have been authorised.
    RegistrarPendencia();
    // RegistrarPendencia may have logged a query in Memo1. That text is saved here because the
    // memo is cleared for the sending's answer, and it is put back in front of it afterwards.
    const std::string registro = Memo1->Lines().Text();
    Edit1->Clear();
    Edit2->Clear();
    Edit3->Clear();
    comp.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    comp.Emitir("1", nfse::meUnitario, false);
    auto& e = comp.WebService().Emite;
    Memo1->Clear();
    MD_Comum->ChecarRespostaNFSeXNacional(nfse::tmGerar, Memo1, nullptr);
    if (!Trim(registro).empty()) Memo1->SetText(registro + Memo1->Lines().Text());
    // The link is kept as a key only if it has the form of an access key; otherwise the field
    // stays empty.
    FChaveConsulta = EhChaveAcessoNFSe(Trim(e.Link)) ? Trim(e.Link) : std::string();
    mensagem = PrimeiroErro(e);
    // The DPS is taken from what the component sent, not assumed to equal FXMLDPSLocal.
    // Confirmation and rejection are both judged against it.
    const std::string transmitida = DPSDoEnvio(e.ArquivoEnvio);
    if (e.Sucesso && e.Erros().Count() == 0) {
      if (transmitida.empty())
        throw Exception(
            "Não foi possível identificar a DPS transmitida. Use Consultar DPS para recuperar a autorização.");
      ConfirmarNFSeNacional(transmitida, e.XmlRetorno(), {}, e.CodigoVerificacao);
    } else if (TratarRejeicaoEnvio(e, transmitida, mensagem)) {
      // The refused DPS is discarded and sending stays off, so the user has to correct the data
      // and generate again.
      FXMLDPSLocal.clear();
      FChaveConsulta.clear();
      SpeedButton1->SetEnabled(true);
      SpeedButton2->SetEnabled(false);
      SpeedButton3->SetEnabled(false);
      ComboBox1->SetEnabled(true);
      ComboBox2->SetEnabled(true);
      BotoesAssistente(true, false);
      ShowMessage(mensagem + "\r\rConfira a guia RESPOSTAS, corrija o problema e gere a DPS novamente.");
    } else {
      // Neither authorised nor finally refused: sending stays off and the query is the way on,
      // provided there is a record to query.
      SpeedButton3->SetEnabled(ExisteRegistro());
      ShowMessage(!mensagem.empty()
                      ? mensagem + "\r\rA pendência foi mantida. Use Consultar DPS antes de tentar novo envio."
                      : "A autorização não foi confirmada. Use Consultar DPS antes de tentar novo envio.");
    }
  } catch (const std::exception& ex) {
    Log(ex.what());
    // Whether a record exists decides the advice. With one, the DPS may have gone out and must be
    // queried; without one, it was stopped before being recorded and can simply be generated
    // again. A filled mensagem means the service had already answered with an error, which is
    // shown first.
    SpeedButton3->SetEnabled(ExisteRegistro());
    const std::string erro = ex.what();
    if (!mensagem.empty())
      ShowMessage(mensagem + "\r\r" + erro + "\r\rUse Consultar DPS para verificar a pendência novamente.");
    else if (SpeedButton3->Enabled())
      ShowMessage(erro + "\r\rUse Consultar DPS para verificar a pendência novamente.");
    else
      ShowMessage(erro + "\r\rGere novamente a DPS antes de enviar.");
  }
}

// Sends through the providers that keep no pending record. After a successful sending the note is
// followed up by its access key in ConsultarChaveNacional, so concluding stays off until that
// query succeeds.
void TVendasWebServiceNFSeNacionalForm1::EnviarAdaptado() {
  auto& comp = *MD_Comum->FiscNFSeX1;
  auto reabre = [this] {
    SpeedButton1->SetEnabled(true);
    ComboBox1->SetEnabled(true);
    ComboBox2->SetEnabled(true);
    SpeedButton2->SetEnabled(false);
    SpeedButton3->SetEnabled(false);
  };
  try {
    SpeedButton1->SetEnabled(false);
    SpeedButton2->SetEnabled(false);
    SpeedButton3->SetEnabled(false);
    ComboBox1->SetEnabled(false);
    ComboBox2->SetEnabled(false);
    Edit1->Clear();
    Edit2->Clear();
    Edit3->Clear();
    Memo1->Clear();
    comp.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    comp.Emitir("1", nfse::meUnitario, false);
    MD_Comum->ChecarRespostaNFSeXNacional(nfse::tmGerar, Memo1, Edit3);
    auto& e = comp.WebService().Emite;
    // No errors but no note either is treated as a failure, because Items(0) below needs one.
    if (e.Erros().Count() == 0 && comp.NotasFiscais().Count() == 0) {
      reabre();
      ShowMessage("A NFS-e Nacional não foi retornada pelo componente. Consulte a guia RESPOSTAS.");
    } else if (e.Erros().Count() == 0) {
      auto& n = comp.NotasFiscais().Items(0);
      // NomeArq is read after saving, and the file is shown only if it exists on disk.
      n.GravarXML({}, {}, nfse::txmlNFSe);
      std::error_code ec;
      if (!n.NomeArq.empty() && fs::exists(n.NomeArq, ec)) {
        Memo1->SetText(LerArquivo(n.NomeArq));
        LoadXML();
      }
      // The wizard's cancel, back and conclude buttons are all off here: the note has been sent,
      // and "Consultar DPS" is the step left.
      BotoesAssistente(false, false);
      SpeedButton1->SetEnabled(false);
      SpeedButton2->SetEnabled(false);
      SpeedButton3->SetEnabled(true);
    } else {
      Log(e.Erros()[0].Descricao);
      PageControl1->SetActivePageIndex(0);
      ShowMessage("Falha na emissão da NFS-e Nacional. Consulte a guia RESPOSTAS.");
      reabre();
    }
  } catch (const std::exception& ex) {
    BotoesAssistente(true, false);
    reabre();
    ShowMessage(ex.what());
  }
}

// ---- "Consultar DPS"

void TVendasWebServiceNFSeNacionalForm1::SpeedButton3Click() {
  auto& comp = *MD_Comum->FiscNFSeX1;
  // A pending record takes precedence over the typed key: its query can resolve the record, while
  // the key query below leaves it untouched.
  if (comp.Configuracoes().Geral().Provedor == nfse::proPadraoNacional && ExisteRegistro()) {
    ConsultaPendente();
    return;
  }
  if (Trim(Edit3->Text()).empty()) {
    ShowMessage("Informe a chave de acesso.");
    return;
  }
  SpeedButton3->SetEnabled(false);
  TentativasConsultaDPS = 0;
  ConsultarChaveNacional();
}

// Queries by the key in Edit3, calling itself again through the timer while the answer is "2". The
// counter starts at 0 and rises at each tick, so the waits happen at counts 0 to 5 and the query
// at count 6 gives up: seven queries with six pauses of 10 seconds, about a minute plus the time
// of the calls.
void TVendasWebServiceNFSeNacionalForm1::ConsultarChaveNacional() {
  auto& comp = *MD_Comum->FiscNFSeX1;
  try {
    Memo1->Clear();
    comp.ConsultarDPSPorChave(Edit3->Text());
    MD_Comum->ChecarRespostaNFSeXNacional(nfse::tmConsultarNFSePorRps, Memo1, Edit2);
    auto& r = comp.WebService().ConsultaNFSeporRps;
    if (r.Sucesso) {
      // Each way out of the wait, the exception included, has to close the waiting window and stop
      // the timer; only the branch that waits again leaves them on.
      EncerrarEsperaConsulta();
      if (comp.NotasFiscais().Count() > 0) {
        auto& n = comp.NotasFiscais().Items(0);
        Edit2->SetText(n.NFSe().CodigoVerificacao);
        n.GravarXML({}, {}, nfse::txmlNFSe);
        std::error_code ec;
        if (!n.NomeArq.empty() && fs::exists(n.NomeArq, ec)) {
          Memo1->SetText(LerArquivo(n.NomeArq));
          LoadXML();
        }
      }
      SpeedButton3->SetEnabled(false);
      ConcluirHabilitado(true);
    } else if (r.Situacao != "2") {
      EncerrarEsperaConsulta();
      SpeedButton3->SetEnabled(true);
      BotoesAssistente(true, true);
      ShowMessage("A consulta da DPS retornou erro.\r\nConsulte a guia RESPOSTAS.");
    } else if (TentativasConsultaDPS < 6) {
      // The window survives from one tick to the next and is created only when there is none.
      if (!core::MensagemEsperaForm1) new core::TMensagemEsperaForm1(nullptr);
      core::MensagemEsperaForm1->Show();
      core::MensagemEsperaForm1->BringToFront();
      core::MensagemEsperaForm1->Repaint();
      TimerConsultarDPS->SetEnabled(true);
    } else {
      EncerrarEsperaConsulta();
      SpeedButton3->SetEnabled(true);
      ShowMessage(
          "A NFS-e foi enviada, mas ainda está em processamento.\r\nTente consultar novamente em alguns instantes.");
    }
  } catch (const std::exception& e) {
    EncerrarEsperaConsulta();
    SpeedButton3->SetEnabled(true);
    ShowMessage(e.what());
  }
}

void TVendasWebServiceNFSeNacionalForm1::TimerConsultarDPSTimer() {
  // Turned off before querying, so that a query slower than the interval is not followed by
  // another tick; the query turns it on again if needed.
  TimerConsultarDPS->SetEnabled(false);
  ++TentativasConsultaDPS;
  ConsultarChaveNacional();
}

// Can be called when nothing is waiting, since deleting a null pointer does nothing. The pointer
// must be reset because the waiting branch tests it before creating a window.
void TVendasWebServiceNFSeNacionalForm1::EncerrarEsperaConsulta() {
  TimerConsultarDPS->SetEnabled(false);
  delete core::MensagemEsperaForm1;
  core::MensagemEsperaForm1 = nullptr;
}

// Resolves the pending record by asking the service about the recorded DPS. A confirmed absence
// leads to deletion or correction, a key leads to fetching and confirming the XML, and an
// undecided answer changes nothing. The record is the only lasting state, so the user may repeat
// the query as often as needed.
void TVendasWebServiceNFSeNacionalForm1::ConsultaPendente() {
  auto& comp = *MD_Comum->FiscNFSeX1;
  FChaveConsulta.clear();
  SpeedButton2->SetEnabled(false);
  SpeedButton3->SetEnabled(false);
  ConcluirHabilitado(false);
  std::string mensagem;
  // Reopens the page for a correction. The local DPS is dropped and "Enviar DPS" stays off, so the
  // next step has to be a new generation.
  auto reabre = [this] {
    FXMLDPSLocal.clear();
    SpeedButton1->SetEnabled(true);
    ComboBox1->SetEnabled(true);
    ComboBox2->SetEnabled(true);
    BotoesAssistente(true, false);
  };
  // Generating is asked for first because it sets the component's environment, which
  // ConsultarDPSPendente compares with the record, and because ConferirLancamentoNacional needs
  // the local DPS at the end.
  if (FXMLDPSLocal.empty()) {
    ShowMessage("Gere a DPS local para preparar o ambiente e clique em Consultar DPS novamente.");
  } else {
    try {
      const auto trava = vendas::BloquearPendencia(ArquivoPendencia());
      auto& http = comp.SSL().SSLHttpClass();
      // If the component's last request was a POST refused with 400, the rejection may not have
      // been settled yet and is tried once more. The result is ignored: what matters is whether
      // the record still exists, which is tested next.
      if (MesmoTexto(http.Method(), "POST") && comp.SSL().HTTPResultCode() == 400)
        (void)TratarRejeicaoEnvio(comp.WebService().Emite, DPSDoEnvio(comp.WebService().Emite.ArquivoEnvio),
                                  mensagem);
      const std::string arquivo = ArquivoPendencia();
      if (!ExisteRegistro()) {
        reabre();
        ShowMessage(mensagem + "\r\rCorrija o problema e gere a DPS novamente.");
      } else {
        // Read only now, because the step above may have rewritten the record.
        json r = LerPendencia(arquivo);
        const std::string registrada = TextoObrigatorio(r, "XMLDPS");
        std::string chave;
        if (ConsultarDPSPendente(registrada, chave)) {
          mensagem = TextoPendencia(r, "RejeicaoRetentativa");
          // The retry was refused and the service knows no note for this DPS, so the retry is
          // removed and the first DPS stays. This comes before the next test, which requires that
          // no retry be left.
          if (!mensagem.empty()) {
            r.erase("XMLDPSRetentativa");
            r.erase("RejeicaoRetentativa");
            GravarPendencia(arquivo, r, true);
          }
          // The first sending was refused and no retry is open, so nothing recorded can have been
          // authorised and the record is deleted. The next generation then takes the number from
          // the company settings instead of the record.
          if (!TextoPendencia(r, "RejeicaoPOST").empty() && TextoPendencia(r, "XMLDPSRetentativa").empty()) {
            mensagem = TextoPendencia(r, "RejeicaoPOST");
            std::error_code ec;
            if (!fs::remove(paths::Resolve(arquivo), ec) || ec)
              throw Exception("Não foi possível apagar " + arquivo + ": " + ec.message());
            reabre();
            ShowMessage(mensagem + "\r\rCorrija o problema e gere a DPS novamente.");
          } else if (NumeroObrigatorio(r, "Cliente") != Cliente() || NumeroObrigatorio(r, "Venda") != Lancamento()) {
            ShowMessage("Retome o lançamento original e clique em Consultar DPS para corrigir e reenviar.");
          } else {
            bool segue = true;
            // The question is asked once. A yes is stored in the record, so it also holds after a
            // restart, and "Gerar DPS" and RegistrarPendencia both look for it. A no leaves the
            // record as it was.
            if (TextoPendencia(r, "PermitirCorrecao") != "1") {
              std::string id;
              {
                const TDocumentoNFSe d = CarregarXMLNFSe(registrada);
                id = IdentificadorXML(InfDPSNacional(d));
              }
              segue = Dialogs().MessageBox("A SEFIN não localizou uma NFS-e para esta DPS.\r\rDPS registrada: " + id +
                                               "\r\rDeseja corrigir e reenviar o lançamento original com o mesmo "
                                               "número de DPS?",
                                           "Confirmação", MB_YESNO | MB_ICONQUESTION) == IDYES;
              if (segue) {
                r["PermitirCorrecao"] = "1";
                GravarPendencia(arquivo, r, true);
              }
            }
            if (segue) {
              reabre();
              // A retry still present here has neither been authorised nor refused. The user may
              // generate again, but RegistrarPendencia will accept only the same DPS.
              if (!TextoPendencia(r, "XMLDPSRetentativa").empty())
                ShowMessage(
                    "Ainda há um reenvio sem confirmação. Consulte novamente ou gere a mesma DPS para repetir a "
                    "tentativa.");
              else if (!mensagem.empty())
                ShowMessage(mensagem + "\r\rCorrija o problema e gere a DPS novamente com o mesmo número.");
              else
                ShowMessage(
                    "Corrija o cadastro ou o lançamento original e clique em Gerar DPS. O reenvio manterá o mesmo "
                    "número.");
            }
          }
        } else if (!chave.empty()) {
          // The first query gave only the key. A second one, by that key, brings the authorised
          // XML needed for the confirmation.
          auto& rc = comp.WebService().ConsultaNFSe;
          rc.Clear();
          try {
            comp.ConsultarNFSePorChave(chave);
          } catch (...) {
            RegistrarRespostaNacional("Consulta pela chave " + chave, rc);
            throw;
          }
          RegistrarRespostaNacional("Consulta pela chave " + chave, rc);
          if (rc.Sucesso && rc.Erros().Count() == 0)
            ConfirmarNFSeNacional({}, rc.XmlRetorno(), chave, {});
          else
            ShowMessage("A SEFIN não retornou o XML autorizado. Confira a guia RESPOSTAS e consulte novamente.");
        } else {
          ShowMessage(
              "A consulta não confirmou a situação da DPS. A pendência foi mantida. Confira a guia RESPOSTAS e "
              "consulte novamente.");
        }
      }
    } catch (const std::exception& e) {
      FChaveConsulta.clear();
      Log(e.what());
      ShowMessage(std::string(e.what()) + "\r\rConfira o lançamento e use Consultar DPS novamente.");
    }
  }
  // Runs after each outcome, failures included. Confirmation does not delete the record, so the
  // button stays on after it as well.
  SpeedButton3->SetEnabled(ExisteRegistro());
}

// ---- the confirmed NFS-e

void TVendasWebServiceNFSeNacionalForm1::ConfirmarNFSeNacional(const std::string& dps_transmitida,
                                                               const std::string& xml_nfse,
                                                               const std::string& chave_consultada,
                                                               const std::string& codigo_verificacao) {
  // Turns an answer into the confirmed note. Every comparison comes before the file is written,
  // and the file before the page state, so an answer that fails any of them leaves no trace of a
  // confirmation.
  const json r = LerPendencia(ArquivoPendencia());
  const std::string registrada = TextoObrigatorio(r, "XMLDPS"), retry = TextoPendencia(r, "XMLDPSRetentativa");
  TNFSeNacionalConfirmada nota;
  // After a sending, the transmitted DPS must be the recorded one or the recorded retry, and the
  // XML must authorise it. After a query there is no transmitted DPS, so the XML is checked
  // against the two recorded texts.
  if (!dps_transmitida.empty()) {
    if (!MesmaDPS(dps_transmitida, registrada, false) && !(!retry.empty() && MesmaDPS(dps_transmitida, retry, false)))
      throw Exception("A DPS transmitida diverge da DPS registrada.");
    if (!ConferirNFSeAutorizada(dps_transmitida, xml_nfse, nota))
      throw Exception("O retorno não confirmou a autorização desta DPS.");
  } else if (!ConferirNFSePendencia(registrada, retry, xml_nfse, nota)) {
    throw Exception("O XML autorizado diverge da DPS registrada. Confira o lançamento antes de concluir.");
  }
  if (!chave_consultada.empty() && nota.Chave != chave_consultada)
    throw Exception("A chave do XML diverge da chave consultada.");
  // When no verification code came back, the access key takes its place, so the field is not left
  // blank.
  nota.CodigoVerificacao = Trim(codigo_verificacao).empty() ? nota.Chave : Trim(codigo_verificacao);
  std::string pasta = TextoObrigatorio(r, "PastaXML");
  // Adds the separator only when it is missing: "C:\Notas" and "C:\Notas\" both give "C:\Notas\"
  // followed by the key and "-nfse.xml".
  if (!pasta.empty() && pasta.back() != '\\' && pasta.back() != '/') pasta += "\\";
  nota.ArquivoXML = pasta + nota.Chave + "-nfse.xml";
  const fs::path destino = paths::Resolve(nota.ArquivoXML);
  std::error_code ec;
  fs::create_directories(destino.parent_path(), ec);
  // The file gets a UTF-8 byte order mark, while the XML kept in memory does not. If it cannot be
  // written the method stops, and the note is not taken as confirmed.
  if (!os::WriteFileAtomic(destino, "\xEF\xBB\xBF" + xml_nfse))
    throw Exception("Não foi possível gravar " + destino.string() + ": " + std::generic_category().message(errno));
  // Must be set before the two checks below, since both read it.
  FNotaConfirmada = nota;
  Edit2->SetText(nota.CodigoVerificacao);
  Edit3->SetText(nota.Chave);
  vendas::VendaAtual.NumeroDocumentoVenda = nota.NumeroNFSe;
  SpeedButton2->SetEnabled(false);
  SpeedButton3->SetEnabled(true);
  // Concluding is turned off, checked and only then turned on: if a check throws, the button stays
  // off although the note is authorised. When the sale is already stored under this key, the
  // launch is not compared again.
  ConcluirHabilitado(false);
  if (VendaNacionalGravada() == 0) ConferirLancamentoNacional();
  ConcluirHabilitado(true);
}

// Returns the number of the stored sale that holds the confirmed key, or 0 when no note is
// confirmed or no sale has it. A stored sale that disagrees with the note throws, so the caller
// cannot mistake it for "not stored yet".
int TVendasWebServiceNFSeNacionalForm1::VendaNacionalGravada() {
  if (FNotaConfirmada.Chave.empty()) return 0;
  const json r = LerPendencia(ArquivoPendencia());
  // The join limits the search to sales of the current company.
  const auto linhas = registries::sql::All(Conn(),
                                           "SELECT N.NumeroVenda, N.NumeroDPSNacional, N.XML FROM VendasNFSe N "
                                           "JOIN Vendas V ON V.NumeroVenda = N.NumeroVenda "
                                           "WHERE V.CodEmpresa = ? AND N.ChaveAcessoNacional = ?",
                                           {CodEmpresaAtual, FNotaConfirmada.Chave});
  if (linhas.empty()) return 0;
  // The first row is checked first; a second one is refused after it.
  const auto& l = linhas.front();
  TNFSeNacionalConfirmada gravada;
  const std::string xml = registries::sql::Text(l[2]);
  // The stored XML is checked against the pending record again, then key, note number and DPS
  // number against the confirmed note. One difference is enough to refuse the sale.
  if (!ConferirNFSePendencia(TextoObrigatorio(r, "XMLDPS"), TextoPendencia(r, "XMLDPSRetentativa"), xml, gravada) ||
      gravada.Chave != FNotaConfirmada.Chave || gravada.NumeroNFSe != FNotaConfirmada.NumeroNFSe ||
      registries::sql::Int(l[1]) != FNotaConfirmada.NumeroDPS)
    throw Exception("A venda gravada diverge da NFS-e confirmada. Confira o lançamento.");
  if (linhas.size() > 1) throw Exception("Existe mais de uma venda vinculada a esta chave.");
  return registries::sql::Int(l[0]);
}

// Makes sure the sale on screen is the one that was authorised: first by client and launch number,
// then by comparing the content of the local DPS with the DPS inside the note. It returns nothing
// and throws on any difference. Data edited after the sending is noticed only once the DPS is
// generated again, as the comparison uses FXMLDPSLocal.
void TVendasWebServiceNFSeNacionalForm1::ConferirLancamentoNacional() {
  if (FXMLDPSLocal.empty()) throw Exception("Confira o lançamento e gere a DPS local antes de concluir.");
  const json r = LerPendencia(ArquivoPendencia());
  if (NumeroObrigatorio(r, "Cliente") != Cliente() || NumeroObrigatorio(r, "Venda") != Lancamento())
    throw Exception("O lançamento atual não corresponde à DPS pendente.");
  const TDocumentoNFSe n = CarregarXMLNFSe(FNotaConfirmada.XML);
  const TDocumentoNFSe d = CarregarXMLNFSe(FXMLDPSLocal);
  // The authorised note carries the DPS it was issued from, under infNFSe, DPS and infDPS. That
  // inner element is the counterpart of the local one.
  xmlNode* autorizada = ElementoNacional(ElementoNacional(ElementoNacional(n.Raiz(), "infNFSe"), "DPS"), "infDPS");
  if (!CompararElementos(autorizada, InfDPSNacional(d), true))
    throw Exception(
        "Confira o cadastro do tomador e os dados do lançamento com o XML autorizado. Gere a DPS local e consulte "
        "novamente.");
}

}  // namespace quinvo::invoicing::operations
