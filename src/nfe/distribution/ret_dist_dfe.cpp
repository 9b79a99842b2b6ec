#include "nfe/distribution/ret_dist_dfe.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "dfe/base/access_key.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfe/codes/conversao.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfe {

using namespace dfe;

namespace {

const TFiscXmlNode* Filho(const TFiscXmlNode* n, std::string_view t) { return n ? n->Childrens().FindAnyNs(t) : nullptr; }
std::string Txt(const TFiscXmlNode* n, std::string_view t) { return ObterConteudoTag(Filho(n, t), tcStr).AsString(); }
int Int(const TFiscXmlNode* n, std::string_view t) { return ObterConteudoTag(Filho(n, t), tcInt).AsInteger(); }
TDateTime DH(const TFiscXmlNode* n, std::string_view t) { return ObterConteudoTag(Filho(n, t), tcDatHor).AsDateTime(); }
std::string Attr(const TFiscXmlNode* n, const char* a) { return n ? ObterConteudoAtributo(n->Attributes().Items(a)) : ""; }

std::string ComDeclaracao(const std::string& x) {
  return x.rfind("<?xml", 0) == 0 ? x : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
}

TFiscTipoEvento TipoEvento(const std::string&, const std::string& s) {
  bool ok = false;
  TFiscTipoEvento t = StrToTipoEvento(ok, s);
  return ok ? t : teNaoMapeado;
}

std::string Inflar(const std::string& dados, int janela) {
  z_stream z{};
  if (inflateInit2(&z, janela) != Z_OK) throw EFiscDistribuicaoException("Falha ao descompactar o documento");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
  z.avail_in = static_cast<uInt>(dados.size());
  std::string out;
  char buf[16384];
  int r;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    r = inflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) {
      inflateEnd(&z);
      throw EFiscDistribuicaoException("Falha ao descompactar o documento");
    }
    out.append(buf, sizeof buf - z.avail_out);
    if (out.size() > (64u << 20)) {
      inflateEnd(&z);
      throw EFiscDistribuicaoException("Documento descompactado grande demais");
    }
  } while (r != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
  inflateEnd(&z);
  if (r != Z_STREAM_END) throw EFiscDistribuicaoException("Falha ao descompactar o documento");
  return out;
}

}  // namespace

std::string DescompactarDocZip(const std::string& base64) {
  std::string limpo;
  for (char c : base64)
    if (!std::isspace(static_cast<unsigned char>(c))) limpo += c;
  auto bytes = crypto::Base64Decode(limpo);
  if (!bytes) throw EFiscDistribuicaoException("Conteúdo Base64 inválido no docZip");
  const std::string& b = *bytes;
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0x1F && static_cast<unsigned char>(b[1]) == 0x8B)
    return Inflar(b, 16 + MAX_WBITS);
  if (b.size() >= 2 && static_cast<unsigned char>(b[0]) == 0x78) return Inflar(b, MAX_WBITS);
  if (b.size() >= 30 && b.compare(0, 4, "PK\x03\x04") == 0) {
    auto u16 = [&](size_t p) { return static_cast<unsigned>(static_cast<unsigned char>(b[p])) |
                                      static_cast<unsigned>(static_cast<unsigned char>(b[p + 1])) << 8; };
    auto u32 = [&](size_t p) { return u16(p) | u16(p + 2) << 16; };
    unsigned metodo = u16(8), tam = u32(18), nome = u16(26), extra = u16(28);
    size_t ini = 30 + nome + extra;
    if (ini > b.size()) throw EFiscDistribuicaoException("Falha ao descompactar o documento");
    std::string corpo = b.substr(ini, metodo == 0 ? tam : std::string::npos);
    if (metodo == 0) return corpo;
    if (metodo == 8) return Inflar(corpo, -MAX_WBITS);
  }
  throw EFiscDistribuicaoException("Falha ao descompactar o documento");
}

bool NomeArquivoSeguro(const std::string& nome) {
  if (nome.empty() || nome == "." || nome == "..") return false;
  if (nome.find_first_of("/\\:") != std::string::npos) return false;
  if (nome.find("..") != std::string::npos) return false;
  for (unsigned char c : nome)
    if (c < 0x20) return false;
  return true;
}

TRetDistDFeInt::TRetDistDFeInt(TArquivosConf* Arquivos, std::string Familia, bool EmissaoPath)
    : FArquivos(Arquivos), FFamilia(std::move(Familia)), FEmissaoPath(EmissaoPath) {}

