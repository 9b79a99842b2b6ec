// The fiscal models first: they name members "emit", a word Qt defines.
#include "cte/component/fisc_cte.h"

#include "purchases/incoming/forms/nf_entrada_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/periodo_form.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/exception.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/forms/nf_entrada_dialogs.h"
#include "purchases/incoming/data/manifestation.h"
#include "purchases/incoming/forms/manifestacao_form.h"
#include "purchases/incoming/forms/manifestacao_prod_form.h"
#include "purchases/incoming/forms/nf_entrada_importar_form.h"
#include "purchases/incoming/forms/nf_entrada_menus.h"
#include "fiscal_module/forms/md_comum.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "platform/os/atomic_file.h"
#include "support/forms/enviar_email_form.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"
#include "purchases/incoming/forms/nf_entrada_form_internal.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
using text::Trim;

using namespace nf_entrada_internal;

namespace {

constexpr const char* kDataVazia = "__/__/____";

}  // namespace

std::string TNFEntradaForm1::TipoEscolhido(TRadioButton* f, TRadioButton* c, TRadioButton* t) const {
  if (f->Checked()) return "FORNECEDOR";
  if (c->Checked()) return "CLIENTE";
  if (t->Checked()) return "TRANSPORTADORA";
  return {};
}

void TNFEntradaForm1::Localizar() {
  const std::string tipo = TipoEscolhido(RadioButton10, RadioButton11, RadioButton12);
  if (tipo.empty()) {
    ShowMessage(kSemEmitente);
    return;
  }
  Origem = tipo;
  struct Busca {
    const char* tipo;
    const char* classe;
    const char* campo;
  };
  static constexpr Busca kBuscas[] = {
      {"FORNECEDOR", "TNFEntradaLocFornecForm1", "CodFornecedor"},
      {"CLIENTE", "TLocalizarClientesForm1", "CodCliente"},
      {"TRANSPORTADORA", "TLocalizarTransportadorasForm1", "CodTransportadora"},
  };
  for (const auto& b : kBuscas) {
    if (tipo != b.tipo) continue;
    core::FabricaModulo fabrica = core::FabricaDoModulo(b.classe);
    if (!fabrica) {
      ShowMessage("A localização deste parceiro não está disponível nesta versão!");
      return;
    }
    {
      std::unique_ptr<TForm> f(fabrica(this));
      f->ShowModal();
    }
    if (MD && MD->ZQuery1->Active() && !MD->ZQuery1->IsEmpty()) {
      const db::Value v = MD->ZQuery1->FieldByName(b.campo)->AsVariant();
      CodEmitenteNFEntrada = v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
      LabelEmitente->SetCaption(Trim(MD->ZQuery1->FieldByName("Nome")->AsString()));
    } else {
      CodEmitenteNFEntrada = 0;
      LabelEmitente->SetCaption("");
    }
  }
}

void TNFEntradaForm1::TeclaValor(TEdit* e, wchar_t& key) {
  if (auto k = FiltraTeclaValor(key)) {
    key = *k;
    return;
  }
  key = 0;
  ShowMessage(kSomenteNumeros);
  e->SetText("");
}

void TNFEntradaForm1::Seguinte() {
  if (TipoEscolhido(RadioButton10, RadioButton11, RadioButton12).empty() || Trim(LabelEmitente->Caption()).empty()) {
    ShowMessage(kSemEmitente);
    return;
  }
  if (Trim(Edit1->Text()).empty() || MaskEdit1->EditText() == kDataVazia || Trim(Edit4->Text()).empty()) {
    ShowMessage("É necessário preencher o número, data da entrada e o valor da NF!");
    return;
  }
  if (PageControl2->ActivePage() == TabVencimentos) {
    if (MD) {
      QyBancos->Close();
      QyBancos->SQL = "SELECT * FROM CadBancos ORDER BY Banco";
      QyPlano->Close();
      QyPlano->SQL = "SELECT * FROM cadcodplanocontas WHERE (tipo) = :Par0 order by codigo";
      QyPlano->ParamByName("Par0")->SetValue("D");
      try {
        QyBancos->Open();
        QyPlano->Open();
      } catch (const db::DbError& e) {
        ShowMessage(e.what());
      }
    }
    TabFaturar->SetTabVisible(true);
    PageControl2->SetActivePage(TabFaturar);
    TabVencimentos->SetTabVisible(false);
    SpeedButton_Seguinte->SetEnabled(false);
  } else if (PageControl2->ActivePage() == TabDigitar) {
    TabVencimentos->SetTabVisible(true);
    PageControl2->SetActivePage(TabVencimentos);
    TabDigitar->SetTabVisible(false);
    SpeedButton_Voltar->SetEnabled(true);
  }
}

void TNFEntradaForm1::Voltar() {
  if (PageControl2->ActivePage() == TabVencimentos) {
    TabDigitar->SetTabVisible(true);
    PageControl2->SetActivePage(TabDigitar);
    TabVencimentos->SetTabVisible(false);
    SpeedButton_Voltar->SetEnabled(false);
  } else if (PageControl2->ActivePage() == TabFaturar) {
    TabVencimentos->SetTabVisible(true);
    PageControl2->SetActivePage(TabVencimentos);
    TabFaturar->SetTabVisible(false);
    SpeedButton_Seguinte->SetEnabled(true);
  }
}

