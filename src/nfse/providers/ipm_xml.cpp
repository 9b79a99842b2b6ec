// IPM's own "nfse" document: the writer of layouts 1.00 and 1.01 and the
// reader of the RPS, the returned NFS-e and the stored NFS-e.
#include <algorithm>
#include <cctype>

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/ipm.h"
#include "nfse/providers/own_layout_labelled.h"
#include "nfse/providers/own_layout_note_reading.h"
#include "nfse/providers/own_layout_valores.h"
#include "nfse/providers/own_layout_writing.h"
#include "platform/base/datetime.h"

namespace quinvo::nfse {

using namespace dfe;  // the field kinds, the text helpers, the XML nodes
using linhas_detalhe::kIdGeral;

// ---- writer ------------------------------------------------------------------

// The writing of one document: the note, the provider's code converters and
// the free texts' line breaks, the writer's switches and the entry of the
// list being written.
struct ipm::TEscritaIpm : TLinhaCtx {
  // Switches worked out once by Escrita and read by the row tables: teste adds the test mark and
  // changes the identifier's prefix, gerarRps lets the identifier be written, and atividade adds
  // the items' codigo_atividade.
  bool v101, teste, gerarRps, atividade;
  // The entry being written. The rows see the context as const, so this is mutable to let Entradas
  // move it from one entry to the next.
  mutable int k = 0;
  // Valid only while k is below the number of items; the item tables are therefore used only from
  // inside the loop in Entradas.
  const TItemServicoCollectionItem& Item() const { return n.Servico.ItemServico[k]; }
};

namespace {

using TIpmCtx = ipm::TEscritaIpm;

// The occurrence of a taker's row that follows the writer's taker setting.
constexpr int kOcorrTomador = 2;

// A foreign document that is not blank is what makes a taker foreign all through the writer.
// Blanks alone count as no document.
std::string Estrangeiro(const TNFSe& n) { return texto::TrimFisc(n.Tomador.IdentificacaoTomador.DocEstrangeiro); }

// Gives "E" for a foreign taker, "F" for a person and "J" for a company, with the foreign document
// winning over the other two.
std::string TipoTomador(const TNFSe& n) {
  const auto& t = n.Tomador.IdentificacaoTomador;
  // The document's length can overrule the declared kind: a taker marked tpPF with 11 characters
  // is "F", but with 14 it is "J". Letters are counted as well as digits, so a CNPJ with letters
  // keeps its full length.
  const bool pf =
      (t.Tipo == tpPFNaoIdentificada || t.Tipo == tpPF) && texto::LetrasENumerosMaiusculas(t.CpfCnpj).size() < 14;
  return !Estrangeiro(n).empty() ? "E" : pf ? "F" : "J";
}

// The code as a number, with 1 for one that is empty or not numeric: "49" gives 49 and an empty
// code gives 1. The limit of nine digits keeps stoll from overflowing.
long long CstPis(const TValores& v) {
  const std::string cst = CSTPisToStr(v.CSTPis);
  return texto::SomenteDigitos(cst) && !cst.empty() && cst.size() < 10 ? std::stoll(cst) : 1;
}

// Situations 3 and 4 are the ones with ISS withheld; this decides between kIssRetido and
// kIssNaoRetido.
bool Retido(const TIpmCtx& x) { return x.Item().SituacaoTributaria == 3 || x.Item().SituacaoTributaria == 4; }

// Date and time are two elements of the same DataEmissaoRps. In the time format "nn" stands for
// the minutes, since "mm" would be the month.
constexpr grupo::TCampo kRps[] = {
    LinhaRotulada(tcStr, "nro_recibo_provisorio", 1, 12, 1, QUINVO_LINHA_DE(TIpmCtx, x.n.IdentificacaoRps.Numero),
                  "Numero do RPS"),
    LinhaRotulada(tcStr, "serie_recibo_provisorio", 1, 2, 1, QUINVO_LINHA_DE(TIpmCtx, x.n.IdentificacaoRps.Serie),
                  "Serie do RPS"),
    LinhaRotulada(tcDatVcto, "data_emissao_recibo_provisorio", 1, 10, 1, QUINVO_LINHA_DE(TIpmCtx, x.n.DataEmissaoRps),
                  "Data de emissão"),
    LinhaRotulada(tcStr, "hora_emissao_recibo_provisorio", 1, 8, 1,
                  QUINVO_LINHA_DE(TIpmCtx, texto::FormatarDataHora(x.n.DataEmissaoRps, "hh:nn:ss")),
                  "Hora de emissão"),
};

// The code and the kind of retention are mandatory here, while the base and the two rates are
// optional. GerarPisCofins decides whether the group is written at all.
constexpr grupo::TCampo kPisCofins[] = {
    LinhaRotulada(tcInt, "cst", 1, 2, 1,
                  QUINVO_LINHA_DE(TIpmCtx, CstPis(x.n.Servico.Valores)), "",
                  kIdGeral),
    LinhaRotulada(
        tcStr, "tipo_retencao", 1, 1, 1,
        QUINVO_LINHA_DE(
            TIpmCtx,
            tpRetPisCofinsToStr(x.n.Servico.Valores.tribFed.tpRetPisCofins))),
    LinhaRotulada(tcDe2, "base_calculo", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.n.Servico.Valores.BaseCalculo), "",
                  kIdGeral),
    LinhaRotulada(tcDe2, "aliquota_pis", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.n.Servico.Valores.AliquotaPis), "",
                  kIdGeral),
    LinhaRotulada(tcDe2, "aliquota_cofins", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.n.Servico.Valores.AliquotaCofins),
                  "", kIdGeral),
};

// A cancelled note's number and situation.
constexpr grupo::TCampo kCancelada[] = {
    LinhaRotulada(tcStr, "numero", 0, 9, 1, QUINVO_LINHA_DE(TIpmCtx, x.n.Numero)),
    LinhaRotulada(tcStr, "situacao", 1, 1, 1, QUINVO_LINHA_DE(TIpmCtx, std::string("C"))),
};

// The NFS-e's tax-reform values (inside "nf", and closing the 2.04
// Servico): every element mandatory, the amounts with two decimals.
template <auto M>
constexpr grupo::TCampo Valor(const char *tag, int max,
                              TFiscTipoCampo tipo = tcDe2, int min = 1,
                              const char *id = "#1") {
  // The occurrence is fixed at 1, so a value of zero is still written. A row only names what
  // differs from two decimals, a minimum of 1 and the field id "#1".
  return grupo::Campo<M>(tipo, id, tag, min, max, 1, "");
}
constexpr grupo::TCampo kUf[] = {Valor<&TUF::pIBSUF>("pIBSUF", 2), Valor<&TUF::pRedAliqUF>("pRedAliqUF", 3),
                                 Valor<&TUF::pAliqEfetUF>("pAliqEfetUF", 2)};
constexpr grupo::TCampo kMun[] = {Valor<&TMun::pIBSMun>("pIBSMun", 2), Valor<&TMun::pRedAliqMun>("pRedAliqMun", 3),
                                  Valor<&TMun::pAliqEfetMun>("pAliqEfetMun", 2)};
constexpr grupo::TCampo kFed[] = {Valor<&TFed::pCBS>("pCBS", 2), Valor<&TFed::pRedAliqCBS>("pRedAliqCBS", 3),
                                  Valor<&TFed::pAliqEfetCBS>("pAliqEfetCBS", 2)};
