#include "nfse/providers/conam.h"
#include "nfse/providers/own_layout_labelled.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/config/mem_ini.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/code_tables.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/providers/own_layout_writing.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/base/number.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds

std::string Data(TDateTime d) { return texto::EhDataZero(d) ? std::string() : texto::FormatarDataHora(d, "dd/mm/yyyy"); }
// An amount as the vendor reads it: two places after a ",".
std::string Valor(double v) {
  return texto::Substituir(number::FixedBinary(v, 2), ".", ",");
}
std::string SimNao(bool v) { return v ? "SIM" : "NAO"; }

// The taker's document: "CONSUMIDOR" and "EXTERIOR" as they are, else its
// letters and digits in capitals.
std::string Documento(const TNFSe& n) {
  const std::string d = texto::TrimFisc(n.Tomador.IdentificacaoTomador.CpfCnpj);
  return d == "CONSUMIDOR" || d == "EXTERIOR" ? d : texto::LetrasENumerosMaiusculas(d);
}
bool Consumidor(const TNFSe& n) { return Documento(n) == "CONSUMIDOR"; }
bool Exterior(const TNFSe& n) { return Documento(n) == "EXTERIOR"; }

// The recipient's person type ("E" with a NIF, "J" or "F" by the length of
// its document, "" without one) and the document padded to its width.
std::pair<std::string, std::string> Pessoa(const TDadosdaPessoa& d) {
  std::string doc = texto::SomenteLetrasENumeros(texto::TrimFisc(d.CNPJCPF));
  if (!d.NIF.empty()) return {"E", doc};
  if (doc.size() > 11) return {"J", doc.size() > 14 ? doc.substr(0, 14) : std::string(14 - doc.size(), '0') + doc};
  if (!doc.empty()) return {"F", std::string(11 - doc.size(), '0') + doc};
  return {"", doc};
}

// The context of a row: the note's, and the entry of a repeated record.
struct TCtx : TLinhaCtx {
  const void* item = nullptr;
  // The address of every "Reg50Item".
  const Tender* ender = nullptr;
};

#define QV QUINVO_LINHA
#define VAL(campo) QV(c.n.Servico.Valores.campo)
#define TOM(campo) QV(c.n.Tomador.campo)
#define SE(expr) [](const TLinhaCtx& b) { const TCtx& c = static_cast<const TCtx&>(b); return bool(expr); }
// A value of the record's entry i (of type T).
#define QI(T, expr) [](const void* g) -> TFiscVariant { const TCtx& c = static_cast<const TCtx&>(*static_cast<const TLinhaCtx*>(g)); const T& i = *static_cast<const T*>(c.item); (void)i; return TFiscVariant(expr); }
#define SEI(T, expr) [](const TLinhaCtx& b) { const TCtx& c = static_cast<const TCtx&>(b); const T& i = *static_cast<const T*>(c.item); return bool(expr); }
// The place of service, written only when it is the issuer's address.
#define LOC(tag, min, max, campo) {Linha(tcStr, tag, min, max, 1, QV(c.n.Servico.Endereco.campo)), SE(c.n.LogradouLocalPrestacaoServico == llpPrestador)}

const TLinhaSe kReg20[] = {
    {Linha(tcStr, "TipoNFS", 1, 3, 1, QV(std::string(c.n.IdentificacaoRps.Tipo == trRPS ? "RPS" : "RPC")))},
    {LinhaRotulada(tcStr, "NumRps", 1, 9, 1, QV(c.n.IdentificacaoRps.Numero), "Numero do RPS")},
    {LinhaRotulada(tcStr, "SerRps", 1, 3, 1,
           QV(c.n.IdentificacaoRps.Serie.empty() ? std::string("001") : c.n.IdentificacaoRps.Serie), "Serie do RPS")},
    {Linha(tcStr, "DtEmi", 1, 10, 1, QV(Data(c.n.DataEmissaoRps)))},
    {Linha(tcStr, "RetFonte", 1, 3, 1,
           QV(SimNao(c.n.Servico.Valores.IssRetido != stNormal &&
                     c.n.Servico.Valores.IssRetido != stDevidoForaMunicipioNaoRetido)))},
    {Linha(tcStr, "CodSrv", 1, 5, 1, QV(c.n.Servico.ItemListaServico))},
    {Linha(tcStr, "DiscrSrv", 1, 4000, 1, QV(c.Livre(c.n.Servico.Discriminacao)))},
    {Linha(tcDe2, "VlNFS", 1, 16, 1, VAL(ValorServicos))},
    {Linha(tcDe2, "VlDed", 1, 16, 1, VAL(ValorDeducoes))},
    {Linha(tcStr, "DiscrDed", 1, 4000, 1, QV(c.Livre(c.n.Servico.Valores.JustificativaDeducao)))},
    {Linha(tcDe2, "VlBasCalc", 1, 16, 1, VAL(BaseCalculo))},
    {Linha(tcDe2, "AlqIss", 1, 5, 1, VAL(Aliquota))},
    {Linha(tcDe2, "VlIss", 1, 16, 1, VAL(ValorIss))},
    {Linha(tcDe2, "VlIssRet", 1, 16, 1, VAL(ValorIssRetido))},
    {Linha(tcStr, "CpfCnpTom", 1, 14, 1, QV(Documento(c.n)))},
    {Linha(tcStr, "RazSocTom", 1, 60, 1, TOM(RazaoSocial))},
    {Linha(tcStr, "TipoLogtom", 1, 10, 1, TOM(Endereco.TipoLogradouro))},
    {Linha(tcStr, "LogTom", 1, 60, 1, TOM(Endereco.Endereco))},
    {Linha(tcStr, "NumEndTom", 1, 10, 1, TOM(Endereco.Numero))},
    {Linha(tcStr, "ComplEndTom", 1, 60, 1, TOM(Endereco.Complemento))},
    {Linha(tcStr, "BairroTom", 1, 60, 1, TOM(Endereco.Bairro))},
    {Linha(tcStr, "MunTom", 1, 60, 1,
           QV(TNFSeW_Conam::Municipio(Consumidor(c.n)  ? c.n.Prestador.Endereco.xMunicipio
                                      : Exterior(c.n) ? std::string("EXTERIOR")
                                                      : c.n.Tomador.Endereco.xMunicipio)))},
    {Linha(tcStr, "SiglaUFTom", 2, 2, 1,
           QV(Consumidor(c.n) ? c.n.Prestador.Endereco.UF : Exterior(c.n) ? std::string("EX") : c.n.Tomador.Endereco.UF))},
    {Linha(tcStr, "CepTom", 1, 8, 1,
           QV(Consumidor(c.n) || Exterior(c.n) ? std::string() : texto::SomenteNumeros(c.n.Tomador.Endereco.CEP)))},
    {Linha(tcStr, "Telefone", 1, 10, 1,
           QV(Consumidor(c.n) ? std::string() : DddETelefone(c.n.Tomador.Contato.Telefone).second))},
    {Linha(tcStr, "InscricaoMunicipal", 1, 20, 1,
           QV(Consumidor(c.n) || Exterior(c.n) ? std::string() : c.n.Tomador.IdentificacaoTomador.InscricaoMunicipal))},
    LOC("TipoLogLocPre", 1, 10, TipoLogradouro),
    LOC("LogLocPre", 1, 60, Endereco),
    LOC("NumEndLocPre", 1, 10, Numero),
    LOC("ComplEndLocPre", 1, 60, Complemento),
    LOC("BairroLocPre", 1, 60, Bairro),
    LOC("MunLocPre", 1, 60, xMunicipio),
    LOC("SiglaUFLocpre", 2, 2, UF),
    LOC("CepLocPre", 1, 8, CEP),
    {Linha(tcStr, "Email1", 1, 120, 1, TOM(Contato.Email))},
    // Room for two copies; any further copy is not carried.
    {Linha(tcStr, "Email2", 1, 120, 1, QV(c.n.email[0].emailCC)), SE(c.n.email.Count() > 0)},
    {Linha(tcStr, "Email3", 1, 120, 1, QV(c.n.email[1].emailCC)), SE(c.n.email.Count() > 1)},
};
#undef LOC

