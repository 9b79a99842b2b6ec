/*
 * Turns XML files of issued NF-e and CT-e documents into sales of the register. Both entry points
 * run Importa, which handles one file per transaction: a reader splits the text into documents and
 * a handler checks and stores each. An NF-e goes through DocumentoNFe to NovaVenda or, when the
 * sale exists, to VendaExistente; a CT-e is stored whole by DocumentoCTe. The helpers open no
 * transaction of their own and signal failure by throwing, which makes Importa roll the file back
 * and stop. Execucao carries the connection, the options and the state that lasts across files.
 */
#include "invoicing/register/data/issued_import.h"

#include <fstream>
#include <system_error>

#include "invoicing/register/events/cancel_event.h"
#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"
#include "invoicing/register/import/sale_rules.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/generator.h"
#include "platform/os/paths.h"
#include "sales/entry/data/xml_import_rows.h"
#include "sales/entry/xml/xml_import.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::invoicing::registro {

namespace fs = std::filesystem;
namespace sql = vendas::sql;

namespace {

using Linha = sql::Linha;

// A default DateTime stands for a date absent from the document, and is stored as null.
db::Value Dia(const DateTime& d) { return d == DateTime{} ? db::Value() : db::Value(DatePart(d)); }
db::Value Hora(const DateTime& d) {
  if (d == DateTime{}) return {};
  const DateTimeParts p = DecodeDateTime(d);
  return Time{p.hour, p.minute, p.second, 0};
}
db::Value Txt(const std::string& s) { return sql::TextoOuNulo(s); }

std::string Texto(const db::Value& v) { return v.IsNull() ? "" : std::string(text::Trim(v.ToText())); }

// The client of a document: found by its formatted tax id (or its upper-cased
// name without one), else registered when it has a name. 0 without either.
struct Cliente {
  int codigo = 0;
  std::string nome;
};

// A tax id that matches nobody does not fall back to the name: the client is then registered as
// new. When several clients match, the one with the lowest code is taken. The name returned is the
// registered one for a known client, and it is the one the sale stores.
Cliente ClienteImportacao(db::Connection& fb, const ClienteImportado& c, const std::string& nome_busca, bool nfe) {
  std::optional<Linha> l;
  if (!c.CPF_CNPJ.empty())
    l = sql::Primeira(fb, "SELECT CodCliente, Nome FROM CadClientes WHERE CPF_CNPJ = ? ORDER BY CodCliente",
                      {c.CPF_CNPJ});
  else if (!nome_busca.empty())
    l = sql::Primeira(fb, "SELECT CodCliente, Nome FROM CadClientes WHERE Nome = ? ORDER BY CodCliente", {nome_busca});
  if (l) return {static_cast<int>((*l)[0].ToInt64()), Texto((*l)[1])};
  if (nome_busca.empty()) return {};
  // Firebird generators work outside transactions, so a file that is rolled back leaves a gap in
  // the codes; no code is handed out twice.
  const int codigo = static_cast<int>(db::NextGeneratorValue(fb, "gen_cadclientes_id"));
  long long mun = 0;
  // A city code that is not a number, or is too large, is stored as 0 instead of failing the
  // import.
  try {
    mun = c.CodMunicipio_NF.empty() ? 0 : std::stoll(c.CodMunicipio_NF);
  } catch (const std::exception&) {
  }
  // The Suframa registration and the state registration indicator are filled from an NF-e only;
  // for a CT-e they stay null.
  sql::Executa(fb,
               "INSERT INTO CadClientes (CodCliente, Nome, InscSuframa, InscEstadual, CPF_CNPJ, IndInscEstadual, "
               "Tipo, UF_NF, Cep_NF, Endereco_NF, Numero_NF, Complemento_NF, Bairro_NF, Cidade_NF, CodMunicipio_NF, "
               "DDD1_NF, Fone1_NF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {codigo, c.Nome, nfe ? Txt(c.InscSuframa) : db::Value(), Txt(c.InscEstadual), Txt(c.CPF_CNPJ),
                nfe ? Txt(c.IndInscEstadual) : db::Value(), Txt(c.Tipo), Txt(c.UF_NF), Txt(c.Cep_NF),
                Txt(c.Endereco_NF), Txt(c.Numero_NF), Txt(c.Complemento_NF), Txt(c.Bairro_NF), Txt(c.Cidade_NF), mun,
                Txt(c.DDD1_NF), Txt(sql::Primeiros(c.Fone1_NF, 10))});
  return {codigo, c.Nome};
}

