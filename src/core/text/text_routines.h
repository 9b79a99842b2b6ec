#pragma once
// The shared text, number and date routines that nearly every form and data
// module calls. Texts are UTF-8; lengths and positions count characters.
#include <functional>
#include <initializer_list>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo {

// ---- refusals ----------------------------------------------------------------

// The refusal of a form whose boxes are left empty: the form's own message
// as it stands when any box (text, caption) holds only blanks; "" when every
// box holds something besides blanks.
std::string FaltaPreencher(std::string_view mensagem,
                           std::initializer_list<std::pair<std::string_view, std::string_view>> caixas);

// ---- fields and texts ------------------------------------------------------

// Field n (from 1) of `texto` split at `delimitador`. The whole delimiter is
// first replaced by its first character, which is then the separator. A field
// beginning with a double quote is read as one quoted field ("" stands for a
// quote). Empty when n < 1 or beyond the last field.
std::string ExtraiCampo(int n, std::string_view delimitador, std::string_view texto);
// Every field of `texto` as ExtraiCampo reads them, in order (none for an
// empty text).
std::vector<std::string> ExtraiCampos(std::string_view delimitador, std::string_view texto);

std::string CompletaDireita(std::string_view texto, int tamanho);
std::string CompletaEsquerda(std::string_view texto, int tamanho);
std::string CompletaZerosEsquerda(std::string_view texto, int tamanho);
std::string Centraliza(std::string_view texto, int largura);

std::string RemoveAcentos(std::string_view texto);
std::string RemoveCaracteresEspeciais(std::string_view texto);
std::string ApenasNumeros(std::string_view texto);
// True when no character is a letter (accented letters are letters); true
// for an empty text.
bool NaoContemLetras(std::string_view texto);
std::string IIfStr(bool Condicao, std::string_view SeVerdadeiro, std::string_view SeFalso);
// "JOSE CARLOS DA SILVA" -> "JOSE C. DA SILVA".
std::string AbreviaNome(std::string_view nome);

// ---- numbers ---------------------------------------------------------------

// Points removed, decimal comma, rounded to `casas` decimals (halves to even).
// Throws quinvo::Exception "Erro ao converter "<texto>" para valor decimal.".
double TextoParaDecimal(std::string_view texto, int casas);

// Last unrounded value read by ArredondaTexto.
extern double ValorArredondado;
// "10,456" -> "10,46"; "" -> ""; shortest form, decimal comma. An invalid
// text raises the converter's error.
std::string ArredondaTexto(std::string_view texto);

// Three digits in Portuguese words: "115" -> "Cento e Quinze".
std::string ExtensoCentena(std::string_view digitos);
// A money amount in words: 1501.01 -> "Um Mil e Quinhentos e Um Reais e Um
// Centavo.". Outside 0 to 999.999,99 it shows a message and returns "".
std::string ValorPorExtenso(double valor);

// Where ValorPorExtenso shows its message; the program start points it at
// the message box. Returns the previous sink.
using AvisoTexto = std::function<void(const std::string&)>;
AvisoTexto DefineAvisoTexto(AvisoTexto sink);
void MostraAvisoTexto(const std::string& mensagem);

// ---- calendar --------------------------------------------------------------


bool AnoBissexto(int ano);
// 0 for a month outside 1 to 12.
int DiasNoMes(int ano, int mes);
// "DOMINGO" ... "SÁBADO".
std::string NomeDiaSemana(const Date& data);
// "25:35:00"; empty when `fim` is not later than `inicio`.
std::string DiferencaHoras(const DateTime& inicio, const DateTime& fim);
// True when the trimmed text is a valid dd/mm/yyyy date with a year other
// than 0 (the test of the masked date boxes).
bool ValidaDataTexto(std::string_view texto);

}  // namespace quinvo
