// São Paulo's RPS writer and its RPS / NFS-e reader.
#include <cmath>

#include "dfe/states/date_time.h"
#include "platform/base/datetime.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/date_time_text.h"
#include "nfse/model/code_tables.h"
#include "nfse/providers/issSaoPaulo.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using dfe::tcStr;
using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe4;

namespace {

std::string Retido(TnfseSituacaoTributaria s) {
  if (s == stNormal) return "false";
  if (s == stRetencao) return "true";
  return {};
}

bool NoMunicipio(TTipoTributacaoRPS t) {
  return t == ttTribnoMun || t == ttTribnoMunIsento || t == ttTribnoMunImune || t == ttTribnoMunSuspensa;
}

}  // namespace

// ---- writer ------------------------------------------------------------------

void TNFSeW_ISSSaoPaulo::Configuracao() {
  FNrOcorr = VersaoNFSe == ve200 ? 1 : 0;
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

bool TNFSeW_ISSSaoPaulo::GerarXml() {
  Configuracao();
  Opcoes().SuprimirDecimais = true;
  Opcoes().DecimalChar = '.';
  ListaDeAlertas().Clear();
  const TNFSe& n = NFSe;
  const auto& v = n.Servico.Valores;
  const bool v2 = VersaoNFSe == ve200;
  NFSe.InfID.ID = n.IdentificacaoRps.Numero;
  auto raiz = CreateElement("RPS");
  const std::string ns = FpAOwner.ConfigMsgDados().LoteRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns);
  TFiscXmlNode* r = raiz.get();
  Campo(r, tcStr, "Assinatura", 1, 2000, 1, n.Assinatura);
  auto chave = CreateElement("ChaveRPS");
  Campo(chave.get(), tcStr, "InscricaoPrestador", 1, 11, 1, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  Campo(chave.get(), tcStr, "SerieRPS", 1, 5, 1, n.IdentificacaoRps.Serie);
  Campo(chave.get(), tcStr, "NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero);
  r->AppendChild(std::move(chave));
  const TTipoRPS t = n.IdentificacaoRps.Tipo;
  Campo(r, tcStr, "TipoRPS", 1, 5, 1, t == trRPS ? "RPS" : t == trNFConjugada ? "RPS-M" : t == trCupom ? "RPS-C" : "");
  Campo(r, tcDat, "DataEmissao", 1, 10, 1, n.DataEmissao);
  Campo(r, tcStr, "StatusRPS", 1, 1, 1, n.StatusRps == srNormal ? "N" : "C");
  Campo(r, tcStr, "TributacaoRPS", 1, 1, 1, FpAOwner.TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
  if (!v2) Campo(r, tcDe2, "ValorServicos", 1, 15, 1, v.ValorServicos);
  Campo(r, tcDe2, "ValorDeducoes", 1, 15, 1, v.ValorDeducoes);
  Campo(r, tcDe2, "ValorPIS", 1, 15, FNrOcorr, v.ValorPis);
  Campo(r, tcDe2, "ValorCOFINS", 1, 15, FNrOcorr, v.ValorCofins);
  Campo(r, tcDe2, "ValorINSS", 1, 15, FNrOcorr, v.ValorInss);
  Campo(r, tcDe2, "ValorIR", 1, 15, FNrOcorr, v.ValorIr);
  Campo(r, tcDe2, "ValorCSLL", 1, 15, FNrOcorr, v.ValorCsll);
  Campo(r, tcStr, "CodigoServico", 1, 5, 1, texto::SomenteNumeros(n.Servico.ItemListaServico));
  Campo(r, tcStr, "AliquotaServicos", 1, 6, 1, saopaulo::Aliquota(v.Aliquota));
  Campo(r, tcStr, "ISSRetido", 1, 5, 1, Retido(v.IssRetido));
  const auto& idt = n.Tomador.IdentificacaoTomador;
  const std::string doc = texto::LetrasENumerosMaiusculas(idt.CpfCnpj);
  if (!doc.empty() || (v2 && !idt.Nif.empty())) {
    auto e = CreateElement("CPFCNPJTomador");
    if (!doc.empty())
      e->AppendChild(AddNodeCNPJCPF("#1", "#1", doc));
    else
      Campo(e.get(), tcStr, "NIF", 1, 40, 1, idt.Nif);
    r->AppendChild(std::move(e));
  }
  Campo(r, tcStr, "InscricaoMunicipalTomador", 1, 8, 0, texto::SomenteNumeros(idt.InscricaoMunicipal));
  Campo(r, tcStr, "InscricaoEstadualTomador", 1, 19, 0, texto::SomenteNumeros(idt.InscricaoEstadual));
  Campo(r, tcStr, "RazaoSocialTomador", 1, 75, 0, n.Tomador.RazaoSocial);
  const auto& en = n.Tomador.Endereco;
  auto end = CreateElement("EnderecoTomador");
  Campo(end.get(), tcStr, "TipoLogradouro", 1, 10, 0, en.TipoLogradouro);
  Campo(end.get(), tcStr, "Logradouro", 1, 50, 0, en.Endereco);
  Campo(end.get(), tcStr, "NumeroEndereco", 1, 9, 0, en.Numero);
  Campo(end.get(), tcStr, "ComplementoEndereco", 1, 30, 0, en.Complemento);
  Campo(end.get(), tcStr, "Bairro", 1, 50, 0, en.Bairro);
  Campo(end.get(), tcStr, "Cidade", 1, 10, 0, en.CodigoMunicipio);
  Campo(end.get(), tcStr, "UF", 1, 2, 0, en.UF);
  Campo(end.get(), tcStr, "CEP", 1, 8, 0, texto::SomenteNumeros(en.CEP));
  r->AppendChild(std::move(end));
  Campo(r, tcStr, "EmailTomador", 1, 75, 0, n.Tomador.Contato.Email);
  const auto& in = n.Intermediario;
  const std::string docInter = texto::LetrasENumerosMaiusculas(in.Identificacao.CpfCnpj);
  if (!docInter.empty()) {
    auto e = CreateElement("CPFCNPJIntermediario");
    e->AppendChild(AddNodeCNPJCPF("#1", "#1", docInter));
    r->AppendChild(std::move(e));
    Campo(r, tcStr, "InscricaoMunicipalIntermediario", 1, 8, 0, texto::SomenteNumeros(in.Identificacao.InscricaoMunicipal));
    Campo(r, tcStr, "ISSRetidoIntermediario", 1, 5, 0, Retido(in.IssRetido));
    Campo(r, tcStr, "EmailIntermediario", 1, 75, 0, in.Contato.Email);
  }
  std::string disc = n.Servico.Discriminacao;
  if (!Opcoes().QuebraLinha.empty()) disc = texto::Substituir(disc, Opcoes().QuebraLinha, "|");
  Campo(r, tcStr, "Discriminacao", 1, 2000, 1, disc);
  Campo(r, tcDe2, "ValorCargaTributaria", 1, 15, 0, n.Servico.ValorCargaTributaria);
  Campo(r, tcDe4, "PercentualCargaTributaria", 1, 5, 0, n.Servico.PercentualCargaTributaria);
  Campo(r, tcStr, "FonteCargaTributaria", 1, 10, 0, n.Servico.FonteCargaTributaria);
  Campo(r, tcStr, "CodigoCEI", 1, 12, 0, n.ConstrucaoCivil.nCei);
  Campo(r, tcStr, "MatriculaObra", 1, 12, 0, n.ConstrucaoCivil.nMatri);
  if (!NoMunicipio(n.TipoTributacaoRPS)) Campo(r, tcStr, "MunicipioPrestacao", 1, 7, 0, n.Servico.CodigoMunicipio);
  Campo(r, tcStr, "NumeroEncapsulamento", 1, 12, 0, n.ConstrucaoCivil.nNumeroEncapsulamento);
  Campo(r, tcDe2, "ValorTotalRecebido", 1, 15, 0, n.Servico.ValorTotalRecebido);
  Campo(r, tcStr, "RetencaoPisCofins", 1, 1, 0, tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
  if (v2) {
    double final_ = v.ValorFinalCobrado;
    if (final_ == 0 && v.ValorInicialCobrado > 0) final_ = v.ValorInicialCobrado;
    if (final_ == 0 && v.ValorServicos > 0) final_ = v.ValorServicos;
    Campo(r, tcDe2, "ValorFinalCobrado", 1, 15, 1, final_);
  }
  Campo(r, tcDe2, "ValorMulta", 1, 15, 0, v.ValorMulta);
  Campo(r, tcDe2, "ValorJuros", 1, 15, 0, v.ValorJuros);
  if (v2) {
    Campo(r, tcDe2, "ValorIPI", 1, 15, 1, v.ValorIPI);
    Campo(r, tcStr, "ExigibilidadeSuspensa", 1, 1, 1,
          n.Servico.ExigibilidadeISS == exiSuspensaProcessoAdministrativo ? "1" : "0");
  }
  Campo(r, tcStr, "NCM", 1, 15, 0, n.Servico.CodigoNCM);
  if (v2) {
    Campo(r, tcStr, "NBS", 1, 15, 1, n.Servico.CodigoNBS);
    if (!n.Servico.CodigoMunicipio.empty())
      Campo(r, tcStr, "cLocPrestacao", 7, 7, 1, n.Servico.CodigoMunicipio);
    else
      Campo(r, tcStr, "cPaisPrestacao", 2, 2, 1, CodigoPaisToSiglaISO(n.Servico.CodigoPais));
  }
  const TIBSCBSDPS& ib = n.IBSCBS;
  const auto& gi = ib.valores.trib.gIBSCBS;
  if (!ib.dest.xNome.empty() || !ib.imovel.cCIB.empty() || !ib.imovel.ender.CEP.empty() ||
      !ib.imovel.ender.endExt.cEndPost.empty() || gi.CST != dfe::cstNenhum || !gi.cClassTrib.empty())
    r->AppendChild(GerarXMLIBSCBS(ib));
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
