#pragma once
// Error types of the fiscal-document framework. Each carries only its
// message; callers tell a time-out or a missing private key apart by type.
#include <string>

#include "platform/base/exception.h"

namespace quinvo::dfe {

// Fiscal XML never carries a document type declaration (internal or external
// subset): every parse of outside XML refuses one with this message.
inline constexpr const char* kDoctypeRefused = "Documento XML com DOCTYPE não é aceito";

// General exception of the fiscal component layer.
class EFiscException : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

class EFiscDFeException : public EFiscException {
 public:
  // Create: keeps the message.
  explicit EFiscDFeException(const std::string& msg) : EFiscException(msg) {}
  // CreateDef: keeps the message and ignores the number (an error that was
  // already logged and is raised again).
  EFiscDFeException(const std::string& msg, int /*dummy*/) : EFiscException(msg) {}
};

// "Certificado não permite Exportar Chave Privada."
class EFiscDFeExceptionNoPrivateKey : public EFiscDFeException {
 public:
  using EFiscDFeException::EFiscDFeException;
};

// "Connection Time Out"
class EFiscDFeExceptionTimeOut : public EFiscDFeException {
 public:
  using EFiscDFeException::EFiscDFeException;
};

class EFiscNFeException : public EFiscDFeException {
 public:
  using EFiscDFeException::EFiscDFeException;
};

class EFiscCTeException : public EFiscDFeException {
 public:
  using EFiscDFeException::EFiscDFeException;
};

class EFiscMDFeException : public EFiscDFeException {
 public:
  using EFiscDFeException::EFiscDFeException;
};

class EFiscNFSeException : public EFiscDFeException {
 public:
  using EFiscDFeException::EFiscDFeException;
};

// A text that does not read as an integer where one is required.
class EConvertError : public quinvo::Exception {
 public:
  using quinvo::Exception::Exception;
};

}  // namespace quinvo::dfe
