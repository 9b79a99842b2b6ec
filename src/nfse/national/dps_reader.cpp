/*
 * Reads the XML of a national-standard NFS-e or DPS into the note object NFSe. LerXml cleans and
 * parses the text, tells the two documents apart and hands the root to LerXmlNfse or LerXmlRps;
 * both routes meet in LerInfDps, since an NFS-e carries its DPS inside. For an NFS-e the order
 * matters: the authority's emitter and values are read first, the DPS then completes or refines
 * them, and DerivarValoresLidos computes what is still zero. Many groups are read through the
 * field tables of grupos_dps, which the writer uses too.
 */
#include "nfse/national/dps_reader.h"

#include <span>
#include <vector>

#include "nfse/national/dps_writer.h"

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_numbers.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/code_tables.h"
#include "nfse/provider/ini_campos.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;

namespace {

// The ok flag is local and dropped, so an absent or unknown code is not reported here: the field
// simply takes what StrTo returns for it.
template <class E, size_t N>
E Codigo(const dfe::TCodeTable<E, N>& t, const std::string& s) {
  bool ok = false;
  return t.StrTo(ok, s);
}

// The reader's value kinds. A decimal takes "." or "," for its separator,
// the last one counting, and a text that is no number gives 0; an integer
// keeps the digits of its text; a date or date-time that is not a date
// raises the date parser's error, an empty one is the zero date.
double ValorDecimal(const TFiscXmlNode* n, std::string_view nome) {
  return ini::TextoParaNumero(Texto(n, nome));
}

// Signs and separators vanish with everything else that is no digit: "3.550.308" gives 3550308,
// but "-5" gives 5 and "1.0" gives 10. It suits codes and counts, not amounts.
long long ValorInteiro(const TFiscXmlNode* n, std::string_view nome) {
  std::string digitos;
  for (char c : Texto(n, nome))
    if (c >= '0' && c <= '9') digitos += c;
  return NumeroDoTexto(digitos);
}

dfe::TDateTime ValorDataHora(const TFiscXmlNode* n, std::string_view nome) {
  return LerTextoDataHora(Texto(n, nome));
}

// A group of the layout read by its table, its numbers of the reader's kinds.
template <class G>
void LerGrupo(const TFiscXmlNode* n, std::span<const dfe::grupo::TCampo> campos, G& grupo) {
  // The object is never named again, yet it has to exist until Ler ends: its lifetime is what
  // gives this read the reader's number kinds.
  const dfe::grupo::TNumerosLivres livres;
  dfe::grupo::Ler(n, campos, grupo);
}

}  // namespace

// Throws when no text was loaded or when parsing gives no root. Otherwise the result comes from
// LerXmlNfse or LerXmlRps, which return true even when infNFSe or infDPS is not found, so true
// does not prove that a note was read.
bool TNFSeR_PadraoNacional::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  {
    // Production and homologation each have their own technical-note level; the one of the current
    // Ambiente is taken.
    const auto& ws = FpAOwner.ConfigWebServices();
    bool ok = false;
    FpVersaoNT = StrToVersaoNTPadraoNacional(ok, Ambiente == dfe::taProducao ? ws.Producao.VersaoNT : ws.Homologacao.VersaoNT);
  }
  // Line breaks, tabs and the usual tag prefixes out before parsing; a "<br>"
  // survives as ";".
  Arquivo = NormatizarXml(Arquivo);
  Arquivo = dfe::RemoverQuebrasDeLinha(Arquivo);
  // Has to come before parsing: LerInfNfse searches the document's text for the bare cancellation
  // tag, and a prefixed tag would not match.
  Arquivo = dfe::RemoverPrefixosPadrao(Arquivo);
  const TFiscXmlNode* raiz = Carregar();
  // An NFS-e start tag carries its attributes: a text holding "NFSe " is an
  // NFS-e, any other a DPS. A DPS root is a DPS whatever its free texts say
  // (a description mentioning "NFSe 12" would otherwise read as nothing).
  const bool raizDps = raiz && raiz->LocalName() == "DPS";
  // A null root is refused only after this line, which is why raizDps tests the pointer before
  // asking for its name.
  tpXML = !raizDps && Arquivo.find("NFSe ") != std::string::npos ? txmlNFSe : txmlRPS;
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  NFSe.tpXML = tpXML;
  const bool lido = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // Runs last because Servico.Discriminacao is filled by LerCodigoServico, deep inside either
  // route.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return lido;
}

bool TNFSeR_PadraoNacional::LerXmlNfse(const TFiscXmlNode* raiz) {
  if (!raiz) return true;
  LerInfNfse(raiz);
  LerCampoLink();
  return true;
}

bool TNFSeR_PadraoNacional::LerXmlRps(const TFiscXmlNode* raiz) {
  if (raiz) LerInfDps(raiz);
  return true;
}

