/*
 * Writes fiscal XML by appending tags to one text and reads XML back by searching text, without
 * building a tree. On the writing side, groups and fields pass through Linha into
 * FArquivoFormatoXML, while failed checks become entries of FListaDeAlertas and do not stop the
 * writing; FTagNivel, kept by wGrupo, tells an alert where it arose. On the reading side, a
 * document is loaded into FArquivo, rExtrai cuts a group out of the level above it, and rCampo and
 * rAtributo search the group cut last, FGrupo. Outer levels must therefore be extracted before
 * inner ones, and a group before its fields.
 */
#include "dfe/xml/fisc_gerador.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dfe/base/exception.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_campo.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_writer.h"
#include "platform/os/atomic_file.h"

namespace quinvo::dfe {

using texto::Substituir;
using texto::TrimFisc;

namespace {

std::size_t Caracteres(std::string_view s) { return texto::ContarCaracteres(s); }

void GravarAtomico(const std::string& caminho, const std::string& conteudo) {
  if (!os::WriteFileAtomic(std::filesystem::path(caminho), conteudo))
    throw EFiscException("Não foi possível gravar o arquivo: " + caminho);
}

}  // namespace

// ---------------------------------------------------------------- TGerador

void TGerador::gtNivel(std::string_view ID) { FIDNivel = texto::MaiusculasAscii(ID); }

void TGerador::Linha(const std::string& tag) {
  if (FOpcoes.FIdentarXML) {
    int n = FOpcoes.FNivelIdentacao * FOpcoes.FTamanhoIdentacao;
    // A level below zero writes no indentation; cast to size_t unclamped, it would ask for a huge
    // run of spaces.
    FArquivoFormatoXML.append(static_cast<std::size_t>(n > 0 ? n : 0), ' ');
    FArquivoFormatoXML += tag;
    FArquivoFormatoXML += "\r\n";
  } else {
    FArquivoFormatoXML += tag;
  }
}

// A leading "/" in TAGv asks for the closing tag, and the prefix goes after that slash: with
// prefix "ns:", "/ide" is written as "</ns:ide>".
void TGerador::wGrupo(std::string_view TAGv, std::string_view ID, bool Identar) {
  std::string TAG(TAGv);
  bool fim = !TAG.empty() && TAG[0] == '/';
  std::string texto = fim ? "/" + FPrefixo + TAG.substr(1) : FPrefixo + TAG;
  if (!fim) {
    FTagNivel += "<" + texto + ">";
    if (!ID.empty()) gtNivel(ID);
  } else {
    std::string nome = texto.substr(1);
    // Closing takes the group's own marker out of the chain: "<a><b>" becomes "<a>" after "/b". A
    // group opened with attributes has a longer marker that this exact match does not find.
    std::string marca = "<" + nome + ">";
    if (auto p = FTagNivel.find(marca); p != std::string::npos) FTagNivel.erase(p, marca.size());
    if (nome == FPrefixo + "det") {
      // The det start tag carries its item number: cut the chain at it.
      if (auto p = FTagNivel.find("<" + nome); p != std::string::npos) FTagNivel.resize(p);
    }
  }
  // The level drops before a closing tag and rises after an opening one, so both stand in the same
  // column with their content one step deeper. Opening and closing calls need the same Identar, or
  // the level drifts.
  if (Identar && fim) --FOpcoes.FNivelIdentacao;
  Linha("<" + texto + ">");
  if (Identar && !fim) ++FOpcoes.FNivelIdentacao;
}

void TGerador::wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                       std::string_view Alerta) {
  // A blank Alerta means nothing to report, which lets wCampo call this without testing its
  // message first.
  if (texto::EhBranco(Alerta)) return;
  std::string s = FOpcoes.FFormatoAlerta;
  s = Substituir(s, "%TAGNIVEL%", FTagNivel);
  s = Substituir(s, "%TAG%", TAG);
  s = Substituir(s, "%ID%", ID);
  s = Substituir(s, "%MSG%", Alerta);
  s = Substituir(s, "%DESCRICAO%", TrimFisc(Descricao));
  FListaDeAlertas.Add(s);
}

