#include <iostream>

#include "core/data/md.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/prints/forms/edition_forms.h"
#include "sales/prints/forms/posicao_forms.h"
#include "sales/prints/sale_prints.h"
#include "sales/prints/service_orders.h"

namespace quinvo::sales::prints {

namespace {

namespace sql = vendas::sql;

std::string Valor(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }
std::string Texto(const db::Dataset& q, std::string_view campo) {
  const db::Field* f = q.FindField(campo);
  return f && !f->IsNull() ? text::TrimRight(f->AsString()) : std::string();
}

// The carrier of a stored transport text that is a carrier code.
std::optional<sql::Linha> Transportadora(db::Connection& c, const std::string& transporte) {
  if (transporte.empty() || TransporteFixo(transporte)) return std::nullopt;
  const std::optional<int64_t> cod = convert::TryParseInteger(transporte);
  if (!cod) return std::nullopt;
  return sql::Primeira(c, "SELECT Nome, Fantasia, DDD1, Fone1 FROM CadTransportadora WHERE CodTransportadora = ?",
                       {*cod});
}

std::string Fantasia(const sql::Linha& t) { return Valor(t[1]) + " - (" + Valor(t[2]) + ") " + Valor(t[3]); }

}  // namespace

void ImprimirOrdemServico(int via) {
  if (via != 1 && via != 2) return;
  try {
    EntradaOS e;
    e.pedido = EntradaDoPrograma();
    if (MD_Tb_Vend && MD_Tb_Vend->ZQyVendas->Active() && !MD_Tb_Vend->ZQyVendas->IsEmpty()) {
      e.NomeVenda = Texto(*MD_Tb_Vend->ZQyVendas, "Nome");
      if (const db::Field* f = MD_Tb_Vend->ZQyVendas->FindField("ValorFrete"); f && !f->IsNull())
        e.ValorFreteVenda = f->AsFloat();
    }
    if (MD) {
      db::Connection& c = *MD->ZConnection1;
      const int n = e.pedido.NumeroVendaAtual;
      if (const auto l = sql::Primeira(c, "SELECT PrazoEntrega, FatMinimo, FormaPagto, Impostos, Validade, NumeroNF, "
                                          "NumPedidoCli, Vendedor, Contato FROM VendasComp WHERE NumeroVenda = ?",
                                       {n})) {
        e.tem_comp = true;
        std::string* campos[] = {&e.PrazoEntrega, &e.FatMinimo, &e.FormaPagto, &e.Impostos, &e.Validade,
                                 &e.NumeroNF,     &e.NumPedidoCli, &e.Vendedor, &e.Contato};
        for (size_t i = 0; i < std::size(campos); ++i) *campos[i] = Valor((*l)[i]);
      }
      if (const auto l = sql::Primeira(c, "SELECT Observacao FROM VendasObs WHERE NumeroVenda = ?", {n}))
        e.Observacao = Valor((*l)[0]);
      if (const auto l = sql::Primeira(c, "SELECT Transporte FROM VendasTransp WHERE NumeroVenda = ?", {n})) {
        e.Transporte = Valor((*l)[0]);
        if (const auto t = Transportadora(c, e.Transporte)) e.transportadora = Fantasia(*t);
      }
    }
    if (via == 1) {
      const OrdemServicoImpressa os = PreencheOSSimples(e);
      MostraImpressao(MontaOS(os), os.titulo_relatorio);
      return;
    }
    const std::string leiaute = vendas::CampoCustomizacao(13);
    if (leiaute == "Leiaute Atual" || leiaute.empty()) {
      const OrdemServicoImpressa os = PreencheOSAtual(e);
      MostraImpressao(MontaOS(os), os.titulo_relatorio);
    }
    if (leiaute == "Leiaute Novo") {
      const OrdemServicoImpressa os = PreencheOSNova(e);
      MostraImpressao(MontaOS(os), os.titulo_relatorio);
    }
  } catch (const std::exception& ex) {
    std::cerr << "Erro ao gerar a Impressão: " << ex.what() << '\n';
    ui::ShowMessage("Erro ao gerar a Impressão!");
  }
}

void ReimprimirPedido(const db::Dataset& v) {
  try {
    if (!MD) throw Exception("O banco de dados não está aberto.");
    db::Connection& c = *MD->ZConnection1;
    const std::string cust = vendas::TextoCustomizacao;
    const bool nova = vendas::CampoCustomizacao(13) == "Leiaute Novo";
    PedidoGravado g;
    auto inteiro = [&](const char* campo) {
      const db::Field* f = v.FindField(campo);
      return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
    };
    auto real = [&](const char* campo) {
      const db::Field* f = v.FindField(campo);
      return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    g.NumeroVenda = inteiro("NumeroVenda");
    g.NumeroPedOS = inteiro("NumeroPedOS");
    g.DataEmissao = Texto(v, "DataEmissao");
    g.NumeroNFe = Texto(v, "NumeroNFe");
    if (g.NumeroNFe == "0") g.NumeroNFe.clear();
    g.TotalDesc = real("TotalDesc");
    g.TotalIPI = real("TotalIPI");
    g.TotalICMS = real("TotalICMS");
    g.TotalGeral = real("TotalGeral");
    g.ValorFrete = real("ValorFrete");
    g.AliquotaISS = Texto(v, "AliquotaISS");
    g.TotalServ = Texto(v, "TotalServ");
    g.AliquotaINSS = Texto(v, "AliquotaINSS");
    g.TotalINSS = Texto(v, "TotalINSS");
    {
      db::Query q;
      q.SetConnection(&c);
      q.SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = :Par0");
      q.ParamByName("Par0")->SetAsInteger(inteiro("NumeroCli"));
      q.Open();
      ClienteImpressao& k = g.cliente;
      std::pair<std::string*, const char*> campos[] = {
          {&k.CodCliente, "CodCliente"}, {&k.Nome, "Nome"}, {&k.CPF_CNPJ, "CPF_CNPJ"},
          {&k.InscEstadual, "InscEstadual"}, {&k.Endereco_NF, "Endereco_NF"}, {&k.Numero_NF, "Numero_NF"},
          {&k.Complemento_NF, "Complemento_NF"}, {&k.Bairro_NF, "Bairro_NF"}, {&k.Cidade_NF, "Cidade_NF"},
          {&k.UF_NF, "UF_NF"}, {&k.Cep_NF, "Cep_NF"}, {&k.DDD1_NF, "DDD1_NF"}, {&k.Fone1_NF, "Fone1_NF"},
          {&k.DDD2_NF, "DDD2_NF"}, {&k.Fone2_NF, "Fone2_NF"}, {&k.Fax_NF, "Fax_NF"}};
      if (!q.IsEmpty())
        for (auto& [dest, campo] : campos) *dest = Texto(q, campo);
    }
    {
      db::Query q;
      q.SetConnection(&c);
      q.SQL.Add("SELECT *");
      q.SQL.Add("FROM VendasItens");
      q.SQL.Add("WHERE");
      q.SQL.Add("NumeroVenda = :Par0");
      q.SQL.Add(nova ? "Order By Emissao" : "Order By NumeroLanc");
      q.ParamByName("Par0")->SetAsInteger(g.NumeroVenda);
      q.Open();
      auto real_q = [&q](const char* campo) {
        const db::Field* f = q.FindField(campo);
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
      };
      for (q.First(); !q.Eof(); q.Next()) {
        ItemPedido i;
        i.CodGrupo = Texto(q, "CodGrupo");
        i.CodProduto = Texto(q, "CodProduto");
        i.Descricao = Texto(q, "Descricao");
        i.Unidade = Texto(q, "Unidade");
        i.PrazoEntrega = Texto(q, "PrazoEntrega");
        i.Quantidade = real_q("Quantidade");
        i.ValorUnitItem = real_q("ValorUnitItem");
        i.ValorTotalItem = real_q("ValorTotalItem");
        i.ValorIPIVenda = real_q("ValorIPI");
        i.ValorICMSVenda = real_q("ValorICMS");
        g.descontos.push_back(real_q("Desconto"));
        g.itens.push_back(std::move(i));
      }
    }
    if (const auto l = sql::Primeira(c, "SELECT PrazoEntrega, FatMinimo, FormaPagto, Impostos, Validade, NumeroNF, "
                                        "NumPedidoCli, Vendedor, Contato FROM VendasComp WHERE NumeroVenda = ?",
                                     {g.NumeroVenda})) {
      g.tem_comp = true;
      std::string* campos[] = {&g.PrazoEntrega, &g.FatMinimo, &g.FormaPagto,   &g.Impostos, &g.Validade,
                               &g.NumeroNF,     &g.NumPedidoCli, &g.Vendedor, &g.Contato};
      for (size_t i = 0; i < std::size(campos); ++i) *campos[i] = Valor((*l)[i]);
    }
    if (const auto l = sql::Primeira(c, "SELECT Observacao FROM VendasObs WHERE NumeroVenda = ?", {g.NumeroVenda})) {
      g.tem_obs = true;
      g.Observacao = Valor((*l)[0]);
    }
    if (const auto l = sql::Primeira(c, "SELECT Transporte, PesoBruto, PesoLiquido, FreteConta FROM VendasTransp "
                                        "WHERE NumeroVenda = ?",
                                     {g.NumeroVenda})) {
      g.tem_transp = true;
      g.Transporte = Valor((*l)[0]);
      g.PesoBruto = Valor((*l)[1]);
      g.PesoLiquido = Valor((*l)[2]);
      g.FreteConta = Valor((*l)[3]);
      if (const auto t = Transportadora(c, g.Transporte)) {
        g.transportadora_fantasia = Fantasia(*t);
        g.transportadora_nome = Valor((*t)[0]);
      }
    }
    // The current layout loads only the file named in the settings.
    g.logo = nova ? LogoOrcPed(TextoEmpresa, CodEmpresaAtual) : CarregaImagem(ExtraiCampo(26, "|", TextoEmpresa));
    const PedidoImpresso p = PreencheReimpressao(g, TextoEmpresa, cust, nova);
    MostraImpressao(MontaPedido(p), p.titulo_relatorio);
    // The Quelvix edition: the analysis certificate of each item.
    if (vendas::CampoCustomizacao(1) == "Quelvix" && sql::ExisteTabela(c, "VendasItensCert_QW") &&
        sql::Primeira(c, "SELECT FIRST 1 1 FROM VendasItensCert_QW WHERE NumeroVenda = ?", {g.NumeroVenda})) {
      db::Query& cli = *MD->ZQyCadClientes;
      cli.Close();
      cli.SQL.Clear();
      cli.SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = :Par0");
      cli.ParamByName("Par0")->SetAsInteger(inteiro("NumeroCli"));
      cli.Open();
      ImprimirCertificadosDaVenda(g.NumeroVenda);
      cli.Close();
    }
  } catch (const std::exception& ex) {
    throw Exception(std::string("Não foi possível gerar o relatório\r\r") + ex.what());
  }
}

namespace {
const bool kReimpressao = (TPosicaoListaForm::ReimpressaoPedido =
                               [] {
                                 if (MD_Tb_Vend) ReimprimirPedido(*MD_Tb_Vend->ZQyVendas);
                               },
                           true);
}  // namespace

}  // namespace quinvo::sales::prints
