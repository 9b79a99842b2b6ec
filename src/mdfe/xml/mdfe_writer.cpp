/*
 * Builds the XML tree of an MDF-e from the data in FMDFe. GerarXml computes the access key, stores
 * it in the Id and the ide fields, and then has Gerar_infMDFe assemble the body. The Gerar_
 * methods that return a node return it detached, and the caller appends it, so the order of the
 * AppendChild calls is the order of the elements in the document. Plain fields are written in runs
 * of the shared tables, while choices, checks and dates are handled by hand between the runs. V3()
 * selects between the 3.00 layout and the older one. Doubtful values raise alerts through wAlerta
 * and generation carries on.
 */
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "mdfe/xml/mdfe_writer.h"

#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/base/exception.h"
#include "dfe/base/municipality.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "mdfe/xml/mdfe_tables.h"

namespace quinvo::mdfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;
namespace tb = quinvo::mdfe::tabelas;

namespace {

// Ends in a space because AlertaOcorrencias appends the limit straight after it, giving for
// example "... Máximo 990".
constexpr char kMaxOcorr[] = "Número de ocorrências maior que o máximo permitido - Máximo ";

// Two decimals with a point whatever the locale, so a version of 3 becomes "3.00" in the versao
// attributes.
std::string Versao2(double v) { return tx::FormatarDecimal(v, 2, '.'); }
// Date and time without an offset, such as 2020-01-31T08:05:00. That is 19 characters, the length
// the older layout's date nodes declare; in this pattern nn stands for minutes.
std::string SemFuso(TDateTime d) { return tx::FormatarDataHora(d, "yyyy-mm-ddThh:nn:ss"); }

// Runs of a table: [de, ate).
tb::Tabela Trecho(tb::Tabela t, std::size_t de, std::size_t ate) { return t.subspan(de, ate - de); }

}  // namespace

TMDFeXmlWriter::TMDFeXmlWriter(TMDFe& mdfe) : FMDFe(mdfe) {}

std::unique_ptr<dfe::TFiscXmlWriterOptions> TMDFeXmlWriter::CreateOptions() const {
  return std::make_unique<TMDFeXmlWriterOptions>();
}

// The name is taken from infMDFe.Id, which GerarXml fills in. Called earlier, it reflects whatever
// Id the object already held.
std::string TMDFeXmlWriter::ObterNomeArquivo() { return RemoverPrefixoChave(FMDFe.infMDFe.Id) + "-MDFe.xml"; }

// The offset depends on the state in ide.cUF together with fusoLido, the offset text kept beside
// the date. Gerar_protMDFe passes only the date and relies on the default for fusoLido.
std::string TMDFeXmlWriter::DataHoraUF(TDateTime d, const std::string& fusoLido) const {
  return FiscUtil::DateTime::DateTimeToISOComFusoLidoCUF(d, fusoLido, FMDFe.Ide.cUF);
}

// Callers run this after their loop, so surplus items are already in the XML and only an alert is
// added. The limit itself is allowed: with a max of 990, 990 items pass and 991 raise the alert.
void TMDFeXmlWriter::AlertaOcorrencias(int count, int max, const char* id, const char* tag) {
  if (count > max) wAlerta(id, tag, "", kMaxOcorr + std::to_string(max));
}

// A template because the seal lists have different item types; campos says which fields to read
// from each item. It does not check the number of seals, so each caller follows it with
// AlertaOcorrencias.
template <class L>
void TMDFeXmlWriter::Lacres(XNode* pai, const char* tag, const L& lista, std::span<const grupo::TCampo> campos) {
  for (const auto& l : lista) {
    auto e = CreateElement(tag);
    grupo::Escrever(*this, e.get(), campos, l);
    pai->AppendChild(std::move(e));
  }
}

// Does its work in a fixed order: model number, key, body, supplement, signature, then the
// protocol wrapper. A model that is not an integer throws EConvertError; otherwise the method
// returns true even when alerts were raised, so callers have to look at the alert list.
bool TMDFeXmlWriter::GerarXml() {
  // Without this, a second run on the same writer would still show the alerts of the first.
  ListaDeAlertas().Clear();
  // Exactly 3 gives ve300 and any other value gives ve100. Gerar_infModal uses the result to
  // choose versaoModal.
  VersaoDF = FMDFe.infMDFe.versao == 3 ? ve300 : ve100;

  auto& ide = FMDFe.Ide;
  // The model is part of the key, so it has to be a number before the key is built. Throwing here
  // leaves Id, cDV and cMDF in FMDFe as they were.
  long long modelo = 0;
  if (!tx::LerInteiro(tx::TrimFisc(ide.modelo), modelo))
    throw EConvertError(convert::InvalidValueMessage(ide.modelo, convert::Expected::Integer));
  // The emission type is held as an enum and the key needs its numeric code, hence the trip
  // through TipoEmissaoToStr and std::stoi.
  FChave = GerarChaveAcesso(ide.cUF, FMDFe.emit.CNPJCPF, ide.serie, ide.dhEmi, ide.nMDF,
                            std::stoi(TipoEmissaoToStr(ide.tpEmis)), ide.cMDF, static_cast<int>(modelo));
  // Id, cDV and cMDF are all taken from the finished key, so the fields written in ide agree with
  // the Id whatever they held before. This has to come before Gerar_infMDFe, which writes them;
  // FChave is also used later for the signature URI and the CSRT hash.
  FMDFe.infMDFe.Id = "MDFe" + FChave;
  ide.cDV = ExtrairDigitoChaveAcesso(FChave);
  ide.cMDF = ExtrairCodigoChaveAcesso(FChave);

  Document().Clear();
  auto mdfe = Document().CreateElement("MDFe", kNamespaceMDFe);
  mdfe->AppendChild(Gerar_infMDFe());
  // The supplement exists only when there is a QR code text. CDATA lets characters such as & stand
  // as they are; the value handed to AddNode includes the 12 characters of the wrapper, so a
  // 200-character text goes in as 212.
  if (!FMDFe.infMDFeSupl.qrCodMDFe.empty()) {
    auto supl = CreateElement("infMDFeSupl");
    supl->AppendChild(AddNode(tcStr, "#318", "qrCodMDFe", 50, 1000, 1,
                              "<![CDATA[" + FMDFe.infMDFeSupl.qrCodMDFe + "]]>", "Texto do QR-Code para consulta",
                              false));
    mdfe->AppendChild(std::move(supl));
  }
  const TSignature& s = FMDFe.signature;
  // Signed means that digest, signature value and certificate are all present, and vazia means
  // that all three are missing. A partly filled signature is neither: with only DigestValue set,
  // just taSempre writes the element.
  const bool assinada = !s.DigestValue.empty() && !s.SignatureValue.empty() && !s.X509Certificate.empty();
  const bool vazia = s.DigestValue.empty() && s.SignatureValue.empty() && s.X509Certificate.empty();
  const auto modo = Opcoes().GerarTagAssinatura;
  if (modo == taSempre || (modo == taSomenteSeAssinada && assinada) || (modo == taSomenteParaNaoAssinada && vazia)) {
    // The reference has to equal "#" plus the Id attribute of infMDFe, because an XML signature
    // finds the signed element by that Id.
    FMDFe.signature.URI = "#MDFe" + FChave;
    mdfe->AppendChild(GerarSignature(FMDFe.signature));
  }
  // A protocol number means the manifest was authorised, so the root becomes mdfeProc holding the
  // MDFe and its protMDFe. The move empties mdfe, so the supplement and the signature must be
  // appended before this point.
  if (!FMDFe.procMDFe.nProt.empty()) {
    auto proc = Document().CreateElement("mdfeProc", kNamespaceMDFe);
    proc->SetAttribute("versao", Versao2(FMDFe.infMDFe.versao));
    proc->AppendChild(std::move(mdfe));
    proc->AppendChild(Gerar_protMDFe());
    Document().SetRoot(std::move(proc));
  } else {
    Document().SetRoot(std::move(mdfe));
  }
  return true;
}

