// The write-off of a CNAB return into the receivables: any bytes as the
// return file of a Sicoob account (CNAB 240 or 400) go through the slip
// component's reader into the write-off of every title with an amount
// received, against a database of the tables it reads and writes (an
// embedded Firebird one, made once). The result lists what was written off
// or failed, or the reader refuses the file with the slip layer's error.
// fuzz-link: quinvo_finance_billing quinvo_boleto_core quinvo_boleto_banks quinvo_core_tabledata_testing quinvo_report quinvo_os
// fuzz-seeds: billing/retorno/*.ret boleto/*.ret
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "core/tabledata/testing/test_database.h"
#include "finance/billing/data/write_off.h"
#include "finance/billing/slip_setup.h"
#include "platform/os/atomic_file.h"
#include "platform/report/text_grid.h"

namespace {

namespace fs = std::filesystem;
using namespace quinvo;

struct TBaixa {
  TBaixa() : banco({"CtrlFaturamento", "ContaCorrente", "Vendas", "VendasFatura", "CadClientes"}) {
    boleto::InstalarBancos();
    // One open receivable by slip, of the document the seed pays.
    banco.Executa("INSERT INTO CadClientes (CodCliente, Nome, Tipo, CPF_CNPJ) "
                  "VALUES (1, 'CLIENTE PAGADOR LTDA', 'J', '44.555.666/0001-99')");
    banco.Executa("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, Nome, NumeroNFe, Situacao, TotalGeral) "
                  "VALUES (123, 1, 1, 'CLIENTE PAGADOR LTDA', 123, 'NF', 100.5)");
    banco.Executa("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, CodEmpresa, Cobranca, Emissao, NumeroFat, "
                  "VencimentoFat, ValorFat, Pago) VALUES (123, 1, 1, 'B', '2027-01-02', 'NF000123', '2027-01-10', 100.5, 'N')");
    char modelo[] = "/tmp/quinvo-fuzz-retorno-XXXXXX";
    if (!::mkdtemp(modelo)) std::abort();
    arquivo = fs::path(modelo) / "RETORNO.ret";
    conta.IDPK = 1;
    conta.CodEmpresa = 1;
    conta.NumBanco = "756";
    conta.Agencia = "3070";
    conta.DigitoAg = "0";
    conta.ContaCorrente = "123456";
    conta.DigitoCC = "7";
    conta.CodigoCedente = "1234";
    conta.Convenio = "1234";
    conta.Modalidade = "01";
    conta.Carteira = "1";
    conta.Cedente = "BENEFICIARIO EXEMPLO LTDA";
    conta.CPF_CNPJ = "11.222.333/0001-81";
    conta.Layout = "240";
    std::vector<std::string> f(120);
    f[0] = "1";
    f[1] = "BENEFICIARIO EXEMPLO LTDA";
    f[3] = "11222333000181";
    f[7] = "PR";
    f[9] = "CURITIBA";
    for (size_t i = 0; i < f.size(); ++i) empresa += (i ? "|" : "") + f[i];
  }
  tabledata::BancoTeste banco;
  fs::path arquivo;
  billing::ContaBoleto conta;
  std::string empresa;
};

}  // namespace

// The embedded database engine's threads stop the leak checker's tracer
// (it dies on a signal before it looks): leaks are left to the harnesses
// without a database.
extern "C" int __lsan_is_turned_off() { return 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TBaixa b;
  if (!os::WriteFileAtomic(b.arquivo, std::string(reinterpret_cast<const char*>(data), size))) std::abort();
  for (const char* layout : {"240", "400"}) {
    b.conta.Layout = layout;
    boleto::TFiscBoleto boleto;
    report::TRDprint rd;
    rd.Saida = [](const report::TRDprint&) {};
    try {
      const auto r = billing::ProcessarRetornoCNAB(b.banco.Conexao(), b.conta, b.arquivo.string(), boleto, rd, 1,
                                                   "BENEFICIARIO EXEMPLO LTDA", b.empresa);
      if (r.Baixados.size() + r.Falhas.size() > static_cast<size_t>(r.Titulos)) std::abort();
    } catch (const boleto::EFiscBoleto&) {
    }
  }
  return 0;
}
