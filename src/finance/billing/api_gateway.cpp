#include "finance/billing/api_gateway.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/text/text_routines.h"
#include "finance/billing/slip_setup.h"
#include "platform/base/text.h"
#include "platform/crypto/encoding.h"
#include "platform/net/http_client.h"
#include "platform/os/paths.h"
#include "prints/boleto/fisc_boleto_fc_class.h"

namespace quinvo::billing {

namespace fs = std::filesystem;
using namespace quinvo::boleto;
using nlohmann::json;

namespace {

// The bank's own API through the web-service dispatcher the program
// installed; an account whose web-service credentials name a service
// address of its own goes to that address over the generic JSON flow.
std::unique_ptr<TBoletoWS> WebServicePadrao(const TBoletoConfigBanco& cfg) {
  if (!text::Trim(cfg.Credenciais.WSURL).empty()) return GenericBoletoWS(cfg);
  return CriarBoletoWSInstalado();
}

FabricaBoletoWS& Fabrica() {
  static FabricaBoletoWS f = WebServicePadrao;
  return f;
}

std::optional<TFiscPessoa> Pessoa(TTipoPessoaBoleto p) {
  switch (p) {
    case TTipoPessoaBoleto::tpbFisica: return TFiscPessoa::pFisica;
    case TTipoPessoaBoleto::tpbJuridica: return TFiscPessoa::pJuridica;
    case TTipoPessoaBoleto::tpbOutras: return TFiscPessoa::pOutras;
    case TTipoPessoaBoleto::tpbNenhum: return TFiscPessoa::pNenhum;
    default: return std::nullopt;
  }
}

std::optional<TFiscCodigoJuros> Juros(TTipoCodigoMoraJurosBoleto j) {
  switch (j) {
    case TTipoCodigoMoraJurosBoleto::tcjValorDia: return TFiscCodigoJuros::cjValorDia;
    case TTipoCodigoMoraJurosBoleto::tcjTaxaMensal: return TFiscCodigoJuros::cjTaxaMensal;
    case TTipoCodigoMoraJurosBoleto::tcjIsento: return TFiscCodigoJuros::cjIsento;
    case TTipoCodigoMoraJurosBoleto::tcjValorMensal: return TFiscCodigoJuros::cjValorMensal;
    case TTipoCodigoMoraJurosBoleto::tcjTaxaDiaria: return TFiscCodigoJuros::cjTaxaDiaria;
    default: return std::nullopt;
  }
}

void Beneficiario(TFiscBoleto& b, const TBoletoCredenciais& c) {
  TFiscCedente& ced = b.Cedente;
  ced.FiscBoleto = &b;
  ced.TipoInscricao = TFiscPessoa::pJuridica;
  ced.SetAgencia(c.Agencia);
  ced.AgenciaDigito = c.AgenciaDigito;
  ced.SetConta(c.Conta);
  ced.ContaDigito = c.DigitoConta;
  ced.CodigoCedente = c.CodigoBeneficiario;
  ced.Convenio = c.Convenio;
  ced.Modalidade = c.Modalidade;
  ced.CodigoTransmissao = c.CodigoTransmissao;
  ced.Nome = c.NomeCedente;
  ced.SetCNPJCPF(text::UpperLettersAndDigits(c.CNPJCPF));  // a CNPJ may carry letters
  ced.Logradouro = c.CedenteLogradouro;
  ced.NumeroRes = c.CedenteNumero;
  ced.Complemento = c.CedenteComplemento;
  ced.Bairro = c.CedenteBairro;
  ced.Cidade = c.CedenteCidade;
  ced.UF = c.CedenteUF;
  ced.CEP = c.CedenteCEP;
  ced.TipoCarteira = TFiscTipoCarteira::tctRegistrada;
  if (!c.CedenteTelefone.empty()) ced.Telefone = c.CedenteTelefone;
  ced.CedenteWS.ClientID = c.ClientID;
  ced.CedenteWS.ClientSecret = c.ClientSecret;
  ced.CedenteWS.Scope = c.Scope;
  ced.CedenteWS.KeyUser = c.ApiKeyUser;
}

void PreencherTitulo(TFiscTitulo& t, const TBoletoTituloData& d, const TBoletoCredenciais& c) {
  t.LocalPagamento = d.LocalPagamento;
  t.SetVencimento(DiaBoleto(d.DataVenc));
  t.DataDocumento = DiaBoleto(d.DataDocumento);
  t.NumeroDocumento = d.NumeroDocumento;
  t.EspecieDoc = d.EspecieDoc;
  t.Aceite = (d.Aceite == 'S' || d.Aceite == 's') ? TFiscAceiteTitulo::atSim : TFiscAceiteTitulo::atNao;
  t.DataProcessamento = d.DataProcessamento.Valid() ? DiaBoleto(d.DataProcessamento) : DiaBoleto(Date::Today());
  t.SetCarteira(d.Carteira.empty() ? c.CarteiraPadrao : d.Carteira);
  t.SetNossoNumero(d.NossoNumero);
  t.SetValorDocumento(Moeda(d.Valor));
  t.TipoPagamento = TTipo_Pagamento::tpNao_Aceita_Valor_Divergente;
  t.QtdePagamentoParcial = 0;
  t.Sacado.NomeSacado = d.Sacado.Nome;
  t.Sacado.CNPJCPF = text::UpperLettersAndDigits(d.Sacado.Documento);
  t.Sacado.Logradouro = d.Sacado.Logradouro;
  t.Sacado.Numero = d.Sacado.Numero;
  t.Sacado.Bairro = d.Sacado.Bairro;
  t.Sacado.Cidade = d.Sacado.Cidade;
  t.Sacado.UF = d.Sacado.UF;
  t.Sacado.CEP = ApenasNumeros(d.Sacado.CEP);
  if (auto p = Pessoa(d.SacadoPessoa)) t.Sacado.Pessoa = *p;
  if (auto p = Pessoa(d.SacadoAvalistaPessoa)) t.Sacado.SacadoAvalista.Pessoa = *p;
  t.ValorAbatimento = Moeda(d.ValorAbatimento);
  t.ValorMoraJuros = d.ValorMoraJuros;
  t.ValorDesconto = Moeda(d.ValorDesconto);
  t.DataMulta = DiaBoleto(d.DataMulta);
  t.DataMoraJuros = DiaBoleto(d.DataMoraJuros);
  t.DataDesconto = DiaBoleto(d.DescontoData);
  t.DataAbatimento = DiaBoleto(d.DataAbatimento);
  t.SetDataProtesto(DiaBoleto(d.DataProtesto));
  if (d.DataLimitePagto.Valid()) t.DataLimitePagto = DiaBoleto(d.DataLimitePagto);
  t.PercentualMulta = d.PercentualMulta;
  if (d.CodigoMulta == TTipoCodigoMultaBoleto::tcmPercentual) t.CodigoMulta = TFiscCodigoMulta::cmPercentual;
  if (d.CodigoMulta == TTipoCodigoMultaBoleto::tcmValorFixo) t.CodigoMulta = TFiscCodigoMulta::cmValorFixo;
  if (auto j = Juros(d.CodigoMoraJuros)) t.CodigoMoraJuros = *j;
  t.Mensagem.clear();
  for (const std::string& m : d.Mensagens)
    if (!text::Trim(m).empty()) t.Mensagem.push_back(text::Trim(m));
  t.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRemessaRegistrar;
}

// Hands the print component back to the component it served before the
// call, however the call ends.
struct DevolveImpressao {
  prints::boleto::TFiscBoletoFCClass* fc;
  TFiscBoleto* anterior;
  TFiscBoleto& proprio;
  ~DevolveImpressao() {
    if (!fc) return;
    proprio.SetFiscBoletoFC(nullptr);
    if (anterior) anterior->SetFiscBoletoFC(fc);
  }
};

DateTime Dia(TFiscData d) { return d > 0 ? MakeDateTime(DataDoBoleto(d)) : DateTime{}; }

}  // namespace

TBancoID MapearBancoID(std::string_view numero) {
  const std::string t = text::Trim(numero);
  if (t == "341") return TBancoID::Itau;
  if (t == "756") return TBancoID::Sicoob;
  if (t == "001") return TBancoID::BancoDoBrasil;
  if (t == "077") return TBancoID::BancoInter;
  throw std::runtime_error("Banco não mapeado para API/WS: " + t);
}

void DefinirFabricaBoletoWS(FabricaBoletoWS fabrica) {
  Fabrica() = fabrica ? std::move(fabrica) : FabricaBoletoWS(WebServicePadrao);
}

TBoletoOnlineGateway::TBoletoOnlineGateway(const TBoletoConfigBanco& cfg, prints::boleto::TFiscBoletoFCClass* fc)
    : FConfig(cfg), FBoletoFC(fc) {}

TBoletoResposta TBoletoOnlineGateway::Executar(TBoletoOperacao op, const TBoletoTituloData& dados, const std::string&,
                                               const std::string& destino_pdf) {
  TBoletoResposta r;
  TFiscBoleto boleto;
  TFiscBoleto* anterior = FBoletoFC ? FBoletoFC->FiscBoleto : nullptr;
  if (FBoletoFC) boleto.SetFiscBoletoFC(FBoletoFC);
  DevolveImpressao devolve{FBoletoFC, anterior, boleto};
  const TBoletoCredenciais& c = FConfig.Credenciais;
  try {
    auto& ws = boleto.Configuracoes.WebService;
    if (!c.CertPathPFX.empty()) {
      ws.ArquivoPFX = c.CertPathPFX;
      ws.Senha = c.CertPassword;
    } else {
      ws.ArquivoCRT = c.CertPathCRT;
      ws.ArquivoKEY = c.CertPathKEY;
      ws.UseCertificateHTTP = true;
    }
    if (text::UpperAscii(c.SSLType) == "TLS1_2") ws.SSLType = 5;  // LT_TLSv1_2
    Beneficiario(boleto, c);
    if (c.ModoGateway == TGatewayMode::API) boleto.Cedente.CedenteWS.IndicadorPix = c.IndicadorPix || dados.PixAtivo;
    switch (FConfig.Banco) {
      case TBancoID::Itau:
        boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobItau);
        boleto.Banco().BancoClass().LayoutVersaoArquivo = 0;
        break;
      case TBancoID::Sicoob: boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoob); break;
      case TBancoID::BancoInter: boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoInter); break;
      // The API variant of Banco do Brasil, the one the web-service layer serves.
      case TBancoID::BancoDoBrasil: boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoDoBrasilAPI); break;
    }
    // Selecting the bank replaces its layout object: the beneficiary again.
    Beneficiario(boleto, c);
    switch (op) {
      case TBoletoOperacao::boRegistrar: boleto.Operacao = TOperacao::tpInclui; break;
      case TBoletoOperacao::boConsultar: boleto.Operacao = TOperacao::tpConsulta; break;
      case TBoletoOperacao::boBaixar: boleto.Operacao = TOperacao::tpBaixa; break;
      case TBoletoOperacao::boAlterar: boleto.Operacao = TOperacao::tpAltera; break;
      case TBoletoOperacao::boObterPDF: break;
    }
    if (FConfig.Banco == TBancoID::Itau) ws.VersaoDF = "V2";
    ws.Ambiente = c.Ambiente == TAmbienteWS::Homologacao ? TTipoAmbienteWS::tawsHomologacao : TTipoAmbienteWS::tawsProducao;
    if (c.ModoGateway == TGatewayMode::API) boleto.Cedente.CedenteWS.IndicadorPix = c.IndicadorPix || dados.PixAtivo;
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    PreencherTitulo(t, dados, c);
    if (op == TBoletoOperacao::boObterPDF) return r;
    // Without a web-service layer the component asks the installed one
    // and refuses when there is none.
    if (auto ws = Fabrica()(FConfig)) boleto.DefinirBoletoWS(std::move(ws));
    boleto.Enviar();
    TFiscTitulo& enviado = *boleto.ListadeBoletos().front();
    const auto& web = enviado.RetornoWeb.DadosRet.TituloRet;
    r.Sucesso = true;
    r.CodigoHTTP = 200;
    r.NossoNumero = enviado.LerNossoNumero();
    r.NossoNumeroCorrespondente =
        !enviado.NossoNumeroCorrespondente.empty() ? enviado.NossoNumeroCorrespondente : web.NossoNumeroCorrespondente;
    if (op == TBoletoOperacao::boRegistrar) {
      r.Mensagem = "Boleto registrado com sucesso.";
      r.NumeroDocumento = dados.NumeroDocumento;
      // The PIX code from the title's QR data (its own, or the bank's).
      r.PixEMV = enviado.LerQrCode().emv;
      r.Situacao = web.EstadoTituloCobranca;
    } else if (op == TBoletoOperacao::boConsultar) {
      r.Mensagem = "Consulta realizada com sucesso.";
      r.NumeroDocumento = enviado.NumeroDocumento;
      // The bank's answer to a query lives in the title's web return.
      const TFiscData credito = web.DataCredito > 0 ? web.DataCredito : enviado.DataCredito;
      const TFiscMoeda recebido = web.ValorRecebido > 0 ? web.ValorRecebido : enviado.ValorRecebido;
      r.DataCredito = Dia(credito);
      r.DataPagamento = Dia(web.DataMovimento > 0 ? web.DataMovimento : credito);
      r.ValorPago = DeMoeda(web.ValorPago > 0 ? web.ValorPago : recebido);
      r.ValorCredito = DeMoeda(recebido);
      r.Situacao = web.EstadoTituloCobranca;
    } else {
      r.Mensagem = "Operação realizada com sucesso.";
      r.NumeroDocumento = dados.NumeroDocumento;
    }
    if (op == TBoletoOperacao::boRegistrar && !text::Trim(destino_pdf).empty()) {
      try {
        if (FBoletoFC) {
          FBoletoFC->SetDirLogo(paths::Resolve("C:\\Quinvo\\Imagens Boletos").string());
          FBoletoFC->SetNomeArquivo(destino_pdf);
          boleto.GerarPDF();
          std::error_code ec;
          if (fs::exists(destino_pdf, ec))
            r.PDFFileName = destino_pdf;
          else
            r.Mensagem += " Porém, o PDF não foi gerado em: " + destino_pdf;
        } else {
          r.Mensagem += " Porém, o componente FortesReport não foi informado.";
        }
      } catch (const std::exception& e) {
        r.Mensagem += std::string(" Porém, ocorreu erro ao gerar o PDF: ") + e.what();
      }
    }
  } catch (const std::exception& e) {
    r.Sucesso = false;
    r.CodigoHTTP = 500;
    r.Mensagem = e.what();
  }
  return r;
}

