/*
 * Gathers the data for the edition prints from the open sale, the local work table and the
 * database, and sends it to the printing engine or the PDF writer. The process sheet and the
 * conformity certificate read their items through ItensJX; the certificate also asks for a
 * metrologist and remarks before printing. The analysis certificate takes its input from shared
 * queries: ImprimirCertificadosDaVenda opens the sale and its items, and the current item row
 * tells ImprimirCertificadoAnalise what to print. Print routines log the error detail and show the
 * user a general message.
 */
#include "sales/prints/forms/edition_forms.h"

#include <iostream>
#include <memory>

#include "core/data/md.h"
#include "core/quelvix/md_qw.h"
#include "core/forms/theme.h"
#include "core/settings/installation_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "editions/jx/md_jx.h"
#include "core/text/text_routines.h"
#include "editions/jx/forms/jx_forms.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/entry/data/client_search.h"
#include "sales/entry/forms/dialog_frame.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/prints/edition_prints.h"
#include "sales/prints/forms/label_forms.h"
#include "sales/prints/sale_files.h"
#include "sales/prints/sale_prints.h"

namespace quinvo::sales::prints {

using namespace quinvo::ui;
using sales::entry::MontaDialogo;

namespace {

namespace sql = vendas::sql;

// A field the dataset does not have reads the same as a null one, as empty text, so a misspelt
// column name raises no error here.
std::string Texto(const db::Dataset& q, std::string_view campo) {
  const db::Field* f = q.FindField(campo);
  return f && !f->IsNull() ? text::TrimRight(f->AsString()) : std::string();
}
std::string Valor(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }

std::vector<ItemJX> ItensJX() {
  std::vector<ItemJX> out;
  // Without the local database module the list is empty, and the callers go on as with a sale
  // without items.
  if (!MD_SQLite) return out;
  db::Query q;
  q.SetConnection(MD_SQLite->FDConnection1);
  q.SQL.Add("SELECT * FROM VendasItensTMP");
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    ItemJX i;
    // The pointers aim at the i of this pass, so the table is rebuilt for each row and must be
    // used up before i is moved into the result. A new ItemJX field needs its own pair here, or it
    // stays empty.
    std::pair<std::string*, const char*> campos[] = {
        {&i.CodProduto, "CodProduto"}, {&i.Descricao, "Descricao"}, {&i.Quantidade, "Quantidade"},
        {&i.Unidade, "Unidade"}, {&i.DataEmissao, "DataEmissao"}, {&i.CFOP, "CFOP"},
        {&i.LotePedido_JX, "LotePedido_JX"}, {&i.NumeroCalibracao_JX, "NumeroCalibracao_JX"},
        {&i.NumeroNFCli_JX, "NumeroNFCli_JX"}, {&i.Tratamento_JX, "Tratamento_JX"}, {&i.Camada_JX, "Camada_JX"},
        {&i.CamadaEncontrada_JX, "CamadaEncontrada_JX"}, {&i.SaltSprayEspecBR_JX, "SaltSprayEspecBR_JX"},
        {&i.SaltSprayEspecVM_JX, "SaltSprayEspecVM_JX"}, {&i.SaltSprayEncBR_JX, "SaltSprayEncBR_JX"},
        {&i.SaltSprayEncVM_JX, "SaltSprayEncVM_JX"}};
    for (auto& [d, c] : campos) *d = Texto(q, c);
    out.push_back(std::move(i));
  }
  return out;
}

// The name comes from the sale the program has open; with no active query or no row it is empty
// and the print goes on.
std::string NomeVenda() {
  return MD_Tb_Vend && MD_Tb_Vend->ZQyVendas->Active() && !MD_Tb_Vend->ZQyVendas->IsEmpty()
             ? Texto(*MD_Tb_Vend->ZQyVendas, "Nome")
             : std::string();
}

}  // namespace

