/*
 * Writes, sends and reads the service notes of a 2.02 layout built on the ABRASF v2 base. The
 * provider creates the writer, the reader and the web service, prepares the messages as XML text
 * and loads the notes found in the answers. Writer and reader are mostly tables of rows: the
 * writer's give the order of the elements, while the reader's also hold calculation steps that use
 * fields filled by earlier rows. Moving a row can therefore change a result, above all among the
 * values, where the note's own totals are read before the declaration's. Emission also switches
 * the component's shared canonicalization mode while it prepares the message, and puts it back
 * afterwards.
 */
#include "nfse/providers/centi.h"

#include <algorithm>
#include <array>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_xml_namespace.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

using namespace dfe;  // the field kinds

namespace {

std::string Digitos(const std::string& s) { return texto::SomenteNumeros(s); }

}  // namespace

// ---- writer ------------------------------------------------------------------

namespace {

using dfe::grupo::TCampo;
#define QV QUINVO_LINHA
#define SRV(m) QV(c.n.Servico.m)
#define VAL(m) QV(c.n.Servico.Valores.m)
#define FED(m) QV(c.n.Servico.Valores.tribFed.m)
#define OBRA(m) QV(c.n.ConstrucaoCivil.Endereco.m)
#define IMOVEL(m) QV(c.n.IBSCBS.imovel.ender.m)

// A row with the layout's alert id and its description, when it has one.
#define L(tipo, id, tag, min, max, oc, valor, ...) TCampo{tipo, id, tag, min, max, oc, "" __VA_ARGS__, 0, valor, nullptr}

// The NBS code cut to nine characters and padded with zeros on the left.
std::string NbsCenti(const std::string& s) { return std::string(9 - std::min<size_t>(s.size(), 9), '0') + s.substr(0, 9); }

// A table of its own because the element stands between the Rps and the Servico, away from the
// other plain fields of the declaration.
const TCampo kCompetencia[] = {
    L(tcDatHor, "#4", "Competencia", 10, 10, 0, QV(c.n.Competencia), "Data e Hora de Emissão"),
};
// Written after the groups of the declaration. IncentivoFiscal carries the note's
// IncentivadorCultural, and the reader puts it back into that same field.
const TCampo kRegimes[] = {
    L(tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 0,
      QV(c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao)), "Regime Especial de Tributação do ISSQN"),
    L(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 0, QV(c.p.SimNaoToStr(c.n.OptanteSimplesNacional)),
      "Indicador do Optante pelo Simples Nacional"),
    L(tcStr, "#8", "IncentivoFiscal", 1, 1, 0, QV(c.p.SimNaoToStr(c.n.IncentivadorCultural)),
      "Indicador de Incentivador Cultural"),
};
// After the service-list item, which the writer formats by its settings.
const TCampo kServicoCampos[] = {
    L(tcStr, "#32", "CodigoNbs", 12, 12, 1, QV(NbsCenti(c.n.Servico.CodigoNBS)), "Código IBGE do município"),
    L(tcStr, "#1", "CodigoINDOP", 6, 6, 0, SRV(INDOP)),
    L(tcStr, "#1", "CodigoClassTrib", 6, 6, 0, SRV(cClassTrib)),
    L(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 1, SRV(CodigoTributacaoMunicipio),
      "Codigo de tributação pelo ISSQN do municipio"),
    L(tcStr, "#32", "Discriminacao", 1, 2000, 1, QV(c.Livre(c.n.Servico.Discriminacao)), "Discriminação do Serviço"),
    L(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, QV(Digitos(c.n.Servico.CodigoMunicipio)), "Código IBGE do município"),
    L(tcInt, "#35", "CodigoPais", 4, 4, 0, QV(static_cast<long long>(c.n.Servico.CodigoPais)), "Código do País"),
    L(tcInt, "#37", "MunicipioIncidencia", 7, 7, 0, QV(static_cast<long long>(c.n.Servico.MunicipioIncidencia)),
      "Municipio de Incidencia"),
    L(tcStr, "#38", "NumeroProcesso", 1, 30, 0, SRV(NumeroProcesso), "Número do Processo"),
};
// INSS is not among these rows: it leaves only as VlINSS in kFederal, and so depends on the CST
// test in GerarValores.
const TCampo kValores[] = {
    L(tcDe2, "#13", "ValorServicos", 1, 15, 1, VAL(ValorServicos), "Valor do Serviço"),
    L(tcDe2, "#14", "ValorDeducoes", 1, 15, 0, VAL(ValorDeducoes), "Valor das deduções para ISSQN"),
    L(tcDe2, "#15", "ValorPis", 1, 15, 0, VAL(ValorPis), "Valor do PIS"),
    L(tcDe2, "#16", "ValorCofins", 1, 15, 0, VAL(ValorCofins), "Valor do COFINS"),
    L(tcDe2, "#18", "ValorIr", 1, 15, 0, VAL(ValorIr), "Valor do IR"),
    L(tcDe2, "#19", "ValorCsll", 1, 15, 0, VAL(ValorCsll), "Valor do CSLL"),
    L(tcDe2, "#23", "OutrasRetencoes", 1, 15, 0, VAL(OutrasRetencoes), "Valor de Outras Retenções"),
    L(tcDe2, "#21", "ValorIss", 1, 15, 0, VAL(ValorIss), "Valor do Imposto sobre Serviço"),
};
// After the rate, which the writer writes by its settings.
const TCampo kValoresDepoisDaAliquota[] = {
    L(tcDe2, "#27", "DescontoIncondicionado", 1, 15, 0, VAL(DescontoIncondicionado), "Valor Desconto Incondicionado"),
};
// The rows GerarValores adds for some CST codes only. The CSLL here is the withheld amount of
// tribFed, a different field from the ValorCsll written in kValores.
const TCampo kFederal[] = {
    L(tcStr, "#", "CstPisCofins", 2, 2, 0, QV(CSTToStr(c.n.Servico.Valores.tribFed.CST))),
    L(tcStr, "#1", "TpRetPisCofins", 1, 1, 0, QV(tpRetPisCofinsToStr(c.n.Servico.Valores.tribFed.tpRetPisCofins))),
    L(tcDe2, "#1", "VlBcPisCofins", 1, 15, 0, FED(vBCPisCofins)),
    L(tcDe2, "#15", "PAliqPis", 1, 15, 0, FED(pAliqPis), "Alíquota"),
    L(tcDe2, "#15", "PAliqCofins", 1, 15, 0, FED(pAliqCofins), "Alíquota"),
    L(tcDe2, "#15", "VlRetCSLL", 1, 15, 0, FED(vRetCSLL)),
    L(tcDe2, "#17", "VlINSS", 1, 15, 0, VAL(ValorInss), "Valor do INSS"),
};
// Follows the provider's document and, when there is one, the work's record, so these two fields
// close the Prestador element.
const TCampo kPrestadorCampos[] = {
    L(tcStr, "#1", "RazaoSocial", 1, 115, 0, QV(c.n.Prestador.RazaoSocial)),
    L(tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, QV(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
};
const TCampo kCondicaoCampos[] = {
    L(tcStr, "#1", "Condicao", 1, 1, 1, QV(c.p.CondicaoPagToStr(c.n.CondicaoPagamento.Condicao))),
    L(tcInt, "#54", "QuantidadeParcela", 1, 3, 1, QV(static_cast<long long>(c.n.CondicaoPagamento.QtdParcela)),
      "Quantidade de Parcelas"),
};
// Bound to members of a parcel rather than to the context c, since GerarParcelas hands each parcel
// itself to the row writer.
const TCampo kParcela[] = {
    dfe::grupo::Campo<&TParcelasCollectionItem::Parcela>(tcStr, "#55", "Parcela", 1, 3, 1, "Numero da Parcela"),
    dfe::grupo::Campo<&TParcelasCollectionItem::Valor>(tcDe2, "#57", "Valor", 1, 18, 1, "Valor da Parcela"),
};
// Serves both places where DadosObra can appear, inside the provider and at the end of the
// declaration, so a change here alters both.
const TCampo kDadosObra[] = {
    L(tcStr, "#1", "CnoObra", 1, 125, 0, QV(c.n.ConstrucaoCivil.CodigoObra)),
    L(tcStr, "#1", "CepObra", 8, 8, 1, OBRA(CEP)),
    L(tcStr, "#1", "LogradouroObra", 1, 125, 1, OBRA(Endereco)),
    L(tcStr, "#1", "NumeroObra", 1, 10, 1, OBRA(Numero)),
    L(tcStr, "#1", "BairroObra", 1, 60, 1, OBRA(Bairro)),
    L(tcStr, "#1", "ComplementoObra", 1, 60, 0, OBRA(Complemento)),
    L(tcStr, "#1", "CodigoMunicipioObra", 1, 7, 1, OBRA(CodigoMunicipio)),
};
const TCampo kDadosImovel[] = {
    L(tcStr, "#1", "Cib", 1, 8, 0, QV(c.n.IBSCBS.imovel.cCIB)),  L(tcStr, "#1", "Cep", 1, 8, 0, IMOVEL(CEP)),
    L(tcStr, "#1", "Logradouro", 1, 255, 0, IMOVEL(xLgr)),        L(tcStr, "#1", "Numero", 1, 60, 0, IMOVEL(nro)),
    L(tcStr, "#1", "Bairro", 1, 60, 0, IMOVEL(xBairro)),
};

}  // namespace

// Configures the writer on construction, so the provider need not do it. A virtual call made in a
// constructor stops at this class: a class derived from this one would have to call its own
// Configuracao.
TNFSeW_Centi202::TNFSeW_Centi202(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv2(n, p) { Configuracao(); }

// The base's settings, then the layout's: no Id on the declaration, the
// Rps's own; dates and competence as date-time, the rate with two places;
// the service item unchanged, or its digits under "NaoFormatarItemServico";
// of the ABRASF taker's group, its state registration when filled.
void TNFSeW_Centi202::Configuracao() {
  // Has to come first: the assignments below replace what the base sets, and would be lost if it
  // ran after them.
  TNFSeW_ABRASFv2::Configuracao();
  GerarIDDeclaracao = false;
  GerarIDRps = true;
  FormatoEmissao = FormatoCompetencia = tcDatHor;
  FormatoAliq = tcDe2;
  FormatoItemListaServico = FpAOwner.ConfigGeral().Params.TemParametro("NaoFormatarItemServico") ? filsSemFormatacao
                                                                                         : filsNaoSeAplica;
  NrOcorrInscEstTomador_2 = 0;
}

// Joins the tables to the row writer. The context is made anew for each call from the note, the
// provider and the two line-break settings, so a table is written from the note as it stands at
// that moment.
void TNFSeW_Centi202::Linhas(TFiscXmlNode* pai, std::span<const TCampo> linhas) {
  const TLinhaCtx c{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha};
  dfe::grupo::Escrever(*this, pai, linhas, c);
}

namespace {
// Adds a group that may have been left out: a null child is dropped instead of being appended, and
// a real one passes into the parent's ownership.
void Anexar(TFiscXmlNode* pai, TFiscXmlNodePtr filho) {
  if (filho) pai->AppendChild(std::move(filho));
}
}  // namespace

// The element order is the order of these statements. Groups that may come back null go through
// Anexar, while those this class builds itself always return an element and are appended directly.
TFiscXmlNodePtr TNFSeW_Centi202::GerarInfDeclaracaoPrestacaoServico() {
  auto inf = CreateElement("InfDeclaracaoPrestacaoServico");
  // Emptied before GerarRps runs, so what is built from here on does not start with an id the note
  // held earlier. The change is made in the writer's own NFSe.
  NFSe.InfID.ID.clear();
  Anexar(inf.get(), GerarRps());
  Linhas(inf.get(), kCompetencia);
  inf->AppendChild(GerarServico());
  inf->AppendChild(GerarPrestador());
  Anexar(inf.get(), GerarTomador());
  Anexar(inf.get(), GerarIntermediarioServico());
  Anexar(inf.get(), GerarConstrucaoCivil());
  Linhas(inf.get(), kRegimes);
  // The last three groups each hang on one field: at least one parcel, a work code, a property
  // code (cCIB).
  if (NFSe.CondicaoPagamento.Parcelas.Count() > 0) inf->AppendChild(GerarCondicaoPagamento());
  // The test here is the work's code, while GerarPrestador tests the CEP. A work with both is
  // written twice, one with only a CEP appears in the provider alone, and one with only a code
  // appears here alone.
  if (!NFSe.ConstrucaoCivil.CodigoObra.empty()) inf->AppendChild(GerarDadosObra());
  if (!NFSe.IBSCBS.imovel.cCIB.empty()) inf->AppendChild(GerarDadosImovel());
  return inf;
}

// The values go first, then the list item, then the table; the item cannot be a plain row because
// its format depends on a setting of this writer.
TFiscXmlNodePtr TNFSeW_Centi202::GerarServico() {
  auto s = CreateElement("Servico");
  s->AppendChild(GerarValores());
  Campo(s.get(), tcStr, "#29", "ItemListaServico", 1, 8, 0,
        FormatarItemServico(NFSe.Servico.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Linhas(s.get(), kServicoCampos);
  return s;
}

// The values, then the federal tail for a CST that carries it.
TFiscXmlNodePtr TNFSeW_Centi202::GerarValores() {
  auto v = CreateElement("Valores");
  Linhas(v.get(), kValores);
  // FormatoAliq is the setting Configuracao gives two decimal places, and the rate passes through
  // NormatizarAliquota before it is written.
  Campo(v.get(), FormatoAliq, "#25", "Aliquota", 1, 5, 1, NormatizarAliquota(NFSe.Servico.Valores.Aliquota, DivAliq100),
        "Alíquota");
  Linhas(v.get(), kValoresDepoisDaAliquota);
  const TCST cst = NFSe.Servico.Valores.tribFed.CST;
  // An empty CST and the codes 00, 08 and 09 end the group here, so for them none of the kFederal
  // rows is written, VlINSS included.
  if (cst != cstVazio && cst != cst00 && cst != cst08 && cst != cst09) Linhas(v.get(), kFederal);
  return v;
}

// A construction work with a CEP has its record inside the provider too.
TFiscXmlNodePtr TNFSeW_Centi202::GerarPrestador() {
  auto p = CreateElement("Prestador");
  // The document sits directly in Prestador, without an IdentificacaoPrestador around it; the
  // reader accepts that form through its fallback in LerIdentificacaoPrestador.
  p->AppendChild(GerarCPFCNPJ(NFSe.Prestador.IdentificacaoPrestador.CpfCnpj));
  if (!NFSe.ConstrucaoCivil.Endereco.CEP.empty()) p->AppendChild(GerarDadosObra());
  Linhas(p.get(), kPrestadorCampos);
  return p;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarCondicaoPagamento() {
  auto c = CreateElement("CondicaoPagamento");
  // QuantidadeParcela comes from QtdParcela, not from counting the parcels written next, so
  // whoever fills the note has to keep the two in step.
  Linhas(c.get(), kCondicaoCampos);
  for (auto& p : GerarParcelas()) c->AppendChild(std::move(p));
  return c;
}

// Gives one element per parcel, in the order of the collection, for GerarCondicaoPagamento to move
// into its own element.
std::vector<TFiscXmlNodePtr> TNFSeW_Centi202::GerarParcelas() {
  std::vector<TFiscXmlNodePtr> v;
  const auto& parcelas = NFSe.CondicaoPagamento.Parcelas;
  for (int i = 0; i < parcelas.Count(); ++i) {
    auto p = CreateElement("Parcela");
    dfe::grupo::Escrever(*this, p.get(), kParcela, parcelas.Items(i));
    v.push_back(std::move(p));
  }
  // The limit of 10 is checked after the loop and cuts nothing: 12 parcels still give 12 elements.
  AlertarOcorrencias(parcelas.Count(), 10, "#54", "Parcela");
  return v;
}

// Makes a new element at each call, as the provider and the declaration each need to own their
// copy.
TFiscXmlNodePtr TNFSeW_Centi202::GerarDadosObra() {
  auto o = CreateElement("DadosObra");
  Linhas(o.get(), kDadosObra);
  return o;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarDadosImovel() {
  auto i = CreateElement("DadosImovel");
  Linhas(i.get(), kDadosImovel);
  return i;
}

#undef L
#undef IMOVEL
#undef OBRA
#undef FED
#undef VAL
#undef SRV
#undef QV

// ---- reader ------------------------------------------------------------------

namespace {

// The document of a CpfCnpj group: its Cpf, else its Cnpj.
std::string CpfOuCnpj(const TFiscXmlNode* c) {
  const std::string cpf = Texto(c, "Cpf");
  return cpf.empty() ? Texto(c, "Cnpj") : cpf;
}
// For names that still hold an escaped ampersand after parsing, as text escaped twice does; they
// get the plain sign back.
std::string SemAmp(const std::string& s) { return texto::Substituir(s, "&amp;", "&"); }
void LerContato(const TFiscXmlNode* c, TContato& d) {
  // Without the group the contact keeps what it had. The taker depends on this, since its contact
  // may be read first from the identification and then from the taker itself. A group that is
  // there replaces both fields.
  if (!c) return;
  d.Telefone = Texto(c, "Telefone");
  d.Email = Texto(c, "Email");
}
// The totals of the note's own values group over the declaration's, and
// the federal retentions the PIS/COFINS kind says.
void TotaisDaNota(TNFSe& nf) {
  // Runs as the last row of kValoresNfse, because it copies and adds up fields which the rows
  // before it fill.
  auto& vn = nf.ValoresNfse;
  auto& v = nf.Servico.Valores;
  const auto t = v.tribFed.tpRetPisCofins;
  v.BaseCalculo = vn.BaseCalculo;
  v.Aliquota = vn.Aliquota;
  v.ValorIss = vn.ValorIss;
  v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
  // A note that gives only its net value takes it as the service value too: net 950 with services
  // 0 makes services 950. A service value already read stays.
  if (vn.ValorLiquidoNfse > 0 && v.ValorServicos <= 0) v.ValorServicos = vn.ValorLiquidoNfse;
  // INSS and IR enter in each case. With INSS 11 and IR 15 the base is 26; a kind outside those
  // tested below gives 26 plus vRetCSLL, and trpiscofinscsllNaoRetido gives 26 alone.
  const double base = v.ValorInss + v.ValorIr;
  if (t == trpcRetido || t == trpcNaoRetido || t == trVazio)
    v.RetencoesFederais = base + v.ValorPis + v.ValorCofins + v.ValorCsll;
  else
    v.RetencoesFederais = t == trpiscofinscsllNaoRetido ? base : base + v.tribFed.vRetCSLL;
  // Retentions do not lower this total, only discounts do: services of 1000 with an unconditional
  // discount of 50 give 950, whatever was withheld.
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}
// Pairs each tag with the member it fills, for the fields taken over as plain text. The country
// code is left out because it is a number and is read only on request.
const std::pair<const char*, std::string TEndereco::*> kEndereco[] = {
    {"Endereco", &TEndereco::Endereco}, {"Numero", &TEndereco::Numero},
    {"Complemento", &TEndereco::Complemento}, {"Bairro", &TEndereco::Bairro},
    {"CodigoMunicipio", &TEndereco::CodigoMunicipio}, {"Uf", &TEndereco::UF},
};
// An address, its state from the municipality's code when it has none.
void LerEndereco(TLeituraCtx& c, const TFiscXmlNode* e, TEndereco& d, bool comPais) {
  // A missing address leaves d untouched, so a second call for the same party cannot erase what
  // the first one read.
  if (!e) return;
  for (const auto& [tag, m] : kEndereco) d.*m = Texto(e, tag);
  if (comPais) d.CodigoPais = InteiroLido(e, "CodigoPais");
  d.CEP = Texto(e, "Cep");
  std::string uf;
  const std::string& m = d.CodigoMunicipio;
  // The conversion runs only on a non-empty code of digits, shorter than ten: std::stoll throws on
  // empty or non-numeric text. "3550308" is looked up as 3550308, while an empty code or "35A" is
  // looked up as 0.
  d.xMunicipio = c.r.ObterNomeMunicipio(texto::SomenteDigitos(m) && !m.empty() && m.size() < 10 ? std::stoll(m) : 0, uf);
  // The state written in the document wins; the one found through the municipality only fills a
  // gap.
  if (d.UF.empty()) d.UF = uf;
}
// The provider's document (its Cnpj, else its CpfCnpj group) and
// municipal registration.
void LerIdPrestador(const TFiscXmlNode* b, TIdentificacao& d) {
  d.CpfCnpj = Texto(b, "Cnpj");
  if (d.CpfCnpj.empty()) d.CpfCnpj = CpfOuCnpj(Filho(b, "CpfCnpj"));
  d.InscricaoMunicipal = Texto(b, "InscricaoMunicipal");
}
// An RPS identification: number, series and kind.
void LerIdRps(TLeituraCtx& c, const TFiscXmlNode* n, TIdentificacaoRps& d) {
  // Without the group d keeps its values. The same reader fills the note's own RPS identification
  // and that of the RPS it replaces.
  if (!n) return;
  d.Numero = Texto(n, "Numero");
  d.Serie = Texto(n, "Serie");
  d.Tipo = c.p.StrToTipoRPS(c.ok, Texto(n, "Tipo"));
}
}  // namespace

// The group readers call one another through the reader of the context.
#define EU static_cast<TNFSeR_Centi202&>(c.r)
// In a row, n is the group's node, t the row's tag and c the reading context. A row with an empty
// tag reads no element of its own: it is a calculation placed between the reads, and its position
// decides which fields are already filled.
#define LIDO QUINVO_LIDO_CTX
#define TXT(tag, m) LIDO(tag, c.nf.m = Texto(n, t))
#define NUM(tag, m) LIDO(tag, c.nf.m = Decimal(n, t))
#define DATA(tag, m) LIDO(tag, c.nf.m = DataHora(n, t))
#define INT(tag, m) LIDO(tag, c.nf.m = InteiroLido(n, t))
#define LIVRE(tag, m) LIDO(tag, c.nf.m = ComCRLF(Texto(n, t), c.quebra))
// De is the name of a provider method that turns the vendor's code into the enumeration and
// reports through c.ok.
#define COD(tag, m, De) LIDO(tag, c.nf.m = c.p.De(c.ok, Texto(n, t)))
// A value the note's own totals already gave is kept.
#define SEZERO(tag, m) LIDO(tag, if (c.nf.m == 0) c.nf.m = Decimal(n, t))
// V and F shorten the paths to the service's values and to its federal taxes; they last only as
// long as these tables.
#define V(m) Servico.Valores.m
#define F(m) Servico.Valores.tribFed.m

// The note's own totals. The first four rows go to ValoresNfse, and the closing step,
// TotaisDaNota, carries them into the service's values, so it has to stay last. Two rows accept a
// second tag: the CST may come as CST, and the withheld CSLL as VlRetCSLL, the name the writer
// uses, when vRetCSLL gives nothing above zero.
const TLinhaLida TNFSeR_Centi202::kValoresNfse[] = {
    NUM("BaseCalculo", ValoresNfse.BaseCalculo),
    NUM("Aliquota", ValoresNfse.Aliquota),
    NUM("ValorIss", ValoresNfse.ValorIss),
    NUM("ValorLiquidoNfse", ValoresNfse.ValorLiquidoNfse),
    NUM("AliquotaIr", V(AliquotaIr)),
    NUM("AliquotaInss", V(AliquotaInss)),
    NUM("AliquotaPis", V(AliquotaPis)),
    NUM("AliquotaCofins", V(AliquotaCofins)),
    NUM("AliquotaCsll", V(AliquotaCsll)),
    NUM("ValorIr", V(ValorIr)),
    NUM("ValorInss", V(ValorInss)),
    NUM("ValorPis", V(ValorPis)),
    NUM("ValorCofins", V(ValorCofins)),
    NUM("ValorCsll", V(ValorCsll)),
    NUM("ValorServicos", V(ValorServicos)),
    NUM("DescontoIncondicionado", V(DescontoIncondicionado)),
    NUM("DescontoCondicionado", V(DescontoCondicionado)),
    LIDO("CstPisCofins", c.nf.F(CST) = StrToCST(c.ok, Texto(n, t).empty() ? Texto(n, "CST") : Texto(n, t))),
    LIDO("tpRetPisCofins", c.nf.F(tpRetPisCofins) = StrTotpRetPisCofins(c.ok, Texto(n, t))),
    NUM("VlBcPisCofins", F(vBCPisCofins)),
    NUM("PAliqPis", F(pAliqPis)),
    NUM("PAliqCofins", F(pAliqCofins)),
    NUM("ValorCofins", F(vCofins)),
    NUM("ValorPis", F(vPis)),
    LIDO("vRetCSLL", c.nf.F(vRetCSLL) = Decimal(n, t) > 0 ? Decimal(n, t) : Decimal(n, "VlRetCSLL")),
    LIDO("", TotaisDaNota(c.nf)),
};
// The single IBS rate and value of this group are kept in the state's fields, pIBSUF and vIBSUF.
const TLinhaLida TNFSeR_Centi202::kDadosNotaNacional[] = {
    NUM("AliqotaIBS", infNFSe.IBSCBS.valores.uf.pIBSUF),
    NUM("AliquotaCBS", infNFSe.IBSCBS.valores.fed.pCBS),
    NUM("ValorIBS", infNFSe.IBSCBS.totCIBS.gIBS.gIBSUFTot.vIBSUF),
    NUM("ValorCBS", infNFSe.IBSCBS.totCIBS.gCBS.vCBS),
    TXT("ChaveAcessoNacional", ChaveAcesso),
};
// Used for the group inside the declaration and for the one directly under InfNfse, which is read
// after it.
const TLinhaLida TNFSeR_Centi202::kConstrucaoLida[] = {TXT("CodigoObra", ConstrucaoCivil.CodigoObra), TXT("Art", ConstrucaoCivil.Art)};
// The step after Status needs the code already converted. It only ever marks the note as
// cancelled: another status leaves SituacaoNfse as it was.
const TLinhaLida TNFSeR_Centi202::kRpsLido[] = {
    LIDO("IdentificacaoRps", EU.LerIdentificacaoRps(n)),
    LIDO("DataEmissao", c.nf.DataEmissaoRps = EU.LerDataEmissaoRps(n)),
    COD("Status", StatusRps, StrToStatusRPS),
    LIDO("", if (c.nf.StatusRps == srCancelado) c.nf.SituacaoNfse = snCancelado),
    LIDO("RpsSubstituido", EU.LerRpsSubstituido(n)),
};
// Each tax's rate and value (kept when already read) and its withheld flag.
#define IMPOSTO(x) SEZERO("Aliquota" #x, V(Aliquota##x)), COD("Retido" #x, V(Retido##x), StrToSimNao), \
    SEZERO("Valor" #x, V(Valor##x))
// In an NFS-e the totals were read before this table, so an ISS of 50 from there survives a
// different one here; in an RPS those fields are still zero and the declaration fills them. The
// steps with an empty tag use the rows above them. RetencoesFederais is summed again here from the
// five taxes, which replaces the figure TotaisDaNota left.
const TLinhaLida TNFSeR_Centi202::kValoresLidos[] = {
    NUM("ValorServicos", V(ValorServicos)),
    LIDO("", if (c.nf.V(ValorServicos) == 0) c.nf.V(ValorServicos) = c.nf.V(ValorLiquidoNfse)),
    NUM("ValorDeducoes", V(ValorDeducoes)),
    IMPOSTO(Pis),
    IMPOSTO(Cofins),
    IMPOSTO(Inss),
    IMPOSTO(Ir),
    IMPOSTO(Csll),
    SEZERO("ValorIss", V(ValorIss)),
    LIDO("", auto& v = c.nf.Servico.Valores; v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll),
    NUM("OutrasRetencoes", V(OutrasRetencoes)),
    SEZERO("BaseCalculo", ValoresNfse.BaseCalculo),
    LIDO("", c.nf.V(BaseCalculo) = c.nf.ValoresNfse.BaseCalculo),
    SEZERO("ValorIss", ValoresNfse.ValorIss),
    LIDO("", c.nf.V(ValorIss) = c.nf.ValoresNfse.ValorIss),
    SEZERO("Aliquota", V(Aliquota)),
    SEZERO("ValorLiquidoNfse", ValoresNfse.ValorLiquidoNfse),
    LIDO("", c.nf.V(ValorLiquidoNfse) = c.nf.ValoresNfse.ValorLiquidoNfse),
    NUM("DescontoCondicionado", V(DescontoCondicionado)),
    NUM("DescontoIncondicionado", V(DescontoIncondicionado)),
    LIDO("", auto& v = c.nf.Servico.Valores; v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado),
};
// Valores has to be read first, because the two closing steps calculate from it. The withheld ISS
// is the whole ISS when IssRetido is stRetencao, and otherwise zero. The net value then follows:
// services of 1000, federal retentions of 72.50 and a withheld ISS of 50, with nothing else to
// take off, give 877.50. It overwrites the net value read earlier. The description is looked up by
// the first five characters of the normalized item.
const TLinhaLida TNFSeR_Centi202::kServicoLido[] = {
    LIDO("Valores", EU.LerValores(n)),
    LIDO("ResponsavelRetencao", c.nf.Servico.ResponsavelRetencao = Texto(n, t).empty()
                                                                     ? rtNenhum
                                                                     : c.p.StrToResponsavelRetencao(c.ok, Texto(n, t))),
    LIDO("ItemListaServico", c.nf.Servico.ItemListaServico = c.r.NormatizarItemListaServico(Texto(n, t))),
    LIDO("", c.nf.Servico.xItemListaServico = c.r.ObterDescricaoServico(c.nf.Servico.ItemListaServico.substr(0, 5))),
    TXT("CodigoNbs", Servico.CodigoNBS),
    TXT("CodigoINDOP", Servico.INDOP),
    TXT("CodigoClassTrib", Servico.cClassTrib),
    TXT("CodigoCnae", Servico.CodigoCnae),
    TXT("CodigoTributacaoMunicipio", Servico.CodigoTributacaoMunicipio),
    LIVRE("Discriminacao", Servico.Discriminacao),
    TXT("CodigoMunicipio", Servico.CodigoMunicipio),
    INT("CodigoPais", Servico.CodigoPais),
    COD("ExigibilidadeISS", Servico.ExigibilidadeISS, StrToExigibilidadeISS),
    INT("MunicipioIncidencia", Servico.MunicipioIncidencia),
    TXT("NumeroProcesso", Servico.NumeroProcesso),
    LIDO("", auto& v = c.nf.Servico.Valores; v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : 0),
    LIDO("", auto& v = c.nf.Servico.Valores; v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes -
                                                                 v.ValorIssRetido - v.DescontoIncondicionado -
                                                                 v.DescontoCondicionado),
};

// The name found in the identification only fills a gap, as kTomador reads the taker's own
// RazaoSocial before it comes here.
const TLinhaLida TNFSeR_Centi202::kIdTomador[] = {
    LIDO("CpfCnpj", c.nf.Tomador.IdentificacaoTomador.CpfCnpj = CpfOuCnpj(Filho(n, t))),
    TXT("InscricaoMunicipal", Tomador.IdentificacaoTomador.InscricaoMunicipal),
    TXT("InscricaoEstadual", Tomador.IdentificacaoTomador.InscricaoEstadual),
    LIDO("RazaoSocial", if (c.nf.Tomador.RazaoSocial.empty()) c.nf.Tomador.RazaoSocial = SemAmp(Texto(n, t))),
    LIDO("Endereco", EU.LerEnderecoTomador(n)),
    LIDO("Contato", EU.LerContatoTomador(n)),
};
// An address or contact right under the taker wins over one inside its
// identification.
const TLinhaLida TNFSeR_Centi202::kTomador[] = {
    LIDO("RazaoSocial", c.nf.Tomador.RazaoSocial = SemAmp(Texto(n, t))),
    LIDO("IdentificacaoTomador", EU.LerIdentificacaoTomador(n)),
    LIDO("Endereco", EU.LerEnderecoTomador(n)),
    LIDO("Contato", EU.LerContatoTomador(n)),
};
const TLinhaLida TNFSeR_Centi202::kIntermediarioLido[] = {
    TXT("RazaoSocial", Intermediario.RazaoSocial),
    LIDO("CpfCnpj", c.nf.Intermediario.Identificacao.CpfCnpj = CpfOuCnpj(Filho(n, t))),
    TXT("InscricaoMunicipal", Intermediario.Identificacao.InscricaoMunicipal),
};
// RazaoSocial is taken only from a provider without an IdentificacaoPrestador group, and only
// while the note has no name for it yet.
const TLinhaLida TNFSeR_Centi202::kPrestadorLido[] = {
    LIDO("IdentificacaoPrestador", EU.LerIdentificacaoPrestador(n)),
    LIDO("RazaoSocial", if (!Filho(n, "IdentificacaoPrestador") && c.nf.Prestador.RazaoSocial.empty())
                            c.nf.Prestador.RazaoSocial = SemAmp(Texto(n, t))),
    LIDO("Endereco", EU.LerEnderecoPrestador(n, t)),
    LIDO("Contato", EU.LerContatoPrestador(n)),
};
// Complementary information is taken only when the note has none so far; in an NFS-e the
// Observacao of InfNfse was read earlier and wins. Escaped HTML breaks in the text become the
// reader's line break.
const TLinhaLida TNFSeR_Centi202::kDeclaracao[] = {
    LIDO("Rps", EU.LerRps(n)),
LIDO("Competencia", c.nf.Competencia = EU.LerCompetencia(n)),
    LIDO("Servico", EU.LerServico(n)),
    LIDO("Prestador", EU.LerPrestador(n)),
    LIDO("TomadorServico", EU.LerTomador(n)),
    LIDO("Intermediario", EU.LerIntermediario(n)),
    LIDO("ConstrucaoCivil", EU.LerConstrucaoCivil(n)),
    COD("RegimeEspecialTributacao", RegimeEspecialTributacao, StrToRegimeEspecialTributacao),
    COD("IncentivoFiscal", IncentivadorCultural, StrToSimNao),
    LIDO("InformacoesComplementares", if (c.nf.InformacoesComplementares.empty()) c.nf.InformacoesComplementares =
             ComCRLF(texto::Substituir(Texto(n, t), "&lt;br&gt;", c.quebra), c.quebra)),
};
// IssRetido and ValoresNfse have to precede the declaration: LerServico derives the withheld ISS
// from the first, and the rows of kValoresLidos keep the totals of the second. The id is read from
// the attribute named by Identificador, or from Id when that setting is empty. IdentificacaoRps is
// plain text at this level, but a group with number, series and kind inside the Rps.
const TLinhaLida TNFSeR_Centi202::kInfNfse[] = {
    LIDO("Id", c.nf.infNFSe.ID = c.nf.InfID.ID = Atributo(n, c.p.ConfigGeral().Identificador.empty() ? t : c.p.ConfigGeral().Identificador)),
    TXT("Numero", Numero),
    TXT("CodigoVerificacao", CodigoVerificacao),
    LIDO("DataEmissao", c.nf.DataEmissao = EU.LerDataEmissao(n)),
    TXT("NfseSubstituida", NfseSubstituida),
    TXT("IdentificacaoRps", IdentificacaoRps.Numero),
    COD("OptanteSimplesNacional", OptanteSimplesNacional, StrToSimNao),
    LIVRE("OutrasInformacoes", OutrasInformacoes),
    COD("Status", StatusRps, StrToStatusRPS),
    TXT("Observacao", InformacoesComplementares),
    COD("IssRetido", V(IssRetido), StrToSituacaoTributaria),
    LIDO("ValoresNfse", EU.LerValoresNfse(n)),
    LIDO("DeclaracaoPrestacaoServico", EU.LerDeclaracaoPrestacaoServico(n)),
    LIDO("ConstrucaoCivil", EU.LerConstrucaoCivil(n)),
    LIDO("DadosNotaNacional", EU.LerDadosNotaNacional(n)),
};

#undef IMPOSTO
#undef F
#undef V
#undef SEZERO
#undef COD
#undef LIVRE
#undef INT
#undef DATA
#undef NUM
#undef TXT
#undef LIDO
#undef EU

// Decides from the text whether it holds an NFS-e or an RPS and reads it accordingly. The result
// is true in either case, so it says nothing about how much was found.
bool TNFSeR_Centi202::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  tpXML = DefinirTipoXml(Arquivo) ? txmlNFSe : txmlRPS;
  // The note is emptied before its kind is set, so that clearing cannot take the kind away and
  // nothing of an earlier document remains.
  NFSe.Clear();
  NFSe.tpXML = tpXML;
  if (tpXML == txmlNFSe)
    LerXmlNfse(raiz);
  else
    LerXmlRps(raiz);
  // Waits until one of the two readers has filled the description it works on.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

bool TNFSeR_Centi202::LerXmlNfse(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* nfse = Filho(raiz, "Nfse");
  // Accepts a root that contains the Nfse element as well as one that holds InfNfse directly.
  LerInfNfse(nfse ? nfse : raiz);
  LerCampoLink();
  return true;
}

bool TNFSeR_Centi202::LerXmlRps(const TFiscXmlNode* raiz) {
  // Here the declaration lies right under the root. An NFS-e reaches the same method through
  // LerDeclaracaoPrestacaoServico, so both kinds of document share the declaration's tables.
  LerInfDeclaracaoPrestacaoServico(raiz);
  return true;
}

// The competence is a date: a time it carries is dropped.
TDateTime TNFSeR_Centi202::LerCompetencia(const TFiscXmlNode* n) { return dfe::DateOf(DataHora(n, "Competencia")); }
TDateTime TNFSeR_Centi202::LerDataEmissaoRps(const TFiscXmlNode* n) { return DataHora(n, "DataEmissao"); }
TDateTime TNFSeR_Centi202::LerDataEmissao(const TFiscXmlNode* n) { return DataHora(n, "DataEmissao"); }

// Runs one table over one group. The context carries this reader, which lets a row call back into
// the reader for a nested group; that is why the cast in the rows holds. Each call makes a new
// context, so the conversion flag of one group is not shared with the next.
void TNFSeR_Centi202::Ler(const TFiscXmlNode* n, std::span<const TLinhaLida> linhas) {
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  LerLinhas(c, n, linhas);
}

void TNFSeR_Centi202::LerInfNfse(const TFiscXmlNode* pai) { Ler(Filho(pai, "InfNfse"), kInfNfse); }
void TNFSeR_Centi202::LerValoresNfse(const TFiscXmlNode* pai) { Ler(Filho(pai, "ValoresNfse"), kValoresNfse); }
void TNFSeR_Centi202::LerDeclaracaoPrestacaoServico(const TFiscXmlNode* pai) {
  // Without this wrapper nothing of the declaration is read, and the values stay as ValoresNfse
  // left them.
  if (const TFiscXmlNode* d = Filho(pai, "DeclaracaoPrestacaoServico")) LerInfDeclaracaoPrestacaoServico(d);
}
void TNFSeR_Centi202::LerInfDeclaracaoPrestacaoServico(const TFiscXmlNode* pai) {
  Ler(Filho(pai, "InfDeclaracaoPrestacaoServico"), kDeclaracao);
}
void TNFSeR_Centi202::LerRps(const TFiscXmlNode* pai) {
  const TFiscXmlNode* rps = Filho(pai, "Rps");
  // When there is no inner Rps element the fields are looked for directly in the parent.
  Ler(rps ? rps : pai, kRpsLido);
}
void TNFSeR_Centi202::LerIdentificacaoRps(const TFiscXmlNode* pai) {
  // This group goes to a plain function instead of a table, so it needs its own context: LerIdRps
  // converts the RPS kind through the provider in it.
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  LerIdRps(c, Filho(pai, "IdentificacaoRps"), NFSe.IdentificacaoRps);
}
void TNFSeR_Centi202::LerRpsSubstituido(const TFiscXmlNode* pai) {
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  LerIdRps(c, Filho(pai, "RpsSubstituido"), NFSe.RpsSubstituido);
}
void TNFSeR_Centi202::LerServico(const TFiscXmlNode* pai) { Ler(Filho(pai, "Servico"), kServicoLido); }
void TNFSeR_Centi202::LerValores(const TFiscXmlNode* pai) { Ler(Filho(pai, "Valores"), kValoresLidos); }
void TNFSeR_Centi202::LerPrestador(const TFiscXmlNode* pai) { Ler(Filho(pai, "Prestador"), kPrestadorLido); }
void TNFSeR_Centi202::LerIdentificacaoPrestador(const TFiscXmlNode* pai) {
  if (!pai) return;
  // The document and the registration may lie in their own group or directly in Prestador, as this
  // layout's writer puts them.
  const TFiscXmlNode* id = Filho(pai, "IdentificacaoPrestador");
  LerIdPrestador(id ? id : pai, NFSe.Prestador.IdentificacaoPrestador);
}
void TNFSeR_Centi202::LerEnderecoPrestador(const TFiscXmlNode* pai, const char* tag) {
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  // The provider's address includes the country code; the taker's, read by the same function,
  // leaves it out.
  LerEndereco(c, Filho(pai, tag), NFSe.Prestador.Endereco, true);
}
void TNFSeR_Centi202::LerContatoPrestador(const TFiscXmlNode* pai) {
  LerContato(Filho(pai, "Contato"), NFSe.Prestador.Contato);
}
void TNFSeR_Centi202::LerTomador(const TFiscXmlNode* pai) {
  const TFiscXmlNode* t = Filho(pai, "TomadorServico");
  // Takes either name of the taker's group, TomadorServico first.
  Ler(t ? t : Filho(pai, "Tomador"), kTomador);
}
void TNFSeR_Centi202::LerIdentificacaoTomador(const TFiscXmlNode* pai) {
  Ler(Filho(pai, "IdentificacaoTomador"), kIdTomador);
}
void TNFSeR_Centi202::LerEnderecoTomador(const TFiscXmlNode* pai) {
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  LerEndereco(c, Filho(pai, "Endereco"), NFSe.Tomador.Endereco, false);
}
void TNFSeR_Centi202::LerContatoTomador(const TFiscXmlNode* pai) {
  LerContato(Filho(pai, "Contato"), NFSe.Tomador.Contato);
}
void TNFSeR_Centi202::LerIntermediario(const TFiscXmlNode* pai) { Ler(Filho(pai, "Intermediario"), kIntermediarioLido); }
void TNFSeR_Centi202::LerConstrucaoCivil(const TFiscXmlNode* pai) { Ler(Filho(pai, "ConstrucaoCivil"), kConstrucaoLida); }
void TNFSeR_Centi202::LerDadosNotaNacional(const TFiscXmlNode* pai) {
  Ler(Filho(pai, "DadosNotaNacional"), kDadosNotaNacional);
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceCenti202::Operacao() const {
  // This suffix closes the operation's name in the SOAP action, so the test environment (code 2)
  // calls a differently named operation; any other code adds nothing.
  return FOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 2 ? "Homologacao" : "";
}

// The .NET default service namespace, or the environment's NameSpace
// setting when the municipality gives one.
std::string TFiscNFSeXWebserviceCenti202::Acao(const char* servico) const {
  const auto& w = FOwner.Provider()->ConfigWebServices();
  // Code 1 takes the production setting, any other code the one for tests.
  std::string h = (FOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 1 ? w.Producao : w.Homologacao).NameSpace;
  if (h.empty()) h = "http://tempuri.org";
  while (!h.empty() && h.back() == '/') h.pop_back();
  // The slashes at the end of the namespace were removed above, so exactly one stands before
  // IServiceNfse whether or not the setting ended in one.
  return h + "/IServiceNfse/" + servico + Operacao();
}

// The common path of the calls: it keeps the message, checks the address and then posts under the
// action Acao builds.
std::string TFiscNFSeXWebserviceCenti202::Chamar(const char* servico, const char* resposta, const std::string& m) {
  FPMsgOrig = m;
  // Comes before Executar, so an address this check refuses by throwing never receives the
  // message, although FPMsgOrig already holds it.
  ExigirTls(FURL, FOwner);
  return Executar(Acao(servico), m, {resposta}, {});
}

// ---- provider ------------------------------------------------------------------

std::string TFiscNFSeProviderCenti202::NameSpaceCenti() const {
  // The vendor's host: the municipality's XMLNameSpace setting when it
  // gives one, else the vendor's published address.
  return XmlNameSpaceDoAmbiente(FConfigGeral, FConfigWebServices, "http://www.centi.com.br/files/nfse.xsd");
}

void TFiscNFSeProviderCenti202::Configuracao() {
  // The base's settings come first, since what follows changes only the points where this layout
  // departs from them.
  TFiscNFSeProviderABRASFv2::Configuracao();
  auto& g = FConfigGeral;
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.CancPreencherCodVerificacao = true;
  // All the exchange formats are JSON, and CriarWebservice sets the matching content type, yet the
  // code here still builds its messages as XML text and reads the answers as a tree of nodes.
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = g.FormatoArqRecibo =
      g.FormatoArqNota = tfaJson;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.ConsultarRps = s.CancelarNfse = true;
  // Turns signing on for the single RPS, the batch, the cancellation and the replacement;
  // PrepararEmitir picks the canonical form the emission's signature uses.
  FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.RpsGerarNFSe = FConfigAssinar.CancelarNFSe =
      FConfigAssinar.RpsSubstituirNFSe = true;
  FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = "2.02";
  // NameSpaceCenti reads the general and web service settings, so it is called after the base has
  // had its turn at them.
  SetXmlNameSpace(NameSpaceCenti());
  FConfigSchemas.Validar = false;
}

namespace {
// The withheld-ISS codes: as read, as written, described.
struct TSituacaoCenti {
  TnfseSituacaoTributaria valor;
  // The code read and the code written differ: stNormal is read from "0" but written as "2", and
  // "2" when read means stSubstituicao. Text from SituacaoTributariaToStr must therefore not be
  // fed to StrToSituacaoTributaria.
  const char *lido, *escrito, *descricao;
};
// The stNenhum row must stay fourth, because Situacao returns it by its index for a value it
// cannot find. Its empty code also makes an empty text a valid reading, while stSubstituicao is
// written as nothing.
const TSituacaoCenti kSituacoes[] = {
    {stNormal, "0", "2", "0 - Não"},
    {stRetencao, "1", "1", "1 - Sim"},
    {stSubstituicao, "2", "", "2 - Substituição"},
    {stNenhum, "", "", ""},
};
const TSituacaoCenti& Situacao(TnfseSituacaoTributaria v) {
  for (const auto& k : kSituacoes)
    if (k.valor == v) return k;
  return kSituacoes[3];
}
}  // namespace

// This layout reads letters, in either case, and an empty text counts as a valid no. Any other
// text gives snSim with ok false, so the result has meaning only together with ok.
TnfseSimNao TFiscNFSeProviderCenti202::StrToSimNao(bool& ok, std::string_view s) {
  const std::string t = texto::MaiusculasAscii(s);
  ok = t == "S" || t == "N" || t.empty();
  return t == "N" || t.empty() ? snNao : snSim;
}

TnfseSituacaoTributaria TFiscNFSeProviderCenti202::StrToSituacaoTributaria(bool& ok, std::string_view s) {
  for (const auto& k : kSituacoes)
    if (s == k.lido) {
      ok = true;
      return k.valor;
    }
  // An unknown code falls back to stNormal, and only ok tells it apart from a real "0".
  ok = false;
  return stNormal;
}

std::string TFiscNFSeProviderCenti202::SituacaoTributariaToStr(TnfseSituacaoTributaria v) {
  return Situacao(v).escrito;
}

std::string TFiscNFSeProviderCenti202::SituacaoTributariaDescricao(TnfseSituacaoTributaria v) {
  return Situacao(v).descricao;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderCenti202::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_Centi202>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderCenti202::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_Centi202>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderCenti202::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  // The address is checked against the environment before the web service object exists.
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceCenti202>(FAOwner, m, url, "POST", "application/json");
}

void TFiscNFSeProviderCenti202::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The cast relies on the service and the response belonging together: whoever passes Emitir must
  // pass the emission's response.
  if (s == TServicoNFSe::Emitir) return PrepararEmitir(static_cast<TNFSeEmiteResponse&>(r));
  TFiscNFSeProviderABRASFv2::Preparar(s, r);
}

// The vendor checks the RPS signature in the exclusive canonical form; the
// mode in use comes back also when the preparation fails.
void TFiscNFSeProviderCenti202::PrepararEmitir(TNFSeEmiteResponse& r) {
  // A reference into the component's SSL settings, not a local copy: while it is changed, whatever
  // else signs through the same component would use the exclusive form too.
  auto& modo = FAOwner.DFe().SSL().SSLC14NMode;
  const auto antes = modo;
  modo = dfe::cmC14N_EXCLUSIVE;
  try {
    TFiscNFSeProviderABRASFv2::Preparar(TServicoNFSe::Emitir, r);
  } catch (...) {
    // Puts the mode back before the same exception goes on to the caller; without this a single
    // failed emission would leave the setting changed for later signatures.
    modo = antes;
    throw;
  }
  modo = antes;
}

// Builds the cancellation as text. NameSpace is joined straight to the tag name, so it has to
// bring its own leading blank, and CodigoVerificacao goes in just as the parameters give it,
// unlike its neighbours, which pass through ElementoMsg. The Id element carries the note's
// ChaveNFSe.
void TFiscNFSeProviderCenti202::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, const TNFSeParamsResponse& p) {
  const auto& i = r.InfCancelamento();
  const auto& cfg = FAOwner.ConfiguracoesNFSe().Geral();
  // Trimmed before the test below, so a reason made only of blanks leaves DescricaoCancelamento
  // out.
  const std::string motivo = texto::TrimFisc(i.MotCancelamento);
  r.ArquivoEnvio =
      "<CancelarNfseEnvio" + p.NameSpace + "><Pedido><InfPedidoCancelamento>" + "<IdentificacaoNfse>" +
      ElementoMsg("Numero", i.NumeroNFSe) + "<CpfCnpj>" + GetCpfCnpj(cfg.Emitente.CNPJ, {}) + "</CpfCnpj>" +
      GetInscMunic(texto::EscaparXml(cfg.Emitente.InscMun), {}) +
      ElementoMsg("CodigoMunicipio", std::to_string(cfg.CodigoMunicipio())) + p.CodigoVerificacao +
      (motivo.empty() ? "" : ElementoMsg("DescricaoCancelamento", motivo)) + ElementoMsg("Id", i.ChaveNFSe) +
      "</IdentificacaoNfse>" + ElementoMsg("CodigoCancelamento", i.CodCancelamento) +
      "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
}

namespace {
// The CompNfse entries of the answer's ListaNfse (X202 without the list,
// X203 without an entry); the list's own messages only for a send.
std::vector<const TFiscXmlNode*> ListaCompNfse(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                               TFiscNFSeProviderABRASFv2& p, bool mensagensDaLista) {
  // The pointers refer to nodes of the answer's tree and are good only while that tree lives, so
  // the callers use them inside the LerRespostaXml callback.
  std::vector<const TFiscXmlNode*> v;
  const TFiscXmlNode* l = Filho(raiz, "ListaNfse");
  if (!l) {
    r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
    return v;
  }
  if (mensagensDaLista) p.LerMensagensRetorno(l, r);
  for (const TFiscXmlNode* c : l->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == "CompNfse") v.push_back(c);
  // An empty result always comes with an error already recorded, X202 or X203, so callers can
  // simply return.
  if (v.empty()) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  return v;
}
const TFiscXmlNode* InfNfse(const TFiscXmlNode* comp) { return Filho(Filho(comp, "Nfse"), "InfNfse"); }
}  // namespace

void TFiscNFSeProviderCenti202::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The casts rest on each service arriving with its own response type; services without a case
  // here keep the base's reading.
  switch (s) {
    case TServicoNFSe::Emitir: return TratarRetornoEmitir(static_cast<TNFSeEmiteResponse&>(r));
    case TServicoNFSe::ConsultaNFSeporRps:
      return TratarRetornoConsultaNFSeporRps(static_cast<TNFSeConsultaNFSeporRpsResponse&>(r));
    case TServicoNFSe::CancelaNFSe: return TratarRetornoCancelaNFSe(static_cast<TNFSeCancelaNFSeResponse&>(r));
    default: return TFiscNFSeProviderABRASFv2::TratarRetorno(s, r);
  }
}

void TFiscNFSeProviderCenti202::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r);
    r.Data = DataHora(raiz, "DataRecebimento");
    r.Protocolo = Texto(raiz, "Protocolo");
    const TmodoEnvio modo = FAOwner.WebService().Emite.ModoEnvio;
    // In the other sending modes no notes are looked for, so their answer ends with the messages,
    // the date and the protocol and a missing ListaNfse is no error.
    if (modo != meLoteSincrono && modo != meUnitario) return;
    LerNotasEmitidas(r, ListaCompNfse(raiz, r, *this, true));
  });
}

void TFiscNFSeProviderCenti202::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r);
    const auto lista = ListaCompNfse(raiz, r, *this, false);
    // Only the first entry is used, as the query asks about a single RPS.
    if (!lista.empty()) LerNotaConsultada(r, lista.front());
  });
}