// The calls follow their dependencies. LerEmitente precedes LerDps because the DPS's provider
// fills only empty fields. LerValoresNfse precedes it because the DPS's tax and deduction readers
// use the ISS and vCalcDR kept in infNFSe.valores. DerivarValoresLidos needs both done.
void TNFSeR_PadraoNacional::LerInfNfse(const TFiscXmlNode* raiz) {
  // The note is the root's NFSe, or the one inside its CompNfse; a root that
  // is the note itself is read through its own infNFSe. A cancellation event
  // beside a wrapped note marks it cancelled; a root that holds the note
  // itself says nothing of its events.
  const TFiscXmlNode* nfse = nullptr;
  bool cancelada = false;
  // Three shapes are accepted: an NFSe under the root, an NFSe inside CompNfse, and a root that
  // holds infNFSe directly. In the last one nfse stays null and the root itself is used below. The
  // search for a cancellation runs only outside the first shape.
  if (Filho(raiz, "Nfse") || Filho(raiz, "NFSe")) {
    nfse = Filho(raiz, "NFSe");
  } else {
    nfse = Filho(Filho(raiz, "CompNfse"), "NFSe");
    cancelada = raiz->OuterXml().find("<e101101>") != std::string::npos;
  }
  const TFiscXmlNode* n = Filho(nfse ? nfse : raiz, "infNFSe");
  // The cancelled state is set only after this test, so a document without infNFSe leaves the note
  // untouched.
  if (!n) return;
  if (cancelada) NFSe.SituacaoNfse = snCancelado;
  auto& i = NFSe.infNFSe;
  // The attribute is accepted as "Id" or "id", the first one winning. The value without its prefix
  // later becomes CodigoVerificacao in DerivarValoresLidos.
  i.ID = RemoverPrefixoChave(Atributo(n, "Id"));
  if (i.ID.empty()) i.ID = RemoverPrefixoChave(Atributo(n, "id"));
  i.xLocEmi = Texto(n, "xLocEmi");
  i.xLocPrestacao = Texto(n, "xLocPrestacao");
  i.nNFSe = Texto(n, "nNFSe");
  i.cLocIncid = static_cast<int>(ValorInteiro(n, "cLocIncid"));
  i.xLocIncid = Texto(n, "xLocIncid");
  i.xTribNac = Texto(n, "xTribNac");
  i.xTribMun = Texto(n, "xTribMun");
  i.xNBS = Texto(n, "xNBS");
  i.verAplic = Texto(n, "verAplic");
  i.ambGer = Codigo(kambGer, Texto(n, "ambGer"));
  i.tpEmis = Codigo(ktpEmis, Texto(n, "tpEmis"));
  i.procEmi = Codigo(kprocEmi, Texto(n, "procEmi"));
  i.cStat = static_cast<int>(ValorInteiro(n, "cStat"));
  i.dhProc = ValorDataHora(n, "dhProc");
  i.dhProcFuso = dfe::FiscUtil::DateTime::FusoDoTexto(Texto(n, "dhProc"));
  i.nDFSe = Texto(n, "nDFSe");
  i.verCalcIBSCBS = Texto(n, "verCalcIBSCBS");
  LerEmitRepres(Filho(n, "emitRepres"));
  NFSe.Servico.MunicipioIncidencia = i.cLocIncid;
  NFSe.Servico.xMunicipioIncidencia = i.xLocIncid;
  NFSe.DataEmissao = i.dhProc;
  if (i.UFLocIncid.empty()) ObterNomeMunicipio(i.cLocIncid, i.UFLocIncid);
  LerEmitente(n);
  LerValoresNfse(n);
  LerDps(n);
  DerivarValoresLidos();
  LerXMLIBSCBSNfse(Filho(n, "IBSCBS"), i.IBSCBS);
  // Zero means that the IBS/CBS group named no municipality of its own. It then takes over the
  // note's place of incidence, whose state was looked up above, so this has to stay after that
  // lookup.
  if (i.IBSCBS.cLocalidadeIncid == 0) {
    i.IBSCBS.cLocalidadeIncid = i.cLocIncid;
    i.IBSCBS.xLocalidadeIncid = i.xLocIncid;
    i.IBSCBS.UFLocalidadeIncid = i.UFLocIncid;
  }
  // The state of the place of issue: of the party whose municipality bears
  // its name (the last one that matches), else of the DPS's municipality code.
  for (const TEndereco* e : {&NFSe.Emitente.Endereco, &NFSe.Prestador.Endereco, &NFSe.Tomador.Endereco,
                             &NFSe.Intermediario.Endereco})
    if (i.xLocEmi == e->xMunicipio) i.UFLocEmi = e->UF;
  // This fallback and the search above need LerDps done: cLocEmi and the addresses of the customer
  // and the intermediary come from the DPS.
  if (i.UFLocEmi.empty()) ObterNomeMunicipio(NumeroDoTexto(NFSe.cLocEmi), i.UFLocEmi);
}

void TNFSeR_PadraoNacional::LerEmitRepres(const TFiscXmlNode* r) {
  if (!r) return;
  auto& er = NFSe.infNFSe.emitRepres;
  er.indRepres = Texto(r, "indRepresentacao");
  // Two element names are accepted; the second is read only when the first is absent or empty.
  if (er.indRepres.empty()) er.indRepres = Texto(r, "indRepres");
  er.CNPJ = Texto(r, "CNPJ");
  er.CPF = Texto(r, "CPF");
}

void TNFSeR_PadraoNacional::LerEmitente(const TFiscXmlNode* infNFSe) {
  auto& i = NFSe.infNFSe;
  const auto* e = Filho(infNFSe, "emit");
  if (!e) return;
  i.emit.CNPJ = Texto(e, "CNPJ");
  i.emit.CPF = Texto(e, "CPF");
  i.emit.IM = Texto(e, "IM");
  i.emit.xNome = Texto(e, "xNome");
  i.emit.xFant = Texto(e, "xFant");
  // The CNPJ wins when both are present; the CPF is taken only when the CNPJ is empty.
  i.emit.Identificacao.CpfCnpj = !i.emit.CNPJ.empty() ? i.emit.CNPJ : i.emit.CPF;
  i.emit.Identificacao.InscricaoMunicipal = i.emit.IM;
  i.emit.RazaoSocial = i.emit.xNome;
  i.emit.NomeFantasia = i.emit.xFant;
  if (const auto* en = Filho(e, "enderNac")) {
    auto& d = i.emit.Endereco;
    d.Endereco = Texto(en, "xLgr");
    d.Numero = Texto(en, "nro");
    d.Complemento = Texto(en, "xCpl");
    d.Bairro = Texto(en, "xBairro");
    d.CodigoMunicipio = Texto(en, "cMun");
    d.UF = Texto(en, "UF");
    d.CEP = Texto(en, "CEP");
    // The name is always looked up from the municipality code, while the state found with it is
    // used only when the XML gave none.
    std::string uf;
    d.xMunicipio = ObterNomeMunicipio(NumeroDoTexto(d.CodigoMunicipio), uf);
    if (d.UF.empty()) d.UF = uf;
  }
  i.emit.Contato.Telefone = Texto(e, "fone");
  i.emit.Contato.Email = Texto(e, "email");
  // The emitter goes into the provider whole, empty values included; the
  // DPS's prest only fills what this leaves empty. Without an emitter the
  // provider keeps what it held.
  CopiarEmitenteParaPrestador();
}

void TNFSeR_PadraoNacional::LerDps(const TFiscXmlNode* infNFSe) {
  if (const auto* dps = Filho(infNFSe, "DPS")) LerInfDps(dps);
}

// Nif, cNaoNIF and CAEPF are not copied, so for an NFS-e they come from the DPS through
// LerPrestador. A field added to the emitter has to be added here to reach the provider.
void TNFSeR_PadraoNacional::CopiarEmitenteParaPrestador() {
  const auto& em = NFSe.infNFSe.emit;
  auto& pr = NFSe.Prestador;
  pr.IdentificacaoPrestador.CpfCnpj = em.Identificacao.CpfCnpj;
  pr.IdentificacaoPrestador.InscricaoMunicipal = em.Identificacao.InscricaoMunicipal;
  pr.RazaoSocial = em.RazaoSocial;
  pr.NomeFantasia = em.NomeFantasia;
  auto& d = pr.Endereco;
  d.Endereco = em.Endereco.Endereco;
  d.Numero = em.Endereco.Numero;
  d.Complemento = em.Endereco.Complemento;
  d.Bairro = em.Endereco.Bairro;
  d.UF = em.Endereco.UF;
  d.CEP = em.Endereco.CEP;
  d.CodigoMunicipio = em.Endereco.CodigoMunicipio;
  d.xMunicipio = em.Endereco.xMunicipio;
  pr.Contato.Telefone = em.Contato.Telefone;
  pr.Contato.Email = em.Contato.Email;
}