// The federal taxes, one "Reg30Item" each whose rate is above zero; the
// reader takes them back by their sigla.
struct TTributo {
  const char* sigla;
  double TValores::*aliquota;
  double TValores::*valor;
  double TtribFed::*base;
  bool pisCofins;
};
const TTributo kTributos[] = {
    {"PIS", &TValores::AliquotaPis, &TValores::ValorPis, &TtribFed::vBCPisCofins, true},
    {"COFINS", &TValores::AliquotaCofins, &TValores::ValorCofins, &TtribFed::vBCPisCofins, true},
    {"CSLL", &TValores::AliquotaCsll, &TValores::ValorCsll, &TtribFed::vBCCSLL, false},
    {"INSS", &TValores::AliquotaInss, &TValores::ValorInss, &TtribFed::vBCPCP, false},
    {"IR", &TValores::AliquotaIr, &TValores::ValorIr, &TtribFed::vBCPIRRF, false},
};
#define TF(campo) (c.n.Servico.Valores.tribFed.campo)
const TLinhaSe kReg30Item[] = {
    {Linha(tcStr, "TributoSigla", 1, 6, 1, QI(TTributo, std::string(i.sigla)))},
    {Linha(tcStr, "TributoCST", 1, 2, 1, QI(TTributo, CSTToStr(TF(CST)))), SEI(TTributo, i.pisCofins)},
    // "NAO" for the codes that say no tax is withheld (both the PIS/COFINS
    // one and the PIS/COFINS/CSLL one); any other, an unset one included, "SIM".
    {Linha(tcStr, "TributoIdRet", 1, 3, 1,
           QI(TTributo, SimNao(TF(tpRetPisCofins) != trpcNaoRetido && TF(tpRetPisCofins) != trpiscofinscsllNaoRetido)))},
    {Linha(tcDe2, "TributoBaseCalc", 1, 16, 1, QI(TTributo, c.n.Servico.Valores.tribFed.*i.base)),
     SEI(TTributo, i.pisCofins || c.n.Servico.Valores.tribFed.*i.base > 0)},
    {Linha(tcDe2, "TributoAliquota", 1, 5, 1, QI(TTributo, c.n.Servico.Valores.*i.aliquota))},
    {Linha(tcDe2, "TributoValor", 1, 16, 1, QI(TTributo, c.n.Servico.Valores.*i.valor))},
};
#undef TF

// The additional fields, one "Reg40Item" each that is present.
struct TAdicional {
  const char* sigla;
  bool (*se)(const TNFSe& n);
  std::string (*conteudo)(const TNFSe& n);
};
#define SEN(expr) [](const TNFSe& n) { return bool(expr); }
#define TXN(expr) [](const TNFSe& n) { return std::string(expr); }
#define TOMEXT SEN(n.Tomador.Endereco.CodigoPais != 1058)
#define LOCEXT SEN(n.Servico.Endereco.CodigoPais != 1058)
const TAdicional kReg40[] = {
    {"DESCINCOND", SEN(n.Servico.Valores.DescontoIncondicionado > 0), TXN(Valor(n.Servico.Valores.DescontoIncondicionado))},
    {"DADOSADICIONAIS", SEN(!n.Servico.InfAdicional.empty()), TXN(n.Servico.InfAdicional)},
    {"SRV_CNAE", SEN(!n.Servico.CodigoCnae.empty()), TXN(n.Servico.CodigoCnae)},
    {"SRV_ANEXOSN", SEN(!n.Servico.CodigoAnexoCnae.empty()), TXN(n.Servico.CodigoAnexoCnae)},
    {"SRV_CTN", SEN(!n.Servico.CodigoServicoNacional.empty()), TXN(n.Servico.CodigoServicoNacional)},
    {"SRV_NBS", SEN(!n.Servico.CodigoNBS.empty()), TXN(n.Servico.CodigoNBS)},
    {"TOM_TPENTGOV", SEN(n.IBSCBS.tpEnteGov != tcgNenhum), TXN(tpEnteGovToStr(n.IBSCBS.tpEnteGov))},
    {"TOMEXT_PAIS", TOMEXT, TXN(CodigoPaisToSiglaISO(n.Tomador.Endereco.CodigoPais))},
    {"TOMEXT_CODPOST", TOMEXT, TXN(n.Tomador.Endereco.CEP)},
    {"TOMEXT_CIDADE", TOMEXT, TXN(n.Tomador.Endereco.xMunicipio)},
    {"TOMEXT_ESTPROVREG", TOMEXT, TXN(n.Tomador.Endereco.UF)},
    {"LOCPREEXT_CODPOST", LOCEXT, TXN(n.Servico.Endereco.CEP)},
    {"LOCPREEXT_CIDADE", LOCEXT, TXN(n.Servico.Endereco.xMunicipio)},
    {"LOCPREEXT_ESTPROVREG", LOCEXT, TXN(n.Servico.Endereco.UF)},
};
#undef LOCEXT
#undef TOMEXT
const TLinhaSe kReg40Item[] = {
    {Linha(tcStr, "SiglaCpoAdc", 1, 6, 1, QI(TAdicional, std::string(i.sigla)))},
    {Linha(tcStr, "ConteudoCpoAdc", 1, 5, 1, QI(TAdicional, i.conteudo(c.n)))},
};

// The addresses: the recipient, the work and the property, each with the
// recipient's address.
#define DEST(expr) QV(c.n.IBSCBS.dest.expr)
#define ENDV(expr) [](const void* g) -> TFiscVariant { const TCtx& c = static_cast<const TCtx&>(*static_cast<const TLinhaCtx*>(g)); const Tender& e = *c.ender; return TFiscVariant(expr); }
#define END(campo) ENDV(e.campo)
#define NACIONAL SE(!c.ender->endNac.CEP.empty())
#define EXTERIOR SE(c.ender->endNac.CEP.empty())
const TLinhaSe kEndereco[] = {
    {Linha(tcStr, "EndCEP", 8, 8, 1, END(endNac.CEP)), NACIONAL},
    {Linha(tcStr, "EndExtPais", 2, 2, 1, ENDV(CodigoPaisToSiglaISO(e.endExt.cPais))), EXTERIOR},
    {Linha(tcStr, "EndExtCodPost", 1, 11, 1, END(endExt.cEndPost)), EXTERIOR},
    {Linha(tcStr, "EndExtCidade", 1, 60, 1, END(endExt.xCidade)), EXTERIOR},
    {Linha(tcStr, "EndExtEstProvReg", 1, 60, 1, END(endExt.xEstProvReg)), EXTERIOR},
    {Linha(tcStr, "EndLog", 1, 255, 1, END(xLgr))},
    {Linha(tcStr, "EndNum", 1, 60, 1, END(nro))},
    {Linha(tcStr, "EndCompl", 1, 156, 0, END(xCpl))},
    {Linha(tcStr, "EndBairro", 1, 60, 1, END(xBairro))},
};
#undef EXTERIOR
#undef NACIONAL
#undef ENDV
const TLinhaSe kDestinatario[] = {
    {Linha(tcStr, "DestTipPes", 1, 1, 1, QV(Pessoa(c.n.IBSCBS.dest).first))},
    {Linha(tcStr, "DestNIF", 1, 40, 1, DEST(NIF)), SE(Pessoa(c.n.IBSCBS.dest).first == "E")},
    {Linha(tcStr, "DestCpfCnpj", 0, 14, 1, QV(Pessoa(c.n.IBSCBS.dest).second)),
     SE(Pessoa(c.n.IBSCBS.dest).first != "E" && !Pessoa(c.n.IBSCBS.dest).second.empty())},
    {Linha(tcStr, "DestNaoNIF", 1, 1, 1, QV(NaoNIFToStr(c.n.IBSCBS.dest.cNaoNIF))),
     SE(Pessoa(c.n.IBSCBS.dest).first != "E" && Pessoa(c.n.IBSCBS.dest).second.empty())},
    {Linha(tcStr, "DestNome", 1, 300, 1, DEST(xNome))},
};
// The layout's place element comes twice: a one-letter code, then the place
// in up to 20 characters, both from the work's place.
const TLinhaSe kObra[] = {
    {Linha(tcStr, "ObraIdLocal", 1, 1, 1, QV(c.n.ConstrucaoCivil.LocalConstrucao))},
    {Linha(tcStr, "ObraDtInicio", 10, 10, 1, QV(Data(c.n.ConstrucaoCivil.DataInicio)))},
    {Linha(tcStr, "ObraIdLocal", 1, 20, 1, QV(c.n.ConstrucaoCivil.LocalConstrucao))},
    {Linha(tcStr, "ObraCEICNO", 1, 30, 1, QV(c.n.ConstrucaoCivil.nCei))},
};
const TLinhaSe kBensImov[] = {{Linha(tcStr, "BensImobCIB", 1, 1, 1, QV(c.n.IBSCBS.imovel.cCIB))}};
// The kind of address of a "Reg50Item": 1 the recipient, 2 the work, 3 the
// property.
#define TIPO(tipo) {Linha(tcInt, "TipoEnd", 1, 1, 1, QV(tipo))}
const TLinhaSe kTipoEnd[][1] = {{TIPO(1)}, {TIPO(2)}, {TIPO(3)}};
#undef TIPO
#undef END
#undef DEST

