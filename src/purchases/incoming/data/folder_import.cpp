// The document models first: they name a member "emit", a word Qt defines.
#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"
#include "invoicing/register/import/sale_rules.h"

#include "purchases/incoming/data/folder_import.h"

#include <set>

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "dfe/codes/conversions.h"
#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"
#include "nfe/codes/conversions.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/os/atomic_file.h"
#include "purchases/incoming/cte_entry.h"
#include "purchases/incoming/data/nfe_entry_store.h"
#include "platform/base/text.h"
#include "dfe/validators/formatters.h"
#include "registries/common/sql_rows.h"

// Qt's keyword, defined by the headers above, would eat the member's name.
#ifdef emit
#undef emit
#endif

namespace quinvo::purchases {

namespace sql = registries::sql;
namespace reg = invoicing::registro;
namespace fs = std::filesystem;

namespace {

std::string Digitos(std::string_view t) {
  std::string s;
  for (char ch : t)
    if (ch >= '0' && ch <= '9') s += ch;
  return s;
}

std::string Mascara(const std::string& d) { return dfe::FiscValidador::FormatarCNPJouCPF(d); }

std::string U(const std::string& s) { return reg::Maiusculas(s); }

// The issuer's address as the registries store it.
struct Emitente {
  std::string id, xNome, xFant, UF, xLgr, nro, xCpl, xBairro, xMun, fone;
  int CEP = 0;
};

// Finds the partner by its formatted CNPJ or CPF, or appends it; its code
// and the name the register shows (trade name, else name).
struct Parceiro {
  int codigo = 0;
  std::string nome;
};

Parceiro AchaOuCria(db::Connection& c, const std::string& tabela, const std::string& chave, int largura_nome,
                    int largura_endereco, const Emitente& e) {
  const std::string doc = Mascara(e.id);
  const bool cpf = e.id.size() == 11;
  const std::string coluna = cpf ? "CPF" : "CNPJ";
  if (auto r = sql::First(c, "SELECT " + chave + ", Fantasia, Nome FROM " + tabela + " WHERE " + coluna + " = ?",
                          {doc})) {
    const std::string fantasia = text::Trim(sql::Text((*r)[1]));
    return {sql::Int((*r)[0]), fantasia.empty() ? text::Trim(sql::Text((*r)[2])) : fantasia};
  }
  // The postal code keeps its eight digits and an eleven-digit phone stays
  // whole.
  const std::string cep = e.CEP > 0 ? convert::FormatInteger(e.CEP) : std::string();
  const std::string cep8 = cep.empty() ? cep : std::string(cep.size() < 8 ? 8 - cep.size() : 0, '0') + cep;
  const std::string fone = Digitos(e.fone);
  Parceiro p;
  p.codigo = sql::Insert(c, tabela,
                         {{"Nome", utf8::Left(U(e.xNome), largura_nome)},
                          {"Fantasia", e.xFant.empty() ? db::Value() : db::Value(utf8::Left(U(e.xFant), largura_nome))},
                          {"CPF", cpf ? doc : std::string()},
                          {"CNPJ", cpf ? std::string() : doc},
                          {"Tipo", cpf ? "F" : "J"},
                          {"Estado", utf8::Left(e.UF, 2)},
                          {"Cep", cep8},
                          {"Endereco", utf8::Left(U(e.xLgr), largura_endereco)},
                          {"Numero", utf8::Left(U(e.nro), 8)},
                          {"Complemento", utf8::Left(U(e.xCpl), 20)},
                          {"Bairro", utf8::Left(U(e.xBairro), 24)},
                          {"Cidade", utf8::Left(U(e.xMun), 24)},
                          {"DDD1", fone.substr(0, std::min<size_t>(2, fone.size()))},
                          {"Fone1", fone.size() > 2 ? fone.substr(2, 10) : std::string()}},
                         chave);
  p.nome = utf8::Left(U(e.xFant.empty() ? e.xNome : e.xFant), largura_nome);
  return p;
}

// The ICMS of the items: every item, or with the CST 10 rule only the items
// that carry an own credit.
double SomaICMS(const nfe::TNFe& n, bool sem_credito_cst10) {
  const std::string crt = nfe::CRTToStr(n.Emit.CRT);
  double v = 0;
  for (int i = 0; i < n.Det.Count(); ++i) {
    const auto& icms = n.Det.Items(i).Imposto.ICMS;
    bool conta = true;
    if (sem_credito_cst10) {
      if (crt == "3")
        conta = dfe::CSTICMSToStr(icms.CST) != "10";
      else if (crt == "1" || crt == "2")
        conta = dfe::CSOSNIcmsToStr(icms.CSOSN) != "202";
      else
        conta = false;
    }
    if (conta) v += static_cast<double>(icms.vICMS);
  }
  return v;
}

void CopiaArquivo(const std::string& texto, const fs::path& destino) {
  std::error_code ec;
  fs::create_directories(destino.parent_path(), ec);
  if (!os::WriteFileAtomic(destino, texto))
    throw Exception("Não foi possível gravar o arquivo " + destino.filename().string() + "!");
}

struct Execucao {
  db::Connection& c;
  int empresa;
  const OpcoesPasta& o;
  ResultadoPasta r;
  std::set<std::string> chaves_produtos;
  std::string produtos;

