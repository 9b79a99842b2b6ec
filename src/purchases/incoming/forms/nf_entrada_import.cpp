// The fiscal models first: they name members "emit", a word Qt defines.
#include "cte/component/fisc_cte.h"
#include "nfe/component/fisc_nfe.h"

#include "purchases/incoming/forms/nf_entrada_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/periodo_form.h"
#include "core/system/globals.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/data/register_exports.h"
#include "purchases/incoming/forms/nf_entrada_dialogs.h"
#include "purchases/incoming/data/manifestation.h"
#include "purchases/incoming/forms/manifestacao_form.h"
#include "purchases/incoming/forms/nf_entrada_importar_form.h"
#include "purchases/incoming/forms/nf_entrada_menus.h"
#include "core/settings/ini_file.h"
#include "fiscal_module/forms/md_comum.h"
#include "prints/cte/fisc_cte_dacte_rl.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "platform/os/atomic_file.h"
#include "support/forms/enviar_email_form.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "purchases/incoming/forms/nf_entrada_form_internal.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::Trim;

using namespace nf_entrada_internal;

void TNFEntradaForm1::Importar() {
  {
    TNFEntradaMenuImportarForm1 menu(this);
    menu.ShowModal();
    const bool um = menu.RadioButton1->Checked(), varios = menu.RadioButton2->Checked();
    const bool nfe = menu.RadioButton3->Checked(), cte = menu.RadioButton4->Checked();
    const std::string tipo = TipoEscolhido(RadioButton3, RadioButton4, RadioButton5);
    if ((um || varios) && !nfe && !cte) {
      ShowMessage("É necessário informar se deseja importar NFe ou CTe!");
    } else if (um && nfe && (tipo == "FORNECEDOR" || tipo == "CLIENTE")) {
      if (LocalizaParceiro(tipo)) ImportaNFe(tipo, menu.CheckBox1->Checked());
    } else if (um && cte && tipo == "TRANSPORTADORA") {
      if (LocalizaTransportadora()) ImportaCTe();
    } else if (varios && (nfe || cte)) {
      TNFEntradaImportarForm1 importar(this);
      importar.ShowModal();
    }
  }
  CarregareCalcular();
  if (MD) {
    for (db::Query* q : {MD->ZQuery1, MD->ZQuery4}) {
      q->Close();
      q->SQL.Clear();
    }
  }
  for (TRadioButton* r : {RadioButton3, RadioButton4, RadioButton5}) r->SetChecked(false);
}

bool TNFEntradaForm1::LocalizaParceiro(const std::string& tipo) {
  if (tipo == "FORNECEDOR") {
    TNFEntradaLocFornecForm1 busca(this);
    busca.ShowModal();
    return true;
  }
  core::FabricaModulo fabrica = core::FabricaDoModulo("TLocalizarClientesForm1");
  if (!fabrica) {
    ShowMessage("A localização deste parceiro não está disponível nesta versão!");
    return false;
  }
  std::unique_ptr<TForm> f(fabrica(this));
  f->ShowModal();
  return true;
}

