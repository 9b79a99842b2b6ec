#include "nfse/providers/issSaoPaulo.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/fixed_record.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;

namespace saopaulo {

namespace {

using dfe::TFiscCampoCNAB;
using P = dfe::TFiscPictureCNAB;

// The RPS signature text as fixed-width fields; the registration has 8
// digits in version 1, 12 in version 2. Empty codes make the text shorter.
constexpr std::array<TFiscCampoCNAB, 12> AssinaturaRps(int im) {
  return {{{1, im, P::ZerosEsquerda, nullptr, "InscricaoMunicipal"},
           {1 + im, 5, P::TextoLivre, nullptr, "Serie"},
           {6 + im, 12, P::ZerosEsquerda, nullptr, "NumeroRps"},
           {18 + im, 8, P::SemAjuste, nullptr, "DataEmissao"},
           {26 + im, 1, P::SemAjuste, nullptr, "TipoTributacao"},
           {27 + im, 1, P::SemAjuste, nullptr, "Situacao"},
           {28 + im, 1, P::SemAjuste, nullptr, "IssRetido"},
           {29 + im, 15, P::ZerosEsquerda, nullptr, "ValorServicos"},
           {44 + im, 15, P::ZerosEsquerda, nullptr, "ValorDeducoes"},
           {59 + im, 5, P::ZerosEsquerda, nullptr, "CodigoServico"},
           {64 + im, 1, P::SemAjuste, nullptr, "TipoDocumentoTomador"},
           {65 + im, 14, P::ZerosEsquerda, nullptr, "CpfCnpjTomador"}}};
}
constexpr auto kAssinaturaRpsV1 = AssinaturaRps(8);
constexpr auto kAssinaturaRpsV2 = AssinaturaRps(12);

// Appended when there is an intermediary; its NIF (version 2) as it comes.
constexpr TFiscCampoCNAB kAssinaturaIntermediario[] = {{1, 1, P::SemAjuste, nullptr, "TipoDocumento"},
                                                       {2, 14, P::ZerosEsquerda, nullptr, "CpfCnpj"},
                                                       {16, 1, P::SemAjuste, nullptr, "IssRetido"},
                                                       {17, 0, P::SemAjuste, nullptr, "Nif"}};

constexpr TFiscCampoCNAB kAssinaturaCancelamento[] = {{1, 8, P::ZerosEsquerda, nullptr, "InscricaoMunicipal"},
                                                      {9, 12, P::ZerosEsquerda, nullptr, "NumeroNFe"}};

std::string TextoFixo(int tamanho, std::span<const TFiscCampoCNAB> campos, const std::vector<std::string>& valores) {
  return dfe::MontarRegistroFixo(tamanho, campos, valores);
}

// An amount's digits with two decimals (its sign and separators dropped).
std::string Digitos(double v) { return texto::SomenteNumeros(texto::FormatarDecimal(v, 2)); }

// The kind of a document: "3" empty, "1" up to 11, "2" from 12 to 14, else none.
std::string TipoDoc(const std::string& d) {
  if (d.empty()) return "3";
  if (d.size() <= 11) return "1";
  if (d.size() <= 14) return "2";
  return {};
}

std::string SimNao(TnfseSituacaoTributaria s) {
  if (s == stRetencao) return "S";
  if (s == stNormal) return "N";
  return {};
}

}  // namespace

std::string TextoAssinaturaRps(const TNFSe& n, const std::string& versao, IFiscNFSeXProvider& p) {
  const bool v2 = versao == "2";
  const auto& v = n.Servico.Valores;
  const std::string tomador = texto::LetrasENumerosMaiusculas(n.Tomador.IdentificacaoTomador.CpfCnpj);
  const std::string inter = texto::LetrasENumerosMaiusculas(n.Intermediario.Identificacao.CpfCnpj);
  std::string situacao = n.SituacaoNfse == snNormal ? "N" : n.SituacaoNfse == snCancelado ? "C" : "";
  double servicos = v.ValorServicos;
  if (v2) servicos = v.ValorFinalCobrado > 0 ? v.ValorFinalCobrado : v.ValorInicialCobrado > 0 ? v.ValorInicialCobrado
                                                                                             : v.ValorServicos;
  const std::string im = texto::TrimFisc(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  const std::string data = texto::FormatarDataHora(n.DataEmissao, "yyyymmdd");
  const std::string numero = texto::TrimFisc(n.IdentificacaoRps.Numero);
  const std::string tributacao = p.TipoTributacaoRPSToStr(n.TipoTributacaoRPS);
  const std::string servico = texto::SomenteNumeros(n.Servico.ItemListaServico);
  const std::vector<std::string> valores{im,      n.IdentificacaoRps.Serie, numero,      data,
                                         tributacao, situacao,    SimNao(v.IssRetido), Digitos(servicos),
                                         Digitos(v.ValorDeducoes), servico, TipoDoc(tomador), tomador};
  std::string s = v2 ? TextoFixo(90, kAssinaturaRpsV2, valores) : TextoFixo(86, kAssinaturaRpsV1, valores);
  if (!inter.empty())
    s += TextoFixo(16, kAssinaturaIntermediario,
                   {TipoDoc(inter), inter, SimNao(n.Intermediario.IssRetido),
                    v2 ? texto::TrimFisc(n.Intermediario.Identificacao.Nif) : std::string()});
  return s;
}

std::string TextoAssinaturaCancelamento(const std::string& inscricao, const std::string& numero) {
  return TextoFixo(20, kAssinaturaCancelamento, {texto::SomenteNumeros(inscricao), texto::SomenteNumeros(numero)});
}

std::string Aliquota(double a) {
  if (a <= 0) return "0";
  if (a < 1) a *= 100;
  std::string s = texto::FormatarDecimal(a / 100, 4);
  // "0.00##": two to four decimals.
  while (s.size() > 1 && s.back() == '0' && s.size() - s.find('.') > 3) s.pop_back();
  return s;
}

std::string TotalLote(double valor) {
  std::string s = texto::FormatarDecimal(valor, 2);
  if (const size_t p = s.find(".00"); p != std::string::npos) s.erase(p, 3);
  return s;
}

}  // namespace saopaulo

// ---- web service -----------------------------------------------------------

namespace {

struct TOperacaoSP {
  TMetodo metodo;
  const char* elemento;
  const char* acao;  // after the namespace
  const char* resultado;
};

constexpr TOperacaoSP kOperacoesSP[] = {
    {tmRecepcionar, "EnvioLoteRPSRequest", "/ws/envioLoteRPS", "RetornoEnvioLoteRPS"},
    {tmRecepcionarSincrono, "EnvioLoteRPSRequest", "/ws/envioLoteRPS", "RetornoEnvioLoteRPS"},
    {tmTeste, "TesteEnvioLoteRPSRequest", "/ws/testeenvio", "RetornoEnvioLoteRPS"},
    {tmGerar, "EnvioRPSRequest", "/ws/envioRPS", "RetornoEnvioRPS"},
    {tmConsultarSituacao, "ConsultaInformacoesLoteRequest", "/ws/consultaInformacoesLote", "RetornoInformacoesLote"},
    {tmConsultarLote, "ConsultaLoteRequest", "/ws/consultaLote", "RetornoConsulta"},
    {tmConsultarNFSePorRps, "ConsultaNFeRequest", "/ws/consultaNFe", "RetornoConsulta"},
    {tmConsultarNFSe, "ConsultaNFeRequest", "/ws/consultaNFe", "RetornoConsulta"},
    {tmConsultarNFSeServicoPrestado, "ConsultaNFeEmitidasRequest", "/ws/consultaNFeEmitidas", "RetornoConsulta"},
    {tmConsultarNFSeServicoTomado, "ConsultaNFeRecebidasRequest", "/ws/consultaNFeRecebidas", "RetornoConsulta"},
    {tmCancelarNFSe, "CancelamentoNFeRequest", "/ws/cancelamentoNFe", "RetornoCancelamentoNFe"},
};

}  // namespace

std::string TFiscNFSeXWebserviceISSSaoPaulo::Operar(TMetodo m, const std::string& cabecalho, const std::string& msg) {
  const TOperacaoSP* op = nullptr;
  for (const auto& o : kOperacoesSP)
    if (o.metodo == m) op = &o;
  MsgOrig = msg;
  const std::string el = std::string("nfe:") + op->elemento;
  // The document is text of MensagemXML: escaped whole, so that its own
  // entities ("&amp;") reach the municipality as they stand.
  const std::string corpo = "<" + el + "><nfe:VersaoSchema>" + texto::EscaparXml(cabecalho) +
                            "</nfe:VersaoSchema><nfe:MensagemXML>" + texto::EscaparXml(msg) + "</nfe:MensagemXML></" +
                            el + ">";
  return Executar(NameSpace + op->acao, corpo, {"RetornoXML", op->resultado}, {"xmlns:nfe=\"" + NameSpace + "\""});
}

std::string TFiscNFSeXWebserviceISSSaoPaulo::DefinirMsgEnvio(const std::string& Message, const std::string&,
                                                             const std::string& SoapHeader,
                                                             const std::vector<std::string>& namespaces) {
  std::string s = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"";
  for (const auto& n : namespaces) s += " " + n;
  s += ">";
  s += SoapHeader.empty() ? "<soapenv:Header/>" : "<soapenv:Header>" + SoapHeader + "</soapenv:Header>";
  return s + "<soapenv:Body>" + Message + "</soapenv:Body></soapenv:Envelope>";
}

std::string TFiscNFSeXWebserviceISSSaoPaulo::TratarXmlRetornado(const std::string& aXML) {
  return SemDeclaracao(texto::TrimFisc(provedores::DecodificarEntidades(ExtrairBody(aXML))));
}

// ---- provider: settings ----------------------------------------------------

void TFiscNFSeProviderISSSaoPaulo::Configuracao() {
  TFiscNFSeProviderProprio::Configuracao();
  AlteraVersao(FAOwner.ConfiguracoesNFSe().Geral().Versao());
  auto& g = FConfigGeral;
  g.Identificador.clear();
  g.QuebradeLinha = "|";
  g.ModoEnvio = meLoteAssincrono;
  auto& sd = g.ServicosDisponibilizados;
  sd = {};
  sd.EnviarLoteAssincrono = sd.EnviarLoteSincrono = sd.EnviarUnitario = sd.TestarEnvio = true;
  sd.ConsultarSituacao = sd.ConsultarLote = sd.ConsultarRps = sd.ConsultarNfse = true;
  sd.ConsultarServicoPrestado = sd.ConsultarServicoTomado = sd.CancelarNfse = true;
  auto& a = FConfigAssinar;
  if (a.Assinaturas == taConfigProvedor) {
    a.LoteRps = a.LoteGerarNFSe = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = true;
    a.ConsultarNFSe = a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = true;
    a.Rps = a.RpsGerarNFSe = false;
  }
  a.IncluirURI = false;
  SetXmlNameSpace(NameSpace());
  ConfigurarMsgDados();
  ConfigurarSchemas();
}

std::string TFiscNFSeProviderISSSaoPaulo::NameSpace() const {
  const TWebserviceInfo& w =
      FConfigGeral.Ambiente == dfe::taProducao ? FConfigWebServices.Producao : FConfigWebServices.Homologacao;
  return w.XMLNameSpace.empty() ? std::string(kNameSpaceISSSaoPaulo) : w.XMLNameSpace;
}

void TFiscNFSeProviderISSSaoPaulo::AlteraVersao(TVersaoNFSe v) {
  if (v == ve200) {
    FPVersaoDFe = "2";
    FConfigGeral.Particularidades.AtendeReformaTributaria = true;
  } else {
    FPVersaoDFe = "1";
  }
  ConfigurarSchemas();
  ConfigurarMsgDados();
}

void TFiscNFSeProviderISSSaoPaulo::ConfigurarMsgDados() {
  auto& m = FConfigMsgDados;
  const std::pair<TDocElement*, const char*> kDocs[] = {
      {&m.LoteRps, "PedidoEnvioLoteRPS"},
      {&m.LoteRpsSincrono, "PedidoEnvioLoteRPS"},
      {&m.GerarNFSe, "PedidoEnvioRPS"},
      {&m.ConsultarSituacao, "PedidoInformacoesLote"},
      {&m.ConsultarLote, "PedidoConsultaLote"},
      {&m.ConsultarNFSeRps, "PedidoConsultaNFe"},
      {&m.ConsultarNFSe, "PedidoConsultaNFe"},
      {&m.ConsultarNFSeServicoPrestado, "PedidoConsultaNFePeriodo"},
      {&m.ConsultarNFSeServicoTomado, "PedidoConsultaNFePeriodo"},
      {&m.CancelarNFSe, "PedidoCancelamentoNFe"},
  };
  for (auto [e, doc] : kDocs) {
    e->DocElemento = doc;
    e->InfElemento.clear();
  }
  m.LoteRps.InfElemento = m.LoteRpsSincrono.InfElemento = "RPS";
  m.DadosCabecalho = FPVersaoDFe;
}

void TFiscNFSeProviderISSSaoPaulo::ConfigurarSchemas() {
  auto& s = FConfigSchemas;
  const std::string v = FPVersaoDFe + ".xsd";
  s.Recepcionar = s.RecepcionarSincrono = s.Teste = "PedidoEnvioLoteRPS_v0" + v;
  s.GerarNFSe = "PedidoEnvioRPS_v0" + v;
  s.ConsultarSituacao = "PedidoInformacoesLote_v0" + v;
  s.ConsultarLote = "PedidoConsultaLote_v0" + v;
  s.ConsultarNFSeRps = s.ConsultarNFSe = "PedidoConsultaNFe_v0" + v;
  s.ConsultarNFSeServicoPrestado = s.ConsultarNFSeServicoTomado = "PedidoConsultaNFePeriodo_v0" + v;
  s.CancelarNFSe = "PedidoCancelamentoNFe_v0" + v;
}

TSituacaoLoteRps TFiscNFSeProviderISSSaoPaulo::StrToSituacaoLoteRps(bool& ok, std::string_view s) {
  std::string t(s);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  ok = t == "true" || t == "false";
  return t == "false" ? sLoteProcessadoErro : sLoteProcessadoSucesso;
}

std::string TFiscNFSeProviderISSSaoPaulo::SituacaoLoteRpsToDescr(TSituacaoLoteRps v) {
  if (v == sLoteProcessadoSucesso) return "Lote Processado com Sucesso";
  if (v == sLoteProcessadoErro) return "Lote Processado com Erro";
  return {};
}

std::string TFiscNFSeProviderISSSaoPaulo::SituacaoLoteRpsToStr(TSituacaoLoteRps v) {
  if (v == sLoteProcessadoSucesso) return "true";
  if (v == sLoteProcessadoErro) return "false";
  return {};
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderISSSaoPaulo::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_ISSSaoPaulo>(nfse, *this);
}

std::unique_ptr<TNFSeRClass> TFiscNFSeProviderISSSaoPaulo::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_ISSSaoPaulo>(nfse, *this);
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderISSSaoPaulo::CriarWebservice(TMetodo m) {
  std::string url = GetWebServiceURL(m);
  const bool producao = FAOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 1;
  if (FPVersaoDFe == "2" && producao) {
    // Version 2 has an endpoint of its own in production (a setting of the
    // municipality's section, else the known one).
    const std::string p = texto::TrimFisc(
        FAOwner.ConfiguracoesNFSe().Geral().IniParams().ReadString(FConfigGeral.CodIBGE, "ProRecepcionarVersao2", ""));
    url = p.empty() ? std::string(kURLVersao2ISSSaoPaulo) : p;
  }
  if (url.empty())
    throw dfe::EFiscDFeException(std::string("Não informado a URL de ") +
                                 (FConfigGeral.Ambiente == dfe::taHomologacao ? "Homologação" : "Produção") +
                                 ", favor entrar em contato com a Prefeitura ou Provedor.");
  auto ws = std::make_unique<TFiscNFSeXWebserviceISSSaoPaulo>(FAOwner, m, url, "POST", "text/xml");
  ws->NameSpace = NameSpace();
  return ws;
}

// ---- provider: requests ----------------------------------------------------

namespace {

std::string Raiz(const std::string& nome, const TDocElement& e, const std::string& conteudo) {
  return "<" + nome + (e.xmlns.empty() ? std::string() : " xmlns=\"" + e.xmlns + "\"") + ">" + conteudo + "</" +
         nome + ">";
}

std::string CpfCnpj(const std::string& doc) {
  const std::string d = texto::LetrasENumerosMaiusculas(doc);
  return d.size() == 14 ? "<CNPJ>" + d + "</CNPJ>" : "<CPF>" + d + "</CPF>";
}

std::string Data(dfe::TDateTime d) { return texto::FormatarDataHora(d, "yyyy-mm-dd"); }

// The content of the document's RPS element (tag compared without prefix or case).
std::string ConteudoRps(const std::string& xml) {
  const std::string x = SemDeclaracao(xml);
  std::string baixo = x;
  std::transform(baixo.begin(), baixo.end(), baixo.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t a = std::string::npos;
  for (size_t p = 0; (p = baixo.find("rps", p)) != std::string::npos; p += 3) {
    const size_t lt = baixo.rfind('<', p);
    if (lt == std::string::npos || baixo[lt + 1] == '/' || baixo.find_first_of("> ", lt) < p) continue;
    const char depois = p + 3 < baixo.size() ? baixo[p + 3] : '>';
    if (depois == '>' || depois == ' ' || depois == '/') {
      a = baixo.find('>', p);
      break;
    }
  }
  const size_t b = baixo.rfind("</");
  if (a == std::string::npos || b == std::string::npos || b <= a) return {};
  return x.substr(a + 1, b - a - 1);
}

}  // namespace

std::string TFiscNFSeProviderISSSaoPaulo::AssinarTexto(const std::string& t) {
  return texto::TrimFisc(FAOwner.DFe().SSL().CalcHash(texto::Utf8ParaWin1252(t), dfe::dgstSHA1, dfe::outBase64, true));
}

void TFiscNFSeProviderISSSaoPaulo::GerarAssinaturaRps(TNotaFiscal& nota) {
  nota.NFSe().Assinatura = AssinarTexto(saopaulo::TextoAssinaturaRps(nota.NFSe(), FPVersaoDFe, *this));
}

void TFiscNFSeProviderISSSaoPaulo::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  if (notas.Count() == 0) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (notas.Count() > r.MaxRps)
    r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " RPS)" +
                                " excedido. Quantidade atual: " + std::to_string(notas.Count()));
  if (r.Erros().Count() > 0) return;
  std::string rps;
  bool transacao = true;
  dfe::TDateTime ini{}, fim{};
  double servicos = 0, deducoes = 0;
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaFiscal& n = notas.Items(i);
    GerarAssinaturaRps(n);
    n.GerarXML();
    n.XmlRps = texto::TrocarQuebraDeLinha(n.XmlRps, "");
    if (FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) n.GravarXML({}, {}, txmlRPS);
    const TNFSe& d = n.NFSe();
    if (i == 0) {
      transacao = d.Transacao == snSim;
      ini = fim = d.DataEmissao;
    }
    ini = std::min(ini, d.DataEmissao);
    fim = std::max(fim, d.DataEmissao);
    servicos += d.Servico.Valores.ValorServicos;
    deducoes += d.Servico.Valores.ValorDeducoes;
    rps += "<RPS xmlns=\"\">" + ConteudoRps(n.XmlRps) + "</RPS>";
  }
  rps = texto::TrocarQuebraDeLinha(rps, "");
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  const std::string remetente = "<CPFCNPJRemetente>" + CpfCnpj(e.CNPJ) + "</CPFCNPJRemetente>";
  const std::string cab = "<Cabecalho xmlns=\"\" Versao=\"" + FPVersaoDFe + "\">" + remetente;
  if (r.ModoEnvio == meUnitario) {
    r.ArquivoEnvio = Raiz("PedidoEnvioRPS", FConfigMsgDados.GerarNFSe, cab + "</Cabecalho>" + rps);
    return;
  }
  std::string c = cab + "<transacao>" + (transacao ? "true" : "false") + "</transacao><dtInicio>" + Data(ini) +
                  "</dtInicio><dtFim>" + Data(fim) + "</dtFim><QtdRPS>" + std::to_string(notas.Count()) + "</QtdRPS>";
  if (FPVersaoDFe == "1")
    c += "<ValorTotalServicos>" + saopaulo::TotalLote(servicos) + "</ValorTotalServicos><ValorTotalDeducoes>" +
         saopaulo::TotalLote(deducoes) + "</ValorTotalDeducoes>";
  r.ArquivoEnvio = Raiz("PedidoEnvioLoteRPS", FConfigMsgDados.LoteRps, c + "</Cabecalho>" + rps);
}

