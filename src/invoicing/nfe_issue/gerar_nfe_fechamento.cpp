// The closing steps of the NF-e build: totals with the public-body
// withholding, transport, billing and payment, technical responsible,
// additional information, export place and the signing certificate.
#include "core/text/text_routines.h"
#include "fiscal_module/company_certificate.h"
#include "invoicing/nfe_issue/build_parts.h"
#include "invoicing/nfe_issue/retencao_publica.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo::invoicing::build {

// Passes a plain pointer, so ownership of the withholding data stays with the sale. Totais calls
// this once its own totals are written.
void Construcao::RetencaoPublica() {
  retencao::AplicarRetencaoPublica(comp, v.ClienteRetencao, v.RetencaoPublica.get(), false);
}

// Needs the sums that the item step leaves in r, plus indFinal from Identificacao and the issuer's
// regime from Partes. The order inside matters: vNF is settled first, then the withholding, then
// vNFTot, which builds on vNF, and the clearing for CFOP 1604 comes last.
void Construcao::Totais() {
  auto& t = nfe->Total.ICMSTot;
  // Decimals of the rounded totals: 3 in the classic document, the sales
  // settings' total decimals with the tax reform.
  const int d = rt ? CasasVlTot() : 3;
  // ICMS base and value come from the calculation screen, but only where one
  // of the two rules lets them; "IVA Ajustado" leaves both at zero.
  if (v.TipoCalculo != VendaNFe::Calculo::IVAAjustado) {
    // The code is compared as whole text, so the forms with an origin digit are listed beside the
    // bare "900". Under CRT 1, Inicio has already turned "900" into "0900".
    static const char* const kCodigos900[] = {"900",  "0900", "1900", "2900", "3900",
                                              "4900", "5900", "6900", "7900"};
    auto tem900 = [&] {
      for (const char* cod : kCodigos900)
        for (const auto& it : v.Itens)
          if (it.CodSitTrib == cod) return true;
      return false;
    };
    // Rule A covers a CRT 1 sale with a CSOSN 900 sum, or an import. Either way it also needs a
    // customer not marked for exemption and at least one item with a listed 900 code.
    bool regraA = ((v.CRT == 1 && r.TotalICMSSN900NFe > 0) || v.Importacao) &&
                  (v.Cliente.DesonerarICMS.empty() || v.Cliente.DesonerarICMS == "N") && tem900();
    // Rule B covers CRT 2 and 3 when no ICMS was exempted. With CRT 3 and an exempted sum of 0 the
    // screen values are copied; with a sum of 15 they stay at zero unless rule A applies.
    bool regraB = r.TotalICMSDesonNFe == 0 && (v.CRT == 2 || v.CRT == 3);
    if (regraA || regraB) {
      t.vBC = Num(v.BaseICMS);
      t.vICMS = Num(v.ValorICMS);
    }
  }
  if (!rt && r.GerarValorItemNFe) {
    if (r.GerarValorLiquidoNFe) nfe->Total.vProdLiqTot = r.TotalVProdLiqNFe;
    nfe->Total.vNFTot = r.TotalVItemNFe;
  }
  t.vICMSDeson = r.TotalICMSDesonNFe;
  t.vBCST = Num(v.BaseICMSST);
  t.vST = Num(v.ValorICMSST);
  t.vFCP = r.TotalFCPNFe;
  t.vFCPST = r.TotalFCPSTNFe;
  t.vFCPSTRet = r.TotalFCPSTRetNFe;
  t.vFCPUFDest = r.TotalFCPUFDestNFe;
  t.vICMSUFRemet = r.TotalICMSUFRemetNFe;
  t.vICMSUFDest = r.TotalICMSUFDestNFe;
  // A complement reports no product value, whatever the items add up to.
  t.vProd = v.Complemento ? 0.0 : Abnt(v.ValorTotalProdutosNFe, d);
  t.vFrete = Num(v.ValorFrete);
  t.vSeg = Num(v.ValorSeguro);
  t.vDesc = Num(v.Descontos);
  if (v.Importacao) t.vII = Num(v.ValorImpImport);
  // The classic document rounds IPI to 2 decimals although its other totals use 3: 10.1234 becomes
  // 10.12 here, where d would give 10.123. The tax-reform build uses d for both.
  const int dIPI = rt ? d : 2;
  t.vIPI = Abnt(v.ValorTotalIPINFe, dIPI);
  // On a return by an issuer outside CRT 3 the IPI moves to vIPIDevol and vIPI is cleared, so the
  // amount is not reported in both fields.
  if (v.CRT != 3 && Devolucao()) {
    t.vIPIDevol = Abnt(v.ValorTotalIPINFe, dIPI);
    t.vIPI = 0;
  }
  t.vPIS = Abnt(r.TotalPISNFe, d);
  t.vCOFINS = Abnt(r.TotalCOFINSNFe, d);
  t.vOutro = Num(v.DespesasAcessorias);
  auto& ibs = nfe->Total.IBSCBSTot;
  if (rt) {
    if (r.GerarValorItemNFe) {
      if (r.GerarValorLiquidoNFe) nfe->Total.vProdLiqTot = r.TotalVProdLiqNFe;
      nfe->Total.vNFTot = r.TotalVItemNFe;
    }
    if (v.RegimeSNDentroCRT1 || v.RegimeSNDentroCRT2 ||
        (nfe->Emit.CRT == nfe::TCRT::crtRegimeNormal &&
         (nfe->Emit.tpRegimeIBSCBS == dfe::trNormalPendenteCRT1SemRegimeRegular ||
          nfe->Emit.tpRegimeIBSCBS == dfe::trNormalPendenteCRT2SemRegimeRegular))) {
      // These two sums are divided by 10000 on the way out, unlike the other reform sums: 1250000
      // in r is written as 125. A change to how the items accumulate them must keep that scale.
      ibs.gTribSN.vIBSSN = r.TotalIBSSNNFe / 10000;
      ibs.gTribSN.vCBSSN = r.TotalCBSSNNFe / 10000;
    }
    nfe->Total.ISTot.vIS = r.TotalISNFe;
    // The reform sums are copied as accumulated, with no rounding at this point. When vNFTot is
    // added up further down, it uses the same unrounded sums and rounds just the result.
    ibs.vBCIBSCBS = r.TotalBCIBSCBSNFe;
    ibs.gIBS.gIBSUFTot.vDif = r.TotalDifIBSUFNFe;
    ibs.gIBS.gIBSUFTot.vDevTrib = r.TotalDevTribIBSUFNFe;
    ibs.gIBS.gIBSUFTot.vIBSUF = r.TotalIBSUFNFe;
    ibs.gIBS.gIBSMunTot.vDif = r.TotalDifIBSMunNFe;
    ibs.gIBS.gIBSMunTot.vDevTrib = r.TotalDevTribIBSMunNFe;
    ibs.gIBS.gIBSMunTot.vIBSMun = r.TotalIBSMunNFe;
    ibs.gIBS.vIBS = r.TotalIBSNFe;
    ibs.gIBS.vCredPres = r.TotalCredPresIBSNFe;
    ibs.gIBS.vCredPresCondSus = r.TotalCredPresCondSusIBSNFe;
    ibs.gCBS.vDif = r.TotalDifCBSNFe;
    ibs.gCBS.vDevTrib = r.TotalDevTribCBSNFe;
    ibs.gCBS.vCBS = r.TotalCBSNFe;
    ibs.gCBS.vCredPres = r.TotalCredPresCBSNFe;
    ibs.gCBS.vCredPresCondSus = r.TotalCredPresCondSusCBSNFe;
    ibs.gEstornoCred.vIBSEstCred = r.TotalIBSEstCredNFe;
    ibs.gEstornoCred.vCBSEstCred = r.TotalCBSEstCredNFe;
  }
  // Document total.
  if (!v.Complemento) {
    // Parsed directly instead of through Num, because a typed 0 must be kept while blank or
    // unreadable text falls back to the computed total.
    auto total = convert::TryParseFloat(Trim(v.ValorTotalNF));
    t.vNF = Abnt(total ? *total : v.ValorTotalNotaNFe, d);
  } else {
    // A complement is worth its ST plus its IPI: 30 and 12.50 give 42.50. The typed document total
    // is not used.
    t.vNF = Abnt(Num(v.ValorICMSST) + v.ValorTotalIPINFe, d);
  }
  // Takes the exempted ICMS off the document total: 1000 less 120 gives 880. It has to come before
  // the tax-reform total, which starts from vNF.
  if (v.Cliente.DesonerarICMS == "S" && r.TotalICMSDesonNFe > 0) t.vNF = Abnt(t.vNF - r.TotalICMSDesonNFe, d);
  if (nfe->Ide.indFinal == nfe::TConsumidorFinal::cfConsumidorFinal && v.TributarVlAproxTrib)
    t.vTotTrib = Abnt(r.TotalTribAproxNFe, d);
  auto& s = nfe->Total.ISSQNtot;
  s.vServ = Abnt(v.ValorTotalServicosNFe, d);
  s.vBC = v.BaseISSQNNFe;
  s.vISS = v.ValorISSQNNFe;
  s.vPIS = v.ValorPISServicosNFe;
  s.vCOFINS = v.ValorCOFINSServicosNFe;
  s.dCompet = MakeDateTime(Hoje());
  s.vISSRet = Abnt(v.ValorISSQNNFe, d);
  if (v.Cliente.RetOrgaoPublico) RetencaoPublica();
  if (rt) {
    // With item values in use, the total is the sum of the items. Otherwise it is built from vNF
    // and the three new taxes: 1000 plus 10 of IS, 1 of IBS and 9 of CBS gives 1020.
    if (r.GerarValorItemNFe)
      nfe->Total.vNFTot = r.TotalVItemNFe;
    else
      nfe->Total.vNFTot = Abnt(r.TotalISNFe + t.vNF + r.TotalIBSNFe + r.TotalCBSNFe, d);
    // An entry for the fixed-asset credit carries no values but its ICMS.
    if (v.Movimento == "ENTRADA" && !v.Itens.empty() && RemoveCaracteresEspeciais(v.Itens.back().CFOP) == "1604") {
      // The CFOP of the last item decides for the whole document, and its punctuation is removed
      // before comparing, so "1.604" matches. This must stay at the end, as any total assigned
      // after it would come back. vBC and vICMS are left out of the list because they are the ICMS
      // that remains; a new total field that should be cleared has to be added to it.
      for (nfe::Currency* c : {&t.vICMSDeson, &t.vBCST, &t.vST, &t.vFCP, &t.vFCPST, &t.vFCPSTRet, &t.vFCPUFDest,
                               &t.vICMSUFRemet, &t.vICMSUFDest, &t.vProd, &t.vFrete, &t.vSeg, &t.vDesc, &t.vII,
                               &t.vIPI, &t.vIPIDevol, &t.vPIS, &t.vCOFINS, &t.vOutro, &t.vNF, &t.vTotTrib, &s.vServ,
                               &s.vBC, &s.vISS, &s.vPIS, &s.vCOFINS, &s.vISSRet})
        *c = 0;
      s.dCompet = {};
      nfe->Total.vNFTot = 0;
    }
  }
}

