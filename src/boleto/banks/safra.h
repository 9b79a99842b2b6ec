#pragma once
// Banco Safra (422-7): nosso-número digit, barcode, printed fields, CNAB 400
// and CNAB 240 both ways (totals per collection characteristic) and the code
// tables.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoSafra : public TFiscBancoClass {
 public:
  explicit TFiscBancoSafra(TFiscBanco* owner);

  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  QUINVO_BANCO_CODIGOS;

  QUINVO_BANCO_CNAB;

 private:
  int FNumeroRemessa = 0;
  int FSequencia = 0;
  // Titles and totals of the CNAB 240 file being written, by the company's
  // collection characteristic (the CNAB 400 count and total belong to the
  // unit).
  int FQuantidadeCobrancaSimples = 0;
  int FQuantidadeCobrancaVinculada = 0;
  int FQuantidadeCobrancaCaucionada = 0;
  int FQuantidadeCobrancaDescontada = 0;
  TFiscMoeda FValorCobrancaSimples = 0;
  TFiscMoeda FValorCobrancaVinculada = 0;
  TFiscMoeda FValorCobrancaCaucionada = 0;
  TFiscMoeda FValorCobrancaDescontada = 0;
};

// Field table of a record: CNAB 400 '0', '1', '9'; CNAB 240 'A', 'L', 'P',
// 'Q', 'R', '5', '9'.
std::span<const TFiscCampoCNAB> SafraRegistro400(char registro);
std::span<const TFiscCampoCNAB> SafraRegistro240(char registro);

}  // namespace quinvo::boleto
