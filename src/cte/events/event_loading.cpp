// Loading of CT-e events into the lot: from a stored request or processed
// event (through the answer reader), and from the INI form of events. Both
// read outside input: files are read up to a bound, every numbered section
// list stops at the end of its numbering.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "cte/events/event_cte.h"
#include "cte/events/event_tables.h"
#include "dfe/config/ini_source.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/session_date.h"

namespace quinvo::cte {

using namespace dfe;
using namespace tabelas_evento;

namespace {

// A stored event is a few kilobytes; nothing this large is one.
constexpr std::uintmax_t kMaxArquivoEvento = 16u << 20;

std::string LerArquivo(const std::string& caminho) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(caminho, ec)) throw EventoException("Arquivo: " + caminho + " não encontrado.");
  if (std::filesystem::file_size(caminho, ec) > kMaxArquivoEvento || ec)
    throw EventoException("Arquivo: " + caminho + " maior que o máximo de " + std::to_string(kMaxArquivoEvento) +
                          " bytes.");
  std::ifstream f(caminho, std::ios::binary);
  if (!f) throw EventoException("Arquivo: " + caminho + " não encontrado.");
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string Documento(const std::string& s) { return texto::MaiusculasAscii(texto::SomenteLetrasENumeros(s)); }

// The section of number n with the given digits ("EVENTO" 7 3: EVENTO007).
std::string Secao(const char* nome, int n, int digitos = 3) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%0*d", nome, digitos, n);
  return buf;
}

// Numbers as typed: "." and "," both separate decimals, the last one
// counting ("1.234,56" is 1234.56); anything else reads as 0.
double Numero(const TMemIniFile& ini, const std::string& sec, const char* chave) {
  double v = 0;
  if (!texto::LerNumeroFlexivel(texto::TrimFisc(ini.ReadString(sec, chave, "")), v)) v = 0;
  return v;
}

// The order of day, month and year in the session's short date format (the
// machine's regional settings): day first under the Brazilian locale.
texto::TOrdemData OrdemDaSessao() {
  const std::string d = convert::FormatSessionShortDate(Date{2033, 11, 22});
  const auto dia = d.find("22"), mes = d.find("11"), ano = d.find("33");
  if (ano != std::string::npos && ano < std::min(dia, mes)) return texto::odAnoMesDia;
  if (mes != std::string::npos && mes < dia) return texto::odMesDiaAno;
  return texto::odDiaMesAno;
}

// Dates and date-times as the machine writes them: ".", "-" and "/" taken
// as its date separator and ":" as its time separator, day, month and year
// in its order (a text that begins with a four-digit year reads year first);
// "" and "0" are no date.
TDateTime Data(const TMemIniFile& ini, const std::string& sec, const char* chave) {
  const std::string s = texto::TrimFisc(ini.ReadString(sec, chave, ""));
  if (s.empty() || s == "0") return {};
  return texto::TextoParaDataHora(s, OrdemDaSessao());
}

// The value of a list's ending key: "FIM" (its default) or empty ends it.
bool Fim(const std::string& v) { return v.empty() || v == "FIM"; }

bool Decimal(TFiscTipoCampo t) { return CasasDecimais(t) > 0; }

// The fields of a group's table from the keys of the same names; a key the
// section lacks leaves its field as it is. Numbers and dates are taken as
// typed (see Numero and Data) and handed to the table in its own form.
void LerIniCampos(const TMemIniFile& ini, const std::string& sec, std::span<const TCampo> campos, void* grupo) {
  for (const TCampo& c : campos) {
    if (!ini.ValueExists(sec, c.tag)) continue;
    std::string v = ini.ReadString(sec, c.tag, "");
    if (Decimal(c.tipo)) {
      v = texto::NumeroCurto(Numero(ini, sec, c.tag));
    } else if (c.tipo == tcDat || c.tipo == tcDatHor) {
      const TDateTime d = Data(ini, sec, c.tag);
      v = d == TDateTime{} ? std::string() : texto::FormatarDataHora(d, "yyyy-mm-ddThh:nn:ss");
    }
    c.ler(grupo, v, c.tipo);
  }
}
template <class G>
void LerIni(const TMemIniFile& ini, const std::string& sec, std::span<const TCampo> campos, G& grupo) {
  LerIniCampos(ini, sec, campos, &grupo);
}

