#pragma once
// What some main-menu items compute before they open their module.
#include <string>
#include <utility>

#include "platform/base/datetime.h"

namespace quinvo::shell {

struct ItemMenu;

// Whether a leaf of the main menu runs a routine of its own (a report, the
// IBPT reload, the web browser, a notice, closing the program) rather than
// opening the form of its class through CriaModulo.
bool ItemRodaRotina(const ItemMenu& item);

// First and last day of the month of `d`, as "dd/mm/yyyy".
std::pair<std::string, std::string> PeriodoDoMes(const Date& d);

// "Inutilizar Número" is refused from this day on.
inline constexpr Date kFimInutilizacao{2026, 11, 1};
inline constexpr const char* kMensagemInutilizacao = "Não será mais permitido inutilizar número não utilizado!";
inline constexpr const char* kMensagemResolucaoContaCorrente = "Este módulo não roda na resolução de vídeo 1024x768";
inline constexpr const char* kMensagemEmDesenvolvimento = "Módulo em desenvolvimento";

// The public NF-e query pages.
inline constexpr const char* kConsultaNFeProducao =
    "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo=7PhJ+gAVw2g=";
inline constexpr const char* kConsultaNFeHomologacao =
    "https://homologacao.nfe.fazenda.sp.gov.br/ConsultaNFe/consulta/publica/ConsultarNFe.aspx";
// The page for an AmbienteNFe value (field 33 of TextoEmpresa); empty for
// a value that opens nothing.
std::string PaginaConsultaNFe(const std::string& ambiente);

}  // namespace quinvo::shell
