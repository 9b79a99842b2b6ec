#include "nfse/providers/siappa.h"

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/own_layout_note_reading.h"
#include "nfse/providers/source_names.h"
#include "platform/base/clock.h"

namespace quinvo::nfse {

namespace {

using namespace dfe;  // the field kinds
#define QV QUINVO_LINHA
#define TOM(x) QV(c.n.Tomador.x)

// The writer's credentials, through the context.
struct TSiappaCtx : TLinhaCtx {
  std::string usuario, senha, token;
};
#define QS(expr)                                                                         \
  [](const void* g) -> TFiscVariant {                                                    \
    const TSiappaCtx& c = static_cast<const TSiappaCtx&>(*static_cast<const TLinhaCtx*>(g)); \
    return TFiscVariant(expr);                                                           \
  }
std::string Documento(const TNFSe& n) { return texto::LetrasENumerosMaiusculas(n.Tomador.IdentificacaoTomador.CpfCnpj); }
bool Retido(const TNFSe& n) {
  const std::string& prestador = n.Prestador.Endereco.CodigoMunicipio;
  return n.Servico.CodigoMunicipio.size() == 7 ? n.Servico.CodigoMunicipio == prestador
                                               : n.Tomador.Endereco.CodigoMunicipio == prestador;
}

const TCampo kRps[] = {
    Linha(tcStr, "ws_001_in_prest_insc_seq", 1, 8, 1, QS(c.usuario)),
    Linha(tcStr, "ws_001_in_prest_cnpj", 14, 14, 1,
          QV(texto::LetrasENumerosMaiusculas(c.n.Prestador.IdentificacaoPrestador.CpfCnpj))),
    Linha(tcStr, "ws_001_in_prest_ws_senha", 1, 20, 1, QS(c.senha)),
    Linha(tcStr, "ws_001_in_prest_ws_token", 1, 20, 1, QS(c.token)),
    Linha(tcStr, "ws_001_in_tom_nat", 1, 1, 1, QV(std::string(Documento(c.n).size() < 12 ? "F" : "J"))),
    Linha(tcStr, "ws_001_in_tom_cpf_cnpj", 11, 14, 1, QV(Documento(c.n))),
    Linha(tcStr, "ws_001_in_tom_nome_rso", 1, 50, 1, TOM(RazaoSocial)),
    Linha(tcStr, "ws_001_in_tom_end_log_tip", 1, 3, 1, TOM(Endereco.TipoLogradouro)),
    Linha(tcStr, "ws_001_in_tom_end_log_des", 1, 50, 1, TOM(Endereco.Endereco)),
    Linha(tcStr, "ws_001_in_tom_end_nro", 1, 5, 1, TOM(Endereco.Numero)),
    Linha(tcStr, "ws_001_in_tom_end_compl", 1, 20, 1, TOM(Endereco.Complemento)),
    Linha(tcStr, "ws_001_in_tom_end_bairro", 1, 20, 1, TOM(Endereco.Bairro)),
    Linha(tcStr, "ws_001_in_tom_end_cidade", 1, 50, 1, TOM(Endereco.xMunicipio)),
    Linha(tcStr, "ws_001_in_tom_end_uf", 2, 2, 1, TOM(Endereco.UF)),
    Linha(tcStr, "ws_001_in_tom_end_cep", 8, 8, 1, TOM(Endereco.CEP)),
    Linha(tcStr, "ws_001_in_tom_e_mail", 1, 100, 0, TOM(Contato.Email)),
    Linha(tcStr, "ws_001_in_nfse_cod_atividade", 1, 4, 1, QV(c.n.Servico.ItemListaServico)),
    Linha(tcStr, "ws_001_in_nfse_desc_resumida", 1, 100, 1,
          QV(c.n.OutrasInformacoes.empty() ? std::string("VIDE DESCRICAO DETALHADA") : c.n.OutrasInformacoes)),
    Linha(tcStrOrig, "ws_001_in_nfse_desc_detalhada", 1, 1000, 1, QV(c.Livre(c.n.Servico.Discriminacao))),
    Linha(tcDe2, "ws_001_in_nfse_valor_bruto", 1, 18, 1, QV(c.n.Servico.Valores.ValorServicos)),
    Linha(tcDe2, "ws_001_in_nfse_valor_deducoes", 1, 18, 0, QV(c.n.Servico.Valores.ValorDeducoes)),
    Linha(tcStr, "ws_001_in_nfse_local_retencao", 1, 1, 1, QV(std::string(Retido(c.n) ? "S" : "N"))),
    Linha(tcDe2, "ws_001_in_nfse_aliquota_aplicada", 1, 8, 0,
          QV(Retido(c.n) ? 0.0 : c.n.Servico.Valores.Aliquota)),
    Linha(tcStr, "ws_001_in_nfse_opcao_envio_e_mail", 1, 1, 1,
          QV(std::string(c.n.Tomador.Contato.Email.empty() ? "N" : "S"))),
    Linha(tcStr, "ws_001_in_opcao_execucao", 1, 1, 1,
          QV(std::string(c.p.ConfigGeral().Ambiente == taHomologacao ? "T" : "D"))),
};
#undef TOM

// "dd/mm/yyyy hh:nn:ss" (or without the seconds); what does not read is zero.
TDateTime DataDMA(const TFiscXmlNode* n, std::string_view nome) { return DataDMALida(Texto(n, nome)); }

}  // namespace

bool TNFSeW_Siappa::GerarXml() {
  Configuracao();
  Opcoes().SetDecimalChar('.');
  ListaDeAlertas().Clear();
  Document().Clear();
  NFSe.InfID.ID = NFSe.IdentificacaoRps.Numero;
  const TSiappaCtx c{{NFSe, FpAOwner, Opcoes().QuebraLinha(), FpAOwner.ConfigGeral().QuebradeLinha}, Usuario, Senha,
                     ChaveAutoriz};
  auto raiz = CreateElement("Sdt_ws_001_in_gera_nfse_token");
  EscreverLinhas(*this, raiz.get(), kRps, c);
  Document().SetRoot(std::move(raiz));
  // The field writer quotes a value it finds too long: never the password or the token.
  for (const std::string* s : {&Senha, &ChaveAutoriz})
    if (!s->empty())
      for (int i = 0; i < ListaDeAlertas().Count(); ++i)
        ListaDeAlertas()[i] = texto::Substituir(ListaDeAlertas()[i], *s, "********");
  return true;
}

// ---- reader ------------------------------------------------------------------

bool TNFSeR_Siappa::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  const bool ok = LidoComoNfse(*this, "NFS_E_XML") ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

// The taker, from the note's record.
void TNFSeR_Siappa::LerTomador(const TFiscXmlNode* r) {
  auto& t = NFSe.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(r, "NFS_E_TOM_CPF_CNPJ");
  t.RazaoSocial = Texto(r, "NFS_E_TOM_NOME_RSO");
  t.Endereco.TipoLogradouro = Texto(r, "NFS_E_TOM_END_TLG");
  t.Endereco.Endereco = Texto(r, "NFS_E_TOM_END_LOG");
  t.Endereco.Numero = Texto(r, "NFS_E_TOM_END_NRO");
  t.Endereco.Complemento = Texto(r, "NFS_E_TOM_END_COM");
  t.Endereco.Bairro = Texto(r, "NFS_E_TOM_END_BAI");
  t.Endereco.CEP = Texto(r, "NFS_E_TOM_END_CEP");
  t.Endereco.xMunicipio = Texto(r, "NFS_E_TOM_END_CID");
  t.Endereco.UF = Texto(r, "NFS_E_TOM_END_UF");
  t.Endereco.xPais = Texto(r, "NFS_E_TOM_PAIS_NOM");
}

bool TNFSeR_Siappa::LerXmlNfse(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* cab = Filho(raiz, "cabecalho");
  if (!cab) return true;
  TNFSe& n = NFSe;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(cab, "Cab_CNPJ");
  const TFiscXmlNode* d = Filho(raiz, "Detalhes_NFS_e");
  const TFiscXmlNode* r = d ? Filho(d, "Reg_NFS_E") : nullptr;
  if (!r) return true;
  n.DataEmissao = n.Competencia = DataDMA(r, "NFS_E_DATA_HORA_CAD");
  n.Numero = Texto(r, "NFS_E_NRO");
  n.SeriePrestacao = Texto(r, "NFS_E_SERIE");
  n.CodigoVerificacao = Texto(r, "NFS_E_COD_VALIDACAO");
  n.SituacaoNfse = Texto(r, "NFS_E_STATUS") == "C" ? snCancelado : snNormal;
  LerTomador(r);
  n.Servico.Discriminacao = ComCRLF(Texto(r, "NFS_E_DES_DET"), FpQuebradeLinha);
  n.OutrasInformacoes = ComCRLF(Texto(r, "NFS_E_DES_RES"), FpQuebradeLinha);
  auto& v = n.Servico.Valores;
  v.ValorServicos = DecimalLido(r, "NFS_E_VLR_BRUTO");
  v.ValorIss = DecimalLido(r, "NFS_E_VLR_ISSQN");
  v.BaseCalculo = DecimalLido(r, "NFS_E_VLR_BASE_CALC");
  v.Aliquota = DecimalLido(r, "NFS_E_ALQ_APL");
  v.ValorLiquidoNfse = v.ValorServicos;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  LerCampoLink();
  return true;
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceSiappa::Chamar(const std::string& procedimento, const std::string& m) {
  FPMsgOrig = m;
  UseOuterXml = true;
  return Executar({}, "<" + procedimento + ".Execute xmlns=\"issqnwebev3v2\">" + m + "</" + procedimento + ".Execute>",
                  {procedimento + ".ExecuteResponse"}, {});
}

std::string TFiscNFSeXWebserviceSiappa::TratarXmlRetornado(const std::string& aXML) {
  return dfe::RemoverQuebrasDeLinha(dfe::RemoverEspacosEntreTags(TFiscNFSeXWebserviceSoap11::TratarXmlRetornado(aXML)));
}

std::vector<std::string> TFiscNFSeXWebserviceSiappa::FormasCredenciais() const {
  std::vector<std::string> f = {FOwner.WebService().GerarToken.Token};
  if (Metodo() == tmGerarToken) {
    const std::string marca = "Ws_000_out_token>";
    const size_t a = FRetorno.find(marca);
    const size_t b = a == std::string::npos ? a : FRetorno.find('<', a + marca.size());
    if (b != std::string::npos) f.push_back(texto::TrimFisc(FRetorno.substr(a + marca.size(), b - a - marca.size())));
  }
  std::erase(f, std::string());
  return f;
}

// ---- provider ------------------------------------------------------------------

void TFiscNFSeProviderSiappa::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.ModoEnvio = meLoteSincrono;
  g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAutorizacao = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarNfse = s.CancelarNfse = s.GerarToken = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  FConfigSchemas.Validar = false;
}

std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderSiappa::CriarWebservice(TMetodo m) {
  return CriarWebserviceDe<TFiscNFSeXWebserviceSiappa>(m, "text/xml");
}

void TFiscNFSeProviderSiappa::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return PrepararGerarToken(FAOwner.WebService().GerarToken);
  TOwnLayoutProvider::Preparar(s, r);
}
void TFiscNFSeProviderSiappa::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::GerarToken) return TratarRetornoGerarToken(FAOwner.WebService().GerarToken);
  TOwnLayoutProvider::TratarRetorno(s, r);
}

