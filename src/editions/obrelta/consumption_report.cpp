/*
 * Prints the entries of one consumption kind as a ruled text table. The kind selects a Layout,
 * which gives the headings, fields, bars and total column, so a single loop in ComponheConsumo
 * serves all five kinds. That loop writes a line per entry, adds up the sums and breaks the pages;
 * the sums follow under a closing rule. Fuel has extra steps: MediasCombustivel works out the
 * averages before the loop, and more sums are printed at the end. ImprimeConsumo composes and then
 * closes the job.
 */
#include "editions/obrelta/consumption_report.h"

#include <cstdio>

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "prints/report_base/number_format.h"
#include "platform/ui/application.h"

namespace quinvo::editions::obrelta {

namespace {

constexpr int kLinhas = 50, kColunas = 117;

// A field of a row: what it prints, where and how.
enum class Campo { Funcionario, Data, Fornecedor, Tipo, Valor, Placa, Km, Volume, Media };
struct Coluna {
  Campo campo;
  int coluna;
  // Texts: cut to this many letters (0: whole). The text grid gives every
  // letter a column, compressed or not, so a text that would run over the
  // separator after it is cut where that column ends.
  int tamanho;
  bool direita;   // numbers: right-aligned at the column
};
// Headings and fields are placed separately, so moving a column means changing its heading, its
// bar in both titulos and barras, and its entry in colunas.
struct Layout {
  std::vector<std::pair<int, const char*>> titulos;  // "|" is a bar
  std::vector<std::pair<int, const char*>> titulos_direita;
  std::vector<Coluna> colunas;
  std::vector<int> barras;
  int total;  // column the total is right-aligned at
};

const Layout& LayoutDo(Consumo tipo) {
  // One layout per kind in the order of Consumo, which is the index below. Widths go with the
  // bars: a restaurant starts at column 39 and is cut to 39 letters, so it ends at 77, just before
  // the bar at 78.
  static const Layout layouts[] = {
      {{{1, "FUNCIONARIO"}, {29, "|"}, {30, "DATA"}, {38, "|"}, {39, "RESTAURANTE"}, {78, "|"}, {79, "REFEICAO"}, {95, "|"}},
       {{101, "VALOR"}},
       {{Campo::Funcionario, 1, 29, false}, {Campo::Data, 30, 0, false}, {Campo::Fornecedor, 39, 39, false},
        {Campo::Tipo, 79, 16, false}, {Campo::Valor, 101, 0, true}},
       {29, 38, 78, 95},
       101},
      {{{3, "PLACA"}, {9, "|"}, {13, "FUNCIONARIO-CONDUTOR"}, {36, "|"}, {39, "DATA"}, {45, "|"}, {48, "KM"}, {52, "|"},
        {53, "VOLUMES"}, {60, "|"}, {63, "MEDIA"}, {70, "|"}, {71, "COMBUSTIVEL"}, {82, "|"}, {95, "POSTO"}, {111, "|"},
        {113, " VALOR"}},
       {},
       {{Campo::Placa, 1, 8, false}, {Campo::Funcionario, 10, 26, false}, {Campo::Data, 37, 0, false},
        {Campo::Km, 51, 0, true}, {Campo::Volume, 59, 0, true}, {Campo::Media, 69, 0, true},
        {Campo::Tipo, 71, 11, false}, {Campo::Fornecedor, 83, 28, false}, {Campo::Valor, 117, 0, true}},
       {9, 36, 45, 52, 60, 70, 82, 111},
       116},
      {{{1, "COORDENADOR"}, {29, "|"}, {30, "DATA"}, {38, "|"}},
       {{48, "VALOR"}},
       {{Campo::Funcionario, 1, 29, false}, {Campo::Data, 30, 0, false}, {Campo::Valor, 48, 0, true}},
       {29, 38},
       48},
      {{{3, "PLACA"}, {9, "|"}, {13, "FUNCIONARIO - CONDUTOR"}, {38, "|"}, {41, "DATA"}, {47, "|"}, {50, "KM"}, {54, "|"},
        {59, "TIPO  MANUTENCAO"}, {79, "|"}, {93, "OFICINA"}, {111, "|"}, {112, "VALOR"}},
       {},
       {{Campo::Placa, 1, 8, false}, {Campo::Funcionario, 10, 28, false}, {Campo::Data, 39, 0, false},
        {Campo::Km, 54, 0, true}, {Campo::Tipo, 55, 24, false}, {Campo::Fornecedor, 80, 31, false},
        {Campo::Valor, 118, 0, true}},
       {9, 38, 47, 54, 79, 111},
       118},
      {{{9, "COORDENADOR"}, {29, "|"}, {32, "DATA"}, {38, "|"}, {44, "TIPO  DESPESAS"}, {63, "|"}, {66, "VALOR"}},
       {},
       {{Campo::Funcionario, 1, 29, false}, {Campo::Data, 30, 0, false}, {Campo::Tipo, 39, 24, false},
        {Campo::Valor, 73, 0, true}},
       {29, 38, 63},
       73},
  };
  return layouts[static_cast<size_t>(tipo)];
}

// "0.00" with the machine's decimal separator.
std::string Dois(double v) { return prints::FormatarComMascaraMaquina(v, "0.00"); }

// Counts UTF-8 letters by their lead byte, so a cut never splits one: the first 4 letters of
// "JOSÉ" take 5 bytes. The min covers a text that ends in the middle of a letter, where i would
// pass the end.
std::string Primeiros(const std::string& s, size_t n) {
  if (n == 0) return s;
  size_t i = 0, letras = 0;
  while (i < s.size() && letras < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++letras;
  }
  return s.substr(0, std::min(i, s.size()));
}

// Two-digit day, month and year make 8 characters, as in 10/03/26, which fill the space between
// the start of the date column and its bar.
std::string DataCurta(const Date& d) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%02d", d.day, d.month, d.year % 100);
  return b;
}

void Titulos(report::TRDprint& rd, const Layout& l, int linha) {
  // The string_view makes this compare the text; comparing the bare pointers would not.
  for (auto [col, t] : l.titulos) rd.ImpF(linha, col, t, std::string_view(t) == "|" ? report::fonte::Normal : report::fonte::Comp17);
  for (auto [col, t] : l.titulos_direita) rd.ImpD(linha, col, t, report::fonte::Comp17);
}

}  // namespace

