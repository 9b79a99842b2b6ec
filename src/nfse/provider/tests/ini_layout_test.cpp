// The general NFS-e INI layout: a full note written and read back to the
// same model, the section order and its comments, the optional sections,
// the numbered families and their bounds, the reader's defaults, aliases and
// fallbacks, and the refusals.
#include <gtest/gtest.h>

#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/component/provider_manager.h"
#include "nfse/provider/ini_layout.h"
#include "nfse/testing/nfse_fixture.h"
#include "platform/base/clock.h"
#include "platform/base/testing/reference_data.h"

namespace quinvo::nfse {
namespace {

using namespace testing;

// Keeps the constructors and behaviour of the ABRASF v2 provider and supplies just the two
// overrides below, so the tests run the INI code of the general layout and not one that a provider
// has replaced.
class TProvedorIni : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  // The name agrees with the Provedor=Giss and Versao=2.04 that Componente writes into the
  // municipality's table, not with the name of this class.
  std::string NomeClasse() const override { return "TFiscNFSeProviderGiss204"; }

 protected:
  // No web service exists behind this provider. A test that sends a request would receive a null
  // pointer here, so the tests stay with writing and reading text.
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo) override { return nullptr; }
};

// The reader base with its own INI reading (the one own-layout readers keep).
class TLeitorBase : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  using TNFSeRClass::CarregarParamsTab;
  // Satisfies the base's virtual method and reads nothing. Tests use this reader through LerIni,
  // with the text placed in Arquivo first.
  bool LerXml() override { return false; }
};

// Gives each test a fresh component and provider, plus the two directions of the layout: Gravar
// turns a note into text and Ler turns text into a new note. Both work through P(), so a setting
// changed on the provider, such as the line-break mark, acts on the writing and on the reading
// after it.
class NFSeIniLayout : public ::testing::Test {
 protected:
  // Builds the component from an in-memory municipality table and creates the provider from it.
  // SetUp calls it with an empty level; a test that needs a technical-note level calls it again
  // with one, such as "009.1.01". That second call replaces both c_ and p_, so a reference taken
  // from P() beforehand must not be used afterwards. The process id in the path keeps test
  // processes running side by side out of each other's directory.
  void Componente(const std::string& versaoNT = "") {
    // The technical-note level is a setting of the municipality.
    c_ = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Giss\nVersao=2.04\nHomVersaoNT=" +
                            versaoNT + "\n[Giss]\nVersao=2.04\n",
                        Saida() / "ini-geral" / std::to_string(::getpid()), Saida() / "ca.pem");
    // The code must be that of a section in the table above, here [3106200], and it is set before
    // the provider is created from the component.
    c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    p_ = TFiscNFSeXProvider::Criar<TProvedorIni>(*c_);
    // A fatal assertion leaves only this helper. When it fails under SetUp, GoogleTest skips the
    // test body, so P() is not reached with a null pointer.
    ASSERT_NE(p_, nullptr);
  }
  void SetUp() override { Componente(); }
  IFiscNFSeXProvider& P() { return *p_; }
  // Writes the note with a writer made directly, so each switch can be chosen per call. The note
  // is passed by non-const reference because writing can change it: a note without items has one
  // afterwards, and a second Gravar on the same note starts from that state.
  std::string Gravar(TNFSe& n, bool documentar = false, bool todas = false) {
    TNFSeIniWriter w(n, P());
    // The level has to be handed over before GerarArquivoIni, since it decides which section
    // receives finNFSe: [IBSCBSDPS] without a level, [IdentificacaoRps] with 009.1.01.
    w.DefinirVersaoNT(VersaoNTDoAmbiente(P(), P().ConfigGeral().Ambiente));
    w.Documentar = documentar;
    w.GerarSecaoOpcional = todas;
    return w.GerarArquivoIni();
  }
  // Starts from a new note on every call, so a member that the text does not mention shows either
  // the model's initial value or the default that the reader gave it. An exception from the reader
  // passes through to the test.
  TNFSe Ler(const std::string& texto) {
    TNFSe n;
    TLeitorBase r(n, P());
    r.Arquivo = texto;
    // EXPECT and not ASSERT: a fatal assertion needs a function returning void, and this one
    // returns the note.
    EXPECT_TRUE(r.LerIni());
    return n;
  }
  // Declared before p_ on purpose. Members are destroyed in reverse order, so at the end of a test
  // the provider goes before the component it was created from.
  std::unique_ptr<TFiscNFSeX> c_;
  IFiscNFSeXProviderPtr p_;  // the base under test, the component its owner
};

// The lines of a section, header excluded, up to the next header.
std::string Secao(const std::string& t, const std::string& nome) {
  // The closing bracket and the line end belong to the search, so asking for "Itens100" does not
  // stop at "[Itens1000]". The match is case-sensitive, unlike the reader's.
  const size_t p = t.find("[" + nome + "]\r\n");
  // The marker tells a section that is not there from one without keys. Searching the marker for a
  // key also finds nothing, so a check that a key is missing says nothing about whether its
  // section exists.
  if (p == std::string::npos) return "<absent>";
  // Skips the two brackets and the CR LF, four characters beside the name: for "Evento" the body
  // starts 10 characters after the opening bracket.
  const size_t ini = p + nome.size() + 4;
  // The body ends before the next header but keeps the line end in front of it, hence the two
  // characters added below. A section followed by its empty line therefore ends in two CR LF
  // pairs. The last section runs to the end of the text.
  const size_t fim = t.find("\r\n[", ini);
  return t.substr(ini, fim == std::string::npos ? std::string::npos : fim + 2 - ini);
}

// Fills the note for the round trip and leaves tpXML alone, so it is written as an RPS. The
// provider's CpfCnpj, RegimeEspecialTributacao, the taker's Tipo and the deduction's
// CpfCnpjReferencia are left unset because they do not come back from the text; a test further
// down sets them and checks that. A new member set here needs its own line in the comparison table
// to be checked.
void NotaCompleta(TNFSe& n) {
  n.IdentificacaoRps.Numero = "42";
  n.IdentificacaoRps.Serie = "A1";
  n.IdentificacaoRps.Tipo = trCupom;
  // Carries hours, minutes and seconds, so a writer or reader that kept only the day would show in
  // the comparison. Competencia below has no time part.
  n.DataEmissaoRps = dfe::EncodeDateTime(2026, 3, 10, 14, 5, 9);
  n.Competencia = dfe::EncodeDateTime(2026, 3, 1);
  n.Vencimento = dfe::EncodeDateTime(2026, 4, 10);
  n.DataPagamento = dfe::EncodeDateTime(2026, 4, 11);
  n.dhRecebimento = dfe::EncodeDateTime(2026, 3, 11, 8, 30, 0);
  n.verAplic = "Quinvo1.0";
  n.SituacaoTrib = tsImune;
  n.TipoTributacaoRPS = ttExpServicos;
  n.Producao = snNao;
  n.StatusRps = srCancelado;
  // The line break must survive a format that holds one value per line, so the writer has to
  // encode it and the reader has to restore it.
  n.OutrasInformacoes = "Linha 1\r\nLinha 2";
  n.NaturezaOperacao = no2;
  n.PercentualCargaTributariaMunicipal = 1.5;
  n.ValorCargaTributariaEstadual = 2.25;
  n.RegRec = regSimplesNacional;
  n.FrmRec = frmFixoMensal;
  n.InformacoesComplementares = "Obs";
  n.Situacao = 3;
  n.TipoNota = 4;
  n.id_sis_legado = 77;
  n.DeducaoMateriais = snSim;
  n.chNFSeRej = "CH";
  n.RpsSubstituido.Numero = "41";
  n.RpsSubstituido.Serie = "A0";
  n.RpsSubstituido.Tipo = trNFConjugada;
  auto& pr = n.Prestador;
  pr.IdentificacaoPrestador.Tipo = tpPJforaMunicipio;
  pr.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  pr.IdentificacaoPrestador.cNaoNIF = tnnDispensado;
  pr.RazaoSocial = "Prestadora";
  pr.Endereco.UF = "MG";
  pr.Endereco.CodigoPais = 1058;
  pr.Endereco.Endereco = "Rua A";
  pr.Contato.Email = "p@x.com";
  pr.crc = "CRC1";
  pr.Anexo = "III";
  pr.ValorReceitaBruta = 1234.5;
  pr.DataInicioAtividade = dfe::EncodeDateTime(2020, 1, 2);
  n.OptanteSN = osnOptanteMEEPP;
  n.OptanteSimplesNacional = snSim;
  n.OptanteMEISimei = snSim;
  n.IncentivadorCultural = snNao;
  n.DataOptanteSimplesNacional = dfe::EncodeDateTime(2019, 5, 6);
  auto& to = n.Tomador;
  to.IdentificacaoTomador.CpfCnpj = "99888777000161";
  to.IdentificacaoTomador.DocEstrangeiro = "P123";
  to.RazaoSocial = "Cliente";
  to.Endereco.EnderecoInformado = snoNao;
  to.Endereco.PontoReferencia = "Praça";
  to.Contato.TipoTelefone = "CE";
  to.AtualizaTomador = snNao;
  to.TomadorExterior = snSim;
  n.Intermediario.Identificacao.CpfCnpj = "52998224725";
  n.Intermediario.RazaoSocial = "Inter";
  n.Intermediario.IssRetido = stSubstituicao;
  auto& it = n.Servico.ItemServico.New();
  it.Descricao = "Serviço\r\nsegunda linha";
  it.ItemListaServico = "01.01";
  it.CodigoCnae = "6201501";
  it.TipoUnidade = tuHora;
  it.Quantidade = 2.5;
  it.ValorUnitario = 100;
  it.ValorTotal = 250;
  it.ValorRecebido = 240;
  it.CodMunPrestacao = "3106200";
  it.RetidoIRRF = snSim;
  it.ValorIRRF = 3.75;
  it.Tributavel = snNao;
  it.ResponsavelRetencao = rtIntermediario;
  it.ExigibilidadeISS = exiImunidade;
  it.TipoLancamento = tlCancelado;
  it.Operacao = toIntermediacao;
  it.Tributacao = ttMEI;
  it.PrestadoEmViasPublicas = true;
  it.LocalPrestacao = lpForaMunicipio;
  it.IssRetido = stRetencao;
  it.OutrasRetencoes = 1.25;
  it.ValorFinalCobrado = 9.5;
  // An item whose description is empty still counts. The reader ends the family where the
  // Descricao key is missing, not where it is empty, so two items must come back.
  n.Servico.ItemServico.New().Descricao = "";
  auto& d = n.Servico.Deducao.New();
  d.TipoDeducao = tdPercMateriais;
  d.NumeroNFReferencia = "N1";
  d.ValorDeduzir = 10;
  d.DeducaoPor = dpValor;
  auto& im = n.Servico.Imposto.New();
  im.Codigo = 7;
  im.Descricao = "Taxa";
  im.Valor = 2;
  n.Transportadora.xCpfCnpjTrans = "11222333000181";
  n.Transportadora.cMunTrans = 3106200;
  n.Transportadora.vTipoFreteTrans = tfTomador;
  n.ConstrucaoCivil.CodigoObra = "OB1";
  n.ConstrucaoCivil.nNumeroEncapsulamento = "E9";
  n.ConstrucaoCivil.Endereco.CEP = "30100000";
  n.ConstrucaoCivil.Endereco.Endereco = "Obra";
  auto& de = n.Despesa.New();
  de.nItemDesp = "1";
  de.dDesp = dfe::EncodeDateTime(2026, 3, 2, 10, 0, 0);
  de.vDesp = 5.5;
  n.Genericos.New().Titulo = "T1";
  auto& q = n.Quartos.New();
  q.CodigoInternoQuarto = 12;
  q.CheckIn = dfe::EncodeDateTime(2026, 3, 3, 12, 0, 0);
  q.ValorDiaria = 300;
  n.CondicaoPagamento.QtdParcela = 2;
  n.CondicaoPagamento.Condicao = cpAPrazo;
  n.CondicaoPagamento.DataVencimento = dfe::EncodeDateTime(2026, 5, 1);
  n.CondicaoPagamento.InstrucaoPagamento = "Boleto";
  // Two instalments, due on 1 May and 1 June 2026. The comparison looks at the second one, which
  // proves that the numbered section is read with its own values and not with those of the first.
  for (int i = 0; i < 2; ++i) {
    auto& pa = n.CondicaoPagamento.Parcelas.New();
    pa.Parcela = std::to_string(i + 1);
    pa.DataVencimento = dfe::EncodeDateTime(2026, 5 + i, 1);
    pa.Valor = 125;
    pa.Condicao = cpCartaoCredito;
  }
  n.Servico.comExt.tpMoeda = 220;
  n.Servico.comExt.vServMoeda = 12.5;
  n.Servico.comExt.mecAFComexT = matsZPE;
  n.Servico.Evento.xNome = "Feira";
  n.Servico.Evento.dtIni = dfe::EncodeDateTime(2026, 4, 1);
  n.Servico.Evento.Endereco.Numero = "10";
  // The reader also copies from this group into Servico.Valores. The base of 250 is not in the
  // comparison table; it is checked as Valores.BaseCalculo, which this note never sets itself.
  n.Servico.Valores.tribFed.CST = cst06;
  n.Servico.Valores.tribFed.pAliqPis = 0.65;
  n.Servico.Valores.tribFed.vBCPisCofins = 250;
  n.Servico.Valores.tribFed.tpRetPisCofins = trpcRetido;
  n.Servico.Valores.totTrib.vTotTribFed = 4.5;
  n.Servico.Valores.totTrib.pTotTribMun = 2;
}