std::string TFiscNFSeProviderSiappa::ConverterQuebraDeLinha(const std::string& xml, const std::string&) {
  if (texto::TrimFisc(xml).empty()) return xml;
  std::string s = texto::Substituir(texto::Substituir(xml, "\r\n", "\n"), "\r", "\n");
  s = texto::Substituir(s, "\n", "&#10;");
  s = texto::Substituir(s, "&amp;amp;", "&amp;");
  return texto::Substituir(s, "&amp;#10;", "&#10;");
}

void TFiscNFSeProviderSiappa::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
  // The RPS files written for the records keep the password and the token out.
  if (!FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) return;
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  auto& notas = FAOwner.NotasFiscais();
  for (int i = 0; i < notas.Count(); ++i)
    if (const TNotaFiscal& n = notas.Items(i); !n.NomeArqRps.empty())
      FAOwner.DFe().Gravar(n.NomeArqRps, e.SemCredenciais(n.XmlRps), {}, true);
}

void TFiscNFSeProviderSiappa::LerMensagensRetorno(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                                const std::string& lista, const std::string& prefixo) {
  if (!raiz) return;
  for (const TFiscXmlNode* m : raiz->Childrens()) {
    if (m->NodeType() != dfe::ntElement || m->LocalName() != lista) continue;
    std::string status = Texto(m, prefixo + "_out_status_retorno");
    if (status.empty()) status = Texto(m, prefixo + "_out_token");
    if (status.empty()) status = "N";
    if (status == "N") r.AdicionarErro(Texto(m, prefixo + "_out_codigo_retorno"), Texto(m, prefixo + "_out_msg_retorno"));
  }
}