// Formats one value, checks it, records alerts and then writes the element. A negative ocorrencias
// skips the field altogether, 0 writes it when it has content, and 1 writes it even when empty.
void TGerador::wCampo(TFiscTipoCampo Tipo, std::string_view IDv, std::string_view TAG, int min, int max,
                      int ocorrencias, const TFiscVariant& valor, std::string_view Descricao, bool ParseTextoXML,
                      std::string_view Atributov) {
  if (ocorrencias < 0) return;
  const std::string ID = TrimFisc(IDv), Atributo = TrimFisc(Atributov);
  const std::string nome = FPrefixo + TrimFisc(TAG);

  // tcDe7, tcBool, tcDatUSA and tcDatBol are not formatted by this writer.
  const bool formata = Tipo != tcDe7 && Tipo != tcBool && Tipo != tcDatUSA && Tipo != tcDatBol;
  campo::TCampoFormatado f;
  // Formatar receives min and max by reference and adds one to both for a decimal kind, to make
  // room for the point: limits 4 to 15 are checked below as 5 to 16, unless FSuprimirDecimais is
  // set.
  if (formata) f = campo::Formatar(Tipo, valor, min, max, ocorrencias, FOpcoes.FDecimalChar, FOpcoes.FSuprimirDecimais);
  std::string& conteudo = f.texto;
  const bool vazio = f.vazio;
  if (f.naoNumerico) wAlerta(ID, nome, Descricao, "Conteúdo inválido");
  // As AddNode: the decimals alert comes with the formatting, before the size checks.
  if (f.numero && texto::CasasDoValor(f.valorDecimal) > f.casas)
    wAlerta(ID, nome, Descricao,
            "Numero máximo de casas decimais permitidas " + std::to_string(f.casas) +
                (vazio ? "" : " [" + valor.AsString() + "]"));

  std::string msg;
  std::size_t tam = Caracteres(conteudo);
  // An empty mandatory value is reported when min is above zero. An empty text is not also called
  // too short, hence the test on tam.
  if (ocorrencias == 1 && vazio && min > 0)
    msg = "Nenhum valor informado";
  else if (tam < static_cast<std::size_t>(min > 0 ? min : 0) && tam > 0)
    msg = "Tamanho menor que o mínimo permitido";
  // Tested apart from the minimum, so this message replaces an earlier one. With max at 0 any
  // content is too long, while an empty text still passes.
  if (tam > static_cast<std::size_t>(max > 0 ? max : 0)) msg = "Tamanho maior que o máximo permitido";
  if (!msg.empty() && msg != "Nenhum valor informado" && !vazio) msg += " [" + valor.AsString() + "]";
  wAlerta(ID, nome, Descricao, msg);

  // In validation mode the field ends here, with its alerts already recorded.
  if (FOpcoes.FSomenteValidar) return;
  std::string atributos = Atributo.empty() ? std::string() : " " + Atributo;
  // A mandatory numeric zero does not take this path: Formatar calls a number empty only when
  // ocorrencias is 0, so with 1 it is written as a figure. Empty texts and zero dates do come
  // here.
  if (ocorrencias == 1 && vazio) {
    Linha(FOpcoes.FTagVaziaNoFormatoResumido ? "<" + nome + atributos + "/>"
                                            : "<" + nome + atributos + "></" + nome + ">");
    return;
  }
  if (ocorrencias == 1 || !vazio) {
    // Escaping comes after the size checks, so limits apply to the plain text: "A & B" counts as 5
    // characters although "A &amp; B" is written. With ParseTextoXML false the content goes out as
    // it is and must already be valid XML.
    if (ParseTextoXML) {
      texto::TOpcoesTextoFiscal o;
      o.RetirarAcentos = FOpcoes.FRetirarAcentos;
      o.LimitarWin1252 = true;
      o.EscaparXml = true;
      o.RetirarEspacos = FOpcoes.FRetirarEspacos;
      o.QuebraLinha = FOpcoes.FQuebraLinha;
      conteudo = texto::TratarTextoFiscal(conteudo, o);
    }
    Linha("<" + nome + atributos + ">" + conteudo + "</" + nome + ">");
  }
}

