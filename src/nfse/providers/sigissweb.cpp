#include "nfse/providers/sigissweb.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::grupo::TCampo;

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA

std::string Data(TDateTime d) { return texto::EhDataZero(d) ? std::string() : texto::FormatarDataHora(d, "dd/mm/yyyy"); }
const char* Exterior(int pais) { return pais == 1058 ? "0" : "1"; }
const char* Pessoa(const std::string& doc) { return doc.size() == 14 ? "J" : "F"; }
double Base(const TValores& v, double imposto) { return imposto > 0 ? v.BaseCalculo : 0; }
std::string Retido(TnfseSituacaoTributaria s) {
  return s == stRetencao ? "S" : s == stRetidoForaMunicipio ? "F" : s == stDevidoForaMunicipioNaoRetido ? "D" : "N";
}
const char* Indicador(TIndicador i) { return i == tiSim ? "1" : "0"; }

#define TOM(x) c.n.Tomador.x
#define VAL(x) c.n.Servico.Valores.x
const TCampo kNota[] = {
    Linha(tcStr, "cnpj_cpf_prestador", 11, 14, 1, QV(c.n.Prestador.IdentificacaoPrestador.CpfCnpj)),
    Linha(tcStr, "exterior_dest", 1, 1, 1, QV(std::string(TOM(IdentificacaoTomador.Nif).empty() ? "0" : "1"))),
    Linha(tcStr, "cnpj_cpf_destinatario", 11, 14, 1,
          QV(TOM(IdentificacaoTomador.Nif).empty() ? TOM(IdentificacaoTomador.CpfCnpj) : TOM(IdentificacaoTomador.Nif))),
    Linha(tcStr, "pessoa_destinatario", 1, 1, 1, QV(std::string(TOM(IdentificacaoTomador.Tipo) == tpPF ? "F" : "J"))),
    Linha(tcStr, "ie_destinatario", 1, 16, 1, QV(TOM(IdentificacaoTomador.InscricaoEstadual))),
    Linha(tcStr, "im_destinatario", 1, 16, 1, QV(TOM(IdentificacaoTomador.InscricaoMunicipal))),
    Linha(tcStr, "razao_social_destinatario", 1, 60, 1, QV(TOM(RazaoSocial))),
    Linha(tcStr, "endereco_destinatario", 1, 60, 1, QV(TOM(Endereco.Endereco))),
    Linha(tcStr, "numero_ende_destinatario", 1, 10, 1, QV(TOM(Endereco.Numero))),
    Linha(tcStr, "complemento_ende_destinatario", 1, 60, 1, QV(TOM(Endereco.Complemento))),
    Linha(tcStr, "bairro_destinatario", 1, 60, 1, QV(TOM(Endereco.Bairro))),
    Linha(tcStr, "cep_destinatario", 1, 8, 1, QV(TOM(Endereco.CEP))),
    Linha(tcStr, "cidade_destinatario", 1, 60, 1, QV(TOM(Endereco.xMunicipio))),
    Linha(tcStr, "uf_destinatario", 2, 2, 1, QV(TOM(Endereco.UF))),
    Linha(tcStr, "pais_destinatario", 1, 60, 1, QV(TOM(Endereco.xPais))),
    Linha(tcStr, "fone_destinatario", 1, 10, 0, QV(TOM(Contato.Telefone))),
    Linha(tcStr, "email_destinatario", 1, 100, 1, QV(TOM(Contato.Email))),
    Linha(tcDe2, "valor_nf", 1, 15, 1, QV(VAL(ValorServicos))),
    Linha(tcDe2, "deducao", 1, 15, 1, QV(VAL(ValorDeducoes))),
    Linha(tcDe2, "valor_servico", 1, 15, 1,
          QV(VAL(IssRetido) == stRetencao ? VAL(ValorServicos) - VAL(ValorDeducoes) : VAL(ValorLiquidoNfse))),
    Linha(tcStr, "data_emissao", 10, 10, 1, QV(Data(c.n.DataEmissao))),
    Linha(tcStr, "forma_de_pagamento", 1, 100, 1, QV(c.n.Servico.xFormaPagamento)),
    Linha(tcStr, "descricao", 1, 100, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
    Linha(tcStr, "id_codigo_servico", 1, 5, 1,
          QV(TNFSeW_ABRASFv1::FormatarItemServico(c.n.Servico.ItemListaServico, filsComFormatacao))),
    Linha(tcStr, "cancelada", 1, 1, 1, QV(std::string("N"))),
    Linha(tcStr, "iss_retido", 1, 1, 1, QV(Retido(VAL(IssRetido)))),
    Linha(tcDe2, "aliq_iss", 1, 15, 1, QV(VAL(Aliquota))),
    Linha(tcDe2, "valor_iss", 1, 15, 1, QV(VAL(ValorIss))),
    Linha(tcDe2, "bc_pis", 1, 15, 1, QV(Base(c.n.Servico.Valores, VAL(ValorPis)))),
    Linha(tcDe2, "aliq_pis", 1, 15, 1, QV(VAL(AliquotaPis))),
    Linha(tcDe2, "valor_pis", 1, 15, 1, QV(VAL(ValorPis))),
    Linha(tcDe2, "bc_cofins", 1, 15, 1, QV(Base(c.n.Servico.Valores, VAL(ValorCofins)))),
    Linha(tcDe2, "aliq_cofins", 1, 15, 1, QV(VAL(AliquotaCofins))),
    Linha(tcDe2, "valor_cofins", 1, 15, 1, QV(VAL(ValorCofins))),
    Linha(tcDe2, "bc_csll", 1, 15, 1, QV(Base(c.n.Servico.Valores, VAL(ValorCsll)))),
    Linha(tcDe2, "aliq_csll", 1, 15, 1, QV(VAL(AliquotaCsll))),
    Linha(tcDe2, "valor_csll", 1, 15, 1, QV(VAL(ValorCsll))),
    Linha(tcDe2, "bc_irrf", 1, 15, 1, QV(Base(c.n.Servico.Valores, VAL(ValorIr)))),
    Linha(tcDe2, "aliq_irrf", 1, 15, 1, QV(VAL(AliquotaIr))),
    Linha(tcDe2, "valor_irrf", 1, 15, 1, QV(VAL(ValorIr))),
    Linha(tcDe2, "bc_inss", 1, 15, 1, QV(Base(c.n.Servico.Valores, VAL(ValorInss)))),
    Linha(tcDe2, "aliq_inss", 1, 15, 1, QV(VAL(AliquotaInss))),
    Linha(tcDe2, "valor_inss", 1, 15, 1, QV(VAL(ValorInss))),
    Linha(tcStr, "sistema_gerador", 1, 60, 1, QV(c.n.verAplic)),
    Linha(tcStr, "serie_rps", 1, 10, 1, QV(c.n.IdentificacaoRps.Serie)),
    Linha(tcStr, "rps", 1, 10, 1, QV(c.n.IdentificacaoRps.Numero)),
    Linha(tcStr, "codigo_nbs", 1, 12, 1, QV(c.n.Servico.CodigoNBS)),
    Linha(tcStr, "exterior_prestacao_servico", 1, 1, 1, QV(std::string(Exterior(c.n.Servico.CodigoPais)))),
    Linha(tcStr, "pais_local_prest", 1, 60, 1, QV(c.n.Servico.xPais)),
    Linha(tcStr, "cidade_local_prest", 1, 60, 1, QV(c.n.Servico.MunicipioPrestacaoServico)),
    Linha(tcStr, "uf_local_prest", 2, 2, 1, QV(c.n.Servico.UFPrestacao)),
};
#undef VAL
#undef TOM
#define OBRA(x) c.n.ConstrucaoCivil.x
const TCampo kObra[] = {
    Linha(tcStr, "cep_obra", 9, 9, 1, QV(OBRA(Endereco.CEP))),
    Linha(tcStr, "cidade_obra", 1, 60, 1, QV(OBRA(Endereco.xMunicipio))),
    Linha(tcStr, "uf_obra", 2, 2, 1, QV(OBRA(Endereco.UF))),
    Linha(tcStr, "bairro_obra", 1, 60, 1, QV(OBRA(Endereco.Bairro))),
    Linha(tcStr, "logradouro_obra", 1, 60, 1, QV(OBRA(Endereco.Endereco))),
    Linha(tcStr, "logradouro_numero_obra", 1, 10, 1, QV(OBRA(Endereco.Numero))),
    Linha(tcStr, "insc_imobiliaria_fiscal_obra", 1, 60, 1, QV(OBRA(Art))),
    Linha(tcStr, "cno_obra", 1, 60, 1, QV(OBRA(CodigoObra))),
    Linha(tcStr, "exterior_obra", 1, 1, 1, QV(std::string(Exterior(OBRA(Endereco.CodigoPais))))),
    Linha(tcStr, "cidade_exterior_obra", 1, 60, 1, QV(std::string())),
    Linha(tcStr, "estado_regiao_exterior_obra", 1, 60, 1, QV(std::string())),
};
#undef OBRA
#define INT(x) c.n.Intermediario.x
const TCampo kIntermediario[] = {
    Linha(tcStr, "cnpj_cpf_intermediario", 1, 14, 1, QV(INT(Identificacao.CpfCnpj))),
    Linha(tcStr, "pessoa_intermediario", 1, 1, 1, QV(std::string(Pessoa(INT(Identificacao.CpfCnpj))))),
    Linha(tcStr, "exterior_intermediario", 1, 1, 1, QV(std::string(Exterior(INT(Endereco.CodigoPais))))),
    Linha(tcStr, "ie_intermediario", 1, 14, 1, QV(INT(Identificacao.InscricaoEstadual))),
    Linha(tcStr, "im_intermediario", 1, 14, 1, QV(INT(Identificacao.InscricaoMunicipal))),
    Linha(tcStr, "razao_social_intermediario", 1, 60, 1, QV(INT(RazaoSocial))),
    Linha(tcStr, "endereco_intermediario", 1, 60, 1, QV(INT(Endereco.Endereco))),
    Linha(tcStr, "numero_ende_intermediario", 1, 60, 1, QV(INT(Endereco.Numero))),
    Linha(tcStr, "complemento_ende_intermediario", 1, 60, 1, QV(INT(Endereco.Complemento))),
    Linha(tcStr, "bairro_intermediario", 1, 60, 1, QV(INT(Endereco.Bairro))),
    Linha(tcStr, "cep_intermediario", 1, 60, 1, QV(INT(Endereco.CEP))),
    Linha(tcStr, "cidade_intermediario", 1, 60, 1, QV(INT(Endereco.xMunicipio))),
    Linha(tcStr, "uf_intermediario", 2, 2, 1, QV(INT(Endereco.UF))),
    Linha(tcStr, "pais_intermediario", 1, 60, 1, QV(INT(Endereco.xPais))),
    Linha(tcStr, "fone_intermediario", 1, 60, 1, QV(INT(Contato.Telefone))),
    Linha(tcStr, "email_intermediario", 1, 60, 1, QV(INT(Contato.Email))),
};
#undef INT
#define IBS(x) c.n.IBSCBS.x
const TCampo kIbsCbs[] = {
    Linha(tcStr, "c_classtrib", 6, 6, 1, QV(IBS(valores.trib.gIBSCBS.cClassTrib))),
    Linha(tcStr, "ind_op", 6, 6, 1, QV(IBS(cIndOp))),
    Linha(tcStr, "exterior_op", 1, 1, 1, QV(std::string(Indicador(IBS(OperExterior))))),
    Linha(tcStr, "uf_local_op", 2, 2, 1, QV(IBS(OperUF))),
    Linha(tcStr, "n_retencao_piscofins", 2, 2, 1,
          QV(std::string(c.n.Servico.Valores.tribFed.tpRetPisCofins == trpcRetido ? "0" : "1"))),
    Linha(tcStr, "cidade_local_op", 1, 60, 1, QV(IBS(OperxCidade))),
    Linha(tcStr, "consumo_pessoal", 1, 1, 1, QV(std::string(Indicador(IBS(ConsumoPessoal))))),
};
#define DEST(x) c.n.IBSCBS.dest.x
const TCampo kDestinatario[] = {
    Linha(tcStr, "pessoa_destinatario_cbsibs", 1, 1, 1, QV(std::string(Pessoa(DEST(CNPJCPF))))),
    Linha(tcStr, "cnpj_cpf_destinatario_cbsibs", 1, 14, 1, QV(DEST(CNPJCPF))),
    Linha(tcStr, "ie_destinatario_cbsibs", 1, 14, 1, QV(DEST(IE))),
    Linha(tcStr, "im_destinatario_cbsibs", 1, 14, 1, QV(DEST(IM))),
    Linha(tcStr, "razao_social_destinatario_cbsibs", 1, 60, 1, QV(DEST(xNome))),
    Linha(tcStr, "endereco_destinatario_cbsibs", 1, 60, 1, QV(DEST(ender.xLgr))),
    Linha(tcStr, "numero_ende_destinatario_cbsibs", 1, 60, 1, QV(DEST(ender.nro))),
    Linha(tcStr, "complemento_ende_destinatario_cbsibs", 1, 60, 1, QV(DEST(ender.xCpl))),
    Linha(tcStr, "bairro_destinatario_cbsibs", 1, 60, 1, QV(DEST(ender.xBairro))),
    Linha(tcStr, "cep_destinatario_cbsibs", 1, 60, 1, QV(DEST(ender.endNac.CEP))),
};
const TCampo kDestinatarioFim[] = {
    Linha(tcStr, "pais_destinatario_cbsibs", 1, 60, 1, QV(DEST(xPais))),
    Linha(tcStr, "email_destinatario_cbsibs", 1, 60, 1, QV(DEST(email))),
};
#undef DEST
#undef IBS

}  // namespace

