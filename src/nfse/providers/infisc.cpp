// Infisc 1.00 and 1.01: the "NFS-e" writer and reader, the requests and
// answers of the vendor's five services.
#include "nfse/providers/infisc.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/provider_dados.h"
#include "platform/base/datetime.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using namespace dfe;  // the field kinds

namespace {

constexpr std::pair<const char*, int> kUFs[] = {
    {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17}, {"MA", 21}, {"PI", 22},
    {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27}, {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32},
    {"RJ", 33}, {"SP", 35}, {"PR", 41}, {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53}};

std::string Zeros(const std::string& s, size_t n) {
  return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), '0') + s;
}

std::string Maiusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

bool Definida(TDateTime d) { return !texto::EhDataZero(d) && d != TDateTime{}; }

std::vector<const TFiscXmlNode*> Filhos(const TFiscXmlNode* n, std::string_view nome) {
  std::vector<const TFiscXmlNode*> r;
  if (n)
    for (auto* c : n->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) r.push_back(c);
  return r;
}

}  // namespace

// ---- writer ------------------------------------------------------------------

bool TNFSeW_Infisc::GerarXml() {
  Configuracao();
  ListaDeAlertas().Clear();
  Document().Clear();
  Opcoes().DecimalChar = '.';
  NFSe.InfID.ID = NFSe.Numero;
  const bool v101 = FPVersao == ve101;
  const TNFSe& n = NFSe;
  auto raiz = CreateElement("NFS-e");
  auto inf = CreateElement("infNFSe");
  TFiscXmlNode* i = inf.get();
  i->SetAttribute("versao", FpAOwner.ConfigWebServices().VersaoDados);
  i->AppendChild(GerarId());

  auto pr = CreateElement(v101 ? "prest" : "emit");
  const auto& p = n.Prestador;
  Campo(pr.get(), tcStr, "CNPJ", 1, 14, 1, p.IdentificacaoPrestador.CpfCnpj);
  Campo(pr.get(), tcStr, "xNome", 1, 100, 1, p.RazaoSocial);
  Campo(pr.get(), tcStr, "xFant", 1, 60, 0, p.NomeFantasia);
  Campo(pr.get(), tcStr, "IM", 1, 15, 1, p.IdentificacaoPrestador.InscricaoMunicipal);
  if (v101) {
    Campo(pr.get(), tcStr, "xEmail", 1, 50, 0, p.Contato.Email);
    Campo(pr.get(), tcStr, "xSite", 1, 50, 0, p.Contato.xSite);
  }
  pr->AppendChild(GerarEndereco("end", p.Endereco, false));
  Campo(pr.get(), tcStr, "fone", 1, 100, 1, p.Contato.Telefone);
  Campo(pr.get(), tcStr, "IE", 1, 15, 0, p.IdentificacaoPrestador.InscricaoEstadual);
  const auto reg = n.RegimeEspecialTributacao;
  Campo(pr.get(), tcStr, "regimeTrib", 1, 1, 1,
        reg == retNenhum || reg == retLucroReal || reg == retLucroPresumido ? "3"
        : reg == retMicroempresarioEmpresaPP                                 ? "2"
                                                                             : "1");
  i->AppendChild(std::move(pr));

  auto tom = CreateElement("TomS");
  const auto& t = n.Tomador;
  const std::string& doc = t.IdentificacaoTomador.CpfCnpj;
  if (doc.size() == 11) Campo(tom.get(), tcStr, "CPF", 1, 11, 1, doc);
  else Campo(tom.get(), tcStr, "CNPJ", 1, 14, 1, doc);
  Campo(tom.get(), tcStr, "xNome", 1, 100, 0, t.RazaoSocial);
  if (!t.Endereco.Endereco.empty()) tom->AppendChild(GerarEndereco("ender", t.Endereco, true));
  Campo(tom.get(), tcStr, "xEmail", 1, 100, 0, t.Contato.Email);
  Campo(tom.get(), tcStr, "IE", 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
  Campo(tom.get(), tcStr, "IM", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  Campo(tom.get(), tcStr, "fone", 1, 100, 0, t.Contato.Telefone);
  if (!v101 && n.Servico.MunicipioIncidencia != 0) {
    // The state of an IBGE code is its first two digits.
    std::string uf;
    for (const auto& [sigla, codigo] : kUFs)
      if (codigo == n.Servico.MunicipioIncidencia / 100000) uf = sigla;
    Campo(tom.get(), tcStr, "Praca", 1, 60, 1, ObterNomeMunicipio(n.Servico.MunicipioIncidencia) + "-" + uf);
  }
  i->AppendChild(std::move(tom));

  const auto& o = n.ConstrucaoCivil;
  if (!o.Endereco.Endereco.empty()) {
    auto g = CreateElement("dadosDaObra");
    TFiscXmlNode* d = g.get();
    Campo(d, tcStr, "xLogObra", 1, 100, 1, o.Endereco.Endereco);
    Campo(d, tcStr, "xComplObra", 1, 100, 1, o.Endereco.Complemento);
    Campo(d, tcStr, "vNumeroObra", 1, 6, 1, o.Endereco.Numero);
    Campo(d, tcStr, "xBairroObra", 1, 100, 1, o.Endereco.Bairro);
    Campo(d, tcStr, "xCepObra", 1, 8, 1, o.Endereco.CEP);
    Campo(d, tcStr, "cCidadeObra", 1, 7, 1, o.Endereco.CodigoMunicipio);
    Campo(d, tcStr, "xCidadeObra", 1, 60, 1, o.Endereco.xMunicipio);
    Campo(d, tcStr, "xUfObra", 1, 2, 1, o.Endereco.UF);
    Campo(d, tcInt, "cPaisObra", 1, 10, 1, static_cast<long long>(o.Endereco.CodigoPais));
    Campo(d, tcStr, "xPaisObra", 1, 100, 1, o.Endereco.xPais);
    Campo(d, tcStr, "numeroArt", 1, 12, 0, o.Art);
    Campo(d, tcStr, "numeroCei", 1, 12, 0, o.nCei);
    Campo(d, tcStr, "numeroProj", 1, 15, 0, o.nProj);
    Campo(d, tcStr, "numeroMatri", 1, 15, 0, o.nMatri);
    i->AppendChild(std::move(g));
  }

  const auto& tr = n.Transportadora;
  if (!tr.xCpfCnpjTrans.empty()) {
    auto g = CreateElement("transportadora");
    TFiscXmlNode* d = g.get();
    Campo(d, tcStr, "xNomeTrans", 1, 100, 1, tr.xNomeTrans);
    Campo(d, tcStr, "xCpfCnpjTrans", 1, 14, 1, tr.xCpfCnpjTrans);
    Campo(d, tcStr, "xInscEstTrans", 1, 15, 1, tr.xInscEstTrans);
    Campo(d, tcStr, "xPlacaTrans", 1, 7, 1, tr.xPlacaTrans);
    Campo(d, tcStr, "xEndTrans", 1, 100, 1, tr.xEndTrans);
    Campo(d, tcInt, "cMunTrans", 1, 7, 1, static_cast<long long>(tr.cMunTrans));
    Campo(d, tcStr, "xMunTrans", 1, 60, 1, tr.xMunTrans);
    Campo(d, tcStr, "xUfTrans", 1, 2, 1, tr.xUFTrans);
    Campo(d, tcInt, "cPaisTrans", 1, 4, 1, static_cast<long long>(tr.cPaisTrans));
    Campo(d, tcStr, "xPaisTrans", 1, 100, 1, tr.xPaisTrans);
    Campo(d, tcInt, "vTipoFreteTrans", 1, 1, 1, static_cast<long long>(tr.vTipoFreteTrans == tfTomador ? 1 : 0));
    i->AppendChild(std::move(g));
  }

  FPdTotBCISS = FPdTotISS = 0;
  const int itens = n.Servico.ItemServico.Count();
  for (int k = 0; k < itens; ++k) i->AppendChild(GerarItem(k));
  AlertarOcorrencias(itens, 999, "#54", "det");

  if (v101 && n.Despesa.Count() > 0) {
    auto g = CreateElement("despesas");
    for (const auto& dp : n.Despesa) {
      auto d = CreateElement("despesa");
      Campo(d.get(), tcStr, "nItemDesp", 1, 100, 1, dp->nItemDesp);
      Campo(d.get(), tcStr, "xDesp", 1, 100, 1, dp->xDesp);
      Campo(d.get(), tcDat, "dDesp", 1, 15, 1, dp->dDesp);
      Campo(d.get(), tcDe2, "vDesp", 1, 15, 1, dp->vDesp);
      g->AppendChild(std::move(d));
    }
    AlertarOcorrencias(n.Despesa.Count(), 999, "#54", "despesa");
    i->AppendChild(std::move(g));
  }

  i->AppendChild(GerarTotal());

  const auto& parcelas = n.CondicaoPagamento.Parcelas;
  if (parcelas.Count() > 0) {
    auto g = CreateElement(v101 ? "faturas" : "cobr");
    int k = 0;
    for (const auto& pp : parcelas) {
      auto d = CreateElement(v101 ? "fat" : "dup");
      if (v101) {
        Campo(d.get(), tcStr, "nItem", 1, 9, 1, std::to_string(++k));
        Campo(d.get(), tcStr, "nFat", 1, 9, 1, pp->Parcela);
        Campo(d.get(), tcDat, "dVenc", 1, 10, 1, pp->DataVencimento);
        Campo(d.get(), tcDe2, "vFat", 1, 15, 1, pp->Valor);
      } else {
        Campo(d.get(), tcStr, "nDup", 1, 9, 1, pp->Parcela);
        Campo(d.get(), tcDat, "dVenc", 1, 10, 1, pp->DataVencimento);
        Campo(d.get(), tcDe2, "vDup", 1, 15, 1, pp->Valor);
        Campo(d.get(), tcStr, "bBol", 1, 1, 1, "2");
      }
      g->AppendChild(std::move(d));
    }
    AlertarOcorrencias(parcelas.Count(), 999, "#54", v101 ? "fat" : "dup");
    i->AppendChild(std::move(g));
  }

  const std::string& obs = n.OutrasInformacoes;
  if (!v101) {
    if (!texto::TrimFisc(obs).empty()) {
      auto g = CreateElement("Observacoes");
      Campo(g.get(), tcStr, "xinf", 1, 100, 1, obs.substr(0, 100));
      i->AppendChild(std::move(g));
    }
  } else {
    Campo(i, tcStr, "infAdicLT", 1, 100, 1, std::to_string(n.Servico.MunicipioIncidencia));
    // Pieces of 250 characters, every character in exactly one.
    for (size_t a = 0; a < obs.size(); a += 250) Campo(i, tcStr, "infAdic", 1, 100, 1, obs.substr(a, 250));
    Campo(i, tcStr, "infAdicAT", 1, 1, 1, std::string(n.infAdicAT == snSim ? "1" : "0"));
  }
  raiz->AppendChild(std::move(inf));
  Document().SetRoot(std::move(raiz));
  return true;
}

TFiscXmlNodePtr TNFSeW_Infisc::GerarId() {
  const bool v101 = FPVersao == ve101;
  TNFSe& n = NFSe;
  const auto& p = n.Prestador;
  int uf = -1;
  for (const auto& [sigla, codigo] : kUFs)
    if (Maiusculas(p.Endereco.UF) == sigla) uf = codigo;
  n.refNF = (uf < 0 ? std::string("-1") : std::to_string(uf)) +
            Zeros(texto::LetrasENumerosMaiusculas(p.IdentificacaoPrestador.CpfCnpj), 14) + n.ModeloNFSe +
            Zeros(Maiusculas(texto::TrimFisc(n.SeriePrestacao)), 3) + Zeros(texto::TrimFisc(n.Numero), 9) +
            Zeros(std::to_string(n.cNFSe), 9);
  auto g = CreateElement("Id");
  TFiscXmlNode* d = g.get();
  Campo(d, tcInt, "cNFS-e", 1, 9, 1, static_cast<long long>(n.cNFSe));
  if (!v101) Campo(d, tcStr, "natOp", 1, 50, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
  Campo(d, tcStr, "mod", 1, 2, 1, n.ModeloNFSe);
  Campo(d, tcStr, "serie", 1, 2, 1, n.SeriePrestacao);
  Campo(d, tcStr, "nNFS-e", 1, 9, 1, n.Numero);
  Campo(d, tcStr, "dEmi", 1, 10, 1, texto::FormatarDataHora(n.DataEmissao, "yyyy-mm-dd"));
  Campo(d, tcStr, "hEmi", 1, 10, 1, texto::FormatarDataHora(n.DataEmissao, "hh:nn"));
  Campo(d, tcStr, "tpNF", 1, 1, 1, "1");
  if (!v101) Campo(d, tcStr, "cMunFG", 1, 7, 1, n.Servico.CodigoMunicipio);
  Campo(d, tcStr, "refNF", 1, 39, 1, n.refNF);
  Campo(d, tcStr, "tpImp", 1, 1, 1, "1");
  Campo(d, tcStr, "tpEmis", 1, 1, 1, n.TipoEmissao == teContigenciaNFSe ? "C" : "N");
  if (!v101) {
    Campo(d, tcStr, "anulada", 1, 1, 1, "N");
    return g;
  }
  Campo(d, tcStr, "cancelada", 1, 1, 1, n.StatusRps == srCancelado ? "S" : "N");
  Campo(d, tcStr, "canhoto", 1, 1, 1, nfseCanhotoToStr(n.Canhoto));
  Campo(d, tcStr, "ambienteEmi", 1, 1, 1, n.Producao == snSim ? "1" : "2");
  Campo(d, tcStr, "formaEmi", 1, 1, 1, "2");
  Campo(d, tcStr, "empreitadaGlobal", 1, 1, 1, EmpreitadaGlobalToStr(n.EmpreitadaGlobal));
  Campo(d, tcInt, "codRPS", 0, 1, 0, static_cast<long long>(n.id_sis_legado));
  Campo(d, tcStr, "rps", 0, 1, 0, n.IdentificacaoRps.Numero);
  Campo(d, tcStr, "serierps", 0, 1, 0, n.IdentificacaoRps.Serie);
  Campo(d, tcStr, "dataEmissaoRpsPapel", 0, 1, 0, texto::FormatarDataHora(n.DataEmissaoRps, "yyyy-mm-dd"));
  Campo(d, tcStr, "enviarEmail", 0, 1, 0, "N");
  Campo(d, tcStr, "cLocPrestacao", 1, 15, 1, p.Endereco.CodigoMunicipio);
  Campo(d, tcInt, "cPaisPrestacao", 1, 4, 1, static_cast<long long>(p.Endereco.CodigoPais));
  return g;
}

TFiscXmlNodePtr TNFSeW_Infisc::GerarEndereco(const char* tag, const TEndereco& e, bool tomador) {
  auto g = CreateElement(tag);
  TFiscXmlNode* d = g.get();
  const int oc = tomador ? 0 : 1;
  Campo(d, tcStr, "xLgr", 1, 100, oc, e.Endereco);
  Campo(d, tcStr, "nro", 1, 15, oc, e.Numero);
  Campo(d, tcStr, "xCpl", 1, 100, 0, e.Complemento);
  Campo(d, tcStr, "xBairro", 1, 100, oc, e.Bairro);
  Campo(d, tcStr, "cMun", 1, 7, oc, e.CodigoMunicipio);
  Campo(d, tcStr, "xMun", 1, 60, oc, e.xMunicipio);
  Campo(d, tcStr, "UF", 1, 2, oc, e.UF);
  Campo(d, tcStr, "CEP", 1, 8, oc, e.CEP);
  Campo(d, tcInt, "cPais", 1, 10, oc, static_cast<long long>(tomador && e.CodigoPais == 0 ? 1058 : e.CodigoPais));
  Campo(d, tcStr, "xPais", 1, 100, oc, tomador && e.xPais.empty() ? std::string("Brasil") : e.xPais);
  return g;
}

TFiscXmlNodePtr TNFSeW_Infisc::GerarItem(int k) {
  const bool v101 = FPVersao == ve101;
  const TNFSe& n = NFSe;
  const auto& it = n.Servico.ItemServico[k];
  auto det = CreateElement("det");
  Campo(det.get(), tcStr, "nItem", 1, 2, 1, std::to_string(k + 1));
  auto serv = CreateElement("serv");
  TFiscXmlNode* s = serv.get();
  Campo(s, tcStr, "cServ", 1, 2, 1, it.CodServ);
  if (v101) Campo(s, tcStr, "cLCServ", 1, 2, 1, it.CodLCServ);
  Campo(s, tcStr, "xServ", 1, 12, 1,
        it.Descricao + (it.ItemListaServico.empty() ? std::string() : " (Class.: " + it.ItemListaServico + ")"));
  if (v101) {
    Campo(s, tcStr, "localTributacao", 1, 4, 1, std::to_string(n.Servico.MunicipioIncidencia));
    Campo(s, tcStr, "localVerifResServ", 1, 4, 1, "1");
  }
  Campo(s, tcStr, "uTrib", 1, 6, 1, it.Unidade);
  Campo(s, tcDe2, "qTrib", 1, 15, 1, it.Quantidade);
  Campo(s, v101 ? tcDe4 : tcDe3, "vUnit", 1, 15, 1, it.ValorUnitario);
  Campo(s, tcDe2, "vServ", 1, 15, 0, it.ValorTotal);
  Campo(s, tcDe2, "vDesc", 1, 15, 0, it.DescontoIncondicionado);
  if (v101) Campo(s, tcDe2, "vDed", 1, 15, 0, it.ValorDeducoes);
  const int regra = n.RegimeEspecialTributacao == retSimplesNacional || n.OptanteSimplesNacional == snSim ? 1 : 0;
  if (it.ValorISSST == 0) Campo(s, tcDe2, "vBCISS", 1, 15, regra, it.BaseCalculo);
  Campo(s, tcDe2, "pISS", 1, 15, regra, it.Aliquota);
  Campo(s, tcDe2, "vISS", 1, 15, regra, it.ValorISS);
  FPdTotBCISS += it.BaseCalculo;
  FPdTotISS += it.ValorISS;
  Campo(s, tcDe2, "pRed", 1, 15, 0, it.AliqReducao);
  Campo(s, tcDe2, "vRed", 1, 15, 0, it.ValorReducao);
  auto v = [&](const char* tag, double x) { Campo(s, tcDe2, tag, 1, 15, 1, x); };
  auto x = [&](const char* tag, const char* texto_) { Campo(s, tcStr, tag, 1, 100, 1, texto_); };
  if (it.ValorINSS > 0) {
    if (v101) v("vBCINSS", it.ValorBCINSS), v("pRetINSS", it.AliqRetINSS);
    v("vRetINSS", it.ValorINSS);
  }
  if (it.ValorIRRF > 0) {
    if (v101) v("vBCRetIR", it.ValorBCRetIRRF), v("pRetIR", it.AliqRetIRRF), v("vRetIR", it.ValorIRRF);
    else x("xRetIRF", "Retenção IRRF"), v("vRetIRF", it.ValorIRRF);
  }
  if (v101) {
    if (it.ValorCOFINS > 0) v("vBCCOFINS", it.ValorBCCOFINS), v("pRetCOFINS", it.AliqRetCOFINS), v("vRetCOFINS", it.ValorCOFINS);
    if (it.ValorCSLL > 0) v("vBCCSLL", it.ValorBCCSLL), v("pRetCSLL", it.AliqRetCSLL), v("vRetCSLL", it.ValorCSLL);
  }
  if (it.ValorPIS > 0) {
    if (v101) v("vBCPISPASEP", it.ValorBCPIS), v("pRetPISPASEP", it.AliqRetPIS), v("vRetPISPASEP", it.ValorPIS);
    else x("xRetLei10833-PIS-PASEP", "Retenção PIS"), v("vRetLei10833-PIS-PASEP", it.ValorPIS);
  }
  if (!v101) {
    if (it.ValorCOFINS > 0) x("xRetLei10833-COFINS", "Retenção COFINS"), v("vRetLei10833-COFINS", it.ValorCOFINS);
    if (it.ValorCSLL > 0) x("xRetLei10833-CSLL", "Retenção CSLL"), v("vRetLei10833-CSLL", it.ValorCSLL);
  }
  v("totalAproxTribServ", it.totalAproxTribServ);
  if (v101 && (it.ValorPIS > 0 || it.ValorCOFINS > 0))
    Campo(s, tcStr, "tpRetPisCofins", 1, 1, 1, tpRetPisCofinsToStr(n.Servico.Valores.tribFed.tpRetPisCofins));
  Campo(s, tcStr, "cNBS", 9, 9, 0, n.Servico.CodigoNBS);
  det->AppendChild(std::move(serv));
  if (it.ValorISSST > 0) {
    auto st = CreateElement("ISSST");
    if (v101) {
      Campo(st.get(), tcDe2, "vRedBCST", 1, 15, 1, 0.0);
      Campo(st.get(), tcDe2, "vBCST", 1, 15, 0, it.BaseCalculo);
      Campo(st.get(), tcDe2, "pISSST", 1, 5, 0, it.AliqISSST);
    }
    Campo(st.get(), tcDe2, "vISSST", 1, 15, 0, it.ValorISSST);
    det->AppendChild(std::move(st));
  }
  return det;
}

TFiscXmlNodePtr TNFSeW_Infisc::GerarTotal() {
  const bool v101 = FPVersao == ve101;
  const auto& v = NFSe.Servico.Valores;
  auto g = CreateElement("total");
  TFiscXmlNode* t = g.get();
  if (!v101) Campo(t, tcDe2, "vReemb", 1, 15, 1, 0.0);
  Campo(t, tcDe2, "vServ", 1, 15, 0, v.ValorServicos);
  Campo(t, tcDe2, "vDesc", 1, 15, 0, v.DescontoIncondicionado);
  if (!v101) Campo(t, tcDe2, "vOutro", 1, 15, 0, v.OutrosDescontos);
  Campo(t, tcDe2, "vtNF", 1, 15, 1, v.ValorServicos);
  Campo(t, tcDe2, "vtLiq", 1, 15, 1, v.ValorLiquidoNfse);
  Campo(t, tcDe2, "totalAproxTrib", 1, 15, 0, v.totalAproxTrib);
  if (v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss > 0) {
    auto ret = CreateElement("Ret");
    const std::tuple<const char*, const char*, const char*, double> linhas[] = {
        {"xRetIRF", "Retenção IRRF", "vRetIR", v.ValorIr},
        {"xRetLei10833-PIS-PASEP", "Retenção PIS", "vRetPISPASEP", v.ValorPis},
        {"xRetLei10833-COFINS", "Retenção COFINS", "vRetCOFINS", v.ValorCofins},
        {"xRetLei10833-CSLL", "Retenção CSLL", "vRetCSLL", v.ValorCsll},
        {"xRetINSS", "Retenção INSS", "vRetINSS", v.ValorInss}};
    for (const auto& [tx, desc, tv, valor] : linhas) {
      if (valor <= 0) continue;
      if (!v101) Campo(ret.get(), tcStr, tx, 1, 100, 1, desc);
      Campo(ret.get(), tcDe2, tv, 1, 15, 1, valor);
    }
    t->AppendChild(std::move(ret));
  }
  if (v101) Campo(t, tcDe2, "vtLiqFaturas", 1, 15, 0, v.ValorLiquidoNfse);
  auto iss = CreateElement("ISS");
  if (v.IssRetido == stNormal) {
    Campo(iss.get(), tcDe2, "vBCISS", 1, 15, 0, FPdTotBCISS);
    Campo(iss.get(), tcDe2, "vISS", 1, 15, 0, FPdTotISS);
  } else if (v.IssRetido == stRetencao) {
    Campo(iss.get(), tcDe2, "vBCSTISS", 1, 15, 0, v.ValorServicos);
    Campo(iss.get(), tcDe2, "vSTISS", 1, 15, 0, v.ValorIssRetido);
  }
  t->AppendChild(std::move(iss));
  return g;
}

// ---- reader ------------------------------------------------------------------

namespace {

void LerEndereco(const TFiscXmlNode* n, TEndereco& e, TNFSeRClass& r,
                 std::string (TNFSeRClass::*nome)(long long, std::string&) const) {
  if (!n) return;
  e.Endereco = Texto(n, "xLgr");
  e.Numero = Texto(n, "nro");
  e.Complemento = Texto(n, "xCpl");
  e.Bairro = Texto(n, "xBairro");
  e.CodigoMunicipio = Texto(n, "cMun");
  e.xMunicipio = Texto(n, "xMun");
  e.UF = Texto(n, "UF");
  e.CEP = Texto(n, "CEP");
  if (e.xMunicipio.empty()) {
    std::string uf;
    const std::string c = texto::SomenteNumeros(e.CodigoMunicipio);
    e.xMunicipio = (r.*nome)(c.empty() || c.size() > 9 ? 0 : std::stoll(c), uf);
    if (e.UF.empty()) e.UF = uf;
  }
  e.CodigoPais = InteiroLido(n, "cPais");
  e.xPais = Texto(n, "xPais");
}

}  // namespace

bool TNFSeR_Infisc::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  tpXML = Arquivo.find("NFS-e") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  LerXmlNfse(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

bool TNFSeR_Infisc::LerXmlNfse(const TFiscXmlNode* raiz) {
  // The root itself may be "NFS-e" (a stored document) or hold it.
  const TFiscXmlNode* topo = raiz && raiz->LocalName() == "NFS-e" ? raiz : Filho(raiz, "NFS-e");
  const TFiscXmlNode* n = Filho(topo ? topo : raiz, "infNFSe");
  if (!n) n = topo;
  if (!n) return true;
  TNFSe& d = NFSe;
  bool ok = false;
  if (const TFiscXmlNode* g = Filho(n, "Id")) {
    d.cNFSe = InteiroLido(g, "cNFS-e");
    d.CodigoVerificacao = std::to_string(d.cNFSe);
    const std::string nat = Texto(g, "natOp");
    d.NaturezaOperacao = nat.empty() ? noNenhum : StrToNaturezaOperacao(nat);
    d.SeriePrestacao = Texto(g, "serie");
    d.Numero = Texto(g, "nNFS-e");
    d.Competencia = DataHora(g, "dEmi");
    d.refNF = Texto(g, "refNF");
    d.InfID.ID = texto::SomenteNumeros(d.CodigoVerificacao);
    const std::string h = Texto(g, "hEmi");
    auto parte = [&](size_t a) {
      const std::string s = h.size() >= a + 2 ? h.substr(a, 2) : std::string();
      return s.size() == 2 && texto::SomenteDigitos(s) ? std::stoi(s) : 0;
    };
    if (!texto::EhDataZero(d.Competencia) && d.Competencia != TDateTime{}) {
      const auto p = DecodeDateTime(d.Competencia);
      d.DataEmissao = EncodeDateTime(p.year, p.month, p.day, parte(0), parte(3), 0);
    }
    d.Servico.CodigoMunicipio = Texto(g, "cMunFG");
    d.Servico.MunicipioIncidencia = InteiroLido(g, "cMunFG");
    d.ModeloNFSe = Texto(g, "mod");
    d.SituacaoNfse = Texto(g, "cancelada") == "S" ? snCancelado : snNormal;
    d.MotivoCancelamento = Texto(g, "motCanc");
    d.Producao = Texto(g, "ambienteEmi") == "1" ? snSim : snNao;
    d.EmpreitadaGlobal = Texto(g, "empreitadaGlobal") == "1" ? EgConstrucaoCivil : EgOutros;
  }
  const TFiscXmlNode* e = Filho(n, "emit");
  if (!e) e = Filho(n, "prest");
  if (e) {
    auto& p = d.Prestador;
    p.RazaoSocial = Texto(e, "xNome");
    p.NomeFantasia = Texto(e, "xFant");
    p.IdentificacaoPrestador.CpfCnpj = Texto(e, "CNPJ");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(e, "IM");
    p.IdentificacaoPrestador.InscricaoEstadual = Texto(e, "IE");
    LerEndereco(Filho(e, "end"), p.Endereco, *this, &TNFSeRClass::ObterNomeMunicipio);
    const std::string reg = Texto(e, "regimeTrib");
    const int r = !reg.empty() && reg.size() < 9 && texto::SomenteDigitos(reg) ? std::stoi(reg) : 1;
    d.RegimeEspecialTributacao = r == 1 ? retSimplesNacional : r == 2 ? retMicroempresarioEmpresaPP : retLucroReal;
    p.Contato.Telefone = Texto(e, "fone");
    p.Contato.Email = Texto(e, "xEmail");
    p.Contato.xSite = Texto(e, "xSite");
  }
  if (const TFiscXmlNode* t = Filho(n, "TomS")) {
    auto& tom = d.Tomador;
    tom.RazaoSocial = Texto(t, "xNome");
    tom.IdentificacaoTomador.CpfCnpj = Texto(t, "CNPJ");
    if (tom.IdentificacaoTomador.CpfCnpj.empty()) tom.IdentificacaoTomador.CpfCnpj = Texto(t, "CPF");
    tom.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "IM");
    tom.IdentificacaoTomador.InscricaoEstadual = Texto(t, "IE");
    LerEndereco(Filho(t, "ender"), tom.Endereco, *this, &TNFSeRClass::ObterNomeMunicipio);
    tom.Contato.Telefone = Texto(t, "fone");
    tom.Contato.Email = Texto(t, "xEmail");
  }
  if (const TFiscXmlNode* o = Filho(n, "dadosDaObra")) {
    auto& c = d.ConstrucaoCivil;
    c.Endereco.Endereco = Texto(o, "xLogObra");
    c.Endereco.Complemento = Texto(o, "xComplObra");
    c.Endereco.Numero = Texto(o, "vNumeroObra");
    c.Endereco.Bairro = Texto(o, "xBairroObra");
    c.Endereco.CEP = Texto(o, "xCepObra");
    c.Endereco.CodigoMunicipio = Texto(o, "cCidadeObra");
    c.Endereco.xMunicipio = Texto(o, "xCidadeObra");
    c.Endereco.UF = Texto(o, "xUfObra");
    c.Endereco.CodigoPais = InteiroLido(o, "cPaisObra");
    c.Endereco.xPais = Texto(o, "xPaisObra");
    c.Art = Texto(o, "numeroArt");
    c.nCei = Texto(o, "numeroCei");
    c.nProj = Texto(o, "numeroProj");
    c.nMatri = Texto(o, "numeroMatri");
  }
  auto& s = d.Servico;
  s.MunicipioIncidencia = 0;
  const auto dets = Filhos(n, "det");
  // The document's items are the note's: a second reading doubles nothing.
  if (!dets.empty()) s.ItemServico.Clear();
  for (const TFiscXmlNode* det : dets) {
    LerXMLIBSCBS(Filho(det, "IBSCBS"), d.IBSCBS);
    const TFiscXmlNode* sv = Filho(det, "serv");
    if (!sv) continue;
    auto& i = s.ItemServico.New();
    i.CodServ = Texto(sv, "cServ");
    i.Descricao = i.CodServ + " - " + Texto(sv, "xServ");
    i.Quantidade = DecimalLido(sv, "qTrib");
    i.ValorUnitario = DecimalLido(sv, "vUnit");
    i.ValorTotal = DecimalLido(sv, "vServ");
    i.DescontoIncondicionado = DecimalLido(sv, "vDesc");
    i.Aliquota = DecimalLido(sv, "pISS");
    i.ValorISS = DecimalLido(sv, "vISS");
    i.BaseCalculo = DecimalLido(sv, "vBCISS");
    i.ValorReducao = DecimalLido(sv, "vRed");
    i.ValorIRRF = DecimalLido(sv, "vRetIR");
    i.AliqRetIRRF = DecimalLido(sv, "pRetIR");
    i.ValorBCRetIRRF = DecimalLido(sv, "vBCRetIR");
    auto ou = [&](const char* a, const char* b) {
      const double x = DecimalLido(sv, a);
      return x != 0 ? x : DecimalLido(sv, b);
    };
    i.ValorPIS = ou("vRetLei10833-PIS-PASEP", "vRetPISPASEP");
    i.AliqRetPIS = DecimalLido(sv, "pRetPISPASEP");
    i.ValorBCPIS = DecimalLido(sv, "vBCPISPASEP");
    i.ValorCOFINS = ou("vRetLei10833-COFINS", "vRetCOFINS");
    i.AliqRetCOFINS = DecimalLido(sv, "pRetCOFINS");
    i.ValorBCCOFINS = DecimalLido(sv, "vBCCOFINS");
    i.ValorCSLL = ou("vRetLei10833-CSLL", "vRetCSLL");
    i.AliqRetCSLL = DecimalLido(sv, "pRetCSLL");
    i.ValorBCCSLL = DecimalLido(sv, "vBCCSLL");
    i.ValorINSS = DecimalLido(sv, "vRetINSS");
    i.AliqRetINSS = DecimalLido(sv, "pRetINSS");
    i.ValorBCINSS = DecimalLido(sv, "vBCINSS");
    i.CodLCServ = Texto(sv, "cLCServ");
    if (const TFiscXmlNode* st = Filho(det, "ISSST")) {
      i.AliqISSST = DecimalLido(st, "pISSST");
      i.ValorISSST = DecimalLido(st, "vISSST");
      i.BaseCalculo = DecimalLido(st, "vBCST");
    }
    i.totalAproxTribServ = DecimalLido(sv, "totalAproxTribServ");
    if (s.MunicipioIncidencia == 0) s.MunicipioIncidencia = InteiroLido(sv, "localTributacao");
    if (s.CodigoNBS.empty()) s.CodigoNBS = Texto(sv, "cNBS");
    if (const std::string t = Texto(sv, "tpRetPisCofins"); !t.empty())
      s.Valores.tribFed.tpRetPisCofins = StrTotpRetPisCofins(ok, t);
  }
  if (const TFiscXmlNode* t = Filho(n, "total")) {
    auto& v = s.Valores;
    v.ValorServicos = DecimalLido(t, "vServ");
    v.DescontoIncondicionado = DecimalLido(t, "vDesc");
    v.ValorLiquidoNfse = DecimalLido(t, "vtLiq");
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    v.ValorDespesasNaoTributaveis = DecimalLido(t, "vtDespesas");
    v.totalAproxTrib = DecimalLido(t, "totalAproxTrib");
    if (const TFiscXmlNode* iss = Filho(t, "ISS")) {
      v.BaseCalculo = DecimalLido(iss, "vBCISS");
      v.ValorIss = DecimalLido(iss, "vISS");
      v.ValorIssRetido = DecimalLido(iss, "vSTISS");
      if (v.ValorIssRetido > 0) v.IssRetido = stRetencao;
    }
    if (const TFiscXmlNode* ret = Filho(t, "Ret")) {
      v.ValorIr = DecimalLido(ret, "vRetIR");
      v.ValorPis = DecimalLido(ret, "vRetPISPASEP");
      v.ValorCofins = DecimalLido(ret, "vRetCOFINS");
      v.ValorCsll = DecimalLido(ret, "vRetCSLL");
      v.ValorInss = DecimalLido(ret, "vRetINSS");
      v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    }
  }
  // The expenses as the writer puts them (despesas/despesa), or flat.
  const auto grupos = Filhos(n, "despesas");
  if (!grupos.empty()) d.Despesa.Clear();
  for (const TFiscXmlNode* g : grupos) {
    auto entradas = Filhos(g, "despesa");
    if (entradas.empty()) entradas.push_back(g);
    for (const TFiscXmlNode* x : entradas) {
      auto& dp = d.Despesa.New();
      dp.nItemDesp = Texto(x, "nItemDesp");
      dp.xDesp = Texto(x, "xDesp");
      dp.dDesp = DataHora(x, "dDesp");
      dp.vDesp = DecimalLido(x, "vDesp");
    }
  }
  if (const TFiscXmlNode* t = Filho(n, "transportadora")) {
    auto& tr = d.Transportadora;
    tr.xNomeTrans = Texto(t, "xNomeTrans");
    tr.xCpfCnpjTrans = Texto(t, "xCpfCnpjTrans");
    tr.xInscEstTrans = Texto(t, "xInscEstTrans");
    tr.xPlacaTrans = Texto(t, "xPlacaTrans");
    tr.xEndTrans = Texto(t, "xEndTrans");
    tr.cMunTrans = InteiroLido(t, "cMunTrans");
    tr.xMunTrans = Texto(t, "xMunTrans");
    tr.xUFTrans = Texto(t, "xUfTrans");
    tr.cPaisTrans = InteiroLido(t, "cPaisTrans");
    tr.xPaisTrans = Texto(t, "xPaisTrans");
    tr.vTipoFreteTrans = StrTonfseFrete(ok, Texto(t, "vTipoFreteTrans"));
  }
  if (const TFiscXmlNode* f = Filho(n, "faturas")) {
    d.CondicaoPagamento.Parcelas.Clear();
    for (const TFiscXmlNode* x : Filhos(f, "fat")) {
      auto& p = d.CondicaoPagamento.Parcelas.New();
      p.Parcela = Texto(x, "nFat");
      p.DataVencimento = DataHora(x, "dVenc");
      p.Valor = DecimalLido(x, "vFat");
    }
  }
  std::string obs;
  for (const TFiscXmlNode* x : Filhos(n, "infAdic")) obs += x->Content();
  d.OutrasInformacoes = ComCRLF(obs, FpQuebradeLinha);
  d.infAdicAT = Texto(n, "infAdicAT") == "1" ? snSim : snNao;
  LerCampoLink();
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceInfisc::Operar(const char* operacao, const char* resultado, const std::string& m) {
  MsgOrig = m;
  const std::string op(operacao);
  return Executar({}, "<" + op + ">" + m + "</" + op + ">", {resultado},
                  {std::string("xmlns=\"") + kNameSpaceInfisc + "\""});
}

std::string TFiscNFSeXWebserviceInfisc::Recepcionar(const std::string&, const std::string& m) {
  return Operar("enviarLoteNotasRequest", "confirmaLote", m);
}
std::string TFiscNFSeXWebserviceInfisc::ConsultarLote(const std::string&, const std::string& m) {
  return Operar("obterCriticaLoteRequest", "resultadoLote", m);
}
std::string TFiscNFSeXWebserviceInfisc::ConsultarNFSePorFaixa(const std::string&, const std::string& m) {
  return Operar("obterLoteNotaFiscalRequest", "resPedidoLoteNFSe", m);
}
std::string TFiscNFSeXWebserviceInfisc::ConsultarNFSePorChave(const std::string&, const std::string& m) {
  return Operar("obterNotaFiscalRequest", "resPedidoNFSe", m);
}
std::string TFiscNFSeXWebserviceInfisc::Cancelar(const std::string&, const std::string& m) {
  return Operar("cancelarNotaFiscalRequest", "resCancelaNFSe", m);
}

std::string TFiscNFSeXWebserviceInfisc::TratarXmlRetornado(const std::string& aXML) {
  std::string s = provedores::DecodificarEntidades(ExtrairBody(aXML));
  s = SemDeclaracao(texto::TrimFisc(s));
  return dfe::RemoverEspacosEntreTags(dfe::RemoverQuebrasDeLinha(s));
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderInfisc::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaPorFaixa = g.DetalharServico = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarFaixaNfse = s.ConsultarNfseChave = s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
  FConfigWebServices.VersaoDados = "1.00";
  FConfigWebServices.VersaoAtrib = "1.0";
  FConfigWebServices.AtribVerLote = "versao";
  FConfigMsgDados.UsarNumLoteConsLote = true;
  SetXmlNameSpace(kNameSpaceInfisc);
  FConfigSchemas.Validar = false;
}

void TFiscNFSeProviderInfisc101::Configuracao() {
  TFiscNFSeProviderInfisc::Configuracao();
  auto& a = FConfigAssinar;
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSePorFaixa = a.ConsultarNFSePorChave = a.CancelarNFSe = true;
  a.IncluirURI = false;
  FConfigWebServices.VersaoDados = "1.1";
  auto& m = FConfigMsgDados;
  const std::pair<TDocElement*, const char*> kElementos[] = {{&m.LoteRps, "envioLote"},
                                                             {&m.ConsultarLote, "pedidoStatusLote"},
                                                             {&m.ConsultarNFSePorFaixa, "pedidoLoteNFSe"},
                                                             {&m.ConsultarNFSePorChave, "pedidoNFSe"},
                                                             {&m.CancelarNFSe, "pedCancelaNFSe"}};
  for (const auto& [e, nome] : kElementos) e->InfElemento = e->DocElemento = nome;
}

TnfseSimNao TFiscNFSeProviderInfisc::StrToSimNao(bool& ok, std::string_view s) {
  const std::string m = Maiusculas(std::string(s));
  ok = m == "S" || m == "N";
  return m == "S" ? snSim : snNao;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderInfisc::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_Infisc>(nfse, *this);
}
std::unique_ptr<TNFSeWClass> TFiscNFSeProviderInfisc101::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_Infisc101>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderInfisc::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_Infisc>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderInfisc::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceInfisc>(m, "text/xml");
}

std::string TFiscNFSeProviderInfisc::V() const {
  return " " + FConfigWebServices.AtribVerLote + "=\"" + FConfigWebServices.VersaoAtrib + "\"";
}
std::string TFiscNFSeProviderInfisc::C() const {
  return texto::LetrasENumerosMaiusculas(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ);
}

std::string TFiscNFSeProviderInfisc::EnvolverRps(const std::string& rps) {
  return "<NFS-e>" + provedores::ConteudoInterno(rps, "NFS-e") + "</NFS-e>";
}

void TFiscNFSeProviderInfisc::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<envioLote" + V() + "><CNPJ>" + C() + "</CNPJ><dhTrans>" +
                   FormatDateTimePattern(NowLocal(), "yyyy-mm-dd hh:nn:ss") + "</dhTrans>" + p.Xml + "</envioLote>";
}

void TFiscNFSeProviderInfisc::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.NumeroLote.empty()) return void(r.AdicionarErro("X111", "Número do Lote não informado."));
  r.ArquivoEnvio = "<pedidoStatusLote" + V() + "><CNPJ>" + C() + "</CNPJ><cLote>" + texto::EscaparXml(r.NumeroLote) +
                   "</cLote></pedidoStatusLote>";
}

