#include "nfse/model/code_tables.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <iterator>
#include <utility>
#include <vector>

#include "dfe/codes/bacen_tables.h"
#include "dfe/text/win1252.h"
#include "platform/os/paths.h"
#include "platform/os/reference_table.h"

namespace quinvo::nfse {

namespace fs = std::filesystem;

namespace {

// BACEN codes that only map forward: territories carrying their country's
// ISO code (Johnston, Midway, Wake, the US Pacific islands, Madeira, the
// Netherlands Antilles, the Canary Islands, Labuan) and the older codes of
// Guernsey, Jersey and Mayotte.
constexpr int kSoCodigoParaSigla[] = {477, 1504, 1508, 1511, 3964, 4235, 4525, 4885, 4901, 5665, 8737};

bool LadoISO(const dfe::TPaisBacen& p) {
  return !p.sigla_iso.empty() &&
         std::find(std::begin(kSoCodigoParaSigla), std::end(kSoCodigoParaSigla), p.codigo) ==
             std::end(kSoCodigoParaSigla);
}

template <class Pred>
const dfe::TPaisBacen* Primeiro(const std::vector<dfe::TPaisBacen>& t, Pred pred) {
  auto it = std::find_if(t.begin(), t.end(), pred);
  return it == t.end() ? nullptr : &*it;
}

using Servico = std::pair<std::string, std::string>;

Servico LinhaServico(const std::vector<std::string>& f) { return {f[0], f[1]}; }

}  // namespace

std::string CodigoPaisToSiglaISO(int codigo) {
  const auto t = dfe::PaisesBacen();
  const auto* p = Primeiro(*t, [&](const auto& r) { return r.codigo == codigo; });
  return p ? p->sigla_iso : std::string();
}

std::string CodigoPaisToNome(int codigo) {
  const auto t = dfe::PaisesBacen();
  const auto* p = Primeiro(*t, [&](const auto& r) { return r.codigo == codigo; });
  return p ? p->nome : std::string();
}

int SiglaISOToCodigoPais(std::string_view sigla) {
  if (sigla.empty()) return 0;
  const auto t = dfe::PaisesBacen();
  const auto* p = Primeiro(*t, [&](const auto& r) { return LadoISO(r) && r.sigla_iso == sigla; });
  return p ? p->codigo : 0;
}

int CodigoPaisToISONumerico(int codigo) {
  const auto t = dfe::PaisesBacen();
  const auto* p = Primeiro(*t, [&](const auto& r) { return LadoISO(r) && r.codigo == codigo; });
  return p ? p->iso_numerico : 0;
}

int ISONumericoToCodigoPais(int iso) {
  if (iso <= 0) return 0;
  const auto t = dfe::PaisesBacen();
  const auto* p = Primeiro(*t, [&](const auto& r) { return LadoISO(r) && r.iso_numerico == iso; });
  return p ? p->codigo : 0;
}

int CodigoMoedaToISO4217(int codigo) {
  const auto t = dfe::MoedasBacen();
  auto it = std::find_if(t->begin(), t->end(), [&](const auto& m) { return m.codigo == codigo; });
  return it == t->end() ? 0 : it->iso_numerico;
}

std::string DescricaoServicoReferencia(std::string_view codigo) {
  std::string d;
  for (char c : codigo)
    if (c >= '0' && c <= '9') d += c;
  static os::CachedReferenceTable<Servico> lc116("servicos-lc116.tsv", 2, &LinhaServico);
  static os::CachedReferenceTable<Servico> nacional("servicos-nacional.tsv", 2, &LinhaServico);
  os::CachedReferenceTable<Servico>* tabela = d.size() == 4 ? &lc116 : d.size() == 6 ? &nacional : nullptr;
  if (!tabela) return {};
  const auto linhas = tabela->Rows();
  auto it = std::find_if(linhas->begin(), linhas->end(), [&](const Servico& s) { return s.first == d; });
  return it != linhas->end() ? it->second : std::string();
}

namespace {

// The text of the external table as UTF-8: UTF-8 or UTF-16 when its BOM says
// so, Windows-1252 otherwise.
std::string TextoDoArquivo(const std::string& bytes) {
  auto utf16 = [&](bool le) {
    std::string out;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
      char32_t u = le ? (a | (b << 8)) : ((a << 8) | b);
      if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i + 2]), d = static_cast<unsigned char>(bytes[i + 3]);
        const char32_t lo = le ? (c | (d << 8)) : ((c << 8) | d);
        if (lo >= 0xDC00 && lo <= 0xDFFF) {
          u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
          i += 2;
        }
      }
      dfe::texto::AcrescentarUtf8(out, u);
    }
    return out;
  };
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return utf16(true);
  if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') return utf16(false);
  return dfe::texto::Win1252ParaUtf8(bytes);
}

