/*
 * Carries sale lines between ItemVendaTMP and the work table through a single list that pairs each
 * column name with a pointer to its member. Reads and writes walk that list, and LerValor and
 * Valor convert one value at a time by the member's type. The dataset functions work on the
 * current row, while the connection functions read or replace a whole table. The marker kept in
 * NumVendaItem is written by Texto and taken apart by LerVinculoItem. A new column needs a member
 * and an entry in the list, at its place in the table.
 */
#include "sales/common/work_item.h"

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/base/text.h"

namespace quinvo::vendas {

// Built once, on the first call, and shared from then on, so pointers and references to its
// entries stay valid. The order has to follow the table's, which the tests compare position by
// position. A member of a type outside MembroItemTMP does not compile here.
const std::vector<ColunaItemTMP>& ColunasItemTMP() {
  static const std::vector<ColunaItemTMP> colunas = {
      {"NumeroLanc", &ItemVendaTMP::NumeroLanc},
      {"DataEmissao", &ItemVendaTMP::DataEmissao},
      {"CodGrupo", &ItemVendaTMP::CodGrupo},
      {"CodProduto", &ItemVendaTMP::CodProduto},
      {"Descricao", &ItemVendaTMP::Descricao},
      {"CodBarras", &ItemVendaTMP::CodBarras},
      {"Unidade", &ItemVendaTMP::Unidade},
      {"UnidadeTrib", &ItemVendaTMP::UnidadeTrib},
      {"CodSitTrib", &ItemVendaTMP::CodSitTrib},
      {"NCM", &ItemVendaTMP::NCM},
      {"CEST", &ItemVendaTMP::CEST},
      {"indEscala", &ItemVendaTMP::indEscala},
      {"CNPJFab", &ItemVendaTMP::CNPJFab},
      {"cBenef", &ItemVendaTMP::cBenef},
      {"CFOP", &ItemVendaTMP::CFOP},
      {"AliquotaIPICompra", &ItemVendaTMP::AliquotaIPICompra},
      {"AliquotaIPIVenda", &ItemVendaTMP::AliquotaIPIVenda},
      {"AliquotaICMSCompra", &ItemVendaTMP::AliquotaICMSCompra},
      {"AliquotaICMSVenda", &ItemVendaTMP::AliquotaICMSVenda},
      {"AliquotaICMSRedVenda", &ItemVendaTMP::AliquotaICMSRedVenda},
      {"AliquotaFCP", &ItemVendaTMP::AliquotaFCP},
      {"AliquotaDescVenda", &ItemVendaTMP::AliquotaDescVenda},
      {"AliquotaICMSST", &ItemVendaTMP::AliquotaICMSST},
      {"AliquotaIVACompra", &ItemVendaTMP::AliquotaIVACompra},
      {"AliquotaIVAVenda", &ItemVendaTMP::AliquotaIVAVenda},
      {"AliquotaICMSFCPRetAntComp", &ItemVendaTMP::AliquotaICMSFCPRetAntComp},
      {"AliquotaFreteItem", &ItemVendaTMP::AliquotaFreteItem},
      {"Quantidade", &ItemVendaTMP::Quantidade},
      {"QuantidadeTrib", &ItemVendaTMP::QuantidadeTrib},
      {"QtdeAtual", &ItemVendaTMP::QtdeAtual},
      {"ValorUnitItem", &ItemVendaTMP::ValorUnitItem},
      {"ValorUnitItemTrib", &ItemVendaTMP::ValorUnitItemTrib},
      {"ValorTotalItem", &ItemVendaTMP::ValorTotalItem},
      {"ValorIPIVenda", &ItemVendaTMP::ValorIPIVenda},
      {"ValorICMSVenda", &ItemVendaTMP::ValorICMSVenda},
      {"BaseICMSRedVenda", &ItemVendaTMP::BaseICMSRedVenda},
      {"ValorICMSRedVenda", &ItemVendaTMP::ValorICMSRedVenda},
      {"ValorICMSRetAntComp", &ItemVendaTMP::ValorICMSRetAntComp},
      {"ValorCompra", &ItemVendaTMP::ValorCompra},
      {"ValorFreteItem", &ItemVendaTMP::ValorFreteItem},
      {"BaseICMSST", &ItemVendaTMP::BaseICMSST},
      {"ValorICMSST", &ItemVendaTMP::ValorICMSST},
      {"ValorPISVenda", &ItemVendaTMP::ValorPISVenda},
      {"ValorCOFINSVenda", &ItemVendaTMP::ValorCOFINSVenda},
      {"ValorPISISSQN", &ItemVendaTMP::ValorPISISSQN},
      {"ValorCOFINSISSQN", &ItemVendaTMP::ValorCOFINSISSQN},
      {"ValorISSQN", &ItemVendaTMP::ValorISSQN},
      {"CodListaServISSQN", &ItemVendaTMP::CodListaServISSQN},
      {"IndExigISS", &ItemVendaTMP::IndExigISS},
      {"CodServicoISS", &ItemVendaTMP::CodServicoISS},
      {"ProdutoAdquirido", &ItemVendaTMP::ProdutoAdquirido},
      {"PrazoEntrega", &ItemVendaTMP::PrazoEntrega},
      {"modBC_NFe", &ItemVendaTMP::modBC_NFe},
      {"modBCST_NFe", &ItemVendaTMP::modBCST_NFe},
      {"MotDesICMS_NFe", &ItemVendaTMP::MotDesICMS_NFe},
      {"CSTIPI_NFe", &ItemVendaTMP::CSTIPI_NFe},
      {"cEnqIPI_NFe", &ItemVendaTMP::cEnqIPI_NFe},
      {"CSTPISCOFINS_NFe", &ItemVendaTMP::CSTPISCOFINS_NFe},
      {"EXTIPI_Imp", &ItemVendaTMP::EXTIPI_Imp},
      {"NumDoc_Imp", &ItemVendaTMP::NumDoc_Imp},
      {"DataDoc_Imp", &ItemVendaTMP::DataDoc_Imp},
      {"LocalDesemb_Imp", &ItemVendaTMP::LocalDesemb_Imp},
      {"UFDesemb_Imp", &ItemVendaTMP::UFDesemb_Imp},
      {"DataDesemb_Imp", &ItemVendaTMP::DataDesemb_Imp},
      {"ViaTransporte_Imp", &ItemVendaTMP::ViaTransporte_Imp},
      {"FormaImportacao_Imp", &ItemVendaTMP::FormaImportacao_Imp},
      {"CodExportador_Imp", &ItemVendaTMP::CodExportador_Imp},
      {"nAdicao_Imp", &ItemVendaTMP::nAdicao_Imp},
      {"cFabricante_Imp", &ItemVendaTMP::cFabricante_Imp},
      {"AliquotaPIS_Imp", &ItemVendaTMP::AliquotaPIS_Imp},
      {"ValorPIS_Imp", &ItemVendaTMP::ValorPIS_Imp},
      {"AliquotaCofins_Imp", &ItemVendaTMP::AliquotaCofins_Imp},
      {"ValorCofins_Imp", &ItemVendaTMP::ValorCofins_Imp},
      {"ValorSiscomex_Imp", &ItemVendaTMP::ValorSiscomex_Imp},
      {"BaseCalcICMS_Imp", &ItemVendaTMP::BaseCalcICMS_Imp},
      {"ValorICMS_Imp", &ItemVendaTMP::ValorICMS_Imp},
      {"ValorII_Imp", &ItemVendaTMP::ValorII_Imp},
      {"ValorTransporte_Imp", &ItemVendaTMP::ValorTransporte_Imp},
      {"Indice_Imp", &ItemVendaTMP::Indice_Imp},
      {"NumVendaItem", &ItemVendaTMP::NumVendaItem},
      {"NumVendaVale", &ItemVendaTMP::NumVendaVale},
      {"BaixarEstoque", &ItemVendaTMP::BaixarEstoque},
      {"xPed", &ItemVendaTMP::xPed},
      {"nItemPed", &ItemVendaTMP::nItemPed},
      {"infAdProd", &ItemVendaTMP::infAdProd},
      {"vICMSSTDeson", &ItemVendaTMP::vICMSSTDeson},
      {"motDesICMSST", &ItemVendaTMP::motDesICMSST},
      {"pFCPDif", &ItemVendaTMP::pFCPDif},
      {"vFCPDif", &ItemVendaTMP::vFCPDif},
      {"vFCPEfet", &ItemVendaTMP::vFCPEfet},
      {"Tratamento_JX", &ItemVendaTMP::Tratamento_JX},
      {"Camada_JX", &ItemVendaTMP::Camada_JX},
      {"Processo_JX", &ItemVendaTMP::Processo_JX},
      {"TempoAproximado_JX", &ItemVendaTMP::TempoAproximado_JX},
      {"NumeroNFCli_JX", &ItemVendaTMP::NumeroNFCli_JX},
      {"NumeroPedidoCli_JX", &ItemVendaTMP::NumeroPedidoCli_JX},
      {"NumeroOS_JX", &ItemVendaTMP::NumeroOS_JX},
      {"NumeroCalibracao_JX", &ItemVendaTMP::NumeroCalibracao_JX},
      {"LotePedido_JX", &ItemVendaTMP::LotePedido_JX},
      {"CamadaEncontrada_JX", &ItemVendaTMP::CamadaEncontrada_JX},
      {"SaltSprayEspecBR_JX", &ItemVendaTMP::SaltSprayEspecBR_JX},
      {"SaltSprayEspecVM_JX", &ItemVendaTMP::SaltSprayEspecVM_JX},
      {"SaltSprayEncBR_JX", &ItemVendaTMP::SaltSprayEncBR_JX},
      {"SaltSprayEncVM_JX", &ItemVendaTMP::SaltSprayEncVM_JX},
      {"Markup", &ItemVendaTMP::Markup},
      {"Repetido", &ItemVendaTMP::Repetido},
      {"LimiteDescPermitir", &ItemVendaTMP::LimiteDescPermitir},
      {"ChaveAcessoDFeRef", &ItemVendaTMP::ChaveAcessoDFeRef},
      {"ItemDFeRef", &ItemVendaTMP::ItemDFeRef},  };
  return colunas;
}

namespace {

// The member pointer held in the variant decides, at compile time for each type, which accessor of
// the field is called. Date is the type left for the last branch.
void LerValor(ItemVendaTMP& item, const MembroItemTMP& membro, const db::Field& f) {
  std::visit(
      [&](auto m) {
        using T = std::remove_reference_t<decltype(item.*m)>;
        // Null is handled before any typed read. T{} gives 0, an empty text, an invalid date or an
        // empty optional, so only the optional members can tell null from a stored 0.
        if (f.IsNull()) item.*m = T{};
        else if constexpr (std::is_same_v<T, int>) item.*m = f.AsInteger();
        else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::optional<double>>) item.*m = f.AsFloat();
        else if constexpr (std::is_same_v<T, std::string>) item.*m = f.AsString();
        else item.*m = f.AsDate();
      },
      membro);
}

// The reverse of LerValor. Empty texts, invalid dates and empty optionals become null, but int and
// plain double members are written as they are. A null number that is read and written back
// therefore ends up stored as 0.
db::Value Valor(const ItemVendaTMP& item, const MembroItemTMP& membro) {
  return std::visit(
      [&](auto m) -> db::Value {
        using T = std::remove_cv_t<std::remove_reference_t<decltype(item.*m)>>;
        const T& x = item.*m;
        if constexpr (std::is_same_v<T, std::string>) return x.empty() ? db::Value() : db::Value(x);
        else if constexpr (std::is_same_v<T, Date>) return x.Valid() ? db::Value(x) : db::Value();
        else if constexpr (std::is_same_v<T, std::optional<double>>) return x ? db::Value(*x) : db::Value();
        else return db::Value(x);
      },
      membro);
}

// A table name cannot be bound as a parameter and has to be joined into the SQL text, so each name
// given by a caller passes this check first.
std::string NomeTabela(std::string_view tabela) { return db::CheckIdent(std::string(tabela)); }

}  // namespace