// The carrier's code, found by its CPF or CNPJ or registered.
int Transportadora(db::Connection& fb, const TransportadoraImportada& t) {
  // The CPF decides when present; the CNPJ is searched only without one.
  const auto l = !t.CPF.empty()
                     ? sql::Primeira(fb, "SELECT CodTransportadora FROM CadTransportadora WHERE CPF = ?", {t.CPF})
                     : sql::Primeira(fb, "SELECT CodTransportadora FROM CadTransportadora WHERE CNPJ = ?", {t.CNPJ});
  if (l) return static_cast<int>((*l)[0].ToInt64());
  const int codigo = static_cast<int>(db::NextGeneratorValue(fb, "gen_cadtransportadora_id"));
  sql::Executa(fb,
               "INSERT INTO CadTransportadora (CodTransportadora, Nome, CPF, CNPJ, Tipo, InscEstadual, Estado, "
               "Endereco, Cidade) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {codigo, t.Nome, Txt(t.CPF), Txt(t.CNPJ), Txt(t.Tipo), Txt(t.InscEstadual), Txt(t.Estado),
                Txt(t.Endereco), Txt(t.Cidade)});
  return codigo;
}

// Serves new and already stored sales alike, with NumeroVenda as the row's key.
void GravaChave(db::Connection& fb, int venda, const std::string& chave, const std::string& protocolo) {
  sql::GravaLinha(fb, "VendasChaveProtNFe", {{"NumeroVenda", venda}},
                  {{"ChaveAcesso", chave}, {"Protocolo", protocolo}});
}

// Items are stored under the fixed group "LANCLIVRE" instead of a registered product group. The
// descricao argument is handed on to ItemDaNFe: NovaVenda passes 240 and VendaExistente 30.
void GravaItem(db::Connection& fb, int venda, const nfe::TNFe& nf, const nfe::TDetCollectionItem& d,
               std::size_t descricao) {
  const ItemVendaImportado i = ItemDaNFe(nf, d, descricao);
  sql::Executa(fb,
               "INSERT INTO VendasItens (NumeroVenda, NumeroLanc, Emissao, CodGrupo, CodProduto, Descricao, Unidade, "
               "SitTributaria, ValorICMSRet, ClasFiscal, CFOP, Quantidade, AliquotaIPI, AliquotaICMS, ReducaoICMS, "
               "ValorUnitItem, ValorTotalItem, ValorICMS, ValorIPI, ValorPIS, ValorCofins) VALUES (?, ?, ?, "
               "'LANCLIVRE', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {venda, i.NumeroLanc, Dia(nf.Ide.dEmi), i.CodProduto, i.Descricao, Txt(i.Unidade), Txt(i.SitTributaria),
                i.ValorICMSRet, Txt(i.ClasFiscal), Txt(i.CFOP), i.Quantidade, i.AliquotaIPI, i.AliquotaICMS,
                i.ReducaoICMS, i.ValorUnitItem, i.ValorTotalItem, i.ValorICMS, i.ValorIPI, i.ValorPIS,
                i.ValorCOFINS});
  const nfe::TProd& p = d.Prod;
  // EXTIPI decides whether the import row exists; the declaration's data is added to that row and
  // not stored without it.
  if (!p.EXTIPI.empty()) {
    sql::Campos c{{"EXTIPI", p.EXTIPI}};
    if (p.DI.Count() > 0) {
      // The row has room for one import declaration, so the last one is kept: of three, the one at
      // index 2.
      const auto& di = p.DI.Items(p.DI.Count() - 1);
      c.insert(c.end(), {{"NumDocImp", Txt(di.nDi)},
                         {"DataDocImp", Dia(di.dDi)},
                         {"LocalDesembaraco", Txt(Maiusculas(di.xLocDesemb))},
                         {"UFDesembaraco", Txt(di.UFDesemb)},
                         {"DataDesembaraco", Dia(di.dDesemb)},
                         {"CodExportador", Txt(di.cExportador)}});
    }
    sql::GravaLinha(fb, "VendasItensImport",
                    {{"NumeroVenda", venda},
                     {"NumeroLanc", p.nItem},
                     {"CodGrupo", "LANCLIVRE"},
                     {"CodProduto", Maiusculas(Corte(p.cProd, 30))}},
                    c);
  }
  // An order number or additional text is enough to create the row; nItemPed alone is not.
  if (!p.xPed.empty() || !d.infAdProd.empty())
    sql::GravaLinha(fb, "VendasItensInfAdProd", {{"NumeroVenda", venda}, {"NumeroLanc", p.nItem}},
                    {{"xPed", Txt(Maiusculas(Corte(p.xPed, 16)))},
                     {"nItemPed", Txt(p.nItemPed)},
                     {"InfAdProd", Txt(Maiusculas(Corte(d.infAdProd, 500)))}});
}

