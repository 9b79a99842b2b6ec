#include "nfse/providers/equiplano.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/code_tables.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscTipoCampo;
using dfe::TFiscVariant;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;

namespace {

using namespace dfe;  // the field kinds

// Item and sub-item of a service-list code (1401 -> 14 and 1; 107 -> 1 and 7);
// false when the code cannot be split.
bool ItemSubItem(const std::string& codigo, int& item, int& sub) {
  const std::string d = texto::SomenteNumeros(codigo);
  long long n = 0;
  if (d.empty() || d.size() > 12) return false;
  n = std::stoll(d);
  const std::string s = std::to_string(n);
  if (n < 10) return false;
  const size_t corte = n > 999 ? 2 : 1;
  const std::string a = s.substr(0, corte), b = s.substr(corte, 2);
  if (a.empty() || b.empty()) return false;
  item = std::stoi(a), sub = std::stoi(b);
  return true;
}

// The field writer on a parent, in one call.
class TCampos {
 public:
  TCampos(TNFSeWClass& w, TFiscXmlNode* pai) : w_(w), pai_(pai) {}
  TCampos& operator()(TFiscTipoCampo tipo, const char* tag, int min, int max, int oc, const TFiscVariant& v,
                      const char* descricao = "", const char* id = "#1") {
    if (auto e = w_.AddNode(tipo, id, tag, min, max, oc, v, descricao)) pai_->AppendChild(std::move(e));
    return *this;
  }
  TCampos Grupo(const char* tag) {
    auto g = w_.CreateElement(tag);
    TFiscXmlNode* r = g.get();
    pai_->AppendChild(std::move(g));
    return TCampos(w_, r);
  }

 private:
  TNFSeWClass& w_;
  TFiscXmlNode* pai_;
};

void Endereco(TCampos g, const TEndereco& e, bool exterior, int pais) {
  if (exterior) {
    g(tcStr, "cdEndPost", 1, 11, 1, e.CEP)(tcStr, "nmCidadeExt", 1, 60, 1, e.xMunicipio)(tcStr, "nmEstProvRegExt", 1, 60, 1,
                                                                                         e.UF);
    g(tcStr, "cdPais", 2, 2, 1, CodigoPaisToSiglaISO(pais));
  } else {
    g(tcStr, "cep", 8, 8, 1, e.CEP);
  }
  g(tcStr, "dsEndereco", 1, 125, 1, e.Endereco)(tcStr, "nrEndereco", 1, 10, 1, e.Numero);
  g(tcStr, "dsComplemento", 1, 40, 0, e.Complemento)(tcStr, "nmBairro", 1, 50, 1, e.Bairro);
}

}  // namespace

