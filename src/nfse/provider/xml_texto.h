#pragma once
// XML text routines the NFS-e providers share.

#include <string>
#include <string_view>

namespace quinvo::nfse {

// The first declaration ("<?" to the next "?>") taken out, or every copy of
// its text with `todas`; a text without one comes back unchanged.
std::string RetirarDeclaracaoXml(const std::string& texto, bool todas = false);
// `declaracao` put in front when it reads "<?...?>" and the text has none.
std::string InserirDeclaracaoXml(const std::string& texto, const std::string& declaracao);
// The text with the UTF-8 declaration in front; unchanged when its first 50
// characters already declare "encoding" ... "utf-8" (any case).
std::string IncluirDeclaracaoUtf8(const std::string& texto);
// The declaration replaced by the UTF-8 one (none when the text holds no
// element). The program's texts are UTF-8 already.
std::string ConverterXmlParaUtf8(const std::string& texto);
// The content (or, with `elementoInteiro`, the whole element) of the first
// element named `nome` followed by a blank or ">" (a "/" gives it empty);
// with `comPrefixo`, when there is none, the first written "prefix:nome".
// Nested elements of the name are counted; "" when absent.
std::string LerConteudoElemento(const std::string& texto, std::string_view nome, bool elementoInteiro = false,
                                bool ignorarCaixa = true, bool comPrefixo = true);
// From the first `inicio` to the first `fim` after it, the markers kept with
// `incluir`; "" when either is missing.
std::string ExtrairTrechoEntre(const std::string& texto, std::string_view inicio, std::string_view fim,
                               bool incluir);
// The HTML entities of a text made characters ("&amp;" first, then "&lt;",
// "&gt;", "&quot;", "&#39;", "&#45;", the accented letters of Portuguese and
// "&apos;"), or, without `decodificar`, "&", "<", ">", the double quotation
// mark and the apostrophe written as entities.
std::string TrocarEntidadesHtml(std::string texto, bool decodificar);
// CR LF and CR made LF, then every LF made `substituto` (a blank text as is).
std::string TrocarQuebrasDeLinha(std::string_view texto, std::string_view substituto);

}  // namespace quinvo::nfse
