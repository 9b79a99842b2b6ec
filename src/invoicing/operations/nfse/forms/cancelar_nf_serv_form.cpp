// The NFS-e component's header goes before any Qt header (see md_comum.h).
#include "nfse/component/fisc_nfsex.h"

#include "invoicing/operations/nfse/forms/cancelar_nf_serv_form.h"

#include <exception>
#include <filesystem>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "fiscal_module/danfse_files.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

namespace {

// Cancels one issued NFS-e by its number and then brings its sale up to date in the database.
// Leaving the number field looks the sale up and keeps it in venda_, and the click uses that
// record to choose the folder, the layout and the environment. The click runs in a fixed order:
// checks, setup of the component, request, report, printing, database. Printing and database work
// start only after a confirmed answer. The component is shared through MD_Comum and keeps what
// earlier screens set on it, so the click writes its own settings before sending.
const core::ModuleRegistration kRegistro{"TCancelarNFServForm1",
                                         [](TComponent* o) { return new TCancelarNFServForm1(o); }};

// Compared with company field 11. For this municipality the cancellation code may stay empty; for
// the others the number, the code and the reason are all required.
constexpr const char* kSaoPaulo = "3550308";
constexpr const char* kLogoDanfe = "C:\\Quinvo\\Imagens\\LogoDanfe.jpg";

void Informacao(const std::string& t) { Dialogs().MessageBox(t, "Informação", MB_OK | MB_ICONINFORMATION); }

}  // namespace

// The registry creates the form without a connection, and Conn() then falls back to the main one.
// The handlers are assigned before Created(), so OnCreate is already in place when it runs.
TCancelarNFServForm1::TCancelarNFServForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CancelarNFServForm1", "Cancelar Nota Fiscal de Serviço da Prefeitura"), conn_(conn) {
  CancelarNFServForm1 = this;
  SetGlobal(CancelarNFServForm1);
  SetBorderStyle(bsNone);
  SetClientSize(640, 520);
  const core::TitleBar bar = core::CriaBarraTitulo(this, this, " Cancelar Nota Fiscal da Prefeitura", 25, TColor(16746292));
  PanelBlue = bar.PanelBlue;
  // This bar's title stands after a single blank.
  PanelBlue->SetCaption(" Cancelar Nota Fiscal da Prefeitura");
  if (bar.PanelClose) bar.PanelClose->SetVisible(false);
  Edit1 = CaixaRotulada(this, this, "Edit1", "N° da Nota Fiscal", 16, 36, 150);
  auto* l = new TLabel(this, "Label2", this);
  l->SetBounds(180, 36, 250, 16);
  l->SetCaption("Código do Cancelamento");
  ComboBox1 = new TComboBox(this, "ComboBox1", this);
  ComboBox1->SetBounds(180, 54, 250, 24);
  for (const char* c : {"1-ERRO DE EMISSÃO", "2-SERVIÇO NÃO CONCLUIDO", "3-RPS CANCELADO NA EMISSÃO"})
    ComboBox1->Items().Add(c);
  Edit3 = CaixaRotulada(this, this, "Edit3", "Motivo do Cancelamento", 16, 86, 470);
  BitBtn1 = new TBitBtn(this, "BitBtn1", this);
  BitBtn1->SetBounds(500, 100, 124, 32);
  BitBtn1->SetCaption("Cancelar");
  const AbasResposta abas = CriaAbasResposta(this, this, 16, 144, 608, 364);
  PageControl1 = abas.PageControl1;
  MemoResp = abas.MemoResp;
  WBResposta = abas.WBResposta;
  Edit1->OnExit = [this](TObject*) { Edit1Exit(); };
  // ComboBox1 has no handler of its own. A code chosen after the reason was typed counts at the
  // next change or exit of Edit3, which is why both events run the same check.
  Edit3->OnChange = [this](TObject*) { Edit3Change(); };
  Edit3->OnExit = [this](TObject*) { Edit3Change(); };
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SetWindowState(wsNormal);
  };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

TCancelarNFServForm1::~TCancelarNFServForm1() {
  // The callback set during a cancellation captures this form. Left in place, it would hand out a
  // memo of a destroyed form at the next NFS-e answer.
  if (TMD_Comum::MemoCancelamentoNFSe) TMD_Comum::MemoCancelamentoNFSe = nullptr;
}

db::Connection& TCancelarNFServForm1::Conn() { return conn_ ? *conn_ : *MD->ZConnection1; }

