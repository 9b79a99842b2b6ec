/*
 * Builds the XML of a DPS from the note model. GerarXml is the entry point: it loads the settings,
 * settles the technical-note version, refuses combinations that version has no place for, computes
 * the document id, and then GerarInfDPS appends the groups in layout order. Builders return a
 * node, or nullptr when the model holds nothing for the group, and the caller passes that result
 * straight to AppendChild. VersaoNFSe and FpVersaoNT steer the differences between layouts, so
 * both must be settled before a builder runs. Length and occurrence problems end as alerts, while
 * unsupported combinations raise.
 */
#include "nfse/national/dps_writer.h"

#include <cstdio>
#include <iterator>
#include <span>

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_group_table.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/code_tables.h"
#include "nfse/provider/xml_texto.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using namespace dfe;

namespace {

// Trimmed, left-padded with "0" to n; a longer text keeps its first n.
std::string Ajustar(const std::string& s, size_t n) {
  // Cutting before padding guarantees exactly n characters, which the fixed positions in the id
  // and the key depend on. With n = 5, "12" gives "00012" and "1234567" gives "12345", the tail
  // being dropped silently.
  return texto::PreencherEsquerda(texto::TrimFisc(s).substr(0, n), n, '0');
}

// GerarIdDPS and GerarChaveNFSe compare the length of this result with 11, so punctuation left in
// it would turn a CPF into the other document type.
std::string Documento(const std::string& cnpjCpf) {
  return texto::LetrasENumerosMaiusculas(cnpjCpf);
}

// The groups whose fields are plain values, each described once.
namespace g = dfe::grupo;
// The numbers in a row are the shortest length, the longest length and the least number of
// occurrences, so 0 marks an optional element and 1 a required one. Rows stand in the order the
// elements take in the XML.
constexpr g::TCampo kVServPrest[] = {
    g::Campo<&TValores::ValorRecebido>(tcDe2, "#1", "vReceb", 1, 15, 0, ""),
    g::Campo<&TValores::ValorServicos>(tcDe2, "#1", "vServ", 1, 15, 1, ""),
};
constexpr g::TCampo kDescontos[] = {
    g::Campo<&TValores::DescontoIncondicionado>(tcDe2, "#1", "vDescIncond", 1, 15, 0, ""),
    g::Campo<&TValores::DescontoCondicionado>(tcDe2, "#1", "vDescCond", 1, 15, 0, ""),
};

}  // namespace

// Groups shared with the DPS reader.
namespace grupos_dps {

// GerarPisCofins writes these rows for a CST other than 00, 08 and 09. The rates allow 5 digits
// with two decimals, enough for 100.00.
const g::TCampo kPisCofinsValores[] = {
    g::Campo<&TtribFed::vBCPisCofins>(tcDe2, "#1", "vBCPisCofins", 1, 15, 1, ""),
    g::Campo<&TtribFed::pAliqPis>(tcDe2, "#1", "pAliqPis", 1, 5, 1, ""),
    g::Campo<&TtribFed::pAliqCofins>(tcDe2, "#1", "pAliqCofins", 1, 5, 1, ""),
    g::Campo<&TtribFed::vPis>(tcDe2, "#1", "vPis", 1, 15, 0, ""),
    g::Campo<&TtribFed::vCofins>(tcDe2, "#1", "vCofins", 1, 15, 0, ""),
};
// Written straight under tribFed, after the piscofins group when there is one, so a note can carry
// withholdings without a CST.
const g::TCampo kRetencoes[] = {
    g::Campo<&TtribFed::vRetCP>(tcDe2, "#1", "vRetCP", 1, 15, 0, ""),
    g::Campo<&TtribFed::vRetIRRF>(tcDe2, "#1", "vRetIRRF", 1, 15, 0, ""),
    g::Campo<&TtribFed::vRetCSLL>(tcDe2, "#1", "vRetCSLL", 1, 15, 0, ""),
};
const g::TCampo kVTotTrib[] = {
    g::Campo<&TtotTrib::vTotTribFed>(tcDe2, "#1", "vTotTribFed", 1, 15, 1, ""),
    g::Campo<&TtotTrib::vTotTribEst>(tcDe2, "#1", "vTotTribEst", 1, 15, 1, ""),
    g::Campo<&TtotTrib::vTotTribMun>(tcDe2, "#1", "vTotTribMun", 1, 15, 1, ""),
};
// The counterpart of kVTotTrib in percentages. Its rows are required too, so one filled percentage
// brings the other two along, even at zero.
const g::TCampo kPTotTrib[] = {
    g::Campo<&TtotTrib::pTotTribFed>(tcDe2, "#1", "pTotTribFed", 1, 5, 1, ""),
    g::Campo<&TtotTrib::pTotTribEst>(tcDe2, "#1", "pTotTribEst", 1, 5, 1, ""),
    g::Campo<&TtotTrib::pTotTribMun>(tcDe2, "#1", "pTotTribMun", 1, 5, 1, ""),
};

// Indexed by the enum value of tpBM, so its order must follow the enum. Positions 1 and 2 both
// give "2", which means the code alone can't be turned back into a single enum value.
const char* const kTpBMLeiaute100[5] = {"3", "2", "2", "1", ""};
// Ties the table to the enum's last value, tbNenhum at position 4. It catches a value added before
// tbNenhum, but not two values that swap places.
static_assert(std::size(kTpBMLeiaute100) == tbNenhum + 1);

using C = TComExterior;
// The foreign-trade group is cut into several tables because the technical note replaces pieces in
// the middle of it. GerarComercioExterior joins the pieces in order, and what is shared stands
// here once.
const g::TCampo kComExtInicio[] = {
    g::CampoCodigo<&C::mdPrestacao, mdPrestacaoToStr, StrTomdPrestacao>(tcStr, "#1", "mdPrestacao", 1, 1, 1, ""),
    g::CampoCodigo<&C::vincPrest, vincPrestToStr, StrTovincPrest>(tcStr, "#1", "vincPrest", 1, 1, 1, ""),
    g::Campo<&C::tpMoeda>(tcInt, "#1", "tpMoeda", 3, 3, 1, ""),
};
// Takes the place of kComExtValor under the technical note: the invoice's number and value, both
// optional, instead of the required vServMoeda.
const g::TCampo kComExtFaturaNT[] = {
    g::Campo<&C::nFatura>(tcStr, "#1", "nFatura", 1, 20, 0, ""),
    g::Campo<&C::vFatura>(tcDe2, "#1", "vFatura", 1, 15, 0, ""),
};
const g::TCampo kComExtValor[] = {
    g::Campo<&C::vServMoeda>(tcDe2, "#1", "vServMoeda", 1, 15, 1, ""),
};
const g::TCampo kComExtMecanismos[] = {
    g::CampoCodigo<&C::mecAFComexP, mecAFComexPToStr, StrTomecAFComexP>(tcStr, "#1", "mecAFComexP", 2, 2, 1, ""),
    g::CampoCodigo<&C::mecAFComexT, mecAFComexTToStr, StrTomecAFComexT>(tcStr, "#1", "mecAFComexT", 2, 2, 1, ""),
    g::CampoCodigo<&C::movTempBens, MovTempBensToStr, StrToMovTempBens>(tcStr, "#1", "movTempBens", 1, 1, 1, ""),
};
// Under the technical note these two stand where nDI and nRE stand otherwise. Their lengths are
// exact, 15 and 14, while the older pair accepts 1 to 12.
const g::TCampo kComExtDeclaracoesNT[] = {
    g::Campo<&C::nDUIMP>(tcStr, "#1", "nDUIMP", 15, 15, 0, ""),
    g::Campo<&C::nDUE>(tcStr, "#1", "nDUE", 14, 14, 0, ""),
};
const g::TCampo kComExtDeclaracoes[] = {
    g::Campo<&C::nDI>(tcStr, "#1", "nDI", 1, 12, 0, ""),
    g::Campo<&C::nRE>(tcStr, "#1", "nRE", 1, 12, 0, ""),
};
const g::TCampo kComExtMdic[] = {g::Campo<&C::mdic>(tcInt, "#1", "mdic", 1, 1, 1, "")};
const g::TCampo kComExtCambioNT[] = {g::Campo<&C::nContCambio>(tcStr, "#1", "nContCambio", 1, 20, 0, "")};

const g::TCampo kLocacao[] = {
    g::CampoCodigo<&TLocacao::categ, categToStr, StrTocateg>(tcStr, "#1", "categ", 1, 1, 1, ""),
    g::CampoCodigo<&TLocacao::objeto, objetoToStr, StrToobjeto>(tcStr, "#1", "objeto", 1, 1, 1, ""),
    g::Campo<&TLocacao::extensao>(tcStr, "#1", "extensao", 1, 5, 1, ""),
    g::Campo<&TLocacao::nPostes>(tcInt, "#1", "nPostes", 1, 6, 1, ""),
};

const g::TCampo kExplRod[] = {
    g::CampoCodigo<&TExplRod::categVeic, categVeicToStr, StrTocategVeic>(tcStr, "#1", "categVeic", 2, 2, 1, ""),
    g::Campo<&TExplRod::nEixos>(tcInt, "#1", "nEixos", 1, 2, 1, ""),
    g::CampoCodigo<&TExplRod::rodagem, rodagemToStr, StrTorodagem>(tcStr, "#1", "rodagem", 1, 1, 1, ""),
    g::Campo<&TExplRod::sentido>(tcStr, "#1", "sentido", 1, 3, 1, ""),
    g::Campo<&TExplRod::placa>(tcStr, "#1", "placa", 1, 7, 1, ""),
    g::Campo<&TExplRod::codAcessoPed>(tcStr, "#1", "codAcessoPed", 1, 10, 1, ""),
    g::Campo<&TExplRod::codContrato>(tcStr, "#1", "codContrato", 1, 4, 1, ""),
};

// The model has no separate foreign fields: CEP holds the postal code, and UF holds the state or
// province name, up to 60 characters here. There is no country row, which is the difference from
// the endExt that GerarEnderecoExteriorParte builds for a party.
const g::TCampo kEnderecoExterior[] = {
    g::Campo<&TEndereco::CEP>(tcStr, "#1", "cEndPost", 1, 11, 1, ""),
    g::Campo<&TEndereco::xMunicipio>(tcStr, "#1", "xCidade", 1, 60, 1, ""),
    g::Campo<&TEndereco::UF>(tcStr, "#1", "xEstProvReg", 1, 60, 1, ""),
};

}  // namespace grupos_dps