void TNFSeR_PadraoNacional::LerValoresNfse(const TFiscXmlNode* inf) {
  auto& nv = NFSe.infNFSe.valores;
  if (const auto* v = Filho(inf, "valores")) {
    nv.vCalcDR = ValorDecimal(v, "vCalcDR");
    // The same figure can come under a second name, which is read when the first is absent or
    // zero.
    if (nv.vCalcDR == 0) nv.vCalcDR = ValorDecimal(v, "vCalcAjusteBCISSQN");
    nv.tpBM = Texto(v, "tpBM");
    nv.vCalcBM = ValorDecimal(v, "vCalcBM");
    nv.BaseCalculo = ValorDecimal(v, "vBC");
    nv.Aliquota = ValorDecimal(v, "pAliqAplic");
    nv.ValorIss = ValorDecimal(v, "vISSQN");
    nv.vTotalRet = ValorDecimal(v, "vTotalRet");
    nv.ValorLiquidoNfse = ValorDecimal(v, "vLiq");
    // This assigns the text, while LerSubstituicao and LerInformacoesComplementares append to it
    // during LerDps. Run after them, it would erase what they added, and the fallback at the end
    // of this method would no longer find an empty text.
    NFSe.OutrasInformacoes = texto::Substituir(Texto(v, "xOutInf"), FpAOwner.ConfigGeral().QuebradeLinha, "\r\n");
    // The service's values start as the authority's figures. DerivarValoresLidos later computes
    // only those that are still zero.
    auto& val = NFSe.Servico.Valores;
    val.BaseCalculo = nv.BaseCalculo;
    val.Aliquota = nv.Aliquota;
    val.ValorIss = nv.ValorIss;
    val.ValorIssRetido = nv.ValorIss;  // the DPS's tribMun sets it again
    val.RetencoesFederais = nv.vTotalRet;
    val.ValorLiquidoNfse = nv.ValorLiquidoNfse;
  }
  // Layout 1.00 writes the free text in valores, 1.01 in infNFSe itself.
  if (NFSe.OutrasInformacoes.empty()) NFSe.OutrasInformacoes = Texto(inf, "xOutInf");
}

namespace {

// The federal withholdings summed when the authority left their total out:
// INSS and IR always, the contributions by the withholding code.
struct RetencaoPorTipo {
  TtpRetPisCofins tipo;
  bool pis, cofins, csll;
};
constexpr RetencaoPorTipo kRetencoes[] = {
    {trpiscofinscsllNaoRetido, false, false, false},     {trpiscofinscsllRetido, true, true, true},
    {trpiscofinsRetidocsllNaoRetido, true, true, false}, {trPisRetidoCofinsCsllNaoRetido, true, false, false},
    {trCofinsRetidoPisCsllNaoRetido, false, true, false}, {trCofinsCsllRetidoPisNaoRetido, false, true, true},
    {trCsllRetidoPisCofinsNaoRetido, false, false, true}, {trPisCsllRetidoCofinsNaoRetido, true, false, true},
};

// Starts with all three contributions counted and lets a matching row of kRetencoes override that,
// so a kind without a row adds all three. With INSS 110, IR 15, PIS 6.50, COFINS 30 and CSLL 10,
// trPisRetidoCofinsCsllNaoRetido gives 131.50, trpiscofinscsllNaoRetido gives 125 and a kind
// without a row gives 171.50.
double SomaRetencoes(const TValores& v) {
  RetencaoPorTipo r{v.tribFed.tpRetPisCofins, true, true, true};  // trpcRetido, trpcNaoRetido, trVazio
  for (const auto& t : kRetencoes)
    if (t.tipo == r.tipo) r = t;
  double soma = v.ValorInss + v.ValorIr;
  if (r.pis) soma += v.ValorPis;
  if (r.cofins) soma += v.ValorCofins;
  if (r.csll) soma += v.ValorCsll;
  return soma;
}

}  // namespace

// Zero is taken as "not given" throughout, so a figure that really was zero is computed again. The
// steps build on each other: the net value uses the withholdings summed just before it.
void TNFSeR_PadraoNacional::DerivarValoresLidos() {
  auto& nv = NFSe.infNFSe.valores;
  auto& v = NFSe.Servico.Valores;
  // An adjustment of 200 with no calculated deduction makes both vCalcDR and ValorDeducoes 200,
  // replacing what ValorDeducoes held.
  if (nv.vCalcDR == 0 && v.vAjusteBCISSQN > 0) {
    nv.vCalcDR = v.vAjusteBCISSQN;
    v.ValorDeducoes = v.vAjusteBCISSQN;
  }
  NFSe.Numero = NFSe.infNFSe.nNFSe;
  NFSe.CodigoVerificacao = NFSe.infNFSe.ID;
  if (v.BaseCalculo == 0) v.BaseCalculo = nv.BaseCalculo;
  if (v.RetencoesFederais == 0) v.RetencoesFederais = SomaRetencoes(v);
  // With services of 1000, federal withholdings of 125, ISS withheld of 50 and an unconditional
  // discount of 25, the net value is 800. The note's total below takes off the discounts only and
  // gives 975.
  if (v.ValorLiquidoNfse == 0)
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
  if (v.ValorTotalNotaFiscal == 0)
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  v.RetencoesFederais -= v.ValorIssRetido;
}

void TNFSeR_PadraoNacional::LerDocumento(const TFiscXmlNode* n, TIdentificacao& id) {
  // A person's CNPJ/CPF goes by its qualified name, unlike the other
  // elements.
  id.CpfCnpj = dfe::ObterCNPJCPF(n);
  // A foreign party has a NIF, or the reason it has none.
  if (id.CpfCnpj.empty()) id.Nif = Texto(n, "NIF");
  // Only Nif is tested, so this also runs for a party whose CNPJ or CPF was found; look at CpfCnpj
  // before relying on cNaoNIF.
  if (id.Nif.empty()) id.cNaoNIF = Codigo(kNaoNIF, Texto(n, "cNaoNIF"));
  id.CAEPF = Texto(n, "CAEPF");
  id.InscricaoMunicipal = Texto(n, "IM");
}