bool TNFSeW_Equiplano::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  const TNFSe& n = NFSe;
  const auto& v = n.Servico.Valores;
  auto raiz = CreateElement("rps");
  const std::string& ns = FpAOwner.ConfigMsgDados().XmlRps.xmlns;
  if (!ns.empty()) raiz->SetNamespace(ns, "");
  TCampos r(*this, raiz.get());
  Document().SetRoot(std::move(raiz));
  NFSe.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  r(tcInt, "nrRps", 1, 15, 1, texto::SomenteNumeros(n.IdentificacaoRps.Numero), "Numero do RPS");
  r(tcStr, "nrEmissorRps", 1, 1, 1, n.IdentificacaoRps.Serie, "Serie do RPS");
  r(tcDatHor, "dtEmissaoRps", 19, 19, 1, n.DataEmissao, "Data e Hora de Emissão");
  r(tcStr, "stRps", 1, 1, 1, std::string("1"))(tcStr, "tpTributacao", 1, 1, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
  r(tcStr, "nrCidadeIbgeServico", 0, 7, 0, n.Servico.CodigoMunicipio);
  r(tcStr, "isIssRetido", 1, 1, 1, FpAOwner.SituacaoTributariaToStr(v.IssRetido));
  const auto& tom = n.Tomador;
  if (!tom.IdentificacaoTomador.CpfCnpj.empty() && !tom.RazaoSocial.empty()) {
    TCampos t = r.Grupo("tomador");
    const std::string doc = texto::LetrasENumerosMaiusculas(tom.IdentificacaoTomador.CpfCnpj);
    const bool estrangeiro = !texto::TrimFisc(tom.IdentificacaoTomador.DocEstrangeiro).empty();
    t.Grupo("documento")(tcStr, "nrDocumento", 1, 20, 1, doc)(tcStr, "tpDocumento", 1, 1, 1,
                                                               std::string(estrangeiro ? "3" : doc.size() == 14 ? "2" : "1"))(
        tcStr, "dsDocumentoEstrangeiro", 1, 30, 0, tom.IdentificacaoTomador.DocEstrangeiro);
    t(tcStr, "nmTomador", 1, 80, 1, tom.RazaoSocial)(tcStr, "dsEmail", 1, 80, 0, tom.Contato.Email);
    t(tcStr, "nrInscricaoEstadual", 1, 20, 0, tom.IdentificacaoTomador.InscricaoEstadual);
    t(tcStr, "nrInscricaoMunicipal", 1, 20, 0, tom.IdentificacaoTomador.InscricaoMunicipal);
    t(tcStr, "dsEndereco", 1, 125, 1, tom.Endereco.Endereco)(tcStr, "nrEndereco", 1, 10, 1, tom.Endereco.Numero);
    t(tcStr, "dsComplemento", 1, 40, 0, tom.Endereco.Complemento)(tcStr, "nmBairro", 1, 50, 1, tom.Endereco.Bairro);
    if (!tom.Endereco.CodigoMunicipio.empty()) {
      t(tcStr, "nrCidadeIbge", 0, 7, 1, tom.Endereco.CodigoMunicipio)(tcStr, "nmUf", 1, 2, 1, tom.Endereco.UF);
      t(tcStr, "nrCep", 0, 15, 1, texto::SomenteNumeros(tom.Endereco.CEP));
    } else {
      t(tcStr, "cdPais", 2, 2, 1, CodigoPaisToSiglaISO(tom.Endereco.CodigoPais))(tcStr, "cdEndPost", 1, 11, 1, tom.Endereco.CEP);
      t(tcStr, "nmCidadeExt", 1, 60, 1, tom.Endereco.xMunicipio)(tcStr, "nmEstProvRegExt", 1, 60, 1, tom.Endereco.UF);
    }
    t(tcStr, "nrTelefone", 1, 20, 0, tom.Contato.Telefone);
  }
  TCampos lista = r.Grupo("listaServicos");
  const auto& itens = n.Servico.ItemServico;
  const int quantos = itens.Count() < 2 ? 1 : itens.Count();
  for (int k = 0; k < quantos; ++k) {
    const TItemServicoCollectionItem* i = itens.Count() < 2 ? nullptr : &itens[k];
    const std::string codigo = i && !i->CodServ.empty() ? i->CodServ : n.Servico.ItemListaServico;
    int item = 0, sub = 0;
    ItemSubItem(codigo, item, sub);  // refused before writing when it cannot be split
    TCampos s = lista.Grupo("servico");
    if (!texto::TrimFisc(n.Servico.CodigoServicoNacional).empty()) {
      s(tcStr, "nrServico", 1, 12, 0, n.Servico.CodigoServicoNacional, "", "#");
    } else {
      s(tcInt, "nrServicoItem", 1, 2, 1, item)(tcInt, "nrServicoSubItem", 1, 2, 1, sub);
    }
    s(tcStr, "cdNbs", 1, 9, 1, n.Servico.CodigoNBS);
    s(tcDe2, "vlServico", 1, 15, 1, i ? i->ValorUnitario : v.ValorServicos)(tcDe2, "vlAliquota", 1, 2, 1,
                                                                            i ? i->Aliquota : v.Aliquota);
    if (v.ValorDeducoes > 0)
      s.Grupo("deducao")(tcDe2, "vlDeducao", 1, 15, 1, v.ValorDeducoes)(tcStr, "dsJustificativaDeducao", 1, 255, 1,
                                                                        v.JustificativaDeducao);
    s(tcDe2, "vlDescontoIncondicionado", 1, 15, 0, v.DescontoIncondicionado);
    s(tcDe2, "vlBaseCalculo", 1, 15, 1, i ? i->BaseCalculo : v.BaseCalculo)(tcDe2, "vlIssServico", 1, 15, 1,
                                                                           i ? i->ValorISS : v.ValorIss);
    const std::string& marca = Opcoes().QuebraLinha;
    const std::string disc = marca.empty() ? n.Servico.Discriminacao
                                           : texto::Substituir(n.Servico.Discriminacao, marca,
                                                               FpAOwner.ConfigGeral().QuebradeLinha);
    s(tcStr, "dsDiscriminacaoServico", 1, 2000, 1, disc);
    if (!v.tribMun.nBM.empty())
      s.Grupo("beneficioMunicipal")(tcStr, "cdBeneficio", 14, 14, 1, v.tribMun.nBM)(tcDe2, "vlInformado", 1, 15, 0,
                                                                                   v.tribMun.vRedBCBM);
    const auto& cc = n.ConstrucaoCivil;
    if (!cc.CodigoObra.empty() || !cc.Cib.empty() || !cc.Endereco.CEP.empty()) {
      TCampos o = s.Grupo("obra");
      o(tcStr, "inscImobFisc", 1, 30, 0, cc.inscImobFisc);
      if (!cc.CodigoObra.empty()) o(tcStr, "codObra", 1, 30, 1, cc.CodigoObra);
      else if (!cc.Cib.empty()) o(tcStr, "cdCib", 8, 8, 1, cc.Cib);
      else
        Endereco(o.Grupo("endereco"), cc.Endereco, cc.Endereco.CodigoPais != 0 && cc.Endereco.CodigoPais != 1058,
                 cc.Endereco.CodigoPais);
    }
    const auto& ev = n.Servico.Evento;
    if (!ev.xNome.empty()) {
      TCampos e = s.Grupo("evento");
      e(tcStr, "nmEvento", 1, 255, 1, ev.xNome)(tcDat, "dtInicio", 10, 10, 1, ev.dtIni)(tcDat, "dtFim", 10, 10, 1, ev.dtFim);
      e(tcInt, "nrCidadeIbge", 7, 7, 0, ev.cMun);
      if (!ev.idAtvEvt.empty()) e(tcStr, "codAtvEv", 1, 30, 1, ev.idAtvEvt);
      else Endereco(e.Grupo("endereco"), ev.Endereco, !ev.Endereco.UF.empty(), ev.Endereco.CodigoPais);
    }
    const auto& ce = n.Servico.comExt;
    if (ce.tpMoeda >= 1) {
      TCampos c = s.Grupo("comercioExterior");
      c(tcStr, "mdPrestacao", 1, 1, 1, mdPrestacaoToStr(ce.mdPrestacao))(tcStr, "vincPrest", 1, 1, 1, vincPrestToStr(ce.vincPrest));
      c(tcInt, "tpMoeda", 3, 3, 1, ce.tpMoeda)(tcStr, "nFatura", 1, 20, 0, ce.nFatura)(tcDe2, "vServMoeda", 1, 15, 1, ce.vServMoeda);
      c(tcStr, "mecAFComexP", 2, 2, 1, mecAFComexPToStr(ce.mecAFComexP))(tcStr, "mecAFComexT", 2, 2, 1,
                                                                         mecAFComexTToStr(ce.mecAFComexT));
      c(tcStr, "movTempBens", 1, 1, 1, MovTempBensToStr(ce.movTempBens))(tcStr, "nDI", 15, 15, 0, ce.nDI);
      c(tcStr, "nRE", 14, 14, 0, ce.nRE)(tcInt, "mdic", 1, 1, 1, ce.mdic)(tcStr, "nContCambio", 1, 20, 0, ce.nContCambio);
    }
  }
  r(tcDe2, "vlTotalRps", 1, 15, 1, v.ValorServicos)(tcDe2, "vlLiquidoRps", 1, 15, 1, v.ValorLiquidoNfse);
  TCampos ret = r.Grupo("retencoes");
  ret(tcDe2, "vlCofins", 1, 15, 1, v.ValorCofins)(tcDe2, "vlCsll", 1, 15, 1, v.ValorCsll)(tcDe2, "vlInss", 1, 15, 1, v.ValorInss);
  ret(tcDe2, "vlIrrf", 1, 15, 1, v.ValorIr)(tcDe2, "vlPis", 1, 15, 1, v.ValorPis)(tcDe2, "vlIss", 1, 15, 1, v.ValorIssRetido);
  ret(tcDe2, "vlAliquotaCofins", 1, 2, 1, v.AliquotaCofins)(tcDe2, "vlAliquotaCsll", 1, 2, 1, v.AliquotaCsll);
  ret(tcDe2, "vlAliquotaInss", 1, 2, 1, v.AliquotaInss)(tcDe2, "vlAliquotaIrrf", 1, 2, 1, v.AliquotaIr);
  ret(tcDe2, "vlAliquotaPis", 1, 2, 1, v.AliquotaPis);
  r(tcStr, "dsImpostos", 1, 500, 0, v.dsImpostos)(tcDe2, "vlDesconto", 1, 15, 0, v.DescontoIncondicionado);
  const auto& ib = n.IBSCBS;
  if (!texto::TrimFisc(ib.valores.trib.gIBSCBS.cClassTrib).empty()) {
    TCampos g = r.Grupo("ibsCbs");
    g(tcStr, "finNFSe", 1, 1, 1, finNFSeToStr(ib.finNFSe));
    if (ib.finNFSe == fnfsDebito) g(tcStr, "tpNFSeDebito", 2, 2, 0, std::string(dfe::kTpNFDebitoCodes.ToStr(n.tpNFDebito)));
    if (ib.finNFSe == fnfsCredito) g(tcStr, "tpNFSeCredito", 2, 2, 0, std::string(dfe::kTpNFCreditoCodes.ToStr(n.tpNFCredito)));
    g(tcStr, "indFinal", 1, 1, 1, indFinalToStr(ib.indFinal))(tcStr, "tpOper", 1, 1, NrOcorrtpOper, tpOperGovNFSeToStr(ib.tpOper));
    g(tcStr, "tpEnteGov", 1, 1, 0, std::string(dfe::kTpEnteGovCodes.ToStr(ib.tpEnteGov)));
    g(tcStr, "indDest", 1, 1, NrOcorrindDest, indDestToStr(ib.indDest));
    g(tcStr, "cClassTrib", 6, 6, 1, ib.valores.trib.gIBSCBS.cClassTrib)(tcStr, "indOp", 6, 6, 1, ib.cIndOp);
    const auto& im = ib.imovel;
    if (!im.cCIB.empty() || !im.ender.CEP.empty() || !im.ender.endExt.cEndPost.empty()) {
      TCampos m = g.Grupo("imovel");
      m(tcStr, "inscImobFisc", 1, 30, 0, im.inscImobFisc);
      if (!im.cCIB.empty()) {
        m(tcStr, "cdCib", 8, 8, 1, im.cCIB);
      } else {
        TCampos e = m.Grupo("endereco");
        e(tcStr, "cep", 8, 8, 1, im.ender.CEP)(tcStr, "dsEndereco", 2, 80, 1, im.ender.xLgr)(tcStr, "nrEndereco", 1, 10, 1,
                                                                                            im.ender.nro);
        e(tcStr, "nmBairro", 1, 50, 0, im.ender.xBairro)(tcStr, "dsComplemento", 1, 40, 0, im.ender.xCpl);
      }
    }
    g(tcDe2, "vIBSAjuste", 1, 15, 0, ib.valores.trib.gIBSCBSAjuste.vIBS)(tcDe2, "vCBSAjuste", 1, 15, 0,
                                                                          ib.valores.trib.gIBSCBSAjuste.vCBS);
  }
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {
TDateTime DataHoraIso(const TFiscXmlNode* n, std::string_view nome) {
  const std::string t = Texto(n, nome);
  if (t.empty()) return {};
  try {
    return LerTextoDataHora(t);
  } catch (const std::exception&) {
    return {};
  }
}
const TFiscXmlNode* FilhoOu(const TFiscXmlNode* n, const char* a, const char* b) {
  const TFiscXmlNode* f = Filho(n, a);
  return f ? f : Filho(n, b);
}
void LerEndereco(TNFSeRClass& leitor, const TFiscXmlNode* n, TEndereco& e) {
  e.Endereco = Texto(n, "dsEndereco"), e.Numero = Texto(n, "nrEndereco"), e.Complemento = Texto(n, "dsComplemento");
  e.Bairro = Texto(n, "nmBairro"), e.CodigoMunicipio = Texto(n, "nrCidadeIbge"), e.UF = Texto(n, "nmUf");
  e.xPais = Texto(n, "nmPais"), e.CEP = Texto(n, "nrCep");
  std::string uf;
  const std::string d = texto::SomenteNumeros(e.CodigoMunicipio);
  e.xMunicipio = leitor.ObterNomeMunicipio(d.empty() || d.size() > 9 ? 0 : std::stoll(d), uf);
  if (e.UF.empty()) e.UF = uf;
}
}  // namespace

bool TNFSeR_Equiplano::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  tpXML = Arquivo.find("<nfse") != std::string::npos ? txmlNFSe : txmlRPS;
  if (raiz && Arquivo.find("listaNfs") != std::string::npos) raiz = Filho(raiz, "nfs");
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

bool TNFSeR_Equiplano::LerXmlNfse(const TFiscXmlNode* n) {
  NFSe.SituacaoNfse = snNormal;
  if (const TFiscXmlNode* f = Filho(n, "nfse")) {
    NFSe.Numero = Texto(f, "nrNfse");
    NFSe.CodigoVerificacao = Texto(f, "cdAutenticacao");
    NFSe.DataEmissao = DataHoraIso(f, "dtEmissaoNfs");
    LerXmlRps(f);
    if (const TFiscXmlNode* c = Filho(f, "cancelamento")) {
      NFSe.NfseCancelamento.DataHora = DataHoraIso(c, "dtCancelamento");
      NFSe.MotivoCancelamento = Texto(c, "dsCancelamento");
      NFSe.SituacaoNfse = snCancelado;
    }
  }
  LerCampoLink();
  return true;
}

bool TNFSeR_Equiplano::LerXmlRps(const TFiscXmlNode* n) {
  TNFSe& nf = NFSe;
  auto& v = nf.Servico.Valores;
  nf.IdentificacaoRps.Numero = Texto(n, "nrRps");
  nf.IdentificacaoRps.Serie = Texto(n, "nrEmissorRps");
  nf.DataEmissaoRps = DataHoraIso(n, "dtEmissaoRps");
  if (const std::string t = Texto(n, "tpTributacao"); !t.empty()) nf.NaturezaOperacao = StrToNaturezaOperacao(t);
  bool ok = false;
  v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(n, "isIssRetido"));
  v.ValorServicos = DecimalLido(n, "vlTotalRps");
  v.ValorLiquidoNfse = DecimalLido(n, "vlLiquidoRps");
  if (const TFiscXmlNode* t = FilhoOu(n, "tomador", "tomadorServico")) {
    nf.Tomador.RazaoSocial = Texto(t, "nmTomador");
    nf.Tomador.Contato.Email = Texto(t, "dsEmail");
    nf.Tomador.Contato.Telefone = Texto(t, "nrTelefone");
    nf.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(t, "nrInscricaoEstadual");
    nf.Tomador.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "nrInscricaoMunicipal");
    LerEndereco(*this, t, nf.Tomador.Endereco);
    const TFiscXmlNode* d = Filho(t, "documento");
    if (!d) d = t;
    nf.Tomador.IdentificacaoTomador.CpfCnpj = Texto(d, "nrDocumento");
    nf.Tomador.IdentificacaoTomador.DocEstrangeiro = Texto(d, "dsDocumentoEstrangeiro");
  }
  if (const TFiscXmlNode* p = FilhoOu(n, "prestador", "prestadorServico")) {
    nf.Prestador.RazaoSocial = Texto(p, "nmPrestador");
    nf.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(p, "nrDocumento");
    nf.Prestador.IdentificacaoPrestador.DocEstrangeiro = Texto(p, "dsDocumentoEstrangeiro");
    nf.Prestador.IdentificacaoPrestador.InscricaoEstadual = Texto(p, "nrInscricaoEstadual");
    nf.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "nrInscricaoMunicipal");
    LerEndereco(*this, p, nf.Prestador.Endereco);
  }
  if (const TFiscXmlNode* l = FilhoOu(n, "listaServicos", "servicos")) {
    auto pad = [](std::string s) { return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s; };
    for (const TFiscXmlNode* s : l->Childrens()) {
      if (s->NodeType() != dfe::ntElement || s->LocalName() != "servico") continue;
      auto& i = nf.Servico.ItemServico.New();
      i.Quantidade = 1;
      i.ItemListaServico = pad(Texto(s, "nrServicoItem")) + "." + pad(Texto(s, "nrServicoSubItem"));
      if (i.ItemListaServico == "00.00" && !Texto(s, "nrServico").empty())
        i.ItemListaServico = texto::PreencherEsquerda(Texto(s, "nrServico"), 5);
      i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
      i.ValorUnitario = DecimalLido(s, "vlServico");
      i.Aliquota = DecimalLido(s, "vlAliquota");
      if (const TFiscXmlNode* d = Filho(s, "deducao")) {
        i.ValorDeducoes = DecimalLido(d, "vlDeducao");
        i.xJustDeducao = Texto(d, "dsJustificativaDeducao");
      }
      i.BaseCalculo = DecimalLido(s, "vlBaseCalculo");
      i.ValorISS = DecimalLido(s, "vlIssServico");
      i.Descricao = ComCRLF(Texto(s, "dsDiscriminacaoServico"), FpQuebradeLinha);
      i.ValorTotal = i.Quantidade * i.ValorUnitario;
    }
    v.ValorServicos = v.BaseCalculo = v.Aliquota = v.ValorIss = 0;
    nf.Servico.Discriminacao.clear();
    const auto& itens = nf.Servico.ItemServico;
    if (itens.Count() > 0) {
      nf.Servico.ItemListaServico = itens[0].ItemListaServico;
      nf.Servico.xItemListaServico = itens[0].xItemListaServico;
      v.Aliquota = itens[0].Aliquota;
    }
    for (int k = 0; k < itens.Count(); ++k) {
      v.ValorServicos += itens[k].ValorUnitario * itens[k].Quantidade;
      v.BaseCalculo += itens[k].BaseCalculo;
      v.ValorIss += itens[k].ValorISS;
      nf.Servico.Discriminacao += itens[k].Descricao;
    }
    nf.Servico.Discriminacao = ComCRLF(nf.Servico.Discriminacao, FpQuebradeLinha);
  }
  if (const TFiscXmlNode* r = Filho(n, "retencoes")) {
    v.ValorCofins = DecimalLido(r, "vlCofins"), v.ValorCsll = DecimalLido(r, "vlCsll"), v.ValorInss = DecimalLido(r, "vlInss");
    v.ValorIr = DecimalLido(r, "vlIrrf"), v.ValorPis = DecimalLido(r, "vlPis"), v.ValorIssRetido = DecimalLido(r, "vlIss");
    v.AliquotaCofins = DecimalLido(r, "vlAliquotaCofins"), v.AliquotaCsll = DecimalLido(r, "vlAliquotaCsll");
    v.AliquotaInss = DecimalLido(r, "vlAliquotaInss"), v.AliquotaIr = DecimalLido(r, "vlAliquotaIrrf");
    v.AliquotaPis = DecimalLido(r, "vlAliquotaPis");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  }
  v.DescontoIncondicionado = DecimalLido(n, "vlDesconto");
  v.dsImpostos = Texto(n, "dsImpostos");
  if (v.ValorLiquidoNfse == 0)
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceEquiplano::Chamar(const char* operacao, const std::string& versao, const char* resposta,
                                                  const std::string& m) {
  MsgOrig = m;
  const std::string op = std::string("ser:") + operacao;
  const std::string corpo = "<" + op + "><ser:nrVersaoXml>" + texto::EscaparXml(versao) + "</ser:nrVersaoXml><ser:xml>" +
                            dfe::EscaparTagsXml(m) + "</ser:xml></" + op + ">";
  return Executar(std::string("urn:") + operacao, corpo, {"return", resposta},
                  {std::string("xmlns:ser=\"") + kNameSpaceServicoEquiplano + "\""});
}

