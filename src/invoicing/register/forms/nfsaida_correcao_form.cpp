#include "invoicing/register/forms/nfsaida_correcao_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/refused_value.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"

namespace quinvo::invoicing::registro {

using namespace quinvo::ui;

namespace {

TEdit* Caixa(TForm* f, TWinControl* pai, const std::string& nome, const std::string& rotulo, int x, int y, int w,
             bool maiusculas = false) {
  auto* l = new TLabel(f, "Label" + nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(rotulo);
  auto* e = new TEdit(f, nome, pai);
  e->SetBounds(x, y + 18, w, 24);
  if (maiusculas) e->SetCharCase(ecUpperCase);
  return e;
}

std::string Montante(const std::optional<double>& v) { return v ? convert::FormatMoney(*v) : std::string(); }

}  // namespace

TNFSaidaCorrecaoForm1::TNFSaidaCorrecaoForm1(TComponent* owner, std::string tipo)
    : TForm(owner, "NFSaidaCorrecaoForm1", "NF Saída | Correção"), tipo_(std::move(tipo)) {
  NFSaidaCorrecaoForm1 = this;
  SetGlobal(NFSaidaCorrecaoForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(640, 470);
  SetColor(clBlack);
  SetPadding(1);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "NF Saída | Correção", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(RGB(249, 249, 249));
  auto* ld = new TLabel(this, "LabelMaskEdit1", corpo);
  ld->SetBounds(8, 6, 100, 16);
  ld->SetCaption("Data Emissão");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", corpo);
  MaskEdit1->SetBounds(8, 24, 100, 24);
  MaskEdit1->SetEditMask("!99/99/0000;1;_");
  Edit1 = Caixa(this, corpo, "Edit1", "Número NF", 116, 6, 110);
  Edit2 = Caixa(this, corpo, "Edit2", "Razão Social", 234, 6, 398, true);
  DataSource1 = new db::DataSource(this, "DataSource1");
  QyFatura = new db::Query(this, "QyFatura");
  if (MD) QyFatura->SetConnection(MD->ZConnection1);
  DataSource1->SetDataSet(QyFatura);
  DBGrid1 = new TDBGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 56, 624, 140);
  for (const auto& [campo, titulo, w] : {std::tuple{"VENCIMENTOFAT", "Vencimento Fat", 150},
                                         std::tuple{"NUMEROFAT", "Número Fat", 200},
                                         std::tuple{"VALORFAT", "Valor Fat", 150}}) {
    auto* c = DBGrid1->Columns().Add();
    c->FieldName = campo;
    c->Title.Caption = titulo;
    c->Width = w;
  }
  DBGrid1->SetDataSource(DataSource1);
  Edit15 = Caixa(this, corpo, "Edit15", "BC ICMS", 8, 204, 200);
  Edit16 = Caixa(this, corpo, "Edit16", "Valor ICMS", 216, 204, 200);
  Edit17 = Caixa(this, corpo, "Edit17", "Valor Total NF", 424, 204, 208);
  Edit18 = Caixa(this, corpo, "Edit18", "Frete por Conta", 8, 252, 200, true);
  auto* ls = new TLabel(this, "LabelComboBox1", corpo);
  ls->SetBounds(216, 252, 200, 16);
  ls->SetCaption("Situação da NF");
  ComboBox1 = new TComboBox(this, "ComboBox1", corpo);
  ComboBox1->SetBounds(216, 270, 200, 24);
  ComboBox1->SetCharCase(ecUpperCase);
  for (const char* s : {"C", "CNFSE", "NF", "NFD", "NFIFE", "NFIFD", "NFC"}) ComboBox1->Items().Add(s);
  Edit19 = Caixa(this, corpo, "Edit19", "Número do Protocolo", 424, 252, 208, true);
  Edit20 = Caixa(this, corpo, "Edit20", "Chave de Acesso", 8, 300, 624, true);
  Edit21 = Caixa(this, corpo, "Edit21", "Vendedor Associado", 8, 348, 400);
  Edit21->SetReadOnly(true);
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", corpo);
  SpeedButton2->SetBounds(412, 365, 30, 26);
  SpeedButton2->SetCaption("...");
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetBounds(522, 404, 110, 30);
  BitBtn1->SetCaption("Corrigir");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Carrega(); };
  OnClose = [this](TObject*, TCloseAction&) { QyFatura->Close(); };
  Created();
}

void TNFSaidaCorrecaoForm1::Carrega() {
  const NumeroCorrigido qual = NumeroDoTipo(tipo_);
  db::Dataset* lista = nullptr;
  if (MD_SQLite) lista = qual == NumeroCorrigido::NFSe ? MD_SQLite->TbNFSaida2 : MD_SQLite->TbNFSaida;
  venda_ = {};
  numero_busca_ = 0;
  if (MD && lista && lista->Active() && !lista->IsEmpty() && qual != NumeroCorrigido::Nenhum) {
    numero_busca_ = lista->FieldByName("NumeroNF")->AsInteger();
    venda_ = CarregaVendaCorrecao(*MD->ZConnection1, CodEmpresaAtual, qual, numero_busca_);
  }
  QyFatura->Close();
  for (TEdit* e : {Edit1, Edit2, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20, Edit21}) e->SetText("");
  MaskEdit1->Clear();
  ComboBox1->SetText("");
  SpeedButton2->SetEnabled(venda_.achada);
  BitBtn1->SetEnabled(venda_.achada);
  if (!venda_.achada) return;
  if (venda_.DataEmissao) MaskEdit1->SetText(convert::FormatDate(*venda_.DataEmissao));
  Edit1->SetText(venda_.numero);
  Edit2->SetText(venda_.Nome);
  QyFatura->SQL.Clear();
  QyFatura->SQL.Add("SELECT * FROM VendasFatura WHERE NumeroVenda = :Par0 ORDER BY NumeroFat");
  QyFatura->ParamByName("Par0")->SetAsInteger(venda_.NumeroVenda);
  QyFatura->Open();
  Edit15->SetText(Montante(venda_.BaseCalcICMS));
  Edit16->SetText(Montante(venda_.TotalICMS));
  Edit17->SetText(Montante(venda_.TotalGeral));
  Edit18->SetText(venda_.FreteConta);
  ComboBox1->SetText(venda_.Situacao);
  Edit19->SetText(venda_.Protocolo);
  Edit20->SetText(venda_.ChaveAcesso);
  Edit21->SetText(venda_.Vendedor);
  SpeedButton2->SetEnabled(!venda_.comissao_paga);
  if (MaskEdit1->CanFocus()) MaskEdit1->SetFocus();
}

void TNFSaidaCorrecaoForm1::BitBtn1Click() {
  // Nothing to correct: a sale is never made here.
  if (!venda_.achada || !MD) return;
  const NumeroCorrigido qual = NumeroDoTipo(tipo_);
  // The boxes in the order they are taken: a box that does not convert
  // raises the platform's conversion error (the application's error box)
  // before anything is written.
  Correcao c;
  const std::string numero = text::Trim(Edit1->Text());
  if (!numero.empty()) c.numero = convert::ParseInteger(numero);
  const auto data = DataCorrecao(MaskEdit1->Text());
  if (!data) convert::FailInvalid(MaskEdit1->Text(), convert::Expected::Date);
  c.DataEmissao = *data;
  const std::pair<TEdit*, std::optional<double>*> valores[] = {
      {Edit15, &c.BaseCalcICMS}, {Edit16, &c.TotalICMS}, {Edit17, &c.TotalGeral}};
  for (const auto& [caixa, destino] : valores) {
    const ValorDigitado v = ValorCorrecao(caixa->Text());
    if (!v.valido) convert::FailInvalid(caixa->Text(), convert::Expected::Number);
    *destino = v.valor;
  }
  c.Nome = Edit2->Text();
  c.Situacao = ComboBox1->Text();
  c.FreteConta = Edit18->Text();
  c.Protocolo = Edit19->Text();
  c.ChaveAcesso = Edit20->Text();
  GravaCorrecao(*MD->ZConnection1, venda_, qual, c, [this] {
    if (QyFatura->Active() && !QyFatura->IsEmpty() && QyFatura->State() != db::DataSetState::Browse) QyFatura->Post();
  });
  // The register row.
  db::Dataset* lista = qual == NumeroCorrigido::NFSe ? static_cast<db::Dataset*>(MD_SQLite->TbNFSaida2)
                                                     : MD_SQLite->TbNFSaida;
  if (lista && lista->Active() && !lista->IsEmpty()) {
    const db::Value corrigido = c.numero ? db::Value(*c.numero) : db::Value();
    if (c.numero) lista->Locate("NumeroNF", corrigido);
    lista->Edit();
    lista->FieldByName("DataEmissao")->SetValue(db::Value(c.DataEmissao));
    lista->FieldByName("NumeroNF")->SetValue(corrigido);
    lista->FieldByName("Nome")->SetValue(db::Value(c.Nome));
    lista->FieldByName("ValorTotal")->SetValue(c.TotalGeral ? db::Value(*c.TotalGeral) : db::Value());
    if (qual == NumeroCorrigido::NFe)
      lista->FieldByName("ValorICMS")->SetValue(c.TotalICMS ? db::Value(*c.TotalICMS) : db::Value());
    lista->Post();
  }
  OperacaoConfirmada = 1;
  SetModalResult(mrOk);
  Close();
}

void TNFSaidaCorrecaoForm1::SpeedButton2Click() {
  if (!venda_.achada || !MD) return;
  auto fabrica = core::FabricaDoModulo("TVendasSelecionarVendedor1Form1");
  if (!fabrica) return;
  if (MD_Tb_Cad && MD_Tb_Cad->ZTbCadVendedores) MD_Tb_Cad->ZTbCadVendedores->Open();
  // Only the dialog's "OK" answers (it writes 0 or 1): a dialog closed
  // otherwise leaves the confirmation as it was.
  constexpr int kSemResposta = -1;
  RetornoDialogo = kSemResposta;
  std::unique_ptr<TForm> dialogo(fabrica(this));
  dialogo->ShowModal();
  const bool ok = RetornoDialogo != kSemResposta;
  if (!ok) RetornoDialogo = 0;
  int escolhido = 0;
  if (auto* lista = dialogo->Find<TDBLookupComboBox>("DBLookupComboBox1");
      ok && lista && RetornoDialogo == 1 && !lista->KeyValue().IsNull())
    escolhido = static_cast<int>(lista->KeyValue().ToInt64());
  if (ok) OperacaoConfirmada = RetornoDialogo;
  dialogo.reset();
  if (escolhido != 0) {
    TrocaVendedor(*MD->ZConnection1, venda_, escolhido);
    venda_ = CarregaVendaCorrecao(*MD->ZConnection1, CodEmpresaAtual, NumeroDoTipo(tipo_), numero_busca_);
    Edit21->SetText(venda_.Vendedor);
    SpeedButton2->SetEnabled(!venda_.comissao_paga);
  }
  if (MD_Tb_Cad && MD_Tb_Cad->ZTbCadVendedores) MD_Tb_Cad->ZTbCadVendedores->Close();
}

}  // namespace quinvo::invoicing::registro
