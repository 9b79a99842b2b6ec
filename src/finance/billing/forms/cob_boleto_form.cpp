#include "finance/billing/forms/cob_boleto_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "finance/billing/data/api_registration.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/preprinted.h"
#include "finance/billing/data/receivable_search.h"
#include "finance/billing/data/slip_mail.h"
#include "finance/billing/data/sql_record.h"
#include "finance/billing/data/vq_edition.h"
#include "finance/billing/forms/billing_dialogs.h"
#include "finance/billing/forms/cob_boleto_reemissao_form.h"
#include "finance/billing/forms/receivable_batch_layout.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/convert.h"
#include "platform/db/field.h"
#include "platform/ui/char_case.h"
#include "platform/ui/dialogs.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"

namespace quinvo::billing {

using namespace quinvo::ui;

namespace {

db::Table* Boletos() { return MD_SQLite ? MD_SQLite->TbBoletos : nullptr; }

void EsvaziaBoletos() { EsvaziaTrabalho(Boletos(), "DELETE FROM Boletos"); }

LinhaBoleto LinhaDaTabela(db::Table& t) {
  LinhaBoleto l;
  LeCamposComuns(t, l);
  l.Parcela = NumeroDoCampo(t, "Parcela");
  l.Instrucoes = TextoDoCampo(t, "Instrucoes");
  l.DDA = TextoDoCampo(t, "DDA");
  l.Imprimir = TextoDoCampo(t, "Imprimir");
  l.RemessaGerada = TextoDoCampo(t, "RemessaGerada");
  l.DiasLimitePagto = NumeroDoCampo(t, "DiasLimitePagto");
  return l;
}

}  // namespace

TCobBoletoForm1::TCobBoletoForm1(TComponent* owner) : TForm(owner, "CobBoletoForm1", "Emissão de Boletos") {
  CobBoletoForm1 = this;
  SetGlobal(CobBoletoForm1);
  SetBorderStyle(bsNone);
  SetClientSize(900, 600);
  SetKeyPreview(true);
  const CaixaBusca busca = MontaCaixaBusca(
      this, {.titulo = " Gerar Boletos em Lote",
             .teclas = "   F2 = Transferir p/ Duplicatas   |   F3 = Relatório de Boletos   |   F4 = Reemissão de Boletos"
                       "   |   F5 = Converter boletos p/ NÃO pagos   |",
             .largura = 880,
             .left_pesquisar = 760,
             .opcoes = {{"RadioButton1", 340, 110, "Não Emitidos"},
                        {"RadioButton2", 460, 90, "Emitidos"},
                        {"RadioButton3", 560, 80, "Pagos"}}});
  TPanel* corpo = busca.Corpo;
  RadioButton1 = busca.Opcoes[0];
  RadioButton2 = busca.Opcoes[1];
  RadioButton3 = busca.Opcoes[2];
  auto repetir = [this](TObject*) {
    db::Table* t = Boletos();
    if (t && t->Active() && !t->IsEmpty()) BitBtn1Click();
  };
  RadioButton1->OnClick = repetir;
  RadioButton2->OnClick = repetir;
  RadioButton3->OnClick = repetir;
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  auto rotulo = [this](TWinControl* p, int x, int y, const std::string& t) { return Rotulo(this, p, x, y, t); };

  DBGrid1 = CriaGradeTrabalho(this, corpo, 880, 300, {}, DataSource1);
  Label3 = new TLabel(this, "Label3", corpo);
  Label3->SetBounds(10, 384, 600, 16);

  auto* g2 = new TGroupBox(this, "GroupBox2", corpo);
  g2->SetBounds(10, 406, 300, 70);
  g2->SetCaption("BANCO");
  rotulo(g2, 10, 18, "Nº Banco");
  Contas = new db::Query(this, "ZQuery1");
  if (MD) Contas->SetConnection(MD->ZConnection1);
  DataSource2 = new db::DataSource(this, "DataSource2");
  DataSource2->SetDataSet(Contas);
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", g2);
  DBLookupComboBox1->SetBounds(10, 36, 120, 22);
  DBLookupComboBox1->SetKeyField("CONTACORRENTE");
  DBLookupComboBox1->SetListField("NUMBANCO");
  DBLookupComboBox1->SetListSource(DataSource2);
  DBLookupComboBox1->OnClick = [this](TObject*) { DBLookupComboBox1Click(); };
  rotulo(g2, 140, 18, "Conta Corrente");
  Label15 = new TLabel(this, "Label15", g2);
  Label15->SetBounds(140, 40, 150, 16);

  auto* g3 = new TGroupBox(this, "GroupBox3", corpo);
  g3->SetBounds(320, 406, 360, 70);
  g3->SetCaption("TIPO DE IMPRESSÃO");
  RadioButton4 = new TRadioButton(this, "RadioButton4", g3);
  RadioButton4->SetBounds(10, 20, 340, 18);
  RadioButton4->SetCaption("Imprimir Boleto COM Preview e Gerar Remessa");
  RadioButton5 = new TRadioButton(this, "RadioButton5", g3);
  RadioButton5->SetBounds(10, 44, 340, 18);
  RadioButton5->SetCaption("Imprimir Boleto SEM Preview (Pré-Impresso)");

  auto* g5 = new TGroupBox(this, "GroupBox5", corpo);
  g5->SetBounds(690, 406, 200, 70);
  g5->SetCaption("APÓS O VENCIMENTO");
  rotulo(g5, 10, 18, "% de Multa ao Mês");
  Edit3 = new TEdit(this, "Edit3", g5);
  Edit3->SetBounds(10, 36, 80, 22);

  GroupBox4 = new TGroupBox(this, "GroupBox4", corpo);
  GroupBox4->SetBounds(10, 482, 670, 70);
  GroupBox4->SetCaption("Enviar Boleto por E-mail");
  rotulo(GroupBox4, 10, 18, "Selecione o E-mail");
  Emails = new db::Query(this, "ZQuery2");
  if (MD) Emails->SetConnection(MD->ZConnection1);
  DataSource3 = new db::DataSource(this, "DataSource3");
  DataSource3->SetDataSet(Emails);
  DBLookupComboBox2 = new TDBLookupComboBox(this, "DBLookupComboBox2", GroupBox4);
  DBLookupComboBox2->SetBounds(10, 36, 300, 22);
  DBLookupComboBox2->SetKeyField("IDPK");
  DBLookupComboBox2->SetListField("EMAIL");
  DBLookupComboBox2->SetListSource(DataSource3);
  rotulo(GroupBox4, 320, 18, "Com Cópia para");
  Edit4 = new TEdit(this, "Edit4", GroupBox4);
  Edit4->SetBounds(320, 36, 340, 22);
  Edit4->SetCharCase(ecLowerCase);

  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(730, 500, 160, 40);
  SpeedButton1->SetCaption("Gerar Boleto");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };

  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SetWindowState(wsNormal);
  };
  OnShow = [this](TObject*) { FormShow(); };
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) { FormKeyDown(key); };
  OnClose = [this](TObject*, TCloseAction& action) {
    if (emitindo_) {
      action = caNone;
      return;
    }
    Contas->Close();
    Emails->Close();
    delete Recusados;
    Recusados = nullptr;
    EsvaziaBoletos();
  };
  Created();
}