std::string TFiscNFSeXWebserviceEquiplano::TratarXmlRetornado(const std::string& aXML) {
  std::string s = dfe::RemoverQuebrasDeLinha(TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  s = texto::Substituir(provedores::DecodificarEntidades(s), "&", "&amp;");
  if (const size_t a = s.find("<?xml"); a != std::string::npos)
    if (const size_t b = s.find("?>", a); b != std::string::npos) s.erase(a, b + 2 - a);
  return dfe::RemoverPrefixosPadrao(dfe::RemoverEspacosEntreTags(s));
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderEquiplano::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.ModoEnvio = meLoteAssincrono;
  FpCodigoCidade = g.Params.ValorParametro("CodigoCidade");
  g.DetalharServico = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  auto& a = FConfigAssinar;
  if (a.Assinaturas == taConfigProvedor)
    a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = a.CancelarNFSe = true;
  SetXmlNameSpace(kNameSpaceEquiplano);
  auto& m = FConfigMsgDados;
  m.Prefixo = "es";
  m.UsarNumLoteConsLote = true;
  auto nomes = [](TDocElement& e, const char* inf, const char* doc) { e.InfElemento = inf, e.DocElemento = doc; };
  nomes(m.LoteRps, "lote", "enviarLoteRpsEnvio");
  nomes(m.ConsultarSituacao, "prestador", "esConsultarSituacaoLoteRpsEnvio");
  nomes(m.ConsultarLote, "prestador", "esConsultarLoteRpsEnvio");
  nomes(m.ConsultarNFSeRps, "rps", "esConsultarNfsePorRpsEnvio");
  nomes(m.ConsultarNFSe, "prestador", "esConsultarNfseEnvio");
  nomes(m.CancelarNFSe, "prestador", "esCancelarNfseEnvio");
  m.DadosCabecalho = "2";
  SetNomeXSD("***");
  auto& x = FConfigSchemas;
  x.Recepcionar = "esRecepcionarLoteRpsEnvio_v02.xsd";
  x.ConsultarSituacao = "esConsultarSituacaoLoteRpsEnvio_v01.xsd";
  x.ConsultarLote = "esConsultarLoteRpsEnvio_v01.xsd";
  x.ConsultarNFSeRps = "esConsultarNfsePorRpsEnvio_v01.xsd";
  x.ConsultarNFSe = "esConsultarNfseEnvio_v01.xsd";
  x.CancelarNFSe = "esCancelarNfseEnvio_v01.xsd";
}

namespace {
struct TEstado {
  const char* codigo;
  TSituacaoLoteRps valor;
  const char* descricao;
};
// "4" is processed with warnings: a processed batch as far as the model goes.
constexpr TEstado kEstados[] = {
    {"1", sLoteNaoProcessado, "Lote Não Processado"},
    {"2", sLoteProcessadoErro, "Lote Processado com Erro"},
    {"3", sLoteProcessadoSucesso, "Lote Processado com Sucesso"},
    {"4", sLoteProcessadoSucesso, "Lote Processado com Aviso"},
};
}  // namespace

TSituacaoLoteRps TFiscNFSeProviderEquiplano::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  for (const auto& e : kEstados)
    if (s == e.codigo) return ok = true, e.valor;
  ok = false;
  return sLoteNaoProcessado;
}
std::string TFiscNFSeProviderEquiplano::SituacaoLoteRpsToDescr(TSituacaoLoteRps v) {
  for (const auto& e : kEstados)
    if (e.valor == v) return e.descricao;
  return {};
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderEquiplano::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_Equiplano>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderEquiplano::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_Equiplano>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderEquiplano::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceEquiplano>(m, "text/xml");
}

