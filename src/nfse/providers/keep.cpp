/*
 * Turns a service note into a JSON document with the members "tomador" and "dps", sends it to a
 * REST service, and reads such a document back into the note. The writer runs tables of rows over
 * the note, and the reader uses matching tables in the other direction. The provider prepares each
 * request and its path, the webservice class sends it, and the provider reads the answer into the
 * response object. A bearer token, kept in the component's token response, is checked or renewed
 * before an emission or a cancellation is prepared. An issued note's "nfse" member is merged into
 * the stored document.
 */
#include "nfse/providers/keep.h"

#include <cctype>
#include <chrono>
#include <functional>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/own_layout_writing.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using json_layout::Json;
using json_layout::TMembro;
using namespace json_layout;

namespace {

// The context that the rows below see as c. It holds references only, so it must not outlive the
// note and the provider it was built from; Contexto fills it.
struct TCtxKeep {
  const TNFSe& n;
  IFiscNFSeXProvider& p;
  long long cidade;
};

// A foreign tax number wins over the CPF/CNPJ. It is trimmed first, so one made of blanks falls
// through to the CPF/CNPJ, which goes out without its key prefix.
std::string ObterDocumento(const TIdentificacao& i) {
  const std::string nif = texto::TrimFisc(i.Nif);
  return !nif.empty() ? nif : RemoverPrefixoChave(i.CpfCnpj);
}
// Code 0, a country that was not given, counts as domestic just like 1058. So 0 and 1058 give
// false and 249 gives true.
bool EhTomadorExterior(int pais) { return pais >= 1 && pais != 1058; }

// M wraps the expression that gives a row's value and Q the condition under which the row applies.
// Both are evaluated against a TCtxKeep named c, which is why the short names below all start at
// c.
#define M(expr) QUINVO_MEMBRO(TCtxKeep, expr)
#define Q(expr) QUINVO_QUANDO(TCtxKeep, expr)
#define TOM c.n.Tomador
#define ID c.n.Tomador.IdentificacaoTomador
#define END c.n.Tomador.Endereco
// The rows nif, cpf_cnpj and nao_nif exclude one another: with a NIF only the first applies, with
// just a CPF/CNPJ the second, and with neither the reason code for having no NIF. The two "pais"
// rows have opposite conditions for the same reason, so the member never gets two values. A taker
// abroad gives its city and province as text, a domestic one its municipality code as a number.
const TMembro kTomador[] = {
    {"razao_social", jmTexto, true, M(Txt(TOM.RazaoSocial))},
    {"fantasia", jmTexto, false, M(Txt(TOM.NomeFantasia))},
    {"nif", jmTexto, true, M(Txt(ID.Nif)), Q(!ID.Nif.empty())},
    {"cpf_cnpj", jmTexto, true, M(Txt(RemoverPrefixoChave(ID.CpfCnpj))), Q(ID.Nif.empty() && !ID.CpfCnpj.empty())},
    {"nao_nif", jmInteiro, true, M(Int(InteiroDe(NaoNIFToStr(ID.cNaoNIF), 0))),
     Q(ID.Nif.empty() && ID.CpfCnpj.empty())},
    {"email", jmTexto, false, M(Txt(TOM.Contato.Email))},
    {"contato", jmTexto, false, M(Txt(texto::SomenteNumeros(TOM.Contato.DDD + TOM.Contato.Telefone).substr(0, 20)))},
    {"cep", jmTexto, false, M(Txt(texto::SomenteNumeros(END.CEP)))},
    {"endereco", jmTexto, false, M(Txt(END.Endereco))},
    {"numero", jmTexto, false, M(Txt(END.Numero))},
    {"bairro", jmTexto, false, M(Txt(END.Bairro))},
    {"complemento", jmTexto, false, M(Txt(END.Complemento))},
    {"ie", jmTexto, false, M(Txt(ID.InscricaoEstadual))},
    {"im", jmTexto, false, M(Txt(ID.InscricaoMunicipal))},
    {"caepf", jmTexto, false, M(Txt(texto::SomenteNumeros(ID.CAEPF)))},
    {"pais", jmTexto, false, M(Txt(END.xPais)), Q(EhTomadorExterior(END.CodigoPais))},
    {"pais", jmTexto, true, M(Txt("Brasil")), Q(!EhTomadorExterior(END.CodigoPais))},
    {"exterior_cidade", jmTexto, false, M(Txt(END.xMunicipio)), Q(EhTomadorExterior(END.CodigoPais))},
    {"exterior_provincia", jmTexto, false, M(Txt(END.UF)), Q(EhTomadorExterior(END.CodigoPais))},
    {"cidade", jmInteiro, false, M(Int(InteiroDe(END.CodigoMunicipio, 0))), Q(!EhTomadorExterior(END.CodigoPais))},
};
#undef END
#undef ID
#undef TOM

#define SRV c.n.Servico
#define VAL c.n.Servico.Valores
#define TM c.n.Servico.Valores.tribMun
#define CE c.n.Servico.comExt
// The period falls back to the issue date when the note has none; an issue date of 5 March 2024
// gives "2024-03". The taker's and the intermediary's documents both follow ObterDocumento's
// order, NIF first.
const TMembro kDpsDadosGerais[] = {
    {"documento_tomador", jmTexto, true, M(Txt(ObterDocumento(c.n.Tomador.IdentificacaoTomador)))},
    {"competencia", jmTexto, true,
     M(Txt(texto::FormatarDataHoraOuVazio(texto::EhDataZero(c.n.Competencia) ? c.n.DataEmissao : c.n.Competencia,
                                          "yyyy-mm")))},
    {"dps_emitente", jmInteiro, true, M(Int(InteiroDe(tpEmitToStr(c.n.tpEmit), 1)))},
    {"documento_intermediario", jmTexto, false, M(Txt(ObterDocumento(c.n.Intermediario.Identificacao)))},
    {"item_servico_nacional", jmTexto, true, M(Txt(texto::SomenteNumeros(SRV.ItemListaServico)))},
    {"item_servico_municipal", jmTexto, false, M(Txt(texto::SomenteNumeros(SRV.CodigoTributacaoMunicipio)))},
    {"nbs", jmTexto, false, M(Txt(SRV.CodigoNBS))},
};
// The city comes from the context, already resolved by Contexto. The place of incidence is the
// note's own when it is not 0, else that same city.
const TMembro kDpsLocalidades[] = {
    {"cidade", jmInteiro, true, M(Int(c.cidade))},
    {"cidade_gerador", jmInteiro, true, M(Int(c.cidade))},
    {"cidade_incidencia", jmInteiro, true, M(Int(SRV.MunicipioIncidencia != 0 ? SRV.MunicipioIncidencia : c.cidade))},
};
// The model's enums become text through their converters and then a number through InteiroDe,
// because the layout wants integers; the second argument is the value used when the text is no
// number. The suspension type goes out only with a process number, and the immunity type only when
// the ISSQN taxation is tiImunidade.
const TMembro kDpsTributacao[] = {
    {"trib_issqn", jmInteiro, true, M(Int(InteiroDe(tribISSQNToStr(TM.tribISSQN), 1)))},
    {"exig_susp_tipo", jmInteiro, false, M(Int(InteiroDe(tpSuspToStr(TM.tpSusp), 0))), Q(!TM.nProcesso.empty())},
    {"exig_susp_numero_processo", jmTexto, false, M(Txt(TM.nProcesso))},
    {"tipo_imunidade", jmInteiro, true, M(Int(InteiroDe(tpImunidadeToStr(TM.tpImunidade), 0))),
     Q(TM.tribISSQN == tiImunidade)},
    {"trib_aliquota", jmNumero, false, M(Num(TM.pAliq))},
    {"tipo_retencao", jmInteiro, true, M(Int(InteiroDe(tpRetISSQNToStr(TM.tpRetISSQN), 1)))},
    {"valor_servico", jmNumero, true, M(Num(VAL.ValorServicos))},
    {"valor_deducoes", jmNumero, false, M(Num(VAL.ValorDeducoes))},
    {"base_calculo", jmNumero, true, M(Num(VAL.BaseCalculo))},
    {"valor_iss", jmNumero, true, M(Num(VAL.ValorIss))},
    {"aliquota", jmNumero, true, M(Num(VAL.Aliquota))},
    {"valor_inss", jmNumero, false, M(Num(VAL.ValorInss))},
    {"valor_irrf", jmNumero, false, M(Num(VAL.ValorIr))},
    {"valor_csll", jmNumero, false, M(Num(VAL.ValorCsll))},
    {"valor_cofins", jmNumero, false, M(Num(VAL.ValorCofins))},
    {"valor_pis", jmNumero, false, M(Num(VAL.ValorPis))},
    {"outras_retencoes", jmNumero, false, M(Num(VAL.OutrasRetencoes))},
    {"desconto_condicionado", jmNumero, false, M(Num(VAL.DescontoCondicionado))},
    {"desconto_incondicionado", jmNumero, false, M(Num(VAL.DescontoIncondicionado))},
};
// The four bm_ rows share one condition, so a note without a municipal benefit carries none of
// them. The RPS type uses the provider's own converter, which is why the context carries the
// provider. The RPS date falls back to the note's issue date.
const TMembro kDpsBeneficioRps[] = {
    {"bm_tipo", jmInteiro, true, M(Int(InteiroDe(tpBMToStr(TM.tpBM), 0))), Q(TM.tpBM != tbNenhum)},
    {"bm_valor", jmNumero, false, M(Num(TM.vRedBCBM)), Q(TM.tpBM != tbNenhum)},
    {"bm_percentual", jmNumero, false, M(Num(TM.pRedBCBM)), Q(TM.tpBM != tbNenhum)},
    {"bm_numero", jmTexto, false, M(Txt(TM.nBM)), Q(TM.tpBM != tbNenhum)},
    {"rps_tipo", jmInteiro, true, M(Int(InteiroDe(c.p.TipoRPSToStr(c.n.IdentificacaoRps.Tipo), 1)))},
    {"rps_numero", jmTexto, true, M(Txt(c.n.IdentificacaoRps.Numero))},
    {"rps_serie", jmTexto, false, M(Txt(c.n.IdentificacaoRps.Serie))},
    {"rps_emissao", jmTexto, true,
     M(Txt(texto::FormatarDataHoraOuVazio(texto::EhDataZero(c.n.DataEmissaoRps) ? c.n.DataEmissao : c.n.DataEmissaoRps,
                                          "yyyy-mm-dd hh:nn:ss")))},
};
// A currency code above 0 is what marks a foreign trade operation: without it the first eight rows
// are left out together. The code is padded to three digits, so 86 goes out as "086". The two
// isadppu_ rows depend instead on the lease having an extension.
const TMembro kDpsComExtLocacao[] = {
    {"modo_prestacao", jmInteiro, true, M(Int(InteiroDe(mdPrestacaoToStr(CE.mdPrestacao), 0))), Q(CE.tpMoeda > 0)},
    {"vinculo_prestacao", jmInteiro, true, M(Int(InteiroDe(vincPrestToStr(CE.vincPrest), 0))), Q(CE.tpMoeda > 0)},
    {"tipo_moeda", jmTexto, true, M(Txt(texto::PreencherEsquerda(std::to_string(CE.tpMoeda), 3, '0'))), Q(CE.tpMoeda > 0)},
    {"valor_serv_moeda", jmNumero, true, M(Num(CE.vServMoeda)), Q(CE.tpMoeda > 0)},
    {"mec_afcomexp", jmTexto, true, M(Txt(mecAFComexPToStr(CE.mecAFComexP))), Q(CE.tpMoeda > 0)},
    {"mec_afcomext", jmTexto, true, M(Txt(mecAFComexTToStr(CE.mecAFComexT))), Q(CE.tpMoeda > 0)},
    {"mov_temp_bens", jmInteiro, true, M(Int(InteiroDe(MovTempBensToStr(CE.movTempBens), 0))), Q(CE.tpMoeda > 0)},
    {"mdic", jmInteiro, true, M(Int(CE.mdic)), Q(CE.tpMoeda > 0)},
    {"isadppu_categoria", jmInteiro, true, M(Int(InteiroDe(categToStr(SRV.Locacao.categ), 0))),
     Q(!SRV.Locacao.extensao.empty())},
    {"isadppu_objeto", jmInteiro, true, M(Int(InteiroDe(objetoToStr(SRV.Locacao.objeto), 0))),
     Q(!SRV.Locacao.extensao.empty())},
};
// The event's dates and id go out only with an event name, so a date left in an unnamed event is
// not sent.
const TMembro kDpsObraEvento[] = {
    {"obra_codigo", jmTexto, false, M(Txt(c.n.ConstrucaoCivil.CodigoObra))},
    {"obra_cib", jmTexto, false, M(Txt(c.n.ConstrucaoCivil.Cib))},
    {"evento_nome", jmTexto, false, M(Txt(SRV.Evento.xNome))},
    {"evento_data_inicio", jmTexto, false, M(Txt(texto::FormatarDataHoraOuVazio(SRV.Evento.dtIni, "yyyy-mm-dd"))),
     Q(!SRV.Evento.xNome.empty())},
    {"evento_data_fim", jmTexto, false, M(Txt(texto::FormatarDataHoraOuVazio(SRV.Evento.dtFim, "yyyy-mm-dd"))),
     Q(!SRV.Evento.xNome.empty())},
    {"evento_id", jmTexto, false, M(Txt(SRV.Evento.idAtvEvt)), Q(!SRV.Evento.xNome.empty())},
};
// The service's own complementary text has priority, and the note's general remarks are used only
// when it is empty. The reader puts this one member back into both fields.
const TMembro kDpsDescricao[] = {
    {"descricao_servicos", jmTexto, true, M(Txt(SRV.Discriminacao))},
    {"documento_tecnico", jmTexto, false, M(Txt(SRV.infoCompl.idDocTec))},
    {"informacoes_complementares", jmTexto, false,
     M(Txt(SRV.infoCompl.xInfComp.empty() ? c.n.OutrasInformacoes : SRV.infoCompl.xInfComp))},
};
#undef CE
#undef TM
#undef VAL
#undef SRV
#undef Q
#undef M

// Context of one deduction row. The provider comes along because the code of the deduction type is
// converted by a provider method, not by a free function.
struct TCtxDeducao {
  const TDocDeducaoCollectionItem& d;
  IFiscNFSeXProvider& p;
};
// One member holds the key of the deducted document: the NFS-e key when there is one, else the
// NF-e key.
const TMembro kDeducao[] = {
    {"documento_fornecedor", jmTexto, false, QUINVO_MEMBRO(TCtxDeducao, Txt(ObterDocumento(c.d.fornec.Identificacao)))},
    {"tipo_documento", jmInteiro, true, QUINVO_MEMBRO(TCtxDeducao, Int(InteiroDe(c.p.tpDedRedToStr(c.d.tpDedRed), 0)))},
    {"nota_chave", jmTexto, false, QUINVO_MEMBRO(TCtxDeducao, Txt(c.d.chNFSe.empty() ? c.d.chNFe : c.d.chNFSe))},
    {"valor_deducao", jmNumero, true, QUINVO_MEMBRO(TCtxDeducao, Num(c.d.vDeducaoReducao))},
    {"valor_dedutivel", jmNumero, true, QUINVO_MEMBRO(TCtxDeducao, Num(c.d.vDedutivelRedutivel))},
    {"data_emissao_doc", jmTexto, false,
     QUINVO_MEMBRO(TCtxDeducao, Txt(texto::FormatarDataHoraOuVazio(c.d.dtEmiDoc, "yyyy-mm-dd")))},
};

// The service place: the event's address (an event without activity id),
// else the works' (without works code, with a CIB and a street).
const TEndereco* EnderecoServico(const TNFSe& n) {
  // The result points into the note, or is null when neither place qualifies. The event is tested
  // first; a named event that has an activity id does not end the search, so the works' address
  // can still be taken.
  const auto& e = n.Servico.Evento;
  if (!e.xNome.empty() && e.idAtvEvt.empty()) return &e.Endereco;
  const auto& o = n.ConstrucaoCivil;
  if (o.CodigoObra.empty() && !o.Cib.empty() && !o.Endereco.Endereco.empty()) return &o.Endereco;
  return nullptr;
}
// An address abroad has its own postcode, city and province.
#define FORA(sim) QUINVO_QUANDO(TEndereco, (c.CodigoPais != 0 && c.CodigoPais != 1058) == sim)
// Country 0 counts as domestic here too. A domestic address sends the postcode as digits only,
// "01310-100" as "01310100", while one abroad keeps its postcode as typed, since it may hold
// letters. The street, number, complement and district have no condition and serve both cases.
const TMembro kEnderecoServico[] = {
    {"servico_cep_exterior", jmTexto, false, QUINVO_MEMBRO(TEndereco, Txt(c.CEP)), FORA(true)},
    {"servico_cidade_exterior", jmTexto, false, QUINVO_MEMBRO(TEndereco, Txt(c.xMunicipio)), FORA(true)},
    {"servico_provincia_exterior", jmTexto, false, QUINVO_MEMBRO(TEndereco, Txt(c.UF)), FORA(true)},
    {"servico_cep", jmTexto, false, QUINVO_MEMBRO(TEndereco, Txt(texto::SomenteNumeros(c.CEP))), FORA(false)},
    {"servico_logradouro", jmTexto, false, QUINVO_MEMBRO(TEndereco, Txt(c.Endereco))},
    {"servico_numero", jmTexto, false, QUINVO_MEMBRO(TEndereco, Txt(c.Numero))},
    {"servico_complemento", jmTexto, false, QUINVO_MEMBRO(TEndereco, Txt(c.Complemento))},
    {"servico_bairro", jmTexto, false, QUINVO_MEMBRO(TEndereco, Txt(c.Bairro))},
};
#undef FORA

}  // namespace

