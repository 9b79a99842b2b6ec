#pragma once
// The per-item fiscal commands of the wizard's "Ferramentas" menu. Each acts
// on the current row of `itens`, the dataset over VendasItensTMP that the
// items grid shows: it refuses without a row ("É necessário lançar um
// produto!") or with an ICMS code or CFOP the command does not take, opens
// its dialog filled from the row and, when the dialog was confirmed, writes
// the answer on the row (on every row, the cursor ending on the last, when
// the dialog's repeat box is ticked and the command honours it).
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "sales/taxes/prompter.h"

namespace quinvo::sales {

// While one lives, the commands' dialogs open as the item entry asks them:
// for the new item alone (the repeat box hidden; the import dialog's
// disabled).
class DialogosDaEntradaDeItem {
 public:
  DialogosDaEntradaDeItem() { ++ativos_; }
  ~DialogosDaEntradaDeItem() { --ativos_; }
  DialogosDaEntradaDeItem(const DialogosDaEntradaDeItem&) = delete;
  DialogosDaEntradaDeItem& operator=(const DialogosDaEntradaDeItem&) = delete;
  static bool Ativo() { return ativos_ > 0; }

 private:
  static int ativos_;
};

void EditarIncluirCSTPISeCOFINS(db::Dataset* itens);
void EditarIncluirCSTIPI(db::Dataset* itens);
void EditarIncluirModBCICMSeICMSST(db::Dataset* itens);
void EditarIncluirMotDesICMSReducao(db::Dataset* itens);
void EditarIncluirMotDesICMSST(db::Dataset* itens);
void EditarIncluirDiferimentoFCPICMS(db::Dataset* itens);
void AplicarIVAnoProduto(db::Dataset* itens);
// "Editar/Incluir Calc. ICMS ST Ret. Ant. Compra": the retained-ST calculator
// (slot CalcularICMSRetidoAnterior) preset from the current item; confirmed
// with a result above zero, the purchase data, the option and the result are
// written on the item; anything else leaves it as it was.
void EditarIncluirCalcICMSSTRetAntCompra(db::Dataset* itens);
void EditarIncluirDetalhesdoISSQN(db::Dataset* itens);

void EditarIncluirUnidadeTributavelExportacao(db::Dataset* itens);
// The code lives in the item's row of the work table VendasItensIBSCBS of
// `work` (created with the item's keys when missing).
void EditarIncluirCodigodeAtividadenoSN(db::Dataset* itens, db::Connection& work);
void EditarIncluirCodigocBenef(db::Dataset* itens);
// The CEST codes of the item's NCM come from TabelaCEST of `banco` (default:
// the main connection).
void EditarIncluirCEST(db::Dataset* itens, db::Connection* banco = nullptr);
void EditarIncluirDocumentoFiscalReferenciado(db::Dataset* itens);
void EditarIncluirInfAdicProdutos(db::Dataset* itens);

// "Aplicar Desconto no Valor Unit. do Produto": the discount dialog (slot
// PerguntarDescontoItem) for the current item's product; the amount or
// percentage given to the current item or spread over every item (shares
// adding up to the discount), then every item recalculated. Refusals go
// through `perguntas` (default: message boxes) and change nothing.
void AplicarDescontonoValorUnitdoProduto(db::Dataset* itens, Prompter* perguntas = nullptr);

// Splits the current item in two (its tax-reform rows copied to the new
// row), then recalculates every item.
void DividirItem(db::Dataset* itens, db::Connection& work);

// Import details of the current item; only for an import sale. The
// questions of the index rate go through `perguntas` (default: the boxes).
void EditarIncluirItensdeImportacao(db::Dataset* itens, Prompter* perguntas = nullptr);

// The relevant-scale indicator and the manufacturer (suppliers and clients
// of `banco`, default: the main connection).
void EditarIncluirIndEscalaRelevante(db::Dataset* itens, db::Connection* banco = nullptr);

// The questions of a new row, in the real dialogs (for the new item alone).
// The two base modalities (their NF-e codes) for the ICMS code given.
std::pair<std::string, std::string> PerguntarModalidadesBC(std::string_view cod_sit_trib);
// The relief reason among `opcoes` (empty: typed), preset with `atual`;
// answers the box's text when the dialog goes (by "OK" or its close box).
std::string PerguntarMotivoDesoneracao(const std::vector<std::string>& opcoes, const std::string& atual);
// The IPI situation among `situacoes` and the framing code, preset with the
// values given; answers the codes chosen, by "OK" or by the close box.
std::pair<std::string, std::string> PerguntarCSTIPI(const std::vector<std::string>& situacoes, const std::string& cst,
                                                    const std::string& enquadramento);

// The issuer setting of the company settings string named by its column of
// CadEmpresas ("AliquotaPIS"); empty when the string has no such field.
std::string CampoEmpresaPorColuna(std::string_view coluna);

}  // namespace quinvo::sales
