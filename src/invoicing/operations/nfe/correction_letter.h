#pragma once
// The rules of the NF-e correction letter (event 110110): the checks of the
// typed text, the sequence of the next letter, the consolidated correction,
// the names of its files, the mail and the conditions of use.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::invoicing::operations {

// The condition-of-use text the NF-e standard prescribes for the event.
extern const char* const kCondicaoUsoCCe;

// The message that stops the letter (both fields filled, 15 characters at
// least); empty when it may be built.
std::string ConfereCCe(std::string_view numero, std::string_view correcao);

// The next sequence from the sale's NumeroCC (1 without a row), or the
// refusal when the sale has reached 20 letters.
struct SequenciaCCe {
  int sequencia = 0;
  std::string recusa;
};
SequenciaCCe ProximaSequenciaCCe(std::optional<int> numero_cc);
// The sequence dialog's refusal of a wanted value ("" accepted).
std::string ConfereNumeroDesejado(std::string_view valor);

// The correction sent: the new text alone when told so or without earlier
// letters, else the earlier texts and the new one joined by " - ".
std::string TextoCorrecao(const std::vector<std::string>& anteriores, const std::string& nova, bool nao_juntar);

// "110110" + key + the sequence in two digits (the event Id without "ID").
std::string DigitosEventoCCe(std::string_view chave, int sequencia);
// The filed event: key + "110110" + sequence (no leading zero) +
// "-procEventoNFe.XML" in the folder.
std::string ArquivoCCe(std::string_view pasta, std::string_view chave, int sequencia);

struct EmailCCe {
  std::string assunto;
  std::vector<std::string> corpo;
};
// The letter's mail; the first mail ends with "Obrigado,", the re-send not.
EmailCCe MontaEmailCCe(std::string_view cliente, std::string_view numero, std::string_view chave, bool tem_chave,
                       std::string_view endereco_consulta, bool obrigado);

// The lines of the conditions-of-use page.
std::vector<std::string> CondicoesUsoCCe(std::string_view endereco_portal);

}  // namespace quinvo::invoicing::operations
