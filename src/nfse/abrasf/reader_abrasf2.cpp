/*
 * Fills one shared NFSe note from the XML of the ABRASF 2.0x layout or from the sections of an INI
 * text. An issued NFS-e goes through LerInfNfse and then the groups beside it, an RPS goes
 * straight to its declaration, and both paths meet in LerDeclaracao because the issued note
 * carries the declaration inside it. The order of the readings sets the priority: the authority's
 * amounts are stored first, LerValores then fills many fields only while they are zero, and
 * AplicarRetencao settles the withheld ISS and the net value. An IssRetido of stNenhum means "not
 * decided yet" and lets the next reader try. The INI overrides at the end add this layout's keys
 * to the shared import.
 */
#include "nfse/abrasf/reader_abrasf2.h"

#include "nfse/abrasf/national_groups.h"

#include <cstdio>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/code_tables.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/ini_layout_tables.h"
#include "nfse/provider/xml_texto.h"

namespace quinvo::nfse {

using dfe::TFiscXmlNode;
namespace texto = dfe::texto;

namespace {

// A value of the note: "." or "," as the decimal mark; an absent, empty or
// unreadable text reads as 0 (a municipality's "10,50" is the note's 10.50).
double DecimalLido(const TFiscXmlNode* n, std::string_view nome, dfe::TFiscTipoCampo tipo = dfe::tcDe2) {
  return dfe::ObterConteudoTag(Filho(n, nome), tipo).AsDouble();
}

}  // namespace

TDateTime TNFSeR_ABRASFv2::LerData(const TFiscXmlNode* n, std::string_view nome) const {
  // The XML content conversion (year first, or the vendor's order): a text
  // that does not read raises.
  return DataLidaComo(n, nome, TipoDaOrdem(OrdemData));
}

// In this layout the date of the RPS is the DataEmissao inside the Rps group. The 1.0x reader
// looks for an element called DataEmissaoRps instead.
TDateTime TNFSeR_ABRASFv2::LerDataEmissaoRps(const TFiscXmlNode* rps) { return LerData(rps, "DataEmissao"); }

// The two groups of amounts are reset explicitly because the zero tests in LerValores depend on
// it: an amount left from an earlier note would look like one given by the authority and keep the
// new document's value out.
void TNFSeR_ABRASFv2::LimparNota() {
  NFSe.Clear();
  NFSe.Servico.Valores = TValores{};
  NFSe.ValoresNfse = TValoresNfse{};
}

bool TNFSeR_ABRASFv2::LerXml() {
  IniciarLeitura();
  CarregarParamsTab();
  // Has to come before the type test, which works on this text.
  Arquivo = NormatizarXml(Arquivo);
  // An NFS-e when the text closes an InfNfse or an IdentificacaoNfse, else an RPS.
  tpXML = DefinirTipoXml(Arquivo) ? txmlNFSe : txmlRPS;
  No raiz = CarregarRaiz();
  // The note is the document alone: nothing of what it held before stays.
  LimparNota();
  // Set after the clearing, so that the type stored in the note is the one of this document.
  NFSe.tpXML = tpXML;
  return tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
}

// Passes on both the root and the Nfse element, since the cancellation and substitution groups
// stand beside the Nfse and not inside it. For a bare Nfse root the two are the same node, which
// LerNfseEGrupos can tell by comparing them.
bool TNFSeR_ABRASFv2::LerXmlNfse(No no) {
  // The root's Nfse (a CompNfse root), or the root itself (an Nfse root).
  const TFiscXmlNode* nfse = Filho(no, "Nfse");
  return LerNfseEGrupos(no, nfse ? nfse : no);
}

bool TNFSeR_ABRASFv2::LerXmlRps(No no) {
  // An RPS has no InfNfse that could have settled the retention. Marking it as undecided makes
  // LerValores, and after it LerServico, take the code from the declaration.
  NFSe.Servico.Valores.IssRetido = stNenhum;
  // When the inner group is missing, the root itself is read as the declaration.
  const TFiscXmlNode* inf = Filho(no, "InfDeclaracaoPrestacaoServico");
  LerDeclaracao(inf ? inf : no);
  return true;
}

bool TNFSeR_ABRASFv2::LerNfseEGrupos(No base, No nfse) {
  // The cancellation and substitution groups are read even when the note has no InfNfse.
  if (const TFiscXmlNode* inf = Filho(nfse, "InfNfse")) LerInfNfse(inf);
  // The groups beside the note: those of its CompNfse, or of the root.
  if (const TFiscXmlNode* canc = Filho(base, "NfseCancelamento")) LerConfirmacao(canc);
  if (const TFiscXmlNode* sub = Filho(base, "NfseSubstituicao")) {
    NFSe.NfseSubstituidora = Texto(Filho(sub, "SubstituicaoNfse"), "NfseSubstituidora");
    // Decided after the cancellation: a note with both is the substituted one.
    if (!NFSe.NfseSubstituidora.empty()) NFSe.SituacaoNfse = snSubstituido;
  }
  // The national key, when the authority gives one, is the note's code
  // (before the link, which may carry the code).
  if (const std::string chave = GruposNacionais && base != nfse ? Texto(base, "ChaveNotaNacional") : std::string();
      !chave.empty())
    NFSe.CodigoVerificacao = chave;
  LerCampoLink();
  return true;
}

// Reads the confirmed cancellation: the request with the note it names, then the dates that decide
// the status. It runs after LerInfNfse, so the status of the RPS is already known.
void TNFSeR_ABRASFv2::LerConfirmacao(const TFiscXmlNode* canc) {
  // The group's own Confirmacao: without it the note stays as it is.
  const TFiscXmlNode* conf = Filho(canc, "Confirmacao");
  if (!conf) return;
  auto& c = NFSe.NfseCancelamento;
  // The attribute is always "Id" here, while the identifier of InfNfse follows the configured
  // name.
  c.InfID.ID = Atributo(conf, "Id");
  if (const TFiscXmlNode* inf = Filho(Filho(conf, "Pedido"), "InfPedidoCancelamento")) {
    if (const TFiscXmlNode* id = Filho(inf, "IdentificacaoNfse")) {
      auto& i = c.Pedido.IdentificacaoNfse;
      i.Numero = Texto(id, "Numero");
      i.Cnpj = Texto(id, "Cnpj");
      // A direct Cnpj has priority; the CpfCnpj group is the fallback, with Cpf tried before Cnpj.
      if (i.Cnpj.empty() && Filho(id, "CpfCnpj")) {
        i.Cnpj = Texto(Filho(id, "CpfCnpj"), "Cpf");
        if (i.Cnpj.empty()) i.Cnpj = Texto(Filho(id, "CpfCnpj"), "Cnpj");
      }
      i.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
      i.CodigoMunicipio = Texto(id, "CodigoMunicipio");
    }
    c.Pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
  }
  // This also undoes the cancelled status that LerDeclaracao may have set from the RPS, which is
  // why the last test of the method asks for StatusRps again.
  NFSe.SituacaoNfse = snNormal;
  if (const TFiscXmlNode* j = Filho(conf, "InfConfirmacaoCancelamento")) {
    c.Sucesso = dfe::SameTextFisc(Texto(j, "Sucesso"), "true");
    c.DataHora = LerData(j, "DataHora");
    // A status set from the inner date stays, even when the outer date read next is zero.
    if (c.DataHora > TDateTime{}) NFSe.SituacaoNfse = snCancelado;
  }
  // The confirmation's own moment replaces the inner one (0 without it).
  c.DataHora = LerData(conf, "DataHora");
  // Either reason is enough: a date on the confirmation, or an RPS whose own status is cancelled.
  if (c.DataHora > TDateTime{} || NFSe.StatusRps == srCancelado) NFSe.SituacaoNfse = snCancelado;
}

void TNFSeR_ABRASFv2::LerIdentificacaoPrestador(const TFiscXmlNode* p) {
  const TFiscXmlNode* id = Filho(p, "IdentificacaoPrestador");
  // A provider without the inner group carries its documents directly, so the element itself
  // serves as the identification.
  if (!id) id = p;
  auto& pr = NFSe.Prestador;
  auto& ip = pr.IdentificacaoPrestador;
  // The number is stored as read, without the zero-filling that the 1.0x reader applies.
  ip.CpfCnpj = Texto(id, "Cnpj");
  if (const TFiscXmlNode* c = Filho(id, "CpfCnpj"); ip.CpfCnpj.empty() && c) {
    ip.CpfCnpj = Texto(c, "Cpf");
    if (ip.CpfCnpj.empty()) ip.CpfCnpj = Texto(c, "Cnpj");
  }
  ip.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  // An issued note can come here twice, from InfNfse and again from the declaration. The name is
  // filled only while empty, so the one read from the authority's group survives, whereas the
  // document number and the municipal registration take the later reading.
  if (pr.RazaoSocial.empty()) pr.RazaoSocial = texto::Substituir(Texto(id, "RazaoSocial"), "&amp;", "&");
}

// Reads the authority's part of an issued note and then calls LerDeclaracao for the part the
// provider declared. Whatever must win over the declaration is therefore stored before that call,
// and the fallbacks for the access key and the RPS number come after it.
void TNFSeR_ABRASFv2::LerInfNfse(const TFiscXmlNode* inf) {
  const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
  // Without a configured attribute name no lookup is made and the ID is empty; the access key
  // further down then falls back on the verification code.
  NFSe.infNFSe.ID = idAttr.empty() ? std::string() : Atributo(inf, idAttr);
  NFSe.Numero = Texto(inf, "Numero");
  NFSe.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  NFSe.DataEmissao = LerData(inf, "DataEmissao");
  NFSe.NfseSubstituida = Texto(inf, "NfseSubstituida");
  NFSe.OutrasInformacoes = ComQuebras(Texto(inf, "OutrasInformacoes"));
  NFSe.InformacoesComplementares = ComQuebras(Texto(inf, "InformacoesComplementares"));
  NFSe.Link = Texto(inf, "UrlNfse");
  // Stored before the declaration, which gives its own Competencia only when this one is zero.
  NFSe.Competencia = LerData(inf, "Competencia");
  {
    // Absent, it hands the note over as undecided to the declaration.
    bool ok = false;
    NFSe.Servico.Valores.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(inf, "IssRetido"));
  }
  // LinkNota is the second choice, and the entity is resolved below for whichever of the two was
  // found.
  if (NFSe.Link.empty()) NFSe.Link = Texto(inf, "LinkNota");
  NFSe.Link = texto::Substituir(NFSe.Link, "&amp;", "&");
  if (const TFiscXmlNode* v = Filho(inf, "ValoresNfse")) {
    // The authority's values first: the declaration's only fill what they leave at zero.
    auto& vn = NFSe.ValoresNfse;
    vn.BaseCalculo = DecimalLido(v, "BaseCalculo");
    vn.Aliquota = NormatizarAliquota(DecimalLido(v, "Aliquota", dfe::tcDe4));
    vn.ValorIss = DecimalLido(v, "ValorIss");
    vn.ValorLiquidoNfse = DecimalLido(v, "ValorLiquidoNfse");
    auto& val = NFSe.Servico.Valores;
    // Each tag fills the member of the same name. An absent tag gives zero, and zero is what later
    // lets LerValores take that amount from the declaration.
    for (auto [tag, campo] : {std::pair{"AliquotaIr", &TValores::AliquotaIr}, {"AliquotaInss", &TValores::AliquotaInss},
                              {"AliquotaPis", &TValores::AliquotaPis}, {"AliquotaCofins", &TValores::AliquotaCofins},
                              {"AliquotaCsll", &TValores::AliquotaCsll}, {"AliquotaCpp", &TValores::AliquotaCpp},
                              {"ValorIr", &TValores::ValorIr}, {"ValorInss", &TValores::ValorInss},
                              {"ValorPis", &TValores::ValorPis}, {"ValorCofins", &TValores::ValorCofins},
                              {"ValorCsll", &TValores::ValorCsll}, {"ValorCpp", &TValores::ValorCpp}})
      val.*campo = DecimalLido(v, tag);
    // The same four amounts go into the service's values, because LerValores and AplicarRetencao
    // work on those, while ValoresNfse keeps the authority's copy.
    val.BaseCalculo = vn.BaseCalculo;
    val.Aliquota = vn.Aliquota;
    val.ValorIss = vn.ValorIss;
    val.ValorLiquidoNfse = vn.ValorLiquidoNfse;
    // A provisional value. LerValores replaces it with the declared ValorServicos, and falls back
    // on the net value when that is zero: with a net value of 950 and 1000 declared the result is
    // 1000, with nothing declared it is 950.
    val.ValorServicos = vn.ValorLiquidoNfse;
  }
  NFSe.DescricaoCodigoTributacaoMunicipio = Texto(inf, "DescricaoCodigoTributacaoMunicípio");
  NFSe.ValorCredito = DecimalLido(inf, "ValorCredito");
  if (const TFiscXmlNode* id = Filho(inf, "IdentificacaoRps")) {
    bool ok = false;
    NFSe.IdentificacaoRps.Numero = Texto(id, "Numero");
    NFSe.IdentificacaoRps.Serie = Texto(id, "Serie");
    NFSe.IdentificacaoRps.Tipo = FpAOwner.StrToTipoRPS(ok, Texto(id, "Tipo"));
  }
  // A Servico directly inside InfNfse is read first; one in the declaration is read later by the
  // same method, over what this call left.
  LerServico(Filho(inf, "Servico"));
  if (const TFiscXmlNode* t = Filho(inf, "TomadorServico")) LerTomador(t);
  else LerTomador(Filho(inf, "Tomador"));
  const TFiscXmlNode* p = Filho(inf, "PrestadorServico");
  if (!p) p = Filho(inf, "Prestador");
  if (p) {
    auto& pr = NFSe.Prestador;
    LerIdentificacaoPrestador(p);
    // The group's own name wins over one inside the identification.
    pr.RazaoSocial = texto::Substituir(Texto(p, "RazaoSocial"), "&amp;", "&");
    pr.NomeFantasia = Texto(p, "NomeFantasia");
    if (const TFiscXmlNode* e = Filho(p, "Endereco")) LerEndereco(e, pr.Endereco);
    LerContato(p, pr.Contato);
  }
  // Read after the provider's group, so this separate address replaces one found inside it.
  if (const TFiscXmlNode* e = Filho(inf, "EnderecoPrestadorServico")) LerEndereco(e, NFSe.Prestador.Endereco);
  if (const TFiscXmlNode* o = Filho(inf, "OrgaoGerador")) {
    NFSe.OrgaoGerador.CodigoMunicipio = Texto(o, "CodigoMunicipio");
    NFSe.OrgaoGerador.Uf = Texto(o, "Uf");
  }
  // The declaration comes under one of two wrappers. When the inner group is missing the wrapper
  // itself is read, and with neither wrapper LerDeclaracao gets null and does nothing.
  const TFiscXmlNode* dec = Filho(inf, "DeclaracaoPrestacaoServico");
  if (!dec) dec = Filho(inf, "Rps");
  const TFiscXmlNode* infDec = Filho(dec, "InfDeclaracaoPrestacaoServico");
  LerDeclaracao(infDec ? infDec : dec);
  if (LerIBSCBSNfse)
    if (const TFiscXmlNode* ib = Filho(inf, "IBSCBS")) LerXMLIBSCBSNfse(ib, NFSe.infNFSe.IBSCBS);
  // The key under any of its names; else the note's identifier, else its code.
  for (const char* nome : {"ChaveAcesso", "ChaveADN", "ChaveAcessoNacional"})
    if (NFSe.ChaveAcesso = Texto(inf, nome); !NFSe.ChaveAcesso.empty()) break;
  // CodigoVerificacao is still the one of InfNfse at this point; LerNfseEGrupos may replace it
  // with the national key only after this method returns.
  if (NFSe.ChaveAcesso.empty()) NFSe.ChaveAcesso = NFSe.infNFSe.ID;
  if (NFSe.ChaveAcesso.empty()) NFSe.ChaveAcesso = NFSe.CodigoVerificacao;
  // Tested last, because the declaration may have supplied the number.
  if (NFSe.IdentificacaoRps.Numero.empty()) NFSe.IdentificacaoRps.Numero = Texto(inf, "NumeroRps");
}