// The order of the rows is the order of the elements. Each subgroup row reaches its part of the
// structure through QUINVO_PARTE, so the rows inside it work on that part and not on the whole.
constexpr grupo::TCampo kValores[] = {
    Valor<&TvaloresIBSCBS::vBC>("vBC", 15),
    LinhaSubgrupo<kUf, QUINVO_PARTE(TvaloresIBSCBS, uf)>("uf"),
    LinhaSubgrupo<kMun, QUINVO_PARTE(TvaloresIBSCBS, mun)>("mun"),
    LinhaSubgrupo<kFed, QUINVO_PARTE(TvaloresIBSCBS, fed)>("fed"),
};
constexpr grupo::TCampo kIBSCredPres[] = {Valor<&TgIBSCredPres::pCredPresIBS>("pCredPresIBS", 2),
                                          Valor<&TgIBSCredPres::vCredPresIBS>("vCredPresIBS", 15)};
constexpr grupo::TCampo kIBSUFTot[] = {Valor<&TgIBSUFTot::vDifUF>("vDifUF", 15),
                                       Valor<&TgIBSUFTot::vIBSUF>("vIBSUF", 15)};
constexpr grupo::TCampo kIBSMunTot[] = {Valor<&TgIBSMunTot::vDifMun>("vDifMun", 15),
                                        Valor<&TgIBSMunTot::vIBSMun>("vIBSMun", 15)};
// The IBS total comes before its subgroups, whereas kCBS starts with the credit group and ends
// with its amounts. The two tables are not mirror images, so a change in one should not be copied
// blindly into the other.
constexpr grupo::TCampo kIBS[] = {
    Valor<&TgIBS::vIBSTot>("vIBSTot", 15),
    LinhaSubgrupo<kIBSCredPres, QUINVO_PARTE(TgIBS, gIBSCredPres)>("gIBSCredPres"),
    LinhaSubgrupo<kIBSUFTot, QUINVO_PARTE(TgIBS, gIBSUFTot)>("gIBSUFTot"),
    LinhaSubgrupo<kIBSMunTot, QUINVO_PARTE(TgIBS, gIBSMunTot)>("gIBSMunTot"),
};
constexpr grupo::TCampo kCBSCredPres[] = {Valor<&TgCBSCredPres::pCredPresCBS>("pCredPresCBS", 2),
                                          Valor<&TgCBSCredPres::vCredPresCBS>("vCredPresCBS", 15)};
constexpr grupo::TCampo kCBS[] = {
    LinhaSubgrupo<kCBSCredPres, QUINVO_PARTE(TgCBS, gCBSCredPres)>("gCBSCredPres"),
    Valor<&TgCBS::vDifCBS>("vDifCBS", 15),
    Valor<&TgCBS::vCBS>("vCBS", 15),
};
constexpr grupo::TCampo kTotCIBS[] = {
    Valor<&TtotCIBS::vTotNF>("vTotNF", 15),
    LinhaSubgrupo<kIBS, QUINVO_PARTE(TtotCIBS, gIBS)>("gIBS"),
    LinhaSubgrupo<kCBS, QUINVO_PARTE(TtotCIBS, gCBS)>("gCBS"),
};
// The outermost table, used by GrupoIBSCBSNfse. The place of incidence is the exception among the
// values: an integer with both minimum and maximum of 7 digits, not a decimal.
constexpr grupo::TCampo kIBSCBSNfse[] = {
    Valor<&TIBSCBSNfse::pRedutor>("pRedutor", 2),
    Valor<&TIBSCBSNfse::cLocalidadeIncid>("cLocalidadeIncid", 7, tcInt, 7,
                                          "#2"),
    LinhaSubgrupo<kValores, QUINVO_PARTE(TIBSCBSNfse, valores)>("valores"),
    LinhaSubgrupo<kTotCIBS, QUINVO_PARTE(TIBSCBSNfse, totCIBS)>("totCIBS"),
};

// "nf" up to its PIS/COFINS group, and after it.
constexpr grupo::TCampo kNf[] = {
    GrupoLinhas<kCancelada>("", QUINVO_LINHA_DE(TIpmCtx, x.n.SituacaoNfse == snCancelado)),
    LinhaRotulada(tcDatVcto, "data_fato_gerador", 1, 10, 0, QUINVO_LINHA_DE(TIpmCtx, x.n.Competencia),
                  "Data de emissão"),
    LinhaRotulada(tcDe2, "valor_total", 1, 15, 1, QUINVO_LINHA_DE(TIpmCtx, x.n.Servico.Valores.ValorServicos),
                  "Valor do Serviço"),
    LinhaRotulada(tcDe2, "valor_desconto", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.n.Servico.Valores.DescontoIncondicionado), "Valor do desconto"),
    LinhaRotulada(tcDe2, "valor_ir", 1, 15, 1, QUINVO_LINHA_DE(TIpmCtx, x.n.Servico.Valores.ValorIr)),
    LinhaRotulada(tcDe2, "valor_inss", 1, 15, 0, QUINVO_LINHA_DE(TIpmCtx, x.n.Servico.Valores.ValorInss)),
    LinhaRotulada(tcDe2, "valor_contribuicao_social", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.n.Servico.Valores.ValorCsll)),
    LinhaRotulada(tcDe2, "valor_rps", 1, 15, 0, QUINVO_LINHA_DE(TIpmCtx, x.n.Servico.Valores.OutrasRetencoes)),
};
// Kept apart from kNf because the "pis_cofins" group stands between the two sets of rows; GerarNF
// writes them in that order.
constexpr grupo::TCampo kNfFim[] = {
    LinhaRotulada(tcDe2, "valor_pis", 1, 15, 0, QUINVO_LINHA_DE(TIpmCtx, x.n.Servico.Valores.ValorPis),
                  "Valor do PIS"),
    LinhaRotulada(tcDe2, "valor_cofins", 1, 15, 0, QUINVO_LINHA_DE(TIpmCtx, x.n.Servico.Valores.ValorCofins),
                  "Valor do COFINS"),
    LinhaRotulada(tcStr, "observacao", 1, 1000, 0, QUINVO_LINHA_DE(TIpmCtx, x.n.OutrasInformacoes),
                  "Outras Informações"),
};

// The town goes out as a TOM code converted from the note's IBGE code, and the reader converts it
// back.
constexpr grupo::TCampo kPrestador[] = {
    LinhaRotulada(
        tcStr, "cpfcnpj", 11, 14, 1,
        QUINVO_LINHA_DE(TIpmCtx, texto::LetrasENumerosMaiusculas(x.n.Prestador.IdentificacaoPrestador.CpfCnpj)),
        "CNPJ(MF)"),
    LinhaRotulada(tcStr, "cidade", 1, 9, 0,
                  QUINVO_LINHA_DE(TIpmCtx, TomDoIbge(x.n.Prestador.Endereco.CodigoMunicipio))),
};

// This condition and the next are exact opposites, so of each pair of groups in kTomador just one
// is written.
constexpr auto kSeEstrangeiro = QUINVO_LINHA_DE(TIpmCtx, !Estrangeiro(x.n).empty());
constexpr auto kSeNacional = QUINVO_LINHA_DE(TIpmCtx, Estrangeiro(x.n).empty());