TCobBoletoForm1::~TCobBoletoForm1() {
  delete Recusados;
  Recusados = nullptr;
}

bool TCobBoletoForm1::servico() const { return ComboBox1->Text() == "SERVIÇO"; }

void TCobBoletoForm1::FormShow() {
  Edit1->Clear();
  Edit2->Clear();
  Label3->SetCaption("");
  Label15->SetCaption("");
  ComboBox1->SetItemIndex(-1);
  Edit3->SetText("0");
  for (TRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5}) r->SetChecked(false);
  DBLookupComboBox1->SetKeyValue(db::Value());
  GroupBox4->SetVisible(false);
  if (MD) {
    Contas->Close();
    Contas->SQL.Clear();
    Contas->SQL.Add("SELECT * FROM ConfigBoletos WHERE CodEmpresa = :Par0");
    Contas->ParamByName("Par0")->SetAsInteger(CodEmpresaAtual);
    Contas->Open();
    Emails->Close();
    Emails->SQL.Clear();
    Emails->SQL.Add("SELECT * FROM CadEmail");
    Emails->Open();
  }
  DBLookupComboBox1->ReloadList();
  DBLookupComboBox2->ReloadList();
  EsvaziaBoletos();
  if (!Recusados) Recusados = new TCobBoletoRecusadoForm1(nullptr);
  Recusados->Memo1->Clear();
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