// The digit count picks the tag: 1 to 11 digits are written as CPF, and none or 12 and more as
// CNPJ. With PreencheZeros, 10 digits are first filled up to 11 and 13 up to 14.
void TGerador::wCampoCNPJCPF(std::string_view IDCNPJ, std::string_view IDCPF, std::string_view CNPJCPF,
                             bool obrigatorio, bool PreencheZeros) {
  std::string numero = texto::SomenteNumeros(TrimFisc(CNPJCPF));
  std::size_t l = numero.size();
  if (l >= 1 && l <= 11) {
    if (PreencheZeros && l != 11) {
      numero = texto::PreencherEsquerda(numero, 11);
      l = 11;
    }
    wCampo(tcStr, IDCPF, "CPF", 0, 11, obrigatorio ? 1 : 0, numero);
    if (!ValidarCPFFisc(numero).empty()) wAlerta(IDCPF, "CPF", "CPF", "Conteúdo inválido");
  } else {
    if (PreencheZeros && (obrigatorio || l > 0) && l != 14) {
      // More than 14 digits are cut to the first 14. An optional empty number is left empty, but a
      // mandatory one is filled to the full length.
      numero = l > 14 ? numero.substr(0, 14) : texto::PreencherEsquerda(numero, 14);
      l = 14;
    }
    wCampo(tcStr, IDCNPJ, "CNPJ", 0, 14, obrigatorio ? 1 : 0, numero);
    if (l > 0 && !ValidarCNPJFisc(numero).empty()) wAlerta(IDCNPJ, "CNPJ", "CNPJ", "Conteúdo inválido");
  }
  // Reached with another length only when PreencheZeros is off, since filling leaves l at 0, 11 or
  // 14.
  if (l != 0 && l != 11 && l != 14)
    wAlerta(std::string(IDCNPJ) + "-" + std::string(IDCPF), "CNPJ-CPF", "CNPJ/CPF", "Conteúdo inválido");
}

void TGerador::wCampoCNPJ(std::string_view ID, std::string_view CNPJ, int cPais, bool obrigatorio) {
  if (cPais != 1058) {
    // For any other cPais the tag is written empty, whatever the number and obrigatorio say. The
    // zero minimum keeps this from raising an alert.
    wCampo(tcStr, ID, "CNPJ", 0, 0, 1, std::string());
    return;
  }
  std::string numero = texto::SomenteNumeros(TrimFisc(CNPJ));
  wCampo(tcEsp, ID, "CNPJ", 14, 14, obrigatorio ? 1 : 0, numero, "CNPJ(MF)");
  if (!ValidarCNPJFisc(numero).empty()) wAlerta(ID, "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
}

void TGerador::wCampoCPF(std::string_view ID, std::string_view CPF, int cPais, bool obrigatorio) {
  if (cPais != 1058) {
    wCampo(tcStr, ID, "CPF", 0, 0, 1, std::string());
    return;
  }
  std::string numero = texto::SomenteNumeros(TrimFisc(CPF));
  wCampo(tcEsp, ID, "CPF", 11, 11, obrigatorio ? 1 : 0, numero, "CPF");
  if (!ValidarCPFFisc(numero).empty()) wAlerta(ID, "CPF", "CPF", "Conteúdo inválido");
}

// Failure is reported by the exception of GravarAtomico, not by the result, which is true on each
// return. The final line break goes into the saved copy and leaves the text in memory unchanged.
bool TGerador::SalvarArquivo(const std::string& CaminhoArquivo, TFiscFormatoGravacao FormatoGravacao) {
  GravarAtomico(CaminhoArquivo, (FormatoGravacao == fgXML ? FArquivoFormatoXML : FArquivoFormatoTXT) + "\r\n");
  return true;
}

// ---------------------------------------------------------------- TLeitor

namespace {

// Case-insensitive find (ASCII letters).
std::size_t FindCI(std::string_view s, std::string_view sub, std::size_t from = 0) {
  if (sub.empty()) return from <= s.size() ? from : std::string_view::npos;
  auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  // The bound is a sum because s.size() - sub.size() would wrap around when sub is longer than s.
  for (std::size_t i = from; i + sub.size() <= s.size(); ++i) {
    std::size_t k = 0;
    while (k < sub.size() && low(s[i + k]) == low(sub[k])) ++k;
    if (k == sub.size()) return i;
  }
  return std::string_view::npos;
}

// Reads n characters from the 1-based position ini1 as a number: in "14:05:09", position 4 with
// length 2 gives 5. A start past the end yields an empty part instead of the out_of_range that
// substr would throw.
int Parte(std::string_view t, std::size_t ini1, std::size_t n) {
  std::string p = TrimFisc(ini1 - 1 < t.size() ? t.substr(ini1 - 1, n) : std::string_view());
  long long v = 0;
  if (!texto::SomenteDigitos(p) || !texto::LerInteiro(p, v))
    throw EConvertError("'" + p + "' não é um valor inteiro válido");
  return static_cast<int>(v);
}

int ParteOuZero(std::string_view t, std::size_t ini1, std::size_t n) {
  try {
    return Parte(t, ini1, n);
  } catch (const EConvertError&) {
    return 0;
  }
}

// Places the time on the zero date. Testing the upper limits is enough because Parte takes digits,
// without a sign.
TDateTime Hora(int h, int m, int s) {
  if (h > 23 || m > 59 || s > 59) throw EConvertError("Hora inválida");
  return texto::DataZero() + std::chrono::hours{h} + std::chrono::minutes{m} + std::chrono::seconds{s};
}

std::string DecodificarAtributo(std::string_view v) {
  std::string s(v);
  // CDATA content is literal, so it returns before any entity is replaced.
  if (s.find("<![CDATA[") != std::string::npos) return TrimFisc(RetirarCDATA(s));
  for (auto [de, para] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}})
    s = Substituir(s, de, para);
  // Hexadecimal character references, then the ampersand last.
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 3, "&#x") == 0 || s.compare(i, 3, "&#X") == 0) {
      std::size_t f = s.find(';', i);
      if (f != std::string::npos) {
        std::string dec = texto::DecodificarEntidades(s.substr(i, f - i + 1));
        // A reference that comes back unchanged was not decoded and is copied literally. After a
        // decoded one, i moves to the semicolon and the loop steps past it.
        if (dec != s.substr(i, f - i + 1)) {
          out += dec;
          i = f;
          continue;
        }
      }
    }
    out += s[i];
  }
  // Replacing the ampersand earlier would decode twice: "&amp;lt;" must end as "&lt;", not as "<".
  return TrimFisc(Substituir(out, "&amp;", "&"));
}

}  // namespace