// Only the provider is read with soVazios true, because its address may already hold the
// emitter's: a field passed through campo is then set only while empty. With false it is
// overwritten, even by an empty text when the element is absent.
void TNFSeR_PadraoNacional::LerEndereco(const TFiscXmlNode* n, TEndereco& e, bool soVazios) {
  if (!n) return;
  auto campo = [soVazios](std::string& alvo, std::string valor) {
    if (!soVazios || alvo.empty()) alvo = std::move(valor);
  };
  if (const auto* nac = Filho(n, "endNac")) {
    campo(e.CodigoMunicipio, Texto(nac, "cMun"));
    campo(e.CEP, Texto(nac, "CEP"));
    std::string uf;
    // The name is looked up even with soVazios, from whichever code the address now holds. A code
    // kept from the emitter therefore keeps a name that belongs to it.
    e.xMunicipio = ObterNomeMunicipio(NumeroDoTexto(e.CodigoMunicipio), uf);
    if (e.UF.empty()) e.UF = uf;
  }
  // Read after the national block and not instead of it: if both were present, the foreign postal
  // code, city and state would replace the national ones unless soVazios is set.
  if (const auto* ext = Filho(n, "endExt")) {
    // The country comes as its ISO code (0 when the country table lacks it).
    if (!soVazios || e.CodigoPais == 0) e.CodigoPais = SiglaISOToCodigoPais(Texto(ext, "cPais"));
    campo(e.CEP, Texto(ext, "cEndPost"));
    campo(e.xMunicipio, Texto(ext, "xCidade"));
    campo(e.UF, Texto(ext, "xEstProvReg"));
  }
  campo(e.Endereco, Texto(n, "xLgr"));
  campo(e.Numero, Texto(n, "nro"));
  campo(e.Complemento, Texto(n, "xCpl"));
  campo(e.Bairro, Texto(n, "xBairro"));
}

// Serves both routes: the DPS as root and the DPS inside infNFSe. LerSubstituicao comes before
// LerServico, so in OutrasInformacoes the key of the replaced note stands ahead of the
// complementary information.
void TNFSeR_PadraoNacional::LerInfDps(const TFiscXmlNode* dps) {
  const TFiscXmlNode* n = Filho(dps, "infDPS");
  if (!n) return;
  NFSe.InfID.ID = RemoverPrefixoChave(Atributo(n, "Id"));
  if (NFSe.InfID.ID.empty()) NFSe.InfID.ID = RemoverPrefixoChave(Atributo(n, "id"));
  NFSe.DataEmissaoRps = ValorDataHora(n, "dhEmi");
  NFSe.DataEmissaoRpsFuso = dfe::FiscUtil::DateTime::FusoDoTexto(Texto(n, "dhEmi"));
  NFSe.verAplic = Texto(n, "verAplic");
  NFSe.IdentificacaoRps.Serie = Texto(n, "serie");
  NFSe.IdentificacaoRps.Numero = Texto(n, "nDPS");
  NFSe.Competencia = ValorDataHora(n, "dCompet");
  NFSe.tpEmit = Codigo(ktpEmit, Texto(n, "tpEmit"));
  NFSe.cMotivoEmisTI = StrTocMotivoEmisTI(Texto(n, "cMotivoEmisTI"));
  NFSe.cLocEmi = Texto(n, "cLocEmi");
  {
    // An absent purpose counts as regular and is not passed to StrTofinNFSe.
    const std::string fin = Texto(n, "finNFSe");
    NFSe.IBSCBS.finNFSe = fin.empty() ? fnfsRegular : StrTofinNFSe(fin);
  }
  NFSe.chNFSeRej = Texto(n, "chNFSeRej");
  // Only "2" means not production; "1", an absent element or any other text gives snSim.
  NFSe.Producao = Texto(n, "tpAmb") == "2" ? snNao : snSim;
  LerSubstituicao(n);
  LerPrestador(Filho(n, "prest"));
  LerTomador(n);
  {
    // An absent indDest keeps the value the note already had instead of converting an empty text.
    const std::string ind = Texto(n, "indDest");
    if (!ind.empty()) NFSe.IBSCBS.indDest = StrToindDest(ind);
    LerXMLDestinatario(Filho(n, "dest"), NFSe.IBSCBS.dest);
  }
  LerIntermediario(n);
  LerServico(n);
  LerValores(n);
  LerXMLIBSCBS(Filho(n, "IBSCBS"), NFSe.IBSCBS);
}

void TNFSeR_PadraoNacional::LerSubstituicao(const TFiscXmlNode* infDPS) {
  // The number is taken from characters 24 to 36 of the key. A key of 50 characters gives 13 of
  // them, one of 30 gives the 7 that are left, and one of 23 or fewer gives an empty number. The
  // size test is needed because substr throws when its start lies beyond the end.
  if (const auto* s = Filho(infDPS, "subst")) {
    NFSe.subst.chSubstda = Texto(s, "chSubstda");
    NFSe.subst.cMotivo = Codigo(kcMotivo, Texto(s, "cMotivo"));
    NFSe.subst.xMotivo = Texto(s, "xMotivo");
    // The number of the replaced NFS-e inside its access key.
    NFSe.NfseSubstituida = NFSe.subst.chSubstda.size() > 23 ? NFSe.subst.chSubstda.substr(23, 13) : std::string();
    NFSe.OutrasInformacoes += "\r\nChave da NFSe Substituida: " + NFSe.subst.chSubstda;
  }
}

void TNFSeR_PadraoNacional::LerTomador(const TFiscXmlNode* infDPS) {
  const TFiscXmlNode* t = Filho(infDPS, "toma");
  if (!t) return;
  LerPessoa(t, NFSe.Tomador.IdentificacaoTomador, NFSe.Tomador);
  LerEnderecoTomador(t);
}

void TNFSeR_PadraoNacional::LerEnderecoTomador(const TFiscXmlNode* toma) {
  LerEndereco(Filho(toma, "end"), NFSe.Tomador.Endereco, false);
}

void TNFSeR_PadraoNacional::LerIntermediario(const TFiscXmlNode* infDPS) {
  const TFiscXmlNode* i = Filho(infDPS, "interm");
  if (!i) return;
  LerPessoa(i, NFSe.Intermediario.Identificacao, NFSe.Intermediario);
  LerEnderecoIntermediario(i);
}

void TNFSeR_PadraoNacional::LerEnderecoIntermediario(const TFiscXmlNode* interm) {
  LerEndereco(Filho(interm, "end"), NFSe.Intermediario.Endereco, false);
}

void TNFSeR_PadraoNacional::LerServico(const TFiscXmlNode* infDPS) {
  const TFiscXmlNode* s = Filho(infDPS, "serv");
  if (!s) return;
  LerLocalPrestacao(s);
  LerCodigoServico(s);
  LerComercioExterior(s);
  LerLocacaoSubLocacao(s);
  LerObra(s);
  LerAtividadeEvento(s);
  LerExploracaoRodoviaria(s);
  LerInformacoesComplementares(s);
}

