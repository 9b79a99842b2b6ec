#include "sales/posting/data/sale_storing.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/audit/audit_log.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/db/generator.h"
#include "platform/os/paths.h"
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

namespace linhas {

db::Value Txt(const std::string& s) { return sql::TextoOuNulo(s); }

double Numero(std::string_view texto, std::string_view campo) {
  const std::string s = text::Trim(texto);
  return s.empty() ? 0 : convert::ParseFloat(s, campo);
}

bool DataPreenchida(const std::string& s) { return !s.empty() && s != "__/__/____" && s != "  /  /    "; }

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

std::string SituacaoGravada(db::Connection& c, int numero) {
  const auto l = sql::Primeira(c, "SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {numero});
  return l && !(*l)[0].IsNull() ? text::TrimRight((*l)[0].ToText()) : std::string();
}

void Historico(ContextoVenda& ctx, int numero) {
  const std::string situacao = SituacaoGravada(*ctx.principal, numero);
  if (situacao.empty()) return;
  sql::GravaLinha(*ctx.principal, "VendasHistorico", {{"NumeroVenda", numero}, {"Situacao", situacao}}, {});
  sql::Executa(*ctx.principal, "UPDATE VendasHistorico SET Data = ? WHERE NumeroVenda = ? AND Situacao = ? AND Data IS NULL",
               {ctx.hoje, numero, situacao});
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

ContextoFaturamento ContextoParcelas(ContextoVenda& ctx, int numero) {
  const auto& v = ctx.tela.Vencimentos;
  ContextoFaturamento f;
  f.NumeroVenda = numero;
  const auto l = sql::Primeira(*ctx.principal, "SELECT NumeroCli FROM Vendas WHERE NumeroVenda = ?", {numero});
  f.NumeroCli = l && !(*l)[0].IsNull() ? static_cast<int>((*l)[0].ToInt64()) : ctx.cliente.CodCliente;
  f.CodEmpresa = ctx.CodEmpresa;
  f.Emissao = DataEmissaoVenda(ctx);
  f.Faturamento = v.Faturamento;
  f.Servicos = ctx.tela.Cliente.MovimentoNFSe();
  f.Fantasia = ctx.cliente.Fantasia;
  f.Nome = ctx.cliente.Nome;
  f.LancamentoPorBanco = v.LancamentoPorBanco;
  f.LancamentoLivre = v.LancamentoLivre;
  f.Banco = v.Banco;
  return f;
}

std::string DadosPagamentoDa(const ContextoVenda& ctx, size_t i) {
  return i < ctx.dados_pagamento.size() ? ctx.dados_pagamento[i] : std::string();
}

OpcoesGravacaoItens OpcoesItens(const ContextoVenda& ctx, const VendaEmCurso& venda, bool documento, int numero) {
  OpcoesGravacaoItens o;
  o.arredondar = !documento;
  o.casas_qtde = venda.CasasDecQtdePDOS;
  o.casas_unit = venda.CasasDecVlUnitPDOS;
  o.casas_total = venda.CasasDecVlTotPDOS;
  o.emissao = ctx.tela.Itens.GerarNotaFiscal ? DataEmissaoVenda(ctx) : ctx.hoje;
  o.hoje = ctx.hoje;
  o.observacao_estoque =
      documento ? "Numero Venda: " + std::to_string(numero) : "NFe " + venda.NumeroDocumentoVenda;
  o.gravar_tributos_rt = ctx.gravar_tributos_rt;
  o.ordem_servico_jx = documento && ExtraiCampo(1, "|", ctx.TextoCustomizacao) == "JX";
  return o;
}

std::vector<ItemVendaTMP> ItensDaVenda(ContextoVenda& ctx) {
  // Lines numbered 1..n before they are stored, so every row of a line
  // carries the same number.
  RenumerarItensTMP(*ctx.local);
  auto itens = LerItensTMP(*ctx.local);
  if (ctx.processa_mensagens)
    for (size_t i = 0; i < itens.size(); ++i) ctx.processa_mensagens();
  return itens;
}

std::string LerArquivo(const std::string& caminho_windows) {
  const auto p = paths::Resolve(caminho_windows);
  std::ifstream f(p, std::ios::binary);
  if (!f) return {};
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool ExisteArquivo(const std::string& caminho_windows) {
  std::error_code ec;
  return std::filesystem::exists(paths::Resolve(caminho_windows), ec);
}

double SomaParcelas(const PaginaVencimentos& v) {
  double s = 0;
  for (const ParcelaGrade& p : v.Parcelas) {
    std::string t = p.Valor;
    std::erase(t, '.');
    s += NumeroTexto(t);
  }
  return s;
}

std::string FormaPagto(TipoFaturamento f) {
  switch (f) {
    case TipoFaturamento::Duplicata: return "DUPLICATA";
    case TipoFaturamento::Boleto: return "BOLETO";
    case TipoFaturamento::AVista: return "A VISTA";
    case TipoFaturamento::Deposito: return "DEPOSITO";
    case TipoFaturamento::Dinheiro: return "DINHEIRO";
    case TipoFaturamento::Cheque: return "CHEQUE";
    default: return {};
  }
}

void EstatisticasCliente(ContextoVenda& ctx, int numero) {
  db::Connection& c = *ctx.principal;
  const auto h = sql::Primeira(c, "SELECT TotalGeral, DataEmissao FROM Vendas WHERE NumeroVenda = ?", {numero});
  const db::Value total = (*h)[0], emissao = (*h)[1];
  const auto l = sql::Primeira(c, "SELECT ValorMaiorCompra, DataPrimCompra, ValorMaiorAcum FROM CadClientesInfCom "
                                  "WHERE CodCliente = ?",
                               {ctx.cliente.CodCliente});
  if (!l) sql::Executa(c, "INSERT INTO CadClientesInfCom (CodCliente) VALUES (?)", {ctx.cliente.CodCliente});
  const db::Value maior = l ? (*l)[0] : db::Value();
  const bool sem_primeira = !l || (*l)[1].IsNull();
  const bool sem_acum = !l || (*l)[2].IsNull();
  sql::Campos campos = {{"ValorUltCompra", total}, {"DataUltCompra", emissao}};
  if (sem_primeira) campos.emplace_back("DataPrimCompra", emissao);
  if (maior.IsNull() || maior.ToDouble() < total.ToDouble()) {
    campos.emplace_back("ValorMaiorCompra", total);
    campos.emplace_back("DataMaiorCompra", emissao);
  }
  if (sem_acum) campos.emplace_back("ValorMaiorAcum", total);
  sql::GravaLinha(c, "CadClientesInfCom", {{"CodCliente", ctx.cliente.CodCliente}}, campos);
}

}  // namespace linhas

using namespace linhas;

void Etapa(std::string_view nome) {
  if (EtapaGravacao) EtapaGravacao(nome);
}

std::string MensagemErroGravar(const std::string& causa) { return "Erro ao gravar: \r\r" + causa; }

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
  for (int tentativa = 1;; ++tentativa) {
    bool local_confirmada = false;
    try {
      ctx.local->StartTransaction();
      ctx.principal->StartTransaction();
      gravar();
      Etapa("confirmacao");
      // The mark goes to the work database with its changes, before the
      // main commit.
      MarcarGravacao(*ctx.local, {quinvo::NumeroVendaAtual, TransacaoAtual(*ctx.principal), ctx.itens_da_venda, ctx.gravou_nf});
      ctx.local->Commit();
      local_confirmada = true;
      Etapa("marca-gravada");
      ctx.principal->Commit();
    } catch (const std::exception& e) {
      if (ctx.principal->InTransaction()) ctx.principal->Rollback();
      if (ctx.local->InTransaction()) ctx.local->Rollback();
      if (local_confirmada) {
        // The main commit failed: nothing was stored, the mark goes.
        try {
          RemoverMarcasGravacao(*ctx.local);
        } catch (const std::exception&) {
          // settled at the next start
        }
      }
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
      // The sale as the user left it (the failed runs may have numbered it).
      const std::string descricao = DescricaoVenda(ctx, antes ? &*antes : nullptr) + ": nada foi gravado. ";
      if (ocupado)
        throw Exception(
            MensagemErroGravar(descricao + ocupado->Motivo() + " Tente concluir novamente.\r\r" + ocupado->Detalhe()));
      throw Exception(MensagemErroGravar(
          descricao + "Outra estação está gravando os mesmos registros por mais tempo que a espera configurada de " +
          std::to_string(segundos) + " s (" + (tentativa == 1 ? std::string("uma tentativa") : std::to_string(tentativa) + " tentativas") +
          "). Tente concluir novamente.\r\r" + e.what()));
    }
    // Stored. A stop from here on is finished by the next start (the test
    // hook stands for it).
    Etapa("principal-gravada");
    return;
  }
}

Date DataEmissaoVenda(const ContextoVenda& ctx) {
  const std::string& t = ctx.tela.Vencimentos.DataEmissao;
  if (ctx.tela.Vencimentos.existe && DataPreenchida(t)) return convert::ParseDate(t, "a data de emissão");
  return ctx.hoje;
}
namespace {

// ---- The steps of the storing of a quote, order, voucher or receipt ----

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
    h.back().second = NumeroTexto(t.Recibo.ValorTotal);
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
    const auto nf = convert::TryParseInteger(d.NumeroNF);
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
    sql::GravaLinha(c, "VendasObs", {{"NumeroVenda", numero}}, {{"Observacao", sql::Primeiros(d.Observacoes, 240)}});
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
    const double valor = NumeroTexto(t.Recibo.ValorTotal);
    sql::GravaLinha(c, "VendasItens", {{"NumeroVenda", numero}, {"NumeroLanc", 1}},
                    {{"Emissao", ctx.hoje}, {"CodGrupo", "REC"}, {"CodProduto", "REC"},
                     {"Descricao", "RECIBO DE SERVIÇO"}, {"ValorUnitItem", valor}, {"ValorTotalItem", valor}});
    sql::GravaLinha(c, "VendasItensServRec", {{"NumeroVenda", numero}},
                    {{"Descricao", Txt(sql::Primeiros(t.Recibo.Descricao, 2000))}});
    return;
  }
  const double valor = NumeroTexto(t.Servicos.ValorTotal);
  sql::GravaLinha(c, "VendasItens", {{"NumeroVenda", numero}, {"NumeroLanc", 1}},
                  {{"Emissao", ctx.hoje}, {"CodGrupo", "NFSE"}, {"CodProduto", "NFSE"},
                   {"Descricao", "NOTA FISCAL DE SERVIÇO"}, {"ValorUnitItem", valor}, {"ValorTotalItem", valor}});
}

}  // namespace

