// Infisc 1.00 and 1.01: the "NFS-e" writer and reader, the requests and
// answers of the vendor's five services.
#include "nfse/providers/infisc.h"

#include <charconv>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/base/datetime.h"

namespace quinvo::nfse {

using namespace dfe;  // the field kinds

namespace {

// Writes and reads the "NFS-e" document and carries the requests and answers around it. Writing is
// table driven: GerarXml walks kPartesInfisc in document order, and the rows take their values and
// conditions from one shared TCtxInfisc. LerXmlNfse goes the other way, applying reading tables
// group by group. The provider builds its requests through Pedido, the web service class wraps
// them in an operation element, and the answer readers fill errors, alerts, summaries and notes.
// The preparing methods set r.Metodo, by which the query's answer reader is chosen. The closing
// classes adjust the ABRASF 2 writers and readers for two hook sets.
constexpr std::pair<const char*, int> kUFs[] = {
    {"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17}, {"MA", 21}, {"PI", 22},
    {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27}, {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32},
    {"RJ", 33}, {"SP", 35}, {"PR", 41}, {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53}};

}  // namespace

// ---- writer ------------------------------------------------------------------

namespace {

// What the document's rows read: the note, the provider, the layout's
// version, the writer (its municipality table), the position of the entry
// of a list being written and the ISS totals of the items.
struct TCtxInfisc : TLinhaCtx {
  // Held by reference for its municipality table, so the context must not outlive the writer;
  // GerarXml keeps it as a local.
  const TNFSeWClass& w;
  bool v101;
  // GerarXml moves this index between entries. Rows that use it are valid only in a part whose
  // entry count comes from the same list they index.
  int k = 0;
  // The writer's ISS totals of the items written so far.
  const double& totBC;
  // A reference, as is totBC, so a row sees the sum at the moment it is written and not the zero
  // of the time the context was built.
  const double& totISS;
};
// The void pointer stands for a TLinhaCtx, so it is cast back to that type first and only then
// down to the derived one. A row using this must be written with a TCtxInfisc, since nothing
// checks the type at run time.
const TCtxInfisc& CtxInfisc(const void* g) { return static_cast<const TCtxInfisc&>(*static_cast<const TLinhaCtx*>(g)); }
// The lambda captures nothing, which lets it become a plain function pointer in a constant table;
// whatever the expression needs must therefore come through c. The cast to void keeps constant
// expressions such as "1" from leaving c unused.
#define QI(expr)                        \
  [](const void* g) -> TFiscVariant {   \
    const TCtxInfisc& c = CtxInfisc(g); \
    (void)c;                            \
    return TFiscVariant(expr);          \
  }
// A row's condition over the writing's context.
#define SE(expr)                         \
  [](const TLinhaCtx& b) {               \
    const TCtxInfisc& c = CtxInfisc(&b); \
    return bool(expr);                   \
  }
// These shorthands are evaluated when the row is written, not when the table is built, so one
// table serves any number of notes.
#define PRE(campo) QI(c.n.Prestador.campo)
#define TOM(campo) QI(c.n.Tomador.campo)
#define OBRA(campo) QI(c.n.ConstrucaoCivil.campo)
#define TRA(campo) QI(c.n.Transportadora.campo)
// Reads the item at the current index without a range check, so it belongs only in rows reached
// from the "det" part.
#define IT(campo) QI(c.n.Servico.ItemServico[c.k].campo)
#define VAL(campo) QI(c.n.Servico.Valores.campo)

// Defined as "not 1.01", so a version other than ve101 takes the 1.00 rows. A row with neither
// condition is written for both layouts.
bool V100(const TLinhaCtx& c) { return !CtxInfisc(&c).v101; }
bool V101(const TLinhaCtx& c) { return CtxInfisc(&c).v101; }
const TItemServicoCollectionItem& Item(const TCtxInfisc& c) { return c.n.Servico.ItemServico[c.k]; }
// "vBCISS", "pISS" and "vISS" are required of the Simples Nacional.
bool Simples(const TCtxInfisc& c) {
  // Either the special regime or the optant flag is enough. In kServInfisc this turns the same
  // element from optional to required, so a zero base, rate or ISS is still handed over as a
  // required value.
  return c.n.RegimeEspecialTributacao == retSimplesNacional || c.n.OptanteSimplesNacional == snSim;
}

// The tax-reform group goes with every item of a note that has its
// recipient, operation code or property.
bool TemIBSCBSInfisc(const TIBSCBSDPS& ib) {
  // One filled field out of the five is enough. The test looks at the note and not at the item, so
  // either each "det" gets the group or none does.
  return !ib.dest.xNome.empty() || !ib.cIndOp.empty() || !ib.imovel.cCIB.empty() || !ib.imovel.ender.CEP.empty() ||
         !ib.imovel.ender.endExt.cEndPost.empty();
}

std::string RegimeTribInfisc(TnfseRegimeEspecialTributacao reg) {
  // The mapping is not reversible in full: retNenhum, actual and presumed profit all become "3",
  // which RegimeLidoInfisc reads back as actual profit. A regime named in neither test is written
  // as "1".
  if (reg == retNenhum || reg == retLucroReal || reg == retLucroPresumido) return "3";
  return reg == retMicroempresarioEmpresaPP ? "2" : "1";
}

// The place of the service: the municipality's name and its state (the
// first two digits of an IBGE code).
std::string PracaInfisc(const TCtxInfisc& c) {
  std::string uf;
  // The lookup fills uf as a side effect, so it has to finish in its own statement before the name
  // and the state are joined; inside one expression the order would not be obvious and could read
  // uf too early.
  const std::string nome = c.w.ObterNomeMunicipio(c.n.Servico.MunicipioIncidencia, uf);
  return nome + "-" + uf;
}

// The reference key: the state's IBGE code ("-1" outside the table), the
// issuer's 14 digits, the model, the series, the number and cNFS-e.
std::string RefNFInfisc(const TNFSe& n) {
  const auto& p = n.Prestador;
  // Starts at -1 so that a state missing from kUFs can be told from a found code. The comparison
  // is exact, so "rs" in lower case is not found.
  int uf = -1;
  for (const auto& [sigla, codigo] : kUFs)
    if (p.Endereco.UF == sigla) uf = codigo;
  // Each variable part has a fixed width, which keeps the key's positions stable. State RS, 14
  // characters of CNPJ, model "98", series "1", number "25" and cNFS-e 7 give "43", the CNPJ,
  // "98", "001", "000000025" and "000000007": 2 + 14 + 2 + 3 + 9 + 9 = 39 characters, the size the
  // refNF row allows.
  return (uf < 0 ? std::string("-1") : std::to_string(uf)) +
         ComZeros(texto::LetrasENumerosMaiusculas(p.IdentificacaoPrestador.CpfCnpj), 14) + n.ModeloNFSe +
         ComZeros(texto::MaiusculasAscii(texto::TrimFisc(n.SeriePrestacao)), 3) +
         ComZeros(texto::TrimFisc(n.Numero), 9) + ComZeros(std::to_string(n.cNFSe), 9);
}

// The order of the rows is the order of the elements. The refNF row only copies n.refNF, so
// GerarXml has to compute the key before this table is written. Several elements are constants of
// this writer, such as tpNF and tpImp, and do not depend on the note.
const TLinhaSe kIdInfisc[] = {
    {Linha(tcInt, "cNFS-e", 1, 9, 1, QI(static_cast<long long>(c.n.cNFSe)))},
    {Linha(tcStr, "natOp", 1, 50, 1, QI(NaturezaOperacaoToStr(c.n.NaturezaOperacao))), V100},
    {Linha(tcStr, "mod", 1, 2, 1, QI(c.n.ModeloNFSe))},
    {Linha(tcStr, "serie", 1, 2, 1, QI(c.n.SeriePrestacao))},
    {Linha(tcStr, "nNFS-e", 1, 9, 1, QI(c.n.Numero))},
    {Linha(tcStr, "dEmi", 1, 10, 1, QI(texto::FormatarDataHora(c.n.DataEmissao, "yyyy-mm-dd")))},
    {Linha(tcStr, "hEmi", 1, 10, 1, QI(texto::FormatarDataHora(c.n.DataEmissao, "hh:nn")))},
    {Linha(tcStr, "tpNF", 1, 1, 1, QI("1"))},
    {Linha(tcStr, "cMunFG", 1, 7, 1, QI(c.n.Servico.CodigoMunicipio)), V100},
    {Linha(tcStr, "refNF", 1, 39, 1, QI(c.n.refNF))},
    {Linha(tcStr, "tpImp", 1, 1, 1, QI("1"))},
    {Linha(tcStr, "tpEmis", 1, 1, 1, QI(c.n.TipoEmissao == teContigenciaNFSe ? "C" : "N"))},
    {Linha(tcStr, "anulada", 1, 1, 1, QI("N")), V100},
    {Linha(tcStr, "cancelada", 1, 1, 1, QI(c.n.StatusRps == srCancelado ? "S" : "N")), V101},
    {Linha(tcStr, "canhoto", 1, 1, 1, QI(CanhotoToStr(c.n.Canhoto))), V101},
    {Linha(tcStr, "ambienteEmi", 1, 1, 1, QI(c.n.Producao == snSim ? "1" : "2")), V101},
    {Linha(tcStr, "formaEmi", 1, 1, 1, QI("2")), V101},
    {Linha(tcStr, "empreitadaGlobal", 1, 1, 1, QI(EmpreitadaGlobalToStr(c.n.EmpreitadaGlobal))), V101},
    {Linha(tcInt, "codRPS", 0, 1, 0, QI(static_cast<long long>(c.n.id_sis_legado))), V101},
    {Linha(tcStr, "rps", 0, 1, 0, QI(c.n.IdentificacaoRps.Numero)), V101},
    {Linha(tcStr, "serierps", 0, 1, 0, QI(c.n.IdentificacaoRps.Serie)), V101},
    {Linha(tcStr, "dataEmissaoRpsPapel", 0, 1, 0, QI(texto::FormatarDataHora(c.n.DataEmissaoRps, "yyyy-mm-dd"))), V101},
    {Linha(tcStr, "enviarEmail", 0, 1, 0, QI("N")), V101},
    {Linha(tcStr, "cLocPrestacao", 1, 15, 1, PRE(Endereco.CodigoMunicipio)), V101},
    {Linha(tcInt, "cPaisPrestacao", 1, 4, 1, QI(static_cast<long long>(c.n.Prestador.Endereco.CodigoPais))), V101},
};

// The issuer's address: every element required but the complement.
const TLinhaSe kEndInfisc[] = {
    {Linha(tcStr, "xLgr", 1, 100, 1, PRE(Endereco.Endereco))},
    {Linha(tcStr, "nro", 1, 15, 1, PRE(Endereco.Numero))},
    {Linha(tcStr, "xCpl", 1, 100, 0, PRE(Endereco.Complemento))},
    {Linha(tcStr, "xBairro", 1, 100, 1, PRE(Endereco.Bairro))},
    {Linha(tcStr, "cMun", 1, 7, 1, PRE(Endereco.CodigoMunicipio))},
    {Linha(tcStr, "xMun", 1, 60, 1, PRE(Endereco.xMunicipio))},
    {Linha(tcStr, "UF", 1, 2, 1, PRE(Endereco.UF))},
    {Linha(tcStr, "CEP", 1, 8, 1, PRE(Endereco.CEP))},
    {Linha(tcInt, "cPais", 1, 10, 1, QI(static_cast<long long>(c.n.Prestador.Endereco.CodigoPais)))},
    {Linha(tcStr, "xPais", 1, 100, 1, PRE(Endereco.xPais))},
};
// The taker's: every element when filled, Brazil without a country.
const TLinhaSe kEnderInfisc[] = {
    {Linha(tcStr, "xLgr", 1, 100, 0, TOM(Endereco.Endereco))},
    {Linha(tcStr, "nro", 1, 15, 0, TOM(Endereco.Numero))},
    {Linha(tcStr, "xCpl", 1, 100, 0, TOM(Endereco.Complemento))},
    {Linha(tcStr, "xBairro", 1, 100, 0, TOM(Endereco.Bairro))},
    {Linha(tcStr, "cMun", 1, 7, 0, TOM(Endereco.CodigoMunicipio))},
    {Linha(tcStr, "xMun", 1, 60, 0, TOM(Endereco.xMunicipio))},
    {Linha(tcStr, "UF", 1, 2, 0, TOM(Endereco.UF))},
    {Linha(tcStr, "CEP", 1, 8, 0, TOM(Endereco.CEP))},
    {Linha(tcInt, "cPais", 1, 10, 0,
           QI(static_cast<long long>(c.n.Tomador.Endereco.CodigoPais == 0 ? 1058 : c.n.Tomador.Endereco.CodigoPais)))},
    {Linha(tcStr, "xPais", 1, 100, 0,
           QI(c.n.Tomador.Endereco.xPais.empty() ? std::string("Brasil") : c.n.Tomador.Endereco.xPais))},
};

// One table serves both layouts: kCabecaInfisc places it under "emit" in 1.00 and under "prest" in
// 1.01. A change to a row without a condition therefore reaches both.
const TLinhaSe kPrestInfisc[] = {
    {Linha(tcStr, "CNPJ", 1, 14, 1, PRE(IdentificacaoPrestador.CpfCnpj))},
    {Linha(tcStr, "xNome", 1, 100, 1, PRE(RazaoSocial))},
    {Linha(tcStr, "xFant", 1, 60, 0, PRE(NomeFantasia))},
    {Linha(tcStr, "IM", 1, 15, 1, PRE(IdentificacaoPrestador.InscricaoMunicipal))},
    {Linha(tcStr, "xEmail", 1, 50, 0, PRE(Contato.Email)), V101},
    {Linha(tcStr, "xSite", 1, 50, 0, PRE(Contato.xSite)), V101},
    {LinhaGrupo("end"), nullptr, kEndInfisc},
    {Linha(tcStr, "fone", 1, 100, 1, PRE(Contato.Telefone))},
    {Linha(tcStr, "IE", 1, 15, 0, PRE(IdentificacaoPrestador.InscricaoEstadual))},
    {Linha(tcStr, "regimeTrib", 1, 1, 1, QI(RegimeTribInfisc(c.n.RegimeEspecialTributacao)))},
};

// A document of exactly 11 characters goes as CPF and anything else, an empty text included, as
// CNPJ, so the two rows exclude each other. The address group depends on the street alone: without
// a street, a filled postal code or city is not written, nor are the Brazil defaults of
// kEnderInfisc.
const TLinhaSe kTomSInfisc[] = {
    {Linha(tcStr, "CPF", 1, 11, 1, TOM(IdentificacaoTomador.CpfCnpj)),
     SE(c.n.Tomador.IdentificacaoTomador.CpfCnpj.size() == 11)},
    {Linha(tcStr, "CNPJ", 1, 14, 1, TOM(IdentificacaoTomador.CpfCnpj)),
     SE(c.n.Tomador.IdentificacaoTomador.CpfCnpj.size() != 11)},
    {Linha(tcStr, "xNome", 1, 100, 0, TOM(RazaoSocial))},
    {LinhaGrupo("ender"), SE(!c.n.Tomador.Endereco.Endereco.empty()), kEnderInfisc},
    {Linha(tcStr, "xEmail", 1, 100, 0, TOM(Contato.Email))},
    {Linha(tcStr, "IE", 1, 15, 0, TOM(IdentificacaoTomador.InscricaoEstadual))},
    {Linha(tcStr, "IM", 1, 15, 0, TOM(IdentificacaoTomador.InscricaoMunicipal))},
    {Linha(tcStr, "fone", 1, 100, 0, TOM(Contato.Telefone))},
    {Linha(tcStr, "Praca", 1, 60, 1, QI(PracaInfisc(c))), SE(!c.v101 && c.n.Servico.MunicipioIncidencia != 0)},
};

// Written only when the work's street is filled, as kCabecaInfisc decides. From then on the
// address rows are required, the complement among them, while the four registration numbers stay
// optional.
const TLinhaSe kObraInfisc[] = {
    {Linha(tcStr, "xLogObra", 1, 100, 1, OBRA(Endereco.Endereco))},
    {Linha(tcStr, "xComplObra", 1, 100, 1, OBRA(Endereco.Complemento))},
    {Linha(tcStr, "vNumeroObra", 1, 6, 1, OBRA(Endereco.Numero))},
    {Linha(tcStr, "xBairroObra", 1, 100, 1, OBRA(Endereco.Bairro))},
    {Linha(tcStr, "xCepObra", 1, 8, 1, OBRA(Endereco.CEP))},
    {Linha(tcStr, "cCidadeObra", 1, 7, 1, OBRA(Endereco.CodigoMunicipio))},
    {Linha(tcStr, "xCidadeObra", 1, 60, 1, OBRA(Endereco.xMunicipio))},
    {Linha(tcStr, "xUfObra", 1, 2, 1, OBRA(Endereco.UF))},
    {Linha(tcInt, "cPaisObra", 1, 10, 1, QI(static_cast<long long>(c.n.ConstrucaoCivil.Endereco.CodigoPais)))},
    {Linha(tcStr, "xPaisObra", 1, 100, 1, OBRA(Endereco.xPais))},
    {Linha(tcStr, "numeroArt", 1, 12, 0, OBRA(Art))},
    {Linha(tcStr, "numeroCei", 1, 12, 0, OBRA(nCei))},
    {Linha(tcStr, "numeroProj", 1, 15, 0, OBRA(nProj))},
    {Linha(tcStr, "numeroMatri", 1, 15, 0, OBRA(nMatri))},
};

// The group appears only when the carrier's xCpfCnpjTrans is filled. The freight kind is reduced
// to two values: 1 when the taker pays, 0 for any other kind.
const TLinhaSe kTransportadoraInfisc[] = {
    {Linha(tcStr, "xNomeTrans", 1, 100, 1, TRA(xNomeTrans))},
    {Linha(tcStr, "xCpfCnpjTrans", 1, 14, 1, TRA(xCpfCnpjTrans))},
    {Linha(tcStr, "xInscEstTrans", 1, 15, 1, TRA(xInscEstTrans))},
    {Linha(tcStr, "xPlacaTrans", 1, 7, 1, TRA(xPlacaTrans))},
    {Linha(tcStr, "xEndTrans", 1, 100, 1, TRA(xEndTrans))},
    {Linha(tcInt, "cMunTrans", 1, 7, 1, QI(static_cast<long long>(c.n.Transportadora.cMunTrans)))},
    {Linha(tcStr, "xMunTrans", 1, 60, 1, TRA(xMunTrans))},
    {Linha(tcStr, "xUfTrans", 1, 2, 1, TRA(xUFTrans))},
    {Linha(tcInt, "cPaisTrans", 1, 4, 1, QI(static_cast<long long>(c.n.Transportadora.cPaisTrans)))},
    {Linha(tcStr, "xPaisTrans", 1, 100, 1, TRA(xPaisTrans))},
    {Linha(tcInt, "vTipoFreteTrans", 1, 1, 1,
           QI(static_cast<long long>(c.n.Transportadora.vTipoFreteTrans == tfTomador ? 1 : 0)))},
};

// Everything of the document before the service items.
const TLinhaSe kCabecaInfisc[] = {
    {LinhaGrupo("Id"), nullptr, kIdInfisc},
    {LinhaGrupo("emit"), V100, kPrestInfisc},
    {LinhaGrupo("prest"), V101, kPrestInfisc},
    {LinhaGrupo("TomS"), nullptr, kTomSInfisc},
    {LinhaGrupo("dadosDaObra"), SE(!c.n.ConstrucaoCivil.Endereco.Endereco.empty()), kObraInfisc},
    {LinhaGrupo("transportadora"), SE(!c.n.Transportadora.xCpfCnpjTrans.empty()), kTransportadoraInfisc},
};

// The item's service; its retentions each when above zero, their bases
// and rates in 1.01, their descriptions in 1.00.
const TLinhaSe kServInfisc[] = {
    {Linha(tcStr, "cServ", 1, 2, 1, IT(CodServ))},
    {Linha(tcStr, "cLCServ", 1, 2, 1, IT(CodLCServ)), V101},
    {Linha(tcStr, "xServ", 1, 12, 1,
           QI(Item(c).Descricao +
              (Item(c).ItemListaServico.empty() ? std::string() : " (Class.: " + Item(c).ItemListaServico + ")")))},
    {Linha(tcStr, "localTributacao", 1, 4, 1, QI(std::to_string(c.n.Servico.MunicipioIncidencia))), V101},
    {Linha(tcStr, "localVerifResServ", 1, 4, 1, QI("1")), V101},
    {Linha(tcStr, "uTrib", 1, 6, 1, IT(Unidade))},
    {Linha(tcDe2, "qTrib", 1, 15, 1, IT(Quantidade))},
    {Linha(tcDe3, "vUnit", 1, 15, 1, IT(ValorUnitario)), V100},
    {Linha(tcDe4, "vUnit", 1, 15, 1, IT(ValorUnitario)), V101},
    {Linha(tcDe2, "vServ", 1, 15, 0, IT(ValorTotal))},
    {Linha(tcDe2, "vDesc", 1, 15, 0, IT(DescontoIncondicionado))},
    {Linha(tcDe2, "vDed", 1, 15, 0, IT(ValorDeducoes)), V101},
    {Linha(tcDe2, "vBCISS", 1, 15, 1, IT(BaseCalculo)), SE(Item(c).ValorISSST == 0 && Simples(c))},
    {Linha(tcDe2, "vBCISS", 1, 15, 0, IT(BaseCalculo)), SE(Item(c).ValorISSST == 0 && !Simples(c))},
    {Linha(tcDe2, "pISS", 1, 15, 1, IT(Aliquota)), SE(Simples(c))},
    {Linha(tcDe2, "pISS", 1, 15, 0, IT(Aliquota)), SE(!Simples(c))},
    {Linha(tcDe2, "vISS", 1, 15, 1, IT(ValorISS)), SE(Simples(c))},
    {Linha(tcDe2, "vISS", 1, 15, 0, IT(ValorISS)), SE(!Simples(c))},
    {Linha(tcDe2, "pRed", 1, 15, 0, IT(AliqReducao))},
    {Linha(tcDe2, "vRed", 1, 15, 0, IT(ValorReducao))},
    {Linha(tcDe2, "vBCINSS", 1, 15, 1, IT(ValorBCINSS)), SE(c.v101 && Item(c).ValorINSS > 0)},
    {Linha(tcDe2, "pRetINSS", 1, 15, 1, IT(AliqRetINSS)), SE(c.v101 && Item(c).ValorINSS > 0)},
    {Linha(tcDe2, "vRetINSS", 1, 15, 1, IT(ValorINSS)), SE(Item(c).ValorINSS > 0)},
    {Linha(tcDe2, "vBCRetIR", 1, 15, 1, IT(ValorBCRetIRRF)), SE(c.v101 && Item(c).ValorIRRF > 0)},
    {Linha(tcDe2, "pRetIR", 1, 15, 1, IT(AliqRetIRRF)), SE(c.v101 && Item(c).ValorIRRF > 0)},
    {Linha(tcDe2, "vRetIR", 1, 15, 1, IT(ValorIRRF)), SE(c.v101 && Item(c).ValorIRRF > 0)},
    {Linha(tcStr, "xRetIRF", 1, 100, 1, QI("Retenção IRRF")), SE(!c.v101 && Item(c).ValorIRRF > 0)},
    {Linha(tcDe2, "vRetIRF", 1, 15, 1, IT(ValorIRRF)), SE(!c.v101 && Item(c).ValorIRRF > 0)},
    {Linha(tcDe2, "vBCCOFINS", 1, 15, 1, IT(ValorBCCOFINS)), SE(c.v101 && Item(c).ValorCOFINS > 0)},
    {Linha(tcDe2, "pRetCOFINS", 1, 15, 1, IT(AliqRetCOFINS)), SE(c.v101 && Item(c).ValorCOFINS > 0)},
    {Linha(tcDe2, "vRetCOFINS", 1, 15, 1, IT(ValorCOFINS)), SE(c.v101 && Item(c).ValorCOFINS > 0)},
    {Linha(tcDe2, "vBCCSLL", 1, 15, 1, IT(ValorBCCSLL)), SE(c.v101 && Item(c).ValorCSLL > 0)},
    {Linha(tcDe2, "pRetCSLL", 1, 15, 1, IT(AliqRetCSLL)), SE(c.v101 && Item(c).ValorCSLL > 0)},
    {Linha(tcDe2, "vRetCSLL", 1, 15, 1, IT(ValorCSLL)), SE(c.v101 && Item(c).ValorCSLL > 0)},
    {Linha(tcDe2, "vBCPISPASEP", 1, 15, 1, IT(ValorBCPIS)), SE(c.v101 && Item(c).ValorPIS > 0)},
    {Linha(tcDe2, "pRetPISPASEP", 1, 15, 1, IT(AliqRetPIS)), SE(c.v101 && Item(c).ValorPIS > 0)},
    {Linha(tcDe2, "vRetPISPASEP", 1, 15, 1, IT(ValorPIS)), SE(c.v101 && Item(c).ValorPIS > 0)},
    {Linha(tcStr, "xRetLei10833-PIS-PASEP", 1, 100, 1, QI("Retenção PIS")), SE(!c.v101 && Item(c).ValorPIS > 0)},
    {Linha(tcDe2, "vRetLei10833-PIS-PASEP", 1, 15, 1, IT(ValorPIS)), SE(!c.v101 && Item(c).ValorPIS > 0)},
    {Linha(tcStr, "xRetLei10833-COFINS", 1, 100, 1, QI("Retenção COFINS")), SE(!c.v101 && Item(c).ValorCOFINS > 0)},
    {Linha(tcDe2, "vRetLei10833-COFINS", 1, 15, 1, IT(ValorCOFINS)), SE(!c.v101 && Item(c).ValorCOFINS > 0)},
    {Linha(tcStr, "xRetLei10833-CSLL", 1, 100, 1, QI("Retenção CSLL")), SE(!c.v101 && Item(c).ValorCSLL > 0)},
    {Linha(tcDe2, "vRetLei10833-CSLL", 1, 15, 1, IT(ValorCSLL)), SE(!c.v101 && Item(c).ValorCSLL > 0)},
    {Linha(tcDe2, "totalAproxTribServ", 1, 15, 1, IT(totalAproxTribServ))},
    {Linha(tcStr, "tpRetPisCofins", 1, 1, 1, QI(tpRetPisCofinsToStr(c.n.Servico.Valores.tribFed.tpRetPisCofins))),
     SE(c.v101 && (Item(c).ValorPIS > 0 || Item(c).ValorCOFINS > 0))},
    {Linha(tcStr, "cNBS", 9, 9, 0, QI(c.n.Servico.CodigoNBS))},
};
// Reached only for an item with ValorISSST above zero. For such an item the "serv" rows leave out
// vBCISS, and in 1.01 the same BaseCalculo goes here as vBCST instead, so the base is not stated
// twice.
const TLinhaSe kIssStInfisc[] = {
    {Linha(tcDe2, "vRedBCST", 1, 15, 1, QI(0.0)), V101},
    {Linha(tcDe2, "vBCST", 1, 15, 0, IT(BaseCalculo)), V101},
    {Linha(tcDe2, "pISSST", 1, 5, 0, IT(AliqISSST)), V101},
    {Linha(tcDe2, "vISSST", 1, 15, 0, IT(ValorISSST))},
};
// The index counts from zero and the document from one, so the first item, with k = 0, is written
// as nItem "1".
const TLinhaSe kDetInfisc[] = {
    {Linha(tcStr, "nItem", 1, 2, 1, QI(std::to_string(c.k + 1)))},
    {LinhaGrupo("serv"), nullptr, kServInfisc},
    {LinhaGrupo("ISSST"), SE(Item(c).ValorISSST > 0), kIssStInfisc},
};

// Indexes the expense list with the same k the items use; this is sound because its part takes its
// count from Despesa and restarts k at zero.
const TLinhaSe kDespesaInfisc[] = {
    {Linha(tcStr, "nItemDesp", 1, 100, 1, QI(c.n.Despesa[c.k].nItemDesp))},
    {Linha(tcStr, "xDesp", 1, 100, 1, QI(c.n.Despesa[c.k].xDesp))},
    {Linha(tcDat, "dDesp", 1, 15, 1, QI(c.n.Despesa[c.k].dDesp))},
    {Linha(tcDe2, "vDesp", 1, 15, 1, QI(c.n.Despesa[c.k].vDesp))},
};

// The note's federal retentions, each when above zero (described in 1.00).
const TLinhaSe kRetInfisc[] = {
    {Linha(tcStr, "xRetIRF", 1, 100, 1, QI("Retenção IRRF")), SE(!c.v101 && c.n.Servico.Valores.ValorIr > 0)},
    {Linha(tcDe2, "vRetIR", 1, 15, 1, VAL(ValorIr)), SE(c.n.Servico.Valores.ValorIr > 0)},
    {Linha(tcStr, "xRetLei10833-PIS-PASEP", 1, 100, 1, QI("Retenção PIS")),
     SE(!c.v101 && c.n.Servico.Valores.ValorPis > 0)},
    {Linha(tcDe2, "vRetPISPASEP", 1, 15, 1, VAL(ValorPis)), SE(c.n.Servico.Valores.ValorPis > 0)},
    {Linha(tcStr, "xRetLei10833-COFINS", 1, 100, 1, QI("Retenção COFINS")),
     SE(!c.v101 && c.n.Servico.Valores.ValorCofins > 0)},
    {Linha(tcDe2, "vRetCOFINS", 1, 15, 1, VAL(ValorCofins)), SE(c.n.Servico.Valores.ValorCofins > 0)},
    {Linha(tcStr, "xRetLei10833-CSLL", 1, 100, 1, QI("Retenção CSLL")),
     SE(!c.v101 && c.n.Servico.Valores.ValorCsll > 0)},
    {Linha(tcDe2, "vRetCSLL", 1, 15, 1, VAL(ValorCsll)), SE(c.n.Servico.Valores.ValorCsll > 0)},
    {Linha(tcStr, "xRetINSS", 1, 100, 1, QI("Retenção INSS")), SE(!c.v101 && c.n.Servico.Valores.ValorInss > 0)},
    {Linha(tcDe2, "vRetINSS", 1, 15, 1, VAL(ValorInss)), SE(c.n.Servico.Valores.ValorInss > 0)},
};
// The items' ISS totals, or the ISS withheld; empty otherwise.
const TLinhaSe kIssInfisc[] = {
    {Linha(tcDe2, "vBCISS", 1, 15, 0, QI(c.totBC)), SE(c.n.Servico.Valores.IssRetido == stNormal)},
    {Linha(tcDe2, "vISS", 1, 15, 0, QI(c.totISS)), SE(c.n.Servico.Valores.IssRetido == stNormal)},
    {Linha(tcDe2, "vBCSTISS", 1, 15, 0, VAL(ValorServicos)), SE(c.n.Servico.Valores.IssRetido == stRetencao)},
    {Linha(tcDe2, "vSTISS", 1, 15, 0, VAL(ValorIssRetido)), SE(c.n.Servico.Valores.IssRetido == stRetencao)},
};
// The gross total vtNF repeats ValorServicos without taking discounts off; the net amount goes in
// vtLiq. "Ret" opens when the five retentions add up to more than zero, and each row inside then
// checks its own amount: with 15.00 of IR and nothing else, the group holds the IR rows alone.
const TLinhaSe kTotalInfisc[] = {
    {Linha(tcDe2, "vReemb", 1, 15, 1, QI(0.0)), V100},
    {Linha(tcDe2, "vServ", 1, 15, 0, VAL(ValorServicos))},
    {Linha(tcDe2, "vDesc", 1, 15, 0, VAL(DescontoIncondicionado))},
    {Linha(tcDe2, "vOutro", 1, 15, 0, VAL(OutrosDescontos)), V100},
    {Linha(tcDe2, "vtNF", 1, 15, 1, VAL(ValorServicos))},
    {Linha(tcDe2, "vtLiq", 1, 15, 1, VAL(ValorLiquidoNfse))},
    {Linha(tcDe2, "totalAproxTrib", 1, 15, 0, VAL(totalAproxTrib))},
    {LinhaGrupo("Ret"),
     SE(c.n.Servico.Valores.ValorIr + c.n.Servico.Valores.ValorPis + c.n.Servico.Valores.ValorCofins +
            c.n.Servico.Valores.ValorCsll + c.n.Servico.Valores.ValorInss >
        0),
     kRetInfisc},
    {Linha(tcDe2, "vtLiqFaturas", 1, 15, 0, VAL(ValorLiquidoNfse)), V101},
    {LinhaGrupo("ISS"), nullptr, kIssInfisc},
};
// A part without an item name writes its rows straight into infNFSe, so the "total" element has to
// come from a group row of its own.
const TLinhaSe kTotalGrupoInfisc[] = {{LinhaGrupo("total"), nullptr, kTotalInfisc}};

// Both instalment tables read the same Parcelas through this shorthand; it is undefined right
// after them because it has no meaning elsewhere.
#define PARC(campo) QI(c.n.CondicaoPagamento.Parcelas[c.k].campo)
// Used in 1.00, where instalments are "dup" entries inside "cobr"; 1.01 writes the same list
// through kFatInfisc.
const TLinhaSe kDupInfisc[] = {
    {Linha(tcStr, "nDup", 1, 9, 1, PARC(Parcela))},
    {Linha(tcDat, "dVenc", 1, 10, 1, PARC(DataVencimento))},
    {Linha(tcDe2, "vDup", 1, 15, 1, PARC(Valor))},
    {Linha(tcStr, "bBol", 1, 1, 1, QI("2"))},
};
// Unlike the 1.00 form, each entry here also carries its position, counted from one.
const TLinhaSe kFatInfisc[] = {
    {Linha(tcStr, "nItem", 1, 9, 1, QI(std::to_string(c.k + 1)))},
    {Linha(tcStr, "nFat", 1, 9, 1, PARC(Parcela))},
    {Linha(tcDat, "dVenc", 1, 10, 1, PARC(DataVencimento))},
    {Linha(tcDe2, "vFat", 1, 15, 1, PARC(Valor))},
};
#undef PARC

// The k-th piece of n characters of a text (a character is never cut in two).
std::string PedacoInfisc(const std::string& t, int k, size_t n) {
  // FirstChars counts characters while substr counts bytes, so the size of the first k * n
  // characters gives the byte offset to skip. For a text of 600 characters and n = 250, k = 1
  // skips 250 and returns characters 251 to 500, and k = 2 returns the last 100.
  const std::string_view resto = std::string_view(t).substr(texto::FirstChars(t, static_cast<size_t>(k) * n).size());
  return std::string(texto::FirstChars(resto, n));
}

// 1.00 carries only the first 100 characters of the free text; what comes after them is not
// written. 1.01 sends the whole text through kInfAdicInfisc.
const TLinhaSe kXinfInfisc[] = {{Linha(tcStr, "xinf", 1, 100, 1, QI(PedacoInfisc(c.n.OutrasInformacoes, 0, 100)))}};
// A text made only of blanks does not open the group, because the condition looks at the trimmed
// text while the row itself writes the text untrimmed.
const TLinhaSe kObservacoesInfisc[] = {
    {LinhaGrupo("Observacoes"), SE(!c.v101 && !texto::TrimFisc(c.n.OutrasInformacoes).empty()), kXinfInfisc},
    {Linha(tcStr, "infAdicLT", 1, 100, 1, QI(std::to_string(c.n.Servico.MunicipioIncidencia))), V101},
};
// The free text in pieces of 250 characters, every character in one.
const TLinhaSe kInfAdicInfisc[] = {
    {Linha(tcStr, "infAdic", 1, 100, 1, QI(PedacoInfisc(c.n.OutrasInformacoes, c.k, 250)))}};
// Anything but snSim is written as "0", and the reader maps anything but "1" back to snNao, so the
// two sides agree on the default.
const TLinhaSe kInfAdicATInfisc[] = {
    {Linha(tcStr, "infAdicAT", 1, 1, 1, QI(std::string(c.n.infAdicAT == snSim ? "1" : "0"))), V101}};

// A part of infNFSe: its rows once (without entradas), or once for each of
// the entries of a list (each inside an element item when named, all
// inside an element grupo when named), more than 999 entries of a list
// with an item record the occurrence alert; with ibscbs each entry ends
// with the note's tax-reform group when the note has one.
struct TParteInfisc {
  // A view, not a copy: it points at the constant tables above, which live as long as the program.
  std::span<const TLinhaSe> linhas;
  // Null stands for a part written exactly once. A function returning 0 is different, since it
  // suppresses the part together with its enclosing group.
  int (*entradas)(const TCtxInfisc& c) = nullptr;
  // Empty when the rows go directly into the group or into infNFSe; a name also turns on the check
  // of the number of entries.
  const char* item = "";
  const char* grupo = "";
  // The service items: each with its tax-reform group, each adding to the ISS totals.
  bool ibscbs = false;
};
// The sequence is both the element order and a calculation order: the "det" part builds up the ISS
// sums that the "total" part reads, so the total must stay after the items. Parts meant for the
// other layout return a count of 0, which is how "cobr" and "faturas" never appear together.
const TParteInfisc kPartesInfisc[] = {
    {kCabecaInfisc},
    {kDetInfisc, [](const TCtxInfisc& c) { return c.n.Servico.ItemServico.Count(); }, "det", "", true},
    {kDespesaInfisc, [](const TCtxInfisc& c) { return c.v101 ? c.n.Despesa.Count() : 0; }, "despesa", "despesas"},
    {kTotalGrupoInfisc},
    {kDupInfisc, [](const TCtxInfisc& c) { return c.v101 ? 0 : c.n.CondicaoPagamento.Parcelas.Count(); }, "dup",
     "cobr"},
    {kFatInfisc, [](const TCtxInfisc& c) { return c.v101 ? c.n.CondicaoPagamento.Parcelas.Count() : 0; }, "fat",
     "faturas"},
    {kObservacoesInfisc},
    {kInfAdicInfisc,
     [](const TCtxInfisc& c) {
       // Rounds the division up: 0 characters give no piece, 250 give one and 251 give two. The
       // 250 must stay equal to the size passed in kInfAdicInfisc, or pieces would be lost or left
       // empty.
       return c.v101 ? static_cast<int>((texto::ContarCaracteres(c.n.OutrasInformacoes) + 249) / 250) : 0;
     }},
    {kInfAdicATInfisc},
};

}  // namespace

bool TNFSeW_Infisc::GerarXml() {
  // The configuration runs before anything is written, and the alerts and document of an earlier
  // run are then dropped, so the same writer can be used again.
  Configuracao();
  ListaDeAlertas().Clear();
  Document().Clear();
  Opcoes().SetDecimalChar('.');
  NFSe.InfID.ID = NFSe.Numero;
  // Overwrites whatever refNF the note held. It must precede the loop, since the Id rows read the
  // field from the note.
  NFSe.refNF = RefNFInfisc(NFSe);
  // The sums are members and would otherwise carry over from the previous call, doubling the
  // totals of a note written twice.
  FPdTotBCISS = FPdTotISS = 0;
  // The last two fields bind to the member sums themselves, so the additions made in the loop are
  // visible to the rows without touching the context again.
  TCtxInfisc c{{NFSe, FpAOwner, {}, {}}, *this, FPVersao == ve101, 0, FPdTotBCISS, FPdTotISS};
  auto raiz = CreateElement("NFS-e");
  auto infNFSe = CreateElement("infNFSe");
  // The plain pointer stays good after the unique pointer is moved into the root, since the move
  // hands over the node without relocating it. The loop needs it as the default parent.
  TFiscXmlNode* inf = infNFSe.get();
  inf->SetAttribute("versao", FpAOwner.ConfigWebServices().VersaoDados);
  for (const TParteInfisc& p : kPartesInfisc) {
    // Parts without a counting function run once with k = 0.
    const int quantas = p.entradas ? p.entradas(c) : 1;
    // Leaving before the group is created keeps empty wrappers such as "despesas" or "faturas" out
    // of the document.
    if (quantas == 0) continue;
    TFiscXmlNodePtr grupo = *p.grupo ? CreateElement(p.grupo) : nullptr;
    TFiscXmlNode* pai = grupo ? grupo.get() : inf;
    // The loop variable is the context's own index, so the rows follow along by themselves, and it
    // starts again at zero for each part.
    for (c.k = 0; c.k < quantas; ++c.k) {
      TFiscXmlNodePtr e = *p.item ? CreateElement(p.item) : nullptr;
      // The rows go into the entry's own element when the part names one, otherwise into the
      // parent shared by the whole part.
      EscreverLinhasSe(*this, e ? e.get() : pai, p.linhas, c);
      // Appended after the rows, so that the group closes the "det" element; it is built anew for
      // each item because a node has a single parent.
      if (e && p.ibscbs && TemIBSCBSInfisc(NFSe.IBSCBS)) e->AppendChild(GerarXMLIBSCBS(NFSe.IBSCBS));
      if (p.ibscbs) {
        // Added once the item has been written, ready for the total part. Two items with bases
        // 100.00 and 50.00 and ISS 5.00 and 2.50 leave 150.00 and 7.50 for vBCISS and vISS in
        // "total". The sums run over the items whatever IssRetido says; kIssInfisc decides whether
        // they are written.
        FPdTotBCISS += NFSe.Servico.ItemServico[c.k].BaseCalculo;
        FPdTotISS += NFSe.Servico.ItemServico[c.k].ValorISS;
      }
      if (e) pai->AppendChild(std::move(e));
    }
    // Runs after the entries are written, so too many of them lead to an alert and not to a cut
    // list.
    if (*p.item) AlertarOcorrencias(quantas, 999, "#54", p.item);
    // The group joins the document only when complete; until then pai refers to the node owned by
    // this local pointer.
    if (grupo) inf->AppendChild(std::move(grupo));
  }
  raiz->AppendChild(std::move(infNFSe));
  Document().SetRoot(std::move(raiz));
  // The result does not tell whether the data was complete; problems found while writing are
  // looked for in the list of alerts.
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {

#define LER(T, stmt) QUINVO_LEITURA(T, stmt)
#define TXT Texto(g, t)

// The date of the emission with the hours and minutes of "hh:mm" (each 0
// when not a number); the emission as it was without a date.
void HoraInfisc(TNFSe& d, const std::string& h) { d.DataEmissao = ComHoraLida(d.Competencia, h, false); }
// "1" the Simples Nacional (also for a text that is no number), "2" the
// micro-enterprise, any other number the actual profit.
TnfseRegimeEspecialTributacao RegimeLidoInfisc(const std::string& reg) {
  // The whole text must be a number, which the comparison of the end pointer checks. "2" gives the
  // micro-enterprise and "3" the actual profit, while "2a" stops before its end and, like an empty
  // text, falls back to 1, the Simples Nacional.
  int r = 1;
  if (const auto [fim, erro] = std::from_chars(reg.data(), reg.data() + reg.size(), r);
      erro != std::errc{} || fim != reg.data() + reg.size())
    r = 1;
  return r == 1 ? retSimplesNacional : r == 2 ? retMicroempresarioEmpresaPP : retLucroReal;
}
// The first decimal of the two elements that is not zero.
double DecimalOuInfisc(const TFiscXmlNode* g, const char* a, const char* b) {
  // A missing first element and one holding zero are treated alike: both lead to the second name.
  // This lets one table read amounts whose element name differs between the layouts.
  const double x = DecimalLido(g, a);
  return x != 0 ? x : DecimalLido(g, b);
}
TnfseFrete FreteLidoInfisc(const std::string& s) {
  // The flag is required by the conversion but dropped here, so an unknown text takes whatever
  // value StrToFrete returns for it and raises no message.
  bool ok = false;
  return StrToFrete(ok, s);
}
auto RetPisCofinsLidoInfisc(const std::string& s) {
  bool ok = false;
  return StrTotpRetPisCofins(ok, s);
}

// The order matters, because later rows use fields set by earlier ones: CodigoVerificacao is made
// from cNFSe, InfID from CodigoVerificacao, and the time in hEmi is joined to the date that dEmi
// left in Competencia. Rows with an empty name compute from what is already read. An absent natOp
// becomes noNenhum without going through the conversion.
const TLeituraDe<TNFSe> kIdLido[] = {
    {"cNFS-e", LER(TNFSe, x.cNFSe = InteiroLido(g, t))},
    {"", LER(TNFSe, x.CodigoVerificacao = std::to_string(x.cNFSe))},
    {"natOp", LER(TNFSe, x.NaturezaOperacao = TXT.empty() ? noNenhum : StrToNaturezaOperacao(TXT))},
    {"serie", &TNFSe::SeriePrestacao},
    {"nNFS-e", &TNFSe::Numero},
    {"dEmi", &TNFSe::Competencia},
    {"refNF", &TNFSe::refNF},
    {"", LER(TNFSe, x.InfID.ID = texto::SomenteNumeros(x.CodigoVerificacao))},
    {"hEmi", LER(TNFSe, HoraInfisc(x, TXT))},
    {"cMunFG", LER(TNFSe, x.Servico.CodigoMunicipio = TXT)},
    {"cMunFG", LER(TNFSe, x.Servico.MunicipioIncidencia = InteiroLido(g, t))},
    {"mod", &TNFSe::ModeloNFSe},
    {"cancelada", LER(TNFSe, x.SituacaoNfse = TXT == "S" ? snCancelado : snNormal)},
    {"motCanc", &TNFSe::MotivoCancelamento},
    {"ambienteEmi", LER(TNFSe, x.Producao = TXT == "1" ? snSim : snNao)},
    {"empreitadaGlobal", LER(TNFSe, x.EmpreitadaGlobal = TXT == "1" ? EgConstrucaoCivil : EgOutros)},
};

// An address; its municipality's name (and state) from the table after.
const TLeituraDe<TEndereco> kEnderecoLido[] = {
    {"xLgr", &TEndereco::Endereco},     {"nro", &TEndereco::Numero},          {"xCpl", &TEndereco::Complemento},
    {"xBairro", &TEndereco::Bairro},    {"cMun", &TEndereco::CodigoMunicipio}, {"xMun", &TEndereco::xMunicipio},
    {"UF", &TEndereco::UF},             {"CEP", &TEndereco::CEP},
    {"cPais", LER(TEndereco, x.CodigoPais = InteiroLido(g, t))},
    {"xPais", &TEndereco::xPais},
};

// Serves both "emit" and "prest". The address and regimeTrib are missing on purpose: LerXmlNfse
// reads them separately, as they need the municipality table and a field outside this type.
const TLeituraDe<TDadosPrestador> kEmitLido[] = {
    {"xNome", &TDadosPrestador::RazaoSocial},
    {"xFant", &TDadosPrestador::NomeFantasia},
    {"CNPJ", LER(TDadosPrestador, x.IdentificacaoPrestador.CpfCnpj = TXT)},
    {"IM", LER(TDadosPrestador, x.IdentificacaoPrestador.InscricaoMunicipal = TXT)},
    {"IE", LER(TDadosPrestador, x.IdentificacaoPrestador.InscricaoEstadual = TXT)},
    {"fone", LER(TDadosPrestador, x.Contato.Telefone = TXT)},
    {"xEmail", LER(TDadosPrestador, x.Contato.Email = TXT)},
    {"xSite", LER(TDadosPrestador, x.Contato.xSite = TXT)},
};

// CNPJ comes first and CPF fills the field only if it is still empty, so a document holding both
// keeps the CNPJ.
const TLeituraDe<TDadosTomador> kTomSLido[] = {
    {"xNome", &TDadosTomador::RazaoSocial},
    {"CNPJ", LER(TDadosTomador, x.IdentificacaoTomador.CpfCnpj = TXT)},
    {"CPF", LER(TDadosTomador, if (x.IdentificacaoTomador.CpfCnpj.empty()) x.IdentificacaoTomador.CpfCnpj = TXT)},
    {"IM", LER(TDadosTomador, x.IdentificacaoTomador.InscricaoMunicipal = TXT)},
    {"IE", LER(TDadosTomador, x.IdentificacaoTomador.InscricaoEstadual = TXT)},
    {"fone", LER(TDadosTomador, x.Contato.Telefone = TXT)},
    {"xEmail", LER(TDadosTomador, x.Contato.Email = TXT)},
};

// A table apart from kEnderecoLido because the work's address has its own element names and no
// lookup of a missing municipality name.
const TLeituraDe<TEndereco> kObraEnderecoLido[] = {
    {"xLogObra", &TEndereco::Endereco},
    {"xComplObra", &TEndereco::Complemento},
    {"vNumeroObra", &TEndereco::Numero},
    {"xBairroObra", &TEndereco::Bairro},
    {"xCepObra", &TEndereco::CEP},
    {"cCidadeObra", &TEndereco::CodigoMunicipio},
    {"xCidadeObra", &TEndereco::xMunicipio},
    {"xUfObra", &TEndereco::UF},
    {"cPaisObra", LER(TEndereco, x.CodigoPais = InteiroLido(g, t))},
    {"xPaisObra", &TEndereco::xPais},
};
using TObra = TDadosConstrucaoCivil;
// The address elements lie directly in "dadosDaObra", with no element of their own, so the first
// row runs the address table on the same node.
const TLeituraDe<TObra> kObraLida[] = {
    {"", LER(TObra, LerLeituras(g, kObraEnderecoLido, x.Endereco))},
    {"numeroArt", &TObra::Art},
    {"numeroCei", &TObra::nCei},
    {"numeroProj", &TObra::nProj},
    {"numeroMatri", &TObra::nMatri},
};

// The item of a "serv"; PIS, COFINS and CSLL by the name of either version.
using I = TItemServicoCollectionItem;
// "cServ" has to be read before "xServ", whose row joins the two: code "101" and text
// "Consultoria" give the description "101 - Consultoria". The three rows with a 1.00 name fall
// back to the 1.01 name when the first gives zero.
const TLeituraDe<I> kServLido[] = {
    {"cServ", &I::CodServ},
    {"xServ", LER(I, x.Descricao = x.CodServ + " - " + TXT)},
    {"qTrib", &I::Quantidade},
    {"vUnit", &I::ValorUnitario},
    {"vServ", &I::ValorTotal},
    {"vDesc", &I::DescontoIncondicionado},
    {"pISS", &I::Aliquota},
    {"vISS", &I::ValorISS},
    {"vBCISS", &I::BaseCalculo},
    {"vRed", &I::ValorReducao},
    {"vRetIR", &I::ValorIRRF},
    {"pRetIR", &I::AliqRetIRRF},
    {"vBCRetIR", &I::ValorBCRetIRRF},
    {"vRetLei10833-PIS-PASEP", LER(I, x.ValorPIS = DecimalOuInfisc(g, t, "vRetPISPASEP"))},
    {"pRetPISPASEP", &I::AliqRetPIS},
    {"vBCPISPASEP", &I::ValorBCPIS},
    {"vRetLei10833-COFINS", LER(I, x.ValorCOFINS = DecimalOuInfisc(g, t, "vRetCOFINS"))},
    {"pRetCOFINS", &I::AliqRetCOFINS},
    {"vBCCOFINS", &I::ValorBCCOFINS},
    {"vRetLei10833-CSLL", LER(I, x.ValorCSLL = DecimalOuInfisc(g, t, "vRetCSLL"))},
    {"pRetCSLL", &I::AliqRetCSLL},
    {"vBCCSLL", &I::ValorBCCSLL},
    {"vRetINSS", &I::ValorINSS},
    {"pRetINSS", &I::AliqRetINSS},
    {"vBCINSS", &I::ValorBCINSS},
    {"cLCServ", &I::CodLCServ},
    {"totalAproxTribServ", &I::totalAproxTribServ},
};
// The substitution's base replaces the item's.
const TLeituraDe<I> kIssStLido[] = {{"pISSST", &I::AliqISSST}, {"vISSST", &I::ValorISSST}, {"vBCST", &I::BaseCalculo}};
// What a "serv" gives the note: the first item's municipality and NBS code.
const TLeituraDe<TNFSe> kServNotaLida[] = {
    {"localTributacao",
     LER(TNFSe, if (x.Servico.MunicipioIncidencia == 0) x.Servico.MunicipioIncidencia = InteiroLido(g, t))},
    {"cNBS", LER(TNFSe, if (x.Servico.CodigoNBS.empty()) x.Servico.CodigoNBS = TXT)},
    {"tpRetPisCofins",
     LER(TNFSe, if (!TXT.empty()) x.Servico.Valores.tribFed.tpRetPisCofins = RetPisCofinsLidoInfisc(TXT))},
};

// The last row looks at the amount read just before it. Without withheld ISS it changes nothing,
// so IssRetido keeps the value the note already had.
const TLeituraDe<TValores> kIssLido[] = {
    {"vBCISS", &TValores::BaseCalculo},
    {"vISS", &TValores::ValorIss},
    {"vSTISS", &TValores::ValorIssRetido},
    {"", LER(TValores, if (x.ValorIssRetido > 0) x.IssRetido = stRetencao)},
};
// The closing row needs the five amounts above it. With 15.00 of IR and 11.00 of INSS and the
// others zero, RetencoesFederais becomes 26.00.
const TLeituraDe<TValores> kRetLido[] = {
    {"vRetIR", &TValores::ValorIr},
    {"vRetPISPASEP", &TValores::ValorPis},
    {"vRetCOFINS", &TValores::ValorCofins},
    {"vRetCSLL", &TValores::ValorCsll},
    {"vRetINSS", &TValores::ValorInss},
    {"", LER(TValores, x.RetencoesFederais = x.ValorPis + x.ValorCofins + x.ValorInss + x.ValorIr + x.ValorCsll)},
};
// The note's total is derived and not taken from vtNF: services of 100.00 with an unconditional
// discount of 10.00 and no conditional one give 90.00. That row therefore follows vServ and vDesc.
// The two groups at the end read their elements into this same TValores.
const TLeituraDe<TValores> kTotalLido[] = {
    {"vServ", &TValores::ValorServicos},
    {"vDesc", &TValores::DescontoIncondicionado},
    {"vtLiq", &TValores::ValorLiquidoNfse},
    {"", LER(TValores, x.ValorTotalNotaFiscal = x.ValorServicos - x.DescontoCondicionado - x.DescontoIncondicionado)},
    {"vtDespesas", &TValores::ValorDespesasNaoTributaveis},
    {"totalAproxTrib", &TValores::totalAproxTrib},
    LeituraGrupo<TValores, MesmaLeitura<TValores>, kIssLido>("ISS"),
    LeituraGrupo<TValores, MesmaLeitura<TValores>, kRetLido>("Ret"),
};

using TDesp = TDespesaCollectionItem;
// Applied either to a "despesa" element or to the "despesas" group itself, as LerXmlNfse finds
// them, so it must not assume which of the two it is given.
const TLeituraDe<TDesp> kDespesaLida[] = {
    {"nItemDesp", &TDesp::nItemDesp}, {"xDesp", &TDesp::xDesp}, {"dDesp", &TDesp::dDesp}, {"vDesp", &TDesp::vDesp}};

using TTransp = TDadosTransportadora;
// Mirrors kTransportadoraInfisc element by element; the freight kind passes through a conversion
// because it is an enumeration.
const TLeituraDe<TTransp> kTransportadoraLida[] = {
    {"xNomeTrans", &TTransp::xNomeTrans},
    {"xCpfCnpjTrans", &TTransp::xCpfCnpjTrans},
    {"xInscEstTrans", &TTransp::xInscEstTrans},
    {"xPlacaTrans", &TTransp::xPlacaTrans},
    {"xEndTrans", &TTransp::xEndTrans},
    {"cMunTrans", LER(TTransp, x.cMunTrans = InteiroLido(g, t))},
    {"xMunTrans", &TTransp::xMunTrans},
    {"xUfTrans", &TTransp::xUFTrans},
    {"cPaisTrans", LER(TTransp, x.cPaisTrans = InteiroLido(g, t))},
    {"xPaisTrans", &TTransp::xPaisTrans},
    {"vTipoFreteTrans", LER(TTransp, x.vTipoFreteTrans = FreteLidoInfisc(TXT))},
};

using TParc = TParcelasCollectionItem;
// The entry's position, nItem, is not read back, since the order of the list already gives it.
const TLeituraDe<TParc> kFatLida[] = {
    {"nFat", &TParc::Parcela}, {"dVenc", &TParc::DataVencimento}, {"vFat", &TParc::Valor}};

#undef TXT
#undef LER

}  // namespace

bool TNFSeR_Infisc::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // The kind is settled by a plain search of the whole source text, not by the root's name, and is
  // copied to the note before the content is read.
  tpXML = Arquivo.find("NFS-e") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  LerXmlNfse(raiz);
  // Comes after the note has been read, as it works on the note's Servico.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

// An address when its element is there; a missing municipality's name (and
// state) from the municipality table.
void TNFSeR_Infisc::LerEndereco(const TFiscXmlNode* n, TEndereco& e) const {
  if (!n) return;
  LerLeituras(n, kEnderecoLido, e);
  // A name given in the document wins and spares the lookup; the state is then left alone, even if
  // empty.
  if (!e.xMunicipio.empty()) return;
  std::string uf;
  e.xMunicipio = ObterNomeMunicipio(InteiroDeTexto(e.CodigoMunicipio), uf);
  // The state from the table only fills a gap, so one stated in the document is never replaced.
  if (e.UF.empty()) e.UF = uf;
}

bool TNFSeR_Infisc::LerXmlNfse(const TFiscXmlNode* raiz) {
  // The root's "NFS-e", else its "infNFSe" (the root of a stored document is "NFS-e").
  const TFiscXmlNode* n = Filho(raiz, "NFS-e");
  if (!n) n = Filho(raiz, "infNFSe");
  // A document with neither element counts as read: the note stays as it was and the caller still
  // gets true.
  if (!n) return true;
  TNFSe& d = NFSe;
  if (const TFiscXmlNode* g = Filho(n, "Id")) LerLeituras(g, kIdLido, d);
  const TFiscXmlNode* e = Filho(n, "emit");
  if (!e) e = Filho(n, "prest");
  if (e) {
    LerLeituras(e, kEmitLido, d.Prestador);
    LerEndereco(Filho(e, "end"), d.Prestador.Endereco);
    // Stands outside the table because the regime belongs to the note and not to the issuer. A
    // missing regimeTrib arrives as an empty text and so becomes the Simples Nacional.
    d.RegimeEspecialTributacao = RegimeLidoInfisc(Texto(e, "regimeTrib"));
  }
  if (const TFiscXmlNode* t = Filho(n, "TomS")) {
    LerLeituras(t, kTomSLido, d.Tomador);
    LerEndereco(Filho(t, "ender"), d.Tomador.Endereco);
  }
  if (const TFiscXmlNode* o = Filho(n, "dadosDaObra")) LerLeituras(o, kObraLida, d.ConstrucaoCivil);
  auto& s = d.Servico;
  // Cleared before the items so that the first localTributacao other than zero is the one kept;
  // the row in kServNotaLida writes only over a zero.
  s.MunicipioIncidencia = 0;
  const auto dets = FilhosNomeados(n, "det");
  // The document's items are the note's: a second reading doubles nothing.
  if (!dets.empty()) s.ItemServico.Clear();
  for (const TFiscXmlNode* det : dets) {
    // The tax-reform group is a single one for the note, while the document repeats it in each
    // item. It is read before the check on "serv", so an entry without a service still contributes
    // it but adds no item.
    LerXMLIBSCBS(Filho(det, "IBSCBS"), d.IBSCBS);
    const TFiscXmlNode* sv = Filho(det, "serv");
    if (!sv) continue;
    auto& i = s.ItemServico.New();
    LerLeituras(sv, kServLido, i);
    // Has to follow the "serv" rows: vBCST goes into the same BaseCalculo as vBCISS, and the later
    // reading is the one that stays.
    if (const TFiscXmlNode* st = Filho(det, "ISSST")) LerLeituras(st, kIssStLido, i);
    LerLeituras(sv, kServNotaLida, d);
  }
  if (const TFiscXmlNode* t = Filho(n, "total")) LerLeituras(t, kTotalLido, s.Valores);
  // The expenses as the writer puts them (despesas/despesa), or flat.
  const auto grupos = FilhosNomeados(n, "despesas");
  if (!grupos.empty()) d.Despesa.Clear();
  for (const TFiscXmlNode* g : grupos) {
    auto entradas = FilhosNomeados(g, "despesa");
    // A group without "despesa" children is taken as a single expense holding the fields directly.
    if (entradas.empty()) entradas.push_back(g);
    for (const TFiscXmlNode* x : entradas) LerLeituras(x, kDespesaLida, d.Despesa.New());
  }
  if (const TFiscXmlNode* t = Filho(n, "transportadora")) LerLeituras(t, kTransportadoraLida, d.Transportadora);
  if (const TFiscXmlNode* f = Filho(n, "faturas")) {
    // The instalments are replaced as soon as "faturas" exists, even when it holds no "fat";
    // without the group the list is left alone.
    d.CondicaoPagamento.Parcelas.Clear();
    for (const TFiscXmlNode* x : FilhosNomeados(f, "fat"))
      LerLeituras(x, kFatLida, d.CondicaoPagamento.Parcelas.New());
  }
  std::string obs;
  // The writer cuts the text every 250 characters without regard to words, so the pieces are
  // joined with nothing between them; a separator would put characters into the middle of the
  // text.
  for (const TFiscXmlNode* x : FilhosNomeados(n, "infAdic")) obs += x->Content();
  d.OutrasInformacoes = ComCRLF(obs, FpQuebradeLinha);
  d.infAdicAT = Texto(n, "infAdicAT") == "1" ? snSim : snNao;
  // Kept for the end, when the note's other fields are already filled.
  LerCampoLink();
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceInfisc::Operar(const char* operacao, const char* resultado, const std::string& m) {
  // Keeps the message as it was before the operation element is put around it.
  FPMsgOrig = m;
  const std::string op(operacao);
  // The operation name becomes the element around the message, and resultado names the element
  // expected back. The message goes in as it is, with no escaping or CDATA, so it must already be
  // well-formed XML. For a batch the body starts with "<enviarLoteNotasRequest>".
  return Executar({}, "<" + op + ">" + m + "</" + op + ">", {resultado},
                  {std::string("xmlns=\"") + kNameSpaceInfisc + "\""});
}

// The first argument is ignored, here and in the four operations below: they pass on the message
// alone. Each pairs a request element with its own result element, and a wrong pair would look for
// the answer under a name that is not there.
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
  // Works from the inside out: first the base class treats the answer, then line breaks go, then
  // the blanks between tags. Taking the breaks out first leaves just the indentation between tags
  // for the last step.
  return dfe::RemoverEspacosEntreTags(dfe::RemoverQuebrasDeLinha(TCorpoDecodificado::TratarXmlRetornado(aXML)));
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderInfisc::Configuracao() {
  // The base runs first because the lines below replace some of the values it sets.
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaPorFaixa = g.DetalharServico = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarFaixaNfse = s.ConsultarNfseChave = s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
  // Two versions with different uses: this one goes into the versao attribute of infNFSe, while
  // VersaoAtrib is the one AtributoVersao puts on the requests.
  FConfigWebServices.VersaoDados = "1.00";
  FConfigWebServices.VersaoAtrib = "1.0";
  FConfigWebServices.AtribVerLote = "versao";
  FConfigMsgDados.UsarNumLoteConsLote = true;
  SetXmlNameSpace(kNameSpaceInfisc);
}

namespace {
// The elements 1.01 signs, named as its messages' roots.
const std::pair<TDocElement TConfigMsgDados::*, const char*> kElementosAssinados101[] = {
    {&TConfigMsgDados::LoteRps, "envioLote"},
    {&TConfigMsgDados::ConsultarLote, "pedidoStatusLote"},
    {&TConfigMsgDados::ConsultarNFSePorFaixa, "pedidoLoteNFSe"},
    {&TConfigMsgDados::ConsultarNFSePorChave, "pedidoNFSe"},
    {&TConfigMsgDados::CancelarNFSe, "pedCancelaNFSe"}};
}  // namespace

void TFiscNFSeProviderInfisc101::Configuracao() {
  // Starts from the 1.00 setup and changes the signing, the data version and the element names;
  // services, namespace and request version stay as they were.
  TFiscNFSeProviderInfisc::Configuracao();
  auto& a = FConfigAssinar;
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSePorFaixa = a.ConsultarNFSePorChave = a.CancelarNFSe = true;
  a.IncluirURI = false;
  // Changes only the version stated in infNFSe. VersaoAtrib is not touched, so 1.01 requests still
  // open with versao="1.0".
  FConfigWebServices.VersaoDados = "1.1";
  for (const auto& [e, nome] : kElementosAssinados101)
    (FConfigMsgDados.*e).InfElemento = (FConfigMsgDados.*e).DocElemento = nome;
}

namespace {
// The layout's no and yes, read in any letter case (no for another text).
const TCodigo<TnfseSimNao> kSimNaoInfisc[] = {{snNao, "N"}, {snSim, "S"}};
}  // namespace

TnfseSimNao TFiscNFSeProviderInfisc::StrToSimNao(bool& ok, std::string_view s) {
  // The table holds capitals only, so the text is raised first: "s" and "S" both give snSim.
  return ValorDe(kSimNaoInfisc, ok, texto::MaiusculasAscii(s));
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderInfisc101::CriarGeradorXml(TNFSe& nfse) {
  // The writer is the only class 1.01 replaces here; the web service and the answer readers come
  // from the 1.00 provider.
  return std::make_unique<TNFSeW_Infisc101>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderInfisc::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceInfisc>(m, "text/xml");
}

std::string TFiscNFSeProviderInfisc::AtributoVersao() const {
  const auto& w = FConfigWebServices;
  // Starts with a blank so it can be put right behind the root's name; the defaults give '
  // versao="1.0"'.
  return " " + w.AtribVerLote + "=\"" + w.VersaoAtrib + "\"";
}

std::string TFiscNFSeProviderInfisc::Pedido(const char* raiz, const std::string& conteudo,
                                            const std::string& versao) const {
  // The version text is pasted directly after the name, so it must bring its own leading blank or
  // be empty. The issuer's CNPJ is always the first element, reduced to letters and digits. For
  // "pedidoNFSe" the result is the root with its version, CNPJ, the content and the closing tag.
  return std::string("<") + raiz + versao + ">" +
         TagMsg("CNPJ", texto::LetrasENumerosMaiusculas(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ)) +
         conteudo + "</" + raiz + ">";
}

std::string TFiscNFSeProviderInfisc::Pedido(const char* raiz, const std::string& conteudo) const {
  return Pedido(raiz, conteudo, AtributoVersao());
}

std::string TFiscNFSeProviderInfisc::EnvolverRps(const std::string& rps) {
  // Rebuilds the root around its content, so attributes of the original "NFS-e" start tag do not
  // travel inside the batch.
  return "<NFS-e>" + LerConteudoElemento(rps, "NFS-e") + "</NFS-e>";
}

namespace {

// The checks and the elements of the batch, key and cancellation requests.
using TLoteRps = TNFSeConsultaLoteRpsResponse;
// The condition describes the fault: it returns true when the field is missing, and the code and
// text beside it are what gets recorded.
const TExigencia<TLoteRps> kLoteExigido[] = {
    {"X111", "Número do Lote não informado.", [](const TLoteRps& r) { return r.NumeroLote.empty(); }}};
const TElementoMsg<TLoteRps> kLoteMsg[] = {{"cLote", [](const TLoteRps& r) { return r.NumeroLote; }}};
const TExigencia<TInfConsultaNFSe> kChaveExigida[] = {
    {"X118", "Chave da NFSe não informada.", [](const TInfConsultaNFSe& i) { return i.ChaveNFSe.empty(); }}};
const TElementoMsg<TInfConsultaNFSe> kChaveMsg[] = {
    {"chvAcessoNFS-e", [](const TInfConsultaNFSe& i) { return i.ChaveNFSe; }}};
// Has no matching table of requirements: whether the numbers are needed depends on the version,
// which PrepararConsultaNFSeporFaixa works out itself.
const TElementoMsg<TInfConsultaNFSe> kNumerosMsg[] = {
    {"notaInicial", [](const TInfConsultaNFSe& i) { return i.NumeroIniNFSe; }},
    {"notaFinal", [](const TInfConsultaNFSe& i) { return i.NumeroFinNFSe; }}};
// A cancellation needs both the access key and the code; the key is checked under the same X118 as
// the query by key.
const TExigencia<TInfCancelamento> kCancelamentoExigido[] = {
    {"X118", "Chave da NFSe não informada.", [](const TInfCancelamento& i) { return i.ChaveNFSe.empty(); }},
    {"X109", "Código de Cancelamento não informado.",
     [](const TInfCancelamento& i) { return i.CodCancelamento.empty(); }}};
// The "motivo" element carries the cancellation code, not a free text, which is why the code is
// the field required above.
const TElementoMsg<TInfCancelamento> kCancelamentoMsg[] = {
    {"chvAcessoNFS-e", [](const TInfCancelamento& i) { return i.ChaveNFSe; }},
    {"motivo", [](const TInfCancelamento& i) { return i.CodCancelamento; }}};

}  // namespace

void TFiscNFSeProviderInfisc::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // The batch carries the version attribute of every request ("1.0"), not
  // the data version the base's parameters hold.
  TNFSeParamsResponse params = p;
  // Done on a copy, since the parameters arrive as a constant reference.
  params.Versao = AtributoVersao();
  // The local time of sending goes between the CNPJ and the notes, so the elements of "envioLote"
  // are CNPJ, dhTrans and then the prepared XML. A repeated call gives a different message because
  // of the time.
  r.ArquivoEnvio = Pedido(
      "envioLote", TagMsg("dhTrans", FormatDateTimePattern(NowLocal(), "yyyy-mm-dd hh:nn:ss")) + params.Xml,
      params.Versao);
}

void TFiscNFSeProviderInfisc::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  // Without a batch number the error is recorded in r and ArquivoEnvio is left as it was, with no
  // request built.
  if (Conferir<TLoteRps>(r, kLoteExigido, r))
    r.ArquivoEnvio = Pedido("pedidoStatusLote", ElementosMsg<TLoteRps>(kLoteMsg, r));
}

void TFiscNFSeProviderInfisc::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  switch (r.InfConsultaNFSe().tpConsulta) {
    case tcPorChave: return PrepararConsultaNFSePorChave(r);
    case tcPorFaixa:
    // A query by period uses the same request as one by range; the filled fields decide what it
    // contains.
    case tcPorPeriodo: return PrepararConsultaNFSeporFaixa(r);
    // Any other kind is refused as the own-layout base refuses it.
    default: return TOwnLayoutProvider::PrepararConsultaNFSe(r);
  }
}

void TFiscNFSeProviderInfisc::PrepararConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe();
  if (!Conferir<TInfConsultaNFSe>(r, kChaveExigida, i)) return;
  // Recorded for the way back: TratarRetornoConsultaNFSe compares this value to choose the reader.
  r.Metodo = tmConsultarNFSePorChave;
  r.ArquivoEnvio = Pedido("pedidoNFSe", ElementosMsg<TInfConsultaNFSe>(kChaveMsg, i));
}

void TFiscNFSeProviderInfisc::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe();
  // 1.01 always sends the numbers and each date set; 1.00 the numbers when
  // both are there, else the dates.
  const bool v101 = FConfigGeral.Versao == ve101;
  // In 1.00 half a range does not count: with an initial number "10" and no final one, numeros is
  // false and the request goes by dates.
  const bool numeros = v101 || (!i.NumeroIniNFSe.empty() && !i.NumeroFinNFSe.empty());
  std::string f = numeros ? ElementosMsg<TInfConsultaNFSe>(kNumerosMsg, i) : std::string();
  for (const auto& [tag, d] : {std::pair{"emissaoInicial", i.DataInicial}, std::pair{"emissaoFinal", i.DataFinal}})
    if (v101 ? !DataNaoInformada(d) : !numeros) f += ElementoMsg(tag, texto::FormatarDataHora(d, "yyyy-mm-dd"));
  if (!i.SerieNFSe.empty()) f += ElementoMsg("serieNotaFiscal", i.SerieNFSe);
  r.Metodo = tmConsultarNFSePorFaixa;
  r.ArquivoEnvio = Pedido("pedidoLoteNFSe", f);
}

