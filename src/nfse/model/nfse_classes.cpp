#include "nfse/model/nfse_classes.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "platform/base/convert.h"
#include "platform/base/datetime.h"
#include "platform/base/session_date.h"

#include "dfe/text/fiscal_text.h"
#include "dfe/validators/formatters.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;

void TNFSe::Clear() {
  NomeArq.clear();
  IdentificacaoRps.Tipo = trRPS;
  DataEmissao = {};
  NaturezaOperacao = no1;
  RegimeEspecialTributacao = retNenhum;
  OptanteSimplesNacional = OptanteMEISimei = IncentivadorCultural = snNao;
  StatusRps = srNormal;
  RpsSubstituido.Numero.clear();
  RpsSubstituido.Serie.clear();
  RpsSubstituido.Tipo = trRPS;
  SituacaoNfse = snNormal;
  NfseCancelamento.DataHora = {};
  NfseSubstituidora.clear();
  Numero.clear();
  CodigoVerificacao.clear();
  Competencia = {};
  NfseSubstituida.clear();
  OutrasInformacoes.clear();
  InformacoesComplementares.clear();
  ValorCredito = 0;
  TipoEmissao = teNormalNFSe;
  EmpreitadaGlobal = EgOutros;
  ModeloNFSe.clear();
  Canhoto = tcNenhum;
  LogradouLocalPrestacaoServico = llpTomador;
  Servico.ItemServico.Clear();
  Servico.Deducao.Clear();
  CondicaoPagamento.Parcelas.Clear();
  Quartos.Clear();
  email.Clear();
  Despesa.Clear();
  Genericos.Clear();
  verAplic.clear();
  OptanteSN = osnNaoOptante;
  RegimeApuracaoSN = raFederaisMunicipalpeloSN;
}

namespace {

// The first %DataEmissao:<mask>% placeholder, every occurrence of that same
// text replaced by the issue date in its mask (dd/mm/yyyy when empty).
// A date by a mask of the date formatter: the letters of a specifier in
// either case (c, d … dddddd, e, ee, g, gg, m, mm, mmm, mmmm, yy, yyyy, h, hh,
// n, nn, s, ss, z, zzz, t, tt, am/pm, a/p, ampm; an m right after an hour is
// minutes), text between quotes as
// written, every other character copied ("/" and ":" are the separators).
std::string FormatarData(TDateTime data, const std::string& mascara) {
  static constexpr const char* kMeses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                           "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  static constexpr const char* kMesesCurtos[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                 "jul", "ago", "set", "out", "nov", "dez"};
  static constexpr const char* kDias[] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                                          "quinta-feira", "sexta-feira", "sábado"};
  static constexpr const char* kDiasCurtos[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
  const DateTimeParts p = DecodeDateTime(data);
  const int semana = DayOfWeek(data);
  auto num = [](int v, int largura) {
    std::string t = std::to_string(v);
    return t.size() < static_cast<size_t>(largura) ? std::string(largura - t.size(), '0') + t : t;
  };
  // The session's own formats, "/" between the date's parts and ":" between
  // the time's.
  auto trocar = [](std::string t, const std::string& de, const char* para) {
    return de.empty() || de == para ? t : texto::Substituir(t, de, para);
  };
  auto dataCurta = [&] {
    return trocar(convert::FormatSessionShortDate(Date{p.year, p.month, p.day}), convert::SessionDateSeparator(), "/");
  };
  auto horaLonga = [&] {
    return trocar(convert::FormatSessionLongTime(Time{p.hour, p.minute, p.second}), convert::SessionTimeSeparator(),
                  ":");
  };
  const bool temHora = p.hour != 0 || p.minute != 0 || p.second != 0 || p.msec != 0;
  auto igual = [&](size_t i, std::string_view t) {
    if (i + t.size() > mascara.size()) return false;
    for (size_t k = 0; k < t.size(); ++k)
      if (std::tolower(static_cast<unsigned char>(mascara[i + k])) != t[k]) return false;
    return true;
  };
  // A mask with a morning/afternoon mark counts the hours on a 12-hour clock.
  bool doze = false;
  for (size_t i = 0; i < mascara.size(); ++i)
    if (igual(i, "am/pm") || igual(i, "a/p") || igual(i, "ampm")) doze = true;
  const int hora = doze ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour;
  std::string r;
  bool aposHora = false;
  for (size_t i = 0; i < mascara.size();) {
    const char c = mascara[i];
    if (c == '"' || c == '\'') {
      const size_t f = mascara.find(c, i + 1);
      r += mascara.substr(i + 1, (f == std::string::npos ? mascara.size() : f) - i - 1);
      i = f == std::string::npos ? mascara.size() : f + 1;
      continue;
    }
    if (igual(i, "am/pm") || igual(i, "a/p")) {
      const size_t n = igual(i, "am/pm") ? 5 : 3;
      // The mark in the letter case the mask writes it.
      const std::string escolha = p.hour < 12 ? mascara.substr(i, n == 5 ? 2 : 1)
                                              : mascara.substr(i + (n == 5 ? 3 : 2), n == 5 ? 2 : 1);
      r += escolha;
      i += n;
      continue;
    }
    if (igual(i, "ampm")) {
      // The session's own morning and afternoon texts.
      r += p.hour < 12 ? convert::SessionMorningText() : convert::SessionAfternoonText();
      i += 4;
      continue;
    }
    const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t n = 1;
    while (i + n < mascara.size() && std::tolower(static_cast<unsigned char>(mascara[i + n])) == l) ++n;
    switch (l) {
      case 'c':
        // The short date, and the long time when the value has one.
        r += dataCurta();
        if (temHora) r += " " + horaLonga();
        n = 1;
        break;
      case 'y': r += n <= 2 ? num(p.year % 100, 2) : num(p.year, 4); break;
      case 'm':
        if (aposHora) r += num(p.minute, n >= 2 ? 2 : 1);
        else if (n >= 4) r += kMeses[(p.month + 11) % 12];
        else if (n == 3) r += kMesesCurtos[(p.month + 11) % 12];
        else r += num(p.month, static_cast<int>(n));
        break;
      case 'd':
        if (n >= 6) {
          // The long date.
          r += std::string(kDias[semana]) + ", " + std::to_string(p.day) + " de " + kMeses[(p.month + 11) % 12] +
               " de " + num(p.year, 4);
          n = 6;
        } else if (n == 5) r += dataCurta();
        else if (n == 4) r += kDias[semana];
        else if (n == 3) r += kDiasCurtos[semana];
        else r += num(p.day, static_cast<int>(n));
        break;
      case 't':
        // "t" the short time, "tt" the long time.
        if (n >= 2) {
          r += horaLonga();
          n = 2;
        } else {
          r += num(p.hour, 2) + ":" + num(p.minute, 2);
        }
        break;
      case 'e':
        // The year of the calendar's era: the machine's calendar is the
        // Gregorian one, whose era counts the years as they are ("ee" with at
        // least two digits).
        r += num(p.year, n >= 2 ? 2 : 1);
        break;
      case 'g':
        // The era's name: the Gregorian calendar of this machine's locales
        // names none, so the letters write nothing.
        break;
      case 'h': r += num(hora, n >= 2 ? 2 : 1); break;
      case 'n': r += num(p.minute, n >= 2 ? 2 : 1); break;
      case 's': r += num(p.second, n >= 2 ? 2 : 1); break;
      case 'z': r += num(p.msec, n >= 3 ? 3 : 1); break;
      default: r.append(n, c); break;
    }
    if (l == 'h') aposHora = true;
    else if (l == 'y' || l == 'd' || (l == 'm' && aposHora)) aposHora = false;
    i += n;
  }
  return r;
}

std::string TrocarDataEmissao(std::string link, TDateTime emissao) {
  static constexpr std::string_view kInicio = "%DataEmissao:";
  const size_t ini = link.find(kInicio);
  if (ini == std::string::npos) return link;
  const size_t fim = link.find('%', ini + kInicio.size());
  if (fim == std::string::npos) return link;
  const std::string marcador = link.substr(ini, fim - ini + 1);
  std::string mascara = marcador.substr(kInicio.size(), marcador.size() - kInicio.size() - 1);
  if (mascara.empty()) mascara = "dd/mm/yyyy";
  return texto::Substituir(link, marcador, FormatarData(DateOf(emissao), mascara));
}

}  // namespace