namespace {

// The municipality's name and state ("Belo Horizonte/MG") of an IBGE code.
std::string NomeEUF(const TNFSeRClass& r, long long codigo) {
  std::string uf;
  const std::string nome = r.ObterNomeMunicipio(codigo, uf);
  return nome + "/" + uf;
}

}  // namespace

// Settles the withheld ISS first and then computes the net value and the total, so it has to run
// after the amounts and IssRetido are known. For a withheld ISS the amount moves from ValorIss to
// ValorIssRetido and is not held in both.
void TNFSeR_ABRASFv2::AplicarRetencao(TValores& val, bool comTaxaTurismo) {
  if (val.IssRetido == stRetencao) {
    val.ValorIssRetido = val.ValorIss;
    val.ValorIss = 0;
  } else {
    val.ValorIssRetido = 0;
  }
  // CPP counts as a federal retention in this layout; the sum in the 1.0x reader has no such part.
  val.RetencoesFederais = val.ValorPis + val.ValorCofins + val.ValorInss + val.ValorIr + val.ValorCsll + val.ValorCpp;
  // With services of 1000, PIS 6.50, COFINS 30 and a withheld ISS of 50, this gives 913.50. A
  // document net value of 900 is then kept, while 0 or 950 is replaced by 913.50.
  const double liquido = val.ValorServicos - val.RetencoesFederais - val.OutrasRetencoes - val.ValorIssRetido -
                         val.DescontoIncondicionado - val.DescontoCondicionado;
  // A smaller net value given by the document stands.
  if (val.ValorLiquidoNfse == 0 || val.ValorLiquidoNfse > liquido) val.ValorLiquidoNfse = liquido;
  // The total takes off the discounts but no taxes. The tourism tax is added for the note's own
  // service and left out when the call comes from the service list.
  val.ValorTotalNotaFiscal = val.ValorServicos - val.DescontoCondicionado - val.DescontoIncondicionado +
                             (comTaxaTurismo ? val.ValorTaxaTurismo : 0);
}

