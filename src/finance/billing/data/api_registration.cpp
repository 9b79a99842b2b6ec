/*
 * Registers slips through the banks' APIs and later asks the banks whether they were paid. A batch
 * row or a single slip becomes a request, which EmitirBoletoAPIWS checks, joins with the account's
 * settings and sends through the gateway. The answer is logged in BOLETOSAPIWS, and on success the
 * receivable or the ledger and the next nosso número are updated. ConsultarPagamentosBoletoAPIWS
 * picks its work from that log and hands paid titles to ProcessarPagamentoBoleto. The steps share
 * state through the database: the log row's STATUS and ATIVO, and the number counter of the
 * account.
 */
#include "finance/billing/data/api_registration.h"

#include <chrono>
#include <filesystem>

#include "core/text/text_routines.h"
#include "dfe/component/dizirare_smtp.h"
#include "finance/billing/data/slip_mail.h"
#include "finance/billing/data/sql_record.h"
#include "finance/billing/data/write_off.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"

namespace quinvo::billing {

namespace fs = std::filesystem;

// An empty value stays empty instead of becoming a sealed blank, so an unset secret can still be
// told from a set one in the column.
std::string SelarSegredo(const std::string& valor) {
  return valor.empty() ? std::string() : crypto::SecretBox::Default().Seal(valor);
}

// Text that is not sealed comes back as it is. Sealed text that cannot be opened gives "", the
// same as a secret never set.
std::string AbrirSegredo(const std::string& guardado) {
  if (!crypto::SecretBox::IsSealed(guardado)) return guardado;
  return crypto::SecretBox::Default().Open(guardado).value_or("");
}

namespace {

// A secret column read for a call; a clear value of an older version is
// stored sealed at once.
std::string Segredo(db::Connection& c, const Registro& r, const char* coluna, const char* tabela, const char* chave) {
  const std::string v = r.Text(coluna);
  // `chave` is the alias of the joined row's ID; it is NULL when the LEFT JOIN found no row, and
  // then there is nothing to update. Table and column names are concatenated into the SQL, so they
  // must be constants of the code; the values go as parameters.
  if (!v.empty() && !crypto::SecretBox::IsSealed(v) && !r.Null(chave))
    Executa(c, std::string("UPDATE ") + tabela + " SET " + coluna + " = ? WHERE ID = ?", {SelarSegredo(v), r.Int(chave)});
  return AbrirSegredo(v);
}

// Counts bytes, not letters: "abcdef" cut to 4 gives "abcd", and a shorter text comes back whole.
std::string Cortado(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

}  // namespace

// Fills `cfg` from the account, its set-up and both credentials, and returns false only when the
// account does not exist. The LEFT JOINs let an account without a set-up or credentials load as
// well. Loading can also write, since Segredo seals clear secrets it meets.
bool CarregarConfigBoletoAPIWS(db::Connection& c, int id, TBoletoConfigBanco& cfg) {
  // Reset first, so a reused `cfg` keeps nothing of another account, even when the load fails.
  cfg = TBoletoConfigBanco{};
  auto r = PrimeiroRegistro(
      c,
      "SELECT CB.IDPK, CB.NUMBANCO, CB.AGENCIA, CB.DIGITOAG, CB.CONTACORRENTE, CB.DIGITOCC, CB.CODIGOCEDENTE, "
      "CB.CONVENIO, CB.MODALIDADE, CB.ACEITE, CB.CARTEIRA, CB.CEDENTE, CB.CPF_CNPJ, CAW.ID AS IDAPIWS, CAW.DESCRICAO, "
      "CAW.AMBIENTE, CAW.MODOGATEWAY, CAW.TIPOINSCRICAO, CAW.PIXTIPOCHAVE, CAW.PIXCHAVE, CAW.INDICADORPIX, "
      "CAW.CERTPATHPFX, CAW.CERTPASSWORD, CAW.CERTPATHCRT, CAW.CERTPATHKEY, CAW.SSLTYPE, CAW.PROXYHOST, CAW.PROXYPORT, "
      "CAW.PROXYUSER, CAW.PROXYPASS, CAW.WEBHOOKURL, CAW.WEBHOOKSECRET, CAW.ATIVO, CAC.ID AS IDCRED, CAC.CLIENTID, "
      "CAC.CLIENTSECRET, CAC.SCOPE, CAC.APIKEYUSER, CAC.KEYSOFTWAREHOUSE, CAC.EXTRAHEADERS, CAC.TOKENTEMPORARIO, "
      "CWC.ID AS IDWS, CWC.WSUSUARIO, CWC.WSSENHA, CWC.WSCODIGOEMPRESA, CWC.WSURL "
      "FROM CONFIGBOLETOS CB LEFT JOIN CONFIGBOLETOSAPIWS CAW ON CAW.IDCONFIGBOLETO = CB.IDPK "
      "LEFT JOIN CONFIGBOLETOSAPICRED CAC ON CAC.IDCONFIGBOLETOSAPIWS = CAW.ID "
      "LEFT JOIN CONFIGBOLETOSWSCRED CWC ON CWC.IDCONFIGBOLETOSAPIWS = CAW.ID WHERE CB.IDPK = ?",
      {id});
  if (!r) return false;
  // Throws for a bank outside the four mapped ones, so callers must expect an exception as well as
  // false.
  cfg.Banco = MapearBancoID(r->Text("NUMBANCO"));
  TBoletoCredenciais& k = cfg.Credenciais;
  k.Ambiente = r->Int("AMBIENTE") != 0 ? TAmbienteWS::Producao : TAmbienteWS::Homologacao;
  k.ModoGateway = r->Int("MODOGATEWAY") != 0 ? TGatewayMode::WS : TGatewayMode::API;
  // Blanks around a stored text, typed or padded, must not reach the bank.
  auto t = [&](const char* n) { return text::Trim(r->Text(n)); };
  k.NomeCedente = t("CEDENTE");
  k.CNPJCPF = t("CPF_CNPJ");
  k.TipoInscricao = r->Int("TIPOINSCRICAO");
  k.AgenciaDigito = t("DIGITOAG");
  // Itau gets agency digit 0 when none is stored; other banks keep it empty. Both the bank and the
  // digit must be set before this test.
  if (cfg.Banco == TBancoID::Itau && k.AgenciaDigito.empty()) k.AgenciaDigito = "0";
  k.Agencia = t("AGENCIA");
  k.Conta = t("CONTACORRENTE");
  k.DigitoConta = t("DIGITOCC");
  k.CodigoBeneficiario = t("CODIGOCEDENTE");
  k.Convenio = t("CONVENIO");
  k.Modalidade = t("MODALIDADE");
  k.CarteiraPadrao = t("CARTEIRA");
  k.ClientID = t("CLIENTID");
  // Trimmed after opening, because blanks around the secret itself cannot be seen while it is
  // sealed.
  k.ClientSecret = text::Trim(Segredo(c, *r, "CLIENTSECRET", "ConfigBoletosAPICred", "IDCRED"));
  k.Scope = t("SCOPE");
  k.ApiKeyUser = t("APIKEYUSER");
  const db::Value& pix = r->Valor("INDICADORPIX");
  k.IndicadorPix = !pix.IsNull() && pix.ToBool();
  k.CertPathPFX = t("CERTPATHPFX");
  k.CertPassword = text::Trim(Segredo(c, *r, "CERTPASSWORD", "ConfigBoletosAPIWS", "IDAPIWS"));
  k.CertPathCRT = t("CERTPATHCRT");
  k.CertPathKEY = t("CERTPATHKEY");
  k.SSLType = t("SSLTYPE");
  k.ProxyHost = t("PROXYHOST");
  k.ProxyPort = t("PROXYPORT");
  k.ProxyUser = t("PROXYUSER");
  k.ProxyPass = text::Trim(Segredo(c, *r, "PROXYPASS", "ConfigBoletosAPIWS", "IDAPIWS"));
  k.WSUsuario = t("WSUSUARIO");
  k.WSSenha = text::Trim(Segredo(c, *r, "WSSENHA", "ConfigBoletosWSCred", "IDWS"));
  k.WSCodigoEmpresa = t("WSCODIGOEMPRESA");
  return true;
}

// Sends one registration and returns the same flag it leaves in resp.Sucesso. The first check that
// fails ends the call with its own message, before any setting is read or the bank is reached.
// Errors from the database or from an unmapped bank still leave as exceptions.
bool EmitirBoletoAPIWS(db::Connection& c, const TEmitirBoletoRequest& q, TEmitirBoletoResponse& resp,
                       prints::boleto::TFiscBoletoFCClass* fc) {
  resp = TEmitirBoletoResponse{};
  // Returns false itself, so each check can refuse in a single return.
  auto falha = [&](const char* m) {
    resp.Sucesso = false;
    resp.Mensagem = m;
    return false;
  };
  if (q.IdConfigBoleto <= 0) return falha("IdConfigBoleto não informado.");
  if (text::Trim(q.NumeroDocumento).empty()) return falha("Número do documento não informado.");
  if (q.Valor <= 0) return falha("Valor do boleto inválido.");
  if (!q.DataVencimento.Valid()) return falha("Data de vencimento inválida.");
  if (text::Trim(q.SacadoNome).empty()) return falha("Nome do sacado não informado.");
  if (text::Trim(q.SacadoDocumento).empty()) return falha("Documento do sacado não informado.");
  TBoletoConfigBanco cfg;
  if (!CarregarConfigBoletoAPIWS(c, q.IdConfigBoleto, cfg))
    return falha("Não foi possível carregar a configuração do boleto API/WS.");
  TBoletoTituloData t;
  t.NumeroDocumento = text::Trim(q.NumeroDocumento);
  t.NossoNumero = text::Trim(q.NossoNumero);
  t.Valor = q.Valor;
  t.DataDocumento = q.DataDocumento;
  t.DataProcessamento = q.DataProcessamento;
  t.DataVenc = q.DataVencimento;
  t.EspecieDoc = text::Trim(q.EspecieDoc);
  t.Carteira = text::Trim(q.Carteira);
  // A zero character means the field was not set and counts as 'N'.
  t.Aceite = q.Aceite ? q.Aceite : 'N';
  t.Instrucoes = text::Trim(q.Instrucoes);
  t.LocalPagamento = q.LocalPagamento;
  t.JurosPercAoMes = q.JurosPercAoMes;
  t.MultaPerc = q.MultaPerc;
  t.DescontoData = q.DescontoData;
  t.DescontoValor = q.DescontoValor;
  t.ValorMoraJuros = q.ValorMoraJuros;
  t.ValorAbatimento = q.ValorAbatimento;
  t.ValorDesconto = q.ValorDesconto;
  t.DataMulta = q.DataMulta;
  t.DataMoraJuros = q.DataMoraJuros;
  t.DataAbatimento = q.DataAbatimento;
  t.DataProtesto = q.DataProtesto;
  t.DataLimitePagto = q.DataLimitePagto;
  t.PercentualMulta = q.PercentualMulta;
  t.CodigoMulta = q.CodigoMulta;
  t.CodigoMoraJuros = q.CodigoMoraJuros;
  t.Mensagens = q.Mensagens;
  t.SacadoPessoa = q.SacadoPessoa;
  t.SacadoAvalistaPessoa = q.SacadoAvalistaPessoa;
  // Filled by position, in the order of TBoletoSacadoData. The document loses its punctuation but
  // keeps letters, while the CEP keeps digits alone: 01310-100 becomes 01310100.
  t.Sacado = {text::Trim(q.SacadoNome),       text::UpperLettersAndDigits(q.SacadoDocumento), text::Trim(q.SacadoEmail),
              text::Trim(q.SacadoLogradouro), text::Trim(q.SacadoNumero),       text::Trim(q.SacadoBairro),
              text::Trim(q.SacadoCidade),     text::Trim(q.SacadoUF),           ApenasNumeros(q.SacadoCEP)};
  t.PixAtivo = q.PixAtivo;
  t.PixChave = text::Trim(q.PixChave);
  t.PixTxId = text::Trim(q.PixTxId);
  t.PixCidade = text::Trim(q.PixCidade);
  t.PixBeneficiarioNome = text::Trim(q.PixBeneficiarioNome);
  t.PixInfoAdicional = text::Trim(q.PixInfoAdicional);
  // The gateway lives for this one call; `fc` is lent to it and stays the property of the caller.
  TBoletoOnlineGateway gateway(cfg, fc);
  const TBoletoResposta r = gateway.Executar(TBoletoOperacao::boRegistrar, t, "", q.DestinoPDF);
  resp.Sucesso = r.Sucesso;
  resp.Mensagem = r.Mensagem;
  resp.CodigoHTTP = r.CodigoHTTP;
  resp.NumeroDocumento = r.NumeroDocumento;
  resp.NossoNumero = r.NossoNumero;
  resp.NossoNumeroCorrespondente = r.NossoNumeroCorrespondente;
  resp.PixEMV = r.PixEMV;
  resp.PixQRCodeFile = r.PixQRCodeFile;
  resp.PDFFileName = r.PDFFileName;
  return resp.Sucesso;
}

// Logs one attempt, successful or not. The payment poll looks for SUCESSO 'S', STATUS 'REGISTRADO'
// and ATIVO 'S', so a failed attempt, stored as 'ERRO', is kept on record but not polled. An
// `id_cc` of 0 or less is stored as NULL, meaning no ledger entry. Long texts are cut before the
// insert, so an overlong bank message does not make the log row fail.
void GravarRetornoBoletoAPIWS(db::Connection& c, int id_cc, int id_config, const std::string& origem,
                              const TEmitirBoletoResponse& resp, const Date& vencimento) {
  const std::string o = Cortado(text::UpperAscii(text::Trim(origem)), 10);
  Executa(c,
          "INSERT INTO BOLETOSAPIWS (IDCONTACORRENTE, IDCONFIGBOLETO, ORIGEM, NUMERODOCUMENTO, NOSSONUMERO, "
          "NOSSONUMEROCORRESP, DATAVENCIMENTO, CODIGOHTTP, SUCESSO, STATUS, MENSAGEM, PIXEMV, PIXQRCODEFILE, "
          "PDFFILENAME, PAYLOADRETORNO, DATAREGISTRO, ATIVO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "CURRENT_TIMESTAMP, 'S')",
          {id_cc > 0 ? db::Value(id_cc) : db::Value(), id_config, o, Cortado(resp.NumeroDocumento, 50),
           Cortado(resp.NossoNumero, 50), Cortado(resp.NossoNumeroCorrespondente, 100),
           vencimento.Valid() ? db::Value(vencimento) : db::Value(), resp.CodigoHTTP, resp.Sucesso ? "S" : "N",
           resp.Sucesso ? "REGISTRADO" : "ERRO", Cortado(resp.Mensagem, 500), resp.PixEMV,
           Cortado(resp.PixQRCodeFile, 500), Cortado(resp.PDFFileName, 500), resp.PayloadRetorno});
}

// Compares the stored text exactly, accent and case included. Anything else, an empty text too,
// gives tcjNaoInformado.
TTipoCodigoMoraJurosBoleto CodigoMoraJurosRequest(std::string_view t) {
  if (t == "Valor Dia") return TTipoCodigoMoraJurosBoleto::tcjValorDia;
  if (t == "Taxa Mensal") return TTipoCodigoMoraJurosBoleto::tcjTaxaMensal;
  if (t == "Isento") return TTipoCodigoMoraJurosBoleto::tcjIsento;
  if (t == "Valor Mensal") return TTipoCodigoMoraJurosBoleto::tcjValorMensal;
  if (t == "Taxa Diária") return TTipoCodigoMoraJurosBoleto::tcjTaxaDiaria;
  return TTipoCodigoMoraJurosBoleto::tcjNaoInformado;
}

// With 3 issued and 1 failed, it gives the success line, the error count, an empty line and then
// the failure texts, one per line. Without failures the first sentence stands alone.
std::string ResumoLoteAPI::Mensagem() const {
  std::string m = std::to_string(Emitidos) + " boleto(s) emitido(s) com sucesso.";
  if (Falhas == 0) return m;
  m += "\n" + std::to_string(Falhas) + " boleto(s) apresentaram erro.\n\n";
  for (size_t i = 0; i < Linhas.size(); ++i) m += (i ? "\n" : "") + Linhas[i];
  return m;
}

namespace {

// The lines about interest and fine appended to a request's messages.
void LinhasJurosMulta(TEmitirBoletoRequest& q, const Date& vencimento) {
  // Reads the amounts already in the request and appends to its messages, so callers run it after
  // setting the rates and after assigning Mensagens. A daily interest of 0.33 is written as "R$
  // 0,33"; a zero rate adds no line.
  if (q.ValorMoraJuros > 0)
    q.Mensagens.push_back("Cobrar juros de R$ " + number::FixedDecimal(q.ValorMoraJuros, 2, ',') +
                          " por dia de atraso para pagamento.");
  // The fine is announced from the day after the due date, the day the callers also put in
  // DataMulta.
  if (q.PercentualMulta > 0)
    q.Mensagens.push_back("Cobrar multa de " + number::FixedDecimal(q.PercentualMulta, 2, ',') +
                          "% para pagamento a partir de " +
                          convert::FormatDate(Date::FromSerial(vencimento.Serial() + 1)) + ".");
}

// An empty folder stays empty, because adding a slash would turn it into the root of the file
// system.
std::string ComBarra(const std::string& pasta) {
  if (pasta.empty() || pasta.back() == '/' || pasta.back() == '\\') return pasta;
  return pasta + "/";
}

// Picks the billing address or the invoice address as a whole, never a mix of the two. With
// `so_com_endereco`, as in the batch, a billing address with a blank street is passed over;
// without it, an existing billing address is taken as it is.
void Endereco(TEmitirBoletoRequest& q, const Pagador& p, bool so_com_endereco) {
  const bool cob = p.Cobranca && (!so_com_endereco || !text::Trim(p.Cobranca->Endereco).empty());
  const EnderecoPagador& e = cob ? *p.Cobranca : p.NF;
  q.SacadoLogradouro = e.Endereco;
  q.SacadoNumero = e.Numero;
  q.SacadoBairro = e.Bairro;
  q.SacadoCidade = e.Cidade;
  q.SacadoUF = e.UF;
  q.SacadoCEP = ApenasNumeros(e.Cep);
}

}  // namespace

// Registers the rows marked "S" one after the other. A row that fails is counted and described in
// `r` and the next one goes on, while an error before the loop reaches the caller.
void GerarBoletoLoteAPIWS(db::Connection& c, const ContaBoleto& conta, const std::vector<LinhaBoleto>& linhas,
                          const PedidoLoteAPI& p, prints::boleto::TFiscBoletoFCClass* fc, ResumoLoteAPI& r) {
  r = ResumoLoteAPI{};
  int selecionados = 0;
  // The number of slips is needed before the first is sent, because the decision to restart the
  // numbering covers the whole batch.
  for (const auto& l : linhas) selecionados += l.Imprimir == "S";
  InicioNossoNumero inicio = PrepararNossoNumeroLote(conta.NossoNumeroProximo, conta.NossoNumeroFim, selecionados);
  // A restart is stored at once, so it holds even if the batch stops before the counter is written
  // at the end.
  if (inicio.reiniciado) GravarContadores(c, conta.IDPK, std::nullopt, std::string("1"));
  int proximo = inicio.proximo;
  const std::string pasta = PastaRemessa(conta);
  fs::create_directories(pasta);
  for (const LinhaBoleto& l : linhas) {
    if (l.Imprimir != "S") continue;
    const std::string documento = text::Trim(l.NumeroFat);
    // The try block sits inside the loop, so an exception costs one invoice and not the batch.
    try {
      const auto cliente = LerPagador(c, l.NumeroCli);
      if (!cliente) {
        ++r.Falhas;
        r.Linhas.push_back("Cliente não encontrado. Fatura: " + l.NumeroFat);
        continue;
      }
      std::string nosso;
      // Slips not yet issued take the counter or, with AssociarNNNF "S", the invoice number
      // followed by the instalment: 1234 and 2 give "12342", and a zero part adds nothing. Slips
      // already issued reuse the number on their receivable. Whatever stays empty is refused
      // below.
      if (p.Lista == ListaBoletos::NaoEmitidos)
        nosso = conta.AssociarNNNF != "S" ? std::to_string(proximo)
                                          : (l.NumeroNF ? std::to_string(l.NumeroNF) : "") + (l.Parcela ? std::to_string(l.Parcela) : "");
      else if (p.Lista == ListaBoletos::Emitidos)
        if (auto f = RecebivelDaVenda(c, l.NumeroVenda, p.CodEmpresa, documento)) nosso = f->NossoNumero;
      if (nosso.empty()) {
        ++r.Falhas;
        r.Linhas.push_back("Nosso número não localizado. Fatura: " + documento);
        continue;
      }
      TEmitirBoletoRequest q;
      q.IdConfigBoleto = conta.IDPK;
      q.Origem = TOrigemBoletoAPIWS::obLote;
      q.NumeroDocumento = documento;
      q.NossoNumero = nosso;
      q.Valor = l.ValorFat;
      q.DataDocumento = p.Hoje;
      q.DataVencimento = l.VencimentoFat;
      q.EspecieDoc = "DM";
      q.Aceite = conta.Aceite == "SIM" ? 'S' : 'N';
      q.Mensagens = LinhasInstrucoes(l.Instrucoes, 5);
      // Counted from the due date: due on 10 April with 5 days gives 15 April. With 0 days the
      // request carries no limit date.
      if (l.DiasLimitePagto > 0) q.DataLimitePagto = Date::FromSerial(l.VencimentoFat.Serial() + l.DiasLimitePagto);
      // Without a rate the request has no interest, fine or protest date. With one, interest and
      // fine both start the day after the due date.
      if (p.Taxa) {
        q.ValorMoraJuros = JurosPorDia(*p.Taxa, l.ValorFat, 2, true);
        q.DataMulta = q.DataMoraJuros = Date::FromSerial(l.VencimentoFat.Serial() + 1);
        q.PercentualMulta = conta.PercentualMulta;
        q.CodigoMulta = TTipoCodigoMultaBoleto::tcmPercentual;
        if (conta.DiasProtesto > 0) q.DataProtesto = Date::FromSerial(l.VencimentoFat.Serial() + conta.DiasProtesto);
      }
      LinhasJurosMulta(q, l.VencimentoFat);
      q.CodigoMoraJuros = CodigoMoraJurosRequest(conta.CodigoMoraJuros);
      q.SacadoNome = cliente->Nome;
      q.SacadoDocumento = cliente->CPF_CNPJ;
      Endereco(q, *cliente, true);
      // Client 15 and invoice 1000A give BLLOTE_API_15_1000.pdf, because the name takes only the
      // digits of the invoice.
      q.DestinoPDF = ComBarra(pasta) + "BLLOTE_API_" + std::to_string(cliente->CodCliente) + "_" +
                     ApenasNumeros(documento) + ".pdf";
      TEmitirBoletoResponse resp;
      // A refusal is logged too, and the counter stays where it is, so the next row can use the
      // number.
      if (!EmitirBoletoAPIWS(c, q, resp, fc)) {
        ++r.Falhas;
        r.Linhas.push_back("Fatura " + documento + ": " + resp.Mensagem);
        GravarRetornoBoletoAPIWS(c, 0, conta.IDPK, "LOTE", resp, l.VencimentoFat);
        continue;
      }
      // An AssociarNNNF other than "S" counts as "N": the number is used and advanced.
      if (conta.AssociarNNNF != "S") ++proximo;
      // The error_code form does not throw: a folder that cannot be read counts as "no PDF" and
      // does not turn a registered slip into a failure.
      std::error_code ec;
      if (fs::exists(q.DestinoPDF, ec)) resp.PDFFileName = q.DestinoPDF;
      // The log row and the receivable are committed together, so the poll does not find a slip
      // whose receivable was left unmarked.
      Transacao tr(c);
      GravarRetornoBoletoAPIWS(c, 0, conta.IDPK, "LOTE", resp, l.VencimentoFat);
      // Another TipoNF leaves this empty; it is then passed as NULL, and COALESCE keeps the
      // Cobranca already stored.
      std::string cobranca;
      if (p.TipoNF == "SAÍDA") cobranca = "BE";
      if (p.TipoNF == "SERVIÇO") cobranca = "BESE";
      // Stores the nosso número from the answer, not the one sent.
      Executa(c,
              "UPDATE CtrlFaturamento SET Cobranca = COALESCE(?, Cobranca), Emissao = ?, NossoNumero = ?, "
              "RemessaGerada = 'S', Pago = 'N', Instrucoes = ? WHERE NumeroVenda = ? AND CodEmpresa = ? AND NumeroFat = ?",
              {cobranca.empty() ? db::Value() : db::Value(cobranca), p.Hoje, resp.NossoNumero,
               InstrucoesDoRecebivel(l.Instrucoes), l.NumeroVenda, p.CodEmpresa, documento});
      tr.Commit();
      // Counted after the commit, so a row whose update throws is counted as a failure alone.
      ++r.Emitidos;
    } catch (const std::exception& e) {
      ++r.Falhas;
      r.Linhas.push_back("Fatura " + documento + ": " + e.what());
    }
  }
  // Written once, after the last row. A batch that takes its numbers from the counter, starts at
  // 10 and registers two of three slips stores 12.
  GravarContadores(c, conta.IDPK, std::nullopt, std::to_string(proximo));
}

// Registers a single slip and then, in one transaction, books it in the ledger if asked, logs it
// and advances the counter. A failed registration returns its answer before any of that.
ResultadoAvulsoAPI GerarBoletoAPIWS(db::Connection& c, const ContaBoleto& conta, const PedidoAvulsoAPI& p,
                                    prints::boleto::TFiscBoletoFCClass* fc) {
  ResultadoAvulsoAPI out;
  const int ultimo = InteiroDoTexto(conta.NossoNumeroFim);
  int proximo = InteiroDoTexto(conta.NossoNumeroProximo);
  // Restarts the numbering just before the range runs out: with a last number of 100, a next
  // number of 98 is still used, while 99 goes back to 1.
  if (ultimo - proximo <= 1) {
    GravarContadores(c, conta.IDPK, std::nullopt, std::string("1"));
    proximo = 1;
  }
  TEmitirBoletoRequest q;
  q.IdConfigBoleto = conta.IDPK;
  q.Origem = TOrigemBoletoAPIWS::obAvulso;
  q.NumeroDocumento = p.NumeroDocumento;
  q.NossoNumero = std::to_string(proximo);
  q.Valor = p.Valor;
  q.DataDocumento = p.Hoje;
  q.DataVencimento = p.Vencimento;
  q.EspecieDoc = "DM";
  q.Aceite = 'N';
  q.Mensagens = LinhasInstrucoes(p.Instrucoes, 5);
  if (p.Taxa) {
    q.ValorMoraJuros = JurosPorDia(*p.Taxa, p.Valor, 5, false);
    // Interest and fine start together on the day after the due date, as in the batch.
    q.DataMulta = q.DataMoraJuros = Date::FromSerial(p.Vencimento.Serial() + 1);
    q.PercentualMulta = conta.PercentualMulta;
    q.CodigoMulta = TTipoCodigoMultaBoleto::tcmPercentual;
  }
  LinhasJurosMulta(q, p.Vencimento);
  q.CodigoMoraJuros = CodigoMoraJurosRequest(conta.CodigoMoraJuros);
  q.SacadoNome = p.NomeSacado;
  q.SacadoDocumento = p.DocumentoSacado;
  // A payer who is not a registered client gets 0 in the file name, and the address fields stay
  // unfilled.
  const int cod = p.Cliente ? p.Cliente->CodCliente : 0;
  if (p.Cliente) Endereco(q, *p.Cliente, false);
  const std::string pasta = PastaRemessa(conta);
  // The file is named from the letters and digits of the document only: a
  // typed "/" or ".." cannot lead it out of the remittance folder.
  q.DestinoPDF = ComBarra(pasta) + "BLAV_API_" + std::to_string(cod) + "_" + text::LettersAndDigits(p.NumeroDocumento) + ".pdf";
  // Set before the call, so the caller knows the intended path even when the registration fails.
  out.DestinoPDF = q.DestinoPDF;
  if (!EmitirBoletoAPIWS(c, q, out.Resposta, fc)) return out;
  fs::create_directories(pasta);
  std::error_code ec;
  if (fs::exists(q.DestinoPDF, ec)) out.Resposta.PDFFileName = q.DestinoPDF;
  // From here to the commit the entries stand or fall together: an error in one keeps the counter
  // from moving on without its log row.
  Transacao tr(c);
  if (p.TipoLancamento != PedidoAvulsoAPI::Lancamento::Nenhum) {
    LancamentoLedger l;
    if (p.TipoLancamento == PedidoAvulsoAPI::Lancamento::Livre) {
      // A free entry has no bank account behind it, so a fixed bank number and name stand in its
      // place.
      l.NumBanco = kNumBancoLivre;
      l.Banco = "LANCAMENTO LIVRE";
    } else {
      l.NumBanco = p.NumBanco;
      l.CodBanco = p.CodBanco;
      l.Banco = p.Banco;
    }
    l.CodEmpresa = p.CodEmpresa;
    l.DataLanc = p.Hoje;
    l.DataVencto = p.Vencimento;
    l.NumDocumento = out.Resposta.NumeroDocumento;
    l.Codigo = "BOLETO AVULSO";
    l.Descricao = p.NomeSacado;
    l.Credito = p.Valor;
    // Booked unpaid: the payment poll writes off only an entry waiting for
    // its payment.
    l.Pago = "N";
    // Booked before the log row, which stores this ID to link the slip to its ledger entry.
    out.IdLancamento = LancarLedger(c, l);
  }
  GravarRetornoBoletoAPIWS(c, out.IdLancamento, conta.IDPK, "AVULSO", out.Resposta, p.Vencimento);
  GravarContadores(c, conta.IDPK, std::nullopt, std::to_string(proximo + 1));
  tr.Commit();
  // The registration stands whatever the mail does; a failure is not shown.
  std::error_code ec_pdf;
  // Runs after the commit, so sending the mail does not hold the transaction open. It needs an
  // account, a mailer, a registered client and a PDF that is really on disk.
  if (p.ContaEmail && p.Mail && p.Cliente && fs::exists(q.DestinoPDF, ec_pdf)) {
    try {
      EnviarBoletoAvulso(c, *p.Cliente, p.NumeroDocumento, q.DestinoPDF, conta, *p.ContaEmail, *p.Mail, p.CamposEmpresa);
    } catch (const std::exception&) {
      // The mailer belongs to the caller, so what the failed attempt left in it is cleared.
      p.Mail->Clear();
    }
  }
  return out;
}

// Asks the bank about up to 100 registered slips, oldest due date first, and writes off the paid
// ones. A slip comes up once it is at most five days from its due date, or past it, and has not
// been asked about in the last half hour. Returns true only when no error was counted.
bool ConsultarPagamentosBoletoAPIWS(db::Connection& c, int cod_empresa, TConsultaPagamentoAPIWSResultado& r) {
  r = TConsultaPagamentoAPIWSResultado{};
  if (cod_empresa <= 0) {
    r.Mensagem = "Código da empresa não informado.";
    return false;
  }
  // Fills the dates of the query title below and has no part in choosing the rows.
  const Date hoje = Date::Today();
  // The five days and the half hour run on the database's clock, the one
  // every workstation polling the company shares.
  const auto lista = Registros(c,
                               "SELECT FIRST 100 B.ID, B.IDCONFIGBOLETO, B.NUMERODOCUMENTO, B.NOSSONUMERO, "
                               "B.NOSSONUMEROCORRESP, B.DATAVENCIMENTO, B.DATACONSULTA FROM BOLETOSAPIWS B "
                               "INNER JOIN CONFIGBOLETOS C ON C.IDPK = B.IDCONFIGBOLETO WHERE C.CODEMPRESA = ? "
                               "AND B.SUCESSO = 'S' AND B.STATUS = 'REGISTRADO' AND B.ATIVO = 'S' "
                               "AND B.DATAVENCIMENTO <= DATEADD(5 DAY TO CURRENT_DATE) AND (B.DATACONSULTA IS NULL "
                               "OR B.DATACONSULTA <= DATEADD(-30 MINUTE TO CURRENT_TIMESTAMP)) "
                               "ORDER BY B.DATAVENCIMENTO, B.ID",
                               {cod_empresa});
  for (const Registro& row : lista) {
    ++r.TotalConsultados;
    const int id = row.Int("ID");
    const std::string documento = row.Text("NUMERODOCUMENTO");
    const std::string nosso = row.Text("NOSSONUMERO");
    const std::string corresp = row.Text("NOSSONUMEROCORRESP");
    // The bank is asked by its corresponding number when it gave one. The write-off further down
    // still uses our own number, the one stored on the receivable.
    const std::string chave = !corresp.empty() ? corresp : nosso;
    // With neither number there is nothing to ask by; the row counts as an error and the poll goes
    // on.
    if (chave.empty()) {
      ++r.TotalErros;
      continue;
    }
    try {
      TBoletoConfigBanco cfg;
      if (!CarregarConfigBoletoAPIWS(c, row.Int("IDCONFIGBOLETO"), cfg)) {
        ++r.TotalErros;
        continue;
      }
      TBoletoTituloData t;
      t.NumeroDocumento = documento;
      t.NossoNumero = chave;
      t.DataDocumento = t.DataProcessamento = t.DataVenc = hoje;
      t.EspecieDoc = "DM";
      t.Carteira = cfg.Credenciais.CarteiraPadrao;
      t.Aceite = 'N';
      // No PDF writer is lent, since a query writes no file.
      TBoletoOnlineGateway gateway(cfg, nullptr);
      TBoletoResposta resp = gateway.Executar(TBoletoOperacao::boConsultar, t, chave, "");
      // Stamped before the answer is examined, so an unpaid or failed slip also waits half an hour
      // before it is asked about again.
      Executa(c, "UPDATE BOLETOSAPIWS SET DATACONSULTA = CURRENT_TIMESTAMP WHERE ID = ?", {id});
      if (!resp.Sucesso) {
        ++r.TotalErros;
        r.Falhas.push_back("Fatura " + documento + ": " + resp.Mensagem);
        // The first failed answer ends the poll. The rows after it were not stamped, so they are
        // still eligible on the next call.
        break;
      }
      // No amount paid or credited means the slip is still open; it stays registered for a later
      // poll.
      if (resp.ValorPago <= 0 && resp.ValorCredito <= 0) continue;
      ++r.TotalPagos;
      // Banks may report just one of the two amounts: 0 paid and 98.50 credited become 98.50 for
      // both.
      if (resp.ValorPago <= 0) resp.ValorPago = resp.ValorCredito;
      if (resp.ValorCredito <= 0) resp.ValorCredito = resp.ValorPago;
      // A date counts as missing when it is zero, before the epoch or before 1900. Both flags are
      // taken before either date changes, so each gap is filled from what the bank sent; when both
      // are missing, they stay missing.
      const bool sem_pagto = resp.DataPagamento.time_since_epoch().count() <= 0 || DatePart(resp.DataPagamento).year < 1900;
      const bool sem_credito = resp.DataCredito.time_since_epoch().count() <= 0 || DatePart(resp.DataCredito).year < 1900;
      if (sem_pagto) resp.DataPagamento = resp.DataCredito;
      if (sem_credito) resp.DataCredito = resp.DataPagamento;
      TPagamentoBoletoResultado pr;
      if (ProcessarPagamentoBoleto(c, cod_empresa, nosso, documento, pr, resp.ValorPago, resp.DataPagamento)) {
        // A date still missing is stored as NULL instead of as the epoch.
        auto data = [](DateTime d) {
          return d.time_since_epoch().count() > 0 && DatePart(d).year >= 1900 ? db::Value(d) : db::Value();
        };
        // Closes the log row with STATUS 'PAGO' and ATIVO 'N', which takes it out of later polls.
        // This also happens when the receivable had already been written off.
        Executa(c,
                "UPDATE BOLETOSAPIWS SET STATUS = 'PAGO', ATIVO = 'N', DATACONSULTA = CURRENT_TIMESTAMP, "
                "DATAPAGAMENTO = ?, VALORPAGO = ?, DATACREDITO = ?, VALORCREDITO = ? WHERE ID = ?",
                {data(resp.DataPagamento), resp.ValorPago, data(resp.DataCredito), resp.ValorCredito, id});
        // A title already written off is counted apart and adds nothing to ValorTotalPago, so the
        // total shows what this poll wrote off.
        if (pr.JaBaixado) {
          ++r.TotalJaBaixados;
        } else {
          ++r.TotalBaixados;
          r.ValorTotalPago += resp.ValorPago;
        }
      } else {
        ++r.TotalErros;
        // The log row stays 'REGISTRADO', so the write-off is tried again once the half hour has
        // passed.
        r.Falhas.push_back("Fatura " + documento + ": " + pr.Mensagem);
      }
    } catch (const std::exception& e) {
      ++r.TotalErros;
      r.Falhas.push_back("Fatura " + documento + ": " + e.what());
      break;
    }
  }
  // One slip paid out of three reads "Consultados: 3 | Pagos: 1 | Baixados: 1 | Erros: 0"; the
  // already written off part appears only when its count is above zero.
  r.Mensagem = "Consultados: " + std::to_string(r.TotalConsultados) + " | Pagos: " + std::to_string(r.TotalPagos) +
               " | Baixados: " + std::to_string(r.TotalBaixados) +
               (r.TotalJaBaixados > 0 ? " | Já baixados: " + std::to_string(r.TotalJaBaixados) : std::string()) +
               " | Erros: " + std::to_string(r.TotalErros);
  return r.TotalErros == 0;
}

}  // namespace quinvo::billing