std::string TNFSe::LinkNFSe(TLinkNFSeParam* p) const {
  if (!p) return {};
  if (p->CodVerificacao.empty()) p->CodVerificacao = CodigoVerificacao;
  if (p->NumNFSe.empty()) p->NumNFSe = Numero;
  if (p->ChaveAcesso.empty()) p->ChaveAcesso = ChaveAcesso;
  if (p->ValorServico.empty()) p->ValorServico = convert::FormatFloat(Servico.Valores.ValorLiquidoNfse);
  if (p->CNPJ.empty()) p->CNPJ = Prestador.IdentificacaoPrestador.CpfCnpj;
  if (p->InscMun.empty()) p->InscMun = Prestador.IdentificacaoPrestador.InscricaoMunicipal;
  if (p->ID.empty()) p->ID = infNFSe.ID;
  std::string link = p->Ambiente == 0 ? p->ProLinkURL : p->HomLinkURL;
  // Only ASCII letters and digits: an accented letter goes with the blanks.
  std::string municipio = texto::SomenteLetrasENumeros(p->xMunicipio);
  for (char& c : municipio) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::pair<const char*, std::string> trocas[] = {
      {"%CodVerif%", p->CodVerificacao},
      {"%CodVerifSoAlfanum%", texto::SomenteLetrasENumeros(p->CodVerificacao)},
      {"%NumeroNFSe%", p->NumNFSe},
      {"%ChaveAcesso%", p->ChaveAcesso},
      {"%ValorServico%", p->ValorServico},
      {"%Cnpj%", p->CNPJ},
      {"%CnpjComMascara%", dfe::FiscValidador::FormatarCNPJouCPF(p->CNPJ)},
      {"%InscMunic%", p->InscMun},
      {"%xMunicipio%", municipio},
      {"%ID%", p->ID}};
  for (const auto& [de, para] : trocas) link = texto::Substituir(link, de, para);
  return TrocarDataEmissao(std::move(link), DataEmissao);
}

}  // namespace quinvo::nfse