void TNFEntradaForm1::Calcular() {
  EntradaParcelas e;
  e.numero_nf = Trim(Edit1->Text());
  e.valor_nf = Edit4->Text();
  e.entrada = Edit7->Text();
  e.qtde = Edit6->Text();
  e.segundo_dias = ComboBox2->Text();
  e.intervalo_dias = ComboBox3->Text();
  e.primeiro = MaskEdit2->EditText();
  const ResultadoParcelas r = CalculaParcelas(e);
  if (!r.erro.empty()) {
    ShowMessage(r.erro);
    return;
  }
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    for (int col = 0; col < StringGrid1->ColCount(); ++col) StringGrid1->SetCells(col, row, "");
  StringGrid1->SetRowCount(static_cast<int>(r.linhas.size()) + 1);
  CabecalhoGrade();
  for (size_t i = 0; i < r.linhas.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    StringGrid1->SetCells(1, row, r.linhas[i].parcela);
    StringGrid1->SetCells(2, row, r.linhas[i].numero);
    StringGrid1->SetCells(3, row, r.linhas[i].vencimento);
    StringGrid1->SetCells(4, row, r.linhas[i].valor);
  }
}

void TNFEntradaForm1::LimpaParcelas() {
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    for (int col = 0; col < StringGrid1->ColCount(); ++col) StringGrid1->SetCells(col, row, "");
  Edit6->SetText("");
  ComboBox2->SetText("");
  ComboBox3->SetText("");
  Edit7->SetText("0");
  StringGrid1->SetRowCount(2);
  CabecalhoGrade();
}

LancamentoManual TNFEntradaForm1::LancamentoDigitado() const {
  LancamentoManual l;
  l.empresa = EmpresaAtual();
  l.tipo_emitente = Origem;
  l.cod_emitente = CodEmitenteNFEntrada;
  l.nome = Trim(LabelEmitente->Caption());
  l.numero_nf = Trim(Edit1->Text());
  l.data_entrada = MaskEdit1->EditText();
  l.icms = Edit2->Text();
  l.ipi = Edit3->Text();
  l.valor_nf = Edit4->Text();
  l.vencimento1 = MaskEdit2->EditText();
  l.cfop = DBLookupComboBox2->KeyValue().IsNull() ? std::string() : Trim(DBLookupComboBox2->KeyValue().ToText());
  l.natureza = Edit5->Text();
  l.qtde_parcelas = Edit6->Text();
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    l.grade.push_back({StringGrid1->Cells(1, row), StringGrid1->Cells(2, row), StringGrid1->Cells(3, row),
                       StringGrid1->Cells(4, row)});
  if (RadioButtonLivre->Checked()) {
    l.conta = ContaPagaveis{};
  } else if (RadioButtonBanco->Checked() && !DBLookupComboBox1->KeyValue().IsNull() && QyBancos->Active()) {
    ContaPagaveis c;
    c.NumBanco = static_cast<int>(DBLookupComboBox1->KeyValue().ToInt64());
    if (QyBancos->Locate("NumBanco", DBLookupComboBox1->KeyValue())) {
      c.CodBanco = Trim(QyBancos->FieldByName("CodBanco")->AsString());
      c.Banco = Trim(QyBancos->FieldByName("Banco")->AsString());
    }
    l.conta = c;
  }
  if (!DBLookupComboBox3->KeyValue().IsNull()) l.idpc = static_cast<int>(DBLookupComboBox3->KeyValue().ToInt64());
  l.hoje = Date::Today();
  return l;
}

void TNFEntradaForm1::Gravar() {
  if (!MD) return;
  try {
    const ResultadoManual r = GravarNFEntradaManual(*MD->ZConnection1, LancamentoDigitado());
    if (!r.erro.empty()) {
      ShowMessage(r.erro);
      return;
    }
  } catch (const db::DbError& e) {
    ShowMessage(e.what());
    return;
  }
  ResetaLancamento(false);
  MD->ZQuery1->Close();
  MD->ZQuery1->SQL.Clear();
  AoMostrar();
}

void TNFEntradaForm1::ResetaLancamento(bool manter_plano) {
  TabDigitar->SetTabVisible(true);
  PageControl2->SetActivePage(TabDigitar);
  TabVencimentos->SetTabVisible(false);
  TabFaturar->SetTabVisible(false);
  SpeedButton_Voltar->SetEnabled(false);
  SpeedButton_Seguinte->SetEnabled(true);
  for (TEdit* e : {Edit1, Edit5, Edit6}) e->SetText("");
  for (TEdit* e : {Edit2, Edit3, Edit4}) e->SetText("0,00");
  Edit7->SetText("0");
  ComboBox2->SetText("");
  ComboBox3->SetText("");
  LabelEmitente->SetCaption("");
  MaskEdit1->SetText("");
  MaskEdit2->SetText("");
  for (TRadioButton* r : {RadioButton10, RadioButton11, RadioButton12, RadioButtonDuplicata, RadioButtonBoleto,
                          RadioButtonVista, RadioButtonDeposito, RadioButtonBanco, RadioButtonLivre})
    r->SetChecked(false);
  DBLookupComboBox1->SetKeyValue(db::Value());
  DBLookupComboBox2->SetKeyValue(db::Value());
  if (!manter_plano) DBLookupComboBox3->SetKeyValue(db::Value());
  CodEmitenteNFEntrada = 0;
  LimpaParcelas();
}

}  // namespace quinvo::purchases
