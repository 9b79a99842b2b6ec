// iiBrasil 2.04: the Integridade hash of four messages and the
// InformacoesNfse of its answers.
#include <cctype>
#include <stdexcept>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"
#include "dfe/text/win1252.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse::provedores {

// Adds a digest element to four kinds of request and reads the vendor's own answer block.
// EnvioiiBrasil204 picks the root name by method and hands the message to ComIntegridade, which
// digests the text between the root's tags and returns the message unchanged when it cannot find
// both tags. RetornoiiBrasil204 takes over the answers of a unitary send and of the query by RPS.
// The reader class adds the hotel rooms of an INI file, and kGanchosiiBrasil204 ties the three
// together.
std::string ComIntegridade(const std::string& x, const std::string& raiz, IFiscNFSeX& componente) {
  // The root's start tag, its name matched without regard to case (or after a prefix).
  std::string baixo = x;
  for (char& c : baixo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string alvo = raiz;
  for (char& c : alvo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t a = std::string::npos;
  for (size_t p = 0; (p = baixo.find(alvo, p)) != std::string::npos; p += alvo.size()) {
    const size_t depois = p + alvo.size();
    // The name counts only as a whole start tag: "<GerarNfseEnvio>" and "<x:GerarNfseEnvio "
    // match, while "</GerarNfseEnvio>" fails on the slash before it and a longer name fails on the
    // letter after it.
    const bool fimNome = depois < baixo.size() && (baixo[depois] == '>' || baixo[depois] == ' ');
    const bool inicio = p > 0 && (baixo[p - 1] == '<' || baixo[p - 1] == ':');
    if (fimNome && inicio) {
      a = p;
      break;
    }
  }
  if (a == std::string::npos) return x;
  const size_t ini = x.find('>', a);
  const std::string fecha = "</" + raiz + ">";
  const size_t fim = x.find(fecha, ini);
  if (ini == std::string::npos || fim == std::string::npos) return x;
  // The digest covers exactly the text between the root's start and closing tags, so that content
  // must not change afterwards or the digest no longer belongs to it.
  return x.substr(0, fim) + "<Integridade>" + componente.GerarIntegridade(x.substr(ini + 1, fim - ini - 1)) +
         "</Integridade>" + fecha;
}

namespace {

using dfe::TFiscXmlNode;

// Before the schema check: the vendor's schema expects the hash.
bool EnvioiiBrasil204(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m) {
  static constexpr std::pair<TMetodo, const char*> kRaizes[] = {{tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
                                                                 {tmCancelarNFSe, "CancelarNfseEnvio"},
                                                                 {tmGerar, "GerarNfseEnvio"},
                                                                 {tmSubstituirNFSe, "SubstituirNfseEnvio"}};
  for (const auto& [metodo, raiz] : kRaizes)
    if (metodo == m) r.ArquivoEnvio = ComIntegridade(r.ArquivoEnvio, raiz, p.Owner());
  return false;
}

// The unitary send's and the query by RPS's answer: its messages, then
// InformacoesNfse (X202 without it); an unreadable answer is X999.
bool RetornoiiBrasil204(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  const bool unitario = s == TServicoNFSe::Emitir && p.Owner().WebService().Emite.ModoEnvio == meUnitario;
  // Returning false before anything is touched leaves r as it came; from here on each path returns
  // true, the failed ones included.
  if (!unitario && s != TServicoNFSe::ConsultaNFSeporRps) return false;
  if (!unitario && r.ArquivoRetorno.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), true;
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    if (!raiz) throw std::runtime_error("resposta sem elemento raiz");
    const TFiscXmlNode* inf = Filho(raiz, "InformacoesNfse");
    p.LerMensagensRetornoABRASF(raiz, r);
    r.Sucesso = r.Erros().Count() == 0;
    if (!inf) return r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)"), true;
    r.NumeroNota = Texto(inf, "NumeroNfse");
    r.SerieNota = Texto(inf, "SerieNfse");
    r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    // The link travels as Base64 of Windows-1252 bytes, hence the two conversions; text that does
    // not decode leaves the link empty.
    const auto link = crypto::Base64Decode(Texto(inf, "LinkNfse"));
    r.Link = link ? dfe::texto::Win1252ParaUtf8(*link) : std::string();
  } catch (const std::exception& e) {
    // Parser failures and the missing root thrown above both end here, so no exception of those
    // kinds leaves the hook.
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
    r.Sucesso = false;
  }
  return true;
}

// The hotel rooms of a note's INI: Quartos001, Quartos002... up to the first
// section whose room code is missing or "FIM".
class TNFSeR_iiBrasil204 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

 protected:
  void LerINIQuartos(const Ini& ini) override {
    for (int i = 1;; ++i) {
      const std::string s = ini::SecaoNumerada("Quartos", i, 3);
      // The default "FIM" makes a missing section end the loop just as an explicit end mark does.
      // With Quartos001 and Quartos003 but no Quartos002, only the first room is read.
      const std::string codigo = ini.ReadString(s, "CodigoInternoQuarto", "FIM");
      if (codigo.empty() || codigo == "FIM") break;
      auto& q = NFSe.Quartos.New();
      q.CodigoInternoQuarto = ini::TextoParaInteiro(codigo);
      q.QtdHospedes = ini::TextoParaInteiro(ini.ReadString(s, "QtdHospedes", "0"));
      q.CheckIn = ini::TextoParaDataHora(ini.ReadString(s, "CheckIn", ""));
      q.QtdDiarias = ini::TextoParaInteiro(ini.ReadString(s, "QtdDiarias", "0"));
      q.ValorDiaria = ini::TextoParaNumero(ini.ReadString(s, "ValorDiaria", ""));
    }
  }
};

std::unique_ptr<TNFSeRClass> LeitoriiBrasil204(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_iiBrasil204>(nfse, p);
}

}  // namespace

const TGanchos kGanchosiiBrasil204{
    .retorno = &RetornoiiBrasil204, .antesValidar = &EnvioiiBrasil204, .leitor = &LeitoriiBrasil204};

}  // namespace quinvo::nfse::provedores
