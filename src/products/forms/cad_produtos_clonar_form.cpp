#include "products/forms/cad_produtos_clonar_form.h"

#include <functional>
#include <memory>
#include <vector>

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "products/data/sql_steps.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "platform/ui/edit_values.h"

namespace quinvo::products {

using namespace quinvo::ui;
using text::Trim;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);

// A box's number with the machine's separators (the edit form types and
// shows them so), 0 when empty; a text that is not a number stops the clone
// with the box's name rather than copying a 0.
double Numero(const TEdit* e) { return NumeroDigitadoOuZero(e); }
double Taxa(const TEdit* e) { return number::RoundAbnt(Numero(e), 2); }
// A box whose text is handed over as typed: empty stores null.
db::Value Texto(const TEdit* e) { return Trim(e->Text()).empty() ? db::Value() : db::Value(Numero(e)); }

}  // namespace

TCadProdutosTabCodEspForm1::TCadProdutosTabCodEspForm1(TComponent* owner)
    : TForm(owner, "CadProdutosTabCodEspForm1", "Tabela de Código Especial") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(340, 400);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Tabela de Código Especial", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  ZQyCadProdutosTabCodEsp = new db::Query(this, "ZQyCadProdutosTabCodEsp");
  ZQyCadProdutosTabCodEsp->SetConnection(MD->ZConnection1);
  ZQyCadProdutosTabCodEsp->SQL = "SELECT * FROM CadProdutosTabCodEsp ORDER BY CodEspecial";
  auto* topo = new TPanel(this, "Panel1");
  topo->SetAlign(alTop);
  topo->SetHeight(60);
  Edit1 = CaixaComRotulo(this, topo, "Edit1", "Código Especial", 10, 6, 220);
  BitBtn1 = new TBitBtn(this, "BitBtn1", topo);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetBounds(240, 20, 86, 28);
  auto* rodape = new TPanel(this, "Panel2");
  rodape->SetAlign(alBottom);
  rodape->SetHeight(40);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", rodape);
  SpeedButton1->SetCaption("Excluir");
  SpeedButton1->SetBounds(120, 6, 100, 28);
  auto* fonte = new TDataSource(this, "DataSource1");
  fonte->SetDataSet(ZQyCadProdutosTabCodEsp);
  DBGrid1 = new TDBGrid(this, "DBGrid1", this);
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(fonte);
  TColumn* c = DBGrid1->Columns().Add();
  c->FieldName = "CODESPECIAL";
  c->Title.Caption = "Cód. Especial";
  c->Width = 260;
  BitBtn1->OnClick = [this](TObject*) {
    sql::Executa("INSERT INTO CadProdutosTabCodEsp (CodEspecial) VALUES (:Par0)", {Edit1->Text()});
    ZQyCadProdutosTabCodEsp->Close();
    ZQyCadProdutosTabCodEsp->Open();
  };
  SpeedButton1->OnClick = [this](TObject*) {
    db::Query& q = *ZQyCadProdutosTabCodEsp;
    if (!q.Active() || q.IsEmpty()) return;
    auto uso = sql::Abre("SELECT CodGrupo, CodProduto, CodEspecial FROM CadProdutos WHERE (CodEspecial) = :Par0",
                    {q.FieldByName("CodEspecial")->AsString()});
    if (!uso->IsEmpty()) {
      ShowMessage("O produto " + Trim(uso->FieldByName("CodGrupo")->AsString()) + " | " +
                  Trim(uso->FieldByName("CodProduto")->AsString()) +
                  " está utilizando este código especial e não poderá ser excluído!");
      return;
    }
    if (!Confirmacao("Confirma a Exclusão do Registro?")) return;
    q.Delete();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    ZQyCadProdutosTabCodEsp->Open();
    ZQyCadProdutosTabCodEsp->First();
  };
  Created();
}