void TFiscNFSeProviderCenti202::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r);
    const auto lista = ListaCompNfse(raiz, r, *this, false);
    if (lista.empty()) return;
    const TFiscXmlNode* inf = InfNfse(lista.front());
    const std::string st = Texto(inf, "Status");
    // The answer carries the note itself, and its status is the confirmation: "2" and "3" pass,
    // while any other text in InfNfse, an empty one included, adds X204.
    if (inf && st != "2" && st != "3") r.AdicionarErro("X204", "Confirmação do Cancelamento não encontrada.");
  });
}

void TFiscNFSeProviderCenti202::LerNotasEmitidas(TNFSeEmiteResponse& r, const std::vector<const TFiscXmlNode*>& lista) {
  for (const TFiscXmlNode* comp : lista) {
    const TFiscXmlNode* inf = InfNfse(comp);
    // An entry without InfNfse ends the loop; the notes stored before it remain.
    if (!inf) break;
    // These response fields are overwritten on each turn, so after several notes they describe the
    // last one read.
    r.NumeroNota = Texto(inf, "Numero");
    r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    r.idNota = Atributo(inf, "Id");
    // The note is found by its RPS number, then loaded from the complete CompNfse text and saved.
    SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(Texto(inf, "IdentificacaoRps")), comp->OuterXml()));
  }
}

