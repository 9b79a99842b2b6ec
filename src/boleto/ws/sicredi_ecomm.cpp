#include "boleto/ws/sicredi_ecomm.h"

#include "boleto/core/banco.h"
#include "boleto/ws/bank_text.h"
#include "boleto/ws/http_send.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;

namespace {

constexpr const char* kHost = "https://cobrancaonline.sicredi.com.br";
constexpr const char* kCaminho = "/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto";
constexpr const char* kAutenticacao = "/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto/autenticacao";

struct Especie {
  const char* sigla;
  const char* codigo;
};
constexpr Especie kEspecies[] = {{"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"}, {"RC", "G"},
                                 {"LC", "H"},  {"ND", "I"}, {"DSI", "J"}, {"OS", "K"}};

std::string CodigoEspecie(const std::string& e) {
  for (const Especie& x : kEspecies)
    if (e == x.sigla) return x.codigo;
  return "A";
}

// A change command: its instruction, its complement (true, a text or none)
// and the pairs it adds.
enum class Extra { Nenhum, Abatimento, Desconto, Vencimento, SeuNumero, Juros, DataDesconto, Negativar };
struct Comando {
  TFiscTipoOcorrencia tipo;
  const char* instrucao;  // "" none
  const char* complemento;  // nullptr: true; "" none
  Extra extra;
};
constexpr Comando kComandos[] = {
    {TFiscTipoOcorrencia::toRemessaConcederAbatimento, "CONCESSAO_ABATIMENTO", nullptr, Extra::Abatimento},
    {TFiscTipoOcorrencia::toRemessaCancelarAbatimento, "CANCELAMENTO_ABATIMENTO_CONCEDIDO", nullptr, Extra::Nenhum},
    {TFiscTipoOcorrencia::toRemessaConcederDesconto, "ALTERACAO_OUTROS_DADOS", "DESCONTO", Extra::Desconto},
    {TFiscTipoOcorrencia::toRemessaAlterarVencimento, "ALTERACAO_VENCIMENTO", nullptr, Extra::Vencimento},
    {TFiscTipoOcorrencia::toRemessaProtestar, "PEDIDO_PROTESTO", nullptr, Extra::Nenhum},
    {TFiscTipoOcorrencia::toRemessaSustarProtesto, "SUSTAR_PROTESTO_MANTER_CARTEIRA", nullptr, Extra::Nenhum},
    {TFiscTipoOcorrencia::toRemessaCancelarInstrucaoProtesto, "SUSTAR_PROTESTO_BAIXAR_TITULO", nullptr, Extra::Nenhum},
    {TFiscTipoOcorrencia::toRemessaAlterarSeuNumero, "ALTERACAO_SEU_NUMERO", nullptr, Extra::SeuNumero},
    {TFiscTipoOcorrencia::toRemessaCobrarJurosMora, "ALTERACAO_OUTROS_DADOS", "JUROS_DIA", Extra::Juros},
    {TFiscTipoOcorrencia::toRemessaAlterarDesconto, "ALTERACAO_OUTROS_DADOS", "DESCONTO", Extra::Desconto},
    {TFiscTipoOcorrencia::toRemessaNaoConcederDesconto, "ALTERACAO_OUTROS_DADOS", "DATA_LIMITE_CONCESSAO_DESCONTO",
     Extra::DataDesconto},
    {TFiscTipoOcorrencia::toRemessaNegativacaoSemProtesto, "", "", Extra::Negativar},
};

// A date the title does not hold goes as zeros, never as 30/12/1899.
std::string Dia(TFiscData d) { return DateOrZeros(d, "dd/mm/yyyy"); }

// "YYYY-MM-DD" or "YYYY/MM/DD"; empty or year zero is no date, any other
// text that does not read is an error.
TFiscData LerDataEcomm(const std::string& texto) {
  const std::string t = text::ReplaceAll(text::Trim(texto), "-", "/");
  if (t.empty()) return 0;
  const auto partes = text::Split(t.substr(0, t.find_first_of(" T")), '/');
  if (partes.size() == 3) {
    const long long a = wstexto::Inteiro(partes[0], -1), m = wstexto::Inteiro(partes[1], -1), d = wstexto::Inteiro(partes[2], -1);
    if (a == 0) return 0;
    const Date dia{static_cast<int>(a), static_cast<int>(m), static_cast<int>(d)};
    if (a > 0 && a < 10000 && m > 0 && d > 0 && dia.Valid()) return static_cast<TFiscData>(dia.Serial());
  }
  throw std::runtime_error("Data inválida: " + texto.substr(0, 40));
}

void LerBoleto(TFiscBoletoRetornoWS& r, const json& e, bool lista) {
  TFiscBoletoIDBoleto& id = r.DadosRet.IDBoleto;
  TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
  id.CodBarras.clear();
  id.LinhaDig.clear();
  id.NossoNum = Texto(e, "nossoNumero");
  r.indicadorContinuidade = false;
  t.CodBarras = id.CodBarras;
  t.LinhaDig = id.LinhaDig;
  t.NossoNumero = id.NossoNum;
  t.Vencimento = LerDataEcomm(Texto(e, "dataVencimento"));
  t.ValorDocumento = Moeda(e, "valor");
  t.ValorAtual = Numero(e, "valor");
  if (lista) t.DataRegistro = LerDataEcomm(Texto(e, "dataemissao"));
  t.EstadoTituloCobranca = Texto(e, "situacao");
  t.SeuNumero = Texto(e, "seuNumero");
  if (t.EstadoTituloCobranca == "LIQUIDADO" || t.EstadoTituloCobranca == "BAIXADO POR SOLICITACAO") {
    t.ValorPago = Moeda(e, "valorLiquidado");
    t.DataCredito = LerDataEcomm(Texto(e, "dataliquidacao"));
  }
}

// The bank's refusal: a 400 or 404 whose object has a "codigo" member (an
// answer to one title: even an empty one) or, for a list, a non-empty one.
bool RejeicaoEcomm(TFiscBoletoRetornoWS& r, int status, const json& j, bool membroBasta) {
  const bool temCodigo = j.is_object() && (membroBasta ? j.contains("codigo") : !Texto(j, "codigo").empty());
  if ((status == 400 || status == 404) && temCodigo) {
    Rejeicao(r, Texto(j, "codigo"), Texto(j, "mensagem")).Versao = Texto(j, "parametro");
    return true;
  }
  return false;
}

}  // namespace

