#pragma once
// Unicred RS (091-4): the nosso-número digit over carteira and number, the
// barcode's free field, its CNAB 400 detail and CNAB 240 segments (the
// headers, trailers and return readers are the generic ones) and the code
// tables. Also the base of the Unicred do Brasil layout.
#include <span>

#include "boleto/core/banco_class.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_record.h"

namespace quinvo::boleto {

// What the Unicred segments P, Q and R are written from besides the title
// and the beneficiary: the values each Unicred layout works out its own way.
struct TFiscSegmentosUnicred {
  std::string Documento;     // P 63-77
  std::string Caucionada;    // P 108
  std::string CodigoMora, ValorMora;  // P 118, 127-141
  std::string CodigoProtesto, DiasProtesto;  // P 221, 222-223
  std::string CodigoMulta, Multa;  // R 66, 75-89 (no R without a fine)
};

class TFiscBancoUnicredRS : public TFiscBancoClass {
 public:
  explicit TFiscBancoUnicredRS(TFiscBanco* owner);

  std::string DefineNumeroDocumentoModulo(const TFiscTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(const TFiscTitulo& titulo) override;
  std::string DefineCodigoCedente240() override;
  int DefineTamanhoContaRetorno() override { return 12; }
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;
  // The return's account comes in 12 digits: its leading zeros are not the
  // beneficiary's.
  bool ValidarDadosRetorno(const std::string& agencia, const std::string& conta, const std::string& cnpjcpf,
                           bool conferirCodigo) override;

  // Interest, discount and fine codes of the records.
  std::string DefineCodigoMoraJuros(const TFiscTitulo& titulo) override;
  std::string DefineCodigoDesconto(const TFiscTitulo& titulo) override;
  std::string DefineCodigoMulta(const TFiscTitulo& titulo) override;
  // The nosso número and its digit as the records carry them: zeros when
  // the bank issues the slip.
  void DefineNossoNumeroEDigito(const TFiscTitulo& titulo, std::string& nossoNumero, std::string& digito) override;
  // Both joined, as the records write them.
  std::string NossoNumeroComDigito(const TFiscTitulo& titulo);

  QUINVO_BANCO_CODIGOS;
  std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) override;

  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override;
  // The generic reader, its reasons without the number-keyed texts.
  void LerRetorno400(const std::vector<std::string>& retorno) override;
  std::string GerarRegistroTransacao240(TFiscTitulo& titulo) override;

 protected:
  // The title's 0-based place in the component's list.
  int PosicaoNaLista(const TFiscTitulo& titulo) const;
  // The fine amount of segment R (cents) for a fine code; `truncar` cuts a
  // percentage's amount to the cent instead of rounding it.
  std::string ValorMulta240(const TFiscTitulo& titulo, const std::string& codigo, bool truncar) const;
  // The message record "2" of a title with more than one message line.
  std::string MontaInstrucoesCNAB400(TFiscTitulo& titulo, int registros) override;
  // The segments P, Q and (with a fine) R of a title, numbered from its
  // place in the list.
  std::string MontarSegmentos240(TFiscTitulo& titulo, const TFiscSegmentosUnicred& valores);
};

// The payer's part of the Unicred CNAB 400 details (219-400): kind,
// document, name, address and the sequence, after the fields before 219.
std::vector<cnab::TFiscCampoEscrito> DetalheUnicred400(std::initializer_list<cnab::TFiscCampoEscrito> ate218);

// Field table of a record: CNAB 400 '1' (detail), '2' (messages); CNAB 240
// 'P', 'Q', 'R'.
std::span<const TFiscCampoCNAB> UnicredRSRegistro400(char registro);
std::span<const TFiscCampoCNAB> UnicredRSRegistro240(char registro);

}  // namespace quinvo::boleto
