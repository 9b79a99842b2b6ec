/*
 * Fills one shared NFSe note from the XML of the ABRASF 1.0x layout or from the sections of an INI
 * text. LerXml picks the NFS-e or the RPS path, clears the note and hands the root down, and each
 * group reader then takes its parent element and looks up its own child. Readers such as
 * LerServico and LerTomador return early when their element is absent, so the cleared defaults
 * stand. Order matters in places: retentions are summed before the net value, the identification
 * block comes before the groups beside it, and cancellation before substitution. The INI overrides
 * at the end are steps of the base class's import and write to the same note without clearing it.
 */
#include "nfse/abrasf/reader_abrasf1.h"

#include "nfse/abrasf/national_groups.h"
#include "nfse/model/code_tables.h"

#include <cstdio>

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"

namespace quinvo::nfse {

using dfe::TFiscXmlNode;
namespace texto = dfe::texto;

namespace {

// The first child of the given names that exists, or null.
const TFiscXmlNode* FilhoDe(const TFiscXmlNode* n, std::initializer_list<std::string_view> nomes) {
  // The order of the names is the priority, not the order in the document: with InfNfse and
  // IdentificacaoNfse given, InfNfse wins even when it stands second in the XML.
  for (auto nome : nomes)
    if (const TFiscXmlNode* c = Filho(n, nome)) return c;
  return nullptr;
}

// The text of the first of the given children that is not empty.
std::string TextoDe(const TFiscXmlNode* n, std::initializer_list<std::string_view> nomes) {
  // Unlike FilhoDe, an element that is present but empty does not end the search: an empty Cpf
  // followed by a filled Cnpj gives the Cnpj.
  for (auto nome : nomes) {
    std::string t = Texto(n, nome);
    if (!t.empty()) return t;
  }
  return {};
}

double Dec(const TFiscXmlNode* n, std::string_view nome) { return TextoParaNumero(Texto(n, nome)); }

// For text that was escaped twice: one level is still there after parsing, so "Silva &amp; Filhos"
// becomes "Silva & Filhos".
std::string SemEntidades(std::string s) { return texto::Substituir(s, "&amp;", "&"); }

}  // namespace

TDateTime LerDataHoraDe(const TFiscXmlNode* n, std::string_view nome) { return LerTextoDataHora(Texto(n, nome)); }

// The length alone tells the two documents apart, counted in characters after trimming, so the
// text is expected to hold digits without punctuation. An empty text stays empty, which LerInfNfse
// relies on when it tests whether a provider was found.
std::string TNFSeR_ABRASFv1::AjustarCpfCnpj(std::string doc) {
  doc = texto::TrimFisc(doc);
  if (doc.size() <= 11) return doc;
  if (doc.size() >= 14) return doc.substr(0, 14);
  // Only 12 or 13 characters reach this line, so the unsigned subtraction gives 2 or 1 and cannot
  // wrap. "345678000195" has 12 characters and becomes "00345678000195".
  return std::string(14 - doc.size(), '0') + doc;
}

// The result is taken whatever ok says, so an absent or unknown flag does not stop the reading.
TnfseSimNao TNFSeR_ABRASFv1::SimNao(No n, std::string_view nome) {
  bool ok = false;
  return FpAOwner.StrToSimNao(ok, Texto(n, nome));
}

// There is no ok flag here: an unknown code raises and ends the reading, with the note filled only
// up to that point.
TnfseNaturezaOperacao TNFSeR_ABRASFv1::Natureza(No n, std::string_view nome) {
  // The empty text is the "no nature" value; other codes must be known.
  return StrToNaturezaOperacao(Texto(n, nome));
}

// The name is replaced on every call by what the table gives for the code. The state is always
// looked up, because the table call returns both, but is handed over only when uf is not null.
void TNFSeR_ABRASFv1::NomeMunicipio(const std::string& codigo, std::string& nome, std::string* uf) {
  std::string estado;
  nome = ObterNomeMunicipio(NumeroDoTexto(codigo), estado);
  if (uf) *uf = estado;
}

// ---- documents ----------------------------------------------------------------

bool TNFSeR_ABRASFv1::LerXml() {
  // The kind of document is decided from the text itself, before it is parsed, and then chooses
  // the path below.
  IniciarLeitura();
  CarregarParamsTab();
  tpXML = DefinirTipoXml(Arquivo) ? txmlNFSe : txmlRPS;
  No raiz = CarregarRaiz();
  // Cleared only after the root is there: a document without one raises in CarregarRaiz and leaves
  // the previous note untouched.
  NFSe.Clear();
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // Done once for both paths, after they have filled Discriminacao, so it also runs when a
  // municipal reader overrides LerServico.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

// Takes three shapes of root. With a tcCompNfse wrapper, base is that wrapper; with a plain
// CompNfse, base is the root; with a bare Nfse root no child Nfse is found, and the root itself is
// read as the note. The cancellation and substitution groups are looked up in base, beside the
// Nfse.
bool TNFSeR_ABRASFv1::LerXmlNfse(No raiz) {
  No base = Filho(raiz, "tcCompNfse");
  if (!base) base = raiz;
  No nfse = Filho(base, "Nfse");
  LerInfNfse(nfse ? nfse : raiz);
  // Substitution is decided after cancellation: a note with both ends
  // substituted.
  LerNfseCancelamento(base);
  LerNfseSubstituicao(base);
  // Last, since the link may depend on fields of the note that were read above, such as the
  // verification code.
  LerCampoLink();
  return true;
}

bool TNFSeR_ABRASFv1::LerXmlRps(No raiz) {
  No inf = Filho(raiz, "InfRps");
  // A document without InfRps still counts as read: the result is true and the note stays as Clear
  // left it.
  if (!inf) return true;
  LerIdentificacaoRps(inf);
  NFSe.DataEmissao = LerDataEmissao(inf);
  LerRegimes(inf);
  bool ok = false;
  NFSe.StatusRps = FpAOwner.StrToStatusRPS(ok, Texto(inf, "Status"));
  LerRpsSubstituido(inf);
  LerServico(inf);
  LerPrestador(inf);
  LerTomador(inf);
  LerIntermediarioServico(inf);
  LerConstrucaoCivil(inf);
  LerEvento(inf);
  LerCondicaoPagamento(inf);
  LerDestinatario(inf);
  LerRpsReservado(inf);
  if (LayoutFortaleza) LerIbsCbsFortaleza(Filho(inf, "IbsCbs"));
  return true;
}

// ---- dates ------------------------------------------------------------------

TDateTime TNFSeR_ABRASFv1::LerDataHoraCancelamento(No n) {
  // The first name that gives a date above zero wins, so an element without a usable date passes
  // the search on to the next spelling. A zero date as the result means that none was found, and
  // LerConfirmacao tests for exactly that.
  for (const char* nome : {"DataHoraCancelamento", "DataHora", "Datahora"}) {
    const TDateTime d = LerDataHoraDe(n, nome);
    if (d > TDateTime{}) return d;
  }
  return {};
}
TDateTime TNFSeR_ABRASFv1::LerDataHora(No n) { return LerDataHoraDe(n, "DataHora"); }
TDateTime TNFSeR_ABRASFv1::LerDataEmissao(No n) { return LerDataHoraDe(n, "DataEmissao"); }
TDateTime TNFSeR_ABRASFv1::LerDataEmissaoRps(No n) { return LerDataHoraDe(n, "DataEmissaoRps"); }
TDateTime TNFSeR_ABRASFv1::LerCompetencia(No n) { return LerDataHoraDe(n, "Competencia"); }

// ---- the NFS-e --------------------------------------------------------------

void TNFSeR_ABRASFv1::LerInfNfse(No n) {
  if (No inf = FilhoDe(n, {"InfNfse", "IdentificacaoNfse"})) {
    // The name of the identifier attribute is part of the provider's configuration. Without a
    // configured name no attribute is looked up and both ID fields become empty.
    const std::string& id = FpAOwner.ConfigGeral().Identificador;
    NFSe.InfID.ID = id.empty() ? std::string() : texto::TrimFisc(Atributo(inf, id));
    NFSe.infNFSe.ID = NFSe.InfID.ID;
    NFSe.Numero = Texto(inf, "Numero");
    NFSe.Link = SemEntidades(TextoDe(inf, {"LinkVisualizacaoNfse", "LinkPdf"}));
    NFSe.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    NFSe.DataEmissao = LerDataEmissao(inf);
    NFSe.NfseSubstituida = Texto(inf, "NfseSubstituida");
    LerIdentificacaoRps(inf);
    // First pass, on the identification block. Whether a second pass is needed is judged by the
    // provider's CPF or CNPJ, which stays empty when the block does not hold the groups.
    LerGruposNfse(inf);
  }
  // Some municipalities put the groups beside the identification block:
  // they are read (all of them again) from the enclosing element.
  if (NFSe.Prestador.IdentificacaoPrestador.CpfCnpj.empty()) LerGruposNfse(n);
}

// n is the identification block on the first pass and the enclosing element on the second. Plain
// fields such as Competencia are assigned unconditionally, so a second pass replaces them, while a
// group that n does not hold keeps what was read before.
void TNFSeR_ABRASFv1::LerGruposNfse(No n) {
  NFSe.DataEmissaoRps = LerDataEmissaoRps(n);
  LerRegimes(n);
  NFSe.Competencia = LerCompetencia(n);
  NFSe.NfseSubstituida = Texto(n, "NfseSubstituida");
  NFSe.OutrasInformacoes = ComQuebras(Texto(n, "OutrasInformacoes"));
  LerServico(n);
  NFSe.ValorCredito = Dec(n, "ValorCredito");
  LerPrestadorServico(n);
  LerTomador(n);
  LerIntermediarioServico(n);
  LerOrgaoGerador(n);
  LerConstrucaoCivil(n);
}

// The nature is read first and may raise, in which case the regime and the two flags are not
// reached.
void TNFSeR_ABRASFv1::LerRegimes(No n) {
  NFSe.NaturezaOperacao = Natureza(n, "NaturezaOperacao");
  bool ok = false;
  NFSe.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(n, "RegimeEspecialTributacao"));
  NFSe.OptanteSimplesNacional = SimNao(n, "OptanteSimplesNacional");
  NFSe.IncentivadorCultural = SimNao(n, "IncentivadorCultural");
}

void TNFSeR_ABRASFv1::LerIdentificacaoRps(No n) { LerIdRps(Filho(n, "IdentificacaoRps"), NFSe.IdentificacaoRps); }

void TNFSeR_ABRASFv1::LerRpsSubstituido(No n) { LerIdRps(Filho(n, "RpsSubstituido"), NFSe.RpsSubstituido); }

// id is null when the document has no such group; the target then keeps its content instead of
// being emptied field by field.
void TNFSeR_ABRASFv1::LerIdRps(No id, TIdentificacaoRps& rps) {
  if (!id) return;
  bool ok = false;
  rps.Numero = Texto(id, "Numero");
  rps.Serie = Texto(id, "Serie");
  rps.Tipo = FpAOwner.StrToTipoRPS(ok, Texto(id, "Tipo"));
}

// ---- the service ------------------------------------------------------------

void TNFSeR_ABRASFv1::LerServico(No n) {
  No s = Filho(n, "Servico");
  if (!s) return;
  auto& sv = NFSe.Servico;
  LerValores(s);
  // Normalized before the next line, because the description is looked up by the normalized code.
  sv.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
  sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
  sv.CodigoCnae = Texto(s, "CodigoCnae");
  sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
  sv.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
  sv.CodigoMunicipio = TextoDe(s, {"CodigoMunicipio", "MunicipioPrestacaoServico"});
  // The municipality of incidence is not read from an element of its own: it is the number of the
  // code where the service was rendered.
  sv.MunicipioIncidencia = static_cast<int>(NumeroDoTexto(sv.CodigoMunicipio));
  sv.MunicipioPrestacaoServico.clear();
  sv.xMunicipioIncidencia.clear();
  // Without a code both names stay empty; joining them regardless would leave a lone "/". The code
  // 3106200 gives "Belo Horizonte/MG" in both fields.
  if (sv.MunicipioIncidencia > 0) {
    std::string uf;
    const std::string nome = ObterNomeMunicipio(sv.MunicipioIncidencia, uf);
    sv.MunicipioPrestacaoServico = sv.xMunicipioIncidencia = nome + "/" + uf;
  }
  NFSe.InformacoesComplementares = ComQuebras(Texto(s, "InformacoesComplementares"));
  // The codes stay at their cleared values for layouts that do not write them. The same flag opens
  // the PIS/COFINS details in LerValores.
  if (LerCodigosEPisCofins) {
    sv.CodigoServicoNacional = Texto(s, "CodigoServicoNacional");
    sv.CodigoNBS = Texto(s, "CodigoNbs");
  }
  LerItensServico(s);
  if (LayoutFortaleza) LerServicoFortaleza(s);
  if (GruposNacionais) {
    sv.CodigoNBS = Texto(s, "CodigoNbs");
    LerComExt(s, sv.comExt);
  }
}

// n must not be null; LerServico has already checked it. Each ItensServico child appends one item.
void TNFSeR_ABRASFv1::LerItensServico(No n) {
  for (auto* c : n->Childrens()) {
    // The children include nodes that are not elements, such as the white space between tags, so
    // the node type is tested before the name.
    if (c->NodeType() != dfe::ntElement || c->LocalName() != "ItensServico") continue;
    auto& it = NFSe.Servico.ItemServico.New();
    it.Descricao = Texto(c, "Descricao");
    it.Quantidade = Dec(c, "Quantidade");
    it.ValorUnitario = Dec(c, "ValorUnitario");
  }
}

// Reads the amounts as the document gives them, then derives the retentions, the net value and the
// total from them. The derived part has to stay below the readings, since it uses nearly all of
// them.
void TNFSeR_ABRASFv1::LerValores(No n) {
  No v = Filho(n, "Valores");
  if (!v) return;
  auto& val = NFSe.Servico.Valores;
  bool ok = false;
  val.ValorServicos = Dec(v, "ValorServicos");
  val.ValorDeducoes = Dec(v, "ValorDeducoes");
  val.ValorPis = Dec(v, "ValorPis");
  val.ValorCofins = Dec(v, "ValorCofins");
  val.ValorInss = Dec(v, "ValorInss");
  val.ValorIr = Dec(v, "ValorIr");
  val.ValorCsll = Dec(v, "ValorCsll");
  val.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(v, "IssRetido"));
  val.ValorIss = Dec(v, "ValorIss");
  val.OutrasRetencoes = Dec(v, "OutrasRetencoes");
  val.BaseCalculo = Dec(v, "BaseCalculo");
  val.Aliquota = NormatizarAliquota(Dec(v, "Aliquota"));
  val.ValorIssRetido = Dec(v, "ValorIssRetido");
  val.DescontoCondicionado = Dec(v, "DescontoCondicionado");
  val.DescontoIncondicionado = Dec(v, "DescontoIncondicionado");
  if (LerCodigosEPisCofins) {
    auto& f = val.tribFed;
    f.tpRetPisCofins = StrTotpRetPisCofins(ok, Texto(v, "TpRetPisCofins"));
    f.CST = StrToCST(ok, Texto(v, "PisCofinsCst"));
    f.vBCPisCofins = Dec(v, "BcPisCofins");
    f.pAliqPis = Dec(v, "AliquotaPis");
    f.pAliqCofins = Dec(v, "AliquotaCofins");
  }