TBoletoW_Sicredi_APIECOMM::TBoletoW_Sicredi_APIECOMM(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
  FPAccept = "application/json";
  FOAuth->URL().URLProducao() = FOAuth->URL().URLHomologacao() = Host() + kAutenticacao;
  FOAuth->SetPayload(Boleto().Configuracoes.WebService.Ambiente != TTipoAmbienteWS::tawsProducao);
}

std::string TBoletoW_Sicredi_APIECOMM::Host() const {
  return wstexto::Host(Boleto().Configuracoes.WebService, "sicredi.ecomm", kHost);
}

std::string TBoletoW_Sicredi_APIECOMM::NossoNumero() const {
  return FTitulo ? text::OnlyDigits(Boleto().Banco().BancoClass().MontarCampoNossoNumero(*FTitulo)) : std::string();
}

std::string TBoletoW_Sicredi_APIECOMM::ObterTokenAutenticacao() {
  const std::string codigo = Boleto().Cedente.CedenteWS.ClientID;
  struct Limpa {
    THTTPSend& h;
    ~Limpa() { h.Clear(); }
  } limpa{FHTTPSend};
  FHTTPSend.Clear();
  // The key request goes through the component's web-service settings: their
  // proxy, time-out and, from the first title on, their client certificate.
  const TFiscWebService& ws = *FDFeSSL;
  CarregarProxy(FHTTPSend, ws);
  if (ws.UseCertificateHTTP) CarregarIdentidadeTLS(FHTTPSend, ws);
  FHTTPSend.TimeOut = ws.TimeOut;
  FHTTPSend.MimeType = "application/json";
  FHTTPSend.Headers.push_back("token: " + codigo);
  // The key request writes no log entry of its own: a refusal is logged
  // once, by the dispatcher, on its way to the caller.
  FHTTPSend.HTTPMethod("POST", Host() + kAutenticacao);
  const json j = ObjetoOuErro(text::Trim(FHTTPSend.Resposta.body));
  if (!Texto(j, "codigo").empty())
    throw EFiscBoletoWSException(ClassName() + "Erro ao gerar token de Autenticação: " + "Código: -" + Texto(j, "codigo") +
                                 "\r" + Texto(j, "mensagem") + "\r" + "Parametro: " + Texto(j, "parametro"));
  return Texto(j, "chaveTransacao");
}

