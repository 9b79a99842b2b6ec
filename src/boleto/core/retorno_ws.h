#pragma once
// What a bank web service answers, read into one bank-independent model:
// the header of the exchange, the title data as the bank holds them, its
// control and receipt data and the rejections it reports.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "boleto/core/enums.h"
#include "boleto/pix/pix_base.h"

namespace quinvo::boleto {

using TFiscData = double;

struct TFiscBoletoRejeicao {
  std::string Campo, Mensagem, Valor, Codigo, Versao, Ocorrencia;
  void Assign(const TFiscBoletoRejeicao& o) { *this = o; }
};

class TFiscBoletoHeader {
 public:
  std::string Versao, Autenticacao, Usuario_Servico, Usuario;
  TOperacao Operacao = TOperacao::tpInclui;
  int Indice = 0;
  std::string Sistema_Origem;
  std::string Id_Origem;
  TFiscData Data_Hora = 0;
  std::string Id_Processo;
  std::string CNPJCPF_Beneficiario;

  // An empty text leaves the stored agency and account as they are.
  const std::string& Agencia() const { return fAgencia; }
  void SetAgencia(const std::string& v) {
    if (!v.empty() && v != fAgencia) fAgencia = v;
  }
  const std::string& ContaCorrente() const { return fContaCorrente; }
  void SetContaCorrente(const std::string& v) {
    if (!v.empty() && v != fContaCorrente) fContaCorrente = v;
  }
  void Assign(const TFiscBoletoHeader& o);

 private:
  std::string fAgencia;
  std::string fContaCorrente;
};

struct TFiscBoletoControleNegocial {
  std::string OriRetorno, CodRetorno, NSU, Retorno;
  void Assign(const TFiscBoletoControleNegocial& o) { *this = o; }
};

struct TFiscBoletoComprovante {
  std::string Hora;
  TFiscData Data = 0;
  void Assign(const TFiscBoletoComprovante& o) { *this = o; }
};

struct TFiscBoletoIDBoleto {
  std::string CodBarras, LinhaDig, NossoNum, URL, IDBoleto, URLPDF;
  void Assign(const TFiscBoletoIDBoleto& o) { *this = o; }
};

struct TFiscBoletoSacadoRet {
  TFiscPessoa Pessoa = TFiscPessoa::pFisica;
  std::string NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Fone;
  void Assign(const TFiscBoletoSacadoRet& o) { *this = o; }
};

struct TFiscBoletoSacadoAvalistaRet {
  TFiscPessoa Pessoa = TFiscPessoa::pFisica;
  std::string NomeAvalista, CNPJCPF;
  void Assign(const TFiscBoletoSacadoAvalistaRet& o) { *this = o; }
};

struct TFiscBoletoTituloRet {
  std::string CodBarras, LinhaDig, URL, Instrucao1, Instrucao2, Instrucao3;
  int Parcela = 0;
  double PercentualMulta = 0;
  bool MultaValorFixo = false;
  std::string SeuNumero;
  TFiscTipoDiasIntrucao TipoDiasProtesto = TFiscTipoDiasIntrucao::diCorridos;
  long double ValorTarifa = 0;
  TFiscData Vencimento = 0, DataDocumento = 0;
  std::string NumeroDocumento, EspecieDoc;
  TFiscAceiteTitulo Aceite = TFiscAceiteTitulo::atSim;
  TFiscData DataProcessamento = 0;
  std::string NossoNumero, UsoBanco, Carteira, EspecieMod;
  TFiscMoeda ValorDocumento = 0;
  std::vector<std::string> Mensagem, Informativo, Instrucoes;
  TFiscBoletoSacadoRet Sacado;
  TFiscBoletoSacadoAvalistaRet SacadoAvalista;
  TFiscData DataCredito = 0, DataAbatimento = 0, DataDesconto = 0, DataDesconto2 = 0, DataDesconto3 = 0,
            DataMoraJuros = 0, DataMulta = 0, DataProtesto = 0;
  int DiasDeProtesto = 0;
  TFiscData DataBaixa = 0;
  std::string HoraBaixa;
  TFiscData DataLimitePagto = 0;
  TFiscMoeda ValorDespesaCobranca = 0, ValorAbatimento = 0, valorAbatimentoTituloCobranca = 0, ValorDesconto = 0,
             ValorDesconto2 = 0, ValorDesconto3 = 0, ValorMoraJuros = 0, ValorMulta = 0, ValorIOF = 0,
             ValorOutrasDespesas = 0, ValorOutrosCreditos = 0, ValorRecebido = 0;
  std::string CodigoMora;
  TFiscCarteiraEnvio CarteiraEnvio = TFiscCarteiraEnvio::tceCedente;
  TFiscCodigoNegativacao CodigoNegativacao = TFiscCodigoNegativacao::cnNenhum;
  TFiscCodigoDesconto CodigoDesconto = TFiscCodigoDesconto::cdSemDesconto;
  TFiscCodigoJuros CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
  TFiscCodigoMulta CodigoMulta = TFiscCodigoMulta::cmValorFixo;
  TFiscMoeda ValorPago = 0;
  TFiscCaracTitulo CaracTitulo = TFiscCaracTitulo::tcSimples;
  TTipo_Pagamento TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor;
  int QtdePagamentoParcial = 0, QtdeParcelas = 0;
  TFiscMoeda ValorMinPagamento = 0, ValorMaxPagamento = 0, PercentualMinPagamento = 0, PercentualMaxPagamento = 0;
  int Modalidade = 0;
  std::string CodigoCliente;
  TFiscData DataRegistro = 0;
  long double ValorAtual = 0;
  std::string Contrato, CodigoEstadoTituloCobranca, EstadoTituloCobranca;
  TFiscData DataMovimento = 0;
  std::string EMV, UrlPix, TxId, CodigoOcorrenciaCartorio, CodigoCanalTituloCobranca, NossoNumeroCorrespondente;
  TFiscResponEmissao ResponsavelPelaEmissao = TFiscResponEmissao::tbCliEmite;
  int LiquidadoBanco = 0;