void TNFSeR_PadraoNacional::LerLocalPrestacao(const TFiscXmlNode* serv) {
  auto& sv = NFSe.Servico;
  if (const auto* l = Filho(serv, "locPrest")) {
    sv.CodigoMunicipio = Texto(l, "cLocPrestacao");
    // A foreign place: the country of its ISO code (none for a place in Brazil).
    sv.CodigoPais = SiglaISOToCodigoPais(Texto(l, "cPaisPrestacao"));
    // The lookup is skipped without a municipality code; name and state are then both empty and
    // the text below is just "/".
    std::string uf;
    const std::string nome =
        sv.CodigoMunicipio.empty() ? std::string() : ObterNomeMunicipio(NumeroDoTexto(sv.CodigoMunicipio), uf);
    sv.MunicipioPrestacaoServico = nome + "/" + uf;
  }
}

void TNFSeR_PadraoNacional::LerCodigoServico(const TFiscXmlNode* serv) {
  auto& sv = NFSe.Servico;
  if (const auto* c = Filho(serv, "cServ")) {
    sv.ItemListaServico = Texto(c, "cTribNac");
    // The authority's description wins. It is there only when LerInfNfse has already read infNFSe;
    // for a DPS alone the description is looked up by the service code.
    sv.xItemListaServico =
        !NFSe.infNFSe.xTribNac.empty() ? NFSe.infNFSe.xTribNac : ObterDescricaoServico(sv.ItemListaServico);
    sv.CodigoTributacaoMunicipio = Texto(c, "cTribMun");
    // The configured mark becomes a CR LF here. The text's real line breaks were removed in LerXml
    // before parsing, so the mark is what still carries them.
    sv.Discriminacao = texto::Substituir(Texto(c, "xDescServ"), FpAOwner.ConfigGeral().QuebradeLinha, "\r\n");
    sv.CodigoNBS = Texto(c, "cNBS");
    sv.CodigoInterContr = Texto(c, "cIntContrib");
  }
}

void TNFSeR_PadraoNacional::LerValores(const TFiscXmlNode* infDPS) {
  const TFiscXmlNode* v = Filho(infDPS, "valores");
  if (!v) return;
  LerValoresServicoPrestado(v);
  LerDescontos(v);
  LerDeducaoReducao(v);
  LerAjusteBC(v);
  LerTributacao(v);
}

void TNFSeR_PadraoNacional::LerValoresServicoPrestado(const TFiscXmlNode* valores) {
  auto& val = NFSe.Servico.Valores;
  if (const auto* vs = Filho(valores, "vServPrest")) {
    val.ValorRecebido = ValorDecimal(vs, "vReceb");
    val.ValorServicos = ValorDecimal(vs, "vServ");
  }
}

void TNFSeR_PadraoNacional::LerDescontos(const TFiscXmlNode* valores) {
  auto& val = NFSe.Servico.Valores;
  if (const auto* d = Filho(valores, "vDescCondIncond")) {
    val.DescontoIncondicionado = ValorDecimal(d, "vDescIncond");
    val.DescontoCondicionado = ValorDecimal(d, "vDescCond");
  }
}

void TNFSeR_PadraoNacional::LerPrestador(const TFiscXmlNode* p) {
  if (!p) return;
  // The emitter of an authorised NFS-e was copied in first and wins: the
  // DPS fills only what is still empty.
  auto& pr = NFSe.Prestador;
  auto& id = pr.IdentificacaoPrestador;
  auto vazio = [](std::string& alvo, std::string valor) {
    if (alvo.empty()) alvo = std::move(valor);
  };
  if (id.CpfCnpj.empty()) {
    id.CpfCnpj = dfe::ObterCNPJCPF(p);
  }
  // Reached with the emitter's document already in place for an NFS-e, so the NIF is read only
  // when neither source gave a CNPJ or CPF. CAEPF below has no test for empty because the
  // emitter's copy does not fill it.
  if (id.CpfCnpj.empty()) id.Nif = Texto(p, "NIF");
  if (id.Nif.empty()) id.cNaoNIF = Codigo(kNaoNIF, Texto(p, "cNaoNIF"));
  id.CAEPF = Texto(p, "CAEPF");
  vazio(id.InscricaoMunicipal, Texto(p, "IM"));
  vazio(pr.RazaoSocial, Texto(p, "xNome"));
  LerEnderecoPrestador(p);
  vazio(pr.Contato.Telefone, Texto(p, "fone"));
  vazio(pr.Contato.Email, Texto(p, "email"));
  LerRegimeTributacao(p);
}

void TNFSeR_PadraoNacional::LerEnderecoPrestador(const TFiscXmlNode* prest) {
  LerEndereco(Filho(prest, "end"), NFSe.Prestador.Endereco, true);
}

void TNFSeR_PadraoNacional::LerRegimeTributacao(const TFiscXmlNode* prest) {
  if (const auto* r = Filho(prest, "regTrib")) {
    NFSe.OptanteSN = Codigo(kOptanteSN, Texto(r, "opSimpNac"));
    NFSe.RegimeApuracaoSN = Codigo(kRegimeApuracaoSN, Texto(r, "regApTribSN"));
    bool ok = false;
    // This code is converted by the provider component and not by a fixed table as the two above,
    // so its meaning can depend on the provider.
    NFSe.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(r, "regEspTrib"));
  }
}

void TNFSeR_PadraoNacional::LerTributacao(const TFiscXmlNode* valores) {
  const TFiscXmlNode* trib = Filho(valores, "trib");
  if (!trib) return;
  LerTributacaoMunicipal(trib);
  LerTributacaoFederal(trib);
  LerTotalTributos(trib);
}

void TNFSeR_PadraoNacional::LerTributacaoMunicipal(const TFiscXmlNode* trib) {
  auto& val = NFSe.Servico.Valores;
  if (const auto* tm = Filho(trib, "tribMun")) {
    auto& m = val.tribMun;
    m.tribISSQN = Codigo(ktribISSQN, Texto(tm, "tribISSQN"));
    m.cPaisResult = SiglaISOToCodigoPais(Texto(tm, "cPaisResult"));
    if (const auto* bm = Filho(tm, "BM")) {
      m.nBM = Texto(bm, "nBM");
      m.vRedBCBM = ValorDecimal(bm, "vRedBCBM");
      m.pRedBCBM = ValorDecimal(bm, "pRedBCBM");
      // The kind stands only in layout 1.00, in its own codes.
      const std::string tp = Texto(bm, "tpBM");
      // The position in kTpBMLeiaute100 is the enum's value, so the table and TtpBM have to keep
      // the same order, with tbNenhum as the end of the search. An empty or unmatched code leaves
      // tpBM as it was.
      for (int k = 0; !tp.empty() && k < tbNenhum; ++k)
        if (tp == grupos_dps::kTpBMLeiaute100[k]) {
          m.tpBM = static_cast<TtpBM>(k);
          break;
        }
    }
    if (const auto* s = Filho(tm, "exigSusp")) {
      m.tpSusp = Codigo(ktpSusp, Texto(s, "tpSusp"));
      m.nProcesso = Texto(s, "nProcesso");
    }
    m.tpImunidade = Codigo(ktpImunidade, Texto(tm, "tpImunidade"));
    m.tpRetISSQN = Codigo(ktpRetISSQN, Texto(tm, "tpRetISSQN"));
    m.pAliq = ValorDecimal(tm, "pAliq");
    // Replaces the first guess made in LerValoresNfse. With an ISS of 50 calculated by the
    // authority, trNaoRetido sets the withheld value to 0 and any other kind sets it to 50.
    if (m.tpRetISSQN == trNaoRetido) {
      val.IssRetido = stNormal;
      val.ValorIssRetido = 0;
    } else {
      val.IssRetido = stRetencao;
      val.ValorIssRetido = NFSe.infNFSe.valores.ValorIss;
    }
  }
}

