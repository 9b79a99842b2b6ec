#include "nfse/abrasf/reader_abrasf2.h"

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"

namespace quinvo::nfse {

using dfe::TFiscXmlNode;
namespace texto = dfe::texto;

std::string TNFSeR_ABRASFv2::LerCpfCnpj(const TFiscXmlNode* n) {
  const TFiscXmlNode* c = Filho(n, "CpfCnpj");
  std::string d = Texto(c, "Cnpj");
  return d.empty() ? Texto(c, "Cpf") : d;
}

bool TNFSeR_ABRASFv2::LerXml() {
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  const TFiscXmlNode* raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  const std::string nome = raiz->LocalName();
  if (nome == "Rps") {
    tpXML = txmlRPS;
    LerDeclaracao(Filho(raiz, "InfDeclaracaoPrestacaoServico"));
    return true;
  }
  tpXML = txmlNFSe;
  const TFiscXmlNode* comp = nome == "CompNfse" ? raiz : Descendente(raiz, "CompNfse");
  const TFiscXmlNode* nfse = nome == "Nfse" ? raiz : Filho(comp, "Nfse");
  const TFiscXmlNode* inf = Filho(nfse, "InfNfse");
  if (!inf) return false;
  LerInfNfse(inf);
  if (const TFiscXmlNode* canc = Filho(comp, "NfseCancelamento")) {
    const TFiscXmlNode* conf = Descendente(canc, "Confirmacao");
    NFSe.NfseCancelamento.DataHora = DataHora(conf ? conf : canc, "DataHora");
    NFSe.SituacaoNfse = snCancelado;
  }
  if (const TFiscXmlNode* sub = Filho(comp, "NfseSubstituicao"))
    NFSe.NfseSubstituidora = Texto(Descendente(sub, "SubstituicaoNfse"), "NfseSubstituidora");
  return true;
}

void TNFSeR_ABRASFv2::LerInfNfse(const TFiscXmlNode* inf) {
  NFSe.Numero = Texto(inf, "Numero");
  NFSe.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  NFSe.DataEmissao = DataHora(inf, "DataEmissao");
  NFSe.NfseSubstituida = Texto(inf, "NfseSubstituida");
  NFSe.OutrasInformacoes = texto::Substituir(Texto(inf, "OutrasInformacoes"), FpAOwner.ConfigGeral().QuebradeLinha, "\r\n");
  NFSe.ValorCredito = Decimal(inf, "ValorCredito");
  NFSe.ChaveAcesso = Texto(inf, "ChaveAcesso");
  if (const TFiscXmlNode* v = Filho(inf, "ValoresNfse")) {
    NFSe.ValoresNfse.BaseCalculo = Decimal(v, "BaseCalculo");
    NFSe.ValoresNfse.Aliquota = Decimal(v, "Aliquota");
    NFSe.ValoresNfse.ValorIss = Decimal(v, "ValorIss");
    NFSe.ValoresNfse.ValorLiquidoNfse = Decimal(v, "ValorLiquidoNfse");
  }
  if (const TFiscXmlNode* p = Filho(inf, "PrestadorServico")) {
    NFSe.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
    NFSe.Prestador.NomeFantasia = Texto(p, "NomeFantasia");
  }
  if (const TFiscXmlNode* o = Filho(inf, "OrgaoGerador")) {
    NFSe.OrgaoGerador.CodigoMunicipio = Texto(o, "CodigoMunicipio");
    NFSe.OrgaoGerador.Uf = Texto(o, "Uf");
  }
  const TFiscXmlNode* dec = Filho(inf, "DeclaracaoPrestacaoServico");
  if (!dec) dec = Filho(inf, "Rps");
  LerDeclaracao(Filho(dec, "InfDeclaracaoPrestacaoServico"));
  // The net value and the tax are the authority's, not recomputed.
  auto& val = NFSe.Servico.Valores;
  if (Filho(inf, "ValoresNfse")) {
    val.BaseCalculo = NFSe.ValoresNfse.BaseCalculo;
    val.ValorLiquidoNfse = NFSe.ValoresNfse.ValorLiquidoNfse;
    if (NFSe.ValoresNfse.ValorIss != 0) val.ValorIss = NFSe.ValoresNfse.ValorIss;
  }
}

void TNFSeR_ABRASFv2::LerDeclaracao(const TFiscXmlNode* d) {
  if (!d) return;
  if (const TFiscXmlNode* rps = Filho(d, "Rps")) {
    const TFiscXmlNode* id = Filho(rps, "IdentificacaoRps");
    NFSe.IdentificacaoRps.Numero = Texto(id, "Numero");
    NFSe.IdentificacaoRps.Serie = Texto(id, "Serie");
    const std::string tipo = Texto(id, "Tipo");
    NFSe.IdentificacaoRps.Tipo = tipo == "2" ? trNFConjugada : tipo == "3" ? trCupom : trRPS;
    NFSe.DataEmissaoRps = DataHora(rps, "DataEmissao");
    NFSe.StatusRps = Texto(rps, "Status") == "2" ? srCancelado : srNormal;
  }
  NFSe.Competencia = DataHora(d, "Competencia");
  if (const TFiscXmlNode* s = Filho(d, "Servico")) {
    auto& sv = NFSe.Servico;
    if (const TFiscXmlNode* v = Filho(s, "Valores")) {
      auto& val = sv.Valores;
      val.ValorServicos = Decimal(v, "ValorServicos");
      val.ValorDeducoes = Decimal(v, "ValorDeducoes");
      val.ValorPis = Decimal(v, "ValorPis");
      val.ValorCofins = Decimal(v, "ValorCofins");
      val.ValorInss = Decimal(v, "ValorInss");
      val.ValorIr = Decimal(v, "ValorIr");
      val.ValorCsll = Decimal(v, "ValorCsll");
      val.OutrasRetencoes = Decimal(v, "OutrasRetencoes");
      val.ValorIss = Decimal(v, "ValorIss");
      val.Aliquota = Decimal(v, "Aliquota");
      val.DescontoIncondicionado = Decimal(v, "DescontoIncondicionado");
      val.DescontoCondicionado = Decimal(v, "DescontoCondicionado");
    }
    const std::string ret = Texto(s, "IssRetido");
    sv.Valores.IssRetido = ret == "1" ? stRetencao : ret == "3" ? stSubstituicao : stNormal;
    sv.ItemListaServico = Texto(s, "ItemListaServico");
    sv.CodigoCnae = Texto(s, "CodigoCnae");
    sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
    sv.Discriminacao = texto::Substituir(Texto(s, "Discriminacao"), FpAOwner.ConfigGeral().QuebradeLinha, "\r\n");
    sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
    sv.MunicipioIncidencia = static_cast<int>(NumeroDoTexto(Texto(s, "MunicipioIncidencia")));
  }
  if (const TFiscXmlNode* p = Filho(d, "Prestador")) {
    NFSe.Prestador.IdentificacaoPrestador.CpfCnpj = LerCpfCnpj(p);
    NFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipal");
  }
  const TFiscXmlNode* t = Filho(d, "Tomador");
  if (!t) t = Filho(d, "TomadorServico");
  if (t) {
    const TFiscXmlNode* id = Filho(t, "IdentificacaoTomador");
    NFSe.Tomador.IdentificacaoTomador.CpfCnpj = LerCpfCnpj(id);
    NFSe.Tomador.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    NFSe.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
    if (const TFiscXmlNode* e = Filho(t, "Endereco")) {
      auto& en = NFSe.Tomador.Endereco;
      en.Endereco = Texto(e, "Endereco");
      en.Numero = Texto(e, "Numero");
      en.Complemento = Texto(e, "Complemento");
      en.Bairro = Texto(e, "Bairro");
      en.CodigoMunicipio = Texto(e, "CodigoMunicipio");
      en.UF = Texto(e, "Uf");
      en.CEP = Texto(e, "Cep");
    }
    if (const TFiscXmlNode* c = Filho(t, "Contato")) {
      NFSe.Tomador.Contato.Telefone = Texto(c, "Telefone");
      NFSe.Tomador.Contato.Email = Texto(c, "Email");
    }
  }
  const std::string sn = Texto(d, "OptanteSimplesNacional");
  NFSe.OptanteSimplesNacional = sn == "1" ? snSim : snNao;
  NFSe.IncentivadorCultural = Texto(d, "IncentivoFiscal") == "1" ? snSim : snNao;
}

}  // namespace quinvo::nfse
