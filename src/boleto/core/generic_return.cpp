// The generic CNAB 400 and CNAB 240 return readers every layout inherits,
// with the ownership check of a return file.
#include <algorithm>
#include <string_view>

#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "dfe/base/exception.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using cnab::Campo;
using cnab::Data6;
using cnab::Data8;
// Amounts of the generic readers: what does not parse reads 0.
TFiscMoeda Valor(std::string_view linha, size_t inicio, size_t tamanho, size_t /*numeroLinha*/) {
  return cnab::ValorOuZero(linha, inicio, tamanho);
}

int InteiroOuZero(std::string_view s) { return static_cast<int>(cnab::InteiroOuZero(s)); }
// An integer field, -1 when it is not a number.
int InteiroOuMenosUm(std::string_view s) {
  // At most nine digits are accepted, so std::stoi cannot overflow an int. "033" gives 33; blanks,
  // letters and ten digits give -1.
  const std::string t = text::Trim(s);
  return !t.empty() && text::AllDigits(t) && t.size() < 10 ? std::stoi(t) : -1;
}
bool Dentre(int n, std::initializer_list<int> lista) { return std::find(lista.begin(), lista.end(), n) != lista.end(); }

}  // namespace

// Either returns true or throws EFiscBoleto; it never returns false. With LeCedenteRetorno on,
// nothing is compared, since the beneficiary is then taken from the file. An empty cnpjcpf or
// conta skips its own check, and the agency is compared only when conta is given.
bool TFiscBancoClass::ValidarDadosRetorno(const std::string& agencia, const std::string& conta,
                                          const std::string& cnpjcpf, bool conferirCodigo) {
  TFiscBoleto& b = Boleto();
  if (b.LeCedenteRetorno) return true;
  // Only the beneficiary's side is normalised here, so the caller has to pass the document already
  // reduced to upper-case letters and digits.
  if (!cnpjcpf.empty() && cnpjcpf != text::UpperLettersAndDigits(b.Cedente.CNPJCPF))
    throw EFiscBoleto("CNPJ\\CPF: " + cnpjcpf + " do arquivo não corresponde aos dados do Cedente!");
  if (!conta.empty()) {
    // Compared as numbers, so leading zeros do not matter: "0123" matches "123".
    const bool agenciaOk = InteiroOuZero(agencia) == InteiroOuZero(text::OnlyDigits(b.Cedente.Agencia));
    bool contaOk;
    if (conferirCodigo) {
      contaOk = InteiroOuZero(conta) == InteiroOuZero(text::OnlyDigits(b.Cedente.CodigoCedente));
    } else {
      const std::string minha = text::OnlyDigits(b.Cedente.Conta);
      // The file's account must be the tail of the beneficiary's digits: "12345" matches
      // "0012345". The size test comes first because the subtraction would wrap around for a
      // shorter own account.
      contaOk = minha.size() >= conta.size() && minha.substr(minha.size() - conta.size()) == conta;
    }
    if (!agenciaOk || !contaOk)
      throw EFiscBoleto("Agencia: " + agencia + " \\ Conta: " + conta + " do arquivo não correspondem aos dados do Cedente!");
  }
  return true;
}

// ---- CNAB 400 --------------------------------------------------------------

std::string TFiscBancoClass::DescricaoMotivo(TFiscTipoOcorrencia tipo, const std::string& codigo) {
  // Numeric codes go to the integer overload and codes such as "A1" to the text one; the length
  // limit keeps std::stoi from overflowing.
  if (!codigo.empty() && text::AllDigits(codigo) && codigo.size() < 10)
    return CodMotivoRejeicaoToDescricao(tipo, std::stoi(codigo));
  return CodMotivoRejeicaoToDescricao(tipo, codigo);
}

