// The CNAB 400 layout Caixa SICOB and Ailos share.
#include "boleto/banks/cnab_sicob400.h"

#include "boleto/banks/layout_rules.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_layout_names.h"
#include "platform/base/text.h"

namespace quinvo::boleto::sicob400 {

namespace {

using namespace cnab::layout_names;

// Adds this layout's codes to the common ones. Both cancel instructions share "10", so the
// distinction between them is lost once written.
constexpr auto kMovimentos = cnab::Concat(cnab::kMovimentosComuns, {
    {T::toRemessaAlterarControleParticipante, "07"},
    {T::toRemessaAlterarNumeroControle, "08"},
    {T::toRemessaProtestar, "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "10"},
    {T::toRemessaCancelarInstrucaoProtesto, "10"},
    {T::toRemessaDispensarJuros, "11"},
    {T::toRemessaAlterarNomeEnderecoSacado, "12"},
    {T::toRemessaOutrasOcorrencias, "31"},
    {T::toRemessaCancelarDesconto, "32"},
});
constexpr cnab::TFiscSiglaTexto kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"},
                                               {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};

// The order of the rows matters as well as their positions: the Detalhe... functions below cut
// this table by index into rows 0-2, 3, 4-5 and 6 onward. A new row shifts those cuts, and the
// static_assert stops the build if the checked rows move.
constexpr cnab::TFiscCampoLido kDetalhe[] = {
    {39, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {109, 2, [](Y& x, std::string_view v) {
       // The kind comes from the code table of the bank being read, through x.Layout; text that is
       // not a number is looked up as 0.
       x.T().OcorrenciaOriginal.Tipo = x.Layout.CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(v, 0))); }},
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {182, 7, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {189, 13, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {215, 13, para::Valor<&TFiscTitulo::ValorIOF>},
    {228, 13, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {241, 13, para::Valor<&TFiscTitulo::ValorDesconto>},
    {267, 13, para::MoraJuros},
    {280, 13, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
};

}  // namespace

std::string Movimento(TFiscTipoOcorrencia tipo) { return cnab::Movimento(kMovimentos, tipo, "01"); }

// Compares as numbers, so 7 finds "07"; this requires every code in the table to be numeric, as
// std::stoi throws otherwise. The first match wins, and an unknown code reads as registration.
TFiscTipoOcorrencia TipoRemessa(int codigo) {
  for (const auto& m : kMovimentos)
    if (std::stoi(m.Codigo) == codigo) return m.Tipo;
  return T::toRemessaRegistrar;
}

// senao answers for a kind outside the table and must not be null, since it becomes a std::string.
std::string Especie(std::string_view especie, const char* senao) {
  const char* c = cnab::Procurar(kEspecies, especie);
  return c ? c : senao;
}

const cnab::TFiscRegistroEscrito& Trailer() {
  // Built on the first call, so other static objects may use it whatever the initialization order,
  // and the reference stays valid afterwards.
  static const cnab::TFiscRegistroEscrito kTrailer(
      400, {{1, 1, P::Numerico, "9"}, {2, 393, P::Texto, ""}, {395, 6, P::Numerico, "Sequencia", cnab::fonte::Sequencia}});
  return kTrailer;
}

void LerCabecalho(TFiscBancoClass& banco, TFiscBoleto& b, std::string_view header, size_t inicioCodigo, size_t tamanhoCodigo,
                  size_t inicioNumero, size_t tamanhoNumero, bool simples) {
  // The fallback of -1 makes a blank or non-numeric bank field fail the comparison. Nothing in b
  // has been changed yet.
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != banco.Numero) {
    const std::string mensagem = b.NomeArqRetorno + "não é um arquivo de retorno do " + banco.Nome;
    // The flag changes only the exception's type, which decides the handlers that can catch it.
    if (simples) throw quinvo::Exception(mensagem);
    throw EFiscBoleto(mensagem);
  }
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string agenciaDigito(Campo(header, 31, 1));
  const std::string conta = text::Trim(Campo(header, 32, 8));
  const std::string contaDigito(Campo(header, 40, 1));
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string codigo(Campo(header, inicioCodigo, tamanhoCodigo));
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, inicioNumero, tamanhoNumero), 0));
  b.DataArquivo = cnab::Data6(header, 95);
  // Runs while b.Cedente still holds the company's own data. A throw here leaves that data as it
  // was, though the file's number and date are already replaced.
  banco.ValidarDadosRetorno(agencia, conta, {}, false);
  TFiscCedente& c = b.Cedente;
  c.Nome = nome;
  c.SetAgencia(agencia);
  c.AgenciaDigito = agenciaDigito;
  c.SetConta(conta);
  c.ContaDigito = contaDigito;
  c.CodigoCedente = codigo;
}

std::span<const cnab::TFiscCampoLido> Detalhe() { return kDetalhe; }

// The detail table in the parts a reader that keeps the reason right after
// the occurrence takes one by one.
static_assert(kDetalhe[2].Inicio == 109 && kDetalhe[3].Inicio == 111 && kDetalhe[4].Inicio == 182 &&
              kDetalhe[6].Inicio == 215);
// Includes the occurrence row, so these rows must be applied before Motivo, which needs the
// title's kind.
std::span<const cnab::TFiscCampoLido> DetalheIdentificacao() { return std::span(kDetalhe).first(3); }
std::span<const cnab::TFiscCampoLido> DetalheDataOcorrencia() { return std::span(kDetalhe).subspan(3, 1); }
std::span<const cnab::TFiscCampoLido> DetalheDespesas() { return std::span(kDetalhe).subspan(4, 2); }
std::span<const cnab::TFiscCampoLido> DetalheValores() { return std::span(kDetalhe).subspan(6); }

void Motivo(cnab::TFiscContextoRetorno& x, bool conversao) {
  const int64_t ocorrencia = regras::InteiroOu(Campo(x.Linha, 109, 2), 0);
  // Reasons are kept only for occurrences 2 to 10; other codes and unreadable ones add nothing.
  if (ocorrencia < 2 || ocorrencia > 10) return;
  TFiscTitulo& t = x.T();
  const std::string_view campo = Campo(x.Linha, 87, 2);
  const std::string motivo = conversao ? regras::MotivoConvertido(campo) : regras::Motivo(campo, x.NumeroLinha);
  // Both lists grow together, so the description at an index belongs to the reason at the same
  // index.
  t.MotivoRejeicaoComando.push_back(motivo);
  t.DescricaoMotivoRejeicaoComando.push_back(
      x.Layout.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(regras::InteiroOu(motivo, 0))));
}

}  // namespace quinvo::boleto::sicob400
