// The NF-e component's header goes before any Qt header (see md_comum.h).
#include "nfe/component/fisc_nfe.h"

#include "invoicing/operations/nfe/forms/reemissao_nf_form.h"

#include <filesystem>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "fiscal_module/danfse_files.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/nfe/cancellation.h"
#include "invoicing/operations/nfe/correction_letter.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "invoicing/register/events/stored_files.h"
#include "invoicing/operations/nfe/reissue.h"
#include "platform/base/convert.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"
#include "sales/prints/sale_prints.h"
#include "sales/prints/order_texts.h"
#include "sales/prints/forms/edition_forms.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/common/customization.h"
#include "platform/ui/application.h"
#include "core/forms/overlay.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kRegistro{"TReemissaoNFForm1", [](TComponent* o) { return new TReemissaoNFForm1(o); }};

void Informacao(const std::string& t) { Dialogs().MessageBox(t, "Informação", MB_OK | MB_ICONINFORMATION); }

std::string PastaNFSe() { return PastaXMLNFe + std::to_string(CodEmpresaAtual) + "_XML_PDF_NFSe\\"; }

}  // namespace

TReemissaoNFForm1::TReemissaoNFForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "ReemissaoNFForm1", "Visualizar/Reenviar Doc. Fiscal"), conn_(conn) {
  ReemissaoNFForm1 = this;
  SetGlobal(ReemissaoNFForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(420, 300);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Visualizar/Reenviar Doc. Fiscal", 25, TColor(16746292), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Edit1 = CaixaRotulada(this, this, "Edit1", "N° do Doc. Fiscal", 16, 36, 180);
  Edit1->SetNumbersOnly(true);
  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetBounds(16, 90, 388, 100);
  GroupBox1->SetCaption("TIPO DE NOTA FISCAL");
  TRadioButton** radios[] = {&RadioButton2, &RadioButton3, &RadioButton4};
  const char* legendas[] = {"Nota Fiscal Eletrônica Sefaz", "Nota Fiscal Eletrônica Pref.", "Recibo"};
  for (int i = 0; i < 3; ++i) {
    TRadioButton* r = *radios[i] = new TRadioButton(this, "RadioButton" + std::to_string(i + 2), GroupBox1);
    r->SetBounds(12, 20 + 24 * i, 300, 20);
    r->SetCaption(legendas[i]);
    r->OnClick = [this](TObject*) { BitBtn2->SetEnabled(true); };
  }
  PanelBotton = new TPanel(this, "PanelBotton", this);
  PanelBotton->SetBounds(0, 240, 420, 60);
  PanelBotton->SetBevelOuter(bvNone);
  BitBtn1 = new TBitBtn(this, "BitBtn1", PanelBotton);
  BitBtn1->SetBounds(16, 12, 188, 34);
  BitBtn1->SetCaption("Visualizar Doc. Fiscal");
  BitBtn2 = new TBitBtn(this, "BitBtn2", PanelBotton);
  BitBtn2->SetBounds(216, 12, 188, 34);
  BitBtn2->SetCaption("Reenviar Doc. Fiscal");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  BitBtn2->OnClick = [this](TObject*) { BitBtn2Click(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

db::Connection& TReemissaoNFForm1::Conn() { return conn_ ? *conn_ : *MD->ZConnection1; }

void TReemissaoNFForm1::FormShow() {
  Edit1->SetText("");
  BitBtn2->SetEnabled(true);
  for (TRadioButton* r : {RadioButton2, RadioButton3, RadioButton4}) r->SetChecked(false);
  Foca(Edit1);
}

std::optional<TipoDocumento> TReemissaoNFForm1::Tipo() const {
  if (RadioButton2->Checked()) return TipoDocumento::kNFe;
  if (RadioButton3->Checked()) return TipoDocumento::kNFSe;
  if (RadioButton4->Checked()) return TipoDocumento::kRecibo;
  return std::nullopt;
}

bool TReemissaoNFForm1::RegeraNFe(const VendaNFe& v, const ChaveNFe& k, const std::string& pasta,
                                  const std::string& numero, bool imprimir, bool sem_arquivo_falha) {
  auto& comp = *MD_Comum->FiscNFe1;
  registro::RestaurarArquivosXMLNFe(Conn(), v.numero_venda, k.chave, paths::Resolve(pasta));
  const std::string xml = pasta + k.chave + "-NFe.XML";
  if (!Existe(xml) && !sem_arquivo_falha) return false;
  comp.NotasFiscais().Clear();
  comp.NotasFiscais().LoadFromFile(Localiza(xml).string());
  MD_Comum->TipoReport(CampoEmpresa(113));
  MD_Comum->ConfiguraDanfe(v.situacao);
  if (imprimir) comp.NotasFiscais().Imprimir();
  comp.NotasFiscais().ImprimirPDF();
  // The short name carries the number as typed, or (none given) the number
  // inside the loaded NF-e.
  std::string curto = numero;
  if (curto.empty() && comp.NotasFiscais().Count() > 0)
    curto = std::to_string(comp.NotasFiscais().Items(0).NFe().Ide.nNF);
  MoveSobre(pasta + k.chave + "-nfe.pdf", pasta + "NFe" + curto + ".pdf");
  return true;
}

void TReemissaoNFForm1::RegeraCCe(const VendaNFe& v, const ChaveNFe& k, const std::string& pasta, bool imprimir) {
  auto& comp = *MD_Comum->FiscNFe1;
  // The latest correction letter, kept in the database.
  auto cce = registries::sql::First(Conn(), "SELECT XML FROM VendasXMLNFeCCe WHERE NumeroVenda = ?", {v.numero_venda});
  // A row is enough: an empty XML goes to the reader as it is.
  if (cce) {
    const int seq = UltimaSeqCCe(Conn(), v.numero_venda);
    comp.EventoNFe().Evento.Clear();
    comp.EventoNFe().LerXMLFromString((*cce)[0].IsNull() ? std::string() : (*cce)[0].ToText());
    if (imprimir) comp.ImprimirEvento();
    comp.ImprimirEventoPDF();
    MoveSobre(pasta + DigitosEventoCCe(k.chave, seq) + "-procEventoNFe.pdf",
              pasta + "CCe" + std::to_string(v.numero_nfe) + ".pdf");
  }
}

void TReemissaoNFForm1::RegeraCCeDoArquivo(const VendaNFe& v, const ChaveNFe& k, const std::string& pasta,
                                           const std::string& numero, int seq) {
  auto& comp = *MD_Comum->FiscNFe1;
  comp.NotasFiscais().Clear();
  comp.NotasFiscais().LoadFromFile(Localiza(pasta + k.chave + "-nfe.xml").string());
  MD_Comum->ConfiguraDanfe(v.situacao);
  comp.EventoNFe().Evento.Clear();
  comp.EventoNFe().LerXML(Localiza(ArquivoCCe(pasta, k.chave, seq)).string());
  comp.ImprimirEventoPDF();
  MoveSobre(pasta + DigitosEventoCCe(k.chave, seq) + "-procEventoNFe.pdf", pasta + "CCe" + numero + ".pdf");
}

std::vector<std::string> TReemissaoNFForm1::CertificadosQuelvix(const VendaNFe& v, bool visualizar) {
  std::vector<std::string> arquivos;
  // Viewing: the wait window while the certificates' data are read, gone
  // before their previews.
  std::optional<core::TEsperaScope> espera;
  if (visualizar) espera.emplace();
  db::Connection& c = Conn();
  const auto itens = registries::sql::All(
      c, "SELECT NumeroLanc, CodGrupo, CodProduto FROM VendasItens WHERE NumeroVenda = ? ORDER BY NumeroLanc",
      {v.numero_venda});
  const bool com_certificado =
      vendas::sql::ExisteTabela(c, "VendasItensCert_QW") &&
      registries::sql::First(c, "SELECT FIRST 1 1 FROM VendasItensCert_QW WHERE NumeroVenda = ?", {v.numero_venda});
  if (com_certificado && MD) {
    // The certificate reads its client from MD's client query.
    db::Query& cli = *MD->ZQyCadClientes;
    cli.Close();
    cli.SQL.Clear();
    cli.SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = :Par0");
    cli.ParamByName("Par0")->SetAsInteger(v.numero_cli);
    cli.Open();
    espera.reset();
    sales::prints::ImprimirCertificadosDaVenda(v.numero_venda, visualizar ? 1 : 0);
    cli.Close();
  }
  for (const auto& l : itens)
    arquivos.push_back(sales::prints::ArquivoPDFCertificado(v.nome, registries::sql::Int(l[0]), v.numero_nfe));
  return arquivos;
}

void TReemissaoNFForm1::BitBtn1Click() {
  if (Edit1->Text().empty()) return;
  const auto tipo = Tipo();
  if (!tipo) {
    ShowMessage("É necessário selecionar o tipo de documento fiscal!");
    return;
  }
  const int numero = static_cast<int>(convert::ParseInteger(Edit1->Text()));
  std::optional<VendaNFe> v;
  {
    core::TEsperaScope espera;
    Application->ProcessMessages();
    v = ProcuraDocumento(Conn(), CodEmpresaAtual, *tipo, numero, false);
  }
  if (!v) {
    Informacao("Não existe nenhum documento fiscal com este número!");
    FormShow();
    return;
  }
  const std::string pasta = PastaXMLNFeDoc(CodEmpresaAtual, CampoEmpresa(91), v->emissao, false);
  if (*tipo == TipoDocumento::kNFe) {
    if (const auto k = ChaveDaVenda(Conn(), v->numero_venda)) {
      if (!RegeraNFe(*v, *k, pasta, Edit1->Text(), true)) ShowMessage("XML não encontrado!");
      // The letter is kept in the database: printed also without the NF-e file.
      RegeraCCe(*v, *k, pasta, true);
      // The Quelvix edition: the analysis certificate of each item.
      if (ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "Quelvix") {
        try {
          CertificadosQuelvix(*v, true);
        } catch (const std::exception&) {
          ShowMessage("Falha ao exibir o certificado!");
        }
      }
    }
  } else if (*tipo == TipoDocumento::kNFSe) {
    if (v->situacao == "NFSE" || v->situacao == "CNFSE") {
      const std::string n = std::to_string(v->numero_nfse);
      // A missing or unreadable file stops here with the loader's own error.
      invoicing::DANFSeArquivo d;
      d.xml = Localiza(PastaNFSe() + n + "-nfse.XML").string();
      d.pdf = PastaNFSe() + n + "-nfse.pdf";
      d.cancelada = v->situacao == "CNFSE";
      d.imprimir = true;
      // Viewing prints the note only: the PDF the mail attaches stays as it was.
      d.so_imprimir = true;
      d.logo = CampoEmpresa(25);
      invoicing::GerarDANFSeDoArquivo(d);
    }
  } else {
    Origem = "V";
    sales::prints::ImprimirReciboDaVenda(Conn(), v->numero_venda);
  }
  FormShow();
}

void TReemissaoNFForm1::BitBtn2Click() {
  if (Edit1->Text().empty()) {
    Informacao("É necessário digitar o número do documento fiscal!");
    return;
  }
  const auto tipo = Tipo();
  if (!tipo) {
    ShowMessage("É necessário selecionar o tipo de documento fiscal!");
    return;
  }
  const std::string numero = Edit1->Text();
  // The wait window stays up through the files' regeneration: the mail form
  // takes it down when it shows.
  std::optional<core::TEsperaScope> espera;
  espera.emplace();
  Application->ProcessMessages();
  const std::optional<VendaNFe> v =
      ProcuraDocumento(Conn(), CodEmpresaAtual, *tipo, static_cast<int>(convert::ParseInteger(numero)), true);
  if (!v) {
    espera.reset();
    Informacao("Não existe nenhum documento fiscal com este número!");
    FormShow();
    return;
  }
  const std::string pasta = PastaXMLNFeDoc(CodEmpresaAtual, CampoEmpresa(91), v->emissao, true);
  EmailReenvio e;
  if (*tipo == TipoDocumento::kNFe) {
    const std::string ambiente = CampoEmpresa(33);
    if (ambiente != "1 - PRODUÇÃO" && ambiente != "2 - HOMOLOGAÇÃO") {
      espera.reset();
      FormShow();
      return;
    }
    ReenvioNFe r;
    r.cliente = v->nome;
    r.numero = numero;
    r.situacao = v->situacao;
    r.pasta = pasta;
    r.endereco_consulta = EnderecoConsultaNFe();
    const auto k = ChaveDaVenda(Conn(), v->numero_venda);
    auto& arquivos = MD_Comum->FiscNFe1->Configuracoes().Arquivos();
    if (k) {
      r.tem_chave = true;
      r.chave = k->chave;
      r.protocolo = k->protocolo;
      // An authorised one's DANFE under the typed number when that file is
      // missing; then, whatever the state, written again under the number
      // the NF-e itself carries.
      const bool autorizada = v->situacao == "NF" || v->situacao == "NFC";
      // An authorised one's files come back from the database first: the
      // letter's print is made from the NF-e file even when its DANFE is there.
      if (autorizada) registro::RestaurarArquivosXMLNFe(Conn(), v->numero_venda, k->chave, paths::Resolve(pasta));
      // The component is pointed at the document's folder only where a
      // print is made again; otherwise it keeps the folder it had.
      // Missing, the NF-e's file stops the mail here with the loader's error.
      if (autorizada && !Existe(pasta + "NFe" + numero + ".pdf")) {
        arquivos.SetPathSalvar(Localiza(pasta).string());
        RegeraNFe(*v, *k, pasta, numero, false, true);
      }
      r.ultima_seq_cce = UltimaSeqCCe(Conn(), v->numero_venda);
      // The letter's print is made again only when missing, from the
      // letter's event file in the folder.
      if (autorizada && !Existe(pasta + "CCe" + numero + ".pdf") && r.ultima_seq_cce > 0 &&
          Existe(ArquivoCCe(pasta, k->chave, r.ultima_seq_cce))) {
        arquivos.SetPathSalvar(Localiza(pasta).string());
        RegeraCCeDoArquivo(*v, *k, pasta, numero, r.ultima_seq_cce);
      }
    }
    // The editions' certificates go with an authorised one, before its files
    // are restored and its DANFE written again below.
    if (v->situacao == "NF" || v->situacao == "NFC") {
      const std::string edicao = vendas::CampoCustomizacao(1);
      const std::string jx = "C:\\Quinvo\\PDF\\CertConform" + std::to_string(v->numero_nfe) + ".pdf";
      if (edicao == "JX" && Existe(jx)) r.certificado_jx = jx;
      if (ExtraiCampo(1, "|", TextoCustomizacaoMenu) == "Quelvix") r.certificados_quelvix = CertificadosQuelvix(*v, false);
    }
    if (k) {
      registro::RestaurarArquivosXMLNFe(Conn(), v->numero_venda, k->chave, paths::Resolve(pasta));
      // With the NF-e's file the component keeps its files in the
      // document's folder from here on.
      if (Existe(pasta + k->chave + "-NFe.XML")) {
        arquivos.Salvar = true;
        arquivos.SetPathSalvar(Localiza(pasta).string());
        arquivos.PathEvento = Localiza(pasta).string();
      }
      RegeraNFe(*v, *k, pasta, "", false);
      r.pdf_nfe = Existe(pasta + "NFe" + numero + ".pdf");
      r.pdf_cce = Existe(pasta + "CCe" + numero + ".pdf");
      r.xml_can = Existe(pasta + k->chave + "-can.xml");
      r.xml_110111 = Existe(pasta + k->chave + "110111-procEventoNFe.xml");
    }
    e = MontaReenvioNFe(r);
  } else if (*tipo == TipoDocumento::kNFSe) {
    e = MontaReenvioNFSe(v->nome, CodEmpresaAtual, v->numero_nfse);
  } else {
    // The greeting and the receipt's file name the client as registered:
    // the receipt print names its PDF from the client's record.
    std::string cliente;
    if (auto c = registries::sql::First(Conn(), "SELECT Nome FROM CadClientes WHERE CodCliente = ?", {v->numero_cli});
        c && !(*c)[0].IsNull())
      cliente = registries::sql::Text((*c)[0]);
    const std::string pdf = PDFReciboVenda(cliente, v->numero_nf);
    if (!Existe(pdf) && v->numero_nf > 0) {
      Origem = "V";
      sales::prints::ImprimirReciboDaVenda(Conn(), v->numero_venda);
    }
    e = MontaReenvioRecibo(cliente, v->numero_nf, pdf);
  }
  // With a transport row its text becomes the program's, an empty one too.
  const auto transporte = TransporteDaVenda(Conn(), v->numero_venda);
  MostraEmailCliente(v->numero_venda, "Reemissao", e.assunto, e.corpo, e.anexos, transporte ? &*transporte : nullptr);
  FormShow();
}

}  // namespace quinvo::invoicing::operations
