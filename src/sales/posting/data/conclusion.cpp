#include "sales/posting/data/conclusion.h"

#include "core/audit/audit_log.h"

#include <filesystem>
#include <optional>

#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "sales/common/status_codes.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/document_counters.h"
#include "sales/posting/data/edition_steps.h"
#include "sales/posting/data/pending_postings.h"
#include "sales/posting/data/receivables.h"
#include "sales/posting/data/sale_items_storing.h"
#include "sales/posting/data/sale_rows.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/tax_reform_rows.h"
#include "sales/posting/item_recalculation.h"

// The conclusion of a sale, read top down: ConcluirVendaCom (at the end)
// names the kind of sale; each kind's routine lists its steps in order
// (totals, questions, the storing in one transaction, the documents after
// it, the reset), and GravarVendaNFNaTransacao lists the rows of an invoiced
// sale in the order they are written. The steps are the functions above the
// routine that calls them.

namespace quinvo::vendas {

namespace {

using linhas::Txt;

constexpr std::string_view kCorpoDenegada =
    "Conforme previsto no Ajuste SINIEF 07/05 (inciso II e no §9º da Cláusula Sétima), a denegação de uma NF-e pode "
    "ocorrer por irregularidade fiscal do emitente ou do destinatário.\r\rSão situações da inscrição estadual que "
    "ensejam a denegação de uso da NFe:\r\rI.E. Suspensa;\rI.E. Cancelada;\rI.E. Baixada;\rI.E. Em Processo de "
    "Baixa.\r\rEssa NFe constará no relatório de NF emitidas\r\r";

void Mostra(const AcoesConclusao& a, const std::string& texto) {
  if (a.mensagem) a.mensagem(texto);
}

// Runs an after-step; a failure is reported and the conclusion goes on.
void Protegido(const AcoesConclusao& a, const std::function<void()>& passo, std::string_view o_que) {
  if (!passo) return;
  try {
    passo();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    Mostra(a, "A venda foi gravada, mas houve uma falha " + std::string(o_que) + ":\r\r" + e.what());
  }
}

std::string Campo(int n, const std::string& texto) { return ExtraiCampo(n, "|", texto); }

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

// The deposit or cheque data, asked once per installment that gets a current-account entry.
std::vector<std::string> ColheDadosPagamento(const ContextoVenda& ctx, const AcoesConclusao& a, bool recibo) {
  const auto& v = ctx.tela.Vencimentos;
  std::vector<std::string> dados;
  const PerguntaPagamento p = PerguntaDadosPagamento(v.Faturamento);
  if (p.titulo.empty() || !v.existe) return dados;
  if (!recibo && !(v.LancamentoPorBanco || v.LancamentoLivre)) return dados;
  for (size_t i = 0; i < v.Parcelas.size(); ++i)
    dados.push_back(DadosPagamento(v.Faturamento, a.pergunta_texto ? a.pergunta_texto(p.titulo, p.pergunta) : ""));
  return dados;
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

// The freed numbers, offered when the document to be numbered has no number yet.
std::optional<int> EscolheNumeroLivre(ContextoVenda& ctx, const VendaEmCurso& venda, const AcoesConclusao& a) {
  const TelaVenda& t = ctx.tela;
  if ((!t.Itens.GerarDocumento() && !venda.VendaDePedido) || ExtraiCampo(23, "|", ctx.TextoCustomizacao) == "2" ||
      !a.escolher_numero_livre)
    return std::nullopt;
  if (venda.NumeroVendaEmAberto > 0) {
    const auto h = sql::Primeira(*ctx.principal, "SELECT NumeroPedOS FROM Vendas WHERE NumeroVenda = ?",
                                 {venda.NumeroVendaEmAberto});
    if (h && !(*h)[0].IsNull() && (*h)[0].ToInt64() != 0) return std::nullopt;
  }
  std::vector<int> livres;
  for (const sql::Linha& l : sql::Consulta(*ctx.principal, "SELECT NumeroPedOS FROM NumeroPedOSVendasDisp ORDER BY NumeroPedOS"))
    if (!l[0].IsNull()) livres.push_back(static_cast<int>(l[0].ToInt64()));
  if (livres.empty()) return std::nullopt;
  return a.escolher_numero_livre(livres);
}

// The national NFS-e the DPS page confirmed; none stops the conclusion.
NFSeNacionalConfirmada NotaNacionalConfirmada(const AcoesConclusao& a) {
  const NFSeNacionalConfirmada nota = a.nfse_confirmada ? a.nfse_confirmada() : NFSeNacionalConfirmada{};
  if (nota.Chave.empty()) {
    Mostra(a, "Confirme a NFS-e autorizada através da opção Consultar antes de concluir.");
    Abort();
  }
  return nota;
}

bool EmTransacao(const ContextoVenda& ctx) { return ctx.principal->InTransaction() || ctx.local->InTransaction(); }

// Under the pending record's lock: the stored sale that carries the national
// NFS-e, stored now unless an earlier conclusion already did. 0 when the
// conclusion ends here (what survived was told).
int VendaNacionalSobATrava(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a,
                           const NFSeNacionalConfirmada& nota, const std::string& arquivo) {
  auto gravada = [&] {
    return a.venda_nacional_gravada ? a.venda_nacional_gravada()
                                    : VendaNacionalGravada(*ctx.principal, ctx.CodEmpresa, nota);
  };
  if (EmTransacao(ctx)) {
    Mostra(a, "Existe uma transação em andamento. Aguarde sua finalização e tente concluir novamente.");
    return 0;
  }
  if (const int ja = gravada(); ja != 0) return ja;
  if (a.conferir_lancamento_nacional) a.conferir_lancamento_nacional();
  else ConferirLancamentoNacional(arquivo, ctx.cliente.CodCliente, venda.NumeroVendaEmAberto);
  venda.NumeroDocumentoVenda = nota.NumeroNFSe;
  ctx.nfse_nacional = nota;
  ctx.dados_pagamento = ColheDadosPagamento(ctx, a, false);
  GravarNasTransacoes(ctx, [&] { GravarVendaNFNaTransacao(ctx, venda); }, &venda);
  if (EmTransacao(ctx)) {
    Mostra(a, "A gravação ainda não foi finalizada. A pendência foi mantida. Verifique a situação da venda antes "
              "de concluir novamente.");
    return 0;
  }
  const int n = gravada();
  if (n == 0)
    Mostra(a, "Não foi possível confirmar a gravação da venda.\r\nA NFS-e está autorizada e a pendência foi "
              "mantida.\r\nNão envie novamente a DPS. Tente concluir novamente.");
  return n;
}

// The sale `n` becomes the one in progress and the pending record goes.
void FechaPendenciaNacional(VendaEmCurso& venda, const AcoesConclusao& a, const NFSeNacionalConfirmada& nota,
                            const std::string& arquivo, int n) {
  quinvo::NumeroVendaAtual = n;
  venda.NumeroVendaEmAberto = n;
  venda.NumeroDocumentoVenda = nota.NumeroNFSe;
  std::error_code ec;
  const std::filesystem::path pendencia = paths::Resolve(arquivo);
  if (std::filesystem::exists(pendencia, ec) && !std::filesystem::remove(pendencia, ec))
    Mostra(a, "A venda e a NFS-e foram gravadas, mas não foi possível remover o arquivo de pendência.\r\nVerifique "
              "as permissões da pasta fiscal antes da próxima emissão.");
}

// The national NFS-e is stored under its pending record's lock, once: a
// conclusion repeated after the sale was stored only removes the record.
// False when the conclusion ends here (what survived was told).
bool GravaNFSeNacional(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a) {
  const NFSeNacionalConfirmada nota = NotaNacionalConfirmada(a);
  const std::string arquivo = ArquivoPendenciaDPS(PastaXMLNFe, ctx.CodEmpresa);
  try {
    const std::unique_ptr<TravaPendencia> trava = BloquearPendencia(arquivo);
    const int n = VendaNacionalSobATrava(ctx, venda, a, nota, arquivo);
    if (n != 0) FechaPendenciaNacional(venda, a, nota, arquivo, n);
    return n != 0;
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    Mostra(a, "Não foi possível finalizar a gravação da NFS-e.\r\n\r\n" + std::string(e.what()) +
                  "\r\n\r\nNão envie novamente a DPS. Verifique a situação da venda e tente concluir novamente.");
    return false;
  }
}

// The XML the NF-e issue generated for a pre-invoice is not kept: the sale
// holds it as an open launch and its NF-e is built again when it is issued.
// Only a 44-digit key names a file, so nothing else of the folder can go.
void ApagaXMLPreNFe(const TelaVenda& t, const VendaEmCurso& venda) {
  if (!(t.Cliente.LancamentoNotaFiscal || t.Cliente.ComplementoICMSIPI || t.Itens.GerarNotaFiscal)) return;
  if (LerFinalidadeNFe(t.EmissaoNFe.Finalidade) != FinalidadeNFe::PreNFe) return;
  const std::string& chave = t.EmissaoNFe.ChaveAcesso;
  if (chave.size() != 44 || text::OnlyDigits(chave) != chave || venda.CaminhoPDFNFe.empty()) return;
  std::error_code ec;
  std::filesystem::remove(paths::Resolve(venda.CaminhoPDFNFe + chave + "-nfe.xml"), ec);
}

void Reinicia(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a, bool principal) {
  // The number the document got instead of the one shown, last.
  if (!ctx.aviso_numero.empty()) Mostra(a, "A venda foi gravada.\r\r" + ctx.aviso_numero);
  bool limpo = true;
  // The work of the stored sale goes, and with it the mark of the posting;
  // a failure here leaves the mark, and the next start completes it.
  try {
    Etapa("limpeza");
    LimparTrabalhoDaVendaGravada(*ctx.local, principal, ctx.gravou_nf);
  } catch (const std::exception& e) {
    limpo = !principal;
    Mostra(a, "A venda foi gravada, mas os itens em edição não puderam ser limpos:\r\r" + std::string(e.what()));
  }
  // With the work lines gone the next sale starts new; when they are still
  // there a second CONCLUIR updates the sale just stored.
  if (limpo) {
    venda.NumeroVendaEmAberto = 0;
    venda.LancamentoCarregado = 0;
    venda.NumeroVendaSelecionada = 0;
    venda.SituacaoLancamentoAberto.clear();
    venda.NumeroNFeReservado = 0;
    venda.NFeEnviada = false;
  }
  venda.PaginaVenda = 0;
  if (principal) venda.StatusRetornoNFe = -1;
  Protegido(a, a.reiniciar_assistente, "ao reiniciar o lançamento");
}

// ---- The steps of the conclusion ----

// The edition "JX" concludes no sale without a launched product.
void ExigeProdutoLancado(const ContextoVenda& ctx, const AcoesConclusao& a, const std::string& edicao) {
  if (edicao != "JX" || !LerItensTMP(*ctx.local).empty()) return;
  Mostra(a, "É necessário lançar um (1) produto!");
  Abort();
}

// The total of a quote, order or voucher.
void TotaisDoDocumento(const ContextoVenda& ctx, VendaEmCurso& venda, const std::string& edicao) {
  const double desconto = NumeroTexto(ctx.tela.DetalhesDocumento.TotalDesconto);
  venda.Totais.TotalDescontoItensVenda = desconto;
  venda.TotalGeralVenda = edicao == "JX" ? venda.Totais.TotalProdutosVenda + venda.Totais.TotalIPIVenda +
                                               venda.TotalICMSSTVenda
                                         : NumeroTexto(ctx.tela.DetalhesDocumento.ValorFrete) +
                                               venda.Totais.TotalProdutosVenda + venda.Totais.TotalIPIVenda +
                                               venda.TotalICMSSTVenda - desconto;
}

// The invoice totals: recomputed for a final consumer; for an invoice alone
// the stored total is the invoice total of the recalculation, never one left
// over from an earlier sale (or 0).
void TotaisDaNota(const ContextoVenda& ctx, VendaEmCurso& venda) {
  const TelaVenda& t = ctx.tela;
  const auto& k = t.CalculoNFe;
  if (k.existe && k.ConsumidorFinal) {
    const double frete = NumeroTexto(k.ValorFrete);
    const auto aliquota = convert::TryParseFloat(venda.AliquotaICMSVenda);
    venda.BaseICMSVenda = frete + venda.Totais.TotalProdutosVenda + venda.Totais.TotalIPIVenda;
    venda.Totais.TotalICMSVenda = (aliquota ? *aliquota : 18) * venda.BaseICMSVenda / 100;
    venda.ValorFaturarVenda = frete + venda.Totais.TotalProdutosVenda + NumeroTexto(k.Despesas) +
                              NumeroTexto(k.ValorIPI) - venda.TotalItensDesonerados;
    venda.Totais.TotalProdutosVenda += frete;
    venda.TotalGeralVenda = NumeroTexto(k.Despesas) + venda.Totais.TotalProdutosVenda +
                            venda.Totais.TotalIPIVenda - NumeroTexto(k.Descontos);
  } else if (!t.Itens.GerarDocumento()) {
    venda.TotalGeralVenda = venda.Totais.TotalNotaVenda;
  }
}

// The nature of operation of the invoice: the one of the CFOP of the largest
// line (the first line when none matches the largest value). A CFOP without
// one stops the conclusion.
void NaturezaDaMaiorLinha(ContextoVenda& ctx, const VendaEmCurso& venda, const AcoesConclusao& a) {
  const TelaVenda& t = ctx.tela;
  const auto itens = LerItensTMP(*ctx.local);
  const ItemVendaTMP* maior = nullptr;
  for (const ItemVendaTMP& i : itens)
    if (i.ValorTotalItem == venda.Totais.MaiorValorItemVenda) {
      maior = &i;
      break;
    }
  if (!maior && !itens.empty()) maior = &itens.front();
  const std::string tipo = TipoOperacaoCFOP(t.Cliente.Movimento, ctx.cliente.UF_NF, Campo(8, ctx.TextoEmpresa));
  if (!maior) return;
  const auto natureza = linhas::Natureza(*ctx.principal, tipo, maior->CFOP);
  if (!natureza) {
    Mostra(a, "Existe(m) erro(s) na CFOP lançada no produto!");
    Abort();
  }
  ctx.natureza = *natureza;
}

// The totals of the work lines into the sale, then the document's and the
// invoice's.
void CalculaTotais(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a, const std::string& edicao) {
  if (a.recalcular) a.recalcular();
  if (ctx.tela.Itens.GerarDocumento()) TotaisDoDocumento(ctx, venda, edicao);
  if (ctx.tela.Itens.GerarNotaFiscal) {
    TotaisDaNota(ctx, venda);
    NaturezaDaMaiorLinha(ctx, venda, a);
  }
}

// What a sale with items asked and read before anything is stored.
struct Preparo {
  std::optional<int> numero_livre;
  std::vector<ItemVendaTMP> itens_antes;
  bool entrada = false;
  std::string vendedor_detalhes;
  std::optional<VendedorCliente> vendedor;
  bool quelvix = false;
  std::optional<FinalidadeNFe> finalidade;
  int status = 0;
  bool denegada = false;
};

// The seller who earns the commission when the order details name none
// (sales setting 19 "Sim"), chosen among the client's.
std::optional<VendedorCliente> VendedorDaComissao(const ContextoVenda& ctx, const AcoesConclusao& a,
                                                  const Preparo& p) {
  if (p.entrada || !p.vendedor_detalhes.empty() || VendaSemComissao(p.itens_antes) ||
      Campo(19, ctx.TextoCustomizacao) != "Sim" || !a.escolher_vendedor)
    return std::nullopt;
  const auto lista = VendedoresDoCliente(*ctx.principal, ctx.cliente.CodCliente);
  if (const auto i = a.escolher_vendedor(lista); i && *i < lista.size()) return lista[*i];
  return std::nullopt;
}

// The questions before the transaction (payment data, a freed number, the
// seller), the Quelvix tables made ready, and what the storing goes by.
Preparo PreparaGravacao(ContextoVenda& ctx, const VendaEmCurso& venda, const AcoesConclusao& a,
                        const std::string& edicao) {
  const TelaVenda& t = ctx.tela;
  Preparo p;
  ctx.dados_pagamento = ColheDadosPagamento(ctx, a, false);
  p.numero_livre = EscolheNumeroLivre(ctx, venda, a);
  p.itens_antes = LerItensTMP(*ctx.local);
  p.entrada = t.Cliente.Movimento == "ENTRADA";
  p.vendedor_detalhes = VendedorDosDetalhes(*ctx.principal, p.itens_antes, t.DetalhesDocumento.Vendedor);
  p.vendedor = VendedorDaComissao(ctx, a, p);
  p.quelvix = edicao == "Quelvix" && !p.entrada;
  if (p.quelvix && a.preparar_quelvix) a.preparar_quelvix();
  p.finalidade = LerFinalidadeNFe(t.EmissaoNFe.Finalidade);
  p.status = venda.StatusRetornoNFe;
  p.denegada = t.Itens.GerarNotaFiscal && (p.status == 110 || p.status == 301 || p.status == 302);
  return p;
}

// The seller's commission, or for returned goods the removal of the returned
// sale's.
void GravaComissao(ContextoVenda& ctx, const Preparo& p, const std::vector<ItemVendaTMP>& itens) {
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
void GravaVendaComItensNaTransacao(ContextoVenda& ctx, VendaEmCurso& venda, const Preparo& p) {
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

// The storing of a sale with items; after a failure the wizard is set for a
// retry (and a document shows its error window) before the error goes on.
void GravaVendaComItens(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a, const Preparo& p) {
  ctx.itens_da_venda = true;
  try {
    GravarNasTransacoes(ctx, [&] { GravaVendaComItensNaTransacao(ctx, venda, p); }, &venda);
  } catch (const Exception&) {
    Protegido(a, a.apos_falha_gravar, "ao preparar uma nova tentativa");
    if (ctx.tela.Itens.GerarDocumento()) Protegido(a, a.erro_gravar_documento, "ao mostrar o aviso de falha");
    throw;
  }
}

// The warning of a denied or refused NF-e; a voucher's coupon lines go.
void AvisaNFeDenegada(const ContextoVenda& ctx, const AcoesConclusao& a, const Preparo& p) {
  if (!p.denegada) return;
  if (a.aviso) a.aviso(AvisoNFeDenegada(p.status));
  if (!ctx.tela.Itens.GerarVale) return;
  try {
    for (const ItemVendaTMP& i : LerItensTMP(*ctx.local))
      sql::Executa(*ctx.local, "DELETE FROM VendasItensVLCupom WHERE NumeroLanc = ?", {i.NumeroLanc});
  } catch (const std::exception& e) {
    Mostra(a, e.what());
  }
}

// The prints of the stored sale, each guarded: the edition "JX" service
// order, the quote/order/voucher, the DANFE of an authorised NF-e.
void ImprimeDocumentos(const ContextoVenda& ctx, const AcoesConclusao& a, const Preparo& p,
                       const std::string& edicao) {
  const TelaVenda& t = ctx.tela;
  if (edicao == "JX" && a.confirmar && a.imprimir_rotina)
    Protegido(a, [&] { ImprimirDocumentosJX(p.itens_antes, t.Itens.GerarNotaFiscal, a.confirmar, a.imprimir_rotina); },
              "ao imprimir a ordem de serviço");
  Protegido(a, a.finalizar_documento, "ao finalizar o documento");
  if (p.status == 100 && t.Itens.GerarNotaFiscal && !t.EmissaoNFe.Protocolo.empty())
    Protegido(a, a.imprimir_danfe, "ao imprimir a DANFE ou enviar o e-mail");
}

// NF-e, quote, order or voucher.
void ConcluiVendaComItens(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a,
                          const std::string& edicao) {
  CalculaTotais(ctx, venda, a, edicao);
  const Preparo p = PreparaGravacao(ctx, venda, a, edicao);
  GravaVendaComItens(ctx, venda, a, p);
  // A second CONCLUIR of the same work lines updates this sale.
  venda.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
  AvisaNFeDenegada(ctx, a, p);
  ImprimeDocumentos(ctx, a, p, edicao);
  ApagaXMLPreNFe(ctx.tela, venda);
  Reinicia(ctx, venda, a, true);
  Protegido(a, a.limpar_temporarios, "ao limpar os arquivos temporários");
}

// The municipal NFS-e (or one whose component works without the national
// standard), stored at once.
void GravaNFSeMunicipal(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a) {
  ctx.dados_pagamento = ColheDadosPagamento(ctx, a, false);
  GravarNasTransacoes(ctx, [&] { GravarVendaNFNaTransacao(ctx, venda); }, &venda);
  venda.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
}

// The DANFSe print, PDF and mail of the stored NFS-e.
void ImprimeNFSe(const ContextoVenda& ctx, const VendaEmCurso& venda, const AcoesConclusao& a, bool nacional) {
  if (!a.imprimir_enviar_nfse) return;
  NFSeConcluida n;
  n.Movimento = ctx.tela.Cliente.Movimento;
  n.nacional = nacional;
  n.NumeroDocumento = venda.NumeroDocumentoVenda;
  n.Cliente = ctx.cliente.Nome;
  if (nacional && a.nfse_confirmada) n.ArquivoXML = a.nfse_confirmada().ArquivoXML;
  n.PastaMunicipal = PastaNFSeMunicipal(PastaXMLNFe, ctx.CodEmpresa);
  n.PastaNacional = PastaNFSeNacional(PastaXMLNFe, ctx.CodEmpresa);
  Protegido(a, [&] { a.imprimir_enviar_nfse(n); }, "ao imprimir a NFS-e ou enviar o e-mail");
}

// NFS-e. A national NFS-e is stored only once a query confirmed it, under the
// protocol of its pending record.
void ConcluiNFSe(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a) {
  const bool nacional =
      ctx.tela.Cliente.Movimento == "NFSe Nacional" && a.nfse_padrao_nacional && a.nfse_padrao_nacional();
  if (nacional) {
    if (!GravaNFSeNacional(ctx, venda, a)) return;
  } else {
    GravaNFSeMunicipal(ctx, venda, a);
  }
  ImprimeNFSe(ctx, venda, a, nacional);
  Reinicia(ctx, venda, a, false);
}

// A receipt with the receivables of its installments.
void ConcluiRecibo(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a) {
  ctx.dados_pagamento = ColheDadosPagamento(ctx, a, true);
  GravarNasTransacoes(ctx, [&] {
    GravarVendaDocumentoNaTransacao(ctx, venda);
    if (venda.QtdeParcelas > 0) GravarParcelasRecibo(ctx, venda);
  }, &venda);
  venda.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
  Protegido(a, a.imprimir_recibo, "ao imprimir o recibo ou enviar o e-mail");
  Reinicia(ctx, venda, a, false);
}

}  // namespace

std::string AvisoNFeDenegada(int status) {
  switch (status) {
    case 110: return "NFe DENEGADA\r\r" + std::string(kCorpoDenegada) + "Contate seu cliente ou sua contabilidade!";
    case 301: return "IRREGULARIDADE FISCAL DO EMITENTE\r\r" + std::string(kCorpoDenegada) + "Contate sua contabilidade!";
    case 302: return "IRREGULARIDADE FISCAL DO DESTINATÁRIO\r\r" + std::string(kCorpoDenegada) + "Contate seu cliente!";
    default: return {};
  }
}

std::string TipoOperacaoCFOP(std::string_view movimento, std::string_view uf_cliente, std::string_view uf_empresa) {
  if (uf_cliente == "EX") return "EX";
  if (movimento == "SAÍDA") return uf_cliente == uf_empresa ? "SDE" : "SFE";
  if (movimento == "ENTRADA") return "E";
  return {};
}

void ApagaXMLsAuxiliares(const std::string& pasta) {
  TStrings nomes;
  ListaArquivosXML(paths::Resolve(pasta), false, nomes);
  for (int i = 0; i < nomes.Count(); ++i) {
    if (ui::Application) ui::Application->ProcessMessages();
    NomeArquivoXML = nomes[i];
    CaminhoArquivoXML = pasta + nomes[i];
    ApagaXMLAuxiliar();
  }
}

void LimparItensTMP(db::Connection& local) {
  sql::Executa(local, "DELETE FROM VendasItensTMP");
  sql::Executa(local, "DELETE FROM VendasItensVLCupom");
}

void LigaPaginaNFSeNacional(AcoesConclusao& a, const SlotsVenda& s) {
  if (s.NFSeNacionalConfirmadaPagina) a.nfse_confirmada = s.NFSeNacionalConfirmadaPagina;
  if (s.ConferirLancamentoNacional) a.conferir_lancamento_nacional = s.ConferirLancamentoNacional;
  if (s.VendaNacionalGravada) a.venda_nacional_gravada = s.VendaNacionalGravada;
}

void ConcluirVendaCom(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a) {
  venda.RetornoDialogo = 0;
  const std::string edicao = Campo(1, ctx.TextoCustomizacao);
  ExigeProdutoLancado(ctx, a, edicao);
  if (ctx.tela.Cliente.LancamentoRecibo) ConcluiRecibo(ctx, venda, a);
  else if (ctx.tela.Cliente.MovimentoNFSe()) ConcluiNFSe(ctx, venda, a);
  else ConcluiVendaComItens(ctx, venda, a, edicao);
}

namespace {

// ---- The steps of the invoiced sale's storing ----

using linhas::Numero;
using linhas::DataPreenchida;
using linhas::ExisteArquivo;
using linhas::LerArquivo;
using linhas::SomaParcelas;
using linhas::FormaPagto;
using linhas::EstatisticasCliente;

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

// The installments and the payment form of an outgoing NF-e or an NFS-e.
void GravaParcelasNota(ContextoVenda& ctx, const NotaDaVenda& n, int numero) {
  db::Connection& c = *ctx.principal;
  const PaginaVencimentos& v = ctx.tela.Vencimentos;
  if (!((n.mov == "SAÍDA" || n.nfse) && v.existe)) return;
  sql::ApagaLinhas(c, "VendasFatura", {{"NumeroVenda", numero}});
  if (SomaParcelas(v) > 0) {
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
  if (!t.NFSe.Tributacao.empty()) s.emplace_back("TributacaoRPS", t.NFSe.Tributacao.substr(0, 1));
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
  sql::Campos s = {{"NumeroDPSNacional", numero_dps},
                   {"ProtocoloNacional", Txt(t.NFSeNacional.Lote)},
                   {"CodVerificacaoNacional",
                    Txt(nota.CodigoVerificacao.empty() ? t.NFSeNacional.Protocolo : nota.CodigoVerificacao)},
                   {"ChaveAcessoNacional", Txt(nota.Chave.empty() ? t.NFSeNacional.CodVerificacao : nota.Chave)}};
  if (!nota.XML.empty()) s.emplace_back("XML", nota.XML);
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
  if (ctx.nfse_nacional.XML.empty() && ExisteArquivo(xml)) s.emplace_back("XML", LerArquivo(xml));
  sql::GravaLinha(*ctx.principal, "VendasNFSe", {{"NumeroVenda", numero}}, s);
}

// The receivables and current-account entries of the installments, and the
// client's statistics, for an invoice of a situation that gets receivables.
void GravaReceberNota(ContextoVenda& ctx, const NotaDaVenda& n, int numero) {
  db::Connection& c = *ctx.principal;
  const PaginaVencimentos& v = ctx.tela.Vencimentos;
  const std::string gravada = linhas::SituacaoGravada(c, numero);
  if (!((n.mov == "SAÍDA" || n.nfse) && (gravada == "NF" || gravada == "NFPD" || gravada == "NFC" || gravada == "NFSE")))
    return;
  if (v.existe && SomaParcelas(v) > 0) {
    const ContextoFaturamento f = linhas::ContextoParcelas(ctx, numero);
    const std::string vencto_boletos = ExtraiCampo(5, "|", ctx.TextoCustomizacao);
    for (size_t i = 0; i < v.Parcelas.size(); ++i) {
      const ParcelaGrade& g = v.Parcelas[i];
      const ParcelaAtual p{g.Numero, DataCreditoParcela(g.Vencimento, vencto_boletos), g.Valor};
      GravarFaturamento(c, f, p);
      if ((v.LancamentoPorBanco || v.LancamentoLivre) && (n.nfse || (ctx.tela.EmissaoNFe.existe && !n.pre_nfe)))
        LancarContaCorrente(c, f, p, linhas::DadosPagamentoDa(ctx, i));
    }
  }
  EstatisticasCliente(ctx, numero);
}

// The advance-payment NF-e the sale refers to (the work rows go with the
// work lines once the sale is stored).
void GravaAntecipacoes(ContextoVenda& ctx, int numero) {
  sql::ApagaLinhas(*ctx.principal, "VendasNFAntecPagto", {{"NumeroVenda", numero}});
  for (const sql::Linha& l : sql::Consulta(*ctx.local, "SELECT ChaveAcesso FROM VendasNFAntecPagto"))
    sql::Executa(*ctx.principal, "INSERT INTO VendasNFAntecPagto (NumeroVenda, ChaveAcesso) VALUES (?, ?)",
                 {numero, l[0]});
}

// The item rows: an NF-e's work lines with their stock, or the NFS-e's one
// service line with its description.
void GravaItensNota(ContextoVenda& ctx, const VendaEmCurso& venda, const NotaDaVenda& n, int numero) {
  db::Connection& c = *ctx.principal;
  if (n.nfe) {
    GravarItensVenda(c, *ctx.local, numero, linhas::ItensDaVenda(ctx), linhas::OpcoesItens(ctx, venda, false, numero));
    return;
  }
  sql::ApagaLinhas(c, "VendasItens", {{"NumeroVenda", numero}});
  const double total = NumeroTexto(ctx.tela.Servicos.ValorTotal);
  sql::Executa(c, "INSERT INTO VendasItens (NumeroVenda, NumeroLanc, Emissao, CodGrupo, CodProduto, Descricao, "
                  "ValorUnitItem, ValorTotalItem) VALUES (?, 1, ?, 'NFSE', 'NFSE', 'NOTA FISCAL DE SERVIÇO', ?, ?)",
               {numero, ctx.hoje, total, total});
  std::string descricao;
  for (const std::string& linha : text::Split(ctx.tela.Servicos.Descricao, '\n'))
    descricao += (descricao.empty() ? "" : "|") + text::TrimRight(linha);
  if (!descricao.empty())
    sql::GravaLinha(c, "VendasItensServRec", {{"NumeroVenda", numero}}, {{"Descricao", sql::Primeiros(descricao, 2000)}});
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
  Etapa("cabecalho");
  if (n.nfe) GravaDetalhesNFe(ctx, venda, n, numero);
  Etapa("detalhes");
  GravaParcelasNota(ctx, n, numero);
  if (n.nfe) GravaTransporteNFe(ctx, numero);
  if (n.nfse) GravaNFSe(ctx, venda, n, numero);
  Etapa("parcelas");
  GravaReceberNota(ctx, n, numero);
  Etapa("receber");
  linhas::Historico(ctx, numero);
  Etapa("historico");
  GravaAntecipacoes(ctx, numero);
  GravaItensNota(ctx, venda, n, numero);
  if (n.nfe) Etapa("itens");
  if (n.nfse) AvancaContadoresNFSe(ctx, venda, n);
}

void GravarVendaNF(ContextoVenda& ctx, VendaEmCurso& venda) {
  GravarNasTransacoes(ctx, [&] { GravarVendaNFNaTransacao(ctx, venda); }, &venda);
}

}  // namespace quinvo::vendas