// Slot 0 holds the whole document and slots 1 to 10 the groups extracted at those levels.
TLeitor::TLeitor() : FNivel(11) {}

bool TLeitor::CarregarArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) throw EFiscException("Não foi possível abrir o arquivo: " + caminho);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  FArquivo = texto::LinhasCRLF(bytes);
  return true;
}

// Unlike the overload that takes a path, this keeps the bytes as they come, with no byte order
// mark removed and no line breaks changed. Neither overload touches FGrupo, so fields of the new
// document need a call to rExtrai first.
bool TLeitor::CarregarArquivo(std::istream& stream) {
  FArquivo.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return true;
}

// Searches the group stored at nivel - 1 and stores the result at nivel and in FGrupo. When
// nothing is found it returns an empty text with FGrupo cleared, but the slot of nivel keeps its
// former group, so test the result before extracting deeper.
std::string TLeitor::rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFimv, int item) {
  if (nivel < 1 || nivel > 10) return {};
  FNivel[0] = FArquivo;
  std::string TagFim = texto::EhBranco(TagFimv) ? std::string(TagInicio) : std::string(TagFimv);
  std::string t = FNivel[static_cast<std::size_t>(nivel - 1)];
  FGrupo.clear();
  const std::string fecha = "</" + TagFim + ">", fecha2 = "</" + TagFim + ":";
  // item counts from 1: for item 3 the text is cut twice, each time just after a closing tag.
  // Running out of closing tags leaves an empty text and so an empty result.
  for (int i = 1; i < item; ++i) {
    std::size_t p = t.find(fecha);
    t = p == std::string::npos ? std::string() : t.substr(p + fecha.size());
  }
  std::size_t pf = t.find(fecha);
  std::size_t tamFecha = fecha.size();
  if (pf == std::string::npos) {
    pf = t.find(fecha2);
    if (pf != std::string::npos) {
      std::size_t gt = t.find('>', pf);
      tamFecha = gt == std::string::npos ? fecha2.size() : gt - pf + 1;
    }
  }
  if (pf == std::string::npos) return {};
  t.resize(pf + tamFecha);
  std::size_t ini = t.find("<" + std::string(TagInicio) + ">");
  if (ini == std::string::npos) ini = t.find("<" + std::string(TagInicio) + " ");
  if (ini == std::string::npos) ini = t.find("<" + std::string(TagInicio) + ":");
  if (ini == std::string::npos) return {};
  std::string r = texto::TrimDireita(t.substr(ini));
  FNivel[static_cast<std::size_t>(nivel)] = r;
  FGrupo = r;
  return r;
}