// The result has 42 characters: municipality 7, document type 1, document 14, series 5 and number
// 15. GerarXml puts "DPS" before it, making 45. Series "1" and number "25" end it as "00001"
// followed by "000000000000025".
std::string TNFSeW_PadraoNacional::GerarIdDPS(const std::string& codMun, const std::string& cnpjCpf,
                                              const std::string& serie, const std::string& numero) {
  const std::string doc = Documento(cnpjCpf);
  // Type "1" means eleven characters, a CPF, which is then padded with three zeros to fill the 14
  // places. Whatever has another length counts as "2", including an empty document, which becomes
  // fourteen zeros.
  return Ajustar(codMun, 7) + (doc.size() == 11 ? "1" : "2") + texto::PreencherEsquerda(doc.substr(0, 14), 14, '0') +
         Ajustar(serie, 5) + Ajustar(numero, 15);
}

// Positions in order: municipality 7, ambGer, document type 1, document 14, number 13, year and
// month 4, code 9, check digit 1. With a one-character ambGer this makes 50, the length required
// of chNFSeRej. ambGer is inserted as given, with no padding or cutting, so the caller must supply
// it at its exact width.
std::string TNFSeW_PadraoNacional::GerarChaveNFSe(const std::string& codMun, const std::string& ambGer,
                                                  const std::string& cnpjCpf, const std::string& numero,
                                                  const std::string& uf, dfe::TDateTime dhEmi, int64_t codigo) {
  const std::string doc = Documento(cnpjCpf);
  // The year and month are taken after moving the time to the state's zone. An issue time close to
  // midnight on the last day of a month could otherwise put the wrong month in the key.
  const auto p = DecodeDateTime(dfe::FiscUtil::DateTime::DataHoraDoFusoUF(uf, dhEmi));
  char aamm[8];
  // Two digits of year and then two of month: October 2026 gives "2610".
  std::snprintf(aamm, sizeof aamm, "%02d%02d", p.year % 100, p.month);
  // A code of more than nine digits keeps its first nine, so 1234567890 goes in as "123456789" and
  // its last digit is lost.
  std::string chave = Ajustar(codMun, 7) + ambGer + (doc.size() == 11 ? "1" : "2") +
                      texto::PreencherEsquerda(doc.substr(0, 14), 14, '0') + Ajustar(numero, 13) + aamm +
                      texto::PreencherEsquerda(std::to_string(codigo).substr(0, 9), 9, '0');
  // Modulo 11 check digit. Weights run from 2 to 9 and start again at 2, counted from the
  // rightmost character, hence the reverse iteration.
  int soma = 0, peso = 2;
  for (auto it = chave.rbegin(); it != chave.rend(); ++it) {
    // Subtracting 48 gives a digit its own value and lets letters of an alphanumeric document take
    // part as well: "A" counts 17.
    soma += (static_cast<unsigned char>(*it) - 48) * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int r = soma % 11;
  // A sum of 25 leaves 3 and gives the digit 8. Remainders 0 and 1 would give 11 and 10, which
  // don't fit one position, so both become 0.
  return chave + std::to_string(r < 2 ? 0 : 11 - r);
}

// Supplies cLocEmi. An explicit cLocEmi in the note wins when it reads as a number above zero;
// otherwise the choice follows tpEmit.
int TNFSeW_PadraoNacional::ObterCodigoLocalEmissao() const {
  // The note's own emission municipality first, else the issuing party's.
  if (const long long explicito = NumeroDoTexto(texto::TrimFisc(NFSe.cLocEmi)); explicito > 0)
    return static_cast<int>(explicito);
  // The provider is the default, so a tpEmit other than the two tested below also ends with the
  // provider's municipality.
  const std::string* c = &NFSe.Prestador.Endereco.CodigoMunicipio;
  if (NFSe.tpEmit == teTomador) c = &NFSe.Tomador.Endereco.CodigoMunicipio;
  if (NFSe.tpEmit == teIntermediario) c = &NFSe.Intermediario.Endereco.CodigoMunicipio;
  return static_cast<int>(NumeroDoTexto(texto::TrimFisc(*c)));
}

TNFSeW_PadraoNacional::TNFSeW_PadraoNacional(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider)
    : TNFSeWClass(ANFSe, AProvider) {
  GerarIBSCBSNFSe = true;
}

void TNFSeW_PadraoNacional::Configuracao() {
  TNFSeWClass::Configuracao();
  // Set after the base settings have run, so the flag ends true whatever the base Configuracao
  // leaves in it. GerarXml calls this for each document, which is why the constructor's assignment
  // alone isn't enough.
  GerarIBSCBSNFSe = true;
}

// Takes the setting of the environment in use. Blank text is accepted and leaves FpVersaoNT at
// what the converter returned; text that isn't blank and isn't recognised raises.
void TNFSeW_PadraoNacional::DefinirVersaoNT() {
  const std::string nt = Ambiente == taProducao ? FpAOwner.ConfigWebServices().Producao.VersaoNT
                                                : FpAOwner.ConfigWebServices().Homologacao.VersaoNT;
  bool ok = false;
  FpVersaoNT = StrToVersaoNTPadraoNacional(ok, nt);
  if (!ok && !texto::EhBranco(nt)) throw EFiscNFSeException("VersaoNT do Padrao Nacional nao suportada: " + nt);
}

bool TNFSeW_PadraoNacional::GerarXml() {
  // Every document starts from the writer class's settings and the service table.
  Configuracao();
  CarregarParamsTab();
  // Alerts belong to one document. Without this, those of an earlier note would be reported with
  // the next.
  ListaDeAlertas().Clear();
  DefinirVersaoNT();
  // These checks run before anything is built because the technical-note layout has no element for
  // the refused data, so writing the note anyway would lose it without a word.
  if (FpVersaoNT != ntPNNenhuma) {
    if (VersaoNFSe != ve101) throw EFiscNFSeException("NT009 exige a versao XML 1.01 da DPS.");
    if (NFSe.IBSCBS.finNFSe != fnfsRegular)
      throw EFiscNFSeException("NT009: finalidade nao suportada pelo pacote de producao restrita de 20/10/2026.");
    // The recipient's name and indDest must agree in both directions: a name is refused when buyer
    // and recipient are the same, and its absence is refused when only taker and buyer are the
    // same. Other values of indDest pass this test.
    const bool temDest = !NFSe.IBSCBS.dest.xNome.empty();
    if ((NFSe.IBSCBS.indDest == idTomadorAdquirenteDestinatarioIguais && temDest) ||
        (NFSe.IBSCBS.indDest == idTomadorAdquirenteIguais && !temDest))
      throw EFiscNFSeException("NT009: informe o destinatario conforme indDest.");
    // A deduction equal to the NFS-e's vCalcDR is let through, since that figure belongs to the
    // authorised note and was not entered for this DPS. With ValorDeducoes 100.00, a vCalcDR of
    // 100.00 passes and one of 0 raises. Deduction documents and refund documents raise without
    // exception.
    const auto& v = NFSe.Servico.Valores;
    if ((v.ValorDeducoes != 0 && v.ValorDeducoes != NFSe.infNFSe.valores.vCalcDR) || v.DocDeducao.Count() > 0 ||
        !NFSe.IBSCBS.valores.gReeRepRes.documentos.Empty())
      throw EFiscNFSeException(
          "NT009: vDedRed e gReeRepRes nao existem no leiaute NT 009; use vAjusteBCISSQN, pAjusteBCISSQN ou "
          "docAjusteBC.");
  }
  // The checks above raise before this point, so a refused note leaves the previous document in
  // place, while its alert list has already been emptied.
  Document().Clear();
  FpVersao = VersaoDPSPorNT(FpVersaoNT, VersaoNFSeToStr(VersaoNFSe));
  // A configured CNPJEmitente takes precedence over the provider's own document in the id. The
  // prest group still shows the provider's.
  const std::string doc = !CNPJEmitente.empty() ? CNPJEmitente : NFSe.Prestador.IdentificacaoPrestador.CpfCnpj;
  // Stored in the note itself, and it has to be there before GerarInfDPS runs, because that method
  // copies it into the id attribute. The municipality used here is CodMunEmit, whereas cLocEmi
  // comes from ObterCodigoLocalEmissao.
  NFSe.InfID.ID = "DPS" + GerarIdDPS(std::to_string(CodMunEmit), doc, NFSe.IdentificacaoRps.Serie,
                                     NFSe.IdentificacaoRps.Numero);
  auto raiz = CreateElement("DPS");
  raiz->SetNamespace(FpAOwner.ConfigMsgDados().LoteRps.xmlns, PrefixoPadrao());
  raiz->SetAttribute("versao", FpVersao);
  // The plain pointer is taken before ownership moves to the document, since raiz can no longer be
  // used afterwards.
  auto* r = raiz.get();
  Document().SetRoot(std::move(raiz));
  // Has to come before GerarInfDPS, which reads the service text and values that this step may
  // rework.
  if (FormatoDiscriminacao != fdNenhum) ConsolidarServicos();
  r->AppendChild(GerarInfDPS());
  return true;
}

// The order of the calls below is the order of the elements in infDPS. Move a line and the
// document no longer follows the layout, even though the same data is present.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarInfDPS() {
  auto inf = CreateElement("infDPS");
  const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
  if (!idAttr.empty()) inf->SetAttribute(idAttr, NFSe.InfID.ID);
  TFiscXmlNode* n = inf.get();
  // A negative NrOcorrtpAmb drops the element altogether, zero makes it optional and a positive
  // number makes it required.
  if (NrOcorrtpAmb >= 0) Campo(n, tcStr, "tpAmb", 1, 1, NrOcorrtpAmb, std::string(Ambiente == taProducao ? "1" : "2"));
  // The RPS date is preferred and the NFS-e date is the fallback. The zone in the next statement
  // repeats the same test, so that a date isn't written with the offset belonging to the other
  // one. With neither date, an empty text goes to a required element.
  const TDateTime dh = NFSe.DataEmissaoRps != TDateTime{} ? NFSe.DataEmissaoRps : NFSe.DataEmissao;
  Campo(n, tcStr, "dhEmi", 25, 25, 1,
        dh == TDateTime{} ? std::string()
                          : dfe::FiscUtil::DateTime::DateTimeToISOComFusoLidoUF(
                                dh, NFSe.DataEmissaoRps != TDateTime{} ? NFSe.DataEmissaoRpsFuso : NFSe.infNFSe.dhProcFuso,
                                NFSe.Prestador.Endereco.UF),
        "Data de emissão");
  Campo(n, tcStr, "verAplic", 1, 20, 1, NFSe.verAplic);
  // The series goes out as a number, so "00001" is written as 1, while the id takes the text and
  // pads it to five places. nDPS, by contrast, goes out as the text it is.
  Campo(n, tcInt, "serie", TamMinimo, 5, 1, static_cast<long long>(NumeroDoTexto(texto::TrimFisc(NFSe.IdentificacaoRps.Serie))));
  Campo(n, tcStr, "nDPS", 1, 15, 1, NFSe.IdentificacaoRps.Numero);
  Campo(n, tcDat, "dCompet", 10, 10, 1, NFSe.Competencia);
  Campo(n, tcStr, "tpEmit", 1, 1, 1, tpEmitToStr(NFSe.tpEmit));
  Campo(n, tcStr, "cMotivoEmisTI", 1, 1, 0, cMotivoEmisTIToStr(NFSe.cMotivoEmisTI));
  // Exists just under the technical note, and its position between cMotivoEmisTI and chNFSeRej is
  // part of that layout.
  if (FpVersaoNT != ntPNNenhuma) Campo(n, tcStr, "finNFSe", 1, 1, 1, finNFSeToStr(NFSe.IBSCBS.finNFSe));
  Campo(n, tcStr, "chNFSeRej", 50, 50, 0, NFSe.chNFSeRej);
  Campo(n, tcInt, "cLocEmi", 7, 7, 1, static_cast<long long>(ObterCodigoLocalEmissao()));
  GerarSubstituicao(n);
  n->AppendChild(GerarPrestador());
  n->AppendChild(GerarTomador());
  if (FpVersaoNT != ntPNNenhuma) {
    Campo(n, tcStr, "indDest", 1, 1, 1, indDestToStr(NFSe.IBSCBS.indDest));
    const TDadosdaPessoa& dest = NFSe.IBSCBS.dest;
    // Needs both a name and the GerarDest switch; the length check below looks at the name even
    // when the switch keeps the group out.
    if (!dest.xNome.empty() && GerarDest) n->AppendChild(GerarXMLDestinatario(dest));
    // Counts characters rather than bytes, so accented letters don't bring the limit nearer.
    // Exceeding 150 adds an alert and nothing is cut here.
    if (texto::ContarCaracteres(dest.xNome) > 150) wAlerta("#1", "xNome", "", "Tamanho maior que o máximo permitido");
  }
  n->AppendChild(GerarIntermediario());
  n->AppendChild(GerarServico());
  n->AppendChild(GerarValores());
  if (PossuiIBSCBS()) n->AppendChild(GerarXMLIBSCBS(NFSe.IBSCBS));
  return inf;
}