// Fills the service's amounts from the declaration's Valores. An issued note arrives with the
// authority's amounts already in val, and those have priority; an RPS arrives with zeros, so its
// own amounts go in.
void TNFSeR_ABRASFv2::LerValores(const TFiscXmlNode* v, TValores& val) {
  if (!v) return;
  // Zero stands for "not given": a field that already holds an amount is left alone and its tag is
  // not read.
  auto seZero = [&](double& campo, const char* tag, dfe::TFiscTipoCampo tipo = dfe::tcDe2) {
    if (campo == 0) campo = DecimalLido(v, tag, tipo);
  };
  bool ok = false;
  val.ValorServicos = DecimalLido(v, "ValorServicos");
  // Some notes give only the net value; it then serves as the value of the services, on which the
  // calculations in AplicarRetencao are based.
  if (val.ValorServicos == 0) val.ValorServicos = val.ValorLiquidoNfse;
  val.ValorDeducoes = DecimalLido(v, "ValorDeducoes");
  // One row for each federal tax: the three tags to look for and the three members they fill, so
  // that all the taxes follow the same steps.
  struct TFederal {
    const char *aliquota, *retido, *valor;
    double TValores::*pAliquota;
    TnfseSimNao TValores::*pRetido;
    double TValores::*pValor;
  };
  const TFederal federais[] = {
      {"AliquotaPis", "RetidoPis", "ValorPis", &TValores::AliquotaPis, &TValores::RetidoPis, &TValores::ValorPis},
      {"AliquotaCofins", "RetidoCofins", "ValorCofins", &TValores::AliquotaCofins, &TValores::RetidoCofins,
       &TValores::ValorCofins},
      {"AliquotaInss", "RetidoInss", "ValorInss", &TValores::AliquotaInss, &TValores::RetidoInss, &TValores::ValorInss},
      {"AliquotaIr", "RetidoIr", "ValorIr", &TValores::AliquotaIr, &TValores::RetidoIr, &TValores::ValorIr},
      {"AliquotaCsll", "RetidoCsll", "ValorCsll", &TValores::AliquotaCsll, &TValores::RetidoCsll, &TValores::ValorCsll},
  };
  // The rate and the amount respect what the authority gave. The withheld flag is always taken
  // from here, since the ValoresNfse group is not read for one.
  auto federal = [&](const TFederal& f) {
    seZero(val.*f.pAliquota, f.aliquota);
    val.*f.pRetido = FpAOwner.StrToSimNao(ok, Texto(v, f.retido));
    seZero(val.*f.pValor, f.valor);
  };
  for (const auto& f : federais) federal(f);
  seZero(val.ValorIss, "ValorIss");
  federal({"AliquotaCpp", "RetidoCpp", "ValorCpp", &TValores::AliquotaCpp, &TValores::RetidoCpp, &TValores::ValorCpp});
  val.OutrasRetencoes = DecimalLido(v, "OutrasRetencoes");
  val.ValorTotalTributos = DecimalLido(v, "ValorTotTributos");
  // When the authority gave no base, the declared one goes into both places. When it did,
  // LerInfNfse has already copied it into val, so nothing is left to do.
  if (NFSe.ValoresNfse.BaseCalculo == 0) NFSe.ValoresNfse.BaseCalculo = val.BaseCalculo = DecimalLido(v, "BaseCalculo");
  // Copied before AplicarRetencao can empty val.ValorIss. With a withheld ISS of 50 the note ends
  // with ValoresNfse.ValorIss at 50, Valores.ValorIss at 0 and ValorIssRetido at 50.
  if (NFSe.ValoresNfse.ValorIss == 0) NFSe.ValoresNfse.ValorIss = val.ValorIss;
  seZero(val.Aliquota, "Aliquota", dfe::tcDe4);
  // Applied once more after the fill, because the rate may have just come from the declaration in
  // its raw form.
  val.Aliquota = NormatizarAliquota(val.Aliquota);
  if (NFSe.ValoresNfse.ValorLiquidoNfse == 0)
    NFSe.ValoresNfse.ValorLiquidoNfse = val.ValorLiquidoNfse = DecimalLido(v, "ValorLiquidoNfse");
  val.DescontoCondicionado = DecimalLido(v, "DescontoCondicionado");
  val.DescontoIncondicionado = DecimalLido(v, "DescontoIncondicionado");
  // The second of three places where the code may stand: InfNfse comes first, then this group, and
  // LerServico finally tries the Servico element. The first one that decides is kept.
  if (val.IssRetido == stNenhum) val.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(v, "IssRetido"));
  // The document's tag and the model's member have different names for this amount.
  seZero(val.ValorTaxaTurismo, "ValorTTS");
}

