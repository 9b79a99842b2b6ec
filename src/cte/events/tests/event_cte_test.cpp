#include "cte/events/event_cte.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>

#include "cte/testing/cte_fixture.h"
#include "cte/xml/cte_writer.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/testing/schema_sets.h"

namespace quinvo::cte {
namespace {

TInfEvento& Cancelamento(TEventoCTe& lote, const std::string& versao) {
  test::FusosDosEstados();
  lote.Versao = versao;
  lote.idLote = 17;
  auto& e = lote.Evento.New().InfEvento;
  e.tpEvento = dfe::teCancelamento;
  e.tpAmb = dfe::taHomologacao;
  e.chCTe = test::kChaveCTe;
  e.CNPJ = "11.222.333/0001-81";
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
  e.nSeqEvento = 1;
  e.detEvento.nProt = "135260000012345";
  e.detEvento.xJust = "Servico nao prestado por desistencia do tomador";
  return e;
}

// The detail group inside detEvento, with the CT-e namespace on it.
std::string Detalhe(const std::string& xml, const std::string& grupo) {
  const auto a = xml.find("<" + grupo + ">");
  const auto b = xml.find("</" + grupo + ">");
  if (a == std::string::npos || b == std::string::npos) return {};
  std::string d = xml.substr(a, b + grupo.size() + 3 - a);
  d.insert(1 + grupo.size(), std::string(" xmlns=\"") + kNamespaceCTe + "\"");
  return d;
}

TEST(EventoCTe, CancellationIdDateOffsetAndSignedRequestValidate) {
  TEventoCTe lote;
  TInfEvento& e = Cancelamento(lote, "4.00");
  lote.GerarXml();
  EXPECT_EQ(e.Id, std::string("ID110111") + test::kChaveCTe + "001");
  EXPECT_EQ(e.cOrgao(), 35);  // from the key
  const std::string& xml = lote.XmlEnvio;
  EXPECT_NE(xml.find("<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<dhEvento>2026-03-11T09:30:00-03:00</dhEvento><tpEvento>110111</tpEvento>"), std::string::npos);
  EXPECT_EQ(xml.find('\n'), std::string::npos);
  EXPECT_EQ(lote.ObterNomeArquivo(dfe::teCancelamento), "17-can-eve.xml");
  EXPECT_THROW(lote.ObterNomeArquivo(dfe::teGTV), EventoException);
  // The delivery proof of the CT-e has no file name of its own; the shared
  // delivery-proof type has.
  EXPECT_THROW(lote.ObterNomeArquivo(dfe::teComprEntrega), EventoException);
  EXPECT_THROW(lote.ObterNomeArquivo(dfe::teCancComprEntrega), EventoException);
  EXPECT_EQ(lote.ObterNomeArquivo(dfe::teComprEntregaCTe), std::string(test::kChaveCTe) + "-comp-entr.xml");
  EXPECT_EQ(lote.ObterNomeArquivo(dfe::teCancComprEntregaCTe), std::string(test::kChaveCTe) + "-can-entr.xml");
  // An empty lot has no key to name a file with: the list's index error,
  // never "-ped-epec.xml"; the names of the lot number need no event.
  TEventoCTe vazio;
  vazio.idLote = 17;
  EXPECT_EQ(vazio.ObterNomeArquivo(dfe::teCCe), "17-cce.xml");
  for (const auto t : {dfe::teEPEC, dfe::tePedProrrog1, dfe::teCanPedProrrog2, dfe::teComprEntregaCTe})
    EXPECT_THROW(vazio.ObterNomeArquivo(t), std::out_of_range);
  // Nor has it an event to write: the same error, never an eventoCTe
  // without infEvento given out as written.
  vazio.Versao = "4.00";
  EXPECT_THROW(vazio.GerarXml(), std::out_of_range);
  EXPECT_EQ(vazio.XmlEnvio, "");

  TEventoCTe v3;
  TInfEvento& e3 = Cancelamento(v3, "3.00");
  e3.chCTe = std::string("CTe") + test::kChaveCTe;
  v3.GerarXml();
  EXPECT_EQ(e3.Id, std::string("ID110111") + test::kChaveCTe + "01");

  if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing";
  auto ssl = test::Empresa();
  const std::string assinado = ssl->Assinar(xml, "eventoCTe", "infEvento");
  EXPECT_EQ(test::Validar(assinado, "eventoCTe_v4.00.xsd"), "");
  EXPECT_EQ(test::Validar(Detalhe(assinado, "evCancCTe"), "evCancCTe_v4.00.xsd"), "");
  EXPECT_EQ(test::VerificarComXmlsec(assinado, "infEvento"), "");
  test::Guardar(std::string(test::kChaveCTe) + "-ped-can.xml", assinado);
}

// SHA-1 in Base64: 28 characters.
constexpr char kHash[] = "AAECAwQFBgcICQoLDA0ODxAREhM=";

// Delivery data shared by the delivery proof and the failed delivery.
void Entrega(TDetEvento& d) {
  d.nProt = "135260000012345";
  d.UF = "AM";  // the offset of the dates is the state's (-04:00)
  d.latitude = -3.119028;
  d.longitude = -60.021731;
  d.infEntrega.New().chNFe = test::kChaveNFe;
  d.infEntrega.New().chNFe = "35260311222333000181550010000001241000001248";
}

// Two waybills, the first with two species; a CPF recipient.
void GTV(TDetEvento& d) {
  for (int i = 1; i <= 2; ++i) {
    auto& g = d.infGTV.New();
    g.nDoc = std::string(19, '0') + std::to_string(i);
    g.id = "AIDF0000000000000001";
    g.serie = "001";
    g.dEmi = dfe::EncodeDateTime(2026, 3, 9, 0, 0, 0);
    g.nDV = 7;
    g.qCarga = 3;
    auto& e1 = g.infEspecie.New();
    e1.tpEspecie = teNumerario;
    e1.vEspecie = 15000;
    if (i == 1) {
      auto& e2 = g.infEspecie.New();
      e2.tpEspecie = teCheque;
      e2.vEspecie = 2500.5;
    }
    g.rem = {"11222333000181", "ISENTO", "SP", "Banco Remetente SA"};
    g.dest = {"52998224725", "", "RJ", "Jose Destinatario"};
    g.placa = "ABC1D23";
    g.UF = "SP";
    g.RNTRC = "12345678";
  }
}

TEST(EventoCTe, DetailGroupsOfEachTypeValidate) {
  if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing";
  struct Caso {
    dfe::TFiscTipoEvento tipo;
    const char* grupo;
    const char* schema;
    void (*preencher)(TDetEvento&);
  } casos[] = {
      {dfe::tePrestDesacordo, "evPrestDesacordo", "evPrestDesacordo_v4.00.xsd",
       [](TDetEvento& d) { d.xOBS = "Mercadoria entregue com avaria total"; }},
      {dfe::teCancPrestDesacordo, "evCancPrestDesacordo", "evCancPrestDesacordo_v4.00.xsd",
       [](TDetEvento& d) { d.nProt = "135260000099999"; }},
      {dfe::teCCe, "evCCeCTe", "evCCeCTe_v4.00.xsd",
       [](TDetEvento& d) {
         auto& c = d.infCorrecao.New();
         c.grupoAlterado = "ide";
         c.campoAlterado = "natOp";
         c.valorAlterado = "TRANSPORTE";
         auto& c2 = d.infCorrecao.New();
         c2.grupoAlterado = "infDoc";
         c2.campoAlterado = "chave";
         c2.valorAlterado = test::kChaveNFe;
         c2.nroItemAlterado = 3;
         d.SetxCondUso("qualquer");
       }},
      {dfe::teEPEC, "evEPECCTe", "evEPECCTe_v4.00.xsd",
       [](TDetEvento& d) {
         d.xJust = "Falha de comunicacao com a SEFAZ autorizadora";
         d.vICMS = 180;
         d.vTPrest = 1500;
         d.vCarga = 25000;
         d.toma = tmRemetente;
         d.UF = "SP";
         d.CNPJCPF = "11222333000181";
         d.IE = "\tISENTO ";  // trimmed of blanks and control characters
         d.modal = dfe::mdRodoviario;
         d.UFIni = "SP";
         d.UFFim = "RJ";
         d.dhEmi = dfe::EncodeDateTime(2026, 3, 10, 10, 20, 30);
       }},
      {dfe::teMultiModal, "evRegMultimodal", "evRegMultimodal_v4.00.xsd",
       [](TDetEvento& d) {
         d.xRegistro = "Registro do multimodal de teste";
         d.nDoc = "0001234";
       }},
      {dfe::teCancComprEntrega, "evCancCECTe", "evCancCECTe_v4.00.xsd",
       [](TDetEvento& d) {
         d.nProt = "135260000012345";
         d.nProtCE = "135260000012399";
       }},
      {dfe::teCancInsucessoEntregaCTe, "evCancIECTe", "evCancIECTe_v4.00.xsd",
       [](TDetEvento& d) {
         d.nProt = "135260000012345";
         d.nProtIE = "135260000012388";
       }},
      {dfe::teGTV, "evGTV", "evGTV_v4.00.xsd", GTV},
      {dfe::teComprEntrega, "evCECTe", "evCECTe_v4.00.xsd",
       [](TDetEvento& d) {
         Entrega(d);
         d.nDoc = "123456789";
         d.xNome = "Maria Recebedora";
         d.dhEntrega = dfe::EncodeDateTime(2026, 3, 12, 15, 4, 5);
         d.hashEntrega = kHash;
         d.dhHashEntrega = dfe::EncodeDateTime(2026, 3, 12, 15, 5, 0);
       }},
      {dfe::teInsucessoEntregaCTe, "evIECTe", "evIECTe_v4.00.xsd",
       [](TDetEvento& d) {
         Entrega(d);
         d.dhTentativaEntrega = dfe::EncodeDateTime(2026, 3, 12, 8, 0, 0);
         d.nTentativa = 2;
         d.tpMotivo = tmOutro;
         d.xJustMotivo = "Portaria fechada no horario combinado";
         d.hashTentativaEntrega = kHash;
         d.dhHashTentativaEntrega = dfe::EncodeDateTime(2026, 3, 12, 8, 1, 0);
       }},
  };
  auto ssl = test::Empresa();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.grupo);
    TEventoCTe lote;
    TInfEvento& e = Cancelamento(lote, "4.00");
    e.tpEvento = c.tipo;
    e.detEvento = TDetEvento{};
    c.preencher(e.detEvento);
    lote.GerarXml();
    const std::string assinado = ssl->Assinar(lote.XmlEnvio, "eventoCTe", "infEvento");
    EXPECT_EQ(test::Validar(assinado, "eventoCTe_v4.00.xsd"), "");
    EXPECT_EQ(test::Validar(Detalhe(assinado, c.grupo), c.schema), "") << Detalhe(assinado, c.grupo);
    // Read back and written again: the same request.
    TRetEventoCTe volta;
    volta.XmlRetorno = assinado;
    ASSERT_TRUE(volta.LerXml());
    TEventoCTe relote;
    relote.Versao = "4.00";
    relote.Evento.New().InfEvento = volta.InfEvento;
    TDetEvento& relido = relote.Evento.GetItem(0).InfEvento.detEvento;
    // The state whose offset the delivery dates carry is not in the group.
    relido.UF = e.detEvento.UF;
    // The contingency's issue date and the multimodal registration text are
    // not read back: they stay as a new event has them.
    EXPECT_EQ(relido.dhEmi, TDetEvento{}.dhEmi);
    EXPECT_EQ(relido.xRegistro, "");
    relido.dhEmi = e.detEvento.dhEmi;
    relido.xRegistro = e.detEvento.xRegistro;
    // The caller of a correction letter assigns its conditions of use.
    if (c.tipo == dfe::teCCe) {
      EXPECT_EQ(volta.InfEvento.detEvento.xCondUso(), "");
      relido.SetxCondUso("");
    }
    relote.GerarXml();
    EXPECT_EQ(relote.XmlEnvio, lote.XmlEnvio);
    if (c.tipo == dfe::teEPEC) {
      EXPECT_NE(assinado.find("<toma4><toma>0</toma><UF>SP</UF><CNPJ>11222333000181</CNPJ><IE>ISENTO</IE></toma4>"),
                std::string::npos);
      EXPECT_NE(assinado.find("<tpCTe>0</tpCTe><dhEmi>2026-03-10T10:20:30-03:00</dhEmi>"), std::string::npos);
      TRetEventoCTe lido;
      lido.XmlRetorno = assinado;
      ASSERT_TRUE(lido.LerXml());
      EXPECT_EQ(lido.InfEvento.detEvento.UFFim, "RJ");
      EXPECT_EQ(lido.InfEvento.detEvento.CNPJCPF, "11222333000181");
      EXPECT_DOUBLE_EQ(double(lido.InfEvento.detEvento.vCarga), 25000.0);
    }
    if (c.tipo == dfe::teCCe) {
      EXPECT_NE(assinado.find("<valorAlterado>TRANSPORTE</valorAlterado></infCorrecao>"), std::string::npos);
      EXPECT_NE(assinado.find("<nroItemAlterado>03</nroItemAlterado>"), std::string::npos);
      EXPECT_NE(assinado.find("<xCondUso>A Carta de Correcao e disciplinada"), std::string::npos);
    }
    if (c.tipo == dfe::teGTV) {
      EXPECT_NE(assinado.find("<infEspecie><tpEspecie>2</tpEspecie><vEspecie>2500.50</vEspecie></infEspecie><rem>"
                              "<CNPJ>11222333000181</CNPJ><IE>ISENTO</IE><UF>SP</UF>"),
                std::string::npos);
      EXPECT_NE(assinado.find("<dest><CPF>52998224725</CPF><UF>RJ</UF>"), std::string::npos);
      EXPECT_NE(assinado.find("<dEmi>2026-03-09</dEmi><nDV>7</nDV><qCarga>3.0000</qCarga>"), std::string::npos);
    }
    if (c.tipo == dfe::teComprEntrega) {
      EXPECT_NE(assinado.find("<dhEntrega>2026-03-12T15:04:05-04:00</dhEntrega><nDoc>123456789</nDoc><xNome>Maria "
                              "Recebedora</xNome><latitude>-3.119028</latitude><longitude>-60.021731</longitude>"),
                std::string::npos);
    }
    if (c.tipo == dfe::teInsucessoEntregaCTe) {
      EXPECT_NE(assinado.find("<nTentativa>002</nTentativa><tpMotivo>4</tpMotivo><xJustMotivo>"), std::string::npos);
    }
    test::Guardar(std::string(c.grupo) + "-evento.xml", assinado);
  }
}