// The schema fixes the sequence of these groups, so a new group has to be inserted at its own
// place and not at the end. Each count alert stands next to the loop it belongs to.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_infMDFe() {
  auto e = CreateElement("infMDFe");
  e->SetAttribute("Id", FMDFe.infMDFe.Id);
  e->SetAttribute("versao", Versao2(FMDFe.infMDFe.versao));
  e->AppendChild(Gerar_ide());
  e->AppendChild(Gerar_emit());
  e->AppendChild(Gerar_infModal());
  e->AppendChild(Gerar_infDoc());
  // Insurance and main product exist only in layout 3.00. xProd decides whether prodPred is
  // written: if it is empty, the loading and unloading places held in prodPred are left out as
  // well.
  if (V3()) {
    for (const auto& s : FMDFe.seg) e->AppendChild(Gerar_seg(s));
    AlertaOcorrencias(FMDFe.seg.Count(), 990, "#118", "seg");
    if (!FMDFe.prodPred.xProd.empty()) e->AppendChild(Gerar_prodPred());
  }
  e->AppendChild(Gerar_tot());
  Lacres(e.get(), "lacres", FMDFe.lacres, tb::kLacre);
  AlertaOcorrencias(FMDFe.lacres.Count(), 990, "#076", "lacres");
  for (const auto& a : FMDFe.autXML) {
    auto x = CreateElement("autXML");
    x->AppendChild(AddNodeCNPJCPF("#305", "#306", a.CNPJCPF));
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(FMDFe.autXML.Count(), 10, "#304", "autXML");
  // Gerar_infAdic and Gerar_infRespTec return null when they have nothing to write, and that null
  // goes straight to AppendChild. Keep this in mind when changing either side.
  e->AppendChild(Gerar_infAdic());
  if (V3()) e->AppendChild(Gerar_infRespTec());
  return e;
}

