#pragma once
// Banrisul (041-8): the ASBACE-style key whose two digits also check the
// nosso número, barcode, printed fields, CNAB 400 and CNAB 240 both ways
// and the code tables.
#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBanrisul : public TFiscBancoClass {
 public:
  explicit TFiscBanrisul(TFiscBanco* owner);

  // Segments R and Y of the CNAB 240 batch being written.
  int FiQtdSegmentoR = 0;
  int FiQtdSegmentoY = 0;
  // Sum of the CNAB 400 details' amounts since the last header, in reais
  // (the trailer rounds the sum to cents once).
  TFiscMoeda TotalRemessa400 = 0;

  void EhObrigatorioAgenciaDV() override {}
  QUINVO_BANCO_CAMPOS;
  static std::string CalculaDigitosChaveASBACE(const std::string& ChaveASBACESemDigito);

  QUINVO_BANCO_OCORRENCIAS;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, const std::string& motivo) override;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;

  QUINVO_BANCO_CNAB;

 private:
  bool NovoLayout() const { return LayoutVersaoArquivo >= 103; }
};

// Field table of a record: CNAB 400 '0', '1', '9'; CNAB 240 'A', 'L', 'P',
// 'Q', 'R', 'Y' (PIX), 'N' (Y-52 invoices), '5', '9'.
std::span<const TFiscCampoCNAB> BanrisulRegistro400(char registro);
std::span<const TFiscCampoCNAB> BanrisulRegistro240(char registro);

}  // namespace quinvo::boleto