void TFiscNFSeProviderInfisc::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento();
  // Both requirements must pass before the request is built; otherwise the errors are in r and
  // ArquivoEnvio is not written.
  if (Conferir<TInfCancelamento>(r, kCancelamentoExigido, i))
    r.ArquivoEnvio = Pedido("pedCancelaNFSe", ElementosMsg<TInfCancelamento>(kCancelamentoMsg, i));
}

void TFiscNFSeProviderInfisc::LerMensagensRetorno(const TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                  const std::string& AListTag, const std::string& AMessageTag) {
  const TFiscXmlNode* l = Filho(RootNode, AListTag);
  // Without the list element the messages are looked for directly under the node given, so both
  // layouts of an answer are covered.
  if (!l) l = RootNode;
  for (const TFiscXmlNode* m : FilhosNomeados(l, AMessageTag)) {
    std::string t = Texto(m, AMessageTag);
    // Accepts the text in a nested element of the same name or directly in the message element; a
    // message empty in both is dropped.
    if (t.empty()) t = texto::TrimFisc(m->Content());
    if (t.empty()) continue;
    // The state decides the weight of the text: under "100" a reason is only an alert, under any
    // other value an error. FpSituacao is a member filled by TratarRetornoConsultaLoteRps before
    // it calls this method, so that order must be kept.
    if (FpSituacao == "100") Response.AdicionarAlerta("", t);
    else Response.AdicionarErro("", t);
  }
}

