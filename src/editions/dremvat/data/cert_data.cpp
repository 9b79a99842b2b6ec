/*
 * Stores the quality certificate of a sale item, gathers the data of a whole sale's certificate
 * and lays it out on one landscape page. The values travel as an array whose positions follow the
 * column-name table, and loading, saving and printing all index it that way. LeDadosCertificado
 * fills the print data from the form's datasets but not the company settings string, which the
 * caller has to add before CertificadoDremvat reads its fields.
 */
#include "editions/dremvat/data/cert_data.h"

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/report/band_report.h"
#include "prints/report_base/number_format.h"

namespace quinvo::editions::dremvat {

// The position is the contract: 0 and 1 go to the items box, 2 to 16 to the chemical analysis and
// 17 to 22 to the mechanical properties. Moving a name means changing the offsets in
// CertificadoDremvat, and the last entry must stay the note, the one value saved uncut.
const char* const kColunasCert[kValores] = {"Especificacao", "CorridaQG", "CorridaOrigem", "C",  "Si",  "Mn",
                                            "P",             "S",         "Cr",            "Ni", "Mo",  "Cu",
                                            "V",             "Nb",        "Al",            "Ti", "N",   "LimEsc",
                                            "LimRes",        "Alongamento", "Estriccao",   "Dureza", "Nota"};

namespace {

using Linha = std::vector<db::Value>;

std::vector<Linha> Consulta(db::Connection& c, const std::string& sql, const Linha& args) {
  auto st = c.Prepare(sql);
  // Parameters are numbered from 0, in the order of the question marks in the statement.
  for (size_t i = 0; i < args.size(); ++i) st->Bind(static_cast<int>(i), args[i]);
  st->Execute();
  std::vector<Linha> out;
  // One row buffer serves all fetches; out receives a copy of it each time.
  Linha r;
  while (st->Fetch(r)) out.push_back(r);
  return out;
}

// Starts no transaction itself; GravaCertificado puts its own around the call.
void Executa(db::Connection& c, const std::string& sql, const Linha& args) {
  auto st = c.Prepare(sql);
  for (size_t i = 0; i < args.size(); ++i) st->Bind(static_cast<int>(i), args[i]);
  st->Execute();
}

std::string Texto(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }

// The value columns as the statements name them: plain names; a database
// where an earlier version made the element and property columns with
// quoted (case-kept) names holds them so in its catalogue, and they are
// quoted as it holds them.
std::vector<std::string> NomesColunas(db::Connection& c) {
  const std::vector<std::string> catalogo = c.GetColumnNames("VendasCertQualidade");
  std::vector<std::string> out;
  for (int i = 0; i < kValores; ++i) {
    std::string nome = kColunasCert[i];
    // Only an exact match that contains lower case is quoted. "Si" held as "Si" is quoted; held as
    // "SI" it does not match and stays plain; "C" matches but has no lower case, so it stays plain
    // too.
    for (const std::string& n : catalogo)
      if (n == nome && text::UpperAscii(n) != n) nome = c.QuoteIdent(n);
    out.push_back(nome);
  }
  return out;
}

// Keeps the order of kColunasCert, so the list lines up with values bound in that order.
std::string Colunas(db::Connection& c) {
  std::string s;
  for (const std::string& n : NomesColunas(c)) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// The marks follow the order in which Chave returns the key, and both must change together.
constexpr const char* kOndeItem = " WHERE NumeroVenda = ? AND NumeroLanc = ? AND CodGrupo = ? AND CodProduto = ?";
Linha Chave(const ChaveItem& k) { return {k.NumeroVenda, k.NumeroLanc, k.CodGrupo, k.CodProduto}; }

}  // namespace

std::optional<ValoresCert> LeCertificado(db::Query& q, const ChaveItem& k) {
  // The query is shared, so whatever it had open is closed before its text and parameters are
  // replaced.
  q.Close();
  q.SQL.Clear();
  for (const char* l : {"SELECT * FROM VendasCertQualidade", "WHERE NumeroVenda = :Par0 AND NumeroLanc = :Par1 AND",
                        "CodGrupo = :Par2 AND CodProduto = :Par3"})
    q.SQL.Add(l);
  q.ParamByName("Par0")->SetAsInteger(k.NumeroVenda);
  q.ParamByName("Par1")->SetAsInteger(k.NumeroLanc);
  q.ParamByName("Par2")->SetAsString(k.CodGrupo);
  q.ParamByName("Par3")->SetAsString(k.CodProduto);
  q.Open();
  // No value tells a missing row from one whose columns are all blank, which comes back as an
  // array of empty texts.
  if (q.IsEmpty()) return std::nullopt;
  ValoresCert v;
  // The field names match the columns whatever case the table gave them.
  for (int i = 0; i < kValores; ++i) {
    const db::Field* f = q.FieldByName(kColunasCert[i]);
    v[i] = f->IsNull() ? std::string() : text::TrimRight(f->AsString());
  }
  return v;
}

void GravaCertificado(db::Connection& c, const ChaveItem& k, const ValoresCert& v) {
  // Outside the try block, so a transaction that fails to start is not rolled back.
  c.StartTransaction();
  try {
    // Looks for the row inside the same transaction as the write, and the answer decides between
    // UPDATE and INSERT.
    const bool existe = !Consulta(c, std::string("SELECT 1 FROM VendasCertQualidade") + kOndeItem, Chave(k)).empty();
    Linha args;
    // The short values hold 32 letters (never a letter cut in two); the
    // note is whole.
    for (int i = 0; i < kValores; ++i)
      args.emplace_back(i == kValores - 1 ? v[i] : std::string(text::FirstChars(v[i], 32)));
    if (existe) {
      std::string sets;
      for (const std::string& n : NomesColunas(c)) sets += (sets.empty() ? "" : ", ") + n + " = ?";
      // The WHERE marks come after the SET marks, so the four key values are bound after the 23
      // column values.
      for (const db::Value& x : Chave(k)) args.push_back(x);
      Executa(c, "UPDATE VendasCertQualidade SET " + sets + kOndeItem, args);
    } else {
      std::string marcas;
      // 27 marks: four for the key and 23 for the values. Here the key comes first, the reverse of
      // the UPDATE.
      for (int i = 0; i < kValores + 4; ++i) marcas += i ? ", ?" : "?";
      Linha todos = Chave(k);
      todos.insert(todos.end(), args.begin(), args.end());
      Executa(c,
              "INSERT INTO VendasCertQualidade (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, " + Colunas(c) +
                  ") VALUES (" + marcas + ")",
              todos);
    }
    c.Commit();
  } catch (...) {
    // Undoes the write and passes the same exception on, so the caller still learns of the
    // failure.
    c.Rollback();
    throw;
  }
}

// Opens no transaction of its own, unlike GravaCertificado. A key without a row deletes nothing
// and is no error.
void ExcluiCertificado(db::Connection& c, const ChaveItem& k) {
  Executa(c, std::string("DELETE FROM VendasCertQualidade") + kOndeItem, Chave(k));
}

DadosCertificado LeDadosCertificado(db::Dataset& venda, db::Dataset& itens, db::Query& comp,
                                    db::Dataset& certs) {
  auto texto = [](db::Dataset& d, const char* campo) {
    const db::Field* f = d.FieldByName(campo);
    return f->IsNull() ? std::string() : text::TrimRight(f->AsString());
  };
  DadosCertificado d;
  // Taken from the current item row, not from the sale, so it is known even when the sale dataset
  // is closed. The order query below needs it.
  d.NumeroVenda = itens.FieldByName("NumeroVenda")->AsInteger();
  // With a closed or empty sale the name, date and invoice number stay blank, and the certificate
  // can still be built.
  if (venda.Active() && !venda.IsEmpty()) {
    d.Nome = texto(venda, "Nome");
    const db::Field* emissao = venda.FieldByName("DataEmissao");
    // The date and the quantities as the machine writes them.
    d.DataEmissao = emissao->IsNull() ? std::string() : prints::DataCurtaMaquina(MakeDateTime(emissao->AsDate()));
    d.NumeroNFe = texto(venda, "NumeroNFe");
  }
  // The client's order number: the first of the sale's complements.
  comp.Close();
  comp.SQL.Clear();
  comp.SQL.Add("SELECT * FROM VendasComp WHERE NumeroVenda = :Par0");
  comp.ParamByName("Par0")->SetAsInteger(d.NumeroVenda);
  comp.Open();
  if (!comp.IsEmpty()) {
    comp.First();
    d.NumPedido = texto(comp, "NumPedido");
  }
  comp.Close();
  // The loop runs the cursor to the end, so the current row is remembered here and restored
  // afterwards.
  const db::Bookmark aqui = itens.GetBookmark();
  for (itens.First(); !itens.Eof(); itens.Next()) {
    const db::Field* q = itens.FieldByName("Quantidade");
    d.itens.push_back({itens.FieldByName("NumeroLanc")->AsInteger(), q->IsNull() ? "" : prints::NumeroMaquina(q->AsFloat()),
                       texto(itens, "Descricao")});
  }
  itens.GotoBookmark(aqui);
  // On the page the certificate rows meet the items by position alone, not by key, so both
  // datasets must come in the same line order. This cursor is not put back.
  for (certs.First(); !certs.Eof(); certs.Next()) {
    ValoresCert v;
    for (int i = 0; i < kValores; ++i) v[i] = texto(certs, kColunasCert[i]);
    d.certificados.push_back(v);
  }
  return d;
}

namespace {

std::string Campo(const DadosCertificado& d, int n) { return ExtraiCampo(n, "|", d.TextoEmpresa); }

std::string Empresa(const DadosCertificado& d) {
  // The carriage returns here and in Endereco are turned into line feeds by Quebras just before
  // printing.
  return Campo(d, 2) + "\r" + "CNPJ: " + Campo(d, 4) + " - Insc. Estadual: " + Campo(d, 5);
}

std::string Endereco(const DadosCertificado& d) {
  std::string s = Campo(d, 12) + ", " + Campo(d, 13) + "\r";
  // A blank field 14 drops its whole line instead of leaving an empty one. The telephone parts are
  // guarded in the same way by the number, not by the code in brackets.
  if (!Campo(d, 14).empty()) s += Campo(d, 14) + "\r";
  s += Campo(d, 15) + " - " + Campo(d, 10) + " - " + Campo(d, 8) + " - " + "CEP: " + Campo(d, 16);
  if (!Campo(d, 18).empty()) s += "\rFONE: (" + Campo(d, 17) + ") " + Campo(d, 18);
  if (!Campo(d, 20).empty()) s += " / (" + Campo(d, 19) + ") " + Campo(d, 20);
  return s;
}

// The certificate's line breaks are single carriage returns.
std::string Quebras(std::string s) {
  // Replaces one for one, so a CR LF pair would come out as two line breaks.
  for (char& ch : s)
    if (ch == '\r') ch = '\n';
  return s;
}

// One line per row of a column box.
std::string UmaPorLinha(const std::vector<std::string>& linhas) {
  std::string s;
  // A blank entry still takes its line, which keeps the rows of neighbouring boxes level with each
  // other.
  for (size_t i = 0; i < linhas.size(); ++i) s += (i ? "\n" : "") + linhas[i];
  return s;
}

// The layout's unit is about a 21st of a line; 80 of them are 20 mm.
constexpr double kUnidade = 0.254;

}  // namespace

// Adds the bands from top to bottom, each drawn in coordinates that start at its own top left
// corner. Several callbacks hold d by reference; Build is called before the function returns,
// while d still exists.
report::Document CertificadoDremvat(const DadosCertificado& d) {
  using namespace report;
  BandReport r;
  // Width and height are swapped to turn the page. Size and margins are set before ContentWidth is
  // asked for the width that the bands share.
  r.pageWidth = kA4Height;
  r.pageHeight = kA4Width;
  r.margins = {10, 10, 10, 10};
  r.info.title = "Certificado de Qualidade";
  const double w = r.ContentWidth();
  const Font titulo{.points = 14, .bold = true}, rotulo{.points = 7, .bold = true}, normal{.points = 7},
      pequeno{.points = 6};
  // The wide logo setting gives the picture the box left 194, top 38,
  // 330 by 100 units, brought in front of the company's blocks; the header
  // grows to hold it, so the picture never runs into the client's band.
  const bool grande = !Campo(d, 51).empty() && Campo(d, 51) != "Não";
  const RectMm caixa = grande ? RectMm{194 * kUnidade, 38 * kUnidade, 330 * kUnidade, 100 * kUnidade}
                              : RectMm{0, 2, 50, 24};
  // The wide box ends at (38 + 100) * 0.254 = 35.05 mm, giving a header of 37.05 mm. The normal
  // box ends at 26 mm, so the minimum of 30 applies.
  const double altura_cabecalho = std::max(30.0, caixa.Bottom() + 2);
  r.Add(BandKind::Title, "Cabecalho", altura_cabecalho,
        [&d, w, titulo, normal, grande, caixa, altura_cabecalho](BandPainter& p, BandCtx&) {
    // Field 26 wins over field 25 when both hold a path.
    std::string logo = Campo(d, 26).empty() ? Campo(d, 25) : Campo(d, 26);
    std::shared_ptr<QImage> img;
    // With an error code the existence check returns false on a path that cannot be examined,
    // instead of throwing in the middle of drawing.
    std::error_code e;
    if (!logo.empty() && std::filesystem::exists(logo, e)) {
      img = std::make_shared<QImage>(QString::fromStdString(logo));
      // A file that exists but cannot be read as a picture is treated like no logo, and the header
      // is printed without it.
      if (img->isNull()) img.reset();
    }
    if (img && !grande) p.Image(caixa, img);
    p.Memo({55, 2, 95, 12}, Font{.points = 9, .bold = true}, Quebras(Empresa(d)));
    p.Memo({55, 13, 95, 16}, normal, Quebras(Endereco(d)));
    p.Text({150, 4, w - 150, 10}, titulo, "CERTIFICADO DE QUALIDADE", Align::Center);
    p.Text({150, 16, w - 150, 8}, titulo, "Nº " + std::to_string(d.NumeroVenda), Align::Center);
    if (img && grande) p.Image(caixa, img);
    p.Box({0, 0, w, altura_cabecalho});
  });
  r.Add(BandKind::Title, "Cliente", 8, [&d, w, rotulo, normal](BandPainter& p, BandCtx&) {
    p.Text({2, 1, 20, 6}, rotulo, "CLIENTE:");
    p.Text({22, 1, 150, 6}, normal, d.Nome);
    p.Text({180, 1, 30, 6}, rotulo, "PEDIDO CLIENTE:");
    p.Text({210, 1, w - 210, 6}, normal, d.NumPedido);
    p.Box({0, 0, w, 8});
  });
  // A column box: its title and one line per row, in the band's height.
  auto colunas = [&](const char* nome, double altura_unidades, std::vector<std::pair<std::string, std::string>> cols,
                     double largura_fixa) {
    // The extra 6 mm make room for the title: 80 units give 20.32 + 6 = 26.32 mm.
    const double h = altura_unidades * kUnidade + 6;
    // The columns and the height are captured by value, because the parameters of this helper are
    // gone by the time the band is drawn.
    r.Add(BandKind::Title, nome, h, [cols, h, w, largura_fixa, rotulo, pequeno](BandPainter& p, BandCtx&) {
      // A fixed width of 0 shares the band equally among its columns, as both calls below ask.
      const double largura = largura_fixa > 0 ? largura_fixa : w / static_cast<double>(cols.size());
      double x = 0;
      for (const auto& [t, corpo] : cols) {
        p.Box({x, 0, largura, h});
        p.Text({x, 0.5, largura, 4}, rotulo, t, Align::Center);
        p.Memo({x + 1, 5, largura - 2, h - 6}, pequeno, corpo, Align::Center);
        x += largura;
      }
    });
  };
  std::vector<std::string> item, qtde, desc, espec, corrida;
  for (const ItemCertificado& i : d.itens) {
    item.push_back(std::to_string(i.NumeroLanc));
    qtde.push_back(i.Quantidade);
    desc.push_back(i.Descricao);
  }
  for (const ValoresCert& v : d.certificados) {
    // The specification and the CorridaQG column, which is printed under the title CORRIDA
    // Dremvat.
    espec.push_back(v[0]);
    corrida.push_back(v[1]);
  }
  colunas("Itens", 80,
          {{"ITEM", UmaPorLinha(item)}, {"QTDE", UmaPorLinha(qtde)}, {"DESCRIÇÃO", UmaPorLinha(desc)}, {"ESPECIFICAÇÃO", UmaPorLinha(espec)},
           {"CORRIDA Dremvat", UmaPorLinha(corrida)}},
          0);
  r.Add(BandKind::Title, "TituloAnalise", 5, [w, rotulo](BandPainter& p, BandCtx&) {
    p.Text({0, 0.5, w, 4}, rotulo, "ANÁLISE QUÍMICA (%)", Align::Center);
    p.Box({0, 0, w, 5});
  });
  std::vector<std::pair<std::string, std::string>> analise;
  // The titles must follow kColunasCert from position 2 on, since the values are fetched by offset
  // and not by name.
  const char* elementos[] = {"CORRIDA ORIGEM", "C", "Si", "Mn", "P", "S", "Cr", "Ni", "Mo", "Cu", "V", "Nb", "Al", "Ti", "N"};
  for (int k = 0; k < 15; ++k) {
    std::vector<std::string> l;
    // k = 0 reads position 2, CorridaOrigem, and k = 14 reads position 16, N.
    for (const ValoresCert& v : d.certificados) l.push_back(v[2 + k]);
    analise.emplace_back(elementos[k], UmaPorLinha(l));
  }
  colunas("Analise", 80, analise, 0);
  // Heat treatments beside the mechanical properties.
  const double hm = 160 * kUnidade + 6;
  std::vector<std::pair<std::string, std::string>> mecanicas;
  const char* props[] = {"LIM. ESC. (MPa)", "LIM. RES. (MPa)", "ALONGAMENTO (%)", "ESTRICÇÃO (%)", "DUREZA", "NOTA"};
  for (int k = 0; k < 6; ++k) {
    std::vector<std::string> l;
    // Positions 17 (LimEsc) to 22 (Nota), the last ones of the array.
    for (const ValoresCert& v : d.certificados) l.push_back(v[17 + k]);
    mecanicas.emplace_back(props[k], UmaPorLinha(l));
  }
  // hm is 160 * 0.254 + 6 = 46.64 mm; the 5 mm added hold the heading strip above the property
  // columns, which therefore start at 5.
  r.Add(BandKind::Title, "Mecanicas", hm + 5, [mecanicas, hm, w, rotulo, pequeno](BandPainter& p, BandCtx&) {
    const double legenda = 70;
    p.Box({0, 0, legenda, hm + 5});
    p.Text({0, 0.5, legenda, 4}, rotulo, "TRATAMENTO TÉRMICO", Align::Center);
    p.Memo({2, 6, legenda - 4, hm - 2}, pequeno,
           "ST-SEM TRATAMENTO TÉRMICO\nNO-NORMALIZADO\nRE-RECOZIDO\nTR-TEMPERADO E REVENIDO\n"
           "BF-NORMALIZADO, TEMPERADO E REVENIDO\nSO-SOLUBILIZADO NA FAIXA DE 1100° C\nAT-ALÍVIO DE TENSÕES\n"
           "RV-REVENIDO\nRI-RECOZIMENTO ISOTÉRMICO\nNR-NORMALIZADO E REVENIDO\nRF-EFEROIDIZAÇÃO");
    p.Box({legenda, 0, w - legenda, 5});
    p.Text({legenda, 0.5, w - legenda, 4}, rotulo, "PROPRIEDADES MECÂNICAS", Align::Center);
    // The six properties share what the legend leaves: for a w of 277 mm, (277 - 70) / 6 = 34.5
    // mm.
    const double largura = (w - legenda) / 6;
    double x = legenda;
    for (const auto& [t, corpo] : mecanicas) {
      p.Box({x, 5, largura, hm});
      p.Text({x, 5.5, largura, 4}, rotulo, t, Align::Center);
      p.Memo({x + 1, 10, largura - 2, hm - 6}, pequeno, corpo, Align::Center);
      x += largura;
    }
  });
  // With the wide logo the band heights add up to about 176 mm (37.05 + 8 + 26.32 + 5 + 26.32 +
  // 51.64 + 22), against 190 mm between the margins. A taller band has to fit in that difference
  // to keep a single page.
  r.Add(BandKind::Title, "Fecho", 22, [&d, w, rotulo, normal](BandPainter& p, BandCtx&) {
    p.Box({0, 0, w, 22});
    p.Memo({2, 1, w - 4, 8}, rotulo,
           "CERTIFICAMOS QUE TODO MATERIAL FORNECIDO FOI FABRICADO, TESTADO, INSPECIONADO E APROVADO DE ACORDO COM AS "
           "ESPECIFICAÇÕES E EXIGÊNCIAS DA NORMA MENCIONADA.");
    p.Text({2, 12, 12, 6}, rotulo, "DATA:");
    p.Text({14, 12, 40, 6}, normal, d.DataEmissao);
    p.Text({60, 12, 28, 6}, rotulo, "NOTA FISCAL:");
    p.Text({88, 12, 40, 6}, normal, d.NumeroNFe);
    p.Text({140, 12, 50, 6}, rotulo, "CONTROLE DE QUALIDADE:");
    p.HLine(190, 17, w - 195);
  });
  return r.Build();
}

}  // namespace quinvo::editions::dremvat