void GravarVendaDocumentoNaTransacao(ContextoVenda& ctx, VendaEmCurso& venda) {
  const bool recibo = ctx.tela.Cliente.LancamentoRecibo;
  const bool nfse = ctx.tela.Cliente.MovimentoNFSe();
  const int numero = GravaCabecalhoDocumento(ctx, venda);
  Etapa("cabecalho");
  if (!recibo) {
    GravaDetalhesDocumento(ctx, numero);
    GravaTransporteDocumento(ctx, numero);
  }
  Historico(ctx, numero);
  Etapa("historico");
  if (!recibo && !nfse) {
    const std::vector<ItemVendaTMP> itens = ItensDaVenda(ctx);
    GravarItensVenda(*ctx.principal, *ctx.local, numero, itens, OpcoesItens(ctx, venda, true, numero));
    Etapa("itens");
    GravaCupomVale(ctx, numero, itens);
  }
  if (recibo || nfse) GravaLinhaUnica(ctx, numero);
}

void GravarVendaDocumento(ContextoVenda& ctx, VendaEmCurso& venda) {
  GravarNasTransacoes(ctx, [&] { GravarVendaDocumentoNaTransacao(ctx, venda); }, &venda);
}

void GravarParcelasRecibo(ContextoVenda& ctx, const VendaEmCurso& venda) {
  const int numero = quinvo::NumeroVendaAtual;
  ContextoFaturamento f = ContextoParcelas(ctx, numero);
  const auto& parcelas = ctx.tela.Vencimentos.Parcelas;
  const size_t n = std::min<size_t>(parcelas.size(), static_cast<size_t>(std::max(venda.QtdeParcelas, 0)));
  for (size_t i = 0; i < n; ++i) {
    const ParcelaAtual p{parcelas[i].Numero, parcelas[i].Vencimento, parcelas[i].Valor};
    GravarFaturamento(*ctx.principal, f, p);
    LancarContaCorrente(*ctx.principal, f, p, DadosPagamentoDa(ctx, i));
  }
  Etapa("receber");
}

