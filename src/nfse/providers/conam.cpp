#include "nfse/providers/conam.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using dfe::grupo::TCampo;

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA
#define VAL(campo) QV(c.n.Servico.Valores.campo)
#define TOM(campo) QV(c.n.Tomador.campo)

std::string Data(TDateTime d) { return texto::EhDataZero(d) ? std::string() : texto::FormatarDataHora(d, "dd/mm/yyyy"); }

// The taker's document: "CONSUMIDOR" and "EXTERIOR" as they are, else its
// letters and digits in capitals.
std::string Documento(const TNFSe& n) {
  const std::string d = texto::TrimFisc(n.Tomador.IdentificacaoTomador.CpfCnpj);
  return d == "CONSUMIDOR" || d == "EXTERIOR" ? d : texto::LetrasENumerosMaiusculas(d);
}
bool Consumidor(const TNFSe& n) { return Documento(n) == "CONSUMIDOR"; }
bool Exterior(const TNFSe& n) { return Documento(n) == "EXTERIOR"; }
std::string UltimosOito(const std::string& t) {
  const std::string d = texto::SomenteNumeros(t);
  return d.size() > 8 ? d.substr(d.size() - 8) : d;
}

const TCampo kReg20[] = {
    Linha(tcStr, "TipoNFS", 1, 3, 1, QV(std::string(c.n.IdentificacaoRps.Tipo == trRPS ? "RPS" : "RPC"))),
    Linha(tcStr, "NumRps", 1, 9, 1, QV(c.n.IdentificacaoRps.Numero)),
    Linha(tcStr, "SerRps", 1, 3, 1,
          QV(c.n.IdentificacaoRps.Serie.empty() ? std::string("001") : c.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "DtEmi", 1, 10, 1, QV(Data(c.n.DataEmissaoRps))),
    Linha(tcStr, "RetFonte", 1, 3, 1,
          QV(std::string(c.n.Servico.Valores.IssRetido == stNormal ||
                                 c.n.Servico.Valores.IssRetido == stDevidoForaMunicipioNaoRetido
                             ? "NAO"
                             : "SIM"))),
    Linha(tcStr, "CodSrv", 1, 5, 1, QV(c.n.Servico.ItemListaServico)),
    Linha(tcStr, "DiscrSrv", 1, 4000, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
    Linha(tcDe2, "VlNFS", 1, 16, 1, VAL(ValorServicos)),
    Linha(tcDe2, "VlDed", 1, 16, 1, VAL(ValorDeducoes)),
    Linha(tcStr, "DiscrDed", 1, 4000, 1, QV(c.Livre(c.n.Servico.Valores.JustificativaDeducao))),
    Linha(tcDe2, "VlBasCalc", 1, 16, 1, VAL(BaseCalculo)),
    Linha(tcDe2, "AlqIss", 1, 5, 1, VAL(Aliquota)),
    Linha(tcDe2, "VlIss", 1, 16, 1, VAL(ValorIss)),
    Linha(tcDe2, "VlIssRet", 1, 16, 1, VAL(ValorIssRetido)),
    Linha(tcStr, "CpfCnpTom", 1, 14, 1, QV(Documento(c.n))),
    Linha(tcStr, "RazSocTom", 1, 60, 1, TOM(RazaoSocial)),
    Linha(tcStr, "TipoLogtom", 1, 10, 1, TOM(Endereco.TipoLogradouro)),
    Linha(tcStr, "LogTom", 1, 60, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "NumEndTom", 1, 10, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "ComplEndTom", 1, 60, 1, TOM(Endereco.Complemento)),
    Linha(tcStr, "BairroTom", 1, 60, 1, TOM(Endereco.Bairro)),
    Linha(tcStr, "MunTom", 1, 60, 1,
          QV(TNFSeW_Conam::Municipio(Consumidor(c.n)  ? c.n.Prestador.Endereco.xMunicipio
                                     : Exterior(c.n) ? std::string("EXTERIOR")
                                                     : c.n.Tomador.Endereco.xMunicipio))),
    Linha(tcStr, "SiglaUFTom", 2, 2, 1,
          QV(Consumidor(c.n) ? c.n.Prestador.Endereco.UF : Exterior(c.n) ? std::string("EX") : c.n.Tomador.Endereco.UF)),
    Linha(tcStr, "CepTom", 1, 8, 1,
          QV(Consumidor(c.n) || Exterior(c.n) ? std::string() : texto::SomenteNumeros(c.n.Tomador.Endereco.CEP))),
    Linha(tcStr, "Telefone", 1, 10, 1, QV(Consumidor(c.n) ? std::string() : UltimosOito(c.n.Tomador.Contato.Telefone))),
    Linha(tcStr, "InscricaoMunicipal", 1, 20, 1,
          QV(Consumidor(c.n) || Exterior(c.n) ? std::string() : c.n.Tomador.IdentificacaoTomador.InscricaoMunicipal)),
};
// The place of service, written only when it is the issuer's address.
#define LOC(campo) QV(c.n.Servico.Endereco.campo)
const TCampo kLocPre[] = {
    Linha(tcStr, "TipoLogLocPre", 1, 10, 1, LOC(TipoLogradouro)),
    Linha(tcStr, "LogLocPre", 1, 60, 1, LOC(Endereco)),
    Linha(tcStr, "NumEndLocPre", 1, 10, 1, LOC(Numero)),
    Linha(tcStr, "ComplEndLocPre", 1, 60, 1, LOC(Complemento)),
    Linha(tcStr, "BairroLocPre", 1, 60, 1, LOC(Bairro)),
    Linha(tcStr, "MunLocPre", 1, 60, 1, LOC(xMunicipio)),
    Linha(tcStr, "SiglaUFLocpre", 2, 2, 1, LOC(UF)),
    Linha(tcStr, "CepLocPre", 1, 8, 1, LOC(CEP)),
};
#undef LOC
const TCampo kEmail1[] = {Linha(tcStr, "Email1", 1, 120, 1, TOM(Contato.Email))};

const TCampo kReg60[] = {
    Linha(tcStr, "Finalidade", 1, 1, 1, QV(finNFSeToStr(c.n.IBSCBS.finNFSe))),
    Linha(tcStr, "IndConsFin", 1, 1, 1, QV(std::string(c.n.IBSCBS.indFinal == ifSim ? "SIM" : "NAO"))),
    Linha(tcStr, "IndDest", 1, 1, 1,
          QV(std::string(c.n.IBSCBS.indDest == idTomadorAdquirenteDestinatarioIguais ? "SIM" : "NAO"))),
    Linha(tcStr, "IndOpeOne", 1, 1, 1, QV(std::string(c.n.IBSCBS.IndOpeOne == tiSim ? "SIM" : "NAO"))),
    Linha(tcStr, "IndCodOpe", 6, 6, 1, QV(c.n.IBSCBS.cIndOp)),
    Linha(tcDe2, "VlReeRepRes", 1, 15, 0, QV(c.n.IBSCBS.vlrReeRepRes)),
};
#undef TOM
#undef VAL

}  // namespace

// ---- writer ---------------------------------------------------------------------

std::string TNFSeW_Conam::Municipio(const std::string& nome) {
  std::string s = texto::Substituir(nome, "'", " ");
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

TFiscXmlNodePtr TNFSeW_Conam::GerarReg30() {
  const TValores& v = NFSe.Servico.Valores;
  const TtribFed& f = v.tribFed;
  auto g = CreateElement("Reg30");
  struct TTributo {
    const char* sigla;
    double aliquota, valor, base;
  };
  const TTributo tributos[] = {{"PIS", v.AliquotaPis, v.ValorPis, f.vBCPisCofins},
                               {"COFINS", v.AliquotaCofins, v.ValorCofins, f.vBCPisCofins},
                               {"CSLL", v.AliquotaCsll, v.ValorCsll, f.vBCCSLL},
                               {"INSS", v.AliquotaInss, v.ValorInss, f.vBCPCP},
                               {"IR", v.AliquotaIr, v.ValorIr, f.vBCPIRRF}};
  for (const TTributo& t : tributos) {
    if (!(t.aliquota > 0)) continue;
    const bool pisCofins = std::string_view(t.sigla) == "PIS" || std::string_view(t.sigla) == "COFINS";
    auto i = CreateElement("Reg30Item");
    Campo(i.get(), tcStr, "TributoSigla", 1, 6, 1, std::string(t.sigla));
    if (pisCofins) Campo(i.get(), tcStr, "TributoCST", 1, 2, 1, CSTToStr(f.CST));
    // Every "not withheld" code (the model's default among them) is "NAO".
    const bool naoRetido = f.tpRetPisCofins == trpcNaoRetido || f.tpRetPisCofins == trpiscofinscsllNaoRetido ||
                           f.tpRetPisCofins == trVazio;
    Campo(i.get(), tcStr, "TributoIdRet", 1, 3, 1, std::string(naoRetido ? "NAO" : "SIM"));
    if (pisCofins || t.base > 0) Campo(i.get(), tcDe2, "TributoBaseCalc", 1, 16, 1, t.base);
    Campo(i.get(), tcDe2, "TributoAliquota", 1, 5, 1, t.aliquota);
    Campo(i.get(), tcDe2, "TributoValor", 1, 16, 1, t.valor);
    g->AppendChild(std::move(i));
    ++QtdReg30;
    ValReg30 += t.valor;
  }
  return g;
}

TFiscXmlNodePtr TNFSeW_Conam::GerarReg40() {
  const TNFSe& n = NFSe;
  const TDadosServico& s = n.Servico;
  auto g = CreateElement("Reg40");
  auto item = [&](const char* sigla, const std::string& conteudo) {
    auto i = CreateElement("Reg40Item");
    Campo(i.get(), tcStr, "SiglaCpoAdc", 1, 6, 1, std::string(sigla));
    Campo(i.get(), tcStr, "ConteudoCpoAdc", 1, 5, 1, conteudo);
    g->AppendChild(std::move(i));
    ++QtdReg40;
  };
  if (s.Valores.DescontoIncondicionado > 0) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", s.Valores.DescontoIncondicionado);
    item("DESCINCOND", texto::Substituir(b, ".", ","));
  }
  if (!s.InfAdicional.empty()) item("DADOSADICIONAIS", s.InfAdicional);
  if (!s.CodigoCnae.empty()) item("SRV_CNAE", s.CodigoCnae);
  if (!s.CodigoAnexoCnae.empty()) item("SRV_ANEXOSN", s.CodigoAnexoCnae);
  if (!s.CodigoServicoNacional.empty()) item("SRV_CTN", s.CodigoServicoNacional);
  if (!s.CodigoNBS.empty()) item("SRV_NBS", s.CodigoNBS);
  if (n.IBSCBS.tpEnteGov != tcgNenhum) item("TOM_TPENTGOV", tpEnteGovToStr(n.IBSCBS.tpEnteGov));
  const TEndereco& t = n.Tomador.Endereco;
  if (t.CodigoPais != 1058) {
    item("TOMEXT_PAIS", CodigoPaisToSiglaISO(t.CodigoPais));
    item("TOMEXT_CODPOST", t.CEP);
    item("TOMEXT_CIDADE", t.xMunicipio);
    item("TOMEXT_ESTPROVREG", t.UF);
  }
  const TEndereco& l = s.Endereco;
  if (l.CodigoPais != 1058) {
    item("LOCPREEXT_CODPOST", l.CEP);
    item("LOCPREEXT_CIDADE", l.xMunicipio);
    item("LOCPREEXT_ESTPROVREG", l.UF);
  }
  return g;
}

TFiscXmlNodePtr TNFSeW_Conam::GerarEndereco(const Tender& e) {
  auto g = CreateElement("Endereco");
  if (!e.endNac.CEP.empty()) {
    Campo(g.get(), tcStr, "EndCEP", 8, 8, 1, e.endNac.CEP);
  } else {
    Campo(g.get(), tcStr, "EndExtPais", 2, 2, 1, CodigoPaisToSiglaISO(e.endExt.cPais));
    Campo(g.get(), tcStr, "EndExtCodPost", 1, 11, 1, e.endExt.cEndPost);
    Campo(g.get(), tcStr, "EndExtCidade", 1, 60, 1, e.endExt.xCidade);
    Campo(g.get(), tcStr, "EndExtEstProvReg", 1, 60, 1, e.endExt.xEstProvReg);
  }
  Campo(g.get(), tcStr, "EndLog", 1, 255, 1, e.xLgr);
  Campo(g.get(), tcStr, "EndNum", 1, 60, 1, e.nro);
  Campo(g.get(), tcStr, "EndCompl", 1, 156, 0, e.xCpl);
  Campo(g.get(), tcStr, "EndBairro", 1, 60, 1, e.xBairro);
  return g;
}

TFiscXmlNodePtr TNFSeW_Conam::GerarReg50() {
  const TNFSe& n = NFSe;
  const TDadosdaPessoa& d = n.IBSCBS.dest;
  auto g = CreateElement("Reg50");
  auto item = [&](int tipo, TFiscXmlNodePtr grupo) {
    auto i = CreateElement("Reg50Item");
    Campo(i.get(), tcInt, "TipoEnd", 1, 1, 1, tipo);
    i->AppendChild(std::move(grupo));
    i->AppendChild(GerarEndereco(d.ender));
    g->AppendChild(std::move(i));
    ++QtdReg50;
  };
  if (!d.xNome.empty()) {
    auto e = CreateElement("Destinatario");
    std::string p, doc = texto::SomenteLetrasENumeros(texto::TrimFisc(d.CNPJCPF));
    if (!d.NIF.empty()) {
      p = "E";
    } else if (doc.size() > 11) {
      doc = doc.size() > 14 ? doc.substr(0, 14) : std::string(14 - doc.size(), '0') + doc;
      p = "J";
    } else if (!doc.empty()) {
      doc = std::string(11 - doc.size(), '0') + doc;
      p = "F";
    }
    Campo(e.get(), tcStr, "DestTipPes", 1, 1, 1, p);
    if (p == "E") Campo(e.get(), tcStr, "DestNIF", 1, 40, 1, d.NIF);
    else if (!doc.empty()) Campo(e.get(), tcStr, "DestCpfCnpj", 0, 14, 1, doc);
    else Campo(e.get(), tcStr, "DestNaoNIF", 1, 1, 1, NaoNIFToStr(d.cNaoNIF));
    Campo(e.get(), tcStr, "DestNome", 1, 300, 1, d.xNome);
    item(1, std::move(e));
  }
  if (!n.ConstrucaoCivil.nCei.empty()) {
    // The layout's place element comes twice: a one-letter code, then the
    // place in up to 20 characters, both from the work's place.
    const TDadosConstrucaoCivil& o = n.ConstrucaoCivil;
    auto e = CreateElement("Obra");
    Campo(e.get(), tcStr, "ObraIdLocal", 1, 1, 1, o.LocalConstrucao);
    Campo(e.get(), tcStr, "ObraDtInicio", 10, 10, 1, Data(o.DataInicio));
    Campo(e.get(), tcStr, "ObraIdLocal", 1, 20, 1, o.LocalConstrucao);
    Campo(e.get(), tcStr, "ObraCEICNO", 1, 30, 1, n.ConstrucaoCivil.nCei);
    item(2, std::move(e));
  }
  if (!n.IBSCBS.imovel.cCIB.empty()) {
    auto e = CreateElement("BensImov");
    Campo(e.get(), tcStr, "BensImobCIB", 1, 1, 1, n.IBSCBS.imovel.cCIB);
    item(3, std::move(e));
  }
  return g;
}

TFiscXmlNodePtr TNFSeW_Conam::GerarReg60() {
  const TLinhaCtx c{NFSe, FpAOwner, {}, {}};
  const TgIBSCBS& gi = NFSe.IBSCBS.valores.trib.gIBSCBS;
  auto g = CreateElement("Reg60_RTC");
  EscreverLinhas(*this, g.get(), kReg60, c);
  auto ib = CreateElement("gIBSCBS");
  Campo(ib.get(), tcStr, "CST", 3, 3, 1, CSTIBSCBSToStr(gi.CST));
  Campo(ib.get(), tcStr, "CClassTrib", 6, 6, 1, gi.cClassTrib);
  Campo(ib.get(), tcStr, "CCodCredPres", 2, 2, 0, cCredPresToStr(gi.cCredPres));
  g->AppendChild(std::move(ib));
  if (gi.gTribRegular.CSTReg != cstNenhum) {
    auto t = CreateElement("gTribReg");
    Campo(t.get(), tcStr, "CST", 3, 3, 1, CSTIBSCBSToStr(gi.gTribRegular.CSTReg));
    Campo(t.get(), tcStr, "CClassTrib", 6, 6, 1, gi.gTribRegular.cClassTribReg);
    g->AppendChild(std::move(t));
  }
  if (gi.gDif.pDifUF != 0 || gi.gDif.pDifMun != 0 || gi.gDif.pDifCBS != 0) {
    auto d = CreateElement("gDif");
    Campo(d.get(), tcDe2, "PDifUF", 1, 15, 1, gi.gDif.pDifUF);
    Campo(d.get(), tcDe2, "PDifMun", 1, 15, 1, gi.gDif.pDifMun);
    Campo(d.get(), tcDe2, "PDifCBS", 1, 15, 1, gi.gDif.pDifCBS);
    g->AppendChild(std::move(d));
  }
  return g;
}

bool TNFSeW_Conam::GerarXml() {
  Opcoes().DecimalChar = ',';
  ListaDeAlertas().Clear();
  Document().Clear();
  QtdReg30 = QtdReg40 = QtdReg50 = 0;
  ValReg30 = 0;
  const TNFSe& n = NFSe;
  const TLinhaCtx c{n, FpAOwner, Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha};
  auto raiz = CreateElement("Reg20Item");
  EscreverLinhas(*this, raiz.get(), kReg20, c);
  if (n.LogradouLocalPrestacaoServico == llpPrestador) EscreverLinhas(*this, raiz.get(), kLocPre, c);
  EscreverLinhas(*this, raiz.get(), kEmail1, c);
  for (int i = 0; i < std::min(2, n.email.Count()); ++i)
    Campo(raiz.get(), tcStr, i == 0 ? "Email2" : "Email3", 1, 120, 1, n.email[i].emailCC);
  const TValores& v = n.Servico.Valores;
  if (v.AliquotaPis > 0 || v.AliquotaCofins > 0 || v.AliquotaCsll > 0 || v.AliquotaInss > 0 || v.AliquotaIr > 0)
    raiz->AppendChild(GerarReg30());
  const TDadosServico& s = n.Servico;
  if (v.DescontoIncondicionado > 0 || !s.InfAdicional.empty() || !s.CodigoCnae.empty() ||
      !s.CodigoAnexoCnae.empty() || !s.CodigoServicoNacional.empty() || !s.CodigoNBS.empty() || n.IBSCBS.tpEnteGov != tcgNenhum ||
      n.Tomador.Endereco.CodigoPais != 1058 || s.Endereco.CodigoPais != 1058)
    raiz->AppendChild(GerarReg40());
  if (!n.IBSCBS.dest.xNome.empty() || !n.ConstrucaoCivil.nCei.empty() || !n.IBSCBS.imovel.cCIB.empty())
    raiz->AppendChild(GerarReg50());
  raiz->AppendChild(GerarReg60());
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader ---------------------------------------------------------------------

namespace {
TDateTime DataDe(const TFiscXmlNode* n, std::string_view nome) { return DataDMALida(Texto(n, nome)); }
}  // namespace

bool TNFSeR_Conam::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  // Told by the root: the vendor's notes come as "Reg20" (or "CompNfse")
  // holding their record; an RPS record is its own root.
  const std::string nome = raiz->LocalName();
  tpXML = nome == "Reg20Item" ? txmlRPS : txmlNFSe;
  NFSe.tpXML = tpXML;
  if (tpXML == txmlNFSe) LerXmlNfse(raiz);
  else LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

void TNFSeR_Conam::LerReg30(const TFiscXmlNode* r) {
  auto& v = NFSe.Servico.Valores;
  const TFiscXmlNode* g = Filho(r, "Reg30");
  if (!g) return;
  for (const TFiscXmlNode* i : g->Childrens()) {
    if (i->NodeType() != dfe::ntElement || i->LocalName() != "Reg30Item") continue;
    const std::string s = Texto(i, "TributoSigla");
    const double a = DecimalLido(i, "TributoAliquota"), x = DecimalLido(i, "TributoValor");
    if (s == "IR") v.AliquotaIr = a, v.ValorIr = x;
    else if (s == "PIS") v.AliquotaPis = a, v.ValorPis = x;
    else if (s == "COFINS") v.AliquotaCofins = a, v.ValorCofins = x;
    else if (s == "CSLL") v.AliquotaCsll = a, v.ValorCsll = x;
    else if (s == "INSS") v.AliquotaInss = a, v.ValorInss = x;
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  }
}

void TNFSeR_Conam::LerXmlNfse(const TFiscXmlNode* raiz) {
  TNFSe& n = NFSe;
  n.SituacaoNfse = snNormal;
  const TFiscXmlNode* r = Filho(raiz, "Reg20Item");
  if (!r) r = Filho(raiz, "CompNfse");
  if (!r) return;
  n.Numero = Texto(r, "NumNf");
  n.SeriePrestacao = Texto(r, "SerNf");
  if (Texto(r, "SitNf") == "2") n.SituacaoNfse = snCancelado;
  n.MotivoCancelamento = Texto(r, "MotivoCncNf");
  std::string dt = Texto(r, "DtEmi");
  if (dt.empty()) dt = Texto(r, "DtEmiNf");
  if (!dt.empty()) n.DataEmissao = n.Competencia = DataDMALida(dt);
  if (!Texto(r, "DtEmiRps").empty()) n.DataEmissaoRps = DataDe(r, "DtEmiRps");
  n.dhRecebimento = DataDe(r, "DtHrGerNf");
  if (texto::EhDataZero(n.dhRecebimento)) n.dhRecebimento = dfe::NowLocal();
  n.IdentificacaoRps.Numero = Texto(r, "NumRps");
  n.IdentificacaoRps.Serie = Texto(r, "SerRps");
  n.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  n.CodigoVerificacao = Texto(r, "CodVernf");
  n.OptanteSimplesNacional = Texto(r, "TipoTribPre") == "SN" ? snSim : snNao;
  if (const std::string a = Texto(r, "DtAdeSN"); !a.empty() && a != "/  /") n.DataOptanteSimplesNacional = DataDMALida(a);
  auto& p = n.Prestador;
  p.RazaoSocial = Texto(r, "RazSocPre");
  p.IdentificacaoPrestador.CpfCnpj = Texto(r, "CpfCnpjPre");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(r, "IEPr");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(r, "CodCadBic");
  p.Endereco.Endereco = Texto(r, "LogPre");
  p.Endereco.Numero = Texto(r, "NumEndPre");
  p.Endereco.Bairro = Texto(r, "BairroPre");
  p.Endereco.Complemento = Texto(r, "ComplEndPre");
  p.Endereco.xMunicipio = Texto(r, "MunPre");
  p.Endereco.CEP = Texto(r, "CepPre");
  p.Endereco.UF = Texto(r, "SiglaUFPre");
  auto& s = n.Servico;
  s.Discriminacao = ComCRLF(Texto(r, "DiscrSrv"), FpQuebradeLinha);
  s.ItemListaServico = Texto(r, "CodSrv");
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  const double ret = DecimalLido(r, "VlIssRet");
  auto& vn = n.ValoresNfse;
  vn.ValorLiquidoNfse = DecimalLido(r, "VlNFS") - (ret > 0 ? ret : 0);
  vn.BaseCalculo = DecimalLido(r, "VlBasCalc");
  vn.Aliquota = DecimalLido(r, "AlqIss");
  vn.ValorIss = DecimalLido(r, "VlIss");
  auto& v = s.Valores;
  v.ValorServicos = vn.ValorLiquidoNfse;
  v.BaseCalculo = vn.BaseCalculo;
  v.Aliquota = vn.Aliquota;
  v.ValorIssRetido = ret;
  v.IssRetido = ret > 0 ? stRetencao : stNormal;
  v.ValorIss = ret > 0 ? 0 : vn.ValorIss;
  v.ValorDeducoes = DecimalLido(r, "VlDed");
  v.JustificativaDeducao = Texto(r, "DiscrDed");
  n.Tomador.RazaoSocial = Texto(r, "RazSocTom");
  n.Tomador.IdentificacaoTomador.CpfCnpj = Texto(r, "CpfCnpjTom");
  auto& t = n.Tomador.Endereco;
  t.Endereco = Texto(r, "LogTom");
  t.Numero = Texto(r, "NumEndTom");
  t.Complemento = Texto(r, "ComplEndTom");
  t.Bairro = Texto(r, "BairroTom");
  t.xMunicipio = Texto(r, "MunTom");
  t.UF = Texto(r, "SiglaUFTom");
  t.CEP = Texto(r, "CepTom");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  LerReg30(r);
  LerCampoLink();
}

void TNFSeR_Conam::LerXmlRps(const TFiscXmlNode* raiz) {
  TNFSe& n = NFSe;
  const TFiscXmlNode* r = Filho(raiz, "Reg20Item");
  if (!r) r = raiz;  // the record is the document's root itself
  n.IdentificacaoRps.Tipo = Texto(r, "TipoNFS") == "RPS" ? trRPS : trNone;
  n.IdentificacaoRps.Numero = Texto(r, "NumRps");
  n.IdentificacaoRps.Serie = Texto(r, "SerRps");
  // The RPS's own date is its competence too.
  if (!Texto(r, "DtEmi").empty()) n.DataEmissaoRps = n.Competencia = DataDe(r, "DtEmi");
  auto& s = n.Servico;
  s.ItemListaServico = Texto(r, "CodSrv");
  s.Discriminacao = ComCRLF(Texto(r, "DiscrSrv"), FpQuebradeLinha);
  auto& v = s.Valores;
  v.IssRetido = Texto(r, "RetFonte") == "NAO" ? stNormal : stRetencao;
  v.ValorServicos = DecimalLido(r, "VlNFS");
  v.ValorDeducoes = DecimalLido(r, "VlDed");
  v.JustificativaDeducao = Texto(r, "DiscrDed");
  v.BaseCalculo = DecimalLido(r, "VlBasCalc");
  v.Aliquota = DecimalLido(r, "AlqIss");
  v.ValorIss = DecimalLido(r, "VlIss");
  v.ValorIssRetido = DecimalLido(r, "VlIssRet");
  auto& t = n.Tomador;
  t.RazaoSocial = Texto(r, "RazSocTom");
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "CpfCnpTom");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(r, "InscricaoMunicipal");
  t.Endereco.TipoLogradouro = Texto(r, "TipoLogtom");
  t.Endereco.Endereco = Texto(r, "LogTom");
  t.Endereco.Numero = Texto(r, "NumEndTom");
  t.Endereco.Complemento = Texto(r, "ComplEndTom");
  t.Endereco.Bairro = Texto(r, "BairroTom");
  t.Endereco.xMunicipio = Texto(r, "MunTom");
  t.Endereco.UF = Texto(r, "SiglaUFTom");
  t.Endereco.CEP = Texto(r, "CepTom");
  t.Contato.Telefone = Texto(r, "Telefone");
  t.Contato.Email = Texto(r, "Email1");
  // The place of service: present only when it is the issuer's address. It
  // goes to the issuer's address and back to the service's (the writer's
  // source); a record without it stays at the taker's.
  if (Filho(r, "LogLocPre")) {
    for (TEndereco* e : {&n.Prestador.Endereco, &s.Endereco}) {
      e->Endereco = Texto(r, "LogLocPre");
      e->TipoLogradouro = Texto(r, "TipoLogLocPre");
      e->Numero = Texto(r, "NumEndLocPre");
      e->Complemento = Texto(r, "ComplEndLocPre");
      e->Bairro = Texto(r, "BairroLocPre");
      e->xMunicipio = Texto(r, "MunLocPre");
      e->UF = Texto(r, "SiglaUFLocpre");
      e->CEP = Texto(r, "CepLocPre");
    }
    n.LogradouLocalPrestacaoServico =
        n.Prestador.Endereco.Endereco != t.Endereco.Endereco ? llpPrestador : llpTomador;
  }
  for (const char* e : {"Email2", "Email3"})
    if (const std::string x = Texto(r, e); !x.empty()) n.email.New().emailCC = x;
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
const k::TChave kIdRps[] = {
    k::Chave<N(n.IdentificacaoRps.Numero)>("Numero", "0"),
    k::Chave<N(n.IdentificacaoRps.Serie)>("Serie", "0"),
};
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
    PR("Bairro", Endereco.Bairro), PR("CEP", Endereco.CEP),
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
#undef V
#undef N

}  // namespace

bool TNFSeR_Conam::LerIni() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  dfe::TMemIniFile ini;
  ini.SetText(Arquivo);
  const bool nfse = ini.ReadString("IdentificacaoNFSe", "TipoXML", "") == "NFSE";
  tpXML = nfse ? txmlNFSe : txmlRPS;
  TNFSe& n = NFSe;
  n.tpXML = tpXML;
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  auto secao = [&](const char* nome, std::span<const k::TChave> t) {
    if (ini.SectionExists(nome)) k::LerChaves(ini, nome, t, &n, &ctx);
  };
  auto& v = n.Servico.Valores;
  if (ini.SectionExists("IdentificacaoNFSe"))
    n.LogradouLocalPrestacaoServico = StrToLogradouroLocalPrestacaoServico(
        ini.ReadString("IdentificacaoNFSe", "LogradouLocalPrestacaoServico", "1"));
  if (nfse) secao("IdentificacaoNFSe", kIdNFSe);
  secao("IdentificacaoRps", kIdRps);
  if (ini.SectionExists("IdentificacaoRps")) {
    if (!ini.ReadString("IdentificacaoRps", "DataEmissao", "").empty())
      n.DataEmissao = IniDataHora(ini, "IdentificacaoRps", "DataEmissao");
    n.DataEmissaoRps = ini.ReadString("IdentificacaoRps", "DataEmissaoRps", "").empty()
                           ? n.DataEmissao
                           : IniDataHora(ini, "IdentificacaoRps", "DataEmissaoRps");
    if (nfse) n.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  }
  secao("Servico", kServico);
  if (n.Servico.Endereco.xMunicipio.empty() && texto::SomenteDigitos(n.Servico.Endereco.CodigoMunicipio) &&
      !n.Servico.Endereco.CodigoMunicipio.empty() && n.Servico.Endereco.CodigoMunicipio.size() < 10) {
    std::string uf;
    n.Servico.Endereco.xMunicipio = ObterNomeMunicipio(std::stoll(n.Servico.Endereco.CodigoMunicipio), uf);
  }
  if (nfse) n.Servico.xItemListaServico = ini.ReadString("Servico", "xItemListaServico", "");
  secao("Valores", kValores);
  if (nfse && ini.SectionExists("Valores")) {
    v.IssRetido = v.ValorIssRetido > 0 ? stRetencao : stNormal;
    if (v.ValorIssRetido > 0) v.ValorIss = 0;
  }
  secao("Tomador", kTomador);
  secao("Prestador", kPrestador);
  if (nfse) secao("Prestador", kPrestadorNFSe);
  std::string& b = n.Prestador.Endereco.Bairro;
  if (!texto::Utf8Valido(b)) b = texto::Win1252ParaUtf8(b);
  for (int i = 1; i < 100; ++i) {
    const std::string e = ini.ReadString("Email" + std::to_string(i), "emailCC", "FIM");
    if (e.empty() || e == "FIM") break;
    n.email.New().emailCC = e;
  }
  if (nfse && ini.SectionExists("ValoresNFSe")) {
    auto& vn = n.ValoresNfse;
    vn.ValorLiquidoNfse = IniDecimal(ini, "ValoresNFSe", "ValorLiquidoNfse");
    if (v.ValorIssRetido > 0) vn.ValorLiquidoNfse -= v.ValorIssRetido;
    vn.BaseCalculo = IniDecimal(ini, "ValoresNFSe", "BaseCalculo");
    vn.Aliquota = IniDecimal(ini, "ValoresNFSe", "Aliquota");
    vn.ValorIss = IniDecimal(ini, "ValoresNFSe", "ValorIss");
    v.ValorServicos = vn.ValorLiquidoNfse;
    v.BaseCalculo = vn.BaseCalculo;
    v.Aliquota = vn.Aliquota;
  }
  secao("tribFederal", kTribFederal);
  if (nfse) {
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    if (v.IssRetido == stNormal) v.ValorIssRetido = 0;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  } else {
    LerINIIBSCBSDPS(ini, n.IBSCBS);
  }
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceConam::Chamar(const std::string& proc, const std::string& corpo,
                                              const std::vector<std::string>& caminho, const std::string& m) {
  MsgOrig = m.empty() ? corpo : m;
  return Executar("NFeaction/AWS_NFE." + proc, "<nfe:ws_nfe." + proc + ">" + corpo + "</nfe:ws_nfe." + proc + ">",
                  caminho, {"xmlns:nfe=\"NFe\""});
}

std::string TFiscNFSeXWebserviceConam::ConsultarLinkNFSe(const std::string&, const std::string& m) {
  return Chamar("IMPRESSAOLINKNFSE", "<Xml_entrada>" + dfe::EscaparTagsXml(m) + "</Xml_entrada>",
                {"Xml_saida", "SDT_IMPRESSAO_OUT"}, m);
}

std::string TFiscNFSeXWebserviceConam::TratarXmlRetornado(const std::string& aXML) {
  std::string s = TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  s = provedores::DecodificarEntidades(texto::Utf8Valido(s) ? s : texto::Win1252ParaUtf8(s));
  if (const size_t a = s.find("<?xml"); a != std::string::npos)
    if (const size_t b = s.find("?>", a); b != std::string::npos) s.erase(a, b + 2 - a);
  s = dfe::RemoverPrefixosPadrao(dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(s)));
  return texto::Substituir(s, "&", "&amp;");
}