// Reads the layout variant with several services in one declaration: each becomes an item, and the
// codes of the note's own service are overwritten on each turn. LerDeclaracao calls this before
// LerServico, so a separate Servico element has the last word on the fields both fill.
void TNFSeR_ABRASFv2::LerListaServicos(const TFiscXmlNode* lista) {
  if (!lista) return;
  auto& sv = NFSe.Servico;
  for (const TFiscXmlNode* s : lista->Childrens()) {
    // Skips nodes that are not elements, such as white space between tags, and elements with other
    // names.
    if (s->NodeType() != dfe::ntElement || s->LocalName() != "Servico") continue;
    auto& it = sv.ItemServico.New();
    // Each element stands for one whole service, so the quantity is 1 and ValorTotal below equals
    // ValorUnitario.
    it.Quantidade = 1;
    if (const TFiscXmlNode* v = Filho(s, "Valores")) {
      it.ValorUnitario = DecimalLido(v, "ValorServicos");
      it.ValorDeducoes = DecimalLido(v, "ValorDeducoes");
      it.ValorISS = DecimalLido(v, "ValorIss");
      it.Aliquota = NormatizarAliquota(DecimalLido(v, "Aliquota", dfe::tcDe4));
      it.BaseCalculo = DecimalLido(v, "BaseCalculo");
      it.ValorTotal = it.Quantidade * it.ValorUnitario;
    }
    it.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
    it.CodigoCnae = Texto(s, "CodigoCnae");
    it.Descricao = ComQuebras(Texto(s, "Discriminacao"));
    // The note's own service follows the list: the last element wins.
    sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
    sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
    sv.CodigoServicoNacional = Texto(s, "CodigoServicoNacional");
    sv.CodigoNBS = Texto(s, "CodigoNbs");
    sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
    sv.CodigoPais = DigitosInteiro(s, "CodigoPais");
    sv.MunicipioIncidencia = DigitosInteiro(s, "MunicipioIncidencia");
    bool ok = false;
    sv.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
    sv.NumeroProcesso = Texto(s, "NumeroProcesso");
    sv.InfAdicional = Texto(s, "InfAdicional");
    sv.Valores.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(s, "IssRetido"));
    // Called without the tourism tax. It needs the IssRetido that was just taken from this
    // element.
    AplicarRetencao(sv.Valores, false);
  }
}

void TNFSeR_ABRASFv2::LerPaisEExigibilidade(const TFiscXmlNode* s) {
  auto& sv = NFSe.Servico;
  bool ok = false;
  // An absent country reads 0, whatever a list read earlier left.
  sv.CodigoPais = 0;
  // Only a code that is present is converted, so an absent one keeps the 0 set above and is not
  // sent through the ISO table.
  if (!Texto(s, "CodigoPais").empty()) {
    const int c = DigitosInteiro(s, "CodigoPais");
    // The provider's flag tells whether the document's number is an ISO code that needs converting
    // or is already in the model's numbering.
    sv.CodigoPais = CodigoPaisISO ? ISONumericoToCodigoPais(c) : c;
  }
  sv.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
  sv.IdentifNaoExigibilidade = Texto(s, "IdentifNaoExigibilidade");
  sv.MunicipioIncidencia = DigitosInteiro(s, "MunicipioIncidencia");
  // Emptied first, so that a name left by an earlier reading does not remain beside a missing or
  // zero code.
  sv.xMunicipioIncidencia.clear();
  if (sv.MunicipioIncidencia > 0) sv.xMunicipioIncidencia = NomeEUF(*this, sv.MunicipioIncidencia);
}