  void NFe(const std::string& texto) {
    const auto docs = reg::LerNFesDoTexto(texto);
    sql::Transaction t(c);
    int importados = 0, ignorados = 0;
    std::string linhas;
    std::set<std::string> chaves = chaves_produtos;
    for (const auto& lida : docs) {
      const nfe::TNFe& n = lida.nfe;
      if (n.Ide.nNF <= 0 || n.Ide.tpAmb != dfe::taProducao) {
        ++ignorados;
        continue;
      }
      const NFeEntrada e = NFeEntradaDe(n, lida.xml);
      if (n.Dest.CNPJCPF != o.cnpj_empresa) {
        ++ignorados;
      } else {
        const auto& ee = n.Emit.EnderEmit;
        const Parceiro f = AchaOuCria(c, "CadFornecedores", "CodFornecedor", 54, 54,
                                      {Digitos(n.Emit.CNPJCPF), n.Emit.xNome, n.Emit.xFant, ee.UF, ee.xLgr, ee.nro,
                                       ee.xCpl, ee.xBairro, ee.xMun, ee.fone, ee.CEP});
        ParceiroEntrada p{"FORNECEDOR", f.codigo, f.nome, Mascara(e.emitente), Mascara(e.emitente)};
        if (ConfereNFEntradaXML(c, empresa, e, p) == "Esta Nota Fiscal já foi lançada!") {
          // Entered before: only the record's text and its missing product rows.
          if (!e.chave.empty() &&
              sql::First(c, "SELECT 1 FROM NFEntradasBaixadas WHERE CodEmpresa = ? and chNFe = ?",
                         {empresa, e.chave}))
            RegistraBaixado(c, empresa, e, p, false);
          ++ignorados;
        } else {
          OpcoesEntradaXML op;
          op.hoje = o.hoje;
          op.conta = o.conta;
          op.idpc = o.idpc;
          op.icms = SomaICMS(n, o.sem_credito_cst10);
          double credito_sn = 0;
          for (const auto& it : e.itens) credito_sn += it.vCredICMSSN;
          if (credito_sn > 0) op.icms = credito_sn;
          op.pagaveis_duplicatas = o.conta_corrente;
          op.confere_pagaveis = true;
          op.vincula_produtos = false;
          const auto res = GravarNFEntradaXMLNaTransacao(c, empresa, e, p, op);
          if (!res.erro.empty()) throw Exception(res.erro);
          ++importados;
        }
      }
      if (o.produtos)
        for (int i = 0; i < n.Det.Count(); ++i) {
          const auto& d = n.Det.Items(i);
          if (chaves.insert(reg::ChaveProduto(d)).second) linhas += reg::LinhaArquivoProdutos(n, d);
        }
      if (!e.chave.empty() && !o.pasta_xml.empty()) CopiaArquivo(lida.xml, o.pasta_xml / (e.chave + "-NFe.XML"));
    }
    t.Commit();
    r.importados += importados;
    r.ignorados += ignorados;
    chaves_produtos = std::move(chaves);
    produtos += linhas;
  }