// kIde is written in three runs: indexes 0 to 2, then 3 to 7, then 8 to the end, with tpTransp,
// mod and dhEmi placed by hand between them. Adding or moving a field in the table means adjusting
// kIdeAteTpEmit and kIdeAteModal, or the hand-written elements land in the wrong place.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_ide() {
  auto& ide = FMDFe.Ide;
  auto e = CreateElement("ide");
  grupo::Escrever(*this, e.get(), Trecho(tb::kIde, 0, tb::kIdeAteTpEmit), ide);
  if (!ValidarCodigoUF(ide.cUF)) wAlerta("#5", "cUF", "Código IBGE da UF", "Conteúdo inválido");
  // ttNenhum means no carrier type was given, so the element is left out and not written with an
  // empty code.
  if (V3() && ide.tpTransp != ttNenhum)
    e->AppendChild(
        AddNode(tcStr, "#7", "tpTransp", 1, 1, 1, TransportadorMDFeToStr(ide.tpTransp), "Tipo de Transportador"));
  // The result of the conversion can be ignored here because GerarXml has already thrown for a
  // model that is not a number.
  long long modelo = 0;
  tx::LerInteiro(tx::TrimFisc(ide.modelo), modelo);
  e->AppendChild(AddNode(tcInt, "#7", "mod", 2, 2, 1, modelo, "Modelo do Documento Fiscal"));
  grupo::Escrever(*this, e.get(), Trecho(tb::kIde, tb::kIdeAteTpEmit, tb::kIdeAteModal), ide);
  // Layout 3.00 takes the time with its offset, as in 2020-01-31T08:05:00-03:00, which is 25
  // characters. The older layout stops at the seconds, at 19.
  if (V3())
    e->AppendChild(AddNode(tcStr, "#13", "dhEmi", 25, 25, 1, DataHoraUF(ide.dhEmi, ide.dhEmiFuso), "Data de emissão"));
  else
    e->AppendChild(AddNode(tcStr, "#13", "dhEmi", 19, 19, 1, SemFuso(ide.dhEmi), "Data de emissão"));
  grupo::Escrever(*this, e.get(), tb::kIde.subspan(tb::kIdeAteModal), ide);
  if (!EhUFValida(ide.UFIni)) wAlerta("#018", "UFIni", "Sigla da UF", "Conteúdo inválido");
  if (!EhUFValida(ide.UFFim)) wAlerta("#019", "UFFim", "Sigla da UF", "Conteúdo inválido");
  for (const auto& m : ide.infMunCarrega) {
    auto x = CreateElement("infMunCarrega");
    grupo::Escrever(*this, x.get(), tb::kInfMunCarrega, m);
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(ide.infMunCarrega.Count(), 50, "#20", "infMunCarrega");
  for (const auto& p : ide.infPercurso) {
    auto x = CreateElement("infPercurso");
    grupo::Escrever(*this, x.get(), tb::kInfPercurso, p);
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(ide.infPercurso.Count(), 25, "#24", "infPercurso");
  // A zero date means the start of the journey was not given, and the element is then omitted in
  // both layouts.
  if (!tx::EhDataZero(ide.dhIniViagem)) {
    if (V3())
      e->AppendChild(AddNode(tcStr, "#024a", "dhIniViagem", 25, 25, 1, DataHoraUF(ide.dhIniViagem, ide.dhIniViagemFuso),
                             "Data e Hora previstas de Inicio da Viagem"));
    else
      e->AppendChild(AddNode(tcStr, "#024a", "dhIniViagem", 19, 19, 1, SemFuso(ide.dhIniViagem),
                             "Data e Hora previstas de Inicio da Viagem"));
  }
  // These two are flags whose only written value is "1"; a "no" is expressed by leaving the
  // element out.
  if (FMDFe.infMDFe.versao >= 3) {
    if (ide.indCanalVerde == tiSim)
      e->AppendChild(AddNode(tcStr, "#27", "indCanalVerde", 1, 1, 0, "1", "Indicador de Canal Verde"));
    if (ide.indCarregaPosterior == tiSim)
      e->AppendChild(
          AddNode(tcStr, "#27", "indCarregaPosterior", 1, 1, 0, "1", "Indicador de Carregamento Posterior"));
  }
  return e;
}

// Works on a copy so that IE can be cut down to digits for the XML while FMDFe keeps the text as
// the user entered it.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_emit() {
  Temit emit = FMDFe.emit;
  emit.IE = tx::SomenteNumeros(emit.IE);
  auto e = CreateElement("emit");
  e->AppendChild(AddNodeCNPJCPF("#26", "#26a", emit.CNPJCPF));
  grupo::Escrever(*this, e.get(), tb::kEmit, emit);
  // The check runs on the original IE, against the rules of the state in ide.cUF and not the UF of
  // the address. An empty IE gets an alert of its own.
  if (Opcoes().ValidarInscricoes) {
    if (FMDFe.emit.IE.empty())
      wAlerta("#26", "IE", "Inscrição Estadual", "Nenhum valor informado");
    else if (!EhIEValida(FMDFe.emit.IE, CodigoUFToUF(FMDFe.Ide.cUF)))
      wAlerta("#26", "IE", "Inscrição Estadual", "Conteúdo inválido");
  }
  e->AppendChild(Gerar_enderEmit());
  return e;
}

// Completes whichever half of the municipality is missing, changing the caller's variables through
// the references. Code 0 with a name looks up the code; an empty name with a code looks up both
// name and UF. If both are filled nothing changes, and the name "EXTERIOR" with code 0, or the
// code 9999999 with an empty name, is left alone.
void TMDFeXmlWriter::AjustarMunicipioUF(int& cMun, std::string& xMun, std::string& UF) {
  if (!Opcoes().NormatizarMunicipios) return;
  if (cMun == 0 && xMun != "EXTERIOR")
    cMun = ObterCodigoMunicipioPorNome(xMun, UF, Opcoes().PathArquivoMunicipios);
  else if (xMun.empty() && cMun != 9999999)
    ObterMunicipioPorCodigo(cMun, Opcoes().PathArquivoMunicipios, true, UF, xMun);
}

// The corrections go into a copy, so FMDFe keeps the address as given. They must come before the
// first run, since cMun, xMun, nro and fone are written from the copy and cMun is checked after
// it.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_enderEmit() {
  TenderEmit a = FMDFe.emit.enderEmit;
  AjustarMunicipioUF(a.cMun, a.xMun, a.UF);
  a.nro = AjustarNumeroLogradouro(Opcoes().AjustarTagNro, a.nro);
  a.fone = tx::SomenteNumeros(a.fone);
  auto e = CreateElement("enderEmit");
  // The runs cover indexes 0 to 4, 5 to 7 and 8 onwards. They are split only so that the alerts
  // for cMun and UF are raised right after the field concerned.
  grupo::Escrever(*this, e.get(), tb::kEnderEmit.first(tb::kEnderAteCMun), a);
  if (!ValidarCodigoMunicipio(a.cMun)) wAlerta("#29", "cMun", "Código IBGE do município", "Conteúdo inválido");
  grupo::Escrever(*this, e.get(), Trecho(tb::kEnderEmit, tb::kEnderAteCMun, tb::kEnderAteUF), a);
  if (!EhUFValida(a.UF)) wAlerta("#32", "UF", "Sigla da UF", "Conteúdo inválido");
  grupo::Escrever(*this, e.get(), tb::kEnderEmit.subspan(tb::kEnderAteUF), a);
  return e;
}

// ide.modal selects a single transport group, and data held in FMDFe for the other modes is
// ignored. A new mode needs a case here, otherwise infModal stays without children.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_infModal() {
  auto e = CreateElement("infModal");
  e->SetAttribute("versaoModal", VersaoModalMDFeToStr(VersaoDF, FMDFe.Ide.modal));
  switch (FMDFe.Ide.modal) {
    case moRodoviario: e->AppendChild(Gerar_rodo()); break;
    case moAereo: e->AppendChild(Gerar_aereo()); break;
    case moAquaviario: e->AppendChild(Gerar_aquav()); break;
    case moFerroviario: e->AppendChild(Gerar_ferrov()); break;
  }
  return e;
}

