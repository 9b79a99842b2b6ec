#pragma once
// The cargo manifest of the company's own sales, apart from its screens:
// the manifest filled from the launched NF-e and the typed trip, the NF-e
// list kept with it, the numbering, the record of an authorisation and the
// import of a manifest issued elsewhere. No window toolkit here: the MDF-e
// model names a member "emit" (see md_comum.h).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::mdfe {
class TMDFe;
class TFiscMDFe;
class TInfEvento;
}  // namespace quinvo::mdfe

namespace quinvo::invoicing::operations {

// One NF-e put on the manifest (a row of the work table).
struct LinhaCarga {
  std::string chNFe;
  int cMunDescarga = 0;
  std::string xMunDescarga;
};

// A vehicle or trailer row of the registries, as stored.
struct VeiculoMDFe {
  std::string codigo, placa, uf, renavam, tara, capKG, capM3;
};

struct CondutorMDFe {
  std::string nome, cpf;
};

// What the issue screen gathered.
struct DadosManifesto {
  std::vector<LinhaCarga> carga;
  std::string rntrc, ciot;
  std::string cpf_ciot, cnpj_ciot;  // digits; empty when the mask was left blank
  std::optional<VeiculoMDFe> veiculo;
  std::string tipo_rodado, tipo_carroceria;  // combo texts ("1-TRUCK")
  std::optional<CondutorMDFe> condutor;
  std::optional<VeiculoMDFe> reboque;
  std::string tipo_carroceria_reboque;
  std::string lacre, inf_cpl, inf_ad_fisco;
  std::string valor_carga, unidade, qtde_carga;  // as typed ("1.234,56", "1-KG")
  std::string data_viagem, hora_viagem;          // "dd/mm/yyyy", "hh:mm"
  std::string uf_fim, faz_fronteira, percurso;
  int numero = 1;
  DateTime agora{};
};

// Fills the manifest (road modal, own cargo, model 58, series 1) from the
// gathered data and the company settings fields (`campo(n)`). Raises
// Exception on a number, date or time that does not convert.
void PreencheManifesto(mdfe::TMDFe& m, const DadosManifesto& d, const std::function<std::string(int)>& campo);

// The states of the route text: pieces 1 to 23 split at ",", each without
// separators, the empty ones dropped.
std::vector<std::string> UFsDoPercurso(const std::string& texto);

// The NF-e numbers of the keys (characters 26 to 34, leading zeros
// dropped) joined by "|".
std::string ListaNFe(const std::vector<std::string>& chaves);

// The number the next manifest of the company gets: its last + 1, or 1
// without a row.
int ProximoNumeroMDFe(db::Connection& c, int empresa);
bool TemNumeroMDFe(db::Connection& c, int empresa);

// Some manifest (any company, any status) lists the NF-e number.
bool NFeJaManifestada(db::Connection& c, int numero);

// Records an authorised manifest in one transaction: the company's counter
// advanced (its row made when missing), the ManifestoCarga row ("NE") and
// its XML; the number stored. Raises (and leaves nothing) on any failure.
int GravaAutorizacao(db::Connection& c, int empresa, const std::string& lista_nfe, const std::string& chave,
                     const std::string& protocolo, const std::string& xml, const Date& hoje);

// The largest manifest file read (an authorised MDF-e is far smaller).
inline constexpr std::size_t kMaxArquivoMDFe = 4 * 1024 * 1024;

// An MDF-e file's text for loading: at most kMaxArquivoMDFe bytes and no
// document type declaration; Exception with a Portuguese text otherwise.
std::string LeArquivoMDFe(const std::string& arquivo);
void ConfereTextoMDFe(const std::string& texto);

// What an import takes from a manifest issued elsewhere.
struct ManifestoImportado {
  int numero = 0;
  std::string lista_nfe, chave, protocolo;
  DateTime emissao{};
  std::string xml;
};
// Reads the text into the component's (emptied) list; nullopt when it holds
// no manifest with a number above 0. Raises on damaged input.
std::optional<ManifestoImportado> LeManifestoImportado(mdfe::TFiscMDFe& comp, const std::string& texto);

enum class ResultadoImportacao { SemNumero, JaImportado, Importado };
// The import of the file: "Este MDFe já foi importado!" is JaImportado; the
// counter is left alone. The two rows are written in one transaction.
ResultadoImportacao ImportaMDFe(db::Connection& c, int empresa, mdfe::TFiscMDFe& comp, const std::string& arquivo);

// The closing event of a finished trip of the loaded manifest: unloading
// state and municipality from its first unloading municipality.
void PreencheEncerramento(mdfe::TInfEvento& ev, const mdfe::TMDFe& m, DateTime agora, const Date& hoje);
// The closing of a trip that did not take place: the common fields of the
// closing, the event type of an operation not carried out, the trimmed
// reason, and the company's state (field 9) and municipality (field 11).
void PreencheNaoRealizada(mdfe::TInfEvento& ev, const mdfe::TMDFe& m, DateTime agora, const Date& hoje,
                          const std::string& justificativa, const std::function<std::string(int)>& campo);

}  // namespace quinvo::invoicing::operations