namespace {

// The answers' fields: the batch's (of the send and the batch query) and
// the cancellation's.
using TResposta = TNFSeWebserviceResponse;
const TLeituraDe<TResposta> kLoteLido[] = {
    {"cLote", &TResposta::NumeroLote}, {"dhRecbto", &TResposta::Data}, {"sit", &TResposta::Situacao}};
// Differs from the batch's table in that the same element dhRecbto goes to the cancellation date
// instead of the receipt date.
const TLeituraDe<TResposta> kCancelamentoLido[] = {
    {"dhRecbto", &TResposta::DataCanc}, {"nProt", &TResposta::Protocolo}, {"sit", &TResposta::Situacao}};

// The NFS-e entries of an answer ("NFS-e", else "NFSe"); X203 without any.
std::vector<const TFiscXmlNode*> EntradasInfisc(const TFiscXmlNode* raiz, TResposta& r) {
  // The two spellings are not mixed: entries named "NFSe" are looked for only when there is no
  // "NFS-e" at all. On X203 the list is empty, so the callers' loops simply do not run.
  auto v = FilhosNomeados(raiz, "NFS-e");
  if (v.empty()) v = FilhosNomeados(raiz, "NFSe");
  if (v.empty()) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  return v;
}

}  // namespace

void TFiscNFSeProviderInfisc::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    // The batch fields are read before the messages, so the number and the state are available
    // even when the answer lists reasons for refusal.
    LerLeituras(raiz, kLoteLido, r);
    LerMensagensRetorno(raiz, r, "motivos", "mot");
  });
}

