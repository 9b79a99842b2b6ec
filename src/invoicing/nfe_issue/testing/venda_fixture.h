#pragma once
// A sale ready for the NF-e build: a normal-regime company in São Paulo, a
// contributor client in the same state, two items of CST 000; tests change
// what their case needs.
#include <string>
#include <vector>

#include "invoicing/nfe_issue/venda_nfe.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/crypto/cert_store.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/os/paths.h"

namespace quinvo::invoicing::test {

// The serial of the test company's certificate in the store, and its
// password (accented, as a user may type it).
inline std::string SerieCertificado;
inline const std::string kSenhaCertificado = "sénha-çertificado";

// Puts the test company's certificate into the store of the current root
// folder and sets the component to read the store.
inline void PreparaCertificado(nfe::TFiscNFe& comp) {
  const auto& pki = crypto::testing::TestPki::Shared();
  auto pfx = pki.Pfx(pki.company(), kSenhaCertificado);
  crypto::PfxFolderStore loja(paths::Sub("Certificados") / "My");
  SerieCertificado = loja.Import(std::string(pfx.begin(), pfx.end()), kSenhaCertificado).pfx_file.stem();
  comp.Configuracoes().Geral().SetSSLLib(dfe::libWinCrypt);
}

// Puts a certificate of the test company that expired two days ago into the
// store of the current root folder (password "1234"); returns its serial.
inline std::string InstalaCertificadoVencido() {
  const auto& pki = crypto::testing::TestPki::Shared();
  crypto::testing::CertSpec vencido;
  vencido.cn = "EMPRESA VENCIDA LTDA:11222333000181";
  vencido.not_before_days = -400;
  vencido.not_after_days = -2;
  auto pfx = pki.Pfx(pki.Issue(vencido), "1234");
  crypto::PfxFolderStore loja(paths::Sub("Certificados") / "My");
  return loja.Import(std::string(pfx.begin(), pfx.end()), "1234").pfx_file.stem();
}

struct Empresa {
  std::vector<std::string> campos = std::vector<std::string>(116);
  Empresa() {
    Campo(1, "1");
    Campo(2, "Comercio de Pecas Exemplo Ltda");
    Campo(3, "Pecas Exemplo");
    Campo(4, "11.222.333/0001-81");
    Campo(5, "110.042.490.114");
    Campo(8, "SP");
    Campo(9, "35");
    Campo(10, "Sao Paulo");
    Campo(11, "3550308");
    Campo(12, "Rua das Flores");
    Campo(13, "100");
    Campo(15, "Centro");
    Campo(16, "01001000");  // as CadEmpresas.Cep holds it
    Campo(17, "11");
    Campo(18, "3333-4444");
    Campo(32, "1");
    Campo(33, "2 - HOMOLOGAÇÃO");
    Campo(34, "4.0-V400");
    Campo(35, "1,65");
    Campo(36, "7,60");
    Campo(50, "Retrato");
    Campo(52, "Não");
    Campo(101, "Sim");
    Campo(87, "1");
    Campo(88, kSenhaCertificado);
    Campo(89, SerieCertificado);
  }
  void Campo(int n, std::string v) { campos[static_cast<size_t>(n - 1)] = std::move(v); }
  std::string Texto() const {
    std::string t;
    for (size_t i = 0; i < campos.size(); ++i) t += (i ? "|" : "") + campos[i];
    return t;
  }
};

inline ItemVendaNFe Item(int lanc, double qtde, double unit, const std::string& cst = "000") {
  ItemVendaNFe it;
  it.NumeroLanc = lanc;
  it.CodGrupo = "1";
  it.CodProduto = "P" + std::to_string(lanc);
  it.Descricao = "Produto de teste " + std::to_string(lanc);
  it.CodBarras = "7891234567895";
  it.Unidade = "UN";
  it.CodSitTrib = cst;
  it.NCM = "7318.15.00";
  it.CFOP = "5.102";
  it.Quantidade = qtde;
  it.ValorUnitItem = unit;
  it.ValorTotalItem = qtde * unit;
  it.AliquotaICMSVenda = 18;
  it.modBC_NFe = "3";
  it.CSTIPI_NFe = "53";
  it.cEnqIPI_NFe = "999";
  it.CSTPISCOFINS_NFe = "01";
  return it;
}

// The sales settings string (54 fields) with field `n` set to `valor`.
inline std::string Customizacao(int n, const std::string& valor) {
  std::string t;
  for (int i = 1; i <= 54; ++i) t += (i > 1 ? "|" : "") + (i == n ? valor : std::string());
  return t;
}

inline VendaNFe Venda(const Empresa& e = Empresa()) {
  VendaNFe v;
  v.TextoEmpresa = e.Texto();
  v.TextoCustomizacao = std::string(53, '|');
  v.CodEmpresa = 1;
  v.CRT = 3;
  v.NumeroDocumentoVenda = "1234";
  v.Agora = EncodeDateTime(2026, 3, 10, 10, 20, 30);
  v.Finalidade = "1-NFE NORMAL";
  v.IndPresenca = "1-OPERAÇÃO PRESENCIAL";
  v.FretePorConta = "9-SEM FRETE";
  v.FormaPagamento = "01-DINHEIRO";
  v.RespTecCNPJ = "11222333000181";
  v.RespTecContato = "Suporte Quinvo";
  v.RespTecEmail = "suporte@quinvo.com.br";
  v.RespTecFone = "1133334444";
  auto& c = v.Cliente;
  c.CodCliente = 10;
  c.Tipo = "J";
  c.CPF_CNPJ = "99.888.777/0001-66";
  c.Nome = "Cliente Exemplo Ltda";
  c.Endereco_NF = "Avenida Paulista";
  c.Numero_NF = "1000";
  c.Bairro_NF = "Bela Vista";
  c.CodMunicipio_NF = "3550308";
  c.Cidade_NF = "Sao Paulo";
  c.UF_NF = "SP";
  c.Cep_NF = "01310-100";
  c.IndInscEstadual = "1-CONTRIBUINTE DE ICMS";
  c.InscEstadual = "110.042.490.114";
  v.Itens = {Item(1, 2, 50), Item(2, 1, 100)};
  v.ValorTotalProdutos = "200,00";
  v.ValorTotalNF = "200,00";
  // The calculation screen's totals of the two items at 18%.
  v.BaseICMS = "200,00";
  v.ValorICMS = "36,00";
  v.ValorTotalProdutosNFe = 200;
  v.MaiorValorItemNFe = 100;
  v.NatOperacao = [](const std::string& cfop) { return cfop == "5.102" ? "VENDA DE MERCADORIA" : ""; };
  return v;
}

}  // namespace quinvo::invoicing::test