// Finds the tag in FGrupo, ignoring case, and converts its content by Tipo. An absent tag reads
// like an empty one: an empty text, or the zero date for dates and times.
TFiscVariant TLeitor::rCampo(TFiscTipoCampo Tipo, std::string_view TAGv, std::string_view TAGparada) {
  const std::string TAG(TAGv);
  const std::string abre = "<" + TAG + ">", fecha = "</" + TAG + ">";
  std::size_t ini = FindCI(FGrupo, abre);
  std::size_t parada;
  if (!texto::EhBranco(TAGparada)) {
    // TAGparada names a tag the field must precede; a field first found after it belongs to
    // something further on and reads as empty. If the stop tag is absent, parada takes the field's
    // own position and the limit has no effect.
    parada = FindCI(FGrupo, "<" + std::string(TAGparada) + ">");
    if (parada == std::string::npos) parada = ini;
  } else {
    parada = FindCI(FGrupo, fecha);
  }
  std::string t;
  // Positions as 1-based numbers, 0 when absent.
  auto pos1 = [](std::size_t p) { return p == std::string::npos ? std::size_t{0} : p + 1; };
  if (pos1(parada) >= pos1(ini)) {
    std::size_t inicio = std::string::npos;
    if (ini != std::string::npos) {
      inicio = ini + abre.size();
    } else if (parada != std::string::npos && parada > 0) {
      // An opening tag with attributes does not match abre. Without TAGparada, the content is then
      // taken from the last ">" before the closing tag: "<v x="1">10</v>" gives "10".
      std::size_t gt = FGrupo.rfind('>', parada - 1);
      if (gt != std::string::npos) inicio = gt + 1;
    }
    if (inicio != std::string::npos) {
      std::size_t fim = FindCI(FGrupo, fecha, inicio);
      if (fim != std::string::npos) t = TrimFisc(std::string_view(FGrupo).substr(inicio, fim - inicio));
    }
  }

  switch (Tipo) {
    case tcStr:
      return texto::DecodificarEntidades(t);
    case tcEsp:
      return t;
    case tcInt:
    case tcInt64:
    case tcDe1:
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe5:
    case tcDe6:
    case tcDe7:
    case tcDe8:
    case tcDe10:
      return ConverterConteudo(t, Tipo, FFloatIsIntString);
    case tcDat:
    case tcDatCFe:
    case tcDatVcto:
    case tcDatBol:
    case tcDatHor:
    case tcDatHorCFe:
    case tcHor:
    case tcHorCFe: {
      if (t.empty()) return texto::DataZero();
      switch (Tipo) {
        case tcDat: return texto::CriarDataHora(Parte(t, 1, 4), Parte(t, 6, 2), Parte(t, 9, 2));
        case tcDatCFe: return texto::CriarDataHora(Parte(t, 1, 4), Parte(t, 5, 2), Parte(t, 7, 2));
        case tcDatVcto: return texto::CriarDataHora(Parte(t, 7, 4), Parte(t, 4, 2), Parte(t, 1, 2));
        case tcDatBol: return texto::CriarDataHora(Parte(t, 5, 4), Parte(t, 3, 2), Parte(t, 1, 2));
        case tcDatHor:
          if (t.find('/') != std::string::npos) {
            // A slash marks the day-first form. The hour starts at position 12 after a "T" or a
            // space and at 11 without a separator; minutes and seconds follow 3 and 6 positions
            // later.
            bool sep = t.size() > 10 && (t[10] == 'T' || t[10] == ' ');
            std::size_t h = sep ? 12 : 11;
            return texto::CriarDataHora(Parte(t, 7, 4), Parte(t, 4, 2), Parte(t, 1, 2), Parte(t, h, 2),
                                        Parte(t, h + 3, 2), ParteOuZero(t, h + 6, 2));
          }
          // Characters after the seconds, such as a zone offset "-03:00", are ignored, and a
          // missing seconds part counts as 0.
          return texto::CriarDataHora(Parte(t, 1, 4), Parte(t, 6, 2), Parte(t, 9, 2), Parte(t, 12, 2),
                                      Parte(t, 15, 2), ParteOuZero(t, 18, 2));
        case tcDatHorCFe:
          return texto::CriarDataHora(Parte(t, 1, 4), Parte(t, 5, 2), Parte(t, 7, 2), Parte(t, 9, 2),
                                      Parte(t, 11, 2), Parte(t, 13, 2));
        case tcHor: return Hora(Parte(t, 1, 2), Parte(t, 4, 2), Parte(t, 7, 2));
        default: return Hora(Parte(t, 1, 2), Parte(t, 3, 2), Parte(t, 5, 2));
      }
    }
    case tcBool:
    case tcStrOrig:
    case tcNumStr:
    case tcDatUSA:
    case tcBoolStr:
      break;
  }
  throw EFiscException("Tag <" + texto::MaiusculasAscii(TAG) + "> com conteúdo inválido. " + t);
}

