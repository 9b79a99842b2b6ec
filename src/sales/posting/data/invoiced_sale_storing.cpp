// The invoiced sale's storing: an NF-e, a pre-invoice or an NFS-e with
// its header, details, installments, receivables, history and items, as
// named steps in one transaction.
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

namespace {

// ---- The steps of the invoiced sale's storing ----

using linhas::Txt;
using linhas::Numero;
using linhas::DataPreenchida;

std::string Campo(int n, const std::string& texto) { return ExtraiCampo(n, "|", texto); }

// The kind of invoice of the sale and the situation it is stored in.
struct NotaDaVenda {
  std::string mov;
  bool nfe = false;   // ENTRADA or SAÍDA
  bool nfse = false;  // municipal or national NFS-e
  std::optional<FinalidadeNFe> finalidade;
  bool pre_nfe = false;
  std::string_view situacao;
};

// Only an answered invoice (or a pre-invoice) of a known movement is stored.
NotaDaVenda TipoDaNota(const ContextoVenda& ctx, const VendaEmCurso& venda) {
  const TelaVenda& t = ctx.tela;
  NotaDaVenda n;
  n.mov = t.Cliente.Movimento;
  n.nfe = n.mov == "ENTRADA" || n.mov == "SAÍDA";
  n.nfse = t.Cliente.MovimentoNFSe();
  n.finalidade = LerFinalidadeNFe(t.EmissaoNFe.Finalidade);
  n.pre_nfe = n.finalidade == FinalidadeNFe::PreNFe;
  if (n.nfe) {
    std::optional<std::string_view> situacao;
    if (n.finalidade) situacao = SituacaoNFe(venda.StatusRetornoNFe, *n.finalidade, venda.VendaDePedido);
    if (!situacao)
      throw Exception("A NF-e não tem resposta de autorização que permita gravá-la (status " +
                      std::to_string(venda.StatusRetornoNFe) + ").");
    n.situacao = *situacao;
  } else if (n.nfse) {
    n.situacao = kSituacaoNFSe;
  } else {
    throw Exception("Movimentação desconhecida: " + n.mov);
  }
  return n;
}

// The NF-e number the sale is stored under. An NF-e whose XML was built
// carries its number in its access key, and the number reserved for it
// when the XML was built: that number stays (the document, signed and
// perhaps authorised, cannot change), the counter only comes up to it, and
// another stored sale holding it stops the posting. Without an XML the
// wizard's number was a preview: the counter gives the next free number.
int NumeroNFeDaGravacao(ContextoVenda& ctx, const VendaEmCurso& venda, int numero_venda) {
  db::Connection& c = *ctx.principal;
  const auto previsto = convert::TryParseInteger(text::Trim(venda.NumeroDocumentoVenda));
  std::optional<int> fixo = NumeroDaChaveNFe(text::Trim(ctx.tela.EmissaoNFe.ChaveAcesso));
  if (!fixo && venda.NumeroNFeReservado > 0 && previsto && *previsto == venda.NumeroNFeReservado)
    fixo = venda.NumeroNFeReservado;
  if (fixo) {
    AvancarContadorAte(c, ContadorDocumento::NFe, ctx.CodEmpresa, *fixo);
    if (const auto outra = VendaComNumero(c, ContadorDocumento::NFe, ctx.CodEmpresa, *fixo, numero_venda))
      throw Exception("A NF-e nº " + std::to_string(*fixo) + " já está gravada na venda " + std::to_string(*outra) +
                      " desta empresa. A venda não foi gravada para que o número não se repita: verifique a NF-e "
                      "emitida e o contador no menu Número de Nota Fiscal.");
    return *fixo;
  }
  // A sale taken up again that already holds its number keeps it.
  if (const auto ja = sql::Primeira(c, "SELECT NumeroNFe FROM Vendas WHERE NumeroVenda = ?", {numero_venda});
      ja && !(*ja)[0].IsNull() && previsto && (*ja)[0].ToInt64() == *previsto)
    return *previsto;
  const int n = TomarNumeroDocumento(c, ContadorDocumento::NFe, ctx.CodEmpresa);
  ctx.aviso_numero = AvisoNumeroTrocado("A NF-e", venda.NumeroDocumentoVenda, n);
  return n;
}

// The sale's number (the launch taken up again or a new header) and the
// NF-e's, taken under the counter's lock.
int NumeraNotaDaVenda(ContextoVenda& ctx, VendaEmCurso& venda, const NotaDaVenda& n) {
  const int numero = linhas::CabecalhoVenda(ctx, venda, false);
  quinvo::NumeroVendaAtual = numero;
  ctx.gravou_nf = true;
  if (n.nfe && !n.pre_nfe) venda.NumeroDocumentoVenda = std::to_string(NumeroNFeDaGravacao(ctx, venda, numero));
  return numero;
}

// The header's totals of an NF-e, from its calculation page.
void TotaisNFeDoCabecalho(const ContextoVenda& ctx, sql::Campos& h) {
  const auto& k = ctx.tela.CalculoNFe;
  h.emplace_back("BaseCalcICMS", NumeroTexto(k.BaseICMS));
  h.emplace_back("TotalICMS", NumeroTexto(k.ValorICMS));
  h.emplace_back("BaseCalcICMSSB", NumeroTexto(k.BaseICMSST));
  h.emplace_back("TotalICMSSB", NumeroTexto(k.ValorICMSST));
  h.emplace_back("TotalProd", NumeroTexto(k.TotalProdutos));
  h.emplace_back("TotalDesc", NumeroTexto(k.Descontos));
  h.emplace_back("ValorODA", NumeroTexto(k.Despesas));
  h.emplace_back("TotalIPI", NumeroTexto(k.ValorIPI));
}

// The header's closing fields: an NF-e's totals and situation, or an NFS-e's
// service values.
void FechamentoDoCabecalho(const ContextoVenda& ctx, const VendaEmCurso& venda, const NotaDaVenda& n,
                           sql::Campos& h) {
  const TelaVenda& t = ctx.tela;
  if (n.nfe) {
    h.emplace_back("AliquotaISS", 0);
    h.emplace_back("TotalServ", venda.Totais.TotalServicosVenda);
    h.emplace_back("TotalGeral", venda.TotalGeralVenda);
    h.emplace_back("ValorFrete", Numero(t.CalculoNFe.ValorFrete, "o valor do frete"));
    h.emplace_back("ValorSeguro", Numero(t.CalculoNFe.ValorSeguro, "o valor do seguro"));
    h.emplace_back("Situacao", std::string(n.situacao));
    h.emplace_back("TipoNF", n.mov == "ENTRADA" ? "E" : "S");
    h.emplace_back("Status", t.Itens.GerarDocumento() ? kStatusNFeComDocumento : kStatusNFe);
  } else {
    h.emplace_back("AliquotaISS", Numero(t.Servicos.Aliquota, "a alíquota do ISS"));
    h.emplace_back("TotalISS", Numero(t.Servicos.ValorISS, "o valor do ISS"));
    h.emplace_back("TotalServ", NumeroTexto(t.Servicos.ValorTotal));
    h.emplace_back("TotalGeral", NumeroTexto(t.Servicos.ValorTotal));
    h.emplace_back("Situacao", std::string(kSituacaoNFSe));
    h.emplace_back("TipoNF", "S");
    h.emplace_back("Status", kStatusNFSe);
  }
}

// The header: document number, dates, totals, situation and status.
void GravaCabecalhoNota(ContextoVenda& ctx, const VendaEmCurso& venda, const NotaDaVenda& n, int numero) {
  const TelaVenda& t = ctx.tela;
  sql::Campos h;
  if (n.nfe && !n.pre_nfe)
    h.emplace_back("NumeroNFe",
                   static_cast<int>(convert::ParseInteger(venda.NumeroDocumentoVenda, "o número da NF-e")));
  if (n.nfse)
    h.emplace_back("NumeroNFSe",
                   static_cast<int>(convert::ParseInteger(venda.NumeroDocumentoVenda, "o número da NFS-e")));
  h.emplace_back("DataEmissao", DataEmissaoVenda(ctx));
  if (t.Vencimentos.existe && DataPreenchida(t.Vencimentos.DataSaida))
    h.emplace_back("DataSaida", convert::ParseDate(t.Vencimentos.DataSaida, "a data de saída"));
  h.emplace_back("HoraSaida", ctx.agora);
  if (n.nfe) TotaisNFeDoCabecalho(ctx, h);
  h.emplace_back("TotalPIS", venda.Totais.TotalPISVenda);
  h.emplace_back("TotalCOFINS", venda.Totais.TotalCOFINSVenda);
  FechamentoDoCabecalho(ctx, venda, n, h);
  linhas::AtualizaCabecalho(*ctx.principal, numero, h);
}

// A file named in Windows spelling: its bytes (empty when it cannot be read),
// and whether it exists.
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

// The NF-e's details: its XML, the operation, the key and protocol of every
// answered finality and the additional data.
void GravaDetalhesNFe(ContextoVenda& ctx, const VendaEmCurso& venda, const NotaDaVenda& n, int numero) {
  db::Connection& c = *ctx.principal;
  const TelaVenda& t = ctx.tela;
  const std::string chave = t.EmissaoNFe.ChaveAcesso;
  if (!n.pre_nfe && !chave.empty()) {
    const std::string arquivo = venda.CaminhoPDFNFe + chave + "-nfe.xml";
    if (ExisteArquivo(arquivo)) sql::GravaLinha(c, "VendasXMLNFe", {{"NumeroVenda", numero}}, {{"XML", LerArquivo(arquivo)}});
  }
  sql::GravaLinha(c, "VendasCodFiscalOP", {{"NumeroVenda", numero}},
                  {{"NatOperacao", Txt(sql::Primeiros(ctx.natureza.NatOperacao, 54))},
                   {"CodFiscalOP", Txt(ctx.natureza.CodFiscalOP)}});
  if (n.finalidade && !n.pre_nfe)
    sql::GravaLinha(c, "VendasChaveProtNFe", {{"NumeroVenda", numero}},
                    {{"ChaveAcesso", Txt(chave)}, {"Protocolo", Txt(t.EmissaoNFe.Protocolo)}});
  if (!text::Trim(t.DetalhesNFe.DadosAdicionaisA).empty() || !text::Trim(t.DetalhesNFe.DadosAdicionaisB).empty())
    sql::GravaLinha(c, "VendasDadosAdicionais", {{"NumeroVenda", numero}},
                    {{"DadosAdicionais", t.DetalhesNFe.DadosAdicionaisA},
                     {"DadosAdicionais1", t.DetalhesNFe.DadosAdicionaisB}});
}

// The payment form stored for the billing kind ("DUPLICATA", ...; empty for none).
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

// The installments and the payment form of an outgoing NF-e or an NFS-e.
void GravaParcelasNota(ContextoVenda& ctx, const NotaDaVenda& n, int numero) {
  db::Connection& c = *ctx.principal;
  const PaginaVencimentos& v = ctx.tela.Vencimentos;
  if (!((n.mov == "SAÍDA" || n.nfse) && v.existe)) return;
  // A grid adding up to less than 0 leaves the stored installments alone.
  const double soma = SomaParcelas(v);
  if (soma >= 0) sql::ApagaLinhas(c, "VendasFatura", {{"NumeroVenda", numero}});
  if (soma > 0) {
    for (const ParcelaGrade& p : v.Parcelas)
      sql::Executa(c, "INSERT INTO VendasFatura (NumeroVenda, NumeroFat, VencimentoFat, ValorFat) VALUES (?, ?, ?, ?)",
                   {numero, p.Numero, convert::ParseDate(p.Vencimento, "o vencimento da parcela"),
                    ValorParcelaGrade(p.Valor)});
  }
  if (v.Faturamento != TipoFaturamento::Nenhum) {
    sql::ApagaLinhas(c, "VendasFaturaFormaPagto", {{"NumeroVenda", numero}});
    sql::Executa(c, "INSERT INTO VendasFaturaFormaPagto (NumeroVenda, FormaPagto) VALUES (?, ?)",
                 {numero, FormaPagto(v.Faturamento)});
  }
}

// The NF-e's transport, when its details page holds any of it.
void GravaTransporteNFe(ContextoVenda& ctx, int numero) {
  db::Connection& c = *ctx.principal;
  const auto& d = ctx.tela.DetalhesNFe;
  if (!d.existe ||
      (d.Transportadora.empty() && d.FretePorConta.empty() && d.UFVeiculo.empty() && d.PlacaVeiculo.empty() &&
       d.ANTT.empty() && d.Quantidade.empty() && d.Numeracao.empty() && d.PesoBruto.empty() && d.PesoLiquido.empty()))
    return;
  bool definido = false;
  const db::Value transporte = linhas::Transporte(c, d.Transportadora, {"RETIRA", "O PRÓPRIO", "NOSSO CARRO"}, definido);
  sql::Campos tr;
  if (definido) tr.emplace_back("Transporte", transporte);
  tr.emplace_back("FreteConta", Txt(d.FretePorConta.substr(0, d.FretePorConta.empty() ? 0 : 1)));
  tr.emplace_back("UFVeiculo", Txt(d.UFVeiculo.substr(0, 2)));
  tr.emplace_back("PlacaVeiculo", Txt(d.PlacaVeiculo));
  tr.emplace_back("ANTT", Txt(d.ANTT));
  tr.emplace_back("QuantidadeTransp", Txt(d.Quantidade));
  tr.emplace_back("EspecieTransp", Txt(d.Especie));
  tr.emplace_back("MarcaTransp", Txt(d.Marca));
  tr.emplace_back("Numero", Txt(d.Numeracao));
  tr.emplace_back("PesoBruto", Txt(d.PesoBruto));
  tr.emplace_back("PesoLiquido", Txt(d.PesoLiquido));
  sql::GravaLinha(c, "VendasTransp", {{"NumeroVenda", numero}}, tr);
}

// The municipal NFS-e's RPS fields.
sql::Campos CamposRPS(const ContextoVenda& ctx) {
  const TelaVenda& t = ctx.tela;
  sql::Campos s = {{"NumeroRPS", static_cast<int>(NumeroTexto(Campo(57, ctx.TextoEmpresa))) + 1},
                   {"LoteRPS", Txt(t.NFSe.Lote)},
                   {"ProtocoloRPS", Txt(t.NFSe.Protocolo)},
                   {"CodVerificacaoRPS", Txt(t.NFSe.CodVerificacao)}};
  // The RPS taxation goes with a service of the company's CNAE; an empty
  // choice stores it empty.
  const std::string cnae = Campo(1, t.Servicos.CNAE);
  if (cnae == "CNAE PRINCIPAL" || cnae == "CNAE SECUNDÁRIO")
    s.emplace_back("TributacaoRPS", t.NFSe.Tributacao.substr(0, 1));
  return s;
}

// The national NFS-e's DPS fields. The company's DPS counter is taken by a
// locked update (never read and written back, so two stations never store
// the same DPS); the DPS of a confirmed NFS-e keeps the number it was sent
// under (the counter moves past it).
sql::Campos CamposDPSNacional(ContextoVenda& ctx) {
  db::Connection& c = *ctx.principal;
  const TelaVenda& t = ctx.tela;
  const NFSeNacionalConfirmada& nota = ctx.nfse_nacional;
  const auto dps =
      nota.NumeroDPS > 0
          ? AtualizaComEspera(c, "UPDATE CadEmpresasNFSeNacional SET NumeroDPS = MAXVALUE(COALESCE(NumeroDPS, 0), "
                                 "CAST(? AS INTEGER)) "
                                 "WHERE CodEmpresa = ? RETURNING NumeroDPS",
                              {nota.NumeroDPS, ctx.CodEmpresa}, NomeContador("NumeroDPS", ctx.CodEmpresa))
          : AtualizaComEspera(c, "UPDATE CadEmpresasNFSeNacional SET NumeroDPS = COALESCE(NumeroDPS, 0) + 1 "
                                 "WHERE CodEmpresa = ? RETURNING NumeroDPS",
                              {ctx.CodEmpresa}, NomeContador("NumeroDPS", ctx.CodEmpresa));
  const int numero_dps = nota.NumeroDPS > 0 ? nota.NumeroDPS
                         : dps && !(*dps)[0].IsNull() ? static_cast<int>((*dps)[0].ToInt64())
                                                      : 1;
  // A confirmed NFS-e carries no protocol of its own: its key and
  // verification code identify it.
  const bool confirmada = !nota.Chave.empty();
  sql::Campos s = {{"NumeroDPSNacional", numero_dps},
                   {"ProtocoloNacional", confirmada ? db::Value() : Txt(t.NFSeNacional.Lote)},
                   {"CodVerificacaoNacional", Txt(confirmada ? nota.CodigoVerificacao : t.NFSeNacional.Protocolo)},
                   {"ChaveAcessoNacional", Txt(confirmada ? nota.Chave : t.NFSeNacional.CodVerificacao)}};
  // The confirmed record's XML, as it is (empty too).
  if (confirmada) s.emplace_back("XML", nota.XML);
  return s;
}

// The service code and the retained ISS of the service's CNAE (the
// company's main one or a secondary one).
void CamposServicoCNAE(ContextoVenda& ctx, sql::Campos& s) {
  const TelaVenda& t = ctx.tela;
  const std::string cnae = Campo(1, t.Servicos.CNAE);
  if (cnae == "CNAE PRINCIPAL") {
    s.emplace_back("CodigoServ", Txt(Campo(3, t.Servicos.CNAE)));
    const std::string retido = Campo(59, ctx.TextoEmpresa);
    if (retido == "SIM" || retido == "NÃO") s.emplace_back("ISSRetido", retido == "SIM" ? "S" : "N");
  } else if (cnae == "CNAE SECUNDÁRIO") {
    const auto l = sql::Primeira(*ctx.principal, "SELECT CodigoServico, ISSRetidoTomador FROM CadEmpresasCNAESecundario "
                                                 "WHERE CodEmpresa = ? AND CNAE = ?",
                                 {ctx.CodEmpresa, Campo(2, t.Servicos.CNAE)});
    if (l) {
      s.emplace_back("CodigoServ", (*l)[0]);
      const std::string retido = (*l)[1].IsNull() ? "" : text::TrimRight((*l)[1].ToText());
      if (retido == "SIM" || retido == "NÃO") s.emplace_back("ISSRetido", retido == "SIM" ? "S" : "N");
    }
  }
}

// The service invoice's row: RPS or DPS, service code and XML.
void GravaNFSe(ContextoVenda& ctx, const VendaEmCurso& venda, const NotaDaVenda& n, int numero) {
  sql::Campos s = n.mov == "NFSe" ? CamposRPS(ctx) : CamposDPSNacional(ctx);
  CamposServicoCNAE(ctx, s);
  const std::string xml = venda.CaminhoPDFNFe + venda.NumeroDocumentoVenda + "-nfse.xml";
  if (ctx.nfse_nacional.Chave.empty() && ExisteArquivo(xml)) s.emplace_back("XML", LerArquivo(xml));
  sql::GravaLinha(*ctx.principal, "VendasNFSe", {{"NumeroVenda", numero}}, s);
}

// The client's statistics (last, first and largest purchase) from the
// stored header of sale `numero`.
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

bool SituacaoComReceber(const NotaDaVenda& n, std::string_view situacao) {
  return (n.mov == "SAÍDA" || n.nfse) &&
         (situacao == "NF" || situacao == "NFPD" || situacao == "NFC" || situacao == "NFSE");
}

bool ComContaCorrente(const ContextoVenda& ctx, const NotaDaVenda& n) {
  return n.nfse || (ctx.tela.EmissaoNFe.existe && !n.pre_nfe);
}

// The receivables and current-account entries of the installments, and the
// client's statistics, for an invoice of a situation that gets receivables.
void GravaReceberNota(ContextoVenda& ctx, const NotaDaVenda& n, int numero) {
  if (!SituacaoComReceber(n, linhas::SituacaoGravada(*ctx.principal, numero))) return;
  GravarReceberDaNota(ctx, numero, ComContaCorrente(ctx, n));
  EstatisticasCliente(ctx, numero);
}

// The advance-payment NF-e the sale refers to (the work rows go with the
// work lines once the sale is stored).
void GravaAntecipacoes(ContextoVenda& ctx, int numero) {
  sql::ApagaLinhas(*ctx.principal, "VendasNFAntecPagto", {{"NumeroVenda", numero}});
  for (const sql::Linha& l : sql::Consulta(*ctx.local, "SELECT ChaveAcesso FROM VendasNFAntecPagto")) {
    if (ctx.processa_mensagens) ctx.processa_mensagens();
    sql::Executa(*ctx.principal, "INSERT INTO VendasNFAntecPagto (NumeroVenda, ChaveAcesso) VALUES (?, ?)",
                 {numero, l[0]});
  }
}

// The item rows: an NF-e's work lines with their stock, or the NFS-e's one
// service line with its description.
void GravaItensNota(ContextoVenda& ctx, const VendaEmCurso& venda, const NotaDaVenda& n, int numero) {
  db::Connection& c = *ctx.principal;
  if (n.nfe) {
    GravarItensVenda(c, *ctx.local, numero, ItensDaVenda(ctx), OpcoesItens(ctx, venda, false, numero));
    return;
  }
  sql::ApagaLinhas(c, "VendasItens", {{"NumeroVenda", numero}});
  const double total = Numero(ctx.tela.Servicos.ValorTotal, "o valor total da nota");
  sql::Executa(c, "INSERT INTO VendasItens (NumeroVenda, NumeroLanc, Emissao, CodGrupo, CodProduto, Descricao, "
                  "ValorUnitItem, ValorTotalItem) VALUES (?, 1, ?, 'NFSE', 'NFSE', 'NOTA FISCAL DE SERVIÇO', ?, ?)",
               {numero, ctx.hoje, total, total});
  // The memo's lines as typed (only the line breaks go), joined by "|".
  const std::string& memo = ctx.tela.Servicos.Descricao;
  std::vector<std::string> linhas_memo = text::Split(memo, '\n');
  if (!memo.empty() && memo.back() == '\n') linhas_memo.pop_back();
  std::string descricao;
  for (size_t i = 0; i < linhas_memo.size(); ++i) {
    std::string linha = linhas_memo[i];
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    descricao += (i == 0 ? "" : "|") + linha;
  }
  if (!descricao.empty())
    sql::GravaLinha(c, "VendasItensServRec", {{"NumeroVenda", numero}}, {{"Descricao", descricao}});
}

// The number of the NFS-e already issued: its counter comes up to it under
// its lock, never down; a municipal one also moves the RPS counter.
void AvancaContadoresNFSe(ContextoVenda& ctx, const VendaEmCurso& venda, const NotaDaVenda& n) {
  db::Connection& c = *ctx.principal;
  const int numero = static_cast<int>(convert::ParseInteger(venda.NumeroDocumentoVenda, "o número da NFS-e"));
  if (n.mov == "NFSe") {
    AvancarContadorAte(c, ContadorDocumento::NFSe, ctx.CodEmpresa, numero);
    AtualizaComEspera(c, "UPDATE CadEmpresas SET NumeroRPS = COALESCE(NumeroRPS, 0) + 1 WHERE CodEmpresa = ? "
                         "RETURNING NumeroRPS",
                      {ctx.CodEmpresa}, NomeContador("NumeroRPS", ctx.CodEmpresa));
  } else {
    AvancarContadorAte(c, ContadorDocumento::NFSeNacional, ctx.CodEmpresa, numero);
  }
}

}  // namespace

