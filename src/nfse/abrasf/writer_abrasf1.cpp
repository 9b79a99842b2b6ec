/*
 * Turns the note held in NFSe into the XML tree of one RPS, with the layout steered by option
 * members. DefinirOpcao fills those members from name and value text, so it has to run before
 * GerarXml, which opens the root and hangs the InfRps tree under it. Below that, block methods
 * each build an element and hand its ownership to the caller, and several return null when their
 * data is absent, which the caller then skips. The order of the calls is the order of the elements
 * in the document. The note is mostly read, but its InfID.ID is written along the way.
 */
#include "nfse/abrasf/writer_abrasf1.h"

#include "nfse/abrasf/national_groups.h"
#include "nfse/model/code_tables.h"

#include <cctype>
#include <cstdio>

#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/provider/xml_texto.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using namespace dfe;

namespace {

// Short name for the digit filter used on numbers, codes, phone and CEP, so punctuation typed by a
// user does not reach the XML: "12-3" becomes "123".
std::string Digitos(const std::string& s) { return texto::SomenteNumeros(s); }

}  // namespace

TNFSeW_ABRASFv1::TNFSeW_ABRASFv1(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider) : TNFSeWClass(ANFSe, AProvider) {}

// Common path for fields written straight into a parent that already exists. Where a method has to
// return a detached node for its caller to place, AddNode is used instead.
void TNFSeW_ABRASFv1::Campo(TFiscXmlNode* pai, TFiscTipoCampo tipo, const char* id, const char* tag, int min,
                            int max, int ocorrencias, const TFiscVariant& valor, const char* descricao) {
  EscreverCampo(pai, tipo, id, tag, min, max, ocorrencias, valor, descricao);
}

// Applied to the free-text fields (OutrasInformacoes, Discriminacao, InformacoesComplementares),
// so their line breaks follow the separator in the general configuration. A new multi-line field
// should pass through here too.
std::string TNFSeW_ABRASFv1::ComQuebras(const std::string& s) const {
  return TrocarQuebrasDeLinha(s, FpAOwner.ConfigGeral().QuebradeLinha);
}

// The rate option is settled before the tree is built because GerarValores reads NrOcorrAliquota
// while GerarInfRps runs. The assignment changes the member itself, so it replaces a value given
// through DefinirOpcao and remains after the call.
bool TNFSeW_ABRASFv1::GerarXml() {
  if (GruposNacionais && NFSe.OptanteSimplesNacional == snSim) NrOcorrAliquota = 1;
  IniciarRps(*this, FpAOwner.ConfigMsgDados().XmlRps.xmlns)->AppendChild(GerarInfRps());
  return true;
}

