// The parties of the ABRASF 2 RPS: the provider, the taker, the deductions
// and the IBS/CBS values.
#include "nfse/abrasf/writer_abrasf2.h"

#include "dfe/states/uf_codes.h"
#include "nfse/abrasf/national_groups.h"

#include "dfe/base/exception.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_table.h"
#include "nfse/model/code_tables.h"

#include <cctype>
#include <initializer_list>
#include <span>
#include <vector>


namespace quinvo::nfse {

namespace texto = dfe::texto;
using namespace dfe;
namespace g = dfe::grupo;

// Writes the provider, the taker and the deduction documents of the RPS, and extends the base's
// IBS/CBS values group. The data comes from the note in NFSe, except for the deduction and the
// values, which arrive as arguments; the NrOcorr switches of the writer decide which optional
// elements appear and in which of two positions. A switch of -1 skips the field before Campo is
// called, 0 writes it only with a value and 1 writes it regardless. The order of the calls is the
// order of the elements, so moving a call changes the layout. In the provider group, the token,
// password and secret phrase are the writer's own members, not the note's.
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarPrestador() {
  const auto& p = NFSe.Prestador;
  auto prest = CreateElement("Prestador");
  prest->AppendChild(GerarCPFCNPJ(p.IdentificacaoPrestador.CpfCnpj));
  if (NrOcorrRazaoSocialPrest >= 0)
    Campo(prest.get(), tcStr, "#48", "RazaoSocial", 1, 115, NrOcorrRazaoSocialPrest, p.RazaoSocial,
          "Razão social ou Nome");
  Campo(prest.get(), tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, p.IdentificacaoPrestador.InscricaoMunicipal,
        "Inscrição Municipal");
  if (NrOcorrToken >= 0)
    Campo(prest.get(), tcStr, "#35", "Token", 1, 255, NrOcorrToken, ChaveAutoriz, "Chave de segurança");
  if (NrOcorrSenha >= 0) Campo(prest.get(), tcStr, "#36", "Senha", 1, 255, NrOcorrSenha, Senha, "Senha");
  if (NrOcorrFraseSecreta >= 0)
    Campo(prest.get(), tcStr, "#37", "FraseSecreta", 1, 255, NrOcorrFraseSecreta, FraseSecreta, "Frase Secreta");
  return prest;
}

// The taker's foreign address: none without the street.
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarEnderecoExterior() {
  const auto& e = NFSe.Tomador.Endereco;
  if (e.Endereco.empty()) return nullptr;
  auto x = CreateElement("EnderecoExterior");
  // The country is written as the note holds it, whereas the foreign address built in GerarTomador
  // for GruposNacionais converts it to the ISO code first.
  Campo(x.get(), tcInt, "#38", "CodigoPais", 4, 4, 0, static_cast<long long>(e.CodigoPais), "Código do País");
  Campo(x.get(), tcStr, "#39", "EnderecoCompletoExterior", 1, 255, 0, e.Endereco, "Logradouro");
  return x;
}

TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarTomador() {
  const auto& t = NFSe.Tomador;
  const auto& id = t.IdentificacaoTomador;
  // A taker counts as given when it has a document, a name, a street, a telephone or an e-mail. A
  // municipal registration or a CEP alone does not open the group, and the caller gets null.
  if (id.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() &&
      t.Contato.Email.empty())
    return nullptr;
  auto tom = CreateElement(TagTomador);
  // A municipal registration without CPF/CNPJ still opens the identification, so the document is
  // tested again inside before its element is built.
  if (!id.CpfCnpj.empty() || !id.InscricaoMunicipal.empty()) {
    auto i = CreateElement("IdentificacaoTomador");
    if (!id.CpfCnpj.empty()) i->AppendChild(GerarCPFCNPJ(id.CpfCnpj));
    Campo(i.get(), tcStr, "#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador, id.InscricaoMunicipal,
          "Inscrição Municipal");
    if (NrOcorrInscEstTomador_1 >= 0)
      Campo(i.get(), tcStr, "#38", "InscricaoEstadual", 1, 20, NrOcorrInscEstTomador_1, id.InscricaoEstadual,
            "Inscrição Estadual");
    tom->AppendChild(std::move(i));
  }
  // The foreign taker's tax number, in the 2.03 and 2.04 layouts.
  if ((VersaoNFSe == ve203 || VersaoNFSe == ve204) && t.Endereco.UF == "EX" && !id.Nif.empty())
    Campo(tom.get(), tcStr, "#38", "NifTomador", 1, 40, 1, id.Nif);
  // The name follows the foreign tax number, which stands outside IdentificacaoTomador.
  Campo(tom.get(), tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome");
  const auto& e = t.Endereco;
  // Exactly one address form is chosen, and the order of the tests matters: the national groups
  // come before the 2.04 form because a 2.04 layout may have both. Country 0 or 1058 falls through
  // to the Brazilian address, and so does a foreign country when neither the switch nor version
  // 2.04 applies. A foreign taker without a street gets no address at all in the first two
  // branches; it does not fall back to the third.
  if (GruposNacionais && e.CodigoPais != 0 && e.CodigoPais != 1058) {
    // A taker abroad: its foreign address, the country as its ISO code.
    if (!e.Endereco.empty()) {
      auto x = CreateElement("EnderecoExterior");
      Campo(x.get(), tcInt, "#38", "CodigoPais", 4, 4, 0, static_cast<long long>(CodigoPaisToISONumerico(e.CodigoPais)),
            "Código do País");
      Campo(x.get(), tcStr, "#39", "EnderecoCompletoExterior", 1, 255, 0, e.Endereco, "Logradouro");
      // The postal code brings the city and region with it as mandatory fields; without it none of
      // the three is written.
      if (!e.CEP.empty()) {
        Campo(x.get(), tcStr, "#1", "cEndPost", 1, 11, 1, e.CEP, "Código postal");
        Campo(x.get(), tcStr, "#1", "xCidade", 1, 60, 1, e.xMunicipio, "Cidade");
        Campo(x.get(), tcStr, "#1", "xEstProvReg", 1, 60, 1, e.UF, "Estado, província ou região");
      }
      tom->AppendChild(std::move(x));
    }
  } else if (VersaoNFSe == ve204 && e.CodigoPais != 0 && e.CodigoPais != 1058) {
    // The 2.04 layout's foreign address for a taker of another country (a
    // country not given counts as Brazil), the layout's own group.
    if (auto x = GerarEnderecoExterior()) tom->AppendChild(std::move(x));
  } else if (!e.Endereco.empty() || !e.Numero.empty() || !e.Bairro.empty() || !e.CodigoMunicipio.empty() ||
             !e.UF.empty() || !e.CEP.empty()) {
    // Any one of the tested fields opens the address, so a taker known only by its municipality or
    // CEP still gets one.
    auto end = CreateElement("Endereco");
    if (NrOcorrEndereco >= 0) Campo(end.get(), tcStr, "#39", "Endereco", 1, 125, NrOcorrEndereco, e.Endereco, "Logradouro");
    if (NrOcorrTipoLogradouro >= 0)
      Campo(end.get(), tcStr, "#39", "TipoLogradouro", 1, 50, NrOcorrTipoLogradouro, e.TipoLogradouro, "Logradouro");
    // Logradouro and Endereco take the same street text. A layout that names the element
    // Logradouro turns this switch on and sets NrOcorrEndereco to -1, otherwise the street would
    // appear twice.
    if (NrOcorrLogradouro >= 0)
      Campo(end.get(), tcStr, "#39", "Logradouro", 1, 125, NrOcorrLogradouro, e.Endereco, "Logradouro");
    Campo(end.get(), tcStr, "#40", "Numero", 1, 10, 0, e.Numero, "Número do Logradouro");
    if (NrOcorrComplTomador >= 0)
      Campo(end.get(), tcStr, "#41", "Complemento", 1, 60, NrOcorrComplTomador, e.Complemento, "Complemento");
    Campo(end.get(), tcStr, "#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro");
    // First of the two places for the CEP, right after Bairro; the other closes the address.
    // Punctuation is removed so that "01310-100" becomes "01310100" and fits the eight positions.
    if (NrOcorrCepTomador_2 >= 0) Campo(end.get(), tcStr, "#45", "Cep", 8, 8, NrOcorrCepTomador_2, texto::SomenteNumeros(e.CEP), "CEP");
    Campo(end.get(), tcStr, "#43", "CodigoMunicipio", 7, 7, 0, texto::SomenteNumeros(e.CodigoMunicipio), "Código IBGE do município");
    // The city name is looked up from the municipality code, not taken from the address's own
    // xMunicipio.
    if (NrOcorrCidadeNome >= 0)
      Campo(end.get(), tcStr, "#46", "CidadeNome", 1, 50, NrOcorrCidadeNome,
            ObterNomeMunicipio(NumeroDoTexto(e.CodigoMunicipio)));
    if (NrOcorrUFTomador >= 0) Campo(end.get(), tcStr, "#44", "Uf", 2, 2, NrOcorrUFTomador, e.UF, "Sigla da UF");
    // The country only for a taker abroad, unless the layout always asks for it.
    if (NrOcorrCodigoPaisTomador >= 0 && (texto::SomenteNumeros(e.CodigoMunicipio) == "9999999" || NrOcorrCodigoPaisTomador == 1))
      Campo(end.get(), tcInt, "#44", "CodigoPais", 4, 4, NrOcorrCodigoPaisTomador, static_cast<long long>(e.CodigoPais),
            "Código do País");
    if (NrOcorrCepTomador >= 0) Campo(end.get(), tcStr, "#45", "Cep", 8, 8, NrOcorrCepTomador, texto::SomenteNumeros(e.CEP), "CEP");
    tom->AppendChild(std::move(end));
  }
  // An area code or phone type alone does not open the contact group; it takes a telephone or an
  // e-mail.
  if (NrOcorrContatoTomador >= 0 && (!t.Contato.Telefone.empty() || !t.Contato.Email.empty())) {
    auto c = CreateElement("Contato");
    if (NrOcorrFoneTomador >= 0)
      Campo(c.get(), tcStr, "#46", "Telefone", 1, 11, NrOcorrFoneTomador, texto::SomenteNumeros(t.Contato.Telefone), "Telefone");
    if (NrOcorrDDD >= 0) Campo(c.get(), tcStr, "#47", "Ddd", 1, 3, NrOcorrDDD, t.Contato.DDD, "DDD");
    if (NrOcorrTipoTelefone >= 0)
      Campo(c.get(), tcStr, "#48", "TipoTelefone", 1, 2, NrOcorrTipoTelefone, t.Contato.TipoTelefone, "Tipo Telefone");
    if (NrOcorrEmailTomador >= 0)
      Campo(c.get(), tcStr, "#47", "Email", 1, 80, NrOcorrEmailTomador, t.Contato.Email, "Endereço de E-mail");
    tom->AppendChild(std::move(c));
  }
  // The state registration's second position, after the contact. It carries the same value as the
  // one inside IdentificacaoTomador, and both are off by default.
  if (NrOcorrInscEstTomador_2 >= 0)
    Campo(tom.get(), tcStr, "#38", "InscricaoEstadual", 1, 20, NrOcorrInscEstTomador_2, id.InscricaoEstadual,
          "Inscrição Estadual");
  // The yes/no code comes from the provider object rather than from this class's static
  // SimNaoToStr, so it follows the provider's own coding.
  if (NrOcorrAtualizaTomador >= 0)
    Campo(tom.get(), tcStr, "#", "AtualizaTomador", 1, 1, NrOcorrAtualizaTomador, FpAOwner.SimNaoToStr(t.AtualizaTomador), "****");
  if (NrOcorrTomadorExterior >= 0)
    Campo(tom.get(), tcStr, "#", "TomadorExterior", 1, 1, NrOcorrTomadorExterior, FpAOwner.SimNaoToStr(t.TomadorExterior), "****");
  return tom;
}

// Describes one deduction document: its type, which document it is, who supplied it, its date and
// its two amounts.
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarDeducao(const TDocDeducaoCollectionItem& d) {
  auto e = CreateElement("Deducao");
  TFiscXmlNode* n = e.get();
  Campo(n, tcStr, "#1", "TipoDeducao", 1, 2, 1, tpDedRedToStr(d.tpDedRed), "Tipo de dedução");
  Campo(n, tcStr, "#2", "DescricaoDeducao", 1, 150, 0, d.xDescOutDed, "Descrição da dedução");
  auto ident = CreateElement("IdentificacaoDocumentoDeducao");
  // The document gets a single identification, tried in this order: a municipal NFS-e, known by
  // its municipality, then an NF-e, known by its access key, then any other document. When both of
  // the first two are filled, the NFS-e wins and the key is not written.
  if (!d.NFSeMun.cMunNFSeMun.empty()) {
    auto x = CreateElement("IdentificacaoNfse");
    Campo(x.get(), tcInt, "#1", "CodigoMunicipioGerador", 1, 7, 1, NumeroDoTexto(d.NFSeMun.cMunNFSeMun), "Município");
    Campo(x.get(), tcInt, "#1", "NumeroNfse", 1, 15, 1, NumeroDoTexto(d.NFSeMun.nNFSeMun), "Número da NFS-e");
    Campo(x.get(), tcStr, "#1", "CodigoVerificacao", 1, 9, 0, d.NFSeMun.cVerifNFSeMun, "Código de verificação");
    ident->AppendChild(std::move(x));
  } else if (!d.chNFe.empty()) {
    auto x = CreateElement("IdentificacaoNfe");
    Campo(x.get(), tcInt, "#1", "NumeroNfe", 1, 9, 1, NumeroDoTexto(d.nDocFisc), "Número da NF-e");
    // The state is read from the first two digits of the access key: a key starting with 35 passes
    // 35 to CodigoUFToUF. Both characters are tested first because std::stoi throws on text that
    // is not a number, and they are cast to unsigned char because std::isdigit is undefined for
    // negative values. A key that fails the test gives an empty state.
    const std::string uf = d.chNFe.size() >= 2 && std::isdigit(static_cast<unsigned char>(d.chNFe[0])) &&
                                   std::isdigit(static_cast<unsigned char>(d.chNFe[1]))
                               ? CodigoUFToUF(std::stoi(d.chNFe.substr(0, 2)))
                               : std::string();
    Campo(x.get(), tcStr, "#1", "UfNfe", 2, 2, 1, uf, "UF da NF-e");
    Campo(x.get(), tcStr, "#1", "ChaveAcessoNfe", 44, 44, 0, d.chNFe, "Chave da NF-e");
    ident->AppendChild(std::move(x));
  } else {
    // This last form has no condition, so the identification is not left without a child even when
    // nDoc is empty.
    auto x = CreateElement("OutroDocumento");
    Campo(x.get(), tcStr, "#1", "IdentificacaoDocumento", 1, 255, 1, d.nDoc, "Identificação do documento");
    ident->AppendChild(std::move(x));
  }
  n->AppendChild(std::move(ident));
  auto forn = CreateElement("DadosFornecedor");
  const auto& f = d.fornec.Identificacao;
  // A foreign tax number marks the supplier as foreign; its country then comes from the supplier's
  // address as stored. Without one the supplier is identified by CPF/CNPJ.
  if (!f.Nif.empty()) {
    auto x = CreateElement("FornecedorExterior");
    Campo(x.get(), tcStr, "#1", "NifFornecedor", 1, 40, 0, f.Nif, "NIF do fornecedor");
    Campo(x.get(), tcInt, "#1", "CodigoPais", 4, 4, 1, static_cast<long long>(d.fornec.Endereco.CodigoPais), "País");
    forn->AppendChild(std::move(x));
  } else {
    auto x = CreateElement("IdentificacaoFornecedor");
    x->AppendChild(GerarCPFCNPJ(f.CpfCnpj));
    forn->AppendChild(std::move(x));
  }
  n->AppendChild(std::move(forn));
  Campo(n, tcDat, "#3", "DataEmissao", 10, 10, 1, d.dtEmiDoc, "Data de emissão");
  // The first amount is what the document allows to be deducted, the second what this note uses of
  // it.
  Campo(n, tcDe2, "#1", "ValorDedutivel", 1, 15, 1, d.vDedutivelRedutivel, "Valor dedutível");
  Campo(n, tcDe2, "#1", "ValorUtilizadoDeducao", 1, 15, 1, d.vDeducaoReducao, "Valor utilizado");
  return e;
}

// The base builds the group first and the incidence data is then added to that same element. The
// base's result is tested because it may be null, which is passed on unchanged.
TFiscXmlNodePtr TNFSeW_ABRASFv2::GerarXMLValoresIBSCBS(const Tvalorestrib& v) {
  auto e = TNFSeWClass::GerarXMLValoresIBSCBS(v);
  if (GruposNacionais && e) AcrescentarIncidenciaIBSCBS(*this, e.get(), NFSe);
  return e;
}

}  // namespace quinvo::nfse