std::string TLeitor::rCampoCNPJCPF(std::string_view TAGparada) {
  std::string r = rCampo(tcStr, "CNPJ", TAGparada).AsString();
  if (texto::EhBranco(r)) r = rCampo(tcStr, "CPF", TAGparada).AsString();
  return r;
}

std::string TLeitor::rAtributo(std::string_view Atributov, std::string_view Tag) {
  if (texto::EhBranco(Atributov)) return {};
  std::string atributo(Atributov);
  // The form with a space covers a blank before the equals sign, as in Id = "x"; the quote search
  // below then skips the sign.
  std::vector<std::string> formas;
  if (atributo.back() == '=')
    formas = {atributo};
  else
    formas = {atributo + "=", atributo + " "};
  std::size_t tagPos = Tag.empty() ? std::string::npos : FGrupo.find(Tag);
  std::size_t p = std::string::npos, tam = 0;
  for (const auto& f : formas) {
    p = FGrupo.find(f);
    // A match before Tag belongs to an earlier element, so the search is repeated from Tag
    // onwards. When Tag is not in the group, the first match stands.
    if (p != std::string::npos && tagPos != std::string::npos && p < tagPos) p = FGrupo.find(f, tagPos);
    if (p != std::string::npos) {
      tam = f.size();
      break;
    }
  }
  if (p == std::string::npos) return {};
  std::string resto = TrimFisc(std::string_view(FGrupo).substr(p + tam));
  std::size_t aspas = resto.find('"'), apos = resto.find('\'');
  std::size_t abre = aspas;
  char q = '"';
  // The quote that comes first delimits the value, so the other kind may occur inside it: '5" x'
  // gives 5" x.
  if (apos != std::string::npos && (aspas == std::string::npos || apos < aspas)) {
    abre = apos;
    q = '\'';
  }
  if (abre == std::string::npos) return {};
  std::size_t fecha = resto.find(q, abre + 1);
  if (fecha == std::string::npos) return {};
  return DecodificarAtributo(resto.substr(abre + 1, fecha - abre - 1));
}

// The position counts from 1, and 0 means not found or an empty SubStr: "a" in "banana" gives 6.
int TLeitor::PosLast(std::string_view SubStr, std::string_view S) {
  if (SubStr.empty()) return 0;
  std::size_t p = S.rfind(SubStr);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// Saves a copy of FGrupo, which the next rExtrai overwrites, so that GroupRestore can return to
// it. Copies come back last in, first out, and the levels used by rExtrai are not saved with them.
void TLeitor::GroupStore() { FGroup.push_back(FGrupo); }

void TLeitor::GroupRestore(bool ARemoveLast) {
  // With nothing stored, reading falls back to the whole document.
  if (FGroup.empty()) {
    FGrupo = FArquivo;
    return;
  }
  FGrupo = FGroup.back();
  // Without ARemoveLast the copy stays on the stack and can be restored again, for example after
  // each of several inner groups.
  if (ARemoveLast) FGroup.pop_back();
}

}  // namespace quinvo::dfe
