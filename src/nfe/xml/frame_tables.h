#pragma once
// The field tables of the document frame: the separate issuing authority,
// the addresses of issuer and recipient, the transport's vehicles and
// volumes, the instalments, the payments and their card, the referenced
// processes, the export and the technical responsible. Rules a table cannot
// say (a check between two fields, a computed value) sit in the group
// writers, which write a table in runs split at those rules.
#include <cstddef>
#include <span>

#include "dfe/xml/fisc_group_table.h"

namespace quinvo::nfe::tables {

using Tabela = std::span<const dfe::grupo::TCampo>;

// The runs of ide between its rules (the checks of cUF and cMunFG, the
// indicator of payment before layout 4.00, the dates, the municipality of
// the IBS, the type of a debit or credit note, the contingency and the
// references): kIdeCodigo after cUF, kIdeIndPag (before layout 4.00) then
// kIdeNumero, the dates (kIdeDatasAnteriores before layout 3.00: hSaiEnt,
// its last field, only with a date of leaving), kIdeTipo (ending in
// cMunFG), kIdeMunicipioIBS when there is one, kIdeEmissao, the note type
// (kIdeNotaDebito or kIdeNotaCredito by the purpose, from layout 4.00 on),
// kIdeConsumidor with kIdeProcesso, and kIdeJustificativa after dhCont.
extern const Tabela kIdeUF;
extern const Tabela kIdeCodigo;
extern const Tabela kIdeIndPag;
extern const Tabela kIdeNumero;
extern const Tabela kIdeDatasAnteriores;
extern const Tabela kIdeTipo;
extern const Tabela kIdeMunicipioIBS;
extern const Tabela kIdeEmissao;
extern const Tabela kIdeNotaDebito;
extern const Tabela kIdeNotaCredito;
extern const Tabela kIdeConsumidor;
extern const Tabela kIdeProcesso;
extern const Tabela kIdeJustificativa;

// emit: the names after the CNPJ or CPF, the inscriptions after the IE, the
// CNAE (with a municipal inscription only), the regime, and the producer's
// counter-note group.
extern const Tabela kEmitNome;
extern const Tabela kEmitInscricoes;
extern const Tabela kEmitCNAE;
extern const Tabela kEmitRegime;
extern const Tabela kContranotaPR;
// dest: indIEDest (from layout 3.10 on), and after the IE: ISUF (checked
// after the first field), then the contact.
extern const Tabela kDestIndIEDest;
extern const Tabela kDestContato;

// retirada and entrega after the CNPJ or CPF (their ids differ only in the
// letter): cMun is checked after the first kLocalAteCMun fields, UF after
// kLocalAteUF and cPais after kLocalAtePais.
extern const Tabela kRetirada;
extern const Tabela kEntrega;
inline constexpr std::size_t kLocalAteCMun = 6;
inline constexpr std::size_t kLocalAteUF = 8;
inline constexpr std::size_t kLocalAtePais = 10;

// The referenced paper note (cUF and AAMM, each checked, then the CNPJ
// by hand, mod checked, serie and nNF), the producer note (cUF and AAMM,
// each checked, then its CNPJ or CPF by hand and the rest), and the fiscal
// coupon.
extern const Tabela kRefNF;
extern const Tabela kRefNFP;
extern const Tabela kRefECF;

// avulsa; the writer checks UF after the first kAvulsaAteUF fields.
extern const Tabela kAvulsa;
inline constexpr std::size_t kAvulsaAteUF = 6;

// The addresses enderEmit and enderDest; the writer checks cMun after the
// first kEnderAteCMun fields and UF after the first kEnderAteUF.
extern const Tabela kEnderEmit;
extern const Tabela kEnderDest;
inline constexpr std::size_t kEnderAteCMun = 5;
inline constexpr std::size_t kEnderAteUF = 7;

// transp's modFrete; transporta after its CNPJ or CPF: xNome and IE (the
// writer gives the IE's digits unless it is "ISENTO", and checks it),
// xEnder and xMun, then a UF that is not blank (checked); vagao and balsa
// after the vehicles.
extern const Tabela kTranspModFrete;
extern const Tabela kTransporta;
inline constexpr std::size_t kTransportaAteIE = 2;
inline constexpr std::size_t kTransportaAteUF = 4;
extern const Tabela kTranspVagaoBalsa;
// veicTransp and reboque: placa, then UF (checked), then RNTC.
extern const Tabela kVeicTransp;
extern const Tabela kReboque;
inline constexpr std::size_t kVeiculoAteUF = 2;
// retTransp up to CFOP (its digits only); cMunFG follows.
extern const Tabela kRetTransp;
extern const Tabela kVol;
extern const Tabela kLacres;

// fat after nFat: required (the option of required invoice fields, from
// layout 4.00 on) or optional.
extern const Tabela kFatValores;
extern const Tabela kFatValoresOpcionais;

// dup: nDup and dVenc are required from layout 4.00 on.
extern const Tabela kDup;
extern const Tabela kDupAnterior;

// detPag (pag before layout 4.00) up to dPag, the processing CNPJ with its
// UF, and the card.
extern const Tabela kDetPag;
extern const Tabela kPagCNPJ;
extern const Tabela kCard;
// pag's change, after its detPag (from layout 4.00 on).
extern const Tabela kPagTroco;

// infAdic's texts before its observations.
extern const Tabela kInfAdic;
extern const Tabela kProcRef;

// exporta from layout 3.10 on (UFSaidaPais checked after its first field)
// and before it.
extern const Tabela kExporta;
extern const Tabela kExportaAnterior;

// infRespTec's contact after the CNPJ.
extern const Tabela kRespTecContato;

// agropecuario: a pesticide prescription, or the transit guide.
extern const Tabela kDefensivo;
extern const Tabela kGuiaTransito;

}  // namespace quinvo::nfe::tables