// The tax-reform data.
#define GI(expr) QV(c.n.IBSCBS.valores.trib.gIBSCBS.expr)
#define IBS(expr) (c.n.IBSCBS.expr)
const TLinhaSe kGIBSCBS[] = {
    {Linha(tcStr, "CST", 3, 3, 1, QV(CSTIBSCBSToStr(IBS(valores.trib.gIBSCBS.CST))))},
    {Linha(tcStr, "CClassTrib", 6, 6, 1, GI(cClassTrib))},
    {Linha(tcStr, "CCodCredPres", 2, 2, 0, QV(cCredPresToStr(IBS(valores.trib.gIBSCBS.cCredPres))))},
};
const TLinhaSe kGTribReg[] = {
    {Linha(tcStr, "CST", 3, 3, 1, QV(CSTIBSCBSToStr(IBS(valores.trib.gIBSCBS.gTribRegular.CSTReg))))},
    {Linha(tcStr, "CClassTrib", 6, 6, 1, GI(gTribRegular.cClassTribReg))},
};
const TLinhaSe kGDif[] = {
    {Linha(tcDe2, "PDifUF", 1, 15, 1, GI(gDif.pDifUF))},
    {Linha(tcDe2, "PDifMun", 1, 15, 1, GI(gDif.pDifMun))},
    {Linha(tcDe2, "PDifCBS", 1, 15, 1, GI(gDif.pDifCBS))},
};
// The tax-reform record's fields before its groups.
const TLinhaSe kReg60[] = {
    {Linha(tcStr, "Finalidade", 1, 1, 1, QV(finNFSeToStr(IBS(finNFSe))))},
    {Linha(tcStr, "IndConsFin", 1, 1, 1, QV(SimNao(IBS(indFinal) == ifSim)))},
    {Linha(tcStr, "IndDest", 1, 1, 1, QV(SimNao(IBS(indDest) == idTomadorAdquirenteDestinatarioIguais)))},
    {Linha(tcStr, "IndOpeOne", 1, 1, 1, QV(SimNao(IBS(IndOpeOne) == tiSim)))},
    {Linha(tcStr, "IndCodOpe", 6, 6, 1, QV(IBS(cIndOp)))},
    {Linha(tcDe2, "VlReeRepRes", 1, 15, 0, QV(IBS(vlrReeRepRes)))},
};
#undef GI
#undef IBS
#undef SEI
#undef QI
#undef SE
#undef TOM
#undef VAL

// The context of the rows over the note n with the address ender.
TCtx Contexto(const TNFSe& n, IFiscNFSeXProvider& p, const std::string& marca, const Tender* ender,
              const void* item = nullptr) {
  TCtx c{{n, p, marca, p.ConfigGeral().QuebradeLinha}};
  c.ender = ender;
  c.item = item;
  return c;
}

}  // namespace

// ---- writer ---------------------------------------------------------------------

// The writer's settings are the base's.
void TNFSeW_Conam::Configuracao() {}

std::string TNFSeW_Conam::Municipio(const std::string& nome) {
  return texto::MaiusculasAscii(texto::Substituir(nome, "'", " "));
}

bool TNFSeW_Conam::GerarXml() {
  Configuracao();
  IniciarEscrita(*this, ',');
  FEnder = &NFSe.IBSCBS.dest.ender;
  const TCtx c = Contexto(NFSe, FpAOwner, Opcoes().QuebraLinha(), FEnder);
  auto raiz = CreateElement("Reg20Item");
  EscreverLinhasSe(*this, raiz.get(), kReg20, c);
  if (auto x = GerarReg30()) raiz->AppendChild(std::move(x));
  if (auto x = GerarReg40()) raiz->AppendChild(std::move(x));
  if (auto x = GerarReg50()) raiz->AppendChild(std::move(x));
  raiz->AppendChild(GerarReg60());
  Document().SetRoot(std::move(raiz));
  // The records written, for the batch's trailer.
  const TValores& v = NFSe.Servico.Valores;
  FQtdReg30 = FQtdReg40 = FQtdReg50 = 0;
  FValReg30 = 0;
  for (const TTributo& t : kTributos)
    if (v.*t.aliquota > 0) ++FQtdReg30, FValReg30 += v.*t.valor;
  for (const TAdicional& a : kReg40) FQtdReg40 += a.se(NFSe);
  FQtdReg50 = !NFSe.IBSCBS.dest.xNome.empty() + !NFSe.ConstrucaoCivil.nCei.empty() + !NFSe.IBSCBS.imovel.cCIB.empty();
  NFSe.QtdReg30 = FQtdReg30;
  NFSe.ValReg30 = FValReg30;
  NFSe.QtdReg40 = FQtdReg40;
  NFSe.QtdReg50 = FQtdReg50;
  return true;
}

TFiscXmlNodePtr TNFSeW_Conam::Grupo(const char* tag, std::span<const TLinhaSe> linhas, const void* item) {
  auto e = CreateElement(tag);
  EscreverLinhasSe(*this, e.get(), linhas, Contexto(NFSe, FpAOwner, Opcoes().QuebraLinha(), FEnder, item));
  return e;
}

// One item per tax whose rate is above zero; none without any.
TFiscXmlNodePtr TNFSeW_Conam::GerarReg30() {
  auto g = CreateElement("Reg30");
  for (size_t i = 0; i < std::size(kTributos); ++i)
    if (NFSe.Servico.Valores.*kTributos[i].aliquota > 0) g->AppendChild(GerarReg30Item(static_cast<int>(i)));
  return g->Childrens().Count() > 0 ? std::move(g) : nullptr;
}
TFiscXmlNodePtr TNFSeW_Conam::GerarReg30Item(int tributo) { return Grupo("Reg30Item", kReg30Item, &kTributos[tributo]); }

// One item per additional field that is present; none without any.
TFiscXmlNodePtr TNFSeW_Conam::GerarReg40() {
  auto g = CreateElement("Reg40");
  for (size_t i = 0; i < std::size(kReg40); ++i)
    if (kReg40[i].se(NFSe)) g->AppendChild(GerarReg40Item(static_cast<int>(i)));
  return g->Childrens().Count() > 0 ? std::move(g) : nullptr;
}
TFiscXmlNodePtr TNFSeW_Conam::GerarReg40Item(int campo) { return Grupo("Reg40Item", kReg40Item, &kReg40[campo]); }

// The recipient's, the work's and the property's items, each when there.
TFiscXmlNodePtr TNFSeW_Conam::GerarReg50() {
  const bool tipos[] = {!NFSe.IBSCBS.dest.xNome.empty(), !NFSe.ConstrucaoCivil.nCei.empty(),
                        !NFSe.IBSCBS.imovel.cCIB.empty()};
  if (!tipos[0] && !tipos[1] && !tipos[2]) return nullptr;
  auto g = CreateElement("Reg50");
  for (int t = 1; t <= 3; ++t)
    if (tipos[t - 1]) g->AppendChild(GerarReg50Item(t));
  return g;
}
TFiscXmlNodePtr TNFSeW_Conam::GerarReg50Item(int tipo) {
  auto e = Grupo("Reg50Item", kTipoEnd[tipo - 1]);
  e->AppendChild(tipo == 1 ? GerarDestinatario() : tipo == 2 ? GerarObra() : GerarBensImov());
  e->AppendChild(GerarEndereco());
  return e;
}
TFiscXmlNodePtr TNFSeW_Conam::GerarDestinatario() { return Grupo("Destinatario", kDestinatario); }
TFiscXmlNodePtr TNFSeW_Conam::GerarObra() { return Grupo("Obra", kObra); }
TFiscXmlNodePtr TNFSeW_Conam::GerarBensImov() { return Grupo("BensImov", kBensImov); }
TFiscXmlNodePtr TNFSeW_Conam::GerarEndereco() { return Grupo("Endereco", kEndereco); }

TFiscXmlNodePtr TNFSeW_Conam::GerarReg60() {
  auto e = Grupo("Reg60_RTC", kReg60);
  e->AppendChild(GerarGIBSCBS());
  if (auto x = GerarGTribReg()) e->AppendChild(std::move(x));
  if (auto x = GerarGDif()) e->AppendChild(std::move(x));
  return e;
}
TFiscXmlNodePtr TNFSeW_Conam::GerarGIBSCBS() { return Grupo("gIBSCBS", kGIBSCBS); }
// Only with a regular taxation code.
TFiscXmlNodePtr TNFSeW_Conam::GerarGTribReg() {
  if (NFSe.IBSCBS.valores.trib.gIBSCBS.gTribRegular.CSTReg == cstNenhum) return nullptr;
  return Grupo("gTribReg", kGTribReg);
}
// Only with a deferral rate.
TFiscXmlNodePtr TNFSeW_Conam::GerarGDif() {
  const auto& d = NFSe.IBSCBS.valores.trib.gIBSCBS.gDif;
  if (d.pDifUF == 0 && d.pDifMun == 0 && d.pDifCBS == 0) return nullptr;
  return Grupo("gDif", kGDif);
}

// ---- reader ---------------------------------------------------------------------

