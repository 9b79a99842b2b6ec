// The batch slip issue over CNAB: remittance files, PDFs, the receivables
// marked, the counters stored and the day's listing.
#include <gtest/gtest.h>
#include <unistd.h>

#include "finance/billing/data/batch_issue.h"
#include "platform/base/convert.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/receivable_search.h"
#include "finance/billing/tests/billing_fixture.h"
#include "platform/report/testing/machine_locale.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/codec/codec.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"
#include "prints/boleto/slip_template.h"

namespace quinvo::billing {
namespace {

using testing::Ler;
using testing::Linhas;
using testing::Saida;
namespace fs = std::filesystem;

class LoteTest : public testing::CobrancaTest {
 protected:
  void SetUp() override {
    CobrancaTest::SetUp();
    boleto.SetFiscBoletoFC(&fc);
    // The template the installation carries, laid as a first start lays it.
    const fs::path modelo = paths::Resolve("C:\\Quinvo\\Boleto.fr3");
    prints::boleto::LaySlipTemplate(modelo.parent_path());
    fc.FastReportFile = modelo.string();
    rd.Saida = [](const report::TRDprint&) {};
  }
  std::vector<LinhaBoleto> Busca(const std::optional<ContaBoleto>& conta, const std::string& cobranca = "B") {
    BuscaRecebiveis b;
    b.CodEmpresa = 1;
    b.DoNumero = "1000";
    b.AteNumero = "1999";
    b.Cobranca = cobranca;
    b.Conta = conta;
    return BuscarBoletos(Conn(), b);
  }
  PedidoEmissaoLote Pedido() {
    PedidoEmissaoLote p;
    p.CodEmpresa = 1;
    p.NumBancoCaixa = "756";
    p.NomeEmpresa = "EMPRESA MODELO LTDA";
    p.CamposEmpresa = Empresa();
    p.Hoje = Date{2025, 3, 14};
    p.Agora = EncodeDateTime(2025, 3, 14, 9, 30, 0);
    p.ComEmail = true;
    return p;
  }
  void Limpa(const std::string& conta) { fs::remove_all(Saida("remessa") / conta); }
  boleto::TFiscBoleto boleto;
  prints::boleto::TFiscBoletoFCFR fc;
  report::TRDprint rd;
};

TEST_F(LoteTest, OneRemittancePerSlipNumberedFromTheAccount) {
  Limpa("12345");
  const int id = Conta("12345", "Não", 10);
  Cliente(1, "CLIENTE UM");
  Cliente(2, "CLIENTE DOIS", "12.345.678/0001-95");
  Venda(1, 1001, 1, {100.0, 50.5});
  Venda(2, 1002, 2, {75.25});
  const auto conta = ContaPorId(Conn(), id);
  const auto linhas = Busca(conta);
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[1].Parcela, 2);  // the installment's ordinal
  const auto r = GerarBoletoLote(Conn(), *conta, linhas, boleto, &fc, rd, Pedido());
  const fs::path pasta = Saida("remessa") / "12345";
  ASSERT_EQ(r.Remessas.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const fs::path arquivo = pasta / (std::to_string(11 + i) + ".txt");
    EXPECT_EQ(r.Remessas[static_cast<size_t>(i)], arquivo.string());
    const auto linhas_cnab = Linhas(Ler(arquivo));
    ASSERT_FALSE(linhas_cnab.empty());
    // Each file's header carries its own remittance number.
    EXPECT_EQ(linhas_cnab[0].substr(157, 6), text::PadLeft(std::to_string(11 + i), 6, '0'));
  }
  ASSERT_EQ(r.PDFs.size(), 3u);
  EXPECT_EQ(r.PDFs[0], (pasta / "11_1001.pdf").string());
  EXPECT_EQ(r.PDFs[2], (pasta / "13_1002.pdf").string());
  for (const auto& pdf : r.PDFs) EXPECT_TRUE(fs::exists(pdf)) << pdf;
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'BE' AND RemessaGerada = 'S' AND Pago = 'N'"), 3);
  EXPECT_EQ(Value("SELECT NumRemessa FROM CtrlFaturamento WHERE NumeroFat = '1001B'"), "12");
  EXPECT_EQ(Value("SELECT NossoNumero FROM CtrlFaturamento WHERE NumeroFat = '1002A'"), "3");
  EXPECT_EQ(Value("SELECT NumRemessa FROM ConfigBoletos"), "13");
  EXPECT_EQ(Value("SELECT NossoNumeroProximo FROM ConfigBoletos"), "4");
  EXPECT_EQ(r.VendasEmail.size(), 2u);  // two installments of sale 1 count once
  EXPECT_TRUE(fs::exists(r.Listagem));
  EXPECT_NE(Ler(r.Listagem).find("Listagem dos Boletos emitidos no dia: 14/03/2025 09:30"), std::string::npos);
  // An issued receivable is not among "Não Emitidos" any more.
  EXPECT_TRUE(Busca(conta).empty());
  EXPECT_EQ(Busca(conta, "BE").size(), 3u);
}

// The search: a sale whose first installment was listed already is skipped
// whole, a service invoice is found by its own number and situation, and a
// range that is no number stops with the conversion error.
TEST_F(LoteTest, TheSearchSkipsAListedSaleAndFollowsTheInvoiceType) {
  const int id = Conta("33333", "Não", 10);
  Cliente(1, "CLIENTE UM");
  Cliente(2, "CLIENTE DOIS", "12.345.678/0001-95");
  Venda(1, 1001, 1, {100.0, 50.5});
  Venda(2, 1001, 2, {7.0, 8.0});  // the same installment numbers again
  Venda(3, 1500, 1, {30.0}, "BSE");
  Exec("UPDATE Vendas SET NumeroNFSe = 1200, Situacao = 'NFSE' WHERE NumeroVenda = 3");
  const auto conta = ContaPorId(Conn(), id);

  const auto nfe = Busca(conta);
  ASSERT_EQ(nfe.size(), 2u);
  EXPECT_EQ(nfe[0].NumeroVenda, nfe[1].NumeroVenda);
  EXPECT_EQ(nfe[0].NumeroFat, "1001A");
  EXPECT_EQ(nfe[1].NumeroFat, "1001B");

  BuscaRecebiveis b;
  b.CodEmpresa = 1;
  b.Conta = conta;
  b.Servico = true;
  b.Cobranca = CodigoCobranca(ListaBoletos::NaoEmitidos, true);
  struct Caso {
    std::string de, ate;
    size_t achados;
  };
  const Caso casos[] = {{"1100", "1300", 1}, {"1400", "1600", 0}};  // NFS-e 1200, NF-e 1500
  for (const Caso& c : casos) {
    b.DoNumero = c.de;
    b.AteNumero = c.ate;
    const auto linhas = BuscarBoletos(Conn(), b);
    ASSERT_EQ(linhas.size(), c.achados) << c.de;
    if (c.achados) EXPECT_EQ(linhas[0].NumeroVenda, 3);
  }
  b.DoNumero = "12a";
  EXPECT_THROW(BuscarBoletos(Conn(), b), std::exception);
}

TEST_F(LoteTest, GroupedRemittanceHoldsEveryTitleOnce) {
  Limpa("22222");
  const int id = Conta("22222", "Sim", 10, "400");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0, 50.5, 20.0});
  const auto conta = ContaPorId(Conn(), id);
  const auto r = GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, &fc, rd, Pedido());
  ASSERT_EQ(r.Remessas.size(), 1u);
  EXPECT_EQ(fs::path(r.Remessas[0]).filename(), "13.txt");
  const auto linhas = Linhas(Ler(r.Remessas[0]));
  // Header, three titles, trailer in CNAB 400; each nosso número once.
  ASSERT_EQ(linhas.size(), 5u);
  EXPECT_EQ(r.PDFs.size(), 3u);
  EXPECT_EQ(fs::path(r.PDFs[1]).filename(), "12_1001.pdf");
}

