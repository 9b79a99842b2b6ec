#pragma once
// The field tables of the MDF-e event groups (request and answer), read by
// both the writer and the reader.
#include <span>

#include "dfe/xml/fisc_group_table.h"

namespace quinvo::mdfe::tabelas_evento {

using Tabela = std::span<const dfe::grupo::TCampo>;

// infEvento after cOrgao, tpAmb and the author: chMDFe (its key check
// follows), then tpEvento and nSeqEvento after dhEvento.
extern const Tabela kSequencia;
// The details, each after its descEvento.
extern const Tabela kProtocolo;   // nProt
extern const Tabela kCancelamento;  // nProt, xJust
extern const Tabela kEncerramento;  // nProt, dtEnc, cUF, cMun
extern const Tabela kCondutor;      // xNome, CPF of condutor
extern const Tabela kCarregamento;  // nProt, cMunCarrega, xMunCarrega
extern const Tabela kInfDoc;
extern const Tabela kInfViagens;
// A payment of the events: xNome | idEstrangeiro or CNPJ/CPF | Comp* |
// vContrato, indPag, vAdiant | indAntecipaAdiant | infPrazo* | tpAntecip |
// infBanc (PIX, or CNPJIPEF, or codBanco with codAgencia).
extern const Tabela kPagNome;
extern const Tabela kPagEstrangeiro;
extern const Tabela kPagComp;
extern const Tabela kPagContrato;
extern const Tabela kPagPrazo;
extern const Tabela kPagAntecip;
extern const Tabela kPagBanco;
// Everything a detail group may hold, read whatever the type.
extern const Tabela kDetalheLeitura;
// The answer's infEvento.
extern const Tabela kResposta;

}  // namespace quinvo::mdfe::tabelas_evento