namespace {

#define TXT(tag, campo) TCampoLido{tag, [](TNFSe& n) -> std::string& { return n.campo; }}
#define QBR(tag, campo) TCampoLido{tag, [](TNFSe& n) -> std::string& { return n.campo; }, nullptr, true}
#define DEC(tag, campo) TCampoLido{tag, nullptr, [](TNFSe& n) -> double& { return n.campo; }}
#define REGRA(tag, regra) TCampoLido{tag, nullptr, nullptr, false, [](TNFSe& n, const std::string& t) { regra; }}

// The service values of an issued note from its own: the net value (less
// the withheld ISS), the base and the rate.
const std::pair<double TValores::*, double TValoresNfse::*> kDaNota[] = {
    {&TValores::ValorServicos, &TValoresNfse::ValorLiquidoNfse},
    {&TValores::BaseCalculo, &TValoresNfse::BaseCalculo},
    {&TValores::Aliquota, &TValoresNfse::Aliquota},
};
void ValoresDaNota(TNFSe& n) {
  if (n.Servico.Valores.ValorIssRetido > 0) n.ValoresNfse.ValorLiquidoNfse -= n.Servico.Valores.ValorIssRetido;
  for (const auto& [servico, nota] : kDaNota) n.Servico.Valores.*servico = n.ValoresNfse.*nota;
}

// A date of a record (day, month, year): a text that is no date fails the
// reading with the conversion's error.
TDateTime DataDoRegistro(const std::string& t) { return texto::TextoParaDataHora(t, texto::odDiaMesAno); }

// The rate and the amount of a "Reg30Item", into its tax's pair.
const std::pair<const char*, double TValores::* TTributo::*> kLidos30[] = {
    {"TributoAliquota", &TTributo::aliquota},
    {"TributoValor", &TTributo::valor},
};

// A note returned by the vendor.
const TCampoLido kNfse[] = {
    REGRA("SitNf", if (t == "2") n.SituacaoNfse = snCancelado),
    // The note's date, else its issue date; the competence too.
    REGRA("DtEmiNf", if (!t.empty()) n.DataEmissao = n.Competencia = DataDoRegistro(t)),
    REGRA("DtEmi", if (!t.empty()) n.DataEmissao = n.Competencia = DataDoRegistro(t)),
    REGRA("DtEmiRps", if (!t.empty()) n.DataEmissaoRps = DataDoRegistro(t)),
    REGRA("DtHrGerNf", n.dhRecebimento = texto::EhDataZero(DataDMALida(t)) ? dfe::NowLocal() : DataDMALida(t)),
    REGRA("TipoTribPre", n.OptanteSimplesNacional = t == "SN" ? snSim : snNao),
    REGRA("DtAdeSN", if (!t.empty() && t != "/  /") n.DataOptanteSimplesNacional = DataDoRegistro(t)),
    TXT("NumNf", Numero), TXT("SerNf", SeriePrestacao), TXT("MotivoCncNf", MotivoCancelamento),
    TXT("NumRps", IdentificacaoRps.Numero), TXT("SerRps", IdentificacaoRps.Serie),
    REGRA("SerRps", n.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie),
    TXT("CodVernf", CodigoVerificacao), TXT("RazSocPre", Prestador.RazaoSocial), TXT("CpfCnpjPre", Prestador.IdentificacaoPrestador.CpfCnpj),
    TXT("IEPr", Prestador.IdentificacaoPrestador.InscricaoEstadual),
    TXT("CodCadBic", Prestador.IdentificacaoPrestador.InscricaoMunicipal), TXT("LogPre", Prestador.Endereco.Endereco),
    TXT("NumEndPre", Prestador.Endereco.Numero), TXT("BairroPre", Prestador.Endereco.Bairro),
    TXT("ComplEndPre", Prestador.Endereco.Complemento), TXT("MunPre", Prestador.Endereco.xMunicipio),
    TXT("CepPre", Prestador.Endereco.CEP), TXT("SiglaUFPre", Prestador.Endereco.UF),
    QBR("DiscrSrv", Servico.Discriminacao), TXT("CodSrv", Servico.ItemListaServico),
    DEC("VlIssRet", Servico.Valores.ValorIssRetido), DEC("VlNFS", ValoresNfse.ValorLiquidoNfse),
    DEC("VlBasCalc", ValoresNfse.BaseCalculo), DEC("AlqIss", ValoresNfse.Aliquota), DEC("VlIss", ValoresNfse.ValorIss),
    // The service values from the note's own, then the withheld ISS, which
    // is not due by the issuer.
    REGRA("VlNFS", ValoresDaNota(n)),
    REGRA("VlIssRet", n.Servico.Valores.IssRetido = n.Servico.Valores.ValorIssRetido > 0 ? stRetencao : stNormal),
    REGRA("VlIss", n.Servico.Valores.ValorIss = n.Servico.Valores.ValorIssRetido > 0 ? 0 : n.ValoresNfse.ValorIss),
    DEC("VlDed", Servico.Valores.ValorDeducoes), TXT("DiscrDed", Servico.Valores.JustificativaDeducao),
    TXT("RazSocTom", Tomador.RazaoSocial), TXT("CpfCnpjTom", Tomador.IdentificacaoTomador.CpfCnpj),
    TXT("LogTom", Tomador.Endereco.Endereco), TXT("NumEndTom", Tomador.Endereco.Numero),
    TXT("ComplEndTom", Tomador.Endereco.Complemento), TXT("BairroTom", Tomador.Endereco.Bairro),
    TXT("MunTom", Tomador.Endereco.xMunicipio), TXT("SiglaUFTom", Tomador.Endereco.UF),
    TXT("CepTom", Tomador.Endereco.CEP),
};
// An RPS record as the writer makes it.
const TCampoLido kRps[] = {
    REGRA("TipoNFS", n.IdentificacaoRps.Tipo = t == "RPS" ? trRPS : trNone),
    // The RPS's own date is its competence too.
    REGRA("DtEmi", if (!t.empty()) n.DataEmissaoRps = n.Competencia = DataDoRegistro(t)),
    REGRA("RetFonte", n.Servico.Valores.IssRetido = t == "NAO" ? stNormal : stRetencao),
    REGRA("Email2", if (!t.empty()) n.email.New().emailCC = t),
    REGRA("Email3", if (!t.empty()) n.email.New().emailCC = t),
    TXT("NumRps", IdentificacaoRps.Numero), TXT("SerRps", IdentificacaoRps.Serie), TXT("CodSrv", Servico.ItemListaServico),
    QBR("DiscrSrv", Servico.Discriminacao), DEC("VlNFS", Servico.Valores.ValorServicos),
    DEC("VlDed", Servico.Valores.ValorDeducoes), TXT("DiscrDed", Servico.Valores.JustificativaDeducao),
    DEC("VlBasCalc", Servico.Valores.BaseCalculo), DEC("AlqIss", Servico.Valores.Aliquota),
    DEC("VlIss", Servico.Valores.ValorIss), DEC("VlIssRet", Servico.Valores.ValorIssRetido),
    TXT("RazSocTom", Tomador.RazaoSocial), TXT("CpfCnpTom", Tomador.IdentificacaoTomador.CpfCnpj),
    TXT("InscricaoMunicipal", Tomador.IdentificacaoTomador.InscricaoMunicipal),
    TXT("TipoLogtom", Tomador.Endereco.TipoLogradouro), TXT("LogTom", Tomador.Endereco.Endereco),
    TXT("NumEndTom", Tomador.Endereco.Numero), TXT("ComplEndTom", Tomador.Endereco.Complemento),
    TXT("BairroTom", Tomador.Endereco.Bairro), TXT("MunTom", Tomador.Endereco.xMunicipio),
    TXT("SiglaUFTom", Tomador.Endereco.UF), TXT("CepTom", Tomador.Endereco.CEP), TXT("Telefone", Tomador.Contato.Telefone),
    TXT("Email1", Tomador.Contato.Email),
};
#undef REGRA
#undef DEC
#undef QBR
#undef TXT
// The place of service of an RPS record.
const std::pair<const char*, std::string TEndereco::*> kLocPre[] = {
    {"LogLocPre", &TEndereco::Endereco}, {"TipoLogLocPre", &TEndereco::TipoLogradouro},
    {"NumEndLocPre", &TEndereco::Numero}, {"ComplEndLocPre", &TEndereco::Complemento},
    {"BairroLocPre", &TEndereco::Bairro}, {"MunLocPre", &TEndereco::xMunicipio},
    {"SiglaUFLocpre", &TEndereco::UF}, {"CepLocPre", &TEndereco::CEP},
};

}  // namespace

bool TNFSeR_Conam::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // Told by the root: the vendor's notes come as "Reg20" (or "CompNfse")
  // holding their record; an RPS record is its own root.
  NFSe.tpXML = tpXML = raiz->LocalName() == "Reg20Item" ? txmlRPS : txmlNFSe;
  if (tpXML == txmlNFSe) LerXmlNfse(raiz);
  else LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