// A required date-time left unset goes out empty with the field's alert,
// never as a made-up instant.
TEST(EventoCTe, AnUnsetDeliveryDateIsWrittenEmptyWithItsAlert) {
  for (const auto [tipo, tag] : {std::pair{dfe::teComprEntrega, "dhEntrega"},
                                 std::pair{dfe::teInsucessoEntregaCTe, "dhTentativaEntrega"}}) {
    SCOPED_TRACE(tag);
    TEventoCTe lote;
    TInfEvento& e = Cancelamento(lote, "4.00");
    e.tpEvento = tipo;
    e.detEvento = TDetEvento{};
    Entrega(e.detEvento);
    lote.GerarXml();
    const std::string t = tag;
    EXPECT_NE(lote.XmlEnvio.find("<" + t + "></" + t + ">"), std::string::npos) << lote.XmlEnvio;
    EXPECT_EQ(lote.XmlEnvio.find("1899"), std::string::npos);
    const std::string alertas = lote.ListaDeAlertas().Text();
    EXPECT_NE(alertas.find(t + "(Data de emissão) - Nenhum valor informado"), std::string::npos) << alertas;
  }
}

// An event or contingency declaration whose date-time is unset goes out with
// the element empty and its alert, never as 1899-12-30.
TEST(EventoCTe, AnUnsetEventOrIssueDateIsWrittenEmptyWithItsAlert) {
  TEventoCTe lote;
  TInfEvento& e = Cancelamento(lote, "4.00");
  e.tpEvento = dfe::teEPEC;
  e.dhEvento = {};
  e.detEvento.UF = "SP";
  lote.GerarXml();
  EXPECT_NE(lote.XmlEnvio.find("<dhEvento></dhEvento>"), std::string::npos) << lote.XmlEnvio;
  EXPECT_NE(lote.XmlEnvio.find("<dhEmi></dhEmi>"), std::string::npos) << lote.XmlEnvio;
  EXPECT_EQ(lote.XmlEnvio.find("1899"), std::string::npos);
  const std::string alertas = lote.ListaDeAlertas().Text();
  EXPECT_NE(alertas.find("dhEvento() - Nenhum valor informado"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("dhEmi(Data de emissão) - Nenhum valor informado"), std::string::npos) << alertas;
}

// The justification of a failed delivery is written only for the reason
// "other"; a delivery list over 2000 keys and a GTV list over 990 waybills
// give one alert each and are still written. A date-time too long for its
// field gives the size alert with the field's own description: "Data de
// emissão" for the attempt, none for its hash.
TEST(EventoCTe, FailedDeliveryJustificationAndListLimits) {
  TEventoCTe lote;
  TInfEvento& e = Cancelamento(lote, "4.00");
  e.tpEvento = dfe::teInsucessoEntregaCTe;
  e.detEvento = TDetEvento{};
  Entrega(e.detEvento);
  e.detEvento.tpMotivo = tmRecusa;
  e.detEvento.xJustMotivo = "Recusado pelo destinatario na portaria";
  e.detEvento.dhTentativaEntrega = dfe::EncodeDateTime(10000, 1, 2, 8, 0, 0);
  e.detEvento.dhHashTentativaEntrega = dfe::EncodeDateTime(10000, 1, 2, 8, 5, 0);
  for (int i = 0; i < 1999; ++i) e.detEvento.infEntrega.New().chNFe = test::kChaveNFe;
  lote.GerarXml();
  EXPECT_EQ(lote.XmlEnvio.find("xJustMotivo"), std::string::npos);
  EXPECT_EQ(lote.XmlEnvio.find("nTentativa"), std::string::npos);  // 0: left out
  const std::string alertas = lote.ListaDeAlertas().Text();
  EXPECT_NE(alertas.find("Máximo 2000"), std::string::npos);
  EXPECT_NE(alertas.find("dhTentativaEntrega(Data de emissão) - Tamanho maior que o máximo permitido"),
            std::string::npos)
      << alertas;
  EXPECT_NE(alertas.find("dhHashTentativaEntrega() - Tamanho maior que o máximo permitido"), std::string::npos)
      << alertas;

  TEventoCTe gtv;
  TInfEvento& eg = Cancelamento(gtv, "4.00");
  eg.tpEvento = dfe::teGTV;
  eg.detEvento = TDetEvento{};
  for (int i = 0; i < 991; ++i) eg.detEvento.infGTV.New();
  gtv.GerarXml();
  EXPECT_NE(gtv.ListaDeAlertas().Text().find("infGTV(") , std::string::npos);
  EXPECT_NE(gtv.ListaDeAlertas().Text().find("Máximo 990"), std::string::npos);
  std::size_t n = 0;
  for (auto p = gtv.XmlEnvio.find("<infGTV>"); p != std::string::npos; p = gtv.XmlEnvio.find("<infGTV>", p + 1)) ++n;
  EXPECT_EQ(n, 991u);
}

// The presumed-credit claim has no published detail schema: the envelope
// validates, each tax's group is written only with both rate and value, and
// the payment declaration is the fixed text, read back whatever a file holds.
TEST(EventoCTe, PresumedCreditClaimGroupsAndDeclaration) {
  TEventoCTe lote;
  TInfEvento& e = Cancelamento(lote, "4.00");
  e.tpEvento = dfe::teSolicApropCredPres;
  e.detEvento = TDetEvento{};
  TDetEvento& d = e.detEvento;
  d.vBCCredPres = 1500;
  d.cCredPres = dfe::cp03;
  d.gIBSCredPres = {2.5, 37.5};
  d.gCBSCredPres = {0, 10};
  lote.GerarXml();
  EXPECT_NE(lote.XmlEnvio.find("<evApropriaCredPres><descEvento>Apropriacao Credito Presumido</descEvento>"
                               "<vBCCredPres>1500.00</vBCCredPres><cCredPres>03</cCredPres><gIBSCredPres>"
                               "<pCredPres>2.5000</pCredPres><vCredPres>37.50</vCredPres></gIBSCredPres>"
                               "</evApropriaCredPres>"),
            std::string::npos)
      << lote.XmlEnvio;

  d.SetDecPag(true);
  EXPECT_NE(d.xDecPag().find("I \u2013 ja ter efetuado"), std::string::npos);
  lote.GerarXml();
  EXPECT_NE(lote.XmlEnvio.find("</gIBSCredPres><xDecPag>Declaro, para fins"), std::string::npos);
  if (schema_sets::Present()) {
    const std::string assinado = test::Empresa()->Assinar(lote.XmlEnvio, "eventoCTe", "infEvento");
    EXPECT_EQ(test::Validar(assinado, "eventoCTe_v4.00.xsd"), "");
    test::Guardar("evApropriaCredPres-evento.xml", assinado);
  }

  // Any declaration text in a file reads as the fixed one.
  std::string xml = lote.XmlEnvio;
  const auto a = xml.find("<xDecPag>") + 9;
  xml.replace(a, xml.find("</xDecPag>") - a, "outra coisa");
  TRetEventoCTe lido;
  lido.XmlRetorno = xml;
  ASSERT_TRUE(lido.LerXml());
  const TDetEvento& l = lido.InfEvento.detEvento;
  EXPECT_TRUE(l.DecPag());
  EXPECT_EQ(l.xDecPag(), d.xDecPag());
  EXPECT_EQ(l.cCredPres, dfe::cp03);
  EXPECT_DOUBLE_EQ(l.gIBSCredPres.vCredPres, 37.5);
  EXPECT_DOUBLE_EQ(l.gCBSCredPres.vCredPres, 0.0);

  // A code outside 01..13 ends the reading.
  xml.replace(xml.find("<cCredPres>03"), 13, "<cCredPres>99");
  TRetEventoCTe ruim;
  ruim.XmlRetorno = xml;
  EXPECT_FALSE(ruim.LerXml());
  d.SetDecPag(false);
  EXPECT_EQ(d.xDecPag(), "");
}

// Groups only the authority files: an MDF-e linked to the CT-e and the
// passage through a fiscal post are read into the detail.
TEST(RetEventoCTe, ReadsTheAuthoritysMdfeAndPassageEvents) {
  const std::string k = test::kChaveCTe;
  TRetEventoCTe r;
  r.XmlRetorno =
      "<eventoCTe versao=\"4.00\"><infEvento Id=\"ID310610" + k + "001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
      "<CNPJ>11222333000181</CNPJ><chCTe>" + k + "</chCTe><dhEvento>2026-03-11T09:30:00-03:00</dhEvento>"
      "<tpEvento>310610</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\">"
      "<evCTeAutorizadoMDFe><descEvento>MDF-e Autorizado</descEvento><MDFe><chMDFe>35260311222333000181580010000000011000000019"
      "</chMDFe><modal>01</modal><dhEmi>2026-03-11T08:00:00-03:00</dhEmi><nProt>935260000000001</nProt>"
      "<dhRecbto>2026-03-11T08:01:00-03:00</dhRecbto></MDFe><emit><CNPJ>11222333000181</CNPJ><IE>123456789</IE>"
      "<xNome>Transportes Teste</xNome></emit></evCTeAutorizadoMDFe></detEvento></infEvento></eventoCTe>";
  ASSERT_TRUE(r.LerXml()) ;
  const TDetEvento& d = r.InfEvento.detEvento;
  EXPECT_EQ(r.InfEvento.tpEvento, dfe::teMDFeAutorizado2);
  EXPECT_EQ(d.MDFe.nProt, "935260000000001");
  EXPECT_EQ(d.MDFe.modal, dfe::mdRodoviario);
  EXPECT_EQ(d.emit.CNPJCPF, "11222333000181");
  EXPECT_EQ(d.emit.xNome, "Transportes Teste");

  // Such a type is never written with a group.
  TEventoCTe lote;
  lote.Versao = "4.00";
  lote.Evento.New().InfEvento = r.InfEvento;
  lote.GerarXml();
  EXPECT_EQ(lote.XmlEnvio.find("evCTeAutorizadoMDFe"), std::string::npos) << lote.XmlEnvio;

  // The MDF-e's modal is required: without it the reading fails.
  std::string sem = r.XmlRetorno;
  sem.erase(sem.find("<modal>01</modal>"), 17);
  TRetEventoCTe falha;
  falha.XmlRetorno = sem;
  EXPECT_FALSE(falha.LerXml());
}

// No detail schema is published for the reversal of a presumed-credit
// claim: the envelope validates and the answer reader takes every field back.
TEST(EventoCTe, PresumedCreditReversalIsWrittenAndReadBack) {
  if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing";
  TEventoCTe lote;
  TInfEvento& e = Cancelamento(lote, "4.00");
  e.tpEvento = dfe::teSolicEstornoApropCredPres;
  e.detEvento = TDetEvento{};
  e.detEvento.nProt = "135260000012345";
  e.detEvento.nProtApropCredPres = "135260000012377";
  e.detEvento.idEvento = "ID211110" + std::string(test::kChaveNFe) + "001";
  e.detEvento.vCredPresIBS = 12.3;
  e.detEvento.vCredPresCBS = 45.6;
  lote.GerarXml();
  const std::string assinado = test::Empresa()->Assinar(lote.XmlEnvio, "eventoCTe", "infEvento");
  EXPECT_EQ(test::Validar(assinado, "eventoCTe_v4.00.xsd"), "");
  EXPECT_NE(assinado.find("<evEstornoApropCredPres><descEvento>Estorno da Apropriacao do Credito Presumido"
                          "</descEvento><nProt>135260000012345</nProt><nProtApropCredPres>135260000012377"
                          "</nProtApropCredPres><idEvento>" + e.detEvento.idEvento +
                          "</idEvento><vCredPresIBS>12.30</vCredPresIBS><vCredPresCBS>45.60</vCredPresCBS>"),
            std::string::npos)
      << assinado;
  TRetEventoCTe lido;
  lido.XmlRetorno = assinado;
  ASSERT_TRUE(lido.LerXml());
  const TDetEvento& d = lido.InfEvento.detEvento;
  EXPECT_EQ(d.nProtApropCredPres, "135260000012377");
  EXPECT_EQ(d.idEvento, e.detEvento.idEvento);
  EXPECT_DOUBLE_EQ(d.vCredPresIBS, 12.3);
  EXPECT_DOUBLE_EQ(d.vCredPresCBS, 45.6);
  test::Guardar("evEstornoApropCredPres-evento.xml", assinado);
}

TEST(EventoCTe, DescriptionsAndOnlyTheFirstEventIsWritten) {
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(dfe::teManifDestDesconhecimento), "DESCONHECIMENTO DA OPERAÇÃO");
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(dfe::teAutCteComplementar), "Autorizado CTe Complementar");
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(dfe::teRegistroPassagemNFe), "Não Definido");
  // The short descriptions keep their own wording, apart from the printed ones.
  struct {
    dfe::TFiscTipoEvento tipo;
    const char* descEvento;
  } curtas[] = {{dfe::teManifDestDesconhecimento, "Resultonhecimento da Operacao"},
                {dfe::teAutCteComplementar, "Autorizado CTe Complemetnar"},
                {dfe::teRegistroPassagemNFe, ""}};
  for (const auto& c : curtas) {
    TInfEvento ev;
    ev.tpEvento = c.tipo;
    EXPECT_EQ(ev.DescEvento(), c.descEvento);
  }
  TEventoCTe lote;
  Cancelamento(lote, "4.00");
  auto& segundo = lote.Evento.New().InfEvento;
  segundo.tpEvento = dfe::teCCe;
  segundo.chCTe = test::kChaveCTe;
  lote.GerarXml();
  EXPECT_EQ(segundo.Id, "");
  EXPECT_EQ(lote.XmlEnvio.find("evCCeCTe"), std::string::npos);
}

