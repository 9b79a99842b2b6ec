#pragma once
// VFP-e messages of the Integrador (card-payment validation): four requests,
// each with its answer.
#include <memory>
#include <string>
#include <vector>

#include "dfe/services/integrador.h"

namespace quinvo::dfe {

// The validator access key whose "ValorTotalVenda" goes as comma text: a
// setting of the installation, which the fiscal data module fills at its
// creation (empty: none).
const std::string& ChaveValidadorTotalComVirgula();
void DefinirChaveValidadorTotalComVirgula(const std::string& chave);

struct TEnviarPagamento {
  int Identificador = 0;
  std::string ChaveAcessoValidador, ChaveRequisicao, Estabelecimento, SerialPOS, CNPJ;
  double IcmsBase = 0, ValorTotalVenda = 0;
  bool HabilitarMultiplosPagamentos = false, HabilitarControleAntiFraude = false;
  std::string CodigoMoeda;
  bool EmitirCupomNFCE = false;
  std::string OrigemPagamento;
  TEnviarPagamento() { Clear(); }
  void Clear();
  std::string AsXMLString() const;
  // Reads a flat XML ("identificador", "chaveAcessoValidador", ...).
  void SetAsXMLString(const std::string& xml);
};

struct TStatusPagamento {
  int Identificador = 0;
  std::string ChaveAcessoValidador, CodigoAutorizacao, Bin, DonoCartao, DataExpiracao, InstituicaoFinanceira;
  int Parcelas = 0;
  std::string CodigoPagamento;
  double ValorPagamento = 0;
  int IDFila = 0;
  std::string Tipo;
  int UltimosQuatroDigitos = 0;
  void Clear() { *this = TStatusPagamento{}; }
  std::string AsXMLString() const;
};

struct TVerificarStatusValidador {
  int Identificador = 0;
  std::string ChaveAcessoValidador;
  int IDFila = 0;
  std::string CNPJ;
  void Clear() { *this = TVerificarStatusValidador{}; }
  std::string AsXMLString() const;
};

struct TRespostaFiscal {
  int Identificador = 0;
  std::string ChaveAcessoValidador;
  int IDFila = 0;
  std::string ChaveAcesso, Nsu, NumerodeAprovacao, Bandeira, Adquirente, CNPJ, ImpressaoFiscal, NumeroDocumento;
  void Clear() { *this = TRespostaFiscal{}; }
  std::string AsXMLString() const;
};

struct TRespostaPagamento {
  TIntegradorResposta IntegradorResposta;
  int IDPagamento = 0;
  std::string Mensagem, StatusPagamento, Retorno;
  const std::string& XML() const { return FXML; }
  void SetXML(const std::string& xml);
  void Clear();

 private:
  std::string FXML;
};

struct TRespostaStatusPagamento {
  TIntegradorResposta IntegradorResposta;
  std::string Retorno;
  const std::string& XML() const { return FXML; }
  void SetXML(const std::string& xml);
  void Clear();

 private:
  std::string FXML;
};

struct TRespostaVerificarStatusValidador {
  TIntegradorResposta IntegradorResposta;
  std::string CodigoAutorizacao, Bin, DonoCartao, DataExpiracao, InstituicaoFinanceira;
  int Parcelas = 0, UltimosQuatroDigitos = 0;
  std::string CodigoPagamento;
  double ValorPagamento = 0;
  int IDFila = 0;
  std::string Tipo, Retorno;
  const std::string& XML() const { return FXML; }
  void SetXML(const std::string& xml);
  void Clear();

 private:
  std::string FXML;
};

struct TRetornoRespostaFiscal {
  TIntegradorResposta IntegradorResposta;
  std::string IdRespostaFiscal;
  const std::string& XML() const { return FXML; }
  void SetXML(const std::string& xml);
  void Clear();

 private:
  std::string FXML;
};

// The VFP-e requests through an Integrador client; the caller owns the answer.
std::unique_ptr<TRespostaPagamento> EnviarPagamento(TFiscIntegrador& i, TEnviarPagamento& Pagamento);
std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TFiscIntegrador& i, TStatusPagamento& Status);
std::unique_ptr<TRespostaVerificarStatusValidador> VerificarStatusValidador(TFiscIntegrador& i,
                                                                             TVerificarStatusValidador& V);
std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TFiscIntegrador& i, TRespostaFiscal& R);

}  // namespace quinvo::dfe