  // With PIS 6.50, COFINS 30, INSS 0, IR 15 and CSLL 10 the federal retentions are 61.50.
  val.RetencoesFederais = val.ValorPis + val.ValorCofins + val.ValorInss + val.ValorIr + val.ValorCsll;
  // An amount given by the document stands. Only when it is zero is it derived: the whole ISS if
  // the code says withheld, otherwise nothing. Continuing the example with services of 1000 and a
  // withheld ISS of 50, the net value below is 1000 - 61.50 - 50 = 888.50.
  if (val.ValorIssRetido == 0) val.ValorIssRetido = val.IssRetido == stRetencao ? val.ValorIss : 0;
  // The net value follows from the document's values, whatever it said.
  val.ValorLiquidoNfse = val.ValorServicos - val.RetencoesFederais - val.OutrasRetencoes - val.ValorIssRetido -
                         val.DescontoIncondicionado - val.DescontoCondicionado;
  // The total of the note takes off the discounts only, not the taxes, so it remains 1000 in that
  // example.
  val.ValorTotalNotaFiscal = val.ValorServicos - val.DescontoCondicionado - val.DescontoIncondicionado;
  NFSe.TipoRecolhimento = FpAOwner.SituacaoTributariaDescricao(val.IssRetido);
  if (GruposNacionais) {
    // The percentages of the totals (the federal group is not read back).
    LerTribNacional(v, val, false);
    // One group of the document feeds two places in the model: the declared IBS/CBS data and the
    // part that belongs to the issued NFS-e.
    if (No g = Filho(v, "IBSCBS")) {
      LerXMLIBSCBS(g, NFSe.IBSCBS);
      LerXMLIBSCBSNfse(g, NFSe.infNFSe.IBSCBS);
    }
  }
}

