/*
 * Builds the data module of the edition, prepares its contract tables and keeps both alive while
 * the menu is shown. The constructor creates the datasets, hooks their after-open handlers,
 * creates the data sources and only then links the two sides. The module is reached through the
 * global MD_Obrelta, which the constructor sets and the destructor clears. Opening the controls is
 * one scope: period form, module, tables, menu, and at the end the release of form and module.
 */
#include "system_tools/obrelta.h"

#include <QDate>

#include "core/forms/periodo_form.h"
#include "platform/db/query.h"
#include "system_tools/main_timers.h"

namespace quinvo::system_tools {

namespace {

// A query whose text does not select the field is left without a mask instead of failing.
void MascaraData(db::Dataset* d, const char* campo) {
  if (db::Field* f = d->FindField(campo)) f->EditMask = "!99/99/0000;1;_";
}

}  // namespace

// Every dataset and source is created with the module as its owner, and the destructor here
// deletes none of them itself. Nothing is opened: the tables get only their names and the queries
// stay without text.
TMD_Obrelta::TMD_Obrelta(TComponent* owner, db::Connection* conexao)
    : db::TDataModule(owner, "MD_Obrelta"), ZQuery1(new db::Query(this, "ZQuery1")) {
  ZQuery1->SetConnection(conexao);
  auto query = [&](const char* nome) {
    auto* q = new db::Query(this, nome);
    q->SetConnection(conexao);
    return q;
  };
  auto tabela = [&](const char* nome, const char* tabela) {
    auto* t = new db::Table(this, nome);
    t->SetConnection(conexao);
    t->SetTableName(tabela);
    return t;
  };
  ZTbCadFuncionarios_Ref = tabela("ZTbCadFuncionarios_Ref", "CADFUNCIONARIOS");
  ZQyCadFornecedores_Ref = query("ZQyCadFornecedores_Ref");
  ZQyLancRefeicoes = query("ZQyLancRefeicoes");
  ZTbCadVeiculos = tabela("ZTbCadVeiculos", "CADVEICULOS");
  ZQyCadFuncionarios_Comb = query("ZQyCadFuncionarios_Comb");
  ZQyCadFornecedores_Comb = query("ZQyCadFornecedores_Comb");
  ZQyLancCombustiveis = query("ZQyLancCombustiveis");
  ZQyCadFuncionarios_Tel = query("ZQyCadFuncionarios_Tel");
  ZQyLancTelefones = query("ZQyLancTelefones");
  ZQyCadFuncionarios_Manut = query("ZQyCadFuncionarios_Manut");
  ZQyCadFornecedores_Manut = query("ZQyCadFornecedores_Manut");
  ZQyLancManutVeic = query("ZQyLancManutVeic");
  ZQyCadFuncionarios_Desp = query("ZQyCadFuncionarios_Desp");
  ZQyLancDespesas = query("ZQyLancDespesas");
  ZTbCadEmpresas = tabela("ZTbCadEmpresas", "CADEMPRESAS");
  ZQyCadClientes = query("ZQyCadClientes");
  ZQyLancContratos = query("ZQyLancContratos");
  ZQyLancDetContratos = query("ZQyLancDetContratos");
  // The masks are set after each opening because the query text arrives late, and the fields to be
  // masked depend on it. The handlers capture `this`, so they are valid only while the module
  // lives.
  ZQyLancRefeicoes->AfterOpen = [this](db::Dataset* d) { ZQyLancRefeicoesAfterOpen(d); };
  ZQyLancCombustiveis->AfterOpen = [this](db::Dataset* d) { ZQyLancCombustiveisAfterOpen(d); };
  ZQyLancTelefones->AfterOpen = [this](db::Dataset* d) { ZQyLancTelefonesAfterOpen(d); };
  ZQyLancManutVeic->AfterOpen = [this](db::Dataset* d) { ZQyLancManutVeicAfterOpen(d); };
  ZQyLancDespesas->AfterOpen = [this](db::Dataset* d) { ZQyLancDespesasAfterOpen(d); };
  // The contract list's value field shows "###,##0.00" in every grid over it.
  ZQyLancContratos->AfterOpen = [](db::Dataset* d) {
    if (db::Field* f = d->FindField("VALORCONTRATO")) f->DisplayFormat = "###,##0.00";
  };
  auto fonte = [&](const char* nome) { return new db::DataSource(this, nome); };
  DS_TbCadFuncionarios_Ref = fonte("DS_TbCadFuncionarios_Ref");
  DS_TbCadFornecedores_Ref = fonte("DS_TbCadFornecedores_Ref");
  DS_TbLancRefeicoes = fonte("DS_TbLancRefeicoes");
  DS_TbCadVeiculos = fonte("DS_TbCadVeiculos");
  DS_TbCadFuncionarios_Comb = fonte("DS_TbCadFuncionarios_Comb");
  DS_TbCadFornecedores_Comb = fonte("DS_TbCadFornecedores_Comb");
  DS_TbLancCombustiveis = fonte("DS_TbLancCombustiveis");
  DS_TbCadFuncionarios_Tel = fonte("DS_TbCadFuncionarios_Tel");
  DS_TbLancTelefones = fonte("DS_TbLancTelefones");
  DS_QyCadFuncionarios_Manut = fonte("DS_QyCadFuncionarios_Manut");
  DS_QyCadFornecedores_Manut = fonte("DS_QyCadFornecedores_Manut");
  DS_TbLancManutVeic = fonte("DS_TbLancManutVeic");
  DS_QyCadFuncionarios_Desp = fonte("DS_QyCadFuncionarios_Desp");
  DS_TbLancDespesas = fonte("DS_TbLancDespesas");
  // Must follow all the creations above: it reads the source and dataset pointers, which have no
  // value until they are assigned here.
  DataModuleCreate();
  // The first module alive keeps the global; a second one does not replace it.
  if (!MD_Obrelta) MD_Obrelta = this;
}

// Covers the consumption datasets only. The companies, clients and contracts, like the general
// query, have no data source in this module.
void TMD_Obrelta::DataModuleCreate() {
  const std::pair<db::DataSource*, db::Dataset*> ligacoes[] = {
      {DS_TbCadFuncionarios_Ref, ZTbCadFuncionarios_Ref},     {DS_TbCadFornecedores_Ref, ZQyCadFornecedores_Ref},
      {DS_TbLancRefeicoes, ZQyLancRefeicoes},                 {DS_TbCadVeiculos, ZTbCadVeiculos},
      {DS_TbCadFuncionarios_Comb, ZQyCadFuncionarios_Comb},   {DS_TbCadFornecedores_Comb, ZQyCadFornecedores_Comb},
      {DS_TbLancCombustiveis, ZQyLancCombustiveis},           {DS_TbCadFuncionarios_Tel, ZQyCadFuncionarios_Tel},
      {DS_TbLancTelefones, ZQyLancTelefones},                 {DS_QyCadFuncionarios_Manut, ZQyCadFuncionarios_Manut},
      {DS_QyCadFornecedores_Manut, ZQyCadFornecedores_Manut}, {DS_TbLancManutVeic, ZQyLancManutVeic},
      {DS_QyCadFuncionarios_Desp, ZQyCadFuncionarios_Desp},   {DS_TbLancDespesas, ZQyLancDespesas}};
  for (auto [fonte, dados] : ligacoes) fonte->SetDataSet(dados);
}

void TMD_Obrelta::ZQyLancRefeicoesAfterOpen(db::Dataset* d) { MascaraData(d, "DataRefeicao"); }
void TMD_Obrelta::ZQyLancCombustiveisAfterOpen(db::Dataset* d) { MascaraData(d, "DataCombustivel"); }
void TMD_Obrelta::ZQyLancTelefonesAfterOpen(db::Dataset* d) { MascaraData(d, "DataTelefone"); }
void TMD_Obrelta::ZQyLancManutVeicAfterOpen(db::Dataset* d) { MascaraData(d, "DataManutencao"); }
void TMD_Obrelta::ZQyLancDespesasAfterOpen(db::Dataset* d) { MascaraData(d, "DataDespesa"); }

TMD_Obrelta::~TMD_Obrelta() {
  // Only the module that holds the global clears it, so destroying a second instance leaves the
  // first reachable.
  if (MD_Obrelta == this) MD_Obrelta = nullptr;
}

void AbreControlesObrelta(db::Connection& conn, db::Query& principal, const Date& hoje,
                          const std::function<void()>& mostra_menu) {
  // Declared before the try so that it runs on the early return, after the menu, and when the menu
  // throws. If the failure came before the module existed, MD_Obrelta is null and the delete does
  // nothing.
  struct Frees {
    ~Frees() {
      core::LiberaPeriodoForm1();
      delete MD_Obrelta;
    }
  } frees;
  try {
    core::CriaPeriodoForm1()->PreencheMes(QDate(hoje.year, hoje.month, hoje.day));
    // The result is not kept because the constructor puts it in MD_Obrelta, which must be null on
    // entry; the next line and the release above both reach the module there.
    new TMD_Obrelta(nullptr, &conn);
    // Two queries are needed: the missing tables are created through the module's own, the column
    // changes run on `principal`, whose text is replaced and which is closed by them.
    CriaTabelasContratosObrelta(conn, *MD_Obrelta->ZQuery1, principal);
  } catch (const std::exception&) {
    return;
  }
  // Outside the try, so an exception from the menu goes on to the caller, unlike one from the
  // preparation. The module and the period form are released as soon as this call returns, so
  // `mostra_menu` must not return while the menu still uses them.
  if (mostra_menu) mostra_menu();
}

}  // namespace quinvo::system_tools
