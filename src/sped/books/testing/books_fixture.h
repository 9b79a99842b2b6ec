#pragma once
// What the fiscal books' tests share: a company settings string, the
// inputs of a March 2024 press, small sales and the reading of the files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec/codec.h"
#include "sped/books/efd_fiscal.h"

namespace quinvo::sped::books::testing_books {

// The company settings string of fields [1..] (field 0 unused), "|" between.
inline std::string TextoDosCampos(const std::vector<std::string>& f) {
  std::string s;
  for (size_t i = 1; i < f.size(); ++i) s += (i > 1 ? "|" : "") + f[i];
  return s;
}

// The test company's settings fields, f[n] field n (f[0] unused).
inline std::vector<std::string> CamposEmpresaTeste() {
  std::vector<std::string> f(92);
  f[1] = "1";
  f[2] = "COMERCIO DE PECAS EXEMPLO LTDA";
  f[3] = "PECAS EXEMPLO";
  f[4] = "11.222.333/0001-81";
  f[5] = "110042490114";
  f[8] = "SP";
  f[11] = "3550308";
  f[12] = "RUA DAS FLORES";
  f[13] = "100";
  f[15] = "CENTRO";
  f[16] = "01001000";
  f[17] = "11";
  f[18] = "33334444";
  f[35] = "1,65";
  f[36] = "7,60";
  f[37] = "1,65";
  f[38] = "7,60";
  return f;
}

inline std::string TextoEmpresaTeste() { return TextoDosCampos(CamposEmpresaTeste()); }

inline OpcoesSpedFiscal OpcoesMarco() {
  OpcoesSpedFiscal o;
  o.Inicio = "01/03/2024";
  o.Fim = "31/03/2024";
  o.ContribuinteIPI = "0 - Não";
  o.Versao = ItensVersaoLeiaute()[17];
  o.Finalidade = kItensFinalidade[0];
  o.Perfil = kItensPerfil[0];
  o.Atividade = kItensAtividade[1];
  o.TipoOperacao = "1 - Saída";
  o.Situacao = kItensSituacao[0];
  o.SubstitutoST = "1 - Não";
  o.PeriodoIPI = "0 - Mensal";
  o.VenctoICMS = "10/04/2024";
  o.CodPrazo = "1031";
  o.CodOcorrencia = "000";
  o.CodRFB = "1234";
  o.MesRef = "03/2024";
  o.MotivoInventario = kItensMotivo[0];
  return o;
}

// A scratch folder of the running test, below the system's temporary one:
// `prefixo`, the process id and the test's name.
inline std::filesystem::path PastaDoTeste(const std::string& prefixo) {
  return std::filesystem::temp_directory_path() /
         (prefixo + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The ICMS/IPI press form filled from `o`: the dates typed, each box's option
// handed to `escolhe` (which says whether it took), the RFB code typed. False,
// with the box named, at the first option not taken.
template <class Form, class Escolhe>
bool PreencheSpedFiscal(Form& f, const OpcoesSpedFiscal& o, Escolhe&& escolhe) {
  f.MaskEdit1->SetText(o.Inicio);
  f.MaskEdit2->SetText(o.Fim);
  f.MaskEdit3->SetText(o.VenctoICMS);
  f.MaskEdit4->SetText(o.MesRef);
  const std::pair<decltype(f.ComboBox1), std::string> escolhas[] = {
      {f.ComboBox11, o.ContribuinteIPI}, {f.ComboBox1, o.Versao},         {f.ComboBox2, o.Finalidade},
      {f.ComboBox3, o.Perfil},           {f.ComboBox4, o.Atividade},      {f.ComboBox8, o.TipoOperacao},
      {f.ComboBox9, o.Situacao},         {f.ComboBox5, o.SubstitutoST},   {f.ComboBox6, o.PeriodoIPI},
      {f.ComboBox7, o.CodPrazo},         {f.ComboBox10, o.CodOcorrencia}, {f.ComboBox12, o.MotivoInventario}};
  for (const auto& [c, v] : escolhas)
    if (!escolhe(c, v)) {
      ADD_FAILURE() << c->Name();
      return false;
    }
  f.Edit1->SetText(o.CodRFB);
  return true;
}

inline ItemSped Item(const std::string& produto, const std::string& unidade, const std::string& cfop,
                     const std::string& cst, const std::string& grupo = "1") {
  ItemSped i;
  i.CodGrupo = grupo;
  i.CodProduto = produto;
  i.Descricao = "PRODUTO " + produto;
  i.Unidade = unidade;
  i.ClasFiscal = "7318.15.00";
  i.CFOP = cfop;
  i.SitTributaria = cst;
  i.Quantidade = 2;
  i.ValorUnitItem = 50;
  i.ValorTotalItem = 100;
  i.AliquotaICMS = 18;
  i.ValorICMS = 18;
  i.Emissao = Date{2024, 3, 5};
  return i;
}

inline VendaSped Venda(int numero, const std::string& nfe, std::vector<ItemSped> itens) {
  VendaSped v;
  v.NumeroVenda = numero;
  v.NumeroNFe = nfe;
  v.Situacao = "NF";
  v.TotalICMS = 18;
  v.Cliente = ClienteSped{"CLIENTE EXEMPLO LTDA", "J", "99.888.777/0001-66", "110.042.490.114", "3550308", "",
                          "AVENIDA PAULISTA", "1000", "", "BELA VISTA"};
  for (size_t i = 0; i < itens.size(); ++i) itens[i].NumeroLanc = static_cast<int>(i + 1);
  v.Itens = std::move(itens);
  return v;
}

// The lines of a file written in the single-byte code page, as UTF-8.
inline std::vector<std::string> LinhasDoArquivo(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string s = codec::Decode(ss.str(), codec::CodePage::Win1252);
  std::vector<std::string> out;
  size_t b = 0;
  for (size_t e; (e = s.find("\r\n", b)) != std::string::npos; b = e + 2) out.push_back(s.substr(b, e - b));
  EXPECT_EQ(b, s.size()) << p << ": every line ends with CR LF";
  return out;
}
inline std::vector<std::string> Linhas(const std::filesystem::path& p) {
  EXPECT_TRUE(std::filesystem::exists(p)) << p;
  return LinhasDoArquivo(p);
}
inline std::vector<std::string> LinhasLista(const std::filesystem::path& p) { return Linhas(p); }

// The fields of a register line: [1] is the code, [2] the first field.
inline std::vector<std::string> Campos(const std::string& linha) {
  std::vector<std::string> out;
  std::string campo;
  std::istringstream in(linha);
  while (std::getline(in, campo, '|')) out.push_back(campo);
  return out;
}
inline std::vector<std::string> Todas(const std::vector<std::string>& l, const std::string& codigo) {
  std::vector<std::string> out;
  for (const auto& x : l)
    if (x.size() > 5 && x.substr(1, 4) == codigo) out.push_back(x);
  return out;
}
inline std::string Primeira(const std::vector<std::string>& l, const std::string& codigo) {
  auto t = Todas(l, codigo);
  return t.empty() ? std::string() : t[0];
}

// Block 9 agrees with the file: a 9900 per code with its count, 9999 the
// number of lines.
inline void ExpectBloco9(const std::vector<std::string>& l) {
  std::map<std::string, int> vistos, declarados;
  for (const auto& x : l) ++vistos[x.substr(1, 4)];
  for (const auto& x : Todas(l, "9900")) declarados[Campos(x)[2]] = std::stoi(Campos(x)[3]);
  EXPECT_EQ(vistos, declarados);
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(Campos(l.back())[1], "9999");
  EXPECT_EQ(std::stoi(Campos(l.back())[2]), static_cast<int>(l.size()));
}

}  // namespace quinvo::sped::books::testing_books
