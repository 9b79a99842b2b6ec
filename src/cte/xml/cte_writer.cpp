#include "cte/xml/cte_writer.h"

#include <algorithm>

#include <cstdio>

#include "cte/xml/cte_tables.h"
#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/base/municipality.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::cte {

using namespace dfe;
namespace g = dfe::grupo;
namespace t = tabelas;
using namespace dfe::FiscUtil::DateTime;

namespace {

constexpr char kMaxOcorr[] = "Número de ocorrências maior que o máximo permitido - Máximo ";
constexpr char kInvalido[] = "Conteúdo inválido";
constexpr char kHomologacao4[] = "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
constexpr char kHomologacao3[] = "CT-E EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

bool Vazio(const std::string& s) { return text::Trim(s, " \t\r\n").empty(); }
std::string Digitos(const std::string& s) { return text::OnlyDigits(s); }

// The root element and the processed wrapper of each kind, and whether the
// root carries versao.
struct TRaiz {
  TModeloCTe modelo;
  const char* documento;
  const char* envelope;
  bool versaoNaRaiz;
};
constexpr TRaiz kRaizes[] = {
    {moCTe, "CTe", "cteProc", false},
    {moGTVe, "GTVe", "GTVeProc", true},
    {moCTeOS, "CTeOS", "cteOSProc", true},
    {moCTeSimp, "CTeSimp", "cteSimpProc", false},
};
const TRaiz& RaizDe(TModeloCTe m) {
  for (const auto& r : kRaizes)
    if (r.modelo == m) return r;
  return kRaizes[0];
}

}  // namespace

std::string ExtrairGrupoModal(std::string_view xml) {
  const auto ini = xml.find("<infModal");
  if (ini == std::string_view::npos) return {};
  const auto abre = xml.find('>', ini);
  const auto fim = xml.find("</infModal>", ini);
  if (abre == std::string_view::npos || fim == std::string_view::npos || xml[abre - 1] == '/' || fim <= abre)
    return {};
  std::string grupo(xml.substr(abre + 1, fim - abre - 1));
  if (grupo.size() < 2 || grupo[0] != '<') return {};
  const auto nome = grupo.find_first_of(" />", 1);
  if (nome == std::string::npos) return {};
  if (grupo.compare(nome, 7, " xmlns=") != 0) grupo.insert(nome, std::string(" xmlns=\"") + kNamespaceCTe + "\"");
  return grupo;
}

TCTeXmlWriter::TCTeXmlWriter(TCTe& AOwner)
    : nfe::TDFeRTCXmlWriter(std::make_unique<TCTeXmlWriterOptions>()), CTe(AOwner) {}

std::string TCTeXmlWriter::VersaoTexto() const {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", CTe.infCTe.versao);
  return b;
}

std::string TCTeXmlWriter::ObterNomeArquivo() { return RemoverPrefixoChave(CTe.infCTe.Id) + "-cte.xml"; }

void TCTeXmlWriter::Anexar(XNode* pai, Nos nos) {
  for (auto& n : nos) pai->AppendChild(std::move(n));
}

void TCTeXmlWriter::AlertaOcorrencias(int quantos, int maximo, const char* id, const char* tag,
                                      const char* descricao, const char* maximoTexto) {
  if (quantos > maximo)
    wAlerta(id, tag, descricao, std::string(kMaxOcorr) + (maximoTexto ? maximoTexto : std::to_string(maximo)));
}

void TCTeXmlWriter::ChecarChave(const std::string& chave, const char* id, const char* tag, const char* descricao) {
  if (!chave.empty() && !ValidarChaveAcesso(chave)) wAlerta(id, tag, descricao, kInvalido);
}