bool TNFSeW_SigISSWeb::GerarXml() {
  Opcoes().DecimalChar = ',';
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = CreateElement("notafiscal");
  const TLinhaCtx c{NFSe, FpAOwner, Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha};
  EscreverLinhas(*this, raiz.get(), kNota, c);
  if (!NFSe.ConstrucaoCivil.Endereco.Endereco.empty()) EscreverLinhas(*this, raiz.get(), kObra, c);
  if (!NFSe.Intermediario.Identificacao.CpfCnpj.empty()) EscreverLinhas(*this, raiz.get(), kIntermediario, c);
  const auto& g = NFSe.IBSCBS;
  if (!g.dest.xNome.empty() || !g.valores.trib.gIBSCBS.cClassTrib.empty()) {
    EscreverLinhas(*this, raiz.get(), kIbsCbs, c);
    if (!g.dest.xNome.empty()) {
      EscreverLinhas(*this, raiz.get(), kDestinatario, c);
      // The city and state by the municipality's code when not given.
      const auto& e = g.dest.ender.endNac;
      std::string cidade = texto::TrimFisc(e.xMunicipio), uf = texto::TrimFisc(e.UF);
      if (cidade.empty()) {
        // The looked-up city brings its state along.
        cidade = ObterNomeMunicipio(e.cMun);
        uf = IniParams ? IniParams->ReadString(std::to_string(e.cMun), "UF", "") : std::string();
      }
      for (auto& [tag, valor] : {std::pair<const char*, std::string>{"cidade_destinatario_cbsibs", cidade},
                                 {"uf_destinatario_cbsibs", uf}})
        if (auto n = AddNode(tcStr, "#1", tag, 1, 60, 1, valor)) raiz->AppendChild(std::move(n));
      EscreverLinhas(*this, raiz.get(), kDestinatarioFim, c);
    }
  }
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {

// Digits with the last two as the decimals: "1.500,00" and "1500.00" are
// 1500, "1500" is 15.
double Centavos(const std::string& t) {
  const std::string d = texto::SomenteNumeros(t);
  if (d.empty() || d.size() > 17) return 0;
  return static_cast<double>(std::atoll(d.c_str())) / 100.0;
}
double Implicito(const TFiscXmlNode* n, std::string_view nome) { return Centavos(Texto(n, nome)); }
// A decimal with two places, a comma or a point.
double Dec2(const TFiscXmlNode* n, std::string_view nome) {
  std::string t = Texto(n, nome);
  if (t.find(',') != std::string::npos) {
    t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
    std::replace(t.begin(), t.end(), ',', '.');
  }
  char* fim = nullptr;
  const double v = t.empty() ? 0 : std::strtod(t.c_str(), &fim);
  return fim && *fim == '\0' ? v : 0;
}
TDateTime DataDMA(const TFiscXmlNode* n, std::string_view nome) { return DataHora(n, nome, TOrdemData::DiaMesAno); }

}  // namespace

std::string TNFSeR_SigISSWeb::ComCRLF(const std::string& s) const {
  return FpQuebradeLinha.empty() ? s : texto::Substituir(s, FpQuebradeLinha, "\r\n");
}

bool TNFSeR_SigISSWeb::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const TFiscXmlNode* raiz = Carregar();
  tpXML = Arquivo.find("<numero_nf>") != std::string::npos ? txmlNFSe : txmlRPS;
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  NFSe.tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

// What both documents carry alike.
void TNFSeR_SigISSWeb::LerComum(const TFiscXmlNode* r) {
  TNFSe& n = NFSe;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(r, "cnpj_cpf_prestador");
  auto& t = n.Tomador;
  const std::string doc = Texto(r, "cnpj_cpf_destinatario");
  t.IdentificacaoTomador.CpfCnpj = doc;
  t.IdentificacaoTomador.Tipo =
      Texto(r, "exterior_dest") != "0" ? tpPJforaPais : doc.size() == 14 ? tpPJdoMunicipio : tpPF;
  t.IdentificacaoTomador.InscricaoEstadual = Texto(r, "ie_destinatario");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(r, "im_destinatario");
  t.RazaoSocial = Texto(r, "razao_social_destinatario");
  t.Endereco.Endereco = Texto(r, "endereco_destinatario");
  t.Endereco.Numero = Texto(r, "numero_ende_destinatario");
  t.Endereco.Complemento = Texto(r, "complemento_ende_destinatario");
  t.Endereco.Bairro = Texto(r, "bairro_destinatario");
  t.Endereco.CEP = Texto(r, "cep_destinatario");
  t.Endereco.xMunicipio = Texto(r, "cidade_destinatario");
  t.Endereco.UF = Texto(r, "uf_destinatario");
  t.Endereco.xPais = Texto(r, "pais_destinatario");
  t.Contato.Telefone = Texto(r, "fone_destinatario");
  t.Contato.Email = Texto(r, "email_destinatario");
  n.Numero = Texto(r, "numero_nf");
  n.SeriePrestacao = Texto(r, "serie");
  n.DataEmissao = DataDMA(r, "data_emissao");
  n.Servico.Discriminacao = ComCRLF(Texto(r, "descricao"));
  n.Servico.ItemListaServico = Texto(r, "id_codigo_servico");
  n.verAplic = Texto(r, "sistema_gerador");
  n.IdentificacaoRps.Serie = Texto(r, "serie_rps");
  n.IdentificacaoRps.Numero = Texto(r, "rps");
  n.Servico.CodigoNBS = Texto(r, "codigo_nbs");
  n.Servico.MunicipioPrestacaoServico = Texto(r, "cidade_local_prest");
  n.Servico.UFPrestacao = Texto(r, "uf_local_prest");
}

bool TNFSeR_SigISSWeb::LerXmlNfse(const TFiscXmlNode* r) {
  if (!r) return true;
  LerComum(r);
  TNFSe& n = NFSe;
  auto& p = n.Prestador;
  p.IdentificacaoPrestador.Tipo = Texto(r, "pessoa_prestador") == "J" ? tpPJdoMunicipio : tpPF;
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(r, "ie_prestador");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(r, "im_prestador");
  p.RazaoSocial = Texto(r, "razao_social_prestador");
  p.Endereco.Endereco = Texto(r, "endereco_prestador");
  p.Endereco.Numero = Texto(r, "numero_ende_prestador");
  p.Endereco.Bairro = Texto(r, "bairro_prestador");
  p.Endereco.CEP = Texto(r, "cep_prestador");
  p.Endereco.xMunicipio = Texto(r, "cidade_prestador");
  p.Endereco.UF = Texto(r, "uf_prestador");
  p.Contato.Telefone = Texto(r, "fone_prestador");
  p.Contato.Email = Texto(r, "email_prestador");
  n.Servico.xFormaPagamento = Texto(r, "forma_de_pagamento");
  n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
  auto& v = n.Servico.Valores;
  v.ValorServicos = Implicito(r, "valor_nf");
  v.ValorDeducoes = Implicito(r, "deducao");
  v.ValorLiquidoNfse = Implicito(r, "valor_servico");
  const std::string retido = Texto(r, "iss_retido");
  v.IssRetido = retido == "S"   ? stRetencao
                : retido == "F" ? stRetidoForaMunicipio
                : retido == "D" ? stDevidoForaMunicipioNaoRetido
                                : stNormal;
  n.NaturezaOperacao = v.IssRetido == stRetidoForaMunicipio || v.IssRetido == stDevidoForaMunicipioNaoRetido ? no2 : no1;
  v.Aliquota = Dec2(r, "aliq_iss");
  v.ValorIss = Dec2(r, "valor_iss");
  v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : 0;
  for (const char* b : {"bc_pis", "bc_cofins", "bc_csll", "bc_irrf", "bc_inss"})
    if (Filho(r, b)) v.BaseCalculo = Implicito(r, b);
  v.AliquotaPis = Dec2(r, "aliq_pis");
  v.AliquotaCofins = Dec2(r, "aliq_cofins");
  v.AliquotaCsll = Dec2(r, "aliq_csll");
  v.AliquotaIr = Dec2(r, "aliq_irrf");
  v.AliquotaInss = Dec2(r, "aliq_inss");
  v.ValorPis = Implicito(r, "valor_pis");
  v.ValorCofins = Implicito(r, "valor_cofins");
  v.ValorCsll = Implicito(r, "valor_csll");
  v.ValorIr = Implicito(r, "valor_irrf");
  v.ValorInss = Implicito(r, "valor_inss");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                       v.DescontoIncondicionado - v.DescontoCondicionado;
  n.ValoresNfse.ValorLiquidoNfse = v.ValorServicos;
  n.OptanteSimplesNacional = Texto(r, "regime") == "S" ? snSim : snNao;
  n.SituacaoNfse = Texto(r, "cancelada") == "S" ? snCancelado : snNormal;
  n.CodigoVerificacao = Texto(r, "codigo");
  if (n.Link.empty()) LerCampoLink();
  return true;
}

bool TNFSeR_SigISSWeb::LerXmlRps(const TFiscXmlNode* r) {
  if (!r) return true;
  LerComum(r);
  TNFSe& n = NFSe;
  auto& v = n.Servico.Valores;
  v.ValorServicos = Dec2(r, "valor_nf");
  v.ValorDeducoes = Dec2(r, "deducao");
  v.ValorLiquidoNfse = Dec2(r, "valor_servico");
  v.Aliquota = Dec2(r, "aliq_iss");
  v.ValorIss = Dec2(r, "valor_iss");
  for (const char* b : {"bc_pis", "bc_cofins", "bc_csll", "bc_irrf", "bc_inss"})
    if (Filho(r, b)) v.BaseCalculo = Dec2(r, b);
  v.AliquotaPis = Dec2(r, "aliq_pis");
  v.AliquotaCofins = Dec2(r, "aliq_cofins");
  v.AliquotaCsll = Dec2(r, "aliq_csll");
  v.AliquotaIr = Dec2(r, "aliq_irrf");
  v.AliquotaInss = Dec2(r, "aliq_inss");
  v.ValorPis = Dec2(r, "valor_pis");
  v.ValorCofins = Dec2(r, "valor_cofins");
  v.ValorCsll = Dec2(r, "valor_csll");
  v.ValorIr = Dec2(r, "valor_irrf");
  v.ValorInss = Dec2(r, "valor_inss");
  v.IssRetido = Texto(r, "iss_retido") == "S" ? stRetencao : stNormal;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  n.Servico.xPais = Texto(r, "pais_local_prest");
  LerConstrucaoCivil(r);
  LerIntermediario(r);
  return true;
}

void TNFSeR_SigISSWeb::LerConstrucaoCivil(const TFiscXmlNode* r) {
  auto& o = NFSe.ConstrucaoCivil;
  o.Endereco.CEP = Texto(r, "cep_obra");
  o.Endereco.xMunicipio = Texto(r, "cidade_obra");
  o.Endereco.UF = Texto(r, "uf_obra");
  o.Endereco.Bairro = Texto(r, "bairro_obra");
  o.Endereco.Endereco = Texto(r, "logradouro_obra");
  o.Endereco.Numero = Texto(r, "logradouro_numero_obra");
  o.Art = Texto(r, "insc_imobiliaria_fiscal_obra");
  o.CodigoObra = Texto(r, "cno_obra");
}

void TNFSeR_SigISSWeb::LerIntermediario(const TFiscXmlNode* r) {
  auto& i = NFSe.Intermediario;
  i.Identificacao.CpfCnpj = Texto(r, "cnpj_cpf_intermediario");
  i.Identificacao.InscricaoEstadual = Texto(r, "ie_intermediario");
  i.Identificacao.InscricaoMunicipal = Texto(r, "im_intermediario");
  i.RazaoSocial = Texto(r, "razao_social_intermediario");
  i.Endereco.Endereco = Texto(r, "endereco_intermediario");
  i.Endereco.Numero = Texto(r, "numero_ende_intermediario");
  i.Endereco.Complemento = Texto(r, "complemento_ende_intermediario");
  i.Endereco.Bairro = Texto(r, "bairro_intermediario");
  i.Endereco.CEP = Texto(r, "cep_intermediario");
  i.Endereco.xMunicipio = Texto(r, "cidade_intermediario");
  i.Endereco.UF = Texto(r, "uf_intermediario");
  i.Endereco.xPais = Texto(r, "pais_intermediario");
  i.Contato.Telefone = Texto(r, "fone_intermediario");
  i.Contato.Email = Texto(r, "email_intermediario");
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceSigISSWeb::Chamar(bool comToken, const std::string& m) {
  // The copy of the message is the document as it stands (UTF-8), without
  // the declaration the wire needs.
  MsgOrig = SemDeclaracao(m);
  FAjustaSetHeader = comToken;
  return Executar({}, m, {}, {});
}

void TFiscNFSeXWebserviceSigISSWeb::SetHeaders(std::vector<std::string>& headers) {
  // The login's text whole ("Bearer ..."), never the base's key.
  if (FAjustaSetHeader) headers.push_back("Authorization: " + FOwner.WebService().GerarToken.Token);
}

std::vector<std::string> TFiscNFSeXWebserviceSigISSWeb::FormasCredenciais() const {
  std::vector<std::string> f;
  const std::string& senha = FOwner.ConfiguracoesNFSe().Geral().Emitente.WSSenha;
  if (!senha.empty()) {
    const std::string j = nlohmann::ordered_json(senha).dump();
    f.push_back(j.substr(1, j.size() - 2));
  }
  for (std::string t : {FOwner.WebService().GerarToken.Token, TFiscNFSeProviderSigISSWeb::Descricao(FRetorno)}) {
    // The token itself, with or without its "Bearer" word.
    t = texto::TrimFisc(t);
    if (t.rfind("Bearer", 0) == 0) f.push_back(texto::TrimFisc(t.substr(6)));
    if (!t.empty() && t.find("Bearer") != std::string::npos) f.push_back(t);
  }
  return f;
}

std::string TFiscNFSeXWebserviceSigISSWeb::TratarXmlRetornado(const std::string& aXML) {
  std::string s = texto::Utf8Valido(aXML) ? aXML : texto::Win1252ParaUtf8(aXML);
  s = SemDeclaracao(s);
  if (s.find('<') == std::string::npos || s.find('>') == std::string::npos) {
    // A plain text: one message of it, escaped so that the document holds.
    return "<a><erros><erro><codigo></codigo><descricao>" +
           texto::EscaparXml(texto::TrimFisc(provedores::DecodificarEntidades(s))) +
           "</descricao><correcao></correcao></erro></erros></a>";
  }
  s = provedores::DecodificarEntidades(TFiscNFSeXWebserviceRest::TratarXmlRetornado(s));
  s = dfe::RemoverPrefixosPadrao(dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(s)));
  return texto::Substituir(texto::TrimFisc(s), "&", "&amp;");
}

// ---- provider ------------------------------------------------------------------

namespace {
// A value of a path segment percent-encoded (letters, digits and "-._~"
// stay): a reason or a number cannot change the path.
std::string Segmento(const std::string& s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  for (unsigned char ch : s) {
    if (std::isalnum(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      r += static_cast<char>(ch);
    } else {
      r += '%';
      r += kHex[ch >> 4];
      r += kHex[ch & 15];
    }
  }
  return r;
}
constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
}  // namespace

void TFiscNFSeProviderSigISSWeb::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.QuebradeLinha = "|";
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.ConsultaLote = g.ConsultaNFSe = false;
  g.CancPreencherMotivo = true;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.GerarToken = s.ConsultarRps = s.CancelarNfse = true;
  SetXmlNameSpace("");
  FConfigSchemas.Validar = false;
}

std::string TFiscNFSeProviderSigISSWeb::Descricao(const std::string& t) {
  std::string minus = t;
  std::transform(minus.begin(), minus.end(), minus.begin(), [](unsigned char c) { return std::tolower(c); });
  for (size_t p = 0; (p = minus.find("descricao", p)) != std::string::npos; p += 9) {
    const bool abre = p > 0 && (minus[p - 1] == '<' || (minus[p - 1] == ':' && minus.rfind('<', p) != std::string::npos &&
                                                          minus.find_first_of("> ", minus.rfind('<', p)) > p));
    if (!abre || p + 9 >= minus.size() || (minus[p + 9] != '>' && minus[p + 9] != ' ')) continue;
    const size_t a = minus.find('>', p);
    const size_t b = a == std::string::npos ? a : minus.find("</", a);
    if (b == std::string::npos) return {};
    return texto::TrimFisc(t.substr(a + 1, b - a - 1));
  }
  return {};
}

void TFiscNFSeProviderSigISSWeb::LerListaMensagens(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                   const std::string& lista, const std::string& mensagem) {
  if (!raiz) return;
  const TFiscXmlNode* l = Filho(raiz, lista);
  if (!l) l = raiz;
  for (const TFiscXmlNode* i : l->Childrens()) {
    if (i->NodeType() != dfe::ntElement || i->LocalName() != mensagem) continue;
    const std::string d = Texto(i, "descricao");
    if (d != "Operação concluída com sucesso") r.AdicionarErro(Texto(i, "codigo"), d);
  }
}

namespace {
constexpr TTributacao kTributacoes[] = {ttIsentaISS, ttImune,          ttExigibilidadeSusp, ttTributavel, ttNaoIncidencianoMunic,
                                        ttTributavelSN, ttTributavelFixo, ttNaoTributavel,     ttMEI};
}  // namespace

std::string TFiscNFSeProviderSigISSWeb::TributacaoToStr(TTributacao v) {
  for (size_t i = 0; i < std::size(kTributacoes); ++i)
    if (kTributacoes[i] == v) return std::to_string(i + 1);
  return {};
}
TTributacao TFiscNFSeProviderSigISSWeb::StrToTributacao(bool& ok, std::string_view s) {
  for (size_t i = 0; i < std::size(kTributacoes); ++i)
    if (s == std::to_string(i + 1)) return ok = true, kTributacoes[i];
  ok = false;
  return ttIsentaISS;
}
std::string TFiscNFSeProviderSigISSWeb::TributacaoDescricao(TTributacao v) {
  static constexpr const char* kTextos[] = {"1 - Isenta de ISS", "5 - Não Incidência no Município", "2 - Imune",
                                            "3 - Exigibilidade Susp.Dec.J/Proc.A", "8 - Não Tributável",
                                            "4 - Tributável", "7 - Tributável Fixo", "6 - Tributável S.N.",
                                            "9 - Micro Empreendedor Individual(MEI)"};
  return v < std::size(kTextos) ? kTextos[v] : "";
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderSigISSWeb::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_SigISSWeb>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderSigISSWeb::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_SigISSWeb>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSigISSWeb::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceSigISSWeb>(FAOwner, m, url + FpPath, FpMethod, FpMimeType);
}

void TFiscNFSeProviderSigISSWeb::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  FConfigGeral.FormatoArqEnvio = FConfigGeral.FormatoArqEnvioSoap = tfaXml;
  if (s == TServicoNFSe::GerarToken) return PrepararGerarToken(FAOwner.WebService().GerarToken);
  TOwnLayoutProvider::Preparar(s, r);
}
void TFiscNFSeProviderSigISSWeb::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return TratarRetornoGerarToken(FAOwner.WebService().GerarToken);
  TOwnLayoutProvider::TratarRetorno(s, r);
}

