#include "nfse/model/nfse_types.h"

#include <array>
#include <cctype>

namespace quinvo::nfse {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

#define QUINVO_NFSE_PROVEDOR(name) #name,
constexpr std::string_view kNomesProvedores[] = {
#include "nfse/model/provedores.inc"
};
#undef QUINVO_NFSE_PROVEDOR
static_assert(std::size(kNomesProvedores) == kQuantidadeProvedores);

constexpr std::string_view kCaptionsMetodo[] = {
    "Recepcionar Lote Assíncrono", "Consultar a Situacao", "Consultar o Lote de Rps", "Consultar NFSe Por Rps",
    "Consultar NFSe", "Consultar NFSe Por Faixa", "Consultar NFSe Serviço Prestado",
    "Consultar NFSe Serviço Tomado", "Cancelar NFSe", "Gerar NFSe", "Gerar Lote de RPS",
    "Recepcionar Lote Síncrono", "Substituir NFSe", "Abrir Sessão", "Fechar Sessão", "Teste", "Todos",
    "Gerar Token", "Enviar Evento", "Consultar Evento", "Consultar DFe", "Consultar Parâmetros",
    "Consultar Sequencia de Rps", "Consultar Link da NFSe", "Consultar NFSe Por Chave", "Obter DANFSE"};
static_assert(std::size(kCaptionsMetodo) == tmObterDANFSE + 1);

constexpr std::string_view kDescricoesEvento[] = {
    "Cancelamento de NFS-e",
    "Cancelamento de NFS-e por Substituição",
    "Solicitação de Análise Fiscal para Cancelamento de NFS-e",
    "Cancelamento de NFS-e Deferido por Análise Fiscal",
    "Cancelamento de NFS-e Indeferido por Análise Fiscal",
    "Manifestação de NFS-e - Confirmação do Prestador",
    "Manifestação de NFS-e - Confirmação do Tomador",
    "Manifestação de NFS-e - Confirmação do Intermediário",
    "Confirmação Tácita",
    "Manifestação de NFS-e - Rejeição do Prestador",
    "Manifestação de NFS-e - Rejeição do Tomador",
    "Manifestação de NFS-e - Rejeição do Intermediário",
    "Anulação da Rejeição",
    "Cancelamento de NFS-e por Ofício",
    "Bloqueio de NFS-e por Ofício",
    "Desbloqueio de NFS-e por Ofício"};
static_assert(std::size(kDescricoesEvento) == teNenhum);

}  // namespace

TVersaoNTPadraoNacional StrToVersaoNTPadraoNacional(bool& ok, std::string_view s) {
  return kVersaoNTPadraoNacional.StrTo(ok, Trim(s));
}

TtpAjusteBCLocImoveis StrTotpAjusteBCLocImoveis(std::string_view s) {
  TtpAjusteBCLocImoveis v{};
  if (!ktpAjusteBCLocImoveis.TryStrTo(s, v))
    throw EFiscException("Valor string invalido para TtpAjusteBCLocImoveis: " + std::string(s));
  return v;
}

TtpEvento StrTotpEvento(bool& ok, std::string_view s) {
  std::string codigo = "e";
  for (char c : s)
    if (c >= '0' && c <= '9') codigo += c;
  return ktpEvento.StrTo(ok, codigo);
}

std::string tpEventoToDesc(TtpEvento v) {
  return v < teNenhum ? std::string(kDescricoesEvento[v]) : std::string();
}

std::string CodigoEvento(TtpEvento v) {
  return v < teNenhum ? std::string(kCodigosEvento[v].substr(1)) : std::string();
}

std::string OptanteSNToDesc(TOptanteSN v) {
  static constexpr std::string_view k[] = {"Não", "MEI", "ME/EPP"};
  return std::string(k[v]);
}

std::string ambGerToDesc(TambGer v) { return v == agPrefeitura ? "Prefeitura" : "Sistema Nacional"; }

std::string MetodoToStr(TMetodo v) {
  return v <= tmObterDANFSE ? std::string(kCaptionsMetodo[v]) : std::string();
}

TnfseProvedor StrToProvedor(std::string_view nome) {
  if (nome.empty()) return proNenhum;
  const std::string procurado = "pro" + std::string(nome);
  for (int i = 0; i < kQuantidadeProvedores; ++i)
    if (dfe::SameTextFisc(kNomesProvedores[i], procurado)) return static_cast<TnfseProvedor>(i);
  return proNenhum;
}

std::string_view NomeProvedor(TnfseProvedor p) {
  return p < kQuantidadeProvedores ? kNomesProvedores[p] : std::string_view{};
}

long long NumeroDoTexto(std::string_view s) {
  if (s.empty() || s.size() > 18) return 0;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string RemoverPrefixoChave(std::string_view id) {
  for (size_t i = 0; i + 1 < id.size(); ++i)
    if (id[i] >= '0' && id[i] <= '9' && id[i + 1] >= '0' && id[i + 1] <= '9') return std::string(id.substr(i));
  return {};
}

std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps v) {
  static constexpr std::string_view kTextos[] = {"Lote Não Recebido", "Lote Não Processado",
                                                 "Lote Processado com Erro", "Lote Processado com Sucesso"};
  const auto i = static_cast<size_t>(v);
  return i < std::size(kTextos) ? std::string(kTextos[i]) : std::string();
}

std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria v) {
  static constexpr std::string_view kTextos[] = {"1 - Sim", "2 - Nao", "3 - Substituicao"};
  const auto i = static_cast<size_t>(v);
  return i < std::size(kTextos) ? std::string(kTextos[i]) : std::string();
}

std::string cStatToDesc(int cStat) {
  switch (cStat) {
    case 100: return "NFS-e Gerada";
    case 101: return "NFS-e de Substituição Gerada";
    case 102: return "NFS-e de Decisão Judicial";
    case 103: return "NFS-e Avulsa";
    default: return std::to_string(cStat);
  }
}

std::string VersaoDPSPorNT(TVersaoNTPadraoNacional nt, std::string_view versao) {
  return nt == ntPN009v102 ? std::string("1.02") : std::string(versao);
}

std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) {
  static constexpr std::string_view kNomes[] = {"rtTomador", "rtPrestador", "rtIntermediario", "rtNenhum"};
  if (v == rtPrestador || v > rtNenhum)
    throw EFiscException("Valor inválido para TnfseResponsavelRetencao: " +
                         std::string(v <= rtNenhum ? kNomes[v] : std::string_view("?")));
  return kResponsavelRetencao.ToStr(v);
}

}  // namespace quinvo::nfse
