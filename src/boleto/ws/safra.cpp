/*
 * Registers titles with Safra and queries them, then turns the JSON answers into return records.
 * GerarDados chooses a POST with the body from GerarInclusao or a GET whose parameters all sit in
 * the address built by DefinirURL. Before sending, DefinirAuthorization obtains a token with the
 * password grant. Registration answers go to LerRetorno and queries to LerListaRetorno. Both
 * readers record a refusal by the bank as a rejection and still return true; false means the
 * answer could not be read.
 */
#include "boleto/ws/safra.h"

#include <cmath>

#include "boleto/core/banco.h"
#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;

namespace {

constexpr TEnderecosServico kApi{"safra.api", "https://api.safra.com.br", "https://api-hml.safra.com.br", ""};
// A complete header line, since FPIdentificador is sent unchanged. The constructor sets it once,
// so the requests of a builder share the same value.
constexpr const char* kCorrelacao = "Safra-Correlation-ID: 07ce07e4-8f59-5295-c586-4af123be9c0d";

// A date the title does not hold goes as zeros in the field's form.
std::string Iso(TFiscData d) { return DateOrZeros(d, "yyyy-mm-dd"); }
// Two decimals, an exact half to the even cent.
double DuasCasas(double v) { return std::nearbyint(v * 100.0) / 100.0; }

// Keeps the date part of a timestamp: "2024-05-17T10:30:00" is read as "2024-05-17". Text shorter
// than ten characters gives 0, the value for no date.
TFiscData LerDataSafra(const std::string& s) { return s.size() >= 10 ? LerData(s.substr(0, 10)) : 0; }

}  // namespace

TBoletoW_Safra::TBoletoW_Safra(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
  FPAccept = "application/json";
  FPIdentificador = kCorrelacao;
  DefinirEnderecos(FOAuth->URL(), Boleto().Configuracoes.WebService, kApi);
  // Has to follow DefinirEnderecos, so that no sandbox address set by that call remains.
  FOAuth->URL().URLSandBox().clear();
  FOAuth->URL().SetPathURI("/gateway/v1/oauth2/token");
}

// Replaces the base parameters altogether, so GrantType, Scope and the certificate loading of the
// base version play no part here. Values are percent-encoded because a character such as & would
// end the field early: "a&b" goes as "a%26b".
void TBoletoW_Safra::MontarParamsOAuth() {
  const TFiscCedenteWS& c = Boleto().Cedente.CedenteWS;
  FParamsOAuth = "client_id=" + PercentEncode(c.ClientID) + "&username=" + PercentEncode(c.KeyUser) +
                 "&password=" + PercentEncode(c.ClientSecret) + "&refresh_token=&grant_type=password";
}

std::string TBoletoW_Safra::ObterTokenAutenticacao() {
  FOAuth->SetPayload(true);
  return TBoletoWSREST::ObterTokenAutenticacao();
}

// If no token was obtained, the text still holds "Authorization: Bearer ", so it is not empty and
// EnviarRequisicao sends the header anyway.
void TBoletoW_Safra::DefinirAuthorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao(); }

// Called by GerarDados and again by Enviar, which empties FPURL when it ends. It therefore has to
// give the same address each time and keep no state between calls.
void TBoletoW_Safra::DefinirURL() {
  DefinirEnderecos(*FPURL, Boleto().Configuracoes.WebService, kApi, "/gateway/cobrancas/v1");
  FPURL->URLSandBox().clear();
  const TFiscCedente& c = Boleto().Cedente;
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui: FPURL->SetPathURI("/boletos"); break;
    case TOperacao::tpConsulta: {
      std::string q;
      // With a title the query names the account and adds each number just when the title has it.
      // Without one, both account parameters go with empty values.
      if (FTitulo) {
        q = "agencia=" + PercentEncode(c.Agencia) + "&conta=" + PercentEncode(c.Conta + c.ContaDigito);
        const std::string nn = FTitulo->LerNossoNumero();
        if (!nn.empty()) q += "&numero=" + PercentEncode(nn);
        if (!FTitulo->SeuNumero.empty()) q += "&numeroCliente=" + PercentEncode(FTitulo->SeuNumero);
      } else {
        q = "agencia=&conta=";
      }
      FPURL->SetPathURI("/boletos?" + q);
      break;
    }
    // Other operations get an empty path here; GerarDados then has DefinirPedido refuse them.
    default: FPURL->SetPathURI(""); break;
  }
}