void TFiscNFSeProviderInfisc::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerLeituras(raiz, kLoteLido, r);
    for (const TFiscXmlNode* e : EntradasInfisc(raiz, r)) {
      r.idNota = Texto(e, "chvAcessoNFSe");
      // Assigned before the messages of the same entry are read, because LerMensagensRetorno
      // weighs them by this state. With several notes, r keeps the key and state of the last one,
      // while Resumos has one record for each.
      r.Situacao = FpSituacao = Texto(e, "sit");
      auto& s = r.Resumos().New();
      s.ChaveDFe = r.idNota;
      s.Situacao = r.Situacao;
      LerMensagensRetorno(e, r, "motivos", "mot");
    }
  });
}

void TFiscNFSeProviderInfisc::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // Relies on the method stored while the request was prepared; any value other than the query by
  // key goes to the range reader.
  if (r.Metodo == tmConsultarNFSePorChave) return TratarRetornoConsultaNFSePorChave(r);
  TratarRetornoConsultaNFSeporFaixa(r);
}

void TFiscNFSeProviderInfisc::TratarRetornoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) { LerNotasRetornadas(r); }

void TFiscNFSeProviderInfisc::TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& r) { LerNotasRetornadas(r); }

void TFiscNFSeProviderInfisc::LerNotasRetornadas(TNFSeConsultaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    // Messages are read first, so an answer that holds only reasons reports them ahead of the X203
    // that follows for the missing notes.
    LerMensagensRetorno(raiz, r, "motivos", "mot");
    for (const TFiscXmlNode* e : EntradasInfisc(raiz, r)) {
      const TFiscXmlNode* id = Filho(Filho(e, "infNFSe"), "Id");
      // An entry without infNFSe and its Id ends the loop: notes before it have been saved, and
      // those after it are not read.
      if (!id) break;
      // The number looks up a note already in the component, and the result of that search goes to
      // CarregarXmlNfse together with the entry's complete XML, its own tag included.
      SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByNFSe(Texto(id, "nNFS-e")), e->OuterXml()));
    }
  });
}