std::string_view Aparado(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

size_t AcharSemCaixa(std::string_view texto, std::string_view alvo, size_t de) {
  for (size_t i = de; i + alvo.size() <= texto.size(); ++i) {
    size_t k = 0;
    while (k < alvo.size() && std::tolower(static_cast<unsigned char>(texto[i + k])) ==
                                  std::tolower(static_cast<unsigned char>(alvo[k])))
      ++k;
    if (k == alvo.size()) return i;
  }
  return std::string_view::npos;
}

// The element named nome (letter case ignored, the name followed by a blank
// or ">"), whole or its content.
std::string CortarElemento(std::string_view xml, std::string_view nome, bool manter) {
  const std::string abre = "<" + std::string(nome), fecha = "</" + std::string(nome) + ">";
  size_t ini = AcharSemCaixa(xml, abre, 0);
  while (ini != std::string_view::npos) {
    const size_t depois = ini + abre.size();
    if (depois < xml.size() && (xml[depois] == ' ' || xml[depois] == '>')) break;
    ini = AcharSemCaixa(xml, abre, ini + 1);
  }
  if (ini == std::string_view::npos) return {};
  const size_t fim = AcharSemCaixa(xml, fecha, ini);
  if (fim == std::string_view::npos) return {};
  if (manter) return std::string(xml.substr(ini, fim + fecha.size() - ini));
  const size_t conteudo = xml.find('>', ini);
  if (conteudo == std::string_view::npos || conteudo + 1 > fim) return {};
  return std::string(xml.substr(conteudo + 1, fim - conteudo - 1));
}

}  // namespace

std::string DescricaoServicoTabExterna(std::string_view codigo) {
  if (codigo.empty()) return {};
  const fs::path arquivo = paths::ExeDir() / "TabServicos.txt";
  std::error_code ec;
  if (!fs::is_regular_file(arquivo, ec)) return {};
  std::ifstream f(arquivo, std::ios::binary);
  std::ostringstream bytes;
  if (!f || !(bytes << f.rdbuf())) throw std::runtime_error("Erro ao ler o arquivo " + arquivo.string());
  const std::string texto = TextoDoArquivo(bytes.str());
  size_t ini = 0;
  while (ini < texto.size()) {
    size_t fim = texto.find_first_of("\r\n", ini);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(ini, fim - ini);
    if (const size_t p = linha.find(codigo); p != std::string::npos) {
      linha.erase(p, codigo.size());
      return std::string(Aparado(linha));
    }
    ini = fim + 1;
  }
  return {};
}

std::string ExtrairTagXml(std::string_view xml, std::string_view tag, bool manter, bool prefixo) {
  const std::string abre = "<" + std::string(tag), barra = "/" + std::string(tag);
  bool achou = false;
  std::string resultado;
  if (const size_t ini = xml.find(abre); ini != std::string_view::npos) {
    if (manter) {
      const size_t fim = xml.find(barra);
      achou = true;  // the closing tag's place counts as found either way
      if (fim != std::string_view::npos && fim >= ini)
        resultado = std::string(xml.substr(ini, fim - ini + tag.size() + 2));
    } else {
      const size_t fim = xml.find(barra + ">");
      const size_t conteudo = xml.find('>', ini);
      if (fim != std::string_view::npos) {
        achou = true;
        if (conteudo != std::string_view::npos && conteudo + 1 < fim)
          resultado = std::string(xml.substr(conteudo + 1, fim - 1 - (conteudo + 1)));
      }
    }
  }
  if (achou || !prefixo) return resultado;
  const size_t p = xml.find(":" + std::string(tag));
  if (p == std::string_view::npos || p < 1) return {};
  const size_t lt = xml.rfind('<', p);
  const size_t de = lt == std::string_view::npos ? 0 : lt + 1;
  const std::string nome = std::string(xml.substr(de, p - de)) + ":" + std::string(tag);
  return CortarElemento(xml, nome, manter);
}

}  // namespace quinvo::nfse