namespace {
// The server's date and time, "yyyy-mm-dd hh:nn:ss" exactly; the zero date
// for any other text.
TDateTime DataHoraKeep(const std::string& t) {
  // The pattern does double duty: it drives the shape check below and is the format given to the
  // converter, so the two cannot drift apart.
  static constexpr std::string_view kPadrao = "yyyy-mm-dd hh:nn:ss";
  if (t.size() != kPadrao.size()) return {};
  for (std::size_t i = 0; i < t.size(); ++i) {
    const bool digito = t[i] >= '0' && t[i] <= '9';
    // A letter in the pattern stands for a digit and other characters must match exactly.
    // "2024-03-05 14:07:09" passes; "2024-03-05T14:07:09" has the right length but fails at index
    // 10, where the pattern has a blank.
    if (std::isalpha(static_cast<unsigned char>(kPadrao[i])) ? !digito : t[i] != kPadrao[i]) return {};
  }
  try {
    return texto::TextoParaDataHoraFormato(t, kPadrao);
  } catch (const std::exception&) {
    // A text of the right shape can still hold an impossible value, such as month 13. An exception
    // from the converter becomes the zero date, so that a bad date does not stop the reading of
    // the rest of the note.
    return {};
  }
}

// The rows' context: the service's municipality, else the provider's.
TCtxKeep Contexto(const TNFSe& n, IFiscNFSeXProvider& p) {
  // A municipality code that is missing or no number comes out as 0, which is what triggers the
  // fallback to the provider's address. If that gives 0 too, cidade stays 0.
  long long cidade = InteiroDe(n.Servico.CodigoMunicipio, 0);
  if (cidade == 0) cidade = InteiroDe(n.Prestador.Endereco.CodigoMunicipio, 0);
  return TCtxKeep{n, p, cidade};
}
}  // namespace

