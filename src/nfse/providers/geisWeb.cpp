/*
 * Writes an RPS as XML, reads notes and RPS back, and talks to the vendor's SOAP service for
 * sending, querying and cancelling. The writer runs tables of rows through one context, and the
 * layout version decides which rows and which reform group go out. The provider's Configuracao
 * sets the host word, namespaces, schemas and offered services that the later calls rely on. Each
 * Preparar method checks its input and fills ArquivoEnvio, Chamar carries a message escaped inside
 * the SOAP body, and each Tratar method passes through Responder, which collects messages and
 * loads the notes into the component.
 */
#include "nfse/providers/geisWeb.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "dfe/codes/code_table.h"
#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA
// VAL and TOM shorten the row expressions below: VAL(ValorPis) reads that field of the note's
// service values, TOM(RazaoSocial) that field of its taker. They are undefined after the writer's
// tables, because the reader has its own macros.
#define VAL(campo) QV(c.n.Servico.Valores.campo)
#define TOM(campo) QV(c.n.Tomador.campo)


// A zero date becomes an empty text instead of a meaningless day. 5 March 2024 gives "05/03/2024",
// the ten characters that the DataEmissao row allows.
std::string Dma(TDateTime d) { return texto::EhDataZero(d) ? std::string() : texto::FormatarDataHora(d, "dd/mm/yyyy"); }