void TNFSeR_Conam::LerReg30(const TFiscXmlNode* r) {
  auto& v = NFSe.Servico.Valores;
  for (const TFiscXmlNode* i : FilhosNomeados(Filho(r, "Reg30"), "Reg30Item")) {
    const std::string s = Texto(i, "TributoSigla");
    for (const TTributo& t : kTributos)
      if (s == t.sigla)
        for (const auto& [tag, campo] : kLidos30) v.*(t.*campo) = DecimalLido(i, tag);
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  }
}

void TNFSeR_Conam::LerXmlNfse(const TFiscXmlNode* raiz) {
  NFSe.SituacaoNfse = snNormal;
  const TFiscXmlNode* r = Filho(raiz, "Reg20Item") ? Filho(raiz, "Reg20Item") : Filho(raiz, "CompNfse");
  if (!r) return;
  LerCamposLidos(r, kNfse, NFSe, FpQuebradeLinha);
  NFSe.Servico.xItemListaServico = ObterDescricaoServico(NFSe.Servico.ItemListaServico);
  auto& v = NFSe.Servico.Valores;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  LerReg30(r);
  LerCampoLink();
}

// The record is the document's root itself.
void TNFSeR_Conam::LerXmlRps(const TFiscXmlNode* r) {
  TNFSe& n = NFSe;
  LerCamposLidos(r, kRps, n, FpQuebradeLinha);
  // The place of service: present only when it is the issuer's address. It
  // goes to the issuer's address and back to the service's (the writer's
  // source); a record without it stays at the taker's.
  if (Filho(r, "LogLocPre")) {
    for (TEndereco* e : {&n.Prestador.Endereco, &n.Servico.Endereco})
      for (const auto& [tag, campo] : kLocPre) e->*campo = Texto(r, tag);
    n.LogradouLocalPrestacaoServico =
        n.Prestador.Endereco.Endereco != n.Tomador.Endereco.Endereco ? llpPrestador : llpTomador;
  }
  auto& v = NFSe.Servico.Valores;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  LerReg30(r);
}

// ---- the note as INI text ---------------------------------------------------------

namespace {

namespace k = ini;
#define N(expr) [](TNFSe& n) -> auto& { return expr; }
#define V(campo) k::Chave<N(n.Servico.Valores.campo)>(#campo)
const k::TChave kIdNFSe[] = {
    k::Chave<&TNFSe::Numero>("Numero"),
    k::Chave<&TNFSe::SeriePrestacao>("SeriePrestacao"),
    k::ChaveCodigo<&TNFSe::SituacaoNfse, StatusNFSeToStr, StrToStatusNFSe>("StatusNFSe"),
    k::Chave<&TNFSe::MotivoCancelamento>("MotivoCancelamento"),
    k::ChaveDataHora<&TNFSe::DataEmissao>("DataEmissao"),
    k::ChaveDataHora<&TNFSe::Competencia>("Competencia"),
    k::ChaveDataHora<&TNFSe::dhRecebimento>("dhRecebimento"),
    k::Chave<&TNFSe::CodigoVerificacao>("CodigoVerificacao"),
};
// A date and time as the INI holds it (not a date: the zero date).
TDateTime DataIni(const std::string& t) {
  try {
    return nfse::TextoParaDataHora(t);
  } catch (const std::exception&) {
    return {};
  }
}
// A key read by a one-line rule over its text (t, padrao when missing) into
// the note (n).
#define REGRA_P(chave, padrao, regra) k::TChave{chave, k::tkTexto, padrao, false, nullptr, [](void* g, const std::string& t) { TNFSe& n = *static_cast<TNFSe*>(g); regra; }}
#define REGRA(chave, regra) REGRA_P(chave, "", regra)
// Whose address is the place of service, in the INI of a note and of an RPS.
const k::TChave kLocal[] = {
    REGRA_P("LogradouLocalPrestacaoServico", "1",
            n.LogradouLocalPrestacaoServico = StrToLogradouroLocalPrestacaoServico(t)),
};
const k::TChave kIdRps[] = {
    k::Chave<N(n.IdentificacaoRps.Numero)>("Numero", "0"),
    k::Chave<N(n.IdentificacaoRps.Serie)>("Serie", "0"),
    REGRA("DataEmissao", if (!t.empty()) n.DataEmissao = DataIni(t)),
    // The RPS's date is the note's when it has none of its own.
    REGRA("DataEmissaoRps", n.DataEmissaoRps = t.empty() ? n.DataEmissao : DataIni(t)),
};
// Only a note's: its identifier from the RPS's number and series, the
// withheld ISS (then not due by the issuer) and, after its own values, the
// service values from them.
const k::TChave kIdRpsNFSe[] = {
    REGRA("Numero", n.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie),
};
const k::TChave kValoresNFSeRetido[] = {
    REGRA("ValorIssRetido", n.Servico.Valores.IssRetido = n.Servico.Valores.ValorIssRetido > 0 ? stRetencao : stNormal),
    REGRA("ValorIssRetido", if (n.Servico.Valores.ValorIssRetido > 0) n.Servico.Valores.ValorIss = 0),
};
#define VN(campo) k::Chave<N(n.ValoresNfse.campo)>(#campo)
const k::TChave kValoresNfse[] = {VN(ValorLiquidoNfse), VN(BaseCalculo), VN(Aliquota), VN(ValorIss),
                                  REGRA("ValorLiquidoNfse", ValoresDaNota(n))};
#undef VN
// The issuer's district as UTF-8 whatever the INI's encoding.
#define BAIRRO REGRA("Bairro", n.Prestador.Endereco.Bairro = texto::Utf8Valido(t) ? t : texto::Win1252ParaUtf8(t))
const k::TChave kServico[] = {
    k::Chave<N(n.Servico.ItemListaServico)>("ItemListaServico"),
    k::ChaveQuebra<N(n.Servico.Discriminacao)>("Discriminacao"),
    k::Chave<N(n.Servico.CodigoCnae)>("CodigoCnae"),
    k::Chave<N(n.Servico.CodigoAnexoCnae)>("CodigoAnexoSN"),
    k::Chave<N(n.Servico.CodigoNBS)>("CodigoNBS"),
    k::Chave<N(n.Servico.InfAdicional)>("InfAdicional"),
    k::Chave<N(n.Servico.Endereco.TipoLogradouro)>("TipoLogradouro"),
    k::Chave<N(n.Servico.Endereco.Endereco)>("Logradouro"),
    k::Chave<N(n.Servico.Endereco.Numero)>("Numero"),
    k::Chave<N(n.Servico.Endereco.Bairro)>("Bairro"),
    k::Chave<N(n.Servico.Endereco.Complemento)>("Complemento"),
    k::Chave<N(n.Servico.Endereco.CEP)>("CEP"),
    k::Chave<N(n.Servico.Endereco.CodigoPais)>("CodigoPais", "1058"),
    k::Chave<N(n.Servico.Endereco.UF)>("UF"),
    k::Chave<N(n.Servico.Endereco.xPais)>("xPais", "BRASIL"),
    k::Chave<N(n.Servico.Endereco.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.Servico.Endereco.xMunicipio)>("xMunicipio"),
};
const k::TChave kServicoNFSe[] = {k::Chave<N(n.Servico.xItemListaServico)>("xItemListaServico")};
const k::TChave kValores[] = {
    V(ValorServicos), V(ValorDeducoes), V(JustificativaDeducao), V(BaseCalculo), V(Aliquota), V(ValorIss),
    V(ValorIssRetido), V(ValorPis), V(AliquotaPis), V(ValorCofins), V(AliquotaCofins), V(ValorCsll),
    V(AliquotaCsll), V(ValorInss), V(AliquotaInss), V(ValorIr), V(AliquotaIr), V(DescontoIncondicionado),
};
#define TO(chave, campo) k::Chave<N(n.Tomador.campo)>(chave)
const k::TChave kTomador[] = {
    TO("CNPJCPF", IdentificacaoTomador.CpfCnpj), TO("InscricaoMunicipal", IdentificacaoTomador.InscricaoMunicipal),
    TO("InscricaoEstadual", IdentificacaoTomador.InscricaoEstadual), TO("RazaoSocial", RazaoSocial),
    TO("TipoLogradouro", Endereco.TipoLogradouro), TO("Logradouro", Endereco.Endereco), TO("Numero", Endereco.Numero),
    TO("Complemento", Endereco.Complemento), TO("Bairro", Endereco.Bairro),
    TO("CodigoMunicipio", Endereco.CodigoMunicipio), TO("xMunicipio", Endereco.xMunicipio), TO("UF", Endereco.UF),
    k::Chave<N(n.Tomador.Endereco.CodigoPais)>("CodigoPais", "0"), TO("CEP", Endereco.CEP),
    TO("xPais", Endereco.xPais), TO("Telefone", Contato.Telefone), TO("Email", Contato.Email),
};
#undef TO
#define PR(chave, campo) k::Chave<N(n.Prestador.campo)>(chave)
const k::TChave kPrestador[] = {
    PR("xMunicipio", Endereco.xMunicipio), PR("UF", Endereco.UF), PR("TipoLogradouro", Endereco.TipoLogradouro),
    PR("Logradouro", Endereco.Endereco), PR("Numero", Endereco.Numero), PR("Complemento", Endereco.Complemento),
    BAIRRO, PR("CEP", Endereco.CEP),
    k::ChaveProv<&TNFSe::OptanteSimplesNacional, &IFiscNFSeXProvider::SimNaoToStr, &IFiscNFSeXProvider::StrToSimNao>(
        "OptanteSN", "1"),
    k::Chave<&TNFSe::DataOptanteSimplesNacional>("DataOptanteSimplesNacional"),
};
const k::TChave kPrestadorNFSe[] = {
    PR("RazaoSocial", RazaoSocial), PR("CNPJ", IdentificacaoPrestador.CpfCnpj),
    PR("InscricaoMunicipal", IdentificacaoPrestador.InscricaoMunicipal),
    PR("InscricaoEstadual", IdentificacaoPrestador.InscricaoEstadual),
};
#undef PR
#define TF(campo) k::Chave<N(n.Servico.Valores.tribFed.campo)>(#campo)
const k::TChave kTribFederal[] = {
    k::ChaveCodigo<N(n.Servico.Valores.tribFed.CST), CSTToStr, StrToCST>("CST"),
    TF(vBCPisCofins), TF(pAliqPis), TF(pAliqCofins), TF(vPis), TF(vCofins),
    k::ChaveCodigo<N(n.Servico.Valores.tribFed.tpRetPisCofins), tpRetPisCofinsToStr, StrTotpRetPisCofins>(
        "tpRetPisCofins"),
    TF(vRetCP), TF(vRetIRRF), TF(vRetCSLL), TF(vBCPCP), TF(vBCPIRRF), TF(vBCCSLL),
};
#undef TF
#undef BAIRRO
#undef REGRA
#undef REGRA_P
#undef V
#undef N
}  // namespace

