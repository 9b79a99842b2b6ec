/*
 * Builds, sends and reads the "Nota" documents of one municipal service layout, driven by tables
 * that pair element names with note members. An issued RPS goes from the writer, one document per
 * call, through Operar, which escapes it into the call body beside the registration and password.
 * The answer comes back decoded, LerResposta collects its errors and finds the note, and the
 * reader fills the component's first note from it. A cancellation follows the same path, but its
 * document is assembled as text in PrepararCancelaNFSe. Writer and RPS reader share one amounts
 * table, so a change there alters both directions.
 */
#include "nfse/providers/issLencois.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/own_layout_answer_root.h"
#include "nfse/providers/own_layout_xml_namespace.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe6;
using dfe::tcInt;
using dfe::tcStr;

// Namespaces of the two messages, spelled like the schema file names in kAjustesLencois.
// TratarXmlRetornado removes the first one as literal text, so a change here has to be repeated
// there.
constexpr const char* kNsGeracao = "NotaFiscal-Geracao.xsd";
constexpr const char* kNsCancelamento = "NotaFiscal-Cancelamento.xsd";

namespace {

// The amounts of the RPS, written and read in this order (PIS and COFINS
// twice: as values and as retentions).
struct TValorRps {
  // Decides the decimals written: tcDe2 for money, tcDe6 for the rate. The reader ignores it and
  // uses just the tag and the member.
  dfe::TFiscTipoCampo tipo;
  const char* tag;
  // Largest size accepted by the writer; the smallest is fixed at 1 in GerarXml.
  int max;
  // Pointer to member, so that one row serves both the assignment when reading and the value when
  // writing.
  double TValores::*membro;
};
// Row order is element order in the document, so a new amount has to be placed where the layout
// expects it. ValorPis and ValorCofins appear in two rows each: the writer repeats the value, and
// on reading the later row, the retention, is the one that stays.
constexpr TValorRps kValoresRps[] = {
    {tcDe2, "ValorTotal", 15, &TValores::ValorServicos}, {tcDe2, "ValorDeducao", 15, &TValores::ValorDeducoes},
    {tcDe6, "Aliquota", 7, &TValores::Aliquota},         {tcDe2, "ValorPIS", 15, &TValores::ValorPis},
    {tcDe2, "ValorCOFINS", 15, &TValores::ValorCofins},  {tcDe2, "RetencaoIRRF", 15, &TValores::ValorIr},
    {tcDe2, "RetencaoINSS", 15, &TValores::ValorInss},   {tcDe2, "RetencaoPIS", 15, &TValores::ValorPis},
    {tcDe2, "RetencaoCOFINS", 15, &TValores::ValorCofins}, {tcDe2, "RetencaoCSLL", 15, &TValores::ValorCsll},
};
// The amounts of a returned note.
constexpr std::pair<const char*, double TValores::*> kValoresNota[] = {
    {"BaseDeCalculo", &TValores::BaseCalculo}, {"ValorISS", &TValores::ValorIss},
    {"ValorTotal", &TValores::ValorServicos},  {"ValorDeducao", &TValores::ValorDeducoes},
    {"Aliquota", &TValores::Aliquota},         {"ValorPIS", &TValores::ValorPis},
    {"ValorCOFINS", &TValores::ValorCofins},
};
// The retention elements of a returned note and the flags they set.
constexpr std::pair<const char*, TnfseSimNao TValores::*> kRetidos[] = {
    {"RetencaoIRRF", &TValores::RetidoIr},   {"RetencaoINSS", &TValores::RetidoInss},
    {"RetencaoPIS", &TValores::RetidoPis},   {"RetencaoCOFINS", &TValores::RetidoCofins},
    {"RetencaoCSLL", &TValores::RetidoCsll},
};
// The address of a returned note's provider and taker.
constexpr TLeituraDe<TEndereco> kEnderecoNota[] = {
    {"Logradouro", &TEndereco::Endereco}, {"Numero", &TEndereco::Numero},
    {"Complemento", &TEndereco::Complemento}, {"Bairro", &TEndereco::Bairro},
    {"CidadeIBGE", &TEndereco::CodigoMunicipio}, {"Cidade", &TEndereco::xMunicipio},
    {"Estado", &TEndereco::UF}, {"Cep", &TEndereco::CEP},
};
// The address of an RPS's taker.
constexpr TLeituraDe<TEndereco> kEnderecoRps[] = {
    {"Logradouro", &TEndereco::Endereco}, {"Numero", &TEndereco::Numero},
    {"Complemento", &TEndereco::Complemento}, {"Bairro", &TEndereco::Bairro},
    {"Municipio", &TEndereco::CodigoMunicipio},
};

// The texts of an RPS and of a returned note, by the group they sit in.
#define M QUINVO_TEXTO
// Only texts that sit directly under the root are listed here; the taker, the dates and the
// amounts have readers of their own.
constexpr TCampoLido kRps[] = {
    {"InscricaoMunicipal", M(Prestador.IdentificacaoPrestador.InscricaoMunicipal)},
    {"CidadeExecucao", M(Servico.CodigoMunicipio)},
    {"Descricao", M(Servico.Discriminacao)},
};
constexpr TCampoLido kTomadorRps[] = {
    {"CPF_CNPJ", M(Tomador.IdentificacaoTomador.CpfCnpj)},
    {"Nome", M(Tomador.RazaoSocial)},
    {"Email", M(Tomador.Contato.Email)},
};
// "Inscricao" is the CPF or CNPJ in a returned note, while the RPS calls the taker's "CPF_CNPJ";
// the two documents therefore need separate tables.
constexpr TCampoLido kPrestadorNota[] = {
    {"Inscricao", M(Prestador.IdentificacaoPrestador.CpfCnpj)},
    {"InscricaoMunicipal", M(Prestador.IdentificacaoPrestador.InscricaoMunicipal)},
    {"RazaoSocial", M(Prestador.RazaoSocial)},
    {"NomeFantasia", M(Prestador.NomeFantasia)},
};
// This group sits inside "Prestador" in the answer, although its values fill the service's
// members.
constexpr TCampoLido kAtividadeNota[] = {
    {"Codigo", M(Servico.ItemListaServico)},
    {"Descricao", M(Servico.xItemListaServico)},
    {"CidadeExecucao", M(Servico.CodigoMunicipio)},
};
constexpr TCampoLido kTomadorNota[] = {
    {"Inscricao", M(Tomador.IdentificacaoTomador.CpfCnpj)},
    {"InscricaoMunicipal", M(Tomador.IdentificacaoTomador.InscricaoMunicipal)},
    {"Nome", M(Tomador.RazaoSocial)},
    {"Email", M(Tomador.Contato.Email)},
};
#undef M

// The provider's settings: one RPS per call, the issuer's login instead of
// a certificate, and each service's schema.
constexpr std::string_view kAjustesLencois[] = {
    "Identificador=",
    "UseCertificateHTTP=0",
    "ModoEnvio=meUnitario",
    "ConsultaNFSe=0",
    "RequerCertificado=0",
    "RequerLogin=1",
    "EnviarUnitario=1",
    "CancelarNfse=1",
    "InfElemento.LoteRps=InfDeclaracaoPrestacaoServico",
    "DocElemento.LoteRps=Rps",
    "XSD=***",
    "Validar=1",
    "XSD.CancelarNFSe=NotaFiscal-Cancelamento.xsd",
    "XSD.GerarNFSe=NotaFiscal-Geracao.xsd",
};

}  // namespace

