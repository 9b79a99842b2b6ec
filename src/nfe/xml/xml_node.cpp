/*
 * Serialises an element tree to XML text and builds one from a text with libxml2. Parse lets
 * libxml2 read the text, Convert copies the result recursively into XNode objects, and the libxml2
 * document is then freed, so the tree keeps no pointer into it. The other way, OuterXml starts one
 * string that Write extends node by node: attributes, own text, then children. A node has a single
 * text, so text mixed between child elements comes out joined in front of them.
 */
#include "nfe/xml/xml_node.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <mutex>

namespace quinvo::nfe {
namespace {

void EscapeInto(std::string& out, std::string_view s, bool attribute) {
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        // Attribute values are written between double quotes, so a quote has to be escaped there;
        // in element text it can stay.
        if (attribute) {
          out += "&quot;";
          break;
        }
        out += c;
        break;
      // An XML parser turns a bare carriage return into a line feed, so it is written as a
      // character reference.
      case '\r': out += attribute ? "&#13;" : "&#13;"; break;
      default: out += c;
    }
  }
}

// The prefix stays in the name, so Find needs it spelled out, while FindAnyNs ignores it.
std::string QName(const xmlNode* n) {
  std::string name = reinterpret_cast<const char*>(n->name);
  if (n->ns && n->ns->prefix) return std::string(reinterpret_cast<const char*>(n->ns->prefix)) + ":" + name;
  return name;
}

XNodePtr Convert(const xmlNode* n) {
  auto node = std::make_unique<XNode>(QName(n));
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    // libxml2 allocates this copy for the caller, hence the xmlFree below.
    xmlChar* v = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
    node->SetAttribute(reinterpret_cast<const char*>(a->name), v ? reinterpret_cast<const char*>(v) : "");
    xmlFree(v);
  }
  std::string text;
  // Comments and processing instructions are dropped. CDATA joins the plain text and is escaped
  // when written again.
  for (const xmlNode* c = n->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE)
      node->Append(Convert(c));
    else if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
      text += reinterpret_cast<const char*>(c->content);
  }
  node->SetContent(std::move(text));
  return node;
}

}  // namespace

std::string XNode::LocalName() const {
  auto p = name_.find(':');
  return p == std::string::npos ? name_ : name_.substr(p + 1);
}

void XNode::SetAttribute(std::string_view name, std::string_view value) {
  // Setting a name again replaces its value in place, because XML allows an attribute once per
  // element.
  for (auto& a : attributes_)
    if (a.first == name) {
      a.second = std::string(value);
      return;
    }
  attributes_.emplace_back(std::string(name), std::string(value));
}

const std::string* XNode::Attribute(std::string_view name) const {
  for (const auto& a : attributes_)
    if (a.first == name) return &a.second;
  return nullptr;
}

XNode* XNode::Append(std::unique_ptr<XNode> child) {
  if (!child) return nullptr;
  children_.push_back(std::move(child));
  // The pointer stays valid when more children are added: the vector moves its unique_ptr entries,
  // not the nodes.
  return children_.back().get();
}

const XNode* XNode::Find(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

const XNode* XNode::FindAnyNs(std::string_view localName) const {
  for (const auto& c : children_)
    if (c->LocalName() == localName) return c.get();
  return nullptr;
}

std::vector<const XNode*> XNode::FindAll(std::string_view name) const {
  std::vector<const XNode*> r;
  for (const auto& c : children_)
    if (c->name_ == name) r.push_back(c.get());
  return r;
}

std::vector<const XNode*> XNode::FindAllAnyNs(std::string_view localName) const {
  std::vector<const XNode*> r;
  for (const auto& c : children_)
    if (c->LocalName() == localName) r.push_back(c.get());
  return r;
}

void XNode::Write(std::string& out) const {
  out += '<';
  out += name_;
  for (const auto& a : attributes_) {
    out += ' ';
    out += a.first;
    out += "=\"";
    EscapeInto(out, a.second, true);
    out += '"';
  }
  out += '>';
  if (raw_)
    out += content_;
  else
    EscapeInto(out, content_, false);
  for (const auto& c : children_) c->Write(out);
  out += "</";
  out += name_;
  out += '>';
}

std::string XNode::OuterXml() const {
  std::string out;
  Write(out);
  return out;
}

std::unique_ptr<XNode> XNode::Parse(std::string_view xml) {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "nfe.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) {
    const xmlError* err = xmlGetLastError();
    std::string msg = err && err->message ? err->message : "XML inválido";
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    throw EFiscXmlParseError(msg);
  }
  const xmlNode* root = xmlDocGetRootElement(doc);
  XNodePtr result = root ? Convert(root) : nullptr;
  // Freed before the root check, so the throw for a missing root leaves no document behind.
  xmlFreeDoc(doc);
  if (!result) throw EFiscXmlParseError("Documento XML sem elemento raiz");
  return result;
}

}  // namespace quinvo::nfe
