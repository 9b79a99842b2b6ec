// The NFS-e component's header goes before any Qt header (see md_comum.h).
#include "nfse/component/fisc_nfsex.h"

#include "invoicing/operations/nfse/forms/vendas_web_service_nfse_form.h"

#include "invoicing/operations/nfse/forms/wizard_client.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;
namespace fs = std::filesystem;

namespace {

// Issues a municipal NFS-e from a page of the sale wizard, in two steps. The first button gathers
// the company, the customer and the values typed on the neighbouring pages, builds one RPS in the
// shared component and writes it to disk. The second sends the note left in that component, asks
// for the result of the lot and reads the verification code as proof of success. The buttons are
// enabled in that order, and the wizard may conclude only once a code has arrived. Between sales
// the page is not rebuilt but reset through a slot.
const core::ModuleRegistration kRegistro{"TVendasWebServiceNFSeForm1",
                                         [](TComponent* o) { return new TVendasWebServiceNFSeForm1(o); }};

// The constant exists for its initialiser, which registers the reset at program start. The wizard
// can then reset the page without knowing its class, and a form of another type is ignored.
const bool kSlotPagina = [] {
  vendas::Slots().PrepararPaginaNFSe = [](TForm* pagina) {
    if (auto* f = dynamic_cast<TVendasWebServiceNFSeForm1*>(pagina)) f->ReiniciarPagina();
  };
  return true;
}();

constexpr const char* kTMP = "C:\\Quinvo\\TMP";
// Must stay identical to the first entry of kTributacaoOutros, since ComboBox1Click compares the
// whole text. No São Paulo entry equals it, so the ISS retention box stays hidden there.
constexpr const char* kTributadoNoMunicipio = "1-TRIBUTAÇÃO NO MUNICÍPIO";

// Both the text and the position of the chosen entry go into the RPS data, with T at position 0
// and P at position 11. Inserting or reordering entries therefore changes what the RPS builder
// receives.
const char* const kTributacaoSaoPaulo[] = {
    "T–TRIBUTADO EM SÃO PAULO",
    "F–TRIBUTADO FORA DE SÃO PAULO",
    "A–TRIBUTADO EM SÃO PAULO, PORÉM ISENTO",
    "B–TRIBUTADO FORA DE SÃO PAULO, PORÉM ISENTO",
    "D–TRIBUTADO EM SÃO PAULO COM ISENÇÃO PARCIAL",
    "M–TRIBUTADO EM SÃO PAULO, PORÉM COM INDICAÇÃO DE IMUNIDADE SUBJETIVA",
    "N–TRIBUTADO FORA DE SÃO PAULO, PORÉM COM INDICAÇÃO DE IMUNIDADE SUBJETIVA",
    "R-TRIBUTADO EM SÃO PAULO, PORÉM COM INDICAÇÃO DE IMUNIDADE OBJETIVA",
    "S-TRIBUTADO FORA DE SÃO PAULO, PORÉM COM INDICAÇÃO DE IMUNIDADE OBJETIVA",
    "X–TRIBUTADO EM SÃO PAULO, PORÉM EXIGIBILIDADE SUSPENSA",
    "V–TRIBUTADO FORA DE SÃO PAULO, PORÉM EXIGIBILIDADE SUSPENSA",
    "P–EXPORTAÇÃO DE SERVIÇOS"};
// The position counts here too: the first entry is passed as 0 and the last as 5, one less than
// the digit in the text.
const char* const kTributacaoOutros[] = {"1-TRIBUTAÇÃO NO MUNICÍPIO",
                                         "2-TRIBUTAÇÃO FORA DO MUNICÍPIO",
                                         "3-ISENÇÃO",
                                         "4-IMUNE",
                                         "5-EXIGIBILIDADE SUSPENSA POR DECISÃO JUDICIAL",
                                         "6-EXIGIBILIDADE SUSPENSA POR PROCEDIMENTO ADMINISTRATIVO"};

// Binary mode keeps the bytes of the XML as written, without line end conversion. A file that
// cannot be opened gives an empty string and no error, so the caller checks beforehand that it
// exists.
std::string LerArquivo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Reads only the first character: a text starting with 2- gives 2, and 12 gives 1. An empty text
// or one starting with anything but a digit gives padrao.
int Digito(const std::string& s, int padrao) { return !s.empty() && s[0] >= '0' && s[0] <= '9' ? s[0] - '0' : padrao; }

}  // namespace

