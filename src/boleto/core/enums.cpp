/*
 * Maps occurrence and billing-type ordinals to their member names, and occurrence names to
 * readable descriptions. The two name tables are expanded from the same .inc lists that declare
 * the enums in enums.h, so an ordinal is also the index of its name. The description and the
 * remessa and retorno tests go through the name lookup, which makes the spelling of a member part
 * of its behaviour.
 */
#include "boleto/core/enums.h"

#include <array>
#include <utility>

namespace quinvo::boleto {

namespace {

// The count constant fixes the size: a longer .inc list fails to compile, while a shorter one
// leaves empty names at the end.
constexpr std::array<std::string_view, kTipoCobrancaCount> kTipoCobranca = {
#define X(member, cls, numero, digito, correspondente) #member,
#include "boleto/core/billing_types.inc"
#undef X
};

constexpr std::array<std::string_view, kTipoOcorrenciaCount> kTipoOcorrencia = {
#define X(member) #member,
#include "boleto/core/occurrence_types.inc"
#undef X
};

// Descriptions that do not follow the word-split rule.
constexpr std::pair<TFiscTipoOcorrencia, std::string_view> kDescricaoPropria[] = {
    {TFiscTipoOcorrencia::toRemessaAlterarSeuNumero, "Remessa Alterar SeuNumero"},
    {TFiscTipoOcorrencia::toRemessaAlterarJurosMora, "Remessa Alterar Juros e Mora"},
    {TFiscTipoOcorrencia::toRemessaAlterarMulta, "Remessa Alterar Valor/Percentual Multa"},
    {TFiscTipoOcorrencia::toRemessaDispensarMulta, "Remessa Dispensar Cobrança de Multa"},
    {TFiscTipoOcorrencia::toRemessaNaoConcederDesconto, "Remessa Não Conceder Desconto"},
    {TFiscTipoOcorrencia::toRemessaProtestoAutomatico, "Remessa Protestar Automaticamente"},
    {TFiscTipoOcorrencia::toRetornoConfInstrucaoSustarProtesto, "Retorno Confirmação Instrucao Sustar Protesto"},
    {TFiscTipoOcorrencia::toRetornoConfirmacaoInstrucaoAnuencia, "Retorno Confirmação Instrução Anuência"},
    {TFiscTipoOcorrencia::toTipoOcorrenciaNenhum, "Nenhum"},
};

}  // namespace

// An ordinal past the table gives an empty view instead of an out-of-bounds read.
std::string_view TipoCobrancaNome(TFiscTipoCobranca value) {
  const auto i = static_cast<size_t>(value);
  return i < kTipoCobranca.size() ? kTipoCobranca[i] : std::string_view();
}

std::string_view TipoOcorrenciaNome(TFiscTipoOcorrencia value) {
  const auto i = static_cast<size_t>(value);
  return i < kTipoOcorrencia.size() ? kTipoOcorrencia[i] : std::string_view();
}

// The exceptions win; otherwise toRemessaRegistrar loses "to" and becomes "Remessa Registrar". An
// ordinal with no name gives an empty string.
std::string TipoOcorrenciaDescricao(TFiscTipoOcorrencia value) {
  for (const auto& [tipo, texto] : kDescricaoPropria)
    if (tipo == value) return std::string(texto);
  std::string_view nome = TipoOcorrenciaNome(value);
  if (nome.starts_with("to")) nome.remove_prefix(2);
  std::string out;
  for (size_t i = 0; i < nome.size(); ++i) {
    if (i > 0 && nome[i] >= 'A' && nome[i] <= 'Z') out += ' ';
    out += nome[i];
  }
  return out;
}

// Neither test holds for toTipoOcorrenciaNenhum or for an ordinal out of range.
bool EhOcorrenciaRemessa(TFiscTipoOcorrencia value) { return TipoOcorrenciaNome(value).starts_with("toRemessa"); }
bool EhOcorrenciaRetorno(TFiscTipoOcorrencia value) { return TipoOcorrenciaNome(value).starts_with("toRetorno"); }

}  // namespace quinvo::boleto
