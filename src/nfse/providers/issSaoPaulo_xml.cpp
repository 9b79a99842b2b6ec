// São Paulo's RPS writer and its RPS / NFS-e reader.
#include <cmath>

#include "dfe/states/date_time.h"
#include "platform/base/datetime.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/date_time_text.h"
#include "nfse/model/code_tables.h"
#include "nfse/providers/issSaoPaulo.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_note_reading.h"
#include "nfse/providers/own_layout_valores.h"
#include "nfse/providers/own_layout_writing.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

namespace grupo = dfe::grupo;
using dfe::tcStr;
using dfe::tcDe2;

namespace {

// Four kinds count as taxed inside the municipality: the plain one and its exempt, immune and
// suspended forms. The writer then leaves MunicipioPrestacao empty, and the reader takes the
// provider's city as the place of incidence. Any other kind gets the opposite treatment in both
// places, so a new kind has to be weighed for both.
bool NoMunicipio(TTipoTributacaoRPS t) {
  return t == ttTribnoMun || t == ttTribnoMunIsento || t == ttTribnoMunImune || t == ttTribnoMunSuspensa;
}

// The amount charged in version 2: the final, else the initial, else the
// services' (none of them above zero: 0).
double ValorCobrado(const TValores& v) {
  // With a final of 1450 and services of 1500 the result is 1450. With final and initial both 0 it
  // is 1500, the services' amount.
  if (v.ValorFinalCobrado != 0) return v.ValorFinalCobrado;
  if (v.ValorInicialCobrado > 0) return v.ValorInicialCobrado;
  return v.ValorServicos > 0 ? v.ValorServicos : 0;
}

}  // namespace

// ---- writer ------------------------------------------------------------------

// The shared gIBSCBS without CST, cCredPres and gDif: cClassTrib and
// gTribRegular (its cClassTribReg) only.
void TNFSeW_ISSSaoPaulo::Configuracao() {
  // The base runs first because the lines below override settings it may make; called last, it
  // could undo them.
  TNFSeWClass::Configuracao();
  // The minimum occurrence for the five federal retentions that GerarXml writes in its loop:
  // required in version 2 and optional in the other layouts.
  FNrOcorr = VersaoNFSe == ve200 ? 1 : 0;
  NrOcorrCST = NrOcorrcCredPres = NrOcorrCSTReg = -1;
  GerargDif = false;
  GerarImovel = false;
}

TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarXMLDestinatario(const TDadosdaPessoa& d) {
  // The shared group, the reason for a missing NIF under São Paulo's name.
  auto e = TNFSeWClass::GerarXMLDestinatario(d);
  // The node is renamed in place, so its text and its position among the siblings stay as the base
  // class built them. The reader looks for the same name in LerXMLDestinatario, so both sides must
  // change together.
  if (TFiscXmlNode* t = e->Childrens().FindAnyNs("cNaoNIF")) t->SetName("NaoNIF");
  return e;
}

// The base class builds the shared children, then the property, the country of the result and the
// linked payments are appended in that order. Position in the XML follows the order of these
// calls. The reader's LerXMLIBSCBS takes the same three extra parts after its own base call.
TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarXMLIBSCBS(const TIBSCBSDPS& ib) {
  auto g = TNFSeWClass::GerarXMLIBSCBS(ib);
  g->AppendChild(GerarXMLImovel(ib.imovel));
  // The country comes from the note's municipal taxation, not from the group passed in. Zero or
  // less means no country, and the element is left out; otherwise the numeric code is turned into
  // its two-letter form.
  const int pais = NFSe.Servico.Valores.tribMun.cPaisResult;
  if (pais > 0) Campo(g.get(), tcStr, "cPaisResult", 2, 2, 0, CodigoPaisToSiglaISO(pais));
  // An empty payment list leaves out the whole group, so no bare gPgtoVinc element appears.
  if (ib.gPgtoVinc.pgto.Count() > 0) g->AppendChild(GerarXMLgPgtoVinc(ib.gPgtoVinc));
  return g;
}

TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarXMLImovel(const TDadosimovel& i) {
  // The shared group under São Paulo's name; without a CIB the work's code
  // stands in place of the property address.
  const std::string& obra = NFSe.ConstrucaoCivil.CodigoObra;
  // Only a work code without a CIB goes past this test. With both filled in, or with neither, the
  // base class writes the group and the work code is not added here.
  if (obra.empty() || !i.cCIB.empty()) {
    auto e = TNFSeWClass::GerarXMLImovel(i);
    // The base may return no node at all, for which reason the rename is guarded; the null is then
    // handed on to the caller.
    if (e) e->SetName("imovelobra");
    return e;
  }
  auto e = CreateElement("imovelobra");
  Campo(e.get(), tcStr, "inscImobFisc", 1, 30, 0, i.inscImobFisc);
  // The work code is required in this branch, which is reached only when it is not empty. The
  // property registration above it is optional.
  Campo(e.get(), tcStr, "cObra", 1, 30, 1, obra);
  return e;
}

// This replaces the base method instead of extending it, so nothing the shared group would add
// appears unless it is written here. The regular taxation needs three things at once: a CST, a
// class code, and the GerarTribRegular switch turned on. If one is lacking, cClassTrib stands
// alone.
TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarXMLgIBSCBS(const TgIBSCBS& gi) {
  auto e = CreateElement("gIBSCBS");
  Campo(e.get(), tcStr, "cClassTrib", 6, 6, 1, gi.cClassTrib);
  if (gi.gTribRegular.CSTReg != dfe::cstNenhum && !gi.gTribRegular.cClassTribReg.empty() && GerarTribRegular)
    e->AppendChild(GerarXMLgTribRegular(gi.gTribRegular));
  return e;
}

std::vector<TFiscXmlNodePtr> TNFSeW_ISSSaoPaulo::GerarXMLDocumentos() {
  // The shared group, its type code ("01", "99") as the integer São Paulo takes.
  auto docs = TNFSeWClass::GerarXMLDocumentos();
  // The text is changed inside nodes already built: "01" becomes "1", while "99" stays "99".
  // Documents without the element are passed over. On the way back LerXMLgReeRepRes restores the
  // leading zero.
  for (auto& d : docs)
    if (TFiscXmlNode* t = d->Childrens().FindAnyNs("tpReeRepRes"))
      t->SetText(std::to_string(InteiroDeTexto(t->Content())));
  return docs;
}

