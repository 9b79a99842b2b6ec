/*
 * Builds the SOAP requests for a slip ticket and for the registration that carries it, and reads
 * both answers. The operation picks the service address, envelope attributes and action; the title
 * becomes the XML body, which a further step wraps in the envelope. On the way back the answer is
 * cut down to the SOAP body before the base class takes over, and the registration and ticket
 * fields are then copied into the return record.
 */
#include "boleto/ws/santander_soap.h"

#include "boleto/core/conversao.h"
#include "boleto/ws/json_fields.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

constexpr TEnderecosServico kCobranca{"santander.cobranca", "https://ymbcash.santander.com.br:443", "", ""};
constexpr TEnderecosServico kTicket{"santander.ticket", "https://ymbdlb.santander.com.br:443", "", ""};
constexpr const char* kNsCobranca = "http://impl.webservice.v3.ymb.app.bsbr.altec.com/";
constexpr const char* kNsTicket = "http://impl.webservice.dl.app.bsbr.altec.com/";

}  // namespace

void TBoletoW_Santander::DefinirServicoEAction() {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const bool ticket = op == TOperacao::tpTicket;
  TFiscBoletoWebServiceURL u(Boleto().Configuracoes.WebService);
  DefinirEnderecos(u, Boleto().Configuracoes.WebService, ticket ? kTicket : kCobranca,
                   ticket ? "/dl-ticket-services/TicketEndpointService" : "/ymbsrv/CobrancaV3EndpointService");
  // Just the production address is copied, as neither address row holds another; TipoAmbiente()
  // marks a test request inside the body.
  FPURL->URLProducao() = u.URLProducao();
  FPSoapEnvelopeAtributtes = std::string("xmlns:impl=\"") + (ticket ? kNsTicket : kNsCobranca) +
                             "\" xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" ";
  // Only a registration and a ticket request name an action; other operations send an empty one.
  FPSoapAction = op == TOperacao::tpInclui || ticket ? conversao::OperacaoToStr(op) : "";
  FPServico = FPURL->GetURL();
}

void TBoletoW_Santander::DefinirURL() {
  DefinirServicoEAction();
  FPVersaoServico = Boleto().Configuracoes.WebService.VersaoDF;
}

std::string TBoletoW_Santander::TipoAmbiente() const {
  return Boleto().Configuracoes.WebService.Ambiente != TTipoAmbienteWS::tawsProducao ? "T" : "P";
}

void TBoletoW_Santander::Campo(const char* tag, int min, int max, const std::string& valor) {
  FGerador.wCampo(dfe::tcStr, "", tag, min, max, 1, valor);
}

void TBoletoW_Santander::GerarTicket() {
  std::string ticket;
  // Joins {"A", "B"} as "A\nB"; no break goes in while the text is still empty, so leading empty
  // lines vanish.
  for (const std::string& l : FTitulo->Mensagem) ticket += (ticket.empty() ? "" : "\n") + l;
  // The writer's own options: its line-break text (none) takes the breaks out.
  Campo("ticket", 1, 256, ticket);
}

void TBoletoW_Santander::GerarDados() {
  // With no title, or for an operation other than registration, nothing is written.
  if (!FTitulo || Boleto().Configuracoes.WebService.Operacao != TOperacao::tpInclui) return;
  const TFiscTitulo& t = *FTitulo;
  FGerador.wGrupo("impl:registraTitulo");
  FGerador.wGrupo("dto");
  Campo("dtNsu", 8, 8, wsjson::DateOrZeros(t.DataDocumento, "ddmmyyyy"));
  Campo("estacao", 1, 256, Boleto().Cedente.CedenteWS.ClientID);
  // The document number directly followed by the instalment: "123" and 2 give "1232".
  Campo("nsu", 1, 256, t.NumeroDocumento + std::to_string(t.Parcela));
  GerarTicket();
  Campo("tpAmbiente", 1, 1, TipoAmbiente());
  FGerador.wGrupo("/dto");
  FGerador.wGrupo("/impl:registraTitulo");
}

void TBoletoW_Santander::DefinirEnvelopeSoap() {
  std::string dados = FPDadosMsg;
  // An XML declaration may stand only at the very start of a document, so it is cut off before the
  // data goes inside the envelope.
  if (dados.starts_with("<?xml")) {
    const size_t fim = dados.find("?>");
    if (fim != std::string::npos) dados = dados.substr(fim + 2);
  }
  FPEnvelopeSoap = "<soapenv:Envelope " + FPSoapEnvelopeAtributtes + "><soapenv:Header/><soapenv:Body>" + dados +
                   "</soapenv:Body></soapenv:Envelope>";
  FPMimeType = "text/xml; charset=utf-8";
}

bool TRetornoEnvio_Santander::RetornoEnvio(int indice) {
  FRetWS = text::Trim(ExtrairXML(FRetWS, "soapenv:Body"));
  return TRetornoEnvioSOAP::RetornoEnvio(indice);
}

bool TRetornoEnvio_Santander::LerRetorno(TFiscBoletoRetornoWS& r) {
  AnotarEnvioEOperacao(r);
  try {
    // Without the prefix the tags below are found by their plain names.
    const std::string xml = text::ReplaceAll(FXml, "ns2:", "");
    auto campo = [](const std::string& g, const char* tag) { return text::Trim(ExtrairXML(g, tag)); };
    const std::string reg = ExtrairXML(xml, "registraTituloResponse");
    if (!reg.empty()) {
      r.DadosRet.ControleNegocial.NSU = campo(reg, "NSU");
      r.DadosRet.IDBoleto.NossoNum = campo(reg, "nossoNumero");
      r.DadosRet.IDBoleto.LinhaDig = campo(reg, "linDig");
      r.DadosRet.IDBoleto.CodBarras = campo(reg, "cdBarra");
      r.DadosRet.Excecao = campo(reg, "descricaoErro");
    }
    const std::string tk = ExtrairXML(xml, "TicketResponse");
    if (!tk.empty()) {
      r.CodRetorno = campo(tk, "retCode");
      r.DadosRet.ControleNegocial.Retorno = campo(tk, "ticket");
    }
    // An answer with neither response block still counts as read and leaves those fields as they
    // were; only an exception gives false.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarSantanderSOAP() {
  // Version 1 is the bank's REST API, registered before this row.
  RegistrarParBoletoWS({TFiscTipoCobranca::cobSantander, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Santander>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Santander>(b); }, ""});
}

}  // namespace quinvo::boleto