TEST_F(LoteTest, AnEmptyGroupingCountsAsOneFilePerSlip) {
  Limpa("33333");
  const int id = Conta("33333", "", 0);
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  const auto conta = ContaPorId(Conn(), id);
  const auto r = GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, &fc, rd, Pedido());
  EXPECT_EQ(r.Remessas.size(), 1u);
}

// The account's instruction (up to 240 letters) goes whole on the slip; the
// receivable's column keeps its first 120 letters, an accented one whole.
TEST_F(LoteTest, TheReceivableKeepsTheInstructionToItsWidthInLetters) {
  Limpa("45454");
  const int id = Conta("45454", "Não", 0);
  std::string instrucao = "a";
  for (int i = 0; i < 130; ++i) instrucao += "ã";
  Exec("UPDATE ConfigBoletos SET InstrucoesMultaAtraso = '" + instrucao + "' WHERE IDPK = " + std::to_string(id));
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  const auto conta = ContaPorId(Conn(), id);
  const auto linhas = Busca(conta);
  ASSERT_EQ(linhas.size(), 1u);
  ASSERT_EQ(linhas[0].Instrucoes, instrucao);
  GerarBoletoLote(Conn(), *conta, linhas, boleto, &fc, rd, Pedido());
  std::string esperada = "a";
  for (int i = 0; i < 119; ++i) esperada += "ã";
  EXPECT_EQ(text::Trim(Value("SELECT Instrucoes FROM CtrlFaturamento")), esperada);
}