// Reads one Servico element into the note's service: amounts, national groups, codes, texts, place
// and finally the retention. It can run twice for an issued note, once from InfNfse and once from
// the declaration.
void TNFSeR_ABRASFv2::LerServico(const TFiscXmlNode* s) {
  if (!s) return;
  // Some documents wrap the content once more; from here on s is the wrapper's inside, so every
  // lookup below works for both shapes.
  if (const TFiscXmlNode* dados = Filho(s, "tcDadosServico")) s = dados;
  auto& sv = NFSe.Servico;
  bool ok = false;
  LerValores(Filho(s, "Valores"), sv.Valores);
  // The national groups after the layout's own values (they refine them).
  if (const TFiscXmlNode* v = Filho(s, "Valores"); v && GruposNacionais) {
    LerTribNacional(v, sv.Valores, true);
    LerTribMunicipal(Filho(Filho(v, "trib"), "tribMun"), NFSe);
    if (const TFiscXmlNode* g = Filho(v, "IBSCBS")) LerXMLIBSCBS(g, NFSe.IBSCBS);
    LerComExt(s, sv.comExt);
  }
  std::string item = Texto(s, "ItemListaServico");
  // Without an item code the digits of the municipal tax code take its place: "1.07" gives "107",
  // which is then normalized like any item.
  if (item.empty()) item = texto::SomenteNumeros(Texto(s, "CodigoTributacaoMunicipio"));
  const std::string resp = Texto(s, "ResponsavelRetencao");
  // An absent element explicitly means that nobody is responsible for the retention; the converter
  // is asked only when there is a text.
  sv.ResponsavelRetencao = resp.empty() ? rtNenhum : FpAOwner.StrToResponsavelRetencao(ok, resp);
  sv.ItemListaServico = NormatizarItemListaServico(item);
  sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
  sv.CodigoCnae = Texto(s, "CodigoCnae");
  sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
  sv.CodigoServicoNacional = Texto(s, "CodigoServicoNacional");
  sv.CodigoNBS = Texto(s, "CodigoNbs");
  sv.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
  // Works on the text after its line breaks have been restored, so it must follow the line above.
  LerDiscriminacao(sv.Discriminacao);
  sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
  if (sv.CodigoMunicipio.empty()) sv.CodigoMunicipio = Texto(s, "MunicipioPrestacaoServico");
  sv.MunicipioPrestacaoServico.clear();
  // The name is built only when there is a code, after the clearing above has removed any earlier
  // one.
  if (!sv.CodigoMunicipio.empty()) sv.MunicipioPrestacaoServico = NomeEUF(*this, NumeroDoTexto(sv.CodigoMunicipio));
  // Sets the country, the enforceability and the municipality of incidence, replacing what a
  // service list may have left in them.
  LerPaisEExigibilidade(s);
  sv.NumeroProcesso = Texto(s, "NumeroProcesso");
  // For providers with this flag the national elements replace the item, its description and the
  // NBS code that were read above, so this block must stay below those lines.
  if (CodigosNacionais) {
    sv.ItemListaServico = NormatizarItemListaServico(Texto(s, "CTribNac"));
    // The lookup gets the digits of the item alone, without the separators that normalizing may
    // have put in.
    sv.xItemListaServico = ObterDescricaoServico(texto::SomenteNumeros(sv.ItemListaServico));
    sv.CodigoNBS = Texto(s, "cNBS");
  }
  if (TribNacional) {
    sv.CodigoTributacaoNacional = Texto(s, "cTribNac");
    sv.CodigoNBS = Texto(s, "cNBS");
    auto& tm = sv.Valores.tribMun;
    // Assigned only when the text converts, so an absent or unknown code keeps what
    // LerTribMunicipal may have read from the national groups.
    if (const auto t = StrTotribISSQN(ok, Texto(s, "tribISSQN")); ok) tm.tribISSQN = t;
    if (const auto t = StrTotpImunidade(ok, Texto(s, "tpImunidade")); ok) tm.tpImunidade = t;
  }
  // Withheld ISS, federal retentions and the net value.
  auto& val = sv.Valores;
  // The last place to look for the code, tried only when neither InfNfse nor Valores settled it.
  if (val.IssRetido == stNenhum) val.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(s, "IssRetido"));
  // Must follow all the readings of amounts and of IssRetido, since it moves the ISS and computes
  // the net value from them.
  AplicarRetencao(val, true);
  NFSe.TipoRecolhimento = FpAOwner.SituacaoTributariaDescricao(val.IssRetido);
}

// Logradouro is the alternative name of the street. The municipality's name comes from the table
// by its code, and the state found with it is used only when the document gives none.
void TNFSeR_ABRASFv2::LerEndereco(const TFiscXmlNode* e, TEndereco& en) {
  en.Endereco = Texto(e, "Endereco");
  if (en.Endereco.empty()) en.Endereco = Texto(e, "Logradouro");
  en.Numero = Texto(e, "Numero");
  en.Complemento = Texto(e, "Complemento");
  en.Bairro = Texto(e, "Bairro");
  en.CodigoMunicipio = Texto(e, "CodigoMunicipio");
  en.UF = Texto(e, "Uf");
  en.CodigoPais = DigitosInteiro(e, "CodigoPais");
  en.CEP = Texto(e, "Cep");
  std::string uf;
  en.xMunicipio = ObterNomeMunicipio(NumeroDoTexto(en.CodigoMunicipio), uf);
  if (en.UF.empty()) en.UF = uf;
}

void TNFSeR_ABRASFv2::LerTomador(const TFiscXmlNode* t) {
  if (!t) return;
  auto& tom = NFSe.Tomador;
  auto& en = tom.Endereco;
  // The address at home, then the one abroad, of a node (the group or its identification).
  auto endereco = [&](const TFiscXmlNode* n) {
    if (const TFiscXmlNode* e = Filho(n, "Endereco")) LerEndereco(e, en);
    // Looked up after the home address, so that the address abroad replaces fields of it.
    const TFiscXmlNode* e = Filho(n, "EnderecoExterior");
    if (!e) return;
    const std::string pais = Texto(e, "CodigoPais");
    if (GruposNacionais) {
      // In the national layouts the code is the numeric ISO one and needs converting; an empty one
      // becomes 0 without a lookup. All five fields of this branch are replaced, even by empty
      // texts.
      en.CodigoPais = pais.empty() ? 0 : ISONumericoToCodigoPais(static_cast<int>(NumeroDoTexto(pais)));
      en.Endereco = Texto(e, "EnderecoCompletoExterior");
      en.CEP = Texto(e, "cEndPost");
      en.xMunicipio = Texto(e, "xCidade");
      en.UF = Texto(e, "xEstProvReg");
    } else {
      // The other layouts replace the street only when the group has one, so the home address read
      // just before can still show through.
      if (const std::string x = Texto(e, "EnderecoCompletoExterior"); !x.empty()) en.Endereco = x;
      en.CodigoPais = DigitosInteiro(e, "CodigoPais");
      // The state becomes "EX" for a customer abroad. A country code of 0 or 1058 leaves the state
      // as the home address gave it.
      if (en.CodigoPais > 0 && en.CodigoPais != 1058) en.UF = "EX";
    }
  };
  tom.RazaoSocial = texto::Substituir(Texto(t, "RazaoSocial"), "&amp;", "&");
  tom.IdentificacaoTomador.Nif = Texto(t, "NifTomador");
  if (const TFiscXmlNode* id = Filho(t, "IdentificacaoTomador")) {
    auto& i = tom.IdentificacaoTomador;
    if (const TFiscXmlNode* c = Filho(id, "CpfCnpj")) {
      i.CpfCnpj = Texto(c, "Cpf");
      if (i.CpfCnpj.empty()) i.CpfCnpj = Texto(c, "Cnpj");
    }
    i.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    i.InscricaoEstadual = Texto(id, "InscricaoEstadual");
    // The name inside the identification is used only when the group itself has none.
    if (tom.RazaoSocial.empty()) tom.RazaoSocial = texto::Substituir(Texto(id, "RazaoSocial"), "&amp;", "&");
    // Some layouts nest the address and the contact in the identification.
    endereco(id);
    LerContato(id, tom.Contato);
  }
  // The group's own address and contact are read after those nested in the identification, so
  // where both exist the group's have priority.
  endereco(t);
  LerContato(t, tom.Contato);
}

