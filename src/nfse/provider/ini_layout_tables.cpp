/*
 * Holds the key tables of the INI layout: constant arrays whose entries tie a key name to a member
 * of a group, a fixed text or a computed value, along with the conversion its text takes. An entry
 * built on a member accessor can serve both directions, and wrappers mark the ones that are
 * written only, read only, read under another name or left out without a value. Table order is the
 * order in which the keys are handled, save where the reader gives steps of its own. The arrays
 * stay private and leave through the functions at the end as tables that no longer show their
 * group's type, so a caller must pass a pointer to the very group the table was built for.
 */
#include "nfse/provider/ini_layout_tables.h"

#include "dfe/codes/conversions.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/interfaces.h"

namespace quinvo::nfse::layout_ini {

namespace k = ini;
using P = IFiscNFSeXProvider;

// Accessors of a member path of the group G.
#define M(G, path) [](G & x) -> auto& { return x.path; }
// The path is placed after "x." in the accessor, so it may run through nested members: K(N,
// infNFSe.ID, "Id") reaches x.infNFSe.ID. The accessor returns a reference, which gives one entry
// a value to write and a place to store what is read. A misspelt path stops the build; a misspelt
// key text does not, and simply becomes another key of the format.
#define K(G, path, chave) k::Chave<M(G, path)>(chave)
// For members that hold a date with a time. Where a missing date needs a rule of its own, the
// entry is wrapped in k::NaoLida and the reader fills the member by hand, as it does with
// DataEmissaoRps and Competencia.
#define KDH(G, path, chave) k::ChaveDataHora<M(G, path)>(chave)
// For free text that may span lines, which a one-line INI value cannot hold as it stands. The
// reader passes the configured line break mark along in the context (FpQuebradeLinha), so such
// keys depend on that setting being loaded before the sections are read, as LerIni does.
#define KQ(G, path, chave) k::ChaveQuebra<M(G, path)>(chave)
// Stem is joined into the names of two free functions: COD(N, SituacaoNfse, StatusNFSe,
// "StatusNFSe") uses StatusNFSeToStr and StrToStatusNFSe. Both must exist even for an entry
// wrapped in k::NaoLida, since both are named as template arguments. A stem qualified by a
// namespace does not work, because StrTo would be joined to the namespace's name.
#define COD(G, path, Stem, chave) k::ChaveCodigo<M(G, path), Stem##ToStr, StrTo##Stem>(chave)
// The same joining as COD, but onto members of the provider interface, so the text of a code can
// differ from one provider to the next: SimNao becomes P::SimNaoToStr and P::StrToSimNao. Such
// entries need the provider at run time, which is why the reader builds its context with
// &FpAOwner.
#define PROV(G, path, Stem, chave) k::ChaveProv<M(G, path), &P::Stem##ToStr, &P::StrTo##Stem>(chave)

// Groups of keys written alike wherever they stand. A prefix `e` is the
// member path of the group with its trailing dot ("Endereco.", or nothing
// when the table's group is the address itself).

// The street of an address, after its state.
#define LOGRADOURO(G, e)                                                                          \
  K(G, e UF, "UF"), K(G, e Endereco, "Logradouro"), K(G, e Numero, "Numero"),                     \
      K(G, e Complemento, "Complemento"), K(G, e Bairro, "Bairro")
// A whole address with its country; LerPais wraps the country's name
// (k::NaoLida where the readers leave it, or nothing).
#define ENDERECO(G, e, LerPais)                                                                   \
  K(G, e CodigoMunicipio, "CodigoMunicipio"), K(G, e CEP, "CEP"), K(G, e CodigoPais, "CodigoPais"), \
      LerPais(K(G, e xPais, "xPais")), K(G, e xMunicipio, "xMunicipio"), LOGRADOURO(G, e)
// A person's foreign identification.
#define NIF_CAEPF(G, i) \
  K(G, i Nif, "NIF"), k::Padrao(COD(G, i cNaoNIF, NaoNIF, "cNaoNIF"), "0"), K(G, i CAEPF, "CAEPF")
// The rate, the withheld mark and the value of a withheld tax of an item.
#define RETENCAO(G, aliquota, retido, valor, Tributo)                                             \
  K(G, aliquota, "AliqRet" #Tributo), PROV(G, retido, SimNao, "Retido" #Tributo), K(G, valor, "Valor" #Tributo)
// The groups a service item and the service as a whole (the item of a
// document without items) write alike; `s` as for an address.
// Where the service is taxed and under which national codes.
#define INCIDENCIA(G, s) \
  K(G, s MunicipioIncidencia, "MunicipioIncidencia"), K(G, s xMunicipioIncidencia, "xMunicipioIncidencia"), \
      K(G, s NumeroProcesso, "NumeroProcesso"), K(G, s InfAdicional, "InfAdicional"), \
      K(G, s CodigoServicoNacional, "CodigoServicoNacional"), \
      K(G, s CodigoTributacaoNacional, "CodigoTributacaoNacional")
// The service's tax burden and its source.
#define CARGA_TRIBUTARIA(G, s) \
  K(G, s CFPS, "CFPS"), K(G, s ValorCargaTributaria, "ValorCargaTributaria"), \
      K(G, s PercentualCargaTributaria, "PercentualCargaTributaria"), \
      K(G, s FonteCargaTributaria, "FonteCargaTributaria")
// The payment form and the tax classification of the operation.
#define CLASSIFICACAO(G, s) \
  K(G, s xFormaPagamento, "xFormaPagamento"), K(G, s cClassTrib, "cClassTrib"), K(G, s INDOP, "INDOP")
// Other withholdings, discounts and passed-on values.
#define OUTROS_VALORES(G, s) \
  K(G, s DescricaoOutrasRetencoes, "DescricaoOutrasRetencoes"), K(G, s OutrosDescontos, "OutrosDescontos"), \
      K(G, s ValorRepasse, "ValorRepasse"), K(G, s AliquotaSN, "AliquotaSN")
// The closing values of a service.
#define VALORES_FINAIS(G, s) \
  K(G, s IrrfIndenizacao, "IrrfIndenizacao"), K(G, s RetencoesFederais, "RetencoesFederais"), \
      K(G, s ValorIPI, "ValorIPI"), K(G, s ValorInicialCobrado, "ValorInicialCobrado"), \
      K(G, s ValorFinalCobrado, "ValorFinalCobrado")

namespace {

using N = TNFSe;
// The signature text, left out when it is blank.
constexpr k::TChave AssinaturaSeHouver() {
  // The entry is made first and then changed, which an initializer inside the array could not do
  // in one expression. The function is constexpr so that its result can still stand in a constexpr
  // table.
  k::TChave c = k::SomenteComValor(K(N, Assinatura, "Assinatura"));
  // Answers true when nothing but blanks is there, so a signature of three spaces is left out just
  // as an empty one is. The group arrives as an untyped pointer, and the cast holds only for a
  // TNFSe; the entry must therefore not be moved into a table built for another group.
  c.naoPositivo = [](const void* g) { return dfe::texto::TrimFisc(static_cast<const N*>(g)->Assinatura).empty(); };
  return c;
}
// The fixed TipoXML decides how the text is read back: LerIni sends an empty type or "RPS" to
// LerINIRps and any other value, so also "NFSE", to LerININFSe. Most infNFSe members are written
// for information only and are not taken back. The identifier uses two members: Id is written from
// infNFSe.ID, while ID is read into InfID.ID.
constexpr k::TChave kIdentificacaoNFSe[] = {
    k::ChaveFixa("TipoXML", "NFSE"),
    K(N, Numero, "Numero"),
    K(N, NumeroLote, "NumeroLote"),
    COD(N, SituacaoNfse, StatusNFSe, "StatusNFSe"),
    k::SomenteComValor(K(N, CodigoVerificacao, "CodigoVerificacao")),
    k::NaoLida(K(N, infNFSe.ID, "Id")),
    k::NaoGravada(K(N, InfID.ID, "ID")),
    k::NaoLida(K(N, infNFSe.xLocEmi, "xLocEmi")),
    k::NaoLida(K(N, infNFSe.xLocPrestacao, "xLocPrestacao")),
    k::NaoLida(K(N, infNFSe.nNFSe, "nNFSe")),
    k::NaoLida(K(N, infNFSe.cLocIncid, "cLocIncid")),
    k::NaoLida(K(N, infNFSe.xLocIncid, "xLocIncid")),
    k::NaoLida(K(N, infNFSe.xTribNac, "xTribNac")),
    k::NaoLida(K(N, infNFSe.xTribMun, "xTribMun")),
    k::NaoLida(K(N, infNFSe.xNBS, "xNBS")),
    k::NaoLida(K(N, infNFSe.verAplic, "verAplic")),
    k::NaoLida(COD(N, infNFSe.ambGer, ambGer, "ambGer")),
    k::NaoLida(COD(N, infNFSe.tpEmis, tpEmis, "tpEmis")),
    k::NaoLida(COD(N, infNFSe.procEmi, procEmi, "procEmi")),
    k::NaoLida(K(N, infNFSe.cStat, "cStat")),
    k::NaoLida(KDH(N, infNFSe.dhProc, "dhProc")),
    k::NaoLida(K(N, infNFSe.nDFSe, "nDFSe")),
    k::SomenteComValor(K(N, NfseSubstituida, "NfseSubstituida")),
    k::SomenteComValor(K(N, NfseSubstituidora, "NfseSubstituidora")),
    K(N, ValorCredito, "ValorCredito"),
    K(N, ChaveAcesso, "ChaveAcesso"),
    K(N, Link, "Link"),
    K(N, DescricaoCodigoTributacaoMunicipio, "DescricaoCodigoTributacaoMunicipio"),
    K(N, refNF, "refNF"),
    k::Padrao(COD(N, TipoEmissao, TipoEmissao, "TipoEmissao"), "N"),
    k::Padrao(COD(N, EmpreitadaGlobal, EmpreitadaGlobal, "EmpreitadaGlobal"), "2"),
    K(N, ModeloNFSe, "ModeloNFSe"),
    k::Padrao(COD(N, Canhoto, Canhoto, "Canhoto"), "0"),
    AssinaturaSeHouver(),
    k::Padrao(PROV(N, Transacao, SimNao, "Transacao"), "1"),
};

using DP = TDadosPessoa;
// The address keys are spelled out instead of using LOGRADOURO, because UF stands last here, after
// xMunicipio, whereas that macro opens with UF. Using the macro would change the order of the keys
// in the written section.
constexpr k::TChave kEmitente[] = {
    K(DP, Identificacao.CpfCnpj, "CNPJCPF"),
    K(DP, Identificacao.InscricaoMunicipal, "InscricaoMunicipal"),
    K(DP, RazaoSocial, "RazaoSocial"),
    K(DP, NomeFantasia, "NomeFantasia"),
    K(DP, Endereco.Endereco, "Logradouro"),
    K(DP, Endereco.Numero, "Numero"),
    K(DP, Endereco.Complemento, "Complemento"),
    K(DP, Endereco.Bairro, "Bairro"),
    K(DP, Endereco.CodigoMunicipio, "CodigoMunicipio"),
    K(DP, Endereco.CEP, "CEP"),
    K(DP, Endereco.xMunicipio, "xMunicipio"),
    K(DP, Endereco.UF, "UF"),
    K(DP, Contato.Telefone, "Telefone"),
    K(DP, Contato.Email, "Email"),
};

// Two sets of values share the section. The members of ValoresNfse go both ways under BaseCalculo,
// Aliquota, ValorLiquidoNfse and ValorIss; those of infNFSe.valores are written under names such
// as vBC, pAliqAplic, vISSQN and vLiq and are not read. OutrasInformacoes goes out here as
// xOutInf, but the reader fills it from the OutrasInformacoes key of IdentificacaoRps.
constexpr k::TChave kValoresNFSe[] = {
    K(N, ValoresNfse.BaseCalculo, "BaseCalculo"),
    K(N, ValoresNfse.Aliquota, "Aliquota"),
    K(N, ValoresNfse.ValorLiquidoNfse, "ValorLiquidoNfse"),
    K(N, ValoresNfse.ValorIss, "ValorIss"),
    k::NaoLida(K(N, infNFSe.valores.vCalcDR, "vCalcDR")),
    k::NaoLida(K(N, infNFSe.valores.tpBM, "tpBM")),
    k::NaoLida(K(N, infNFSe.valores.vCalcBM, "vCalcBM")),
    k::NaoLida(K(N, infNFSe.valores.BaseCalculo, "vBC")),
    k::NaoLida(K(N, infNFSe.valores.Aliquota, "pAliqAplic")),
    k::NaoLida(K(N, infNFSe.valores.ValorIss, "vISSQN")),
    k::NaoLida(K(N, infNFSe.valores.vTotalRet, "vTotalRet")),
    k::NaoLida(K(N, infNFSe.valores.ValorLiquidoNfse, "vLiq")),
    k::NaoLida(K(N, OutrasInformacoes, "xOutInf")),
};

// The group is the whole document, because the keys mix members of TNFSe with those of its nested
// NfseCancelamento. Two cancellation codes live side by side and must not be confused:
// CodigoCancelamento belongs to the document itself, CodCancel to the cancellation request.
constexpr k::TChave kNFSeCancelamento[] = {
    K(N, MotivoCancelamento, "MotivoCancelamento"),
    K(N, JustificativaCancelamento, "JustificativaCancelamento"),
    K(N, CodigoCancelamento, "CodigoCancelamento"),
    K(N, NfseCancelamento.Pedido.IdentificacaoNfse.Numero, "NumeroNFSe"),
    K(N, NfseCancelamento.Pedido.IdentificacaoNfse.Cnpj, "CNPJ"),
    K(N, NfseCancelamento.Pedido.IdentificacaoNfse.InscricaoMunicipal, "InscricaoMunicipal"),
    K(N, NfseCancelamento.Pedido.IdentificacaoNfse.CodigoMunicipio, "CodigoMunicipio"),
    K(N, NfseCancelamento.Pedido.CodigoCancelamento, "CodCancel"),
    k::Padrao(K(N, NfseCancelamento.Sucesso, "Sucesso"), "1"),
    KDH(N, NfseCancelamento.DataHora, "DataHora"),
};

// Built for TSubstituicao itself, not for the document that holds it. The reason cMotivo goes
// through free conversion functions, so its codes do not depend on the provider, while xMotivo is
// plain text.
constexpr k::TChave kNFSeSubstituicao[] = {
    K(TSubstituicao, chSubstda, "chSubstda"),
    COD(TSubstituicao, cMotivo, cMotivo, "cMotivo"),
    K(TSubstituicao, xMotivo, "xMotivo"),
};

// The same three facts identify an RPS in IdentificacaoRps, but there the members are reached
// through the document, while here the group is the TIdentificacaoRps alone. Tipo is converted by
// the provider, so its text is to be read with the same provider that wrote it.
constexpr k::TChave kRpsSubstituido[] = {
    K(TIdentificacaoRps, Numero, "Numero"),
    K(TIdentificacaoRps, Serie, "Serie"),
    k::Padrao(PROV(TIdentificacaoRps, Tipo, TipoRPS, "Tipo"), "1"),
};

// Dates written as today when zero and read only when given: the reader
// takes them by hand.
constexpr k::TChave kIdentificacaoRps[] = {
    k::Padrao(K(N, IdentificacaoRps.Numero, "Numero"), "0"),
    k::Padrao(K(N, IdentificacaoRps.Serie, "Serie"), "0"),
    k::NaoLida(KDH(N, DataEmissaoRps, "DataEmissaoRPS")),
    k::NaoLida(KDH(N, Competencia, "Competencia")),
    k::Padrao(K(N, verAplic, "verAplic"), "FiscNFSeX-1.00"),
    k::NaoLida(COD(N, tpEmit, tpEmit, "tpEmit")),
    k::NaoLida(COD(N, cMotivoEmisTI, cMotivoEmisTI, "cMotivoEmisTI")),
    k::NaoLida(K(N, cLocEmi, "cLocEmi")),
    K(N, chNFSeRej, "chNFSeRej"),
    k::Padrao(PROV(N, SituacaoTrib, SituacaoTrib, "SituacaoTrib"), "tp"),
    k::Padrao(PROV(N, Producao, SimNao, "Producao"), "1"),
    k::Padrao(PROV(N, StatusRps, StatusRPS, "Status"), "1"),
    KQ(N, OutrasInformacoes, "OutrasInformacoes"),
    k::NaoLida(PROV(N, TipoTributacaoRPS, TipoTributacaoRPS, "TipoTributacaoRps")),
    K(N, TipoRecolhimento, "TipoRecolhimento"),
    K(N, SeriePrestacao, "SeriePrestacao"),
    K(N, IdentificacaoRemessa, "IdentificacaoRemessa"),
    k::Padrao(PROV(N, IdentificacaoRps.Tipo, TipoRPS, "Tipo"), "1"),
    k::NaoLida(k::ChaveDataHoje<M(N, Vencimento)>("Vencimento")),
    k::NaoLida(k::ChaveDataHoje<M(N, DataPagamento)>("DataPagamento")),
    k::NaoLida(k::ChaveDataHoje<M(N, dhRecebimento)>("dhRecebimento", true)),
    k::Padrao(COD(N, NaturezaOperacao, NaturezaOperacao, "NaturezaOperacao"), "0"),
    k::NaoGravada(K(N, PercentualCargaTributaria, "PercentualCargaTributaria")),
    k::NaoGravada(K(N, ValorCargaTributaria, "ValorCargaTributaria")),
    K(N, PercentualCargaTributariaMunicipal, "PercentualCargaTributariaMunicipal"),
    K(N, ValorCargaTributariaMunicipal, "ValorCargaTributariaMunicipal"),
    K(N, PercentualCargaTributariaEstadual, "PercentualCargaTributariaEstadual"),
    K(N, ValorCargaTributariaEstadual, "ValorCargaTributariaEstadual"),
    COD(N, RegRec, RegRec, "RegRec"),
    COD(N, FrmRec, FrmRec, "FrmRec"),
    K(N, InformacoesComplementares, "InformacoesComplementares"),
    K(N, Situacao, "Situacao"),
    K(N, EqptoRecibo, "EqptoRecibo"),
    K(N, TipoNota, "TipoNota"),
    K(N, SiglaUF, "SiglaUF"),
    K(N, EspecieDocumento, "EspecieDocumento"),
    K(N, SerieTalonario, "SerieTalonario"),
    K(N, FormaPagamento, "FormaPagamento"),
    K(N, NumeroParcelas, "NumeroParcelas"),
    K(N, id_sis_legado, "id_sis_legado"),
    PROV(N, DeducaoMateriais, SimNao, "DeducaoMateriais"),
};
// A table of its own because the key depends on the technical-note level: the reader takes it as
// the last step of IdentificacaoRps and only when FpVersaoNT is not ntPNNenhuma. Moved into
// kIdentificacaoRps, it would lose that condition. The value is stored in IBSCBS.finNFSe although
// the key stands in the RPS section.
constexpr k::TChave kFinNFSe[] = {k::Padrao(COD(N, IBSCBS.finNFSe, finNFSe, "finNFSe"), "0")};

// Shared by the provider and the customer tables as the text of a documentation comment. It takes
// no part in reading or converting the code, which is done by the provider's TipoPessoa functions,
// so a change here has no effect on the accepted values.
constexpr const char* kTipoPessoaDoc = "1=PF Nao Identificada; 2=PF; 3=PJ do Municipio; 4=PJ fora Municipio; 5=PJ fora Pais";

// Some keys have one name when written and another when read: CNPJCPF is read as CNPJ, and
// RegimeEspTrib as Regime. The reader's step list uses the read names. RegimeApuracaoSN and the
// two dates are marked as not read because the reader takes them by hand: the regime only when it
// has text, the dates in any of several separators. The empty third argument of ENDERECO leaves
// xPais readable.
constexpr k::TChave kPrestador[] = {
    k::Comentada(PROV(N, Prestador.IdentificacaoPrestador.Tipo, TipoPessoa, "TipoPessoa"), kTipoPessoaDoc),
    k::LidaComo(K(N, Prestador.IdentificacaoPrestador.CpfCnpj, "CNPJCPF"), "CNPJ"),
    K(N, Prestador.IdentificacaoPrestador.InscricaoMunicipal, "InscricaoMunicipal"),
    K(N, Prestador.IdentificacaoPrestador.InscricaoEstadual, "InscricaoEstadual"),
    NIF_CAEPF(N, Prestador.IdentificacaoPrestador.),
    K(N, Prestador.RazaoSocial, "RazaoSocial"),
    K(N, Prestador.NomeFantasia, "NomeFantasia"),
    K(N, Prestador.Endereco.TipoLogradouro, "TipoLogradouro"),
    ENDERECO(N, Prestador.Endereco., ),
    K(N, Prestador.Contato.DDD, "DDD"),
    K(N, Prestador.Contato.Telefone, "Telefone"),
    K(N, Prestador.Contato.Email, "Email"),
    K(N, Prestador.Contato.xSite, "xSite"),
    k::Comentada(k::Padrao(COD(N, OptanteSN, OptanteSN, "opSimpNac"), "2"),
                 "1=Nao Optante; 2=OptanteMEI; 3 =Optante MEEPP"),
    k::Padrao(PROV(N, OptanteSimplesNacional, SimNao, "OptanteSN"), "1"),
    PROV(N, OptanteMEISimei, SimNao, "OptanteMEISimei"),
    k::NaoLida(COD(N, RegimeApuracaoSN, RegimeApuracaoSN, "RegimeApuracaoSN")),
    k::LidaComo(k::ChaveProv<M(N, RegimeEspecialTributacao), &P::RegimeEspecialTributacaoToStr,
                             &P::StrToRegimeEspecialTributacao>("RegimeEspTrib"),
                "Regime", "0"),
    k::NaoLida(k::SomenteComValor(KDH(N, DataOptanteSimplesNacional, "DataOptanteSimplesNacional"))),
    K(N, Prestador.crc, "crc"),
    K(N, Prestador.crc_estado, "crc_estado"),
    k::Padrao(PROV(N, IncentivadorCultural, SimNao, "IncentivadorCultural"), "1"),
    k::SomenteComValor(K(N, Prestador.Anexo, "Anexo")),
    k::SomenteComValor(K(N, Prestador.ValorReceitaBruta, "ValorReceitaBruta")),
    k::NaoLida(k::SomenteComValor(K(N, Prestador.DataInicioAtividade, "DataInicioAtividade"))),
};

using T = TDadosTomador;
// The kind of person is written as TipoPessoa but read from Tipo. The address is ENDERECO with the
// customer's extra keys around it, and the empty last argument lets xPais be read as well.
// EnderecoInformado uses SimNaoOpc, a conversion separate from the SimNao of the other marks in
// this table.
constexpr k::TChave kTomador[] = {
    k::Comentada(k::LidaComo(PROV(T, IdentificacaoTomador.Tipo, TipoPessoa, "TipoPessoa"), "Tipo", "1"),
                 kTipoPessoaDoc),
    K(T, IdentificacaoTomador.CpfCnpj, "CNPJCPF"),
    K(T, IdentificacaoTomador.InscricaoMunicipal, "InscricaoMunicipal"),
    K(T, IdentificacaoTomador.InscricaoEstadual, "InscricaoEstadual"),
    NIF_CAEPF(T, IdentificacaoTomador.),
    K(T, IdentificacaoTomador.DocEstrangeiro, "DocEstrangeiro"),
    K(T, RazaoSocial, "RazaoSocial"),
    K(T, NomeFantasia, "NomeFantasia"),
    PROV(T, Endereco.EnderecoInformado, SimNaoOpc, "EnderecoInformado"),
    K(T, Endereco.TipoLogradouro, "TipoLogradouro"),
    ENDERECO(T, Endereco., ),
    K(T, Endereco.TipoBairro, "TipoBairro"),
    K(T, Endereco.PontoReferencia, "PontoReferencia"),
    K(T, Contato.TipoTelefone, "TipoTelefone"),
    K(T, Contato.DDD, "DDD"),
    K(T, Contato.Telefone, "Telefone"),
    K(T, Contato.Email, "Email"),
    k::Padrao(PROV(T, AtualizaTomador, SimNao, "AtualizaTomador"), "1"),
    k::Padrao(PROV(T, TomadorExterior, SimNao, "TomadorExterior"), "2"),
};

using IM = TDadosIntermediario;
// Passing k::NaoLida to ENDERECO wraps only the country's name, so xPais is written but not read,
// while CodigoPais still goes both ways. IssRetido is converted with the provider's
// SituacaoTributaria functions and not with SimNao, the same choice the items make for ISSRetido.
constexpr k::TChave kIntermediario[] = {
    K(IM, Identificacao.CpfCnpj, "CNPJCPF"),
    K(IM, Identificacao.InscricaoMunicipal, "InscricaoMunicipal"),
    NIF_CAEPF(IM, Identificacao.),
    K(IM, RazaoSocial, "RazaoSocial"),
    ENDERECO(IM, Endereco., k::NaoLida),
    K(IM, Contato.Telefone, "Telefone"),
    K(IM, Contato.Email, "Email"),
    PROV(IM, IssRetido, SituacaoTributaria, "IssRetido"),
};

// A service item. The reader takes CodigoCnae, ValorRecebido, ValorTotal,
// CodMunPrestacao and OutrasRetencoes with fallbacks of its own (by hand).
using IT = TItemServicoCollectionItem;
// Descricao has to remain a key of each item: the reader stops at the first numbered section that
// lacks it, even when later sections exist. CodigoCnae is computed from idCnae, or from CodigoCnae
// when that is empty; the reader then gives both members one value. With idCnae empty and
// CodigoCnae "6201501", the text holds 6201501 and both members come back with it. AliqIBS and
// AliqCBS are taken from a text but not written.
constexpr k::TChave kItem[] = {
    KQ(IT, Descricao, "Descricao"),
    K(IT, ItemListaServico, "ItemListaServico"),
    K(IT, xItemListaServico, "xItemListaServico"),
    K(IT, CodServ, "CodServico"),
    K(IT, CodLCServ, "codLCServico"),
    k::ChaveValor<[](const IT& i) { return i.idCnae.empty() ? i.CodigoCnae : i.idCnae; }>("CodigoCnae"),
    k::Padrao(COD(IT, TipoUnidade, Unidade, "TipoUnidade"), "2"),
    K(IT, Unidade, "Unidade"),
    K(IT, Quantidade, "Quantidade"),
    K(IT, ValorUnitario, "ValorUnitario"),
    K(IT, QtdeDiaria, "QtdeDiaria"),
    K(IT, ValorTaxaTurismo, "ValorTaxaTurismo"),
    K(IT, AliqDeducoes, "AliquotaDeducoes"),
    K(IT, ValorDeducoes, "ValorDeducoes"),
    K(IT, xJustDeducao, "xJustDeducao"),
    K(IT, AliqReducao, "AliqReducao"),
    K(IT, ValorReducao, "ValorReducao"),
    K(IT, ValorISS, "ValorIss"),
    K(IT, Aliquota, "Aliquota"),
    K(IT, BaseCalculo, "BaseCalculo"),
    K(IT, DescontoIncondicionado, "DescontoIncondicionado"),
    K(IT, DescontoCondicionado, "DescontoCondicionado"),
    K(IT, AliqISSST, "AliqISSST"),
    K(IT, ValorISSST, "ValorISSST"),
    K(IT, ValorBCCSLL, "ValorBCCSLL"),
    RETENCAO(IT, AliqRetCSLL, RetidoCSLL, ValorCSLL, CSLL),
    K(IT, ValorBCPIS, "ValorBCPIS"),
    RETENCAO(IT, AliqRetPIS, RetidoPIS, ValorPIS, PIS),
    K(IT, ValorBCCOFINS, "ValorBCCOFINS"),
    RETENCAO(IT, AliqRetCOFINS, RetidoCOFINS, ValorCOFINS, COFINS),
    K(IT, ValorBCINSS, "ValorBCINSS"),
    RETENCAO(IT, AliqRetINSS, RetidoINSS, ValorINSS, INSS),
    K(IT, ValorBCRetIRRF, "ValorBCRetIRRF"),
    RETENCAO(IT, AliqRetIRRF, RetidoIRRF, ValorIRRF, IRRF),
    K(IT, ValorBCCPP, "ValorBCCPP"),
    RETENCAO(IT, AliqRetCPP, RetidoCPP, ValorCPP, CPP),
    k::NaoLida(K(IT, ValorRecebido, "ValorRecebido")),
    k::NaoLida(K(IT, ValorTotal, "ValorTotal")),
    k::Padrao(PROV(IT, Tributavel, SimNao, "Tributavel"), "1"),
    k::NaoLida(K(IT, CodMunPrestacao, "CodMunPrestacao")),
    K(IT, CodigoPais, "CodigoPais"),
    K(IT, CodigoTributacaoMunicipio, "CodigoTributacaoMunicipio"),
    K(IT, CodigoNBS, "CodigoNBS"),
    K(IT, xNBS, "xNBS"),
    K(IT, CodigoInterContr, "CodigoInterContr"),
    PROV(IT, ResponsavelRetencao, ResponsavelRetencao, "ResponsavelRetencao"),
    k::Padrao(PROV(IT, ExigibilidadeISS, ExigibilidadeISS, "ExigibilidadeISS"), "1"),
    INCIDENCIA(IT, ),
    k::Padrao(PROV(IT, TribMunPrestador, SimNao, "TribMunPrestador"), "1"),
    K(IT, SituacaoTributaria, "SituacaoTributaria"),
    K(IT, ValorISSRetido, "ValorISSRetido"),
    K(IT, ValorTributavel, "ValorTributavel"),
    K(IT, CodCNO, "CodCNO"),
    K(IT, totalAproxTribServ, "TotalAproxTribServ"),
    K(IT, xCodigoTributacaoMunicipio, "xCodigoTributacaoMunicipio"),
    K(IT, IdentifNaoExigibilidade, "IdentifNaoExigibilidade"),
    k::Padrao(COD(IT, TipoLancamento, TipoLancamento, "TipoLancamento"), "N"),
    k::Padrao(COD(IT, Operacao, Operacao, "Operacao"), "1"),
    PROV(IT, Tributacao, Tributacao, "Tributacao"),
    CARGA_TRIBUTARIA(IT, ),
    k::Padrao(K(IT, PrestadoEmViasPublicas, "PrestadoEmViasPublicas"), "0"),
    k::Padrao(COD(IT, LocalPrestacao, LocalPrestacao, "LocalPrestacao"), "1"),
    CLASSIFICACAO(IT, ),
    PROV(IT, IssRetido, SituacaoTributaria, "ISSRetido"),
    k::NaoLida(K(IT, OutrasRetencoes, "OutrasRetencoes")),
    OUTROS_VALORES(IT, ),
    K(IT, ValorLiquidoNfse, "ValorLiquidoNfse"),
    VALORES_FINAIS(IT, ),
    k::NaoGravada(K(IT, AliqIBS, "AliqIBS")),
    k::NaoGravada(K(IT, AliqCBS, "AliqCBS")),
};

// [Itens001] of a document without items: the service as a whole, after
// its Descricao (the writer's, from Discriminacao or Descricao).
constexpr k::TChave kItemSemItens[] = {
    K(N, Servico.ItemListaServico, "ItemListaServico"),
    K(N, Servico.xItemListaServico, "xItemListaServico"),
    k::ChaveFixa("CodServico", ""),
    k::ChaveFixa("codLCServico", ""),
    K(N, Servico.CodigoCnae, "CodigoCnae"),
    k::ChaveFixa("TipoUnidade", "2"),
    k::ChaveFixa("Unidade", ""),
    k::ChaveFixa("Quantidade", "0"),
    k::ChaveFixa("ValorUnitario", "0"),
    k::ChaveFixa("QtdeDiaria", "0"),
    K(N, Servico.Valores.ValorTaxaTurismo, "ValorTaxaTurismo"),
    K(N, Servico.Valores.AliquotaDeducoes, "AliquotaDeducoes"),
    K(N, Servico.Valores.ValorDeducoes, "ValorDeducoes"),
    K(N, Servico.Valores.JustificativaDeducao, "xJustDeducao"),
    k::ChaveFixa("AliqReducao", "0"),
    k::ChaveFixa("ValorReducao", "0"),
    K(N, Servico.Valores.ValorIss, "ValorIss"),
    K(N, Servico.Valores.Aliquota, "Aliquota"),
    K(N, Servico.Valores.BaseCalculo, "BaseCalculo"),
    K(N, Servico.Valores.DescontoIncondicionado, "DescontoIncondicionado"),
    K(N, Servico.Valores.DescontoCondicionado, "DescontoCondicionado"),
    k::ChaveFixa("AliqISSST", "0"),
    k::ChaveFixa("ValorISSST", "0"),
    k::ChaveFixa("ValorBCCSLL", "0"),
    RETENCAO(N, Servico.Valores.AliquotaCsll, Servico.Valores.RetidoCsll, Servico.Valores.ValorCsll, CSLL),
    K(N, Servico.Valores.BaseCalculoPisCofins, "ValorBCPIS"),
    RETENCAO(N, Servico.Valores.AliquotaPis, Servico.Valores.RetidoPis, Servico.Valores.ValorPis, PIS),
    K(N, Servico.Valores.BaseCalculoPisCofins, "ValorBCCOFINS"),
    RETENCAO(N, Servico.Valores.AliquotaCofins, Servico.Valores.RetidoCofins, Servico.Valores.ValorCofins, COFINS),
    k::ChaveFixa("ValorBCINSS", "0"),
    RETENCAO(N, Servico.Valores.AliquotaInss, Servico.Valores.RetidoInss, Servico.Valores.ValorInss, INSS),
    k::ChaveFixa("ValorBCRetIRRF", "0"),
    RETENCAO(N, Servico.Valores.AliquotaIr, Servico.Valores.RetidoIr, Servico.Valores.ValorIr, IRRF),
    k::ChaveFixa("ValorBCCPP", "0"),
    RETENCAO(N, Servico.Valores.AliquotaCpp, Servico.Valores.RetidoCpp, Servico.Valores.ValorCpp, CPP),
    k::SomenteComValor(k::ChaveValor<[](const N& n) {
      const TValores& v = n.Servico.Valores;
      // The first amount wins only when it is above zero, so a zero or negative one gives way to
      // the total: 0 and 150 write 150, while 80 and 150 write 80. If the chosen amount is zero,
      // k::SomenteComValor leaves the key out.
      return (v.ValorRecebido > 0) ? v.ValorRecebido : v.ValorTotalRecebido;
    }>("ValorRecebido")),
    K(N, Servico.Valores.ValorServicos, "ValorTotal"),
    k::ChaveFixa("Tributavel", "1"),
    k::SomenteComValor(k::ChaveValor<[](const N& n) {
      // The place where the service was rendered takes precedence; the service's own municipality
      // stands in only when that text is empty. With both empty the key is left out. On reading,
      // CodMunPrestacao is itself the fallback for an item's CodigoMunicipio.
      return n.Servico.MunicipioPrestacaoServico.empty() ? n.Servico.CodigoMunicipio
                                                         : n.Servico.MunicipioPrestacaoServico;
    }>("CodMunPrestacao")),
    K(N, Servico.CodigoPais, "CodigoPais"),
    K(N, Servico.CodigoTributacaoMunicipio, "CodigoTributacaoMunicipio"),
    K(N, Servico.CodigoNBS, "CodigoNBS"),
    K(N, infNFSe.xNBS, "xNBS"),
    K(N, Servico.CodigoInterContr, "CodigoInterContr"),
    PROV(N, Servico.ResponsavelRetencao, ResponsavelRetencao, "ResponsavelRetencao"),
    PROV(N, Servico.ExigibilidadeISS, ExigibilidadeISS, "ExigibilidadeISS"),
    INCIDENCIA(N, Servico.),
    k::ChaveFixa("TribMunPrestador", "1"),
    k::ChaveFixa("SituacaoTributaria", "0"),
    K(N, Servico.Valores.ValorIssRetido, "ValorISSRetido"),
    K(N, Servico.Valores.ValorTotalTributos, "ValorTributavel"),
    k::ChaveFixa("CodCNO", ""),
    K(N, Servico.Valores.totalAproxTrib, "TotalAproxTribServ"),
    K(N, Servico.xCodigoTributacaoMunicipio, "xCodigoTributacaoMunicipio"),
    K(N, Servico.IdentifNaoExigibilidade, "IdentifNaoExigibilidade"),
    COD(N, Servico.TipoLancamento, TipoLancamento, "TipoLancamento"),
    COD(N, Servico.Operacao, Operacao, "Operacao"),
    PROV(N, Servico.Tributacao, Tributacao, "Tributacao"),
    CARGA_TRIBUTARIA(N, Servico.),
    K(N, Servico.PrestadoEmViasPublicas, "PrestadoEmViasPublicas"),
    COD(N, Servico.LocalPrestacao, LocalPrestacao, "LocalPrestacao"),
    CLASSIFICACAO(N, Servico.),
    PROV(N, Servico.Valores.IssRetido, SituacaoTributaria, "ISSRetido"),
    k::ChaveValor<[](const N& n) {
      const TValores& v = n.Servico.Valores;
      // Two separate members may hold the other withholdings, and they are not added together:
      // valorOutrasRetencoes 12.50 with OutrasRetencoes 10 writes 12.50, and only an exact zero in
      // the first lets the 10 through.
      return v.valorOutrasRetencoes == 0 ? v.OutrasRetencoes : v.valorOutrasRetencoes;
    }>("OutrasRetencoes"),
    OUTROS_VALORES(N, Servico.Valores.),
    k::ChaveValor<[](const N& n) {
      const TValores& v = n.Servico.Valores;
      // A net value of exactly zero is replaced by the invoice total. After LerINIRps reads
      // services of 1000 with a conditional discount of 50 and no total or net value, the total
      // has become 950, and 950 is what this key would write. A negative net value is not
      // replaced.
      return v.ValorLiquidoNfse == 0 ? v.ValorTotalNotaFiscal : v.ValorLiquidoNfse;
    }>("ValorLiquidoNfse"),
    VALORES_FINAIS(N, Servico.Valores.),
    K(N, Servico.Valores.pAjusteBCISSQN, "pAjusteBCISSQN"),
    K(N, Servico.Valores.vAjusteBCISSQN, "vAjusteBCISSQN"),
};

using E = TEndereco;
// LOGRADOURO cannot serve here: the street is stored under Endereco instead of Logradouro, and
// TipoBairro stands between Complemento and Bairro. A text prepared with the key names of the
// other address sections would not match this one.
constexpr k::TChave kEnderecoServico[] = {
    PROV(E, EnderecoInformado, SimNaoOpc, "EnderecoInformado"),
    K(E, TipoLogradouro, "TipoLogradouro"),
    K(E, Endereco, "Endereco"),
    K(E, Numero, "Numero"),
    K(E, Complemento, "Complemento"),
    K(E, TipoBairro, "TipoBairro"),
    K(E, Bairro, "Bairro"),
    K(E, CodigoMunicipio, "CodigoMunicipio"),
    K(E, UF, "UF"),
    K(E, CEP, "CEP"),
    K(E, xMunicipio, "xMunicipio"),
    K(E, CodigoPais, "CodigoPais"),
    K(E, xPais, "xPais"),
    K(E, PontoReferencia, "PontoReferencia"),
};

// The member is spelled Uf while the key is UF; only the key's spelling belongs to the format.
constexpr k::TChave kOrgaoGerador[] = {
    K(TIdentificacaoOrgaoGerador, CodigoMunicipio, "CodigoMunicipio"),
    K(TIdentificacaoOrgaoGerador, Uf, "UF"),
};

using DD = TDocDeducaoCollectionItem;
// The nested NFSeMun and NFNFS groups are flattened into the document's own section, so their keys
// must stay distinct from the direct ones: nDoc, nDocFisc, nNFSeMun and nNFS are four different
// numbers. The issue date uses its own kind of entry, k::ChaveDataSempre, and not the KDH or
// k::ChaveDataHoje of the other tables.
constexpr k::TChave kDocumentoDeducao[] = {
    K(DD, chNFSe, "chNFSe"),
    K(DD, chNFe, "chNFe"),
    K(DD, nDocFisc, "nDocFisc"),
    K(DD, nDoc, "nDoc"),
    PROV(DD, tpDedRed, tpDedRed, "tpDedRed"),
    K(DD, xDescOutDed, "xDescOutDed"),
    k::ChaveDataSempre<M(DD, dtEmiDoc)>("dtEmiDoc"),
    K(DD, vDedutivelRedutivel, "vDedutivelRedutivel"),
    K(DD, vDeducaoReducao, "vDeducaoReducao"),
    K(DD, NFSeMun.cMunNFSeMun, "cMunNFSeMun"),
    K(DD, NFSeMun.nNFSeMun, "nNFSeMun"),
    K(DD, NFSeMun.cVerifNFSeMun, "cVerifNFSeMun"),
    K(DD, NFNFS.nNFS, "nNFS"),
    K(DD, NFNFS.modNFS, "modNFS"),
    K(DD, NFNFS.serieNFS, "serieNFS"),
};

using IP = TInfoPessoa;
// NIF_CAEPF is not used because cNaoNIF carries no k::Padrao here, while that macro would add "0".
// ENDERECO does not fit either: the section has no CodigoMunicipio, CodigoPais or xPais, only CEP
// and xMunicipio ahead of the street.
constexpr k::TChave kFornecedor[] = {
    K(IP, Identificacao.CpfCnpj, "CNPJCPF"),
    K(IP, Identificacao.InscricaoMunicipal, "InscricaoMunicipal"),
    K(IP, Identificacao.Nif, "NIF"),
    COD(IP, Identificacao.cNaoNIF, NaoNIF, "cNaoNIF"),
    K(IP, Identificacao.CAEPF, "CAEPF"),
    K(IP, RazaoSocial, "RazaoSocial"),
    K(IP, Endereco.CEP, "CEP"),
    K(IP, Endereco.xMunicipio, "xMunicipio"),
    LOGRADOURO(IP, Endereco.),
    K(IP, Contato.Telefone, "Telefone"),
    K(IP, Contato.Email, "Email"),
};

// The codes go through COD and so do not vary by provider, unlike the ISS marks of the items and
// of Valores, which use PROV. The group is the TtribMun itself, not the values that contain it.
constexpr k::TChave kTribMun[] = {
    COD(TtribMun, tribISSQN, tribISSQN, "tribISSQN"),
    K(TtribMun, cPaisResult, "cPaisResult"),
    K(TtribMun, nBM, "nBM"),
    K(TtribMun, vRedBCBM, "vRedBCBM"),
    K(TtribMun, pRedBCBM, "pRedBCBM"),
    COD(TtribMun, tpSusp, tpSusp, "tpSusp"),
    K(TtribMun, nProcesso, "nProcesso"),
    COD(TtribMun, tpImunidade, tpImunidade, "tpImunidade"),
    K(TtribMun, pAliq, "pAliq"),
    COD(TtribMun, tpRetISSQN, tpRetISSQN, "tpRetISSQN"),
};

using TF = TtribFed;
// The entries fill the TtribFed group only. LerINIRps then copies part of it into the surrounding
// values, which is why several of these figures exist twice in the model; changing one of the
// shared members here also changes what those copies receive.
constexpr k::TChave kTribFederal[] = {
    COD(TF, CST, CST, "CST"),
    K(TF, vBCPisCofins, "vBCPisCofins"),
    K(TF, pAliqPis, "pAliqPis"),
    K(TF, pAliqCofins, "pAliqCofins"),
    K(TF, vPis, "vPis"),
    K(TF, vCofins, "vCofins"),
    COD(TF, tpRetPisCofins, tpRetPisCofins, "tpRetPisCofins"),
    K(TF, vRetCP, "vRetCP"),
    K(TF, vRetIRRF, "vRetIRRF"),
    K(TF, vRetCSLL, "vRetCSLL"),
    K(TF, vBCPIRRF, "vBCPIRRF"),
    K(TF, vBCCSLL, "vBCCSLL"),
    K(TF, vBCPCP, "vBCPCP"),
};

using TT = TtotTrib;
// indTotTrib and pTotTribSN are written but not read, so after reading they keep whatever the
// group held before. The six totals by level of government, in value and in percentage, go both
// ways.
constexpr k::TChave kTotTrib[] = {
    k::NaoLida(COD(TT, indTotTrib, indTotTrib, "indTotTrib")),
    k::NaoLida(K(TT, pTotTribSN, "pTotTribSN")),
    K(TT, vTotTribFed, "vTotTribFed"),
    K(TT, vTotTribEst, "vTotTribEst"),
    K(TT, vTotTribMun, "vTotTribMun"),
    K(TT, pTotTribFed, "pTotTribFed"),
    K(TT, pTotTribEst, "pTotTribEst"),
    K(TT, pTotTribMun, "pTotTribMun"),
};

using DE = TDeducaoCollectionItem;
// ValorDeduzir doubles as the end mark of the numbered family: the reader stops at the first
// Deducoes section where it is missing, empty or "FIM". With values in Deducoes001 and Deducoes003
// only, just the first is read. The document number of the reference is written as CNPJCPF but
// read from CpfCnpjReferencia.
constexpr k::TChave kDeducao[] = {
    PROV(DE, TipoDeducao, TipoDeducao, "TipoDeducao"),
    k::LidaComo(K(DE, CpfCnpjReferencia, "CNPJCPF"), "CpfCnpjReferencia"),
    K(DE, NumeroNFReferencia, "NumeroNFReferencia"),
    K(DE, ValorTotalReferencia, "ValorTotalReferencia"),
    K(DE, PercentualDeduzir, "PercentualDeduzir"),
    K(DE, ValorDeduzir, "ValorDeduzir"),
    PROV(DE, DeducaoPor, DeducaoPor, "DeducaoPor"),
};
// Read from the same numbered sections as kDeducao but into an item, so the key names keep the two
// apart: ValorADeduzir here against ValorDeduzir there, PercentualADeduzir against
// PercentualDeduzir. TipoDeducao is the one name both tables read, and one text then fills both
// groups.
constexpr k::TChave kDadosDeducao[] = {
    PROV(TDadosDeducao, TipoDeducao, TipoDeducao, "TipoDeducao"),
    K(TDadosDeducao, CpfCnpj, "CpfCnpj"),
    K(TDadosDeducao, NumeroNotaFiscalReferencia, "NumeroNotaFiscalReferencia"),
    K(TDadosDeducao, ValorTotalNotaFiscal, "ValorTotalNotaFiscal"),
    K(TDadosDeducao, PercentualADeduzir, "PercentualADeduzir"),
    K(TDadosDeducao, ValorADeduzir, "ValorADeduzir"),
};

// categ and objeto are enumerations converted by free functions; extensao and nPostes are handled
// by the type of their members. The group is a TLocacao, so a caller holding the service must pass
// the nested group.
constexpr k::TChave kLocacao[] = {
    COD(TLocacao, categ, categ, "categ"),
    COD(TLocacao, objeto, objeto, "objeto"),
    K(TLocacao, extensao, "extensao"),
    K(TLocacao, nPostes, "nPostes"),
};

// The vehicle category and the kind of wheels are converted codes, while the remaining keys are
// taken as they stand. Since COD builds function names from the stem, categVeic needs
// categVeicToStr and StrTocategVeic.
constexpr k::TChave kRodoviaria[] = {
    COD(TExplRod, categVeic, categVeic, "categVeic"),
    K(TExplRod, nEixos, "nEixos"),
    COD(TExplRod, rodagem, rodagem, "rodagem"),
    K(TExplRod, placa, "placa"),
    K(TExplRod, sentido, "sentido"),
    K(TExplRod, codAcessoPed, "codAcessoPed"),
    K(TExplRod, codContrato, "codContrato"),
};

using CE = TComExterior;
// For movTempBens the stem is MovTempBens with a capital M, because the conversion functions are
// spelled that way; the key keeps the small first letter. Copying the member's name into the stem,
// as the neighbouring entries do, would name functions that the other spelling does not declare.
constexpr k::TChave kComercioExterior[] = {
    COD(CE, mdPrestacao, mdPrestacao, "mdPrestacao"),
    COD(CE, vincPrest, vincPrest, "vincPrest"),
    K(CE, tpMoeda, "tpMoeda"),
    K(CE, vServMoeda, "vServMoeda"),
    COD(CE, mecAFComexP, mecAFComexP, "mecAFComexP"),
    COD(CE, mecAFComexT, mecAFComexT, "mecAFComexT"),
    COD(CE, movTempBens, MovTempBens, "movTempBens"),
    K(CE, nDI, "nDI"),
    K(CE, nRE, "nRE"),
    K(CE, mdic, "mdic"),
};

using CC = TDadosConstrucaoCivil;
// Shares its section with kEnderecoObra when read, so a key added here must not take a name such
// as CEP, UF or Numero that the address already uses. TipoIdentificacaoObra is written only, and
// infobrasopcao appears in the text as ObrasOpcao.
constexpr k::TChave kConstrucaoCivil[] = {
    k::NaoLida(K(CC, Tipo, "TipoIdentificacaoObra")),
    K(CC, CodigoObra, "CodigoObra"),
    K(CC, Art, "Art"),
    K(CC, nCei, "nCei"),
    K(CC, nProj, "nProj"),
    K(CC, nMatri, "nMatri"),
    K(CC, nNumeroEncapsulamento, "nNumeroEncapsulamento"),
    K(CC, inscImobFisc, "inscImobFisc"),
    K(CC, Cib, "Cib"),
    K(CC, infobrasopcao, "ObrasOpcao"),
};
// The group is the address itself, so LOGRADOURO gets an empty prefix and its entries become plain
// members such as UF and Numero. The table must be given the work's Endereco and not the whole
// TDadosConstrucaoCivil.
constexpr k::TChave kEnderecoObra[] = {
    K(E, CEP, "CEP"),
    K(E, xMunicipio, "xMunicipio"),
    K(E, CodigoMunicipio, "CodigoMunicipio"),
    LOGRADOURO(E, ),
};

// The event and its address stand in one section, so the address keys carry no prefix of their
// own. CodigoPais and xPais are not part of it. The member infoatividadeeventoopcao appears as
// AtividadeEventoOpcao.
constexpr k::TChave kEvento[] = {
    K(TEvento, xNome, "xNome"),
    K(TEvento, dtIni, "dtIni"),
    K(TEvento, dtFim, "dtFim"),
    K(TEvento, idAtvEvt, "idAtvEvt"),
    K(TEvento, infoatividadeeventoopcao, "AtividadeEventoOpcao"),
    K(TEvento, Endereco.CEP, "CEP"),
    K(TEvento, Endereco.CodigoMunicipio, "CodigoMunicipio"),
    K(TEvento, Endereco.xMunicipio, "xMunicipio"),
    LOGRADOURO(TEvento, Endereco.),
};

// Plain texts without conversion or fallback. xInfComp uses K and not KQ, so it does not get the
// line break handling that Descricao has in the items.
constexpr k::TChave kInformacoesComplementares[] = {
    K(TinfoCompl, idDocTec, "idDocTec"),
    K(TinfoCompl, docRef, "docRef"),
    K(TinfoCompl, xInfComp, "xInfComp"),
};
// A single key still needs an array, because readers and writers take a table as a run of entries.
constexpr k::TChave kItemPedido[] = {K(TgItemPedCollectionItem, xItemPed, "xItemPed")};

// CodigoInternoQuarto is more than data: a room whose code is empty ends the reading of the
// Quartos family, and later rooms are not read. CheckIn keeps its time as well as its date.
constexpr k::TChave kQuarto[] = {
    K(TQuartoCollectionItem, CodigoInternoQuarto, "CodigoInternoQuarto"),
    K(TQuartoCollectionItem, QtdHospedes, "QtdHospedes"),
    KDH(TQuartoCollectionItem, CheckIn, "CheckIn"),
    K(TQuartoCollectionItem, QtdDiarias, "QtdDiarias"),
    K(TQuartoCollectionItem, ValorDiaria, "ValorDiaria"),
};
// vDesp has to carry a text for an expense to be read, since it is the stop key of its family. An
// expense section with a description but no vDesp is dropped, together with those after it.
constexpr k::TChave kDespesa[] = {
    K(TDespesaCollectionItem, nItemDesp, "nItemDesp"),
    K(TDespesaCollectionItem, xDesp, "xDesp"),
    KDH(TDespesaCollectionItem, dDesp, "dDesp"),
    K(TDespesaCollectionItem, vDesp, "vDesp"),
};
// Neither key is a stop key: the reader goes on as long as the next numbered section exists, so an
// entry with both texts empty is still added to the list.
constexpr k::TChave kGenerico[] = {
    K(TGenericosCollectionItem, Titulo, "Titulo"),
    K(TGenericosCollectionItem, Descricao, "Descricao"),
};
// Valor is the stop key of the family. With Valor in Impostos001 and Impostos003 but none in
// Impostos002, one tax is read. A written "0" is text and does not stop the reading.
constexpr k::TChave kImposto[] = {
    K(TImpostoCollectionItem, Codigo, "Codigo"),
    K(TImpostoCollectionItem, Descricao, "Descricao"),
    K(TImpostoCollectionItem, Aliquota, "Aliquota"),
    K(TImpostoCollectionItem, Valor, "Valor"),
};
// One address per section, under the key emailCC; the group is a single member of the list, not
// the list.
constexpr k::TChave kEmail[] = {K(TemailCollectionItem, emailCC, "emailCC")};

using TR = TDadosTransportadora;
// vTipoFreteTrans is the one converted code, through FreteToStr and StrToFrete; an integer copied
// from another source must first become the member's own type. The other entries are handled by
// the type of their members.
constexpr k::TChave kTransportadora[] = {
    K(TR, xNomeTrans, "xNomeTrans"),
    K(TR, xCpfCnpjTrans, "xCpfCnpjTrans"),
    K(TR, xInscEstTrans, "xInscEstTrans"),
    K(TR, xPlacaTrans, "xPlacaTrans"),
    K(TR, xEndTrans, "xEndTrans"),
    K(TR, cMunTrans, "cMunTrans"),
    K(TR, xMunTrans, "xMunTrans"),
    K(TR, xUFTrans, "xUFTrans"),
    K(TR, xPaisTrans, "xPaisTrans"),
    COD(TR, vTipoFreteTrans, Frete, "vTipoFreteTrans"),
};

using CP = TCondicaoPagamento;
// Condicao is converted by the provider, and its k::Padrao value is the code text "A_VISTA", so
// that text has to be one the provider's conversion knows. The due date and payment instructions
// of the same group are in kVencimento.
constexpr k::TChave kCondicaoPagamento[] = {
    K(CP, QtdParcela, "QtdParcela"),
    k::Padrao(PROV(CP, Condicao, CondicaoPag, "Condicao"), "A_VISTA"),
};
// DataVencimento is read by hand (today when absent).
constexpr k::TChave kVencimento[] = {
    k::NaoLida(K(CP, DataVencimento, "DataVencimento")),
    K(CP, InstrucaoPagamento, "InstrucaoPagamento"),
    K(CP, CodigoVencimento, "CodigoVencimento"),
    k::NaoLida(k::ChaveDataHoje<M(CP, DataCriacao)>("DataCriacao")),
};
// The presence of the key Parcela, even with an empty value, keeps the reading of the family
// going; the first section without it ends the list. DataVencimento is marked as not read because
// the reader sets it afterwards with its own rule for a missing date.
constexpr k::TChave kParcela[] = {
    K(TParcelasCollectionItem, Parcela, "Parcela"),
    k::NaoLida(K(TParcelasCollectionItem, DataVencimento, "DataVencimento")),
    K(TParcelasCollectionItem, Valor, "Valor"),
    PROV(TParcelasCollectionItem, Condicao, CondicaoPag, "Condicao"),
};

using B = TIBSCBSDPS;
// The entries with functions from dfe are written out because COD cannot join StrTo to a qualified
// name. finNFSe, though a member of the same group, is absent: it belongs to the RPS section
// through kFinNFSe. IndicadorToStr serves three separate flags, so a change to that conversion
// would reach them together.
constexpr k::TChave kIBSCBSDPS[] = {
    k::Padrao(COD(B, indFinal, indFinal, "indFinal"), "1"),
    K(B, cIndOp, "cIndOp"),
    k::ChaveCodigo<M(B, tpOper), tpOperGovNFSeToStr, StrTotpOperGovNFSe>("tpOper"),
    k::ChaveCodigo<M(B, tpEnteGov), dfe::tpEnteGovToStr, dfe::StrTotpEnteGov>("tpEnteGov"),
    k::Padrao(COD(B, indDest, indDest, "indDest"), "0"),
    k::Padrao(k::ChaveCodigo<M(B, OperExterior), dfe::IndicadorToStr, dfe::StrToIndicador>("OperExterior"), "0"),
    K(B, OperUF, "OperUF"),
    K(B, OperxCidade, "OperxCidade"),
    k::Padrao(k::ChaveCodigo<M(B, ConsumoPessoal), dfe::IndicadorToStr, dfe::StrToIndicador>("ConsumoPessoal"), "0"),
    k::Padrao(k::ChaveCodigo<M(B, IndOpeOne), dfe::IndicadorToStr, dfe::StrToIndicador>("IndOpeOne"), "0"),
    k::Padrao(COD(B, IdLocalIncidencia, IdLocalIncidencia, "IdLocalIncidencia"), "0"),
};

// ---- read only -----------------------------------------------------------------

constexpr k::TChave kServico[] = {
    K(N, Servico.ItemListaServico, "ItemListaServico"),
    K(N, Servico.xItemListaServico, "xItemListaServico"),
    K(N, Servico.CodigoCnae, "CodigoCnae"),
    K(N, Servico.CodigoServicoNacional, "CodigoServicoNacional"),
    K(N, Servico.CodigoTributacaoMunicipio, "CodigoTributacaoMunicipio"),
    K(N, Servico.xCodigoTributacaoMunicipio, "xCodigoTributacaoMunicipio"),
    KQ(N, Servico.Discriminacao, "Discriminacao"),
    KQ(N, Servico.Descricao, "Descricao"),
    K(N, Servico.CodigoMunicipio, "CodigoMunicipio"),
    K(N, Servico.CodigoPais, "CodigoPais"),
    K(N, Servico.xPais, "xPais"),
    k::Padrao(PROV(N, Servico.ExigibilidadeISS, ExigibilidadeISS, "ExigibilidadeISS"), "1"),
    K(N, Servico.IdentifNaoExigibilidade, "IdentifNaoExigibilidade"),
    K(N, Servico.MunicipioIncidencia, "MunicipioIncidencia"),
    K(N, Servico.xMunicipioIncidencia, "xMunicipioIncidencia"),
    K(N, Servico.NumeroProcesso, "NumeroProcesso"),
    K(N, Servico.MunicipioPrestacaoServico, "MunicipioPrestacaoServico"),
    K(N, Servico.UFPrestacao, "UFPrestacao"),
    PROV(N, Servico.ResponsavelRetencao, ResponsavelRetencao, "ResponsavelRetencao"),
    k::Padrao(COD(N, Servico.TipoLancamento, TipoLancamento, "TipoLancamento"), "P"),
    COD(N, Servico.Operacao, Operacao, "Operacao"),
    PROV(N, Servico.Tributacao, Tributacao, "Tributacao"),
    K(N, Servico.ValorTotalRecebido, "ValorTotalRecebido"),
    K(N, Servico.ValorCargaTributaria, "ValorCargaTributaria"),
    K(N, Servico.PercentualCargaTributaria, "PercentualCargaTributaria"),
    K(N, Servico.FonteCargaTributaria, "FonteCargaTributaria"),
    K(N, Servico.CodigoInterContr, "CodigoInterContr"),
    K(N, infNFSe.xNBS, "xNBS"),
    K(N, Servico.CFPS, "CFPS"),
    K(N, Servico.Endereco.Bairro, "Bairro"),
    K(N, Servico.Endereco.CEP, "CEP"),
    K(N, Servico.Endereco.xMunicipio, "xMunicipio"),
    K(N, Servico.Endereco.Complemento, "Complemento"),
    K(N, Servico.Endereco.Endereco, "Logradouro"),
    K(N, Servico.Endereco.Numero, "Numero"),
    K(N, Servico.Endereco.xPais, "xPais"),
    K(N, Servico.Endereco.UF, "UF"),
    K(N, Servico.Endereco.CodigoMunicipio, "CodigoMunicipio"),
    k::Padrao(COD(N, Servico.LocalPrestacao, LocalPrestacao, "LocalPrestacao"), "1"),
    k::Padrao(K(N, Servico.PrestadoEmViasPublicas, "PrestadoEmViasPublicas"), "1"),
    K(N, Servico.InfAdicional, "InfAdicional"),
    CLASSIFICACAO(N, Servico.),
    K(N, Servico.CodigoNCM, "CodigoNCM"),
    K(N, Servico.CodigoNBS, "CodigoNBS"),
};

using V = TValores;
// RETENCAO does not fit: this section writes AliquotaPis and RetidoPis where the macro would give
// AliqRetPIS and RetidoPIS. valorOutrasRetencoes and OutrasRetencoes are two keys for two members,
// and neither is derived from the other here. CSTPis and tpRetPisCofins are read here too, but a
// tribFederal section read later replaces them.
constexpr k::TChave kValores[] = {
    K(V, ValorServicos, "ValorServicos"),
    K(V, ValorDeducoes, "ValorDeducoes"),
    K(V, AliquotaDeducoes, "AliquotaDeducoes"),
    K(V, JustificativaDeducao, "JustificativaDeducao"),
    K(V, BaseCalculoPisCofins, "BaseCalculoPISCOFINS"),
    K(V, ValorPis, "ValorPis"),
    K(V, AliquotaPis, "AliquotaPis"),
    PROV(V, RetidoPis, SimNao, "RetidoPis"),
    K(V, ValorCofins, "ValorCofins"),
    K(V, AliquotaCofins, "AliquotaCofins"),
    PROV(V, RetidoCofins, SimNao, "RetidoCofins"),
    K(V, ValorInss, "ValorInss"),
    K(V, AliquotaInss, "AliquotaInss"),
    PROV(V, RetidoInss, SimNao, "RetidoInss"),
    K(V, ValorIr, "ValorIr"),
    K(V, AliquotaIr, "AliquotaIr"),
    PROV(V, RetidoIr, SimNao, "RetidoIr"),
    K(V, ValorCsll, "ValorCsll"),
    K(V, AliquotaCsll, "AliquotaCsll"),
    PROV(V, RetidoCsll, SimNao, "RetidoCsll"),
    K(V, AliquotaCpp, "AliquotaCpp"),
    K(V, ValorCpp, "ValorCpp"),
    PROV(V, RetidoCpp, SimNao, "RetidoCpp"),
    k::Padrao(PROV(V, IssRetido, SituacaoTributaria, "ISSRetido"), "0"),
    K(V, valorOutrasRetencoes, "valorOutrasRetencoes"),
    K(V, OutrasRetencoes, "OutrasRetencoes"),
    K(V, DescricaoOutrasRetencoes, "DescricaoOutrasRetencoes"),
    K(V, DescontoIncondicionado, "DescontoIncondicionado"),
    K(V, DescontoCondicionado, "DescontoCondicionado"),
    K(V, OutrosDescontos, "OutrosDescontos"),
    K(V, ValorRepasse, "ValorRepasse"),
    K(V, BaseCalculo, "BaseCalculo"),
    K(V, Aliquota, "Aliquota"),
    K(V, AliquotaSN, "AliquotaSN"),
    K(V, ValorIss, "ValorIss"),
    K(V, ValorIssRetido, "ValorIssRetido"),
    K(V, ValorLiquidoNfse, "ValorLiquidoNfse"),
    K(V, ValorTotalNotaFiscal, "ValorTotalNotaFiscal"),
    K(V, ValorTotalTributos, "ValorTotalTributos"),
    K(V, IrrfIndenizacao, "IrrfIndenizacao"),
    K(V, RetencoesFederais, "RetencoesFederais"),
    K(V, ValorRecebido, "ValorRecebido"),
    K(V, pAjusteBCISSQN, "pAjusteBCISSQN"),
    K(V, vAjusteBCISSQN, "vAjusteBCISSQN"),
    K(V, totalAproxTrib, "totalAproxTrib"),
    K(V, dsImpostos, "dsImpostos"),
    K(V, ValorIPI, "ValorIPI"),
    K(V, ValorInicialCobrado, "ValorInicialCobrado"),
    K(V, ValorFinalCobrado, "ValorFinalCobrado"),
    COD(V, CSTPis, CSTPis, "CSTPis"),
    COD(V, tpRetPisCofins, tpRetPisCofins, "tpRetPisCofins"),
};

}  // namespace

#undef M
#undef K
#undef KDH
#undef KQ
#undef COD
#undef PROV
#undef LOGRADOURO
#undef ENDERECO
#undef NIF_CAEPF
#undef RETENCAO
#undef INCIDENCIA
#undef CARGA_TRIBUTARIA
#undef CLASSIFICACAO
#undef OUTROS_VALORES
#undef VALORES_FINAIS

// The arrays are private to this unit and have static storage, so a table kept by a caller stays
// valid for the whole run. This one takes a TNFSe. When its section exists, LerINIRps then builds
// the eight-digit cNFSe from Numero, which therefore has to be read first.
Tabela IdentificacaoNFSe() { return kIdentificacaoNFSe; }
// A readable key added to this table must also be named in the step list of LerINIRps. That list
// has no "*", so LerNaOrdem throws std::logic_error for a key no step names, and likewise for a
// step whose key the table lacks.
Tabela IdentificacaoRps() { return kIdentificacaoRps; }
// Takes the TNFSe and not its IBSCBS group, since the path starts at the document.
Tabela FinNFSe() { return kFinNFSe; }
Tabela Emitente() { return kEmitente; }
// Takes the TNFSe, although the name suggests a values group; TValores belongs to Valores().
Tabela ValoresNFSe() { return kValoresNFSe; }
Tabela NFSeCancelamento() { return kNFSeCancelamento; }
Tabela NFSeSubstituicao() { return kNFSeSubstituicao; }
// Given &n.RpsSubstituido by LerINIRps; passing the document instead would compile, because the
// group is an untyped pointer, and would write to the wrong members.
Tabela RpsSubstituido() { return kRpsSubstituido; }
// Read in steps with a "*" that takes the keys no step names, at present those of the address
// apart from CodigoPais. A new readable key would thus be read without an error, right after
// NomeFantasia. UF is used twice: once for the address and once, with "SP" when missing, for the
// numeric state code.
Tabela Prestador() { return kPrestador; }
// Read in plain table order, without steps, so the position of an entry decides what has been read
// if a value stops the reading.
Tabela Tomador() { return kTomador; }
Tabela Intermediario() { return kIntermediario; }
// Takes one item of the list. The reader adds the item first, applies the table and then sets the
// members that have fallbacks; for example ValorTotal falls back to the key ValorServicos.
Tabela Item() { return kItem; }
// Takes the TNFSe, while Item() takes an item: the two describe the same kind of section but
// cannot be swapped.
Tabela ItemSemItens() { return kItemSemItens; }
Tabela EnderecoServico() { return kEnderecoServico; }
Tabela OrgaoGerador() { return kOrgaoGerador; }
Tabela DocumentoDeducao() { return kDocumentoDeducao; }
Tabela Fornecedor() { return kFornecedor; }
Tabela TribMun() { return kTribMun; }
// Read after Valores, so its figures win: with AliquotaPis 0.65 in Valores and pAliqPis 1.65 here,
// the values end with 1.65. Moving the section before Valores would let the older figure overwrite
// it.
Tabela TribFederal() { return kTribFederal; }
Tabela TotTrib() { return kTotTrib; }
// Used for a fresh member of Servico.Deducao for each section, added only after the stop key has
// been checked, so the end of the family leaves no empty member behind.
Tabela Deducao() { return kDeducao; }
// The item's own index picks the section: the second item reads Deducoes002 if it exists, whatever
// the first item had.
Tabela DadosDeducao() { return kDadosDeducao; }
Tabela Locacao() { return kLocacao; }
Tabela Rodoviaria() { return kRodoviaria; }
Tabela ComercioExterior() { return kComercioExterior; }
Tabela ConstrucaoCivil() { return kConstrucaoCivil; }
// Applied only when the ConstrucaoCivil section exists, right after the table of the work itself
// and from the same section.
Tabela EnderecoObra() { return kEnderecoObra; }
Tabela Evento() { return kEvento; }
Tabela InformacoesComplementares() { return kInformacoesComplementares; }
Tabela ItemPedido() { return kItemPedido; }
Tabela Quarto() { return kQuarto; }
Tabela Despesa() { return kDespesa; }
// Its sections are numbered with a width of one, unlike the three of rooms, expenses and taxes.
Tabela Generico() { return kGenerico; }
Tabela Imposto() { return kImposto; }
Tabela Email() { return kEmail; }
Tabela Transportadora() { return kTransportadora; }
Tabela CondicaoPagamento() { return kCondicaoPagamento; }
// Read from CondicaoPagamento as a second pass over the same group. The due date is set after it:
// today for a missing or unreadable date.
Tabela Vencimento() { return kVencimento; }
// Its sections are numbered with two digits, so the first is Parcelas01; a three-digit name would
// not be found.
Tabela Parcela() { return kParcela; }
Tabela IBSCBSDPS() { return kIBSCBSDPS; }
// Takes the TNFSe, since xNBS is stored in infNFSe. CodigoMunicipio and xPais stand twice in the
// table, so one key fills both the service and its address. When the section exists, reading it
// also sets ImprimirLocalPrestServ in the provider's settings, true if MunicipioPrestacaoServico
// is not blank.
Tabela Servico() { return kServico; }
// Takes the TValores. After reading, a total of zero is derived from the other values: services of
// 1000 less discounts of 100 and 50 give 850, while a total given as 900 is kept. The derivation
// needs the three amounts already read, so it follows the whole table.
Tabela Valores() { return kValores; }

}  // namespace quinvo::nfse::layout_ini