// State of one import run, passed to every document handler. The connection and the options are
// held by reference, so both must outlive the run.
struct Execucao {
  db::Connection& fb;
  const OpcoesImportacaoXML& o;
  std::ofstream produtos;
  // Product keys already written to the products file. The set lasts for the whole run, so a
  // product found in several files is listed once.
  std::set<std::string> chaves_produtos;
  fs::path pasta_atual{};  // the company folder of the last document written
};

fs::path PastaDaVenda(const OpcoesImportacaoXML& o, const Date& emissao) {
  return paths::Ensure(paths::Resolve(PastaXMLEmpresa(o.pasta, emissao)));
}

// The text goes to a temporary file that then takes the final name, so a failed write does not
// leave a half-written document under that name.
void GravaArquivo(const fs::path& p, const std::string& s) {
  const fs::path tmp = p.string() + ".tmp";
  {
    // Binary mode keeps the line ends as they came. The inner block closes the stream before the
    // rename, as Windows does not rename a file held open this way.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << s;
    if (!f) throw Exception("Não foi possível gravar o arquivo " + p.string());
  }
  fs::rename(tmp, p);
}

// Stores an NF-e that has no sale yet. The number, the key and the installment count were checked
// by DocumentoNFe, and the rows belong to the transaction opened by Importa. The files, in
// contrast, are written directly as the function goes. The stored text comes in as guardado, while
// the file in the folder is written from the document's own l.xml.
void NovaVenda(Execucao& x, const NFeLida& l, const std::string& guardado, const Cliente& cli, const fs::path& origem) {
  db::Connection& fb = x.fb;
  const nfe::TNFe& nf = l.nfe;
  const auto& t = nf.Total.ICMSTot;
  const int venda = static_cast<int>(db::NextGeneratorValue(fb, "gen_vendas_id"));
  const std::string situacao = SituacaoImportada(nf);
  // The exit time falls back to the time part of dSaiEnt when hSaiEnt is absent, and is null when
  // both are.
  sql::Executa(fb,
               "INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroNFe, DataEmissao, DataSaida, "
               "HoraSaida, BaseCalcICMS, TotalICMS, BaseCalcICMSSB, TotalICMSSB, TotalIPI, TotalPIS, TotalCOFINS, "
               "TotalDesc, TotalProd, TotalGeral, ValorFrete, ValorSeguro, ValorODA, Situacao, TipoNF, Status) VALUES "
               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
               {venda, cli.codigo, x.o.cod_empresa, cli.nome, nf.Ide.nNF, Dia(nf.Ide.dEmi), Dia(nf.Ide.dSaiEnt),
                Hora(nf.Ide.hSaiEnt == DateTime{} ? nf.Ide.dSaiEnt : nf.Ide.hSaiEnt), double(t.vBC), double(t.vICMS),
                double(t.vBCST), double(t.vST), double(t.vIPI), double(t.vPIS), double(t.vCOFINS), double(t.vDesc),
                double(t.vProd), double(t.vNF), double(t.vFrete), double(t.vSeg), double(t.vOutro), situacao,
                nf.Ide.tpNF == dfe::tnSaida ? "S" : "E"});
  // A credit or debit note always gets its row; a kind the list does not
  // name leaves its Tipo empty.
  if (nf.Ide.finNFe == nfe::TFinalidadeNFe::fnCredito || nf.Ide.finNFe == nfe::TFinalidadeNFe::fnDebito)
    sql::GravaLinha(fb, "VendasNFCredDeb", {{"NumeroVenda", venda}}, {{"Tipo", Txt(TipoNotaCredDeb(nf))}});
  sql::GravaLinha(fb, "VendasXMLNFe", {{"NumeroVenda", venda}}, {{"XML", guardado}});
  // Only NatOperacao is known at this point; the CFOP is added to the same row once all items have
  // been compared.
  if (!sql::Primeira(fb, "SELECT NumeroVenda FROM VendasCodFiscalOP WHERE NumeroVenda = ?", {venda}))
    sql::Executa(fb, "INSERT INTO VendasCodFiscalOP (NumeroVenda, NatOperacao) VALUES (?, ?)",
                 {venda, sql::Primeiros(nf.Ide.natOp, 54)});

  // Transport.
  const nfe::TTransp& tr = nf.Transp;
  // Own transport is tested first and stored as its text; otherwise the carrier's code is stored
  // as text in the same column. With neither, no Transporte is written, but the vehicle and volume
  // data below still get a row.
  if (const auto proprio = TransporteProprio(tr.Transporta)) {
    sql::Executa(fb, "INSERT INTO VendasTransp (NumeroVenda, Transporte) VALUES (?, ?)", {venda, *proprio});
  } else if (const auto t2 = TransportadoraDaNFe(tr.Transporta)) {
    sql::Executa(fb, "INSERT INTO VendasTransp (NumeroVenda, Transporte) VALUES (?, ?)",
                 {venda, std::to_string(Transportadora(fb, *t2))});
  }
  sql::Campos frete{{"UFVeiculo", Txt(tr.veicTransp.UF)},
                    {"PlacaVeiculo", Txt(tr.veicTransp.placa)},
                    {"ANTT", Txt(tr.veicTransp.RNTC)}};
  const std::string conta = FreteConta(nf);
  // The freight payer is added only when known, so the column is otherwise left out of the write.
  if (!conta.empty()) frete.push_back({"FreteConta", conta});
  if (tr.Vol.Count() > 0) {
    // Of several volumes only the last one is stored; quantities and weights are not summed.
    const auto& v = tr.Vol.Items(tr.Vol.Count() - 1);
    frete.insert(frete.end(), {{"QuantidadeTransp", std::to_string(v.qVol)},
                               {"EspecieTransp", Txt(v.esp)},
                               {"MarcaTransp", Txt(v.marca)},
                               {"PesoBruto", TextoNumero(v.pesoB)},
                               {"PesoLiquido", TextoNumero(v.pesoL)}});
  }
  sql::GravaLinha(fb, "VendasTransp", {{"NumeroVenda", venda}}, frete);
  GravaChave(fb, venda, nf.procNFe.chDFe, nf.procNFe.nProt);
  if (!nf.InfAdic.infCpl.empty())
    sql::Executa(fb, "INSERT INTO VendasDadosAdicionais (NumeroVenda, DadosAdicionais) VALUES (?, ?)",
                 {venda, nf.InfAdic.infCpl});

  // The company's folder: the document's own bytes under its key, its DANFE
  // under its number; the source file copied beside them.
  const Date emissao = DatePart(nf.Ide.dEmi);
  const fs::path pasta = PastaDaVenda(x.o, emissao);
  x.pasta_atual = pasta;
  std::error_code ec;
  const std::string chave = nf.procNFe.chDFe;
  // Two prints may be left from before, one named after the source file and one after the invoice
  // number. The source name is cut at its first dot, so "nota.v2.xml" points to "nota.pdf". A file
  // that is not there just sets ec, which is not looked at.
  const std::string base = origem.filename().string();
  fs::remove(pasta / (base.substr(0, base.find('.')) + ".pdf"), ec);
  fs::remove(pasta / ("NFe" + std::to_string(nf.Ide.nNF) + ".pdf"), ec);
  const fs::path xml = pasta / (chave + "-nfe.xml");
  GravaArquivo(xml, l.xml);
  // Runs after GravaArquivo because the callback is given the path of the stored XML. Without a
  // callback no PDF is made.
  if (x.o.gera_pdf) x.o.gera_pdf(xml, situacao, pasta / ("NFe" + std::to_string(nf.Ide.nNF) + ".pdf"));

  // Installments, their entries and receivables.
  const int n = nf.Cobr.Dup.Count();
  const std::string numero = std::to_string(nf.Ide.nNF);
  // Installments count from 1 for NumeroParcela, while Items counts from 0.
  for (int i = 1; i <= n; ++i) {
    const auto& d = nf.Cobr.Dup.Items(i - 1);
    const std::string nfat = NumeroParcela(numero, i);
    sql::Executa(fb,
                 "INSERT INTO VendasFatura (NumeroVenda, NumeroFat, VencimentoFat, ValorFat) VALUES (?, ?, ?, ?)",
                 {venda, nfat, Dia(d.dVenc), double(d.vDup)});
    // The installment itself is stored in any case; this option governs the current account entry
    // and the receivable that follow.
    if (!x.o.conta_corrente) continue;
    // A bank entry needs both the bank account type and a bank number. Testing num_banco here is
    // also what allows it to be dereferenced below; otherwise the entry goes to kBancoLivre.
    const bool banco = x.o.conta == TipoContaCorrente::Banco && x.o.num_banco;
    sql::Executa(fb,
                 "INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, DataLanc, DataVencto, "
                 "NumDocumento, Codigo, Descricao, Debito, Credito, Pago, Saldo, Transferido, TipoLanc, QtdeParcelas) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, 'NF SAÍDA', ?, 0, ?, 'N', 0, 'N', 'S', ?)",
                 {banco ? *x.o.num_banco : kBancoLivre, banco ? Txt(x.o.cod_banco) : db::Value(),
                  banco ? x.o.banco : std::string("LANCAMENTO LIVRE"), x.o.cod_empresa, Dia(nf.Ide.dEmi),
                  Dia(d.dVenc), nfat, cli.nome, double(d.vDup), n});
    sql::Executa(fb,
                 "INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, CodEmpresa, Cobranca, Pago, Emissao, "
                 "NumeroFat, VencimentoFat, ValorFat) VALUES (?, ?, ?, 'D', 'N', ?, ?, ?, ?)",
                 {venda, cli.codigo, x.o.cod_empresa, Dia(nf.Ide.dEmi), nfat, Dia(d.dVenc), double(d.vDup)});
  }

  // Items; the CFOP of the largest one names the sale's operation.
  double maior = 0;
  std::string cfop;
  for (int i = 0; i < nf.Det.Count(); ++i) {
    const auto& d = nf.Det.Items(i);
    GravaItem(fb, venda, nf, d, 240);
    // The first item is taken whatever its value, so a CFOP is set even when all values are 0. The
    // strict comparison keeps the earlier item on a tie: with 100, 250 and 250 the second item's
    // CFOP wins.
    if (i == 0 || static_cast<double>(d.Prod.vProd) > maior) {
      cfop = d.Prod.CFOP;
      maior = d.Prod.vProd;
    }
    // The insert reports true only the first time a key is seen. Flushing after each line makes a
    // write error show up at the test below, which fails the file being imported.
    if (x.produtos.is_open() && x.chaves_produtos.insert(ChaveProduto(d)).second) {
      x.produtos << LinhaArquivoProdutos(nf, d) << std::flush;
      if (!x.produtos) throw Exception("Erro de gravação no arquivo " + x.o.arquivo_produtos->string());
    }
  }
  if (nf.Det.Count() > 0)
    sql::GravaLinha(fb, "VendasCodFiscalOP", {{"NumeroVenda", venda}}, {{"CodFiscalOP", cfop}});

  // The client's purchase figures: a fault here does not stop the import.
  try {
    const double total = t.vNF;
    const auto inf = sql::Primeira(
        fb, "SELECT DataPrimCompra, ValorMaiorCompra, ValorMaiorAcum FROM CadClientesInfCom WHERE CodCliente = ?",
        {cli.codigo});
    sql::Campos c{{"ValorUltCompra", total}, {"DataUltCompra", Dia(nf.Ide.dEmi)}};
    // The first purchase date moves back when an older invoice is imported later, and is set when
    // there was none.
    if (!inf || (*inf)[0].IsNull() || (*inf)[0].ToDate() > emissao) c.push_back({"DataPrimCompra", emissao});
    // With a stored maximum of 800, a total of 1000 replaces it together with its date. An equal
    // total changes neither, so the date stays that of the first purchase to reach the amount.
    if (!inf || (*inf)[1].IsNull() || (*inf)[1].ToDouble() < total) {
      c.push_back({"ValorMaiorCompra", total});
      c.push_back({"DataMaiorCompra", emissao});
    }
    // Filled just when empty; an existing accumulated maximum is left alone.
    if (!inf || (*inf)[2].IsNull()) c.push_back({"ValorMaiorAcum", total});
    sql::GravaLinha(fb, "CadClientesInfCom", {{"CodCliente", cli.codigo}}, c);
  } catch (const std::exception&) {
  }

  // The source file beside them (a failed copy is not an error).
  fs::copy_file(origem, pasta / origem.filename(), fs::copy_options::overwrite_existing, ec);
}