bool TNFSeR_Conam::LerIni() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  dfe::TMemIniFile ini;
  ini.SetText(Arquivo);
  FpTipoXML = ini.ReadString("IdentificacaoNFSe", "TipoXML", "");
  if (FpTipoXML == "NFSE") LerIniNfse(ini);
  else LerIniRps(ini);
  return true;
}

void TNFSeR_Conam::LerIniNfse(const dfe::TMemIniFile& ini) {
  NFSe.tpXML = tpXML = txmlNFSe;
  LerIniIdentificacaoNFSe(ini);
  LerIniIdentificacaoRps(ini);
  LerIniServico(ini);
  LerIniValores(ini);
  LerIniTomador(ini);
  LerIniPrestador(ini);
  LerIniEmails(ini);
  LerIniValoresNFSe(ini);
  LerIniTribFederal(ini);
  if (NFSe.Servico.Valores.IssRetido == stNormal) NFSe.Servico.Valores.ValorIssRetido = 0;
  SomarRetencoesETotal(NFSe.Servico.Valores);
}

void TNFSeR_Conam::LerIniRps(const dfe::TMemIniFile& ini) {
  NFSe.tpXML = tpXML = txmlRPS;
  LerIniIdentificacaoNFSe(ini);
  LerIniIdentificacaoRps(ini);
  LerIniServico(ini);
  LerIniValores(ini);
  LerIniPrestador(ini);
  LerIniTomador(ini);
  LerIniEmails(ini);
  LerIniTribFederal(ini);
  LerINIIBSCBSDPS(ini, NFSe.IBSCBS);
}

void TNFSeR_Conam::LerSecaoIni(const dfe::TMemIniFile& ini, const char* secao, std::span<const k::TChave> chaves,
                               std::span<const k::TChave> daNota) {
  if (!ini.SectionExists(secao)) return;
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  k::LerChaves(ini, secao, chaves, &NFSe, &ctx);
  if (tpXML == txmlNFSe) k::LerChaves(ini, secao, daNota, &NFSe, &ctx);
}