// A foreign taker's document, state and country, a national one's CNPJ and
// state registration; the town of each.
constexpr grupo::TCampo kEstrangeiro[] = {
    LinhaRotulada(tcStr, "identificador", 1, 20, 1, QUINVO_LINHA_DE(TIpmCtx, Estrangeiro(x.n))),
    LinhaRotulada(tcStr, "estado", 1, 100, 1, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.Endereco.UF)),
    LinhaRotulada(tcStr, "pais", 1, 100, 1, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.Endereco.xPais)),
};
// The document keeps letters and digits, the state registration only digits. Both follow the
// writer's taker setting instead of a fixed occurrence.
constexpr grupo::TCampo kNacional[] = {
    LinhaRotulada(tcStr, "cpfcnpj", 1, 14, kOcorrTomador,
                  QUINVO_LINHA_DE(TIpmCtx, texto::LetrasENumerosMaiusculas(x.n.Tomador.IdentificacaoTomador.CpfCnpj)),
                  "CNPJ(MF)"),
    LinhaRotulada(tcStr, "ie", 0, 16, kOcorrTomador,
                  QUINVO_LINHA_DE(TIpmCtx, texto::SomenteNumeros(x.n.Tomador.IdentificacaoTomador.InscricaoEstadual)),
                  "Inscrição Estadual"),
};
// A foreign town is sent by its name, up to 100 characters, and a national one by its TOM code, up
// to 9. Both use the tag "cidade", which is why they are separate groups under opposite
// conditions.
constexpr grupo::TCampo kCidadeEstrangeira[] = {
    LinhaRotulada(tcStr, "cidade", 1, 100, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.Endereco.xMunicipio)),
};
constexpr grupo::TCampo kCidadeNacional[] = {
    LinhaRotulada(tcStr, "cidade", 1, 9, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, TomDoIbge(x.n.Tomador.Endereco.CodigoMunicipio))),
};

// The rows marked kOcorrTomador hold a placeholder, not a real occurrence, so this table must pass
// through LinhasDoTomador before it is written. The home telephone and fax rows have no source in
// the note and carry an empty text, yet they follow the same setting as the filled ones.
constexpr grupo::TCampo kTomador[] = {
    LinhaRotulada(tcStr, "endereco_informado", 1, 1, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.p.SimNaoOpcToStr(x.n.Tomador.Endereco.EnderecoInformado))),
    LinhaRotulada(tcStr, "tipo", 1, 1, 1, QUINVO_LINHA_DE(TIpmCtx, TipoTomador(x.n))),
    GrupoLinhas<kEstrangeiro>("", kSeEstrangeiro),
    GrupoLinhas<kNacional>("", kSeNacional),
    LinhaRotulada(tcStr, "nome_razao_social", 1, 100, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.RazaoSocial),
                  "Razão social ou Nome"),
    LinhaRotulada(tcStr, "sobrenome_nome_fantasia", 1, 100, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.NomeFantasia)),
    LinhaRotulada(tcStr, "logradouro", 1, 70, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.Endereco.Endereco),
                  "Logradouro"),
    LinhaRotulada(tcStr, "email", 1, 100, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.Contato.Email)),
    LinhaRotulada(tcStr, "numero_residencia", 1, 8, 0, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.Endereco.Numero),
                  "Número do Logradouro"),
    LinhaRotulada(tcStr, "complemento", 1, 50, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.Endereco.Complemento),
                  "Complemento"),
    LinhaRotulada(tcStr, "ponto_referencia", 1, 100, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.Endereco.PontoReferencia)),
    LinhaRotulada(tcStr, "bairro", 1, 30, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.Endereco.Bairro), "Bairro"),
    GrupoLinhas<kCidadeEstrangeira>("", kSeEstrangeiro),
    GrupoLinhas<kCidadeNacional>("", kSeNacional),
    LinhaRotulada(tcStr, "cep", 1, 8, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, texto::SomenteNumeros(x.n.Tomador.Endereco.CEP))),
    LinhaRotulada(tcStr, "ddd_fone_comercial", 1, 3, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.Contato.DDD), "DDD"),
    LinhaRotulada(tcStr, "fone_comercial", 1, 9, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, x.n.Tomador.Contato.Telefone)),
    LinhaRotulada(tcStr, "ddd_fone_residencial", 1, 3, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, std::string())),
    LinhaRotulada(tcStr, "fone_residencial", 1, 9, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, std::string())),
    LinhaRotulada(tcStr, "ddd_fax", 1, 3, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, std::string())),
    LinhaRotulada(tcStr, "fone_fax", 1, 9, kOcorrTomador, QUINVO_LINHA_DE(TIpmCtx, std::string())),
};

// The item's activity (when the municipality asks for it) and its ISS
// withheld, mandatory when the item's tax situation withholds it.
constexpr grupo::TCampo kAtividade[] = {
    LinhaRotulada(
        tcStr, "codigo_atividade", 1, 9, 1,
        QUINVO_LINHA_DE(TIpmCtx, texto::SomenteNumeros(x.Item().CodigoCnae)),
        "", kIdGeral),
};
// Differs from kIssNaoRetido only in the occurrence. A row's occurrence is fixed in its table, so
// the choice is made by picking one of two tables under opposite conditions.
constexpr grupo::TCampo kIssRetido[] = {
    LinhaRotulada(tcDe2, "valor_issrf", 1, 15, 1,
                  QUINVO_LINHA_DE(TIpmCtx, x.Item().ValorISSRetido),
                  "Valor do Imposto sobre Serviço", kIdGeral),
};
constexpr grupo::TCampo kIssNaoRetido[] = {
    LinhaRotulada(tcDe2, "valor_issrf", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.Item().ValorISSRetido),
                  "Valor do Imposto sobre Serviço", kIdGeral),
};

// An item with gaps takes the service's value: the NBS code when its own is blank, the description
// when its own is empty and the rate when its own is 0. With an item rate of 0 and a note rate of
// 2.5, the item is sent with 2.5. The service town goes out as a TOM code.
constexpr grupo::TCampo kItem[] = {
    LinhaRotulada(
        tcStr, "tributa_municipio_prestador", 1, 1, 1,
        QUINVO_LINHA_DE(TIpmCtx, x.p.SimNaoToStr(x.Item().TribMunPrestador)),
        "", kIdGeral),
    LinhaRotulada(tcStr, "codigo_local_prestacao_servico", 1, 9, 1,
                  QUINVO_LINHA_DE(TIpmCtx, TomDoIbge(x.Item().CodMunPrestacao)),
                  "", kIdGeral),
    LinhaRotulada(tcStr, "unidade_codigo", 1, 9, 0,
                  QUINVO_LINHA_DE(TIpmCtx, UnidadeToStr(x.Item().TipoUnidade)),
                  "", kIdGeral),
    LinhaRotulada(tcDe10, "unidade_quantidade", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.Item().Quantidade), "", kIdGeral),
    LinhaRotulada(tcDe10, "unidade_valor_unitario", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.Item().ValorUnitario), "",
                  kIdGeral),
    LinhaRotulada(tcStr, "codigo_item_lista_servico", 1, 9, 1,
                  QUINVO_LINHA_DE(TIpmCtx, texto::SomenteNumeros(
                                               x.Item().ItemListaServico)),
                  "", kIdGeral),
    LinhaRotulada(
        tcStr, "codigo_nbs", 1, 9, 0,
        QUINVO_LINHA_DE(TIpmCtx, texto::SomenteNumeros(
                                     texto::TrimFisc(x.Item().CodigoNBS).empty()
                                         ? x.n.Servico.CodigoNBS
                                         : x.Item().CodigoNBS)),
        "", kIdGeral),
    GrupoLinhas<kAtividade>("", QUINVO_LINHA_DE(TIpmCtx, x.atividade)),
    LinhaRotulada(
        tcStr, "descritivo", 1, 1000, 1,
        QUINVO_LINHA_DE(TIpmCtx, x.Livre(x.Item().Descricao.empty()
                                             ? x.n.Servico.Discriminacao
                                             : x.Item().Descricao)),
        "", kIdGeral),
    LinhaRotulada(tcDe4, "aliquota_item_lista_servico", 1, 15, 1,
                  QUINVO_LINHA_DE(TIpmCtx, x.Item().Aliquota == 0
                                               ? x.n.Servico.Valores.Aliquota
                                               : x.Item().Aliquota),
                  "", kIdGeral),
    LinhaRotulada(tcInt, "situacao_tributaria", 1, 4, 1,
                  QUINVO_LINHA_DE(TIpmCtx, static_cast<long long>(
                                               x.Item().SituacaoTributaria)),
                  "", kIdGeral),
    LinhaRotulada(tcDe2, "valor_tributavel", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.Item().ValorTributavel), "",
                  kIdGeral),
    LinhaRotulada(tcDe2, "valor_deducao", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.Item().ValorDeducoes), "",
                  kIdGeral),
    LinhaRotulada(tcDe2, "valor_desconto_incondicional", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.Item().DescontoIncondicionado), "",
                  kIdGeral),
    GrupoLinhas<kIssRetido>("", QUINVO_LINHA_DE(TIpmCtx, Retido(x))),
    GrupoLinhas<kIssNaoRetido>("", QUINVO_LINHA_DE(TIpmCtx, !Retido(x))),
    LinhaRotulada(tcStr, "cno", 1, 15, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.Item().CodCNO), "", kIdGeral),
};

