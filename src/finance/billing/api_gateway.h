#pragma once
// The one road to the banks' slip APIs: the settings of one account, one
// title, one operation (register, query, write off, change) run through a
// slip component of the call's own and its web-service layer, answered in
// a plain response record. Errors never leave Executar.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/core/boleto.h"
#include "platform/base/datetime.h"

namespace quinvo::prints::boleto {
class TFiscBoletoFCClass;
}

namespace quinvo::billing {

enum class TBancoID { Itau, Sicoob, BancoDoBrasil, BancoInter };
enum class TAmbienteWS { Homologacao, Producao };
enum class TGatewayMode { API, WS };
enum class TBoletoOperacao { boRegistrar, boConsultar, boBaixar, boAlterar, boObterPDF };
enum class TOrigemBoletoAPIWS { obLote, obAvulso, obNFe };
enum class TTipoPessoaBoleto { tpbNaoInformado, tpbFisica, tpbJuridica, tpbOutras, tpbNenhum };
enum class TTipoCodigoMultaBoleto { tcmNaoInformado, tcmPercentual, tcmValorFixo };
enum class TTipoCodigoMoraJurosBoleto { tcjNaoInformado, tcjValorDia, tcjTaxaMensal, tcjIsento, tcjValorMensal, tcjTaxaDiaria };

// The account's API settings (secrets open in memory only for the call).
struct TBoletoCredenciais {
  TAmbienteWS Ambiente = TAmbienteWS::Homologacao;
  TGatewayMode ModoGateway = TGatewayMode::API;
  std::string NomeCedente, CNPJCPF;
  int TipoInscricao = 0;
  std::string Agencia, AgenciaDigito, Conta, DigitoConta, CodigoBeneficiario, Convenio, Modalidade, CodigoTransmissao;
  std::string CarteiraPadrao;
  std::string CedenteLogradouro, CedenteNumero, CedenteComplemento, CedenteBairro, CedenteCidade, CedenteUF, CedenteCEP,
      CedenteTelefone;
  std::string ClientID, ClientSecret, Scope, ApiKeyUser;
  std::string TokenTemporario, KeySoftwareHouse, ExtraHeaders;  // selected, not loaded
  std::string CertPathPFX, CertPassword, CertPathCRT, CertPathKEY, SSLType;
  std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
  std::string WSUsuario, WSSenha, WSCodigoEmpresa;
  // Selected with the account but not loaded: they stay empty.
  std::string WSURL;
  bool IndicadorPix = false;
  std::string PixTipoChave, PixChave, WebhookURL, WebhookSecret;  // selected, not loaded
};

struct TBoletoConfigBanco {
  TBancoID Banco = TBancoID::Itau;
  TBoletoCredenciais Credenciais;
};

struct TBoletoSacadoData {
  std::string Nome, Documento, Email, Logradouro, Numero, Bairro, Cidade, UF, CEP;
};

struct TBoletoTituloData {
  std::string NumeroDocumento, NossoNumero;
  double Valor = 0;
  Date DataDocumento, DataProcessamento, DataVenc;
  std::string EspecieDoc, Carteira;
  char Aceite = 'N';
  std::string Instrucoes, LocalPagamento;
  double JurosPercAoMes = 0, MultaPerc = 0;
  Date DescontoData;
  double DescontoValor = 0, ValorMoraJuros = 0, ValorAbatimento = 0, ValorDesconto = 0;
  Date DataMulta, DataMoraJuros, DataAbatimento, DataProtesto, DataLimitePagto;
  double PercentualMulta = 0;
  TTipoCodigoMultaBoleto CodigoMulta = TTipoCodigoMultaBoleto::tcmNaoInformado;
  TTipoCodigoMoraJurosBoleto CodigoMoraJuros = TTipoCodigoMoraJurosBoleto::tcjNaoInformado;
  std::vector<std::string> Mensagens;
  TTipoPessoaBoleto SacadoPessoa = TTipoPessoaBoleto::tpbNaoInformado;
  TTipoPessoaBoleto SacadoAvalistaPessoa = TTipoPessoaBoleto::tpbNaoInformado;
  TBoletoSacadoData Sacado;
  bool PixAtivo = false;
  std::string PixChave, PixTxId, PixCidade, PixBeneficiarioNome, PixInfoAdicional;
};

struct TBoletoResposta {
  bool Sucesso = false;
  int CodigoHTTP = 0;
  std::string Mensagem, NumeroDocumento, NossoNumero, NossoNumeroCorrespondente, Situacao;
  DateTime DataPagamento{};
  double ValorPago = 0;
  DateTime DataCredito{};
  double ValorCredito = 0;
  std::string PixEMV, PixQRCodeFile, PDFFileName, PayloadRetorno;
};

// "341" Itau, "756" Sicoob, "001" BancoDoBrasil, "077" BancoInter (the text
// trimmed); anything else raises "Banco não mapeado para API/WS: <text>".
TBancoID MapearBancoID(std::string_view numero);

// Builds the web-service layer of a call's component from the settings. By
// default: the bank web-service dispatcher the program installed (the
// bank's API chosen by the component's bank and version). Tests put a fake
// here.
using FabricaBoletoWS = std::function<std::unique_ptr<boleto::TBoletoWS>(const TBoletoConfigBanco& cfg)>;
void DefinirFabricaBoletoWS(FabricaBoletoWS fabrica);

class TBoletoOnlineGateway {
 public:
  // `ABoletoFC` (not owned) writes the PDFs; it is lent to the call's
  // component and handed back to the component it served before, however
  // the call ends.
  TBoletoOnlineGateway(const TBoletoConfigBanco& ACfg, prints::boleto::TFiscBoletoFCClass* ABoletoFC);
  // `AId` is accepted and not used; `ADestinoPDF` is the PDF to write after
  // a registration (empty: none).
  TBoletoResposta Executar(TBoletoOperacao AOperacao, const TBoletoTituloData& ATitulo, const std::string& AId,
                           const std::string& ADestinoPDF);

 private:
  TBoletoConfigBanco FConfig;
  prints::boleto::TFiscBoletoFCClass* FBoletoFC;
};

}  // namespace quinvo::billing