// Brings a stored sale up to date without rebuilding it: situation, status, key and XML are
// replaced, and items whose number is missing are added. Client, totals, installments and
// transport keep what was stored. No file is written and x.pasta_atual does not change.
void VendaExistente(Execucao& x, const NFeLida& l, const std::string& guardado, int venda) {
  db::Connection& fb = x.fb;
  const nfe::TNFe& nf = l.nfe;
  sql::Executa(fb, "UPDATE Vendas SET Situacao = ?, Status = 1 WHERE NumeroVenda = ?",
               {SituacaoReimportada(nf), venda});
  GravaChave(fb, venda, nf.procNFe.chDFe, nf.procNFe.nProt);
  sql::GravaLinha(fb, "VendasXMLNFe", {{"NumeroVenda", venda}}, {{"XML", guardado}});
  // The tax-reform groups of the items, read as the sale entry reads them.
  std::vector<sales::entry::ItemImportado> reforma;
  for (int i = 0; i < nf.Det.Count(); ++i) {
    const auto& d = nf.Det.Items(i);
    // An item is recognised by its number in the sale. One that is already there is skipped
    // entirely, so values edited since the first import survive.
    if (sql::Primeira(fb, "SELECT NumeroVenda FROM VendasItens WHERE NumeroVenda = ? AND NumeroLanc = ?",
                      {venda, d.Prod.nItem}))
      continue;
    GravaItem(fb, venda, nf, d, 30);
    // Read on the first missing item, and not at all when the sale has them all. The list runs
    // parallel to nf.Det, which is why the same index i is used for both.
    if (reforma.empty()) sales::entry::LerItensNFe(nf, {}, reforma);
    if (i >= static_cast<int>(reforma.size()) || !reforma[static_cast<std::size_t>(i)].ibscbs) continue;
    // These four columns identify the item in each tax table; the split below counts on them being
    // the first four of the returned row.
    const registries::sql::Columns chave = {{"NumeroVenda", venda},
                                            {"NumeroLanc", d.Prod.nItem},
                                            {"CodGrupo", std::string("LANCLIVRE")},
                                            {"CodProduto", Maiusculas(Corte(d.Prod.cProd, 16))}};
    for (auto& [tabela, colunas] :
         sales::entry::LinhasIBSCBSImportadas(fb, *reforma[static_cast<std::size_t>(i)].ibscbs, chave)) {
      // The register keeps the activity kind by its place in the model's
      // list (0 none) and leaves the ZFM credit kind empty without one.
      for (auto& [coluna, valor] : colunas) {
        // Replaces the value prepared for the sale entry before the row is written.
        if (coluna == "cAtivSN") valor = static_cast<int>(d.Prod.cAtivSN);
        if (coluna == "tpCredPresIBSZFM" &&
            d.Imposto.IBSCBS.gCredPresIBSZFM.tpCredPresIBSZFM == dfe::tcpNenhum)
          valor = db::Value();
      }
      // Everything after the four key columns is data. A key column added to chave means changing
      // the 4 in both ranges.
      sql::Campos campos(colunas.begin() + 4, colunas.end());
      sql::Campos k(colunas.begin(), colunas.begin() + 4);
      sql::GravaLinha(fb, tabela, k, campos);
    }
  }
}

