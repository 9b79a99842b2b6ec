#include "nfse/providers/issCambe.h"

#include <algorithm>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/own_layout_xml_namespace.h"
#include "nfse/providers/provider_dados.h"
#include "platform/base/datetime.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;

namespace {

// The layout's codes of the taker's kind and of the tax situation.
constexpr std::pair<TTipoPessoa, const char*> kTiposPessoa[] = {
    {tpPJdoMunicipio, "1"}, {tpPJforaMunicipio, "2"}, {tpPF, "3"}, {tpPFNaoIdentificada, "4"}, {tpPJforaPais, "5"}};
constexpr std::pair<TSituacaoTrib, const char*> kSituacoes[] = {
    {tsTributadaNoPrestador, "1"}, {tsFixo, "2"}, {tsTibutadaNoTomador, "3"}, {tsOutroMunicipio, "4"},
    {tsIsenta, "5"},  {tsImune, "5"}, {tsNaoTributada, "6"}};

template <class T, size_t N>
std::string Codigo(const std::pair<T, const char*> (&t)[N], T v) {
  for (const auto& [x, c] : t)
    if (x == v) return c;
  return {};
}

template <class T, size_t N>
T Valor(const std::pair<T, const char*> (&t)[N], bool& ok, std::string_view s) {
  for (const auto& [x, c] : t) {
    std::string_view cs(c);
    if (cs.size() == s.size() && std::equal(cs.begin(), cs.end(), s.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      ok = true;
      return x;
    }
  }
  ok = false;
  return t[0].first;
}

std::string Quebras(const std::string& s, const std::string& marca) {
  return marca.empty() ? s : texto::Substituir(s, marca, "\r\n");
}

int Inteiro(const std::string& s) {
  const std::string t = texto::TrimFisc(s);
  return !t.empty() && t.size() <= 9 && texto::SomenteDigitos(t) ? std::stoi(t) : 0;
}

}  // namespace

// ---- writer ------------------------------------------------------------------

bool TNFSeW_ISSCambe::GerarXml() {
  Opcoes().QuebraLinha = "\r\n";
  Opcoes().RetirarEspacos = false;
  ListaDeAlertas().Clear();
  const TNFSe& n = NFSe;
  auto raiz = CreateElement("declaracaoPrestacaoServico");
  TFiscXmlNode* r = raiz.get();
  if (!n.IdentificacaoRps.Numero.empty()) {
    auto rps = CreateElement("RPS");
    Campo(rps.get(), tcStr, "RPSNumero", 1, 10, 1, n.IdentificacaoRps.Numero);
    Campo(rps.get(), tcDat, "RPSDataEmissao", 1, 10, 1, n.DataEmissao);
    r->AppendChild(std::move(rps));
  }
  auto pre = CreateElement("dadosPrestador");
  Campo(pre.get(), tcStr, "prestadorCMC", 1, 9, 1, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  r->AppendChild(std::move(pre));
  const auto& t = n.Tomador;
  auto tom = CreateElement("dadosTomador");
  TFiscXmlNode* d = tom.get();
  Campo(d, tcStr, "tipoTomador", 1, 1, 1, FpAOwner.TipoPessoaToStr(t.IdentificacaoTomador.Tipo));
  Campo(d, tcStr, "tomadorCPFCNPJ", 1, 14, 0, t.IdentificacaoTomador.CpfCnpj);
  Campo(d, tcStr, "tomadorInscricaoEstadual", 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
  Campo(d, tcStr, "tomadorCMC", 1, 9, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  Campo(d, tcStr, "tomadorRazaoSocial", 1, 60, 0, t.RazaoSocial);
  Campo(d, tcStr, "tomadorLogradouro", 1, 40, 0, t.Endereco.Endereco);
  Campo(d, tcStr, "tomadorNumero", 1, 6, 0, t.Endereco.Numero);
  Campo(d, tcStr, "tomadorComplemento", 1, 30, 0, t.Endereco.Complemento);
  Campo(d, tcStr, "tomadorBairro", 1, 40, 0, t.Endereco.Bairro);
  Campo(d, tcStr, "tomadorCEP", 1, 8, 0, texto::SomenteNumeros(t.Endereco.CEP));
  Campo(d, tcStr, "tomadorMunicipio", 1, 9, 0, texto::SomenteNumeros(t.Endereco.CodigoMunicipio));
  Campo(d, tcStr, "tomadorUF", 1, 2, 0, t.Endereco.UF);
  Campo(d, tcStr, "tomadorEmail", 1, 50, 0, t.Contato.Email);
  Campo(d, tcInt, "tomadorPais", 1, 5, 0, static_cast<long long>(t.Endereco.CodigoPais));
  r->AppendChild(std::move(tom));
  const auto& v = n.Servico.Valores;
  const auto& params = FpAOwner.ConfigGeral().Params;
  auto dem = CreateElement("demaisDados");
  TFiscXmlNode* m = dem.get();
  Campo(m, tcStr, "servicoISS", 1, 9, 1, texto::SomenteNumeros(n.Servico.ItemListaServico));
  Campo(m, tcStr, "codigoObra", 1, 15, 0, n.ConstrucaoCivil.CodigoObra);
  Campo(m, tcStr, "ART", 1, 20, 0, n.ConstrucaoCivil.Art);
  Campo(m, tcStr, "incentivoFiscal", 1, 5, 1, "false");
  Campo(m, tcStr, "optanteSimplesNacional", 1, 5, 1, n.OptanteSimplesNacional == snSim ? "true" : "false");
  Campo(m, params.TemParametro("Aliquota2Casas") ? tcDe2 : tcDe4, "aliquota", 1, 6, 1,
        params.TemParametro("Dividir100") ? v.Aliquota / 100 : v.Aliquota);
  Campo(m, tcStr, "ISSDevido", 1, 1, 1, FpAOwner.SituacaoTribToStr(n.SituacaoTrib));
  Campo(m, tcInt, "paisPrestacao", 1, 5, 0, static_cast<long long>(n.Servico.CodigoPais));
  Campo(m, tcStr, "municipioPrestacao", 1, 9, 0, n.Servico.CodigoMunicipio);
  Campo(m, tcDe2, "servicoValor", 1, 15, 1, v.ValorServicos);
  Campo(m, tcDe2, "valorBaseCalculo", 1, 15, 1, v.BaseCalculo);
  Campo(m, tcStr, "tipoDeducao", 1, 1, 1, "1");
  Campo(m, tcDe2, "valorDeducao", 1, 15, 1, v.ValorDeducoes);
  Campo(m, tcDe2, "valorIR", 1, 15, 1, v.ValorIr);
  Campo(m, tcDe2, "valorPIS", 1, 15, 1, v.ValorPis);
  Campo(m, tcDe2, "valorCOFINS", 1, 15, 1, v.ValorCofins);
  Campo(m, tcDe2, "valorCSLL", 1, 15, 1, v.ValorCsll);
  Campo(m, tcDe2, "valorINSS", 1, 15, 1, v.ValorInss);
  Campo(m, tcStr, "servicoDiscriminacao", 1, 1400, 0,
        texto::Substituir(n.Servico.Discriminacao, "\r\n", FpAOwner.ConfigGeral().QuebradeLinha));
  r->AppendChild(std::move(dem));
  Document().Clear();
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader ------------------------------------------------------------------

void TNFSeR_ISSCambe::LerEndereco(const TFiscXmlNode* n, const char* pre, TEndereco& e) {
  const std::string p(pre);
  e.Endereco = Texto(n, p + "Logradouro");
  e.Numero = Texto(n, p + "Numero");
  e.Complemento = Texto(n, p + "Complemento");
  e.Bairro = Texto(n, p + "Bairro");
  e.CEP = Texto(n, p + "CEP");
  e.CodigoMunicipio = Texto(n, p + "Municipio");
  e.UF = Texto(n, p + "UF");
  std::string uf;
  e.xMunicipio = ObterNomeMunicipio(Inteiro(e.CodigoMunicipio), uf);
  if (e.UF.empty()) e.UF = uf;
}

void TNFSeR_ISSCambe::LerXmlNfse(const TFiscXmlNode* raiz) {
  // The answer's root holds the list; a stored mirror may start with it.
  const TFiscXmlNode* lista = raiz->LocalName() == "ListaDadosNFSeInfo" ? raiz : Filho(raiz, "ListaDadosNFSeInfo");
  const TFiscXmlNode* n = Filho(Filho(Filho(lista, "DadosNFSe"), "EspelhoXML"), "NFSe");
  if (!n) return;
  TNFSe& d = NFSe;
  bool ok = false;
  if (const TFiscXmlNode* i = Filho(n, "identificacaoNFSe")) {
    d.dhRecebimento = NowLocal();
    d.SituacaoNfse = snNormal;
    d.Numero = Texto(i, "numero");
    d.CodigoVerificacao = Texto(i, "codigoVerificacao");
    d.Link = texto::Substituir(Texto(i, "linkImpressao"), "&amp;", "&");
    d.DataEmissao = DataHora(i, "dataEmissao");
    const std::string ano = Texto(i, "anoCompetencia");
    const int mes = Inteiro(Texto(i, "mesCompetencia"));
    // Year and month of the competence, day 1; a month out of 1..12 or a
    // year 0 gives no date.
    d.Competencia = {};
    if (ano.size() == 4 && texto::SomenteDigitos(ano) && std::stoi(ano) > 0 && mes >= 1 && mes <= 12)
      d.Competencia = dfe::EncodeDateTime(std::stoi(ano), mes, 1);
    if (Texto(i, "statusNFSe") == "CANCELADA") d.SituacaoNfse = snCancelado;
  }
  if (const TFiscXmlNode* s = Filho(n, "substituicaoNFSe")) {
    d.NfseSubstituidora = Texto(s, "NFSeSubstituta");
    d.NfseSubstituida = Texto(s, "NFSeSubstituida");
  }
  if (const TFiscXmlNode* dn = Filho(n, "dadosNFSe")) {
    if (const TFiscXmlNode* p = Filho(dn, "dadosPrestador")) {
      auto& pr = d.Prestador;
      pr.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "prestadorCMC");
      pr.IdentificacaoPrestador.CpfCnpj = Texto(p, "prestadorCNPJ");
      pr.RazaoSocial = Texto(p, "prestadorRazaoSocial");
      pr.NomeFantasia = Texto(p, "prestadorNomeFantasia");
      LerEndereco(p, "prestador", pr.Endereco);
      pr.Contato.Telefone = Texto(p, "prestadorTelefone");
      pr.Contato.Email = Texto(p, "prestadorEmail");
    }
    if (const TFiscXmlNode* t = Filho(dn, "dadosTomador")) {
      auto& tom = d.Tomador;
      tom.IdentificacaoTomador.Tipo = FpAOwner.StrToTipoPessoa(ok, Texto(t, "tipoTomador"));
      tom.IdentificacaoTomador.CpfCnpj = Texto(t, "tomadorCPFCNPJ");
      tom.IdentificacaoTomador.InscricaoEstadual = Texto(t, "tomadorInscricaoEstadual");
      tom.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "tomadorCMC");
      tom.RazaoSocial = Texto(t, "tomadorRazaoSocial");
      LerEndereco(t, "tomador", tom.Endereco);
      tom.Endereco.CodigoPais = Inteiro(Texto(t, "tomadorPais"));
      tom.Contato.Email = Texto(t, "tomadorEmail");
      d.Servico.CodigoMunicipio = tom.Endereco.CodigoMunicipio;
    }
  }
  if (const TFiscXmlNode* m = Filho(n, "demaisDados")) {
    auto& s = d.Servico;
    auto& v = s.Valores;
    d.OptanteSimplesNacional = Texto(m, "optanteSimplesNacional") == "true" ? snSim : snNao;
    d.IncentivadorCultural = Texto(m, "incentivoFiscal") == "true" ? snSim : snNao;
    s.ItemListaServico = NormatizarItemListaServico(Texto(m, "servicoISS"));
    s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
    s.Discriminacao = Quebras(Texto(m, "servicoDiscriminacao"), FpQuebradeLinha);
    d.ValoresNfse.ValorLiquidoNfse = Decimal(m, "servicoValor");
    v.ValorServicos = d.ValoresNfse.ValorLiquidoNfse;
    d.ValoresNfse.BaseCalculo = Decimal(m, "valorBaseCalculo");
    v.BaseCalculo = d.ValoresNfse.BaseCalculo;
    d.ValoresNfse.Aliquota = Decimal(m, "aliquota") * 100;
    v.Aliquota = d.ValoresNfse.Aliquota;
    d.ValoresNfse.ValorIss = Decimal(m, "valorISS");
    v.ValorIss = d.ValoresNfse.ValorIss;
    v.ValorDeducoes = Decimal(m, "valorDeducao");
    v.ValorIr = Decimal(m, "valorIR");
    v.ValorPis = Decimal(m, "valorPIS");
    v.ValorCofins = Decimal(m, "valorCOFINS");
    v.ValorCsll = Decimal(m, "valorCSLL");
    v.ValorInss = Decimal(m, "valorINSS");
    v.IssRetido = Texto(m, "ISSRetido") == "false" ? stNormal : stRetencao;
    v.ValorLiquidoNfse = Decimal(m, "valorLiquidoNFSe");
    s.CodigoMunicipio = Texto(m, "municipioPrestacao");
    s.MunicipioIncidencia = Inteiro(Texto(m, "municipioIncidencia"));
    d.OutrasInformacoes = Quebras(Texto(m, "outrasInformacoes"), FpQuebradeLinha);
    d.SituacaoTrib = FpAOwner.StrToSituacaoTrib(ok, Texto(m, "ISSDevido"));
    d.OrgaoGerador.CodigoMunicipio = Texto(m, "municipioOrgaoGerador");
    d.OrgaoGerador.Uf = Texto(m, "UFOrgaoGerador");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  }
}

bool TNFSeR_ISSCambe::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  tpXML = Arquivo.find("DadosNFSe") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe.tpXML = tpXML;
  if (tpXML == txmlNFSe) LerXmlNfse(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

// ---- web service -------------------------------------------------------------

std::string TFiscNFSeXWebserviceISSCambe::Cabecalho() const {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  return "<auth:authentication xmlns:auth=\"" + Host + "/nfse-ws/security\"><auth:username>" +
         texto::EscaparXml(e.WSUser) + "</auth:username><auth:password>" + texto::EscaparXml(e.WSSenha) +
         "</auth:password><auth:CNPJ>" + texto::LetrasENumerosMaiusculas(e.CNPJ) + "</auth:CNPJ></auth:authentication>";
}

std::string TFiscNFSeXWebserviceISSCambe::Operar(const char* elemento, const std::string& msg) {
  MsgOrig = msg;
  const std::string corpo = std::string("<") + elemento + " xmlns=\"" + Host + "/nfse-ws/xmlschema/v1_0\">" + msg +
                            "</" + elemento + ">";
  return Executar({}, corpo, {}, {}, Cabecalho());
}

std::string TFiscNFSeXWebserviceISSCambe::GerarNFSe(const std::string&, const std::string& m) {
  return Operar("GeracaoNFSeRequest", m);
}

std::string TFiscNFSeXWebserviceISSCambe::ConsultarNFSePorFaixa(const std::string&, const std::string& m) {
  return Operar("ConsultarNFSeRequest", m);
}

std::string TFiscNFSeXWebserviceISSCambe::TratarXmlRetornado(const std::string& aXML) {
  std::string s = provedores::DecodificarEntidades(ExtrairBody(aXML));
  s = dfe::RemoverPrefixosPadrao(s);
  return texto::Substituir(s, "&", "&amp;");
}

// ---- provider ----------------------------------------------------------------

void TFiscNFSeProviderISSCambe::Configuracao() {
  TFiscNFSeProviderProprio::Configuracao();
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarFaixaNfse = true;
  SetNomeXSD("nfse-cambe-schema-v1_0.xsd");
  FConfigSchemas.Validar = false;
}

std::string TFiscNFSeProviderISSCambe::TipoPessoaToStr(TTipoPessoa v) { return Codigo(kTiposPessoa, v); }
TTipoPessoa TFiscNFSeProviderISSCambe::StrToTipoPessoa(bool& ok, std::string_view s) {
  return Valor(kTiposPessoa, ok, s);
}
std::string TFiscNFSeProviderISSCambe::SituacaoTribToStr(TSituacaoTrib v) { return Codigo(kSituacoes, v); }
TSituacaoTrib TFiscNFSeProviderISSCambe::StrToSituacaoTrib(bool& ok, std::string_view s) {
  return Valor(kSituacoes, ok, s);
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderISSCambe::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_ISSCambe>(nfse, *this);
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderISSCambe::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_ISSCambe>(nfse, *this);
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderISSCambe::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  if (url.empty())
    throw dfe::EFiscDFeException(std::string("Não informado a URL de ") +
                                 (FConfigGeral.Ambiente == dfe::taProducao ? "Produção" : "Homologação") +
                                 ", favor entrar em contato com a Prefeitura ou Provedor.");
  auto ws = std::make_unique<TFiscNFSeXWebserviceISSCambe>(FAOwner, m, url, "POST", "text/xml");
  if (const std::string& ns = NameSpaceDoAmbiente(FAOwner, FConfigWebServices); !ns.empty()) ws->Host = ns;
  return ws;
}

void TFiscNFSeProviderISSCambe::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::Emitir) {
    auto& e = FAOwner.WebService().Emite;
    auto& notas = FAOwner.NotasFiscais();
    if (e.NumeroLote.empty()) return void(r.AdicionarErro("X111", "Número do Lote não informado."));
    if (notas.Count() == 0) return void(r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente."));
    if (notas.Count() > e.MaxRps)
      return void(r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(e.MaxRps) +
                                              " RPS) excedido. Quantidade atual: " + std::to_string(notas.Count())));
    std::string x;
    for (int i = 0; i < notas.Count(); ++i) x += SemDeclaracao(GerarRpsGravado(FAOwner, notas.Items(i)));
    r.ArquivoEnvio = x;
    return;
  }
  if (s != TServicoNFSe::ConsultaNFSe) return TFiscNFSeProviderProprio::Preparar(s, r);
  auto& c = FAOwner.WebService().ConsultaNFSe;
  const TInfConsultaNFSe& i = c.InfConsultaNFSe();
  const std::string prestador = "<dadosPrestador><prestadorCMC>" +
                                texto::SomenteNumeros(FAOwner.ConfiguracoesNFSe().Geral().Emitente.InscMun) +
                                "</prestadorCMC></dadosPrestador>";
  if (i.tpConsulta == tcPorFaixa) {
    if (i.NumeroIniNFSe.empty()) return void(r.AdicionarErro("X105", "Número Inicial da NFSe não informado."));
    if (i.NumeroFinNFSe.empty()) return void(r.AdicionarErro("X106", "Número Final da NFSe não informado."));
    c.Metodo = tmConsultarNFSePorFaixa;
    r.ArquivoEnvio = "<servicosTomados>2</servicosTomados><faixaNumero><numeroInicial>" +
                     texto::EscaparXml(i.NumeroIniNFSe) + "</numeroInicial><numeroFinal>" +
                     texto::EscaparXml(i.NumeroFinNFSe) + "</numeroFinal><tipoFaixa>1</tipoFaixa></faixaNumero>" +
                     prestador;
    return;
  }
  if (i.tpConsulta != tcPorPeriodo) return TFiscNFSeProviderProprio::Preparar(s, r);
  c.Metodo = tmConsultarNFSePorFaixa;
  const auto tem = [](dfe::TDateTime d) { return !texto::EhDataZero(d) && d != dfe::TDateTime{}; };
  std::string datas;
  if (tem(i.DataInicial) && tem(i.DataFinal))
    datas = "<faixaData><dataInicial>" + texto::FormatarDataHora(i.DataInicial, "yyyy-mm-dd") +
            "</dataInicial><dataFinal>" + texto::FormatarDataHora(i.DataFinal, "yyyy-mm-dd") +
            "</dataFinal><tipoFaixa>1</tipoFaixa></faixaData>";
  r.ArquivoEnvio = "<servicosTomados>2</servicosTomados>" + datas + prestador;
}

void TFiscNFSeProviderISSCambe::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir && s != TServicoNFSe::ConsultaNFSe) return;
  if (r.ArquivoRetorno.empty()) return void(r.AdicionarErro("X201", "WebService retornou um XML vazio."));
  try {
    dfe::TFiscXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = doc.Root();
    if (!raiz) throw dfe::EFiscDFeException("Arquivo xml vazio.");
    if (const TFiscXmlNode* lista = Filho(raiz, "ListaMensagemRetorno"))
      for (auto* m : lista->Childrens())
        if (m->NodeType() == dfe::ntElement && m->LocalName() == "MensagemRetorno" && !Texto(m, "Mensagem").empty())
          r.AdicionarErro(Texto(m, "Codigo"), Texto(m, "Mensagem"), Texto(m, "Correcao"));
    r.Sucesso = r.Erros().Count() == 0;
    const TFiscXmlNode* id = Filho(
        Filho(Filho(Filho(Filho(raiz, "ListaDadosNFSeInfo"), "DadosNFSe"), "EspelhoXML"), "NFSe"), "identificacaoNFSe");
    if (!id) return;
    r.NumeroNota = Texto(id, "numero");
    r.Link = texto::Substituir(Texto(id, "linkImpressao"), "&amp;", "&");
    SalvarXmlNfse(CarregarXmlNfse(NotaDaNfse(FAOwner, r.NumeroNota), raiz->OuterXml()));
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace quinvo::nfse
