#pragma once
// Installation-wide settings that are not database rows: lists of CNPJs that
// switch customer branches, service addresses and accounts. They live in
// "ConfiguracoesQuinvo.ini" in the root folder, section Configuracoes; the
// environment variable QUINVO_CFG_<NAME> overrides a value.
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::core {

std::string LeConfiguracao(std::string_view nome, std::string_view padrao = {});
void GravaConfiguracao(std::string_view nome, std::string_view valor);
// A secret setting (a password): stored sealed in the secret box. A value
// sealed here is opened (empty when it does not open); a value an older
// version left in clear is returned as it is and written back sealed to the
// settings file. A value from the environment is taken as it is.
std::string LeConfiguracaoSecreta(std::string_view nome);
void GravaConfiguracaoSecreta(std::string_view nome, std::string_view valor);
// A list setting: items separated by ";" or ",", blanks trimmed.
std::vector<std::string> LeListaConfiguracao(std::string_view nome);

}  // namespace quinvo::core
