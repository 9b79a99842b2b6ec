/*
 * Fills the request objects from INI input and converts the date and number texts found there.
 * Each LerFromIni gets its INI object from CarregarIni, reads one fixed section and overwrites its
 * fields in turn, with a default for a missing key. Failure is reported by exception, not by the
 * return value, which is true whenever the method returns. Bad dates are treated in two ways: the
 * query lets the error out, while cancellation, event and link requests store a zero date.
 */
#include "nfse/model/nfse_params.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "dfe/base/exception.h"
#include "dfe/config/mem_ini.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;

// Content or file name is decided by the three characters alone, wherever they stand in the text.
// Content returns early, so the checks below apply only to a file name, and the "\xHH" codes are
// undone only for content, not for a loaded file.
dfe::TMemIniFile CarregarIni(const std::string& s) {
  dfe::TMemIniFile ini;
  if (s.find('[') != std::string::npos && s.find(']') != std::string::npos && s.find('=') != std::string::npos) {
    ini.SetText(s);
    // "\xHH" in a value stands for the character of that code (a line break
    // of free text among them), so it is undone after the lines are split.
    auto decodificar = [](const std::string& v) {
      std::string t;
      t.reserve(v.size());
      for (size_t i = 0; i < v.size(); ++i) {
        // i + 3 < size makes sure both hex digits exist before they are read; an incomplete code
        // such as "\x4" stays in the text as it is. In "a\x0Ab" the digits 0A give code 10, a line
        // break between a and b.
        if (v[i] == '\\' && i + 3 < v.size() && v[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(v[i + 2])) && std::isxdigit(static_cast<unsigned char>(v[i + 3]))) {
          // The code is of the 8-bit page: its character goes into the text.
          texto::AcrescentarUtf8(t, texto::Win1252CodePoint(static_cast<unsigned char>(std::stoi(v.substr(i + 2, 2), nullptr, 16))));
          // Skips three of the four characters of the code; the loop's own ++i passes the fourth.
          i += 3;
          continue;
        }
        t += v[i];
      }
      return t;
    };
    for (const std::string& sec : ini.Sections())
      for (const std::string& k : ini.ReadSection(sec)) {
        // Only values are decoded, and only those holding "\x" are written back; section and key
        // names stay as read.
        const std::string v = ini.ReadString(sec, k, "");
        if (v.find("\\x") != std::string::npos)
          ini.WriteString(sec, k, decodificar(v));
      }
    return ini;
  }
  const std::string n = texto::TrimFisc(s);
  const bool marcacao = n.find('<') != std::string::npos && n.find('>') != std::string::npos;
  // The empty test has to come first, because front() and back() are undefined on an empty string.
  const bool json = !n.empty() && ((n.front() == '{' && n.back() == '}') || (n.front() == '[' && n.back() == ']'));
  // Rejected before the disk is touched, so that markup or JSON passed by mistake is reported as
  // invalid text and not as a missing file. A name of 254 characters still passes, one of 255 does
  // not.
  if (n.empty() || marcacao || json || texto::ContarCaracteres(s) >= 255) throw EFiscException("String INI informada não é válida.");
  if (!ini.LoadFromFile(s)) throw EFiscException("Arquivo: " + s + " não encontrado.");
  return ini;
}

namespace {

std::string Ler(const dfe::TMemIniFile& ini, const char* sec, const char* chave, const char* padrao = "") {
  return ini.ReadString(sec, chave, padrao);
}

int Inteiro(const dfe::TMemIniFile& ini, const char* sec, const char* chave, int padrao) {
  return ini.ReadInteger(sec, chave, padrao);
}

}  // namespace