// Reads what the provider declared, alike for an RPS and for the declaration inside an issued
// note. A null d leaves the note unchanged, which is how LerInfNfse deals with a note that carries
// no declaration.
void TNFSeR_ABRASFv2::LerDeclaracao(const TFiscXmlNode* d) {
  if (!d) return;
  if (LerIBSCBSDeclaracao)
    if (const TFiscXmlNode* ib = Filho(d, "IBSCBS")) LerXMLIBSCBS(ib, NFSe.IBSCBS);
  // One flag serves all the conversions below and is not looked at: an unknown code among them
  // does not stop the reading. Only the nature of the operation is stricter.
  bool ok = false;
  // The RPS group, or the declaration itself when it has none.
  if (const TFiscXmlNode* rps = Filho(d, "Rps") ? Filho(d, "Rps") : d) {
    auto identificacao = [&](const TFiscXmlNode* id, TIdentificacaoRps& r) {
      if (!id) return;
      r.Numero = Texto(id, "Numero");
      r.Serie = Texto(id, "Serie");
      r.Tipo = FpAOwner.StrToTipoRPS(ok, Texto(id, "Tipo"));
    };
    // When the group exists it replaces the RPS identification taken from InfNfse; when it does
    // not, the earlier one stays.
    identificacao(Filho(rps, "IdentificacaoRps"), NFSe.IdentificacaoRps);
    NFSe.DataEmissaoRps = LerDataEmissaoRps(rps);
    NFSe.StatusRps = FpAOwner.StrToStatusRPS(ok, Texto(rps, "Status"));
    // The status of the RPS alone can cancel the note, without a cancellation group.
    // LerConfirmacao checks StatusRps again so that its own reset does not lose this.
    if (NFSe.StatusRps == srCancelado) NFSe.SituacaoNfse = snCancelado;
    identificacao(Filho(rps, "RpsSubstituido"), NFSe.RpsSubstituido);
  }
  // The month declared by the provider counts only when the authority's part gave none.
  if (NFSe.Competencia == TDateTime{}) NFSe.Competencia = LerData(d, "Competencia");
  // The list goes before the single service, because both write to the same service fields and the
  // single one is meant to prevail.
  LerListaServicos(Filho(d, "ListaServicos"));
  LerServico(Filho(d, "Servico"));
  // Replaces the document number and the registration but keeps a name that was already read from
  // the authority's part.
  if (const TFiscXmlNode* p = Filho(d, "Prestador")) LerIdentificacaoPrestador(p);
  const TFiscXmlNode* t = Filho(d, "TomadorServico");
  LerTomador(t ? t : Filho(d, "Tomador"));
  // A fact date before 2000 is no date.
  NFSe.DataFatoGerador = LerData(d, "DataFatoGerador");
  if (NFSe.DataFatoGerador < dfe::EncodeDateTime(2000, 1, 1, 0, 0, 0)) NFSe.DataFatoGerador = TDateTime{};
  if (const TFiscXmlNode* i = Filho(d, "Intermediario")) {
    auto& in = NFSe.Intermediario;
    if (const TFiscXmlNode* c = Filho(Filho(i, "IdentificacaoIntermediario"), "CpfCnpj")) {
      in.Identificacao.CpfCnpj = Texto(c, "Cpf");
      if (in.Identificacao.CpfCnpj.empty()) in.Identificacao.CpfCnpj = Texto(c, "Cnpj");
    }
    in.Identificacao.InscricaoMunicipal = Texto(Filho(i, "IdentificacaoIntermediario"), "InscricaoMunicipal");
    in.RazaoSocial = Texto(i, "RazaoSocial");
    in.CodigoMunicipio = Texto(i, "CodigoMunicipio");
  }
  if (const TFiscXmlNode* c = Filho(d, "ConstrucaoCivil")) {
    NFSe.ConstrucaoCivil.CodigoObra = Texto(c, "CodigoObra");
    NFSe.ConstrucaoCivil.Art = Texto(c, "Art");
  }
  NFSe.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(d, "RegimeEspecialTributacao"));
  // An unknown nature raises; none given is none.
  NFSe.NaturezaOperacao = StrToNaturezaOperacao(Texto(d, "NaturezaOperacao"));
  NFSe.OptanteSimplesNacional = FpAOwner.StrToSimNao(ok, Texto(d, "OptanteSimplesNacional"));
  // This layout calls the element IncentivoFiscal, while the model keeps the 1.0x name for the
  // flag.
  NFSe.IncentivadorCultural = FpAOwner.StrToSimNao(ok, Texto(d, "IncentivoFiscal"));
  NFSe.DataPagamento = LerData(d, "DataPagamento");
  // The "&lt;br&gt;" mark (decoded by the parser, or as written when escaped
  // twice) becomes the line-break text, and then the line breaks come back.
  auto livre = [&](std::string& campo, const char* tag) {
    // A text already read from InfNfse stands; the declaration's is used only when that is empty.
    if (campo.empty())
      campo = ComQuebras(texto::Substituir(texto::Substituir(Texto(d, tag), "&lt;br&gt;", FpQuebradeLinha), "<br>",
                                           FpQuebradeLinha));
  };
  livre(NFSe.InformacoesComplementares, "InformacoesComplementares");
  livre(NFSe.OutrasInformacoes, "OutrasInformacoes");
}

// ---- the INI text -------------------------------------------------------------

namespace {

// def is the result for a missing key. The callers use it for code values that have a usual answer
// and, with "FIM", to detect the end of a list.
std::string Chave(const dfe::TMemIniFile& ini, std::string_view s, std::string_view k, std::string_view def = {}) {
  return ini.ReadString(s, k, def);
}

}  // namespace