void TFiscNFSeProviderInfisc::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe();
  const auto x = [](const std::string& s) { return texto::EscaparXml(s); };
  if (i.tpConsulta == tcPorChave) {
    if (i.ChaveNFSe.empty()) return void(r.AdicionarErro("X118", "Chave da NFSe não informada."));
    r.Metodo = tmConsultarNFSePorChave;
    r.ArquivoEnvio = "<pedidoNFSe" + V() + "><CNPJ>" + C() + "</CNPJ><chvAcessoNFS-e>" + x(i.ChaveNFSe) +
                     "</chvAcessoNFS-e></pedidoNFSe>";
    return;
  }
  if (i.tpConsulta != tcPorFaixa && i.tpConsulta != tcPorPeriodo)
    return void(r.AdicionarErro("X001", "Serviço não implementado pelo Provedor."));
  const std::string numeros = "<notaInicial>" + x(i.NumeroIniNFSe) + "</notaInicial><notaFinal>" +
                              x(i.NumeroFinNFSe) + "</notaFinal>";
  auto data = [](const char* tag, TDateTime d) {
    return std::string("<") + tag + ">" + texto::FormatarDataHora(d, "yyyy-mm-dd") + "</" + tag + ">";
  };
  std::string f;
  if (FConfigGeral.Versao == ve101) {
    f = numeros;
    if (Definida(i.DataInicial)) f += data("emissaoInicial", i.DataInicial);
    if (Definida(i.DataFinal)) f += data("emissaoFinal", i.DataFinal);
  } else if (!i.NumeroIniNFSe.empty() && !i.NumeroFinNFSe.empty()) {
    f = numeros;
  } else {
    f = data("emissaoInicial", i.DataInicial) + data("emissaoFinal", i.DataFinal);
  }
  if (!i.SerieNFSe.empty()) f += "<serieNotaFiscal>" + x(i.SerieNFSe) + "</serieNotaFiscal>";
  r.Metodo = tmConsultarNFSePorFaixa;
  r.ArquivoEnvio = "<pedidoLoteNFSe" + V() + "><CNPJ>" + C() + "</CNPJ>" + f + "</pedidoLoteNFSe>";
}

