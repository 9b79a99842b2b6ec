#include "boleto/core/regional_settings.h"

#include <QDate>
#include <QLocale>
#include <cmath>
#include <vector>

#include "boleto/core/titulo.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

const QDate kDiaZero(1899, 12, 30);

// The order of day, month and year and the separator of a numeric format
// ("dd/MM/yyyy", "M/d/yy", "yyyy-MM-dd"); false for one with month names.
bool FormatoNumerico(const QString& formato, std::string& ordem, QChar& separador) {
  ordem.clear();
  separador = QChar();
  QChar anterior;
  for (const QChar c : formato) {
    if (c == u'd' || c == u'M' || c == u'y') {
      if (c != anterior) ordem += static_cast<char>(c.unicode());
    } else if (c.isLetter() || c == u'\'') {
      return false;
    } else if (separador.isNull()) {
      separador = c;
    }
    anterior = c;
  }
  return ordem.size() == 3 && ordem.find('d') != std::string::npos && ordem.find('M') != std::string::npos &&
         ordem.find('y') != std::string::npos && !separador.isNull() && formato.count(QStringLiteral("MMM")) == 0;
}

}  // namespace

std::string SeparadorDecimalLocal() { return QLocale().decimalPoint().toStdString(); }
std::string SeparadorMilharLocal() { return QLocale().groupSeparator().toStdString(); }

std::string DataCurtaLocal(TFiscData d) {
  return QLocale().toString(kDiaZero.addDays(static_cast<qint64>(std::floor(d))), QLocale::ShortFormat).toStdString();
}

bool LerDataCurtaLocal(const std::string& texto, TFiscData& d) {
  const QLocale local;
  const QString t = QString::fromStdString(text::Trim(texto));
  if (t.isEmpty()) return false;
  const QString formato = local.dateFormat(QLocale::ShortFormat);
  QDate data;
  std::string ordem;
  QChar separador;
  if (FormatoNumerico(formato, ordem, separador)) {
    const QStringList partes = t.split(separador);
    if (partes.size() != 3) return false;
    int dia = 0, mes = 0, ano = 0;
    for (int i = 0; i < 3; ++i) {
      const std::string p = partes[i].toStdString();
      if (p.empty() || p.size() > 4 || !text::AllDigits(p)) return false;
      const int v = std::stoi(p);
      if (ordem[static_cast<size_t>(i)] == 'd') dia = v;
      else if (ordem[static_cast<size_t>(i)] == 'M') mes = v;
      else ano = p.size() <= 2 ? v + (v < 50 ? 2000 : 1900) : v;
    }
    data = QDate(ano, mes, dia);
  } else {
    data = local.toDate(t, formato);
  }
  if (!data.isValid() || data.year() < 1) return false;
  d = DataBoleto(data.year(), data.month(), data.day());
  return true;
}

}  // namespace quinvo::boleto