// A member of the note as text, for the comparison table.
struct TCaso {
  // Points at the string literal that the macro below makes from the member's name, so it stays
  // valid for the whole run.
  const char* membro;
  std::function<std::string(const TNFSe&)> valor;
};
// Pairs the written expression with a function that fetches it from whichever note it is given.
// CASO(OptanteSN) yields the name "OptanteSN" and a lambda returning Texto(n.OptanteSN), so the
// same entry reads both the original and the copy.
#define CASO(expr) TCaso{#expr, [](const TNFSe& n) { return Texto(n.expr); }}
// Strings need an overload of their own, because the template below converts its argument to
// double, which a string does not allow.
std::string Texto(const std::string& s) { return s; }
// Dates are compared in the INI's date-and-time text, which makes a failure readable as a date and
// not as a bare number.
std::string Texto(dfe::TDateTime d) { return ini::DataHoraParaTexto(d); }
template <class T>
std::string Texto(T v) {
  // Going through double lets enumerations, integers, Booleans and amounts share one function.
  // std::to_string prints six decimals, so 0.65 becomes "0.650000" and a difference below a
  // millionth would not show.
  return std::to_string(static_cast<double>(v));
}

// Writes the full note, reads the text into a new note and compares the two member by member. The
// text is added to each message, so a failure shows what was written as well as which member
// differs.
TEST_F(NFSeIniLayout, FullNoteReadsBackToTheSameModel) {
  TNFSe n;
  NotaCompleta(n);
  const std::string texto = Gravar(n);
  // The qualifier is needed: inside the fixture a plain Gravar means its member, which takes a
  // note. This one takes a path and a text.
  testing::Gravar(Saida() / "ini-geral-rps.ini", texto);
  const TNFSe r = Ler(texto);
  const TCaso casos[] = {
      // identification
      CASO(IdentificacaoRps.Numero), CASO(IdentificacaoRps.Serie), CASO(IdentificacaoRps.Tipo),
      CASO(DataEmissaoRps), CASO(Competencia), CASO(Vencimento), CASO(DataPagamento), CASO(dhRecebimento),
      CASO(verAplic), CASO(SituacaoTrib), CASO(TipoTributacaoRPS), CASO(Producao), CASO(StatusRps), CASO(OutrasInformacoes),
      CASO(NaturezaOperacao), CASO(PercentualCargaTributariaMunicipal), CASO(ValorCargaTributariaEstadual),
      CASO(RegRec), CASO(FrmRec), CASO(InformacoesComplementares), CASO(Situacao), CASO(TipoNota),
      CASO(id_sis_legado), CASO(DeducaoMateriais), CASO(chNFSeRej),
      // replaced RPS
      CASO(RpsSubstituido.Numero), CASO(RpsSubstituido.Serie), CASO(RpsSubstituido.Tipo),
      // provider
      CASO(Prestador.IdentificacaoPrestador.Tipo), CASO(Prestador.IdentificacaoPrestador.InscricaoMunicipal),
      CASO(Prestador.IdentificacaoPrestador.cNaoNIF), CASO(Prestador.RazaoSocial), CASO(Prestador.Endereco.UF),
      CASO(Prestador.Endereco.CodigoPais), CASO(Prestador.Endereco.Endereco), CASO(Prestador.Contato.Email),
      CASO(Prestador.crc), CASO(Prestador.Anexo), CASO(Prestador.ValorReceitaBruta),
      CASO(Prestador.DataInicioAtividade), CASO(OptanteSN), CASO(OptanteSimplesNacional), CASO(OptanteMEISimei),
      CASO(IncentivadorCultural), CASO(DataOptanteSimplesNacional),
      // taker and intermediary
      CASO(Tomador.IdentificacaoTomador.CpfCnpj), CASO(Tomador.IdentificacaoTomador.DocEstrangeiro),
      CASO(Tomador.RazaoSocial), CASO(Tomador.Endereco.EnderecoInformado), CASO(Tomador.Endereco.PontoReferencia),
      CASO(Tomador.Contato.TipoTelefone), CASO(Tomador.AtualizaTomador), CASO(Tomador.TomadorExterior),
      CASO(Intermediario.Identificacao.CpfCnpj), CASO(Intermediario.RazaoSocial), CASO(Intermediario.IssRetido),
      // items
      CASO(Servico.ItemServico.Count()), CASO(Servico.ItemServico[0].Descricao),
      CASO(Servico.ItemServico[0].ItemListaServico), CASO(Servico.ItemServico[0].CodigoCnae),
      CASO(Servico.ItemServico[0].TipoUnidade), CASO(Servico.ItemServico[0].Quantidade),
      CASO(Servico.ItemServico[0].ValorUnitario), CASO(Servico.ItemServico[0].ValorTotal),
      CASO(Servico.ItemServico[0].ValorRecebido), CASO(Servico.ItemServico[0].CodMunPrestacao),
      CASO(Servico.ItemServico[0].RetidoIRRF), CASO(Servico.ItemServico[0].ValorIRRF),
      CASO(Servico.ItemServico[0].Tributavel), CASO(Servico.ItemServico[0].ResponsavelRetencao),
      CASO(Servico.ItemServico[0].ExigibilidadeISS), CASO(Servico.ItemServico[0].TipoLancamento),
      CASO(Servico.ItemServico[0].Operacao), CASO(Servico.ItemServico[0].Tributacao),
      CASO(Servico.ItemServico[0].PrestadoEmViasPublicas), CASO(Servico.ItemServico[0].LocalPrestacao),
      CASO(Servico.ItemServico[0].IssRetido), CASO(Servico.ItemServico[0].OutrasRetencoes),
      CASO(Servico.ItemServico[0].ValorFinalCobrado), CASO(Servico.ItemServico[1].Descricao),
      // numbered families
      CASO(Servico.Deducao.Count()), CASO(Servico.Deducao[0].TipoDeducao), CASO(Servico.Deducao[0].NumeroNFReferencia),
      CASO(Servico.Deducao[0].ValorDeduzir), CASO(Servico.Deducao[0].DeducaoPor), CASO(Servico.Imposto.Count()),
      CASO(Servico.Imposto[0].Codigo), CASO(Servico.Imposto[0].Descricao), CASO(Servico.Imposto[0].Valor),
      CASO(Despesa.Count()), CASO(Despesa[0].nItemDesp), CASO(Despesa[0].dDesp), CASO(Despesa[0].vDesp),
      CASO(Genericos.Count()), CASO(Genericos[0].Titulo), CASO(Quartos.Count()),
      CASO(Quartos[0].CodigoInternoQuarto), CASO(Quartos[0].CheckIn), CASO(Quartos[0].ValorDiaria),
      CASO(CondicaoPagamento.Parcelas.Count()), CASO(CondicaoPagamento.Parcelas[1].Parcela),
      CASO(CondicaoPagamento.Parcelas[1].DataVencimento), CASO(CondicaoPagamento.Parcelas[1].Valor),
      CASO(CondicaoPagamento.Parcelas[1].Condicao),
      // the other groups
      CASO(Transportadora.xCpfCnpjTrans), CASO(Transportadora.cMunTrans), CASO(Transportadora.vTipoFreteTrans),
      CASO(ConstrucaoCivil.CodigoObra), CASO(ConstrucaoCivil.nNumeroEncapsulamento),
      CASO(ConstrucaoCivil.Endereco.CEP), CASO(ConstrucaoCivil.Endereco.Endereco), CASO(CondicaoPagamento.QtdParcela),
      CASO(CondicaoPagamento.Condicao), CASO(CondicaoPagamento.DataVencimento),
      CASO(CondicaoPagamento.InstrucaoPagamento), CASO(Servico.comExt.tpMoeda), CASO(Servico.comExt.vServMoeda),
      CASO(Servico.comExt.mecAFComexT), CASO(Servico.Evento.xNome), CASO(Servico.Evento.dtIni),
      CASO(Servico.Evento.Endereco.Numero), CASO(Servico.Valores.tribFed.CST), CASO(Servico.Valores.tribFed.pAliqPis),
      CASO(Servico.Valores.tribFed.tpRetPisCofins), CASO(Servico.Valores.totTrib.vTotTribFed),
      CASO(Servico.Valores.totTrib.pTotTribMun),
  };
  // The expected side is the note as it stands after the writing, not a separate list of
  // constants, so changing a value in NotaCompleta needs no change here.
  for (const TCaso& c : casos) EXPECT_EQ(c.valor(r), c.valor(n)) << c.membro << "\n" << texto;
  // What the values block takes from the federal taxes.
  EXPECT_EQ(r.Servico.Valores.CSTPis, cstPis06);
  // The three members of Valores checked here were not set on the original note, so comparing r
  // with n would fail for them. They come from tribFed: rate 0.65, base 250 and CST 06.
  EXPECT_DOUBLE_EQ(r.Servico.Valores.AliquotaPis, 0.65);
  EXPECT_DOUBLE_EQ(r.Servico.Valores.BaseCalculo, 250);
}