void TNFEntradaForm1::ImportaNFe(const std::string& tipo, bool sem_credito_st) {
  if (!MD || !MD->ZQuery1->Active() || MD->ZQuery1->IsEmpty()) {
    ShowMessage(kSemEmitente);
    return;
  }
  ParceiroEntrada p;
  p.tipo = tipo;
  db::Query* q = MD->ZQuery1;
  const db::Value codigo = q->FieldByName(tipo == "FORNECEDOR" ? "CodFornecedor" : "CodCliente")->AsVariant();
  p.codigo = codigo.IsNull() ? 0 : static_cast<int>(codigo.ToInt64());
  p.nome = Trim(q->FieldByName("Nome")->AsString());
  if (tipo == "FORNECEDOR") {
    p.cnpj = q->FieldByName("CNPJ")->AsString();
    p.cpf = q->FieldByName("CPF")->AsString();
  } else {
    p.cnpj = q->FieldByName("CPF_CNPJ")->AsString();
  }
  TOpenDialog od(this, "OpenDialog1");
  od.FileName.clear();
  od.Title = "Selecione a NFE";
  od.DefaultExt = "*.*";
  od.Filter = "Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";
  od.InitialDir = paths::Resolve("C:\\Quinvo").string();
  if (!od.Execute()) return;
  try {
    const NFeEntrada n = LeArquivoNFeEntrada(od.FileName);
    OpcoesEntradaXML o;
    o.sem_credito_st = sem_credito_st;
    o.hoje = Date::Today();
    if (const std::string erro = ConfereNFEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, p); !erro.empty()) {
      ShowMessage(erro);
      return;
    }
    // The billing dialog: short with the invoice's own duplicates, whole to
    // calculate the installments of one without.
    TNFEntradaFaturamentoForm1 faturamento(this);
    faturamento.FormaCurta(!n.duplicatas.empty());
    if (n.duplicatas.empty()) {
      Edit1->SetText(std::to_string(n.nNF));
      Edit3->SetText(number::FixedDecimal(n.vIPI, 2, ','));
      Edit4->SetText(number::FixedDecimal(n.vNF, 2, ','));
      MaskEdit2->SetText(convert::FormatDate(n.dEmi));
      faturamento.NumeroDocFaturamento = std::to_string(n.nNF);
      faturamento.DataBaseFaturamento = n.dEmi;
      faturamento.ValorTotalFaturamento = n.vNF;
    } else {
      MaskEdit2->SetText(convert::FormatDate(o.hoje));
    }
    faturamento.FaturamentoConfirmado = 0;
    faturamento.ShowModal();
    faturamento.Escolha(o);
    for (TEdit* e : {Edit1, Edit3, Edit4}) e->SetText("");
    MaskEdit2->SetText("");
    o.pasta_xml = paths::Resolve(PastaXMLNFe + std::to_string(EmpresaAtual()) + "_XML_Fornecedores");
    const ResultadoEntradaXML r = GravarNFEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, p, o);
    if (!r.erro.empty())
      ShowMessage(r.erro);
    else
      MostraDocumento(n.xml, false);  // the DANFE of the entered document
  } catch (const Exception& e) {  // an unreadable file or a database error
    ShowMessage(e.what());
  }
}

bool TNFEntradaForm1::LocalizaTransportadora() {
  core::FabricaModulo fabrica = core::FabricaDoModulo("TLocalizarTransportadorasForm1");
  if (!fabrica) {
    ShowMessage("A localização deste parceiro não está disponível nesta versão!");
    return false;
  }
  std::unique_ptr<TForm> f(fabrica(this));
  f->ShowModal();
  return true;
}

void TNFEntradaForm1::ImportaCTe() {
  if (!MD || !MD->ZQuery1->Active() || MD->ZQuery1->IsEmpty()) {
    ShowMessage(kSemEmitente);
    return;
  }
  db::Query* q = MD->ZQuery1;
  TransportadoraEntrada t;
  const db::Value codigo = q->FieldByName("CodTransportadora")->AsVariant();
  t.codigo = codigo.IsNull() ? 0 : static_cast<int>(codigo.ToInt64());
  t.nome = Trim(q->FieldByName("Nome")->AsString());
  if (auto* f = q->FindField("CNPJ")) t.cnpj = f->AsString();
  if (auto* f = q->FindField("CPF")) t.cpf = f->AsString();
  TOpenDialog od(this, "OpenDialog1");
  od.FileName.clear();
  od.Title = "Selecione o CTe";
  od.DefaultExt = "*-cte.xml";
  od.Filter = "Arquivos CTe (*-cte.xml)|*-cte.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";
  od.InitialDir = paths::Resolve("C:\\Quinvo").string();
  if (!od.Execute()) return;
  try {
    const CTeEntrada n = LeArquivoCTeEntrada(od.FileName);
    if (n.nCT < 1 || !n.producao) return;  // skipped without a message
    if (const std::string erro = ConfereCTeEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, t); !erro.empty()) {
      ShowMessage(erro);
      return;
    }
    OpcoesEntradaCTe o;
    o.hoje = Date::Today();
    if (!n.duplicatas.empty()) {
      MaskEdit2->SetText(convert::FormatDate(o.hoje));
      TNFEntradaFaturamentoForm1 faturamento(this);
      faturamento.FormaCurta(true);
      faturamento.ShowModal();
      OpcoesEntradaXML escolha;
      faturamento.Escolha(escolha);
      o.conta = escolha.conta;
      o.idpc = escolha.idpc;
      MaskEdit2->SetText("");
    }
    o.pasta_xml = paths::Resolve(PastaXMLNFe + std::to_string(EmpresaAtual()) + "_XML_CTe");
    const ResultadoEntradaCTe r = GravarCTeEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, t, o);
    if (!r.erro.empty())
      ShowMessage(r.erro);
    else
      MostraDocumento(n.xml, true);  // the DACTE of the entered document
  } catch (const Exception& e) {
    ShowMessage(e.what());
  }
}

// ---------------------------------------------------------------- manual entry

}  // namespace quinvo::purchases