  // `baixado`: a CT-e of the distribution, whose recipient the download has
  // already checked; filed as the fiscal layer names its downloads.
  void CTe(const std::string& texto, bool baixado = false) {
    const auto docs = reg::LerCTesDoTexto(texto);
    for (const auto& lido : docs) {
      const cte::TCTe& n = lido.cte;
      if (n.ide.nCT <= 0 || n.ide.tpAmb != dfe::taProducao) {
        ++r.ignorados;
        continue;
      }
      const CTeEntrada e = CTeEntradaDe(n, lido.xml);
      if (!baixado && n.rem.CNPJCPF != o.cnpj_empresa) {
        ++r.ignorados;
      } else {
        Parceiro tr;
        {
          sql::Transaction t(c);
          const auto& ee = n.emit.enderEmit;
          tr = AchaOuCria(c, "CadTransportadora", "CodTransportadora", 40, 50,
                          {e.emitente, n.emit.xNome, n.emit.xFant, ee.UF, ee.xLgr, ee.nro, ee.xCpl, ee.xBairro,
                           ee.xMun, ee.fone, ee.CEP});
          t.Commit();
        }
        OpcoesEntradaCTe op;
        op.hoje = o.hoje;
        op.conta = o.conta;
        op.idpc = o.idpc;
        op.pagaveis = o.conta_corrente;
        op.pasta_xml = o.pasta_xml;
        op.sufixo_arquivo = baixado ? "-cte.xml" : "-CTe.XML";
        const auto res = GravarCTeEntradaXML(c, empresa, e, {tr.codigo, tr.nome, Mascara(e.emitente), Mascara(e.emitente)}, op);
        if (res.erro == "Esta Nota Fiscal já foi lançada!") {
          ++r.ignorados;
        } else if (!res.erro.empty()) {
          throw Exception(res.erro);
        } else {
          ++r.importados;
          continue;  // filed by the entry
        }
      }
      if (!e.chave.empty() && !o.pasta_xml.empty()) CopiaArquivo(lido.xml, o.pasta_xml / (e.chave + "-CTe.XML"));
    }
  }
};

}  // namespace

ResultadoPasta ImportarPastaXML(db::Connection& c, int empresa, const fs::path& pasta,
                                const std::vector<std::string>& nomes, const OpcoesPasta& o) {
  Execucao x{c, empresa, o, {}, {}, {}};
  if (!o.nfe && !o.cte) return x.r;
  for (const auto& nome : nomes) {
    try {
      const std::string texto = LeArquivoLimitado(pasta / nome);
      if (o.nfe)
        x.NFe(texto);
      else
        x.CTe(texto);
    } catch (const std::exception& e) {
      x.r.falhas.push_back(nome + ": " + e.what());
    }
  }
  if (o.nfe && o.produtos && !o.arquivo_produtos.empty()) {
    std::error_code ec;
    fs::create_directories(o.arquivo_produtos.parent_path(), ec);
    if (!os::WriteFileAtomic(o.arquivo_produtos, reg::CabecalhoArquivoProdutos() + x.produtos))
      x.r.falhas.push_back(o.arquivo_produtos.filename().string() + ": não foi possível gravar o arquivo!");
  }
  return x.r;
}

ResultadoPasta ImportarNFeBaixada(db::Connection& c, int empresa, const std::string& xml, const OpcoesPasta& o) {
  Execucao x{c, empresa, o, {}, {}, {}};
  try {
    x.NFe(xml);
    sql::Transaction t(c);
    for (const auto& lida : reg::LerNFesDoTexto(xml)) {
      const std::string chave = Digitos(lida.nfe.procNFe.chDFe);
      if (chave.empty()) continue;
      sql::Run(c,
               "UPDATE NFEntradasBaixadas SET XMLImportado = TRUE, MDConfirma = (COALESCE(MDCiencia, FALSE) and not "
               "COALESCE(MDDesconhece, FALSE) and not COALESCE(MDOpNaoRealizada, FALSE)) or COALESCE(MDConfirma, "
               "FALSE) WHERE CodEmpresa = ? and chNFe = ?",
               {empresa, chave});
    }
    t.Commit();
  } catch (const std::exception& e) {
    x.r.falhas.push_back(e.what());
  }
  return x.r;
}

ResultadoPasta ImportarCTeBaixado(db::Connection& c, int empresa, const std::string& xml, const OpcoesPasta& o) {
  Execucao x{c, empresa, o, {}, {}, {}};
  try {
    x.CTe(xml, true);
  } catch (const std::exception& e) {
    x.r.falhas.push_back(e.what());
  }
  return x.r;
}

std::string MensagemImportacao(const ResultadoPasta& r) {
  std::string m = "Importação realizada com sucesso!\n\nDocumentos importados: " + std::to_string(r.importados) +
                  "\nDocumentos ignorados: " + std::to_string(r.ignorados) +
                  "\nArquivos com falha: " + std::to_string(r.falhas.size());
  for (const auto& f : r.falhas) m += "\n" + f;
  return m;
}

}  // namespace quinvo::purchases
