#include "nfse/providers/own_layout_signed_text.h"

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;

std::string TextoAssinado(int tamanho, std::span<const TCampoAssinado> campos, const TNFSe& n, IFiscNFSeXProvider& p,
                          bool variante) {
  const TTextoAssinado x{n, p, variante, texto::LetrasENumerosMaiusculas(n.Tomador.IdentificacaoTomador.CpfCnpj),
                         texto::LetrasENumerosMaiusculas(n.Intermediario.Identificacao.CpfCnpj)};
  return RegistroFixoDe(tamanho, campos, x);
}

std::string AssinaturaDoTexto(IFiscNFSeX& owner, const std::string& t) {
  return texto::TrimFisc(owner.DFe().SSL().CalcHash(texto::Utf8ParaWin1252(t), dfe::dgstSHA1, dfe::outBase64, true));
}

std::string DigitosDoValor(double v) { return texto::SomenteNumeros(texto::FormatarDecimal(v, 2)); }

std::string TotalDoLote(double v) {
  std::string s = texto::FormatarDecimal(v, 2);
  if (const size_t p = s.find(".00"); p != std::string::npos) s.erase(p, 3);
  return s;
}

}  // namespace quinvo::nfse