// Runs at each showing and again after a successful cancellation. Dropping venda_ with the fields
// keeps the sale of the previous note from being used with the next number typed.
void TCancelarNFServForm1::FormShow() {
  Edit1->SetText("");
  ComboBox1->SetText("");
  Edit3->SetText("");
  BitBtn1->SetEnabled(false);
  MemoResp->SetText("");
  WBResposta->SetText("");
  venda_.reset();
  Foca(Edit1);
}

// Fills venda_ with the sale of the typed number within the current company. An unknown number is
// reported and erased, and the focus returns to the field, so the click finds venda_ empty and
// stops. An empty field is left without a message, which lets the user move away from it.
void TCancelarNFServForm1::Edit1Exit() {
  if (Edit1->Text().empty()) return;
  venda_ = VendaPorNFSe(Conn(), CodEmpresaAtual, static_cast<int>(convert::ParseInteger(Edit1->Text())));
  if (venda_) return;
  ShowMessage("Não existe nenhuma nota fiscal de serviço com este número!");
  Edit1->SetText("");
  Foca(Edit1);
}

// Only ever enables the button; FormShow and the click disable it. Outside São Paulo the reason is
// not looked at here, so the click tests it again before anything is sent.
void TCancelarNFServForm1::Edit3Change() {
  const bool sp = CampoEmpresa(11) == kSaoPaulo;
  if (sp ? !Edit1->Text().empty() && !Edit3->Text().empty() : !Edit1->Text().empty() && !ComboBox1->Text().empty())
    BitBtn1->SetEnabled(true);
}

// The national test comes before the municipal one, so a sale that answers to both uses the
// national folder. For company 3 the names end in 3_XML_PDF_NFSe_NACIONAL or 3_XML_PDF_NFSe. A
// sale of neither kind gives an empty string, and callers then skip loading and printing.
std::string TCancelarNFServForm1::PastaDaNota() const {
  if (!venda_) return {};
  const std::string base = PastaXMLNFe + std::to_string(CodEmpresaAtual);
  if (venda_->Nacional()) return base + "_XML_PDF_NFSe_NACIONAL";
  if (venda_->Municipal()) return base + "_XML_PDF_NFSe";
  return {};
}

// Chooses the layout for a national note. Any issuing mode other than the public national issuer
// goes through a provider; the public issuer takes its layout from the configured version, 1.00 or
// 1.01. The exceptions raised here are caught by the click, which shows them and sends nothing.
void TCancelarNFServForm1::ConfigurarNFSeNacional() {
  auto& comp = *MD_Comum->FiscNFSeX1;
  const auto cfg = ConfigNFSeNacional(Conn(), CodEmpresaAtual);
  if (!cfg) throw Exception("Configuração nacional da empresa não encontrada.");
  auto& geral = comp.Configuracoes().Geral();
  geral.SetCodigoMunicipio(static_cast<int>(convert::TryParseInteger(CampoEmpresa(11)).value_or(0)));
  if (cfg->modo_emissao != "1-EMISSOR PÚBLICO NACIONAL") {
    geral.LayoutNFSe = nfse::lnfsProvedor;
    const nfse::TnfseProvedor p = nfse::StrToProvedor(cfg->provedor);
    // The conversion result proNenhum is accepted only if the register holds exactly that name.
    // With any other text it means the name was not recognised, and going on would leave the note
    // without a provider.
    if (p == nfse::proNenhum && cfg->provedor != "proNenhum")
      throw Exception("Provedor inválido no cadastro: " + cfg->provedor);
    geral.Provedor = p;
  } else if (cfg->versao == "1.00") {
    geral.LayoutNFSe = nfse::lnfsPadraoNacionalv1;
  } else if (cfg->versao == "1.01") {
    geral.LayoutNFSe = nfse::lnfsPadraoNacionalv101;
  }
}

