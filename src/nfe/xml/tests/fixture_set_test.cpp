// The set of fixture documents: together they hold every ICMS situation of
// both regimes, the other item taxes, the tax-reform groups and the document
// groups. Each one is written to <test-output>/nfe/<name>.xml, validated
// against the unsigned copy of the schema set (unless it holds groups newer
// than the published set), read back and written again to the same text.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>

#include "dfe/base/code_checks.h"
#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/nfe_writer.h"
#include "nfe/testing/nfe_fixture.h"
#include "nfe/xml/tests/product_samples.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::nfe {
namespace {

// Builds a table of sample documents and runs each through writing, schema validation, reading and
// a second writing that must give the same text. The fill functions start from test::FillNFe or
// test::FillNFCe and change the parts their case is about; Fixtures() pairs them with the XML
// pieces to look for, and the tests loop over that table. Write is the common path: it picks the
// document model from Ide.modelo, applies the optional setup to the writer before GerarXml, and
// collects the alerts afterwards.
std::string Write(TNFe& nfe, std::vector<std::string>* alerts = nullptr,
                  std::function<void(TNFeXmlWriter&)> setup = {}) {
  TNFeXmlWriter w(nfe);
  w.SetModeloDF(nfe.Ide.modelo == 65 ? TModeloDF::moNFCe : TModeloDF::moNFe);
  if (setup) setup(w);
  w.GerarXml();
  if (alerts) *alerts = w.ListaDeAlertas().Lines();
  return w.Document();
}

// Replaces the items of the complete NF-e by copies of its first item, each
// changed by one of the given functions.
void ItemsFrom(TNFe& nfe, const std::vector<std::function<void(TDetCollectionItem&)>>& changes) {
  // This has to be a copy, because Det is cleared below while every new item is still made from
  // it. The document needs at least one item when it comes in.
  auto model = nfe.Det[0];
  // Batches, CEST and the IBS/CBS group of the first item are dropped, so they are not repeated in
  // each copy. A change that needs a batch adds its own.
  model.Prod.rastro.Clear();
  model.Prod.CEST.clear();
  model.Imposto.IBSCBS = TIBSCBS();
  nfe.Det.Clear();
  int n = 0;
  for (const auto& change : changes) {
    auto& item = nfe.Det.New();
    item = model;
    // Numbers run from 1 in the order of the list and are set after the copy, which would
    // otherwise bring the model's number along.
    item.Prod.nItem = ++n;
    change(item);
  }
  // The items have lost their IBS/CBS groups, so the matching totals go too. The other totals stay
  // as the caller left them and are not recomputed from the new items.
  nfe.Total.IBSCBSTot = TIBSCBSTot();
}

// Makes an item change for one CST. The returned function runs later, inside ItemsFrom, so it
// holds cst and fill by value. It empties the ICMS group first, so no amount of the model item
// survives, and calls fill last, which lets fill replace modBC too.
std::function<void(TDetCollectionItem&)> Icms(TCSTIcms cst, std::function<void(TICMS&)> fill) {
  return [cst, fill](TDetCollectionItem& item) {
    item.Imposto.ICMS = TICMS();
    item.Imposto.ICMS.CST = cst;
    item.Imposto.ICMS.modBC = TDeterminacaoBaseIcms::dbiValorOperacao;
    fill(item.Imposto.ICMS);
  };
}

// Gives every CSOSN the same full set of fields, whether its group uses them or not. The writer
// has to pick those that belong to the code, since the schema check refuses an element foreign to
// the group.
std::function<void(TDetCollectionItem&)> Csosn(TCSOSNIcms csosn) {
  return [csosn](TDetCollectionItem& item) {
    auto& c = item.Imposto.ICMS;
    c = TICMS();
    c.CSOSN = csosn;
    // The amounts agree with each other: 1.25% of 24 is 0.30, and 18% of 24 is 4.32.
    c.pCredSN = 1.25;
    c.vCredICMSSN = 0.3;
    c.modBC = TDeterminacaoBaseIcms::dbiValorOperacao;
    c.vBC = 24;
    c.pICMS = 18;
    c.vICMS = 4.32;
    c.modBCST = TDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    // A margin of 40% raises 24 to 33.60; 18% of that is 6.048, and less the own 4.32 it leaves
    // 1.73.
    c.pMVAST = 40;
    c.vBCST = 33.6;
    c.pICMSST = 18;
    c.vICMSST = 1.73;
    // 18% of 10 is 1.80; less the substitute's 1.00 it leaves 0.80.
    c.vBCSTRet = 10;
    c.pST = 18;
    c.vICMSSubstituto = 1;
    c.vICMSSTRet = 0.8;
  };
}

void NormalRegimeIcms(TNFe& nfe) {
  // Comes first, since ItemsFrom copies the first item that this call creates.
  test::FillNFe(nfe);
  // Substitution fields shared by several situations. For CST 10 they follow from its own tax: 100
  // plus 40% is 140, 18% of that is 25.20, and less the own 18 it leaves 7.20.
  auto st = [](TICMS& c) {
    c.modBCST = TDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    c.pMVAST = 40;
    c.vBCST = 140;
    c.pICMSST = 18;
    c.vICMSST = 7.2;
  };
  // One item per situation, so a single document covers the whole regime. The partition and ST
  // repass codes have groups of their own, ICMSPart and ICMSST, in which CST 10, 90, 41 and 60
  // appear again; the expected pieces therefore include the group name.
  ItemsFrom(nfe, {
      Icms(dfe::cst00, [](TICMS& c) { c.vBC = 100; c.pICMS = 18; c.vICMS = 18; c.pFCP = 2; c.vFCP = 2; }),
      Icms(dfe::cst02, [](TICMS& c) { c.qBCMono = 100; c.adRemICMS = 1.2; c.vICMSMono = 120; }),
      Icms(dfe::cst10, [st](TICMS& c) { c.vBC = 100; c.pICMS = 18; c.vICMS = 18; st(c); }),
      Icms(dfe::cst15, [](TICMS& c) {
        // The single-phase tax is quantity times a rate per unit: 100 at 1.20 gives 120, and the
        // withheld part is 10 at 1.00.
        c.qBCMono = 100; c.adRemICMS = 1.2; c.vICMSMono = 120; c.qBCMonoReten = 10; c.adRemICMSReten = 1;
        c.vICMSMonoReten = 10; c.pRedAdRem = 5; c.motRedAdRem = TmotRedAdRem::motOutros; }),
      Icms(dfe::cst20, [](TICMS& c) {
        // A reduction of 33.33% leaves a base of 66.67, whose 18% is 12.00. The 6.00 relieved is
        // the difference from the full 18.00.
        c.pRedBC = 33.33; c.vBC = 66.67; c.pICMS = 18; c.vICMS = 12; c.vICMSDeson = 6;
        c.motDesICMS = TMotivoDesoneracaoICMS::mdiOutros; }),
      Icms(dfe::cst30, [st](TICMS& c) { st(c); }),
      Icms(dfe::cst40, [](TICMS& c) { c.vICMSDeson = 3; c.motDesICMS = TMotivoDesoneracaoICMS::mdiSuframa; }),
      Icms(dfe::cst41, [](TICMS&) {}),
      Icms(dfe::cst50, [](TICMS&) {}),
      Icms(dfe::cst51, [](TICMS& c) { c.vBC = 100; c.pICMS = 18; c.vICMSOp = 18; c.pDif = 100; c.vICMSDif = 18; }),
      Icms(dfe::cst53, [](TICMS& c) { c.qBCMono = 100; c.adRemICMS = 1.2; c.pDif = 100; }),
      Icms(dfe::cst60, [](TICMS& c) { c.vBCSTRet = 8; c.pST = 18; c.vICMSSubstituto = 1; c.vICMSSTRet = 0.44; }),
      Icms(dfe::cst61, [](TICMS& c) { c.qBCMonoRet = 100; c.adRemICMSRet = 1.2; c.vICMSMonoRet = 120; }),
      Icms(dfe::cst70, [st](TICMS& c) { c.pRedBC = 10; c.vBC = 90; c.pICMS = 18; c.vICMS = 16.2; st(c); }),
      Icms(dfe::cst90, [st](TICMS& c) { c.vBC = 100; c.pICMS = 12; c.vICMS = 12; st(c); }),
      Icms(dfe::cstPart10, [st](TICMS& c) { c.vBC = 100; c.pICMS = 12; c.vICMS = 12; st(c); c.pBCOp = 50; c.UFST = "RJ"; }),
      Icms(dfe::cstPart90, [st](TICMS& c) { c.vBC = 100; c.pICMS = 12; c.vICMS = 12; st(c); c.pBCOp = 50; c.UFST = "RJ"; }),
      Icms(dfe::cstRep41, [](TICMS& c) { c.vBCSTRet = 10; c.vICMSSTRet = 1.8; c.vBCSTDest = 10; c.vICMSSTDest = 1.2; }),
      Icms(dfe::cstRep60, [](TICMS& c) { c.vBCSTRet = 10; c.vICMSSTRet = 1.8; c.pST = 18; c.vICMSSubstituto = 1; }),
  });
}

void SimplesNacionalIcms(TNFe& nfe) {
  test::FillNFe(nfe);
  // Set after the fill, so that it is the value written; the expected pieces look for it as CRT 1.
  nfe.Emit.CRT = TCRT::crtSimplesNacional;
  // Codes 102, 103, 300 and 400 share the group ICMSSN102, and 202 and 203 share ICMSSN202, so the
  // expected pieces check the CSOSN as well as the group.
  ItemsFrom(nfe, {Csosn(dfe::csosn101), Csosn(dfe::csosn102), Csosn(dfe::csosn103), Csosn(dfe::csosn300),
                  Csosn(dfe::csosn400), Csosn(dfe::csosn201), Csosn(dfe::csosn202), Csosn(dfe::csosn203),
                  Csosn(dfe::csosn500), Csosn(dfe::csosn900)});
}

// IPI taxed by rate and by unit, IPI not taxed, import tax with its
// declaration, and a service item under ISSQN.
void IpiImportAndService(TNFe& nfe) {
  test::FillNFe(nfe);
  // The first change does nothing: the copied item already carries IPI by rate, with a base of
  // 24.00 at 5%.
  ItemsFrom(nfe, {
      [](TDetCollectionItem&) {},
      [](TDetCollectionItem& item) {
        auto& ipi = item.Imposto.IPI;
        // Emptied first, so that the base and rate of the copied item do not stand beside the unit
        // fields. 2.5 units at 0.40 give the 1.00 of vIPI.
        ipi = TIPI();
        ipi.cEnq = "999";
        ipi.CST = TCstIpi::ipi99;
        ipi.qUnid = 2.5;
        ipi.vUnid = 0.4;
        ipi.vIPI = 1;
      },
      [](TDetCollectionItem& item) {
        // A CST that is not taxed leads to IPINT, which holds nothing but the CST.
        item.Imposto.IPI = TIPI();
        item.Imposto.IPI.CST = TCstIpi::ipi53;
        item.Imposto.IPI.cEnq = "301";
      },
      [](TDetCollectionItem& item) {
        auto& p = item.Prod;
        p.CFOP = "3102";
        samples::FillImport(p.DI.New(), TTipoViaTransp::tvRodoviaria);
        item.Imposto.II.vBc = 20;
        item.Imposto.II.vDespAdu = 1.5;
        item.Imposto.II.vII = 2;
        item.Imposto.II.vIOF = 0.1;
      },
      [](TDetCollectionItem& item) {
        item.Prod.xProd = "Instalacao do equipamento";
        item.Prod.NCM = "00";
        // ICMS and IPI of the goods item are emptied because this item is a service taxed by
        // ISSQN.
        item.Imposto.ICMS = TICMS();
        item.Imposto.IPI = TIPI();
        auto& s = item.Imposto.ISSQN;
        // 5% of 100 gives the 5.00 of vISSQN.
        s.vBC = 100;
        s.vAliq = 5;
        s.vISSQN = 5;
        s.cMunFG = 3550308;
        s.cListServ = "14.01";
        s.vISSRet = 1;
        s.indISS = TindISS::iiExigivel;
        s.cServico = "1401";
        s.cMun = 3550308;
        s.indIncentivo = dfe::iiNao;
      },
  });
  // ItemsFrom leaves these totals alone, so the import tax and the service amounts are entered
  // here by hand, equal to those of the two items above.
  nfe.Total.ICMSTot.vII = 2;
  nfe.Total.ISSQNtot.vServ = 100;
  nfe.Total.ISSQNtot.vBC = 100;
  nfe.Total.ISSQNtot.vISS = 5;
  nfe.Total.ISSQNtot.vISSRet = 1;
  nfe.Total.ISSQNtot.dCompet = dfe::EncodeDateTime(2026, 3, 10);
  nfe.Total.ISSQNtot.cRegTrib = dfe::RTISSMEEPP;
}

// Every form of PIS and COFINS: by rate, by quantity, not taxed, other
// (by rate and by quantity) and the ST groups.
void PisCofinsForms(TNFe& nfe) {
  test::FillNFe(nfe);
  // Makes an item change from a pair of CSTs and the choice between quantity and rate. The inner
  // function copies the three parameters because it is run after this call has returned.
  auto pis = [](TCSTPis pc, TCSTCofins cc, bool porQtde) {
    return [=](TDetCollectionItem& item) {
      auto& p = item.Imposto.PIS;
      auto& c = item.Imposto.COFINS;
      // Both groups start empty, so that only one of the two runs, quantity or rate, is filled.
      p = TPIS();
      c = TCOFINS();
      p.CST = pc;
      c.CST = cc;
      if (porQtde) {
        // 10 units at 0.1234 are 1.234, rounded to 1.23; for COFINS 10 at 0.5678 are 5.678,
        // rounded to 5.68.
        p.qBCProd = 10;
        p.vAliqProd = 0.1234;
        p.vPIS = 1.23;
        c.qBCProd = 10;
        c.vAliqProd = 0.5678;
        c.vCOFINS = 5.68;
      } else {
        // 1.65% of 24 is 0.396, rounded to 0.40, and 7.6% of 24 is 1.824, rounded to 1.82.
        p.vBC = 24;
        p.pPIS = 1.65;
        p.vPIS = 0.4;
        c.vBC = 24;
        c.pCOFINS = 7.6;
        c.vCOFINS = 1.82;
      }
    };
  };
  // The items with CST 04, 05 and 06 also receive base and rate, yet the expected pieces want
  // PISNT with the CST alone.
  ItemsFrom(nfe, {
      pis(dfe::pis01, dfe::cof01, false),
      pis(dfe::pis02, dfe::cof02, false),
      pis(dfe::pis03, dfe::cof03, true),
      pis(dfe::pis04, dfe::cof04, false),
      pis(dfe::pis06, dfe::cof06, false),
      pis(dfe::pis49, dfe::cof49, false),
      pis(dfe::pis99, dfe::cof99, true),
      [pis](TDetCollectionItem& item) {
        // The factory's result is run at once on this item, and the ST groups are added after it.
        // PISST goes by rate and COFINSST by quantity, 10 at 0.50, so both runs are met; the two
        // sum indicators differ too, 0 and 1.
        pis(dfe::pis05, dfe::cof05, false)(item);
        item.Imposto.PISST.vBc = 24;
        item.Imposto.PISST.pPis = 1.65;
        item.Imposto.PISST.vPIS = 0.4;
        item.Imposto.PISST.indSomaPISST = TIndSomaPISST::ispPISSTNaoCompoe;
        item.Imposto.COFINSST.qBCProd = 10;
        item.Imposto.COFINSST.vAliqProd = 0.5;
        item.Imposto.COFINSST.vCOFINS = 5;
        item.Imposto.COFINSST.indSomaCOFINSST = TIndSomaCOFINSST::iscCOFINSSTCompoe;
      },
  });
}

// NFC-e to an unidentified consumer.
void NFCeWithoutBuyer(TNFe& nfe) {
  test::FillNFCe(nfe);
  // The buyer is emptied after the fill, which keeps the rest of the NFC-e as the fixture made it.
  nfe.Dest = TDest();
}

// A drawback act number of the current year (the check accepts acts of two
// years around today) with its check digit.
std::string CurrentDrawback() {
  auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  int yy = static_cast<int>(today.year()) % 100;
  // Two digits of the year, zero-padded, then a fixed serial: in 2026 this is 26123456.
  std::string base = (yy < 10 ? "0" : "") + std::to_string(yy) + "123456";
  // Tries the ten possible check digits against the library's own check, so the algorithm is not
  // repeated here. The century is put in front only of the number returned, which then has eleven
  // digits.
  for (char dv = '0'; dv <= '9'; ++dv)
    if (dfe::ValidarNumeroDrawback(base + dv)) return "20" + base + dv;
  // If no digit passes, the number is empty and the fixture fails on its expected piece, which
  // begins with 20. That piece stops there because the following digits change with the year.
  return {};
}

// Export sale to a buyer abroad identified by a foreign document.
void ForeignBuyer(TNFe& nfe) {
  test::FillNFe(nfe);
  nfe.Ide.idDest = TDestinoOperacao::doExterior;
  // The complete NF-e brings a reference to another document, which this sale does without.
  nfe.Ide.NFref.Clear();
  auto& d = nfe.Dest;
  // The buyer is identified by idEstrangeiro, so the national number has to be empty.
  d.CNPJCPF = "";
  d.idEstrangeiro = "P1234567";
  d.xNome = "Importadora Exemplo Inc";
  d.indIEDest = dfe::inNaoContribuinte;
  d.IE = "";
  // Only the country, the postal code and the phone change here. The expected pieces want city
  // 9999999, EXTERIOR and state EX, so the address of a buyer abroad must come out in that form.
  d.EnderDest.cPais = 2496;
  d.EnderDest.xPais = "ESTADOS UNIDOS";
  d.EnderDest.CEP = 0;
  d.EnderDest.fone = "";
  // Taken by reference, since a copy would leave the document's items unchanged.
  for (auto& item : nfe.Det) {
    item.Prod.CFOP = "7102";
    item.Prod.detExport.New().nDraw = CurrentDrawback();
  }
  nfe.exporta.UFSaidaPais = "SP";
  nfe.exporta.xLocExporta = "Porto de Santos";
  nfe.exporta.xLocDespacho = "Aeroporto de Guarulhos";
}

// A complementary NF-e that refers to one document of each kind.
void References(TNFe& nfe) {
  test::FillNFe(nfe);
  // The fill already brought a refNFe, so the four entries added below complete the set of kinds.
  nfe.Ide.finNFe = TFinalidadeNFe::fnComplementar;
  auto& ide = nfe.Ide;
  // Each NFref entry holds a single kind of reference, hence a New() for each. The group is filled
  // before the next entry is created.
  auto& nf = ide.NFref.New().RefNF;
  nf.cUF = 35;
  nf.AAMM = "2501";
  nf.CNPJ = "11222333000181";
  // Written with two digits, as 01.
  nf.modelo = 1;
  nf.serie = 2;
  nf.nNF = 456;
  auto& nfp = ide.NFref.New().RefNFP;
  nfp.cUF = 35;
  nfp.AAMM = "2502";
  // Eleven digits, so the writer has to choose the CPF element; the RefNF above with its fourteen
  // uses CNPJ.
  nfp.CNPJCPF = "11144477735";
  nfp.IE = "ISENTO";
  nfp.modelo = "04";
  nfp.serie = 0;
  nfp.nNF = 78;
  // The last argument, 57, is the document model of a CT-e, and makes this a key that refCTe can
  // hold.
  ide.NFref.New().refCTe =
      dfe::GerarChaveAcesso(35, "11222333000181", 1, dfe::EncodeDateTime(2026, 2, 20), 99, 1, 11223344, 57);
  auto& ecf = ide.NFref.New().RefECF;
  ecf.modelo = TECFModRef::ECFModRef2D;
  // Comes out padded to three digits, as 001.
  ecf.nECF = "1";
  ecf.nCOO = "123456";
}

// One item each with the vehicle, medicine, weapon and fuel groups.
void SpecificProducts(TNFe& nfe) {
  test::FillNFe(nfe);
  ItemsFrom(nfe, {
      [](TDetCollectionItem& item) {
        samples::FillVehicle(item.Prod.veicProd, "0001.7500");
      },
      [](TDetCollectionItem& item) {
        auto& m = item.Prod.med.New();
        m.cProdANVISA = "1234567890123";
        m.vPMC = 12.5;
        // The batches of the model item were cleared by ItemsFrom, so this is the item's only one.
        // Its 1.5 is written with three places, as 1.500.
        auto& r = item.Prod.rastro.New();
        r.nLote = "MED-1";
        r.qLote = 1.5;
        r.dFab = dfe::EncodeDateTime(2026, 1, 5);
        r.dVal = dfe::EncodeDateTime(2027, 1, 5);
      },
      [](TDetCollectionItem& item) {
        samples::FillWeapon(item.Prod.arma.New(), TTipoArma::taUsoPermitido);
      },
      [](TDetCollectionItem& item) {
        auto& c = item.Prod.comb;
        item.Prod.NCM = "27111910";
        c.cProdANP = 210203001;
        c.descANP = "GLP";
        // The three shares add up to 100.
        c.pGLP = 100;
        c.pGNn = 0;
        c.pGNi = 0;
        c.vPart = 4.5;
        c.CODIF = "123";
        c.qTemp = 13.5;
        c.UFcons = "SP";
        // 13.5 at 0.10 per unit gives 1.35.
        c.CIDE.qBCProd = 13.5;
        c.CIDE.vAliqProd = 0.1;
        c.CIDE.vCIDE = 1.35;
        c.encerrante.nBico = 1;
        c.encerrante.nBomba = 2;
        c.encerrante.nTanque = 3;
        // The closing reading less the opening one is 13.5, the same quantity as in qTemp and in
        // the CIDE base.
        c.encerrante.vEncIni = 1000.125;
        c.encerrante.vEncFin = 1013.625;
      },
  });
}

// Transport with carrier, vehicle, trailer and volumes; billing with three
// instalments; several payments; additional information with fiscal notes
// and a process reference; the technical responsible.
void TransportBillingPayments(TNFe& nfe) {
  test::FillNFe(nfe);
  auto& tr = nfe.Transp;
  tr.modFrete = TModalidadeFrete::mfContaEmitente;
  // 12% of 100 gives the 12.00 withheld.
  tr.retTransp.vServ = 100;
  tr.retTransp.vBCRet = 100;
  tr.retTransp.pICMSRet = 12;
  tr.retTransp.vICMSRet = 12;
  tr.retTransp.CFOP = "5352";
  tr.retTransp.cMunFG = 3550308;
  tr.veicTransp.placa = "ABC1D23";
  tr.veicTransp.UF = "SP";
  tr.veicTransp.RNTC = "12345678";
  auto& reb = tr.Reboque.New();
  reb.placa = "XYZ9A87";
  reb.UF = "SP";
  // Added behind the volume the complete NF-e already has, which is why it is numbered 2/2. Its
  // two seals check that lacres repeats within one volume.
  auto& vol2 = tr.Vol.New();
  vol2.qVol = 1;
  vol2.esp = "PALETE";
  vol2.marca = "QUINVO";
  vol2.nVol = "2/2";
  vol2.pesoL = 250.125;
  vol2.pesoB = 260.5;
  vol2.Lacres.New().nLacre = "LAC-2";
  vol2.Lacres.New().nLacre = "LAC-3";

  nfe.Cobr.Fat.vOrig = 33.2;
  nfe.Cobr.Fat.vDesc = 0;
  nfe.Cobr.Fat.vLiq = 33.2;
  nfe.Cobr.Dup.Clear();
  // A third of 33.20 does not come out even in cents, so the last instalment is a cent smaller:
  // 11.07 + 11.07 + 11.06 = 33.20.
  const double parts[] = {11.07, 11.07, 11.06};
  for (int i = 0; i < 3; ++i) {
    auto& dup = nfe.Cobr.Dup.New();
    dup.nDup = "00" + std::to_string(i + 1);
    // The due dates fall in April, May and June, so the third instalment is expected with
    // 2026-06-10.
    dup.dVenc = dfe::EncodeDateTime(2026, 4 + i, 10);
    dup.vDup = parts[i];
  }
  // The payments of the complete NF-e are removed, so that the three below make up the invoice: 10
  // + 10 + 13.20 = 33.20.
  nfe.pag.Clear();
  auto& pix = nfe.pag.New();
  pix.indPag = TIndicadorPagamento::ipVista;
  pix.tPag = TTipoPagamento::fpPagamentoInstantaneo;
  pix.vPag = 10;
  auto& card = nfe.pag.New();
  card.tPag = TTipoPagamento::fpCartaoDebito;
  card.vPag = 10;
  // The card data stand in a card group inside the payment, while the instant payment above must
  // close right after vPag.
  card.tpIntegra = dfe::tiPagIntegrado;
  card.CNPJ = "11222333000181";
  card.tBand = TBandeiraCartao::bcVisa;
  card.cAut = "AUT123";
  auto& boleto = nfe.pag.New();
  boleto.indPag = TIndicadorPagamento::ipPrazo;
  boleto.tPag = TTipoPagamento::fpBoletoBancario;
  boleto.vPag = 13.2;

  nfe.InfAdic.infAdFisco = "Regime especial 123/2026";
  auto& fisco = nfe.InfAdic.obsFisco.New();
  fisco.xCampo = "Processo";
  fisco.xTexto = "Despacho 12";
  auto& proc = nfe.InfAdic.procRef.New();
  proc.nProc = "PROC-2026-1";
  proc.indProc = TIndicadorProcesso::ipJusticaFederal;
  nfe.compra.xPed = "PC-9";
  nfe.compra.xCont = "CT-2026";
}

// The tax-reform groups the published set knows: IBS/CBS with the state
// and city shares and the reduction, the selective tax, their totals and
// the government purchase.
void TaxReformPublished(TNFe& nfe) {
  test::FillNFe(nfe);
  nfe.Ide.gCompraGov.tpEnteGov = dfe::tcgUniao;
  nfe.Ide.gCompraGov.pRedutor = 10;
  nfe.Ide.gCompraGov.tpOperGov = dfe::togFornecimento;
  // The selective tax goes on the first item, 1% of 24 being 0.24, and the total further down
  // repeats that amount.
  auto& is = nfe.Det[0].Imposto.ISel;
  is.CSTIS = "000";
  is.cClassTribIS = "000001";
  is.vBCIS = 24;
  is.pIS = 1;
  is.vIS = 0.24;
  nfe.Total.ISTot.vIS = 0.24;
  // The second item has a base of 8: 0.1% is 0.008, rounded to 0.01; 0.05% is 0.004, rounded to
  // 0.00; 0.9% is 0.072, rounded to 0.07. A zero city share must still be written with its rate.
  auto& g = nfe.Det[1].Imposto.IBSCBS;
  g.CST = dfe::cst200;
  g.cClassTrib = "200001";
  g.gIBSCBS.vBC = 8;
  g.gIBSCBS.gIBSUF.pIBSUF = 0.1;
  g.gIBSCBS.gIBSUF.vIBSUF = 0.01;
  g.gIBSCBS.gIBSMun.pIBSMun = 0.05;
  g.gIBSCBS.gIBSMun.vIBSMun = 0;
  g.gIBSCBS.vIBS = 0.01;
  g.gIBSCBS.gCBS.pCBS = 0.9;
  g.gIBSCBS.gCBS.vCBS = 0.07;
  // Totals of both items, entered by hand. Less the second item's 8, 0.01 and 0.07 they leave 24,
  // 0.02 and 0.22 for the first, which is 0.1% and 0.9% of 24.
  auto& t = nfe.Total.IBSCBSTot;
  t.vBCIBSCBS = 32;
  t.gIBS.gIBSUFTot.vIBSUF = 0.03;
  t.gIBS.vIBS = 0.03;
  t.gCBS.vCBS = 0.29;
  auto& ref = nfe.Det[0].DFeReferenciado.New();
  // Reuses the key of the document's first reference, so the fill has to provide one.
  ref.chaveAcesso = nfe.Ide.NFref[0].refNFe;
  ref.nItem = 2;
}

// Groups newer than the published set: the issuer's IBS/CBS regime, the
// Simples shares inside IBSCBS, the single-phase ad rem groups, the linked
// payments and the expected ICMS of an advance payment.
void TaxReformBeyondPublished(TNFe& nfe) {
  // Starts from the published groups and adds to them, so this fixture also needs the two items
  // and the totals made there.
  TaxReformPublished(nfe);
  nfe.Emit.tpRegimeIBSCBS = dfe::trNormalPendenteCRT1SemRegimeRegular;
  auto& pg = nfe.pgtoVinc.pgto.New();
  pg.nPag = 1;
  pg.idTransacao = "TX-1";
  pg.tpMeioPgto = "03";
  pg.CNPJReceb = "11.222.333/0001-81";
  pg.CNPJBasePSP = "11222333";
  auto& mono = nfe.Det[1].Imposto.IBSCBS;
  // The item had the ordinary IBS/CBS group; emptying it leaves the single-phase group alone under
  // CST 620.
  mono = TIBSCBS();
  mono.CST = dfe::cst620;
  mono.cClassTrib = "620001";
  // 100 units at 0.10 give 10, which is repeated as the item's total and in the document's gMono.
  mono.gIBSCBSMono.gIBSMonoAdRem.gMonoPadrao.qBCMono = 100;
  mono.gIBSCBSMono.gIBSMonoAdRem.gMonoPadrao.adRemIBS = 0.1;
  mono.gIBSCBSMono.gIBSMonoAdRem.gMonoPadrao.vIBSMono = 10;
  mono.gIBSCBSMono.vTotIBSMonoItem = 10;
  nfe.Total.IBSCBSTot.gMono.vIBSMono = 10;
  auto& prev = nfe.Det.New();
  prev = nfe.Det[0];
  // Has to follow the copy, which brings the first item's number with it.
  prev.Prod.nItem = 3;
  prev.Prod.rastro.Clear();
  // The expected ICMS replaces the normal group, so the amounts copied from the first item are
  // dropped before the code is set.
  prev.Imposto.ICMS = TICMS();
  prev.Imposto.ICMS.CST = dfe::cstICMSPrevisto;
  prev.Imposto.ICMS.vICMSPrevisto = 10;
}

// Switches on the rule-based writing of gIBSCBS and gTribSN. This is an option of the writer, not
// part of the document, so each writer made for the fixture has to receive it again.
void RulesOfTheNT(TNFeXmlWriter& w) { w.Opcoes().GerargIBSCBSEgTribSN = dfe::fggPelasRegrasNT; }

// One row of the table. The tests call fill on an empty document, hand setup to Write, and use
// name both in traces and as the name of the saved file.
struct Fixture {
  // Must be unique, since a second fixture of the same name would overwrite the first one's saved
  // file.
  const char* name;
  std::function<void(TNFe&)> fill;
  // false: holds groups the published schema set lacks.
  bool schemaChecked;
  // Pieces each document must hold.
  std::vector<const char*> holds;
  // Left empty by most rows; Write calls it only when it is set.
  std::function<void(TNFeXmlWriter&)> setup = {};
};

// The table is built on the first call and shared by the tests, which only read it. A new fixture
// needs a row here and nothing more to go through the round trip; with schemaChecked true it also
// passes through validation and the authorised wrapper.
const std::vector<Fixture>& Fixtures() {
  static const std::vector<Fixture> fixtures = {
      {"nfe-completa", test::FillNFe, true,
       {"<ICMS00>", "<ICMS60>", "<IPITrib>", "<PISAliq>", "<PISNT>", "<IBSCBS>", "<vol><qVol>2</qVol>",
        "<dup><nDup>001</nDup>", "<infCpl>", "<infRespTec>", "<refNFe>"}},
      {"icms-regime-normal", NormalRegimeIcms, true,
       {"<ICMS00>", "<ICMS02>", "<ICMS10>", "<ICMS15>", "<ICMS20>", "<ICMS30>", "<ICMS40><orig>0</orig><CST>40</CST>",
        "<CST>41</CST>", "<CST>50</CST>", "<ICMS51>", "<ICMS53>", "<ICMS60>", "<ICMS61>", "<ICMS70>", "<ICMS90>",
        "<ICMSPart><orig>0</orig><CST>10</CST>", "<ICMSPart><orig>0</orig><CST>90</CST>",
        "<ICMSST><orig>0</orig><CST>41</CST>", "<ICMSST><orig>0</orig><CST>60</CST>"}},
      {"icms-simples-nacional", SimplesNacionalIcms, true,
       {"<ICMSSN101>", "<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN>", "<CSOSN>103</CSOSN>", "<CSOSN>300</CSOSN>",
        "<CSOSN>400</CSOSN>", "<ICMSSN201>", "<ICMSSN202><orig>0</orig><CSOSN>202</CSOSN>", "<CSOSN>203</CSOSN>",
        "<ICMSSN500>", "<ICMSSN900>", "<CRT>1</CRT>"}},
      {"ipi-ii-issqn", IpiImportAndService, true,
       {"<IPITrib><CST>50</CST><vBC>24.00</vBC><pIPI>5.0000</pIPI>", "<IPITrib><CST>99</CST><qUnid>2.5000</qUnid>",
        "<IPINT><CST>53</CST></IPINT>", "<II><vBC>20.00</vBC><vDespAdu>1.50</vDespAdu><vII>2.00</vII><vIOF>0.10</vIOF></II>",
        "<DI><nDI>2612345678</nDI>", "<ISSQN><vBC>100.00</vBC><vAliq>5.0000</vAliq><vISSQN>5.00</vISSQN>",
        "<ISSQNtot><vServ>100.00</vServ>", "<cRegTrib>6</cRegTrib>"}},
      {"pis-cofins", PisCofinsForms, true,
       {"<PISAliq><CST>01</CST>", "<PISAliq><CST>02</CST>", "<PISQtde><CST>03</CST><qBCProd>10.0000</qBCProd>"
        "<vAliqProd>0.1234</vAliqProd>", "<PISNT><CST>04</CST></PISNT>", "<PISNT><CST>06</CST></PISNT>",
        "<PISOutr><CST>49</CST><vBC>24.00</vBC>", "<PISOutr><CST>99</CST><qBCProd>", "<PISNT><CST>05</CST></PISNT>",
        "<PISST><vBC>24.00</vBC><pPIS>1.6500</pPIS>", "<indSomaPISST>0</indSomaPISST>", "<COFINSAliq><CST>01</CST>",
        "<COFINSQtde><CST>03</CST>", "<COFINSNT><CST>04</CST></COFINSNT>", "<COFINSOutr><CST>49</CST>",
        "<COFINSOutr><CST>99</CST><qBCProd>", "<COFINSST><qBCProd>10.0000</qBCProd>",
        "<indSomaCOFINSST>1</indSomaCOFINSST>"}},
      {"nfce-sem-destinatario", NFCeWithoutBuyer, true,
       {"<mod>65</mod>", "<infNFeSupl><qrCode>", "<vTroco>5.10</vTroco>", "<detPag>"}},
      {"destinatario-estrangeiro", ForeignBuyer, true,
       {"<idDest>3</idDest>", "<idEstrangeiro>P1234567</idEstrangeiro>",
        "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>", "<cPais>2496</cPais><xPais>ESTADOS UNIDOS</xPais>",
        "<detExport><nDraw>20", "<exporta><UFSaidaPais>SP</UFSaidaPais>"}},
      {"referencias", References, true,
       {"<finNFe>2</finNFe>", "<NFref><refNFe>",
        "<refNF><cUF>35</cUF><AAMM>2501</AAMM><CNPJ>11222333000181</CNPJ><mod>01</mod><serie>2</serie>"
        "<nNF>456</nNF></refNF>",
        "<refNFP><cUF>35</cUF><AAMM>2502</AAMM><CPF>11144477735</CPF><IE>ISENTO</IE><mod>04</mod><serie>0</serie>"
        "<nNF>78</nNF></refNFP>",
        "<refCTe>", "<refECF><mod>2D</mod><nECF>001</nECF><nCOO>123456</nCOO></refECF>"}},
      {"produtos-especificos", SpecificProducts, true,
       {"<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi>", "<med><cProdANVISA>1234567890123</cProdANVISA>",
        "<rastro><nLote>MED-1</nLote><qLote>1.500</qLote>",
        "<arma><tpArma>0</tpArma><nSerie>SER1</nSerie>", "<comb><cProdANP>210203001</cProdANP>",
        "<pGLP>100.00</pGLP>", "<CIDE><qBCProd>13.5000</qBCProd>", "<vEncIni>1000.125</vEncIni>"}},
      {"transporte-cobranca-pagamentos", TransportBillingPayments, true,
       {"<retTransp><vServ>100.00</vServ>", "<veicTransp><placa>ABC1D23</placa>", "<reboque><placa>XYZ9A87</placa>",
        "<nVol>2/2</nVol><pesoL>250.125</pesoL><pesoB>260.500</pesoB><lacres><nLacre>LAC-2</nLacre></lacres>",
        "<dup><nDup>003</nDup><dVenc>2026-06-10</dVenc><vDup>11.06</vDup></dup>",
        "<detPag><indPag>0</indPag><tPag>17</tPag><vPag>10.00</vPag></detPag>",
        "<card><tpIntegra>1</tpIntegra><CNPJ>11222333000181</CNPJ><tBand>01</tBand><cAut>AUT123</cAut></card>",
        "<obsFisco xCampo=\"Processo\"><xTexto>Despacho 12</xTexto></obsFisco>",
        "<procRef><nProc>PROC-2026-1</nProc><indProc>1</indProc></procRef>",
        "<infRespTec><CNPJ>11222333000181</CNPJ><xContato>Suporte Quinvo</xContato>"}},
      {"reforma-tributaria", TaxReformPublished, true,
       {"<gCompraGov><tpEnteGov>1</tpEnteGov>", "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS>",
        "<IBSCBS><CST>200</CST>", "<gIBSMun><pIBSMun>0.0500</pIBSMun>", "<ISTot><vIS>0.24</vIS></ISTot>",
        "<IBSCBSTot><vBCIBSCBS>32.00</vBCIBSCBS>", "<DFeReferenciado>"}},
      {"reforma-alem-do-leiaute-publicado", TaxReformBeyondPublished, false,
       {"<tpRegimeIBSCBS>", "<gTribSN>", "<gIBSCBSMono><gIBSMonoAdRem><gMonoPadrao>",
        "<gPgto nPag=\"1\" idTransacao=\"TX-1\">", "<ICMSPrevistoPagtoAntecip><vICMSPrevisto>10.00</vICMSPrevisto>"},
       RulesOfTheNT},
  };
  return fixtures;
}

TEST(NFeFixtureSet, UnsignedSchemaCopyMakesOnlyTheSignatureOptional) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  const auto& set = test::UnsignedSchemas();
  ASSERT_EQ(set.error, "");
  std::string published = test::ReadFile(test::SchemaPath("leiauteNFe_v4.00.xsd"));
  std::string copy = test::ReadFile(set.dir / "leiauteNFe_v4.00.xsd");
  // One required signature of the published text must have become optional: none is left as
  // required, and the optional ones have grown by exactly one.
  EXPECT_EQ(test::CountOf(copy, "<xs:element ref=\"ds:Signature\"/>"), 0u);
  EXPECT_EQ(test::CountOf(copy, "<xs:element ref=\"ds:Signature\" minOccurs=\"0\"/>"),
            test::CountOf(published, "<xs:element ref=\"ds:Signature\" minOccurs=\"0\"/>") + 1);
  // Apart from the one attribute the copy is the published text.
  std::string restored = copy;
  // Puts the required form back at the one place that closes a sequence and its complex type, tabs
  // and line breaks included. Only the element's own length is replaced, so the text after it
  // stays. If the place is not found, replace throws and the test fails.
  restored.replace(restored.find("<xs:element ref=\"ds:Signature\" minOccurs=\"0\"/>\n\t\t</xs:sequence>\n\t</xs:complexType>"),
                   std::string("<xs:element ref=\"ds:Signature\" minOccurs=\"0\"/>").size(),
                   "<xs:element ref=\"ds:Signature\"/>");
  EXPECT_EQ(restored, published);
  EXPECT_EQ(test::ReadFile(set.dir / "tiposBasico_v4.00.xsd"), test::ReadFile(test::SchemaPath("tiposBasico_v4.00.xsd")));

