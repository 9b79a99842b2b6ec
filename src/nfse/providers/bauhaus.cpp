/*
 * Writes service notes as JSON, reads that JSON back into a TNFSe and exchanges it with a REST web
 * service. Constant tables pair JSON members with note fields, and small routines after them
 * handle what a row cannot express, such as padding, totals and values that depend on another
 * field. The root "DadosNfse" marks an issued note and "DadosNota" an RPS. The eISS reader shares
 * the tables but walks them through its own routines. For a request, a preparing method sets
 * FpMethod, FpPath and ArquivoEnvio, then CriarWebservice uses the first two, and the answer goes
 * through Ler, which looks for errors before data.
 */
#include "nfse/providers/bauhaus.h"

#include <cmath>
#include <filesystem>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/national/packing.h"
#include "nfse/providers/eiss.h"
#include "nfse/providers/own_layout_valores.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using namespace json_layout;

namespace {

// The taker's kind as the layout writes it.
constexpr TCodigo<TTipoPessoa> kTipoPessoaEscrito[] = {
    {tpPFNaoIdentificada, "J"}, {tpPF, "F"}, {tpPJdoMunicipio, "J"}, {tpPJforaMunicipio, "J"}, {tpPJforaPais, "E"},
};

// VAL and TOM expand to expressions on c, the object that M's accessor receives, so they only work
// inside M. All three are undefined after the note's tables, since M is defined again further down
// for the cancellation's context.
#define M(expr) QUINVO_MEMBRO(TNFSe, expr)
#define VAL c.Servico.Valores
#define TOM c.Tomador
// The note's own members. InteiroDe falls back to 0, so a municipality or nature that is not a
// number is still written, as 0. IssRetido is "S" for stRetencao alone; another value gives "N".
const TMembro kNota[] = {
    {"MunicipioPrestacao", jmInteiro, true, M(Int(InteiroDe(c.Servico.CodigoMunicipio, 0)))},
    {"NaturezaOperacao", jmInteiro, true, M(Int(InteiroDe(NaturezaOperacaoToStr(c.NaturezaOperacao), 0)))},
    {"IssRetido", jmTexto, true, M(Txt(VAL.IssRetido == stRetencao ? "S" : "N"))},
    {"Observacoes", jmTexto, true, M(Txt(c.OutrasInformacoes))},
};
// Codigo goes as a number, while the CNAE and the LC 116 item stay text and so keep their
// punctuation and leading zeros.
const TMembro kAtividade[] = {
    {"Codigo", jmInteiro, true, M(Int(InteiroDe(c.Servico.CodigoTributacaoMunicipio, 0)))},
    {"CodigoCnae", jmTexto, true, M(Txt(c.Servico.CodigoCnae))},
    {"CodigoLc116", jmTexto, true, M(Txt(c.Servico.ItemListaServico))},
};
// The issuer is identified by the municipal registration alone, reduced to digits: "12.345-6" is
// written as "123456".
const TMembro kPrestador[] = {
    {"InscricaoMunicipal", jmTexto, true,
     M(Txt(texto::SomenteNumeros(c.Prestador.IdentificacaoPrestador.InscricaoMunicipal)))},
};
// Both the legal person inside the municipality and the one outside it are written "J". The letter
// therefore cannot tell them apart on the way back, and LerTomador works it out from the
// addresses.
const TMembro kTomador[] = {
    {"TipoPessoa", jmTexto, true, M(Txt(CodigoDe(kTipoPessoaEscrito, TOM.IdentificacaoTomador.Tipo)))},
    {"NrDocumento", jmTexto, true, M(Txt(TOM.IdentificacaoTomador.CpfCnpj))},
    {"RazaoSocial", jmTexto, true, M(Txt(TOM.RazaoSocial))},
};
const TMembro kEndereco[] = {
    {"Logradouro", jmTexto, true, M(Txt(TOM.Endereco.Endereco))},
    {"Numero", jmTexto, true, M(Txt(TOM.Endereco.Numero))},
    {"Complemento", jmTexto, true, M(Txt(TOM.Endereco.Complemento))},
    {"Bairro", jmTexto, true, M(Txt(TOM.Endereco.Bairro))},
    {"Municipio", jmInteiro, true, M(Int(InteiroDe(TOM.Endereco.CodigoMunicipio, 0)))},
    // A CEP with a hyphen is no number: 0, as the vendor expects.
    {"Cep", jmInteiro, true, M(Int(InteiroDe(TOM.Endereco.CEP, 0)))},
};
const TMembro kContato[] = {
    {"Telefone", jmTexto, true, M(Txt(TOM.Contato.Telefone))},
    {"Email", jmTexto, true, M(Txt(TOM.Contato.Email))},
};
// Serie is sent as a number, so a series with letters becomes 0. Tipo is the constant 1 whatever
// the note holds, and the issue date loses its time of day.
const TMembro kRps[] = {
    {"Numero", jmInteiro, true, M(Int(InteiroDe(c.IdentificacaoRps.Numero, 0)))},
    {"Serie", jmInteiro, true, M(Int(InteiroDe(c.IdentificacaoRps.Serie, 0)))},
    {"Tipo", jmInteiro, true, M(Int(1))},
    {"DataEmissao", jmTexto, true, M(Txt(texto::FormatarDataHoraOuVazio(c.DataEmissao, "yyyy-mm-dd")))},
};
// ValorLiquidoNota and ValorTotalNota both carry ValorLiquidoNfse, and ValorOutrasDeducoes is a
// constant 0. The reading table takes none of these three back.
const TMembro kValores[] = {
    {"ValorServicos", jmNumero, true, M(Num(VAL.ValorServicos))},
    {"ValorDeducoes", jmNumero, true, M(Num(VAL.ValorDeducoes))},
    {"ValorOutrasDeducoes", jmInteiro, true, M(Int(0))},
    {"ValorPis", jmNumero, true, M(Num(VAL.ValorPis))},
    {"ValorCofins", jmNumero, true, M(Num(VAL.ValorCofins))},
    {"ValorInss", jmNumero, true, M(Num(VAL.ValorInss))},
    {"ValorIr", jmNumero, true, M(Num(VAL.ValorIr))},
    {"ValorCsll", jmNumero, true, M(Num(VAL.ValorCsll))},
    {"OutrasRetencoes", jmNumero, true, M(Num(VAL.OutrasRetencoes))},
    {"DescontoIncondicionado", jmNumero, true, M(Num(VAL.DescontoIncondicionado))},
    {"DescontoCondicionado", jmNumero, true, M(Num(VAL.DescontoCondicionado))},
    {"BaseCalculo", jmNumero, true, M(Num(VAL.BaseCalculo))},
    {"Aliquota", jmNumero, true, M(Num(VAL.Aliquota))},
    {"ValorIss", jmNumero, true, M(Num(VAL.ValorIss))},
    {"ValorLiquidoNota", jmNumero, true, M(Num(VAL.ValorLiquidoNfse))},
    {"ValorTotalTributos", jmNumero, true, M(Num(VAL.ValorTotalTributos))},
    {"ValorCredito", jmNumero, true, M(Num(c.ValorCredito))},
    {"ValorTotalNota", jmNumero, true, M(Num(VAL.ValorLiquidoNfse))},
};
#undef TOM
#undef VAL
#undef M
// These rows read a service item, not the note, so the table belongs with ListaJson over
// ItemServico. A TMembro does not show in its type which class its accessor expects: the table and
// the object given with it must be matched by hand. The line's total is not sent, and the readers
// compute it again.
const TMembro kItem[] = {
    {"Unidade", jmTexto, true, QUINVO_MEMBRO(TItemServicoCollectionItem, Txt(c.Unidade))},
    {"Quantidade", jmNumero, true, QUINVO_MEMBRO(TItemServicoCollectionItem, Num(c.Quantidade))},
    {"Descricao", jmTexto, true, QUINVO_MEMBRO(TItemServicoCollectionItem, Txt(c.Descricao))},
    {"ValorUnitario", jmNumero, true, QUINVO_MEMBRO(TItemServicoCollectionItem, Num(c.ValorUnitario))},
};

// The note's objects around its service items, and the taker's own.
const TObjetoJson kObjetosTomador[] = {{"Endereco", kEndereco}, {"Contato", kContato}};
// Split from the table below so that GerarXml can add the "Servicos" array between the two groups.
// The taker is the one entry with objects nested inside it.
const TObjetoJson kObjetosAntesDosItens[] = {
    {"Atividade", kAtividade},
    {"Prestador", kPrestador},
    {"Tomador", kTomador, kObjetosTomador},
    {"Rps", kRps},
};
const TObjetoJson kObjetosDepoisDosItens[] = {{"Valores", kValores}};

}  // namespace

