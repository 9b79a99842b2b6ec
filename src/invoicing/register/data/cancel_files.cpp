#include "invoicing/register/data/cancel_files.h"

#include <filesystem>
#include <system_error>

#include "invoicing/register/events/cancel_event.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"

namespace quinvo::invoicing::registro {

namespace fs = std::filesystem;

std::string PastaXMLEmpresa(const PastaEmpresaNFe& p, const Date& dia) {
  std::string s = p.pasta_xml_nfe + std::to_string(p.cod_empresa) + "_XML_PDF_NFe\\";
  if (p.separar_mensal == "SIM") s += std::to_string(dia.year) + "\\" + std::to_string(dia.month) + "\\";
  return s;
}

namespace {

std::string Primeiro(db::Connection& fb, const char* sql, int venda) {
  auto st = fb.Prepare(sql);
  st->Bind(0, venda);
  st->Execute();
  std::vector<db::Value> l;
  std::string out;
  if (st->Fetch(l) && !l[0].IsNull()) out = l[0].ToText();
  while (st->Fetch(l)) {
  }
  return out;
}

}  // namespace

bool VerificarCancelamentoNFe(db::Connection& fb, const VendaListada& v, const PastaEmpresaNFe& pasta,
                              const ConsultaSituacaoNFe& consulta) {
  if (!NFeCancelada(v)) return false;
  try {
    const std::string chave =
        text::Trim(Primeiro(fb, "SELECT ChaveAcesso FROM VendasChaveProtNFe WHERE NumeroVenda = ?", v.NumeroVenda));
    if (!ChaveModeloNFe(chave)) return false;
    std::string guardado = Primeiro(fb, "SELECT XML FROM VendasXMLNFeCan WHERE NumeroVenda = ?", v.NumeroVenda);
    const fs::path pasta_nativa = paths::Ensure(paths::Resolve(PastaXMLEmpresa(pasta, v.DataEmissao)));
    const fs::path destino = pasta_nativa / (chave + "-can.xml");
    bool ok = GarantirArquivoCancelamentoNFe(chave, guardado, destino, {}) ||
              GarantirArquivoCancelamentoNFe(chave, {}, destino, destino) ||
              GarantirArquivoCancelamentoNFe(chave, {}, destino, paths::Resolve(ArquivoEventoTemporario(chave)));
    if (!ok && consulta) {
      const std::optional<std::string> resposta = consulta(chave);
      const std::string evento = resposta ? EventoDaResposta(*resposta) : std::string();
      if (!evento.empty()) guardado.clear();
      ok = !evento.empty() && GarantirArquivoCancelamentoNFe(chave, evento, destino, {});
    }
    if (!ok) return false;
    std::string lido;
    if (!LeTextoLimitado(destino, lido)) return false;
    if (lido != guardado) {
      fb.StartTransaction();
      try {
        auto up = fb.Prepare("UPDATE VendasXMLNFeCan SET XML = ? WHERE NumeroVenda = ?");
        up->Bind(0, lido);
        up->Bind(1, v.NumeroVenda);
        up->Execute();
        if (up->RowsAffected() == 0) {
          auto ins = fb.Prepare("INSERT INTO VendasXMLNFeCan (NumeroVenda, XML) VALUES (?, ?)");
          ins->Bind(0, v.NumeroVenda);
          ins->Bind(1, lido);
          ins->Execute();
        }
        fb.Commit();
      } catch (...) {
        fb.Rollback();
        throw;
      }
      std::error_code ec;
      fs::remove(paths::Resolve(ArquivoRespostaSituacao(chave)), ec);
      fs::remove(paths::Resolve(ArquivoPedidoSituacao(chave)), ec);
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace quinvo::invoicing::registro