// ---- provider ------------------------------------------------------------------

namespace {
const char* const kSituacoes[][2] = {{"1", "Aguardando Processamento"},
                                     {"2", "Em Processamento"},
                                     {"3", "Lote Processado com Erro"},
                                     {"4", "Lote Processado com Aviso"},
                                     {"5", "Lote Processado com Sucesso"}};
// An amount as the vendor reads it: two places after a ",".
std::string Valor(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.2f", v);
  return texto::Substituir(b, ".", ",");
}
std::string Esc(const std::string& s) { return texto::EscaparXml(s); }
}  // namespace

std::string TFiscNFSeProviderConam::DescricaoSituacao(const std::string& codigo) {
  for (const auto& s : kSituacoes)
    if (codigo == s[0]) return s[1];
  return {};
}
TSituacaoLoteRps TFiscNFSeProviderConam::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  ok = true;
  if (s == "1") return sLoteNaoProcessado;
  if (s == "3") return sLoteProcessadoErro;
  if (s == "5") return sLoteProcessadoSucesso;
  ok = false;
  return sLoteNaoProcessado;
}
std::string TFiscNFSeProviderConam::SituacaoLoteRpsToDescr(TSituacaoLoteRps v) {
  switch (v) {
    case sLoteNaoProcessado: return kSituacoes[0][1];
    case sLoteProcessadoErro: return kSituacoes[2][1];
    case sLoteProcessadoSucesso: return kSituacoes[4][1];
    default: return {};
  }
}

