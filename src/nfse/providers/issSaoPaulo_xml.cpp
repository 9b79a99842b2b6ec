// São Paulo's RPS writer and its RPS / NFS-e reader.
#include <array>
#include <cmath>

#include "dfe/states/date_time.h"
#include "platform/base/datetime.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/date_time_text.h"
#include "nfse/model/code_tables.h"
#include "nfse/providers/issSaoPaulo.h"
#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
namespace grupo = dfe::grupo;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using dfe::tcStr;
using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe4;

namespace {

bool NoMunicipio(TTipoTributacaoRPS t) {
  return t == ttTribnoMun || t == ttTribnoMunIsento || t == ttTribnoMunImune || t == ttTribnoMunSuspensa;
}

}  // namespace

// ---- writer ------------------------------------------------------------------

void TNFSeW_ISSSaoPaulo::Configuracao() {
  NrOcorrCST = NrOcorrcCredPres = NrOcorrCSTReg = -1;
  GerargDif = false;
  GerarImovel = false;
}

TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarXMLDestinatario(const TDadosdaPessoa& d) {
  auto e = CreateElement("dest");
  if (!d.CNPJCPF.empty())
    e->AppendChild(AddNodeCNPJCPF("#1", "#1", d.CNPJCPF));
  else if (!d.NIF.empty())
    Campo(e.get(), tcStr, "NIF", 1, 40, 1, d.NIF);
  else
    Campo(e.get(), tcStr, "NaoNIF", 1, 1, 1, NaoNIFToStr(d.cNaoNIF));
  Campo(e.get(), tcStr, "xNome", 1, 300, 1, d.xNome);
  e->AppendChild(GerarXMLEnd(d.ender));
  Campo(e.get(), tcStr, "fone", 6, 20, 0, d.fone);
  Campo(e.get(), tcStr, "email", 1, 80, 0, d.email);
  return e;
}

TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarXMLIBSCBS(const TIBSCBSDPS& ib) {
  auto g = TNFSeWClass::GerarXMLIBSCBS(ib);
  g->AppendChild(GerarXMLImovel(ib.imovel));
  const int pais = NFSe.Servico.Valores.tribMun.cPaisResult;
  if (pais > 0) Campo(g.get(), tcStr, "cPaisResult", 2, 2, 0, CodigoPaisToSiglaISO(pais));
  if (ib.gPgtoVinc.pgto.Count() > 0) g->AppendChild(GerarXMLgPgtoVinc(ib.gPgtoVinc));
  return g;
}

TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarXMLImovel(const TDadosimovel& i) {
  const std::string& obra = NFSe.ConstrucaoCivil.CodigoObra;
  if (i.cCIB.empty() && obra.empty() && i.ender.CEP.empty() && i.ender.endExt.cEndPost.empty()) return nullptr;
  auto e = CreateElement("imovelobra");
  Campo(e.get(), tcStr, "inscImobFisc", 1, 30, 0, i.inscImobFisc);
  if (!i.cCIB.empty())
    Campo(e.get(), tcStr, "cCIB", 1, 8, 1, i.cCIB);
  else if (!obra.empty())
    Campo(e.get(), tcStr, "cObra", 1, 30, 1, obra);
  else
    e->AppendChild(GerarXMLEnderecoNacional(i.ender));
  return e;
}

std::vector<TFiscXmlNodePtr> TNFSeW_ISSSaoPaulo::GerarXMLDocumentos() {
  // The shared group, its type code ("01", "99") as the integer São Paulo takes.
  auto docs = TNFSeWClass::GerarXMLDocumentos();
  for (auto& d : docs)
    if (TFiscXmlNode* t = d->Childrens().FindAnyNs("tpReeRepRes")) {
      const std::string codigo = t->Content();
      const size_t z = codigo.find_first_not_of('0');
      if (z != std::string::npos) t->SetText(codigo.substr(z));
    }
  return docs;
}