void TCancelarNFServForm1::BitBtn1Click() {
  // Cleared first so that a confirmation left by an earlier operation cannot pass for this one.
  // After the report only the value 1 counts as cancelled.
  TMD_Comum::ResultadoDialogo = 0;
  const bool sp = CampoEmpresa(11) == kSaoPaulo;
  if (sp && (Edit1->Text().empty() || Edit3->Text().empty())) {
    ShowMessage("É necessário preencher o número da nota fiscal e o motivo do cancelamento!");
    return;
  }
  if (!sp && (Edit1->Text().empty() || ComboBox1->Text().empty() || Edit3->Text().empty())) {
    ShowMessage(
        "É necessário preencher o número da nota fiscal, o código do cancelamento e o motivo do cancelamento!");
    return;
  }
  if (!MD_Comum->verificarinternet()) {
    Informacao("É necessário estabelecer uma conexão com a internet para cancelar uma NFe!");
    return;
  }
  // The button can be pressed with no sale loaded, so the lookup is tried once more. If it fails,
  // it has already told the user, and the click ends quietly.
  if (!venda_) Edit1Exit();
  if (!venda_) return;
  // Keeps a second click from sending the request twice while this one runs. Each way out from
  // here on enables the button again.
  BitBtn1->SetEnabled(false);
  bool cancelada = false;
  try {
    auto& comp = *MD_Comum->FiscNFSeX1;
    comp.NotasFiscais().Clear();
    // The layout of the note's kind: a municipal note takes the municipal
    // one, whatever a national DPS issued earlier in the session left on the
    // shared component.
    if (venda_->numero_dps_nacional > 0)
      ConfigurarNFSeNacional();
    else
      comp.Configuracoes().Geral().LayoutNFSe = nfse::lnfsProvedor;
    // Then the provider of that layout for the municipality: it reads the
    // stored note.
    comp.Configuracoes().Geral().SetCodigoMunicipio(
        static_cast<int>(convert::TryParseInteger(CampoEmpresa(11)).value_or(0)));
    // The file is found by the number stored in the sale, not by the typed text. Note 125 of
    // company 3, when municipal, is read from the folder ending in 3_XML_PDF_NFSe as 125-nfse.XML.
    const std::string pasta = PastaDaNota();
    if (!pasta.empty())
      comp.NotasFiscais().LoadFromFile(
          Localiza(pasta + "\\" + std::to_string(venda_->numero_nfse) + "-nfse.XML").string(), true);
    // No empty note is appended: every note of the list is printed after
    // the cancellation, and an empty one printed a blank DANFSe.
    auto& arq = comp.Configuracoes().Arquivos();
    arq.AdicionarLiteral = false;
    arq.EmissaoPathNFSe = false;
    arq.SetSepararPorMes(false);
    arq.PathCan = paths::Resolve(kPastaTMP).string();
    if (!pasta.empty()) arq.PathNFSe = paths::Resolve(pasta).string();
    arq.Salvar = true;
    arq.SetPathSalvar(paths::Resolve(kPastaTMP).string());
    arq.SetPathSchemas(CampoEmpresa(76).empty() ? std::string() : paths::Resolve(CampoEmpresa(76)).string());
    // The number, code and reason come from the screen and the series from the company record. The
    // remaining fields come from the sale, so venda_ must be the sale of the number shown in
    // Edit1.
    nfse::TInfCancelamento inf;
    inf.NumeroNFSe = Edit1->Text();
    inf.SerieNFSe = CampoEmpresa(56);
    inf.CodCancelamento = ComboBox1->Text();
    inf.MotCancelamento = Edit3->Text();
    inf.NumeroLote = venda_->lote_rps;
    inf.NumeroRps = venda_->numero_rps;
    inf.ValorNFSe = venda_->total;
    inf.CodVerificacao = venda_->cod_verificacao;
    inf.DataEmissaoNFSe = MakeDateTime(venda_->emissao);
    inf.CodServ = venda_->codigo_serv;
    inf.CodMunicipio = venda_->cod_municipio;
    inf.CNPJCPFTomador = venda_->cpf_cnpj;
    // Company field 58 gives the environment, and a national sale replaces it with the one in its
    // national settings when they exist. Only the first character is read: 1 selects production
    // and 2 homologation, while other values leave the component as it was.
    std::string ambiente = CampoEmpresa(58);
    if (venda_->Nacional())
      if (const auto cfg = ConfigNFSeNacional(Conn(), CodEmpresaAtual)) ambiente = cfg->ambiente;
    if (!ambiente.empty() && ambiente[0] == '1') comp.Configuracoes().WebServices().Ambiente = dfe::taProducao;
    if (!ambiente.empty() && ambiente[0] == '2') comp.Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
    comp.Configuracoes().WebServices().SetUF(CampoEmpresa(8));
    comp.Configuracoes().WebServices().Visualizar = false;
    comp.Configuracoes().Geral().SetSSLLib(dfe::libWinCrypt);
    // The DANFSe printer linked to the component takes the logo and the city
    // hall's name now; they stay with it whatever the answer.
    if (auto* danfse = dynamic_cast<prints::TFiscNFSeXDANFSeClass*>(comp.DANFSE())) {
      if (Existe(kLogoDanfe)) danfse->Logo = paths::Resolve(kLogoDanfe).string();
      danfse->Prefeitura = CampoEmpresa(75);
    }
    comp.SSL().SSLType = TipoSSL(CampoEmpresa(86));
    ConfiguraCertificado(comp);
    comp.Configuracoes().Geral().Salvar = true;
    // The municipality again, now under the layout of the note's kind: a
    // national note takes the national provider here.
    comp.Configuracoes().Geral().SetCodigoMunicipio(
        static_cast<int>(convert::TryParseInteger(CampoEmpresa(11)).value_or(0)));
    // The list is empty when the sale has no folder, since nothing was loaded, and Items(0) would
    // then not exist.
    if (comp.NotasFiscais().Count() > 0) {
      MemoResp->SetText(LeTexto(comp.NotasFiscais().Items(0).NomeArq));
      MostrarXMLResposta(MemoResp, WBResposta);
      // The note as read goes into the NFS-e folder under the component's
      // own name for it.
      comp.NotasFiscais().Items(0).GravarXML("", arq.PathNFSe, nfse::txmlNFSe);
    }
    comp.CancelarNFSe(inf);
    // Must be set before the report below, which looks for the memo through it.
    TMD_Comum::MemoCancelamentoNFSe = [this] { return MemoResp; };
    // The cancellation's details go into this screen's memo; the report's
    // header and messages to the NFS-e page's, as for every NFS-e answer.
    MD_Comum->ChecarRespostaNFSeX(nfse::tmCancelarNFSe);
    cancelada = TMD_Comum::ResultadoDialogo == 1;
  } catch (const std::exception& e) {
    // The fields and venda_ are kept, so the user can try again without typing the data a second
    // time.
    BitBtn1->SetEnabled(true);
    ShowMessage(std::string("Falha ao cancelar a NFSe\r\r") + e.what());
    return;
  }
  // An answer without confirmation raises nothing. The first tab is brought forward with the
  // reply, and neither the PDF nor the sale is touched.
  if (!cancelada) {
    PageControl1->SetActivePage(PageControl1->Pages(0));
    BitBtn1->SetEnabled(true);
    return;
  }
  const std::string pasta = PastaDaNota();
  const std::string pdf = pasta + "\\" + Edit1->Text() + "-nfse.pdf";
  if (!pasta.empty()) {
    // The print failing leaves the cancellation standing: it is said and the
    // sale is brought up to date all the same.
    try {
      invoicing::DANFSeArquivo d;
      d.xml = Localiza(pasta + "\\" + Edit1->Text() + "-nfse.XML").string();
      d.pdf = pdf;
      d.cancelada = true;
      d.imprimir = true;
      if (Existe(kLogoDanfe)) d.logo = kLogoDanfe;
      invoicing::GerarDANFSeDoArquivo(d);
    } catch (const std::exception& e) {
      ShowMessage(std::string("A NFS-e foi cancelada, mas o DANFSe não foi gerado:\r\r") + e.what());
    }
    // For note 125, the file 125.pdf takes the name 125-nfse.pdf, the same one given to the
    // printer above.
    MoveSobre(pasta + "\\" + Edit1->Text() + ".pdf", pdf);
  }
  try {
    // The cancellation is already confirmed at this point, so a failure here concerns only the
    // local records. The callback keeps the window responding during the work, and the disabled
    // button prevents a second cancellation from starting meanwhile.
    BaixaNFSeCancelada(Conn(), CodEmpresaAtual, *venda_, Edit1->Text(), [] { Application->ProcessMessages(); });
  } catch (const std::exception& e) {
    BitBtn1->SetEnabled(true);
    // The database work was rolled back; the sale keeps its situation.
    ShowMessage(std::string("Falha ao cancelar a NFSe\r\r") + e.what());
    return;
  }
  Informacao("Nota Fiscal cancelada com sucesso!");
  // Clears the screen for the next note and disables the button, which the next line enables
  // again. A click on the empty fields is stopped by the checks at the start.
  FormShow();
  BitBtn1->SetEnabled(true);
}

}  // namespace quinvo::invoicing::operations
