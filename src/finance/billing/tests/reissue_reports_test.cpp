// The reissue of a remittance and the slip and duplicate reports.
#include <gtest/gtest.h>

#include <fstream>

#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/reissue.h"
#include "core/forms/overlay.h"
#include "finance/billing/data/slip_reports.h"
#include "platform/base/convert.h"
#include "platform/report/testing/machine_locale.h"
#include "finance/billing/tests/billing_fixture.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"
#include "prints/boleto/slip_template.h"

namespace quinvo::billing {
namespace {

using testing::Ler;
using testing::Linhas;
using testing::Saida;
namespace fs = std::filesystem;

class ReemissaoTest : public testing::CobrancaTest {
 protected:
  void SetUp() override {
    CobrancaTest::SetUp();
    const fs::path modelo = paths::Resolve("C:\\Quinvo\\Boleto.fr3");
    prints::boleto::LaySlipTemplate(modelo.parent_path());
    fc.FastReportFile = modelo.string();
    boleto.SetFiscBoletoFC(&fc);
    rd.Saida = [](const report::TRDprint&) {};
  }
  // Three installments issued in remittance 57, the first already paid.
  int Emitida(const std::string& conta, const std::string& agrupar, const Date& emissao) {
    const int id = Conta(conta, agrupar, 57);
    Exec("UPDATE ConfigBoletos SET CaminhoRemessa = 'C:\\Quinvo\\reissue\\" + conta + "'");
    Cliente(1, "CLIENTE UM");
    Venda(1, 1001, 1, {100.0, 50.0, 25.0}, "BE");
    Exec("UPDATE CtrlFaturamento SET NumRemessa = 57, RemessaGerada = 'S', NossoNumero = '1' || SUBSTRING(NumeroFat FROM 5 FOR 1)");
    Exec("UPDATE CtrlFaturamento SET Emissao = '" + convert::IsoDate(emissao) + "'");
    Exec("UPDATE CtrlFaturamento SET Pago = 'S' WHERE NumeroFat = '1001A'");
    return id;
  }
  PedidoReemissao Pedido(const std::string& numero) {
    PedidoReemissao p;
    p.CodEmpresa = 1;
    p.NumeroRemessa = numero;
    p.NumBancoCaixa = "756";
    p.CamposEmpresa = Empresa();
    p.Hoje = Date{2025, 3, 14};
    p.Listadas = ListaRemessas(Conn(), 1, p.Hoje).numeros;  // as the form keeps them at its showing
    return p;
  }
  boleto::TFiscBoleto boleto;
  prints::boleto::TFiscBoletoFCFR fc;
  report::TRDprint rd;
};

TEST_F(ReemissaoTest, GroupedRemittanceKeepsTheTypedNameAndNumbersThePDFs) {
  fs::remove_all(Saida("reissue") / "88888");
  const int id = Emitida("88888", "Sim", Date{2025, 3, 1});
  const auto lista = ListaRemessas(Conn(), 1, Date{2025, 3, 14});
  ASSERT_EQ(lista.linhas.size(), 4u);  // the two unpaid installments, each with an empty line
  EXPECT_EQ(lista.linhas[0], "REMESSA N°: 57 | Nº FAT: 1001B | DATA EMISSÃO: 01/03/2025");
  {
    // The issue date the way the machine writes short dates.
    report::testing::LocalDaMaquina americana(report::testing::MaquinaAmericana());
    EXPECT_EQ(ListaRemessas(Conn(), 1, Date{2025, 3, 14}).linhas[0],
              "REMESSA N°: 57 | Nº FAT: 1001B | DATA EMISSÃO: 3/1/25");
  }
  EXPECT_EQ(lista.numeros, (std::vector<int>{57, 57}));
  // The number is looked up in the list shown: a remittance paid by another
  // station after the list was shown is still reissued.
  PedidoReemissao p = Pedido("057");
  Exec("UPDATE CtrlFaturamento SET Pago = 'S'");
  int entre = 0;
  p.EntreLinhas = [&] { ++entre; };
  const auto r = Reemitir(Conn(), *ContaPorId(Conn(), id), p, boleto, &fc);
  EXPECT_EQ(entre, 3);  // once per receivable
  ASSERT_EQ(r.Remessas.size(), 1u);
  EXPECT_EQ(fs::path(r.Remessas[0]).filename(), "057.txt");
  EXPECT_EQ(Linhas(Ler(r.Remessas[0])).size(), 2u + 4 * 3 + 2);  // every installment (P, Q, R, S), paid ones too
  ASSERT_EQ(r.PDFs.size(), 3u);
  EXPECT_EQ(fs::path(r.PDFs[0]).filename(), "57_1001.pdf");
  EXPECT_EQ(fs::path(r.PDFs[1]).filename(), "58_1001.pdf");
  EXPECT_EQ(Count("CtrlFaturamento", "NumRemessa = 57"), 3);  // nothing written
}

TEST_F(ReemissaoTest, OneFilePerSlipTakesTheRemittanceNumberAndOldRemittancesAreRefused) {
  fs::remove_all(Saida("reissue") / "99999");
  const int id = Emitida("99999", "Não", Date{2025, 3, 1});
  // Remittance 58 of another issue, already in the account's folder.
  const fs::path outra = paths::Resolve("C:\\Quinvo\\reissue\\99999") / "58.txt";
  fs::create_directories(outra.parent_path());
  { std::ofstream(outra) << "REMESSA 58"; }
  const auto r = Reemitir(Conn(), *ContaPorId(Conn(), id), Pedido("57"), boleto, &fc);
  // Each slip is written under the remittance's own number, the later
  // replacing the earlier; the next remittance's file is left alone.
  ASSERT_EQ(r.Remessas.size(), 3u);
  for (const std::string& f : r.Remessas) EXPECT_EQ(fs::path(f).filename(), "57.txt");
  EXPECT_EQ(Ler(outra.string()), "REMESSA 58");
  // Each slip's PDF is the list's, named as set: no "_<invoice>" suffix.
  ASSERT_EQ(r.PDFs.size(), 3u);
  for (const std::string& f : r.PDFs) EXPECT_EQ(fs::path(f).filename(), "57.pdf");
  EXPECT_FALSE(fs::exists(outra.parent_path() / "58.pdf"));
  EXPECT_TRUE(fs::exists(r.PDFs[2]));
  Exec("UPDATE CtrlFaturamento SET Emissao = '2024-12-01'");  // older than 90 days
  EXPECT_THROW(Reemitir(Conn(), *ContaPorId(Conn(), id), Pedido("57"), boleto, &fc), AvisoCobranca);
  EXPECT_THROW(Reemitir(Conn(), *ContaPorId(Conn(), id), Pedido("5x"), boleto, &fc), AvisoCobranca);
}

TEST_F(ReemissaoTest, SlipPositionReportLeavesOutTheOtherChargesAndKeepsItsFile) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0, 50.0}, "BE");
  Venda(2, 1002, 1, {30.0}, "D");
  Exec("UPDATE CtrlFaturamento SET Cobranca = 'BP' WHERE NumeroFat = '1001B'");
  const auto r = RelatorioDeBoletos(Conn(), 1, RelatorioBoletos::Posicao, "01/03/2025", "31/03/2025",
                                    "Empresa padrão EMPRESA MODELO LTDA", rd);
  EXPECT_EQ(r.Linhas, 2);
  EXPECT_DOUBLE_EQ(r.Total, 150);
  EXPECT_EQ(fs::path(r.Arquivo).filename(), "RelatBoletos_01032025_31032025.TXT");
  EXPECT_EQ(fs::path(r.Arquivo).parent_path(), Saida("TXT"));
  const std::string texto = Ler(r.Arquivo);
  EXPECT_NE(texto.find("N.PAGO"), std::string::npos);
  EXPECT_NE(texto.find("PAGO"), std::string::npos);
  EXPECT_EQ(texto.find("1002A"), std::string::npos);
  const auto emitidos = RelatorioDeBoletos(Conn(), 1, RelatorioBoletos::Emitidos, "01/03/2025", "31/03/2025", "E", rd);
  EXPECT_EQ(emitidos.Linhas, 3);  // every receivable of the period, duplicates too
  const auto vazio = RelatorioDeBoletos(Conn(), 1, RelatorioBoletos::Posicao, "01/01/2020", "02/01/2020", "E", rd);
  EXPECT_EQ(vazio.Mensagem, "Não existe boletos para exibição neste período!");
}