TFiscXmlNodePtr TNFSeW_ISSSaoPaulo::GerarXMLgIBSCBS(const TgIBSCBS& gi) {
  auto e = CreateElement("gIBSCBS");
  Campo(e.get(), tcStr, "cClassTrib", 6, 6, 1, gi.cClassTrib);
  const auto& reg = gi.gTribRegular;
  if (reg.CSTReg != dfe::cstNenhum && !reg.cClassTribReg.empty() && GerarTribRegular)
    e->AppendChild(GerarXMLgTribRegular(reg));
  return e;
}

namespace {

// What the RPS rows read: the note, the provider, the layout version and
// the description with the component's line-break mark turned into "|".
struct TRpsSP {
  const TNFSe& n;
  IFiscNFSeXProvider& p;
  bool v2;
  std::string discriminacao;
};

constexpr TCodigo<TTipoRPS> kTiposRpsSP[] = {{trRPS, "RPS"}, {trNFConjugada, "RPS-M"}, {trCupom, "RPS-C"}};
constexpr TCodigo<TnfseSituacaoTributaria> kRetidoSP[] = {{stNormal, "false"}, {stRetencao, "true"}};

constexpr grupo::TCampo kChaveRpsSP[] = {
    Linha(tcStr, "InscricaoPrestador", 1, 11, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
    Linha(tcStr, "SerieRPS", 1, 5, 1, QUINVO_LINHA_DE(TRpsSP, x.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "NumeroRPS", 1, 12, 1, QUINVO_LINHA_DE(TRpsSP, x.n.IdentificacaoRps.Numero)),
};
constexpr grupo::TCampo kValorServicosV1SP[] = {
    Linha(tcDe2, "ValorServicos", 1, 15, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorServicos)),
};
// The federal retentions: optional in version 1, required in version 2.
constexpr std::array<grupo::TCampo, 5> RetencoesSP(int ocorrencias) {
  return {{
      Linha(tcDe2, "ValorPIS", 1, 15, ocorrencias, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorPis)),
      Linha(tcDe2, "ValorCOFINS", 1, 15, ocorrencias, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorCofins)),
      Linha(tcDe2, "ValorINSS", 1, 15, ocorrencias, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorInss)),
      Linha(tcDe2, "ValorIR", 1, 15, ocorrencias, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorIr)),
      Linha(tcDe2, "ValorCSLL", 1, 15, ocorrencias, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorCsll)),
  }};
}
constexpr auto kRetencoesV1SP = RetencoesSP(0);
constexpr auto kRetencoesV2SP = RetencoesSP(1);
// Up to the taker's document.
constexpr grupo::TCampo kRpsInicioSP[] = {
    Linha(tcStr, "Assinatura", 1, 2000, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Assinatura)),
    GrupoLinhas<kChaveRpsSP>("ChaveRPS"),
    Linha(tcStr, "TipoRPS", 1, 5, 1, QUINVO_LINHA_DE(TRpsSP, CodigoDe(kTiposRpsSP, x.n.IdentificacaoRps.Tipo))),
    Linha(tcDat, "DataEmissao", 1, 10, 1, QUINVO_LINHA_DE(TRpsSP, x.n.DataEmissao)),
    Linha(tcStr, "StatusRPS", 1, 1, 1, QUINVO_LINHA_DE(TRpsSP, x.n.StatusRps == srNormal ? "N" : "C")),
    Linha(tcStr, "TributacaoRPS", 1, 1, 1, QUINVO_LINHA_DE(TRpsSP, x.p.TipoTributacaoRPSToStr(x.n.TipoTributacaoRPS))),
    GrupoLinhas<kValorServicosV1SP>("", QUINVO_LINHA_DE(TRpsSP, !x.v2)),
    Linha(tcDe2, "ValorDeducoes", 1, 15, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorDeducoes)),
    GrupoLinhas<kRetencoesV1SP>("", QUINVO_LINHA_DE(TRpsSP, !x.v2)),
    GrupoLinhas<kRetencoesV2SP>("", QUINVO_LINHA_DE(TRpsSP, x.v2)),
    Linha(tcStr, "CodigoServico", 1, 5, 1, QUINVO_LINHA_DE(TRpsSP, texto::SomenteNumeros(x.n.Servico.ItemListaServico))),
    Linha(tcStr, "AliquotaServicos", 1, 6, 1, QUINVO_LINHA_DE(TRpsSP, saopaulo::Aliquota(x.n.Servico.Valores.Aliquota))),
    Linha(tcStr, "ISSRetido", 1, 5, 1, QUINVO_LINHA_DE(TRpsSP, CodigoDe(kRetidoSP, x.n.Servico.Valores.IssRetido))),
};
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
// After the taker's document, up to the intermediary's.
constexpr grupo::TCampo kRpsTomadorSP[] = {
    Linha(tcStr, "InscricaoMunicipalTomador", 1, 8, 0,
          QUINVO_LINHA_DE(TRpsSP, texto::SomenteNumeros(x.n.Tomador.IdentificacaoTomador.InscricaoMunicipal))),
    Linha(tcStr, "InscricaoEstadualTomador", 1, 19, 0,
          QUINVO_LINHA_DE(TRpsSP, texto::SomenteNumeros(x.n.Tomador.IdentificacaoTomador.InscricaoEstadual))),
    Linha(tcStr, "RazaoSocialTomador", 1, 75, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Tomador.RazaoSocial)),
    GrupoLinhas<kEnderecoTomadorSP>("EnderecoTomador"),
    Linha(tcStr, "EmailTomador", 1, 75, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Tomador.Contato.Email)),
};
// After the intermediary's document (written with it).
constexpr grupo::TCampo kIntermediarioSP[] = {
    Linha(tcStr, "InscricaoMunicipalIntermediario", 1, 8, 0,
          QUINVO_LINHA_DE(TRpsSP, texto::SomenteNumeros(x.n.Intermediario.Identificacao.InscricaoMunicipal))),
    Linha(tcStr, "ISSRetidoIntermediario", 1, 5, 0, QUINVO_LINHA_DE(TRpsSP, CodigoDe(kRetidoSP, x.n.Intermediario.IssRetido))),
    Linha(tcStr, "EmailIntermediario", 1, 75, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Intermediario.Contato.Email)),
};
// The amount charged in version 2: the final, else the initial, else the services'.
constexpr grupo::TCampo kValorFinalV2SP[] = {
    Linha(tcDe2, "ValorFinalCobrado", 1, 15, 1,
          QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorFinalCobrado != 0   ? x.n.Servico.Valores.ValorFinalCobrado
                    : x.n.Servico.Valores.ValorInicialCobrado > 0 ? x.n.Servico.Valores.ValorInicialCobrado
                    : x.n.Servico.Valores.ValorServicos > 0       ? x.n.Servico.Valores.ValorServicos
                                                                  : 0.0)),
};
constexpr grupo::TCampo kIpiV2SP[] = {
    Linha(tcDe2, "ValorIPI", 1, 15, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.Valores.ValorIPI)),
    Linha(tcStr, "ExigibilidadeSuspensa", 1, 1, 1,
          QUINVO_LINHA_DE(TRpsSP, x.n.Servico.ExigibilidadeISS == exiSuspensaProcessoAdministrativo ? "1" : "0")),
};
constexpr grupo::TCampo kNbsV2SP[] = {
    Linha(tcStr, "NBS", 1, 15, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.CodigoNBS)),
};
constexpr grupo::TCampo kLocalV2SP[] = {
    Linha(tcStr, "cLocPrestacao", 7, 7, 1, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.CodigoMunicipio)),
};
constexpr grupo::TCampo kPaisV2SP[] = {
    Linha(tcStr, "cPaisPrestacao", 2, 2, 1, QUINVO_LINHA_DE(TRpsSP, CodigoPaisToSiglaISO(x.n.Servico.CodigoPais))),
};
// From the description on; MunicipioPrestacao only for a service taxed
// outside the municipality.
constexpr grupo::TCampo kRpsFimSP[] = {
    Linha(tcStr, "Discriminacao", 1, 2000, 1, QUINVO_LINHA_DE(TRpsSP, x.discriminacao)),
    Linha(tcDe2, "ValorCargaTributaria", 1, 15, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.ValorCargaTributaria)),
    Linha(tcDe4, "PercentualCargaTributaria", 1, 5, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.PercentualCargaTributaria)),
    Linha(tcStr, "FonteCargaTributaria", 1, 10, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.FonteCargaTributaria)),
    Linha(tcStr, "CodigoCEI", 1, 12, 0, QUINVO_LINHA_DE(TRpsSP, x.n.ConstrucaoCivil.nCei)),
    Linha(tcStr, "MatriculaObra", 1, 12, 0, QUINVO_LINHA_DE(TRpsSP, x.n.ConstrucaoCivil.nMatri)),
    Linha(tcStr, "MunicipioPrestacao", 1, 7, 0,
          QUINVO_LINHA_DE(TRpsSP, NoMunicipio(x.n.TipoTributacaoRPS) ? std::string() : x.n.Servico.CodigoMunicipio)),
    Linha(tcStr, "NumeroEncapsulamento", 1, 12, 0, QUINVO_LINHA_DE(TRpsSP, x.n.ConstrucaoCivil.nNumeroEncapsulamento)),
    Linha(tcDe2, "ValorTotalRecebido", 1, 15, 0, QUINVO_LINHA_DE(TRpsSP, x.n.Servico.ValorTotalRecebido)),
    Linha(tcStr, "RetencaoPisCofins", 1, 1, 0, QUINVO_LINHA_DE(TRpsSP, tpRetPisCofinsToStr(x.n.Servico.Valores.tribFed.tpRetPisCofins))),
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

