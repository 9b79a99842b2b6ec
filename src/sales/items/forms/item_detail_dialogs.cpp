#include "sales/items/forms/item_detail_dialogs.h"

#include "core/system/globals.h"
#include "platform/base/decimal_number.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "sales/items/item_split.h"

namespace quinvo::sales {

using namespace quinvo::ui;

TVendasUnidTribForm1::TVendasUnidTribForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasUnidTribForm1", "Unidade Tributável", 420, 140) {
  SetGlobal(VendasUnidTribForm1);
  Label1 = Rotulo("Label1", "Unid. Tributária", 16, 14, 110);
  Edit1 = Caixa("Edit1", 16, 32, 110);
  Label2 = Rotulo("Label2", "Qtde. Tributária", 136, 14, 130);
  Edit2 = Caixa("Edit2", 136, 32, 130);
  Label3 = Rotulo("Label3", "VL. Unit. Tributária", 276, 14, 130);
  Edit3 = Caixa("Edit3", 276, 32, 130);
  Edit2->OnKeyPress = FiltroValorNumerico;
  Edit3->OnKeyPress = FiltroValorNumerico;
  Edit1->OnExit = [this](TObject*) {
    UnidadeKG = text::Trim(Edit1->Text()) == "KG";
    if (!UnidadeKG) {
      Edit2->SetText(DecimalNumber::FromDouble(Quantidade).ToString());
      Edit3->SetText(DecimalNumber::FromDouble(ValorUnitItem).Format(2));
    }
  };
  Edit2->OnExit = [this](TObject*) {
    if (!UnidadeKG || Edit2->Text().empty()) return;
    auto q = DecimalNumber::TryParse(text::Trim(Edit2->Text()));
    const DecimalNumber divisor = q && !q->IsZero() ? *q : DecimalNumber(1);
    Edit3->SetText(DecimalNumber::Divide(DecimalNumber::FromDouble(ValorTotalItem), divisor).Format(6));
  };
  Created();
}
TVendasUnidTribForm1::~TVendasUnidTribForm1() = default;

const std::vector<std::string>& ListaAtividadesSN() {
  static const std::vector<std::string> l = {
      "01-REVENDA DE MERCADORIAS, VENDA DE MERCADORIAS INDUSTRIALIZADAS PELO CONTRIBUINTE - ANEXO I.",
      "02-OPERAÇÕES COM OS DEMAIS BENS MATERIAIS, SEM INCIDÊNCIA DE ICMS – ANEXO I.",
      "03-VENDA DE MERCADORIAS INDUSTRIALIZADAS PELO CONTRIBUINTE, COM INDUSTRIALIZAÇÃO INCENTIVADA NA ZONA FRANCA "
      "DE MANAUS - ANEXO II.",
      "04-OPERAÇÕES COM OS DEMAIS BENS MATERIAIS, COM INDUSTRIALIZAÇÃO INCENTIVADA NA ZONA FRANCA DE MANAUS, SEM "
      "INCIDÊNCIA DE ICMS - ANEXO II.",
      "90-OPERAÇÕES NÃO TRIBUTÁVEIS.",
  };
  return l;
}

TVendasItensCodigoAtividadeSNForm1::TVendasItensCodigoAtividadeSNForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasItensCodigoAtividadeSNForm1", "Atividade no Simples Nacional", 640, 140) {
  SetGlobal(VendasItensCodigoAtividadeSNForm1);
  Label1 = Rotulo("Label1", "Código de Atividade", 16, 14, 600);
  ComboBox1 = Lista("ComboBox1", 16, 32, 604);
  ComboBox1->SetCharCase(TEditCharCase::ecUpperCase);
  ComboBox1->SetDropDownCount(5);
  for (const std::string& e : ListaAtividadesSN()) ComboBox1->Items().Add(e);
  CheckBox1->SetVisible(true);
  BitBtn_OK = BitBtn1;
  PodeConfirmar = [this] {
    if (ComboBox1->ItemIndex() >= 0 || !ComboBox1->Text().empty()) return true;
    ShowMessage(kInformeAtividadeSN);
    ComboBox1->SetFocus();
    return false;
  };
  Created();
}
TVendasItensCodigoAtividadeSNForm1::~TVendasItensCodigoAtividadeSNForm1() = default;