void TFiscNFSeProviderEquiplano::PrepararEmitir(TNFSeEmiteResponse& r) {
  // The batch carries one Simples Nacional flag and each service its item
  // and sub-item: a batch that mixes the flag, or a code that cannot be
  // split, is refused, named, before anything is written.
  auto& notas = FAOwner.NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i) {
    const TNFSe& n = notas.Items(i).NFSe();
    const std::string rps = "RPS " + n.IdentificacaoRps.Numero;
    if (n.OptanteSimplesNacional != notas.Items(0).NFSe().OptanteSimplesNacional)
      r.AdicionarErro("X999", rps + ": o lote mistura optantes e não optantes pelo Simples Nacional.");
    int item = 0, sub = 0;
    const auto& itens = n.Servico.ItemServico;
    for (int k = 0; k < (itens.Count() < 2 ? 1 : itens.Count()); ++k) {
      const std::string c = itens.Count() < 2 || itens[k].CodServ.empty() ? n.Servico.ItemListaServico : itens[k].CodServ;
      if (!ItemSubItem(c, item, sub))
        r.AdicionarErro("X999", rps + ": o código de serviço \"" + c + "\" não tem item e subitem.");
    }
  }
  if (r.Erros().Count() > 0) return;
  TOwnLayoutProvider::PrepararEmitir(r);
}

