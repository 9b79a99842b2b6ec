/*
 * Writes a service note as one flat notafiscal document, reads such a document or a returned note
 * back, and carries both over a REST service with a login. Writing and reading are table driven:
 * each row ties a tag to a note field, and GerarXml and LerXml handle what a row cannot express.
 * For a service call, a Preparar method checks its input and leaves path, verb and content type
 * through Chamada, CriarWebservice builds the request from them, and the matching TratarRetorno
 * method reads the reply. The login reply is kept in the web service's GerarToken object, and
 * SetHeaders takes the Authorization value from there, so a login must come before the calls that
 * need the token.
 */
#include "nfse/providers/sigissweb.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/own_layout_note_reading.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA

// A zero date becomes an empty text, so an unset date is not written as a real one.
std::string Data(TDateTime d) { return texto::EhDataZero(d) ? std::string() : texto::FormatarDataHora(d, "dd/mm/yyyy"); }
// Only 1058 gives "0"; every other country code, 0 included, gives "1".
const char* Exterior(int pais) { return pais == 1058 ? "0" : "1"; }
// Goes by length alone, so the document must hold bare digits: 14 characters give "J", anything
// else, even an empty text, gives "F".
const char* Pessoa(const std::string& doc) { return doc.size() == 14 ? "J" : "F"; }
// The note has a single calculation base, repeated for each federal tax that is charged: with a
// base of 1000 and a PIS of 6.50 the PIS base is 1000, while a tax of 0 gets a base of 0.
double Base(const TValores& v, double imposto) { return imposto > 0 ? v.BaseCalculo : 0; }
// The letters are the ones kRetidos turns back into the same values when a returned note is read,
// so a change here belongs there too.
std::string Retido(TnfseSituacaoTributaria s) {
  return s == stRetencao ? "S" : s == stRetidoForaMunicipio ? "F" : s == stDevidoForaMunicipioNaoRetido ? "D" : "N";
}
const char* Indicador(TIndicador i) { return i == tiSim ? "1" : "0"; }