// The window repaints while the rows are counted and before each row is
// issued, so the remittances of the rows before are already written.
TEST_F(LoteTest, TheWindowRepaintsBetweenTheRows) {
  Limpa("46464");
  const int id = Conta("46464", "Não", 0);
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0, 50.0, 25.0});
  const auto conta = ContaPorId(Conn(), id);
  PedidoEmissaoLote p = Pedido();
  std::vector<size_t> remessas_vistas;
  const fs::path pasta = Saida("remessa") / "46464";
  p.EntreLinhas = [&] {
    size_t n = 0;
    std::error_code ec;
    if (fs::exists(pasta, ec))
      for (const auto& e : fs::directory_iterator(pasta)) n += e.path().extension() == ".txt";
    remessas_vistas.push_back(n);
  };
  GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, &fc, rd, p);
  EXPECT_EQ(remessas_vistas, (std::vector<size_t>{0, 0, 0, 0, 1, 2}));
}

// An account whose AssociarNNNF holds neither "S" nor "N" (a grid edit)
// numbers from the counter: the slip sent to the bank and the receivable
// carry the same nosso número, so the bank's return finds the receivable.
TEST_F(LoteTest, ANeitherSNorNTieNumbersTitleAndReceivableFromTheCounter) {
  Limpa("36363");
  const int id = Conta("36363", "Não", 0, "240", "756", "7", "999999", "");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  const auto conta = ContaPorId(Conn(), id);
  const auto r = GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, &fc, rd, Pedido());
  ASSERT_EQ(r.Remessas.size(), 1u);
  EXPECT_EQ(Value("SELECT NossoNumero FROM CtrlFaturamento"), "7");
  EXPECT_EQ(Value("SELECT NossoNumeroProximo FROM ConfigBoletos"), "8");
  // The remittance's title carries that number (segment P, 38-57).
  const auto linhas = Linhas(Ler(r.Remessas[0]));
  ASSERT_GE(linhas.size(), 3u);
  EXPECT_NE(linhas[2].substr(37, 20).find("7"), std::string::npos) << linhas[2];
}