// ---- writer ------------------------------------------------------------------

TFiscXmlNodePtr TNFSeW_ISSLencois::GerarPASNF() {
  // Carries the number and the issue date of the RPS being sent. Its name also matters to the
  // reader, because LerXml recognises an RPS by finding "PASNF" in the text.
  auto pas = CreateElement("PASNF");
  Campo(pas.get(), tcStr, "Numero", 1, 5, 1, NFSe.Numero);
  Campo(pas.get(), tcDat, "Data", 10, 10, 1, NFSe.DataEmissao);
  return pas;
}

// The element is returned in every case, so GerarXml can append the result without a null check.
TFiscXmlNodePtr TNFSeW_ISSLencois::GerarTomador() {
  auto tom = CreateElement("Tomador");
  const auto& t = NFSe.Tomador;
  // Reduced to letters and digits first, so a document holding nothing but punctuation counts as
  // absent in the test below.
  const std::string doc = texto::LetrasENumerosMaiusculas(t.IdentificacaoTomador.CpfCnpj);
  // With all five values blank the taker is unidentified, and the bare element goes out without
  // children.
  if (doc.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() &&
      t.Contato.Email.empty())
    return tom;
  // State "EX" marks a taker abroad, who gets no CPF_CNPJ element; for the others the element is
  // requested even when the document is empty.
  if (t.Endereco.UF != "EX") Campo(tom.get(), tcStr, "CPF_CNPJ", 11, 14, 1, doc);
  Campo(tom.get(), tcStr, "Nome", 1, 50, 0, t.RazaoSocial);
  tom->AppendChild(GerarEnderecoTomador());
  Campo(tom.get(), tcStr, "Email", 1, 50, 1, t.Contato.Email);
  const bool pj = texto::LetrasENumerosMaiusculas(NFSe.Prestador.IdentificacaoPrestador.CpfCnpj).size() > 11;
  Campo(tom.get(), tcStr, "Particular", 1, 1, 1, pj ? "0" : "1");
  return tom;
}