TEST(RetEventoCTe, ReadsAnswersProcessedEventsAndRequests) {
  TRetEventoCTe r;
  r.XmlRetorno =
      "<retEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">"
      "<infEvento Id=\"ID135260000012399\"><tpAmb>2</tpAmb><verAplic>SP-CTe</verAplic><cOrgao>35</cOrgao>"
      "<cStat>135</cStat><xMotivo>Evento registrado e vinculado a CT-e</xMotivo><chCTe>" +
      std::string(test::kChaveCTe) +
      "</chCTe><tpEvento>110111</tpEvento><xEvento>Cancelamento</xEvento><nSeqEvento>1</nSeqEvento>"
      "<dhRegEvento>2026-03-11T09:31:00-03:00</dhRegEvento><nProt>135260000012399</nProt></infEvento>"
      "</retEventoCTe>";
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.retEvento.Count(), 1);
  const auto& it = r.retEvento.GetItem(0).RetInfEvento;
  EXPECT_EQ(it.cStat, 135);
  EXPECT_EQ(it.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(it.nProt, "135260000012399");
  EXPECT_EQ(it.XML.rfind("<infEvento", 0), 0u);
  EXPECT_EQ(r.cStat, 135);
  EXPECT_EQ(r.InfEvento.Id, "");

  // A processed event: the request with its detail, then the answer.
  TEventoCTe lote;
  TInfEvento& e = Cancelamento(lote, "4.00");
  e.tpEvento = dfe::tePrestDesacordo;
  e.detEvento.xOBS = "Mercadoria entregue com avaria total";
  lote.GerarXml();
  TRetEventoCTe p;
  p.XmlRetorno = "<procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" + lote.XmlEnvio +
                 r.XmlRetorno.substr(0) + "</procEventoCTe>";
  ASSERT_TRUE(p.LerXml());
  EXPECT_EQ(p.versao, "4.00");
  EXPECT_EQ(p.InfEvento.tpEvento, dfe::tePrestDesacordo);
  EXPECT_EQ(p.InfEvento.detEvento.xOBS, "Mercadoria entregue com avaria total");
  EXPECT_EQ(p.InfEvento.Id, e.Id);
  EXPECT_EQ(p.retEvento.Count(), 1);
  // The observation spelt "xOBS" is taken before "xObs".
  TRetEventoCTe q;
  q.XmlRetorno = dfe::texto::Substituir(p.XmlRetorno, "<xObs>", "<xOBS>Avaria parcial</xOBS><xObs>");
  ASSERT_TRUE(q.LerXml());
  EXPECT_EQ(q.InfEvento.detEvento.xOBS, "Avaria parcial");

  TRetEventoCTe vazio;
  EXPECT_FALSE(vazio.LerXml());
  TRetEventoCTe semAmbiente;
  semAmbiente.XmlRetorno = "<retEventoCTe><infEvento Id=\"X\"><cStat>135</cStat></infEvento></retEventoCTe>";
  EXPECT_FALSE(semAmbiente.LerXml());
  EXPECT_EQ(semAmbiente.retEvento.Count(), 1);  // appended before the failure
}

