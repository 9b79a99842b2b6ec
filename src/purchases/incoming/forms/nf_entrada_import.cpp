// The fiscal models first: they name members "emit", a word Qt defines.
#include "cte/component/fisc_cte.h"
#include "nfe/component/fisc_nfe.h"

#include "purchases/incoming/forms/nf_entrada_form.h"

#include "core/data/md.h"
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

namespace {

// Before an XML import: the chart of accounts of kind "D", by code, into
// MD's ZQuery4, the selection the billing dialog shows.
void SelecionaPlanoDespesas() {
  // The query belongs to the shared data module, so the text left by an earlier user is dropped
  // first. SpeedButton3Click closes and empties it again once the import is over.
  db::Query* plano = MD->ZQuery4;
  plano->Close();
  plano->SQL.Clear();
  // The lines are joined into one statement. CODDESC glues code and description with no separator,
  // so code "12" with "ENERGIA" gives "12ENERGIA".
  for (const char* l : {"SELECT IDPC, CODIGO, DESCRICAO, CODIGO || DESCRICAO AS CODDESC, TIPO", "FROM cadcodplanocontas",
                        "WHERE", "tipo = :Par0", "order by codigo"})
    plano->SQL.Add(l);
  // The parameter belongs to the statement text, so it is bound after the lines are added and
  // before the query opens.
  plano->ParamByName("Par0")->SetValue("D");
  plano->Open();
}

// The partner the lookup left as the current row of MD's ZQuery1; a closed
// or empty query leaves it blank (code 0).
db::Value CampoEscolhido(const char* campo) {
  db::Query* q = MD ? MD->ZQuery1 : nullptr;
  // The order matters: the pointer is tested before it is used, and the row is looked at only once
  // the query is known to be open.
  if (!q || !q->Active() || q->IsEmpty()) return {};
  // The partner kinds are read through different column names, so a column absent from the current
  // lookup yields a null value instead of an error.
  db::Field* f = q->FindField(campo);
  return f ? f->AsVariant() : db::Value();
}

std::string TextoEscolhido(const char* campo) {
  const db::Value v = CampoEscolhido(campo);
  return v.IsNull() ? std::string() : Trim(v.ToText());
}

// A null turns into 0, the same value CodEmitenteNFEntrada uses for "no partner".
int CodigoEscolhido(const char* campo) {
  const db::Value v = CampoEscolhido(campo);
  return v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
}

}  // namespace

// Runs the menu, then the partner lookup and one import, or the window for several files. A
// cancelled file choice counts as success, so the refresh and the clearing at the end still run;
// after a refusal they don't.
void TNFEntradaForm1::SpeedButton3Click(TObject*) {
  std::unique_ptr<TNFEntradaMenuImportarForm1> menu = std::make_unique<TNFEntradaMenuImportarForm1>(this);
  menu->ShowModal();
  const bool um = menu->RadioButton1->Checked(), varios = menu->RadioButton2->Checked();
  const bool nfe = menu->RadioButton3->Checked(), cte = menu->RadioButton4->Checked();
  // Only a choice of one or several files demands a document kind. With neither checked, no import
  // branch is entered and the method goes straight to the refresh.
  if ((um || varios) && !nfe && !cte) {
    ShowMessage("É necessário informar se deseja importar NFe ou CTe!");
    Abort();
  }
  const std::string tipo = TipoEscolhido(RadioButton3, RadioButton4, RadioButton5);
  if (um) {
    // Must come before the import: ImportaNFe and ImportaCTe read the partner from the row this
    // lookup leaves in MD's ZQuery1.
    LocalizaParceiro(tipo);
    // A refusal ends the whole action: none of the steps below runs.
    if (nfe && (tipo == "FORNECEDOR" || tipo == "CLIENTE")) {
      if (!ImportaNFe(tipo, menu->CheckBox1->Checked())) Abort();
    } else if (cte && tipo == "TRANSPORTADORA") {
      if (!ImportaCTe()) Abort();
    }
  } else if (varios && (nfe || cte)) {
    TNFEntradaImportarForm1 importar(this);
    importar.ShowModal();
  }
  CarregareCalcular();
  menu.reset();
  if (MD)
    for (db::Query* q : {MD->ZQuery1, MD->ZQuery4}) {
      // With ZQuery1 closed, CampoEscolhido returns blanks, so the partner of this import can't be
      // picked up by the next one.
      q->Close();
      q->SQL.Clear();
    }
  for (TRadioButton* r : {RadioButton3, RadioButton4, RadioButton5}) r->SetChecked(false);
}