const TCampo kIdentificacao[] = {Linha(tcInt, "NumeroRps", 1, 8, 1, QV(c.n.IdentificacaoRps.Numero))};
const TCampo kData[] = {Linha(tcStr, "DataEmissao", 1, 10, 1, QV(Dma(c.n.DataEmissao)))};
const TCampo kValores[] = {
    Linha(tcDe2, "ValorServicos", 1, 13, 1, VAL(ValorServicos)),
    Linha(tcDe2, "BaseCalculo", 1, 13, 1, VAL(BaseCalculo)),
    Linha(tcDe2, "Aliquota", 1, 13, 1, VAL(Aliquota)),
};
// The service item goes without its punctuation, so "14.01" is written as "1401" and fits the four
// characters of CodigoServico.
const TCampo kServico[] = {
    Linha(tcStr, "CodigoServico", 1, 4, 1, QV(texto::SomenteNumeros(c.n.Servico.ItemListaServico))),
    Linha(tcStr, "TipoLancamento", 1, 1, 1, QV(TipoLancamentoToStr(c.n.Servico.TipoLancamento))),
    Linha(tcStr, "Discriminacao", 1, 1500, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
    Linha(tcStr, "MunicipioPrestacaoServico", 1, 100, 1, QV(c.n.Servico.MunicipioPrestacaoServico)),
};
const TCampo kPrestador[] = {
    Linha(tcStr, "CnpjCpf", 1, 14, 1, QV(c.n.Prestador.IdentificacaoPrestador.CpfCnpj)),
    Linha(tcStr, "InscricaoMunicipal", 1, 16, 1, QV(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
    Linha(tcStr, "Regime", 1, 1, 1, QV(c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao))),
};
const TCampo kIdTomador[] = {Linha(tcStr, "CnpjCpf", 1, 14, 1, TOM(IdentificacaoTomador.CpfCnpj))};
// Used on layout 1.01 alone. When no reason for a missing NIF was informed, NaoNIF gets an empty
// text rather than the code of tnnNaoInformado.
const TCampo kIdTomador101[] = {
    Linha(tcStr, "NIF", 1, 40, 0, TOM(IdentificacaoTomador.Nif)),
    Linha(tcStr, "NaoNIF", 1, 1, 0,
          QV(c.n.Tomador.IdentificacaoTomador.cNaoNIF == tnnNaoInformado ? std::string()
                                                                         : NaoNIFToStr(c.n.Tomador.IdentificacaoTomador.cNaoNIF))),
};
const TCampo kRazaoTomador[] = {Linha(tcStr, "RazaoSocial", 1, 100, 1, TOM(RazaoSocial))};
const TCampo kEnderecoTomador[] = {
    Linha(tcStr, "Rua", 1, 60, 1, TOM(Endereco.Endereco)),     Linha(tcStr, "Numero", 1, 10, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "Bairro", 1, 50, 1, TOM(Endereco.Bairro)),    Linha(tcStr, "Cidade", 1, 40, 1, TOM(Endereco.CodigoMunicipio)),
    Linha(tcStr, "Estado", 1, 2, 1, TOM(Endereco.UF)),         Linha(tcStr, "Cep", 1, 11, 1, TOM(Endereco.CEP)),
};
// ProvReg is the fixed text ".", whatever the note holds; only the country comes from the taker's
// address.
const TCampo kEnderecoTomador101[] = {
    Linha(tcStr, "Pais", 1, 11, 0, TOM(Endereco.xPais)),
    Linha(tcStr, "ProvReg", 1, 11, 0, QV(std::string("."))),
};
const TCampo kContatoTomador[] = {
    Linha(tcStr, "Telefone", 1, 11, 0, TOM(Contato.Telefone)),
    Linha(tcStr, "Email", 1, 100, 0, TOM(Contato.Email)),
};
// Both values come from the provider's address, not from the note's OrgaoGerador fields, although
// the reader stores the same group into those fields.
const TCampo kOrgao[] = {
    Linha(tcStr, "CodigoMunicipio", 1, 10, 1, QV(c.n.Prestador.Endereco.CodigoMunicipio)),
    Linha(tcStr, "Uf", 1, 2, 1, QV(c.n.Prestador.Endereco.UF)),
};
const TCampo kOutros[] = {
    Linha(tcDe2, "Pis", 1, 13, 1, VAL(ValorPis)),   Linha(tcDe2, "Cofins", 1, 13, 1, VAL(ValorCofins)),
    Linha(tcDe2, "Csll", 1, 13, 1, VAL(ValorCsll)), Linha(tcDe2, "Irrf", 1, 13, 1, VAL(ValorIr)),
    Linha(tcDe2, "Inss", 1, 13, 1, VAL(ValorInss)),
};
const TCampo kReforma[] = {
    Linha(tcStr, "NCM", 1, 10, 1, QV(c.n.Servico.CodigoNCM)),
    Linha(tcStr, "NBS", 1, 10, 1, QV(c.n.Servico.CodigoNBS)),
    Linha(tcStr, "CodigoNacional", 6, 6, 1, QV(c.n.Servico.CodigoServicoNacional)),
};
#undef TOM
#undef VAL
#undef QV

// The writing's context: the rows' and whether the layout is 1.01.
struct TCtxGW : TLinhaCtx {
  bool v101;
};
// The void pointer is taken back as TLinhaCtx first, the type GerarXml hands over, and only then
// cast down to TCtxGW. Casting straight to the derived type would rely on both having the same
// address.
#define V101 [](const void* g) { return static_cast<const TCtxGW*>(static_cast<const TLinhaCtx*>(g))->v101; }
// The number is the depth: 0 sits under the Rps root, 1 inside the last group of depth 0, and so
// on. A part without a name puts its rows straight into the group that is open at that depth, so
// kServico follows Valores inside Servico. A named part with no rows merely opens a group. The
// order of the parts is the order of the elements, and the V101 ones are left out on other
// layouts.
const TParteLinhas kRps[] = {
    {0, "IdentificacaoRps", kIdentificacao},
    {0, nullptr, kData},
    {0, "Servico", {}},
    {1, "Valores", kValores},
    {1, nullptr, kServico},
    {0, "PrestadorServico", {}},
    {1, "IdentificacaoPrestador", kPrestador},
    {0, "TomadorServico", {}},
    {1, "IdentificacaoTomador", kIdTomador},
    {2, nullptr, kIdTomador101, V101},
    {1, nullptr, kRazaoTomador},
    {1, "Endereco", kEnderecoTomador},
    {2, nullptr, kEnderecoTomador101, V101},
    {1, nullptr, kContatoTomador},
    {0, "OrgaoGerador", kOrgao},
    {0, "OutrosImpostos", kOutros},
    {0, nullptr, kReforma, V101},
};
#undef V101

}  // namespace

bool TNFSeW_GeisWeb::GerarXml() {
  // The reform group holds only this layout's elements.
  NrOcorrfinNFSe = NrOcorrindFinal = NrOcorrcIndOp = NrOcorrtpOper = NrOcorrindDest = NrOcorrCST = NrOcorrcCredPres =
      NrOcorrCSTReg = -1;
  GerarDest = GerarImovel = GerargReeRepRes = GerargDif = false;
  // Alerts and document are emptied first, so that a second call on the same writer doesn't add to
  // the result of the first.
  ListaDeAlertas().Clear();
  Document().Clear();
  // The inner braces fill the TLinhaCtx part, the last value the v101 flag, which both the
  // conditional parts and the reform group below depend on.
  const TCtxGW c{{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha}, VersaoNFSe == ve101};
  const TLinhaCtx* ctx = &c;
  auto raiz = CreateElement("Rps");
  // The namespace goes on the root only when one is configured; an empty one leaves the root
  // without a declaration.
  if (const std::string& ns = FpAOwner.ConfigMsgDados().LoteRps.xmlns; !ns.empty()) raiz->SetNamespace(ns, "");
  // The plain pointer is taken before the move, since raiz is null afterwards. The node itself
  // lives on, owned by the document.
  TFiscXmlNode* r = raiz.get();
  Document().SetRoot(std::move(raiz));
  EscreverPartes(*this, r, kRps, ctx);
  // Two conditions guard the reform group: layout 1.01 and a CST that was really informed. It is
  // appended after the tables have run, so it ends up as the last child of Rps.
  if (c.v101 && NFSe.IBSCBS.valores.trib.gIBSCBS.CST != dfe::cstNenhum) r->AppendChild(GerarXMLIBSCBS(NFSe.IBSCBS));
  return true;
}

// The reform group: "valores" holding "trib" (the base's) of gIBSCBS.
TFiscXmlNodePtr TNFSeW_GeisWeb::GerarXMLIBSCBS(const TIBSCBSDPS& g) {
  auto e = CreateElement(TagIBSCBS);
  e->AppendChild(GerarXMLValoresIBSCBS(g.valores));
  return e;
}

TFiscXmlNodePtr TNFSeW_GeisWeb::GerarXMLValoresIBSCBS(const Tvalorestrib& v) {
  auto e = CreateElement("valores");
  e->AppendChild(GerarXMLtrib(v.trib));
  return e;
}

// The class and the note's IBS and CBS totals, then the regular taxation's class.
TFiscXmlNodePtr TNFSeW_GeisWeb::GerarXMLgIBSCBS(const TgIBSCBS& g) {
  auto e = CreateElement("gIBSCBS");
  // The IBS and CBS amounts are the totals held in the note's infNFSe, not values of the argument
  // g, so they must be filled in before GerarXml runs.
  const TtotCIBS& t = NFSe.infNFSe.IBSCBS.totCIBS;
  Campo(e.get(), tcStr, "cClassTrib", 6, 6, 1, g.cClassTrib);
  Campo(e.get(), tcDe2, "Ibs", 1, 15, 1, t.gIBS.vIBSTot);
  Campo(e.get(), tcDe2, "Cbs", 1, 15, 1, t.gCBS.vCBS);
  // Appended without a condition: the gTribRegular element is there even when the note has no
  // regular taxation class.
  e->AppendChild(GerarXMLgTribRegular(g.gTribRegular));
  return e;
}

TFiscXmlNodePtr TNFSeW_GeisWeb::GerarXMLgTribRegular(const TgTribRegular& t) {
  auto e = CreateElement("gTribRegular");
  Campo(e.get(), tcStr, "cClassTribReg", 6, 6, 1, t.cClassTribReg);
  return e;
}

// ---- reader ------------------------------------------------------------------

namespace {

// A day/month/year date as the field reader converts it (a text it cannot
// read fails the reading).
TDateTime DataLida(const TFiscXmlNode* n, std::string_view nome) { return DataDoCampo(n, nome, tcDatVcto); }
std::string DigitosLidos(const TFiscXmlNode* n, std::string_view nome) { return texto::SomenteNumeros(Texto(n, nome)); }
#define TXT(tag, m) QUINVO_LIDO_DE(tag, m, Texto)
#define DEC(tag, m) QUINVO_LIDO_DE(tag, m, DecimalLido)
// IssDevido and IssRetido are read here although kValores has no row for them: they are values
// that come back and are not sent.
const TLeituraLinha<TValores> kLerValores[] = {
    DEC("ValorServicos", ValorServicos), DEC("BaseCalculo", BaseCalculo), DEC("Aliquota", Aliquota),
    DEC("IssDevido", ValorIss),          DEC("IssRetido", ValorIssRetido),
};
const TLeituraLinha<TValores> kLerOutros[] = {
    DEC("Pis", ValorPis), DEC("Cofins", ValorCofins), DEC("Csll", ValorCsll), DEC("Irrf", ValorIr), DEC("Inss", ValorInss),
};
const TLeituraLinha<TNFSe> kLerServico[] = {TXT("CodigoServico", Servico.ItemListaServico),
                                    TXT("MunicipioPrestacaoServico", Servico.CodigoMunicipio)};
const TLeituraLinha<TNFSe> kLerIdPrestador[] = {TXT("CnpjCpf", Prestador.IdentificacaoPrestador.CpfCnpj),
                                        TXT("InscricaoMunicipal", Prestador.IdentificacaoPrestador.InscricaoMunicipal)};
const TLeituraLinha<TEndereco> kLerEndereco[] = {TXT("Rua", Endereco), TXT("Numero", Numero), TXT("Bairro", Bairro),
                                         TXT("Estado", UF), TXT("Cep", CEP)};
// Cidade is kept out of kLerEndereco because the two parties read it differently: the provider's
// as the text stands, the taker's reduced to its digits.
const TLeituraLinha<TEndereco> kLerCidade[] = {TXT("Cidade", xMunicipio)};
const TLeituraLinha<TEndereco> kLerCidadeTomador[] = {QUINVO_LIDO_DE("Cidade", xMunicipio, DigitosLidos)};
const TLeituraLinha<TContato> kLerContato[] = {TXT("Telefone", Telefone), TXT("Email", Email)};
const TLeituraLinha<TNFSe> kLerOrgao[] = {TXT("CodigoMunicipio", OrgaoGerador.CodigoMunicipio), TXT("Uf", OrgaoGerador.Uf)};
const TLeituraLinha<TNFSe> kLerCodigos[] = {TXT("NCM", Servico.CodigoNCM), TXT("NBS", Servico.CodigoNBS)};
const TLeituraLinha<TNFSe> kLerIdNfse[] = {TXT("Numero", Numero), TXT("CodigoVerificacao", CodigoVerificacao),
                                   TXT("NumeroRps", IdentificacaoRps.Numero)};
const TLeituraLinha<TNFSe> kLerDatas[] = {QUINVO_LIDO_DE("DataEmissao", DataEmissao, DataLida),
                                  QUINVO_LIDO_DE("DataLancamento", dhRecebimento, DataLida),
                                  QUINVO_LIDO_DE("Competencia", Competencia, DataLida)};
#undef DEC
#undef TXT

void LerServico(TNFSeRClass& leitor, const TFiscXmlNode* n, TNFSe& nf, const std::string& quebra) {
  const TFiscXmlNode* s = Filho(n, "Servico");
  // Without a Servico group nothing is touched, so the note also keeps the situation it had.
  if (!s) return;
  auto& v = nf.Servico.Valores;
  if (const TFiscXmlNode* x = Filho(s, "Valores")) LerLinhasDe(x, kLerValores, v);
  v.ValorLiquidoNfse = v.ValorServicos - v.ValorInss - v.ValorIssRetido;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  LerLinhasDe(s, kLerServico, nf);
  // The description is looked up by the item code, so this has to follow the reading of
  // kLerServico.
  nf.Servico.xItemListaServico = leitor.ObterDescricaoServico(nf.Servico.ItemListaServico);
  nf.Servico.Discriminacao = ComCRLF(Texto(s, "Discriminacao"), quebra);
  // The layout brings a single service code, so the municipal taxation code and its description
  // are copies of the item and its description.
  nf.Servico.CodigoTributacaoMunicipio = nf.Servico.ItemListaServico;
  nf.Servico.xCodigoTributacaoMunicipio = nf.Servico.xItemListaServico;
  bool ok = false;
  nf.Servico.TipoLancamento = StrToTipoLancamento(ok, Texto(s, "TipoLancamento"));
  // There is no separate cancellation mark read here: the entry type decides. tlCancelado makes
  // the note cancelled, and every other type leaves it normal.
  nf.SituacaoNfse = nf.Servico.TipoLancamento == tlCancelado ? snCancelado : snNormal;
}

// Each group is optional. One that is missing leaves its fields as they were, while a RazaoSocial
// missing inside a present group is still assigned.
void LerPessoas(const TFiscXmlNode* n, TNFSe& nf) {
  if (const TFiscXmlNode* p = Filho(n, "PrestadorServico")) {
    if (const TFiscXmlNode* i = Filho(p, "IdentificacaoPrestador")) LerLinhasDe(i, kLerIdPrestador, nf);
    nf.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
    if (const TFiscXmlNode* e = Filho(p, "Endereco")) {
      LerLinhasDe(e, kLerEndereco, nf.Prestador.Endereco);
      LerLinhasDe(e, kLerCidade, nf.Prestador.Endereco);
    }
    if (const TFiscXmlNode* c = Filho(p, "Contato")) LerLinhasDe(c, kLerContato, nf.Prestador.Contato);
  }
  if (const TFiscXmlNode* t = Filho(n, "TomadorServico")) {
    if (const TFiscXmlNode* i = Filho(t, "IdentificacaoTomador"))
      nf.Tomador.IdentificacaoTomador.CpfCnpj = Texto(i, "CnpjCpf");
    nf.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
    if (const TFiscXmlNode* e = Filho(t, "Endereco")) {
      LerLinhasDe(e, kLerEndereco, nf.Tomador.Endereco);
      LerLinhasDe(e, kLerCidadeTomador, nf.Tomador.Endereco);
    }
  }
}

void LerResto(TNFSeRClass& leitor, const TFiscXmlNode* n, TNFSe& nf) {
  if (const TFiscXmlNode* o = Filho(n, "OrgaoGerador")) LerLinhasDe(o, kLerOrgao, nf);
  if (const TFiscXmlNode* o = Filho(n, "OutrosImpostos")) {
    auto& v = nf.Servico.Valores;
    LerLinhasDe(o, kLerOutros, v);
    // The sum is made only when OutrosImpostos is present. With Pis 6.50, Cofins 30.00, Inss 0, Ir
    // 15.00 and Csll 10.00 the federal withholdings are 61.50.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  }
  // NCM and NBS are direct children of the note or RPS element, as kReforma writes them, and not
  // part of Servico.
  LerLinhasDe(n, kLerCodigos, nf);
  leitor.LerXMLIBSCBS(n, nf.IBSCBS);
}

}  // namespace

// The reform group of the note or RPS element n: the "valores" of its "IBSCBS".
void TNFSeR_GeisWeb::LerXMLIBSCBS(const TFiscXmlNode* n, TIBSCBSDPS& g) {
  if (const TFiscXmlNode* ib = Filho(n, "IBSCBS"))
    if (const TFiscXmlNode* v = Filho(ib, "valores")) LerXMLValoresIBSCBS(v, g.valores);
}

bool TNFSeR_GeisWeb::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // A note's text holds "Nfse" (its element or its identification, in
  // this letter case); anything else is an RPS.
  tpXML = Arquivo.find("Nfse") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // Runs after either branch, because both of them fill Discriminacao through LerServico.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

bool TNFSeR_GeisWeb::LerXmlNfse(const TFiscXmlNode* n) {
  TNFSe& nf = NFSe;
  if (const TFiscXmlNode* i = Filho(n, "IdentificacaoNfse")) {
    // The number is looked for under "Numero" first and under "NumeroNfse" only if that leaves it
    // empty, so both spellings of the identification are accepted.
    LerLinhasDe(i, kLerIdNfse, nf);
    if (nf.Numero.empty()) nf.Numero = Texto(i, "NumeroNfse");
  }
  LerLinhasDe(n, kLerDatas, nf);
  bool ok = false;
  nf.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(n, "Regime"));
  // A note has the same body as an RPS, so the rest is left to LerXmlRps. If the note also has an
  // IdentificacaoRps group, its NumeroRps replaces the one just read from IdentificacaoNfse.
  LerXmlRps(n);
  // TratarXmlRetornado escapes ampersands once more, so after parsing a link can still hold the
  // escaped form between its parameters. This turns it back into a usable address.
  nf.Link = texto::Substituir(Texto(n, "LinkConsulta"), "&amp;", "&");
  return true;
}

bool TNFSeR_GeisWeb::LerXmlRps(const TFiscXmlNode* n) {
  TNFSe& nf = NFSe;
  // Read here for the plain RPS; for a note it repeats the value that kLerDatas took from the same
  // element.
  nf.DataEmissao = DataLida(n, "DataEmissao");
  if (const TFiscXmlNode* i = Filho(n, "IdentificacaoRps")) nf.IdentificacaoRps.Numero = Texto(i, "NumeroRps");
  LerServico(*this, n, nf, FpQuebradeLinha);
  LerPessoas(n, nf);
  LerResto(*this, n, nf);
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceGeisWeb::ObterAliasCidade() const {
  IFiscNFSeXProvider* p = FOwner.Provider();
  // Without a provider the alias is an empty text, so callers need no null check of their own.
  return p ? p->ConfigGeral().Params.ValorParametro("AliasCidade") : std::string();
}

// "urn:https://" + the vendor's host + "/" + the environment path + the
// service's script: production with the city's alias, homologation with
// the model city, the segment "reforma/" on layout 1.00.
std::string TFiscNFSeXWebserviceGeisWeb::Servico() const {
  // The same address serves as the namespace in MontarNameSpace and, with "#" added, as the base
  // of the SOAP action, so both follow the environment and version together.
  auto& cfg = FOwner.ConfiguracoesNFSe();
  const auto* p = dynamic_cast<const TFiscNFSeProviderGeisWeb*>(FOwner.Provider());
  const std::string versao = cfg.Geral().Versao() == ve100 ? "reforma/" : "";
  // Code 1 means production, with the alias of the city in the path; any other code goes to
  // homologation, where the alias is not used and "modelo" stands in its place.
  const std::string ambiente = cfg.WebServices().AmbienteCodigo() == 1 ? "producao/" + versao + ObterAliasCidade()
                                                                       : "homologacao/" + versao + "modelo";
  return "urn:https://" + (p ? p->Host() : std::string()) + "/" + ambiente + "/webservice/GeisWebServiceImpl.php";
}

std::string TFiscNFSeXWebserviceGeisWeb::MontarNameSpace() const { return "xmlns:geis=\"" + Servico() + "\""; }

std::string TFiscNFSeXWebserviceGeisWeb::MontarSoapAction() const { return Servico() + "#"; }

std::string TFiscNFSeXWebserviceGeisWeb::Chamar(const char* operacao, const char* interno, const char* acao,
                                                const char* resposta, const std::string& m) {
  // The message is kept as it was before escaping; what travels is the escaped text below.
  FPMsgOrig = m;
  // The request goes as a text inside the inner element, not as child elements. Without the
  // escaping its tags would become part of the SOAP body.
  const std::string corpo = std::string("<") + operacao + " " + MontarNameSpace() + "><" + interno + ">" +
                            dfe::EscaparTagsXml(m) + "</" + interno + "></" + operacao + ">";
  return Executar(MontarSoapAction() + acao, corpo, {resposta, resposta},
                  {"soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"",
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""});
}

std::string TFiscNFSeXWebserviceGeisWeb::TratarXmlRetornado(const std::string& aXML) {
  // Conversion happens only when the bytes aren't valid UTF-8, since converting good UTF-8 would
  // spoil its accents. A lone byte E3, for instance, is invalid and is taken as Windows-1252,
  // becoming C3 A3.
  std::string s = texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML);
  s = TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(s);
  s = TrocarEntidadesHtml(s, true);
  // An XML declaration is legal only at the very start of a document, so one left in the middle
  // would break the parsing. The 2 in the length takes the closing "?>" along; a declaration
  // without an end is left in place.
  if (const size_t a = s.find("<?xml"); a != std::string::npos)
    if (const size_t b = s.find("?>", a); b != std::string::npos) s.erase(a, b + 2 - a);
  s = dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(s));
  // Comes last so that the bare ampersands left by the entity replacement, as in a link's
  // parameters, are escaped again and the text can be parsed.
  return texto::TrimFisc(texto::Substituir(s, "&", "&amp;"));
}