// One reader given a second document: the detail fields its group does not
// hold come out empty or 0, not those of the first document.
TEST(RetEventoCTe, ASecondDocumentLeavesNoFieldOfTheFirst) {
  TEventoCTe epec;
  TInfEvento& e = Cancelamento(epec, "4.00");
  e.tpEvento = dfe::teEPEC;
  e.detEvento = TDetEvento{};
  e.detEvento.xJust = "Falha de comunicacao com a SEFAZ autorizadora";
  e.detEvento.vICMS = 180;
  e.detEvento.toma = tmDestinatario;
  e.detEvento.UF = "SP";
  e.detEvento.CNPJCPF = "11222333000181";
  e.detEvento.modal = dfe::mdRodoviario;
  e.detEvento.UFIni = "SP";
  e.detEvento.UFFim = "RJ";
  epec.GerarXml();
  TEventoCTe desacordo;
  TInfEvento& d = Cancelamento(desacordo, "4.00");
  d.tpEvento = dfe::tePrestDesacordo;
  d.detEvento = TDetEvento{};
  d.detEvento.xOBS = "Mercadoria entregue com avaria total";
  desacordo.GerarXml();

  TRetEventoCTe r;
  r.XmlRetorno = epec.XmlEnvio;
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.InfEvento.detEvento.UFFim, "RJ");
  ASSERT_EQ(r.InfEvento.detEvento.toma, tmDestinatario);
  r.XmlRetorno = desacordo.XmlEnvio;
  ASSERT_TRUE(r.LerXml());
  const TDetEvento& lido = r.InfEvento.detEvento;
  EXPECT_EQ(lido.xOBS, "Mercadoria entregue com avaria total");
  EXPECT_EQ(lido.xJust, "");
  EXPECT_DOUBLE_EQ(double(lido.vICMS), 0.0);
  EXPECT_EQ(lido.toma, tmRemetente);
  EXPECT_EQ(lido.UF, "");
  EXPECT_EQ(lido.CNPJCPF, "");
  EXPECT_EQ(lido.UFIni, "");
  EXPECT_EQ(lido.UFFim, "");
}

