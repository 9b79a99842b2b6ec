#pragma once
// Storing the sale in progress as an invoice (NF-e or NFS-e), quote, order,
// voucher or receipt, with its header, details, installments, receivables,
// history and item rows, and the transactions every storing runs in. The
// ...NaTransacao forms write inside the caller's transactions and raise on
// any failure; the plain forms open both transactions themselves (local
// first, committed main first) and turn a failure into "Erro ao gravar:
// \r\r<cause>" after rolling both back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "sales/common/sale_screen.h"
#include "sales/common/nfse_confirmed.h"
#include "sales/common/sale_state.h"
#include "sales/common/status_codes.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/commission.h"
#include "sales/posting/data/pending_postings.h"

namespace quinvo::vendas {

// The client row chosen in the wizard.
struct ClienteVenda {
  int CodCliente = 0;
  std::string Nome;
  std::string Fantasia;
  std::string UF_NF;
  std::string IndInscEstadual;
  std::string DiaFaturamento;
  std::string DesonerarICMS;
};

struct NaturezaOperacaoVenda {
  std::string NatOperacao;
  std::string CodFiscalOP;
};

struct ContextoVenda {
  db::Connection* principal = nullptr;
  db::Connection* local = nullptr;
  TelaVenda tela;
  ClienteVenda cliente;
  NaturezaOperacaoVenda natureza;
  int CodEmpresa = 0;
  std::string TextoEmpresa;        // company settings string
  std::string TextoCustomizacao;   // sales settings text
  Date hoje;
  Time agora;
  bool gravar_tributos_rt = false;
  // The payment data of a deposit or cheque per installment, asked before the
  // transaction (empty for the others).
  std::vector<std::string> dados_pagamento;
  // Called once per work line while storing (keeps the window alive).
  std::function<void()> processa_mensagens;
  // Set by the storing: the sentence telling that the document got another
  // number than the one the wizard showed (another station took that one).
  std::string aviso_numero;
  // The storing went through the invoice routine (its advance-payment keys
  // go with the work lines).
  bool gravou_nf = false;
  // The work lines are the sale's (NF-e, quote, order, voucher): they go
  // once it is stored. Receipts and NFS-e leave them.
  bool itens_da_venda = false;
  // The national NFS-e the DPS page confirmed (a national NFS-e sale): its
  // key, verification code and DPS number are what is stored.
  NFSeNacionalConfirmada nfse_nacional;
  // The NFS-e component works with the national standard provider.
  bool nfse_padrao_nacional = false;
};

// Runs `gravar` in one transaction on each database (the local one started
// first). Before the main commit the local one commits with the mark of the
// sale (pending_postings.h), so that a stop after the main commit is
// finished at the next start. On a failure both roll back and the error
// becomes "Erro ao gravar: \r\r<cause>". A conflict with another station's
// locks rolls both back and runs `gravar` again, `venda` as it was before,
// for as long as the connection's lock wait lasts (EsperaDeBloqueio), counted
// from the first run; a counter one station held for the whole wait
// (EContadorOcupado) is not waited for again. The conflict is then reported
// as any failure, in its own words.
void GravarNasTransacoes(ContextoVenda& ctx, const std::function<void()>& gravar, VendaEmCurso* venda = nullptr);

// The sale as a user recognises it in a message: client, document number
// and launch.
std::string DescricaoVenda(const ContextoVenda& ctx, const VendaEmCurso* venda);
std::string DescricaoVenda(const ClienteVenda& cliente, const VendaEmCurso* venda);

// "Erro ao gravar: " and two carriage returns before the cause.
std::string MensagemErroGravar(const std::string& causa);

// Quote, order, voucher or receipt. A receipt takes its number from the
// company's receipt counter inside the transaction (NumeroDocumentoVenda
// afterwards), unless the stored receipt taken up again already has one.
void GravarVendaDocumentoNaTransacao(ContextoVenda& ctx, VendaEmCurso& venda);
void GravarVendaDocumento(ContextoVenda& ctx, VendaEmCurso& venda);

// The issue date of the sale: "Data Emissão" when filled, else today.
Date DataEmissaoVenda(const ContextoVenda& ctx);

// What a sale with items asked and read before anything is stored (the
// conclusion's questions), and what its storing goes by.
struct PreparoGravacao {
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


// The invoiced sale (NF-e or NFS-e) stored inside the caller's transactions,
// step by step: its situation, number, header, NF-e details, installments,
// transport, service invoice, receivables and the client's statistics,
// history, advance-payment keys, item rows and the NFS-e counters. Sets
// quinvo::NumeroVendaAtual; raises on any failure. GravarVendaNF runs it in
// its own transactions (GravarNasTransacoes).
void GravarVendaNFNaTransacao(ContextoVenda& ctx, VendaEmCurso& venda);
void GravarVendaNF(ContextoVenda& ctx, VendaEmCurso& venda);

// How many installments of the grid the invoiced sale's storing gives a
// current-account entry (the deposit or cheque data is asked for each).
size_t ParcelasComContaCorrenteDaNota(const ContextoVenda& ctx, const VendaEmCurso& venda);

// A sale with items (NF-e, quote, order or voucher) in its own transactions:
// the invoice, the document, the commission, the Quelvix certificates, the
// document's number, the stock of a denied NF-e and the launches merged
// into this sale.
void GravarVendaComItens(ContextoVenda& ctx, VendaEmCurso& venda, const PreparoGravacao& p);

// A receipt with the receivables of its installments, in its own transactions.
void GravarRecibo(ContextoVenda& ctx, VendaEmCurso& venda);

}  // namespace quinvo::vendas