// ---- provider ------------------------------------------------------------------

// The vendor's web host: its domain word under the country's suffix.
std::string TFiscNFSeProviderGeisWeb::Host() const { return "www." + FpURL + ".net.br"; }

// The schema names chosen here are the same two that Configuracao gives to RecepcionarSincrono,
// and the two choices have to change together.
std::string TFiscNFSeProviderGeisWeb::NameSpaceLote(TVersaoNFSe v) const {
  return "http://" + Host() + (v == ve101 ? "/xsd/envio_lote_rps_reforma.xsd" : "/xsd/envio_lote_rps.xsd");
}

namespace {
// The schemas of the services whatever the layout version.
const std::pair<std::string TConfigSchemas::*, const char*> kSchemasGW[] = {
    {&TConfigSchemas::ConsultarLote, "consulta_lote_rps.xsd"},
    {&TConfigSchemas::ConsultarNFSe, "consulta_nfse.xsd"},
    {&TConfigSchemas::CancelarNFSe, "cancela_nfse.xsd"},
    {&TConfigSchemas::ConsultarLinkNFSe, "baixa_nfse_pdf.xsd"},
};
}  // namespace

void TFiscNFSeProviderGeisWeb::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.ModoEnvio = meLoteSincrono;
  // The whole set is reset before the services are switched on, so what the base class offered
  // doesn't survive; a service not named in the next lines stays off.
  g.ServicosDisponibilizados = {};
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarNfse = s.ConsultarLinkNfse = s.CancelarNfse = true;
  // Signing of the RPS is turned on only when the configuration leaves the choice to the provider;
  // an explicit choice of the user is kept.
  if (FConfigAssinar.Assinaturas == taConfigProvedor) FConfigAssinar.Rps = true;
  // Must be set before NameSpaceLote is called below, as Host builds the domain from it.
  FpURL = "geisweb";
  const TVersaoNFSe v = FAOwner.ConfiguracoesNFSe().Geral().Versao();
  SetXmlNameSpace(NameSpaceLote(v));
  // Fits PrepararConsultaLoteRps, which asks for the batch number and sends nothing else to find
  // the batch.
  FConfigMsgDados.UsarNumLoteConsLote = true;
  FConfigMsgDados.XmlRps.DocElemento = FConfigMsgDados.XmlRps.InfElemento = "Rps";
  SetNomeXSD("***");
  FConfigSchemas.RecepcionarSincrono = v == ve101 ? "envio_lote_rps_reforma.xsd" : "envio_lote_rps.xsd";
  // The pairs hold pointers to members, so the loop writes each file name into the field that its
  // row names.
  for (const auto& [schema, nome] : kSchemasGW) FConfigSchemas.*schema = nome;
}

