#pragma once
// Sicoob (756-0): nosso-número digit and display, barcode free field and
// beneficiary code display.
#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoSicoob : public TFiscBancoClass {
 public:
  explicit TFiscBancoSicoob(TFiscBanco* owner);

  int CalcularTamMaximoNossoNumero(const std::string& carteira);
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& /*nossoNumero*/,
                                   const std::string& /*convenio*/) override {
    return CalcularTamMaximoNossoNumero(carteira);
  }
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) override;
  QUINVO_BANCO_CAMPOS;
  QUINVO_BANCO_OCORRENCIAS;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;

  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  void LerRetorno400(const std::vector<std::string>& retorno) override;

  QUINVO_BANCO_CNAB240;

 private:
  int64_t FNumeroSequencialRegistroNoLote = 0;
  double fpValorTotalDocs = 0;
};

// The remittance movement code of a title's command in either layout.
std::string SicoobCodigoMovimento(TFiscTipoOcorrencia tipo, TFiscLayoutRemessa layout);

// Field table of a CNAB 400 record: '0' header, '1' detail, '9' trailer.
std::span<const TFiscCampoCNAB> SicoobRegistro400(char registro);

// Field table of a CNAB 240 record: 'A' file header, 'L' batch header,
// 'P', 'Q', 'R', 'S' the segments, '5' batch trailer, '9' file trailer.
std::span<const TFiscCampoCNAB> SicoobRegistro240(char registro);

}  // namespace quinvo::boleto
