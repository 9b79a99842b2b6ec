#pragma once
// IBGE state and municipality lookup: the official lists downloaded from the
// IBGE localities service, kept in memory, searched by code, state or name,
// optionally with area and population, and cached in "FiscIBGE.txt".
//
// Not safe for concurrent use: searches sort the shared lists in place.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/component.h"
#include "platform/base/exception.h"
#include "platform/base/strings.h"

namespace quinvo::dfe {

class EFiscIBGEException : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

// An HTTP answer outside 200-299, or a transport failure.
class EFiscIBGEHTTPError : public quinvo::Exception {
 public:
  EFiscIBGEHTTPError(const std::string& msg, int status) : quinvo::Exception(msg), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};

class TFiscIBGE;

class TFiscIBGEUF {
 public:
  TFiscIBGEUF() = default;
  void Clear() { *this = TFiscIBGEUF(); }

  int32_t CodUF() const { return fCodUF; }
  void SetCodUF(int32_t value) { fCodUF = value; }
  const std::string& UF() const { return fUF; }
  void SetUF(std::string value) { fUF = std::move(value); }
  const std::string& Nome() const { return fNome; }
  void SetNome(std::string value) { fNome = std::move(value); }
  const std::string& CodRegiao() const { return fCodRegiao; }
  void SetCodRegiao(std::string value) { fCodRegiao = std::move(value); }
  const std::string& Regiao() const { return fRegiao; }
  void SetRegiao(std::string value) { fRegiao = std::move(value); }
  double Area() const { return fArea; }
  void SetArea(double value) { fArea = value; }
  int32_t Populacao() const { return fPopulacao; }
  void SetPopulacao(int32_t value) { fPopulacao = value; }
  bool CidadesCarregadas() const { return fCidadesCarregadas; }
  void SetCidadesCarregadas(bool value) { fCidadesCarregadas = value; }

  // Cache line: CodUF|UF|Nome|CodRegiao|Regiao|Area|Populacao.
  std::string AsString() const;
  // Throws EFiscIBGEException "Linha de UF inválida: ..." unless 7 fields.
  void SetAsString(std::string_view line);

 private:
  bool fCidadesCarregadas = false;
  double fArea = 0;
  std::string fCodRegiao;
  int32_t fCodUF = 0;
  std::string fNome;
  int32_t fPopulacao = 0;
  std::string fRegiao;
  std::string fUF;
};

class TFiscIBGECidade {
 public:
  TFiscIBGECidade() = default;
  // Code, name, state code, UF, area and population (not the search key).
  void Assign(const TFiscIBGECidade& CidadeOrigem);

  int32_t CodMunicipio() const { return fCodMunicipio; }
  void SetCodMunicipio(int32_t value) { fCodMunicipio = value; }
  const std::string& Municipio() const { return fMunicipio; }
  void SetMunicipio(std::string value) { fMunicipio = std::move(value); }
  // The search key.
  const std::string& MunicipioIdx() const { return fMunicipioIdx; }
  void SetMunicipioIdx(std::string value) { fMunicipioIdx = std::move(value); }
  int32_t CodUF() const { return fCodUF; }
  void SetCodUF(int32_t value) { fCodUF = value; }
  const std::string& UF() const { return fUF; }
  void SetUF(std::string value) { fUF = std::move(value); }
  double Area() const { return fArea; }
  void SetArea(double value) { fArea = value; }
  int32_t Populacao() const { return fPopulacao; }
  void SetPopulacao(int32_t value) { fPopulacao = value; }

  // Cache line: CodMunicipio|Municipio|CodUF|UF|Area|Populacao.
  std::string AsString() const;
  // Throws EFiscIBGEException "Linha de Cidade inválida: ..." unless 6 fields.
  void SetAsString(std::string_view line);

 private:
  int32_t fCodMunicipio = 0;
  std::string fMunicipio;
  int32_t fCodUF = 0;
  std::string fMunicipioIdx;
  std::string fUF;
  double fArea = 0;
  int32_t fPopulacao = 0;
};

class TFiscIBGEUFs {
 public:
  explicit TFiscIBGEUFs(TFiscIBGE* ibge = nullptr) : FIBGE(ibge) {}

