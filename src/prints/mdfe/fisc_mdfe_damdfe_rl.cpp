#include "prints/mdfe/fisc_mdfe_damdfe_rl.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include <QImage>

#include "dfe/base/access_key.h"
#include "dfe/validators/formatters.h"
#include "platform/base/clock.h"
#include "platform/report/band_report.h"
#include "platform/report/text_engine.h"
#include "prints/report_base/dfe_report_fortes.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace mdfe;
using report::Align;
using report::BandCtx;
using report::BandKind;
using report::BandPainter;
using report::Font;
using report::TextEngine;
namespace fv = dfe::FiscValidador;

namespace {

const Font kLegenda{"Arial", 5.5};
const Font kValor{"Arial", 7};
const Font kNegrito{"Arial", 7.5, true};
const Font kTitulo{"Arial", 9, true};

std::string N9(int n) { return FormatarComMascara(n, "000,000,000"); }

void Campo(BandPainter& b, double x, double y, double w, double h, const std::string& l, const std::string& v,
           const Font& f = kValor, Align a = Align::Left) {
  b.Box({x, y, w, h});
  b.Text({x + 0.6, y + 0.3, w - 1.2, 2.4}, kLegenda, l);
  b.Text({x + 0.6, y + 2.6, w - 1.2, h - 2.8}, f, v, a);
}

std::string Quebras(const std::string& texto, const std::string& marcador) {
  static const std::regex br("<\\s*br\\s*/?\\s*>", std::regex::icase);
  std::string r = std::regex_replace(texto, br, "\n"), out;
  if (marcador.empty()) return r;
  for (size_t i = 0; i < r.size();) {
    if (r.compare(i, marcador.size(), marcador) == 0) {
      out += '\n';
      i += marcador.size();
    } else {
      out += r[i++];
    }
  }
  return out;
}

std::string Chave(const TMDFe& m) { return dfe::RemoverPrefixoChave(m.infMDFe.Id); }

std::string Placa(const std::string& p) { return p.size() == 7 ? p.substr(0, 3) + "-" + p.substr(3) : p; }

}  // namespace

std::pair<std::string, std::string> MarcasDAMDFe(const TMDFe& m, bool Cancelada, bool Encerrado) {
  const auto& p = m.procMDFe;
  std::pair<std::string, std::string> r;
  if (p.cStat < 1) {
    r.first = "MDF-E NÃO ENVIADO PARA SEFAZ";
    return r;
  }
  if (m.Ide.tpAmb == dfe::taHomologacao) r.first = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  if (p.cStat == 101 || Cancelada) r.second = "MDF-e CANCELADO";
  if (p.cStat == 100 && Encerrado) r.second = "MDF-e ENCERRADO";
  if (p.cStat == 110) r.second = "MDF-e DENEGADO";
  if (p.cStat != 100 && p.cStat != 101 && p.cStat != 110) r.second = p.xMotivo;
  return r;
}

std::vector<std::string> LinhasDocumentosMDFe(const TinfMunDescargaCollectionItem& mun) {
  std::vector<std::string> docs;
  for (int i = 0; i < mun.infCTe.Count(); ++i)
    docs.push_back("CT-e" + std::string(10, ' ') + dfe::FormatarChaveAcesso(mun.infCTe[i].chCTe));
  for (int i = 0; i < mun.infCT.Count(); ++i)
    docs.push_back("CT" + std::string(12, ' ') + " - " + std::to_string(mun.infCT[i].serie) + "-" + mun.infCT[i].nCT);
  for (int i = 0; i < mun.infNFe.Count(); ++i)
    docs.push_back("NF-e" + std::string(10, ' ') + dfe::FormatarChaveAcesso(mun.infNFe[i].chNFe));
  for (int i = 0; i < mun.infNF.Count(); ++i)
    docs.push_back("NF" + std::string(12, ' ') + fv::FormatarCNPJouCPF(mun.infNF[i].CNPJ) + " - " +
                   std::to_string(mun.infNF[i].serie) + "-" + std::to_string(mun.infNF[i].nNF));
  for (int i = 0; i < mun.infMDFeTransp.Count(); ++i)
    docs.push_back("MDF-e" + std::string(9, ' ') + dfe::FormatarChaveAcesso(mun.infMDFeTransp[i].chMDFe));
  std::vector<std::string> linhas;
  for (size_t i = 0; i < docs.size(); i += 2)
    linhas.push_back(docs[i] + "         " + (i + 1 < docs.size() ? docs[i + 1] : ""));
  linhas.push_back(" ");
  return linhas;
}

// ---- Printer ----

void TFiscMDFeDAMDFeRL::SetPathPDF(const std::string& Value) {
  TFiscDFeReport::SetPathPDF(Value);
  mdfe::TFiscMDFeDAMDFeClass::PathPDF = Value;
}

std::string TFiscMDFeDAMDFeRL::CaractereQuebraDeLinha() const {
  return FiscMDFe() ? FiscMDFe()->Configuracoes().WebServices().QuebradeLinha : "|";
}

std::string TFiscMDFeDAMDFeRL::SepararPathPDF(const std::string& aPath) {
  TFiscMDFe* c = FiscMDFe();
  if (!c || c->Manifestos().Count() == 0) return aPath;
  const TMDFe& m = c->Manifestos().Items(0).MDFe();
  auto& arq = c->Configuracoes().Arquivos();
  return arq.GetPath(aPath, "MDFe", m.emit.CNPJCPF, m.emit.IE, arq.EmissaoPathMDFe ? m.Ide.dhEmi : NowLocal());
}