// Writes street, number, complement, district and municipality code; the state and the postal code
// of the address are not part of this group.
TFiscXmlNodePtr TNFSeW_ISSLencois::GerarEnderecoTomador() {
  const TEndereco& e = NFSe.Tomador.Endereco;
  auto end = CreateElement("Endereco");
  // The first entry spells out std::tuple because the list's element type is deduced from it; the
  // other braces are then converted to that type. All four are texts written with occurrence 1.
  for (const auto& [tag, max, membro] : {std::tuple{"Logradouro", 55, &TEndereco::Endereco},
                                         {"Numero", 15, &TEndereco::Numero},
                                         {"Complemento", 25, &TEndereco::Complemento},
                                         {"Bairro", 75, &TEndereco::Bairro}})
    Campo(end.get(), tcStr, tag, 1, max, 1, e.*membro);
  // Punctuation is dropped before the size check, since the code must have exactly 7 digits.
  Campo(end.get(), tcStr, "Municipio", 7, 7, 1, texto::SomenteNumeros(e.CodigoMunicipio));
  return end;
}

// A null result means that the whole group is left out, which GerarXml tests before appending. The
// condition is simply a positive MunicipioIncidencia.
TFiscXmlNodePtr TNFSeW_ISSLencois::GerarRecolhimentoFora() {
  if (NFSe.Servico.MunicipioIncidencia <= 0) return nullptr;
  auto fora = CreateElement("RecolhimentoFora");
  Campo(fora.get(), tcDe6, "Aliquota", 1, 8, 1, NFSe.Servico.Valores.Aliquota);
  // 1 when the taker is responsible for the retention, 0 for any other value; LerRecolhimentoFora
  // reverses this mapping.
  Campo(fora.get(), tcInt, "Obrigacao", 1, 1, 1, NFSe.Servico.ResponsavelRetencao == rtTomador ? 1LL : 0LL);
  return fora;
}

