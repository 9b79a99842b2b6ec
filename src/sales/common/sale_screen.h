#pragma once
// What the pages of the sales wizard hold when a sale is concluded, as plain
// values: the wizard fills it from its controls (slot LerTelaVenda), the
// posting reads it. Texts stay as the controls show them (decimal comma,
// thousands points, dates day/month/year); the posting converts them. A page
// that was never created has `existe` false.
#include <optional>
#include <string>
#include <vector>

namespace quinvo::vendas {

// TVendasSelecionaCliForm1, the client page.
struct PaginaClienteVenda {
  std::string Movimento = "SAÍDA";       // ComboBox1: "ENTRADA", "SAÍDA", "NFSe", "NFSe Nacional"
  bool LancamentoNotaFiscal = false;     // RadioButton1
  bool LancamentoOrcamento = false;      // RadioButton2
  bool LancamentoPedido = false;         // RadioButton3
  bool LancamentoVale = false;           // RadioButton4
  bool LancamentoRecibo = false;         // RadioButton5
  bool ComplementoICMSIPI = false;       // RadioButton6
  bool Importacao = false;               // RadioButton7
  bool Exportacao = false;               // RadioButton8
  std::string TextoBusca;                // Edit1, the client search box
  bool MovimentoNFSe() const { return Movimento == "NFSe" || Movimento == "NFSe Nacional"; }
};

// TVendasLancProdutosForm1, the items page: the document type.
struct PaginaItensVenda {
  bool GerarNotaFiscal = false;  // CheckBox2
  bool GerarOrcamento = false;   // CheckBox3
  bool GerarPedido = false;      // CheckBox4
  bool GerarVale = false;        // CheckBox5
  std::string CFOP;              // ComboBox4, the item's CFOP (the IPI code's rule goes by it)
  bool GerarDocumento() const { return GerarOrcamento || GerarPedido || GerarVale; }
};

// TVendasCalcularNFeForm1, the NF-e calculation page.
struct PaginaCalculoNFe {
  bool existe = false;
  std::string BaseICMS;          // Edit7
  std::string ValorICMS;         // Edit8
  std::string BaseICMSST;        // Edit9
  std::string ValorICMSST;       // Edit10
  std::string TotalProdutos;     // Edit11
  std::string ValorFrete;        // Edit13
  std::string ValorSeguro;       // Edit14
  std::string Descontos;         // Edit15
  std::string Despesas;          // Edit16 "Despesas Acessórias"
  std::string ValorIPI;          // Edit17
  std::string TotalNota;         // Edit19
  std::string ValorImpImport = {};  // Edit4 "Valor Imp. Import."
  bool UsarFreteProduto = false;           // CheckBox1
  bool FreteDespesasNoPISCOFINS = false;   // CheckBox6
  bool ConsumidorFinal = false;            // RadioButton1 "Uso e Consumo ou CONSUMIDOR FINAL"
  bool SubstituicaoTributaria = false;     // RadioButton5 "Substituição Tributária"
  bool IVAAjustado = false;                // RadioButton6 "IVA Ajustado"
  bool STConsumo = false;                  // RadioButton7: ST destined for use and consumption
  bool SuspensaoICMS = false;              // CheckBox5
  bool FreteBaseConsumo = false;           // CheckBox7
  bool ImpostosFreteBase = false;          // CheckBox8
  bool DespesasBaseICMS = false;           // CheckBox9
  bool FreteBaseICMSST = false;            // CheckBox11
  bool FreteBaseDebitandoDesc = false;     // CheckBox14
  bool DifalNaoContribuinteCST00 = false;  // CheckBox15
  bool DifalComBeneficio = false;
  bool DifalSemBeneficio = false;
};

// TVendasWebServiceNFeForm1, the NF-e issue page.
struct PaginaEmissaoNFe {
  bool existe = false;
  std::string Finalidade;        // ComboBox1: "1-NFE NORMAL" ... "7-NFE COMPLEMENTAR"
  std::string ChaveAcesso;       // Edit3
  std::string Protocolo;         // Edit4
  bool NaoTributarDifal = false; // CheckBox2
};

// TVendasDetalhesNFeForm1, the NF-e details page.
struct PaginaDetalhesNFe {
  bool existe = false;
  std::string Transportadora;    // ComboBox1: a carrier's Nome or "RETIRA", "O PRÓPRIO", "NOSSO CARRO"
  std::string UFVeiculo;         // Edit2
  std::string PlacaVeiculo;      // Edit3
  std::string ANTT;              // Edit4
  std::string Quantidade;        // Edit5
  std::string Especie;           // ComboBox2
  std::string Marca;             // Edit6
  std::string Numeracao;         // Edit7
  std::string PesoBruto;         // Edit8
  std::string PesoLiquido;       // Edit9
  std::string FretePorConta;     // ComboBox3: "0-REMETENTE" ... "9-SEM FRETE"
  std::string FoneTransportadora;  // Edit1 "Telefone"
  std::string IndPresenca;       // ComboBox4: "0-NÃO SE APLICA ..." ... "9-OPERAÇÃO NÃO PRESENCIAL, OUTROS"
  std::string IndIntermediador;  // ComboBox7: "0-OPERAÇÃO SEM INTERMEDIADOR", "1-OPERAÇÃO EM SITE ..."
  std::string FormaPagamento;    // ComboBox5 "Ind. Forma de Pagamento": "01-DINHEIRO" ... "99-OUTROS"
  std::string tpEnteGov;         // ComboBox_tpEnteGov: "1-UNIÃO " ... "4-MUNICÍPIO "
  std::string perRedAliqGov;     // Edit_perRedAliqGov "% Red. Alíq."
  std::string tpOpEnteGov;       // ComboBox_tpOpEnteGov: "1-FORNECIMENTO ", "2-RECEB. DO PAGTO ..."
  std::string Pais;              // ComboBox6: five-digit Bacen code, a blank and the name
  std::string UFEmbarque;        // Edit11
  std::string LocalEmbarque;     // Edit12
  std::string IdEstrangeiro;     // Edit13 "Ident. Comp. Est. - Inf. Doc. Legal"
  std::string DadosAdicionaisA;  // Memo1
  std::string DadosAdicionaisB;  // Memo2
};

// One row of the installment grid StringGrid1A (columns 2 to 5).
struct ParcelaGrade {
  std::string Numero;      // "1520A"
  std::string Vencimento;  // "05/01/2024"
  std::string Valor;       // "1.234,56"
  std::string DiaSemana;   // "SEXTA"
};

enum class TipoFaturamento { Nenhum, Duplicata, Boleto, AVista, Deposito, Dinheiro, Cheque };

struct BancoContaCorrente {
  int NumBanco = 0;
  std::string CodBanco;
  std::string Banco;
};

// TVendasVencimentosForm1, the installments page.
struct PaginaVencimentos {
  bool existe = false;
  std::string PrimeiroVencimento;  // ComboBox1 (days)
  std::string IntervaloDias;       // ComboBox2
  std::string QtdeParcelas;        // Edit1
  std::string Entrada;             // Edit2 "Entrada em R$"
  std::string DataEmissao;         // MaskEdit1; "__/__/____" or empty when not filled
  std::string DataSaida;           // MaskEdit2
  std::vector<ParcelaGrade> Parcelas;  // rows 1..n
  TipoFaturamento Faturamento = TipoFaturamento::Nenhum;  // RadioButton1..6
  bool LancamentoPorBanco = false;  // RadioButton7
  bool LancamentoLivre = false;     // RadioButton8
  std::optional<BancoContaCorrente> Banco;  // the bank shown in the lookup
};

// TVendasDetalhesOSPedValeForm1, details of quotes, orders and vouchers.
struct PaginaDetalhesDocumento {
  bool existe = false;
  std::string PrazoEntrega;      // Edit1
  std::string FatMinimo;         // Edit2
  std::string FormaPagto;        // ComboBox3
  std::string Impostos;          // Edit4
  std::string ValorFrete;        // Edit5
  std::string Validade;          // Edit6
  std::string NumeroNF;          // Edit22
  std::string Contato;           // Edit9
  std::string Vendedor;          // DBLookupComboBox1 text
  std::string AliquotaISS;       // Edit10
  std::string TotalISS;          // Edit11
  std::string AliquotaINSS;      // Edit12
  std::string TotalINSS;         // Edit13
  std::string TotalDesconto;     // Edit16
  std::string Observacoes;       // Memo1
  std::string NumPedidoCli;      // Memo2
  std::string Transportadora;    // ComboBox1
  std::string Quantidade;        // Edit3
  std::string Especie;           // ComboBox4
  std::string PesoBruto;         // Edit14
  std::string PesoLiquido;       // Edit15
  std::string FretePorConta;     // ComboBox2
};

// TVendasLancServicosForm1, the services page.
struct PaginaServicos {
  bool existe = false;
  std::string CNAE;              // ComboBox1, "|"-joined
  std::string Aliquota;          // Edit1
  std::string ValorTotal;        // Edit2
  std::string ValorISS;          // Edit3
  std::string Descricao;         // Memo1 (lines joined by "\n")
};

// TVendasLancRecibosForm1, the receipt page.
struct PaginaRecibo {
  bool existe = false;
  std::string ValorTotal;        // Edit1
  std::string Descricao;         // Memo1
};

// The municipal and national NFS-e pages.
struct PaginaNFSe {
  bool existe = false;
  std::string Tributacao;        // ComboBox1 "Tributação do RPS" (municipal)
  std::string Lote;              // Edit1 (municipal) / Protocolo (national)
  std::string Protocolo;         // Edit2 (municipal) / Código de Verificação (national)
  std::string CodVerificacao;    // Edit3 (municipal) / Chave de Acesso (national)
};

struct TelaVenda {
  PaginaClienteVenda Cliente;
  PaginaItensVenda Itens;
  PaginaCalculoNFe CalculoNFe;
  PaginaEmissaoNFe EmissaoNFe;
  PaginaDetalhesNFe DetalhesNFe;
  PaginaVencimentos Vencimentos;
  PaginaDetalhesDocumento DetalhesDocumento;
  PaginaServicos Servicos;
  PaginaRecibo Recibo;
  PaginaNFSe NFSe;
  PaginaNFSe NFSeNacional;
};

}  // namespace quinvo::vendas
