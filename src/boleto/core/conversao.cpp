/*
 * Converts between the boleto enums and their texts, and turns the letters of an Interleaved 2 of
 * 5 bar code back into digits. Each enum has one table of rows, searched by text in Membro and by
 * member in Texto, so the public conversions are single calls that only pick the table. Reading
 * reports failure through a flag, writing through an empty string, and the bar code decoder by
 * raising. The decoder compares its input with the blocks Bloco draws for the pairs 00 to 99.
 */
#include "boleto/core/conversao.h"

#include <array>
#include <span>

#include "boleto/core/titulo.h"
#include "platform/base/text.h"

namespace quinvo::boleto::conversao {

namespace {

template <class E>
struct Linha {
  const char* texto;
  E membro;
};

// Row order matters in the tables that are read from text: the first row is also what an unknown
// text returns.
constexpr Linha<TOperacao> kOperacoes[] = {
    {"INCLUI_BOLETO", TOperacao::tpInclui},
    {"ALTERA_BOLETO", TOperacao::tpAltera},
    {"BAIXA_BOLETO", TOperacao::tpBaixa},
    {"CONSULTA_BOLETO", TOperacao::tpConsulta},
    {"GERA_TICKET", TOperacao::tpTicket},
    {"CONSULTA_BOLETO_DETALHE", TOperacao::tpConsultaDetalhe},
    {"PIX_CRIAR", TOperacao::tpPIXCriar},
    {"PIX_CANCELAR", TOperacao::tpPIXCancelar},
    {"PIX_CONSULTAR", TOperacao::tpPIXConsultar},
    {"CANCELAR_BOLETO", TOperacao::tpCancelar},
};
constexpr Linha<TFiscCodigoJuros> kJuros[] = {
    {"VALOR_POR_DIA", TFiscCodigoJuros::cjValorDia}, {"TAXA_MENSAL", TFiscCodigoJuros::cjTaxaMensal},
    {"ISENTO", TFiscCodigoJuros::cjIsento},          {"VALOR_MENSAL", TFiscCodigoJuros::cjValorMensal},
    {"TAXA_DIARIA", TFiscCodigoJuros::cjTaxaDiaria},
};
// Read only from text: no function here writes these names back.
constexpr Linha<TFiscCodigoNegativacao> kNegativacao[] = {
    {"NENHUM", TFiscCodigoNegativacao::cnNenhum},
    {"PROTESTAR", TFiscCodigoNegativacao::cnProtestarCorrido},
    {"PROTESTAR_UTEIS", TFiscCodigoNegativacao::cnProtestarUteis},
    {"DEVOLVER", TFiscCodigoNegativacao::cnNaoProtestar},
    {"NEGATIVAR", TFiscCodigoNegativacao::cnNegativar},
    {"NAO_NEGATIVAR", TFiscCodigoNegativacao::cnNaoNegativar},
    {"CANCELAMENTO", TFiscCodigoNegativacao::cnCancelamento},
    {"NEGATIVAR_UTEIS", TFiscCodigoNegativacao::cnNegativarUteis},
};
constexpr Linha<TTipo_Pagamento> kPagamento[] = {
    {"ACEITA_QUALQUER_VALOR", TTipo_Pagamento::tpAceita_Qualquer_Valor},
    {"ACEITA_VALORES_ENTRE_MINIMO_MAXIMO", TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo},
    {"NAO_ACEITA_VALOR_DIVERGENTE", TTipo_Pagamento::tpNao_Aceita_Valor_Divergente},
    {"SOMENTE_VALOR_MINIMO", TTipo_Pagamento::tpSomente_Valor_Minimo},
};
// An unknown text comes back as atSim with ok false, so the flag must be checked before the member
// is used.
constexpr Linha<TFiscAceiteTitulo> kAceite[] = {{"S", TFiscAceiteTitulo::atSim}, {"N", TFiscAceiteTitulo::atNao}};
constexpr Linha<TMetodoHTTP> kMetodos[] = {{"POST", TMetodoHTTP::htPOST},
                                           {"GET", TMetodoHTTP::htGET},
                                           {"PATCH", TMetodoHTTP::htPATCH},
                                           {"PUT", TMetodoHTTP::htPUT},
                                           {"DELETE", TMetodoHTTP::htDELETE}};
// Used only for writing, so the accents and mixed case reach the caller as they stand here.
constexpr Linha<TTipoAmbienteWS> kAmbientes[] = {{"Produção", TTipoAmbienteWS::tawsProducao},
                                                 {"Homologação", TTipoAmbienteWS::tawsHomologacao},
                                                 {"SandBox", TTipoAmbienteWS::tawsSandBox}};

// Sets ok on both outcomes, so the caller need not prepare it.
template <class E, size_t N>
E Membro(bool& ok, std::string_view s, const Linha<E> (&tabela)[N]) {
  // Both sides are upper-cased, so "pix_criar" finds PIX_CRIAR.
  const std::string procurado = text::UpperAscii(s);
  for (const Linha<E>& l : tabela) {
    if (procurado == text::UpperAscii(l.texto)) {
      ok = true;
      return l.membro;
    }
  }
  ok = false;
  return tabela[0].membro;
}

template <class E, size_t N>
std::string Texto(E v, const Linha<E> (&tabela)[N]) {
  for (const Linha<E>& l : tabela)
    if (l.membro == v) return l.texto;
  // A member without a row gives an empty text and no error.
  return {};
}

// The five elements of each digit, 'n' narrow and 'w' wide.
constexpr std::array<const char*, 10> kDigitos = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                                  "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};

// A pair drawn as one block: bars of the first digit, spaces of the second.
std::string Bloco(int par) {
  const char* barras = kDigitos[static_cast<size_t>(par / 10)];
  const char* espacos = kDigitos[static_cast<size_t>(par % 10)];
  std::string b(5, ' ');
  for (size_t i = 0; i < 5; ++i) {
    const bool barraLarga = barras[i] == 'w', espacoLargo = espacos[i] == 'w';
    // The letter tells the bar and the case tells the space: w or n for a wide or narrow bar,
    // upper case when the space after it is wide. Pair 38 joins "wwnnn" and "wnnwn" into "WwnNn".
    b[i] = barraLarga ? (espacoLargo ? 'W' : 'w') : (espacoLargo ? 'N' : 'n');
  }
  return b;
}

}  // namespace

TOperacao StrToOperacao(bool& ok, std::string_view s) { return Membro(ok, s, kOperacoes); }
TFiscCodigoJuros StrToCodigoJuros(bool& ok, std::string_view s) { return Membro(ok, s, kJuros); }
TFiscCodigoNegativacao StrToCodigoNegativacao(bool& ok, std::string_view s) { return Membro(ok, s, kNegativacao); }
TTipo_Pagamento StrToTipoPagamento(bool& ok, std::string_view s) { return Membro(ok, s, kPagamento); }
TFiscAceiteTitulo StrToAceiteTitulo(bool& ok, std::string_view s) { return Membro(ok, s, kAceite); }

std::string OperacaoToStr(TOperacao v) { return Texto(v, kOperacoes); }
std::string CodigoJurosToStr(TFiscCodigoJuros v) { return Texto(v, kJuros); }
std::string TipoPagamentoToStr(TTipo_Pagamento v) { return Texto(v, kPagamento); }
std::string AceiteTituloToStr(TFiscAceiteTitulo v) { return Texto(v, kAceite); }
std::string MetodoHTTPToStr(TMetodoHTTP v) { return Texto(v, kMetodos); }
std::string TipoAmbienteWSToStr(TTipoAmbienteWS v) { return Texto(v, kAmbientes); }

// Empty input gives an empty string. The check digit is not examined here; the digits come back as
// read.
std::string DecodificarBarrasITF25(std::string_view barras) {
  // Built once, on the first call, with the pair as index. The ten digit patterns all differ, so
  // no two blocks are equal and the first match is the only one.
  static const std::array<std::string, 100> kBlocos = [] {
    std::array<std::string, 100> b;
    for (int i = 0; i < 100; ++i) b[static_cast<size_t>(i)] = Bloco(i);
    return b;
  }();
  std::string limpo;
  // The start and stop marks are dropped wherever they appear, so that the blocks begin at offset
  // 0.
  for (char c : barras)
    if (c != '<' && c != '>') limpo += c;
  std::string digitos;
  // Advances a block at a time; a tail of fewer than five characters is not read.
  for (size_t p = 0; p + 5 <= limpo.size(); p += 5) {
    const std::string_view bloco = std::string_view(limpo).substr(p, 5);
    size_t par = 0;
    while (par < kBlocos.size() && kBlocos[par] != bloco) ++par;
    // The search ran off the table. The position in the message counts blocks from 1 with the
    // marks left out: offset 10 is block 3.
    if (par == kBlocos.size())
      throw quinvo::Exception("Bloco inválido encontrado: \"" + std::string(bloco) + "\" na posição " +
                        std::to_string(p / 5 + 1));
    // Writing tens and units apart keeps a leading zero: pair 7 gives "07".
    digitos += static_cast<char>('0' + par / 10);
    digitos += static_cast<char>('0' + par % 10);
  }
  return digitos;
}

}  // namespace quinvo::boleto::conversao