TEST_F(ReemissaoTest, PositionReportBreaksItsPageAtTheSeventyFirstLine) {
  Cliente(1, "CLIENTE UM");
  for (int i = 0; i < 33; ++i) Venda(1 + i, 1001 + i, 1, {10.0, 20.0}, "BE");
  // A period of its own: its text file is not the one another test reads.
  // The preview comes after the wait window is gone.
  bool espera_na_previa = true;
  rd.Saida = [&](const report::TRDprint&) { espera_na_previa = core::MensagemEsperaForm1 != nullptr; };
  RelatorioDeBoletos(Conn(), 1, RelatorioBoletos::Posicao, "02/03/2025", "31/03/2025", "E", rd);
  EXPECT_FALSE(espera_na_previa);
  const auto paginas = Linhas(rd.TextoPlano(), "\f");
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(Linhas(paginas[1], "\n").size(), 3u);  // heads, rule and the 66th row on line 3
}

TEST_F(ReemissaoTest, DuplicateDueDateReport) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0}, "DE");
  Venda(2, 1002, 1, {40.0}, "DP");
  Venda(3, 1003, 1, {30.0}, "BE");
  // As a character-printer job before it may have left the shared component.
  rd.Impressora = report::TModeloImpressora::Epson;
  rd.UsaGerenciadorImpr = false;
  rd.OpcoesPreview.Remalina = true;
  int lidas = 0;
  const auto r = RelatorioDeDuplicatas(Conn(), 1, "01/04/2025", "30/04/2025", "EMPRESA", rd, [&] { ++lidas; });
  EXPECT_EQ(r.Linhas, 2);
  EXPECT_EQ(lidas, 3);  // between every row read, the slip's too
  // The headings' bars in the normal font, the detail lines' in condensed 17 cpi.
  int barras_cabecalho = 0, barras_detalhe = 0;
  for (const auto& item : rd.Paginas()[0].itens) {
    if (item.texto != "|") continue;
    if (item.linha == 4) {
      ++barras_cabecalho;
      EXPECT_FALSE(item.fonte.comp17) << item.coluna;
    } else if (item.linha >= 6) {
      ++barras_detalhe;
      EXPECT_TRUE(item.fonte.comp17) << item.linha << "," << item.coluna;
    }
  }
  EXPECT_EQ(barras_cabecalho, 5);
  EXPECT_EQ(barras_detalhe, 2 * 5);
  EXPECT_EQ(rd.Impressora, report::TModeloImpressora::Grafico);
  EXPECT_TRUE(rd.UsaGerenciadorImpr);
  EXPECT_FALSE(rd.OpcoesPreview.Remalina);
  EXPECT_EQ(fs::path(r.Arquivo).filename(), "RelatDuplicatas_01042025_30042025.TXT");
  EXPECT_NE(Ler(r.Arquivo).find("140,00"), std::string::npos);
  // The amounts and the total the way the machine writes numbers.
  report::testing::LocalDaMaquina americana(report::testing::MaquinaAmericana());
  const std::string texto = Ler(RelatorioDeDuplicatas(Conn(), 1, "01/04/2025", "30/04/2025", "EMPRESA", rd, {}).Arquivo);
  EXPECT_NE(texto.find("100.00"), std::string::npos) << texto;
  EXPECT_NE(texto.find("140.00"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("140,00"), std::string::npos) << texto;
}

}  // namespace
}  // namespace quinvo::billing