void TNFSeR_PadraoNacional::LerTributacaoFederal(const TFiscXmlNode* trib) {
  auto& val = NFSe.Servico.Valores;
  if (const auto* tf = Filho(trib, "tribFed")) {
    auto& f = val.tribFed;
    // CST and the withholding kind are converted through code tables and are read here one by one;
    // kPisCofinsValores covers the rest of the group.
    if (const auto* pc = Filho(tf, "piscofins")) {
      f.CST = Codigo(kCST, Texto(pc, "CST"));
      LerGrupo(pc, grupos_dps::kPisCofinsValores, f);
      f.tpRetPisCofins = Codigo(ktpRetPisCofins, Texto(pc, "tpRetPisCofins"));
      val.ValorPis = f.vPis;
      val.ValorCofins = f.vCofins;
    }
    // This kRetencoes is the field table of grupos_dps, not the table of withholding kinds used by
    // SomaRetencoes. The copies made below are what SomaRetencoes adds up later.
    LerGrupo(tf, grupos_dps::kRetencoes, f);
    val.ValorIr = f.vRetIRRF;
    val.ValorCsll = f.vRetCSLL;
    val.ValorInss = f.vRetCP;
  }
}

void TNFSeR_PadraoNacional::LerTotalTributos(const TFiscXmlNode* trib) {
  auto& val = NFSe.Servico.Valores;
  if (const auto* tt = Filho(trib, "totTrib")) {
    auto& t = val.totTrib;
    if (const auto* v = Filho(tt, "vTotTrib")) LerGrupo(v, grupos_dps::kVTotTrib, t);
    if (const auto* p = Filho(tt, "pTotTrib")) LerGrupo(p, grupos_dps::kPTotTrib, t);
    // An absent indicator is converted as if the XML held "1".
    const std::string ind = Texto(tt, "indTotTrib");
    t.indTotTrib = Codigo(kindTotTrib, ind.empty() ? std::string("1") : ind);
    t.pTotTribSN = ValorDecimal(tt, "pTotTribSN");
  }
}

// The base reads the common part, then the goods and the condominium are added. The items are
// appended with New, so reading twice into the same group would double them.
void TNFSeR_PadraoNacional::LerXMLIBSCBS(const TFiscXmlNode* n, TIBSCBSDPS& ib) {
  TNFSeRClass::LerXMLIBSCBS(n, ib);
  if (!n) return;
  for (auto* c : n->Childrens()) {
    if (c->NodeType() != dfe::ntElement || c->LocalName() != "bensMoveis") continue;
    LerGrupo(c, grupos_dps::kBensMoveis, ib.bensMoveis.New());
  }
  LerCondominios(Filho(n, "condominios"), ib.condominios);
}

void TNFSeR_PadraoNacional::LerCondominios(const TFiscXmlNode* n, Tcondominios& c) {
  if (!n) return;
  c.dVencOrig = ValorDataHora(n, "dVencOrig");
  // The children are told apart by name, so charges and discounts may come in any order, and
  // elements with other names are ignored.
  for (auto* x : n->Childrens()) {
    if (x->NodeType() != dfe::ntElement) continue;
    if (x->LocalName() == "gCobranca") {
      auto& cob = c.gCobranca.New();
      LerGrupo(x, grupos_dps::kCobranca, cob);
      for (auto* d : x->Childrens())
        if (d->NodeType() == dfe::ntElement && d->LocalName() == "gDetCobranca")
          LerGrupo(d, grupos_dps::kDetalheCobranca, cob.gDetCobranca.New());
    } else if (x->LocalName() == "gDesconto") {
      // One table serves both levels, since kDescontoV102 holds the same fields and differs only
      // in their order.
      LerGrupo(x, grupos_dps::kDescontoV101, c.gDesconto.New());
    }
  }
}

void TNFSeR_PadraoNacional::LerXMLImovel(const TFiscXmlNode* n, TDadosimovel& i) {
  if (!n) return;
  // The layout is recognised by its elements and not by FpVersaoNT, so a document written at
  // another level than the configured one is still read. One of the three is enough; with none of
  // them the base reads the property.
  if (!Filho(n, "cMun") && !Filho(n, "gLocacao") && !Filho(n, "gUnidImob")) {
    TNFSeRClass::LerXMLImovel(n, i);
    return;
  }
  i.cMun = static_cast<int>(ValorInteiro(n, "cMun"));
  if (const auto* l = Filho(n, "gLocacao")) LerGrupo(l, grupos_dps::kLocacaoImovel, i.gLocacao);
  for (auto* u : n->Childrens()) {
    if (u->NodeType() != dfe::ntElement || u->LocalName() != "gUnidImob") continue;
    auto& un = i.gUnidImob.New();
    un.inscImobFisc = Texto(u, "inscImobFisc");
    un.cCIB = Texto(u, "cCIB");
    LerXMLEnderecoImovel(Filho(u, "end"), un.ender);
    for (auto* a : u->Childrens())
      if (a->NodeType() == dfe::ntElement && a->LocalName() == "gAjusteBCLocImoveis")
        LerGrupo(a, grupos_dps::kAjusteLocImoveis, un.gAjusteBCLocImoveis.New());
  }
}

// Covers both places of the tax situation: when CST stands directly in trib, it and cClassTrib
// replace what the base read; otherwise the base's values stand.
void TNFSeR_PadraoNacional::LerXMLtrib(const TFiscXmlNode* n, Ttrib& t) {
  TNFSeRClass::LerXMLtrib(n, t);
  if (!n || !Filho(n, "CST")) return;
  t.gIBSCBS.CST = dfe::StrToCSTIBSCBS(Texto(n, "CST"));
  t.gIBSCBS.cClassTrib = Texto(n, "cClassTrib");
}