TVendasWebServiceNFSeForm1::TVendasWebServiceNFSeForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "VendasWebServiceNFSeForm1", "Detalhes NFSe"), conn_(conn) {
  VendasWebServiceNFSeForm1 = this;
  SetGlobal(VendasWebServiceNFSeForm1);
  SetClientSize(760, 560);
  auto* l = new TLabel(this, "Label1", this);
  l->SetBounds(10, 8, 300, 16);
  l->SetCaption("Tributação do RPS");
  ComboBox1 = new TComboBox(this, "ComboBox1", this);
  ComboBox1->SetBounds(10, 26, 520, 24);
  ComboBox1->SetStyle(csDropDownList);
  CheckBox2 = new TCheckBox(this, "CheckBox2", this);
  CheckBox2->SetBounds(10, 56, 300, 20);
  CheckBox2->SetCaption("RETER ISS NO MUNICÍPIO");
  CheckBox2->SetVisible(false);
  CheckBox3 = new TCheckBox(this, "CheckBox3", this);
  CheckBox3->SetBounds(320, 56, 400, 20);
  CheckBox3->SetCaption("IBS/CBS - Incidência no município do tomador");
  CheckBox1 = new TCheckBox(this, "CheckBox1", this);
  CheckBox1->SetCaption("Cálcular Deduções");
  CheckBox1->SetVisible(false);
  // Both buttons start disabled. Choosing a taxation opens the first, and a generated RPS opens
  // the second.
  auto botao = [this](const char* nome, int x, const char* texto) {
    auto* b = new TSpeedButton(this, nome, this);
    b->SetBounds(x, 84, 150, 32);
    b->SetCaption(texto);
    b->SetEnabled(false);
    return b;
  };
  SpeedButton1 = botao("SpeedButton1", 10, "Gerar RPS");
  SpeedButton3 = botao("SpeedButton3", 170, "Enviar RPS");
  Edit1 = CaixaRotulada(this, this, "Edit1", "Número do Lote", 10, 124, 230);
  Edit2 = CaixaRotulada(this, this, "Edit2", "Número do Protocolo", 250, 124, 230);
  Edit3 = CaixaRotulada(this, this, "Edit3", "Código de Verificação", 490, 124, 260);
  // These fields show what the web service returned, so the user cannot edit them. Normal case
  // keeps the letters of the verification code as received.
  for (TEdit* e : {Edit1, Edit2, Edit3}) {
    e->SetReadOnly(true);
    e->SetCharCase(ecNormal);
  }
  const AbasResposta abas = CriaAbasResposta(this, this, 10, 174, 740, 376);
  PageControl1 = abas.PageControl1;
  Memo1 = abas.MemoResp;
  WebBrowser1 = abas.WBResposta;
  // The groups lie on the same rectangle as the tabs and start hidden, so only one of them should
  // be visible at a time. The memo is handed back through the reference m.
  auto grupo = [this](const char* nome, const char* legenda, const char* memo, TMemo*& m) {
    auto* g = new TGroupBox(this, nome, this);
    g->SetBounds(10, 174, 740, 376);
    g->SetCaption(legenda);
    g->SetVisible(false);
    m = new TMemo(this, memo, g);
    m->SetAlign(alClient);
    m->SetReadOnly(true);
    return g;
  };
  GroupBox1 = grupo("GroupBox1", "Retorno / Resposta do Web Service", "RetornoWSMun", RetornoWSMun);
  GroupBox2 = grupo("GroupBox2", "Retorno / Lista de Erros / Advertências", "RetornoErrosWS", RetornoErrosWS);
  ComboBox1->OnClick = [this](TObject*) { ComboBox1Click(); };
  ComboBox1->OnChange = [this](TObject*) { ComboBox1Click(); };
  // SpeedButton1Click passes its failures on as exceptions, and they are turned into a message
  // here. The send handler catches those of its own sending step.
  SpeedButton1->OnClick = [this](TObject*) {
    try {
      SpeedButton1Click();
    } catch (const std::exception& e) {
      ShowMessage(e.what());
    }
  };
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { SetWindowState(wsNormal); };
  // The response reports of the component write into this page.
  TMD_Comum::TelaNFSe = [] {
    auto* f = VendasWebServiceNFSeForm1;
    return f ? std::pair<TMemo*, TEdit*>{f->Memo1, f->Edit3} : std::pair<TMemo*, TEdit*>{nullptr, nullptr};
  };
  Created();
  PreencherTributacao();
}

