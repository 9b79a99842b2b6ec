// IPM's own "nfse" document: the writer of layouts 1.00 and 1.01 and the
// reader of the RPS, the returned NFS-e and the stored NFS-e.
#include <algorithm>
#include <cctype>

#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/ipm.h"
#include "platform/base/datetime.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using namespace dfe;  // the field kinds

namespace {

int Numero(const std::string& s) {
  const std::string t = texto::TrimFisc(s);
  return !t.empty() && t.size() <= 9 && texto::SomenteDigitos(t) ? std::stoi(t) : 0;
}

// The four-digit TOM code of an IBGE code text (not a number: 0, the empty text).
std::string Tom(const std::string& ibge) { return FiscNFSeXConversao::IBGEToTOM(Numero(ibge)); }

// Left-padded with "0" to n characters; a longer text keeps its first n.
std::string Zeros(const std::string& s, size_t n) {
  return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), '0') + s;
}

bool Homologacao(const TNFSeWClass& w) {
  return (w.VersaoNFSe == ve100 || w.VersaoNFSe == ve101) && w.Ambiente == taHomologacao;
}

}  // namespace

// ---- writer ------------------------------------------------------------------

void TNFSeW_IPM::Configuracao() {
  FpGerarID = false;
  FpNrOcorrTagsTomador = 1;
  FpNrOcorrCodigoAtividade = -1;
  NrOcorrindDest = -1;
  GerarDest = false;
  GerargReeRepRes = false;
}

void TNFSeW_IPM101::Configuracao() {
  TNFSeW_IPM::Configuracao();
  FpGerarID = true;
  FpNrOcorrTagsTomador = 1;
  if (FpAOwner.ConfigGeral().Params.ParamTemValor("GerarTag", "codigo_atividade")) FpNrOcorrCodigoAtividade = 1;
}