// The result is one compact JSON text in ConteudoTxt. The service takes the two parts in separate
// requests, and GerarMsgDadosEmitir splits them again when the note is sent; until then they stay
// together so that LerXml can read the whole note back.
bool TNFSeW_Keep::GerarXml() {
  Configuracao();
  Opcoes().SetQuebraLinha(FpAOwner.ConfigGeral().QuebradeLinha);
  IniciarGerador(*this);
  ConteudoTxt = Compacto(Json{{"tomador", GerarJSONTomador()}, {"dps", GerarJSONDps()}});
  return true;
}

Json TNFSeW_Keep::GerarJSONTomador() {
  const TCtxKeep c = Contexto(NFSe, FpAOwner);
  return ObjetoJson(kTomador, &c);
}

// The steps add their members to the same flat object rather than nesting one object per group, so
// a new row must not reuse a member name of another group unless their conditions exclude each
// other.
Json TNFSeW_Keep::GerarJSONDps() {
  Json dps = Json::object();
  GerarJSONDadosGerais(dps);
  GerarJSONLocalidades(dps);
  GerarJSONTributacao(dps);
  GerarJSONBeneficioRps(dps);
  GerarJSONComExtLocacao(dps);
  GerarJSONObraEvento(dps);
  GerarJSONEnderecoServico(dps);
  GerarJSONDescricao(dps);
  GerarJSONDeducoes(dps);
  return dps;
}

