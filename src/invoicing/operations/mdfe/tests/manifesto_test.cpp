// The manifest apart from its screens: what it is filled with, the NF-e
// list, the numbering and the record of an authorisation, the import.
#include "invoicing/operations/mdfe/tests/mdfe_fixture_ops.h"

#include "core/text/text_routines.h"
#include "invoicing/operations/mdfe/damdfe_provisorio.h"
#include "invoicing/operations/mdfe/manifesto.h"
#include "prints/mdfe/fisc_mdfe_damdfe_rl.h"
#include "mdfe/events/event_classes.h"
#include "platform/base/exception.h"
#include "platform/base/refused_value.h"

namespace quinvo::invoicing::operations::test {
namespace {

using registries::sql::First;

// Has the shape of the `campo(n)` argument: field n of the "|"-separated text of a default test
// company, built afresh on each call.
std::string Campo(int n) { return ExtraiCampo(n, "|", invoicing::test::Empresa().Texto()); }

// The valid baseline the tests start from. Town 3550308 is in the first and third rows, with
// another town between them, so grouping only neighbouring rows would give three towns instead of
// two. Vehicle, driver, trailer and CIOT stay unset.
DadosManifesto Dados() {
  DadosManifesto d;
  d.carga = {{ChaveNFe(123), 3550308, "SAO PAULO"}, {ChaveNFe(200), 3304557, "RIO DE JANEIRO"},
             {ChaveNFe(4567), 3550308, "SAO PAULO"}};
  d.valor_carga = "1.234,56";
  d.unidade = "1-KG";
  d.qtde_carga = "500,5";
  d.data_viagem = "12/03/2026";
  d.hora_viagem = "08:30";
  d.uf_fim = "RJ";
  d.faz_fronteira = "SIM";
  d.numero = 121;
  d.agora = EncodeDateTime(2026, 3, 12, 8, 0);
  return d;
}

TEST(PercursoMDFe, PiecesWithoutSeparatorsBlanksDroppedAtMost23) {
  EXPECT_EQ(UFsDoPercurso("SP, ,MG"), (std::vector<std::string>{"SP", "MG"}));
  // Separators inside a piece are stripped ("S.P" becomes "SP"), and the trailing comma adds no
  // empty state.
  EXPECT_EQ(UFsDoPercurso("S.P,M-G,"), (std::vector<std::string>{"SP", "MG"}));
  std::string longo;
  // Builds 25 made-up states, "UA" to "UY". The 23rd has i = 22, and 'A' + 22 is 'W', hence "UW"
  // as the last one kept.
  for (int i = 0; i < 25; ++i) longo += std::string(i ? "," : "") + "U" + std::string(1, static_cast<char>('A' + i));
  const auto ufs = UFsDoPercurso(longo);
  ASSERT_EQ(ufs.size(), 23u);
  EXPECT_EQ(ufs.back(), "UW");
}

// An empty list of keys must give an empty text, with no stray "|".
TEST(ListaNFeMDFe, NumbersOfTheKeysInOrderWithoutLeadingZeros) {
  EXPECT_EQ(ListaNFe({ChaveNFe(123), ChaveNFe(4567)}), "123|4567");
  EXPECT_EQ(ListaNFe({}), "");
}

TEST(PreencheManifesto, OneUnloadingTownPerCodeInFirstOrderAndTheTotals) {
  mdfe::TMDFe m;
  PreencheManifesto(m, Dados(), Campo);
  ASSERT_EQ(m.infDoc.infMunDescarga.Count(), 2);
  EXPECT_EQ(m.infDoc.infMunDescarga[0].cMunDescarga, 3550308);
  // Rows one and three share this town, so its second NF-e is 4567, the last row of the cargo, and
  // not 200.
  ASSERT_EQ(m.infDoc.infMunDescarga[0].infNFe.Count(), 2);
  EXPECT_EQ(m.infDoc.infMunDescarga[0].infNFe[1].chNFe, ChaveNFe(4567));
  EXPECT_EQ(m.infDoc.infMunDescarga[1].xMunDescarga, "RIO DE JANEIRO");
  EXPECT_EQ(m.tot.qNFe, 3);
  // The typed "1.234,56" has a dot for thousands and a comma for decimals.
  EXPECT_DOUBLE_EQ(m.tot.vCarga, 1234.56);
  EXPECT_DOUBLE_EQ(m.tot.qCarga, 500.5);
  EXPECT_EQ(m.tot.cUnid, dfe::uKG);
  EXPECT_EQ(m.Ide.nMDF, 121);
  EXPECT_EQ(m.Ide.cMDF, 1);
  EXPECT_EQ(m.Ide.cUF, 35);
  EXPECT_EQ(m.Ide.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(m.Ide.tpEmit, mdfe::teTranspCargaPropria);
  // Trip date and typed hour are joined. `agora` is 08:00 on the same day, so using the clock
  // instead of the typed 08:30 would fail here.
  EXPECT_EQ(m.Ide.dhIniViagem, EncodeDateTime(2026, 3, 12, 8, 30));
  EXPECT_EQ(m.Ide.infMunCarrega[0].cMunCarrega, 3550308);
  EXPECT_EQ(m.emit.CNPJCPF, "11222333000181");
  EXPECT_EQ(m.emit.enderEmit.CEP, 1001000);
  EXPECT_EQ(m.emit.enderEmit.fone, "1133334444");
  // Bordering states: no route, whatever the route box still holds.
  EXPECT_EQ(m.Ide.infPercurso.Count(), 0);
  EXPECT_EQ(m.rodo.veicTracao.condutor.Count(), 0);
  EXPECT_EQ(m.rodo.veicReboque.Count(), 0);
}

TEST(PreencheManifesto, VehiclesDriverCiotRouteAndCodes) {
  struct Caso {
    const char* unidade;
    dfe::TUnidMed esperada;
  };
  // The unit is typed with a number and a dash in two cases and as a bare "KG" in the third, which
  // must still give kilograms.
  for (const Caso& c : {Caso{"0-M3", dfe::uM3}, Caso{"4-LITROS", dfe::uLITROS}, Caso{"KG", dfe::uKG}}) {
    DadosManifesto d = Dados();
    d.unidade = c.unidade;
    d.faz_fronteira = "NÃO";
    d.percurso = "SP, ,MG";
    d.ciot = "123456789012";
    // Both holders of the CIOT are given at once. A single entry must come out, carrying the CNPJ.
    d.cpf_ciot = "12345678909";
    d.cnpj_ciot = "11222333000181";
    d.veiculo = VeiculoMDFe{"12", "ABC1D23", "SP", "00123456789", "8000", "12000", "60"};
    d.tipo_rodado = "3-CAVALO MECÂNICO";
    d.tipo_carroceria = "3-FECHADA";
    d.condutor = CondutorMDFe{"JOSE DA SILVA", "12345678909"};
    // A tare of "X" is not a number, yet it ends as 0 without an error, unlike the cargo value and
    // quantity, which raise.
    d.reboque = VeiculoMDFe{"7", "XYZ9A87", "MG", "00987654321", "X", "30000", "90"};
    d.tipo_carroceria_reboque = "6-SIDER";
    d.lacre = "L-001";
    mdfe::TMDFe m;
    PreencheManifesto(m, d, Campo);
    EXPECT_EQ(m.tot.cUnid, c.esperada) << c.unidade;
    // With no bordering states the route is filled, and the blank piece of "SP, ,MG" leaves no
    // entry, so MG is at index 1.
    ASSERT_EQ(m.Ide.infPercurso.Count(), 2);
    EXPECT_EQ(m.Ide.infPercurso[1].UFPer, "MG");
    ASSERT_EQ(m.rodo.infANTT.infCIOT.Count(), 1);
    EXPECT_EQ(m.rodo.infANTT.infCIOT[0].CNPJCPF, "11222333000181");  // the CNPJ stays
    // The registry code is "12", so it is not copied into cInt as it stands.
    EXPECT_EQ(m.rodo.veicTracao.cInt, "1");
    EXPECT_EQ(m.rodo.veicTracao.tara, 8000);
    EXPECT_EQ(m.rodo.veicTracao.tpRod, dfe::trCavaloMecanico);
    EXPECT_EQ(m.rodo.veicTracao.tpCar, dfe::tcFechada);
    ASSERT_EQ(m.rodo.veicTracao.condutor.Count(), 1);
    EXPECT_EQ(m.rodo.veicTracao.condutor[0].CPF, "12345678909");
    ASSERT_EQ(m.rodo.veicReboque.Count(), 1);
    EXPECT_EQ(m.rodo.veicReboque[0].tara, 0);
    EXPECT_EQ(m.rodo.veicReboque[0].tpCar, dfe::tcSider);
    ASSERT_EQ(m.lacres.Count(), 1);
  }
}

// Each case spoils one field of the valid baseline, so the message, which quotes the refused text
// and the expected kind, shows which conversion stopped the filling. An exception of another type
// is not caught here and fails the test.
TEST(PreencheManifesto, AnIncompleteTripDateOrANonNumberFailsWithTheConvertersError) {
  struct Caso {
    void (*muda)(DadosManifesto&);
    std::string texto;
  };
  const Caso casos[] = {
      {[](DadosManifesto& d) { d.data_viagem = "12/__/2026"; },
       convert::InvalidValueMessage("12/__/2026", convert::Expected::Date)},
      {[](DadosManifesto& d) { d.hora_viagem = "25:00"; }, convert::InvalidValueMessage("25:00", convert::Expected::Time)},
      {[](DadosManifesto& d) { d.valor_carga = "mil"; }, convert::InvalidValueMessage("mil", convert::Expected::Number)},
      {[](DadosManifesto& d) { d.qtde_carga = "1,2,3"; },
       convert::InvalidValueMessage("1,2,3", convert::Expected::Number)},
  };
  for (const Caso& c : casos) {
    DadosManifesto d = Dados();
    c.muda(d);
    mdfe::TMDFe m;
    try {
      PreencheManifesto(m, d, Campo);
      // Reached only when the bad value was accepted; without it such a case would pass unnoticed.
      ADD_FAILURE() << c.texto;
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.what(), c.texto);
    }
  }
}

// The trip ends in RJ and the second town is RIO DE JANEIRO, so state 35 can only match the first
// town: 35 is how 3550308 begins. Id and protocol are set by hand because the closing event needs
// both.
TEST(EncerramentoMDFe, TheFirstUnloadingTownGivesStateAndMunicipality) {
  mdfe::TMDFe m;
  PreencheManifesto(m, Dados(), Campo);
  m.infMDFe.Id = "MDFe" + mdfe::test::Chave(35, mdfe::test::kCNPJEmitente, 58, 1, 121);
  m.procMDFe.nProt = "935260000000042";
  mdfe::TInfEvento ev;
  PreencheEncerramento(ev, m, EncodeDateTime(2026, 3, 13, 9, 0), Date{2026, 3, 13});
  EXPECT_EQ(ev.tpEvento, dfe::teEncerramento);
  // The event carries the bare key, so the four letters of the "MDFe" prefix are cut off.
  EXPECT_EQ(ev.chMDFe, m.infMDFe.Id.substr(4));
  EXPECT_EQ(ev.detEvento.cUF, 35);
  EXPECT_EQ(ev.detEvento.cMun, 3550308);
  EXPECT_EQ(ev.detEvento.nProt, "935260000000042");
  EXPECT_EQ(ev.nSeqEvento, 1);
}

using ManifestoBanco = BancoMDFe;

// The forms' marks reach the banded DAMDFE the program links; what is not
// given stays as it was.
TEST(DefineDAMDFe, TheMarksReachTheLinkedPrint) {
  mdfe::TFiscMDFe comp(nullptr);
  prints::TFiscMDFeDAMDFeRL rl(nullptr);
  comp.SetDAMDFE(&rl);
  // Set before a call that does not name `encerrado`: the mark must survive the first call and
  // change only when the second passes false.
  rl.Encerrado = true;
  DefineDAMDFe(comp, {.cancelada = true, .sistema = "Quinvo Teste"});
  EXPECT_TRUE(rl.Cancelada);
  EXPECT_TRUE(rl.Encerrado);
  EXPECT_EQ(rl.Sistema, "Quinvo Teste");
  DefineDAMDFe(comp, {.cancelada = false, .encerrado = false});
  EXPECT_FALSE(rl.Cancelada);
  EXPECT_FALSE(rl.Encerrado);
  EXPECT_EQ(comp.DAMDFE(), &rl);  // no print of its own put in its place
  // `rl` was declared after `comp` and is destroyed first, so it is detached to keep the component
  // from pointing at a dead object.
  comp.SetDAMDFE(nullptr);
}

// The fixture makes a new database for each test, so the numbering starts here without a row.
TEST_F(ManifestoBanco, TheCounterMovesWithTheRowsInOneTransaction) {
  EXPECT_EQ(ProximoNumeroMDFe(Conn(), 1), 1);
  // Tells a company without a counter row from one whose row holds 0, since the next number would
  // be 1 for both.
  EXPECT_FALSE(TemNumeroMDFe(Conn(), 1));
  Exec("INSERT INTO NumeroMDFe (CodEmpresa, NumeroMDFe) VALUES (1, 120)");
  // The row stores the last number used, 120, not the next one.
  EXPECT_EQ(ProximoNumeroMDFe(Conn(), 1), 121);
  const std::string chave = mdfe::test::Chave(35, mdfe::test::kCNPJEmitente, 58, 1, 121);
  EXPECT_EQ(GravaAutorizacao(Conn(), 1, "123|4567", chave, "935260000000001", "<mdfeProc/>", Date{2026, 3, 12}), 121);
  EXPECT_EQ(Texto("SELECT NumeroMDFe FROM NumeroMDFe WHERE CodEmpresa = 1"), "121");
  EXPECT_EQ(Texto("SELECT NumeroNFe FROM ManifestoCarga"), "123|4567");
  EXPECT_EQ(Texto("SELECT Status FROM ManifestoCarga"), "NE");
  EXPECT_EQ(Texto("SELECT x.XML FROM ManifestoCargaXML x JOIN ManifestoCarga m ON m.NumManifesto = x.NumManifesto"),
            "<mdfeProc/>");
  EXPECT_TRUE(NFeJaManifestada(Conn(), 4567));
  // 45 is the start of 4567, so the search must compare whole numbers between the "|" marks and
  // not pieces of the text.
  EXPECT_FALSE(NFeJaManifestada(Conn(), 45));
  // A failure in the middle leaves the counter and both rows as they were.
  Exec("DROP TABLE ManifestoCargaXML");
  // This call would take number 122, but the insert of the XML has no table to go to. The counter
  // still at 121 and the single manifest row show that the whole transaction was undone.
  EXPECT_ANY_THROW(GravaAutorizacao(Conn(), 1, "5", chave, "1", "<x/>", Date{2026, 3, 12}));
  EXPECT_EQ(Texto("SELECT NumeroMDFe FROM NumeroMDFe WHERE CodEmpresa = 1"), "121");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ManifestoCarga"), "1");
}

// No counter row is inserted first: the recording itself must create it, holding the number just
// used.
TEST_F(ManifestoBanco, ACompanyWithoutItsCounterRowStartsAtOne) {
  const std::string chave = mdfe::test::Chave(35, mdfe::test::kCNPJEmitente, 58, 1, 1);
  EXPECT_EQ(GravaAutorizacao(Conn(), 1, "123", chave, "1", "<x/>", Date{2026, 3, 12}), 1);
  EXPECT_EQ(Texto("SELECT NumeroMDFe FROM NumeroMDFe WHERE CodEmpresa = 1"), "1");
}

TEST_F(ManifestoBanco, AnImportIsRecordedOncePerCompanyAndNumber) {
  auto& comp = *MD_Comum->FiscMDFe1;
  const std::string xml = ManifestoAutorizado(88);
  const fs::path arquivo = raiz_ / "importar-mdfe.xml";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // import opens it.
  std::ofstream(arquivo) << xml;
  EXPECT_EQ(ImportaMDFe(Conn(), 1, comp, arquivo.string()), ResultadoImportacao::Importado);
  // These queries do not filter by company, so they must run while manifest 88 has a single row,
  // before company 2 imports it too.
  EXPECT_EQ(Texto("SELECT Status FROM ManifestoCarga WHERE NumeroMDFe = 88"), "NE");
  // The import loads the file into the component's emptied list, so entry 0 is the imported
  // manifest.
  EXPECT_EQ(Texto("SELECT ChaveAcesso FROM ManifestoCarga WHERE NumeroMDFe = 88"), comp.Manifestos()[0].NumID());
  EXPECT_FALSE(Texto("SELECT Protocolo FROM ManifestoCarga WHERE NumeroMDFe = 88").empty());
  EXPECT_NE(Texto("SELECT XML FROM ManifestoCargaXML").find("<mdfeProc"), std::string::npos);
  EXPECT_EQ(ImportaMDFe(Conn(), 1, comp, arquivo.string()), ResultadoImportacao::JaImportado);
  // The same file under another company is not a duplicate, which makes the two rows counted
  // below.
  EXPECT_EQ(ImportaMDFe(Conn(), 2, comp, arquivo.string()), ResultadoImportacao::Importado);
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ManifestoCarga"), "2");
  // The counter is left alone.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM NumeroMDFe"), "0");
  Guarda("importado-" + comp.Manifestos()[0].NumID() + "-mdfe.xml", xml);
}

TEST_F(ManifestoBanco, AnImportRefusesDocumentTypesAndOversizedFiles) {
  auto& comp = *MD_Comum->FiscMDFe1;
  const fs::path dtd = raiz_ / "dtd-mdfe.xml";
  // The declaration is written in lower case, so a search for "<!DOCTYPE" alone would not find it.
  std::ofstream(dtd) << "<?xml version=\"1.0\"?><!doctype MDFe [<!ENTITY x \"y\">]><MDFe>&x;</MDFe>";
  EXPECT_THROW(ImportaMDFe(Conn(), 1, comp, dtd.string()), Exception);
  const fs::path grande = raiz_ / "grande-mdfe.xml";
  // One byte over the limit, the smallest size that must be refused.
  std::ofstream(grande) << std::string(kMaxArquivoMDFe + 1, ' ');
  EXPECT_THROW(ImportaMDFe(Conn(), 1, comp, grande.string()), Exception);
  // A file that holds no manifest reaches the error box; a manifest numbered 0
  // ends quietly.
  const fs::path outro = raiz_ / "outro-mdfe.xml";
  std::ofstream(outro) << "<outro/>";
  EXPECT_THROW(ImportaMDFe(Conn(), 1, comp, outro.string()), Exception);
  std::string zero = ManifestoAutorizado(88);
  const auto n = zero.find("<nMDF>88</nMDF>");
  // Without this stop, a changed layout of the XML would make the replace below throw on a
  // position that does not exist.
  ASSERT_NE(n, std::string::npos);
  // 15 is the length of "<nMDF>88</nMDF>": 6 for the opening tag, 2 digits and 7 for the closing
  // tag.
  zero.replace(n, 15, "<nMDF>0</nMDF>");
  const fs::path sem_numero = raiz_ / "zero-mdfe.xml";
  std::ofstream(sem_numero) << zero;
  EXPECT_EQ(ImportaMDFe(Conn(), 1, comp, sem_numero.string()), ResultadoImportacao::SemNumero);
  // None of the four attempts, the quiet one included, may leave a row.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ManifestoCarga"), "0");
}

}  // namespace
}  // namespace quinvo::invoicing::operations::test