bool TRetDistDFeInt::LerXml() {
  if (XmlRetorno.empty()) return false;
  XML = XmlRetorno;
  TFiscXmlDocument doc;
  doc.LoadFromXml(XmlRetorno);
  const TFiscXmlNode* raiz = doc.Root();
  if (!raiz) throw EFiscDistribuicaoException("Resposta sem elemento raiz");
  versao = Attr(raiz, "versao");
  tpAmb = StrToTipoAmbiente(Txt(raiz, "tpAmb"));
  verAplic = Txt(raiz, "verAplic");
  cStat = Int(raiz, "cStat");
  xMotivo = Txt(raiz, "xMotivo");
  dhResp = DH(raiz, "dhResp");
  ultNSU = Txt(raiz, "ultNSU");
  maxNSU = Txt(raiz, "maxNSU");
  const TFiscXmlNode* lote = Filho(raiz, "loteDistDFeInt");
  if (!lote) return true;
  docZip.clear();
  std::string F = FFamilia, f = FFamilia;
  for (auto& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const TFiscXmlNode* z : lote->Childrens().FindAllAnyNs("docZip")) {
    docZip.emplace_back();
    TdocZipCollectionItem& it = docZip.back();
    it.NSU = Attr(z, "NSU");
    std::string sch = Attr(z, "schema");
    it.schema = StrToSchemaDFe(sch);
    it.InfZip = z->Content();
    std::string texto = DescompactarDocZip(it.InfZip);
    TFiscXmlDocument d;
    d.LoadFromXml(texto);
    const TFiscXmlNode* r = d.Root();
    std::string nome = r ? r->LocalName() : "";
    if (nome == "res" + F) {
      it.XML = ComDeclaracao(r->OuterXml());
      TresDFe& s = it.resDFe;
      s.chDFe = Txt(r, "ch" + F);
      s.CNPJCPF = ObterCNPJCPF(r);
      s.xNome = Txt(r, "xNome");
      s.IE = Txt(r, "IE");
      s.dhEmi = DH(r, "dhEmi");
      if (!Txt(r, "tpNF").empty()) s.tpNF = StrToTipoNFe(Txt(r, "tpNF"));
      s.vNF = ObterConteudoTag(Filho(r, "vNF"), tcDe2).AsDouble();
      s.digVal = Txt(r, "digVal");
      s.dhRecbto = DH(r, "dhRecbto");
      s.nProt = Txt(r, "nProt");
      s.cSitDFe = StrToSituacaoDFe(Txt(r, "cSit" + F));
    } else if (nome == "resEvento") {
      it.XML = ComDeclaracao(r->OuterXml());
      TresEvento& e = it.resEvento;
      e.chDFe = Txt(r, "ch" + F);
      e.CNPJCPF = ObterCNPJCPF(r);
      e.cOrgao = Int(r, "cOrgao");
      e.dhEvento = DH(r, "dhEvento");
      e.tpEvento = TipoEvento(F, Txt(r, "tpEvento"));
      e.nSeqEvento = Int(r, "nSeqEvento");
      e.xEvento = Txt(r, "xEvento");
      e.dhRecbto = DH(r, "dhRecbto");
      e.nProt = Txt(r, "nProt");
    } else if (nome == f + "Proc") {
      it.XML = ComDeclaracao(r->OuterXml());
      const TFiscXmlNode* docEl = Filho(r, F);
      const TFiscXmlNode* inf = Filho(docEl, "inf" + F);
      TresDFe& s = it.resDFe;
      std::string id = Attr(inf, "Id");
      s.chDFe = id.size() > 44 ? id.substr(id.size() - 44) : id;
      const TFiscXmlNode* ide = Filho(inf, "ide");
      s.dhEmi = DH(ide, "dhEmi");
      if (s.dhEmi == TDateTime{}) s.dhEmi = ObterConteudoTag(Filho(ide, "dEmi"), tcDat).AsDateTime();
      if (Filho(ide, "tpNF")) s.tpNF = StrToTipoNFe(Txt(ide, "tpNF"));
      const TFiscXmlNode* emit = Filho(inf, "emit");
      s.CNPJCPF = ObterCNPJCPF(emit);
      s.xNome = Txt(emit, "xNome");
      s.IE = Txt(emit, "IE");
      s.vNF = ObterConteudoTag(Filho(Filho(Filho(inf, "total"), "ICMSTot"), "vNF"), tcDe2).AsDouble();
      const TFiscXmlNode* prot = Filho(Filho(r, "prot" + F), "infProt");
      s.digVal = Txt(prot, "digVal");
      s.dhRecbto = DH(prot, "dhRecbto");
      s.nProt = Txt(prot, "nProt");
      switch (Int(prot, "cStat")) {
        case 100: s.cSitDFe = snAutorizado; break;
        case 110: s.cSitDFe = snDenegado; break;
        case 101: s.cSitDFe = snCancelado; break;
        case 132: s.cSitDFe = snEncerrado; break;
        default: break;
      }
    } else if (nome == "procEvento" + F) {
      const TFiscXmlNode* ev = Filho(r, "evento");
      if (!ev) ev = Filho(r, "evento" + F);
      if (ev) {
        it.XML = ComDeclaracao(r->OuterXml());
        const TFiscXmlNode* inf = Filho(ev, "infEvento");
        TprocEvento& p = it.procEvento;
        p.Id = Attr(inf, "Id");
        p.cOrgao = Int(inf, "cOrgao");
        p.tpAmb = StrToTipoAmbiente(Txt(inf, "tpAmb"));
        p.CNPJ = ObterCNPJCPF(inf);
        p.chDFe = Txt(inf, "ch" + F);
        p.dhEvento = DH(inf, "dhEvento");
        p.tpEvento = TipoEvento(F, Txt(inf, "tpEvento"));
        p.nSeqEvento = Int(inf, "nSeqEvento");
        p.verEvento = Txt(inf, "verEvento");
        const TFiscXmlNode* det = Filho(inf, "detEvento");
        p.descEvento = Txt(det, "descEvento");
        p.nProt = Txt(det, "nProt");
        p.xJust = Txt(det, "xJust");
        p.xCorrecao = Txt(det, "xCorrecao");
        const TFiscXmlNode* ret = Filho(Filho(r, "retEvento"), "infEvento");
        p.retcStat = Int(ret, "cStat");
        p.retnProt = Txt(ret, "nProt");
      }
    }
    it.Pasta = GerarPathDistribuicao(it);
    it.Arquivo = GerarNomeArquivo(it);
    it.NomeArq = it.Pasta + "/" + it.Arquivo;
  }
  return true;
}