std::string TFiscMDFeDAMDFeRL::NomeArquivo(const std::string& NomePadrao) { return NomeArquivoPDF(*this, NomePadrao); }

void TFiscMDFeDAMDFeRL::DefinirArquivoPDF(const std::string& v) {
  SetArquivoPDF(v);
  mdfe::TFiscMDFeDAMDFeClass::ArquivoPDF = v;
}

namespace {

std::vector<TManifesto*> Lista(TFiscMDFe* c, TManifesto* um) {
  std::vector<TManifesto*> r;
  if (um) r.push_back(um);
  else if (c)
    for (int i = 0; i < c->Manifestos().Count(); ++i) r.push_back(&c->Manifestos().Items(i));
  return r;
}

void InfoDAMDFe(report::DocInfo& info, const TMDFe& m) {
  info.title = "DAMDFe - MDFe nº " + N9(m.Ide.nMDF);
  info.keywords = "Número:" + N9(m.Ide.nMDF) + "; Data de emissão: " + TextoData(m.Ide.dhEmi) +
                  "; CNPJ: " + m.emit.CNPJCPF;
  info.author = info.creator = "Quinvo";
}

void InfoEvento(report::DocInfo& info, const TInfEventoCollectionItem& e) {
  info.title = "DAMDFe EVENTO - MDFe " + e.RetInfEvento.chMDFe;
  info.keywords = "Número: " + N9(e.RetInfEvento.nSeqEvento) + "; Data de emissão: " +
                  TextoData(e.RetInfEvento.dhRegEvento) + "; CNPJ: " + e.InfEvento.CNPJCPF;
}

std::vector<std::pair<const TInfEventoCollectionItem*, const TMDFe*>> Eventos(TFiscMDFe* c, TManifesto* um) {
  std::vector<std::pair<const TInfEventoCollectionItem*, const TMDFe*>> r;
  if (!c) return r;
  auto& ev = c->EventoMDFe().Evento;
  for (int i = 0; i < ev.Count(); ++i) {
    const TMDFe* par = um ? &um->MDFe() : nullptr;
    if (!um)
      for (int k = 0; k < c->Manifestos().Count() && !par; ++k)
        if (Chave(c->Manifestos().Items(k).MDFe()) == dfe::RemoverPrefixoChave(ev[i].InfEvento.chMDFe))
          par = &c->Manifestos().Items(k).MDFe();
    r.emplace_back(&ev[i], par);
  }
  return r;
}

}  // namespace

void TFiscMDFeDAMDFeRL::ImprimirDAMDFe(TManifesto* MDFe) {
  const auto lista = Lista(FiscMDFe(), MDFe);
  if (lista.empty()) throw EFiscMDFeException("Nenhum relatorio foi inicializado.");
  report::Document doc;
  for (TManifesto* m : lista) {
    report::Document parte = GerarDAMDFe(*this, m->MDFe());
    if (doc.pages.empty()) doc.info = parte.info;
    doc.Append(std::move(parte));
  }
  report::DocInfo info = doc.info;
  InfoDAMDFe(info, lista.back()->MDFe());
  TDFeReportFortes::Exibir(doc, *this, "Manifesto - Retrato",
                           NomeArquivo(ParteNomeArquivo(Chave(lista.back()->MDFe())) + "-mdfe.pdf"), info);
}

void TFiscMDFeDAMDFeRL::ImprimirDAMDFePDF(TManifesto* MDFe) {
  DefinirArquivoPDF("");
  const auto lista = Lista(FiscMDFe(), MDFe);
  const bool nomeFixo = !Aparar(NomeDocumento()).empty();
  for (size_t i = 0; i < lista.size(); ++i) {
    std::string nome = NomeArquivo(ParteNomeArquivo(Chave(lista[i]->MDFe())) + "-mdfe.pdf");
    if (nomeFixo) nome = ComSufixo(nome, i);
    const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(nome);
    report::Document doc = GerarDAMDFe(*this, lista[i]->MDFe());
    InfoDAMDFe(doc.info, lista[i]->MDFe());
    TDFeReportFortes::GravarPDF(doc, arquivo);
    DefinirArquivoPDF(nome);
  }
}

void TFiscMDFeDAMDFeRL::ImprimirDAMDFePDF(std::string* AStream, TManifesto* MDFe) {
  if (!AStream) throw EFiscMDFeException("AStream precisa estar definido");
  ImprimirDAMDFePDF(*AStream, MDFe);
}

void TFiscMDFeDAMDFeRL::ImprimirDAMDFePDF(std::string& AStream, TManifesto* MDFe) {
  for (TManifesto* m : Lista(FiscMDFe(), MDFe)) {
    report::Document doc = GerarDAMDFe(*this, m->MDFe());
    InfoDAMDFe(doc.info, m->MDFe());
    AStream = report::PdfBytes(doc);
  }
}

void TFiscMDFeDAMDFeRL::ImprimirEVENTO(TManifesto* MDFe) {
  for (auto& [e, m] : Eventos(FiscMDFe(), MDFe)) {
    report::Document doc = GerarEventoMDFe(*this, *e, m);
    report::DocInfo info = doc.info;
    InfoEvento(info, *e);
    TDFeReportFortes::Exibir(doc, *this, "Evento - Retrato",
                             NomeArquivo(ParteNomeArquivo(dfe::RemoverPrefixoChave(e->InfEvento.Id)) +
                                         "-procEventoMDFe.pdf"),
                             info);
  }
}