// Fixes a known difference between the two directions: these four values are set, written and
// read, and still come back as defaults. Giving the reader or the writer the other's key name
// would change what existing texts mean, and this test would then fail.
TEST_F(NFSeIniLayout, KeysTheReaderTakesUnderAnotherNameGetTheirDefaults) {
  TNFSe n;
  NotaCompleta(n);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.RegimeEspecialTributacao = retCooperativa;
  n.Tomador.IdentificacaoTomador.Tipo = tpPJforaPais;
  n.Servico.Deducao[0].CpfCnpjReferencia = "52998224725";
  const TNFSe r = Ler(Gravar(n));
  EXPECT_EQ(r.Prestador.IdentificacaoPrestador.CpfCnpj, "");
  EXPECT_EQ(r.RegimeEspecialTributacao, retNenhum);
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.Tipo, tpPFNaoIdentificada);
  EXPECT_EQ(r.Servico.Deducao[0].CpfCnpjReferencia, "");
  // The aliases the reader does take.
  const TNFSe a = Ler("[Prestador]\r\nCNPJ=11222333000181\r\nRegime=4\r\n[Tomador]\r\nTipo=5\r\n");
  EXPECT_EQ(a.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  EXPECT_EQ(a.RegimeEspecialTributacao, retCooperativa);
  // The 5 is the same code that the writer's documentation comment lists as "PJ fora Pais".
  EXPECT_EQ(a.Tomador.IdentificacaoTomador.Tipo, tpPJforaPais);
}

// A note with almost nothing set must not produce optional sections. The list is compared whole,
// so an additional section or another order fails too; totTrib appears although the note gives it
// no value.
TEST_F(NFSeIniLayout, MinimalRpsHasOnlyItsSectionsEachFollowedByOneEmptyLine) {
  TNFSe n;
  n.Prestador.RazaoSocial = "P";
  n.Servico.ItemServico.New().Descricao = "x";
  const std::string t = Gravar(n);
  EXPECT_EQ(SecoesIni(t), (std::vector<std::string>{"IdentificacaoNFSe", "IdentificacaoRps", "Prestador", "Itens001",
                                                 "totTrib"}));
  // rfind with position 0 can match only at the start of the text, which makes it a "begins with"
  // check: the result is 0 or npos. The same form is used throughout these tests.
  EXPECT_EQ(t.rfind("[IdentificacaoNFSe]\r\nTipoXML=RPS\r\n\r\n[IdentificacaoRps]\r\nNumero=\r\n", 0), 0u) << t;
  EXPECT_EQ(t.substr(t.size() - 4), "\r\n\r\n");
  // Three line ends in a row would be two empty lines. Together with the checks on the text's end
  // and on each section's end, this leaves exactly one empty line after every section.
  EXPECT_EQ(t.find("\r\n\r\n\r\n"), std::string::npos);
  for (const std::string& s : SecoesIni(t)) {
    const std::string corpo = Secao(t, s);
    EXPECT_EQ(corpo.substr(corpo.size() - 4), "\r\n\r\n") << s;
  }
}

TEST_F(NFSeIniLayout, DocumentationCommentsAndForcedOptionalSections) {
  TNFSe n;
  n.Servico.ItemServico.New().Descricao = "x";
  // Documentation is on while the optional sections are not forced. An optional section without
  // data then consists of its header and its comments, and the next header follows directly with
  // no empty line between.
  const std::string d = Gravar(n, true);
  EXPECT_NE(d.find("[Tomador]\r\n; Seção Opcional que contem dados do Tomador.\r\n[Intermediario]\r\n"),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("[IdentificacaoNFSe]\r\n; RPS ou DPS = Recibo ou Declaração; NFSE = Nota Fiscal\r\nTipoXML=RPS"),
            std::string::npos);
  EXPECT_NE(d.find("[Itens001]\r\n; O Indice varia de 001 até 999, deve ser informado com 3 digito(s).\r\nDescricao=x"),
            std::string::npos);
  EXPECT_NE(d.find("[Prestador]\r\n; 1=PF Nao Identificada; 2=PF; 3=PJ do Municipio; 4=PJ fora Municipio; 5=PJ fora "
                   "Pais\r\nTipoPessoa=1\r\n"),
            std::string::npos);
  // The comment gives the family's range and width, and the number in the header follows that
  // width: four digits for documents up to 1000, three for items up to 999, one for Genericos up
  // to 9.
  EXPECT_NE(d.find("[DocumentosDeducaoReducao0001]\r\n; O Indice varia de 0001 até 1000, deve ser informado com 4 "
                   "digito(s).\r\n[tribMun]"),
            std::string::npos);
  EXPECT_NE(d.find("[Genericos1]\r\n; O Indice varia de 1 até 9, deve ser informado com 1 digito(s).\r\n; Seção "
                   "Opcional que contem dados dos Genericos - Provedor IPM (layout próprio)\r\n"),
            std::string::npos);
  EXPECT_EQ(d.find("FiscDoc"), std::string::npos);
  EXPECT_EQ(d.find("FiscPularLinha"), std::string::npos);

  // Every optional section with all its keys, an empty value ending in "=".
  const std::string t = Gravar(n, false, true);
  // Forcing the sections is independent of the documentation switch, which is off here, so these
  // sections appear with their keys and without comments.
  for (const char* s : {"NFSeSubstituicao", "RpsSubstituido", "Tomador", "Intermediario", "EnderecoServico001",
                        "tribMun", "tribFederal", "LocacaoSubLocacao", "Rodoviaria", "ComercioExterior",
                        "ConstrucaoCivil", "Evento", "InformacoesComplementares", "Transportadora",
                        "CondicaoPagamento"})
    EXPECT_NE(Secao(t, s), "<absent>") << s;
  // The line end right after "=" is part of the search, so this proves an empty value and not just
  // the presence of the key.
  EXPECT_NE(Secao(t, "Tomador").find("CNPJCPF=\r\n"), std::string::npos);
  EXPECT_NE(Secao(t, "ConstrucaoCivil").find("Logradouro=\r\n"), std::string::npos);
  EXPECT_NE(Secao(t, "CondicaoPagamento").find("InstrucaoPagamento=\r\n"), std::string::npos);
  EXPECT_EQ(Secao(t, "OrgaoGerador"), "<absent>");  // of an NFS-e only
}

