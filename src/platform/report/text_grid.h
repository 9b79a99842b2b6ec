#pragma once
// The text-mode report engine: reports laid out by line and column, as on a
// dot-matrix printer's character grid. Callers set the engine's settings,
// then `Abrir`, write items {line, column, text, font set} with `Imp*`,
// `LinhaH` and `Novapagina`, and `Fechar` (preview or print) or `Abortar`.
// A later item overwrites the columns an earlier one took on the same line.
// On the drawn pages a text takes its own pitch's width from where it starts
// (a compressed text is narrower than the default columns it starts in), and
// a later item cuts an earlier one only where they meet on paper; the plain
// grid keeps one cell per character.
//
// The grid is drawn into a Document (Liberation Mono at 120/cpi points,
// expanded letters at double width, one line every 1/LPP inch), so it goes
// through the preview, the printers and PDF like every other print; the
// plain grid (`gerarTXT`) is the same cells as text, pages split by form
// feeds.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/component.h"
#include "platform/report/document.h"
#include "platform/report/sinks.h"

namespace quinvo::report {

// The printer model the reports address. Every model draws through the
// graphic path here; the model is kept because callers read and set it
// (pre-printed sheets take the one the engine last held).
enum class TModeloImpressora { Epson, Grafico, Bobina, Rima, HP, Personalizado };
enum class TTamanhoFonte { S05cpp, S10cpp, S12cpp, S17cpp, S20cpp };
enum class TQteLPP { Seis, Oito };
enum class TAcentuacao { SemAcento, Transliterate };
enum class TOrientacao { poPortrait, poLandscape };

// A font set of one item: a pitch (the default one unless a condensed or the
// expanded pitch is named) and the bold and italic styles.
struct TFonte {
  bool expandido = false;
  bool comp12 = false, comp17 = false, comp20 = false;
  bool negrito = false;
  bool italico = false;
  bool comp15 = false;
  bool operator==(const TFonte&) const = default;
};
constexpr TFonte operator|(TFonte a, TFonte b) {
  return {a.expandido || b.expandido, a.comp12 || b.comp12, a.comp17 || b.comp17, a.comp20 || b.comp20,
          a.negrito || b.negrito, a.italico || b.italico, a.comp15 || b.comp15};
}
namespace fonte {
constexpr TFonte Normal{};
constexpr TFonte Expandido{.expandido = true};
constexpr TFonte Comp12{.comp12 = true};
constexpr TFonte Comp15{.comp15 = true};
constexpr TFonte Comp17{.comp17 = true};
constexpr TFonte Comp20{.comp20 = true};
constexpr TFonte Negrito{.negrito = true};
constexpr TFonte Italico{.italico = true};
}  // namespace fonte

struct TOpcoesPreview {
  bool Preview = false;
  bool PaginaZebrada = false;
  bool Remalina = false;
};

// One written item. A rule (LinhaH) takes its columns like a text of dashes.
struct GridItem {
  int linha = 1, coluna = 1;
  std::string texto;  // UTF-8, one cell per character, as written
  TFonte fonte;
  bool regua = false;
  // Written under SemAcento: the plain text grid (a character printer's
  // page, gerarTXT) prints it without accents; the drawn pages (preview,
  // printer, PDF) always print the letters as written.
  bool sem_acento = false;
  // Where the text starts on the drawn page, in default columns from 1 (a
  // compressed text aligned right or centred starts between columns).
  double inicio = 1;
};

// A run of text (or a rule) as the drawn page shows it: from `inicio`
// (default columns from 1) over `largura` default columns.
struct GridRun {
  int linha = 1;
  double inicio = 1, largura = 0;
  std::string texto;
  TFonte fonte;
  bool regua = false;
};

struct GridPage {
  std::vector<GridItem> itens;
};

// One cell of the finished grid.
struct GridCell {
  std::string ch;  // one UTF-8 character; empty when nothing was written
  TFonte fonte;
  bool regua = false;
};

class TRDprint : public TComponent {
 public:
  explicit TRDprint(TComponent* owner = nullptr, std::string_view name = {});