// The result is left in ConteudoTxt as compact JSON text; Document is only cleared. The wrapping
// member "DadosNota" is the root that the readers take for an RPS, so what is written here reads
// back as an RPS and not as an issued note.
bool TNFSeW_Bauhaus::GerarXml() {
  ListaDeAlertas().Clear();
  Document().Clear();
  Json d = ObjetoJson(kNota, &NFSe);
  AdicionarObjetos(d, kObjetosAntesDosItens, &NFSe);
  d["Servicos"] = ListaJson(NFSe.Servico.ItemServico, kItem);
  AdicionarObjetos(d, kObjetosDepoisDosItens, &NFSe);
  ConteudoTxt = Compacto(Json{{"DadosNota", std::move(d)}});
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {
// The amounts of the Valores object, named as the writer names them.
#define N QUINVO_NUMERO
// ValorLiquidoNota and ValorTotalNota are missing on purpose of the flow: Totais derives the net
// amount and the totals from the rows read here, so it has to run after them.
constexpr TCampoLido kValoresLidos[] = {
    {"ValorServicos", nullptr, N(Servico.Valores.ValorServicos)},
    {"ValorDeducoes", nullptr, N(Servico.Valores.ValorDeducoes)},
    {"ValorPis", nullptr, N(Servico.Valores.ValorPis)},
    {"ValorCofins", nullptr, N(Servico.Valores.ValorCofins)},
    {"ValorInss", nullptr, N(Servico.Valores.ValorInss)},
    {"ValorIr", nullptr, N(Servico.Valores.ValorIr)},
    {"ValorCsll", nullptr, N(Servico.Valores.ValorCsll)},
    {"OutrasRetencoes", nullptr, N(Servico.Valores.OutrasRetencoes)},
    {"DescontoIncondicionado", nullptr, N(Servico.Valores.DescontoIncondicionado)},
    {"DescontoCondicionado", nullptr, N(Servico.Valores.DescontoCondicionado)},
    {"BaseCalculo", nullptr, N(Servico.Valores.BaseCalculo)},
    {"Aliquota", nullptr, N(Servico.Valores.Aliquota)},
    {"ValorIss", nullptr, N(Servico.Valores.ValorIss)},
    {"ValorTotalTributos", nullptr, N(Servico.Valores.ValorTotalTributos)},
    {"ValorCredito", nullptr, N(ValorCredito)},
};
#undef N

// A document of at least n characters: letters and digits in capitals, zeros
// on the left; the provider's cut to its first n (the taker's kept whole).
std::string Preenchido(const std::string& s, size_t n, bool cortar = true) {
  // With n = 11, "123.456" loses its dot and becomes "00000123456". An empty text becomes n zeros,
  // not an empty document. Cutting happens before padding, so only a text longer than n loses
  // characters, from its end.
  const std::string d = texto::LetrasENumerosMaiusculas(s);
  return texto::PreencherEsquerda(cortar ? d.substr(0, n) : d, n, '0');
}

// The texts of the note, the RPS's activity, the provider, the taker and the
// RPS, as the layout names them.
#define T QUINVO_TEXTO
// A row whose value needs converting: expr sees the note as n and the member's text as s. The name
// is used again for the answers' tables with another signature, hence the #undef after these
// tables.
#define R(expr) nullptr, nullptr, false, [](TNFSe& n, const std::string& s) { expr; }
// The link arrives with its ampersands escaped as in XML and is stored with plain ones. Both dates
// pass through DataIso. The remarks are read apart, because their line breaks depend on the
// configured mark.
constexpr TCampoLido kNotaLida[] = {
    {"MunicipioPrestacao", T(Servico.CodigoMunicipio)},
    {"NumeroNfse", T(Numero)},
    {"CodigoValidacao", T(CodigoVerificacao)},
    {"LinkNfse", R(n.Link = texto::Substituir(s, "&amp;", "&"))},
    {"DataEmissao", R(n.DataEmissao = DataIso(s))},
    {"Competencia", R(n.Competencia = DataIso(s))},
};
constexpr TCampoLido kRpsRaizLida[] = {{"MunicipioPrestacao", T(Servico.CodigoMunicipio)}};
constexpr TCampoLido kAtividadeLida[] = {
    {"Codigo", T(Servico.CodigoTributacaoMunicipio)},
    {"CodigoCnae", T(Servico.CodigoCnae)},
    {"CodigoLc116", T(Servico.ItemListaServico)},
};
constexpr TCampoLido kPrestadorLido[] = {
    {"RazaoSocial", T(Prestador.RazaoSocial)},
    {"NomeFantasia", T(Prestador.NomeFantasia)},
    {"Cnpj", R(n.Prestador.IdentificacaoPrestador.CpfCnpj = Preenchido(s, 14))},
    {"InscricaoMunicipal", T(Prestador.IdentificacaoPrestador.InscricaoMunicipal)},
};
// An RPS names its provider by registration only, matching what kPrestador writes; name, CNPJ and
// address are read for issued notes alone.
constexpr TCampoLido kPrestadorRpsLido[] = {
    {"InscricaoMunicipal", T(Prestador.IdentificacaoPrestador.InscricaoMunicipal)},
};
// The taker's document is not a row here because its padding, 11 or 14, depends on TipoPessoa,
// which LerTomador reads first.
constexpr TCampoLido kTomadorLido[] = {
    {"RazaoSocial", T(Tomador.RazaoSocial)},
    {"NomeFantasia", T(Tomador.NomeFantasia)},
};
constexpr TCampoLido kRpsLido[] = {
    {"DataEmissao", R(n.DataEmissaoRps = DataIso(s))},
    {"Numero", T(IdentificacaoRps.Numero)},
    {"Serie", T(IdentificacaoRps.Serie)},
};
// An issued note's "Rps" object is read twice, with this table and with kRpsLido, so its series
// lands both in SeriePrestacao and in IdentificacaoRps.Serie.
constexpr TCampoLido kRpsDaNotaLido[] = {{"Serie", T(SeriePrestacao)}};
#undef R
#undef T
// The objects of each kind and their texts and amounts, the root's first
// (no name); what a rule reads besides is in LerGeral.
struct TObjetoLidoBauhaus {
  // A null name means that the fields are read from the root object itself instead of from a
  // member of it.
  const char* nome;
  std::span<const TCampoLido> campos;
};
constexpr TObjetoLidoBauhaus kObjetosDaNota[] = {
    {nullptr, kNotaLida},          {"Rps", kRpsDaNotaLido},   {"Valores", kValoresLidos},
    {"Prestador", kPrestadorLido}, {"Tomador", kTomadorLido}, {"Rps", kRpsLido},
};
constexpr TObjetoLidoBauhaus kObjetosDoRps[] = {
    {nullptr, kRpsRaizLida},          {"Atividade", kAtividadeLida}, {"Valores", kValoresLidos},
    {"Prestador", kPrestadorRpsLido}, {"Tomador", kTomadorLido},     {"Rps", kRpsLido},
};
// The note's status by the vendor's situation (a note with a cancellation
// object; another situation leaves it).
constexpr std::pair<int, TStatusNFSe> kSituacaoLida[] = {{-8, snNormal}, {-2, snCancelado}};
// The texts of an address and of a contact.
const std::pair<const char*, std::string TEndereco::*> kEnderecoLido[] = {
    {"Logradouro", &TEndereco::Endereco},
    {"Numero", &TEndereco::Numero},
    {"Complemento", &TEndereco::Complemento},
    {"Bairro", &TEndereco::Bairro},
    {"Cep", &TEndereco::CEP},
};
const std::pair<const char*, std::string TContato::*> kContatoLido[] = {
    {"Telefone", &TContato::Telefone},
    {"Email", &TContato::Email},
};
}  // namespace

std::string TBauhausLayout::ComCRLF(const std::string& s) const {
  // The ordinary replacement is used unless the rule asks for any letter case. The test for an
  // empty mark also protects the loop below: find would match an empty text at the same position
  // each time, and p would never move on.
  if (!regras_.quebraSemCaixa || quebra_.empty()) return nfse::ComCRLF(s, quebra_);
  // Any letter case of the mark.
  const std::string maiusculas = texto::MaiusculasAscii(s), marca = texto::MaiusculasAscii(quebra_);
  // Matches are searched in the upper-case copy but the pieces are cut from s, which works because
  // changing ASCII case keeps each byte's position. With the mark "#q", the text "a#Qb" gives "a",
  // CRLF, "b", and the letters outside the mark keep their case.
  std::string r;
  size_t p = 0;
  for (size_t q; (q = maiusculas.find(marca, p)) != std::string::npos; p = q + marca.size())
    r += s.substr(p, q - p) + "\r\n";
  return r + s.substr(p);
}

// Packs this reader's flags and line-break mark into the object that does the reading. It is built
// anew on each call, so flags changed between two reads take effect. LerXml sets FpQuebradeLinha
// before calling it.
TBauhausLayout TNFSeR_Bauhaus::Leiaute() {
  TBauhausReadingRules regras;
  regras.dataSoDoRps = FDataSoDoRps;
  regras.semDescricaoServico = FSemDescricaoServico;
  regras.leiauteEISS = FLeiauteEISS;
  return TBauhausLayout(*this, FpQuebradeLinha, regras);
}

bool TNFSeR_Bauhaus::LerXml() {
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo Json não carregado.");
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  // The service table gives the descriptions of the note's codes.
  CarregarParamsTab(true);
  return Leiaute().Ler(Arquivo);
}

// An entry point for text already known to be an issued note. Unlike LerXml it neither takes the
// line-break mark from the configuration nor runs LerDiscriminacao, so the mark is whatever
// FpQuebradeLinha holds at the time.
bool TNFSeR_Bauhaus::LerJsonNfse(const std::string& t) {
  CarregarParamsTab(true);
  return Leiaute().LerJson(t, true);
}
bool TNFSeR_Bauhaus::LerJsonRps(const std::string& t) {
  CarregarParamsTab(true);
  return Leiaute().LerJson(t, false);
}

bool TBauhausLayout::Ler(const std::string& arquivo) {
  const std::string t = TextoSimples(arquivo);
  // The kind is chosen by searching the whole text for the issued note's root name; without it the
  // text is read as an RPS. When the expected root object is missing, the method returns before
  // the service description and the note's tpXML are touched.
  if (!LerJson(t, t.find("DadosNfse") != std::string::npos)) return false;
  r_.LerDiscriminacao(n_.Servico.Discriminacao);
  // With the rule tipoSoNoLeitor the kind stays in the reader and the note's own tpXML is left as
  // it was.
  if (!regras_.tipoSoNoLeitor) n_.tpXML = r_.tpXML;
  return true;
}

bool TBauhausLayout::LerJson(const std::string& t, bool nfse) {
  // Must be set before LerGeral, which decides between RPS and issued note by this field. It
  // changes even when the root turns out to be missing and false is returned.
  r_.tpXML = nfse ? txmlNFSe : txmlRPS;
  // The Objeto pointers used from here on point into j, so j has to live until the last routine
  // has returned.
  const Json j = json_layout::Ler(t);
  const Json* o = Objeto(j, nfse ? "DadosNfse" : "DadosNota");
  if (!o) return false;
  for (const TObjetoLidoBauhaus& x : nfse ? std::span<const TObjetoLidoBauhaus>(kObjetosDaNota) : kObjetosDoRps)
    if (const Json* v = x.nome ? Objeto(*o, x.nome) : o) LerCamposLidos(*v, x.campos, n_);
  // The rows come first because LerGeral builds on their results: the service item code, the
  // amounts and the RPS's date.
  LerGeral(*o);
  LerServicos(*o);
  return true;
}

// What the rows cannot say, after them: the RPS's nature and service
// description, the NFS-e's status, the remarks, the totals, the provider's
// address (the taker's kind depends on its municipality), the taker and the
// issue date the RPS's is.
void TBauhausLayout::LerGeral(const Json& o) {
  TNFSe& n = n_;
  const bool rps = r_.tpXML == txmlRPS;
  // Converted only when the member is present, so that an absent one leaves the note's nature as
  // it was.
  if (rps && Tem(o, "NaturezaOperacao")) n.NaturezaOperacao = StrToNaturezaOperacao(Texto(o, "NaturezaOperacao"));
  // The description is looked up by the ItemListaServico that the "Atividade" rows have just
  // filled, in the table that CarregarParamsTab loaded beforehand.
  if (rps && Objeto(o, "Atividade") && !regras_.semDescricaoServico)
    n.Servico.xItemListaServico = r_.ObterDescricaoServico(n.Servico.ItemListaServico);
  if (!rps && Objeto(o, "Cancelamento")) {
    n.Situacao = static_cast<int>(Inteiro(o, "SituacaoNfse"));
    for (const auto& [codigo, status] : kSituacaoLida)
      if (n.Situacao == codigo) n.SituacaoNfse = status;
    if (n.Situacao == -2) n.MotivoCancelamento = Texto(o, "Motivo");
  }
  n.OutrasInformacoes = ComCRLF(Texto(o, "Observacoes"));
  if (Objeto(o, "Valores")) {
    // IssRetido is a member of the root, yet it is read only when "Valores" exists. Only the exact
    // text "N" means not retained.
    n.Servico.Valores.IssRetido = Texto(o, "IssRetido") == "N" ? stNormal : stRetencao;
    Totais(n.Servico.Valores);
  }
  const Json* p = Objeto(o, "Prestador");
  // Replaces the CNPJ stored by the table row, which was cut to 14 characters, with the same text
  // padded but never cut. It has to stay after the rows, or the cut value would win.
  if (p && !rps && regras_.leiauteEISS)
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Preenchido(Texto(*p, "Cnpj"), 14, false);
  // Comes before LerTomador, which compares the taker's municipality with the one stored here.
  if (p && !rps) LerEndereco(*p, n.Prestador.Endereco, n.Prestador.Contato);
  if (const Json* x = Objeto(o, "Tomador")) LerTomador(*x);
  // Without the rule dataSoDoRps the RPS's date replaces the note's own: an issued note dated the
  // 10th whose RPS is dated the 8th ends with DataEmissao on the 8th.
  if (Objeto(o, "Rps") && !regras_.dataSoDoRps) n.DataEmissao = n.DataEmissaoRps;
}

// Also called by the eISS reader, so a change here affects both. The retentions and the total are
// summed before the net amount is computed.
void TBauhausLayout::Totais(TValores& v) {
  SomarRetencoesETotal(v);
  v.ValorLiquidoNfse = ValorLiquidoDescontado(v);
}

void TBauhausLayout::LerEndereco(const Json& o, TEndereco& e, TContato& c) {
  if (const Json* x = Objeto(o, "Endereco")) {
    for (const auto& [tag, membro] : kEnderecoLido) e.*membro = Texto(*x, tag);
    // The code is normalised first, since the name lookup uses it as a number; text that is no
    // number is looked up as 0.
    e.CodigoMunicipio = TNFSeRClass::NormatizarCodMunicipio(Texto(*x, "Municipio"));
    std::string uf;
    e.xMunicipio = r_.ObterNomeMunicipio(InteiroDe(e.CodigoMunicipio, 0), uf);
    // The lookup also yields the state, which only fills an empty field, so a state already in the
    // address is kept.
    if (e.UF.empty()) e.UF = uf;
  }
  if (const Json* x = Objeto(o, "Contato"))
    for (const auto& [tag, membro] : kContatoLido) c.*membro = Texto(*x, tag);
}

void TBauhausLayout::LerTomador(const Json& o) {
  auto& t = n_.Tomador;
  const std::string tipo = Texto(o, "TipoPessoa");
  // "J" and "2" mean a legal person. Other text, including a missing member, is taken as a natural
  // person, and the document is then padded to 11 instead of 14. A longer document is kept whole
  // in both cases.
  const bool pf = tipo != "J" && tipo != "2";
  t.IdentificacaoTomador.CpfCnpj = Preenchido(Texto(o, "NrDocumento"), pf ? 11 : 14, false);
  LerEndereco(o, t.Endereco, t.Contato);
  // A legal person in or out of the provider's municipality.
  const bool fora = t.Endereco.CodigoMunicipio != n_.Prestador.Endereco.CodigoMunicipio;
  // The municipality counts only for a legal person; a natural person is tpPF wherever the address
  // is.
  t.IdentificacaoTomador.Tipo = pf ? tpPF : fora ? tpPJforaMunicipio : tpPJdoMunicipio;
}

void TBauhausLayout::LerServicos(const Json& o) {
  const Json* l = Lista(o, "Servicos");
  if (!l) return;
  for (const Json& e : *l) {
    auto& i = n_.Servico.ItemServico.New();
    i.Unidade = Texto(e, "Unidade");
    i.Descricao = ComCRLF(Texto(e, "Descricao"));
    i.Quantidade = Numero(e, "Quantidade");
    // Rounded to four decimals before the total is computed: 1.23456 becomes 1.2346, and with a
    // quantity of 3 the total is 3.7038. The total itself is not rounded here.
    i.ValorUnitario = std::round(Numero(e, "ValorUnitario") * 10000) / 10000;
    i.ValorTotal = i.ValorUnitario * i.Quantidade;
  }
}

// ---- eISS's reader: the layout's tables through its own routines -----------------

bool TNFSeR_eISS::LerXml() {
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo Json não carregado.");
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  // The service table gives the descriptions of the note's codes.
  CarregarParamsTab(true);
  const std::string t = TextoSimples(Arquivo);
  // Either call sets tpXML, which is copied into the note below. The description and the kind are
  // handled even when the read returned false, unlike in TBauhausLayout::Ler, which leaves early.
  const bool lido = t.find("DadosNfse") != std::string::npos ? LerJsonNfse(t) : LerJsonRps(t);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  NFSe.tpXML = tpXML;
  return lido;
}

bool TNFSeR_eISS::LerJsonNfse(const std::string& t) {
  tpXML = txmlNFSe;
  CarregarParamsTab(true);
  const Json j = Ler(t);
  const Json* o = Objeto(j, "DadosNfse");
  if (!o) return false;
  // The order matters at one point: LerPrestador has to store the provider's municipality before
  // LerTomador compares the taker's with it.
  LerDadosServico(*o, true);
  LerPrestador(*o);
  LerTomador(*o);
  LerIdentificacaoRps(*o);
  LerServicos(*o);
  return true;
}

bool TNFSeR_eISS::LerJsonRps(const std::string& t) {
  tpXML = txmlRPS;
  CarregarParamsTab(true);
  const Json j = Ler(t);
  const Json* o = Objeto(j, "DadosNota");
  if (!o) return false;
  LerDadosServico(*o, false);
  LerPrestadorRps(*o);
  LerTomador(*o);
  LerIdentificacaoRps(*o);
  LerServicos(*o);
  return true;
}

// The note's own members, its activity (RPS) or its cancellation (NFS-e),
// the remarks and the amounts with their totals.
void TNFSeR_eISS::LerDadosServico(const Json& o, bool nfse) {
  TNFSe& n = NFSe;
  if (nfse) {
    LerCamposLidos(o, kNotaLida, n);
    if (const Json* r = Objeto(o, "Rps")) LerCamposLidos(*r, kRpsDaNotaLido, n);
    LerCancelamento(o);
  } else {
    LerCamposLidos(o, kRpsRaizLida, n);
    // The nature and the activity are read for an RPS only; in an issued note these fields are
    // left alone.
    if (Tem(o, "NaturezaOperacao")) n.NaturezaOperacao = StrToNaturezaOperacao(Texto(o, "NaturezaOperacao"));
    if (const Json* a = Objeto(o, "Atividade")) {
      LerCamposLidos(*a, kAtividadeLida, n);
      n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
    }
  }
  n.OutrasInformacoes = nfse::ComCRLF(Texto(o, "Observacoes"), FpQuebradeLinha);
  if (const Json* v = Objeto(o, "Valores")) {
    LerCamposLidos(*v, kValoresLidos, n);
    n.Servico.Valores.IssRetido = Texto(o, "IssRetido") == "N" ? stNormal : stRetencao;
    // Runs after the amounts' rows, from which it derives the totals and the net amount.
    TBauhausLayout::Totais(n.Servico.Valores);
  }
}

void TNFSeR_eISS::LerCancelamento(const Json& o) {
  if (!Objeto(o, "Cancelamento")) return;
  TNFSe& n = NFSe;
  // The vendor's number is kept in Situacao even when kSituacaoLida has no entry for it;
  // SituacaoNfse then stays unchanged. The reason is read for -2 alone.
  n.Situacao = static_cast<int>(Inteiro(o, "SituacaoNfse"));
  for (const auto& [codigo, status] : kSituacaoLida)
    if (n.Situacao == codigo) n.SituacaoNfse = status;
  if (n.Situacao == -2) n.MotivoCancelamento = Texto(o, "Motivo");
}

// The provider's CNPJ padded to 14, never cut.
void TNFSeR_eISS::LerPrestador(const Json& o) {
  const Json* p = Objeto(o, "Prestador");
  if (!p) return;
  auto& pr = NFSe.Prestador;
  LerCamposLidos(*p, kPrestadorLido, NFSe);
  // Has to follow LerCamposLidos, whose "Cnpj" row stores a value cut to 14 characters; this line
  // overwrites it with the whole one.
  pr.IdentificacaoPrestador.CpfCnpj = Preenchido(Texto(*p, "Cnpj"), 14, false);
  LerEndereco(*p, pr.Endereco);
  LerContato(*p, pr.Contato);
}

void TNFSeR_eISS::LerPrestadorRps(const Json& o) {
  if (const Json* p = Objeto(o, "Prestador")) LerCamposLidos(*p, kPrestadorRpsLido, NFSe);
}

void TNFSeR_eISS::LerTomador(const Json& o) {
  const Json* x = Objeto(o, "Tomador");
  if (!x) return;
  auto& t = NFSe.Tomador;
  LerCamposLidos(*x, kTomadorLido, NFSe);
  const std::string tipo = Texto(*x, "TipoPessoa");
  const bool pf = tipo != "J" && tipo != "2";
  t.IdentificacaoTomador.CpfCnpj = Preenchido(Texto(*x, "NrDocumento"), pf ? 11 : 14, false);
  LerEndereco(*x, t.Endereco);
  LerContato(*x, t.Contato);
  // A legal person in or out of the provider's municipality.
  const bool fora = t.Endereco.CodigoMunicipio != NFSe.Prestador.Endereco.CodigoMunicipio;
  t.IdentificacaoTomador.Tipo = pf ? tpPF : fora ? tpPJforaMunicipio : tpPJdoMunicipio;
}

void TNFSeR_eISS::LerIdentificacaoRps(const Json& o) {
  // The RPS's date goes to DataEmissaoRps only. DataEmissao keeps what the note's own rows gave
  // it, as under the rule dataSoDoRps of the other reader.
  if (const Json* r = Objeto(o, "Rps")) LerCamposLidos(*r, kRpsLido, NFSe);
}

void TNFSeR_eISS::LerServicos(const Json& o) {
  const Json* l = Lista(o, "Servicos");
  if (!l) return;
  for (const Json& e : *l) {
    auto& i = NFSe.Servico.ItemServico.New();
    i.Unidade = Texto(e, "Unidade");
    i.Descricao = nfse::ComCRLF(Texto(e, "Descricao"), FpQuebradeLinha);
    i.Quantidade = Numero(e, "Quantidade");
    // The unit price is rounded to four decimals first, so the total below agrees with the price
    // that is stored.
    i.ValorUnitario = std::round(Numero(e, "ValorUnitario") * 10000) / 10000;
    i.ValorTotal = i.ValorUnitario * i.Quantidade;
  }
}

void TNFSeR_eISS::LerEndereco(const Json& o, TEndereco& e) {
  const Json* x = Objeto(o, "Endereco");
  if (!x) return;
  for (const auto& [tag, membro] : kEnderecoLido) e.*membro = Texto(*x, tag);
  e.CodigoMunicipio = NormatizarCodMunicipio(Texto(*x, "Municipio"));
  std::string uf;
  e.xMunicipio = ObterNomeMunicipio(InteiroDe(e.CodigoMunicipio, 0), uf);
  if (e.UF.empty()) e.UF = uf;
}

void TNFSeR_eISS::LerContato(const Json& o, TContato& c) {
  if (const Json* x = Objeto(o, "Contato"))
    for (const auto& [tag, membro] : kContatoLido) c.*membro = Texto(*x, tag);
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceBauhaus::Chamar(const std::string& m) {
  // A query's text is its URL's: no body goes.
  return Executar({}, FMethod == "GET" ? std::string() : m, {}, {});
}

void TFiscNFSeXWebserviceBauhaus::SetHeaders(std::vector<std::string>& headers) {
  // The configured key is sent exactly as it stands, with no scheme word in front of it.
  headers.push_back("Authorization: " + FOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAutoriz);
}

std::string TFiscNFSeXWebserviceBauhaus::Reparar(std::string s) {
  // Drops a stray quote between two closing braces, which would make the text invalid JSON:
  // {"a":{"b":"c"}"} becomes {"a":{"b":"c"}}. It recognises the place by the quote that ends the
  // last string value before the first brace.
  return texto::Substituir(SemDeclaracaoJson(s), "\"}\"}", "\"}}");
}

// The base class treats the answer first, and the repair works on its result, before a provider
// method parses it.
std::string TFiscNFSeXWebserviceBauhaus::TratarXmlRetornado(const std::string& aXML) {
  return Reparar(TFiscNFSeXWebserviceRest::TratarXmlRetornado(aXML));
}

// ---- provider ------------------------------------------------------------------

namespace {
constexpr std::string_view kAjustesBauhaus[] = {
    "RequerChaveAutorizacao=1", "EnviarUnitario=1", "ConsultarRps=1", "CancelarNfse=1", "SubstituirNfse=1",
    "Validar=0",
};
}  // namespace

void TFiscNFSeProviderBauhaus::Configuracao() {
  // The base configuration comes first so that the settings made below are the ones that remain.
  TJsonLayoutProvider::Configuracao();
  ConfigurarServicoJson(FConfigGeral, meUnitario);
  Ajustar(kAjustesBauhaus);
  FConfigGeral.ServicosDisponibilizados.ConsultarNfse = true;
  SetXmlNameSpace("");
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderBauhaus::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  // The address and the verb come from FpPath and FpMethod, so the preparing method must have run
  // for this same request; otherwise the previous request's query and verb would be used.
  return std::make_unique<TFiscNFSeXWebserviceBauhaus>(FAOwner, m, url + FpPath, FpMethod, "application/json");
}

void TFiscNFSeProviderBauhaus::TratarErros(const Json& j, TNFSeWebserviceResponse& r) {
  const Json* m = Objeto(j, "Message");
  // An answer without a "Message" object adds no error, which lets Ler go on to the data.
  if (!m) return;
  std::string detalhes;
  if (const Json* l = Lista(*m, "DetailError"))
    for (const Json& e : *l) detalhes = (e.is_string() ? e.get<std::string>() : Compacto(e)) + "\r" + detalhes;
  const std::string codigo = Texto(*m, "Code");
  // The error code is the three characters after the first five: "ABCDE123" gives "123". A code of
  // five characters or fewer gives an empty one. The texts for users and for developers are joined
  // by a carriage return, and trailing blanks are trimmed.
  r.AdicionarErro(texto::TrimFisc(codigo.size() > 5 ? codigo.substr(5, 3) : std::string()),
                  texto::TrimDireita(Texto(*m, "Message") + "\r" + Texto(*m, "MessageDev")),
                  texto::TrimDireita(Texto(*m, "Detail") + "\r" + Texto(*m, "DetailDev") + "\r" + detalhes));
}

void TFiscNFSeProviderBauhaus::AvisoAmbienteTeste(TNFSeEmiteResponse& r, const std::string& mensagem) {
  if (mensagem.find("AMBIENTE DE TESTE") == std::string::npos) return;
  // Ler computes Sucesso again once this returns. The error added below is what keeps it false;
  // this assignment alone would not last.
  r.Sucesso = false;
  r.NumeroNota.clear();
  r.DescSituacao = "ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.";
  r.AdicionarErro("X999", mensagem,
                  "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ DO EMISSOR");
}

// The common path of the answers: an empty one is an error at once, then the vendor's errors are
// collected, and ler runs only if r holds none. An exception from parsing or from ler becomes
// error X999 and does not reach the caller. Sucesso is settled last, so errors added inside ler
// count as well.
void TFiscNFSeProviderBauhaus::Ler(TNFSeWebserviceResponse& r, const std::function<void(const Json&)>& ler) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  try {
    const Json j = json_layout::Ler(r.ArquivoRetorno);
    LerErros(j, r);
    if (r.Erros().Count() == 0) ler(Raiz(j));
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  r.Sucesso = r.Erros().Count() == 0;
}

void TFiscNFSeProviderBauhaus::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // The note's JSON is the whole request body; nothing is wrapped around it here.
  r.ArquivoEnvio = p.Xml;
  FpMethod = "POST";
  FpPath = CaminhoEmissao();
}

// The members of an answer's "DadosNfse" (or of its object grupo) into the
// response by a one-line expression over the member's text s ("" when the
// member or its object is missing).
struct TRespostaBauhaus {
  // Null when the member sits directly in "DadosNfse".
  const char* grupo;
  const char* tag;
  void (*ler)(TNFSeWebserviceResponse& r, const std::string& s);
};

namespace {
#define R(expr) [](TNFSeWebserviceResponse& r, const std::string& s) { expr; }
constexpr TRespostaBauhaus kEmitida[] = {{nullptr, "Numero", R(r.NumeroNota = s)}};
constexpr TRespostaBauhaus kCancelada[] = {
    {nullptr, "Numero", R(r.NumeroNota = s)},
    {nullptr, "DataCancelamento", R(r.DataCanc = DataIso(s))},
};
// The RPS's number is put into NumeroLote, where TratarNota picks it up to find the note.
// SituacaoNfse feeds two fields: the raw text, and a description that is "Cancelada" for "2" and
// "Normal" otherwise.
constexpr TRespostaBauhaus kNotaConsultada[] = {
    {nullptr, "NumeroNfse", R(r.NumeroNota = s)},
    {nullptr, "CodigoValidacao", R(r.Protocolo = s)},
    {nullptr, "SituacaoNfse", R(r.Situacao = s)},
    {"Rps", "Serie", R(r.SerieNota = s)},
    {nullptr, "DataEmissao", R(r.Data = DataIso(s))},
    {"Rps", "Numero", R(r.NumeroLote = s)},
    {nullptr, "LinkNfse", R(r.Link = texto::Substituir(s, "&amp;", "&"))},
    {nullptr, "SituacaoNfse", R(r.DescSituacao = s == "2" ? "Cancelada" : "Normal")},
};
#undef R
}  // namespace

// Applies the rows to "DadosNfse" and then calls ler with that object and the root. Without the
// object semDados is called instead, if given, and no error is added. A missing member still runs
// its row with an empty text, so an old value in the response does not survive.
void TFiscNFSeProviderBauhaus::LerDados(TNFSeWebserviceResponse& r, std::span<const TRespostaBauhaus> campos,
                                        const std::function<void(const Json& d, const Json& j)>& ler,
                                        const std::function<void(const Json& j)>& semDados) {
  Ler(r, [&](const Json& j) {
    const Json* d = Objeto(j, "DadosNfse");
    if (!d) {
      if (semDados) semDados(j);
      return;
    }
    for (const TRespostaBauhaus& c : campos) {
      const Json* o = c.grupo ? Objeto(*d, c.grupo) : d;
      c.ler(r, o ? Texto(*o, c.tag) : std::string());
    }
    if (ler) ler(*d, j);
  });
}

void TFiscNFSeProviderBauhaus::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  // The number is stored by the row first, so the test-environment notice can clear it afterwards.
  LerDados(r, kEmitida, [&](const Json& d, const Json&) { AvisoAmbienteTeste(r, Texto(d, "Mensagem")); });
}