// The slip service: titles numbered from the account's next nosso número
// (tied to the NF in a batch), every instruction field, fine and protest from
// the account; after the last title the next number is stored in the
// account's row.
TEST_F(LoteTest, ServiceTitlesNumberedFromTheAccountWhichKeepsTheNextNumber) {
  const int id = Conta("15151", "Não", 0, "240", "756", "41", "999999", "S");
  Exec("UPDATE ConfigBoletos SET PercentualMulta = 3, DiasProtesto = 5 WHERE IDPK = " + std::to_string(id));
  const auto c = ContaPorId(Conn(), id);
  ASSERT_TRUE(c);
  TBoletoParams p;
  p.FiscBoleto = &boleto;
  p.ConfigBoletos = &*c;
  p.CamposEmpresa = Empresa();
  p.Vencimento = Date{2025, 4, 10};
  p.ValorDocumento = 300;
  p.NumeroFatura = "77";
  p.Instrucoes = "A;B;;C;D;E;F";
  TBoletoService::ConfigurarBancoCedente(p);
  EXPECT_EQ(boleto.Banco().TipoCobranca(), boleto::TFiscTipoCobranca::cobBancoob);
  EXPECT_EQ(TBoletoService::CriarTitulosNaLista(Conn(), {p, p}, TModoBoleto::mbAvulso, Date{2025, 3, 14}), 43);
  EXPECT_EQ(Value("SELECT NossoNumeroProximo FROM ConfigBoletos"), "43");
  EXPECT_EQ(TBoletoService::CriarTitulosNaLista(Conn(), {p}, TModoBoleto::mbLote, Date{2025, 3, 14}), 41);  // tied to the NF
  EXPECT_EQ(Value("SELECT NossoNumeroProximo FROM ConfigBoletos"), "41");
  ASSERT_EQ(boleto.ListadeBoletos().size(), 3u);
  EXPECT_EQ(std::string(text::TrimLeftView(boleto.ListadeBoletos()[1]->NossoNumero, "0")), "42");
  EXPECT_EQ(std::string(text::TrimLeftView(boleto.ListadeBoletos()[2]->NossoNumero, "0")), "7701");
  EXPECT_EQ(boleto.ListadeBoletos()[0]->Mensagem.size(), 6u);  // every field
  EXPECT_DOUBLE_EQ(boleto.ListadeBoletos()[0]->ValorMoraJuros, 0.3);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->DataProtesto, DiaBoleto(Date{2025, 4, 15}));
  EXPECT_EQ(TBoletoService::CriarTitulosNaLista(Conn(), {}, TModoBoleto::mbLote, Date{2025, 3, 14}), 0);
  EXPECT_EQ(Value("SELECT NossoNumeroProximo FROM ConfigBoletos"), "41");
}

TEST_F(LoteTest, MissingAccountDataOrAnEmptyFolderWritesNothing) {
  int id = Conta("44444");
  Exec("UPDATE ConfigBoletos SET DigitoCC = NULL");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  auto conta = ContaPorId(Conn(), id);
  EXPECT_THROW(GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, &fc, rd, Pedido()), AvisoCobranca);
  Exec("UPDATE ConfigBoletos SET DigitoCC = '6', CaminhoRemessa = ''");
  conta = ContaPorId(Conn(), id);
  EXPECT_THROW(GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, &fc, rd, Pedido()), AvisoCobranca);
  Exec("UPDATE ConfigBoletos SET CaminhoRemessa = 'C:\\Quinvo\\remessa\\44444', NossoNumeroFim = 'X'");
  conta = ContaPorId(Conn(), id);
  EXPECT_THROW(GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, &fc, rd, Pedido()), ConversionError);
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'B'"), 1);
  EXPECT_EQ(Value("SELECT NumRemessa FROM ConfigBoletos"), "10");
}

// The remittance folder is the one the user chose: an absolute folder of this
// machine outside the program's tree is taken as it is, with ".." in a name or
// as a step; another drive maps as every Windows path of the system does.
TEST_F(LoteTest, AnAbsoluteRemittanceFolderOutsideTheTreeIsTheUsersChoice) {
  const fs::path fora = fs::temp_directory_path() / ("quinvo-remessa-" + std::to_string(::getpid()));
  fs::remove_all(fora);
  const int id = Conta("43434", "Sim", 0, "240");
  Exec("UPDATE ConfigBoletos SET CaminhoRemessa = '" + fora.string() + "'");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  auto conta = ContaPorId(Conn(), id);
  const auto r = GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, nullptr, rd, Pedido());
  ASSERT_EQ(r.Remessas.size(), 1u);
  EXPECT_EQ(fs::path(r.Remessas[0]).parent_path(), fs::weakly_canonical(fora));
  EXPECT_TRUE(fs::exists(r.Remessas[0]));
  const struct {
    std::string caminho;
    fs::path pasta;
  } casos[] = {
      {"D:\\Outro", paths::Root() / "_D" / "Outro"},
      {(fora / "..").string() + "/" + fora.filename().string() + "/Bkp..2026", fora / "Bkp..2026"},
      {"C:\\Outros", paths::Root() / "_C" / "Outros"},
  };
  for (const auto& k : casos) {
    conta->CaminhoRemessa = k.caminho;
    EXPECT_EQ(PastaRemessa(*conta), fs::weakly_canonical(k.pasta).string()) << k.caminho;
  }
  fs::remove_all(fora);
}

