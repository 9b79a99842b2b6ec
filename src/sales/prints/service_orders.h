#pragma once
// The service order of a sale being posted (simple copy, detailed copy in
// the current or the new layout) and the re-print of a stored order from
// the orders status list.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/report/document.h"
#include "sales/prints/order_layouts.h"

namespace quinvo::sales::prints {

// What the service order reads beyond the quote and order print.
struct EntradaOS {
  EntradaPedido pedido;
  std::string NomeVenda;  // Nome of the sale
  double ValorFreteVenda = 0;
  bool tem_comp = false;
  std::string PrazoEntrega, FatMinimo, FormaPagto, Impostos, Validade, NumeroNF, NumPedidoCli, Vendedor, Contato;
  bool tem_obs = false;  // the sale has a VendasObs row
  std::string Observacao;
  std::string Transporte;  // VendasTransp.Transporte
  // The carrier of Transporte looked up by its code: Fantasia - (DDD1) Fone1.
  std::optional<std::string> transportadora;
};

struct OrdemServicoImpressa {
  enum Leiaute { Simples, Atual, Nova } leiaute = Simples;
  std::string titulo_relatorio;
  std::string empresa_nome, empresa_endereco;
  std::shared_ptr<const QImage> logo;
  bool logo_expandido = false;
  std::vector<std::string> cabecalho;  // simple and current: title, number, emission, client lines
  std::string cliente_nome, cliente_endereco, vendedor, linha_numero, linha_data;  // new
  std::string col1 = "CÓDIGO";
  std::optional<report::Rgb> cor_barra, cor_letras;
  struct Item {
    std::string cod, descricao, qtde, unidade, prazo;
  };
  std::vector<Item> itens;
  std::vector<std::string> fechamento;  // current: the closing labels in order
  std::string condicoes, transporte;     // new
};

OrdemServicoImpressa PreencheOSSimples(const EntradaOS& e);
OrdemServicoImpressa PreencheOSAtual(const EntradaOS& e);
OrdemServicoImpressa PreencheOSNova(const EntradaOS& e);
report::Document MontaOS(const OrdemServicoImpressa& os);
// The transport label of the current detailed copy.
std::string TransporteOS(const std::string& transporte, const std::optional<std::string>& transportadora);

// The stored order of the re-print.
struct PedidoGravado {
  int NumeroVenda = 0, NumeroPedOS = 0;
  std::string DataEmissao, NumeroNFe;
  double TotalDesc = 0, TotalIPI = 0, TotalICMS = 0, TotalGeral = 0, ValorFrete = 0;
  std::string AliquotaISS, TotalServ, AliquotaINSS, TotalINSS;
  ClienteImpressao cliente;
  std::vector<ItemPedido> itens;  // VendasItens (with Desconto in ValorIPIVenda? no: see below)
  std::vector<double> descontos;  // Desconto of each item
  bool tem_comp = false;
  std::string PrazoEntrega, FatMinimo, FormaPagto, Impostos, Validade, NumeroNF, NumPedidoCli, Vendedor, Contato;
  bool tem_obs = false;
  std::string Observacao;
  bool tem_transp = false;
  std::string Transporte, PesoBruto, PesoLiquido, FreteConta;
  std::optional<std::string> transportadora_fantasia;  // by code: Fantasia - (DDD1) Fone1
  std::optional<std::string> transportadora_nome;      // by code: Nome
  std::shared_ptr<const QImage> logo;
};
// The re-print in the current (`nova` false) or new layout.
PedidoImpresso PreencheReimpressao(const PedidoGravado& g, const std::string& texto_empresa,
                                   const std::string& texto_customizacao, bool nova);

// The program routines. The service order prints the copies ticked in the
// service-order menu, which stays open while it runs: the simple one, then
// the detailed one.
void ImprimirOrdemServico();
// Throws "Não foi possível gerar o relatório\r\r" + cause.
void ReimprimirPedido(const db::Dataset& venda);

}  // namespace quinvo::sales::prints