void TFiscNFSeProviderBauhaus::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  // The number goes into the address encoded, so that it cannot change it.
  r.ArquivoEnvio = "?NumeroRps=" + r.NumeroRps;
  FpPath = "?NumeroRps=" + provedores::CodificarUrl(r.NumeroRps);
  FpMethod = "GET";
}

void TFiscNFSeProviderBauhaus::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  // Only the query by number has a form of its own here; the other kinds are left to the base
  // class, both in this method and when the answer is treated.
  if (r.InfConsultaNFSe().tpConsulta != tcPorNumero) return TJsonLayoutProvider::PrepararConsultaNFSe(r);
  PrepararConsultaNFSeporNumero(r);
}

void TFiscNFSeProviderBauhaus::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  // Sets the method to the plain note query, whichever entry point led here.
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = "?NumeroNfse=" + i.NumeroIniNFSe;
  FpPath = "?NumeroNfse=" + provedores::CodificarUrl(i.NumeroIniNFSe);
  FpMethod = "GET";
}

void TFiscNFSeProviderBauhaus::TratarNota(TNFSeWebserviceResponse& r) {
  // The vendor's document as it came (without a wrapper of ours).
  auto documento = [&](const Json& j) { return Embrulhado() ? Compacto(j) : r.ArquivoRetorno; };
  // An answer without the NFS-e's data: kept as a new note where the vendor
  // asks for it (no number to find a note by), else left.
  auto semDados = [&](const Json& j) {
    if (KeepsAnswerWithoutData()) SalvarXmlNfse(CarregarXmlNfse(nullptr, documento(j)));
  };
  LerDados(r, kNotaConsultada, [&](const Json& d, const Json& j) {
    // The row has already stored the raw situation. The cancellation date is looked for only when
    // that is "2", and is left alone when the "Cancelamento" object is missing.
    if (r.Situacao == "2")
      if (const Json* c = Objeto(d, "Cancelamento")) r.DataCanc = DataIso(Texto(*c, "Data"));
    auto& notas = FAOwner.NotasFiscais();
    // The RPS's number is preferred, and the issued number serves when the answer carries none.
    // When no loaded note matches, the null target makes CarregarXmlNfse take the document as a
    // new note.
    TNotaFiscal* alvo = !r.NumeroLote.empty() ? notas.FindByRps(r.NumeroLote) : notas.FindByNFSe(r.NumeroNota);
    TNotaFiscal& nota = CarregarXmlNfse(alvo, documento(j));
    SalvarXmlNfse(nota);
    const std::string compactado = LeAnexo() ? Texto(d, "XmlCompactado") : std::string();
    // The attachment is optional: the note has been loaded and saved by now, so leaving here is a
    // normal end and adds no error.
    if (compactado.empty()) return;
    std::string xml = AnexoSemCabecalho() ? DescompactarBase64OuDeflate(compactado) : DescompactarBase64(compactado);
    // Only the "ComplNfse" element of the unpacked text is kept. When it is not there, X203 is
    // reported although the JSON note has already been saved.
    xml = dfe::RemoverEspacosEntreTags(ExtrairElemento(xml, "ComplNfse"));
    if (xml.empty()) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    dfe::TFiscXmlDocument doc;
    // The document is parsed but not used afterwards; a failure that throws here stops the method
    // before a file is written, and Ler reports it.
    doc.LoadFromXml(xml);
    auto& cfg = FAOwner.ConfiguracoesNFSe();
    // The long name from the note's provider document when so set; the short
    // one comes from the answer and is kept inside the folder.
    const std::string cnpj = texto::LetrasENumerosMaiusculas(nota.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj);
    const std::string nome = cfg.Arquivos().NomeLongoNFSe
                                 ? FiscNFSeXConversao::GerarNomeLongoNFSe(cfg.WebServices().UFCodigo(), r.Data, cnpj,
                                                                          56, NumeroDoTexto(r.NumeroNota))
                                 : provedores::CodificarUrl(r.NumeroNota + r.SerieNota);
    // The file takes the XML extension.
    FConfigGeral.FormatoArqNota = tfaXml;
    // Puts the note format back to JSON when the scope ends, also when saving throws. Ler catches
    // such an exception and the provider lives on, so without this guard later notes would be
    // saved with the XML setting.
    struct TVoltaJson {
      TFormatoArq& f;
      ~TVoltaJson() { f = tfaJson; }
    } volta{FConfigGeral.FormatoArqNota};
    SalvarArquivoNfse(nome, xml);
  }, semDados);
}

