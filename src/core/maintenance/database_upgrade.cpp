/*
 * Prepares one schema upgrade run: it gathers the main module's connection and queries, the user
 * interface hooks and the exclusive access check into one options object, then hands that to the
 * schema layer. MD must exist first, or the call throws.
 */
#include "core/maintenance/database_upgrade.h"

#include "core/data/md.h"
#include "core/maintenance/exclusive_access.h"
#include "core/maintenance/maintenance_ui.h"
#include "core/schema/upgrade.h"
#include "core/system/globals.h"

namespace quinvo {

void AtualizaBancoDados() {
  if (!MD) throw Exception("Módulo de dados principal não criado.");
  const InterfaceManutencao& ui = InterfaceManutencaoAtual();
  std::unique_ptr<schema::ProgressoAtualizacao> progresso;
  // Stays null when no factory is set; op keeps only the raw pointer, so this local must outlive
  // the upgrade call.
  if (ui.cria_progresso) progresso = ui.cria_progresso();

  schema::OpcoesAtualizacao op;
  op.contexto.conexao = MD->ZConnection1;
  op.contexto.query1 = MD->ZQuery1;
  op.contexto.query2 = MD->ZQuery2;
  op.contexto.progresso = progresso.get();
  op.contexto.processa_mensagens = ui.processa_mensagens;
  op.contexto.criacao.query = MD->ZQuery1;
  op.contexto.criacao.reconecta = [] { MD->Reconecta(); };
  op.contexto.criacao.tabelas_pedido_web = UsaTabelasPedidoWeb();
  op.pasta_xml = PastaXMLNFe;
  op.verifica_acesso_exclusivo = [] { VerificaAcessoExclusivo(); };
  schema::AtualizaBancoDados(op);
}

}  // namespace quinvo