TVendasMetrologistaJXForm1::TVendasMetrologistaJXForm1(TComponent* owner, db::Dataset* tabela)
    : TForm(owner, "VendasMetrologistaJXForm1", "Metrologista JX") {
  VendasMetrologistaJXForm1 = this;
  SetGlobal(VendasMetrologistaJXForm1);
  const auto m = MontaDialogo(this, "Metrologista JX", 360, 130);
  PanelBlue = m.PanelBlue;
  PanelClose = m.PanelClose;
  Label1 = new TLabel(this, "Label1", m.Corpo);
  Label1->SetBounds(10, 10, 200, 16);
  Label1->SetCaption("Metrologista");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", m.Corpo);
  DBLookupComboBox1->SetBounds(10, 28, 340, 24);
  DBLookupComboBox1->SetKeyField("Metrologista");
  DBLookupComboBox1->SetListField("Metrologista");
  BitBtn1 = new TBitBtn(this, "BitBtn1", m.Corpo);
  BitBtn1->SetBounds(250, 62, 100, 28);
  BitBtn1->SetCaption("OK");
  // Both the button and the panel only ask to close; OnCloseQuery below decides whether the form
  // may.
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // The list is connected when the form is shown, so the table given to the constructor must stay
  // open until the dialog ends.
  OnShow = [this, tabela](TObject*) {
    DataSource1->SetDataSet(tabela);
    DBLookupComboBox1->SetListSource(DataSource1);
  };
  // Refuses to close while no name is chosen, so whoever shows the form can count on a selection
  // afterwards.
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (!DBLookupComboBox1->Text().empty()) return;
    pode = false;
    ShowMessage("É necessário selecionar um metrologista!");
  };
  Created();
}

std::string EscolheMetrologista(db::Connection& c) {
  // The edition module's table of metrologists; the module is made when
  // it is missing.
  if (!MD_JX) new TMD_JX(nullptr, &c);
  // Relies on the constructor of TMD_JX having set the global MD_JX, since the pointer from new is
  // not kept.
  db::Table* t = MD_JX->ZTbCadMetrologista;
  t->Open();
  std::string nome;
  // A single metrologist is taken without asking; the dialog appears only from two rows on.
  if (t->RecordCount() == 1) {
    nome = Texto(*t, "METROLOGISTA");
  } else if (t->RecordCount() > 1) {
    // An empty table offers no name to choose: the certificate goes without one.
    std::unique_ptr<TVendasMetrologistaJXForm1> f(new TVendasMetrologistaJXForm1(nullptr, t));
    f->ShowModal();
    // The choice moved the table to the chosen metrologist.
    nome = Texto(*t, "METROLOGISTA");
  }
  t->Close();
  return nome;
}

void ImprimirFichaOSJX() {
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  report::TRDprint& rd = RDprintEtiquetas();
  try {
    const std::string cliente = NomeVenda();
    // Every work item gets its own sheet, all with the same process row, because the query depends
    // on the sale and not on the item. A sale without process rows prints no sheet.
    for (const ItemJX& i : ItensJX()) {
      Application->ProcessMessages();
      // The sale's process rows; the sheet shows the first one.
      db::Query q;
      AbreConsulta(q, c, {"SELECT *", "FROM VendasItensOSJX", "WHERE", "NumeroVenda = :Par0", "Order By NumeroLanc"},
                   NumeroVendaAtual);
      if (q.IsEmpty()) continue;
      const ProcessoJX p{Texto(q, "NumeroOS"),   Texto(q, "NumeroNFCli"), Texto(q, "NumeroPedidoCli"),
                         Texto(q, "Tratamento"), Texto(q, "Camada"),      Texto(q, "Processo"),
                         Texto(q, "TempoAproximado")};
      FichaOSJX(rd, cliente, i, p);
    }
  } catch (const std::exception& e) {
    // An error in one item ends the whole run: the job is aborted and the remaining items are not
    // tried.
    rd.Abortar();
    std::cerr << "Erro ao gerar a Impressão: " << e.what() << '\n';
    ShowMessage("Erro ao gerar a Impressão!");
  }
}