// Uses the totals and sums already settled, so it runs last. Loading the certificate is its final
// step because a pre-note returns just before it.
void Construcao::Fechamento() {
  // Transport.
  auto& tr = nfe->Transp;
  std::string frete = v.FretePorConta.substr(0, std::min<size_t>(1, v.FretePorConta.size()));
  static const std::pair<const char*, nfe::TModalidadeFrete> kFretes[] = {
      {"0", nfe::TModalidadeFrete::mfContaEmitente},    {"1", nfe::TModalidadeFrete::mfContaDestinatario},
      {"2", nfe::TModalidadeFrete::mfContaTerceiros},   {"3", nfe::TModalidadeFrete::mfProprioRemetente},
      {"4", nfe::TModalidadeFrete::mfProprioDestinatario}, {"9", nfe::TModalidadeFrete::mfSemFrete}};
  // A blank choice, or one that does not start with a digit, becomes "0", freight on the issuer. A
  // digit missing from the table, such as "5", matches nothing and leaves modFrete as it was.
  if (frete.empty() || !std::isdigit(static_cast<unsigned char>(frete[0]))) frete = "0";
  for (const auto& [cod, mod] : kFretes)
    if (frete == cod) tr.modFrete = mod;
  const std::string& nome = v.Transportadora;
  if (nome == "RETIRA" || nome == "O PRÓPRIO" || nome == "NOSSO CARRO") tr.Transporta.xNome = nome;
  if (!nome.empty() && nome != "RETIRA" && nome != "O PRÓPRIO" && v.Transportadoras) {
    // The record is used only when its name equals the picked one exactly, so a near match from
    // the lookup cannot put another carrier on the document. The person type decides whether the
    // CPF or the CNPJ is written.
    if (auto t = v.Transportadoras(nome); t && t->Nome == nome) {
      if (t->Tipo == "F") tr.Transporta.CNPJCPF = RemoveCaracteresEspeciais(t->CPF);
      if (t->Tipo == "J") tr.Transporta.CNPJCPF = RemoveCaracteresEspeciais(t->CNPJ);
      tr.Transporta.xNome = t->Nome;
      tr.Transporta.IE = RemoveCaracteresEspeciais(t->InscEstadual);
      if (!t->Endereco.empty()) tr.Transporta.xEnder = t->Endereco + ", " + t->Numero;
      tr.Transporta.xMun = t->Cidade;
      tr.Transporta.UF = t->Estado;
    }
  }
  tr.veicTransp.placa = RemoveCaracteresEspeciais(v.PlacaVeiculo);
  tr.veicTransp.UF = v.UFVeiculo;
  tr.veicTransp.RNTC = v.ANTT;
  // One filled box is enough to create the volume group. With all six empty nothing is added,
  // which keeps an empty group out of the document.
  if (!v.Especie.empty() || !v.Quantidade.empty() || !v.Marca.empty() || !v.Numeracao.empty() ||
      !v.PesoBruto.empty() || !v.PesoLiquido.empty()) {
    auto& vol = tr.Vol.New();
    vol.qVol = static_cast<int>(Int(v.Quantidade));
    vol.esp = v.Especie;
    vol.marca = v.Marca;
    vol.nVol = v.Numeracao;
    vol.pesoL = Num(v.PesoLiquido);
    vol.pesoB = Num(v.PesoBruto);
  }

  // Billing and payment.
  size_t n = v.Parcelas.size();
  double soma = 0;
  // Unreadable amounts count as 0. The sum picks the branch below: a sale whose instalments add up
  // to nothing is written as having no payment.
  for (const auto& p : v.Parcelas) soma += Num(p.Valor);
  if (soma > 0) {
    auto& fat = nfe->Cobr.Fat;
    fat.nFat = v.NumeroDocumentoVenda;
    fat.vOrig = soma;
    fat.vDesc = 0;
    fat.vLiq = soma;
    bool duplicatas = n > 1;
    if (n == 1) {
      auto venc = convert::TryParseDate(Trim(v.Parcelas[0].Vencimento));
      // A single instalment gets a duplicate when it falls due strictly after today. Due today,
      // overdue or with an unreadable date, it gets none. Two or more instalments skip this test.
      duplicatas = venc && *venc > Hoje();
    }
    if (duplicatas) {
      for (size_t i = 0; i < n; ++i) {
        const auto& p = v.Parcelas[i];
        // Rows lacking a number, date or value are skipped, yet the duplicate number comes from
        // the row's position. If the second of three rows is skipped, the document carries "001"
        // and "003".
        if (p.Numero.empty() || p.Vencimento.empty() || p.Valor.empty()) continue;
        auto& dup = nfe->Cobr.Dup.New();
        dup.nDup = CompletaZerosEsquerda(std::to_string(i + 1), 3);
        auto venc = convert::TryParseDate(Trim(p.Vencimento));
        if (venc) dup.dVenc = MakeDateTime(*venc);
        dup.vDup = Abnt(Num(p.Valor), 3);
      }
    }
    auto& pag = nfe->pag.New();
    pag.indPag = n == 1 ? nfe::TIndicadorPagamento::ipVista : nfe::TIndicadorPagamento::ipPrazo;
    long long forma = Int(Codigo(v.FormaPagamento), 99);
    static const int kFormas[] = {1, 2, 15, 16, 17, 18, 19, 90, 99};
    // The component expects two digits, so 1 is sent as "01". Blank or unreadable text has already
    // become 99, while a number outside this list leaves tPag untouched.
    if (std::find(std::begin(kFormas), std::end(kFormas), forma) != std::end(kFormas)) {
      bool ok = false;
      auto tp = nfe::StrToTipoPagamento(ok, (forma < 10 ? "0" : "") + std::to_string(forma));
      if (ok) pag.tPag = tp;
    }
    // Parsed again with 0 as the fallback, to tell unreadable text from a chosen 99. The amount is
    // written for a real payment form, and left out for unreadable text and for 90, which means no
    // payment.
    long long forma0 = Int(Codigo(v.FormaPagamento), 0);
    if (forma0 != 0 && forma0 != 90) pag.vPag = Abnt(soma, 2);
  } else {
    auto& pag = nfe->pag.New();
    pag.indPag = nfe::TIndicadorPagamento::ipNenhum;
    pag.tPag = nfe::TTipoPagamento::fpSemPagamento;
    pag.vPag = 0;
  }

  // Technical responsible.
  auto& resp = nfe->infRespTec;
  resp.CNPJ = v.RespTecCNPJ;
  resp.xContato = v.RespTecContato;
  resp.email = v.RespTecEmail;
  resp.fone = v.RespTecFone;
  resp.idCSRT = 0;
  resp.hashCSRT.clear();

  // Complementary information.
  std::string inf;
  bool ultimo1604 = !v.Itens.empty() && RemoveCaracteresEspeciais(v.Itens.back().CFOP) == "1604";
  bool consumidor = nfe->Ide.indFinal == nfe::TConsumidorFinal::cfConsumidorFinal && v.TributarVlAproxTrib;
  // The reform build also drops the tax texts for entries and for CFOP 1604, whose totals Totais
  // clears.
  if (rt) consumidor = consumidor && v.Movimento != "ENTRADA" && !ultimo1604;
  if (consumidor) {
    if (r.TotalTribAproxNFe > 0)
      inf = "TRIB APROX: R$ " + F(r.TotalTribAproxFederalNFe) + " FEDERAL, R$ " + F(r.TotalTribAproxEstadualNFe) +
            " ESTADUAL - FONTE: IBPT/FECOMERCIO (SP)";
    if (r.TotalFCPUFDestNFe > 0 || r.TotalICMSUFDestNFe > 0 || r.TotalICMSUFRemetNFe > 0) {
      if (!rt) {
        inf += " - FCP.: R$ " + F(r.TotalFCPUFDestNFe) + " - Difal Dest.: R$ " + F(r.TotalICMSUFDestNFe) +
               " - Difal Remet.: R$ " + F(r.TotalICMSUFRemetNFe) + ";";
      } else {
        // The reform text uses bars between its parts and adds the leading dash just when
        // something stands before it. The classic text above starts with the dash in either case.
        std::string seg = "FCP.: R$ " + F(r.TotalFCPUFDestNFe) + " | Difal Dest.: R$ " + F(r.TotalICMSUFDestNFe) +
                          " | Difal Remet.: R$ " + F(r.TotalICMSUFRemetNFe) + ";";
        inf = inf.empty() ? seg : inf + " - " + seg;
      }
    }
  }
  if ((v.CRT == 1 || v.CRT == 2) && v.ValorTotalIPINFe > 0 && Devolucao())
    inf += "Devolução do IPI emitida em atendimento ao disposto no artigo 416, inciso XIV do RIPI/2010"
           " - Valor do IPI: R$ " +
           F(v.ValorTotalIPINFe) + " - DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL;";
  if (Cust(22) == "Sim" && !v.FoneTransportadora.empty())
    inf = inf.empty() ? "Fone Transp: " + v.FoneTransportadora + " - "
                      : inf + " - Fone Transp: " + v.FoneTransportadora + " - ";
  // The texts typed by the user are joined last, so the generated ones stay in front.
  inf = inf.empty() ? v.DadosAdicionaisA + " - " + v.DadosAdicionaisB
                    : inf + " - " + v.DadosAdicionaisA + " - " + v.DadosAdicionaisB;
  nfe->InfAdic.infCpl = inf;

  if (v.Exportacao) {
    nfe->exporta.UFSaidaPais = v.UFEmbarque;
    nfe->exporta.UFembarq = v.UFEmbarque;
    nfe->exporta.xLocExporta = v.LocalEmbarque;
    nfe->exporta.xLocEmbarq = v.LocalEmbarque;
  }

  // The signing certificate and its expiry warning.
  if (v.Finalidade == "2-PRÉ NFE") return;
  // Placed after the early return, so a pre-note is built without loading a certificate. The
  // expiry date read below belongs to the certificate loaded here.
  CarregaCertificadoEmpresa(comp, Emp(87), Emp(88), Emp(89));
  Date vencimento = DatePart(comp.SSL().CertDataVenc());
  // The warning starts 30 days before expiry and names the day before it. For a certificate that
  // ends on 31/12/2026 it appears from 01/12/2026 and shows 30/12/2026. There is no upper limit,
  // so an expired certificate also gets the text, and the build still succeeds.
  Date limite = Date::FromSerial(vencimento.Serial() - 30);
  if (Hoje() >= limite)
    r.AvisoCertificado = "Certificado expira em: " + convert::FormatDate(Date::FromSerial(vencimento.Serial() - 1));
}

}  // namespace quinvo::invoicing::build