ItemVendaTMP LerItemTMP(const db::Dataset& ds) {
  ItemVendaTMP item;
  for (const ColunaItemTMP& c : ColunasItemTMP()) {
    // Looking the column up by name lets the same code read a dataset with fewer columns or
    // another order. What is not found keeps the default of the new item.
    if (db::Field* f = ds.FindField(c.nome)) LerValor(item, c.membro, *f);
  }
  return item;
}

// Sets the empty members too, as null, so an update clears a column whose member was emptied
// instead of leaving the old value.
void EscreverItemTMP(db::Dataset& ds, const ItemVendaTMP& item) {
  for (const ColunaItemTMP& c : ColunasItemTMP()) {
    if (db::Field* f = ds.FindField(c.nome)) f->SetValue(Valor(item, c.membro));
  }
}

// Append has to come first, as it opens the new row that the fields are written into, and Post
// stores it.
void AcrescentarItemTMP(db::Dataset& ds, const ItemVendaTMP& item) {
  ds.Append();
  EscreverItemTMP(ds, item);
  ds.Post();
}

// Changes whichever row the dataset stands on and does not look at item.NumeroLanc to find it, so
// the caller must position the dataset first.
void AtualizarItemTMP(db::Dataset& ds, const ItemVendaTMP& item) {
  ds.Edit();
  EscreverItemTMP(ds, item);
  ds.Post();
}