// A detail group read back: the group's content inside an event of the
// given type, whether the reading succeeds, and what the detail holds then.
struct CasoDeGrupo {
  const char* tpEvento;
  const char* grupo;
  const char* conteudo;
  bool lido;
  void (*conferir)(const TDetEvento&);
};

// Each case's event through the answer reader, bare or inside a processed
// event.
void LerGrupos(std::span<const CasoDeGrupo> casos, bool processado) {
  for (const CasoDeGrupo& c : casos) {
    SCOPED_TRACE(c.conteudo);
    std::string evento = std::string("<eventoCTe xmlns=\"") + kNamespaceCTe +
                         "\" versao=\"4.00\"><infEvento Id=\"ID\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><chCTe>" +
                         test::kChaveCTe + "</chCTe><tpEvento>" + c.tpEvento +
                         "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><" + c.grupo + ">" +
                         c.conteudo + "</" + c.grupo + "></detEvento></infEvento></eventoCTe>";
    if (processado)
      evento = std::string("<procEventoCTe xmlns=\"") + kNamespaceCTe + "\" versao=\"4.00\">" + evento +
               "</procEventoCTe>";
    TRetEventoCTe r;
    r.XmlRetorno = evento;
    EXPECT_EQ(r.LerXml(), c.lido);
    if (c.conferir) c.conferir(r.InfEvento.detEvento);
  }
}