// With LerItensLista off the shared reading does the work, including its hooks after each item.
// The list form here reads a shorter set of keys and calls no hooks.
void TNFSeR_ABRASFv2::LerINIItens(const Ini& ini) {
  if (!LerItensLista) return TNFSeR_ABRASF::LerINIItens(ini);
  const std::string& quebra = FpAOwner.ConfigGeral().QuebradeLinha;
  for (int i = 1;; ++i) {
    const std::string s = ini::SecaoNumerada("Itens", i, 3);
    // "FIM" marks the end: a missing section or a missing Descricao gives it by default. With
    // Itens001, Itens002 and Itens004 present, the gap at 003 ends the loop after two items. There
    // is no upper limit on the count here.
    const std::string descricao = Chave(ini, s, "Descricao", "FIM");
    if (descricao == "FIM") break;
    auto& it = NFSe.Servico.ItemServico.New();
    it.Descricao = TrocarQuebrasDeLinha(descricao, quebra);
    it.ValorTotal = IniDecimal(ini, s, "ValorTotal");
    it.ValorDeducoes = IniDecimal(ini, s, "ValorDeducoes");
    it.ValorISS = IniDecimal(ini, s, "ValorISS");
    it.Aliquota = IniDecimal(ini, s, "Aliquota");
    it.BaseCalculo = IniDecimal(ini, s, "BaseCalculo");
  }
}

// The order of this layout's own sections. The last two write into the service's values as well,
// so they follow [Valores], and a municipal hook placed between two sections sees only what the
// ones before it have read.
void TNFSeR_ABRASFv2::LerINIDemaisSecoes(const Ini& ini) {
  LerINIQuartos(ini);
  LerINIReservado5(ini);
  LerINIReservado6(ini);
  LerINIReservado7(ini);
  LerINIItens(ini);
  LerINIReservado8(ini);
  LerINIComercioExterior(ini);
  LerINIReservado9(ini);
  LerINIEvento(ini);
  LerINIReservado10(ini);
  LerINIReservado11(ini);
  LerINIValores(ini);
  LerINIReservado12(ini);
  LerINIReservado13(ini);
  LerINIOrgaoGerador(ini);
  LerINIReservado14(ini);
  LerINItribFederal(ini);
  LerINItribMun(ini);
}

// The shared keys first, then those that only this layout has.
void TNFSeR_ABRASFv2::LerINIIdentificacaoRps(const Ini& ini) {
  TNFSeR_ABRASF::LerINIIdentificacaoRps(ini);
  const char* s = "IdentificacaoRps";
  NFSe.PercentualCargaTributaria = IniDecimal(ini, s, "PercentualCargaTributaria");
  NFSe.ValorCargaTributaria = IniDecimal(ini, s, "ValorCargaTributaria");
  NFSe.PercentualCargaTributariaMunicipal = IniDecimal(ini, s, "PercentualCargaTributariaMunicipal");
  NFSe.ValorCargaTributariaMunicipal = IniDecimal(ini, s, "ValorCargaTributariaMunicipal");
  NFSe.PercentualCargaTributariaEstadual = IniDecimal(ini, s, "PercentualCargaTributariaEstadual");
  NFSe.ValorCargaTributariaEstadual = IniDecimal(ini, s, "ValorCargaTributariaEstadual");
  NFSe.TipoNota = IniInteiro(ini, s, "TipoNota");
  NFSe.SiglaUF = Chave(ini, s, "SiglaUF");
  NFSe.EspecieDocumento = IniInteiro(ini, s, "EspecieDocumento");
  NFSe.SerieTalonario = IniInteiro(ini, s, "SerieTalonario");
  NFSe.FormaPagamento = IniInteiro(ini, s, "FormaPagamento");
  NFSe.NumeroParcelas = IniInteiro(ini, s, "NumeroParcelas");
  // Assigned only when the key has a text, so an INI without it keeps the payment date the note
  // already had; the keys above are assigned without such a test.
  if (!Chave(ini, s, "DataPagamento").empty()) NFSe.DataPagamento = IniDataHora(ini, s, "DataPagamento");
}

void TNFSeR_ABRASFv2::LerINIPrestador(const Ini& ini) {
  TNFSeR_ABRASF::LerINIPrestador(ini);
  // Without this test a missing section would empty the name, because an absent key reads as an
  // empty text.
  if (ini.SectionExists("Prestador")) NFSe.Prestador.RazaoSocial = Chave(ini, "Prestador", "RazaoSocial");
}

void TNFSeR_ABRASFv2::LerINITomador(const Ini& ini) {
  TNFSeR_ABRASF::LerINITomador(ini);
  const char* s = "Tomador";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  auto& t = NFSe.Tomador;
  t.IdentificacaoTomador.Nif = Chave(ini, s, "NIF");
  t.Endereco.TipoLogradouro = Chave(ini, s, "TipoLogradouro");
  t.Contato.DDD = Chave(ini, s, "DDD");
  t.Contato.TipoTelefone = Chave(ini, s, "TipoTelefone");
  // The defaults follow ABRASF's 1 for yes and 2 for no: when the keys are missing, the customer's
  // record is to be updated, and the customer is neither abroad nor a tax substitute.
  t.AtualizaTomador = FpAOwner.StrToSimNao(ok, Chave(ini, s, "AtualizaTomador", "1"));
  t.TomadorExterior = FpAOwner.StrToSimNao(ok, Chave(ini, s, "TomadorExterior", "2"));
  t.TomadorSubstitutoTributario = FpAOwner.StrToSimNao(ok, Chave(ini, s, "TomadorSubstitutoTributario", "2"));
}

void TNFSeR_ABRASFv2::LerINIIntermediario(const Ini& ini) {
  TNFSeR_ABRASF::LerINIIntermediario(ini);
  if (ini.SectionExists("Intermediario"))
    NFSe.Intermediario.CodigoMunicipio = Chave(ini, "Intermediario", "CodigoMunicipio");
}

// Without the section the service stays as it is; with it each field below is replaced, and a
// missing text key empties its field. Nothing is looked up in the tables here, so the descriptions
// and municipality names have to come from the INI itself.
void TNFSeR_ABRASFv2::LerINIServico(const Ini& ini) {
  const char* s = "Servico";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  auto& sv = NFSe.Servico;
  sv.ResponsavelRetencao = FpAOwner.StrToResponsavelRetencao(ok, Chave(ini, s, "ResponsavelRetencao"));
  sv.ItemListaServico = Chave(ini, s, "ItemListaServico");
  sv.xItemListaServico = Chave(ini, s, "xItemListaServico");
  sv.CodigoCnae = Chave(ini, s, "CodigoCnae");
  sv.CodigoTributacaoMunicipio = Chave(ini, s, "CodigoTributacaoMunicipio");
  sv.CodigoServicoNacional = Chave(ini, s, "CodigoServicoNacional");
  sv.CodigoTributacaoNacional = Chave(ini, s, "CodigoTributacaoNacional");
  sv.Discriminacao = DobrarQuebras(Chave(ini, s, "Discriminacao"));
  sv.CodigoMunicipio = Chave(ini, s, "CodigoMunicipio");
  sv.CodigoNBS = Chave(ini, s, "CodigoNBS");
  sv.CodigoPais = IniInteiro(ini, s, "CodigoPais");
  // A missing key reads as code "1"; the retention responsibility above has no such default.
  sv.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, Chave(ini, s, "ExigibilidadeISS", "1"));
  sv.MunicipioIncidencia = IniInteiro(ini, s, "MunicipioIncidencia");
  sv.xMunicipioIncidencia = Chave(ini, s, "xMunicipioIncidencia");
  sv.NumeroProcesso = Chave(ini, s, "NumeroProcesso");
  sv.InfAdicional = Chave(ini, s, "InfAdicional");
  sv.MunicipioPrestacaoServico = Chave(ini, s, "MunicipioPrestacaoServico");
  // Derived from CodigoMunicipio and not read from a key, so it must stay below the line that sets
  // that code.
  sv.CodigoMunicipioLocalPrestacao = static_cast<int>(NumeroDoTexto(sv.CodigoMunicipio));
  sv.ValorTotalRecebido = IniDecimal(ini, s, "ValorTotalRecebido");
  // CClassTribReg has priority: the inner call supplies the value of cClassTrib as the default for
  // when the first key is missing.
  sv.cClassTrib = Chave(ini, s, "CClassTribReg", Chave(ini, s, "cClassTrib"));
  sv.INDOP = Chave(ini, s, "CIndOp");
}

