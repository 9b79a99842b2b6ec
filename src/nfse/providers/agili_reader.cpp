/*
 * Fills the note (NFSe) from either form in which this vendor's text arrives, XML or INI. For XML,
 * LerXml picks a row table by the root element and each row's small function writes one element's
 * text into the note through a TLeituraAgili passed as an untyped pointer. Rows run in table order
 * and rows with an empty name compute from what earlier ones stored, so moving a row can change
 * the result. For INI, LerIni walks lists of sections and keys, then the numbered item sections.
 * Both ways turn the vendor's codes into values through the provider, and finish an issued note's
 * amounts with Derivar.
 */
#include "nfse/providers/agili.h"

#include "dfe/component/fisc_dfe.h"
#include "dfe/config/mem_ini.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/providers/source_names.h"
#include "platform/base/text.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds

}  // namespace

// ---- reader ---------------------------------------------------------------------

namespace {

// An address of the note and whether it is the provider's (which keeps its
// country's name).
struct TEnderecoLido {
  // Written in place: this is the note's own address, so the context must not outlive the note.
  TEndereco& e;
  // Needed for ObterNomeMunicipio, the lookup NomeMunicipio makes.
  const TNFSeRClass& r;
  bool prestador;
};
// What the reader's rows fill: the reading's context (the note, through
// the provider's codes), the reader's last CNAE and list item, the note's
// addresses and the service item being read.
struct TLeituraAgili : TLeituraCtx {
  // Bound to the reader's FpCodCNAE and FpCodLCServ. Each item's rows overwrite them, so after the
  // list they hold the last item's codes, which the declaration then copies to the service.
  std::string &cnae, &lcserv;
  // These initialisers use nf and r of the base, which is constructed before the members. Rows
  // reach the two addresses through MAPA.
  TEnderecoLido prestador{nf.Prestador.Endereco, r, true}, tomador{nf.Tomador.Endereco, r, false};
  // Null until ItemLido sets it. The item and partner rows dereference it directly, so they belong
  // only under the ListaServico list.
  TItemServicoCollectionItem* item = nullptr;
};
// The cast is unchecked: g has to be the TLeituraAgili given to LerGrupos, not an address or
// contact that a group has switched to.
TLeituraAgili& Lei(void* g) { return *static_cast<TLeituraAgili*>(g); }
// A row's function with c as the context, n as the note and t as the element's text. It captures
// nothing, so it can serve as a plain function in a constant table. x may be several statements,
// but a comma outside parentheses would split the macro's argument.
#define LE(x) [](void* g, std::string_view t, TFiscTipoCampo) { auto& c = Lei(g); auto& n = c.nf; (void)t, (void)n; x; }
// As LE, but g is a TEnderecoLido: usable only below a group mapped with MAPA(prestador) or
// MAPA(tomador).
#define LEN(x) [](void* g, std::string_view t, TFiscTipoCampo) { auto& c = *static_cast<TEnderecoLido*>(g); x; }
// As LE, but g is the TContato itself, so these rows see neither the note nor the provider.
#define LCT(expr) [](void* g, std::string_view t, TFiscTipoCampo) { static_cast<TContato*>(g)->expr = t; }
// Switches the context of a group: its rows receive the address of this member instead of the
// whole TLeituraAgili. That is how one address table serves two parties.
#define MAPA(expr) [](const void* g) -> const void* { return &static_cast<const TLeituraAgili*>(g)->expr; }

// The first text wins. Rows that try several elements for one field use it for the later ones, so
// a value already read is not replaced.
void SeVazio(std::string& d, std::string_view t) {
  if (d.empty()) d = t;
}
// A whole number of the text, signed; 0 when it is none.
long long Inteiro(std::string_view t) {
  long long v = 0;
  return texto::LerInteiro(t, v) ? v : 0;
}
// A code shorter than seven: its first two characters, then the value of
// its third to seventh as five digits. An absent code stays absent (it
// would read as the made-up code "00000").
std::string CodigoMunicipio(std::string cod) {
  // A full code passes through untouched, as does an empty one.
  if (cod.size() >= 7 || cod.empty()) return cod;
  // "43123" keeps "43" and pads 123 to "00123", giving "4300123". With two characters there is no
  // rest, so "43" gives "4300000"; a rest that is no number also counts as 0.
  const long long resto = cod.size() > 2 ? Inteiro(cod.substr(2)) : 0;
  return cod.substr(0, 2) + texto::PreencherEsquerda(std::to_string(resto), 5);
}
// The municipality's name (and its state, when none was read) by its code.
void NomeMunicipio(TEnderecoLido& c) {
  // Receives the state that belongs to the code. It is used only when the address has none, so the
  // XML's own Uf takes precedence.
  std::string uf;
  c.e.xMunicipio = c.r.ObterNomeMunicipio(Inteiro(c.e.CodigoMunicipio), uf);
  if (c.e.UF.empty()) c.e.UF = uf;
}
// A date or a date and time as the field reader converts it: the zero
// date for an empty text; a text it does not read raises.
dfe::TDateTime Data(std::string_view t, TFiscTipoCampo tipo) { return ConverterConteudo(t, tipo).AsDateTime(); }
// The values the layout leaves out: the federal retentions, the retained
// ISS and the note's total.
void Derivar(TValores& v) {
  // The sums of the retentions and of the total come from the amounts already in v, so every
  // amount has to be read before this is called.
  SomarRetencoesETotal(v);
  // With ISS of 50.00, stRetencao gives a retained ISS of 50.00 and stNormal gives 0. Any other
  // status leaves ValorIssRetido as it was.
  if (v.IssRetido == stRetencao) v.ValorIssRetido = v.ValorIss;
  else if (v.IssRetido == stNormal) v.ValorIssRetido = 0;
}
// Cancelled and normal notes by their situation code.
void Situacao(TNFSe& n, std::string_view t) {
  // The number is kept whatever it is, but only -8 and -2 touch SituacaoNfse. Text that is no
  // number is stored as 0 and leaves the status alone.
  n.Situacao = static_cast<int>(Inteiro(t));
  if (n.Situacao == -8) n.SituacaoNfse = snNormal;
  if (n.Situacao == -2) n.SituacaoNfse = snCancelado;
}

// The unnamed row comes last because NomeMunicipio needs the code already completed and has to
// know whether a state was read.
const TCampo kMunicipioLido[] = {
    Lida("CodigoMunicipioIBGE", LEN(c.e.CodigoMunicipio = CodigoMunicipio(std::string(t)))),
    Lida("Uf", LEN(c.e.UF = t)),
    Lida("", LEN(NomeMunicipio(c))),
};
// The country's code is kept for both parties, its name only for the provider; the taker's is
// dropped.
const TCampo kPaisLido[] = {
    Lida("CodigoPaisBacen", LEN(c.e.CodigoPais = InteiroDeTexto(t))),
    Lida("Descricao", LEN(if (c.prestador) c.e.xPais = t)),
};
// Shared by provider and taker. The nested groups name no mapping of their own, so their rows
// still get the same TEnderecoLido.
const TCampo kEnderecoLido[] = {
    Lida("TipoLogradouro", LEN(c.e.TipoLogradouro = t)),
    Lida("Logradouro", LEN(c.e.Endereco = t)),
    Lida("Numero", LEN(c.e.Numero = t)),
    Lida("Complemento", LEN(c.e.Complemento = t)),
    Lida("Bairro", LEN(c.e.Bairro = t)),
    GrupoLinhas<kMunicipioLido>("Municipio"),
    GrupoLinhas<kPaisLido>("Pais"),
    Lida("Cep", LEN(c.e.CEP = t)),
};
// Works on whichever party's contact the enclosing group maps to.
const TCampo kContatoLido[] = {Lida("Telefone", LCT(Telefone)), Lida("Email", LCT(Email))};
// Codigo has to come first: the reason is stored only once n.Situacao is -2, so a reason sent with
// another situation is ignored.
const TCampo kSituacaoLida[] = {
    Lida("Codigo", LE(Situacao(n, t))),
    Lida("MotivoCancelamento", LE(if (n.Situacao == -2) n.MotivoCancelamento = t)),
};
// The code is stored as it came, without the completion to seven digits that CodigoMunicipio gives
// an address.
const TCampo kMunicipioOrgao[] = {
    Lida("CodigoMunicipioIBGE", LE(n.OrgaoGerador.CodigoMunicipio = t)),
    Lida("Uf", LE(n.OrgaoGerador.Uf = t)),
};
const TCampo kOrgaoGerador[] = {GrupoLinhas<kMunicipioOrgao>("Municipio")};
// Two rows use the note directly, while the groups switch context: kEnderecoLido needs a
// TEnderecoLido and kContatoLido a TContato. A wrong mapping would still compile, because the
// pointers are untyped.
const TCampo kDadosPrestador[] = {
    Lida("RazaoSocial", LE(n.Prestador.RazaoSocial = t)),
    Lida("NomeFantasia", LE(n.Prestador.NomeFantasia = t)),
    GrupoLinhas<kEnderecoLido, MAPA(prestador)>("Endereco"),
    GrupoLinhas<kContatoLido, MAPA(nf.Prestador.Contato)>("Contato"),
};

// The CpfCnpj group read CNPJ first (the provider's) or CPF first (the
// taker's).
#define CNPJ_CPF(doc) Lida("CpfCnpj/Cnpj", LE(doc = t)), Lida("CpfCnpj/Cpf", LE(SeVazio(doc, t)))
// The second row fills the document only if the first left it empty. Should both elements hold
// text, the CPF wins here and the CNPJ in CNPJ_CPF.
#define CPF_CNPJ(doc) Lida("CpfCnpj/Cpf", LE(doc = t)), Lida("CpfCnpj/Cnpj", LE(SeVazio(doc, t)))
const TCampo kIdentificacaoPrestadorLida[] = {
    CNPJ_CPF(n.Prestador.IdentificacaoPrestador.CpfCnpj),
    Lida("InscricaoMunicipal", LE(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = t)),
};
// The unnamed row builds the identifier from the number's digits and the series, so it follows
// both: number 15 with series A gives "15A". GerarXml in the writer forms it the same way.
const TCampo kIdentificacaoRpsLida[] = {
    Lida("Numero", LE(n.IdentificacaoRps.Numero = t)),
    Lida("Serie", LE(n.IdentificacaoRps.Serie = t)),
    Lida("Tipo", LE(n.IdentificacaoRps.Tipo = c.p.StrToTipoRPS(c.ok, t))),
    Lida("", LE(n.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie)),
};
// The RPS date, a day without time, goes to DataEmissaoRps. DataEmissao is the note's own and
// comes with its time from kNfseLida.
const TCampo kRpsLido[] = {
    Lida("DataEmissao", LE(n.DataEmissaoRps = Data(t, tcDat))),
    GrupoLinhas<kIdentificacaoRpsLida>("IdentificacaoRps"),
};
const TCampo kIdentificacaoTomadorLida[] = {
    Lida("InscricaoMunicipal", LE(n.Tomador.IdentificacaoTomador.InscricaoMunicipal = t)),
    CPF_CNPJ(n.Tomador.IdentificacaoTomador.CpfCnpj),
};
// The state registration stands beside the identification group in the XML, yet is stored inside
// IdentificacaoTomador with the other registrations.
const TCampo kTomadorLido[] = {
    Lida("RazaoSocial", LE(n.Tomador.RazaoSocial = t)),
    Lida("InscricaoEstadual", LE(n.Tomador.IdentificacaoTomador.InscricaoEstadual = t)),
    GrupoLinhas<kIdentificacaoTomadorLida>("IdentificacaoTomador"),
    GrupoLinhas<kEnderecoLido, MAPA(tomador)>("Endereco"),
    GrupoLinhas<kContatoLido, MAPA(nf.Tomador.Contato)>("Contato"),
};
// Converted by the provider, since it overrides this code table with the vendor's own values. The
// same holds for the next two groups.
const TCampo kRegimeLido[] = {
    Lida("Codigo", LE(n.RegimeEspecialTributacao = c.p.StrToRegimeEspecialTributacao(c.ok, t)))};
const TCampo kResponsavelLido[] = {
    Lida("Codigo", LE(n.Servico.ResponsavelRetencao = c.p.StrToResponsavelRetencao(c.ok, t)))};
const TCampo kExigibilidadeLida[] = {
    Lida("Codigo", LE(n.Servico.ExigibilidadeISS = c.p.StrToExigibilidadeISS(c.ok, t)))};
// One element feeds two fields, the municipality as text and the place of incidence as a number.
// No element gives the country here, so it is set to a fixed code.
const TCampo kMunicipioIncidenciaLido[] = {
    Lida("CodigoMunicipioIBGE", LE(n.Servico.CodigoMunicipio = t)),
    Lida("CodigoMunicipioIBGE", LE(n.Servico.MunicipioIncidencia = InteiroDeTexto(t))),
    Lida("", LE(n.Servico.CodigoPais = 1058)),
};
// Stores a decimal in the current item; campo may be a nested path, as for the partner's
// percentage.
#define IT(campo) LE(c.item->campo = DecimalDeTexto(t))
// d is the partner's single document, shared by the rows that try each element in turn and by the
// one that restores zeros. A text of 12 characters gets two zeros in front; 11 or fewer is left
// alone, since that is a CPF's length.
#define PAR(expr) LE(auto& d = c.item->DadosProfissionalParceiro.IdentificacaoParceiro.CpfCnpj; expr)
// The partner's document: a direct Cnpj, else its CpfCnpj group; a CNPJ
// short of its leading zeros gets them back.
const TCampo kIdentificacaoParceiroLida[] = {
    Lida("Cnpj", PAR(d = t)),
    Lida("CpfCnpj/Cpf", PAR(SeVazio(d, t))),
    Lida("CpfCnpj/Cnpj", PAR(SeVazio(d, t))),
    Lida("", PAR(if (d.size() > 11 && d.size() < 14) d.insert(0, 14 - d.size(), '0'))),
    Lida("InscricaoMunicipal", LE(c.item->DadosProfissionalParceiro.IdentificacaoParceiro.InscricaoMunicipal = t)),
};
// The partner belongs to the item being read, so each item can have a different one.
const TCampo kParceiroLido[] = {
    GrupoLinhas<kIdentificacaoParceiroLida>("IdentificacaoProfissionalParceiro"),
    Lida("RazaoSocial", LE(c.item->DadosProfissionalParceiro.RazaoSocial = t)),
    Lida("PercentualProfissionalParceiro", IT(DadosProfissionalParceiro.PercentualProfissionalParceiro)),
};
// One service item (ctx.item); its CNAE and list item go to the service.
const TCampo kDadosServicoLido[] = {
    Lida("Discriminacao", LE(c.item->Descricao = ComCRLF(std::string(t), c.quebra))),
    Lida("CodigoCnae", LE(c.cnae = t)),
    Lida("ItemLei116", LE(c.lcserv = t.empty() ? std::string() : TNFSeR_Agili::NormatizarItemLei116(std::string(t)))),
    Lida("Quantidade", IT(Quantidade)),
    Lida("ValorServico", IT(ValorUnitario)),
    Lida("", LE(c.item->ValorTotal = c.item->ValorUnitario * c.item->Quantidade)),
    Lida("ValorDesconto", IT(DescontoIncondicionado)),
    GrupoLinhas<kParceiroLido>("DadosProfissionalParceiro"),
};
#undef PAR
#undef IT
// A new service item for each DadosServico read.
void* ItemLido(void* g) {
  // Has to run before the rows of the element, which write through c.item. They still need the
  // whole context, so g is returned unchanged. The item's total is computed inside its rows after
  // both factors: 3 units at 10.00 give 30.00.
  Lei(g).item = &Lei(g).nf.Servico.ItemServico.New();
  return g;
}
// Pairs the XML name with the note's field, as the two often differ: ValorIrrf goes to ValorIr and
// ValorISSQNCalculado to ValorIss. In the table below, the activity code is the first non-empty of
// three elements, and ISS counts as retained only when the answer is a recognised yes. Derivar
// stays last because it uses these amounts.
#define V(tag, campo) Lida(tag, LE(n.Servico.Valores.campo = DecimalDeTexto(t)))
// The declaration, its service items and derived values aside.
const TCampo kDeclaracaoLida[] = {
    GrupoLinhas<kIdentificacaoPrestadorLida>("IdentificacaoPrestador"),
    GrupoLinhas<kRpsLido>("Rps"),
    GrupoLinhas<kTomadorLido>("DadosTomador"),
    GrupoLinhas<kRegimeLido>("RegimeEspecialTributacao"),
    Lida("OptanteSimplesNacional", LE(n.OptanteSimplesNacional = c.p.StrToSimNao(c.ok, t))),
    Lida("NfseSubstituida", LE(n.NfseSubstituida = t)),
    Lida("OptanteMEISimei", LE(n.OptanteMEISimei = c.p.StrToSimNao(c.ok, t))),
    GrupoLinhas<kResponsavelLido>("ResponsavelISSQN"),
    GrupoLinhas<kExigibilidadeLida>("ExigibilidadeISSQN"),
    Lida("CodigoAtividadeEconomica", LE(n.Servico.CodigoTributacaoMunicipio = t)),
    Lida("CodigoCnaeAtividadeEconomica", LE(SeVazio(n.Servico.CodigoTributacaoMunicipio, t))),
    Lida("ItemLei116AtividadeEconomica", LE(SeVazio(n.Servico.CodigoTributacaoMunicipio, t))),
    Lida("BeneficioProcesso", LE(n.Servico.NumeroProcesso = t)),
    V("ValorServicos", ValorServicos),
    V("ValorDescontos", DescontoIncondicionado),
    V("ValorPis", ValorPis),
    V("ValorCofins", ValorCofins),
    V("ValorInss", ValorInss),
    V("ValorIrrf", ValorIr),
    V("ValorCsll", ValorCsll),
    V("ValorOutrasRetencoes", valorOutrasRetencoes),
    V("ValorBaseCalculoISSQN", BaseCalculo),
    V("AliquotaISSQN", Aliquota),
    V("ValorISSQNCalculado", ValorIss),
    Lida("ISSQNRetido",
         LE(n.Servico.Valores.IssRetido = c.p.StrToSimNao(c.ok, t) == snSim && c.ok ? stRetencao : stNormal)),
    V("ValorLiquido", ValorLiquidoNfse),
    Lida("Observacao", LE(n.OutrasInformacoes = ComCRLF(std::string(t), c.quebra))),
    GrupoLinhas<kMunicipioIncidenciaLido>("MunicipioIncidencia"),
    ListaLinhas<kDadosServicoLido, &linhas_detalhe::SemEntrada, &ItemLido>("ListaServico", "DadosServico", 0),
    // The service's codes are the last item's; then the values the layout leaves out.
    Lida("", LE(n.Servico.CodigoCnae = c.cnae)),
    Lida("", LE(n.Servico.ItemListaServico = c.lcserv)),
    Lida("", LE(n.Servico.xItemListaServico = c.r.ObterDescricaoServico(n.Servico.ItemListaServico))),
    Lida("", LE(Derivar(n.Servico.Valores))),
};
#undef V
// The vendor's note: the elements only it carries, its declaration, its link.
const TCampo kNfseLida[] = {
    Lida("", LE(c.cnae.clear())),
    Lida("", LE(c.lcserv.clear())),
    Lida("Numero", LE(n.Numero = t)),
    Lida("CodigoAutenticidade", LE(n.CodigoVerificacao = t)),
    Lida("DataEmissao", LE(n.DataEmissao = Data(t, tcDatHor))),
    GrupoLinhas<kSituacaoLida>("SituacaoNfse"),
    GrupoLinhas<kOrgaoGerador>("IdentificacaoOrgaoGerador"),
    GrupoLinhas<kDadosPrestador>("DadosPrestador"),
    GrupoLinhas<kDeclaracaoLida>("DeclaracaoPrestacaoServico"),
    Lida("", LE(c.r.LerCampoLink())),
};
#undef CPF_CNPJ
#undef CNPJ_CPF
#undef MAPA
#undef LCT
#undef LEN
#undef LE

}  // namespace