// Splits the text at the first blank and reads each half as number fields. "5/3/24 14:30" gives
// {5, 3, 24} and {14, 30}, which becomes 5 March 2024, 14:30:00.
TDateTime TextoParaDataHora(std::string_view t) {
  const std::string s = texto::TrimFisc(t);
  if (s.empty() || s == "0") return {};
  // Fields of digits between the given separators; anything else, or an
  // empty field, is text that does not read as a date.
  auto campos = [&s](const std::string& parte, std::string_view separadores) {
    std::vector<int> r;
    std::string atual;
    // The separator added at the end closes the last field: without it the 2024 of "05/03/2024"
    // would never be stored. It also makes a text that already ends in a separator fail, through
    // an empty field.
    for (char c : parte + separadores.front()) {
      if (c >= '0' && c <= '9') {
        // At most four digits per field, which also keeps atoi within the range of int. Separators
        // may be mixed, as in "05/03-2024".
        atual += c;
      } else if (separadores.find(c) != std::string_view::npos && !atual.empty() && atual.size() <= 4) {
        r.push_back(std::atoi(atual.c_str()));
        atual.clear();
      } else {
        throw dfe::EConvertError("'" + s + "' não é uma data válida");
      }
    }
    return r;
  };
  const size_t branco = s.find(' ');
  const std::vector<int> data = campos(s.substr(0, branco), "/.-");
  std::vector<int> hora;
  if (branco != std::string::npos) hora = campos(texto::TrimFisc(s.substr(branco + 1)), ":");
  // After a blank the time needs hours and minutes, with seconds optional: "05/03/2024 14" raises.
  if (data.size() != 3 || (branco != std::string::npos && hora.size() != 2 && hora.size() != 3))
    throw dfe::EConvertError("'" + s + "' não é uma data válida");
  // Day, month and year; a two-digit year is of this century.
  const int ano = data[2] < 100 ? data[2] + 2000 : data[2];
  // An impossible day, month or time raises instead of rolling over.
  return texto::CriarDataHora(ano, data[1], data[0], hora.empty() ? 0 : hora[0], hora.empty() ? 0 : hora[1],
                              hora.size() > 2 ? hora[2] : 0);
}