void TFiscNFSeProviderISSSaoPaulo::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  const std::string im = texto::SomenteNumeros(e.InscMun);
  const TInfConsultaNFSe& i = r.InfConsultaNFSe();
  const std::string cab = "<Cabecalho xmlns=\"\" Versao=\"" + FPVersaoDFe + "\"><CPFCNPJRemetente>" + CpfCnpj(e.CNPJ) +
                          "</CPFCNPJRemetente>";
  if (i.tpConsulta == tcServicoPrestado || i.tpConsulta == tcServicoTomado) {
    const bool prestado = i.tpConsulta == tcServicoPrestado;
    const std::string& doc = prestado ? i.CNPJPrestador : i.CNPJTomador;
    if (doc.empty())
      return void(r.AdicionarErro(prestado ? "X137" : "X127", prestado ? "CNPJ do Prestador não informado."
                                                                       : "CNPJ do Tomador não informado."));
    if (dfe::texto::EhDataZero(i.DataInicial) || i.DataInicial == dfe::TDateTime{})
      return void(r.AdicionarErro("X115", "Data Inicial não informada."));
    if (dfe::texto::EhDataZero(i.DataFinal) || i.DataFinal == dfe::TDateTime{})
      return void(r.AdicionarErro("X116", "Data Final não informada."));
    r.Metodo = prestado ? tmConsultarNFSeServicoPrestado : tmConsultarNFSeServicoTomado;
    const std::string insc = texto::SomenteNumeros(prestado ? i.IMPrestador : i.IMTomador);
    std::string c = cab + "<CPFCNPJ>" + CpfCnpj(doc) + "</CPFCNPJ>";
    if (prestado || !insc.empty()) c += "<Inscricao>" + insc + "</Inscricao>";
    c += "<dtInicio>" + Data(i.DataInicial) + "</dtInicio><dtFim>" + Data(i.DataFinal) + "</dtFim><NumeroPagina>" +
         std::to_string(i.Pagina) + "</NumeroPagina></Cabecalho>";
    r.ArquivoEnvio = Raiz("PedidoConsultaNFePeriodo", FConfigMsgDados.ConsultarNFSe, c);
    return;
  }
  if (i.NumeroIniNFSe.empty()) return void(r.AdicionarErro("X108", "Número da NFSe não informado."));
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = Raiz("PedidoConsultaNFe", FConfigMsgDados.ConsultarNFSe,
                        cab + "</Cabecalho><Detalhe xmlns=\"\"><ChaveNFe><InscricaoPrestador>" + im +
                            "</InscricaoPrestador><NumeroNFe>" + texto::EscaparXml(i.NumeroIniNFSe) +
                            "</NumeroNFe></ChaveNFe></Detalhe>");
}