// Writes exactly one identification, in this precedence: CPF or CNPJ, then NIF, then the reason
// for having none. A party with a CNPJ and a NIF therefore shows just the CNPJ.
void TNFSeW_PadraoNacional::GerarDocumento(TFiscXmlNode* pai, const TIdentificacao& id) {
  if (!id.CpfCnpj.empty())
    pai->AppendChild(AddNodeCNPJCPF("#1", "#1", texto::LetrasENumerosMaiusculas(id.CpfCnpj)));
  else if (!id.Nif.empty())
    Campo(pai, tcStr, "NIF", 1, 40, 1, id.Nif);
  else
    Campo(pai, tcStr, "cNaoNIF", 1, 1, 1, NaoNIFToStr(id.cNaoNIF));
}

// Takes over the national or foreign part and places it ahead of the street, as the layout orders
// it. local is nullptr when a provider's national address has no CEP.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoParte(const TEndereco& e, TFiscXmlNodePtr local) {
  auto end = CreateElement("end");
  end->AppendChild(std::move(local));
  Campo(end.get(), tcStr, "xLgr", 1, 255, 1, e.Endereco);
  Campo(end.get(), tcStr, "nro", 1, 60, 1, e.Numero);
  Campo(end.get(), tcStr, "xCpl", 1, 156, 0, e.Complemento);
  Campo(end.get(), tcStr, "xBairro", 1, 60, 1, e.Bairro);
  return end;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoNacionalParte(const TEndereco& e) {
  auto nac = CreateElement("endNac");
  Campo(nac.get(), tcStr, "cMun", 7, 7, 1, e.CodigoMunicipio);
  // Reduced to digits because the field takes exactly eight: "01001-000" has nine characters and
  // becomes "01001000".
  Campo(nac.get(), tcStr, "CEP", 8, 8, 1, texto::SomenteNumeros(e.CEP));
  return nac;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoExteriorParte(const TEndereco& e) {
  auto ext = CreateElement("endExt");
  // The ISO code of the BACEN code; a code the country table lacks goes
  // out empty and its alert tells it.
  Campo(ext.get(), tcStr, "cPais", 2, 2, 1, CodigoPaisToSiglaISO(e.CodigoPais));
  // The foreign data sits in the fields of a national address: CEP for the postal code, xMunicipio
  // for the city and UF for the state or province. The CEP is not reduced to digits, as foreign
  // codes can contain letters.
  Campo(ext.get(), tcStr, "cEndPost", 1, 11, 1, e.CEP);
  Campo(ext.get(), tcStr, "xCidade", 1, 60, 1, e.xMunicipio);
  Campo(ext.get(), tcStr, "xEstProvReg", 1, 60, 1, e.UF);
  return ext;
}

// An empty municipality code is what marks an address as foreign. For a national one, prestador
// changes a single thing: without a CEP the national part is left out, where another party would
// get endNac with an empty CEP.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEndereco(const TEndereco& e, bool prestador) {
  if (e.CodigoMunicipio.empty()) return GerarEnderecoParte(e, GerarEnderecoExteriorParte(e));
  return GerarEnderecoParte(e, !prestador || !e.CEP.empty() ? GerarEnderecoNacionalParte(e) : nullptr);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoPrestador() {
  const TEndereco& e = NFSe.Prestador.Endereco;
  // For the provider the street decides whether there is an address. The taker and the
  // intermediary are judged by municipality and country instead.
  if (e.Endereco.empty()) return nullptr;
  return GerarEnderecoParte(e, !e.CodigoMunicipio.empty() ? GerarEnderecoNacionalPrestador()
                                                          : GerarEnderecoExteriorPrestador());
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoNacionalPrestador() {
  // Without a CEP the provider's address holds no national part.
  const TEndereco& e = NFSe.Prestador.Endereco;
  return e.CEP.empty() ? nullptr : GerarEnderecoNacionalParte(e);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoExteriorPrestador() {
  return GerarEnderecoExteriorParte(NFSe.Prestador.Endereco);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoTomador() {
  const TEndereco& e = NFSe.Tomador.Endereco;
  // With neither municipality nor country there is no way to choose between endNac and endExt, so
  // the address is left out even if a street is filled in.
  if (e.CodigoMunicipio.empty() && e.CodigoPais == 0) return nullptr;
  return GerarEnderecoParte(e, !e.CodigoMunicipio.empty() ? GerarEnderecoNacionalTomador()
                                                          : GerarEnderecoExteriorTomador());
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoNacionalTomador() {
  return GerarEnderecoNacionalParte(NFSe.Tomador.Endereco);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoExteriorTomador() {
  return GerarEnderecoExteriorParte(NFSe.Tomador.Endereco);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoIntermediario() {
  const TEndereco& e = NFSe.Intermediario.Endereco;
  if (e.CodigoMunicipio.empty() && e.CodigoPais == 0) return nullptr;
  return GerarEnderecoParte(e, !e.CodigoMunicipio.empty() ? GerarEnderecoNacionalIntermediario()
                                                          : GerarEnderecoExteriorIntermediario());
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoNacionalIntermediario() {
  return GerarEnderecoNacionalParte(NFSe.Intermediario.Endereco);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoExteriorIntermediario() {
  return GerarEnderecoExteriorParte(NFSe.Intermediario.Endereco);
}

void TNFSeW_PadraoNacional::GerarSubstituicao(TFiscXmlNode* n) {
  // The replaced note's key opens the group; a reason without a key is not written.
  if (NFSe.subst.chSubstda.empty()) return;
  auto s = CreateElement("subst");
  Campo(s.get(), tcStr, "chSubstda", 1, 50, 1, NFSe.subst.chSubstda);
  Campo(s.get(), tcStr, "cMotivo", 2, 2, 1, cMotivoToStr(NFSe.subst.cMotivo));
  Campo(s.get(), tcStr, "xMotivo", 15, 255, 0, NFSe.subst.xMotivo);
  n->AppendChild(std::move(s));
}

// When the provider issues the DPS itself, name and address are left out. NomePrestadorSempre
// brings back the name but not the address. The tax regime closes the group in either case.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarPrestador() {
  const auto& p = NFSe.Prestador;
  auto prest = CreateElement("prest");
  TFiscXmlNode* n = prest.get();
  GerarDocumento(n, p.IdentificacaoPrestador);
  Campo(n, tcStr, "CAEPF", 1, 14, 0, p.IdentificacaoPrestador.CAEPF);
  Campo(n, tcStr, "IM", 1, 15, 0, p.IdentificacaoPrestador.InscricaoMunicipal);
  if (NFSe.tpEmit != tePrestador || NomePrestadorSempre) Campo(n, tcStr, "xNome", 1, 300, 0, p.RazaoSocial);
  if (NFSe.tpEmit != tePrestador) n->AppendChild(GerarEnderecoPrestador());
  Campo(n, tcStr, "fone", 6, 20, 0, texto::SomenteNumeros(p.Contato.Telefone));
  Campo(n, tcStr, "email", 1, 80, 0, p.Contato.Email);
  n->AppendChild(GerarRegimeTributacao());
  return prest;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarRegimeTributacao() {
  auto reg = CreateElement("regTrib");
  Campo(reg.get(), tcStr, "opSimpNac", 1, 1, 1, OptanteSNToStr(NFSe.OptanteSN),
        "Indicador do Optante pelo Simples Nacional");
  // The assessment regime has meaning for an ME or EPP in the Simples Nacional; for the other
  // options the element is left out.
  if (NFSe.OptanteSN == osnOptanteMEEPP)
    Campo(reg.get(), tcStr, "regApTribSN", 1, 1, 1, RegimeApuracaoSNToStr(NFSe.RegimeApuracaoSN));
  // The code comes from the provider's own converter, so a provider can use codes that differ from
  // those of the shared tables.
  Campo(reg.get(), tcStr, "regEspTrib", 1, 1, 1, FpAOwner.RegimeEspecialTributacaoToStr(NFSe.RegimeEspecialTributacao),
        "Regime Especial de Tributação do ISSQN");
  return reg;
}

// Shared by taker and intermediary, and by the people GerarPessoa builds. The caller has already
// chosen the address, so this method just places it between name and phone; nullptr stands for a
// party without one.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarParte(const char* tag, const TIdentificacao& id, const std::string& nome,
                                                  TFiscXmlNodePtr end, const TContato& contato) {
  auto p = CreateElement(tag);
  TFiscXmlNode* n = p.get();
  GerarDocumento(n, id);
  Campo(n, tcStr, "CAEPF", 1, 14, 0, id.CAEPF);
  Campo(n, tcStr, "IM", 1, 15, 0, id.InscricaoMunicipal);
  Campo(n, tcStr, "xNome", 1, 300, 1, nome);
  n->AppendChild(std::move(end));
  Campo(n, tcStr, "fone", 6, 20, 0, texto::SomenteNumeros(contato.Telefone));
  Campo(n, tcStr, "email", 1, 80, 0, contato.Email);
  return p;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarPessoa(const char* tag, const TIdentificacao& id, const std::string& nome,
                                                   const TEndereco& end, const TContato& contato) {
  return GerarParte(tag, id, nome,
                    !end.CodigoMunicipio.empty() || end.CodigoPais != 0 ? GerarEndereco(end, false) : nullptr, contato);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarTomador() {
  const auto& t = NFSe.Tomador;
  // The name decides whether the taker appears at all: with an empty RazaoSocial, a filled
  // document or address is not sent either.
  if (t.RazaoSocial.empty()) return nullptr;
  return GerarParte("toma", t.IdentificacaoTomador, t.RazaoSocial, GerarEnderecoTomador(), t.Contato);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarIntermediario() {
  const auto& i = NFSe.Intermediario;
  if (i.RazaoSocial.empty()) return nullptr;
  return GerarParte("interm", i.Identificacao, i.RazaoSocial, GerarEnderecoIntermediario(), i.Contato);
}

std::string TNFSeW_PadraoNacional::ComQuebrasDoProvedor(const std::string& s) const {
  // The options' marker becomes the provider's line-break text; real line
  // breaks become the marker when the element is written.
  const std::string& marca = Opcoes().QuebraLinha();
  // The marker is replaced after this step, so that a marker typed in the text gets the same
  // treatment throughout. With marker ";" and provider text "|", "a;b" becomes "a|b". An empty
  // marker skips the replacement, since there would be nothing to search for.
  const std::string base = TrocarQuebrasDeLinha(s, marca);
  return marca.empty() ? base : texto::Substituir(base, marca, FpAOwner.ConfigGeral().QuebradeLinha);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarServico() {
  auto serv = CreateElement("serv");
  serv->AppendChild(GerarLocalPrestacao());
  serv->AppendChild(GerarCodigoServico());
  serv->AppendChild(GerarComercioExterior());
  // The lease group has its place in layout 1.00 and is not written for other versions, even when
  // Locacao is filled.
  if (VersaoNFSe == ve100) serv->AppendChild(GerarLocacaoSublocacao());
  if (PossuiObra()) serv->AppendChild(GerarObra());
  serv->AppendChild(GerarAtividadeEvento());
  serv->AppendChild(GerarInformacoesComplementares());
  return serv;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarLocalPrestacao() {
  const auto& s = NFSe.Servico;
  auto loc = CreateElement("locPrest");
  if (!s.CodigoMunicipio.empty())
    Campo(loc.get(), tcStr, "cLocPrestacao", 7, 7, 1, s.CodigoMunicipio);
  else
    // A code the country table lacks goes out empty and its alert tells it.
    Campo(loc.get(), tcStr, "cPaisPrestacao", 2, 2, 1, CodigoPaisToSiglaISO(s.CodigoPais));
  return loc;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarCodigoServico() {
  const auto& s = NFSe.Servico;
  auto c = CreateElement("cServ");
  TFiscXmlNode* n = c.get();
  const bool nt = FpVersaoNT != ntPNNenhuma;
  // Kept as a lambda because its position depends on the version: after cTribMun without the
  // technical note, and after cIntContrib with it. Both positions then write the same text under
  // the same limits.
  auto descricao = [&] { Campo(n, tcStr, "xDescServ", 1, 2000, 1, ComQuebrasDoProvedor(s.Discriminacao)); };
  Campo(n, tcStr, "cTribNac", 6, 6, 1, s.ItemListaServico);
  Campo(n, tcStr, "cTribMun", 3, 3, 0, s.CodigoTributacaoMunicipio);
  if (!nt) descricao();
  Campo(n, tcStr, "cNBS", 9, 9, 0, s.CodigoNBS);
  Campo(n, tcStr, "cIntContrib", 1, 20, 0, s.CodigoInterContr);
  if (nt) descricao();
  return c;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarComercioExterior() {
  namespace d = grupos_dps;
  const auto& c = NFSe.Servico.comExt;
  // The currency code is the gate. At zero or below the whole group is dropped, whatever else
  // comExt holds.
  if (c.tpMoeda <= 0) return nullptr;
  const bool nt = FpVersaoNT != ntPNNenhuma;
  auto e = CreateElement("comExt");
  TFiscXmlNode* n = e.get();
  g::Escrever(*this, n, d::kComExtInicio, c);
  // Layout 1.00 has no code for "no link" (0) nor "unknown" (9).
  if (VersaoNFSe == ve100 && (c.vincPrest == vpSemVinculo || c.vincPrest == vpDesconhecido))
    wAlerta("#1", "vincPrest", "", "Conteúdo inválido");
  // The two tables are arrays of separate types, so both are turned into spans to let one
  // expression choose between them. The same holds for the declarations below.
  g::Escrever(*this, n, nt ? std::span<const g::TCampo>(d::kComExtFaturaNT) : std::span<const g::TCampo>(d::kComExtValor), c);
  g::Escrever(*this, n, d::kComExtMecanismos, c);
  g::Escrever(*this, n, nt ? std::span<const g::TCampo>(d::kComExtDeclaracoesNT) : std::span<const g::TCampo>(d::kComExtDeclaracoes), c);
  g::Escrever(*this, n, d::kComExtMdic, c);
  if (nt) g::Escrever(*this, n, d::kComExtCambioNT, c);
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarLocacaoSublocacao() {
  const auto& l = NFSe.Servico.Locacao;
  if (l.extensao.empty()) return nullptr;
  auto e = CreateElement("lsadppu");
  g::Escrever(*this, e.get(), grupos_dps::kLocacao, l);
  return e;
}

// Decides whether GerarServico writes obra. The real-estate registration alone does not open the
// group, and a work known by its address needs a CEP, which for a foreign one is the postal code.
bool TNFSeW_PadraoNacional::PossuiObra() const {
  const auto& c = NFSe.ConstrucaoCivil;
  return !c.CodigoObra.empty() || !c.Cib.empty() || !c.Endereco.CEP.empty();
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarObra() {
  const auto& c = NFSe.ConstrucaoCivil;
  auto e = CreateElement("obra");
  if (VersaoNFSe == ve100) {
    // Layout 1.00: one of the work code, the real-estate registration or
    // the address, and no CIB.
    if (!c.CodigoObra.empty())
      Campo(e.get(), tcStr, "cObra", 1, 30, 1, c.CodigoObra);
    else if (!c.inscImobFisc.empty())
      Campo(e.get(), tcStr, "inscImobFisc", 1, 30, 1, c.inscImobFisc);
    else
      e->AppendChild(GerarEnderecoObra());
    return e;
  }
  // From here on the registration stands beside the identification and is optional. In layout 1.00
  // it is one of the alternatives, which is why that case returns earlier.
  Campo(e.get(), tcStr, "inscImobFisc", 1, 30, 0, c.inscImobFisc);
  if (!c.CodigoObra.empty())
    Campo(e.get(), tcStr, "cObra", 1, 30, 1, c.CodigoObra);
  else if (!c.Cib.empty())
    Campo(e.get(), tcStr, "cCIB", 1, 8, 1, c.Cib);
  else
    e->AppendChild(GerarEnderecoObra());
  return e;
}

void TNFSeW_PadraoNacional::GerarLogradouro(TFiscXmlNode* n, const TEndereco& e) {
  Campo(n, tcStr, "xLgr", 1, 255, 1, e.Endereco);
  Campo(n, tcStr, "nro", 1, 60, 1, e.Numero);
  Campo(n, tcStr, "xCpl", 1, 156, 0, e.Complemento);
  Campo(n, tcStr, "xBairro", 1, 60, 1, e.Bairro);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoObra() {
  const auto& en = NFSe.ConstrucaoCivil.Endereco;
  auto e = CreateElement("end");
  // Codes 0 and 1058 both lead to the plain CEP; a different country code leads to endExt. The
  // event's address uses another test, so the two methods can't be merged as they stand.
  if (en.CodigoPais != 0 && en.CodigoPais != 1058)
    e->AppendChild(GerarEnderecoExteriorObra());
  else
    Campo(e.get(), tcStr, "CEP", 8, 8, 1, texto::SomenteNumeros(en.CEP));
  GerarLogradouro(e.get(), en);
  return e;
}

// Used for works and events. It carries no country, unlike the endExt of a party.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoExterior(const TEndereco& en) {
  auto e = CreateElement("endExt");
  g::Escrever(*this, e.get(), grupos_dps::kEnderecoExterior, en);
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoExteriorObra() {
  return GerarEnderecoExterior(NFSe.ConstrucaoCivil.Endereco);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarAtividadeEvento() {
  const auto& ev = NFSe.Servico.Evento;
  // The event's name opens the group, so dates or an address without a name are not written.
  if (ev.xNome.empty()) return nullptr;
  auto e = CreateElement("atvEvento");
  TFiscXmlNode* n = e.get();
  // Layout 1.00 names the event "desc" and its identification "id".
  const bool v100 = VersaoNFSe == ve100;
  Campo(n, tcStr, v100 ? "desc" : "xNome", 1, 255, 1, ev.xNome);
  Campo(n, tcDat, "dtIni", 10, 10, 1, ev.dtIni);
  Campo(n, tcDat, "dtFim", 10, 10, 1, ev.dtFim);
  if (FpVersaoNT != ntPNNenhuma && ev.cMun > 0) Campo(n, tcInt, "cMun", 7, 7, 1, static_cast<long long>(ev.cMun));
  // Identification and address are alternatives, and the identification wins: an event with both
  // loses its address in the XML.
  if (!ev.idAtvEvt.empty())
    Campo(n, tcStr, v100 ? "id" : "idAtvEvt", 1, 30, 1, ev.idAtvEvt);
  else
    n->AppendChild(GerarEnderecoEvento());
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoEvento() {
  const auto& en = NFSe.Servico.Evento.Endereco;
  auto e = CreateElement("end");
  // A filled state marks a foreign address here, not the country code.
  if (!en.UF.empty())
    e->AppendChild(GerarEnderecoExteriorEvento());
  else
    Campo(e.get(), tcStr, "CEP", 8, 8, 1, texto::SomenteNumeros(en.CEP));
  GerarLogradouro(e.get(), en);
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoExteriorEvento() {
  return GerarEnderecoExterior(NFSe.Servico.Evento.Endereco);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarInformacoesComplementares() {
  const auto& i = NFSe.Servico.infoCompl;
  // The group is left out when these five are empty together, so that no bare infoCompl is sent.
  if (i.idDocTec.empty() && i.docRef.empty() && i.xInfComp.empty() && i.xPed.empty() && i.gItemPed.Count() == 0)
    return nullptr;
  auto e = CreateElement("infoCompl");
  Campo(e.get(), tcStr, "idDocTec", 1, 40, 0, i.idDocTec);
  Campo(e.get(), tcStr, "docRef", 1, 255, 0, i.docRef);
  // Layout 1.00 has no purchase order.
  if (VersaoNFSe != ve100) {
    Campo(e.get(), tcStr, "xPed", 1, 60, 0, i.xPed);
    e->AppendChild(GerarItensPedido());
  }
  Campo(e.get(), tcStr, "xInfComp", 1, 2000, 0, ComQuebrasDoProvedor(i.xInfComp));
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarItensPedido() {
  const auto& itens = NFSe.Servico.infoCompl.gItemPed;
  if (itens.Count() == 0) return nullptr;
  auto e = CreateElement("gItemPed");
  // Writes the whole list even beyond the limit; the check after the loop merely reports it. With
  // 100 items, 100 elements go out together with one alert about the maximum of 99.
  for (int i = 0; i < itens.Count(); ++i) Campo(e.get(), tcStr, "xItemPed", 1, 60, 1, itens[i].xItemPed);
  AlertarOcorrencias(itens.Count(), 99, "xItemPed");
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarValores() {
  auto valores = CreateElement("valores");
  valores->AppendChild(GerarValoresServico());
  valores->AppendChild(GerarDescontos());
  // The same position holds vDedRed without the technical note and vAjusteBC with it. GerarXml has
  // already refused deductions that would be lost by this switch.
  valores->AppendChild(FpVersaoNT == ntPNNenhuma ? GerarDeducaoReducao() : GerarAjusteBaseCalculo());
  valores->AppendChild(GerarTributacao());
  return valores;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarValoresServico() {
  auto vs = CreateElement("vServPrest");
  g::Escrever(*this, vs.get(), kVServPrest, NFSe.Servico.Valores);
  return vs;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarDescontos() {
  const auto& v = NFSe.Servico.Valores;
  if (v.DescontoIncondicionado <= 0 && v.DescontoCondicionado <= 0) return nullptr;
  auto d = CreateElement("vDescCondIncond");
  g::Escrever(*this, d.get(), kDescontos, v);
  return d;
}

// The three forms exclude one another: the percentage comes first, then the value, then the
// documents. A note with 10% and a value of 50.00 sends just pDR. With none of them, the element
// created here is discarded.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarDeducaoReducao() {
  const auto& v = NFSe.Servico.Valores;
  auto e = CreateElement("vDedRed");
  if (v.AliquotaDeducoes > 0)
    Campo(e.get(), tcDe2, "pDR", 1, 5, 1, v.AliquotaDeducoes);
  else if (v.ValorDeducoes > 0)
    Campo(e.get(), tcDe2, "vDR", 1, 15, 1, v.ValorDeducoes);
  else if (v.DocDeducao.Count() > 0)
    e->AppendChild(GerarDocumentosDeducao());
  else
    return nullptr;
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarAjusteBaseCalculo() {
  const auto& v = NFSe.Servico.Valores;
  // The amounts for the ISSQN must be above zero to count, while the foreign-trade adjustment is
  // tested against zero because a negative one is also valid input here.
  if (!(v.pAjusteBCISSQN > 0 || v.vAjusteBCISSQN > 0 || v.docAjusteBC.Count() > 0 || v.vAjusteBCIBSCBSComExt != 0))
    return nullptr;
  auto e = CreateElement("vAjusteBC");
  // Here the value wins over the percentage, the reverse of vDedRed. The documents and the
  // foreign-trade adjustment are independent of that choice and can accompany either.
  if (v.vAjusteBCISSQN > 0)
    Campo(e.get(), tcDe2, "vAjusteBCISSQN", 1, 15, 1, v.vAjusteBCISSQN);
  else if (v.pAjusteBCISSQN > 0)
    Campo(e.get(), tcDe2, "pAjusteBCISSQN", 3, 5, 1, v.pAjusteBCISSQN);
  if (v.docAjusteBC.Count() > 0) e->AppendChild(GerarDocumentosAjusteBC());
  if (v.vAjusteBCIBSCBSComExt != 0) Campo(e.get(), tcDe2, "vAjusteBCIBSCBSComExt", 1, 16, 1, v.vAjusteBCIBSCBSComExt);
  return e;
}

void TNFSeW_PadraoNacional::AlertarOcorrencias(int quantidade, int maximo, const char* tag) {
  if (quantidade > maximo)
    wAlerta("#1", tag, "", "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(maximo));
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarDocumentosDeducao() {
  auto e = CreateElement("documentos");
  for (auto& doc : GerarListaDocDeducao()) e->AppendChild(std::move(doc));
  return e;
}

// Builds one docDedRed per document, in the order of the model. The index is handed to the helpers
// because they look up the same document again in the note.
std::vector<TFiscXmlNodePtr> TNFSeW_PadraoNacional::GerarListaDocDeducao() {
  const auto& docs = NFSe.Servico.Valores.DocDeducao;
  std::vector<TFiscXmlNodePtr> lista;
  lista.reserve(static_cast<size_t>(docs.Count()));
  for (int i = 0; i < docs.Count(); ++i) {
    const auto& d = docs[i];
    auto doc = CreateElement("docDedRed");
    TFiscXmlNode* n = doc.get();
    // The document is named by the first identification it has.
    if (!d.chNFSe.empty())
      Campo(n, tcStr, "chNFSe", 50, 50, 1, d.chNFSe);
    else if (!d.chNFe.empty())
      Campo(n, tcStr, "chNFe", 44, 44, 1, d.chNFe);
    else if (!d.NFSeMun.cMunNFSeMun.empty())
      n->AppendChild(GerarNFSeMunicipal(i));
    else if (!d.NFNFS.nNFS.empty())
      n->AppendChild(GerarNFNFS(i));
    else if (!d.nDocFisc.empty())
      Campo(n, tcStr, "nDocFisc", 1, 255, 1, d.nDocFisc);
    else
      Campo(n, tcStr, "nDoc", 1, 255, 0, d.nDoc);
    // The provider's converter is used here, so the code can differ between providers; tpAjusteBC,
    // in contrast, uses the shared one.
    Campo(n, tcStr, "tpDedRed", 1, 2, 1, FpAOwner.tpDedRedToStr(d.tpDedRed));
    Campo(n, tcStr, "xDescOutDed", 1, 150, 0, d.xDescOutDed);
    Campo(n, tcDat, "dtEmiDoc", 10, 10, 1, d.dtEmiDoc);
    Campo(n, tcDe2, "vDedutivelRedutivel", 1, 15, 1, d.vDedutivelRedutivel);
    Campo(n, tcDe2, "vDeducaoReducao", 1, 15, 1, d.vDeducaoReducao);
    n->AppendChild(GerarFornecedorDeducao(i));
    lista.push_back(std::move(doc));
  }
  AlertarOcorrencias(docs.Count(), 1000, "docDedRed");
  return lista;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarNFSeMunicipal(int indice) {
  const auto& m = NFSe.Servico.Valores.DocDeducao[indice].NFSeMun;
  auto e = CreateElement("NFSeMun");
  Campo(e.get(), tcStr, "cMunNFSeMun", 7, 7, 1, m.cMunNFSeMun);
  Campo(e.get(), tcStr, "nNFSeMun", 15, 15, 1, m.nNFSeMun);
  Campo(e.get(), tcStr, "cVerifNFSeMun", 1, 9, 1, m.cVerifNFSeMun);
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarNFNFS(int indice) {
  const auto& m = NFSe.Servico.Valores.DocDeducao[indice].NFNFS;
  auto e = CreateElement("NFNFS");
  Campo(e.get(), tcStr, "nNFS", 7, 7, 1, m.nNFS);
  Campo(e.get(), tcStr, "modNFS", 15, 15, 1, m.modNFS);
  Campo(e.get(), tcStr, "serieNFS", 1, 15, 1, m.serieNFS);
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarFornecedorDeducao(int indice) {
  const auto& f = NFSe.Servico.Valores.DocDeducao[indice].fornec;
  // For a deduction the supplier's name opens the group and is then required, whereas
  // GerarFornecedorAjusteBC also accepts a document or a NIF.
  if (f.RazaoSocial.empty()) return nullptr;
  return GerarFornecedor(f, 1);
}

// ocorrenciasNome is 1 when the name is required and 0 when it is optional. The phone goes out as
// stored, while a party's phone is reduced to digits first.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarFornecedor(const TInfoPessoa& f, int ocorrenciasNome) {
  auto e = CreateElement("fornec");
  TFiscXmlNode* n = e.get();
  GerarDocumento(n, f.Identificacao);
  Campo(n, tcStr, "CAEPF", 1, 14, 0, f.Identificacao.CAEPF);
  Campo(n, tcStr, "IM", 1, 15, 0, f.Identificacao.InscricaoMunicipal);
  Campo(n, tcStr, "xNome", 1, 300, ocorrenciasNome, f.RazaoSocial);
  n->AppendChild(GerarEnderecoFornecedor(f.Endereco));
  Campo(n, tcStr, "fone", 6, 20, 0, f.Contato.Telefone);
  Campo(n, tcStr, "email", 1, 80, 0, f.Contato.Email);
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoFornecedor(const TEndereco& en) {
  if (en.CodigoMunicipio.empty() && en.CodigoPais == 0) return nullptr;
  auto end = CreateElement("end");
  end->AppendChild(!en.CodigoMunicipio.empty() ? GerarEnderecoNacionalFornecedor(en)
                                               : GerarEnderecoExteriorFornecedor(en));
  Campo(end.get(), tcStr, "xLgr", 1, 255, 1, en.Endereco);
  Campo(end.get(), tcStr, "nro", 1, 60, 1, en.Numero);
  Campo(end.get(), tcStr, "xCpl", 1, 156, 0, en.Complemento);
  Campo(end.get(), tcStr, "xBairro", 1, 60, 1, en.Bairro);
  return end;
}

// The supplier's CEP goes as typed, unlike a party's.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoNacionalFornecedor(const TEndereco& en) {
  auto nac = CreateElement("endNac");
  Campo(nac.get(), tcStr, "cMun", 7, 7, 1, en.CodigoMunicipio);
  Campo(nac.get(), tcStr, "CEP", 8, 8, 1, en.CEP);
  return nac;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoExteriorFornecedor(const TEndereco& en) {
  auto ext = CreateElement("endExt");
  Campo(ext.get(), tcStr, "cPais", 2, 2, 1, CodigoPaisToSiglaISO(en.CodigoPais));
  Campo(ext.get(), tcStr, "cEndPost", 1, 11, 1, en.CEP);
  Campo(ext.get(), tcStr, "xCidade", 1, 60, 1, en.xMunicipio);
  Campo(ext.get(), tcStr, "xEstProvReg", 1, 60, 1, en.UF);
  return ext;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarDocumentosAjusteBC() {
  auto e = CreateElement("documentos");
  for (auto& doc : GerarListaDocAjusteBC()) e->AppendChild(std::move(doc));
  return e;
}

std::vector<TFiscXmlNodePtr> TNFSeW_PadraoNacional::GerarListaDocAjusteBC() {
  const auto& docs = NFSe.Servico.Valores.docAjusteBC;
  std::vector<TFiscXmlNodePtr> lista;
  lista.reserve(static_cast<size_t>(docs.Count()));
  for (int i = 0; i < docs.Count(); ++i) {
    const auto& d = docs[i];
    auto doc = CreateElement("docAjusteBC");
    TFiscXmlNode* n = doc.get();
    Campo(n, tcStr, "tpAjusteBC", 1, 3, 1, tpAjusteBCToStr(d.tpAjusteBC));
    Campo(n, tcStr, "xTpAjusteBC", 1, 150, 0, d.xTpAjusteBC);
    Campo(n, tcDe2, "vTotDoc", 1, 15, 1, d.vTotDoc);
    Campo(n, tcDe2, "vAjusteAplic", 1, 15, 1, d.vAjusteAplic);
    // Both dates are optional, unlike the required dtEmiDoc of a deduction document.
    Campo(n, tcDat, "dtEmiDoc", 10, 10, 0, d.dtEmiDoc);
    Campo(n, tcDat, "dtCompDoc", 10, 10, 0, d.dtCompDoc);
    // The document's identification by the base writer's groups.
    if (!d.dFeNacional.ChaveDFe.empty())
      n->AppendChild(GerarXMLdFeNacional(d.dFeNacional));
    else if (!d.docFiscalOutro.nDocFiscal.empty())
      n->AppendChild(GerarXMLdocFiscalOutro(d.docFiscalOutro));
    else
      n->AppendChild(GerarXMLdocOutro(d.docOutro));
    n->AppendChild(GerarFornecedorAjusteBC(d.fornec));
    lista.push_back(std::move(doc));
  }
  AlertarOcorrencias(docs.Count(), 1000, "docAjusteBC");
  return lista;
}

// A document, a NIF or a name is enough to open the group. Because the name may be the one
// missing, it is passed on as optional: a supplier with just a CNPJ is valid.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarFornecedorAjusteBC(const TInfoPessoa& f) {
  if (f.Identificacao.CpfCnpj.empty() && f.Identificacao.Nif.empty() && f.RazaoSocial.empty()) return nullptr;
  return GerarFornecedor(f, 0);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarTributacao() {
  auto trib = CreateElement("trib");
  trib->AppendChild(GerarTributacaoMunicipal());
  // A MEI issuer sends no federal data.
  if (NFSe.OptanteSN != osnOptanteMEI) trib->AppendChild(GerarTributacaoFederal());
  trib->AppendChild(GerarTotalTributos());
  return trib;
}

// The parts whose position changes are lambdas or separate builders, so the two orders below share
// the same contents. A change to a field is made once and reaches both layouts.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarTributacaoMunicipal() {
  const auto& m = NFSe.Servico.Valores.tribMun;
  auto mun = CreateElement("tribMun");
  auto imunidade = [&] {
    // The kind of immunity is written when tribISSQN says immunity; in other cases a leftover
    // tpImunidade in the model is ignored.
    if (m.tribISSQN == tiImunidade) Campo(mun.get(), tcStr, "tpImunidade", 1, 1, 0, tpImunidadeToStr(m.tpImunidade));
  };
  auto retencao = [&] { Campo(mun.get(), tcStr, "tpRetISSQN", 2, 2, 1, tpRetISSQNToStr(m.tpRetISSQN)); };
  // One whole digit and two decimals, as the published set allows: a rate
  // of 10% or more is written and alerted.
  auto aliquota = [&] { Campo(mun.get(), tcDe2, "pAliq", 1, 3, NrOcorrpAliq, m.pAliq); };
  Campo(mun.get(), tcStr, "tribISSQN", 1, 1, 1, tribISSQNToStr(m.tribISSQN));
  // The country of the result, when given and known to the country table.
  if (m.cPaisResult > 0) Campo(mun.get(), tcStr, "cPaisResult", 2, 2, 0, CodigoPaisToSiglaISO(m.cPaisResult));
  // OrdemTribMunLeiaute100 lets a later version keep the older order without becoming layout 1.00
  // in other respects; tpBM, for example, still depends on VersaoNFSe alone.
  if (VersaoNFSe == ve100 || OrdemTribMunLeiaute100) {
    // Layout 1.00 keeps its own order (benefit first, the withholding last),
    // as its published set requires.
    mun->AppendChild(GerarBeneficioMunicipal());
    mun->AppendChild(GerarExigibilidadeSuspensa());
    imunidade();
    aliquota();
    retencao();
  } else {
    imunidade();
    mun->AppendChild(GerarExigibilidadeSuspensa());
    mun->AppendChild(GerarBeneficioMunicipal());
    retencao();
    aliquota();
  }
  return mun;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarExigibilidadeSuspensa() {
  const auto& m = NFSe.Servico.Valores.tribMun;
  // The process number opens the group: a tpSusp without one is not sent.
  if (m.nProcesso.empty()) return nullptr;
  auto e = CreateElement("exigSusp");
  Campo(e.get(), tcStr, "tpSusp", 1, 1, 1, tpSuspToStr(m.tpSusp));
  Campo(e.get(), tcStr, "nProcesso", 30, 30, 1, m.nProcesso);
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarBeneficioMunicipal() {
  const auto& m = NFSe.Servico.Valores.tribMun;
  if (m.nBM.empty()) return nullptr;
  auto b = CreateElement("BM");
  // Layout 1.00 opens the benefit with its kind, in codes of its own.
  if (VersaoNFSe == ve100) Campo(b.get(), tcStr, "tpBM", 1, 1, 1, std::string(grupos_dps::kTpBMLeiaute100[m.tpBM]));
  Campo(b.get(), tcStr, "nBM", 14, 14, 1, m.nBM);
  // One of the two: the value when there is one, else the percentage.
  if (m.vRedBCBM > 0)
    Campo(b.get(), tcDe2, "vRedBCBM", 1, 15, 1, m.vRedBCBM);
  else
    Campo(b.get(), tcDe2, "pRedBCBM", 1, 5, 0, m.pRedBCBM);
  return b;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarTributacaoFederal() {
  const auto& f = NFSe.Servico.Valores.tribFed;
  // Either a withholding above zero or a filled CST opens the group. PIS and COFINS amounts
  // without a CST don't open it.
  if (!(f.vRetCP > 0 || f.vRetIRRF > 0 || f.vRetCSLL > 0 || f.CST != cstVazio)) return nullptr;
  auto fed = CreateElement("tribFed");
  if (f.CST != cstVazio) fed->AppendChild(GerarPisCofins());
  g::Escrever(*this, fed.get(), grupos_dps::kRetencoes, f);
  return fed;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarPisCofins() {
  const auto& f = NFSe.Servico.Valores.tribFed;
  auto pc = CreateElement("piscofins");
  Campo(pc.get(), tcStr, "CST", 2, 2, 1, CSTToStr(f.CST));
  // For CST 00, 08 and 09 the base, rates and amounts are left out, even if filled in the model;
  // the CST and the withholding type remain.
  if (f.CST != cst00 && f.CST != cst08 && f.CST != cst09) g::Escrever(*this, pc.get(), grupos_dps::kPisCofinsValores, f);
  Campo(pc.get(), tcStr, "tpRetPisCofins", 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins));
  return pc;
}

// The group is written for every note, since the choice below ends in the amounts when no special
// case fits. A MEI whose indTotTrib is indSim takes that path too, as does an ME or EPP without
// pTotTribSN.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarTotalTributos() {
  const auto& t = NFSe.Servico.Valores.totTrib;
  auto tot = CreateElement("totTrib");
  // The amounts: the percentages when one is given, else the values.
  auto montantes = [&] {
    // One percentage above zero switches the whole group to percentages: 10.00, 0 and 0 go out as
    // pTotTrib, and values filled beside them are not sent. With no percentage at all, vTotTrib is
    // written, even when its three values are zero.
    if (t.pTotTribFed > 0 || t.pTotTribEst > 0 || t.pTotTribMun > 0)
      tot->AppendChild(GerarPercentualTotalTributos());
    else
      tot->AppendChild(GerarValorTotalTributos());
  };
  if (NFSe.OptanteSN == osnOptanteMEI && t.indTotTrib != indSim)
    Campo(tot.get(), tcStr, "indTotTrib", 1, 1, 1, indTotTribToStr(t.indTotTrib));
  else if (NFSe.OptanteSN == osnOptanteMEEPP && t.pTotTribSN > 0)
    Campo(tot.get(), tcDe2, "pTotTribSN", 1, 5, 1, t.pTotTribSN);
  else
    montantes();
  return tot;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarValorTotalTributos() {
  return GrupoTabela("vTotTrib", grupos_dps::kVTotTrib, NFSe.Servico.Valores.totTrib);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarPercentualTotalTributos() {
  return GrupoTabela("pTotTrib", grupos_dps::kPTotTrib, NFSe.Servico.Valores.totTrib);
}

}  // namespace quinvo::nfse
