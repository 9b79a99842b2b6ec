/*
 * Turns a service note into a flat list of typed parameters under EnvNfe, reads notes and such
 * lists back, and sends, queries and cancels notes through the city hall web service. GerarXml
 * picks the tables of the member's version, and Escrever walks them after the credentials, so the
 * order of tables and rows is the order of the elements in the document. LerXml tells a note from
 * an RPS and fills the model from the kNota or kRps tables. In the provider, the Preparar methods
 * check the input and build a request with Pedido, Chamar posts a message, and the Tratar methods
 * read the answer into the response. Both directions are driven by tables of captureless lambdas,
 * so a new field is usually a new row.
 */
#include "nfse/providers/source_names.h"
#include "nfse/providers/webFisco.h"

#include <cstdio>
#include <cstring>
#include <span>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/validators/formatters.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"

namespace quinvo::nfse {

using dfe::TFiscTipoCampo;
using dfe::FiscValidador::FormatarCNPJ;
using dfe::FiscValidador::FormatarCNPJouCPF;

namespace {

using namespace dfe;  // the field kinds

// The k-th entry (from 1) of a list of the note; null past its end.
template <class L>
auto* Entrada(const L& lista, int k) {
  // k counts from 1 and is not checked from below, so a table that uses this must start its run at
  // 1, as kItens100 and kParcelas100 do. With two entries, k = 2 gives the second and k = 3 gives
  // null.
  return k <= lista.Count() ? &lista[k - 1] : nullptr;
}

// What the parameters are worked out of.
struct TWF {
  // Both are references: the context lives on the stack of Escrever for one generation and must
  // not outlive the note or the writer.
  const TNFSe& n;
  const TNFSeWClass& w;
  // True only for snSim. It decides whether the Simples fields carry values and whether the
  // approximate tax percentages are left out or zeroed.
  bool optante;
  std::string local, nif;  // localestab, nifinf
  std::string cst;         // sittribpiscofins
};

// Trims before raising the case, so that answers and country names typed as " sim " or "Brasil"
// can be compared with plain upper-case literals.
std::string Maiusculas(const std::string& s) { return texto::MaiusculasAscii(texto::TrimFisc(s)); }
// A zero date becomes an empty text instead of the calendar's starting day; 5 March 2024 becomes
// "05/03/2024", which fills the ten characters the date rows allow.
std::string Data(TDateTime d) { return texto::EhDataZero(d) ? std::string() : texto::FormatarDataHora(d, "dd/mm/yyyy"); }
// The format must match T exactly, because snprintf cannot check it: "%.2f" goes with a double and
// "%03d" with an int. That is why the tables cast enumerations to int before calling this.
template <class T>
std::string Formatado(const char* formato, T v) {
  // snprintf is given the size of the buffer, so an extremely large number is cut at 47 characters
  // rather than written past the end.
  char b[48];
  std::snprintf(b, sizeof b, formato, v);
  return b;
}
// A decimal above zero with two places, else nothing.
std::string Positivo(double v) { return v > 0 ? Formatado("%.2f", v) : std::string(); }
// Keeps a country only when it is already a two-letter style code: "us" gives "US", while
// "PORTUGAL" gives an empty text instead of a cut "PO".
std::string DoisOuVazio(const std::string& s) {
  const std::string u = Maiusculas(s);
  return u.size() == 2 ? u : std::string();
}
// The document depends on where the taker is. In Brazil it is the formatted CNPJ or CPF, abroad it
// is the NIF when there is one, and for "NAOINFORMADO" or a foreign taker without a NIF it is
// empty.
std::string DocumentoTomador(const TWF& c) {
  const auto& id = c.n.Tomador.IdentificacaoTomador;
  // Relies on Contexto having settled local and nif first; the raw country text is not looked at
  // again here.
  if (c.local == "BR") return FormatarCNPJouCPF(id.CpfCnpj);
  if (c.local == "EXTERIOR" && c.nif == "1") return texto::TrimFisc(id.Nif);
  return {};
}

// A parameter of the list; a numbered run (de..ate) is written as tag + k
// for each k, its value given k. A tag with "#" takes k in its place, and
// the run's next rows of such tags are written with it, k by k (the
// parcels' number, date and value).
struct TParam {
  TFiscTipoCampo tipo;
  const char* tag;
  // Shortest and longest length accepted for the value, handed on to AddNode by Um.
  int min, max;
  TFiscVariant (*valor)(const TWF&, int k);
  // Both stay 0 for a single parameter. Tabela takes ate == 0 as the sign to use the bare tag, so
  // a numbered run has to end at 1 or more.
  int de = 0, ate = 0;
};
// The lambda captures nothing, which lets it convert to the plain function pointer in TParam; expr
// can therefore use only c, k and names of namespace scope. Both arms of a conditional inside expr
// need a common type before the conversion to TFiscVariant, hence the explicit std::string() in
// the rows.
#define WV(expr) [](const TWF& c, int k) -> TFiscVariant { (void)c, (void)k; return TFiscVariant(expr); }
// Shorthands for a field copied unchanged from one branch of the note; a row that needs a
// condition or a conversion uses WV directly.
#define V(campo) WV(c.n.Servico.Valores.campo)
#define TOM(campo) WV(c.n.Tomador.campo)
#define CC(campo) WV(c.n.ConstrucaoCivil.campo)
#define EV(campo) WV(c.n.Servico.Evento.campo)
#define CE(campo) WV(c.n.Servico.comExt.campo)

// The credentials open the list: in homologation the fixed city hall only.
const TParam kCredenciaisHomologacao[] = {
    {tcStr, "prf", 1, 18, WV(std::string("00.000.000/0000-00"))},
    {tcStr, "usr", 1, 18, WV(FormatarCNPJouCPF(c.n.Prestador.IdentificacaoPrestador.CpfCnpj))},
};
// Production adds usuario and pass ahead of the two documents and takes the city hall from the
// writer's CNPJPrefeitura. The lengths apply to the formatted text: a CNPJ with its punctuation
// has 18 characters.
const TParam kCredenciaisProducao[] = {
    {tcStr, "usuario", 1, 6, WV(c.w.Usuario)},
    {tcStr, "pass", 1, 6, WV(c.w.Senha)},
    {tcStr, "prf", 1, 18, WV(FormatarCNPJ(c.w.CNPJPrefeitura))},
    {tcStr, "usr", 1, 18, WV(FormatarCNPJouCPF(c.n.Prestador.IdentificacaoPrestador.CpfCnpj))},
};

// local splits the address. For "BR" the city and state go to cid and est and the foreign rows are
// empty; for "EXTERIOR" cid and est are empty, the country goes to pais, and the UF member is sent
// as the region in epr. A reason in nifmotivo is given only when the foreign taker has no NIF.
const TParam kTomador100[] = {
    {tcStr, "ctr", 1, 8, WV(c.n.IdentificacaoRps.Numero)},
    {tcStr, "cnpjcpfnif", 9, 18, WV(DocumentoTomador(c))},
    {tcStr, "cnpjcpfnifnome", 1, 60, TOM(RazaoSocial)},
    {tcStr, "ie", 1, 20, TOM(IdentificacaoTomador.InscricaoEstadual)},
    {tcStr, "im", 1, 15, TOM(IdentificacaoTomador.InscricaoMunicipal)},
    {tcStr, "lgr", 1, 60, TOM(Endereco.Endereco)},
    {tcStr, "num", 1, 6, TOM(Endereco.Numero)},
    {tcStr, "cpl", 1, 20, TOM(Endereco.Complemento)},
    {tcStr, "bai", 1, 40, TOM(Endereco.Bairro)},
    {tcStr, "cid", 1, 4, WV(c.local == "BR" ? c.n.Tomador.Endereco.xMunicipio : std::string())},
    {tcStr, "est", 1, 2, WV(c.local == "BR" ? c.n.Tomador.Endereco.UF : std::string())},
    {tcStr, "cep", 1, 8, WV(texto::SomenteNumeros(c.n.Tomador.Endereco.CEP))},
    {tcStr, "fon", 1, 12, TOM(Contato.Telefone)},
    {tcStr, "mail", 1, 50, TOM(Contato.Email)},
    {tcStr, "dataemissao", 1, 10, WV(Data(c.n.DataEmissao))},
    {tcStr, "localestab", 2, 12, WV(c.local)},
    {tcStr, "nifinf", 1, 1, WV(c.local == "EXTERIOR" ? c.nif : std::string())},
    {tcStr, "nifmotivo", 1, 1,
     WV(c.local == "EXTERIOR" && c.nif == "0" ? NaoNIFToStr(c.n.Tomador.IdentificacaoTomador.cNaoNIF) : std::string())},
    {tcStr, "pais", 1, 2, WV(c.local == "EXTERIOR" ? DoisOuVazio(c.n.Tomador.Endereco.xPais) : std::string())},
    {tcStr, "epr", 1, 60, WV(c.local == "EXTERIOR" ? c.n.Tomador.Endereco.UF : std::string())},
};

// The six PIS/COFINS decimals: none for the code "00".
std::string PisCofins(const TWF& c, double v) { return c.cst == "00" ? std::string() : Formatado("%.2f", v + 0.0); }
// The amounts are derived from the note, not checked against it. With services of 1000.00,
// discounts of 50.00, ISS of 47.50 and withheld ISS of 20.00, issrec is 27.50 and liqpag is 1000 -
// 50 - 20 = 930.00. The row loc sends "0000" when the provider's city is the one where the tax
// falls, otherwise the service's city code. Rows through Positivo leave a zero empty, while the
// tcDe2 rows pass the number itself.
const TParam kTributos100[] = {
    {tcStr, "codnbs", 1, 9, WV(c.n.Servico.CodigoNBS)},
    {tcStr, "clatribscbs", 1, 6, WV(c.n.Servico.cClassTrib)},
    {tcStr, "sittribpiscofins", 2, 2, WV(c.cst)},
    {tcStr, "tipretpiscofins", 1, 1, WV(tpRetPisCofinsToStr(c.n.Servico.Valores.tpRetPisCofins))},
    {tcStr, "loc", 1, 4,
     WV(c.n.Prestador.Endereco.CodigoMunicipio == std::to_string(c.n.Servico.MunicipioIncidencia)
            ? std::string("0000")
            : c.n.Servico.CodigoMunicipio)},
    {tcStr, "impret", 1, 3, WV(std::string(c.n.Servico.Valores.IssRetido == stRetencao ? "SIM" : "NAO"))},
    {tcStr, "txt", 1, 720, WV(c.n.Servico.ItemServico[0].Descricao)},
    {tcStr, "impfederal", 1, 4, WV(std::string(c.optante ? "" : "0.00"))},
    {tcStr, "impestadual", 1, 4, WV(std::string(c.optante ? "" : "0.00"))},
    {tcStr, "impmunicipal", 1, 4, WV(std::string(c.optante ? "" : "0.00"))},
    {tcDe2, "val", 1, 12, V(ValorServicos)},
    {tcDe2, "valtrib", 1, 12, V(ValorServicos)},
    {tcDe2, "iss", 1, 12, V(ValorIss)},
    {tcDe2, "issret", 1, 12, V(ValorIssRetido)},
    {tcDe2, "issrec", 1, 12, WV(c.n.Servico.Valores.ValorIss - c.n.Servico.Valores.ValorIssRetido)},
    {tcDe2, "liqpag", 1, 12,
     WV(c.n.Servico.Valores.ValorServicos - c.n.Servico.Valores.DescontoIncondicionado -
        c.n.Servico.Valores.DescontoCondicionado - c.n.Servico.Valores.OutrosDescontos -
        c.n.Servico.Valores.ValorIssRetido)},
    {tcDe2, "desci", 1, 12, V(DescontoIncondicionado)},
    {tcDe2, "desco", 1, 12, V(DescontoCondicionado)},
    {tcStr, "binss", 1, 12, WV(Positivo(c.n.Servico.Valores.tribFed.vBCPCP))},
    {tcStr, "birrf", 1, 12, WV(Positivo(c.n.Servico.Valores.tribFed.vBCPIRRF))},
    {tcStr, "bcsll", 1, 12, WV(Positivo(c.n.Servico.Valores.tribFed.vBCCSLL))},
    {tcStr, "airrf", 1, 6, WV(Positivo(c.n.Servico.Valores.AliquotaIr))},
    {tcStr, "irrf", 1, 12, WV(Positivo(c.n.Servico.Valores.ValorIr))},
    {tcStr, "acsll", 1, 6, WV(Positivo(c.n.Servico.Valores.AliquotaCsll))},
    {tcStr, "csll", 1, 12, WV(Positivo(c.n.Servico.Valores.ValorCsll))},
    {tcStr, "ainss", 1, 6, WV(Positivo(c.n.Servico.Valores.AliquotaInss))},
    {tcStr, "inss", 1, 12, WV(Positivo(c.n.Servico.Valores.ValorInss))},
    {tcStr, "bpis", 1, 12, WV(PisCofins(c, 0))},
    {tcStr, "apis", 1, 6, WV(PisCofins(c, c.n.Servico.Valores.AliquotaPis))},
    {tcStr, "pis", 1, 12, WV(PisCofins(c, c.n.Servico.Valores.ValorPis))},
    {tcStr, "bcofins", 1, 12, WV(PisCofins(c, 0))},
    {tcStr, "acofins", 1, 6, WV(PisCofins(c, c.n.Servico.Valores.AliquotaCofins))},
    {tcStr, "cofins", 1, 12, WV(PisCofins(c, c.n.Servico.Valores.ValorCofins))},
};

// Outside the Simples the answer is "NAO", the gross revenue is zero, the annex is empty and the
// start date is a single blank rather than an empty text. A service country that is not a
// two-character code falls back to "BR".
const TParam kSimples100[] = {
    {tcStr, "paisloc", 1, 2, WV(DoisOuVazio(c.n.Servico.xPais).empty() ? std::string("BR") : DoisOuVazio(c.n.Servico.xPais))},
    {tcDe2, "ssrecbr", 1, 12, WV(c.optante ? c.n.Prestador.ValorReceitaBruta : 0.0)},
    {tcStr, "ssusr", 1, 3, WV(std::string(c.optante ? "SIM" : "NAO"))},
    {tcStr, "ssanexo", 1, 15, WV(c.optante ? c.n.Prestador.Anexo : std::string())},
    {tcStr, "ssdtini", 1, 10, WV(c.optante ? Data(c.n.Prestador.DataInicioAtividade) : std::string(" "))},
    {tcStr, "percded", 1, 6, WV(std::string())},
    {tcStr, "per2", 1, 5, WV(Positivo(c.n.Servico.Valores.AliquotaDeducoes))},
};

// The option is written as its number even when it is 0, unlike the 1.01 rows, which leave an
// option below 1 empty. That difference keeps these rows out of the shared tables.
const TParam kObra100[] = {
    {tcStr, "infobrasopcao", 1, 1, WV(std::to_string(c.n.ConstrucaoCivil.infobrasopcao))},
    {tcStr, "infobrascodobra", 1, 30, CC(CodigoObra)},
    {tcStr, "infobrasim", 1, 30, CC(inscImobFisc)},
    {tcStr, "ccib", 1, 8, CC(Cib)},
};
// Used by both versions, so a change here alters both documents. The CEP is reduced to its digits
// to fit eight characters: "12345-678" becomes "12345678".
const TParam kObraEndereco[] = {
    {tcStr, "infobrascep", 1, 8, WV(texto::SomenteNumeros(c.n.ConstrucaoCivil.Endereco.CEP))},
    {tcStr, "infobrasmunicipio", 1, 4, CC(Endereco.CodigoMunicipio)},
    {tcStr, "infobrasufproviciaregiao", 1, 60, CC(Endereco.UF)},
    {tcStr, "infobraslogradouro", 1, 60, CC(Endereco.Endereco)},
    {tcStr, "infobrasnumero", 1, 6, CC(Endereco.Numero)},
    {tcStr, "infobrascomplemento", 1, 20, CC(Endereco.Complemento)},
    {tcStr, "infobrasbairro", 1, 40, CC(Endereco.Bairro)},
};
// Shared by both versions. The event's option is kept in a table of its own just before this one,
// since the versions treat a value below 1 differently.
const TParam kEvento[] = {
    {tcStr, "infoatividadeeventodatainicial", 1, 10, WV(Data(c.n.Servico.Evento.dtIni))},
    {tcStr, "infoatividadeeventodatafinal", 1, 10, WV(Data(c.n.Servico.Evento.dtFim))},
    {tcStr, "infoatividadeeventodescricao", 1, 255, EV(xNome)},
    {tcStr, "infoatividadeeventoidentificacao", 1, 30, EV(idAtvEvt)},
    {tcStr, "infoatividadeeventocep", 1, 8, WV(texto::SomenteNumeros(c.n.Servico.Evento.Endereco.CEP))},
    {tcStr, "infoatividadeeventomunicipio", 1, 4, EV(Endereco.CodigoMunicipio)},
    {tcStr, "infoatividadeeventoufregiaoestado", 1, 60, EV(Endereco.UF)},
    {tcStr, "infoatividadeeventologradouro", 1, 60, EV(Endereco.Endereco)},
    {tcStr, "infoatividadeeventonumero", 1, 6, EV(Endereco.Numero)},
    {tcStr, "infoatividadeeventocomplemento", 1, 20, EV(Endereco.Complemento)},
    {tcStr, "infoatividadeeventobairro", 1, 40, EV(Endereco.Bairro)},
};
// Enumerations are sent by their ordinal, so the declared order of those types matters here. Codes
// are padded to a fixed width: currency 5 becomes "005", mechanism 3 becomes "03", and an unset
// value of 0 is still written, as "000" or "00".
const TParam kComExt100[] = {
    {tcStr, "infocomextmodoprest", 1, 1, WV(std::to_string(static_cast<int>(c.n.Servico.comExt.mdPrestacao)))},
    {tcStr, "infocomextvinculo", 1, 1, WV(std::to_string(static_cast<int>(c.n.Servico.comExt.vincPrest)))},
    {tcStr, "infocomextmoeda_codigo", 1, 3, WV(Formatado("%03d", static_cast<int>(c.n.Servico.comExt.tpMoeda)))},
    {tcDe2, "infocomextvlrmoeda", 1, 12, CE(vServMoeda)},
    {tcStr, "infocomextmecprest", 1, 2, WV(Formatado("%02d", static_cast<int>(c.n.Servico.comExt.mecAFComexP)))},
    {tcStr, "infocomextmectomador", 1, 2, WV(Formatado("%02d", static_cast<int>(c.n.Servico.comExt.mecAFComexT)))},
    {tcStr, "vincopemovtempbens", 1, 1, WV(std::to_string(static_cast<int>(c.n.Servico.comExt.movTempBens)))},
    {tcStr, "didsidadri", 1, 12, CE(nDI)},
    {tcStr, "reaverb", 1, 12, CE(nRE)},
    {tcStr, "compartdpsmdic", 1, 1, WV(std::to_string(c.n.Servico.comExt.mdic))},
};

// The service items of the list: three of the note, five empty; the
// Simples items hold the note's service once.
#define ITEM(campo, vazio) WV(Entrada(c.n.Servico.ItemServico, k) ? Entrada(c.n.Servico.ItemServico, k)->campo : vazio)
// These tags have no "#", so each row runs through its numbers by itself: item1, item2, item3,
// then aliq1 to aliq3, then val1 to val3. With one item on the note, numbers 2 and 3 get an empty
// code and zero amounts; a fourth item has no place in the list.
const TParam kItens100[] = {
    {tcStr, "item", 1, 5, ITEM(ItemListaServico, std::string()), 1, 3},
    {tcDe2, "aliq", 1, 5, ITEM(Aliquota, 0.0), 1, 3},
    {tcDe2, "val", 1, 12, ITEM(ValorUnitario, 0.0), 1, 3},
};
#undef ITEM
// Numbers 4 to 8 complete the item run begun in kItens100, so changing the limit there means
// changing the start here. In the Simples run only number 1 of an opting provider has a value;
// LerXmlRps later takes the service code and rate from iteser1 and alqser1.
const TParam kItensSimples100[] = {
    {tcStr, "item", 1, 5, WV(std::string()), 4, 8},
    {tcDe2, "aliq", 1, 5, WV(0.0), 4, 8},
    {tcDe2, "val", 1, 5, WV(0.0), 4, 8},
    {tcStr, "iteser", 1, 5, WV(k == 1 && c.optante ? c.n.Servico.ItemListaServico : std::string()), 1, 8},
    {tcDe2, "alqser", 1, 5, WV(k == 1 && c.optante ? c.n.Servico.Valores.Aliquota : 0.0), 1, 8},
    {tcDe2, "valser", 1, 12, WV(k == 1 && c.optante ? c.n.Servico.Valores.ValorServicos : 0.0), 1, 8},
};
// Six parcels of the note, after the taker; six empty ones at the end.
#define PARC(expr) WV(Entrada(c.n.CondicaoPagamento.Parcelas, k) ? std::string(expr) : std::string())
// The three rows share the run 1..6 and have a "#", so they come out interleaved: f1n, f1d, f1v,
// f2n and so on. With two parcels, numbers 3 to 6 are written empty. PARC tests the entry for null
// before its expression is evaluated, which is what lets the expressions dereference it.
const TParam kParcelas100[] = {
    {tcStr, "f#n", 1, 15, PARC(Entrada(c.n.CondicaoPagamento.Parcelas, k)->Parcela), 1, 6},
    {tcStr, "f#d", 1, 10, PARC(Entrada(c.n.CondicaoPagamento.Parcelas, k)->DataVencimento > TDateTime{} ? Data(Entrada(c.n.CondicaoPagamento.Parcelas, k)->DataVencimento) : ""), 1, 6},
    {tcStr, "f#v", 1, 12, PARC(Positivo(Entrada(c.n.CondicaoPagamento.Parcelas, k)->Valor)), 1, 6},
};
#undef PARC
// The first four rows form one block over 1..5: itemsac1, itemsaq1, itemsav1, itemsat1, itemsac2
// and onwards. The two single rows end that block, and the last three form another that continues
// the parcels of kParcelas100 from f7n to f12v.
const TParam kFim100[] = {
    {tcStr, "itemsac#", 1, 60, WV(std::string()), 1, 5},
    {tcStr, "itemsaq#", 1, 60, WV(std::string()), 1, 5},
    {tcStr, "itemsav#", 1, 60, WV(std::string()), 1, 5},
    {tcStr, "itemsat#", 1, 60, WV(std::string()), 1, 5},
    {tcStr, "sslimite", 1, 6, WV(std::string("NAO"))},
    {tcStr, "descoutros", 1, 12, WV(Positivo(c.n.Servico.Valores.OutrosDescontos))},
    {tcStr, "f#n", 1, 15, WV(std::string()), 7, 12},
    {tcStr, "f#d", 1, 10, WV(std::string()), 7, 12},
    {tcStr, "f#v", 1, 12, WV(std::string()), 7, 12},
};
// Writes the number as it is, 0 included; kept apart from kEvento so that the rest of the event
// can be shared with 1.01.
const TParam kOpcaoEvento100[] = {
    {tcStr, "infoatividadeeventoopcao", 1, 1, WV(std::to_string(c.n.Servico.Evento.infoatividadeeventoopcao))},
};

// Version 1.01.
const TParam kTomador101[] = {
    {tcStr, "ctr", 1, 8, WV(c.n.IdentificacaoRps.Numero)},
    {tcStr, "dataemissao", 1, 10, WV(Data(c.n.DataEmissao))},
    {tcStr, "localestab", 2, 12, WV(c.local)},
    {tcStr, "nifinf", 1, 1, WV(c.local == "EXTERIOR" ? c.nif : std::string())},
    {tcStr, "nifmotivo", 1, 1,
     WV(c.local == "EXTERIOR" && c.nif == "0" ? NaoNIFToStr(c.n.Tomador.IdentificacaoTomador.cNaoNIF) : std::string())},
    {tcStr, "cnpjcpfnif", 9, 18, WV(DocumentoTomador(c))},
    {tcStr, "cnpjcpfnifnome", 1, 60, TOM(RazaoSocial)},
    {tcStr, "im", 1, 15, TOM(IdentificacaoTomador.InscricaoMunicipal)},
    {tcStr, "ie", 1, 20, TOM(IdentificacaoTomador.InscricaoEstadual)},
    {tcStr, "lgr", 1, 60, TOM(Endereco.Endereco)},
    {tcStr, "num", 1, 6, TOM(Endereco.Numero)},
    {tcStr, "cpl", 1, 20, TOM(Endereco.Complemento)},
    {tcStr, "bai", 1, 40, TOM(Endereco.Bairro)},
    {tcStr, "cep", 1, 8, WV(texto::SomenteNumeros(c.n.Tomador.Endereco.CEP))},
    {tcStr, "cid", 1, 4, WV(c.local == "BR" ? c.n.Tomador.Endereco.CodigoMunicipio : std::string())},
    {tcStr, "est", 1, 2, WV(c.local == "BR" ? c.n.Tomador.Endereco.UF : std::string())},
    {tcStr, "pais", 1, 2, WV(c.local == "EXTERIOR" ? DoisOuVazio(c.n.Tomador.Endereco.xPais) : std::string())},
    {tcStr, "epr", 1, 60, WV(c.local == "EXTERIOR" ? c.n.Tomador.Endereco.UF : std::string())},
    {tcStr, "fone", 1, 12, TOM(Contato.Telefone)},
    {tcStr, "mail", 1, 50, TOM(Contato.Email)},
    {tcStr, "paisloc", 1, 2, WV(DoisOuVazio(c.n.Servico.xPais).empty() ? std::string("BR") : DoisOuVazio(c.n.Servico.xPais))},
    {tcStr, "loc", 1, 4,
     WV(texto::TrimFisc(c.n.Servico.CodigoMunicipio).empty() ? std::string("0000") : c.n.Servico.CodigoMunicipio)},
    {tcStr, "txt", 1, 720, WV(c.n.Servico.ItemServico[0].Descricao)},
    {tcDe2, "impfederal", 1, 4, WV(c.optante ? 0.0 : c.n.Servico.Valores.totTrib.pTotTribFed)},
    {tcDe2, "impestadual", 1, 4, WV(c.optante ? 0.0 : c.n.Servico.Valores.totTrib.pTotTribEst)},
    {tcDe2, "impmunicipal", 1, 4, WV(c.optante ? 0.0 : c.n.Servico.Valores.totTrib.pTotTribMun)},
    {tcStr, "item1", 1, 5, WV(c.n.Servico.ItemServico[0].ItemListaServico)},
    {tcDe2, "aliq1", 1, 5, WV(c.n.Servico.ItemServico[0].Aliquota)},
    {tcStr, "impret", 1, 3, WV(std::string(c.n.Servico.Valores.IssRetido == stRetencao ? "SIM" : "NAO"))},
    {tcDe2, "val1", 1, 12, WV(c.n.Servico.ItemServico[0].ValorUnitario)},
    {tcStr, "codnbs", 1, 9, WV(c.n.Servico.CodigoNBS)},
    {tcStr, "clatribscbs", 1, 6, WV(c.n.Servico.cClassTrib)},
    {tcStr, "sittribpiscofins", 2, 2, WV(c.cst)},
    {tcStr, "tipretpiscofins", 1, 1, WV(tpRetPisCofinsToStr(c.n.Servico.Valores.tpRetPisCofins))},
    {tcStr, "bpis", 1, 12, WV(PisCofins(c, c.n.Servico.Valores.BaseCalculoPisCofins))},
    {tcStr, "apis", 1, 6, WV(PisCofins(c, c.n.Servico.Valores.AliquotaPis))},
    {tcStr, "pis", 1, 12, WV(PisCofins(c, c.n.Servico.Valores.ValorPis))},
    {tcStr, "bcofins", 1, 12, WV(PisCofins(c, c.n.Servico.Valores.BaseCalculoPisCofins))},
    {tcStr, "acofins", 1, 6, WV(PisCofins(c, c.n.Servico.Valores.AliquotaCofins))},
    {tcStr, "cofins", 1, 12, WV(PisCofins(c, c.n.Servico.Valores.ValorCofins))},
    {tcStr, "birrf", 1, 12, WV(Positivo(c.n.Servico.Valores.tribFed.vBCPIRRF))},
    {tcStr, "airrf", 1, 6, WV(Positivo(c.n.Servico.Valores.AliquotaIr))},
    {tcStr, "irrf", 1, 12, WV(Positivo(c.n.Servico.Valores.ValorIr))},
    {tcStr, "bcsll", 1, 12, WV(Positivo(c.n.Servico.Valores.tribFed.vBCCSLL))},
    {tcStr, "acsll", 1, 6, WV(Positivo(c.n.Servico.Valores.AliquotaCsll))},
    {tcStr, "csll", 1, 12, WV(Positivo(c.n.Servico.Valores.ValorCsll))},
    {tcStr, "binss", 1, 12, WV(Positivo(c.n.Servico.Valores.tribFed.vBCPCP))},
    {tcStr, "ainss", 1, 6, WV(Positivo(c.n.Servico.Valores.AliquotaInss))},
    {tcStr, "inss", 1, 12, WV(Positivo(c.n.Servico.Valores.ValorInss))},
    {tcStr, "desci", 1, 12, WV(Positivo(c.n.Servico.Valores.DescontoIncondicionado))},
    {tcStr, "desco", 1, 12, WV(Positivo(c.n.Servico.Valores.DescontoCondicionado))},
    {tcStr, "descoutros", 1, 12, WV(Positivo(c.n.Servico.Valores.OutrosDescontos))},
    {tcStr, "per", 1, 6, WV(std::string())},
    {tcStr, "per2", 1, 5, WV(Positivo(c.n.Servico.Valores.AliquotaDeducoes))},
    {tcDe2, "valtrib", 1, 12, V(ValorServicos)},
    {tcDe2, "iss", 1, 12, V(ValorIss)},
    {tcStr, "issret", 1, 12, WV(Positivo(c.n.Servico.Valores.ValorIssRetido))},
    {tcDe2, "issrec", 1, 12, WV(c.n.Servico.Valores.ValorIss - c.n.Servico.Valores.ValorIssRetido)},
    {tcDe2, "liqpag", 1, 12,
     WV(c.n.Servico.Valores.ValorServicos - c.n.Servico.Valores.DescontoIncondicionado -
        c.n.Servico.Valores.DescontoCondicionado - c.n.Servico.Valores.OutrosDescontos -
        c.n.Servico.Valores.ValorIssRetido)},
    {tcStr, "ssusr", 1, 3, WV(std::string(c.optante ? "SIM" : "NAO"))},
    {tcStr, "ssanexo", 1, 15, WV(c.optante ? c.n.Prestador.Anexo : std::string())},
    {tcStr, "ssdtini", 1, 10, WV(c.optante ? Data(c.n.Prestador.DataInicioAtividade) : std::string(" "))},
    {tcStr, "infobrasopcao", 1, 1,
     WV(c.n.ConstrucaoCivil.infobrasopcao < 1 ? std::string() : std::to_string(c.n.ConstrucaoCivil.infobrasopcao))},
    {tcStr, "infobrascodobra", 1, 30, CC(CodigoObra)},
    {tcStr, "infobrasim", 1, 30, CC(inscImobFisc)},
    {tcStr, "ccib", 1, 8, WV(c.n.ConstrucaoCivil.infobrasopcao < 1 ? std::string() : c.n.ConstrucaoCivil.Cib)},
};
// An option below 1 counts as not given and is left empty, where 1.00 would send "0".
const TParam kOpcaoEvento101[] = {
    {tcStr, "infoatividadeeventoopcao", 1, 1,
     WV(c.n.Servico.Evento.infoatividadeeventoopcao < 1 ? std::string()
                                                        : std::to_string(c.n.Servico.Evento.infoatividadeeventoopcao))},
};
// Same tags and order as kComExt100, but unset values are empty instead of zero-filled: currency 0
// gives an empty text and 5 gives "005". The first two rows go through the model's converters
// rather than the ordinal, and a link whose code is "9" is also left empty. mdic is written only
// while it is below 2.
const TParam kComExt101[] = {
    {tcStr, "infocomextmodoprest", 1, 1, WV(mdPrestacaoToStr(c.n.Servico.comExt.mdPrestacao))},
    {tcStr, "infocomextvinculo", 1, 1,
     WV(vincPrestToStr(c.n.Servico.comExt.vincPrest) == "9" ? std::string() : vincPrestToStr(c.n.Servico.comExt.vincPrest))},
    {tcStr, "infocomextmoeda_codigo", 1, 3,
     WV(c.n.Servico.comExt.tpMoeda < 1 ? std::string() : Formatado("%03d", static_cast<int>(c.n.Servico.comExt.tpMoeda)))},
    {tcStr, "infocomextvlrmoeda", 1, 12, WV(Positivo(c.n.Servico.comExt.vServMoeda))},
    {tcStr, "infocomextmecprest", 1, 2,
     WV(c.n.Servico.comExt.mecAFComexP == 0 ? std::string() : Formatado("%02d", static_cast<int>(c.n.Servico.comExt.mecAFComexP)))},
    {tcStr, "infocomextmectomador", 1, 2,
     WV(c.n.Servico.comExt.mecAFComexT == 0 ? std::string() : Formatado("%02d", static_cast<int>(c.n.Servico.comExt.mecAFComexT)))},
    {tcStr, "vincopemovtempbens", 1, 1,
     WV(c.n.Servico.comExt.movTempBens == 0 ? std::string() : std::to_string(static_cast<int>(c.n.Servico.comExt.movTempBens)))},
    {tcStr, "didsidadri", 1, 12, CE(nDI)},
    {tcStr, "reaverb", 1, 12, CE(nRE)},
    {tcStr, "compartdpsmdic", 1, 1, WV(c.n.Servico.comExt.mdic < 2 ? std::to_string(c.n.Servico.comExt.mdic) : std::string())},
};
#undef CE
#undef EV
#undef CC
#undef TOM
#undef V
#undef WV

// The "#" does more than place the number: it also marks rows that Tabela may interleave with
// their neighbours.
bool Bloco(const TParam& p) { return std::strchr(p.tag, '#') != nullptr; }
// tag is taken by value because replace edits it in place.
std::string Tag(std::string tag, int k) {
  // Only the first "#" is looked for, so a tag can hold one number. "f#d" with 2 gives "f2d";
  // "item" with 2, having no mark, gives "item2".
  const size_t i = tag.find('#');
  return i == std::string::npos ? tag + std::to_string(k) : tag.replace(i, 1, std::to_string(k));
}

// A parameter: typed as a string when it holds a value.
void Um(TNFSeWClass& w, TFiscXmlNode* raiz, const TParam& p, const std::string& tag, int k, const TWF& c) {
  // The value is worked out here, at the moment of writing, with the k of the run; for a single
  // parameter k is 0 and the row must not depend on it.
  auto e = w.AddNode(p.tipo, "#", tag, p.min, p.max, 1, p.valor(c, k));
  // AddNode may hand back no element, in which case the parameter is simply absent and the list
  // goes on.
  if (!e) return;
  // An empty element stays without the type attribute. The prefix used here is declared on the
  // root by Escrever.
  if (!e->Content().empty()) e->SetAttribute("xsi:type", "xsd:string");
  raiz->AppendChild(std::move(e));
}
// Splits the table into groups of rows [i, fim) and writes each group number by number.
// Consecutive rows join a group only if they have a "#" and the same de and ate; otherwise a group
// is one row. For kParcelas100, fim moves from 1 to 3, giving one group of three rows written six
// times; for kItens100 there are three groups of one row.
void Tabela(TNFSeWClass& w, TFiscXmlNode* raiz, std::span<const TParam> t, const TWF& c) {
  // A row of no run is written once, under its own tag.
  for (size_t i = 0, fim = 1; i < t.size(); i = fim++) {
    while (Bloco(t[i]) && fim < t.size() && Bloco(t[fim]) && t[fim].de == t[i].de && t[fim].ate == t[i].ate) ++fim;
    // The outer loop is the number and the inner one the rows, which gives the interleaving;
    // swapping them would write all the f#n before the first f#d. A single parameter has de = ate
    // = 0, so it passes once with k = 0 and keeps its tag.
    for (int k = t[i].de; k <= t[i].ate; ++k)
      for (size_t j = i; j < fim; ++j)
        Um(w, raiz, t[j], t[j].ate == 0 ? std::string(t[j].tag) : Tag(t[j].tag, k), k, c);
  }
}

// Settles once the answers that several rows depend on, so that rows of the same document cannot
// disagree about where the taker is or which tax code applies.
TWF Contexto(const TNFSeWClass& w, const TNFSe& n) {
  // The first three members follow the declared order of TWF; the texts start empty and are filled
  // below.
  TWF c{n, w, n.OptanteSimplesNacional == snSim, {}, {}, {}};
  const std::string pais = Maiusculas(n.Tomador.Endereco.xPais);
  // No country gives "NAOINFORMADO", the three spellings of Brazil give "BR", and anything else is
  // "EXTERIOR". "NAOINFORMADO" has exactly the 12 characters that the localestab row allows.
  c.local = pais.empty() ? "NAOINFORMADO" : pais == "BR" || pais == "BRASIL" || pais == "BRAZIL" ? "BR" : "EXTERIOR";
  // Stays empty for a taker who is not abroad; otherwise "1" says a NIF is present and "0" that it
  // is missing, which in turn makes the nifmotivo row speak.
  if (c.local == "EXTERIOR") c.nif = texto::TrimFisc(n.Tomador.IdentificacaoTomador.Nif).empty() ? "0" : "1";
  c.cst = texto::TrimFisc(CSTPisToStr(n.Servico.Valores.CSTPis));
  // A missing code is treated as "00", for which PisCofins leaves the bases, rates and amounts
  // empty.
  if (c.cst.empty()) c.cst = "00";
  return c;
}

// xsi qualifies the type attribute and xsd appears inside its value, so both are needed to read
// the typed parameters.
const std::pair<const char*, const char*> kPrefixosWebFisco[] = {
    {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    {"xmlns:xsd", "http://www.w3.org/2001/XMLSchema"},
};

// The list "EnvNfe" of the tables, after the credentials.
bool Escrever(TNFSeWClass& w, const TNFSe& n, std::span<const std::span<const TParam>> tabelas) {
  // Built before the tables run, since their lambdas receive it; it refers to w and n and is
  // discarded on return.
  const TWF c = Contexto(w, n);
  // Alerts and document are emptied first, so generating twice with the same writer does not carry
  // over the earlier result.
  w.ListaDeAlertas().Clear();
  w.Document().Clear();
  auto raiz = w.CreateElement("EnvNfe");
  // The type attributes' prefixes are declared, so the document stands alone.
  for (const auto& [prefixo, uri] : kPrefixosWebFisco) raiz->SetAttribute(prefixo, uri);
  // Chooses the credentials: the test environment sends no usuario or pass, and its city hall is
  // the fixed one.
  const bool homologacao = w.Ambiente == dfe::taHomologacao;
  // The first arm is turned into a span explicitly because the two arrays differ in length and a
  // conditional needs one common type.
  Tabela(w, raiz.get(), homologacao ? std::span<const TParam>(kCredenciaisHomologacao) : kCredenciaisProducao, c);
  for (auto t : tabelas) Tabela(w, raiz.get(), t, c);
  // Ownership of the finished tree passes to the document; raiz must not be used after this.
  w.Document().SetRoot(std::move(raiz));
  // The password is no text for the alert list (an over-long one is quoted).
  MascararAlertasDoSegredo(w, texto::TrimFisc(w.Senha));
  // The result does not depend on the values written; what was objected to has to be looked up in
  // the alert list.
  return true;
}

}  // namespace

namespace {
// The tables of each version's list, after the credentials.
const std::span<const TParam> kLista100[] = {kTomador100, kParcelas100,  kItens100,       kTributos100,
                                             kItensSimples100, kSimples100, kObra100, kObraEndereco,
                                             kOpcaoEvento100,  kEvento,     kComExt100,   kFim100};
// 1.01 has most of its parameters in one table and no numbered runs, so it carries a single item
// and no parcels. It shares kObraEndereco and kEvento with 1.00. A span views its table, which is
// why the tables are of static lifetime.
const std::span<const TParam> kLista101[] = {kTomador101, kObraEndereco, kOpcaoEvento101, kEvento, kComExt101};
// By the member's version: 1.00, 1.01.
const std::span<const std::span<const TParam>> kListas[] = {kLista100, kLista101};
}  // namespace

// v101 serves as the index: false picks kLista100 and true picks kLista101, so the order in
// kListas must stay as it is.
bool TNFSeW_WebFisco::GerarXml() { return Escrever(*this, NFSe, kListas[MembroWebFisco(FpAOwner.NomeClasse()).v101]); }

// ---- reader ------------------------------------------------------------------

namespace {

// The general text-to-date conversion (year first or day first, a time
// after "T" or a blank): a text without its date part is no date; a text it
// does not read raises.
TDateTime DataTexto(const std::string& t) {
  const std::string s = texto::TrimFisc(t);
  // kNota joins the date and the hour with a "T". When the note has no date the joined text begins
  // with that "T", for example "T10:30:00", and gives the zero date rather than an hour without a
  // day.
  if (s.empty() || s[0] == 'T') return texto::DataZero();
  return texto::TextoParaDataHora(s, texto::odAnoMesDia);
}
// A code of the document read by the model's converter (its text as given).
template <class F>
auto CodigoLido(F converter, const std::string& texto) {
  // The flag is required by the converter's signature and is not passed on. The rows using this go
  // through SE_HA, so the converter is not run on an empty element.
  bool ok = false;
  return converter(ok, texto);
}

// A numbered run of the document (tag1, tag2, ...): an entry of the list for
// each number while the first row's element holds a text, each row reading
// its own element of that number into the entry.
template <class E>
struct TSerieWF {
  // Base of the tag; the number is appended to it, as in nfenumfatura1. The first row of a table
  // also decides whether an entry exists.
  const char* tag;
  // Gets the entry, the parent element and the full numbered tag, and sets one member of the
  // entry.
  void (*ler)(E& e, const TFiscXmlNode* r, const std::string& t);
};
// The length of the table is deduced from the array, so rows can be added without a count to
// maintain.
template <class Lista, class E, size_t N>
void LerSerie(const TFiscXmlNode* r, Lista& lista, const TSerieWF<E> (&linhas)[N]) {
  // The numbers must follow one another from 1: with texts in item1 and item2 and an empty item3,
  // two entries are added and item4 is not looked at. This is also how the empty items that the
  // 1.00 writer adds are left out. The bound of 1000 stops the loop at number 999.
  for (int k = 1; k < 1000 && !Texto(r, linhas[0].tag + std::to_string(k)).empty(); ++k) {
    // New appends to the list, so entries already present are kept and repeated reading would add
    // to them.
    E& e = lista.New();
    for (const TSerieWF<E>& l : linhas) l.ler(e, r, l.tag + std::to_string(k));
  }
}
// Builds the setter of one row; the names r and t are part of the contract, since the expressions
// passed in refer to them.
#define SERIE(E, membro, expr) \
  [](E& e, const TFiscXmlNode* r, const std::string& t) { e.membro = expr; }
// The note's parcels and the RPS's service items.
const TSerieWF<TParcelasCollectionItem> kFaturas[] = {
    {"nfenumfatura", SERIE(TParcelasCollectionItem, Parcela, Texto(r, t))},
    {"nfedatfatura", SERIE(TParcelasCollectionItem, DataVencimento, DataTexto(Texto(r, t)))},
    {"nfevalfatura", SERIE(TParcelasCollectionItem, Valor, DecimalLido(r, t))},
};
// The service code comes first because it governs the run: an item with a rate and a value but no
// code ends the reading.
const TSerieWF<TItemServicoCollectionItem> kItensLidos[] = {
    {"item", SERIE(TItemServicoCollectionItem, ItemListaServico, Texto(r, t))},
    {"aliq", SERIE(TItemServicoCollectionItem, Aliquota, DecimalLido(r, t))},
    {"val", SERIE(TItemServicoCollectionItem, ValorUnitario, DecimalLido(r, t))},
};
#undef SERIE

#define L QUINVO_LIDO
// This and the next shorthands rely on r and t being in scope where L places the expression. They
// are undefined after the tables so that such short names do not leak into the rest of the code.
#define TX Texto(r, t)
#define DL DecimalLido(r, t)
#define IL InteiroLido(r, t)
// Keeps what the member already holds when the element is missing or empty. Used for dates and
// codes whose conversion should not run on an empty text, and for epr, which would otherwise erase
// the state just read from est.
#define SE_HA(membro, expr) L(membro, TX.empty() ? n.membro : expr)

// The vendor's note.
const TLido kNota[] = {
    {"nfenumero", L(Numero, TX)},
    {"nfeautenticacao", L(CodigoVerificacao, TX)},
    {"nfestatus", L(SituacaoNfse, Maiusculas(TX) == "SIM" ? snCancelado : snNormal)},
    {"nfecontrole", L(InfID.ID, TX)},
    {"emitentecnpj", L(Prestador.IdentificacaoPrestador.CpfCnpj, TX)},
    {"nfenumerorps", L(IdentificacaoRps.Numero, TX)},
    {"nfelink", L(Link, texto::Substituir(TX, "&amp;", "&"))},
    {"nfeobservacoes", L(MotivoCancelamento, TX)},
    {"destinatariorsocial", L(Tomador.RazaoSocial, TX)},
    {"destinatariocnpj", L(Tomador.IdentificacaoTomador.CpfCnpj, TX)},
    {"destinatarioinscest", L(Tomador.IdentificacaoTomador.InscricaoEstadual, TX)},
    {"destinatarioinscmun", L(Tomador.IdentificacaoTomador.InscricaoMunicipal, TX)},
    {"destinatarioendereco", L(Tomador.Endereco.Endereco, TX)},
    {"destinatarionumero", L(Tomador.Endereco.Numero, TX)},
    {"destinatariocomplemento", L(Tomador.Endereco.Complemento, TX)},
    {"destinatariobairro", L(Tomador.Endereco.Bairro, TX)},
    {"destinatariocidade", L(Tomador.Endereco.xMunicipio, TX)},
    {"destinatarioestado", L(Tomador.Endereco.UF, TX)},
    {"destinatariocep", L(Tomador.Endereco.CEP, TX)},
    {"nfevalor", L(Servico.Valores.ValorServicos, DL)},
    {"nfevaliss", L(Servico.Valores.ValorIss, DL)},
    {"nfevalissretido", L(Servico.Valores.ValorIssRetido, DL)},
    {"nfevaldescincondicional", L(Servico.Valores.DescontoIncondicionado, DL)},
    {"nfevaldescoutros", L(Servico.Valores.DescontoCondicionado, DL)},
    {"nfealiqpis", L(Servico.Valores.AliquotaPis, DL)},
    {"nfevalpis", L(Servico.Valores.ValorPis, DL)},
    {"nfealiqcofins", L(Servico.Valores.AliquotaCofins, DL)},
    {"nfevalcofins", L(Servico.Valores.ValorCofins, DL)},
    {"nfealiqcsll", L(Servico.Valores.AliquotaCsll, DL)},
    {"nfevalcsll", L(Servico.Valores.ValorCsll, DL)},
    {"nfealiqinss", L(Servico.Valores.AliquotaInss, DL)},
    {"nfevalinss", L(Servico.Valores.ValorInss, DL)},
    {"nfealiqirrf", L(Servico.Valores.AliquotaIr, DL)},
    {"nfevalirrf", L(Servico.Valores.ValorIr, DL)},
    {"nfedata", L(DataEmissao, DataTexto(texto::Substituir(TX, "-", "/") + "T" + Texto(r, "nfehora")))},
    // The taxable value stands for a missing service value, and is the net.
    {"nfevaltributavel",
     L(Servico.Valores.ValorServicos, n.Servico.Valores.ValorServicos == 0 ? DL : n.Servico.Valores.ValorServicos)},
    {"", L(Servico.Valores.ValorLiquidoNfse, n.Servico.Valores.ValorServicos)},
};

// The parameter list written by the writers (both versions), in its order.
const TLido kRps[] = {
    {"ssusr", L(OptanteSimplesNacional, Maiusculas(TX) == "SIM" ? snSim : snNao)},
    {"usr", L(Prestador.IdentificacaoPrestador.CpfCnpj, TX)},
    {"ssrecbr", L(Prestador.ValorReceitaBruta, DL)},
    {"ssdtini", L(Prestador.DataInicioAtividade, DataTexto(TX))},
    {"ctr", L(IdentificacaoRps.Numero, TX)},
    {"cnpjcpfnifnome", L(Tomador.RazaoSocial, TX)},
    {"cnpjcpfnif", L(Tomador.IdentificacaoTomador.CpfCnpj, TX)},
    {"ie", L(Tomador.IdentificacaoTomador.InscricaoEstadual, TX)},
    {"im", L(Tomador.IdentificacaoTomador.InscricaoMunicipal, TX)},
    {"lgr", L(Tomador.Endereco.Endereco, TX)},
    {"num", L(Tomador.Endereco.Numero, TX)},
    {"cpl", L(Tomador.Endereco.Complemento, TX)},
    {"bai", L(Tomador.Endereco.Bairro, TX)},
    {"cid", L(Tomador.Endereco.xMunicipio, TX)},
    {"est", L(Tomador.Endereco.UF, TX)},
    {"cep", L(Tomador.Endereco.CEP, TX)},
    {"fon", L(Tomador.Contato.Telefone, TX)},
    {"mail", L(Tomador.Contato.Email, TX)},
    {"dataemissao", L(DataEmissao, DataTexto(TX))},
    {"codnbs", L(Servico.CodigoNBS, TX)},
    {"clatribscbs", L(Servico.cClassTrib, TX)},
    {"binss", L(Servico.Valores.tribFed.vBCPCP, DL)},
    {"birrf", L(Servico.Valores.tribFed.vBCPIRRF, DL)},
    {"bcsll", L(Servico.Valores.tribFed.vBCCSLL, DL)},
    {"airrf", L(Servico.Valores.AliquotaIr, DL)},
    {"acsll", L(Servico.Valores.AliquotaCsll, DL)},
    {"ainss", L(Servico.Valores.AliquotaInss, DL)},
    {"infobrasopcao", L(ConstrucaoCivil.infobrasopcao, IL)},
    {"infobrascodobra", L(ConstrucaoCivil.CodigoObra, TX)},
    {"infobrasim", L(ConstrucaoCivil.inscImobFisc, TX)},
    {"ccib", L(ConstrucaoCivil.Cib, TX)},
    {"infobrascep", L(ConstrucaoCivil.Endereco.CEP, TX)},
    {"infobrasmunicipio", L(ConstrucaoCivil.Endereco.CodigoMunicipio, TX)},
    {"infobrasufproviciaregiao", L(ConstrucaoCivil.Endereco.UF, TX)},
    {"infobraslogradouro", L(ConstrucaoCivil.Endereco.Endereco, TX)},
    {"infobrasnumero", L(ConstrucaoCivil.Endereco.Numero, TX)},
    {"infobrascomplemento", L(ConstrucaoCivil.Endereco.Complemento, TX)},
    {"infobrasbairro", L(ConstrucaoCivil.Endereco.Bairro, TX)},
    {"infoatividadeeventoopcao", L(Servico.Evento.infoatividadeeventoopcao, IL)},
    {"infoatividadeeventodatainicial", SE_HA(Servico.Evento.dtIni, DataTexto(TX))},
    {"infoatividadeeventodatafinal", SE_HA(Servico.Evento.dtFim, DataTexto(TX))},
    {"infoatividadeeventodescricao", L(Servico.Evento.xNome, TX)},
    {"infoatividadeeventoidentificacao", L(Servico.Evento.idAtvEvt, TX)},
    {"infoatividadeeventocep", L(Servico.Evento.Endereco.CEP, TX)},
    {"infoatividadeeventomunicipio", L(Servico.Evento.Endereco.CodigoMunicipio, TX)},
    {"infoatividadeeventoufregiaoestado", L(Servico.Evento.Endereco.UF, TX)},
    {"infoatividadeeventologradouro", L(Servico.Evento.Endereco.Endereco, TX)},
    {"infoatividadeeventonumero", L(Servico.Evento.Endereco.Numero, TX)},
    {"infoatividadeeventocomplemento", L(Servico.Evento.Endereco.Complemento, TX)},
    {"infoatividadeeventobairro", L(Servico.Evento.Endereco.Bairro, TX)},
    {"infocomextmodoprest", L(Servico.comExt.mdPrestacao, static_cast<TmdPrestacao>(IL))},
    {"infocomextvinculo", L(Servico.comExt.vincPrest, static_cast<TvincPrest>(IL))},
    {"infocomextmoeda_codigo", L(Servico.comExt.tpMoeda, IL)},
    {"infocomextvlrmoeda", L(Servico.comExt.vServMoeda, DL)},
    {"infocomextmecprest", L(Servico.comExt.mecAFComexP, static_cast<TmecAFComexP>(IL))},
    {"infocomextmectomador", L(Servico.comExt.mecAFComexT, static_cast<TmecAFComexT>(IL))},
    {"vincopemovtempbens", L(Servico.comExt.movTempBens, static_cast<TMovTempBens>(IL))},
    {"compartdpsmdic", L(Servico.comExt.mdic, IL)},
    {"didsidadri", L(Servico.comExt.nDI, TX)},
    {"reaverb", L(Servico.comExt.nRE, TX)},
    {"loc", L(Servico.CodigoMunicipio, TX)},
    {"iteser1", L(Servico.ItemListaServico, TX)},
    {"impret", L(Servico.Valores.IssRetido, TX == "SIM" ? stRetencao : stNormal)},
    {"val", L(Servico.Valores.ValorServicos, DL)},
    {"iss", L(Servico.Valores.ValorIss, DL)},
    {"issret", L(Servico.Valores.ValorIssRetido, DL)},
    {"liqpag", L(Servico.Valores.ValorLiquidoNfse, DL)},
    {"desci", L(Servico.Valores.DescontoIncondicionado, DL)},
    {"desco", L(Servico.Valores.DescontoCondicionado, DL)},
    {"apis", L(Servico.Valores.AliquotaPis, DL)},
    {"pis", L(Servico.Valores.ValorPis, DL)},
    {"acofins", L(Servico.Valores.AliquotaCofins, DL)},
    {"cofins", L(Servico.Valores.ValorCofins, DL)},
    {"inss", L(Servico.Valores.ValorInss, DL)},
    {"alqser1", L(Servico.Valores.Aliquota, DL)},
    {"per2", L(Servico.Valores.AliquotaDeducoes, DL)},
    {"paisloc", L(Servico.xPais, TX)},
    {"pais", L(Tomador.Endereco.xPais, TX)},
    // The foreign taker's region stands for the state (read after "est").
    {"epr", SE_HA(Tomador.Endereco.UF, TX)},
    {"sittribpiscofins", SE_HA(Servico.Valores.CSTPis, CodigoLido(StrToCSTPis, TX))},
    {"tipretpiscofins", SE_HA(Servico.Valores.tpRetPisCofins, CodigoLido(StrTotpRetPisCofins, TX))},
    {"impfederal",
     L(Servico.Valores.totalAproxTrib, DL + DecimalLido(r, "impestadual") + DecimalLido(r, "impmunicipal"))},
};
#undef SE_HA
#undef IL
#undef DL
#undef TX
#undef L

}  // namespace

// Decides the kind of document first, because the two kinds use different tags for the same
// members of the note.
bool TNFSeR_WebFisco::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // Told by the document, not by a substring: the writer's own parameter
  // list is an RPS though its name holds "Nfe"; a note has its number.
  tpXML = raiz->LocalName() != "EnvNfe" && (Filho(raiz, "nfenumero") || Arquivo.find("Nfe") != std::string::npos)
              ? txmlNFSe
              : txmlRPS;
  // Recorded on the note as well as on the reader before the fields are read, so both agree on the
  // kind.
  NFSe.tpXML = tpXML;
  // For example, a root other than EnvNfe with an nfenumero child goes to LerXmlNfse, while the
  // writer's EnvNfe goes to LerXmlRps.
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  // Runs after either branch, once the service's members have been filled.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

// The order matters: the table fills the amounts, and only then can the withholdings be summed.
// Rows within kNota also build on one another, as the taxable value is used only if nfevalor left
// the service value at 0.
bool TNFSeR_WebFisco::LerXmlNfse(const TFiscXmlNode* r) {
  LerLidos(NFSe, r, kNota);
  LerSerie(r, NFSe.CondicaoPagamento.Parcelas, kFaturas);
  // Works on the amounts that LerLidos has just stored, so it cannot be moved above it.
  SomarRetencoesETotal(NFSe.Servico.Valores);
  const std::string desc = Texto(r, "nfedescricaoservicos");
  // The note describes its services in one text, which becomes one item; with no text no item is
  // created.
  if (!desc.empty()) NFSe.Servico.ItemServico.New().Descricao = ComCRLF(desc, FpQuebradeLinha);
  return true;
}

// Reads back what the writer produced for either version; tags that one version lacks are simply
// not found in the other's list.
bool TNFSeR_WebFisco::LerXmlRps(const TFiscXmlNode* r) {
  LerLidos(NFSe, r, kRps);
  auto& s = NFSe.Servico;
  // Needs the service code that kRps took from iteser1, so it must follow LerLidos.
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  // Remembers how many items existed before, which makes antes the index of the first item that
  // LerSerie adds. If it adds none, no item receives the text of txt.
  const int antes = s.ItemServico.Count();
  LerSerie(r, s.ItemServico, kItensLidos);
  // The description is the first item's.
  if (s.ItemServico.Count() > antes) s.ItemServico[antes].Descricao = ComCRLF(Texto(r, "txt"), FpQuebradeLinha);
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceWebFisco::EnderecoFixo() const {
  // The provider may be absent; the member is then looked up with an empty class name instead of
  // following a null pointer.
  IFiscNFSeXProvider* p = FOwner.Provider();
  // The members of the family differ in host, not in path. The trailing slash is needed because
  // Chamar appends the script name directly.
  return std::string("https://") + MembroWebFisco(p ? p->NomeClasse() : std::string()).host + "/issqn/wservice/";
}

// Lets the configuration replace the host. The configured value is a bare host name: the scheme
// and the path are added here, so writing a full address in the settings would double them.
std::string TFiscNFSeXWebserviceWebFisco::ObterUrlSoapAction() {
  IFiscNFSeXProvider* p = FOwner.Provider();
  if (!p) return EnderecoFixo();
  const auto& ws = p->ConfigWebServices();
  // Production and test have separate settings, and an empty one falls back to the member's own
  // host.
  const std::string& h = p->ConfigGeral().Ambiente == dfe::taProducao ? ws.Producao.SoapAction : ws.Homologacao.SoapAction;
  return h.empty() ? EnderecoFixo() : "https://" + h + "/issqn/wservice/";
}

// Gives script and operation as one path relative to ObterUrlSoapAction. Code 1 is production;
// other codes go to the test script.
std::string TFiscNFSeXWebserviceWebFisco::ObterSoapActionEnvio() const {
  return FOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 1 ? "wsnfeenvia.php/EnvNfe"
                                                                        : "wsnfe_teste_homologacao.php/EnvNfe";
}

// Gives the password in the form it has inside a sent message, which differs from the configured
// text as soon as it holds a special character.
std::vector<std::string> TFiscNFSeXWebserviceWebFisco::FormasCredenciais() const {
  // The field writer's text: "&", "<" and ">" as entities, quotes as they are.
  const std::string s = texto::TrimFisc(FOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha);
  // The ampersand has to be replaced first. "a&<b" becomes "a&amp;<b" and then "a&amp;&lt;b"; with
  // the ampersand last, the one in "&lt;" would be escaped again.
  return {texto::Substituir(texto::Substituir(texto::Substituir(s, "&", "&amp;"), "<", "&lt;"), ">", "&gt;")};
}

// caminho is appended to the base address, so "wsnfeenvia.php/EnvNfe" ends up below
// /issqn/wservice/. The two namespace declarations go with the message because its parameters
// carry xsi:type attributes.
std::string TFiscNFSeXWebserviceWebFisco::Chamar(const std::string& caminho, const std::string& m) {
  FPMsgOrig = m;
  const std::string acao = ObterUrlSoapAction() + caminho;
  // Set before Executar, like FPMsgOrig, so that both are in place when the call is carried out.
  UseOuterXml = true;
  return Executar(acao, m, {"return", "item"},
                  {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""});
}

// ---- provider ------------------------------------------------------------------

namespace {
// The settings of every member of the family.
constexpr std::string_view kAjustesWebFisco[] = {
    "Identificador=",   "ModoEnvio=meUnitario", "UseCertificateHTTP=0", "DetalharServico=1", "RequerLogin=1",
    "EnviarUnitario=1", "ConsultarRps=1",       "CancelarNfse=1",       "Validar=0",
};
}  // namespace

// The base configuration comes first and the family's settings are laid over it; in the other
// order the base could overwrite them.
void TFiscNFSeProviderWebFisco::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  Ajustar(kAjustesWebFisco);
  FConfigGeral.ServicosDisponibilizados.ConsultarNfse = true;
  // 1.01: one service a note, and the tax reform's fields.
  FConfigGeral.Particularidades.PermiteMaisDeUmServico = !FMembro.v101;
  // Switches the option on for 1.01 and otherwise leaves what the base configured.
  if (FMembro.v101) FConfigGeral.Particularidades.AtendeReformaTributaria = true;
  SetXmlNameSpace("");
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderWebFisco::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceWebFisco>(m, "text/xml");
}

// The generated list already starts with the credentials and has EnvNfe as its root, so it goes
// out as it is, without the wrapping that Pedido gives to queries and cancellations.
void TFiscNFSeProviderWebFisco::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
}

namespace {
// A refusal: the vendor's text, or a refusal without any text all the same.
void Recusado(TFiscNFSeProviderWebFisco& p, const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r, const char* oque) {
  // The empty list name makes the search start at the root, where the okk elements hold the
  // vendor's text.
  p.LerMensagensRetorno(raiz, r, {}, "okk");
  // Guarantees that a refusal leaves at least one error, even if the answer had no okk element;
  // without it the caller could take an empty error list for success.
  if (r.Erros().Count() == 0) r.AdicionarErro({}, oque + r.Situacao);
}
}  // namespace

namespace {
// The checks of the issuer and of each request, in their order.
const TExigencia<TGeralConfNFSe> kEmitente[] = {
    {"X130", "Emitente.CNPJ não informado.", [](const TGeralConfNFSe& g) { return g.Emitente.CNPJ.empty(); }},
    {"X119", "Emitente.WSUser não informado.", [](const TGeralConfNFSe& g) { return g.Emitente.WSUser.empty(); }},
    {"X120", "Emitente.WSSenha não informada.", [](const TGeralConfNFSe& g) { return g.Emitente.WSSenha.empty(); }},
    {"X133", "Geral.CNPJPrefeitura não informado.", [](const TGeralConfNFSe& g) { return g.CNPJPrefeitura.empty(); }},
};
// In these tables a lambda returns true when the requirement is not met, that is, when the value
// is missing.
const TExigencia<TNFSeConsultaNFSeporRpsResponse> kConsultaRps[] = {
    {"X102", "Número do RPS/DPS não informado.",
     [](const TNFSeConsultaNFSeporRpsResponse& r) { return r.NumeroRps.empty(); }},
};
const TExigencia<TInfConsultaNFSe> kConsultaNFSe[] = {
    {"X108", "Número da NFSe não informado.", [](const TInfConsultaNFSe& i) { return i.NumeroIniNFSe.empty(); }},
};
// One of the two numbers is enough: the first check fails only when the note number is empty and
// the RPS number is 0. The reason is required in both cases.
const TExigencia<TInfCancelamento> kCancela[] = {
    {"X134", "Número da NFSe ou RPS não informado.",
     [](const TInfCancelamento& i) { return i.NumeroNFSe.empty() && i.NumeroRps == 0; }},
    {"X110", "Motivo do Cancelamento não informado.",
     [](const TInfCancelamento& i) { return i.MotCancelamento.empty(); }},
};
}  // namespace

// Shared by the queries and the cancellation, which call it after their own checks.
bool TFiscNFSeProviderWebFisco::ConferirEmitente(TNFSeWebserviceResponse& r) {
  return Conferir<TGeralConfNFSe>(r, kEmitente, FAOwner.ConfiguracoesNFSe().Geral());
}

namespace {
// nome is written unescaped and must be a valid element name; here it comes from literals in the
// code. A value such as "A & B" is sent as "A &amp; B", so it cannot break the message.
std::string Parametro(const char* nome, const std::string& valor) {
  // The values are text of the message: escaped.
  return std::string("<") + nome + " xsi:type=\"xsd:string\">" + texto::EscaparXml(valor) + "</" + nome + ">";
}
// The credentials that open every request, in their order.
const TElementoMsg<TGeralConfNFSe> kCredenciaisMsg[] = {
    {"usuario", [](const TGeralConfNFSe& g) { return texto::TrimFisc(g.Emitente.WSUser); }},
    {"pass", [](const TGeralConfNFSe& g) { return texto::TrimFisc(g.Emitente.WSSenha); }},
    {"prf", [](const TGeralConfNFSe& g) { return g.CNPJPrefeitura; }},
    {"usr", [](const TGeralConfNFSe& g) { return texto::TrimFisc(g.Emitente.CNPJ); }},
};
}  // namespace

// Writes the credentials first, then the given parameters in the order the caller lists them, all
// inside one element named raiz.
std::string TFiscNFSeProviderWebFisco::Pedido(const char* raiz, std::initializer_list<TParametroWebFisco> parametros) {
  std::string s = std::string("<") + raiz + ">";
  // Read from the configuration on each call, so a changed user or password takes effect with the
  // next request.
  for (const auto& c : kCredenciaisMsg) s += Parametro(c.tag, c.valor(FAOwner.ConfiguracoesNFSe().Geral()));
  for (const auto& [nome, valor] : parametros) s += Parametro(nome, valor);
  return s + "</" + raiz + ">";
}

// The number is checked before the issuer, and the issuer's checks are skipped if the number is
// missing. After a failed check ArquivoEnvio is left unset here, and the errors are in the
// response.
void TFiscNFSeProviderWebFisco::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (!Conferir<TNFSeConsultaNFSeporRpsResponse>(r, kConsultaRps, r) || !ConferirEmitente(r)) return;
  // tipo tells the service what ctr means: "2" for an RPS number, as here, and "1" for the number
  // of a note.
  r.ArquivoEnvio = Pedido("ConsultaNfe", {{"ctr", r.NumeroRps}, {"tipo", "2"}});
}

