#pragma once
// The frame of a bank layout's tests: the component on the bank with the
// clock stopped, the company of the tests as beneficiary, titles with the
// usual payer, and remittances and returns written in the tests' folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_record.h"
#include "boleto/testing/cnab_lines.h"
#include "boleto/testing/message.h"
#include "boleto/testing/output.h"
#include "platform/base/text.h"

namespace quinvo::boleto::testing {

// The message of the slip error `f` raises ("" when none).
inline std::string Message(const std::function<void()>& f) { return MessageOf<EFiscBoleto>(f); }
// The message of the plain exception `f` raises ("" when none); a slip
// error in its place fails the test.
inline std::string PlainMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const EFiscBoleto& e) {
    ADD_FAILURE() << "a slip error where a plain exception is raised: " << e.what();
    return e.what();
  } catch (const quinvo::Exception& e) {
    return e.what();
  }
  return {};
}
// Characters `pos`..`pos+len-1` (1-based) of a line.
inline std::string At(const std::string& line, size_t pos, size_t len) { return CharsAt(line, pos, len); }

// Every line of a written file against the record table of its kind, one
// letter of `kinds` a line; the lines of a 400 file also carry their number
// in 395-400.
inline void ExpectRecords(const std::vector<std::string>& lines, std::string_view kinds,
                          std::span<const TFiscCampoCNAB> (*table)(char), int width = 400) {
  ASSERT_EQ(lines.size(), kinds.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto faults = ConferirRegistroCNAB(lines[i], width, table(kinds[i]));
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
    if (width == 400) EXPECT_EQ(CharsAt(lines[i], 395, 6), text::PadLeft(std::to_string(i + 1), 6, '0')) << i + 1;
  }
}

// A 240 file as FEBRABAN lays it out, each line against the record table of
// its kind: the file header, a batch header, a detail by its segment letter
// (14), any other by its record type (8); with `banco`, every line under that
// bank's number. Returns each detail's segment letter and number (9-13).
inline std::string ExpectRecords240(const std::vector<std::string>& lines,
                                    std::span<const TFiscCampoCNAB> (*table)(char), const std::string& banco = "") {
  std::string letras;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (!banco.empty()) EXPECT_EQ(l.substr(0, 3), banco) << "line " << i + 1;
    const char kind = i == 0 ? 'A' : l[7] == '1' ? 'L' : l[7] == '3' ? l[13] : l[7];
    if (l[7] == '3') letras += l.substr(13, 1) + l.substr(8, 5);
    const auto faults = ConferirRegistroCNAB(l, 240, table(kind));
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
  }
  return letras;
}

// A remittance's headers as the bank sends them back: the file header
// marked as a return (a CNAB 240 batch header of a return, "T"), and for
// CNAB 400 a detail that carries the beneficiary's document `cedente` at
// 4-17 and no reason (the zeros of 319-328). The lines as read back
// (decoded).
inline std::vector<std::string> RetornoDosCabecalhos(const std::vector<std::string>& remessa,
                                                     TFiscLayoutRemessa layout, const std::string& cedente) {
  std::vector<std::string> r;
  if (layout == TFiscLayoutRemessa::c240) {
    r = {remessa[0], remessa[1]};
    r[0][142] = '2';
    r[1][8] = 'T';
    r.push_back(CnabLine(240, {{1, remessa[0].substr(0, 3)}, {4, "00015"}}));
    r.push_back(CnabLine(240, {{1, remessa[0].substr(0, 3)}, {4, "99999"}}));
  } else {
    r = {remessa[0]};
    r[0].replace(1, 8, "2RETORNO");
    r.push_back(CnabLine(400, {{1, "102"}, {4, cedente}, {319, "0000000000"}, {395, "000002"}}));
    r.push_back(CnabLine(400, {{1, "9"}, {395, "000003"}}));
  }
  return r;
}