void TNFSeW_ISSSaoPaulo::Documento(TFiscXmlNode* r, const char* tag, const std::string& doc, const std::string& nif) {
  auto e = CreateElement(tag);
  if (!doc.empty())
    e->AppendChild(AddNodeCNPJCPF("#1", "#1", doc));
  else
    Campo(e.get(), tcStr, "NIF", 1, 40, 1, nif);
  r->AppendChild(std::move(e));
}

bool TNFSeW_ISSSaoPaulo::GerarXml() {
  Configuracao();
  Opcoes().SuprimirDecimais = true;
  Opcoes().DecimalChar = '.';
  ListaDeAlertas().Clear();
  const TNFSe& n = NFSe;
  const bool v2 = VersaoNFSe == ve200;
  NFSe.InfID.ID = n.IdentificacaoRps.Numero;
  auto raiz = CreateElement("RPS");
  const std::string ns = FpAOwner.ConfigMsgDados().LoteRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns);
  const std::string& quebra = Opcoes().QuebraLinha;
  const TRpsSP x{n, FpAOwner, v2,
                 quebra.empty() ? n.Servico.Discriminacao : texto::Substituir(n.Servico.Discriminacao, quebra, "|")};
  EscreverGrupos(*this, raiz.get(), kRpsInicioSP, &x);
  const auto& idt = n.Tomador.IdentificacaoTomador;
  const std::string doc = texto::LetrasENumerosMaiusculas(idt.CpfCnpj);
  if (!doc.empty() || (v2 && !idt.Nif.empty())) Documento(raiz.get(), "CPFCNPJTomador", doc, idt.Nif);
  EscreverGrupos(*this, raiz.get(), kRpsTomadorSP, &x);
  const std::string docInter = texto::LetrasENumerosMaiusculas(n.Intermediario.Identificacao.CpfCnpj);
  if (!docInter.empty()) {
    Documento(raiz.get(), "CPFCNPJIntermediario", docInter, {});
    EscreverGrupos(*this, raiz.get(), kIntermediarioSP, &x);
  }
  EscreverGrupos(*this, raiz.get(), kRpsFimSP, &x);
  const TIBSCBSDPS& ib = n.IBSCBS;
  const auto& gi = ib.valores.trib.gIBSCBS;
  if (!ib.dest.xNome.empty() || !ib.imovel.cCIB.empty() || !ib.imovel.ender.CEP.empty() ||
      !ib.imovel.ender.endExt.cEndPost.empty() || gi.CST != dfe::cstNenhum || !gi.cClassTrib.empty())
    raiz->AppendChild(GerarXMLIBSCBS(ib));
  Document().Clear();
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {

std::string Quebras(const std::string& s, const std::string& marca) {
  return marca.empty() ? s : texto::Substituir(s, marca, "\r\n");
}

int Inteiro(const std::string& s) {
  const std::string d = texto::SomenteNumeros(s);
  return d.empty() || d.size() > 9 ? 0 : std::stoi(d);
}

}  // namespace