// An account that lacks a field its bank's layout reads is refused naming
// the field and the form that holds it, before a receivable is marked, a
// number taken or a file written.
TEST_F(LoteTest, AnAccountLackingAFieldItsBankReadsIsRefusedBeforeAnythingIsStored) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0, 50.5});
  const struct {
    const char* banco;
    const char* layout;
    const char* vazio;  // the column left empty
    const char* nome;   // as the message names it
    const char* onde;
  } casos[] = {
      {"341", "400", "Carteira", "Carteira", "na coluna Carteira da grade"},
      {"001", "240", "Convenio", "Convenio", "na coluna Convenio da grade"},
      {"033", "400", "CodigoTransmissao", "CodigoTransmissao", "na coluna CodigoTransmissao da grade"},
      {"756", "240", "Carteira", "Carteira", "na coluna Carteira da grade"},
  };
  int n = 0;
  for (const auto& c : casos) {
    const std::string numero = std::to_string(50000 + ++n);
    Limpa(numero);
    const int id = Conta(numero, "Não", 10, c.layout, c.banco);
    Exec(std::string("UPDATE ConfigBoletos SET ") + c.vazio + " = NULL WHERE IDPK = " + std::to_string(id));
    const auto conta = ContaPorId(Conn(), id);
    try {
      GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, &fc, rd, Pedido());
      ADD_FAILURE() << c.banco << " " << c.vazio << ": issued";
    } catch (const AvisoCobranca& a) {
      const std::string m = a.what();
      EXPECT_NE(m.find(std::string("não tem ") + c.nome), std::string::npos) << m;
      EXPECT_NE(m.find(c.onde), std::string::npos) << m;
      EXPECT_NE(m.find("\"Configurar Conta Corrente\""), std::string::npos) << m;
      EXPECT_NE(m.find(std::string("CNAB ") + c.layout), std::string::npos) << m;
    }
    EXPECT_FALSE(fs::exists(Saida("remessa") / numero)) << c.banco;
  }
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'B' AND RemessaGerada IS NULL"), 2);
  EXPECT_EQ(Count("ConfigBoletos", "NumRemessa <> 10 OR NossoNumeroProximo <> '1'"), 0);
}

// Two installments of one sale issued together: every title marked as sent
// is in a remittance file of the batch, one file a title or one for all.
TEST_F(LoteTest, EveryInstallmentMarkedSentIsInTheRemittance) {
  Cliente(1, "JOÃO DA CONCEIÇÃO");
  Venda(1, 1002, 1, {120.0, 80.0});
  for (const char* agrupar : {"Não", "Sim"}) {
    const std::string numero = std::string("6100") + (agrupar[0] == 'S' ? "2" : "1");
    Limpa(numero);
    const int id = Conta(numero, agrupar, 10, "400", "341");
    Exec("UPDATE CtrlFaturamento SET Cobranca = 'B', RemessaGerada = NULL, NossoNumero = NULL");
    const auto conta = ContaPorId(Conn(), id);
    const auto linhas = Busca(conta);
    ASSERT_EQ(linhas.size(), 2u);
    const auto r = GerarBoletoLote(Conn(), *conta, linhas, boleto, &fc, rd, Pedido());
    std::string remessas;
    for (const auto& f : r.Remessas) remessas += Ler(f);
    ASSERT_EQ(Count("CtrlFaturamento", "RemessaGerada = 'S'"), 2) << agrupar;
    for (const char* fat : {"1002A", "1002B"}) EXPECT_NE(remessas.find(fat), std::string::npos) << agrupar << " " << fat;
    for (const auto& linha : Linhas(remessas)) EXPECT_EQ(linha.size(), 400u) << agrupar;
    EXPECT_EQ(r.PDFs.size(), 2u);
  }
}

