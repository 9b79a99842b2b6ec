/*
 * Reads the line-based slip template into a SlipTemplate and draws it as a report with one band
 * per title. The reader checks the signature, the fonts and the parts of each element and refuses
 * a bad line by its number, so the drawing can index numbers and look up fonts without checking
 * again. Drawing first replaces the placeholders of all titles with dataset values, then lets the
 * report call a painter for each row. The built-in template text can also be laid into a folder as
 * a file.
 */
#include "prints/boleto/slip_template.h"

#include <charconv>
#include <sstream>

#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "platform/report/band_report.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"

namespace quinvo::prints::boleto {

extern const char kShippedSlipTemplate[];

namespace {

namespace fs = std::filesystem;

// Compared whole with the first line that counts, so a different number after the name is refused
// as well.
constexpr const char* kSignature = "quinvo-slip-template 1";

// How many numbers each element takes before its other parts.
struct ElementShape {
  // The flags say which parts follow the numbers; they are read in the order font, align, caption,
  // value.
  const char* kind;
  size_t numbers;
  bool font, align, caption, value;
};
// The counts must cover the indexes DrawSlips uses for the same kind. "field" takes only x, y and
// width because its height is fixed there. A new kind needs a row here and a branch in DrawSlips,
// or it is read and never drawn.
constexpr ElementShape kShapes[] = {
    {"text", 4, true, true, false, true},   {"field", 3, false, false, true, true},
    {"frame", 4, false, false, false, false}, {"memo", 4, true, false, false, true},
    {"barcode", 4, false, false, false, true}, {"qr", 4, false, false, false, true},
    {"dashed", 4, false, false, false, false}, {"picture", 4, false, false, false, true},
};
// The pictures a template may name: the bank logo and the PIX QR code.
constexpr const char* kPictures[] = {"Logo_1", "Logo_2", "Logo_3", "ImgEmvQrcode"};
// AlignOf turns an unknown word into left, so the reader checks against this list first.
constexpr const char* kAligns[] = {"left", "center", "right"};

// Only a "#" that opens the line makes a comment; one further on belongs to the element's value.
bool Comment(const std::string& linha) {
  const std::string t = text::Trim(linha);
  return t.empty() || t[0] == '#';
}

// Cuts the next word off `resto` (blanks before it skipped).
std::string Word(std::string_view& resto) {
  size_t i = resto.find_first_not_of(" \t");
  if (i == std::string_view::npos) {
    resto = {};
    return {};
  }
  resto.remove_prefix(i);
  size_t fim = resto.find_first_of(" \t");
  std::string w(resto.substr(0, fim));
  // The blank after the word stays for the next call to skip. At the end of the line `fim` is
  // npos, which remove_prefix must not be given, so the whole length is taken instead.
  resto.remove_prefix(fim == std::string_view::npos ? resto.size() : fim);
  return w;
}

// The whole word must be a number: "12mm" and "12,5" are refused. from_chars ignores the locale,
// so the decimal sign is a point on any machine.
bool Number(const std::string& w, double& out) {
  if (w.empty()) return false;
  const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
  return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

report::Align AlignOf(const std::string& a) {
  return a == "center" ? report::Align::Center : a == "right" ? report::Align::Right : report::Align::Left;
}

}  // namespace

bool IsSlipTemplate(const std::string& texto) {
  std::istringstream in(texto);
  for (std::string linha; std::getline(in, linha);) {
    if (Comment(linha)) continue;
    return text::Trim(linha) == kSignature;
  }
  return false;
}

// Elements keep only the name of their font, so a name declared again further down changes the
// earlier elements too.
SlipTemplate ReadSlipTemplate(const std::string& texto, const std::string& origem) {
  SlipTemplate m;
  std::istringstream in(texto);
  // Counts blank and comment lines as well, so the number in a message is the one an editor shows.
  int n = 0;
  bool assinado = false;
  // Builds the exception without throwing it; `n` is captured by reference and so names the line
  // being read.
  auto erro = [&](const std::string& porque) {
    return EFiscBoletoFCFR("Modelo de impressão do boleto \"" + origem + "\", linha " + std::to_string(n) + ": " +
                           porque);
  };
  for (std::string linha; std::getline(in, linha);) {
    ++n;
    // getline cuts at the line feed only. A carriage return left behind would stick to the last
    // word, and "95\r" would fail as a number.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (Comment(linha)) continue;
    if (!assinado) {
      if (text::Trim(linha) != kSignature) throw erro("não é um modelo de boleto deste sistema");
      assinado = true;
      continue;
    }
    std::string_view resto(linha);
    const std::string tipo = Word(resto);
    std::vector<double> numeros;
    auto numbers = [&](size_t quantos) {
      for (size_t i = 0; i < quantos; ++i) {
        double v = 0;
        if (!Number(Word(resto), v)) throw erro("esperados " + std::to_string(quantos) + " números após \"" + tipo + "\"");
        numeros.push_back(v);
      }
    };
    // Form: name, family, size, then optionally "bold", as in "font title Arial 8 bold". Words end
    // at a blank, so a family name of two words is refused when its second word is read as the
    // size.
    if (tipo == "font") {
      const std::string nome = Word(resto);
      report::Font f;
      f.family = Word(resto);
      double pontos = 0;
      if (nome.empty() || f.family.empty() || !Number(Word(resto), pontos) || pontos <= 0)
        throw erro("fonte sem nome, família ou tamanho");
      f.points = pontos;
      const std::string estilo = Word(resto);
      if (!estilo.empty() && estilo != "bold") throw erro("estilo de fonte \"" + estilo + "\" desconhecido");
      f.bold = estilo == "bold";
      m.fonts[nome] = f;
      continue;
    }
    if (tipo == "margins" || tipo == "band") {
      numbers(tipo == "band" ? 1 : 4);
      if (tipo == "band") {
        if (numeros[0] <= 0) throw erro("altura da faixa deve ser positiva");
        m.band = numeros[0];
      } else {
        // The order in the file is top, bottom, left, right.
        m.top = numeros[0], m.bottom = numeros[1], m.left = numeros[2], m.right = numeros[3];
      }
      continue;
    }
    const ElementShape* forma = nullptr;
    for (const auto& s : kShapes)
      if (tipo == s.kind) forma = &s;
    if (!forma) throw erro("elemento \"" + tipo + "\" desconhecido");
    // The band height starts at 0 and is only ever set to a positive number, so 0 means that no
    // "band" line has come yet.
    if (m.band <= 0) throw erro("elemento antes da linha \"band\"");
    SlipElement e;
    e.kind = tipo;
    e.line = n;
    numbers(forma->numbers);
    e.numbers = numeros;
    if (forma->font) {
      e.font = Word(resto);
      // The font must be declared above the element. This holds for "caption" and "value" too, as
      // their defaults are added only after the last line.
      if (!m.fonts.count(e.font)) throw erro("fonte \"" + e.font + "\" não declarada");
    }
    if (forma->align) {
      e.align = Word(resto);
      bool conhecido = false;
      for (const char* a : kAligns) conhecido = conhecido || e.align == a;
      if (!conhecido) throw erro("alinhamento \"" + e.align + "\" desconhecido");
    }
    if (forma->caption) {
      const size_t abre = resto.find('"');
      // A missing opening quote is passed on as npos, so one test covers both quotes. The caption
      // may be empty but cannot contain a quote.
      const size_t fecha = abre == std::string_view::npos ? abre : resto.find('"', abre + 1);
      if (fecha == std::string_view::npos) throw erro("legenda entre aspas esperada");
      e.caption = std::string(resto.substr(abre + 1, fecha - abre - 1));
      resto.remove_prefix(fecha + 1);
    }
    if (forma->value) {
      // The value is the rest of the line with its inner and trailing blanks, and may be empty;
      // only a picture's name is trimmed, to match the known names.
      const size_t i = resto.find_first_not_of(" \t");
      e.value = i == std::string_view::npos ? std::string() : std::string(resto.substr(i));
      if (tipo == "picture") {
        e.value = text::Trim(e.value);
        bool conhecida = false;
        for (const char* nome : kPictures) conhecida = conhecida || e.value == nome;
        if (!conhecida) throw erro("imagem \"" + e.value + "\" desconhecida");
      }
    } else if (!text::Trim(resto).empty()) {
      // Kinds without a value take nothing more, so "frame 0 0 10 10 5" is refused.
      throw erro("texto a mais após \"" + tipo + "\"");
    }
    m.elements.push_back(std::move(e));
  }
  // Reached unsigned only when the text holds nothing but blank lines and comments; any other
  // first line was refused in the loop.
  if (!assinado) throw EFiscBoletoFCFR("Modelo de impressão do boleto \"" + origem + "\" vazio");
  if (m.band <= 0) throw EFiscBoletoFCFR("Modelo de impressão do boleto \"" + origem + "\" sem a linha \"band\"");
  // DrawSlips draws "field" elements with these two fonts and fetches them with at(), so they must
  // exist even when the template declares neither.
  for (const char* f : {"caption", "value"})
    if (!m.fonts.count(f)) m.fonts[f] = report::Font{"Arial", std::string(f) == "caption" ? 5.5 : 8.0};
  return m;
}

namespace {

// The value with each {Dataset.Field} or {Dataset.Field|text} in place.
std::string Fill(const std::string& valor, const SlipRecord& banco, const SlipRecord& cedente,
                 const SlipRecord& titulo, int linha) {
  // Example: "PIX {Titulo.EMV|sem PIX}" copies "PIX ", then puts the title's EMV, or "sem PIX"
  // when that is blank. An opening brace that is never closed is copied as plain text with all
  // that follows.
  std::string out;
  for (size_t i = 0; i < valor.size();) {
    const size_t abre = valor.find('{', i);
    if (abre == std::string::npos) {
      out += valor.substr(i);
      break;
    }
    const size_t fecha = valor.find('}', abre);
    if (fecha == std::string::npos) {
      out += valor.substr(i);
      break;
    }
    out += valor.substr(i, abre - i);
    std::string nome = valor.substr(abre + 1, fecha - abre - 1), padrao;
    // Split at the first bar, so the fallback text may contain further bars.
    if (const size_t barra = nome.find('|'); barra != std::string::npos) {
      padrao = nome.substr(barra + 1);
      nome.resize(barra);
    }
    const size_t ponto = nome.find('.');
    const std::string conjunto = ponto == std::string::npos ? std::string() : nome.substr(0, ponto);
    // A name without a dot, or with another dataset, leaves this null. The null test must come
    // before the iterator is compared below, because there is then no map to compare with.
    const SlipRecord* r = conjunto == "Banco" ? &banco : conjunto == "Cedente" ? &cedente
                          : conjunto == "Titulo" ? &titulo : nullptr;
    const auto campo = r ? r->find(nome.substr(ponto + 1)) : SlipRecord::const_iterator();
    if (!r || campo == r->end())
      throw EFiscBoletoFCFR("Modelo de impressão do boleto, linha " + std::to_string(linha) + ": campo \"" + nome +
                            "\" desconhecido");
    // A field that exists but is blank takes the fallback, which is empty when none was given;
    // only a missing field raises. The value goes in untrimmed, and braces inside it are not
    // expanded, as the scan goes on in the template's text.
    out += text::Trim(campo->second).empty() ? padrao : campo->second;
    i = fecha + 1;
  }
  return out;
}

}  // namespace

// The PIX picture does not count: it is drawn from the title's text and needs no logo.
bool UsesBankLogo(const SlipTemplate& m) {
  for (const SlipElement& e : m.elements)
    if (e.kind == "picture" && e.value.starts_with("Logo_")) return true;
  return false;
}

report::Document DrawSlips(const SlipTemplate& m, const SlipRecord& banco, const SlipRecord& cedente,
                           const std::vector<SlipRecord>& titulos, const std::string& autor,
                           std::shared_ptr<const QImage> logoBanco) {
  report::BandReport r;
  r.margins = {m.top, m.bottom, m.left, m.right};
  r.info.title = "Boleto";
  r.info.subject = "Boleto";
  r.info.keywords = "Boleto";
  r.info.author = autor;
  r.info.creator = autor;
  // One row per title, so the painter's row number is also the index into `valores`.
  r.rows = static_cast<int>(titulos.size());
  // Every value is filled before anything is drawn: a template naming a
  // field the datasets lack stops before the first page.
  std::vector<std::vector<std::string>> valores;
  // One inner list per title with one entry per element, in the same order, so the painter uses a
  // single index for both. Pictures of the logo get an empty entry to keep the positions aligned.
  // The PIX picture is filled as if it were written "{Titulo.EMV}", so the title records must
  // carry that field, though it may be blank.
  for (const SlipRecord& t : titulos) {
    valores.emplace_back();
    for (const SlipElement& e : m.elements)
      valores.back().push_back(e.kind != "picture"           ? Fill(e.value, banco, cedente, t, e.line)
                               : e.value == "ImgEmvQrcode" ? Fill("{Titulo.EMV}", banco, cedente, t, e.line)
                                                           : std::string());
  }
  const report::Font& rotulo = m.fonts.at("caption");
  const report::Font& campo = m.fonts.at("value");
  // The template is captured by reference and the rest by copy, so the painter may run only while
  // the caller's template lives; Build is called before this function returns.
  r.Add(report::BandKind::Detail, "Titulo", m.band, [&m, valores, rotulo, campo, logoBanco](report::BandPainter& p,
                                                                                             report::BandCtx& ctx) {
    const auto& v = valores[static_cast<size_t>(ctx.row)];
    for (size_t i = 0; i < m.elements.size(); ++i) {
      const SlipElement& e = m.elements[i];
      const auto& n = e.numbers;
      if (e.kind == "text") {
        p.Text({n[0], n[1], n[2], n[3]}, m.fonts.at(e.font), v[i], AlignOf(e.align));
      } else if (e.kind == "field") {
        // The box is 7 mm high: the caption takes 2.6 mm from 0.3 and the value 3.9 mm from 2.9,
        // ending at 6.8. Both keep 0.8 mm from each side, so a field 40 mm wide leaves 38.4 mm for
        // text.
        p.Box({n[0], n[1], n[2], 7}, 0.15);
        p.Text({n[0] + 0.8, n[1] + 0.3, n[2] - 1.6, 2.6}, rotulo, e.caption);
        p.Text({n[0] + 0.8, n[1] + 2.9, n[2] - 1.6, 3.9}, campo, v[i]);
      } else if (e.kind == "frame") {
        p.Box({n[0], n[1], n[2], n[3]}, 0.15);
      } else if (e.kind == "memo") {
        p.Memo({n[0], n[1], n[2], n[3]}, m.fonts.at(e.font), v[i]);
      } else if (e.kind == "barcode") {
        p.Interleaved2of5({n[0], n[1], n[2], n[3]}, text::Trim(v[i]));
      } else if (e.kind == "qr") {
        // A blank value leaves the place empty instead of asking for a code without content.
        if (!text::Trim(v[i]).empty()) p.Qr({n[0], n[1], n[2], n[3]}, text::Trim(v[i]));
      } else if (e.kind == "picture") {
        // The bank logo, when there is one; the QR code of the trimmed PIX
        // text, shown only when there is a text.
        if (e.value == "ImgEmvQrcode") {
          if (!text::Trim(v[i]).empty()) p.Qr({n[0], n[1], n[2], n[3]}, text::Trim(v[i]));
        } else if (logoBanco) {
          p.Image({n[0], n[1], n[2], n[3]}, logoBanco);
        }
      } else if (e.kind == "dashed") {
        // Here the four numbers are passed on as line coordinates, not as a rectangle with width
        // and height.
        p.Line(n[0], n[1], n[2], n[3], 0.2, report::Dash::Dashed);
      }
    }
  });
  return r.Build();
}

// The string is built once, at the first call, and lives until the program ends, so callers may
// keep the reference.
const std::string& ShippedSlipTemplate() {
  static const std::string modelo(kShippedSlipTemplate);
  return modelo;
}

bool LaySlipTemplate(const fs::path& pasta) {
  std::error_code ec;
  const fs::path alvo = pasta / "Boleto.fr3";
  // An existing file counts as success and is left untouched. With `ec` passed, a failing check
  // does not throw.
  if (fs::exists(alvo, ec)) return true;
  // An error here is not reported by itself; the result returned is that of the write that
  // follows.
  fs::create_directories(pasta, ec);
  return os::WriteFileAtomic(alvo, ShippedSlipTemplate());
}

}  // namespace quinvo::prints::boleto