namespace {
// The order matters: the first row is the fallback for unknown codes. Code "3" has no row, so it
// is read as retSimplesNacional, and moving another row to the top would change that.
constexpr dfe::TCodeTable<TnfseRegimeEspecialTributacao, 4> kRegimes = {
    {},
    {{{retSimplesNacional, "1", "1 - Simples Nacional"},
      {retMicroempresarioIndividual, "2", "2 - Microempresário Individual (MEI)"},
      {retImune, "4", "4 - Imune"},
      {retOutros, "6", "6 - Outros/Sem Vinculo"}}}};
}  // namespace

std::string TFiscNFSeProviderGeisWeb::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) {
  return kRegimes.ToStr(v);
}
TnfseRegimeEspecialTributacao TFiscNFSeProviderGeisWeb::StrToRegimeEspecialTributacao(bool& ok, std::string_view s) {
  return kRegimes.StrTo(ok, s);  // an unknown code: the first row's
}
std::string TFiscNFSeProviderGeisWeb::RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) {
  return kRegimes.ToText(v);
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderGeisWeb::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceGeisWeb>(m, "text/xml");
}

namespace {
// The value goes in as it is, which lets calls be nested. Free text therefore has to be escaped by
// the caller, while digits and the result of Cnpj need no escaping.
std::string Tag(const char* tag, const std::string& valor) {
  return std::string("<") + tag + ">" + valor + "</" + tag + ">";
}
}  // namespace