// True when the document was written (new or brought up to date).
bool DocumentoNFe(Execucao& x, const NFeLida& l, const std::string& guardado, const fs::path& origem) {
  const nfe::TNFe& nf = l.nfe;
  // Documents without a number or key, or issued by another company, are passed over without an
  // error. These tests come before ClienteImportacao because that call may register a client.
  if (nf.Ide.nNF <= 0 || nf.procNFe.chDFe.empty()) return false;
  if (nf.Emit.CNPJCPF != x.o.cnpj_empresa) return false;
  // The key names the stored files: only 44 digits are taken.
  if (!ChaveArquivo(nf.procNFe.chDFe)) throw Exception("Chave de acesso inválida: " + nf.procNFe.chDFe);
  // No installment past the letter list: refused before anything is written.
  if (nf.Cobr.Dup.Count() > 0) NumeroParcela(std::to_string(nf.Ide.nNF), nf.Cobr.Dup.Count());
  const Cliente cli = ClienteImportacao(x.fb, ClienteDaNFe(nf.Dest), Maiusculas(nf.Dest.xNome), true);
  // A sale counts as the same document when client, company and NF-e number agree; the access key
  // is not compared.
  const auto existe = sql::Primeira(
      x.fb, "SELECT NumeroVenda FROM Vendas WHERE NumeroCli = ? AND CodEmpresa = ? AND NumeroNFe = ?",
      {cli.codigo, x.o.cod_empresa, nf.Ide.nNF});
  if (existe)
    VendaExistente(x, l, guardado, static_cast<int>((*existe)[0].ToInt64()));
  else
    NovaVenda(x, l, guardado, cli, origem);
  return true;
}