// The context is built anew for each group; it is just two references and a number. It lives on
// this stack frame, so Adicionar can use its address only during the call.
void TNFSeW_Keep::GerarGrupo(Json& dps, std::span<const TMembro> grupo) {
  const TCtxKeep c = Contexto(NFSe, FpAOwner);
  Adicionar(dps, grupo, &c);
}
void TNFSeW_Keep::GerarJSONDadosGerais(Json& dps) { GerarGrupo(dps, kDpsDadosGerais); }
void TNFSeW_Keep::GerarJSONLocalidades(Json& dps) { GerarGrupo(dps, kDpsLocalidades); }
void TNFSeW_Keep::GerarJSONTributacao(Json& dps) { GerarGrupo(dps, kDpsTributacao); }
void TNFSeW_Keep::GerarJSONBeneficioRps(Json& dps) { GerarGrupo(dps, kDpsBeneficioRps); }
void TNFSeW_Keep::GerarJSONComExtLocacao(Json& dps) { GerarGrupo(dps, kDpsComExtLocacao); }
void TNFSeW_Keep::GerarJSONObraEvento(Json& dps) { GerarGrupo(dps, kDpsObraEvento); }
void TNFSeW_Keep::GerarJSONDescricao(Json& dps) { GerarGrupo(dps, kDpsDescricao); }

// Without a qualifying address no servico_ member is written. The rows take the address itself as
// their context, not a TCtxKeep.
void TNFSeW_Keep::GerarJSONEnderecoServico(Json& dps) {
  if (const TEndereco* e = EnderecoServico(NFSe)) Adicionar(dps, kEnderecoServico, e);
}

// A note without deductions gets no "deducoes" member at all, rather than an empty list.
void TNFSeW_Keep::GerarJSONDeducoes(Json& dps) {
  const auto& deducoes = NFSe.Servico.Valores.DocDeducao;
  if (deducoes.Count() > 0)
    dps["deducoes"] = ListaJson(deducoes, kDeducao, [&](const TDocDeducaoCollectionItem& d) { return TCtxDeducao{d, FpAOwner}; });
}

// ---- reader ------------------------------------------------------------------