TVendascBenefForm1::TVendascBenefForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendascBenefForm1", "Código de Benefício Fiscal (cBenef)", 400, 140) {
  SetGlobal(VendascBenefForm1);
  Label1 = Rotulo("Label1", "Cód. Benef. Fiscal na UF", 16, 14, 180);
  Edit1 = Caixa("Edit1", 16, 32, 180);
  Edit1->SetMaxLength(8);
  Label2 = Rotulo("Label2", "Exceto p/ CST", 206, 14, 170);
  Edit2 = Caixa("Edit2", 206, 32, 100);
  Edit2->SetNumbersOnly(true);
  CheckBox1->SetVisible(true);
  AoMostrar = [this] {
    Label2->SetCaption(CRTEmpresa == 1 ? "Exceto p/ CSOSN" : "Exceto p/ CST");
    Edit2->SetText("");
  };
  Created();
}
TVendascBenefForm1::~TVendascBenefForm1() = default;

TVendasSelecCESTForm1::TVendasSelecCESTForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasSelecCESTForm1", "Seleciona CEST", 300, 140) {
  SetGlobal(VendasSelecCESTForm1);
  Label1 = Rotulo("Label1", "Código CEST", 16, 14, 260);
  DBLookupComboBox1 = Lista("DBLookupComboBox1", 16, 32, 266);
  DBLookupComboBox1->SetStyle(TComboBoxStyle::csDropDownList);
  Created();
}
TVendasSelecCESTForm1::~TVendasSelecCESTForm1() = default;

TVendasDFeReferenciadoForm1::TVendasDFeReferenciadoForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasDFeReferenciadoForm1", "Nº NFe e CHAVE DE ACESSO referenciada | NF DEVOLUÇÃO", 560,
                    140) {
  SetGlobal(VendasDFeReferenciadoForm1);
  Label1 = Rotulo("Label1", "Chave da NFe Original", 16, 14, 380);
  Edit1 = Caixa("Edit1", 16, 32, 380);
  Edit1->SetNumbersOnly(true);
  Edit1->SetMaxLength(44);
  Label2 = Rotulo("Label2", "Número do Item do Pedido", 406, 14, 140);
  Edit2 = Caixa("Edit2", 406, 32, 140);
  Edit2->SetNumbersOnly(true);
  Created();
}
TVendasDFeReferenciadoForm1::~TVendasDFeReferenciadoForm1() = default;

TVendasInfAdProdForm1::TVendasInfAdProdForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasInfAdProdForm1", "Informações Adicionais do Produto", 620, 190) {
  SetGlobal(VendasInfAdProdForm1);
  Label1 = Rotulo("Label1", "N° Pedido de Compra", 16, 14, 180);
  Edit1 = Caixa("Edit1", 16, 32, 180);
  Label2 = Rotulo("Label2", "Item do Pedido de Compra", 206, 14, 180);
  Edit2 = Caixa("Edit2", 206, 32, 180);
  Label3 = Rotulo("Label3", "Inf. Adicionais do Produto", 16, 66, 590);
  Edit3 = Caixa("Edit3", 16, 84, 590);
  for (TEdit* e : {Edit1, Edit2, Edit3}) e->SetMaxLength(500);
  Created();
}
TVendasInfAdProdForm1::~TVendasInfAdProdForm1() = default;

TVendasDivItemForm1::TVendasDivItemForm1(TComponent* owner)
    : TDialogoVenda(owner, "VendasDivItemForm1", "Dividir Item", 320, 140) {
  SetGlobal(VendasDivItemForm1);
  Label1 = Rotulo("Label1", "Quantidade Atual", 16, 14, 140);
  Edit1 = Caixa("Edit1", 16, 32, 140);
  Edit1->SetReadOnly(true);
  Label2 = Rotulo("Label2", "Quantidade à Dividir", 166, 14, 140);
  Edit2 = Caixa("Edit2", 166, 32, 140);
  Edit2->OnKeyPress = SeparadorDecimal;
  auto numero = [](const std::string& t) {
    auto v = DecimalNumber::TryParse(text::Trim(t));
    return v ? *v : DecimalNumber();
  };
  PodeConfirmar = [this, numero] {
    if (numero(Edit1->Text()) > numero(Edit2->Text())) return true;
    Edit2->SetText("");
    ShowMessage(kQuantidadeDividirInvalida);
    return false;
  };
  AoMostrar = [this] {
    Edit1->SetText(DecimalNumber::FromDouble(QuantidadeAtual).ToString());
    Edit2->SetText("");
    Edit2->SetFocus();
  };
  Created();
}
TVendasDivItemForm1::~TVendasDivItemForm1() = default;

}  // namespace quinvo::sales