// The reader takes every detail field from the event's group, whatever the
// group: a payment, a correction or a presumed credit inside another type's
// group is read, and a bad modal or credit code there ends the reading.
TEST(RetEventoCTe, EveryDetailFieldIsReadFromTheGroupWhateverItsType) {
  const CasoDeGrupo casos[] = {
      {"110111", "evCancCTe", "<descEvento>Cancelamento</descEvento><nProt>135260000012345</nProt><modal>99</modal>",
       false, nullptr},
      {"110111", "evCancCTe", "<descEvento>Cancelamento</descEvento><cCredPres>99</cCredPres>", false, nullptr},
      {"110180", "evCECTe",
       "<descEvento>Comprovante de Entrega do CT-e</descEvento><nProt>135260000012345</nProt>"
       "<infCorrecao><grupoAlterado>ide</grupoAlterado><campoAlterado>natOp</campoAlterado>"
       "<valorAlterado>FRETE</valorAlterado></infCorrecao>"
       "<xJustMotivo>Portaria fechada no horario</xJustMotivo><modal>02</modal>"
       "<pgto nPag=\"2\" idTransacao=\"T1\"><tpMeioPgto>17</tpMeioPgto></pgto>"
       "<gCBSCredPres><pCredPres>1.5</pCredPres><vCredPres>3.25</vCredPres></gCBSCredPres><xDecPag>x</xDecPag>",
       true,
       [](const TDetEvento& d) {
         EXPECT_EQ(d.nProt, "135260000012345");
         ASSERT_EQ(d.infCorrecao.Count(), 1);
         EXPECT_EQ(d.infCorrecao[0].valorAlterado, "FRETE");
         EXPECT_EQ(d.xJustMotivo, "Portaria fechada no horario");
         EXPECT_EQ(d.modal, dfe::mdAereo);
         EXPECT_EQ(d.pgto.nPag, 2);
         EXPECT_EQ(d.pgto.idTransacao, "T1");
         EXPECT_EQ(d.pgto.tpMeioPgto, "17");
         EXPECT_DOUBLE_EQ(d.gCBSCredPres.vCredPres, 3.25);
         EXPECT_TRUE(d.DecPag());
       }},
  };
  LerGrupos(casos, false);
  // The observation is taken whole, as the group holds it.
  TEventoCTe lote;
  TInfEvento& e = Cancelamento(lote, "4.00");
  e.tpEvento = dfe::tePrestDesacordo;
  e.detEvento.xOBS = std::string(300, 'a');
  lote.GerarXml();
  TRetEventoCTe r;
  r.XmlRetorno = lote.XmlEnvio;
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.InfEvento.detEvento.xOBS, std::string(300, 'a'));
}

