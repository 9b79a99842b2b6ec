// Reading of the tax-reform (IBS/CBS) groups every layout that carries them
// shares, from XML and from the NFS-e INI text. Codes a converter refuses
// raise its error; everything absent reads as empty.
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_table.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/ibscbs_tables.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/writer_base.h"
#include "nfse/model/code_tables.h"

namespace quinvo::nfse {

using dfe::TFiscXmlNode;
namespace g = dfe::grupo;
namespace t = secoes_ibscbs;

namespace {

// Children by qualified name (prefix included).
template <class F>
void CadaFilhoQualificado(const TFiscXmlNode* n, std::string_view nome, F&& f) {
  if (!n) return;
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->Name() == nome) f(c);
}

const TFiscXmlNode* FilhoQualificado(const TFiscXmlNode* n, std::string_view nome) {
  const TFiscXmlNode* r = nullptr;
  CadaFilhoQualificado(n, nome, [&](const TFiscXmlNode* c) {
    if (!r) r = c;
  });
  return r;
}

std::string TextoQualificado(const TFiscXmlNode* n, std::string_view nome) {
  const auto* c = FilhoQualificado(n, nome);
  return c ? dfe::texto::TrimFisc(c->Content()) : std::string();
}

int Inteiro(const TFiscXmlNode* n, std::string_view nome) {
  return static_cast<int>(NumeroDoTexto(Texto(n, nome)));
}

dfe::TDateTime Data(const TFiscXmlNode* n, std::string_view nome) { return DataHora(n, nome); }

// Each child element of the given local name.
template <class F>
void CadaFilho(const TFiscXmlNode* n, std::string_view nome, F&& f) {
  if (!n) return;
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) f(c);
}

}  // namespace

// ---- XML -------------------------------------------------------------------

void TNFSeRClass::LerXMLIBSCBS(const TFiscXmlNode* n, TIBSCBSDPS& ib) {
  if (!n) return;
  if (FpVersaoNT == ntPNNenhuma) {
    const std::string fin = Texto(n, "finNFSe");
    if (!fin.empty()) ib.finNFSe = StrTofinNFSe(fin);
  }
  ib.indFinal = StrToindFinal(Texto(n, "indFinal"));
  ib.cIndOp = Texto(n, "cIndOp");
  ib.tpOper = StrTotpOperGovNFSe(Texto(n, "tpOper"));
  FpIBSCBS = &ib;
  CadaFilhoQualificado(FilhoQualificado(n, "gRefNFSe"), "refNFSe",
                       [&](const TFiscXmlNode* r) { LerXMLRefNFSe(r); });
  FpIBSCBS = nullptr;
  ib.tpEnteGov = dfe::StrTotpEnteGov(Texto(n, "tpEnteGov"));
  const std::string dest = Texto(n, "indDest");
  if (!dest.empty()) ib.indDest = StrToindDest(dest);
  LerXMLDestinatario(Filho(n, "dest"), ib.dest);
  LerXMLImovel(Filho(n, "imovel"), ib.imovel);
  LerXMLValoresIBSCBS(Filho(n, "valores"), ib.valores);
}

void TNFSeRClass::LerXMLRefNFSe(const TFiscXmlNode* n) {
  if (!n) return;
  TIBSCBSDPS& ib = FpIBSCBS ? *FpIBSCBS : NFSe.IBSCBS;
  ib.gRefNFSe.New().refNFSe = dfe::texto::TrimFisc(n->Content());
}

void TNFSeRClass::LerXMLDestinatario(const TFiscXmlNode* n, TDadosdaPessoa& d) {
  if (!n) return;
  d.CNPJCPF = Texto(n, "CNPJ");
  if (d.CNPJCPF.empty()) d.CNPJCPF = Texto(n, "CPF");
  d.NIF = Texto(n, "NIF");
  bool ok = false;
  d.cNaoNIF = StrToNaoNIF(ok, Texto(n, "cNaoNIF"));
  d.xNome = Texto(n, "xNome");
  LerXMLEndereco(Filho(n, "end"), d.ender);
  d.fone = Texto(n, "fone");
  d.email = Texto(n, "email");
}