  // Every field but the fee, the collection rebate, the notary code and
  // who issues the slip, which keep their values.
  void Assign(const TFiscBoletoTituloRet& o);
};

struct TFiscBoletoDadosRet {
  TFiscBoletoControleNegocial ControleNegocial;
  TFiscBoletoComprovante Comprovante;
  std::string Excecao;
  TFiscBoletoIDBoleto IDBoleto;
  TFiscBoletoTituloRet TituloRet;
  void Assign(const TFiscBoletoDadosRet& o);
};

// A typed list that owns its items; Objects outside 0..Count-1 raises
// std::out_of_range.
template <class T>
class TFiscListaPropria {
 public:
  int Add(std::unique_ptr<T> item) {
    fItens.push_back(std::move(item));
    return static_cast<int>(fItens.size()) - 1;
  }
  int Count() const { return static_cast<int>(fItens.size()); }
  T& Objects(int i) const {
    if (i < 0 || i >= Count()) throw std::out_of_range("Índice fora da lista: " + std::to_string(i));
    return *fItens[static_cast<size_t>(i)];
  }
  void SetObjects(int i, std::unique_ptr<T> item) {
    Objects(i);
    fItens[static_cast<size_t>(i)] = std::move(item);
  }
  void Clear() { fItens.clear(); }

 private:
  std::vector<std::unique_ptr<T>> fItens;
};

using TFiscBoletoListaRejeicao = TFiscListaPropria<TFiscBoletoRejeicao>;

class TFiscBoletoRetornoWS {
 public:
  TFiscBoletoHeader Header;
  std::string CodRetorno, OriRetorno, MsgRetorno;
  TFiscBoletoDadosRet DadosRet;
  int HTTPResultCode = 0;
  std::string JSON, JSONEnvio;
  bool indicadorContinuidade = false;
  int proximoIndice = 0;

  const TFiscBoletoListaRejeicao& ListaRejeicao() const { return fListaRejeicao; }
  TFiscBoletoRejeicao& CriarRejeicaoLista();
  // Copies all but the request sent; appends the source's rejections.
  void Assign(const TFiscBoletoRetornoWS& o);

 private:
  TFiscBoletoListaRejeicao fListaRejeicao;
};

using TListaFiscBoletoRetornoWS = TFiscListaPropria<TFiscBoletoRetornoWS>;

}  // namespace quinvo::boleto