// The two layouts arrange the same road data differently: 3.00 gathers RNTRC, CIOT and toll
// vouchers under infANTT, while the older one places them directly in rodo, with the toll vouchers
// after the trailers.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_rodo() {
  const Trodo& r = FMDFe.rodo;
  const TinfANTT& antt = r.infANTT;
  auto e = CreateElement("rodo");
  if (V3()) {
    // infANTT is optional, so it is created only when RNTRC or at least one of its lists has
    // content.
    if (!antt.RNTRC.empty() || antt.infCIOT.Count() > 0 || antt.valePed.disp.Count() > 0 ||
        antt.infContratante.Count() > 0 || antt.infPag.Count() > 0)
      e->AppendChild(Gerar_infANTT());
  } else {
    e->AppendChild(AddNode(tcStr, "#02", "RNTRC", 8, 8, 0, tx::SomenteNumeros(r.RNTRC),
                           "Registro Nacional de Transportadores Rodoviários de Carga"));
    e->AppendChild(AddNode(tcStr, "#03", "CIOT", 12, 12, 0, r.CIOT, "Código Identificador da Operação de Transporte"));
  }
  e->AppendChild(Gerar_veicTracao());
  for (const auto& rb : r.veicReboque) e->AppendChild(Gerar_veicReboque(rb));
  AlertaOcorrencias(r.veicReboque.Count(), 3, "#15", "veicReboque");
  if (!V3() && (r.valePed.disp.Count() > 0 || antt.valePed.disp.Count() > 0 || antt.valePed.categCombVeic != tcNenhum))
    e->AppendChild(Gerar_valePed());
  e->AppendChild(AddNode(tcStr, "#45", "codAgPorto", 1, 16, 0, r.codAgPorto, "Código de Agendamento no Porto"));
  if (V3()) {
    Lacres(e.get(), "lacRodo", r.lacRodo, tb::kLacRodo);
    AlertaOcorrencias(r.lacRodo.Count(), 990, "#57", "lacRodo");
  }
  return e;
}

// Layout 3.00 only, called from Gerar_rodo. The order is RNTRC, CIOTs, toll vouchers, contractors
// and payments.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_infANTT() {
  const TinfANTT& a = FMDFe.rodo.infANTT;
  const Trodo& r = FMDFe.rodo;
  auto e = CreateElement("infANTT");
  e->AppendChild(AddNode(tcStr, "#02", "RNTRC", 8, 8, 0, tx::SomenteNumeros(a.RNTRC),
                         "Registro Nacional de Transportadores Rodoviários de Carga"));
  for (const auto& c : a.infCIOT) {
    auto x = CreateElement("infCIOT");
    grupo::Escrever(*this, x.get(), tb::kInfCIOT, c);
    x->AppendChild(AddNodeCNPJCPF("#06", "#07", c.CNPJCPF));
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(a.infCIOT.Count(), 990, "#04", "infCIOT");
  if (r.valePed.disp.Count() > 0 || a.valePed.disp.Count() > 0 || a.valePed.categCombVeic != tcNenhum)
    e->AppendChild(Gerar_valePed());
  for (const auto& c : a.infContratante) e->AppendChild(Gerar_infContratante(c));
  AlertaOcorrencias(a.infContratante.Count(), 990, "#15", "infContratante");
  for (const auto& p : a.infPag) e->AppendChild(Gerar_infPag(p));
  AlertaOcorrencias(a.infPag.Count(), 990, "#15", "infPag");
  return e;
}

// The source depends on the layout: 3.00 reads infANTT.valePed and the older one reads
// rodo.valePed. The payer sits between index 0 and index 1 of kDisp, which is why that table is
// split after its first field.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_valePed() {
  auto e = CreateElement("valePed");
  const TvalePed& v = V3() ? FMDFe.rodo.infANTT.valePed : FMDFe.rodo.valePed;
  for (const auto& d : v.disp) {
    auto x = CreateElement("disp");
    grupo::Escrever(*this, x.get(), tb::kDisp.first(1), d);
    if (V3()) {
      // The length of the text decides the element: 14 characters give CNPJPg and any other
      // non-empty text gives CPFPg. The characters are counted as they stand, so the value should
      // hold digits without punctuation.
      if (d.CNPJPg.size() == 14)
        x->AppendChild(AddNode(tcStr, "#26", "CNPJPg", 14, 14, 0, d.CNPJPg,
                               "CNPJ do responsável pelo pagamento do Vale-Pedágio"));
      else if (!d.CNPJPg.empty())
        x->AppendChild(AddNode(tcStr, "#26", "CPFPg", 11, 11, 0, d.CNPJPg,
                               "CNPJ do responsável pelo pagamento do Vale-Pedágio"));
      grupo::Escrever(*this, x.get(), tb::kDisp.subspan(1), d);
    } else {
      x->AppendChild(AddNode(tcStr, "#26", "CNPJPg", 14, 14, 0, d.CNPJPg,
                             "CNPJ do responsável pelo pagamento do Vale-Pedágio"));
      // The run [1, 2) is a single field, nCompra; the toll value and type that follow it in kDisp
      // belong to 3.00 only.
      grupo::Escrever(*this, x.get(), Trecho(tb::kDisp, 1, 2), d);
    }
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(v.disp.Count(), 990, "#24", "disp");
  if (V3())
    e->AppendChild(AddNode(tcStr, "#02", "categCombVeic", 1, 2, 0, categCombVeicToStr(v.categCombVeic),
                           "Categoria de Combinação Veicular"));
  return e;
}

// A foreign identifier takes precedence: when idEstrangeiro is filled, CNPJCPF is not written even
// if it has a value.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_infContratante(const TinfContratanteCollectionItem& c) {
  auto e = CreateElement("infContratante");
  grupo::Escrever(*this, e.get(), tb::kInfContratanteNome, c);
  if (!c.idEstrangeiro.empty())
    grupo::Escrever(*this, e.get(), tb::kEstrangeiro, c);
  else
    e->AppendChild(AddNodeCNPJCPF("#26", "#26a", c.CNPJCPF));
  // Both parts are needed. A contract number with a global value of 0, or a value without a
  // number, leaves the whole infContrato group out.
  if (!c.infContrato.NroContrato.empty() && c.infContrato.vContratoGlobal != 0) {
    auto x = CreateElement("infContrato");
    grupo::Escrever(*this, x.get(), tb::kInfContrato, c.infContrato);
    e->AppendChild(std::move(x));
  }
  return e;
}