// Without items the writer builds one from the service's own values. The fields come from
// different places: ValorTotal=500 from ValorServicos, ValorRecebido=480 from ValorTotalRecebido
// and ValorLiquidoNfse=497 from ValorTotalNotaFiscal.
TEST_F(NFSeIniLayout, DocumentWithoutItemsWritesTheServiceAsOneItem) {
  TNFSe n;
  n.Servico.Discriminacao = "Parte 1\r\nParte 2";
  n.Servico.ItemListaServico = "07.02";
  n.Servico.Valores.ValorServicos = 500;
  n.Servico.Valores.ValorTotalRecebido = 480;
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.Valores.OutrasRetencoes = 3;
  n.Servico.Valores.ValorTotalNotaFiscal = 497;
  n.InformacoesComplementares = "a\r\nb";
  // The mark replaces a line break in the listed free texts, so "Parte 1\r\nParte 2" travels as
  // "Parte 1|Parte 2". Ler uses the same provider and turns the mark back; reading with another
  // mark would leave the bar in the text.
  P().ConfigGeral().QuebradeLinha = "|";
  const std::string t = Gravar(n);
  const std::string i = Secao(t, "Itens001");
  for (const char* linha : {"Descricao=Parte 1|Parte 2\r\n", "TipoUnidade=2\r\n", "Quantidade=0\r\n",
                            "Tributavel=1\r\n", "ValorTotal=500\r\n", "ValorRecebido=480\r\n",
                            "CodMunPrestacao=3106200\r\n", "OutrasRetencoes=3\r\n", "ValorLiquidoNfse=497\r\n",
                            "CodServico=\r\n", "TribMunPrestador=1\r\n"})
    EXPECT_NE(i.find(linha), std::string::npos) << linha << "\n" << i;
  // The item is added to the caller's note and not to a copy, so the note differs after the
  // writing.
  EXPECT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(Secao(t, "EnderecoServico001"), "<absent>");
  // Only the free texts of the layout's list travel with the mark; another
  // text keeps its break (escaped by the INI object, so still one line).
  EXPECT_EQ(Secao(t, "IdentificacaoRps").find("InformacoesComplementares=a|b"), std::string::npos);
  const TNFSe r = Ler(t);
  EXPECT_EQ(r.InformacoesComplementares, "a\r\nb");
  ASSERT_EQ(r.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(r.Servico.ItemServico[0].Descricao, "Parte 1\r\nParte 2");
  EXPECT_DOUBLE_EQ(r.Servico.ItemServico[0].ValorTotal, 500);
  EXPECT_DOUBLE_EQ(r.Servico.ItemServico[0].ValorRecebido, 480);
  // The key CodMunPrestacao, written from the service's text code, comes back as the item's
  // numeric CodigoMunicipio.
  EXPECT_EQ(r.Servico.ItemServico[0].CodigoMunicipio, 3106200);
  EXPECT_EQ(r.Servico.Discriminacao, "");  // the service as a whole is not read back
}

TEST_F(NFSeIniLayout, ZeroDatesAreWrittenAsToday) {
  // The clock must stay fixed for the writing and the reading alike, because both can put today's
  // date in place of a missing one. The fixed time also lets the test tell a date-only key from
  // one with a time.
  const ScopedClock relogio(dfe::EncodeDateTime(2026, 7, 8, 9, 10, 11));
  TNFSe n;
  // Without payment terms the section [CondicaoPagamento] would not be written and its DataCriacao
  // could not be checked.
  n.CondicaoPagamento.QtdParcela = 1;
  n.CondicaoPagamento.DataVencimento = dfe::EncodeDateTime(2026, 8, 1);
  const std::string t = Gravar(n);
  const std::string rps = Secao(t, "IdentificacaoRps");
  EXPECT_NE(rps.find("Vencimento=08/07/2026\r\n"), std::string::npos) << rps;
  EXPECT_NE(rps.find("DataPagamento=08/07/2026\r\n"), std::string::npos);
  EXPECT_NE(rps.find("dhRecebimento=08/07/2026 09:10:11\r\n"), std::string::npos);
  EXPECT_NE(Secao(t, "CondicaoPagamento").find("DataCriacao=08/07/2026\r\n"), std::string::npos);
  const TNFSe r = Ler(t);
  // For these keys the unset state is lost: zero goes out as the current day and comes back as 8
  // July 2026. Vencimento loses the time because its key holds a day only, while dhRecebimento
  // keeps 09:10:11.
  EXPECT_EQ(r.Vencimento, dfe::EncodeDateTime(2026, 7, 8));
  EXPECT_EQ(r.dhRecebimento, dfe::EncodeDateTime(2026, 7, 8, 9, 10, 11));
}

// An instalment's due date is today only when its key is missing or holds no
// date; an unset one written as day zero reads back as no date.
TEST_F(NFSeIniLayout, DueDatesAtDayZeroStayZeroAndMissingOnesAreToday) {
  const ScopedClock relogio(dfe::EncodeDateTime(2026, 7, 8, 9, 10, 11));
  TNFSe n;
  n.CondicaoPagamento.QtdParcela = 1;
  n.CondicaoPagamento.Parcelas.New().Parcela = "1";
  std::string t = Gravar(n);
  // The erasing further down depends on this exact line, so the test stops here if the writer's
  // form has changed.
  ASSERT_NE(Secao(t, "Parcelas01").find("DataVencimento=30/12/1899\r\n"), std::string::npos) << Secao(t, "Parcelas01");
  TNFSe r = Ler(t);
  // The terms' own due date is written only when set: missing, it is today.
  EXPECT_EQ(r.CondicaoPagamento.DataVencimento, dfe::EncodeDateTime(2026, 7, 8)) << Secao(t, "CondicaoPagamento");
  ASSERT_EQ(r.CondicaoPagamento.Parcelas.Count(), 1);
  EXPECT_EQ(r.CondicaoPagamento.Parcelas[0].DataVencimento, dfe::TDateTime{});
  // Removes the key together with its line end first, then any occurrence that ends the text
  // without one. Each loop runs until nothing is found, so the first instalment is left with no
  // due date at all.
  for (const char* volta : {"DataVencimento=30/12/1899\r\n", "DataVencimento=30/12/1899"})
    for (size_t p; (p = t.find(volta)) != std::string::npos;) t.erase(p, std::string(volta).size());
  // Adds the second case, a key that is present but holds no date. Both instalments must then fall
  // back to the fixed day.
  t += "\r\n[Parcelas02]\r\nParcela=2\r\nDataVencimento=amanhã\r\n";
  r = Ler(t);
  ASSERT_EQ(r.CondicaoPagamento.Parcelas.Count(), 2);
  EXPECT_EQ(r.CondicaoPagamento.Parcelas[0].DataVencimento, dfe::EncodeDateTime(2026, 7, 8));
  EXPECT_EQ(r.CondicaoPagamento.Parcelas[1].DataVencimento, dfe::EncodeDateTime(2026, 7, 8));
}

// The INI dates are read in the regional short format only: any other text
// is no date and the key takes its default (today for a due date, zero for
// the others); the day zero reads as zero.
// The provider's two dates take "/", "-" or "." between day, month and year.
TEST_F(NFSeIniLayout, TheProvidersDatesTakeAnySeparator) {
  TNFSe n;
  n.Servico.ItemServico.New().Descricao = "x";
  n.DataOptanteSimplesNacional = dfe::EncodeDateTime(2030, 1, 1);
  n.Prestador.DataInicioAtividade = dfe::EncodeDateTime(2030, 1, 1);
  const std::string base = Gravar(n);
  // Returns a copy of the text with one key's value exchanged. A missing key is reported and the
  // text comes back unchanged, so the reading after it still runs and fails visibly.
  auto troca = [](std::string t, const std::string& chave, const std::string& valor) {
    // The line end in front ties the match to the start of a line, so a longer key that merely
    // ends in the same letters is not taken.
    const size_t p = t.find("\r\n" + chave + "=");
    EXPECT_NE(p, std::string::npos) << chave;
    if (p == std::string::npos) return t;
    // Three characters beside the key are skipped: CR, LF and "=". For "DataInicioAtividade", with
    // 19 letters, the value starts 22 characters after the match.
    const size_t ini = p + 3 + chave.size(), fim = t.find("\r\n", ini);
    return t.replace(ini, fim - ini, valor);
  };
  // Day comes before month in all three forms, so each means 5 April and not 4 May.
  for (const char* texto : {"05/04/2026", "05-04-2026", "05.04.2026"}) {
    SCOPED_TRACE(texto);
    const TNFSe r = Ler(troca(troca(base, "DataOptanteSimplesNacional", texto), "DataInicioAtividade", texto));
    EXPECT_EQ(r.DataOptanteSimplesNacional, dfe::EncodeDateTime(2026, 4, 5));
    EXPECT_EQ(r.Prestador.DataInicioAtividade, dfe::EncodeDateTime(2026, 4, 5));
  }
}

// Puts each text into two keys at once that differ only in their default: the instalment's due
// date, which falls back to today, and the document's dtEmiDoc, which falls back to zero. A text
// refused as a date thus shows as the pair today and zero.
TEST_F(NFSeIniLayout, IniDatesReadOnlyTheRegionalFormat) {
  const ScopedClock relogio(dfe::EncodeDateTime(2026, 7, 8, 9, 10, 11));
  TNFSe n;
  n.Servico.ItemServico.New().Descricao = "x";
  n.CondicaoPagamento.QtdParcela = 1;
  auto& parcela = n.CondicaoPagamento.Parcelas.New();
  parcela.Parcela = "1";
  // 1 January 2030 serves as a marker in both date keys and is replaced in every case below. It
  // lies away from the fixed clock's day, so a leftover marker cannot pass for the default.
  parcela.DataVencimento = dfe::EncodeDateTime(2030, 1, 1);
  auto& doc = n.IBSCBS.valores.gReeRepRes.documentos.New();
  doc.dFeNacional.ChaveDFe = std::string(44, '3');
  doc.dtEmiDoc = dfe::EncodeDateTime(2030, 1, 1);
  n.IBSCBS.dest.xNome = "Destinatário";
  const std::string base = Gravar(n);
  // These two checks make sure that the markers are in the text. Without them the replacement
  // would do nothing and the cases would test the original dates.
  ASSERT_NE(Secao(base, "Parcelas01").find("DataVencimento=01/01/2030\r\n"), std::string::npos) << Secao(base, "Parcelas01");
  ASSERT_NE(Secao(base, "Documentos0001").find("dtEmiDoc=01/01/2030\r\n"), std::string::npos) << Secao(base, "Documentos0001");
  // The fallback day has no time part, although the fixed clock stands at 09:10:11.
  const dfe::TDateTime hoje = dfe::EncodeDateTime(2026, 7, 8), zero{};
  // Each row gives the text and the result expected in each key. "30/12/1899" is a valid date
  // equal to zero, so both keys give zero, whereas "0" is no date and the due date becomes today.
  // "31/02/2026" has the right form but names a day that does not exist.
  const struct {
    const char* texto;
    dfe::TDateTime vencimento, emissao;
  } casos[] = {
      {"31/12/2099", dfe::EncodeDateTime(2099, 12, 31), dfe::EncodeDateTime(2099, 12, 31)},
      {"5/4/2026", dfe::EncodeDateTime(2026, 4, 5), dfe::EncodeDateTime(2026, 4, 5)},
      {"30/12/1899", zero, zero},
      {"0", hoje, zero},
      {"00/00/0000", hoje, zero},
      {"31/02/2026", hoje, zero},
      {"2026-04-05", hoje, zero},
      {"20260405", hoje, zero},
      {"05.04.2026", hoje, zero},
      {"05-04-2026", hoje, zero},
      {"05/04/2026 10:30", hoje, zero},  // a date key takes no time
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    std::string t = base;
    // Replaces 11 characters, the "=" and the ten of the date, until no marker is left. A row that
    // used 01/01/2030 itself would put the marker back each time and never end the loop.
    for (size_t p; (p = t.find("=01/01/2030")) != std::string::npos;) t.replace(p, 11, std::string("=") + c.texto);
    const TNFSe r = Ler(t);
    ASSERT_EQ(r.CondicaoPagamento.Parcelas.Count(), 1);
    EXPECT_EQ(r.CondicaoPagamento.Parcelas[0].DataVencimento, c.vencimento);
    ASSERT_EQ(r.IBSCBS.valores.gReeRepRes.documentos.Count(), 1);
    EXPECT_EQ(r.IBSCBS.valores.gReeRepRes.documentos[0].dtEmiDoc, c.emissao);
  }
}

// The document dates are written also when zero, as day zero, and that day
// reads back as no date; a blank signature is left out of an issued note.
TEST_F(NFSeIniLayout, DocumentDatesAtZeroAndABlankSignature) {
  // One deduction document has no date and one referenced document has an issue date but no
  // dtCompDoc, so both kinds of section are checked for writing an unset date.
  TNFSe n;
  n.Servico.ItemServico.New().Descricao = "x";
  n.Servico.Valores.DocDeducao.New().nDoc = "7";
  auto& doc = n.IBSCBS.valores.gReeRepRes.documentos.New();
  doc.dFeNacional.ChaveDFe = std::string(44, '3');
  doc.dtEmiDoc = dfe::EncodeDateTime(2026, 2, 1);
  n.IBSCBS.dest.xNome = "Destinatário";
  const std::string t = Gravar(n);
  EXPECT_NE(Secao(t, "DocumentosDeducaoReducao0001").find("\r\ndtEmiDoc=30/12/1899\r\n"), std::string::npos)
      << Secao(t, "DocumentosDeducaoReducao0001");
  const std::string d = Secao(t, "Documentos0001");
  // The two keys are searched as one string, which also fixes that they stand next to each other
  // in this order.
  EXPECT_NE(d.find("dtEmiDoc=01/02/2026\r\ndtCompDoc=30/12/1899\r\n"), std::string::npos) << d;
  const TNFSe r = Ler(t);
  ASSERT_EQ(r.IBSCBS.valores.gReeRepRes.documentos.Count(), 1);
  EXPECT_EQ(r.IBSCBS.valores.gReeRepRes.documentos[0].dtEmiDoc, dfe::EncodeDateTime(2026, 2, 1));
  EXPECT_EQ(r.IBSCBS.valores.gReeRepRes.documentos[0].dtCompDoc, dfe::TDateTime{});

  // The type is changed after the reading part, because the base reader does not take the values
  // of an issued note's text. From here on only the written section is examined.
  n.tpXML = txmlNFSe;
  for (const auto& [assinatura, escrita] : {std::pair{"  ", false}, {"", false}, {"AB12", true}}) {
    n.Assinatura = assinatura;
    const std::string id = Secao(Gravar(n), "IdentificacaoNFSe");
    EXPECT_EQ(id.find("Assinatura="), escrita ? id.find("Assinatura=AB12\r\n") : std::string::npos)
        << "[" << assinatura << "]\n" << id;
    // Transacao shows that the section was really written. On an absent section the missing
    // signature would look just the same.
    EXPECT_NE(id.find("\r\nTransacao="), std::string::npos);
  }
}

// A date the document does not hold is written as the calendar's day zero,
// which reads back as no date.
TEST_F(NFSeIniLayout, DatesAtZeroAreWrittenAsDayZero) {
  TNFSe n;
  n.Servico.ItemServico.New().Descricao = "x";
  n.Servico.Evento.xNome = "Show";
  // The optional sections are forced here, so [Evento] is written with all its keys, including the
  // two dates that the note leaves at zero.
  const std::string t = Gravar(n, false, true);
  // A line end is put in front of the body for the search, so that a key on the section's first
  // line is matched by the same pattern as the later ones.
  const std::string rps = Secao(t, "IdentificacaoRps");
  for (const char* linha : {"\r\nDataEmissaoRPS=30/12/1899\r\n", "\r\nCompetencia=30/12/1899\r\n"})
    EXPECT_NE(("\r\n" + rps).find(linha), std::string::npos) << linha << "\n" << rps;
  const std::string ev = Secao(t, "Evento");
  EXPECT_NE(ev.find("dtIni=30/12/1899\r\n"), std::string::npos) << ev;
  EXPECT_NE(ev.find("dtFim=30/12/1899\r\n"), std::string::npos) << ev;
  const TNFSe r = Ler(t);
  EXPECT_EQ(r.DataEmissaoRps, dfe::TDateTime{});
  EXPECT_EQ(r.Competencia, dfe::TDateTime{});
  EXPECT_EQ(r.Servico.Evento.dtIni, dfe::TDateTime{});

  // dhProc belongs to the identification of an issued note, so the type has to change before its
  // zero date can be seen.
  n.tpXML = txmlNFSe;
  const std::string id = Secao(Gravar(n), "IdentificacaoNFSe");
  EXPECT_NE(id.find("dhProc=30/12/1899\r\n"), std::string::npos) << id;
}

// A free text whose line break would end the key's line is kept as one
// value: written unchanged, its tail would read as keys and sections of
// their own (here the taker's CPF) and the text itself would come back cut.
TEST_F(NFSeIniLayout, AFreeTextWithALineBreakStaysOneValue) {
  TNFSe n;
  n.Servico.ItemServico.New().Descricao = "x";
  // Differs from the number inside the free text below. If the text's tail were read as keys, the
  // taker would come back with 99999999999.
  n.Tomador.IdentificacaoTomador.CpfCnpj = "11122233344";
  n.InformacoesComplementares = "Obs\r\n[Tomador]\r\nCNPJCPF=99999999999";
  const std::string t = Gravar(n);
  const TNFSe r = Ler(t);
  EXPECT_EQ(r.InformacoesComplementares, "Obs\r\n[Tomador]\r\nCNPJCPF=99999999999");
  EXPECT_EQ(r.Tomador.IdentificacaoTomador.CpfCnpj, "11122233344");
}

// "\xHH" in an INI text stands for the character of that code of the 8-bit
// code page.
TEST_F(NFSeIniLayout, EscapedCodesReadAsTheirCharacters) {
  // The doubled backslash puts the four characters \xE9 into the INI text, to be decoded by the
  // reader and not by C++. Code 80 tells the code page: in Windows-1252 it is the euro sign,
  // expected below as the UTF-8 bytes E2 82 AC, while in Latin-1 it would be a control character.
  // Code 41 is a plain "A".
  const TNFSe r = Ler("[Prestador]\r\nRazaoSocial=Caf\\xE9 \\x41\\x80\r\nBairro=S\\xE3o Jos\\xE9\r\n"
                      "[Tomador]\r\nRazaoSocial=Jo\\xE3o\r\n");
  EXPECT_EQ(r.Prestador.RazaoSocial, "Caf\xC3\xA9 A\xE2\x82\xAC");
  EXPECT_EQ(r.Prestador.Endereco.Bairro, "S\xC3\xA3o Jos\xC3\xA9");
  EXPECT_EQ(r.Tomador.RazaoSocial, "Jo\xC3\xA3o");
}

// A Boolean is read as an integer; a text that is none gives the key's
// default.
TEST_F(NFSeIniLayout, BooleansThatAreNoIntegerTakeTheirDefault) {
  // Both keys default to true when their text is no integer, so "S", "True" and even an empty
  // value give true. Of the integers, zero gives false also in hexadecimal form, and any other
  // such as 2 gives true.
  const struct {
    const char* valor;
    bool esperado;
  } casos[] = {{"0", false}, {"2", true}, {"True", true}, {"S", true}, {"", true}, {"0x0", false}};
  for (const auto& c : casos) {
    const TNFSe r = Ler(std::string("[NFSeCancelamento]\r\nSucesso=") + c.valor +
                        "\r\n[Servico]\r\nPrestadoEmViasPublicas=" + c.valor + "\r\n");
    EXPECT_EQ(r.NfseCancelamento.Sucesso, c.esperado) << c.valor;
    EXPECT_EQ(r.Servico.PrestadoEmViasPublicas, c.esperado) << c.valor;
  }
}

// A code that stops the reading leaves the keys read before it, in the
// reading's own order (the dates before the nature of the operation, the
// application's version after it), and the rest as they were.
TEST_F(NFSeIniLayout, ACodeThatStopsTheReadingLeavesTheKeysReadBeforeIt) {
  // The note is created here and not through Ler, because Ler returns nothing when the reader
  // throws. This way the partly filled note can still be examined.
  TNFSe n;
  TLeitorBase r(n, P());
  r.Arquivo = "[IdentificacaoRps]\r\nSerie=B\r\nDataEmissao=01/02/2026\r\nNaturezaOperacao=x\r\nverAplic=Outro\r\n"
              "chNFSeRej=CH\r\n";
  EXPECT_ANY_THROW(r.LerIni());
  EXPECT_EQ(n.IdentificacaoRps.Serie, "B");
  EXPECT_EQ(n.DataEmissao, dfe::EncodeDateTime(2026, 2, 1));
  // Compared with a newly made note, so the check holds whatever initial value the model gives
  // this member.
  EXPECT_EQ(n.verAplic, TNFSe{}.verAplic);
  EXPECT_EQ(n.chNFSeRej, "");
}

// A member whose index has more digits than its family's width keeps its
// own section: the 1,000th item follows the 999th and the 100th order item
// the 99th, and reading the text back gives every item its own values.
TEST_F(NFSeIniLayout, NumberedSectionsBeyondTheirWidthKeepTheirOwnIndex) {
  TNFSe n;
  n.IdentificacaoRps.Numero = "7";
  // One item more than the three-digit family can number, and below one order item more than two
  // digits can hold. Each value carries its own index, so a mix-up names the section it came from.
  for (int i = 1; i <= 1000; ++i) n.Servico.ItemServico.New().Descricao = "Item " + std::to_string(i);
  for (int i = 1; i <= 100; ++i) n.Servico.infoCompl.gItemPed.New().xItemPed = "P" + std::to_string(i);
  const std::string t = P().GerarIni(n);
  // The whole body is compared. Were the 100th member's name cut to two digits it would fall on
  // this section, and either its value or a second line would show up here.
  EXPECT_EQ(Secao(t, "gItemPed10"), "xItemPed=P10\r\n\r\n");
  EXPECT_EQ(Secao(t, "gItemPed100"), "xItemPed=P100\r\n\r\n");
  EXPECT_EQ(Secao(t, "Itens100").rfind("Descricao=Item 100\r\n", 0), 0u);
  EXPECT_EQ(Secao(t, "Itens1000").rfind("Descricao=Item 1000\r\n", 0), 0u);

  // Reads through the component's own list of notes, as an application would, and not with the
  // fixture's reader.
  ASSERT_TRUE(c_->NotasFiscais().LoadFromIni(t));
  const TNFSe& lida = c_->NotasFiscais().Items(0).NFSe();
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 1000);
  // The list counts from zero and the sections from one, so index 99 is [Itens100].
  EXPECT_EQ(lida.Servico.ItemServico[99].Descricao, "Item 100");
  EXPECT_EQ(lida.Servico.ItemServico[999].Descricao, "Item 1000");
}

