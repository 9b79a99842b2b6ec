/*
 * Gathers what an NF-e build needs into one VendaNFe, from the program's globals, the sale state,
 * the wizard's pages, the company database and the local work file. Plain values are copied at
 * once; lookups, write-backs and questions to the user are stored as functions that the build
 * calls later. The order matters: the client, the company texts and the calculation type must be
 * filled before the functions that capture them are made. The result is therefore not a pure
 * snapshot, since its functions and its withholding datasets still use live connections and
 * queries.
 */
#include "invoicing/nfe_issue/data/venda_do_assistente.h"

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/dialogs/shared_dialogs.h"
#include "core/settings/installation_settings.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "invoicing/nfe_issue/gerar_nfe.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/forms/aliquota_form.h"
#include "sales/posting/data/icms_lookup.h"
#include "sales/posting/data/number_checks.h"
#include "sales/posting/data/vendas_comum.h"
#include "sales/posting/ipi_situation.h"

namespace quinvo::invoicing {

namespace {

// A column the table lacks gives an empty text instead of an exception, so a database without that
// column can still be read.
std::string Texto(const db::Dataset& d, std::string_view coluna) {
  db::Field* f = d.FindField(coluna);
  return f ? f->AsString() : std::string();
}
// Like Texto, with 0 for a missing column. The caller cannot tell that 0 from a stored one.
double Real(const db::Dataset& d, std::string_view coluna) {
  db::Field* f = d.FindField(coluna);
  return f ? f->AsFloat() : 0.0;
}

// The tax-reform tables and the company's regime row are read column by
// column as the build needs them: a column missing from the table is the
// data-access error, never an empty or zero value.
std::string TextoDe(const db::Dataset& d, std::string_view coluna) { return d.FieldByName(coluna)->AsString(); }
double RealDe(const db::Dataset& d, std::string_view coluna) { return d.FieldByName(coluna)->AsFloat(); }

// Returns the query still closed, so the caller can set its parameters before Open or ExecSQL. It
// has no owner component; the returned pointer alone keeps it alive.
std::unique_ptr<db::Query> Consulta(db::Connection* c, const std::string& sql) {
  auto q = std::make_unique<db::Query>(nullptr);
  q->SetConnection(c);
  q->SQL.SetText(sql);
  return q;
}

// The query on the shown client's CadClientesRetPubl row, open for the
// build (an open query without a row reads as off).
std::shared_ptr<const db::Dataset> RetencaoDoCliente(int cod_cliente) {
  if (!MD) return nullptr;
  // A query of its own, not one of the data module's, because the sale keeps it open after this
  // function returns. The shared pointer frees it with its last holder.
  std::shared_ptr<db::Query> q = Consulta(MD->ZConnection1, "SELECT * FROM CadClientesRetPubl WHERE CodCliente = :Par0");
  q->ParamByName("Par0")->SetAsInteger(cod_cliente);
  q->Open();
  return q;
}

// The client's delivery address: the first row of its CadClientesEnt rows.
std::optional<EntregaClienteNFe> EntregaDoCliente(int cod_cliente) {
  if (!MD) return std::nullopt;
  // This is the data module's shared query: its SQL text is replaced and it is left closed, so
  // other users of it have to open it again.
  db::Query* q = MD->ZQyCadClientesEnt;
  q->Close();
  q->SQL.SetText("SELECT * FROM CadClientesEnt WHERE (CodCliente) = :Par0");
  q->ParamByName("Par0")->SetAsInteger(cod_cliente);
  q->Open();
  // The values are copied out before the query closes. A client without a delivery row gives an
  // empty optional, which differs from an address with blank fields.
  std::optional<EntregaClienteNFe> e;
  if (!q->IsEmpty()) {
    e.emplace();
    e->CPF_CNPJ = Texto(*q, "CPF_CNPJ");
    e->InscEstadual = Texto(*q, "InscEstadual");
    e->Nome = Texto(*q, "Nome");
    e->UF = Texto(*q, "UF");
    e->Cep = Texto(*q, "Cep");
    e->Endereco = Texto(*q, "Endereco");
    e->Numero = Texto(*q, "Numero");
    e->Complemento = Texto(*q, "Complemento");
    e->Bairro = Texto(*q, "Bairro");
    e->Cidade = Texto(*q, "Cidade");
    e->CodMunicipio = Texto(*q, "CodMunicipio");
  }
  q->Close();
  return e;
}

// Copies the row the client query stands on, without moving it. A closed or empty query gives a
// default ClienteNFe, so the caller must have the sale's client selected beforehand.
ClienteNFe ClienteDoMD() {
  ClienteNFe c;
  if (!MD || !MD->ZQyCadClientes->Active() || MD->ZQyCadClientes->IsEmpty()) return c;
  const db::Dataset& d = *MD->ZQyCadClientes;
  db::Field* cod = d.FindField("CodCliente");
  c.CodCliente = cod ? cod->AsInteger() : 0;
  c.Tipo = Texto(d, "Tipo");
  c.CPF_CNPJ = Texto(d, "CPF_CNPJ");
  c.Nome = Texto(d, "Nome");
  c.Endereco_NF = Texto(d, "Endereco_NF");
  c.Numero_NF = Texto(d, "Numero_NF");
  c.Complemento_NF = Texto(d, "Complemento_NF");
  c.Bairro_NF = Texto(d, "Bairro_NF");
  c.CodMunicipio_NF = Texto(d, "CodMunicipio_NF");
  c.Cidade_NF = Texto(d, "Cidade_NF");
  c.UF_NF = Texto(d, "UF_NF");
  c.Cep_NF = Texto(d, "Cep_NF");
  c.DDD1_NF = Texto(d, "DDD1_NF");
  c.Fone1_NF = Texto(d, "Fone1_NF");
  c.IndInscEstadual = Texto(d, "IndInscEstadual");
  c.InscEstadual = Texto(d, "InscEstadual");
  c.InscSuframa = Texto(d, "InscSuframa");
  c.DesonerarICMS = Texto(d, "DesonerarICMS");
  // A missing column counts as no withholding.
  db::Field* ret = d.FindField("RetOrgaoPublico");
  c.RetOrgaoPublico = ret && ret->AsBoolean();
  return c;
}

// Turns a staged line into the build's item. Most fields are copied as they are; absent optional
// numbers become 0, and dates and the addition number become text.
ItemVendaNFe ItemDaLinha(const vendas::ItemVendaTMP& l) {
  ItemVendaNFe it;
  it.NumeroLanc = l.NumeroLanc;
  it.CodGrupo = l.CodGrupo;
  it.CodProduto = l.CodProduto;
  it.Descricao = l.Descricao;
  it.CodBarras = l.CodBarras;
  it.Unidade = l.Unidade;
  it.UnidadeTrib = l.UnidadeTrib;
  it.CodSitTrib = l.CodSitTrib;
  it.NCM = l.NCM;
  it.CEST = l.CEST;
  it.indEscala = l.indEscala;
  it.CNPJFab = l.CNPJFab;
  it.cBenef = l.cBenef;
  it.CFOP = l.CFOP;
  it.AliquotaIPIVenda = l.AliquotaIPIVenda;
  it.AliquotaICMSVenda = l.AliquotaICMSVenda;
  it.AliquotaICMSRedVenda = l.AliquotaICMSRedVenda;
  it.AliquotaFCP = l.AliquotaFCP;
  it.AliquotaDescVenda = l.AliquotaDescVenda;
  it.AliquotaICMSST = l.AliquotaICMSST;
  it.AliquotaICMSFCPRetAntComp = l.AliquotaICMSFCPRetAntComp;
  it.Quantidade = l.Quantidade;
  // An absent taxable quantity arrives as 0, the same as a stored 0; the taxable unit price below
  // follows the same rule.
  it.QuantidadeTrib = l.QuantidadeTrib.value_or(0);
  it.ValorUnitItem = l.ValorUnitItem;
  it.ValorUnitItemTrib = l.ValorUnitItemTrib.value_or(0);
  it.ValorTotalItem = l.ValorTotalItem;
  it.ValorIPIVenda = l.ValorIPIVenda;
  it.ValorICMSVenda = l.ValorICMSVenda;
  it.BaseICMSRedVenda = l.BaseICMSRedVenda;
  it.ValorICMSRedVenda = l.ValorICMSRedVenda;
  it.ValorICMSRetAntComp = l.ValorICMSRetAntComp;
  it.ValorFreteItem = l.ValorFreteItem;
  it.BaseICMSST = l.BaseICMSST;
  it.ValorICMSST = l.ValorICMSST;
  it.ValorISSQN = l.ValorISSQN;
  it.CodListaServISSQN = l.CodListaServISSQN;
  it.IndExigISS = l.IndExigISS;
  it.modBC_NFe = l.modBC_NFe;
  it.modBCST_NFe = l.modBCST_NFe;
  it.MotDesICMS_NFe = l.MotDesICMS_NFe;
  it.motDesICMSST = l.motDesICMSST;
  it.CSTIPI_NFe = l.CSTIPI_NFe;
  it.cEnqIPI_NFe = l.cEnqIPI_NFe;
  it.CSTPISCOFINS_NFe = l.CSTPISCOFINS_NFe;
  it.EXTIPI_Imp = l.EXTIPI_Imp;
  it.NumDoc_Imp = l.NumDoc_Imp;
  // An invalid date becomes an empty text, so the build does not receive a formatted date that was
  // never entered.
  it.DataDoc_Imp = l.DataDoc_Imp.Valid() ? convert::FormatDate(l.DataDoc_Imp) : std::string();
  it.LocalDesemb_Imp = l.LocalDesemb_Imp;
  it.UFDesemb_Imp = l.UFDesemb_Imp;
  it.DataDesemb_Imp = l.DataDesemb_Imp.Valid() ? convert::FormatDate(l.DataDesemb_Imp) : std::string();
  it.ViaTransporte_Imp = l.ViaTransporte_Imp;
  it.FormaImportacao_Imp = l.FormaImportacao_Imp;
  it.CodExportador_Imp = l.CodExportador_Imp;
  // 0 means no addition and gives an empty text; 3 gives "3".
  it.nAdicao_Imp = l.nAdicao_Imp ? std::to_string(l.nAdicao_Imp) : std::string();
  it.cFabricante_Imp = l.cFabricante_Imp;
  it.BaseCalcICMS_Imp = l.BaseCalcICMS_Imp;
  it.ValorICMS_Imp = l.ValorICMS_Imp;
  it.ValorII_Imp = l.ValorII_Imp;
  it.xPed = l.xPed;
  it.nItemPed = l.nItemPed;
  it.infAdProd = l.infAdProd;
  it.vICMSSTDeson = l.vICMSSTDeson.value_or(0);
  it.pFCPDif = l.pFCPDif.value_or(0);
  it.vFCPDif = l.vFCPDif.value_or(0);
  it.vFCPEfet = l.vFCPEfet.value_or(0);
  it.ChaveAcessoDFeRef = l.ChaveAcessoDFeRef;
  it.ItemDFeRef = l.ItemDFeRef;
  return it;
}

// The item's row of a work table keyed by the item (the tax-reform tables,
// the CST 00 DIFAL), when there is one.
std::unique_ptr<db::Query> LinhaReforma(const std::string& tabela, const ItemVendaNFe& it) {
  // Without the work file the result is the same null as for an item without a row, so callers
  // need one test only.
  if (!MD_SQLite) return nullptr;
  // The table name is joined into the SQL because a parameter cannot stand for a table; callers
  // pass fixed names. The three key values go in as parameters.
  auto q = Consulta(MD_SQLite->FDConnection1, "SELECT * FROM " + tabela +
                                                  " WHERE NumeroLanc = :l AND CodGrupo = :g AND CodProduto = :p");
  q->ParamByName("l")->SetAsInteger(it.NumeroLanc);
  q->ParamByName("g")->SetAsString(it.CodGrupo);
  q->ParamByName("p")->SetAsString(it.CodProduto);
  q->Open();
  // The query comes back open on the item's first row, or as null, which lets callers write the
  // lookup and its test in one if.
  if (q->IsEmpty()) return nullptr;
  return q;
}

// Fills the item's tax-reform groups, one work table for each. A group whose table has no row for
// the item stays unset, which keeps "no such group" apart from a group of zeros. A missing table
// or column raises out of the whole gathering.
void LinhasReforma(ItemVendaNFe& it) {
  if (auto q = LinhaReforma("VendasItensIBSCBS", it)) {
    // Built aside and assigned at the end, so the item gets the group complete or, when a column
    // raises, not at all.
    IBSCBSItemNFe w;
    const db::Dataset& d = *q;
    w.CST = TextoDe(d, "CST");
    w.cClassTrib = TextoDe(d, "cClassTrib");
    w.gIBSCBS_vBC = RealDe(d, "gIBSCBS_vBC");
    w.gIBSUF_pIBSUF = RealDe(d, "gIBSUF_pIBSUF");
    w.gIBSUF_gDif_pDif = RealDe(d, "gIBSUF_gDif_pDif");
    w.gIBSUF_gDif_vDif = RealDe(d, "gIBSUF_gDif_vDif");
    w.gIBSUF_gDevTrib_vDevTrib = RealDe(d, "gIBSUF_gDevTrib_vDevTrib");
    w.gIBSUF_gRed_pRedAliq = RealDe(d, "gIBSUF_gRed_pRedAliq");
    w.gIBSUF_gRed_pAliqEfet = RealDe(d, "gIBSUF_gRed_pAliqEfet");
    w.gIBSUF_vIBSUF = RealDe(d, "gIBSUF_vIBSUF");
    w.gIBSMun_pIBSMun = RealDe(d, "gIBSMun_pIBSMun");
    w.gIBSMun_gDif_pDif = RealDe(d, "gIBSMun_gDif_pDif");
    w.gIBSMun_gDif_vDif = RealDe(d, "gIBSMun_gDif_vDif");
    w.gIBSMun_gDevTrib_vDevTrib = RealDe(d, "gIBSMun_gDevTrib_vDevTrib");
    w.gIBSMun_gRed_pRedAliq = RealDe(d, "gIBSMun_gRed_pRedAliq");
    w.gIBSMun_gRed_pAliqEfet = RealDe(d, "gIBSMun_gRed_pAliqEfet");
    w.gIBSMun_vIBSMun = RealDe(d, "gIBSMun_vIBSMun");
    w.gCBS_pCBS = RealDe(d, "gCBS_pCBS");
    w.gCBS_pDif = RealDe(d, "gCBS_pDif");
    w.gCBS_vDif = RealDe(d, "gCBS_vDif");
    w.gCBS_vDevTrib = RealDe(d, "gCBS_vDevTrib");
    w.gCBS_pRedAliq = RealDe(d, "gCBS_pRedAliq");
    w.gCBS_pAliqEfet = RealDe(d, "gCBS_pAliqEfet");
    w.gCBS_vCBS = RealDe(d, "gCBS_vCBS");
    w.CSTReg = TextoDe(d, "CSTReg");
    w.cClassTribReg = TextoDe(d, "cClassTribReg");
    w.pAliqEfetRegIBSUF = RealDe(d, "pAliqEfetRegIBSUF");
    w.vTribRegIBSUF = RealDe(d, "vTribRegIBSUF");
    w.pAliqEfetRegIBSMun = RealDe(d, "pAliqEfetRegIBSMun");
    w.vTribRegIBSMun = RealDe(d, "vTribRegIBSMun");
    w.pAliqEfetRegCBS = RealDe(d, "pAliqEfetRegCBS");
    w.vTribRegCBS = RealDe(d, "vTribRegCBS");
    w.cAtivSN = TextoDe(d, "cAtivSN");
    it.IBSCBS = w;
  }
  if (auto q = LinhaReforma("VendasItensIS", it)) {
    const db::Dataset& d = *q;
    // The values are matched by position with the fields of ISItemNFe. Changing the order there or
    // here would put a rate where an amount belongs without a compile error, as the numbers share
    // one type.
    it.IS = ISItemNFe{TextoDe(d, "CSTIS"), TextoDe(d, "cClassTribIS"), TextoDe(d, "uTrib"), RealDe(d, "vBCIS"),
                      RealDe(d, "pIS"),    RealDe(d, "pISEspec"),     RealDe(d, "qTrib"), RealDe(d, "vIS")};
  }
  if (auto q = LinhaReforma("VendasItensCompraGov", it)) {
    const db::Dataset& d = *q;
    // Also matched by position: rate then amount, for the state, the municipality and the CBS.
    it.CompraGov = CompraGovItemNFe{RealDe(d, "pIBSUF"),  RealDe(d, "vIBSUF"), RealDe(d, "pIBSMun"),
                                    RealDe(d, "vIBSMun"), RealDe(d, "pCBS"),   RealDe(d, "vCBS")};
  }
  // Both credit tables are read for every item, as the others: a work file
  // without them is the database's error, whether or not the item has a
  // presumed credit.
  auto creditoIBS = LinhaReforma("VendasItensCredPresIBS", it);
  auto creditoCBS = LinhaReforma("VendasItensCredPresCBS", it);
  // The operation row decides whether the item has a presumed credit. With a row in the IBS credit
  // table but none here, CredPres stays unset; with a row here and only the IBS one, the CBS
  // values keep their defaults.
  if (auto q = LinhaReforma("VendasItensCredPresOper", it)) {
    CredPresItemNFe c;
    c.vBCCredPres = RealDe(*q, "vBCCredPres");
    c.cCredPres = TextoDe(*q, "cCredPres");
    if (const auto& i = creditoIBS) {
      c.IBS_pCredPres = RealDe(*i, "pCredPres");
      c.IBS_vCredPres = RealDe(*i, "vCredPres");
      c.IBS_vCredPresCondSus = RealDe(*i, "vCredPresCondSus");
    }
    if (const auto& i = creditoCBS) {
      c.CBS_pCredPres = RealDe(*i, "pCredPres");
      c.CBS_vCredPres = RealDe(*i, "vCredPres");
      c.CBS_vCredPresCondSus = RealDe(*i, "vCredPresCondSus");
    }
    it.CredPres = c;
  }
  if (auto q = LinhaReforma("VendasItensTransfCred", it)) it.TransfCred = TransfCredItemNFe{RealDe(*q, "vIBS"), RealDe(*q, "vCBS")};
  // The period and the type are read as a date and an integer directly, and a missing column
  // raises here as well.
  if (auto q = LinhaReforma("VendasItensCredPresIBSZFM", it)) {
    it.CredPresIBSZFM = CredPresIBSZFMItemNFe{q->FieldByName("competApur")->AsDate(),
                                              q->FieldByName("tpCredPresIBSZFM")->AsInteger(),
                                              RealDe(*q, "vCredPresIBSZFM")};
  }
}

// The company's IBS/CBS regime row: its modality and regime type give the
// issuer's regime, its effective rates the Simples Nacional group of the items.
std::optional<RegimeIBSCBSEmpresa> RegimeDaEmpresa(int cod_empresa) {
  if (!MD) return std::nullopt;
  auto q = Consulta(MD->ZConnection1, "SELECT * FROM CADEMPRESASREGIMEIBSCBSSN WHERE CODEMPRESA = :Par0");
  q->ParamByName("Par0")->SetAsInteger(cod_empresa);
  q->Open();
  // No row gives an empty optional, so the build can tell a company without a regime row from one
  // whose rates are 0.
  if (q->IsEmpty()) return std::nullopt;
  return RegimeIBSCBSEmpresa{TextoDe(*q, "Modalidade"), TextoDe(*q, "TipoRegime"), RealDe(*q, "AliqEfetivaIBS"),
                             RealDe(*q, "AliqEfetivaCBS")};
}

// One column of the first row of a company-database query (empty when none).
std::string Primeiro(const std::string& sql, const std::string& par, std::string_view coluna) {
  // The SQL must name its single parameter :Par0, which is bound as text. Without a data module
  // the answer is the same empty text as for no row.
  if (!MD) return {};
  auto q = Consulta(MD->ZConnection1, sql);
  q->ParamByName("Par0")->SetAsString(par);
  q->Open();
  return q->IsEmpty() ? std::string() : Texto(*q, coluna);
}

// The ICMS rate of the ST row the calculation page's grid stands on, for the
// complement of an item without a rate of its own. With "Substituição
// Tributária" chosen the row of the item's rate is sought first; when none
// has it the grid's row stays.
double AliquotaLinhaST(bool substituicao, double aliquota_item) {
  // Works on the work file's shared table object, so the row it stands on carries over from its
  // other users and the search below moves it for them too.
  db::Table* t = MD_SQLite ? MD_SQLite->Tabela("VendasCalcSBTrib") : nullptr;
  if (!t) return 0;
  // Opening puts the table on its first row, which is then the row used when nobody has chosen
  // another.
  if (!t->Active()) t->Open();
  if (t->IsEmpty()) return 0;
  // The result of Locate is not needed. With rows of 12 and 18 and the table on 12, an item of 18
  // gives 18 when `substituicao` is set and 12 when it is not; an item of 7 finds nothing and
  // gives 12.
  if (substituicao) t->Locate("AliquotaICMSVenda", db::Value(aliquota_item));
  return Real(*t, "AliquotaICMSVenda");
}

// One column of the item's staged row, set by `valor` on the parameter :v.
void GravaNaLinhaTMP(const ItemVendaNFe& it, const char* coluna, const std::function<void(db::Param&)>& valor) {
  // Without the work file there is no staged row to keep in step, and the build goes on with the
  // values in memory.
  if (!MD_SQLite) return;
  // The column name becomes part of the SQL text, so it must be a name fixed in the code. An item
  // whose three keys match no row updates nothing and raises nothing.
  auto q = Consulta(MD_SQLite->FDConnection1, std::string("UPDATE VendasItensTMP SET ") + coluna +
                                                  " = :v WHERE NumeroLanc = :l AND CodGrupo = :g AND CodProduto = :p");
  // The caller's function sets the value itself, which lets one routine write both text and number
  // columns with the right parameter type.
  valor(*q->ParamByName("v"));
  q->ParamByName("l")->SetAsInteger(it.NumeroLanc);
  q->ParamByName("g")->SetAsString(it.CodGrupo);
  q->ParamByName("p")->SetAsString(it.CodProduto);
  q->ExecSQL();
}

}  // namespace

// Ties the build's fiscal lookups and write-backs to the database. CodEmpresa, Cliente,
// TextoEmpresa and TextoCustomizacao must already be filled in `v`, because their values are
// captured here and later changes are not seen. `empresa` is captured by reference and must
// outlive every use of these functions.
void LigaConsultasFiscais(VendaNFe& v, db::Connection& empresa) {
  // Carries a situation code held by the build's item back to its staged row, so later readers of
  // the work table see the same code.
  v.GravarCodSitTrib = [](const ItemVendaNFe& it) {
    GravaNaLinhaTMP(it, "CodSitTrib", [&](db::Param& p) { p.SetAsString(it.CodSitTrib); });
  };
  v.ClassificarCFOPItem = [](const ItemVendaNFe& it) { vendas::ClassificarItemDoCFOP(it.CFOP); };
  v.GravarValorICMSVenda = [](const ItemVendaNFe& it) {
    GravaNaLinhaTMP(it, "ValorICMSVenda", [&](db::Param& p) { p.SetAsFloat(it.ValorICMSVenda); });
  };
  v.AliquotaCredSNPorCFOP = [&empresa, cod = v.CodEmpresa](const std::string& cfop) {
    return vendas::AliquotaCredSNPorCFOP(empresa, cod, cfop);
  };
  // Only these three client fields are handed to the rate calculation; the rest of ClienteVenda
  // keeps its defaults.
  vendas::ClienteVenda cliente;
  cliente.CodCliente = v.Cliente.CodCliente;
  cliente.UF_NF = v.Cliente.UF_NF;
  cliente.IndInscEstadual = v.Cliente.IndInscEstadual;
  v.CalcularAliquotaICMSInterestadual = [&empresa, cliente, uf_empresa = ExtraiCampo(8, "|", v.TextoEmpresa),
                                         ajuste = ExtraiCampo(21, "|", v.TextoCustomizacao)](const std::string& cod) {
    // The sale's shared rates: the item's date, rates, difference, shares,
    // state index and origin stay there for the rest of the sales code.
    vendas::AliquotasICMSVenda& a = vendas::VendaAtual.Aliquotas;
    // The item's code goes in through the same structure that brings the rates back, so it is set
    // before the call. Each call overwrites the previous item's rates; the returned copy keeps
    // them for this item.
    a.CodSitTribItem = cod;
    vendas::CalcularAliquotaICMSInterestadual(empresa, cliente, uf_empresa, ajuste, a);
    return AliquotasDifalNFe{a.AliquotaICMSDestino, a.AliquotaICMSInterestadual, a.DiferencaAliquotaICMS,
                             a.PercentualPartilhaDestino, a.PercentualPartilhaOrigem};
  };
}

// Runs when an NF-e is about to be built and reads the sale as it stands at that moment. A missing
// data module or work file does not stop it: the parts that come from there stay empty.
VendaNFe VendaDoAssistente() {
  VendaNFe v;
  v.TextoEmpresa = TextoEmpresa;
  v.TextoCustomizacao = vendas::TextoCustomizacao;
  v.CodEmpresa = CodEmpresaAtual;
  v.CRT = CRTEmpresa;
  v.PastaXMLNFe = PastaXMLNFe;
  const auto& va = vendas::VendaAtual;
  v.NumeroDocumentoVenda = va.NumeroDocumentoVenda;
  v.RegimeSNDentroCRT1 = va.RegimeSNDentroCRT1;
  v.RegimeSNDentroCRT2 = va.RegimeSNDentroCRT2;
  v.RegimeSimplesReforma = va.ExigeCodAtividadeSN;
  v.ValorTotalProdutosNFe = va.Totais.TotalProdutosVenda;
  v.ValorTotalIPINFe = va.Totais.TotalIPIVenda;
  v.ValorTotalNotaNFe = va.Totais.TotalNotaVenda;
  v.ValorTotalServicosNFe = va.Totais.TotalServicosISSQNVenda;
  v.ValorISSQNNFe = va.Totais.TotalISSQNVenda;
  v.ValorPISServicosNFe = va.Totais.TotalPISISSQNVenda;
  v.ValorCOFINSServicosNFe = va.Totais.TotalCOFINSISSQNVenda;
  v.MaiorValorItemNFe = va.Totais.MaiorValorItemVenda;
  v.QtdeItensCST00 = va.Totais.QtdeItensCST00;
  v.QtdeItensComIPI = va.Totais.QtdeItensComIPI;
  v.BaseCredSNCSOSN201 = va.Totais.TotalBaseCSOSN201Venda;
  v.RespTecCNPJ = core::LeConfiguracao("RespTecCNPJ");
  v.RespTecContato = core::LeConfiguracao("RespTecContato");
  v.RespTecEmail = core::LeConfiguracao("RespTecEmail");
  v.RespTecFone = core::LeConfiguracao("RespTecFone");
  // Taken once, so the choice of the tax-reform rules below and the build itself work from the
  // same moment.
  v.Agora = NowLocal();

  // With no reader installed, all page values are those of an empty TelaVenda. The reader is
  // called once, so every page value below comes from the same reading.
  vendas::TelaVenda t = vendas::Slots().LerTelaVenda ? vendas::Slots().LerTelaVenda() : vendas::TelaVenda{};
  v.Movimento = t.Cliente.Movimento;
  v.LancamentoNF = t.Cliente.LancamentoNotaFiscal;
  v.Complemento = t.Cliente.ComplementoICMSIPI;
  v.Importacao = t.Cliente.Importacao;
  v.Exportacao = t.Cliente.Exportacao;
  v.GerarNotaFiscal = t.Itens.GerarNotaFiscal;
  const auto& c = t.CalculoNFe;
  v.ValorImpImport = c.ValorImpImport;
  v.BaseICMS = c.BaseICMS;
  v.ValorICMS = c.ValorICMS;
  v.BaseICMSST = c.BaseICMSST;
  v.ValorICMSST = c.ValorICMSST;
  v.ValorTotalProdutos = c.TotalProdutos;
  v.ValorFrete = c.ValorFrete;
  v.ValorSeguro = c.ValorSeguro;
  v.Descontos = c.Descontos;
  v.DespesasAcessorias = c.Despesas;
  v.ValorTotalNF = c.TotalNota;
  v.UsarFreteProduto = c.UsarFreteProduto;
  v.IncluirFretePISCOFINS = c.FreteDespesasNoPISCOFINS;
  v.DifalComBeneficio = c.DifalComBeneficio;
  v.DifalSemBeneficio = c.DifalSemBeneficio;
  // The three tests are not exclusive and the last true one wins: with SubstituicaoTributaria and
  // IVAAjustado both set the result is IVAAjustado. With none set the default of VendaNFe stays.
  if (c.ConsumidorFinal) v.TipoCalculo = VendaNFe::Calculo::ConsumidorFinal;
  if (c.SubstituicaoTributaria) v.TipoCalculo = VendaNFe::Calculo::SubstituicaoTributaria;
  if (c.IVAAjustado) v.TipoCalculo = VendaNFe::Calculo::IVAAjustado;
  v.STConsumo = c.STConsumo;
  v.SuspensaoICMS = c.SuspensaoICMS;
  v.FreteBaseConsumo = c.FreteBaseConsumo;
  v.ImpostosFreteBase = c.ImpostosFreteBase;
  v.DespesasBaseICMS = c.DespesasBaseICMS;
  v.FreteBaseICMSST = c.FreteBaseICMSST;
  v.FreteBaseDebitandoDesc = c.FreteBaseDebitandoDesc;
  v.DifalNaoContribuinteCST00 = c.DifalNaoContribuinteCST00;
  const auto& d = t.DetalhesNFe;
  v.Transportadora = d.Transportadora;
  v.UFVeiculo = d.UFVeiculo;
  v.PlacaVeiculo = d.PlacaVeiculo;
  v.ANTT = d.ANTT;
  v.Quantidade = d.Quantidade;
  v.Especie = d.Especie;
  v.Marca = d.Marca;
  v.Numeracao = d.Numeracao;
  v.PesoBruto = d.PesoBruto;
  v.PesoLiquido = d.PesoLiquido;
  v.FretePorConta = d.FretePorConta;
  v.FoneTransportadora = d.FoneTransportadora;
  v.IndPresenca = d.IndPresenca;
  v.IndIntermediador = d.IndIntermediador;
  v.FormaPagamento = d.FormaPagamento;
  v.tpEnteGov = d.tpEnteGov;
  v.perRedAliqGov = d.perRedAliqGov;
  v.tpOpEnteGov = d.tpOpEnteGov;
  v.Pais = d.Pais;
  v.UFEmbarque = d.UFEmbarque;
  v.LocalEmbarque = d.LocalEmbarque;
  v.IdEstrangeiro = d.IdEstrangeiro;
  v.DadosAdicionaisA = d.DadosAdicionaisA;
  v.DadosAdicionaisB = d.DadosAdicionaisB;
  const auto& venc = t.Vencimentos;
  // An empty page date must not overwrite the date VendaNFe starts with; the exit date follows the
  // same rule.
  if (!venc.DataEmissao.empty()) v.DataEmissao = venc.DataEmissao;
  if (!venc.DataSaida.empty()) v.DataSaida = venc.DataSaida;
  for (const auto& p : venc.Parcelas) v.Parcelas.push_back({p.Numero, p.Vencimento, p.Valor});

  // The classic build reads the regime row only for the Simples Nacional
  // regimes and never opens the tax-reform tables.
  const bool reforma = UsaReformaTributaria(EmpresaEmitirNFReformaTrib, ReformaTributariaVigente, DatePart(v.Agora));
  // With the reform a CRT of 3 reads the row too; without it only 1 and 2 do. A CRT of 4 does not
  // read it here in either case.
  if (v.CRT >= 1 && v.CRT <= (reforma ? 3 : 2)) v.RegimeIBSCBS = RegimeDaEmpresa(v.CodEmpresa);
  // Lets the build fetch the row fresh when it needs it, whatever the CRT. Only the company code
  // is captured, not the sale, so the function stays valid when `v` is copied or moved.
  if (reforma) v.LerRegimeIBSCBS = [cod = v.CodEmpresa] { return RegimeDaEmpresa(cod); };
  v.Cliente = ClienteDoMD();
  if (v.Cliente.RetOrgaoPublico) {
    // This is the data module's own client query, not a copy, so it must stay open on this client
    // until the build is done. The withholding row beside it has a query of its own.
    v.ClienteRetencao = MD ? MD->ZQyCadClientes : nullptr;
    v.RetencaoPublica = RetencaoDoCliente(v.Cliente.CodCliente);
  }
  // The same condition under which ClienteDoMD reads a row; without it the delivery address would
  // be sought for the default client code.
  if (MD && MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty())
    v.Entrega = EntregaDoCliente(v.Cliente.CodCliente);
  if (MD_SQLite)
    for (const auto& l : vendas::LerItensTMP(*MD_SQLite->FDConnection1)) {
      // The item is stored first and completed in place. The reference taken next is good for this
      // pass only, since the next push_back may move the items.
      v.Itens.push_back(ItemDaLinha(l));
      ItemVendaNFe& it = v.Itens.back();
      // The CST 00 DIFAL the calculation page worked out for the item.
      if (auto q = LinhaReforma("VendasDIFALCST00", it))
        it.DIFALCST00 = ItemVendaNFe::DifalCST00{RealDe(*q, "BaseCalcICMS"), RealDe(*q, "AliquotaICMS"),
                                                  RealDe(*q, "ValorICMS")};
      // Needs the item's launch, group and product already set, as they are the key of every table
      // it reads.
      if (reforma) LinhasReforma(it);
    }

  v.ProcessarMensagens = [] {
    // Without an application object, as in a run with no user interface, there are no messages to
    // process and the call does nothing.
    if (ui::Application) ui::Application->ProcessMessages();
  };

  // Lookups on the company database.
  v.NatOperacao = [](const std::string& cfop) {
    // An unknown CFOP gives an empty text, not an exception; the match is on the exact text of the
    // code.
    return Primeiro("SELECT * FROM NatOperacao WHERE CodFiscalOP = :Par0 ORDER BY CodFiscalOP", cfop, "NatOperacao");
  };
  // No row gives an empty optional, which the build can tell from rates of 0. Unlike the
  // tax-reform tables, a missing rate column here reads as 0.
  v.IBPT = [](const std::string& ncm) -> std::optional<AliquotasIBPT> {
    if (!MD) return std::nullopt;
    auto q = Consulta(MD->ZConnection1, "SELECT * FROM TabelaIBPT WHERE Codigo = :Par0");
    q->ParamByName("Par0")->SetAsString(ncm);
    q->Open();
    if (q->IsEmpty()) return std::nullopt;
    return AliquotasIBPT{Real(*q, "AliqEst"), Real(*q, "AliqNac"), Real(*q, "AliqImp")};
  };
  // The carrier is sought by its exact name, and the first row is taken when several share it.
  v.Transportadoras = [](const std::string& nome) -> std::optional<TransportadoraNFe> {
    if (!MD) return std::nullopt;
    auto q = Consulta(MD->ZConnection1, "SELECT * FROM CadTransportadora WHERE Nome = :Par0");
    q->ParamByName("Par0")->SetAsString(nome);
    q->Open();
    if (q->IsEmpty()) return std::nullopt;
    const db::Dataset& d = *q;
    // Matched by position with the fields of TransportadoraNFe; since all are texts, a swapped
    // pair would compile and put one value in another's place.
    return TransportadoraNFe{Texto(d, "Nome"),     Texto(d, "Tipo"),   Texto(d, "CPF"),
                             Texto(d, "CNPJ"),     Texto(d, "InscEstadual"), Texto(d, "Endereco"),
                             Texto(d, "Numero"),   Texto(d, "Cidade"), Texto(d, "Estado")};
  };
  // Placed after the client is read because the interstate rate function copies the client's code,
  // state and registration indicator. Without a data module these functions stay unset.
  if (MD) LigaConsultasFiscais(v, *MD->ZConnection1);
  // The calculation type is captured as a flag now, so this line must follow the three tests that
  // choose it. The rate itself is looked up at each call, from the row the table stands on then.
  v.AliquotaCalcSBTrib = [st = v.TipoCalculo == VendaNFe::Calculo::SubstituicaoTributaria](double aliquota) {
    return AliquotaLinhaST(st, aliquota);
  };
  // Answers whether the number is taken and also informs the user. No result means free; a result
  // with text shows it and answers true; a result with empty text answers true without a message.
  // Without a data module the number counts as free.
  v.NumeroNFeEmUso = [](const std::string& numero) {
    if (!MD) return false;
    // Set before the call, as the other functions here that lead into shared sales code do; the
    // global keeps this value afterwards.
    OrigemChamada = "VWS";
    const auto m = vendas::NumeroNFeEmUso(*MD->ZConnection1, CodEmpresaAtual, numero,
                                          text::Trim(ExtraiCampo(33, "|", TextoEmpresa)));
    if (!m) return false;
    if (!m->empty()) ui::Dialogs().MessageBox(*m, "Informação", ui::MB_OK | ui::MB_ICONINFORMATION);
    return true;
  };
  v.ConferirContadorNF = [] {
    OrigemChamada = "VWS";
    // The slot is read when the function runs, not when it is made, so a routine installed after
    // this sale was gathered is the one called.
    vendas::Chama(vendas::Slots().ConferirContadorNF);
  };
  // Items of several CFOPs: the user picks the one whose nature of operation the NF-e takes.
  v.SelecionarCFOP = [] {
    OrigemChamada = "VWS";
    std::unique_ptr<sales::TVendasSelecionarCFOPForm1> f(new sales::TVendasSelecionarCFOPForm1(nullptr));
    f->ShowModal();
    // The text is copied before the form is destroyed at the end of the function. The modal result
    // is not looked at, so closing the form in another way still returns what the box shows.
    return f->ComboBox1->Text();
  };
  v.Pergunta = [](const std::string& titulo, const std::string& texto) -> std::optional<std::string> {
    std::string valor;
    // A cancelled question gives an empty optional, while an accepted blank answer gives an empty
    // text; the build can treat the two differently.
    if (!ui::InputQuery(titulo, texto, valor)) return std::nullopt;
    return valor;
  };
  v.PerguntaDoisCampos = [](const std::string& titulo, const std::string& rotulo1, const std::string& rotulo2)
      -> std::optional<std::pair<std::string, std::string>> {
    std::string a, b;
    // Both fields start blank and are answered together: cancelling gives neither, accepting gives
    // the pair in the order of the two labels.
    if (!InputQueryDoisCampos(titulo, rotulo1, rotulo2, "", "", a, b)) return std::nullopt;
    return std::make_pair(a, b);
  };
  return v;
}

}  // namespace quinvo::invoicing
