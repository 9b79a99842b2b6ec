/*
 * Turns the texts typed on the items page into rows of VendasItensTMP through three launches
 * (full, simple and complement) and supplies the dialogs they ask. The full and simple launches
 * refuse bad input first, load the picked product, then either merge into a row with the same code
 * and price or append a new one, and end in the general recalculation; the complement sums its own
 * totals. The steps after posting read and rewrite the dataset's current row, so the dataset must
 * stand on the entered line whenever one of them begins. OrigemChamada and VendaAtual are
 * program-wide state that the launches set along the way.
 */
#include "sales/items/item_entry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/company/company_settings.h"
#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/text/number_text.h"
#include "core/text/text_routines.h"
#include "editions/jx/forms/jx_forms.h"
#include "editions/quelvix/forms/vendas_certificado_quelvix_form.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/data/query_rows.h"
#include "sales/items/data/tax_reform_groups.h"
#include "sales/items/forms/ibscbs_full_form.h"
#include "sales/items/forms/ibscbs_short_form.h"
#include "sales/items/forms/item_commands.h"
#include "sales/items/forms/dialog_prompter.h"
#include "sales/items/forms/item_detail_dialogs.h"
#include "sales/items/forms/tax_code_dialogs.h"
#include "sales/items/item_import.h"
#include "platform/base/convert.h"
#include "sales/items/item_codes.h"
#include "sales/posting/data/launched_line.h"
#include "sales/posting/item_recalculation.h"

