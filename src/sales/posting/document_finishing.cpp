#include "sales/posting/document_finishing.h"

#include "core/system/globals.h"
#include "core/text/text_routines.h"

namespace quinvo::vendas {

namespace {

std::string Campo(int n, const std::string& texto) { return ExtraiCampo(n, "|", texto); }

void Imprime(const AcoesFinalizacao& a, const std::string& rotina, int opcao = 0) {
  if (a.imprimir) a.imprimir(rotina, opcao);
}

// Field 13 ("Leiaute Atual", empty or "Leiaute Novo") and field 7 (orientation) pick the routine.
std::string RotinaSimplificada(const std::string& leiaute) {
  if (leiaute == "Leiaute Atual" || leiaute.empty()) return "ImprimirPedidoSimplificado";
  if (leiaute == "Leiaute Novo") return "ImprimirPedidoSimplificadoNovo";
  return {};
}

std::string RotinaCompleta(const std::string& orientacao, const std::string& leiaute) {
  struct Linha {
    bool retrato;
    const char* leiaute;
    const char* rotina;
  };
  static const Linha kRotinas[] = {
      {true, "Leiaute Atual", "ImprimirPedidoRetrato"},   {true, "", "ImprimirPedidoRetrato"},
      {true, "Leiaute Novo", "ImprimirPedidoRetratoNovo"}, {false, "Leiaute Atual", "ImprimirPedidoPaisagem"},
      {false, "Leiaute Novo", "ImprimirPedidoPaisagemNovo"},
  };
  bool retrato;
  if (orientacao == "RETRATO" || orientacao.empty()) retrato = true;
  else if (orientacao == "PAISAGEM") retrato = false;
  else return {};
  for (const Linha& l : kRotinas)
    if (l.retrato == retrato && leiaute == l.leiaute) return l.rotina;
  return {};
}

}  // namespace

EmailVenda EmailDocumento(const DocumentoFinalizado& d) {
  const bool contador = Campo(23, d.TextoCustomizacao) != "2";
  const std::string n = std::to_string(contador && d.NumeroPedOS >= 1 ? d.NumeroPedOS : d.NumeroVenda);
  const std::string tag = EtiquetaCliente(d.cliente);
  EmailVenda e;
  std::string linha;
  if (d.orcamento) {
    e.assunto = "Orçamento";
    linha = "Em anexo está o arquivo referente ao Orçamento N° " + n;
    e.anexos = {"C:\\Quinvo\\PDF\\ORC_VD\\Orçamento_" + tag + "_" + n + ".pdf"};
  } else if (d.pedido) {
    e.assunto = "Pedido de Venda";
    linha = std::string("Em anexo está o arquivo referente ao ") + (contador ? "Pedido N° " : "Pedido de Venda N° ") + n;
    e.anexos = {"C:\\Quinvo\\PDF\\PD_VD\\Pedido_" + tag + "_" + n + ".pdf"};
  } else if (d.vale) {
    e.assunto = "Vale de Produto";
    linha = "Em anexo está o arquivo referente ao Vale N° " + n;
    e.anexos = {"C:\\Quinvo\\PDF\\VL_VD\\Vale_" + tag + "_" + n + ".pdf"};
  }
  // The edition "Quelvix" attaches the analysis certificate of every line.
  if (d.quelvix)
    for (int lanc : d.itens)
      e.anexos.push_back("C:\\Quinvo\\PDF\\Certificado\\Certificado_" + tag + "_" + std::to_string(lanc) + "_" + n +
                         ".pdf");
  e.corpo = {"Prezado cliente " + d.cliente + ",", "", linha, ""};
  return e;
}

void FinalizarDocumentoVenda(const DocumentoFinalizado& d, const AcoesFinalizacao& a) {
  const std::string& cust = d.TextoCustomizacao;
  // 1: the service order, for invoices too, unless "Deseja imprimir OS ao
  // gravar" was answered "2-Não".
  if (Campo(6, cust) != "2") {
    const std::shared_ptr<void> menu = a.menu_ordem_servico ? a.menu_ordem_servico() : nullptr;
    Imprime(a, "ImprimirOrdemServico");
  }
  // 2: nothing more for a sale that is no document.
  if (!d.orcamento && !d.pedido && !d.vale && !d.venda_de_pedido) return;
  // 4: after the numbering (given with the stored sale), the certificates.
  if (Campo(23, cust) != "2" && a.certificados) a.certificados();
  // 5: a voucher printed as a coupon gets no print options and no e-mail.
  if (d.vale && Campo(34, cust) == "Sim") {
    if (!a.cupom_com_linhas || !a.cupom_com_linhas()) return;
    if (!a.confirmar || !a.confirmar("Confirma a impressão do CUPOM?")) return;
    if (a.escolher_impressora) a.escolher_impressora();
    OrigemChamada = "VC";
    Imprime(a, "ImprimirCupomVale");
    OrigemChamada = "VI";
    Imprime(a, "ImprimirCupomVale");
    return;
  }
  // 6: the print options.
  const OpcoesImpressaoDocumento o = a.menu_impressao ? a.menu_impressao() : OpcoesImpressaoDocumento{};
  // 7: the payment link, once per sale.
  if (o.link_pagamento && Campo(53, cust) == "1") {
    if (a.link_existente && a.link_existente(d.NumeroVenda)) {
      if (a.mensagem) a.mensagem("Já existe um link de pagamento ativo para este cliente!");
    } else if (a.gerar_link_pagamento) {
      a.gerar_link_pagamento();
    }
  }
  // 8 and 9: the prints.
  if (o.simplificada) {
    const std::string r = RotinaSimplificada(Campo(13, cust));
    if (!r.empty()) Imprime(a, r);
  }
  if (o.visualizar || o.visualizar_pdf_email) {
    if (a.criar_pasta_pdf) a.criar_pasta_pdf();
    const std::string r = RotinaCompleta(Campo(7, cust), Campo(13, cust));
    if (!r.empty()) Imprime(a, r);
  }
  // 10: the e-mail of the document.
  if (o.visualizar_pdf_email && !d.venda_de_pedido) {
    Origem = "Vendas";
    if (a.email) a.email(EmailDocumento(d));
  }
}

}  // namespace quinvo::vendas