void TFiscNFSeProviderInfisc::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, "motivos", "mot");
    LerLeituras(raiz, kCancelamentoLido, r);
    // Runs after the fields are read, as it depends on Situacao; a state other than "100" leaves
    // the description untouched.
    if (r.Situacao == "100") r.DescSituacao = "NFS-e Cancelada";
  });
}

}  // namespace quinvo::nfse

// ---- ABRASF 2.01 and 2.03 ------------------------------------------------------

namespace quinvo::nfse::provedores {

namespace {

// 2.01: the taker's country always written, the RPS without its namespace
// declaration, its identifier "rps" + the number as held + the series.
class TNFSeW_Infisc201 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  // GeradorInfisc calls this once, right after construction. It replaces the base's configuration
  // without calling it, so other settings keep the values they got when the object was built.
  void Configuracao() override {
    NrOcorrCodigoPaisTomador = 1;
    GerarNSRps = false;
    DefinirIDRps();
  }
  void DefinirIDRps() {
    // The prefix and the two switches work together: number "0012" with series "A" is meant to
    // keep its zeros and end in the series.
    PrefixoIdDeclaracao = "rps";
    IdDeclaracaoNumeroIntegral = true;
    IdDeclaracaoComSerie = true;
  }
};

// 2.03: rates with two decimals, the taker's country always written, the
// RPS namespace declaration written; the base's identifier "Rps_".
class TNFSeW_Infisc203 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void Configuracao() override {
    // Rates take the two-decimal format here, whereas 2.01 leaves the base's format alone. The
    // identifier is not touched, so DefinirIDRps has no counterpart in this class.
    FormatoAliq = tcDe2;
    NrOcorrCodigoPaisTomador = 1;
    GerarNSRps = true;
  }
};

