/*
 * Decides whether the user may leave the item page or the NF-e details page of a sale.
 * ChecaItensProdutos runs its steps in a fixed order and stops at the first refusal, carrying
 * along what earlier steps found; ChecaDetalhesNFe does the same for a set of text boxes. Tables,
 * questions and warnings are reached through the functions in FontesItens, and the tax code lists
 * are sets built once at start-up. The items themselves are not changed: discount total and CEST
 * codes go back in the result.
 */
#include "sales/entry/page_checks.h"

#include <algorithm>
#include <set>

#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo::sales::entry {

namespace {

using Lista = std::set<std::string, std::less<>>;

// Amounts are compared after rounding to two decimals, so that the binary residue of a double does
// not decide a limit or an equality.
double R2(double v) { return number::RoundAbnt(v, 2); }
std::string Duas(double v) { return number::FixedDecimal(v, 2, ','); }

std::string Digitos(std::string_view s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

// Puts each origin digit from 0 to ultima before each code: '8' with "40" gives "040" to "840".
// With tambem_sozinho the bare "40" goes in as well.
Lista Origens(char ultima, std::initializer_list<const char*> codigos, bool tambem_sozinho) {
  Lista l;
  for (const char* c : codigos) {
    if (tambem_sozinho) l.insert(c);
    for (char o = '0'; o <= ultima; ++o) l.insert(std::string(1, o) + c);
  }
  return l;
}

// Only codes with their origin digit match here: "041" is in the list, "41" is not.
const Lista kListaA = Origens('8', {"40", "41", "50"}, false);
// Both forms match in this list: "400" and "0400".
const Lista kListaB = Origens('8', {"300", "400"}, true);
const Lista kListaD = Origens('7', {"201", "202", "203", "500", "900"}, true);
const Lista kListaE = Origens('7', {"10", "30", "60", "70", "90"}, false);
const Lista kListaC = [] {
  Lista l;
  for (const char* n : {"201", "202", "208", "209", "210", "410", "411", "412", "413", "503", "553", "555", "556",
                        "660", "661", "662", "918", "919", "921"}) {
    // The point is part of the key, so "5.201" is found and "5201" is not.
    l.insert(std::string("5.") + n);
    l.insert(std::string("6.") + n);
  }
  return l;
}();

// Takes the result by value, so a refusal keeps what earlier steps wrote in it, such as the IBPT
// warning or the discount total.
ResultadoItens Recusa(ResultadoItens r, std::string mensagem, bool simples = false) {
  r.aceito = false;
  r.mensagem = std::move(mensagem);
  r.caixa_simples = simples;
  return r;
}

}  // namespace

namespace {

// Before each item: the window handles what is pending.
void Processa(const FontesItens& f) {
  if (f.processa_mensagens) f.processa_mensagens();
}

}  // namespace

bool SemIBPTRegimeNormal(std::string_view c) { return kListaA.count(c) > 0; }
bool SemIBPTSimples(std::string_view c) { return kListaB.count(c) > 0; }
bool CESTSimples(std::string_view c) { return kListaD.count(c) > 0; }
bool CESTRegimeNormal(std::string_view c) { return kListaE.count(c) > 0; }
bool CFOPIPISomenteComValor(std::string_view c) { return kListaC.count(c) > 0; }

// The box of a CFOP outside the operation's list names the three errors it
// may have.
constexpr const char* kPossiveisErrosCFOP =
    "Possíveis erros:\r\rFalta do ponto separador na CFOP\rCFOP incompatível com a UF do destinatário\r"
    "CFOP não consta no cadastro da natureza da operação";

std::string TipoOperacaoVenda(const std::string& uf_cliente, const std::string& uf_empresa,
                              const std::string& movimento) {
  // Tested before the movement: an entry from a client abroad is "EX", not "E".
  if (uf_cliente == "EX") return "EX";
  if (movimento == "ENTRADA") return "E";
  return uf_cliente == uf_empresa ? "SDE" : "SFE";
}

// The order of the steps decides which message the user sees when several rules are broken.
// Lookups that are not set are tolerated, but their effect differs by step: without ibpt or limite
// the check is skipped, while without confirma or atividade_sn the item is refused.
ResultadoItens ChecaItensProdutos(const std::vector<vendas::ItemVendaTMP>& itens, const ContextoItens& c,
                                  const FontesItens& f) {
  ResultadoItens r;
  if (itens.empty()) return Recusa(r, "É necessário lançar 1 PRODUTO!");

  // Nature of operation, IBPT and NCM length (invoices only).
  if (c.nota_fiscal) {
    std::vector<std::string> faltantes;
    for (const auto& item : itens) {
      Processa(f);
      // The comparison is of the exact text, so an empty cfops_natureza refuses the first item.
      if (std::find(f.cfops_natureza.begin(), f.cfops_natureza.end(), item.CFOP) == f.cfops_natureza.end())
        return Recusa(r, "A CFOP lançada no item " + std::to_string(item.NumeroLanc) + " contém erro." + "\r\r" +
                             kPossiveisErrosCFOP + "\r\r" + "Verifique!");
      const std::string ncm = Digitos(item.NCM);
      // The tax situation is read by regime: crt 2 and 3 use list A, crt 1 uses list B. Another
      // crt makes no IBPT lookup.
      const bool consulta = ((c.crt == 2 || c.crt == 3) && !SemIBPTRegimeNormal(item.CodSitTrib)) ||
                            (c.crt == 1 && !SemIBPTSimples(item.CodSitTrib));
      // An NCM is missing only when neither its digits nor the code "0" are in the table, so a "0"
      // row silences the warning for every item. Each NCM is listed once, however many items share
      // it.
      if (item.NCM != "00000000" && consulta && f.ibpt && !f.ibpt(ncm) && !f.ibpt("0") &&
          std::find(faltantes.begin(), faltantes.end(), ncm) == faltantes.end())
        faltantes.push_back(ncm);
      // Counted on digits alone: "8471.30.12" has eight and passes. A shorter NCM is not refused
      // here. Since this runs inside the loop, a refusal for CFOP or length comes before the IBPT
      // warning.
      if (ncm.size() > 8) return Recusa(r, "A T E N Ç Ã O\r\rA NCM neste lançamento contém 1 dígito a mais.");
    }
    if (!faltantes.empty()) {
      std::string lista;
      for (const auto& n : faltantes) lista += (lista.empty() ? "" : ", ") + n;
      r.aviso_ibpt = "A T E N Ç Ã O\r\rA(s) NCM(s) " + lista +
                     " não consta(m) na tabela do IBPT e este(s) produto(s) "
                     "não entrará(ão) no(s) cálculo(s) dos "
                     "VALORES APROX. DOS TRIBUTOS." +
                     "\r\r" +
                     "É necessário atualize sua tabela IBPT. Consulte o "
                     "suporte técnico do Sistema QUINV.";
      if (!c.aviso_ibpt_sem_bloqueio) return Recusa(r, r.aviso_ibpt);
      // Shown before the discount, export, IPI and CEST steps, so that a
      // later refusal comes after it.
      if (f.avisa) f.avisa(r.aviso_ibpt);
    }
  }

  // Discount limits; every item counts in the total.
  r.desconto_calculado = true;
  for (const auto& item : itens) {
    Processa(f);
    // Free entries and items without a discount skip the lookup but still reach the sum at the end
    // of the loop.
    if (!item.LancamentoLivre() && item.AliquotaDescVenda > 0 && f.limite) {
      if (const auto lim = f.limite(item.CodGrupo, item.CodProduto)) {
        // AliquotaDescVenda is used as an amount in both modes. A discount of 15 on an item total
        // of 200 is 7.5 percent: it passes a percentage limit of 7.5 and is refused by one of
        // 7.49.
        if (lim->permitir == 1 && R2(lim->limite) < R2(item.AliquotaDescVenda))
          return Recusa(r,
                        "O valor máximo limitado para desconto para o produto " + item.CodProduto + " é de: R$ " +
                            Duas(lim->limite),
                        true);
        // Without a total there is no percentage to compare.
        if (lim->permitir == 2 && item.ValorTotalItem != 0 &&
            R2(R2(item.AliquotaDescVenda) / item.ValorTotalItem * 100) > R2(lim->limite))
          return Recusa(r,
                        "O percentual máximo limitado para desconto para o produto " + item.CodProduto +
                            " é de: " + Duas(lim->limite) + "%",
                        true);
      }
    }
    // Each discount is rounded before it is added, so the total equals the sum of the two-decimal
    // figures.
    r.total_desconto += R2(item.AliquotaDescVenda);
  }

  if (c.exportacao) {
    // Runs over the whole list before the values are compared, so a missing unit on the last item
    // is reported ahead of a wrong value on the first.
    for (const auto& item : itens) {
      Processa(f);
      if (item.UnidadeTrib.empty())
        return Recusa(r,
                      "É necessário preencher a UNIDADE TRIBUTÁVEL para "
                      "Exportação\r\rAcesse o Menu FERRAMENTAS e "
                      "depois selecione a opção:\r\rEditar/Incluir Unidade "
                      "Tributável (Exportação)");
    }
    for (const auto& item : itens) {
      Processa(f);
      // Items taxed in their selling unit are not compared. For a total of 100.00, 40 units at
      // 2.50 pass and 40 at 2.49 (99.60) are refused. An absent quantity or price counts as 0,
      // which refuses an item with a non-zero total.
      if (item.UnidadeTrib != item.Unidade &&
          R2(item.QuantidadeTrib.value_or(0) * item.ValorUnitItemTrib.value_or(0)) != R2(item.ValorTotalItem))
        return Recusa(r, "A UNIDADE TRIBUTÁVEL do item " + std::to_string(item.NumeroLanc) +
                             " é diferente do valor total do item!");
    }
  }

  if (c.crt == 2 || c.crt == 3) {
    static const Lista kDesoneracao = {"20", "30", "40", "41", "50", "70", "90"};
    for (const auto& item : itens) {
      Processa(f);
      // Skips the origin digit: "020" is looked up as "20". Codes shorter than three characters
      // are not checked.
      if (item.CodSitTrib.size() >= 3 && kDesoneracao.count(item.CodSitTrib.substr(1, 2)) &&
          item.MotDesICMS_NFe.empty())
        return Recusa(r,
                      "É necessário informar o motivo da desoneração do "
                      "ICMS\r\rAcesse o Menu FERRAMENTAS e depois "
                      "selecione a opção:\r\rEditar/Incluir Mot. "
                      "Desoneração do ICMS (Redução ICMS | Exportação)");
    }
    // Nested in the regime test above, so an industry with crt 1 does not go through the IPI
    // check.
    if (c.industria) {
      for (const auto& item : itens) {
        Processa(f);
        // A CFOP of list C needs the IPI classification only when the item carries an IPI amount;
        // other CFOPs need it even at zero. One of the two codes missing is enough to refuse.
        const bool exige = !CFOPIPISomenteComValor(item.CFOP) || item.ValorIPIVenda > 0;
        if (exige && (item.CSTIPI_NFe.empty() || item.cEnqIPI_NFe.empty()))
          return Recusa(r, "O produto " + item.CodProduto + "\r\r" + "está sem o CST do IPI e sem o Cód. Enq. do IPI" +
                               "\r\r" + "Acesse o menu FERRAMENTAS e depois selecione a opção" + "\r\r" +
                               "EDITAR/INCLUIR CST IPI");
      }
    }
  }

  if (c.nota_fiscal || c.complemento) {
    for (std::size_t i = 0; i < itens.size(); ++i) {
      Processa(f);
      const auto& item = itens[i];
      const bool exige_cest = (c.crt == 1 && CESTSimples(item.CodSitTrib)) ||
                              ((c.crt == 2 || c.crt == 3) && CESTRegimeNormal(item.CodSitTrib));
      if (exige_cest && item.CEST.empty()) {
        // Searched by the NCM exactly as stored, unlike the IBPT lookup, which gets the digits
        // only.
        const std::string cest = f.cest ? f.cest(item.NCM) : std::string();
        if (!cest.empty()) {
          // The index is the position in itens, so the list must keep its order until the caller
          // has applied the codes.
          r.cests.emplace_back(i, cest);
        } else if (c.crt == 1 && item.CodSitTrib.size() >= 3 &&
                   item.CodSitTrib.substr(item.CodSitTrib.size() - 3) == "900") {
          // Only crt 1 with a code ending in 900, such as "900" or "0900", may go on without a
          // CEST, and then only if the user agrees.
          const std::string pergunta = "O produto " + item.CodProduto + "\r\r" +
                                       "está sem o código CEST obrigatório para operações com ST" + "\r\r" +
                                       "Clique em CANCELAR e Acesse o menu CADASTROS e depois CADASTRO "
                                       "DE NCM e associe um código CEST à NCM" +
                                       "\r" + "utilizada neste item." + "\r\r\r" +
                                       "OU clique em OK para prosseguir SEM o código CEST";
          // A missing confirma counts as Cancel. The message stays empty because the question has
          // already been shown, so callers must test aceito and not the text.
          if (!f.confirma || !f.confirma(pergunta)) {
            r.aceito = false;
            return r;
          }
        } else {
          return Recusa(r, "O produto " + item.CodProduto + "\r\r" +
                               "está sem o código CEST obrigatório para operações com ST" + "\r\r" +
                               "Acesse o menu CADASTROS e depois CADASTRO DE NCM e associe "
                               "um código CEST à NCM "
                               "utilizada neste item!");
        }
      }
      // Runs whether or not the item needed a CEST. An activity made of blanks counts as none.
      if (c.simples_modalidade_d && text::Trim(f.atividade_sn ? f.atividade_sn(item) : std::string()).empty())
        return Recusa(r, "O produto " + item.CodProduto + "\r\r" +
                             "está sem o Código de Atividade no SN obrigatório "
                             "para operações do Simples Nacional" +
                             "\r\r" +
                             "Acesse o menu FERRAMENTAS e depois Editar/Incluir "
                             "Código de Atividade no SN e associe "
                             "um código neste item!");
    }
  }
  return r;
}

// The boxes are tested in a fixed order and the first failure is returned. Two of the refusals
// name no box to focus, because they cover several at once.
std::optional<RecusaDetalhesNFe> ChecaDetalhesNFe(const DetalhesNFeChecados& d) {
  // Compared letter by letter, so these names are exempt from the volume data only when written in
  // capitals as here.
  static const std::set<std::string, std::less<>> sem_volumes = {"RETIRA", "NOSSO CARRO", "O PRÓPRIO", "O PROPRIO",
                                                                  "JADLOG"};
  // The boxes are tested as typed: one holding blanks is not empty.
  auto vazio = [](const std::string& s) { return s.empty(); };
  if (!vazio(d.transportadora) && !sem_volumes.count(d.transportadora) &&
      (vazio(d.quantidade) || vazio(d.peso_bruto) || vazio(d.peso_liquido) || vazio(d.especie)))
    return RecusaDetalhesNFe{"É necessário preencher os dados para a transportadora, tais como:\r\rQUANTIDADE, "
                             "ESPÉCIE, MARCA, PESO BRUTO e PESO LÍQUIDO",
                             ""};
  if (vazio(d.frete_por_conta)) return RecusaDetalhesNFe{"É necessário selecionar FRETE POR CONTA", "ComboBox3"};
  if (vazio(d.presenca)) return RecusaDetalhesNFe{"É necessário selecionar IND. PRESENÇA DO COMPRADOR!", "ComboBox4"};
  // Reads the number before the hyphen: "2 - X" gives 2. Without a hyphen the whole text is
  // parsed, and text that is not a number gives 0, which asks for no intermediary.
  const auto codigo = convert::TryParseInteger(text::Trim(d.presenca.substr(0, d.presenca.find('-')))).value_or(0);
  if ((codigo == 2 || codigo == 3 || codigo == 4 || codigo == 9) && vazio(d.intermediador))
    return RecusaDetalhesNFe{"É necessário selecionar IND. DO INTERMEDIADOR!", "ComboBox7"};
  if (vazio(d.forma_pagamento))
    return RecusaDetalhesNFe{"É necessário selecionar o IND. FORMA DE PAGAMENTO", "ComboBox5"};
  if (d.importacao_exportacao && (vazio(d.pais) || vazio(d.uf_embarque) || vazio(d.local_embarque)))
    return RecusaDetalhesNFe{"Para IMPORTAÇÃO/EXPORTAÇÃO, é necessário preencher os DETALHES DA IMPORTAÇÃO/EXPORTAÇÃO",
                             ""};
  return std::nullopt;
}

}  // namespace quinvo::sales::entry
