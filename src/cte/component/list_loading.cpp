// The CT-e list's loading and writing: documents cut out of a text, a file or
// a stream, and the items written to files and streams.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cte/component/fisc_cte.h"
#include "dfe/base/exception.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/base/text.h"

namespace quinvo::cte {

namespace fs = std::filesystem;
namespace texto = dfe::texto;

namespace {

// Each kind with the closing tag of its document and of its two envelopes.
struct TTipoTexto {
  const char* fechaDocumento;
  const char* envelopes[2];
};
constexpr TTipoTexto kTipos[] = {
    {"</CTeOS>", {"cteOSProc", "procCTeOS"}},
    {"</GTVe>", {"GTVeProc", "procGTVe"}},
    {"</CTeSimp>", {"cteSimpProc", "procCTeSimp"}},
    {"</CTe>", {"cteProc", "procCTe"}},
};

// The kind of the whole text: the first whose document closes in it (the
// plain CT-e when none does).
const TTipoTexto& TipoDoTexto(std::string_view x) {
  for (const TTipoTexto& t : kTipos)
    if (x.find(t.fechaDocumento) != std::string_view::npos) return t;
  return kTipos[3];
}

bool DeclaraUtf8(std::string_view x) {
  return text::LowerAscii(x.substr(0, 50)).find("utf-8") != std::string::npos;
}

std::string SemDeclaracao(std::string x) {
  const auto a = x.find("<?xml");
  if (a == std::string::npos) return x;
  const auto b = x.find("?>", a);
  if (b == std::string::npos) return x;
  x.erase(a, b + 2 - a);
  return x;
}

// Whether the text opens with an XML declaration that names an encoding.
bool DeclaraCodificacao(std::string_view x) {
  x = text::TrimView(x, " \t\r\n");
  if (x.rfind("<?xml", 0) != 0) return false;
  const auto fim = x.find("?>");
  return x.substr(0, fim).find("encoding") != std::string_view::npos;
}

// Bytes of a file or stream as text: UTF-8 when the first 50 characters
// declare it, else single-byte text of the Windows code page the desks'
// files use. A text that declares no encoding at all is UTF-8 by XML's own
// rule, and is read as such when its bytes are valid UTF-8: read as
// single-byte text, every accented letter would become two.
std::string TextoDosBytes(std::string bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  if (DeclaraUtf8(bytes)) return bytes;
  if (!DeclaraCodificacao(bytes) && texto::Utf8Valido(bytes)) return bytes;
  return texto::Win1252ParaUtf8(bytes);
}

}  // namespace

bool Conhecimento::GravarStream(std::string& AStream) {
  if (XMLOriginal.empty()) GerarXML();
  AStream = XMLOriginal;
  return true;
}

bool TConhecimentos::LoadFromString(const std::string& AXMLString, bool AGerarCTe) {
  std::string x = AXMLString;
  if (x.rfind("\xEF\xBB\xBF", 0) == 0) x.erase(0, 3);
  x = SemDeclaracao(std::move(x));
  // Each document is cut out of the text before it is read: a DOCTYPE in
  // front of it would be cut away and its entities left to the document.
  if (dfe::DeclaresDoctype(x)) throw EFiscCTeException(dfe::kDoctypeRefused);
  const TTipoTexto& tipo = TipoDoTexto(x);
  const std::string fecha = tipo.fechaDocumento;
  std::size_t p;
  while ((p = x.find(fecha)) != std::string::npos) {
    std::size_t fim = p + fecha.size();
    // The document's envelope, when the document is inside one: a bare CT-e
    // followed by a processed one is two documents, not one.
    for (const char* env : tipo.envelopes) {
      const std::string abre = std::string("<") + env, fechaEnv = std::string("</") + env + ">";
      const std::size_t q = x.find(fechaEnv);
      const std::size_t a = x.find(abre);
      if (q != std::string::npos && a != std::string::npos && a < p) {
        fim = q + fechaEnv.size();
        break;
      }
    }
    std::string doc = x.substr(0, fim);
    x = std::string(text::TrimView(std::string_view(x).substr(fim)));
    const std::size_t lt = doc.find('<');
    doc.erase(0, lt == std::string::npos ? doc.size() : lt);
    // A document the reader refuses stays in the list, as far as it was read.
    Conhecimento& c = Add();
    c.LerXML(doc);
    if (AGerarCTe) c.GerarXML();
  }
  return Count() > 0;
}

bool TConhecimentos::LoadFromStream(const std::string& AStream, bool AGerarCTe) {
  return LoadFromString(TextoDosBytes(AStream), AGerarCTe);
}

bool TConhecimentos::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarCTe) {
  std::ifstream f(CaminhoArquivo, std::ios::binary);
  std::error_code ec;
  if (!f || !fs::is_regular_file(CaminhoArquivo, ec))
    throw EFiscCTeException("Arquivo: " + CaminhoArquivo + " não encontrado.");
  const int antes = Count();
  const bool r =
      LoadFromString(TextoDosBytes(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>())),
                     AGerarCTe);
  for (int i = antes; i < Count(); ++i) Items(i).NomeArq = CaminhoArquivo;
  return r;
}

bool TConhecimentos::GravarXML(const std::string& PathNomeArquivo) {
  const fs::path p(PathNomeArquivo);
  bool ok = true;
  for (auto& c : FItems) {
    if (!ok) break;
    ok = c->GravarXML(p.filename().string(), p.parent_path().string());
  }
  return ok;
}

}  // namespace quinvo::cte
