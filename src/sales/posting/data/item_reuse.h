#pragma once
// Re-use of the items of an earlier document (invoice, order, quote or
// voucher, found by its number) in the sale in progress: each stored item is
// added to the work line of the same product or appended as a new line, and
// for sales that move stock its quantity is taken from stock at once.
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::report {
class TRDprint;
}

namespace quinvo::vendas {

struct OpcoesReutilizacao {
  bool itens_nota_fiscal = false;   // "Ítens de Nota Fiscal" (else orders/quotes)
  std::string numero;               // the typed number
  int cod_empresa = 0;
  std::string contador_indep;       // customization field 23
  bool repete_item = false;         // field 20 "Sim": a re-used item is always a new line
  bool permite_estoque_negativo = true;  // field 3 not "Não"
  bool baixa_estoque = false;       // launch for an invoice, an order or a voucher
  bool lancamento_sem_estoque = false;  // quote, receipt or ICMS/IPI complement
  bool gerar_vale = false;          // "Gerar Vale" of the items page
  bool quelvix = false;             // the "Quelvix" edition: certificates go with the lines
};

struct ItemEmFalta {
  std::string CodGrupo;
  std::string CodProduto;
  std::string Descricao;
  double Quantidade = 0;  // asked for
  double QtdeAtual = 0;   // in stock
};

enum class DesfechoReutilizacao { NaoEncontrado, Excluido, JaLancado, SemItens, Reutilizado };

struct Reutilizacao {
  DesfechoReutilizacao desfecho = DesfechoReutilizacao::NaoEncontrado;
  std::string mensagem;  // what the user is told (empty: nothing)
  int NumeroVenda = 0;   // the source document
  std::vector<ItemEmFalta> em_falta;  // left out for short stock, in order
};

// Runs the re-use in one transaction on each database: a failure leaves the
// work lines and the stock as they were. An item left out for short stock
// takes back only what it added: an appended line goes (with its voucher and
// IBS/CBS work rows), a line it was added to gets its former values back.
// A number that is not an integer raises the conversion error.
Reutilizacao ReutilizarItens(db::Connection& principal, db::Connection& local, const OpcoesReutilizacao& o);

// Draws the missing-stock report on an open `rd` (70 lines of 84 columns):
// each page has its five heading lines and up to 64 item lines (report
// lines 6 to 69); headings and item texts in the compressed font.
void ImprimirItensEmFalta(report::TRDprint& rd, const std::string& razao_social, const std::vector<ItemEmFalta>& itens);

}  // namespace quinvo::vendas