void TNFSeRClass::LerXMLEndereco(const TFiscXmlNode* n, Tender& e) {
  if (!n) return;
  if (const auto* nac = Filho(n, "endNac")) {
    e.endNac.cMun = Inteiro(nac, "cMun");
    e.endNac.CEP = Texto(nac, "CEP");
  }
  if (const auto* ext = Filho(n, "endExt")) {
    // The two-letter ISO code as its BACEN code (0 when the country table
    // lacks it).
    e.endExt.cPais = SiglaISOToCodigoPais(Texto(ext, "cPais"));
    g::LerCampos(ext, t::EndExtImovel(), &e.endExt);
  }
  e.xLgr = Texto(n, "xLgr");
  e.nro = Texto(n, "nro");
  e.xCpl = Texto(n, "xCpl");
  e.xBairro = Texto(n, "xBairro");
  std::string uf;
  e.DescricaoMunicipio = ObterNomeMunicipio(e.endNac.cMun, uf);
  if (e.UF.empty()) {
    e.UF = uf;
    e.endNac.UF = uf;
  }
}

void TNFSeRClass::LerXMLImovel(const TFiscXmlNode* n, TDadosimovel& i) {
  if (!n) return;
  i.inscImobFisc = Texto(n, "inscImobFisc");
  i.cCIB = Texto(n, "cCIB");
  LerXMLEnderecoImovel(Filho(n, "end"), i.ender);
}

void TNFSeRClass::LerXMLEnderecoImovel(const TFiscXmlNode* n, TenderImovel& e) {
  if (!n) return;
  e.CEP = Texto(n, "CEP");
  if (const auto* ext = Filho(n, "endExt")) g::LerCampos(ext, t::EndExtImovel(), &e.endExt);
  e.xLgr = Texto(n, "xLgr");
  e.nro = Texto(n, "nro");
  e.xCpl = Texto(n, "xCpl");
  e.xBairro = Texto(n, "xBairro");
}

void TNFSeRClass::LerXMLValoresIBSCBS(const TFiscXmlNode* n, Tvalorestrib& v) {
  if (!n) return;
  LerXMLgReeRepRes(Filho(n, "gReeRepRes"), v.gReeRepRes);
  LerXMLtrib(Filho(n, "trib"), v.trib);
}

void TNFSeRClass::LerXMLgReeRepRes(const TFiscXmlNode* n, TgReeRepRes& gr) {
  CadaFilho(n, "documentos", [&](const TFiscXmlNode* d) {
    auto& doc = gr.documentos.New();
    LerXMLdFeNacional(Filho(d, "dFeNacional"), doc.dFeNacional);
    LerXMLdocFiscalOutro(Filho(d, "docFiscalOutro"), doc.docFiscalOutro);
    LerXMLdocOutro(Filho(d, "docOutro"), doc.docOutro);
    LerXMLfornec(Filho(d, "fornec"), doc.fornec);
    doc.dtEmiDoc = Data(d, "dtEmiDoc");
    doc.dtCompDoc = Data(d, "dtCompDoc");
    const std::string tp = Texto(d, "tpReeRepRes");
    doc.tpReeRepRes = tp.empty() ? trrr01 : StrTotpReeRepRes(tp);
    doc.xTpReeRepRes = Texto(d, "xTpReeRepRes");
    doc.vlrReeRepRes = Decimal(d, "vlrReeRepRes");
  });
}

void TNFSeRClass::LerXMLdFeNacional(const TFiscXmlNode* n, TdFeNacional& d) {
  if (n) g::LerCampos(n, t::DFeNacional(), &d);
}

void TNFSeRClass::LerXMLdocFiscalOutro(const TFiscXmlNode* n, TdocFiscalOutro& d) {
  if (n) g::LerCampos(n, t::DocFiscalOutro(), &d);
}

void TNFSeRClass::LerXMLdocOutro(const TFiscXmlNode* n, TdocOutro& d) {
  if (n) g::LerCampos(n, t::DocOutro(), &d);
}

void TNFSeRClass::LerXMLfornec(const TFiscXmlNode* n, Tfornec& f) {
  if (!n) return;
  f.CNPJCPF = Texto(n, "CNPJ");
  if (f.CNPJCPF.empty()) f.CNPJCPF = Texto(n, "CPF");
  f.NIF = Texto(n, "NIF");
  bool ok = false;
  f.cNaoNIF = StrToNaoNIF(ok, Texto(n, "cNaoNIF"));
  f.xNome = Texto(n, "xNome");
}

void TNFSeRClass::LerXMLtrib(const TFiscXmlNode* n, Ttrib& tr) {
  if (n) LerXMLgIBSCBS(Filho(n, "gIBSCBS"), tr.gIBSCBS);
}