void TFiscNFSeProviderConam::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.QuebradeLinha = "\\\\";
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarLinkNfse =
      s.CancelarNfse = true;
  SetXmlNameSpace("");
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderConam::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_Conam>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderConam::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_Conam>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderConam::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceConam>(m, "text/xml");
}

bool TFiscNFSeProviderConam::Login(TNFSeWebserviceResponse& r, std::string& login, const std::string& extra) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (e.WSUser.empty()) return r.AdicionarErro("X119", "Emitente.WSUser não informado."), false;
  if (e.WSSenha.empty()) return r.AdicionarErro("X120", "Emitente.WSSenha não informada."), false;
  login = "<Login><CodigoUsuario>" + Esc(e.WSUser) + "</CodigoUsuario><CodigoContribuinte>" + Esc(e.WSSenha) +
          "</CodigoContribuinte>" + extra + "</Login>";
  return true;
}

void TFiscNFSeProviderConam::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  const int n = notas.Count();
  if (n < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " RPS)" +
                                " excedido. Quantidade atual: " + std::to_string(n));
  // The layout has room for two copies of the e-mail (Email2, Email3): a note
  // with more is refused, named, rather than losing addresses.
  for (int i = 0; i < n; ++i)
    if (const int q = notas.Items(i).NFSe().email.Count(); q > 2)
      r.AdicionarErro("X003", "RPS " + notas.Items(i).NFSe().IdentificacaoRps.Numero +
                                  ": e-mails de cópia (máximo de 2) excedido. Quantidade atual: " + std::to_string(q));
  if (r.Erros().Count() > 0) return;
  std::string lista;
  TDateTime ini{}, fim{};
  int qtd30 = 0, qtd40 = 0, qtd50 = 0;
  double servicos = 0, iss = 0, ded = 0, retido = 0, tributos = 0;
  for (int i = 0; i < n; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    nota.GerarXML();
    std::string x = texto::TrocarQuebraDeLinha(SemDeclaracao(nota.XmlRps), "");
    nota.XmlRps = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
    if (FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) nota.GravarXML({}, {}, txmlRPS);
    const size_t a = x.find("<Reg20Item>"), b = x.rfind("</Reg20Item>");
    const std::string corpo = a != std::string::npos && b != std::string::npos && b > a ? x.substr(a + 11, b - a - 11) : x;
    lista += "<Reg20Item>" + corpo + "</Reg20Item>";
    for (size_t p = 0; (p = corpo.find("<Reg40Item>", p)) != std::string::npos; ++p) ++qtd40;
    for (size_t p = 0; (p = corpo.find("<Reg50Item>", p)) != std::string::npos; ++p) ++qtd50;
    const TNFSe& f = nota.NFSe();
    const TValores& v = f.Servico.Valores;
    if (i == 0 || f.DataEmissao < ini) ini = f.DataEmissao;
    if (i == 0 || f.DataEmissao > fim) fim = f.DataEmissao;
    for (double al : {v.AliquotaPis, v.AliquotaCofins, v.AliquotaCsll, v.AliquotaInss, v.AliquotaIr})
      if (al > 0) ++qtd30;
    servicos += v.ValorServicos;
    iss += v.ValorIss;
    ded += v.ValorDeducoes;
    retido += v.ValorIssRetido;
    tributos += v.ValorIr + v.ValorCofins + v.ValorPis + v.ValorInss + v.ValorCsll;
  }
  std::string login;
  if (!Login(r, login)) return;
  const TNFSe& p = notas.Items(0).NFSe();
  std::string regime;
  if (p.OptanteSimplesNacional == snSim) {
    regime = "<TipoTrib>4</TipoTrib><DtAdeSN>" + Data(p.DataOptanteSimplesNacional) + "</DtAdeSN><AlqIssSN_IP>" +
             Valor(p.Servico.Valores.Aliquota) + "</AlqIssSN_IP><RegApTribSN>" + RegimeApuracaoSNToStr(p.RegimeApuracaoSN) +
             "</RegApTribSN><TribTpSusp>" + tpSuspToStr(p.Servico.Valores.tribMun.tpSusp) + "</TribTpSusp><TribProcSusp>" +
             Esc(p.Servico.Valores.tribMun.nProcesso) + "</TribProcSusp>";
  } else {
    static constexpr const char* kTipo[] = {"1", "2", "2", "5", "2", "3", "3", ""};
    const char* t = kTipo[std::min<size_t>(p.Servico.ExigibilidadeISS, 7)];
    if (*t) regime = std::string("<TipoTrib>") + t + "</TipoTrib>";
  }
  r.ArquivoEnvio = "<Sdt_processarpsin>" + login + "<SDTRPS><Ano>" + texto::FormatarDataHora(ini, "yyyy") +
                   "</Ano><Mes>" + texto::FormatarDataHora(ini, "mm") + "</Mes><CPFCNPJ>" +
                   Esc(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ) + "</CPFCNPJ><DTIni>" + Data(ini) +
                   "</DTIni><DTFin>" + Data(fim) + "</DTFin>" + regime + "<Versao>4.00</Versao><Reg20>" +
                   texto::TrocarQuebraDeLinha(lista, "") + "</Reg20><Reg90><QtdRegNormal>" + std::to_string(n) +
                   "</QtdRegNormal><ValorNFS>" + Valor(servicos) + "</ValorNFS><ValorISS>" + Valor(iss) +
                   "</ValorISS><ValorDed>" + Valor(ded) + "</ValorDed><ValorIssRetTom>" + Valor(retido) +
                   "</ValorIssRetTom><QtdReg30>" + std::to_string(qtd30) + "</QtdReg30><ValorTributos>" +
                   Valor(tributos) + "</ValorTributos><QtdReg40>" + std::to_string(qtd40) + "</QtdReg40><QtdReg50>" +
                   std::to_string(qtd50) + "</QtdReg50></Reg90></SDTRPS></Sdt_processarpsin>";
}