void TFiscMDFeDAMDFeRL::ImprimirEVENTOPDF(TManifesto* MDFe) {
  DefinirArquivoPDF("");
  std::string lista;
  for (auto& [e, m] : Eventos(FiscMDFe(), MDFe)) {
    const std::string nome =
        NomeArquivo(ParteNomeArquivo(dfe::RemoverPrefixoChave(e->InfEvento.Id)) + "-procEventoMDFe.pdf");
    const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(nome);
    report::Document doc = GerarEventoMDFe(*this, *e, m);
    InfoEvento(doc.info, *e);
    TDFeReportFortes::GravarPDF(doc, arquivo);
    lista += (lista.empty() ? "" : "\r\n") + nome;
    DefinirArquivoPDF(lista);
  }
}

void TFiscMDFeDAMDFeRL::ImprimirEVENTOPDF(std::string* AStream, TManifesto* MDFe) {
  if (!AStream) throw EFiscMDFeException("AStream precisa estar definido");
  auto escrever = [&](const TInfEventoCollectionItem& e, const TMDFe* m) {
    report::Document doc = GerarEventoMDFe(*this, e, m);
    InfoEvento(doc.info, e);
    *AStream += report::PdfBytes(doc);
  };
  const auto pares = Eventos(FiscMDFe(), MDFe);
  if (!MDFe) {
    for (auto& [e, m] : pares) escrever(*e, m);
    return;
  }
  for (auto& [e, m] : pares)
    if (dfe::RemoverPrefixoChave(e->InfEvento.chMDFe) == Chave(MDFe->MDFe())) {
      escrever(*e, &MDFe->MDFe());
      return;
    }
  if (!pares.empty()) escrever(*pares.front().first, nullptr);
}

// ---- DAMDFE layout ----

