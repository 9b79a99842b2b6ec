#pragma once
// The base of every bank layout: identity and widths, the FEBRABAN due-date
// factor, barcode and typed line, the nosso-número check digit, species
// codes and the remittance file name. A bank replaces what differs.
#include <memory>
#include <string>
#include <vector>

#include "boleto/core/titulo.h"
#include "dfe/validators/check_digit.h"

namespace quinvo::boleto {

class TFiscBanco;

class TFiscBancoClass {
 public:
  explicit TFiscBancoClass(TFiscBanco* owner);
  virtual ~TFiscBancoClass() = default;

  TFiscBanco* Owner() const { return fOwner; }

  int Numero = 0;
  int Digito = 0;
  std::string Nome = "Não definido";
  int NumeroCorrespondente = 0;
  int TamanhoAgencia = 4;
  int TamanhoCarteira = 0;
  int TamanhoConta = 10;
  int TamanhoMaximoNossoNum = 10;
  int TamanhoNumeroDocumento = 15;
  std::vector<std::string> OrientacoesBanco;
  std::string LocalPagamento;  // empty: the bank's own text
  std::string CodigosMoraAceitos = "12";
  std::string CodigosGeracaoAceitos = "0123456789";
  int LayoutVersaoArquivo = 0;
  int LayoutVersaoLote = 0;
  int CasasDecimaisMoraJuros = 2;
  int ModuloMultiplicadorInicial = 0;
  int ModuloMultiplicadorFinal = 0;
  int ModuloMultiplicadorAtual = 0;
  std::string CodParametroMovimento;
  std::string DensidadeGravacao;
  int QtdRegsLote = 0;
  int QtdRegsCobranca = 0;
  double VlrRegsCobranca = 0;
  int DigitosSequencialArquivoRemessa = 2;
  dfe::TFiscCalcDigito Modulo;