// Read by index, as the items are: x.k must point at an existing entry of Genericos, which the
// loop in Entradas sees to.
constexpr grupo::TCampo kGenerico[] = {
    LinhaRotulada(tcStr, "titulo", 1, 50, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.n.Genericos[x.k].Titulo),
                  "Título do campo livre", kIdGeral),
    LinhaRotulada(tcStr, "descricao", 1, 200, 0,
                  QUINVO_LINHA_DE(TIpmCtx, x.n.Genericos[x.k].Descricao),
                  "Conteúdo do campo livre.", kIdGeral),
};

// The due date must be exactly 10 characters long, the length of dd/mm/yyyy, the form in which the
// reader expects it back.
constexpr grupo::TCampo kParcela[] = {
    LinhaRotulada(
        tcStr, "numero", 1, 2, 1,
        QUINVO_LINHA_DE(TIpmCtx, x.n.CondicaoPagamento.Parcelas[x.k].Parcela),
        "", kIdGeral),
    LinhaRotulada(
        tcDe2, "valor", 1, 15, 1,
        QUINVO_LINHA_DE(TIpmCtx, x.n.CondicaoPagamento.Parcelas[x.k].Valor), "",
        kIdGeral),
    LinhaRotulada(
        tcDatVcto, "data_vencimento", 10, 10, 1,
        QUINVO_LINHA_DE(TIpmCtx,
                        x.n.CondicaoPagamento.Parcelas[x.k].DataVencimento),
        "", kIdGeral),
};

// Only the payment kind. GerarFormaPagamento appends the instalments after it, since they are a
// list and not a row.
constexpr grupo::TCampo kPagamento[] = {
    LinhaRotulada(tcStr, "tipo_pagamento", 1, 1, 1,
                  QUINVO_LINHA_DE(TIpmCtx, x.p.CondicaoPagToStr(x.n.CondicaoPagamento.Condicao))),
};

// The document's identifier (sent with the RPS group) and homologation's
// test mark.
constexpr grupo::TCampo kIdentificador[] = {
    LinhaRotulada(tcStr, "identificador", 1, 80, 0,
                  QUINVO_LINHA_DE(TIpmCtx, (x.teste ? "nfseh_" : "nfse_") + x.n.IdentificacaoRps.Numero + "." +
                                               x.n.IdentificacaoRps.Serie),
                  "", "#2"),
};
// Its presence alone marks a test: kNfse includes this group only in a test sending, so a
// production document has no "nfse_teste" at all.
constexpr grupo::TCampo kTeste[] = {
    LinhaRotulada(tcStr, "nfse_teste", 1, 1, 1, QUINVO_LINHA_DE(TIpmCtx, std::string("1")), "", "#3"),
};

// The root's identifier (sent with the RPS group) and test mark.
constexpr grupo::TCampo kNfse[] = {
    GrupoLinhas<kIdentificador>("", QUINVO_LINHA_DE(TIpmCtx, x.gerarRps)),
    GrupoLinhas<kTeste>("", QUINVO_LINHA_DE(TIpmCtx, x.teste)),
};

// The group tag with the rows over x.
TFiscXmlNodePtr Grupo(TNFSeWClass& w, const char* tag, std::span<const grupo::TCampo> linhas, const TIpmCtx& x) {
  // The rows read x through a plain pointer, and only during this call, so passing the temporary
  // returned by Escrita is fine.
  auto e = w.CreateElement(tag);
  EscreverGrupos(w, e.get(), linhas, &x);
  return e;
}

// The entries item of a list, one per entry up to total: every entry
// written, more than ten recording the occurrence alert (field id "#").
std::vector<TFiscXmlNodePtr> Entradas(TNFSeWClass& w, const char* item, int total,
                                      std::span<const grupo::TCampo> linhas, const TIpmCtx& x) {
  std::vector<TFiscXmlNodePtr> v;
  // The rows find their entry through x.k, so it has to be moved before each group is built. After
  // the loop it equals total and points past the last entry; the callers avoid trouble by passing
  // a fresh context each time.
  for (x.k = 0; x.k < total; ++x.k) v.push_back(Grupo(w, item, linhas, x));
  if (total > 10) w.wAlerta(linhas_detalhe::kIdGeral, item, "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return v;
}

// The list tag holding the entries.
TFiscXmlNodePtr Lista(TNFSeWClass& w, const char* tag, std::vector<TFiscXmlNodePtr> entradas) {
  // Made even without entries, which gives an empty element. Callers that want no element for an
  // empty list test that first.
  auto e = w.CreateElement(tag);
  for (auto& i : entradas) e->AppendChild(std::move(i));
  return e;
}

// The taker's rows as written: the foreign or the national taker's in their
// place, and the occurrence of the rows that follow the taker setting
// (kOcorrTomador) that setting's.
void LinhasDoTomador(std::span<const grupo::TCampo> linhas, const TIpmCtx& x, int ocorrencia,
                     std::vector<grupo::TCampo>& v) {
  // Each row is copied, because the tables are constant and the occurrence has to change. The
  // order of the table is kept, with a group's rows put where the group stood.
  for (grupo::TCampo f : linhas) {
    if (f.subgrupo) {
      // A group whose condition is false disappears here and a true one is opened up, so the
      // result is a flat list with no conditions left to test. A group without a condition is
      // always opened.
      if (!f.valor || f.valor(&x).AsBoolean()) LinhasDoTomador(f.subgrupo->Campos(), x, ocorrencia, v);
      continue;
    }
    // With a setting of 1, a row marked 2 becomes mandatory, while "numero_residencia" keeps its
    // own 0. A row meant to have a true occurrence of 2 could not be told apart from the mark.
    if (f.ocorrencias == kOcorrTomador) f.ocorrencias = static_cast<int8_t>(ocorrencia);
    v.push_back(f);
  }
}

}  // namespace

// Built anew for each group from the writer's present settings, so Configuracao must have run
// before. Each result starts at entry 0, which keeps the lists independent of one another.
ipm::TEscritaIpm TNFSeW_IPM::Escrita() {
  const auto& cfg = FpAOwner.ConfigGeral();
  // Homologation (of 1.00 and 1.01) sends a test note.
  return {{NFSe, FpAOwner, Opcoes().QuebraLinha(), cfg.QuebradeLinha}, VersaoNFSe == ve101,
          (VersaoNFSe == ve100 || VersaoNFSe == ve101) && Ambiente == taHomologacao, !FpNaoGerarGrupoRps,
          FpNrOcorrCodigoAtividade == 1};
}