  int Count() const { return static_cast<int>(items_.size()); }
  // Throws quinvo::Exception for an index outside the list.
  TFiscIBGEUF& GetObject(int index) const;
  TFiscIBGEUF& Objects(int index) const { return GetObject(index); }
  void SetObject(int index, std::unique_ptr<TFiscIBGEUF> uf);
  TFiscIBGEUF& Add(std::unique_ptr<TFiscIBGEUF> uf);
  TFiscIBGEUF& New();
  void Clear();

  void SortCodUF();
  void SortNome();
  // By code: sorts by code and bisects; -1 when absent.
  int Find(int32_t ACodUF);
  // By UF: scans in list order, comparing upper-cased.
  int Find(std::string_view AUF) const;

  // Clears the list and reads the states' JSON array.
  void AddFromJSonStr(const std::string& AJSonStr);
  // Area (48980) and population (48985) per state.
  void ParseJSonStat(const std::string& AJSonStr);

 private:
  TFiscIBGE* FIBGE;
  int FSortOrder = 0;  // 0 unsorted, 1 by code, 2 by name
  std::vector<std::unique_ptr<TFiscIBGEUF>> items_;
};

class TFiscIBGECidades {
 public:
  explicit TFiscIBGECidades(TFiscIBGE* ibge = nullptr) : FIBGE(ibge) {}

  int Count() const { return static_cast<int>(items_.size()); }
  TFiscIBGECidade& GetObject(int index) const;
  TFiscIBGECidade& Objects(int index) const { return GetObject(index); }
  void SetObject(int index, std::unique_ptr<TFiscIBGECidade> cidade);
  TFiscIBGECidade& Add(std::unique_ptr<TFiscIBGECidade> cidade);
  TFiscIBGECidade& New();
  // Adds a new city assigned from Obj.
  TFiscIBGECidade& Copy(const TFiscIBGECidade& Obj);
  void Clear();

  void SortByCodMunicipio();
  void SortByMunicipio();
  // Rebuilds every search key from the names (after the key rule changed).
  void RefazerChaves();
  // Exact: the first equal entry or -1; otherwise the first entry not less
  // (possibly Count()).
  int Find(std::string_view AMunicipioIdx, bool Exact);
  int Find(int32_t ACodMunicipio, bool Exact);

  // Appends the municipalities' JSON array.
  void AddFromJSonStr(const std::string& AJSonStr);
  // Area (29167) and population (29171) per municipality (6-digit codes).
  void ParseJSonStat(const std::string& AJSonStr);

 private:
  TFiscIBGE* FIBGE;
  int FSortOrder = 0;
  std::vector<std::unique_ptr<TFiscIBGECidade>> items_;
};

// Answer of one GET.
struct TFiscIBGEResposta {
  int status = 0;
  std::string body;
  std::string content_type;
};

// URL and extra header lines -> answer. Throws on a transport failure.
using TFiscIBGEFetch =
    std::function<TFiscIBGEResposta(const std::string& url, const std::vector<std::string>& headers)>;

using TFiscIBGELerGravarCache = std::function<void(quinvo::TStrings& ConteudoCache, bool& Tratado)>;
using TNotifyEvent = std::function<void(quinvo::TObject* Sender)>;

class TFiscIBGE : public quinvo::TComponent {
 public:
  explicit TFiscIBGE(quinvo::TComponent* AOwner = nullptr);
  ~TFiscIBGE() override;

  // Cache file; a bare file name lives in the program's folder (the
  // property then holds the full name). Windows paths go through paths.
  const std::string& CacheArquivo() const { return fCacheArquivo; }
  void SetCacheArquivo(std::string_view value) { fCacheArquivo = std::string(value); }
  // Days a cache file is kept (0 = no expiry).
  int32_t CacheDiasValidade() const { return fCacheDiasValidade; }
  void SetCacheDiasValidade(int32_t value) { fCacheDiasValidade = value; }
  bool IgnorarCaixaEAcentos() const { return fIgnorarCaixaEAcentos; }
  // A new value makes the next lookup reload the cache.
  void SetIgnorarCaixaEAcentos(bool value);

