// SiapNet 2.00's hooks (hooks.h): its reader of returned notes. The ABRASF 2
// reading, then the addresses from their Endereco child (the street in
// Endereco), a foreign taker marked "EX", and its own reading of the service
// group: the municipality codes completed with their check digit, their names
// from the services settings and the values the vendor leaves out computed.
#include <string>

#include "dfe/base/code_checks.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/core/interfaces.h"
#include "nfse/model/code_tables.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

class TNFSeR_SiapNet200 final : public TNFSeR_ABRASFv2 {
 public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

  bool LerXml() override {
    if (!TNFSeR_ABRASFv2::LerXml()) return false;
    No raiz = CarregarRaiz();
    No dec = nullptr;
    if (tpXML == txmlRPS) {
      dec = Filho(raiz, "InfDeclaracaoPrestacaoServico");
    } else {
      No comp = raiz->LocalName() == "CompNfse" ? raiz : Descendente(raiz, "CompNfse");
      No inf = Filho(raiz->LocalName() == "Nfse" ? raiz : Filho(comp, "Nfse"), "InfNfse");
      LerEnderecoPrestador(Filho(inf, "PrestadorServico"), "Endereco");
      No d = Filho(inf, "DeclaracaoPrestacaoServico");
      dec = Filho(d ? d : Filho(inf, "Rps"), "InfDeclaracaoPrestacaoServico");
    }
    if (!dec) return true;
    No t = Filho(dec, "Tomador");
    LerEnderecoTomador(t ? t : Filho(dec, "TomadorServico"));
    return true;
  }

 private:
  // The code completed with its check digit; an empty one stays empty and
  // one the check refuses stays as the vendor wrote it.
  static std::string ComDV(const std::string& codigo) {
    if (codigo.empty()) return codigo;
    std::string c = dfe::CalcularCodigoMunicipioComDV(codigo);
    return dfe::EhNumerico(c) ? c : codigo;
  }
  std::string Nome(const std::string& codigo, std::string& uf) const {
    return ObterNomeMunicipio(static_cast<long long>(NumeroDoTexto(codigo)), uf);
  }

  // The vendor's Endereco group: the street in its own Endereco element,
  // the municipality completed by its check digit and named from the
  // services settings (their UF when the group has none).
  void LerEndereco(No e, TEndereco& en, bool comPais) {
    en.Endereco = Texto(e, "Endereco");
    en.Numero = Texto(e, "Numero");
    en.Complemento = Texto(e, "Complemento");
    en.Bairro = Texto(e, "Bairro");
    en.CodigoMunicipio = ComDV(Texto(e, "CodigoMunicipio"));
    en.UF = Texto(e, "Uf");
    if (comPais) en.CodigoPais = static_cast<int>(NumeroDoTexto(Texto(e, "CodigoPais")));
    en.CEP = Texto(e, "Cep");
    std::string uf;
    en.xMunicipio = Nome(en.CodigoMunicipio, uf);
    if (en.UF.empty()) en.UF = uf;
  }

  void LerEnderecoPrestador(No n, const char* grupo) {
    if (No e = Filho(n, grupo)) LerEndereco(e, NFSe.Prestador.Endereco, true);
  }

  void LerEnderecoTomador(No t) {
    if (!t) return;
    auto& en = NFSe.Tomador.Endereco;
    if (No e = Filho(t, "Endereco")) LerEndereco(e, en, false);
    if (No e = Filho(t, "EnderecoExterior")) {
      if (const std::string completo = Texto(e, "EnderecoCompletoExterior"); !completo.empty()) en.Endereco = completo;
      en.CodigoPais = static_cast<int>(NumeroDoTexto(Texto(e, "CodigoPais")));
      if (en.CodigoPais > 0 && en.CodigoPais != 1058) en.UF = "EX";
    }
  }

  // The vendor's Servico group in place of the ABRASF 2 reading: the codes
  // completed with their check digit and named, the withheld ISS kept in
  // ValorIss too, the values the vendor leaves out computed.
  void LerServico(No s) override {
    if (!s) return;
    bool ok = false;
    auto& sv = NFSe.Servico;
    LerValores(Filho(s, "Valores"), sv.Valores);
    const std::string resp = Texto(s, "ResponsavelRetencao");
    sv.ResponsavelRetencao = resp.empty() ? rtNenhum : FpAOwner.StrToResponsavelRetencao(ok, resp);
    sv.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
    sv.xItemListaServico = ObterDescricaoServico(texto::SomenteNumeros(sv.ItemListaServico));
    sv.CodigoCnae = Texto(s, "CodigoCnae");
    sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
    sv.CodigoNBS = Texto(s, "CodigoNbs");
    sv.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
    sv.CodigoMunicipio = ComDV(Texto(s, "CodigoMunicipio"));
    std::string uf;
    sv.MunicipioPrestacaoServico = Nome(sv.CodigoMunicipio, uf);
    sv.MunicipioPrestacaoServico += "/" + uf;
    sv.CodigoPais = static_cast<int>(NumeroDoTexto(Texto(s, "CodigoPais")));
    sv.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
    sv.IdentifNaoExigibilidade = Texto(s, "IdentifNaoExigibilidade");
    const std::string incidencia = ComDV(Texto(s, "MunicipioIncidencia"));
    sv.MunicipioIncidencia = dfe::EhNumerico(incidencia) ? static_cast<int>(NumeroDoTexto(incidencia)) : 0;
    sv.xMunicipioIncidencia = Nome(incidencia, uf);
    sv.xMunicipioIncidencia += "/" + uf;
    sv.NumeroProcesso = Texto(s, "NumeroProcesso");
    auto& v = sv.Valores;
    if (v.IssRetido == stNenhum) v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(s, "IssRetido"));
    v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : 0;
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorCpp;
    const double liquido = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                           v.DescontoIncondicionado - v.DescontoCondicionado;
    if (v.ValorLiquidoNfse == 0 || v.ValorLiquidoNfse > liquido) v.ValorLiquidoNfse = liquido;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  }
};

std::unique_ptr<TNFSeRClass> LeitorSiapNet200(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_SiapNet200>(nfse, p);
}

}  // namespace

const TGanchos kGanchosSiapNet200{.leitor = &LeitorSiapNet200};

}  // namespace quinvo::nfse::provedores