void TFiscNFSeProviderConam::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                               const std::string& item, const std::string& lista) {
  if (!raiz) return;
  const TFiscXmlNode* l = Filho(raiz, lista);
  for (const TFiscXmlNode* m : (l ? l : raiz)->Childrens()) {
    if (m->NodeType() != dfe::ntElement || m->LocalName() != item) continue;
    const std::string id = Texto(m, "Id");
    if (id == "OK" || id == "EXITO") continue;
    if (id == "Arquivo Aceito") {
      auto& a = r.Alertas().New();
      a.Codigo = id;
      a.Descricao = Texto(m, "Description");
    } else {
      r.AdicionarErro(id, Texto(m, "Description"));
    }
  }
}

void TFiscNFSeProviderConam::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "Message", "Messages");
    r.Protocolo = Texto(raiz, "Protocolo");
  });
}

void TFiscNFSeProviderConam::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
  std::string login;
  if (!Login(r, login)) return;
  r.ArquivoEnvio = "<Sdt_consultaprotocoloin><Protocolo>" + Esc(r.Protocolo) + "</Protocolo>" + login +
                   "</Sdt_consultaprotocoloin>";
}
void TFiscNFSeProviderConam::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "Message", "Messages");
    r.Protocolo = Texto(raiz, "PrtCSerRps");
    r.Situacao = Texto(raiz, "PrtXSts");
    r.DescSituacao = DescricaoSituacao(r.Situacao);
  });
}