// The flag only selects where the foreign block goes; the other fields go to en. The two arguments
// must belong together, true with the work's address and false with the event's, or one address
// would be split over two records.
void TNFSeR_PadraoNacional::LerEnderecoSimples(const TFiscXmlNode* e, TEndereco& en, bool obra) {
  if (!e) return;
  en.CEP = Texto(e, "CEP");
  if (obra)
    LerEnderecoExteriorObra(e);
  else
    LerEnderecoExteriorEvento(e);
  en.Endereco = Texto(e, "xLgr");
  en.Numero = Texto(e, "nro");
  en.Complemento = Texto(e, "xCpl");
  en.Bairro = Texto(e, "xBairro");
}

void TNFSeR_PadraoNacional::LerEnderecoObra(const TFiscXmlNode* obra) {
  LerEnderecoSimples(Filho(obra, "end"), NFSe.ConstrucaoCivil.Endereco, true);
}

void TNFSeR_PadraoNacional::LerEnderecoExteriorObra(const TFiscXmlNode* end) {
  if (const TFiscXmlNode* x = Filho(end, "endExt"))
    LerGrupo(x, grupos_dps::kEnderecoExterior, NFSe.ConstrucaoCivil.Endereco);
}

void TNFSeR_PadraoNacional::LerEnderecoEvento(const TFiscXmlNode* atvEvento) {
  LerEnderecoSimples(Filho(atvEvento, "end"), NFSe.Servico.Evento.Endereco, false);
}

void TNFSeR_PadraoNacional::LerEnderecoExteriorEvento(const TFiscXmlNode* end) {
  if (const TFiscXmlNode* x = Filho(end, "endExt"))
    LerGrupo(x, grupos_dps::kEnderecoExterior, NFSe.Servico.Evento.Endereco);
}

void TNFSeR_PadraoNacional::LerComercioExterior(const TFiscXmlNode* serv) {
  namespace d = grupos_dps;
  auto& sv = NFSe.Servico;
  if (const TFiscXmlNode* c = Filho(serv, "comExt")) {
    // Kept alive across the whole loop, as LerGrupo does around its single read. All eight tables
    // are tried whatever the technical-note level, and they all fill the same comExt.
    const dfe::grupo::TNumerosLivres livres;
    for (auto t : {std::span<const dfe::grupo::TCampo>(d::kComExtInicio), std::span<const dfe::grupo::TCampo>(d::kComExtValor),
                   std::span<const dfe::grupo::TCampo>(d::kComExtFaturaNT), std::span<const dfe::grupo::TCampo>(d::kComExtMecanismos),
                   std::span<const dfe::grupo::TCampo>(d::kComExtDeclaracoes),
                   std::span<const dfe::grupo::TCampo>(d::kComExtDeclaracoesNT), std::span<const dfe::grupo::TCampo>(d::kComExtMdic),
                   std::span<const dfe::grupo::TCampo>(d::kComExtCambioNT)})
      dfe::grupo::LerCampos(c, t, &sv.comExt);
  }
}

void TNFSeR_PadraoNacional::LerLocacaoSubLocacao(const TFiscXmlNode* serv) {
  if (const TFiscXmlNode* l = Filho(serv, "lsadppu")) LerGrupo(l, grupos_dps::kLocacao, NFSe.Servico.Locacao);
}

void TNFSeR_PadraoNacional::LerObra(const TFiscXmlNode* serv) {
  if (const TFiscXmlNode* o = Filho(serv, "obra")) {
    auto& c = NFSe.ConstrucaoCivil;
    c.CodigoObra = Texto(o, "cObra");
    // Read although the layout's reading leaves it: a work named by its CIB
    // alone would otherwise lose its whole group when the DPS is written again.
    c.Cib = Texto(o, "cCIB");
    c.inscImobFisc = Texto(o, "inscImobFisc");
    LerEnderecoObra(o);
  }
}

void TNFSeR_PadraoNacional::LerAtividadeEvento(const TFiscXmlNode* serv) {
  if (const TFiscXmlNode* a = Filho(serv, "atvEvento")) {
    auto& e = NFSe.Servico.Evento;
    // Layout 1.00 names them "desc" and "id".
    e.xNome = Filho(a, "xNome") ? Texto(a, "xNome") : Texto(a, "desc");
    e.dtIni = ValorDataHora(a, "dtIni");
    e.dtFim = ValorDataHora(a, "dtFim");
    e.cMun = static_cast<int>(ValorInteiro(a, "cMun"));
    // The presence of the element decides, not its content: an empty idAtvEvt does not fall back
    // to "id". The name above follows the same rule.
    e.idAtvEvt = Filho(a, "idAtvEvt") ? Texto(a, "idAtvEvt") : Texto(a, "id");
    LerEnderecoEvento(a);
  }
}

void TNFSeR_PadraoNacional::LerExploracaoRodoviaria(const TFiscXmlNode* serv) {
  if (const TFiscXmlNode* r = Filho(serv, "explRod")) LerGrupo(r, grupos_dps::kExplRod, NFSe.Servico.ExplRod);
}

void TNFSeR_PadraoNacional::LerInformacoesComplementares(const TFiscXmlNode* serv) {
  if (const TFiscXmlNode* i = Filho(serv, "infoCompl")) {
    auto& ic = NFSe.Servico.infoCompl;
    ic.idDocTec = Texto(i, "idDocTec");
    ic.docRef = Texto(i, "docRef");
    ic.xPed = Texto(i, "xPed");
    LerItemPedido(Filho(i, "gItemPed"));
    ic.xInfComp = texto::Substituir(Texto(i, "xInfComp"), FpAOwner.ConfigGeral().QuebradeLinha, "\r\n");
    // Appended so that the authority's text and the replaced key stay. The line break is added
    // even when xInfComp is empty.
    NFSe.OutrasInformacoes += "\r\n" + ic.xInfComp;
  }
}

void TNFSeR_PadraoNacional::LerItemPedido(const TFiscXmlNode* gItemPed) {
  if (!gItemPed) return;
  // xItemPed may repeat, so the children are walked and each match becomes its own list entry with
  // its text trimmed.
  for (auto* x : gItemPed->Childrens())
    if (x->NodeType() == dfe::ntElement && x->LocalName() == "xItemPed")
      NFSe.Servico.infoCompl.gItemPed.New().xItemPed = dfe::texto::TrimFisc(x->Content());
}

// P is a party record with RazaoSocial and Contato. The identification is a separate argument
// because the records name it differently, IdentificacaoTomador in the customer and Identificacao
// in the others. The address is left to the caller.
template <class P>
void TNFSeR_PadraoNacional::LerPessoa(const TFiscXmlNode* f, TIdentificacao& id, P& p) {
  if (!f) return;
  LerDocumento(f, id);
  p.RazaoSocial = Texto(f, "xNome");
  p.Contato.Telefone = Texto(f, "fone");
  p.Contato.Email = Texto(f, "email");
}