void TBoletoW_Sicredi_APIECOMM::DefinirAuthorization() { FPAuthorization = "token: " + ObterTokenAutenticacao(); }

void TBoletoW_Sicredi_APIECOMM::DefinirKeyUser() {
  if (FTitulo) FPKeyUser.clear();
}

void TBoletoW_Sicredi_APIECOMM::GerarHeader() {
  DefinirContentType();
  DefinirKeyUser();
}

void TBoletoW_Sicredi_APIECOMM::DefinirURL() {
  FPURL->URLProducao() = FPURL->URLHomologacao() = Host() + kCaminho;
  const TFiscCedente& c = Boleto().Cedente;
  const std::string ident = "/consulta?agencia=" + PercentEncode(c.Agencia) + "&posto=" + PercentEncode(c.AgenciaDigito) +
                            "&cedente=" + PercentEncode(c.CodigoCedente);
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui: FPURL->SetPathURI("/emissao"); break;
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa: FPURL->SetPathURI("/comandoInstrucao"); break;
    case TOperacao::tpConsulta: FPURL->SetPathURI(ident + "&" + GerarFiltroConsulta()); break;
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI(ident + "&nossoNumero=" + NossoNumero()); break;
    default: OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  }
}

void TBoletoW_Sicredi_APIECOMM::GerarDesconto(ojson& j) const {
  const TFiscTitulo& t = *FTitulo;
  j["tipoDesconto"] = t.TipoDesconto == TFiscTipoDesconto::tdValorFixoAteDataInformada ? "A" : "B";
  const std::pair<TFiscData, TFiscMoeda> descontos[] = {
      {t.DataDesconto, t.ValorDesconto}, {t.DataDesconto2, t.ValorDesconto2}, {t.DataDesconto3, t.ValorDesconto3}};
  for (int k = 0; k < 3; ++k)
    if (descontos[k].first > 0) {
      j["valorDesconto" + std::to_string(k + 1)] = Valor(descontos[k].second);
      j["dataDesconto" + std::to_string(k + 1)] = Dia(descontos[k].first);
    }
}

void TBoletoW_Sicredi_APIECOMM::GerarJuros(ojson& j) const {
  j["tipoJuros"] = FTitulo->CodigoMora;
  j["juros"] = FTitulo->ValorMoraJuros;
}

void TBoletoW_Sicredi_APIECOMM::GerarMulta(ojson& j) const {
  if (FTitulo->PercentualMulta > 0) j["multas"] = FTitulo->PercentualMulta;
}

void TBoletoW_Sicredi_APIECOMM::GerarPagador(ojson& j) const {
  const TFiscSacado& s = FTitulo->Sacado;
  const std::string doc = wstexto::Documento(s.CNPJCPF);
  j["tipoPessoa"] = doc.size() == 11 ? 1 : 2;
  j["cpfCnpj"] = doc;
  j["nome"] = s.NomeSacado;
  j["endereco"] = s.Logradouro + " " + s.Numero;
  j["cep"] = text::OnlyDigits(s.CEP);
  j["cidade"] = s.Cidade;
  j["uf"] = s.UF;
  j["telefone"] = s.Fone.empty() ? "0" : s.Fone;
  j["email"] = s.Email;
}

void TBoletoW_Sicredi_APIECOMM::GerarBeneficiarioFinal(ojson& j) const {
  if (!FTitulo->Sacado.SacadoAvalista.CNPJCPF.empty()) j["codigoSacadorAvalista"] = "000";
}