// Callers keep empty text away: the row that uses this stores an empty code without calling it.
std::string TNFSeR_Agili::NormatizarItemLei116(const std::string& codigo) {
  // Dropping the punctuation and reading a number makes "14.01", "1401" and "01401" the same item.
  int v = InteiroDeTexto(texto::SomenteNumeros(codigo));
  // Below 100 there is only a group and no subitem, so the first subitem is assumed: 7 becomes 701
  // and ends as "07.01".
  if (v < 100) v = v * 100 + 1;
  // Four digits are needed for the cut in two: 107 becomes "0107", then "01.07". Digits past the
  // fourth are dropped, so 14011 also gives "14.01".
  const std::string s = texto::PreencherEsquerda(std::to_string(v), 4);
  return s.substr(0, 2) + "." + s.substr(2, 2);
}

// Reads the loaded XML into NFSe and returns true even when no declaration is found, in which case
// no row has run.
bool TNFSeR_Agili::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // Told by the root: an RPS may name "Nfse" (NfseSubstituida) and stays an RPS.
  NFSe.tpXML = tpXML = raiz->LocalName() == "Nfse" ? txmlNFSe : txmlRPS;
  // The inner braces fill the base context, and the two reader fields bind to cnae and lcserv in
  // that order. The addresses and the item pointer take their defaults.
  TLeituraAgili c{{*this, NFSe, FpAOwner, FpQuebradeLinha}, FpCodCNAE, FpCodLCServ};
  // Used only for an RPS; a note is read from its root, and kNfseLida goes down into the
  // declaration itself.
  const TFiscXmlNode* d = Filho(raiz, "DeclaracaoPrestacaoServico");
  // The note's table first clears the two remembered codes, so a note without service items does
  // not take over those of an earlier reading.
  if (tpXML == txmlNFSe) LerGrupos(raiz, kNfseLida, &c);
  else if (d || (d = Filho(raiz, "InfDeclaracaoPrestacaoServico"))) LerGrupos(d, kDeclaracaoLida, &c);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

