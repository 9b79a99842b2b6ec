#pragma once
// The entry of a supplier's (or client's) NF-e read from its XML file: the
// register header, the payables of its duplicates (or of the billing grid),
// the items, the downloaded-document record with its text, the product
// links, and the file under the company's folder. One transaction.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "purchases/incoming/data/incoming_store.h"
#include "purchases/incoming/cte_entry.h"
#include "purchases/incoming/nfe_entry.h"

namespace quinvo::purchases {

// The partner the lookup left chosen.
struct ParceiroEntrada {
  std::string tipo;  // "FORNECEDOR" or "CLIENTE"
  int codigo = 0;
  std::string nome;
  std::string cnpj, cpf;  // as registered (with punctuation); a client's CPF_CNPJ in cnpj
};

// What the billing dialog and the import menu chose.
struct OpcoesEntradaXML {
  bool sem_credito_st = false;          // "Não gerar crédito de ICMS para CST 010"
  std::optional<ContaPagaveis> conta;   // the dialog's bank, or free entry
  std::optional<int> idpc;
  // Without duplicates: the dialog's grid, written only when confirmed.
  bool confirmado = false;
  bool credito = false;  // "Faturar como Crédito"
  std::string qtde_parcelas;
  std::vector<LinhaParcela> grade;
  Date hoje;
  std::filesystem::path pasta_xml;  // the company's NF-e folder; empty: not filed
  std::string sufixo_arquivo = "-nfe.xml";
  // The folder import: the ICMS it summed from the items, the payables of
  // the duplicates only on request and never twice (company, number and due
  // date), and the product rows left unlinked.
  std::optional<double> icms;
  bool pagaveis_duplicatas = true;
  bool confere_pagaveis = false;
  bool vincula_produtos = true;
  // The folder import: an item whose stored description the invoice already
  // holds rewrites that row, the unit is left empty and a failing item is
  // left out; the invoice's kind (TipoNF) stays empty, its payables carry
  // Credito 0 beside the debit and name no partner, and its product rows
  // keep the supplier codes as the document holds them.
  bool importacao_pasta = false;
};

struct ResultadoEntradaXML {
  std::string erro;
  int sequencial = 0;
  int idDFe = 0;
  int pagaveis = 0;
};

// The refusals checked before the billing dialog is shown (repeat, another
// issuer); empty when the document may be entered. The storing checks again.
std::string ConfereNFEntradaXML(db::Connection& c, int empresa, const NFeEntrada& n, const ParceiroEntrada& p);

ResultadoEntradaXML GravarNFEntradaXML(db::Connection& c, int empresa, const NFeEntrada& n, const ParceiroEntrada& p,
                                       const OpcoesEntradaXML& o);
// The same inside the caller's transaction (nothing committed or rolled back).
ResultadoEntradaXML GravarNFEntradaXMLNaTransacao(db::Connection& c, int empresa, const NFeEntrada& n,
                                                  const ParceiroEntrada& p, const OpcoesEntradaXML& o);

// The next document number of the company's distribution counter, advanced
// in the caller's transaction (UPDATE ... RETURNING; the row is created on
// first use).
int ProximoIdDFe(db::Connection& c, int empresa);

// The downloaded-document record of the NF-e (kept when it exists, else
// numbered from the counter), its text, and its product rows when it has
// none (linked to own products through CadProdutosFornec when `vincula`).
// The folder import (`importacao_pasta`) stores the supplier codes as the
// document holds them; for an invoice it had entered before
// (`lancada_antes`) a text that cannot be stored is passed over and the
// product rows still follow. Runs in the caller's transaction; the
// record's idDFe.
int RegistraBaixado(db::Connection& c, int empresa, const NFeEntrada& n, const ParceiroEntrada& p, bool vincula,
                    bool importacao_pasta = false, bool lancada_antes = false);
// The same of the CT-e counter (CTEntradasIDDFE).
int ProximoIdDFeCTe(db::Connection& c, int empresa);

// The supplier product code as stored in ManifestacaoProd and matched in
// CadProdutosFornec: without punctuation for the suppliers (CNPJ with its
// punctuation) listed in `sem_pontuacao`, as it stands for every other.
std::string CodigoProdutoFornecedor(std::string_view cProd, std::string_view cnpj_fornecedor,
                                    const std::vector<std::string>& sem_pontuacao);
// The list of the installation setting FornecedoresCodProdSemPontuacao.
std::vector<std::string> FornecedoresSemPontuacao();

// The carrier the lookup left chosen.
struct TransportadoraEntrada {
  int codigo = 0;
  std::string nome;
  std::string cnpj, cpf;  // as registered
};

struct OpcoesEntradaCTe {
  std::optional<ContaPagaveis> conta;  // the billing dialog's bank, or free entry
  std::optional<int> idpc;
  Date hoje;
  std::filesystem::path pasta_xml;  // the company's CT-e folder; empty: not filed
  std::string sufixo_arquivo = "-cte.xml";
  bool pagaveis = true;  // the duplicates' payables
  // A downloaded CT-e is one per carrier and number: its duplicate check
  // leaves the entry date out.
  bool baixado = false;
  // The folder import: payables coded "NF ENTRADA" with Credito 0, found
  // again by company, due date and number; no record of the received
  // document.
  bool importacao_pasta = false;
};

struct ResultadoEntradaCTe {
  std::string erro;
  bool ignorado = false;  // numbered 0 or not of production: skipped silently
  int sequencial = 0;
  int idDFe = 0;
  int pagaveis = 0;
};

// The refusals checked before the billing dialog is shown; empty when the
// document may be entered.
std::string ConfereCTeEntradaXML(db::Connection& c, int empresa, const CTeEntrada& n, const TransportadoraEntrada& t,
                                 bool sem_data = false);

// The entry of a carrier's CT-e: header, payables of its duplicates (code
// "CTe ENTRADA", none written twice), the downloaded-document record with
// its text and the file under the company's folder. One transaction.
ResultadoEntradaCTe GravarCTeEntradaXML(db::Connection& c, int empresa, const CTeEntrada& n,
                                        const TransportadoraEntrada& t, const OpcoesEntradaCTe& o);

}  // namespace quinvo::purchases