namespace {
// "yyyy-mm..." as the first day of that month; unchanged for a shorter text.
void Competencia(const std::string& t, TDateTime& d) {
  // The shortest text accepted has seven characters, as in "2024-03". Longer ones are cut by
  // position, so "2024-03-15" also gives 1 March 2024, while "202403" leaves the date as it was.
  if (t.size() <= 6) return;
  // The year is taken from positions 0 to 3 and the month from 5 and 6; the separator between them
  // is not looked at. Parts that are no number become 1900 and 1.
  const long long ano = InteiroDe(t.substr(0, 4), 1900), mes = InteiroDe(t.substr(5, 2), 1);
  try {
    d = dfe::EncodeDateTime(static_cast<int>(ano), static_cast<int>(mes), 1);
  } catch (const std::exception&) {
    d = {};
  }
}
// A code of the layout by the model's converter (its text as given).
template <class F>
auto CodigoLido(F converter, const std::string& texto) {
  // The converters demand a success flag, but it is not passed on: for a text they do not know,
  // the field gets whatever value the converter returns.
  bool ok = true;
  return converter(ok, texto);
}
// The texts, amounts, dates and codes of the taker, the DPS and the note, as
// the layout names them.
#define T QUINVO_TEXTO
// The three macros fill different slots of a TCampoLido. T fills the text slot right after the
// tag, N comes after an explicit nullptr in that slot, and R leaves the direct slots empty and
// supplies a function that gets the note as n and the text as s.
#define N QUINVO_NUMERO
#define R(expr) nullptr, nullptr, false, [](TNFSe& n, const std::string& s) { expr; }
constexpr TCampoLido kTomadorLido[] = {
    {"razao_social", T(Tomador.RazaoSocial)},
    {"fantasia", T(Tomador.NomeFantasia)},
    {"cpf_cnpj", T(Tomador.IdentificacaoTomador.CpfCnpj)},
    {"nif", T(Tomador.IdentificacaoTomador.Nif)},
    {"ie", T(Tomador.IdentificacaoTomador.InscricaoEstadual)},
    {"im", T(Tomador.IdentificacaoTomador.InscricaoMunicipal)},
    {"caepf", T(Tomador.IdentificacaoTomador.CAEPF)},
    {"email", T(Tomador.Contato.Email)},
    {"contato", T(Tomador.Contato.Telefone)},
    {"cep", T(Tomador.Endereco.CEP)},
    {"endereco", T(Tomador.Endereco.Endereco)},
    {"numero", T(Tomador.Endereco.Numero)},
    {"bairro", T(Tomador.Endereco.Bairro)},
    {"complemento", T(Tomador.Endereco.Complemento)},
    {"pais", T(Tomador.Endereco.xPais)},
};
// The mirror of the kDps tables of the writer. "informacoes_complementares" is listed twice on
// purpose of the layout: the same text goes to the service and to the note's general remarks.
// Dates need R rows because their text must be converted first. The enum codes have their own
// table, kCodigosDps.
constexpr TCampoLido kDpsLido[] = {
    {"documento_intermediario", T(Intermediario.Identificacao.CpfCnpj)},
    {"item_servico_nacional", T(Servico.ItemListaServico)},
    {"item_servico_municipal", T(Servico.CodigoTributacaoMunicipio)},
    {"nbs", T(Servico.CodigoNBS)},
    {"cidade", T(Servico.CodigoMunicipio)},
    {"rps_numero", T(IdentificacaoRps.Numero)},
    {"rps_serie", T(IdentificacaoRps.Serie)},
    {"descricao_servicos", T(Servico.Discriminacao)},
    {"documento_tecnico", T(Servico.infoCompl.idDocTec)},
    {"informacoes_complementares", T(Servico.infoCompl.xInfComp)},
    {"informacoes_complementares", T(OutrasInformacoes)},
    {"obra_codigo", T(ConstrucaoCivil.CodigoObra)},
    {"obra_cib", T(ConstrucaoCivil.Cib)},
    {"evento_nome", T(Servico.Evento.xNome)},
    {"evento_id", T(Servico.Evento.idAtvEvt)},
    {"exig_susp_numero_processo", T(Servico.Valores.tribMun.nProcesso)},
    {"bm_numero", T(Servico.Valores.tribMun.nBM)},
    {"competencia", R(Competencia(s, n.Competencia))},
    {"rps_emissao", R(n.DataEmissaoRps = DataHoraKeep(s))},
    {"evento_data_inicio", R(n.Servico.Evento.dtIni = DataIso(s))},
    {"evento_data_fim", R(n.Servico.Evento.dtFim = DataIso(s))},
    {"trib_aliquota", nullptr, N(Servico.Valores.tribMun.pAliq)},
    {"bm_valor", nullptr, N(Servico.Valores.tribMun.vRedBCBM)},
    {"bm_percentual", nullptr, N(Servico.Valores.tribMun.pRedBCBM)},
    {"valor_servico", nullptr, N(Servico.Valores.ValorServicos)},
    {"valor_deducoes", nullptr, N(Servico.Valores.ValorDeducoes)},
    {"base_calculo", nullptr, N(Servico.Valores.BaseCalculo)},
    {"valor_iss", nullptr, N(Servico.Valores.ValorIss)},
    {"aliquota", nullptr, N(Servico.Valores.Aliquota)},
    {"valor_inss", nullptr, N(Servico.Valores.ValorInss)},
    {"valor_irrf", nullptr, N(Servico.Valores.ValorIr)},
    {"valor_csll", nullptr, N(Servico.Valores.ValorCsll)},
    {"valor_cofins", nullptr, N(Servico.Valores.ValorCofins)},
    {"valor_pis", nullptr, N(Servico.Valores.ValorPis)},
    {"outras_retencoes", nullptr, N(Servico.Valores.OutrasRetencoes)},
    {"desconto_condicionado", nullptr, N(Servico.Valores.DescontoCondicionado)},
    {"desconto_incondicionado", nullptr, N(Servico.Valores.DescontoIncondicionado)},
};
// Used by LerJSONTomador only when the taker has no "cidade".
constexpr TCampoLido kTomadorExteriorLido[] = {
    {"exterior_cidade", T(Tomador.Endereco.xMunicipio)},
    {"exterior_provincia", T(Tomador.Endereco.UF)},
};
// The codes, read only when their member is there.
constexpr TCampoLido kCodigosTomador[] = {
    {"nao_nif", R(n.Tomador.IdentificacaoTomador.cNaoNIF = CodigoLido(StrToNaoNIF, s))},
};
// Kept apart from kDpsLido because LerCodigos skips an absent member. The field then keeps its
// value instead of getting what a converter makes of an empty text.
constexpr TCampoLido kCodigosDps[] = {
    {"dps_emitente", R(n.tpEmit = CodigoLido(StrTotpEmit, s))},
    {"trib_issqn", R(n.Servico.Valores.tribMun.tribISSQN = CodigoLido(StrTotribISSQN, s))},
    {"exig_susp_tipo", R(n.Servico.Valores.tribMun.tpSusp = CodigoLido(StrTotpSusp, s))},
    {"tipo_imunidade", R(n.Servico.Valores.tribMun.tpImunidade = CodigoLido(StrTotpImunidade, s))},
    {"tipo_retencao", R(n.Servico.Valores.tribMun.tpRetISSQN = CodigoLido(StrTotpRetISSQN, s))},
    {"bm_tipo", R(n.Servico.Valores.tribMun.tpBM = CodigoLido(StrTotpBM, s))},
};
// Read after the DPS, so a "competencia" in this object replaces the one taken from the DPS when
// it is long enough to be read.
constexpr TCampoLido kNfseLida[] = {
    {"numero", T(Numero)},
    {"chave", T(ChaveAcesso)},
    {"codigo_verificacao", T(CodigoVerificacao)},
    {"emissao", R(n.DataEmissao = DataHoraKeep(s))},
    {"competencia", R(Competencia(s, n.Competencia))},
};
#undef R
#undef N
#undef T
// The members of a deduction (its element e, the member's name t).
#define D(expr) [](TDocDeducaoCollectionItem& d, const Json& e, const char* t, IFiscNFSeXProvider& p) { (void)p; expr; }
using TDeducaoLida = std::pair<const char*, void (*)(TDocDeducaoCollectionItem&, const Json&, const char*, IFiscNFSeXProvider&)>;
// The deduction type's converter is a provider method. std::bind_front fixes the provider object,
// which leaves a callable that takes the flag and the text, just what CodigoLido expects.
const TDeducaoLida kDeducaoLida[] = {
    {"documento_fornecedor", D(d.fornec.Identificacao.CpfCnpj = Texto(e, t))},
    {"tipo_documento",
     D(d.tpDedRed = CodigoLido(std::bind_front(&IFiscNFSeXProvider::StrTotpDedRed, &p), Texto(e, t)))},
    {"nota_chave", D(d.chNFSe = Texto(e, t))},
    {"valor_deducao", D(d.vDeducaoReducao = Numero(e, t))},
    {"valor_dedutivel", D(d.vDedutivelRedutivel = Numero(e, t))},
    {"data_emissao_doc", D(d.dtEmiDoc = DataIso(Texto(e, t)))},
};
#undef D

// The rule is called without a null check, so the tables passed here must consist of R rows.
void LerCodigos(const Json& o, std::span<const TCampoLido> codigos, TNFSe& n) {
  for (const TCampoLido& c : codigos)
    if (Tem(o, c.tag)) c.regra(n, Texto(o, c.tag));
}
}  // namespace

bool TNFSeR_Keep::LerXml() {
  // An empty text is an error of the caller and throws, whereas a JSON that has none of the three
  // known members just makes the function return false at its end.
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo Json não carregado.");
  // The service table gives the descriptions of the note's codes.
  CarregarParamsTab(true);
  const Json j = Ler(Arquivo);
  const Json* t = Objeto(j, "tomador");
  const Json* d = Objeto(j, "dps");
  // The answer's note makes the document a stored NFS-e.
  const Json* n = Objeto(j, "nfse");
  tpXML = n ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  // The order matters: the DPS sets the fields first, and the issued note's data comes on top of
  // them. Each part is optional, so an answer that holds only "nfse" can be read as well.
  if (t) LerJSONTomador(*t);
  if (d) LerJSONDps(*d);
  if (n) LerJSONNfse(*n);
  // Last, because it works on the service description that LerJSONDps has just loaded.
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return t || d || n;
}

void TNFSeR_Keep::LerJSONTomador(const Json& o) {
  LerCamposLidos(o, kTomadorLido, NFSe);
  LerCodigos(o, kCodigosTomador, NFSe);
  // A taker abroad: its city and province by name.
  const std::string cidade = Texto(o, "cidade");
  // The writer sends "cidade" for domestic takers and the exterior_ members for the others, so an
  // empty "cidade" leads to the foreign names. The return also keeps the municipality lookup below
  // from running without a code.
  if (cidade.empty()) return LerCamposLidos(o, kTomadorExteriorLido, NFSe);
  auto& e = NFSe.Tomador.Endereco;
  e.CodigoMunicipio = cidade;
  e.xMunicipio = ObterNomeMunicipio(InteiroDe(cidade, 0), e.UF);
}