// ---- the parties ------------------------------------------------------------

void TNFSeR_ABRASFv1::LerPrestadorServico(No n) {
  No p = Filho(n, "PrestadorServico");
  if (!p) return;
  LerIdentificacaoPrestador(p);
  NFSe.Prestador.RazaoSocial = SemEntidades(Texto(p, "RazaoSocial"));
  NFSe.Prestador.NomeFantasia = Texto(p, "NomeFantasia");
  LerEnderecoPrestador(p, "Endereco");
  LerContatoPrestador(p);
}

void TNFSeR_ABRASFv1::LerPrestador(No n) {
  if (No p = Filho(n, "Prestador")) LerIdentificacaoPrestador(p);
}

void TNFSeR_ABRASFv1::LerIdentificacaoPrestador(No n) {
  No id = Filho(n, "IdentificacaoPrestador");
  // A provider without the inner group carries its documents directly, so the element itself
  // serves as the identification.
  if (!id) id = n;
  auto& ip = NFSe.Prestador.IdentificacaoPrestador;
  // A direct Cnpj has priority; the CpfCnpj group is opened only when that is empty, and inside it
  // Cpf is tried before Cnpj.
  ip.CpfCnpj = Texto(id, "Cnpj");
  if (ip.CpfCnpj.empty())
    if (No c = Filho(id, "CpfCnpj")) ip.CpfCnpj = TextoDe(c, {"Cpf", "Cnpj"});
  ip.CpfCnpj = AjustarCpfCnpj(ip.CpfCnpj);
  ip.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
}