void TFiscNFSeProviderSigISSWeb::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (e.WSUser.empty()) return (void)r.AdicionarErro("X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) return (void)r.AdicionarErro("X120", "Emitente.WSSenha não informada.");
  nlohmann::ordered_json j;
  j["login"] = texto::LetrasENumerosMaiusculas(e.WSUser);
  j["senha"] = e.WSSenha;
  r.ArquivoEnvio = j.dump();
  FpPath = "rest/login";
  FpMethod = "POST";
  FpMimeType = "application/json";
  // Its copies are JSON files, the other calls' XML.
  FConfigGeral.FormatoArqEnvio = FConfigGeral.FormatoArqEnvioSoap = tfaJson;
}

void TFiscNFSeProviderSigISSWeb::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  const std::string d = Descricao(r.ArquivoRetorno);
  if (d.find("Bearer") != std::string::npos) {
    r.Token = d;
    return;
  }
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) { LerListaMensagens(raiz, r, "erros", "erro"); });
}

std::string TFiscNFSeProviderSigISSWeb::EnvolverRps(const std::string& rps) {
  std::string minus = rps;
  std::transform(minus.begin(), minus.end(), minus.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t a = minus.find("notafiscal");
  if (a == std::string::npos) return rps;
  a = minus.find('>', a);
  const size_t b = minus.rfind("notafiscal>");
  if (a == std::string::npos || b == std::string::npos || b <= a) return rps;
  const size_t lt = minus.rfind('<', b);
  return rps.substr(a + 1, lt - a - 1);
}

void TFiscNFSeProviderSigISSWeb::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  const int n = notas.Count();
  if (n < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " RPS)" +
                                " excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros().Count() > 0) return;
  std::string lista;
  for (int i = 0; i < n; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    nota.GerarXML();
    std::string x = texto::Substituir(texto::Substituir(nota.XmlRps, "\r\n", "\n"), "\r", "\n");
    x = texto::Substituir(x, "\n", "");
    nota.XmlRps = x;
    if (FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) nota.GravarXML({}, {}, txmlRPS);
    lista += kDeclaracao + SemDeclaracao(x);
  }
  r.ArquivoEnvio = kDeclaracao + SemDeclaracao(lista);
  FpPath = "rest/nfes";
  FpMethod = "POST";
  FpMimeType = "text/xml";
}

void TFiscNFSeProviderSigISSWeb::TratarNota(TNFSeWebserviceResponse& r, std::string& codigo, std::string& numeroRps,
                                            std::string& serieRps, TNFSeCancelamento* cancelamento) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    codigo = Texto(raiz, "codigo");
    r.NumeroNota = Texto(raiz, "numero_nf");
    r.SerieNota = Texto(raiz, "serie");
    numeroRps = Texto(raiz, "rps");
    serieRps = Texto(raiz, "serie_rps");
    r.Data = DataHora(raiz, "data_emissao", TOrdemData::DiaMesAno);
    if (cancelamento && Texto(raiz, "cancelada") == "S") {
      cancelamento->DataHora = DataHora(raiz, "data_canc", TOrdemData::DiaMesAno);
      cancelamento->Motivo = Texto(raiz, "motivo_canc");
    }
    LerListaMensagens(raiz, r, "erros", "erro");
    if (r.Erros().Count() > 0) return;
    TNotaFiscal& n = CarregarXmlNfse(numeroRps.empty() ? nullptr : FAOwner.NotasFiscais().FindByRps(numeroRps),
                                     raiz->OuterXml());
    SalvarXmlNfse(n);
  });
}

