// The groups of the Fortaleza layout that the ABRASF 1 writer adds with
// LayoutFortaleza on: Eventos, Exportacao and IbsCbs under the layout's
// own element names.
#include "dfe/text/fiscal_text.h"
#include "nfse/abrasf/national_groups.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/model/code_tables.h"

namespace quinvo::nfse {

using namespace dfe;

// Gives null when the layout is off or the event has no name, even if dates or an address are
// filled in. In the Campo calls the three numbers are the shortest length, the longest length and
// the occurrences, where 0 marks an optional field such as Complemento.
TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarEvento() {
  const TEvento& ev = NFSe.Servico.Evento;
  if (!LayoutFortaleza || ev.xNome.empty()) return nullptr;
  auto e = CreateElement("Eventos");
  // A plain pointer for the calls below; e keeps ownership until it is returned.
  TFiscXmlNode* n = e.get();
  Campo(n, tcStr, "#1", "NomeEvento", 1, 255, 1, ev.xNome, "Nome do evento");
  Campo(n, tcDatHor, "#1", "DataInicioEvento", 10, 10, 1, ev.dtIni, "Início do evento");
  Campo(n, tcDatHor, "#1", "DataFimEvento", 10, 10, 1, ev.dtFim, "Fim do evento");
  Campo(n, tcStr, "#1", "IdentificacaoEvento", 1, 30, 1, ev.idAtvEvt, "Identificação do evento");
  const TEndereco& a = ev.Endereco;
  // Endereco names two levels in this layout: the group made here and, inside it, the street.
  // LerEvento reads the same nesting back. The group is appended without a test, so an event
  // without address data still gets it.
  auto x = CreateElement("Endereco");
  Campo(x.get(), tcStr, "#1", "Endereco", 1, 255, 1, a.Endereco, "Logradouro");
  Campo(x.get(), tcStr, "#1", "Numero", 1, 60, 1, a.Numero, "Número");
  Campo(x.get(), tcStr, "#1", "Complemento", 1, 60, 0, a.Complemento, "Complemento");
  Campo(x.get(), tcStr, "#1", "Bairro", 1, 60, 1, a.Bairro, "Bairro");
  Campo(x.get(), tcStr, "#1", "CodigoMunicipio", 1, 7, 1, a.CodigoMunicipio, "Município");
  Campo(x.get(), tcStr, "#1", "Uf", 1, 60, 1, a.UF, "UF");
  Campo(x.get(), tcStr, "#1", "Cep", 8, 8, 1, a.CEP, "CEP");
  n->AppendChild(std::move(x));
  return e;
}

// The currency is the switch for the whole group: with tpMoeda at 0 or below the result is null,
// whatever the other export fields hold.
TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarComercioExterior() {
  const TComExterior& c = NFSe.Servico.comExt;
  if (!LayoutFortaleza || c.tpMoeda <= 0) return nullptr;
  auto e = CreateElement("Exportacao");
  TFiscXmlNode* n = e.get();
  Campo(n, tcStr, "#1", "ModoPrestacao", 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao), "Modo de prestação");
  Campo(n, tcStr, "#1", "VinculoPrestacao", 1, 1, 1, vincPrestToStr(c.vincPrest), "Vínculo");
  // The model's own currency code is converted here to the ISO 4217 number, which is what the
  // element carries.
  Campo(n, tcInt, "#1", "TipoMoeda", 3, 3, 1, static_cast<long long>(CodigoMoedaToISO4217(c.tpMoeda)), "Moeda");
  Campo(n, tcDe2, "#1", "ValorServicoExportacao", 1, 15, 1, c.vServMoeda, "Valor na moeda");
  Campo(n, tcStr, "#1", "MecanismoComexPrestador", 2, 2, 1, mecAFComexPToStr(c.mecAFComexP), "Mecanismo do prestador");
  Campo(n, tcStr, "#1", "MecanismoComexTomador", 2, 2, 1, mecAFComexTToStr(c.mecAFComexT), "Mecanismo do tomador");
  Campo(n, tcStr, "#1", "MovimentacaoTempBens", 1, 1, 1, MovTempBensToStr(c.movTempBens), "Movimentação de bens");
  Campo(n, tcStr, "#1", "NumeroDeclaracao", 1, 12, 0, c.nDI, "Declaração de importação");
  Campo(n, tcStr, "#1", "NumeroRegistro", 1, 12, 0, c.nRE, "Registro de exportação");
  Campo(n, tcInt, "#1", "Mdic", 1, 1, 1, static_cast<long long>(c.mdic), "MDIC");
  return e;
}