report::Document GerarDAMDFe(TFiscMDFeDAMDFeRL& p, const TMDFe& m) {
  report::BandReport r;
  TDFeReportFortes::AjustarMargem(r, p);
  r.info.title = "Manifesto Eletrônico de Documentos Fiscais - MDF-e";
  const auto& ide = m.Ide;
  const std::string chave = Chave(m);
  auto logo = std::make_shared<QImage>();
  const bool comLogo = TDFeReportFortes::CarregarLogo(*logo, p.Logo);
  // Issuer lines.
  const auto& en = m.emit.enderEmit;
  std::vector<std::string> emitente;
  emitente.push_back(en.xLgr + (en.xBairro.empty() ? "" : ", " + en.xBairro) + (en.nro != "0" ? ", " + en.nro : ""));
  if (!en.xCpl.empty()) emitente.push_back(en.xCpl);
  emitente.push_back(en.xMun + " - " + en.UF + "   CEP: " + fv::FormatarCEPInt(en.CEP));
  size_t digitos = 0;
  for (char c : m.emit.CNPJCPF) digitos += std::isalnum(static_cast<unsigned char>(c)) ? 1 : 0;
  emitente.push_back((digitos < 12 ? "CPF: " : "CNPJ: ") + fv::FormatarCNPJouCPF(m.emit.CNPJCPF) + "   IE: " + m.emit.IE);
  emitente.push_back("TEL.: " + fv::FormatarFone(en.fone));
  emitente.push_back(p.Site + "  " + p.Email);
  const std::string qr = Aparar(m.infMDFeSupl.qrCodMDFe);
  const bool expande = p.ExpandeLogoMarca;
  auto primeira = [](BandCtx& c) { return c.FirstPage(); };

  r.Add(BandKind::Header, "rlb_1_DadosManifesto", 34, [=, &m](BandPainter& b, BandCtx& ctx) {
    const double w = b.Width(), we = w * 0.55;
    b.Box({0, 0, we, 24});
    double xe = 1;
    if (comLogo && expande) {
      // The expanded logo takes the issuer's area and hides its texts.
      b.Image({1, 1, we - 2, 22}, logo);
    } else {
      if (comLogo) {
        b.Image({1, 1, 22, 22}, logo);
        xe = 24;
      }
      b.Memo({xe, 1, we - xe - 1, 6}, kNegrito, m.emit.xNome);
      for (size_t i = 0; i < emitente.size(); ++i)
        b.Text({xe, 7 + 2.6 * static_cast<double>(i), we - xe - 1, 2.6}, kLegenda, emitente[i]);
    }
    const double wq = qr.empty() ? 0 : 26;
    b.Box({we, 0, w - we, 24});
    b.Text({we, 2, w - we - wq, 5}, kTitulo, "DAMDFE", Align::Center);
    b.Memo({we + 2, 8, w - we - wq - 4, 8}, kLegenda,
           "Documento Auxiliar de Manifesto Eletrônico de Documentos Fiscais", Align::Center);
    if (!qr.empty()) b.Qr({w - 25, 0.5, 23, 23}, qr);
    char folha[32];
    std::snprintf(folha, sizeof folha, "%d/%d", ctx.page, std::max(ctx.pages, ctx.page));
    const double cw = w / 8;
    char serie[16];
    std::snprintf(serie, sizeof serie, "%03d", ide.serie);
    Campo(b, 0, 24, cw, 8, "MODELO", ide.modelo, kValor, Align::Center);
    Campo(b, cw, 24, cw, 8, "SÉRIE", serie, kValor, Align::Center);
    Campo(b, cw * 2, 24, cw * 1.3, 8, "NÚMERO", N9(ide.nMDF), kValor, Align::Center);
    Campo(b, cw * 3.3, 24, cw * 0.7, 8, "FOLHA", folha, kValor, Align::Center);
    Campo(b, cw * 4, 24, cw * 2, 8, "DATA E HORA DE EMISSÃO", TextoDataHora(ide.dhEmi), kValor, Align::Center);
    Campo(b, cw * 6, 24, cw, 8, "UF Carrega", ide.UFIni, kValor, Align::Center);
    Campo(b, cw * 7, 24, cw, 8, "UF Descar.", ide.UFFim, kValor, Align::Center);
  });
  // Key, protocol and totals.
  std::string protocolo;
  bool contingencia = false;
  auto nprot = [&] { return m.procMDFe.nProt + "   " + TextoDataHora(m.procMDFe.dhRecbto); };
  if (ide.tpEmis != dfe::teNormal) {
    if (!m.procMDFe.nProt.empty()) protocolo = nprot();
    else {
      contingencia = true;
      auto pd = dfe::DecodeDateTime(ide.dhEmi);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", pd.day, pd.month, pd.year, pd.hour, pd.minute);
      protocolo = std::string("EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão (") +
                  buf + ")";
    }
  } else {
    protocolo = !p.Protocolo.empty() ? p.Protocolo : nprot();
    if (m.procMDFe.nProt.empty() && p.Protocolo.empty()) protocolo.clear();
  }
  const char* modal = ide.modal == moAereo        ? "MODAL AÉREO DE CARGA"
                      : ide.modal == moAquaviario ? "MODAL AQUAVIÁRIO DE CARGA"
                      : ide.modal == moFerroviario ? "MODAL FERROVIÁRIO DE CARGA"
                                                   : "MODAL RODOVIÁRIO DE CARGA";
  const bool mdfes = m.tot.qMDFe > 0;
  report::Band& b2 = r.Add(BandKind::Header, "rlb_2", 38, [=, &m, &p](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.Text({0, 0.5, w, 4}, kTitulo, modal, Align::Center);
    b.Box({0, 5, w * 0.55, 14});
    b.Text({0.6, 5.3, 30, 2.4}, kLegenda, "Controle do Fisco");
    b.Code128({6, 8, w * 0.55 - 12, 10}, chave);
    Campo(b, w * 0.55, 5, w * 0.45, 7, "Chave de acesso", dfe::FormatarChaveAcesso(chave), kNegrito, Align::Center);
    b.Box({w * 0.55, 12, w * 0.45, 7});
    b.Text({w * 0.55 + 0.6, 12.3, 60, 2.4}, kLegenda, "Protocolo de autorização de uso");
    if (contingencia) b.Fill({w * 0.55 + 0.3, 14.6, w * 0.45 - 0.6, 4.2}, report::kBlack);
    b.Text({w * 0.55 + 0.6, 14.6, w * 0.45 - 1.2, 4.2}, report::Font{"Arial", contingencia ? 5.5 : 8, true}, protocolo,
           Align::Center, report::VAlign::Top, contingencia ? 0xF0F0F0 : report::kBlack);
    const double cw = w / 4;
    Campo(b, 0, 20, cw, 8, "QTDE CT-e", FormatarComMascara(m.tot.qCTe, "#0"));
    Campo(b, cw, 20, cw, 8, mdfes ? "QTDE MDF-e" : "QTDE NF-e", FormatarComMascara(mdfes ? m.tot.qMDFe : m.tot.qNFe, "#0"));
    Campo(b, cw * 2, 20, cw * 2, 8, m.tot.cUnid == dfe::uTON ? "PESO TOTAL (Ton)" : "PESO TOTAL (Kg)",
          FormatarComMascara(m.tot.qCarga, ",#0.0000"));
    b.Text({0, 29, w, 3}, kLegenda, "Consulte em: " + p.EnderecoConsulta);
  });
  b2.beforePrint = primeira;
  // Road.
  if (ide.modal == moRodoviario) {
    const auto& ro = m.rodo;
    std::vector<std::string> veiculos, rntrc, cpfs, nomes, resp, forn, comp, segs, apol;
    auto rntrcDe = [&](const Tprop& pr) {
      return !pr.RNTRC.empty() ? pr.RNTRC : m.infMDFe.versao >= 3 ? ro.infANTT.RNTRC : ro.RNTRC;
    };
    veiculos.push_back(Placa(ro.veicTracao.placa) + " - " + ro.veicTracao.UF);
    rntrc.push_back(rntrcDe(ro.veicTracao.prop));
    for (int i = 0; i < ro.veicReboque.Count(); ++i) {
      veiculos.push_back(Placa(ro.veicReboque[i].placa) + " - " + ro.veicReboque[i].UF);
      rntrc.push_back(rntrcDe(ro.veicReboque[i].prop));
    }
    for (int i = 0; i < ro.veicTracao.condutor.Count(); ++i) {
      cpfs.push_back(fv::FormatarCPF(ro.veicTracao.condutor[i].CPF));
      nomes.push_back(ro.veicTracao.condutor[i].xNome);
    }
    const auto& disp = ro.valePed.disp.Count() > 0 ? ro.valePed.disp : ro.infANTT.valePed.disp;
    for (int i = 0; i < disp.Count(); ++i) {
      resp.push_back(fv::FormatarCNPJ(disp[i].CNPJPg));
      forn.push_back(fv::FormatarCNPJ(disp[i].CNPJForn));
      comp.push_back(disp[i].nCompra);
    }
    for (int i = 0; i < m.seg.Count(); ++i) segs.push_back(m.seg[i].xSeg), apol.push_back(m.seg[i].nApol);
    const std::string rsp = m.seg.Count() > 0 ? RspSegMDFeToTexto(m.seg[0].respSeg) : "";
    const size_t n = std::max({veiculos.size(), cpfs.size(), resp.size(), segs.size(), size_t{1}});
    const double lh = TextEngine::LineHeight(kValor), hl = 3 + lh * static_cast<double>(n);
    auto lista = [lh](BandPainter& b, double x, double y, double w, double h, const std::string& l,
                      const std::vector<std::string>& v) {
      b.Box({x, y, w, h});
      b.Text({x + 0.6, y + 0.3, w - 1.2, 2.4}, kLegenda, l);
      for (size_t i = 0; i < v.size(); ++i) b.Text({x + 0.6, y + 2.8 + lh * static_cast<double>(i), w - 1.2, lh}, kValor, v[i]);
    };
    report::Band& br = r.Add(BandKind::Header, "rlb_2_Rodo", 4 + hl * 2 + 4, [=](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0.5, w / 2, 3}, kNegrito, "Veículo");
      b.Text({w / 2, 0.5, w / 2, 3}, kNegrito, "Condutor");
      lista(b, 0, 4, w / 4, hl, "Placa", veiculos);
      lista(b, w / 4, 4, w / 4, hl, "RNTRC", rntrc);
      lista(b, w / 2, 4, w / 6, hl, "CPF", cpfs);
      lista(b, w / 2 + w / 6, 4, w / 3, hl, "Nome", nomes);
      b.Text({0, 4 + hl + 0.5, w / 2, 3}, kNegrito, "Vale Pedágio");
      b.Text({w / 2, 4 + hl + 0.5, w / 2, 3}, kNegrito, "Responsável pelo Seguro - " + rsp);
      const double y = 8 + hl;
      lista(b, 0, y, w / 6, hl, "Responsável CNPJ", resp);
      lista(b, w / 6, y, w / 6, hl, "Fornecedor CNPJ", forn);
      lista(b, w / 3, y, w / 6, hl, "N. Comprovante", comp);
      lista(b, w / 2, y, w / 4, hl, "Nome da Seguradora", segs);
      lista(b, w * 0.75, y, w / 4, hl, "Número da Apólice", apol);
    });
    br.beforePrint = primeira;
  }
  if (ide.modal == moAquaviario) {
    const auto& aq = m.aquav;
    std::vector<std::string> carreg, descarreg;
    for (int i = 0; i < aq.infTermCarreg.Count(); ++i)
      carreg.push_back(aq.infTermCarreg[i].cTermCarreg + "   " + aq.infTermCarreg[i].xTermCarreg);
    for (int i = 0; i < aq.infTermDescarreg.Count(); ++i)
      descarreg.push_back(aq.infTermDescarreg[i].cTermDescarreg + "   " + aq.infTermDescarreg[i].xTermDescarreg);
    const double lh = TextEngine::LineHeight(kValor);
    const double hl = 3 + lh * static_cast<double>(std::max<size_t>({carreg.size(), descarreg.size(), 1}));
    r.Add(BandKind::Header, "rlb_4_Aquav", 8 + hl, [=, &aq](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      Campo(b, 0, 0, w * 0.3, 8, "Código da Embarcação", aq.cEmbar);
      Campo(b, w * 0.3, 0, w * 0.7, 8, "Nome da Embarcação", aq.xEmbar);
      const std::vector<std::string>* ls[] = {&carreg, &descarreg};
      const char* ts[] = {"Código   Nome do Terminal de Carregamento", "Código   Nome do Terminal de Descarregamento"};
      for (int k = 0; k < 2; ++k) {
        b.Box({w / 2 * k, 8, w / 2, hl});
        b.Text({w / 2 * k + 0.6, 8.3, w / 2, 2.4}, kLegenda, ts[k]);
        for (size_t i = 0; i < ls[k]->size(); ++i)
          b.Text({w / 2 * k + 0.6, 10.8 + lh * static_cast<double>(i), w / 2 - 1.2, lh}, kValor, (*ls[k])[i]);
      }
    });
  }
  // Documents per unloading municipality.
  if (p.ImprimeDadosExtras & (1u << deRelacaoDFe)) {
    r.Add(BandKind::Header, "rlb_7_Documentos_Titulos", 8, [](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Text({0, 0.5, w, 3.5}, kNegrito, "Relação dos Documentos Fiscais Eletrônicos", Align::Center);
      b.Text({0.6, 4.5, w / 2, 3}, kLegenda, "Tp. Doc.       CNPJ/CPF Emitente       Série/Nro. Documento");
      b.Text({w / 2, 4.5, w / 2, 3}, kLegenda, "Tp Doc.       CNPJ/CPF Emitente       Série/Nro. Documento");
    });
    r.rows = m.infDoc.infMunDescarga.Count();
    const bool mostraMun = p.ExibirMunicipioDescarregamento;
    const Font fDoc{"Courier New", 6};
    report::Band& it = r.Add(BandKind::Detail, "rlbItens", 0, nullptr);
    auto linhas = [&m, mostraMun](int row) {
      const auto& mun = m.infDoc.infMunDescarga[row];
      std::vector<std::string> l = LinhasDocumentosMDFe(mun);
      if (mostraMun) l.insert(l.begin(), "Município de Descarregamento: " + mun.xMunDescarga + " ");
      return l;
    };
    it.height = [linhas, fDoc](BandCtx& ctx) {
      return TextEngine::LineHeight(fDoc) * static_cast<double>(linhas(ctx.row).size()) + 1;
    };
    it.draw = [linhas, fDoc](BandPainter& b, BandCtx& ctx) {
      const auto l = linhas(ctx.row);
      const double lh = TextEngine::LineHeight(fDoc);
      for (size_t i = 0; i < l.size(); ++i) b.Text({0.6, lh * static_cast<double>(i), b.Width(), lh}, fDoc, l[i]);
    };
  }
  // Footer of page 1: observations, marks, print time, system.
  const std::string obs = Quebras(m.infAdic.infCpl, p.CaractereQuebraDeLinha());
  const auto marcas = MarcasDAMDFe(m, p.Cancelada, p.Encerrado);
  const std::string hora = "DATA / HORA DA IMPRESSÃO: " + TextoDataHora(NowLocal()) +
                           (p.Usuario.empty() ? "" : " - " + p.Usuario);
  const std::string sistema = p.Sistema;
  const double wObs = report::kA4Width - p.MargemEsquerda() - p.MargemDireita() - 2;
  const double hObs = std::max(24.0, 4 + static_cast<double>(TextEngine::Wrap(obs, kValor, wObs).size()) *
                                             TextEngine::LineHeight(kValor) + 16);
  report::Band& f = r.Add(BandKind::Footer, "rlb_6_Observacao", hObs, [=](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.Box({0, 0, w, hObs - 4});
    b.Text({0.6, 0.3, w, 2.4}, kLegenda, "Observação");
    b.Memo({1, 3, w - 2, hObs - 8}, kValor, obs);
    const Font fm{"Arial", 12, true};
    if (!marcas.first.empty()) b.Text({0, hObs - 16, w, 5.5}, fm, marcas.first, Align::Center, report::VAlign::Top, 0x909090);
    if (!marcas.second.empty())
      b.Text({0, hObs - 10.5, w, 5.5}, fm, marcas.second, Align::Center, report::VAlign::Top, 0x909090);
    b.Text({0, hObs - 3.5, w / 2, 3}, kLegenda, hora);
    b.Text({w / 2, hObs - 3.5, w / 2, 3}, kLegenda, sistema, Align::Right);
  });
  f.beforePrint = primeira;
  report::Document doc = r.Build();
  doc.info = r.info;
  return doc;
}