void TNFSeR_ISSSaoPaulo::LerXMLDestinatario(const TFiscXmlNode* n, TDadosdaPessoa& d) {
  if (!n) return;
  TNFSeRClass::LerXMLDestinatario(n, d);
  bool ok = false;
  d.cNaoNIF = StrToNaoNIF(ok, Texto(n, "NaoNIF"));
}

void TNFSeR_ISSSaoPaulo::LerXMLIBSCBS(const TFiscXmlNode* n, TIBSCBSDPS& ib) {
  if (!n) return;
  TNFSeRClass::LerXMLIBSCBS(n, ib);
  LerXMLImovel(Filho(n, "imovelobra"), ib.imovel);
  NFSe.Servico.Valores.tribMun.cPaisResult = SiglaISOToCodigoPais(Texto(n, "cPaisResult"));
  LerXMLgPgtoVinc(Filho(n, "gPgtoVinc"), ib.gPgtoVinc);
}

void TNFSeR_ISSSaoPaulo::LerXMLImovel(const TFiscXmlNode* n, TDadosimovel& i) {
  if (!n) return;
  i.inscImobFisc = Texto(n, "inscImobFisc");
  i.cCIB = Texto(n, "cCIB");
  NFSe.ConstrucaoCivil.CodigoObra = Texto(n, "cObra");
  LerXMLEnderecoImovel(Filho(n, "end"), i.ender);
}

