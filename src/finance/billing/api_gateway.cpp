/*
 * Carries out one slip operation against a bank's API and reports the outcome as a plain result
 * record. Executar builds a fresh slip component for each call, loads it with credentials, bank,
 * operation and title, sends it, and reads the answer from the title's web return. The helpers
 * above it translate the program's own records into the component's types. The source of the
 * web-service layer is a replaceable factory shared by the whole process, and failures inside the
 * call come back in the result and not as exceptions.
 */
#include "finance/billing/api_gateway.h"

#include <filesystem>

#include "core/settings/installation_settings.h"
#include "core/text/text_routines.h"
#include "finance/billing/slip_setup.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "prints/boleto/fisc_boleto_fc_class.h"

namespace quinvo::billing {

namespace fs = std::filesystem;
using namespace quinvo::boleto;

namespace {

// The bank's own API through the web-service dispatcher the program
// installed.
std::unique_ptr<TBoletoWS> WebServicePadrao(const TBoletoConfigBanco&) { return CriarBoletoWSInstalado(); }

// Held in a function-local static, so it is ready whenever it is first asked for. Callers get a
// reference, which is how DefinirFabricaBoletoWS replaces it; gateways that already exist use the
// new factory on their next call.
FabricaBoletoWS& Fabrica() {
  static FabricaBoletoWS f = WebServicePadrao;
  return f;
}

// An empty result means there is no counterpart, and the caller then leaves the component's own
// value untouched.
std::optional<TFiscPessoa> Pessoa(TTipoPessoaBoleto p) {
  switch (p) {
    case TTipoPessoaBoleto::tpbFisica: return TFiscPessoa::pFisica;
    case TTipoPessoaBoleto::tpbJuridica: return TFiscPessoa::pJuridica;
    case TTipoPessoaBoleto::tpbOutras: return TFiscPessoa::pOutras;
    case TTipoPessoaBoleto::tpbNenhum: return TFiscPessoa::pNenhum;
    default: return std::nullopt;
  }
}

// Works like Pessoa: a code without a counterpart leaves the interest code of the title as it was.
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

// The bank APIs' addresses the installation sets, replacing the built-in
// hosts: "EnderecosAPIBoleto" lists "service=address" items ("itau.cash=
// https://...; sicoob.api.sandbox=https://..."); items without "=" are
// ignored.
void EnderecosDaInstalacao(boleto::TFiscWebService& ws) {
  for (const std::string& item : core::LeListaConfiguracao("EnderecosAPIBoleto")) {
    // Splits at the first "=", so an address may itself contain that sign. " ITAU.Cash = address"
    // is stored under "itau.cash" with the blanks gone.
    const size_t igual = item.find('=');
    if (igual == std::string::npos) continue;
    const std::string servico = text::LowerAscii(text::Trim(item.substr(0, igual)));
    // When a service is listed twice, the later item wins.
    if (!servico.empty()) ws.EnderecosAPI[servico] = text::Trim(item.substr(igual + 1));
  }
}

// Only assigns values, so it can be run again on the same component; Executar relies on that,
// calling it before and after the bank is chosen.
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
  // An empty phone keeps whatever the component holds.
  if (!c.CedenteTelefone.empty()) ced.Telefone = c.CedenteTelefone;
  ced.CedenteWS.ClientID = c.ClientID;
  ced.CedenteWS.ClientSecret = c.ClientSecret;
  ced.CedenteWS.Scope = c.Scope;
  ced.CedenteWS.KeyUser = c.ApiKeyUser;
}

// Copies the slip data into a title that Executar has just added, after bank and beneficiary are
// in place. Optional values are written only when they are usable; the rest replace what the
// component had.
void PreencherTitulo(TFiscTitulo& t, const TBoletoTituloData& d, const TBoletoCredenciais& c) {
  t.LocalPagamento = d.LocalPagamento;
  t.SetVencimento(DiaBoleto(d.DataVenc));
  t.DataDocumento = DiaBoleto(d.DataDocumento);
  t.NumeroDocumento = d.NumeroDocumento;
  t.EspecieDoc = d.EspecieDoc;
  // Anything other than S or s counts as not accepted, a blank included.
  t.Aceite = (d.Aceite == 'S' || d.Aceite == 's') ? TFiscAceiteTitulo::atSim : TFiscAceiteTitulo::atNao;
  // Without a valid processing date the slip is dated today.
  t.DataProcessamento = d.DataProcessamento.Valid() ? DiaBoleto(d.DataProcessamento) : DiaBoleto(Date::Today());
  // The title's own portfolio goes before the default one of the credentials.
  t.SetCarteira(d.Carteira.empty() ? c.CarteiraPadrao : d.Carteira);
  t.SetNossoNumero(d.NossoNumero);
  t.SetValorDocumento(Moeda(d.Valor));
  t.TipoPagamento = TTipo_Pagamento::tpNao_Aceita_Valor_Divergente;
  t.QtdePagamentoParcial = 0;
  t.Sacado.NomeSacado = d.Sacado.Nome;
  // Letters are kept here as well as digits, while the postal code below is reduced to digits.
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
  // An invalid limit date is skipped, so the component's own value stands.
  if (d.DataLimitePagto.Valid()) t.DataLimitePagto = DiaBoleto(d.DataLimitePagto);
  t.PercentualMulta = d.PercentualMulta;
  // Other fine codes match neither line and leave the title's code unchanged.
  if (d.CodigoMulta == TTipoCodigoMultaBoleto::tcmPercentual) t.CodigoMulta = TFiscCodigoMulta::cmPercentual;
  if (d.CodigoMulta == TTipoCodigoMultaBoleto::tcmValorFixo) t.CodigoMulta = TFiscCodigoMulta::cmValorFixo;
  if (auto j = Juros(d.CodigoMoraJuros)) t.CodigoMoraJuros = *j;
  // Cleared first so that the title carries just the lines given; blank ones are dropped.
  t.Mensagem.clear();
  for (const std::string& m : d.Mensagens)
    if (!text::Trim(m).empty()) t.Mensagem.push_back(text::Trim(m));
  // The occurrence is the same for every operation; what is asked of the bank is decided by
  // WebService.Operacao.
  t.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRemessaRegistrar;
}

// Hands the print component back to the component it served before the
// call, however the call ends.
struct DevolveImpressao {
  prints::boleto::TFiscBoletoFCClass* fc;
  TFiscBoleto* anterior;
  TFiscBoleto& proprio;
  // Detaches the print component from this call's slip before attaching it to the earlier one.
  // Does nothing without a print component, and with no earlier owner it is left detached.
  ~DevolveImpressao() {
    if (!fc) return;
    proprio.SetFiscBoletoFC(nullptr);
    if (anterior) anterior->SetFiscBoletoFC(fc);
  }
};

// Zero or less stands for no date and becomes an empty DateTime.
DateTime Dia(TFiscData d) { return d > 0 ? MakeDateTime(DataDoBoleto(d)) : DateTime{}; }

// How each bank answers the query of one slip. Every bank served here has a
// query of the single title (its list query names a period, not a slip),
// and its answer comes back in the title's own web return.
struct ConsultaDoBanco {
  TBancoID banco;
  TOperacao operacao;
};
constexpr ConsultaDoBanco kConsultas[] = {
    {TBancoID::Itau, TOperacao::tpConsultaDetalhe},
    {TBancoID::Sicoob, TOperacao::tpConsultaDetalhe},
    {TBancoID::BancoDoBrasil, TOperacao::tpConsultaDetalhe},
    {TBancoID::BancoInter, TOperacao::tpConsultaDetalhe},
};

// A bank absent from the table falls back to the general query.
TOperacao OperacaoConsulta(TBancoID banco) {
  for (const ConsultaDoBanco& c : kConsultas)
    if (c.banco == banco) return c.operacao;
  return TOperacao::tpConsulta;
}

// The bank's refusals noted on the title's web return: "Erro: <code> -
// <text>", one a line; empty when the bank refused nothing.
std::string MotivosDoBanco(const TFiscTitulo& t) {
  // With code "12" and text "Invalid date" the line reads "Erro: 12 - Invalid date"; with the text
  // alone, "Erro: Invalid date". Entries without either are left out, so an empty string really
  // means that no reason was given. Executar depends on this to tell a refused query from an
  // answered one.
  std::string out;
  const auto& lista = t.RetornoWeb().ListaRejeicao();
  for (int i = 0; i < lista.Count(); ++i) {
    const TFiscBoletoRejeicao& rej = lista.Objects(i);
    std::string linha = text::Trim(rej.Codigo);
    const std::string msg = text::Trim(rej.Mensagem);
    if (!msg.empty()) linha += linha.empty() ? msg : " - " + msg;
    if (linha.empty()) continue;
    out += (out.empty() ? "Erro: " : "\nErro: ") + linha;
  }
  return out;
}

}  // namespace

