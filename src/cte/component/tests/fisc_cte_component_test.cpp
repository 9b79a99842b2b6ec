// The CT-e component without a server: the schema of a text, the registry
// query through an integrator, the list's insertions, the business rules
// and the DACTE's link.
#include "cte/component/tests/fisc_cte_fixture.h"

namespace quinvo::cte {
namespace {

TEST(CTeComponente, SchemaOfATextAndTheSchemaFiles) {
  if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing";
  TFiscCTe cte;
  cte.Configuracoes().Arquivos().SetPathSchemas(schema_sets::File("cte/v4_0"));
  const struct {
    TModeloCTe modelo;
    const char* xml;
    TSchemaCTe schema;
  } casos[] = {
      {moCTe, "<CTe><infCte Id=\"CTe1\">", schCTe},
      {moCTeOS, "<CTeOS><infCte>", schCTeOS},
      {moGTVe, "<GTVe><infCte>", schGTVe},
      {moCTeSimp, "<CTeSimp><infCte>", schCTeSimp},
      {moCTe, "<inutCTe><infInut Id=\"ID1\">", schInutCTe},
      {moCTe, "<eventoCTe><infEvento><tpEvento> 110111 </tpEvento>", schEventoCTe},
      {moCTe, "<infEvento><tpEvento>211111</tpEvento>", schEventoCTe},
      {moCTe, "<infEvento><tpEvento>110190</tpEvento>", schErro},  // failed delivery: not in the list
      {moCTe, "<infEvento><tpEvento>110112</tpEvento>", schErro},  // no CT-e event
      {moCTe, "<infEvento>", schErro},
      {moCTe, "<consSitCTe>", schErro},
  };
  for (const auto& k : casos) {
    cte.Configuracoes().Geral().SetModeloDF(k.modelo);
    EXPECT_EQ(cte.IdentificaSchema(k.xml), k.schema) << k.xml;
  }
  const struct {
    const char* xml;
    TSchemaCTe schema;
  } modais[] = {
      {"<infModal versaoModal=\"4.00\"><rodo><RNTRC>1</RNTRC></rodo></infModal>", schcteModalRodoviario},
      {"<infModal versaoModal=\"4.00\"><rodoOS><TAF>1</TAF></rodoOS></infModal>", schcteModalRodoviarioOS},
      {"<infModal><aquav></aquav></infModal>", schcteModalAquaviario},
      {"<infModal><multimodal></multimodal></infModal>", schcteMultiModal},
      {"<rodo></rodo>", schErro},  // outside the modal group
      {"<infModal><trem/></infModal>", schErro},
  };
  for (const auto& k : modais) EXPECT_EQ(cte.IdentificaSchemaModal(k.xml), k.schema) << k.xml;
  EXPECT_EQ(cte.IdentificaSchemaEvento("<infEvento><tpEvento>110111</tpEvento>"), schErro);

  std::string pasta = cte.Configuracoes().Arquivos().PathSchemas();
  if (pasta.back() != '/') pasta += '/';
  EXPECT_EQ(cte.GerarNomeArqSchemaModal(modais[0].xml, 4.0), pasta + "cteModalRodoviario_v4.00.xsd");
  EXPECT_EQ(cte.GerarNomeArqSchemaModal(modais[0].xml, 0), "");
  EXPECT_EQ(cte.GerarNomeArqSchemaEvento(schevPrestDesacordo, 4.0), pasta + "evPrestDesacordo_v4.00.xsd");
  EXPECT_EQ(cte.GerarNomeArqSchemaEvento(schevPrestDesacordo, 0), "");
  // The request schema: the published file of that version, or the highest below.
  const std::string status = cte.GerarNomeArqSchema(LayCTeStatusServico, 4.0);
  EXPECT_EQ(fs::path(status).filename().string(), "consStatServCTe_v4.00.xsd");
  EXPECT_TRUE(fs::exists(status)) << status;
  EXPECT_EQ(fs::path(cte.GerarNomeArqSchema(LayCTeStatusServico, 4.5)).filename().string(),
            "consStatServCTe_v4.00.xsd");
  EXPECT_EQ(cte.GerarNomeArqSchema(LayCTeURLQRCode, 4.0), "");
}

// The situation request writes the key as it holds it (the query gives it
// the bare key) and names its file by the key without its prefix, the
// letters of an alphanumeric CNPJ kept.
TEST(CTeComponente, SituationRequestAndItsFileName) {
  TConsSitCTe c;
  c.tpAmb = dfe::taHomologacao;
  c.Versao = "4.00";
  const std::string chave = "352603ABC45678000190570010000001231000000014";
  c.chCTe = chave;
  EXPECT_EQ(c.GerarXML(), "<consSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                          "<xServ>CONSULTAR</xServ><chCTe>" + chave + "</chCTe></consSitCTe>");
  c.chCTe = "CTe" + chave;
  EXPECT_EQ(c.ObterNomeArquivo(), chave + "-ped-sit.xml");
  EXPECT_NE(c.GerarXML().find("<chCTe>CTe" + chave + "</chCTe>"), std::string::npos);
}

TEST(CTeComponente, RegistryQueryHandsItsVersionAndMethodToAnIntegrator) {
  struct Cadastro : TCTeConsultaCadastro {
    using TCTeConsultaCadastro::DefinirParamsIntegrador;
    using TCTeConsultaCadastro::TCTeConsultaCadastro;
  };
  dfe::TFiscIntegrador integrador;
  TFiscCTe cte;
  Cadastro cad(cte);
  cad.VersaoServico = "4.00";
  integrador.Parametros.SetValue("dados", "anterior");
  cad.DefinirParamsIntegrador();  // none linked: nothing to hand over
  EXPECT_EQ(integrador.NomeMetodo, "");
  cte.SetIntegrador(&integrador);
  cad.DefinirParamsIntegrador();
  EXPECT_EQ(integrador.NomeMetodo, "CadConsultaCadastro2Soap12");
  EXPECT_EQ(integrador.Parametros.Count(), 1);
  EXPECT_EQ(integrador.Parametros.Values("versaoDados"), "4.00");
  cte.SetIntegrador(nullptr);
}

TEST(CTeComponente, InsertPlacesAPresetCTeAndSetItemCopiesAnother) {
  TFiscCTe cte;
  auto& lista = cte.Conhecimentos();
  EXPECT_EQ(&lista.FiscCTe(), &cte);
  Conhecimento& primeiro = lista.Add();
  test::FillCTe(primeiro.CTe());
  primeiro.CTe().ide.nCT = 111;
  primeiro.GerarXML();
  primeiro.NomeArq = "/tmp/primeiro-cte.xml";

  Conhecimento& inserido = lista.Insert(0);
  ASSERT_EQ(lista.Count(), 2);
  EXPECT_EQ(&lista.Items(0), &inserido);
  EXPECT_EQ(lista.Items(1).CTe().ide.nCT, 111);
  EXPECT_EQ(inserido.CTe().ide.verProc, "FiscCTe");  // the settings' preset, not a copy
  EXPECT_EQ(inserido.CTe().ide.nCT, 0);
  EXPECT_TRUE(inserido.XMLOriginal.empty());
  EXPECT_EQ(&lista.Insert(2), &lista.Items(2));  // at Count: appended
  EXPECT_THROW(lista.Insert(4), std::out_of_range);
  EXPECT_THROW(lista.Insert(-1), std::out_of_range);
  EXPECT_EQ(lista.Count(), 3);

  lista.SetItem(0, lista.Items(1));
  const Conhecimento& copia = lista.Items(0);
  EXPECT_EQ(copia.CTe().ide.nCT, 111);
  EXPECT_EQ(copia.XMLOriginal, lista.Items(1).XMLOriginal);
  EXPECT_EQ(copia.NomeArq, "/tmp/primeiro-cte.xml");
  EXPECT_EQ(copia.NumID(), lista.Items(1).NumID());
  lista.Items(0).CTe().ide.nCT = 222;  // a copy, not the same document
  EXPECT_EQ(lista.Items(1).CTe().ide.nCT, 111);
  lista.SetItem(1, lista.Items(1));  // onto itself: unchanged
  EXPECT_EQ(lista.Items(1).CTe().ide.nCT, 111);
  EXPECT_THROW(lista.SetItem(3, lista.Items(1)), std::out_of_range);
  EXPECT_THROW(lista.SetItem(-1, lista.Items(1)), std::out_of_range);
}

TEST(CTeComponente, BusinessRulesRunOverTheModelAsItStands) {
  test::FusosDosEstados();
  // A change made before the document is written (which draws a code 0 and
  // sets the Id of the key).
  const auto escrito = [](std::function<void(Conhecimento&)> f) {
    return [f](Conhecimento& c) {
      f(c);
      c.GerarXML();
    };
  };
  const struct {
    const char* caso;
    std::function<void(Conhecimento&)> mudar;
    const char* linha;  // nullptr: every rule passes
  } casos[] = {
      {"series 889", escrito([](Conhecimento& c) { c.CTe().ide.serie = 889; }), nullptr},
      {"series 890", escrito([](Conhecimento& c) { c.CTe().ide.serie = 890; }), "503-Rejeição: Série utilizada fora"},
      {"production", escrito([](Conhecimento& c) { c.CTe().ide.tpAmb = dfe::taProducao; }),
       "252-Rejeição: Ambiente informado"},
      {"issuer in RJ", escrito([](Conhecimento& c) { c.CTe().emit.enderEmit.cMun = 3304557; }),
       "226-Rejeição: Código da UF"},
      {"code equal to the number", escrito([](Conhecimento& c) { c.CTe().ide.cCT = c.CTe().ide.nCT; }),
       "897-Rejeição: Código"},
      {"code 0 drawn when written", escrito([](Conhecimento& c) { c.CTe().ide.cCT = 0; }), nullptr},
      // Checking writes nothing: a document not written has no key yet.
      {"not written", [](Conhecimento&) {},
       "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes"},
      {"code 0 not written", [](Conhecimento& c) { c.CTe().ide.cCT = 0; }, "897-Rejeição: Código"},
      // The check digit is not compared: a key without it still matches.
      {"key without its check digit",
       [](Conhecimento& c) {
         c.GerarXML();
         c.CTe().infCTe.Id.pop_back();
       },
       nullptr},
      // The rules read the model: one changed after writing is not redrawn.
      {"code set to 0 after writing",
       [](Conhecimento& c) {
         c.GerarXML();
         c.CTe().ide.cCT = 0;
       },
       "897-Rejeição: Código"},
      {"number changed after writing",
       [](Conhecimento& c) {
         c.GerarXML();
         c.CTe().ide.nCT = 999;
       },
       "502-Rejeição: Erro na Chave de Acesso"},
  };
  for (const auto& k : casos) {
    TFiscCTe cte;
    cte.Configuracoes().WebServices().SetUF("SP");
    cte.Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
    Conhecimento& c = cte.Conhecimentos().Add();
    test::FillCTe(c.CTe());
    c.CTe().ide.cCT = 40517293;  // the sample's 12345678 is a sequence, which rule 897 refuses
    k.mudar(c);
    std::string erros;
    EXPECT_EQ(cte.Conhecimentos().ValidarRegrasdeNegocios(erros), k.linha == nullptr) << k.caso << ": " << erros;
    if (k.linha) {
      EXPECT_EQ(c.ErroRegrasdeNegocios.rfind("Erro(s) nas Regras de negócios do Conhecimento: " +
                                                 std::to_string(c.CTe().ide.nCT) + "\r\n",
                                             0),
                0u)
          << k.caso;
      EXPECT_NE(c.ErroRegrasdeNegocios.find(k.linha), std::string::npos) << k.caso << ": " << c.ErroRegrasdeNegocios;
    } else {
      EXPECT_EQ(c.ErroRegrasdeNegocios, "") << k.caso;
    }
  }

  // A drawn code travels with the document: read back, the rules pass too.
  TFiscCTe emissor, leitor;
  for (TFiscCTe* cte : {&emissor, &leitor}) {
    cte->Configuracoes().WebServices().SetUF("SP");
    cte->Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
  }
  Conhecimento& c = emissor.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  c.CTe().ide.cCT = 0;
  c.GerarXML();
  ASSERT_NE(c.CTe().ide.cCT, 0);
  ASSERT_TRUE(leitor.Conhecimentos().LoadFromString(c.XMLOriginal));
  std::string erros;
  EXPECT_TRUE(leitor.Conhecimentos().ValidarRegrasdeNegocios(erros)) << erros;
  EXPECT_EQ(leitor.Conhecimentos().Items(0).CTe().ide.cCT, c.CTe().ide.cCT);

  // The failures are those of the check made: a string used for a failing
  // check and then for a passing one holds nothing of the first.
  TCTe& lido = leitor.Conhecimentos().Items(0).CTe();
  lido.ide.tpAmb = dfe::taProducao;
  EXPECT_FALSE(leitor.Conhecimentos().ValidarRegrasdeNegocios(erros));
  EXPECT_NE(erros.find("252-Rejeição"), std::string::npos) << erros;
  lido.ide.tpAmb = dfe::taHomologacao;
  EXPECT_TRUE(leitor.Conhecimentos().ValidarRegrasdeNegocios(erros));
  EXPECT_EQ(erros, "");
}

TEST(CTeComponente, DactePrintsOnlyWhenLinkedAndTheBaseNamesTheOperation) {
  TFiscCTe cte;
  const struct {
    void (TFiscCTe::*imprimir)();
    const char* operacao;
  } impressoes[] = {{&TFiscCTe::Imprimir, "ImprimirDACTE"},
                    {&TFiscCTe::ImprimirEvento, "ImprimirEVENTO"},
                    {&TFiscCTe::ImprimirEventoPDF, "ImprimirEVENTOPDF"},
                    {&TFiscCTe::ImprimirInutilizacao, "ImprimirINUTILIZACAO"},
                    {&TFiscCTe::ImprimirInutilizacaoPDF, "ImprimirINUTILIZACAOPDF"}};
  auto erro = [&](void (TFiscCTe::*imprimir)()) -> std::string {
    try {
      (cte.*imprimir)();
    } catch (const quinvo::Exception& e) {  // the component's errors and the print base's plain ones
      return e.what();
    }
    return "(no error)";
  };
  for (const auto& k : impressoes) EXPECT_EQ(erro(k.imprimir), "Componente DACTE não associado.") << k.operacao;
  {
    TFiscCTeDACTEClass dacte;
    cte.SetDACTE(&dacte);
    EXPECT_EQ(dacte.FiscCTE(), &cte);
    for (const auto& k : impressoes) EXPECT_EQ(erro(k.imprimir), k.operacao);
    TComponent outro;
    EXPECT_THROW(dacte.SetFiscCTE(&outro), quinvo::Exception);
  }
  EXPECT_EQ(cte.DACTE(), nullptr);  // the destroyed print left the component unlinked
  cte.Configuracoes().Geral().SetModeloDF(moCTeOS);
  EXPECT_EQ(cte.GetNomeModeloDFe(), "CTeOS");
  EXPECT_EQ(cte.NomeServicoToNomeSchema("CTeStatusServico"), "consStatServCTe");
  // No service name is no service: the QR-code row names no schema file.
  EXPECT_EQ(cte.NomeServicoToNomeSchema(""), "");
  EXPECT_EQ(cte.GerarNomeArqSchema(LayCTeURLQRCode, 4.0), "");
  EXPECT_EQ(cte.NomeServicoToNomeSchema("CTeNenhum"), "");
  EXPECT_THROW(cte.Inutilizar("11222333000181", "Numeracao pulada por erro", 26, 1, 1, 2), dfe::EFiscDFeException);
}

}  // namespace
}  // namespace quinvo::cte
