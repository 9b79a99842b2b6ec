// Reading of the NF-e XML back into the model.
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "nfe/xml/nfe_reader.h"

#include "dfe/codes/conversions.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfe/codes/conversions.h"
#include "nfe/xml/reader_parts.h"
#include "nfe/xml/frame_tables.h"
#include "nfe/xml/nfe_tables.h"

namespace quinvo::nfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;

using reader_parts::Pair;

bool TNFeXmlReader::LerXml() {
  if (!FNFe) throw Exception("Destino não informado, informe a classe [TNFe] de destino.");
  if (!Arquivo.empty()) FArquivo = Arquivo;
  if (FArquivo.empty()) throw Exception("Arquivo xml da Nfe não carregado.");
  Document().Clear();
  Document().CarregarParaLeitura(FArquivo);
  // The tree is read once and let go: it is built for reading only.
  struct TSoltar {
    dfe::TFiscXmlDocument& d;
    ~TSoltar() { d.Clear(); }
  } soltar{Document()};
  const XNode* root = Document().Root();
  if (!root) throw Exception("Arquivo xml incorreto.");
  const XNode* doc = root;
  std::string rootName = root->Name();
  if (rootName == "nfeProc" || rootName == "procNFe") {
    Ler_ProtNFe(root->Childrens().Find("protNFe"));
    doc = root->Childrens().Find("NFe");
  }
  if (!doc) return true;
  const XNode* inf = doc->Childrens().Find("infNFe");
  if (!inf) throw Exception("Arquivo xml incorreto.");
  auto id = Attr(inf, "Id");
  if (!id) throw Exception("Não encontrei o atributo: Id");
  FNFe->infNFe.ID = *id;
  auto versao = Attr(inf, "versao");
  if (!versao) throw Exception("Não encontrei o atributo: versao");
  double v = 0;
  if (!tx::LerNumero(tx::TrimFisc(*versao), v)) throw EConvertError(convert::InvalidValueMessage(*versao, convert::Expected::Number));
  FNFe->infNFe.Versao = v;
  Ler_InfNFe(inf);
  Ler_InfNFeSupl(doc->Childrens().Find("infNFeSupl"));
  Ler_InfPAA(doc->Childrens().Find("infPAA"));
  Ler_Signature(doc->Childrens().Find("Signature"));
  return true;
}

void TNFeXmlReader::Ler_ProtNFe(const XNode* n) {
  if (!n) return;
  const XNode* inf = n->Childrens().FindAnyNs("infProt");
  if (!inf) return;
  if (!inf->Childrens().Find("tpAmb")) throw Exception("A tag <tpAmb> está ausente no grupo <infProt> do XML carregado.");
  auto& p = FNFe->procNFe;
  p.tpAmb = StrToTipoAmbiente(Str(inf, "tpAmb"));
  p.verAplic = Str(inf, "verAplic");
  p.chDFe = Str(inf, "chNFe");
  p.dhRecbto = DatHor(inf, "dhRecbto");
  p.dhRecbtoFuso = OffsetOf(Str(inf, "dhRecbto"));
  if (auto id = Attr(inf, "Id")) p.Id = *id;
  p.nProt = Str(inf, "nProt");
  p.digVal = Str(inf, "digVal");
  p.cStat = Int(inf, "cStat");
  p.xMotivo = Str(inf, "xMotivo");
  p.cMsg = Int(inf, "cMsg");
  p.xMsg = Str(inf, "xMsg");
}

void TNFeXmlReader::Ler_InfNFe(const XNode* n) {
  Ler_Ide(n->Childrens().Find("ide"));
  Ler_Emit(n->Childrens().Find("emit"));
  Ler_Avulsa(n->Childrens().Find("avulsa"));
  Ler_Dest(n->Childrens().Find("dest"));
  if (const XNode* r = n->Childrens().Find("retirada")) Ler_Local(r, FNFe->Retirada);
  if (const XNode* r = n->Childrens().Find("entrega")) Ler_Local(r, FNFe->Entrega);
  for (const XNode* a : n->Childrens().FindAll("autXML")) FNFe->autXML.New().CNPJCPF = ObterCNPJCPF(a);
  for (const XNode* d : n->Childrens().FindAll("det")) Ler_Det(d);
  Ler_Total(n->Childrens().Find("total"));
  Ler_Transp(n->Childrens().Find("transp"));
  Ler_CobrPag(n);
  if (const XNode* i = n->Childrens().Find("infIntermed")) grupo::Ler(i, tables::kInfIntermed, FNFe->infIntermed);
  Ler_pgtoVinc(n->Childrens().Find("gPgtoVinc"), FNFe->pgtoVinc);
  Ler_InfAdic(n->Childrens().Find("infAdic"));
  if (const XNode* x = n->Childrens().Find("exporta")) {
    // Either layout's fields, whichever the document has.
    grupo::Ler(x, tables::kExportaAnterior, FNFe->exporta);
    grupo::Ler(x, tables::kExporta, FNFe->exporta);
  }
  if (const XNode* x = n->Childrens().Find("compra")) grupo::Ler(x, tables::kCompra, FNFe->compra);
  Ler_Cana(n->Childrens().Find("cana"));
  if (const XNode* x = n->Childrens().Find("infRespTec")) {
    auto& r = FNFe->infRespTec;
    r.CNPJ = Str(x, "CNPJ");
    grupo::Ler(x, tables::kRespTecContato, r);
    r.idCSRT = Int(x, "idCSRT");
    r.hashCSRT = Str(x, "hashCSRT");
  }
  Ler_Agropecuario(n->Childrens().Find("agropecuario"));
}