void TFiscNFSeProviderInfisc::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento();
  if (i.ChaveNFSe.empty()) return void(r.AdicionarErro("X118", "Chave da NFSe não informada."));
  if (i.CodCancelamento.empty()) return void(r.AdicionarErro("X109", "Código de Cancelamento não informado."));
  r.ArquivoEnvio = "<pedCancelaNFSe" + V() + "><CNPJ>" + C() + "</CNPJ><chvAcessoNFS-e>" +
                   texto::EscaparXml(i.ChaveNFSe) + "</chvAcessoNFS-e><motivo>" + texto::EscaparXml(i.CodCancelamento) +
                   "</motivo></pedCancelaNFSe>";
}

void TFiscNFSeProviderInfisc::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                const std::string& lista, const std::string& item) {
  const TFiscXmlNode* l = Filho(raiz, lista);
  if (!l) l = raiz;
  for (const TFiscXmlNode* m : Filhos(l, item)) {
    std::string t = Texto(m, item);
    if (t.empty()) t = texto::TrimFisc(m->Content());
    if (t.empty()) continue;
    if (FpSituacao == "100") r.AdicionarAlerta("", t);
    else r.AdicionarErro("", t);
  }
}

namespace {
std::vector<const TFiscXmlNode*> Entradas(const TFiscXmlNode* raiz) {
  auto v = Filhos(raiz, "NFS-e");
  return v.empty() ? Filhos(raiz, "NFSe") : v;
}
}  // namespace