// The detail's values convert as the element reader converts a node: an
// amount with "," or "." (the last one the decimal point), an integer from
// the digits of its text, a date with "-" only (one with "." ends the
// reading). Each case reads a group of its type from a processed event.
TEST(RetEventoCTe, DetailValuesConvertAsTheElementReader) {
  const CasoDeGrupo casos[] = {
      {"110113", "evEPECCTe",
       "<vICMS>10,50</vICMS><vICMSST>0,5</vICMSST><vTPrest>1.234,56</vTPrest><vCarga>2.500.00</vCarga>", true,
       [](const TDetEvento& d) {
         EXPECT_DOUBLE_EQ(static_cast<double>(d.vICMS), 10.5);
         EXPECT_DOUBLE_EQ(static_cast<double>(d.vICMSST), 0.5);
         EXPECT_DOUBLE_EQ(static_cast<double>(d.vTPrest), 1234.56);
         EXPECT_DOUBLE_EQ(static_cast<double>(d.vCarga), 2500);  // the last "." the decimal point
       }},
      {"110190", "evIECTe",
       "<dhTentativaEntrega>2026-03-12T10:15:00-04:00</dhTentativaEntrega><nTentativa>-2</nTentativa>"
       "<latitude>-3,119028</latitude><longitude>-60.021731</longitude>",
       true,
       [](const TDetEvento& d) {
         EXPECT_EQ(d.dhTentativaEntrega, dfe::EncodeDateTime(2026, 3, 12, 10, 15, 0));
         EXPECT_EQ(d.nTentativa, 2);
         EXPECT_DOUBLE_EQ(d.latitude, -3.119028);
         EXPECT_DOUBLE_EQ(d.longitude, -60.021731);
       }},
      {"110190", "evIECTe", "<nTentativa>3a</nTentativa>", true,
       [](const TDetEvento& d) { EXPECT_EQ(d.nTentativa, 3); }},
      {"110110", "evCCeCTe",
       "<infCorrecao><grupoAlterado>ide</grupoAlterado><nroItemAlterado>-2</nroItemAlterado></infCorrecao>", true,
       [](const TDetEvento& d) {
         ASSERT_EQ(d.infCorrecao.Count(), 1);
         EXPECT_EQ(d.infCorrecao[0].nroItemAlterado, 2);
       }},
      {"110170", "evGTV",
       "<infGTV><dEmi>2026-03-09</dEmi><nDV>7a</nDV><qCarga>3,25</qCarga>"
       "<infEspecie><tpEspecie>1</tpEspecie><vEspecie>10,50</vEspecie></infEspecie></infGTV>",
       true,
       [](const TDetEvento& d) {
         ASSERT_EQ(d.infGTV.Count(), 1);
         EXPECT_EQ(d.infGTV[0].dEmi, dfe::EncodeDateTime(2026, 3, 9));
         EXPECT_EQ(d.infGTV[0].nDV, 7);
         EXPECT_DOUBLE_EQ(static_cast<double>(d.infGTV[0].qCarga), 3.25);
         ASSERT_EQ(d.infGTV[0].infEspecie.Count(), 1);
         EXPECT_DOUBLE_EQ(static_cast<double>(d.infGTV[0].infEspecie[0].vEspecie), 10.5);
       }},
      {"510630", "evCTeRegPassagemAutoMDFe", "<cUFTransito>-35</cUFTransito><cUnidFiscal>12a3</cUnidFiscal>", true,
       [](const TDetEvento& d) {
         EXPECT_EQ(d.cUFTransito, 35);
         EXPECT_EQ(d.cUnidFiscal, 123);
       }},
      {"110300", "evVincPgto", "<pgto nPag=\"-2\" idTransacao=\"T1\"><tpMeioPgto>17</tpMeioPgto></pgto>", true,
       [](const TDetEvento& d) { EXPECT_EQ(d.pgto.nPag, 2); }},
      {"211110", "evApropriaCredPres",
       "<vBCCredPres>100,25</vBCCredPres><gIBSCredPres><pCredPres>1,5</pCredPres><vCredPres>1,50</vCredPres>"
       "</gIBSCredPres>",
       true,
       [](const TDetEvento& d) {
         EXPECT_DOUBLE_EQ(d.vBCCredPres, 100.25);
         EXPECT_DOUBLE_EQ(d.gIBSCredPres.pCredPres, 1.5);
         EXPECT_DOUBLE_EQ(d.gIBSCredPres.vCredPres, 1.5);
       }},
      {"211111", "evEstornoApropCredPres", "<vCredPresIBS>2,75</vCredPresIBS><vCredPresCBS>1.5</vCredPresCBS>", true,
       [](const TDetEvento& d) {
         EXPECT_DOUBLE_EQ(d.vCredPresIBS, 2.75);
         EXPECT_DOUBLE_EQ(d.vCredPresCBS, 1.5);
       }},
      {"110180", "evCECTe", "<dhEntrega>2026.03.12T10:15:00-04:00</dhEntrega>", false, nullptr},
      {"110170", "evGTV", "<infGTV><dEmi>2026.03.09</dEmi></infGTV>", false, nullptr},
  };
  LerGrupos(casos, true);
}

