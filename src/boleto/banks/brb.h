#pragma once
// BRB (070-1): the ASBACE key of the barcode and the nosso número, printed
// fields, the DCB remittance (a 39-character header, 400-character details)
// and the return reader.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoBRB : public TFiscBancoClass {
 public:
  explicit TFiscBancoBRB(TFiscBanco* owner);

  std::string MontarChaveASBACE(const TFiscTitulo& titulo);
  // The two check digits of the first 23 characters of a key.
  static std::string CalculaDigitosChaveASBACE(const std::string& chave);
  TFiscTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;
  QUINVO_BANCO_CAMPOS;
  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;
};

// The weighted sum of a digit text (weights 2 up to `pesoMaximo` from the
// right, then again from 2) modulo 11: the remainder itself when `resto`,
// else its check digit (1 for a remainder of 0, 1 or 10, else 11 - R).
std::string CalculaModulo11(const std::string& digitos, int pesoMaximo, bool resto);
// The first check digit of a key's first 23 characters (modulo 10, weights
// 2 and 1 from the right).
int CalculaPrimeiroDigitoASBACE(const std::string& chave);
// The second check digit (modulo 11, weights 2 to 7); a remainder of 1
// raises `primeiro` by one (9 becomes 0) and counts again.
int CalculaSegundoDigitoASBACE(const std::string& chave, int& primeiro);

// Field table of a record: 'H' (the 39-character header), '1' (detail).
std::span<const TFiscCampoCNAB> BRBRegistro(char registro);

}  // namespace quinvo::boleto