// Collects everything, including the two answers from the user, before CertConformidadeJX opens
// the engine. That function leaves the job open, so Fechar here completes it.
void ImprimirCertConformidadeJX() {
  if (!MD) return;
  db::Connection& c = *MD->ZConnection1;
  report::TRDprint& rd = RDprintEtiquetas();
  try {
    CertificadoJX cert;
    cert.TextoEmpresa = TextoEmpresa;
    cert.servicos = core::LeConfiguracao("JXLinhaServicos");
    cert.email = core::LeConfiguracao("JXEmailContato");
    cert.chefe = core::LeConfiguracao("JXChefeLaboratorio");
    // "1 certificado por produto" of the edition's certificate dialog.
    cert.um_por_produto = editions::jx::UmCertificadoPorProduto;
    cert.Nome = NomeVenda();
    if (MD_Tb_Vend && MD_Tb_Vend->ZQyVendas->Active() && !MD_Tb_Vend->ZQyVendas->IsEmpty())
      cert.NumeroNFe = Texto(*MD_Tb_Vend->ZQyVendas, "NumeroNFe");
    cert.hoje_longo = convert::FormatLongDate(sales::entry::HojeVenda());
    cert.itens = ItensJX();
    // Receives errors raised inside a header, item or footer, after which printing continues.
    // Errors from elsewhere reach the catch below, which aborts the job.
    cert.falha = [](const std::string& mensagem) {
      std::cerr << "Erro ao gerar a Impressão: " << mensagem << '\n';
      ShowMessage("Erro ao gerar a Impressão!");
    };
    cert.MetrologistaCertificado = EscolheMetrologista(c);
    cert.observacoes = text::Trim(InputBox("Informe as Observações", "Observações: ", ""));
    // Without this table the map stays empty and the certificate omits the instrument lines. Valor
    // trims the key on the right just as Texto trims the item's calibration number, so the two can
    // match. If a number is repeated, the last row read replaces the earlier ones.
    if (sql::ExisteTabela(c, "CADCALIBRACAO"))
      for (const sql::Linha& l : sql::Consulta(c, "SELECT NUMCALIBRACAO, INSTRMEDICAO, VALIDADE FROM CADCALIBRACAO"))
        cert.calibracoes[Valor(l[0])] = {Valor(l[1]), Valor(l[2])};
    // The callback saves the engine's document under the name it receives, while the job is still
    // open; one certificate per product calls it once per item.
    CertConformidadeJX(rd, cert, [&rd](const std::string& arquivo) { GravaPDF(rd.Documento(), arquivo); });
    rd.Fechar();
  } catch (const std::exception& e) {
    rd.Abortar();
    std::cerr << "Erro ao gerar a Impressão: " << e.what() << '\n';
    ShowMessage("Erro ao gerar a Impressão!");
  }
}

namespace {

// Empty dataset, missing field and null all give 0, which NumeroDocumentoCertificado passes over
// when it looks for a number of at least 1.
int InteiroDe(const db::Dataset& q, std::string_view campo) {
  const db::Field* f = q.IsEmpty() ? nullptr : q.FindField(campo);
  return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
}

// The edition module for one run: the one that exists, else one made for
// the run and freed after it.
class ModuloEdicao {
 public:
  // The module is used through the global MD_QW, so this depends on the TMD_QW constructor setting
  // it.
  ModuloEdicao() {
    if (!MD_QW) proprio_ = std::make_unique<TMD_QW>(nullptr);
  }

 private:
  // Stays null when the module already existed, so a module owned elsewhere is not freed.
  std::unique_ptr<TMD_QW> proprio_;
};

}  // namespace

// Leaves ZQuery2 open on the sale as input for ImprimirCertificadoAnalise. It throws when a module
// is missing, and ImprimirCertificadosDaVenda lets that error through to its caller.
void AbreVendaCertificado(int numero_venda) {
  if (!MD || !MD_QW) throw std::runtime_error("Módulo da edição não criado.");
  AbreConsulta(*MD_QW->ZQuery2, *MD->ZConnection1,
               {"SELECT NumeroVenda,NumeroPedOS,NumeroNFe,DataEmissao,Situacao", "FROM Vendas", "WHERE",
                "NumeroVenda = :Par0"},
               numero_venda);
}