// The plain fields and the codes must be read before the rest: the service description is looked
// up by ItemListaServico, and LerJSONValores needs both the amounts and the ISSQN retention type.
void TNFSeR_Keep::LerJSONDps(const Json& o) {
  auto& s = NFSe.Servico;
  LerCamposLidos(o, kDpsLido, NFSe);
  LerCodigos(o, kCodigosDps, NFSe);
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
  s.MunicipioIncidencia = static_cast<int>(Inteiro(o, "cidade_incidencia"));
  LerJSONDeducoes(o);
  LerJSONValores();
}

void TNFSeR_Keep::LerJSONDeducoes(const Json& o) {
  if (const Json* l = Lista(o, "deducoes")) {
    for (const Json& e : *l) {
      // New adds the item to the note's list and returns a reference, so the rows fill it in
      // place.
      TDocDeducaoCollectionItem& d = NFSe.Servico.Valores.DocDeducao.New();
      for (const auto& [tag, ler] : kDeducaoLida) ler(d, e, tag, FpAOwner);
    }
  }
}

// Derives what the layout does not carry. With services of 1000, ISS of 50 retained, federal
// retentions of 60 and nothing else, the net value is 1000 - (60 + 50) = 890; with the ISS not
// retained, ValorIssRetido is 0 and the net value is 940.
void TNFSeR_Keep::LerJSONValores() {
  auto& v = NFSe.Servico.Valores;
  v.IssRetido = v.tribMun.tpRetISSQN == trNaoRetido ? stNormal : stRetencao;
  v.ValorIssRetido = v.IssRetido == stNormal ? 0 : v.ValorIss;
  // Must come before the net value, which subtracts RetencoesFederais.
  SomarRetencoesETotal(v);
  v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.OutrasRetencoes + v.ValorIssRetido +
                                          v.DescontoCondicionado + v.DescontoIncondicionado);
}

void TNFSeR_Keep::LerJSONNfse(const Json& o) {
  LerCamposLidos(o, kNfseLida, NFSe);
  // Status 2 means cancelled; other values count as a normal note. The emission and cancellation
  // answers use the same code.
  NFSe.Situacao = static_cast<int>(Inteiro(o, "status"));
  NFSe.SituacaoNfse = NFSe.Situacao == 2 ? snCancelado : snNormal;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceKeep::GerarToken(const std::string&, const std::string& m) {
  // FpMetodo is set before the call because SetHeaders and FormasCredenciais look at it: a token
  // request carries no Authorization header, and its answer may bring a new token.
  FpMetodo = tmGerarToken;
  return Executar({}, m, {}, {});
}

std::string TFiscNFSeXWebserviceKeep::Cancelar(const std::string&, const std::string& m) {
  FpMetodo = tmCancelarNFSe;
  return Executar({}, m, {}, {});
}

namespace {
// An answer's text parsed when it is JSON; null otherwise.
Json JsonOuNulo(const std::string& s) {
  // The quick test does not replace the parse, which can still throw on broken JSON. Both cases
  // end in null, so callers need no handler of their own.
  if (!EhJson(s)) return nullptr;
  try {
    return Ler(s);
  } catch (const std::exception&) {
    return nullptr;
  }
}
}  // namespace

bool TFiscNFSeXWebserviceKeep::RetornoOk(const std::string& resposta) {
  // The verdict comes from the "codigo" inside the body, not from the HTTP status. These are the
  // same two codes that TratarErros takes as success.
  const long long codigo = Inteiro(JsonOuNulo(resposta), "codigo");
  return codigo == 200 || codigo == 204;
}

// Sends up to two requests for one note: the taker, when CriarWebservice supplied one, and then
// the note itself.
std::string TFiscNFSeXWebserviceKeep::GerarNFSe(const std::string&, const std::string& m) {
  FpMetodo = tmGerar;
  if (!FTomador.empty()) {
    // The taker first, under its own URL and copy names, restored however
    // the call ends.
    struct TRestaura {
      // The guard keeps copies of the strings, since references would see the taker's values
      // written below. Its destructor runs at the end of the enclosing if, so the URL and file
      // names are back before the note is sent, and also when Executar throws.
      TFiscNFSeXWebserviceKeep& w;
      std::string url, env, resp;
      ~TRestaura() {
        w.FURL = url;
        w.FPArqEnv = env;
        w.FPArqResp = resp;
      }
    } restaura{*this, FURL, FPArqEnv, FPArqResp};
    FURL = FURLTomador;
    FPArqEnv = "env-tom";
    FPArqResp = "rec-tom";
    const std::string r = Executar({}, FTomador, {}, {});
    // A refused taker ends the emission: its answer is returned as the answer of the whole
    // operation, so the provider reports its errors and the note is not sent.
    if (!RetornoOk(r)) return r;
  }
  return Executar({}, m, {}, {});
}

// The city's "AliasCidade" parameter has priority; the issuer's WSChaveAcesso is the fallback,
// also when there is no provider.
std::string TFiscNFSeXWebserviceKeep::ObterEntidade() const {
  IFiscNFSeXProvider* p = FOwner.Provider();
  std::string entidade = p ? p->ConfigGeral().Params.ValorParametro("AliasCidade") : std::string();
  return entidade.empty() ? FOwner.ConfiguracoesNFSe().Geral().Emitente.WSChaveAcesso : entidade;
}

void TFiscNFSeXWebserviceKeep::SetHeaders(std::vector<std::string>& headers) {
  headers.push_back("entidade: " + ObterEntidade());
  headers.push_back("Accept: application/json");
  // The token request is the one that obtains the token, so it goes out without this header. For
  // the others VerificarToken has filled the token beforehand.
  if (FpMetodo != tmGerarToken) headers.push_back("Authorization: Bearer " + FOwner.WebService().GerarToken.Token);
}

std::string TFiscNFSeXWebserviceKeep::TratarXmlRetornado(const std::string& aXML) {
  const std::string s = TFiscNFSeXWebserviceRest::TratarXmlRetornado(aXML);
  // An answer that is not valid UTF-8 is dropped to an empty text, because JSON text must be
  // UTF-8.
  if (!texto::Utf8Valido(s)) return {};
  return SemDeclaracaoJson(s);
}

std::vector<std::string> TFiscNFSeXWebserviceKeep::FormasCredenciais() const {
  // The password as the token request's JSON carries it, the token in use
  // and the one a token answer brings; those there are.
  const std::string senha = Json(FOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha).dump();
  std::vector<std::string> f = {senha.substr(1, senha.size() - 2), FOwner.WebService().GerarToken.Token,
                                FpMetodo == tmGerarToken ? Texto(JsonOuNulo(FRetorno), "token") : std::string()};
  // An unset password, a missing token or an answer without one would leave empty entries, which
  // are removed here.
  std::erase(f, std::string());
  return f;
}

// ---- provider ------------------------------------------------------------------

namespace {
// Settings as name=value texts. Configuracao applies them after the base class and
// ConfigurarServicoJson have set theirs.
constexpr std::string_view kAjustesKeep[] = {
    "RequerLogin=1", "EnviarUnitario=1", "CancelarNfse=1", "GerarToken=1", "Validar=0",
};
}  // namespace

void TFiscNFSeProviderKeep::Configuracao() {
  TJsonLayoutProvider::Configuracao();
  ConfigurarServicoJson(FConfigGeral, meUnitario);
  SetXmlNameSpace("");
  Ajustar(kAjustesKeep);
}


// Relies on FpPath and FpMethod, so the request must have been prepared before the webservice is
// created.
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderKeep::CriarWebservice(TMetodo m) {
  std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  // The paths start with a slash, so a base address that ends in one would give "//nfse".
  if (!url.empty() && url.back() == '/') url.pop_back();
  auto w = std::make_unique<TFiscNFSeXWebserviceKeep>(FAOwner, m, url + FpPath, FpMethod, "application/json");
  if (m == tmGerar) {
    // The taker's text set by GerarMsgDadosEmitir is handed over here, with an address of its own
    // next to the note's. Left empty, it makes GerarNFSe send the note alone.
    w->FTomador = FpTomador;
    w->FURLTomador = url + "/tomadores";
  }
  return w;
}

// The token operation works on the component's own token response instead of r, because that
// object is where the token is kept for later requests. TratarRetorno makes the same switch.
void TFiscNFSeProviderKeep::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return PrepararGerarToken(FAOwner.WebService().GerarToken);
  TJsonLayoutProvider::Preparar(s, r);
}
void TFiscNFSeProviderKeep::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return TratarRetornoGerarToken(FAOwner.WebService().GerarToken);
  TJsonLayoutProvider::TratarRetorno(s, r);
}

