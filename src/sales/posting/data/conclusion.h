#pragma once
// CONCLUIR: the sale in progress stored end to end. Checks and questions
// first; then everything the conclusion writes to the main database (the
// sale with its details, items, stock, tax-reform rows, installments,
// receivables and current account, counters, the stock given back for a
// denied NF-e) in one transaction, with one local transaction beside it
// that commits first with the mark of the posting; the work tables are
// emptied (and the mark removed) once the sale is stored, or by the next
// start when the program stopped in between (pending_postings.h). Document
// numbers are taken under the counter's lock inside the transaction; one
// that differs from the wizard's preview is told at the end. Prints, PDF and mail follow,
// each guarded: a failure is reported and the reset of the wizard still runs.
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/posting/data/commission.h"
#include "sales/posting/data/nfse_pending.h"
#include "sales/posting/data/sale_storing.h"
#include "sales/posting/nfse_finishing.h"

namespace quinvo::vendas {

// Deletes the auxiliary web-service files ("*.xml" whose name marks one) of
// the folder `pasta` (Windows spelling, ending in a separator); other files
// stay.
void ApagaXMLsAuxiliares(const std::string& pasta);

// The generated XML of a pre-invoice deleted after its storing, from the NF-e
// component's folder the issue page wrote it to (`venda.PastaArquivosNFe`).
void ApagaXMLPreNFe(const TelaVenda& t, const VendaEmCurso& venda);

// What the conclusion does outside the databases; each member may be empty.
struct AcoesConclusao {
  std::function<void(const std::string&)> mensagem;            // plain message box
  std::function<void(const std::string&)> aviso;               // box "Aviso", information icon
  std::function<std::string(const std::string& titulo, const std::string& pergunta)> pergunta_texto;
  std::function<void()> recalcular;                            // recalculation of the work lines (totals into the sale)
  std::function<void()> imprimir_danfe;                        // DANFE, PDF and e-mail of an authorised NF-e
  std::function<void()> imprimir_recibo;                       // print, PDF and e-mail of a receipt
  std::function<void()> finalizar_documento;                   // numbering, prints, e-mail of a quote/order/voucher
  std::function<void()> limpar_temporarios;                    // the auxiliary files of the TMP folder
  std::function<void()> reiniciar_pagina_cliente;              // the client page reset, before the work tables empty
  std::function<void()> reiniciar_assistente;                  // the wizard back on page 0, after them
  std::function<void()> reiniciar_assistente_nfse;             // the same after an NFS-e: the client page kept
  // The freed quote/order/voucher numbers are offered before the transaction:
  // the number chosen, or nothing to draw the next one ("Ignorar").
  std::function<std::optional<int>(const std::vector<int>& livres)> escolher_numero_livre;
  // The seller who earns the commission when the order details name none
  // (sales setting 19 "Sim"): the index of the one chosen, or nothing.
  std::function<std::optional<size_t>(const std::vector<VendedorCliente>& vendedores)> escolher_vendedor;
  // NFS-e: whether the NFS-e component works with the national standard,
  // the national NFS-e the DPS page confirmed by a query (empty Chave: none),
  // and the DANFSe print, PDF and mail of the stored NFS-e (each step
  // guarded by itself).
  std::function<bool()> nfse_padrao_nacional;
  std::function<NFSeNacionalConfirmada()> nfse_confirmada;
  std::function<void(const NFSeConcluida&)> imprimir_enviar_nfse;
  // The national DPS: the check that its pending record belongs to this
  // launch and the stored sale that carries the confirmed NFS-e (0: none).
  // Empty members use the posting's own (sales/posting/data/nfse_pending.h),
  // as do the record's name and lock.
  std::function<void()> conferir_lancamento_nacional;
  std::function<int()> venda_nacional_gravada;
  // The customer editions: a question in a "Confirmação" box (true for OK),
  // a print routine by name, and the Quelvix data module made ready (its
  // tables on both databases) before the storing.
  std::function<bool(const std::string& pergunta)> confirmar;
  std::function<void(const std::string& rotina)> imprimir_rotina;
  std::function<void()> preparar_quelvix;
  // After a failed storing: the wizard's buttons set for a retry, and for a
  // quote, order or voucher the error window of storing.
  std::function<void()> apos_falha_gravar;
  std::function<void()> erro_gravar_documento;
};

// The conclusion with its context. Throws EAbort after a failed check
// (message shown), an Exception "Erro ao gravar: ..." when storing failed
// (nothing stored); otherwise the sale is stored, the after-steps ran or
// were reported, and the wizard is reset.
void ConcluirVendaCom(ContextoVenda& ctx, VendaEmCurso& venda, const AcoesConclusao& acoes);

// The national DPS page's members of the actions, from the slots it filled
// (those it left empty keep the posting's own).
void LigaPaginaNFSeNacional(AcoesConclusao& acoes, const SlotsVenda& slots);

// The three warnings of a denied or refused NF-e (110, 301, 302); empty for another status.
std::string AvisoNFeDenegada(int status);

// The operation type whose natures of operation the CFOP check looks in.
std::string TipoOperacaoCFOP(std::string_view movimento, std::string_view uf_cliente, std::string_view uf_empresa);

}  // namespace quinvo::vendas