bool TNFSeW_IPM::GerarXml() {
  Configuracao();
  ListaDeAlertas().Clear();
  Opcoes().DecimalChar = ',';
  const auto& cfg = FpAOwner.ConfigGeral();
  FpNaoGerarGrupoRps = cfg.Params.TemParametro("NaoGerarGrupoRps");
  Document().Clear();
  TNFSe& n = NFSe;
  n.InfID.ID = n.IdentificacaoRps.Numero;
  auto raiz = CreateElement("nfse");
  TFiscXmlNode* r = raiz.get();
  if (FpGerarID && !cfg.Identificador.empty()) r->SetAttribute(cfg.Identificador, n.InfID.ID);
  if (FormatoDiscriminacao != fdNenhum) ConsolidarServicos();
  const std::string rps = n.IdentificacaoRps.Numero + "." + n.IdentificacaoRps.Serie;
  const bool teste = Homologacao(*this);
  if (!FpNaoGerarGrupoRps) Campo(r, tcStr, "identificador", 1, 80, 0, (teste ? "nfseh_" : "nfse_") + rps);
  if (teste) Campo(r, tcStr, "nfse_teste", 1, 1, 1, "1");

  if (Numero(n.IdentificacaoRps.Numero) >= 1 && !FpNaoGerarGrupoRps) {
    auto g = CreateElement("rps");
    Campo(g.get(), tcStr, "nro_recibo_provisorio", 1, 12, 1, n.IdentificacaoRps.Numero, "Numero do RPS");
    Campo(g.get(), tcStr, "serie_recibo_provisorio", 1, 2, 1, n.IdentificacaoRps.Serie, "Serie do RPS");
    Campo(g.get(), tcDatVcto, "data_emissao_recibo_provisorio", 1, 10, 1, n.DataEmissaoRps, "Data de emissão");
    Campo(g.get(), tcStr, "hora_emissao_recibo_provisorio", 1, 8, 1, texto::FormatarDataHora(n.DataEmissaoRps, "hh:nn:ss"),
          "Hora de emissão");
    r->AppendChild(std::move(g));
  }

  const auto& v = n.Servico.Valores;
  {
    auto g = CreateElement("nf");
    TFiscXmlNode* f = g.get();
    if (n.SituacaoNfse == snCancelado) {
      Campo(f, tcStr, "numero", 0, 9, 1, n.Numero);
      Campo(f, tcStr, "situacao", 1, 1, 1, "C");
    }
    Campo(f, tcDatVcto, "data_fato_gerador", 1, 10, 0, n.Competencia, "Data de emissão");
    Campo(f, tcDe2, "valor_total", 1, 15, 1, v.ValorServicos, "Valor do Serviço");
    Campo(f, tcDe2, "valor_desconto", 1, 15, 0, v.DescontoIncondicionado, "Valor do desconto");
    Campo(f, tcDe2, "valor_ir", 1, 15, 1, v.ValorIr);
    Campo(f, tcDe2, "valor_inss", 1, 15, 0, v.ValorInss);
    Campo(f, tcDe2, "valor_contribuicao_social", 1, 15, 0, v.ValorCsll);
    Campo(f, tcDe2, "valor_rps", 1, 15, 0, v.OutrasRetencoes);
    if (v.RetidoPis == snNao) {
      auto pc = CreateElement("pis_cofins");
      const std::string cst = CSTPisToStr(v.CSTPis);
      const long long c = texto::SomenteDigitos(cst) && !cst.empty() && cst.size() < 10 ? std::stoll(cst) : 1;
      Campo(pc.get(), tcInt, "cst", 1, 2, 1, c);
      Campo(pc.get(), tcStr, "tipo_retencao", 1, 1, 1, tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
      Campo(pc.get(), tcDe2, "base_calculo", 1, 15, 0, v.BaseCalculo);
      Campo(pc.get(), tcDe2, "aliquota_pis", 1, 15, 0, v.AliquotaPis);
      Campo(pc.get(), tcDe2, "aliquota_cofins", 1, 15, 0, v.AliquotaCofins);
      f->AppendChild(std::move(pc));
    }
    Campo(f, tcDe2, "valor_pis", 1, 15, 0, v.ValorPis, "Valor do PIS");
    Campo(f, tcDe2, "valor_cofins", 1, 15, 0, v.ValorCofins, "Valor do COFINS");
    Campo(f, tcStr, "observacao", 1, 1000, 0, n.OutrasInformacoes, "Outras Informações");
    const auto& gi = n.IBSCBS.valores.trib.gIBSCBS;
    if (gi.CST != dfe::cstNenhum && !gi.cClassTrib.empty()) f->AppendChild(ipm::GrupoIBSCBSNfse(*this, n.infNFSe.IBSCBS));
    r->AppendChild(std::move(g));
  }

  {
    auto g = CreateElement("prestador");
    Campo(g.get(), tcStr, "cpfcnpj", 11, 14, 1,
          texto::LetrasENumerosMaiusculas(n.Prestador.IdentificacaoPrestador.CpfCnpj), "CNPJ(MF)");
    Campo(g.get(), tcStr, "cidade", 1, 9, 0, Tom(n.Prestador.Endereco.CodigoMunicipio));
    r->AppendChild(std::move(g));
  }

  {
    const auto& t = n.Tomador;
    const int T = FpNrOcorrTagsTomador;
    const std::string estrangeiro = texto::TrimFisc(t.IdentificacaoTomador.DocEstrangeiro);
    const std::string doc = texto::LetrasENumerosMaiusculas(t.IdentificacaoTomador.CpfCnpj);
    auto g = CreateElement("tomador");
    TFiscXmlNode* d = g.get();
    Campo(d, tcStr, "endereco_informado", 1, 1, 0, FpAOwner.SimNaoOpcToStr(t.Endereco.EnderecoInformado));
    const bool pf = (t.IdentificacaoTomador.Tipo == tpPFNaoIdentificada || t.IdentificacaoTomador.Tipo == tpPF) &&
                    doc.size() < 14;
    Campo(d, tcStr, "tipo", 1, 1, 1, !estrangeiro.empty() ? "E" : pf ? "F" : "J");
    if (!estrangeiro.empty()) {
      Campo(d, tcStr, "identificador", 1, 20, 1, estrangeiro);
      Campo(d, tcStr, "estado", 1, 100, 1, t.Endereco.UF);
      Campo(d, tcStr, "pais", 1, 100, 1, t.Endereco.xPais);
    } else {
      Campo(d, tcStr, "cpfcnpj", 1, 14, T, doc, "CNPJ(MF)");
      Campo(d, tcStr, "ie", 0, 16, T, texto::SomenteNumeros(t.IdentificacaoTomador.InscricaoEstadual),
            "Inscrição Estadual");
    }
    Campo(d, tcStr, "nome_razao_social", 1, 100, T, t.RazaoSocial, "Razão social ou Nome");
    Campo(d, tcStr, "sobrenome_nome_fantasia", 1, 100, T, t.NomeFantasia);
    Campo(d, tcStr, "logradouro", 1, 70, T, t.Endereco.Endereco, "Logradouro");
    Campo(d, tcStr, "email", 1, 100, T, t.Contato.Email);
    Campo(d, tcStr, "numero_residencia", 1, 8, 0, t.Endereco.Numero, "Número do Logradouro");
    Campo(d, tcStr, "complemento", 1, 50, T, t.Endereco.Complemento, "Complemento");
    Campo(d, tcStr, "ponto_referencia", 1, 100, T, t.Endereco.PontoReferencia);
    Campo(d, tcStr, "bairro", 1, 30, T, t.Endereco.Bairro, "Bairro");
    if (!estrangeiro.empty()) Campo(d, tcStr, "cidade", 1, 100, T, t.Endereco.xMunicipio);
    else Campo(d, tcStr, "cidade", 1, 9, T, Tom(t.Endereco.CodigoMunicipio));
    Campo(d, tcStr, "cep", 1, 8, T, texto::SomenteNumeros(t.Endereco.CEP));
    Campo(d, tcStr, "ddd_fone_comercial", 1, 3, T, t.Contato.DDD, "DDD");
    Campo(d, tcStr, "fone_comercial", 1, 9, T, t.Contato.Telefone);
    Campo(d, tcStr, "ddd_fone_residencial", 1, 3, T, "");
    Campo(d, tcStr, "fone_residencial", 1, 9, T, "");
    Campo(d, tcStr, "ddd_fax", 1, 3, T, "");
    Campo(d, tcStr, "fone_fax", 1, 9, T, "");
    r->AppendChild(std::move(g));
  }

  {
    auto g = CreateElement("itens");
    const auto& s = n.Servico;
    const std::string quebra = cfg.QuebradeLinha;
    for (const auto& ip : s.ItemServico) {
      const auto& i = *ip;
      auto l = CreateElement("lista");
      TFiscXmlNode* e = l.get();
      Campo(e, tcStr, "tributa_municipio_prestador", 1, 1, 1, FpAOwner.SimNaoToStr(i.TribMunPrestador));
      Campo(e, tcStr, "codigo_local_prestacao_servico", 1, 9, 1, Tom(i.CodMunPrestacao));
      Campo(e, tcStr, "unidade_codigo", 1, 9, 0, UnidadeToStr(i.TipoUnidade));
      Campo(e, tcDe10, "unidade_quantidade", 1, 15, 0, i.Quantidade);
      Campo(e, tcDe10, "unidade_valor_unitario", 1, 15, 0, i.ValorUnitario);
      Campo(e, tcStr, "codigo_item_lista_servico", 1, 9, 1, texto::SomenteNumeros(i.ItemListaServico));
      Campo(e, tcStr, "codigo_nbs", 1, 9, 0,
            texto::SomenteNumeros(texto::TrimFisc(i.CodigoNBS).empty() ? s.CodigoNBS : i.CodigoNBS));
      if (FpNrOcorrCodigoAtividade >= 0)
        Campo(e, tcStr, "codigo_atividade", 1, 9, FpNrOcorrCodigoAtividade, texto::SomenteNumeros(i.CodigoCnae));
      const std::string descricao = i.Descricao.empty() ? s.Discriminacao : i.Descricao;
      const std::string& marca = Opcoes().QuebraLinha;
      Campo(e, tcStr, "descritivo", 1, 1000, 1, marca.empty() ? descricao : texto::Substituir(descricao, marca, quebra));
      Campo(e, tcDe4, "aliquota_item_lista_servico", 1, 15, 1, i.Aliquota == 0 ? s.Valores.Aliquota : i.Aliquota);
      Campo(e, tcInt, "situacao_tributaria", 1, 4, 1, static_cast<long long>(i.SituacaoTributaria));
      Campo(e, tcDe2, "valor_tributavel", 1, 15, 0, i.ValorTributavel);
      Campo(e, tcDe2, "valor_deducao", 1, 15, 0, i.ValorDeducoes);
      Campo(e, tcDe2, "valor_desconto_incondicional", 1, 15, 0, i.DescontoIncondicionado);
      Campo(e, tcDe2, "valor_issrf", 1, 15, i.SituacaoTributaria == 3 || i.SituacaoTributaria == 4 ? 1 : 0,
            i.ValorISSRetido, "Valor do Imposto sobre Serviço");
      Campo(e, tcStr, "cno", 1, 15, 0, i.CodCNO);
      g->AppendChild(std::move(l));
    }
    AlertarOcorrencias(s.ItemServico.Count(), 10, "#", "lista");
    r->AppendChild(std::move(g));
  }

  // The declaration's tax-reform group, when the note has its data.
  const auto& ib = n.IBSCBS;
  if (!ib.dest.xNome.empty() || !ib.imovel.cCIB.empty() || !ib.imovel.ender.CEP.empty() ||
      !ib.imovel.ender.endExt.cEndPost.empty() || ib.valores.trib.gIBSCBS.CST != dfe::cstNenhum)
    if (auto g = GerarXMLIBSCBS(ib)) r->AppendChild(std::move(g));

  if (n.Genericos.Count() > 0) {
    auto g = CreateElement("genericos");
    for (const auto& gp : n.Genericos) {
      auto l = CreateElement("linha");
      Campo(l.get(), tcStr, "titulo", 1, 50, 0, gp->Titulo, "Título do campo livre");
      Campo(l.get(), tcStr, "descricao", 1, 200, 0, gp->Descricao, "Conteúdo do campo livre.");
      g->AppendChild(std::move(l));
    }
    AlertarOcorrencias(n.Genericos.Count(), 10, "#", "linha");
    r->AppendChild(std::move(g));
  }

  if (n.SituacaoNfse == snNormal && VersaoNFSe == ve101) {
    const auto& c = n.CondicaoPagamento;
    auto g = CreateElement("forma_pagamento");
    Campo(g.get(), tcStr, "tipo_pagamento", 1, 1, 1, FpAOwner.CondicaoPagToStr(c.Condicao));
    if (c.QtdParcela >= 1) {
      auto ps = CreateElement("parcelas");
      for (const auto& pp : c.Parcelas) {
        auto p = CreateElement("parcela");
        Campo(p.get(), tcStr, "numero", 1, 2, 1, pp->Parcela);
        Campo(p.get(), tcDe2, "valor", 1, 15, 1, pp->Valor);
        Campo(p.get(), tcDatVcto, "data_vencimento", 10, 10, 1, pp->DataVencimento);
        ps->AppendChild(std::move(p));
      }
      AlertarOcorrencias(c.Parcelas.Count(), 10, "#", "parcela");
      g->AppendChild(std::move(ps));
    }
    r->AppendChild(std::move(g));
  }
  Document().SetRoot(std::move(raiz));
  return true;
}

// The NFS-e's tax-reform values (inside "nf", and closing the 2.04
// Servico): every element mandatory, the amounts with two decimals.
dfe::TFiscXmlNodePtr ipm::GrupoIBSCBSNfse(TNFSeWClass& w, const TIBSCBSNfse& x) {
  using TValor = std::pair<const char*, std::pair<int, double>>;
  auto campo = [&](dfe::TFiscXmlNode* pai, dfe::TFiscTipoCampo tipo, const char* tag, int min, int max,
                   const dfe::TFiscVariant& v) {
    if (auto e = w.AddNode(tipo, "#1", tag, min, max, 1, v)) pai->AppendChild(std::move(e));
  };
  auto grupo = [&](const char* tag, std::initializer_list<TValor> valores) {
    auto g = w.CreateElement(tag);
    for (const auto& [t, v] : valores) campo(g.get(), tcDe2, t, 1, v.first, v.second);
    return g;
  };
  auto ibs = w.CreateElement("IBSCBS");
  campo(ibs.get(), tcDe2, "pRedutor", 1, 2, x.pRedutor);
  campo(ibs.get(), tcInt, "cLocalidadeIncid", 7, 7, static_cast<long long>(x.cLocalidadeIncid));
  auto valores = grupo("valores", {{"vBC", {15, x.valores.vBC}}});
  const auto& v = x.valores;
  valores->AppendChild(grupo("uf", {{"pIBSUF", {2, v.uf.pIBSUF}}, {"pRedAliqUF", {3, v.uf.pRedAliqUF}},
                                    {"pAliqEfetUF", {2, v.uf.pAliqEfetUF}}}));
  valores->AppendChild(grupo("mun", {{"pIBSMun", {2, v.mun.pIBSMun}}, {"pRedAliqMun", {3, v.mun.pRedAliqMun}},
                                     {"pAliqEfetMun", {2, v.mun.pAliqEfetMun}}}));
  valores->AppendChild(grupo("fed", {{"pCBS", {2, v.fed.pCBS}}, {"pRedAliqCBS", {3, v.fed.pRedAliqCBS}},
                                     {"pAliqEfetCBS", {2, v.fed.pAliqEfetCBS}}}));
  ibs->AppendChild(std::move(valores));
  const auto& t = x.totCIBS;
  auto tot = grupo("totCIBS", {{"vTotNF", {15, t.vTotNF}}});
  auto gibs = grupo("gIBS", {{"vIBSTot", {15, t.gIBS.vIBSTot}}});
  gibs->AppendChild(grupo("gIBSCredPres", {{"pCredPresIBS", {2, t.gIBS.gIBSCredPres.pCredPresIBS}},
                                           {"vCredPresIBS", {15, t.gIBS.gIBSCredPres.vCredPresIBS}}}));
  gibs->AppendChild(grupo("gIBSUFTot", {{"vDifUF", {15, t.gIBS.gIBSUFTot.vDifUF}}, {"vIBSUF", {15, t.gIBS.gIBSUFTot.vIBSUF}}}));
  gibs->AppendChild(
      grupo("gIBSMunTot", {{"vDifMun", {15, t.gIBS.gIBSMunTot.vDifMun}}, {"vIBSMun", {15, t.gIBS.gIBSMunTot.vIBSMun}}}));
  tot->AppendChild(std::move(gibs));
  auto gcbs = w.CreateElement("gCBS");
  gcbs->AppendChild(grupo("gCBSCredPres", {{"pCredPresCBS", {2, t.gCBS.gCBSCredPres.pCredPresCBS}},
                                           {"vCredPresCBS", {15, t.gCBS.gCBSCredPres.vCredPresCBS}}}));
  campo(gcbs.get(), tcDe2, "vDifCBS", 1, 15, t.gCBS.vDifCBS);
  campo(gcbs.get(), tcDe2, "vCBS", 1, 15, t.gCBS.vCBS);
  tot->AppendChild(std::move(gcbs));
  ibs->AppendChild(std::move(tot));
  return ibs;
}

// ---- reader ------------------------------------------------------------------

namespace {

std::vector<const TFiscXmlNode*> Filhos(const TFiscXmlNode* n, std::string_view nome) {
  std::vector<const TFiscXmlNode*> r;
  if (!n) return r;
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) r.push_back(c);
  return r;
}

// "dd/mm/yyyy" and "hh:nn:ss" (the time cut before a "-" zone).
TDateTime DataEHora(const TFiscXmlNode* n, const char* data, const char* hora) {
  std::string h = Texto(n, hora);
  if (const size_t p = h.find('-'); p != std::string::npos) h = h.substr(0, p);
  return DataDMALida(texto::TrimFisc(Texto(n, data) + " " + h));
}

}  // namespace

