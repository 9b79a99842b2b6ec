#include "products/data/etiquetas_codbarras.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "platform/report/symbols.h"
#include "products/data/sql_steps.h"

namespace quinvo::products {

namespace {

constexpr double kAlturaEtiqueta = 25;  // one row of labels
constexpr double kAlturaBarras = 13;
constexpr double kAlturaTexto = 4;
constexpr double kAlturaImagem = 5;

double Numero(db::Query& q, const char* campo, double padrao) {
  const db::Field* f = q.FieldByName(campo);
  if (!f || f->IsNull()) return padrao;
  const double v = f->AsFloat();
  return v > 0 ? v : padrao;
}

// Interleaved 2 of 5 gives back exactly the code it holds only for an even
// count of digits: an odd count would come back with a leading zero (another
// code) and letters cannot be held at all. Those codes keep a symbology that
// reads back as stored.
bool Intercalado(const std::string& codigo) {
  if (codigo.empty() || codigo.size() % 2 != 0) return false;
  for (char c : codigo)
    if (c < '0' || c > '9') return false;
  return true;
}

// The width of a code's bars and the clear space either side of them, in
// modules: Interleaved 2 of 5 9 per digit plus start and stop (4 and 5) with
// 10 each side, EAN-13 95 with 11 and 7, Code 128 at most 11 per character
// plus start, check and stop with 10 each side.
struct Medidas {
  double modulos, esquerda, direita;
};
Medidas MedidasDe(const std::string& codigo) {
  if (Intercalado(codigo)) return {9.0 * static_cast<double>(codigo.size()) + 9, 10, 10};
  if (report::IsValidGtin(codigo)) return {95, 11, 7};  // 13 digits: an 8-digit one is held above
  return {11.0 * (static_cast<double>(codigo.size()) + 3) + 2, 10, 10};
}

void DesenhaBarras(report::BandPainter& p, const report::RectMm& r, const std::string& codigo) {
  if (Intercalado(codigo)) {
    p.Interleaved2of5(r, codigo);
  } else if (report::IsValidGtin(codigo)) {
    p.Ean13(r, codigo);
  } else {
    p.Code128(r, codigo);
  }
}

}  // namespace

LayoutEtiquetas LeLayoutEtiquetas(db::Connection& conn) {
  LayoutEtiquetas l;
  auto q = sql::Abre(conn, "SELECT * FROM ConfigEtiquetasCodBarras", {});
  if (q->IsEmpty()) return l;
  l.NumColunas = static_cast<int>(Numero(*q, "NumColunas", l.NumColunas));
  l.MargemEsquerda = Numero(*q, "MargemEsquerda", 0);
  l.MargemSuperior = Numero(*q, "MargemSuperior", 0);
  l.Largura = Numero(*q, "Largura", 0);
  l.Altura = Numero(*q, "Altura", 0);
  return l;
}

std::vector<std::string> CodigosEtiquetas(db::Connection& conn, bool todos_grupos, const std::string& grupo,
                                          bool usar_cod_produto) {
  auto q = todos_grupos
               ? sql::Abre(conn, "SELECT * FROM CadProdutos WHERE (CodBarras) <> :Par0 Order By CodGrupo,Descricao", {""})
               : sql::Abre(conn,
                           "SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0 and (CodBarras) <> :Par1 Order By "
                           "CodGrupo,Descricao",
                           {grupo, ""});
  std::vector<std::string> out;
  for (; !q->Eof(); q->Next())
    out.push_back(text::Trim(q->FieldByName(usar_cod_produto ? "CodProduto" : "CodBarras")->AsString()));
  return out;
}

report::Document MontaEtiquetas(const std::vector<std::string>& codigos, const LayoutEtiquetas& layout) {
  report::BandReport r;
  r.info.title = "Relatório de Código de Barras";
  r.margins.top += layout.MargemSuperior;
  r.margins.right += layout.MargemEsquerda;
  const int colunas = std::max(1, layout.NumColunas);
  const double largura_coluna =
      layout.Altura > 0 ? layout.Altura : (r.ContentWidth() - layout.Largura * (colunas - 1)) / colunas;
  r.rows = static_cast<int>((codigos.size() + colunas - 1) / colunas);
  r.Add(report::BandKind::Detail, "DetailBand1", kAlturaEtiqueta, [&, colunas, largura_coluna](report::BandPainter& p,
                                                                                                report::BandCtx& ctx) {
    for (int c = 0; c < colunas; ++c) {
      const size_t i = static_cast<size_t>(ctx.row) * colunas + c;
      if (i >= codigos.size()) break;
      const std::string& codigo = codigos[i];
      const double x = c * (largura_coluna + layout.Largura);
      p.Box({x, 0, largura_coluna, kAlturaImagem}, 0.1);  // the image box (no image printed)
      // The bars at about 0.33 mm a module, narrower when the column holds
      // less, with their quiet zones inside the column.
      const Medidas m = MedidasDe(codigo);
      const double modulo = std::min(0.33, largura_coluna / (m.modulos + m.esquerda + m.direita));
      const double w = modulo * m.modulos;
      const double livre = largura_coluna - w;
      const double x0 = x + livre * m.esquerda / (m.esquerda + m.direita);
      const double y0 = kAlturaImagem + 1;
      try {
        DesenhaBarras(p, {x0, y0, w, kAlturaBarras}, codigo);
      } catch (const std::invalid_argument&) {
        // Characters Code 128 cannot hold: the text alone.
      }
      p.Text({x, y0 + kAlturaBarras + 0.5, largura_coluna, kAlturaTexto}, report::Font{"Arial", 8}, codigo,
             report::Align::Center);
    }
  });
  return r.Build();
}

}  // namespace quinvo::products