// These short paths are undefined after the table because the reader's section defines TOM and VAL
// again, there without the leading object.
#define TOM(x) c.n.Tomador.x
#define VAL(x) c.n.Servico.Valores.x
// A filled Nif marks the taker as foreign and replaces the CPF or CNPJ in cnpj_cpf_destinatario,
// so both rows must test the same field. valor_servico has two sources: with the ISS withheld it
// is services less deductions, so 1000 and 100 give 900; otherwise it is the note's net value.
// cancelada is fixed at "N" here.
const TCampo kNota[] = {
    Linha(tcStr, "cnpj_cpf_prestador", 11, 14, 1, QV(c.n.Prestador.IdentificacaoPrestador.CpfCnpj)),
    Linha(tcStr, "exterior_dest", 1, 1, 1, QV(std::string(TOM(IdentificacaoTomador.Nif).empty() ? "0" : "1"))),
    Linha(tcStr, "cnpj_cpf_destinatario", 11, 14, 1,
          QV(TOM(IdentificacaoTomador.Nif).empty() ? TOM(IdentificacaoTomador.CpfCnpj) : TOM(IdentificacaoTomador.Nif))),
    Linha(tcStr, "pessoa_destinatario", 1, 1, 1, QV(std::string(TOM(IdentificacaoTomador.Tipo) == tpPF ? "F" : "J"))),
    Linha(tcStr, "ie_destinatario", 1, 16, 1, QV(TOM(IdentificacaoTomador.InscricaoEstadual))),
    Linha(tcStr, "im_destinatario", 1, 16, 1, QV(TOM(IdentificacaoTomador.InscricaoMunicipal))),
    Linha(tcStr, "razao_social_destinatario", 1, 60, 1, QV(TOM(RazaoSocial))),
    Linha(tcStr, "endereco_destinatario", 1, 60, 1, QV(TOM(Endereco.Endereco))),
    Linha(tcStr, "numero_ende_destinatario", 1, 10, 1, QV(TOM(Endereco.Numero))),
    Linha(tcStr, "complemento_ende_destinatario", 1, 60, 1, QV(TOM(Endereco.Complemento))),
    Linha(tcStr, "bairro_destinatario", 1, 60, 1, QV(TOM(Endereco.Bairro))),
    Linha(tcStr, "cep_destinatario", 1, 8, 1, QV(TOM(Endereco.CEP))),
    Linha(tcStr, "cidade_destinatario", 1, 60, 1, QV(TOM(Endereco.xMunicipio))),
    Linha(tcStr, "uf_destinatario", 2, 2, 1, QV(TOM(Endereco.UF))),
    Linha(tcStr, "pais_destinatario", 1, 60, 1, QV(TOM(Endereco.xPais))),
    Linha(tcStr, "fone_destinatario", 1, 10, 0, QV(TOM(Contato.Telefone))),
    Linha(tcStr, "email_destinatario", 1, 100, 1, QV(TOM(Contato.Email))),
    Linha(tcDe2, "valor_nf", 1, 15, 1, QV(VAL(ValorServicos))),
    Linha(tcDe2, "deducao", 1, 15, 1, QV(VAL(ValorDeducoes))),
    Linha(tcDe2, "valor_servico", 1, 15, 1,
          QV(VAL(IssRetido) == stRetencao ? VAL(ValorServicos) - VAL(ValorDeducoes) : VAL(ValorLiquidoNfse))),
    Linha(tcStr, "data_emissao", 10, 10, 1, QV(Data(c.n.DataEmissao))),
    Linha(tcStr, "forma_de_pagamento", 1, 100, 1, QV(c.n.Servico.xFormaPagamento)),
    Linha(tcStr, "descricao", 1, 100, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
    Linha(tcStr, "id_codigo_servico", 1, 5, 1,
          QV(TNFSeW_ABRASFv1::FormatarItemServico(
              c.n.Servico.ItemListaServico, TNFSeW_ABRASFv1::FormatoItemDosParametros(c.p.ConfigGeral().Params)))),
    Linha(tcStr, "cancelada", 1, 1, 1, QV(std::string("N"))),
    Linha(tcStr, "iss_retido", 1, 1, 1, QV(Retido(VAL(IssRetido)))),
    Linha(tcDe2, "aliq_iss", 1, 15, 1, QV(VAL(Aliquota))),
    Linha(tcDe2, "valor_iss", 1, 15, 1, QV(VAL(ValorIss))),
    Linha(tcDe2, "bc_pis", 1, 15, 1, QV(Base(c.n.Servico.Valores, VAL(ValorPis)))),
    Linha(tcDe2, "aliq_pis", 1, 15, 1, QV(VAL(AliquotaPis))),
    Linha(tcDe2, "valor_pis", 1, 15, 1, QV(VAL(ValorPis))),
    Linha(tcDe2, "bc_cofins", 1, 15, 1, QV(Base(c.n.Servico.Valores, VAL(ValorCofins)))),
    Linha(tcDe2, "aliq_cofins", 1, 15, 1, QV(VAL(AliquotaCofins))),
    Linha(tcDe2, "valor_cofins", 1, 15, 1, QV(VAL(ValorCofins))),
    Linha(tcDe2, "bc_csll", 1, 15, 1, QV(Base(c.n.Servico.Valores, VAL(ValorCsll)))),
    Linha(tcDe2, "aliq_csll", 1, 15, 1, QV(VAL(AliquotaCsll))),
    Linha(tcDe2, "valor_csll", 1, 15, 1, QV(VAL(ValorCsll))),
    Linha(tcDe2, "bc_irrf", 1, 15, 1, QV(Base(c.n.Servico.Valores, VAL(ValorIr)))),
    Linha(tcDe2, "aliq_irrf", 1, 15, 1, QV(VAL(AliquotaIr))),
    Linha(tcDe2, "valor_irrf", 1, 15, 1, QV(VAL(ValorIr))),
    Linha(tcDe2, "bc_inss", 1, 15, 1, QV(Base(c.n.Servico.Valores, VAL(ValorInss)))),
    Linha(tcDe2, "aliq_inss", 1, 15, 1, QV(VAL(AliquotaInss))),
    Linha(tcDe2, "valor_inss", 1, 15, 1, QV(VAL(ValorInss))),
    Linha(tcStr, "sistema_gerador", 1, 60, 1, QV(c.n.verAplic)),
    Linha(tcStr, "serie_rps", 1, 10, 1, QV(c.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "rps", 1, 10, 1, QV(c.n.IdentificacaoRps.Numero)),
    Linha(tcStr, "codigo_nbs", 1, 12, 1, QV(c.n.Servico.CodigoNBS)),
    Linha(tcStr, "exterior_prestacao_servico", 1, 1, 1, QV(std::string(Exterior(c.n.Servico.CodigoPais)))),
    Linha(tcStr, "pais_local_prest", 1, 60, 1, QV(c.n.Servico.xPais)),
    Linha(tcStr, "cidade_local_prest", 1, 60, 1, QV(c.n.Servico.MunicipioPrestacaoServico)),
    Linha(tcStr, "uf_local_prest", 2, 2, 1, QV(c.n.Servico.UFPrestacao)),
};
#undef VAL
#undef TOM
#define OBRA(x) c.n.ConstrucaoCivil.x
// kDocumento takes this table only when the works' street is filled, so works without a street are
// left out whole. The last two rows pass an empty value whatever the note holds.
const TCampo kObra[] = {
    Linha(tcStr, "cep_obra", 9, 9, 1, QV(OBRA(Endereco.CEP))),
    Linha(tcStr, "cidade_obra", 1, 60, 1, QV(OBRA(Endereco.xMunicipio))),
    Linha(tcStr, "uf_obra", 2, 2, 1, QV(OBRA(Endereco.UF))),
    Linha(tcStr, "bairro_obra", 1, 60, 1, QV(OBRA(Endereco.Bairro))),
    Linha(tcStr, "logradouro_obra", 1, 60, 1, QV(OBRA(Endereco.Endereco))),
    Linha(tcStr, "logradouro_numero_obra", 1, 10, 1, QV(OBRA(Endereco.Numero))),
    Linha(tcStr, "insc_imobiliaria_fiscal_obra", 1, 60, 1, QV(OBRA(Art))),
    Linha(tcStr, "cno_obra", 1, 60, 1, QV(OBRA(CodigoObra))),
    Linha(tcStr, "exterior_obra", 1, 1, 1, QV(std::string(Exterior(OBRA(Endereco.CodigoPais))))),
    Linha(tcStr, "cidade_exterior_obra", 1, 60, 1, QV(std::string())),
    Linha(tcStr, "estado_regiao_exterior_obra", 1, 60, 1, QV(std::string())),
};
#undef OBRA
// Defined for the intermediary's table alone. kDocumento includes that table only when the
// intermediary has a CPF or CNPJ, whatever its other fields hold.
#define INT(x) c.n.Intermediario.x
const TCampo kIntermediario[] = {
    Linha(tcStr, "cnpj_cpf_intermediario", 1, 14, 1, QV(INT(Identificacao.CpfCnpj))),
    Linha(tcStr, "pessoa_intermediario", 1, 1, 1, QV(std::string(Pessoa(INT(Identificacao.CpfCnpj))))),
    Linha(tcStr, "exterior_intermediario", 1, 1, 1, QV(std::string(Exterior(INT(Endereco.CodigoPais))))),
    Linha(tcStr, "ie_intermediario", 1, 14, 1, QV(INT(Identificacao.InscricaoEstadual))),
    Linha(tcStr, "im_intermediario", 1, 14, 1, QV(INT(Identificacao.InscricaoMunicipal))),
    Linha(tcStr, "razao_social_intermediario", 1, 60, 1, QV(INT(RazaoSocial))),
    Linha(tcStr, "endereco_intermediario", 1, 60, 1, QV(INT(Endereco.Endereco))),
    Linha(tcStr, "numero_ende_intermediario", 1, 60, 1, QV(INT(Endereco.Numero))),
    Linha(tcStr, "complemento_ende_intermediario", 1, 60, 1, QV(INT(Endereco.Complemento))),
    Linha(tcStr, "bairro_intermediario", 1, 60, 1, QV(INT(Endereco.Bairro))),
    Linha(tcStr, "cep_intermediario", 1, 60, 1, QV(INT(Endereco.CEP))),
    Linha(tcStr, "cidade_intermediario", 1, 60, 1, QV(INT(Endereco.xMunicipio))),
    Linha(tcStr, "uf_intermediario", 2, 2, 1, QV(INT(Endereco.UF))),
    Linha(tcStr, "pais_intermediario", 1, 60, 1, QV(INT(Endereco.xPais))),
    Linha(tcStr, "fone_intermediario", 1, 60, 1, QV(INT(Contato.Telefone))),
    Linha(tcStr, "email_intermediario", 1, 60, 1, QV(INT(Contato.Email))),
};
#undef INT
// Stays defined beyond its own table because the conditions in kDocumento use it as well.
#define IBS(x) c.n.IBSCBS.x
// The flags do not share one sense: exterior_op and consumo_pessoal are "1" for tiSim, while
// n_retencao_piscofins is "0" for trpcRetido and "1" for every other value.
const TCampo kIbsCbs[] = {
    Linha(tcStr, "c_classtrib", 6, 6, 1, QV(IBS(valores.trib.gIBSCBS.cClassTrib))),
    Linha(tcStr, "ind_op", 6, 6, 1, QV(IBS(cIndOp))),
    Linha(tcStr, "exterior_op", 1, 1, 1, QV(std::string(Indicador(IBS(OperExterior))))),
    Linha(tcStr, "uf_local_op", 2, 2, 1, QV(IBS(OperUF))),
    Linha(tcStr, "n_retencao_piscofins", 2, 2, 1,
          QV(std::string(c.n.Servico.Valores.tribFed.tpRetPisCofins == trpcRetido ? "0" : "1"))),
    Linha(tcStr, "cidade_local_op", 1, 60, 1, QV(IBS(OperxCidade))),
    Linha(tcStr, "consumo_pessoal", 1, 1, 1, QV(std::string(Indicador(IBS(ConsumoPessoal))))),
};
#define DEST(x) c.n.IBSCBS.dest.x
// Ends at the postal code because the city and state that follow may need a lookup by municipality
// code, which GerarXml does at run time before it writes kDestinatarioFim.
const TCampo kDestinatario[] = {
    Linha(tcStr, "pessoa_destinatario_cbsibs", 1, 1, 1, QV(std::string(Pessoa(DEST(CNPJCPF))))),
    Linha(tcStr, "cnpj_cpf_destinatario_cbsibs", 1, 14, 1, QV(DEST(CNPJCPF))),
    Linha(tcStr, "ie_destinatario_cbsibs", 1, 14, 1, QV(DEST(IE))),
    Linha(tcStr, "im_destinatario_cbsibs", 1, 14, 1, QV(DEST(IM))),
    Linha(tcStr, "razao_social_destinatario_cbsibs", 1, 60, 1, QV(DEST(xNome))),
    Linha(tcStr, "endereco_destinatario_cbsibs", 1, 60, 1, QV(DEST(ender.xLgr))),
    Linha(tcStr, "numero_ende_destinatario_cbsibs", 1, 60, 1, QV(DEST(ender.nro))),
    Linha(tcStr, "complemento_ende_destinatario_cbsibs", 1, 60, 1, QV(DEST(ender.xCpl))),
    Linha(tcStr, "bairro_destinatario_cbsibs", 1, 60, 1, QV(DEST(ender.xBairro))),
    Linha(tcStr, "cep_destinatario_cbsibs", 1, 60, 1, QV(DEST(ender.endNac.CEP))),
};
// Written by GerarXml itself and not listed in kDocumento, so that these two tags come after the
// city and state.
const TCampo kDestinatarioFim[] = {
    Linha(tcStr, "pais_destinatario_cbsibs", 1, 60, 1, QV(DEST(xPais))),
    Linha(tcStr, "email_destinatario_cbsibs", 1, 60, 1, QV(DEST(email))),
};
#undef DEST
// The document: the note, then the works, the intermediary and the tax
// reform's groups, each only with its data.
const TCampo kDocumento[] = {
    GrupoLinhas<kNota>(""),
    GrupoLinhas<kObra>("", QV(!c.n.ConstrucaoCivil.Endereco.Endereco.empty())),
    GrupoLinhas<kIntermediario>("", QV(!c.n.Intermediario.Identificacao.CpfCnpj.empty())),
    GrupoLinhas<kIbsCbs>("", QV(!IBS(dest.xNome).empty() || !IBS(valores.trib.gIBSCBS.cClassTrib).empty())),
    GrupoLinhas<kDestinatario>("", QV(!IBS(dest.xNome).empty())),
};
#undef IBS

}  // namespace

// The decimal comma is set and the alerts and document are cleared before the first element is
// made, so nothing from an earlier note is carried over. The result is true in every case; it says
// nothing about the alerts.
bool TNFSeW_SigISSWeb::GerarXml() {
  Configuracao();
  Opcoes().SetDecimalChar(',');
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = CreateElement("notafiscal");
  const TLinhaCtx c{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha};
  EscreverGrupos(*this, raiz.get(), kDocumento, &c);
  // The same test as the kDestinatario entry in kDocumento. The two must stay equal, or the
  // recipient's group would be written with only its first or only its last part.
  if (const auto& g = NFSe.IBSCBS; !g.dest.xNome.empty()) {
    // The city and state by the municipality's code when not given.
    const auto& e = g.dest.ender.endNac;
    // Each as given unless blank; the looked-up city brings its state along.
    const bool semCidade = texto::TrimFisc(e.xMunicipio).empty(), semUf = texto::TrimFisc(e.UF).empty();
    std::string ufTabela;
    // One lookup serves both values and is skipped when city and state are both given. It returns
    // the name and fills ufTabela by reference, which otherwise stays empty.
    const std::string nome = semCidade || semUf ? ObterNomeMunicipio(e.cMun, ufTabela) : std::string();
    const std::string cidade = semCidade ? nome : e.xMunicipio;
    // A given state yields to the table's when the city is blank, so the pair comes from one
    // source: blank city, state "RJ" and a code belonging to SP write that city with "SP". With
    // only the state blank, the given city is kept and just the state is looked up.
    const std::string uf = semCidade || semUf ? ufTabela : e.UF;
    // AddNode may return no node, and appending is then skipped. The list order is the order of
    // the tags in the document.
    for (auto& [tag, valor] : {std::pair<const char*, std::string>{"cidade_destinatario_cbsibs", cidade},
                               {"uf_destinatario_cbsibs", uf}})
      if (auto n = AddNode(tcStr, "#1", tag, 1, 60, 1, valor)) raiz->AppendChild(std::move(n));
    EscreverLinhas(*this, raiz.get(), kDestinatarioFim, c);
  }
  // The root is moved into the document, which owns it from here; raiz is empty afterwards, so
  // every append has to come earlier.
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {

// Digits with the last two as the decimals: "1.500,00" and "1500.00" are
// 1500, "1500" is 15.
double Centavos(const std::string& t) {
  // Separators are dropped without being looked at, so the text must carry exactly two decimal
  // places or none of the marks: "1500,5" would be read as 150.05.
  const std::string d = texto::SomenteNumeros(t);
  // No digits at all means 0. The limit of 17 digits keeps the number inside the 64-bit range of
  // atoll, whose result is undefined beyond it; longer texts also give 0.
  if (d.empty() || d.size() > 17) return 0;
  return static_cast<double>(std::atoll(d.c_str())) / 100.0;
}

// The taker abroad (any mark but "0"), else a company by its 14 digits or a
// person.
TTipoPessoa TipoTomador(const std::string& exterior, const std::string& doc) {
  // The foreign mark wins over the document's length: mark "1" with 14 digits is still
  // tpPJforaPais. With mark "0", 14 characters are a company and any other length, an empty
  // document included, is a person. An empty mark also counts as abroad, since it differs from
  // "0".
  return exterior != "0" ? tpPJforaPais : doc.size() == 14 ? tpPJdoMunicipio : tpPF;
}

// Copies the element's text into a field named by its path inside the note, for example
// Tomador.RazaoSocial.
#define TXT(tag, campo) TCampoLido{tag, QUINVO_TEXTO(campo)}
// Differs from TXT only in the final true flag; the note's free description is the one row that
// uses it.
#define QBR(tag, campo) TCampoLido{tag, QUINVO_TEXTO(campo), nullptr, true}
// The lambda captures nothing, so a rule can use only the note n and the element's text t. The
// exterior_dest rule also reads the taker's document from n, which is why the
// cnpj_cpf_destinatario row stands ahead of it.
#define REGRA(tag, regra) TCampoLido{tag, nullptr, nullptr, false, [](TNFSe& n, const std::string& t) { regra; }}
// Amounts: the server's note writes them with implicit cents, the RPS
// document with two places after a comma or a point.
#define CENTAVOS(tag, campo) REGRA(tag, n.campo = Centavos(t))
// Rates are read with this in both documents: a rate of "5" is 5 here, while Centavos would make
// it 0.05. valor_iss of a returned note is read this way as well, unlike the other amounts beside
// it.
#define DEC(tag, campo) REGRA(tag, n.campo = DecimalVirgulaOuPonto(t))
// Here the paths start inside the note, since TXT, QBR, CENTAVOS and DEC supply the object
// themselves. A REGRA row has to write the n. prefix on its own.
#define VAL(x) Servico.Valores.x
#define TOM(x) Tomador.x
#define PRE(x) Prestador.x

// What both documents carry alike (the issue date read apart).
const TCampoLido kComum[] = {
    TXT("cnpj_cpf_prestador", PRE(IdentificacaoPrestador.CpfCnpj)),
    TXT("cnpj_cpf_destinatario", TOM(IdentificacaoTomador.CpfCnpj)),
    REGRA("exterior_dest", n.TOM(IdentificacaoTomador.Tipo) = TipoTomador(t, n.TOM(IdentificacaoTomador.CpfCnpj))),
    TXT("ie_destinatario", TOM(IdentificacaoTomador.InscricaoEstadual)),
    TXT("im_destinatario", TOM(IdentificacaoTomador.InscricaoMunicipal)),
    TXT("razao_social_destinatario", TOM(RazaoSocial)),
    TXT("endereco_destinatario", TOM(Endereco.Endereco)),
    TXT("numero_ende_destinatario", TOM(Endereco.Numero)),
    TXT("complemento_ende_destinatario", TOM(Endereco.Complemento)),
    TXT("bairro_destinatario", TOM(Endereco.Bairro)),
    TXT("cep_destinatario", TOM(Endereco.CEP)),
    TXT("cidade_destinatario", TOM(Endereco.xMunicipio)),
    TXT("uf_destinatario", TOM(Endereco.UF)),
    TXT("pais_destinatario", TOM(Endereco.xPais)),
    TXT("fone_destinatario", TOM(Contato.Telefone)),
    TXT("email_destinatario", TOM(Contato.Email)),
    TXT("numero_nf", Numero),
    TXT("serie", SeriePrestacao),
    QBR("descricao", Servico.Discriminacao),
    TXT("id_codigo_servico", Servico.ItemListaServico),
    TXT("sistema_gerador", verAplic),
    TXT("serie_rps", IdentificacaoRps.Serie),
    TXT("rps", IdentificacaoRps.Numero),
    TXT("codigo_nbs", Servico.CodigoNBS),
    TXT("cidade_local_prest", Servico.MunicipioPrestacaoServico),
    TXT("uf_local_prest", Servico.UFPrestacao),
};
// The ISS withheld (S), withheld elsewhere (F) or due elsewhere (D); any
// other code is the normal one.
const TCodigo<TnfseSituacaoTributaria> kRetidos[] = {
    {stNormal, "N"}, {stRetencao, "S"}, {stRetidoForaMunicipio, "F"}, {stDevidoForaMunicipioNaoRetido, "D"}};
// Undoes the writer's Retido: "F" gives stRetidoForaMunicipio, which LerXmlNfse then uses to
// choose the nature of the operation.
TnfseSituacaoTributaria Retencao(const std::string& t) { return ValorDe(kRetidos, t); }
// A note the server returns: its issuer, its amounts and its state.
const TCampoLido kNfse[] = {
    REGRA("pessoa_prestador", n.PRE(IdentificacaoPrestador.Tipo) = t == "J" ? tpPJdoMunicipio : tpPF),
    TXT("ie_prestador", PRE(IdentificacaoPrestador.InscricaoEstadual)),
    TXT("im_prestador", PRE(IdentificacaoPrestador.InscricaoMunicipal)),
    TXT("razao_social_prestador", PRE(RazaoSocial)),
    TXT("endereco_prestador", PRE(Endereco.Endereco)),
    TXT("numero_ende_prestador", PRE(Endereco.Numero)),
    TXT("bairro_prestador", PRE(Endereco.Bairro)),
    TXT("cep_prestador", PRE(Endereco.CEP)),
    TXT("cidade_prestador", PRE(Endereco.xMunicipio)),
    TXT("uf_prestador", PRE(Endereco.UF)),
    TXT("fone_prestador", PRE(Contato.Telefone)),
    TXT("email_prestador", PRE(Contato.Email)),
    TXT("forma_de_pagamento", Servico.xFormaPagamento),
    CENTAVOS("valor_nf", VAL(ValorServicos)),
    CENTAVOS("deducao", VAL(ValorDeducoes)),
    REGRA("iss_retido", n.VAL(IssRetido) = Retencao(t)),
    DEC("aliq_iss", VAL(Aliquota)),
    DEC("valor_iss", VAL(ValorIss)),
    DEC("aliq_pis", VAL(AliquotaPis)),
    DEC("aliq_cofins", VAL(AliquotaCofins)),
    DEC("aliq_csll", VAL(AliquotaCsll)),
    DEC("aliq_irrf", VAL(AliquotaIr)),
    DEC("aliq_inss", VAL(AliquotaInss)),
    CENTAVOS("valor_pis", VAL(ValorPis)),
    CENTAVOS("valor_cofins", VAL(ValorCofins)),
    CENTAVOS("valor_csll", VAL(ValorCsll)),
    CENTAVOS("valor_irrf", VAL(ValorIr)),
    CENTAVOS("valor_inss", VAL(ValorInss)),
    REGRA("regime", n.OptanteSimplesNacional = t == "S" ? snSim : snNao),
    REGRA("cancelada", n.SituacaoNfse = t == "S" ? snCancelado : snNormal),
    TXT("codigo", CodigoVerificacao),
};
// The RPS document the writer makes: its amounts and the place's country;
// then the works and the intermediary.
const TCampoLido kRps[] = {
    DEC("valor_nf", VAL(ValorServicos)),
    DEC("deducao", VAL(ValorDeducoes)),
    DEC("valor_servico", VAL(ValorLiquidoNfse)),
    DEC("aliq_iss", VAL(Aliquota)),
    DEC("valor_iss", VAL(ValorIss)),
    DEC("aliq_pis", VAL(AliquotaPis)),
    DEC("aliq_cofins", VAL(AliquotaCofins)),
    DEC("aliq_csll", VAL(AliquotaCsll)),
    DEC("aliq_irrf", VAL(AliquotaIr)),
    DEC("aliq_inss", VAL(AliquotaInss)),
    DEC("valor_pis", VAL(ValorPis)),
    DEC("valor_cofins", VAL(ValorCofins)),
    DEC("valor_csll", VAL(ValorCsll)),
    DEC("valor_irrf", VAL(ValorIr)),
    DEC("valor_inss", VAL(ValorInss)),
    REGRA("iss_retido", n.VAL(IssRetido) = t == "S" ? stRetencao : stNormal),
    TXT("pais_local_prest", Servico.xPais),
};
// Mirrors kObra without its three foreign rows. The exterior_obra mark only tells 1058 from the
// rest, so a country code could not be recovered from it.
const TCampoLido kConstrucaoCivilLida[] = {
    TXT("cep_obra", ConstrucaoCivil.Endereco.CEP),
    TXT("cidade_obra", ConstrucaoCivil.Endereco.xMunicipio),
    TXT("uf_obra", ConstrucaoCivil.Endereco.UF),
    TXT("bairro_obra", ConstrucaoCivil.Endereco.Bairro),
    TXT("logradouro_obra", ConstrucaoCivil.Endereco.Endereco),
    TXT("logradouro_numero_obra", ConstrucaoCivil.Endereco.Numero),
    TXT("insc_imobiliaria_fiscal_obra", ConstrucaoCivil.Art),
    TXT("cno_obra", ConstrucaoCivil.CodigoObra),
};
// Mirrors the writer's table except for the person and foreign marks, which the writer derives
// from the document's length and the country code.
const TCampoLido kIntermediarioLido[] = {
    TXT("cnpj_cpf_intermediario", Intermediario.Identificacao.CpfCnpj),
    TXT("ie_intermediario", Intermediario.Identificacao.InscricaoEstadual),
    TXT("im_intermediario", Intermediario.Identificacao.InscricaoMunicipal),
    TXT("razao_social_intermediario", Intermediario.RazaoSocial),
    TXT("endereco_intermediario", Intermediario.Endereco.Endereco),
    TXT("numero_ende_intermediario", Intermediario.Endereco.Numero),
    TXT("complemento_ende_intermediario", Intermediario.Endereco.Complemento),
    TXT("bairro_intermediario", Intermediario.Endereco.Bairro),
    TXT("cep_intermediario", Intermediario.Endereco.CEP),
    TXT("cidade_intermediario", Intermediario.Endereco.xMunicipio),
    TXT("uf_intermediario", Intermediario.Endereco.UF),
    TXT("pais_intermediario", Intermediario.Endereco.xPais),
    TXT("fone_intermediario", Intermediario.Contato.Telefone),
    TXT("email_intermediario", Intermediario.Contato.Email),
};
#undef PRE
#undef TOM
#undef VAL
#undef DEC
#undef CENTAVOS
#undef REGRA
#undef QBR
#undef TXT
// The calculation bases of the federal taxes: the last one present is the
// note's base.
const char* const kBases[] = {"bc_pis", "bc_cofins", "bc_csll", "bc_irrf", "bc_inss"};
// The order of kBases decides which tag wins, and base keeps its former value when none is
// present. The converter is a parameter because the two documents write amounts differently:
// "80000" in the last tag present becomes 800 through Centavos and 80000 through
// DecimalVirgulaOuPonto.
void LerBase(const TFiscXmlNode* r, double& base, double (*valor)(const std::string&)) {
  for (const char* b : kBases)
    if (Filho(r, b)) base = valor(Texto(r, b));
}

}  // namespace

// The presence of the numero_nf tag decides the layout, and a document without it is read as an
// RPS. The description is processed last because both branches fill it through LerComum. A null
// root is not an error: either branch returns true and leaves the note's fields alone.
bool TNFSeR_SigISSWeb::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  const bool ok = LidoComoNfse(*this, "<numero_nf>") ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

// What both documents carry alike.
void TNFSeR_SigISSWeb::LerComum(const TFiscXmlNode* r) {
  LerCamposLidos(r, kComum, NFSe, FpQuebradeLinha);
  // Read outside the table because it needs conversion with an explicit order: "05/04" at the
  // start is the fifth of April.
  NFSe.DataEmissao = DataHora(r, "data_emissao", TOrdemData::DiaMesAno);
}

// Fields come first and derived values after, since each later step uses what the tables have
// filled: the service's description needs its item code, and the operation's nature and the
// withheld ISS need IssRetido.
bool TNFSeR_SigISSWeb::LerXmlNfse(const TFiscXmlNode* ANode) {
  if (!ANode) return true;
  TNFSe& n = NFSe;
  LerComum(ANode);
  LerCamposLidos(ANode, kNfse, n, FpQuebradeLinha);
  auto& v = n.Servico.Valores;
  n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
  // ISS withheld or due outside the municipality gives no2; withheld here or normal gives no1.
  n.NaturezaOperacao = v.IssRetido == stRetidoForaMunicipio || v.IssRetido == stDevidoForaMunicipioNaoRetido ? no2 : no1;
  // Only stRetencao counts as withheld from this note: an ISS of 50 is taken off the net with "S",
  // but not with "F", "D" or "N".
  v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : 0;
  LerBase(ANode, v.BaseCalculo, Centavos);
  // No row reads RetencoesFederais from the document, so this has to run before the net value
  // below uses it.
  SomarRetencoesETotal(v);
  // For services of 1000, federal withholdings of 46.50 and a withheld ISS of 50, with no
  // discounts or other withholdings, the net is 903.50.
  v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                       v.DescontoIncondicionado - v.DescontoCondicionado;
  n.ValoresNfse.ValorLiquidoNfse = v.ValorServicos;
  // A link already present is kept; the configured one is loaded only to fill a gap.
  if (n.Link.empty()) LerCampoLink();
  return true;
}

// Receives the same node as the note's own fields, because the layout is flat and the "_obra"
// endings alone set these tags apart. The intermediary is read in the same manner.
void TNFSeR_SigISSWeb::LerConstrucaoCivil(const TFiscXmlNode* ANode) {
  LerCamposLidos(ANode, kConstrucaoCivilLida, NFSe, FpQuebradeLinha);
}
void TNFSeR_SigISSWeb::LerIntermediario(const TFiscXmlNode* ANode) {
  LerCamposLidos(ANode, kIntermediarioLido, NFSe, FpQuebradeLinha);
}

// Reads what GerarXml writes, so amounts go through DecimalVirgulaOuPonto and never through
// Centavos: a bare "1500" here means 1500, not 15.
bool TNFSeR_SigISSWeb::LerXmlRps(const TFiscXmlNode* ANode) {
  if (!ANode) return true;
  auto& v = NFSe.Servico.Valores;
  LerComum(ANode);
  LerCamposLidos(ANode, kRps, NFSe, FpQuebradeLinha);
  LerConstrucaoCivil(ANode);
  LerIntermediario(ANode);
  LerBase(ANode, v.BaseCalculo, DecimalVirgulaOuPonto);
  // The discounts are not among the tags read here; when both are 0 the total equals the services.
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceSigISSWeb::Chamar(bool comToken, const std::string& m) {
  // The copy of the message is the document as it stands (UTF-8), without
  // the declaration the wire needs.
  FPMsgOrig = RetirarDeclaracaoXml(m);
  // SetHeaders looks at this flag, so it must be set before Executar starts the request.
  FAjustaSetHeader = comToken;
  return Executar({}, m, {}, {});
}

void TFiscNFSeXWebserviceSigISSWeb::SetHeaders(std::vector<std::string>& headers) {
  // The login's text whole ("Bearer ..."), never the base's key.
  if (FAjustaSetHeader) headers.push_back("Authorization: " + FOwner.WebService().GerarToken.Token);
}

// Gathers the spellings in which the password and the token can turn up in a request or reply.
// Empty credentials add nothing, and a token text without the word "Bearer" adds nothing either.
std::vector<std::string> TFiscNFSeXWebserviceSigISSWeb::FormasCredenciais() const {
  std::vector<std::string> f;
  const std::string& senha = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha;
  if (!senha.empty()) {
    // The login body carries the password JSON-escaped, so a password with a quotation mark
    // appears there with a backslash before it. dump gives that form inside quotation marks, and
    // the substr below removes the outer pair. It throws if the password is not valid UTF-8.
    const std::string j = nlohmann::ordered_json(senha).dump();
    f.push_back(j.substr(1, j.size() - 2));
  }
  // Both the stored token and the one in the reply just received are looked at, since the reply
  // may hold a token that has not been stored yet.
  for (std::string t : {FOwner.WebService().GerarToken.Token, TFiscNFSeProviderSigISSWeb::Descricao(FRetorno)}) {
    // The token itself, with or without its "Bearer" word.
    t = texto::TrimFisc(t);
    // Six is the length of "Bearer": "Bearer abc" adds "abc" here and the whole text on the next
    // line.
    if (t.rfind("Bearer", 0) == 0) f.push_back(texto::TrimFisc(t.substr(6)));
    if (!t.empty() && t.find("Bearer") != std::string::npos) f.push_back(t);
  }
  return f;
}

// Brings any reply to one form the XML reader can take: UTF-8, no declaration, no standard
// prefixes and no breaks or blanks between tags. The order matters, as the later steps work on
// text that is already UTF-8.
std::string TFiscNFSeXWebserviceSigISSWeb::TratarXmlRetornado(const std::string& aXML) {
  // Text that is valid UTF-8 is kept, as converting it again would garble its accents; anything
  // else is taken as Windows-1252.
  std::string s = texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML);
  s = RetirarDeclaracaoXml(s);
  // The wrapper uses the erros, erro and descricao names that LerMensagensRetorno looks for, so a
  // bare sentence from the server ends up as an ordinary error with an empty code.
  if (s.find('<') == std::string::npos || s.find('>') == std::string::npos) {
    // A plain text: one message of it, escaped so that the document holds.
    return "<a><erros><erro><codigo></codigo><descricao>" +
           texto::EscaparXml(texto::TrimFisc(TrocarEntidadesHtml(s, true))) +
           "</descricao><correcao></correcao></erro></erros></a>";
  }
  s = TrocarEntidadesHtml(TFiscNFSeXWebserviceRest::TratarXmlRetornado(s), true);
  s = dfe::RemoverPrefixosPadrao(dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(s)));
  // Decoding the entities can leave a bare ampersand, as in "A & B", which XML does not allow; it
  // is escaped again as the very last step so that nothing decodes it afterwards.
  return texto::Substituir(texto::TrimFisc(s), "&", "&amp;");
}

// ---- provider ------------------------------------------------------------------

namespace {
// A value of a path segment percent-encoded (letters, digits and "-._~"
// stay): a reason or a number cannot change the path.
std::string Segmento(const std::string& s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  // The unsigned type is needed: isalnum is undefined for negative values, and the shift below
  // must give an index from 0 to 15. Each byte is encoded by itself, so a UTF-8 "ç" becomes
  // "%C3%A7".
  for (unsigned char ch : s) {
    if (std::isalnum(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      r += static_cast<char>(ch);
    } else {
      r += '%';
      // The high half of the byte comes first: a slash is 2F in hexadecimal, so "1/A" becomes
      // "1%2FA" and stays a single segment.
      r += kHex[ch >> 4];
      r += kHex[ch & 15];
    }
  }
  return r;
}
constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
// The expression states when the requirement is broken, not when it is met: a true result stands
// for the error with that code and text.
#define EX(T, codigo, texto, expr) TExigencia<T>{codigo, texto, [](const T& x) { return bool(expr); }}
const TExigencia<TNFSeConsultaNFSeporRpsResponse> kExigeRps[] = {
    EX(TNFSeConsultaNFSeporRpsResponse, "X102", "Número do RPS/DPS não informado.", x.NumeroRps.empty()),
    EX(TNFSeConsultaNFSeporRpsResponse, "X103", "Série do Rps não informada.", x.SerieRps.empty()),
};
// All three values become segments of the cancellation path, and an empty one would leave a gap
// between two slashes.
const TExigencia<TInfCancelamento> kExigeCancela[] = {
    EX(TInfCancelamento, "X108", "Número da NFSe não informado.", x.NumeroNFSe.empty()),
    EX(TInfCancelamento, "X112", "Série da NFSe não informada.", x.SerieNFSe.empty()),
    EX(TInfCancelamento, "X110", "Motivo do Cancelamento não informado.", x.MotCancelamento.empty()),
};
#undef EX
}  // namespace

// Keeps the call's details for CriarWebservice, which runs later. They stay until the next
// Chamada, so each prepared service has to set its own.
void TFiscNFSeProviderSigISSWeb::Chamada(std::string caminho, const char* metodo, const char* mime) {
  FpPath = std::move(caminho);
  FpMethod = metodo;
  FpMimeType = mime;
}

// The base configuration runs first so that the choices below override it. Only single sending,
// login, query by RPS and cancellation are switched on. The required reason goes with
// kExigeCancela, which rejects a cancellation without one.
void TFiscNFSeProviderSigISSWeb::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  // GerarXml hands this mark to the writer's context as the line break inside texts.
  g.QuebradeLinha = "|";
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.ConsultaLote = g.ConsultaNFSe = false;
  g.CancPreencherMotivo = true;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.GerarToken = s.ConsultarRps = s.CancelarNfse = true;
  SetXmlNameSpace("");
  FConfigSchemas.Validar = false;
}

// Searches the raw text without parsing it, so it also works on a reply that is not well-formed
// XML. Names match in any case, yet the content keeps its own case: lowering byte by byte
// preserves the length, so positions found in the copy hold in the original. A Descricao element
// with "Bearer abc" inside returns "Bearer abc".
std::string TFiscNFSeProviderSigISSWeb::Descricao(const std::string& t) {
  std::string minus = t;
  std::transform(minus.begin(), minus.end(), minus.begin(), [](unsigned char c) { return std::tolower(c); });
  for (size_t p = 0; (p = minus.find("descricao", p)) != std::string::npos; p += 9) {
    // Accepts the name right after an opening bracket, or after a colon when no blank or closing
    // bracket lies between the last opening bracket and the name. That lets a prefixed tag through
    // and turns down the word in running text or after a slash.
    const bool abre = p > 0 && (minus[p - 1] == '<' || (minus[p - 1] == ':' && minus.rfind('<', p) != std::string::npos &&
                                                          minus.find_first_of("> ", minus.rfind('<', p)) > p));
    // The character after the name must end it, so a longer name such as descricaoCompleta is
    // passed over and the search goes on.
    if (!abre || p + 9 >= minus.size() || (minus[p + 9] != '>' && minus[p + 9] != ' ')) continue;
    const size_t a = minus.find('>', p);
    const size_t b = a == std::string::npos ? a : minus.find("</", a);
    // An element that is never closed yields an empty text instead of the rest of the reply.
    if (b == std::string::npos) return {};
    return t.substr(a + 1, b - a - 1);
  }
  return {};
}

void TFiscNFSeProviderSigISSWeb::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                   const std::string& lista, const std::string& mensagem) {
  if (!raiz) return;
  // When the list element is absent, messages directly under the root are read instead.
  const TFiscXmlNode* l = Filho(raiz, lista);
  for (const TFiscXmlNode* i : FilhosNomeados(l ? l : raiz, mensagem)) {
    const std::string d = Texto(i, "descricao");
    // The service reports success through the same message list, so this one text is left out; it
    // is compared whole, accents included, and any other wording is recorded as an error.
    if (d != "Operação concluída com sucesso") r.AdicionarErro(Texto(i, "codigo"), d);
  }
}