  const TNotifyEvent& OnBuscaEfetuada() const { return fOnBuscaEfetuada; }
  void SetOnBuscaEfetuada(TNotifyEvent value) { fOnBuscaEfetuada = std::move(value); }
  const TFiscIBGELerGravarCache& OnGravarCache() const { return fOnGravarCache; }
  void SetOnGravarCache(TFiscIBGELerGravarCache value) { fOnGravarCache = std::move(value); }
  const TFiscIBGELerGravarCache& OnLerCache() const { return fOnLerCache; }
  void SetOnLerCache(TFiscIBGELerGravarCache value) { fOnLerCache = std::move(value); }

  TFiscIBGEUFs& ListaUFs() { return *fListaUFs; }
  TFiscIBGECidades& ListaCidades() { return *fListaCidades; }
  TFiscIBGECidades& Cidades() { return *fCidadesEncontradas; }

  // Service address without a trailing "/" (a setting).
  std::string Host = "https://servicodados.ibge.gov.br";
  std::string ProxyHost;
  std::string ProxyPort;
  std::string ProxyUser;
  std::string ProxyPass;
  long TimeOutMs = 30000;
  // The transport; by default the program's HTTP client.
  void SetFetch(TFiscIBGEFetch fetch) { fetch_ = std::move(fetch); }

  void ObterUFs();
  int32_t UFToCodUF(std::string_view AUF);
  void ObterCidades();
  void ObterCidades(int32_t ACodUF);
  void ObterCidades(std::string_view AUF);
  int BuscarPorCodigo(int32_t ACodMun);
  int BuscarPorcUF(int32_t AcUF);
  int BuscarPorUF(std::string_view AUF);
  int BuscarPorNome(std::string_view ACidade, std::string_view AUF = {}, bool Exata = false);

  void ObterEstatisticasUF();
  void ObterEstatisticasCidade(int32_t ACodMunicipio);
  void ObterEstatisticasCidades(const std::string& ListaMunicipios);
  void ObterEstatisticasCidadesUF(int32_t ACodUF);
  void ObterEstatisticasCidadesUF(std::string_view AUF);

  void SalvarCidades(quinvo::TStrings& AStringList);
  void SalvarCidades(std::ostream& AStream);
  void SalvarCidades(const std::string& AFile, bool Overwrite);
  void CarregarCache();
  void SalvarCache();

  // GET with "Accept-Encoding: deflate, gzip".
  TFiscIBGEResposta GetCompactado(const std::string& url);
  // The body as UTF-8 text, inflated first when it carries a gzip, zlib or
  // zip signature.
  static std::string LerRespostaTexto(const TFiscIBGEResposta& resposta);

  // The search key of a name under the current settings.
  std::string ChaveDe(std::string_view nome) const;

 private:
  TFiscIBGEResposta Get(const std::string& url, const std::vector<std::string>& headers);
  std::string NomeCache();
  void Buscou();
  void CarregarLinhas(const quinvo::TStrings& linhas);

  std::string fCacheArquivo = "FiscIBGE.txt";
  int32_t fCacheDiasValidade = 0;
  bool fCacheLido = false;
  bool fIgnorarCaixaEAcentos = false;
  std::unique_ptr<TFiscIBGECidades> fListaCidades;
  std::unique_ptr<TFiscIBGECidades> fCidadesEncontradas;
  std::unique_ptr<TFiscIBGEUFs> fListaUFs;
  TNotifyEvent fOnBuscaEfetuada;
  TFiscIBGELerGravarCache fOnGravarCache;
  TFiscIBGELerGravarCache fOnLerCache;
  TFiscIBGEFetch fetch_;
};

// The default transport over the program's HTTP client.
TFiscIBGEFetch FiscIBGEFetchPadrao(const TFiscIBGE& ibge);

// Accent-free, lower-case form of a UTF-8 name ("São Paulo" -> "sao paulo").
std::string FiscIBGESemAcentoMinusculo(std::string_view nome);

}  // namespace quinvo::dfe