std::optional<ContaBoleto> TCobBoletoForm1::ContaEscolhida() const {
  if (!MD || DBLookupComboBox1->Text().empty() || Label15->Caption().empty()) return std::nullopt;
  return ContaPorBanco(*MD->ZConnection1, DBLookupComboBox1->Text(), Label15->Caption());
}

void TCobBoletoForm1::Totaliza(const std::string& prefixo) {
  db::Table* t = Boletos();
  double total = 0;
  int n = 0;
  if (t && t->Active())
    for (t->First(); !t->Eof(); t->Next()) {
      total += t->FieldByName("ValorFat")->AsFloat();
      ++n;
    }
  if (prefixo.empty())
    Label3->SetCaption("Qtde de Boletos: " + std::to_string(n) + " - Totalizando R$ " + convert::FormatMoney(total));
  else
    Label3->SetCaption(prefixo + convert::FormatMoney(total));
  if (t && t->Active()) t->First();
}

void TCobBoletoForm1::BitBtn1Click() {
  if (emitindo_) return;
  if (Edit1->Text().empty() || Edit2->Text().empty() || ComboBox1->Text().empty() ||
      !(RadioButton1->Checked() || RadioButton2->Checked() || RadioButton3->Checked())) {
    ShowMessage(
        "É necessário preencher o intervalo de notas fiscais, tipo de nota fiscal e se deseja enviar um boleto já "
        "enviado ou não enviado para o banco!");
    return;
  }
  const ListaBoletos lista = RadioButton1->Checked()   ? ListaBoletos::NaoEmitidos
                             : RadioButton2->Checked() ? ListaBoletos::Emitidos
                                                       : ListaBoletos::Pagos;
  BuscaRecebiveis b;
  b.CodEmpresa = CodEmpresaAtual;
  b.DoNumero = text::Trim(Edit1->Text());
  b.AteNumero = text::Trim(Edit2->Text());
  b.Servico = servico();
  b.Cobranca = CodigoCobranca(lista, b.Servico);
  std::vector<LinhaBoleto> linhas;
  db::Table* t = Boletos();
  try {
    core::TEsperaScope espera;
    // The list of an earlier search goes first: a search that fails leaves
    // nothing to issue.
    EsvaziaBoletos();
    t->Open();
    DataSource1->SetDataSet(t);
    t->FieldByName("ValorFat")->DisplayFormat = "###,##0.00";
    if (auto conta = ContaEscolhida()) {
      b.Conta = conta;
    } else if (MD) {
      auto contas = ContasDaEmpresa(*MD->ZConnection1, CodEmpresaAtual);
      if (!contas.empty()) b.Conta = contas.front();
    }
    linhas = BuscarBoletos(*MD->ZConnection1, b);
    // The rows go into the local table while the wait window is up; an error
    // writing them is the search's failure like any other.
    for (const LinhaBoleto& l : linhas) {
      t->Append();
      GravaCamposComuns(*t, l);
      t->FieldByName("Parcela")->SetAsInteger(l.Parcela);
      t->FieldByName("Instrucoes")->SetAsString(l.Instrucoes);
      t->FieldByName("DDA")->SetAsString(l.DDA);
      t->FieldByName("Imprimir")->SetAsString(l.Imprimir);
      t->FieldByName("RemessaGerada")->SetAsString(l.RemessaGerada);
      t->FieldByName("DiasLimitePagto")->SetAsInteger(l.DiasLimitePagto);
      t->Post();
    }
  } catch (const std::exception& e) {
    throw Exception(std::string("Não foi possível gerar a listagem de boletos\r\r") + e.what());
  }
  Edit3->SetText("0");
  Totaliza("");
}

