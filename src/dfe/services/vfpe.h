#pragma once
// VFP-e messages of the Integrador (card-payment validation): four requests,
// each with its answer.
#include <memory>
#include <string>
#include <vector>

#include "dfe/services/integrador.h"
#include "dfe/xml/fisc_gerador.h"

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
  TStatusPagamento() { Clear(); }
  void Clear();
  std::string AsXMLString() const;
};

struct TVerificarStatusValidador {
  int Identificador = 0;
  std::string ChaveAcessoValidador;
  int IDFila = 0;
  std::string CNPJ;
  TVerificarStatusValidador() { Clear(); }
  void Clear();
  std::string AsXMLString() const;
};

struct TRespostaFiscal {
  int Identificador = 0;
  std::string ChaveAcessoValidador;
  int IDFila = 0;
  std::string ChaveAcesso, Nsu, NumerodeAprovacao, Bandeira, Adquirente, CNPJ, ImpressaoFiscal, NumeroDocumento;
  TRespostaFiscal() { Clear(); }
  void Clear();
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

// Writers of the four requests: each refers to its message and owns a legacy
// writer (whose options it exposes); GerarXml builds the command and is true
// when the writer collected no alert.
template <class TMensagem>
class TMensagemIntegradorW {
 public:
  explicit TMensagemIntegradorW(const TMensagem* AOwner) : FMensagem(AOwner) {}
  TGerador& Gerador() { return FGerador; }
  TGeradorOpcoes& Opcoes() { return FGerador.Opcoes(); }
  const TMensagem* Mensagem() const { return FMensagem; }
  bool GerarXml();

 private:
  const TMensagem* FMensagem;
  TGerador FGerador;
};
using TEnviarPagamentoW = TMensagemIntegradorW<TEnviarPagamento>;
using TStatusPagamentoW = TMensagemIntegradorW<TStatusPagamento>;
using TVerificarStatusValidadorW = TMensagemIntegradorW<TVerificarStatusValidador>;
using TRespostaFiscalW = TMensagemIntegradorW<TRespostaFiscal>;

// Readers: each refers to its message and owns a legacy reader, whose text
// LerXml reads into the message.
template <class TMensagem>
class TMensagemIntegradorR {
 public:
  explicit TMensagemIntegradorR(TMensagem* AOwner) : FMensagem(AOwner) {}
  TLeitor& Leitor() { return FLeitor; }
  TMensagem* Mensagem() const { return FMensagem; }
  bool LerXml();

 private:
  TMensagem* FMensagem;
  TLeitor FLeitor;
};
using TEnviarPagamentoR = TMensagemIntegradorR<TEnviarPagamento>;
using TRespostaPagamentoR = TMensagemIntegradorR<TRespostaPagamento>;
using TRespostaStatusPagamentoR = TMensagemIntegradorR<TRespostaStatusPagamento>;
using TRespostaVerificarStatusValidadorR = TMensagemIntegradorR<TRespostaVerificarStatusValidador>;
using TRetornoRespostaFiscalR = TMensagemIntegradorR<TRetornoRespostaFiscal>;

}  // namespace quinvo::dfe