void TNFSeR_ISSSaoPaulo::LerXMLgReeRepRes(const TFiscXmlNode* n, TgReeRepRes& g) {
  // The integer São Paulo writes (1, 99) in its two-digit code form first.
  if (n)
    for (TFiscXmlNode* d : n->Childrens())
      if (d->NodeType() == dfe::ntElement && d->LocalName() == "documentos")
        if (TFiscXmlNode* t = d->Childrens().FindAnyNs("tpReeRepRes")) {
          const std::string codigo = texto::TrimFisc(t->Content());
          if (codigo.size() == 1) t->SetText("0" + codigo);
        }
  TNFSeRClass::LerXMLgReeRepRes(n, g);
}

void TNFSeR_ISSSaoPaulo::LerXMLgIBSCBS(const TFiscXmlNode* n, TgIBSCBS& gi) {
  if (!n) return;
  gi.cClassTrib = Texto(n, "cClassTrib");
  LerXMLgTribRegular(Filho(n, "gTribRegular"), gi.gTribRegular);
}

void TNFSeR_ISSSaoPaulo::LerChaveRPS(const TFiscXmlNode* n) {
  if (!n) return;
  NFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(n, "InscricaoPrestador");
  NFSe.IdentificacaoRps.Numero = Texto(n, "NumeroRPS");
  NFSe.IdentificacaoRps.Serie = Texto(n, "SerieRPS");
  NFSe.IdentificacaoRps.Tipo = trRPS;
  if (NFSe.InfID.ID.empty())
    NFSe.InfID.ID = texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
}

void TNFSeR_ISSSaoPaulo::LerEndereco(const TFiscXmlNode* n, TEndereco& e) {
  if (!n) return;
  e.TipoLogradouro = Texto(n, "TipoLogradouro");
  e.Endereco = Texto(n, "Logradouro");
  e.Numero = Texto(n, "NumeroEndereco");
  e.Complemento = Texto(n, "ComplementoEndereco");
  e.Bairro = Texto(n, "Bairro");
  e.CodigoMunicipio = Texto(n, "Cidade");
  e.UF = Texto(n, "UF");
  e.CEP = Texto(n, "CEP");
  std::string uf;
  e.xMunicipio = ObterNomeMunicipio(Inteiro(e.CodigoMunicipio), uf);
  if (e.UF.empty()) e.UF = uf;
}