void TFiscNFSeProviderBauhaus::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) { TratarNota(r); }

void TFiscNFSeProviderBauhaus::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  if (r.InfConsultaNFSe().tpConsulta != tcPorNumero) return TJsonLayoutProvider::TratarRetornoConsultaNFSe(r);
  TratarRetornoConsultaNFSeporNumero(r);
}

void TFiscNFSeProviderBauhaus::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  // For a return type other than trXml the answer is not parsed, and Sucesso is not set here.
  if (r.InfConsultaNFSe().tpRetorno == trXml) TratarNota(r);
}

namespace {
// The checks of the cancellation and of the substitution, in their order.
const TExigencia<TInfCancelamento> kCancela[] = {
    {"X108", "Número da NFSe não informado.", [](const TInfCancelamento& i) { return i.NumeroNFSe.empty(); }},
    {"X110", "Motivo do Cancelamento não informado.",
     [](const TInfCancelamento& i) { return i.MotCancelamento.empty(); }},
};
// Each test returns true when its field is missing, which is when its error applies. The
// substitute's number is demanded here only, not for a plain cancellation.
const TExigencia<TInfCancelamento> kSubstitui[] = {
    {"X108", "Número da NFSe não informado.", [](const TInfCancelamento& i) { return i.NumeroNFSe.empty(); }},
    {"X135", "Número da NFSe Substituta não informado.",
     [](const TInfCancelamento& i) { return i.NumeroNFSeSubst.empty(); }},
    {"X110", "Motivo do Cancelamento não informado.",
     [](const TInfCancelamento& i) { return i.MotCancelamento.empty(); }},
};
// The cancellation's request (the substitute's number for a substitution).
struct TCtxCancelaB {
  // Holds references only, so it must not outlive the request data and the configuration.
  // PedirCancelamento builds it on the stack and uses it up at once.
  const TInfCancelamento& i;
  const std::string& im;
  bool substituicao;
};
#define M(expr) QUINVO_MEMBRO(TCtxCancelaB, expr)
// "Substituta" is written only when the context says substitution; a plain cancellation leaves the
// member out altogether instead of sending 0.
const TMembro kCancelaNota[] = {
    {"Numero", jmInteiro, true, M(Int(InteiroDe(c.i.NumeroNFSe, 0)))},
    {"Substituta", jmInteiro, true, M(Int(InteiroDe(c.i.NumeroNFSeSubst, 0))),
     QUINVO_QUANDO(TCtxCancelaB, c.substituicao)},
};
const TMembro kCancelaMotivo[] = {{"Motivo", jmTexto, true, M(Txt(c.i.MotCancelamento))}};
// Here the registration goes as a number, while the note's own "Prestador" sends it as text:
// "012-3" is written as 123.
const TMembro kCancelaPrestador[] = {
    {"InscricaoMunicipal", jmInteiro, true, M(Int(InteiroDe(texto::SomenteNumeros(c.im), 0)))},
};
#undef M
const TObjetoJson kCancelaObjetos[] = {{"Cancelamento", kCancelaMotivo}, {"Prestador", kCancelaPrestador}};
const TObjetoJson kCancelaDados = {"DadosNota", kCancelaNota, kCancelaObjetos};
}  // namespace