void TFiscNFSeProviderConam::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return (void)r.AdicionarErro("X101", "Número do Protocolo não informado.");
  std::string login;
  if (!Login(r, login)) return;
  r.ArquivoEnvio = "<Sdt_consultanotasprotocoloin><Protocolo>" + Esc(r.Protocolo) + "</Protocolo>" + login +
                   "</Sdt_consultanotasprotocoloin>";
}
void TFiscNFSeProviderConam::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "Message", "Messages");
    const TFiscXmlNode* notas = Filho(raiz, "XML_Notas");
    if (!notas) return;
    const TFiscXmlNode* reg20 = Filho(notas, "Reg20");
    if (!reg20) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    // A failed query never overwrites a note.
    if (r.Erros().Count() > 0) return;
    for (const TFiscXmlNode* i : reg20->Childrens()) {
      if (i->NodeType() != dfe::ntElement || i->LocalName() != "Reg20Item") continue;
      TNotaFiscal& nota =
          CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(Texto(i, "NumRps")), "<Reg20>" + i->OuterXml() + "</Reg20>");
      const TNFSe& f = nota.NFSe();
      auto& res = r.Resumos().New();
      res.NumeroNota = f.Numero;
      res.SerieNota = f.SeriePrestacao;
      res.NumeroRps = f.IdentificacaoRps.Numero;
      res.SerieRps = f.IdentificacaoRps.Serie;
      res.Data = f.DataEmissao;
      res.Link = f.Link;
      res.CodigoVerificacao = f.CodigoVerificacao;
      res.Situacao = StatusNFSeToStr(f.SituacaoNfse);
      SalvarXmlNfse(nota);
    }
  });
}

