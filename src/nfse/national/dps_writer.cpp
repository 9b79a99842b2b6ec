#include "nfse/national/dps_writer.h"

#include <cstdio>

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_table.h"
#include "nfse/core/configuracoes_nfse.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using namespace dfe;

namespace {

// Trimmed, left-padded with "0" to n; a longer text keeps its first n.
std::string Ajustar(const std::string& s, size_t n) {
  return texto::PreencherEsquerda(texto::TrimFisc(s).substr(0, n), n, '0');
}

std::string Documento(const std::string& cnpjCpf) {
  return texto::LetrasENumerosMaiusculas(cnpjCpf);
}

// The groups whose fields are plain values, each described once.
namespace g = dfe::grupo;
constexpr g::TCampo kVServPrest[] = {
    g::Campo<&TValores::ValorRecebido>(tcDe2, "#1", "vReceb", 1, 15, 0, ""),
    g::Campo<&TValores::ValorServicos>(tcDe2, "#1", "vServ", 1, 15, 1, ""),
};
constexpr g::TCampo kDescontos[] = {
    g::Campo<&TValores::DescontoIncondicionado>(tcDe2, "#1", "vDescIncond", 1, 15, 0, ""),
    g::Campo<&TValores::DescontoCondicionado>(tcDe2, "#1", "vDescCond", 1, 15, 0, ""),
};
constexpr g::TCampo kPisCofinsValores[] = {
    g::Campo<&TtribFed::vBCPisCofins>(tcDe2, "#1", "vBCPisCofins", 1, 15, 1, ""),
    g::Campo<&TtribFed::pAliqPis>(tcDe2, "#1", "pAliqPis", 1, 5, 1, ""),
    g::Campo<&TtribFed::pAliqCofins>(tcDe2, "#1", "pAliqCofins", 1, 5, 1, ""),
    g::Campo<&TtribFed::vPis>(tcDe2, "#1", "vPis", 1, 15, 0, ""),
    g::Campo<&TtribFed::vCofins>(tcDe2, "#1", "vCofins", 1, 15, 0, ""),
};
constexpr g::TCampo kRetencoes[] = {
    g::Campo<&TtribFed::vRetCP>(tcDe2, "#1", "vRetCP", 1, 15, 0, ""),
    g::Campo<&TtribFed::vRetIRRF>(tcDe2, "#1", "vRetIRRF", 1, 15, 0, ""),
    g::Campo<&TtribFed::vRetCSLL>(tcDe2, "#1", "vRetCSLL", 1, 15, 0, ""),
};
constexpr g::TCampo kVTotTrib[] = {
    g::Campo<&TtotTrib::vTotTribFed>(tcDe2, "#1", "vTotTribFed", 1, 15, 1, ""),
    g::Campo<&TtotTrib::vTotTribEst>(tcDe2, "#1", "vTotTribEst", 1, 15, 1, ""),
    g::Campo<&TtotTrib::vTotTribMun>(tcDe2, "#1", "vTotTribMun", 1, 15, 1, ""),
};
constexpr g::TCampo kPTotTrib[] = {
    g::Campo<&TtotTrib::pTotTribFed>(tcDe2, "#1", "pTotTribFed", 1, 5, 1, ""),
    g::Campo<&TtotTrib::pTotTribEst>(tcDe2, "#1", "pTotTribEst", 1, 5, 1, ""),
    g::Campo<&TtotTrib::pTotTribMun>(tcDe2, "#1", "pTotTribMun", 1, 5, 1, ""),
};

}  // namespace

std::string TNFSeW_PadraoNacional::GerarIdDPS(const std::string& codMun, const std::string& cnpjCpf,
                                              const std::string& serie, const std::string& numero) {
  const std::string doc = Documento(cnpjCpf);
  return Ajustar(codMun, 7) + (doc.size() == 11 ? "1" : "2") + texto::PreencherEsquerda(doc.substr(0, 14), 14, '0') +
         Ajustar(serie, 5) + Ajustar(numero, 15);
}