// ---- the generic web-service flow

namespace {

constexpr size_t kMaxResposta = 1u << 20;

std::string Data(TFiscData d) { return d > 0 ? FormatDateTimePattern(MakeDateTime(DataDoBoleto(d)), "yyyy-mm-dd") : ""; }

Date DataISO(const json& j, const char* nome) {
  if (!j.contains(nome) || !j[nome].is_string()) return {};
  const std::string s = j[nome].get<std::string>();
  if (s.size() < 10) return {};
  Date d{std::atoi(s.substr(0, 4).c_str()), std::atoi(s.substr(5, 2).c_str()), std::atoi(s.substr(8, 2).c_str())};
  return d.Valid() ? d : Date{};
}

std::string Texto(const json& j, const char* nome) {
  return j.contains(nome) && j[nome].is_string() ? j[nome].get<std::string>() : std::string();
}

double Numero(const json& j, const char* nome) { return j.contains(nome) && j[nome].is_number() ? j[nome].get<double>() : 0.0; }

std::string Cabecalho(const std::string& nome, const std::string& valor) {
  if (valor.find_first_of("\r\n") != std::string::npos)
    throw EFiscBoleto("Cabeçalho \"" + nome + "\" com quebra de linha recusado.");
  return nome + ": " + valor;
}

class TBoletoWSGenerico : public TBoletoWS {
 public:
  explicit TBoletoWSGenerico(TBoletoConfigBanco cfg) : cfg_(std::move(cfg)) {}