namespace {

std::string Documento(const TFiscXmlNode* n) {
  const std::string c = Texto(n, "CNPJ");
  return c.empty() ? Texto(n, "CPF") : c;
}

void Calculados(TValores& v) {
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes + v.ValorIssRetido +
                                          v.DescontoCondicionado + v.DescontoIncondicionado);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void ValoresComuns(const TFiscXmlNode* n, TValores& v) {
  v.ValorServicos = Decimal(n, "ValorServicos");
  v.ValorDeducoes = Decimal(n, "ValorDeducoes");
  v.ValorPis = Decimal(n, "ValorPIS");
  v.ValorCofins = Decimal(n, "ValorCOFINS");
  v.ValorInss = Decimal(n, "ValorINSS");
  v.ValorIr = Decimal(n, "ValorIR");
  v.ValorCsll = Decimal(n, "ValorCSLL");
}

}  // namespace

void TNFSeR_ISSSaoPaulo::LerXmlNfse(const TFiscXmlNode* n) {
  TNFSe& d = NFSe;
  d.dhRecebimento = NowLocal();
  d.SituacaoNfse = snNormal;
  d.NumeroLote = Texto(n, "NumeroLote");
  d.DataEmissao = DataHora(n, "DataEmissaoNFe");
  d.Competencia = d.DataEmissao;
  d.DataEmissaoRps = DataHora(n, "DataEmissaoRPS");
  if (Texto(n, "StatusNFe") == "C") {
    d.SituacaoNfse = snCancelado;
    d.NfseCancelamento.DataHora = DataHora(n, "DataCancelamento");
  }
  bool ok = false;
  d.TipoTributacaoRPS = FpAOwner.StrToTipoTributacaoRPS(ok, texto::MaiusculasAscii(Texto(n, "TributacaoNFe")));
  if (!ok) d.TipoTributacaoRPS = ttTribnoMun;
  d.OptanteSimplesNacional = Texto(n, "OpcaoSimples") == "0" ? snNao : snSim;
  auto& s = d.Servico;
  s.ItemListaServico = NormatizarItemListaServico(Texto(n, "CodigoServico"));
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  s.ItemListaServico = "0" + s.ItemListaServico;
  s.Discriminacao = Quebras(Texto(n, "Discriminacao"), FpQuebradeLinha);
  auto& v = s.Valores;
  v.IssRetido = Texto(n, "ISSRetido") == "false" ? stNormal : stRetencao;
  ValoresComuns(n, v);
  v.Aliquota = Decimal(n, "AliquotaServicos") * 100;
  v.ValorIss = Decimal(n, "ValorISS");
  d.Prestador.RazaoSocial = Texto(n, "RazaoSocialPrestador");
  d.Prestador.Contato.Email = Texto(n, "EmailPrestador");
  d.Tomador.RazaoSocial = Texto(n, "RazaoSocialTomador");
  d.Tomador.IdentificacaoTomador.InscricaoMunicipal = Texto(n, "InscricaoMunicipalTomador");
  d.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(n, "InscricaoEstadualTomador");
  d.Tomador.Contato.Email = Texto(n, "EmailTomador");
  Calculados(v);
  d.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
  d.ValoresNfse.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
  v.BaseCalculo = d.ValoresNfse.BaseCalculo;
  d.ValoresNfse.Aliquota = v.Aliquota;
  d.ValoresNfse.ValorIss = v.ValorIss;
  if (const TFiscXmlNode* k = Filho(n, "ChaveNFe")) {
    d.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(k, "InscricaoPrestador");
    d.Numero = Texto(k, "NumeroNFe");
    d.CodigoVerificacao = Texto(k, "CodigoVerificacao");
    d.ChaveAcesso = Texto(k, "ChaveNotaNacional");
  }
  LerChaveRPS(Filho(n, "ChaveRPS"));
  if (const TFiscXmlNode* p = Filho(n, "CPFCNPJPrestador")) d.Prestador.IdentificacaoPrestador.CpfCnpj = Documento(p);
  LerEndereco(Filho(n, "EnderecoPrestador"), d.Prestador.Endereco);
  if (const TFiscXmlNode* t = Filho(n, "CPFCNPJTomador")) {
    d.Tomador.IdentificacaoTomador.CpfCnpj = Documento(t);
    d.Tomador.IdentificacaoTomador.Nif = Texto(t, "NIF");
    d.Tomador.IdentificacaoTomador.cNaoNIF = StrToNaoNIF(ok, Texto(t, "NaoNIF"));
  }
  LerEndereco(Filho(n, "EnderecoTomador"), d.Tomador.Endereco);
  s.MunicipioIncidencia = Inteiro(NoMunicipio(d.TipoTributacaoRPS) ? d.Prestador.Endereco.CodigoMunicipio
                                                                   : d.Tomador.Endereco.CodigoMunicipio);
  s.CodigoMunicipio = Texto(n, "MunicipioPrestacao");
  s.xMunicipioIncidencia.clear();
  std::string uf;
  if (s.MunicipioIncidencia > 0) s.xMunicipioIncidencia = ObterNomeMunicipio(s.MunicipioIncidencia, uf);
  if (s.CodigoMunicipio.empty()) s.CodigoMunicipio = d.Prestador.Endereco.CodigoMunicipio;
  s.MunicipioPrestacaoServico.clear();
  if (const int c = Inteiro(s.CodigoMunicipio); c > 0) {
    uf.clear();
    const std::string nome = ObterNomeMunicipio(c, uf);
    s.MunicipioPrestacaoServico = nome.empty() || uf.empty() ? nome : nome + "/" + uf;
  }
  d.ConstrucaoCivil.nNumeroEncapsulamento = Texto(n, "NumeroEncapsulamento");
  s.ValorTotalRecebido = Decimal(n, "ValorTotalRecebido");
  v.tribFed.tpRetPisCofins = StrTotpRetPisCofins(ok, Texto(n, "RetencaoPisCofins"));
  s.CodigoNBS = Texto(n, "NBS");
  LerXMLIBSCBS(Filho(n, "IBSCBS"), d.IBSCBS);
  LerRetornoComplementarIBSCBS(Filho(n, "RetornoComplementarIBSCBS"));
  LerCampoLink();
}