void TFiscNFSeProviderWebFisco::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // Only the query by number is the vendor's: the other kinds are the base's refusals.
  if (r.InfConsultaNFSe().tpConsulta != tcPorNumero) return RecusarConsultaNFSe(r);
  // Does its own checks, so none are repeated here.
  PrepararConsultaNFSeporNumero(r);
}

void TFiscNFSeProviderWebFisco::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (!Conferir<TInfConsultaNFSe>(r, kConsultaNFSe, i) || !ConferirEmitente(r)) return;
  // Set after the checks have passed, so a rejected request keeps the method it came with.
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = Pedido("ConsultaNfe", {{"ctr", i.NumeroIniNFSe}, {"tipo", "1"}});
}

// Cancels by RPS or by note with the same request; the pair ctr and tipo says which.
void TFiscNFSeProviderWebFisco::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (!Conferir<TInfCancelamento>(r, kCancela, i) || !ConferirEmitente(r)) return;
  // The RPS number wins when both are given: RPS 15 with note "200" sends ctr "15" and tipo "2".
  // With RPS 0 the note number goes out with tipo "1".
  const bool porRps = i.NumeroRps != 0;
  r.ArquivoEnvio = Pedido("CancelaNfe", {{"ctr", porRps ? std::to_string(i.NumeroRps) : i.NumeroNFSe},
                                         {"tipo", porRps ? "2" : "1"},
                                         {"obs", i.MotCancelamento}});
}