  // Settings; they stay as a caller left them for the next caller.
  TModeloImpressora Impressora = TModeloImpressora::Epson;
  int TamanhoQteLinhas = 66;
  int TamanhoQteColunas = 80;
  TQteLPP TamanhoQteLPP = TQteLPP::Seis;
  TTamanhoFonte FonteTamanhoPadrao = TTamanhoFonte::S10cpp;
  TAcentuacao Acentuacao = TAcentuacao::SemAcento;
  bool UsaGerenciadorImpr = true;
  double MargemSuperior = 10, MargemInferior = 10, MargemEsquerda = 10, MargemDireita = 10;  // mm
  TOrientacao Orientacao = TOrientacao::poPortrait;
  bool ReduzParaCaber = true;  // shrink the grid to fit the paper
  int Copias = 1;
  TOpcoesPreview OpcoesPreview;
  std::string Titulo = "Relatório";
  double LarguraPapel = kA4Width, AlturaPapel = kA4Height;  // mm, portrait

  void SetPrinterbyName(const std::string& name) { printer_ = name; }
  const std::string& PrinterName() const { return printer_; }

  // Starts a new document on page 1 (a document still open is dropped).
  void Abrir();
  // Writes `texto` from `coluna` on. Lines and columns count from 1; what
  // falls outside the grid is not printed.
  void Imp(int linha, int coluna, const std::string& texto) { ImpF(linha, coluna, texto, fonte::Normal); }
  void ImpF(int linha, int coluna, const std::string& texto, TFonte fonte);
  // Centred on `coluna`.
  void ImpC(int linha, int coluna, const std::string& texto, TFonte fonte = fonte::Normal);
  // Right-aligned against `coluna`: the text ends just before column
  // `coluna`, measured in its own pitch, so a separator written at `coluna`
  // follows it (a default-pitch text ends in column `coluna` - 1).
  void ImpD(int linha, int coluna, const std::string& texto, TFonte fonte = fonte::Normal);
  // A number in a mask such as "###,###,##0.00" (Brazilian separators),
  // right-aligned as ImpD.
  void ImpVal(int linha, int coluna, const std::string& mascara, double valor, TFonte fonte = fonte::Normal);
  // A horizontal rule on `linha` over columns `de` to `ate`.
  void LinhaH(int linha, int de, int ate);
  void Novapagina();
  // Ends the document: with OpcoesPreview.Preview the preview, otherwise the
  // job to the printer. The pages stay readable until the next Abrir.
  void Fechar();
  // Drops the document in progress; nothing is printed.
  void Abortar();
  // The engine's error event: the report in progress is aborted.
  void RDprintErro(const std::string& mensagem);

  bool Aberto() const { return aberto_; }
  int PaginaAtual() const { return static_cast<int>(pages_.size()); }
  const std::vector<GridPage>& Paginas() const { return pages_; }

  // The finished grid of a page (0-based), items applied in order; `plano`
  // gives the cells of the plain text grid (accents dropped where the
  // setting asked), otherwise the letters as written.
  std::vector<std::vector<GridCell>> Grade(int pagina, bool plano = false) const;
  // The runs the drawn page of `pagina` (0-based) shows, line by line from
  // left to right: each item at its own pitch from where it starts, a later
  // item cutting the characters of an earlier one it covers on paper.
  std::vector<GridRun> Trechos(int pagina) const;
  // The plain text of the pages: each page's lines up to its last written
  // line, blanks at the ends of lines cut, "\n" line ends, a form feed
  // between pages.
  std::string TextoPlano() const;
  // Writes TextoPlano to `arquivo` (replaced atomically); throws
  // std::runtime_error when it cannot.
  void gerarTXT(const std::string& arquivo) const;
  Document Documento() const;
  void gerarPDF(const std::string& arquivo) const;

  // Where Fechar sends the document; empty: preview or printer as the
  // settings say. Tests and batch runs set it.
  std::function<void(const TRDprint&)> Saida;
  // Called with the message when the engine aborts on an error.
  std::function<void(const std::string&)> OnErro;

  // Pitch of a font set, characters per inch, with the engine's default.
  double Cpi(TFonte f) const;
  // Column width (mm) of the default pitch and line height (mm), before any
  // shrinking to fit.
  double LarguraColuna() const;
  double AlturaLinha() const;
  // The width of one character of a font set, in default columns.
  double LarguraCaractere(TFonte f) const { return Cpi(fonte::Normal) / Cpi(f); }

 private:
  GridPage& Current();
  std::vector<GridPage> pages_;
  bool aberto_ = false;
  std::string printer_;
};

// "###,###,##0.00" -> "1.234,50"; a mask without "," has no thousands
// separator; the decimals are those after the mask's ".".
std::string FormatMask(const std::string& mascara, double valor);
// The letters without their accents ("Descrição" -> "Descricao").
std::string StripAccents(const std::string& texto);

}  // namespace quinvo::report
