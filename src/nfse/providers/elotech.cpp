// EloTech 2.03's hooks (hooks.h): the requester block in every message but
// the single-RPS send, its cancellation answer, its code tables, and its RPS
// writer and reader (the item list with deductions, its Valores group, the
// tax-reform recipient under its own names, the INI sections of the items).
#include "dfe/codes/code_table.h"
#include "dfe/config/mem_ini.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::tcDe2;
using dfe::tcDe5;
using dfe::tcStr;

// ---- code tables -------------------------------------------------------------

QUINVO_CODE_PAIRS(kRegimeEloTech, TnfseRegimeEspecialTributacao,
                  {{retMicroempresaMunicipal, "1"}, {retEstimativa, "2"}, {retSociedadeProfissionais, "3"},
                   {retCooperativa, "4"}, {retMicroempresarioIndividual, "5"}, {retMicroempresarioEmpresaPP, "6"},
                   {retSimplesNacional, "7"}});
// Only these three kinds have a code. tdNenhum has no row, so it turns into an empty text on the
// way out, and no text turns into it on the way in; code that handles an item without a deduction
// has to test for that itself.
QUINVO_CODE_PAIRS(kTipoDeducaoEloTech, TTipoDeducao,
                  {{tdMateriais, "M"}, {tdSubEmpreitada, "S"}, {tdEquipamento, "E"}});

// A regime without a row, retNenhum included, gives an empty text. TextoParaRegime reads an empty
// text as retNenhum, so the pair round-trips: retCooperativa gives "4" and comes back, retNenhum
// gives "" and comes back.
std::string RegimeParaTexto(TnfseRegimeEspecialTributacao v) {
  for (const auto& r : kRegimeEloTech.rows)
    if (r.value == v) return std::string(r.code);
  return {};
}

// retNenhum comes back in two cases that only ok tells apart: an empty text is a valid "no regime"
// (ok true), while a code outside the table, such as "8", is unknown (ok false).
TnfseRegimeEspecialTributacao TextoParaRegime(bool& ok, std::string_view s) {
  ok = true;
  if (s.empty()) return retNenhum;
  for (const auto& r : kRegimeEloTech.rows)
    if (r.code == s) return r.value;
  ok = false;
  return retNenhum;
}

}  // namespace

std::string TipoDeducaoEloTechToStr(TTipoDeducao v) {
  for (const auto& r : kTipoDeducaoEloTech.rows)
    if (r.value == v) return std::string(r.code);
  return {};
}

// The table's codes are upper case, so the text is raised first and "m" matches "M". An empty or
// unknown text sets ok to false and still returns tdMateriais; a caller that wants an empty text
// to mean "no deduction" must test for it before calling, as LerINIDadosDeducao does.
TTipoDeducao StrToTipoDeducaoEloTech(bool& ok, std::string_view s) {
  ok = true;
  for (const auto& r : kTipoDeducaoEloTech.rows)
    if (r.code == texto::MaiusculasAscii(s)) return r.value;
  ok = false;
  return tdMateriais;
}