void TFiscNFSeProviderWebFisco::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                  const std::string& lista, const std::string& mensagem) {
  // An answer without a root adds no error here.
  if (!raiz) return;
  // A named list that is missing from the answer falls back to the root, so messages placed
  // directly below it are still found.
  const TFiscXmlNode* l = lista.empty() ? nullptr : Filho(raiz, lista);
  for (const TFiscXmlNode* m : FilhosNomeados(l ? l : raiz, mensagem)) {
    std::string d = Texto(m, "Descricao");
    // An element without a Descricao child is itself the message, as with okk, whose own text
    // becomes the description; the code is then whatever Codigo gives.
    if (d.empty()) d = texto::TrimFisc(m->Content());
    r.AdicionarErro(Texto(m, "Codigo"), d);
  }
}

// Only the exact text "OK" counts as accepted; anything else, an absent okk included, is recorded
// as a refusal.
void TFiscNFSeProviderWebFisco::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    r.Situacao = Texto(raiz, "okk");
    if (r.Situacao != "OK") Recusado(*this, raiz, r, "Envio recusado pelo provedor: ");
  });
}

namespace {
// The fields of a query's answer that every query reads.
const TLeituraLinha<TNFSeWebserviceResponse> kConsultaLidaWebFisco[] = {
    QUINVO_LIDO_DE("okk", Situacao, Texto),
    QUINVO_LIDO_DE("nfenumero", NumeroNota, Texto),
    QUINVO_LIDO_DE("nfelink", Link, [](auto n, auto t) { return texto::Substituir(Texto(n, t), "&amp;", "&"); }),
};
}  // namespace