// Checks an issued note's section order, then the move of finNFSe between two sections when a
// technical-note level is set. The reader must look for the value where the writer of the same
// level put it.
TEST_F(NFSeIniLayout, IssuedNoteOrderAndTheTechnicalNoteLevel) {
  TNFSe n;
  n.tpXML = txmlEspelho;
  n.Numero = "900";
  n.infNFSe.emit.RazaoSocial = "Emitente";
  n.OrgaoGerador.Uf = "MG";
  n.Servico.ItemServico.New().Descricao = "x";
  n.IBSCBS.finNFSe = fnfsDebito;
  n.IBSCBS.dest.xNome = "Destinatário";
  n.IBSCBS.dest.CNPJCPF = "99888777000161";
  const std::string t = Gravar(n);
  const auto s = SecoesIni(t);
  const std::vector<std::string> inicio = {"IdentificacaoNFSe", "Emitente", "ValoresNFSe", "IdentificacaoRps",
                                           "Prestador", "Itens001", "OrgaoGerador", "totTrib", "IBSCBSDPS",
                                           "Destinatario", "gIBSCBS", "gTribRegular", "gDif", "IBSCBSNFSE"};
  // Guards the iterator arithmetic below, which would run past the end on a shorter list. Only the
  // leading sections are fixed; more may follow them.
  ASSERT_GE(s.size(), inicio.size());
  EXPECT_EQ(std::vector<std::string>(s.begin(), s.begin() + inicio.size()), inicio) << t;
  EXPECT_EQ(Secao(t, "IdentificacaoNFSe").rfind("TipoXML=NFSE\r\nNumero=900\r\n", 0), 0u);
  // No technical note: finNFSe in [IBSCBSDPS] only.
  EXPECT_EQ(Secao(t, "IBSCBSDPS").rfind("finNFSe=2\r\nindFinal=", 0), 0u) << Secao(t, "IBSCBSDPS");
  EXPECT_EQ(Secao(t, "IdentificacaoRps").find("finNFSe"), std::string::npos);
  // An issued note's text is not read by the base: the note stays as it was.
  TNFSe r;
  r.Numero = "keep";
  TLeitorBase leitor(r, P());
  leitor.Arquivo = t;
  // The reader reports success although it took nothing, so a true result alone does not mean that
  // the note was filled.
  EXPECT_TRUE(leitor.LerIni());
  EXPECT_EQ(r.Numero, "keep");
  EXPECT_TRUE(r.Servico.ItemServico.Empty());

  // Replaces the provider, and the Gravar and Ler calls below pick the new level up through P().
  // The note's type goes back to RPS because an issued note's text would not be read.
  Componente("009.1.01");
  n.tpXML = txmlRPS;
  const std::string nt = Gravar(n);
  EXPECT_NE(Secao(nt, "IdentificacaoRps").find("finNFSe=2\r\n"), std::string::npos);
  EXPECT_EQ(Secao(nt, "IBSCBSDPS").find("finNFSe"), std::string::npos);
  EXPECT_EQ(Ler(nt).IBSCBS.finNFSe, fnfsDebito);
}