void GravarVendaNFNaTransacao(ContextoVenda& ctx, VendaEmCurso& venda) {
  const NotaDaVenda n = TipoDaNota(ctx, venda);
  const int numero = NumeraNotaDaVenda(ctx, venda, n);
  GravaCabecalhoNota(ctx, venda, n, numero);
  if (n.nfe) GravaDetalhesNFe(ctx, venda, n, numero);
  GravaParcelasNota(ctx, n, numero);
  if (n.nfe) GravaTransporteNFe(ctx, numero);
  if (n.nfse) GravaNFSe(ctx, venda, n, numero);
  GravaReceberNota(ctx, n, numero);
  linhas::Historico(ctx, numero);
  GravaAntecipacoes(ctx, numero);
  GravaItensNota(ctx, venda, n, numero);
  if (n.nfse) AvancaContadoresNFSe(ctx, venda, n);
}

void GravarVendaNF(ContextoVenda& ctx, VendaEmCurso& venda) {
  // A national NFS-e is stored only with the NFS-e its provider confirmed.
  if (ctx.tela.Cliente.Movimento == "NFSe Nacional" && ctx.nfse_padrao_nacional && ctx.nfse_nacional.Chave.empty())
    throw Exception("Confirme a NFS-e autorizada antes de gravar.");
  GravarNasTransacoes(ctx, [&] { GravarVendaNFNaTransacao(ctx, venda); }, &venda);
}

size_t ParcelasComContaCorrenteDaNota(const ContextoVenda& ctx, const VendaEmCurso& venda) {
  const PaginaVencimentos& v = ctx.tela.Vencimentos;
  if (!v.existe || !(v.LancamentoPorBanco || v.LancamentoLivre) || SomaParcelas(v) <= 0) return 0;
  NotaDaVenda n;
  try {
    n = TipoDaNota(ctx, venda);
  } catch (const Exception&) {
    return 0;  // the storing refuses it before any installment
  }
  if (!SituacaoComReceber(n, n.situacao) || !ComContaCorrente(ctx, n)) return 0;
  return v.Parcelas.size();
}

}  // namespace quinvo::vendas