void TCTeXmlWriter::ChecarConteiner(const std::string& valor, const char* id, const char* tag, const char* descricao) {
  // Container and cargo-unit numbers: capital letters and digits only.
  const bool valido = !valor.empty() && std::all_of(valor.begin(), valor.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
  if (!valido) wAlerta(id, tag, descricao, kInvalido);
}

void TCTeXmlWriter::ChecarUF(const std::string& uf, const char* id, const char* tag, const char* descricao) {
  if (!EhUFValida(uf)) wAlerta(id, tag, descricao, kInvalido);
}

void TCTeXmlWriter::EscreverChave(XNode* pai, const std::string& valor, const char* id, const char* tag,
                                  const char* descricao, const char* descricaoCheck) {
  const std::string chave = RemoverPrefixoChave(valor);
  EscreverCampo(pai, tcStr, id, tag, 44, 44, 1, chave, descricao);
  ChecarChave(chave, id, tag, descricaoCheck);
}

std::string TCTeXmlWriter::DataHoraComFuso(TDateTime d, const std::string& fusoLido) const {
  return DateTimeToISOComFusoLidoCUF(d, fusoLido, CTe.ide.cUF);
}

// ---- frame ----

bool TCTeXmlWriter::GerarXml() {
  switch (ModeloDF) {
    case moCTe: ModelosDFe = mdfCTe; break;
    case moGTVe: ModelosDFe = mdfGTVe; break;
    case moCTeOS: ModelosDFe = mdfCTeOS; break;
    case moCTeSimp: ModelosDFe = mdfCTeSimp; break;
  }
  tpNFDebito = tdNenhum;
  NrOcorrgIBSTot = 1;
  NrOcorrgCBSTot = 1;
  const TCRT crt = CTe.emit.CRT;
  const TtpRegimeIBSCBS reg = CTe.emit.tpRegimeIBSCBS;
  switch (Opcoes().GerargIBSCBSEgTribSN) {
    case fggNunca: GerargIBSCBS = GerargIBSSN = GerargCBSSN = false; break;
    case fggSempre: GerargIBSCBS = GerargIBSSN = GerargCBSSN = true; break;
    case fggSomentegIBSCBS:
      GerargIBSCBS = true;
      GerargIBSSN = GerargCBSSN = false;
      break;
    case fggPelasRegrasNT:
      GerargIBSCBS = !(crt == crtSimplesNacional && reg == trNenhum);
      GerargIBSSN = (crt == crtSimplesNacional && reg == trNenhum) ||
                    (crt == crtRegimeNormal && reg == trNormalPendenteCRT1SemRegimeRegular);
      GerargCBSSN = ((crt == crtSimplesNacional || crt == crtSimplesExcessoReceita) && reg == trNenhum) ||
                    (crt == crtRegimeNormal &&
                     (reg == trNormalPendenteCRT1SemRegimeRegular || reg == trNormalPendenteCRT2SemRegimeRegular));
      break;
  }
  ListaDeAlertas().Clear();
  if (Opcoes().GerargIBSCBSEgTribSN == fggNunca || Opcoes().GerargIBSCBSEgTribSN == fggSempre)
    ListaDeAlertas().Add(
        "GerargIBSCBSEgTribSN: os valores fggNunca e fggSempre estão obsoletos. Use fggPelasRegrasNT ou "
        "fggSomentegIBSCBS");

  bool ok = false;
  ModeloDF = StrToModeloCTe(ok, std::to_string(CTe.ide.modelo));
  VersaoDF = DblToVersaoCTe(ok, CTe.infCTe.versao);
  if (CTe.ide.tpCTe == tcCTeSimp || CTe.ide.tpCTe == tcSubstCTeSimpl) ModeloDF = moCTeSimp;
  DataEmissao = CTe.ide.dhEmi;

  FChaveCTe = GerarChaveAcesso(CTe.ide.cUF, CTe.emit.CNPJ, CTe.ide.serie, CTe.ide.dhEmi, CTe.ide.nCT,
                               std::stoi(TipoEmissaoToStr(CTe.ide.tpEmis)), CTe.ide.cCT, CTe.ide.modelo);
  CTe.infCTe.Id = "CTe" + FChaveCTe;
  CTe.ide.cDV = ExtrairDigitoChaveAcesso(CTe.infCTe.Id);
  CTe.ide.cCT = ExtrairCodigoChaveAcesso(CTe.infCTe.Id);

  Document().Clear();
  const TRaiz& raiz = RaizDe(ModeloDF);
  auto doc = Document().CreateElement(raiz.documento, kNamespaceCTe);
  if (raiz.versaoNaRaiz) doc->SetAttribute("versao", VersaoTexto());
  doc->AppendChild(Gerar_infCte());
  if (!CTe.infCTeSupl.qrCodCTe.empty()) doc->AppendChild(Gerar_infCTeSupl());

  const TSignature& s = CTe.signature;
  const bool assinada = !s.DigestValue.empty() && !s.SignatureValue.empty() && !s.X509Certificate.empty();
  const bool semAssinatura = s.DigestValue.empty() && s.SignatureValue.empty() && s.X509Certificate.empty();
  const auto modo = Opcoes().GerarTagAssinatura;
  if (modo == taSempre || (modo == taSomenteSeAssinada && assinada) ||
      (modo == taSomenteParaNaoAssinada && semAssinatura)) {
    CTe.signature.URI = "#CTe" + RemoverPrefixoChave(CTe.infCTe.Id);
    doc->AppendChild(GerarSignature(CTe.signature));
  }

  if (!CTe.procCTe.nProt.empty()) {
    auto env = Document().CreateElement(raiz.envelope, kNamespaceCTe);
    env->SetAttribute("versao", VersaoTexto());
    env->AppendChild(std::move(doc));
    env->AppendChild(Gerar_protCTe());
    Document().SetRoot(std::move(env));
  } else {
    Document().SetRoot(std::move(doc));
  }
  return true;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCte() {
  auto e = Elemento("infCte");
  e->SetAttribute("Id", CTe.infCTe.Id);
  e->SetAttribute("versao", VersaoTexto());
  e->AppendChild(Gerar_ide());
  e->AppendChild(Gerar_compl());
  e->AppendChild(Gerar_emit());
  auto complementos = [&] {
    if (V4()) {
      Anexar(e.get(), Gerar_infCteComp());
    } else {
      Anexar(e.get(), Gerar_infCteComp());
      e->AppendChild(Gerar_infCteAnu());
    }
  };
  switch (ModeloDF) {
    case moCTe: {
      auto& c = CTe;
      e->AppendChild(Gerar_Parte("rem", "enderReme", c.rem.CNPJCPF, c.rem.IE, c.rem.xNome, &c.rem.xFant, c.rem.fone,
                                 nullptr, c.rem.enderReme, c.rem.email));
      e->AppendChild(Gerar_Parte("exped", "enderExped", c.exped.CNPJCPF, c.exped.IE, c.exped.xNome, nullptr,
                                 c.exped.fone, nullptr, c.exped.enderExped, c.exped.email));
      e->AppendChild(Gerar_Parte("receb", "enderReceb", c.receb.CNPJCPF, c.receb.IE, c.receb.xNome, nullptr,
                                 c.receb.fone, nullptr, c.receb.enderReceb, c.receb.email));
      e->AppendChild(Gerar_Parte("dest", "enderDest", c.dest.CNPJCPF, c.dest.IE, c.dest.xNome, nullptr, c.dest.fone,
                                 &c.dest.ISUF, c.dest.enderDest, c.dest.email));
      e->AppendChild(Gerar_vPrest());
      e->AppendChild(Gerar_imp());
      e->AppendChild(Gerar_pgtoVinc(CTe.pgtoVinc, "pgtoVinc", "pgto"));
      e->AppendChild(Gerar_infCTeNorm());
      complementos();
      break;
    }
    case moGTVe: {
      auto& c = CTe;
      e->AppendChild(Gerar_Parte("rem", "enderReme", c.rem.CNPJCPF, c.rem.IE, c.rem.xNome, &c.rem.xFant, c.rem.fone,
                                 nullptr, c.rem.enderReme, c.rem.email));
      e->AppendChild(Gerar_Parte("dest", "enderDest", c.dest.CNPJCPF, c.dest.IE, c.dest.xNome, nullptr, c.dest.fone,
                                 &c.dest.ISUF, c.dest.enderDest, c.dest.email));
      if (!CTe.origem.xLgr.empty()) e->AppendChild(Gerar_EnderEmit("origem", CTe.origem, "126"));
      if (!CTe.destino.xLgr.empty()) e->AppendChild(Gerar_EnderEmit("destino", CTe.destino, "126"));
      e->AppendChild(Gerar_detGTV());
      break;
    }
    case moCTeOS:
      e->AppendChild(Gerar_toma());
      e->AppendChild(Gerar_vPrest());
      e->AppendChild(Gerar_imp());
      e->AppendChild(Gerar_pgtoVinc(CTe.pgtoVinc, "pgtoVinc", "pgto"));
      e->AppendChild(Gerar_infCTeNorm());
      complementos();
      break;
    case moCTeSimp:
      e->AppendChild(Gerar_toma());
      e->AppendChild(Gerar_infCarga(CTe.infCarga));
      Anexar(e.get(), Gerar_det());
      e->AppendChild(Gerar_infModal(CTe.infModal.rodo, CTe.infModal.aereo, CTe.infModal.aquav));
      e->AppendChild(Gerar_cobr(CTe.cobr));
      if (CTe.ide.tpCTe == tcSubstCTeSimpl) e->AppendChild(Gerar_infCteSub(CTe.infCteSub));
      e->AppendChild(Gerar_imp());
      e->AppendChild(Gerar_pgtoVinc(CTe.pgtoVinc, "pgtoVinc", "pgto"));
      e->AppendChild(Gerar_total());
      break;
  }
  Anexar(e.get(), Gerar_autXML());
  if (V3()) e->AppendChild(Gerar_infRespTec());
  return e;
}

// ---- identification ----

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_ide() {
  auto& ide = CTe.ide;
  auto e = Elemento("ide");
  XNode* n = e.get();
  g::Escrever(*this, n, t::kIdeInicio, ide);
  if (!V3()) EscreverCampo(n, tcStr, "#009", "forPag", 1, 1, 1, FormaPagamentoToStr(ide.forPag),
                           "Indicador da forma de pagamento");
  g::Escrever(*this, n, t::kIdeNumero, ide);
  if (V3())
    EscreverCampo(n, tcStr, "#013", "dhEmi", 25, 25, 1, DataHoraComFuso(ide.dhEmi, ide.dhEmiFuso), "Data de emissão");
  else
    EscreverCampo(n, tcDatHor, "#013", "dhEmi", 19, 19, 1, ide.dhEmi, "Data de emissão");
  g::Escrever(*this, n, t::kIdeEmissao, ide);
  if (!GTVe()) g::Escrever(*this, n, t::kIdeProcEmi, ide);
  g::Escrever(*this, n, t::kIdeVerProc, ide);
  if (V3() && CTeNormal() && ide.indGlobalizado == tiSim) {
    EscreverCampo(n, tcStr, "#020", "indGlobalizado", 1, 1, 1, IndicadorToStr(ide.indGlobalizado),
                  "Indicador de CT-e Globalizado");
    wAlerta("#20", "indGlobalizado", "Indicador de CT-e Globalizado",
            "A NT 2026.004 v1.02 eliminou o CTe Globalizado, altere o valor para tiNao");
  }
  if (!V3()) {
    const std::string ref = RemoverPrefixoChave(ide.refCTe);
    EscreverCampo(n, tcStr, "#021", "refCTE", 44, 44, 0, ref, "Chave de acesso do CT-e referenciado");
    ChecarChave(ref, "#021", "refCTE", "Chave de acesso do CT-e referenciado");
  }
  if (!ValidarCodigoUF(ide.cUF)) wAlerta("#005", "cUF", "Código IBGE da UF", kInvalido);
  g::Escrever(*this, n, t::kIdeEnvio, ide);
  if (!ValidarCodigoMunicipio(ide.cMunEnv))
    wAlerta("#022", "cMunEnv", "Código do Município onde o CT-e está sendo emitido", kInvalido);
  ChecarUF(ide.UFEnv, "#024", "UFEnv", "Sigla da UF");
  if (V3() && OS()) g::Escrever(*this, n, t::kIdeIEToma, ide);
  if (Simp()) {
    g::Escrever(*this, n, t::kIdeUFsSimp, ide);
    ChecarUF(ide.UFIni, "#028", "UFIni", "Sigla da UF");
    ChecarUF(ide.UFFim, "#029", "UFFim", "Sigla da UF");
  }
  if (CTeNormal()) {
    g::Escrever(*this, n, t::kIdePercurso, ide);
    if (!ValidarCodigoMunicipio(ide.cMunIni))
      wAlerta("#028", "cMunIni", "Código do Município onde o CT-e está sendo emitido", kInvalido);
    ChecarUF(ide.UFIni, "#030", "UFIni", "Sigla da UF");
    if (!ValidarCodigoMunicipio(ide.cMunFim))
      wAlerta("#031", "cMunFim", "Código do Município onde o CT-e está sendo emitido", kInvalido);
    ChecarUF(ide.UFFim, "#033", "UFFim", "Sigla da UF");
  } else if (OS()) {
    g::Escrever(*this, n, t::kIdePercursoOS, ide);
  }
  if (CTeNormal() || Simp()) g::Escrever(*this, n, t::kIdeRetira, ide);
  if (V3() && (CTeNormal() || GTVe()))
    EscreverCampo(n, tcStr, "#036", "indIEToma", 1, 1, 1, indIEDestToStr(ide.indIEToma),
                  "Indicador de I.E. do tomador");
  if (GTVe()) {
    EscreverCampo(n, tcStr, "#037", "dhSaidaOrig", 25, 25, 1, DataHoraComFuso(ide.dhSaidaOrig, ide.dhSaidaOrigFuso),
                  "Data de emissão");
    EscreverCampo(n, tcStr, "#038", "dhChegadaDest", 25, 25, 1,
                  DataHoraComFuso(ide.dhChegadaDest, ide.dhChegadaDestFuso), "Data de emissão");
  }
  if (CTeNormal() || GTVe()) {
    n->AppendChild(Gerar_toma3());
    n->AppendChild(Gerar_toma4());
  }
  if (OS()) {
    for (const auto& p : ide.infPercurso) {
      auto item = Elemento("infPercurso");
      g::Escrever(*this, item.get(), t::kInfPercurso, p);
      n->AppendChild(std::move(item));
    }
    AlertaOcorrencias(ide.infPercurso.Count(), 10, "#023", "infPercurso");
  }
  if (ide.tpEmis == teContingencia || ide.tpEmis == teFSDA) {
    if (V3())
      EscreverCampo(n, tcStr, "#057", "dhCont", 25, 25, 1, DataHoraComFuso(ide.dhCont, ide.dhContFuso),
                    "Data e Hora da entrada em contingência");
    else
      EscreverCampo(n, tcDatHor, "#057", "dhCont", 19, 19, 1, ide.dhCont, "Data e Hora da entrada em contingência");
    g::Escrever(*this, n, t::kIdeContingencia, ide);
  }
  n->AppendChild(Gerar_gCompraGovReduzido(ide.gCompraGov));
  if (ide.tpPagAnt != tpaNenhum)
    EscreverCampo(n, tcStr, "#20a", "tpPagAnt", 1, 1, 1, tpPagAntToStr(ide.tpPagAnt),
                  "Tipo Pagamento ou Pagamento Antecipado");
  n->AppendChild(Gerar_gPagAntecipadoIde(ide.gPagAntecipado));
  if (!ide.gMultaJuros.chCTeRef.empty()) {
    auto m = Elemento("gMultaJuros");
    g::Escrever(*this, m.get(), t::kgMultaJuros, ide.gMultaJuros);
    n->AppendChild(std::move(m));
  }
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_toma3() {
  if (!Vazio(CTe.ide.toma4.xNome)) return nullptr;
  const char* nome = !V3() ? "toma03" : GTVe() ? "toma" : "toma3";
  auto e = Elemento(nome);
  g::Escrever(*this, e.get(), t::kToma3, CTe.ide.toma03);
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_toma4() {
  auto& tm = CTe.ide.toma4;
  if (Vazio(tm.IE) && Vazio(tm.xNome)) return nullptr;
  auto e = Elemento(GTVe() ? "tomaTerceiro" : "toma4");
  XNode* n = e.get();
  g::Escrever(*this, n, t::kToma4Codigo, tm);
  Gerar_Documento(n, "#039", "#040", tm.CNPJCPF, tm.enderToma.cPais);
  Gerar_IE(n, tm.IE, tm.enderToma.UF);
  EscreverCampo(n, tcStr, "#042", "xNome", 2, 60, 1, tm.xNome, "Razão social ou Nome");
  EscreverCampo(n, tcStr, "#043", "xFant", 2, 60, 0, tm.xFant, "Nome fantasia");
  EscreverCampo(n, tcStr, "#044", "fone", 7, 12, 0, Digitos(tm.fone), "Telefone");
  n->AppendChild(Gerar_Endereco("enderToma", tm.enderToma));
  EscreverCampo(n, tcStr, "#056", "email", 1, 60, 0, tm.email, "Endereço de E-mail");
  return e;
}

// ---- complement ----

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_fluxo() {
  const TFluxo& f = CTe.compl_.fluxo;
  if (Vazio(f.xOrig) && Vazio(f.xDest) && Vazio(f.xRota) && f.pass.Empty()) return nullptr;
  auto e = Elemento("fluxo");
  g::Escrever(*this, e.get(), t::kFluxoOrig, f);
  for (const auto& p : f.pass) {
    auto item = Elemento("pass");
    g::Escrever(*this, item.get(), t::kPass, p);
    e->AppendChild(std::move(item));
  }
  AlertaOcorrencias(f.pass.Count(), 990, "#065", "pass");
  g::Escrever(*this, e.get(), t::kFluxoFim, f);
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_Entrega() {
  const TEntrega& en = CTe.compl_.Entrega;
  auto e = Elemento("Entrega");
  auto tpPer = [&](const char* grupo, const char* id, TTipoDataPeriodo v) {
    auto x = Elemento(grupo);
    EscreverCampo(x.get(), tcStr, id, "tpPer", 1, 1, 1, TipoDataPeriodoToStr(v),
                  "Tipo de data/período programado para entrega");
    return x;
  };
  auto tpHor = [&](const char* grupo, const char* id, TTipoHorarioIntervalo v) {
    auto x = Elemento(grupo);
    EscreverCampo(x.get(), tcStr, id, "tpHor", 1, 1, 1, TipoHorarioIntervaloToStr(v), "Tipo de hora para entrega");
    return x;
  };
  auto hora = [](TDateTime d) { return texto::FormatarDataHora(d, "hh:nn:ss"); };
  switch (en.TipoData) {
    case tdSemData: e->AppendChild(tpPer("semData", "#071", en.semData.tpPer)); break;
    case tdNaData:
    case tdAteData:
    case tdApartirData: {
      auto x = tpPer("comData", "#073", en.comData.tpPer);
      EscreverCampo(x.get(), tcDat, "#074", "dProg", 10, 10, 1, en.comData.dProg, "Data programada");
      e->AppendChild(std::move(x));
      break;
    }
    case tdNoPeriodo: {
      auto x = tpPer("noPeriodo", "#076", en.noPeriodo.tpPer);
      EscreverCampo(x.get(), tcDat, "#077", "dIni", 10, 10, 1, en.noPeriodo.dIni, "Data inicial");
      EscreverCampo(x.get(), tcDat, "#078", "dFim", 10, 10, 1, en.noPeriodo.dFim, "Data final");
      e->AppendChild(std::move(x));
      break;
    }
    default: break;
  }
  switch (en.TipoHora) {
    case thSemHorario: e->AppendChild(tpHor("semHora", "#080", en.semHora.tpHor)); break;
    case thNoHorario:
    case thAteHorario:
    case thApartirHorario: {
      auto x = tpHor("comHora", "#082", en.comHora.tpHor);
      EscreverCampo(x.get(), tcStr, "#083", "hProg", 8, 8, 1, hora(en.comHora.hProg), "Hora programada");
      e->AppendChild(std::move(x));
      break;
    }
    case thNoIntervalo: {
      auto x = tpHor("noInter", "#085", en.noInter.tpHor);
      EscreverCampo(x.get(), tcStr, "#086", "hIni", 8, 8, 1, hora(en.noInter.hIni), "Hora inicial");
      EscreverCampo(x.get(), tcStr, "#087", "hFim", 8, 8, 1, hora(en.noInter.hFim), "Hora final");
      e->AppendChild(std::move(x));
      break;
    }
    default: break;
  }
  return e;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_Obs(const TObsContCollection& lista, const char* nome,
                                            const char* descricao) {
  Nos r;
  for (const auto& o : lista) {
    auto e = Elemento(nome);
    e->SetAttribute("xCampo", o.xCampo);
    g::Escrever(*this, e.get(), t::kObsTexto, o);
    const std::string campo = text::Trim(o.xCampo, " ");
    if (campo.size() > 20) wAlerta("ZO5", "xCampo", "Identificação do Campo", "Tamanho maior que o máximo permitido");
    if (campo.empty()) wAlerta("ZO5", "xCampo", "Identificação do Campo", "Nenhum valor informado");
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(lista.Count(), 10, "F01", nome, descricao);
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_compl() {
  const TCompl& c = CTe.compl_;
  const TFluxo& f = c.fluxo;
  const bool fluxoVazio = Vazio(f.xOrig) && Vazio(f.xDest) && Vazio(f.xRota) && f.pass.Empty();
  const bool semEntrega = c.Entrega.TipoData == tdNaoInformado || c.Entrega.TipoHora == thNaoInformado;
  const bool semObs = Vazio(c.xObs) && c.ObsCont.Empty() && c.ObsFisco.Empty();
  const bool semCarac = Vazio(c.xCaracAd) && Vazio(c.xCaracSer);
  bool vazio = false;
  switch (ModeloDF) {
    case moCTe:
      vazio = semCarac && Vazio(c.xEmi) && fluxoVazio && semEntrega && Vazio(c.origCalc) && Vazio(c.destCalc) && semObs;
      break;
    case moGTVe: vazio = semCarac && Vazio(c.xEmi) && semObs; break;
    case moCTeOS: vazio = semCarac && Vazio(c.xEmi) && fluxoVazio && semObs; break;
    case moCTeSimp: vazio = semCarac && fluxoVazio && semObs; break;
  }
  if (vazio) return nullptr;
  auto e = Elemento("compl");
  XNode* n = e.get();
  g::Escrever(*this, n, t::kComplCarac, c);
  if (!Simp()) g::Escrever(*this, n, t::kComplxEmi, c);
  if (!GTVe()) n->AppendChild(Gerar_fluxo());
  if (CTeNormal()) {
    if (!semEntrega) n->AppendChild(Gerar_Entrega());
    g::Escrever(*this, n, t::kComplCalc, c);
    g::Escrever(*this, n, t::kComplxObsCTe, c);
  } else {
    g::Escrever(*this, n, t::kComplxObs, c);
  }
  Anexar(n, Gerar_Obs(c.ObsCont, "ObsCont", "Observações de interesse do Contribuite"));
  Anexar(n, Gerar_Obs(c.ObsFisco, "ObsFisco", "Observações de interesse do Fisco"));
  return e;
}

// ---- parties ----

void TCTeXmlWriter::AjustarMunicipioUF(int& cMun, std::string& xMun, std::string& UF, int cPais) {
  if (cPais != 1058) {
    cMun = 9999999;
    xMun = "EXTERIOR";
    UF = "EX";
  }
  if (!Opcoes().NormatizarMunicipios) return;
  if (cMun == 0 && xMun != "EXTERIOR") {
    cMun = ObterCodigoMunicipioPorNome(xMun, UF, Opcoes().PathArquivoMunicipios);
  } else if (xMun.empty() && cMun != 9999999) {
    ObterMunicipioPorCodigo(cMun, Opcoes().PathArquivoMunicipios, true, UF, xMun);
  }
}

template <class E>
void TCTeXmlWriter::EscreverEndereco(XNode* n, const E& en, int cPais) {
  int cMun = en.cMun;
  std::string xMun = en.xMun, UF = en.UF;
  AjustarMunicipioUF(cMun, xMun, UF, cPais);
  g::Escrever(*this, n, t::kLogradouro<E>, en);
  EscreverCampo(n, tcStr, "C06", "nro", 1, 60, 1, AjustarNumeroLogradouro(Opcoes().AjustarTagNro, en.nro),
                "Número do Logradouro");
  g::Escrever(*this, n, t::kBairro<E>, en);
  EscreverCampo(n, tcInt, "C09", "cMun", 7, 7, 1, cMun, "Código IBGE do município");
  if (!ValidarCodigoMunicipio(cMun)) wAlerta("C09", "cMun", "Código IBGE do município", kInvalido);
  EscreverCampo(n, tcStr, "C10", "xMun", 2, 60, 1, xMun, "Nome do município");
  g::Escrever(*this, n, t::kCEP<E>, en);
  EscreverCampo(n, tcStr, "C11", "UF", 2, 2, 1, UF, "Sigla da UF");
  ChecarUF(UF, "C11", "UF", "Sigla da UF");
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_Endereco(const char* nome, const TEndereco& en) {
  auto e = Elemento(nome);
  EscreverEndereco(e.get(), en, en.cPais);
  g::Escrever(*this, e.get(), t::kEnderecoPais, en);
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_EnderEmit(const char* nome, const TEnderEmit& en, const char* idFone) {
  auto e = Elemento(nome);
  EscreverEndereco(e.get(), en, 1058);
  EscreverCampo(e.get(), tcStr, idFone, "fone", 7, 12, 0, Digitos(en.fone), "Telefone");
  return e;
}

void TCTeXmlWriter::Gerar_IE(XNode* pai, const std::string& IE, const std::string& UF) {
  if (text::Trim(IE, " ") == "ISENTO")
    EscreverCampo(pai, tcStr, "#041", "IE", 0, 14, 1, IE, "Inscrição Estadual");
  else
    EscreverCampo(pai, tcStr, "#041", "IE", 0, 14, 0, Digitos(IE), "Inscrição Estadual");
  if (Opcoes().ValidarInscricoes && !Vazio(IE) && !EhIEValida(IE, UF))
    wAlerta("#041", "IE", "Inscrição Estadual", kInvalido);
}

void TCTeXmlWriter::Gerar_Documento(XNode* pai, const char* idCNPJ, const char* idCPF, const std::string& doc,
                                    int& cPais) {
  if (cPais == 0) cPais = 1058;
  if (cPais == 1058)
    pai->AppendChild(AddNodeCNPJCPF(idCNPJ, idCPF, doc, true, true));
  else
    EscreverCampo(pai, tcStr, idCNPJ, "CNPJ", 14, 14, 1, "00000000000000", "CNPJ(MF)");
}

std::string TCTeXmlWriter::NomeParte(const std::string& nome) const {
  if (CTe.ide.tpAmb != taHomologacao) return nome;
  return V4() ? kHomologacao4 : kHomologacao3;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_Parte(const char* nome, const char* nomeEndereco,
                                                   const std::string& CNPJCPF, const std::string& IE,
                                                   const std::string& xNome, const std::string* xFant,
                                                   const std::string& fone, const std::string* ISUF,
                                                   TEndereco& ender, const std::string& email) {
  if (Vazio(CNPJCPF) && Vazio(xNome)) return nullptr;
  auto e = Elemento(nome);
  XNode* n = e.get();
  Gerar_Documento(n, "#039", "#040", CNPJCPF, ender.cPais);
  Gerar_IE(n, IE, ender.UF);
  EscreverCampo(n, tcStr, "#042", "xNome", 2, 60, 1, NomeParte(xNome), "Razão social ou Nome");
  if (xFant) EscreverCampo(n, tcStr, "#117", "xFant", 2, 60, 0, *xFant, "Nome fantasia");
  EscreverCampo(n, tcStr, "#044", "fone", 7, 12, 0, Digitos(fone), "Telefone");
  if (ISUF) {
    EscreverCampo(n, tcStr, "#184", "ISUF", 8, 9, 0, *ISUF, "Inscrição na SUFRAMA");
    if (Opcoes().ValidarInscricoes && !Vazio(*ISUF) && !ValidarInscricaoSuframa(*ISUF))
      wAlerta("#184", "ISUF", "Inscrição na SUFRAMA", kInvalido);
  }
  n->AppendChild(Gerar_Endereco(nomeEndereco, ender));
  EscreverCampo(n, tcStr, "#056", "email", 1, 60, 0, email, "Endereço de E-mail");
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_emit() {
  TEmit& em = CTe.emit;
  auto e = Elemento("emit");
  XNode* n = e.get();
  n->AppendChild(AddNodeCNPJ("#098", em.CNPJ, 1058, true));
  EscreverCampo(n, tcStr, "#099", "IE", 2, 14, 1, Digitos(em.IE), "Inscrição Estadual");
  if (Opcoes().ValidarInscricoes && !EhIEValida(em.IE, em.enderEmit.UF))
    wAlerta("#099", "IE", "Inscrição Estadual", kInvalido);
  if (V3() && CTeNormal())
    EscreverCampo(n, tcStr, "#100", "IEST", 2, 14, 0, Digitos(em.IEST), "Inscrição Estadual do Substituto tributário");
  g::Escrever(*this, n, t::kEmitNome, em);
  n->AppendChild(Gerar_EnderEmit("enderEmit", em.enderEmit, "C15"));
  if (!GTVe())
    EscreverCampo(n, tcStr, "#103", "CRT", 1, 1, V4() ? 1 : 0, CRTCTeToStr(em.CRT), "Código do Regime Tributário");
  g::Escrever(*this, n, t::kEmitISUF, em);
  if (!GTVe())
    EscreverCampo(n, tcStr, "#104", "tpRegimeIBSCBS", 1, 1, 0, tpRegimeIBSCBSToStr(em.tpRegimeIBSCBS),
                  "Tipo de Regime de Apuração do IBS e da CBS");
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_toma() {
  TToma& tm = CTe.toma;
  if (Vazio(tm.IE) && Vazio(tm.xNome)) return nullptr;
  auto e = Elemento("toma");
  XNode* n = e.get();
  if (Simp()) {
    EscreverCampo(n, tcStr, "#036", "toma", 1, 1, 1, TomadorToStr(tm.Toma), "Tomador do Serviço");
    EscreverCampo(n, tcStr, "#037", "indIEToma", 1, 1, 1, indIEDestToStr(tm.indIEToma), "Indicador de I.E. do tomador");
  }
  Gerar_Documento(n, "#064", "#065", tm.CNPJCPF, tm.enderToma.cPais);
  Gerar_IE(n, tm.IE, tm.enderToma.UF);
  const bool homologacaoSimp = Simp() && CTe.ide.tpAmb == taHomologacao;
  EscreverCampo(n, tcStr, "#068", "xNome", 2, 60, 1, homologacaoSimp ? std::string(kHomologacao4) : tm.xNome,
                "Razão social ou Nome");
  EscreverCampo(n, tcStr, "#069", "xFant", 2, 60, 0, tm.xFant, "Nome fantasia");
  EscreverCampo(n, tcStr, "#070", "fone", 7, 12, 0, Digitos(tm.fone), "Telefone");
  n->AppendChild(Gerar_Endereco("enderToma", tm.enderToma));
  EscreverCampo(n, tcStr, "#082", "email", 1, 60, 0, tm.email, "Endereço de E-mail");
  return e;
}

// ---- values and taxes ----

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_Comp(const TCompCollection& lista) {
  Nos r;
  for (const auto& c : lista) {
    if (Vazio(c.xNome) || c.vComp.Raw() == 0) continue;
    auto e = Elemento("Comp");
    g::Escrever(*this, e.get(), t::kComp, c);
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(lista.Count(), 990, "#211", "Comp");
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_vPrest() {
  auto e = Elemento("vPrest");
  g::Escrever(*this, e.get(), t::kVPrest, CTe.vPrest);
  Anexar(e.get(), Gerar_Comp(CTe.vPrest.Comp));
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_ICMS() {
  const TICMS& i = CTe.imp.ICMS;
  auto e = Elemento("ICMS");
  auto sub = [&](const char* nome) {
    auto x = Elemento(nome);
    XNode* p = x.get();
    e->AppendChild(std::move(x));
    return p;
  };
  // One situation group: its fields, then the relief pair where it has one.
  auto grupoICMS = [&](const char* nome, std::span<const g::TCampo> tabela, const auto& grp) {
    XNode* p = sub(nome);
    g::Escrever(*this, p, tabela, grp);
    using G = std::remove_cvref_t<decltype(grp)>;
    if constexpr (requires { grp.vICMSDeson; }) {
      if (grp.vICMSDeson > 0) g::Escrever(*this, p, t::kDesoneracao<G>, grp);
    }
  };
  switch (i.SituTrib) {
    case cst00: grupoICMS("ICMS00", t::kICMS00, i.ICMS00); break;
    case cst20: grupoICMS("ICMS20", t::kICMS20, i.ICMS20); break;
    case cst40:
    case cst41:
    case cst51: grupoICMS("ICMS45", t::kICMS45, i.ICMS45); break;
    case cst60: grupoICMS("ICMS60", t::kICMS60, i.ICMS60); break;
    case cst90: grupoICMS("ICMS90", t::kICMS90, i.ICMS90); break;
    case cstICMSOutraUF: grupoICMS("ICMSOutraUF", t::kICMSOutraUF, i.ICMSOutraUF); break;
    case cstICMSSN: {
      XNode* p = sub("ICMSSN");
      if (V3()) EscreverCampo(p, tcStr, "#248", "CST", 2, 2, 1, "90", "Código da situação tributária ");
      g::Escrever(*this, p, t::kICMSSNIndicador, i.ICMSSN);
      break;
    }
    case cstICMSPrevisto:
      g::Escrever(*this, sub("gICMSPrevistoPagtoAntecip"), t::kICMSPrevisto, i.gICMSPrevistoPagtoAntecip);
      break;
    default: break;
  }
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_ICMSUFFim() {
  const TICMSUFFim& u = CTe.imp.ICMSUFFim;
  const bool algum = u.vBCUFFim.Raw() || u.pFCPUFFim.Raw() || u.pICMSUFFim.Raw() || u.vFCPUFFim.Raw() ||
                     u.vICMSUFFim.Raw() || u.vICMSUFIni.Raw();
  if (!algum && !(CTe.ide.UFIni != CTe.ide.UFFim && CTe.ide.indIEToma == inNaoContribuinte)) return nullptr;
  auto e = Elemento("ICMSUFFim");
  g::Escrever(*this, e.get(), t::kICMSUFFim, u);
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infTribFed() {
  const TinfTribFed& f = CTe.imp.infTribFed;
  const std::string doc = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(text::Trim(CTe.toma.CNPJCPF, " ")));
  const bool inss = (CTe.ide.tpServ == tsTranspPessoas || CTe.ide.tpServ == tsExcessoBagagem) &&
                    (doc.size() == 14 || CTe.toma.enderToma.cPais != 1058);
  if (!(f.vPIS > 0 || f.vCOFINS > 0 || f.vIR > 0 || f.vINSS > 0 || f.vCSLL > 0) && !inss) return nullptr;
  auto e = Elemento("infTribFed");
  g::Escrever(*this, e.get(), t::kInfTribFedAntes, f);
  if (inss)
    g::Escrever(*this, e.get(), std::span<const g::TCampo>(t::kInfTribFedINSSExigido), f);
  else
    g::Escrever(*this, e.get(), t::kInfTribFedINSS, f);
  g::Escrever(*this, e.get(), t::kInfTribFedDepois, f);
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_imp() {
  auto e = Elemento("imp");
  XNode* n = e.get();
  n->AppendChild(Gerar_ICMS());
  g::Escrever(*this, n, t::kImpTotais, CTe.imp);
  n->AppendChild(Gerar_ICMSUFFim());
  if (V3() && OS()) n->AppendChild(Gerar_infTribFed());
  if (V4() && !Simp() && CTe.imp.IBSCBS.CST != cstNenhum && !CTe.imp.IBSCBS.cClassTrib.empty()) {
    n->AppendChild(Gerar_IBSCBS(CTe.imp.IBSCBS));
    pGerarGrupoIBSCBSTot = true;
  }
  if (V4() && (CTeNormal() || OS())) g::Escrever(*this, n, t::kImpvTotDFe, CTe.imp);
  return e;
}

// ---- normal CT-e ----

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCarga(const TInfCarga& c) {
  auto e = Elemento("infCarga");
  g::Escrever(*this, e.get(), t::kInfCarga, c);
  for (const auto& q : c.infQ) {
    auto item = Elemento("infQ");
    g::Escrever(*this, item.get(), t::kInfQ, q);
    e->AppendChild(std::move(item));
  }
  AlertaOcorrencias(c.infQ.Count(), 990, "#257", "infQ", "Informações de quantidades da Carga");
  g::Escrever(*this, e.get(), t::kInfCargaAverb, c, Versao());
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infServico() {
  const TInfServico& s = CTe.infCTeNorm.infServico;
  auto e = Elemento("infServico");
  g::Escrever(*this, e.get(), t::kInfServico, s);
  if (s.qCarga > 0) {
    auto q = Elemento("infQ");
    g::Escrever(*this, q.get(), t::kInfServicoQ, s);
    e->AppendChild(std::move(q));
  }
  return e;
}

// The documents a CT-e OS refers to: a BP-e by its key, any other by its
// number, series and date.
TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infDocRef() {
  Nos r;
  for (const auto& d : CTe.infCTeNorm.infDocRef) {
    auto e = Elemento("infDocRef");
    XNode* n = e.get();
    if (!d.chBPe.empty()) {
      EscreverChave(n, d.chBPe, "#137", "chBPe", "Chave do BP-e", "Chave do BP-e");
    } else {
      EscreverCampo(n, tcStr, "#137", "nDoc", 1, 20, 1, Digitos(d.nDoc), "Número da Nota Fiscal");
      EscreverCampo(n, tcStr, "#138", "serie", 1, 3, 0, d.serie, "Série do Documento Fiscal");
      EscreverCampo(n, tcStr, "#139", "subserie", 1, 3, 0, d.subserie, "Série do Documento Fiscal");
      EscreverCampo(n, tcDat, "#140", "dEmi", 10, 10, 1, d.dEmi, "Data de emissão");
      EscreverCampo(n, tcDe2, "#141", "vDoc", 1, 15, 0, double(d.vDoc), "Valor Total do DF-e");
    }
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(CTe.infCTeNorm.infDocRef.Count(), 990, "#136", "infDocRef");
  return r;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_seg() {
  Nos r;
  for (const auto& s : CTe.infCTeNorm.seg) {
    auto e = Elemento("seg");
    g::Escrever(*this, e.get(), t::kSeg, s);
    if (CTeNormal()) g::Escrever(*this, e.get(), t::kSegAverbacao, s);
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(CTe.infCTeNorm.seg.Count(), 990, "#360", "seg", "Informações de seguro da carga");
  return r;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_Lacres(const TLacreCollection& lista, const char* nome, const char* id) {
  Nos r;
  for (const auto& l : lista) {
    auto e = Elemento(nome);
    EscreverCampo(e.get(), tcStr, id, "nLacre", 1, 20, 1, l.nLacre, "Número dos Lacres");
    r.push_back(std::move(e));
  }
  return r;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infUnidCarga(const TinfUnidCargaCollection& lista) {
  Nos r;
  for (const auto& u : lista) {
    auto e = Elemento("infUnidCarga");
    g::Escrever(*this, e.get(), t::kInfUnidCarga, u);
    if (!u.idUnidCarga.empty())
      ChecarConteiner(u.idUnidCarga, "#293", "idUnidCarga", "Identificação da Unidade de Carga");
    Anexar(e.get(), Gerar_Lacres(u.lacUnidCarga, "lacUnidCarga", "#295"));
    EscreverCampo(e.get(), TipoCampoQtdRat(), "#296", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade Rateada");
    r.push_back(std::move(e));
  }
  return r;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infUnidTransp(const TinfUnidTranspCollection& lista) {
  Nos r;
  for (const auto& u : lista) {
    auto e = Elemento("infUnidTransp");
    g::Escrever(*this, e.get(), t::kInfUnidTransp, u);
    if (!u.idUnidTransp.empty())
      ChecarConteiner(u.idUnidTransp, "#281", "idUnidTransp", "Identificação da Unidade de Transporte");
    Anexar(e.get(), Gerar_Lacres(u.lacUnidTransp, "lacUnidTransp", "#283"));
    Anexar(e.get(), Gerar_infUnidCarga(u.infUnidCarga));
    EscreverCampo(e.get(), TipoCampoQtdRat(), "#296", "qtdRat", 1, 5, 0, u.qtdRat, "Quantidade Rateada");
    r.push_back(std::move(e));
  }
  return r;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infNFe(const TInfNFeCollection& lista) {
  Nos r;
  const char* tagChave = Simp() ? "chNFe" : "chave";
  for (const auto& nf : lista) {
    auto e = Elemento("infNFe");
    EscreverChave(e.get(), nf.chave, "#298", tagChave, "Chave de acesso das NF-e referenciadas",
                  "Chave de acesso das NF-e referenciadas");
    g::Escrever(*this, e.get(), t::kInfNFeResto, nf);
    if (Opcoes().ValidarInscricoes && !Vazio(nf.PIN) && !ValidarInscricaoSuframa(nf.PIN))
      wAlerta("#299", "PIN", "Inscrição na SUFRAMA", kInvalido);
    Anexar(e.get(), Gerar_infUnidCarga(nf.infUnidCarga));
    Anexar(e.get(), Gerar_infUnidTransp(nf.infUnidTransp));
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(lista.Count(), 990, "#297", "infNFe", "Informações da Nota Fiscal Eletrônica");
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infDoc() {
  const TInfDoc& d = CTe.infCTeNorm.infDoc;
  if (d.infNF.Empty() && d.infNFe.Empty() && d.infOutros.Empty() && d.infDCe.Empty()) return nullptr;
  auto e = Elemento("infDoc");
  for (const auto& nf : d.infNF) {
    auto x = Elemento("infNF");
    g::Escrever(*this, x.get(), t::kInfNFCabeca, nf);
    if (Opcoes().ValidarInscricoes && !Vazio(nf.PIN) && !ValidarInscricaoSuframa(nf.PIN))
      wAlerta("#277", "PIN", "Inscrição na SUFRAMA", kInvalido);
    Anexar(x.get(), Gerar_infUnidCarga(nf.infUnidCarga));
    Anexar(x.get(), Gerar_infUnidTransp(nf.infUnidTransp));
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(d.infNF.Count(), 990, "#262", "infNF", "Informações da Nota Fiscal");
  Anexar(e.get(), Gerar_infNFe(d.infNFe));
  for (const auto& o : d.infOutros) {
    auto x = Elemento("infOutros");
    g::Escrever(*this, x.get(), t::kInfOutros, o);
    Anexar(x.get(), Gerar_infUnidCarga(o.infUnidCarga));
    Anexar(x.get(), Gerar_infUnidTransp(o.infUnidTransp));
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(d.infOutros.Count(), 990, "#319", "infOutros", "informações dos demais documentos");
  for (const auto& dce : d.infDCe) {
    auto x = Elemento("infDCe");
    EscreverChave(x.get(), dce.chave, "#298", "chave", "Chave de acesso das NF-e referenciadas",
                  "Chave de acesso das NF-e referenciadas");
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(d.infDCe.Count(), 990, "#297", "infDCe", "Informações da Nota Fiscal Eletrônica");
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_docAnt() {
  const auto& lista = CTe.infCTeNorm.docAnt.emiDocAnt;
  if (lista.Empty()) return nullptr;
  auto e = Elemento("docAnt");
  for (const auto& em : lista) {
    auto x = Elemento("emiDocAnt");
    XNode* n = x.get();
    n->AppendChild(AddNodeCNPJCPF("#346", "#347", em.CNPJCPF, true, true));
    Gerar_IE(n, em.IE, em.UF);
    EscreverCampo(n, tcStr, "#349", "UF", 2, 2, 1, em.UF, "Sigla da UF");
    ChecarUF(em.UF, "#349", "UF", "Sigla da UF");
    EscreverCampo(n, tcStr, "#350", "xNome", 2, 60, 1, em.xNome, "Razão social ou Nome");
    for (const auto& id : em.idDocAnt) {
      auto y = Elemento("idDocAnt");
      for (const auto& p : id.idDocAntPap) {
        auto z = Elemento("idDocAntPap");
        EscreverCampo(z.get(), tcStr, "#353", "tpDoc", 2, 2, 1, TipoDocumentoAnteriorToStr(p.tpDoc),
                      "Tipo do Documento Fiscal");
        EscreverCampo(z.get(), tcStr, "#354", "serie", 1, 3, 1, p.serie, "Série do Documento Fiscal");
        EscreverCampo(z.get(), tcStr, "#355", "subser", 1, 2, 0, p.subser, "Série do Documento Fiscal");
        EscreverCampo(z.get(), tcStr, "#356", "nDoc", 1, 30, 1, p.nDoc, "Numero do Documento Fiscal");
        EscreverCampo(z.get(), tcDat, "#357", "dEmi", 10, 10, 1, p.dEmi, "Data de emissão");
        y->AppendChild(std::move(z));
      }
      AlertaOcorrencias(id.idDocAntPap.Count(), 990, "#352", "idDocAntPap", "Documentos de transporte anterior de Papel");
      for (const auto& el : id.idDocAntEle) {
        auto z = Elemento("idDocAntEle");
        EscreverChave(z.get(), V3() ? el.chCTe : el.chave, "#359", V3() ? "chCTe" : "chave", "Chave do DFe",
                      "Chave de acesso do CT-e referenciado");
        y->AppendChild(std::move(z));
      }
      AlertaOcorrencias(id.idDocAntEle.Count(), 990, "#358", "idDocAntEle",
                        "Documentos de transporte anterior eletrônicos");
      n->AppendChild(std::move(y));
    }
    AlertaOcorrencias(em.idDocAnt.Count(), 2, "#351", "idDocAnt", "Documentos de transporte anterior", "02");
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(lista.Count(), 990, "#345", "emiDocAnt", "Emissor do documento anterior");
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_rodo(const TRodo& rodo) {
  auto e = Elemento("rodo");
  XNode* n = e.get();
  const char* desc = "Registro Nacional de Transportadores Rodoviários de Carga";
  if (rodo.RNTRC == "ISENTO")
    EscreverCampo(n, tcStr, "#02", "RNTRC", 6, 6, 1, rodo.RNTRC, desc);
  else
    EscreverCampo(n, tcStr, "#02", "RNTRC", 8, 8, 1, Digitos(rodo.RNTRC), desc);
  if (!V3()) g::Escrever(*this, n, t::kRodo200, rodo);
  for (const auto& o : rodo.occ) {
    auto x = Elemento("occ");
    g::Escrever(*this, x.get(), t::kOcc, o);
    auto em = Elemento("emiOcc");
    em->AppendChild(AddNodeCNPJ("#11", o.emiOcc.CNPJ, 1058, true));
    g::Escrever(*this, em.get(), t::kEmiOccInterno, o.emiOcc);
    EscreverCampo(em.get(), tcStr, "#13", "IE", 2, 14, 1, Digitos(o.emiOcc.IE), "Inscrição Estadual");
    if (Opcoes().ValidarInscricoes && !EhIEValida(o.emiOcc.IE, o.emiOcc.UF))
      wAlerta("#13", "IE", "Inscrição Estadual", kInvalido);
    g::Escrever(*this, em.get(), t::kEmiOccUF, o.emiOcc);
    ChecarUF(o.emiOcc.UF, "#14", "UF", "Sigla da UF");
    EscreverCampo(em.get(), tcStr, "#15", "fone", 7, 12, 0, Digitos(o.emiOcc.fone), "Telefone");
    x->AppendChild(std::move(em));
    n->AppendChild(std::move(x));
  }
  AlertaOcorrencias(rodo.occ.Count(), 10, "#06", "occ", "Ordens de Coleta associados");
  if (!V3()) Gerar_rodo200(n, rodo);
  return e;
}

// Layout 2.00 of the road modal after the collection orders: the toll
// vouchers, and for a full load its vehicles and drivers around the seals.
void TCTeXmlWriter::Gerar_rodo200(XNode* n, const TRodo& rodo) {
  for (const auto& v : rodo.valePed) {
    auto x = Elemento("valePed");
    g::Escrever(*this, x.get(), t::kValePed, v);
    n->AppendChild(std::move(x));
  }
  AlertaOcorrencias(rodo.valePed.Count(), 990, "#16", "valePed", "Valor do Vale-Pedagio");
  const bool lotacao = rodo.lota == ltSim;
  if (lotacao) {
    for (const auto& v : rodo.veic) {
      auto x = Elemento("veic");
      XNode* q = x.get();
      g::Escrever(*this, q, t::kVeicRodo, v);
      ChecarUF(v.UF, "#32", "UF", "Sigla da UF");
      const TProp& p = v.Prop;
      if (!Vazio(p.CNPJCPF) || !Vazio(p.RNTRC) || !Vazio(p.xNome)) {
        auto pr = Elemento("prop");
        XNode* w = pr.get();
        w->AppendChild(AddNodeCNPJCPF("#34", "#35", p.CNPJCPF, true, true));
        const char* desc = "Registro Nacional de Transportadores Rodoviários de Carga";
        if (p.RNTRC == "ISENTO")
          EscreverCampo(w, tcStr, "#36", "RNTRC", 6, 6, 1, p.RNTRC, desc);
        else
          EscreverCampo(w, tcStr, "#36", "RNTRC", 8, 8, 1, Digitos(p.RNTRC), desc);
        g::Escrever(*this, w, t::kPropRodoNome, p);
        Gerar_IE(w, p.IE, p.UF);
        g::Escrever(*this, w, t::kPropRodoFim, p);
        ChecarUF(p.UF, "#39", "UF", "Sigla da UF");
        q->AppendChild(std::move(pr));
      }
      n->AppendChild(std::move(x));
    }
    AlertaOcorrencias(rodo.veic.Count(), 4, "#21", "veic", "Veiculos", "4");
  }
  Anexar(n, Gerar_Lacres(rodo.lacRodo, "lacRodo", "#42"));
  AlertaOcorrencias(rodo.lacRodo.Count(), 990, "#41", "lacRodo", "Grupo de lacres");
  if (lotacao) {
    for (const auto& m : rodo.moto) {
      auto x = Elemento("moto");
      g::Escrever(*this, x.get(), t::kMoto, m);
      n->AppendChild(std::move(x));
    }
    AlertaOcorrencias(rodo.moto.Count(), 990, "#43", "moto", "");
  }
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_rodoOS() {
  const TRodoOS& r = CTe.infCTeNorm.rodoOS;
  auto e = Elemento("rodoOS");
  XNode* n = e.get();
  if (!r.TAF.empty())
    g::Escrever(*this, n, t::kRodoOSTAF, r);
  else
    g::Escrever(*this, n, t::kRodoOSRegEstadual, r);
  if (!Vazio(r.veic.placa)) {
    auto v = Elemento("veic");
    g::Escrever(*this, v.get(), t::kVeicOS, r.veic);
    const TPropOS& p = r.veic.prop;
    if (!Vazio(p.CNPJCPF) || !Vazio(p.xNome)) {
      auto pr = Elemento("prop");
      XNode* q = pr.get();
      q->AppendChild(AddNodeCNPJCPF("#08", "#09", p.CNPJCPF, true, true));
      if (!p.TAF.empty())
        EscreverCampo(q, tcStr, "#10", "TAF", 12, 12, 1, p.TAF, "Termo de Autorização de Fretamento");
      else
        EscreverCampo(q, tcStr, "#11", "NroRegEstadual", 25, 25, 1, p.NroRegEstadual, "Número do Registro Estadual");
      EscreverCampo(q, tcStr, "#12", "xNome", 2, 60, 1, p.xNome, "Razão social ou Nome");
      Gerar_IE(q, p.IE, p.UF);
      EscreverCampo(q, tcStr, "#14", "UF", 2, 2, 1, p.UF, "Código IBGE da UF");
      ChecarUF(p.UF, "#14", "UF", "Sigla da UF");
      EscreverCampo(q, tcStr, "#15", "tpProp", 1, 1, 1, tpPropToStr(p.tpProp), "Tipo de Proprietário");
      v->AppendChild(std::move(pr));
    }
    g::Escrever(*this, v.get(), t::kVeicOSUF, r.veic);
    if (!r.veic.UF.empty()) ChecarUF(r.veic.UF, "#16", "UF", "Sigla da UF");
    n->AppendChild(std::move(v));
  }
  if (CTe.ide.tpServ == tsTranspPessoas && r.infFretamento.tpFretamento != tfNenhum) {
    auto f = Elemento("infFretamento");
    g::Escrever(*this, f.get(), t::kInfFretamento, r.infFretamento);
    if (r.infFretamento.tpFretamento == tfEventual && !texto::EhDataZero(r.infFretamento.dhViagem))
      EscreverCampo(f.get(), tcStr, "#19", "dhViagem", 25, 25, 0,
                    DataHoraComFuso(r.infFretamento.dhViagem, r.infFretamento.dhViagemFuso), "Data / Hora da Viagem");
    n->AppendChild(std::move(f));
  }
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_aereo(const TAereo& a) {
  auto e = Elemento("aereo");
  XNode* n = e.get();
  g::Escrever(*this, n, t::kAereo, a);
  if (!V3()) g::Escrever(*this, n, t::kAereo200, a);
  const TNatCarga& nc = a.natCarga;
  XNodePtr natCarga;
  if (!Vazio(nc.xDime) || !nc.cinfManu.Empty() || (!V3() && !Vazio(nc.cIMP))) {
    natCarga = Elemento("natCarga");
    g::Escrever(*this, natCarga.get(), t::kNatCarga, nc);
    for (const auto& m : nc.cinfManu)
      // The published layout has two-digit codes ("08", "10" .. "15" too):
      // the short codes of TpInfManuToStr would not validate.
      EscreverCampo(natCarga.get(), tcStr, "#13", "cInfManu", 1, 2, 0, kTpInfManuLeitura.ToStr(m.nInfManu),
                    "Informações de Manuseio");
    if (!V3()) g::Escrever(*this, natCarga.get(), t::kNatCargaIMP, nc);
  }
  auto tar = Elemento("tarifa");
  g::Escrever(*this, tar.get(), t::kTarifa, a.tarifa);
  // Layout 2.00 has the tariff before the nature of the cargo and no
  // dangerous goods here (they are the normal CT-e's).
  if (!V3()) {
    n->AppendChild(std::move(tar));
    if (natCarga) n->AppendChild(std::move(natCarga));
    return e;
  }
  if (natCarga) n->AppendChild(std::move(natCarga));
  n->AppendChild(std::move(tar));
  Anexar(n, Gerar_peri(a.peri));
  return e;
}

// The dangerous goods in the layout of the document.
TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_peri(const TPeriCollection& lista) {
  Nos r;
  for (const auto& p : lista) {
    auto x = Elemento("peri");
    if (!V3()) {
      g::Escrever(*this, x.get(), t::kPeri200, p);
    } else {
      g::Escrever(*this, x.get(), t::kPeri, p);
      auto tot = Elemento("infTotAP");
      g::Escrever(*this, tot.get(), t::kInfTotAP, p);
      x->AppendChild(std::move(tot));
    }
    r.push_back(std::move(x));
  }
  AlertaOcorrencias(lista.Count(), 990, "#369", "peri", "Produtos Perigosos");
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_aquav(const TAquav& a) {
  auto e = Elemento("aquav");
  XNode* n = e.get();
  g::Escrever(*this, n, t::kAquav, a);
  if (!V3()) g::Escrever(*this, n, t::kAquavBooking200, a);
  g::Escrever(*this, n, t::kAquavNavio, a);
  for (const auto& b : a.balsa) {
    auto x = Elemento("balsa");
    g::Escrever(*this, x.get(), t::kBalsa, b);
    n->AppendChild(std::move(x));
  }
  AlertaOcorrencias(a.balsa.Count(), 3, "#07", "balsa", "Identificador da Balsa");
  g::Escrever(*this, n, t::kAquavViagem, a);
  if (!V3()) g::Escrever(*this, n, t::kAquavPortos200, a);
  g::Escrever(*this, n, t::kAquavIrin, a);
  for (const auto& c : a.detCont) {
    auto x = Elemento("detCont");
    g::Escrever(*this, x.get(), t::kDetCont, c);
    if (!c.nCont.empty()) ChecarConteiner(c.nCont, "#17", "nCont", "Identificação do Container");
    Anexar(x.get(), Gerar_Lacres(c.Lacre, "lacre", "#19"));
    AlertaOcorrencias(c.Lacre.Count(), 3, "#18", "lacre", "Número dos Lacres");
    if (!c.infDoc.infNF.Empty() || !c.infDoc.infNFe.Empty()) {
      auto d = Elemento("infDoc");
      for (const auto& nf : c.infDoc.infNF) {
        auto y = Elemento("infNF");
        // The invoice number is written as its digits only.
        EscreverCampo(y.get(), tcStr, "#22", "serie", 1, 3, 1, nf.serie, "Série do Documento Fiscal");
        EscreverCampo(y.get(), tcStr, "#23", "nDoc", 1, 20, 1, Digitos(nf.nDoc), "Número da Nota Fiscal");
        EscreverCampo(y.get(), tcDe2, "#24", "unidRat", 1, 5, 0, nf.unidRat, "Quantidade Rateada");
        d->AppendChild(std::move(y));
      }
      for (const auto& nf : c.infDoc.infNFe) {
        auto y = Elemento("infNFe");
        EscreverChave(y.get(), nf.chave, "#26", "chave", "Chave de acesso das NF-e referenciadas",
                      "Chave de acesso das NF-e referenciadas");
        g::Escrever(*this, y.get(), t::kInfNFeAquavRateio, nf);
        d->AppendChild(std::move(y));
      }
      x->AppendChild(std::move(d));
    }
    n->AppendChild(std::move(x));
  }
  AlertaOcorrencias(a.detCont.Count(), 999, "#16", "detCont", "Detalhamento dos Containers", "999");
  if (V3()) g::Escrever(*this, n, t::kAquavNavegacao, a);
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_ferrov() {
  const TFerrov& f = CTe.infCTeNorm.ferrov;
  auto e = Elemento("ferrov");
  XNode* n = e.get();
  g::Escrever(*this, n, t::kFerrov, f);
  if (f.tpTraf == ttMutuo) {
    auto tm = Elemento("trafMut");
    g::Escrever(*this, tm.get(), t::kTrafMut, f.trafMut);
    if (V3()) {
      g::Escrever(*this, tm.get(), t::kTrafMutFrete, f.trafMut);
      const std::string chave = RemoverPrefixoChave(f.trafMut.chCTeFerroOrigem);
      EscreverCampo(tm.get(), tcStr, "#07", "chCTeFerroOrigem", 44, 44, 0, chave, "Chave do DFe");
      ChecarChave(chave, "#07", "chCTeFerroOrigem", "Chave do DFe");
      Anexar(tm.get(), Gerar_ferroEnv(f.ferroEnv));
    }
    n->AppendChild(std::move(tm));
  }
  g::Escrever(*this, n, t::kFerrovFluxo, f);
  // Layout 2.00: the railways involved and the wagons are the modal's own.
  if (!V3()) {
    g::Escrever(*this, n, t::kFerrov200, f);
    Anexar(n, Gerar_ferroEnv(f.ferroEnv));
    for (const auto& v : f.detVag) {
      auto x = Elemento("detVag");
      g::Escrever(*this, x.get(), t::kDetVag, v);
      n->AppendChild(std::move(x));
    }
    AlertaOcorrencias(f.detVag.Count(), 990, "#23", "detVag", "Identificação do vagão");
  }
  return e;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_ferroEnv(const TFerroEnvCollection& lista) {
  Nos r;
  for (const auto& fe : lista) {
    if (Vazio(fe.CNPJ) && Vazio(fe.xNome)) continue;
    auto x = Elemento("ferroEnv");
    XNode* q = x.get();
    q->AppendChild(AddNodeCNPJ("#10", fe.CNPJ, 1058, true));
    g::Escrever(*this, q, t::kFerroEnvInterno, fe);
    if (!Vazio(fe.IE)) {
      EscreverCampo(q, tcStr, "#12", "IE", 2, 14, 1, fe.IE, "Inscrição Estadual");
      if (Opcoes().ValidarInscricoes && !EhIEValida(fe.IE, fe.enderFerro.UF))
        wAlerta("#12", "IE", "Inscrição Estadual", kInvalido);
    }
    g::Escrever(*this, q, t::kFerroEnvNome, fe);
    auto en = Elemento("enderFerro");
    EscreverEndereco(en.get(), fe.enderFerro, 1058);
    q->AppendChild(std::move(en));
    r.push_back(std::move(x));
  }
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_duto() {
  auto e = Elemento("duto");
  g::Escrever(*this, e.get(), t::kDuto, CTe.infCTeNorm.duto);
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_multimodal() {
  const TMultimodal& m = CTe.infCTeNorm.multimodal;
  auto e = Elemento("multimodal");
  g::Escrever(*this, e.get(), t::kMultimodal, m);
  if (V3() && !m.xSeg.empty()) {
    auto seg = Elemento("seg");
    auto inf = Elemento("infSeg");
    g::Escrever(*this, inf.get(), t::kInfSegNome, m);
    inf->AppendChild(AddNodeCNPJ("#07", m.CNPJ, 1058, true));
    seg->AppendChild(std::move(inf));
    g::Escrever(*this, seg.get(), t::kSegMultimodal, m);
    e->AppendChild(std::move(seg));
  }
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infModal(const TRodo& rodo, const TAereo& aereo, const TAquav& aquav) {
  auto e = Elemento("infModal");
  e->SetAttribute("versaoModal", VersaoModalToStr(VersaoDF, CTe.ide.modal));
  switch (CTe.ide.modal) {
    case mdRodoviario: e->AppendChild(OS() ? Gerar_rodoOS() : Gerar_rodo(rodo)); break;
    case mdAereo: e->AppendChild(Gerar_aereo(aereo)); break;
    case mdAquaviario: e->AppendChild(Gerar_aquav(aquav)); break;
    case mdFerroviario:
      if (!Simp()) e->AppendChild(Gerar_ferrov());
      break;
    case mdDutoviario:
      if (!Simp()) e->AppendChild(Gerar_duto());
      break;
    case mdMultimodal:
      if (!Simp()) e->AppendChild(Gerar_multimodal());
      break;
  }
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_cobr(const TCobr& c) {
  const bool temFat = !Vazio(c.fat.nFat) || c.fat.vOrig > 0 || c.fat.vDesc > 0 || c.fat.vLiq > 0;
  if (!temFat && c.dup.Empty()) return nullptr;
  auto e = Elemento("cobr");
  if (temFat) {
    auto f = Elemento("fat");
    g::Escrever(*this, f.get(), t::kFat, c.fat);
    e->AppendChild(std::move(f));
  }
  for (const auto& d : c.dup) {
    auto x = Elemento("dup");
    g::Escrever(*this, x.get(), t::kDup, d);
    e->AppendChild(std::move(x));
  }
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCteSub(const TInfCteSub& s) {
  if (CTe.ide.tpCTe != tcSubstituto && CTe.ide.tpCTe != tcSubstCTeSimpl) return nullptr;
  constexpr const char* kChave = "Chave do DFe";
  constexpr const char* kCheck = "Chave de acesso das NF-e referenciadas";
  auto e = Elemento("infCteSub");
  XNode* n = e.get();
  EscreverChave(n, s.chCte, "#395", "chCte", kChave, kCheck);
  auto tomaICMS = [&] {
    auto x = Elemento("tomaICMS");
    const TTomaICMS& tm = s.tomaICMS;
    if (!Vazio(tm.refNFe)) {
      EscreverChave(x.get(), tm.refNFe, "#397", "refNFe", kChave, kCheck);
    } else if (!Vazio(tm.refNF.CNPJCPF)) {
      auto r = Elemento("refNF");
      XNode* q = r.get();
      q->AppendChild(AddNodeCNPJCPF("#399", "#400", tm.refNF.CNPJCPF, true, true));
      EscreverCampo(q, tcStr, "#401", "mod", 2, 2, 1, tm.refNF.modelo, "Modelo do Documento Fiscal");
      EscreverCampo(q, tcInt, "#402", "serie", 1, 3, 1, tm.refNF.serie, "Série do Documento Fiscal");
      EscreverCampo(q, tcInt, "#403", "subserie", 1, 3, 0, tm.refNF.subserie, "Série do Documento Fiscal");
      EscreverCampo(q, tcInt, "#404", "nro", 1, 6, 1, tm.refNF.nro, "Numero do Documento Fiscal");
      EscreverCampo(q, tcDe2, "#405", "valor", 1, 15, 1, double(tm.refNF.valor), "Valor do documento");
      EscreverCampo(q, tcDat, "#406", "dEmi", 10, 10, 1, tm.refNF.dEmi, "Data de emissão");
      x->AppendChild(std::move(r));
    } else {
      EscreverChave(x.get(), tm.refCte, "#407", "refCte", kChave, kCheck);
    }
    return x;
  };
  if (!V3()) {
    if (!Vazio(s.tomaNaoICMS.refCteAnu)) {
      auto x = Elemento("tomaNaoICMS");
      EscreverChave(x.get(), s.tomaNaoICMS.refCteAnu, "#409", "refCteAnu", kChave, kCheck);
      n->AppendChild(std::move(x));
    } else {
      n->AppendChild(tomaICMS());
    }
  } else if (!V4()) {
    if (!Vazio(s.refCteAnu))
      EscreverChave(n, s.refCteAnu, "#372", "refCteAnu", kChave, kCheck);
    else
      n->AppendChild(tomaICMS());
  }
  if (V3() && s.indAlteraToma == tiSim)
    EscreverCampo(n, tcStr, "#385", "indAlteraToma", 1, 1, 0, "1", "Indicador de alteração de Tomador");
  return e;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infGTVe() {
  Nos r;
  for (const auto& gtve : CTe.infCTeNorm.infGTVe) {
    auto e = Elemento("infGTVe");
    EscreverCampo(e.get(), tcStr, "#390", "chCTe", 44, 44, 1, gtve.chCTe, "Chave do DFe");
    for (const auto& c : gtve.Comp) {
      if (c.vComp.Raw() == 0) continue;
      auto x = Elemento("Comp");
      g::Escrever(*this, x.get(), t::kInfGTVeComp, c);
      e->AppendChild(std::move(x));
    }
    AlertaOcorrencias(gtve.Comp.Count(), 990, "#211", "Comp");
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(CTe.infCTeNorm.infGTVe.Count(), 999, "#", "infGTVe", "Informações do GTVe", "999");
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCTeNorm() {
  const TIde& ide = CTe.ide;
  if (ide.tpCTe != tcNormal && ide.tpCTe != tcSubstituto) return nullptr;
  auto e = Elemento("infCTeNorm");
  XNode* n = e.get();
  TInfCTeNorm& norm = CTe.infCTeNorm;
  if (V3() && OS()) {
    n->AppendChild(Gerar_infServico());
    Anexar(n, Gerar_infDocRef());
    Anexar(n, Gerar_seg());
  } else {
    n->AppendChild(Gerar_infCarga(norm.infCarga));
    if (ide.tpServ != tsIntermediario && ide.tpServ != tsMultimodal) n->AppendChild(Gerar_infDoc());
    n->AppendChild(Gerar_docAnt());
    if (!V3()) Anexar(n, Gerar_seg());
  }
  if (CTeNormal() || (OS() && ide.modal == mdRodoviario && ide.tpServ != tsTranspValores))
    n->AppendChild(Gerar_infModal(norm.rodo, norm.aereo, norm.aquav));
  if (CTeNormal()) {
    if (!V3()) Anexar(n, Gerar_peri(norm.peri));
    for (const auto& v : norm.veicNovos) {
      auto x = Elemento("veicNovos");
      g::Escrever(*this, x.get(), t::kVeicNovos, v);
      n->AppendChild(std::move(x));
    }
    AlertaOcorrencias(norm.veicNovos.Count(), 990, "#377", "veicNovos", "Veículos Novos");
    n->AppendChild(Gerar_cobr(norm.cobr));
    n->AppendChild(Gerar_infCteSub(norm.infCteSub));
    if (V3() && !Vazio(norm.infGlobalizado.xObs)) {
      auto x = Elemento("infGlobalizado");
      EscreverCampo(x.get(), tcStr, "#387", "xObs", 15, 256, 1, norm.infGlobalizado.xObs, "Observações Gerais");
      n->AppendChild(std::move(x));
    }
    if (V3() && !norm.infServVinc.infCTeMultimodal.Empty()) {
      auto x = Elemento("infServVinc");
      for (const auto& m : norm.infServVinc.infCTeMultimodal) {
        auto y = Elemento("infCTeMultimodal");
        EscreverCampo(y.get(), tcStr, "#390", "chCTeMultimodal", 44, 44, 1, m.chCTeMultimodal,
                      "Chave do CT-e Multimodal");
        x->AppendChild(std::move(y));
      }
      AlertaOcorrencias(norm.infServVinc.infCTeMultimodal.Count(), 999, "#389", "infCTeMultimodal",
                        "Informações do CT-e Multimodal", "999");
      n->AppendChild(std::move(x));
    }
  } else if (OS()) {
    n->AppendChild(Gerar_infCteSub(norm.infCteSub));
    if (ide.tpServ == tsTranspValores) {
      const std::string chave = RemoverPrefixoChave(norm.refCTeCanc);
      EscreverCampo(n, tcStr, "#133", "refCTeCanc", 44, 44, 0, chave, "Chave do DFe");
      ChecarChave(chave, "#", "refCTeCanc", "Chave de acesso das NF-e referenciadas");
    }
    n->AppendChild(Gerar_cobr(norm.cobr));
    Anexar(n, Gerar_infGTVe());
  }
  return e;
}

// ---- complement, annulment, GTV-e, simplified ----

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_infCteComp() {
  Nos r;
  if (CTe.ide.tpCTe != tcComplemento) return r;
  if (V4()) {
    for (const auto& c : CTe.infCteComp10) {
      auto e = Elemento("infCteComp");
      EscreverChave(e.get(), c.chCTe, "#383", "chCTe", "Chave do DFe", "Chave de acesso das NF-e referenciadas");
      r.push_back(std::move(e));
    }
    AlertaOcorrencias(CTe.infCteComp10.Count(), 10, "#382", "infCteComp");
  } else {
    auto e = Elemento("infCteComp");
    EscreverChave(e.get(), CTe.infCteComp.chave, "#411", V3() ? "chCTe" : "chave", "Chave do DFe",
                  "Chave de acesso das NF-e referenciadas");
    r.push_back(std::move(e));
  }
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCteAnu() {
  if (CTe.ide.tpCTe != tcAnulacao) return nullptr;
  auto e = Elemento("infCteAnu");
  EscreverChave(e.get(), CTe.infCteAnu.chCTe, "#413", "chCte", "Chave do DFe",
                "Chave de acesso das NF-e referenciadas");
  EscreverCampo(e.get(), tcDat, "#414", "dEmi", 10, 10, 1, CTe.infCteAnu.dEmi, "Data de emissão");
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_detGTV() {
  const TdetGTV& d = CTe.detGTV;
  auto e = Elemento("detGTV");
  for (const auto& es : d.infEspecie) {
    auto x = Elemento("infEspecie");
    g::Escrever(*this, x.get(), t::kInfEspecie, es);
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(d.infEspecie.Count(), 999, "#138", "infEspecie");
  g::Escrever(*this, e.get(), t::kDetGTVQ, d);
  for (const auto& v : d.infVeiculo) {
    auto x = Elemento("infVeiculo");
    g::Escrever(*this, x.get(), t::kInfVeiculo, v);
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(d.infVeiculo.Count(), 999, "#148", "infVeiculo");
  return e;
}

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_det() {
  Nos r;
  int nItem = 0;
  for (auto& d : CTe.det) {
    auto e = Elemento("det");
    e->SetAttribute("nItem", std::to_string(++nItem));
    XNode* n = e.get();
    g::Escrever(*this, n, t::kDet, d);
    if (!ValidarCodigoMunicipio(d.cMunIni))
      wAlerta("#027", "cMunIni", "Código do Município onde o CT-e está sendo emitido", kInvalido);
    if (!ValidarCodigoMunicipio(d.cMunFim))
      wAlerta("#030", "cMunFim", "Código do Município onde o CT-e está sendo emitido", kInvalido);
    Anexar(n, Gerar_Comp(d.Comp));
    if (d.IBSCBS.CST != cstNenhum && !d.IBSCBS.cClassTrib.empty()) {
      n->AppendChild(Gerar_IBSCBS(d.IBSCBS));
      pGerarGrupoIBSCBSTot = true;
    }
    Anexar(n, Gerar_infNFe(d.infNFe));
    for (const auto& a : d.infdocAnt) {
      auto x = Elemento("infDocAnt");
      EscreverChave(x.get(), a.chCTe, "#298", "chCTe", "Chave de acesso das NF-e referenciadas",
                    "Chave de acesso das NF-e referenciadas");
      g::Escrever(*this, x.get(), t::kInfDocAntPrest, a);
      for (const auto& p : a.infNFeTranspParcial) {
        auto y = Elemento("infNFeTranspParcial");
        EscreverChave(y.get(), p.chNFe, "#298", "chNFe", "Chave de acesso das NF-e referenciadas",
                      "Chave de acesso das NF-e referenciadas");
        x->AppendChild(std::move(y));
      }
      AlertaOcorrencias(a.infNFeTranspParcial.Count(), 999, "#351", "infNFeTranspParcial",
                        "Documentos de transporte anterior", "999");
      n->AppendChild(std::move(x));
    }
    AlertaOcorrencias(d.infdocAnt.Count(), 990, "#345", "infDocAnt", "Documentos de transporte anterior");
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(CTe.det.Count(), 999, "#148", "det");
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_total() {
  auto e = Elemento("total");
  g::Escrever(*this, e.get(), t::kTotal, CTe.total);
  if (pGerarGrupoIBSCBSTot) e->AppendChild(Gerar_IBSCBSTot(CTe.total.IBSCBSTot));
  if (V4()) g::Escrever(*this, e.get(), t::kImpvTotDFe, CTe.imp);
  return e;
}

// ---- closing groups ----

TCTeXmlWriter::Nos TCTeXmlWriter::Gerar_autXML() {
  Nos r;
  for (const auto& a : CTe.autXML) {
    auto e = Elemento("autXML");
    e->AppendChild(AddNodeCNPJCPF("F02", "F03", a.CNPJCPF, true, true));
    r.push_back(std::move(e));
  }
  AlertaOcorrencias(CTe.autXML.Count(), 10, "F01", "autXML");
  return r;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infRespTec() {
  const TinfRespTec& r = CTe.infRespTec;
  if (r.CNPJ.empty()) return nullptr;
  auto e = Elemento("infRespTec");
  XNode* n = e.get();
  n->AppendChild(AddNodeCNPJ("#82", r.CNPJ, 1058, true));
  g::Escrever(*this, n, t::kInfRespTec, r);
  if (IdCSRT != 0 && !CSRT.empty()) {
    EscreverCampo(n, tcInt, "#086", "idCSRT", 3, 3, 1, IdCSRT,
                  "Identificador do código de segurança do responsável técnico");
    EscreverCampo(n, tcStr, "#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(CSRT, FChaveCTe),
                  "Hash do token do código de segurança do responsável técnico");
  }
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_infCTeSupl() {
  auto e = Elemento("infCTeSupl");
  e->AppendChild(AddNode(tcStr, "ZX02", "qrCodCTe", 50, 1000, 1, "<![CDATA[" + CTe.infCTeSupl.qrCodCTe + "]]>",
                         "Texto com o QR-Code impresso no DACTE", false));
  return e;
}

TCTeXmlWriter::XNodePtr TCTeXmlWriter::Gerar_protCTe() {
  const nfe::TProcDFe& p = CTe.procCTe;
  auto e = Elemento("protCTe");
  e->SetAttribute("versao", VersaoTexto());
  auto inf = Elemento("infProt");
  inf->AppendTextElement("tpAmb", TipoAmbienteToStr(p.tpAmb));
  inf->AppendTextElement("verAplic", p.verAplic);
  inf->AppendTextElement("chCTe", p.chDFe);
  inf->AppendTextElement("dhRecbto", DateTimeToISOSemFuso(p.dhRecbto) +
                                         FusoHorarioDaUF(CodigoUFToUF(CTe.ide.cUF), p.dhRecbto));
  inf->AppendTextElement("nProt", p.nProt);
  inf->AppendTextElement("digVal", p.digVal);
  inf->AppendTextElement("cStat", std::to_string(p.cStat));
  inf->AppendTextElement("xMotivo", p.xMotivo);
  e->AppendChild(std::move(inf));
  return e;
}

}  // namespace quinvo::cte
