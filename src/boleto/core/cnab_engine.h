#pragma once
// The CNAB engine every bank layout is written over. A bank is data:
//  - its records as field tables: position, width, picture (the picture
//    gives the fill and alignment: numeric fields zeros on the left, text
//    fields blanks on the right), a fixed text or the source of the value;
//  - its return records as tables of the fields read and where each goes;
//  - its movement, occurrence and reason codes as tables;
// and what a table cannot say (a check digit, the barcode free field, a
// numbering rule) is a small named rule of that bank. One writer builds
// every record and one reader walks every return file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/core/banco_class.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_record.h"
#include "boleto/core/titulo.h"
#include "platform/base/text.h"

namespace quinvo::boleto::cnab {

// ---- the small values every layout writes ---------------------------------

// A number in two digits ("07").
std::string Dois(int n);
// A document (CNPJ, CPF) or code as its letters and digits only, upper case.
std::string Doc(std::string_view s);
// Whether a document read from a file is the one registered: both as their
// letters and digits, upper case, leading zeros left out, compared as text
// (an alphanumeric CNPJ is no number). An empty one is no document.
bool MesmoDocumento(std::string_view lido, std::string_view cadastrado);
// A date as "ddmmyy" / "ddmmyyyy", all zeros when there is none.
std::string D6(TFiscData d);
std::string D8(TFiscData d);
// The last `n` characters (the whole text when shorter).
std::string Ultimos(std::string_view s, size_t n);
// The first `n` characters (the whole text when shorter).
std::string Primeiros(std::string_view s, size_t n);

// ---- code tables ----------------------------------------------------------

// Which layouts a code belongs to.
enum class TFiscLayoutsCodigo : uint8_t { Ambos, So240, So400 };

// One occurrence code: its number, the kind it stands for and its text.
struct TFiscOcorrenciaCNAB {
  int Codigo;
  TFiscTipoOcorrencia Tipo;
  const char* Descricao = nullptr;
  TFiscLayoutsCodigo Layouts = TFiscLayoutsCodigo::Ambos;
};

// A bank's occurrence table, read both ways. The first row of a code (or of
// a kind) wins, so a table lists the preferred code of a kind first.
class TFiscTabelaOcorrencias {
 public:
  constexpr TFiscTabelaOcorrencias(std::span<const TFiscOcorrenciaCNAB> linhas) : fLinhas(linhas) {}
  // The kind of a code in that layout; `senao` when the table lacks it.
  TFiscTipoOcorrencia Tipo(int codigo, TFiscLayoutRemessa layout,
                           TFiscTipoOcorrencia senao = TFiscTipoOcorrencia::toRetornoOutrasOcorrencias) const;
  // The code of a kind in that layout, none when the table lacks it.
  std::optional<int> Codigo(TFiscTipoOcorrencia tipo, TFiscLayoutRemessa layout) const;
  // The text of a code (any layout), null when the table lacks it.
  const char* Descricao(int codigo) const;
  // The text of the code of a kind in that layout, null when none.
  const char* Descricao(TFiscTipoOcorrencia tipo, TFiscLayoutRemessa layout) const;
  std::span<const TFiscOcorrenciaCNAB> Linhas() const { return fLinhas; }
  // Whether a row belongs to that layout.
  static bool Serve(const TFiscOcorrenciaCNAB& o, TFiscLayoutRemessa layout);