// The return lines read by the layout's own reader.
inline void LerRetorno(TFiscBoleto& b, TFiscLayoutRemessa layout, const std::vector<std::string>& retorno) {
  TFiscBancoClass& banco = b.Banco().BancoClass();
  layout == TFiscLayoutRemessa::c240 ? banco.LerRetorno240(retorno) : banco.LerRetorno400(retorno);
}

// A reason code's wording under a layout.
struct Motivo {
  TFiscLayoutRemessa layout;
  TFiscTipoOcorrencia tipo;
  int motivo;
  const char* texto;
};
// Each reason as the component's bank words it under the case's layout.
inline void ExpectMotivos(TFiscBoleto& b, std::span<const Motivo> casos) {
  for (const Motivo& c : casos) {
    b.LayoutRemessa = c.layout;
    EXPECT_EQ(b.Banco().BancoClass().CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), c.texto)
        << static_cast<int>(c.tipo) << "/" << c.motivo;
  }
}

// Who pays a test title; an empty field stays unset.
struct Pagador {
  TFiscPessoa pessoa = TFiscPessoa::pFisica;
  std::string nome = "José da Silva";
  std::string documento = "123.456.789-09";
  std::string logradouro;
  std::string numero;
  std::string bairro;
  std::string cep;
  std::string cidade;
  std::string uf;
};
// The payer at "Rua A", 10, the address most layouts print.
inline Pagador NaRuaA(std::string cep, std::string cidade = "", std::string uf = "", std::string bairro = "") {
  return {.logradouro = "Rua A", .numero = "10", .bairro = std::move(bairro), .cep = std::move(cep),
          .cidade = std::move(cidade), .uf = std::move(uf)};
}
inline void Preencher(TFiscSacado& s, const Pagador& p) {
  s.Pessoa = p.pessoa;
  s.NomeSacado = p.nome;
  s.CNPJCPF = p.documento;
  s.Logradouro = p.logradouro;
  s.Numero = p.numero;
  s.Bairro = p.bairro;
  s.CEP = p.cep;
  s.Cidade = p.cidade;
  s.UF = p.uf;
}

// The account and codes a remittance of every layout of the selector can
// be written with (each layout reads the fields it needs).
inline void ContaDeTodosOsLayouts(TFiscCedente& c) {
  c.Agencia = "3069";
  c.AgenciaDigito = "5";
  c.Conta = "12345";
  c.ContaDigito = "6";
  c.CodigoCedente = "123456";
  c.CodigoTransmissao = "12340000123";
  c.Modalidade = "01";
  c.Convenio = "1234567";
}

