#pragma once
// The field tables of the tax-reform groups whose fields follow each other
// without a rule of their own (the shares of a rate and the totals): one
// description drives their writer, their reader and their checks.
#include <span>

#include "dfe/xml/fisc_group_table.h"

namespace quinvo::nfe::tables {

// Deferral, returned tax and rate reduction of a rate (IBS UF, IBS city, CBS).
extern const std::span<const dfe::grupo::TCampo> kgDif;
extern const std::span<const dfe::grupo::TCampo> kgDevTrib;
extern const std::span<const dfe::grupo::TCampo> kgRed;
extern const std::span<const dfe::grupo::TCampo> kgIBSUFTot;
extern const std::span<const dfe::grupo::TCampo> kgIBSMunTot;
extern const std::span<const dfe::grupo::TCampo> kgMonoTot;
extern const std::span<const dfe::grupo::TCampo> kgTribSNTot;
extern const std::span<const dfe::grupo::TCampo> kISTot;
extern const std::span<const dfe::grupo::TCampo> kgMonoPadraoIBSQtde;
extern const std::span<const dfe::grupo::TCampo> kgMonoRetenIBSQtde;
extern const std::span<const dfe::grupo::TCampo> kgMonoRetIBS;
extern const std::span<const dfe::grupo::TCampo> kgpBioDiferencaIBS;
extern const std::span<const dfe::grupo::TCampo> kgMonoPadraoIBSAliq;
extern const std::span<const dfe::grupo::TCampo> kgMonoRetenIBSAliq;
extern const std::span<const dfe::grupo::TCampo> kgMonoPadraoCBSQtde;
extern const std::span<const dfe::grupo::TCampo> kgMonoRetenCBSQtde;
extern const std::span<const dfe::grupo::TCampo> kgMonoRetCBS;
extern const std::span<const dfe::grupo::TCampo> kgpBioDiferencaCBS;
extern const std::span<const dfe::grupo::TCampo> kgMonoPadraoCBSAliq;
extern const std::span<const dfe::grupo::TCampo> kgMonoRetenCBSAliq;
// The government purchase of ide (before its list of previous documents)
// and a linked payment (its two CNPJ are written in capitals, letters and
// digits only).
extern const std::span<const dfe::grupo::TCampo> kgCompraGov;
extern const std::span<const dfe::grupo::TCampo> kgCompraGovReduzido;
extern const std::span<const dfe::grupo::TCampo> kPgto;

// IS: CSTIS and cClassTribIS; vBCIS, pIS and pISEspec; uTrib and qTrib;
// vIS. Which runs are written stays in the writer; the reader also takes
// the older spelling adRemIS of the rate per unit.
extern const std::span<const dfe::grupo::TCampo> kISCabeca;
extern const std::span<const dfe::grupo::TCampo> kISAliquotas;
extern const std::span<const dfe::grupo::TCampo> kISUnidade;
extern const std::span<const dfe::grupo::TCampo> kISValor;

// The item's IBSCBS and its groups (see the tables for the runs each
// writer takes; the readers read each table whole).
extern const std::span<const dfe::grupo::TCampo> kIBSCBSCabeca;     // CST, cClassTrib, indDoacao
extern const std::span<const dfe::grupo::TCampo> kgIBSCBSValores;   // 4 real-estate amounts, vBC, vIBS
extern const std::span<const dfe::grupo::TCampo> kgRedBC;
extern const std::span<const dfe::grupo::TCampo> kgIBSUF;           // pIBSUF, vIBSUF
extern const std::span<const dfe::grupo::TCampo> kgIBSMun;          // pIBSMun, vIBSMun
extern const std::span<const dfe::grupo::TCampo> kgCBS;             // pCBS, indTransicao408, vCBS
extern const std::span<const dfe::grupo::TCampo> kgALCZFMCBS;       // tpALCZFMCBS, nProcSuframa, then the rest
extern const std::span<const dfe::grupo::TCampo> kgTribRegular;
extern const std::span<const dfe::grupo::TCampo> kgTribCompraGov;
extern const std::span<const dfe::grupo::TCampo> kgIBSSN;
extern const std::span<const dfe::grupo::TCampo> kgCBSSN;
extern const std::span<const dfe::grupo::TCampo> kgEstornoCred;     // the two amounts, dPerda
// The four middle groups (each a child group of four), then
// vTotIBSMonoItem and vTotCBSMonoItem.
extern const std::span<const dfe::grupo::TCampo> kgIBSCBSMono;
extern const std::span<const dfe::grupo::TCampo> kgTransfCred;      // after competApur
extern const std::span<const dfe::grupo::TCampo> kgAjusteCompet;    // after competApur
extern const std::span<const dfe::grupo::TCampo> kgCredPresOper;    // vBCCredPres, cCredPres
extern const std::span<const dfe::grupo::TCampo> kgIBSCBSCredPres;  // pCredPres, vCredPresCondSus, vCredPres
extern const std::span<const dfe::grupo::TCampo> kgCredPresIBSZFM;  // after competApur
// The totals.
extern const std::span<const dfe::grupo::TCampo> kIBSCBSTotBase;
extern const std::span<const dfe::grupo::TCampo> kgIBSTotValor;
extern const std::span<const dfe::grupo::TCampo> kgCBSTot;
extern const std::span<const dfe::grupo::TCampo> kgIBSCredPresTot;
extern const std::span<const dfe::grupo::TCampo> kgCBSCredPresTot;
// A referenced document of an item: the key, then nItem and indRefPerda.
extern const std::span<const dfe::grupo::TCampo> kDFeReferenciadoChave;
extern const std::span<const dfe::grupo::TCampo> kDFeReferenciadoItem;

}  // namespace quinvo::nfe::tables
