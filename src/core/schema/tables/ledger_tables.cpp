#include "core/schema/table_def.h"

namespace quinvo::schema {

// Current account, receivables, cheques and deposits, revenue/expense/chart-of-accounts
// registries, banks, bank-slip settings and web-API slips, payment-link gateway.
void LedgerTables(TableList& out) {
  // The ledger entries: bank account, company, entry date, due date and payment date, document,
  // code and description, debit, credit, paid amount, additions, balance, transfer flag, history,
  // entry type, instalments, paid and confirmed flags, the sale, client, supplier or carrier, and
  // the chart-of-accounts code.
  out.push_back({
      .name = "ContaCorrente",
      .columns = {
          {"NumLancamento", "Integer"}, {"NumBanco", "Integer"}, {"CodBanco", "Char(8)"},
          {"CodEmpresa", "Integer"}, {"Banco", "Char(54)"}, {"DataLanc", "Date"},
          {"DataVencto", "Date"}, {"DataPagto", "Date"}, {"NumDocumento", "Char(54)"},
          {"Codigo", "Char(54)"}, {"Descricao", "Char(120)"}, {"Debito", "Float"},
          {"Credito", "Float"}, {"ValorPagto", "Float"}, {"Acrescimos", "Float"},
          {"Saldo", "Float"}, {"Transferido", "Char(1)"}, {"Historico", "Char(24)"},
          {"TipoLanc", "Char(1)"}, {"QtdeParcelas", "Integer"}, {"Pago", "Char(1)"},
          {"Confirmado", "Char(1)"}, {"NumeroVenda", "Integer"}, {"NumeroCli", "Integer"},
          {"CodFornecedor", "Integer"}, {"CodTransportadora", "Integer"}, {"IdPC", "Integer"},
          {"CodReduzido", "Integer"}, {"DescCodReduzido", "Char(54)"},
      },
      .trigger_column = "NumLancamento",
      .indexes = {
          {"ContaCorrente_IDX1", "NumLancamento"}, {"ContaCorrente_IDX2", "NumBanco"},
          {"ContaCorrente_IDX3", "CodBanco"}, {"ContaCorrente_IDX4", "CodEmpresa"},
          {"CONTACORRENTE_IDX5", "DATAVENCTO"},
          // The write-off of a bank return finds the entry by its document number.
          {"CONTACORRENTE_IDX6", "NUMDOCUMENTO"},
      },
  });

  // Future (scheduled) ledger entries.
  out.push_back({
      .name = "ContaCorrenteFut",
      .columns = {
          {"NumLancamento", "Integer"}, {"NumBanco", "Integer"}, {"CodBanco", "Char(8)"},
          {"CodEmpresa", "Integer"}, {"Banco", "Char(54)"}, {"DataLanc", "Date"},
          {"DataVencto", "Date"}, {"NumDocumento", "Char(54)"}, {"Codigo", "Char(54)"},
          {"Descricao", "Char(120)"}, {"Debito", "Float"}, {"Credito", "Float"}, {"Saldo", "Float"},
          {"Transferido", "Char(1)"}, {"TipoLanc", "Char(1)"}, {"IdPC", "Integer"},
          {"NumeroCli", "Integer"}, {"CodFornecedor", "Integer"},
      },
      .trigger_column = "NumLancamento",
      .indexes = {
          {"ContaCorrenteFut_IDX1", "NumLancamento"}, {"ContaCorrenteFut_IDX2", "NumBanco"},
          {"ContaCorrenteFut_IDX3", "CodBanco"}, {"ContaCorrenteFut_IDX4", "CodEmpresa"},
      },
  });

  // The document numbers and due dates of ledger entries.
  out.push_back({
      .name = "ContaCorrenteDoc",
      .columns = {
          {"NumLancamento", "Integer"}, {"CodEmpresa", "Integer"}, {"DataVencto", "Date"},
          {"NumDocumento", "Char(54)"},
      },
      .indexes = {
          {"ContaCorrenteDoc_IDX1", "NumLancamento"}, {"ContaCorrenteDoc_IDX2", "CodEmpresa"},
      },
  });

  // The document numbers and due dates of future ledger entries.
  out.push_back({
      .name = "ContaCorrenteDocFut",
      .columns = {
          {"NumLancamento", "Integer"}, {"CodEmpresa", "Integer"}, {"DataVencto", "Date"},
          {"NumDocumento", "Char(54)"},
      },
      .indexes = {
          {"ContaCorrenteDocFut_IDX1", "NumLancamento"}, {"ContaCorrenteDocFut_IDX2", "CodEmpresa"},
      },
  });

  // The observations of a ledger entry.
  out.push_back({
      .name = "ContaCorrenteObs",
      .columns = {
          {"NumLancamento", "Integer"}, {"Observacoes", "Blob sub_type 1 segment size 80"},
      },
  });

  // The monthly profit-and-loss figures per company and bank account, with mark-ups and their
  // variations.
  out.push_back({
      .name = "ContaCorrenteLucroPrej",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumBanco", "Integer"}, {"mes", "Integer"},
          {"ano", "Integer"}, {"mes_ano", "Char(8)"}, {"totaldesp", "Float"}, {"totalrec", "Float"},
          {"totalsaldo", "Float"}, {"markuprec", "Float"}, {"markupdesp", "Float"},
          {"saldolucroprej", "Float"}, {"oscmarkupdesp", "Blob sub_type 1 segment size 80"},
          {"oscmarkuprec", "Blob sub_type 1 segment size 80"},
          {"osclucroprej", "Blob sub_type 1 segment size 80"}, {"oscdespsinal", "Char(1)"},
          {"oscrecsinal", "Char(1)"}, {"osclucroprejsinal", "Char(1)"},
      },
  });