  virtual std::string CalcularDigitoCodigoBarras(const std::string& codigoBarras43);
  virtual std::string CalcularFatorVencimento(TFiscData vencimento);
  virtual std::string DefineCampoLivreCodigoBarras(const TFiscTitulo& titulo);
  virtual std::string MontarCodigoBarras(const TFiscTitulo& titulo);
  // Title may be null (a barcode returned by a bank web service).
  virtual std::string MontarLinhaDigitavel(const std::string& codigoBarras, const TFiscTitulo* titulo);
  virtual std::string DefineNumeroDocumentoModulo(const TFiscTitulo& titulo);
  // The printed fields: nosso número, agency / beneficiary code, carteira.
  virtual std::string MontarCampoNossoNumero(const TFiscTitulo& titulo);
  virtual std::string MontarCampoCodigoCedente(const TFiscTitulo& titulo);
  virtual std::string MontarCampoCarteira(const TFiscTitulo& titulo);
  // The place of payment and the acceptance letter printed on the slip.
  virtual std::string GetLocalPagamento();
  virtual std::string DefineAceiteImpressao(const TFiscTitulo& titulo);
  virtual std::string ConverterDigitoModuloFinal();
  virtual std::string CalcularDigitoVerificador(const TFiscTitulo& titulo);
  virtual std::string DefineEspecieDoc(const TFiscTitulo& titulo);
  // The beneficiary's document kind: "2" when its TipoDocumento is 2,
  // otherwise the traditional "1".
  virtual std::string DefineTipoDocumento();
  // The codes and dates the remittance records write for a title: the
  // guarantor's person ("1", "2", "9", else "0"), who distributes the slip,
  // the title's characteristic, the acceptance letter ("A" / "N"), the
  // interest code, and the interest and fine start dates in `formato`
  // (zeros of the format's length when there is none).
  virtual std::string DefineTipoSacadoAvalista(const TFiscTitulo& titulo);
  virtual std::string DefineTipoDistribuicao(const TFiscTitulo& titulo);
  virtual std::string DefineCaracTitulo(const TFiscTitulo& titulo);
  virtual std::string DefineAceiteRemessa(const TFiscTitulo& titulo);
  virtual std::string DefineCodigoMoraJuros(const TFiscTitulo& titulo);
  // The interest amount as a record writes it: ValorMoraJuros times ten to
  // the layout's interest decimals (100 when those make no integer), half
  // to even, zero-filled to `largura`.
  virtual std::string DefineValorMoraJuros(int largura, const TFiscTitulo& titulo);
  // The nosso número and its digit of a remittance detail: zeros of the
  // carteira's width and "0" when the bank issues the slip; otherwise the
  // title's number and its check digit ("0" for an empty number).
  virtual void DefineNossoNumeroEDigito(const TFiscTitulo& titulo, std::string& nossoNumero, std::string& digito);
  // The CNAB 400 message record "2" of a title whose message has more than
  // one line (lines 2 to 5); empty otherwise. `nRegistro` is the number of
  // the last record written.
  virtual std::string MontaInstrucoesCNAB400(TFiscTitulo& titulo, int nRegistro);
  // The 4-character instruction area: protest days, "9999" for the command
  // "31", write-off days, or the two instructions. A bank's own version may
  // rewrite the title's instructions.
  virtual std::string DefineInstrucoesProtestoBaixa(TFiscTitulo& titulo);
  virtual std::string DefineDataMoraJuros(const TFiscTitulo& titulo, std::string_view formato);
  virtual std::string DefineDataMulta(const TFiscTitulo& titulo, std::string_view formato);
  // The payer's person ("01", "02", else "99"); the protest or negativation
  // code ("1", "2", "3", "7", "8", else "0") and the kind of its days
  // ("1" calendar, "2" working); the discount code ("2" for a percentage up
  // to a date, "1", "0" without discount) and date (zeros without discount
  // or date); the fine code ("2" with a fine, else "0"); who issues the slip
  // ("1", "4", "5", else "2"); a discount kind as its one-digit ordinal.
  virtual std::string DefineTipoSacado(const TFiscTitulo& titulo);
  virtual std::string DefineCodigoProtesto(const TFiscTitulo& titulo);
  virtual std::string DefineTipoDiasProtesto(const TFiscTitulo& titulo);
  virtual std::string DefineCodigoDesconto(const TFiscTitulo& titulo);
  virtual std::string DefineDataDesconto(const TFiscTitulo& titulo, std::string_view formato);
  virtual std::string DefineCodigoMulta(const TFiscTitulo& titulo);
  virtual std::string DefineResponEmissao();
  virtual std::string TipoDescontoToString(TFiscTipoDesconto tipo);
  virtual std::string TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo);
  virtual TFiscTipoOcorrencia CodOcorrenciaToTipo(int codigo);
  virtual std::string TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo);
  virtual TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo);
  // The remittance command of an occurrence ("01" in the base).
  virtual std::string TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo);
  // Text and code of an occurrence complement (empty in the base).
  virtual std::string CompOcorrenciaOutrosDadosToDescricao(TFiscComplementoOcorrenciaOutrosDados complemento);
  virtual std::string CompOcorrenciaOutrosDadosToCodigo(TFiscComplementoOcorrenciaOutrosDados complemento);
  // Text of a return's rejection reason (empty in the base).
  virtual std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo);
  virtual std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, const std::string& motivo);

  // The text of a reason code as the generic CNAB 400 reader gives it: by
  // number when the code is numeric, else by the code's text.
  std::string DescricaoMotivo(TFiscTipoOcorrencia tipo, const std::string& codigo);

  // Where the generic CNAB 400 return reader finds its fields.
  virtual std::string DefineNossoNumeroRetorno(std::string_view linha);
  virtual int DefineTamanhoContaRetorno();
  virtual int DefineTamanhoAgenciaRetorno();
  virtual int DefinePosicaoNossoNumeroRetorno();
  virtual int DefineTamanhoNossoNumeroRetorno();
  virtual int DefinePosicaoCarteiraRetorno();
  virtual int DefinePosicaoAgenciaRetorno();
  virtual int DefinePosicaoContaRetorno();
  virtual void LerRetorno400Transacao4(TFiscTitulo* titulo, const std::string& linha);
  // Where the generic CNAB 240 return reader finds its fields: the branch
  // and account check digits of the file header (CNAB 240 only), the
  // beneficiary document of the header, and the segment T and U fields.
  virtual int DefinePosicaoAgenciaDigiretorno();
  virtual int DefinePosicaoContaDigitoRetorno();
  virtual std::string DefinerCnpjCPFRetorno240(const std::string& linha);
  virtual std::string DefineSeuNumeroRetorno(const std::string& linha);
  virtual std::string DefineNumeroDocumentoRetorno(const std::string& linha);
  virtual std::string DefineDataOcorrenciaRetorno240(const std::string& linha);
  // The rejection reasons of a segment T and the liquidation channel of a
  // segment U (nothing in the base).
  virtual void DefineRejeicaoComplementoRetorno(const std::string& linha, TFiscTitulo& titulo);
  virtual void DefineCanalLiquidacaoRetorno240(const std::string& linha, TFiscTitulo& titulo);

  // Beneficiary fields of the generic records.
  virtual std::string DefineTipoInscricao();
  virtual std::string DefineCodigoConvenio(int tamanho);
  virtual std::string DefineDigitoAgencia();
  virtual std::string DefineDigitoConta();
  virtual std::string DefineDigitoAgenciaConta();
  virtual std::string DefineUsoReservadoHeader240();
  virtual std::string DefineCodigoCedente240();

  // Remittance records. CNAB 400 operations append lines; CNAB 240 ones
  // return their records joined by CR LF.
  virtual void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa);
  virtual void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa);
  virtual void GerarRegistroTrailler400(std::vector<std::string>& remessa);
  virtual std::string GerarRegistroHeader240(int numeroRemessa);
  virtual std::string GerarRegistroTransacao240(TFiscTitulo& titulo);
  virtual std::string GerarRegistroTrailler240(std::vector<std::string>& remessa);
  virtual void LerRetorno400(const std::vector<std::string>& retorno);
  virtual void LerRetorno240(const std::vector<std::string>& retorno);
  // The nosso-número width for a title's carteira, number and convênio.
  virtual int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero,
                                           const std::string& convenio);
  // Each raises when its beneficiary datum is missing and the bank needs it.
  virtual void EhObrigatorioNomeBeneficiario();
  virtual void EhObrigatorioConta();
  virtual void EhObrigatorioContaDV();
  virtual void EhObrigatorioAgencia();
  virtual void EhObrigatorioAgenciaDV();
  // Raises when the web-service list query has no situation (a bank whose
  // query goes without one replaces it).
  virtual void NaoPermiteFiltroWSNenhum();
  // Refuses printing when the layout cannot build its slips.
  virtual void ConferirImpressao();

  // The interest figure of a title: ValorMoraJuros as it is for a monthly
  // rate or value (or CodigoMora "2" / "B"), else that percentage of the
  // amount rounded to cents; the fine figure: PercentualMulta times 100 when
  // it is a fixed value, else as it is.
  virtual double CalcularPadraoJuros(const TFiscTitulo& titulo);
  virtual double CalcularPadraoMulta(const TFiscTitulo& titulo);
  virtual std::string CalcularNomeArquivoRemessa();
  // Raises when a return file is not the beneficiary's; true otherwise.
  virtual bool ValidarDadosRetorno(const std::string& agencia, const std::string& conta, const std::string& cnpjcpf,
                                   bool conferirCodigo);

 protected:
  TFiscBoleto& Boleto() const;
  // The account block of the CNAB 240 headers (14 characters).
  std::string BlocoConta240();
  // The barcode of any layout: 44 digits, else EFiscBoleto naming the title.
  static void ConferirCodigoBarras(const std::string& codigo, const TFiscTitulo* titulo);
  // The barcode of a title from its free field: the bank and currency
  // (four digits), the due-date factor, the amount in ten digits of cents and
  // the free field, the check digit put in the fifth place; checked as above.
  std::string MontarCodigoBarrasDoCampoLivre(const std::string& bancoMoeda, const TFiscTitulo& titulo,
                                             const std::string& livre);

 private:
  TFiscBanco* fOwner;
};