std::string TRetDistDFeInt::GerarNomeArquivo(const TdocZipCollectionItem& it) const {
  switch (it.schema) {
    case schresNFe: return it.resDFe.chDFe + "-resNFe.xml";
    case schresEvento: {
      char seq[8];
      std::snprintf(seq, sizeof seq, "%.2d", it.resEvento.nSeqEvento);
      std::string s = TipoEventoToStr(it.resEvento.tpEvento) + it.resEvento.chDFe + seq, d;
      for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c))) d += c;
      return d + "-resEventoNFe.xml";
    }
    case schprocNFe: return it.resDFe.chDFe + "-nfe.xml";
    case schprocEventoNFe: return RemoverPrefixoChave(it.procEvento.Id) + "-procEventoNFe.xml";
    default: return {};
  }
}

std::string TRetDistDFeInt::GerarPathDistribuicao(const TdocZipCollectionItem& it) const {
  if (!FArquivos) return {};
  TDateTime data{};
  if (FEmissaoPath) {
    data = it.resDFe.dhEmi;
    if (data == TDateTime{}) data = it.resEvento.dhEvento;
    if (data == TDateTime{}) data = it.procEvento.dhEvento;
  }
  switch (it.schema) {
    case schresEvento:
      return FArquivos->GetPathDownloadEvento(it.resEvento.tpEvento, it.resDFe.xNome, it.resEvento.CNPJCPF,
                                              it.resDFe.IE, data);
    case schprocEventoNFe:
      return FArquivos->GetPathDownloadEvento(it.procEvento.tpEvento, it.resDFe.xNome, it.procEvento.CNPJ,
                                              it.resDFe.IE, data);
    case schresNFe: case schprocNFe:
      return FArquivos->GetPathDownload(it.resDFe.xNome, it.resDFe.CNPJCPF, it.resDFe.IE, data);
    default:
      return {};
  }
}

}  // namespace quinvo::nfe
