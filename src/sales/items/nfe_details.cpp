/*
 * Turns stored codes, typed values and sale totals into the Portuguese texts of the NF-e details
 * page, with no database access and no state kept between calls. The block (A) builder appends its
 * lines in a fixed order: regime statement, substitution rows, CSOSN notes, CST notes, SUFRAMA
 * lines. A section whose conditions fail adds nothing. The CSOSN and CST notes look at which codes
 * occur among the items, so a note is not repeated for each item that carries its code.
 */
#include "sales/items/nfe_details.h"

#include <algorithm>

#include "platform/base/text.h"

namespace quinvo::sales {
namespace {

using N = DecimalNumber;

struct FreteLetra {
  const char* digito;
  const char* letra;
  const char* texto;
};
constexpr FreteLetra kFretes[] = {
    {"0", "E", "0-REMETENTE"},          {"1", "D", "1-DEST/REMET"},          {"2", "T", "2-TERCEIROS"},
    {"3", "R", "3-PRÓPRIO CONTA REMET"}, {"4", "P", "4-PRÓPRIO CONTA DEST"}, {"9", "S", "9-SEM FRETE"},
};

// One space per tab; line breaks pass through unchanged.
std::string SemTab(std::string s) { return text::ReplaceAll(s, "\t", " "); }

// The CSOSN with its origin digits 0 to 2 ("101", "0101", "1101", "2101").
std::vector<std::string> Origens02(const char* csosn) {
  return {csosn, std::string("0") + csosn, std::string("1") + csosn, std::string("2") + csosn};
}
// Bare or after the origin digits 0 to 7.
std::vector<std::string> Origens07(const char* csosn) {
  // Nine codes in all: for 500, the bare "500" and then "0500" to "7500".
  std::vector<std::string> r{csosn};
  for (char o = '0'; o <= '7'; ++o) r.push_back(std::string(1, o) + csosn);
  return r;
}

// Cuts the text of the rate instead of rounding it: 18 stays "18" and 17.5 prints as "17".
std::string DoisPrimeiros(const N& v) { return v.ToString().substr(0, 2); }

}  // namespace

// Matches the whole value, case included: "1" and "D" both give "1-DEST/REMET", while "d", "5" or
// an empty value gives nullopt.
std::optional<std::string> TextoFreteConta(std::string_view f) {
  for (const FreteLetra& x : kFretes) {
    if (f == x.digito || f == x.letra) return std::string(x.texto);
  }
  return std::nullopt;
}

// The comparison is exact, so case and accents count, which is why PROPRIO is listed with and
// without its accent. An empty text also gives true.
bool PalavraTransporte(std::string_view t) {
  for (const char* p : {"RETIRA", "NOSSO CARRO", "O PROPRIO", "O PRÓPRIO", "JADLOG"}) {
    if (t == p) return true;
  }
  return t.empty();
}

std::string TextoBlocoB(const DadosComerciais& d, const std::string& observacao) {
  std::string t;
  // The order number and the seller are skipped when they hold only blanks, but a value that is
  // written keeps its own blanks.
  if (!text::TrimBlanks(d.NumPedidoCli).empty()) t += "SEU PEDIDO: " + d.NumPedidoCli;
  if (!text::TrimBlanks(d.Vendedor).empty()) t += " - VENDEDOR: " + d.Vendedor;
  const std::pair<const char*, const std::string*> resto[] = {{" - PRAZO DE ENTREGA: ", &d.PrazoEntrega},
                                                              {" - FATURAMENTO MÍNIMO: ", &d.FatMinimo},
                                                              {" - IMPOSTOS: ", &d.Impostos},
                                                              {" - VALIDADE DA PROPOSTA: ", &d.Validade},
                                                              {" - CONTATO: ", &d.Contato}};
  // These values are tested without trimming, so one made of blanks still writes its label. Each
  // label brings its own leading " - ", so the parts join without a separate separator step.
  for (auto [rotulo, valor] : resto) {
    if (!valor->empty()) t += rotulo + SemTab(*valor);
  }
  if (!observacao.empty()) t += "OBSERVAÇÕES: " + SemTab(observacao) + " - ";
  return t.empty() ? t : t + ";";
}

std::vector<std::string> LinhasBlocoA(const EntradaBlocoA& e) {
  std::vector<std::string> l;
  if (e.CRTEmpresa == 1) {
    l.push_back(
        "DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL.NÃO GERA DIREITO A CRÉDITO FISCAL DE IPI LC "
        "123/2006");
  } else if (e.CRTEmpresa == 2) {
    l.push_back(
        "DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL.NÃO GERA DIREITO A CRÉDITO FISCAL DE IPI LC "
        "123/2006, EXCESSO DE SUBLIMITE DE RECEITA ACUMULADA.");
  }

  // The index is checked before use because linha_atual may lie past the last row. The IVA of the
  // current row alone decides whether the section appears; once it is above zero, all rows are
  // listed, whatever their own IVA.
  if (!e.linhas_st.empty() && e.linha_atual < e.linhas_st.size()) {
    auto iva = N::TryParse(text::Trim(e.linhas_st[e.linha_atual].linha.IVA));
    if (iva && *iva > N()) {
      l.push_back(e.EstimativaSimplificada
                      ? "INFORMAÇÕES DO SUBSTITUTO TRIBUTÁRIO - REGIME DE ESTIMATIVA SIMPLIFICADA"
                      : "INFORMAÇÕES DO SUBSTITUTO TRIBUTÁRIO");
      for (const LinhaSTTabela& t : e.linhas_st) {
        const LinhaST& r = t.linha;
        if (e.EstimativaSimplificada) {
          l.push_back("NCM=" + r.NCM + " - ICMS VENDA=" + DoisPrimeiros(r.AliquotaICMSVenda) + "% - ICMS ORIGEM=" +
                      DoisPrimeiros(r.AliquotaICMSOrigem) + "% - REDUÇÃO ICMS=" + r.ReducaoICMS.Format(2) +
                      " - ICMS DA UNID. FEDERADA=" + e.TextoAliquotaICMS + "%");
        } else {
          // An IVA that cannot be read as a number is printed as it stands, so the row is still
          // listed.
          auto v = N::TryParse(text::Trim(r.IVA));
          l.push_back("NCM=" + r.NCM + " - ICMS VENDA=" + DoisPrimeiros(r.AliquotaICMSVenda) + "% - REDUÇÃO ICMS=" +
                      r.ReducaoICMS.ToString() + " - IVA=" + (v ? v->Format(2) : r.IVA) + "%");
        }
      }
      // The empty entry sets the substitution rows apart from the notes that follow.
      l.push_back("");
    }
  }

  // Compares whole codes, so a list must spell out each origin prefix it accepts: "0101" is not
  // found by "101" alone.
  auto tem = [&](const std::vector<std::string>& codigos) {
    return std::any_of(e.CodSitTribItens.begin(), e.CodSitTribItens.end(), [&](const std::string& c) {
      return std::find(codigos.begin(), codigos.end(), c) != codigos.end();
    });
  };

  // Any value but "N" counts here, an empty one included; for a client with a SUFRAMA registration
  // this suppresses all the CSOSN notes below.
  const bool suframa_desonerado = !e.InscSuframa.empty() && e.DesonerarICMS != "N";
  if ((e.CRTEmpresa == 1 || e.CRTEmpresa == 2) && !suframa_desonerado) {
    bool fixo = false;
    // Credit by CFOP copies the prepared lines and leaves fixo false, which shuts out the
    // fixed-rate notes and keeps the same credit from being stated twice.
    if (CreditoPorCFOP(e.TipoCredSN)) {
      l.insert(l.end(), e.LinhasCreditoCFOP.begin(), e.LinhasCreditoCFOP.end());
    } else {
      auto r = N::TryParse(text::Trim(e.AliquotaCredSN));
      fixo = !text::Trim(e.AliquotaCredSN).empty() && r && *r > N();
    }
    const std::string R = text::Trim(e.AliquotaCredSN);
    // An unreadable rate counts as zero, which never reaches a printed amount: the notes that use
    // it also need fixo, true only for a rate above zero. A base of 1000 at rate 2 gives 1000 × 2
    // / 100 = 20, written with two decimals.
    auto valor = [&](const N& base) {
      auto r = N::TryParse(R);
      return N::Divide((r ? *r : N()) * base, 100).Format(2);
    };
    const std::string fim = "% NOS TERMOS DO ART 23 DA LC 123/2006;";
    struct Linha {
      std::vector<std::string> codigos;
      bool credito;
      std::string texto;
    };
    // The texts are all built first and picked afterwards, and the order here is the order of the
    // lines. credito marks the notes that are written only under a fixed credit rate.
    const Linha notas[] = {
        {Origens02("101"), true,
         "CSOSN 101 PERMITE O APROVEITAMENTO DO CREDITO DO ICMS NO VALOR DE R$ " + valor(e.ValorItensCSOSN101) +
             " CORRESPONDENTE A ALIQUOTA DE " + R + fim},
        {Origens02("201"), true,
         e.Complemento
             ? std::string("CSOSN 201 TRIBUTADO PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO DE ICMS E COM COBRANÇA "
                           "DE ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA;")
             : "CSOSN 201 TRIBUTADO PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO DE ICMS E COM COBRANÇA DE ICMS POR "
               "SUBSTITUIÇÃO TRIBUTÁRIA;PERMITE O APROVEITAMENTO DO CREDITO DO ICMS NO VALOR DE R$ " +
                   valor(e.ValorItensCSOSN201) + " CORRESPONDENTE A ALIQUOTA DE " + R + fim},
        {Origens02("202"), true,
         "CSOSN 202 TRIBUTADO PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO DE ICMS E COM COBRANÇA DE ICMS POR "
         "SUBSTITUIÇÃO TRIBUTÁRIA;"},
        {Origens02("203"), true,
         "CSOSN 203 TRIBUTADO PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO DE ICMS E COM COBRANÇA DE ICMS POR "
         "SUBSTITUIÇÃO TRIBUTÁRIA;"},
        {Origens02("102"), false, "CSOSN 102 SEM PERMISSÃO DO CREDITO DO ICMS"},
        {Origens02("202"), false, "CSOSN 202 SEM PERMISSÃO DO CREDITO DO ICMS"},
        {Origens07("300"), false, "CSOSN 300 IMUNE;"},
        {Origens07("400"), false, "CSOSN 400 NÃO TRIBUTADA PELO SIMPLES NACIONAL;"},
        {Origens07("500"), false,
         "CSOSN 500 ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA (SUBSTITUÍDO) OU POR ANTECIPAÇÃO;"},
        {Origens07("900"), false, "CSOSN 900 TRIBUTAÇÃO DO ICMS PELO SIMPLES NACIONAL;"},
    };
    for (const Linha& n : notas) {
      if ((!n.credito || fixo) && tem(n.codigos)) l.push_back(n.texto);
    }
  }

  // Regime 2 can pass both this test and the CSOSN one above, so a sale may carry notes of both
  // kinds when its items hold both kinds of code.
  if (!text::Trim(e.TipoEmpresa).starts_with("1") && (e.CRTEmpresa == 2 || e.CRTEmpresa == 3)) {
    if (tem({"000", "100", "200", "300", "400", "500", "600", "700"})) {
      l.push_back("CST 000 TRIBUTADO INTEGRALMENTE, NÃO GERA DIREITO A CRÉDITO FISCAL DE IPI;");
    }
    if (tem({"060", "160", "260", "360", "460", "560", "660", "760"})) {
      l.push_back("CST 060 ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA (SUBSTITUÍDO) OU POR ANTECIPAÇÃO;");
    }
  }

  if (!e.InscSuframa.empty()) {
    l.push_back("INSCRIÇÃO NA SUFRAMA: " + e.InscSuframa + ";");
    auto taxa = [](const std::string& t) {
      auto v = N::TryParse(text::Trim(t));
      return v ? *v : N();
    };
    // The rate is a percentage of the sale's product total: 1.65 on 1000 gives 16.50. A missing or
    // unreadable rate counts as zero, so the line still appears, with a zero amount.
    const std::string p = N::Divide(taxa(e.AliquotaPIS) * e.TotalProdutosVenda, 100).Format(2);
    const std::string c = N::Divide(taxa(e.AliquotaCofins) * e.TotalProdutosVenda, 100).Format(2);
    std::string linha = "ALIQUOTA ZERO REF. A PIS (R$ " + p + ");" + "ALIQUOTA ZERO REF. A COFINS (R$ " + c + ");" +
                        "ALIQUOTA ZERO CFE. § 2º DO ART. 2º DA LEI SUFRAMA 10966/04 E PORTARIA SUFRAMA N°16112005;";
    // This company-type test is the opposite of the one for the CST notes, so under regimes 2 and
    // 3 a company can get those notes or this sentence, not both.
    if ((e.CRTEmpresa == 2 || e.CRTEmpresa == 3) && text::Trim(e.TipoEmpresa).starts_with("1")) {
      linha += "SUSPENSÃO DO IPI DO DECRETO 4544/02 RIPI";
    }
    l.push_back(linha);
  }
  return l;
}

}  // namespace quinvo::sales