void TNFSeRClass::LerXMLgIBSCBS(const TFiscXmlNode* n, TgIBSCBS& gi) {
  if (!n) return;
  gi.CST = dfe::StrToCSTIBSCBS(Texto(n, "CST"));
  gi.cClassTrib = Texto(n, "cClassTrib");
  gi.cCredPres = dfe::StrTocCredPres(Texto(n, "cCredPres"));
  LerXMLgTribRegular(Filho(n, "gTribRegular"), gi.gTribRegular);
  LerXMLgDif(Filho(n, "gDif"), gi.gDif);
}

void TNFSeRClass::LerXMLgTribRegular(const TFiscXmlNode* n, TgTribRegular& gt) {
  if (!n) return;
  gt.CSTReg = dfe::StrToCSTIBSCBS(Texto(n, "CSTReg"));
  gt.cClassTribReg = Texto(n, "cClassTribReg");
}

void TNFSeRClass::LerXMLgDif(const TFiscXmlNode* n, TgDif& gd) {
  if (n) g::LerCampos(n, t::Dif(), &gd);
}

void TNFSeRClass::LerXMLIBSCBSNfse(const TFiscXmlNode* n, TIBSCBSNfse& ib) {
  if (!n) return;
  ib.cLocalidadeIncid = Inteiro(n, "cLocalidadeIncid");
  ib.xLocalidadeIncid = Texto(n, "xLocalidadeIncid");
  ObterNomeMunicipio(ib.cLocalidadeIncid, ib.UFLocalidadeIncid);
  ib.pRedutor = Decimal(n, "pRedutor");
  if (const auto* v = Filho(n, "valores")) {
    auto& val = ib.valores;
    val.vBC = Decimal(v, "vBC");
    val.vCalcReeRepRes = Decimal(v, "vCalcReeRepRes");
    val.vCalcAjusteBCIBSCBS = Decimal(v, "vCalcAjusteBCIBSCBS");
    val.vCalcAjusteBCLocImoveis = Decimal(v, "vCalcAjusteBCLocImoveis");
    if (val.vCalcReeRepRes == 0) val.vCalcReeRepRes = val.vCalcAjusteBCIBSCBS;
    if (const auto* x = Filho(v, "uf")) g::LerCampos(x, t::UF(), &val.uf);
    if (const auto* x = Filho(v, "mun")) g::LerCampos(x, t::Mun(), &val.mun);
    if (const auto* x = Filho(v, "fed")) g::LerCampos(x, t::Fed(), &val.fed);
  }
  const auto* tot = Filho(n, "totCIBS");
  if (!tot) return;
  auto& tc = ib.totCIBS;
  tc.vTotNF = Decimal(tot, "vTotNF");
  if (const auto* r = Filho(tot, "gTribRegular")) {
    tc.gTribRegular.pAliqEfeRegIBSUF = Decimal(r, "pAliqEfeRegIBSUF");
    tc.gTribRegular.vTribRegIBSUF = Decimal(r, "vTribRegIBSUF");
    tc.gTribRegular.pAliqEfeRegIBSMun = Decimal(r, "pAliqEfeRegIBSMun");
    tc.gTribRegular.vTribRegIBSMun = Decimal(r, "vTribRegIBSMun");
    tc.gTribRegular.pAliqEfeRegCBS = Decimal(r, "pAliqEfeRegCBS");
    tc.gTribRegular.vTribRegCBS = Decimal(r, "vTribRegCBS");
  }
  if (const auto* c = Filho(tot, "gTribCompraGov")) {
    tc.gTribCompraGov.pIBSUF = Decimal(c, "pIBSUF");
    tc.gTribCompraGov.vIBSUF = Decimal(c, "vIBSUF");
    tc.gTribCompraGov.pIBSMun = Decimal(c, "pIBSMun");
    tc.gTribCompraGov.vIBSMun = Decimal(c, "vIBSMun");
    tc.gTribCompraGov.pCBS = Decimal(c, "pCBS");
    tc.gTribCompraGov.vCBS = Decimal(c, "vCBS");
  }
  if (const auto* gi = Filho(tot, "gIBS")) {
    tc.gIBS.vIBSTot = Decimal(gi, "vIBSTot");
    if (const auto* p = Filho(gi, "gIBSCredPres")) {
      tc.gIBS.gIBSCredPres.pCredPresIBS = Decimal(p, "pCredPresIBS");
      tc.gIBS.gIBSCredPres.vCredPresIBS = Decimal(p, "vCredPresIBS");
    }
    if (const auto* u = Filho(gi, "gIBSUFTot")) {
      tc.gIBS.gIBSUFTot.vDifUF = Decimal(u, "vDifUF");
      tc.gIBS.gIBSUFTot.vIBSUF = Decimal(u, "vIBSUF");
    }
    if (const auto* m = Filho(gi, "gIBSMunTot")) {
      tc.gIBS.gIBSMunTot.vDifMun = Decimal(m, "vDifMun");
      tc.gIBS.gIBSMunTot.vIBSMun = Decimal(m, "vIBSMun");
    }
  }
  if (const auto* gc = Filho(tot, "gCBS")) {
    if (const auto* p = Filho(gc, "gCBSCredPres")) {
      tc.gCBS.gCBSCredPres.pCredPresCBS = Decimal(p, "pCredPresCBS");
      tc.gCBS.gCBSCredPres.vCredPresCBS = Decimal(p, "vCredPresCBS");
    }
    tc.gCBS.vDifCBS = Decimal(gc, "vDifCBS");
    tc.gCBS.vCBS = Decimal(gc, "vCBS");
  }
}