TFiscXmlNodePtr TNFSeW_IPM::GerarRps() {
  // An RPS number below 1 means there is no RPS to describe. The result is then null, which
  // GerarXml skips.
  if (FpNaoGerarGrupoRps || InteiroDeTexto(texto::TrimFisc(NFSe.IdentificacaoRps.Numero)) < 1) return nullptr;
  return Grupo(*this, "rps", kRps, Escrita());
}

// Three parts in a fixed order: the rows up to the other retentions, the optional PIS/COFINS
// group, then the PIS, COFINS and remarks rows. The tax-reform values close the group when there
// are any.
TFiscXmlNodePtr TNFSeW_IPM::GerarNF() {
  const TIpmCtx x = Escrita();
  auto nf = Grupo(*this, "nf", kNf, x);
  if (auto g = GerarPisCofins()) nf->AppendChild(std::move(g));
  EscreverGrupos(*this, nf.get(), kNfFim, &x);
  if (auto g = GerarGrupoIBSCBS()) nf->AppendChild(std::move(g));
  return nf;
}

TFiscXmlNodePtr TNFSeW_IPM::GerarPisCofins() {
  // Written only when PIS is expressly marked as not withheld; any other value of RetidoPis gives
  // no group.
  if (NFSe.Servico.Valores.RetidoPis != snNao) return nullptr;
  return Grupo(*this, "pis_cofins", kPisCofins, Escrita());
}

// The note's tax-reform values, when it has a situation and a class.
TFiscXmlNodePtr TNFSeW_IPM::GerarGrupoIBSCBS() {
  // The test looks at the declaration's situation and class, while the values written are those of
  // the issued NFS-e, which are kept in another structure.
  const auto& g = NFSe.IBSCBS.valores.trib.gIBSCBS;
  if (g.CST == dfe::cstNenhum || g.cClassTrib.empty()) return nullptr;
  return ipm::GrupoIBSCBSNfse(*this, NFSe.infNFSe.IBSCBS);
}

TFiscXmlNodePtr TNFSeW_IPM::GerarPrestador() { return Grupo(*this, "prestador", kPrestador, Escrita()); }

TFiscXmlNodePtr TNFSeW_IPM::GerarTomador() {
  const TIpmCtx x = Escrita();
  std::vector<grupo::TCampo> linhas;
  // The rows are settled before writing, because both the taker's kind and the occurrence setting
  // are known only at run time.
  LinhasDoTomador(kTomador, x, FpNrOcorrTagsTomador, linhas);
  return Grupo(*this, "tomador", linhas, x);
}

// Always gives the element, even for a note without items, unlike the free fields and the
// instalments, which are left out when there are none.
TFiscXmlNodePtr TNFSeW_IPM::GerarItens() { return Lista(*this, "itens", GerarListaItens()); }

std::vector<TFiscXmlNodePtr> TNFSeW_IPM::GerarListaItens() {
  return Entradas(*this, "lista", NFSe.Servico.ItemServico.Count(), kItem, Escrita());
}

TFiscXmlNodePtr TNFSeW_IPM::GerarGenericos() {
  if (NFSe.Genericos.Count() == 0) return nullptr;
  return Lista(*this, "genericos", GerarLinhasGenericos());
}

std::vector<TFiscXmlNodePtr> TNFSeW_IPM::GerarLinhasGenericos() {
  return Entradas(*this, "linha", NFSe.Genericos.Count(), kGenerico, Escrita());
}

TFiscXmlNodePtr TNFSeW_IPM::GerarFormaPagamento() {
  // The payment kind is written whether or not there are instalments; only "parcelas" is optional.
  auto f = Grupo(*this, "forma_pagamento", kPagamento, Escrita());
  if (auto p = GerarParcelas()) f->AppendChild(std::move(p));
  return f;
}

TFiscXmlNodePtr TNFSeW_IPM::GerarParcelas() {
  // QtdParcela decides whether the list is there at all, while the entries themselves are counted
  // in Parcelas.
  if (NFSe.CondicaoPagamento.QtdParcela < 1) return nullptr;
  return Lista(*this, "parcelas", GerarListaParcelas());
}

std::vector<TFiscXmlNodePtr> TNFSeW_IPM::GerarListaParcelas() {
  return Entradas(*this, "parcela", NFSe.CondicaoPagamento.Parcelas.Count(), kParcela, Escrita());
}

void TNFSeW_IPM::Configuracao() {
  // Runs the common defaults first and then sets those of layout 1.00; TNFSeW_IPM101 builds on the
  // result.
  TNFSeWClass::Configuracao();
  FpGerarID = false;
  FpNrOcorrTagsTomador = 1;
  // Not 1, so Escrita leaves "codigo_atividade" out. Only the 1.01 writer can switch it on.
  FpNrOcorrCodigoAtividade = -1;
  NrOcorrindDest = -1;
  GerarDest = false;
  GerargReeRepRes = false;
  // One parameter controls two things through this flag: the "rps" group and the root's
  // "identificador".
  FpNaoGerarGrupoRps = FpAOwner.ConfigGeral().Params.TemParametro("NaoGerarGrupoRps");
}

void TNFSeW_IPM101::Configuracao() {
  // Must come first: it resets the ID and activity settings that the lines below change.
  TNFSeW_IPM::Configuracao();
  FpGerarID = true;
  FpNrOcorrTagsTomador = 1;
  // The activity code is sent only where the provider's GerarTag parameter names it, since
  // kAtividade makes the field mandatory once it is included.
  if (FpAOwner.ConfigGeral().Params.ParamTemValor("GerarTag", "codigo_atividade")) FpNrOcorrCodigoAtividade = 1;
}

bool TNFSeW_IPM::GerarXml() {
  // Has to precede everything else, as the methods below all take their switches from what it
  // sets.
  Configuracao();
  IniciarEscrita(*this, ',');
  const auto& cfg = FpAOwner.ConfigGeral();
  // The document's ID is simply the RPS number, and it becomes an attribute of the root only where
  // FpGerarID is on.
  NFSe.InfID.ID = NFSe.IdentificacaoRps.Numero;
  auto raiz = CreateElement("nfse");
  if (FpGerarID) raiz->SetAttribute(cfg.Identificador, NFSe.InfID.ID);
  // Done before any group is built, so that the items are written as the consolidation leaves
  // them.
  if (FormatoDiscriminacao != fdNenhum) ConsolidarServicos();
  const TIpmCtx x = Escrita();
  // The identifier joins number and series: RPS 15 of series 1 gives "nfse_15.1", or "nfseh_15.1"
  // in a test sending. These elements come before all the groups below.
  EscreverGrupos(*this, raiz.get(), kNfse, &x);
  // The optional groups come back as null when the note has nothing for them, and this leaves them
  // out without a test at each call.
  const auto anexar = [&](TFiscXmlNodePtr g) {
    if (g) raiz->AppendChild(std::move(g));
  };
  // The sequence of these calls is the sequence of the elements in the document, so moving one
  // changes the layout.
  anexar(GerarRps());
  anexar(GerarNF());
  anexar(GerarPrestador());
  anexar(GerarTomador());
  anexar(GerarItens());
  if (TemGrupoIBSCBS(NFSe.IBSCBS)) anexar(GerarXMLIBSCBS(NFSe.IBSCBS));
  anexar(GerarGenericos());
  // The payment terms belong to 1.01 and to a normal note; a cancelled note or one in 1.00 goes
  // without them.
  if (NFSe.SituacaoNfse == snNormal && VersaoNFSe == ve101) anexar(GerarFormaPagamento());
  // The root is handed over to the document here and raiz is empty afterwards, so every group must
  // be attached before this line.
  Document().SetRoot(std::move(raiz));
  return true;
}

