/*
 * Supplies the checks, sequence numbers, names and texts of a correction letter, working from its
 * arguments alone without touching a database or a file. The checks return a message to show, with
 * an empty text meaning go on. One sequence number serves both the event digits and the file name,
 * but the two write it differently. The fixed texts are kept here as literals, and the mail and
 * the conditions page are returned as lists of lines.
 */
#include "invoicing/operations/nfe/correction_letter.h"

#include <cstdio>

#include "core/text/text_routines.h"
#include "invoicing/operations/nfe/cancellation.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::invoicing::operations {

// The adjacent literals join into one line, so the blank at the end of each piece is part of the
// text; without it two words would run together. The extern declaration in the header gives this
// constant external linkage, which a namespace-level const would not have by itself.
const char* const kCondicaoUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 e "
    "pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao esteja "
    "relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, aliquota, "
    "diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados cadastrais que "
    "implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

// Missing fields are reported before the length is looked at, so an empty correction gets the
// message about filling the fields and not the one about 15 characters.
std::string ConfereCCe(std::string_view numero, std::string_view correcao) {
  if (std::string faltam = FaltaPreencher("É necessário preencher todos os campos!",
                                          {{numero, "N° da Nota Fiscal"}, {correcao, "Correção a ser considerada"}});
      !faltam.empty())
    return faltam;
  // Characters are counted, so an accented letter counts once: 14 are refused and 15 pass. The
  // text is measured as typed, with its blanks.
  if (text::Utf8Length(correcao) < 15)
    return "É necessário digitar no mínimo 15 caracteres na correção à ser considerada!";
  return {};
}

// `numero_cc` is the count of letters so far. With 19 the result is 20, the last one allowed; with
// 20 it is a refusal with sequence 0. Look at `recusa` before using `sequencia`, since 0 is no
// valid sequence.
SequenciaCCe ProximaSequenciaCCe(std::optional<int> numero_cc) {
  if (!numero_cc) return {1, {}};
  if (*numero_cc > 19)
    return {0, "Essa nota fiscal eletrônicia já excedeu o número máximo de 20 correções eletrônicas!"};
  return {*numero_cc + 1, {}};
}

std::string ConfereNumeroDesejado(std::string_view valor) {
  if (valor.empty()) return "É necessário digitar o número desejado para o evento!";
  // A text that is not a whole number gets the same message as one that is too high: "19" passes,
  // "20" and "abc" are refused.
  const auto n = convert::TryParseInteger(valor);
  if (!n || *n >= 20) return "O evento atual não pode ser maior ou igual à 20!";
  return {};
}

// Earlier texts "A" and "B" with the new text "C" give "A - B - C". With `nao_juntar` the result
// is just "C".
std::string TextoCorrecao(const std::vector<std::string>& anteriores, const std::string& nova, bool nao_juntar) {
  if (nao_juntar || anteriores.empty()) return nova;
  std::string t;
  // The separator follows each earlier text, so the new one can be appended with no test for the
  // first or last place.
  for (const std::string& a : anteriores) t += a + " - ";
  return t + nova;
}

// For sequence 3 the result ends in "03". With a key of 44 digits the whole is 6 + 44 + 2 = 52
// digits.
std::string DigitosEventoCCe(std::string_view chave, int sequencia) {
  char seq[8];
  // The size limit makes snprintf cut a number that is too long instead of writing past `seq`; the
  // terminator is included either way.
  std::snprintf(seq, sizeof seq, "%02d", sequencia);
  return "110110" + std::string(chave) + seq;
}

// Sequence 3 is written "3" here and "03" in the event digits, so neither form can be used to look
// up the other. `pasta` must end with its separator, because nothing is put between it and the
// key.
std::string ArquivoCCe(std::string_view pasta, std::string_view chave, int sequencia) {
  return std::string(pasta) + std::string(chave) + "110110" + std::to_string(sequencia) + "-procEventoNFe.XML";
}