// ---- Event print ----

std::vector<std::string> TitulosEventoMDFe(const TInfEvento& ev) {
  struct Textos {
    dfe::TFiscTipoEvento tipo;
    const char *titulo, *linha2, *linha3, *evento;
  };
  static const Textos kTextos[] = {
      {dfe::teCancelamento, "CANCELAMENTO",
       "Não possui valor fiscal, simples representação do Cancelamento indicado abaixo.",
       "CONSULTE A AUTENTICIDADE DO CANCELAMENTO NO SITE DA SEFAZ AUTORIZADORA.", "CANCELAMENTO"},
      {dfe::teEncerramento, "ENCERRAMENTO",
       "Não possui valor fiscal, simples representação do Encerramento indicado abaixo.",
       "CONSULTE A AUTENTICIDADE DO ENCERRAMENTO NO SITE DA SEFAZ AUTORIZADORA.", "ENCERRAMENTO"},
      {dfe::teInclusaoCondutor, "INCLUSÃO DE CONDUTOR",
       "Não possui valor fiscal, simples representação da Inclusão de Condutor indicada abaixo.",
       "CONSULTE A AUTENTICIDADE DA INCLUSÃO DE CONDUTOR NO SITE DA SEFAZ AUTORIZADORA.", "INCLUSÃO DE CONDUTOR"},
      {dfe::teInclusaoDFe, "INCLUSÃO DE DOCUMENTOS FISCAIS ELETRÔNICOS",
       "Não possui valor fiscal, simples representação da Inclusão de DF-e indicada abaixo.",
       "CONSULTE A AUTENTICIDADE DA INCLUSÃO DE DF-e NO SITE DA SEFAZ AUTORIZADORA.", "INCLUSÃO DE DF-e"},
      {dfe::tePagamentoOperacao, "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE",
       "Não possui valor fiscal, simples representação do Pagamento da Operação de Transporte indicada abaixo.",
       "CONSULTE A AUTENTICIDADE DO PAGAMENTO DA OPERAÇÃO NO SITE DA SEFAZ AUTORIZADORA.",
       "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE"},
      {dfe::teConfirmaServMDFe, "CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE",
       "Não possui valor fiscal, simples representação da Confirmação do Serviço de Transp. indicada abaixo.",
       "CONSULTE A AUTENTICIDADE DA CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE NO SITE DA SEFAZ AUTORIZADORA.",
       "CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE"},
      {dfe::teAlteracaoPagtoServMDFe, "CANCELAMENTO DO PAGAMENTO DA OPERAÇÃO DE TRANSPORTE",
       "Não possui valor fiscal, simples representação do Cancelamento do Pag. da Operação de Transp. indicada abaixo.",
       "CONSULTE A AUTENTICIDADE DO CANCELAMENTO DO PAG. DA OPERAÇÃO NO SITE DA SEFAZ AUTORIZADORA.",
       "CANCELAMENTO DO PAG. DA OPERAÇÃO DE TRANSP."},
  };
  for (const Textos& t : kTextos)
    if (t.tipo == ev.tpEvento) return {t.titulo, t.linha2, t.linha3, t.evento};
  // A kind without texts of its own: its code and description (the design
  // texts would call it a cancellation).
  const std::string nome = ev.TipoEvento() + " - " + ev.DescEvento();
  return {nome, "Não possui valor fiscal, simples representação do evento indicado abaixo.",
          "CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA.", nome};
}