// Both parties share this reading. With pais false the country code is not touched, so for the
// customer LerTomador can set it only from EnderecoExterior.
void TNFSeR_ABRASFv1::LerEndereco(No e, TEndereco& en, bool pais) {
  en.Endereco = TextoDe(e, {"Endereco", "EnderecoDescricao"});
  en.Numero = Texto(e, "Numero");
  en.Complemento = Texto(e, "Complemento");
  en.Bairro = Texto(e, "Bairro");
  en.CodigoMunicipio = TextoDe(e, {"CodigoMunicipio", "Cidade"});
  en.UF = TextoDe(e, {"Uf", "Estado"});
  std::string uf;
  // The name of the municipality comes from the table by its code. The state found with it is only
  // a fallback: one written in the document is kept.
  NomeMunicipio(en.CodigoMunicipio, en.xMunicipio, &uf);
  if (en.UF.empty()) en.UF = uf;
  if (pais) en.CodigoPais = static_cast<int>(NumeroDoTexto(texto::SomenteNumeros(Texto(e, "CodigoPais"))));
  en.CEP = Texto(e, "Cep");
}

void TNFSeR_ABRASFv1::LerEnderecoPrestador(No n, std::string_view nome) {
  if (No e = Filho(n, nome)) LerEndereco(e, NFSe.Prestador.Endereco, true);
}