// A title the bank's layout cannot write stops the batch before anything
// is marked or numbered, and the file of the title before it is not left
// behind: Safra numbers its files in three positions, so of two
// installments from remittance 999 the second (1000) is refused.
TEST_F(LoteTest, ATitleThatCannotBeWrittenStopsTheBatchBeforeAnythingIsMarked) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0, 50.0});
  Limpa("72222");
  const int id = Conta("72222", "Não", 998, "400", "422");
  const auto conta = ContaPorId(Conn(), id);
  const auto linhas = Busca(conta);
  ASSERT_EQ(linhas.size(), 2u);
  try {
    GerarBoletoLote(Conn(), *conta, linhas, boleto, &fc, rd, Pedido());
    ADD_FAILURE() << "remittance 1000 written";
  } catch (const boleto::EFiscBoleto& e) {
    EXPECT_NE(std::string(e.what()).find("número da remessa (1000)"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Count("CtrlFaturamento", "Cobranca = 'B' AND RemessaGerada IS NULL AND NossoNumero IS NULL"), 2);
  EXPECT_EQ(Value("SELECT NumRemessa FROM ConfigBoletos WHERE IDPK = " + std::to_string(id)), "998");
  EXPECT_EQ(Value("SELECT NossoNumeroProximo FROM ConfigBoletos WHERE IDPK = " + std::to_string(id)), "1");
  EXPECT_FALSE(fs::exists(Saida("remessa") / "72222" / "999.txt"));
  EXPECT_FALSE(fs::exists(Saida("remessa") / "72222" / "999.pdf"));
}

TEST_F(LoteTest, TheListingBreaksItsPageAfterLineSeventy) {
  Limpa("55555");
  const int id = Conta("55555", "Sim", 0, "240");
  Cliente(1, "CLIENTE UM");
  for (int i = 0; i < 33; ++i) Venda(1 + i, 1001 + i, 1, {10.0, 20.0});
  const auto conta = ContaPorId(Conn(), id);
  const auto linhas = Busca(conta);
  ASSERT_EQ(linhas.size(), 66u);
  const auto r = GerarBoletoLote(Conn(), *conta, linhas, boleto, nullptr, rd, Pedido());
  ASSERT_EQ(rd.PaginaAtual(), 2);
  const auto paginas = Linhas(rd.TextoPlano(), "\f");
  ASSERT_EQ(paginas.size(), 2u);
  const auto segunda = Linhas(paginas[1], "\n");
  ASSERT_GE(segunda.size(), 3u);
  EXPECT_NE(segunda[2].find("1033B"), std::string::npos);  // the 66th row on line 3
  EXPECT_NE(segunda[0].find("Cliente"), std::string::npos);
  EXPECT_EQ(r.Titulos, 66);
}

// The listing prints the first 32 letters of the client's name, an accented
// one whole, then the column divider.
TEST_F(LoteTest, TheListingCutsTheNameToItsWidthInLetters) {
  Limpa("56565");
  const int id = Conta("56565", "Sim", 0, "240");
  std::string nome;
  for (int i = 0; i < 36; ++i) nome += "Ã";
  Cliente(1, nome);
  Venda(1, 1001, 1, {10.0});
  Exec("UPDATE Vendas SET Nome = '" + nome + "'");
  const auto conta = ContaPorId(Conn(), id);
  GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, nullptr, rd, Pedido());
  // The text print writes the letters without their accents.
  EXPECT_NE(rd.TextoPlano().find("\n" + std::string(32, 'A') + "|"), std::string::npos) << rd.TextoPlano();
}

// The listing writes each amount the way the machine writes numbers.
TEST_F(LoteTest, TheListingWritesTheAmountsAsTheMachine) {
  Limpa("57575");
  const int id = Conta("57575", "Sim", 0, "240");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {1234.5});
  const auto conta = ContaPorId(Conn(), id);
  report::testing::LocalDaMaquina americana(report::testing::MaquinaAmericana());
  GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, nullptr, rd, Pedido());
  EXPECT_NE(rd.TextoPlano().find("| 1,234.50|"), std::string::npos) << rd.TextoPlano();
}