void TFiscNFSeProviderConam::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  const auto& i = r.InfConsultaLinkNFSe();
  if (texto::EhDataZero(i.Competencia)) return (void)r.AdicionarErro("X131", "Data de Competencia não informada.");
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.SerieNFSe.empty()) return (void)r.AdicionarErro("X112", "Série da NFSe não informada.");
  if (i.NumeroRps == 0) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  if (i.SerieRps.empty()) return (void)r.AdicionarErro("X103", "Série do Rps não informada.");
  std::string login;
  if (!Login(r, login, "<Versao>4.00</Versao>")) return;
  const auto d = dfe::DecodeDateTime(i.Competencia);
  r.ArquivoEnvio = "<SDT_IMPRESSAO_IN>" + login + "<Nota><Competencia_Mes>" + std::to_string(d.month) +
                   "</Competencia_Mes><Competencia_Ano>" + std::to_string(d.year) + "</Competencia_Ano><RPS_Serie>" +
                   Esc(i.SerieRps) + "</RPS_Serie><RPS_Numero>" + std::to_string(i.NumeroRps) +
                   "</RPS_Numero><Nota_Serie>" + Esc(i.SerieNFSe) + "</Nota_Serie><Nota_Numero>" + Esc(i.NumeroNFSe) +
                   "</Nota_Numero></Nota></SDT_IMPRESSAO_IN>";
}
void TFiscNFSeProviderConam::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    const std::string ok = Texto(raiz, "Sucesso");
    if (ok == "true" || ok == "True" || ok == "1") {
      const TFiscXmlNode* lista = Filho(raiz, "Lista_Notas");
      const TFiscXmlNode* nota = lista ? Filho(lista, "Nota") : nullptr;
      if (!nota) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      r.Link = Texto(nota, "LinkImpressao");
      return;
    }
    LerListaMensagens(raiz, r, "Message", "Messages");
    // A refusal without a message of its own is still a refusal.
    if (r.Erros().Count() == 0) r.AdicionarErro("X999", "Erro de Conexão: o link da NFS-e não foi retornado.");
  });
}

