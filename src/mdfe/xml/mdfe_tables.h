#pragma once
// The field tables of the MDF-e groups, each group described once and read
// by both the writer and the reader. The writer writes a table in runs split
// at the rules a table cannot say (a choice between elements, a CNPJ or CPF
// element, a check after a field, a text with the state's offset); those
// fields are written and read by hand around the runs.
#include <cstddef>
#include <span>

#include "dfe/xml/fisc_group_table.h"

namespace quinvo::mdfe::tabelas {

using Tabela = std::span<const dfe::grupo::TCampo>;

// ide: cUF, tpAmb, tpEmit | tpTransp, mod | serie .. modal | dhEmi |
// tpEmis .. UFFim.
extern const Tabela kIde;
inline constexpr std::size_t kIdeAteTpEmit = 3;
inline constexpr std::size_t kIdeAteModal = 8;
extern const Tabela kInfMunCarrega;
extern const Tabela kInfPercurso;

// emit after its CNPJ or CPF; enderEmit (cMun checked after the first
// kEnderAteCMun fields, UF after kEnderAteUF).
extern const Tabela kEmit;
extern const Tabela kEnderEmit;
inline constexpr std::size_t kEnderAteCMun = 5;
inline constexpr std::size_t kEnderAteUF = 8;

extern const Tabela kTot;
extern const Tabela kLacre;  // lacres and the seals of a cargo unit
extern const Tabela kLacRodo;
extern const Tabela kLacUnidTransp;
extern const Tabela kInfAdic;
extern const Tabela kRespTecContato;
extern const Tabela kRespTecCSRT;  // idCSRT (read back only; the writer's own values are written)

// Road modal.
extern const Tabela kInfCIOT;  // before the CNPJ or CPF
extern const Tabela kInfContratanteNome;
extern const Tabela kEstrangeiro;  // idEstrangeiro of a contractor
extern const Tabela kInfContrato;
// disp: CNPJForn | CNPJPg or CPFPg | nCompra | vValePed, tpValePed (3.00).
extern const Tabela kDisp;
extern const Tabela kInfPagNome;
extern const Tabela kInfPagEstrangeiro;
extern const Tabela kInfPagContrato;   // vContrato, indAltoDesemp, indPag, vAdiant
extern const Tabela kInfPagAntecip;    // tpAntecip
extern const Tabela kComp;
extern const Tabela kInfPrazo;
// infBanc: PIX, or CNPJIPEF, or codBanco with codAgencia.
extern const Tabela kInfBanc;
extern const Tabela kVeicTracao;   // cInt .. capM3
extern const Tabela kVeicTracaoTipo;  // tpRod, tpCar, UF (UF checked after)
extern const Tabela kReboque;      // cInt .. capM3, capKG required
extern const Tabela kReboqueTipo;  // tpCar, UF
// prop after its CNPJ or CPF: RNTRC, xNome | IE | UF, tpProp.
extern const Tabela kProp;
extern const Tabela kCondutor;

extern const Tabela kAereo;
extern const Tabela kAquavEmbarcacao;  // tpEmb .. cPrtDest
extern const Tabela kAquavNavegacao;   // prtTrans, tpNav (3.00)
extern const Tabela kAquavMMSI;
extern const Tabela kTermCarreg;
extern const Tabela kTermDescarreg;
extern const Tabela kEmbComb;
extern const Tabela kUnidCargaVazia;
extern const Tabela kUnidTranspVazia;
extern const Tabela kTremPrefixo;
extern const Tabela kTremOrigem;  // after dhTrem
extern const Tabela kVag;         // pesoBC, pesoR, tpVag are 3.00 only
inline constexpr std::size_t kVagPesos = 3;

// Documents and their units.
extern const Tabela kInfCTe;  // after chCTe
extern const Tabela kInfNFe;  // after chNFe
extern const Tabela kInfMDFeTransp;  // after chMDFe
extern const Tabela kInfCT;
extern const Tabela kInfNF;
// CNPJ and UF come before nNF (at this index).
inline constexpr std::size_t kInfNFAteNNF = 2;
extern const Tabela kUnidTransp;
extern const Tabela kUnidTranspRateio;
extern const Tabela kUnidCarga;
extern const Tabela kUnidCargaRateio;
extern const Tabela kPeri;
extern const Tabela kEntregaParcial;
extern const Tabela kNFePrestParcial;

extern const Tabela kSegResp;   // respSeg
extern const Tabela kSegInfSeg; // xSeg
extern const Tabela kSegApolice;
extern const Tabela kProdPred;  // tpCarga .. NCM
// A loading or unloading place: CEP, or latitude with longitude.
extern const Tabela kInfLocal;

}  // namespace quinvo::mdfe::tabelas
