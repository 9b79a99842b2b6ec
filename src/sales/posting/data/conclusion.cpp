#include "sales/posting/data/conclusion.h"

#include <algorithm>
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
#include "platform/base/text.h"
#include "sales/common/status_codes.h"
#include "sales/posting/data/edition_steps.h"
#include "sales/posting/data/pending_postings.h"
#include "sales/posting/data/receivables.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/item_recalculation.h"

// The conclusion of a sale, read top down: ConcluirVendaCom names the kind
// of sale, and each kind's routine lists its steps in the order they run
// (totals, questions, the storing in one transaction, the documents after
// it, the reset). The steps follow their routine in that order, each with
// its helpers just above it; the storing itself, row by row, is
// sale_storing.cpp's.

namespace quinvo::vendas {

namespace {

void Mostra(const AcoesConclusao& a, const std::string& texto) {
  if (a.mensagem) a.mensagem(texto);
}

// Runs a step after the storing; its failure ends the conclusion there and
// goes on to the caller (a second CONCLUIR updates the sale just stored).
void Passo(const std::function<void()>& passo) {
  if (passo) passo();
}

std::string Campo(int n, const std::string& texto) { return ExtraiCampo(n, "|", texto); }

// Runs a step of a failed storing: the storing's own error follows it, so a
// failure here does not take its place.
void SemEncobrir(const std::function<void()>& passo) {
  if (!passo) return;
  try {
    passo();
  } catch (const std::exception&) {
  }
}

// A storing that failed leaves the wizard set for a retry before its error goes on.
void GravaComNovaTentativa(const AcoesConclusao& a, const std::function<void()>& gravar) {
  try {
    gravar();
  } catch (const Exception&) {
    SemEncobrir(a.apos_falha_gravar);
    throw;
  }
}

// The steps, in the order a conclusion runs them.
void ExigeProdutoLancado(const ContextoVenda& ctx, const AcoesConclusao& a, const std::string& edicao);
std::vector<std::string> ColheDadosPagamento(const ContextoVenda& ctx, const VendaEmCurso& venda,
                                             const AcoesConclusao& a, size_t parcelas, bool nota);
size_t ParcelasDoRecibo(const ContextoVenda& ctx, const VendaEmCurso& venda);
// A receipt.
void ConcluiRecibo(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a);
// An NFS-e.
void ConcluiNFSe(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a);
bool GravaNFSeNacional(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a);
void GravaNFSeMunicipal(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a);
void ImprimeNFSe(const ContextoVenda& ctx, const VendaEmCurso& venda, const AcoesConclusao& a, bool nacional);
// An NF-e, quote, order or voucher.
void ConcluiVendaComItens(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a,
                          const std::string& edicao);
void CalculaTotais(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a, const std::string& edicao);
PreparoGravacao PreparaGravacao(ContextoVenda& ctx, const VendaEmCurso& venda, const AcoesConclusao& a,
                                const std::string& edicao);
void GravaVendaComItens(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a, const PreparoGravacao& p);
void AvisaNFeDenegada(const ContextoVenda& ctx, const AcoesConclusao& a, const PreparoGravacao& p);
void ImprimeDocumentos(const ContextoVenda& ctx, const AcoesConclusao& a, const PreparoGravacao& p,
                       const std::string& edicao);
// Every kind ends with the reset.
void Reinicia(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a, bool principal, bool nfse = false);

}  // namespace

void ConcluirVendaCom(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a) {
  RetornoDialogo = 0;
  const std::string edicao = Campo(1, ctx.TextoCustomizacao);
  ExigeProdutoLancado(ctx, a, edicao);
  if (ctx.tela.Cliente.LancamentoRecibo) ConcluiRecibo(ctx, venda, a);
  else if (ctx.tela.Cliente.MovimentoNFSe()) ConcluiNFSe(ctx, venda, a);
  else ConcluiVendaComItens(ctx, venda, a, edicao);
}

namespace {

// The edition "JX" concludes no sale without a launched product.
void ExigeProdutoLancado(const ContextoVenda& ctx, const AcoesConclusao& a, const std::string& edicao) {
  if (edicao != "JX" || !LerItensTMP(*ctx.local).empty()) return;
  Mostra(a, "É necessário lançar um (1) produto!");
  Abort();
}

// The deposit or cheque data, asked for each of the first `parcelas`
// installments the storing gives a current-account entry: one whose entry
// is already stored (concluded again) is written no entry, so nothing is
// asked for it.
std::vector<std::string> ColheDadosPagamento(const ContextoVenda& ctx, const VendaEmCurso& venda,
                                             const AcoesConclusao& a, size_t parcelas, bool nota) {
  const auto& v = ctx.tela.Vencimentos;
  std::vector<std::string> dados;
  const PerguntaPagamento p = PerguntaDadosPagamento(v.Faturamento);
  if (p.titulo.empty() || !v.existe) return dados;
  for (size_t i = 0; i < parcelas; ++i) {
    if (ParcelaComContaCorrente(ctx, venda, i, nota)) {
      dados.emplace_back();
      continue;
    }
    dados.push_back(DadosPagamento(v.Faturamento, a.pergunta_texto ? a.pergunta_texto(p.titulo, p.pergunta) : ""));
  }
  return dados;
}

// A receipt's installments: grid rows 1 to QtdeParcelas, each with its entry.
size_t ParcelasDoRecibo(const ContextoVenda& ctx, const VendaEmCurso& venda) {
  const auto& parcelas = ctx.tela.Vencimentos.Parcelas;
  return std::min<size_t>(parcelas.size(), static_cast<size_t>(std::max(venda.QtdeParcelas, 0)));
}

// ---- A receipt ----

// A receipt with the receivables of its installments.
void ConcluiRecibo(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a) {
  ctx.dados_pagamento = ColheDadosPagamento(ctx, venda, a, ParcelasDoRecibo(ctx, venda), false);
  OrigemChamada = "V1";
  GravaComNovaTentativa(a, [&] { GravarRecibo(ctx, venda); });
  venda.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
  Passo(a.imprimir_recibo);
  Reinicia(ctx, venda, a, false);
}

// ---- An NFS-e ----

// NFS-e. A national NFS-e is stored only once a query confirmed it, under the
// protocol of its pending record.
void ConcluiNFSe(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a) {
  OrigemChamada = "V1";
  const bool nacional =
      ctx.tela.Cliente.Movimento == "NFSe Nacional" && a.nfse_padrao_nacional && a.nfse_padrao_nacional();
  ctx.nfse_padrao_nacional = nacional;
  if (nacional) {
    if (!GravaNFSeNacional(ctx, venda, a)) return;
  } else {
    GravaNFSeMunicipal(ctx, venda, a);
  }
  ImprimeNFSe(ctx, venda, a, nacional);
  Reinicia(ctx, venda, a, false, true);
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
  ctx.dados_pagamento = ColheDadosPagamento(ctx, venda, a, ParcelasComContaCorrenteDaNota(ctx, venda), true);
  GravaComNovaTentativa(a, [&] { GravarVendaNF(ctx, venda); });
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

// The municipal NFS-e (or one whose component works without the national
// standard), stored at once.
void GravaNFSeMunicipal(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a) {
  ctx.dados_pagamento = ColheDadosPagamento(ctx, venda, a, ParcelasComContaCorrenteDaNota(ctx, venda), true);
  GravaComNovaTentativa(a, [&] { GravarVendaNF(ctx, venda); });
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
  // Print, PDF and mail report their own failures; a failure past them (the
  // company read again) ends the conclusion before the reset.
  Passo([&] { a.imprimir_enviar_nfse(n); });
}

// ---- An NF-e, quote, order or voucher ----

// NF-e, quote, order or voucher.
void ConcluiVendaComItens(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a,
                          const std::string& edicao) {
  CalculaTotais(ctx, venda, a, edicao);
  const PreparoGravacao p = PreparaGravacao(ctx, venda, a, edicao);
  GravaVendaComItens(ctx, venda, a, p);
  // A second CONCLUIR of the same work lines updates this sale.
  venda.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
  ImprimeDocumentos(ctx, a, p, edicao);
  // The warning of a denied NF-e comes after the finishing and the prints.
  AvisaNFeDenegada(ctx, a, p);
  ApagaXMLPreNFe(ctx.tela, venda);
  Reinicia(ctx, venda, a, true);
  Passo(a.limpar_temporarios);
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

// The nature of operation of a CFOP for an operation type, when registered.
std::optional<NaturezaOperacaoVenda> Natureza(db::Connection& c, const std::string& tipo, const std::string& cfop) {
  const auto l = sql::Primeira(c, "SELECT FIRST 1 NatOperacao, CodFiscalOP FROM NatOperacao WHERE TipoOperacao = ? "
                                  "AND CodFiscalOP = ? ORDER BY CodFiscalOP",
                               {tipo, cfop});
  if (!l) return std::nullopt;
  return NaturezaOperacaoVenda{(*l)[0].IsNull() ? "" : text::TrimRight((*l)[0].ToText()),
                               (*l)[1].IsNull() ? "" : text::TrimRight((*l)[1].ToText())};
}

}  // namespace

std::string TipoOperacaoCFOP(std::string_view movimento, std::string_view uf_cliente, std::string_view uf_empresa) {
  if (uf_cliente == "EX") return "EX";
  if (movimento == "SAÍDA") return uf_cliente == uf_empresa ? "SDE" : "SFE";
  if (movimento == "ENTRADA") return "E";
  return {};
}

namespace {

// The nature of operation of the invoice: the one of the CFOP of the largest
// line (the first line when none matches the largest value). A CFOP without
// one, or no line at all, stops the conclusion.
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
  const auto natureza = maior ? Natureza(*ctx.principal, tipo, maior->CFOP) : std::nullopt;
  if (!natureza) {
    Mostra(a, "Existe(m) erro(s) na CFOP lançada no produto!");
    Abort();
  }
  ctx.natureza = *natureza;
}

// The totals of the work lines into the sale, then the document's and the
// invoice's.
void CalculaTotais(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a, const std::string& edicao) {
  OrigemChamada = "VLP";
  if (a.recalcular) a.recalcular();
  if (ctx.tela.Itens.GerarDocumento()) TotaisDoDocumento(ctx, venda, edicao);
  OrigemChamada = "V1";
  if (ctx.tela.Itens.GerarNotaFiscal) {
    TotaisDaNota(ctx, venda);
    NaturezaDaMaiorLinha(ctx, venda, a);
  }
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

// The questions before the transaction (payment data, a freed number, the
// seller), the Quelvix tables made ready, and what the storing goes by.
PreparoGravacao PreparaGravacao(ContextoVenda& ctx, const VendaEmCurso& venda, const AcoesConclusao& a,
                        const std::string& edicao) {
  const TelaVenda& t = ctx.tela;
  PreparoGravacao p;
  // Only the invoice's installments get current-account entries.
  ctx.dados_pagamento =
      ColheDadosPagamento(ctx, venda, a, t.Itens.GerarNotaFiscal ? ParcelasComContaCorrenteDaNota(ctx, venda) : 0, true);
  p.numero_livre = EscolheNumeroLivre(ctx, venda, a);
  p.itens_antes = LerItensTMP(*ctx.local);
  p.entrada = t.Cliente.Movimento == "ENTRADA";
  EscolherVendedorDaComissao(ctx, p, a.escolher_vendedor);
  p.quelvix = edicao == "Quelvix" && !p.entrada;
  if (p.quelvix && a.preparar_quelvix) a.preparar_quelvix();
  p.finalidade = LerFinalidadeNFe(t.EmissaoNFe.Finalidade);
  p.status = venda.StatusRetornoNFe;
  p.denegada = t.Itens.GerarNotaFiscal && (p.status == 110 || p.status == 301 || p.status == 302);
  return p;
}

// The storing of a sale with items; after a failure the wizard is set for a
// retry (and a document shows its error window) before the error goes on.
void GravaVendaComItens(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a, const PreparoGravacao& p) {
  ctx.itens_da_venda = true;
  try {
    GravaComNovaTentativa(a, [&] { GravarVendaComItens(ctx, venda, p); });
  } catch (const Exception&) {
    if (ctx.tela.Itens.GerarDocumento()) SemEncobrir(a.erro_gravar_documento);
    throw;
  }
}

// The text of the three warnings of a denied or refused NF-e.
constexpr std::string_view kCorpoDenegada =
    "Conforme previsto no Ajuste SINIEF 07/05 (inciso II e no §9º da Cláusula Sétima), a denegação de uma NF-e pode "
    "ocorrer por irregularidade fiscal do emitente ou do destinatário.\r\rSão situações da inscrição estadual que "
    "ensejam a denegação de uso da NFe:\r\rI.E. Suspensa;\rI.E. Cancelada;\rI.E. Baixada;\rI.E. Em Processo de "
    "Baixa.\r\rEssa NFe constará no relatório de NF emitidas\r\r";

}  // namespace

std::string AvisoNFeDenegada(int status) {
  switch (status) {
    case 110: return "NFe DENEGADA\r\r" + std::string(kCorpoDenegada) + "Contate seu cliente ou sua contabilidade!";
    case 301: return "IRREGULARIDADE FISCAL DO EMITENTE\r\r" + std::string(kCorpoDenegada) + "Contate sua contabilidade!";
    case 302: return "IRREGULARIDADE FISCAL DO DESTINATÁRIO\r\r" + std::string(kCorpoDenegada) + "Contate seu cliente!";
    default: return {};
  }
}

namespace {

// The warning of a denied or refused NF-e; a voucher's coupon lines go.
void AvisaNFeDenegada(const ContextoVenda& ctx, const AcoesConclusao& a, const PreparoGravacao& p) {
  if (!p.denegada) return;
  if (a.aviso) a.aviso(AvisoNFeDenegada(p.status));
  if (!ctx.tela.Itens.GerarVale) return;
  // A failure deleting a coupon row ends the conclusion here.
  for (const ItemVendaTMP& i : LerItensTMP(*ctx.local))
    sql::Executa(*ctx.local, "DELETE FROM VendasItensVLCupom WHERE NumeroLanc = ?", {i.NumeroLanc});
}

// The prints of the stored sale: the edition "JX" service order, the
// quote/order/voucher, the DANFE of an authorised NF-e.
void ImprimeDocumentos(const ContextoVenda& ctx, const AcoesConclusao& a, const PreparoGravacao& p,
                       const std::string& edicao) {
  const TelaVenda& t = ctx.tela;
  if (edicao == "JX" && a.confirmar && a.imprimir_rotina)
    ImprimirDocumentosJX(p.itens_antes, t.Itens.GerarNotaFiscal, a.confirmar, a.imprimir_rotina);
  Passo(a.finalizar_documento);
  if (p.status == 100 && t.Itens.GerarNotaFiscal && !t.EmissaoNFe.Protocolo.empty()) {
    OrigemChamada = "NFe";
    Passo(a.imprimir_danfe);
  }
}


// ---- The end of every conclusion ----

// The wizard after a stored sale: the number warning, the work lines
// emptied, the wizard back on page 0. After an NFS-e the client page keeps
// its movement and launch type.
void Reinicia(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a, bool principal, bool nfse) {
  // The number the document got instead of the one shown, last.
  if (!ctx.aviso_numero.empty()) Mostra(a, "A venda foi gravada.\r\r" + ctx.aviso_numero);
  // The client page first (movement "SAÍDA", no launch type); the NFS-e
  // branch keeps it.
  if (!nfse) Passo(a.reiniciar_pagina_cliente);
  // The work of the stored sale goes, and with it the mark of the posting.
  // A failure here reaches the caller and the rest of the wizard stays as it
  // is: the mark stays, and a second CONCLUIR updates the sale just stored.
  LimparTrabalhoDaVendaGravada(*ctx.local, principal, ctx.gravou_nf);
  // With the work lines gone the next sale starts new.
  venda.NumeroVendaEmAberto = 0;
  venda.LancamentoCarregado = 0;
  venda.NumeroVendaSelecionada = 0;
  venda.SituacaoLancamentoAberto.clear();
  venda.NumeroNFeReservado = 0;
  venda.NFeEnviada = false;
  venda.PaginaVenda = 0;
  if (principal) venda.StatusRetornoNFe = -1;
  Passo(nfse ? a.reiniciar_assistente_nfse : a.reiniciar_assistente);
}

}  // namespace

// ---- Outside the conclusion ----

// The XML the NF-e issue generated for a pre-invoice is not kept: the sale
// holds it as an open launch and its NF-e is built again when it is issued.
// The file is the one the issue page wrote into the NF-e component's folder.
// Only a 44-digit key names a file, so nothing else of the folder can go.
void ApagaXMLPreNFe(const TelaVenda& t, const VendaEmCurso& venda) {
  if (!(t.Cliente.LancamentoNotaFiscal || t.Cliente.ComplementoICMSIPI || t.Itens.GerarNotaFiscal)) return;
  if (LerFinalidadeNFe(t.EmissaoNFe.Finalidade) != FinalidadeNFe::PreNFe) return;
  const std::string& chave = t.EmissaoNFe.ChaveAcesso;
  if (chave.size() != 44 || text::OnlyDigits(chave) != chave || venda.PastaArquivosNFe.empty()) return;
  std::error_code ec;
  std::filesystem::remove(paths::Resolve(venda.PastaArquivosNFe + chave + "-nfe.xml"), ec);
}

void ApagaXMLsAuxiliares(const std::string& pasta) {
  // A folder search of its own: the program's list of XML files is the
  // imports' and stays as it is.
  for (const std::string& nome : XmlFileNames(paths::Resolve(pasta))) {
    if (ui::Application) ui::Application->ProcessMessages();
    NomeArquivoXML = nome;
    CaminhoArquivoXML = pasta + nome;
    ApagaXMLAuxiliar();
  }
}

void LigaPaginaNFSeNacional(AcoesConclusao& a, const SlotsVenda& s) {
  if (s.NFSeNacionalConfirmadaPagina) a.nfse_confirmada = s.NFSeNacionalConfirmadaPagina;
  if (s.ConferirLancamentoNacional) a.conferir_lancamento_nacional = s.ConferirLancamentoNacional;
  if (s.VendaNacionalGravada) a.venda_nacional_gravada = s.VendaNacionalGravada;
}

}  // namespace quinvo::vendas