void TNFeXmlReader::Ler_Ide(const XNode* n) {
  if (!n) return;
  auto& ide = FNFe->Ide;
  bool v3 = Versao() >= 3, v4 = Versao() >= 4;
  grupo::Ler(n, tables::kIdeUF, ide);
  grupo::Ler(n, tables::kIdeCodigo, ide);
  if (ide.cNF == 0) ide.cNF = -2;  // keeps the code 00000000 when written again
  grupo::Ler(n, tables::kIdeIndPag, ide);
  grupo::Ler(n, tables::kIdeNumero, ide);
  if (v3) {
    ide.dEmi = DatHor(n, "dhEmi");
    ide.dSaiEnt = DatHor(n, "dhSaiEnt");
    ide.dhEmiFuso = OffsetOf(Str(n, "dhEmi"));
    ide.dhSaiEntFuso = OffsetOf(Str(n, "dhSaiEnt"));
  } else {
    grupo::Ler(n, tables::kIdeDatasAnteriores, ide);
  }
  // dPrevEntrega and tpNF, idDest (read only from layout 3.00 on: an older
  // document keeps the model's), cMunFG.
  const auto tipo = tables::kIdeTipo;
  grupo::Ler(n, tipo.first(2), ide);
  if (v3) grupo::Ler(n, tipo.subspan(2, 1), ide);
  grupo::Ler(n, tipo.subspan(3), ide);
  grupo::Ler(n, tables::kIdeMunicipioIBS, ide);
  grupo::Ler(n, tables::kIdeEmissao, ide);
  if (v4) {
    grupo::Ler(n, tables::kIdeNotaDebito, ide);
    grupo::Ler(n, tables::kIdeNotaCredito, ide);
  }
  if (v3) {
    ide.indFinal = Pair(StrToConsumidorFinal, Str(n, "indFinal"));
    ide.indPres = Pair(StrToPresencaComprador, Str(n, "indPres"));
  }
  if (v4) ide.indIntermed = Pair(StrToindIntermed, Str(n, "indIntermed"));
  grupo::Ler(n, tables::kIdeProcesso, ide);
  grupo::Ler(n, tables::kIdeJustificativa, ide);
  grupo::Ler(n, tables::kIdeConsumidor.subspan(3), ide);  // cIndOp
  ide.dhCont = DatHor(n, "dhCont");
  ide.dhContFuso = OffsetOf(Str(n, "dhCont"));
  for (const XNode* r : n->Childrens().FindAll("NFref")) Ler_NFref(r);
  Ler_gCompraGov(n->Childrens().Find("gCompraGov"), ide.gCompraGov);
  if (const XNode* g = n->Childrens().Find("gPagAntecipado"))
    for (const XNode* r : g->Childrens().FindAll("refNFe")) ide.gPagAntecipado.refNFe.New().refDFEChave = tx::TrimFisc(r->Content());
}

void TNFeXmlReader::Ler_NFref(const XNode* n) {
  auto& r = FNFe->Ide.NFref.New();
  r.refNFe = Str(n, "refNFe");
  r.refNFeSig = Str(n, "refNFeSig");
  r.refCTe = Str(n, "refCTe");
  if (const XNode* g = n->Childrens().Find("refNF")) {
    grupo::Ler(g, tables::kRefNF, r.RefNF);
    r.RefNF.CNPJ = Str(g, "CNPJ");
  }
  if (const XNode* g = n->Childrens().Find("refNFP")) {
    // The model is kept as the number it is ("04" reads "4").
    const auto t = tables::kRefNFP;
    grupo::Ler(g, t.first(3), r.RefNFP);
    r.RefNFP.CNPJCPF = ObterCNPJCPF(g);
    r.RefNFP.modelo = std::to_string(Int(g, "mod"));
    grupo::Ler(g, t.subspan(4), r.RefNFP);
  }
  if (const XNode* g = n->Childrens().Find("refECF")) {
    grupo::Ler(g, tables::kRefECF, r.RefECF);
  }
}