namespace quinvo::sales {

using vendas::ItemVendaTMP;
using vendas::VendaAtual;
using N = DecimalNumber;

namespace {

// A sales setting by its column name.
std::string Ajuste(std::string_view coluna) {
  // The column's position in the list, plus one, is the field number that CampoCustomizacao takes.
  // A column that is not in the list reads as an empty text, the same as a setting left blank.
  const auto& colunas = vendas::ColunasCustomizacao();
  for (size_t i = 0; i < colunas.size(); ++i)
    if (colunas[i] == coluna) return text::Trim(vendas::CampoCustomizacao(static_cast<int>(i) + 1));
  return {};
}

std::string Texto(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }

// Keeps null apart from zero. Merge depends on the difference when it decides whether the typed
// ICMS reduction applies.
std::optional<double> Real(const db::Value& v) {
  if (v.IsNull()) return std::nullopt;
  return v.ToDouble();
}

// IdProduto stays beside the launch data because the full entry needs it to find the product's
// detailed description; 0 means there is none.
struct ProdutoDoBanco {
  vendas::ProdutoLancamento lancamento;
  int IdProduto = 0;
};

// Gathers the product from three tables. A product missing from CadProdutos raises nothing and
// keeps its defaults, and one without a CadProdutosFiscal row leaves `fiscal` empty, which callers
// must test before use.
ProdutoDoBanco CarregaProduto(db::Connection& c, const ProdutoEscolhido& e) {
  ProdutoDoBanco r;
  vendas::ProdutoLancamento& p = r.lancamento;
  p.CodGrupo = e.CodGrupo;
  p.CodProduto = e.CodProduto;
  const auto cad = LinhasConsulta(
      c, "SELECT CodBarras, PrecoCompra, IdProduto FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
      {e.CodGrupo, e.CodProduto});
  if (!cad.empty()) {
    p.CodBarras = Texto(cad[0][0]);
    p.PrecoCompra = cad[0][1].IsNull() ? 0 : cad[0][1].ToDouble();
    r.IdProduto = cad[0][2].IsNull() ? 0 : static_cast<int>(cad[0][2].ToInt64());
  }
  const auto fis = LinhasConsulta(
      c,
      "SELECT CodSitTrib, NCM, modBC_NFe, modBCST_NFe, Aquisicao, AliquotaICMSRedVenda, AliquotaIVAVenda, "
      "AliquotaIPIVenda, AliquotaICMSVenda, ValorICMSRetAntComp, AliquotaICMSComp, AliquotaIPIComp, AliquotaIVAComp, "
      "AliquotaICMSFCPRetAntComp FROM CadProdutosFiscal WHERE CodGrupo = ? AND CodProduto = ?",
      {e.CodGrupo, e.CodProduto});
  if (!fis.empty()) {
    // The columns are read by position, so the indexes below must follow the order of the SELECT;
    // adding a column in its middle shifts the ones after it.
    const auto& l = fis[0];
    vendas::FiscalProduto f;
    f.CodSitTrib = Texto(l[0]);
    f.NCM = Texto(l[1]);
    f.modBC_NFe = Texto(l[2]);
    f.modBCST_NFe = Texto(l[3]);
    f.Aquisicao = Texto(l[4]);
    f.AliquotaICMSRedVenda = Real(l[5]);
    f.AliquotaIVAVenda = Real(l[6]);
    f.AliquotaIPIVenda = Real(l[7]);
    f.AliquotaICMSVenda = Real(l[8]).value_or(0);
    f.ValorICMSRetAntComp = Real(l[9]).value_or(0);
    f.AliquotaICMSComp = Texto(l[10]);
    f.AliquotaIPIComp = Texto(l[11]);
    f.AliquotaIVAComp = Texto(l[12]);
    f.AliquotaICMSFCPRetAntComp = Texto(l[13]);
    p.fiscal = f;
  }
  // One component row marked Baixar = 'S' is enough for the product to count as drawing on stock.
  p.baixa_estoque = !LinhasConsulta(c,
                                    "SELECT 1 FROM CadProdutosComp WHERE CodGrupo = ? AND CodProduto = ? AND "
                                    "Baixar = 'S'",
                                    {e.CodGrupo, e.CodProduto})
                         .empty();
  return r;
}

// Makes the same test as CarregaProduto, for the component check, which runs before the product is
// loaded.
bool ProdutoBaixaEstoque(db::Connection& c, const ProdutoEscolhido& e) {
  return !LinhasConsulta(c, "SELECT 1 FROM CadProdutosComp WHERE CodGrupo = ? AND CodProduto = ? AND Baixar = 'S'",
                         {e.CodGrupo, e.CodProduto})
              .empty();
}


// The context keeps the pointer and not a copy, so the product must outlive it. Null stands for a
// free item, one not picked from the register.
vendas::ContextoLancamento Contexto(const vendas::ProdutoLancamento* p) {
  vendas::ContextoLancamento ctx;
  ctx.produto = p;
  ctx.CRTEmpresa = CRTEmpresa;
  ctx.UsarDecimalIPI = Ajuste("UsarDecimalIPI");
  // As stored: the launch refuses a field that is no whole number; an empty
  // one (a new installation) is the sale's 2 decimals.
  auto casas = [](std::string_view coluna) {
    const std::string t = Ajuste(coluna);
    return t.empty() ? std::string("2") : t;
  };
  ctx.CasasQtde = casas("QtdeCasasDecQTDE_PDOS");
  ctx.CasasVlUnit = casas("QtdeCasasDecVLUNIT_PDOS");
  ctx.CasasVlTot = casas("QtdeCasasDecVLTOT_PDOS");
  ctx.CalcReducaoICMS = Ajuste("CalcReducaoICMS");
  ctx.hoje = Date::Today();
  return ctx;
}

vendas::DialogosLancamento DialogosDaLinha(const DialogosEntrada& q) {
  vendas::DialogosLancamento d;
  d.calculadora_st = q.calculadora_st;
  d.modalidades = q.modalidades_produto;
  d.motivo_desoneracao = q.motivo_desoneracao;
  d.desconto = q.desconto;
  return d;
}

bool Quote(const DestinoItens& d) { return d.cliente.LancamentoOrcamento; }
bool Saida(const DestinoItens& d) { return d.cliente.Movimento == "SAÍDA"; }

// The row of the product `codigo` whose unit price is the number typed,
// `preco`; the dataset is left on it when found.
bool AchaLinhaMesmoPreco(db::Dataset& ds, const std::string& codigo, double preco) {
  // The prices are compared as exact doubles, so "10" and "10,00" match, while the same code at
  // another price gets its own row. When nothing matches the dataset is left at its end, and the
  // caller must append or move before editing.
  ds.First();
  while (!ds.Eof()) {
    const ItemVendaTMP i = vendas::LerItemTMP(ds);
    if (text::TrimRight(i.CodProduto) == text::TrimRight(codigo) && i.ValorUnitItem == preco) return true;
    ds.Next();
  }
  return false;
}

void VaiParaLinha(db::Dataset& ds, int numero_lanc) {
  // Stops the launch instead of going on, because the following steps would otherwise edit
  // whichever row happens to be current.
  if (!ds.Locate("NumeroLanc", db::Value(numero_lanc))) throw Exception("O item lançado não está na grade.");
}

vendas::EntradaCSTIPI EntradaIPI(const DestinoItens& d, const std::string& cfop) {
  vendas::EntradaCSTIPI e;
  e.cliente = d.cliente;
  e.CRTEmpresa = CRTEmpresa;
  e.TipoEmpresa = CampoEmpresaPorColuna("TipoEmpresa");
  e.ExibirCSTIPI = CampoEmpresaPorColuna("ExibirCSTIPI");
  e.cfop = cfop;
  return e;
}

void GravaLinha(db::Dataset& ds, const ItemVendaTMP& i) { vendas::AtualizarItemTMP(ds, i); }

// A new row from a built line: written last, the dataset moved onto it.
int Acrescenta(const DestinoItens& d, vendas::LinhaLancada lancada) {
  // The line is written through the connections and not through the dataset, so the dataset has to
  // be refreshed before the new number can be located in it.
  const int n = vendas::GravarLinhaLancada(*d.principal, *d.local, std::move(lancada));
  d.itens->Refresh();
  VaiParaLinha(*d.itens, n);
  return n;
}

// The IPI code of the line just posted, asked or set by rule, and the line
// posted again with it. The rule goes by the items page's CFOP box, whatever
// CFOP the line itself carries (the simple and complement launches).
void SituacaoIPIDaLinhaGravada(const DestinoItens& d, const DialogosEntrada& q) {
  ItemVendaTMP i = vendas::LerItemTMP(*d.itens);
  vendas::SelecionarCSTIPI(EntradaIPI(d, d.documento.CFOP), i, q.cst_ipi);
  GravaLinha(*d.itens, i);
}

// PIS/COFINS CST by the company setting ExibirCSTPISCOFINS; `completa`: the
// full entry writes the company's rates whatever its CST, the simple one
// only for CST 02.
void CSTPISCOFINS(const DestinoItens& d, const DialogosEntrada& q, bool completa) {
  // "SIM" asks the user, "AUT" writes the code from the company's settings, and another value
  // leaves the column untouched. The upper-casing lets "Sim" count too.
  const std::string modo = text::UpperAscii(CampoEmpresaPorColuna("ExibirCSTPISCOFINS"));
  if (modo == "SIM") {
    if (q.cst_pis_cofins) q.cst_pis_cofins(*d.itens);
    return;
  }
  if (modo != "AUT") return;
  const std::string cst = CampoEmpresaPorColuna("CSTPISCOFINS").substr(0, 2);
  const std::string pis = CampoEmpresaPorColuna("AliquotaPIS");
  const std::string cofins = CampoEmpresaPorColuna("AliquotaCofins");
  ItemVendaTMP i = vendas::LerItemTMP(*d.itens);
  // With code 01 the full entry still packs the company's rates, whereas the simple entry gives
  // "01|PIS=0|COFINS=0".
  if (completa || cst == "02") {
    i.CSTPISCOFINS_NFe = cst + "|PIS=" + pis + "|COFINS=" + cofins;
  } else {
    i.CSTPISCOFINS_NFe = cst + "|PIS=0|COFINS=0";
  }
  GravaLinha(*d.itens, i);
}

// The voucher copy of the current row (VendasItensVLCupom, by NumeroLanc).
void CopiaVale(const DestinoItens& d, const ItemVendaTMP& i) {
  db::Connection& c = *d.local;
  // Joins a transaction that is already open and then leaves commit and rollback to whoever opened
  // it; only a transaction started here is ended here.
  const bool propria = !c.InTransaction();
  if (propria) c.StartTransaction();
  try {
    // Deleting first makes the copy repeatable: when a later entry merges into the same line, its
    // old copy is replaced and not doubled.
    auto del = c.Prepare("DELETE FROM VendasItensVLCupom WHERE NumeroLanc = ?");
    del->Bind(0, db::Value(i.NumeroLanc));
    del->Execute();
    auto ins = c.Prepare(
        "INSERT INTO VendasItensVLCupom (NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, CodSitTrib, NCM, CEST, "
        "CFOP, AliquotaIPIVenda, AliquotaICMSVenda, AliquotaDescVenda, Quantidade, ValorUnitItem, ValorTotalItem) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The values are bound by position and must keep the order of the INSERT's columns.
    const std::vector<db::Value> v = {i.NumeroLanc,        i.CodGrupo,          i.CodProduto,    i.Descricao,
                                      i.Unidade,           i.CodSitTrib,        i.NCM,           i.CEST,
                                      i.CFOP,              i.AliquotaIPIVenda,  i.AliquotaICMSVenda,
                                      i.AliquotaDescVenda, i.Quantidade,        i.ValorUnitItem, i.ValorTotalItem};
    for (size_t k = 0; k < v.size(); ++k) ins->Bind(static_cast<int>(k), v[k]);
    ins->Execute();
    if (propria) c.Commit();
  } catch (...) {
    // The transaction is tested again because the failure may have come after it was already
    // closed; the error itself always goes on to the caller.
    if (propria && c.InTransaction()) c.Rollback();
    throw;
  }
}

// The simple entry's voucher copy: the row of the current NumeroLanc edited
// (its other columns kept) or appended, with the group, code and description
// of the line and the unit, quantity, unit price and total typed.
void CopiaValeSimples(const DestinoItens& d, const ItemVendaTMP& i, const vendas::GrupoItemSimples& g) {
  db::Connection& c = *d.local;
  const bool propria = !c.InTransaction();
  if (propria) c.StartTransaction();
  try {
    const bool existe =
        !LinhasConsulta(c, "SELECT 1 FROM VendasItensVLCupom WHERE NumeroLanc = ?", {i.NumeroLanc}).empty();
    // Both statements take the same eight parameters in the same order, with NumeroLanc last, so
    // that one list of values serves either of them.
    auto st = c.Prepare(existe ? "UPDATE VendasItensVLCupom SET CodGrupo = ?, CodProduto = ?, Descricao = ?, "
                                 "Unidade = ?, Quantidade = ?, ValorUnitItem = ?, ValorTotalItem = ? "
                                 "WHERE NumeroLanc = ?"
                               : "INSERT INTO VendasItensVLCupom (CodGrupo, CodProduto, Descricao, Unidade, "
                                 "Quantidade, ValorUnitItem, ValorTotalItem, NumeroLanc) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const std::vector<db::Value> v = {i.CodGrupo,
                                      i.CodProduto,
                                      i.Descricao,
                                      g.Unidade,
                                      text::NumeroDeTexto(g.Quantidade),
                                      text::NumeroDeTexto(g.ValorUnitario),
                                      text::NumeroDeTexto(g.ValorTotal),
                                      i.NumeroLanc};
    for (size_t k = 0; k < v.size(); ++k) st->Bind(static_cast<int>(k), v[k]);
    st->Execute();
    if (propria) c.Commit();
  } catch (...) {
    if (propria && c.InTransaction()) c.Rollback();
    throw;
  }
}

// Fixed at four decimals with a comma: 12.5 becomes "12,5000".
std::string Total4(double v) { return number::FixedDecimal(v, 4, ','); }

// The refusal of an entry with an empty box: the page's message; "" when
// every box holds something.
std::string CamposVazios(std::initializer_list<std::string_view> caixas) {
  // Only a text of length zero counts as empty; a box holding blanks passes here and is left to
  // the number conversions.
  for (std::string_view c : caixas)
    if (c.empty()) return kPreenchaTodosCampos;
  return {};
}

// The general recalculation, then the count and total of the page; the
// dataset back on the entered row.
ResultadoEntrada Recalcula(const DestinoItens& d, int numero_lanc) {
  // Shared ending of the full and simple launches. The dataset is refreshed after the
  // recalculation so that it shows the recalculated rows, and then moved back to the entered line
  // by its number. ItemDoCadastro is cleared only once the recalculation has run.
  OrigemChamada = "VLP";
  vendas::Chama(vendas::Slots().RecalcularValoresItem, static_cast<TObject*>(nullptr));
  d.itens->Refresh();
  VaiParaLinha(*d.itens, numero_lanc);
  VendaAtual.ItemDoCadastro = 0;
  ResultadoEntrada r;
  r.lancado = true;
  r.NumeroLanc = numero_lanc;
  r.QtdeItens = std::to_string(d.itens->RecordCount());
  r.Total = Total4(VendaAtual.Totais.TotalProdutosVenda + VendaAtual.Totais.TotalServicosVenda);
  return r;
}

// The IBS/CBS/IS dialog of the current row when the tax reform applies.
void IBSCBS(const DestinoItens& d, const DialogosEntrada& q, bool resumido) {
  // Either setting being "SIM" is enough to show the dialog.
  if (EmpresaEmitirNFReformaTrib != "SIM" && ReformaTributariaVigente != "SIM") return;
  if (!q.ibscbs) return;
  try {
    q.ibscbs(*d.itens, resumido);
  } catch (const std::exception& e) {
    const std::string m = e.what();
    // Tests whether the message begins with the prefix, so that it is not put in front twice.
    if (m.rfind(kFalhaIBSCBS, 0) == 0) throw;  // the dialog's own failure text
    throw Exception(kFalhaIBSCBS + m);
  }
}

bool CodigoNaLista(std::string_view cst, std::initializer_list<std::string_view> lista) {
  return std::find(lista.begin(), lista.end(), cst) != lista.end();
}

// Base modalities of a free item: CSOSN 201/202/203/900 under CRT 1, or a
// situation 00/10/20/30/51/70/90 under CRT 2 and 3.
bool ModalidadesItemLivre(std::string_view cst) {
  if (CRTEmpresa == 1) return CodigoNaLista(cst, {"201", "202", "203", "900"});
  if (CRTEmpresa == 2 || CRTEmpresa == 3)
    return cst.size() >= 3 && CodigoNaLista(cst.substr(1, 2), {"00", "10", "20", "30", "51", "70", "90"});
  return false;
}

// Base modalities of a picked product being merged: CSOSN 201/202/203/900
// (three digits or four with an origin 0..7 first) or a CST of origin 0..7
// with situation 00/10/20/30/51/70/90.
bool ModalidadesProduto(std::string_view c) {
  if (CodigoNaLista(c, {"201", "202", "203", "900"})) return true;
  const bool origem = c.size() >= 1 && c[0] >= '0' && c[0] <= '7';
  if (c.size() == 4 && origem && CodigoNaLista(c.substr(1), {"201", "202", "203", "900"})) return true;
  return c.size() == 3 && origem && CodigoNaLista(c.substr(1), {"00", "10", "20", "30", "51", "70", "90"});
}

// Adds a full entry to the current row, which AchaLinhaMesmoPreco must have just found. The
// quantity accumulates, while rates, price, delivery term and discount are replaced; the row keeps
// its number. `produto` is null for a free item, which then gets neither fiscal data nor base
// modalities here.
void Merge(const DestinoItens& d, const DialogosEntrada& q, const ItemCompletoDigitado& e,
           const ProdutoDoBanco* produto) {
  const vendas::GrupoItemCompleto& g = e.campos;
  ItemVendaTMP i = vendas::LerItemTMP(*d.itens);
  i.DataEmissao = Date::Today();
  // Only the quantity counts 0 when it is no number; the rates and the price stop the entry with the
  // converter's error.
  i.AliquotaIPIVenda = text::NumeroDeTexto(g.AliquotaIPI);
  i.AliquotaICMSVenda = text::NumeroDeTexto(g.AliquotaICMS);
  i.Quantidade += vendas::NumeroTexto(g.Quantidade);
  i.ValorUnitItem = number::RoundAbnt(text::NumeroDeTexto(g.ValorUnitario), 4);
  // The total comes from the accumulated quantity and not from the typed total: a row of 3 at
  // 10,00 that receives 2 more becomes 5 and 50,00.
  i.ValorTotalItem = number::RoundAbnt(i.Quantidade, 4) * i.ValorUnitItem;
  i.AliquotaDescVenda = 0;
  // Cleared before the reduction is looked at, so a row whose product has no fiscal record, or
  // does not meet the test below, ends without a reduction.
  i.AliquotaICMSRedVenda = 0;
  const vendas::FiscalProduto* f =
      produto && produto->lancamento.fiscal ? &*produto->lancamento.fiscal : nullptr;
  if (f) {
    i.AliquotaIVAVenda = f->AliquotaIVAVenda.value_or(0);
    // The typed reduction is applied only when the product has a stored rate and that rate is 0. A
    // null rate does not count as 0 here, which is why it is kept as an optional.
    if (f->AliquotaICMSRedVenda && *f->AliquotaICMSRedVenda == 0 && !g.ReducaoICMS.empty()) {
      vendas::AplicarReducaoBaseICMS({true, g.ReducaoICMS, f->AliquotaICMSRedVenda, g.ValorTotal, g.AliquotaICMS,
                                      Ajuste("CalcReducaoICMS")},
                                     i, q.motivo_desoneracao);
    }
  }
  i.PrazoEntrega = g.PrazoEntrega;
  const std::string cst = RemoveCaracteresEspeciais(g.CST);
  if (produto && ModalidadesProduto(cst)) {
    // The product's own modalities come first and the dialog is the fallback. Under CRT 1 the ST
    // modality alone is enough; under CRT 2 and 3 both must be filled, and with just one of them
    // the user is asked for the pair.
    bool copiado = false;
    if (f && CRTEmpresa == 1 && !f->modBCST_NFe.empty()) {
      i.modBCST_NFe = f->modBCST_NFe;
      copiado = true;
    }
    if (f && (CRTEmpresa == 2 || CRTEmpresa == 3) && !f->modBC_NFe.empty() && !f->modBCST_NFe.empty()) {
      i.modBC_NFe = f->modBC_NFe;
      i.modBCST_NFe = f->modBCST_NFe;
      copiado = true;
    }
    if (!copiado && q.modalidades_produto) {
      const auto [bc, bcst] = q.modalidades_produto();
      i.modBC_NFe = bc;
      i.modBCST_NFe = bcst;
    }
  }
  GravaLinha(*d.itens, i);
}

// Step 9 of the full entry and step 5 of the simple one.
void TomaEstoque(const DestinoItens& d, const ProdutoEscolhido& p, double q, bool grava_linha) {
  ItemVendaTMP i = vendas::LerItemTMP(*d.itens);
  // Depends on the stock flag already saved in the row, so the flag must be written before this
  // runs. A row with another flag leaves the stock as it is.
  if (i.BaixarEstoque != "S" && i.BaixarEstoque != "B") return;
  const double restante = BaixarEstoqueProduto(*d.principal, p, q);
  // The full entry records in the row what is left in stock; the simple entry lowers the stock and
  // stops here.
  if (!grava_linha) return;
  i.QtdeAtual = restante;
  GravaLinha(*d.itens, i);
}

std::optional<std::string> ChecaComponentes(const DestinoItens& d, const ProdutoEscolhido& p, double q) {
  // Nullopt means there is no objection. Components are looked at only for an exit, only when
  // PermEstNegativo is exactly "Não", and only for a product that draws on stock; the cheaper
  // tests come before the queries.
  if (!Saida(d)) return std::nullopt;
  if (Ajuste("PermEstNegativo") != "Não") return std::nullopt;
  if (!ProdutoBaixaEstoque(*d.principal, p)) return std::nullopt;
  return FaltaComponente(*d.principal, p, q);
}

ResultadoEntrada ConcluiItemCompleto(const DestinoItens& d, const DialogosEntrada& q, int n);

// The JX edition's entry: a new row always, its service order, and the
// labour/materials split when the client asks for it.
// Returns the line the entry goes on with (step 14 onwards).
int IncluirItemJX(const ItemCompletoDigitado& e, const DestinoItens& d, const DialogosEntrada& q,
                  const ProdutoDoBanco* produto) {
  const vendas::ProdutoLancamento* p = produto ? &produto->lancamento : nullptr;
  const vendas::ContextoLancamento ctx = Contexto(p);
  // Builds and posts one line from the typed fields. The error texts pile up: a failure while
  // posting or choosing the IPI code reads `erro`, then kErroLancaItens, then the cause, while a
  // failure in building the line carries only `erro` and the cause.
  auto nova_linha = [&](const char* erro) {
    try {
      vendas::LinhaLancada l = vendas::MontarLinhaCompleta(e.campos, ctx, DialogosDaLinha(q), 0);
      // The post and then the IPI code (each row the edition launches gets
      // its own, like any launch) are steps of the launch too.
      try {
        const int linha = Acrescenta(d, std::move(l));
        SituacaoIPIDaLinhaGravada(d, q);
        return linha;
      } catch (const std::exception& ex) {
        throw Exception(std::string(vendas::kErroLancaItens) + ex.what());
      }
    } catch (const std::exception& x) {
      throw Exception(std::string(erro) + x.what());
    }
  };
  int n = nova_linha("Erro ao incluir o primeiro item na proc LancaItens JX\r\r");
  // Runs once, on the first line and before the split, so the supplies line added further down
  // does not pass through it.
  if (q.os_jx) q.os_jx(*d.itens);
  auto grava = [&](const ItemVendaTMP& linha, const char* erro) {
    try {
      GravaLinha(*d.itens, linha);
    } catch (const std::exception& x) {
      throw Exception(std::string(erro) + x.what());
    }
  };
  if (e.SepararMOInsumos) {
    ItemVendaTMP mo = vendas::LerItemTMP(*d.itens);
    mo.Descricao += " - MÃO DE OBRA";
    // Labour keeps 80 percent of the unit price and supplies the other 20: an item at 100,00
    // becomes one line at 80,00 and another at 20,00, with the same quantity in both.
    mo.ValorUnitItem = std::abs(mo.ValorUnitItem - mo.ValorUnitItem * 20 / 100);
    mo.ValorTotalItem = mo.Quantidade * mo.ValorUnitItem;
    grava(mo, "Erro ao incluir (- MÃO DE OBRA) na descrição do produto\r\r");
    try {
      // The second line is built again from the typed fields, so it starts with the full price and
      // the plain description. The prefix is empty because the catch below puts its own in front.
      const int n2 = nova_linha("");
      ItemVendaTMP ins = vendas::LerItemTMP(*d.itens);
      std::string codigo = ins.CodProduto;
      // The supplies line takes the code up to its first dash: "12-A" becomes "12".
      const size_t traco = codigo.find('-');
      if (traco != std::string::npos) codigo = codigo.substr(0, traco);
      ins.CodProduto = codigo;
      ins.Descricao += " - INSUMOS";
      ins.ValorUnitItem = std::abs(ins.ValorUnitItem - ins.ValorUnitItem * 80 / 100);
      ins.ValorTotalItem = ins.Quantidade * ins.ValorUnitItem;
      grava(ins, "Erro ao incluir (- INSUMOS) na descrição do produto\r\r");
      // From here on the entry continues with the supplies line, so the voucher copy and the
      // closing dialogs work on it and not on the labour line.
      n = n2;
    } catch (const std::exception& x) {
      throw Exception(std::string("Erro ao lançar novo item para insumo\r\r") + x.what());
    }
  }
  return n;
}

}  // namespace

DestinoItens DestinoDoPrograma() {
  // Both data modules must exist, since their members are read below. The result only borrows the
  // dataset and the connections, and is usable no longer than the modules live.
  if (!MD || !MD_SQLite) throw Exception("Os bancos de dados da venda não estão abertos.");
  DestinoItens d;
  d.itens = MD_SQLite->TbVendasItensTMP;
  d.local = MD_SQLite->FDConnection1;
  d.principal = MD->ZConnection1;
  // Without this slot the customer and document parts keep their default values.
  if (vendas::Slots().LerTelaVenda) {
    const vendas::TelaVenda t = vendas::Slots().LerTelaVenda();
    d.cliente = t.Cliente;
    d.documento = t.Itens;
  }
  return d;
}

namespace {

// The entry's own dialogs: each shown for the new item without the current
// row's values, and the row written from the dialog's controls however the
// dialog was closed (the menu commands write only on OK).
template <class T>
struct DialogoDaEntrada {
  // Publishes the form in its global pointer for as long as this object lives. The destructor's
  // body runs before the members are destroyed, so the global is already null when the form is
  // freed, also when an exception ends the entry.
  explicit DialogoDaEntrada(T*& global) : f(new T(nullptr)), global_(global) { global_ = f.get(); }
  ~DialogoDaEntrada() { global_ = nullptr; }
  std::unique_ptr<T> f;
  T*& global_;
};

// Stores an empty text as NULL, so that a box left blank does not put an empty string in the
// column.
void TextoOuNulo(db::Dataset& ds, std::string_view coluna, std::string_view valor) {
  if (valor.empty()) {
    ds.FieldByName(coluna)->SetValue(db::Value());
  } else {
    ds.FieldByName(coluna)->SetAsString(valor);
  }
}

// An amount box of the import dialog: empty is 0, other text the converter's.
DecimalNumber Valor(const ui::TEdit* e) {
  const std::string t = text::Trim(e->Text());
  return t.empty() ? DecimalNumber() : DecimalNumber::FromDouble(text::NumeroDeTexto(t));
}

void CSTPISCOFINSDaEntrada(db::Dataset& ds) {
  DialogoDaEntrada<TVendasCSTPISCOFINSForm1> d(VendasCSTPISCOFINSForm1);
  // The box is hidden because the entry writes only the row just launched.
  d.f->CheckBox1->SetVisible(false);
  PreencheLista(d.f->ComboBox1, ListaCSTPISCOFINS());
  d.f->ShowModal();
  const std::string cst = d.f->ComboBox1->Text().substr(0, 2);
  const std::string empacotado = cst == "02"
                                     ? "02|PIS=" + d.f->Edit1->Text() + "|COFINS=" + d.f->Edit2->Text()
                                     : cst + "|PIS=0|COFINS=0";
  ds.Edit();
  ds.FieldByName("CSTPISCOFINS_NFe")->SetAsString(empacotado);
  ds.Post();
}

void ISSQNDaEntrada(db::Dataset& ds) {
  DialogoDaEntrada<TVendasISSQNForm1> d(VendasISSQNForm1);
  d.f->CheckBox1->SetVisible(false);
  d.f->ShowModal();
  // Read after the dialog closes; the row's total is the base of all three amounts. The rates come
  // from the company's settings and count as 0 when unreadable.
  const vendas::ItemVendaTMP atual = vendas::LerItemTMP(ds);
  const ValoresISSQN v =
      CalculaISSQN(DecimalNumber::FromDouble(atual.ValorTotalItem), CampoEmpresaPorColuna("AliquotaISS"),
                   CampoEmpresaPorColuna("AliquotaPISISSQN"), CampoEmpresaPorColuna("AliquotaCOFINSISSQN"));
  // Takes the leading digit, "1-EXIGÍVEL" giving 1. With nothing chosen there is no number and the
  // column is set to NULL.
  const auto exig = NumeroInteiro(d.f->ComboBox3->Text().substr(0, 1));
  ds.Edit();
  ds.FieldByName("ValorPISISSQN")->SetAsFloat(v.ValorPISISSQN.ToDouble());
  ds.FieldByName("ValorCOFINSISSQN")->SetAsFloat(v.ValorCOFINSISSQN.ToDouble());
  ds.FieldByName("ValorISSQN")->SetAsFloat(v.ValorISSQN.ToDouble());
  TextoOuNulo(ds, "CodListaServISSQN", CorteColuna(d.f->ComboBox1->Text(), 8));
  if (exig) {
    ds.FieldByName("IndExigISS")->SetAsInteger(*exig);
  } else {
    ds.FieldByName("IndExigISS")->SetValue(db::Value());
  }
  TextoOuNulo(ds, "CodServicoISS", CorteColuna(d.f->ComboBox2->Text(), 24));
  ds.Post();
}

void ModalidadesDaEntrada(db::Dataset& ds) {
  // Under "VLP" the dialog opens and closes its lists by the CST typed on the page.
  OrigemChamada = "VLP";
  DialogoDaEntrada<TVendasModBCForm1> d(VendasModBCForm1);
  d.f->ShowModal();
  ds.Edit();
  // Keeps only the digit in front: "3-VALOR DA OPERAÇÃO" is stored as "3", and an empty list as
  // NULL.
  TextoOuNulo(ds, "modBC_NFe", CorteColuna(d.f->ComboBox1->Text(), 1));
  TextoOuNulo(ds, "modBCST_NFe", CorteColuna(d.f->ComboBox2->Text(), 1));
  ds.Post();
}

void ImportacaoDaEntrada(db::Dataset& ds) {
  static DialogPrompter dialogos;
  OrigemChamada = "VLP";
  // The lambda holds a reference to this call's dataset, so it must not stay in the static member
  // after the function returns.
  TVendasImpExpForm1::ItemAtual = [&ds] { return vendas::LerItemTMP(ds); };
  TVendasImpExpForm1::Perguntas = &dialogos;
  // Clears both static hooks on every way out. It is declared before the form's holder and
  // therefore destroyed after it, so the form is gone before the hooks are taken away.
  struct Limpa {
    ~Limpa() {
      TVendasImpExpForm1::ItemAtual = nullptr;
      TVendasImpExpForm1::Perguntas = nullptr;
    }
  } limpa;
  DialogoDaEntrada<TVendasImpExpForm1> d(VendasImpExpForm1);
  TVendasImpExpForm1& f = *d.f;
  f.CheckBox1->SetEnabled(false);
  f.ShowModal();
  const vendas::ItemVendaTMP i = vendas::LerItemTMP(ds);
  const DecimalNumber pis = Valor(f.Edit11), cofins = Valor(f.Edit12), siscomex = Valor(f.Edit13),
                      ii = Valor(f.Edit14), transporte = Valor(f.Edit15);
  // An index that is not above zero is told and writes nothing (the base divides by it).
  const auto icms =
      CalculaICMSImportacaoItem({DecimalNumber::FromDouble(i.ValorTotalItem), DecimalNumber::FromDouble(i.ValorIPIVenda),
                                 pis, cofins, siscomex, ii, transporte, f.ComboBox3->Text()},
                                dialogos);
  if (!icms) return;
  auto aliquota = [](const std::string& t) {
    return text::Trim(t).empty() ? 0.0 : text::NumeroDeTexto(text::Trim(t));
  };
  auto data = [](const ui::TMaskEdit* m) -> std::optional<Date> {
    // The empty mask ("__/__/____" on screen, blanks in its text) holds no date.
    if (text::OnlyDigits(m->Text()).empty()) return std::nullopt;
    return convert::ParseDate(m->Text());
  };
  // The dates are parsed before Edit, so a date that cannot be read stops the entry before the row
  // is put into edit mode.
  const std::optional<Date> data1 = data(f.MaskEdit1), data2 = data(f.MaskEdit2);
  ds.Edit();
  // These two rates come from static texts of the form's class and not from its edit boxes; empty
  // counts as 0.
  ds.FieldByName("AliquotaPIS_Imp")->SetAsFloat(aliquota(TVendasImpExpForm1::TextoAliquotaPISImp));
  ds.FieldByName("AliquotaCofins_Imp")->SetAsFloat(aliquota(TVendasImpExpForm1::TextoAliquotaCOFINSImp));
  auto real = [&](const char* coluna, const DecimalNumber& v) { ds.FieldByName(coluna)->SetAsFloat(v.ToDouble()); };
  real("ValorPIS_Imp", pis);
  real("ValorCofins_Imp", cofins);
  real("ValorSiscomex_Imp", siscomex);
  real("ValorII_Imp", ii);
  real("ValorTransporte_Imp", transporte);
  real("Indice_Imp", icms->Indice_Imp);
  real("BaseCalcICMS_Imp", icms->BaseCalcICMS_Imp);
  real("ValorICMS_Imp", icms->ValorICMS_Imp);
  TextoOuNulo(ds, "EXTIPI_Imp", f.Edit1->Text());
  TextoOuNulo(ds, "NumDoc_Imp", f.Edit2->Text());
  // Unlike the text columns, which become NULL when their box is empty, a missing date leaves the
  // column as it was.
  if (data1) ds.FieldByName("DataDoc_Imp")->SetAsDate(*data1);
  TextoOuNulo(ds, "LocalDesemb_Imp", f.Edit3->Text());
  TextoOuNulo(ds, "UFDesemb_Imp", f.Edit4->Text());
  if (data2) ds.FieldByName("DataDesemb_Imp")->SetAsDate(*data2);
  TextoOuNulo(ds, "ViaTransporte_Imp", CodigoDaEntrada(f.ComboBox1->Text()));
  TextoOuNulo(ds, "FormaImportacao_Imp", CodigoDaEntrada(f.ComboBox2->Text()));
  TextoOuNulo(ds, "CodExportador_Imp", f.Edit10->Text());
  // The addition number and the maker the dialog also asks are kept, not lost.
  if (auto n = NumeroInteiro(f.Edit5->Text())) {
    ds.FieldByName("nAdicao_Imp")->SetAsInteger(*n);
  } else {
    ds.FieldByName("nAdicao_Imp")->SetValue(db::Value());
  }
  TextoOuNulo(ds, "cFabricante_Imp", f.Edit6->Text());
  ds.Post();
}

}  // namespace

// Connects each question of a launch to its real dialog. Callers may leave some members empty: the
// launch code tests many of them before the call and skips the step.
DialogosEntrada DialogosDaEntrada() {
  DialogosEntrada q;
  q.cst_pis_cofins = &CSTPISCOFINSDaEntrada;
  q.desconto = [] { return vendas::Slots().PerguntarDescontoLancamento ? vendas::Slots().PerguntarDescontoLancamento()
                                                                        : std::nullopt; };
  q.issqn = &ISSQNDaEntrada;
  q.modalidades = &ModalidadesDaEntrada;
  q.importacao = &ImportacaoDaEntrada;
  // The entry's own IBS/CBS/IS dialog, over the row just entered (already
  // recalculated by the entry): not the wizard's command, which recalculates
  // the sale again first.
  q.ibscbs = [](db::Dataset& itens, bool resumido) {
    if (!MD_SQLite) return;
    // The main database may be absent, and the forms then receive null; the local database is
    // required, and without it the dialog is not shown at all.
    db::Connection* banco = MD ? MD->ZConnection1 : nullptr;
    const vendas::ItemVendaTMP item = vendas::LerItemTMP(itens);
    if (resumido) {
      TVendasCSTIBSCBSISResumidoForm1 f(nullptr, item, *MD_SQLite->FDConnection1, banco);
      VendasCSTIBSCBSISResumidoForm1 = &f;
      // The form lives on the stack, so its global pointer must be cleared before it goes. Being
      // declared after the form, this guard is destroyed first.
      struct Solta {
        ~Solta() { VendasCSTIBSCBSISResumidoForm1 = nullptr; }
      } solta;
      f.ShowModal();
    } else {
      TVendasCSTIBSCBSISForm1 f(nullptr, item, *MD_SQLite->FDConnection1, banco);
      f.ShowModal();
    }
  };
  // The activity code of the line just entered: the dialog opens with no
  // code chosen and no "every product" box; the chosen code goes into the
  // line's IBS/CBS row (added with the line's keys when it has none).
  q.atividade_sn = [](db::Dataset& itens) {
    if (!MD_SQLite) return;
    const vendas::ItemVendaTMP item = vendas::LerItemTMP(itens);
    TVendasItensCodigoAtividadeSNForm1 f(nullptr);
    VendasItensCodigoAtividadeSNForm1 = &f;
    struct Solta {
      ~Solta() { VendasItensCodigoAtividadeSNForm1 = nullptr; }
    } solta;
    f.CheckBox1->SetVisible(false);
    f.ShowModal();
    if (DialogoConfirmado != 1) return;
    // The code is the first two characters of the chosen entry.
    const std::string codigo = f.ComboBox1->Text().substr(0, 2);
    GravaGrupoRT(*MD_SQLite->FDConnection1, nullptr, GrupoRTDe("VendasItensIBSCBS"),
                 {item.NumeroLanc, item.CodGrupo, item.CodProduto, ""}, {{"cAtivSN", TextoRT(codigo)}});
  };
  q.motivo_desoneracao = &PerguntarMotivoDesoneracao;
  q.cst_ipi = &PerguntarCSTIPI;
  q.modalidades_produto = [] { return PerguntarModalidadesBC(""); };
  // The values go to the slot in a record of its own and come back changed, so the caller's
  // calculator keeps what was corrected there. Without the slot the result is 0 and `c` stays as
  // it was.
  q.calculadora_st = [](vendas::CalculadoraST& c) -> double {
    const auto& calcular = vendas::Slots().CalcularICMSRetidoAnterior;
    if (!calcular) return 0;
    vendas::SlotsVenda::CalculoICMSRetido r{c.ValorCompra, c.AliquotaICMSCompra, c.AliquotaIPICompra,
                                            c.AliquotaIVACompra, c.FCP, c.Aquisicao};
    calcular(r);
    // Both brace lists are filled by position, so the order of the fields here and in
    // CalculoICMSRetido has to be kept in step.
    c = {r.PrecoCompra, r.AliquotaICMS, r.AliquotaIPI, r.AliquotaIVA, r.AliquotaICMSFCP, r.Aquisicao};
    return r.ValorICMSRetidoAnterior;
  };
  q.os_jx = [](db::Dataset& itens) {
    if (MD) editions::jx::OSDoItemLancado(itens, *MD->ZConnection1);
  };
  q.certificado_quelvix = [](db::Dataset& itens) { editions::quelvix::EditarCertificadoQuelvix(&itens); };
  return q;
}

// Reports the first extra component that would run short and ignores those after it. The join
// leaves out components that are not in CadProdutos, so they never block an entry. It only reads;
// BaixarEstoqueProduto does the taking.
std::optional<std::string> FaltaComponente(db::Connection& principal, const ProdutoEscolhido& p, double quantidade) {
  const auto extras = LinhasConsulta(principal,
                                     "SELECT b.CodGrupoExtra, b.CodProdutoExtra, b.QtdeBaixar, c.QtdeAtual FROM "
                                     "CadProdutosBaixaExtra b JOIN CadProdutos c ON c.CodGrupo = b.CodGrupoExtra AND "
                                     "c.CodProduto = b.CodProdutoExtra WHERE b.CodGrupo = ? AND b.CodProduto = ?",
                                     {p.CodGrupo, p.CodProduto});
  for (const auto& l : extras) {
    const double baixar = l[2].IsNull() ? 0 : l[2].ToDouble();
    const double atual = l[3].IsNull() ? 0 : l[3].ToDouble();
    // For 3 units of a product that takes 2 of a component, 6 are needed: a stock of 5 refuses the
    // entry, and a stock of exactly 6 lets it through.
    if (atual < quantidade * baixar)
      return "Item BAIXA EXTRA em falta no estoque\r\rCod. Grupo: " + Texto(l[0]) + "\rCod. Produto: " + Texto(l[1]) +
             "\r\rNão será possível fazer este lançamento!";
  }
  return std::nullopt;
}

// Lowers the product and its extra components in one transaction, so a failure halfway leaves none
// of them changed when the transaction was started here. It does not test for enough stock, which
// can go negative; callers check beforehand where the settings ask for it.
double BaixarEstoqueProduto(db::Connection& c, const ProdutoEscolhido& p, double quantidade) {
  const bool propria = !c.InTransaction();
  if (propria) c.StartTransaction();
  try {
    auto exec = [&](const std::string& sql, std::initializer_list<db::Value> args) {
      auto st = c.Prepare(sql);
      int k = 0;
      for (const db::Value& a : args) st->Bind(k++, a);
      st->Execute();
    };
    // A null stock counts as 0, so taking 2 from it leaves -2; without COALESCE the result would
    // stay null.
    exec("UPDATE CadProdutos SET QtdeAtual = COALESCE(QtdeAtual, 0) - ? WHERE CodGrupo = ? AND CodProduto = ?",
         {quantidade, p.CodGrupo, p.CodProduto});
    const auto extras = LinhasConsulta(
        c, "SELECT CodGrupoExtra, CodProdutoExtra, QtdeBaixar FROM CadProdutosBaixaExtra WHERE CodGrupo = ? AND "
           "CodProduto = ?",
        {p.CodGrupo, p.CodProduto});
    for (const auto& l : extras) {
      const double baixar = l[2].IsNull() ? 0 : l[2].ToDouble();
      exec("UPDATE CadProdutos SET QtdeAtual = COALESCE(QtdeAtual, 0) - ? WHERE CodGrupo = ? AND CodProduto = ?",
           {quantidade * baixar, Texto(l[0]), Texto(l[1])});
    }
    // Read before the commit but on the same connection, so it already includes the updates above.
    // It is the product's own stock, not that of its components.
    const auto atual = LinhasConsulta(c, "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                                      {p.CodGrupo, p.CodProduto});
    if (propria) c.Commit();
    return atual.empty() || atual[0][0].IsNull() ? 0 : atual[0][0].ToDouble();
  } catch (...) {
    if (propria && c.InTransaction()) c.Rollback();
    throw;
  }
}

// The refusals come first and return an empty result before anything is written. After them the
// order matters: the row must exist before its stock flag, the flag before the stock is taken, and
// the PIS/COFINS code before the amounts computed from it.
ResultadoEntrada LancarItemCompleto(const ItemCompletoDigitado& e, const DestinoItens& d, const DialogosEntrada& q) {
  const vendas::GrupoItemCompleto& g = e.campos;
  auto recusa = [](const std::string& m) {
    ui::ShowMessage(m);
    return ResultadoEntrada{};
  };
  const std::string faltam = CamposVazios({g.CodProduto, g.Descricao, g.Unidade, g.CST, g.NCM, g.CFOP, g.AliquotaIPI,
                                            g.AliquotaICMS, g.ReducaoICMS, g.Quantidade, g.ValorUnitario, g.ValorTotal});
  if (!faltam.empty()) return recusa(faltam);
  // Counted without punctuation, so an NCM typed with dots is not refused for their sake.
  if (RemoveCaracteresEspeciais(g.NCM).size() > 8) return recusa(kNCMDigitosDemais);
  // The quantity and component checks apply only to a picked product; a free item goes on without
  // them.
  if (e.produto) {
    const double qtde = text::NumeroDeTexto(g.Quantidade);
    if (qtde <= 0) return recusa(kQuantidadeMaiorQueZero);
    if (auto falta = ChecaComponentes(d, *e.produto, qtde)) return recusa(*falta);
  }

  // IncluirItemCompleto.
  const std::string cst = RemoveCaracteresEspeciais(g.CST);
  // These CSTs need a reduction rate. The blank test comes first so that the conversion never sees
  // an empty text. "020" with a reduction of "0" is refused, and foco_cst is set in the result for
  // the page.
  if ((CRTEmpresa == 2 || CRTEmpresa == 3) &&
      CodigoNaLista(cst, {"020", "120", "220", "070", "170", "270", "320", "420", "520", "670", "770"}) &&
      (text::Trim(g.ReducaoICMS).empty() || text::NumeroDeTexto(g.ReducaoICMS) == 0)) {
    ResultadoEntrada r = recusa(kReducaoObrigatoria);
    r.foco_cst = true;
    return r;
  }

  OrigemChamada = "VLP";
  db::Dataset& ds = *d.itens;
  int n = 0;
  if (Ajuste("ExibirModulos") == "JX") {
    // The JX edition enters the item before the movement is looked at, and
    // goes on with the voucher copy: no stock and none of the tax dialogs.
    std::optional<ProdutoDoBanco> jx;
    if (e.produto) jx = CarregaProduto(*d.principal, *e.produto);
    n = IncluirItemJX(e, d, q, jx ? &*jx : nullptr);
    return ConcluiItemCompleto(d, q, n);
  }

  // Works on a copy because an incoming document drops the picked product: from here on no fiscal
  // data is loaded, no stock is taken and no description is copied for it.
  std::optional<ProdutoEscolhido> escolhido = e.produto;
  if (d.cliente.Movimento == "ENTRADA") {  // an incoming document: every item is free
    escolhido.reset();
    VendaAtual.ItemDoCadastro = 0;
  }
  std::optional<ProdutoDoBanco> produto;
  if (escolhido) produto = CarregaProduto(*d.principal, *escolhido);
  // Points into `produto`, which must stay in place for the rest of the function. It is null
  // exactly when `escolhido` is empty, which is what lets the later steps use it after testing
  // only `escolhido`.
  const ProdutoDoBanco* prod = produto ? &*produto : nullptr;

  // A picked product's registered code takes precedence over the text in the box when looking for
  // a row to merge with.
  const std::string codigo = escolhido ? escolhido->CodProduto : g.CodProduto;
  if (AchaLinhaMesmoPreco(ds, codigo, text::NumeroDeTexto(g.ValorUnitario))) {
    Merge(d, q, e, prod);
    n = vendas::LerItemTMP(ds).NumeroLanc;
  } else {
    // The line is built outside the try, so kErroLancaItens is put only in front of failures in
    // posting it or choosing its IPI code.
    vendas::LinhaLancada l =
        vendas::MontarLinhaCompleta(g, Contexto(prod ? &prod->lancamento : nullptr), DialogosDaLinha(q), 0);
    // The posting of the line and then its IPI code are steps of the launch too.
    try {
      n = Acrescenta(d, std::move(l));
      SituacaoIPIDaLinhaGravada(d, q);
    } catch (const std::exception& ex) {
      throw Exception(std::string(vendas::kErroLancaItens) + ex.what());
    }
  }

  // Stock flag.
  if (escolhido && !Quote(d) && Saida(d) && prod->lancamento.baixa_estoque) {
    ItemVendaTMP i = vendas::LerItemTMP(ds);
    i.BaixarEstoque = "S";
    GravaLinha(ds, i);
  }
  CSTPISCOFINS(d, q, true);
  if (CFOPEntradaISSQN(g.CFOP) && q.issqn) q.issqn(ds);
  // Takes the quantity typed now and not the row's: when 2 units are merged into a row of 3, the
  // stock falls by 2, as the first 3 had their own launch.
  if (escolhido && !Quote(d)) TomaEstoque(d, *escolhido, text::NumeroDeTexto(g.Quantidade), true);
  // Only free items are asked here; a picked product has had its modalities dealt with while the
  // line was merged or built.
  if (!escolhido && ModalidadesItemLivre(cst) && q.modalidades) q.modalidades(ds);
  if (d.cliente.Importacao) {
    if (q.importacao) q.importacao(ds);
  } else {
    // PIS and COFINS of the row (the recalculation below recomputes them too).
    ItemVendaTMP i = vendas::LerItemTMP(ds);
    VendaAtual.CFOPItemAtual = text::OnlyDigits(i.CFOP);
    // Set to "S" before the classification, so PIS and COFINS count as due unless that step turns
    // it into "N". Without the reset, the answer for an earlier item would carry over.
    VendaAtual.CalcularPISCOFINSItem = "S";
    vendas::Chama(vendas::Slots().ClassificarItemPorCFOP);
    const auto v = CalculaPISCOFINS(
        i.CSTPISCOFINS_NFe, i.CFOP, VendaAtual.CalcularPISCOFINSItem != "N", d.cliente.Movimento,
        N::FromDouble(i.ValorTotalItem),
        {CampoEmpresaPorColuna("AliquotaPIS"), CampoEmpresaPorColuna("AliquotaCofins"),
         CampoEmpresaPorColuna("AliquotaPISEnt"), CampoEmpresaPorColuna("AliquotaCofinsEnt")});
    // No result means the row keeps the amounts it has, so it is not written again.
    if (v) {
      i.ValorPISVenda = v->ValorPISVenda.ToDouble();
      i.ValorCOFINSVenda = v->ValorCOFINSVenda.ToDouble();
      GravaLinha(ds, i);
    }
  }
  if (escolhido && Ajuste("ExibirInfAdProdPDOSVL") == "Sim" && prod->IdProduto > 0) {
    const auto det = LinhasConsulta(*d.principal,
                                    "SELECT DescricaoDet, IncluirInfAdProd FROM CadProdutosDescrDet WHERE IdProduto = ?",
                                    {prod->IdProduto});
    // The detailed text is copied only when its flag is set; a null flag counts as not set.
    if (!det.empty() && !det[0][1].IsNull() && det[0][1].ToBool()) {
      ItemVendaTMP i = vendas::LerItemTMP(ds);
      i.infAdProd = Texto(det[0][0]);
      GravaLinha(ds, i);
    }
  }
  if (Ajuste("ExibirModulos") == "Quelvix" && q.certificado_quelvix) q.certificado_quelvix(ds);
  return ConcluiItemCompleto(d, q, n);
}

namespace {

// Steps 15 to 21 of the full entry, the JX edition's too: the voucher copy,
// the recalculation and the page's reset, the IBS/CBS/IS dialog and the
// Simples Nacional activity code of the entered line.
ResultadoEntrada ConcluiItemCompleto(const DestinoItens& d, const DialogosEntrada& q, int n) {
  db::Dataset& ds = *d.itens;
  // Copied before the general recalculation, so the voucher holds the line's values as they stand
  // at this point.
  if (d.documento.GerarVale) CopiaVale(d, vendas::LerItemTMP(ds));

  ResultadoEntrada r = Recalcula(d, n);
  if (q.lancado) {
    q.lancado(r);
    VaiParaLinha(ds, n);  // the dialogs below work on the entered row
  }
  const std::string res = Ajuste("ExibirCSTIBSCBSISRes");
  // An empty setting or "Não" brings the full dialog; another value brings the short one.
  IBSCBS(d, q, !res.empty() && res != "Não");
  if (VendaAtual.ExigeCodAtividadeSN && q.atividade_sn) {
    // Cleared first because the activity dialog's code is saved only when this is 1 afterwards; a
    // 1 left by an earlier dialog would otherwise pass as its confirmation.
    DialogoConfirmado = 0;
    q.atividade_sn(ds);
  }
  VaiParaLinha(ds, n);
  return r;
}

}  // namespace

// Shorter path than the full entry: fiscal values come from the product and not from boxes, and
// the import and ISSQN dialogs are not asked. Refusals again come before the first write.
ResultadoEntrada LancarItemSimplificado(const ItemSimplesDigitado& e, const DestinoItens& d,
                                        const DialogosEntrada& q) {
  const vendas::GrupoItemSimples& g = e.campos;
  auto recusa = [](const std::string& m) {
    ui::ShowMessage(m);
    return ResultadoEntrada{};
  };
  const std::string faltam =
      CamposVazios({g.CodProduto, g.Descricao, g.Unidade, g.Quantidade, g.ValorUnitario, g.ValorTotal});
  if (!faltam.empty()) return recusa(faltam);
  // Converted once, before the checks, and used for the merge and the stock alike.
  const double qtde = text::NumeroDeTexto(g.Quantidade);  // not a number: the parser's error
  if (e.produto && qtde <= 0) return recusa(kQuantidadeMaiorQueZero);
  if (e.produto) {
    if (auto falta = ChecaComponentes(d, *e.produto, qtde)) return recusa(*falta);
  }

  OrigemChamada = "VLP";
  db::Dataset& ds = *d.itens;
  std::optional<ProdutoDoBanco> produto;
  if (e.produto) produto = CarregaProduto(*d.principal, *e.produto);
  const vendas::ProdutoLancamento* p = produto ? &produto->lancamento : nullptr;
  const bool com_saida = !Quote(d) && Saida(d);
  int n = 0;
  const bool jx = Ajuste("ExibirModulos") == "JX";
  // Only a picked product can merge, and not in the JX edition; a free item always gets a new row,
  // even with a repeated code and price.
  if (p && !jx && AchaLinhaMesmoPreco(ds, p->CodProduto, text::NumeroDeTexto(g.ValorUnitario))) {
    ItemVendaTMP i = vendas::LerItemTMP(ds);
    const vendas::FiscalProduto* f = p->fiscal ? &*p->fiscal : nullptr;
    i.DataEmissao = Date::Today();
    if (f) {
      i.AliquotaIPIVenda = f->AliquotaIPIVenda.value_or(0);
      i.AliquotaICMSVenda = f->AliquotaICMSVenda;
    }
    i.Quantidade += qtde;
    i.ValorUnitItem = text::NumeroDeTexto(g.ValorUnitario);
    // Adds the typed total to the row's, where the full entry multiplies again: 30,00 plus a typed
    // 20,00 gives 50,00.
    i.ValorTotalItem += text::NumeroDeTexto(g.ValorTotal);
    i.AliquotaDescVenda = 0;
    const double ipi = f ? f->AliquotaIPIVenda.value_or(0) : 0;
    // The IPI is taken over the accumulated total, so 50,00 at 10 percent gives 5,00. Rates up to
    // 0.001 count as none.
    i.ValorIPIVenda = ipi > 0.001 ? i.ValorTotalItem * ipi / 100 : 0;
    i.ValorICMSVenda = i.BaseICMSRedVenda = i.ValorICMSRedVenda = i.AliquotaICMSRedVenda = 0;
    if (f && !f->modBC_NFe.empty()) i.modBC_NFe = f->modBC_NFe;
    if (f && !f->modBCST_NFe.empty()) i.modBCST_NFe = f->modBCST_NFe;
    // Written together with the merged values, so that TomaEstoque finds the flag below; a new
    // line receives `com_saida` while it is built.
    if (com_saida && p->baixa_estoque) i.BaixarEstoque = "S";
    GravaLinha(ds, i);
    n = i.NumeroLanc;
  } else {
    ItemVendaTMP l = vendas::MontarLinhaSimples(g, Contexto(p), DialogosDaLinha(q), com_saida, 0);
    n = Acrescenta(d, vendas::LinhaLancada{std::move(l), std::nullopt});
  }
  // Placed after the row is posted because it looks at the row's flag; the last argument keeps the
  // remaining stock out of the row.
  if (e.produto && !Quote(d)) TomaEstoque(d, *e.produto, qtde, false);
  if (d.documento.GerarNotaFiscal || d.cliente.LancamentoNotaFiscal || Ajuste("IntegrarModulosAcessRapido") == "Sim")
    SituacaoIPIDaLinhaGravada(d, q);
  CSTPISCOFINS(d, q, false);
  // Comes after the tax steps and receives the typed group as well, since the copy takes its unit,
  // quantity and amounts from there.
  if (d.documento.GerarVale) CopiaValeSimples(d, vendas::LerItemTMP(ds), g);
  return Recalcula(d, n);
}

// Adds one line for each description that is filled, so a single call may add two, and the result
// then carries the number of the IPI line. It does not call the general recalculation and sums the
// totals itself.
ResultadoEntrada LancarComplemento(const ComplementoDigitado& e, const DestinoItens& d, const DialogosEntrada& q) {
  if (text::Trim(e.DescricaoICMS).empty() && text::Trim(e.DescricaoIPI).empty()) {
    ui::ShowMessage(kPreenchaComplemento);
    return {};
  }
  OrigemChamada = "VLP";
  db::Dataset& ds = *d.itens;
  // Read with the lenient conversion, so a text that is no number counts as 0 instead of stopping
  // the launch.
  const double base = vendas::NumeroTexto(e.ValorBase);
  auto linha = [&](const char* grupo, const std::string& descricao) {
    ItemVendaTMP i;
    i.CodGrupo = grupo;
    i.Descricao = descricao;
    i.Unidade = "PC";
    i.CodSitTrib = RemoveCaracteresEspeciais(e.CST);
    i.NCM = e.NCM;
    i.CEST = e.CEST;
    i.CFOP = e.CFOP;
    return i;
  };
  int n = 0;
  auto acrescenta = [&](ItemVendaTMP i) {
    // The line number follows the row count and also serves as the product code: with 4 rows in
    // the grid, the new line gets 5 and "5".
    const int numero = ds.RecordCount() + 1;
    i.NumeroLanc = numero;
    i.CodProduto = std::to_string(numero);
    vendas::AcrescentarItemTMP(ds, i);
    n = numero;
  };
  if (!text::Trim(e.DescricaoICMS).empty()) {
    ItemVendaTMP i = linha("CPLTOICMS", e.DescricaoICMS);
    i.Quantidade = 1;
    // The whole base goes in as one unit, so unit price, total and ST base are the same number.
    i.ValorUnitItem = i.ValorTotalItem = i.BaseICMSST = base;
    i.AliquotaICMSVenda = vendas::NumeroTexto(e.AliquotaICMS);
    i.ValorICMSVenda = vendas::NumeroTexto(e.ValorICMS);
    acrescenta(i);
    // Set straight from the typed base; the summing loop at the end does not touch this total.
    VendaAtual.Totais.TotalBaseICMSVenda = base;
  }
  if (!text::Trim(e.DescricaoIPI).empty()) {
    // The IPI line sets no quantity or price, only its rate and amount, and so it adds to the IPI
    // total but not to the products total.
    ItemVendaTMP i = linha("CPLTOIPI", e.DescricaoIPI);
    i.AliquotaIPIVenda = vendas::NumeroTexto(e.AliquotaIPI);
    i.ValorIPIVenda = vendas::NumeroTexto(e.ValorIPI);
    acrescenta(i);
    // The IPI code under the simple entry's conditions, on the posted row.
    if (d.documento.GerarNotaFiscal || d.cliente.LancamentoNotaFiscal ||
        Ajuste("IntegrarModulosAcessRapido") == "Sim") {
      // The line is located by its number first, as the code chosen next is written to the current
      // row.
      VaiParaLinha(ds, n);
      ItemVendaTMP r = vendas::LerItemTMP(ds);
      vendas::SelecionarCSTIPI(EntradaIPI(d, d.documento.CFOP), r, q.cst_ipi);
      GravaLinha(ds, r);
    }
    CSTPISCOFINS(d, q, false);
  }
  VendaAtual.ItemDoCadastro = 0;
  vendas::TotaisVenda& t = VendaAtual.Totais;
  // Cleared and summed again over every row of the table, not just the lines added now, so earlier
  // items stay counted.
  t.TotalIPIVenda = t.TotalICMSVenda = t.TotalProdutosVenda = 0;
  t.TotalBaseICMSRedLiquidaVenda = 0;
  for (const ItemVendaTMP& i : vendas::LerItensTMP(*d.local)) {
    t.TotalIPIVenda += i.ValorIPIVenda;
    t.TotalICMSVenda += i.ValorICMSVenda;
    t.TotalProdutosVenda += i.ValorTotalItem;
  }
  VendaAtual.BaseComplementoICMS = base;
  ResultadoEntrada r;
  r.lancado = true;
  r.NumeroLanc = n;
  r.QtdeItens = std::to_string(ds.RecordCount());
  r.Total = Total4(t.TotalProdutosVenda + t.TotalServicosVenda);
  // Asked last, once the totals are in place, and always with the full dialog.
  IBSCBS(d, q, false);
  return r;
}

}  // namespace quinvo::sales
