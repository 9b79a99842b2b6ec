#pragma once
// What the banks of the ASBACE family (Banestes, Banese, BRB) share over
// the CNAB engine: the key shown in groups and the barcode it closes, their
// common occurrence and reason tables, species, and the CNAB 400 records
// they write and read alike. Each bank keeps the fields it writes its own
// way as sources handed to these records.
#include <span>
#include <string>
#include <string_view>

#include "boleto/core/cnab_engine.h"

namespace quinvo::boleto::cnab::asbace {

// The 25-character key for display: characters 1-4, 5-8, ..., 21-24 each
// followed by a blank, then the 25th (six blanks for no key).
std::string Agrupada(std::string_view chave);
// The 44-digit barcode over the key: bank (three digits), currency "9",
// the general check digit, due-date factor, amount in cents (10 digits)
// and the key as free field. The caller checks the result.
std::string CodigoBarras(TFiscBancoClass& banco, const TFiscTitulo& titulo, std::string_view chave);

// The family's return occurrences (29, 33, 34 and 35 belong to CNAB 240
// only).
extern const TFiscTabelaOcorrencias kOcorrencias;
// Reasons of settlements (1-8) and of write-offs (9-15), one table.
std::span<const TFiscCodigoTexto> LiquidacaoBaixa();
std::span<const TFiscCodigoTexto> Liquidacao();
std::span<const TFiscCodigoTexto> Baixa();
// Reasons of the fee debits (1-20).
std::span<const TFiscCodigoTexto> Tarifas();
// A reason missing from its group: the code in two digits + " - Outros Motivos".
std::string OutrosMotivos(int motivo);

// CNAB 240 species by position (1 = "CH" ... 24 = "DD", 25 = "CPR").
std::span<const char* const> Especies240();
// The species code of a CNAB 240 remittance among the first `quantas`
// (exact match), "99" when absent.
std::string Especie240(std::string_view sigla, size_t quantas);

// ---- CNAB 400 ---------------------------------------------------------------

// What the family's CNAB 400 detail is written from besides the title.
struct TFiscRemessa400 : TFiscContextoRemessa {
  std::string Instrucoes;       // positions 157-160
  bool EmissaoCliente = false;  // the beneficiary prints the slip
};
// The instruction area: "P6" and the protest days when a protest date
// after the due date is set, else the two instruction codes (2 digits each).
std::string Instrucoes400(const TFiscTitulo& t);

// The header: "01REMESSA01", "COBRANCA", the account, name, bank and date.
TFiscRegistroEscrito Header400(const char* banco, const char* nome, TFiscFonteCNAB conta);
// The detail; the fields each bank writes its own way come as sources.
struct TFiscDetalhe400 {
  const char* Banco;  // three digits, positions 140-142
  TFiscFonteCNAB CNPJCPF, Conta, NossoNumero, Carteira, CodigoMora;
  TFiscPictureCNAB PictureNossoNumero;
};
TFiscRegistroEscrito Detalhe400(const TFiscDetalhe400& banco);
// The carteira of the detail: `Carteira` trimmed as an integer (0 when it
// is none), its first digit.
std::string Carteira400(const TFiscContextoRemessa& x);
// The trailer: "9", blanks and the sequence number.
const TFiscRegistroEscrito& Trailer400();

// The detail fields every bank of the family reads alike from a CNAB 400
// return; each bank's rule reads the rest.
std::span<const TFiscCampoLido> DetalheLido400();

}  // namespace quinvo::boleto::cnab::asbace
