// The pieces of the families' services that are plain functions.
#include "dfe/soap/family_services.h"

#include "dfe/base/exception.h"
#include "dfe/text/date_time_text.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

std::string ExtrairElementoSoap(std::string_view soap, const std::vector<std::string>& nomes) {
  std::string baixo = text::LowerAscii(soap);
  if (baixo.find("<!doctype") != std::string::npos) throw EFiscNFeException(kDoctypeRefused);
  for (const std::string& n0 : nomes) {
    std::string n = text::LowerAscii(n0);
    if (n.empty()) continue;
    // One pass over the answer: the last '<' seen before each occurrence is
    // carried along, never searched for backwards.
    size_t lt = std::string::npos, visto = 0, p = 0;
    while ((p = baixo.find(n, p)) != std::string::npos) {
      for (; visto < p; ++visto)
        if (baixo[visto] == '<') lt = visto;
      size_t depois = p + n.size();
      bool inicio = p > 0 && (baixo[p - 1] == '<' || baixo[p - 1] == ':');
      bool fim = depois < baixo.size() && (baixo[depois] == '>' || baixo[depois] == ' ' || baixo[depois] == '/');
      std::string_view prefixo =
          lt == std::string::npos ? std::string_view() : std::string_view(baixo).substr(lt + 1, p - lt - 1);
      if (!inicio || !fim || lt == std::string::npos || prefixo.find_first_of("/<> \t\r\n\"'=") != std::string::npos) {
        p = depois;
        continue;
      }
      size_t gt = baixo.find('>', depois);
      if (gt == std::string::npos || baixo[gt - 1] == '/') break;
      std::string fecha = "</" + std::string(prefixo) + n + ">";
      size_t e = baixo.find(fecha, gt);
      if (e == std::string::npos) break;
      const std::string_view aparado = text::TrimView(soap.substr(gt + 1, e - gt - 1), " \t\r\n");
      if (aparado.empty()) break;
      return std::string(aparado);
    }
  }
  return {};
}

std::string LogDateTime(TDateTime d) {
  return texto::FormatarDataHoraOuVazio(d, "dd/mm/yyyy hh:nn:ss");
}

std::string TwoDecimalVersion(double v) { return number::FixedBinary(v, 2); }

std::string ServiceStatusLogText(const std::string& versao, TFiscTipoAmbiente tpAmb, const std::string& verAplic,
                               int cStat, const std::string& xMotivo, int cUF, TDateTime dhRecbto, int TMed,
                               TDateTime dhRetorno, const std::string& xObs) {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(tpAmb) + "\r\nVersão Aplicativo: " +
         verAplic + " \r\nStatus Código: " + std::to_string(cStat) + "\r\nStatus Descrição: " + xMotivo +
         "\r\nUF: " + CodigoUFToUF(cUF) + "\r\nRecebimento: " + LogDateTime(dhRecbto) + "\r\nTempo Médio: " +
         std::to_string(TMed) + "\r\nRetorno: " + LogDateTime(dhRetorno) + "\r\nObservação: " + xObs;
}

}  // namespace quinvo::dfe