// Stores a CT-e as a sale with situation "CTE". Unlike an NF-e, one already in the register is
// left untouched and reported as not written.
bool DocumentoCTe(Execucao& x, const CTeLido& l, const fs::path& origem) {
  db::Connection& fb = x.fb;
  const cte::TCTe& c = l.cte;
  // Only CT-e of the production environment issued by this company are taken; the others are
  // passed over without an error.
  if (c.ide.nCT <= 0 || c.ide.tpAmb != dfe::taProducao || c.emit.CNPJ != x.o.cnpj_empresa) return false;
  if (!ChaveArquivo(c.procCTe.chDFe)) throw Exception("Chave de acesso inválida: " + c.procCTe.chDFe);
  // Called only for its exception: numbering the last installment fails if there are more than can
  // be numbered, before any row is written.
  if (c.infCTeNorm.cobr.dup.Count() > 0) NumeroParcela(std::to_string(c.ide.nCT), c.infCTeNorm.cobr.dup.Count());
  const Cliente cli = ClienteImportacao(fb, ClienteDoCTe(c.dest), Maiusculas(c.dest.xNome), false);
  if (sql::Primeira(fb, "SELECT NumeroVenda FROM Vendas WHERE CodEmpresa = ? AND NumeroCTe = ?",
                    {x.o.cod_empresa, c.ide.nCT}))
    return false;
  const auto [bc, icms] = ICMSDoCTe(c);
  const int venda = static_cast<int>(db::NextGeneratorValue(fb, "gen_vendas_id"));
  // The total of the service is stored as both TotalProd and TotalGeral, since a CT-e has no
  // product total of its own here.
  sql::Executa(fb,
               "INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Nome, NumeroCTe, DataEmissao, HoraSaida, "
               "BaseCalcICMS, TotalICMS, TotalProd, TotalGeral, Situacao, TipoNF, Status) VALUES (?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?, ?, 'CTE', 'S', 1)",
               {venda, cli.codigo, x.o.cod_empresa, cli.nome, c.ide.nCT, Dia(c.ide.dhEmi), Hora(c.ide.dhEmi), bc, icms,
                double(c.vPrest.vTPrest), double(c.vPrest.vTPrest)});
  sql::GravaLinha(fb, "VendasCodFiscalOP", {{"NumeroVenda", venda}}, {{"NatOperacao", sql::Primeiros(c.ide.natOp, 54)}});
  GravaChave(fb, venda, c.procCTe.chDFe, c.procCTe.nProt);
  const fs::path pasta = PastaDaVenda(x.o, DatePart(c.ide.dhEmi));
  x.pasta_atual = pasta;
  // The older prints of the document go; the XML is stored under its key.
  std::error_code ec;
  const std::string base = origem.filename().string();
  fs::remove(pasta / (base.substr(0, base.find('.')) + ".pdf"), ec);
  fs::remove(pasta / (std::to_string(c.ide.nCT) + ".pdf"), ec);
  const fs::path xml = pasta / (c.procCTe.chDFe + "-cte.xml");
  GravaArquivo(xml, l.xml);
  // The installments of a CT-e are stored just as current account entries, and only with this
  // option on; no VendasFatura or CtrlFaturamento rows are made.
  if (x.o.conta_corrente) {
    const int n = c.infCTeNorm.cobr.dup.Count();
    // As for the NF-e, the bank number is used only when it is present, and kBancoLivre otherwise.
    const bool banco = x.o.conta == TipoContaCorrente::Banco && x.o.num_banco;
    for (int i = 1; i <= n; ++i) {
      const auto& d = c.infCTeNorm.cobr.dup.Items(i - 1);
      // As the NF-e entries: a credit of "NF SAÍDA" with the client's name on the emission date.
      sql::Executa(fb,
                   "INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, DataLanc, DataVencto, "
                   "NumDocumento, Codigo, Descricao, Debito, Credito, Pago, Saldo, Transferido, TipoLanc, "
                   "QtdeParcelas) VALUES (?, ?, ?, ?, ?, ?, ?, 'NF SAÍDA', ?, 0, ?, 'N', 0, 'N', 'S', ?)",
                   {banco ? *x.o.num_banco : kBancoLivre, banco ? Txt(x.o.cod_banco) : db::Value(),
                    banco ? x.o.banco : std::string("LANCAMENTO LIVRE"), x.o.cod_empresa, Dia(c.ide.dhEmi),
                    Dia(d.dVenc), NumeroParcela(std::to_string(c.ide.nCT), i), cli.nome,
                    double(d.vDup), n});
    }
  }
  return true;
}