// Needs ZQuery2 open on the sale and ZQyVendasItens standing on the item to print. Errors are
// caught here, so one failed item does not stop a caller's loop.
void ImprimirCertificadoAnalise(int Modo) {
  try {
    if (!MD || !MD_QW || !MD_Tb_Vend) throw std::runtime_error("Módulos de dados não criados.");
    const db::Query& venda = *MD_QW->ZQuery2;
    const db::Query& item = *MD_Tb_Vend->ZQyVendasItens;
    if (!venda.Active() || venda.IsEmpty()) throw std::runtime_error("venda não encontrada");
    if (!item.Active() || item.IsEmpty()) throw std::runtime_error("item não encontrado");
    CertificadoAnalise cert =
        PreencheCertificado(TextoEmpresa, Texto(venda, "Situacao"), InteiroDe(venda, "NumeroNFe"),
                            InteiroDe(venda, "NumeroPedOS"), InteiroDe(venda, "NumeroVenda"),
                            Texto(venda, "DataEmissao"), ClienteDoPrograma());
    cert.logo = LogoOrcPed(TextoEmpresa, CodEmpresaAtual);
    const std::string cod_produto = Texto(item, "CodProduto");
    // The item's certificate rows with the product of the sale line.
    db::Query& q = *MD_QW->ZQuery1;
    // ZQuery1 is shared, so it is closed and emptied first, whatever an earlier run left in it.
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("SELECT VIC.*, VI.NumeroVenda,VI.CodGrupo,VI.CodProduto,VI.Descricao,VI.Quantidade");
    q.SQL.Add("FROM VendasItensCert_QW AS VIC, VendasItens AS VI");
    q.SQL.Add("WHERE");
    q.SQL.Add("VIC.NumeroVenda = :Par0 and");
    q.SQL.Add("VIC.CodGrupo    = :Par1 and");
    q.SQL.Add("VIC.CodProduto  = :Par2 and");
    q.SQL.Add("VI.NumeroVenda  = VIC.NumeroVenda and");
    q.SQL.Add("VI.CodGrupo     = VIC.CodGrupo and");
    q.SQL.Add("VI.CodProduto   = VIC.CodProduto");
    q.ParamByName("Par0")->SetAsInteger(InteiroDe(item, "NumeroVenda"));
    q.ParamByName("Par1")->SetAsString(Texto(item, "CodGrupo"));
    q.ParamByName("Par2")->SetAsString(cod_produto);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      cert.linhas.push_back({Texto(q, "NumLote"), Texto(q, "ItemTestado"), Texto(q, "MetodoTestado"),
                             Texto(q, "Unidade"), Texto(q, "Especificacao"), Texto(q, "Resultado"),
                             Texto(q, "DtFabricacao"), Texto(q, "Validade")});
      // Each row overwrites these, so the last one read stays. Without rows both remain empty, and
      // the certificate is still built with no result blocks.
      cert.Descricao = Texto(q, "Descricao");
      cert.Quantidade = Texto(q, "Quantidade");
    }
    cert.CodProduto = cod_produto;
    const report::Document doc = MontaCertificado(cert);
    // Mode 1 also shows the certificate; the PDF is written in every mode, identified by the
    // item's NumeroLanc.
    if (Modo == 1) MostraImpressao(doc, "CERTIFICADO DE ANÁLISE");
    GerarPDFCertificado(doc, InteiroDe(item, "NumeroLanc"));
    q.Close();
    q.SQL.Clear();
  } catch (const std::exception& e) {
    std::cerr << "Erro ao gerar a Impressão: " << e.what() << '\n';
    ShowMessage("Erro ao gerar a Impressão!");
  }
}

void ImprimirCertificadosDaVenda(int numero_venda, int modo, std::optional<int> numero_lanc) {
  if (!MD || !MD_Tb_Vend) return;
  // Has to live until the end of the function, because MD_QW is still used by the last line.
  const ModuloEdicao modulo;
  AbreVendaCertificado(numero_venda);
  db::Query& itens = *MD_Tb_Vend->ZQyVendasItens;
  AbreConsulta(itens, *MD->ZConnection1,
               {"SELECT *", "FROM VendasItens", "WHERE", "NumeroVenda = :Par0", "Order By NumeroLanc"}, numero_venda);
  // The cursor is the argument: ImprimirCertificadoAnalise reads the row this loop stands on.
  // Without numero_lanc every item is printed; with it, the others are skipped.
  for (itens.First(); !itens.Eof(); itens.Next()) {
    if (numero_lanc && InteiroDe(itens, "NumeroLanc") != *numero_lanc) continue;
    ImprimirCertificadoAnalise(modo);
    if (ui::Application) ui::Application->ProcessMessages();
  }
  itens.Close();
  MD_QW->ZQuery2->Close();
}

}  // namespace quinvo::sales::prints