// Adds at most one error to r. An answer with neither "codigo" nor "message" is not treated as an
// error, while a "message" without a code is.
void TFiscNFSeProviderKeep::TratarErros(const Json& j, TNFSeWebserviceResponse& r) {
  if (!Tem(j, "codigo") && !Tem(j, "message")) return;
  const long long codigo = Inteiro(j, "codigo");
  if (codigo == 200 || codigo == 204) return;
  std::string msg = Texto(j, "descricao");
  if (msg.empty()) msg = Texto(j, "mensagem");
  if (msg.empty()) msg = Texto(j, "message");
  std::string detalhes;
  // The details may come under either name, as an object or as a list. An object is kept as
  // compact JSON; list entries go one per line, and the trim at the end removes the last line
  // break.
  const Json* e = Tem(j, "erros") ? &j["erros"] : Tem(j, "errors") ? &j["errors"] : nullptr;
  if (e && e->is_object()) detalhes = Compacto(*e);
  if (e && e->is_array())
    for (const Json& x : *e) detalhes += (x.is_string() ? x.get<std::string>() : Compacto(x)) + "\r\n";
  // These two codes call for a new token. Clearing the stored one makes the next VerificarToken
  // request another, instead of going on with the refused one until its expiry date. The hint is
  // added only when the service gave no details.
  if (codigo == 201 || codigo == 202) {
    GerarTokenResponse().Token.clear();
    if (detalhes.empty()) detalhes = "Gere um novo token (método GerarToken) e tente novamente.";
  }
  // An answer without a positive code is reported as "X999".
  r.AdicionarErro(codigo > 0 ? std::to_string(codigo) : "X999", msg, texto::TrimFisc(detalhes));
}

// Common frame for the answers: errors are collected first, and ler runs only when there are none.
// Sucesso is set after that because ler can add errors too, for example when the token or the note
// is missing.
void TFiscNFSeProviderKeep::LerRespostaKeep(TNFSeWebserviceResponse& r, const std::function<void(const Json&)>& ler) {
  LerRespostaJson(r, [&](const Json& j) {
    TratarErros(j, r);
    if (r.Erros().Count() == 0) ler(j);
  });
  r.Sucesso = r.Erros().Count() == 0;
}

TNFSeGerarTokenResponse& TFiscNFSeProviderKeep::GerarTokenResponse() { return FAOwner.WebService().GerarToken; }

// Ensures a usable token or puts the reason into r and returns false. A renewal is a full
// operation on this provider that sets FpPath and FpMethod for the token request, so callers must
// set their own path after this call.
bool TFiscNFSeProviderKeep::VerificarToken(TNFSeWebserviceResponse& r) {
  auto& t = GerarTokenResponse();
  // A zero expiry date means that no limit is known, and such a token is used as it is.
  if (!t.Token.empty() && (t.DataExpiracao == TDateTime{} || dfe::NowLocal() < t.DataExpiracao)) return true;
  // The component's token operation: its response cleared, then the token
  // service; a refused renewal leaves no expired token to go on with.
  t.Clear();
  GerarToken();
  if (!t.Token.empty()) return true;
  // The renewal's errors stand in the token response, so they are copied into the response of the
  // operation that asked for the token. The general error is added only when there is nothing to
  // copy.
  for (const auto& e : t.Erros()) r.AdicionarErro(e->Codigo, e->Descricao, e->Correcao);
  if (t.Erros().Count() == 0) r.AdicionarErro("X213", "Não foi retornado nenhum Token.");
  return false;
}

namespace {
// The checks of the token's and the cancellation's requests, in their order.
const TExigencia<TEmitenteConfNFSe> kEmitente[] = {
    {"X130", "Emitente.CNPJ não informado.", [](const TEmitenteConfNFSe& e) { return e.CNPJ.empty(); }},
    {"X119", "Emitente.WSUser não informado.", [](const TEmitenteConfNFSe& e) { return e.WSUser.empty(); }},
    {"X120", "Emitente.WSSenha não informada.", [](const TEmitenteConfNFSe& e) { return e.WSSenha.empty(); }},
};
const TExigencia<TInfCancelamento> kCancela[] = {
    {"X118", "Chave da NFSe não informada.", [](const TInfCancelamento& i) { return i.ChaveNFSe.empty(); }},
    {"X109", "Código de Cancelamento não informado.",
     [](const TInfCancelamento& i) { return i.CodCancelamento.empty(); }},
    {"X110", "Motivo do Cancelamento não informado.",
     [](const TInfCancelamento& i) { return i.MotCancelamento.empty(); }},
};
// The members of the token's and the cancellation's requests.
const TMembro kPedidoToken[] = {
    {"cpf_cnpj", jmTexto, true, QUINVO_MEMBRO(TEmitenteConfNFSe, Txt(RemoverPrefixoChave(c.CNPJ)))},
    {"email", jmTexto, true, QUINVO_MEMBRO(TEmitenteConfNFSe, Txt(c.WSUser))},
    {"password", jmTexto, true, QUINVO_MEMBRO(TEmitenteConfNFSe, Txt(c.WSSenha))},
};
// A cancellation code that is no number goes out as 9, and the reason text is cut to its first 255
// characters.
const TMembro kPedidoCancela[] = {
    {"motivo_cancelamento", jmInteiro, true, QUINVO_MEMBRO(TInfCancelamento, Int(InteiroDe(c.CodCancelamento, 9)))},
    {"descricao_motivo_cancelamento", jmTexto, true,
     QUINVO_MEMBRO(TInfCancelamento, Txt(PrimeirosCaracteres(c.MotCancelamento, 255)))},
};
// A request's text: compact, without line breaks.
std::string PrepararJSONEnvio(const Json& j) { return TrocarQuebrasDeLinha(Compacto(j), ""); }
}  // namespace