dfe::TFiscXmlNodePtr ipm::GrupoIBSCBSNfse(TNFSeWClass& w, const TIBSCBSNfse& x) {
  // Shared with the 2.04 writer. It does not check for values: the rows are all mandatory and
  // would be written with zeros, so the caller decides whether the group is wanted.
  auto ibs = w.CreateElement("IBSCBS");
  EscreverArvore(w, ibs.get(), kIBSCBSNfse, &x);
  return ibs;
}

// ---- reader ------------------------------------------------------------------

namespace {

// "dd/mm/yyyy" and "hh:nn:ss" (the time cut before a "-" zone).
TDateTime DataEHora(const TFiscXmlNode* n, const char* data, const char* hora) {
  // A time of "14:30:00-03:00" is cut to "14:30:00"; without a "-" the search gives npos and the
  // whole text is kept. With no time at all, the trim removes the space after the date.
  const std::string h = Texto(n, hora);
  return DataDMALida(texto::TrimFisc(Texto(n, data) + " " + h.substr(0, h.find('-'))));
}

}  // namespace

void TNFSeR_IPM::RemoverCodigoHtml() {
  // Everything from the tag onwards goes, the root's closing tag included, so "</retorno>" is
  // added to make the text parse again. Without the tag the text is left alone.
  if (const size_t p = Arquivo.find("<codigo_html>"); p != std::string::npos)
    Arquivo = Arquivo.substr(0, p) + "</retorno>";
}

bool TNFSeR_IPM::LerXml() {
  // The answer's HTML tail cut as the return steps cut it.
  RemoverCodigoHtml();
  // Parses the text just shortened, so the cut above has to come before it.
  const TFiscXmlNode* raiz = CarregarDocumento();
  LidoComoNfse(*this, "nfse");
  // The kind of document decides the reading: a returned or stored NFS-e by LerXmlNfse, everything
  // else as an RPS.
  return tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
}