// The ABRASF 2 reader as it is.
class TNFSeR_Infisc201 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
// Adds nothing to the base; a type of its own gives each hook set its own template argument.
class TNFSeR_Infisc203 : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

template <class W>
std::unique_ptr<TNFSeWClass> GeradorInfisc(TNFSe& nfse, IFiscNFSeXProvider& p) {
  auto w = std::make_unique<W>(nfse, p);
  // The settings are applied here, on the finished object: during a base class constructor a
  // virtual call would not reach the override of W.
  w->Configuracao();
  return w;
}
template <class R>
std::unique_ptr<TNFSeRClass> LeitorInfisc(TNFSe& nfse, IFiscNFSeXProvider& p) {
  // Needs no configuration step, since these readers change nothing in the ABRASF 2 reader. The
  // pointer is returned as the base type.
  return std::make_unique<R>(nfse, p);
}

}  // namespace

// Names only the writer and the reader; the remaining hooks keep their defaults.
const TGanchos kGanchosInfisc201{.gerador = &GeradorInfisc<TNFSeW_Infisc201>,
                                 .leitor = &LeitorInfisc<TNFSeR_Infisc201>};
// Must pair the 2.03 writer with its own reader: the two versions differ in the identifier, the
// rate format and the RPS namespace, all set by the writer chosen here.
const TGanchos kGanchosInfisc203{.gerador = &GeradorInfisc<TNFSeW_Infisc203>,
                                 .leitor = &LeitorInfisc<TNFSeR_Infisc203>};

}  // namespace quinvo::nfse::provedores