std::string TFiscNFSeProviderEquiplano::EnvolverRps(const std::string& rps) {
  const size_t a = rps.find('>', rps.find("<rps"));
  const size_t b = rps.rfind("</");
  return a == std::string::npos || b == std::string::npos || b <= a ? rps : "<rps>" + rps.substr(a + 1, b - a - 1) + "</rps>";
}

std::string TFiscNFSeProviderEquiplano::Prestador() {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  return "<prestador><nrInscricaoMunicipal>" + texto::SomenteNumeros(e.InscMun) + "</nrInscricaoMunicipal><cnpj>" +
         texto::LetrasENumerosMaiusculas(e.CNPJ) + "</cnpj><idEntidade>" + texto::EscaparXml(FpCodigoCidade) +
         "</idEntidade></prestador>";
}

namespace {
std::string Ns() { return std::string(" xmlns:es=\"") + kNameSpaceEquiplano + "\""; }
}  // namespace

void TFiscNFSeProviderEquiplano::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  if (r.NumeroLote.empty()) return (void)r.AdicionarErro("X111", "Número do Lote não informado.");
  auto& notas = FAOwner.NotasFiscais();
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  r.ArquivoEnvio = "<es:enviarLoteRpsEnvio" + Ns() + "><lote><nrLote>" + texto::EscaparXml(r.NumeroLote) +
                   "</nrLote><qtRps>" + std::to_string(notas.Count()) + "</qtRps><nrVersaoXml>2</nrVersaoXml><prestador><nrCnpj>" +
                   texto::LetrasENumerosMaiusculas(e.CNPJ) + "</nrCnpj><nrInscricaoMunicipal>" +
                   texto::SomenteNumeros(e.InscMun) + "</nrInscricaoMunicipal><isOptanteSimplesNacional>" +
                   SimNaoToStr(notas.Items(0).NFSe().OptanteSimplesNacional) + "</isOptanteSimplesNacional><idEntidade>" +
                   texto::EscaparXml(FpCodigoCidade) + "</idEntidade></prestador><listaRps>" + p.Xml +
                   "</listaRps></lote></es:enviarLoteRpsEnvio>";
}

