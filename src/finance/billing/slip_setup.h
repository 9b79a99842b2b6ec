#pragma once
// The slip component set up from one bank account's slip settings (a
// ConfigBoletos row) and the company settings string, and the rules every
// slip path of billing shares when it fills a title: the mapping tables of
// the settings texts, the instruction lines, the nosso número range and the
// daily interest. Plain values in, results out; no database.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/core/boleto.h"
#include "platform/base/datetime.h"

namespace quinvo::db {
class Connection;
}

namespace quinvo::prints::boleto {
class TFiscBoletoFCClass;
}

namespace quinvo::billing {

// One ConfigBoletos row, texts without the blanks of their CHAR width.
struct ContaBoleto {
  int IDPK = 0;
  int CodEmpresa = 0;
  std::string NumBanco, Agencia, DigitoAg, ContaCorrente, DigitoCC, CodigoCedente, Convenio, Modalidade;
  std::string Aceite, Carteira, Cedente, CPF_CNPJ, AssociarNNNF;
  std::string NossoNumeroInicio, NossoNumeroFim, NossoNumeroProximo, Layout;
  int NumRemessa = 0;
  std::string TipoCarteira, InstrucoesMultaAtraso;
  std::optional<double> AliquotaMultaAtraso;
  std::string CaminhoRemessa;
  int DiasProtesto = 0;
  std::string AgruparRemessa, CodigoTransmissao, UsarAPIWS, SacadoAvalista, CaracTitulo;
  int DiasLimitePagto = 0;
  std::string CodigoMoraJuros;
  double PercentualMulta = 0;
  int LayoutVersaoArquivo = 0;
};

// The payer of a slip: the client row and its billing address (when the
// client has a CadClientesCob row).
struct EnderecoPagador {
  std::string Endereco, Numero, Complemento, Bairro, Cidade, UF, Cep;
};
struct Pagador {
  int CodCliente = 0;
  std::string Nome, Fantasia, Tipo, CPF_CNPJ, InscEstadual, CadastroDDA;
  EnderecoPagador NF;                     // Endereco_NF ... Cep_NF
  std::optional<EnderecoPagador> Cobranca;  // the CadClientesCob row
  std::string DDD1_NF, Fone1_NF, DDD2_NF, Fone2_NF;
};

// ---- mapping tables (texts compared exactly)
std::optional<boleto::TFiscTipoCobranca> TipoCobrancaDoNumero(int numero);
std::optional<boleto::TFiscCaracTitulo> CaracTituloDoTexto(std::string_view texto);
std::optional<boleto::TFiscPessoa> PessoaAvalistaDoTexto(std::string_view texto);
std::optional<boleto::TFiscCodigoJuros> CodigoMoraJurosDoTexto(std::string_view texto);
std::optional<boleto::TFiscLayoutRemessa> LayoutRemessaDoTexto(std::string_view texto);
boleto::TFiscAceiteTitulo AceiteDoTexto(std::string_view texto);

// The two forms of the set-up: the service operation (whole NumBanco, 0 when
// it is not an integer, unknown values to their defaults) and the one the
// batch issue, the single slip, the reissue and the return carry out inline
// (the part before "-", a conversion error when it is not an integer, unknown
// values leave the component as it was).
enum class FormaConfiguracao { Servico, Lote };

// Bank type, file-layout version, beneficiary and its address (company
// fields 12, 13, 14, 15, 10, 8, 16) and, with `telefone`, the phone from
// fields 19 and 20. Clears the title list first.
void ConfigurarBancoCedente(boleto::TFiscBoleto& boleto, const ContaBoleto& conta, const std::string& campos_empresa,
                            FormaConfiguracao forma, bool telefone = true);

// What the account lacks of the fields its bank's layout reads (the
// carteira of every title, the beneficiary code, the agreement, the
// modality, the transmission code, as each bank's barcode and remittance
// take them): the message naming the first missing field and where the
// clerk fills it, or empty when nothing is missing. Banks the table does
// not list need none beyond the issue's own checks.
std::string CampoExigidoQueFalta(const ContaBoleto& conta);

// The remittance layout of the account's Layout (unknown texts leave it).
void ConfigurarLayoutRemessa(boleto::TFiscBoleto& boleto, const ContaBoleto& conta);

// Fields 1 to `maximo` of the ";"-joined instructions (0: every field),
// trimmed, the empty ones dropped.
std::vector<std::string> LinhasInstrucoes(std::string_view texto, int maximo);

// The text as a 32-bit integer, or the conversion error "'<texto>' não é um
// valor inteiro válido" (a number past the range included).
int InteiroDoTexto(std::string_view texto);
// The same reading, nothing when the text is not such an integer.
std::optional<int> TentaInteiroDoTexto(std::string_view texto);

// The next nosso número of a batch of `selecionados` slips: the stored
// counter, or 1 when the range has no room (selecionados >= fim - proximo).
struct InicioNossoNumero {
  int proximo = 0;
  bool reiniciado = false;
  bool esgotado = false;  // single slip: the range was used up (fim - proximo < 1)
};
InicioNossoNumero PrepararNossoNumeroLote(std::string_view proximo, std::string_view fim, int selecionados);
// The single slip: restart when fim - proximo <= 1; used up when below 1.
InicioNossoNumero PrepararNossoNumeroAvulso(std::string_view proximo, std::string_view fim);

// The nosso número of a "Não Emitidos" batch title: "N" the counter, "S"
// the NF number followed by the installment, any other value none.
std::optional<std::string> NossoNumeroLote(std::string_view associar, int proximo, int numero_nf, int parcela);

// The monthly rate typed in an issuing form when it is a number above
// 0.001 ("2,5" or "2.5").
std::optional<double> TaxaMensal(std::string_view texto);
// Interest per day: rate x amount / 100 / 30, at `casas` decimals (ABNT NBR
// 5891 with `abnt`, else half away from zero).
double JurosPorDia(double taxa, double valor, int casas, bool abnt);

// The print scale of the slip print component from the company fields:
// AlterarEscalaPadrao on when field 102 is "Sim" or empty; NovaEscala 96
// when field 115 is "96 Pixels Padrão" or empty, else the screen's pixels
// per inch.
void AjustarEscalaBoleto(prints::boleto::TFiscBoletoFCClass& impressao, const std::string& campos_empresa);

// Money of the slip layer (ten-thousandths) from a float amount.
boleto::TFiscMoeda Moeda(double valor);
double DeMoeda(boleto::TFiscMoeda valor);
boleto::TFiscData DiaBoleto(const Date& d);
Date DataDoBoleto(boleto::TFiscData d);

// What a batch title is made of: the work row of the search.
struct LinhaBoleto {
  int CodEmpresa = 0;
  int NumeroVenda = 0;
  int NumeroCli = 0;
  std::string Nome;
  int NumeroNF = 0;
  std::string NumeroFat;
  Date VencimentoFat;
  double ValorFat = 0;
  int Parcela = 0;
  std::string Instrucoes;
  std::string DDA;
  std::string Imprimir = "S";
  std::string RemessaGerada = "N";
  int DiasLimitePagto = 0;
};

// Fills a new batch title (steps of the title filling): local of payment,
// dates, document, acceptance, wallet, amount, payer and address, limit
// date, five instruction lines, fine and interest when `taxa` is given,
// interest kind and the register occurrence. The nosso número is set by the
// caller.
void PreencherTituloLote(boleto::TFiscTitulo& t, const LinhaBoleto& linha, const Pagador& pagador,
                         const ContaBoleto& conta, std::optional<double> taxa, const Date& hoje);

// The payer of a title from the client: the billing address when it has a
// non-blank street (`so_com_endereco`) or whenever it exists, else the
// invoice address; the person kind by the digits of the CPF/CNPJ.
void PreencherSacado(boleto::TFiscTitulo& t, const Pagador& pagador, bool so_com_endereco);

// The parameter block of the slip service (one title of an account).
enum class TModoBoleto { mbAvulso, mbLote, mbNFe, mbNFSe };
struct TBoletoParams {
  int CodEmpresa = 0;
  std::string BancoNumero, Layout;
  boleto::TFiscBoleto* FiscBoleto = nullptr;
  const ContaBoleto* ConfigBoletos = nullptr;
  std::string CamposEmpresa;
  Date Vencimento;
  double ValorDocumento = 0;
  std::string NumeroDocumento, NumeroFatura, Instrucoes, NossoNumero;
  int NumeroVenda = 0;
};

// The slip service: the set-up of the component from the account (the
// service form of the rules) and the titles of a list of parameter blocks,
// numbered from the account's next nosso número; after the last title the
// next number is stored in NossoNumeroProximo of the first block's account
// (through `c`) and answered.
class TBoletoService {
 public:
  static void ConfigurarBancoCedente(const TBoletoParams& params);
  static int CriarTitulosNaLista(db::Connection& c, const std::vector<TBoletoParams>& lista, TModoBoleto modo,
                                 const Date& hoje);
};

}  // namespace quinvo::billing