// Runs the files in the given order, with ler splitting a file's text into documents and doc
// storing one. It stops at the first failure: if the third of five files fails, the first two stay
// committed, the third is undone and reported by name, and the last two are not read.
template <class Ler, class Doc>
ResultadoImportacaoXML Importa(db::Connection& fb, const fs::path& pasta, const std::vector<std::string>& arquivos,
                               const OpcoesImportacaoXML& o, Ler ler, Doc doc) {
  Execucao x{fb, o, {}, {}};
  if (o.arquivo_produtos) {
    // A failure to create the folder is not tested here, because opening the file below then fails
    // and raises with the file's path. That exception is outside the loop, so it reaches the
    // caller instead of the result.
    std::error_code ec;
    fs::create_directories(o.arquivo_produtos->parent_path(), ec);
    x.produtos.open(*o.arquivo_produtos, std::ios::binary | std::ios::trunc);
    if (!x.produtos) throw Exception("Não foi possível criar o arquivo " + o.arquivo_produtos->string());
    x.produtos << CabecalhoArquivoProdutos();
  }
  ResultadoImportacaoXML r;
  for (const std::string& nome : arquivos) {
    if (o.progresso) o.progresso(nome);
    const fs::path origem = pasta / nome;
    fb.StartTransaction();
    try {
      // Becomes true once any document of the file was written. The call to doc stands to the left
      // of the ||, so the remaining documents are still processed after that.
      bool escrito = false;
      const std::string texto = LerArquivoImportado(origem.string());
      const auto documentos = ler(texto);
      // The sale keeps the file's text; a file of several documents keeps
      // each one's own.
      for (const auto& l : documentos) escrito = doc(x, l, documentos.size() == 1 ? texto : l.xml, origem) || escrito;
      fb.Commit();
      // Counts files, not documents: a file of three documents with one written adds 1 to
      // importados and nothing to ignorados.
      ++(escrito ? r.importados : r.ignorados);
      // Taken over after the commit, so the result names no folder from a file that failed.
      r.pasta_atual = x.pasta_atual;
    } catch (const std::exception& e) {
      // The exception may come from the commit itself, so the transaction is rolled back only if
      // it is still open.
      if (fb.InTransaction()) fb.Rollback();
      // The loop ends here, so the count of failures is at most 1.
      r.falhos = 1;
      r.arquivo_falho = nome;
      r.erro = e.what();
      break;
    }
  }
  return r;
}

}  // namespace