// Identifies the payer in the same way as Gerar_infContratante, then writes components, contract
// values, instalments and bank data. The contract fields and tpAntecip have separate tables
// because hand-written elements stand between them.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_infPag(const TinfPagCollectionItem& p) {
  auto e = CreateElement("infPag");
  grupo::Escrever(*this, e.get(), tb::kInfPagNome, p);
  if (!p.idEstrangeiro.empty())
    grupo::Escrever(*this, e.get(), tb::kInfPagEstrangeiro, p);
  else
    e->AppendChild(AddNodeCNPJCPF("#26", "#26a", p.CNPJCPF));
  for (const auto& c : p.Comp) {
    auto x = CreateElement("Comp");
    grupo::Escrever(*this, x.get(), tb::kComp, c);
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(p.Comp.Count(), 990, "#15", "Comp");
  grupo::Escrever(*this, e.get(), tb::kInfPagContrato, p);
  if (p.indAntecipaAdiant == tiSim) e->AppendChild(AddNode(tcStr, "#25", "indAntecipaAdiant", 1, 1, 1, "1", ""));
  // Instalments count only for payment by term. If indPag has another value, entries in infPrazo
  // stay in FMDFe and are neither written nor counted.
  if (p.indPag == ipPrazo) {
    for (const auto& pr : p.infPrazo) {
      auto x = CreateElement("infPrazo");
      grupo::Escrever(*this, x.get(), tb::kInfPrazo, pr);
      e->AppendChild(std::move(x));
    }
    AlertaOcorrencias(p.infPrazo.Count(), 990, "#15", "infPrazo");
  }
  grupo::Escrever(*this, e.get(), tb::kInfPagAntecip, p);
  e->AppendChild(Gerar_infBanc(p.infBanc));
  return e;
}

// Exactly one way of payment is written, in the order PIX, CNPJIPEF, bank with branch. If PIX and
// codBanco are both filled only PIX goes out; if nothing is filled the bank run is used. The
// indexes 0, 1 and 2 depend on the field order of kInfBanc.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_infBanc(const TinfBanc& b) {
  auto e = CreateElement("infBanc");
  if (!b.PIX.empty())
    grupo::Escrever(*this, e.get(), tb::kInfBanc.first(1), b);
  else if (!b.CNPJIPEF.empty())
    grupo::Escrever(*this, e.get(), Trecho(tb::kInfBanc, 1, 2), b);
  else
    grupo::Escrever(*this, e.get(), tb::kInfBanc.subspan(2), b);
  return e;
}

// Shared by the tractor and the trailers. The copy q carries the RNTRC reduced to digits, while p
// keeps the original IE for the tests below.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_prop(const Tprop& p) {
  Tprop q = p;
  q.RNTRC = tx::SomenteNumeros(p.RNTRC);
  auto e = CreateElement("prop");
  e->AppendChild(AddNodeCNPJCPF("#11", "#12", q.CNPJCPF));
  grupo::Escrever(*this, e.get(), tb::kProp.first(2), q);
  // "ISENTO" needs its own branch because SomenteNumeros would strip it to an empty text. IE is
  // field 2 of kProp and is written by hand here, so the runs are first(2) and subspan(3), which
  // skip it.
  if (p.IE == "ISENTO")
    e->AppendChild(AddNode(tcStr, "#15", "IE", 0, 14, 1, "ISENTO", "Inscrição Estadual"));
  else if (!p.IE.empty())
    e->AppendChild(AddNode(tcStr, "#15", "IE", 2, 14, 1, tx::SomenteNumeros(p.IE), "Inscrição Estadual"));
  else
    e->AppendChild(AddNode(tcStr, "#15", "IE", 0, 14, 1, "", ""));
  // Checked against the owner's own UF, not the state of the manifest. Unlike in Gerar_emit, an
  // empty IE raises no alert here.
  if (Opcoes().ValidarInscricoes && !p.IE.empty() && !EhIEValida(p.IE, p.UF))
    wAlerta("#15", "IE", "Inscrição Estadual", "Conteúdo inválido");
  grupo::Escrever(*this, e.get(), tb::kProp.subspan(3), q);
  if (!EhUFValida(p.UF)) wAlerta("#16", "UF", "Sigla da UF", "Conteúdo inválido");
  return e;
}

dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_veicTracao() {
  const TveicTracao& v = FMDFe.rodo.veicTracao;
  auto e = CreateElement("veicTracao");
  grupo::Escrever(*this, e.get(), tb::kVeicTracao, v);
  // The owner group appears when any of document, RNTRC or name is present; an IE or UF alone does
  // not bring it in.
  if (!v.prop.CNPJCPF.empty() || !v.prop.RNTRC.empty() || !v.prop.xNome.empty()) e->AppendChild(Gerar_prop(v.prop));
  for (const auto& c : v.condutor) {
    auto x = CreateElement("condutor");
    grupo::Escrever(*this, x.get(), tb::kCondutor, c);
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(v.condutor.Count(), 10, "#18", "condutor");
  grupo::Escrever(*this, e.get(), tb::kVeicTracaoTipo, v);
  // UF is optional for a vehicle, so an empty one passes without an alert and only a filled,
  // unknown one is reported.
  if (!v.UF.empty() && !EhUFValida(v.UF)) wAlerta("#23", "UF", "Sigla da UF", "Conteúdo inválido");
  return e;
}

// Follows the shape of Gerar_veicTracao without the drivers: vehicle fields, owner if present,
// then body type and UF.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_veicReboque(const TveicReboqueCollectionItem& r) {
  auto e = CreateElement("veicReboque");
  grupo::Escrever(*this, e.get(), tb::kReboque, r);
  if (!r.prop.CNPJCPF.empty() || !r.prop.RNTRC.empty() || !r.prop.xNome.empty()) e->AppendChild(Gerar_prop(r.prop));
  grupo::Escrever(*this, e.get(), tb::kReboqueTipo, r);
  if (!r.UF.empty() && !EhUFValida(r.UF)) wAlerta("#23", "UF", "Sigla da UF", "Conteúdo inválido");
  return e;
}

dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_aereo() {
  auto e = CreateElement("aereo");
  grupo::Escrever(*this, e.get(), tb::kAereo, FMDFe.aereo);
  return e;
}

// The first element depends on the layout: the ship's irin in 3.00, the shipping agency's CNPJ
// before that. MMSI is read from the same object but has its own table, since it goes after all
// the lists.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_aquav() {
  const Taquav& a = FMDFe.aquav;
  auto e = CreateElement("aquav");
  if (V3())
    e->AppendChild(AddNode(tcStr, "#03", "irin", 1, 10, 1, a.irin, "Irin do navio sempre deverá ser informado"));
  else
    e->AppendChild(AddNode(tcStr, "#02", "CNPJAgeNav", 14, 14, 1, a.CNPJAgeNav, "CNPJ da Agência de Navegação"));
  grupo::Escrever(*this, e.get(), tb::kAquavEmbarcacao, a);
  if (V3()) grupo::Escrever(*this, e.get(), tb::kAquavNavegacao, a);
  // Writes one list and checks its limit, whatever the item type. The layout version is passed on
  // to Escrever along with each item. The lambda appends to e by reference, so the order of the
  // calls below sets the order of the elements.
  auto lista = [&](const auto& itens, const char* tag, tb::Tabela campos, int max, const char* id) {
    for (const auto& i : itens) {
      auto x = CreateElement(tag);
      grupo::Escrever(*this, x.get(), campos, i, VersaoTabela());
      e->AppendChild(std::move(x));
    }
    AlertaOcorrencias(itens.Count(), max, id, tag);
  };
  lista(a.infTermCarreg, "infTermCarreg", tb::kTermCarreg, 5, "#12");
  lista(a.infTermDescarreg, "infTermDescarreg", tb::kTermDescarreg, 5, "#15");
  lista(a.infEmbComb, "infEmbComb", tb::kEmbComb, 30, "#18");
  lista(a.infUnidCargaVazia, "infUnidCargaVazia", tb::kUnidCargaVazia, 990, "#20");
  if (V3()) lista(a.infUnidTranspVazia, "infUnidTranspVazia", tb::kUnidTranspVazia, 990, "#23");
  grupo::Escrever(*this, e.get(), tb::kAquavMMSI, a);
  return e;
}

dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_ferrov() {
  const Tferrov& f = FMDFe.ferrov;
  auto e = CreateElement("ferrov");
  auto trem = CreateElement("trem");
  grupo::Escrever(*this, trem.get(), tb::kTremPrefixo, f);
  // The layout 3.00 text is never empty: no date writes the zero date.
  if (V3())
    trem->AppendChild(AddNode(tcStr, "#04", "dhTrem", 25, 25, 0,
                              DataHoraUF(tx::EhDataZero(f.dhTrem) ? tx::DataZero() : f.dhTrem, f.dhTremFuso),
                              "Data e Hora de liberação do Trem na origem"));
  else if (!tx::EhDataZero(f.dhTrem))
    trem->AppendChild(AddNode(tcStr, "#04", "dhTrem", 19, 19, 0, SemFuso(f.dhTrem),
                              "Data e Hora de liberação do Trem na origem"));
  // The train data is split in two tables because dhTrem, which depends on the layout, stands
  // between the prefix and the origin.
  grupo::Escrever(*this, trem.get(), tb::kTremOrigem, f);
  e->AppendChild(std::move(trem));
  for (const auto& v : f.vag) {
    auto x = CreateElement("vag");
    // The first three fields of kVag exist only from 3.00 on, so older layouts start at index 3.
    // The three must stay at the front of the table for this to work.
    grupo::Escrever(*this, x.get(), FMDFe.infMDFe.versao >= 3 ? tb::kVag : tb::kVag.subspan(tb::kVagPesos), v);
    e->AppendChild(std::move(x));
  }
  AlertaOcorrencias(f.vag.Count(), 990, "#08", "vag");
  return e;
}

dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_infDoc() {
  auto e = CreateElement("infDoc");
  for (const auto& m : FMDFe.infDoc.infMunDescarga) e->AppendChild(Gerar_infMunDescarga(m));
  AlertaOcorrencias(FMDFe.infDoc.infMunDescarga.Count(), 1000, "#045", "infMunDescarga");
  return e;
}

// Used for CT-e, NF-e and MDF-e keys alike. The prefix is removed first, so a key stored in the
// form of an Id is reduced to its 44 characters. An empty key skips the validity check, and the
// node is returned in every case.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_chave(const std::string& chave, const char* tag, const char* descricao) {
  std::string k = RemoverPrefixoChave(chave);
  auto n = AddNode(tcStr, "#049", tag, 44, 44, 1, k, descricao);
  if (!k.empty() && !ValidarChaveAcesso(k)) wAlerta("#049", tag, descricao, "Conteúdo inválido");
  return n;
}