// ---- the note as INI text ---------------------------------------------------------

namespace {

namespace k = ini;
// An accessor passed as a template argument. It returns a reference, so the key's handler can
// assign to the field it names.
#define N(expr) [](TNFSe& n) -> auto& { return expr; }
using P = IFiscNFSeXProvider;

// Kept apart from the next table because an RPS reads this key too, while the keys of
// kIdentificacaoNFSe exist only for an issued note.
const k::TChave kIdentificacaoNFSeRps[] = {k::Chave<&TNFSe::NfseSubstituida>("NfseSubstituida")};
// The status goes through a fixed pair of functions, not through the provider, so no vendor's
// table affects it.
const k::TChave kIdentificacaoNFSe[] = {
    k::Chave<&TNFSe::Numero>("Numero"),
    k::Chave<&TNFSe::CodigoVerificacao>("CodigoVerificacao"),
    k::ChaveCodigo<&TNFSe::SituacaoNfse, StatusNFSeToStr, StrToStatusNFSe>("StatusNFSe"),
    k::Chave<&TNFSe::MotivoCancelamento>("MotivoCancelamento"),
};
const k::TChave kIniOrgaoGerador[] = {
    k::Chave<N(n.OrgaoGerador.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.OrgaoGerador.Uf)>("UF"),
};
// Key and field are given separately: the section is flat while the fields are nested, as with
// "Logradouro" for Endereco.Endereco.
#define PR(chave, campo) k::Chave<N(n.Prestador.campo)>(chave)
const k::TChave kIniDadosPrestador[] = {
    PR("RazaoSocial", RazaoSocial), PR("NomeFantasia", NomeFantasia),
    PR("TipoLogradouro", Endereco.TipoLogradouro), PR("Logradouro", Endereco.Endereco),
    PR("Numero", Endereco.Numero), PR("Complemento", Endereco.Complemento), PR("Bairro", Endereco.Bairro),
    PR("CodigoMunicipio", Endereco.CodigoMunicipio), PR("xMunicipio", Endereco.xMunicipio), PR("UF", Endereco.UF),
    k::Chave<N(n.Prestador.Endereco.CodigoPais)>("CodigoPais", "0"), PR("xPais", Endereco.xPais),
    PR("CEP", Endereco.CEP), PR("Telefone", Contato.Telefone), PR("Email", Contato.Email),
};
// The conversions are pointers to virtual methods of the provider's interface, so a call reaches
// this vendor's overrides. Regime, Simples and MEI lie directly in the note although the section
// is the provider's.
const k::TChave kPrestador[] = {
    k::ChaveProv<&TNFSe::RegimeEspecialTributacao, &P::RegimeEspecialTributacaoToStr,
                 &P::StrToRegimeEspecialTributacao>("Regime", "0"),
    k::ChaveProv<&TNFSe::OptanteSimplesNacional, &P::SimNaoToStr, &P::StrToSimNao>("OptanteSN", "1"),
    k::ChaveProv<&TNFSe::OptanteMEISimei, &P::SimNaoToStr, &P::StrToSimNao>("OptanteMEISimei"),
    PR("CNPJ", IdentificacaoPrestador.CpfCnpj), PR("InscricaoMunicipal", IdentificacaoPrestador.InscricaoMunicipal),
};
#undef PR
// DataEmissao is absent because LerIni reads it on its own, and only when it is not blank.
const k::TChave kIniRps[] = {
    k::ChaveQuebra<&TNFSe::OutrasInformacoes>("OutrasInformacoes"),
    k::Chave<N(n.IdentificacaoRps.Numero)>("Numero", "0"),
    k::Chave<N(n.IdentificacaoRps.Serie)>("Serie", "0"),
    k::ChaveProv<N(n.IdentificacaoRps.Tipo), &P::TipoRPSToStr, &P::StrToTipoRPS>("Tipo", "1"),
};
#define TO(chave, campo) k::Chave<N(n.Tomador.campo)>(chave)
const k::TChave kIniTomador[] = {
    TO("CNPJCPF", IdentificacaoTomador.CpfCnpj), TO("InscricaoMunicipal", IdentificacaoTomador.InscricaoMunicipal),
    TO("InscricaoEstadual", IdentificacaoTomador.InscricaoEstadual), TO("RazaoSocial", RazaoSocial),
    TO("TipoLogradouro", Endereco.TipoLogradouro), TO("Logradouro", Endereco.Endereco), TO("Numero", Endereco.Numero),
    TO("Complemento", Endereco.Complemento), TO("Bairro", Endereco.Bairro),
    TO("CodigoMunicipio", Endereco.CodigoMunicipio), TO("xMunicipio", Endereco.xMunicipio), TO("UF", Endereco.UF),
    k::Chave<N(n.Tomador.Endereco.CodigoPais)>("CodigoPais", "0"), TO("CEP", Endereco.CEP),
    TO("xPais", Endereco.xPais), TO("Telefone", Contato.Telefone), TO("Email", Contato.Email),
};
#undef TO
// Listed only among the RPS sections, as is kConstrucaoCivil: an INI text marked as an issued note
// does not have them read.
const k::TChave kIniIntermediario[] = {
    k::Chave<N(n.Intermediario.Identificacao.CpfCnpj)>("CNPJCPF"),
    k::Chave<N(n.Intermediario.Identificacao.InscricaoMunicipal)>("InscricaoMunicipal"),
    k::Chave<N(n.Intermediario.RazaoSocial)>("RazaoSocial"),
};
const k::TChave kConstrucaoCivil[] = {
    k::Chave<N(n.ConstrucaoCivil.CodigoObra)>("CodigoObra"),
    k::Chave<N(n.ConstrucaoCivil.Art)>("Art"),
};
const k::TChave kServico[] = {
    k::Chave<N(n.Servico.ItemListaServico)>("ItemListaServico"),
    k::Chave<N(n.Servico.CodigoCnae)>("CodigoCnae"),
    k::Chave<N(n.Servico.CodigoTributacaoMunicipio)>("CodigoTributacaoMunicipio"),
    k::ChaveProv<N(n.Servico.ExigibilidadeISS), &P::ExigibilidadeISSToStr, &P::StrToExigibilidadeISS>(
        "ExigibilidadeISS", "1"),
    k::Chave<N(n.Servico.MunicipioIncidencia)>("MunicipioIncidencia", "0"),
    k::Chave<N(n.Servico.NumeroProcesso)>("NumeroProcesso"),
    k::ChaveProv<N(n.Servico.ResponsavelRetencao), &P::ResponsavelRetencaoToStr, &P::StrToResponsavelRetencao>(
        "ResponsavelRetencao"),
    k::Chave<N(n.Servico.CodigoNBS)>("CodigoNBS"),
};
// A second table over the section "Servico", read only for an issued note and after the common
// keys.
const k::TChave kServicoNFSe[] = {
    k::Chave<N(n.Servico.CodigoMunicipio)>("CodigoMunicipio"),
    k::Chave<N(n.Servico.CodigoPais)>("CodigoPais", "0"),
};
// The key is the field's name turned into text, so renaming a field in TValores would silently
// change the INI format. That is also why one key starts with a small letter.
#define V(campo) k::Chave<N(n.Servico.Valores.campo)>(#campo)
const k::TChave kIniValores[] = {
    V(ValorServicos), V(ValorPis), V(ValorCofins), V(ValorInss), V(ValorIr), V(ValorCsll),
    k::ChaveProv<N(n.Servico.Valores.IssRetido), &P::SituacaoTributariaToStr, &P::StrToSituacaoTributaria>(
        "ISSRetido", "0"),
    V(valorOutrasRetencoes), V(DescontoIncondicionado), V(BaseCalculo), V(Aliquota), V(ValorIss),
    V(ValorLiquidoNfse),
};
#undef V
// Here too the field's name is the key; a field whose key differs, such as CodServ, is spelled out
// instead.
#define IT(campo) k::Chave<&TItemServicoCollectionItem::campo>(#campo)
const k::TChave kItem[] = {
    k::ChaveQuebra<&TItemServicoCollectionItem::Descricao>("Descricao"),
    IT(ItemListaServico),
    k::Chave<&TItemServicoCollectionItem::CodServ>("CodServico"),
    IT(CodigoCnae), IT(Quantidade), IT(ValorUnitario), IT(DescontoIncondicionado), IT(AliqIBS), IT(AliqCBS),
};
#undef IT
#undef N
// The partner is reached through its item, so its own section can be loaded into the item just
// created.
#define PP(campo) [](TItemServicoCollectionItem& i) -> auto& { return i.DadosProfissionalParceiro.campo; }
const k::TChave kIniParceiro[] = {
    k::Chave<PP(IdentificacaoParceiro.CpfCnpj)>("CpfCnpj"),
    k::Chave<PP(IdentificacaoParceiro.InscricaoMunicipal)>("InscricaoMunicipal"),
    k::Chave<PP(RazaoSocial)>("RazaoSocial"),
    k::Chave<PP(PercentualProfissionalParceiro)>("PercentualProfissionalParceiro"),
};
#undef PP

// A section name with the keys to read from it. The same name may appear in several rows, each
// adding its own keys.
struct TSecaoIni {
  const char* nome;
  // Only a view: the table it points to has to live as long as the list, which the constants above
  // do.
  std::span<const k::TChave> chaves;
};
// The sections of an issued note and of an RPS, the service items aside.
const TSecaoIni kSecoesNfse[] = {
    {"IdentificacaoNFSe", kIdentificacaoNFSeRps}, {"IdentificacaoNFSe", kIdentificacaoNFSe},
    {"OrgaoGerador", kIniOrgaoGerador},           {"DadosPrestador", kIniDadosPrestador},
    {"Prestador", kPrestador},                    {"IdentificacaoRps", kIniRps},
    {"Tomador", kIniTomador},                     {"Servico", kServico},
    {"Servico", kServicoNFSe},                    {"Valores", kIniValores},
};
// Unlike the list for an issued note, this has no issuing body or provider's details, but does
// include the intermediary and the construction work.
const TSecaoIni kSecoesRps[] = {
    {"IdentificacaoNFSe", kIdentificacaoNFSeRps}, {"Prestador", kPrestador}, {"IdentificacaoRps", kIniRps},
    {"Tomador", kIniTomador}, {"Intermediario", kIniIntermediario}, {"ConstrucaoCivil", kConstrucaoCivil},
    {"Servico", kServico}, {"Valores", kIniValores},
};

}  // namespace