 private:
  std::span<const TFiscOcorrenciaCNAB> fLinhas;
};

// A code and its text (reasons, settlement channels, species).
struct TFiscCodigoTexto {
  int Codigo;
  const char* Texto;
};
// The text of a numbered code, null when the table lacks it.
const char* Procurar(std::span<const TFiscCodigoTexto> tabela, int codigo);
// A code written with letters ("A1", "DM") and its text.
struct TFiscSiglaTexto {
  const char* Sigla;
  const char* Texto;
};
const char* Procurar(std::span<const TFiscSiglaTexto> tabela, std::string_view sigla);

// A remittance movement: the kind of a title's command and the code the
// bank writes for it.
struct TFiscMovimentoCNAB {
  TFiscTipoOcorrencia Tipo;
  const char* Codigo;
};
// The bank's code of a title's command, `senao` when the table lacks it.
std::string Movimento(std::span<const TFiscMovimentoCNAB> tabela, TFiscTipoOcorrencia tipo, std::string_view senao);

// The commands the layouts number alike, the first rows of their movement
// tables: baixa 02, abatimento 04 and its cancelling 05, due date 06; the
// FEBRABAN CNAB 240 ones add desconto 07, its cancelling 08 and protesto 09;
// the FEBRABAN CNAB 400 ones protesto for bankruptcy 03, the participant's
// control 07, the control number 08 and protesto 09.
inline constexpr TFiscMovimentoCNAB kMovimentosComuns[] = {
    {TFiscTipoOcorrencia::toRemessaBaixar, "02"},
    {TFiscTipoOcorrencia::toRemessaConcederAbatimento, "04"},
    {TFiscTipoOcorrencia::toRemessaCancelarAbatimento, "05"},
    {TFiscTipoOcorrencia::toRemessaAlterarVencimento, "06"},
};
inline constexpr TFiscMovimentoCNAB kMovimentosFebraban400[] = {
    {TFiscTipoOcorrencia::toRemessaBaixar, "02"},
    {TFiscTipoOcorrencia::toRemessaProtestoFinsFalimentares, "03"},
    {TFiscTipoOcorrencia::toRemessaConcederAbatimento, "04"},
    {TFiscTipoOcorrencia::toRemessaCancelarAbatimento, "05"},
    {TFiscTipoOcorrencia::toRemessaAlterarVencimento, "06"},
    {TFiscTipoOcorrencia::toRemessaAlterarControleParticipante, "07"},
    {TFiscTipoOcorrencia::toRemessaAlterarNumeroControle, "08"},
    {TFiscTipoOcorrencia::toRemessaProtestar, "09"},
};
// A bank's table from shared rows and its own, in the order given (movements
// are searched, fields read, in that order).
template <class T, size_t N, size_t M>
constexpr std::array<T, N + M> Concat(std::span<const T, N> primeiras, std::span<const T, M> depois) {
  std::array<T, N + M> tabela{};
  for (size_t i = 0; i < N; ++i) tabela[i] = primeiras[i];
  for (size_t i = 0; i < M; ++i) tabela[N + i] = depois[i];
  return tabela;
}
template <class T, size_t N, size_t M>
constexpr std::array<T, N + M> Concat(const std::array<T, N>& comuns, const T (&proprias)[M]) {
  return Concat(std::span<const T, N>(comuns), std::span<const T, M>(proprias));
}
template <class T, size_t N, size_t M>
constexpr std::array<T, N + M> Concat(const T (&comuns)[N], const T (&proprias)[M]) {
  return Concat(std::span<const T, N>(comuns), std::span<const T, M>(proprias));
}
template <class T, size_t N, size_t M>
constexpr std::array<T, N + M> Concat(const T (&proprias)[N], std::span<const T, M> comuns) {
  return Concat(std::span<const T, N>(proprias), comuns);
}
template <class T, size_t N, size_t M>
constexpr std::array<T, N + M> Concat(std::span<const T, N> comuns, const T (&proprias)[M]) {
  return Concat(comuns, std::span<const T, M>(proprias));
}
inline constexpr auto kMovimentosFebraban240 = Concat(kMovimentosComuns, {
    {TFiscTipoOcorrencia::toRemessaConcederDesconto, "07"},
    {TFiscTipoOcorrencia::toRemessaCancelarDesconto, "08"},
    {TFiscTipoOcorrencia::toRemessaProtestar, "09"},
});

// ---- records written ------------------------------------------------------

// What a record is written from: the slip, its beneficiary, the title (none
// in headers and trailers) and the running counters. A bank that needs
// values of its own derives from it and writes its tables over the derived
// type.
struct TFiscContextoRemessa {
  TFiscBancoClass& Layout;  // the bank's layout (its rules: check digits, numbering)
  TFiscBoleto& Boleto;
  const TFiscCedente& Cedente;
  const TFiscTitulo* Titulo = nullptr;
  int Banco = 0;              // the bank's number (every CNAB 240 record opens with it)
  int64_t Sequencia = 0;      // the record's sequence number in the file (or batch)
  int64_t NumeroRemessa = 0;  // the remittance number
  std::string Movimento{};    // the title's movement code
  const TFiscTitulo& T() const { return *Titulo; }
  const TFiscSacado& S() const { return Titulo->Sacado; }
  // The 4-character instruction area of the title by the layout's own
  // operation (which may rewrite the title's instructions).
  std::string InstrucoesProtestoBaixa() const;
};

// The source of a field's value. A bank whose records need values of its
// own derives its context from TFiscContextoRemessa and casts back in its
// sources.
using TFiscFonteCNAB = std::string (*)(const TFiscContextoRemessa&);

// One field of a record written: a fixed text, or the source of its value.
struct TFiscCampoEscrito {
  int Inicio;
  int Tamanho;
  TFiscPictureCNAB Picture;
  const char* Fixo = nullptr;
  TFiscFonteCNAB Valor = nullptr;
  const char* Nome = "";