// Looks the name up in the integer table, then the flag table, then the options handled one by
// one. Names and values must match exactly, including case. False means either an unknown name or
// a value that is not accepted, and in both cases no member has changed.
bool TNFSeW_ABRASFv1::DefinirOpcao(std::string_view nome, std::string_view valor) {
  using W = TNFSeW_ABRASFv1;
  // Pairs each option name with a pointer to the int member it sets, so one loop serves them all.
  // A new occurrence option needs a line here, otherwise DefinirOpcao answers false for it.
  static constexpr std::pair<std::string_view, int W::*> kInts[] = {
      {"NrOcorrItemListaServico", &W::NrOcorrItemListaServico}, {"NrOcorrComplTomador", &W::NrOcorrComplTomador},
      {"NrOcorrOutrasRet", &W::NrOcorrOutrasRet}, {"NrOcorrAliquota", &W::NrOcorrAliquota},
      {"NrOcorrCodigoServicoNacional", &W::NrOcorrCodigoServicoNacional}, {"NrOcorrCodigoNbs", &W::NrOcorrCodigoNbs},
      {"NrOcorrBaseCalc", &W::NrOcorrBaseCalc}, {"NrOcorrDescIncond", &W::NrOcorrDescIncond},
      {"NrOcorrDescCond", &W::NrOcorrDescCond}, {"NrOcorrFoneTomador", &W::NrOcorrFoneTomador},
      {"NrOcorrEmailTomador", &W::NrOcorrEmailTomador}, {"NrOcorrValLiq", &W::NrOcorrValLiq},
      {"NrOcorrOptanteSN", &W::NrOcorrOptanteSN}, {"NrOcorrIncentCult", &W::NrOcorrIncentCult},
      {"NrOcorrCodigoCnae", &W::NrOcorrCodigoCnae}, {"NrOcorrCodTribMun", &W::NrOcorrCodTribMun},
      {"NrOcorrValorISSRetido_1", &W::NrOcorrValorISSRetido_1}, {"NrOcorrValorISSRetido_2", &W::NrOcorrValorISSRetido_2},
      {"NrOcorrValorTotalRecebido", &W::NrOcorrValorTotalRecebido},
      {"NrOcorrInformacoesComplemetares", &W::NrOcorrInformacoesComplemetares},
      {"NrOcorrInscEstTomador", &W::NrOcorrInscEstTomador}, {"NrOcorrOutrasInformacoes", &W::NrOcorrOutrasInformacoes},
      {"NrOcorrNaturezaOperacao", &W::NrOcorrNaturezaOperacao},
      {"NrOcorrRegimeEspecialTributacao", &W::NrOcorrRegimeEspecialTributacao},
      {"NrOcorrValorDeducoes", &W::NrOcorrValorDeducoes}, {"NrOcorrRazaoSocialInterm", &W::NrOcorrRazaoSocialInterm},
      {"NrOcorrRespRetencao", &W::NrOcorrRespRetencao}, {"NrOcorrMunIncid", &W::NrOcorrMunIncid},
      {"NrOcorrIdCidade", &W::NrOcorrIdCidade}, {"NrOcorrCodigoPaisTomador", &W::NrOcorrCodigoPaisTomador},
      {"NrOcorrStatus", &W::NrOcorrStatus}, {"NrOcorrValorPis", &W::NrOcorrValorPis},
      {"NrOcorrValorInss", &W::NrOcorrValorInss}, {"NrOcorrValorIr", &W::NrOcorrValorIr},
      {"NrOcorrValorCsll", &W::NrOcorrValorCsll}, {"NrOcorrValorIss", &W::NrOcorrValorIss},
      {"NrOcorrValorCofins", &W::NrOcorrValorCofins}, {"NrOcorrInscMunTomador", &W::NrOcorrInscMunTomador},
  };
  for (const auto& [n, campo] : kInts)
    if (n == nome) {
      // The text is compared, not parsed: "-1", "0" and "1" are accepted, while "01", "+1" or an
      // empty value return false and keep the previous setting.
      if (valor == "-1") this->*campo = -1;
      else if (valor == "0") this->*campo = 0;
      else if (valor == "1") this->*campo = 1;
      else return false;
      return true;
    }
  static constexpr std::pair<std::string_view, bool W::*> kBools[] = {
      {"DivAliq100", &W::DivAliq100}, {"GerarTagTomadorMesmoVazia", &W::GerarTagTomadorMesmoVazia},
      {"IdRpsSemPrefixo", &W::IdRpsSemPrefixo}, {"GruposNacionais", &W::GruposNacionais},
      {"LayoutFortaleza", &W::LayoutFortaleza},
      {"GerarAtividadeEventoAposConstrucaoCivil", &W::GerarAtividadeEventoAposConstrucaoCivil},
      {"GerarAtividadeEventoAposIncentivoFiscal", &W::GerarAtividadeEventoAposIncentivoFiscal}};
  // Same lookup for the flags, with a narrower range: "1" turns one on, "0" turns it off, and
  // "true" or "-1" is refused before anything is assigned.
  for (const auto& [n, campo] : kBools)
    if (n == nome) {
      if (valor != "0" && valor != "1") return false;
      this->*campo = valor == "1";
      return true;
    }
  if (nome == "PisCofinsValores" || nome == "AliquotaDoSimplesOuNo4") {
    // Checked first so that a refused value leaves both flags alone. The conditional that follows
    // yields the member itself rather than a copy, so the assignment lands on the flag that was
    // named.
    if (valor != "0" && valor != "1") return false;
    (nome == "PisCofinsValores" ? PisCofinsValores : AliquotaDoSimplesOuNo4) = valor == "1";
    return true;
  }
  if (nome == "FormatoAliq") {
    // The comma operator stores the format and then makes the return value true. Formats other
    // than tcDe2 and tcDe4 are refused.
    if (valor == "tcDe2") return FormatoAliq = tcDe2, true;
    if (valor == "tcDe4") return FormatoAliq = tcDe4, true;
    return false;
  }
  if (nome == "FormatoItemListaServico") {
    static constexpr std::pair<std::string_view, TFormatoItemListaServico> kFormatos[] = {
        {"filsComFormatacao", filsComFormatacao}, {"filsSemFormatacao", filsSemFormatacao},
        {"filsComFormatacaoSemZeroEsquerda", filsComFormatacaoSemZeroEsquerda},
        {"filsSemFormatacaoSemZeroEsquerda", filsSemFormatacaoSemZeroEsquerda}, {"filsNaoSeAplica", filsNaoSeAplica}};
    // Values are the enumerator names as text, so an enumerator added to the type stays
    // unreachable from configuration until it is listed above.
    for (const auto& [n, f] : kFormatos)
      if (n == valor) return FormatoItemListaServico = f, true;
    return false;
  }
  return false;
}

