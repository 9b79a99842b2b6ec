#include "access/modulos.h"

namespace quinvo::access {

// The texts are both caption and key: the grant form stores them in PermissoesMod and compares
// against them to find a right. Changing a single letter or accent therefore separates a module
// from the rights already saved under the old text. The order shown is not strictly alphabetical
// ("Cadastro de Clientes" precedes "Cadastro de CFOP"), so a search must not assume sorting. The
// size is part of the type and is repeated in the header: with 72 kept and one name removed, the
// last element would silently become an empty text and be granted like the others.
const std::array<std::string_view, 72> kModulosPermissao = {
    "Ajuste de Estoque", "Apurações", "Backup", "Baixar Tabela IBPT", "Baixar Pacote NFe", "Baixar Pagto por CNAB",
    "Cadastro de Bancos", "Cadastro de Clientes", "Cadastro de CFOP", "Cadastro de Departamentos",
    "Cadastro de E-mail", "Cadastro de Fabricantes", "Cadastro de Fornecedores", "Cadastro de Funcionários",
    "Cadastro de MarketPlace", "Cadastro de NCM", "Cadastro de Plano de Contas", "Cadastro de Produtos",
    "Cadastro de Transportadoras", "Cadastro de Unidades", "Cadastro de Vendedores", "Carta de Correção Eletrônica",
    "Catálogo Telefônico", "Clientes Inativos", "Comissão de Vendedores", "Configuração de Impressão",
    "Configurar C/C para Gerar Boletos", "Consultar NFe", "Conta Corrente", "Cotação de Compra (Resgate)",
    "Customização", "Curva A B C", "Escriturar Entradas (NF Compras)", "Forçar Atualização",
    "Gerar Cobrança por Boleto Avulso", "Gerar Cobrança por Boletos", "Gerar Cobrança por Duplicatas",
    "Importar Dados Externos Clientes", "Importar Dados Externos Fornecedores",
    "Importar Dados Externos Plano de Contas", "Importar Dados Externos Produtos",
    "Importar Dados Externos Transportadoras", "Inventário (Estoque)", "Lançamento para Vendas",
    "Limpeza de Arquivos", "Lista de Produtos Vendidos (Frente de Loja)", "Lista de Produtos Vendidos (Nota Fiscal)",
    "Listagem Sintética de Produtos", "Manifesto de Carga", "Manifesto Desacordo CTe",
    "Manutenção de Nota Fiscal - Relatórios (N° Inutilizados)",
    "Manutenção de Nota Fiscal - Relatórios (NF Canceladas)", "Manutenção de Nota Fiscal - Relatórios (NF Saídas)",
    "Manutenção de Nota Fiscal (Cancelar)", "Manutenção de Nota Fiscal (Inutilizar)", "Movimentação (Estoque)",
    "Número de Nota Fiscal", "Pedido de Compra (Emissão)", "Pedido de Compra (Resgate)",
    "Posição da Cotação de Compras", "Posição do Pedido de Compras", "Posição dos Orç | Ped | Vales",
    "Posição Prod. Vend. NF", "Posição Prod. Vend Lista Sintética", "Produtos Pendente (Estoque)",
    "Produtos Qtde. Mínima (Estoque)", "SPED Contábil", "SPED FCont", "SPED Fiscal", "SPED Pis Cofins",
    "Tabela de Preços", "Visualizar/Reenviar Doc. Fiscal",
};

}  // namespace quinvo::access
