#pragma once
// The mail component a fiscal component sends its documents with. The SMTP
// client implements it; the fiscal layer only calls these operations.
#include <istream>
#include <string>

#include "platform/base/component.h"

namespace quinvo::dfe {

class TDIZiRare : public TComponent {
 public:
  using TComponent::TComponent;
  virtual void Clear() = 0;
  virtual void AddAddress(const std::string& email, const std::string& name = {}) = 0;
  virtual void AddCC(const std::string& email) = 0;
  virtual void AddBCC(const std::string& email) = 0;
  virtual void AddReplyTo(const std::string& email) = 0;
  virtual void SetSubject(const std::string& subject) = 0;
  virtual void SetBody(const std::string& html) = 0;
  virtual void SetAltBody(const std::string& text) = 0;
  virtual void ClearAttachments() = 0;
  virtual void AddAttachment(std::istream& data, const std::string& name) = 0;
  virtual void AddAttachmentFile(const std::string& file, const std::string& name = {}) = 0;
  // Sends now or on a worker, as the component's own setting says.
  virtual void Send() = 0;
};

}  // namespace quinvo::dfe
