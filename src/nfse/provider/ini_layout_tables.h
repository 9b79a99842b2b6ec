#pragma once
// The key tables of the general NFS-e INI layout, shared by its writer and
// the reader base. A key the reader takes under another name, with another
// default, or not at all says so in its table (LidaComo, Padrao, NaoLida);
// keys only the reader knows are NaoGravada.
#include <span>

#include "nfse/provider/ini_campos.h"

namespace quinvo::nfse::layout_ini {

using Tabela = std::span<const ini::TChave>;

Tabela IdentificacaoNFSe();  // of an NFS-e (TNFSe)
Tabela IdentificacaoRps();   // TNFSe
Tabela FinNFSe();            // TNFSe
Tabela Emitente();           // TDadosPessoa
Tabela ValoresNFSe();        // TNFSe
Tabela NFSeCancelamento();   // TNFSe
Tabela NFSeSubstituicao();   // TSubstituicao
Tabela RpsSubstituido();     // TIdentificacaoRps
Tabela Prestador();          // TNFSe
Tabela Tomador();            // TDadosTomador
Tabela Intermediario();      // TDadosIntermediario
Tabela Item();               // TItemServicoCollectionItem
Tabela ItemSemItens();       // TNFSe: the service as a whole
Tabela EnderecoServico();    // TEndereco
Tabela OrgaoGerador();       // TIdentificacaoOrgaoGerador
Tabela DocumentoDeducao();   // TDocDeducaoCollectionItem
Tabela Fornecedor();         // TInfoPessoa
Tabela TribMun();            // TtribMun
Tabela TribFederal();        // TtribFed
Tabela TotTrib();            // TtotTrib
Tabela Deducao();            // TDeducaoCollectionItem
Tabela DadosDeducao();       // TDadosDeducao (read from [Deducoes###])
Tabela Locacao();            // TLocacao
Tabela Rodoviaria();         // TExplRod
Tabela ComercioExterior();   // TComExterior
Tabela ConstrucaoCivil();    // TDadosConstrucaoCivil, without the address
Tabela EnderecoObra();       // TEndereco of the works
Tabela Evento();             // TEvento
Tabela InformacoesComplementares();  // TinfoCompl
Tabela ItemPedido();         // TgItemPedCollectionItem
Tabela Quarto();             // TQuartoCollectionItem
Tabela Despesa();            // TDespesaCollectionItem
Tabela Generico();           // TGenericosCollectionItem
Tabela Imposto();            // TImpostoCollectionItem
Tabela Email();              // TemailCollectionItem
Tabela Transportadora();     // TDadosTransportadora
Tabela CondicaoPagamento();  // TCondicaoPagamento, up to Condicao
Tabela Vencimento();         // TCondicaoPagamento, the due-date keys
Tabela Parcela();            // TParcelasCollectionItem
Tabela IBSCBSDPS();          // TIBSCBSDPS, the keys after finNFSe
// Read only: sections the writer never writes.
Tabela Servico();            // TNFSe
Tabela Valores();            // TValores

}  // namespace quinvo::nfse::layout_ini
