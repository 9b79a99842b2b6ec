// Bank return files: any bytes read as a CNAB 240 or CNAB 400 return of the
// layouts carried must either fill titles or raise the slip layer's error
// or the program's own exception; nothing else (no crash, no other
// exception).
// fuzz-link: quinvo_boleto_banks quinvo_boleto_core
// fuzz-seeds: boleto/*.ret
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::boleto;
  static const bool instalado = (InstalarBancos(), true);
  (void)instalado;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (TFiscTipoCobranca banco : {TFiscTipoCobranca::cobBancoSicoob, TFiscTipoCobranca::cobSantander,
                                  TFiscTipoCobranca::cobBancoDoBrasil, TFiscTipoCobranca::cobPenseBankAPI,
                                  TFiscTipoCobranca::cobCaixaEconomica, TFiscTipoCobranca::cobBradesco,
                                  TFiscTipoCobranca::cobItau, TFiscTipoCobranca::cobBanestes,
                                  TFiscTipoCobranca::cobBanrisul, TFiscTipoCobranca::cobBancoMercantil,
                                  TFiscTipoCobranca::cobBancoDaAmazonia, TFiscTipoCobranca::cobSicred,
                                  TFiscTipoCobranca::cobBancoAilos, TFiscTipoCobranca::cobUnicredRS,
                                  TFiscTipoCobranca::cobUnicredES, TFiscTipoCobranca::cobBancoSafra,
                                  TFiscTipoCobranca::cobCaixaSicob, TFiscTipoCobranca::cobBanese,
                                  TFiscTipoCobranca::cobCrediSIS, TFiscTipoCobranca::cobBradescoSICOOB,
                                  TFiscTipoCobranca::cobSafraBradesco, TFiscTipoCobranca::cobBancoCresolSCRS,
                                  TFiscTipoCobranca::cobBRB, TFiscTipoCobranca::cobBancoDoBrasilSICOOB,
                                  TFiscTipoCobranca::cobBicBanco, TFiscTipoCobranca::cobCitiBank,
                                  TFiscTipoCobranca::cobBancoDoNordeste, TFiscTipoCobranca::cobHSBC,
                                  TFiscTipoCobranca::cobUniprime}) {
    // Each bank with and without the beneficiary taken from the file, and
    // with and without the full nosso número.
    for (int modo = 0; modo < 4; ++modo) {
      TFiscBoleto boleto;
      boleto.Banco().SetTipoCobranca(banco);
      boleto.LeCedenteRetorno = (modo & 1) != 0;
      boleto.LerNossoNumeroCompleto = (modo & 2) != 0;
      boleto.Cedente.CNPJCPF = "11222333000181";
      boleto.Cedente.Convenio = "1234";
      boleto.Cedente.Nome = "Beneficiario";
      boleto.Cedente.Cidade = "Cidade";
      // A refused file raises the slip's error, or the plain exception or the
      // conversion error where a layout says so; a beneficiary document taken
      // from the file that does not validate raises the validator's.
      try {
        boleto.LerRetorno(&text);
      } catch (const EFiscBoleto&) {
      } catch (const quinvo::Exception&) {
      }
    }
  }
  return 0;
}