namespace {

// The entries of a documentos list under the group, in document order.
std::vector<const TFiscXmlNode*> Documentos(const TFiscXmlNode* grupo, const char* nome) {
  // Stays empty when the list is absent, so the callers' loops do nothing. The pointers refer to
  // nodes of the parsed document and must not outlive it.
  std::vector<const TFiscXmlNode*> v;
  if (const TFiscXmlNode* d = Filho(grupo, "documentos"))
    for (auto* c : d->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) v.push_back(c);
  return v;
}

}  // namespace

// Takes the authority's calculated deduction when the DPS gave no value. With pDR 10, no vDR and
// vCalcDR 100, ValorDeducoes becomes 100. It relies on LerValoresNfse having run before the DPS is
// read.
void TNFSeR_PadraoNacional::DeducaoCalculada() {
  auto& val = NFSe.Servico.Valores;
  if (val.ValorDeducoes == 0 && NFSe.infNFSe.valores.vCalcDR > 0) val.ValorDeducoes = NFSe.infNFSe.valores.vCalcDR;
}

void TNFSeR_PadraoNacional::LerDeducaoReducao(const TFiscXmlNode* valores) {
  const TFiscXmlNode* d = Filho(valores, "vDedRed");
  if (!d) return;
  auto& val = NFSe.Servico.Valores;
  val.AliquotaDeducoes = ValorDecimal(d, "pDR");
  val.ValorDeducoes = ValorDecimal(d, "vDR");
  DeducaoCalculada();
  LerDocumentosDeducao(d);
}

void TNFSeR_PadraoNacional::LerDocumentosDeducao(const TFiscXmlNode* vDedRed) {
  auto& lista = NFSe.Servico.Valores.DocDeducao;
  for (const TFiscXmlNode* e : Documentos(vDedRed, "docDedRed")) {
    auto& doc = lista.New();
    doc.chNFSe = Texto(e, "chNFSe");
    doc.chNFe = Texto(e, "chNFe");
    if (const TFiscXmlNode* m = Filho(e, "NFSeMun")) {
      doc.NFSeMun.cMunNFSeMun = Texto(m, "cMunNFSeMun");
      doc.NFSeMun.nNFSeMun = Texto(m, "nNFSeMun");
      doc.NFSeMun.cVerifNFSeMun = Texto(m, "cVerifNFSeMun");
    }
    if (const TFiscXmlNode* m = Filho(e, "NFNFS")) {
      doc.NFNFS.nNFS = Texto(m, "nNFS");
      doc.NFNFS.modNFS = Texto(m, "modNFS");
      doc.NFNFS.serieNFS = Texto(m, "serieNFS");
    }
    doc.nDocFisc = Texto(e, "nDocFisc");
    doc.nDoc = Texto(e, "nDoc");
    bool ok = false;
    doc.tpDedRed = FpAOwner.StrTotpDedRed(ok, Texto(e, "tpDedRed"));
    doc.xDescOutDed = Texto(e, "xDescOutDed");
    doc.dtEmiDoc = ValorDataHora(e, "dtEmiDoc");
    doc.vDedutivelRedutivel = ValorDecimal(e, "vDedutivelRedutivel");
    doc.vDeducaoReducao = ValorDecimal(e, "vDeducaoReducao");
    // New put this document at the end of the list, so Count() - 1 is its own index. The
    // supplier's methods use that index to reach the record again.
    LerFornecedorDeducao(Filho(e, "fornec"), lista.Count() - 1);
  }
}

void TNFSeR_PadraoNacional::LerFornecedorDeducao(const TFiscXmlNode* fornec, int indice) {
  if (!fornec) return;
  auto& f = NFSe.Servico.Valores.DocDeducao[indice].fornec;
  LerPessoa(fornec, f.Identificacao, f);
  LerEnderecoFornecedor(fornec, indice);
}

void TNFSeR_PadraoNacional::LerEnderecoFornecedor(const TFiscXmlNode* fornec, int indice) {
  LerEndereco(Filho(fornec, "end"), NFSe.Servico.Valores.DocDeducao[indice].fornec.Endereco, false);
}

void TNFSeR_PadraoNacional::LerAjusteBC(const TFiscXmlNode* valores) {
  const TFiscXmlNode* a = Filho(valores, "vAjusteBC");
  if (!a) return;
  auto& val = NFSe.Servico.Valores;
  val.pAjusteBCISSQN = ValorDecimal(a, "pAjusteBCISSQN");
  val.vAjusteBCISSQN = ValorDecimal(a, "vAjusteBCISSQN");
  val.vAjusteBCIBSCBSComExt = ValorDecimal(a, "vAjusteBCIBSCBSComExt");
  // Looks only at the authority's calculated value. The adjustment read here becomes a deduction
  // later, in DerivarValoresLidos, and only if vCalcDR is still zero.
  DeducaoCalculada();
  LerDocumentosAjusteBC(a);
}

void TNFSeR_PadraoNacional::LerDocumentosAjusteBC(const TFiscXmlNode* vAjusteBC) {
  for (const TFiscXmlNode* e : Documentos(vAjusteBC, "docAjusteBC")) {
    auto& doc = NFSe.Servico.Valores.docAjusteBC.New();
    // A document without a known kind stops the reading.
    doc.tpAjusteBC = StrTotpAjusteBC(Texto(e, "tpAjusteBC"));
    doc.xTpAjusteBC = Texto(e, "xTpAjusteBC");
    doc.vTotDoc = ValorDecimal(e, "vTotDoc");
    doc.vAjusteAplic = ValorDecimal(e, "vAjusteAplic");
    doc.dtEmiDoc = ValorDataHora(e, "dtEmiDoc");
    doc.dtCompDoc = ValorDataHora(e, "dtCompDoc");
    LerXMLdFeNacional(Filho(e, "dFeNacional"), doc.dFeNacional);
    LerXMLdocFiscalOutro(Filho(e, "docFiscalOutro"), doc.docFiscalOutro);
    LerXMLdocOutro(Filho(e, "docOutro"), doc.docOutro);
    LerInfoPessoa(Filho(e, "fornec"), doc.fornec);
  }
}

// Returns on a null node, so LerDocumentosAjusteBC can hand over the result of Filho without
// testing it.
void TNFSeR_PadraoNacional::LerInfoPessoa(const TFiscXmlNode* fornec, TInfoPessoa& pessoa) {
  if (!fornec) return;
  LerPessoa(fornec, pessoa.Identificacao, pessoa);
  LerEnderecoPessoa(fornec, pessoa);
}

void TNFSeR_PadraoNacional::LerEnderecoPessoa(const TFiscXmlNode* fornec, TInfoPessoa& pessoa) {
  LerEndereco(Filho(fornec, "end"), pessoa.Endereco, false);
}

}  // namespace quinvo::nfse