template <class L>
class BankTest : public ::testing::Test {
 protected:
  // The component on `banco` with its clock at `agora`, remittances going
  // to the tests' folder, and "Empresa Modelo Ltda" (a CNPJ) as beneficiary;
  // the account is the caller's.
  TFiscCedente& Preparar(TFiscTipoCobranca banco, DateTime agora) {
    InstalarBancos();
    boleto.Banco().SetTipoCobranca(banco);
    boleto.Relogio = [agora] { return agora; };
    TFiscCedente& c = boleto.Cedente;
    c.Nome = "Empresa Modelo Ltda";
    c.SetCNPJCPF("11.222.333/0001-81");
    c.TipoInscricao = TFiscPessoa::pJuridica;
    boleto.DirArqRemessa = OutputDir().string();
    return c;
  }
  // The account through the setters, zero-padded to the layout's widths.
  static void DefinirConta(TFiscCedente& c, const std::string& agencia, const std::string& agenciaDigito,
                           const std::string& conta, const std::string& contaDigito) {
    c.SetAgencia(agencia);
    c.AgenciaDigito = agenciaDigito;
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
  }
  L& Layout() { return dynamic_cast<L&>(boleto.Banco().BancoClass()); }
  // A title "NF-<nosso>", own number "SEU<nosso>", paid by `pagador`; the
  // carteira and nosso número are the caller's.
  TFiscTitulo& NovoTitulo(const std::string& nosso, TFiscData vencimento, TFiscData documento, TFiscMoeda valor,
                          const Pagador& pagador) {
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    t.NumeroDocumento = "NF-" + nosso;
    t.SeuNumero = "SEU" + nosso;
    t.Vencimento = vencimento;
    t.DataDocumento = documento;
    t.ValorDocumento = valor;
    Preencher(t.Sacado, pagador);
    return t;
  }
  // The message reading the return `linhas` raises once its header (the
  // first line) carries `banco` as the bank's number.
  std::string RecusaDeOutroBanco(std::vector<std::string> linhas, const std::string& banco) {
    const bool c400 = linhas.front().size() >= 400;
    linhas.front().replace(c400 ? 76 : 0, 3, banco);
    return Message([&] { c400 ? Layout().LerRetorno400(linhas) : Layout().LerRetorno240(linhas); });
  }
  // The same for a layout whose reader raises the plain exception.
  std::string PlainRefusalOfOtherBank(std::vector<std::string> linhas, const std::string& banco) {
    const bool c400 = linhas.front().size() >= 400;
    linhas.front().replace(c400 ? 76 : 0, 3, banco);
    return PlainMessage([&] { c400 ? Layout().LerRetorno400(linhas) : Layout().LerRetorno240(linhas); });
  }
  // The remittance numbered `numero` written as `name`, read back by line;
  // every line must end in CR LF.
  std::vector<std::string> Write(const std::string& name, int numero) {
    boleto.NomeArqRemessa = name;
    bool crlf = false;
    auto lines = ReadCnabLines(boleto.GerarRemessa(numero), &crlf);
    EXPECT_TRUE(crlf) << name;
    return lines;
  }
  std::vector<std::string> Write(const std::string& name) { return Write(name, numeroRemessa); }
  // `bytes` read as the return file `path`.
  void ReadFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    boleto.NomeArqRetorno = path.string();
    boleto.LerRetorno();
  }
  // The same under `name` in the tests' folder.
  void Read(const std::string& name, const std::string& bytes) { ReadFile(OutputDir() / name, bytes); }
  // A CNAB 240 return whose first title's document amount (segment T,
  // 82-96) and the amount segment U gives at 78-92 (`campoU`) are not
  // numbers: both read 0, and the same title again after it is read with
  // its amount `valorU`.
  void ExpectAmountsThatAreNoNumbersRead0(const std::string& name, const std::string& header,
                                          const std::string& lote, const std::string& t, const std::string& u, const std::string& trailer,
                                          TFiscMoeda TFiscTitulo::*campoU, TFiscMoeda valorU) {
    std::string tRuim = t, uRuim = u;
    tRuim.replace(81, 15, "150,00         ");
    uRuim.replace(77, 15, "ABCDEFGHIJKLMNO");
    Read(name, CnabFile({header, lote, tRuim, uRuim, t, u, trailer}));
    ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
    EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
    EXPECT_EQ((*boleto.ListadeBoletos()[0]).*campoU, 0);
    EXPECT_EQ((*boleto.ListadeBoletos()[1]).*campoU, valorU);
  }

  TFiscBoleto boleto;
  int numeroRemessa = 1;  // the number Write(name) gives the remittance
};

// The names a bank's test file uses unqualified, brought in whole by
// `using namespace testing::bank_test_names;`.
namespace bank_test_names {
using T = TFiscTipoOcorrencia;
using quinvo::boleto::testing::At;
using quinvo::boleto::testing::CnabFile;
using quinvo::boleto::testing::CnabLine;
using quinvo::boleto::testing::Message;
using quinvo::boleto::testing::OutputDir;
using quinvo::boleto::testing::PlainMessage;
using quinvo::boleto::testing::SequencedCnabFile;
}  // namespace bank_test_names

}  // namespace quinvo::boleto::testing