void TNFSeR_ABRASFv1::LerContatoPrestador(No n) { LerContato(n, NFSe.Prestador.Contato); }

void TNFSeR_ABRASFv1::LerTomador(No n) {
  No t = FilhoDe(n, {"TomadorServico", "Tomador"});
  if (!t) return;
  LerIdentificacaoTomador(t);
  NFSe.Tomador.RazaoSocial = SemEntidades(Texto(t, "RazaoSocial"));
  LerEnderecoTomador(t);
  LerContatoTomador(t);
  // Read after the home address so that the address abroad replaces it. Number, complement and
  // district are not assigned here.
  if (No x = GruposNacionais ? Filho(t, "EnderecoExterior") : nullptr) {
    auto& e = NFSe.Tomador.Endereco;
    const std::string pais = Texto(x, "CodigoPais");
    // The group carries the numeric ISO code, which is converted to the model's country code; an
    // empty one becomes 0 without a lookup.
    e.CodigoPais = pais.empty() ? 0 : ISONumericoToCodigoPais(static_cast<int>(NumeroDoTexto(pais)));
    e.Endereco = Texto(x, "EnderecoCompletoExterior");
    e.CEP = Texto(x, "cEndPost");
    e.xMunicipio = Texto(x, "xCidade");
    e.UF = Texto(x, "xEstProvReg");
  }
}