// The print scale of the slip print component follows the company: field
// 102 switches it, field 115 picks 96 or the screen's pixels per inch.
TEST_F(LoteTest, SlipPrintTakesTheCompanysScale) {
  const int id = Conta("44444", "Não", 10);
  Cliente(1, "CLIENTE UM");
  const auto conta = ContaPorId(Conn(), id);
  struct Caso {
    const char* alterar;
    const char* escala;
    bool ligada;
    int nova;
  } casos[] = {
      {"Sim", "Escala por Monitor", true, 120},
      {"Sim", "96 Pixels Padrão", true, 96},
      {"", "", true, 96},
      {"Não", "Escala por Monitor", false, 120},
  };
  ui::Screen->SetPixelsPerInchOverride(120);
  int venda = 1;
  for (const Caso& c : casos) {
    Venda(venda, 1000 + venda, 1, {10.0});
    ++venda;
    std::vector<std::string> campos = text::Split(Empresa(), '|');
    campos[101] = c.alterar;
    campos[114] = c.escala;
    PedidoEmissaoLote p = Pedido();
    p.CamposEmpresa.clear();
    for (size_t i = 0; i < campos.size(); ++i) p.CamposEmpresa += (i ? "|" : "") + campos[i];
    fc.AlterarEscalaPadrao = !c.ligada;
    fc.NovaEscala = 0;
    GerarBoletoLote(Conn(), *conta, Busca(conta), boleto, &fc, rd, p);
    EXPECT_EQ(fc.AlterarEscalaPadrao, c.ligada) << c.alterar << " " << c.escala;
    EXPECT_EQ(fc.NovaEscala, c.nova) << c.alterar << " " << c.escala;
  }
  ui::Screen->SetPixelsPerInchOverride(0);
}

// The remittance of the billing screen, through its own slip component
// (which folds the accents of the file): the CNAB 240 headers keep the
// beneficiary's name as keyed, pad an agreement code that carries a letter
// and write the branch as stored; the CNAB 400 header is upper-cased whole
// and pads a company code that carries letters.
TEST_F(LoteTest, TheCommonHeadersWriteTheAccountAsKeyed) {
  CriaMD_Comum(nullptr);
  MD_Comum->RDprint1->Saida = [](const report::TRDprint&) {};
  Cliente(1, "CLIENTE UM");
  const auto emitir = [&](const std::string& numero, const std::string& layout, int venda) {
    Limpa(numero);
    const int id = Conta(numero, "Não", 10, layout, "237");
    Exec("UPDATE ConfigBoletos SET Cedente = 'José Lima Comércio', Convenio = '98A', Agencia = '306-9', "
         "CodigoCedente = '12-ab' WHERE IDPK = " + std::to_string(id));
    Venda(venda, 1000 + venda, 1, {100.0});
    const auto conta = ContaPorId(Conn(), id);
    const auto r = GerarBoletoLote(Conn(), *conta, Busca(conta), *MD_Comum->FiscBoleto1,
                                   MD_Comum->FiscBoletoFCFR1.get(), *MD_Comum->RDprint1, Pedido());
    EXPECT_EQ(r.Remessas.size(), 1u);
    return r.Remessas.empty() ? std::vector<std::string>{} : Linhas(Ler(r.Remessas[0]));
  };
  const auto cnab240 = emitir("81001", "240", 1);
  ASSERT_GE(cnab240.size(), 2u);
  EXPECT_EQ(cnab240[0].substr(32, 20), text::PadLeft("98A", 20, '0'));
  EXPECT_EQ(cnab240[0].substr(72, 30), text::PadRight("Jose Lima Comercio", 30));
  EXPECT_EQ(cnab240[1].substr(33, 20), text::PadLeft("98A", 20, '0'));
  EXPECT_EQ(cnab240[1].substr(53, 5), "306-9");
  EXPECT_EQ(cnab240[1].substr(73, 30), text::PadRight("Jose Lima Comercio", 30));
  for (const auto& l : cnab240) EXPECT_EQ(l.size(), 240u);

  const auto cnab400 = emitir("81002", "400", 2);
  ASSERT_FALSE(cnab400.empty());
  EXPECT_EQ(cnab400[0].size(), 400u);
  EXPECT_EQ(cnab400[0].substr(26, 20), text::PadLeft("12-AB", 20, '0'));
  EXPECT_EQ(cnab400[0].substr(46, 30), text::PadRight("JOSE LIMA COMERCIO", 30));
}

}  // namespace
}  // namespace quinvo::billing
