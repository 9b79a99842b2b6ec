// The return pieces Bradesco's correspondent layouts share.
#include "boleto/core/cnab_bradesco_family.h"

#include "platform/base/text.h"

namespace quinvo::boleto::cnab {

// Rows of the code without a text are passed over, so a later row can still supply it. This is the
// difference from TFiscTabelaOcorrencias::Descricao(int), which stops at the first row of the code
// whatever its layout or text.
const char* DescricaoNoLayout(const TFiscTabelaOcorrencias& tabela, int codigo, TFiscLayoutRemessa layout) {
  const bool c240 = layout == TFiscLayoutRemessa::c240;
  for (const auto& o : tabela.Linhas()) {
    if (o.Codigo != codigo || !o.Descricao) continue;
    // A row marked for neither layout passes both tests. When a code has a So400 row before a
    // So240 one, a CNAB 240 query skips the first and takes the second.
    if ((o.Layouts == TFiscLayoutsCodigo::So240 && !c240) || (o.Layouts == TFiscLayoutsCodigo::So400 && c240)) continue;
    return o.Descricao;
  }
  return nullptr;
}

// The caller's calculator is reused and keeps these weights and this document afterwards, so
// another calculation with it has to set its own.
std::string DigitoModulo11P(dfe::TFiscCalcDigito& modulo, const std::string& documento) {
  modulo.CalculoPadrao();
  modulo.SetMultiplicadorInicial(2);
  modulo.SetMultiplicadorFinal(7);
  modulo.SetDocumento(documento);
  modulo.Calcular();
  const int r = modulo.ModuloFinal();
  // The two special cases go first, since 11 - r would give two digits for them: 10 and 11. For r
  // from 2 to 10 the result is one digit, for example 5 gives "6".
  return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

// Mensagem<I> counts from 0, so Mensagem<1> is the second line; the first one is left to the
// detail record.
std::vector<TFiscCampoEscrito> Mensagens400(std::initializer_list<TFiscCampoEscrito> resto) {
  using P = TFiscPictureCNAB;
  std::vector<TFiscCampoEscrito> c{{1, 1, P::Numerico, "2"},
                                   {2, 80, P::Texto, "Mensagem2", fonte::Mensagem<1>},
                                   {82, 80, P::Texto, "Mensagem3", fonte::Mensagem<2>},
                                   {162, 80, P::Texto, "Mensagem4", fonte::Mensagem<3>},
                                   {242, 80, P::Texto, "Mensagem5", fonte::Mensagem<4>}};
  c.insert(c.end(), resto);
  return c;
}

std::vector<TFiscCampoEscrito> MensagensComoDigitadas400(std::initializer_list<TFiscCampoEscrito> resto) {
  std::vector<TFiscCampoEscrito> c = Mensagens400(resto);
  // Entries 1 to 4 are the message lines because Mensagens400 puts the record type at index 0. A
  // field added there before or among them has to move these bounds.
  for (size_t i = 1; i <= 4; ++i) c[i].Picture = TFiscPictureCNAB::TextoLivre;
  return c;
}

namespace fonte::titulo {
namespace {
// Unchecked cast: the sources below may only be used with a context that is a
// TFiscRemessaTituloBradesco.
const TFiscRemessaTituloBradesco& Dados(const TFiscContextoRemessa& x) {
  return static_cast<const TFiscRemessaTituloBradesco&>(x);
}
}  // namespace
std::string Carteira(const TFiscContextoRemessa& x) { return Dados(x).Carteira; }
std::string Agencia(const TFiscContextoRemessa& x) { return Dados(x).Agencia; }
std::string Conta(const TFiscContextoRemessa& x) { return Dados(x).Conta; }
std::string Nosso(const TFiscContextoRemessa& x) { return Dados(x).Nosso; }
std::string Digito(const TFiscContextoRemessa& x) { return Dados(x).Digito; }
}  // namespace fonte::titulo

std::vector<TFiscCampoEscrito> MensagensComTitulo400(std::initializer_list<TFiscCampoEscrito> meio) {
  using P = TFiscPictureCNAB;
  namespace t = fonte::titulo;
  // `meio` has to fill positions 322 to 366 itself; the title block starts at 367 regardless.
  std::vector<TFiscCampoEscrito> c = Mensagens400(meio);
  const std::initializer_list<TFiscCampoEscrito> titulo = {
      {367, 3, P::Numerico, "Carteira", t::Carteira},     {370, 5, P::Numerico, "Agencia", t::Agencia},
      {375, 7, P::Numerico, "Conta", t::Conta},           {382, 1, P::Texto, "ContaDigito", fonte::ContaDigito},
      {383, 11, P::Numerico, "NossoNumero", t::Nosso},    {394, 1, P::Texto, "Digito", t::Digito},
      {395, 6, P::Numerico, "Sequencia", fonte::Sequencia}};
  c.insert(c.end(), titulo);
  return c;
}

}  // namespace quinvo::boleto::cnab

namespace quinvo::boleto::cnab::para {

// With day "00" the title keeps the due date it already has.
void VencimentoSeDia6(TFiscContextoRetorno& x, std::string_view v) {
  if (v.substr(0, 2) != "00") Vencimento6(x, v);
}

void DataCreditoSeNaoZero6(TFiscContextoRetorno& x, std::string_view v) {
  const std::string d = text::Trim(v);
  // Blank, non-numeric and all-zero fields leave the title's credit date alone; "000000" fails the
  // last test, "100524" passes.
  if (!d.empty() && text::AllDigits(d) && d.find_first_not_of('0') != std::string::npos)
    x.T().DataCredito = cnab::Data6(v, 1);
}

}  // namespace quinvo::boleto::cnab::para
