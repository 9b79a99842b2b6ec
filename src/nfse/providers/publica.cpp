// Publica: its RPS groups (place of service, foreign trade, federal taxes,
// immunity, property, parcels, the civil construction), its unitary
// generation, its range query with 15-digit numbers, its cancellation with
// the year in front of the number and its answers.
#include <cstdio>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/national_groups.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/model/code_tables.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

// The ABRASF 1 writer with Publica's groups. Some overrides take the group the base class built
// and append to its end, others build the group anew. A group that does not apply is returned as
// nullptr, and the callers here test for that before appending.
class TNFSeW_Publica : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

 protected:
  // Extends the Servico of the base class, so the fields below follow the standard ones in the
  // order of these calls. The base's group is used without a null test and has to exist.
  TFiscXmlNodePtr GerarServico() override {
    auto serv = TNFSeW_ABRASFv1::GerarServico();
    TFiscXmlNode* n = serv.get();
    const auto& s = NFSe.Servico;
    if (s.CodigoMunicipioLocalPrestacao > 0)
      Campo(n, tcInt, "#1", "CodigoMunicipioLocalPrestacao", 7, 7, 0,
            static_cast<long long>(s.CodigoMunicipioLocalPrestacao), "Município do local da prestação");
    // The country comes from the provider's own address, although it is written inside Servico; a
    // code of zero is left out.
    if (NFSe.Prestador.Endereco.CodigoPais > 0)
      Campo(n, tcInt, "#1", "CodigoPais", 4, 4, 0, static_cast<long long>(NFSe.Prestador.Endereco.CodigoPais),
            "Código do País");
    Campo(n, tcStr, "#1", "cNBS", 1, 10, 0, s.CodigoNBS, "Código NBS");
    if (auto c = GerarComExtPublica()) n->AppendChild(std::move(c));
    return serv;
  }
  // The foreign trade goes in Servico only.
  TFiscXmlNodePtr GerarComercioExterior() override { return nullptr; }
  // Adds to the base's Valores, in this order: the unit of service, the federal taxes and, for an
  // immune service, tribMun.
  TFiscXmlNodePtr GerarValores() override {
    auto val = TNFSeW_ABRASFv1::GerarValores();
    Campo(val.get(), tcStr, "#1", "UnidadeServico", 1, 5, 0, NFSe.Servico.Valores.UnidadeServico, "Unidade do serviço");
    if (auto f = GerarTributosFederais()) val->AppendChild(std::move(f));
    const auto& m = NFSe.Servico.Valores.tribMun;
    // tribMun is written for immunity and for no other kind of taxation. With timNenhum the field
    // gets an empty text instead of a code.
    if (m.tribISSQN == tiImunidade) {
      auto t = CreateElement("tribMun");
      Campo(t.get(), tcStr, "#1", "tpImunidade", 1, 1, 0, m.tpImunidade == timNenhum ? std::string() : tpImunidadeToStr(m.tpImunidade),
            "Tipo de imunidade");
      val->AppendChild(std::move(t));
    }
    return val;
  }
  // Writes the customer's address from the element that IniciarEnderecoTomador opens; when that
  // gives none, the whole address is left out.
  TFiscXmlNodePtr GerarEnderecoTomador() override {
    auto end = IniciarEnderecoTomador();
    if (!end) return nullptr;
    const auto& e = NFSe.Tomador.Endereco;
    TFiscXmlNode* n = end.get();
    // Reduced to digits once, because both the field and the test for 9999999 below use it; a code
    // typed with punctuation still compares equal.
    const std::string mun = texto::SomenteNumeros(e.CodigoMunicipio);
    Campo(n, tcStr, "#43", "CodigoMunicipio", 7, 7, 0, mun, "Código IBGE do município");
    Campo(n, tcStr, "#44", "Uf", 2, 2, 0, e.UF, "Sigla da UF");
    Campo(n, tcStr, "#45", "Cep", 8, 8, 0, texto::SomenteNumeros(e.CEP), "CEP");
    // The country is written in two cases: the municipality is 9999999, or the configured
    // occurrence is 1. That same occurrence is passed on to Campo, so the first case can write it
    // as an optional field.
    if (mun == "9999999" || NrOcorrCodigoPaisTomador == 1)
      Campo(n, tcInt, "#45", "CodigoPais", 4, 4, NrOcorrCodigoPaisTomador, static_cast<long long>(e.CodigoPais),
            "Código do País");
    Campo(n, tcStr, "#1", "Municipio", 1, 60, 0, e.xMunicipio, "Município");
    return end;
  }
  // The property group needs a CIB, a CEP or a foreign postal code. A municipal property
  // registration alone (inscImobFisc) does not open it, though it is written once one of the three
  // is there.
  TFiscXmlNodePtr GerarImovel() override {
    const auto& i = NFSe.IBSCBS.imovel;
    const auto& en = i.ender;
    if (i.cCIB.empty() && en.CEP.empty() && en.endExt.cEndPost.empty()) return nullptr;
    auto im = CreateElement("Imovel");
    TFiscXmlNode* n = im.get();
    // The type follows from the foreign postal code: "2" when there is one, "1" otherwise. A
    // property with only a CIB is therefore "1".
    Campo(n, tcStr, "#1", "TipoImovel", 1, 1, 1, std::string(en.endExt.cEndPost.empty() ? "1" : "2"), "Tipo do imóvel");
    Campo(n, tcStr, "#1", "InscImob", 1, 30, 0, i.inscImobFisc, "Inscrição imobiliária");
    Campo(n, tcStr, "#1", "CIB", 1, 8, 0, i.cCIB, "Cadastro imobiliário brasileiro");
    // With a CIB alone the group ends here, without Endereco. The foreign postal code opens the
    // address and sets the type, but is not written as a field of its own.
    if (!en.CEP.empty() || !en.endExt.cEndPost.empty()) {
      auto e = CreateElement("Endereco");
      TFiscXmlNode* x = e.get();
      Campo(x, tcStr, "#1", "Cep", 8, 8, 0, texto::SomenteNumeros(en.CEP), "CEP");
      Campo(x, tcStr, "#1", "Logradouro", 1, 255, 0, en.xLgr, "Logradouro");
      Campo(x, tcStr, "#1", "Numero", 1, 60, 0, en.nro, "Número");
      Campo(x, tcStr, "#1", "Bairro", 1, 60, 0, en.xBairro, "Bairro");
      Campo(x, tcStr, "#1", "Complemento", 1, 156, 0, en.xCpl, "Complemento");
      if (en.endExt.cPais > 0)
        Campo(x, tcInt, "#1", "CodigoPais", 4, 4, 0, static_cast<long long>(en.endExt.cPais), "Código do País");
      Campo(x, tcStr, "#1", "Uf", 2, 2, 0, en.UF, "UF");
      Campo(x, tcStr, "#1", "DescricaoMunicipio", 1, 100, 0, en.DescricaoMunicipio, "Município");
      if (en.CodigoMunicipio > 0)
        Campo(x, tcInt, "#1", "CodigoMunicipio", 7, 7, 0, static_cast<long long>(en.CodigoMunicipio), "Município");
      n->AppendChild(std::move(e));
    }
    return im;
  }
  // Writes one Parcelas element per instalment, side by side and in the order of the collection,
  // under a single CondicaoPagamento. With no instalments there is no group. LerCondicaoPagamento
  // reads the same layout back.
  TFiscXmlNodePtr GerarCondicaoPagamento() override {
    const auto& ps = NFSe.CondicaoPagamento.Parcelas;
    if (ps.Count() == 0) return nullptr;
    auto c = CreateElement("CondicaoPagamento");
    for (int i = 0; i < ps.Count(); ++i) {
      auto p = CreateElement("Parcelas");
      Campo(p.get(), tcStr, "#1", "Condicao", 1, 15, 1, CondicaoPagToStr(ps[i].Condicao), "Condição de pagamento");
      Campo(p.get(), tcStr, "#1", "Parcela", 1, 3, 1, ps[i].Parcela, "Número da parcela");
      Campo(p.get(), tcDe2, "#1", "Valor", 1, 18, 1, ps[i].Valor, "Valor da parcela");
      Campo(p.get(), tcDat, "#1", "DataVencimento", 10, 10, 1, ps[i].DataVencimento, "Data de vencimento");
      c->AppendChild(std::move(p));
    }
    // All written all the same; the vendor's limit is an alert.
    if (ps.Count() > 10)
      wAlerta("#1", "Parcelas", "", std::string("Número de ocorrências maior que o máximo permitido - Máximo ") + "10");
    return c;
  }
  // Tipo decides what identifies the works: 1 allows the full address, 2 allows the works' code.
  // Any other value, the zero of an unfilled note included, leaves the group out. ART, the address
  // line and the CIB do not depend on which of the two it is.
  TFiscXmlNodePtr GerarConstrucaoCivil() override {
    const auto& c = NFSe.ConstrucaoCivil;
    if (c.Tipo != 1 && c.Tipo != 2) return nullptr;
    auto cc = CreateElement("ConstrucaoCivil");
    TFiscXmlNode* n = cc.get();
    Campo(n, tcStr, "#1", "TipoIdentificacaoObra", 1, 1, 1, std::to_string(c.Tipo), "Tipo de identificação da obra");
    // TrimFisc takes part in the test only, so that a text of blanks counts as missing; Campo gets
    // the value as it stands. The same holds for the other trimmed tests of this method.
    if (c.Tipo == 2 && !texto::TrimFisc(c.CodigoObra).empty())
      Campo(n, tcStr, "#1", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da obra");
    if (!texto::TrimFisc(c.Art).empty()) Campo(n, tcStr, "#1", "Art", 1, 15, 1, c.Art, "ART");
    const auto& e = c.Endereco;
    // A CEP or a street is enough to open the full address. Except for the complement and the
    // country, its fields are then passed as required, so a half-filled address still goes through
    // Campo's checks for each of them.
    if (c.Tipo == 1 && (!texto::TrimFisc(e.CEP).empty() || !texto::TrimFisc(e.Endereco).empty())) {
      auto x = CreateElement("EnderecoCompleto");
      Campo(x.get(), tcStr, "#1", "Cep", 8, 8, 1, texto::SomenteNumeros(e.CEP), "CEP");
      Campo(x.get(), tcStr, "#1", "Logradouro", 1, 125, 1, e.Endereco, "Logradouro");
      Campo(x.get(), tcStr, "#1", "Numero", 1, 10, 1, e.Numero, "Número");
      Campo(x.get(), tcStr, "#1", "Bairro", 1, 60, 1, e.Bairro, "Bairro");
      Campo(x.get(), tcStr, "#1", "CodigoMunicipio", 1, 7, 1, e.CodigoMunicipio, "Município");
      Campo(x.get(), tcStr, "#1", "Complemento", 0, 60, 0, e.Complemento, "Complemento");
      Campo(x.get(), tcStr, "#1", "Uf", 2, 2, 1, e.UF, "UF");
      if (e.CodigoPais > 0)
        Campo(x.get(), tcInt, "#1", "CodigoPais", 4, 4, 0, static_cast<long long>(e.CodigoPais), "Código do País");
      n->AppendChild(std::move(x));
    }
    // Written for both types. With Tipo 1 the street thus goes out twice: as Logradouro inside
    // EnderecoCompleto and as this line.
    if (!texto::TrimFisc(e.Endereco).empty()) Campo(n, tcStr, "#1", "Endereco", 1, 100, 1, e.Endereco, "Endereço da obra");
    if (!texto::TrimFisc(c.inscImobFisc).empty()) Campo(n, tcStr, "#1", "Cib", 1, 60, 1, c.inscImobFisc, "CIB");
    return cc;
  }

 private:
  // Builds the foreign trade group for GerarServico, the one place that writes it. The currency
  // decides: without a positive tpMoeda there is no group, whatever the other fields hold.
  TFiscXmlNodePtr GerarComExtPublica() {
    const auto& c = NFSe.Servico.comExt;
    if (c.tpMoeda <= 0) return nullptr;
    // The changes below are made on a copy, so the note keeps its own currency code and value.
    // When the conversion yields no positive code, the note's code goes out as it is.
    TComExterior iso = c;
    // The vendor takes the ISO 4217 code of the BACEN currency.
    if (const int i = CodigoMoedaToISO4217(c.tpMoeda); i > 0) iso.tpMoeda = i;
    if (iso.vServMoeda <= 0) iso.vServMoeda = 0.0000001;  // the group is written whenever a currency is set
    auto e = GerarComExt(*this, iso);
    return e;
  }
  // Builds the federal taxes for GerarValores. Any withheld CP, IRRF or CSLL, or a CST, opens the
  // group; PisCofins inside it depends on the CST alone.
  TFiscXmlNodePtr GerarTributosFederais() {
    const auto& f = NFSe.Servico.Valores.tribFed;
    if (f.vRetCP <= 0 && f.vRetIRRF <= 0 && f.vRetCSLL <= 0 && f.CST == cstVazio) return nullptr;
    auto t = CreateElement("TributosFederais");
    // Without a CST there is nothing to put in PisCofins, so the group goes out with no children.
    if (f.CST == cstVazio) return t;
    auto p = CreateElement("PisCofins");
    TFiscXmlNode* n = p.get();
    Campo(n, tcStr, "#1", "CST", 2, 2, 1, CSTToStr(f.CST), "CST do PIS/COFINS");
    const bool zerados = f.vBCPisCofins <= 0 && f.pAliqPis <= 0 && f.pAliqCofins <= 0 && f.vPis <= 0 && f.vCofins <= 0;
    // These two CSTs carry their rates even at zero. With cst04 and all values zero, the block
    // below is still entered and both rates are passed as required; with another CST and all
    // values zero, PisCofins holds the CST only.
    const bool aliquotas = f.CST == cst04 || f.CST == cst06;
    if (!zerados || aliquotas) {
      Campo(n, tcDe2, "#1", "ValorBaseCalculoPisCofins", 1, 15, 0, f.vBCPisCofins, "Base de cálculo do PIS/COFINS");
      Campo(n, tcDe2, "#1", "PercentualAliquotaPis", 1, 5, aliquotas ? 1 : 0, f.pAliqPis, "Alíquota do PIS");
      Campo(n, tcDe2, "#1", "PercentualAliquotaCofins", 1, 5, aliquotas ? 1 : 0, f.pAliqCofins, "Alíquota do COFINS");
      Campo(n, tcStr, "#1", "TipoRetencaoPisCofins", 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins),
            "Tipo de retenção do PIS/COFINS");
    }
    t->AppendChild(std::move(p));
    return t;
  }
};