namespace {

// ---- The steps of a sale with items' storing ----

// The stock of the lines of a denied NF-e comes back to the products that move stock.
void DevolveEstoque(db::Connection& c, const std::vector<ItemVendaTMP>& itens) {
  for (const ItemVendaTMP& i : itens) {
    if (i.BaixarEstoque != "S") continue;
    const auto comp = sql::Primeira(c, "SELECT FIRST 1 Baixar FROM CadProdutosComp WHERE CodGrupo = ? AND CodProduto = ?",
                                    {i.CodGrupo, i.CodProduto});
    if (!comp) continue;
    const std::string baixar = (*comp)[0].IsNull() ? "" : text::TrimRight((*comp)[0].ToText());
    if (baixar != "S" && baixar != "B") continue;
    const auto prod = sql::Primeira(c, "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                                    {i.CodGrupo, i.CodProduto});
    if (!prod) continue;
    const double atual = (*prod)[0].IsNull() ? 0 : (*prod)[0].ToDouble();
    const double nova = number::RoundAbnt(atual, 6) + number::RoundAbnt(i.Quantidade, 6);
    sql::Executa(c, "UPDATE CadProdutos SET QtdeAtual = ? WHERE CodGrupo = ? AND CodProduto = ?",
                 {nova, i.CodGrupo, i.CodProduto});
  }
}

// The launches whose lines all came into this sale are closed: their details
// go and their header becomes "EXC", with an audit record naming both sales.
void FechaLancamentosJuntados(db::Connection& c, const std::vector<ItemVendaTMP>& itens, int numero_venda) {
  const bool tem_osjx = sql::ExisteTabela(c, "VendasItensOSJX");
  for (const ItemVendaTMP& i : itens) {
    const auto v = LerVinculoItem(i.NumVendaItem);
    if (!v || !v->Juntado || v->NumeroVenda == numero_venda) continue;
    if (sql::Primeira(c, "SELECT FIRST 1 1 FROM VendasItens WHERE NumeroVenda = ?", {v->NumeroVenda})) continue;
    for (std::string_view t : {"VendasNFSe", "VendasTransp", "VendasComp", "VendasFatura", "CtrlFaturamento"})
      sql::ApagaLinhas(c, t, {{"NumeroVenda", v->NumeroVenda}});
    if (tem_osjx) sql::ApagaLinhas(c, "VendasItensOSJX", {{"NumeroVenda", v->NumeroVenda}, {"NumeroLanc", v->NumeroLanc}});
    const auto h = sql::Primeira(c, "SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {v->NumeroVenda});
    if (!h) continue;
    const std::string situacao = (*h)[0].IsNull() ? "" : text::TrimRight((*h)[0].ToText());
    GravaLogOperacao("VENDASCOMUM",
                     "EXCLUSÃO JUNTAR LANÇAMENTOS - De: " + situacao + " " + std::to_string(v->NumeroVenda) +
                         " Para: " + std::to_string(numero_venda),
                     UsuarioLogado, text::UpperAscii(NomeComputador()));
    sql::Executa(c, "UPDATE Vendas SET Situacao = ? WHERE NumeroVenda = ?",
                 {std::string(kSituacaoExcluida), v->NumeroVenda});
  }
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

// The seller's commission, or for returned goods the removal of the returned
// sale's.
void GravaComissao(ContextoVenda& ctx, const PreparoGravacao& p, const std::vector<ItemVendaTMP>& itens) {
  if (!p.entrada) {
    GravarComissaoVenda(*ctx.principal, ctx.CodEmpresa, quinvo::NumeroVendaAtual, itens, p.vendedor_detalhes,
                        p.vendedor);
  } else if (ctx.tela.EmissaoNFe.existe && p.finalidade == FinalidadeNFe::Devolucao) {
    if (const auto ref = sql::Primeira(*ctx.local, "SELECT NumeroNF FROM NFRef"); ref && !(*ref)[0].IsNull())
      RemoverComissaoDevolvida(*ctx.principal, ctx.CodEmpresa, static_cast<int>((*ref)[0].ToInt64()));
  }
  Etapa("comissao");
}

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
  GravaComissao(ctx, p, itens);
  if (p.quelvix) GravarCertificadosQuelvix(*ctx.principal, *ctx.local, quinvo::NumeroVendaAtual);
  NumeraDocumento(ctx, venda, p.numero_livre);
  Etapa("numero-documento");
  // The invoice counter was taken with the header, under its lock (the
  // number step of the invoice), so that the number and the counter agree.
  if (t.Itens.GerarNotaFiscal && p.finalidade != FinalidadeNFe::PreNFe) Etapa("contador");
  if (p.denegada) {
    DevolveEstoque(*ctx.principal, itens);
    Etapa("estoque-devolvido");
  }
  FechaLancamentosJuntados(*ctx.principal, itens, quinvo::NumeroVendaAtual);
  Etapa("juntados");
}

}  // namespace

void GravarVendaComItens(ContextoVenda& ctx, VendaEmCurso& venda, const PreparoGravacao& p) {
  GravarNasTransacoes(ctx, [&] { GravaVendaComItensNaTransacao(ctx, venda, p); }, &venda);
}

void GravarRecibo(ContextoVenda& ctx, VendaEmCurso& venda) {
  GravarNasTransacoes(ctx, [&] {
    GravarVendaDocumentoNaTransacao(ctx, venda);
    if (venda.QtdeParcelas > 0) GravarParcelasRecibo(ctx, venda);
  }, &venda);
}

}  // namespace quinvo::vendas