const char* TipoConsumoTexto(Consumo tipo) {
  // Indexed by the enum value, so the order has to follow Consumo.
  static const char* textos[] = {"REFEICOES", "COMBUSTIVEL", "TELEFONES", "MANUTENCAO", "DESPESAS"};
  return textos[static_cast<size_t>(tipo)];
}

std::vector<double> MediasCombustivel(const RelatorioConsumo& r) {
  std::vector<double> out;
  double ultimo = 0;
  for (size_t i = 0; i < r.linhas.size(); ++i) {
    const Lancamento& l = r.linhas[i];
    // A fill with no volume is divided by 1, which gives the plain distance instead of a division
    // by zero.
    const double divisor = l.volume == 0 ? 1 : l.volume;
    // With km_referencia 1000, a first fill at 1400 km with 40 litres gives 400 / 40 = 10, and a
    // next one at 1700 km with 30 litres gives 300 / 30 = 10.
    const double media = (l.km - (i == 0 ? r.km_referencia : ultimo)) / divisor;
    const bool outros = text::Trim(l.tipo) == "OUTROS";
    // An OUTROS row still gets an entry, as the caller reads the result by row number, but its
    // reading does not become the starting point of the next row.
    out.push_back(outros ? 0 : media);
    if (!outros) ultimo = l.km;
  }
  return out;
}