void TFiscNFSeProviderKeep::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  // A failed check leaves the request text and path untouched; the errors are already in r.
  if (!Conferir<TEmitenteConfNFSe>(r, kEmitente, e)) return;
  r.ArquivoEnvio = PrepararJSONEnvio(ObjetoJson(kPedidoToken, &e));
  FpPath = "/auth/token";
  FpMethod = "POST";
}

void TFiscNFSeProviderKeep::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  LerRespostaKeep(r, [&](const Json& j) {
    r.Token = Texto(j, "token");
    if (r.Token.empty()) return (void)r.AdicionarErro("X213", "Não foi retornado nenhum Token.");
    // The lifetime in whole seconds; twelve hours when it is not a number.
    const bool dada = Tem(j, "expires_in") && j["expires_in"].is_number_integer();
    // Zero or a negative lifetime also gives the twelve hours, and so does a number sent as text,
    // such as "3600", because the type is tested.
    const long long vida = dada && Inteiro(j, "expires_in") > 0 ? Inteiro(j, "expires_in") : 43200;
    // The token is taken as expired 300 seconds early, so that it does not run out while a request
    // is under way. A lifetime of 3600 lasts 3300 seconds here, and the default 43200 lasts 42900.
    r.DataExpiracao = dfe::NowLocal() + std::chrono::seconds(vida - 300);
  });
}

void TFiscNFSeProviderKeep::PrepararEmitir(TNFSeEmiteResponse& r) {
  // Without a token nothing is prepared. The base class goes on only afterwards, so the path set
  // in GerarMsgDadosEmitir replaces the one a renewal may have left.
  if (VerificarToken(r)) TJsonLayoutProvider::PrepararEmitir(r);
}

void TFiscNFSeProviderKeep::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  // The provider keeps this text between calls; without the reset, a note without a taker would be
  // sent with the previous note's.
  FpTomador.clear();
  r.ArquivoEnvio = p.Xml;
  const Json j = Ler(p.Xml);
  if (const Json* t = Objeto(j, "tomador")) FpTomador = PrepararJSONEnvio(*t);
  // Only the DPS part becomes the request body. A document without one is sent whole, as set
  // above.
  if (const Json* d = Objeto(j, "dps")) r.ArquivoEnvio = PrepararJSONEnvio(*d);
  FpPath = "/nfse";
  FpMethod = "POST";
}

namespace {
// The texts of the issued note into the answer.
const std::pair<const char*, std::string TNFSeEmiteResponse::*> kNotaEmitida[] = {
    {"numero", &TNFSeEmiteResponse::NumeroNota},
    {"codigo_verificacao", &TNFSeEmiteResponse::CodigoVerificacao},
    {"chave", &TNFSeEmiteResponse::idNota},
    {"chave", &TNFSeEmiteResponse::ChaveNotaNacional},
    {"dps_chave", &TNFSeEmiteResponse::Protocolo},
    {"status", &TNFSeEmiteResponse::Situacao},
};
// The texts of the cancelled note into the answer.
const std::pair<const char*, std::string TNFSeWebserviceResponse::*> kNotaCancelada[] = {
    {"numero", &TNFSeWebserviceResponse::NumeroNota},
    {"status", &TNFSeWebserviceResponse::Situacao},
};
}  // namespace

void TFiscNFSeProviderKeep::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaKeep(r, [&](const Json& j) {
    const Json* n = Objeto(j, "nfse");
    if (!n) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    for (const auto& [nome, membro] : kNotaEmitida) r.*membro = Texto(*n, nome);
    r.Data = DataHoraKeep(Texto(*n, "emissao"));
    r.DescSituacao = r.Situacao == "2" ? "Cancelada" : "Emitida";
    // One note is sent per request, so the answer belongs to the first note of the list. The list
    // may be empty, hence the null pointer.
    TNotaFiscal* nota = FAOwner.NotasFiscais().Count() > 0 ? &FAOwner.NotasFiscais().Items(0) : nullptr;
    std::string doc = r.ArquivoRetorno;
    if (nota && !nota->XmlRps.empty()) {
      Json rps = Ler(nota->XmlRps);
      // The sent document keeps "tomador" and "dps" and gains "nfse", which is what makes LerXml
      // take it as an issued note. Without a kept RPS the answer itself is stored, and it carries
      // its "nfse" too.
      rps["nfse"] = *n;
      doc = Compacto(rps);
    }
    SalvarXmlNfse(CarregarXmlNfse(nota, doc));
  });
}

void TFiscNFSeProviderKeep::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  // The data is checked before the token, so an incomplete cancellation does not cause a token
  // request. The path is set further down because a renewal changes it.
  if (!Conferir<TInfCancelamento>(r, kCancela, i) || !VerificarToken(r)) return;
  r.ArquivoEnvio = PrepararJSONEnvio(ObjetoJson(kPedidoCancela, &i));
  // The key is data: encoded, it cannot change the path.
  FpPath = "/nfse/" + provedores::CodificarUrl(i.ChaveNFSe) + "/cancelar";
  FpMethod = "POST";
}

// An answer without errors counts as a cancellation even when it has no "nfse" member. In that
// case the function stops before the note in the component's list is touched. The date is the
// local clock's, not one from the answer.
void TFiscNFSeProviderKeep::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaKeep(r, [&](const Json& j) {
    r.DataCanc = dfe::NowLocal();
    r.SucessoCanc = true;
    auto& ret = r.RetCancelamento();
    ret.DataHora = r.DataCanc;
    ret.Situacao = "Cancelada";
    ret.Sucesso = Texto(j, "mensagem");
    const Json* n = Objeto(j, "nfse");
    if (!n) return;
    // Must run before the search below, which uses the NumeroNota read here.
    for (const auto& [nome, membro] : kNotaCancelada) r.*membro = Texto(*n, nome);
    if (TNotaFiscal* nota = FAOwner.NotasFiscais().FindByNFSe(r.NumeroNota)) {
      // The same pair that LerJSONNfse sets for status 2, so a note cancelled in memory looks like
      // one read back as cancelled.
      nota->NFSe().Situacao = 2;
      nota->NFSe().SituacaoNfse = snCancelado;
      nota->NFSe().MotivoCancelamento = r.InfCancelamento().MotCancelamento;
    }
  });
}

}  // namespace quinvo::nfse