void TFiscNFSeProviderISSSaoPaulo::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return void(r.AdicionarErro("X108", "Número da NFSe não informado."));
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  const std::string im = texto::SomenteNumeros(e.InscMun), numero = texto::SomenteNumeros(i.NumeroNFSe);
  const std::string assinatura = AssinarTexto(saopaulo::TextoAssinaturaCancelamento(im, numero));
  r.ArquivoEnvio = Raiz("PedidoCancelamentoNFe", FConfigMsgDados.CancelarNFSe,
                        "<Cabecalho xmlns=\"\" Versao=\"" + FPVersaoDFe + "\"><CPFCNPJRemetente>" + CpfCnpj(e.CNPJ) +
                            "</CPFCNPJRemetente><transacao>false</transacao></Cabecalho><Detalhe xmlns=\"\"><ChaveNFe>"
                            "<InscricaoPrestador>" + im + "</InscricaoPrestador><NumeroNFe>" + numero +
                            "</NumeroNFe></ChaveNFe><AssinaturaCancelamento>" + assinatura +
                            "</AssinaturaCancelamento></Detalhe>");
}

void TFiscNFSeProviderISSSaoPaulo::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& ws = FAOwner.WebService();
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  const std::string im = texto::SomenteNumeros(e.InscMun);
  const std::string cab = "<Cabecalho xmlns=\"\" Versao=\"" + FPVersaoDFe + "\"><CPFCNPJRemetente>" + CpfCnpj(e.CNPJ) +
                          "</CPFCNPJRemetente>";
  switch (s) {
    case TServicoNFSe::Emitir: return PrepararEmitir(ws.Emite);
    case TServicoNFSe::ConsultaSituacao:
    case TServicoNFSe::ConsultaLoteRps: {
      if (r.NumeroLote.empty()) return void(r.AdicionarErro("X111", "Número do Lote não informado."));
      const std::string lote = "<NumeroLote>" + texto::EscaparXml(r.NumeroLote) + "</NumeroLote>";
      if (s == TServicoNFSe::ConsultaSituacao)
        r.ArquivoEnvio = Raiz("PedidoInformacoesLote", FConfigMsgDados.ConsultarSituacao,
                              cab + lote + "<InscricaoPrestador>" + im + "</InscricaoPrestador></Cabecalho>");
      else
        r.ArquivoEnvio = Raiz("PedidoConsultaLote", FConfigMsgDados.ConsultarLote, cab + lote + "</Cabecalho>");
      return;
    }
    case TServicoNFSe::ConsultaNFSeporRps: {
      auto& c = ws.ConsultaNFSeporRps;
      if (c.NumeroRps.empty()) return void(r.AdicionarErro("X102", "Número do RPS/DPS não informado."));
      if (c.SerieRps.empty()) return void(r.AdicionarErro("X103", "Série do Rps não informada."));
      r.ArquivoEnvio = Raiz("PedidoConsultaNFe", FConfigMsgDados.ConsultarNFSeRps,
                            cab + "</Cabecalho><Detalhe xmlns=\"\"><ChaveRPS><InscricaoPrestador>" + im +
                                "</InscricaoPrestador><SerieRPS>" + texto::EscaparXml(c.SerieRps) +
                                "</SerieRPS><NumeroRPS>" + texto::EscaparXml(c.NumeroRps) +
                                "</NumeroRPS></ChaveRPS></Detalhe>");
      return;
    }
    case TServicoNFSe::ConsultaNFSe: return PrepararConsultaNFSe(ws.ConsultaNFSe);
    case TServicoNFSe::CancelaNFSe: return PrepararCancelaNFSe(ws.CancelaNFSe);
    default: return TFiscNFSeProviderProprio::Preparar(s, r);
  }
}