std::string TFiscBancoClass::DefineNossoNumeroRetorno(std::string_view linha) {
  // LerNossoNumeroCompleto forces the maximum width. It makes a difference only where
  // DefineTamanhoNossoNumeroRetorno gives another width than the default below.
  const int largura = Boleto().LerNossoNumeroCompleto ? TamanhoMaximoNossoNum : DefineTamanhoNossoNumeroRetorno();
  return std::string(Campo(linha, static_cast<size_t>(DefinePosicaoNossoNumeroRetorno()), static_cast<size_t>(largura)));
}
int TFiscBancoClass::DefineTamanhoContaRetorno() { return TamanhoConta; }
int TFiscBancoClass::DefineTamanhoAgenciaRetorno() { return TamanhoAgencia; }
int TFiscBancoClass::DefinePosicaoNossoNumeroRetorno() {
  // Positions count from 1, as Campo expects. This one and the wallet position are applied to the
  // title's detail record in both layouts.
  return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240 ? 46 : 71;
}
int TFiscBancoClass::DefineTamanhoNossoNumeroRetorno() { return TamanhoMaximoNossoNum; }
int TFiscBancoClass::DefinePosicaoCarteiraRetorno() {
  return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240 ? 39 : 22;
}
int TFiscBancoClass::DefinePosicaoAgenciaRetorno() {
  // The two numbers refer to different records: 53 is read from the CNAB 240 file header, 26 from
  // the first detail record of a CNAB 400 file. The account position below works the same way.
  return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240 ? 53 : 26;
}
int TFiscBancoClass::DefinePosicaoContaRetorno() {
  return Boleto().LayoutRemessa == TFiscLayoutRemessa::c240 ? 59 : 30;
}
// Does nothing by default, so type 4 records are ignored. An implementation must accept a null
// title, which it gets when such a record comes before the first type 1 record.
void TFiscBancoClass::LerRetorno400Transacao4(TFiscTitulo*, const std::string&) {}

int TFiscBancoClass::DefinePosicaoAgenciaDigiretorno() {
  if (Boleto().LayoutRemessa != TFiscLayoutRemessa::c240)
    throw EFiscBoleto("Método DefinePosicaoAgenciaDigiretorno  não implementado CNAB400!");
  // Follows the five agency characters that start at 53.
  return 58;
}
int TFiscBancoClass::DefinePosicaoContaDigitoRetorno() {
  if (Boleto().LayoutRemessa != TFiscLayoutRemessa::c240)
    throw EFiscBoleto("Método DefinePosicaoContaDigitoRetorno  não implementado CNAB400!");
  // Follows the twelve account characters that start at 59. LerRetorno400 does not call this
  // method; it takes the character right after the account.
  return 71;
}
// Letters kept with the digits: a CNPJ may be alphanumeric.
std::string TFiscBancoClass::DefinerCnpjCPFRetorno240(const std::string& linha) { return cnab::Doc(Campo(linha, 19, 14)); }
std::string TFiscBancoClass::DefineSeuNumeroRetorno(const std::string& linha) {
  return std::string(Campo(linha, 106, 25));
}
std::string TFiscBancoClass::DefineNumeroDocumentoRetorno(const std::string& linha) {
  return std::string(Campo(linha, 59, static_cast<size_t>(TamanhoNumeroDocumento)));
}
std::string TFiscBancoClass::DefineDataOcorrenciaRetorno240(const std::string& linha) {
  // Turns "05032024" at 138 into "05/03/2024". LerRetorno240 keeps only the digits of the result
  // and reads them as day, month and year.
  return std::string(Campo(linha, 138, 2)) + "/" + std::string(Campo(linha, 140, 2)) + "/" +
         std::string(Campo(linha, 142, 4));
}
void TFiscBancoClass::DefineRejeicaoComplementoRetorno(const std::string& linha, TFiscTitulo& titulo) {
  // Blank and "00" codes are skipped; the others are kept as the file has
  // them and described by their number.
  for (size_t p = 214; p <= 222; p += 2) {
    const std::string codigo(Campo(linha, p, 2));
    const std::string aparado = text::Trim(codigo);
    if (aparado.empty() || aparado == "00") continue;
    titulo.MotivoRejeicaoComando.push_back(codigo);
    titulo.DescricaoMotivoRejeicaoComando.push_back(
        CodMotivoRejeicaoToDescricao(titulo.OcorrenciaOriginal.Tipo, InteiroOuZero(codigo)));
  }
}
// Hook called after the amounts and dates of a detail record other than T have been stored; by
// default it leaves the title as it is.
void TFiscBancoClass::DefineCanalLiquidacaoRetorno240(const std::string&, TFiscTitulo&) {}

