#pragma once
// Citibank (745-5): nosso-número digit, barcode, printed fields, CNAB 400
// both ways (with the PIX record "4" of the return), CNAB 240 remittance
// and the occurrence table.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoCitiBank : public TFiscBancoClass {
 public:
  explicit TFiscBancoCitiBank(TFiscBanco* owner);

  // The message record "2" of a title with two messages or more (empty
  // otherwise); rewrites the title's messages upper case without accents.
  std::string MontaInstrucoesCNAB400(TFiscTitulo& titulo, int nRegistro) override;
  void EhObrigatorioAgenciaDV() override {}
  void EhObrigatorioContaDV() override {}
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_OCORRENCIAS;
  QUINVO_BANCO_CAMPOS;

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  std::string GerarRegistroTransacao240(TFiscTitulo& titulo) override;
  std::string GerarRegistroTrailler240(std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;
  void LerRetorno400Transacao4(TFiscTitulo* titulo, const std::string& linha) override;

  // Interest per day in reais, from the title's interest code.
  static double CalcularJurosDia(const TFiscTitulo& titulo);

 private:
  // The nosso número and digit records "2" and "7" carry: zeros and "0"
  // when the bank issues the slips.
  void DefinirNossoNumeroEDigito(cnab::TFiscContextoRemessa& x);
  // Sum of the CNAB 240 titles of the file being written, in reais.
  double fValorTotalDocs = 0;
};

// Field tables: CNAB 400 '0', '1', '2', '7', '9'; CNAB 240 'A' (file
// header), 'L' (batch header), 'P', 'Q', 'T' (batch trailer), 'Z' (file
// trailer).
std::span<const TFiscCampoCNAB> CitiBankRegistro400(char registro);
std::span<const TFiscCampoCNAB> CitiBankRegistro240(char registro);

}  // namespace quinvo::boleto
