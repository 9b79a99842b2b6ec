#pragma once
// A title (one slip) and its parties. Dates are day counts from 1899-12-30,
// 0 meaning no date; money is TFiscMoeda (ten-thousandths).
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "boleto/core/enums.h"
#include "boleto/core/retorno_ws.h"
#include "boleto/core/settings.h"
#include "boleto/pix/pix_base.h"
#include "dfe/base/exception.h"
#include "platform/base/strings.h"

namespace quinvo::boleto {

class EFiscBoleto : public dfe::EFiscException {
 public:
  using dfe::EFiscException::EFiscException;
};

// Day count of a calendar date (1899-12-30 is 0).
TFiscData DataBoleto(int ano, int mes, int dia);
// The date as text with the wall-clock pattern tokens (dd, mm, yy, yyyy).
std::string FormatarDataBoleto(TFiscData data, std::string_view padrao);
// Rounded to 2 decimals: a remainder above half a cent up, below it down,
// exactly half (within 0.00001 of a cent) to the even cent.
double ArredondarCentavos(double valor);

class TFiscBoleto;

// The beneficiary's PIX key printed on and registered with its slips.
struct TFiscBoletoChavePIX {
  TFiscPIXTipoChave TipoChavePIX = TFiscPIXTipoChave::tchNenhuma;
  std::string Chave;
};

struct TFiscCedente {
  std::string Nome;
  std::string FantasiaCedente;
  std::string Complemento;
  std::string Telefone;
  TFiscIdentDistribuicao IdentDistribuicao = TFiscIdentDistribuicao::tbClienteDistribui;
  std::string CodigoFlash;
  TFiscIntegradoraBoleto IntegradoraBoleto = TFiscIntegradoraBoleto::tibNenhum;
  TFiscCedenteWS CedenteWS;
  std::string CodigoCedente;
  std::string Agencia;
  std::string AgenciaDigito;
  std::string Conta;
  std::string ContaDigito;
  std::string Convenio;
  std::string CNPJCPF;
  TFiscPessoaCedente TipoInscricao = TFiscPessoa::pJuridica;
  std::string Modalidade;
  std::string CodigoTransmissao;
  std::string Operacao;
  std::string Logradouro;
  std::string NumeroRes;
  std::string Bairro;
  std::string Cidade;
  std::string UF;
  std::string CEP;
  std::string DigitoVerificadorAgenciaConta;
  TFiscResponEmissao ResponEmissao = TFiscResponEmissao::tbCliEmite;
  TFiscCaracTitulo CaracTitulo = TFiscCaracTitulo::tcSimples;
  uint8_t TipoDocumento = 1;
  TFiscTipoCarteira TipoCarteira = TFiscTipoCarteira::tctSimples;
  TFiscBoletoChavePIX PIX;

  // The slip component whose bank the setters below consult (set by it).
  TFiscBoleto* FiscBoleto = nullptr;
  // Letters and digits only, upper-cased, validated as a CPF (pFisica or 11
  // characters) or a CNPJ and stored formatted; a failure keeps the old value.
  void SetCNPJCPF(const std::string& valor);
  // A non-zero integer is zero-padded to the bank's width; other text is
  // stored as given.
  void SetConta(const std::string& valor);
  void SetAgencia(const std::string& valor);
};

struct TFiscSacadoAvalista {
  // A title without a guarantor declares none to the bank: the remittances
  // write their "no guarantor" code (0, 00 or 09) and no document, never a
  // natural person with a zero CPF.
  TFiscPessoa Pessoa = TFiscPessoa::pNenhum;
  std::string NomeAvalista;
  std::string CNPJCPF;
  std::string Logradouro;
  std::string Numero;
  std::string Complemento;
  std::string Bairro;
  std::string Cidade;
  std::string UF;
  std::string CEP;
  std::string Email;
  std::string Fone;
  std::string InscricaoNr;
};

struct TFiscSacado {
  TFiscPessoa Pessoa = TFiscPessoa::pFisica;
  std::string NomeSacado;
  std::string CNPJCPF;
  std::string Logradouro;
  std::string Numero;
  std::string Complemento;
  std::string Bairro;
  std::string Cidade;
  std::string UF;
  std::string CEP;
  std::string Email;
  std::string Fone;
  std::string Mensagem;
  TFiscSacadoAvalista SacadoAvalista;
  // The guarantor's name.
  const std::string& Avalista() const { return SacadoAvalista.NomeAvalista; }
  void SetAvalista(const std::string& valor) {
    if (valor != SacadoAvalista.NomeAvalista) SacadoAvalista.NomeAvalista = valor;
  }
};

struct TFiscTitulo;

// The remittance command or return occurrence of a title. Its code and text
// are the selected bank's, asked of the bank at each read.
class TFiscOcorrencia {
 public:
  explicit TFiscOcorrencia(const TFiscTitulo* titulo) : fTitulo(titulo) {}
  TFiscOcorrencia(const TFiscOcorrencia&) = delete;
  TFiscOcorrencia& operator=(const TFiscOcorrencia&) = delete;