  bool Enviar(TFiscBoleto& boleto) override {
    std::string base = text::Trim(cfg_.Credenciais.WSURL);
    if (base.empty()) throw EFiscBoleto("Endereço do serviço web do banco não configurado (Url das credenciais WS).");
    while (!base.empty() && base.back() == '/') base.pop_back();
    const std::vector<std::string> cabecalhos = {
        "Accept: application/json",
        Cabecalho("Authorization",
                  "Basic " + crypto::Base64Encode(cfg_.Credenciais.ClientID + ":" + cfg_.Credenciais.ClientSecret)),
    };
    bool ok = true;
    for (auto& t : boleto.ListadeBoletos()) {
      net::HttpRequest req;
      req.headers = cabecalhos;
      req.timeout_ms = 30000;
      req.connect_timeout_ms = 10000;
      req.max_body_bytes = kMaxResposta;
      if (boleto.Operacao == TOperacao::tpInclui) {
        json corpo = {{"numeroDocumento", t->NumeroDocumento},
                      {"nossoNumero", t->NossoNumero},
                      {"valor", static_cast<double>(t->ValorDocumento) / 10000.0},
                      {"vencimento", Data(t->Vencimento)},
                      {"emissao", Data(t->DataDocumento)},
                      {"especie", t->EspecieDoc},
                      {"carteira", t->Carteira},
                      {"aceite", t->Aceite == TFiscAceiteTitulo::atSim ? "S" : "N"},
                      {"jurosDia", t->ValorMoraJuros},
                      {"percentualMulta", t->PercentualMulta},
                      {"dataMulta", Data(t->DataMulta)},
                      {"dataProtesto", Data(t->DataProtesto)},
                      {"dataLimite", Data(t->DataLimitePagto)},
                      {"mensagens", t->Mensagem},
                      {"pix", boleto.Cedente.CedenteWS.IndicadorPix},
                      {"beneficiario",
                       {{"agencia", boleto.Cedente.Agencia},
                        {"conta", boleto.Cedente.Conta},
                        {"codigo", boleto.Cedente.CodigoCedente},
                        {"documento", boleto.Cedente.CNPJCPF}}},
                      {"pagador",
                       {{"nome", t->Sacado.NomeSacado},
                        {"documento", t->Sacado.CNPJCPF},
                        {"logradouro", t->Sacado.Logradouro},
                        {"numero", t->Sacado.Numero},
                        {"bairro", t->Sacado.Bairro},
                        {"cidade", t->Sacado.Cidade},
                        {"uf", t->Sacado.UF},
                        {"cep", t->Sacado.CEP}}}};
        req.method = "POST";
        req.url = base + "/boletos";
        req.body = corpo.dump(-1, ' ', true, json::error_handler_t::replace);
        req.content_type = "application/json";
      } else {
        const std::string chave = !t->NossoNumeroCorrespondente.empty() ? t->NossoNumeroCorrespondente : t->NossoNumero;
        req.method = boleto.Operacao == TOperacao::tpConsulta ? "GET" : "PATCH";
        req.url = base + "/boletos/" + text::LettersAndDigits(chave);
        if (boleto.Operacao != TOperacao::tpConsulta) {
          req.body = json{{"operacao", boleto.Operacao == TOperacao::tpBaixa ? "baixa" : "alteracao"}}.dump();
          req.content_type = "application/json";
        }
      }
      net::HttpClient http;
      const net::HttpResponse resp = http.Perform(req);
      t->RetornoWeb.HTTPResultCode = resp.status;
      fRetornoBanco.CodRetorno = resp.status;
      if (!resp.ok()) {
        fRetornoBanco.Msg = resp.error_text.empty() ? net::HttpClient::ErrorText(resp.internal_error) : resp.error_text;
        ok = false;
        continue;
      }
      RespostaBancoJSON lido;
      try {
        lido = LerRespostaBanco(resp.body);
      } catch (const std::exception& e) {
        fRetornoBanco.Msg = e.what();
        ok = false;
        continue;
      }
      if (resp.status < 200 || resp.status > 299) {
        fRetornoBanco.Msg = lido.Mensagem.empty() ? ("status " + std::to_string(resp.status)) : lido.Mensagem;
        t->RetornoWeb.MsgRetorno = fRetornoBanco.Msg;
        ok = false;
        continue;
      }
      auto& web = t->RetornoWeb.DadosRet.TituloRet;
      web.NossoNumero = lido.NossoNumero;
      web.NossoNumeroCorrespondente = lido.NossoNumeroCorrespondente;
      if (!lido.NossoNumeroCorrespondente.empty()) t->NossoNumeroCorrespondente = lido.NossoNumeroCorrespondente;
      web.EMV = lido.EMV;
      web.EstadoTituloCobranca = lido.Situacao;
      web.ValorPago = Moeda(lido.ValorPago);
      web.ValorRecebido = Moeda(lido.ValorCredito);
      web.DataCredito = DiaBoleto(lido.DataCredito);
      web.DataMovimento = DiaBoleto(lido.DataPagamento);
      fRetornoBanco.Msg = lido.Mensagem;
    }
    return ok;
  }