// Needs a title: DefinirPedido calls it just when FTitulo is set, because its entry does not use
// semTitulo. The ordered JSON type keeps the fields in the order written here.
std::string TBoletoW_Safra::GerarInclusao() const {
  TFiscTitulo& t = *FTitulo;
  const TFiscCedente& c = Boleto().Cedente;
  ojson j;
  j["agencia"] = c.Agencia;
  // Passing the account through an integer drops its leading zeros: account 00123 with digit 4
  // goes as "1234".
  j["conta"] = std::to_string(InteiroOu(c.Conta, 0)) + c.ContaDigito;
  ojson d;
  // Separators are removed before the cut, so the 15 places are spent on digits alone.
  std::string numero = text::OnlyDigits(Boleto().Banco().BancoClass().MontarCampoNossoNumero(t));
  d["numero"] = wstexto::Esquerda(numero, 15);
  d["numeroCliente"] = wstexto::Esquerda(t.SeuNumero, 10);
  // For a tcVinculada title the field is left out, not sent as zero.
  if (c.CaracTitulo != TFiscCaracTitulo::tcVinculada) d["diasDevolucao"] = 90;
  d["especie"] = "01";
  d["dataVencimento"] = Iso(t.Vencimento);
  d["valor"] = Valor(t.ValorDocumento);
  d["codigoMoeda"] = 9;
  d["quantidadeDiasProtesto"] = t.DiasDeProtesto;
  d["campoLivre"] = "";
  d["fidc"] = 0;
  d["danfe"] = "";
  d["valorAbatimento"] = Valor(t.ValorAbatimento);
  if (t.ValorDesconto + t.ValorDesconto2 + t.ValorDesconto3 > 0) {
    ojson desc = ojson::object();
    const struct {
      const char* sufixo;
      TFiscData data;
      TFiscMoeda valor;
    } ds[] = {{"", t.DataDesconto, t.ValorDesconto}, {"2", t.DataDesconto2, t.ValorDesconto2}, {"3", t.DataDesconto3, t.ValorDesconto3}};
    for (const auto& x : ds) {
      // A discount without a date is skipped even if it has a value. The suffix forms the key: the
      // first entry writes "data" and "valor", the second "data2" and "valor2".
      if (x.data <= 0) continue;
      desc[std::string("data") + x.sufixo] = Iso(x.data);
      desc[std::string("valor") + x.sufixo] = DuasCasas(Valor(x.valor));
    }
    desc["tipoDesconto "] = 1;
    d["desconto"] = desc;
  }
  // Either a fine or interest opens the object. The interest fields go in both cases, so a title
  // with just a fine sends its interest date and rate as the title holds them, zeros for a missing
  // date.
  if (t.PercentualMulta + t.ValorMoraJuros > 0) {
    ojson m = ojson::object();
    if (t.PercentualMulta > 0) {
      m["dataMulta"] = Iso(t.DataMulta);
      const double documento = Valor(t.ValorDocumento);
      // With MultaValorFixo the member holds an amount, which is turned into a percentage of the
      // document: 5.00 on 250.00 gives 5 * 100 / 250 = 2.0. A document value of zero gives 0.0 and
      // avoids the division.
      m["taxaMulta"] = t.MultaValorFixo ? (documento != 0 ? DuasCasas(t.PercentualMulta * 100 / documento) : 0.0)
                                        : t.PercentualMulta;
    }
    m["dataJuros"] = Iso(t.DataMoraJuros);
    m["taxaJuros"] = t.ValorMoraJuros;
    d["multa"] = m;
  }
  const TFiscSacado& s = t.Sacado;
  // Letters are kept beside the digits, and the length decides the person type below: exactly 11
  // characters give "F", anything else, an empty document included, gives "J".
  const std::string doc = text::UpperAscii(text::LettersAndDigits(s.CNPJCPF));
  d["pagador"] = ojson{{"nome", wstexto::Esquerda(s.NomeSacado, 40)},
                       {"tipoPessoa", doc.size() == 11 ? "F" : "J"},
                       {"numeroDocumento", doc},
                       {"email", wstexto::Esquerda(s.Email, 50)},
                       {"endereco",
                        {{"logradouro", wstexto::Esquerda(s.Logradouro + ", " + s.Numero + ", " + s.Complemento, 40)},
                         {"bairro", wstexto::Esquerda(s.Bairro, 10)},
                         {"cidade", wstexto::Esquerda(s.Cidade, 15)},
                         {"uf", s.UF},
                         {"cep", text::OnlyDigits(s.CEP)}}}};
  d["mensagem"] = ojson{{"posicao", 1}, {"mensagem", ""}};
  j["documento"] = d;
  return j.dump();
}

void TBoletoW_Safra::GerarDados() {
  DefinirURL();
  // The query entry below has no body function, so without this line the JSON of an earlier
  // registration would go out with the GET.
  FPDadosMsg.clear();
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return GerarInclusao(); }},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET},
  });
}

// ---- answers