  TFiscTipoOcorrencia Tipo = TFiscTipoOcorrencia::toRemessaRegistrar;
  // What an "other data" command changes, for the layouts that say it.
  TFiscComplementoOcorrenciaOutrosDados ComplementoOutrosDados = TFiscComplementoOcorrenciaOutrosDados::TCompDesconto;
  // The bank's code of Tipo and its text.
  std::string CodigoBanco() const;
  std::string Descricao() const;

 private:
  const TFiscTitulo* fTitulo;
};

// PIX data of a title: the BR Code printed as a QR code, the payload
// location of a dynamic code and its transaction id.
struct TFiscBoletoPIXQRCode {
  std::string emv;
  std::string url;
  std::string txId;
  // A dynamic BR Code over `url` for the title's beneficiary (the builder's
  // own faults ignored: no text when it refuses); raises when the URL or
  // the id is empty.
  void PIXQRCodeDinamico(const std::string& aUrl, const std::string& aTxId, const TFiscTitulo& titulo);
};

// An NF-e the title charges.
struct TFiscDadosNFe {
  std::string ChaveNFe;
  std::string NumNFe;
  TFiscMoeda ValorNFe = 0;
  TFiscData EmissaoNFe = 0;
};

// The invoices a title collects, in the order they were added.
class TFiscListadeNFes : public std::vector<TFiscDadosNFe> {
 public:
  using std::vector<TFiscDadosNFe>::vector;
  // Appends the item and returns its index.
  int Add(TFiscDadosNFe item) {
    push_back(std::move(item));
    return static_cast<int>(size()) - 1;
  }
};

// What a print's picture offers a title: a file loaded into it.
class TFiscFiguraLogo {
 public:
  virtual ~TFiscFiguraLogo() = default;
  virtual void LoadFromFile(const std::string& arquivo) = 0;
};

// Where and how a title was paid (from a return).
struct TFiscTituloLiquidacao {
  int Banco = 0;
  std::string Agencia;
  std::string Origem;
  std::string FormaPagto;
};

struct TFiscTitulo {
  explicit TFiscTitulo(TFiscBoleto* owner) : FiscBoleto(owner) {}