void LerParteIni(const TMemIniFile& ini, const std::string& sec, std::span<const TCampo> campos, TInfRemDest& r) {
  r.CNPJCPF = ini.ReadString(sec, "CNPJCPF", "");
  r.IE = ini.ReadString(sec, "IE", "");
  LerIni(ini, sec, campos, r);
}

void LerEntregasIni(const TMemIniFile& ini, TDetEvento& d) {
  d.infEntrega.Clear();
  for (int k = 1;; ++k) {
    const std::string sec = Secao("infEntrega", k, 4);
    if (Fim(ini.ReadString(sec, "chNFe", "FIM"))) break;
    LerIni(ini, sec, kEntrega, d.infEntrega.New());
  }
}

void LerGTVIni(const TMemIniFile& ini, TDetEvento& d) {
  d.infGTV.Clear();
  for (int j = 1;; ++j) {
    const std::string sec = Secao("infGTV", j);
    if (Fim(ini.ReadString(sec, "nDoc", "FIM"))) break;
    TInfGTVCollectionItem& g = d.infGTV.New();
    LerIni(ini, sec, kGTV, g);
    LerIni(ini, sec, kGTVVeiculo, g);
    for (int k = 1;; ++k) {
      const std::string se = Secao("infEspecie", j) + Secao("", k);
      if (Fim(ini.ReadString(se, "tpEspecie", "FIM"))) break;
      LerIni(ini, se, kEspecieGTV, g.infEspecie.New());
    }
    // A waybill without its sender or recipient is the last one.
    const std::string rem = Secao("rem", j), dest = Secao("dest", j);
    if (Fim(ini.ReadString(rem, "CNPJCPF", "FIM"))) break;
    LerParteIni(ini, rem, kRem, g.rem);
    if (Fim(ini.ReadString(dest, "CNPJCPF", "FIM"))) break;
    LerParteIni(ini, dest, kDest, g.dest);
  }
}

// The detail of each type from its section. Keys named as the group's
// elements come through the group's table.
void LerDetalheIni(const TMemIniFile& ini, const std::string& sec, TInfEvento& e) {
  TDetEvento& d = e.detEvento;
  switch (e.tpEvento) {
    case teCCe:
      d.infCorrecao.Clear();
      for (int k = 1;; ++k) {
        const std::string sd = Secao("DETEVENTO", k);
        if (Fim(ini.ReadString(sd, "grupoAlterado", "FIM"))) break;
        LerIni(ini, sd, kCorrecao, d.infCorrecao.New());
      }
      break;
    case teEPEC: {
      LerIni(ini, sec, kEPEC, d);
      d.modal = StrToModal(ini.ReadString(sec, "modal", "01"));
      d.UFIni = ini.ReadString(sec, "UFIni", "");
      d.UFFim = ini.ReadString(sec, "UFFim", "");
      d.dhEmi = Data(ini, sec, "dhEmi");
      bool ok = false;
      d.toma = StrToTomador(ok, ini.ReadString("TOMADOR", "toma", "1"));
      d.UF = ini.ReadString("TOMADOR", "UF", "");
      d.CNPJCPF = ini.ReadString("TOMADOR", "CNPJCPF", "");
      d.IE = ini.ReadString("TOMADOR", "IE", "");
      break;
    }
    case teMultiModal:
      LerIni(ini, sec, kRegMultimodal, d);
      break;
    case tePrestDesacordo:
      LerIni(ini, sec, kPrestDesacordo, d);
      break;
    case teGTV:
      LerGTVIni(ini, d);
      break;
    case teComprEntrega:
      d.UF = ini.ReadString(sec, "UF", "");
      LerIni(ini, sec, kCE, d);
      LerEntregasIni(ini, d);
      break;
    case teInsucessoEntregaCTe:
      for (std::span<const TCampo> t : {std::span<const TCampo>(kIE), std::span<const TCampo>(kIEJustificativa),
                                        std::span<const TCampo>(kIEFim)})
        LerIni(ini, sec, t, d);
      LerEntregasIni(ini, d);
      break;
    case teSolicApropCredPres:
      LerIni(ini, sec, kApropriaCredPres, d);
      d.SetDecPag(ini.ReadBool(sec, "DecPag", false));
      LerIni(ini, "gIBSCredPres", kCredPres, d.gIBSCredPres);
      LerIni(ini, "gCBSCredPres", kCredPres, d.gCBSCredPres);
      break;
    case teVinculoPgto:
      d.pgto.nPag = ini.ReadInteger(sec, "nPag", 0);
      d.pgto.idTransacao = ini.ReadString(sec, "idTransacao", "");
      LerIni(ini, sec, kPgto, d.pgto);
      d.pgto.CNPJReceb = Documento(d.pgto.CNPJReceb);
      d.pgto.CNPJBasePSP = Documento(d.pgto.CNPJBasePSP);
      break;
    case teCancVinculoPgto:
      LerIni(ini, sec, kCancVincPgto, d);
      break;
    case teSolicEstornoApropCredPres:
      LerIni(ini, sec, kEstornoCredPres, d);
      break;
    default:
      break;
  }
}

}  // namespace