void TNFSeR_Conam::LerIniIdentificacaoNFSe(const dfe::TMemIniFile& ini) {
  LerSecaoIni(ini, "IdentificacaoNFSe", kLocal, kIdNFSe);
}
void TNFSeR_Conam::LerIniIdentificacaoRps(const dfe::TMemIniFile& ini) {
  LerSecaoIni(ini, "IdentificacaoRps", kIdRps, kIdRpsNFSe);
}
void TNFSeR_Conam::LerIniServico(const dfe::TMemIniFile& ini) {
  if (!ini.SectionExists("Servico")) return;
  LerSecaoIni(ini, "Servico", kServico, kServicoNFSe);
  // The national service code: "CodigoCTN", else the pack's own key.
  NFSe.Servico.CodigoServicoNacional =
      ini.ReadString("Servico", "CodigoCTN", ini.ReadString("Servico", "CodigoServicoNacional", ""));
  if (const std::string& m = NFSe.Servico.Endereco.CodigoMunicipio;
      NFSe.Servico.Endereco.xMunicipio.empty() && texto::SomenteDigitos(m) && !m.empty() && m.size() < 10) {
    std::string uf;
    NFSe.Servico.Endereco.xMunicipio = ObterNomeMunicipio(std::stoll(m), uf);
  }
}
void TNFSeR_Conam::LerIniValores(const dfe::TMemIniFile& ini) { LerSecaoIni(ini, "Valores", kValores, kValoresNFSeRetido); }
void TNFSeR_Conam::LerIniTomador(const dfe::TMemIniFile& ini) { LerSecaoIni(ini, "Tomador", kTomador, {}); }
void TNFSeR_Conam::LerIniPrestador(const dfe::TMemIniFile& ini) {
  LerSecaoIni(ini, "Prestador", kPrestador, kPrestadorNFSe);
}
void TNFSeR_Conam::LerIniEmails(const dfe::TMemIniFile& ini) {
  for (int i = 1;; ++i) {
    const std::string e = ini.ReadString("Email" + std::to_string(i), "emailCC", "FIM");
    if (e.empty() || e == "FIM") break;
    NFSe.email.New().emailCC = e;
  }
}
void TNFSeR_Conam::LerIniValoresNFSe(const dfe::TMemIniFile& ini) {
  if (tpXML == txmlNFSe) LerSecaoIni(ini, "ValoresNFSe", {}, kValoresNfse);
}
void TNFSeR_Conam::LerIniTribFederal(const dfe::TMemIniFile& ini) {
  LerSecaoIni(ini, "tribFederal", kTribFederal, {});
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceConam::Chamar(const std::string& proc, const std::string& corpo,
                                              const std::vector<std::string>& caminho, const std::string& m) {
  FPMsgOrig = m.empty() ? corpo : m;
  return Executar("NFeaction/AWS_NFE." + proc, TagMsg("nfe:ws_nfe." + proc, corpo), caminho, {"xmlns:nfe=\"NFe\""});
}

std::string TFiscNFSeXWebserviceConam::ConsultarLinkNFSe(const std::string&, const std::string& m) {
  return Chamar("IMPRESSAOLINKNFSE", TagMsg("Xml_entrada", dfe::EscaparTagsXml(m)), {"Xml_saida", "SDT_IMPRESSAO_OUT"},
                m);
}

// The answer's SOAP body as UTF-8, then the cleaning chain: the entities
// decoded (the link's escaped answer becomes elements), the declaration,
// blanks between tags, line breaks and prefixes removed, and every "&"
// escaped again.
constexpr std::string_view kLimpezaConam = "Entities,Declaration,Spaces,Breaks,Prefixes,Replace:&=>&amp;";

std::string TFiscNFSeXWebserviceConam::TratarXmlRetornado(const std::string& aXML) {
  const std::string s = TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  return provedores::Limpar(kLimpezaConam, texto::Utf8Valido(s) ? s : texto::Win1252ParaUtf8(s), nullptr);
}

// ---- provider ------------------------------------------------------------------

namespace {

// The batch situations: their code and description, and the codes of the
// batch states the model has.
const TCodigo<std::string_view> kSituacoes[] = {{"1", "Aguardando Processamento"},
                                                {"2", "Em Processamento"},
                                                {"3", "Lote Processado com Erro"},
                                                {"4", "Lote Processado com Aviso"},
                                                {"5", "Lote Processado com Sucesso"}};
const TCodigo<TSituacaoLoteRps> kLotes[] = {{sLoteNaoProcessado, "1"},
                                           {sLoteEmProcessamento, "2"},
                                           {sLoteProcessadoErro, "3"},
                                           {sLoteProcessadoAviso, "4"},
                                           {sLoteProcessadoSucesso, "5"}};

#define EL(T, tag, expr) TElementoMsg<T>{tag, [](const T& x) { return std::string(expr); }}
#define EX(T, codigo, texto, expr) TExigencia<T>{codigo, texto, [](const T& x) { return bool(expr); }}

// The head of the batch and its trailer, from the batch's sums.
struct TLote {
  TDateTime ini{}, fim{};
  std::string cnpj;
  int notas = 0, qtd30 = 0, qtd40 = 0, qtd50 = 0;
  double servicos = 0, iss = 0, ded = 0, retido = 0, tributos = 0;
};
const std::pair<double TLote::*, double TValores::*> kSomas[] = {
    {&TLote::servicos, &TValores::ValorServicos}, {&TLote::iss, &TValores::ValorIss},
    {&TLote::ded, &TValores::ValorDeducoes}, {&TLote::retido, &TValores::ValorIssRetido},
};
const TElementoMsg<TLote> kCabecalho[] = {
    EL(TLote, "Ano", texto::FormatarDataHora(x.ini, "yyyy")), EL(TLote, "Mes", texto::FormatarDataHora(x.ini, "mm")),
    EL(TLote, "CPFCNPJ", x.cnpj), EL(TLote, "DTIni", Data(x.ini)), EL(TLote, "DTFin", Data(x.fim)),
};
const TElementoMsg<TLote> kReg90[] = {
    EL(TLote, "QtdRegNormal", std::to_string(x.notas)), EL(TLote, "ValorNFS", Valor(x.servicos)),
    EL(TLote, "ValorISS", Valor(x.iss)), EL(TLote, "ValorDed", Valor(x.ded)),
    EL(TLote, "ValorIssRetTom", Valor(x.retido)), EL(TLote, "QtdReg30", std::to_string(x.qtd30)),
    EL(TLote, "ValorTributos", Valor(x.tributos)), EL(TLote, "QtdReg40", std::to_string(x.qtd40)),
    EL(TLote, "QtdReg50", std::to_string(x.qtd50)),
};
// The tax regime of the first note: the Simples Nacional's, else its kind
// by the ISS requirement (none for a fixed ISS).
const TElementoMsg<TNFSe> kSimples[] = {
    EL(TNFSe, "TipoTrib", "4"), EL(TNFSe, "DtAdeSN", Data(x.DataOptanteSimplesNacional)),
    EL(TNFSe, "AlqIssSN_IP", Valor(x.Servico.Valores.Aliquota)),
    EL(TNFSe, "RegApTribSN", RegimeApuracaoSNToStr(x.RegimeApuracaoSN)),
    EL(TNFSe, "TribTpSusp", tpSuspToStr(x.Servico.Valores.tribMun.tpSusp)),
    EL(TNFSe, "TribProcSusp", x.Servico.Valores.tribMun.nProcesso),
};
constexpr const char* kTipoTrib[] = {"1", "2", "2", "5", "2", "3", "3", ""};

// "#.00": no leading zero below one, a "." before the cents.
std::string ValorPonto(double v) {
  std::string s = texto::Substituir(Valor(v), ",", ".");
  const size_t zero = s[0] == '-' ? 1 : 0;
  return s.compare(zero, 2, "0.") == 0 ? s.erase(zero, 1) : s;
}
using TCanc = TInfCancelamento;
using TLink = TInfConsultaLinkNFSe;
const TExigencia<TCanc> kExigeCancela[] = {
    EX(TCanc, "X108", "Número da NFSe não informado.", x.NumeroNFSe.empty()),
    EX(TCanc, "X112", "Série da NFSe não informada.", x.SerieNFSe.empty()),
    EX(TCanc, "X102", "Número do RPS/DPS não informado.", x.NumeroRps == 0),
    EX(TCanc, "X103", "Série do Rps não informada.", x.SerieRps.empty()),
    EX(TCanc, "X113", "Valor da NFSe não informado.", x.ValorNFSe == 0),
    EX(TCanc, "X110", "Motivo do Cancelamento não informado.", x.MotCancelamento.empty()),
};
const TElementoMsg<TCanc> kCancela[] = {
    EL(TCanc, "SerieNota", x.SerieNFSe), EL(TCanc, "NumeroNota", x.NumeroNFSe), EL(TCanc, "SerieRPS", x.SerieRps),
    EL(TCanc, "NumeroRps", std::to_string(x.NumeroRps)), EL(TCanc, "ValorNota", ValorPonto(x.ValorNFSe)),
    EL(TCanc, "MotivoCancelamento", x.MotCancelamento), EL(TCanc, "PodeCancelarGuia", "S"),
    EL(TCanc, "ReaproveitaNumRPS", "N"),
};
const TExigencia<TLink> kExigeLink[] = {
    EX(TLink, "X131", "Data de Competencia não informada.", texto::EhDataZero(x.Competencia)),
    EX(TLink, "X108", "Número da NFSe não informado.", x.NumeroNFSe.empty()),
    EX(TLink, "X112", "Série da NFSe não informada.", x.SerieNFSe.empty()),
    EX(TLink, "X102", "Número do RPS/DPS não informado.", x.NumeroRps == 0),
    EX(TLink, "X103", "Série do Rps não informada.", x.SerieRps.empty()),
};
const TElementoMsg<TLink> kLink[] = {
    EL(TLink, "Competencia_Mes", std::to_string(dfe::DecodeDateTime(x.Competencia).month)),
    EL(TLink, "Competencia_Ano", std::to_string(dfe::DecodeDateTime(x.Competencia).year)),
    EL(TLink, "RPS_Serie", x.SerieRps), EL(TLink, "RPS_Numero", std::to_string(x.NumeroRps)),
    EL(TLink, "Nota_Serie", x.SerieNFSe), EL(TLink, "Nota_Numero", x.NumeroNFSe),
};
// The issuer's login, in every request.
using TEmit = TEmitenteConfNFSe;
const TExigencia<TEmit> kExigeLogin[] = {
    EX(TEmit, "X119", "Emitente.WSUser não informado.", x.WSUser.empty()),
    EX(TEmit, "X120", "Emitente.WSSenha não informada.", x.WSSenha.empty()),
};
const TElementoMsg<TEmit> kLogin[] = {EL(TEmit, "CodigoUsuario", x.WSUser), EL(TEmit, "CodigoContribuinte", x.WSSenha)};
using TResp = TNFSeWebserviceResponse;
const TExigencia<TResp> kExigeProtocolo[] = {EX(TResp, "X101", "Número do Protocolo não informado.", x.Protocolo.empty())};
#undef EX
#undef EL

// The services, a row each. The queries and the cancellation: the request's
// checks (before the login's) and the request around the elements of the
// issuer's login (the send builds its own). The answers read alike: the
// message list, then the protocol (and the situation) from the root (the
// batch and link queries read their own).
struct TServico {
  TServicoNFSe servico;
  bool (*conferir)(TResp& r);
  std::string (*corpo)(TResp& r, const std::string& login);
  const char* protocolo;
  const char* situacao = nullptr;
};
#define DADOS(T, campo) static_cast<T&>(r).campo()
#define CONF(T, exige, dados) [](TResp& r) { return Conferir<T>(r, exige, dados); }
#define CORPO(expr) [](TResp& r, const std::string& login) { (void)r; return std::string(expr); }
#define PROTOCOLO(raiz) CONF(TResp, kExigeProtocolo, r), CORPO(TagMsg(raiz, TagMsg("Protocolo", texto::EscaparXml(r.Protocolo)) + TagMsg("Login", login)))
#define LINK DADOS(TNFSeConsultaLinkNFSeResponse, InfConsultaLinkNFSe)
#define CANC DADOS(TNFSeCancelaNFSeResponse, InfCancelamento)
const TServico kServicos[] = {
    {TServicoNFSe::Emitir, nullptr, nullptr, "Protocolo"},
    {TServicoNFSe::ConsultaSituacao, PROTOCOLO("Sdt_consultaprotocoloin"), "PrtCSerRps", "PrtXSts"},
    {TServicoNFSe::ConsultaLoteRps, PROTOCOLO("Sdt_consultanotasprotocoloin"), nullptr},
    // The link's login carries the layout's version.
    {TServicoNFSe::ConsultaLinkNFSe, CONF(TLink, kExigeLink, LINK),
     CORPO(TagMsg("SDT_IMPRESSAO_IN", TagMsg("Login", login + "<Versao>4.00</Versao>") +
                                          TagMsg("Nota", ElementosMsg<TLink>(kLink, LINK)))),
     nullptr},
    {TServicoNFSe::CancelaNFSe, CONF(TCanc, kExigeCancela, CANC),
     CORPO(TagMsg("Sdt_cancelanfe", TagMsg("Login", login) + TagMsg("Nota", ElementosMsg<TCanc>(kCancela, CANC)))),
     "PrtCSerRps"},
};
#undef CANC
#undef LINK
#undef PROTOCOLO
#undef CORPO
#undef CONF
#undef DADOS

// A returned note's summary.
using TResumo = std::pair<std::string TNFSeResumoCollectionItem::*, std::string (*)(const TNFSe& f)>;
const TResumo kResumo[] = {
    {&TNFSeResumoCollectionItem::NumeroNota, [](const TNFSe& f) { return f.Numero; }},
    {&TNFSeResumoCollectionItem::SerieNota, [](const TNFSe& f) { return f.SeriePrestacao; }},
    {&TNFSeResumoCollectionItem::NumeroRps, [](const TNFSe& f) { return f.IdentificacaoRps.Numero; }},
    {&TNFSeResumoCollectionItem::SerieRps, [](const TNFSe& f) { return f.IdentificacaoRps.Serie; }},
    {&TNFSeResumoCollectionItem::Link, [](const TNFSe& f) { return f.Link; }},
    {&TNFSeResumoCollectionItem::CodigoVerificacao, [](const TNFSe& f) { return f.CodigoVerificacao; }},
    {&TNFSeResumoCollectionItem::Situacao, [](const TNFSe& f) { return std::string(StatusNFSeToStr(f.SituacaoNfse)); }},
};

// The settings: an asynchronous batch under the issuer's login, no
// certificate, no identifier attribute, two backslashes for a line break
// and no schema check.
constexpr std::string_view kAjustesConam[] = {
    "Identificador=",       "QuebradeLinha=\\\\",
    "UseCertificateHTTP=0", "ConsultaNFSe=0",
    "RequerCertificado=0",  "ModoEnvio=meLoteAssincrono",
    "RequerLogin=1",        "EnviarLoteAssincrono=1",
    "ServicoConsultarSituacao=1", "ConsultarLote=1",
    "ConsultarRps=1",       "ConsultarLinkNfse=1",
    "CancelarNfse=1",       "Validar=0",
};

}  // namespace

std::string TFiscNFSeProviderConam::DescricaoSituacao(const std::string& codigo) {
  return CodigoDe(kSituacoes, std::string_view(codigo));
}
TSituacaoLoteRps TFiscNFSeProviderConam::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  return ValorDe(kLotes, ok, s);
}
std::string TFiscNFSeProviderConam::SituacaoLoteRpsToStr(TSituacaoLoteRps v) { return CodigoDe(kLotes, v); }
std::string TFiscNFSeProviderConam::SituacaoLoteRpsToDescr(TSituacaoLoteRps v) {
  return DescricaoSituacao(CodigoDe(kLotes, v));
}

