#pragma once
// The detail groups of the NF-e events described as field tables: per event
// type the fields written after descEvento, and the fields of the repeated
// groups (extension items, payments, payment link, credits and the item lists
// with their stock groups), and the plain fields the readers take. The
// envEvento writer and the event readers walk them; what a table cannot say
// (CPF or CNPJ by length, groups written only when known, the EPEC
// recipient, attributes, list limits) stays in the writer and readers.
#include <span>

#include "dfe/xml/fisc_group_table.h"
#include "nfe/events/event_model.h"

namespace quinvo::nfe::eventos {

using Campos = std::span<const dfe::grupo::TCampo>;

// Fields of the detail of an event type after descEvento: the author
// fields, then the fields of the type (both empty for a type without them).
struct TDetalheEvento {
  Campos autor;
  Campos campos;
};
TDetalheEvento DetalheDoEvento(TFiscTipoEvento t);

// The frame of infEvento in three runs: cOrgao and tpAmb (before the
// author's CNPJ or CPF), chNFe, then dhEvento, tpEvento and nSeqEvento.
Campos CamposInfEventoInicio();
Campos CamposInfEventoChave();
Campos CamposInfEventoTipo();

// Repeated groups.
Campos CamposItemPedido();
Campos CamposDetPag();
Campos CamposDetPagTransacao();  // written when the payer's CNPJ or UF is known
Campos CamposDetPagRecebedor();  // written when the receiver's CNPJ or UF is known
Campos CamposPgto();
Campos CamposCredito();
Campos CamposCredPresOper();
Campos CamposCredPres();  // gIBSCredPres and gCBSCredPres
Campos CamposDFeReferenciado();
// vNF and vICMS of an EPEC, with vST when comST; its recipient's UF, the
// foreign id (a foreign recipient has it instead of a CNPJ or CPF) and the
// IE (an NF-e's recipient only).
Campos CamposTotaisEPEC(bool comST);
Campos CamposDestEPECUF();
Campos CamposDestEPECEstrangeiro();
Campos CamposDestEPECIE();
// The interested party's authorisation kind, when one is given.
Campos CamposAutorizacao();

// An item list of the tax-reform events: the element of each item, its value
// fields and the fields of its gControleEstoque.
struct TListaItens {
  const char* elemento;
  Campos valores;
  Campos estoque;
};
TListaItens ListaConsumo();
TListaItens ListaConsumoZFM();
TListaItens ListaPerecimento();
TListaItens ListaPerecimentoForn();
TListaItens ListaItemNaoFornecido();
TListaItens ListaImobilizacao();
TListaItens ListaConsumoComb();

// Reading: the plain fields of infEvento, of detEvento (those of every type),
// of the batch answer and of each of its answers, read as the answers are
// read (the reasons xMotivo and xEvento cut to their published maximum, the
// other texts whole). Attributes, choices,
// codes read only when present and the lists stay in the readers.
Campos LeituraInfEvento();
Campos LeituraDetEvento();
Campos LeituraRetEnvEvento();
Campos LeituraRetInfEvento();

}  // namespace quinvo::nfe::eventos