std::string TFiscNFSeProviderGeisWeb::Cnpj() {
  // Punctuation is dropped but letters stay, in upper case: "12.345.678/0001-95" becomes
  // "12345678000195", and a CNPJ containing letters keeps them.
  return texto::LetrasENumerosMaiusculas(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ);
}
// A request of the issuer: its CNPJ, then the group of the request holding the provider's CNPJ and the rest.
std::string TFiscNFSeProviderGeisWeb::Pedido(const char* raiz, const char* grupo, const std::string& corpo) {
  return Tag(raiz, Tag("CnpjCpf", Cnpj()) + Tag(grupo, Tag("CnpjCpfPrestador", Cnpj()) + corpo));
}

std::string TFiscNFSeProviderGeisWeb::EnvolverRps(const std::string& rps) {
  // The content of the first Rps element (its signature included).
  const size_t a = ConteudoDoElemento(rps, "rps");
  const size_t b = rps.rfind("</");
  // If no opening is found, or no closing tag after it, the text is wrapped whole. Otherwise the
  // old Rps tags are cut off, so the new ones don't nest a second Rps.
  const std::string dentro = a == std::string::npos || b == std::string::npos || b < a ? rps : rps.substr(a, b - a);
  return "<Rps xmlns=\"" + NameSpaceLote(FAOwner.ConfiguracoesNFSe().Geral().Versao()) + "\">" + dentro + "</Rps>";
}