// Writes the header fields first and then the blocks, in document order. Moving a line here moves
// the element in the XML, which matters to a receiver that validates the sequence.
TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarInfRps() {
  auto inf = CreateElement("InfRps");
  TFiscXmlNode* n = inf.get();
  const auto& ir = NFSe.IdentificacaoRps;
  // The identifier joins the optional prefix, the digits of the number and the series as stored.
  // Number "12-3" with series "A1" gives "Rps_123A1", or "123A1" when IdRpsSemPrefixo is on. It is
  // kept in the note even if no attribute is written below.
  NFSe.InfID.ID = (IdRpsSemPrefixo ? "" : "Rps_") + Digitos(ir.Numero) + ir.Serie;
  const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
  // The attribute name comes from configuration, and an empty name means InfRps carries no
  // identifier attribute.
  if (!idAttr.empty()) n->SetAttribute(idAttr, NFSe.InfID.ID);
  n->AppendChild(GerarIdentificacaoRps());
  Campo(n, FormatoEmissao, "#4", "DataEmissao", 19, 19, 1, NFSe.DataEmissao, "Data e Hora de Emissão");
  Campo(n, tcStr, "#5", "NaturezaOperacao", 1, 3, NrOcorrNaturezaOperacao, NaturezaOperacaoToStr(NFSe.NaturezaOperacao),
        "Indicador de Natureza de Operação");
  // With retNenhum the element is left out whatever NrOcorrRegimeEspecialTributacao says; the
  // option counts only for a real regime.
  if (NFSe.RegimeEspecialTributacao != retNenhum)
    Campo(n, tcStr, "#6", "RegimeEspecialTributacao", 1, 1, NrOcorrRegimeEspecialTributacao,
          FpAOwner.RegimeEspecialTributacaoToStr(NFSe.RegimeEspecialTributacao),
          "Regime Especial de Tributação do ISSQN");
  Campo(n, tcStr, "#7", "OptanteSimplesNacional", 1, 1, NrOcorrOptanteSN,
        FpAOwner.SimNaoToStr(NFSe.OptanteSimplesNacional), "Indicador do Optante pelo Simples Nacional");
  Campo(n, tcStr, "#8", "IncentivadorCultural", 1, 1, NrOcorrIncentCult,
        FpAOwner.SimNaoToStr(NFSe.IncentivadorCultural), "Indicador de Incentivador Cultural");
  Campo(n, tcStr, "#9", "Status", 1, 1, NrOcorrStatus, FpAOwner.StatusRPSToStr(NFSe.StatusRps),
        "Indicador de Status");
  Campo(n, tcStr, "#11", "OutrasInformacoes", 1, 255, NrOcorrOutrasInformacoes, ComQuebras(NFSe.OutrasInformacoes),
        "Outras Informações");
  // Lets the optional blocks return null for "nothing to write". A node that is present is moved,
  // so the parent owns it afterwards.
  auto anexar = [n](TFiscXmlNodePtr e) {
    if (e) n->AppendChild(std::move(e));
  };
  anexar(GerarRpsSubstituido());
  anexar(GerarServico());
  anexar(GerarPrestador());
  anexar(GerarTomador());
  anexar(GerarIntermediarioServico());
  anexar(GerarImovel());
  anexar(GerarCondicaoPagamento());
  anexar(GerarConstrucaoCivil());
  // The event block is tied to this position, right after the construction block, and is not even
  // built when the flag is off.
  if (GerarAtividadeEventoAposConstrucaoCivil) anexar(GerarEvento());
  anexar(GerarComercioExterior());
  // LayoutFortaleza puts the IBSCBS group here, as the last child of InfRps, whereas
  // GruposNacionais puts it inside Valores. Both depend on TemDadosIBSCBS finding data.
  if (LayoutFortaleza && TemDadosIBSCBS(NFSe)) anexar(GerarXMLIBSCBS(NFSe.IBSCBS));
  return inf;
}