// The deduction data belongs to the item and gets it by reference, while the municipal hook gets
// only the number, enough to find the INI section.
void TNFSeR_ABRASFv2::LerINIDepoisDoItem(const Ini& ini, TItemServicoCollectionItem& item, int indice) {
  LerINIDadosDeducao(ini, item, indice);
  LerINIItemReservado(ini, indice);
}

std::span<const TNFSeR_ABRASF::TChaveValor> TNFSeR_ABRASFv2::ChavesValores() const {
  using V = TValores;
  // Static because the span returned only points at the array, which has to outlive the call. The
  // rows are in reading order, and each ties an INI key to the member it fills.
  static constexpr TChaveValor kChaves[] = {
      {"BaseCalculo", &V::BaseCalculo},
      {"IrrfIndenizacao", &V::IrrfIndenizacao},
      {"ValorServicos", &V::ValorServicos},
      {"ValorDeducoes", &V::ValorDeducoes},
      {"AliquotaPis", &V::AliquotaPis},
      {"ValorPis", &V::ValorPis},
      {"AliquotaCofins", &V::AliquotaCofins},
      {"ValorCofins", &V::ValorCofins},
      {"AliquotaInss", &V::AliquotaInss},
      {"ValorInss", &V::ValorInss},
      {"AliquotaIr", &V::AliquotaIr},
      {"ValorIr", &V::ValorIr},
      {"AliquotaCsll", &V::AliquotaCsll},
      {"ValorCsll", &V::ValorCsll},
      {"AliquotaCpp", &V::AliquotaCpp},
      {"ValorCpp", &V::ValorCpp},
      {"OutrasRetencoes", &V::OutrasRetencoes},
      {"ValorTotalTributos", &V::ValorTotalTributos},
      {"ValorIss", &V::ValorIss},
      {"ValorTaxaTurismo", &V::ValorTaxaTurismo},
      {"QtdeDiaria", &V::QtdeDiaria},
      {"Aliquota", &V::Aliquota},
      {"DescontoIncondicionado", &V::DescontoIncondicionado},
      {"DescontoCondicionado", &V::DescontoCondicionado},
  };
  return kChaves;
}

// The shared reading covers the decimals listed in ChavesValores and ISSRetido. The yes/no flags
// of the federal taxes are of another type, so they have a table of their own here.
void TNFSeR_ABRASFv2::LerINIValores(const Ini& ini) {
  TNFSeR_ABRASF::LerINIValores(ini);
  const char* s = "Valores";
  if (!ini.SectionExists(s)) return;
  auto& v = NFSe.Servico.Valores;
  struct TRetido {
    const char* chave;
    TnfseSimNao TValores::*campo;
  };
  static constexpr TRetido kRetidos[] = {
      {"RetidoPis", &TValores::RetidoPis},   {"RetidoCofins", &TValores::RetidoCofins},
      {"RetidoInss", &TValores::RetidoInss}, {"RetidoIr", &TValores::RetidoIr},
      {"RetidoCsll", &TValores::RetidoCsll}, {"RetidoCpp", &TValores::RetidoCpp},
  };
  bool ok = false;
  // The keys have no default, so for a missing one the converter is given an empty text and its
  // answer is stored.
  for (const TRetido& r : kRetidos) v.*r.campo = FpAOwner.StrToSimNao(ok, Chave(ini, s, r.chave));
}

void TNFSeR_ABRASFv2::LerINIComercioExterior(const Ini& ini) {
  if (!GruposNacionais || !ini.SectionExists("ComercioExterior")) return;
  // Carries what the key table needs besides the INI: the provider, for the code conversions, and
  // the configured line-break text.
  const ini::TContexto ctx{&FpAOwner, FpAOwner.ConfigGeral().QuebradeLinha};
  ini::LerChaves(ini, "ComercioExterior", layout_ini::ComercioExterior(), &NFSe.Servico.comExt, &ctx);
}

// The providers with national groups get the full table of federal taxes and the totals; the CST
// and the PIS/COFINS retention type are then read for every provider whose INI has the section.
void TNFSeR_ABRASFv2::LerINItribFederal(const Ini& ini) {
  const char* s = "tribFederal";
  if (GruposNacionais) {
    // The layout's federal taxes and totals, each section when present.
    const ini::TContexto ctx{&FpAOwner, FpAOwner.ConfigGeral().QuebradeLinha};
    if (ini.SectionExists(s)) ini::LerChaves(ini, s, layout_ini::TribFederal(), &NFSe.Servico.Valores.tribFed, &ctx);
    if (ini.SectionExists("totTrib"))
      ini::LerChaves(ini, "totTrib", layout_ini::TotTrib(), &NFSe.Servico.Valores.totTrib, &ctx);
  }
  // Tested only here and not at the top, because [totTrib] may be present without [tribFederal]
  // and has to be read all the same.
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  auto& f = NFSe.Servico.Valores.tribFed;
  f.CST = StrToCST(ok, Chave(ini, s, "CST"));
  f.tpRetPisCofins = StrTotpRetPisCofins(ok, Chave(ini, s, "tpRetPisCofins"));
  // The model keeps the retention type in two places, and both have to show the same value.
  NFSe.Servico.Valores.tpRetPisCofins = f.tpRetPisCofins;
}

// Only the immunity type is taken from this section; the other municipal fields of the note are
// left as they were.
void TNFSeR_ABRASFv2::LerINItribMun(const Ini& ini) {
  const char* s = "tribMun";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  NFSe.Servico.Valores.tribMun.tpImunidade = StrTotpImunidade(ok, Chave(ini, s, "tpImunidade"));
}

}  // namespace quinvo::nfse