void TNFSeR_ABRASFv1::LerIdentificacaoTomador(No n) {
  No id = Filho(n, "IdentificacaoTomador");
  if (!id) return;
  auto& it = NFSe.Tomador.IdentificacaoTomador;
  if (No c = Filho(id, "CpfCnpj")) it.CpfCnpj = TextoDe(c, {"Cpf", "Cnpj"});
  it.CpfCnpj = AjustarCpfCnpj(it.CpfCnpj);
  it.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  it.InscricaoEstadual = Texto(id, "InscricaoEstadual");
}

void TNFSeR_ABRASFv1::LerEnderecoTomador(No n) {
  if (No e = Filho(n, "Endereco")) LerEndereco(e, NFSe.Tomador.Endereco, false);
}

void TNFSeR_ABRASFv1::LerContatoTomador(No n) { LerContato(n, NFSe.Tomador.Contato); }

void TNFSeR_ABRASFv1::LerIntermediarioServico(No n) {
  No i = Filho(n, "IntermediarioServico");
  if (!i) return;
  auto& in = NFSe.Intermediario;
  in.RazaoSocial = Texto(i, "RazaoSocial");
  // The document number stands directly under the group here, with no identification element in
  // between as the customer has.
  if (No c = Filho(i, "CpfCnpj")) in.Identificacao.CpfCnpj = TextoDe(c, {"Cpf", "Cnpj"});
  in.Identificacao.CpfCnpj = AjustarCpfCnpj(in.Identificacao.CpfCnpj);
  in.Identificacao.InscricaoMunicipal = Texto(i, "InscricaoMunicipal");
}

void TNFSeR_ABRASFv1::LerConstrucaoCivil(No n) {
  if (No c = Filho(n, "ConstrucaoCivil")) {
    NFSe.ConstrucaoCivil.CodigoObra = Texto(c, "CodigoObra");
    NFSe.ConstrucaoCivil.Art = Texto(c, "Art");
    // The site's address is copied as written: unlike LerEndereco, no municipality name is looked
    // up and no state is filled in.
    if (No e = LayoutFortaleza ? Filho(c, "Endereco") : nullptr) {
      auto& a = NFSe.ConstrucaoCivil.Endereco;
      a.Endereco = Texto(e, "Endereco");
      a.Numero = Texto(e, "Numero");
      a.Complemento = Texto(e, "Complemento");
      a.Bairro = Texto(e, "Bairro");
      a.CodigoMunicipio = Texto(e, "CodigoMunicipio");
      a.UF = Texto(e, "Uf");
      a.CEP = Texto(e, "Cep");
    }
  }
}

void TNFSeR_ABRASFv1::LerOrgaoGerador(No n) {
  if (No o = Filho(n, "OrgaoGerador")) {
    NFSe.OrgaoGerador.CodigoMunicipio = Texto(o, "CodigoMunicipio");
    NFSe.OrgaoGerador.Uf = Texto(o, "Uf");
  }
}

