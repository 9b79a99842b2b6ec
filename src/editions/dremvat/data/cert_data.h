#pragma once
// The quality-certificate rows of the Dremvat edition (VendasCertQualidade):
// one per sale item, keyed by sale, line, group and product; and the data
// of the printed certificate.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/document.h"

namespace quinvo::editions::dremvat {

inline constexpr int kValores = 23;
// The data columns in the order of the form (Edit1 to Edit22, Memo1).
extern const char* const kColunasCert[kValores];

struct ChaveItem {
  int NumeroVenda = 0, NumeroLanc = 0;
  std::string CodGrupo, CodProduto;
};
using ValoresCert = std::array<std::string, kValores>;

// The item's certificate row, read through `q` (the main module's scratch
// query), which is left open on it.
std::optional<ValoresCert> LeCertificado(db::Query& q, const ChaveItem& k);
// Updates the item's row or adds it (one transaction).
void GravaCertificado(db::Connection& c, const ChaveItem& k, const ValoresCert& v);
void ExcluiCertificado(db::Connection& c, const ChaveItem& k);

struct ItemCertificado {
  int NumeroLanc = 0;
  std::string Quantidade, Descricao;
};
struct DadosCertificado {
  std::string TextoEmpresa;  // the company settings string
  int NumeroVenda = 0;
  std::string Nome, NumPedido, DataEmissao, NumeroNFe;
  std::vector<ItemCertificado> itens;
  std::vector<ValoresCert> certificados;  // ordered by NumeroLanc
};
// Reads a sale's certificate data (its items and rows ordered by NumeroLanc).
// The certificate's data from the form's lists: the sale, its items (the
// cursor put back), the first client order of `comp` (the sales module's
// VendasComp query, reopened on the sale) and the certificate rows `certs`.
DadosCertificado LeDadosCertificado(db::Dataset& venda, db::Dataset& itens, db::Query& comp, db::Dataset& certs);

// The one landscape A4 page of the certificate.
report::Document CertificadoDremvat(const DadosCertificado& d);

}  // namespace quinvo::editions::dremvat
