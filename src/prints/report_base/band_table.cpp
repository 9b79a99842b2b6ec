/*
 * Turns rows of bands and fields into drawing callbacks of a band report. MontarBandas registers a
 * callback per present band and draws nothing itself. When the report runs the callback, Desenhar
 * paints the fields in table order, so later ones land on top, and ResolverFonte fills their texts
 * through Espaco with the page and row of that moment.
 */
#include "prints/report_base/band_table.h"

#include <stdexcept>

#include "prints/report_base/number_format.h"

namespace quinvo::prints::leiaute {

namespace {

std::string Espaco(const std::string& chave, const report::NamedTables& tabelas, const report::BandCtx& c,
                   const std::string& tabelaLinhas) {
  if (chave == "#pagina") return std::to_string(c.page);
  if (chave == "#paginas") return std::to_string(c.pages);
  const size_t ponto = chave.find('.');
  // A key without a dot, with the dot first, or with a table the set lacks is refused. This
  // happens while the band draws, so a misspelled table passes MontarBandas unnoticed.
  if (ponto == std::string::npos || ponto == 0 || !tabelas.Has(chave.substr(0, ponto)))
    throw std::invalid_argument("campo de leiaute desconhecido: {" + chave + "}");
  const std::string tabela = chave.substr(0, ponto);
  const size_t barra = chave.find('|', ponto);
  // With "Itens.Valor|,0.00" the dot is at 5 and the bar at 11, so the field is the 5 characters
  // from 6, "Valor", and the mask is what follows the bar, ",0.00".
  const std::string campo = chave.substr(ponto + 1, barra == std::string::npos ? std::string::npos : barra - ponto - 1);
  const size_t linha = tabela == tabelaLinhas ? static_cast<size_t>(c.row) : 0;
  const report::NamedTable& t = tabelas[tabela];
  if (barra == std::string::npos) return t.Get(campo, linha);
  return FormatarComMascara(t.Number(campo, linha), chave.substr(barra + 1));
}

}  // namespace

std::string ResolverFonte(const std::string& modelo, const report::NamedTables& tabelas, const report::BandCtx& c,
                          const std::string& tabelaLinhas) {
  std::string saida;
  size_t i = 0;
  while (i < modelo.size()) {
    const size_t abre = modelo.find('{', i);
    if (abre == std::string::npos) break;
    const size_t fecha = modelo.find('}', abre);
    if (fecha == std::string::npos) throw std::invalid_argument("campo de leiaute sem fim: " + modelo);
    saida.append(modelo, i, abre - i);
    saida += Espaco(modelo.substr(abre + 1, fecha - abre - 1), tabelas, c, tabelaLinhas);
    // The scan goes on after the closing brace in `modelo`, not in the output, so braces inside a
    // field's own text are printed as they are and never expanded.
    i = fecha + 1;
  }
  saida.append(modelo, i, std::string::npos);
  return saida;
}

void DesenharRotulado(report::BandPainter& b, const EstiloRotulado& estilo, double x, double y, double w,
                      const std::string& rotulo, const std::string& valor) {
  // In the 7 mm cell the caption takes 0.3 to 2.7 mm and the value 2.8 to 6.6 mm; changing one
  // height means moving the others.
  b.Box({x, y, w, 7}, estilo.traco);
  b.Text({x + 0.6, y + 0.3, w - 1.2, 2.4}, estilo.rotulo, rotulo);
  b.Text({x + 0.6, y + 2.8, w - 1.2, 3.8}, estilo.valor, valor);
}

namespace {

void Desenhar(const CampoTabela& f, report::BandPainter& b, report::BandCtx& c, const report::NamedTables& tabelas,
              const std::string& tabelaLinhas, const EstiloRotulado& estilo) {
  const double w = b.Width();
  const double x = f.x.Em(w), y = f.y.Em(w), largura = f.w.Em(w);
  auto fonte = [&](const std::string& m) { return ResolverFonte(m, tabelas, c, tabelaLinhas); };
  switch (f.tipo) {
    case TipoCampo::Texto:
      b.Text({x, y, largura, f.h}, f.fonte, fonte(f.texto), f.alinhamento);
      break;
    case TipoCampo::Memo:
      b.Memo({x, y, largura, f.h}, f.fonte, fonte(f.texto), f.alinhamento);
      break;
    case TipoCampo::Caixa:
      b.Box({x, y, largura, f.h}, f.traco);
      break;
    case TipoCampo::Fundo:
      b.Fill({x, y, largura, f.h}, f.cor);
      break;
    case TipoCampo::Rotulado:
      DesenharRotulado(b, estilo, x, y, largura, fonte(f.texto), fonte(f.valor));
      break;
    case TipoCampo::Barras:
      b.Code128({x, y, largura, f.h}, fonte(f.texto));
      break;
    case TipoCampo::Livre:
      if (f.desenho) f.desenho(b, c);
      break;
  }
}

}  // namespace

void MontarBandas(report::BandReport& r, const std::vector<BandaTabela>& bandas, const report::NamedTables& tabelas,
                  const EstiloRotulado& estilo) {
  for (const BandaTabela& banda : bandas) {
    if (!banda.presente) continue;
    // The callback holds its own copies of the style and the band, so `bandas` may go away after
    // this call, while `tabelas` is held by reference.
    report::Band& rb = r.Add(banda.tipo, banda.nome, banda.altura,
                             [&tabelas, estilo, banda](report::BandPainter& b, report::BandCtx& c) {
                               if (banda.desenhaSe && !banda.desenhaSe(c)) return;
                               for (const CampoTabela& f : banda.campos)
                                 Desenhar(f, b, c, tabelas, banda.tabelaLinhas, estilo);
                             });
    if (banda.alturaVariavel) rb.height = banda.alturaVariavel;
  }
}

}  // namespace quinvo::prints::leiaute