namespace {

// What the RPS rows read: the note, the provider, the component's line-break
// mark (written as "|" in the free texts) and the layout version.
struct TRpsSP : TLinhaCtx {
  // True for layout ve200 alone. It switches whole groups of rows: version 1 writes ValorServicos
  // near the start, while version 2 writes the final amount, the IPI, the NBS and the place of the
  // service near the end.
  bool v2;
};

// Joint notes and receipts have codes of their own here. On reading, the type is not taken back
// from the XML: the key's rows set it to trRPS.
constexpr TCodigo<TTipoRPS> kTiposRpsSP[] = {{trRPS, "RPS"}, {trNFConjugada, "RPS-M"}, {trCupom, "RPS-C"}};
// Serves the taker's ISS and the intermediary's alike. The reader compares against the literal
// texts "true" and "false" and does not use this table, so a change here needs the same change in
// the reader's rows.
constexpr TCodigo<TnfseSituacaoTributaria> kRetidoSP[] = {{stNormal, "false"}, {stRetencao, "true"}};

// The order of the rows is the order of the elements: registration, series, number. The reader
// finds them by name, so its own table may list them differently.
constexpr grupo::TCampo kChaveRpsSP[] = {
    Linha(tcStr, "InscricaoPrestador", 1, 11, 1,
          QUINVO_LINHA_DE(TRpsSP, x.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
    Linha(tcStr, "SerieRPS", 1, 5, 1, QUINVO_LINHA_DE(TRpsSP, x.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "NumeroRPS", 1, 12, 1, QUINVO_LINHA_DE(TRpsSP, x.n.IdentificacaoRps.Numero)),
};
// A table of its own for a single row, so that the including group can drop it by condition. It is
// included when v2 is false; in version 2 the charged amount goes out as ValorFinalCobrado
// instead.
constexpr grupo::TCampo kValorServicosV1SP[] = {
    Linha(tcDe2, "ValorServicos", 1, 15, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorServicos)),
};
// The signature is copied from the note and not computed here, so the note must be signed before
// GerarXml runs. It stands apart from the other tables because it comes before the key.
constexpr grupo::TCampo kAssinaturaSP[] = {
    Linha(tcStr, "Assinatura", 1, 2000, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Assinatura)),
};
// After the key, up to the federal retentions.
constexpr grupo::TCampo kRpsInicioSP[] = {
    Linha(tcStr, "TipoRPS", 1, 5, 1, QUINVO_LINHA_DE(TRpsSP, CodigoDe(kTiposRpsSP, x.n.IdentificacaoRps.Tipo))),
    Linha(dfe::tcDat, "DataEmissao", 1, 10, 1, QUINVO_LINHA_DE(TRpsSP, x.n.DataEmissao)),
    Linha(tcStr, "StatusRPS", 1, 1, 1, QUINVO_LINHA_DE(TRpsSP, x.n.StatusRps == srNormal ? "N" : "C")),
    Linha(tcStr, "TributacaoRPS", 1, 1, 1, QUINVO_LINHA_DE(TRpsSP, x.p.TipoTributacaoRPSToStr(x.n.TipoTributacaoRPS))),
    GrupoLinhas<kValorServicosV1SP>("", QUINVO_LINHA_DE(TRpsSP, !x.v2)),
    Linha(tcDe2, "ValorDeducoes", 1, 15, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorDeducoes)),
};
// After the federal retentions, up to the taker's document.
constexpr grupo::TCampo kRpsServicoSP[] = {
    Linha(tcStr, "CodigoServico", 1, 5, 1,
          QUINVO_LINHA_DE(TRpsSP, texto::SomenteNumeros(x.n.Servico.ItemListaServico))),
    Linha(tcStr, "AliquotaServicos", 1, 6, 1,
          QUINVO_LINHA_DE(TRpsSP, saopaulo::Aliquota(x.n.Servico.Valores.Aliquota))),
    Linha(tcStr, "ISSRetido", 1, 5, 1, QUINVO_LINHA_DE(TRpsSP, CodigoDe(kRetidoSP, x.n.Servico.Valores.IssRetido))),
};
// Each row is optional, yet GerarEnderecoTomador returns the enclosing element even when the
// address is empty. Cidade carries the municipality's code, not its name, and the CEP is reduced
// to its digits.
constexpr grupo::TCampo kEnderecoTomadorSP[] = {
    Linha(tcStr, "TipoLogradouro", 1, 10, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Tomador.Endereco.TipoLogradouro)),
    Linha(tcStr, "Logradouro", 1, 50, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Tomador.Endereco.Endereco)),
    Linha(tcStr, "NumeroEndereco", 1, 9, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Tomador.Endereco.Numero)),
    Linha(tcStr, "ComplementoEndereco", 1, 30, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Tomador.Endereco.Complemento)),
    Linha(tcStr, "Bairro", 1, 50, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Tomador.Endereco.Bairro)),
    Linha(tcStr, "Cidade", 1, 10, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Tomador.Endereco.CodigoMunicipio)),
    Linha(tcStr, "UF", 1, 2, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Tomador.Endereco.UF)),
    Linha(tcStr, "CEP", 1, 8, 0, QUINVO_LINHA_DE(TRpsSP, texto::SomenteNumeros(x.n.Tomador.Endereco.CEP))),
};
// After the taker's document, up to its address.
constexpr grupo::TCampo kRpsTomadorSP[] = {
    Linha(tcStr, "InscricaoMunicipalTomador", 1, 8, 0,
          QUINVO_LINHA_DE(TRpsSP, texto::SomenteNumeros(x.n.Tomador.IdentificacaoTomador.InscricaoMunicipal))),
    Linha(tcStr, "InscricaoEstadualTomador", 1, 19, 0,
          QUINVO_LINHA_DE(TRpsSP, texto::SomenteNumeros(x.n.Tomador.IdentificacaoTomador.InscricaoEstadual))),
    Linha(tcStr, "RazaoSocialTomador", 1, 75, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Tomador.RazaoSocial)),
};
// After the taker's address, up to the intermediary's document.
constexpr grupo::TCampo kEmailTomadorSP[] = {
    Linha(tcStr, "EmailTomador", 1, 75, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Tomador.Contato.Email)),
};
// After the intermediary's document (written with it).
constexpr grupo::TCampo kIntermediarioSP[] = {
    Linha(tcStr, "InscricaoMunicipalIntermediario", 1, 8, 0,
          QUINVO_LINHA_DE(TRpsSP, texto::SomenteNumeros(x.n.Intermediario.Identificacao.InscricaoMunicipal))),
    Linha(tcStr, "ISSRetidoIntermediario", 1, 5, 0,
          QUINVO_LINHA_DE(TRpsSP, CodigoDe(kRetidoSP, x.n.Intermediario.IssRetido))),
    Linha(tcStr, "EmailIntermediario", 1, 75, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Intermediario.Contato.Email)),
};
// Version 2 only. The amount is chosen by ValorCobrado, so a note that has nothing but the
// services' amount still gets a final one.
constexpr grupo::TCampo kValorFinalV2SP[] = {
    Linha(tcDe2, "ValorFinalCobrado", 1, 15, 1, QUINVO_LINHA_DE(TRpsSP, ValorCobrado(x.n.Servico.Valores))),
};
// The IPI and the suspension flag share one condition and go out together. The flag is "1" for a
// suspension by administrative process; every other value of ExigibilidadeISS gives "0".
constexpr grupo::TCampo kIpiV2SP[] = {
    Linha(tcDe2, "ValorIPI", 1, 15, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorIPI)),
    Linha(tcStr, "ExigibilidadeSuspensa", 1, 1, 1,
          QUINVO_LINHA_DE(TRpsSP, x.n.Servico.ExigibilidadeISS == exiSuspensaProcessoAdministrativo ? "1" : "0")),
};
// Kept apart from the IPI rows because NCM, which belongs to both layouts, is written between
// them.
constexpr grupo::TCampo kNbsV2SP[] = {
    Linha(tcStr, "NBS", 1, 15, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.CodigoNBS)),
};
// This row and the country's below exclude each other. In version 2 a note with a municipality
// code, say 3550308, gets cLocPrestacao; one with an empty code gets cPaisPrestacao.
constexpr grupo::TCampo kLocalV2SP[] = {
    Linha(tcStr, "cLocPrestacao", 7, 7, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.CodigoMunicipio)),
};
// Used when the municipality code is empty, which makes an empty code mean a service rendered
// abroad. The numeric country code is written in its two-letter form.
constexpr grupo::TCampo kPaisV2SP[] = {
    Linha(tcStr, "cPaisPrestacao", 2, 2, 1, QUINVO_LINHA_DE(TRpsSP, CodigoPaisToSiglaISO(x.n.Servico.CodigoPais))),
};
// From the description on; MunicipioPrestacao only for a service taxed
// outside the municipality.
constexpr grupo::TCampo kRpsFimSP[] = {
    Linha(tcStr, "Discriminacao", 1, 2000, 1, QUINVO_LINHA_DE(TRpsSP, x.Livre(x.n.Servico.Discriminacao))),
    Linha(tcDe2, "ValorCargaTributaria", 1, 15, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.ValorCargaTributaria)),
    Linha(dfe::tcDe4, "PercentualCargaTributaria", 1, 5, 0,
          QUINVO_LINHA_DE(TRpsSP, x.n.Servico.PercentualCargaTributaria)),
    Linha(tcStr, "FonteCargaTributaria", 1, 10, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.FonteCargaTributaria)),
    Linha(tcStr, "CodigoCEI", 1, 12, 0, QUINVO_LINHA_DE(TRpsSP, x.n.ConstrucaoCivil.nCei)),
    Linha(tcStr, "MatriculaObra", 1, 12, 0, QUINVO_LINHA_DE(TRpsSP, x.n.ConstrucaoCivil.nMatri)),
    Linha(tcStr, "MunicipioPrestacao", 1, 7, 0,
          QUINVO_LINHA_DE(TRpsSP, NoMunicipio(x.n.TipoTributacaoRPS) ? std::string() : x.n.Servico.CodigoMunicipio)),
    Linha(tcStr, "NumeroEncapsulamento", 1, 12, 0, QUINVO_LINHA_DE(TRpsSP, x.n.ConstrucaoCivil.nNumeroEncapsulamento)),
    Linha(tcDe2, "ValorTotalRecebido", 1, 15, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.ValorTotalRecebido)),
    Linha(tcStr, "RetencaoPisCofins", 1, 1, 0,
          QUINVO_LINHA_DE(TRpsSP, tpRetPisCofinsToStr(x.n.Servico.Valores.tribFed.tpRetPisCofins))),
    GrupoLinhas<kValorFinalV2SP>("", QUINVO_LINHA_DE(TRpsSP, x.v2)),
    Linha(tcDe2, "ValorMulta", 1, 15, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorMulta)),
    Linha(tcDe2, "ValorJuros", 1, 15, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorJuros)),
    GrupoLinhas<kIpiV2SP>("", QUINVO_LINHA_DE(TRpsSP, x.v2)),
    Linha(tcStr, "NCM", 1, 15, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.CodigoNCM)),
    GrupoLinhas<kNbsV2SP>("", QUINVO_LINHA_DE(TRpsSP, x.v2)),
    GrupoLinhas<kLocalV2SP>("", QUINVO_LINHA_DE(TRpsSP, x.v2 && !x.n.Servico.CodigoMunicipio.empty())),
    GrupoLinhas<kPaisV2SP>("", QUINVO_LINHA_DE(TRpsSP, x.v2 && x.n.Servico.CodigoMunicipio.empty())),
};

}  // namespace

