/*
 * Writes the parties of the CT-e: issuer, service taker and, through Gerar_Parte, parties of the
 * common shape, with their documents, registrations and addresses. The model is not just read:
 * Gerar_Documento fills in a missing country code, and the address written afterwards uses it, so
 * document comes before address. In the test environment a fixed text can take the place of a
 * party's name. A builder returns null when the party is not filled in.
 */
#include "cte/xml/cte_writer.h"

#include "cte/xml/cte_tables.h"
#include "cte/xml/cte_writer_internal.h"
#include "dfe/base/code_checks.h"
#include "dfe/base/municipality.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "platform/base/text.h"

namespace quinvo::cte {

using namespace cte_writer_internal;

namespace {

// The two texts differ only in the hyphen: 4.00 writes CTE, earlier layouts CT-E.
constexpr char kHomologacao4[] = "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
constexpr char kHomologacao3[] = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

}  // namespace

// Changes its arguments in place. Any country but 1058 gets the fixed values for abroad, whatever
// the options say, and those values then match neither lookup below.
void TCTeXmlWriter::AjustarMunicipioUF(int& cMun, std::string& xMun, std::string& UF, int cPais) {
  if (cPais != 1058) {
    cMun = 9999999;
    xMun = "EXTERIOR";
    UF = "EX";
  }
  if (!Opcoes().NormatizarMunicipios) return;
  // Only a missing half is looked up. Code 0 with SAO PAULO and SP is resolved by name, while
  // 3550308 with an empty name is resolved by code, which supplies name and UF. When both are
  // present nothing changes.
  if (cMun == 0 && xMun != "EXTERIOR") {
    cMun = ObterCodigoMunicipioPorNome(xMun, UF, Opcoes().PathArquivoMunicipios);
  } else if (xMun.empty() && cMun != 9999999) {
    ObterMunicipioPorCodigo(cMun, Opcoes().PathArquivoMunicipios, true, UF, xMun);
  }
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_Endereco(const char* nome, const TEndereco& en) {
  auto e = Elemento(nome);
  EscreverEndereco(e.get(), en, en.cPais);
  g::Escrever(*this, e.get(), t::kEnderecoPais, en);
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_EnderEmit(const char* nome, const TEnderEmit& en, const char* idFone) {
  auto e = Elemento(nome);
  EscreverEndereco(e.get(), en, 1058);
  EscreverCampo(e.get(), tcStr, idFone, "fone", 7, 12, 0, Digitos(en.fone), "Telefone");
  return e;
}

// ISENTO is kept as text, as taking its digits would leave it empty. Otherwise the digits are
// written, and an IE without any is left out.
void TCTeXmlWriter::Gerar_IE(XNode* pai, const std::string& IE, const std::string& UF) {
  if (text::Trim(IE) == "ISENTO")
    EscreverCampo(pai, tcStr, "#041", "IE", 0, 14, 1, IE, "Inscrição Estadual");
  else
    EscreverCampo(pai, tcStr, "#041", "IE", 0, 14, 0, Digitos(IE), "Inscrição Estadual");
  if (Opcoes().ValidarInscricoes && !EhIEValida(IE, UF))
    wAlerta("#041", "IE", "Inscrição Estadual", kInvalido);
}

void TCTeXmlWriter::Gerar_Documento(XNode* pai, const char* idCNPJ, const char* idCPF, const std::string& doc,
                                    int& cPais) {
  // The default is written back to the caller's address, so an unset country counts as 1058 both
  // here and when Gerar_Endereco reads it.
  if (cPais == 0) cPais = 1058;
  if (cPais == 1058)
    pai->AppendChild(AddNodeCNPJCPF(idCNPJ, idCPF, doc, true, true));
  else
    EscreverCampo(pai, tcStr, idCNPJ, "CNPJ", 14, 14, 1, "00000000000000", "CNPJ(MF)");
}

std::string TCTeXmlWriter::NomeParte(const std::string& nome) const {
  if (CTe.ide.tpAmb != taHomologacao) return nome;
  return V4() ? kHomologacao4 : kHomologacao3;
}

// A null xFant or ISUF means that this kind of party has no such element, which differs from a
// pointer to an empty text.
TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_Parte(const char* nome, const char* nomeEndereco,
                                                   const std::string& CNPJCPF, const std::string& IE,
                                                   const std::string& xNome, const std::string* xFant,
                                                   const std::string& fone, const std::string* ISUF,
                                                   TEndereco& ender, const std::string& email) {
  // A document number or a name is enough to keep the party.
  if (Vazio(CNPJCPF) && Vazio(xNome)) return nullptr;
  auto e = Elemento(nome);
  XNode* n = e.get();
  // Must come before the address, because it may set ender.cPais.
  Gerar_Documento(n, "#039", "#040", CNPJCPF, ender.cPais);
  Gerar_IE(n, IE, ender.UF);
  EscreverCampo(n, tcStr, "#042", "xNome", 2, 60, 1, NomeParte(xNome), "Razão social ou Nome");
  if (xFant) EscreverCampo(n, tcStr, "#117", "xFant", 2, 60, 0, *xFant, "Nome fantasia");
  EscreverCampo(n, tcStr, "#044", "fone", 7, 12, 0, Digitos(fone), "Telefone");
  if (ISUF) {
    EscreverCampo(n, tcStr, "#184", "ISUF", 8, 9, 0, *ISUF, "Inscrição na SUFRAMA");
    if (Opcoes().ValidarInscricoes && !Vazio(*ISUF) && !ValidarInscricaoSuframa(*ISUF))
      wAlerta("#184", "ISUF", "Inscrição na SUFRAMA", kInvalido);
  }
  n->AppendChild(Gerar_Endereco(nomeEndereco, ender));
  EscreverCampo(n, tcStr, "#056", "email", 1, 60, 0, email, "Endereço de E-mail");
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_emit() {
  TEmit& em = CTe.emit;
  auto e = Elemento("emit");
  XNode* n = e.get();
  n->AppendChild(AddNodeCNPJ("#098", em.CNPJ, 1058, true));
  EscreverCampo(n, tcStr, "#099", "IE", 2, 14, 1, Digitos(em.IE), "Inscrição Estadual");
  if (Opcoes().ValidarInscricoes && !EhIEValida(em.IE, em.enderEmit.UF))
    wAlerta("#099", "IE", "Inscrição Estadual", kInvalido);
  if (V3() && CTeNormal())
    EscreverCampo(n, tcStr, "#100", "IEST", 2, 14, 0, Digitos(em.IEST), "Inscrição Estadual do Substituto tributário");
  g::Escrever(*this, n, t::kEmitNome, em);
  n->AppendChild(Gerar_EnderEmit("enderEmit", em.enderEmit, "C15"));
  // GTVe documents carry neither CRT nor the IBS/CBS regime. For the others CRT has a minimum
  // occurrence of 1 from 4.00 on and 0 before.
  if (!GTVe())
    EscreverCampo(n, tcStr, "#103", "CRT", 1, 1, V4() ? 1 : 0, CRTCTeToStr(em.CRT), "Código do Regime Tributário");
  g::Escrever(*this, n, t::kEmitISUF, em);
  if (!GTVe())
    EscreverCampo(n, tcStr, "#104", "tpRegimeIBSCBS", 1, 1, 0, tpRegimeIBSCBSToStr(em.tpRegimeIBSCBS),
                  "Tipo de Regime de Apuração do IBS e da CBS");
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_toma() {
  TToma& tm = CTe.toma;
  // Presence is judged by state registration and name, not by the document number.
  if (Vazio(tm.IE) && Vazio(tm.xNome)) return nullptr;
  auto e = Elemento("toma");
  XNode* n = e.get();
  if (Simp()) {
    EscreverCampo(n, tcStr, "#036", "toma", 1, 1, 1, TomadorToStr(tm.Toma), "Tomador do Serviço");
    EscreverCampo(n, tcStr, "#037", "indIEToma", 1, 1, 1, indIEDestToStr(tm.indIEToma), "Indicador de I.E. do tomador");
  }
  Gerar_Documento(n, "#064", "#065", tm.CNPJCPF, tm.enderToma.cPais);
  Gerar_IE(n, tm.IE, tm.enderToma.UF);
  // Only the simplified document replaces the taker's name in the test environment, so NomeParte,
  // which does it for any document, is not used here.
  const bool homologacaoSimp = Simp() && CTe.ide.tpAmb == taHomologacao;
  EscreverCampo(n, tcStr, "#068", "xNome", 2, 60, 1, homologacaoSimp ? std::string(kHomologacao4) : tm.xNome,
                "Razão social ou Nome");
  EscreverCampo(n, tcStr, "#069", "xFant", 2, 60, 0, tm.xFant, "Nome fantasia");
  EscreverCampo(n, tcStr, "#070", "fone", 7, 12, 0, Digitos(tm.fone), "Telefone");
  n->AppendChild(Gerar_Endereco("enderToma", tm.enderToma));
  EscreverCampo(n, tcStr, "#082", "email", 1, 60, 0, tm.email, "Endereço de E-mail");
  return e;
}

// ---- values and taxes ----

}  // namespace quinvo::cte