void TNFSeR_ISSSaoPaulo::LerRetornoComplementarIBSCBS(const TFiscXmlNode* n) {
  if (!n) return;
  auto& ib = NFSe.infNFSe.IBSCBS;
  auto& val = ib.valores;
  auto& tot = ib.totCIBS;
  const std::pair<const char*, double*> kCampos[] = {
      {"ValorBCIBSCBS", &val.vBC},
      {"ValorAliqEstadualIBS", &val.uf.pIBSUF},
      {"ValorPercRedEstadualIBS", &val.uf.pRedAliqUF},
      {"ValorAliqEfetivaEstadualIBS", &val.uf.pAliqEfetUF},
      {"ValorAliqMunicipalIBS", &val.mun.pIBSMun},
      {"ValorPercRedMunicipalIBS", &val.mun.pRedAliqMun},
      {"ValorAliqEfetivaMunicipalIBS", &val.mun.pAliqEfetMun},
      {"ValorAliqCBS", &val.fed.pCBS},
      {"ValorPercRedCBS", &val.fed.pRedAliqCBS},
      {"ValorAliqEfetivaCBS", &val.fed.pAliqEfetCBS},
      {"ValorEstadualIBS", &tot.gIBS.gIBSUFTot.vIBSUF},
      {"ValorMunicipalIBS", &tot.gIBS.gIBSMunTot.vIBSMun},
      {"ValorIBS", &tot.gIBS.vIBSTot},
      {"ValorCBS", &tot.gCBS.vCBS},
      {"ValorAliqEstadualIBSCompraGov", &tot.gTribCompraGov.pIBSUF},
      {"ValorAliqMunicipalIBSCompraGov", &tot.gTribCompraGov.pIBSMun},
      {"ValorAliqCBSCompraGov", &tot.gTribCompraGov.pCBS},
      {"ValorAliqEstadualRegularIBS", &tot.gTribRegular.pAliqEfeRegIBSUF},
      {"ValorEstadualRegularIBS", &tot.gTribRegular.vTribRegIBSUF},
      {"ValorAliqMunicipalRegularIBS", &tot.gTribRegular.pAliqEfeRegIBSMun},
      {"ValorMunicipalRegularIBS", &tot.gTribRegular.vTribRegIBSMun},
      {"ValorAliqRegularCBS", &tot.gTribRegular.pAliqEfeRegCBS},
      {"ValorRegularCBS", &tot.gTribRegular.vTribRegCBS},
  };
  for (auto [tag, campo] : kCampos) *campo = Decimal(n, tag);
}

