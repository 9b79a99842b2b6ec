/*
 * Parses XSD files once, keeps them in a map shared by the whole process, and validates XML text
 * or a built tree against them. Text goes through a parse that stops at a DOCTYPE and then joins
 * the tree path, which takes the schema from the cache and runs libxml2's validator. Errors reach
 * the caller as text: a collector keeps the last libxml2 error and a formatter joins its code and
 * message. The map is touched only under the mutex, and a schema stays alive while a caller holds
 * its shared_ptr.
 */
#include "dfe/dsig/schema_cache.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlschemas.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

namespace quinvo::dfe {

namespace {

struct ErroColetado {
  int code = 0;
  std::string message;
};

// Each error overwrites the one before, so after a run ctx holds the last. ctx must point to an
// ErroColetado that outlives the handler's registration.
void Coletar(void* ctx, xmlErrorPtr e) {
  if (!e) return;
  auto* out = static_cast<ErroColetado*>(ctx);
  out->code = e->code;
  out->message = e->message ? e->message : "";
}

// Code 0 stands for no error and leaves the text alone. With an empty text, code 1871 and message
// "m" the result is " --> 1871 - m".
std::string Texto(const std::string& texto, const ErroColetado& e) {
  if (e.code == 0) return texto;
  std::string out = texto + " --> " + std::to_string(e.code);
  if (!e.message.empty()) out += " - " + e.message;
  return out;
}

// The text with libxml2's last error of this thread, as the collected one.
std::string TextoUltimoErro(const std::string& texto) {
  ErroColetado e;
  if (xmlErrorPtr u = xmlGetLastError()) Coletar(&e, u);
  return Texto(texto, e);
}

// Stops the parse at a document type declaration, before its subset is read.
void PararNoDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  *static_cast<bool*>(ctxt->_private) = true;
  xmlStopParser(ctxt);
}

struct Entry {
  std::filesystem::file_time_type mtime;
  std::uintmax_t size = 0;
  std::shared_ptr<xmlSchema> schema;
};

}  // namespace

struct SchemaCache::Impl {
  mutable std::mutex m;
  std::map<std::string, Entry> entries;
  std::atomic<size_t> parses{0};
};

std::shared_ptr<SchemaCache::Impl> SchemaCache::impl() {
  static std::shared_ptr<Impl> i = std::make_shared<Impl>();
  return i;
}

SchemaCache& SchemaCache::Instance() {
  static SchemaCache c;
  return c;
}

std::shared_ptr<xmlSchema> SchemaCache::Get(const std::string& path, std::string& erro) {
  auto im = impl();
  std::string file = path.rfind("file://", 0) == 0 ? path.substr(7) : path;
  std::error_code ec;
  auto mtime = std::filesystem::last_write_time(file, ec);
  auto size = ec ? 0 : std::filesystem::file_size(file, ec);
  // Held through the parse, so a second thread asking for the same file waits and then finds the
  // entry.
  std::lock_guard<std::mutex> lock(im->m);
  auto it = im->entries.find(path);
  if (it != im->entries.end() && it->second.mtime == mtime && it->second.size == size) return it->second.schema;

  xmlInitParser();
  ErroColetado e;
  xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(path.c_str());
  if (!pctx) {
    erro = Texto("Error: não foi possivel criar um contexto de validação para o Schema", e);
    return nullptr;
  }
  xmlSchemaSetParserStructuredErrors(pctx, &Coletar, &e);
  xmlSetStructuredErrorFunc(&e, &Coletar);
  xmlSchemaPtr schema = xmlSchemaParse(pctx);
  // e lives on this stack frame, so the thread's handler must be removed before returning.
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  xmlSchemaFreeParserCtxt(pctx);
  // Failed parses count too, and they are not stored: the next Get tries again.
  ++im->parses;
  if (!schema) {
    erro = Texto("Erro: Schema inválido", e);
    return nullptr;
  }
  std::shared_ptr<xmlSchema> sp(schema, xmlSchemaFree);
  // Replaces a stale entry; validations already running keep the old schema through their own
  // shared_ptr.
  im->entries[path] = Entry{mtime, size, sp};
  return sp;
}

void SchemaCache::Clear() {
  auto im = impl();
  std::lock_guard<std::mutex> lock(im->m);
  im->entries.clear();
}

size_t SchemaCache::Size() const {
  auto im = const_cast<SchemaCache*>(this)->impl();
  std::lock_guard<std::mutex> lock(im->m);
  return im->entries.size();
}

size_t SchemaCache::ParseCount() const { return const_cast<SchemaCache*>(this)->impl()->parses.load(); }

xmlDoc* ReadXmlWithoutDoctype(const std::string& xml, int options, bool& doctype) {
  doctype = false;
  xmlInitParser();
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(xml.data(), static_cast<int>(xml.size()));
  if (!ctxt) return nullptr;
  xmlCtxtUseOptions(ctxt, options & ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID));
  // Carries the caller's flag to PararNoDoctype, so it must be set before the parse starts.
  ctxt->_private = &doctype;
  if (ctxt->sax) {
    ctxt->sax->internalSubset = PararNoDoctype;
    ctxt->sax->externalSubset = PararNoDoctype;
  }
  xmlParseDocument(ctxt);
  xmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  // A stopped or broken parse can leave a partial tree; it is freed here so that the caller gets
  // null instead.
  if (doc && (doctype || !ctxt->wellFormed)) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  xmlFreeParserCtxt(ctxt);
  return doc;
}

bool ValidarXmlComSchema(const std::string& xml, const std::string& schema_path, std::string& msg_erro) {
  msg_erro.clear();
  xmlInitParser();
  ErroColetado e;
  xmlSetStructuredErrorFunc(&e, &Coletar);
  bool doctype = false;
  xmlDocPtr doc = ReadXmlWithoutDoctype(xml, XML_PARSE_NONET, doctype);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  // Tested before the null check, since a DOCTYPE also gives a null doc and would be reported as a
  // parse failure.
  if (doctype) {
    msg_erro = kDoctypeRefused;
    return false;
  }
  if (!doc || !xmlDocGetRootElement(doc)) {
    if (doc) xmlFreeDoc(doc);
    msg_erro = Texto("Erro: Falha ao interpretar o XML \"xmlParseDoc\"", e);
    return false;
  }
  const bool ok = ValidarArvoreComSchema(doc, schema_path, msg_erro);
  xmlFreeDoc(doc);
  return ok;
}

bool ValidarArvoreComSchema(xmlDoc* doc, const std::string& schema_path, std::string& msg_erro) {
  msg_erro.clear();
  if (!doc || !xmlDocGetRootElement(doc)) {
    msg_erro = TextoUltimoErro("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    return false;
  }
  std::string erro;
  std::shared_ptr<xmlSchema> schema = SchemaCache::Instance().Get(schema_path, erro);
  if (!schema) {
    msg_erro = erro;
    return false;
  }
  xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema.get());
  if (!vctx) {
    msg_erro = TextoUltimoErro("Erro: Não foi possivel criar um contexto para o Schema");
    return false;
  }
  ErroColetado ve;
  xmlSchemaSetValidStructuredErrors(vctx, &Coletar, &ve);
  int rc = xmlSchemaValidateDoc(vctx, doc);
  xmlSchemaFreeValidCtxt(vctx);
  if (rc == 0) return true;
  // A nonzero rc covers both an invalid document and an internal failure; when no error was
  // collected the fixed text is used.
  msg_erro = ve.code ? Texto("", ve) : "Erro indefinido, ao validar o Documento com o Schema";
  return false;
}

}  // namespace quinvo::dfe
