#include "sales/posting/data/sale_storing.h"

#include <chrono>

#include "core/system/globals.h"
#include "core/system/technical_log.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/db/generator.h"
#include "sales/common/status_codes.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/commission.h"
#include "sales/posting/data/document_counters.h"
#include "sales/posting/data/edition_steps.h"
#include "sales/posting/data/pending_postings.h"
#include "sales/posting/data/receivables.h"
#include "sales/posting/data/sale_rows.h"
#include "sales/posting/data/sale_items_storing.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/item_recalculation.h"

namespace quinvo::vendas {

// The storings read top down: the receipt and the sale with items that the
// conclusion calls, the transactions every storing runs in, then the steps
// of each in the order they run. The invoice's own steps are
// invoiced_sale_storing.cpp's, the item rows and the stock
// sale_items_storing.cpp's, the receivables receivables.cpp's and the
// commission commission.cpp's.

using namespace linhas;

namespace {

// The steps of a quote, order, voucher or receipt, in the order they run.
int GravaCabecalhoDocumento(ContextoVenda& ctx, VendaEmCurso& venda);
void GravaDetalhesDocumento(ContextoVenda& ctx, int numero);
void GravaTransporteDocumento(ContextoVenda& ctx, int numero);
void GravaCupomVale(ContextoVenda& ctx, int numero, const std::vector<ItemVendaTMP>& itens);
void GravaLinhaUnica(ContextoVenda& ctx, int numero);

// The storing of a sale with items inside the transactions, and the one
// step of its own.
void GravaVendaComItensNaTransacao(ContextoVenda& ctx, VendaEmCurso& venda, const PreparoGravacao& p);
void NumeraDocumento(ContextoVenda& ctx, const VendaEmCurso& venda, std::optional<int> livre);

}  // namespace

// ---- The storings the conclusion calls ----

void GravarRecibo(ContextoVenda& ctx, VendaEmCurso& venda) {
  GravarNasTransacoes(ctx, [&] {
    GravarVendaDocumentoNaTransacao(ctx, venda);
    if (venda.QtdeParcelas > 0) GravarParcelasRecibo(ctx, venda);
  }, &venda);
}

void GravarVendaComItens(ContextoVenda& ctx, VendaEmCurso& venda, const PreparoGravacao& p) {
  GravarNasTransacoes(ctx, [&] { GravaVendaComItensNaTransacao(ctx, venda, p); }, &venda);
}

void GravarVendaDocumento(ContextoVenda& ctx, VendaEmCurso& venda) {
  GravarNasTransacoes(ctx, [&] { GravarVendaDocumentoNaTransacao(ctx, venda); }, &venda);
}

// ---- The transactions every storing runs in ----

void GravarNasTransacoes(ContextoVenda& ctx, const std::function<void()>& gravar, VendaEmCurso* venda) {
  // What a second run starts from.
  const std::optional<VendaEmCurso> antes = venda ? std::optional<VendaEmCurso>(*venda) : std::nullopt;
  const int numero_antes = quinvo::NumeroVendaAtual;
  const std::string aviso_antes = ctx.aviso_numero;
  const bool nf_antes = ctx.gravou_nf;
  // A conflict with another station's locks runs the posting again for as
  // long as the lock wait of the setting lasts, counted from the first run.
  const int segundos = EsperaDeBloqueio(*ctx.principal);
  const auto primeira = std::chrono::steady_clock::now();
  for (;;) {
    bool local_confirmada = false;
    try {
      ctx.local->StartTransaction();
      ctx.principal->StartTransaction();
      gravar();
      // The mark goes to the work database with its changes, before the
      // main commit.
      MarcarGravacao(*ctx.local, {quinvo::NumeroVendaAtual, TransacaoAtual(*ctx.principal), ctx.itens_da_venda, ctx.gravou_nf});
      ctx.local->Commit();
      local_confirmada = true;
      ctx.principal->Commit();
    } catch (const std::exception& e) {
      // The first error is the one told: a rollback that fails after it
      // (a database that ended the transaction itself) hides nothing.
      for (db::Connection* c : {ctx.principal, ctx.local}) {
        try {
          if (c->InTransaction()) c->Rollback();
        } catch (const std::exception& r) {
          RegistraLogTecnico("gravação da venda", std::string("rollback: ") + r.what());
        }
      }
      if (local_confirmada) {
        // The main commit failed: nothing was stored, the mark goes.
        try {
          RemoverMarcasGravacao(*ctx.local);
        } catch (const std::exception&) {
          // settled at the next start
        }
      }
      // Every failure reaches the clerk in the failure's own words.
      RegistraLogTecnico("gravação da venda", e.what());
      if (!db::IsLockConflict(e)) throw Exception(MensagemErroGravar(e.what()));
      // A counter one station held for the whole wait is not waited for
      // again.
      const auto* ocupado = dynamic_cast<const EContadorOcupado*>(&e);
      if (!(ocupado && ocupado->Preso()) &&
          std::chrono::steady_clock::now() - primeira < std::chrono::seconds(segundos)) {
        if (venda) *venda = *antes;
        quinvo::NumeroVendaAtual = numero_antes;
        ctx.aviso_numero = aviso_antes;
        ctx.gravou_nf = nf_antes;
        continue;
      }
      throw Exception(MensagemErroGravar(e.what()));
    }
    // Stored. A stop from here on is finished by the next start.
    return;
  }
}

std::string DescricaoVenda(const ContextoVenda& ctx, const VendaEmCurso* venda) {
  return DescricaoVenda(ctx.cliente, venda);
}

std::string DescricaoVenda(const ClienteVenda& cliente, const VendaEmCurso* venda) {
  std::string d = "Venda do cliente " + std::to_string(cliente.CodCliente);
  if (!cliente.Nome.empty()) d += " - " + cliente.Nome;
  if (venda && !venda->NumeroDocumentoVenda.empty()) d += ", documento nº " + venda->NumeroDocumentoVenda;
  if (venda && venda->NumeroVendaEmAberto > 0) d += ", lançamento " + std::to_string(venda->NumeroVendaEmAberto);
  return d;
}
std::string MensagemErroGravar(const std::string& causa) { return "Erro ao gravar: \r\r" + causa; }

// ---- A quote, order, voucher or receipt ----

void GravarVendaDocumentoNaTransacao(ContextoVenda& ctx, VendaEmCurso& venda) {
  const bool recibo = ctx.tela.Cliente.LancamentoRecibo;
  const bool nfse = ctx.tela.Cliente.MovimentoNFSe();
  const int numero = GravaCabecalhoDocumento(ctx, venda);
  // A receipt goes from its header and counter straight to its one line:
  // no details, transport or status history.
  if (!recibo) {
    GravaDetalhesDocumento(ctx, numero);
    GravaTransporteDocumento(ctx, numero);
    Historico(ctx, numero);
  }
  if (!recibo && !nfse) {
    const std::vector<ItemVendaTMP> itens = ItensDaVenda(ctx);
    GravarItensVenda(*ctx.principal, *ctx.local, numero, itens, OpcoesItens(ctx, venda, true, numero));
    GravaCupomVale(ctx, numero, itens);
  }
  if (recibo || nfse) GravaLinhaUnica(ctx, numero);
}

namespace {

// The header's totals (the receipt's own total in TotalGeral); a launch taken
// up again is dated today when the sales setting 32 says so.
sql::Campos TotaisDoCabecalho(const ContextoVenda& ctx, const VendaEmCurso& venda, bool nova) {
  const TotaisVenda& tot = venda.Totais;
  sql::Campos h;
  if (!nova && ExtraiCampo(32, "|", ctx.TextoCustomizacao) == "Sim") h.emplace_back("DataEmissao", ctx.hoje);
  h.emplace_back("HoraSaida", ctx.agora);
  h.emplace_back("BaseCalcICMS", tot.TotalBaseICMSVenda);
  h.emplace_back("TotalICMS", tot.TotalICMSVenda);
  h.emplace_back("BaseCalcICMSSB", venda.TotalBaseICMSSTVenda);
  h.emplace_back("TotalICMSSB", venda.TotalICMSSTVenda);
  h.emplace_back("TotalIPI", tot.TotalIPIVenda);
  h.emplace_back("TotalPIS", tot.TotalPISVenda);
  h.emplace_back("TotalCOFINS", tot.TotalCOFINSVenda);
  h.emplace_back("TotalDesc", tot.TotalDescontoItensVenda);
  h.emplace_back("TotalProd", tot.TotalProdutosVenda);
  h.emplace_back("TotalGeral", venda.TotalGeralVenda);
  return h;
}

// The receipt's number: from the counter inside this transaction, so two
// stations never store the same one; a stored receipt keeps its own.
int NumeroDoRecibo(ContextoVenda& ctx, VendaEmCurso& venda, int numero) {
  db::Connection& c = *ctx.principal;
  const auto ja = sql::Primeira(c, "SELECT NumeroNF, Situacao FROM Vendas WHERE NumeroVenda = ?", {numero});
  int numero_rec = 0;
  if (ja && !(*ja)[0].IsNull() && !(*ja)[1].IsNull() && text::TrimRight((*ja)[1].ToText()) == kSituacaoRecibo) {
    numero_rec = static_cast<int>((*ja)[0].ToInt64());
  } else {
    numero_rec = TomarNumeroDocumento(c, ContadorDocumento::Recibo, ctx.CodEmpresa);
    if (const std::string aviso = AvisoNumeroTrocado("O recibo", venda.NumeroDocumentoVenda, numero_rec);
        !aviso.empty())
      ctx.aviso_numero = aviso;
  }
  venda.NumeroDocumentoVenda = std::to_string(numero_rec);
  return numero_rec;
}

// The fields of a quote, order or voucher: its taxes and its situation.
void CamposDoDocumento(const TelaVenda& t, sql::Campos& h) {
  const auto& d = t.DetalhesDocumento;
  if (d.existe) {
    h.emplace_back("ValorFrete", Numero(d.ValorFrete, "o valor do frete"));
    h.emplace_back("AliquotaISS", Numero(d.AliquotaISS, "a alíquota do ISS"));
    h.emplace_back("TotalServ", Numero(d.TotalISS, "o total do ISS"));
    h.emplace_back("AliquotaINSS", Numero(d.AliquotaINSS, "a alíquota do INSS"));
    h.emplace_back("TotalINSS", Numero(d.TotalINSS, "o total do INSS"));
  }
  std::string situacao;
  if (t.Itens.GerarOrcamento) situacao = kSituacaoOrcamento;
  if (t.Itens.GerarPedido) situacao = kSituacaoPedido;
  if (t.Itens.GerarVale) situacao = kSituacaoVale;
  if (!situacao.empty()) h.emplace_back("Situacao", situacao);
}

// The sale's number (the launch taken up again or a new header) and its
// header: totals, and the receipt's number and situation or the document's.
int GravaCabecalhoDocumento(ContextoVenda& ctx, VendaEmCurso& venda) {
  const TelaVenda& t = ctx.tela;
  const bool continuada = venda.NumeroVendaEmAberto > 0;
  const int numero = CabecalhoVenda(ctx, venda, true);
  quinvo::NumeroVendaAtual = numero;
  const bool nova = !continuada || numero != venda.NumeroVendaEmAberto;
  sql::Campos h = TotaisDoCabecalho(ctx, venda, nova);
  if (t.Cliente.LancamentoRecibo) {
    h.back().second = Numero(t.Recibo.ValorTotal, "o valor total do recibo");
    h.emplace_back("NumeroNF", NumeroDoRecibo(ctx, venda, numero));
    h.emplace_back("Situacao", std::string(kSituacaoRecibo));
    h.emplace_back("Status", kStatusRecibo);
    h.emplace_back("TipoNF", "S");
  } else {
    CamposDoDocumento(t, h);
  }
  AtualizaCabecalho(*ctx.principal, numero, h);
  return numero;
}

// The document's details (a new payment form joins its list) and
// observations.
void GravaDetalhesDocumento(ContextoVenda& ctx, int numero) {
  db::Connection& c = *ctx.principal;
  const auto& d = ctx.tela.DetalhesDocumento;
  if (d.existe && (!d.PrazoEntrega.empty() || !d.FatMinimo.empty() || !d.FormaPagto.empty() || !d.Impostos.empty() ||
                   !d.ValorFrete.empty() || !d.Validade.empty() || !d.Vendedor.empty() || !d.Contato.empty() ||
                   !d.NumPedidoCli.empty())) {
    // An empty number stores none; one that is not a number stops the storing.
    const std::string numero_nf = text::Trim(d.NumeroNF);
    const std::optional<int64_t> nf =
        numero_nf.empty() ? std::nullopt
                          : std::optional<int64_t>(convert::ParseInteger(numero_nf, "o número da nota fiscal"));
    sql::GravaLinha(c, "VendasComp", {{"NumeroVenda", numero}},
                    {{"PrazoEntrega", Txt(d.PrazoEntrega)},
                     {"FatMinimo", Txt(d.FatMinimo)},
                     {"FormaPagto", Txt(d.FormaPagto)},
                     {"Impostos", Txt(d.Impostos)},
                     {"Validade", Txt(d.Validade)},
                     {"NumeroNF", nf ? db::Value(static_cast<int>(*nf)) : db::Value()},
                     {"Contato", Txt(d.Contato)},
                     {"NumPedidoCli", Txt(d.NumPedidoCli)},
                     {"Vendedor", Txt(d.Vendedor)}});
    if (!d.FormaPagto.empty() &&
        !sql::Primeira(c, "SELECT 1 FROM CadFormaPagto WHERE FormaPagto = ?", {d.FormaPagto}))
      sql::Executa(c, "INSERT INTO CadFormaPagto (FormaPagto) VALUES (?)", {d.FormaPagto});
  }
  if (d.existe && !d.Observacoes.empty())
    sql::GravaLinha(c, "VendasObs", {{"NumeroVenda", numero}}, {{"Observacao", d.Observacoes}});
}

// The document's transport, when its details page holds any of it.
void GravaTransporteDocumento(ContextoVenda& ctx, int numero) {
  db::Connection& c = *ctx.principal;
  const auto& d = ctx.tela.DetalhesDocumento;
  if (!d.existe ||
      (d.Transportadora.empty() && d.PesoBruto.empty() && d.PesoLiquido.empty() && d.FretePorConta.empty()))
    return;
  bool definido = false;
  const db::Value transporte =
      Transporte(c, d.Transportadora, {"RETIRA", "O PRÓPRIO", "NOSSO CARRO", "JADLOG"}, definido);
  sql::Campos tr;
  if (definido) tr.emplace_back("Transporte", transporte);
  tr.emplace_back("QuantidadeTransp", Txt(d.Quantidade));
  tr.emplace_back("PesoBruto", Txt(d.PesoBruto));
  tr.emplace_back("PesoLiquido", Txt(d.PesoLiquido));
  tr.emplace_back("EspecieTransp", Txt(d.Especie));
  static constexpr std::string_view kFrete[] = {"0-REMETENTE", "1-DEST/REMET", "2-TERCEIROS",
                                                "3-PRÓPRIO CONTA REMET", "4-PRÓPRIO CONTA DEST", "9-SEM FRETE"};
  for (std::string_view f : kFrete)
    if (d.FretePorConta == f) tr.emplace_back("FreteConta", std::string(f.substr(0, 1)));
  sql::GravaLinha(c, "VendasTransp", {{"NumeroVenda", numero}}, tr);
}

// A voucher's coupon lines in the work file, when it has none yet: the
// lines marked for printing, or one line per product.
void GravaCupomVale(ContextoVenda& ctx, int numero, const std::vector<ItemVendaTMP>& itens) {
  db::Connection& c = *ctx.principal;
  if (!ctx.tela.Itens.GerarVale || sql::Primeira(*ctx.local, "SELECT 1 FROM VendasItensVLCupom")) return;
  const auto marcadas = sql::Consulta(c, "SELECT NumeroLanc FROM VendasItensPreVendasVale WHERE NumeroVenda = ? "
                                         "AND Imprimir = 'S' ORDER BY NumeroLanc",
                                      {numero});
  auto cupom = [&](const ItemVendaTMP& i) {
    sql::Executa(*ctx.local,
                 "INSERT INTO VendasItensVLCupom (NumeroLanc, CodGrupo, CodProduto, Descricao, Unidade, "
                 "CodSitTrib, NCM, CEST, CFOP, AliquotaIPIVenda, AliquotaICMSVenda, Quantidade, ValorUnitItem, "
                 "ValorTotalItem, AliquotaDescVenda) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {i.NumeroLanc, i.CodGrupo, i.CodProduto, i.Descricao, i.Unidade, i.CodSitTrib, i.NCM, i.CEST,
                  i.CFOP, i.AliquotaIPIVenda, i.AliquotaICMSVenda, i.Quantidade, i.ValorUnitItem,
                  i.ValorTotalItem, i.AliquotaDescVenda});
  };
  if (marcadas.empty()) {
    std::vector<std::pair<std::string, std::string>> postos;
    for (const ItemVendaTMP& i : itens) {
      const std::pair<std::string, std::string> k{i.CodGrupo, i.CodProduto};
      if (std::find(postos.begin(), postos.end(), k) != postos.end()) continue;
      postos.push_back(k);
      cupom(i);
    }
    return;
  }
  for (const sql::Linha& m : marcadas) {
    const auto guardado = sql::Primeira(c, "SELECT CodGrupo, CodProduto FROM VendasItens WHERE NumeroVenda = ? "
                                           "AND NumeroLanc = ?",
                                        {numero, m[0]});
    if (!guardado) continue;
    for (const ItemVendaTMP& i : itens)
      if (i.NumeroLanc == m[0].ToInt64() && i.CodGrupo == text::TrimRight((*guardado)[0].ToText()) &&
          i.CodProduto == text::TrimRight((*guardado)[1].ToText())) {
        cupom(i);
        break;
      }
  }
  sql::Executa(c, "UPDATE VendasItensPreVendasVale SET Imprimir = 'N' WHERE NumeroVenda = ? AND Imprimir = 'S'",
               {numero});
}

// The one line of a receipt (with its description) or of an NFS-e.
void GravaLinhaUnica(ContextoVenda& ctx, int numero) {
  db::Connection& c = *ctx.principal;
  const TelaVenda& t = ctx.tela;
  if (t.Cliente.LancamentoRecibo) {
    const double valor = Numero(t.Recibo.ValorTotal, "o valor total do recibo");
    sql::GravaLinha(c, "VendasItens", {{"NumeroVenda", numero}, {"NumeroLanc", 1}},
                    {{"Emissao", ctx.hoje}, {"CodGrupo", "REC"}, {"CodProduto", "REC"},
                     {"Descricao", "RECIBO DE SERVIÇO"}, {"ValorUnitItem", valor}, {"ValorTotalItem", valor}});
    sql::GravaLinha(c, "VendasItensServRec", {{"NumeroVenda", numero}},
                    {{"Descricao", Txt(t.Recibo.Descricao)}});
    return;
  }
  const double valor = Numero(t.Servicos.ValorTotal, "o valor total da nota");
  sql::GravaLinha(c, "VendasItens", {{"NumeroVenda", numero}, {"NumeroLanc", 1}},
                  {{"Emissao", ctx.hoje}, {"CodGrupo", "NFSE"}, {"CodProduto", "NFSE"},
                   {"Descricao", "NOTA FISCAL DE SERVIÇO"}, {"ValorUnitItem", valor}, {"ValorTotalItem", valor}});
}

}  // namespace