namespace {
// Serves both directions, through TributacaoToStr and StrToTributacao, so each value and each code
// may appear only once.
constexpr TCodigo<TTributacao> kTributacoes[] = {
    {ttIsentaISS, "1"},  {ttImune, "2"},         {ttExigibilidadeSusp, "3"},
    {ttTributavel, "4"}, {ttNaoIncidencianoMunic, "5"}, {ttTributavelSN, "6"},
    {ttTributavelFixo, "7"}, {ttNaoTributavel, "8"},  {ttMEI, "9"}};
}  // namespace

std::string TFiscNFSeProviderSigISSWeb::TributacaoToStr(TTributacao v) { return CodigoDe(kTributacoes, v); }
TTributacao TFiscNFSeProviderSigISSWeb::StrToTributacao(bool& ok, std::string_view s) {
  return ValorDe(kTributacoes, ok, s);
}
std::string TFiscNFSeProviderSigISSWeb::TributacaoDescricao(TTributacao v) {
  // The position is the enumeration's numeric value, not the digit in the text: value 1 gives the
  // text starting with "5". Reordering the enumeration means reordering this list.
  static constexpr const char* kTextos[] = {"1 - Isenta de ISS", "5 - Não Incidência no Município", "2 - Imune",
                                            "3 - Exigibilidade Susp.Dec.J/Proc.A", "8 - Não Tributável",
                                            "4 - Tributável", "7 - Tributável Fixo", "6 - Tributável S.N.",
                                            "9 - Micro Empreendedor Individual(MEI)"};
  // A value past the end of the list gives an empty text instead of reading beyond it.
  return v < std::size(kTextos) ? kTextos[v] : "";
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSigISSWeb::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  // Checks the configured address before the path is joined to it, since the joined text would
  // never be empty. The paths have no leading slash and none is added, so the address must end
  // with one.
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceSigISSWeb>(FAOwner, m, url + FpPath, FpMethod, FpMimeType);
}