// Compares text and not numbers: " 341 " matches after trimming, but "1" is not "001" and throws.
TBancoID MapearBancoID(std::string_view numero) {
  const std::string t = text::Trim(numero);
  if (t == "341") return TBancoID::Itau;
  if (t == "756") return TBancoID::Sicoob;
  if (t == "001") return TBancoID::BancoDoBrasil;
  if (t == "077") return TBancoID::BancoInter;
  throw std::runtime_error("Banco não mapeado para API/WS: " + t);
}

// An empty function brings back the default factory.
void DefinirFabricaBoletoWS(FabricaBoletoWS fabrica) {
  Fabrica() = fabrica ? std::move(fabrica) : FabricaBoletoWS(WebServicePadrao);
}

TBoletoOnlineGateway::TBoletoOnlineGateway(const TBoletoConfigBanco& ACfg, prints::boleto::TFiscBoletoFCClass* ABoletoFC)
    : FConfig(ACfg), FBoletoFC(ABoletoFC) {}

// Callers must look at Sucesso: a std::exception raised in the main block ends up as Sucesso
// false, code 500 and its text in Mensagem. The unnamed string parameter is ignored.
TBoletoResposta TBoletoOnlineGateway::Executar(TBoletoOperacao AOperacao, const TBoletoTituloData& ATitulo,
                                               const std::string&, const std::string& ADestinoPDF) {
  TBoletoResposta r;
  TFiscBoleto boleto;
  // Read before the print component is attached to the new slip, as that attachment changes its
  // owner.
  TFiscBoleto* anterior = FBoletoFC ? FBoletoFC->FiscBoleto : nullptr;
  if (FBoletoFC) boleto.SetFiscBoletoFC(FBoletoFC);
  // Declared after boleto, so it is destroyed first, while the slip it refers to still exists.
  // This covers early returns and exceptions alike.
  DevolveImpressao devolve{FBoletoFC, anterior, boleto};
  const TBoletoCredenciais& c = FConfig.Credenciais;
  try {
    auto& ws = boleto.Configuracoes.WebService;
    // A PFX file takes precedence; the certificate and key pair is used only when no PFX path is
    // set.
    if (!c.CertPathPFX.empty()) {
      ws.ArquivoPFX = c.CertPathPFX;
      ws.Senha = c.CertPassword;
    } else {
      ws.ArquivoCRT = c.CertPathCRT;
      ws.ArquivoKEY = c.CertPathKEY;
      ws.UseCertificateHTTP = true;
    }
    // Any other text leaves the component's default protocol.
    if (text::UpperAscii(c.SSLType) == "TLS1_2") ws.SSLType = 5;  // LT_TLSv1_2
    ws.ProxyHost = c.ProxyHost;
    ws.ProxyPort = c.ProxyPort;
    ws.ProxyUser = c.ProxyUser;
    ws.ProxyPass = c.ProxyPass;
    Beneficiario(boleto, c);
    if (c.ModoGateway == TGatewayMode::API) boleto.Cedente.CedenteWS.IndicadorPix = c.IndicadorPix || ATitulo.PixAtivo;
    switch (FConfig.Banco) {
      case TBancoID::Itau:
        boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobItau);
        // Set after the bank is selected, because the selection replaces the object that holds
        // this value.
        boleto.Banco().BancoClass().LayoutVersaoArquivo = 0;
        break;
      case TBancoID::Sicoob: boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoob); break;
      case TBancoID::BancoInter: boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoInter); break;
      // The API variant of Banco do Brasil, the one the web-service layer serves.
      case TBancoID::BancoDoBrasil: boleto.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoDoBrasilAPI); break;
    }
    // Selecting the bank replaces its layout object: the beneficiary again.
    Beneficiario(boleto, c);
    switch (AOperacao) {
      case TBoletoOperacao::boRegistrar: boleto.Configuracoes.WebService.Operacao = TOperacao::tpInclui; break;
      case TBoletoOperacao::boConsultar: boleto.Configuracoes.WebService.Operacao = OperacaoConsulta(FConfig.Banco); break;
      case TBoletoOperacao::boBaixar: boleto.Configuracoes.WebService.Operacao = TOperacao::tpBaixa; break;
      case TBoletoOperacao::boAlterar: boleto.Configuracoes.WebService.Operacao = TOperacao::tpAltera; break;
      case TBoletoOperacao::boObterPDF: break;
    }
    if (FConfig.Banco == TBancoID::Itau) ws.VersaoDF = "V2";
    // Anything but Homologacao goes to production.
    ws.Ambiente = c.Ambiente == TAmbienteWS::Homologacao ? TTipoAmbienteWS::tawsHomologacao : TTipoAmbienteWS::tawsProducao;
    EnderecosDaInstalacao(ws);
    // PIX is requested when either the configuration or this title asks for it, and only in API
    // mode.
    if (c.ModoGateway == TGatewayMode::API) boleto.Cedente.CedenteWS.IndicadorPix = c.IndicadorPix || ATitulo.PixAtivo;
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    PreencherTitulo(t, ATitulo, c);
    if (AOperacao == TBoletoOperacao::boObterPDF) return r;
    // Without a web-service layer the component asks the installed one
    // and refuses when there is none.
    if (auto ws = Fabrica()(FConfig)) boleto.DefinirBoletoWS(std::move(ws));
    // The list holds the single title created above, so the front is the one being sent; the
    // reference is valid as long as boleto lives.
    TFiscTitulo& enviado = *boleto.ListadeBoletos().front();
    try {
      // A refused send is not a registered slip.
      if (!boleto.Enviar()) {
        const TFiscRetornoBanco r = boleto.LastBankAnswer();
        throw EFiscBoleto("Falha no envio ao banco (" + std::to_string(r.CodRetorno) + "): " + r.Msg);
      }
    } catch (const std::exception& e) {
      // A refused call: the bank's own reasons, when it gave any, follow.
      const std::string motivos = MotivosDoBanco(enviado);
      // The bank's reasons go on new lines below the general error, or the error stands alone when
      // there are none.
      throw std::runtime_error(motivos.empty() ? std::string(e.what()) : text::Trim(e.what()) + "\n" + motivos);
    }
    // A query the bank answered with refusals (the slip unknown, no
    // content) found nothing: that is no answer about the payment.
    if (AOperacao == TBoletoOperacao::boConsultar) {
      const std::string motivos = MotivosDoBanco(enviado);
      if (!motivos.empty()) throw std::runtime_error(motivos);
    }
    const auto& web = enviado.RetornoWeb().DadosRet.TituloRet;
    r.Sucesso = true;
    // A fixed value for success, not the status the bank returned.
    r.CodigoHTTP = 200;
    r.NossoNumero = enviado.LerNossoNumero();
    // The title's own number is preferred; the one in the web return is the fallback.
    r.NossoNumeroCorrespondente =
        !enviado.NossoNumeroCorrespondente.empty() ? enviado.NossoNumeroCorrespondente : web.NossoNumeroCorrespondente;
    if (AOperacao == TBoletoOperacao::boRegistrar) {
      r.Mensagem = "Boleto registrado com sucesso.";
      r.NumeroDocumento = ATitulo.NumeroDocumento;
      // The PIX code from the title's QR data (its own, or the bank's).
      r.PixEMV = enviado.LerQrCode().emv;
      r.Situacao = web.EstadoTituloCobranca;
    } else if (AOperacao == TBoletoOperacao::boConsultar) {
      r.Mensagem = "Consulta realizada com sucesso.";
      r.NumeroDocumento = enviado.NumeroDocumento;
      // The bank's answer to a query lives in the title's web return; a
      // bank that tells only the settlement gives its date as the payment's.
      const TFiscData credito = web.DataCredito > 0 ? web.DataCredito : enviado.DataCredito;
      const TFiscMoeda recebido = web.ValorRecebido > 0 ? web.ValorRecebido : enviado.ValorRecebido;
      // Takes the first date present: movement, then write-off, then credit. With the first two at
      // zero and a credit date given, the payment gets the credit date.
      const TFiscData pagamento = web.DataMovimento > 0 ? web.DataMovimento : web.DataBaixa > 0 ? web.DataBaixa : credito;
      r.DataCredito = Dia(credito);
      r.DataPagamento = Dia(pagamento);
      // Without a paid amount the received one is used, so both fields can show the same value.
      r.ValorPago = DeMoeda(web.ValorPago > 0 ? web.ValorPago : recebido);
      r.ValorCredito = DeMoeda(recebido);
      r.Situacao = web.EstadoTituloCobranca;
    } else {
      r.Mensagem = "Operação realizada com sucesso.";
      r.NumeroDocumento = ATitulo.NumeroDocumento;
    }
    // A PDF is made only after a registration, and only when a destination was given.
    if (AOperacao == TBoletoOperacao::boRegistrar && !text::Trim(ADestinoPDF).empty()) {
      // Has its own handler because the bank has already registered the slip: a PDF error adds to
      // the message but leaves Sucesso true. Letting it reach the outer handler would report a
      // registered slip as failed.
      try {
        if (FBoletoFC) {
          FBoletoFC->SetDirLogo(paths::Resolve("C:\\Quinvo\\Imagens Boletos").string());
          FBoletoFC->SetNomeArquivo(ADestinoPDF);
          boleto.GerarPDF();
          // With an error code, the existence check reports trouble as false and does not throw.
          std::error_code ec;
          if (fs::exists(ADestinoPDF, ec))
            r.PDFFileName = ADestinoPDF;
          else
            r.Mensagem += " Porém, o PDF não foi gerado em: " + ADestinoPDF;
        } else {
          r.Mensagem += " Porém, o componente FortesReport não foi informado.";
        }
      } catch (const std::exception& e) {
        r.Mensagem += std::string(" Porém, ocorreu erro ao gerar o PDF: ") + e.what();
      }
    }
  } catch (const std::exception& e) {
    // Overwrites the status, code and message whatever had been filled in before the error.
    r.Sucesso = false;
    r.CodigoHTTP = 500;
    r.Mensagem = e.what();
  }
  return r;
}

}  // namespace quinvo::billing