std::vector<ItemVendaTMP> LerItensTMP(db::Connection& conn, std::string_view tabela) {
  db::Query q;
  q.SetConnection(&conn);
  // The order is stated because the table promises none, and callers rely on lines coming by
  // number. SELECT * is enough, since the columns are matched by name afterwards.
  q.SQL.SetText("SELECT * FROM " + NomeTabela(tabela) + " ORDER BY NumeroLanc");
  q.Open();
  std::vector<ItemVendaTMP> itens;
  for (q.First(); !q.Eof(); q.Next()) itens.push_back(LerItemTMP(q));
  q.Close();
  return itens;
}

const std::vector<std::string_view>& TabelasTributosRT() {
  static const std::vector<std::string_view> t = {
      "VendasItensIS",          "VendasItensIBSCBS",      "VendasItensCompraGov",  "VendasItensCredPresOper",
      "VendasItensCredPresIBS", "VendasItensCredPresCBS", "VendasItensTransfCred", "VendasItensCredPresIBSZFM",
  };
  return t;
}

// Opens no transaction itself, so a caller that needs the tables emptied as one step opens it
// beforehand. The names come from the fixed list above and need no check.
void LimparTributosRTTMP(db::Connection& local) {
  for (std::string_view t : TabelasTributosRT()) local.ExecuteDirect("DELETE FROM " + std::string(t));
}