namespace {
// The issue and the cancellation succeed only on the status "S": any other
// status the procedure sends (the "N" of LerMensagensRetorno aside) is an
// error too, so that it is never taken for a success.
void ExigirStatusS(const TFiscXmlNode* o, TNFSeWebserviceResponse& r, const std::string& prefixo) {
  const std::string status = Texto(o, prefixo + "_out_status_retorno");
  if (status == "S" || r.Erros().Count() > 0) return;
  const std::string msg = Texto(o, prefixo + "_out_msg_retorno");
  r.AdicionarErro(Texto(o, prefixo + "_out_codigo_retorno"),
                  msg.empty() ? "Status de retorno diferente de S: \"" + status + "\"." : msg);
}
}  // namespace

void TFiscNFSeProviderSiappa::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, "Sdt_ws_001_out_gera_nfse_token", "ws_001");
    const TFiscXmlNode* o = raiz ? Filho(raiz, "Sdt_ws_001_out_gera_nfse_token") : nullptr;
    if (!o) return;
    ExigirStatusS(o, r, "ws_001");
    r.NumeroNota = Texto(o, "ws_001_out_nfse_numero");
    r.Data = DataDMA(o, "ws_001_out_nfse_data_hora");
    r.CodigoVerificacao = Texto(o, "ws_001_out_nfse_cod_validacao");
    r.Link = Texto(o, "ws_001_out_nfse_url_emissao");
  });
}