namespace {

using TItem = TItemServicoCollectionItem;

// The rows of the document's groups over the reading's context (a row without a tag reads the group's element
// itself); a group missing in the document is not read.
const TLinhaLida kRpsLido[] = {
    QUINVO_LIDO_CTX("data_emissao_recibo_provisorio",
                    c.nf.DataEmissao = c.nf.DataEmissaoRps = DataEHora(n, t, "hora_emissao_recibo_provisorio")),
    QUINVO_LIDO_CTX("nro_recibo_provisorio", c.nf.IdentificacaoRps.Numero = Texto(n, t)),
    QUINVO_LIDO_CTX("serie_recibo_provisorio", c.nf.IdentificacaoRps.Serie = Texto(n, t)),
};

// Fields that foreign and national takers share. The document is cleaned of punctuation here, so
// that LerTipoTomador can later pad it by its plain length.
constexpr TCampoLido kTomadorCampos[] = {
    {"nome_razao_social", QUINVO_TEXTO(Tomador.RazaoSocial)},
    {"sobrenome_nome_fantasia", QUINVO_TEXTO(Tomador.NomeFantasia)},
    {"logradouro", QUINVO_TEXTO(Tomador.Endereco.Endereco)},
    {"numero_residencia", QUINVO_TEXTO(Tomador.Endereco.Numero)},
    {"complemento", QUINVO_TEXTO(Tomador.Endereco.Complemento)},
    {"ponto_referencia", QUINVO_TEXTO(Tomador.Endereco.PontoReferencia)},
    {"bairro", QUINVO_TEXTO(Tomador.Endereco.Bairro)},
    {"ddd_fone_comercial", QUINVO_TEXTO(Tomador.Contato.DDD)},
    {"fone_comercial", QUINVO_TEXTO(Tomador.Contato.Telefone)},
    {"email", QUINVO_TEXTO(Tomador.Contato.Email)},
    {"cpfcnpj", nullptr, nullptr, false,
     [](TNFSe& n, const std::string& t) { n.Tomador.IdentificacaoTomador.CpfCnpj = texto::LetrasENumerosMaiusculas(t); }},
};

// A national taker's municipality (its TOM code read as the IBGE code, the address named from it), postcode and
// state registration.
const TLinhaLida kNacionalLido[] = {
    QUINVO_LIDO_CTX("cidade", NomearMunicipio(c.r, c.nf.Tomador.Endereco,
                                              CodigoIbge(c.nf.Tomador.Endereco.CodigoMunicipio =
                                                             FiscNFSeXConversao::TOMToIBGE(Texto(n, t))))),
    QUINVO_LIDO_CTX("cep", c.nf.Tomador.Endereco.CEP = Texto(n, t)),
    QUINVO_LIDO_CTX("ie", c.nf.Tomador.IdentificacaoTomador.InscricaoEstadual = Texto(n, t)),
};

// A foreign taker's document, state, country and town name.
constexpr TCampoLido kEstrangeiroLido[] = {
    {"identificador", QUINVO_TEXTO(Tomador.IdentificacaoTomador.DocEstrangeiro)},
    {"estado", QUINVO_TEXTO(Tomador.Endereco.UF)},
    {"pais", QUINVO_TEXTO(Tomador.Endereco.xPais)},
    {"cidade", QUINVO_TEXTO(Tomador.Endereco.xMunicipio)},
};

// The taker's kind: the rows of a foreign taker, or those of a national one, whose kind gives its person type
// (a company's taken as of the provider's municipality or not) and the length its document is padded to.
void LerTipoTomador(TLeituraCtx& c, const TFiscXmlNode* g, const std::string& tipo) {
  // A foreign taker ends here: its document is not padded and no person type is set.
  if (tipo == "E") return LerCamposLidos(g, kEstrangeiroLido, c.nf, c.quebra);
  // Comes before the comparison below, which needs the municipality code that these rows fill in.
  LerLinhas(c, g, kNacionalLido);
  auto& t = c.nf.Tomador;
  // Both "J" and "2" mean a company; any other kind of national taker is treated as a person.
  const bool pj = tipo == "J" || tipo == "2";
  // Restores the leading zeros lost in the answer: a person's "1234567890" becomes "01234567890",
  // and a company's document is filled up to 14.
  t.IdentificacaoTomador.CpfCnpj = ComZeros(t.IdentificacaoTomador.CpfCnpj, pj ? 14 : 11);
  const bool fora = t.Endereco.CodigoMunicipio != c.nf.Prestador.Endereco.CodigoMunicipio;
  t.IdentificacaoTomador.Tipo = !pj ? tpPF : fora ? tpPJforaMunicipio : tpPJdoMunicipio;
}

// The order counts: the first row reads the taker's document, and the "tipo" row then pads it to
// the length its kind asks for.
const TLinhaLida kTomadorLido[] = {
    QUINVO_LIDO_CTX("", LerCamposLidos(n, kTomadorCampos, c.nf, c.quebra)),
    QUINVO_LIDO_CTX("endereco_informado",
                    c.nf.Tomador.Endereco.EnderecoInformado = c.p.StrToSimNaoOpc(c.ok, Texto(n, t))),
    QUINVO_LIDO_CTX("tipo", LerTipoTomador(c, n, Texto(n, t))),
};

// The provider's document is always filled up to the 14 places of a CNPJ, with no look at its
// kind. The town comes as a TOM code and is stored as an IBGE one.
const TLinhaLida kPrestadorLido[] = {
    QUINVO_LIDO_CTX("cpfcnpj", c.nf.Prestador.IdentificacaoPrestador.CpfCnpj =
                                   ComZeros(texto::LetrasENumerosMaiusculas(Texto(n, t)), 14)),
    QUINVO_LIDO_CTX("cidade", NomearMunicipio(c.r, c.nf.Prestador.Endereco,
                                              CodigoIbge(c.nf.Prestador.Endereco.CodigoMunicipio =
                                                             FiscNFSeXConversao::TOMToIBGE(Texto(n, t))))),
};

// "valor_tributavel" appears twice because it fills both the taxable value and the base. With
// 150.00 there, a rate of 3 and no quantity or unit value, the last rows give quantity 1, unit
// value 150.00, total 150.00 and ISS 3 * 150.00 / 100 = 4.50.
constexpr TLeituraDe<TItem> kItemLido[] = {
    {"codigo_local_prestacao_servico",
     QUINVO_LEITURA(TItem, x.CodMunPrestacao = FiscNFSeXConversao::TOMToIBGE(Texto(g, t)))},
    {"codigo_item_lista_servico", &TItem::ItemListaServico},
    {"unidade_codigo", QUINVO_LEITURA(TItem, bool ok = false; x.TipoUnidade = StrToUnidade(ok, Texto(g, t)))},
    {"codigo_atividade",
     QUINVO_LEITURA(TItem, x.CodigoCnae = ComZeros(Texto(g, t), 9))},
    {"unidade_quantidade", &TItem::Quantidade},
    {"unidade_valor_unitario", &TItem::ValorUnitario},
    {"aliquota_item_lista_servico", &TItem::Aliquota},
    {"situacao_tributaria", QUINVO_LEITURA(TItem, x.SituacaoTributaria = InteiroLido(g, t))},
    {"valor_tributavel", &TItem::ValorTributavel},
    {"valor_tributavel", &TItem::BaseCalculo},
    {"valor_deducao", &TItem::ValorDeducoes},
    {"valor_issrf", &TItem::ValorISSRetido},
    {"valor_desconto_incondicional", &TItem::DescontoIncondicionado},
    {"cno", &TItem::CodCNO},
    // The item's derived values, in this order: a quantity of 0 is 1, a unit value of 0 the taxable value, the
    // total their product, and the ISS the rate over the base.
    {"", QUINVO_LEITURA(TItem, if (x.Quantidade == 0) x.Quantidade = 1)},
    {"", QUINVO_LEITURA(TItem, if (x.ValorUnitario == 0) x.ValorUnitario = x.ValorTributavel)},
    {"", QUINVO_LEITURA(TItem, if (x.ValorTotal == 0) x.ValorTotal = x.ValorUnitario * x.Quantidade)},
    {"", QUINVO_LEITURA(TItem, x.ValorISS = x.Aliquota * x.BaseCalculo / 100)},
};

// An entry of the items being read: its item, and the reading of the document.
struct TEntradaIpm {
  // Both members are references, to the item just added and to the reading in progress, so the
  // structure must not outlive the pass of the loop that makes it.
  TItem& i;
  TLeituraCtx& c;
};

// An entry: its item's rows, then what the provider's codes, the reader's service table, the line-break mark and
// the note's amounts give (the note's rate is its last item's; its INSS the sum of the entries').
constexpr TLeituraDe<TEntradaIpm> kEntradaLida[] = {
    {"", QUINVO_LEITURA(TEntradaIpm, LerLeituras(g, kItemLido, x.i))},
    {"tributa_municipio_prestador",
     QUINVO_LEITURA(TEntradaIpm, x.i.TribMunPrestador = x.c.p.StrToSimNao(x.c.ok, Texto(g, t)))},
    {"codigo_item_lista_servico",
     QUINVO_LEITURA(TEntradaIpm, x.i.xItemListaServico = x.c.r.ObterDescricaoServico(x.i.ItemListaServico))},
    {"descritivo", QUINVO_LEITURA(TEntradaIpm, x.i.Descricao = ComCRLF(Texto(g, t), x.c.quebra))},
    {"aliquota_item_lista_servico", QUINVO_LEITURA(TEntradaIpm, x.c.nf.Servico.Valores.Aliquota = x.i.Aliquota)},
    {"valor_inss", QUINVO_LEITURA(TEntradaIpm, x.c.nf.Servico.Valores.ValorInss += DecimalLido(g, t))},
};

// The note's amounts summed over its items.
constexpr std::pair<double TValores::*, double TItem::*> kSomasItens[] = {
    {&TValores::ValorIssRetido, &TItem::ValorISSRetido},
    {&TValores::BaseCalculo, &TItem::BaseCalculo},
    {&TValores::ValorIss, &TItem::ValorISS},
    {&TValores::DescontoIncondicionado, &TItem::DescontoIncondicionado},
};

// The items: the entries "lista" (without any, "item") with the note's totals over them, and the service's
// municipality and place of incidence by the first.
void LerEntradas(TLeituraCtx& c, const TFiscXmlNode* g) {
  auto& s = c.nf.Servico;
  auto& v = s.Valores;
  // These amounts are built up by adding over the entries, or taken from the last one, so they
  // have to start from 0. Otherwise a second reading of the same note would add to the first.
  v.ValorIssRetido = v.BaseCalculo = v.ValorIss = v.ValorInss = v.Aliquota = v.DescontoIncondicionado = 0;
  // The document's items are the note's: a second reading doubles nothing.
  s.ItemServico.Clear();
  // The two names are alternatives, not a mixture: when a single "lista" exists, the "item"
  // elements are not looked at.
  auto entradas = FilhosNomeados(g, "lista");
  if (entradas.empty()) entradas = FilhosNomeados(g, "item");
  for (const TFiscXmlNode* e : entradas) {
    TEntradaIpm x{s.ItemServico.New(), c};
    LerLeituras(e, kEntradaLida, x);
    // Runs after the entry's rows, because the ISS added here is worked out by them. Two items
    // with ISS of 4.50 and 2.00 give the note 6.50.
    for (const auto& [total, parte] : kSomasItens) v.*total += x.i.*parte;
  }
  // A positive sum marks the ISS as withheld; a sum of 0 leaves the mark as it was.
  if (v.ValorIssRetido > 0) v.IssRetido = stRetencao;
  // The places below come from the first item, so a note without items keeps the ones it had.
  if (s.ItemServico.Count() == 0) return;
  const TItem& p = s.ItemServico[0];
  // A municipality's name with its state.
  std::string uf;
  // The name lookup fills uf as it runs, and the last "+" takes uf by reference, reading it only
  // once the lookup is done. That is why the state can be used in the same expression.
  auto nomeUf = [&](long long codigo) { return c.r.ObterNomeMunicipio(codigo, uf) + "/" + uf; };
  s.CodigoMunicipio = p.CodMunPrestacao;
  if (!s.CodigoMunicipio.empty()) s.MunicipioPrestacaoServico = nomeUf(CodigoIbge(s.CodigoMunicipio));
  // When the first item says it is not taxed in the provider's municipality, the taker's
  // municipality becomes the place of incidence. The taker must therefore have been read before
  // the items.
  const bool doTomador = p.TribMunPrestador == snNao;
  s.MunicipioIncidencia = CodigoIbge(doTomador ? c.nf.Tomador.Endereco.CodigoMunicipio : s.CodigoMunicipio);
  // The place of incidence: the place of the service when the same, else named from its code.
  if (std::to_string(s.MunicipioIncidencia) == s.CodigoMunicipio) s.xMunicipioIncidencia = s.MunicipioPrestacaoServico;
  else s.xMunicipioIncidencia = s.MunicipioIncidencia > 0 ? nomeUf(s.MunicipioIncidencia) : std::string();
}

// Order matters in two places: the alternative names of the code and the date stand last, so they
// act only when the main ones gave nothing. The note's own "valor_inss" is read after LerItens has
// summed that of the entries.
constexpr TCampoLido kNfCampos[] = {
    {"numero", QUINVO_TEXTO(Numero)},
    {"codigo_autenticidade", QUINVO_TEXTO(CodigoVerificacao)},
    {"chave_acesso_nfse_nacional", QUINVO_TEXTO(ChaveAcesso)},
    {"link_nfse", nullptr, nullptr, false,
     [](TNFSe& n, const std::string& t) { n.Link = texto::Substituir(t, "&amp;", "&"); }},
    {"data_fato_gerador", nullptr, nullptr, false, [](TNFSe& n, const std::string& t) { n.Competencia = DataDMALida(t); }},
    {"observacao", QUINVO_TEXTO(OutrasInformacoes), nullptr, true},
    {"valor_total", nullptr, QUINVO_NUMERO(Servico.Valores.ValorServicos)},
    {"valor_ir", nullptr, QUINVO_NUMERO(Servico.Valores.ValorIr)},
    {"valor_inss", nullptr, QUINVO_NUMERO(Servico.Valores.ValorInss)},
    {"valor_contribuicao_social", nullptr, QUINVO_NUMERO(Servico.Valores.ValorCsll)},
    {"valor_pis", nullptr, QUINVO_NUMERO(Servico.Valores.ValorPis)},
    {"valor_cofins", nullptr, QUINVO_NUMERO(Servico.Valores.ValorCofins)},
    // The other names of the verification code and of the date, read when the first gave nothing.
    {"cod_verificador_autenticidade", nullptr, nullptr, false,
     [](TNFSe& n, const std::string& t) { if (texto::TrimFisc(n.CodigoVerificacao).empty()) n.CodigoVerificacao = t; }},
    {"data_fato", nullptr, nullptr, false,
     [](TNFSe& n, const std::string& t) { if (DataNaoInformada(n.Competencia)) n.Competencia = DataDMALida(t); }},
};

// "numero_nfse" must stay the last of the three alternative rows, since it fills the number whose
// absence lets the series and the date be read. The totals come at the end because they need every
// amount above, and the net value follows the retentions it depends on.
const TLinhaLida kNfLido[] = {
    QUINVO_LIDO_CTX("", LerCamposLidos(n, kNfCampos, c.nf, c.quebra)),
    // The NFS-e's series, date and number under their other names, read when the note has no number.
    QUINVO_LIDO_CTX("serie_nfse", if (c.nf.Numero.empty()) c.nf.SeriePrestacao = Texto(n, t)),
    QUINVO_LIDO_CTX("data_nfse", if (c.nf.Numero.empty()) c.nf.DataEmissao = DataEHora(n, t, "hora_nfse")),
    QUINVO_LIDO_CTX("numero_nfse", if (c.nf.Numero.empty()) c.nf.Numero = Texto(n, t)),
    // Cancelled when "situacao" says so, else by the situation's code.
    QUINVO_LIDO_CTX("situacao_codigo_nfse", c.nf.SituacaoNfse = Texto(n, "situacao") == "C"
                                                ? snCancelado
                                                : StrToStatusNFSe(c.ok, Texto(n, t))),
    // The note's discount when its items gave none.
    QUINVO_LIDO_CTX("valor_desconto",
                    if (auto& d = c.nf.Servico.Valores.DescontoIncondicionado; d == 0) d = DecimalLido(n, t)),
    // The federal retentions, the total and the net value of the amounts read.
    QUINVO_LIDO_CTX("", SomarRetencoesETotal(c.nf.Servico.Valores)),
    QUINVO_LIDO_CTX("", c.nf.Servico.Valores.ValorLiquidoNfse = ValorLiquidoDescontado(c.nf.Servico.Valores)),
};

// The counterpart of kParcela. The date needs its own reading because it arrives as day, month and
// year.
constexpr TLeituraDe<TParcelasCollectionItem> kParcelaLida[] = {
    {"numero", &TParcelasCollectionItem::Parcela},
    {"valor", &TParcelasCollectionItem::Valor},
    {"data_vencimento", QUINVO_LEITURA(TParcelasCollectionItem, x.DataVencimento = DataDMALida(Texto(g, t)))},
};

}  // namespace