// Writes the transport units of one document, each with its seals and cargo units, which in turn
// have seals of their own. The apportionment fields have separate tables because they come after
// the nested elements at both levels. Limits apply per parent: 990 cargo units for each transport
// unit, not for the whole manifest.
void TMDFeXmlWriter::Gerar_unidades(XNode* pai, const TinfUnidTranspCTeCollection& unidades) {
  for (const auto& u : unidades) {
    auto x = CreateElement("infUnidTransp");
    grupo::Escrever(*this, x.get(), tb::kUnidTransp, u);
    Lacres(x.get(), "lacUnidTransp", u.lacUnidTransp, tb::kLacUnidTransp);
    AlertaOcorrencias(u.lacUnidTransp.Count(), 990, "#054", "lacUnidTransp");
    for (const auto& c : u.infUnidCarga) {
      auto y = CreateElement("infUnidCarga");
      grupo::Escrever(*this, y.get(), tb::kUnidCarga, c);
      Lacres(y.get(), "lacUnidCarga", c.lacUnidCarga, tb::kLacre);
      AlertaOcorrencias(c.lacUnidCarga.Count(), 990, "#059", "lacUnidCarga");
      grupo::Escrever(*this, y.get(), tb::kUnidCargaRateio, c);
      x->AppendChild(std::move(y));
    }
    AlertaOcorrencias(u.infUnidCarga.Count(), 990, "#056", "infUnidCarga");
    grupo::Escrever(*this, x.get(), tb::kUnidTranspRateio, u);
    pai->AppendChild(std::move(x));
  }
  AlertaOcorrencias(unidades.Count(), 990, "#89", "infUnidTransp");
}

// Dangerous goods exist only in 3.00; testing that here lets the callers pass their lists without
// checking the layout.
void TMDFeXmlWriter::Gerar_peri(XNode* pai, const TPeriCTeCollection& peri) {
  if (!V3()) return;
  for (const auto& p : peri) {
    auto x = CreateElement("peri");
    grupo::Escrever(*this, x.get(), tb::kPeri, p);
    pai->AppendChild(std::move(x));
  }
  AlertaOcorrencias(peri.Count(), 990, "#89", "peri");
}

// Writes one unloading municipality and the documents delivered there. The issuer type picks the
// documents: teTransportadora writes infCTe and infCT, any other type writes infNFe and infNF.
// Lists that do not match the type are skipped without an alert.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_infMunDescarga(const TinfMunDescargaCollectionItem& m) {
  const auto& ide = FMDFe.Ide;
  const double v = VersaoTabela();
  auto e = CreateElement("infMunDescarga");
  e->AppendChild(AddNode(tcInt, "#046", "cMunDescarga", 7, 7, 1, m.cMunDescarga, "Código IBGE do município"));
  if (!ValidarCodigoMunicipio(m.cMunDescarga))
    wAlerta("#045", "cMunDescarga", "Código IBGE do município", "Conteúdo inválido");
  e->AppendChild(AddNode(tcStr, "#046", "xMunDescarga", 2, 60, 1, m.xMunDescarga, "Nome do município"));
  // When loading is to be completed later, none of these documents are written, and the
  // municipality stands alone unless the mode is waterway.
  if (ide.indCarregaPosterior == tiNao) {
    if (ide.tpEmit == teTransportadora) {
      for (const auto& c : m.infCTe) {
        auto x = CreateElement("infCTe");
        x->AppendChild(Gerar_chave(c.chCTe, "chCTe", "Chave de acesso do CT-e referenciado"));
        grupo::Escrever(*this, x.get(), tb::kInfCTe, c, v);
        Gerar_unidades(x.get(), c.infUnidTransp);
        Gerar_peri(x.get(), c.peri);
        if (V3()) {
          // Partial delivery is written only for air transport, and only when at least one of the
          // two quantities is not zero.
          if (ide.modal == moAereo && (c.infEntregaParcial.qtdTotal != 0 || c.infEntregaParcial.qtdParcial != 0)) {
            auto y = CreateElement("infEntregaParcial");
            grupo::Escrever(*this, y.get(), tb::kEntregaParcial, c.infEntregaParcial);
            x->AppendChild(std::move(y));
          }
          if (c.indPrestacaoParcial == tieSim)
            x->AppendChild(AddNode(tcStr, "#", "indPrestacaoParcial", 1, 1, 0, "1", ""));
          for (const auto& n : c.infNFePrestParcial) {
            auto y = CreateElement("infNFePrestParcial");
            grupo::Escrever(*this, y.get(), tb::kNFePrestParcial, n);
            x->AppendChild(std::move(y));
          }
          AlertaOcorrencias(c.infNFePrestParcial.Count(), 990, "#059", "infNFePrestParcial");
        }
        e->AppendChild(std::move(x));
      }
      AlertaOcorrencias(m.infCTe.Count(), 20000, "#048", "infCTe");
      for (const auto& c : m.infCT) {
        auto x = CreateElement("infCT");
        grupo::Escrever(*this, x.get(), tb::kInfCT, c);
        Gerar_unidades(x.get(), c.infUnidTransp);
        e->AppendChild(std::move(x));
      }
      AlertaOcorrencias(m.infCT.Count(), 10000, "#048", "infCT");
    } else {
      for (const auto& n : m.infNFe) {
        auto x = CreateElement("infNFe");
        x->AppendChild(Gerar_chave(n.chNFe, "chNFe", "Chave de acesso das NF-e referenciadas"));
        grupo::Escrever(*this, x.get(), tb::kInfNFe, n, v);
        Gerar_unidades(x.get(), n.infUnidTransp);
        Gerar_peri(x.get(), n.peri);
        e->AppendChild(std::move(x));
      }
      AlertaOcorrencias(m.infNFe.Count(), 20000, "#048", "infNFe");
      for (const auto& n : m.infNF) {
        auto x = CreateElement("infNF");
        grupo::Escrever(*this, x.get(), tb::kInfNF, n);
        Gerar_unidades(x.get(), n.infUnidTransp);
        e->AppendChild(std::move(x));
      }
      AlertaOcorrencias(m.infNF.Count(), 10000, "#048", "infNF");
    }
  }
  // Stands outside the test above, so waterway manifests list their referenced MDF-e whatever the
  // issuer type and even with later loading.
  if (ide.modal == moAquaviario) {
    for (const auto& t : m.infMDFeTransp) {
      auto x = CreateElement("infMDFeTransp");
      x->AppendChild(Gerar_chave(t.chMDFe, "chMDFe", ""));
      grupo::Escrever(*this, x.get(), tb::kInfMDFeTransp, t, v);
      Gerar_unidades(x.get(), t.infUnidTransp);
      Gerar_peri(x.get(), t.peri);
      e->AppendChild(std::move(x));
    }
    AlertaOcorrencias(m.infMDFeTransp.Count(), 20000, "#048", "infMDFeTransp");
  }
  return e;
}