std::string TFiscNFSeProviderSiappa::Prestador(const std::string& p) const {
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  auto t = [&](const std::string& tag, const std::string& v) {
    return "<" + p + tag + ">" + texto::EscaparXml(v) + "</" + p + tag + ">";
  };
  return t("_in_prest_insc_seq", e.WSUser) + t("_in_prest_cnpj", texto::LetrasENumerosMaiusculas(e.CNPJ)) +
         t("_in_prest_ws_senha", e.WSSenha) + t("_in_prest_ws_token", e.WSChaveAutoriz);
}

namespace {
std::string Ano(TDateTime d) { return texto::FormatarDataHora(d, "yyyy"); }
std::string Mes(TDateTime d) { return texto::FormatarDataHora(d, "mm"); }
}  // namespace

void TFiscNFSeProviderSiappa::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  const auto& i = r.InfConsultaNFSe();
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (texto::EhDataZero(i.DataInicial)) return (void)r.AdicionarErro("X115", "Data Inicial não informada.");
  if (i.NumeroIniNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CodServ.empty()) return (void)r.AdicionarErro("X123", "Código do Serviço não informado.");
  if (i.CodVerificacao.empty()) return (void)r.AdicionarErro("X117", "Código de Verificação/Validação não informado.");
  if (e.WSUser.empty()) return (void)r.AdicionarErro("X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) return (void)r.AdicionarErro("X120", "Emitente.WSSenha não informada.");
  auto t = [](const std::string& tag, const std::string& v) {
    return "<ws_003" + tag + ">" + texto::EscaparXml(v) + "</ws_003" + tag + ">";
  };
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = "<Sdt_ws_003_in_cons_nfse_token>" + Prestador("ws_003") + t("_in_nfse_ano", Ano(i.DataInicial)) +
                   t("_in_nfse_mes", Mes(i.DataInicial)) + t("_in_nfse_numero", i.NumeroIniNFSe) +
                   t("_in_nfse_cod_especie", "10") + t("_in_nfse_cod_atividade", i.CodServ) +
                   t("_in_nfse_cod_validacao", i.CodVerificacao) + t("_in_nfse_opcao_envio_e_mail", "N") +
                   t("_in_opcao_execucao", DadosOpcExecucao()) + "</Sdt_ws_003_in_cons_nfse_token>";
}

void TFiscNFSeProviderSiappa::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, "Sdt_ws_003_out_cons_nfse_token", "ws_003");
    bool algum = false;
    if (raiz)
      for (const TFiscXmlNode* o : raiz->Childrens()) {
        if (o->NodeType() != dfe::ntElement || o->LocalName() != "Sdt_ws_003_out_cons_nfse_token") continue;
        algum = true;
        const std::string numero = Texto(o, "ws_003_out_nfse_numero");
        TNotaFiscal& nota = CarregarXmlNfse(numero.empty() ? nullptr : FAOwner.NotasFiscais().FindByNFSe(numero),
                                            o->OuterXml());
        r.NumeroNota = numero;
        r.Data = DataDMA(o, "ws_003_out_nfse_data_hora");
        r.Link = texto::Substituir(Texto(o, "ws_003_out_nfse_url_emissao"), "&amp;", "&");
        TNFSe& n = nota.NFSe();
        if (n.Numero.empty()) n.Numero = numero;
        if (n.Link.empty()) n.Link = r.Link;
        if (n.CodigoVerificacao.empty()) n.CodigoVerificacao = Texto(o, "ws_003_out_nfse_cod_validacao");
        const bool cancelada = Texto(o, "ws_003_out_msg_retorno").find("nfs-e de teste está cancelada") != std::string::npos;
        n.StatusRps = cancelada ? srCancelado : srNormal;
        n.SituacaoNfse = cancelada ? snCancelado : snNormal;
      }
    if (!algum) r.AdicionarErro("X999", "Erro de Conexão: Webservice não retornou informações");
  });
}

