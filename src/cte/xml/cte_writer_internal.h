// What the pieces of the CT-e writer share. Not for other modules.
#pragma once

#include <string>

#include "cte/xml/cte_tables.h"
#include "cte/xml/cte_writer.h"
#include "dfe/base/code_checks.h"
#include "dfe/states/time_zone.h"
#include "platform/base/text.h"

namespace quinvo::cte {

namespace cte_writer_internal {

// What every piece reads unqualified: the framework and its date texts, the
// group writer and the tables by their short names.
using namespace dfe;
using namespace dfe::FiscUtil::DateTime;
namespace g = dfe::grupo;
namespace t = tabelas;

inline constexpr char kInvalido[] = "Conteúdo inválido";

inline bool Vazio(const std::string& s) { return text::Trim(s, " \t\r\n").empty(); }
inline std::string Digitos(const std::string& s) { return text::OnlyDigits(s); }

}  // namespace cte_writer_internal

// The address groups of the parties and of the railway companies.
template <class E>
void TCTeXmlWriter::EscreverEndereco(XNode* n, const E& en, int cPais) {
  int cMun = en.cMun;
  std::string xMun = en.xMun, UF = en.UF;
  AjustarMunicipioUF(cMun, xMun, UF, cPais);
  dfe::grupo::Escrever(*this, n, tabelas::kLogradouro<E>, en);
  EscreverCampo(n, dfe::tcStr, "C06", "nro", 1, 60, 1, dfe::AjustarNumeroLogradouro(Opcoes().AjustarTagNro, en.nro),
                "Número do Logradouro");
  dfe::grupo::Escrever(*this, n, tabelas::kBairro<E>, en);
  EscreverCampo(n, dfe::tcInt, "C09", "cMun", 7, 7, 1, cMun, "Código IBGE do município");
  if (!dfe::ValidarCodigoMunicipio(cMun))
    wAlerta("C09", "cMun", "Código IBGE do município", cte_writer_internal::kInvalido);
  EscreverCampo(n, dfe::tcStr, "C10", "xMun", 2, 60, 1, xMun, "Nome do município");
  dfe::grupo::Escrever(*this, n, tabelas::kCEP<E>, en);
  EscreverCampo(n, dfe::tcStr, "C11", "UF", 2, 2, 1, UF, "Sigla da UF");
  ChecarUF(UF, "C11", "UF", "Sigla da UF");
}

}  // namespace quinvo::cte