  TFiscBoleto* FiscBoleto;
  std::string NumeroDocumento;
  std::string NossoNumero;
  std::string SeuNumero;
  int Parcela = 1;
  std::string Carteira;
  std::string EspecieDoc = "DM";
  std::string EspecieMod;
  TFiscAceiteTitulo Aceite = TFiscAceiteTitulo::atNao;
  TFiscData Vencimento = 0;
  TFiscData DataDocumento = 0;
  TFiscData DataProcessamento = 0;
  TFiscData DataProtesto = 0;
  TFiscData DataBaixa = 0;
  TFiscData DataMoraJuros = 0;
  TFiscData DataDesconto = 0;
  TFiscMoeda ValorDocumento = 0;
  TFiscMoeda ValorAbatimento = 0;
  TFiscMoeda ValorDesconto = 0;
  TFiscMoeda ValorPago = 0;
  TFiscMoeda ValorRecebido = 0;
  TFiscMoeda ValorIOF = 0;
  TFiscMoeda ValorDespesaCobranca = 0;
  TFiscMoeda ValorOutrasDespesas = 0;
  TFiscMoeda ValorOutrosCreditos = 0;
  TFiscData DataOcorrencia = 0;
  TFiscData DataCredito = 0;
  double ValorMoraJuros = 0;
  double PercentualMulta = 0;
  bool MultaValorFixo = false;
  std::string CodigoMora;
  TFiscCodigoJuros CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
  std::string Instrucao1;
  std::string Instrucao2;
  std::string LocalPagamento;
  std::string UsoBanco;
  std::vector<std::string> Mensagem;
  TFiscOcorrencia OcorrenciaOriginal{this};
  TFiscTipoDesconto TipoDesconto = TFiscTipoDesconto::tdNaoConcederDesconto;
  TFiscTipoDesconto TipoDesconto2 = TFiscTipoDesconto::tdNaoConcederDesconto;
  TFiscData DataDesconto2 = 0;
  TFiscMoeda ValorDesconto2 = 0;
  TFiscTipoDesconto TipoDesconto3 = TFiscTipoDesconto::tdNaoConcederDesconto;
  TFiscData DataDesconto3 = 0;
  TFiscMoeda ValorDesconto3 = 0;
  TFiscData DataMulta = 0;
  TFiscData DataLimitePagto = 0;
  TFiscCodigoNegativacao CodigoNegativacao = TFiscCodigoNegativacao::cnNaoProtestar;
  TFiscTipoDiasIntrucao TipoDiasProtesto = TFiscTipoDiasIntrucao::diCorridos;
  int DiasDeProtesto = 0;
  int DiasDeNegativacao = 0;
  TFiscCarteiraEnvio CarteiraEnvio = TFiscCarteiraEnvio::tceCedente;
  std::string CodigoLiquidacao;
  std::string CodigoLiquidacaoDescricao;
  // Discount per day of early payment.
  TFiscMoeda ValorDescontoAntDia = 0;
  // The beneficiary's characteristic when the title was created.
  TFiscCaracTitulo CaracTitulo = TFiscCaracTitulo::tcSimples;
  // Rejection reasons of a return and their texts, index-aligned.
  std::vector<std::string> MotivoRejeicaoComando;
  std::vector<std::string> DescricaoMotivoRejeicaoComando;
  TFiscTituloLiquidacao Liquidacao;
  TFiscBoletoPIXQRCode QrCode;
  // What the bank's web service answered for this title. Only the web
  // service paths fill it, so it is made on the first change: reading it
  // from a const title before that gives an empty answer, and a return file
  // of many titles never holds one per title.
  TFiscBoletoRetornoWS& RetornoWeb();
  const TFiscBoletoRetornoWS& RetornoWeb() const;
  std::vector<std::string> Detalhamento;
  std::vector<std::string> Informativo;
  TFiscTipoDiasIntrucao TipoDiasNegativacao = TFiscTipoDiasIntrucao::diCorridos;
  std::string OrgaoNegativador;
  // Read back from a return or a bank's web service.
  std::string LinhaDigitada;
  std::string HoraBaixa;
  std::vector<std::string> Instrucoes;
  std::string Referencia;
  std::string Versao;
  std::string TextoLivre;
  TFiscTipoImpressao TipoImpressao = TFiscTipoImpressao::tipNormal;
  TFiscCodigoDesconto CodigoDesconto = TFiscCodigoDesconto::cdSemDesconto;
  TFiscData DataAbatimento = 0;
  TFiscData DataNegativacao = 0;
  TFiscData DataRegistro = 0;
  std::string NossoNumeroCorrespondente;
  std::string Instrucao3;
  std::string Instrucao4;
  std::string Instrucao5;
  int TotalParcelas = 1;
  TFiscCodigoMulta CodigoMulta = TFiscCodigoMulta::cmValorFixo;
  std::string CodigoGeracao = "2";
  std::string Competencia;
  std::string ArquivoLogoEmp;
  bool Verso = false;
  TTipo_Pagamento TipoPagamento = TTipo_Pagamento::tpNao_Aceita_Valor_Divergente;
  int QtdePagamentoParcial = 0;
  int QtdeParcelas = 0;
  TFiscMoeda ValorMinPagamento = 0;
  TFiscMoeda ValorMaxPagamento = 0;
  TFiscMoeda PercentualMinPagamento = 0;
  TFiscMoeda PercentualMaxPagamento = 0;
  TFiscListadeNFes ListaDadosNFe;
  TFiscDadosNFe& CriarNFeNaLista() { return ListaDadosNFe.emplace_back(); }
  // Loads ArquivoLogoEmp, the name as stored, into the picture when that
  // file exists; otherwise leaves the picture as it is.
  void CarregaLogoEmp(TFiscFiguraLogo& figura) const;
  TFiscSacado Sacado;

  // How messages name the title: its document number, else its nosso número.
  std::string Identificacao() const;

  // Setters that keep the title consistent with the selected bank. Each
  // leaves the field unchanged when it raises.
  // Digits only, zero-padded to the bank's width; a longer number raises.
  void SetNossoNumero(const std::string& valor);
  // The stored number, or the one the bank's web service returned when the
  // stored one is all zeros.
  const std::string& LerNossoNumero();
  // The PIX data, or those the bank's web service returned when the title
  // holds no BR Code of its own.
  const TFiscBoletoPIXQRCode& LerQrCode();
  // A positive integer is zero-padded to the bank's carteira width.
  void SetCarteira(const std::string& valor);
  void SetCodigoMora(const std::string& valor);
  void SetCodigoGeracao(const std::string& valor);
  // Rounded to the cent, a half cent to the even one.
  void SetValorDocumento(TFiscMoeda valor);
  // The installment pair is checked only when a carnê prints the titles.
  void SetParcela(int valor);
  void SetTotalParcelas(int valor);
  // The due date and the protest / negativation dates and day counts are
  // kept in step with each other.
  void SetVencimento(TFiscData valor);
  void SetDataProtesto(TFiscData valor);
  void SetDiasDeProtesto(int valor);
  void SetTipoDiasProtesto(TFiscTipoDiasIntrucao valor);
  void SetDataNegativacao(TFiscData valor);
  void SetDiasDeNegativacao(int valor);
  void SetTipoDiasNegativacao(TFiscTipoDiasIntrucao valor);

  // This title alone, through the slip component.
  void Imprimir();
  void Imprimir(std::ostream* aStream);
  std::string GerarPDF();
  void GerarPDF(std::ostream* aStream);
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                   bool enviaPDF, const TStrings* sCC = nullptr, const TStrings* anexos = nullptr,
                   const TStrings* aReplyTo = nullptr, const TStrings* sBCC = nullptr);

 private:
  int Indice() const;
  void ConferirImpressao() const;

  std::unique_ptr<TFiscBoletoRetornoWS> fRetornoWeb;
};

}  // namespace quinvo::boleto