db::Connection& TVendasWebServiceNFSeForm1::Conn() { return conn_ ? *conn_ : *MD->ZConnection1; }

// The list depends on the company's municipality. It is emptied first because the page is filled
// again at every reset, and the entries would otherwise be duplicated.
void TVendasWebServiceNFSeForm1::PreencherTributacao() {
  ComboBox1->Items().Clear();
  if (CampoEmpresa(11) == kMunicipioSaoPaulo)
    for (const char* t : kTributacaoSaoPaulo) ComboBox1->Items().Add(t);
  else
    for (const char* t : kTributacaoOutros) ComboBox1->Items().Add(t);
}

// Brings the page back to its starting state for another sale. The protocol and code must go,
// because the send step takes any text in them as an answer. The taxation box is enabled again
// since a previous send locks it, and the list is rebuilt for the current company.
void TVendasWebServiceNFSeForm1::ReiniciarPagina() {
  for (TEdit* e : {Edit1, Edit2, Edit3}) e->SetText("");
  ComboBox1->SetItemIndex(-1);
  ComboBox1->Items().Clear();
  Memo1->Clear();
  for (TCheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) c->SetChecked(false);
  SpeedButton1->SetEnabled(false);
  SpeedButton3->SetEnabled(false);
  RetornoWSMun->Clear();
  RetornoErrosWS->Clear();
  WebBrowser1->Clear();  // the answer view shows a blank page
  PageControl1->SetActivePageIndex(1);  // "XML Resposta"
  ComboBox1->SetEnabled(true);
  PreencherTributacao();
  // The groups share the place of the tabs, so they are hidden before the tabs are shown and
  // brought to the front.
  GroupBox1->SetVisible(false);
  GroupBox2->SetVisible(false);
  PageControl1->SetVisible(true);
  PageControl1->BringToFront();
}

// Acts on the buttons of the owning wizard, which bear the same names as the ones on this page.
// Called with false and true after a successful issue, it leaves only the conclusion open; true
// and false after an error does the reverse. Without an owning form it does nothing.
void TVendasWebServiceNFSeForm1::BotoesAssistente(bool cancelar_voltar, bool concluir) {
  auto* w = dynamic_cast<TForm*>(Owner());
  if (!w) return;
  for (const char* n : {"SpeedButton1", "SpeedButton3"})
    if (auto* b = w->Find<TSpeedButton>(n)) b->SetEnabled(cancelar_voltar);
  if (auto* b = w->Find<TSpeedButton>("SpeedButton5")) b->SetEnabled(concluir);
}

// Serves both the click and the change event, so it may run twice for one choice and must give the
// same result each time. Retention is offered only for taxation in the municipality. Otherwise the
// box is unchecked as well as hidden, because SpeedButton1Click reads its state even when it is
// not visible.
void TVendasWebServiceNFSeForm1::ComboBox1Click() {
  const bool escolha = !ComboBox1->Text().empty();
  CheckBox2->SetEnabled(escolha);
  SpeedButton1->SetEnabled(escolha);
  const bool retencao = escolha && ComboBox1->Text() == kTributadoNoMunicipio;
  CheckBox2->SetVisible(retencao);
  if (retencao) CheckBox2->SetCaption("RETER ISS NO MUNICÍPIO");
  if (!retencao) CheckBox2->SetChecked(false);
}