// A layout writer keeps the technical-note level its INI form was written
// for, as the INI writer got it: the level of the environment in use.
class TEscritorNivel : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  // Makes the protected level readable, so a test can compare it before and after GerarIni.
  TVersaoNTPadraoNacional Nivel() const { return FpVersaoNT; }
};

TEST_F(NFSeIniLayout, GerarIniKeepsTheEnvironmentsTechnicalNoteLevel) {
  Componente("009.1.01");
  TNFSe n;
  n.IBSCBS.finNFSe = fnfsDebito;
  TEscritorNivel w(n, P());
  // A new writer starts without a level even though the provider's environment has one. GerarIni
  // itself sets it, and the value stays in the writer after the call.
  ASSERT_EQ(w.Nivel(), ntPNNenhuma);
  const std::string t = w.GerarIni();
  EXPECT_EQ(w.Nivel(), ntPN009v101);
  EXPECT_NE(Secao(t, "IdentificacaoRps").find("finNFSe=2\r\n"), std::string::npos);
}

// Round trip of the IBS/CBS block, in the request part (n.IBSCBS) and in the issued part
// (n.infNFSe.IBSCBS). Both are written and read although the note is an RPS.
TEST_F(NFSeIniLayout, TaxReformBlockReadsBack) {
  TNFSe n;
  n.Servico.ItemServico.New().Descricao = "x";
  auto& g = n.IBSCBS;
  g.finNFSe = fnfsCredito;
  g.indFinal = ifNao;
  g.cIndOp = "100301";
  g.OperExterior = dfe::tiNao;
  g.OperUF = "MG";
  // The two references differ in every character, so finding the second at index 1 proves that
  // both number and order were kept.
  g.gRefNFSe.New().refNFSe = std::string(50, '1');
  g.gRefNFSe.New().refNFSe = std::string(50, '2');
  g.dest.CNPJCPF = "99888777000161";
  g.dest.xNome = "Destinatário";
  g.dest.ender.endNac.cMun = 3106200;
  g.imovel.cCIB = "CIB1";
  g.imovel.ender.CEP = "30100000";
  auto& doc = g.valores.gReeRepRes.documentos.New();
  doc.dFeNacional.ChaveDFe = std::string(44, '3');
  doc.dtEmiDoc = dfe::EncodeDateTime(2026, 2, 1);
  doc.tpReeRepRes = trrr04;
  doc.vlrReeRepRes = 12.34;
  auto& gi = g.valores.trib.gIBSCBS;
  gi.CST = dfe::cst200;
  gi.DescricaoCST = "Alíquota reduzida";
  gi.cClassTrib = "200001";
  gi.gTribRegular.CSTReg = dfe::cst000;
  gi.gDif.pDifUF = 1.5;
  auto& nf = n.infNFSe.IBSCBS;
  nf.cLocalidadeIncid = 3106200;
  nf.valores.vBC = 100;
  nf.totCIBS.vTotNF = 110;
  nf.totCIBS.gIBS.vIBSTot = 7;
  nf.totCIBS.gCBS.vCBS = 3;
  // Documentation is on for the text that is read back below, so the test also proves that the
  // reader passes over the comment lines.
  const std::string t = Gravar(n, true);
  EXPECT_EQ(Secao(t, "gIBSCBS").rfind("CST=200\r\nDescricaoCST=Alíquota reduzida\r\ncClassTrib=200001\r\n", 0), 0u)
      << Secao(t, "gIBSCBS");
  EXPECT_NE(Secao(t, "gRefNFSe01").find("; O Indice varia de 01 até 99, deve ser informado com 2 digito(s)."),
            std::string::npos);
  EXPECT_NE(Secao(t, "Destinatario").find("; Seção Opcional que contem dados do Destinatário."), std::string::npos);
  const TNFSe r = Ler(t);
  const TIBSCBSDPS& b = r.IBSCBS;
  EXPECT_EQ(b.finNFSe, fnfsCredito);
  EXPECT_EQ(b.indFinal, ifNao);
  EXPECT_EQ(b.cIndOp, "100301");
  EXPECT_EQ(b.OperExterior, dfe::tiNao);
  EXPECT_EQ(b.OperUF, "MG");
  ASSERT_EQ(b.gRefNFSe.Count(), 2);
  EXPECT_EQ(b.gRefNFSe[1].refNFSe, std::string(50, '2'));
  EXPECT_EQ(b.dest.xNome, "Destinatário");
  EXPECT_EQ(b.dest.ender.endNac.cMun, 3106200);
  EXPECT_EQ(b.imovel.cCIB, "CIB1");
  EXPECT_EQ(b.imovel.ender.CEP, "30100000");
  ASSERT_EQ(b.valores.gReeRepRes.documentos.Count(), 1);
  const auto& d = b.valores.gReeRepRes.documentos[0];
  EXPECT_EQ(d.dFeNacional.ChaveDFe, std::string(44, '3'));
  EXPECT_EQ(d.dtEmiDoc, dfe::EncodeDateTime(2026, 2, 1));
  EXPECT_EQ(d.tpReeRepRes, trrr04);
  EXPECT_DOUBLE_EQ(d.vlrReeRepRes, 12.34);
  EXPECT_EQ(b.valores.trib.gIBSCBS.CST, dfe::cst200);
  EXPECT_EQ(b.valores.trib.gIBSCBS.DescricaoCST, "");  // not read
  EXPECT_EQ(b.valores.trib.gIBSCBS.gTribRegular.CSTReg, dfe::cst000);
  EXPECT_DOUBLE_EQ(b.valores.trib.gIBSCBS.gDif.pDifUF, 1.5);
  const TIBSCBSNfse& c = r.infNFSe.IBSCBS;
  EXPECT_EQ(c.cLocalidadeIncid, 3106200);
  EXPECT_DOUBLE_EQ(c.valores.vBC, 100);
  EXPECT_DOUBLE_EQ(c.totCIBS.vTotNF, 110);
  EXPECT_DOUBLE_EQ(c.totCIBS.gIBS.vIBSTot, 7);
  EXPECT_DOUBLE_EQ(c.totCIBS.gCBS.vCBS, 3);
  // Without IBS/CBS data none of the block is written.
  TNFSe vazio;
  vazio.Servico.ItemServico.New().Descricao = "x";
  // The search is for a part of the name, which covers [IBSCBSDPS], [gIBSCBS] and [IBSCBSNFSE] at
  // once.
  EXPECT_EQ(Gravar(vazio).find("IBSCBS"), std::string::npos);
}

