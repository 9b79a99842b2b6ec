#pragma once
// The fiscal books' reads and writes: the period's rows of the ICMS/IPI
// press, the company's SPED settings and the accountant's record.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/db/connection.h"
#include "sped/books/apuracao.h"
#include "sped/books/efd_contribuicoes.h"
#include "sped/books/efd_fiscal.h"

namespace quinvo::nfe {
class TFiscNFe;
}  // namespace quinvo::nfe

namespace quinvo::sped::books {

struct FiltroSpedFiscal {
  int Empresa = 0;
  Date Inicio, Fim;
  std::string Situacao, TipoNF;   // as the sales query filters
  int MesRef = 0, AnoRef = 0;     // the stock movement list's month (0: none)
  bool MarcadorOrdens = false;
};

// Whether the period has any sale for the filter.
bool ExisteVendaSpedFiscal(db::Connection& c, const FiltroSpedFiscal& f);
// Every row the ICMS/IPI press reads.
DadosSpedFiscal CarregaDadosSpedFiscal(db::Connection& c, const FiltroSpedFiscal& f, const std::string& texto_empresa);

// ---- the company's SPED settings (CadEmpresasSped) ----

struct ConfigSpedFiscal {
  std::string ArqSpedFiscal, BlocoSpedFiscal, ContrIPI_BL0;
};
std::optional<ConfigSpedFiscal> LeConfigSpedFiscal(db::Connection& c, int empresa);
// Edits the company's row, or appends it with its code.
void GravaConfigSpedFiscal(db::Connection& c, int empresa, const ConfigSpedFiscal& cfg);

// The block list of the eight blocks 0, C, D, E, G, H, K, 1 (block 0 on
// brings block C): "|0|C||||H|K||".
std::string MontaBlocoSpedFiscal(const bool marcados[8]);

// ---- the accountant (CadEmpresasCont) ----

// The first row of the table (the installation's accountant).
std::optional<ContadorSped> LeContador(db::Connection& c);
// The row of the company, or the first one.
std::optional<ContadorSped> ContadorDaEmpresa(db::Connection& c, int empresa);
// Stores the first row (appended on an empty table); the CEP without
// punctuation; an empty municipality code as NULL, any other that is no
// whole number refused (Exception) before anything is stored.
void GravaContador(db::Connection& c, const ContadorSped& k);

// ---- the items' ICMS/IPI details (VendasItensEFDFiscal) ----

// The row of a CFOP and ICMS situation (the CFOP read with or without its dot).
std::optional<EfdFiscalItem> LeEfdFiscalItem(db::Connection& c, const std::string& cfop, const std::string& cst);
// Changes the row of the pair, or adds it.
void GravaEfdFiscalItem(db::Connection& c, const EfdFiscalItem& item);

// ---- the rebuild of a sale from its NF-e ----

enum class Recomposicao { SemChave, XmlNaoEncontrado, Recomposta };
// Writes what the sale lacks from its stored NF-e, in one transaction. The
// XML is loaded through the NF-e component, which keeps it.
Recomposicao RecompoeVenda(db::Connection& c, nfe::TFiscNFe& componente, int numero_venda, const Date& emissao,
                           int empresa, const std::string& texto_empresa);

// ---- the EFD-Contribuições press ----

struct FiltroContrib {
  int Empresa = 0;
  Date Inicio, Fim;
  std::optional<std::string> Situacao, TipoNF;  // blocks A, C and 1
};
// The stage's sales (the CFOPs 5929 and 6929 left out), by client name,
// with their items by NumeroLanc.
std::vector<VendaContrib> CarregaSelecaoContrib(db::Connection& c, const FiltroContrib& f);
std::vector<EfdContribItem> LeEfdContrib(db::Connection& c);
// Stores one sale item's CFOP as given (the press's dotted form), committed
// at once.
void GravaCfopItemContrib(db::Connection& c, int numero_venda, int numero_lanc, const std::string& cfop);

std::optional<ConfigSpedContrib> LeConfigSpedContrib(db::Connection& c, int empresa);
// Edits the company's row (appended when missing) with the file switch, the
// block list and the nine indicators; the equipment columns as given.
void GravaConfigSpedContrib(db::Connection& c, int empresa, const ConfigSpedContrib& cfg);

// ---- the monthly assessment ----

// The company's NF-e and NFS-e of one month, each with its first CFOP row.
std::vector<DocumentoApuracao> LeDocumentosApuracao(db::Connection& c, int empresa, int ano, int mes);
// The company's purchase invoices of one month.
std::vector<CompraApuracao> LeComprasApuracao(db::Connection& c, int empresa, int ano, int mes);

}  // namespace quinvo::sped::books