// Builds the RPS and leaves it in the shared component for the send step. Missing data ends it
// with a message, while failures during the work are raised again with a prefix for the click
// handler to show.
void TVendasWebServiceNFSeForm1::SpeedButton1Click() {
  if (CampoEmpresa(6).empty() || CampoEmpresa(56).empty() || CampoEmpresa(57).empty()) {
    ShowMessage(
        "É necessário preencher a INSCRIÇÃO MUNICIPAL, SÉRIE E LOTE DO RPS do prestador de serviço!\r\r(Menu "
        "Principal, pressione F6 e selecione CADASTRO DE EMPRESAS)");
    return;
  }
  if (ComboBox1->Text().empty()) {
    ShowMessage("É necessário preencher a TRIBUTAÇÃO DO RPS!");
    if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
    return;
  }
  const std::string municipio = CampoEmpresa(11);
  // The first digit of company field 41 decides the regime: 1 and 2 count as simples. The result
  // picks the São Paulo schema version and the rule for the tax reform below.
  const int crt = Digito(CampoEmpresa(41), 0);
  const bool simples = crt == 1 || crt == 2;
  const Date hoje = Date::Today();
  if (municipio == kMunicipioSaoPaulo) {
    // The folder version has to agree with the provider version set further down: 1.00 goes with
    // ve100 for simples, and 2.00 with ve200 for the rest.
    const std::string schemas = CampoEmpresa(76) + (simples ? "\\ISSSaoPaulo\\1.00" : "\\ISSSaoPaulo\\2.00");
    std::error_code ec;
    // With the error code overload a missing or unreadable folder simply gives false, so the user
    // gets the message below and not an exception.
    if (!fs::is_directory(paths::Resolve(schemas), ec)) {
      ShowMessage("É necessário ter o pacote Schemas para emitir NFSe!");
      return;
    }
    // This is only a warning; the RPS is generated all the same.
    if (simples && hoje >= Date{2028, 1, 1} && hoje <= Date{2028, 1, 31})
      ShowMessage(
          "VERIFICAR A VERSÃO DO SCHEMAS ANTES DE CONTINUAR!\r\rEntrar em contato com o suporte técnico do Sistema "
          "QUINV.");
  }
  try {
    // Held in an optional so that the wait can be ended before the block does. If something fails
    // earlier, unwinding ends it before the error message is shown.
    std::optional<core::TEsperaScope> espera;
    espera.emplace();
    EntradaRPSMunicipal in;
    in.Campo = [](int n) { return CampoEmpresa(n); };
    const int cliente = WizardClientCode();
    // When the customer is not found, in.Cliente stays empty and the work goes on.
    if (auto c = registries::sql::First(Conn(),
                                        "SELECT CPF_CNPJ, InscMunicipal, Nome, Endereco_NF, Numero_NF, "
                                        "Complemento_NF, Bairro_NF, Cidade_NF, CodMunicipio_NF, UF_NF, CEP_NF, "
                                        "DDD1_NF, Fone1_NF FROM CadClientes WHERE CodCliente = ?",
                                        {cliente})) {
      // The names are matched to the columns by position, so this list and the SELECT must keep
      // the same thirteen fields in the same order. A swap would put one value under another's
      // name without any error.
      static const char* kCli[] = {"CPF_CNPJ",  "InscMunicipal",   "Nome",  "Endereco_NF", "Numero_NF",
                                   "Complemento_NF", "Bairro_NF", "Cidade_NF", "CodMunicipio_NF", "UF_NF",
                                   "CEP_NF",    "DDD1_NF",         "Fone1_NF"};
      for (size_t i = 0; i < std::size(kCli); ++i) in.Cliente[kCli[i]] = registries::sql::Text((*c)[i]);
    }
    in.Tributacao = ComboBox1->Text();
    in.PosicaoTributacao = ComboBox1->ItemIndex();
    in.ReterISS = CheckBox2->Checked();
    in.IncidenciaTomador = CheckBox3->Checked();
    // The values are read from the neighbouring pages by form and control name. A page or control
    // that is not found leaves its field at the default without a message, so renaming one there
    // means changing it here too.
    if (auto* w = dynamic_cast<TForm*>(Owner())) {
      if (auto* s = w->Find<TForm>("VendasLancServicosForm1")) {
        if (auto* a = s->Find<TComboBox>("ComboBox1")) in.Atividade = a->Text();
        if (auto* m = s->Find<TComboBox>("ComboBox2")) in.CompetenciaMes = m->Text();
        if (auto* a = s->Find<TEdit>("Edit4")) in.CompetenciaAno = a->Text();
        if (auto* e = s->Find<TEdit>("Edit1")) in.Aliquota = e->Text();
        if (auto* e = s->Find<TEdit>("Edit2")) in.Valor = e->Text();
        if (auto* e = s->Find<TEdit>("Edit3")) in.ISS = e->Text();
        if (auto* m = s->Find<TMemo>("Memo1")) in.Descricao = m->Lines().Text();
      }
      if (auto* v = w->Find<TForm>("VendasVencimentosForm1"))
        if (auto* d = v->Find<TMaskEdit>("MaskEdit1"))
          in.DataEmissao = MakeDateTime(convert::ParseDate(d->Text()));
    }
    in.NumeroDocumento = vendas::VendaAtual.NumeroDocumentoVenda;
    // The company setting SIM turns this on at any time. Without it, simples companies need a date
    // in 2027 or later and regime 3 one in 2026 or later; other regimes stay off.
    in.Reforma = EmpresaEmitirNFReformaTrib == "SIM" ||
                 ((simples ? hoje >= Date{2027, 1, 1} : crt == 3 && hoje >= Date{2026, 1, 1}));
    in.DiaHoje = hoje.day;
    // A secondary activity carries its CNAE between bars. From "CNAE SECUNDÁRIO|1234567|TEXTO" the
    // first cut leaves "1234567|TEXTO" and the second gives 1234567 for the query. Without a
    // second bar the rest of the text is used, and without any bar the search runs with an empty
    // code.
    if (in.Atividade.rfind("CNAE SECUNDÁRIO", 0) == 0) {
      const auto barra = in.Atividade.find('|');
      const std::string cnae = barra == std::string::npos ? std::string() : in.Atividade.substr(barra + 1);
      if (auto r = registries::sql::First(
              Conn(), "SELECT CodigoServico FROM CadEmpresasCNAESecundario WHERE CodEmpresa = ? and CNAE = ?",
              {CodEmpresaAtual, cnae.substr(0, cnae.find('|'))}))
        in.CodigoServicoSecundario = registries::sql::Text((*r)[0]);
    }

    auto& comp = *MD_Comum->FiscNFSeX1;
    // The component may still hold notes of an earlier operation. The steps below take Items(0) as
    // the note just built, which is true only if the list starts empty.
    comp.NotasFiscais().Clear();
    const std::string pasta = PastaXMLNFe + std::to_string(CodEmpresaAtual) + "_XML_PDF_NFSe";
    std::error_code ec;
    fs::create_directories(paths::Resolve(pasta), ec);
    auto& cfg = comp.Configuracoes();
    auto& arq = cfg.Arquivos();
    arq.AdicionarLiteral = false;
    arq.EmissaoPathNFSe = false;
    arq.SetSepararPorMes(false);
    arq.PathCan = paths::Resolve(kTMP).string();
    arq.PathNFSe = paths::Resolve(pasta).string();
    arq.Salvar = true;
    arq.SetPathSalvar(paths::Resolve(kTMP).string());
    arq.SetPathSchemas(CampoEmpresa(76).empty() ? std::string() : paths::Resolve(CampoEmpresa(76)).string());
    auto& geral = cfg.Geral();
    // The municipal layout before the municipality: a national DPS issued
    // earlier in the session leaves the national one on the shared component,
    // and under it the municipality would choose the national system.
    geral.LayoutNFSe = nfse::lnfsProvedor;
    geral.SetCodigoMunicipio(static_cast<int>(convert::ParseInteger(municipio)));
    geral.Salvar = true;
    geral.Emitente.CNPJ = CampoEmpresa(4);
    geral.Emitente.InscMun = CampoEmpresa(6);
    geral.Emitente.RazSocial = CampoEmpresa(2);
    // Comes after the municipality is set, so that the provider fixed here for these two cities is
    // the one that remains. São Paulo also needs the version that fits the regime.
    if (municipio == kMunicipioGinfes) comp.SetProvedor(nfse::proGinfes, geral.Versao());
    if (municipio == kMunicipioSaoPaulo) comp.SetProvedor(nfse::proISSSaoPaulo, simples ? nfse::ve100 : nfse::ve200);
    // A field that starts with neither 1 nor 2 leaves the environment already on the component.
    const int amb = Digito(CampoEmpresa(58), 0);
    if (amb == 1) cfg.WebServices().Ambiente = dfe::taProducao;
    if (amb == 2) cfg.WebServices().Ambiente = dfe::taHomologacao;
    cfg.WebServices().SetUF(CampoEmpresa(8));
    cfg.WebServices().Visualizar = true;

    PreencherRPSMunicipal(comp.NotasFiscais().New().NFSe(), in);
    // The wait window goes before the certificate is chosen: the chooser
    // must not open behind it.
    espera.reset();

    geral.SetSSLLib(dfe::libWinCrypt);
    comp.SSL().SSLType = TipoSSL(CampoEmpresa(86));
    ConfiguraCertificado(comp);
    comp.GerarLote("1", 50, nfse::meAutomatico);
    comp.NotasFiscais().Items(0).GravarXML({}, {}, nfse::txmlNFSe);
    // The RPS is written under the name this screen reads, whatever name the
    // provider gives its own files.
    const fs::path rps = paths::Resolve(std::string(kTMP) + "\\Recibos\\" + in.NumeroDocumento + "-rps.xml");
    fs::create_directories(rps.parent_path(), ec);
    if (!comp.NotasFiscais().Items(0).GravarXML(rps.filename().string(), rps.parent_path().string(), nfse::txmlRPS))
      throw Exception("Não foi possível gravar o RPS em " + rps.string());
    // Reading a missing file would only give an empty memo, so its existence is checked before the
    // text is shown and sending is allowed.
    if (!fs::exists(rps, ec)) throw Exception("Arquivo do RPS não encontrado: " + rps.string());
    Memo1->SetText(LerArquivo(rps));
    MostrarXMLResposta(Memo1, WebBrowser1);
    // Reached only when every step above has succeeded, so there is always a generated note for
    // the send step to use.
    SpeedButton3->SetEnabled(true);
  } catch (const std::exception& e) {
    throw Exception(std::string("Falha ao Gerar o RPS:\r\r") + e.what());
  }
}