// Bridges the row tables and the shared writing code. Every table passes through here, so each row
// sees the same kind of context, whatever part of the RPS it writes.
void TNFSeW_ISSSaoPaulo::EscreverLinhasSP(TFiscXmlNode* pai, std::span<const grupo::TCampo> linhas) {
  // The context is rebuilt on each call and serves that call alone. The inner braces fill the
  // shared base: the note, the provider, the configured line break and the "|" that replaces it.
  // The last value is v2.
  const TRpsSP x{{NFSe, FpAOwner, Opcoes().QuebraLinha(), "|"}, VersaoNFSe == ve200};
  EscreverGrupos(*this, pai, linhas, &x);
}

// The key is a nested element, so it gets a node of its own and cannot be one more table written
// straight into the root.
TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarChaveRPS() {
  auto e = CreateElement("ChaveRPS");
  EscreverLinhasSP(e.get(), kChaveRpsSP);
  return e;
}

// The parties' documents are the shared ones, written with a document or a
// NIF only, so never with a reason for a missing NIF.
TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarCPFCNPJTomador() {
  const auto& idt = NFSe.Tomador.IdentificacaoTomador;
  // Letters are kept along with the digits, so a document number that contains letters is not cut
  // down. Punctuation falls away: "99.888.777/0001-61" becomes "99888777000161".
  const std::string doc = texto::LetrasENumerosMaiusculas(idt.CpfCnpj);
  // The NIF is used in version 2 only. In the older layout a taker known by a NIF alone therefore
  // counts as having no document.
  const std::string nif = VersaoNFSe == ve200 ? idt.Nif : std::string();
  // A null result tells GerarXml to leave the element out, which avoids an empty CPFCNPJTomador.
  if (doc.empty() && nif.empty()) return nullptr;
  auto e = CreateElement("CPFCNPJTomador");
  GerarDocumentoIBSCBS(e.get(), doc, nif, {});
  return e;
}