// The Ginfes layout: the incidence data after the core's values group.
TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarXMLValoresIBSCBS(const Tvalorestrib& v) {
  // The base class builds the group first, since the incidence data goes behind its content. It
  // may give null, and then there is nothing to add to.
  auto e = TNFSeWClass::GerarXMLValoresIBSCBS(v);
  if (GruposNacionais && e) AcrescentarIncidenciaIBSCBS(*this, e.get(), NFSe);
  return e;
}

TFiscXmlNodePtr TNFSeW_ABRASFv1::GerarXMLIBSCBS(const TIBSCBSDPS& g) {
  // Other layouts keep the base class's group. From here on the result is not null: Valores with
  // TributosIbsCbs and GrupoIbsCbs is built even when the optional groups are all left out.
  if (!LayoutFortaleza) return TNFSeWClass::GerarXMLIBSCBS(g);
  auto e = CreateElement("IbsCbs");
  TFiscXmlNode* n = e.get();
  Campo(n, tcStr, "#1", "CodigoIndicadorFinalidadeNFSe", 1, 1, 0, finNFSeToStr(g.finNFSe), "Finalidade");
  Campo(n, tcStr, "#1", "CodigoIndicadorOperacaoUsoConsumoPessoal", 1, 1, 0, indFinalToStr(g.indFinal), "Uso pessoal");
  Campo(n, tcStr, "#1", "CodigoIndicadorOperacao", 6, 6, 0, g.cIndOp, "Indicador da operação");
  Campo(n, tcStr, "#1", "TipoOp", 1, 1, 0, tpOperGovNFSeToStr(g.tpOper), "Tipo de operação");
  // An empty list writes no group at all, rather than an empty element.
  if (!g.gRefNFSe.Empty()) {
    // The one group of the layout written without its prefix.
    auto r = Document().CreateElement("GrupoNFSeReferenciada");
    // 99 keys pass and 100 raise the alert. The loop below still writes each key, so the alert
    // does not shorten the document.
    if (g.gRefNFSe.Count() >= 100)
      wAlerta("BB02", "GrupoNFSeReferenciada", "Chave da NFS-e referenciada",
              "Número de ocorrências maior que o máximo permitido - Máximo 99");
    for (int i = 0; i < g.gRefNFSe.Count(); ++i)
      Campo(r.get(), tcStr, "#1", "ChaveNFSeReferenciada", 50, 50, 1, g.gRefNFSe.Items(i).refNFSe,
            "Chave da NFS-e referenciada");
    n->AppendChild(std::move(r));
  }
  Campo(n, tcStr, "#1", "TipoEnteGovernamental", 1, 1, 0, tpEnteGovToStr(g.tpEnteGov), "Ente governamental");
  // The occurrences come from the member NrOcorrindDest and not from a constant, so the writer's
  // settings decide whether this field is optional. CodigoCreditoPresumido further down works the
  // same way with NrOcorrcCredPres.
  Campo(n, tcStr, "#1", "IndDest", 1, 1, NrOcorrindDest, indDestToStr(g.indDest), "Destinatário");
  const TDadosdaPessoa& d = g.dest;
  // The name decides: a recipient with just a CNPJ or NIF is not written, and GerarDest can switch
  // the group off for a named one too.
  if (!d.xNome.empty() && GerarDest) {
    auto x = CreateElement("Destinatario");
    // A recipient without CPF or CNPJ gets no empty CpfCnpj group; NIF or the reason for its
    // absence follows in any case.
    if (!d.CNPJCPF.empty()) x->AppendChild(GerarCPFCNPJ(d.CNPJCPF));
    Campo(x.get(), tcStr, "#1", "Nif", 1, 40, 0, d.NIF, "NIF");
    Campo(x.get(), tcStr, "#1", "NaoNif", 1, 1, 0, NaoNIFToStr(d.cNaoNIF),
          "Motivo da falta do NIF");
    Campo(x.get(), tcStr, "#1", "Nome", 1, 300, 1, d.xNome, "Nome");
    const Tender& a = d.ender;
    // A city code or a country code opens the address. A street alone does not, so an address with
    // both codes at 0 is left out entirely.
    if (a.endNac.cMun != 0 || a.endExt.cPais != 0) {
      auto en = CreateElement("Endereco");
      Campo(en.get(), tcStr, "#1", "Endereco", 1, 255, 1, a.xLgr, "Logradouro");
      Campo(en.get(), tcStr, "#1", "Numero", 1, 60, 1, a.nro, "Número");
      Campo(en.get(), tcStr, "#1", "Complemento", 1, 156, 0, a.xCpl, "Complemento");
      Campo(en.get(), tcStr, "#1", "Bairro", 1, 60, 1, a.xBairro, "Bairro");
      Campo(en.get(), tcInt, "#1", "CodigoMunicipio", 7, 7, 1, static_cast<long long>(a.endNac.cMun), "Município");
      Campo(en.get(), tcStr, "#1", "Uf", 2, 2, 0, a.endNac.UF, "UF");
      Campo(en.get(), tcStr, "#1", "Cep", 8, 8, 1, a.endNac.CEP, "CEP");
      x->AppendChild(std::move(en));
    }
    if (!d.fone.empty() || !d.email.empty()) {
      auto c = CreateElement("Contato");
      // Punctuation is removed before the length is checked against 11: (85) 3000-0000 becomes
      // 8530000000, which has 10 digits.
      Campo(c.get(), tcStr, "#46", "Telefone", 1, 11, 0, texto::SomenteNumeros(d.fone), "Telefone");
      Campo(c.get(), tcStr, "#47", "Email", 1, 80, 0, d.email, "Endereço de E-mail");
      x->AppendChild(std::move(c));
    }
    n->AppendChild(std::move(x));
  }
  // A cCIB satisfies both halves of the condition by itself. Without it, the street and one of the
  // two postal codes are needed together, so a street alone writes no Imovel.
  const TDadosimovel& im = g.imovel;
  // A property by its code or its street, and then by its code or a postal code.
  if ((!im.cCIB.empty() || !im.ender.xLgr.empty()) &&
      (!im.cCIB.empty() || !im.ender.CEP.empty() || !im.ender.endExt.cEndPost.empty())) {
    auto x = CreateElement("Imovel");
    Campo(x.get(), tcStr, "#1", "InscImobFisc", 1, 30, 0, im.inscImobFisc, "Inscrição imobiliária");
    // The code takes the place of the address: when cCIB is filled in, the address is not written
    // even if the model holds one.
    if (!im.cCIB.empty()) {
      Campo(x.get(), tcStr, "#1", "CodigoCIB", 1, 8, 1, im.cCIB, "CIB");
    } else {
      const TenderImovel& a = im.ender;
      auto en = CreateElement("Endereco");
      Campo(en.get(), tcStr, "#1", "Endereco", 1, 255, 1, a.xLgr, "Logradouro");
      Campo(en.get(), tcStr, "#1", "Numero", 1, 60, 1, a.nro, "Número");
      Campo(en.get(), tcStr, "#1", "Complemento", 1, 156, 0, a.xCpl, "Complemento");
      Campo(en.get(), tcStr, "#1", "Bairro", 1, 60, 1, a.xBairro, "Bairro");
      Campo(en.get(), tcInt, "#1", "CodigoMunicipio", 7, 7, 1, static_cast<long long>(a.CodigoMunicipio), "Município");
      Campo(en.get(), tcStr, "#1", "Uf", 2, 2, 0, a.UF, "UF");
      Campo(en.get(), tcStr, "#1", "Cep", 8, 8, 1, a.CEP, "CEP");
      x->AppendChild(std::move(en));
    }
    n->AppendChild(std::move(x));
  }
  // Valores: the documents of reimbursements and transfers, then the taxes.
  auto val = CreateElement("Valores");
  // Only this list decides about GrupoReeRepRes; the taxes after it are written with or without
  // documents.
  const auto& docs = g.valores.gReeRepRes.documentos;
  if (!docs.Empty()) {
    auto r = CreateElement("GrupoReeRepRes");
    for (int i = 0; i < docs.Count(); ++i) {
      const auto& d2 = docs.Items(i);
      auto doc = CreateElement("Documentos");
      // One document gets at most one of the three identification groups, and the first match
      // wins: an electronic key, then a city code above 0, then a number. With a key and a number
      // both filled in, the key alone is written. A document that matches none still gets its
      // dates, type and value below.
      if (!d2.dFeNacional.ChaveDFe.empty()) {
        auto x = CreateElement("DocumentosFiscaisEletronicos");
        Campo(x.get(), tcStr, "#1", "TipoChaveDFe", 1, 1, 1, tipoChaveDFeToStr(d2.dFeNacional.tipoChaveDFe), "Tipo");
        Campo(x.get(), tcStr, "#1", "DescTipoChaveDFe", 1, 255, 0, d2.dFeNacional.xtipoChaveDFe, "Descrição");
        Campo(x.get(), tcStr, "#1", "ChaveDFe", 1, 50, 1, d2.dFeNacional.ChaveDFe, "Chave");
        doc->AppendChild(std::move(x));
      } else if (d2.docFiscalOutro.cMunDocFiscal > 0) {
        auto x = CreateElement("DocumentosFiscaisOutro");
        Campo(x.get(), tcInt, "#1", "CodigoMunicipioDocFiscal", 7, 7, 1,
              static_cast<long long>(d2.docFiscalOutro.cMunDocFiscal), "Município");
        Campo(x.get(), tcStr, "#1", "NumeroDocumentoFiscal", 1, 255, 1, d2.docFiscalOutro.nDocFiscal, "Número");
        // The element has the same name as the description in the electronic group, but here it
        // carries xDocFiscal. The reader takes it back into that field.
        Campo(x.get(), tcStr, "#1", "DescTipoChaveDFe", 1, 255, 1, d2.docFiscalOutro.xDocFiscal, "Descrição");
        doc->AppendChild(std::move(x));
      } else if (!d2.docOutro.nDoc.empty()) {
        auto x = CreateElement("DocumentosOutro");
        Campo(x.get(), tcStr, "#1", "NumeroDocumentoOutro", 1, 255, 1, d2.docOutro.nDoc, "Número");
        Campo(x.get(), tcStr, "#1", "DescDocumentoOutro", 1, 255, 1, d2.docOutro.xDoc, "Descrição");
        doc->AppendChild(std::move(x));
      }
      // As with the recipient, the name decides: a supplier known by its number alone is left out.
      if (!d2.fornec.xNome.empty()) {
        auto x = CreateElement("Fornecedor");
        if (!d2.fornec.CNPJCPF.empty()) x->AppendChild(GerarCPFCNPJ(d2.fornec.CNPJCPF));
        Campo(x.get(), tcStr, "#1", "Nif", 1, 40, 0, d2.fornec.NIF, "NIF");
        Campo(x.get(), tcStr, "#1", "NaoNif", 1, 1, 0, NaoNIFToStr(d2.fornec.cNaoNIF), "Motivo da falta do NIF");
        Campo(x.get(), tcStr, "#1", "Nome", 1, 150, 1, d2.fornec.xNome, "Nome");
        doc->AppendChild(std::move(x));
      }
      Campo(doc.get(), tcDatHor, "#1", "DataEmissaoDocumento", 10, 20, 1, d2.dtEmiDoc, "Emissão");
      Campo(doc.get(), tcDatHor, "#1", "DataCompetenciaDocumento", 10, 20, 1, d2.dtCompDoc, "Competência");
      Campo(doc.get(), tcStr, "#1", "TipoReeRepRes", 2, 2, 1, tpReeRepResToStr(d2.tpReeRepRes), "Tipo");
      Campo(doc.get(), tcStr, "#1", "DescTipoReeRepRes", 0, 150, 0, d2.xTpReeRepRes, "Descrição");
      Campo(doc.get(), tcDe2, "#1", "ValorReeRepRes", 1, 15, 1, d2.vlrReeRepRes, "Valor");
      // Ownership of doc passes to the group here, so its fields and subgroups have to be complete
      // before this line.
      r->AppendChild(std::move(doc));
    }
    // The layout's limit counts the deduction documents of the service.
    if (NFSe.Servico.Valores.DocDeducao.Count() > 1000)
      wAlerta("#1", "Documentos", "", "Número de ocorrências maior que o máximo permitido - Máximo 1000");
    val->AppendChild(std::move(r));
  }
  const TgIBSCBS& gi = g.valores.trib.gIBSCBS;
  auto trib = CreateElement("TributosIbsCbs");
  auto grupo = CreateElement("GrupoIbsCbs");
  Campo(grupo.get(), tcStr, "#1", "CST", 3, 3, 0, CSTIBSCBSToStr(gi.CST), "CST");
  Campo(grupo.get(), tcStr, "#1", "CodigoClassTrib", 6, 6, 1, gi.cClassTrib, "Classificação tributária");
  Campo(grupo.get(), tcStr, "#1", "CodigoCreditoPresumido", 2, 2, NrOcorrcCredPres, cCredPresToStr(gi.cCredPres),
        "Crédito presumido");
  // Two conditions have to hold: a regular CST other than cstNenhum in the model, and
  // GerarTribRegular in the writer. A class code without a CST is not written.
  if (gi.gTribRegular.CSTReg != cstNenhum && GerarTribRegular) {
    auto x = CreateElement("GrupoInfoTributacaoRegular");
    Campo(x.get(), tcStr, "#1", "CodigoSitTribReg", 3, 3, 0, CSTIBSCBSToStr(gi.gTribRegular.CSTReg), "CST regular");
    Campo(x.get(), tcStr, "#1", "CodigoClassTribReg", 6, 6, 1, gi.gTribRegular.cClassTribReg, "Classificação regular");
    grupo->AppendChild(std::move(x));
  }
  // One percentage above 0 opens the group, and then all three are written. With pDifUF at 10 and
  // the others at 0, the document shows 10, 0 and 0.
  if ((gi.gDif.pDifUF > 0 || gi.gDif.pDifMun > 0 || gi.gDif.pDifCBS > 0) && GerargDif) {
    auto x = CreateElement("GrupoDiferimento");
    Campo(x.get(), tcDe2, "#1", "PercentualDiferimentoIbsUf", 1, 15, 1, gi.gDif.pDifUF, "Diferimento IBS UF");
    Campo(x.get(), tcDe2, "#1", "PercentualDiferimentoIbsMun", 1, 15, 1, gi.gDif.pDifMun, "Diferimento IBS município");
    Campo(x.get(), tcDe2, "#1", "PercentualDiferimentoCbs", 1, 15, 1, gi.gDif.pDifCBS, "Diferimento CBS");
    grupo->AppendChild(std::move(x));
  }
  // The nesting closes from the inside out: grupo into trib, trib into val, val into the root.
  // Each move empties its pointer, so anything added to one of these elements has to come before
  // its line.
  trib->AppendChild(std::move(grupo));
  val->AppendChild(std::move(trib));
  n->AppendChild(std::move(val));
  return e;
}

}  // namespace quinvo::nfse

