#pragma once
// The steps two customer editions add to a conclusion: the analysis
// certificates of the edition "Quelvix" stored with the sale (and new
// products' certificate defaults), and the prints the edition "JX" offers
// (the service-order sheets and, for a return after industrialisation to
// order, the certificate of conformity).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "sales/common/work_item.h"

namespace quinvo::vendas {

// Rewrites the stored certificate rows of sale `numero_venda` from the local
// certificate work table (one row per work row; a manufacturing date that is
// null, empty or "30/12/1899" stored as null) and gives a registered product
// without certificate defaults the work row's values. Runs in the caller's
// transactions; errors reach the caller.
// `processa_mensagens` runs at each work row.
void GravarCertificadosQuelvix(db::Connection& principal, db::Connection& local, int numero_venda,
                               const std::function<void()>& processa_mensagens = {});

// The certificate row of one stored line of an invoice: the local
// certificate work row of the line (by NumeroLanc, CodGrupo and CodProduto),
// when there is one, updates the stored row of the same item key or is
// inserted. Nothing without a local certificate table or row.
void GravarCertificadoQuelvixDaLinha(db::Connection& principal, db::Connection& local, int numero_venda,
                                     const ItemVendaTMP& linha);

// The JX questions and prints, in order: the service order, then the
// certificate of conformity of an invoice whose lines carry CFOP 5.902
// (else 6.902). `confirmar` asks in a "Confirmação" box; `imprimir` runs a
// print routine by name.
void ImprimirDocumentosJX(const std::vector<ItemVendaTMP>& itens, bool nota_fiscal,
                          const std::function<bool(const std::string&)>& confirmar,
                          const std::function<void(const std::string& rotina)>& imprimir);

// The attachments the editions add to the mail of an authorised NF-e of
// stored sale `numero_venda`: "JX" its certificate of conformity when the
// file exists; "Quelvix" the analysis certificates: when the sale has
// certificate rows each stored item's is printed to its PDF
// (`imprimir_certificado`, `processa_mensagens` at each), then one PDF name
// is attached per work item (`lancamentos`, the work items' NumeroLanc).
void AnexosEdicaoNFe(db::Connection& principal, std::string_view edicao, int numero_venda, const std::string& cliente,
                     const std::string& numero_nfe, const std::vector<int>& lancamentos,
                     const std::function<bool(const std::string&)>& existe,
                     const std::function<void(int numero_lanc, const std::string& cod_grupo,
                                              const std::string& cod_produto)>& imprimir_certificado,
                     std::vector<std::string>& anexos, const std::function<void()>& processa_mensagens = {});

}  // namespace quinvo::vendas