  // Work rows of the per-day ledger report.
  out.push_back({
      .name = "ContaCorrenteMovDia",
      .columns = {
          {"NumLancamento", "Integer"}, {"CodEmpresa", "Integer"}, {"DataVencto", "Date"},
          {"DataPagto", "Date"}, {"Valor", "Float"}, {"NumDocumento", "Char(54)"},
          {"Descricao", "Char(120)"}, {"IdPC", "Integer"}, {"DescricaoIdPC", "Char(54)"},
          {"ValorOriginal", "Float"}, {"Pago", "Char(1)"},
      },
  });

  // Work rows of the weekly summary of the ledger, with the day of the week.
  out.push_back({
      .name = "ContaCorrenteMovSem",
      .columns = {
          {"NumLancamento", "Integer"}, {"DataVencto", "Date"}, {"DataPagto", "Date"},
          {"Debito", "Float"}, {"Credito", "Float"}, {"ValorBaixado", "Float"},
          {"DiaSemana", "Integer"},
      },
  });

  // The monthly opening and closing balance of each bank account per company:
  // one row a month of a ledger (Saldo_IDX5 keeps two stations from each
  // creating it; the bank's code is in the key, so a bank whose code changed
  // starts new rows beside those of its old code).
  out.push_back({
      .name = "Saldo",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumBanco", "Integer"}, {"Mes", "Integer"},
          {"Ano", "Integer"}, {"CodBanco", "Char(8)"}, {"SaldoInicial", "Float"},
          {"Saldo", "Float"},
      },
      .indexes = {
          {"Saldo_IDX1", "CodEmpresa"}, {"Saldo_IDX2", "NumBanco"}, {"Saldo_IDX3", "Mes"},
          {"Saldo_IDX4", "Ano"}, {"Saldo_IDX5", "CodEmpresa, NumBanco, Mes, Ano, CodBanco", true},
      },
  });

  // The cheques received for sales.
  out.push_back({
      .name = "CtrlCheques",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroCli", "Integer"}, {"CodEmpresa", "Integer"},
          {"Banco", "Char(24)"}, {"Cheque", "Char(24)"}, {"Titular", "Char(54)"},
          {"Valor", "Float"}, {"Vencimento", "Date"},
      },
  });

  // The deposits received for sales.
  out.push_back({
      .name = "CtrlDepositos",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroCli", "Integer"}, {"CodEmpresa", "Integer"},
          {"Banco", "Char(24)"}, {"DataDeposito", "Date"}, {"Valor", "Float"},
      },
  });

  // The receivables of sales: collection method, issue, instalment number, due date and value,
  // remittance number and flag, payment, history, the bank's own number (NossoNumero) and the
  // instructions.
  out.push_back({
      .name = "CtrlFaturamento",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroCli", "Integer"}, {"CodEmpresa", "Integer"},
          {"Cobranca", "Char(8)"}, {"Emissao", "Date"}, {"DataPagto", "Date"},
          {"NumeroFat", "Char(16)"}, {"VencimentoFat", "Date"}, {"ValorFat", "Float"},
          {"NumRemessa", "Integer"}, {"RemessaGerada", "Char(1)"}, {"ValorPagto", "Float"},
          {"Pago", "Char(1)"}, {"Historico", "Char(24)"}, {"NossoNumero", "Char(24)"},
          {"Instrucoes", "Char(120)"},
      },
      .indexes = {
          {"CtrlFaturamento_IDX1", "NumeroVenda"}, {"CtrlFaturamento_IDX2", "NumeroCli"},
          {"CtrlFaturamento_IDX3", "CodEmpresa"},
          // ... and the receivable by its instalment number.
          {"CTRLFATURAMENTO_IDX4", "NUMEROFAT"},
      },
  });

  // The expense registry.
  out.push_back({
      .name = "CadDespesas",
      .columns = {
          {"CodDespesa", "Integer"}, {"Despesa", "Char(54)"},
      },
      .trigger_column = "CodDespesa",
  });

  // The revenue registry.
  out.push_back({
      .name = "CadReceitas",
      .columns = {
          {"CodReceita", "Integer"}, {"Receita", "Char(54)"},
      },
      .trigger_column = "CodReceita",
  });

  // The chart of accounts: code, description, reduced code and type.
  out.push_back({
      .name = "CadCodPlanoContas",
      .columns = {
          {"IdPC", "Integer"}, {"Codigo", "Char(24)"}, {"Descricao", "Char(24)"},
          {"CodReduzido", "Integer"}, {"DescCodReduzido", "Char(54)"}, {"Tipo", "Char(1)"},
      },
      .trigger_column = "IdPC",
  });

  // The payment methods.
  out.push_back({
      .name = "CadFormaPagto",
      .columns = {
          {"FormaPagto", "Char(32)"},
      },
  });

  out.push_back({
      .name = "CadEspecie",
      .columns = {
          {"Especie", "Char(40)"},
      },
  });

  // The banks and cash accounts of the ledger.
  out.push_back({
      .name = "CadBancos",
      .columns = {
          {"NumBanco", "Integer"}, {"CodBanco", "Char(8)"}, {"Banco", "Char(54)"},
      },
      .trigger_column = "NumBanco",
  });

  // A company's bank-slip settings per bank account: agency and account, beneficiary code,
  // agreement, modality, acceptance, wallet, own-number range and next number, CNAB layout and
  // remittance counters, print layout, fine and interest instructions, protest days, whether the
  // bank's web API is used, and the file layout version.
  out.push_back({
      .name = "ConfigBoletos",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumBanco", "Char(8)"}, {"Agencia", "Char(8)"},
          {"DigitoAg", "Char(8)"}, {"ContaCorrente", "Char(16)"}, {"DigitoCC", "Char(8)"},
          {"CodigoCedente", "Char(24)"}, {"Convenio", "Char(24)"}, {"Modalidade", "Char(8)"},
          {"Aceite", "Char(3)"}, {"Carteira", "Char(8)"}, {"Cedente", "Char(54)"},
          {"CPF_CNPJ", "Char(24)"}, {"AssociarNNNF", "Char(1)"}, {"NossoNumeroInicio", "Char(24)"},
          {"NossoNumeroFim", "Char(24)"}, {"NossoNumeroProximo", "Char(24)"},
          {"Layout", "Char(54)"}, {"NumRemessa", "Integer"}, {"NumSequencial", "Integer"},
          {"TipoImpRemessa", "Char(24)"}, {"TipoCarteira", "Char(12)"},
          {"LayOutImpressao", "Char(120)"}, {"RemessaAposImpressao", "Char(3)"},
          {"InstrucoesMultaAtraso", "Char(240)"}, {"AliquotaMultaAtraso", "Float"},
          {"CaminhoRemessa", "Char(1024)"}, {"DiasProtesto", "Integer"},
          {"AgruparRemessa", "Char(3)"}, {"CodigoTransmissao", "Char(24)"},
          {"UsarAPIWS", "Char(1)"}, {"SacadoAvalista", "Char(8)"}, {"CaracTitulo", "Char(24)"},
          {"DiasLimitePagto", "Integer"}, {"CodigoMoraJuros", "Char(24)"},
          {"PercentualMulta", "Float"}, {"LayoutVersaoArquivo", "Integer"},
      },
      .indexes = {
          {"ConfigBoletos_IDX1", "CodEmpresa"},
      },
  });

  // The web-API settings of a slip configuration (IDConfigBoleto holds the IDPK of its
  // ConfigBoletos row): environment, gateway mode, PIX key, certificate files and password, TLS
  // type, proxy and webhook.
  out.push_back({
      .name = "ConfigBoletosAPIWS",
      .columns = {
          {"ID", "Integer primary key"}, {"IDConfigBoleto", "Integer"},
          {"Descricao", "Varchar(120)"}, {"Ambiente", "Smallint"}, {"ModoGateway", "Smallint"},
          {"TipoInscricao", "Smallint"}, {"PixTipoChave", "Varchar(20)"},
          {"PixChave", "Varchar(120)"}, {"IndicadorPix", "Boolean"},
          // The certificate and proxy passwords and the webhook secret are kept
          // sealed: 205 characters hold the sealed form of a 120-character secret.
          {"CertPathpfx", "Varchar(1024)"}, {"CertPassword", "Varchar(205)"},
          {"CertPathcrt", "Varchar(1024)"}, {"CertPathkey", "Varchar(1024)"},
          {"sslType", "Varchar(20)"}, {"ProxyHost", "Varchar(120)"}, {"ProxyPort", "Varchar(10)"},
          {"ProxyUser", "Varchar(120)"}, {"ProxyPass", "Varchar(205)"},
          {"Webhookurl", "Varchar(512)"}, {"WebhookSecret", "Varchar(205)"}, {"Ativo", "Boolean"},
      },
      .pk = "ID",
      .indexes = {
          {"ConfigBoletosAPIWS_IDX1", "IDConfigBoleto"},
      },
  });

  // The OAuth credentials of a web-API setting (IDConfigBoletosAPIWS holds its ID): client id and
  // secret, scope, API key, software-house key, extra headers and the temporary token.
  out.push_back({
      .name = "ConfigBoletosAPICred",
      .columns = {
          {"ID", "Integer primary key"}, {"IDConfigBoletosAPIWS", "Integer"},
          // The client secret is kept sealed: 309 characters hold the sealed form of a
          // 200-character secret.
          {"ClientID", "Varchar(200)"}, {"ClientSecret", "Varchar(309)"}, {"Scope", "Varchar(400)"},
          {"APIKeyUser", "Varchar(200)"}, {"KeySoftwareHouse", "Varchar(20)"},
          {"ExtraHeaders", "Blob sub_type text"}, {"TokenTemporario", "Char(400)"},
      },
      .pk = "ID",
      .indexes = {
          {"ConfigBoletosAPICred_IDX1", "IDConfigBoletosAPIWS"},
      },
  });

  // The web-service credentials of a web-API setting (IDConfigBoletosAPIWS holds its ID): user,
  // password, company code and URL.
  out.push_back({
      .name = "ConfigBoletosWSCred",
      .columns = {
          {"ID", "Integer primary key"}, {"IDConfigBoletosAPIWS", "Integer"},
          // The password is kept sealed (the sealed form of a 120-character one).
          {"WSUsuario", "Varchar(120)"}, {"WSSenha", "Varchar(205)"},
          {"WSCodigoEmpresa", "Varchar(60)"}, {"WSUrl", "Varchar(512)"},
      },
      .pk = "ID",
      .indexes = {
          {"ConfigBoletosWSCred_IDX1", "IDConfigBoletosAPIWS"},
      },
  });

  // The slips registered through a bank's web API: ledger entry, configuration (IDCONFIGBOLETO
  // holds the IDPK of the ConfigBoletos row), origin, document and own numbers, the status code of
  // the answer, status and message, PIX code and QR-code file, PDF file, returned payload,
  // registration, query, write-off, cancellation, due, payment and credit dates and amounts, and
  // whether the slip is active.
  out.push_back({
      .name = "BOLETOSAPIWS",
      .columns = {
          {"ID", "Integer primary key"}, {"IDCONTACORRENTE", "Integer"},
          {"IDCONFIGBOLETO", "Integer"}, {"ORIGEM", "Char(10)"}, {"NUMERODOCUMENTO", "Char(50)"},
          {"NOSSONUMERO", "Char(50)"}, {"NOSSONUMEROCORRESP", "Char(100)"},
          {"CODIGOHTTP", "Integer"}, {"SUCESSO", "Char(1)"}, {"STATUS", "Char(30)"},
          {"MENSAGEM", "Char(500)"}, {"PIXEMV", "Blob sub_type text"},
          {"PIXQRCODEFILE", "Char(1024)"}, {"PDFFILENAME", "Char(1024)"},
          {"PAYLOADRETORNO", "Blob sub_type text"}, {"DATAREGISTRO", "Timestamp"},
          {"DATACONSULTA", "Timestamp"}, {"DATABAIXA", "Timestamp"},
          {"DATACANCELAMENTO", "Timestamp"}, {"DATAVENCIMENTO", "Date"},
          {"DATAPAGAMENTO", "Timestamp"}, {"VALORPAGO", "Float"}, {"DATACREDITO", "Timestamp"},
          {"VALORCREDITO", "Float"}, {"ATIVO", "Char(1)"},
      },
      .pk = "ID",
      .indexes = {
          {"BOLETOSAPIWS_IDX1", "IDCONTACORRENTE"}, {"BOLETOSAPIWS_IDX2", "NOSSONUMERO"},
          {"BOLETOSAPIWS_IDX3", "NOSSONUMEROCORRESP"}, {"BOLETOSAPIWS_IDX4", "NUMERODOCUMENTO"},
      },
  });

  // A company's payment-link gateway settings: URL and API key of the test and production
  // environments and which is active.
  out.push_back({
      .name = "ConfigPagarme",
      .columns = {
          {"IDPK", "Integer primary key"}, {"CodEmpresa", "Integer"},
          // The API keys are kept sealed: 709 characters hold the sealed form of a
          // 500-character key.
          {"URLHomolog", "Varchar(500)"}, {"APIKeyHomolog", "Varchar(709)"},
          {"URLProd", "Varchar(500)"}, {"APIKeyProd", "Varchar(709)"}, {"AmbienteAtivo", "Integer"},
      },
      .pk = "IDPK",
      .indexes = {
          {"ConfigPagarme_IDX1", "CodEmpresa"},
      },
  });
}

}  // namespace quinvo::schema