  // A fixed field.
  constexpr TFiscCampoEscrito(int inicio, int tamanho, TFiscPictureCNAB picture, const char* fixo)
      : Inicio(inicio), Tamanho(tamanho), Picture(picture), Fixo(fixo) {}
  // A field with a source; the name is what checks report it by.
  constexpr TFiscCampoEscrito(int inicio, int tamanho, TFiscPictureCNAB picture, const char* nome, TFiscFonteCNAB valor)
      : Inicio(inicio), Tamanho(tamanho), Picture(picture), Valor(valor), Nome(nome) {}
};

// A record layout written by the one writer: `Montar` takes each source in
// turn and fits the values into the table (raising EFiscBoleto on a value a
// field refuses); `Campos` is the plain table the checks read. The numeric
// fields of a CNPJ/CPF ("CNPJCPF", "CNPJCPFSacado", "CNPJCPFAvalista",
// "NumeroInscricao") keep the letters of an alphanumeric CNPJ: their
// picture becomes TFiscPictureCNAB::Documento.
class TFiscRegistroEscrito {
 public:
  TFiscRegistroEscrito(int tamanho, std::initializer_list<TFiscCampoEscrito> campos)
      : TFiscRegistroEscrito(tamanho, std::vector<TFiscCampoEscrito>(campos)) {}
  TFiscRegistroEscrito(int tamanho, const std::vector<TFiscCampoEscrito>& campos);
  std::string Montar(const TFiscContextoRemessa& x) const;
  // The record appended to a file as its next line: x.Sequencia becomes
  // the number of lines already written plus one.
  void Acrescentar(TFiscContextoRemessa& x, std::vector<std::string>& remessa) const;
  std::span<const TFiscCampoCNAB> Campos() const { return fCampos; }
  int Tamanho() const { return fTamanho; }
  operator std::span<const TFiscCampoCNAB>() const { return fCampos; }