ResultadoImportacaoXML ImportarXMLNFeVenda(db::Connection& fb, const fs::path& pasta,
                                           const std::vector<std::string>& arquivos, const OpcoesImportacaoXML& o) {
  return Importa(fb, pasta, arquivos, o, LerNFesDoTexto,
                 [](Execucao& x, const NFeLida& l, const std::string& guardado, const fs::path& origem) {
                   return DocumentoNFe(x, l, guardado, origem);
                 });
}

ResultadoImportacaoXML ImportarXMLCTeVenda(db::Connection& fb, const fs::path& pasta,
                                           const std::vector<std::string>& arquivos, const OpcoesImportacaoXML& o) {
  // Works on a copy so that the caller's options stay as they are. Without a path in
  // arquivo_produtos, Importa does not open the products file; otherwise a CT-e run would empty
  // the one left by an NF-e run.
  OpcoesImportacaoXML cte = o;
  cte.arquivo_produtos.reset();
  // The text to be kept with the sale is dropped here: a CT-e's XML is stored as a file and not in
  // the database.
  return Importa(fb, pasta, arquivos, cte, LerCTesDoTexto,
                 [](Execucao& x, const CTeLido& l, const std::string&, const fs::path& origem) {
                   return DocumentoCTe(x, l, origem);
                 });
}

}  // namespace quinvo::invoicing::registro