bool TNFSeR_IPM::LerXmlNfse(const TFiscXmlNode* no) {
  // A missing node is not an error: nothing is read and the note stays as it was.
  if (!no) return true;
  // The document is the child "nfse", else the node itself; its groups in this order (the taker's kind reads the
  // provider's municipality as the note has it).
  const TFiscXmlNode* d = Filho(no, "nfse") ? Filho(no, "nfse") : no;
  LerRps(d);
  LerTomador(d);
  LerPrestador(d);
  // Stands after LerTomador, whose municipality may become the place of incidence, and before
  // LerNF, which takes the note's discount only when the items gave none.
  LerItens(d);
  LerNF(d);
  LerFormaPagamento(d);
  return true;
}

void TNFSeR_IPM::LerRps(const TFiscXmlNode* n) {
  // Each group gets its own short-lived context, but all of them write into the same NFSe, which
  // is how one group can use what another has read.
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  LerLinhas(c, Filho(n, "rps"), kRpsLido);
}

void TNFSeR_IPM::LerTomador(const TFiscXmlNode* n) {
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  LerLinhas(c, Filho(n, "tomador"), kTomadorLido);
}

void TNFSeR_IPM::LerPrestador(const TFiscXmlNode* n) {
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  LerLinhas(c, Filho(n, "prestador"), kPrestadorLido);
}

void TNFSeR_IPM::LerItens(const TFiscXmlNode* n) {
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  // Without an "itens" group nothing is reset either, so the note keeps its items and sums.
  if (const TFiscXmlNode* g = Filho(n, "itens")) LerEntradas(c, g);
}

void TNFSeR_IPM::LerNF(const TFiscXmlNode* n) {
  TLeituraCtx c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  LerLinhas(c, Filho(n, "nf"), kNfLido);
}

void TNFSeR_IPM::LerFormaPagamento(const TFiscXmlNode* n) {
  const TFiscXmlNode* g = Filho(n, "forma_pagamento");
  // No payment group leaves the note's payment terms untouched.
  if (!g) return;
  auto& pagamento = NFSe.CondicaoPagamento;
  bool ok = false;
  pagamento.Condicao = FpAOwner.StrToCondicaoPag(ok, Texto(g, "tipo_pagamento"));
  LerParcelas(g);
  // The number of instalments is not read from the document but counted from the list, so this has
  // to follow LerParcelas.
  pagamento.QtdParcela = pagamento.Parcelas.Count();
}

void TNFSeR_IPM::LerParcelas(const TFiscXmlNode* g) {
  // Without "parcelas" the list is not emptied, and LerFormaPagamento then counts whatever the
  // note already held.
  if (const TFiscXmlNode* p = Filho(g, "parcelas")) LerListaParcelas(p);
}

// The document's instalments are the note's: a second reading doubles none.
void TNFSeR_IPM::LerListaParcelas(const TFiscXmlNode* parcelas) {
  auto& lista = NFSe.CondicaoPagamento.Parcelas;
  lista.Clear();
  // Each "parcela" fills a new entry, in document order.
  for (const TFiscXmlNode* p : FilhosNomeados(parcelas, "parcela")) LerLeituras(p, kParcelaLida, lista.New());
}

}  // namespace quinvo::nfse