// Shared by the RPS itself and the one it replaces, so both have the same three children. The
// suffix affects only the field descriptions, never the tags, and each joined description is a
// temporary that lives until its Campo call ends.
TFiscXmlNodePtr TNFSeW_ABRASFv1::IdentificacaoDeRps(const char* tag, const TIdentificacaoRps& rps,
                                                    const std::string& sufixo) {
  auto e = CreateElement(tag);
  Campo(e.get(), tcStr, "#1", "Numero", 1, 15, 1, Digitos(rps.Numero), ("Numero do RPS" + sufixo).c_str());
  Campo(e.get(), tcStr, "#2", "Serie", 1, 5, 1, rps.Serie, ("Serie do RPS" + sufixo).c_str());
  Campo(e.get(), tcStr, "#3", "Tipo", 1, 1, 1, FpAOwner.TipoRPSToStr(rps.Tipo), ("Tipo do RPS" + sufixo).c_str());
  return e;
}

TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarIdentificacaoRps() {
  return IdentificacaoDeRps("IdentificacaoRps", NFSe.IdentificacaoRps, "");
}

TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarRpsSubstituido() {
  // The number alone decides whether a replaced RPS exists; a series or type without a number
  // produces no block.
  if (NFSe.RpsSubstituido.Numero.empty()) return nullptr;
  return IdentificacaoDeRps("RpsSubstituido", NFSe.RpsSubstituido, " Substituido");
}

// Valores comes first, then the classification codes and texts, then the municipality, the items
// and the layout extras. CodigoNbs has three possible places in this method, governed separately
// by NrOcorrCodigoNbs, LayoutFortaleza and GruposNacionais.
TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarServico() {
  const auto& s = NFSe.Servico;
  auto serv = CreateElement("Servico");
  TFiscXmlNode* n = serv.get();
  n->AppendChild(GerarValores());
  Campo(n, tcStr, "#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico), "Código do Item da Lista Prestação de Serviços");
  // A negative occurrence means this element does not belong to the layout, so the writer is not
  // called at all. With 0 or 1 the call is made and the occurrence is passed on.
  if (NrOcorrCodigoServicoNacional >= 0)
    Campo(n, tcStr, "#29", "CodigoServicoNacional", 1, 12, NrOcorrCodigoServicoNacional, s.CodigoServicoNacional);
  if (NrOcorrCodigoNbs >= 0) Campo(n, tcStr, "#29", "CodigoNbs", 1, 12, NrOcorrCodigoNbs, s.CodigoNBS);
  Campo(n, tcStr, "#30", "CodigoCnae", 1, 7, NrOcorrCodigoCnae, Digitos(s.CodigoCnae),
        "Classificação Nacional de Atividades Econômicas");
  Campo(n, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, NrOcorrCodTribMun, s.CodigoTributacaoMunicipio,
        "Codigo de tributação pelo ISSQN do municipio");
  Campo(n, tcStr, "#32", "Discriminacao", 1, 2000, 1, ComQuebras(s.Discriminacao), "Discriminação do Serviço");
  Campo(n, tcStr, "#", "InformacoesComplementares", 1, 255, NrOcorrInformacoesComplemetares,
        ComQuebras(NFSe.InformacoesComplementares));
  if (auto m = GerarCodigoMunicipioServico()) n->AppendChild(std::move(m));
  // Iterates by reference because each node is moved out of the returned list into Servico; empty
  // slots are passed over.
  for (auto& e : GerarItensServico())
    if (e) n->AppendChild(std::move(e));
  if (LayoutFortaleza) {
    const auto& f = NFSe.Servico.Valores.tribFed;
    Campo(n, tcStr, "#1", "CodigoNbs", 1, 9, 0, NFSe.Servico.CodigoNBS, "Código NBS");
    Campo(n, tcStr, "#1", "TipoRetencaoPisCofins", 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins),
          "Tipo de retenção do PIS/COFINS");
    Campo(n, tcStr, "#1", "TipoCstPisCofins", 2, 2, 0, CSTToStr(f.CST), "CST do PIS/COFINS");
  }
  // Unlike the other two places, the NBS code is reduced to digits here. The foreign trade group
  // follows it only when GerarComExt returns a node.
  if (GruposNacionais) {
    Campo(n, tcStr, "#32", "CodigoNbs", 1, 9, 0, texto::SomenteNumeros(NFSe.Servico.CodigoNBS), "Código NBS");
    if (auto c = GerarComExt(*this, NFSe.Servico.comExt)) n->AppendChild(std::move(c));
  }
  return serv;
}