void TFiscNFSeProviderGeisWeb::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // NameSpace is joined directly to the element name, so when not empty it must begin with a
  // space. The RPS text is already markup and goes in unescaped, unlike the batch number.
  r.ArquivoEnvio = "<EnviaLoteRps" + p.NameSpace + ">" + Tag("CnpjCpf", Cnpj()) +
                   Tag("NumeroLote", texto::EscaparXml(r.NumeroLote)) + p.Xml + "</EnviaLoteRps>";
}

void TFiscNFSeProviderGeisWeb::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  r.ArquivoEnvio = Pedido("ConsultaLoteRps", "Consulta", Tag("NumeroLote", texto::EscaparXml(r.NumeroLote)));
}

void TFiscNFSeProviderGeisWeb::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // The service is asked by number only; every other kind of query is refused before a message is
  // built.
  if (r.InfConsultaNFSe().tpConsulta != tcPorNumero) return RecusarConsultaNFSe(r);
  PrepararConsultaNFSeporNumero(r);
}

void TFiscNFSeProviderGeisWeb::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  auto& i = r.InfConsultaNFSe();
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  const std::string ini = texto::SomenteNumeros(i.NumeroIniNFSe);
  std::string fin = texto::SomenteNumeros(i.NumeroFinNFSe);
  // A range from 10 to 10 is a query for the single note 10, so the end is dropped. Since i is a
  // reference, the response's own query data loses it too.
  if (fin == ini) {
    i.NumeroFinNFSe.clear();
    fin.clear();
  }
  // The two flags aren't opposites: with just one of the dates filled in both are false, and no
  // branch below applies.
  const bool semDatas = texto::EhDataZero(i.DataInicial) && texto::EhDataZero(i.DataFinal);
  const bool comDatas = !texto::EhDataZero(i.DataInicial) && !texto::EhDataZero(i.DataFinal);
  // One criterion: a number, a range of numbers or a period; the others empty.
  std::string numero, inicial, final, dtIni, dtFim;
  // With no dates, 10 alone goes into NumeroNfse, while 10 to 20 goes into NumeroInicial and
  // NumeroFinal.
  if (!ini.empty() && fin.empty() && semDatas) {
    numero = ini;
  } else if (!ini.empty() && !fin.empty() && semDatas) {
    inicial = ini;
    final = fin;
  } else if (ini.empty() && fin.empty() && comDatas) {
    dtIni = texto::FormatarDataHora(i.DataInicial, "yyyy-mm-dd");
    dtFim = texto::FormatarDataHora(i.DataFinal, "yyyy-mm-dd");
  }
  const bool algum = !numero.empty() || !inicial.empty() || !dtIni.empty();
  // Once a criterion is chosen, the fields of the others are still written, as empty elements: for
  // note 10 the two dates and the range limits go empty. With no criterion none of the five is
  // written and only Pagina remains.
  auto campo = [&](const char* tag, const std::string& v) {
    return !algum ? std::string() : v.empty() ? "<" + std::string(tag) + "/>" : Tag(tag, v);
  };
  r.ArquivoEnvio = Pedido("ConsultaNfse", "Consulta",
                          campo("NumeroNfse", numero) + campo("DtInicial", dtIni) + campo("DtFinal", dtFim) +
                              campo("NumeroInicial", inicial) + campo("NumeroFinal", final) +
                              Tag("Pagina", std::to_string(i.Pagina)));
}