void TFiscNFSeProviderInfisc::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  // The situation decides within the call that read it, never a later one.
  FpSituacao.clear();
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    r.NumeroLote = Texto(raiz, "cLote");
    r.Data = DataHora(raiz, "dhRecbto");
    r.Situacao = Texto(raiz, "sit");
    LerListaMensagens(raiz, r, "motivos", "mot");
  });
}

void TFiscNFSeProviderInfisc::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  FpSituacao.clear();
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    r.NumeroLote = Texto(raiz, "cLote");
    r.Data = DataHora(raiz, "dhRecbto");
    r.Situacao = Texto(raiz, "sit");
    const auto nfses = Entradas(raiz);
    if (nfses.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
    for (const TFiscXmlNode* e : nfses) {
      r.idNota = Texto(e, "chvAcessoNFSe");
      r.Situacao = FpSituacao = Texto(e, "sit");
      auto& s = r.Resumos().New();
      s.ChaveDFe = r.idNota;
      s.Situacao = r.Situacao;
      LerListaMensagens(e, r, "motivos", "mot");
    }
  });
  FpSituacao.clear();
}

void TFiscNFSeProviderInfisc::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  FpSituacao.clear();
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "motivos", "mot");
    const auto nfses = Entradas(raiz);
    if (nfses.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
    for (const TFiscXmlNode* e : nfses) {
      const TFiscXmlNode* id = Filho(Filho(e, "infNFSe"), "Id");
      if (!id) break;
      const std::string numero = Texto(id, "nNFS-e");
      TNotaFiscal* nota = numero.empty() ? nullptr : FAOwner.NotasFiscais().FindByNFSe(numero);
      SalvarXmlNfse(CarregarXmlNfse(nota, e->OuterXml()));
    }
  });
}

void TFiscNFSeProviderInfisc::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  FpSituacao.clear();
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerListaMensagens(raiz, r, "motivos", "mot");
    r.DataCanc = DataHora(raiz, "dhRecbto");
    r.Protocolo = Texto(raiz, "nProt");
    r.Situacao = Texto(raiz, "sit");
    if (r.Situacao == "100") r.DescSituacao = "NFS-e Cancelada";
  });
}

}  // namespace quinvo::nfse