std::string TFiscNFSeProviderEquiplano::Lote(const char* raiz, TNFSeWebserviceResponse& r, const std::string& protocolo) {
  if (protocolo.empty() && r.NumeroLote.empty()) {
    r.AdicionarErro("X101", "Número do Protocolo não informado.");
    r.AdicionarErro("X111", "Número do Lote não informado.");
    return {};
  }
  const std::string busca = !protocolo.empty() ? "<nrProtocolo>" + texto::EscaparXml(protocolo) + "</nrProtocolo>"
                                               : "<nrLoteRps>" + texto::EscaparXml(r.NumeroLote) + "</nrLoteRps>";
  return std::string("<es:") + raiz + Ns() + ">" + Prestador() + busca + "</es:" + raiz + ">";
}
void TFiscNFSeProviderEquiplano::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  r.ArquivoEnvio = Lote("esConsultarSituacaoLoteRpsEnvio", r, r.Protocolo);
}
void TFiscNFSeProviderEquiplano::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  r.ArquivoEnvio = Lote("esConsultarLoteRpsEnvio", r, r.Protocolo);
}

void TFiscNFSeProviderEquiplano::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  r.ArquivoEnvio = "<es:esConsultarNfsePorRpsEnvio" + Ns() + "><rps><nrRps>" + texto::EscaparXml(r.NumeroRps) +
                   "</nrRps><nrEmissorRps>1</nrEmissorRps></rps>" + Prestador() + "</es:esConsultarNfsePorRpsEnvio>";
}