namespace {

std::vector<std::string> DescricaoEventoMDFe(const TInfEvento& ev) {
  const auto& d = ev.detEvento;
  switch (ev.tpEvento) {
    case dfe::teCancelamento:
      return {"Protocolo do MDFe Cancelado: " + d.nProt, "Motivo do Cancelamento     : " + d.xJust};
    case dfe::teEncerramento:
      return {"Protocolo do MDFe Encerrado: " + d.nProt, "Data do Encerramento       : " + TextoData(d.dtEnc),
              "Código da UF               : " + std::to_string(d.cUF),
              "Código do Município        : " + std::to_string(d.cMun)};
    case dfe::teInclusaoCondutor:
      return {"Dados do Motorista", "CPF : " + d.CPF, "Nome: " + d.xNome};
    case dfe::teInclusaoDFe: {
      std::vector<std::string> r{"Chaves das NF-e - Local de Carregamento: " + d.xMunCarrega};
      for (int i = 0; i < d.infDoc.Count(); ++i) r.push_back(d.infDoc[i].chNFe + " - " + d.infDoc[i].xMunDescarga);
      return r;
    }
    case dfe::tePagamentoOperacao: return {"Protocolo do MDFe Pago: " + d.nProt};
    case dfe::teConfirmaServMDFe: return {"Protocolo de Confirmação do Serviço: " + d.nProt};
    case dfe::teAlteracaoPagtoServMDFe: return {"Protocolo de Alteração do MDFe Pago: " + d.nProt};
    default: return {};
  }
}

}  // namespace