// Appends the children in the order the document shows them, so moving a statement moves an
// element. The finished tree replaces the previous document only at the end.
bool TNFSeW_ISSLencois::GerarXml() {
  Configuracao();
  // Alerts of an earlier run on the same writer would otherwise be mixed with those of this note.
  ListaDeAlertas().Clear();
  const TNFSe& n = NFSe;
  auto raiz = CreateElement("Nota");
  // The namespace comes from the provider's configuration and not from the constant above; when it
  // is empty the root is left without one.
  if (const std::string& ns = FpAOwner.ConfigMsgDados().XmlRps.xmlns; !ns.empty()) raiz->SetNamespace(ns);
  // The digits of the RPS number followed by the series: number "12-3" with series "A" gives
  // "123A".
  NFSe.InfID.ID = texto::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  // Plain pointer used by the lambda below. It stays valid because raiz owns the node until the
  // move into the document at the end.
  TFiscXmlNode* r = raiz.get();
  // The document's own elements have the field id "#", those of its groups "#1".
  const auto CampoNota = [&](dfe::TFiscTipoCampo tipo, const char* tag, int min, int max, const dfe::TFiscVariant& v) {
    r->AppendChild(AddNode(tipo, "#", tag, min, max, 1, v));
  };
  CampoNota(tcStr, "Versao", 1, 3, "1.1");
  CampoNota(tcStr, "InscricaoMunicipal", 1, 5, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  r->AppendChild(GerarPASNF());
  r->AppendChild(GerarTomador());
  // Does not use CampoNota, which fixes the occurrence at 1: this element is passed with 0.
  r->AppendChild(AddNode(tcStr, "#", "CidadeExecucao", 1, 7, 0, n.Servico.CodigoMunicipio));
  std::string desc = n.Servico.Discriminacao;
  // The issuer's line-break marker is exchanged for the configured one. An empty marker means no
  // replacement, so the description goes as it is.
  if (!Opcoes().QuebraLinha().empty())
    desc = texto::Substituir(desc, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha);
  CampoNota(tcStr, "Descricao", 1, 1000, desc);
  const auto& v = n.Servico.Valores;
  // The member pointer picks each amount out of Valores; every row is passed with occurrence 1,
  // zero amounts included.
  for (const auto& f : kValoresRps) CampoNota(f.tipo, f.tag, 1, f.max, v.*f.membro);
  CampoNota(tcInt, "EnviarEmail", 1, 1, 1LL);
  CampoNota(tcInt, "TributacaoISS", 1, 1, 0LL);
  // Optional group, and the last one of the document; the pointer is null when there is no
  // municipality of incidence.
  if (auto fora = GerarRecolhimentoFora()) r->AppendChild(std::move(fora));
  Document().Clear();
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader ------------------------------------------------------------------

void TNFSeR_ISSLencois::LerPASNF(const TFiscXmlNode* n) {
  // Without the group the number and the date keep what the note already held.
  if (!n) return;
  NFSe.Numero = Texto(n, "Numero");
  NFSe.DataEmissao = DataDoCampoOuVazia(n, "Data", tcDat);
}

// The address is a nested group with its own null check, so a taker without one still gets its
// other texts.
void TNFSeR_ISSLencois::LerTomador(const TFiscXmlNode* n) {
  if (!n) return;
  LerCamposLidos(n, kTomadorRps, NFSe, {});
  LerEnderecoTomador(Filho(n, "Endereco"));
}

void TNFSeR_ISSLencois::LerEnderecoTomador(const TFiscXmlNode* n) {
  if (!n) return;
  TEndereco& e = NFSe.Tomador.Endereco;
  LerLeituras(n, kEnderecoRps, e);
  // Runs after the table has filled CodigoMunicipio, because the lookup takes its code from there.
  NomearMunicipio(*this, e, CodigoIbge(e.CodigoMunicipio));
}

void TNFSeR_ISSLencois::LerRecolhimentoFora(const TFiscXmlNode* n) {
  if (!n) return;
  // Only "1" means the taker; "0", another text or an empty one gives the provider. When the whole
  // group is absent the responsibility is left untouched.
  NFSe.Servico.ResponsavelRetencao = Texto(n, "Obrigacao") == "1" ? rtTomador : rtPrestador;
  NFSe.Servico.Valores.Aliquota = Decimal(n, "Aliquota");
}

// Reverse of GerarXml. The root is the "Nota" itself, so texts and amounts are read straight under
// it and the three groups through their readers.
bool TNFSeR_ISSLencois::LerXmlRps(const TFiscXmlNode* n) {
  TNFSe& d = NFSe;
  LerCamposLidos(n, kRps, d, {});
  LerPASNF(Filho(n, "PASNF"));
  LerTomador(Filho(n, "Tomador"));
  auto& v = d.Servico.Valores;
  // Since the table names two members twice, the second reading overwrites the first. A document
  // made by GerarXml carries the same number in both places, for instance 6.50 in ValorPIS and in
  // RetencaoPIS, and so loses nothing.
  for (const auto& f : kValoresRps) v.*f.membro = Decimal(n, f.tag);
  // Has to follow the loop: the group's own Aliquota replaces the one just read from the root.
  LerRecolhimentoFora(Filho(n, "RecolhimentoFora"));
  return true;
}

// Fills the note from an answer. The groups are read in a required order: the provider before the
// taker, whose kind depends on the provider's city, and the amounts before the totals derived from
// them.
bool TNFSeR_ISSLencois::LerXmlNfse(const TFiscXmlNode* n) {
  TNFSe& d = NFSe;
  // Only the exact text "0" means cancelled; a missing element or another value leaves the note
  // normal. Note and RPS status are set together so that they agree.
  const bool cancelada = Texto(n, "Situacao") == "0";
  d.SituacaoNfse = cancelada ? snCancelado : snNormal;
  d.StatusRps = cancelada ? srCancelado : srNormal;
  d.Numero = Texto(n, "Numero");
  d.DataEmissao = DataDoCampoOuVazia(n, "EmissaoData", tcDat);
  // The answer's issue date also serves as the competence.
  d.Competencia = d.DataEmissao;
  d.CodigoVerificacao = Texto(n, "CodigoValidacao");
  d.NfseSubstituida.clear();
  d.RegimeEspecialTributacao = retNenhum;
  d.RpsSubstituido.Numero.clear();
  d.RpsSubstituido.Serie.clear();
  d.RpsSubstituido.Tipo = trRPS;
  if (const TFiscXmlNode* p = Filho(n, "Prestador")) {
    auto& pr = d.Prestador;
    LerCamposLidos(p, kPrestadorNota, d, {});
    // Only "0" says the provider is outside the simplified regime; any other text, an absent
    // element included, is read as inside it.
    d.OptanteSimplesNacional = Texto(p, "SuperSimples") == "0" ? snNao : snSim;
    if (const TFiscXmlNode* e = Filho(p, "Endereco")) {
      LerLeituras(e, kEnderecoNota, pr.Endereco);
      pr.Endereco.CodigoPais = 1058;
      pr.Endereco.xPais = "BRASIL";
      // The issuing body is taken from the provider's address, hence after LerLeituras has filled
      // it.
      d.OrgaoGerador.CodigoMunicipio = pr.Endereco.CodigoMunicipio;
      d.OrgaoGerador.Uf = pr.Endereco.UF;
    }
    // Outside the address block, so without an "Endereco" it works on the code that the note
    // already had.
    d.Servico.MunicipioIncidencia = CodigoIbge(pr.Endereco.CodigoMunicipio);
    if (const TFiscXmlNode* a = Filho(p, "Atividade")) {
      LerCamposLidos(a, kAtividadeNota, d, {});
    }
  }
  // The answer names this group "PAS", not "PASNF" as in the RPS. The series is emptied because
  // only a number is read.
  if (const TFiscXmlNode* p = Filho(n, "PAS")) {
    d.IdentificacaoRps.Tipo = trRPS;
    d.IdentificacaoRps.Serie.clear();
    d.IdentificacaoRps.Numero = Texto(p, "Numero");
    d.DataEmissaoRps = DataDoCampoOuVazia(p, "DataGeracao", tcDat);
    d.dhRecebimento = DataDoCampoOuVazia(p, "DataProcessamento", dfe::tcDatHor);
  }
  // The marker used in transit becomes a real CR LF; with no marker configured the text is kept
  // unchanged.
  d.Servico.Discriminacao = FpQuebradeLinha.empty() ? Texto(n, "Descricao")
                                                    : texto::Substituir(Texto(n, "Descricao"), FpQuebradeLinha, "\r\n");
  if (const TFiscXmlNode* t = Filho(n, "Tomador")) {
    auto& tom = d.Tomador;
    LerCamposLidos(t, kTomadorNota, d, {});
    tom.Contato.Telefone.clear();
    if (const TFiscXmlNode* e = Filho(t, "Endereco")) {
      tom.Endereco.TipoLogradouro.clear();
      LerLeituras(e, kEnderecoNota, tom.Endereco);
      const std::string cod = texto::TrimFisc(tom.Endereco.CodigoMunicipio);
      // TipoPessoa other than "1" gives a natural person. For "1" the city decides: a blank code
      // or the provider's own code means a company of the municipality, a different code one from
      // outside. The provider must have been read before.
      tom.IdentificacaoTomador.Tipo = Texto(e, "TipoPessoa") != "1" ? tpPF
                                      : cod.empty() || cod == d.Prestador.Endereco.CodigoMunicipio ? tpPJdoMunicipio
                                                                                                   : tpPJforaMunicipio;
    }
  }
  auto& v = d.Servico.Valores;
  for (const auto& [tag, membro] : kValoresNota) v.*membro = Decimal(n, tag);
  // A retention element flags the withholding: 0 withheld, anything else not.
  for (const auto& [tag, membro] : kRetidos) v.*membro = std::lround(Decimal(n, tag)) == 0 ? snSim : snNao;
  // Needs the amounts and flags just read, and has to come before the net value, which subtracts
  // retention totals.
  SomarRetencoesETotal(v);
  // Services less retentions and discounts: 1000 with 60 federal, 0 other, 50 of retained ISS and
  // no discounts leaves 890.
  v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                       v.DescontoIncondicionado - v.DescontoCondicionado;
  if (const TFiscXmlNode* c = Filho(n, "Cancelamento")) {
    d.NfseCancelamento.DataHora = DataDoCampoOuVazia(c, "DataCancelamento", tcDat);
    // The group alone is not proof of a cancellation; Sucesso needs a date that could be read.
    d.NfseCancelamento.Sucesso = d.NfseCancelamento.DataHora != dfe::TDateTime{};
    d.NfseCancelamento.Pedido.CodigoCancelamento = Texto(c, "MotivoCodigo");
  }
  LerInformacoes(Filho(n, "Informacoes"));
  // Built from the number read above, so it cannot move ahead of it.
  d.NomeArq = d.Numero + "-nfse.xml";
  LerCampoLink();
  return true;
}

// Joins the "Informacao" children into one text, one per line. Two entries "A" and "B" become A, a
// line break and B.
void TNFSeR_ISSLencois::LerInformacoes(const TFiscXmlNode* n) {
  if (!n) return;
  std::string t;
  // Every entry is preceded by a break, which leaves one at the start for the trim below to take
  // off.
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == "Informacao") t += "\r\n" + c->Content();
  // Without entries the note's complementary information is not overwritten.
  if (t.empty()) return;
  t = texto::TrimFisc(t);
  NFSe.InformacoesComplementares = FpQuebradeLinha.empty() ? t : texto::Substituir(t, FpQuebradeLinha, "\r\n");
}

bool TNFSeR_ISSLencois::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  // The test is made on the raw text. "PASNF" exists as a group of the RPS, while the returned
  // note has "PAS", which does not contain it.
  tpXML = Arquivo.find("PASNF") != std::string::npos ? txmlRPS : txmlNFSe;
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlRPS ? LerXmlRps(raiz) : LerXmlNfse(raiz);
  // Runs for both kinds, after the reader has filled the description it works on.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

// ---- web service -------------------------------------------------------------

std::string TFiscNFSeXWebserviceISSLencois::Operar(const char* operacao, const char* inscricao, const std::string& msg) {
  // Keeps the message as it was before escaping.
  FPMsgOrig = msg;
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  const std::string op = std::string("apl2:") + operacao;
  // The registration's element name differs between the two operations, which is why the caller
  // passes it.
  const std::string el = std::string("apl2:") + inscricao;
  // The registration and the password are text of the body: escaped (the
  // copies on disk have the password masked).
  const std::string corpo = "<" + op + "><" + el + ">" + texto::EscaparXml(e.InscMun) + "</" + el +
                            "><apl2:validacao>" + texto::EscaparXml(e.WSSenha) + "</apl2:validacao><apl2:xml>" +
                            texto::EscaparXml(msg) + "</apl2:xml></" + op + ">";
  // NameSpace and operation are joined without a separator, so the namespace must bring its own
  // final slash. The result element is the operation plus "Result", as in "GerarNotaFiscalResult".
  return Executar(NameSpace + operacao, corpo, {std::string(operacao) + "Result"}, {"xmlns:apl2=\"" + NameSpace + "\""});
}

std::string TFiscNFSeXWebserviceISSLencois::GerarNFSe(const std::string&, const std::string& m) {
  return Operar("GerarNotaFiscal", "inscricaoMunicipal", m);
}

std::string TFiscNFSeXWebserviceISSLencois::Cancelar(const std::string&, const std::string& m) {
  return Operar("CancelarNotaFiscal", "inscricao", m);
}

// Works on the text already decoded by the base class, since the inner document is escaped inside
// the answer. The namespace is removed only in this exact spelling, with double quotes and one
// leading space.
std::string TFiscNFSeXWebserviceISSLencois::TratarXmlRetornado(const std::string& aXML) {
  const std::string s = dfe::RemoverEspacosEntreTags(TCorpoDecodificado::TratarXmlRetornado(aXML));
  return texto::Substituir(dfe::RemoverQuebrasDeLinha(s), " xmlns=\"NotaFiscal-Geracao.xsd\"", "");
}

// ---- provider ----------------------------------------------------------------

void TFiscNFSeProviderISSLencois::Configuracao() {
  // The common settings come first, so that the table can override them.
  TOwnLayoutProvider::Configuracao();
  Ajustar(kAjustesLencois);
  SetXmlNameSpace(kNsGeracao);
  // PrepararCancelaNFSe writes the same constant into the message, and the two must agree.
  FConfigMsgDados.CancelarNFSe.xmlns = kNsCancelamento;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderISSLencois::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  auto ws = std::make_unique<TFiscNFSeXWebserviceISSLencois>(FAOwner, m, url, "POST", "application/soap+xml");
  // A namespace from the services table replaces the class's default; an empty one leaves the
  // default in place.
  if (const std::string& ns = NameSpaceDoAmbiente(FAOwner, FConfigWebServices); !ns.empty()) ws->NameSpace = ns;
  return ws;
}

std::string TFiscNFSeProviderISSLencois::EnvolverRps(const std::string& rps) { return rps; }

// The one RPS is the message: no batch around it.
void TFiscNFSeProviderISSLencois::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
}