// Common handling for both queries. The pointers tell where the RPS number and the verification
// code go: the query by RPS passes the members of its own response, while null means those of the
// base response.
void TFiscNFSeProviderWebFisco::TratarConsulta(TNFSeWebserviceResponse& r, std::string* numeroRps,
                                               std::string* codigo) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    // Fills Situacao, which decides below whether the answer is a note or a refusal.
    LerLinhasDe(raiz, kConsultaLidaWebFisco, r);
    // Kept in a local because it is also the key for finding the note, whichever member receives
    // it.
    const std::string rps = Texto(raiz, "nfenumerorps");
    (numeroRps ? *numeroRps : r.NumeroRps) = rps;
    // The day and the time of day, each as the field reader reads it.
    r.Data = DataDoCampo(raiz, "nfedata", tcDat) + (DataDoCampo(raiz, "nfehora", tcHor) - texto::DataZero());
    (codigo ? *codigo : r.CodigoVerificacao) = Texto(raiz, "nfeautenticacao");
    // Here "SIM" in nfestatus means cancelled, the same reading that kNota gives it.
    if (Maiusculas(Texto(raiz, "nfestatus")) == "SIM") r.DescSituacao = "NFSe Cancelada";
    // A refused query never replaces a note.
    if (r.Situacao != "OK") return Recusado(*this, raiz, r, "Consulta recusada pelo provedor: ");
    // The loaded note is searched by its RPS number first and, failing that, by its own number,
    // provided the answer has one. nota may remain null, and CarregarXmlNfse is called with it all
    // the same.
    auto& notas = FAOwner.NotasFiscais();
    TNotaFiscal* nota = notas.FindByRps(rps);
    if (!nota && !r.NumeroNota.empty()) nota = notas.FindByNFSe(r.NumeroNota);
    // The whole answer is the note's XML, so the root itself is loaded and saved.
    SalvarXmlNfse(CarregarXmlNfse(nota, raiz->OuterXml()));
  });
}