report::Document GerarEventoMDFe(TFiscMDFeDAMDFeRL& p, const TInfEventoCollectionItem& item, const TMDFe* m) {
  const TInfEvento& ev = item.InfEvento;
  const TRetInfEvento& ret = item.RetInfEvento;
  const auto titulos = TitulosEventoMDFe(ev);
  const auto descricao = DescricaoEventoMDFe(ev);
  const bool homologacao = ev.tpAmb == dfe::taHomologacao;
  report::BandReport r;
  TDFeReportFortes::AjustarMargem(r, p);
  r.info.title = "Evento: " + N9(ev.nSeqEvento);
  r.Add(BandKind::Title, "rlb_01_Titulo", 15, [titulos](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.Box({0, 0, w, 15});
    b.Text({0, 1, w, 5}, Font{"Arial", 11, true}, titulos[0], Align::Center);
    b.Text({0, 7, w, 3}, kValor, titulos[1], Align::Center);
    b.Text({0, 10.5, w, 3}, kValor, titulos[2], Align::Center);
  });
  if (m) {
    r.Add(BandKind::Title, "rlb_02_Documento", 28, [m](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      const std::string chave = Chave(*m);
      b.Text({0, 0.5, w, 3.5}, kNegrito, "MANIFESTO ELETRÔNICO DE DOCUMENTOS FISCAIS- MDF-e");
      Campo(b, 0, 4, w * 0.15, 8, "MODELO", m->Ide.modelo);
      Campo(b, w * 0.15, 4, w * 0.15, 8, "SÉRIE", std::to_string(m->Ide.serie));
      Campo(b, w * 0.3, 4, w * 0.3, 8, "NÚMERO", N9(m->Ide.nMDF));
      Campo(b, w * 0.6, 4, w * 0.4, 8, "DATA E HORA DE EMISSÃO", TextoDataHora(m->Ide.dhEmi));
      Campo(b, 0, 12, w * 0.5, 8, "Chave de acesso", dfe::FormatarChaveAcesso(chave));
      b.Code128({w * 0.52, 12.5, w * 0.46, 14}, chave);
    });
    r.Add(BandKind::Title, "rlb_03_Emitente", 28, [m](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      const auto& e = m->emit.enderEmit;
      b.Text({0, 0.5, w, 3.5}, kNegrito, "EMITENTE");
      Campo(b, 0, 4, w * 0.7, 8, "NOME / RAZÃO SOCIAL", m->emit.xNome);
      Campo(b, w * 0.7, 4, w * 0.3, 8, "CNPJ", fv::FormatarCNPJouCPF(m->emit.CNPJCPF));
      Campo(b, 0, 12, w * 0.5, 8, "ENDEREÇO", e.xLgr + ", " + e.nro);
      Campo(b, w * 0.5, 12, w * 0.3, 8, "BAIRRO", e.xBairro);
      Campo(b, w * 0.8, 12, w * 0.2, 8, "CEP", fv::FormatarCEPInt(e.CEP));
      Campo(b, 0, 20, w * 0.5, 8, "MUNICÍPIO", e.xMun + " - " + e.UF);
      Campo(b, w * 0.5, 20, w * 0.25, 8, "FONE / FAX", fv::FormatarFone(e.fone));
      Campo(b, w * 0.75, 20, w * 0.25, 8, "INSCRIÇÃO ESTADUAL", m->emit.IE);
    });
  }
  r.Add(BandKind::Title, "rlb_05_Evento", 28, [&ev, &ret, titulos, homologacao](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.Text({0, 0.5, w, 3.5}, kNegrito, titulos[3]);
    Campo(b, 0, 4, w * 0.15, 8, "ORGÃO", std::to_string(ev.cOrgao()));
    Campo(b, w * 0.15, 4, w * 0.45, 8, "AMBIENTE", homologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO");
    Campo(b, w * 0.6, 4, w * 0.4, 8, "DATA E HORA DE EMISSÃO DO EVENTO", TextoDataHora(ev.dhEvento));
    Campo(b, 0, 12, w * 0.15, 8, "EVENTO", ev.TipoEvento());
    Campo(b, w * 0.15, 12, w * 0.65, 8, "DESCRIÇÃO DO EVENTO", ev.DescEvento());
    Campo(b, w * 0.8, 12, w * 0.2, 8, "SEQUÊNCIA DO EVENTO", std::to_string(ev.nSeqEvento));
    Campo(b, 0, 20, w * 0.6, 8, "STATUS", std::to_string(ret.cStat) + " - " + ret.xMotivo);
    Campo(b, w * 0.6, 20, w * 0.4, 8, "Nº PROTOCOLO", ret.nProt + " " + TextoDataHora(ret.dhRegEvento));
  });
  if (!descricao.empty() || homologacao) {
    const double lh = TextEngine::LineHeight(kValor);
    const double h = 4 + lh * static_cast<double>(descricao.size()) + (homologacao ? 8 : 1);
    r.Add(BandKind::Title, "rlb_06_Descricao", h, [descricao, homologacao, h, lh](BandPainter& b, BandCtx&) {
      const double w = b.Width();
      b.Box({0, 0, w, h});
      b.Text({0.6, 0.3, w, 3}, kNegrito, "DESCRIÇÃO");
      for (size_t i = 0; i < descricao.size(); ++i)
        b.Text({1, 4 + lh * static_cast<double>(i), w - 2, lh}, kValor, descricao[i]);
      if (homologacao)
        b.Text({0, h - 7, w, 6}, Font{"Arial", 12, true}, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", Align::Center,
               report::VAlign::Top, 0x909090);
    });
  }
  const std::string sistema = p.Sistema + " - " + p.Usuario;
  r.Add(BandKind::Summary, "rlb_10_Sistema", 5, [sistema](BandPainter& b, BandCtx&) {
    const double w = b.Width();
    b.HLine(0, 0.5, w);
    b.Text({0, 1, w / 2, 3}, kLegenda, "DATA E HORA DA IMPRESSÃO: " + TextoDataHora(NowLocal()));
    b.Text({w / 2, 1, w / 2, 3}, kLegenda, sistema, Align::Right);
  });
  report::Document doc = r.Build();
  doc.info = r.info;
  return doc;
}

// ---- Plain entry points ----

namespace {

std::string Ler(const std::string& arquivo) {
  std::error_code ec;
  const auto tamanho = std::filesystem::file_size(arquivo, ec);
  if (ec) throw EFiscMDFeException("Arquivo não encontrado: " + arquivo);
  if (tamanho > 16u * 1024 * 1024) throw EFiscMDFeException("Arquivo grande demais: " + arquivo);
  std::ifstream in(arquivo, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Aplicar(TFiscMDFeDAMDFeRL& p, const std::string& pasta, const TOpcoesDAMDFe& o) {
  p.MostraPreview = false;
  if (!pasta.empty()) p.SetPathPDF(pasta);
  p.Cancelada = o.cancelada;
  p.Encerrado = o.encerrado;
  p.Logo = o.logo;
  p.Sistema = o.sistema;
  p.Usuario = o.usuario;
  p.Site = o.site;
  p.Email = o.email;
}

}  // namespace

std::string GerarPDFDAMDFe(const std::string& arquivoXML, const std::string& pasta, const TOpcoesDAMDFe& opcoes) {
  TFiscMDFe componente;
  TFiscMDFeDAMDFeRL damdfe;
  damdfe.SetFiscMDFe(&componente);
  Aplicar(damdfe, pasta, opcoes);
  if (!componente.Manifestos().LoadFromString(Ler(arquivoXML)) || componente.Manifestos().Count() == 0)
    throw EFiscMDFeException("Arquivo de MDF-e inválido: " + arquivoXML);
  damdfe.ImprimirDAMDFePDF(&componente.Manifestos().Items(0));
  return damdfe.ArquivoPDF();
}

std::string GerarPDFEventoMDFe(const std::string& arquivoXML, const std::string& pasta, const std::string& arquivoMDFe,
                               const TOpcoesDAMDFe& opcoes) {
  TFiscMDFe componente;
  TFiscMDFeDAMDFeRL damdfe;
  damdfe.SetFiscMDFe(&componente);
  Aplicar(damdfe, pasta, opcoes);
  if (!componente.EventoMDFe().LerXMLFromString(Ler(arquivoXML)) || componente.EventoMDFe().Evento.Count() == 0)
    throw EFiscMDFeException("Arquivo de evento de MDF-e inválido: " + arquivoXML);
  if (!arquivoMDFe.empty() && !componente.Manifestos().LoadFromString(Ler(arquivoMDFe)))
    throw EFiscMDFeException("Arquivo de MDF-e inválido: " + arquivoMDFe);
  damdfe.ImprimirEVENTOPDF(nullptr);
  return damdfe.ArquivoPDF();
}

}  // namespace quinvo::prints