// The login has its own response object, held by the web service, and works on that one instead of
// r. TratarRetorno makes the same switch, so the token lands where SetHeaders reads it.
void TFiscNFSeProviderSigISSWeb::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return PrepararGerarToken(FAOwner.WebService().GerarToken);
  TOwnLayoutProvider::Preparar(s, r);
}
void TFiscNFSeProviderSigISSWeb::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return TratarRetornoGerarToken(FAOwner.WebService().GerarToken);
  TOwnLayoutProvider::TratarRetorno(s, r);
}

void TFiscNFSeProviderSigISSWeb::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  // A new login: no earlier token is left to be sent.
  r.Clear();
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // Stops at the first missing item, before a body or path is set, so user and password are never
  // both reported in one go.
  if (e.WSUser.empty()) return (void)r.AdicionarErro("X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) return (void)r.AdicionarErro("X120", "Emitente.WSSenha não informada.");
  // An ordered object keeps login ahead of senha as inserted, and dump escapes any quotation marks
  // in the values.
  nlohmann::ordered_json j;
  j["login"] = texto::LetrasENumerosMaiusculas(e.WSUser);
  j["senha"] = e.WSSenha;
  r.ArquivoEnvio = j.dump();
  Chamada("rest/login", "POST", "application/json");
}

void TFiscNFSeProviderSigISSWeb::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  // The token is looked for in the raw text first, and the reply is parsed for messages only when
  // there is none. The word "Bearer" is kept, as SetHeaders sends the stored text unchanged.
  const std::string d = Descricao(r.ArquivoRetorno);
  if (d.find("Bearer") != std::string::npos) {
    r.Token = d;
    return;
  }
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) { LerMensagensRetorno(raiz, r, "erros", "erro"); });
}