void TFiscNFSeProviderWebFisco::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  // Passes the members as seen from this response type, since TratarConsulta receives it only as
  // its base.
  TratarConsulta(r, &r.NumeroRps, &r.CodigoVerificacao);
}
void TFiscNFSeProviderWebFisco::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // The query by number is the one kind that PrepararConsultaNFSe lets through, so its handler
  // serves here too.
  TratarRetornoConsultaNFSeporNumero(r);
}
void TFiscNFSeProviderWebFisco::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  // With null for both, the RPS number and the verification code are stored in the response's base
  // members.
  TratarConsulta(r, nullptr, nullptr);
}

// The service has no separate success flag: okk holds a link when the note was cancelled and a
// message when it was not.
void TFiscNFSeProviderWebFisco::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    auto& c = r.RetCancelamento();
    // Kept as received, since it may turn out to be the error text; the link is derived from it.
    c.MsgCanc = Texto(raiz, "okk");
    c.Link = texto::Substituir(c.MsgCanc, "&amp;", "&");
    // rfind with position 0 tests just the beginning, so a message that mentions an address
    // further on is not taken for a link. The comparison is case-sensitive.
    const bool link = c.Link.rfind("https", 0) == 0 || c.Link.rfind("http:", 0) == 0 || c.Link.rfind("www.", 0) == 0;
    c.Sucesso = link ? "SIM" : "NÃO";
    if (link) return;
    // Link held the message until the test; it is emptied so that a failed cancellation does not
    // offer ordinary text as an address.
    c.Link.clear();
    // Without the link the note stands: the vendor's text is the error.
    r.AdicionarErro({}, c.MsgCanc.empty() ? "Cancelamento recusado pelo provedor." : c.MsgCanc);
  });
}

}  // namespace quinvo::nfse