void TNFSeRClass::LerXMLgPgtoVinc(const TFiscXmlNode* n, TgPgtoVinc& gp) {
  CadaFilhoQualificado(n, "pgto", [&](const TFiscXmlNode* p) {
    const std::string nPag = dfe::texto::TrimFisc(Atributo(p, "nPag"));
    char* fim = nullptr;
    const long v = nPag.empty() ? 0 : std::strtol(nPag.c_str(), &fim, 10);
    if (nPag.empty() || *fim != '\0' || v < INT32_MIN || v > INT32_MAX)
      throw EFiscNFSeException("Valor inteiro inválido para nPag: '" + nPag + "'");
    auto& it = gp.pgto.New();
    it.nPag = static_cast<int>(v);
    it.idTransacao = dfe::texto::TrimFisc(Atributo(p, "idTransacao"));
    it.tpMeioPgto = TextoQualificado(p, "tpMeioPgto");
    it.CNPJReceb = TextoQualificado(p, "CNPJReceb");
    it.CNPJBasePSP = TextoQualificado(p, "CNPJBasePSP");
  });
}

// ---- INI -------------------------------------------------------------------

void TNFSeRClass::LerINIIBSCBSDPS(const dfe::TMemIniFile& arq, TIBSCBSDPS& ib) {
  if (!arq.SectionExists("IBSCBSDPS")) return;
  if (FpVersaoNT == ntPNNenhuma) ini::Ler(arq, "IBSCBSDPS", t::FinNFSe(), ib);
  ini::Ler(arq, "IBSCBSDPS", t::IBSCBSDPS(), ib);
  ib.OperExterior = dfe::StrToIndicador(arq.ReadString("IBSCBSDPS", "OperExterior", "0"));
  ib.OperUF = arq.ReadString("IBSCBSDPS", "OperUF", "");
  ib.OperxCidade = arq.ReadString("IBSCBSDPS", "OperxCidade", "");
  ib.ConsumoPessoal = dfe::StrToIndicador(arq.ReadString("IBSCBSDPS", "ConsumoPessoal", "0"));
  ib.IndOpeOne = dfe::StrToIndicador(arq.ReadString("IBSCBSDPS", "IndOpeOne", "0"));
  ib.IdLocalIncidencia = StrToIdLocalIncidencia(arq.ReadString("IBSCBSDPS", "IdLocalIncidencia", "0"));

  for (int i = 1; i <= 99; ++i) {
    const std::string s = ini::SecaoNumerada("gRefNFSe", i, 2);
    if (!arq.ValueExists(s, "refNFSe")) break;
    ib.gRefNFSe.New().refNFSe = arq.ReadString(s, "refNFSe", "");
  }
  if (arq.SectionExists("Destinatario")) ini::Ler(arq, "Destinatario", t::Destinatario(), ib.dest);
  if (arq.SectionExists("Imovel")) {
    ini::Ler(arq, "Imovel", t::Imovel(), ib.imovel);
    ib.imovel.ender.CodigoMunicipio = ini::TextoParaInteiro(arq.ReadString("Imovel", "CodigoMunicipio", ""));
    if (arq.SectionExists("gLocacao")) ini::Ler(arq, "gLocacao", t::GLocacao(), ib.imovel.gLocacao);
    for (int u = 1; u <= 99; ++u) {
      const std::string s = ini::SecaoNumerada("gUnidImob", u, 2);
      if (!arq.SectionExists(s)) break;
      auto& un = ib.imovel.gUnidImob.New();
      ini::Ler(arq, s, t::UnidImob(), un);
      for (int a = 1; a <= 999; ++a) {
        const std::string sa = ini::SecaoNumerada(ini::SecaoNumerada("gAjusteBCLocImoveis", u, 2), a, 3);
        if (!arq.SectionExists(sa)) break;
        ini::Ler(arq, sa, t::AjusteLocImoveis(), un.gAjusteBCLocImoveis.New());
      }
    }
  }
  for (int i = 1; i <= 999; ++i) {
    const std::string s = ini::SecaoNumerada("bensMoveis", i, 3);
    if (!arq.SectionExists(s)) break;
    ini::Ler(arq, s, t::BensMoveis(), ib.bensMoveis.New());
  }
  auto& c = ib.condominios;
  if (arq.SectionExists("condominios")) ini::Ler(arq, "condominios", t::Condominios(), c);
  for (int i = 1; i <= 99; ++i) {
    const std::string s = ini::SecaoNumerada("gCobranca", i, 2);
    if (!arq.SectionExists(s)) break;
    auto& cob = c.gCobranca.New();
    ini::Ler(arq, s, t::Cobranca(), cob);
    for (int d = 1; d <= 99; ++d) {
      const std::string sd = ini::SecaoNumerada(ini::SecaoNumerada("gDetCobranca", i, 2), d, 2);
      if (!arq.SectionExists(sd)) break;
      ini::Ler(arq, sd, t::DetCobranca(), cob.gDetCobranca.New());
    }
  }
  for (int i = 1; i <= 99; ++i) {
    const std::string s = ini::SecaoNumerada("gDesconto", i, 2);
    if (!arq.SectionExists(s)) break;
    ini::Ler(arq, s, t::Desconto(), c.gDesconto.New());
  }
  LerINIValoresIBSCBS(arq, ib.valores);
}

