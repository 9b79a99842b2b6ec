#pragma once
// The incoming-invoice register in the database: the month's invoices and
// the company's own entry invoices, the consolidated work table, the manual
// entry with its ICMS row and payables, and the deletion of an invoice with
// its downloaded-document record and its own payables. Every user action is
// one transaction.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "purchases/incoming/incoming_report.h"
#include "purchases/incoming/incoming_rules.h"

namespace quinvo::purchases {

// The register query of the form ("SELECT *" "FROM NFEntradas" "WHERE" ...
// with :Par0 company, :Par1 month, :Par2 year and the chosen order), as
// lines and as one text.
std::vector<std::string> LinhasSqlRegistro(std::string_view ordem);
std::string SqlRegistro(std::string_view ordem);

std::vector<NotaRegistro> LerRegistro(db::Connection& c, int empresa, int mes, int ano, std::string_view ordem);
// The item rows of the company's own entry NF-e of the month (not cancelled).
std::vector<NotaPropria> LerNotasProprias(db::Connection& c, int empresa, int mes, int ano);
// Replaces the rows of the work table NFEntradas with the consolidation.
void GravaConsolidada(db::Connection& trabalho, const Consolidacao& c);

// Payable rows are found by this code ("CTe ENTRADA" for a CT-e).
inline constexpr const char* kCodigoNFEntrada = "NF ENTRADA";
inline constexpr const char* kCodigoCTeEntrada = "CTe ENTRADA";

// Where the payables go: a registered bank, or the free ledger.
struct ContaPagaveis {
  int NumBanco = 121128;
  std::string CodBanco;
  std::string Banco = "LANCAMENTO LIVRE";
};

// The manual entry as the form holds it.
struct LancamentoManual {
  int empresa = 0;
  std::string tipo_emitente;  // "FORNECEDOR", "CLIENTE", "TRANSPORTADORA"
  int cod_emitente = 0;
  std::string nome;           // partner label
  std::string numero_nf;      // "N° NF"
  std::string data_entrada;   // the box's value ("  /  /    " blank)
  std::string icms, ipi, valor_nf;
  std::string vencimento1;
  std::string cfop, natureza;
  std::string qtde_parcelas;
  std::vector<LinhaParcela> grade;   // the rows of "VENCIMENTOS"
  std::optional<ContaPagaveis> conta;  // none: no payable
  std::optional<int> idpc;
  Date hoje;
};

struct ResultadoManual {
  std::string erro;  // a refusal; nothing was written
  int sequencial = 0;
  int pagaveis = 0;
};

// Stores the manual entry. A number or an entry date (or a first due date)
// that does not convert raises the conversion error before anything is
// written; a repeat is a refusal (`erro`), nothing written.
ResultadoManual GravarNFEntradaManual(db::Connection& c, const LancamentoManual& l);

// Deletes every NFEntradas row of the company, issuer and number, the
// downloaded NF-e record of its key with its text and the payables written
// for it (code "NF ENTRADA" or "CTe ENTRADA", the invoice's partner, the
// bare number and the 23 installment letters, `mensagens` run before each
// number). False when there was no invoice.
bool ExcluirNFEntrada(db::Connection& c, int empresa, int cod_fornecedor, int numero_nf,
                      const std::function<void()>& mensagens = {});

// Removes the invoices left without a partner (of every company), with the
// downloaded record and payables of the first one within the current
// company; the rows removed.
int ExcluirNFEntradasSemFornecedor(db::Connection& c, int empresa);

// The correction dialog's fields as typed.
struct CorrecaoNota {
  std::string fornecedor, numero, cfop, data_entrada, icms, ipi, valor_vencto, data_vencto, valor_nf;
};
// Updates the header of the invoice `sequencial`: a refusal message when a
// box does not convert, nothing written (and no message) when the invoice is
// no longer there or the supplier box is empty.
struct ResultadoCorrecao {
  bool gravado = false;
  std::string erro;
};
ResultadoCorrecao CorrigirNFEntrada(db::Connection& c, int sequencial, const CorrecaoNota& v);

// An item typed in the items dialog.
struct ItemDigitado {
  std::string codigo, produto, quantidade, unidade, valor_unit, aliquota;
};
// Appends the item to the invoice; a refusal message (nothing written) or empty.
std::string LancarItemNFEntrada(db::Connection& c, int sequencial, int empresa, int numero_nf, const ItemDigitado& i);

// The invoices of the period for the report (all partners, or one
// supplier), in the register's order, appended to the work table
// `trabalho` (emptied by the caller) once per issuer and number (per number
// for one supplier) and read back from it; and the ICMS and IPI of the
// company's issued NF-e of the period. `mensagens` runs before each invoice.
RelatorioEntradas DadosRelatorio(db::Connection& c, db::Connection& trabalho, int empresa, const Date& de,
                                 const Date& ate, std::optional<int> fornecedor, std::string_view ordem,
                                 const std::function<void()>& mensagens = {});

}  // namespace quinvo::purchases

namespace quinvo::purchases {

// The stored text of a received document of key `chave`: the NF-e's when
// the company has its record with its XML (read by the record's IdDFe and,
// with `com_numero`, also by its NumeroNFe), else the CT-e's.
struct DocumentoGuardado {
  bool cte = false;
  std::string xml;
};
std::optional<DocumentoGuardado> XMLGuardado(db::Connection& c, int empresa, const std::string& chave,
                                             bool com_numero = false);

// An NF-e of entry the company issued itself (a "P" row of the consolidated
// list). The sale's authorised key: nullopt without a key row or with an
// empty protocol.
std::optional<std::string> ChaveAutorizadaDaVenda(db::Connection& c, int numero_venda);
// Its files in `pasta` (the company's folder of issued NF-e, made when
// missing): the sale's stored XML written there when its file is missing,
// the "<key>-NFe.XML" found (whatever the case of its name) and the sale's
// correction letter with the SeqEvento of its latest VendasCCe row as text
// (empty without one).
struct NFePropria {
  std::filesystem::path pasta;
  std::optional<std::filesystem::path> arquivo;
  std::optional<std::string> cce;  // the stored letter's event
  std::string seq_cce;
};
NFePropria ArquivosNFePropria(db::Connection& c, int numero_venda, const std::string& chave,
                              const std::filesystem::path& pasta);

}  // namespace quinvo::purchases
