#pragma once
// Banco Mercantil (389-1): composed nosso número and its digit, barcode,
// printed fields, CNAB 400 remittance and the code tables; its returns are
// read by the generic CNAB 400 reader.
#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoMercantil : public TFiscBancoClass {
 public:
  explicit TFiscBancoMercantil(TFiscBanco* owner);

  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  // Agency, modality, carteira, nosso número and its digit (15 characters).
  std::string MontarNossoNumeroComposto(const TFiscTitulo& titulo);

  QUINVO_BANCO_OCORRENCIAS;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void GerarRegistroTrailler400(std::vector<std::string>& remessa) override;

 private:
  std::string Modalidade() const;
};

// Field table of a CNAB 400 record: '0', '1', '9'.
std::span<const TFiscCampoCNAB> MercantilRegistro400(char registro);

}  // namespace quinvo::boleto