TEST(RetConsSitCTe, ReadsProtocolAndEvents) {
  TRetConsSitCTe r;
  r.XmlRetorno =
      "<retConsSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
      "<verAplic>SP-CTe</verAplic><cStat>101</cStat><xMotivo>Cancelamento de CT-e homologado</xMotivo><cUF>35</cUF>"
      "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP-CTe</verAplic><chCTe>" +
      std::string(test::kChaveCTe) +
      "</chCTe><dhRecbto>2026-03-10T10:21:05-03:00</dhRecbto><nProt>135260000012345</nProt><digVal>AAAA</digVal>"
      "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>"
      "<procEventoCTe versao=\"4.00\"><eventoCTe versao=\"4.00\"><infEvento Id=\"ID1\"><cOrgao>35</cOrgao>"
      "<tpAmb>2</tpAmb><chCTe>" +
      std::string(test::kChaveCTe) +
      "</chCTe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></eventoCTe></procEventoCTe>"
      "</retConsSitCTe>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.cStat, 101);
  EXPECT_EQ(r.protCTe.nProt, "135260000012345");
  EXPECT_EQ(r.protCTe.cStat, 100);
  EXPECT_EQ(r.XMLprotCTe.rfind("<protCTe", 0), 0u);
  // The protocol wraps a CT-e: cteProc of the service's version around CTe.
  r.protCTe.XML_DFe = "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte Id=\"CTe1\"/></CTe>";
  r.protCTe.XML_prot = r.XMLprotCTe;
  const std::string proc = r.protCTe.GerarXML();
  EXPECT_EQ(proc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" "
                       "versao=\"4.00\"><CTe xmlns",
                       0),
            0u)
      << proc;
  EXPECT_NE(proc.find("</protCTe></cteProc>"), std::string::npos) << proc;
  ASSERT_EQ(r.procEventoCTe.Count(), 1);
  EXPECT_EQ(r.procEventoCTe.GetItem(0).RetEventoCTe.InfEvento.tpEvento, dfe::teCancelamento);
  EXPECT_FALSE(r.procEventoCTe.GetItem(0).RetEventoCTe.XML.empty());

  // An answer without its environment fails once the version and the
  // application's version are read.
  TRetConsSitCTe sem;
  sem.XmlRetorno = "<retConsSitCTe versao=\"4.00\"><verAplic>SP-CTe</verAplic><cStat>100</cStat></retConsSitCTe>";
  EXPECT_FALSE(sem.LerXml());
  EXPECT_EQ(sem.versao, "4.00");
  EXPECT_EQ(sem.verAplic, "SP-CTe");
  EXPECT_EQ(sem.cStat, 0);
}

}  // namespace
}  // namespace quinvo::cte

namespace quinvo::cte {
namespace {

// The protocol is read only from the answers that carry one; the old-style
// voiding result only from a voided CT-e's answer.
TEST(RetConsSitCTe, ProtocolAndVoidingOnlyForTheirStatuses) {
  const std::string k = test::kChaveCTe;
  auto resposta = [&](int cStat, const std::string& nProt, const std::string& extra) {
    return "<retConsSitCTe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>" + std::to_string(cStat) +
           "</cStat><xMotivo>x</xMotivo><cUF>35</cUF><protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chCTe>" + k +
           "</chCTe><nProt>" + nProt + "</nProt><cStat>100</cStat><infFisco><cMsg>7</cMsg><xMsg>aviso</xMsg>"
           "</infFisco></infProt></protCTe>" + extra + "</retConsSitCTe>";
  };
  TRetConsSitCTe r;
  r.XmlRetorno = resposta(100, "135260000000001", "");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.protCTe.nProt, "135260000000001");
  EXPECT_EQ(r.protCTe.cMsg, 7);
  EXPECT_EQ(r.protCTe.xMsg, "aviso");
  EXPECT_EQ(r.retCancCTe.cStat, 0);
  const std::string antes = r.XMLprotCTe;

  // 217: the protocol in the answer is not taken; the earlier one stays.
  r.XmlRetorno = resposta(217, "135260000000002", "");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.cStat, 217);
  EXPECT_EQ(r.protCTe.nProt, "135260000000001");
  EXPECT_EQ(r.XMLprotCTe, antes);

  const std::string canc = "<infCanc><tpAmb>2</tpAmb><cStat>101</cStat><xMotivo>Cancelado</xMotivo><chCTe>" + k +
                           "</chCTe><nProt>135260000000009</nProt></infCanc>";
  r.XmlRetorno = resposta(101, "135260000000003", canc);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.retCancCTe.cStat, 101);
  EXPECT_EQ(r.retCancCTe.nProt, "135260000000009");
  // The same group in an authorised CT-e's answer is not a voiding.
  r.XmlRetorno = resposta(100, "135260000000003", canc);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.retCancCTe.cStat, 0);
}

}  // namespace
}  // namespace quinvo::cte