bool TEventoCTe::LerXML(const std::string& CaminhoArquivo) { return LerXMLFromString(LerArquivo(CaminhoArquivo)); }

bool TEventoCTe::LerXMLFromString(const std::string& AXML) {
  TRetEventoCTe leitor;
  leitor.XmlRetorno = AXML.rfind("\xEF\xBB\xBF", 0) == 0 ? AXML.substr(3) : AXML;
  const bool ok = leitor.LerXml();

  TInfEventoCollectionItem& item = Evento.New();
  item.XML = AXML;
  TInfEvento& e = item.InfEvento;
  const TInfEvento& lido = leitor.InfEvento;
  e = lido;
  e.SetcOrgao(lido.cOrgao());
  // What only the authority's events carry is not taken over.
  TDetEvento& d = e.detEvento;
  const TDetEvento vazio;
  d.tpCTe = vazio.tpCTe;
  d.dhEmi = vazio.dhEmi;
  d.xRegistro.clear();
  d.MDFe = vazio.MDFe;
  d.emit = vazio.emit;
  d.cUFTransito = d.cUnidFiscal = 0;
  d.xUnidFiscal.clear();
  d.dhPass = vazio.dhPass;
  for (std::string* t : {&d.CPFFunc, &d.xFunc, &d.tpTransm, &d.tpSentido, &d.placa, &d.SegCodBarras, &d.chMDFe})
    t->clear();
  d.SetxCondUso("");
  d.pgto.CNPJReceb = Documento(d.pgto.CNPJReceb);
  d.pgto.CNPJBasePSP = Documento(d.pgto.CNPJBasePSP);
  if (leitor.retEvento.Count() > 0) {
    item.RetInfEvento = leitor.retEvento.GetItem(0).RetInfEvento;
    item.RetInfEvento.NomeArquivo.clear();
  }
  item.signature.URI = leitor.signature.URI;
  item.signature.DigestValue = leitor.signature.DigestValue;
  item.signature.SignatureValue = leitor.signature.SignatureValue;
  item.signature.X509Certificate = leitor.signature.X509Certificate;
  return ok;
}

bool TEventoCTe::LerFromIni(const std::string& AIniString, bool /*CCe*/) {
  Evento.Clear();
  const TMemIniFile ini = CarregarIniTextoOuArquivo(AIniString);
  idLote = ini.ReadInteger("EVENTO", "idLote", 0);
  for (int n = 1;; ++n) {
    const std::string sec = Secao("EVENTO", n);
    const std::string chave = ini.ReadString(sec, "chCTe", "FIM");
    if (Fim(chave)) break;
    TInfEvento& e = Evento.New().InfEvento;
    e.chCTe = chave;
    e.SetcOrgao(ini.ReadInteger(sec, "cOrgao", 0));
    e.CNPJ = ini.ReadString(sec, "CNPJ", "");
    e.dhEvento = Data(ini, sec, "dhEvento");
    bool ok = false;
    e.tpEvento = StrToTpEventoCTe(ok, ini.ReadString(sec, "tpEvento", ""));
    e.nSeqEvento = ini.ReadInteger(sec, "nSeqEvento", 1);
    TDetEvento& d = e.detEvento;
    d.SetxCondUso("");
    d.xJust = ini.ReadString(sec, "xJust", "");
    d.nProt = ini.ReadString(sec, "nProt", "");
    d.nProtCE = ini.ReadString(sec, "nProtCE", "");
    d.nProtIE = ini.ReadString(sec, "nProtIE", "");
    LerDetalheIni(ini, sec, e);
  }
  return true;
}

}  // namespace quinvo::cte