void TFiscNFSeProviderEquiplano::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (i.tpConsulta != tcPorNumero) return (void)r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = "<es:esConsultarNfseEnvio" + Ns() + ">" + Prestador() + "<nrNfse>" + texto::EscaparXml(i.NumeroIniNFSe) +
                   "</nrNfse></es:esConsultarNfseEnvio>";
}

void TFiscNFSeProviderEquiplano::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = "<es:esCancelarNfseEnvio" + Ns() + ">" + Prestador() + "<nrNfse>" + texto::EscaparXml(i.NumeroNFSe) +
                   "</nrNfse><dsMotivoCancelamento>" + texto::EscaparXml(i.MotCancelamento) +
                   "</dsMotivoCancelamento></es:esCancelarNfseEnvio>";
}

void TFiscNFSeProviderEquiplano::LerListaMensagens(const TFiscXmlNode* n, TNFSeWebserviceResponse& r,
                                                   const std::string& lista, const std::string& mensagem) {
  if (!n) return;
  const TFiscXmlNode* l = Filho(n, lista);
  if (!l) l = n;
  for (const TFiscXmlNode* m : l->Childrens())
    if (m->NodeType() == dfe::ntElement && m->LocalName() == mensagem)
      r.AdicionarErro(Texto(m, "cdMensagem"), Texto(m, "dsMensagem"));
}

void TFiscNFSeProviderEquiplano::Ler(TNFSeWebserviceResponse& r, const std::function<void(const TFiscXmlNode*)>& f) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    if (const TFiscXmlNode* m = Filho(raiz, "mensagemRetorno")) LerListaMensagens(m, r, "listaErros", "erro");
    f(raiz);
  });
}

namespace {
// The inner content of the first element named `nome` (any letter case or prefix).
std::string Conteudo(const std::string& x, const char* nome) {
  std::string m = x;
  std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return std::tolower(c); });
  for (size_t p = 0; (p = m.find('<', p)) != std::string::npos; ++p) {
    size_t ini = p + 1;
    const size_t fim = m.find_first_of(" />", ini);
    if (fim == std::string::npos) break;
    if (const size_t dp = m.find(':', ini); dp != std::string::npos && dp < fim) ini = dp + 1;
    if (m.compare(ini, fim - ini, nome) != 0) continue;
    const size_t abre = m.find('>', p);
    // Its own closing tag, with the prefix it was opened with.
    const std::string fecha = "</" + m.substr(p + 1, fim - p - 1) + ">";
    const size_t lt = m.find(fecha, abre);
    return lt == std::string::npos ? std::string() : x.substr(abre + 1, lt - abre - 1);
  }
  return {};
}
}  // namespace