// Checks the required data one by one and stops at the first that is missing, leaving ArquivoEnvio
// unset. Each cancellation therefore reports at most one of these errors.
void TFiscNFSeProviderISSLencois::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return void(r.AdicionarErro("X108", "Número da NFSe não informado."));
  if (i.NumeroRps == 0) return void(r.AdicionarErro("X102", "Número do RPS/DPS não informado. - PAS"));
  // Two forms of an unset date are refused: the one EhDataZero recognises and a
  // default-constructed value.
  if (texto::EhDataZero(i.DataEmissaoNFSe) || i.DataEmissaoNFSe == dfe::TDateTime{})
    return void(r.AdicionarErro("X122", "Data Emissão da NFSe não informada."));
  if (i.MotCancelamento.empty()) return void(r.AdicionarErro("X110", "Motivo do Cancelamento não informado."));
  if (i.CodCancelamento.empty()) return void(r.AdicionarErro("X109", "Código de Cancelamento não informado."));
  if (i.CodVerificacao.empty()) return void(r.AdicionarErro("X117", "Código de Verificação/Validação não informado."));
  const auto esc = [](const std::string& s) { return texto::EscaparXml(s); };
  // The document is joined as text, so every value supplied as free text goes through esc. The RPS
  // number and the date need none, as they are formatted here from a number and a date.
  r.ArquivoEnvio = std::string("<Nota xmlns=\"") + kNsCancelamento + "\"><Versao>1.1</Versao><InscricaoMunicipal>" +
                   esc(texto::TrimFisc(FAOwner.ConfiguracoesNFSe().Geral().Emitente.InscMun)) +
                   "</InscricaoMunicipal><PASNF><Numero>" + std::to_string(i.NumeroRps) + "</Numero><Data>" +
                   texto::FormatarDataHora(i.DataEmissaoNFSe, "yyyy-mm-dd") + "</Data></PASNF><NotaNumero>" +
                   esc(i.NumeroNFSe) + "</NotaNumero><CodigoValidacao>" + esc(i.CodVerificacao) +
                   "</CodigoValidacao><DescricaoCancelamento>" + esc(i.MotCancelamento) +
                   "</DescricaoCancelamento><CodigoCancelamento>" + esc(i.CodCancelamento) +
                   "</CodigoCancelamento></Nota>";
}