// The layout writer's own key sets: its addressee order, no municipality of
// the property, no alternative type of a document key, the value rows of
// the NFS-e without the adjustment bases.
TEST_F(NFSeIniLayout, TaxReformSectionsKeepTheLayoutKeys) {
  TNFSe n;
  n.Servico.ItemServico.New().Descricao = "x";
  auto& g = n.IBSCBS;
  g.dest.CNPJCPF = "99888777000161";
  g.dest.ender.xLgr = "Rua A";
  g.dest.ender.endNac.cMun = 3106200;
  g.imovel.cCIB = "CIB1";
  g.imovel.cMun = 3106200;
  auto& doc = g.valores.gReeRepRes.documentos.New();
  doc.dFeNacional.ChaveDFe = std::string(44, '3');
  doc.dFeNacional.xtipoChaveDFe = "outro";
  auto& nf = n.infNFSe.IBSCBS;
  nf.cLocalidadeIncid = 3106200;
  nf.valores.vBC = 100;
  // The adjustment bases get values other than zero, so their absence from the text cannot be
  // explained by empty data.
  nf.valores.vCalcAjusteBCIBSCBS = 5;
  nf.valores.vCalcAjusteBCLocImoveis = 6;
  const std::string t = Gravar(n);
  // Collects the names of the keys in written order. Lines are split at CR LF, empty ones are
  // skipped and the part before "=" is kept with a comma, so a key that is added, lost or moved
  // changes the string.
  std::string chaves;
  const std::string dest = Secao(t, "Destinatario");
  for (size_t p = 0; p < dest.size();) {
    const size_t e = dest.find("\r\n", p);
    if (e == std::string::npos) break;
    const std::string linha = dest.substr(p, e - p);
    if (!linha.empty()) chaves += linha.substr(0, linha.find('=')) + ",";
    p = e + 2;
  }
  EXPECT_EQ(chaves,
            "CNPJCPF,NIF,cNaoNIF,RazaoSocial,Logradouro,Numero,Complemento,Bairro,UF,CEP,CodigoMunicipio,xMunicipio,"
            "CodigoPais,Telefone,Email,InscricaoMunicipal,InscricaoEstadual,xPais,TipoServico,");
  EXPECT_EQ(Secao(t, "Imovel").find("cMun="), std::string::npos) << Secao(t, "Imovel");
  EXPECT_EQ(Secao(t, "Documentos0001").find("xTipoChaveDFe"), std::string::npos);
  const std::string valores = Secao(t, "IBSCBSValoresNFSE");
  // Because the three keys are matched as one run from the section's start, an adjustment key
  // between them would fail here as well.
  EXPECT_EQ(valores.rfind("vBC=100\r\nvCalcReeRepRes=0\r\npIBSUF=", 0), 0u) << valores;
  EXPECT_EQ(valores.find("vCalcAjusteBC"), std::string::npos);
  // The readers still take what only the national export writes.
  const TNFSe r = Ler(t + "\r\n");
  // The property's municipality was set to 3106200 but has no key in this layout, so it comes back
  // as 0. The addressee's returns through CodigoMunicipio.
  EXPECT_EQ(r.IBSCBS.imovel.cMun, 0);
  EXPECT_EQ(r.IBSCBS.dest.ender.endNac.cMun, 3106200);
}

TEST_F(NFSeIniLayout, ReaderDefaultsFallbacksAndStops) {
  // One text holds many cases that do not affect each other. The first section and its key are in
  // lower case and are still found. [Itens002] has no Descricao, which ends the items before
  // [Itens003], while the empty Descricao of [Itens001] does not end them.
  const TNFSe r = Ler(
      "[prestador]\r\nrazaosocial=P\r\n"
      "[Servico]\r\nMunicipioPrestacaoServico= \r\nDiscriminacao=a;b\r\nValorTotalRecebido=12,5\r\n"
      "[Valores]\r\nValorServicos=100\r\nDescontoCondicionado=10\r\nDescontoIncondicionado=5\r\n"
      "[Deducoes001]\r\nValorDeduzir=\r\nTipoDeducao=4\r\nValorADeduzir=7,5\r\n"
      "[Itens001]\r\nDescricao=\r\nidCnae=6201501\r\nValorServicos=1.234,56\r\n"
      "[Itens002]\r\nItemListaServico=01.01\r\n"
      "[Itens003]\r\nDescricao=never read\r\n"
      "[Genericos1]\r\n[Genericos2]\r\n[Genericos3]\r\n[Genericos4]\r\n[Genericos5]\r\n[Genericos6]\r\n"
      "[Genericos7]\r\n[Genericos8]\r\n[Genericos9]\r\nTitulo=9\r\n[Genericos10]\r\nTitulo=10\r\n"
      "[Parcelas01]\r\nParcela=\r\n[Parcelas03]\r\nParcela=3\r\n"
      "[Impostos001]\r\nValor=1\r\nCodigo=0x1A\r\n[Impostos002]\r\nValor=2\r\nCodigo=12abc\r\n");
  EXPECT_EQ(r.Prestador.RazaoSocial, "P");
  // With no UF key the numeric code falls back to 35 while the address's UF stays empty, so the
  // two members need not agree after a reading.
  EXPECT_EQ(r.Prestador.cUF, 35);
  EXPECT_EQ(r.Prestador.Endereco.UF, "");
  EXPECT_EQ(r.OptanteSN, osnOptanteMEI);
  EXPECT_EQ(r.OptanteSimplesNacional, snSim);
  // With the line-break mark left at its default, the semicolon inside the value is read as a line
  // break.
  EXPECT_EQ(r.Servico.Discriminacao, "a\r\nb");
  // The service's own received total (the one the RPS writers send).
  EXPECT_DOUBLE_EQ(r.Servico.ValorTotalRecebido, 12.5);
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorTotalRecebido, 0);
  // Reading changes a setting of the provider, not only the note. Creating the reader sets this to
  // true for a municipality without the NaoImprimirLocalPrestServ parameter, so the false comes
  // from the reading, whose MunicipioPrestacaoServico holds just a blank.
  EXPECT_FALSE(P().ConfigGeral().ImprimirLocalPrestServ);
  // Worked out by the reader, as the text has no net value: 100 less the discounts of 10 and 5.
  EXPECT_DOUBLE_EQ(r.Servico.Valores.ValorTotalNotaFiscal, 85);
  // The empty ValorDeduzir ends this family at once, so the service has no deduction. The same
  // section still supplies the first item's DadosDeducao, checked below with 7.5.
  EXPECT_TRUE(r.Servico.Deducao.Empty());
  ASSERT_EQ(r.Servico.ItemServico.Count(), 1);
  const auto& it = r.Servico.ItemServico[0];
  // One key, idCnae, fills both members.
  EXPECT_EQ(it.CodigoCnae, "6201501");
  EXPECT_EQ(it.idCnae, "6201501");
  // ValorServicos stands in for the missing total. The point separates thousands and the comma
  // decimals, so "1.234,56" is 1234.56.
  EXPECT_DOUBLE_EQ(it.ValorTotal, 1234.56);
  EXPECT_EQ(it.DadosDeducao.TipoDeducao, tdValor);
  EXPECT_DOUBLE_EQ(it.DadosDeducao.ValorADeduzir, 7.5);
  // From here on the checks are on keys the item does not have, each with the reader's own
  // default.
  EXPECT_EQ(it.TipoUnidade, tuQtde);
  EXPECT_EQ(it.TipoLancamento, tlDevidoNoMunicPrestador);
  EXPECT_EQ(it.Operacao, toSemDeducao);
  EXPECT_FALSE(it.PrestadoEmViasPublicas);
  // A family reads on past its width's largest index: [Genericos10] is the 10th.
  ASSERT_EQ(r.Genericos.Count(), 10);
  EXPECT_EQ(r.Genericos[8].Titulo, "9");
  EXPECT_EQ(r.Genericos[9].Titulo, "10");
  // A present, empty stop key still adds an instalment; the gap at 02 ends it.
  ASSERT_EQ(r.CondicaoPagamento.Parcelas.Count(), 1);
  EXPECT_EQ(r.IdentificacaoRps.Numero, "");  // no [IdentificacaoRps]: untouched
  // Integers in decimal or "0x" hexadecimal; anything else 0.
  ASSERT_EQ(r.Servico.Imposto.Count(), 2);
  EXPECT_EQ(r.Servico.Imposto[0].Codigo, 26);
  EXPECT_EQ(r.Servico.Imposto[1].Codigo, 0);
  // Reading the same text twice only adds items.
  TNFSe d;
  // The second section's Valor is empty, which ends this family, so each pass adds one item. Two
  // passes with the same reader give two, which shows that the list is not cleared first.
  TLeitorBase leitor(d, P());
  leitor.Arquivo = "[Impostos001]\r\nValor=1\r\n[Impostos002]\r\nValor=\r\n";
  leitor.LerIni();
  leitor.LerIni();
  EXPECT_EQ(d.Servico.Imposto.Count(), 2);
}