bool TRetornoEnvio_Safra::LerRetorno(TFiscBoletoRetornoWS& w) {
  AnotarEnvio(w);
  // An empty body is no reading failure; the method returns true with no title data filled in.
  if (FRetWS.empty()) return true;
  try {
    const json j = json::parse(FRetWS);
    if (!j.is_object()) return false;
    w.JSON = j.dump();
    const int s = FHTTPResultCode;
    // The error layout depends on the status: 400 and 415 carry a list of violations, 404 a single
    // Portuguese code and message, 422 the same in English keys. A 404 or 422 without its code
    // adds no rejection.
    if (s == 400 || s == 415) {
      for (const json& v : Lista(j, "violacoes"))
        Rejeicao(w, Texto(v, "codigo"), Texto(v, "razao") + " de " + Texto(v, "propriedade") + " Valor :" + Texto(v, "valor"))
            .Versao = Texto(v, "parametro");
    } else if (s == 404) {
      if (!Texto(j, "codigo").empty()) Rejeicao(w, Texto(j, "codigo"), Texto(j, "mensagem")).Versao = Texto(j, "parametro");
    } else if (s == 422) {
      if (!Texto(j, "code").empty()) Rejeicao(w, Texto(j, "code"), Texto(j, "message"));
    }
    const json& data = Objeto(j, "data");
    // Title data is taken just for a registration without rejections, so a refused title keeps no
    // numbers from this answer.
    if (w.ListaRejeicao().Count() == 0 && FFiscBoleto->Configuracoes.WebService.Operacao == TOperacao::tpInclui && data.is_object()) {
      TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
      TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
      id.CodBarras = Texto(data, "codigoBarras");
      id.NossoNum = Texto(data, "numero");
      t.SeuNumero = Texto(data, "numeroCliente");
      t.CodBarras = id.CodBarras;
      t.LinhaDig = id.LinhaDig;
      t.NossoNumero = id.NossoNum;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Safra::LerListaRetorno() {
  // The record is created before the body is looked at, so an empty or refused answer also leaves
  // one for the caller.
  TFiscBoletoRetornoWS* w = &NovoRetornoDaLista();
  if (FRetWS.empty()) return true;
  json j;
  if (!ParseAnswer(*w, FRetWS, FHTTPResultCode, j)) return false;
  try {
    if ((FHTTPResultCode == 400 || FHTTPResultCode == 404) && !Texto(j, "codigo").empty())
      Rejeicao(*w, Texto(j, "codigo"), Texto(j, "mensagem")).Versao = Texto(j, "parametro");
    // The bank's refusal was read correctly, hence true; the item loop is skipped.
    if (w->ListaRejeicao().Count() > 0) return true;
    bool primeiroItem = true;
    for (const json& e : Lista(j, "content")) {
      TFiscBoletoRetornoWS* r = &RetornoDoItem(*w, primeiroItem);
      TFiscBoletoIDBoleto& id = r->DadosRet.IDBoleto;
      TFiscBoletoTituloRet& t = r->DadosRet.TituloRet;
      id.CodBarras = Texto(e, "codigoBarras");
      id.LinhaDig = Texto(e, "linhaDigitavel");
      id.NossoNum = Texto(e, "nossoNumero");
      r->indicadorContinuidade = false;
      t.CodBarras = id.CodBarras, t.LinhaDig = id.LinhaDig, t.NossoNumero = id.NossoNum;
      t.Vencimento = LerDataSafra(Texto(e, "dataVencimento"));
      t.ValorDocumento = Moeda(e, "valorNominal");
      // The answer is read for one nominal value, which serves as both the document value and the
      // current value.
      t.ValorAtual = Numero(e, "valorNominal");
      t.ValorPago = Moeda(e, "valorTotalRecebimento");
      t.ValorMoraJuros = Moeda(Objeto(e, "mora"), "valor");
      t.PercentualMulta = Numero(Objeto(e, "multa"), "taxa");
      t.SeuNumero = Texto(e, "seuNumero");
      t.DataRegistro = LerDataSafra(Texto(e, "dataEmissao"));
      const std::string situacao = Texto(e, "situacao");
      t.EstadoTituloCobranca = situacao;
      t.DataMovimento = t.DataCredito = LerDataSafra(Texto(e, "dataHoraSituacao"));
      LerPagador(t.Sacado, Objeto(e, "pagador"));
      // Has to run after ValorDocumento and DataMovimento are set, since it copies both.
      if (situacao == "CANCELADO" || situacao == "EXPIRADO" || situacao == "PAGO") {
        t.ValorPago = t.ValorDocumento;
        t.DataBaixa = t.DataMovimento;
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarSafra() {
  // Builder and reader are registered as one pair under the same charge type, because the reader
  // understands the answers this builder's requests bring.
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoSafra, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Safra>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Safra>(b); }, ""});
}

}  // namespace quinvo::boleto