// The cancellation's request after its checks.
void TFiscNFSeProviderBauhaus::PedirCancelamento(TNFSeWebserviceResponse& r, const TInfCancelamento& i,
                                                 std::span<const TExigencia<TInfCancelamento>> exigencias,
                                                 bool substituicao) {
  // When a check fails, ArquivoEnvio, FpMethod and FpPath all stay as they were.
  if (!Conferir(r, exigencias, i)) return;
  const TCtxCancelaB c{i, FAOwner.ConfiguracoesNFSe().Geral().Emitente.InscMun, substituicao};
  r.ArquivoEnvio = Compacto(Json{{kCancelaDados.nome, ObjetoJson(kCancelaDados, &c)}});
  FpMethod = "POST";
  // The request goes to the bare service address. A path left over from an earlier query, such as
  // "?NumeroNfse=5", would otherwise be appended to it.
  FpPath.clear();
}

void TFiscNFSeProviderBauhaus::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  PedirCancelamento(r, r.InfCancelamento(), kCancela, false);
}

void TFiscNFSeProviderBauhaus::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  PedirCancelamento(r, r.InfCancelamento(), kSubstitui, true);
}

void TFiscNFSeProviderBauhaus::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) { LerDados(r, kCancelada); }

// The same rows serve as for a cancellation, so NumeroNota and DataCanc are filled from the same
// two members.
void TFiscNFSeProviderBauhaus::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) { LerDados(r, kCancelada); }

}  // namespace quinvo::nfse