void TFiscNFSeProviderSigISSWeb::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  if (!ConferirLote(r, false, false)) return;
  std::string lista;
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaFiscal& nota = notas.Items(i);
    nota.GerarXML();
    // CRLF is turned into LF ahead of lone CR, and then every LF is removed, so the document ends
    // up on a single line whatever style the writer used.
    std::string x = texto::Substituir(texto::Substituir(nota.XmlRps, "\r\n", "\n"), "\r", "\n");
    x = texto::Substituir(x, "\n", "");
    // Stored before saving so that the file holds the same single-line text that goes into the
    // request.
    nota.XmlRps = x;
    SalvarXmlRps(nota);
    // Any declaration the note brought is removed before the fixed one is added, which keeps it
    // from appearing twice.
    lista += kDeclaracao + RetirarDeclaracaoXml(x);
  }
  r.ArquivoEnvio = kDeclaracao + RetirarDeclaracaoXml(lista);
  Chamada("rest/nfes", "POST", "text/xml");
}

// Shared by sending and by the query by RPS. The code, RPS number and series arrive as references
// because each caller passes the fields of its own response type; a null cancelamento means
// cancellation data is not wanted.
void TFiscNFSeProviderSigISSWeb::TratarNota(TNFSeWebserviceResponse& r, std::string& codigo, std::string& numeroRps,
                                            std::string& serieRps, TNFSeCancelamento* cancelamento) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    codigo = Texto(raiz, "codigo");
    r.NumeroNota = Texto(raiz, "numero_nf");
    r.SerieNota = Texto(raiz, "serie");
    numeroRps = Texto(raiz, "rps");
    serieRps = Texto(raiz, "serie_rps");
    r.Data = DataHora(raiz, "data_emissao", TOrdemData::DiaMesAno);
    // The cancellation's date and reason are filled only for a note marked "S"; otherwise the
    // caller's object is left as it was.
    if (cancelamento && Texto(raiz, "cancelada") == "S") {
      cancelamento->DataHora = DataHora(raiz, "data_canc", TOrdemData::DiaMesAno);
      cancelamento->Motivo = Texto(raiz, "motivo_canc");
    }
    LerMensagensRetorno(raiz, r, "erros", "erro");
    // The fields above are already filled at this point and stay so, but with errors present no
    // note is loaded or saved.
    if (r.Erros().Count() > 0) return;
    // A reply with an RPS number is matched to a note already in the list; without one, null is
    // passed and no search is made.
    TNotaFiscal& n = CarregarXmlNfse(numeroRps.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(numeroRps),
                                     raiz->OuterXml());
    SalvarXmlNfse(n);
  });
}