bool TNFSeR_Agili::LerIni() {
  // Set before the context below is built, since that takes the value along to the keys that
  // handle line breaks.
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  dfe::TMemIniFile ini;
  ini.SetText(Arquivo);
  // Only the exact text "NFSE" makes it an issued note. A missing key, or the same word in small
  // letters, is read as an RPS.
  FpTipoXML = ini.ReadString("IdentificacaoNFSe", "TipoXML", "");
  const bool nfse = FpTipoXML == "NFSE";
  NFSe.tpXML = tpXML = nfse ? txmlNFSe : txmlRPS;
  const k::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  // Both arms are turned into spans because arrays of different lengths have no common type. A
  // missing section is skipped, leaving its fields as they were.
  for (const TSecaoIni& s : nfse ? std::span<const TSecaoIni>(kSecoesNfse) : std::span<const TSecaoIni>(kSecoesRps))
    if (ini.SectionExists(s.nome)) k::LerChaves(ini, s.nome, s.chaves, &NFSe, &ctx);
  // A blank or missing date leaves the note's date untouched instead of converting an empty text.
  if (const std::string d = ini.ReadString("IdentificacaoRps", "DataEmissao", ""); !texto::TrimFisc(d).empty())
    NFSe.DataEmissao = IniDataHora(ini, "IdentificacaoRps", "DataEmissao");
  // Items are numbered from 1 without gaps. With sections 1, 2 and 4 present, reading stops at the
  // missing 3 and item 4 is not seen.
  for (int i = 1;; ++i) {
    const std::string s = k::SecaoNumerada("Itens", i, 3);
    // The default is the end mark itself, so a section without "Descricao" ends the list just as
    // one that says "FIM" does.
    if (!ini.SectionExists(s) || ini.ReadString(s, "Descricao", "FIM") == "FIM") break;
    // Both the item's keys and its partner's go into this new item.
    auto& item = NFSe.Servico.ItemServico.New();
    k::LerChaves(ini, s, kItem, &item, &ctx);
    // The partner of the same item (the section's name as the vendor's form
    // has it); without the section the new item's partner stays empty.
    k::LerChaves(ini, k::SecaoNumerada("DadosProssionalParceiro", i, 3), kIniParceiro, &item, &ctx);
  }
  // An RPS ends here; the derived amounts are computed only for an issued note.
  if (!nfse) return true;
  std::string& b = NFSe.Prestador.Endereco.Bairro;
  // Converted only when the bytes are not valid UTF-8. Converting text that is already UTF-8 would
  // garble its accented letters.
  if (!texto::Utf8Valido(b)) b = texto::Win1252ParaUtf8(b);
  // Comes after the section loop because it needs the amounts and the ISS status from "Valores".
  Derivar(NFSe.Servico.Valores);
  return true;
}

}  // namespace quinvo::nfse