void TFiscNFSeProviderConam::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  Ajustar(kAjustesConam);
  SetXmlNameSpace("");
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderConam::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceConam>(m, "text/xml");
}

bool TFiscNFSeProviderConam::Login(TNFSeWebserviceResponse& r, std::string& login) {
  const TEmit& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (!Conferir<TEmit>(r, kExigeLogin, e)) return false;
  login = ElementosMsg<TEmit>(kLogin, e);
  return true;
}

void TFiscNFSeProviderConam::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  const int n = notas.Count();
  // The layout has room for two copies of the e-mail (Email2, Email3): the
  // copies past them are not carried.
  ConferirLote(r, false, false);
  if (r.Erros().Count() > 0) return;
  std::string lista;
  TLote t{.cnpj = FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ, .notas = n};
  for (int i = 0; i < n; ++i) {
    const std::string corpo = RecortarElemento(
        PrepararRpsProprio(notas.Items(i), FConfigAssinar.Rps || FConfigAssinar.RpsGerarNFSe, r), "Reg20Item", false);
    lista += "<Reg20Item>" + corpo + "</Reg20Item>";
    const TNFSe& f = notas.Items(i).NFSe();
    t.qtd40 += f.QtdReg40;
    t.qtd50 += f.QtdReg50;
    const TValores& v = f.Servico.Valores;
    if (i == 0 || f.DataEmissao < t.ini) t.ini = f.DataEmissao;
    if (i == 0 || f.DataEmissao > t.fim) t.fim = f.DataEmissao;
    for (const TTributo& tr : kTributos) t.qtd30 += v.*tr.aliquota > 0;
    for (const auto& [total, valor] : kSomas) t.*total += v.*valor;
    t.tributos += v.ValorIr + v.ValorCofins + v.ValorPis + v.ValorInss + v.ValorCsll;
  }
  std::string login;
  if (!Login(r, login)) return;
  const TNFSe& p = notas.Items(0).NFSe();
  const char* tipo = kTipoTrib[std::min<size_t>(p.Servico.ExigibilidadeISS, 7)];
  const std::string regime = p.OptanteSimplesNacional == snSim ? ElementosMsg<TNFSe>(kSimples, p)
                             : *tipo                           ? TagMsg("TipoTrib", tipo)
                                                               : std::string();
  const std::string sdtrps = ElementosMsg<TLote>(kCabecalho, t) + regime + "<Versao>4.00</Versao>" +
                             TagMsg("Reg20", TrocarQuebrasDeLinha(lista, "")) +
                             TagMsg("Reg90", ElementosMsg<TLote>(kReg90, t));
  r.ArquivoEnvio = TagMsg("Sdt_processarpsin", TagMsg("Login", login) + TagMsg("SDTRPS", sdtrps));
}

void TFiscNFSeProviderConam::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                               const std::string& item, const std::string& lista) {
  const TFiscXmlNode* l = Filho(raiz, lista);
  for (const TFiscXmlNode* m : FilhosNomeados(l ? l : raiz, item)) {
    const std::string id = Texto(m, "Id");
    // "Arquivo Aceito" is the one notice among the errors; "OK" and "EXITO" are none.
    if (id == "Arquivo Aceito") r.AdicionarAlerta(id, Texto(m, "Description"));
    else if (id != "OK" && id != "EXITO") r.AdicionarErro(id, Texto(m, "Description"));
  }
}

void TFiscNFSeProviderConam::TratarRetornoDaLinha(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  for (const TServico& t : kServicos) {
    if (t.servico != s || !t.protocolo) continue;
    return LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
      LerMensagensRetorno(raiz, r, "Message", "Messages");
      r.Protocolo = Texto(raiz, t.protocolo);
      if (!t.situacao) return;
      r.Situacao = Texto(raiz, t.situacao);
      bool ok = false;
      r.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, r.Situacao));
    });
  }
}

void TFiscNFSeProviderConam::PrepararDaLinha(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  for (const TServico& p : kServicos) {
    if (p.servico != s || !p.corpo) continue;
    if (std::string login; p.conferir(r) && Login(r, login)) r.ArquivoEnvio = p.corpo(r, login);
    return;
  }
}

void TFiscNFSeProviderConam::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  PrepararDaLinha(TServicoNFSe::ConsultaSituacao, r);
}
void TFiscNFSeProviderConam::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  PrepararDaLinha(TServicoNFSe::ConsultaLoteRps, r);
}
void TFiscNFSeProviderConam::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  PrepararDaLinha(TServicoNFSe::ConsultaLinkNFSe, r);
}
void TFiscNFSeProviderConam::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  PrepararDaLinha(TServicoNFSe::CancelaNFSe, r);
}
void TFiscNFSeProviderConam::TratarRetornoEmitir(TNFSeEmiteResponse& r) { TratarRetornoDaLinha(TServicoNFSe::Emitir, r); }
void TFiscNFSeProviderConam::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  TratarRetornoDaLinha(TServicoNFSe::ConsultaSituacao, r);
}
void TFiscNFSeProviderConam::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  TratarRetornoDaLinha(TServicoNFSe::CancelaNFSe, r);
}

void TFiscNFSeProviderConam::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, "Message", "Messages");
    // Without the notes' element nothing more is read.
    const TFiscXmlNode* notas = Filho(raiz, "XML_Notas");
    const TFiscXmlNode* reg20 = Filho(notas, "Reg20");
    if (notas && !reg20) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    if (!reg20) return;
    for (const TFiscXmlNode* i : FilhosNomeados(reg20, "Reg20Item")) {
      TNotaFiscal& nota =
          CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(Texto(i, "NumRps")), TagMsg("Reg20", i->OuterXml()));
      auto& res = r.Resumos().New();
      for (const auto& [campo, valor] : kResumo) res.*campo = valor(nota.NFSe());
      res.Data = nota.NFSe().DataEmissao;
      SalvarXmlNfse(nota);
    }
  });
}

void TFiscNFSeProviderConam::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (ObterConteudoTag(Filho(raiz, "Sucesso"), tcBool).AsBoolean()) {
      const TFiscXmlNode* nota = Filho(Filho(raiz, "Lista_Notas"), "Nota");
      if (nota) r.Link = Texto(nota, "LinkImpressao");
      else r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      return;
    }
    LerMensagensRetorno(raiz, r, "Message", "Messages");
    // A refusal without a message of its own is still a refusal.
    if (r.Erros().Count() == 0) r.AdicionarErro("X999", "Erro de Conexão: o link da NFS-e não foi retornado.");
  });
}

}  // namespace quinvo::nfse
