#include "invoicing/register/events/cancel_event.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "core/text/utf8.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/os/atomic_file.h"

namespace quinvo::invoicing::registro {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBOM = "\xEF\xBB\xBF";
constexpr std::string_view kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

const dfe::TFiscXmlNode* Filho(const dfe::TFiscXmlNode* n, std::string_view nome) {
  return n ? n->Childrens().FindAnyNs(nome) : nullptr;
}

std::string TextoDe(const dfe::TFiscXmlNode* n, std::string_view nome) {
  const dfe::TFiscXmlNode* f = Filho(n, nome);
  return f ? f->Content() : std::string();
}

bool MesmoNome(const fs::path& a, const fs::path& b) {
  const std::string x = a.lexically_normal().string(), y = b.lexically_normal().string();
  return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](unsigned char p, unsigned char q) {
           return std::tolower(p) == std::tolower(q);
         });
}

}  // namespace

bool ValidarEventoCancelamentoNFe(std::string_view texto, std::string_view chave) {
  try {
    if (texto.size() > kLimiteEvento) return false;
    if (text::Trim(std::string(texto)).empty()) return false;
    dfe::TFiscXmlDocument doc;
    doc.LoadFromXml(texto);
    const dfe::TFiscXmlNode* raiz = doc.Root();
    if (!raiz || raiz->LocalName() != "procEventoNFe") return false;
    const dfe::TFiscXmlNode* pedido = Filho(Filho(raiz, "evento"), "infEvento");
    const dfe::TFiscXmlNode* resposta = Filho(Filho(raiz, "retEvento"), "infEvento");
    if (!pedido || !resposta) return false;
    for (const dfe::TFiscXmlNode* n : {pedido, resposta}) {
      if (!Filho(n, "chNFe") || !Filho(n, "tpEvento")) return false;
      if (text::Trim(TextoDe(n, "chNFe")) != chave) return false;
      if (text::Trim(TextoDe(n, "tpEvento")) != "110111") return false;
    }
    if (!Filho(resposta, "nProt") || !Filho(resposta, "cStat")) return false;
    if (text::Trim(TextoDe(resposta, "nProt")).size() != 15) return false;
    const std::string cstat = text::Trim(TextoDe(resposta, "cStat"));
    return cstat == "135" || cstat == "155";
  } catch (...) {
    return false;
  }
}

bool ChaveArquivo(std::string_view chave) {
  return chave.size() == 44 && std::all_of(chave.begin(), chave.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ChaveModeloNFe(std::string_view chave) { return ChaveArquivo(chave) && chave.substr(20, 2) == "55"; }

std::string EventoDaResposta(std::string_view resposta) {
  if (resposta.size() > kLimiteEvento) return {};
  const std::string_view abre = "<procEventoNFe", fecha = "</procEventoNFe>";
  const std::size_t ini = resposta.find(abre);
  const std::size_t fim = resposta.find(fecha);
  if (ini == std::string_view::npos || fim == std::string_view::npos || ini >= fim) return {};
  std::string evento(resposta.substr(ini, fim + fecha.size() - ini));
  const std::size_t gt = evento.find('>');
  if (gt == std::string::npos) return {};
  if (evento.substr(0, gt).find("xmlns=") == std::string::npos)
    evento.insert(gt, " xmlns=\"" + std::string(kNamespaceNFe) + "\"");
  return evento;
}

namespace {

// UTF-16 after its byte-order mark, as UTF-8; a lone surrogate becomes U+FFFD.
std::string DeUtf16(std::string_view bytes, bool little_endian) {
  std::string out;
  auto unidade = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return little_endian ? (char32_t(b) << 8 | a) : (char32_t(a) << 8 | b);
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t c = unidade(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t d = unidade(i + 2);
      if (d >= 0xDC00 && d < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
        i += 2;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    out += utf8::Encode(c);
  }
  return out;
}

}  // namespace

bool LeTextoLimitado(const fs::path& arquivo, std::string& texto, std::size_t limite) {
  std::error_code ec;
  if (!fs::is_regular_file(arquivo, ec)) return false;
  const auto tamanho = fs::file_size(arquivo, ec);
  if (ec || tamanho > limite) return false;
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) return false;
  std::string s(static_cast<std::size_t>(tamanho), '\0');
  in.read(s.data(), static_cast<std::streamsize>(s.size()));
  s.resize(static_cast<std::size_t>(in.gcount()));
  if (s.rfind(kBOM, 0) == 0)
    s.erase(0, kBOM.size());
  else if (s.rfind("\xFF\xFE", 0) == 0 || s.rfind("\xFE\xFF", 0) == 0)
    s = DeUtf16(std::string_view(s).substr(2), s[0] == '\xFF');
  else if (!codec::IsValidUtf8(s))
    s = codec::Decode(s, codec::CodePage::Win1252);
  texto = std::move(s);
  return true;
}

namespace {

bool ArquivoValido(const fs::path& arquivo, std::string_view chave) {
  std::string lido;
  return LeTextoLimitado(arquivo, lido) && ValidarEventoCancelamentoNFe(lido, chave);
}

}  // namespace

bool GarantirArquivoCancelamentoNFe(std::string_view chave, std::string_view texto, const fs::path& destino,
                                    const fs::path& origem) {
  try {
    if (ValidarEventoCancelamentoNFe(texto, chave)) {
      std::string conteudo(kBOM);
      conteudo += texto;
      if (os::WriteFileAtomic(destino, conteudo) && ArquivoValido(destino, chave)) return true;
    }
    std::error_code ec;
    if (!origem.empty() && fs::is_regular_file(origem, ec) && ArquivoValido(origem, chave)) {
      if (!MesmoNome(origem, destino)) {
        std::string bytes;
        std::ifstream in(origem, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (!os::WriteFileAtomic(destino, bytes)) return false;
      }
      return ArquivoValido(destino, chave);
    }
  } catch (...) {
  }
  return false;
}

std::string ArquivoEventoTemporario(std::string_view chave) {
  return "C:\\Quinvo\\TMP\\110111" + std::string(chave) + "01-procEventoNFe.xml";
}
std::string ArquivoRespostaSituacao(std::string_view chave) { return "C:\\Quinvo\\TMP\\" + std::string(chave) + "-sit.xml"; }
std::string ArquivoPedidoSituacao(std::string_view chave) {
  return "C:\\Quinvo\\TMP\\" + std::string(chave) + "-ped-sit.xml";
}

}  // namespace quinvo::invoicing::registro
