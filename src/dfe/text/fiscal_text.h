#pragma once
// Treatment of the texts that reach a fiscal document. TratarTextoFiscal is
// the one routine every fiscal writer runs on its field values; the other
// routines are its steps and small helpers of the same kind.
#include <string>
#include <string_view>

namespace quinvo::dfe::texto {

struct TOpcoesTextoFiscal {
  bool RetirarAcentos = true;   // only printable ASCII, LF, CR and BS remain
  bool LimitarWin1252 = false;  // characters Windows-1252 cannot hold become "?"
  bool EscaparXml = false;      // & < > " ' as entities (text-built XML)
  bool RetirarEspacos = true;   // runs of blanks become one blank
  std::string QuebraLinha = ";";  // what a line break becomes; empty removes it
};

// In this order: accent removal, Windows-1252 limit, XML escaping, blank runs,
// line breaks, trim of blanks and control characters at both ends.
std::string TratarTextoFiscal(std::string_view texto, const TOpcoesTextoFiscal& opcoes);

// Accented letters to plain ones (Ç -> C, Ø -> 0, ß -> B ...); every other
// character outside 32..126, LF, CR and BS becomes a blank (tabs included).
std::string RetirarAcentos(std::string_view texto);
// "&amp;", "&lt;", "&gt;", "&quot;", "&#39;".
std::string EscaparXml(std::string_view texto);
// Two blanks become one until none are left.
std::string RemoverEspacosDuplos(std::string_view texto);
// CR LF and lone CR become LF, then every LF the replacement (an empty
// replacement removes it; "\n" leaves it). A blank text is returned as is.
std::string TrocarQuebraDeLinha(std::string_view texto, std::string_view quebra);
// Every line ended by CR LF (CR, LF or CR LF in the text), the last one too
// when it has characters.
std::string LinhasCRLF(std::string_view texto);
// Blanks and control characters (bytes up to 32) removed at both ends.
std::string TrimFisc(std::string_view texto);
std::string TrimEsquerda(std::string_view texto);
std::string TrimDireita(std::string_view texto);
bool EhBranco(std::string_view texto);

std::string SomenteNumeros(std::string_view texto);
// ASCII letters (case kept) and digits.
std::string SomenteLetrasENumeros(std::string_view texto);
bool SomenteDigitos(std::string_view texto);  // false for an empty text
std::string PreencherEsquerda(std::string_view texto, std::size_t tamanho, char c = '0');
// Every occurrence replaced (case-sensitive).
std::string Substituir(std::string_view texto, std::string_view de, std::string_view para);
std::string MaiusculasAscii(std::string_view texto);
// Upper case of the letters the system code page holds: a-z and the
// accented lower-case letters of Windows-1252 ("é" to "É", "ç" to "Ç");
// every other character as it is.
std::string Maiusculas(std::string_view texto);
// Letters and digits only, upper-cased: a document typed with dots, slashes or dashes.
std::string LetrasENumerosMaiusculas(std::string_view texto);
// Decodes &amp; &lt; &gt; &quot; &apos; &#39; and decimal / hexadecimal
// character references (and the common named letters of Portuguese).
std::string DecodificarEntidades(std::string_view texto);

}  // namespace quinvo::dfe::texto
