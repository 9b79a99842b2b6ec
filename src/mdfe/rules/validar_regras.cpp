/*
 * Runs a table of rejection rules over one manifest and gathers the messages of the rules it
 * breaks. Each row pairs a message with a predicate, and Validar calls every predicate, so one run
 * reports all failures and not just the first. The predicates also read the validator's own
 * settings (UF, Ambiente, CodigoUF, VersaoDF), which must therefore be set before the call.
 */
#include "mdfe/rules/validar_regras.h"

#include <functional>

#include "dfe/base/access_key.h"

namespace quinvo::mdfe {

namespace {

// falha is true for a broken rule, the reverse of what Validar returns. It is a plain function
// pointer, so a rule's lambda cannot capture anything and works from its two arguments.
struct TRegra {
  int codigo;
  const char* mensagem;
  bool (*falha)(const TMDFe&, const TMDFeValidarRegras&);
};

// Null when the manifest has no unloading municipality, hence the test of mun before its lists are
// touched.
const TinfMunDescargaCollectionItem* PrimeiroMunicipio(const TMDFe& m) {
  return m.infDoc.infMunDescarga.Count() > 0 ? &m.infDoc.infMunDescarga[0] : nullptr;
}

// In the authority's order of checking.
const TRegra kRegras[] = {
    {247, "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service",
     [](const TMDFe& m, const TMDFeValidarRegras& r) { return m.emit.enderEmit.UF != r.UF; }},
    {252, "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service",
     [](const TMDFe& m, const TMDFeValidarRegras& r) { return m.Ide.tpAmb != r.Ambiente; }},
    {666, "666-Rejeição: Ano da chave de acesso é inferior a 2012",
     [](const TMDFe& m, const TMDFeValidarRegras&) {
       const std::string& id = m.infMDFe.Id;
       // Behind the prefix "MDFe" and the two digits of the state come the two of the year:
       // "MDFe3526..." gives "26". An Id of six characters or fewer gives an empty text, which
       // sorts below "12" and breaks the rule.
       const std::string ano = id.size() > 6 ? id.substr(6, 2) : std::string();
       return ano < "12";
     }},
    {540,
     "540-Rejeição: Não deve ser informado Conhecimento de Transporte para tipo de emitente Prestador Serviço de "
     "Transporte que emitirá CTe Globalizado",
     [](const TMDFe& m, const TMDFeValidarRegras&) {
       const auto* mun = PrimeiroMunicipio(m);
       return m.Ide.tpEmit == teTranspCTeGlobalizado && mun && mun->infCTe.Count() > 0;
     }},
    {541, "541-Rejeição: Tipo de emitente inválido para operações interestaduais ou com exterior",
     [](const TMDFe& m, const TMDFeValidarRegras&) {
       const auto& i = m.Ide;
       return i.tpEmit == teTranspCTeGlobalizado && (i.UFIni != i.UFFim || i.UFIni == "EX" || i.UFFim == "EX");
     }},
    {638, "638-Rejeição: Não deve ser informada Nota Fiscal para tipo de emitente Prestador Serviço de Transporte",
     [](const TMDFe& m, const TMDFeValidarRegras&) {
       const auto* mun = PrimeiroMunicipio(m);
       return m.Ide.tpEmit == teTransportadora && mun && mun->infNFe.Count() > 0;
     }},
    {639,
     "639-Rejeição: Não deve ser informado Conhecimento de Transporte Eletrônico para tipo de emitente Transporte de "
     "Carga Própria",
     [](const TMDFe& m, const TMDFeValidarRegras&) {
       const auto* mun = PrimeiroMunicipio(m);
       return m.Ide.tpEmit == teTranspCargaPropria && mun && mun->infCTe.Count() > 0;
     }},
    {226, "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora",
     [](const TMDFe& m, const TMDFeValidarRegras& r) {
       // City 3550308 gives "35", which matches CodigoUF 35. With CodigoUF left at 0 the same city
       // breaks the rule.
       return std::to_string(m.emit.enderEmit.cMun).substr(0, 2) != std::to_string(r.CodigoUF);
     }},
    {458, "458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido",
     [](const TMDFe& m, const TMDFeValidarRegras& r) {
       const auto& i = m.Ide;
       const std::string& dono = m.rodo.veicTracao.prop.CNPJCPF;
       return r.VersaoDF == ve300 && i.tpTransp != ttNenhum && i.tpEmit == teTranspCargaPropria &&
              i.modal == moRodoviario && (dono.empty() || dono == m.emit.CNPJCPF);
     }},
    {897, "897-Rejeição: Código numérico em formato inválido ",
     [](const TMDFe& m, const TMDFeValidarRegras&) { return !dfe::ValidarCodigoDFe(m.Ide.cMDF, m.Ide.nMDF, 8); }},
};

}  // namespace

bool TMDFeValidarRegras::Validar(TDateTime) {
  Erros.clear();
  for (const TRegra& r : kRegras)
    if (r.falha(FMDFe, *this)) Erros += std::string(r.mensagem) + "\r\n";
  // The heading is put in front only after the loop, so that an empty Erros still means that no
  // rule failed.
  if (!Erros.empty())
    Erros = "Erro(s) nas Regras de negócios do Manifesto: " + std::to_string(FMDFe.Ide.nMDF) + "\r\n" + Erros;
  return Erros.empty();
}

}  // namespace quinvo::mdfe