// The overrides most bank layouts declare together, one group a line in the
// bank's class (each written `QUINVO_BANCO_CAMPOS;`): the printed fields and
// barcode; the occurrence codes (with the rejection reasons and the
// remittance codes in QUINVO_BANCO_CODIGOS); the records and return of the
// CNAB 400 and CNAB 240 files (both in QUINVO_BANCO_CNAB).
#define QUINVO_BANCO_CAMPOS                                                                        \
  std::string MontarCodigoBarras(const TFiscTitulo& titulo) override;                              \
  std::string MontarCampoNossoNumero(const TFiscTitulo& titulo) override;                          \
  std::string MontarCampoCodigoCedente(const TFiscTitulo& titulo) override
#define QUINVO_BANCO_OCORRENCIAS                                                                   \
  TFiscTipoOcorrencia CodOcorrenciaToTipo(int codigo) override;                                    \
  std::string TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) override;                              \
  std::string TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) override
#define QUINVO_BANCO_CODIGOS                                                                       \
  QUINVO_BANCO_OCORRENCIAS;                                                                        \
  std::string CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia tipo, int motivo) override;         \
  using TFiscBancoClass::CodMotivoRejeicaoToDescricao;                                             \
  TFiscTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) override
#define QUINVO_BANCO_CNAB400                                                                       \
  void GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) override;      \
  void GerarRegistroTransacao400(TFiscTitulo& titulo, std::vector<std::string>& remessa) override; \
  void GerarRegistroTrailler400(std::vector<std::string>& remessa) override;                       \
  void LerRetorno400(const std::vector<std::string>& retorno) override