// ---- the reader ---------------------------------------------------------------

namespace quinvo::nfse {

namespace {

// The CPF or CNPJ of a party: inside its CpfCnpj group as this layout
// writes it, or as a direct child.
std::string CpfCnpjDe(const TFiscXmlNode* n) {
  // The first text that is not empty wins. The CpfCnpj group is searched before the party itself,
  // and in each place the names are tried in the listed order, so an empty Cnpj element does not
  // hide a filled Cpf.
  for (const TFiscXmlNode* c : {Filho(n, "CpfCnpj"), n})
    for (const char* nome : {"Cnpj", "Cpf", "CNPJ", "CPF"})
      if (std::string v = Texto(c, nome); !v.empty()) return v;
  return {};
}

// Values as the XML reader converts them: an integer from its digits, a
// two-place decimal, a date in the year-first or day-first forms; an absent
// element gives 0 or the zero date.
int Inteiro(const TFiscXmlNode* n, std::string_view nome) {
  return dfe::ObterConteudoTag(Filho(n, nome), tcInt).AsInteger();
}
double Valor(const TFiscXmlNode* n, std::string_view nome) {
  // An absent percentage or amount therefore reads as 0, which the writer's tests for values above
  // 0 take as not given.
  return dfe::ObterConteudoTag(Filho(n, nome), tcDe2).AsDouble();
}
TDateTime Data(const TFiscXmlNode* n, std::string_view nome) {
  return dfe::ObterConteudoTag(Filho(n, nome), tcDatHor).AsDateTime();
}

// The reason for a missing NIF: its converter's value (the first one for
// a text it does not know).
TNaoNIF NaoNif(const TFiscXmlNode* n) {
  // ok is required by the converter and not looked at afterwards: an unknown reason does not stop
  // the reading, unlike an unknown code in LerIbsCbsFortaleza.
  bool ok = false;
  return StrToNaoNIF(ok, Texto(n, "NaoNif"));
}

}  // namespace

void TNFSeR_ABRASFv1::LerEvento(No n) {
  // With another layout e stays null, so an Eventos element is ignored and the event in the model
  // is left as it was.
  No e = LayoutFortaleza ? Filho(n, "Eventos") : nullptr;
  if (!e) return;
  auto& ev = NFSe.Servico.Evento;
  ev.xNome = Texto(e, "NomeEvento");
  ev.dtIni = Data(e, "DataInicioEvento");
  ev.dtFim = Data(e, "DataFimEvento");
  ev.idAtvEvt = Texto(e, "IdentificacaoEvento");
  // Without an address group the address fields keep their earlier values, whereas the four fields
  // above are assigned even when their elements are absent.
  if (No a = Filho(e, "Endereco")) {
    auto& x = ev.Endereco;
    x.Endereco = Texto(a, "Endereco");
    x.Numero = Texto(a, "Numero");
    x.Complemento = Texto(a, "Complemento");
    x.Bairro = Texto(a, "Bairro");
    x.CodigoMunicipio = Texto(a, "CodigoMunicipio");
    x.UF = Texto(a, "Uf");
    x.CEP = Texto(a, "Cep");
  }
}

// Every code through its enumeration's converter: a code it does not know
// raises its error and ends the reading.
void TNFSeR_ABRASFv1::LerIbsCbsFortaleza(No n) {
  // Without the group, NFSe.IBSCBS is left untouched.
  if (!n) return;
  TIBSCBSDPS& g = NFSe.IBSCBS;
  // The text goes straight to the converter, so a missing element is converted too, as the text
  // Texto gives for it. The writer marks several of these codes as optional, which makes that case
  // an ordinary one.
  g.finNFSe = StrTofinNFSe(Texto(n, "CodigoIndicadorFinalidadeNFSe"));
  g.indFinal = StrToindFinal(Texto(n, "CodigoIndicadorOperacaoUsoConsumoPessoal"));
  g.cIndOp = Texto(n, "CodigoIndicadorOperacao");
  g.tpOper = StrTotpOperGovNFSe(Texto(n, "TipoOp"));
  g.tpEnteGov = dfe::StrTotpEnteGov(Texto(n, "TipoEnteGovernamental"));
  g.indDest = StrToindDest(Texto(n, "IndDest"));
  // The keys by their local name: the layout writes them under its prefix.
  if (No r = Filho(n, "GrupoNFSeReferenciada"))
    for (const TFiscXmlNode* c : r->Childrens())
      if (c->NodeType() == ntElement && c->LocalName() == "ChaveNFSeReferenciada")
        g.gRefNFSe.New().refNFSe = texto::TrimFisc(c->AsString());
  if (No d = Filho(n, "Destinatario")) {
    auto& p = g.dest;
    // The helper accepts the number inside CpfCnpj, as the writer nests it, and directly under
    // Destinatario.
    p.CNPJCPF = CpfCnpjDe(d);
    p.NIF = Texto(d, "Nif");
    p.cNaoNIF = NaoNif(d);
    p.xNome = Texto(d, "Nome");
    if (No a = Filho(d, "Endereco")) {
      p.ender.xLgr = Texto(a, "Endereco");
      p.ender.nro = Texto(a, "Numero");
      p.ender.xCpl = Texto(a, "Complemento");
      p.ender.xBairro = Texto(a, "Bairro");
      // The city goes to endNac.cMun, the field the writer writes from and tests; a code other
      // than 0 lets the address be written again.
      p.ender.endNac.cMun = Inteiro(a, "CodigoMunicipio");
      p.ender.endNac.UF = Texto(a, "Uf");
      p.ender.endNac.CEP = Texto(a, "Cep");
    }
    if (No c = Filho(d, "Contato")) {
      p.fone = Texto(c, "Telefone");
      p.email = Texto(c, "Email");
    }
  }
  if (No i = Filho(n, "Imovel")) {
    g.imovel.inscImobFisc = Texto(i, "InscImobFisc");
    // Both the code and the address are read when present, although the writer puts just one of
    // them into a document.
    g.imovel.cCIB = Texto(i, "CodigoCIB");
    if (No a = Filho(i, "Endereco")) {
      auto& e = g.imovel.ender;
      e.xLgr = Texto(a, "Endereco");
      e.nro = Texto(a, "Numero");
      e.xCpl = Texto(a, "Complemento");
      e.xBairro = Texto(a, "Bairro");
      // A property's address keeps the city code in its own field, not in an endNac part as the
      // recipient's does.
      e.CodigoMunicipio = Inteiro(a, "CodigoMunicipio");
      e.UF = Texto(a, "Uf");
      e.CEP = Texto(a, "Cep");
    }
  }
  // v is passed on without a test, here and in the tax lookup below, as is the result of the inner
  // Filho there. Both places count on Filho giving null for a null parent.
  No v = Filho(n, "Valores");
  if (No r = Filho(v, "GrupoReeRepRes"))
    for (const TFiscXmlNode* c : r->Childrens()) {
      // Documentos repeats, so the children are walked instead of looked up once. Text between
      // elements and elements of other names are skipped, and the local name matches whatever the
      // prefix.
      if (c->NodeType() != ntElement || c->LocalName() != "Documentos") continue;
      // The entry is added before its fields are read, so each Documentos element gives one entry,
      // even an empty one.
      auto& d = g.valores.gReeRepRes.documentos.New();
      // Three separate tests, where the writer picks one group: a document that carries several of
      // them fills in each matching part. Writing it again keeps the first in the writer's order.
      if (No x = Filho(c, "DocumentosFiscaisEletronicos")) {
        d.dFeNacional.tipoChaveDFe = StrTotipoChaveDFe(Texto(x, "TipoChaveDFe"));
        d.dFeNacional.xtipoChaveDFe = Texto(x, "DescTipoChaveDFe");
        d.dFeNacional.ChaveDFe = Texto(x, "ChaveDFe");
      }
      if (No x = Filho(c, "DocumentosFiscaisOutro")) {
        d.docFiscalOutro.cMunDocFiscal = Inteiro(x, "CodigoMunicipioDocFiscal");
        d.docFiscalOutro.nDocFiscal = Texto(x, "NumeroDocumentoFiscal");
        d.docFiscalOutro.xDocFiscal = Texto(x, "DescTipoChaveDFe");
      }
      if (No x = Filho(c, "DocumentosOutro")) {
        d.docOutro.nDoc = Texto(x, "NumeroDocumentoOutro");
        d.docOutro.xDoc = Texto(x, "DescDocumentoOutro");
      }
      if (No x = Filho(c, "Fornecedor")) {
        // The supplier's number is looked up like the recipient's, in the CpfCnpj group or
        // directly under Fornecedor.
        d.fornec.CNPJCPF = CpfCnpjDe(x);
        d.fornec.NIF = Texto(x, "Nif");
        d.fornec.cNaoNIF = NaoNif(x);
        d.fornec.xNome = Texto(x, "Nome");
      }
      // Dates, type and value stand directly under Documentos, beside the identification groups,
      // so they are read from c. A missing date gives the zero date.
      d.dtEmiDoc = Data(c, "DataEmissaoDocumento");
      d.dtCompDoc = Data(c, "DataCompetenciaDocumento");
      // If this converter raises its error, the entry d is already in the list with the parts read
      // so far.
      d.tpReeRepRes = StrTotpReeRepRes(Texto(c, "TipoReeRepRes"));
      d.xTpReeRepRes = Texto(c, "DescTipoReeRepRes");
      d.vlrReeRepRes = Valor(c, "ValorReeRepRes");
    }
  if (No gi = Filho(Filho(v, "TributosIbsCbs"), "GrupoIbsCbs")) {
    auto& t = g.valores.trib.gIBSCBS;
    // CST and the presumed credit are converted as the codes above are, while cClassTrib is kept
    // as plain text.
    t.CST = dfe::StrToCSTIBSCBS(Texto(gi, "CST"));
    t.cClassTrib = Texto(gi, "CodigoClassTrib");
    t.cCredPres = dfe::StrTocCredPres(Texto(gi, "CodigoCreditoPresumido"));
    // If the group is absent, CSTReg keeps the value it had; the writer later tests that value
    // against cstNenhum.
    if (No r = Filho(gi, "GrupoInfoTributacaoRegular")) {
      t.gTribRegular.CSTReg = dfe::StrToCSTIBSCBS(Texto(r, "CodigoSitTribReg"));
      t.gTribRegular.cClassTribReg = Texto(r, "CodigoClassTribReg");
    }
    // The three percentages are read together, as the writer writes them together; one that is
    // missing gives 0.
    if (No d = Filho(gi, "GrupoDiferimento")) {
      t.gDif.pDifUF = Valor(d, "PercentualDiferimentoIbsUf");
      t.gDif.pDifMun = Valor(d, "PercentualDiferimentoIbsMun");
      t.gDif.pDifCBS = Valor(d, "PercentualDiferimentoCbs");
    }
  }
}

// The Fortaleza layout's additions to Servico: the NBS code, the PIS/COFINS
// withholding and CST (their converters' values) and, in its Valores, the
// PIS/COFINS base.
void TNFSeR_ABRASFv1::LerServicoFortaleza(No s) {
  // LayoutFortaleza is not tested here, so calling the method is the decision. Its fields are
  // assigned whether or not the elements exist, and an absent base gives 0.
  auto& sv = NFSe.Servico;
  // Shared by the two converter calls and not read afterwards: whatever value a converter returns
  // for an unknown text is stored, and the reading goes on.
  bool ok = false;
  sv.CodigoNBS = Texto(s, "CodigoNbs");
  sv.Valores.tribFed.tpRetPisCofins = StrTotpRetPisCofins(ok, Texto(s, "TipoRetencaoPisCofins"));
  sv.Valores.tribFed.CST = StrToCST(ok, Texto(s, "TipoCstPisCofins"));
  // The base stands one level lower than the other three: they are direct children of s, this one
  // is inside its Valores group.
  sv.Valores.tribFed.vBCPisCofins = Valor(Filho(s, "Valores"), "BaseCalculoPisCofins");
}

}  // namespace quinvo::nfse