  bool NovoTokenAutenticacao(TFiscBoleto&, std::string& token, TFiscData& validade) override {
    token.clear();
    validade = 0;
    return false;
  }

 private:
  TBoletoConfigBanco cfg_;
};

}  // namespace

std::unique_ptr<TBoletoWS> GenericBoletoWS(const TBoletoConfigBanco& cfg) { return std::make_unique<TBoletoWSGenerico>(cfg); }

RespostaBancoJSON LerRespostaBanco(std::string_view corpo) {
  if (corpo.size() > kMaxResposta) throw EFiscBoleto("Resposta do banco excede " + std::to_string(kMaxResposta) + " bytes.");
  RespostaBancoJSON r;
  if (text::Trim(corpo).empty()) return r;
  const json j = json::parse(corpo, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) throw EFiscBoleto("Resposta do banco não é um objeto JSON.");
  r.NossoNumero = Texto(j, "nossoNumero");
  r.NossoNumeroCorrespondente = Texto(j, "nossoNumeroCorrespondente");
  r.EMV = Texto(j, "emv");
  r.Situacao = Texto(j, "situacao");
  r.Mensagem = Texto(j, "mensagem");
  r.ValorPago = Numero(j, "valorPago");
  r.ValorCredito = Numero(j, "valorCredito");
  r.DataPagamento = DataISO(j, "dataPagamento");
  r.DataCredito = DataISO(j, "dataCredito");
  return r;
}

}  // namespace quinvo::billing