// Gathers the partner, the file, the check and the billing choices before anything is written.
// True also covers a missing data module and a cancelled file dialog; false means a refusal
// already shown to the user.
bool TNFEntradaForm1::ImportaNFe(const std::string& tipo, bool sem_credito_st) {
  if (!MD) return true;
  ParceiroEntrada p;
  p.tipo = tipo;
  // Whatever is not "FORNECEDOR" is read as a customer, which holds because the caller lets only
  // these two kinds through.
  p.codigo = CodigoEscolhido(tipo == "FORNECEDOR" ? "CodFornecedor" : "CodCliente");
  CodEmitenteNFEntrada = p.codigo;
  p.nome = TextoEscolhido("Nome");
  if (tipo == "FORNECEDOR") {
    p.cnpj = TextoEscolhido("CNPJ");
    p.cpf = TextoEscolhido("CPF");
  } else {
    // Customers keep both kinds of number in one column, so a CPF also travels in p.cnpj and p.cpf
    // is left unset.
    p.cnpj = TextoEscolhido("CPF_CNPJ");
  }
  // The billing dialog is made before the file is chosen and freed after
  // the import.
  SelecionaPlanoDespesas();
  TNFEntradaFaturamentoForm1 faturamento(this);
  faturamento.FaturamentoConfirmado = 0;
  TOpenDialog od(this, "OpenDialog1");
  od.FileName.clear();
  od.Title = "Selecione a NFE";
  od.DefaultExt = "*.*";
  od.Filter = "Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";
  od.InitialDir = paths::Resolve("C:\\Quinvo").string();
  if (!od.Execute()) return true;
  // A file the reader cannot take ends here with its message.
  const NFeEntrada n = LeArquivoNFeEntrada(od.FileName);
  OpcoesEntradaXML o;
  o.sem_credito_st = sem_credito_st;
  o.hoje = Date::Today();
  // Shows the reason, resets the partner choice and returns false, so a caller can refuse in one
  // statement. The reset is done here because the Abort that follows skips the one at the end of
  // SpeedButton3Click.
  const auto recusa = [this](const std::string& erro) {
    ShowMessage(erro);
    RadioButton3->SetChecked(false);
    RadioButton4->SetChecked(false);
    FormShow(this);
    return false;
  };
  // An empty text means accepted. Checking here spares the user the billing dialog for an invoice
  // that would be refused.
  if (const std::string erro = ConfereNFEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, p); !erro.empty())
    return recusa(erro);
  if (!n.duplicatas.empty()) {
    // The invoice's own duplicates: the short dialog only takes the account.
    MaskEdit2->SetText(convert::FormatDate(o.hoje));
    faturamento.FormaCurta(true);
    faturamento.ShowModal();
    faturamento.BitBtnVoltar->SetVisible(true);
    faturamento.Escolha(o);
  } else {
    // Without duplicates the user calculates the installments.
    Edit1->SetText(std::to_string(n.nNF));
    Edit3->SetText(number::FixedDecimal(n.vIPI, 2, ','));
    Edit4->SetText(number::FixedDecimal(n.vNF, 2, ','));
    MaskEdit2->SetText(convert::FormatDate(n.dEmi));
    // These globals hand number, base date and total to the billing step, so they are set before
    // the dialog is shown.
    NumeroDocFaturamento = std::to_string(n.nNF);
    DataBaseFaturamento = n.dEmi;
    ValorTotalFaturamento = n.vNF;
    faturamento.FaturamentoConfirmado = 0;
    faturamento.FormaCurta(false);
    faturamento.ShowModal();
    faturamento.Escolha(o);
    // The boxes belong to the manual entry and were only borrowed for the calculation, so they are
    // emptied again.
    for (TEdit* e : {Edit1, Edit3, Edit4}) e->SetText("");
    MaskEdit2->Clear();
  }
  // The company number is appended directly to PastaXMLNFe: company 3 gives that path followed by
  // "3_XML_Fornecedores".
  o.pasta_xml = paths::Resolve(PastaXMLNFe + std::to_string(EmpresaAtual()) + "_XML_Fornecedores");
  const ResultadoEntradaXML r = GravarNFEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, p, o);
  // Printing waits for this test, so a document whose recording failed is not printed.
  if (!r.erro.empty()) return recusa(r.erro);
  ImprimeNFeEntrada(n.xml);
  return true;
}

// Same course as ImportaNFe for a carrier's document, except that the chart of accounts and the
// billing dialog are prepared only when the file has duplicates.
bool TNFEntradaForm1::ImportaCTe() {
  if (!MD) return true;
  TransportadoraEntrada t;
  t.codigo = CodigoEscolhido("CodTransportadora");
  CodEmitenteNFEntrada = t.codigo;
  t.nome = TextoEscolhido("Nome");
  t.cnpj = TextoEscolhido("CNPJ");
  t.cpf = TextoEscolhido("CPF");
  TOpenDialog od(this, "OpenDialog1");
  od.FileName.clear();
  od.Title = "Selecione o CTe";
  od.DefaultExt = "*-cte.xml";
  od.Filter = "Arquivos CTe (*-cte.xml)|*-cte.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";
  od.InitialDir = paths::Resolve("C:\\Quinvo").string();
  if (!od.Execute()) return true;
  const CTeEntrada n = LeArquivoCTeEntrada(od.FileName);
  if (n.nCT < 1 || !n.producao) return true;  // skipped without a message
  const auto recusa = [this](const std::string& erro) {
    ShowMessage(erro);
    RadioButton3->SetChecked(false);
    RadioButton4->SetChecked(false);
    return false;
  };
  if (const std::string erro = ConfereCTeEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, t); !erro.empty())
    return recusa(erro);
  OpcoesEntradaCTe o;
  o.hoje = Date::Today();
  if (!n.duplicatas.empty()) {
    MaskEdit2->SetText(convert::FormatDate(o.hoje));
    SelecionaPlanoDespesas();
    TNFEntradaFaturamentoForm1 faturamento(this);
    faturamento.BitBtnVoltar->SetVisible(false);
    faturamento.ShowModal();
    faturamento.BitBtnVoltar->SetVisible(true);
    // The dialog fills the NF-e options, so a temporary set receives them and only the account and
    // the plan entry are carried over. Without duplicates both keep their defaults.
    OpcoesEntradaXML escolha;
    faturamento.Escolha(escolha);
    o.conta = escolha.conta;
    o.idpc = escolha.idpc;
  }
  o.pasta_xml = paths::Resolve(PastaXMLNFe + std::to_string(EmpresaAtual()) + "_XML_CTe");
  const ResultadoEntradaCTe r = GravarCTeEntradaXML(*MD->ZConnection1, EmpresaAtual(), n, t, o);
  if (!r.erro.empty()) return recusa(r.erro);
  ImprimeCTeEntrada(n.xml);
  return true;
}

// ---------------------------------------------------------------- manual entry

}  // namespace quinvo::purchases
