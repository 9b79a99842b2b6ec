/*
 * Turns the component's error text into what the clerk reads. A schema refusal is split into
 * headline and detail. A failed send is matched against known causes from the most specific to the
 * most general, and the first match supplies the reason, since each later test requires it to be
 * still empty.
 */
#include "invoicing/nfe_issue/forms/falhas_emissao.h"

#include <cstdlib>

#include "dfe/dsig/schema_declarations.h"
#include "platform/base/text.h"
#include "platform/net/http_client.h"

namespace quinvo::invoicing {

std::string TextoFalhaValidacao(const std::string& erro, const std::string& completo) {
  const std::string& base = completo.empty() ? erro : completo;
  // A one-line text gives npos: the headline is then the whole text and there is no detail.
  // "Falha\r\nElement x" gives "Falha" and "Element x".
  const size_t fim = base.find_first_of("\r\n");
  std::string texto = base.substr(0, fim);
  const std::string detalhe = fim == std::string::npos ? std::string() : text::Trim(base.substr(fim));
  // The validator of this platform words its findings in English: what it
  // found goes in Portuguese after the component's first line.
  if (const std::string pt = dfe::ErroSchemaEmPortugues(base); !pt.empty()) texto += "\r\r" + pt;
  if (!detalhe.empty()) texto += "\r\r" + detalhe;
  return texto;
}

namespace {
// The number after a label of the HTTP layer's text ("Erro HTTP: 404").
int NumeroApos(const std::string& texto, const std::string& rotulo) {
  // Zero stands for both a missing label and a label without digits after it, so callers read 0 as
  // no code. "Erro HTTP: 404" gives 404, as atoi stops at the first non-digit.
  const size_t p = texto.find(rotulo);
  return p == std::string::npos ? 0 : std::atoi(texto.c_str() + p + rotulo.size());
}

}  // namespace

FalhaEnvio MotivoFalhaEnvio(const std::string& erro, int cStat, const std::string& xMotivo, const std::string& uf,
                            bool homologacao) {
  // No address for the state in the endpoint table, or no table at all.
  static const char* const kSemEndereco[] = {"URL não definida", "não encontrada no arquivo",
                                             "não encontrada na sessão", "Recurso \"",
                                             "Arquivo de Parâmetro não encontrado"};
  struct Caso {
    int codigo;
    // False for a timeout or a broken connection: the request may have arrived, so the number
    // cannot be taken as unknown to the authority.
    bool nada_enviado;
    const char* motivo;
  };
  static const Caso kTransporte[] = {
      {net::kHttpTimeout, false, "O servidor da SEFAZ não respondeu a tempo."},
      {net::kHttpConnectRefused, true, "Não foi possível conectar ao servidor da SEFAZ."},
      {net::kHttpHostNotFound, true, "O servidor da SEFAZ não foi encontrado (confira a conexão e o DNS)."},
      {net::kHttpProxyFailure, true, "Falha no proxy da rede."},
      {net::kHttpTlsFailure, true,
       "Falha na conexão segura (TLS) com o servidor da SEFAZ: confira o certificado digital e a data do computador."},
      {net::kHttpSendRecvFailure, false, "A conexão com o servidor da SEFAZ foi interrompida."},
  };
  FalhaEnvio f;
  // The component validates again before it sends.
  if (std::string pt = dfe::ErroSchemaEmPortugues(erro); !pt.empty()) {
    f.motivo = std::move(pt);
    f.nada_enviado = true;
  }
  for (const char* trecho : kSemEndereco)
    if (f.motivo.empty() && erro.find(trecho) != std::string::npos) {
      f.motivo = "Não há endereço do serviço de autorização da NF-e para " + uf + " em " +
                 (homologacao ? "homologação" : "produção") + " na tabela de endereços da SEFAZ.";
      f.nada_enviado = true;
    }
  // Both are read, as the internal code is tried before the HTTP status.
  const int interno = NumeroApos(erro, "Erro Interno: "), http = NumeroApos(erro, "Erro HTTP: ");
  for (const Caso& c : kTransporte)
    if (f.motivo.empty() && interno == c.codigo) {
      f.motivo = c.motivo;
      f.nada_enviado = c.nada_enviado;
    }
  // Statuses 200 to 202 are no failure by themselves, so they fall through to the internal code or
  // cStat. With 503 the reason names that code.
  if (f.motivo.empty() && http > 0 && (http < 200 || http > 202))
    f.motivo = "O servidor da SEFAZ respondeu com o código HTTP " + std::to_string(http) + ".";
  // A code outside the table keeps nada_enviado false, the cautious answer.
  if (f.motivo.empty() && interno != 0) f.motivo = net::HttpClient::ErrorText(interno) + ".";
  if (f.motivo.empty() && cStat > 0)
    f.motivo = "A SEFAZ recusou o envio: " + std::to_string(cStat) + " - " + xMotivo + ".";
  const std::string detalhe = text::Trim(erro);
  // An unrecognised error is its own reason and is not appended a second time.
  if (f.motivo.empty())
    f.motivo = detalhe;
  else if (!detalhe.empty())
    f.motivo += "\r\r" + detalhe;
  return f;
}

}  // namespace quinvo::invoicing