TCadProdutosClonarForm1::TCadProdutosClonarForm1(TComponent* owner)
    : TForm(owner, "CadProdutosClonarForm1", "Cad. Produtos Clonar") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(380, 130);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Clonar Produtos", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  Edit1 = CaixaComRotulo(this, corpo, "Edit1", "Código do Produto", 10, 8, 200);
  Edit2 = CaixaComRotulo(this, corpo, "Edit2", "Qtde. Atual", 220, 8, 140);
  BitBtn1 = new TBitBtn(this, "BitBtn1", corpo);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetBounds(274, 60, 86, 28);
  BitBtn1->OnClick = [this](TObject*) {
    if (const std::string faltam = FaltaPreencher("É necessário preencher todos os campos!",
                                                   {{Edit1->Text(), "Código do Produto"}, {Edit2->Text(), "Qtde. Atual"}});
        !faltam.empty()) {
      ShowMessage(faltam);
      return;
    }
    Close();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

void ClonarProduto() {
  TCadProdutosManutForm1& f = *CadProdutosManutForm1;
  const std::string grupo = ListaProdutosAtiva.grupo, origem = Trim(f.Edit1->Text());
  auto fonte = sql::Abre("SELECT IdProduto FROM CadProdutos WHERE CodGrupo = :Par0 and CodProduto = :Par1", {grupo, origem});
  if (fonte->IsEmpty()) return;
  const int id_origem = MD->ZQyCadProdutos->Active() && !MD->ZQyCadProdutos->IsEmpty()
                            ? MD->ZQyCadProdutos->FieldByName("IdProduto")->AsInteger()
                            : fonte->Fields(0)->AsInteger();
  std::unique_ptr<TCadProdutosClonarForm1> d(new TCadProdutosClonarForm1(nullptr));
  d->ShowModal();
  const std::string novo = Trim(d->Edit1->Text()), estoque = Trim(d->Edit2->Text());
  if (novo.empty() || estoque.empty()) return;
  if (!sql::Abre("SELECT IdProduto FROM CadProdutos WHERE CodGrupo = :Par0 and CodProduto = :Par1", {grupo, novo})
           ->IsEmpty()) {
    ShowMessage("Já existe um produto cadastrado com esse código!");
    return;
  }
  db::Connection& c = *MD->ZConnection1;
  c.StartTransaction();
  try {
    const int tipo = f.RadioGroup1->ItemIndex();
    auto ins = sql::Abre(
        "INSERT INTO CadProdutos (CodGrupo, CodProduto, CodBarras, Descricao, Unidade, QtdeMinima, QtdeAtual, "
        "ValorBrutoUnit, PrecoAtacado, PrecoVarejo, PrecoCompra, TipoProd, CodEspecial) VALUES (:Par0, :Par1, :Par2, "
        ":Par3, :Par4, :Par5, :Par6, :Par7, :Par8, :Par9, :Par10, :Par11, :Par12) RETURNING IdProduto",
        {grupo, novo, f.Edit2->Text(), f.Edit3->Text(), f.ComboBox1->Text(), Numero(f.Edit5),
         convert::TryParseFloat(estoque).value_or(0), Numero(f.Edit7), Numero(f.Edit17), Numero(f.Edit19),
         Numero(f.Edit11), tipo, f.ComboBox7->Text()});
    const int id_novo = ins->Fields(0)->AsInteger();
    if (!sql::Abre("SELECT CodGrupo, CodProduto FROM CadProdutosComp WHERE CodGrupo = :Par0 and CodProduto = :Par1",
              {grupo, origem})
             ->IsEmpty())
      sql::Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, AliquotaDescReaj, AliquotaIPIReaj, "
              "AliquotaOAcresReaj, MarkupAtacado, MarkupVarejo, LimiteDesc, LimiteDescPermitir, Localizacao, "
              "LembreteVendas, Baixar) VALUES (:Par0, :Par1, :Par2, :Par3, :Par4, :Par5, :Par6, :Par7, :Par8, :Par9, "
              ":Par10, :Par11)",
              {grupo, novo, Taxa(f.Edit8), Taxa(f.Edit9), Taxa(f.Edit10), Taxa(f.Edit16), Taxa(f.Edit18),
               Taxa(f.Edit20), f.RadioButton3->Checked() ? 1 : f.RadioButton4->Checked() ? 2 : 0, f.Edit21->Text(),
               f.Edit4->Text(), f.CheckBox2->Checked() ? "S" : "N"});
    if (!sql::Abre("SELECT CodGrupo, CodProduto FROM CadProdutosFiscal WHERE CodGrupo = :Par0 and CodProduto = :Par1",
              {grupo, origem})
             ->IsEmpty()) {
      auto zero = [](const TEdit* e) { return Trim(e->Text()).empty() ? 0.0 : Numero(e); };
      const std::string aquisicao = f.RadioButton5->Checked() ? "D" : f.RadioButton6->Checked() ? "F" : "";
      sql::Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, CodSitTrib, NCM, modBC_NFe, modBCST_NFe, "
              "AliquotaIPIVenda, AliquotaICMSVenda, AliquotaIVAVenda, AliquotaICMSRedVenda, AliquotaICMSComp, "
              "AliquotaIPIComp, AliquotaIVAComp, ValorICMSRetAntComp, Ind_Prop, Aquisicao) VALUES (:Par0, :Par1, "
              ":Par2, :Par3, :Par4, :Par5, :Par6, :Par7, :Par8, :Par9, :Par10, :Par11, :Par12, :Par13, :Par14, :Par15)",
              {grupo, novo, f.ComboBox2->Text(), f.ComboBox5->Text(), f.ComboBox3->Text().substr(0, 1),
               f.ComboBox4->Text().substr(0, 1), zero(f.Edit12), zero(f.Edit13), zero(f.Edit14), zero(f.Edit15),
               Texto(f.Edit22), Texto(f.Edit23), Texto(f.Edit24), Texto(f.Edit25),
               f.ComboBox6->ItemIndex(),
               aquisicao.empty() ? db::Value() : db::Value(aquisicao)});
    }
    if (!sql::Abre("SELECT IdProduto FROM CadProdutosFiscalCompras WHERE IdProduto = :Par0", {id_origem})->IsEmpty())
      sql::Executa("INSERT INTO CadProdutosFiscalCompras (IdProduto, AliquotaIPICompra, AliquotaICMSCompra) VALUES (:Par0, "
              ":Par1, :Par2)",
              {id_novo, Texto(f.Edit31), Texto(f.Edit32)});
    // The stored companion rows of the source, copied row by row.
    auto copia = [](const std::string& select, std::initializer_list<db::Value> chave, const std::string& insert,
                    const std::function<std::vector<db::Value>(const db::Query&)>& valores) {
      auto q = sql::Abre(select, chave);
      for (q->First(); !q->Eof(); q->Next()) {
        auto ins = std::make_unique<db::Query>(nullptr);
        ins->SetConnection(MD->ZConnection1);
        ins->SQL = insert;
        const std::vector<db::Value> v = valores(*q);
        for (size_t i = 0; i < v.size(); ++i) ins->ParamByName("Par" + std::to_string(i))->SetValue(v[i]);
        ins->ExecSQL();
      }
    };
    auto campo = [](const db::Query& q, const char* nome) { return q.FieldByName(nome)->AsVariant(); };
    copia("SELECT * FROM CadProdutosItens WHERE CodGrupo = :Par0 and CodProduto = :Par1", {grupo, origem},
          "INSERT INTO CadProdutosItens (CodGrupo, CodProduto, Descricao, Valor) VALUES (:Par0, :Par1, :Par2, :Par3)",
          [&](const db::Query& q) {
            return std::vector<db::Value>{grupo, novo, campo(q, "Descricao"), campo(q, "Valor")};
          });
    copia("SELECT * FROM CadProdutosFornec WHERE IdProduto = :Par0", {id_origem},
          "INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (:Par0, :Par1, :Par2)",
          [&](const db::Query& q) {
            return std::vector<db::Value>{id_novo, campo(q, "CodFornecedor"), campo(q, "CodProdutoFornec")};
          });
    copia("SELECT * FROM CadProdutosBaixaExtra WHERE CodGrupo = :Par0 and CodProduto = :Par1", {grupo, origem},
          "INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, DescricaoExtra, "
          "QtdeBaixar) VALUES (:Par0, :Par1, :Par2, :Par3, :Par4, :Par5)",
          [&](const db::Query& q) {
            return std::vector<db::Value>{campo(q, "CodGrupo"), novo, campo(q, "CodGrupoExtra"),
                                          campo(q, "CodProdutoExtra"), campo(q, "DescricaoExtra"),
                                          campo(q, "QtdeBaixar")};
          });
    copia("SELECT * FROM CadProdutosDescrDet WHERE IdProduto = :Par0", {id_origem},
          "INSERT INTO CadProdutosDescrDet (IdProduto, DescricaoDet, IncluirInfAdProd) VALUES (:Par0, :Par1, :Par2)",
          [&](const db::Query& q) {
            return std::vector<db::Value>{id_novo, campo(q, "DescricaoDet"), campo(q, "IncluirInfAdProd")};
          });
    c.Commit();
  } catch (const std::exception& e) {
    c.Rollback();
    throw Exception(std::string("Não foi possível clonar o produto!\r\r") + e.what());
  }
  AbreListaProdutos();
  MD->ZQyCadProdutos->Locate("CodProduto", db::Value(novo));
  CadProdutosManutCrud::CarregarProduto();
  ShowMessage("Clonagem do produto realizada com sucesso!");
}

}  // namespace quinvo::products
