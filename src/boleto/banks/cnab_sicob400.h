#pragma once
// The CNAB 400 layout of Caixa's SICOB collection, which Ailos writes and
// reads alike: the detail's movement and species codes, the plain trailer,
// the return header and the fields and reasons every return detail carries.
// Each bank keeps its own header, detail table and numbering.
#include <span>
#include <string>
#include <string_view>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_engine.h"

namespace quinvo::boleto::sicob400 {

// The detail's movement code of a title's command, "01" (an entry) for any
// other; and back, a new entry for a code the table lacks.
std::string Movimento(TFiscTipoOcorrencia tipo);
TFiscTipoOcorrencia TipoRemessa(int codigo);

// The detail's species code, `senao` for a species the layout lacks.
std::string Especie(std::string_view especie, const char* senao);

// The trailer: "9", blanks and the sequence number.
const cnab::TFiscRegistroEscrito& Trailer();

// Reads the return header into the slip and the company: the bank number
// at 77-79 must be the layout's; the agency and account (27-40) are checked
// against the company unless the slip takes the company from the return,
// and then stored with the name (47-76), the company code and the file's
// date (95-100) and number. Another bank's file raises the slip layer's
// error, or the plain exception for the layouts that say so (`simples`).
void LerCabecalho(TFiscBancoClass& banco, TFiscBoleto& b, std::string_view header, size_t inicioCodigo, size_t tamanhoCodigo,
                  size_t inicioNumero, size_t tamanhoNumero, bool simples = false);

// The fields every return detail carries (your number, document number,
// occurrence and its date, costs, IOF, rebate, discount, interest and other
// credits), and the reason at 87-88 of the occurrences 02 to 10. A reason
// that is not a number stops the reading naming the line, or with the
// program's own conversion error where the layout says so (`conversao`).
std::span<const cnab::TFiscCampoLido> Detalhe();
// Its parts: SeuNumero, NumeroDocumento and the occurrence; the occurrence
// date; the two expenses; the other amounts.
std::span<const cnab::TFiscCampoLido> DetalheIdentificacao();
std::span<const cnab::TFiscCampoLido> DetalheDataOcorrencia();
std::span<const cnab::TFiscCampoLido> DetalheDespesas();
std::span<const cnab::TFiscCampoLido> DetalheValores();
void Motivo(cnab::TFiscContextoRetorno& x, bool conversao = false);

}  // namespace quinvo::boleto::sicob400