// ---- cancellation and substitution -----------------------------------------------

void TNFSeR_ABRASFv1::LerNfseCancelamento(No n) {
  if (No c = FilhoDe(n, {"NfseCancelamento", "CancelamentoNfse"})) LerConfirmacao(c);
}

// A note counts as cancelled only when a date is found. The inner confirmation is asked first and
// the dates of the confirmation itself are the fallback; Sucesso is recorded but does not decide
// the status.
void TNFSeR_ABRASFv1::LerConfirmacao(No n) {
  No k = FilhoDe(n, {"Confirmacao", "ConfirmacaoCancelamento"});
  if (!k) return;
  auto& canc = NFSe.NfseCancelamento;
  if (No inf = Filho(Filho(k, "Pedido"), "InfPedidoCancelamento")) {
    if (No id = Filho(inf, "IdentificacaoNfse")) {
      auto& i = canc.Pedido.IdentificacaoNfse;
      i.Numero = Texto(id, "Numero");
      i.Cnpj = Texto(id, "Cnpj");
      i.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
      i.CodigoMunicipio = Texto(id, "CodigoMunicipio");
    }
    canc.Pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
  }
  // Starts from normal, so a confirmation without any date leaves the note in force.
  NFSe.SituacaoNfse = snNormal;
  if (No j = Filho(k, "InfConfirmacaoCancelamento")) {
    canc.Sucesso = dfe::SameTextFisc(Texto(j, "Sucesso"), "true");
    canc.DataHora = LerDataHora(j);
    if (canc.DataHora > TDateTime{}) NFSe.SituacaoNfse = snCancelado;
  }
  // Reached with a zero date when the inner group is missing or has no date; a date that was found
  // is not replaced.
  if (canc.DataHora == TDateTime{}) {
    canc.DataHora = LerDataHoraCancelamento(k);
    if (canc.DataHora > TDateTime{}) NFSe.SituacaoNfse = snCancelado;
  }
}

void TNFSeR_ABRASFv1::LerNfseSubstituicao(No n) {
  No s = Filho(Filho(n, "NfseSubstituicao"), "SubstituicaoNfse");
  if (!s) return;
  NFSe.NfseSubstituidora = Texto(s, "NfseSubstituidora");
  // An empty number leaves the status that the cancellation gave.
  if (!NFSe.NfseSubstituidora.empty()) NFSe.SituacaoNfse = snSubstituido;
}

}  // namespace quinvo::nfse

// ---- the INI text -------------------------------------------------------------

namespace quinvo::nfse {

namespace {

std::string Chave(const dfe::TMemIniFile& ini, std::string_view s, std::string_view k) {
  return ini.ReadString(s, k, "");
}

}  // namespace

// Runs after the sections that both layouts share. A municipal override of hooks 8 to 12 can count
// on the items being read already and on this layout's [Valores] keys not being read yet.
void TNFSeR_ABRASFv1::LerINIDemaisSecoes(const Ini& ini) {
  LerINIReservado5(ini);
  LerINIReservado6(ini);
  LerINIReservado7(ini);
  LerINIItens(ini);
  LerINIReservado8(ini);
  LerINIReservado9(ini);
  LerINIReservado10(ini);
  LerINIReservado11(ini);
  LerINIReservado12(ini);
  LerINIValores(ini);
  LerINIReservado13(ini);
  LerINICondicaoPagamento(ini);
  LerINIOrgaoGerador(ini);
  LerINIParcelas(ini);
}

// Calls only the opening part of the shared reading, not the base version of this method, so that
// the order below holds.
void TNFSeR_ABRASFv1::LerINIIdentificacaoRps(const Ini& ini) {
  const char* s = "IdentificacaoRps";
  bool ok = false;
  LerINIIdentificacaoRpsInicio(ini);
  // The nature comes first here: when its code raises, the status, the
  // competence and the texts are left as they were.
  NFSe.NaturezaOperacao = StrToNaturezaOperacao(Chave(ini, s, "NaturezaOperacao"));
  NFSe.StatusRps = FpAOwner.StrToStatusRPS(ok, Chave(ini, s, "Status"));
  NFSe.OutrasInformacoes = ComQuebras(Chave(ini, s, "OutrasInformacoes"));
  NFSe.TipoRecolhimento = Chave(ini, s, "TipoRecolhimento");
  NFSe.Competencia = IniDataHora(ini, s, "Competencia");
  NFSe.InformacoesComplementares = Chave(ini, s, "InformacoesComplementares");
}

void TNFSeR_ABRASFv1::LerINIPrestador(const Ini& ini) {
  TNFSeR_ABRASF::LerINIPrestador(ini);
  const char* s = "Prestador";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  // These two keys overwrite only when they have text, so an INI without them keeps what the note
  // already had.
  if (const std::string v = Chave(ini, s, "RegimeApuracaoSN"); !v.empty())
    NFSe.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, v);
  if (const std::string v = Chave(ini, s, "opSimpNac"); !v.empty()) NFSe.OptanteSN = StrToOptanteSN(ok, v);
}

