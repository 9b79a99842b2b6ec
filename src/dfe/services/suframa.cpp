/*
 * Asks a SOAP web service for the registration status of a company and keeps the answer as a
 * numeric code in FSituacao. ConsultarSituacao validates the numbers, has MontarRequisicao build
 * the envelope, posts it and passes the body to LerResposta, which stores the code or throws. The
 * presence of a CNPJ selects one of two operations, and the request and the reading of its answer
 * must agree on that choice. Failures after validation clear the situation and come out as
 * EFiscSuframa.
 */
#include "dfe/services/suframa.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "dfe/services/elemento_xml.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/validators/validator.h"
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/text.h"
#include "platform/codec/charset.h"

namespace quinvo::dfe {

namespace {

std::string Digitos(const std::string& s) { return text::OnlyDigits(s); }

std::string Lower(std::string s) { return servicos::Minusculas(std::move(s)); }

// Content of the first element of that name, ignoring case.
std::string Conteudo(const std::string& xml, const std::string& nome, bool& achou) {
  std::string lx = Lower(xml), ln = Lower(nome);
  // achou tells an absent element from an empty one, as both return "".
  achou = false;
  size_t p = lx.find("<" + ln);
  while (p != std::string::npos) {
    size_t after = p + 1 + ln.size();
    if (after < lx.size() && (lx[after] == '>' || lx[after] == ' ' || lx[after] == '/')) break;
    p = lx.find("<" + ln, after);
  }
  if (p == std::string::npos) return {};
  size_t gt = lx.find('>', p);
  if (gt == std::string::npos) return {};
  achou = true;
  if (lx[gt - 1] == '/') return {};
  size_t close = lx.find("</" + ln, gt);
  // A missing closing tag is tolerated here: everything after the opening tag is returned.
  std::string c = xml.substr(gt + 1, close == std::string::npos ? std::string::npos : close - gt - 1);
  return c;
}

}  // namespace

namespace {

struct SituacaoSuframa {
  int codigo;
  const char* descricao;
};

// Descricao searches by codigo, not by position, so entries may be added in any order.
constexpr SituacaoSuframa kSituacoes[] = {
    {0, "Ocorreu erro na conexão com o webservice"},
    {1, "Empresa não habilitada"},
    {2, "Empresa habilitada"},
    {3, "Empresa não encontrada (CNPJ ou a Inscrição Suframa estão incorretos ou não existem no sistema)"},
};

constexpr const char* kSituacaoDesconhecida = "Descrição da situação ainda não implementada";

}  // namespace

std::string TFiscSuframaSituacao::Descricao() const {
  for (const auto& s : kSituacoes)
    if (s.codigo == FCodigo) return s.descricao;
  return kSituacaoDesconhecida;
}

// Both numbers go into the XML without escaping, which relies on the caller passing digits only.
// An empty cnpj selects the query by registration number alone.
std::string TFiscSuframa::MontarRequisicao(const std::string& suf, const std::string& cnpj) const {
  std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  x += "<soapenv:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
       "xmlns:con=\"" + NameSpace + "\">";
  x += "<soapenv:Header/><soapenv:Body>";
  const std::string enc = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";
  if (!cnpj.empty()) {
    x += "<con:consultarSituacaoInscCnpj" + enc + "><cnpj>" + cnpj + "</cnpj><inscsuf>" + suf +
         "</inscsuf></con:consultarSituacaoInscCnpj>";
  } else {
    x += "<con:consultarSituacaoInscsuf" + enc + "><inscsuf>" + suf + "</inscsuf></con:consultarSituacaoInscsuf>";
  }
  x += "</soapenv:Body></soapenv:Envelope>";
  return x;
}

void TFiscSuframa::LerResposta(const std::string& resposta, const std::string& content_type, bool por_cnpj,
                               const std::string& requisicao) {
  if (resposta.size() > kMaxRespostaSuframa) throw quinvo::Exception("Resposta do webservice grande demais.");
  // UTF-8 only when the answer says so; otherwise its bytes are the Windows code page.
  std::string body = codec::CharsetIsUtf8(content_type) && texto::Utf8Valido(resposta)
                         ? resposta
                         : texto::Win1252ParaUtf8(resposta);
  // The answer is read with its XML entities resolved.
  body = texto::DecodificarEntidades(body);
  bool achou = false;
  std::string ret = Conteudo(body, por_cnpj ? "ns1:consultarSituacaoInscCnpjReturn"
                                            : "ns1:consultarSituacaoInscsufReturn", achou);
  if (achou) {
    const int64_t code = convert::ParseInteger(ret);
    // The parsed value is 64 bits wide; one outside the range of int is refused here instead of
    // being cut down by the cast.
    if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
      convert::FailInvalid(ret, convert::Expected::Integer);
    FSituacao.SetCodigo(static_cast<int>(code));
  } else {
    bool f1 = false, f2 = false;
    // Without a result element, a SOAP fault becomes the error text, and a body equal to the
    // request, ignoring case, counts as no answer.
    std::string fc = Conteudo(body, "faultcode", f1);
    if (!fc.empty()) throw quinvo::Exception(fc + "\r\n  - " + Conteudo(body, "faultstring", f2));
    if (Lower(body) == Lower(requisicao)) throw quinvo::Exception("Resposta do webservice não foi recebida.");
  }
}

void TFiscSuframa::ConsultarSituacao(const std::string& ASuframa, const std::string& ACnpj) {
  FSituacao.Clear();
  std::string suf = Digitos(ASuframa);
  std::string erro = FiscValidador::ValidarSuframa(suf);
  if (!erro.empty()) throw EFiscSuframa("Erro de validação: \r\n" + erro);
  std::string cnpj = Digitos(ACnpj);
  // Tests the text as given, not its digits, so a CNPJ typed without any digit still goes to the
  // validator instead of being treated as omitted.
  if (!ACnpj.empty()) {
    erro = FiscValidador::ValidarCNPJ(cnpj);
    if (!erro.empty()) throw EFiscSuframa("Erro de validação: \r\n" + erro);
  }
  // Validation stays outside this block so that its messages do not get the web service prefix
  // added below.
  try {
    std::string req = MontarRequisicao(suf, cnpj);
    net::HttpClient client;
    net::HttpRequest rq;
    rq.method = "POST";
    rq.url = URL;
    rq.body = texto::Utf8ParaWin1252(req);
    rq.headers = {"SOAPAction: \"" + URL + "\""};
    rq.connect_timeout_ms = TimeOut;
    rq.timeout_ms = TimeOut;
    rq.max_body_bytes = kMaxRespostaSuframa;
    rq.proxy = Proxy;
    net::HttpResponse r = client.Perform(rq);
    if (!r.ok()) throw quinvo::Exception(r.error_text);
    // Only the body of a 2xx answer reaches LerResposta; another status is reported by its number
    // and text.
    if (r.status < 200 || r.status > 299) throw quinvo::Exception("HTTP " + std::to_string(r.status) + " " + r.status_text);
    LerResposta(r.body, r.Header("Content-Type"), !cnpj.empty(), req);
    // Called once the code is in place. An exception from the callback also lands in the handler
    // below, which clears the situation and reports it as a failed query.
    if (fOnBuscaEfetuada) fOnBuscaEfetuada(*this);
  } catch (const std::exception& e) {
    FSituacao.Clear();
    throw EFiscSuframa(std::string("Ocorreu o seguinte erro ao consumir o webService Suframa:\r\n  - ") + e.what());
  }
}

}  // namespace quinvo::dfe