// Returns the node detached, leaving the position to GerarServico, which attaches it after the
// texts and before the items.
TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarCodigoMunicipioServico() {
  return AddNode(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, Digitos(NFSe.Servico.CodigoMunicipio),
                 "Código IBGE do município");
}

// Amounts are written from three tables because two fields of another kind sit between them:
// IssRetido is a code and Aliquota has its own number format. Within a table, row order is element
// order.
TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarValores() {
  const auto& v = NFSe.Servico.Valores;
  auto val = CreateElement("Valores");
  TFiscXmlNode* n = val.get();
  // One row per amount: the occurrence is read from the options when the table is built, so option
  // changes must happen before this method runs.
  struct Linha { const char* id; const char* tag; int ocorr; double valor; const char* descricao; };
  // In document order; ValorIssRetido has two positions, one of them off.
  const Linha antes[] = {
      {"#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço"},
      {"#14", "ValorDeducoes", NrOcorrValorDeducoes, v.ValorDeducoes, "Valor das deduções para ISSQN"},
      {"#14", "ValorTotalRecebido", NrOcorrValorTotalRecebido, v.ValorTotalRecebido, "Valor Total Recebido"},
      {"#15", "ValorPis", NrOcorrValorPis, v.ValorPis, "Valor do PIS"},
      {"#16", "ValorCofins", NrOcorrValorCofins, v.ValorCofins, "Valor do COFINS"},
      {"#17", "ValorInss", NrOcorrValorInss, v.ValorInss, "Valor do INSS"},
      {"#18", "ValorIr", NrOcorrValorIr, v.ValorIr, "Valor do IR"},
      {"#19", "ValorCsll", NrOcorrValorCsll, v.ValorCsll, "Valor do CSLL"},
  };
  for (const auto& l : antes) Campo(n, tcDe2, l.id, l.tag, 1, 15, l.ocorr, l.valor, l.descricao);
  Campo(n, tcStr, "#20", "IssRetido", 1, 1, 1, FpAOwner.SituacaoTributariaToStr(v.IssRetido),
        "Indicador de ISS Retido");
  const Linha depois[] = {
      {"#21", "ValorIss", NrOcorrValorIss, v.ValorIss, "Valor do Imposto sobre Serviço"},
      {"#22", "ValorIssRetido", NrOcorrValorISSRetido_1, v.ValorIssRetido, "Valor do ISS Retido"},
      {"#23", "OutrasRetencoes", NrOcorrOutrasRet, v.OutrasRetencoes, "Valor de Outras Retenções"},
      {"#24", "BaseCalculo", NrOcorrBaseCalc, v.BaseCalculo, "Valor da Base de Cálculo do ISSQN"},
  };
  for (const auto& l : depois) Campo(n, tcDe2, l.id, l.tag, 1, 15, l.ocorr, l.valor, l.descricao);
  // For a Simples Nacional taxpayer or operation nature no4, this flag overrides the configured
  // occurrence. With NrOcorrAliquota at 0, the flag on and no4, the field is written with
  // occurrence 1; for other notes it stays 0.
  const bool aliquotaSempre =
      AliquotaDoSimplesOuNo4 && (NFSe.OptanteSimplesNacional == snSim || NFSe.NaturezaOperacao == no4);
  // This rate passes through NormatizarAliquota under DivAliq100, while the PIS and COFINS rates
  // further down are handed over as stored. Both use FormatoAliq for the decimals.
  Campo(n, FormatoAliq, "#25", "Aliquota", 1, 5, aliquotaSempre ? 1 : NrOcorrAliquota,
        NormatizarAliquota(v.Aliquota, DivAliq100), "Alíquota");
  const Linha fim[] = {
      {"#26", "ValorLiquidoNfse", NrOcorrValLiq, v.ValorLiquidoNfse, "Valor Liquido da NFS-e"},
      {"#22", "ValorIssRetido", NrOcorrValorISSRetido_2, v.ValorIssRetido, "Valor do ISS Retido"},
      {"#27", "DescontoIncondicionado", NrOcorrDescIncond, v.DescontoIncondicionado, "Valor Desconto Incondicionado"},
      {"#28", "DescontoCondicionado", NrOcorrDescCond, v.DescontoCondicionado, "Valor Desconto Condicionado"},
  };
  for (const auto& l : fim) Campo(n, tcDe2, l.id, l.tag, 1, 15, l.ocorr, l.valor, l.descricao);
  if (LayoutFortaleza)
    Campo(n, tcDe2, "#28", "BaseCalculoPisCofins", 1, 15, 0, NFSe.Servico.Valores.tribFed.vBCPisCofins,
          "Base de cálculo do PIS/COFINS");
  // National groups close the ordinary amounts: the tax group if GerarTribNacional yields one,
  // then IBSCBS when the note has data for it.
  if (GruposNacionais) {
    if (auto t = GerarTribNacional(*this, NFSe, TLayoutNacional::Ginfes)) n->AppendChild(std::move(t));
    if (TemDadosIBSCBS(NFSe)) n->AppendChild(GerarXMLIBSCBS(NFSe.IBSCBS));
  }
  // The retention type and CST go out with occurrence 1, and the base and both rates with 0. This
  // block is independent of LayoutFortaleza, which writes its own PIS/COFINS fields under
  // different tags.
  if (PisCofinsValores) {
    const auto& f = v.tribFed;
    Campo(n, tcStr, "#", "TpRetPisCofins", 1, 1, 1, tpRetPisCofinsToStr(f.tpRetPisCofins));
    Campo(n, tcStr, "#", "PisCofinsCst", 2, 2, 1, CSTToStr(f.CST));
    Campo(n, tcDe2, "#", "BcPisCofins", 1, 15, 0, f.vBCPisCofins);
    Campo(n, FormatoAliq, "#", "AliquotaPis", 1, 5, 0, f.pAliqPis);
    Campo(n, FormatoAliq, "#", "AliquotaCofins", 1, 5, 0, f.pAliqCofins);
  }
  return val;
}

