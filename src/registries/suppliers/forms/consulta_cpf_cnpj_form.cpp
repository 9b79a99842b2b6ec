/*
 * Builds the query dialog and runs its two steps, both working on the registry screen in
 * CadFornecedoresForm1. Consultar reads the document and the state from that screen, sets up the
 * shared NF-e component, runs the web service and lists the answer in Memo1. Only an answer with a
 * name is kept in registros_, which also enables SpeedButton2. AtualizarCadastro then writes the
 * first kept record to the database and moves the registry screen to that supplier. The registry
 * form must therefore exist before either button is used.
 */
#include "registries/suppliers/forms/consulta_cpf_cnpj_form.h"

#include "core/audit/audit_log.h"
#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/base/text.h"
#include "registries/consultation/data/taxpayer_consultation.h"
#include "registries/suppliers/data/cad_fornecedores_crud.h"
#include "registries/suppliers/forms/cad_fornecedores_form.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);
// The edit text of a mask box with nothing typed. It must match the masks of the registry screen
// character for character, or an empty box would count as filled. A partly typed document differs
// from it and so counts as filled too.
constexpr const char* kCPFVazio = "___.___.___-__";
constexpr const char* kCNPJVazio = "__.___.___/____-__";

// The program's NF-e component, set up from the company in use.
nfe::TFiscNFe* ComponentePadrao() {
  // Null means that the fiscal data module does not exist yet; Consultar turns that into an
  // exception. Otherwise the component still belongs to MD_Comum and the caller only borrows it.
  if (!MD_Comum) return nullptr;
  MD_Comum->ConfiguraGeralFiscNFe();
  return MD_Comum->FiscNFe1;
}

}  // namespace

TCadFornecedoresConsultaCPFCNPJForm1::TCadFornecedoresConsultaCPFCNPJForm1(TComponent* owner)
    : TForm(owner, "CadFornecedoresConsultaCPFCNPJForm1", "Consultar CPF/CNPJ") {
  SetGlobal(CadFornecedoresConsultaCPFCNPJForm1);
  CadFornecedoresConsultaCPFCNPJForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(560, 460);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Consultar CPF/CNPJ", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  Label1 = new TLabel(this, "Label1", corpo);
  Label1->SetBounds(8, 6, 540, 32);
  Label1->SetWordWrap(true);
  Label1->SetCaption(
      "Funciona plenamente para consultas na Sefaz/SP. Para outras UFs não está disponível ou existem problemas.");
  Memo1 = new TMemo(this, "Memo1", corpo);
  Memo1->SetBounds(8, 42, 540, 330);
  Memo1->SetReadOnly(true);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetCaption("Consultar");
  SpeedButton1->SetBounds(150, 384, 120, 30);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", corpo);
  SpeedButton2->SetCaption("Atualizar Cadastro");
  SpeedButton2->SetBounds(290, 384, 120, 30);
  SpeedButton1->OnClick = [this](TObject*) { Consultar(); };
  SpeedButton2->OnClick = [this](TObject*) { AtualizarCadastro(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // The form can be shown again after an earlier query, so each showing drops the old answer and
  // disables the update until a new query succeeds.
  OnShow = [this](TObject*) {
    SpeedButton2->SetEnabled(false);
    Memo1->Clear();
    registros_.clear();
  };
  Created();
}

void TCadFornecedoresConsultaCPFCNPJForm1::Consultar() {
  TCadFornecedoresForm1& cad = *CadFornecedoresForm1;
  const bool cpf = cad.MaskEdit1->EditText() != kCPFVazio, cnpj = cad.MaskEdit2->EditText() != kCNPJVazio;
  if (!cpf && !cnpj) {
    ShowMessage("É necessário preencher o CPF ou CNPJ");
    return;
  }
  if (cad.Edit3->Text().empty()) {
    ShowMessage("É necessário preencher a UF");
    return;
  }
  // Dropped before the call, so a query that throws or finds nothing cannot leave an earlier
  // taxpayer ready to be stored.
  SpeedButton2->SetEnabled(false);
  registros_.clear();
  nfe::TFiscNFe* nfe = ComponentePadrao();
  if (!nfe) throw Exception("O componente da NF-e não está disponível.");
  // Field 87 of the company settings chooses the source of the certificate: empty or "2" opens the
  // selection through SSL(), while another value, such as "1", takes the password and serial
  // number from fields 88 and 89.
  const std::string tipo_cert = ExtraiCampo(87, "|", TextoEmpresa);
  if (!tipo_cert.empty() && tipo_cert != "2") {
    // The password leaves the settings text only for the certificate.
    nfe->Configuracoes().Certificados().SetSenha(ExtraiCampo(88, "|", TextoEmpresa));
    nfe->Configuracoes().Certificados().SetNumeroSerie(ExtraiCampo(89, "|", TextoEmpresa));
  } else {
    nfe->SSL().SelecionarCertificado();
  }
  nfe::TNFeConsultaCadastro& c = nfe->WebServices().ConsultaCadastro;
  if (cpf) c.SetCPF(RemoveCaracteresEspeciais(cad.MaskEdit1->Text()));
  if (cnpj) c.SetCNPJ(RemoveCaracteresEspeciais(cad.MaskEdit2->Text()));
  c.UF = cad.Edit3->Text();
  c.Executar();
  // Without a record nothing is listed and the update stays disabled.
  if (c.RetConsCad.InfCad.empty()) return;
  const nfe::TInfCadCollectionItem& r = c.RetConsCad.InfCad.front();
  for (const std::string& linha : LinhasConsultaCadastro(r, c.RetConsCad.xMotivo)) Memo1->Lines().Add(linha);
  // A record without a name may still carry a reason worth reading, so its lines are already in
  // the memo, but it must not overwrite a supplier.
  if (text::Trim(r.xNome).empty()) return;
  registros_ = c.RetConsCad.InfCad;
  SpeedButton2->SetEnabled(true);
}

// Stores the first record, the same one that Consultar listed. A document box left empty on the
// registry screen leaves its field of doc unset.
void TCadFornecedoresConsultaCPFCNPJForm1::AtualizarCadastro() {
  if (registros_.empty()) return;
  TCadFornecedoresForm1& cad = *CadFornecedoresForm1;
  DocumentoConsultado doc;
  if (cad.MaskEdit1->EditText() != kCPFVazio) doc.CPF = cad.MaskEdit1->Text();
  if (cad.MaskEdit2->EditText() != kCNPJVazio) doc.CNPJ = cad.MaskEdit2->Text();
  // The log entries carry the caption of the registry screen, not of this dialog.
  // AtualizaFornecedorConsultado supplies the operation text through the callback.
  const std::string modulo = cad.Caption();
  CodFornecedorAtual = AtualizaFornecedorConsultado(*MD->ZConnection1, doc, registros_.front(),
                                                    [&](const std::string& operacao) {
                                                      GravaLogOperacao(modulo, operacao, UsuarioLogado,
                                                                       text::UpperAscii(NomeComputador()));
                                                    });
  db::Query& t = *cad.ZTbCadFornecedores;
  // The open result predates the write, so it is read again before the supplier is located.
  // ExibirFornecedor comes last because it shows the current row.
  t.Close();
  t.Open();
  t.Locate("CodFornecedor", db::Value(CodFornecedorAtual));
  CadFornecedoresCrud::ExibirFornecedor();
  Close();
}

}  // namespace quinvo::registries
