/*
 * Turns the component's settings into a provider object and supplies the services table those
 * settings read. The choice runs in two steps: family, version and own-API switch give a class
 * name from constant rows, then the name gives a factory, or falls through to the providers
 * described as data. The table text is composed from a fixed part and the municipality reference
 * list, through a function registered once per process. Names are the link between the steps, so a
 * class name in the rows must match its factory row letter by letter.
 */
#include "nfse/component/provider_manager.h"

#include <functional>
#include <mutex>

#include "dfe/config/configuracoes.h"
#include "nfse/component/services_table.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/provider_nacional.h"
#include "nfse/providers/provider_dados.h"
#include "platform/os/reference_table.h"

namespace quinvo::nfse {

namespace {

// The views point into string literals of the included rows, so nothing is allocated or freed for
// them.
struct TLinhaProvedor {
  TnfseProvedor provedor;
  std::string_view semApi;  // "<version>=<class>;..." or "*=<class>"
  std::string_view comApi;  // empty: the same as without
};

constexpr TLinhaProvedor kLinhas[] = {
#include "nfse/component/provider_table.inc"
};
// Ties the rows to the enumeration's size: adding a family without its row stops the build here
// instead of yielding an empty class name at run time.
static_assert(std::size(kLinhas) == kQuantidadeProvedores - 1);

// A plain function pointer keeps the array constexpr.
struct TClasseConstruida {
  std::string_view classe;
  TCriarProvedor criar;
};

// The provider classes built so far; the other families come as rows here.
constexpr TClasseConstruida kConstruidas[] = {
    {"TFiscNFSeProviderPadraoNacional", &TFiscNFSeXProvider::Criar<TFiscNFSeProviderPadraoNacional>},
};

// Walks the "key=class" pairs from left to right and returns the first that fits, so a "*" placed
// before a version hides that version. With "ve100=A;ve203=B" and version "2.03", the key is
// "ve203" and the result "B". An empty cell or one without a fitting key gives an empty string.
std::string Escolher(std::string_view celula, TVersaoNFSe versao) {
  // erase(1, 1) removes the second character, which is the dot as long as the major version has
  // one digit.
  const std::string v = "ve" + VersaoNFSeToStr(versao).erase(1, 1);  // "1.00" -> "ve100"
  size_t ini = 0;
  while (ini < celula.size()) {
    size_t fim = celula.find(';', ini);
    if (fim == std::string_view::npos) fim = celula.size();
    const std::string_view par = celula.substr(ini, fim - ini);
    const size_t eq = par.find('=');
    const std::string_view chave = par.substr(0, eq);
    if (chave == "*" || chave == v) return std::string(par.substr(eq + 1));
    // Steps past the ';'. After the last pair this lands beyond the end, which ends the loop.
    ini = fim + 1;
  }
  return {};
}

}  // namespace

std::string TFiscNFSeXProviderManager::ClasseProvedor(TnfseProvedor provedor, TVersaoNFSe versao,
                                                       bool apiPropria) {
  for (const auto& l : kLinhas) {
    if (l.provedor != provedor) continue;
    // The decision is final: when the API cell lacks this version, the result is empty and the
    // other cell is not tried.
    if (apiPropria && !l.comApi.empty()) return Escolher(l.comApi, versao);
    return Escolher(l.semApi, versao);
  }
  // Reached by a family without a row.
  return {};
}

TCriarProvedor TFiscNFSeXProviderManager::Fabrica(std::string_view classe) {
  // An unsupported combination arrives here as an empty name.
  if (classe.empty()) return nullptr;
  for (const auto& c : kConstruidas)
    if (c.classe == classe) return c.criar;
  return nullptr;
}

// The returned provider is built around owner by reference, so owner must outlive it.
IFiscNFSeXProviderPtr TFiscNFSeXProviderManager::GetProvider(IFiscNFSeX& owner) {
  auto& g = owner.ConfiguracoesNFSe().Geral();
  const std::string classe = ClasseProvedor(g.Provedor, g.Versao(), g.APIPropria());
  // Compiled classes come first; a name known to both sources would get the compiled one.
  if (TCriarProvedor criar = Fabrica(classe)) return criar(owner);
  // The municipal providers described as data.
  return provedores::CriarProvedor(classe, owner);
}

namespace {

// The services table: the provider families' sections and the municipality
// rows of the families this program builds, with a section for every
// municipality of the IBGE reference table ("Nome", "UF" and, where no row
// here names one, an empty "Provedor"). A file named "FiscNFSeXServicos.ini"
// in the install folder takes its place when it exists.
constexpr const char* kServicos = R"ini(; Services of the NFS-e providers.
; Params: "key:value|flag:|list:a,b".
[PadraoNacional]
Versao=1.01
ProRecepcionar=https://sefin.nfse.gov.br/sefinnacional
HomRecepcionar=https://sefin.producaorestrita.nfse.gov.br/SefinNacional
ProConsultarDFe=https://adn.nfse.gov.br/contribuintes
HomConsultarDFe=https://adn.producaorestrita.nfse.gov.br/contribuintes
ProConsultarParam=https://adn.nfse.gov.br
HomConsultarParam=https://adn.producaorestrita.nfse.gov.br
ProObterDANFSE=https://adn.nfse.gov.br
HomObterDANFSE=https://adn.producaorestrita.nfse.gov.br
ProVersaoNT=0
HomVersaoNT=009.1.02
; ABase and Betha: their own APIs over the national DPS at layout 1.01
; (another version names their ABRASF services); the national system serves
; the queries listed, the DANFSE and the link.
[ABase]
Versao=1.01
Params=APIPropria:|ServicosPadraoNacional:ConsultarNFSePorChave,ConsultarEvento,ConsultarDFe,ConsultarParam,ObterDANFSE,LinkNFSe
[Betha]
Versao=1.01
Params=APIPropria:|ServicosPadraoNacional:ConsultarNFSeRps,ConsultarNFSePorChave,ConsultarEvento,ConsultarDFe,ConsultarParam,ObterDANFSE,LinkNFSe
; ISSNet: its own API unless a municipality names another version; five
; services and the NFS-e link go to the national system.
[ISSNet]
Versao=1.01
Params=APIPropria:|ServicosPadraoNacional:ConsultarNFSePorChave,ConsultarEvento,ConsultarDFe,ConsultarParam,ObterDANFSE,LinkNFSe
; São Paulo: its own layout; the version follows the component's setting.
[3550308]
Provedor=ISSSaoPaulo
Versao=***
ProRecepcionar=https://nfe.prefeitura.sp.gov.br/ws/lotenfe.asmx
ProLinkURL=https://nfe.prefeitura.sp.gov.br/nfe.aspx?ccm=%InscMunic%&nf=%NumeroNFSe%&cod=%CodVerif%
HomLinkURL=https://nfe.prefeitura.sp.gov.br/nfe.aspx?ccm=%InscMunic%&nf=%NumeroNFSe%&cod=%CodVerif%
; The own APIs over the national DPS: the vendor issues, cancels and answers
; the situation (SpeedGov) or the query by key (SimplISS); the national
; system serves the other queries, the DANFSE and the link.
[SpeedGov]
Versao=1.01
ProVersaoNT=0
HomVersaoNT=0
Params=APIPropria:|ServicosPadraoNacional:ConsultarNFSeRps,ConsultarNFSePorChave,ConsultarEvento,ConsultarDFe,ConsultarParam,ObterDANFSE,LinkNFSe
[SimplISS]
Versao=1.01
ProVersaoNT=0
HomVersaoNT=0
Params=APIPropria:|ServicosPadraoNacional:ConsultarNFSeRps,ConsultarEvento,ConsultarDFe,ConsultarParam,ObterDANFSE,LinkNFSe
)ini";

struct TMunicipio {
  std::string ibge, nome, uf;
};

// Takes the three columns in file order; the table below is opened with three columns to match.
TMunicipio LinhaMunicipio(const std::vector<std::string>& f) { return {f[0], f[1], f[2]}; }

// The sections the table lacks a provider for say so with an empty
// "Provedor"; the rows above keep theirs.
std::string TextoServicos() {
  // Static, so the reference table object is created once and shared by later compositions.
  static os::CachedReferenceTable<TMunicipio> municipios("municipios-ibge.tsv", 3, &LinhaMunicipio);
  const auto linhas = municipios.Rows();
  const std::string_view texto(kServicos);
  std::vector<std::pair<std::string, std::string>> secoes;
  secoes.reserve(linhas->size());
  for (const TMunicipio& m : *linhas) {
    // Municipality codes have seven digits; rows of another length get no section.
    if (m.ibge.size() != 7) continue;
    std::string corpo = "Nome=" + m.nome + "\nUF=" + m.uf + "\n";
    // The line breaks around the bracketed code make this match a whole header line, not a mention
    // elsewhere. For 3550308 the text has a header with its own provider, so just name and state
    // are added; an extra empty "Provedor" would compete with it.
    if (texto.find("\n[" + m.ibge + "]\n") == std::string_view::npos) corpo += "Provedor=\n";
    secoes.emplace_back(m.ibge, std::move(corpo));
  }
  return dfe::AcrescentarSecoes(texto, secoes);
}

}  // namespace

void RegistrarTabelaServicosNFSe() {
  static std::once_flag uma;
  // The function is registered, not its text. If registration throws, call_once leaves the flag
  // unset and the next call tries again.
  std::call_once(uma, [] { dfe::RegistrarRecursoServicos("FiscNFSeXServicos", std::function<std::string()>(&TextoServicos)); });
}

}  // namespace quinvo::nfse
