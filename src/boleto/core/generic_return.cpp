// The generic CNAB 240 return reader every layout inherits, with the
// ownership check of a return file.
#include <string_view>

#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

// Positions are 1-based; a line shorter than the field gives what it has.
std::string_view Campo(std::string_view linha, size_t inicio, size_t tamanho) {
  if (inicio - 1 >= linha.size()) return {};
  return linha.substr(inicio - 1, tamanho);
}

int InteiroOuZero(std::string_view s) {
  const std::string t = text::Trim(s);
  return text::AllDigits(t) && t.size() < 10 ? std::stoi(t) : 0;
}

// An amount field: digits in cents. Blanks read 0; anything else stops the
// reading naming the line, instead of a wrong amount entering the titles.
TFiscMoeda Valor(std::string_view linha, size_t inicio, size_t tamanho, size_t numeroLinha) {
  const std::string v = text::Trim(Campo(linha, inicio, tamanho));
  if (v.empty()) return 0;
  if (!text::AllDigits(v) || v.size() > 17)
    throw EFiscBoleto("Valor inválido na linha " + std::to_string(numeroLinha) + ", posição " +
                      std::to_string(inicio) + ": \"" + v + "\"");
  return std::stoll(v) * 100;
}

// "ddmmyyyy" read as a date when its digits are above 0, else 0.
TFiscData Data8(std::string_view linha, size_t inicio) {
  const std::string_view d = Campo(linha, inicio, 8);
  if (d.size() != 8 || !text::AllDigits(d) || InteiroOuZero(d) == 0) return 0;
  const int dia = InteiroOuZero(d.substr(0, 2));
  const int mes = InteiroOuZero(d.substr(2, 2));
  const int ano = InteiroOuZero(d.substr(4, 4));
  if (mes < 1 || mes > 12 || dia < 1 || dia > 31) return 0;
  return DataBoleto(ano, mes, dia);
}

}  // namespace

bool TFiscBancoClass::ValidarDadosRetorno(const std::string& agencia, const std::string& conta,
                                          const std::string& cnpjcpf, bool conferirCodigo) {
  TFiscBoleto& b = Boleto();
  if (b.LeCedenteRetorno) return true;
  if (!cnpjcpf.empty() && cnpjcpf != text::UpperLettersAndDigits(b.Cedente.CNPJCPF))
    throw EFiscBoleto("CNPJ\\CPF: " + cnpjcpf + " do arquivo não corresponde aos dados do Cedente!");
  if (!conta.empty()) {
    const bool agenciaOk = InteiroOuZero(agencia) == InteiroOuZero(text::OnlyDigits(b.Cedente.Agencia));
    bool contaOk;
    if (conferirCodigo) {
      contaOk = InteiroOuZero(conta) == InteiroOuZero(text::OnlyDigits(b.Cedente.CodigoCedente));
    } else {
      const std::string minha = text::OnlyDigits(b.Cedente.Conta);
      contaOk = minha.size() >= conta.size() && minha.substr(minha.size() - conta.size()) == conta;
    }
    if (!agenciaOk || !contaOk)
      throw EFiscBoleto("Agencia: " + agencia + " \\ Conta: " + conta + " do arquivo não correspondem aos dados do Cedente!");
  }
  return true;
}

void TFiscBancoClass::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  if (retorno.empty()) throw EFiscBoleto(b.NomeArqRetorno + " está vazio");
  const std::string& header = retorno.front();
  const int banco = text::AllDigits(Campo(header, 1, 3)) ? InteiroOuZero(Campo(header, 1, 3)) : -1;
  if (banco != Numero) throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  // A file cut short loses titles silently unless its trailer is required.
  if (retorno.size() < 2 || Campo(retorno.back(), 8, 1) != "9")
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");

  b.DataArquivo = Data8(header, 144);
  b.NumeroArquivo = InteiroOuZero(Campo(header, 158, 6));
  ValidarDadosRetorno({}, {}, text::OnlyDigits(Campo(header, 19, 14)), false);
  if (b.LeCedenteRetorno) {
    b.Cedente.Nome = text::Trim(Campo(header, 73, 30));
    b.Cedente.CNPJCPF = text::OnlyDigits(Campo(header, 19, 14));
    b.Cedente.Convenio = text::Trim(Campo(header, 33, 20));
    b.Cedente.Agencia = text::Trim(Campo(header, 53, 5));
    b.Cedente.AgenciaDigito = std::string(Campo(header, 58, 1));
    b.Cedente.Conta = text::Trim(Campo(header, 59, 12));
    b.Cedente.ContaDigito = std::string(Campo(header, 71, 1));
    b.Cedente.TipoInscricao = Campo(header, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  }

  b.ListadeBoletos().clear();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    if (Campo(l, 8, 1) != "3") continue;
    const size_t n = i + 1;
    if (Campo(l, 14, 1) == "T") {
      titulo = &b.CriarTituloNaLista();
      titulo->NossoNumero = text::Trim(Campo(l, 46, static_cast<size_t>(TamanhoMaximoNossoNum)));
      titulo->SeuNumero = text::Trim(Campo(l, 106, 25));
      titulo->NumeroDocumento = text::Trim(Campo(l, 59, static_cast<size_t>(TamanhoNumeroDocumento)));
      titulo->Carteira = text::Trim(Campo(l, 39, static_cast<size_t>(TamanhoCarteira)));
      titulo->Vencimento = Data8(l, 74);
      titulo->ValorDocumento = Valor(l, 82, 15, n);
      titulo->ValorDespesaCobranca = Valor(l, 199, 15, n);
      titulo->OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(InteiroOuZero(Campo(l, 16, 2)));
    } else if (titulo) {
      titulo->ValorMoraJuros = static_cast<double>(Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = Valor(l, 33, 15, n);
      titulo->ValorAbatimento = Valor(l, 48, 15, n);
      titulo->ValorIOF = Valor(l, 63, 15, n);
      titulo->ValorRecebido = Valor(l, 78, 15, n);
      titulo->ValorOutrasDespesas = Valor(l, 108, 15, n);
      titulo->ValorOutrosCreditos = Valor(l, 123, 15, n);
      if (const TFiscData d = Data8(l, 138)) titulo->DataOcorrencia = d;
      if (const TFiscData d = Data8(l, 146)) titulo->DataCredito = d;
    }
  }
}

}  // namespace quinvo::boleto