// The provider block is created for every note, with no test for missing data, and identifies the
// provider through GerarCNPJ, where the taker uses GerarCPFCNPJ.
TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarPrestador() {
  const auto& p = NFSe.Prestador.IdentificacaoPrestador;
  auto prest = CreateElement("Prestador");
  prest->AppendChild(GerarCNPJ(p.CpfCnpj));
  Campo(prest.get(), tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, p.InscricaoMunicipal, "Inscrição Municipal");
  return prest;
}

TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarTomador() {
  const auto& t = NFSe.Tomador;
  const auto& id = t.IdentificacaoTomador;
  // Document, name, street, phone and e-mail decide whether there is a taker. Other fields, such
  // as a municipal registration alone, do not count. An absent taker gives null, or an empty
  // Tomador element when the layout asks for the tag regardless.
  if (id.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() &&
      t.Contato.Email.empty())
    return GerarTagTomadorMesmoVazia ? CreateElement("Tomador") : nullptr;
  auto tom = CreateElement("Tomador");
  if (!id.CpfCnpj.empty() || !id.InscricaoMunicipal.empty()) tom->AppendChild(GerarIdentificacaoTomador());
  Campo(tom.get(), tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome");
  // Code 0 is treated as no country given and 1058 as Brazil, so both go to the national address
  // branch below. While GruposNacionais is off, any country code goes there too.
  const auto& e = t.Endereco;
  // A taker abroad (a country other than Brazil) has its foreign address.
  if (GruposNacionais && e.CodigoPais != 0 && e.CodigoPais != 1058) {
    // A foreign taker without a street gets no address element; it does not fall back to the
    // national form, since that branch belongs to the outer condition. The contact is still added.
    if (!e.Endereco.empty()) {
      auto x = CreateElement("EnderecoExterior");
      // The stored country code is translated to the ISO numeric one for this group, whereas
      // GerarCodigoMunicipioUFTomador writes the stored code unchanged.
      Campo(x.get(), tcInt, "#38", "CodigoPais", 4, 4, 0, static_cast<long long>(CodigoPaisToISONumerico(e.CodigoPais)),
            "Código do País");
      Campo(x.get(), tcStr, "#39", "EnderecoCompletoExterior", 1, 255, 0, e.Endereco, "Endereço completo");
      Campo(x.get(), tcStr, "#1", "cEndPost", 1, 11, 1, e.CEP, "Código postal");
      Campo(x.get(), tcStr, "#1", "xCidade", 1, 60, 1, e.xMunicipio, "Cidade");
      Campo(x.get(), tcStr, "#1", "xEstProvReg", 1, 60, 1, e.UF, "Estado, província ou região");
      tom->AppendChild(std::move(x));
    }
  } else if (auto en = GerarEnderecoTomador()) {
    tom->AppendChild(std::move(en));
  }
  if (auto c = GerarContatoTomador()) tom->AppendChild(std::move(c));
  return tom;
}

TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarIdentificacaoTomador() {
  const auto& id = NFSe.Tomador.IdentificacaoTomador;
  auto i = CreateElement("IdentificacaoTomador");
  // The document may be empty here, because a municipal registration is enough for GerarTomador to
  // ask for this block.
  if (!id.CpfCnpj.empty()) i->AppendChild(GerarCPFCNPJ(id.CpfCnpj));
  Campo(i.get(), tcStr, "#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador, id.InscricaoMunicipal,
        "Inscrição Municipal");
  Campo(i.get(), tcStr, "#38", "InscricaoEstadual", 1, 20, NrOcorrInscEstTomador, id.InscricaoEstadual,
        "Inscrição Estadual");
  Campo(i.get(), tcStr, "#39", "Nif", 1, 40, 0, id.Nif, "NIF");
  return i;
}

// Decides whether the national address exists. Any one of these fields is enough to create it, but
// a complement or country code alone is not.
bool TNFSeW_ABRASFv1::SemEnderecoTomador() const {
  const auto& e = NFSe.Tomador.Endereco;
  return e.Endereco.empty() && e.Numero.empty() && e.Bairro.empty() && e.CodigoMunicipio.empty() && e.UF.empty() &&
         e.CEP.empty();
}

// Builds the first part of the address, up to Bairro, and leaves the element open for
// GerarEnderecoTomador to finish. Null means there is no address, and the caller must test it
// before adding anything.
TFiscXmlNodePtr TNFSeW_ABRASFv1::IniciarEnderecoTomador() {
  if (SemEnderecoTomador()) return nullptr;
  const auto& e = NFSe.Tomador.Endereco;
  auto end = CreateElement("Endereco");
  TFiscXmlNode* n = end.get();
  Campo(n, tcStr, "#39", "Endereco", 1, 125, 0, e.Endereco, "Logradouro");
  Campo(n, tcStr, "#40", "Numero", 1, 10, 0, e.Numero, "Número do Logradouro");
  Campo(n, tcStr, "#41", "Complemento", 1, 60, NrOcorrComplTomador, e.Complemento, "Complemento");
  Campo(n, tcStr, "#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro");
  return end;
}

TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarEnderecoTomador() {
  auto end = IniciarEnderecoTomador();
  if (!end) return nullptr;
  const auto& e = NFSe.Tomador.Endereco;
  TFiscXmlNode* n = end.get();
  // Municipality, state and perhaps country go between Bairro and Cep, so this loop has to stay
  // before the Cep line.
  for (auto& x : GerarCodigoMunicipioUFTomador())
    if (x) n->AppendChild(std::move(x));
  Campo(n, tcStr, "#45", "Cep", 8, 8, 0, Digitos(e.CEP), "CEP");
  return end;
}

// Returns sibling nodes without a parent, in the order they are to appear. An entry may be null,
// so the caller checks each one before moving it.
std::vector<TFiscXmlNodePtr> TNFSeW_ABRASFv1::GerarCodigoMunicipioUFTomador() {
  const auto& e = NFSe.Tomador.Endereco;
  const std::string mun = Digitos(e.CodigoMunicipio);
  std::vector<TFiscXmlNodePtr> r;
  r.push_back(AddNode(tcStr, "#43", "CodigoMunicipio", 7, 7, 0, mun, "Código IBGE do município"));
  r.push_back(AddNode(tcStr, "#44", "Uf", 2, 2, 0, e.UF, "Sigla da UF"));
  // The comparison uses the filtered digits, so "999.999-9" matches as well. Any other
  // municipality gets a country entry only when NrOcorrCodigoPaisTomador is 1.
  if (mun == "9999999" || NrOcorrCodigoPaisTomador == 1)
    r.push_back(AddNode(tcInt, "#45", "CodigoPais", 4, 4, NrOcorrCodigoPaisTomador,
                        static_cast<long long>(e.CodigoPais), "Código do País"));
  return r;
}

TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarContatoTomador() {
  const auto& c = NFSe.Tomador.Contato;
  // One of the two is enough to open Contato; the other is then governed by its own occurrence
  // option.
  if (c.Telefone.empty() && c.Email.empty()) return nullptr;
  auto e = CreateElement("Contato");
  Campo(e.get(), tcStr, "#46", "Telefone", 1, 11, NrOcorrFoneTomador, Digitos(c.Telefone), "Telefone");
  Campo(e.get(), tcStr, "#47", "Email", 1, 80, NrOcorrEmailTomador, c.Email, "Endereço de E-mail");
  return e;
}

TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarIntermediarioServico() {
  const auto& i = NFSe.Intermediario;
  // A name or a document is needed for the block; a municipal registration on its own does not
  // create it.
  if (i.RazaoSocial.empty() && i.Identificacao.CpfCnpj.empty()) return nullptr;
  auto e = CreateElement("IntermediarioServico");
  Campo(e.get(), tcStr, "#48", "RazaoSocial", 1, 115, 1, i.RazaoSocial, "Razão social ou Nome");
  e->AppendChild(GerarCPFCNPJ(i.Identificacao.CpfCnpj));
  Campo(e.get(), tcStr, "#50", "InscricaoMunicipal", 1, 15, 0, i.Identificacao.InscricaoMunicipal,
        "Inscrição Municipal");
  return e;
}

TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarConstrucaoCivil() {
  const auto& c = NFSe.ConstrucaoCivil;
  // The work code is the key of this block: without it, neither the Art nor the address of the
  // work is written.
  if (c.CodigoObra.empty()) return nullptr;
  auto e = CreateElement("ConstrucaoCivil");
  Campo(e.get(), tcStr, "#51", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra");
  Campo(e.get(), tcStr, "#52", "Art", 1, 15, 1, c.Art, "Arte");
  // The work address exists only in this layout and depends on the street. A note with just the
  // district or CEP filled in keeps CodigoObra and Art but gets no Endereco.
  if (LayoutFortaleza && !c.Endereco.Endereco.empty()) {
    const auto& a = c.Endereco;
    auto x = CreateElement("Endereco");
    Campo(x.get(), tcStr, "#53", "Endereco", 1, 125, 0, a.Endereco, "Logradouro");
    Campo(x.get(), tcStr, "#54", "Numero", 1, 10, 0, a.Numero, "Número do Logradouro");
    Campo(x.get(), tcStr, "#55", "Complemento", 1, 80, 0, a.Complemento, "Complemento");
    Campo(x.get(), tcStr, "#56", "Bairro", 1, 60, 0, a.Bairro, "Bairro");
    Campo(x.get(), tcStr, "#57", "CodigoMunicipio", 1, 7, 0, a.CodigoMunicipio, "Código IBGE do município");
    Campo(x.get(), tcStr, "#58", "Uf", 2, 2, 0, a.UF, "Sigla da UF");
    Campo(x.get(), tcStr, "#59", "Cep", 1, 8, 0, a.CEP, "CEP");
    e->AppendChild(std::move(x));
  }
  return e;
}

}  // namespace quinvo::nfse