void TFiscNFSeProviderCenti202::LerNotaConsultada(TNFSeConsultaNFSeporRpsResponse& r, const TFiscXmlNode* comp) {
  const TFiscXmlNode* canc = Filho(comp, "NfseCancelamento");
  // The confirmation may come under either of two names, Confirmacao being preferred.
  if (const TFiscXmlNode* k = Filho(canc, "Confirmacao") ? Filho(canc, "Confirmacao") : Filho(canc, "ConfirmacaoCancelamento")) {
    r.DataCanc = DataHora(k, "DataHora");
    // A confirmation with a zero date does not describe the note as cancelled.
    r.DescSituacao = texto::EhDataZero(r.DataCanc) ? "" : "Nota Cancelada";
  }
  // A Nfse without InfNfse gives empty values and is stored all the same.
  const TFiscXmlNode* nfse = Filho(comp, "Nfse");
  // Comes after the cancellation was read, so DataCanc and DescSituacao remain in the response
  // even when X203 is added.
  if (!nfse) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  const TFiscXmlNode* inf = Filho(nfse, "InfNfse");
  r.NumeroNota = Texto(inf, "Numero");
  r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  r.Data = inf ? DataHora(inf, "DataEmissao") : TDateTime{};
  // The NFS-e number is tried first; a note not known by it yet is looked up by its RPS number.
  TNotaFiscal* nota = FAOwner.NotasFiscais().FindByNFSe(r.NumeroNota);
  if (!nota) nota = FAOwner.NotasFiscais().FindByRps(Texto(inf, "IdentificacaoRps"));
  SalvarXmlNfse(CarregarXmlNfse(nota, comp->OuterXml()));
}

}  // namespace quinvo::nfse