// The ABRASF 1 reader with the groups TNFSeW_Publica adds for instalments and civil construction.
// Instalments can come from the INI form or from the XML; both ways append to the same collection
// of the note.
class TNFSeR_Publica : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

 protected:
  // The INI form's parcels: "Parcelas01" on, up to the first section
  // without Parcela; the due date today when absent, the condition by the
  // provider's codes.
  void LerINIParcelas(const Ini& ini) override {
    for (int i = 1;; ++i) {
      // The number is padded to two digits, so the sections are Parcelas01 to Parcelas09 and then
      // Parcelas10.
      const std::string s = std::string("Parcelas") + (i < 10 ? "0" : "") + std::to_string(i);
      // "FIM" is the default and so marks the end. The sections must be numbered without a gap:
      // with 01 and 03 but no 02, the loop stops at 02 and 03 is not read.
      const std::string parcela = ini.ReadString(s, "Parcela", "FIM");
      if (parcela == "FIM") break;
      auto& it = NFSe.CondicaoPagamento.Parcelas.New();
      it.Parcela = parcela;
      const dfe::TDateTime venc = ini::TextoParaDataHora(ini.ReadString(s, "DataVencimento", ""));
      it.DataVencimento = venc > dfe::TDateTime{} ? venc : dfe::NowLocal();
      it.Valor = ini::TextoParaNumero(ini.ReadString(s, "Valor", "0"));
      bool ok = false;
      it.Condicao = FpAOwner.StrToCondicaoPag(ok, ini.ReadString(s, "Condicao", ""));
    }
  }
  // Expects the parent of CondicaoPagamento, here InfNfse. Leaves the note's instalments alone
  // when the group is absent.
  void LerCondicaoPagamento(No n) override {
    No c = Filho(n, "CondicaoPagamento");
    if (!c) return;
    auto& ps = NFSe.CondicaoPagamento.Parcelas;
    for (const TFiscXmlNode* p : c->Childrens()) {
      // Matching on the local name accepts the element under any namespace prefix, and text
      // between the elements is passed over.
      if (p->NodeType() != dfe::ntElement || p->LocalName() != "Parcelas") continue;
      auto& it = ps.New();
      bool ok = false;
      // The XML form takes the common code table, the counterpart of CondicaoPagToStr in the
      // writer; the INI form asks the provider for the conversion.
      it.Condicao = StrToCondicaoPag(ok, Texto(p, "Condicao"));
      it.Parcela = Texto(p, "Parcela");
      it.Valor = Decimal(p, "Valor");
      it.DataVencimento = DataHora(p, "DataVencimento");
    }
  }
  // The base reads the standard fields first and gets the parent node. InfNfse is then looked up
  // again because the payment terms are its children.
  void LerInfNfse(No n) override {
    TNFSeR_ABRASFv1::LerInfNfse(n);
    if (No inf = Filho(n, "InfNfse")) LerCondicaoPagamento(inf);
  }
  // Replaces the base's reading with the fields GerarConstrucaoCivil writes. The address parts are
  // filled from EnderecoCompleto, so without that element they keep their earlier values.
  void LerConstrucaoCivil(No n) override {
    No c = Filho(n, "ConstrucaoCivil");
    if (!c) return;
    auto& cc = NFSe.ConstrucaoCivil;
    cc.Tipo = static_cast<int>(NumeroDoTexto(Texto(c, "TipoIdentificacaoObra")));
    cc.CodigoObra = Texto(c, "CodigoObra");
    cc.Art = Texto(c, "Art");
    if (No e = Filho(c, "EnderecoCompleto")) {
      cc.Endereco.CEP = Texto(e, "Cep");
      cc.Endereco.Endereco = Texto(e, "Logradouro");
      cc.Endereco.Numero = Texto(e, "Numero");
      cc.Endereco.Bairro = Texto(e, "Bairro");
      cc.Endereco.CodigoMunicipio = Texto(e, "CodigoMunicipio");
      cc.Endereco.Complemento = Texto(e, "Complemento");
      cc.Endereco.UF = Texto(e, "Uf");
      cc.Endereco.CodigoPais = static_cast<int>(NumeroDoTexto(Texto(e, "CodigoPais")));
    }
    cc.inscImobFisc = Texto(c, "Cib");
  }
};