// ---- provider: answers -----------------------------------------------------

namespace {

std::string CorrecaoRps(const dfe::TFiscXmlNode* n) {
  const dfe::TFiscXmlNode* k = Filho(n, "ChaveRPS");
  return k ? "Numero/Série Rps: " + Texto(k, "NumeroRPS") + "/" + Texto(k, "SerieRPS") : std::string();
}

}  // namespace

void TFiscNFSeProviderISSSaoPaulo::LerMensagensRetorno(const dfe::TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
  for (auto* c : raiz->Childrens()) {
    if (c->NodeType() != dfe::ntElement) continue;
    if (c->LocalName() == "Erro")
      r.AdicionarErro(Texto(c, "Codigo"), Texto(c, "Descricao"), CorrecaoRps(c));
    else if (c->LocalName() == "Alerta" && !Texto(c, "Descricao").empty())
      r.AdicionarAlerta(Texto(c, "Codigo"), Texto(c, "Descricao"), CorrecaoRps(c));
  }
}

void TFiscNFSeProviderISSSaoPaulo::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (r.ArquivoRetorno.empty()) return void(r.AdicionarErro("X201", "WebService retornou um XML vazio."));
  try {
    dfe::TFiscXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    const dfe::TFiscXmlNode* raiz = doc.Root();
    if (!raiz) throw dfe::EFiscDFeException("Arquivo xml vazio.");
    LerMensagensRetorno(raiz, r);
    r.Sucesso = r.Erros().Count() == 0;
    const bool sucessoMunicipio = Texto(Filho(raiz, "Cabecalho"), "Sucesso") == "true";
    const dfe::TFiscXmlNode* cab = Filho(raiz, "Cabecalho");
    if (cab) r.Situacao = Texto(cab, "Sucesso");
    // A refusal without an error item is still a refusal.
    if (cab && !sucessoMunicipio && r.Erros().Count() == 0 && s != TServicoNFSe::ConsultaSituacao)
      r.AdicionarErro("", "O município recusou o pedido sem informar o motivo (Sucesso \"" + r.Situacao + "\").");
    const dfe::TFiscXmlNode* lote = Filho(cab, "InformacoesLote");
    switch (s) {
      case TServicoNFSe::Emitir: {
        auto& e = FAOwner.WebService().Emite;
        if (lote) e.NumeroLote = Texto(lote, "NumeroLote");
        if (const dfe::TFiscXmlNode* k = Filho(raiz, "ChaveNFeRPS")) {
          const dfe::TFiscXmlNode* rps = Filho(k, "ChaveRPS");
          const dfe::TFiscXmlNode* nfe = Filho(k, "ChaveNFe");
          if (rps) e.SerieRps = Texto(rps, "SerieRPS"), e.NumeroRps = Texto(rps, "NumeroRPS");
          if (nfe) {
            e.NumeroNota = Texto(nfe, "NumeroNFe");
            e.CodigoVerificacao = Texto(nfe, "CodigoVerificacao");
            e.ChaveNotaNacional = Texto(nfe, "ChaveNotaNacional");
          }
        }
        break;
      }
      case TServicoNFSe::ConsultaSituacao:
        if (cab) {
          bool ok = false;
          r.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, r.Situacao));
          if (lote) r.NumeroLote = Texto(lote, "NumeroLote");
        }
        break;
      case TServicoNFSe::ConsultaLoteRps:
      case TServicoNFSe::ConsultaNFSeporRps:
      case TServicoNFSe::ConsultaNFSe: {
        std::vector<const dfe::TFiscXmlNode*> notas;
        for (auto* c : raiz->Childrens())
          if (c->NodeType() == dfe::ntElement && c->LocalName() == "NFe") notas.push_back(c);
        if (notas.empty()) return void(r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."));
        auto& lista = FAOwner.NotasFiscais();
        for (const dfe::TFiscXmlNode* n : notas) {
          const std::string numNfe = Texto(Filho(n, "ChaveNFe"), "NumeroNFe");
          const std::string numRps = Texto(Filho(n, "ChaveRPS"), "NumeroRPS");
          TNotaFiscal* nota = numNfe.empty() ? nullptr : lista.FindByNFSe(numNfe);
          if (!nota && !numRps.empty()) nota = lista.FindByRps(numRps);
          SalvarXmlNfse(CarregarXmlNfse(nota, n->OuterXml()));
        }
        break;
      }
      default: break;
    }
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace quinvo::nfse