// Sends the note that SpeedButton1Click left in the component; nothing is built here. The outcome
// is judged by the protocol in Edit2 and the verification code in Edit3.
void TVendasWebServiceNFSeForm1::SpeedButton3Click() {
  if (!MD_Comum->verificarinternet()) {
    ShowMessage("Sem conexão com a internet!");
    return;
  }
  auto& comp = *MD_Comum->FiscNFSeX1;
  // Locks the choices while the request runs, so that the RPS cannot be generated again or sent
  // twice.
  SpeedButton1->SetEnabled(false);
  SpeedButton3->SetEnabled(false);
  ComboBox1->SetEnabled(false);
  CheckBox2->SetEnabled(false);
  try {
    // Only this municipality gets its own waiting and retry values, and they must be set before
    // the sending that uses them. They are not put back afterwards.
    if (CampoEmpresa(11) == kMunicipioGinfes) {
      auto& ws = comp.Configuracoes().WebServices();
      ws.AguardarConsultaRet = 8000;
      ws.SetTentativas(6);
      ws.SetIntervaloTentativas(8000);
    }
    comp.Emitir("1", nfse::meAutomatico, false);
    MD_Comum->ChecarRespostaNFSeX(nfse::tmRecepcionar);
    // The provider pointer is tested before its settings are read. Only providers that query the
    // situation of a lot have these three values copied from that answer.
    if (comp.Provider() && comp.Provider()->ConfigGeral().ConsultaSitLote) {
      auto& s = comp.WebService().ConsultaSituacao;
      Edit1->SetText(s.NumeroLote);
      Edit2->SetText(s.Protocolo);
      Edit3->SetText(s.CodigoVerificacao);
    }
    // Errors do not end the method: the answer tab is shown, and the protocol and code below still
    // decide what follows.
    if (comp.WebService().Emite.Erros().Count() > 0) {
      PageControl1->SetActivePageIndex(0);
      ShowMessage("Falha na emissão da NFSe. Consulte a guia RESPOSTAS.");
    }
    if (Edit2->Text().empty() && Edit3->Text().empty()) return;
    // A protocol means that the lot was received, but not yet that the note exists. The lot is
    // queried, and the report that follows can write the verification code into Edit3, which is
    // why that field is tested only afterwards.
    if (!Edit2->Text().empty()) {
      comp.ConsultarLoteRps(Edit2->Text(), "1");
      MD_Comum->ChecarRespostaNFSeX(nfse::tmConsultarLote);
    }
    // With a code the note is issued: the wizard may only conclude, and both buttons here stay
    // closed against a second issue. Without one the send button opens again for another attempt
    // with the same RPS.
    if (!Edit3->Text().empty()) {
      BotoesAssistente(false, true);
      SpeedButton1->SetEnabled(false);
      SpeedButton3->SetEnabled(false);
    } else {
      SpeedButton3->SetEnabled(true);
      ShowMessage("Falha na emissão da NFSe. Consulte a guia RESPOSTAS.");
    }
  } catch (const std::exception& e) {
    // After an exception the wizard can go back or cancel, and the taxation can be changed.
    // Sending stays closed, so the RPS has to be generated again first.
    BotoesAssistente(true, false);
    SpeedButton1->SetEnabled(true);
    ComboBox1->SetEnabled(true);
    CheckBox2->SetEnabled(true);
    SpeedButton3->SetEnabled(false);
    ShowMessage(e.what());
  }
}

}  // namespace quinvo::invoicing::operations
