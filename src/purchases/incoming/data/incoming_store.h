#pragma once
// The incoming-invoice register in the database: the month's invoices and
// the company's own entry invoices, the consolidated work table, the manual
// entry with its ICMS row and payables, and the deletion of an invoice with
// its downloaded-document record and its own payables. Every user action is
// one transaction.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "purchases/incoming/incoming_report.h"
#include "purchases/incoming/incoming_rules.h"

namespace quinvo::purchases {

// The register query of the form ("SELECT * FROM NFEntradas WHERE ..."
// with :Par0 company, :Par1 month, :Par2 year and the chosen order).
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
  std::string data_entrada;   // as typed ("__/__/____" blank)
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

ResultadoManual GravarNFEntradaManual(db::Connection& c, const LancamentoManual& l);

// Deletes every NFEntradas row of the company, issuer and number, the
// downloaded-document record of its key and the payables written for it
// (code "NF ENTRADA" or "CTe ENTRADA", the invoice's partner, the bare
// number and the 23 installment letters). False when there was no invoice.
bool ExcluirNFEntrada(db::Connection& c, int empresa, int cod_fornecedor, int numero_nf);

// Removes the invoices left without a partner, with the downloaded record
// and payables of the first one, within the current company.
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
// supplier), in the register's order, and the ICMS and IPI of the company's
// issued NF-e of the period.
RelatorioEntradas DadosRelatorio(db::Connection& c, int empresa, const Date& de, const Date& ate,
                                 std::optional<int> fornecedor, std::string_view ordem);

}  // namespace quinvo::purchases

namespace quinvo::purchases {

// The stored text of a received document of key `chave`: the NF-e's when
// the company has its record with its XML, else the CT-e's.
struct DocumentoGuardado {
  bool cte = false;
  std::string xml;
};
std::optional<DocumentoGuardado> XMLGuardado(db::Connection& c, int empresa, const std::string& chave);

// An NF-e of entry the company issued itself (a "P" row of the consolidated
// list): the sale's authorised key, the folder of the company's issued NF-e
// (`pasta_empresa`, Windows spelling, with the year and month of the entry
// when `separar_mensal` is "SIM"; made when missing), its file there
// (restored from the sale's stored XML when missing) and the sale's latest
// correction letter. nullopt: no authorised NF-e or no file.
struct NFePropria {
  std::string chave;
  std::filesystem::path pasta, arquivo;
  std::optional<std::string> cce;  // the stored letter's event
  int seq_cce = 0;                 // SeqEvento of its latest row
};
std::optional<NFePropria> LocalizaNFePropria(db::Connection& c, int numero_venda, const Date& entrada,
                                             const std::string& pasta_xml_nfe, int empresa,
                                             const std::string& separar_mensal);


}  // namespace quinvo::purchases
