#pragma once
// The RPS of a service sale for the municipality's own NFS-e provider: the
// note of the NFS-e component filled from the company settings, the client
// and the wizard's service and installments pages. São Paulo (3550308) and
// 3518800 have rules of their own.
#include <functional>
#include <map>
#include <string>

#include "dfe/states/date_time.h"

namespace quinvo::nfse {
class TNFSe;
}

namespace quinvo::invoicing::operations {

inline constexpr const char* kMunicipioSaoPaulo = "3550308";
inline constexpr const char* kMunicipioGinfes = "3518800";

struct EntradaRPSMunicipal {
  std::function<std::string(int)> Campo;        // field n of the company settings
  std::map<std::string, std::string> Cliente;   // CadClientes row
  std::string Tributacao;                       // "Tributação do RPS" as chosen
  int PosicaoTributacao = -1;                   // its position in the list
  bool ReterISS = false;                        // "RETER ISS NO MUNICÍPIO"
  bool IncidenciaTomador = false;               // "IBS/CBS - Incidência no município do tomador"
  std::string Atividade;                        // "CNAE PRINCIPAL" / "CNAE SECUNDÁRIO|<cnae>"
  std::string CodigoServicoSecundario;          // of the secondary activity
  std::string Valor, Aliquota, ISS, Descricao;  // the service page
  std::string CompetenciaMes, CompetenciaAno;   // "3-MARÇO", "2026"
  dfe::TDateTime DataEmissao{};
  std::string NumeroDocumento;                  // NumeroDocumentoVenda
  bool Reforma = false;
  int DiaHoje = 1;
};

// Raises on a value box that is no number, a competence date that does not
// exist and a municipality code that is no number.
void PreencherRPSMunicipal(nfse::TNFSe& n, const EntradaRPSMunicipal& e);

}  // namespace quinvo::invoicing::operations