std::unique_ptr<TNFSeWClass> GeradorPublica(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_Publica>(nfse, p);
}
std::unique_ptr<TNFSeRClass> LeitorPublica(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_Publica>(nfse, p);
}

}  // namespace

// "123" gives "000000000000123"; an empty text, "12a" or a number of 16 digits gives fifteen
// zeros. The result always has 15 characters, all digits, which the cancellation relies on when it
// cuts the first four.
std::string NumeroPublica(const std::string& t) {
  // A whole number of 15 digits; text that is no number counts as 0.
  const std::string d = texto::TrimFisc(t);
  // The limit of 15 also protects the padding below: a longer text would make the unsigned 15 -
  // s.size() wrap to a huge count.
  const bool numero = !d.empty() && d.size() <= 15 && texto::SomenteNumeros(d) == d;
  std::string s = numero ? d : "0";
  return std::string(15 - s.size(), '0') + s;
}

namespace {

// The attribute comes with its leading space, so it can be joined straight to a tag name; an empty
// namespace gives no attribute at all.
std::string Xmlns(const std::string& ns) { return ns.empty() ? std::string() : " xmlns=\"" + ns + "\""; }

// Builds the unitary message: the RPS list, signed or not as the provider's settings for GerarNFSe
// ask, inside a GerarNfseEnvio root without line breaks.
void PrepararUnitarioPublica(TFiscNFSeProviderDados& p, TNFSeEmiteResponse& r) {
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  const auto& m = prov.ConfigMsgDados();
  std::string lista;
  // ListaDeRps fills lista; when it returns false, no message is built.
  if (!ListaDeRps(p, r, prov.ConfigAssinar().RpsGerarNFSe, m.GerarNFSe, lista)) return;
  r.ArquivoEnvio = "<GerarNfseEnvio" + Xmlns(m.GerarNFSe.xmlns) + ">" + TrocarQuebrasDeLinha(lista, "") +
                   "</GerarNfseEnvio>";
}

// Turns the query into one by number range. Four kinds of query are refused with X001 before
// anything is changed; whatever other kind is asked for goes out as a range.
void PrepararConsultaPublica(TFiscNFSeProviderDados& p, TNFSeConsultaNFSeResponse& c) {
  auto& i = c.InfConsultaNFSe();
  if (i.tpConsulta == tcServicoPrestado || i.tpConsulta == tcServicoTomado || i.tpConsulta == tcPorCodigoVerificacao ||
      i.tpConsulta == tcPorChave)
    return (void)c.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  // The padded numbers are stored back in the query's data, so later users of it see the 15 digits
  // too. A missing number becomes fifteen zeros.
  i.NumeroIniNFSe = NumeroPublica(i.NumeroIniNFSe);
  i.NumeroFinNFSe = NumeroPublica(i.NumeroFinNFSe);
  c.Metodo = tmConsultarNFSe;
  const auto& m = p.Owner().Provider()->ConfigMsgDados();
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  // The municipal registration as the company has it, when it has one.
  const std::string& im = e.InscMun;
  // The CNPJ and the registration are escaped as free text; the two numbers need no escaping,
  // since NumeroPublica returns digits only.
  c.ArquivoEnvio = "<ConsultarNfseFaixaEnvio" + Xmlns(m.ConsultarNFSe.xmlns) + "><Prestador><Cnpj>" +
                   texto::EscaparXml(e.CNPJ) + "</Cnpj>" +
                   (im.empty() ? std::string() : "<InscricaoMunicipal>" + texto::EscaparXml(im) + "</InscricaoMunicipal>") +
                   "</Prestador><Faixa><NumeroNfseInicial>" + i.NumeroIniNFSe + "</NumeroNfseInicial><NumeroNfseFinal>" +
                   i.NumeroFinNFSe + "</NumeroNfseFinal></Faixa></ConsultarNfseFaixaEnvio>";
}

// The NFS-e as the vendor numbers it: its year and the number's last 11 of
// 15 digits; the Id CANC and the 15 digits.
void PrepararCancelaPublica(TFiscNFSeProviderDados& p, TNFSeCancelaNFSeResponse& r) {
  // Works in three steps: pad the number, check the code and the reason, build the message. A
  // failed check adds its error and returns with ArquivoEnvio untouched. The caller has to reject
  // an empty number first.
  auto& i = r.InfCancelamento();
  // Has to come before the message is built: the Id takes all 15 digits, and the substr(4) below
  // would throw on a text shorter than four characters.
  i.NumeroNFSe = NumeroPublica(i.NumeroNFSe);
  if (i.CodCancelamento.empty()) return (void)r.AdicionarErro("X109", "Código de Cancelamento não informado.");
  if (texto::TrimFisc(i.MotCancelamento).empty())
    return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  const auto& m = prov.ConfigMsgDados();
  // Two prefixes are in play: pre for the envelope elements CancelarNfseEnvio and Pedido, pre2 for
  // InfPedidoCancelamento and everything inside it. Either may be empty, and then the colon goes
  // as well.
  const std::string pre = m.Prefixo.empty() ? std::string() : m.Prefixo + ":";
  const std::string pre2 = m.PrefixoTS.empty() ? std::string() : m.PrefixoTS + ":";
  std::string ns;
  // Without a prefix the namespace is declared as the default one; with a prefix "a" it is
  // declared as xmlns:a, to match the tags built with pre.
  if (!m.CancelarNFSe.xmlns.empty())
    ns = m.Prefixo.empty() ? " xmlns=\"" + m.CancelarNFSe.xmlns + "\"" : " xmlns:" + m.Prefixo + "=\"" + m.CancelarNFSe.xmlns + "\"";
  const std::string& ident = prov.ConfigGeral().Identificador;
  // The attribute's name comes from the configuration, and an empty name means no Id. With the
  // name "Id" and note 123 it reads Id="CANC000000000000123".
  const std::string id = ident.empty() ? std::string() : " " + ident + "=\"CANC" + i.NumeroNFSe + "\"";
  // The year is that of the note's issue date, not of the cancellation, so DataEmissaoNFSe has to
  // be filled before this call.
  const auto d = dfe::DecodeDateTime(i.DataEmissaoNFSe);
  char ano[8];
  std::snprintf(ano, sizeof ano, "%04d", d.year);
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  // Writes one inner element with prefix and escaped value, so the values passed in must not be
  // escaped already.
  auto el = [&](const char* nome, const std::string& v) {
    return "<" + pre2 + nome + ">" + texto::EscaparXml(v) + "</" + pre2 + nome + ">";
  };
  // The municipal registration as the company has it, when it has one.
  const std::string& im = e.InscMun;
  // Note 123 of 2024: the padded 000000000000123 loses its first four digits, 00000000123 remains,
  // and with the year in front the number is 202400000000123, again 15 digits. The Id above keeps
  // the form without the year.
  const std::string ident_ = el("Numero", ano + i.NumeroNFSe.substr(4)) + el("Cnpj", texto::LetrasENumerosMaiusculas(e.CNPJ)) +
                             (im.empty() ? std::string() : el("InscricaoMunicipal", im)) +
                             el("CodigoMunicipio", prov.ConfigGeral().CodIBGE) + el("CodigoVerificacao", i.CodVerificacao);
  r.ArquivoEnvio = "<" + pre + "CancelarNfseEnvio " + ns + "><" + pre + "Pedido><" + pre2 + "InfPedidoCancelamento" + id +
                   "><" + pre2 + "IdentificacaoNfse>" + ident_ + "</" + pre2 + "IdentificacaoNfse>" +
                   el("CodigoCancelamento", i.CodCancelamento) +
                   el("MotivoCancelamento", texto::TrimFisc(i.MotCancelamento)) + "</" + pre2 +
                   "InfPedidoCancelamento></" + pre + "Pedido></" + pre + "CancelarNfseEnvio>";
}

// Chooses the message by service and works on the typed responses of WebService(), not on the
// general one passed in. It returns true once the service is dealt with here, also when that ended
// in an error, and false for batch sending and the services not listed.
bool PrepararPublica(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse&) {
  auto& w = p.Owner().WebService();
  switch (s) {
    case TServicoNFSe::Emitir:
      if (w.Emite.ModoEnvio != meUnitario) return false;
      PrepararUnitarioPublica(p, w.Emite);
      return true;
    case TServicoNFSe::ConsultaNFSe: PrepararConsultaPublica(p, w.ConsultaNFSe); return true;
    case TServicoNFSe::CancelaNFSe:
      // The test must stand before the call: NumeroPublica turns an empty number into fifteen
      // zeros, after which a missing one could no longer be recognised.
      if (w.CancelaNFSe.InfCancelamento().NumeroNFSe.empty())
        return w.CancelaNFSe.AdicionarErro("X108", "Número da NFSe não informado."), true;
      PrepararCancelaPublica(p, w.CancelaNFSe);
      return true;
    default: return false;
  }
}

// The cancellation travels with its XML declaration.
void EnvioPublica(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo m) {
  // rfind from position 0 asks whether the text starts with the declaration, so a message that
  // already has one does not get a second.
  if (m == tmCancelarNFSe && r.ArquivoEnvio.rfind("<?xml", 0) != 0)
    r.ArquivoEnvio = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r.ArquivoEnvio;
}

// Reads two answers, that of the unitary generation and that of the query by RPS, and returns
// false for all others. Both record the server's messages first and then load the returned notes;
// an exception on the way becomes error X999, next to the errors already added.
bool RetornoPublica(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  const bool unitario = s == TServicoNFSe::Emitir && p.Owner().WebService().Emite.ModoEnvio == meUnitario;
  if (!unitario && s != TServicoNFSe::ConsultaNFSeporRps) return false;
  auto& notas = p.Owner().NotasFiscais();
  // The query by RPS leaves the returned NFS-e as the component's only note.
  if (!unitario) {
    notas.Clear();
    if (r.ArquivoRetorno.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), true;
  }
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    if (unitario) {
      // The messages can come under either of two list names, and both are collected before
      // success is judged.
      p.LerMensagensRetornoLista(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
      p.LerMensagensRetornoLista(raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
      r.Data = DataHora(raiz, "DataRecebimento");
      r.Protocolo = Texto(raiz, "Protocolo");
      const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
      // A missing list is an error of its own, X202, added to any messages from the server.
      if (!lista) {
        r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
      } else {
        for (const TFiscXmlNode* comp : lista->Childrens()) {
          if (comp->NodeType() != dfe::ntElement || comp->LocalName() != "CompNfse") continue;
          // The RPS number inside the returned note links it to the note that was sent. Without a
          // number no existing note is offered to CarregarNfse.
          const std::string rps = Texto(Filho(Filho(Filho(comp, "Nfse"), "InfNfse"), "IdentificacaoRps"), "Numero");
          p.SalvarNfse(p.CarregarNfse(rps.empty() ? nullptr : notas.FindByRps(rps), comp->OuterXml()));
        }
      }
      // Set after the list has been looked at, so that a missing ListaNfse counts against success
      // as well.
      r.Sucesso = r.Erros().Count() == 0;
      return true;
    }
    p.LerMensagensRetornoLista(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Sucesso = r.Erros().Count() == 0;
    // The note is looked for as ListaNfse/CompNfse and then as a ComplNfse directly below the
    // root; inside either of them a tcCompNfse may wrap the contents.
    const TFiscXmlNode* comp = Filho(Filho(raiz, "ListaNfse"), "CompNfse");
    if (!comp) comp = Filho(raiz, "ComplNfse");
    if (!comp) return r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."), true;
    const TFiscXmlNode* base = Filho(comp, "tcCompNfse") ? Filho(comp, "tcCompNfse") : comp;
    // The cancellation's confirmation date marks the note as cancelled. r.Data takes this date
    // first, but the issue date read further down replaces it when the answer has one.
    if (const TFiscXmlNode* dh = Filho(Filho(Filho(base, "NfseCancelamento"), "Confirmacao"), "DataHora")) {
      r.Data = LerTextoDataHora(texto::TrimFisc(dh->Content()));
      r.DescSituacao = "Nota Cancelada";
    }
    const TFiscXmlNode* inf = Filho(Filho(base, "Nfse"), "InfNfse");
    r.idNota = Atributo(inf, "id");
    r.NumeroNota = Texto(inf, "Numero");
    r.Link = texto::Substituir(Texto(inf, "LinkVisualizacaoNfse"), "&amp;", "&");
    r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    p.Owner().WebService().ConsultaNFSeporRps.CodigoVerificacao = r.CodigoVerificacao;
    if (inf && Filho(inf, "DataEmissao")) r.Data = DataHora(inf, "DataEmissao");
    TNotaFiscal* nota = r.NumeroNota.empty() ? nullptr : notas.FindByNFSe(r.NumeroNota);
    // The whole element goes to the reader, not just InfNfse, so the cancellation group stays with
    // the stored note.
    p.SalvarNfse(p.CarregarNfse(nota, comp->OuterXml()));
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return true;
}

// One nature of operation has a text of Publica's own; the others get an empty text.
std::string NaturezaPublica(TnfseNaturezaOperacao v) {
  return v == no511 ? "511 - ISS devido para outro município (Simples Nacional)" : std::string();
}

}  // namespace

// Publica replaces both the writer and the reader, prepares three messages itself and reads two
// answers; the services for which preparar or retorno returns false are not handled by these
// functions.
const TGanchos kGanchosPublica{.envio = &EnvioPublica,
                               .retorno = &RetornoPublica,
                               .preparar = &PrepararPublica,
                               .gerador = &GeradorPublica,
                               .leitor = &LeitorPublica,
                               .naturezaDescricao = &NaturezaPublica};

}  // namespace quinvo::nfse::provedores