// Deletes all lines and inserts the given ones as one unit. An empty list just leaves the table
// empty.
void GravarItensTMP(db::Connection& conn, const std::vector<ItemVendaTMP>& itens, std::string_view tabela) {
  const std::string nome = NomeTabela(tabela);
  // Only columns that the target table has are written, so a copy lacking some of them, or holding
  // them in another order, still works. Listed columns it lacks are skipped without an error.
  const std::vector<std::string> existentes = conn.GetColumnNames(nome);
  std::vector<const ColunaItemTMP*> colunas;
  std::string lista, marcas;
  for (const ColunaItemTMP& c : ColunasItemTMP()) {
    bool tem = false;
    // Names are compared in lower case because SQL column names do not depend on case.
    for (const std::string& e : existentes) tem = tem || text::LowerAscii(e) == text::LowerAscii(c.nome);
    if (!tem) continue;
    colunas.push_back(&c);
    lista += (lista.empty() ? "" : ", ") + std::string(c.nome);
    // The name list, the marks and the vector grow together, so mark i belongs to colunas[i]. Two
    // columns found give "NumeroLanc, DataEmissao" and "?, ?".
    marcas += marcas.empty() ? "?" : ", ?";
  }
  // A transaction is opened only when none is running. Inside a caller's transaction, the commit
  // or rollback stays with the caller.
  const bool propria = !conn.InTransaction();
  if (propria) conn.StartTransaction();
  try {
    conn.ExecuteDirect("DELETE FROM " + nome);
    // Prepared once and run for each line. Positions count from 0, and each column is bound again
    // for each line, nulls included, so no value of the previous line carries over.
    auto st = conn.Prepare("INSERT INTO " + nome + " (" + lista + ") VALUES (" + marcas + ")");
    for (const ItemVendaTMP& item : itens) {
      for (size_t i = 0; i < colunas.size(); ++i)
        st->Bind(static_cast<int>(i), Valor(item, colunas[i]->membro), colunas[i]->nome);
      st->Execute();
    }
    if (propria) conn.Commit();
  } catch (...) {
    // Undoing the own transaction brings the deleted lines back. The exception goes on in either
    // case, so a caller with its own transaction learns that it has to roll back.
    if (propria) conn.Rollback();
    throw;
  }
}

// Counts rows rather than looking for the highest number: an empty table gives 1, three lines give
// 4. This relies on the lines being numbered from 1 without gaps.
int ProximoNumeroLanc(const db::Dataset& itens) { return itens.RecordCount() + 1; }

std::string VinculoItemVenda::Texto() const {
  std::string t = std::to_string(NumeroVenda) + "|" + std::to_string(NumeroLanc);
  if (Juntado) return t + "|S";
  return t + "|N|" + Etiqueta;
}

std::optional<VinculoItemVenda> LerVinculoItem(std::string_view NumVendaItem) {
  const std::string texto(NumVendaItem);
  // Fields count from 1. This first one decides whether the text is a link at all: "" and
  // "abc|3|S" both end in nullopt.
  const auto venda = convert::TryParseInteger(ExtraiCampo(1, "|", texto));
  if (!venda) return std::nullopt;
  VinculoItemVenda v;
  v.NumeroVenda = static_cast<int>(*venda);
  v.NumeroLanc = static_cast<int>(convert::TryParseInteger(ExtraiCampo(2, "|", texto)).value_or(0));
  // Only an exact "S" marks a merged line; any other third field, or none, counts as not merged.
  // For "120|3|S" there is no fourth field, so the tag comes out empty.
  v.Juntado = ExtraiCampo(3, "|", texto) == "S";
  v.Etiqueta = ExtraiCampo(4, "|", texto);
  return v;
}

}  // namespace quinvo::vendas