void TCobBoletoForm1::DBLookupComboBox1Click() {
  if (DBLookupComboBox1->Text().empty()) {
    DBLookupComboBox2->SetKeyValue(db::Value());
    GroupBox4->SetVisible(false);
    Label15->SetCaption("");
    return;
  }
  Label15->SetCaption(std::string(db::TrimRight(Contas->FieldByName("ContaCorrente")->AsString())));
  const db::Field* a = Contas->FieldByName("AliquotaMultaAtraso");
  if (!a->IsNull()) Edit3->SetText(convert::FormatFloat(a->AsFloat()));
  GroupBox4->SetVisible(true);
}

void TCobBoletoForm1::SpeedButton1Click() {
  if (emitindo_) return;
  struct Emitindo {
    bool& b;
    ~Emitindo() { b = false; }
  } emitindo{emitindo_ = true};
  if (const std::string recusa = RecusaEmissorVQ("NFe"); !recusa.empty()) {
    ShowMessage(recusa);
    return;
  }
  if (DBLookupComboBox1->Text().empty() || Label15->Caption().empty()) {
    ShowMessage("É necessário selecionar o banco e a conta corrente!");
    return;
  }
  db::Table* t = Boletos();
  if (!t || !t->Active()) {
    ShowMessage("É necessário selecionar a nota fiscal e o banco!");
    return;
  }
  if (!RadioButton4->Checked() && !RadioButton5->Checked()) {
    ShowMessage("É necessário selecionar o tipo de impressão!");
    return;
  }
  auto conta = ContaEscolhida();
  if (!conta) {
    ShowMessage("Banco e conta corrente não cadastrados!");
    return;
  }
  if (conta->CodEmpresa != CodEmpresaAtual) {
    ShowMessage("Não será possível gerar o boleto. O código do emitente não confere!");
    return;
  }
  if (conta->UsarAPIWS == "S")
    GerarBoletoLoteAPIWS();
  else
    GerarBoleto();
}

void TCobBoletoForm1::GerarBoleto() {
  auto conta = ContaEscolhida();
  db::Table* t = Boletos();
  if (!conta || !t) return;
  std::vector<LinhaBoleto> linhas;
  for (t->First(); !t->Eof(); t->Next()) linhas.push_back(LinhaDaTabela(*t));
  PedidoEmissaoLote p;
  p.CodEmpresa = CodEmpresaAtual;
  p.Lista = RadioButton1->Checked() ? ListaBoletos::NaoEmitidos
            : RadioButton2->Checked() ? ListaBoletos::Emitidos
                                      : ListaBoletos::Pagos;
  p.Servico = servico();
  p.Taxa = TaxaMensal(Edit3->Text());
  p.NumBancoCaixa = DBLookupComboBox1->Text();
  p.NomeEmpresa = RotuloEmpresa();
  p.CamposEmpresa = TextoEmpresa;
  p.ComEmail = !DBLookupComboBox2->Text().empty();
  p.ContaEmail = Emails;
  p.Copia = Edit4->Text();
  p.ImprimirComPreview = true;
  p.EntreLinhas = [] {
    if (ui::Application) ui::Application->ProcessMessages();
  };
  p.Hoje = Date::Today();
  p.Agora = NowLocal();
  try {
    if (RadioButton5->Checked()) {
      // Without a page layout nothing is asked, printed or marked.
      if (!PaginaPreImpresso(*MD->ZConnection1, "ConfigPaginaBLPI", CodEmpresaAtual))
        throw AvisoCobranca("É necessário configurar o tamanho e as posições para o boleto pré-impresso!");
      auto detalhes = std::make_unique<TCobBoletoPreImpDetForm1>(nullptr);
      detalhes->ShowModal();
      const DetalhesPreImpresso d = TCobBoletoPreImpDetForm1::Gravados();
      // Then the printer the slips go to.
      CriaMD_Comum(nullptr);
      ui::TPrintDialog impressora(nullptr);
      impressora.PrinterName = MD_Comum->RDprint1->PrinterName();
      if (impressora.Execute()) MD_Comum->RDprint1->SetPrinterbyName(impressora.PrinterName);
      detalhes.reset();
      PedidoPreImpresso pp;
      pp.CodEmpresa = CodEmpresaAtual;
      pp.Servico = servico();
      pp.Taxa = p.Taxa;
      pp.Textos = {d.LocalPagto, d.Cedente,      d.Agencia_CodCedente, d.EspecieDoc,   d.Aceite,
                   d.Cip,        d.Cense,        d.Carteira,           d.EspecieMoeda, d.Instrucoes,
                   d.ContraApresentacao};
      pp.Hoje = p.Hoje;
      CriaMD_Comum(nullptr);
      ImprimirBoletosPreImpresso(*MD->ZConnection1, linhas, pp, *MD_Comum->RDprint1);
    } else {
      CriaMD_Comum(nullptr);
      p.Mail = MD_Comum->DIZiRare1;
      try {
        GerarBoletoLote(*MD->ZConnection1, *conta, linhas, *MD_Comum->FiscBoleto1, MD_Comum->FiscBoletoFCFR1.get(),
                        *MD_Comum->RDprint1, p);
      } catch (const FalhaEmailLote& e) {
        FormShow();
        throw Exception(e.what());
      }
    }
  } catch (const AvisoCobranca& a) {
    ShowMessage(a.what());
    return;
  }
  FormShow();
}