// Unlike the documents' methods, this one never returns null; GerarXml appends the result without
// a test and relies on that.
TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarEnderecoTomador() {
  auto e = CreateElement("EnderecoTomador");
  EscreverLinhasSP(e.get(), kEnderecoTomadorSP);
  return e;
}

// No NIF is considered for the intermediary. A null result does more than leave out this element:
// GerarXml then skips the intermediary's registration, retention and e-mail as well.
TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarCPFCNPJIntermediario() {
  const std::string doc = texto::LetrasENumerosMaiusculas(NFSe.Intermediario.Identificacao.CpfCnpj);
  if (doc.empty()) return nullptr;
  auto e = CreateElement("CPFCNPJIntermediario");
  GerarDocumentoIBSCBS(e.get(), doc, {}, {});
  return e;
}

bool TNFSeW_ISSSaoPaulo::GerarXml() {
  // Must come before any row is written, since it sets FNrOcorr and the switches that the
  // tax-reform methods read.
  Configuracao();
  Opcoes().SetSuprimirDecimais(true);
  IniciarEscrita(*this, '.');
  // A read-only alias of NFSe, not a copy, so the identifier assigned on the next line is visible
  // through it too.
  const TNFSe& n = NFSe;
  // The identifier is the RPS number alone. Reading a key without an identifier builds it from
  // number and series, so number 15 of series A gives "15" here and "15A" there.
  NFSe.InfID.ID = n.IdentificacaoRps.Numero;
  auto raiz = CreateElement("RPS", FpAOwner.ConfigMsgDados().LoteRps.xmlns);
  TFiscXmlNode* r = raiz.get();
  // The children are appended in call order, and the tables are cut exactly where an element built
  // by a method has to come between rows. Moving a call moves its elements in the XML.
  EscreverLinhasSP(r, kAssinaturaSP);
  r->AppendChild(GerarChaveRPS());
  EscreverLinhasSP(r, kRpsInicioSP);
  const TValores& v = n.Servico.Valores;
  // Five amounts share one format and differ in tag and value only. They sit in a loop and not in
  // a table because their minimum occurrence, FNrOcorr, depends on the layout and is known only at
  // run time.
  for (const auto& [tag, valor] : {std::pair{"ValorPIS", v.ValorPis}, std::pair{"ValorCOFINS", v.ValorCofins},
                                   std::pair{"ValorINSS", v.ValorInss}, std::pair{"ValorIR", v.ValorIr},
                                   std::pair{"ValorCSLL", v.ValorCsll}})
    Campo(r, tcDe2, tag, 1, 15, FNrOcorr, valor);
  EscreverLinhasSP(r, kRpsServicoSP);
  // Without a document just this element is missing; the taker's name, registrations, address and
  // e-mail are still handled below.
  if (auto t = GerarCPFCNPJTomador()) r->AppendChild(std::move(t));
  EscreverLinhasSP(r, kRpsTomadorSP);
  r->AppendChild(GerarEnderecoTomador());
  EscreverLinhasSP(r, kEmailTomadorSP);
  // The intermediary's other elements only with its document.
  if (auto i = GerarCPFCNPJIntermediario()) {
    // The document comes first and its companion rows after it. The test above covers both steps,
    // so those rows cannot appear on their own.
    r->AppendChild(std::move(i));
    EscreverLinhasSP(r, kIntermediarioSP);
  }
  EscreverLinhasSP(r, kRpsFimSP);
  // The tax-reform group also for a class code alone.
  if (TemGrupoIBSCBS(n.IBSCBS) || !n.IBSCBS.valores.trib.gIBSCBS.cClassTrib.empty())
    r->AppendChild(GerarXMLIBSCBS(n.IBSCBS));
  // Ownership of the tree passes to the document here, and raiz is empty afterwards. Everything
  // that belongs in the RPS has to be appended before this line.
  Document().SetRoot(std::move(raiz));
  // The result is true on every path that gets here; it says nothing about whether the fields held
  // acceptable values.
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {

// The digits of a code as a number (0 without digits or past nine of them):
// the RPS's place of the service; the addresses' codes are read whole
// (CodigoIbge: 0 when not a number).
int Inteiro(const std::string& s) { return InteiroDeTexto(texto::SomenteNumeros(s)); }

// The taxation code of the note or the RPS; one São Paulo does not name is
// taxation in the municipality.
TTipoTributacaoRPS Tributacao(IFiscNFSeXProvider& p, const std::string& t) {
  // The code is put in capitals before the lookup, so a lower-case "t" is treated as "T". The
  // fallback matters later: NoMunicipio counts it as local, and a note with an unknown code gets
  // the provider's city as its place of incidence.
  return LidoOu(ttTribnoMun, texto::MaiusculasAscii(t), &IFiscNFSeXProvider::StrToTipoTributacaoRPS, p);
}

// The São Paulo reader whose rows are being read.
TNFSeR_ISSSaoPaulo& LeitorSP(TLeituraCtx& c) { return static_cast<TNFSeR_ISSSaoPaulo&>(c.r); }

// An address, its municipality's name (and state, when it has none) from the table.
constexpr TLeituraDe<TEndereco> kEnderecoSP[] = {
    {"TipoLogradouro", &TEndereco::TipoLogradouro},
    {"Logradouro", &TEndereco::Endereco},
    {"NumeroEndereco", &TEndereco::Numero},
    {"ComplementoEndereco", &TEndereco::Complemento},
    {"Bairro", &TEndereco::Bairro},
    {"Cidade", &TEndereco::CodigoMunicipio},
    {"UF", &TEndereco::UF},
    {"CEP", &TEndereco::CEP},
};

// A missing element leaves the address as it was. The rows must be read before the naming step,
// which works from the municipality code they store and may fill in the state they left empty.
void LerEndereco(TNFSeRClass& r, const TFiscXmlNode* n, TEndereco& e) {
  if (!n) return;
  LerLeituras(n, kEnderecoSP, e);
  NomearMunicipio(r, e, CodigoIbge(e.CodigoMunicipio));
}

// Shared by the note and the RPS, each of which includes it through a row with an empty name. Such
// a row works on the current element itself and not on a child. The amounts have to be in place
// before SomarTotalELiquido runs.
constexpr TLinhaLida kValoresSP[] = {
    QUINVO_LIDO_CTX("ValorServicos", c.nf.Servico.Valores.ValorServicos = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorDeducoes", c.nf.Servico.Valores.ValorDeducoes = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorPIS", c.nf.Servico.Valores.ValorPis = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorCOFINS", c.nf.Servico.Valores.ValorCofins = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorINSS", c.nf.Servico.Valores.ValorInss = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorIR", c.nf.Servico.Valores.ValorIr = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorCSLL", c.nf.Servico.Valores.ValorCsll = Decimal(n, t)),
};
// The RPS key; an RPS read without an id takes its number and series.
constexpr TLinhaLida kChaveRpsLidaSP[] = {
    QUINVO_LIDO_CTX("InscricaoPrestador", c.nf.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(n, t)),
    QUINVO_LIDO_CTX("NumeroRPS", c.nf.IdentificacaoRps.Numero = Texto(n, t)),
    QUINVO_LIDO_CTX("SerieRPS", c.nf.IdentificacaoRps.Serie = Texto(n, t)),
    QUINVO_LIDO_CTX("", c.nf.IdentificacaoRps.Tipo = trRPS),
    QUINVO_LIDO_CTX("", if (c.nf.InfID.ID.empty()) c.nf.InfID.ID =
                            texto::SomenteNumeros(c.nf.IdentificacaoRps.Numero) + c.nf.IdentificacaoRps.Serie),
};
// Identifies the issued note, whereas the RPS key identifies the request it came from. Both fill
// the provider's registration, and in the note's table this key is read first.
constexpr TLinhaLida kChaveNFeSP[] = {
    QUINVO_LIDO_CTX("InscricaoPrestador", c.nf.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(n, t)),
    QUINVO_LIDO_CTX("NumeroNFe", c.nf.Numero = Texto(n, t)),
    QUINVO_LIDO_CTX("CodigoVerificacao", c.nf.CodigoVerificacao = Texto(n, t)),
    QUINVO_LIDO_CTX("ChaveNotaNacional", c.nf.ChaveAcesso = Texto(n, t)),
};
// The name is empty because the number is looked for inside the element passed in, as a CNPJ or as
// a CPF.
constexpr TLinhaLida kDocPrestadorSP[] = {
    QUINVO_LIDO_CTX("", c.nf.Prestador.IdentificacaoPrestador.CpfCnpj = CnpjOuCpfLido(n)),
};
// The reader accepts more than the writer produces: a reason for a missing NIF is read here,
// though GerarCPFCNPJTomador never writes one.
constexpr TLinhaLida kDocTomadorSP[] = {
    QUINVO_LIDO_CTX("", c.nf.Tomador.IdentificacaoTomador.CpfCnpj = CnpjOuCpfLido(n)),
    QUINVO_LIDO_CTX("NIF", c.nf.Tomador.IdentificacaoTomador.Nif = Texto(n, t)),
    QUINVO_LIDO_CTX("NaoNIF", c.nf.Tomador.IdentificacaoTomador.cNaoNIF = StrToNaoNIF(c.ok, Texto(n, t))),
};
// Has no NIF rows, in step with the writer, which passes an empty NIF for the intermediary.
constexpr TLinhaLida kDocIntermediarioSP[] = {
    QUINVO_LIDO_CTX("", c.nf.Intermediario.Identificacao.CpfCnpj = CnpjOuCpfLido(n)),
};
// The taker, as the RPS and the note both carry it.
constexpr TLinhaLida kTomadorSP[] = {
    QUINVO_LIDO_CTX("CPFCNPJTomador", LeitorSP(c).LerCPFCNPJTomador(Filho(n, t))),
    QUINVO_LIDO_CTX("RazaoSocialTomador", c.nf.Tomador.RazaoSocial = Texto(n, t)),
    QUINVO_LIDO_CTX("InscricaoMunicipalTomador", c.nf.Tomador.IdentificacaoTomador.InscricaoMunicipal = Texto(n, t)),
    QUINVO_LIDO_CTX("InscricaoEstadualTomador", c.nf.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(n, t)),
    QUINVO_LIDO_CTX("EmailTomador", c.nf.Tomador.Contato.Email = Texto(n, t)),
    QUINVO_LIDO_CTX("EnderecoTomador", LeitorSP(c).LerEnderecoTomador(Filho(n, t))),
};

// The issued note; its sums, the place of the service and the tax-reform
// groups follow in LerXmlNfse.
constexpr TLinhaLida kNfseSP[] = {
    QUINVO_LIDO_CTX("NumeroLote", c.nf.NumeroLote = Texto(n, t)),
    QUINVO_LIDO_CTX("DataEmissaoNFe", c.nf.DataEmissao = c.nf.Competencia = DataDoCampoOuVazia(n, t, dfe::tcDatHor)),
    QUINVO_LIDO_CTX("DataEmissaoRPS", c.nf.DataEmissaoRps = DataDoCampoOuVazia(n, t, dfe::tcDat)),
    QUINVO_LIDO_CTX("StatusNFe", c.nf.SituacaoNfse = Texto(n, t) == "C" ? snCancelado : snNormal),
    QUINVO_LIDO_CTX("DataCancelamento",
                    if (c.nf.SituacaoNfse == snCancelado)
                      c.nf.NfseCancelamento.DataHora = DataDoCampoOuVazia(n, t, dfe::tcDat)),
    QUINVO_LIDO_CTX("TributacaoNFe", c.nf.TipoTributacaoRPS = Tributacao(c.p, Texto(n, t))),
    QUINVO_LIDO_CTX("OpcaoSimples", c.nf.OptanteSimplesNacional = Texto(n, t) == "0" ? snNao : snSim),
    QUINVO_LIDO_CTX("CodigoServico", c.nf.Servico.ItemListaServico = c.r.NormatizarItemListaServico(Texto(n, t))),
    QUINVO_LIDO_CTX("Discriminacao", c.nf.Servico.Discriminacao = ComCRLF(Texto(n, t), c.quebra)),
    QUINVO_LIDO_CTX("ISSRetido", c.nf.Servico.Valores.IssRetido = Texto(n, t) == "false" ? stNormal : stRetencao),
    QUINVO_LIDO_CTX("", LerLinhas(c, n, kValoresSP)),
    QUINVO_LIDO_CTX("AliquotaServicos",
                    c.nf.Servico.Valores.Aliquota = c.nf.ValoresNfse.Aliquota = Decimal(n, t) * 100),
    QUINVO_LIDO_CTX("ValorISS", c.nf.Servico.Valores.ValorIss = c.nf.ValoresNfse.ValorIss = Decimal(n, t)),
    QUINVO_LIDO_CTX("RazaoSocialPrestador", c.nf.Prestador.RazaoSocial = Texto(n, t)),
    QUINVO_LIDO_CTX("EmailPrestador", c.nf.Prestador.Contato.Email = Texto(n, t)),
    QUINVO_LIDO_CTX("ChaveNFe", LeitorSP(c).LerChaveNFe(Filho(n, t))),
    QUINVO_LIDO_CTX("ChaveRPS", LeitorSP(c).LerChaveRPS(Filho(n, t))),
    QUINVO_LIDO_CTX("CPFCNPJPrestador", LeitorSP(c).LerCPFCNPJPrestador(Filho(n, t))),
    QUINVO_LIDO_CTX("EnderecoPrestador", LeitorSP(c).LerEnderecoPrestador(Filho(n, t))),
    QUINVO_LIDO_CTX("", LerLinhas(c, n, kTomadorSP)),
    QUINVO_LIDO_CTX("MunicipioPrestacao", c.nf.Servico.CodigoMunicipio = Texto(n, t)),
    QUINVO_LIDO_CTX("NumeroEncapsulamento", c.nf.ConstrucaoCivil.nNumeroEncapsulamento = Texto(n, t)),
    QUINVO_LIDO_CTX("ValorTotalRecebido", c.nf.Servico.ValorTotalRecebido = Decimal(n, t)),
    QUINVO_LIDO_CTX("RetencaoPisCofins",
                    c.nf.Servico.Valores.tribFed.tpRetPisCofins = StrTotpRetPisCofins(c.ok, Texto(n, t))),
    QUINVO_LIDO_CTX("NBS", c.nf.Servico.CodigoNBS = Texto(n, t)),
};
// The amounts of the tax reform the municipality worked out.
constexpr TLinhaLida kRetornoComplementarSP[] = {
    QUINVO_LIDO_CTX("ValorBCIBSCBS", c.nf.infNFSe.IBSCBS.valores.vBC = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqEstadualIBS", c.nf.infNFSe.IBSCBS.valores.uf.pIBSUF = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorPercRedEstadualIBS", c.nf.infNFSe.IBSCBS.valores.uf.pRedAliqUF = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqEfetivaEstadualIBS", c.nf.infNFSe.IBSCBS.valores.uf.pAliqEfetUF = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqMunicipalIBS", c.nf.infNFSe.IBSCBS.valores.mun.pIBSMun = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorPercRedMunicipalIBS", c.nf.infNFSe.IBSCBS.valores.mun.pRedAliqMun = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqEfetivaMunicipalIBS", c.nf.infNFSe.IBSCBS.valores.mun.pAliqEfetMun = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqCBS", c.nf.infNFSe.IBSCBS.valores.fed.pCBS = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorPercRedCBS", c.nf.infNFSe.IBSCBS.valores.fed.pRedAliqCBS = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqEfetivaCBS", c.nf.infNFSe.IBSCBS.valores.fed.pAliqEfetCBS = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorEstadualIBS", c.nf.infNFSe.IBSCBS.totCIBS.gIBS.gIBSUFTot.vIBSUF = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorMunicipalIBS", c.nf.infNFSe.IBSCBS.totCIBS.gIBS.gIBSMunTot.vIBSMun = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorIBS", c.nf.infNFSe.IBSCBS.totCIBS.gIBS.vIBSTot = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorCBS", c.nf.infNFSe.IBSCBS.totCIBS.gCBS.vCBS = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqEstadualIBSCompraGov", c.nf.infNFSe.IBSCBS.totCIBS.gTribCompraGov.pIBSUF = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqMunicipalIBSCompraGov",
                    c.nf.infNFSe.IBSCBS.totCIBS.gTribCompraGov.pIBSMun = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqCBSCompraGov", c.nf.infNFSe.IBSCBS.totCIBS.gTribCompraGov.pCBS = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqEstadualRegularIBS",
                    c.nf.infNFSe.IBSCBS.totCIBS.gTribRegular.pAliqEfeRegIBSUF = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorEstadualRegularIBS", c.nf.infNFSe.IBSCBS.totCIBS.gTribRegular.vTribRegIBSUF = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqMunicipalRegularIBS",
                    c.nf.infNFSe.IBSCBS.totCIBS.gTribRegular.pAliqEfeRegIBSMun = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorMunicipalRegularIBS",
                    c.nf.infNFSe.IBSCBS.totCIBS.gTribRegular.vTribRegIBSMun = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorAliqRegularCBS", c.nf.infNFSe.IBSCBS.totCIBS.gTribRegular.pAliqEfeRegCBS = Decimal(n, t)),
    QUINVO_LIDO_CTX("ValorRegularCBS", c.nf.infNFSe.IBSCBS.totCIBS.gTribRegular.vTribRegCBS = Decimal(n, t)),
};
// After the note's sums: the tax-reform groups.
constexpr TLinhaLida kNfseReformaSP[] = {
    QUINVO_LIDO_CTX("IBSCBS", c.r.LerXMLIBSCBS(Filho(n, t), c.nf.IBSCBS)),
    QUINVO_LIDO_CTX("RetornoComplementarIBSCBS", LeitorSP(c).LerRetornoComplementarIBSCBS(Filho(n, t))),
};
// The RPS, then its sums.
constexpr TLinhaLida kRpsLidoSP[] = {
    QUINVO_LIDO_CTX("Assinatura", c.nf.Assinatura = Texto(n, t)),
    QUINVO_LIDO_CTX("DataEmissao", c.nf.DataEmissao = DataDoCampoOuVazia(n, t, dfe::tcDat)),
    QUINVO_LIDO_CTX("StatusRPS", c.nf.StatusRps = Texto(n, t) == "N" ? srNormal : srCancelado),
    QUINVO_LIDO_CTX("TributacaoRPS", c.nf.TipoTributacaoRPS = Tributacao(c.p, Texto(n, t))),
    QUINVO_LIDO_CTX("ChaveRPS", LeitorSP(c).LerChaveRPS(Filho(n, t))),
    QUINVO_LIDO_CTX("CodigoServico", c.nf.Servico.ItemListaServico = Texto(n, t)),
    QUINVO_LIDO_CTX("Discriminacao", c.nf.Servico.Discriminacao = ComCRLF(Texto(n, t), c.quebra)),
    // The document's tax burden; the service's too, which the writer and
    // the prints take it from, so an RPS read back and written again keeps it.
    QUINVO_LIDO_CTX("ValorCargaTributaria",
                    c.nf.ValorCargaTributaria = c.nf.Servico.ValorCargaTributaria = Decimal(n, t)),
    QUINVO_LIDO_CTX("PercentualCargaTributaria",
                    c.nf.PercentualCargaTributaria = c.nf.Servico.PercentualCargaTributaria = Decimal(n, t)),
    QUINVO_LIDO_CTX("FonteCargaTributaria", c.nf.Servico.FonteCargaTributaria = Texto(n, t)),
    QUINVO_LIDO_CTX("MunicipioPrestacao", c.nf.Servico.MunicipioIncidencia = Inteiro(Texto(n, t))),
    QUINVO_LIDO_CTX("ValorTotalRecebido", c.nf.Servico.ValorTotalRecebido = Decimal(n, t)),
    QUINVO_LIDO_CTX("", LerLinhas(c, n, kValoresSP)),
    QUINVO_LIDO_CTX("AliquotaServicos", c.nf.Servico.Valores.Aliquota = Decimal(n, t)),
    QUINVO_LIDO_CTX("ISSRetido", c.nf.Servico.Valores.IssRetido = Texto(n, t) == "true" ? stRetencao : stNormal),
    QUINVO_LIDO_CTX("", LerLinhas(c, n, kTomadorSP)),
    QUINVO_LIDO_CTX("CPFCNPJIntermediario", LeitorSP(c).LerCPFCNPJIntermediario(Filho(n, t))),
    QUINVO_LIDO_CTX("InscricaoMunicipalIntermediario",
                    c.nf.Intermediario.Identificacao.InscricaoMunicipal = Texto(n, t)),
    QUINVO_LIDO_CTX("EmailIntermediario", c.nf.Intermediario.Contato.Email = Texto(n, t)),
    QUINVO_LIDO_CTX("ISSRetidoIntermediario",
                    c.nf.Intermediario.IssRetido = Texto(n, t) == "true" ? stRetencao : stNormal),
    QUINVO_LIDO_CTX("CodigoCEI", c.nf.ConstrucaoCivil.nCei = Texto(n, t)),
    QUINVO_LIDO_CTX("MatriculaObra", c.nf.ConstrucaoCivil.nMatri = Texto(n, t)),
    QUINVO_LIDO_CTX("NumeroEncapsulamento", c.nf.ConstrucaoCivil.nNumeroEncapsulamento = Texto(n, t)),
    QUINVO_LIDO_CTX("IBSCBS", c.r.LerXMLIBSCBS(Filho(n, t), c.nf.IBSCBS)),
    QUINVO_LIDO_CTX("", SomarTotalELiquido(c.nf.Servico.Valores)),
};

}  // namespace

// The base reads the shared fields, then the reason for a missing NIF is set from the element's
// São Paulo name. That must follow the base call, or the base could overwrite it. Without a
// recognised value it becomes tnnNaoInformado.
void TNFSeR_ISSSaoPaulo::LerXMLDestinatario(const TFiscXmlNode* n, TDadosdaPessoa& d) {
  if (!n) return;
  TNFSeRClass::LerXMLDestinatario(n, d);
  d.cNaoNIF = LidoOu(tnnNaoInformado, Texto(n, "NaoNIF"), StrToNaoNIF);
}

// Reverses GerarXMLIBSCBS. A missing group changes nothing in the note. With the group present,
// the shared parts are read first, then the three that São Paulo adds.
void TNFSeR_ISSSaoPaulo::LerXMLIBSCBS(const TFiscXmlNode* n, TIBSCBSDPS& ib) {
  if (!n) return;
  TNFSeRClass::LerXMLIBSCBS(n, ib);
  LerXMLImovel(Filho(n, "imovelobra"), ib.imovel);
  // Stored on the note and not in ib, because the writer takes it from there; the two-letter code
  // goes back to the numeric one.
  NFSe.Servico.Valores.tribMun.cPaisResult = SiglaISOToCodigoPais(Texto(n, "cPaisResult"));
  LerXMLgPgtoVinc(Filho(n, "gPgtoVinc"), ib.gPgtoVinc);
}

void TNFSeR_ISSSaoPaulo::LerXMLImovel(const TFiscXmlNode* n, TDadosimovel& i) {
  if (!n) return;
  TNFSeRClass::LerXMLImovel(n, i);
  // The work code belongs to the note's construction data, not to the property passed in. The
  // writer looks for it there when it chooses between its two forms of the group.
  NFSe.ConstrucaoCivil.CodigoObra = Texto(n, "cObra");
}

void TNFSeR_ISSSaoPaulo::LerXMLgReeRepRes(const TFiscXmlNode* n, TgReeRepRes& g) {
  // The integer São Paulo writes (1, 99) in its two-digit code form first.
  for (const TFiscXmlNode* d : FilhosNomeados(n, "documentos"))
    if (TFiscXmlNode* t = d->Childrens().FindAnyNs("tpReeRepRes")) {
      // The padding is done in the loaded tree, and before the base call, which reads the codes
      // from it. "1" becomes "01"; "99" and an empty text are left alone. A second pass over the
      // same tree finds two digits and changes nothing.
      const std::string codigo = texto::TrimFisc(t->Content());
      if (codigo.size() == 1) t->SetText("0" + codigo);
    }
  TNFSeRClass::LerXMLgReeRepRes(n, g);
}

// Does not call the base: the two parts read here are the same two that the writer's
// GerarXMLgIBSCBS can produce.
void TNFSeR_ISSSaoPaulo::LerXMLgIBSCBS(const TFiscXmlNode* n, TgIBSCBS& gi) {
  if (!n) return;
  gi.cClassTrib = Texto(n, "cClassTrib");
  LerXMLgTribRegular(Filho(n, "gTribRegular"), gi.gTribRegular);
}

// Runs one table against one element. The context refers to this reader and its note, so a nested
// group writes into the same note as the table that called it. A missing element returns early and
// leaves the earlier values in place.
void TNFSeR_ISSSaoPaulo::LerGrupo(const TFiscXmlNode* n, std::span<const TLinhaLida> linhas) {
  if (!n) return;
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  LerLinhas(c, n, linhas);
}

// These methods are called from the rows above through LeitorSP, each with the child element that
// the row found. That is how a flat table reaches nested groups without knowing their contents.
void TNFSeR_ISSSaoPaulo::LerChaveNFe(const TFiscXmlNode* n) { LerGrupo(n, kChaveNFeSP); }
void TNFSeR_ISSSaoPaulo::LerChaveRPS(const TFiscXmlNode* n) { LerGrupo(n, kChaveRpsLidaSP); }
void TNFSeR_ISSSaoPaulo::LerCPFCNPJPrestador(const TFiscXmlNode* n) { LerGrupo(n, kDocPrestadorSP); }
void TNFSeR_ISSSaoPaulo::LerCPFCNPJTomador(const TFiscXmlNode* n) { LerGrupo(n, kDocTomadorSP); }
void TNFSeR_ISSSaoPaulo::LerCPFCNPJIntermediario(const TFiscXmlNode* n) { LerGrupo(n, kDocIntermediarioSP); }
// Addresses do not pass through LerGrupo, since their rows fill a TEndereco and not the whole
// note. One table can so serve provider and taker.
void TNFSeR_ISSSaoPaulo::LerEnderecoPrestador(const TFiscXmlNode* n) { LerEndereco(*this, n, NFSe.Prestador.Endereco); }
void TNFSeR_ISSSaoPaulo::LerEnderecoTomador(const TFiscXmlNode* n) { LerEndereco(*this, n, NFSe.Tomador.Endereco); }
// Fills infNFSe.IBSCBS, the figures returned with the issued note, and leaves alone the IBSCBS
// group that was declared and that LerXMLIBSCBS reads.
void TNFSeR_ISSSaoPaulo::LerRetornoComplementarIBSCBS(const TFiscXmlNode* n) { LerGrupo(n, kRetornoComplementarSP); }

// The table does all the work, its totals included: the summing row stands last because it needs
// the amounts read before it. The result is true even when the element is missing.
bool TNFSeR_ISSSaoPaulo::LerXmlRps(const TFiscXmlNode* n) {
  LerGrupo(n, kRpsLidoSP);
  return true;
}

bool TNFSeR_ISSSaoPaulo::LerXmlNfse(const TFiscXmlNode* n) {
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  TNFSe& d = NFSe;
  // The time of reading on this machine's clock, not a value from the XML, so reading one note
  // twice gives two different times.
  d.dhRecebimento = NowLocal();
  // Row order counts in this table: the status comes before the cancellation date, which is kept
  // only for a cancelled note. The rate arrives as a fraction and is stored as a percentage, 0.05
  // becoming 5.
  LerLinhas(c, n, kNfseSP);
  auto& s = d.Servico;
  auto& v = s.Valores;
  // The description is looked up with the code as normalised by its row, before the zero is put in
  // front. A code of 2800 is looked up as 2800 and then stored as 02800; swapping the lines would
  // change the key of the lookup.
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  s.ItemListaServico = "0" + s.ItemListaServico;
  // Has to follow the rows that read the amounts and precede the next line, which copies the net
  // amount it leaves in v.
  SomarTotalELiquido(v);
  d.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
  // Services of 1000 with deductions of 100 and an unconditional discount of 50 give a base of
  // 850. The same figure goes to the service and to the note's own values.
  d.ValoresNfse.BaseCalculo = v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
  // Taxed where the provider is, else where the taker is; the service
  // rendered where the note says, else at the provider's.
  s.MunicipioIncidencia = CodigoIbge(NoMunicipio(d.TipoTributacaoRPS) ? d.Prestador.Endereco.CodigoMunicipio
                                                                      : d.Tomador.Endereco.CodigoMunicipio);
  // Receives the state from both lookups below. When the second one is skipped the first one's
  // state remains, but the name is then empty and the state is not used.
  std::string uf;
  s.xMunicipioIncidencia = s.MunicipioIncidencia > 0 ? ObterNomeMunicipio(s.MunicipioIncidencia, uf) : "";
  // The fallback must come before the conversion on the next line, otherwise a note without
  // MunicipioPrestacao would end up with no named place of service.
  if (s.CodigoMunicipio.empty()) s.CodigoMunicipio = d.Prestador.Endereco.CodigoMunicipio;
  const int m = CodigoIbge(s.CodigoMunicipio);
  const std::string nome = m > 0 ? ObterNomeMunicipio(m, uf) : "";
  // Name and state are joined as in "Campinas/SP". Without a state the name stands alone, with no
  // trailing slash.
  s.MunicipioPrestacaoServico = nome.empty() || uf.empty() ? nome : nome + "/" + uf;
  // Read after the sums, so the totals above rest on the note's own amounts and not on anything
  // these groups bring.
  LerLinhas(c, n, kNfseReformaSP);
  LerCampoLink();
  return true;
}

bool TNFSeR_ISSSaoPaulo::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // The document is loaded first, then its kind decides the path: a document recognised as "NFe"
  // is read as an issued note, anything else as an RPS.
  const bool ok = LidoComoNfse(*this, "NFe") ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // Runs for both kinds, and only after the reading above, because it works on the description
  // that the rows have just stored.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

}  // namespace quinvo::nfse