void ComponheConsumo(report::TRDprint& rd, const RelatorioConsumo& r) {
  const Layout& lay = LayoutDo(r.tipo);
  rd.Impressora = report::TModeloImpressora::Grafico;
  rd.TamanhoQteLinhas = kLinhas;
  rd.TamanhoQteColunas = kColunas;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.UsaGerenciadorImpr = true;
  rd.OpcoesPreview = {.Preview = true, .PaginaZebrada = false, .Remalina = false};
  rd.Abrir();
  rd.Imp(1, 1, std::string("CONSUMO DE ") + TipoConsumoTexto(r.tipo));
  rd.Imp(2, 1, "Referente ao periodo de: " + r.de + " até " + r.ate);
  rd.LinhaH(3, 1, kColunas);
  Titulos(rd, lay, 4);
  rd.LinhaH(5, 1, kColunas);
  int linha = 6;
  const bool combustivel = r.tipo == Consumo::Combustiveis;
  // Empty for the other kinds. Reading medias[i] below relies on the fuel layout being the only
  // one with a Media column.
  const std::vector<double> medias = combustivel ? MediasCombustivel(r) : std::vector<double>{};
  long double total = 0, litros = 0, soma_medias = 0;
  int n_medias = 0;
  for (size_t i = 0; i < r.linhas.size(); ++i) {
    const Lancamento& l = r.linhas[i];
    // Lets the windows handle their events during a long report; without an application object the
    // step is skipped.
    if (ui::Application) ui::Application->ProcessMessages();
    for (const Coluna& c : lay.colunas) {
      std::string t;
      switch (c.campo) {
        case Campo::Funcionario: t = l.funcionario; break;
        case Campo::Data: t = DataCurta(l.data); break;
        case Campo::Fornecedor: t = l.fornecedor; break;
        case Campo::Tipo: t = l.tipo; break;
        case Campo::Placa: t = l.placa; break;
        case Campo::Valor: t = Dois(l.valor); break;
        case Campo::Km: t = prints::NumeroMaquina(l.km); break;
        case Campo::Volume: t = Dois(l.volume); break;
        case Campo::Media: t = Dois(medias[i]); break;
      }
      if (c.direita)
        rd.ImpD(linha, c.coluna, t, report::fonte::Comp17);
      else
        rd.ImpF(linha, c.coluna, Primeiros(text::Trim(t), c.tamanho), report::fonte::Comp17);
    }
    // Drawn on each row, since the headings place their bars on their own line only.
    for (int b : lay.barras) rd.Imp(linha, b, "|");
    total += l.valor;
    // OUTROS stays out of the litres and the average, though its value has already gone into the
    // total.
    if (combustivel && text::Trim(l.tipo) != "OUTROS") {
      litros += l.volume;
      soma_medias += medias[i];
      ++n_medias;
    }
    if (++linha == kLinhas + 1) {
      rd.Novapagina();
      Titulos(rd, lay, 1);
      rd.LinhaH(2, 1, kColunas);
      linha = 3;
    }
  }
  rd.LinhaH(linha, 1, kColunas);
  ++linha;
  if (combustivel) {
    // The distance comes from the readings the caller supplies; it is not worked out from the
    // rows.
    rd.ImpD(linha, 50, prints::NumeroMaquina(r.km_maior - r.km_menor), report::fonte::Comp17);
    rd.ImpD(linha, 58, Dois(static_cast<double>(litros)), report::fonte::Comp17);
    // The mean of the fills' averages, not distance over litres: 10 and 8 give 9 whatever the
    // volumes. With no fill counted it prints zero instead of dividing by zero.
    rd.ImpD(linha, 68, Dois(n_medias ? static_cast<double>(soma_medias / n_medias) : 0), report::fonte::Comp17);
  }
  rd.ImpD(linha, lay.total, Dois(static_cast<double>(total)), report::fonte::Comp17);
}

void ImprimeConsumo(report::TRDprint& rd, const RelatorioConsumo& r) {
  ComponheConsumo(rd, r);
  rd.Fechar();
}

}  // namespace quinvo::editions::obrelta
