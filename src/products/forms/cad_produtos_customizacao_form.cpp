#include "products/forms/cad_produtos_customizacao_form.h"

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "platform/ui/dialogs.h"
#include "core/upgrades/upgrade_steps.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "products/settings.h"

namespace quinvo::products {

using namespace quinvo::ui;

namespace {

constexpr const char* kAviso =
    "A T E N Ç Ã O!!!\r\rÉ necessário que todos os usuários fechem o Sistema QUINV.\r\rApós TODOS fecharem o "
    "Sistema QUINV, cliquem em OK para continuar.";

struct Ajuste {
  const char* rotulo;
  const char* coluna;
  std::vector<const char*> valores;
};
const std::vector<const char*> kSimNao = {"Sim", "Não"};
const std::vector<const char*> kIVA = {"Sim - Preço Compra", "Sim - Markup", "Não"};
const Ajuste kAjustes[] = {
    {"Auto preencher o código do produto", "AutoPreencheCodProduto", kSimNao},
    {"Utilizar IVA para o Marckup Atacado", "UsarIVAAtacado", kIVA},
    {"Utilizar IVA para o Marckup Varejo", "UsarIVAVarejo", kIVA},
    {"Permitir ESTOQUE negativo", "PermEstNegativo", kSimNao},
    {"Ocultar Preço Bruto Unitário e Preço de Compra", "OcultarPrecos", kSimNao},
    {"Calcular Markup", "CalcularMarkup", kSimNao},
    {"Exigir validação para excluir o grupo", "ExigirValidacaoExcluirGrupo", kSimNao}};

// The warning before storing: OK and Cancel under a warning icon.
bool Avisa() { return Dialogs().MessageBox(kAviso, "Confirmação", MB_OKCANCEL | MB_ICONWARNING) == IDOK; }

// Whether the whole-number trigger is in the database.
bool TriggerQtdeInteiraExiste(db::Query& q) {
  q.Close();
  q.SQL =
      "EXECUTE BLOCK RETURNS (trigger_exists INTEGER) AS "
      "BEGIN "
      "  trigger_exists = (SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'CADPRODUTOS_FLOAT_TO_INT'); "
      "  SUSPEND; "
      "END;";
  q.Open();
  const bool existe = !q.IsEmpty() && q.Fields(0)->AsInteger() > 0;
  q.Close();
  return existe;
}

}  // namespace

bool OutrasConexoesAtivas() {
  db::Query q(nullptr);
  q.SetConnection(MD->ZConnection1);
  q.SQL = "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
          "MON$SYSTEM_FLAG = 0";
  q.Open();
  return q.Fields(0)->AsInteger() > 0;
}

TCadProdutosCustomizacaoForm1::TCadProdutosCustomizacaoForm1(TComponent* owner)
    : TForm(owner, "CadProdutosCustomizacaoForm1", "Customização") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(520, 360);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Customização", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  corpo->SetColor(RGB(249, 249, 249));
  TComboBox** caixas[] = {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4, &ComboBox5, &ComboBox6, &ComboBox7};
  int y = 12, i = 0;
  for (const Ajuste& a : kAjustes) {
    auto* l = new TLabel(this, "Label" + std::to_string(i + 1), corpo);
    l->SetBounds(12, y + 4, 320, 16);
    l->SetCaption(a.rotulo);
    auto* c = new TComboBox(this, "ComboBox" + std::to_string(i + 1), corpo);
    c->SetBounds(340, y, 160, 24);
    for (const char* v : a.valores) c->Items().Add(v);
    *caixas[i++] = c;
    y += 34;
  }
  auto* l = new TLabel(this, "Label8", corpo);
  l->SetBounds(12, y + 4, 320, 16);
  l->SetCaption("Qtde casas dec. na QUANTIDADE");
  SpinEdit1 = new TSpinEdit(this, "SpinEdit1", corpo);
  SpinEdit1->SetBounds(340, y, 80, 24);
  SpinEdit1->SetMinValue(0);
  SpinEdit1->SetMaxValue(8);
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetCaption("Gravar");
  BitBtn1->SetBounds(410, y + 40, 90, 28);
  BitBtn1->OnClick = [this](TObject*) { Gravar(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this, caixas](TObject*) {
    for (size_t k = 0; k < std::size(kAjustes); ++k) (*caixas[k])->SetText(Configuracao(kAjustes[k].coluna));
    SpinEdit1->SetValue(CasasDecimaisQuantidade());
  };
  Created();
}

void TCadProdutosCustomizacaoForm1::Gravar() {
  if (!Avisa()) return;
  SetEnabled(false);
  if (OutrasConexoesAtivas()) {
    Avisa();
    SetEnabled(true);
    return;
  }
  db::FbConnection& c = *MD->ZConnection1;
  db::Query& q = *MD->ZQuery1;
  try {
    c.Disconnect();
    c.Connect();
    c.StartTransaction();
    TComboBox* caixas[] = {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7};
    std::string sql;
    for (size_t k = 0; k < std::size(kAjustes); ++k)
      sql += std::string(k ? ", " : "") + kAjustes[k].coluna + " = :P" + std::to_string(k);
    q.Close();
    q.SQL = "UPDATE Customizacao SET " + sql + ", CadProdCasasDecQTDE = :Casas";
    for (size_t k = 0; k < std::size(kAjustes); ++k)
      q.ParamByName("P" + std::to_string(k))->SetAsString(caixas[k]->Text());
    q.ParamByName("Casas")->SetAsInteger(SpinEdit1->Value());
    q.ExecSQL();
    if (SpinEdit1->Value() != 0) {
      if (TriggerQtdeInteiraExiste(q)) {
        q.SQL = "DROP TRIGGER CADPRODUTOS_FLOAT_TO_INT";
        q.ExecSQL();
      }
    } else {
      upgrades::CriaTriggerQtdeInteira(c);
    }
    c.Commit();
    q.Close();
    q.SQL = "";
  } catch (...) {
    if (c.InTransaction()) c.Rollback();
    q.Close();
    q.SQL = "";
    SetEnabled(true);
    throw;
  }
  SetEnabled(true);
  core::TToastMsg::GravacaoSucesso();
  EncerraPrograma();
}

}  // namespace quinvo::products