void TFiscNFSeProviderSigISSWeb::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  TratarNota(r, r.CodigoVerificacao, r.NumeroRps, r.SerieRps, nullptr);
}

void TFiscNFSeProviderSigISSWeb::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return (void)r.AdicionarErro("X102", "Número do RPS/DPS não informado.");
  if (r.SerieRps.empty()) return (void)r.AdicionarErro("X103", "Série do Rps não informada.");
  FpPath = "rest/nfes/pegaxml/" + Segmento(r.NumeroRps) + "/serierps/" + Segmento(r.SerieRps);
  FpMethod = "GET";
  FpMimeType = "application/json";
}

void TFiscNFSeProviderSigISSWeb::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  TratarNota(r, r.CodigoVerificacao, r.NumeroRps, r.SerieRps, &r.Cancelamento());
}

void TFiscNFSeProviderSigISSWeb::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.SerieNFSe.empty()) return (void)r.AdicionarErro("X112", "Série da NFSe não informada.");
  if (i.MotCancelamento.empty()) return (void)r.AdicionarErro("X110", "Motivo do Cancelamento não informado.");
  FpPath = "rest/nfes/cancela/" + Segmento(i.NumeroNFSe) + "/serie/" + Segmento(i.SerieNFSe) + "/motivo/" +
           Segmento(i.MotCancelamento);
  FpMethod = "GET";
  FpMimeType = "application/json";
}

void TFiscNFSeProviderSigISSWeb::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    r.Protocolo = Texto(raiz, "protocolo");
    r.Situacao = Texto(raiz, "codigoStatus");
    LerListaMensagens(raiz, r, "erros", "erro");
  });
}

}  // namespace quinvo::nfse
