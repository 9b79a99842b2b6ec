#pragma once
// What follows the storing of a quote, order or voucher (and of an invoice
// issued from an order): the service-order print, the voucher coupon, the
// print options with their prints, the payment link and the e-mail of the
// document. The windows, the print routines and the payment-link service
// come in as actions; this fixes when each is offered, in which order, with
// which texts and file names. Numbering and the voucher count are stored
// with the sale itself (in its transaction).
#include <functional>
#include <memory>
#include <string>

#include "sales/posting/invoice_mail.h"

namespace quinvo::vendas {

// The choices of "Orçamentos | Vales | Pedidos"; all start unchecked.
struct OpcoesImpressaoDocumento {
  bool visualizar = false;             // "Visualizar para impressão"
  bool visualizar_pdf_email = false;   // "Visualizar, GERAR PDF e enviar por e-mail"
  bool simplificada = false;           // "Visualizar para impressão Simplificada"
  bool link_pagamento = false;         // "Gerar Link de Pagamento"
};

struct DocumentoFinalizado {
  bool orcamento = false, pedido = false, vale = false;  // "Gerar Orçamento", "Gerar Pedido", "Gerar Vale"
  bool venda_de_pedido = false;                           // an invoice issued from an order
  int NumeroVenda = 0;
  int NumeroPedOS = 0;       // the document's independent number (0: none)
  std::string cliente;       // the client's Nome
  std::string TextoCustomizacao;
  // The edition "Quelvix" (field 1 of the main form's customization text)
  // and the NumeroLanc of the sale's work lines, for its certificates.
  bool quelvix = false;
  std::vector<int> itens;
};

struct AcoesFinalizacao {
  // "Menu Ordem de Serviço" shown; the window it returns stays open while
  // the service order reads the copies ticked there, and is freed after it.
  std::function<std::shared_ptr<void>()> menu_ordem_servico;
  // A print routine of the stored document by name ("ImprimirOrdemServico",
  // "ImprimirCupomVale", "ImprimirPedidoRetrato", ...).
  std::function<void(const std::string& rotina, int opcao)> imprimir;
  // A question in a "Confirmação" box: true for OK.
  std::function<bool(const std::string& pergunta)> confirmar;
  // The printer dialog; true when the user confirmed a printer.
  std::function<bool()> escolher_impressora;
  // Whether the voucher coupon has lines.
  std::function<bool()> cupom_com_linhas;
  // The print-options window.
  std::function<OpcoesImpressaoDocumento()> menu_impressao;
  // Whether the sale already has a payment link; the link form with the
  // payment-link service.
  std::function<bool(int numero_venda)> link_existente;
  std::function<void()> gerar_link_pagamento;
  std::function<void(const std::string&)> mensagem;
  // The folder of the document PDFs made when missing.
  std::function<void()> criar_pasta_pdf;
  // After the numbering: the analysis certificates of the stored items
  // printed when the edition's work table holds certificate rows, and that
  // table emptied (nothing outside that edition).
  std::function<void()> certificados;
  // The e-mail form filled with the message, shown modally.
  std::function<void(const EmailVenda&)> email;
};

void FinalizarDocumentoVenda(const DocumentoFinalizado& d, const AcoesFinalizacao& a);

// The e-mail of a quote, order or voucher: subject, body and attachment by
// document type. With the counter off (sales setting 23 "2") the number is
// the sale's, otherwise the document's NumeroPedOS when it has one (the
// name the prints give its PDF).
EmailVenda EmailDocumento(const DocumentoFinalizado& d);

}  // namespace quinvo::vendas
