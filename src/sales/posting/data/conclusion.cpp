#include "sales/posting/data/conclusion.h"

#include "core/audit/audit_log.h"

#include <filesystem>

#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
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
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/tax_reform_rows.h"
#include "sales/posting/item_recalculation.h"

namespace quinvo::vendas {

namespace {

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

std::optional<NaturezaOperacaoVenda> Natureza(db::Connection& c, const std::string& tipo, const std::string& cfop) {
  const auto l = sql::Primeira(c, "SELECT FIRST 1 NatOperacao, CodFiscalOP FROM NatOperacao WHERE TipoOperacao = ? "
                                  "AND CodFiscalOP = ? ORDER BY CodFiscalOP",
                               {tipo, cfop});
  if (!l) return std::nullopt;
  return NaturezaOperacaoVenda{(*l)[0].IsNull() ? "" : text::TrimRight((*l)[0].ToText()),
                               (*l)[1].IsNull() ? "" : text::TrimRight((*l)[1].ToText())};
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

// The national NFS-e is stored under its pending record's lock, once: a
// conclusion repeated after the sale was stored only removes the record.
// False when the conclusion ends here (what survived was told).
bool GravaNFSeNacional(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& a) {
  const NFSeNacionalConfirmada nota = a.nfse_confirmada ? a.nfse_confirmada() : NFSeNacionalConfirmada{};
  if (nota.Chave.empty()) {
    Mostra(a, "Confirme a NFS-e autorizada através da opção Consultar antes de concluir.");
    Abort();
  }
  const std::string arquivo =
      a.arquivo_pendencia ? a.arquivo_pendencia() : ArquivoPendenciaDPS(PastaXMLNFe, ctx.CodEmpresa);
  auto gravada = [&] {
    return a.venda_nacional_gravada ? a.venda_nacional_gravada()
                                    : VendaNacionalGravada(*ctx.principal, ctx.CodEmpresa, nota);
  };
  auto em_transacao = [&] { return ctx.principal->InTransaction() || ctx.local->InTransaction(); };
  try {
    const std::unique_ptr<TravaPendencia> trava =
        a.bloquear_pendencia ? a.bloquear_pendencia() : BloquearPendencia(arquivo);
    if (em_transacao()) {
      Mostra(a, "Existe uma transação em andamento. Aguarde sua finalização e tente concluir novamente.");
      return false;
    }
    int n = gravada();
    if (n == 0) {
      if (a.conferir_lancamento_nacional) a.conferir_lancamento_nacional();
      else ConferirLancamentoNacional(arquivo, ctx.cliente.CodCliente, venda.NumeroVendaEmAberto);
      venda.NumeroDocumentoVenda = nota.NumeroNFSe;
      ctx.nfse_nacional = nota;
      ctx.dados_pagamento = ColheDadosPagamento(ctx, a, false);
      GravarNasTransacoes(ctx, [&] { GravarVendaNFNaTransacao(ctx, venda); }, &venda);
      if (em_transacao()) {
        Mostra(a, "A gravação ainda não foi finalizada. A pendência foi mantida. Verifique a situação da venda antes "
                  "de concluir novamente.");
        return false;
      }
      n = gravada();
      if (n == 0) {
        Mostra(a, "Não foi possível confirmar a gravação da venda.\r\nA NFS-e está autorizada e a pendência foi "
                  "mantida.\r\nNão envie novamente a DPS. Tente concluir novamente.");
        return false;
      }
    }
    quinvo::NumeroVendaAtual = n;
    venda.NumeroVendaEmAberto = n;
    venda.NumeroDocumentoVenda = nota.NumeroNFSe;
    std::error_code ec;
    const std::filesystem::path pendencia = paths::Resolve(arquivo);
    if (std::filesystem::exists(pendencia, ec) && !std::filesystem::remove(pendencia, ec))
      Mostra(a, "A venda e a NFS-e foram gravadas, mas não foi possível remover o arquivo de pendência.\r\nVerifique "
                "as permissões da pasta fiscal antes da próxima emissão.");
    return true;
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
  }
  venda.PaginaVenda = 0;
  if (principal) venda.StatusRetornoNFe = -1;
  Protegido(a, a.reiniciar_assistente, "ao reiniciar o lançamento");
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
  const TelaVenda& t = ctx.tela;
  venda.RetornoDialogo = 0;
  const std::string edicao = Campo(1, ctx.TextoCustomizacao);
  if (edicao == "JX" && LerItensTMP(*ctx.local).empty()) {
    Mostra(a, "É necessário lançar um (1) produto!");
    Abort();
  }
  const bool recibo = t.Cliente.LancamentoRecibo;
  const bool nfse = t.Cliente.MovimentoNFSe();

  if (!recibo && !nfse) {
    // 1: the totals of the work lines
    if (a.recalcular) a.recalcular();
    // 2: document totals
    if (t.Itens.GerarDocumento()) {
      const double desconto = NumeroTexto(t.DetalhesDocumento.TotalDesconto);
      venda.Totais.TotalDescontoItensVenda = desconto;
      venda.TotalGeralVenda = edicao == "JX" ? venda.Totais.TotalProdutosVenda + venda.Totais.TotalIPIVenda +
                                                   venda.TotalICMSSTVenda
                                             : NumeroTexto(t.DetalhesDocumento.ValorFrete) +
                                                   venda.Totais.TotalProdutosVenda + venda.Totais.TotalIPIVenda +
                                                   venda.TotalICMSSTVenda - desconto;
    }
    // 4: invoice totals for a final consumer, and the CFOP of the largest line
    if (t.Itens.GerarNotaFiscal) {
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
        // An invoice alone: the stored total is the invoice total of the
        // recalculation, never one left over from an earlier sale (or 0).
        venda.TotalGeralVenda = venda.Totais.TotalNotaVenda;
      }
      const auto itens = LerItensTMP(*ctx.local);
      const ItemVendaTMP* maior = nullptr;
      for (const ItemVendaTMP& i : itens)
        if (i.ValorTotalItem == venda.Totais.MaiorValorItemVenda) {
          maior = &i;
          break;
        }
      if (!maior && !itens.empty()) maior = &itens.front();
      const std::string tipo = TipoOperacaoCFOP(t.Cliente.Movimento, ctx.cliente.UF_NF, Campo(8, ctx.TextoEmpresa));
      if (maior) {
        const auto natureza = Natureza(*ctx.principal, tipo, maior->CFOP);
        if (!natureza) {
          Mostra(a, "Existe(m) erro(s) na CFOP lançada no produto!");
          Abort();
        }
        ctx.natureza = *natureza;
      }
    }
    ctx.dados_pagamento = ColheDadosPagamento(ctx, a, false);
    const std::optional<int> numero_livre = EscolheNumeroLivre(ctx, venda, a);
    // The seller, asked before anything is stored.
    const std::vector<ItemVendaTMP> itens_antes = LerItensTMP(*ctx.local);
    const bool entrada = t.Cliente.Movimento == "ENTRADA";
    const std::string vendedor_detalhes =
        VendedorDosDetalhes(*ctx.principal, itens_antes, t.DetalhesDocumento.Vendedor);
    std::optional<VendedorCliente> vendedor;
    if (!entrada && vendedor_detalhes.empty() && !VendaSemComissao(itens_antes) &&
        Campo(19, ctx.TextoCustomizacao) == "Sim" && a.escolher_vendedor) {
      const auto lista = VendedoresDoCliente(*ctx.principal, ctx.cliente.CodCliente);
      if (const auto i = a.escolher_vendedor(lista); i && *i < lista.size()) vendedor = lista[*i];
    }

    const bool quelvix = edicao == "Quelvix" && !entrada;
    if (quelvix && a.preparar_quelvix) a.preparar_quelvix();

    // Everything the main database receives, at once.
    const auto finalidade = LerFinalidadeNFe(t.EmissaoNFe.Finalidade);
    const bool pre_nfe = finalidade == FinalidadeNFe::PreNFe;
    const int status = venda.StatusRetornoNFe;
    const bool denegada = t.Itens.GerarNotaFiscal && (status == 110 || status == 301 || status == 302);
    ctx.itens_da_venda = true;
    try {
      GravarNasTransacoes(ctx, [&] {
        const std::vector<ItemVendaTMP> itens = LerItensTMP(*ctx.local);
        if (t.Itens.GerarNotaFiscal) GravarVendaNFNaTransacao(ctx, venda);
        if (t.Itens.GerarDocumento()) {
          // The invoice's number stays the one of the sale taken up again.
          if (t.Itens.GerarNotaFiscal) venda.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
          GravarVendaDocumentoNaTransacao(ctx, venda);
        }
        // 6: the seller's commission, or for returned goods the removal of the returned sale's
        if (!entrada) {
          GravarComissaoVenda(*ctx.principal, ctx.CodEmpresa, quinvo::NumeroVendaAtual, itens, vendedor_detalhes, vendedor);
        } else if (t.EmissaoNFe.existe && finalidade == FinalidadeNFe::Devolucao) {
          if (const auto ref = sql::Primeira(*ctx.local, "SELECT NumeroNF FROM NFRef"); ref && !(*ref)[0].IsNull())
            RemoverComissaoDevolvida(*ctx.principal, ctx.CodEmpresa, static_cast<int>((*ref)[0].ToInt64()));
        }
        Etapa("comissao");
        // The analysis certificates of the edition "Quelvix"
        if (quelvix) GravarCertificadosQuelvix(*ctx.principal, *ctx.local, quinvo::NumeroVendaAtual);
        // The independent number of the document
        NumeraDocumento(ctx, venda, numero_livre);
        Etapa("numero-documento");
        // 9: the invoice counter was taken with the header, under its lock
        // (sale_storing.cpp), so that the number and the counter agree.
        if (t.Itens.GerarNotaFiscal && !pre_nfe) Etapa("contador");
        // 11: the stock of a denied NF-e comes back
        if (denegada) {
          DevolveEstoque(*ctx.principal, itens);
          Etapa("estoque-devolvido");
        }
        // 12: the launches merged into this sale
        FechaLancamentosJuntados(*ctx.principal, itens, quinvo::NumeroVendaAtual);
        Etapa("juntados");
      }, &venda);
    } catch (const Exception&) {
      Protegido(a, a.apos_falha_gravar, "ao preparar uma nova tentativa");
      if (t.Itens.GerarDocumento()) Protegido(a, a.erro_gravar_documento, "ao mostrar o aviso de falha");
      throw;
    }
    // A second CONCLUIR of the same work lines updates this sale.
    venda.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;

    if (denegada) {
      if (a.aviso) a.aviso(AvisoNFeDenegada(status));
      if (t.Itens.GerarVale) {
        try {
          for (const ItemVendaTMP& i : LerItensTMP(*ctx.local))
            sql::Executa(*ctx.local, "DELETE FROM VendasItensVLCupom WHERE NumeroLanc = ?", {i.NumeroLanc});
        } catch (const std::exception& e) {
          Mostra(a, e.what());
        }
      }
    }
    if (edicao == "JX" && a.confirmar && a.imprimir_rotina)
      Protegido(a, [&] { ImprimirDocumentosJX(itens_antes, t.Itens.GerarNotaFiscal, a.confirmar, a.imprimir_rotina); },
                "ao imprimir a ordem de serviço");
    Protegido(a, a.finalizar_documento, "ao finalizar o documento");
    if (status == 100 && t.Itens.GerarNotaFiscal && !t.EmissaoNFe.Protocolo.empty())
      Protegido(a, a.imprimir_danfe, "ao imprimir a DANFE ou enviar o e-mail");
    // 14: the generated file of a pre-invoice
    ApagaXMLPreNFe(t, venda);
    Reinicia(ctx, venda, a, true);
    Protegido(a, a.limpar_temporarios, "ao limpar os arquivos temporários");
    return;
  }

  if (nfse && !recibo) {
    // A national NFS-e is stored only once a query confirmed it, under the
    // protocol of its pending record.
    const bool nacional = t.Cliente.Movimento == "NFSe Nacional" && a.nfse_padrao_nacional && a.nfse_padrao_nacional();
    if (nacional) {
      if (!GravaNFSeNacional(ctx, venda, a)) return;
    } else {
      ctx.dados_pagamento = ColheDadosPagamento(ctx, a, false);
      GravarNasTransacoes(ctx, [&] { GravarVendaNFNaTransacao(ctx, venda); }, &venda);
      venda.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
    }
    if (a.imprimir_enviar_nfse) {
      NFSeConcluida n;
      n.Movimento = t.Cliente.Movimento;
      n.nacional = nacional;
      n.NumeroDocumento = venda.NumeroDocumentoVenda;
      n.Cliente = ctx.cliente.Nome;
      if (nacional && a.nfse_confirmada) n.ArquivoXML = a.nfse_confirmada().ArquivoXML;
      n.PastaMunicipal = PastaNFSeMunicipal(PastaXMLNFe, ctx.CodEmpresa);
      n.PastaNacional = PastaNFSeNacional(PastaXMLNFe, ctx.CodEmpresa);
      Protegido(a, [&] { a.imprimir_enviar_nfse(n); }, "ao imprimir a NFS-e ou enviar o e-mail");
    } else {
      Protegido(a, a.imprimir_nfse, "ao imprimir a NFS-e ou enviar o e-mail");
    }
    Reinicia(ctx, venda, a, false);
    return;
  }

  if (recibo) {
    ctx.dados_pagamento = ColheDadosPagamento(ctx, a, true);
    GravarNasTransacoes(ctx, [&] {
      GravarVendaDocumentoNaTransacao(ctx, venda);
      if (venda.QtdeParcelas > 0) GravarParcelasRecibo(ctx, venda);
    }, &venda);
    venda.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
    Protegido(a, a.imprimir_recibo, "ao imprimir o recibo ou enviar o e-mail");
    Reinicia(ctx, venda, a, false);
  }
}

}  // namespace quinvo::vendas