bool TNFSeR_IPM::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  if (const size_t p = Arquivo.find("<codigo_html>"); p != std::string::npos)
    Arquivo = Arquivo.substr(0, p) + "</retorno>";
  const TFiscXmlNode* raiz = Carregar();
  tpXML = Arquivo.find("nfse") != std::string::npos ? txmlNFSe : txmlRPS;
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  NFSe.tpXML = tpXML;
  return LerXmlNfse(raiz);
}

bool TNFSeR_IPM::LerXmlNfse(const TFiscXmlNode* no) {
  if (!no) return true;
  const TFiscXmlNode* d = Filho(no, "nfse");
  if (!d) d = no;
  TNFSe& n = NFSe;
  bool ok = false;
  std::string uf;
  if (const TFiscXmlNode* g = Filho(d, "rps")) {
    n.DataEmissao = DataEHora(g, "data_emissao_recibo_provisorio", "hora_emissao_recibo_provisorio");
    n.DataEmissaoRps = n.DataEmissao;
    n.IdentificacaoRps.Numero = Texto(g, "nro_recibo_provisorio");
    n.IdentificacaoRps.Serie = Texto(g, "serie_recibo_provisorio");
  }
  if (const TFiscXmlNode* g = Filho(d, "tomador")) {
    auto& t = n.Tomador;
    t.RazaoSocial = Texto(g, "nome_razao_social");
    t.NomeFantasia = Texto(g, "sobrenome_nome_fantasia");
    t.Endereco.EnderecoInformado = FpAOwner.StrToSimNaoOpc(ok, Texto(g, "endereco_informado"));
    t.Endereco.Endereco = Texto(g, "logradouro");
    t.Endereco.Numero = Texto(g, "numero_residencia");
    t.Endereco.Complemento = Texto(g, "complemento");
    t.Endereco.PontoReferencia = Texto(g, "ponto_referencia");
    t.Endereco.Bairro = Texto(g, "bairro");
    t.IdentificacaoTomador.CpfCnpj = texto::LetrasENumerosMaiusculas(Texto(g, "cpfcnpj"));
    const std::string tipo = Texto(g, "tipo");
    if (tipo != "E") {
      t.Endereco.CodigoMunicipio = FiscNFSeXConversao::TOMToIBGE(Texto(g, "cidade"));
      t.Endereco.CEP = Texto(g, "cep");
      t.Endereco.xMunicipio = ObterNomeMunicipio(Numero(t.Endereco.CodigoMunicipio), uf);
      if (t.Endereco.UF.empty()) t.Endereco.UF = uf;
      if (tipo != "J" && tipo != "2") {
        t.IdentificacaoTomador.CpfCnpj = Zeros(t.IdentificacaoTomador.CpfCnpj, 11);
        t.IdentificacaoTomador.Tipo = tpPF;
      } else {
        t.IdentificacaoTomador.CpfCnpj = Zeros(t.IdentificacaoTomador.CpfCnpj, 14);
        t.IdentificacaoTomador.Tipo = t.Endereco.CodigoMunicipio != n.Prestador.Endereco.CodigoMunicipio
                                          ? tpPJforaMunicipio
                                          : tpPJdoMunicipio;
      }
      t.IdentificacaoTomador.InscricaoEstadual = Texto(g, "ie");
    } else {
      t.IdentificacaoTomador.DocEstrangeiro = Texto(g, "identificador");
      t.Endereco.UF = Texto(g, "estado");
      t.Endereco.xPais = Texto(g, "pais");
      t.Endereco.xMunicipio = Texto(g, "cidade");
    }
    t.Contato.DDD = Texto(g, "ddd_fone_comercial");
    t.Contato.Telefone = Texto(g, "fone_comercial");
    t.Contato.Email = Texto(g, "email");
  }
  if (const TFiscXmlNode* g = Filho(d, "prestador")) {
    auto& p = n.Prestador;
    p.IdentificacaoPrestador.CpfCnpj = Zeros(texto::LetrasENumerosMaiusculas(Texto(g, "cpfcnpj")), 14);
    p.Endereco.CodigoMunicipio = FiscNFSeXConversao::TOMToIBGE(Texto(g, "cidade"));
    p.Endereco.xMunicipio = ObterNomeMunicipio(Numero(p.Endereco.CodigoMunicipio), uf);
    if (p.Endereco.UF.empty()) p.Endereco.UF = uf;
  }
  auto& s = n.Servico;
  auto& v = s.Valores;
  if (const TFiscXmlNode* g = Filho(d, "itens")) {
    v.ValorIssRetido = v.BaseCalculo = v.ValorIss = v.ValorInss = v.Aliquota = v.DescontoIncondicionado = 0;
    // The document's items are the note's: a second reading doubles nothing.
    s.ItemServico.Clear();
    auto entradas = Filhos(g, "lista");
    if (entradas.empty()) entradas = Filhos(g, "item");
    for (const TFiscXmlNode* e : entradas) {
      auto& i = s.ItemServico.New();
      i.TribMunPrestador = FpAOwner.StrToSimNao(ok, Texto(e, "tributa_municipio_prestador"));
      i.CodMunPrestacao = FiscNFSeXConversao::TOMToIBGE(Texto(e, "codigo_local_prestacao_servico"));
      i.ItemListaServico = Texto(e, "codigo_item_lista_servico");
      i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
      i.TipoUnidade = StrToUnidade(ok, Texto(e, "unidade_codigo"));
      if (const std::string cnae = Texto(e, "codigo_atividade"); !cnae.empty()) i.CodigoCnae = Zeros(cnae, 9);
      i.Quantidade = DecimalLido(e, "unidade_quantidade");
      i.ValorUnitario = DecimalLido(e, "unidade_valor_unitario");
      i.Descricao = ComCRLF(Texto(e, "descritivo"), FpQuebradeLinha);
      i.Aliquota = DecimalLido(e, "aliquota_item_lista_servico");
      i.SituacaoTributaria = InteiroLido(e, "situacao_tributaria");
      i.ValorTributavel = DecimalLido(e, "valor_tributavel");
      i.ValorDeducoes = DecimalLido(e, "valor_deducao");
      i.BaseCalculo = i.ValorTributavel;
      i.ValorISSRetido = DecimalLido(e, "valor_issrf");
      i.DescontoIncondicionado = DecimalLido(e, "valor_desconto_incondicional");
      i.CodCNO = Texto(e, "cno");
      if (i.Quantidade == 0) i.Quantidade = 1;
      if (i.ValorUnitario == 0) i.ValorUnitario = i.ValorTributavel;
      if (i.ValorTotal == 0) i.ValorTotal = i.ValorUnitario * i.Quantidade;
      i.ValorISS = i.Aliquota * i.BaseCalculo / 100;
      v.Aliquota = i.Aliquota;
      v.ValorIssRetido += i.ValorISSRetido;
      v.BaseCalculo += i.BaseCalculo;
      v.ValorIss += i.ValorISS;
      v.DescontoIncondicionado += i.DescontoIncondicionado;
      v.ValorInss += DecimalLido(e, "valor_inss");
    }
    if (v.ValorIssRetido > 0) v.IssRetido = stRetencao;
    if (s.ItemServico.Count() > 0) {
      const auto& p = s.ItemServico[0];
      s.CodigoMunicipio = p.CodMunPrestacao;
      if (!s.CodigoMunicipio.empty())
        s.MunicipioPrestacaoServico = ObterNomeMunicipio(Numero(s.CodigoMunicipio), uf) + "/" + uf;
      s.MunicipioIncidencia = Numero(p.TribMunPrestador == snNao ? n.Tomador.Endereco.CodigoMunicipio : s.CodigoMunicipio);
      if (std::to_string(s.MunicipioIncidencia) == s.CodigoMunicipio) {
        s.xMunicipioIncidencia = s.MunicipioPrestacaoServico;
      } else {
        s.xMunicipioIncidencia.clear();
        if (s.MunicipioIncidencia > 0)
          s.xMunicipioIncidencia = ObterNomeMunicipio(s.MunicipioIncidencia, uf) + "/" + uf;
      }
    }
  }
  if (const TFiscXmlNode* g = Filho(d, "nf")) {
    n.Numero = Texto(g, "numero");
    n.CodigoVerificacao = Texto(g, "codigo_autenticidade");
    if (texto::TrimFisc(n.CodigoVerificacao).empty()) n.CodigoVerificacao = Texto(g, "cod_verificador_autenticidade");
    n.ChaveAcesso = Texto(g, "chave_acesso_nfse_nacional");
    n.Link = texto::Substituir(Texto(g, "link_nfse"), "&amp;", "&");
    n.Competencia = DataDMALida(Texto(g, "data_fato_gerador"));
    if (texto::EhDataZero(n.Competencia) || n.Competencia == TDateTime{})
      n.Competencia = DataDMALida(Texto(g, "data_fato"));
    if (n.Numero.empty()) {
      n.Numero = Texto(g, "numero_nfse");
      n.SeriePrestacao = Texto(g, "serie_nfse");
      n.DataEmissao = DataEHora(g, "data_nfse", "hora_nfse");
    }
    if (Texto(g, "situacao") == "C") n.SituacaoNfse = snCancelado;
    else n.SituacaoNfse = StrToStatusNFSe(ok, Texto(g, "situacao_codigo_nfse"));
    n.OutrasInformacoes = ComCRLF(Texto(g, "observacao"), FpQuebradeLinha);
    v.ValorServicos = DecimalLido(g, "valor_total");
    v.ValorIr = DecimalLido(g, "valor_ir");
    v.ValorInss = DecimalLido(g, "valor_inss");
    v.ValorCsll = DecimalLido(g, "valor_contribuicao_social");
    v.ValorPis = DecimalLido(g, "valor_pis");
    v.ValorCofins = DecimalLido(g, "valor_cofins");
    if (v.DescontoIncondicionado == 0) v.DescontoIncondicionado = DecimalLido(g, "valor_desconto");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado +
                                            v.DescontoIncondicionado + v.ValorIssRetido);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  }
  if (const TFiscXmlNode* g = Filho(d, "forma_pagamento")) {
    auto& c = n.CondicaoPagamento;
    c.Condicao = FpAOwner.StrToCondicaoPag(ok, Texto(g, "tipo_pagamento"));
    if (const TFiscXmlNode* ps = Filho(g, "parcelas")) {
      c.Parcelas.Clear();
      for (const TFiscXmlNode* p : Filhos(ps, "parcela")) {
        auto& i = c.Parcelas.New();
        i.Parcela = Texto(p, "numero");
        i.Valor = DecimalLido(p, "valor");
        i.DataVencimento = DataDMALida(Texto(p, "data_vencimento"));
      }
    }
    c.QtdParcela = c.Parcelas.Count();
  }
  return true;
}

}  // namespace quinvo::nfse