std::string TBoletoW_Sicredi_APIECOMM::GerarInclusao() const {
  TFiscTitulo& t = *FTitulo;
  const TFiscCedente& c = Boleto().Cedente;
  ojson j;
  j["agencia"] = c.Agencia;
  j["posto"] = c.AgenciaDigito;
  j["cedente"] = c.CodigoCedente;
  j["especieDocumento"] = CodigoEspecie(t.EspecieDoc);
  j["dataVencimento"] = Dia(t.Vencimento);
  j["valor"] = Valor(t.ValorDocumento);
  // Upper case as a whole: accented letters too.
  j["mensagem"] =
      dfe::texto::Maiusculas(wstexto::Esquerda(text::Trim(t.Instrucao1 + " " + t.Instrucao2 + " " + t.Instrucao3), 165));
  j["descontoAntecipado"] = Valor(t.ValorAbatimento);
  GerarDesconto(j);
  GerarJuros(j);
  GerarMulta(j);
  GerarPagador(j);
  GerarBeneficiarioFinal(j);
  if (t.DiasDeNegativacao > 0) j["numDiasNegativacaoAuto"] = t.DiasDeNegativacao;
  j["seuNumero"] = t.LerNossoNumero();
  j["nossoNumero"] = NossoNumero();
  return j.dump();
}

void TBoletoW_Sicredi_APIECOMM::GerarIdentificacao(ojson& j) const {
  const TFiscCedente& c = Boleto().Cedente;
  j["agencia"] = c.Agencia;
  j["posto"] = c.AgenciaDigito;
  j["cedente"] = c.CodigoCedente;
  j["nossoNumero"] = NossoNumero();
}

std::string TBoletoW_Sicredi_APIECOMM::GerarBaixa() const {
  ojson j;
  GerarIdentificacao(j);
  j["instrucaoComando"] = "PEDIDO_BAIXA";
  j["complementoInstrucao"] = true;
  return j.dump();
}

std::string TBoletoW_Sicredi_APIECOMM::GerarAlteracao() const {
  const TFiscTitulo& t = *FTitulo;
  ojson j;
  GerarIdentificacao(j);
  for (const Comando& k : kComandos) {
    if (k.tipo != t.OcorrenciaOriginal.Tipo) continue;
    if (k.instrucao[0]) j["instrucaoComando"] = k.instrucao;
    if (!k.complemento) j["complementoInstrucao"] = true;
    else if (k.complemento[0]) j["complementoInstrucao"] = k.complemento;
    switch (k.extra) {
      case Extra::Abatimento: j["valor1"] = Valor(t.ValorAbatimento); break;
      case Extra::Desconto: j["valor1"] = Valor(t.ValorDesconto); break;
      case Extra::Vencimento:
        j["tipoVencimento"] = "DATA_ESPECIFICA";
        j["data1"] = Dia(t.Vencimento);
        break;
      case Extra::SeuNumero: j["seuNumero"] = t.SeuNumero; break;
      case Extra::Juros: j["valor1"] = t.ValorMoraJuros; break;
      case Extra::DataDesconto: j["data1"] = DateOrZeros(t.DataDesconto, "dd.mm.yyyy"); break;
      case Extra::Negativar: j["indicadorNegativar"] = "S"; break;
      case Extra::Nenhum: break;
    }
    break;
  }
  return j.dump();
}

std::string TBoletoW_Sicredi_APIECOMM::GerarFiltroConsulta() const {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  if (c.Agencia.empty()) throw EFiscBoletoWSException(ClassName() + " Obrigatório informar o agenciaBeneficiario. ");
  if (c.Conta.empty()) throw EFiscBoletoWSException(ClassName() + " Obrigatório informar o contaBeneficiario. ");
  std::vector<std::string> itens;
  auto periodo = [&](const char* tipoData, const TFiscPeriodo& p) {
    itens.push_back(tipoData);
    itens.push_back("dataInicio=" + Dia(p.DataInicio));
    itens.push_back("dataFim=" + Dia(p.DataFinal));
  };
  if (f.indicadorSituacao == TFiscIndicadorSituacaoBoleto::isbAberto) {
    if (f.dataVencimento.DataInicio > 0) periodo("tipoData=DATA_VENCIMENTO", f.dataVencimento);
    if (f.dataRegistro.DataInicio > 0) periodo("tipoData=DATA_EMISSAO", f.dataRegistro);
  } else if (f.indicadorSituacao == TFiscIndicadorSituacaoBoleto::isbBaixado) {
    periodo("tipoData=DATA_LIQUIDACAO", f.dataMovimento);
  }
  std::string q;
  for (const std::string& i : itens) q += (q.empty() ? "" : "&") + i;
  return q;
}

