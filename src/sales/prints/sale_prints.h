#pragma once
// The print routines of a sale just stored, as the posting calls them by
// name (the sale slots), reading the sale where the sales entry left it.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/report/document.h"
#include "sales/prints/order_layouts.h"

class QImage;

namespace quinvo::sales::prints {

// What the quote, order and voucher prints read of the program.
EntradaPedido EntradaDoPrograma();
// The client of MD's client query.
ClienteImpressao ClienteDoPrograma();
// One of the six routines; `pdf`: write the PDF after the preview (the
// full prints only). Every error ends it with "Erro ao gerar a Impressão!".
void ImprimirPedido(RotinaPedido r, bool pdf);
// Whether the print options dialog has "Visualizar, GERAR PDF e enviar por
// e-mail" chosen.
bool PDFPedidoEscolhido();

// The logo of quotes and orders: the file of company setting 26 when it
// exists, else the stored logos written out and "C:\Quinvo\Imagens\
// LogoOrcPed.jpg"; none with setting 26 empty. Files over 8 MiB and images
// that do not load give none.
std::shared_ptr<const QImage> LogoOrcPed(const std::string& texto_empresa, int cod_empresa);
// An image file read with the size cap; null when missing, too big or bad.
std::shared_ptr<const QImage> CarregaImagem(const std::string& arquivo);

// Opens `q` on the program's database with the SQL lines given and the
// integer parameter Par0 (the prints' reads of a sale).
void AbreConsulta(db::Query& q, db::Connection& c, std::initializer_list<std::string_view> linhas, int par0);

// The print's modal preview, captioned with its title.
// The preview; its "Salvar PDF" proposes `pdf` (the document's PDF name,
// "C:\Quinvo\PDF\..."), or a name in the PDF folder when empty.
void MostraImpressao(const report::Document& doc, const std::string& titulo, const std::string& pdf = {});

// The PDF files of the sales documents (replaced when they exist; the kind
// folders are made with the program's folder tree, a missing one is an
// error). The receipt: "Recibo_" + the client part of MD's client query +
// "_" + the receipt number being issued.
void GerarPDFRecibo(const report::Document& doc);
// The quote, order and voucher of the current layouts, one file per ticked
// kind: the number the report shows, or the sale key with setting 23 "2".
void GerarPDFPedido(const report::Document& doc, const EntradaPedido& e, const PedidoImpresso& p);
// The same for the new layouts: the sale's NumeroPedOS as stored, or the
// sale key with setting 23 "2".
void GerarPDFPedidoNovo(const report::Document& doc, const EntradaPedido& e);
// The analysis certificate of line `numero_lanc` of the sale of the item on
// which MD_Tb_Vend's items query stands, numbered by its NF-e, else its own
// number, else the sale key; the folder "Certificado" is made when missing.
void GerarPDFCertificado(const report::Document& doc, int numero_lanc);

// The receipt of the sale on which the sales query stands, its client on
// the client query and its description on the service receipt query (or
// the receipt-entry form while it exists): preview, then the PDF named by
// the client and NumeroDocumentoVenda.
void ImprimirRecibo();
// A stored receipt again: the three queries stood on sale `numero_venda` of
// connection `c`, its NumeroNF as the document number, then ImprimirRecibo.
// Throws naming the sale when it is missing.
void ImprimirReciboDaVenda(db::Connection& c, int numero_venda);

// The picture job under a voucher coupon: the image stretched into the
// rectangle from (1, `linha`) to (15, 3) in the dots of a printer of `dpi`.
report::Document PaginaFiguraCupom(const std::shared_ptr<const QImage>& figura, int linha, double dpi);

// Fills the sale slots with the print routines (called at program start
// by this library's registration).
void RegistraImpressoesVenda();

}  // namespace quinvo::sales::prints