void TCobBoletoForm1::GerarBoletoLoteAPIWS() {
  auto conta = ContaEscolhida();
  db::Table* t = Boletos();
  if (!conta || !t) return;
  std::vector<LinhaBoleto> linhas;
  for (t->First(); !t->Eof(); t->Next()) linhas.push_back(LinhaDaTabela(*t));
  PedidoLoteAPI p;
  p.CodEmpresa = CodEmpresaAtual;
  p.Lista = RadioButton1->Checked()   ? ListaBoletos::NaoEmitidos
            : RadioButton2->Checked() ? ListaBoletos::Emitidos
                                      : ListaBoletos::Pagos;
  p.TipoNF = ComboBox1->Text();
  p.Taxa = TaxaMensal(Edit3->Text());
  p.Hoje = Date::Today();
  CriaMD_Comum(nullptr);
  ResumoLoteAPI r;
  std::string erro;
  try {
    core::TEsperaScope espera;
    billing::GerarBoletoLoteAPIWS(*MD->ZConnection1, *conta, linhas, p, MD_Comum->FiscBoletoFCFR1.get(), r);
  } catch (const std::exception& e) {
    // The slips registered before the error stay counted in the summary.
    erro = e.what();
  }
  ShowMessage(r.Mensagem());
  if (!erro.empty()) ShowMessage(erro);
  FormShow();
}

void TCobBoletoForm1::FormKeyDown(WORD& key) {
  if (emitindo_) return;
  db::Table* t = Boletos();
  if (key == VK_F2 && t && t->Active() && !t->IsEmpty()) {
    t->First();
    while (!t->Eof()) {
      const LinhaBoleto l = LinhaDaTabela(*t);
      if (l.Imprimir == "S" && RecebivelDaVenda(*MD->ZConnection1, l.NumeroVenda, CodEmpresaAtual, l.NumeroFat)) {
        Executa(*MD->ZConnection1,
                "UPDATE CtrlFaturamento SET Cobranca = ? WHERE NumeroVenda = ? AND CodEmpresa = ? AND NumeroFat = ?",
                {servico() ? "DSE" : "D", l.NumeroVenda, CodEmpresaAtual, l.NumeroFat});
        t->Delete();
        continue;
      }
      t->Next();
    }
    Totaliza("Total de boletos R$ ");
  } else if (key == VK_F3) {
    RelatoriosBoletos(this, Label3);
  } else if (key == VK_F4) {
    FormShow();
    std::unique_ptr<TCobBoletoReemissaoCNABForm1> f(new TCobBoletoReemissaoCNABForm1(nullptr));
    f->ShowModal();
  } else if (key == VK_F5 && MD) {
    {
      core::TEsperaScope espera;
      Executa(*MD->ZConnection1, "UPDATE CtrlFaturamento SET Pago = 'N' WHERE CodEmpresa = ? AND (Pago IS NULL OR Pago = '')",
              {CodEmpresaAtual});
    }
    FormShow();
  }
}

namespace {
const core::ModuleRegistration kRegistro{"TCobBoletoForm1", [](TComponent* o) { return new TCobBoletoForm1(o); }};
}  // namespace

}  // namespace quinvo::billing
