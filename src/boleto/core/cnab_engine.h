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

 private:
  static bool Serve(const TFiscOcorrenciaCNAB& o, TFiscLayoutRemessa layout);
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
  std::string Movimento;      // the title's movement code
  const TFiscTitulo& T() const { return *Titulo; }
  const TFiscSacado& S() const { return Titulo->Sacado; }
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
// field refuses); `Campos` is the plain table the checks read.
class TFiscRegistroEscrito {
 public:
  TFiscRegistroEscrito(int tamanho, std::initializer_list<TFiscCampoEscrito> campos)
      : TFiscRegistroEscrito(tamanho, std::vector<TFiscCampoEscrito>(campos)) {}
  TFiscRegistroEscrito(int tamanho, const std::vector<TFiscCampoEscrito>& campos);
  std::string Montar(const TFiscContextoRemessa& x) const;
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
  std::string_view Linha;
  size_t NumeroLinha = 0;
  size_t Inicio = 0, Tamanho = 0;  // the field being read
  TFiscTitulo& T() const { return *Titulo; }
};

// One field of a return record and what takes its value.
struct TFiscCampoLido {
  int Inicio;
  int Tamanho;
  void (*Destino)(TFiscContextoRetorno&, std::string_view valor);
};

// The one reader of a record: every field of the table in turn.
void LerRegistro(std::span<const TFiscCampoLido> campos, TFiscContextoRetorno& x);

// Destinations the layouts share (the title's fields as most returns give
// them). Amounts in cents stop the reading naming the line when they are
// not numbers; setters that refuse a value name the line too.
namespace para {
// The field as it stands, or trimmed.
template <std::string TFiscTitulo::*M>
void Texto(TFiscContextoRetorno& x, std::string_view v) { x.T().*M = std::string(v); }
template <std::string TFiscTitulo::*M>
void Aparado(TFiscContextoRetorno& x, std::string_view v);
// An amount in cents.
template <TFiscMoeda TFiscTitulo::*M>
void Valor(TFiscContextoRetorno& x, std::string_view) { x.T().*M = cnab::Valor(x.Linha, x.Inicio, x.Tamanho, x.NumeroLinha); }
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

// Runs a title setter; a refusal names the line of the return file it came
// from, as the slip layer's error.
void NaLinha(size_t numeroLinha, const std::function<void()>& f);

// ---- template definitions -------------------------------------------------

template <std::string TFiscTitulo::*M>
void para::Aparado(TFiscContextoRetorno& x, std::string_view v) {
  x.T().*M = text::Trim(v);
}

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
// The eight amounts of a CNAB 240 segment U, 15 positions each from 18:
// interest, discount, rebate, IOF, paid, received, other expenses, other
// credits. The dates after them each layout reads its own way.
std::span<const TFiscCampoLido> ValoresSegmentoU();
}  // namespace para

}  // namespace quinvo::boleto::cnab