namespace {

// The INI date-time reader: what does not read as a date is zero.
TDateTime IniDataHora(const dfe::TMemIniFile& ini, const char* sec, const char* chave) {
  try {
    // Impossible dates end up in the catch too, so "31/02/2024" gives the zero date and the caller
    // cannot tell it from a missing key.
    return TextoParaDataHora(ini.ReadString(sec, chave, ""));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

double TextoParaNumero(std::string_view t) {
  std::string s = texto::TrimFisc(t);
  const size_t ultimo = s.find_last_of(".,");
  std::string n;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '.' || s[i] == ',') {
      // Only the last separator survives, as the decimal point: "1.234,56" becomes 1234.56, but
      // "1.234" is read as 1.234 and not as a thousand.
      if (i == ultimo) n += '.';
    } else {
      n += s[i];
    }
  }
  if (n.empty()) return 0;
  char* fim = nullptr;
  const double v = std::strtod(n.c_str(), &fim);
  // The whole text must be a number: "12abc" gives 0, the same as empty text.
  return fim && *fim == '\0' ? v : 0;
}

bool TInfConsultaNFSe::LerFromIni(const std::string& AIniStr) {
  const auto ini = CarregarIni(AIniStr);
  const char* s = "ConsultarNFSe";
  bool ok = false;
  // The default is text, so a missing key takes the same path through the converter as a value
  // that was written.
  tpConsulta = StrTotpConsulta(ok, Ler(ini, s, "tpConsulta", "1"));
  tpPeriodo = StrTotpPeriodo(ok, Ler(ini, s, "tpPeriodo", "1"));
  tpRetorno = StrTotpRetorno(ok, Ler(ini, s, "tpRetorno", "XML"));
  NumeroIniNFSe = Ler(ini, s, "NumeroIniNFSe");
  NumeroFinNFSe = Ler(ini, s, "NumeroFinNFSe");
  SerieNFSe = Ler(ini, s, "SerieNFSe");
  NumeroLote = Ler(ini, s, "NumeroLote");
  // The default "0" makes a missing key a zero date. A malformed one raises out of the method and
  // leaves the fields above already overwritten.
  DataInicial = TextoParaDataHora(Ler(ini, s, "DataInicial", "0"));
  DataFinal = TextoParaDataHora(Ler(ini, s, "DataFinal", "0"));
  CNPJPrestador = Ler(ini, s, "CNPJPrestador");
  IMPrestador = Ler(ini, s, "IMPrestador");
  CNPJTomador = Ler(ini, s, "CNPJTomador");
  IMTomador = Ler(ini, s, "IMTomador");
  CNPJInter = Ler(ini, s, "CNPJInter");
  IMInter = Ler(ini, s, "IMInter");
  RazaoInter = Ler(ini, s, "RazaoInter");
  CadEconomico = Ler(ini, s, "CadEconomico");
  CodServ = Ler(ini, s, "CodServ");
  CodVerificacao = Ler(ini, s, "CodVerificacao");
  ChaveNFSe = Ler(ini, s, "ChaveNFSe");
  // Falls back to 1, while the link query falls back to 0; each matches the initial value in its
  // class.
  Pagina = Inteiro(ini, s, "Pagina", 1);
  NumeroRps = Ler(ini, s, "NumeroRps");
  DataRecibo = TextoParaDataHora(Ler(ini, s, "DataRecibo", "0"));
  return true;
}

bool TInfCancelamento::LerFromIni(const std::string& AIniStr) {
  const auto ini = CarregarIni(AIniStr);
  const char* s = "CancelarNFSe";
  NumeroNFSe = Ler(ini, s, "NumeroNFSe");
  SerieNFSe = Ler(ini, s, "SerieNFSe");
  ChaveNFSe = Ler(ini, s, "ChaveNFSe");
  DataEmissaoNFSe = IniDataHora(ini, s, "DataEmissaoNFSe");
  CodCancelamento = Ler(ini, s, "CodCancelamento");
  MotCancelamento = Ler(ini, s, "MotCancelamento");
  NumeroLote = Ler(ini, s, "NumeroLote");
  NumeroRps = Inteiro(ini, s, "NumeroRps", 0);
  SerieRps = Ler(ini, s, "SerieRps");
  // Read as text and not as an INI number, so that both "1.234,56" and "1234.56" are accepted.
  ValorNFSe = TextoParaNumero(Ler(ini, s, "ValorNFSe"));
  CodVerificacao = Ler(ini, s, "CodVerificacao");
  email = Ler(ini, s, "email");
  NumeroNFSeSubst = Ler(ini, s, "NumeroNFSeSubst");
  SerieNFSeSubst = Ler(ini, s, "SerieNFSeSubst");
  CodServ = Ler(ini, s, "CodServ");
  CodMunicipio = Inteiro(ini, s, "CodMunicipio", 0);
  CNPJCPFTomador = Ler(ini, s, "CNPJCPFTomador");
  return true;
}

bool TInfEvento::LerFromIni(const std::string& AIniStr) {
  const auto ini = CarregarIni(AIniStr);
  const char* s = "Evento";
  // Only the nested request is filled. The event's own verAplic is a different field from
  // p.verAplic and keeps its value, as do both IDs.
  auto& p = pedRegEvento;
  p.tpAmb = Inteiro(ini, s, "tpAmb", 0);
  p.verAplic = Ler(ini, s, "verAplic");
  p.dhEvento = IniDataHora(ini, s, "dhEvento");
  p.chNFSe = Ler(ini, s, "chNFSe");
  p.nPedRegEvento = Inteiro(ini, s, "nPedRegEvento", 0);
  bool ok = false;
  p.tpEvento = StrTotpEvento(ok, Ler(ini, s, "tpEvento", "e101101"));
  p.cMotivo = Inteiro(ini, s, "cMotivo", 0);
  p.xMotivo = Ler(ini, s, "xMotivo");
  p.chSubstituta = Ler(ini, s, "chSubstituta");
  return true;
}

bool TInfConsultaLinkNFSe::LerFromIni(const std::string& AIniStr) {
  const auto ini = CarregarIni(AIniStr);
  const char* s = "ConsultarLinkNFSe";
  Competencia = IniDataHora(ini, s, "Competencia");
  DtEmissao = IniDataHora(ini, s, "DtEmissao");
  NumeroRps = Inteiro(ini, s, "NumeroRps", 0);
  NumeroNFSe = Ler(ini, s, "NumeroNFSe");
  SerieNFSe = Ler(ini, s, "SerieNFSe");
  SerieRps = Ler(ini, s, "SerieRps");
  TipoRps = Ler(ini, s, "TipoRps");
  CnpjCpfToma = Ler(ini, s, "CnpjCpfToma");
  Pagina = Inteiro(ini, s, "Pagina", 0);
  return true;
}

}  // namespace quinvo::nfse
