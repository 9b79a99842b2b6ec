#pragma once
// Santander (033-7): nosso-número digit and display, barcode free field,
// remittance field values and code tables, and its CNAB 240 and CNAB 400
// files.
#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

class TFiscBancoSantander : public TFiscBancoClass {
 public:
  explicit TFiscBancoSantander(TFiscBanco* owner);

  std::string DefineNumeroDocumentoModulo(const TFiscTitulo& titulo) override;
  // The nosso número as printed; carteiras 4, 5 and 6 become 102, 101 and
  // 201 on the title.
  std::string MontarCampoNossoNumero(TFiscTitulo& titulo);
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(const TFiscTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(const TFiscTitulo& titulo) override;
  std::string DefineEspecieDoc(const TFiscTitulo& titulo) override;
  std::string DefineTipoSacado(const TFiscTitulo& titulo) override;
  std::string DefineCaracTitulo(const TFiscTitulo& titulo) override;
  std::string DefineTipoDiasProtesto(const TFiscTitulo& titulo) override;
  std::string DefineInstrucoesProtesto(TFiscTitulo& titulo);
  int DefinePosicaoNossoNumeroRetorno() override;
  std::string DefineNossoNumeroRetorno(std::string_view linha) override;

  QUINVO_BANCO_OCORRENCIAS;
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override;
  std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) override;
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;
  std::string CodEspecieDocToTipo(const std::string& codigo);

  QUINVO_BANCO_CNAB;
  // The kind and reasons of a CNAB 240 segment T.
  void DefineOcorrenciaRetorno240(const std::string& codigo, TFiscTitulo& titulo, const std::string& linha);

 private:
  bool C240() const;
  // The one-character carteira code of a CNAB 400 detail.
  std::string DefineCodigoCarteira(const TFiscTitulo& titulo);
  // Segment P's registration form ("1" registered carteira, else "2") and
  // document kind ("2" when the beneficiary's TipoDocumento is 2, else "1").
  std::string DefineFormaCadastramento(const TFiscTitulo& titulo);
  std::string DefineTipoDocumentoCobranca(const TFiscTitulo& titulo);
  // The messages of segments R (lines 1 and 2, 80 characters) and S (lines
  // 3 to 7, 200 characters, blank when the title has two lines or fewer).
  std::string DefineMensagemSegmentoR(const TFiscTitulo& titulo);
  std::string DefineMensagemSegmentoS(const TFiscTitulo& titulo);

  // Sum of the amounts of the CNAB 400 details since the last header.
  TFiscMoeda FvTotalTitulos = 0;
};

// The PIX key kind of both remittance layouts ("0" for none).
std::string SantanderTipoChavePIX(TFiscPIXTipoChave tipo);
// A return's company document through its validating setter, with the kind
// it is checked as; an invalid one raises and leaves the company as it was.
void SantanderDocumentoCedente(TFiscCedente& cedente, bool fisica, const std::string& documento);
// A return's PIX location and id on the title (both layouts).
void SantanderQrCode(const TFiscCedente& cedente, TFiscTitulo& titulo, const std::string& url, const std::string& txId);

// Field table of a CNAB 240 record: 'A' file header, 'L' batch header,
// 'P', 'Q', 'R', 'Y', 'S' the segments, '5' batch trailer, '9' file trailer.
std::span<const TFiscCampoCNAB> SantanderRegistro240(char registro);

// Field table of a CNAB 400 record: '0' header, '1' detail, '8' PIX,
// '2' messages, '9' trailer.
std::span<const TFiscCampoCNAB> SantanderRegistro400(char registro);

}  // namespace quinvo::boleto
