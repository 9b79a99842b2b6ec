#pragma once
// A supplier's NF-e read for entry: the values the incoming register, its
// payables, the downloaded-document record and the product links take.
// Outside input: the text is capped before it is read and a DOCTYPE is
// refused by the parser.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/datetime.h"

namespace quinvo::nfe {
class TNFe;
}

namespace quinvo::purchases {

inline constexpr std::size_t kMaxXmlEntrada = 8u * 1024u * 1024u;

struct DuplicataEntrada {
  Date vencimento;
  double valor = 0;
};

struct ItemEntrada {
  int nItem = 0;
  std::string cProd, xProd, uCom;
  double qCom = 0, vUnCom = 0, vProd = 0, pIPI = 0, vIPI = 0, vCredICMSSN = 0, vICMSUFDest = 0, vFCPUFDest = 0;
};

struct NFeEntrada {
  int nNF = 0;
  Date dEmi;
  int tpNF = 0;  // 0 entry, 1 exit
  std::string emitente;  // CNPJ or CPF, digits
  std::string xNome, IE;
  std::string chave, digVal, nProt;
  std::string chave_protocolo;  // the key its authorisation protocol names; empty without one
  std::optional<DateTime> dhRecbto;
  double vNF = 0, vICMS = 0, vST = 0, vIPI = 0;
  std::vector<DuplicataEntrada> duplicatas;
  std::vector<ItemEntrada> itens;  // one per nItem
  std::string xml;                 // the text as read
};

// Reads an NF-e (bare or with its protocol). Throws quinvo::Exception with a
// Portuguese message for text too large, not XML or not an NF-e.
NFeEntrada LeNFeEntrada(std::string_view xml);
// The values of a document already read (`xml` its text).
NFeEntrada NFeEntradaDe(const nfe::TNFe& doc, std::string xml);
// The same from a file, capped before reading; the message names the file.
NFeEntrada LeArquivoNFeEntrada(const std::filesystem::path& arquivo);

// "4567" + "A": the payable numbers of the duplicates.
std::vector<std::string> NumerosDuplicatas(const NFeEntrada& n);

// The ICMS the register stores: vICMS, plus vST unless the CST 10 credit is
// not to be generated, plus the items' Simples Nacional credit.
double ICMSEntrada(const NFeEntrada& n, bool sem_credito_st);

// Supplier product description as stored in the register's items: quotes
// become blanks.
std::string DescricaoItemRegistro(std::string_view xProd);

}  // namespace quinvo::purchases
