#pragma once
// What an issued NF-e or CT-e becomes in the sales tables: the sale's
// situation, installment numbers, the recipient as a client row, the carrier
// row and the item rows. Pure rules; the import writes them.
#include <optional>
#include <string>

#include "cte/model/cte_classes.h"
#include "nfe/model/nfe_classes.h"

namespace quinvo::invoicing::registro {

// Document number + the i-th (1-based) of the 23 letters A..V, X. A 24th
// installment is refused (quinvo::Exception naming the document).
std::string NumeroParcela(const std::string& numero, int i);

// The sale's situation of a new sale (finality first, then the protocol).
std::string SituacaoImportada(const nfe::TNFe& nf);
// The situation set again on a sale imported before ("NF", then the protocol).
std::string SituacaoReimportada(const nfe::TNFe& nf);
// The kind of a credit or debit note as stored (empty: nothing written).
std::string TipoNotaCredDeb(const nfe::TNFe& nf);
// "E", "D", "T", "S", or empty for modalities 3 and 4.
std::string FreteConta(const nfe::TNFe& nf);

// 000.000.000-00 for 11 digits, 00.000.000/0000-00 for 14, else empty.
std::string DocumentoFormatado(const std::string& cnpjcpf);

struct ClienteImportado {
  std::string Nome, InscSuframa, InscEstadual, CPF_CNPJ, IndInscEstadual, Tipo, UF_NF, Cep_NF, Endereco_NF,
      Numero_NF, Complemento_NF, Bairro_NF, Cidade_NF, CodMunicipio_NF, DDD1_NF, Fone1_NF;
};
ClienteImportado ClienteDaNFe(const nfe::TDest& d);
ClienteImportado ClienteDoCTe(const cte::TDest& d);

// Street and number: a number that reads as a non-zero integer is kept;
// otherwise the digits of the street line become the number.
std::pair<std::string, std::string> DivideEndereco(const std::string& xLgr, const std::string& nro);
// Area code and number: fewer than 10 digits go whole to the number; an
// 11-digit mobile keeps its 9 digits.
std::pair<std::string, std::string> DivideFone(const std::string& fone);
// The CEP number as 8 digits (the leading zero the number lost put back).
std::string CepImportado(int cep);

struct TransportadoraImportada {
  std::string Nome, CPF, CNPJ, Tipo, InscEstadual, Estado, Endereco, Cidade;
};
// Only for a named carrier with a tax id that is not "RETIRA", "O PRÓPRIO"
// or "NOSSO CARRO".
std::optional<TransportadoraImportada> TransportadoraDaNFe(const nfe::TTransporta& t);
// The carrier's name when it is "RETIRA", "O PRÓPRIO" or "NOSSO CARRO" as
// written, upper-cased as the transport text.
std::optional<std::string> TransporteProprio(const nfe::TTransporta& t);

struct ItemVendaImportado {
  int NumeroLanc = 0;
  std::string CodProduto, Descricao, Unidade, SitTributaria, ClasFiscal, CFOP;
  double ValorICMSRet = 0, Quantidade = 0, AliquotaIPI = 0, AliquotaICMS = 0, ReducaoICMS = 0, ValorUnitItem = 0,
         ValorTotalItem = 0, ValorICMS = 0, ValorIPI = 0, ValorPIS = 0, ValorCOFINS = 0;
};
// `descricao` is the length the description is cut to (240 for a new sale,
// 30 for an item added to a sale imported before).
ItemVendaImportado ItemDaNFe(const nfe::TNFe& nf, const nfe::TDetCollectionItem& d, std::size_t descricao = 240);

// The product file: its header line and an item's line (33 fields, each
// followed by "|", CR LF), and the key that keeps one line per product.
std::string CabecalhoArquivoProdutos();
std::string LinhaArquivoProdutos(const nfe::TNFe& nf, const nfe::TDetCollectionItem& d);
std::string ChaveProduto(const nfe::TDetCollectionItem& d);

// The ICMS of a CT-e sale: the first of CST00, CST20, CST90 with a value.
std::pair<double, double> ICMSDoCTe(const cte::TCTe& c);

// First n characters of a UTF-8 text.
std::string Corte(const std::string& s, std::size_t n);

}  // namespace quinvo::invoicing::registro