EmailCCe MontaEmailCCe(std::string_view cliente, std::string_view numero, std::string_view chave, bool tem_chave,
                       std::string_view endereco_consulta, bool obrigado) {
  EmailCCe e;
  e.assunto = "Carta de Correção Eletrônica";
  e.corpo = {"Prezado cliente " + std::string(cliente) + ",", "",
             "Em anexo está o arquivo XML referente a carta de correção eletrônica vinculada a nota fiscal eletrônica "
             "n° " +
                 std::string(numero),
             "",
             "Caso o arquivo XML não conste anexado, consulte a carta de correção eletrônica através da chave de "
             "acesso da NFe. Veja abaixo:",
             ""};
  // Without a key only this line is dropped; the sentence before it that announces the key stays
  // in the body.
  if (tem_chave) e.corpo.push_back("Chave de Acesso: " + std::string(chave));
  for (const std::string& l :
       {std::string(), std::string("Consulta de NFe poderá ser realizada em:"), std::string(), std::string(endereco_consulta),
        std::string()})
    e.corpo.push_back(l);
  if (obrigado) {
    e.corpo.emplace_back("Obrigado,");
    e.corpo.emplace_back();
  }
  return e;
}

// Each element is one line of the page, broken by hand, and the leading blanks are its
// indentation. The commas decide the lines: literals with no comma between them merge into a
// single line, so losing a comma joins two lines without a compile error.
std::vector<std::string> CondicoesUsoCCe(std::string_view endereco_portal) {
  return {
      "",
      "  1- Qual o prazo para transmissão da Carta de Correção Eletrônica à Sefaz?",
      "     A CC-e poderá ser transmitida até 720 horas (30 dias) a partir da autorização de uso da NF-e objeto da "
      "correção. A CC-e somente poderá ser ",
      "  transmitida para uma NF-e autorizada, visto que não é possível corrigir uma NF-e cancelada.",
      "",
      "  2- Como faço para imprimir a Carta de Correção Eletrônica?",
      "     Não existe modelo ou leiaute de impressão da CC-e. A visualização do texto da CC-e deve ser realizada "
      "através de consulta ao portal da nota",
      "  fiscal eletrônica <" + std::string(endereco_portal) + ">, utilizando-se a",
      "  chave de 44 dígitos da NF-e.",
      "",
      "  3- Posso circular com a mercadoria, mesmo o Danfe não tendo as informações da Carta de Correção Eletrônica?",
      "     Sim, a mercadoria pode trafegar, pois a carta de correção eletrônica, assim como a nota fiscal eletrônica, "
      "é de existência apenas digital. O Danfe",
      "  é apenas uma representação gráfica da nota eletrônica, que é o arquivo XML. Em caso de fiscalização, o "
      "agente fiscal consultará a nota fiscal",
      "  eletrônica através da chave de 44 dígitos e nesse  momento, o evento da CC-e também será visualizado.",
      "",
      "  4- Em quais situações posso emitir a Carta de Correção Eletrônica?",
      "     É permitida a utilização de CC-e para regularização de erro ocorrido na emissão de documento fiscal, desde "
      "que o erro NÃO esteja relacionado com:",
      "",
      "  I – as variáveis que determinam o valor do imposto tais como: base de cálculo, alíquota, diferença de "
      "preço, quantidade, valor da operação ou da",
      "  prestação;",
      "",
      "  II – a correção de dados cadastrais que implique mudança do remetente ou do destinatário;",
      "",
      "  III – a data de emissão ou de saída da mercadoria.",
      "",
      "  5- Posso emitir mais de uma Carta de Correção Eletrônica para uma mesma NFe?",
      "     Sim, uma NF-e poderá ter até 20 CC-e. Entretanto, quando houver mais de uma CC-e para uma mesma NF-e, "
      "todas as informações retificadas",
      "  anteriormente deverão ser consolidadas na última CC-e.",
      "",
      "  6- Como deve ser escrito o texto da Carta de Correção Eletrônica?",
      "     O texto da correção é um texto livre e deve conter no mínimo 15 e no máximo 1.000 caracteres (os quais "
      "não poderão conter acentos e/ou",
      "  caracteres especiais). Não existe um padrão para o texto, portanto, o emissor deve descrever de forma clara "
      "e objetiva a correção que deve ser",
      "  considerada.",
  };
}

}  // namespace quinvo::invoicing::operations