TEST_F(NFSeIniLayout, ProviderDistrictSavedAsUtf8AndReadAs8BitComesBackWhole) {
  const struct {
    // Example of the repair: "ã" is C3 A3 in UTF-8. Taken as two 8-bit characters and encoded
    // again, it becomes C3 83 C2 A3, the first row's input. Turning the characters back into
    // single bytes gives C3 A3, which is valid UTF-8 and is kept. The second row yields the single
    // byte E3 followed by "o", which is not valid UTF-8, so that text stays as read.
    const char* lido;
    const char* esperado;
  } casos[] = {
      {"S\xC3\x83\xC2\xA3o Jos\xC3\x83\xC2\xA9", "S\xC3\xA3o Jos\xC3\xA9"},  // UTF-8 bytes taken as 8-bit
      {"S\xC3\xA3o Jos\xC3\xA9", "S\xC3\xA3o Jos\xC3\xA9"},                        // already whole: as read
      {"Centro", "Centro"},
      {"\xC5\x8Csaka", "\xC5\x8Csaka"},  // beyond the 8-bit code page: as read
  };
  for (const auto& c : casos) {
    const TNFSe r = Ler(std::string("[Prestador]\r\nBairro=") + c.lido + "\r\n[Tomador]\r\nBairro=" + c.lido + "\r\n");
    EXPECT_EQ(r.Prestador.Endereco.Bairro, c.esperado) << c.lido;
    EXPECT_EQ(r.Tomador.Endereco.Bairro, c.lido);  // only the provider's district is decoded
  }
}

TEST_F(NFSeIniLayout, Refusals) {
  // Arquivo takes either a text or a path, so the cases cover both: texts without any usable key,
  // including a lone section header, and the name of a missing file. The process id makes that
  // name unlikely to exist. The last two cases have a valid form and fail on a code.
  const struct {
    std::string texto, mensagem;
  } casos[] = {
      {"", "String INI informada não é válida."},
      {"<a>x</a>", "String INI informada não é válida."},
      {"[Prestador]\r\n", "String INI informada não é válida."},
      {"/tmp/nao-existe-" + std::to_string(::getpid()) + ".ini",
       "Arquivo: /tmp/nao-existe-" + std::to_string(::getpid()) + ".ini não encontrado."},
      {"[IdentificacaoRps]\r\nNaturezaOperacao=x\r\n", "Valor string inválido para TnfseNaturezaOperacao: x"},
      {"[IBSCBSDPS]\r\nOperExterior=\r\n", "TIndicador"},
  };
  for (const auto& c : casos) {
    TNFSe n;
    TLeitorBase r(n, P());
    r.Arquivo = c.texto;
    try {
      r.LerIni();
      // A non-fatal failure and not an exception, so the catch below does not take it and the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.texto;
    } catch (const std::exception& e) {
      // Only a part of the message has to match; for the last case that is just the name of the
      // type.
      EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
    }
  }
}

TEST_F(NFSeIniLayout, ProviderGerarIniGivesTheGeneralLayout) {
  TNFSe n;
  n.IdentificacaoRps.Numero = "5";
  n.Servico.ItemServico.New().Descricao = "x";
  // Goes through the provider's own entry point, which takes its switches from the settings and
  // not from the arguments of the fixture's Gravar.
  const std::string t = P().GerarIni(n);
  EXPECT_EQ(t.rfind("[IdentificacaoNFSe]\r\nTipoXML=RPS\r\n\r\n[IdentificacaoRps]\r\nNumero=5\r\n", 0), 0u) << t;
  // The settings' switches reach the writer.
  c_->Configuracoes().Geral().Documentar = true;
  c_->Configuracoes().Geral().GerarTodasSecoes = true;
  const std::string d = P().GerarIni(n);
  EXPECT_NE(d.find("[Tomador]\r\n; Seção Opcional que contem dados do Tomador.\r\n; 1=PF"), std::string::npos) << d;
  // A code the provider's converter refuses ends the writing: no text.
  n.Servico.ItemServico[0].ResponsavelRetencao = rtPrestador;
  try {
    // The exception leaves before a text is returned, so a caller never receives a partly written
    // one.
    P().GerarIni(n);
    ADD_FAILURE() << "written";
  } catch (const EFiscException& e) {
    EXPECT_STREQ(e.what(), "Valor inválido para TnfseResponsavelRetencao: rtPrestador");
  }
}

// What a reader takes from its provider when it is made, and the code and
// rate normalisers the layouts' readers share.
TEST_F(NFSeIniLayout, ReaderBaseSettingsAndNormalisers) {
  for (const bool nao : {false, true}) {
    // Builds the table with and without the NaoImprimirLocalPrestServ parameter, which Componente
    // has no argument for. Each turn replaces the component first and then the provider.
    c_ = NovoComponente(std::string("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Giss\nVersao=2.04\n") +
                            (nao ? "Params=NaoImprimirLocalPrestServ:\n" : "") + "[Giss]\nVersao=2.04\n",
                        Saida() / "ini-geral" / std::to_string(::getpid()), Saida() / "ca.pem");
    c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
    p_ = TFiscNFSeXProvider::Criar<TProvedorIni>(*c_);
    ASSERT_NE(p_, nullptr);
    P().ConfigGeral().ImprimirLocalPrestServ = nao;  // the opposite of what the reader must leave
    TNFSe n;
    // Creating the reader is the whole step: its constructor writes the setting into the
    // provider's configuration, and nothing has to be read.
    TLeitorBase r(n, P());
    EXPECT_EQ(P().ConfigGeral().ImprimirLocalPrestServ, !nao) << nao;
  }
  EXPECT_EQ(TNFSeRClass::NormatizarCodMunicipio("3106200"), "3106200");
  // The first two digits are kept as the state and the rest is filled with zeros to five: "31" and
  // "062" give "31" and "00062". A rest that is no number counts as zero, as the next line shows.
  EXPECT_EQ(TNFSeRClass::NormatizarCodMunicipio("31062"), "3100062");
  EXPECT_EQ(TNFSeRClass::NormatizarCodMunicipio("31ab"), "3100000");
  // A rate below 1 is taken as a fraction and multiplied by 100, so 0.05 becomes 5. Exactly 1 is
  // already a percentage and stays.
  EXPECT_DOUBLE_EQ(TNFSeRClass::NormatizarAliquota(0.05), 5);
  EXPECT_DOUBLE_EQ(TNFSeRClass::NormatizarAliquota(1), 1);
  TNFSe n;
  TLeitorBase r(n, P());
  // Gives the reader a table of its own, so the results below do not depend on the reference data.
  r.ParamsTab = "[0101]\nDescricao=Análise\n";
  // Three forms of input: a short item is filled to two digits, an item without a subitem gets
  // ".01", and a code that already has three parts is returned as it is.
  EXPECT_EQ(r.NormatizarItemListaServico("7.02"), "07.02");
  EXPECT_EQ(r.NormatizarItemListaServico("14"), "14.01");
  EXPECT_EQ(r.NormatizarItemListaServico("1.01.01"), "1.01.01");
}

// Without a table file the descriptions come from the reference service
// lists, so a five-digit item takes the national code it names; a table
// handed in takes the lists' place.
TEST_F(NFSeIniLayout, ServiceDescriptionsFromTheReferenceLists) {
  QUINVO_SKIP_WITHOUT_DATA("servicos-lc116.tsv");
  QUINVO_SKIP_WITHOUT_DATA("servicos-nacional.tsv");
  TNFSe n;
  // A reader looks descriptions up in the table its reading loaded (the
  // readers' LerXml): none before the load, the reference lists' after it.
  TLeitorBase r(n, P());
  EXPECT_EQ(r.ObterDescricaoServico("01.01"), "");
  r.CarregarParamsTab(true);
  EXPECT_EQ(r.ObterDescricaoServico("01.01"), "Análise e desenvolvimento de sistemas.");
  EXPECT_EQ(r.ObterDescricaoServico("01.01.01"), "Análise e desenvolvimento de sistemas.");
  // Five digits are read as a national code that lost its leading zero: "10101" is "010101", hence
  // "01.01.01". The four-digit form next takes the two-part code.
  EXPECT_EQ(r.NormatizarItemListaServico("10101"), "01.01.01");
  EXPECT_EQ(r.NormatizarItemListaServico("0702"), "07.02");
  TLeitorBase t(n, P());
  // Setting the table directly is enough for the lookup, without a call to CarregarParamsTab.
  t.ParamsTab = "[0101]\nDescricao=Própria\n";
  EXPECT_EQ(t.ObterDescricaoServico("0101"), "Própria");
  // A code missing from the given table has no description, even where the reference lists would
  // know it: the two sources are not merged.
  EXPECT_EQ(t.ObterDescricaoServico("0102"), "");
  // A writer looks descriptions up in the table its caller loaded: none
  // before the load, the reference lists' after it.
  TEscritorNivel w(n, P());
  EXPECT_EQ(w.ObterDescricaoServico("01.01"), "");
  w.CarregarParamsTab(true);
  EXPECT_EQ(w.ObterDescricaoServico("01.01"), "Análise e desenvolvimento de sistemas.");
  // A table that holds text, even without a single section, is the table:
  // the reference lists serve only a table without any text.
  TLeitorBase c(n, P());
  c.ParamsTab = "; tabela do município\n";
  c.CarregarParamsTab(true);
  EXPECT_EQ(c.ObterDescricaoServico("01.01"), "");
  TEscritorNivel wc(n, P());
  // The writer keeps its table in ParamsTabW and the reader in ParamsTab, but the rule is the same
  // for both: text made up of one comment line is enough to keep the reference lists out.
  wc.ParamsTabW = "; tabela do município\n";
  wc.CarregarParamsTab(true);
  EXPECT_EQ(wc.ObterDescricaoServico("01.01"), "");
}

}  // namespace
}  // namespace quinvo::nfse