std::string TNFSeW_PadraoNacional::GerarChaveNFSe(const std::string& codMun, const std::string& ambGer,
                                                  const std::string& cnpjCpf, const std::string& numero,
                                                  const std::string& uf, dfe::TDateTime dhEmi, int64_t codigo) {
  const std::string doc = Documento(cnpjCpf);
  const auto p = DecodeDateTime(dfe::FiscUtil::DateTime::DataHoraDoFusoUF(uf, dhEmi));
  char aamm[8];
  std::snprintf(aamm, sizeof aamm, "%02d%02d", p.year % 100, p.month);
  std::string chave = Ajustar(codMun, 7) + ambGer + (doc.size() == 11 ? "1" : "2") +
                      texto::PreencherEsquerda(doc.substr(0, 14), 14, '0') + Ajustar(numero, 13) + aamm +
                      texto::PreencherEsquerda(std::to_string(codigo).substr(0, 9), 9, '0');
  int soma = 0, peso = 2;
  for (auto it = chave.rbegin(); it != chave.rend(); ++it) {
    soma += (static_cast<unsigned char>(*it) - 48) * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int r = soma % 11;
  return chave + std::to_string(r < 2 ? 0 : 11 - r);
}

int TNFSeW_PadraoNacional::ObterCodigoLocalEmissao() const {
  const std::string* c = &NFSe.Prestador.Endereco.CodigoMunicipio;
  if (NFSe.tpEmit == teTomador) c = &NFSe.Tomador.Endereco.CodigoMunicipio;
  if (NFSe.tpEmit == teIntermediario) c = &NFSe.Intermediario.Endereco.CodigoMunicipio;
  return static_cast<int>(NumeroDoTexto(texto::TrimFisc(*c)));
}

void TNFSeW_PadraoNacional::Campo(TFiscXmlNode* pai, TFiscTipoCampo tipo, const char* tag, int min, int max,
                                  int ocorrencias, const TFiscVariant& valor, const char* descricao) {
  pai->AppendChild(AddNode(tipo, "#1", tag, min, max, ocorrencias, valor, descricao));
}

bool TNFSeW_PadraoNacional::GerarXml() {
  const std::string nt = Ambiente == taProducao ? FpAOwner.ConfigWebServices().Producao.VersaoNT
                                                : FpAOwner.ConfigWebServices().Homologacao.VersaoNT;
  bool ok = false;
  FpVersaoNT = StrToVersaoNTPadraoNacional(ok, nt);
  ListaDeAlertas().Clear();
  if (!ok && !texto::EhBranco(nt)) throw EFiscNFSeException("VersaoNT do Padrao Nacional nao suportada: " + nt);
  if (FpVersaoNT != ntPNNenhuma) {
    if (VersaoNFSe != ve101) throw EFiscNFSeException("NT009 exige a versao XML 1.01 da DPS.");
    if (NFSe.IBSCBS.finNFSe != fnfsRegular)
      throw EFiscNFSeException("NT009: finalidade nao suportada pelo pacote de producao restrita de 20/10/2026.");
    const bool temDest = !NFSe.IBSCBS.dest.xNome.empty();
    if ((NFSe.IBSCBS.indDest == idTomadorAdquirenteDestinatarioIguais && temDest) ||
        (NFSe.IBSCBS.indDest == idTomadorAdquirenteIguais && !temDest))
      throw EFiscNFSeException("NT009: informe o destinatario conforme indDest.");
    const auto& v = NFSe.Servico.Valores;
    if ((v.ValorDeducoes != 0 && v.ValorDeducoes != NFSe.infNFSe.valores.vCalcDR) || v.DocDeducao.Count() > 0)
      throw EFiscNFSeException(
          "NT009: vDedRed e gReeRepRes nao existem no leiaute NT 009; use vAjusteBCISSQN, pAjusteBCISSQN ou "
          "docAjusteBC.");
  }
  Document().Clear();
  FpVersao = VersaoDPSPorNT(FpVersaoNT, VersaoNFSeToStr(VersaoNFSe));
  const std::string doc = !CNPJEmitente.empty() ? CNPJEmitente : NFSe.Prestador.IdentificacaoPrestador.CpfCnpj;
  NFSe.InfID.ID = "DPS" + GerarIdDPS(std::to_string(CodMunEmit), doc, NFSe.IdentificacaoRps.Serie,
                                     NFSe.IdentificacaoRps.Numero);
  auto raiz = CreateElement("DPS");
  raiz->SetNamespace(FpAOwner.ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao());
  raiz->SetAttribute("versao", FpVersao);
  auto* r = raiz.get();
  Document().SetRoot(std::move(raiz));
  r->AppendChild(GerarInfDPS());
  return true;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarInfDPS() {
  auto inf = CreateElement("infDPS");
  const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
  if (!idAttr.empty()) inf->SetAttribute(idAttr, NFSe.InfID.ID);
  TFiscXmlNode* n = inf.get();
  Campo(n, tcStr, "tpAmb", 1, 1, 1, std::string(Ambiente == taProducao ? "1" : "2"));
  const TDateTime dh = NFSe.DataEmissaoRps != TDateTime{} ? NFSe.DataEmissaoRps : NFSe.DataEmissao;
  Campo(n, tcStr, "dhEmi", 25, 25, 1,
        dh == TDateTime{} ? std::string() : dfe::FiscUtil::DateTime::DateTimeToISOComFusoUF(dh, NFSe.Prestador.Endereco.UF), "Data de emissão");
  Campo(n, tcStr, "verAplic", 1, 20, 1, NFSe.verAplic);
  Campo(n, tcInt, "serie", TamMinimo, 5, 1, static_cast<long long>(NumeroDoTexto(texto::TrimFisc(NFSe.IdentificacaoRps.Serie))));
  Campo(n, tcStr, "nDPS", 1, 15, 1, NFSe.IdentificacaoRps.Numero);
  Campo(n, tcDat, "dCompet", 10, 10, 1, NFSe.Competencia);
  Campo(n, tcStr, "tpEmit", 1, 1, 1, tpEmitToStr(NFSe.tpEmit));
  Campo(n, tcStr, "cMotivoEmisTI", 1, 1, 0, cMotivoEmisTIToStr(NFSe.cMotivoEmisTI));
  if (FpVersaoNT != ntPNNenhuma) Campo(n, tcStr, "finNFSe", 1, 1, 1, finNFSeToStr(NFSe.IBSCBS.finNFSe));
  Campo(n, tcStr, "chNFSeRej", 50, 50, 0, NFSe.chNFSeRej);
  Campo(n, tcInt, "cLocEmi", 7, 7, 1, static_cast<long long>(ObterCodigoLocalEmissao()));
  if (!NFSe.subst.chSubstda.empty()) {
    auto s = CreateElement("subst");
    Campo(s.get(), tcStr, "chSubstda", 1, 50, 1, NFSe.subst.chSubstda);
    Campo(s.get(), tcStr, "cMotivo", 2, 2, 1, cMotivoToStr(NFSe.subst.cMotivo));
    Campo(s.get(), tcStr, "xMotivo", 15, 255, 0, NFSe.subst.xMotivo);
    n->AppendChild(std::move(s));
  }
  n->AppendChild(GerarPrestador());
  if (!NFSe.Tomador.RazaoSocial.empty())
    n->AppendChild(GerarPessoa("toma", NFSe.Tomador.IdentificacaoTomador, NFSe.Tomador.RazaoSocial,
                               NFSe.Tomador.Endereco, NFSe.Tomador.Contato));
  if (FpVersaoNT != ntPNNenhuma) Campo(n, tcStr, "indDest", 1, 1, 1, indDestToStr(NFSe.IBSCBS.indDest));
  if (!NFSe.Intermediario.RazaoSocial.empty())
    n->AppendChild(GerarPessoa("interm", NFSe.Intermediario.Identificacao, NFSe.Intermediario.RazaoSocial,
                               NFSe.Intermediario.Endereco, NFSe.Intermediario.Contato));
  n->AppendChild(GerarServico());
  n->AppendChild(GerarValores());
  return inf;
}

void TNFSeW_PadraoNacional::GerarDocumento(TFiscXmlNode* pai, const TIdentificacao& id) {
  if (!id.CpfCnpj.empty())
    pai->AppendChild(AddNodeCNPJCPF("#1", "#1", texto::LetrasENumerosMaiusculas(id.CpfCnpj)));
  else if (!id.Nif.empty())
    Campo(pai, tcStr, "NIF", 1, 40, 1, id.Nif);
  else
    Campo(pai, tcStr, "cNaoNIF", 1, 1, 1, NaoNIFToStr(id.cNaoNIF));
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEndereco(const TEndereco& e, bool prestador) {
  auto end = CreateElement("end");
  if (!e.CodigoMunicipio.empty()) {
    if (!prestador || !e.CEP.empty()) {
      auto nac = CreateElement("endNac");
      Campo(nac.get(), tcStr, "cMun", 7, 7, 1, e.CodigoMunicipio);
      Campo(nac.get(), tcStr, "CEP", 8, 8, 1, texto::SomenteNumeros(e.CEP));
      end->AppendChild(std::move(nac));
    }
  } else {
    auto ext = CreateElement("endExt");
    // The ISO code of the BACEN country code is not kept here: the element
    // goes out empty and the alert tells it.
    Campo(ext.get(), tcStr, "cPais", 2, 2, 1, std::string());
    Campo(ext.get(), tcStr, "cEndPost", 1, 11, 1, e.CEP);
    Campo(ext.get(), tcStr, "xCidade", 1, 60, 1, e.xMunicipio);
    Campo(ext.get(), tcStr, "xEstProvReg", 1, 60, 1, e.UF);
    end->AppendChild(std::move(ext));
  }
  Campo(end.get(), tcStr, "xLgr", 1, 255, 1, e.Endereco);
  Campo(end.get(), tcStr, "nro", 1, 60, 1, e.Numero);
  Campo(end.get(), tcStr, "xCpl", 1, 156, 0, e.Complemento);
  Campo(end.get(), tcStr, "xBairro", 1, 60, 1, e.Bairro);
  return end;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarPrestador() {
  const auto& p = NFSe.Prestador;
  auto prest = CreateElement("prest");
  TFiscXmlNode* n = prest.get();
  GerarDocumento(n, p.IdentificacaoPrestador);
  Campo(n, tcStr, "CAEPF", 1, 14, 0, p.IdentificacaoPrestador.CAEPF);
  Campo(n, tcStr, "IM", 1, 15, 0, p.IdentificacaoPrestador.InscricaoMunicipal);
  if (NFSe.tpEmit != tePrestador) {
    Campo(n, tcStr, "xNome", 1, 300, 0, p.RazaoSocial);
    if (!p.Endereco.Endereco.empty()) n->AppendChild(GerarEndereco(p.Endereco, true));
  }
  Campo(n, tcStr, "fone", 6, 20, 0, texto::SomenteNumeros(p.Contato.Telefone));
  Campo(n, tcStr, "email", 1, 80, 0, p.Contato.Email);
  auto reg = CreateElement("regTrib");
  Campo(reg.get(), tcStr, "opSimpNac", 1, 1, 1, OptanteSNToStr(NFSe.OptanteSN),
        "Indicador do Optante pelo Simples Nacional");
  if (NFSe.OptanteSN == osnOptanteMEEPP)
    Campo(reg.get(), tcStr, "regApTribSN", 1, 1, 1, RegimeApuracaoSNToStr(NFSe.RegimeApuracaoSN));
  Campo(reg.get(), tcStr, "regEspTrib", 1, 1, 1, FpAOwner.RegimeEspecialTributacaoToStr(NFSe.RegimeEspecialTributacao),
        "Regime Especial de Tributação do ISSQN");
  n->AppendChild(std::move(reg));
  return prest;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarPessoa(const char* tag, const TIdentificacao& id, const std::string& nome,
                                                   const TEndereco& end, const TContato& contato) {
  auto p = CreateElement(tag);
  TFiscXmlNode* n = p.get();
  GerarDocumento(n, id);
  Campo(n, tcStr, "CAEPF", 1, 14, 0, id.CAEPF);
  Campo(n, tcStr, "IM", 1, 15, 0, id.InscricaoMunicipal);
  Campo(n, tcStr, "xNome", 1, 300, 1, nome);
  if (!end.CodigoMunicipio.empty() || end.CodigoPais != 0) n->AppendChild(GerarEndereco(end, false));
  Campo(n, tcStr, "fone", 6, 20, 0, texto::SomenteNumeros(contato.Telefone));
  Campo(n, tcStr, "email", 1, 80, 0, contato.Email);
  return p;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarServico() {
  const auto& s = NFSe.Servico;
  auto serv = CreateElement("serv");
  auto loc = CreateElement("locPrest");
  if (!s.CodigoMunicipio.empty())
    Campo(loc.get(), tcStr, "cLocPrestacao", 7, 7, 1, s.CodigoMunicipio);
  else
    Campo(loc.get(), tcStr, "cPaisPrestacao", 2, 2, 1, std::string());
  serv->AppendChild(std::move(loc));
  auto c = CreateElement("cServ");
  Campo(c.get(), tcStr, "cTribNac", 6, 6, 1, s.ItemListaServico);
  Campo(c.get(), tcStr, "cTribMun", 3, 3, 0, s.CodigoTributacaoMunicipio);
  Campo(c.get(), tcStr, "xDescServ", 1, 2000, 1, texto::TrocarQuebraDeLinha(s.Discriminacao, Opcoes().QuebraLinha));
  Campo(c.get(), tcStr, "cNBS", 9, 9, 0, s.CodigoNBS);
  Campo(c.get(), tcStr, "cIntContrib", 1, 20, 0, s.CodigoInterContr);
  serv->AppendChild(std::move(c));
  return serv;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarValores() {
  const auto& v = NFSe.Servico.Valores;
  auto valores = CreateElement("valores");
  auto vs = CreateElement("vServPrest");
  g::Escrever(*this, vs.get(), kVServPrest, v);
  valores->AppendChild(std::move(vs));
  if (v.DescontoIncondicionado > 0 || v.DescontoCondicionado > 0) {
    auto d = CreateElement("vDescCondIncond");
    g::Escrever(*this, d.get(), kDescontos, v);
    valores->AppendChild(std::move(d));
  }
  valores->AppendChild(GerarTributacao());
  return valores;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarTributacao() {
  const auto& v = NFSe.Servico.Valores;
  auto trib = CreateElement("trib");
  auto mun = CreateElement("tribMun");
  const auto& m = v.tribMun;
  Campo(mun.get(), tcStr, "tribISSQN", 1, 1, 1, tribISSQNToStr(m.tribISSQN));
  if (m.tribISSQN == tiImunidade) Campo(mun.get(), tcStr, "tpImunidade", 1, 1, 0, tpImunidadeToStr(m.tpImunidade));
  if (!m.nProcesso.empty()) {
    auto e = CreateElement("exigSusp");
    Campo(e.get(), tcStr, "tpSusp", 1, 1, 1, tpSuspToStr(m.tpSusp));
    Campo(e.get(), tcStr, "nProcesso", 30, 30, 1, m.nProcesso);
    mun->AppendChild(std::move(e));
  }
  if (!m.nBM.empty()) {
    auto b = CreateElement("BM");
    Campo(b.get(), tcStr, "nBM", 14, 14, 1, m.nBM);
    Campo(b.get(), tcDe2, "vRedBCBM", 1, 15, 0, m.vRedBCBM);
    Campo(b.get(), tcDe2, "pRedBCBM", 1, 5, 0, m.pRedBCBM);
    mun->AppendChild(std::move(b));
  }
  Campo(mun.get(), tcStr, "tpRetISSQN", 1, 1, 1, tpRetISSQNToStr(m.tpRetISSQN));
  Campo(mun.get(), tcDe2, "pAliq", 1, 5, 0, m.pAliq);
  trib->AppendChild(std::move(mun));

  const auto& f = v.tribFed;
  if (NFSe.OptanteSN != osnOptanteMEI && (f.vRetCP > 0 || f.vRetIRRF > 0 || f.vRetCSLL > 0 || f.CST != cstVazio)) {
    auto fed = CreateElement("tribFed");
    if (f.CST != cstVazio) {
      auto pc = CreateElement("piscofins");
      Campo(pc.get(), tcStr, "CST", 2, 2, 1, CSTToStr(f.CST));
      if (f.CST != cst00 && f.CST != cst08 && f.CST != cst09) g::Escrever(*this, pc.get(), kPisCofinsValores, f);
      Campo(pc.get(), tcStr, "tpRetPisCofins", 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins));
      fed->AppendChild(std::move(pc));
    }
    g::Escrever(*this, fed.get(), kRetencoes, f);
    trib->AppendChild(std::move(fed));
  }

  const auto& t = v.totTrib;
  auto tot = CreateElement("totTrib");
  auto montantes = [&] {
    if (t.pTotTribFed > 0 || t.pTotTribEst > 0 || t.pTotTribMun > 0) {
      auto p = CreateElement("pTotTrib");
      g::Escrever(*this, p.get(), kPTotTrib, t);
      tot->AppendChild(std::move(p));
    } else {
      auto vt = CreateElement("vTotTrib");
      g::Escrever(*this, vt.get(), kVTotTrib, t);
      tot->AppendChild(std::move(vt));
    }
  };
  if (NFSe.OptanteSN == osnOptanteMEI && t.indTotTrib != indSim)
    Campo(tot.get(), tcStr, "indTotTrib", 1, 1, 1, indTotTribToStr(t.indTotTrib));
  else if (NFSe.OptanteSN == osnOptanteMEEPP && t.pTotTribSN > 0)
    Campo(tot.get(), tcDe2, "pTotTribSN", 1, 5, 1, t.pTotTribSN);
  else
    montantes();
  trib->AppendChild(std::move(tot));
  return trib;
}

}  // namespace quinvo::nfse