void TFiscNFSeProviderISSLencois::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                      const std::string& lista, const std::string& mensagem) {
  const TFiscXmlNode* l = Filho(raiz, lista);
  // When the list group is missing, the messages are looked for directly under the root.
  if (!l) l = raiz;
  for (auto* c : l->Childrens()) {
    if (c->NodeType() != dfe::ntElement || c->LocalName() != mensagem) continue;
    std::string d = Texto(c, "Descricao");
    // A message without "Descricao" is plain text, so its whole content becomes the description.
    if (d.empty()) d = c->Content();
    r.AdicionarErro(Texto(c, "Codigo"), d, Texto(c, "AvisoTecnico"));
  }
}

// Shared by emission and cancellation, which differ in soSemErros and in what ler does with the
// note. The node given to ler belongs to the parsed answer, so it should not be kept after the
// call.
void TFiscNFSeProviderISSLencois::LerResposta(TNFSeWebserviceResponse& r, bool soSemErros,
                                              const std::function<void(const TFiscXmlNode* nota)>& ler) {
  // The root is the operation's result element: its "Erros" and "Retorno".
  LerRaizDaResposta(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, "Erros", "Erro");
    r.Sucesso = r.Erros().Count() == 0;
    // Emission stops here on an error; cancellation goes on, because its answer may carry the note
    // beside the messages.
    if (soSemErros && !r.Sucesso) return;
    const TFiscXmlNode* ret = Filho(raiz, "Retorno");
    if (!ret) return void(r.AdicionarErro("X201", "WebService retornou um XML vazio."));
    r.Link = Texto(ret, "url");
    const TFiscXmlNode* nota = Filho(ret, "Nota");
    if (!nota) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
    ler(nota);
  });
}

