#pragma once
// Small element tree of the NF-e writer and reader: what the writer builds
// and serialises (UTF-8, no declaration, no indentation, empty elements as
// start and end tags) and what the reader walks after libxml2 parsed a text.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/exception.h"

namespace quinvo::nfe {

class EFiscXmlParseError : public Exception {
 public:
  using Exception::Exception;
};

class XNode {
 public:
  explicit XNode(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  // The name without its prefix.
  std::string LocalName() const;

  // Text content (already decoded; escaped when serialised).
  const std::string& Content() const { return content_; }
  void SetContent(std::string text) { content_ = std::move(text); }
  // Content written verbatim (a CDATA section, for example).
  void SetRawContent(std::string text) {
    content_ = std::move(text);
    raw_ = true;
  }

  void SetAttribute(std::string_view name, std::string_view value);
  // nullptr when absent.
  const std::string* Attribute(std::string_view name) const;

  // Appends and gives the child; a null child is ignored.
  XNode* Append(std::unique_ptr<XNode> child);
  XNode* AddChild(std::string name) { return Append(std::make_unique<XNode>(std::move(name))); }
  const std::vector<std::unique_ptr<XNode>>& Children() const { return children_; }

  // Direct child by exact name / by local name; nullptr when absent.
  const XNode* Find(std::string_view name) const;
  const XNode* FindAnyNs(std::string_view localName) const;
  std::vector<const XNode*> FindAll(std::string_view name) const;
  std::vector<const XNode*> FindAllAnyNs(std::string_view localName) const;

  std::string OuterXml() const;

  // Parses a UTF-8 XML text (no DTD, no external entities, no network).
  // EFiscXmlParseError with libxml2's message when the text is not well formed.
  static std::unique_ptr<XNode> Parse(std::string_view xml);

 private:
  void Write(std::string& out) const;

  std::string name_;
  std::string content_;
  bool raw_ = false;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::vector<std::unique_ptr<XNode>> children_;
};

using XNodePtr = std::unique_ptr<XNode>;

}  // namespace quinvo::nfe