void TNFeXmlReader::Ler_Endereco(const XNode* n, TEndereco& a, bool defaults) {
  if (!n) return;
  // Both addresses have the same tags.
  grupo::Ler(n, tables::kEnderDest, a);
  if (defaults && a.cPais == 0) a.cPais = 1058;
  if (defaults && a.xPais.empty()) a.xPais = "BRASIL";
}

void TNFeXmlReader::Ler_gIdentificacaoAdicional(const XNode* n, TgIdentificacaoAdicional& g) {
  if (!n) return;
  g.CPFAdicional = Str(n, "CPFAdicional");
  g.CNPJAdicional = Str(n, "CNPJAdicional");
}

void TNFeXmlReader::Ler_Emit(const XNode* n) {
  if (!n) return;
  auto& e = FNFe->Emit;
  e.CNPJCPF = ObterCNPJCPF(n);
  grupo::Ler(n, tables::kEmitNome, e);
  e.IE = Str(n, "IE");
  grupo::Ler(n, tables::kEmitInscricoes, e);
  grupo::Ler(n, tables::kEmitCNAE, e);
  grupo::Ler(n, tables::kEmitRegime, e);
  Ler_Endereco(n->Childrens().Find("enderEmit"), e.EnderEmit, true);
  Ler_gIdentificacaoAdicional(n->Childrens().Find("gIdentificacaoAdicional"), e.gIdentificacaoAdicional);
  if (const XNode* g = n->Childrens().Find("gContranotaPR")) grupo::Ler(g, tables::kContranotaPR, e.gContranotaPR);
}

void TNFeXmlReader::Ler_Avulsa(const XNode* n) {
  if (!n) return;
  grupo::Ler(n, tables::kAvulsa, FNFe->Avulsa);
}

void TNFeXmlReader::Ler_Dest(const XNode* n) {
  auto& d = FNFe->Dest;
  if (!n) {
    d.indIEDest = inNaoContribuinte;
    return;
  }
  bool v3 = Versao() >= 3;
  d.CNPJCPF = ObterCNPJCPF(n);
  if (v3) d.idEstrangeiro = Str(n, "idEstrangeiro");
  d.xNome = tx::DecodificarEntidades(Str(n, "xNome"));
  if (v3) grupo::Ler(n, tables::kDestIndIEDest, d);
  d.IE = Str(n, "IE");
  // ISUF, IM (a field of layout 3.00 on), email and cCIBObra.
  const auto contato = tables::kDestContato;
  grupo::Ler(n, contato.first(1), d);
  if (v3) grupo::Ler(n, contato.subspan(1, 1), d);
  grupo::Ler(n, contato.subspan(2), d);
  Ler_Endereco(n->Childrens().Find("enderDest"), d.EnderDest, true);
  Ler_gIdentificacaoAdicional(n->Childrens().Find("gIdentificacaoAdicional"), d.gIdentificacaoAdicional);
}

void TNFeXmlReader::Ler_Local(const XNode* n, TLocal& l) {
  l.CNPJCPF = ObterCNPJCPF(n);
  grupo::Ler(n, tables::kRetirada, l);  // the places share their tags
  l.xNome = tx::DecodificarEntidades(l.xNome);
}

void TNFeXmlReader::Ler_Agropecuario(const XNode* n) {
  if (!n) return;
  auto& a = FNFe->agropecuario;
  for (const XNode* d : n->Childrens().FindAllAnyNs("defensivo")) grupo::Ler(d, tables::kDefensivo, a.defensivo.New());
  if (const XNode* g = n->Childrens().FindAnyNs("guiaTransito")) grupo::Ler(g, tables::kGuiaTransito, a.guiaTransito);
}

void TNFeXmlReader::Ler_InfNFeSupl(const XNode* n) {
  if (!n) return;
  std::string qr = Str(n, "qrCode");
  auto a = qr.find("<![CDATA[");
  if (a != std::string::npos) qr.erase(a, 9);
  auto b = qr.find("]]>");
  if (b != std::string::npos) qr.erase(b, 3);
  FNFe->infNFeSupl.qrCode = qr;
  FNFe->infNFeSupl.urlChave = Str(n, "urlChave");
}

void TNFeXmlReader::Ler_InfPAA(const XNode* n) {
  if (!n) return;
  FNFe->infPAA.CNPJPAA = Str(n, "CNPJPAA");
  if (const XNode* s = n->Childrens().Find("PAASignature")) {
    FNFe->infPAA.SignatureValue = Str(s, "SignatureValue");
    if (const XNode* k = s->Childrens().Find("RSAKeyValue")) {
      FNFe->infPAA.Modulus = Str(k, "Modulus");
      FNFe->infPAA.Exponent = Str(k, "Exponent");
    }
  }
}

void TNFeXmlReader::Ler_Signature(const XNode* n) {
  if (n) dfe::LerSignature(n, FNFe->signature);
}

}  // namespace quinvo::nfe