// The single note of the call, or null when the component holds none.
TNotaFiscal* TFiscNFSeProviderISSLencois::PrimeiraNota() {
  auto& notas = FAOwner.NotasFiscais();
  return notas.Count() > 0 ? &notas.Items(0) : nullptr;
}

// The note is reloaded from the answer's own XML, and the response is then filled from the loaded
// note rather than from the nodes.
void TFiscNFSeProviderISSLencois::TratarRetornoEmitir(TNFSeEmiteResponse& e) {
  LerResposta(e, true, [&](const TFiscXmlNode* nota) {
    TNotaFiscal& n = CarregarXmlNfse(PrimeiraNota(), nota->OuterXml());
    const TNFSe& d = n.NFSe();
    e.CodigoVerificacao = d.CodigoVerificacao;
    e.NumeroNota = d.Numero;
    e.NumeroLote = d.NumeroLote;
    e.Data = d.DataEmissao;
    e.DataCanc = d.NfseCancelamento.DataHora;
    e.NumeroRps = d.IdentificacaoRps.Numero;
    // LerResposta took the link from "Retorno", outside the note, so it is copied before the note
    // is saved.
    n.NFSe().Link = e.Link;
    SalvarXmlNfse(n);
  });
}

void TFiscNFSeProviderISSLencois::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& c) {
  LerResposta(c, false, [&](const TFiscXmlNode* nota) {
    c.CodigoVerificacao = Texto(nota, "CodigoValidacao");
    c.NumeroNota = Texto(nota, "Numero");
    c.RetCancelamento().NumeroNota = c.NumeroNota;
    const TFiscXmlNode* canc = Filho(nota, "Cancelamento");
    // The dates of the cancellation are in the "PAS" inside "Cancelamento". If "Cancelamento"
    // exists without it, neither branch runs: no dates, no success text and no X209.
    if (const TFiscXmlNode* pas = Filho(canc, "PAS")) {
      c.Data = c.DataCanc = DataDoCampoOuVazia(pas, "DataGeracao", tcDat);
      c.RetCancelamento().DataHora = DataDoCampoOuVazia(pas, "DataProcessamento", dfe::tcDatHor);
      c.RetCancelamento().Situacao = "Nota Cancelada";
      c.RetCancelamento().Sucesso = c.RetCancelamento().MsgCanc = "NFS-e Cancelada com Sucesso";
    } else if (!canc) {
      c.AdicionarErro("X209", "Retorno do Cancelamento não encontrado.");
    }
    // Done even when X209 was recorded, so the component's note still reflects the answer.
    CarregarXmlNfse(PrimeiraNota(), nota->OuterXml());
  });
}

}  // namespace quinvo::nfse