void TFiscNFSeProviderGeisWeb::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  const auto& i = r.InfConsultaLinkNFSe();
  const std::string& cnpj = FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ;
  // The checks stop at the first missing value, so one error is reported at a time and
  // ArquivoEnvio isn't filled. The taker's document is required beside the note's number.
  if (cnpj.empty()) return (void)r.AdicionarErro("X130", "Emitente.CNPJ não informado.");
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CnpjCpfToma.empty()) return (void)r.AdicionarErro("X127", "CNPJ do Tomador não informado.");
  r.ArquivoEnvio = Tag("GeraPDFNFSe", Tag("CnpjCpf", texto::EscaparXml(cnpj)) +
                                          Tag("Baixa", Tag("NumeroNfse", texto::EscaparXml(i.NumeroNFSe)) +
                                                           Tag("Tomador", texto::EscaparXml(i.CnpjCpfToma))));
}

void TFiscNFSeProviderGeisWeb::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.ArquivoEnvio = Pedido("CancelaNfse", "Cancela", Tag("NumeroNfse", texto::EscaparXml(i.NumeroNFSe)));
}

void TFiscNFSeProviderGeisWeb::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                 const std::string&, const std::string& mensagem) {
  // Each message element counts as an error, with the text of "Erro" as its code and that of
  // "Status" as its description.
  for (const TFiscXmlNode* m : FilhosNomeados(raiz, mensagem)) r.AdicionarErro(Texto(m, "Erro"), Texto(m, "Status"));
}