// One insurance entry: who is responsible, the insurer, the policy and then the endorsement
// numbers.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_seg(const TSegCollectionItem& s) {
  auto e = CreateElement("seg");
  auto resp = CreateElement("infResp");
  grupo::Escrever(*this, resp.get(), tb::kSegResp, s);
  // The responsible party's document is written only when that party is the one hiring the service
  // (rsTomadorServico); in other cases CNPJCPF is ignored.
  if (s.respSeg == rsTomadorServico) resp->AppendChild(AddNodeCNPJCPF("#121", "#122", s.CNPJCPF, false));
  e->AppendChild(std::move(resp));
  const auto tpEmit = FMDFe.Ide.tpEmit;
  // For an issuer carrying its own cargo the insurer is optional and needs both name and CNPJ: a
  // name alone writes no infSeg. For the other issuer types infSeg is written even if these fields
  // are empty.
  if (tpEmit != teTranspCargaPropria || (!s.xSeg.empty() && !s.CNPJ.empty())) {
    auto inf = CreateElement("infSeg");
    grupo::Escrever(*this, inf.get(), tb::kSegInfSeg, s);
    inf->AppendChild(AddNodeCNPJCPF("#131", "#132", s.CNPJ));
    e->AppendChild(std::move(inf));
  }
  grupo::Escrever(*this, e.get(), tb::kSegApolice, s);
  for (const auto& a : s.aver)
    e->AppendChild(AddNode(tcStr, "#127", "nAver", 1, 40, 0, a.nAver, "Número da Averbação"));
  AlertaOcorrencias(s.aver.Count(), 990, "#", "nAver");
  return e;
}

dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_prodPred() {
  const TprodPred& p = FMDFe.prodPred;
  auto e = CreateElement("prodPred");
  grupo::Escrever(*this, e.get(), tb::kProdPred, p);
  // A place counts as given if it has a CEP or a coordinate other than zero. Latitude 0 with
  // longitude -50 still counts; only 0 and 0 together mean that nothing was entered.
  auto tem = [](const TinfLocal& l) { return l.CEP > 0 || l.latitude != 0 || l.longitude != 0; };
  if (tem(p.infLocalCarrega) || tem(p.infLocalDescarrega)) {
    auto lot = CreateElement("infLotacao");
    // One known place is enough to create infLotacao, and then both elements are written: a
    // loading CEP with no unloading data yields an infLocalDescarrega without children. A CEP wins
    // over coordinates. Both calls must come before lot is moved into e.
    auto local = [&](const TinfLocal& l, const char* tag) {
      auto x = CreateElement(tag);
      if (l.CEP > 0)
        grupo::Escrever(*this, x.get(), tb::kInfLocal.first(1), l);
      else if (l.latitude != 0 || l.longitude != 0)
        grupo::Escrever(*this, x.get(), tb::kInfLocal.subspan(1), l);
      lot->AppendChild(std::move(x));
    };
    local(p.infLocalCarrega, "infLocalCarrega");
    local(p.infLocalDescarrega, "infLocalDescarrega");
    e->AppendChild(std::move(lot));
  }
  return e;
}

dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_tot() {
  auto e = CreateElement("tot");
  grupo::Escrever(*this, e.get(), tb::kTot, FMDFe.tot);
  return e;
}

dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_infAdic() {
  const TinfAdic& a = FMDFe.infAdic;
  // Texts made up only of blanks count as empty. If both are, null is returned and no infAdic
  // element is created.
  if (tx::TrimFisc(a.infAdFisco).empty() && tx::TrimFisc(a.infCpl).empty()) return nullptr;
  auto e = CreateElement("infAdic");
  grupo::Escrever(*this, e.get(), tb::kInfAdic, a);
  return e;
}

// Returns null when there is no CNPJ, so the other contact data alone does not produce the group.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_infRespTec() {
  const TinfRespTec& r = FMDFe.infRespTec;
  if (r.CNPJ.empty()) return nullptr;
  auto e = CreateElement("infRespTec");
  e->AppendChild(AddNodeCNPJ("#311", r.CNPJ, 1058, true));
  grupo::Escrever(*this, e.get(), tb::kRespTecContato, r);
  // Both the identifier and the CSRT must be set in the writer. The CSRT itself is not written,
  // only its hash, which also depends on FChave and therefore needs the key from GerarXml. A
  // temporary record feeds the table, so an idCSRT held in FMDFe is not used.
  if (IdCSRT != 0 && !CSRT.empty()) {
    TinfRespTec csrt;
    csrt.idCSRT = IdCSRT;
    csrt.hashCSRT = CalcularHashCSRT(CSRT, FChave);
    grupo::Escrever(*this, e.get(), tb::kRespTecCSRT, csrt);
  }
  return e;
}

// Copies the authorisation data into the tree. It uses AddChild and SetContent in place of
// AddNode, so no lengths or occurrences are declared for these fields, and an empty value still
// gets its element.
dfe::TFiscXmlNodePtr TMDFeXmlWriter::Gerar_protMDFe() {
  const auto& p = FMDFe.procMDFe;
  auto e = CreateElement("protMDFe");
  e->SetAttribute("versao", Versao2(FMDFe.infMDFe.versao));
  auto* i = e->AddChild("infProt");
  i->AddChild("tpAmb")->SetContent(TipoAmbienteToStr(p.tpAmb));
  i->AddChild("verAplic")->SetContent(p.verAplic);
  i->AddChild("chMDFe")->SetContent(p.chDFe);
  i->AddChild("dhRecbto")->SetContent(DataHoraUF(p.dhRecbto));
  i->AddChild("nProt")->SetContent(p.nProt);
  i->AddChild("digVal")->SetContent(p.digVal);
  i->AddChild("cStat")->SetContent(std::to_string(p.cStat));
  i->AddChild("xMotivo")->SetContent(p.xMotivo);
  return e;
}

}  // namespace quinvo::mdfe