// ---- The rows both storings share (sale_rows.h) ----

namespace linhas {

// The header of the sale: the open launch taken up again, or a new one with
// the number drawn from the generator.
int CabecalhoVenda(ContextoVenda& ctx, const VendaEmCurso& venda, bool filtra_empresa) {
  db::Connection& c = *ctx.principal;
  if (venda.NumeroVendaEmAberto > 0) {
    const auto l = filtra_empresa
                       ? sql::Primeira(c, "SELECT NumeroVenda FROM Vendas WHERE NumeroVenda = ? AND CodEmpresa = ?",
                                       {venda.NumeroVendaEmAberto, ctx.CodEmpresa})
                       : sql::Primeira(c, "SELECT NumeroVenda FROM Vendas WHERE NumeroVenda = ?",
                                       {venda.NumeroVendaEmAberto});
    if (l) return venda.NumeroVendaEmAberto;
  }
  const int numero = static_cast<int>(db::NextGeneratorValue(c, "gen_vendas_id"));
  sql::Executa(c, "INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, DataEmissao) VALUES (?, ?, ?, ?, ?)",
               {numero, ctx.cliente.CodCliente, ctx.CodEmpresa, Txt(sql::Primeiros(ctx.cliente.Nome, 120)), ctx.hoje});
  return numero;
}

void AtualizaCabecalho(db::Connection& c, int numero, const sql::Campos& campos) {
  sql::GravaLinha(c, "Vendas", {{"NumeroVenda", numero}}, campos);
}

// "RETIRA" and the other words as they are, a carrier's name as its code.
db::Value Transporte(db::Connection& c, const std::string& texto, std::initializer_list<std::string_view> palavras,
                     bool& definido) {
  definido = true;
  for (std::string_view p : palavras)
    if (texto == p) return texto;
  if (texto.empty()) {
    definido = false;
    return {};
  }
  const auto l = sql::Primeira(c, "SELECT FIRST 1 CodTransportadora FROM CadTransportadora WHERE Nome = ?", {texto});
  if (!l) {
    definido = false;
    return {};
  }
  return (*l)[0].ToText();
}

void Historico(ContextoVenda& ctx, int numero) {
  const std::string situacao = SituacaoGravada(*ctx.principal, numero);
  if (situacao.empty()) return;
  sql::GravaLinha(*ctx.principal, "VendasHistorico", {{"NumeroVenda", numero}, {"Situacao", situacao}}, {});
  sql::Executa(*ctx.principal, "UPDATE VendasHistorico SET Data = ? WHERE NumeroVenda = ? AND Situacao = ? AND Data IS NULL",
               {ctx.hoje, numero, situacao});
}

std::string SituacaoGravada(db::Connection& c, int numero) {
  const auto l = sql::Primeira(c, "SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {numero});
  return l && !(*l)[0].IsNull() ? text::TrimRight((*l)[0].ToText()) : std::string();
}

db::Value Txt(const std::string& s) { return sql::TextoOuNulo(s); }

double Numero(std::string_view texto, std::string_view campo) {
  const std::string s = text::Trim(texto);
  return s.empty() ? 0 : convert::ParseFloat(s, campo);
}

bool DataPreenchida(const std::string& s) { return !s.empty() && s != "__/__/____" && s != "  /  /    "; }

}  // namespace linhas

Date DataEmissaoVenda(const ContextoVenda& ctx) {
  const std::string& t = ctx.tela.Vencimentos.DataEmissao;
  if (ctx.tela.Vencimentos.existe && DataPreenchida(t)) return convert::ParseDate(t, "a data de emissão");
  return ctx.hoje;
}

// ---- The sale with items inside the transactions ----

namespace {

// Everything the main database receives for a sale with items, inside the
// transactions: the invoice, the document, the commission, the Quelvix
// certificates, the document's number, the stock of a denied NF-e and the
// launches merged into this sale.
void GravaVendaComItensNaTransacao(ContextoVenda& ctx, VendaEmCurso& venda, const PreparoGravacao& p) {
  const TelaVenda& t = ctx.tela;
  const std::vector<ItemVendaTMP> itens = LerItensTMP(*ctx.local);
  if (t.Itens.GerarNotaFiscal) GravarVendaNFNaTransacao(ctx, venda);
  if (t.Itens.GerarDocumento()) {
    // The invoice's number stays the one of the sale taken up again.
    if (t.Itens.GerarNotaFiscal) venda.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
    GravarVendaDocumentoNaTransacao(ctx, venda);
  }
  GravarComissaoDaVenda(ctx, p, itens);
  if (p.quelvix) GravarCertificadosQuelvix(*ctx.principal, *ctx.local, quinvo::NumeroVendaAtual, ctx.processa_mensagens);
  NumeraDocumento(ctx, venda, p.numero_livre);
  // The invoice counter is not advanced here: it was taken with the header,
  // under its lock (the number step of the invoice), so that the number and
  // the counter agree.
  if (p.denegada) {
    DevolverEstoqueDosItens(*ctx.principal, itens);
  }
  FecharLancamentosJuntados(*ctx.principal, itens, quinvo::NumeroVendaAtual, ctx.processa_mensagens);
}

// The voucher count of the client and the independent number of a quote,
// order or voucher (given once; a freed number chosen before is taken).
void NumeraDocumento(ContextoVenda& ctx, const VendaEmCurso& venda, std::optional<int> livre) {
  db::Connection& c = *ctx.principal;
  const TelaVenda& t = ctx.tela;
  if (!t.Itens.GerarDocumento() && !venda.VendaDePedido) return;
  if (t.Itens.GerarVale) {
    if (!sql::GravaLinha(c, "CadClientesVale", {{"CodCliente", ctx.cliente.CodCliente}}, {}))
      sql::Executa(c, "UPDATE CadClientesVale SET NumVale = COALESCE(NumVale, 0) + 1 WHERE CodCliente = ?",
                   {ctx.cliente.CodCliente});
    else
      sql::Executa(c, "UPDATE CadClientesVale SET NumVale = 1 WHERE CodCliente = ?", {ctx.cliente.CodCliente});
  }
  if (ExtraiCampo(23, "|", ctx.TextoCustomizacao) == "2") return;
  const int numero = quinvo::NumeroVendaAtual;
  const auto h = sql::Primeira(c, "SELECT NumeroPedOS FROM Vendas WHERE NumeroVenda = ?", {numero});
  if (!h || (!(*h)[0].IsNull() && (*h)[0].ToInt64() != 0)) return;
  int dado = 0;
  if (livre && sql::ApagaLinhas(c, "NumeroPedOSVendasDisp", {{"NumeroPedOS", *livre}}) > 0) {
    dado = *livre;
  } else {
    // Taken by a locked update, so two stations never number alike.
    const auto l = AtualizaComEspera(c, "UPDATE NumeroPedOSVendas SET NumeroPedOS = COALESCE(NumeroPedOS, 0) + 1 "
                                        "RETURNING NumeroPedOS",
                                     {}, "contador NumeroPedOS dos pedidos e ordens de serviço");
    if (l && !(*l)[0].IsNull()) {
      dado = static_cast<int>((*l)[0].ToInt64());
    } else {
      sql::Executa(c, "INSERT INTO NumeroPedOSVendas (NumeroPedOS) VALUES (1)");
      dado = 1;
    }
  }
  sql::Executa(c, "UPDATE Vendas SET NumeroPedOS = ? WHERE NumeroVenda = ?", {dado, numero});
}

}  // namespace

}  // namespace quinvo::vendas
