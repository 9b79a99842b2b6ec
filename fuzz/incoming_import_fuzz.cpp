// The imports of received documents into the company's incoming invoices,
// against a database of the tables they read and write (an embedded
// Firebird one, made once): any bytes as a file of the folder import, in
// NF-e and in CT-e mode; as a distribution answer whose CT-e the
// manifestation screen enters; as a downloaded NF-e entered after its
// confirmation (ImportarNFeBaixada); and as the NF-e whose items "Importar
// Produtos do XML" appends as product rows. Each enters, skips or names the
// failing file, or raises the program's error; nothing else.
// fuzz-link: quinvo_purchases_incoming quinvo_nfe_distribution quinvo_core_tabledata_testing quinvo_os
// fuzz-seeds: incoming/XMLNFe/*/*.xml incoming/*.xml ret_dist_*/*.xml
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "core/tabledata/testing/test_database.h"
#include "nfe/distribution/ret_dist_dfe.h"
#include "platform/os/atomic_file.h"
#include "purchases/incoming/data/folder_import.h"
#include "purchases/incoming/data/manifestation.h"
#include "purchases/incoming/data/product_linking.h"
#include "purchases/incoming/nfe_entry.h"

namespace {

namespace fs = std::filesystem;
using namespace quinvo;

struct TEntradas {
  TEntradas()
      : banco({"NFEntradas", "NFEntradasICMS", "NFEntradasItens", "NFEntradasBaixadas", "NFEntradasBaixadasXML",
               "ContaCorrente", "CadBancos", "CadCodPlanoContas", "NatOperacao", "Vendas", "VendasItens",
               "CadFornecedores", "CadClientes", "NFEntradasidDFe", "ManifestacaoProd", "CadProdutosFornec",
               "CadProdutos", "CTEntradasBaixadas", "CTEntradasBaixadasXML", "CTEntradasIDDFE", "CadTransportadora",
               "CadEmail", "CadEmailDig", "CadProdutosComp", "CadProdutosFiscal", "MovEstoque", "MovEstoqueItens",
               "CadGrupos", "Customizacao", "CadModulos"}) {
    char modelo[] = "/tmp/quinvo-fuzz-entradas-XXXXXX";
    if (!::mkdtemp(modelo)) std::abort();
    pasta = modelo;
    fs::create_directories(pasta / "entrada");
    o.hoje = {2027, 1, 15};
    o.cnpj_empresa = "11222333000181";
    o.pasta_xml = pasta / "xml";
  }
  tabledata::BancoTeste banco;
  fs::path pasta;
  purchases::OpcoesPasta o;
};

}  // namespace

// The embedded database engine's threads stop the leak checker's tracer
// (it dies on a signal before it looks): leaks are left to the harnesses
// without a database.
extern "C" int __lsan_is_turned_off() { return 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TEntradas e;
  const std::string texto(reinterpret_cast<const char*>(data), size);
  db::Connection& c = e.banco.Conexao();
  // The folder import, one file, as NF-e and as CT-e.
  if (!os::WriteFileAtomic(e.pasta / "entrada" / "documento.xml", texto)) std::abort();
  for (bool nfe : {true, false}) {
    purchases::OpcoesPasta o = e.o;
    o.nfe = nfe;
    o.cte = !nfe;
    try {
      const auto r = purchases::ImportarPastaXML(c, 1, e.pasta / "entrada", {"documento.xml"}, o);
      if (r.importados + r.ignorados + static_cast<int>(r.falhas.size()) > 1) std::abort();
    } catch (const std::exception&) {
    }
  }
  // The CT-e of a distribution answer (no folders: the answer writes nothing).
  try {
    nfe::TRetDistDFeInt r(nullptr, "CTe");
    r.XmlRetorno = texto;
    r.LerXml();
    purchases::OpcoesPasta o = e.o;
    o.cte = true;
    (void)purchases::ImportaCTesDaResposta(c, 1, r, "11144477735", o);
  } catch (const std::exception&) {
  }
  // A downloaded NF-e entered after its confirmation, with its payables.
  try {
    purchases::OpcoesPasta o = e.o;
    o.nfe = true;
    o.conta_corrente = true;
    const auto r = purchases::ImportarNFeBaixada(c, 1, texto, o);
    if (r.importados + r.ignorados + static_cast<int>(r.falhas.size()) > 1) std::abort();
  } catch (const std::exception&) {
  }
  // The items of an NF-e as product rows of a received document.
  try {
    const purchases::NFeEntrada n = purchases::LeNFeEntrada(texto);
    (void)purchases::ImportaProdutosDoXML(c, 1, 1, n);
  } catch (const std::exception&) {
  }
  return 0;
}