bool TFiscNFSeProviderGeisWeb::CarregarNotas(const TFiscXmlNode* raiz, const char* elemento, TNFSeWebserviceResponse* r) {
  const auto notas = FilhosNomeados(raiz, elemento);
  for (const TFiscXmlNode* n : notas) {
    const TFiscXmlNode* id = Filho(n, "IdentificacaoNfse");
    // A note names its RPS in its identification; an RPS of the batch, when
    // not there, in its own.
    std::string rps = Texto(id, "NumeroRps");
    // The fallback is limited to "Rps" elements, the ones the batch query asks for. The number
    // found decides which note of the component FindByRps picks.
    if (rps.empty() && std::string_view(elemento) == "Rps") rps = Texto(Filho(n, "IdentificacaoRps"), "NumeroRps");
    // The response is filled only when the caller passes one. With several notes in the answer
    // each overwrites the one before, so the response ends with the data of the last.
    if (r) {
      r->Data = DataLida(n, "DataLancamento");
      r->Link = texto::Substituir(Texto(n, "LinkConsulta"), "&amp;", "&");
      if (id) r->NumeroNota = Texto(id, "NumeroNfse");
    }
    TNotaFiscal& nota = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(rps), n->OuterXml());
    if (r && id) {
      // The number and code from the identification are put on the note after its XML has been
      // loaded, which would otherwise overwrite them, and before it is saved.
      nota.NFSe().Numero = r->NumeroNota;
      nota.NFSe().CodigoVerificacao = Texto(id, "CodigoVerificacao");
      if (auto* e = dynamic_cast<TNFSeEmiteResponse*>(r)) e->CodigoVerificacao = nota.NFSe().CodigoVerificacao;
    }
    SalvarXmlNfse(nota);
  }
  return !notas.empty();
}

void TFiscNFSeProviderGeisWeb::Responder(TNFSeWebserviceResponse& r, const char* elemento, const char* codigo,
                                         const char* mensagem, const std::function<void(const TFiscXmlNode*)>& ler) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    // The vendor's messages are read first, so their errors stand ahead of the "nothing returned"
    // one. A null elemento skips the loading of notes, and a null ler skips the extra reading.
    LerMensagensRetorno(raiz, r, {}, "Msg");
    if (ler) ler(raiz);
    // The cast gives null for a response that isn't an emission's, so the other queries load and
    // save their notes without having the response's fields filled from them.
    if (elemento && !CarregarNotas(raiz, elemento, dynamic_cast<TNFSeEmiteResponse*>(&r))) r.AdicionarErro(codigo, mensagem);
  });
}

namespace {
constexpr const char* kNenhumaNfse = "Não foi retornado nenhuma NFSe.";
}  // namespace

void TFiscNFSeProviderGeisWeb::TratarRetornoEmitir(TNFSeEmiteResponse& r) { Responder(r, "Nfse", "X203", kNenhumaNfse); }
void TFiscNFSeProviderGeisWeb::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  // The batch query answers with Rps elements, which is the case where CarregarNotas also looks
  // into IdentificacaoRps for the number.
  Responder(r, "Rps", "X208", "Não foi retornado nenhum Rps.");
}
void TFiscNFSeProviderGeisWeb::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  TratarRetornoConsultaNFSeporNumero(r);
}
void TFiscNFSeProviderGeisWeb::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  Responder(r, "Nfse", "X203", kNenhumaNfse);
}
void TFiscNFSeProviderGeisWeb::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  // No notes are expected in this answer, hence the null element; the number and the link are
  // taken straight from the root.
  Responder(r, nullptr, nullptr, nullptr, [&](const TFiscXmlNode* raiz) {
    r.NumeroNota = Texto(raiz, "NumeroNfse");
    r.Link = Texto(raiz, "Link");
  });
}
void TFiscNFSeProviderGeisWeb::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  // A cancellation is answered with the note itself, so the component's copy is reloaded and
  // saved; an answer without one adds error X203.
  Responder(r, "Nfse", "X203", kNenhumaNfse, [&](const TFiscXmlNode* raiz) { r.NumeroLote = Texto(raiz, "NumeroLote"); });
}

}  // namespace quinvo::nfse
