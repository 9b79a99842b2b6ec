// The texts of the DACTE layouts, worked out from the CT-e.
#include <algorithm>
#include <cctype>
#include <regex>

#include "dfe/base/access_key.h"
#include "dfe/codes/conversions.h"
#include "dfe/validators/formatters.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "prints/cte/dacte_forms.h"
#include "prints/cte/dacte_texto.h"
#include "prints/report_base/fisc_dfe_danfe_report.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

using namespace cte;

namespace dacte {

std::string N9(int n) { return NumeroDocumentoMaquina(n); }
std::string M2(double v) { return TextoMoeda(v); }
std::string M2Maquina(double v) { return FormatarComMascaraMaquina(v, ",0.00"); }
std::string Q4(double v) { return FormatarComMascara(v, ",0.0000"); }

// Works byte by byte, so in the C locale accented UTF-8 letters stay as they are and only ASCII
// letters change. The cast to unsigned char is needed because toupper is undefined for negative
// values.
std::string Maiusculas(std::string s) {
  s = Aparar(s);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Counted in characters of the UTF-8 text.
std::string Preencher(const std::string& s, size_t n) { return text::FitRight(s, n); }

// In the 44-digit access key the document number is the nine digits after the first 25 (state,
// year and month, CNPJ, model, series). Leading zeros stay: number 1234 gives 000001234. A key too
// short to hold them gives an empty text.
std::string NumeroDaChave(const std::string& chave) {
  const std::string k = dfe::RemoverPrefixoChave(chave);
  return k.size() >= 34 ? k.substr(25, 9) : "";
}

std::string Agora() { return TextoDataHora(NowLocal()); }

}  // namespace dacte

using namespace dacte;

// Tags are replaced first, then the marker, which is matched literally and with its exact case.
// With the marker "|", the text "a<BR>b|c" becomes three lines.
std::string TrocarQuebras(const std::string& texto, const std::string& marcador) {
  // The tag is the letters BR between angle brackets, in any letter case
  // ("<br/>" stays as written).
  static const std::regex br("<br>", std::regex::icase);
  std::string r = std::regex_replace(texto, br, "\n");
  // An empty marker would match at every position without moving i forward, and the loop below
  // would not end.
  if (!marcador.empty()) {
    std::string out;
    for (size_t i = 0; i < r.size();) {
      if (r.compare(i, marcador.size(), marcador) == 0) {
        out += '\n';
        i += marcador.size();
      } else {
        out += r[i++];
      }
    }
    r = out;
  }
  return r;
}

namespace {

// In these two types documents and components sit in the det items, and cargo and totals have
// their own groups, so the callers use this to choose where to read.
bool Simplificado(const TCTe& c) { return c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl; }

template <class P, class E>
TBlocoParte Bloco(const P& p, const E& e) {
  TBlocoParte b;
  b.nome = p.xNome;
  // A party without a name is taken as absent. Returning here keeps the ", " and " - " separators
  // from being printed alone.
  if (p.xNome.empty()) return b;
  b.endereco1 = e.xLgr + ", " + e.nro;
  b.endereco2 = e.xCpl + " - " + e.xBairro;
  b.municipio = e.xMun + " - " + e.UF;
  b.cep = dfe::FiscValidador::FormatarCEPInt(e.CEP);
  b.cnpjcpf = dfe::FiscValidador::FormatarCNPJouCPF(p.CNPJCPF);
  b.ie = p.IE;
  b.pais = e.xPais;
  b.fone = dfe::FiscValidador::FormatarFone(p.fone);
  return b;
}

// The taker gets its whole address on one line, such as "Rua A, 10 - Sala 2 - Centro", and the
// second address line is cleared so complement and district don't show twice.
template <class P>
TBlocoParte BlocoTomador(const P& p, const TEndereco& e) {
  TBlocoParte b = Bloco(p, e);
  if (p.xNome.empty()) return b;
  b.endereco1 = e.xLgr + ", " + e.nro + " - " + e.xCpl + " - " + e.xBairro;
  b.endereco2.clear();
  return b;
}

// A taker named in toma4 wins; otherwise the toma03 code points to one of the four parties. An
// unknown code gives an empty block. MontarResumoCanhoto makes the same choice for the name, so
// the two must change together.
TBlocoParte Tomador(const TCTe& c) {
  if (!c.ide.toma4.xNome.empty()) return BlocoTomador(c.ide.toma4, c.ide.toma4.enderToma);
  switch (c.ide.toma03.Toma) {
    case tmRemetente: return BlocoTomador(c.rem, c.rem.enderReme);
    case tmExpedidor: return BlocoTomador(c.exped, c.exped.enderExped);
    case tmRecebedor: return BlocoTomador(c.receb, c.receb.enderReceb);
    case tmDestinatario: return BlocoTomador(c.dest, c.dest.enderDest);
    default: return {};
  }
}

// Lays documents out two to a row: an even pos opens a row and fills its left side, an odd one
// fills the right side of the row just opened. Three documents give two rows, the second with an
// empty right side. It writes into the caller's vector, which must outlive it.
struct TLinhas {
  std::vector<TLinhaDocumentoCTe>& rows;
  int pos = 0;
  void Add(const std::string& tipo, const std::string& doc, const std::string& numero, bool vazio = false) {
    if (pos % 2 == 0) {
      rows.emplace_back();
      if (!vazio) {
        rows.back().TIPO_1 = tipo;
        rows.back().CNPJCPF_1 = doc;
        rows.back().DOCUMENTO_1 = numero;
      }
    } else if (!vazio) {
      rows.back().TIPO_2 = tipo;
      rows.back().CNPJCPF_2 = doc;
      rows.back().DOCUMENTO_2 = numero;
    }
    // Empty entries count as well, so they leave a visible gap and shift the side of the documents
    // after them.
    ++pos;
  }
};

const char* TipoDocAnterior(TTipoDocumentoAnterior t) {
  switch (t) {
    case daCTRC: return "CTRC";
    case daCTAC: return "CTAC";
    case daACT: return "ACT";
    case daNF7: return "NF M7";
    case daNF27: return "NF M27";
    case daCAN: return "CAN";
    case daCTMC: return "CTMC";
    case daATRE: return "ATRE";
    case daDTA: return "DTA";
    case daCAI: return "CAI";
    case daCCPI: return "CCPI";
    case daCA: return "CA";
    case daTIF: return "TIF";
    case daOutros: return "Outros";
    default: return "";
  }
}

}  // namespace

// The order of the blocks below is the printed order. The A5 leaves out the DC-e, the NF-e of the
// det items and the multimodal CT-e.
std::vector<TLinhaDocumentoCTe> CarregarDocumentosCTe(const TCTe& c, bool a5) {
  std::vector<TLinhaDocumentoCTe> rows;
  TLinhas l{rows};
  const auto& d = c.infCTeNorm.infDoc;
  // Invoices and most of the other documents are listed under the sender's CNPJ or CPF; previous
  // documents further down use their own issuer's.
  const std::string rem = dfe::FiscValidador::FormatarCNPJouCPF(c.rem.CNPJCPF);
  for (int i = 0; i < d.infNF.Count(); ++i) l.Add("NF", rem, d.infNF[i].serie + "-" + d.infNF[i].nDoc);
  if (!a5)
    for (int i = 0; i < d.infDCe.Count(); ++i)
      l.Add("DC-E " + NumeroDaChave(d.infDCe[i].chave), dfe::FormatarChaveAcesso(d.infDCe[i].chave), "");
  // The number cut from the key goes beside the type and the key itself takes the CNPJ column, so
  // the third text stays empty.
  auto nfe = [&](const std::string& chave) { l.Add("NF-E " + NumeroDaChave(chave), dfe::FormatarChaveAcesso(chave), ""); };
  for (int i = 0; i < d.infNFe.Count(); ++i) nfe(d.infNFe[i].chave);
  if (!a5 && Simplificado(c))
    for (int k = 0; k < c.det.Count(); ++k)
      for (int i = 0; i < c.det[k].infNFe.Count(); ++i) nfe(c.det[k].infNFe[i].chave);
  for (int i = 0; i < d.infOutros.Count(); ++i) {
    const auto& o = d.infOutros[i];
    const std::string desc = Aparar(o.descOutros);
    switch (o.tpDoc) {
      case tdDeclaracao: l.Add("DECLAR", rem, (a5 ? "Declaração Doc.: " : "N. Doc.: ") + o.nDoc); break;
      case tdDutoviario: l.Add("DUTO", rem, "Dutoviário Doc.: " + o.nDoc); break;
      // The A5 prints no text for CF-e SAT and NFC-e but still gives each one a slot in the list.
      case tdCFeSAT:
        if (a5) l.Add("", "", "", true);
        else l.Add("CF-e SAT ", rem, "CF-e SAT.: " + o.nDoc);
        break;
      // For an NFC-e the trimmed description is read as its access key. l.pos is tested before Add
      // moves it on, so it tells the side about to be filled.
      case tdNFCe:
        if (a5) l.Add("", "", "", true);
        else l.Add(std::string(l.pos % 2 == 0 ? "NFC-e " : "NFC-E ") + NumeroDaChave(desc), dfe::FormatarChaveAcesso(desc), "");
        break;
      case tdOutros: {
        // Only the description is cut, before the number is joined to it, so the document number
        // stays whole.
        const std::string corte(text::FirstChars(desc, a5 ? 20 : 25));
        l.Add("Outros", rem, corte + " Doc.: " + o.nDoc);
        break;
      }
      // Unlisted document types keep their place as an empty entry.
      default: l.Add("", "", "", true); break;
    }
  }
  // From version 3 on the previous CT-e's key is read from chCTe and formatted; older versions
  // have it in chave, printed as it stands.
  const bool v3 = c.infCTe.versao >= 3;
  for (int i = 0; i < c.infCTeNorm.docAnt.emiDocAnt.Count(); ++i) {
    const auto& e = c.infCTeNorm.docAnt.emiDocAnt[i];
    for (int j = 0; j < e.idDocAnt.Count(); ++j)
      for (int k = 0; k < e.idDocAnt[j].idDocAntPap.Count(); ++k) {
        const auto& p = e.idDocAnt[j].idDocAntPap[k];
        l.Add(TipoDocAnterior(p.tpDoc), dfe::FiscValidador::FormatarCNPJouCPF(e.CNPJCPF), p.serie + "-" + p.nDoc);
      }
    // A second pass over the same items, so that an issuer's paper documents all come before its
    // electronic ones.
    for (int j = 0; j < e.idDocAnt.Count(); ++j)
      for (int k = 0; k < e.idDocAnt[j].idDocAntEle.Count(); ++k) {
        const auto& p = e.idDocAnt[j].idDocAntEle[k];
        l.Add("CT-E", v3 ? dfe::FormatarChaveAcesso(p.chCTe) : p.chave, "");
      }
  }
  if (!a5)
    for (int i = 0; i < c.infCTeNorm.infServVinc.infCTeMultimodal.Count(); ++i)
      l.Add("CT-E", dfe::FormatarChaveAcesso(c.infCTeNorm.infServVinc.infCTeMultimodal[i].chCTeMultimodal), "");
  return rows;
}

// Pads the columns to fixed character widths. A formatted CNPJ of 18 characters is padded to 20,
// so the document starts after 53 characters; a longer text is taken as an access key and gets 54,
// room for 44 digits in eleven groups of four with ten spaces. An empty type gives an empty line
// whatever the other two hold.
std::string LinhaDocumentoCTe(const std::string& tipo, const std::string& cnpjcpf, const std::string& documento) {
  if (tipo.empty()) return "";
  return Preencher(tipo, 33) + Preencher(cnpjcpf, cnpjcpf.size() < 19 ? 20 : 54) + documento;
}

// The test environment is checked first, so its stamp wins over any status or cancellation. The
// protocol only decides which of the two wordings is used.
std::string CarimboDACTe(const TCTe& c, bool Cancelada) {
  const auto& p = c.procCTe;
  if (c.ide.tpAmb == dfe::taHomologacao)
    return !p.nProt.empty() ? "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO"
                            : "CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO";
  // A status below 1 means no answer has been recorded. With a protocol number present the print
  // carries no stamp.
  if (p.cStat < 1) return p.nProt.empty() ? "CT-e NÃO ENVIADO, SEM VALOR FISCAL" : "";
  std::string r;
  // The later tests overwrite the earlier ones. Status 100 gives no stamp, or CANCELADO when the
  // flag is set; 110 gives DENEGADO even with the flag; any status outside the three prints the
  // reason text received with it.
  if (p.cStat == 101 || Cancelada) r = "CT-e CANCELADO";
  if (p.cStat == 110) r = "CT-e DENEGADO";
  if (p.cStat != 100 && p.cStat != 101 && p.cStat != 110) r = p.xMotivo;
  return r;
}

std::string TfrmDACTeRL::MontarResumoCanhoto() const {
  const auto& c = fpCTe;
  std::string tomador = c.ide.toma4.xNome;
  // Same order as Tomador: the name in toma4 first, then the party the code points to. With an
  // unknown code the name stays empty.
  if (tomador.empty()) switch (c.ide.toma03.Toma) {
      case tmRemetente: tomador = c.rem.xNome; break;
      case tmExpedidor: tomador = c.exped.xNome; break;
      case tmRecebedor: tomador = c.receb.xNome; break;
      case tmDestinatario: tomador = c.dest.xNome; break;
      default: break;
    }
  return "EMIT: " + c.emit.xNome + " - " + "EMISSÃO: " + TextoData(c.ide.dhEmi) + "  -  TOMADOR: " + tomador +
         " - VALOR A RECEBER: R$ " + fpDACTe.FormatarValorUnitario(c.vPrest.vRec);
}

void TfrmDACTeRL::DefinirInfoPDF(report::DocInfo& info) const {
  const auto& c = fpCTe;
  info.title = "DACTE - Conhecimento nº " + N9(c.ide.nCT);
  info.keywords = "Número:" + N9(c.ide.nCT) + "; Data de emissão: " + TextoData(c.ide.dhEmi) +
                  "; Destinatário: " + c.dest.xNome + "; CNPJ: " + c.dest.CNPJCPF;
  info.author = info.creator = "Quinvo";
}

namespace dacte {

// The ICMS boxes and the federal taxes.
void PrepararImpostos(TDadosDACTe& d, const TCTe& c) {
  const bool v3 = c.infCTe.versao >= 3;
  const auto& icms = c.imp.ICMS;
  d.situacaoTributaria = dfe::CSTICMSToDescricao(icms.SituTrib);
  // Versions before 3 have a separate column for the ST tax; from 3 on the column goes away and
  // its value moves, as in the cst60 case below.
  d.colunaST = !v3;
  switch (icms.SituTrib) {
    case dfe::cst00:
      d.baseCalculo = M2(icms.ICMS00.vBC), d.aliquota = M2(icms.ICMS00.pICMS), d.valorICMS = M2(icms.ICMS00.vICMS);
      break;
    case dfe::cst20:
      d.baseCalculo = M2(icms.ICMS20.vBC), d.aliquota = M2(icms.ICMS20.pICMS), d.valorICMS = M2(icms.ICMS20.vICMS);
      d.reducao = M2(icms.ICMS20.pRedBC);
      break;
    // The tax withheld earlier goes into the ordinary ICMS box from version 3 on, and into the ST
    // column before that. The other of the two texts stays empty.
    case dfe::cst60:
      d.baseCalculo = M2(icms.ICMS60.vBCSTRet), d.aliquota = M2(icms.ICMS60.pICMSSTRet);
      (v3 ? d.valorICMS : d.icmsST) = M2(icms.ICMS60.vICMSSTRet);
      break;
    case dfe::cst90:
      d.baseCalculo = M2(icms.ICMS90.vBC), d.aliquota = M2(icms.ICMS90.pICMS), d.valorICMS = M2(icms.ICMS90.vICMS);
      d.reducao = M2(icms.ICMS90.pRedBC);
      break;
    case dfe::cstICMSOutraUF:
      d.baseCalculo = M2(icms.ICMSOutraUF.vBCOutraUF), d.aliquota = M2(icms.ICMSOutraUF.pICMSOutraUF);
      d.valorICMS = M2(icms.ICMSOutraUF.vICMSOutraUF), d.reducao = M2(icms.ICMSOutraUF.pRedBCOutraUF);
      break;
    // Other tax situations leave the boxes empty instead of showing zero amounts.
    default:
      break;
  }
  const auto& f = c.imp.infTribFed;
  // Formatted without a test, so federal taxes that were not informed show as zero amounts.
  d.vPIS = M2(f.vPIS), d.vCOFINS = M2(f.vCOFINS), d.vIR = M2(f.vIR), d.vINSS = M2(f.vINSS), d.vCSLL = M2(f.vCSLL);
}

// The air, waterway and full-load road data.
void PrepararModais(TDadosDACTe& d, const TCTe& c, bool a5) {
  const auto& ide = c.ide;
  const auto& a = c.infCTeNorm.aereo;
  // Caption and value pairs in printing order, filled without looking at the CT-e's modal.
  d.aereo = {{"CARACTERISTICAS ADICIONAIS DO SERVIÇO", c.compl_.xCaracSer},
             {"CARACTERISTICAS ADICIONAIS DO TRANSPORTE", c.compl_.xCaracAd},
             {"NÚMERO OPERACIONAL", a.nOCA},
             {"TRECHO", ""},
             {"CL", a.tarifa.CL},
             {"CÓDIGO", a.tarifa.cTar},
             {"VALOR", M2Maquina(a.tarifa.vTar)},
             {"CONTA CORRENTE", a.IdT},
             {"NÚMERO DA MINUTA", FormatarComMascara(a.nMinu, "0000000000")},
             {"RETIRA", ide.retira == rtSim ? "SIM" : "NÃO"},
             {"DADOS RELATIVOS A RETIRADA DA CARGA", ide.xDetRetira},
             {"LOJA OU AGENTE EMISSOR", a.xLAgEmi}};
  const auto& q = c.infCTeNorm.aquav;
  std::string balsas;
  // The slash goes before each name but the first: two barges give "A/B".
  for (int i = 0; i < q.balsa.Count(); ++i) balsas += (i ? "/" : "") + q.balsa[i].xBalsa;
  const char* nav = q.tpNav == dfe::tnInterior ? "INTERIOR" : q.tpNav == dfe::tnCabotagem ? "CABOTAGEM" : "";
  const char* dir = q.direc == drNorte ? "NORTE" : q.direc == drLeste ? "LESTE" : q.direc == drSul ? "SUL" : "OESTE";
  d.aquaviario = {{"PORTO DE EMBARQUE", q.prtEmb},
                  {"PORTO DE DESTINO", q.prtDest},
                  {"IDENTIFICAÇÃO DO NAVIO / REBOCADOR", q.xNavio},
                  {"VR DA B. DE CALC. AFRMM", M2Maquina(q.vPrest)},
                  {"VLR DO AFRMM", M2Maquina(q.vAFRMM)},
                  {"TIPO DE NAVEGAÇÃO", nav},
                  {"DIREÇÃO", dir}};
  // Added here and not in the list above because only the portrait has it, and it must come before
  // the containers line.
  if (!a5) d.aquaviario.emplace_back("IDENTIFICAÇÃO DA(S) BALSA(S)", balsas);
  d.aquaviario.emplace_back("IDENTIFICAÇÃO DOS CONTEINERS", "");
  // Road vehicles (full load).
  const auto& r = c.infCTeNorm.rodo;
  // The columns are positional: vehicle type, plate, state and RNTRC.
  for (int i = 0; i < r.veic.Count(); ++i)
    d.veiculos.push_back({r.veic[i].tpVeic == tvReboque ? "Reboque" : "Tração", r.veic[i].placa, r.veic[i].UF,
                          r.veic[i].Prop.RNTRC});
  for (int i = 0; i < r.valePed.Count(); ++i)
    d.valesPedagio.push_back({dfe::FiscValidador::FormatarCNPJ(r.valePed[i].CNPJForn), r.valePed[i].nCompra,
                              dfe::FiscValidador::FormatarCNPJ(r.valePed[i].CNPJPg)});
  // Only the first driver is taken; without drivers both texts stay empty.
  if (r.moto.Count() > 0) {
    d.motorista = r.moto[0].xNome;
    d.cpfMotorista = dfe::FiscValidador::FormatarCPF(r.moto[0].CPF);
  }
  // Each seal is followed by a slash, the last one too: "A1/A2/".
  for (int i = 0; i < r.lacRodo.Count(); ++i) d.lacres += r.lacRodo[i].nLacre + "/";
}

// What both layouts fill alike: issuer, identification, parties, cargo,
// components and ICMS.
void PrepararComum(TDadosDACTe& d, const TCTe& c, TFiscCTeDACTeRL& p, const std::string& protocoloFixo, bool a5) {
  const auto& ide = c.ide;
  // Issuer.
  const auto& en = c.emit.enderEmit;
  // From here on most lists are appended to, so d has to arrive fresh; filling the same one twice
  // would double the issuer lines, weights and components.
  d.emitente.push_back(c.emit.xNome);
  // A number of "0" stands for an address without one and is left out with its comma.
  d.emitente.push_back(en.xLgr + (en.nro != "0" ? ", " + en.nro : ""));
  if (!en.xCpl.empty()) d.emitente.push_back(en.xCpl);
  if (!en.xBairro.empty()) d.emitente.push_back(en.xBairro);
  d.emitente.push_back("CEP: " + dfe::FiscValidador::FormatarCEPInt(en.CEP) + " - " + en.xMun + " - " + en.UF);
  d.emitente.push_back("CNPJ: " + dfe::FiscValidador::FormatarCNPJ(c.emit.CNPJ));
  d.emitente.push_back("INSCRIÇÃO ESTADUAL: " + c.emit.IE);
  d.emitente.push_back("TELEFONE: " + dfe::FiscValidador::FormatarFone(en.fone));
  // A text of blanks only counts as empty. The A5 prints the site without its caption and has no
  // e-mail line.
  if (!Aparar(p.Site).empty()) d.emitente.push_back(a5 ? p.Site : "SITE: " + p.Site);
  if (!a5 && !Aparar(p.Email).empty()) d.emitente.push_back("E-MAIL: " + p.Email);
  // Identification.
  d.modal = dfe::ModalToDescricao(ide.modal);
  d.modelo = std::to_string(ide.modelo);
  // Series 1 prints as "001" on the A5 and as "1" on the portrait.
  d.serie = a5 ? FormatarComMascara(ide.serie, "000") : std::to_string(ide.serie);
  d.numero = N9(ide.nCT);
  d.emissao = TextoDataHora(ide.dhEmi);
  d.chave = dfe::RemoverPrefixoChave(c.infCTe.Id);
  d.chaveFormatada = dfe::FormatarChaveAcesso(c.infCTe.Id);
  d.tipoCTe = TipoCTeToTexto(ide.tpCTe);
  d.tipoServico = TipoServicoToTexto(ide.tpServ);
  d.inscSuframa = c.dest.ISUF;
  // Protocol box.
  const int cStat = c.procCTe.cStat;
  // Other statuses keep the default caption the struct starts with. A fixed protocol replaces the
  // whole text, receipt time included.
  auto normal = [&] {
    d.portal = true;
    if (cStat == 100) d.legendaProtocolo = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
    if (cStat == 101) d.legendaProtocolo = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
    if (cStat == 110) d.legendaProtocolo = "PROTOCOLO DE DENEGAÇÃO DE USO";
    // The receipt time as the machine writes a date and time; none for a zero date.
    const dfe::TDateTime recebido = c.procCTe.dhRecbto;
    d.protocolo = !protocoloFixo.empty() ? protocoloFixo
                                         : c.procCTe.nProt + "   " +
                                               (recebido == dfe::TDateTime{} ? std::string() : DataHoraMaquina(recebido));
  };
  // Leaves portal false, so the portal lines belong only to prints that went through normal(). The
  // same data key serves the barcode, unformatted, and the protocol text, formatted.
  auto contingencia = [&] {
    d.legendaProtocolo = "DADOS DO CT-E";
    // A CT-e whose data key cannot be built (no taker, say) is not printed
    // as if it were complete: the builder's error stops the print.
    d.chaveContingencia = TFiscCTe::GerarChaveContingencia(c);
    d.protocolo = dfe::FormatarChaveAcesso(d.chaveContingencia);
  };
  const bool protocolado = cStat == 100 || cStat == 101 || cStat == 110;
  switch (ide.tpEmis) {
    case dfe::teNormal:
    case dfe::teSCAN:
      normal();
      break;
    case dfe::teSVCRS:
    case dfe::teSVCSP:
      // The A5 keeps the default caption and an empty protocol for these two emission types.
      if (a5) break;
      normal();
      break;
    case dfe::teContingencia:
    case dfe::teFSDA:
      // A CT-e issued in contingency that has since been authorised, cancelled or denied has a
      // protocol, and prints it in place of the data key.
      if (protocolado) normal();
      else contingencia();
      break;
    case dfe::teDPEC:
      // On the A5 the DPEC registration number is whatever the caller passed as the fixed
      // protocol, empty when none was set.
      if (a5) {
        d.legendaProtocolo = "NÚMERO DE REGISTRO DPEC";
        d.protocolo = protocoloFixo;
      } else {
        contingencia();
      }
      break;
    default:
      break;
  }
  // Must follow the switch, where normal() and contingencia() set these two. The caption and
  // protocol text chosen there stay.
  if (a5) {
    d.chaveContingencia.clear();  // the A5 layout shows no contingency barcode
    d.portal = false;
  }
  // Parties.
  d.cfop = FormatarComMascara(ide.CFOP, "0000") + " - " + ide.natOp;
  d.origem = ide.xMunIni + " - " + ide.UFIni + " - " + FormatarComMascara(ide.cMunIni, "000");
  d.destino = ide.xMunFim + " - " + ide.UFFim + " - " + FormatarComMascara(ide.cMunFim, "000");
  d.remetente = Bloco(c.rem, c.rem.enderReme);
  d.destinatario = Bloco(c.dest, c.dest.enderDest);
  d.expedidor = Bloco(c.exped, c.exped.enderExped);
  d.recebedor = Bloco(c.receb, c.receb.enderReceb);
  d.tomadorBloco = Tomador(c);
  // Cargo.
  const TInfCarga& carga = Simplificado(c) && !a5 ? c.infCarga : c.infCTeNorm.infCarga;
  d.produto = carga.proPred;
  d.outrasCaracteristicas = carga.xOutCat;
  if (!a5) d.valorCarga = M2(carga.vCarga);
  for (int i = 0; i < carga.infQ.Count(); ++i) {
    const auto& q = carga.infQ[i];
    // Normalised only for the comparisons in peso; the volume lines below print tpMed as it was
    // typed.
    const std::string tp = Maiusculas(q.tpMed);
    // Sorts a weight by its measure name: " peso bc " becomes "PESO BC" and goes to pesoBase. A
    // name that is not recognised counts as checked weight.
    auto peso = [&](double v) {
      if (tp == "PESO BRUTO") d.pesoBruto.push_back(Q4(v));
      else if (tp == "PESO BASE DE CALCULO" || tp == "PESO BC") d.pesoBase.push_back(Q4(v));
      else d.pesoAferido.push_back(Q4(v));
    };
    switch (q.cUnid) {
      case dfe::uM3: d.cubagem.push_back(Q4(q.qCarga)); break;
      case dfe::uKG: peso(q.qCarga); break;
      // Tonnes are turned into kilograms so that they can share the lists with the uKG entries:
      // 1.5 becomes 1500.
      case dfe::uTON: peso(q.qCarga * 1000); break;
      default:
        // The A5 splits a volume over two lines, name and then quantity, where the portrait joins
        // both on one.
        if (a5) {
          d.volumes.push_back(q.tpMed);
          d.volumes.push_back(Q4(q.qCarga) + " " + dfe::UnidMedToDescricao(q.cUnid));
        } else {
          d.volumes.push_back(q.tpMed + ": " + Q4(q.qCarga) + " " + dfe::UnidMedToDescricao(q.cUnid));
        }
        break;
    }
  }
  // The four lists run in parallel: one index means one insurance in all of them, so an entry must
  // be pushed to each even when its text is empty. The A5 takes the first insurance only.
  for (int i = 0; i < c.infCTeNorm.seg.Count() && (!a5 || i < 1); ++i) {
    const auto& s = c.infCTeNorm.seg[i];
    d.seguradora.push_back(s.xSeg);
    d.responsavel.push_back(RspSegToTexto(s.respSeg));
    d.apolice.push_back(s.nApol);
    d.averbacao.push_back(s.nAver);
  }
  // Components (at most 12, by position over three columns).
  int n = 0;
  // n lives outside the lambda, so position and limit carry on from one det item to the next.
  // Components 0, 1 and 2 open the three columns and 3 returns to the first, giving at most four
  // per column. Any past the twelfth are not listed, but the totals below still come from the
  // CT-e's own fields.
  auto comp = [&](const TCompCollection& lista) {
    for (int i = 0; i < lista.Count() && n < 12; ++i, ++n) {
      d.compNome[n % 3].push_back(lista[i].xNome);
      d.compValor[n % 3].push_back(M2(lista[i].vComp));
    }
  };
  if (Simplificado(c) && !a5) {
    for (int k = 0; k < c.det.Count(); ++k) comp(c.det[k].Comp);
    d.valorTotal = M2(c.total.vTPrest);
    d.valorReceber = M2(c.total.vTRec);
  } else {
    comp(c.vPrest.Comp);
    d.valorTotal = M2(c.vPrest.vTPrest);
    d.valorReceber = M2(c.vPrest.vRec);
  }
  PrepararImpostos(d, c);
  PrepararModais(d, c, a5);
}

}  // namespace dacte

}  // namespace quinvo::prints