// Checks the file, then its owner, then optionally fills the beneficiary, and only then replaces
// the titles. A file refused by one of these checks therefore leaves the current title list in
// place, though the file number and dates may already be overwritten.
void TFiscBancoClass::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  if (retorno.empty()) throw EFiscBoleto(b.NomeArqRetorno + " está vazio");
  const std::string& header = retorno.front();
  // A bank field that is not a number reads -1 and not 0, so it cannot be taken for a real bank
  // code.
  if (InteiroOuMenosUm(Campo(header, 77, 3)) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  // The size test keeps a lone header from being examined as its own trailer.
  if (retorno.size() < 2 || !retorno.back().starts_with("9"))
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");

  const std::string codigo = text::Trim(Campo(header, 27, 20));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  b.NumeroArquivo = InteiroOuZero(Campo(header, 109, 5));
  b.DataArquivo = Data6(header, 95);
  b.DataCreditoLanc = Data6(header, 380);

  // With only two records, retorno[1] is the trailer. The empty string marks a file without
  // movement and turns off the agency and account check below.
  const std::string detalhe = retorno.size() > 2 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(
      Campo(detalhe, static_cast<size_t>(DefinePosicaoAgenciaRetorno()), static_cast<size_t>(TamanhoAgencia)));
  const size_t posConta = static_cast<size_t>(DefinePosicaoContaRetorno());
  const size_t tamConta = static_cast<size_t>(DefineTamanhoContaRetorno());
  const std::string conta = text::Trim(Campo(detalhe, posConta, tamConta));
  const std::string digitoConta(Campo(detalhe, posConta + tamConta, 1));
  const int inscricao = InteiroOuZero(Campo(detalhe, 2, 2));
  // A CPF takes the last 11 of the 14 document characters: 7 to 17 instead of 4 to 17.
  const std::string documento = text::Trim(inscricao == 11 ? Campo(detalhe, 7, 11) : Campo(detalhe, 4, 14));

  // The document argument stays empty, so in this layout ownership rests on agency and account
  // here and on the company code next.
  if (!detalhe.empty()) ValidarDadosRetorno(agencia, conta, {}, false);
  // The configured code is padded to the field's 20 characters: "12345" must appear in the header
  // as fifteen zeros followed by 12345.
  if (!b.LeCedenteRetorno && codigo != text::PadLeft(b.Cedente.CodigoCedente, 20, '0'))
    throw EFiscBoleto("Código da Empresa do arquivo inválido");
  if (!detalhe.empty())
    b.Cedente.TipoInscricao = inscricao == 11 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  if (b.LeCedenteRetorno) {
    try {
      b.Cedente.SetCNPJCPF(documento);
    } catch (const std::exception&) {
      // A document that does not validate leaves the one the beneficiary has.
    }
    b.Cedente.CodigoCedente = codigo;
    b.Cedente.Nome = nome;
    b.Cedente.SetAgencia(agencia);
    // No agency digit is read from this layout, so a fixed one is stored.
    b.Cedente.AgenciaDigito = "0";
    b.Cedente.SetConta(conta);
    b.Cedente.ContaDigito = digitoConta;
  }

  // From here on the old titles are gone; the checks that can refuse the whole file have to stay
  // above.
  b.LimparTitulos();
  TFiscTitulo* titulo = nullptr;
  // Skips the header and the trailer. Writing i + 1 < size avoids subtracting from an unsigned
  // size.
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    // A type 4 record complements the title of the latest type 1 record, which titulo keeps track
    // of.
    if (l.starts_with("4")) {
      LerRetorno400Transacao4(titulo, l);
      continue;
    }
    if (!l.starts_with("1")) continue;
    const size_t n = i + 1;
    TFiscTitulo& t = b.CriarTituloNaLista();
    titulo = &t;
    const int ocorrencia = InteiroOuZero(Campo(l, 109, 2));
    t.SeuNumero = std::string(Campo(l, 38, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    // Set before the reason codes are read, because the motivo lambda uses it to look up
    // descriptions.
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    t.DataOcorrencia = Data6(l, 111);
    t.SetVencimento(Data6(l, 147));
    t.SetValorDocumento(Valor(l, 153, 13, n));
    t.ValorIOF = Valor(l, 215, 13, n);
    t.ValorAbatimento = Valor(l, 228, 13, n);
    t.ValorDesconto = Valor(l, 241, 13, n);
    // ValorMoraJuros is a double in whole currency units, unlike the scaled TFiscMoeda amounts
    // around it, hence the division.
    t.ValorMoraJuros = static_cast<double>(Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = Valor(l, 280, 13, n);
    t.ValorRecebido = Valor(l, 254, 13, n);
    t.ValorPago = t.ValorRecebido;
    t.SetNossoNumero(DefineNossoNumeroRetorno(l));
    t.SetCarteira(std::string(Campo(l, static_cast<size_t>(DefinePosicaoCarteiraRetorno()), 3)));
    t.ValorDespesaCobranca = Valor(l, 176, 13, n);
    t.ValorOutrasDespesas = Valor(l, 189, 13, n);
    // -1 tells an unreadable bank apart from a bank numbered 0.
    t.Liquidacao.Banco = InteiroOuMenosUm(Campo(l, 166, 3));
    t.Liquidacao.Agencia = std::string(Campo(l, 169, 4));
    t.Liquidacao.Origem.clear();
    t.DataCredito = Data6(l, 296);

    auto motivo = [&](const std::string& codigo) {
      t.MotivoRejeicaoComando.push_back(codigo);
      t.DescricaoMotivoRejeicaoComando.push_back(DescricaoMotivo(t.OcorrenciaOriginal.Tipo, codigo));
    };
    // Occurrence 19 carries a one-character answer at 295 in place of the reason codes. "A" is
    // accepted and anything else, a blank included, is described as "D - Desprezado"; the continue
    // skips the code loop.
    if (ocorrencia == 19) {
      const std::string aceite(Campo(l, 295, 1));
      t.MotivoRejeicaoComando.push_back(aceite);
      t.DescricaoMotivoRejeicaoComando.push_back(aceite == "A" ? "A - Aceito" : "D - Desprezado");
      continue;
    }
    // Each code as the file has it, "00" when blank.
    for (size_t p = 319; p <= 327; p += 2) {
      std::string codigo(Campo(l, p, 2));
      if (text::Trim(codigo).empty()) codigo = "00";
      // The digit test comes first because std::stoi throws on a code with no leading number; a
      // code with a letter counts as not zero.
      const bool zero = text::AllDigits(codigo) && std::stoi(codigo) == 0;
      if (p == 319) {
        // The first slot always leaves an entry. For the listed occurrences even "00" has its
        // description looked up: occurrence 6 with "00" goes through motivo, while occurrence 3
        // with "00" gets "Sem Motivo". The later slots are kept only when not zero, so 00, 05, 00,
        // 00, 00 gives two entries.
        if (Dentre(ocorrencia, {2, 6, 9, 10, 12, 13, 14, 15, 17, 33}) || !zero) {
          motivo(codigo);
        } else {
          t.MotivoRejeicaoComando.push_back("00");
          t.DescricaoMotivoRejeicaoComando.push_back("Sem Motivo");
        }
      } else if (!zero) {
        motivo(codigo);
      }
    }
  }
}

// ---- CNAB 240 --------------------------------------------------------------

void TFiscBancoClass::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  if (retorno.empty()) throw EFiscBoleto(b.NomeArqRetorno + " está vazio");
  const std::string& header = retorno.front();
  // The three characters must all be digits; otherwise -1 makes the bank comparison fail.
  const int banco = text::AllDigits(Campo(header, 1, 3)) ? InteiroOuZero(Campo(header, 1, 3)) : -1;
  if (banco != Numero) throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  // A file cut short loses titles silently unless its trailer is required.
  if (retorno.size() < 2 || Campo(retorno.back(), 8, 1) != "9")
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");

  b.DataArquivo = Data8(header, 144);
  b.NumeroArquivo = InteiroOuZero(Campo(header, 158, 6));
  const std::string documento = DefinerCnpjCPFRetorno240(header);
  // Only the document is checked in this layout; with agency and account empty, that part of
  // ValidarDadosRetorno is skipped.
  ValidarDadosRetorno({}, {}, documento, false);
  if (b.LeCedenteRetorno) {
    b.Cedente.Nome = text::Trim(Campo(header, 73, 30));
    // Not caught here, unlike in LerRetorno400: if the setter throws, reading stops before the
    // titles are cleared.
    b.Cedente.SetCNPJCPF(documento);
    b.Cedente.Convenio = text::Trim(Campo(header, 33, 20));
    b.Cedente.Agencia = text::Trim(Campo(header, static_cast<size_t>(DefinePosicaoAgenciaRetorno()), 5));
    b.Cedente.AgenciaDigito = std::string(Campo(header, static_cast<size_t>(DefinePosicaoAgenciaDigiretorno()), 1));
    // Positions 59 to 72 hold either the beneficiary code or the account with its digit. The two
    // readings overlap, so a layout that defines a code gets the code and leaves account and digit
    // untouched.
    if (!DefineCodigoCedente240().empty()) {
      b.Cedente.CodigoCedente = text::Trim(Campo(header, 59, 14));
    } else {
      b.Cedente.Conta = text::Trim(Campo(header, static_cast<size_t>(DefinePosicaoContaRetorno()), 12));
      b.Cedente.ContaDigito = std::string(Campo(header, static_cast<size_t>(DefinePosicaoContaDigitoRetorno()), 1));
    }
    b.Cedente.TipoInscricao = Campo(header, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  }

  b.LimparTitulos();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    // Position 8 is the record type; only detail records (3) matter, so batch headers and trailers
    // are passed over.
    if (Campo(l, 8, 1) != "3") continue;
    const size_t n = i + 1;
    // Segment T opens a title, and the detail record that follows completes it with amounts and
    // dates. A record of another segment found before any T has no title to fill and is dropped.
    if (Campo(l, 14, 1) == "T") {
      titulo = &b.CriarTituloNaLista();
      titulo->SetNossoNumero(DefineNossoNumeroRetorno(l));
      titulo->SeuNumero = DefineSeuNumeroRetorno(l);
      titulo->NumeroDocumento = DefineNumeroDocumentoRetorno(l);
      titulo->SetCarteira(std::string(
          Campo(l, static_cast<size_t>(DefinePosicaoCarteiraRetorno()), static_cast<size_t>(TamanhoCarteira))));
      // The title's characteristic: 1 to 5; another digit leaves it.
      const std::string carac(Campo(l, 58, 1));
      // A letter raises, while a digit outside 1 to 5, such as 7, passes and keeps the title's
      // current value.
      if (carac.size() == 1 && !text::AllDigits(carac))
        throw dfe::EConvertError("'" + carac + "' não é um valor inteiro válido");
      static constexpr TFiscCaracTitulo kCarac[] = {TFiscCaracTitulo::tcSimples, TFiscCaracTitulo::tcVinculada,
                                                    TFiscCaracTitulo::tcCaucionada, TFiscCaracTitulo::tcDescontada,
                                                    TFiscCaracTitulo::tcVendor};
      // The digit is turned into a zero-based index: "3" gives 2, tcCaucionada.
      if (carac >= "1" && carac <= "5") titulo->CaracTitulo = kCarac[carac[0] - '1'];
      titulo->SetVencimento(Data8(l, 74));
      titulo->SetValorDocumento(Valor(l, 82, 15, n));
      titulo->ValorDespesaCobranca = Valor(l, 199, 15, n);
      // Must come before DefineRejeicaoComplementoRetorno, which describes the codes according to
      // this occurrence.
      titulo->OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(InteiroOuZero(Campo(l, 16, 2)));
      DefineRejeicaoComplementoRetorno(l, *titulo);
    } else if (titulo) {
      titulo->ValorMoraJuros = static_cast<double>(Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = Valor(l, 33, 15, n);
      titulo->ValorAbatimento = Valor(l, 48, 15, n);
      titulo->ValorIOF = Valor(l, 63, 15, n);
      titulo->ValorRecebido = Valor(l, 78, 15, n);
      titulo->ValorOutrasDespesas = Valor(l, 108, 15, n);
      titulo->ValorOutrosCreditos = Valor(l, 123, 15, n);
      const std::string ocorrencia = text::OnlyDigits(DefineDataOcorrenciaRetorno240(l));
      // A date of 0 means none was read, so the title keeps the value it had; the credit date
      // follows the same rule.
      if (const TFiscData d = Data8(ocorrencia, 1)) titulo->DataOcorrencia = d;
      if (const TFiscData d = Data8(l, 146)) titulo->DataCredito = d;
      DefineCanalLiquidacaoRetorno240(l, *titulo);
    }
  }
}

}  // namespace quinvo::boleto