  // The published set refuses the unsigned document; the copy takes it.
  TNFe nfe;
  test::FillNFe(nfe);
  std::string xml = Write(nfe);
  // The message has to name Signature, which shows that the missing signature is what the
  // published set objects to.
  EXPECT_NE(test::ValidateAgainst(xml, test::SchemaPath("nfe_v4.00.xsd")).find("Signature"), std::string::npos);
  EXPECT_EQ(test::ValidateAgainst(xml, test::UnsignedSchemaPath("nfe_v4.00.xsd")), "");
  // The copy still checks everything else.
  std::string broken = xml;
  // Both tags are renamed, so the XML stays well-formed and only the schema can refuse it. The
  // second find is evaluated after the first replace, as C++17 and later order chained calls, so
  // it sees the text already one character longer.
  broken.replace(broken.find("<natOp>"), 7, "<natOpX>").replace(broken.find("</natOp>"), 8, "</natOpX>");
  EXPECT_NE(test::ValidateAgainst(broken, test::UnsignedSchemaPath("nfe_v4.00.xsd")), "");
}

TEST(NFeFixtureSet, EveryFixtureIsWrittenValidatedAndRoundTrips) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  ASSERT_EQ(test::UnsignedSchemas().error, "");
  std::set<std::string> names;
  for (const auto& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    // insert reports whether the name was new, so a repeated name fails here, before its file is
    // written.
    EXPECT_TRUE(names.insert(f.name).second) << "duplicate fixture name";
    TNFe nfe;
    f.fill(nfe);
    std::vector<std::string> alerts;
    std::string xml = Write(nfe, &alerts, f.setup);
    // Saved ahead of the checks, so the document is there to look at when one of them fails.
    test::SaveTestDocument(f.name, xml);
    EXPECT_EQ(test::ReadFile(test::TestOutputDir() / "nfe" / (std::string(f.name) + ".xml")), xml);
    for (const char* piece : f.holds) EXPECT_NE(xml.find(piece), std::string::npos) << piece;
    EXPECT_EQ(xml.find("<Signature"), std::string::npos);
    // A fixture with newer groups would fail against the published layout, so its validation and
    // alerts are passed over; the round trip below applies to it as well.
    if (f.schemaChecked) {
      EXPECT_EQ(test::ValidateAgainst(xml, test::UnsignedSchemaPath("nfe_v4.00.xsd")), "");
      // The alerts are joined so that a failure shows their texts and not only that there were
      // some.
      std::string all;
      for (const auto& a : alerts) all += a + "\n";
      EXPECT_TRUE(alerts.empty()) << all;
    }

    TNFe back;
    TNFeXmlReader reader(&back);
    reader.SetArquivo(xml);
    // An ASSERT leaves the whole test, so a document that cannot be read also ends the run for the
    // fixtures after it.
    ASSERT_TRUE(reader.LerXml());
    EXPECT_EQ(back.infNFe.ID, nfe.infNFe.ID);
    EXPECT_EQ(back.Det.Count(), nfe.Det.Count());
    for (int i = 0; i < nfe.Det.Count(); ++i) {
      EXPECT_EQ(back.Det[i].Imposto.ICMS.CST, nfe.Det[i].Imposto.ICMS.CST) << i;
      EXPECT_EQ(back.Det[i].Imposto.ICMS.CSOSN, nfe.Det[i].Imposto.ICMS.CSOSN) << i;
      // Compared in units of 0.0001, so the check is exact and owes nothing to a floating-point
      // tolerance.
      EXPECT_EQ(back.Det[i].Prod.vProd.Raw(), nfe.Det[i].Prod.vProd.Raw()) << i;
    }
    EXPECT_EQ(back.Total.ICMSTot.vNF.Raw(), nfe.Total.ICMSTot.vNF.Raw());
    // The same setup is passed again because the options live in the writer and reading cannot
    // restore them.
    EXPECT_EQ(Write(back, nullptr, f.setup), xml);
  }
}