 private:
  int fTamanho;
  std::vector<TFiscCampoCNAB> fCampos;
  std::vector<TFiscFonteCNAB> fFontes;
};

// A CNAB 240 segment: the 17 positions every segment starts with (bank,
// batch 0001, record kind 3, sequence, letter, blank, movement), then the
// rest.
std::vector<TFiscCampoEscrito> Segmento240(const char* letra, std::initializer_list<TFiscCampoEscrito> resto);

// Sources the layouts share, as most records write them.
namespace fonte {
using C = TFiscContextoRemessa;
std::string Sequencia(const C& x);
std::string NumeroRemessa(const C& x);
std::string NomeCedente(const C& x);
std::string CNPJCPFCedente(const C& x);  // letters and digits
std::string Convenio(const C& x);
std::string Agencia(const C& x);  // digits
std::string AgenciaDigito(const C& x);
std::string Conta(const C& x);
std::string ContaDigito(const C& x);
// The file's date and time from the slip's clock.
std::string DataArquivo6(const C& x);
std::string DataArquivo8(const C& x);
std::string HoraArquivo(const C& x);
// The title's fields.
std::string SeuNumero(const C& x);
std::string NumeroDocumento(const C& x);
std::string Vencimento6(const C& x);
std::string Vencimento8(const C& x);
std::string DataDocumento6(const C& x);
std::string DataDocumento8(const C& x);
std::string ValorDocumento(const C& x);  // cents
std::string ValorDesconto(const C& x);
std::string ValorIOF(const C& x);
std::string ValorAbatimento(const C& x);
std::string Aceite(const C& x);  // "A" or "N"
std::string Movimento(const C& x);
// The payer's fields as they stand (the field's picture fits them).
std::string CNPJCPFSacado(const C& x);  // letters and digits
std::string NomeSacado(const C& x);
std::string Bairro(const C& x);
std::string CEP(const C& x);  // digits
std::string Cidade(const C& x);
std::string UF(const C& x);
std::string CNPJCPFAvalista(const C& x);
std::string NomeAvalista(const C& x);
}  // namespace fonte

// ---- records read ---------------------------------------------------------

// Where a return record is read into: the slip, the title being read (none
// in headers), the line and its number in the file (1-based, for messages).
struct TFiscContextoRetorno {
  TFiscBancoClass& Layout;
  TFiscBoleto& Boleto;
  TFiscTitulo* Titulo = nullptr;
  std::string_view Linha{};
  size_t NumeroLinha = 0;
  size_t Inicio = 0, Tamanho = 0;  // the field being read
  // Layouts whose returns read an amount that is not a number as 0 set
  // this; otherwise such an amount stops the reading naming the line.
  bool ValorIlegivelZero = false;
  TFiscTitulo& T() const { return *Titulo; }
};

// The amount in cents of the field being read, by the context's rule.
TFiscMoeda ValorLido(const TFiscContextoRetorno& x);

// One field of a return record and what takes its value.
struct TFiscCampoLido {
  int Inicio;
  int Tamanho;
  void (*Destino)(TFiscContextoRetorno&, std::string_view valor);
};

// The one reader of a record: every field of the table in turn.
void LerRegistro(std::span<const TFiscCampoLido> campos, TFiscContextoRetorno& x);

// Destinations the layouts share (the title's fields as most returns give
// them). Amounts in cents that are not numbers stop the reading naming the
// line, or read 0 where the context says so; setters that refuse a value
// name the line too.
namespace para {
// The field as it stands, or trimmed.
template <std::string TFiscTitulo::*M>
void Texto(TFiscContextoRetorno& x, std::string_view v) { (x.T().*M).assign(v); }
template <std::string TFiscTitulo::*M>
void Aparado(TFiscContextoRetorno& x, std::string_view v);
// An amount in cents.
template <TFiscMoeda TFiscTitulo::*M>
void Valor(TFiscContextoRetorno& x, std::string_view) { x.T().*M = ValorLido(x); }
// A "ddmmyy" / "ddmmyyyy" date (no date when zeros).
template <TFiscData TFiscTitulo::*M>
void Data6(TFiscContextoRetorno& x, std::string_view v) { x.T().*M = cnab::Data6(v, 1); }
template <TFiscData TFiscTitulo::*M>
void Data8(TFiscContextoRetorno& x, std::string_view v) { x.T().*M = cnab::Data8(v, 1); }
void NossoNumero(TFiscContextoRetorno& x, std::string_view v);
void Carteira(TFiscContextoRetorno& x, std::string_view v);
void Vencimento6(TFiscContextoRetorno& x, std::string_view v);
void Vencimento8(TFiscContextoRetorno& x, std::string_view v);
void ValorDocumento(TFiscContextoRetorno& x, std::string_view v);
// The interest amount (a floating value in the title) from cents.
void MoraJuros(TFiscContextoRetorno& x, std::string_view v);
}  // namespace para

// One kind of return record: the text that tells it (at the walk's key
// position), whether it opens a new title, its fields, and the bank's rule
// for what the table cannot say (run after the fields).
struct TFiscRegistroLido {
  const char* Chave;
  bool NovoTitulo;
  std::span<const TFiscCampoLido> Campos;
  void (*Regra)(TFiscContextoRetorno&) = nullptr;
};

// The one walk of a return file's detail lines, from `primeira` to before
// `fim` (0-based): each line's key (`inicioChave`, `tamanhoChave`) picks its
// record; lines of no record, and records of a title read before any title
// opened, are passed over.
void LerDetalhes(const std::vector<std::string>& retorno, size_t primeira, size_t fim, int inicioChave,
                 int tamanhoChave, std::span<const TFiscRegistroLido> registros, TFiscContextoRetorno& x);
// The body of a return file read into the slip: its list of titles
// emptied, then every line between the header (first) and the trailer
// (last) read as a detail, the one-letter key at `inicioChave`.
inline void ReadReturnBody(TFiscBancoClass& layout, TFiscBoleto& boleto, const std::vector<std::string>& retorno,
                           int inicioChave, std::span<const TFiscRegistroLido> registros,
                           bool valorIlegivelZero = false) {
  boleto.LimparTitulos();
  TFiscContextoRetorno x{layout, boleto};
  x.ValorIlegivelZero = valorIlegivelZero;
  LerDetalhes(retorno, 1, retorno.empty() ? 0 : retorno.size() - 1, inicioChave, 1, registros, x);
}

// Runs a title setter of a return line; a refusal stops the reading with
// the setter's own error, as it stands.
void NaLinha(size_t numeroLinha, const std::function<void()>& f);

// ---- template definitions -------------------------------------------------

template <std::string TFiscTitulo::*M>
void para::Aparado(TFiscContextoRetorno& x, std::string_view v) {
  x.T().*M = text::Trim(v);
}

// ---- shared by the Banco do Brasil family ---------------------------------
// (Banco do Brasil, its Sicoob accounts, Banco da Amazônia); the tariff
// reasons serve any FEBRABAN layout.

// The walk of a CNAB 240 return's segments: the lines from the second to
// the last but one whose record type (position 8) is "3", each picked by its
// segment letter (position 14); any other line is passed over.
void LerSegmentos240(const std::vector<std::string>& retorno, std::span<const TFiscRegistroLido> registros,
                     TFiscContextoRetorno& x);

// A CNAB 240 segment whose first 8 positions (bank, batch, record kind) are
// one fixed text, then the sequence, the letter, a blank and the movement,
// then the rest.
std::vector<TFiscCampoEscrito> Segmento240Fixo(const char* inicio, const char* letra,
                                               std::initializer_list<TFiscCampoEscrito> resto);

namespace para {
// The occurrence of a CNAB 400 detail through the layout's table; the
// settlement codes (5 to 8, 15, 46) also keep their code, as read (`comoLido`,
// "06") or as a number ("6"), and the text of the occurrence.
void OcorrenciaLiquidacao400(TFiscContextoRetorno& x, std::string_view codigo, bool comoLido);
}  // namespace para

// The reasons of a tariff debit (occurrence 28) as the FEBRABAN layout
// numbers and words them, 1 to 20 ("01-Tarifa de Extrato de Posição"):
// kTarifasFebraban below.
std::span<const TFiscCodigoTexto> MotivosTarifas();

// The reason lists Banco do Brasil words and Banco da Amazônia repeats: of
// a write-off (0 to 90; reason 15 differs by bank and layout and is not
// here), a settlement (CNAB 400), a confirmed entry, and a change of the
// collection kind.
std::span<const TFiscCodigoTexto> MotivosBaixaBrasil();
std::span<const TFiscCodigoTexto> MotivosLiquidacaoBrasil();
std::span<const TFiscCodigoTexto> MotivosConfirmacaoBrasil();
std::span<const TFiscCodigoTexto> MotivosTipoCobrancaBrasil();

// The fields of a CNAB 400 return detail the family reads alike: the
// occurrence date (111), document number (117), due date (147), amount
// (153), credit date (176, when not zeros), charges (182, 7 digits), other
// expenses (189), IOF (215), rebate (228), discount (241), amount received
// (254), interest (267) and other credits (280).
std::span<const TFiscCampoLido> DetalheLido400Brasil();

// ---- return amounts most layouts read alike (Sicredi, Sicoob) ----------------

namespace para {
// A "ddmmyyyy" date only when its day and month digits are not all zeros.
template <TFiscData TFiscTitulo::*M>
void Data8SeNaoZero(TFiscContextoRetorno& x, std::string_view v) {
  if (InteiroOuZero(Campo(v, 1, 6)) != 0) x.T().*M = cnab::Data8(v, 1);
}
// The amounts of a FEBRABAN segment U: interest, discount, rebate, IOF,
// paid, received, other costs and other credits (18 to 137).
inline constexpr TFiscCampoLido kValoresSegmentoU[] = {
    {18, 15, MoraJuros},
    {33, 15, Valor<&TFiscTitulo::ValorDesconto>},
    {48, 15, Valor<&TFiscTitulo::ValorAbatimento>},
    {63, 15, Valor<&TFiscTitulo::ValorIOF>},
    {78, 15, Valor<&TFiscTitulo::ValorPago>},
    {93, 15, Valor<&TFiscTitulo::ValorRecebido>},
    {108, 15, Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {123, 15, Valor<&TFiscTitulo::ValorOutrosCreditos>},
};
// The amounts of the segment U of the layouts that give no paid amount:
// interest, discount, rebate, IOF, received (78), other costs and other
// credits.
inline constexpr TFiscCampoLido kValoresSegmentoURecebido[] = {
    {18, 15, MoraJuros},
    {33, 15, Valor<&TFiscTitulo::ValorDesconto>},
    {48, 15, Valor<&TFiscTitulo::ValorAbatimento>},
    {63, 15, Valor<&TFiscTitulo::ValorIOF>},
    {78, 15, Valor<&TFiscTitulo::ValorRecebido>},
    {108, 15, Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {123, 15, Valor<&TFiscTitulo::ValorOutrosCreditos>},
};
// The amounts of a CNAB 400 return detail, 13 positions each in cents:
// document 153 (through its setter), collection fee 176, other expenses
// 189, IOF 215, rebate 228, discount 241, received 254, interest 267 and
// other credits 280.
inline constexpr TFiscCampoLido kValores400[] = {
    {153, 13, ValorDocumento},
    {176, 13, Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {189, 13, Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {215, 13, Valor<&TFiscTitulo::ValorIOF>},
    {228, 13, Valor<&TFiscTitulo::ValorAbatimento>},
    {241, 13, Valor<&TFiscTitulo::ValorDesconto>},
    {254, 13, Valor<&TFiscTitulo::ValorRecebido>},
    {267, 13, MoraJuros},
    {280, 13, Valor<&TFiscTitulo::ValorOutrosCreditos>},
};
// The six most CNAB 400 return details give at 215-292 (IOF on), and the
// last five (rebate on, 228 to 292).
inline constexpr std::span<const TFiscCampoLido, 6> kValoresDetalhe400ComIOF = std::span(kValores400).last<6>();
inline constexpr std::span<const TFiscCampoLido, 5> kValoresDetalhe400 = std::span(kValores400).last<5>();
}  // namespace para

// ---- the FEBRABAN fee reasons (Ailos, Caixa SICOB) --------------------------

// The fee reasons 01 to 20 as "NN-text"; a layout that words fewer takes
// the first ones.
inline constexpr TFiscCodigoTexto kTarifasFebraban[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
    {12, "12-Tarifa Sobre Devolução de Título Vencido"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Tarifa Sobre Rateio de Crédito"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Tarifa Sobre Prorrogação de Vencimento"},
    {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};

// ---- address lines ---------------------------------------------------------

// Parts of an address (street, number, complement...) each trimmed and
// joined with single blanks, the empty ones left out.
std::string Juntar(std::initializer_list<std::string> partes);

// ---- rows of an occurrence table ------------------------------------------

// The row of a code, or of a kind, in a layout: the first one, as the
// table's own lookups take it; null when the table lacks it. For tables
// whose rows tell more than the code and the kind (a row without a text).
const TFiscOcorrenciaCNAB* LinhaDoCodigo(const TFiscTabelaOcorrencias& tabela, int codigo, TFiscLayoutRemessa layout);
const TFiscOcorrenciaCNAB* LinhaDoTipo(const TFiscTabelaOcorrencias& tabela, TFiscTipoOcorrencia tipo,
                                       TFiscLayoutRemessa layout);


// ---- segment U dates -------------------------------------------------------

namespace para {
// The rule most segments U end with: the occurrence date (138-145) and the
// credit date (146-153), each only when its day, month and year-start digits
// are not all zeros.
void DatasSegmentoU(TFiscContextoRetorno& x);
}  // namespace para

// ---- the trailer of a return ----------------------------------------------

// A return file ends with its trailer: at least `linhas` lines, the last one
// with "9" at `posicao` (1 in CNAB 400, 8 in CNAB 240). A file cut before it
// would lose titles without a word, so it stops the reading naming the file.
void ConferirTrailer(const std::vector<std::string>& retorno, size_t linhas, size_t posicao, const std::string& arquivo);


// ---- FEBRABAN pieces several layouts read alike -----------------------------

// The remittance commands read back from their FEBRABAN codes (2 baixa ...
// 69 rateio), for the layouts whose CodOcorrenciaToTipoRemessa knows these
// and no other; a code outside reads as `toRemessaRegistrar` when asked so.
extern const TFiscTabelaOcorrencias kComandosFebraban;

// A remittance movement with its code in each layout, for the banks whose
// CNAB 240 and CNAB 400 codes differ.
struct TFiscMovimentoLayouts {
  TFiscTipoOcorrencia Tipo;
  const char* C240;
  const char* C400;
};
// The code of a title's command in that layout, `senao` when the table lacks it.
std::string Movimento(std::span<const TFiscMovimentoLayouts> tabela, TFiscTipoOcorrencia tipo,
                      TFiscLayoutRemessa layout, std::string_view senao);

namespace para {
// The eight amounts of a CNAB 240 segment U (kValoresSegmentoU).
std::span<const TFiscCampoLido> ValoresSegmentoU();
}  // namespace para

}  // namespace quinvo::boleto::cnab
