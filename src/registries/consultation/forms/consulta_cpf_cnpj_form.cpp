/*
 * Runs a taxpayer-registry query from a modal-style form and copies the first record of the answer
 * into a client or a carrier. The base form holds the query, the answer box and the update button,
 * while the derived forms supply only their name, their global pointer and the store routine
 * through Grava. A query leaves its answer inside the NF-e component, and the update reads it from
 * there, so the component has to stay alive between the two clicks. The update button is enabled
 * only after an answer whose first record has a name.
 */
#include "registries/consultation/forms/consulta_cpf_cnpj_form.h"

#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "registries/common/form_boxes.h"
#include "registries/common/registry_window.h"

namespace quinvo::registries {

using namespace quinvo::ui;

// Builds the controls and assigns the handlers, but does not call Created(): the derived
// constructors do so last, once their global pointer is set and OnCreate is in place.
TConsultaCPFCNPJForm::TConsultaCPFCNPJForm(TComponent* owner, std::string_view name, db::Connection& conn,
                                           DocumentoConsultado doc, std::string uf, AuditoriaConsulta auditoria)
    : TForm(owner, name, "Consultar CPF/CNPJ"),
      conn_(conn),
      doc_(std::move(doc)),
      auditoria_(std::move(auditoria)),
      uf_(std::move(uf)) {
  core::TitleBar bar = JanelaRegistro(this, 560, 480, "   Consultar CPF/CNPJ", false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  Label1 = new TLabel(this, "Label1", corpo);
  Label1->SetBounds(8, 6, 540, 32);
  Label1->SetCaption(
      "Funciona plenamente para consultas na Sefaz/SP. Para outras UFs não está disponível ou existem problemas.");
  Memo1 = new TMemo(this, "Memo1", corpo);
  Memo1->SetBounds(8, 40, 542, 350);
  Memo1->SetReadOnly(true);
  CaixasFormulario c(this, "LabelCons");
  SpeedButton1 = c.Botao("SpeedButton1", corpo, "Consultar", 8, 398, 160);
  SpeedButton2 = c.Botao("SpeedButton2", corpo, "Atualizar Cadastro", 176, 398, 160);
  SpeedButton1->OnClick = [this](TObject*) { Consultar(); };
  SpeedButton2->OnClick = [this](TObject*) { Atualizar(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // Each showing starts with an empty answer box and nothing to copy.
  OnShow = [this](TObject*) {
    SpeedButton2->SetEnabled(false);
    Memo1->Clear();
  };
}

void TConsultaCPFCNPJForm::Consultar() {
  if (doc_.CPF.empty() && doc_.CNPJ.empty()) {
    ShowMessage("É necessário preencher o CPF ou CNPJ");
    return;
  }
  if (text::Trim(uf_).empty()) {
    ShowMessage("É necessário preencher a UF");
    return;
  }
  // Switched off before the steps that can throw, so a failed query does not leave the button
  // enabled by an earlier answer.
  SpeedButton2->SetEnabled(false);
  // The component is fetched on each click, and a null result is refused like a missing function.
  // The pointer is kept in nfe_ because Atualizar reads the answer through it.
  if (!ComponenteNFe || !(nfe_ = ComponenteNFe())) throw Exception("O componente da NF-e não está disponível.");
  // The certificate: the company's, by its serial and password, unless the
  // settings leave the choice to the user ("2" or none).
  const std::string modo = ExtraiCampo(87, "|", TextoEmpresa);
  // With "1" in field 87 the password and serial come from fields 88 and 89; with "2" or an empty
  // field the selection is opened instead.
  if (!modo.empty() && modo != "2") {
    nfe_->Configuracoes().Certificados().SetSenha(ExtraiCampo(88, "|", TextoEmpresa));
    nfe_->Configuracoes().Certificados().SetNumeroSerie(ExtraiCampo(89, "|", TextoEmpresa));
  } else {
    nfe_->SSL().SelecionarCertificado();
  }
  auto& servico = nfe_->WebServices().ConsultaCadastro;
  // The service gets the document without punctuation, 11.222.333/0001-81 as 11222333000181, while
  // doc_ keeps it for matching and storing in the registry.
  if (!doc_.CPF.empty()) servico.SetCPF(RemoveCaracteresEspeciais(doc_.CPF));
  if (!doc_.CNPJ.empty()) servico.SetCNPJ(RemoveCaracteresEspeciais(doc_.CNPJ));
  servico.UF = uf_;
  servico.Executar();
  const auto& registros = servico.RetConsCad.InfCad;
  if (registros.empty()) return;
  auto linhas = LinhasConsultaCadastro(registros[0], servico.xMotivo);
  // Answers accumulate: new lines go after the present text, with a line break only when there is
  // text before them.
  std::string texto = Memo1->Text();
  for (const auto& l : linhas) texto += (texto.empty() ? "" : "\n") + l;
  Memo1->SetText(texto);
  // A record without a name shows just the reason, and copying it would blank the registry's name.
  if (text::Trim(registros[0].xNome).empty()) return;
  SpeedButton2->SetEnabled(true);
}

// Stores the first record of the last answer. If Grava throws, atualizado_ keeps its value and
// Close is not reached.
void TConsultaCPFCNPJForm::Atualizar() {
  if (!nfe_) return;
  const auto& registros = nfe_->WebServices().ConsultaCadastro.RetConsCad.InfCad;
  if (registros.empty()) return;
  atualizado_ = Grava(registros[0]);
  Close();
}

TCadClientesConsultaCPFCNPJForm1::TCadClientesConsultaCPFCNPJForm1(TComponent* owner, db::Connection& conn,
                                                                   DocumentoConsultado doc, std::string uf,
                                                                   AuditoriaConsulta auditoria)
    : TConsultaCPFCNPJForm(owner, "CadClientesConsultaCPFCNPJForm1", conn, std::move(doc), std::move(uf),
                           std::move(auditoria)) {
  CadClientesConsultaCPFCNPJForm1 = this;
  SetGlobal(CadClientesConsultaCPFCNPJForm1);
  Created();
}

// The returned code, of an updated or a new client, becomes CodigoAtualizado().
int TCadClientesConsultaCPFCNPJForm1::Grava(const nfe::TInfCadCollectionItem& registro) {
  return AtualizaClienteConsultado(conn_, doc_, registro, auditoria_);
}

TCadTransportadorasConsultaCPFCNPJForm1::TCadTransportadorasConsultaCPFCNPJForm1(TComponent* owner,
                                                                                 db::Connection& conn,
                                                                                 DocumentoConsultado doc,
                                                                                 std::string uf,
                                                                                 AuditoriaConsulta auditoria)
    : TConsultaCPFCNPJForm(owner, "CadTransportadorasConsultaCPFCNPJForm1", conn, std::move(doc), std::move(uf),
                           std::move(auditoria)) {
  CadTransportadorasConsultaCPFCNPJForm1 = this;
  SetGlobal(CadTransportadorasConsultaCPFCNPJForm1);
  Created();
}

int TCadTransportadorasConsultaCPFCNPJForm1::Grava(const nfe::TInfCadCollectionItem& registro) {
  return AtualizaTransportadoraConsultada(conn_, doc_, registro, auditoria_);
}

}  // namespace quinvo::registries