void TFiscNFSeProviderConam::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.SerieNFSe.empty()) return (void)r.AdicionarErro("X112", "Série da NFSe não informada.");
  if (i.NumeroRps == 0) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  if (i.SerieRps.empty()) return (void)r.AdicionarErro("X103", "Série do Rps não informada.");
  if (i.ValorNFSe == 0) return (void)r.AdicionarErro("X113", "Valor da NFSe não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  std::string login;
  if (!Login(r, login)) return;
  // "#.00": no leading zero below one, a "." before the cents.
  char b[40];
  std::snprintf(b, sizeof b, "%.2f", i.ValorNFSe);
  std::string valor = b;
  if (valor.rfind("0.", 0) == 0) valor.erase(0, 1);
  else if (valor.rfind("-0.", 0) == 0) valor.erase(1, 1);
  r.ArquivoEnvio = "<Sdt_cancelanfe>" + login + "<Nota><SerieNota>" + Esc(i.SerieNFSe) + "</SerieNota><NumeroNota>" +
                   Esc(i.NumeroNFSe) + "</NumeroNota><SerieRPS>" + Esc(i.SerieRps) + "</SerieRPS><NumeroRps>" +
                   std::to_string(i.NumeroRps) + "</NumeroRps><ValorNota>" + valor +
                   "</ValorNota><MotivoCancelamento>" + Esc(i.MotCancelamento) +
                   "</MotivoCancelamento><PodeCancelarGuia>S</PodeCancelarGuia><ReaproveitaNumRPS>N"
                   "</ReaproveitaNumRPS></Nota></Sdt_cancelanfe>";
}
void TFiscNFSeProviderConam::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "Message", "Messages");
    r.Protocolo = Texto(raiz, "PrtCSerRps");
  });
}

}  // namespace quinvo::nfse
