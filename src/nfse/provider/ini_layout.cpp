/*
 * Writes an NFS-e or RPS model as INI text, section by section, mostly from key tables. GerarIni
 * creates a writer, GerarIniCom copies the settings into it, and GerarArquivoIni fills a
 * TMemIniFile whose text FinalizarTextoIni turns into the result. LSecao holds the current section
 * and is shared by the helpers, so it must be set, directly or through Opcional, before Chaves or
 * Fim is called. Comments and blank lines travel as ordinary keys with reserved names until that
 * last step, so the names written by the helpers and those recognised by FinalizarTextoIni must
 * change together.
 */
#include "nfse/provider/ini_layout.h"

#include "dfe/text/fiscal_text.h"
#include "nfse/provider/ibscbs_tables.h"
#include "nfse/provider/ini_layout_tables.h"

namespace quinvo::nfse {

namespace t = layout_ini;
namespace ib = secoes_ibscbs;
namespace texto = dfe::texto;
using dfe::TMemIniFile;

namespace {

// Stricter than the plain empty() tests used for other sections: the text is passed through
// TrimFisc first.
bool Preenchido(const std::string& s) { return !texto::TrimFisc(s).empty(); }

}  // namespace

// The level is configured per environment; a value other than taProducao takes the Homologacao
// setting.
TVersaoNTPadraoNacional VersaoNTDoAmbiente(IFiscNFSeXProvider& p, dfe::TFiscTipoAmbiente ambiente) {
  const auto& ws = p.ConfigWebServices();
  bool ok = false;
  return StrToVersaoNTPadraoNacional(ok,
                                     ambiente == dfe::taProducao ? ws.Producao.VersaoNT : ws.Homologacao.VersaoNT);
}

// Works in two passes whose order matters: if the end markers were removed first, the blank lines
// they leave would be collapsed along with those of the INI object.
std::string FinalizarTextoIni(const std::string& entrada) {
  std::string s;
  s.reserve(entrada.size());
  // The INI object's empty line after each section goes; the end marker
  // puts one back.
  for (size_t i = 0; i < entrada.size();) {
    if (entrada.compare(i, 4, "\r\n\r\n") == 0) {
      s += "\r\n";
      i += 4;
    } else {
      s += entrada[i++];
    }
  }
  std::string r;
  r.reserve(s.size());
  auto comeca = [&](size_t i, std::string_view m) { return s.compare(i, m.size(), m) == 0; };
  for (size_t i = 0; i < s.size();) {
    // Both names are nine characters long with the "=", so "FiscDocO=text" becomes the INI comment
    // "; text".
    if (comeca(i, "FiscDocO=") || comeca(i, "FiscDocI=")) {
      r += "; ";
      i += 9;
    } else if (comeca(i, "FiscPularLinha=PL")) {
      // Only the 17 characters of the marker go; the line break after it stays and forms the blank
      // line between sections.
      i += 17;
    } else if (comeca(i, "FiscDocF")) {
      // Starts after the eight letters of the name and takes at most two digits, so stoi cannot
      // overflow; with no digits n is 0 and the text is copied unchanged.
      size_t j = i + 8;
      while (j < s.size() && j < i + 10 && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      const int n = j > i + 8 ? std::stoi(s.substr(i + 8, j - i - 8)) : 0;
      // "FiscDocF3=text" becomes "; text". A number outside 1 to 10, or one without "=" behind it,
      // is copied as ordinary text.
      if (n >= 1 && n <= 10 && j < s.size() && s[j] == '=') {
        r += "; ";
        i = j + 1;
      } else {
        r += s[i++];
      }
    } else {
      r += s[i++];
    }
  }
  return r;
}

std::string TNFSeWClass::GerarIni() {
  TNFSeIniWriter w(NFSe, FpAOwner);
  return GerarIniCom(w);
}

// The writer is a TNFSeWClass with settings of its own, so an option it consults has to be copied
// here before GerarArquivoIni runs; one left out would keep the writer's own value.
std::string TNFSeWClass::GerarIniCom(TNFSeIniWriter& w) {
  // The writer keeps the level it gives the INI writer.
  FpVersaoNT = VersaoNTDoAmbiente(FpAOwner, Ambiente);
  w.DefinirVersaoNT(FpVersaoNT);
  w.IniParams = IniParams;
  w.GerarSecaoOpcional = Opcoes().GerarTodasSecoes;
  w.Documentar = Opcoes().Documentar;
  w.IniPaymentConditionByDueDate = IniPaymentConditionByDueDate;
  w.IniPaymentConditionCountAndCode = IniPaymentConditionCountAndCode;
  return w.GerarArquivoIni();
}

TNFSeIniWriter::TNFSeIniWriter(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider) : TNFSeWClass(ANFSe, AProvider) {}

// Must come after the section's other keys, since FinalizarTextoIni puts the blank line where this
// key stands.
void TNFSeIniWriter::Fim(TMemIniFile& ini) { ini.WriteString(LSecao, "FiscPularLinha", "PL"); }

// The group travels as an untyped pointer, so nothing checks that it is of the type the table was
// built for. Passing FCtx gives provider codes and line-break marks what they need.
void TNFSeIniWriter::Chaves(TMemIniFile& ini, std::span<const ini::TChave> chaves, const void* grupo) {
  ini::GravarChaves(ini, LSecao, chaves, grupo, &FCtx, Documentar);
}

// LSecao changes even when the result is false, so a caller that skips the section must set it
// again before writing. The heading does not depend on the condition either: with Documentar on, a
// section left without data still shows its description.
bool TNFSeIniWriter::Opcional(TMemIniFile& ini, const std::string& secao, const char* descricao, bool condicao) {
  LSecao = secao;
  if (Documentar && descricao)
    ini.WriteString(secao, "FiscDocO", std::string("Seção Opcional que contem dados ") + descricao);
  return condicao || GerarSecaoOpcional;
}

void TNFSeIniWriter::Indice(TMemIniFile& ini, const char* base, int largura, int maximo) {
  if (!Documentar) return;
  // The note goes into the first numbered section and leaves LSecao alone. For width 3 and maximum
  // 999 it says the index runs from 001 to 999, as an empty base gives the bare padded number.
  // Calling it again for the same base writes the same key with the same text.
  ini.WriteString(ini::SecaoNumerada(base, 1, largura), "FiscDocI",
                  "O Indice varia de " + ini::SecaoNumerada("", 1, largura) + " até " +
                      ini::SecaoNumerada("", maximo, largura) + ", deve ser informado com " +
                      std::to_string(largura) + " digito(s).");
}

bool TNFSeIniWriter::TemIBSCBS() const {
  const TIBSCBSDPS& g = NFSe.IBSCBS;
  // One of these five is enough. The CST counts as filled when it differs from the enumeration's
  // zero value.
  return !g.dest.xNome.empty() || !g.imovel.cCIB.empty() || !g.imovel.ender.CEP.empty() ||
         !g.imovel.ender.endExt.cEndPost.empty() || g.valores.trib.gIBSCBS.CST != dfe::TCSTIBSCBS{};
}

std::string TNFSeIniWriter::GerarArquivoIni() {
  TMemIniFile ini;
  // Needed before the first table is written: a ChaveProv entry throws when the context has no
  // provider, and free text takes its line-break mark from here.
  FCtx.provedor = &FpAOwner;
  FCtx.quebra = FpAOwner.ConfigGeral().QuebradeLinha;
  TNFSe& n = NFSe;
  const bool rps = n.tpXML == txmlRPS;

  LSecao = "IdentificacaoNFSe";
  // An RPS gets the single key TipoXML here; the identification table, like the issuer, values and
  // cancellation sections below, is for the other kinds of document.
  if (rps) {
    Comentario(ini, "TipoXML");
    ini.WriteString(LSecao, "TipoXML", "RPS");
  } else {
    Comentario(ini, "TipoXML");
    Chaves(ini, t::IdentificacaoNFSe(), &n);
  }
  Fim(ini);
  if (!rps) {
    LSecao = "Emitente";
    Chaves(ini, t::Emitente(), &n.infNFSe.emit);
    Fim(ini);
    LSecao = "ValoresNFSe";
    Chaves(ini, t::ValoresNFSe(), &n);
    Fim(ini);
    if (Opcional(ini, "NFSeCancelamento", "da NFSe Cancelamento.",
                 n.NfseCancelamento.DataHora > TDateTime{} || Preenchido(n.MotivoCancelamento))) {
      Chaves(ini, t::NFSeCancelamento(), &n);
      Fim(ini);
    }
  }

  LSecao = "IdentificacaoRps";
  Chaves(ini, t::IdentificacaoRps(), &n);
  // With an NT level set these keys belong here; without one, GerarSecoesIBSCBSDPS writes them in
  // its own section. The two tests are opposites, so the keys do not appear in both places.
  if (FpVersaoNT != ntPNNenhuma) Chaves(ini, t::FinNFSe(), &n);
  Fim(ini);

  if (Opcional(ini, "NFSeSubstituicao", "da NFSe Substituição.", Preenchido(n.subst.chSubstda))) {
    Chaves(ini, t::NFSeSubstituicao(), &n.subst);
    Fim(ini);
  }
  if (Opcional(ini, "RpsSubstituido", "do RPS/DPS Substituido.", !n.RpsSubstituido.Numero.empty())) {
    Chaves(ini, t::RpsSubstituido(), &n.RpsSubstituido);
    Fim(ini);
  }
  LSecao = "Prestador";
  Chaves(ini, t::Prestador(), &n);
  Fim(ini);
  if (Opcional(ini, "Tomador", "do Tomador.", !n.Tomador.IdentificacaoTomador.CpfCnpj.empty())) {
    Chaves(ini, t::Tomador(), &n.Tomador);
    Fim(ini);
  }
  if (Opcional(ini, "Intermediario", "do Intermediário.", !n.Intermediario.Identificacao.CpfCnpj.empty())) {
    Chaves(ini, t::Intermediario(), &n.Intermediario);
    Fim(ini);
  }

  GerarItens(ini);
  if (!rps && Opcional(ini, "OrgaoGerador", "do Orgão Gerador.", Preenchido(n.OrgaoGerador.Uf))) {
    Chaves(ini, t::OrgaoGerador(), &n.OrgaoGerador);
    Fim(ini);
  }
  GerarDocumentosDeducao(ini);

  const TValores& v = n.Servico.Valores;
  const TtribMun& tm = v.tribMun;
  if (Opcional(ini, "tribMun", "de Tributação Municipal.",
               tm.pAliq > 0 || tm.pRedBCBM > 0 || tm.vRedBCBM > 0 || tm.cPaisResult > 0)) {
    Chaves(ini, t::TribMun(), &tm);
    Fim(ini);
  }
  const TtribFed& tf = v.tribFed;
  if (Opcional(ini, "tribFederal", "de Tributação Federal.",
               tf.pAliqPis > 0 || tf.pAliqCofins > 0 || tf.vRetIRRF > 0 || tf.vRetCP > 0)) {
    Chaves(ini, t::TribFederal(), &tf);
    Fim(ini);
  }
  // Written without a condition, unlike the two tax sections before it.
  LSecao = "totTrib";
  Chaves(ini, t::TotTrib(), &v.totTrib);
  Fim(ini);

  Familia(ini, "Deducoes", 3, 999, n.Servico.Deducao, t::Deducao());

  const TDadosServico& s = n.Servico;
  if (Opcional(ini, "LocacaoSubLocacao", "da Locação SubLocação.",
               !s.Locacao.extensao.empty() || s.Locacao.nPostes > 0)) {
    Chaves(ini, t::Locacao(), &s.Locacao);
    Fim(ini);
  }
  if (Opcional(ini, "Rodoviaria", "da Rodoviaria.", !s.ExplRod.placa.empty())) {
    Chaves(ini, t::Rodoviaria(), &s.ExplRod);
    Fim(ini);
  }
  if (Opcional(ini, "ComercioExterior", "do Comercio Exterior.", s.comExt.tpMoeda != 0 || s.comExt.vServMoeda > 0)) {
    Chaves(ini, t::ComercioExterior(), &s.comExt);
    Fim(ini);
  }
  const TDadosConstrucaoCivil& cc = n.ConstrucaoCivil;
  if (Opcional(ini, "ConstrucaoCivil", "da Construção Civil.",
               !cc.CodigoObra.empty() || !cc.nCei.empty() || !cc.Endereco.CEP.empty())) {
    Chaves(ini, t::ConstrucaoCivil(), &cc);
    // The address shares the section of the works. A note with just a CodigoObra gets the section
    // without address keys, unless optional sections are forced.
    if (!cc.Endereco.Endereco.empty() || !cc.Endereco.CEP.empty() || GerarSecaoOpcional)
      Chaves(ini, t::EnderecoObra(), &cc.Endereco);
    Fim(ini);
  }
  if (Opcional(ini, "Evento", "do Evento.",
               !s.Evento.xNome.empty() || s.Evento.dtIni > TDateTime{} || s.Evento.dtFim > TDateTime{})) {
    Chaves(ini, t::Evento(), &s.Evento);
    Fim(ini);
  }
  const TinfoCompl& ic = s.infoCompl;
  if (Opcional(ini, "InformacoesComplementares", "de Informações Complementares.",
               !ic.idDocTec.empty() || !ic.docRef.empty() || !ic.xInfComp.empty())) {
    Chaves(ini, t::InformacoesComplementares(), &ic);
    Fim(ini);
  }
  Familia(ini, "gItemPed", 2, 99, ic.gItemPed, t::ItemPedido());

  // Not tied to GerarSecaoOpcional: forcing optional sections does not bring these in when the
  // group is empty. Both halves depend on this one test, for an RPS too.
  if (TemIBSCBS()) {
    GerarSecoesIBSCBSDPS(ini, n.IBSCBS);
    GerarSecoesIBSCBSNFSe(ini, n.infNFSe.IBSCBS);
  }

  GerarNumeradas(ini);

  if (Opcional(ini, "Transportadora", "da Transportadora.", Preenchido(n.Transportadora.xCpfCnpjTrans))) {
    Chaves(ini, t::Transportadora(), &n.Transportadora);
    Fim(ini);
  }
  const TCondicaoPagamento& cp = n.CondicaoPagamento;
  // Three layouts of the same section; this one wins when both options are set. It does not go
  // through Opcional, so it has no heading and is not forced by GerarSecaoOpcional.
  if (IniPaymentConditionCountAndCode) {
    // Only a note with parcels: QtdParcela and Condicao; each parcel its
    // number, due date and value.
    if (cp.QtdParcela > 0) {
      LSecao = "CondicaoPagamento";
      // The due date is left out here, whereas the default layout below adds it when it is filled.
      Chaves(ini, t::CondicaoPagamento(), &cp);
      Fim(ini);
    }
  } else if (IniPaymentConditionByDueDate) {
    // The count kept beside the due-date keys: a note read back from its
    // form would otherwise lose the whole section at its next export.
    if (Opcional(ini, "CondicaoPagamento", "da Condição de Pagamento.",
                 cp.QtdParcela > 0 && cp.DataVencimento > TDateTime{})) {
      // Depends on the order of the table: a key placed before QtdParcela would be written in its
      // stead.
      Chaves(ini, t::CondicaoPagamento().first(1), &cp);  // QtdParcela, the table's first key
      Chaves(ini, t::Vencimento(), &cp);
      Fim(ini);
    }
  } else if (Opcional(ini, "CondicaoPagamento", "da Condição de Pagamento.", cp.QtdParcela > 0)) {
    Chaves(ini, t::CondicaoPagamento(), &cp);
    if (cp.DataVencimento > TDateTime{} || GerarSecaoOpcional) Chaves(ini, t::Vencimento(), &cp);
    Fim(ini);
  }
  if (IniPaymentConditionCountAndCode)
    Familia(ini, "Parcelas", 2, 99, cp.Parcelas, t::Parcela().first(3), false);  // without Condicao, the last key
  else
    Familia(ini, "Parcelas", 2, 99, cp.Parcelas, t::Parcela());

  return FinalizarTextoIni(ini.Text());
}

void TNFSeIniWriter::Comentario(TMemIniFile& ini, const char* chave) {
  // Written by hand because the RPS branch runs no table that could carry the comment. Other key
  // names do nothing.
  if (Documentar && std::string_view(chave) == "TipoXML")
    ini.WriteString(LSecao, "FiscDocF1", "RPS ou DPS = Recibo ou Declaração; NFSE = Nota Fiscal");
}

void TNFSeIniWriter::GerarItens(TMemIniFile& ini) {
  TDadosServico& s = NFSe.Servico;
  Indice(ini, "Itens", 3, 999);
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const auto& it = s.ItemServico[i];
    // Sections count from 1 while the list counts from 0, so item 0 goes to "Itens001" and its
    // address to "EnderecoServico001".
    LSecao = ini::SecaoNumerada("Itens", i + 1, 3);
    Chaves(ini, t::Item(), &it);
    // The code belongs to the service, not to the item, so it is repeated in each item's section.
    if (!s.CodigoNBS.empty()) ini.WriteString(LSecao, "CodigoNBS", s.CodigoNBS);
    Fim(ini);
    GerarEnderecoServico(ini, i + 1, it.Endereco);
  }
  // A service without items is still written as one, "Itens001", built from the note's own fields.
  if (!s.ItemServico.Empty()) return;
  LSecao = "Itens001";
  // Discriminacao is preferred and Descricao stands in when it is empty. This key bypasses the
  // tables, so its line breaks have to be replaced here.
  ini.WriteString(LSecao, "Descricao", ini::TrocarQuebra(s.Discriminacao.empty() ? s.Descricao : s.Discriminacao,
                                                         FCtx.quebra));
  Chaves(ini, t::ItemSemItens(), &NFSe);
  Fim(ini);
  GerarEnderecoServico(ini, 1, s.ItemServico.New().Endereco);
}

void TNFSeIniWriter::GerarEnderecoServico(TMemIniFile& ini, int indice, const TEndereco& e) {
  Indice(ini, "EnderecoServico", 3, 999);
  LSecao = ini::SecaoNumerada("EnderecoServico", indice, 3);
  // Comes after Indice, so the index note is written even when the address is not.
  if (e.Endereco.empty() && !GerarSecaoOpcional) return;
  Chaves(ini, t::EnderecoServico(), &e);
  Fim(ini);
}

void TNFSeIniWriter::GerarDocumentosDeducao(TMemIniFile& ini) {
  const auto& docs = NFSe.Servico.Valores.DocDeducao;
  Indice(ini, "DocumentosDeducaoReducao", 4, 1000);
  for (int i = 0; i < docs.Count(); ++i) {
    LSecao = ini::SecaoNumerada("DocumentosDeducaoReducao", i + 1, 4);
    Chaves(ini, t::DocumentoDeducao(), &docs[i]);
    Fim(ini);
    Indice(ini, "Fornecedor", 4, 1000);
    LSecao = ini::SecaoNumerada("Fornecedor", i + 1, 4);
    // The supplier takes the number of its document: if the second of three has none,
    // Fornecedor0001 and Fornecedor0003 are written, and the numbers still pair up.
    if (docs[i].fornec.Identificacao.CpfCnpj.empty() && !GerarSecaoOpcional) continue;
    Chaves(ini, t::Fornecedor(), &docs[i].fornec);
    Fim(ini);
  }
}

void TNFSeIniWriter::GerarNumeradas(TMemIniFile& ini) {
  // Writes the description into the first section of the family whether or not the list has
  // members. It runs before Familia so that the comment stands ahead of the data.
  auto provedorDe = [&](const char* base, int largura, const char* descricao) {
    if (Documentar)
      ini.WriteString(ini::SecaoNumerada(base, 1, largura), "FiscDocO",
                      std::string("Seção Opcional que contem dados ") + descricao);
  };
  Indice(ini, "Quartos", 3, 999);
  provedorDe("Quartos", 3, "dos Quartos - Provedor iiBrasil");
  Familia(ini, "Quartos", 3, 999, NFSe.Quartos, t::Quarto(), false);
  Indice(ini, "Despesas", 3, 999);
  provedorDe("Despesas", 3, "das Despesas - Provedor Infisc (layout próprio)");
  Familia(ini, "Despesas", 3, 999, NFSe.Despesa, t::Despesa(), false);
  Indice(ini, "Genericos", 1, 9);
  provedorDe("Genericos", 1, "dos Genericos - Provedor IPM (layout próprio)");
  Familia(ini, "Genericos", 1, 9, NFSe.Genericos, t::Generico(), false);
  Familia(ini, "Impostos", 3, 999, NFSe.Servico.Imposto, t::Imposto());
  Familia(ini, "Email", 1, 9, NFSe.email, t::Email());
}

void TNFSeIniWriter::GerarSecoesIBSCBSDPS(TMemIniFile& ini, const TIBSCBSDPS& g) {
  LSecao = "IBSCBSDPS";
  // Counterpart of the test in GerarArquivoIni: without an NT level the keys go here. They come
  // from the whole note, not from the group g.
  if (FpVersaoNT == ntPNNenhuma) Chaves(ini, t::FinNFSe(), &NFSe);
  Chaves(ini, t::IBSCBSDPS(), &g);
  Fim(ini);
  Familia(ini, "gRefNFSe", 2, 99, g.gRefNFSe, ib::RefNFSe());
  if (Opcional(ini, "Destinatario", "do Destinatário.", !g.dest.CNPJCPF.empty() || !g.dest.NIF.empty())) {
    Chaves(ini, ib::LayoutDestinatario(), &g.dest);
    Fim(ini);
  }
  if (Opcional(ini, "Imovel", "do Imovel.", !g.imovel.inscImobFisc.empty() || !g.imovel.cCIB.empty())) {
    Chaves(ini, ib::LayoutImovel(), &g.imovel);
    Fim(ini);
  }
  GerarSecoesValoresIBSCBS(ini, g.valores);
}

void TNFSeIniWriter::GerarSecoesValoresIBSCBS(TMemIniFile& ini, const Tvalorestrib& v) {
  Familia(ini, "Documentos", 4, 1000, v.gReeRepRes.documentos, ib::Documentos());
  const TgIBSCBS& gi = v.trib.gIBSCBS;
  LSecao = "gIBSCBS";
  // DescricaoCST right after CST, only when there is one.
  ini.WriteString(LSecao, "CST", dfe::CSTIBSCBSToStr(gi.CST));
  if (!gi.DescricaoCST.empty()) ini.WriteString(LSecao, "DescricaoCST", gi.DescricaoCST);
  Chaves(ini, ib::GIBSCBS(), &gi);
  Fim(ini);
  // This section and gDif have no condition of their own, so they appear whenever the IBS/CBS
  // sections are written.
  LSecao = "gTribRegular";
  Chaves(ini, ib::GTribRegular(), &gi.gTribRegular);
  Fim(ini);
  LSecao = "gDif";
  Chaves(ini, ib::GDif(), &gi.gDif);
  Fim(ini);
}

void TNFSeIniWriter::GerarSecoesIBSCBSNFSe(TMemIniFile& ini, const TIBSCBSNfse& g) {
  // Pairs each section name with its table and the part of g it reads. The pointers are untyped,
  // so a table set beside the wrong member would compile and misread memory. The order here is the
  // order in the text.
  const std::pair<const char*, std::pair<std::span<const ini::TChave>, const void*>> secoes[] = {
      {"IBSCBSNFSE", {ib::IBSCBSNFSe(), &g}},
      {"IBSCBSValoresNFSE", {ib::LayoutValoresNFSe(), &g.valores}},
      {"TotCIBS", {ib::TotCIBS(), &g.totCIBS}},
      {"gTribRegularNFSe", {ib::TribRegularNFSe(), &g.totCIBS.gTribRegular}},
      {"gTribCompraGov", {ib::TribCompraGov(), &g.totCIBS.gTribCompraGov}},
      {"TotgIBS", {ib::TotgIBS(), &g.totCIBS.gIBS}},
      {"TotgCBS", {ib::TotgCBS(), &g.totCIBS.gCBS}},
  };
  for (const auto& [nome, tabela] : secoes) {
    LSecao = nome;
    Chaves(ini, tabela.first, tabela.second);
    Fim(ini);
  }
}

}  // namespace quinvo::nfse
