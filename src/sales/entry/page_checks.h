#pragma once
// The checks of the sales wizard when the user leaves the item page
// forwards: items present, CFOP against the natures of operation, NCMs
// in the IBPT table and their length, discount limits, export units, ICMS
// relief motive, IPI classification, CEST and the Simples Nacional activity.
// The tables come in through lookups, so the rules are tested alone.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sales/common/work_item.h"

namespace quinvo::sales::entry {

// The nature-of-operation type of the sale: "SDE" inside the company's
// state, "SFE" to another state, "E" an entry, "EX" a client abroad.
std::string TipoOperacaoVenda(const std::string& uf_cliente, const std::string& uf_empresa,
                              const std::string& movimento);

struct LimiteDesconto {
  int permitir = 0;  // 1 amount, 2 percentage
  double limite = 0;
};

struct ContextoItens {
  bool nota_fiscal = false;  // NF launch or "Gerar Nota Fiscal"
  bool complemento = false;  // ICMS/IPI complement launch
  bool exportacao = false;   // "Exportação" checked
  int crt = 3;
  bool industria = false;  // company settings field 42 "1 - INDÚSTRIA"
  bool simples_modalidade_d = false;
  bool aviso_ibpt_sem_bloqueio = false;
};

struct FontesItens {
  // The CFOPs of the sale's operation type ("5.102" ...).
  std::vector<std::string> cfops_natureza;
  // A TabelaIBPT row with this Codigo exists.
  std::function<bool(const std::string& codigo)> ibpt;
  // The CEST of TabelaCEST for the NCM as stored ("" none).
  std::function<std::string(const std::string& ncm)> cest;
  // The product's discount limit (CadProdutosComp with LimiteDescPermitir > 0).
  std::function<std::optional<LimiteDesconto>(const std::string& grupo, const std::string& produto)> limite;
  // cAtivSN of the item in VendasItensIBSCBS.
  std::function<std::string(const vendas::ItemVendaTMP& item)> atividade_sn;
  // OK/Cancel question (true on OK).
  std::function<bool(const std::string& texto)> confirma;
  // A warning box shown at once, before the later steps run (the IBPT
  // warning that does not refuse).
  std::function<void(const std::string& texto)> avisa;
  // Lets the window handle its pending events; called before each item of
  // every loop over the items, so that a long sale keeps it responsive.
  std::function<void()> processa_mensagens;
};

struct ResultadoItens {
  bool aceito = true;
  std::string mensagem;        // the refusal or warning shown
  bool caixa_simples = false;  // shown as a plain message box (not "Aviso")
  std::string aviso_ibpt;      // the IBPT warning, also when it does not refuse
  // TotalDescontoVenda: set (from 0) only once the discount step is
  // reached; a refusal before it leaves the sale's total as it was.
  bool desconto_calculado = false;
  double total_desconto = 0;
  // CEST codes found for items without one: (index in the list, CEST).
  std::vector<std::pair<std::size_t, std::string>> cests;
};

// Steps 1 and 3 to 9 of the product launch (the recalculation of step 2 is
// the caller's). Stops at the first refusal.
ResultadoItens ChecaItensProdutos(const std::vector<vendas::ItemVendaTMP>& itens, const ContextoItens& c,
                                  const FontesItens& f);

// The boxes of the NF-e details page that the check on leaving it reads.
struct DetalhesNFeChecados {
  std::string transportadora;                       // ComboBox1
  std::string quantidade, especie, peso_bruto, peso_liquido;  // Edit5, ComboBox2, Edit8, Edit9
  std::string frete_por_conta;                      // ComboBox3
  std::string presenca;                             // ComboBox4
  std::string intermediador;                        // ComboBox7
  std::string forma_pagamento;                      // ComboBox5
  std::string pais, uf_embarque, local_embarque;    // ComboBox6, Edit11, Edit12
  bool importacao_exportacao = false;               // client page's import/export, or UF_NF "EX"
};
struct RecusaDetalhesNFe {
  std::string mensagem;
  std::string caixa;  // the box that gets the focus, empty for none
};
// The first refusal of the NF-e details page, nullopt when it passes.
std::optional<RecusaDetalhesNFe> ChecaDetalhesNFe(const DetalhesNFeChecados& d);

// The tax situation lists of the checks.
bool SemIBPTRegimeNormal(std::string_view cst);      // list A
bool SemIBPTSimples(std::string_view csosn);         // list B
bool CESTSimples(std::string_view csosn);            // list D
bool CESTRegimeNormal(std::string_view cst);         // list E
bool CFOPIPISomenteComValor(std::string_view cfop);  // list C

}  // namespace quinvo::sales::entry