// An authorised document of every fixture the schema knows: the wrapper is
// valid against the unsigned copy and reading it fills the protocol.
TEST(NFeFixtureSet, AuthorisedWrapperFillsTheProtocol) {
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  for (const auto& f : Fixtures()) {
    // The wrapper's schema includes the NF-e layout, so groups unknown to the published set would
    // be refused here too.
    if (!f.schemaChecked) continue;
    SCOPED_TRACE(f.name);
    TNFe nfe;
    f.fill(nfe);
    // The text is discarded; only what writing leaves in nfe matters, and it has to be there
    // before FillProtocol runs.
    Write(nfe, nullptr, f.setup);
    test::FillProtocol(nfe);
    // A reference into nfe, so the comparisons below see the protocol as it stands after the
    // second writing.
    const auto& p = nfe.procNFe;
    std::string xml = Write(nfe, nullptr, f.setup);
    // rfind with position 0 can match only at the start, so this asserts that the document opens
    // with the wrapper and the NFe directly inside it.
    ASSERT_EQ(xml.rfind("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe", 0), 0u);
    EXPECT_EQ(test::ValidateAgainst(xml, test::UnsignedSchemaPath("procNFe_v4.00.xsd")), "");
    TNFe back;
    TNFeXmlReader reader(&back);
    reader.SetArquivo(xml);
    ASSERT_TRUE(reader.LerXml());
    EXPECT_EQ(back.procNFe.nProt, "135260000123456");
    EXPECT_EQ(back.procNFe.chDFe, p.chDFe);
    EXPECT_EQ(back.procNFe.cStat, 100);
    EXPECT_EQ(back.procNFe.xMotivo, "Autorizado o uso da NF-e");
    EXPECT_EQ(back.procNFe.dhRecbto, p.dhRecbto);
    EXPECT_EQ(back.infNFe.ID, nfe.infNFe.ID);
    // The protocol read back has to be enough to produce the wrapper again, not just the invoice
    // inside it.
    EXPECT_EQ(Write(back, nullptr, f.setup), xml);
  }
}

}  // namespace
}  // namespace quinvo::nfe