void TFiscNFSeProviderSigISSWeb::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  TratarNota(r, r.CodigoVerificacao, r.NumeroRps, r.SerieRps, nullptr);
}

void TFiscNFSeProviderSigISSWeb::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  // Number 12 and series A ask for rest/nfes/pegaxml/12/serierps/A. If a check fails, the error is
  // in r and no call is set up.
  if (Conferir<TNFSeConsultaNFSeporRpsResponse>(r, kExigeRps, r))
    Chamada("rest/nfes/pegaxml/" + Segmento(r.NumeroRps) + "/serierps/" + Segmento(r.SerieRps), "GET",
            "application/json");
}

void TFiscNFSeProviderSigISSWeb::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  TratarNota(r, r.CodigoVerificacao, r.NumeroRps, r.SerieRps, &r.Cancelamento());
}

void TFiscNFSeProviderSigISSWeb::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  // Everything travels in the path of a GET, with no body, so the reason is encoded too: "Erro de
  // valor" is sent as Erro%20de%20valor.
  if (Conferir<TInfCancelamento>(r, kExigeCancela, i))
    Chamada("rest/nfes/cancela/" + Segmento(i.NumeroNFSe) + "/serie/" + Segmento(i.SerieNFSe) + "/motivo/" +
                Segmento(i.MotCancelamento),
            "GET", "application/json");
}

void TFiscNFSeProviderSigISSWeb::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  // Takes only the protocol, the status and the messages; the cancelled note itself is neither
  // loaded nor saved here.
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    r.Protocolo = Texto(raiz, "protocolo");
    r.Situacao = Texto(raiz, "codigoStatus");
    LerMensagensRetorno(raiz, r, "erros", "erro");
  });
}

}  // namespace quinvo::nfse