void TNFSeRClass::LerINIValoresIBSCBS(const dfe::TMemIniFile& arq, Tvalorestrib& v) {
  for (int i = 1; i <= 9999; ++i) {
    const std::string s = ini::SecaoNumerada("Documentos", i, 4);
    const bool vazio = arq.ReadString(s, "chaveDFe", "").empty() && arq.ReadString(s, "nDocFiscal", "").empty() &&
                       arq.ReadString(s, "nDoc", "").empty() && arq.ReadString(s, "xNome", "").empty();
    if (vazio) break;
    ini::Ler(arq, s, t::Documentos(), v.gReeRepRes.documentos.New());
  }
  if (!arq.SectionExists("gIBSCBS")) return;
  auto& gi = v.trib.gIBSCBS;
  ini::Ler(arq, "gIBSCBS", t::GIBSCBS(), gi);
  if (arq.SectionExists("gTribRegular")) ini::Ler(arq, "gTribRegular", t::GTribRegular(), gi.gTribRegular);
  if (arq.SectionExists("gDif")) ini::Ler(arq, "gDif", t::GDif(), gi.gDif);
}

void TNFSeRClass::LerINIIBSCBSNFSe(const dfe::TMemIniFile& arq, TIBSCBSNfse& ib) {
  if (!arq.SectionExists("IBSCBSNFSE")) return;
  ini::Ler(arq, "IBSCBSNFSE", t::IBSCBSNFSe(), ib);
  if (arq.SectionExists("IBSCBSValoresNFSE")) ini::Ler(arq, "IBSCBSValoresNFSE", t::ValoresNFSe(), ib.valores);
  if (!arq.SectionExists("TotCIBS")) return;
  auto& tc = ib.totCIBS;
  ini::Ler(arq, "TotCIBS", t::TotCIBS(), tc);
  if (arq.SectionExists("gTribRegularNFSe")) ini::Ler(arq, "gTribRegularNFSe", t::TribRegularNFSe(), tc.gTribRegular);
  if (arq.SectionExists("gTribCompraGov")) ini::Ler(arq, "gTribCompraGov", t::TribCompraGov(), tc.gTribCompraGov);
  if (arq.SectionExists("TotgIBS")) ini::Ler(arq, "TotgIBS", t::TotgIBS(), tc.gIBS);
  if (arq.SectionExists("TotgCBS")) ini::Ler(arq, "TotgCBS", t::TotgCBS(), tc.gCBS);
}

}  // namespace quinvo::nfse