// Without the section the service stays as it is. With it every field below is replaced, and a key
// that is missing empties its field. The item code is taken as written, without the normalization
// and the description lookup of the XML path.
void TNFSeR_ABRASFv1::LerINIServico(const Ini& ini) {
  const char* s = "Servico";
  if (!ini.SectionExists(s)) return;
  auto& sv = NFSe.Servico;
  sv.ItemListaServico = Chave(ini, s, "ItemListaServico");
  sv.xItemListaServico = Chave(ini, s, "xItemListaServico");
  sv.CodigoServicoNacional = Chave(ini, s, "cTribNac");
  sv.CodigoCnae = Chave(ini, s, "CodigoCnae");
  sv.CodigoTributacaoMunicipio = Chave(ini, s, "CodigoTributacaoMunicipio");
  // Stored with the provider's marker in place of line breaks, while the XML path stores real
  // ones.
  sv.Discriminacao = DobrarQuebras(Chave(ini, s, "Discriminacao"));
  sv.CodigoMunicipio = Chave(ini, s, "CodigoMunicipio");
  sv.CodigoNBS = Chave(ini, s, "CodigoNBS");
  sv.cClassTrib = Chave(ini, s, "cClassTrib");
  sv.INDOP = Chave(ini, s, "INDOP");
}

// The hooks get the number of the item rather than the item itself, so an override can find the
// INI section that belongs to it.
void TNFSeR_ABRASFv1::LerINIDepoisDoItem(const Ini& ini, TItemServicoCollectionItem&, int indice) {
  LerINIItemReservado1(ini, indice);
  LerINIItemReservado2(ini, indice);
}

std::span<const TNFSeR_ABRASF::TChaveValor> TNFSeR_ABRASFv1::ChavesValores() const {
  using V = TValores;
  // The array is static because the span returned only points at it; a local array would be gone
  // when the caller walks it. Each row ties an INI key to the member it fills, so a new key needs
  // just a new row.
  static constexpr TChaveValor kChaves[] = {
      {"ValorServicos", &V::ValorServicos},
      {"ValorDeducoes", &V::ValorDeducoes},
      {"ValorTotalRecebido", &V::ValorTotalRecebido},
      {"ValorPis", &V::ValorPis},
      {"ValorCofins", &V::ValorCofins},
      {"ValorInss", &V::ValorInss},
      {"ValorIr", &V::ValorIr},
      {"ValorCsll", &V::ValorCsll},
      {"ValorIss", &V::ValorIss},
      {"ValorIssRetido", &V::ValorIssRetido},
      {"OutrasRetencoes", &V::OutrasRetencoes},
      {"BaseCalculo", &V::BaseCalculo},
      {"Aliquota", &V::Aliquota},
      {"ValorLiquidoNfse", &V::ValorLiquidoNfse},
      {"DescontoIncondicionado", &V::DescontoIncondicionado},
      {"DescontoCondicionado", &V::DescontoCondicionado},
  };
  return kChaves;
}

}  // namespace quinvo::nfse