void TBoletoW_Sicredi_APIECOMM::GerarDados() {
  const auto comando = [this] {
    return Boleto().Configuracoes.WebService.Operacao == TOperacao::tpBaixa ? GerarBaixa() : GerarAlteracao();
  };
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return GerarInclusao(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPOST, comando},
      {TOperacao::tpBaixa, TMetodoHTTP::htPOST, comando},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET,
       [this] {
         FPDadosMsg.clear();
         (void)GerarFiltroConsulta();
         return std::string();
       },
       true},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET, [] { return std::string(); }, true},
  });
}

// ---- answers

bool TRetornoEnvio_Sicredi_APIECOMM::LerRetorno(TFiscBoletoRetornoWS& ARetornoWS) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(ARetornoWS);
  if (FRetWS.empty()) return true;
  std::string texto = FRetWS;
  // An answer wrapped in a list is cut down to its object; an object answer
  // is read whole, arrays among its members included.
  const size_t colchete = texto.find('[');
  if (colchete != std::string::npos && !text::Trim(texto).starts_with("{")) {
    texto = texto.substr(colchete);
    const size_t ultima = texto.rfind('}');
    const size_t primeira = texto.find('{');
    if (primeira != std::string::npos && ultima != std::string::npos && primeira < ultima)
      texto = texto.substr(primeira, ultima - primeira + 1);
  }
  const json j = ObjetoOuErro(texto);
  try {
    // The object's text with its members in the answer's order.
    ARetornoWS.JSON = CompactJsonKeepingOrder(texto);
    RejeicaoEcomm(ARetornoWS, FHTTPResultCode, j, true);
    if (ARetornoWS.ListaRejeicao().Count() > 0) return true;
    if (op == TOperacao::tpInclui) {
      TFiscBoletoIDBoleto& id = ARetornoWS.DadosRet.IDBoleto;
      id.CodBarras = Texto(j, "codigoBarra");
      id.LinhaDig = Texto(j, "linhaDigitavel");
      id.NossoNum = Texto(j, "nossoNumero");
      ARetornoWS.DadosRet.TituloRet.CodBarras = id.CodBarras;
      ARetornoWS.DadosRet.TituloRet.LinhaDig = id.LinhaDig;
      ARetornoWS.DadosRet.TituloRet.NossoNumero = id.NossoNum;
    } else if (op == TOperacao::tpConsulta || op == TOperacao::tpConsultaDetalhe) {
      const json lista = j.is_array() ? j : json::array({j});
      if (!lista.empty()) LerBoleto(ARetornoWS, lista[0], false);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Sicredi_APIECOMM::LerListaRetorno() {
  TFiscBoletoRetornoWS* r = &NovoRetornoDaLista();
  if (FRetWS.empty()) return true;
  r->JSON = FRetWS;
  try {
    const json j = json::parse(FRetWS);
    RejeicaoEcomm(*r, FHTTPResultCode, j, false);
    if (r->ListaRejeicao().Count() > 0) return true;
    if (!j.is_array() && !j.is_object()) return false;
    const json lista = j.is_array() ? j : json::array({j});
    bool primeiro = true;
    for (const json& e : lista) {
      TFiscBoletoRetornoWS* w = &RetornoDoItem(*r, primeiro);
      LerBoleto(*w, e, true);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarSicrediECOMM() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobSicred, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Sicredi_APIECOMM>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Sicredi_APIECOMM>(b); }, ""});
}

}  // namespace quinvo::boleto