void TNFSeR_ISSSaoPaulo::LerXmlRps(const TFiscXmlNode* n) {
  TNFSe& d = NFSe;
  d.Assinatura = Texto(n, "Assinatura");
  d.DataEmissao = DataHora(n, "DataEmissao");
  d.StatusRps = Texto(n, "StatusRPS") == "N" ? srNormal : srCancelado;
  bool ok = false;
  d.TipoTributacaoRPS = FpAOwner.StrToTipoTributacaoRPS(ok, texto::MaiusculasAscii(Texto(n, "TributacaoRPS")));
  if (!ok) d.TipoTributacaoRPS = ttTribnoMun;
  LerChaveRPS(Filho(n, "ChaveRPS"));
  auto& s = d.Servico;
  s.ItemListaServico = Texto(n, "CodigoServico");
  s.Discriminacao = Quebras(Texto(n, "Discriminacao"), FpQuebradeLinha);
  s.ValorCargaTributaria = Decimal(n, "ValorCargaTributaria");
  s.PercentualCargaTributaria = Decimal(n, "PercentualCargaTributaria");
  s.FonteCargaTributaria = Texto(n, "FonteCargaTributaria");
  s.MunicipioIncidencia = Inteiro(Texto(n, "MunicipioPrestacao"));
  s.ValorTotalRecebido = Decimal(n, "ValorTotalRecebido");
  auto& v = s.Valores;
  ValoresComuns(n, v);
  v.Aliquota = Decimal(n, "AliquotaServicos");
  v.IssRetido = Texto(n, "ISSRetido") == "true" ? stRetencao : stNormal;
  if (const TFiscXmlNode* t = Filho(n, "CPFCNPJTomador")) {
    d.Tomador.IdentificacaoTomador.CpfCnpj = Documento(t);
    d.Tomador.IdentificacaoTomador.Nif = Texto(t, "NIF");
    d.Tomador.IdentificacaoTomador.cNaoNIF = StrToNaoNIF(ok, Texto(t, "NaoNIF"));
  }
  d.Tomador.RazaoSocial = Texto(n, "RazaoSocialTomador");
  d.Tomador.IdentificacaoTomador.InscricaoMunicipal = Texto(n, "InscricaoMunicipalTomador");
  d.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(n, "InscricaoEstadualTomador");
  d.Tomador.Contato.Email = Texto(n, "EmailTomador");
  LerEndereco(Filho(n, "EnderecoTomador"), d.Tomador.Endereco);
  if (const TFiscXmlNode* i = Filho(n, "CPFCNPJIntermediario")) d.Intermediario.Identificacao.CpfCnpj = Documento(i);
  d.Intermediario.Identificacao.InscricaoMunicipal = Texto(n, "InscricaoMunicipalIntermediario");
  d.Intermediario.Contato.Email = Texto(n, "EmailIntermediario");
  d.Intermediario.IssRetido = Texto(n, "ISSRetidoIntermediario") == "true" ? stRetencao : stNormal;
  d.ConstrucaoCivil.nCei = Texto(n, "CodigoCEI");
  d.ConstrucaoCivil.nMatri = Texto(n, "MatriculaObra");
  d.ConstrucaoCivil.nNumeroEncapsulamento = Texto(n, "NumeroEncapsulamento");
  LerXMLIBSCBS(Filho(n, "IBSCBS"), d.IBSCBS);
  Calculados(v);
}

bool TNFSeR_ISSSaoPaulo::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  const bool nfse = Arquivo.find("NFe") != std::string::npos;
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  tpXML = nfse ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  if (nfse)
    LerXmlNfse(raiz);
  else
    LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

}  // namespace quinvo::nfse