std::string TFiscNFSeProviderEquiplano::MontarXmlNfse(const std::string& rps, const std::string& resposta) {
  std::string nota = Conteudo(resposta, "nfse");
  for (const char* corte : {"<nrEmissorRps", "<nrRps"})
    if (const size_t p = nota.find(corte); p != std::string::npos) nota.erase(p);
  return std::string("<compNfse xmlns=\"") + kNameSpaceEquiplano + "\"><nfse>" + nota + Conteudo(rps, "rps") +
         "</nfse></compNfse>";
}

void TFiscNFSeProviderEquiplano::Guardar(TNotaFiscal& nota, const std::string& resposta) {
  nota.SetXmlNfse(MontarXmlNfse(nota.XmlRps.empty() ? nota.XmlNfse() : nota.XmlRps, resposta));
  SalvarXmlNfse(nota);
}

void TFiscNFSeProviderEquiplano::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    if (const TFiscXmlNode* p = Filho(raiz, "protocolo")) {
      r.Data = DataHoraIso(p, "dtRecebimento");
      r.Protocolo = Texto(p, "nrProtocolo");
    }
  });
}

void TFiscNFSeProviderEquiplano::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    r.NumeroLote = Texto(raiz, "nrLoteRps");
    r.Situacao = Texto(raiz, "stLote");
    bool ok = false;
    const TSituacaoLoteRps s = StrToSituacaoLoteRps(ok, r.Situacao);
    r.DescSituacao = r.Situacao == "4" ? kEstados[3].descricao : SituacaoLoteRpsToDescr(s);
  });
}

void TFiscNFSeProviderEquiplano::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    auto& notas = FAOwner.NotasFiscais();
    if (const TFiscXmlNode* f = Filho(raiz, "nfse")) {
      r.NumeroNota = Texto(f, "nrNfse");
      r.CodigoVerificacao = Texto(f, "cdAutenticacao");
      r.Data = DataHoraIso(f, "dtEmissaoNfs");
      r.NumeroRps = Texto(f, "nrRps");
      if (notas.Count() > 0 && notas.Items(notas.Count() - 1).NFSe().IdentificacaoRps.Numero == r.NumeroRps)
        Guardar(notas.Items(notas.Count() - 1), r.ArquivoRetorno);
      return;
    }
    const TFiscXmlNode* l = Filho(raiz, "listaNfse");
    if (!l) return;
    bool alguma = false;
    for (const TFiscXmlNode* f : l->Childrens()) {
      if (f->NodeType() != dfe::ntElement || f->LocalName() != "nfse") continue;
      alguma = true;
      auto& s = r.Resumos().New();
      s.NumeroRps = Texto(f, "nrRps"), s.CodigoVerificacao = Texto(f, "cdAutenticacao");
      s.NumeroNota = Texto(f, "nrNfse"), s.Data = DataHoraIso(f, "dtEmissaoNfs");
      for (int i = 0; i < notas.Count(); ++i)
        if (notas.Items(i).NFSe().IdentificacaoRps.Numero == s.NumeroRps) {
          Guardar(notas.Items(i), f->OuterXml());
          break;
        }
    }
    if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

void TFiscNFSeProviderEquiplano::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* f = Filho(raiz, "nfse");
    if (!f) return;
    r.NumeroNota = Texto(f, "nrNfse");
    r.CodigoVerificacao = Texto(f, "cdAutenticacao");
    r.Data = DataHoraIso(f, "dtEmissaoNfs");
    r.NumeroRps = Texto(f, "nrRps");
    if (const TFiscXmlNode* c = Filho(f, "cancelamento")) {
      r.Cancelamento().DataHora = DataHoraIso(c, "dtCancelamento");
      r.Cancelamento().Motivo = Texto(c, "dsCancelamento");
    }
    auto& notas = FAOwner.NotasFiscais();
    if (r.Erros().Count() == 0 && notas.Count() > 0 &&
        notas.Items(notas.Count() - 1).NFSe().IdentificacaoRps.Numero == r.NumeroRps)
      Guardar(notas.Items(notas.Count() - 1), r.ArquivoRetorno);
  });
}

void TFiscNFSeProviderEquiplano::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    const TFiscXmlNode* l = Filho(raiz, "listaNfse");
    if (!l) return;
    bool alguma = false;
    for (const TFiscXmlNode* f : l->Childrens()) {
      if (f->NodeType() != dfe::ntElement || (f->LocalName() != "nfse" && f->LocalName() != "nfs")) continue;
      alguma = true;
      const TFiscXmlNode* interna = Filho(f, "nfse");
      const std::string rps = Texto(interna ? interna : f, "nrRps");
      if (rps.empty()) continue;
      SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(rps), f->OuterXml()));
    }
    if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  });
}

void TFiscNFSeProviderEquiplano::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  Ler(r, [&](const TFiscXmlNode* raiz) {
    r.RetCancelamento().Situacao = Texto(raiz, "sucesso");
    r.RetCancelamento().DataHora = DataHoraIso(raiz, "dtCancelamento");
  });
}

}  // namespace quinvo::nfse