// The digit at the start of each description repeats the code in kRegimeEloTech, so the two tables
// have to change together. Unlike there, retNenhum has an entry here; a regime in neither table
// gives an empty text.
std::string RegimeEspecialTributacaoDescricaoEloTech(TnfseRegimeEspecialTributacao v) {
  static constexpr std::pair<TnfseRegimeEspecialTributacao, const char*> kDescricoes[] = {
      {retNenhum, "Nenhum"},
      {retMicroempresaMunicipal, "1 - Microempresa municipal"},
      {retEstimativa, "2 - Estimativa"},
      {retSociedadeProfissionais, "3 - Sociedade de profissionais"},
      {retCooperativa, "4 - Cooperativa"},
      {retMicroempresarioIndividual, "5 - Microempresário Individual (MEI)"},
      {retMicroempresarioEmpresaPP, "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
      {retSimplesNacional, "7 - Optante pelo Simples Nacional"}};
  for (const auto& [r, d] : kDescricoes)
    if (r == v) return d;
  return {};
}

namespace {

void EscreverNumero(dfe::TMemIniFile& f, const std::string& s, const char* chave, double v) {
  f.WriteString(s, chave, ini::NumeroParaTexto(v));
}

// Anything but snSim becomes "2", so the result is never empty. The INI keys and the XML flags
// both use it.
std::string SimNao(TnfseSimNao v) { return v == snSim ? "1" : "2"; }

// ---- the RPS writer ------------------------------------------------------------

class TNFSeW_Elotech203 final : public TNFSeW_ABRASFv2 {
 public:
  // These are settings of the base class, set once its constructor has run. The base's methods
  // work with them, and so do the methods below: FormatoAliq shapes the rates in GerarValores,
  // FormatoItemListaServico the service code of each item.
  TNFSeW_Elotech203(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv2(n, p) {
    FormatoAliq = dfe::tcDe4;
    FormatoItemListaServico = filsNaoSeAplica;
    IdDeclaracao = false;
    GerargReeRepRes = false;
    IBSCBSDeclaracao = true;
    TagIBSCBS = "InfIbsCbs";
    TagCST = "Cst";
    TagCSTReg = "CstReg";
  }

  // The base's item keys, then each item's deduction section.
  std::string GerarIni() override {
    // The base's finished text is loaded back into an INI object, so that the keys below join
    // their sections by name instead of being appended as text.
    dfe::TMemIniFile ini;
    ini.SetText(TNFSeW_ABRASFv2::GerarIni());
    const std::string& quebra = FpAOwner.ConfigGeral().QuebradeLinha;
    const auto& itens = NFSe.Servico.ItemServico;
    for (int i = 0; i < itens.Count(); ++i) {
      const auto& it = itens[i];
      char num[8];
      // Sections count from 001 while the list counts from 0: item 0 goes to "Itens001" and
      // "DadosDeducao001". LerINIDadosDeducao builds the same names from its own index, so a
      // change of prefix or width must be made in both places.
      std::snprintf(num, sizeof num, "%03d", i + 1);
      const std::string s = std::string("Itens") + num, d = std::string("DadosDeducao") + num;
      ini.WriteString(s, "ItemListaServico", it.ItemListaServico);
      ini.WriteString(s, "CodigoCnae", it.CodigoCnae);
      // An INI value ends with its line, so the description's line breaks are traded for the
      // configured marker before it is written.
      ini.WriteString(s, "Descricao", TrocarQuebrasDeLinha(it.Descricao, quebra));
      ini.WriteString(s, "Tributavel", SimNao(it.Tributavel));
      EscreverNumero(ini, s, "Quantidade", it.Quantidade);
      EscreverNumero(ini, s, "ValorUnitario", it.ValorUnitario);
      // The INI keeps the field's own name; in the XML the same value is ValorDesconto, and
      // ValorTotal is ValorLiquido.
      EscreverNumero(ini, s, "DescontoIncondicionado", it.DescontoIncondicionado);
      EscreverNumero(ini, s, "ValorTotal", it.ValorTotal);
      const auto& dd = it.DadosDeducao;
      // For tdNenhum this writes an empty value, which LerINIDadosDeducao takes back as tdNenhum.
      ini.WriteString(d, "TipoDeducao", TipoDeducaoEloTechToStr(dd.TipoDeducao));
      ini.WriteString(d, "CpfCnpj", dd.CpfCnpj);
      ini.WriteString(d, "NumeroNotaFiscalReferencia", dd.NumeroNotaFiscalReferencia);
      EscreverNumero(ini, d, "ValorTotalNotaFiscal", dd.ValorTotalNotaFiscal);
      EscreverNumero(ini, d, "PercentualADeduzir", dd.PercentualADeduzir);
      EscreverNumero(ini, d, "ValorADeduzir", dd.ValorADeduzir);
    }
    return ini.Text();
  }

 protected:
  // A service exported always names the taker's country.
  TFiscXmlNodePtr GerarInfDeclaracaoPrestacaoServico() override {
    // Puts the occurrence back when the method ends, by return or by exception, so an exported
    // service does not leave the country required for the next document of the same writer. The
    // first initializer binds the reference, the second copies the value: with 0 on entry, an
    // export raises it to 1 for the base's call and the destructor sets 0 again.
    struct TRestaura {
      int& campo;
      int antes;
      ~TRestaura() { campo = antes; }
    } restaura{NrOcorrCodigoPaisTomador, NrOcorrCodigoPaisTomador};
    if (NFSe.Servico.ExigibilidadeISS == exiExportacao) NrOcorrCodigoPaisTomador = 1;
    return TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
  }

  // The vendor's Valores in place of the base's, the item list, then the
  // NFS-e's tax-reform group.
  TFiscXmlNodePtr GerarServico() override {
    // The base builds its whole Servico, which serves only as a source: its elements are copied as
    // XML text into the new one, and the base's tree is dropped on return.
    auto base = TNFSeW_ABRASFv2::GerarServico();
    auto serv = CreateElement("Servico");
    serv->AppendChild(GerarValores());
    // The copy keeps the base's order and leaves out its Valores, already replaced by the group
    // appended above; without the name test the message would carry two.
    for (const TFiscXmlNode* c : base->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() != "Valores") serv->ImportXml(c->OuterXml());
    serv->AppendChild(GerarListaItensServico());
    serv->AppendChild(GerarXMLIBSCBSNfse());
    return serv;
  }

  // CpfCnpj appears only with a document, whereas the choice between NIF and cNaoNif rests on NIF
  // alone: an empty NIF always leads to the reason for its absence. The address is a single text
  // here, taken from xLgr.
  TFiscXmlNodePtr GerarXMLDestinatario(const TDadosdaPessoa& d) override {
    auto e = CreateElement("dest");
    TFiscXmlNode* n = e.get();
    if (!d.CNPJCPF.empty()) {
      auto c = CreateElement("CpfCnpj");
      c->AppendChild(AddNodeCNPJCPF("#1", "#1", texto::LetrasENumerosMaiusculas(d.CNPJCPF)));
      n->AppendChild(std::move(c));
    }
    if (!d.NIF.empty())
      Campo(n, tcStr, "#1", "NIF", 1, 40, 1, d.NIF);
    else
      Campo(n, tcStr, "#1", "cNaoNif", 1, 1, 1, NaoNIFToStr(d.cNaoNIF));
    Campo(n, tcStr, "#1", "XNome", 1, 300, 1, d.xNome);
    Campo(n, tcStr, "#1", "fone", 6, 20, 0, d.fone);
    Campo(n, tcStr, "#1", "email", 1, 80, 0, d.email);
    Campo(n, tcStr, "#1", "end", 1, 125, 0, d.ender.xLgr);
    return e;
  }

 private:
  // Fields are appended in the order the group shows them, so moving a line moves the element. In
  // each Campo call the number just before the value is the occurrence: 1 marks a required field,
  // 0 an optional one.
  TFiscXmlNodePtr GerarValores() {
    const auto& v = NFSe.Servico.Valores;
    auto e = CreateElement("Valores");
    TFiscXmlNode* n = e.get();
    Campo(n, tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos);
    Campo(n, tcDe2, "#14", "ValorDeducoes", 1, 15, 0, v.ValorDeducoes);
    // One row per tax, holding the three tag names and their values, so that every tax comes out
    // as rate, withheld flag and amount in that order. idValor is the field id passed along with
    // the amount; rates and flags share "#15".
    struct TTributo {
      const char* aliq;
      const char* retido;
      const char* valor;
      const char* idValor;
      double aliquota;
      TnfseSimNao ret;
      double montante;
    };
    const TTributo kTributos[] = {
        {"AliquotaPis", "RetidoPis", "ValorPis", "#15", v.AliquotaPis, v.RetidoPis, v.ValorPis},
        {"AliquotaCofins", "RetidoCofins", "ValorCofins", "#16", v.AliquotaCofins, v.RetidoCofins, v.ValorCofins},
        {"AliquotaInss", "RetidoInss", "ValorInss", "#17", v.AliquotaInss, v.RetidoInss, v.ValorInss},
        {"AliquotaIr", "RetidoIr", "ValorIr", "#18", v.AliquotaIr, v.RetidoIr, v.ValorIr},
        {"AliquotaCsll", "RetidoCsll", "ValorCsll", "#19", v.AliquotaCsll, v.RetidoCsll, v.ValorCsll},
        {"AliquotaCpp", "RetidoCpp", "ValorCpp", "#19", v.AliquotaCpp, v.RetidoCpp, v.ValorCpp}};
    // These rates are written as they are held; only the ISS rate further down goes through
    // NormatizarAliquota. The flag always has a text, "2" for a tax not withheld.
    for (const auto& t : kTributos) {
      Campo(n, FormatoAliq, "#15", t.aliq, 1, 15, 0, t.aliquota);
      Campo(n, tcStr, "#15", t.retido, 1, 1, 0, SimNao(t.ret));
      Campo(n, tcDe2, t.idValor, t.valor, 1, 15, 0, t.montante);
    }
    Campo(n, tcDe2, "#23", "OutrasRetencoes", 1, 15, 0, v.OutrasRetencoes);
    // No field holds this flag, so it is derived from the amount: 10.50 gives "1", zero gives "2".
    // It is required even though OutrasRetencoes itself is optional.
    Campo(n, tcStr, "#23", "RetidoOutrasRetencoes", 1, 1, 1, SimNao(v.OutrasRetencoes > 0 ? snSim : snNao));
    Campo(n, tcDe2, "#23", "ValTotTributos", 1, 15, 0, v.ValorTotalTributos);
    Campo(n, tcDe2, "#21", "ValorIss", 1, 15, 0, v.ValorIss);
    // DivAliq100 is applied to this rate alone, through the ABRASF 1 helper.
    Campo(n, FormatoAliq, "#25", "Aliquota", 1, 5, 0, TNFSeW_ABRASFv1::NormatizarAliquota(v.Aliquota, DivAliq100));
    Campo(n, tcDe2, "#27", "DescontoIncondicionado", 1, 15, 0, v.DescontoIncondicionado);
    Campo(n, tcDe2, "#28", "DescontoCondicionado", 1, 15, 0, v.DescontoCondicionado);
    // LerXml picks this element up again from Valores, under the same name.
    Campo(n, tcStr, "#1", "CSTPisCofins", 2, 2, 0, CSTToStr(v.tribFed.CST));
    return e;
  }

  // The list element is returned even when there are no items, in which case it is empty.
  TFiscXmlNodePtr GerarListaItensServico() {
    auto lista = CreateElement("ListaItensServico");
    const auto& itens = NFSe.Servico.ItemServico;
    for (int i = 0; i < itens.Count(); ++i) {
      const auto& it = itens[i];
      auto e = CreateElement("ItemServico");
      TFiscXmlNode* n = e.get();
      Campo(n, tcStr, "#", "ItemListaServico", 1, 6, 1,
            TNFSeW_ABRASFv1::FormatarItemServico(it.ItemListaServico, FormatoItemListaServico));
      Campo(n, tcStr, "#", "CodigoCnae", 1, 7, 0, it.CodigoCnae);
      Campo(n, tcStr, "#", "Descricao", 1, 4000, 0, it.Descricao);
      Campo(n, tcStr, "#", "Tributavel", 1, 1, 0, SimNao(it.Tributavel));
      Campo(n, tcDe5, "#", "Quantidade", 1, 17, 1, it.Quantidade);
      Campo(n, tcDe5, "#", "ValorUnitario", 1, 17, 1, it.ValorUnitario);
      Campo(n, tcDe2, "#", "ValorDesconto", 1, 17, 1, it.DescontoIncondicionado);
      Campo(n, tcDe2, "#", "ValorLiquido", 1, 17, 1, it.ValorTotal);
      // An item without a deduction gets no DadosDeducao at all, which also keeps
      // GerarDadosDeducao from being called with a kind that has no code.
      if (it.DadosDeducao.TipoDeducao != tdNenhum) n->AppendChild(GerarDadosDeducao(it.DadosDeducao));
      lista->AppendChild(std::move(e));
    }
    // The limit raises an alert and cuts nothing: 10 items pass in silence, 11 are all written and
    // the alert is added once.
    if (itens.Count() > 10)
      wAlerta("#54", "ItemServico", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
    return lista;
  }

  // Expects a kind from kTipoDeducaoEloTech, since TipoDeducao is a required field and tdNenhum
  // would leave it empty.
  TFiscXmlNodePtr GerarDadosDeducao(const TDadosDeducao& d) {
    auto e = CreateElement("DadosDeducao");
    TFiscXmlNode* n = e.get();
    Campo(n, tcStr, "#", "TipoDeducao", 1, 1, 1, TipoDeducaoEloTechToStr(d.TipoDeducao));
    // Cleaned before its length is tested, because a CPF with its dots and dash has 14 characters,
    // as many as a bare CNPJ. Cleaned, it has 11 and goes to Cpf, while a CNPJ keeps 14 and goes
    // to Cnpj. An empty document also lands in the Cpf branch, as a required field without a
    // value.
    const std::string doc = texto::LetrasENumerosMaiusculas(d.CpfCnpj);
    if (doc.size() > 11)
      Campo(n, tcStr, "#", "Cnpj", 14, 14, 1, doc, "CNPJ(MF)");
    else
      Campo(n, tcStr, "#", "Cpf", 11, 11, 1, doc, "CPF");
    Campo(n, tcStr, "#", "NumeroNotaFiscalReferencia", 1, 15, 0, d.NumeroNotaFiscalReferencia);
    Campo(n, tcDe2, "#", "ValorTotalNotaFiscal", 1, 15, 1, d.ValorTotalNotaFiscal);
    Campo(n, tcDe2, "#", "PercentualADeduzir", 1, 15, 0, d.PercentualADeduzir);
    Campo(n, tcDe2, "#", "ValorADeduzir", 1, 15, 0, d.ValorADeduzir);
    return e;
  }
};

std::unique_ptr<TNFSeWClass> GeradorEloTech203(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_Elotech203>(nfse, p);
}

// ---- the RPS reader ------------------------------------------------------------

class TNFSeR_EloTech203 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  // A second pass over what the base has read: the base must run first, because the item list and
  // the CST set here replace its results. If the base fails, nothing more is read.
  bool LerXml() override {
    if (!TNFSeR_ABRASFv2::LerXml()) return false;
    // The declaration may be the root itself or lie somewhere below it, so both cases are resolved
    // before Servico is looked up.
    No raiz = CarregarRaiz();
    No dec = raiz->LocalName() == "InfDeclaracaoPrestacaoServico" ? raiz
                                                                   : Descendente(raiz, "InfDeclaracaoPrestacaoServico");
    No serv = Filho(dec, "Servico");
    // Without this list, the items the base read stay as they are.
    if (No lista = Filho(serv, "ListaItensServico")) LerItensServico(lista);
    if (No v = Filho(serv, "Valores")) {
      bool ok = false;
      NFSe.Servico.Valores.tribFed.CST = StrToCST(ok, Texto(v, "CSTPisCofins"));
    }
    return true;
  }

 protected:
  // Reads more than the deduction: the item's own section also gives its CNAE, the taxable flag
  // and the discount. indice counts from 0, the sections from 001, as in GerarIni.
  void LerINIDadosDeducao(const Ini& ini, TItemServicoCollectionItem& item, int indice) override {
    char num[8];
    std::snprintf(num, sizeof num, "%03d", indice + 1);
    const std::string s = std::string("Itens") + num, d = std::string("DadosDeducao") + num;
    item.CodigoCnae = ini.ReadString(s, "CodigoCnae", "");
    bool lido = false;
    // A missing key counts as "1", the text SimNao writes for snSim.
    item.Tributavel = FpAOwner.StrToSimNao(lido, ini.ReadString(s, "Tributavel", "1"));
    item.DescontoIncondicionado = IniDecimal(ini, s, "DescontoIncondicionado");
    // The item's own keys are already read at this point; without the section its DadosDeducao is
    // left untouched.
    if (!ini.SectionExists(d)) return;
    bool ok = false;
    auto& dd = item.DadosDeducao;
    // The section is written for every item: one without a deduction
    // kind stays without one (never read as materials).
    const std::string tipo = ini.ReadString(d, "TipoDeducao", "");
    dd.TipoDeducao = tipo.empty() ? tdNenhum : StrToTipoDeducaoEloTech(ok, tipo);
    dd.CpfCnpj = ini.ReadString(d, "CpfCnpj", "");
    dd.NumeroNotaFiscalReferencia = ini.ReadString(d, "NumeroNotaFiscalReferencia", "");
    dd.ValorTotalNotaFiscal = IniDecimal(ini, d, "ValorTotalNotaFiscal");
    dd.PercentualADeduzir = IniDecimal(ini, d, "PercentualADeduzir");
    dd.ValorADeduzir = IniDecimal(ini, d, "ValorADeduzir");
  }

 private:
  void LerItensServico(No lista) {
    auto& itens = NFSe.Servico.ItemServico;
    // Drops the items the base has read, which would otherwise stand in the list beside the ones
    // added below.
    itens.Clear();
    for (const TFiscXmlNode* c : lista->Childrens()) {
      // Childrens also yields nodes that are not elements, such as the blanks between tags, so
      // both the type and the name are tested.
      if (c->NodeType() != dfe::ntElement || c->LocalName() != "ItemServico") continue;
      auto& it = itens.New();
      // Normalized first, since the description on the next line is looked up by the normalized
      // code.
      it.ItemListaServico = NormatizarItemListaServico(Texto(c, "ItemListaServico"));
      it.xItemListaServico = ObterDescricaoServico(it.ItemListaServico);
      it.CodigoCnae = Texto(c, "CodigoCnae");
      it.Descricao = ComQuebras(Texto(c, "Descricao"));
      bool lido = false;
      it.Tributavel = FpAOwner.StrToSimNao(lido, Texto(c, "Tributavel"));
      it.Quantidade = Decimal(c, "Quantidade");
      it.ValorUnitario = Decimal(c, "ValorUnitario");
      // ValorDesconto and ValorLiquido are the layout's names for the fields
      // GerarListaItensServico takes from DescontoIncondicionado and ValorTotal.
      it.DescontoIncondicionado = Decimal(c, "ValorDesconto");
      it.ValorTotal = Decimal(c, "ValorLiquido");
      if (No d = Filho(c, "DadosDeducao")) {
        bool ok = false;
        auto& dd = it.DadosDeducao;
        dd.TipoDeducao = StrToTipoDeducaoEloTech(ok, Texto(d, "TipoDeducao"));
        // Both documents share one field; the writer tells them apart again by length.
        dd.CpfCnpj = Texto(d, "Cnpj");
        if (dd.CpfCnpj.empty()) dd.CpfCnpj = Texto(d, "Cpf");
        dd.NumeroNotaFiscalReferencia = Texto(d, "NumeroNotaFiscalReferencia");
        dd.ValorTotalNotaFiscal = Decimal(d, "ValorTotalNotaFiscal");
        dd.PercentualADeduzir = Decimal(d, "PercentualADeduzir");
        dd.ValorADeduzir = Decimal(d, "ValorADeduzir");
      }
    }
  }
};

std::unique_ptr<TNFSeRClass> LeitorEloTech203(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_EloTech203>(nfse, p);
}

// ---- the messages ------------------------------------------------------------------

// The requester block, built afresh for each message.
std::string Requerente(TFiscNFSeProviderDados& p) {
  auto& cfg = p.Owner().ConfiguracoesNFSe();
  const auto& e = cfg.Geral().Emitente;
  // The block is joined as plain text, not built from nodes, so each value must be escaped here: a
  // password with "&" would otherwise break the whole message.
  const auto esc = [](const std::string& s) { return texto::EscaparXml(s); };
  return "<IdentificacaoRequerente><CpfCnpj><Cnpj>" + esc(e.CNPJ) + "</Cnpj></CpfCnpj><InscricaoMunicipal>" +
         esc(e.InscMun) + "</InscricaoMunicipal><Senha>" + esc(e.WSSenha) + "</Senha><Homologa>" +
         (cfg.WebServices().AmbienteCodigo() == 2 ? "true" : "false") + "</Homologa></IdentificacaoRequerente>";
}

// Where the root's start tag ends (npos for no root).
size_t FimAbertura(const std::string& x) {
  // Skips the XML declaration and other processing instructions, whose "<" is followed by "?".
  // With a declaration of 7 characters and then a root tag named Abc, a ends at 7 and the result
  // is 11, the root's ">"; callers insert at the position after it.
  size_t a = x.find('<');
  while (a != std::string::npos && a + 1 < x.size() && x[a + 1] == '?') a = x.find('<', a + 1);
  return a == std::string::npos ? a : x.find('>', a);
}

// The element `nome` (its first occurrence) taken out; its position, or npos.
size_t Retirar(std::string& x, const std::string& nome, size_t desde = 0) {
  // Matches a start tag without attributes and with exactly this name. The position returned is
  // where the text after the element now begins, so a caller can put a replacement in the same
  // place.
  const size_t a = x.find("<" + nome + ">", desde);
  if (a == std::string::npos) return a;
  const std::string fecha = "</" + nome + ">";
  const size_t b = x.find(fecha, a);
  // Without a closing tag x is left as it was, and the caller sees the same npos as for an absent
  // element.
  if (b == std::string::npos) return std::string::npos;
  // With the element at 10, a start tag of 4 characters and 5 of content, b is 19; a closing tag
  // of 5 gives 19 + 5 - 10 = 14 characters removed.
  x.erase(a, b + fecha.size() - a);
  return a;
}

// The base's messages reshaped: the requester block in place of the
// provider's identification (or first), the batch query without its
// protocol, the cancellation with its access key and without the
// verification code, the substitution with the cancellation's Pedido alone.
void PreparoEloTech203(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // An alias, so the cases below edit the message in place. Each edit falls after abre, which
  // therefore stays valid throughout a case; a text without a root is left unchanged.
  std::string& x = r.ArquivoEnvio;
  const size_t abre = FimAbertura(x);
  if (abre == std::string::npos) return;
  const std::string req = Requerente(p);
  switch (s) {
    case TServicoNFSe::Emitir: {
      const auto* e = dynamic_cast<TNFSeEmiteResponse*>(&r);
      // The two batch modes alone get the block; in other modes the message goes on as the base
      // built it.
      if (e && (e->ModoEnvio == meLoteAssincrono || e->ModoEnvio == meLoteSincrono)) x.insert(abre + 1, req);
      return;
    }
    case TServicoNFSe::ConsultaLoteRps: {
      // The last "</" opens the root's closing tag. The message is rebuilt from the root's start
      // tag, the requester, the batch number and this ending, and all that lay between is dropped.
      // The root must have a closing tag of its own: substr throws on npos.
      const size_t fim = x.rfind("</");
      const std::string raiz = x.substr(fim);
      x = x.substr(0, abre + 1) + req + "<NumeroLote>" + texto::EscaparXml(r.NumeroLote) + "</NumeroLote>" + raiz;
      return;
    }
    case TServicoNFSe::ConsultaNFSeporRps:
    case TServicoNFSe::ConsultaNFSe: {
      // The provider's (or the consulting party's) identification: right
      // after the root, or after the RPS identification.
      const bool consulente = x.compare(abre + 1, 12, "<Consulente>") == 0;
      // The comparison covers the 12 characters of the Consulente start tag, so that element
      // counts only as the root's first child; otherwise Prestador is sought. When neither is
      // there, pos becomes the first place inside the root.
      size_t pos = Retirar(x, consulente ? "Consulente" : "Prestador", abre);
      if (pos == std::string::npos) pos = abre + 1;
      x.insert(pos, req);
      return;
    }
    case TServicoNFSe::CancelaNFSe: {
      // Null when r is of another type; the access key below is then empty, and its element is
      // still written.
      auto* c = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r);
      Retirar(x, "CodigoVerificacao", abre);
      // The component's municipality.
      if (const size_t m = Retirar(x, "CodigoMunicipio", abre); m != std::string::npos)
        x.insert(m, "<CodigoMunicipio>" +
                        std::to_string(p.Owner().ConfiguracoesNFSe().Geral().CodigoMunicipio()) + "</CodigoMunicipio>");
      const std::string chave =
          c ? texto::EscaparXml(texto::TrimFisc(c->InfCancelamento().ChaveNFSe)) : std::string();
      // The closing tag searched for is 20 characters long, so the key lands just after
      // IdentificacaoNfse, as its sibling and not inside it.
      if (const size_t f = x.find("</IdentificacaoNfse>"); f != std::string::npos)
        x.insert(f + 20, "<ChaveAcesso>" + chave + "</ChaveAcesso>");
      // Comes last, so that the searches above, which start at abre or at the beginning, meet only
      // the message's own elements.
      x.insert(abre + 1, req);
      return;
    }
    case TServicoNFSe::SubstituiNFSe: {
      const auto* sub = dynamic_cast<TNFSeSubstituiNFSeResponse*>(&r);
      if (!sub) return;
      const std::string pedido = ExtrairTrechoEntre(sub->PedCanc, "<Pedido>", "</Pedido>", true);
      // PedCanc is looked for exactly as it stands in the message; if it is not found, only the
      // requester is added. The test for an empty PedCanc matters because find would report an
      // empty text at abre itself, and the replacement would then go in there.
      if (const size_t q = x.find(sub->PedCanc, abre); q != std::string::npos && !sub->PedCanc.empty())
        x.replace(q, sub->PedCanc.size(), pedido);
      x.insert(abre + 1, req);
      return;
    }
    default: return;
  }
}

// The cancellation answer: its messages, then the confirmation's data.
bool RetornoEloTech203(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The result tells whether the answer was handled here: true for the cancellation, false for
  // every other service.
  if (s != TServicoNFSe::CancelaNFSe) return false;
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) throw dfe::EFiscDFeException("Retorno sem elemento raiz.");
    p.LerMensagensRetornoLista(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    // Decided by the listed messages alone, before the groups of the confirmation are looked for.
    r.Sucesso = r.Erros().Count() == 0;
    const TFiscXmlNode* ret = Filho(raiz, "tcRetCancelamento");
    // Each missing level has its own code, X209, X210 or X204 from the outside in, and ends the
    // reading before RetCancelamento is touched. The casts to void let these returns fit a lambda
    // that returns nothing.
    if (!ret) return (void)r.AdicionarErro("X209", "Retorno do Cancelamento não encontrado.");
    const TFiscXmlNode* canc = Filho(ret, "NfseCancelamento");
    if (!canc) return (void)r.AdicionarErro("X210", "Nfse do Cancelamento não encontrada.");
    const TFiscXmlNode* conf = Filho(canc, "ConfirmacaoCancelamento");
    if (!conf) return (void)r.AdicionarErro("X204", "Confirmação do Cancelamento não encontrada.");
    // The confirmation goes to the component's own cancellation result, not to r, which holds just
    // the messages and Sucesso.
    auto& rc = p.Owner().WebService().CancelaNFSe.RetCancelamento();
    rc.DataHora = DataHora(conf, "DataHora");
    auto& ped = rc.Pedido();
    // What was read before a missing group stays read.
    const TFiscXmlNode* inf = Filho(Filho(conf, "Pedido"), "InfPedidoCancelamento");
    // Past the confirmation, an incomplete answer is an exception instead of a numbered error;
    // DataHora is already stored by then.
    if (!inf) throw dfe::EFiscDFeException("Pedido de cancelamento incompleto no retorno.");
    ped.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
    const TFiscXmlNode* id = Filho(inf, "IdentificacaoNfse");
    if (!id) throw dfe::EFiscDFeException("Pedido de cancelamento incompleto no retorno.");
    auto& n = ped.IdentificacaoNfse;
    n.Numero = Texto(id, "Numero");
    // The document may come inside CpfCnpj or as a bare Cnpj. A CPF is stored in the Cnpj field
    // too, for want of a CNPJ.
    if (const TFiscXmlNode* doc = Filho(id, "CpfCnpj")) {
      n.Cnpj = Texto(doc, "Cnpj");
      if (n.Cnpj.empty()) n.Cnpj = Texto(doc, "Cpf");
    } else {
      n.Cnpj = Texto(id, "Cnpj");
    }
    n.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    n.CodigoMunicipio = Texto(id, "CodigoMunicipio");
  });
  return true;
}

}  // namespace

// The functions in the unnamed namespaces are reached from outside through this table. Designated
// initializers must follow the order in which TGanchos declares its members, and a hook not named
// here keeps its default.
const TGanchos kGanchosEloTech203{.preparo = &PreparoEloTech203,
                                  .retorno = &RetornoEloTech203,
                                  .gerador = &GeradorEloTech203,
                                  .leitor = &LeitorEloTech203,
                                  .regimeParaTexto = &RegimeParaTexto,
                                  .textoParaRegime = &TextoParaRegime,
                                  .regimeDescricao = &RegimeEspecialTributacaoDescricaoEloTech};

}  // namespace quinvo::nfse::provedores