void TFiscNFSeProviderSiappa::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (texto::EhDataZero(i.DataEmissaoNFSe)) return (void)r.AdicionarErro("X122", "Data Emissão da NFSe não informada.");
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CodServ.empty()) return (void)r.AdicionarErro("X123", "Código do Serviço não informado.");
  if (i.CodVerificacao.empty()) return (void)r.AdicionarErro("X117", "Código de Verificação/Validação não informado.");
  if (e.WSUser.empty()) return (void)r.AdicionarErro("X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) return (void)r.AdicionarErro("X120", "Emitente.WSSenha não informada.");
  auto t = [](const std::string& tag, const std::string& v) {
    return "<ws_002" + tag + ">" + texto::EscaparXml(v) + "</ws_002" + tag + ">";
  };
  r.ArquivoEnvio = "<Sdt_ws_002_in_canc_nfse_token>" + Prestador("ws_002") + t("_in_nfse_ano", Ano(i.DataEmissaoNFSe)) +
                   t("_in_nfse_mes", Mes(i.DataEmissaoNFSe)) + t("_in_nfse_numero", i.NumeroNFSe) +
                   t("_in_nfse_cod_especie", "10") + t("_in_nfse_cod_atividade", i.CodServ) +
                   t("_in_nfse_cod_validacao", i.CodVerificacao) + t("_in_opcao_execucao", DadosOpcExecucao()) +
                   "</Sdt_ws_002_in_canc_nfse_token>";
}

void TFiscNFSeProviderSiappa::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, "Sdt_ws_002_out_canc_nfse_token", "ws_002");
    const TFiscXmlNode* o = raiz ? Filho(raiz, "Sdt_ws_002_out_canc_nfse_token") : nullptr;
    if (!o) return (void)r.AdicionarErro("X999", "Erro de Conexão: Webservice não retornou informações");
    r.RetCancelamento().MsgCanc = Texto(o, "ws_002_out_msg_retorno");
    ExigirStatusS(o, r, "ws_002");
    if (Texto(o, "ws_002_out_status_retorno") == "S") r.RetCancelamento().DataHora = DateOf(NowLocal());
  });
}

void TFiscNFSeProviderSiappa::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  r.Clear();
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  if (e.WSUser.empty()) return (void)r.AdicionarErro("X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) return (void)r.AdicionarErro("X120", "Emitente.WSSenha não informada.");
  auto t = [](const std::string& tag, const std::string& v) {
    return "<Ws_000" + tag + ">" + texto::EscaparXml(v) + "</Ws_000" + tag + ">";
  };
  r.ArquivoEnvio = t("_in_prest_insc_seq", e.WSUser) + t("_in_prest_cnpj", texto::LetrasENumerosMaiusculas(e.CNPJ)) +
                   t("_in_prest_ws_senha", e.WSSenha) + t("_in_opc_execucao", DadosOpcExecucao());
}

void TFiscNFSeProviderSiappa::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  if (r.ArquivoRetorno.empty()) return (void)r.AdicionarErro("X201", "WebService retornou um XML vazio.");
  const std::string original = r.ArquivoRetorno;
  r.ArquivoRetorno = "<retorno>" + RetirarDeclaracaoXml(original) + "</retorno>";
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    LerMensagensRetorno(raiz, r, "ws_gera_token.ExecuteResponse", "Ws_000");
    const TFiscXmlNode* o = raiz ? Filho(raiz, "ws_gera_token.ExecuteResponse") : nullptr;
    if (!o) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    r.Token = Texto(o, "Ws_000_out_token");
    r.DataExpiracao = DataDMA(o, "Ws_000_out_data_expiracao");
    if (r.Token.empty() && r.Erros().Count() == 0) r.AdicionarErro("X999", "Erro de Conexão: Webservice não retornou o token");
  });
  r.ArquivoRetorno = original;
}

}  // namespace quinvo::nfse
