// Saatri's hooks (hooks.h).
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

// The UsernameToken needs the issuer's user and password: without them
// nothing goes out.
void CredenciaisSaatri(TFiscNFSeProviderDados& p, TServicoNFSe, TNFSeWebserviceResponse& r) {
  // The early return means one error per call: with both fields empty only X119 is recorded, and
  // X120 shows up once the user is filled in.
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  if (e.WSUser.empty()) return (void)r.AdicionarErro("X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) r.AdicionarErro("X120", "Emitente.WSSenha não informada.");
}

// Looks at direct children only and compares the local name, so a namespace prefix does not
// matter. The first match wins; a null parent gives null, which lets lookups be chained.
dfe::TFiscXmlNode* FilhoSaatri(dfe::TFiscXmlNode* pai, std::string_view nome) {
  if (!pai) return nullptr;
  for (dfe::TFiscXmlNode* c : pai->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) return c;
  return nullptr;
}

// The vendor's tax-reform group closing the 2.03 declaration: the DPS's
// indicators and the computed NFS-e's base, rates and values.
dfe::TFiscXmlNodePtr IbsCbsSaatri(TNFSeWClass& w) {
  // Nothing is calculated here: the values under n must already be filled when the XML is written.
  const TIBSCBSDPS& d = w.NFSe.IBSCBS;
  const TIBSCBSNfse& n = w.NFSe.infNFSe.IBSCBS;
  auto e = w.CreateElement("IbsCbs");
  w.EscreverCampo(e.get(), tcInt, "#1", "MunicipioIncidencia", 7, 7, 1, static_cast<long long>(n.cLocalidadeIncid));
  // Only ifNao gives "2"; every other value of indFinal goes out as "1".
  w.EscreverCampo(e.get(), tcStr, "#2", "IndicadorFinalidade", 1, 1, 1, std::string(d.indFinal == ifNao ? "2" : "1"));
  w.EscreverCampo(e.get(), tcStr, "#3", "IndicadorOperacao", 6, 6, 1, d.cIndOp);
  w.EscreverCampo(e.get(), tcStr, "#4", "ClassificacaoTributaria", 6, 6, 1, d.valores.trib.gIBSCBS.cClassTrib);
  w.EscreverCampo(e.get(), tcStr, "#5", "IndicadorDestino", 1, 1, 1, indDestToStr(d.indDest));
  w.EscreverCampo(e.get(), tcDe2, "#6", "BaseCalculo", 1, 15, 1, n.valores.vBC);
  // One row per tax, since the three groups share the same four fields. The row order is the order
  // of the elements in the XML.
  const struct {
    const char* tag;
    double percentual, reducao, efetiva, valor;
  } grupos[] = {
      {"IbsMunicipal", n.valores.mun.pIBSMun, n.valores.mun.pRedAliqMun, n.valores.mun.pAliqEfetMun,
       n.totCIBS.gIBS.gIBSMunTot.vIBSMun},
      {"IbsEstadual", n.valores.uf.pIBSUF, n.valores.uf.pRedAliqUF, n.valores.uf.pAliqEfetUF,
       n.totCIBS.gIBS.gIBSUFTot.vIBSUF},
      {"Cbs", n.valores.fed.pCBS, n.valores.fed.pRedAliqCBS, n.valores.fed.pAliqEfetCBS, n.totCIBS.gCBS.vCBS},
  };
  for (const auto& g : grupos) {
    auto x = w.CreateElement(g.tag);
    w.EscreverCampo(x.get(), tcDe2, "#7", "Percentual", 1, 7, 1, g.percentual);
    w.EscreverCampo(x.get(), tcDe2, "#8", "PercRedAliq", 1, 7, 0, g.reducao);
    w.EscreverCampo(x.get(), tcDe2, "#9", "PercAliqEfet", 1, 7, 1, g.efetiva);
    w.EscreverCampo(x.get(), tcDe2, "#10", "Valor", 1, 15, 1, g.valor);
    // The move hands x over to e, so its fields have to be written before this line.
    e->AppendChild(std::move(x));
  }
  return e;
}

// 2.03: Servico closes with the PIS/COFINS situation and withholding,
// Valores with the PIS and COFINS rates; the declaration with the
// Simples Nacional's apportionment regime and the IbsCbs group.
void AposGerarSaatri203(TFiscNFSeProviderDados&, TNFSeWClass& w) {
  dfe::TFiscXmlNode* raiz = w.Document().Root();
  dfe::TFiscXmlNode* inf = raiz ? raiz->Childrens().FindAnyNs("InfDeclaracaoPrestacaoServico") : nullptr;
  // With no root or no declaration node there is nothing to extend, and the document stays as it
  // was generated.
  if (!inf) return;
  const auto& v = w.NFSe.Servico.Valores;
  // The search goes one level at a time, so a "Servico" or "Valores" nested elsewhere in the
  // declaration is not picked up by mistake.
  if (dfe::TFiscXmlNode* serv = FilhoSaatri(inf, "Servico")) {
    if (dfe::TFiscXmlNode* val = FilhoSaatri(serv, "Valores")) {
      w.EscreverCampo(val, tcDe2, "#1", "AliquotaPis", 1, 15, 0, v.AliquotaPis);
      w.EscreverCampo(val, tcDe2, "#2", "AliquotaCofins", 1, 15, 0, v.AliquotaCofins);
    }
    // Written after the rates because these two belong to Servico itself, not to Valores.
    w.EscreverCampo(serv, tcStr, "#3", "CSTPisCofins", 1, 15, 0, CSTToStr(v.tribFed.CST));
    w.EscreverCampo(serv, tcStr, "#4", "RetencaoPisCofinsCsll", 1, 15, 0, tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
  }
  w.EscreverCampo(inf, tcStr, "#5", "RegimeApuracaoSN", 1, 1, 1, RegimeApuracaoSNToStr(w.NFSe.RegimeApuracaoSN));
  // Appended last, after RegimeApuracaoSN, since the group has to close the declaration.
  inf->AppendChild(IbsCbsSaatri(w));
}

}  // namespace

// Each constant names a single hook; the other members of TGanchos keep their defaults.
const TGanchos kGanchosSaatri{.antesPreparo = &CredenciaisSaatri};
const TGanchos kGanchosSaatri203{.aposGerar = &AposGerarSaatri203};

}  // namespace quinvo::nfse::provedores