#define QUINVO_BANCO_CNAB240                                                                       \
  std::string GerarRegistroHeader240(int numeroRemessa) override;                                  \
  std::string GerarRegistroTransacao240(TFiscTitulo& titulo) override;                             \
  std::string GerarRegistroTrailler240(std::vector<std::string>& remessa) override;          \
  void LerRetorno240(const std::vector<std::string>& retorno) override
#define QUINVO_BANCO_CNAB                                                                          \
  QUINVO_BANCO_CNAB400;                                                                            \
  QUINVO_BANCO_CNAB240

// A bank the selector knows by number whose layout this version does not
// carry: identity only; barcode, remittance, return and print refuse.
class TFiscBancoNaoSuportado : public TFiscBancoClass {
 public:
  TFiscBancoNaoSuportado(TFiscBanco* owner, int numero, int digito, int correspondente);

  std::string MontarCodigoBarras(const TFiscTitulo& titulo) override;
  std::string MontarLinhaDigitavel(const std::string& codigoBarras, const TFiscTitulo* titulo) override;
  QUINVO_BANCO_CNAB;
  void ConferirImpressao() override;
  // The beneficiary data such a bank needs are its layout's to say: none is
  // asked here (its web service may still register slips; remittance and
  // print refuse on their own).
  void EhObrigatorioNomeBeneficiario() override {}
  void EhObrigatorioConta() override {}
  void EhObrigatorioContaDV() override {}
  void EhObrigatorioAgencia() override {}
  void EhObrigatorioAgenciaDV() override {}

 private:
  [[noreturn]] void Recusar() const;
};

}  // namespace quinvo::boleto
