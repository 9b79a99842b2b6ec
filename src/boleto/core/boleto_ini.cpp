// The INI interface of the slip component: settings, titles and the query
// filter read from INI text, and the settings and titles written back.
// Decimals and dates take the machine's regional settings (a decimal comma
// and dd/mm/yyyy on a Brazilian machine); "|" is a line break inside a value.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/regional_settings.h"
#include "dfe/config/mem_ini.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"
#include "platform/os/atomic_file.h"

namespace quinvo::boleto {

namespace {

namespace fs = std::filesystem;
using dfe::TMemIniFile;
// The INI key of a bank API address, followed by the service name.
constexpr std::string_view kChaveEndereco = "EnderecoAPI.";

// The bank's user key, the client secret and the certificate password are
// credentials: written sealed in the secret box; a clear value (older
// files, or INI text handed in) is read as it is, and a sealed one that does
// not open reads empty.
std::string SelaChave(const std::string& chave) {
  // An empty credential stays empty instead of being sealed, so a file shows at a glance that none
  // is set, and reading it back gives empty again.
  return chave.empty() ? std::string() : crypto::SecretBox::Default().Seal(chave);
}
// The counterpart of SelaChave. Both go through the same default secret box, so a value sealed on
// writing can be opened here. The seal is recognised from the value itself, which is why clear and
// sealed entries can stand side by side in one file.
std::string AbreChave(const std::string& guardada) {
  if (!crypto::SecretBox::IsSealed(guardada)) return guardada;
  return crypto::SecretBox::Default().Open(guardada).value_or(std::string());
}

// The counterpart of SepararLinhas: {"a", "b"} becomes "a|b". A line that itself holds "|" comes
// back as two lines, and an empty last line is lost, since "a|" reads as the single line "a".
std::string Linhas(const std::vector<std::string>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "|" : "") + v[i];
  return s;
}
// The lines of a value whose "|" are line breaks, as a text list takes its
// text: CR LF, CR and LF also break, and a break at the end adds no line.
std::vector<std::string> SepararLinhas(const std::string& s) {
  // Empty lines in the middle are kept and one at the end is not: "a||b|" gives "a", "" and "b".
  std::vector<std::string> v;
  std::string linha;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c != '|' && c != '\r' && c != '\n') {
      linha += c;
      continue;
    }
    // CR LF is one break: the LF is skipped here, otherwise it would push an extra empty line on
    // the next turn.
    if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    v.push_back(std::move(linha));
    // A moved-from string has no guaranteed content, so it is cleared before the next line is
    // gathered.
    linha.clear();
  }
  // What is left without a closing break is the last line. When the text ended in a break nothing
  // is left, and no empty line is added.
  if (!linha.empty()) v.push_back(std::move(linha));
  return v;
}

// Decimals with the machine's decimal separator and no thousands separator,
// every digit kept: the shortest fixed form that reads back as the same
// value. The conversions are locale-free (the process's C locale may be the
// user's, whose separator is put in here).
std::string Decimal(double v) {
  // The fixed form has no exponent, so a very large or very small double runs to more than 300
  // characters. The buffer has room for the longest shortest form, which is why the error code of
  // to_chars is not looked at.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return text::ReplaceAll(std::string(buf, r.ptr), ".", SeparadorDecimalLocal());
}
// A currency amount exactly, from its ten-thousandths: the integer part and
// its decimals without trailing zeros.
std::string Moeda(TFiscMoeda v) {
  // Integer arithmetic throughout, with no step through a double, so large amounts keep their last
  // digit. With a decimal comma, 125000 is written as "12,5", 10500 as "1,05" and 20000 as "2".
  const bool negativo = v < 0;
  // The sign is taken off in unsigned arithmetic, because negating the lowest 64-bit value as a
  // signed number would overflow.
  const uint64_t a = negativo ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const auto unidade = static_cast<uint64_t>(kMoedaUnidade);
  std::string s = (negativo ? "-" : "") + std::to_string(a / unidade);
  std::string decimais = std::to_string(a % unidade);
  // The remainder loses its leading zeros in to_string, so they are put back up to four places
  // before the trailing ones are cut: 500 becomes "0500" and then "05". Without the padding 1,05
  // would come out as 1,5. The 4 goes with a unit of ten thousand, and the two must change
  // together.
  decimais.insert(0, 4 - decimais.size(), '0');
  while (!decimais.empty() && decimais.back() == '0') decimais.pop_back();
  // A whole amount has no decimals left at this point and is written without a separator.
  if (!decimais.empty()) s += SeparadorDecimalLocal() + decimais;
  return s;
}
// Reads what Decimal and Moeda write. It returns false for blank text, for a number followed by
// anything else and for values that are not finite, and v is then left as it was, so callers can
// fall back on their default.
bool LerDecimal(const std::string& texto, double& v) {
  const std::string t = text::Trim(texto);
  const std::string separador = SeparadorDecimalLocal();
  // With a decimal comma a point can only be a thousands separator, and the text is refused rather
  // than guessed at: "1.234,56" fails, while "1234,56" is read. Without this check "1.234" would
  // be read as a little over one.
  if (t.empty() || (separador != "." && t.find('.') != std::string::npos)) return false;
  const std::string c = text::ReplaceAll(t, separador, ".");
  // A leading "+", as before.
  const char* inicio = c.data() + (c[0] == '+' && c.size() > 1 && c[1] != '-' ? 1 : 0);
  double lido = 0;
  const auto [fim, erro] = std::from_chars(inicio, c.data() + c.size(), lido);
  // The end pointer must reach the end of the text, or "12abc" would pass as 12. from_chars also
  // accepts "inf" and "nan", which the isfinite test turns away.
  if (erro != std::errc() || fim != c.data() + c.size() || !std::isfinite(lido)) return false;
  v = lido;
  return true;
}

// Dates in the machine's short date format.
std::string Data(TFiscData d) { return DataCurtaLocal(d); }
bool LerData(const std::string& texto, TFiscData& d) { return LerDataCurtaLocal(texto, d); }

// Reading helpers over one section.
struct Leitor {
  // Held by reference: a Leitor must not outlive the TMemIniFile it was made from. The section
  // name is a copy, so it may come from a temporary.
  const TMemIniFile& ini;
  std::string secao;

  // Tells a key that is absent from one that is there with an empty value, a difference the
  // reading methods with a default do not report.
  bool Tem(std::string_view chave) const { return ini.ValueExists(secao, chave); }
  std::string Texto(std::string_view chave, std::string_view padrao) const {
    return ini.ReadString(secao, chave, padrao);
  }
  int Inteiro(std::string_view chave, int padrao) const { return ini.ReadInteger(secao, chave, padrao); }
  // The key's integer, none when it is absent or not an integer (whose
  // default is then the value held).
  std::optional<int> InteiroLido(std::string_view chave) const {
    // Two reads with different defaults tell a real 0 from no integer at all. A stored 0 gives 0
    // both times and is returned; an absent key gives 0 and then 1, which means none. A first
    // result other than 0 cannot be the default, so it needs no second read.
    const int v = Inteiro(chave, 0);
    if (v == 0 && Inteiro(chave, 1) == 1) return std::nullopt;
    return v;
  }
  bool Logico(std::string_view chave, bool padrao) const { return ini.ReadBool(secao, chave, padrao); }
  template <class E>
  E Enum(std::string_view chave, E padrao) const {
    // The file holds the number of the enumerator, not its name, so reordering an enum changes the
    // meaning of files already written.
    return static_cast<E>(Inteiro(chave, static_cast<int>(padrao)));
  }
  double Real(std::string_view chave, double padrao) const {
    double v = 0;
    // The text is read with an empty default, which LerDecimal refuses. An absent key and an
    // unreadable number therefore both end in padrao.
    return LerDecimal(Texto(chave, ""), v) ? v : padrao;
  }
  TFiscMoeda Moeda(std::string_view chave, TFiscMoeda padrao) const {
    double v = 0;
    // Scales the decimal to ten-thousandths: "12,5" becomes 125000. llround is needed because the
    // product of a double may fall just short of the whole number, and a plain cast would then
    // lose one unit.
    return LerDecimal(Texto(chave, ""), v) ? static_cast<TFiscMoeda>(std::llround(v * kMoedaUnidade)) : padrao;
  }
  TFiscData DataDe(std::string_view chave, TFiscData padrao) const {
    TFiscData d = 0;
    // An absent key and a text that is not a date in the local format both give padrao, with no
    // error raised.
    return LerData(Texto(chave, ""), d) ? d : padrao;
  }
  std::vector<std::string> Multilinha(std::string_view chave) const { return SepararLinhas(Texto(chave, "")); }
};

// Now as a day count with the time of day as its fraction.
TFiscData Agora(TFiscBoleto& b) {
  // The clock comes from the component, not straight from the system. The time is added as a part
  // of a day: 18:00:00 is 64800 of 86400 seconds, so it adds 0.75.
  const DateTimeParts p = DecodeDateTime(b.Relogio());
  return DataBoleto(p.year, p.month, p.day) + (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0;
}

// Fills one title from its section. Two kinds of default are in use: where a constant is given, an
// absent key resets the field to it; where the title's own value is given, the key's absence
// leaves what the title was created with. Keep the distinction when adding a field.
void LerTitulo(TFiscBoleto& b, const Leitor& l, TFiscTitulo& t) {
  // The clock is read once, so the dates that default to now all get the same instant even if the
  // second turns while the title is being read.
  const double agora = Agora(b);
  t.Aceite = l.Enum("Aceite", TFiscAceiteTitulo::atNao);
  t.Sacado.Pessoa = l.Enum("Sacado.Pessoa", TFiscPessoa::pOutras);
  t.OcorrenciaOriginal.Tipo = l.Enum("OcorrenciaOriginal.TipoOcorrencia", TFiscTipoOcorrencia::toRemessaRegistrar);
  t.SetTipoDiasProtesto(l.Enum("TipoDiasProtesto", TFiscTipoDiasIntrucao::diCorridos));
  t.SetTipoDiasNegativacao(l.Enum("TipoDiasNegativacao", TFiscTipoDiasIntrucao::diCorridos));
  t.OrgaoNegativador = l.Texto("OrgaoNegativador", "");
  t.TipoImpressao = l.Enum("TipoImpressao", TFiscTipoImpressao::tipNormal);
  t.TipoDesconto = l.Enum("TipoDesconto", TFiscTipoDesconto::tdNaoConcederDesconto);
  t.TipoDesconto2 = l.Enum("TipoDesconto2", TFiscTipoDesconto::tdNaoConcederDesconto);
  t.TipoDesconto3 = l.Enum("TipoDesconto3", TFiscTipoDesconto::tdNaoConcederDesconto);
  t.CodigoDesconto = l.Enum("CodigoDesconto", TFiscCodigoDesconto::cdSemDesconto);
  t.CarteiraEnvio = l.Enum("CarteiraEnvio", TFiscCarteiraEnvio::tceCedente);
  t.MultaValorFixo = l.Logico("MultaValorFixo", false);
  t.CodigoNegativacao = l.Enum("CodigoNegativacao", TFiscCodigoNegativacao::cnNaoProtestar);
  t.SetVencimento(l.DataDe("Vencimento", agora));
  t.DataDocumento = l.DataDe("DataDocumento", agora);
  t.DataProcessamento = l.DataDe("DataProcessamento", agora);
  // From here on an absent or unreadable date becomes 0, not the current moment as for the three
  // dates above.
  t.DataAbatimento = l.DataDe("DataAbatimento", 0);
  t.DataDesconto = l.DataDe("DataDesconto", 0);
  t.DataDesconto2 = l.DataDe("DataDesconto2", 0);
  t.DataDesconto3 = l.DataDe("DataDesconto3", 0);
  t.DataMoraJuros = l.DataDe("DataMoraJuros", 0);
  t.DataMulta = l.DataDe("DataMulta", 0);
  // Through the setters, which keep each date and its day count in step.
  t.SetDiasDeProtesto(l.Inteiro("DiasDeProtesto", 0));
  // A day count in the file takes precedence: with DiasDeProtesto=5 the DataProtesto key is not
  // looked at. The date is read only while the count is still 0, since setting it afterwards would
  // work against the count just given.
  if (t.DiasDeProtesto == 0) t.SetDataProtesto(l.DataDe("DataProtesto", 0));
  t.SetDiasDeNegativacao(l.Inteiro("DiasDeNegativacao", 0));
  // The same precedence as for the protest: the count first, and the date only when there is no
  // count.
  if (t.DiasDeNegativacao == 0) t.SetDataNegativacao(l.DataDe("DataNegativacao", 0));
  t.DataBaixa = l.DataDe("DataBaixa", 0);
  t.DataLimitePagto = l.DataDe("DataLimitePagto", 0);
  const std::string local = l.Texto("LocalPagamento", t.LocalPagamento);
  // A blank value does not wipe the payment place the title already has.
  if (!text::IsBlank(local)) t.LocalPagamento = local;
  t.NumeroDocumento = l.Texto("NumeroDocumento", t.NumeroDocumento);
  t.EspecieDoc = l.Texto("Especie", t.EspecieDoc);
  t.SetCarteira(text::Trim(l.Texto("Carteira", "")));
  t.SetNossoNumero(l.Texto("NossoNumero", ""));
  t.NossoNumeroCorrespondente = l.Texto("NossoNumeroCorrespondente", "");
  t.SetValorDocumento(l.Moeda("ValorDocumento", t.ValorDocumento));
  TFiscSacado& s = t.Sacado;
  s.NomeSacado = l.Texto("Sacado.NomeSacado", "");
  // Letters are kept as well as digits, because a CNPJ may be alphanumeric. Punctuation falls away
  // and letters go to upper case, so "ab.1-2" becomes "AB12".
  s.CNPJCPF = text::UpperLettersAndDigits(l.Texto("Sacado.CNPJCPF", ""));
  s.Logradouro = l.Texto("Sacado.Logradouro", "");
  s.Numero = l.Texto("Sacado.Numero", "");
  s.Bairro = l.Texto("Sacado.Bairro", "");
  s.Complemento = l.Texto("Sacado.Complemento", "");
  s.Cidade = l.Texto("Sacado.Cidade", "");
  s.UF = l.Texto("Sacado.UF", "");
  // The postal code is held as bare digits: "12345-678" becomes "12345678".
  s.CEP = text::OnlyDigits(l.Texto("Sacado.CEP", ""));
  s.Email = l.Texto("Sacado.Email", s.Email);
  t.EspecieMod = l.Texto("EspecieMod", t.EspecieMod);
  t.Mensagem = l.Multilinha("Mensagem");
  t.Detalhamento = l.Multilinha("Detalhamento");
  t.Informativo = l.Multilinha("Informativo");
  std::string* instrucoes[] = {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3, &t.Instrucao4, &t.Instrucao5};
  // The array counts from 0 and the keys from 1, so index 0 reads Instrucao1 and index 4 reads
  // Instrucao5.
  for (size_t i = 0; i < 5; ++i) *instrucoes[i] = l.Texto("Instrucao" + std::to_string(i + 1), *instrucoes[i]);
  t.SetTotalParcelas(l.Inteiro("TotalParcelas", t.TotalParcelas));
  t.SetParcela(l.Inteiro("Parcela", t.Parcela));
  t.ValorAbatimento = l.Moeda("ValorAbatimento", t.ValorAbatimento);
  t.ValorDesconto = l.Moeda("ValorDesconto", t.ValorDesconto);
  t.ValorDesconto2 = l.Moeda("ValorDesconto2", t.ValorDesconto2);
  t.ValorDesconto3 = l.Moeda("ValorDesconto3", t.ValorDesconto3);
  // Read as a double and not as a TFiscMoeda, so decimals past the fourth are not rounded away.
  // GravarArqIni writes it with Decimal for the same reason.
  t.ValorMoraJuros = l.Real("ValorMoraJuros", t.ValorMoraJuros);
  t.ValorIOF = l.Moeda("ValorIOF", t.ValorIOF);
  t.ValorOutrasDespesas = l.Moeda("ValorOutrasDespesas", t.ValorOutrasDespesas);
  t.SeuNumero = l.Texto("SeuNumero", t.SeuNumero);
  t.PercentualMulta = l.Real("PercentualMulta", t.PercentualMulta);
  t.SetCodigoMora(l.Texto("CodigoMora", "1"));
  // Needs ValorMoraJuros, which was read above. An interest value together with code "0" would
  // contradict itself, so the code is raised to "1"; with no interest value a "0" from the file
  // stands.
  if (t.ValorMoraJuros > 0 && t.CodigoMora == "0") t.SetCodigoMora("1");
  t.CodigoMulta = l.Enum("CodigoMulta", TFiscCodigoMulta::cmValorFixo);
  t.CodigoMoraJuros = l.Enum("CodigoMoraJuros", TFiscCodigoJuros::cjIsento);
  t.SetCodigoGeracao(l.Texto("CodigoGeracao", "2"));
  t.Competencia = l.Texto("Competencia", t.Competencia);
  t.ArquivoLogoEmp = l.Texto("ArquivoLogoEmp", t.ArquivoLogoEmp);
  t.Verso = l.Logico("Verso", false);
  // The guarantor lives inside the payer, and its keys carry both names as a prefix. Its text
  // fields default to empty, so an absent key clears the field.
  TFiscSacadoAvalista& a = s.SacadoAvalista;
  a.Pessoa = l.Enum("Sacado.SacadoAvalista.Pessoa", TFiscPessoa::pOutras);
  std::pair<const char*, std::string*> avalista[] = {
      {"NomeAvalista", &a.NomeAvalista}, {"CNPJCPF", &a.CNPJCPF}, {"Logradouro", &a.Logradouro},
      {"Numero", &a.Numero},             {"Complemento", &a.Complemento}, {"Bairro", &a.Bairro},
      {"Cidade", &a.Cidade},             {"UF", &a.UF},           {"CEP", &a.CEP},
      {"Email", &a.Email},               {"Fone", &a.Fone},       {"InscricaoNr", &a.InscricaoNr}};
  for (auto& [chave, alvo] : avalista) *alvo = l.Texto(std::string("Sacado.SacadoAvalista.") + chave, "");
  t.QrCode.emv = l.Texto("QrCode.emv", "");
  t.QrCode.url = l.Texto("QrCode.url", "");
  t.QrCode.txId = l.Texto("QrCode.txId", "");
  t.TipoPagamento = l.Enum("TipoPagamento", TTipo_Pagamento::tpNao_Aceita_Valor_Divergente);
  t.QtdePagamentoParcial = l.Inteiro("QtdePagamentoParcial", 0);
  t.QtdeParcelas = l.Inteiro("QtdeParcelas", 0);
  t.ValorMinPagamento = l.Moeda("ValorMinPagamento", t.ValorMinPagamento);
  t.ValorMaxPagamento = l.Moeda("ValorMaxPagamento", t.ValorMaxPagamento);
  // The percentages use the currency reader too, and so are held in ten-thousandths: "12,5" is
  // 125000 here, unlike PercentualMulta, which is a plain double.
  t.PercentualMinPagamento = l.Moeda("PercentualMinPagamento", t.PercentualMinPagamento);
  t.PercentualMaxPagamento = l.Moeda("PercentualMaxPagamento", t.PercentualMaxPagamento);
}

// Reads the invoices of title number i. They stand in sections NFe1-1, NFe1-2 and so on for title
// 1, and a single invoice may stand in plain NFe1.
void LerNFes(const TMemIniFile& ini, int i, TFiscTitulo& t) {
  const std::string base = "NFe" + std::to_string(i);
  if (!ini.SectionExists(base) && !ini.SectionExists(base + "-1")) return;
  for (int j = 1;; ++j) {
    std::string secao = base + "-" + std::to_string(j);
    // Plain NFe1 takes the place of NFe1-1 when it has a ChaveNFe, and NFe1-1 is then not read;
    // the next one is still NFe1-2. "FIM" is the default that marks a missing key.
    if (j == 1 && ini.ReadString(base, "ChaveNFe", "FIM") != "FIM") secao = base;
    const Leitor l{ini, secao};
    const std::string chave = l.Texto("ChaveNFe", "FIM");
    // The first section without a ChaveNFe ends the list, so the numbering must have no gaps: with
    // NFe1-2 missing, NFe1-3 is not reached.
    if (chave == "FIM" || chave.empty()) break;
    // The invoice is added to the title only after its key is known, so the search for the end of
    // the list leaves no blank entry behind.
    TFiscDadosNFe& n = t.CriarNFeNaLista();
    n.NumNFe = l.Texto("NumNFe", "");
    n.ValorNFe = l.Moeda("ValorNFe", 0);
    n.EmissaoNFe = l.DataDe("EmissaoNFe", 0);
    n.ChaveNFe = chave;
  }
}

void ConferirBanco(TFiscBoleto& b) {
  // The bank is recognised as undefined by its display name. This text must match the name given
  // by the bank class, accents and file encoding included, or the check stops working.
  if (text::Trim(b.Banco().Nome()) == "Não definido")
    throw EFiscBoleto("Banco não definido ou não implementado no FiscBoleto!");
}

}  // namespace

// Takes either INI text or the path of an INI file and applies the sections found, straight to the
// component. The result is true when a Cedente, Banco, Conta, WebService or ConsultaAPI section or
// at least one title was read; BoletoConfig and Arquivos are applied but do not count. An
// exception part-way leaves in place what earlier sections have already set.
bool TFiscBoleto::LerArqIni(const std::string& aIniBoletos) {
  TMemIniFile ini;
  // Text holding "[", "]" and "=" is taken as INI content, and anything else as a path. A path
  // that happened to contain all three characters would be parsed as text.
  if (aIniBoletos.find('[') != std::string::npos && aIniBoletos.find(']') != std::string::npos &&
      aIniBoletos.find('=') != std::string::npos) {
    ini.SetText(aIniBoletos);
  } else {
    // With an error code the file test does not throw, so a path that cannot be examined is
    // reported as not found, in the component's own exception type.
    std::error_code ec;
    if (text::Trim(aIniBoletos).empty()) throw EFiscBoleto("String INI informada não é válida.");
    if (!fs::is_regular_file(aIniBoletos, ec)) throw EFiscBoleto("Arquivo: " + aIniBoletos + " não encontrado.");
    if (!ini.LoadFromFile(aIniBoletos)) throw EFiscBoleto("String INI informada não é válida.");
  }
  bool lido = false;
  TFiscCedente& c = Cedente;

  if (ini.SectionExists("Cedente")) {
    lido = true;
    // The section is tested as "Cedente" and read as "CEDENTE": this relies on the INI class
    // matching section names without regard to case. The sections below do the same.
    const Leitor l{ini, "CEDENTE"};
    const int pessoa = l.Inteiro("TipoPessoa", 1);
    // TipoInscricao falls back on TipoPessoa, and that on 1. After the cast to an unsigned byte a
    // negative number is large, so one comparison covers both ends: -1 becomes 255 and ends as
    // pJuridica, as does 5.
    const auto inscricao = static_cast<uint8_t>(l.Inteiro("TipoInscricao", pessoa));
    c.TipoInscricao = inscricao <= 1 ? static_cast<TFiscPessoa>(inscricao) : TFiscPessoa::pJuridica;
    c.Nome = l.Texto("Nome", c.Nome);
    c.FantasiaCedente = l.Texto("FantasiaCedente", c.FantasiaCedente);
    c.SetCNPJCPF(l.Texto("CNPJCPF", c.CNPJCPF));
    std::pair<const char*, std::string*> textos[] = {
        {"Logradouro", &c.Logradouro}, {"Numero", &c.NumeroRes},            {"Bairro", &c.Bairro},
        {"Cidade", &c.Cidade},       {"CEP", &c.CEP},                         {"Complemento", &c.Complemento},
        {"UF", &c.UF},               {"Telefone", &c.Telefone},               {"CodigoCedente", &c.CodigoCedente},
        {"MODALIDADE", &c.Modalidade}, {"CODTRANSMISSAO", &c.CodigoTransmissao}, {"CONVENIO", &c.Convenio}};
    // The current value serves as the default, so a file with a few keys changes just those
    // fields.
    for (auto& [chave, alvo] : textos) *alvo = l.Texto(chave, *alvo);
    c.CaracTitulo = l.Enum("CaracTitulo", c.CaracTitulo);
    c.TipoCarteira = l.Enum("TipoCarteira", c.TipoCarteira);
    if (const auto tipo = l.InteiroLido("TipoDocumento")) c.TipoDocumento = static_cast<uint8_t>(*tipo + 1);
    c.DigitoVerificadorAgenciaConta = l.Texto("DigitoVerificadorAgenciaConta", c.DigitoVerificadorAgenciaConta);
    c.IdentDistribuicao = l.Enum("IdentDistribuicao", c.IdentDistribuicao);
    c.Operacao = l.Texto("Operacao", c.Operacao);
    c.CodigoFlash = l.Texto("CodigoFlash", c.CodigoFlash);
    c.IntegradoraBoleto = l.Enum("IntegradoraBoleto", c.IntegradoraBoleto);
    // Unlike the fields above, the PIX key and its type are reset when the section does not name
    // them.
    c.PIX.Chave = l.Texto("PIX.Chave", "");
    c.PIX.TipoChavePIX = l.Enum("PIX.TipoChavePIX", TFiscPIXTipoChave::tchNenhuma);
    // The printing component is optional. Without one the layout number is ignored, and without
    // the key the layout in use stays.
    if (const auto layout = l.InteiroLido("LAYOUTBOL"); fFiscBoletoFC && layout)
      fFiscBoletoFC->DefinirLayOut(static_cast<TFiscBolLayOut>(*layout));
    c.ResponEmissao = l.Enum("RespEmis", c.ResponEmissao);
  }

  // Shared by two sections. With soPresentes false the section's keys are read with the current
  // values as defaults; with true, a setting whose key is absent is not touched. BoletoConfig is
  // applied first and Banco second, so a key given in both takes its value from Banco.
  auto booleanos = [this](const Leitor& l, bool soPresentes) {
    std::pair<const char*, bool*> v[] = {{"Homologacao", &Homologacao},
                                         {"ImprimirMensagemPadrao", &ImprimirMensagemPadrao},
                                         {"LeCedenteRetorno", &LeCedenteRetorno},
                                         {"LerNossoNumeroCompleto", &LerNossoNumeroCompleto},
                                         {"RemoveAcentosArqRemessa", &RemoveAcentosArqRemessa}};
    if (!soPresentes || l.Tem("PrefixArqRemessa")) PrefixArqRemessa = l.Texto("PrefixArqRemessa", PrefixArqRemessa);
    for (auto& [chave, alvo] : v)
      if (!soPresentes || l.Tem(chave)) *alvo = l.Logico(chave, *alvo);
  };
  if (ini.SectionExists("BoletoConfig")) booleanos(Leitor{ini, "BoletoConfig"}, false);

  if (ini.SectionExists("Banco")) {
    lido = true;
    const Leitor l{ini, "BANCO"};
    const int numero = l.Inteiro("Numero", 0);
    // IndiceFisc is preferred, and TipoCobranca is a second name for the same index. A 0 means
    // that neither was given.
    const int indice = l.Inteiro("IndiceFisc", l.Inteiro("TipoCobranca", 0));
    const int correspondente = l.Inteiro("NumeroCorrespondente", 0);
    const int versaoArquivo = l.Inteiro("VersaoArquivo", 0);
    const int versaoLote = l.Inteiro("VersaoLote", 0);
    const std::string chaveSH = l.Texto("KeySoftwareHouse", "");
    // This is the class of the bank in place before the section is applied. DensidadeGravacao
    // takes its default from it and is assigned after the change of bank, so the value carries
    // over to the new one.
    TFiscBancoClass& antes = fBanco->BancoClass();
    if (const std::string local = l.Texto("LocalPagamento", ""); !local.empty()) fBanco->SetLocalPagamento(local);
    if (auto orientacoes = l.Multilinha("OrientacoesBanco"); !orientacoes.empty())
      antes.OrientacoesBanco = std::move(orientacoes);
    antes.CasasDecimaisMoraJuros = l.Inteiro("CasasDecimaisMoraJuros", antes.CasasDecimaisMoraJuros);
    const std::string densidade = l.Texto("DensidadeGravacao", antes.DensidadeGravacao);
    fBanco->CIP = l.Texto("CIP", fBanco->CIP);
    booleanos(l, true);
    // 0 selects c240 and any other integer c400, matching the 0 and 1 that GravarArqIni writes.
    // Without the key the layout is unchanged.
    if (const auto cnab = l.InteiroLido("CNAB"))
      LayoutRemessa = *cnab == 0 ? TFiscLayoutRemessa::c240 : TFiscLayoutRemessa::c400;
    // The index wins over the bank number. With IndiceFisc=0 and Numero=1 the number is looked up;
    // with IndiceFisc=1 the number is ignored. When neither is usable, the bank already chosen
    // stays and still has to pass the check below.
    if (indice >= 1 && indice < kTipoCobrancaCount)
      fBanco->SetTipoCobranca(static_cast<TFiscTipoCobranca>(indice));
    else if (numero > 0)
      fBanco->SetTipoCobranca(GetTipoCobranca(numero));
    ConferirBanco(*this);
    // The class is fetched again because SetTipoCobranca may have changed the bank. The values
    // read beforehand go to this one, and a 0 or an empty text leaves the bank's own setting
    // alone.
    TFiscBancoClass& banco = fBanco->BancoClass();
    if (correspondente > 0) banco.NumeroCorrespondente = correspondente;
    if (versaoArquivo != 0) banco.LayoutVersaoArquivo = versaoArquivo;
    if (versaoLote > 0) banco.LayoutVersaoLote = versaoLote;
    if (!densidade.empty()) banco.DensidadeGravacao = densidade;
    if (!chaveSH.empty()) KeySoftwareHouse = chaveSH;
  }

  if (ini.SectionExists("Conta")) {
    lido = true;
    const Leitor l{ini, "CONTA"};
    c.SetConta(l.Texto("Conta", c.Conta));
    c.ContaDigito = l.Texto("DigitoConta", c.ContaDigito);
    c.SetAgencia(l.Texto("Agencia", c.Agencia));
    c.AgenciaDigito = l.Texto("DigitoAgencia", c.AgenciaDigito);
    // The same key may also stand in the Cedente section. This one is read later, so it prevails
    // when both are given.
    c.DigitoVerificadorAgenciaConta = l.Texto("DigitoVerificadorAgenciaConta", c.DigitoVerificadorAgenciaConta);
  }

  if (ini.SectionExists("Arquivos")) {
    const Leitor l{ini, "ARQUIVOS"};
    TFiscArquivos& a = Configuracoes.Arquivos;
    a.LogNivel = l.Inteiro("LogNivel", a.LogNivel);
    a.PathGravarRegistro = l.Texto("PathGravarRegistro", a.PathGravarRegistro);
    a.NomeArquivoLog = l.Texto("NomeArquivoLog", a.NomeArquivoLog);
  }

  if (ini.SectionExists("WebService")) {
    lido = true;
    const Leitor l{ini, "WEBSERVICE"};
    TFiscCedenteWS& ws = c.CedenteWS;
    TFiscWebService& w = Configuracoes.WebService;
    ws.ClientID = l.Texto("ClientID", ws.ClientID);
    // Tem guards the credentials: without the key the one in memory is kept, and with the key it
    // is replaced, even by an empty value.
    if (l.Tem("ClientSecret")) ws.ClientSecret = AbreChave(l.Texto("ClientSecret", ""));
    if (l.Tem("KeyUser")) ws.KeyUser = AbreChave(l.Texto("KeyUser", ""));
    ws.IndicadorPix = l.Logico("IndicadorPix", ws.IndicadorPix);
    ws.Scope = l.Texto("Scope", ws.Scope);
    w.UseCertificateHTTP = l.Logico("UseCertificateHTTP", w.UseCertificateHTTP);
    w.PermitirHttp = l.Logico("PermitirHttp", w.PermitirHttp);
    w.Ambiente = l.Enum("Ambiente", w.Ambiente);
    w.SSLHttpLib = l.Inteiro("SSLHttpLib", w.SSLHttpLib);
    w.SetSSLCryptLib(l.Inteiro("SSLCryptLib", w.SSLCryptLib));
    w.SetSSLXmlSignLib(l.Inteiro("SSLXmlSignLib", w.SSLXmlSignLib));
    w.SSLType = l.Inteiro("SSLType", w.SSLType);
    w.VersaoDF = l.Texto("VersaoDF", w.VersaoDF);
    if (l.Tem("Senha")) w.Senha = AbreChave(l.Texto("Senha", ""));
    // The bank APIs' addresses the installation sets: "EnderecoAPI.<service>".
    for (const std::string& chave : ini.ReadSection("WEBSERVICE")) {
      // The prefix is compared in lower case, so the key may be written in any case. A key that is
      // just the prefix, with no service after it, is skipped.
      if (chave.size() <= kChaveEndereco.size() ||
          text::LowerAscii(chave.substr(0, kChaveEndereco.size())) != text::LowerAscii(kChaveEndereco))
        continue;
      // Services are indexed in lower case: "EnderecoAPI.Pix" is stored under "pix". Addresses of
      // services the file does not name stay as they were.
      w.EnderecosAPI[text::LowerAscii(chave.substr(kChaveEndereco.size()))] = text::Trim(l.Texto(chave, ""));
    }
    // Certificate files are taken literally.
    std::pair<const char*, std::function<void(const std::string&)>> arquivos[] = {
        {"ArquivoCRT", [&w](const std::string& v) { w.ArquivoCRT = v; }},
        {"ArquivoKEY", [&w](const std::string& v) { w.ArquivoKEY = v; }},
        {"ArquivoPFX", [&w](const std::string& v) { w.SetArquivoPFX(v); }}};
    // The entries are functions rather than pointers because the PFX path has to go through its
    // setter. Keys that are absent leave the path as it is.
    for (auto& [chave, definir] : arquivos) {
      if (!l.Tem(chave)) continue;
      definir(l.Texto(chave, ""));
    }
  }

  if (ini.SectionExists("Titulo") || ini.SectionExists("Titulo1")) {
    // Checked before the first title is created, so an undefined bank adds nothing to the list.
    ConferirBanco(*this);
    for (int i = 1;; ++i) {
      std::string secao = "Titulo" + std::to_string(i);
      // NumeroDocumento decides whether a title exists: the first number without it ends the
      // reading, even if later sections are present. "FIM" is the marker for a missing key, so it
      // cannot serve as a document number.
      std::string numero = ini.ReadString(secao, "NumeroDocumento", "FIM");
      // The first title may stand in plain "Titulo" instead of "Titulo1". It still counts as
      // number 1, so its invoices are looked for under NFe1 and the next title under Titulo2.
      if (numero == "FIM" && i == 1) {
        secao = "Titulo";
        numero = ini.ReadString(secao, "NumeroDocumento", "FIM");
      }
      if (numero == "FIM") break;
      lido = true;
      // Titles are added to those already in the list, which is not emptied here.
      TFiscTitulo& t = CriarTituloNaLista();
      LerTitulo(*this, Leitor{ini, secao}, t);
      LerNFes(ini, i, t);
    }
  }

  if (ini.SectionExists("ConsultaAPI")) {
    lido = true;
    const Leitor l{ini, "ConsultaAPI"};
    TFiscBoletoWSFiltroConsulta& f = Configuracoes.WebService.Filtro;
    // The filter is emptied first, so no criterion of an earlier query is left in this one.
    f.Clear();
    auto inteiro = [&](const char* chave) {
      const std::string t = text::Trim(l.Texto(chave, "0"));
      // Digits only and at most eight of them, so stoi can neither throw nor overflow. A sign, a
      // letter or a ninth digit gives 0.
      return !t.empty() && text::AllDigits(t) && t.size() < 9 ? std::stoi(t) : 0;
    };
    f.indicadorSituacao = static_cast<TFiscIndicadorSituacaoBoleto>(inteiro("IndicadorSituacaoBoleto"));
    fBanco->BancoClass().NaoPermiteFiltroWSNenhum();
    f.boletoVencido = static_cast<TFiscIndicadorBoletoVencido>(inteiro("boletoVencido"));
    const std::string inicios[] = {text::Trim(l.Texto("DataInicioMovimento", "0")),
                                   text::Trim(l.Texto("DataInicioVencimento", "0")),
                                   text::Trim(l.Texto("DataInicioRegistro", "0"))};
    // A start date that is not given reads as "0", and a query needs at least one of the three.
    // The final dates do not count: a period with an end and no start is not enough.
    if (inicios[0] == "0" && inicios[1] == "0" && inicios[2] == "0")
      throw EFiscBoleto("Nenhuma Data Definida para Consulta!");
    const char* finais[] = {"DataFinalMovimento", "DataFinalVencimento", "DataFinalRegistro"};
    TFiscPeriodo* periodos[] = {&f.dataMovimento, &f.dataVencimento, &f.dataRegistro};
    for (size_t i = 0; i < 3; ++i) {
      LerData(inicios[i], periodos[i]->DataInicio);
      // Without a final date the period ends on its start date, which makes it a single day.
      LerData(text::Trim(l.Texto(finais[i], inicios[i])), periodos[i]->DataFinal);
    }
    f.cnpjCpfPagador = l.Texto("cnpjCpfPagador", "");
    f.contaCaucao = l.Inteiro("ContaCaucao", 0);
    f.codigoEstadoTituloCobranca = l.Inteiro("CodigoEstadoTituloCobranca", 0);
    f.modalidadeCobranca = l.Inteiro("ModalidadeCobranca", 0);
    f.carteira = l.Inteiro("Carteira", 0);
    f.carteiraVariacao = l.Inteiro("CarteiraVariacao", 0);
    f.indiceContinuidade = l.Inteiro("IndiceContinuidade", 0);
    f.NumeroProtocolo = l.Inteiro("NumeroProtocolo", 0);
    f.Identificador = l.Texto("Identificador", "");
  }
  return lido;
}

// Builds the INI text and returns it; nothing is written to disk here. The folder and name point
// to an existing file whose content is taken as the base, so keys this method does not know
// survive in the result. With somenteConfig the titles are left out.
std::string TFiscBoleto::GravarArqIni(const std::string& dirIniRetorno, const std::string& nomeArquivo,
                                      bool somenteConfig) {
  const std::string nome = nomeArquivo.empty() ? std::string("Retorno.ini") : nomeArquivo;
  // The folder, trimmed, ends with a separator; the name follows it.
  std::string pasta = text::Trim(dirIniRetorno);
  // The separator is added only to a folder that was given. An empty one stays empty, since a lone
  // "/" would turn the name into a path from the root.
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  const fs::path arquivo = pasta + nome;
  TMemIniFile ini;
  std::error_code ec;
  // Loaded before anything is written to ini: the values set below replace those of the file, key
  // by key.
  if (fs::is_regular_file(arquivo, ec)) ini.LoadFromFile(arquivo);

  const TFiscCedente& c = Cedente;
  const TFiscBancoClass& banco = fBanco->BancoClass();
  const std::pair<const char*, const std::string*> cedente[] = {
      {"CNPJCPF", &c.CNPJCPF},       {"Nome", &c.Nome},
      {"FantasiaCedente", &c.FantasiaCedente}, {"Logradouro", &c.Logradouro},
      {"Numero", &c.NumeroRes},      {"Complemento", &c.Complemento},
      {"Bairro", &c.Bairro},         {"Cidade", &c.Cidade},
      {"UF", &c.UF},                 {"CEP", &c.CEP},
      {"Telefone", &c.Telefone},     {"CodigoCedente", &c.CodigoCedente},
      {"MODALIDADE", &c.Modalidade}, {"CODTRANSMISSAO", &c.CodigoTransmissao},
      {"CONVENIO", &c.Convenio}};
  // The table holds pointers, so the strings are read from Cedente without being copied first.
  for (const auto& [chave, valor] : cedente) ini.WriteString("CEDENTE", chave, *valor);
  ini.WriteString("CONTA", "Conta", c.Conta);
  ini.WriteString("CONTA", "DigitoConta", c.ContaDigito);
  ini.WriteString("CONTA", "Agencia", c.Agencia);
  ini.WriteString("CONTA", "DigitoAgencia", c.AgenciaDigito);
  ini.WriteString("CONTA", "DigitoVerificadorAgenciaConta", c.DigitoVerificadorAgenciaConta);
  ini.WriteInteger("CEDENTE", "CaracTitulo", static_cast<int>(c.CaracTitulo));
  // Written as held; the reader adds 1 to what it reads.
  ini.WriteInteger("CEDENTE", "TipoDocumento", c.TipoDocumento);
  ini.WriteInteger("CEDENTE", "TipoCarteira", static_cast<int>(c.TipoCarteira));
  ini.WriteInteger("CEDENTE", "TipoInscricao", static_cast<int>(c.TipoInscricao));
  ini.WriteInteger("CEDENTE", "IdentDistribuicao", static_cast<int>(c.IdentDistribuicao));
  ini.WriteInteger("CEDENTE", "ResponEmissao", static_cast<int>(c.ResponEmissao));
  ini.WriteString("CEDENTE", "Operacao", c.Operacao);
  ini.WriteString("CEDENTE", "CodigoFlash", c.CodigoFlash);
  ini.WriteInteger("CEDENTE", "IntegradoraBoleto", static_cast<int>(c.IntegradoraBoleto));
  ini.WriteString("CEDENTE", "PIX.Chave", c.PIX.Chave);
  ini.WriteInteger("CEDENTE", "PIX.TipoChavePIX", static_cast<int>(c.PIX.TipoChavePIX));

  ini.WriteInteger("BANCO", "Numero", banco.Numero);
  ini.WriteInteger("BANCO", "IndiceFisc", static_cast<int>(fBanco->TipoCobranca()));
  ini.WriteInteger("BANCO", "NumeroCorrespondente", banco.NumeroCorrespondente);
  ini.WriteInteger("BANCO", "VersaoArquivo", banco.LayoutVersaoArquivo);
  ini.WriteInteger("BANCO", "VersaoLote", banco.LayoutVersaoLote);
  // The lines are joined with "|" because an INI value takes a single line. SepararLinhas splits
  // them again on reading.
  ini.WriteString("BANCO", "OrientacoesBanco", Linhas(banco.OrientacoesBanco));
  ini.WriteInteger("BANCO", "NumeroArquivo", NumeroArquivo);
  ini.WriteString("BANCO", "NomeArqRetorno", NomeArqRetorno);
  ini.WriteString("BANCO", "LocalPagamento", fBanco->LocalPagamento());
  ini.WriteInteger("BANCO", "CasasDecimaisMoraJuros", banco.CasasDecimaisMoraJuros);
  ini.WriteString("BANCO", "DensidadeGravacao", banco.DensidadeGravacao);
  ini.WriteString("BANCO", "CIP", fBanco->CIP);
  ini.WriteString("BANCO", "PrefixArqRemessa", PrefixArqRemessa);
  ini.WriteInteger("BANCO", "CNAB", LayoutRemessa == TFiscLayoutRemessa::c240 ? 0 : 1);
  ini.WriteBool("BANCO", "Homologacao", Homologacao);
  ini.WriteBool("BANCO", "ImprimirMensagemPadrao", ImprimirMensagemPadrao);
  ini.WriteBool("BANCO", "LeCedenteRetorno", LeCedenteRetorno);
  ini.WriteBool("BANCO", "LerNossoNumeroCompleto", LerNossoNumeroCompleto);
  ini.WriteBool("BANCO", "RemoveAcentosArqRemessa", RemoveAcentosArqRemessa);

  ini.WriteInteger("ARQUIVOS", "LogNivel", Configuracoes.Arquivos.LogNivel);
  ini.WriteString("ARQUIVOS", "PathGravarRegistro", Configuracoes.Arquivos.PathGravarRegistro);
  ini.WriteString("ARQUIVOS", "NomeArquivoLog", Configuracoes.Arquivos.NomeArquivoLog);

  // The client secret, the user key and the certificate password go sealed.
  const TFiscWebService& w = Configuracoes.WebService;
  ini.WriteString("WEBSERVICE", "ClientID", c.CedenteWS.ClientID);
  // Sealed on the way into the text, while the component keeps the clear value in memory. The
  // returned text therefore carries no clear credential from these three fields.
  ini.WriteString("WEBSERVICE", "ClientSecret", SelaChave(c.CedenteWS.ClientSecret));
  ini.WriteString("WEBSERVICE", "KeyUser", SelaChave(c.CedenteWS.KeyUser));
  ini.WriteBool("WEBSERVICE", "IndicadorPix", c.CedenteWS.IndicadorPix);
  ini.WriteString("WEBSERVICE", "Scope", c.CedenteWS.Scope);
  ini.WriteInteger("WEBSERVICE", "Ambiente", static_cast<int>(w.Ambiente));
  ini.WriteInteger("WEBSERVICE", "SSLHttpLib", w.SSLHttpLib);
  ini.WriteInteger("WEBSERVICE", "SSLCryptLib", w.SSLCryptLib);
  ini.WriteInteger("WEBSERVICE", "SSLXmlSignLib", w.SSLXmlSignLib);
  ini.WriteInteger("WEBSERVICE", "SSLType", w.SSLType);
  ini.WriteString("WEBSERVICE", "ArquivoCRT", w.ArquivoCRT);
  ini.WriteString("WEBSERVICE", "ArquivoKEY", w.ArquivoKEY);
  ini.WriteString("WEBSERVICE", "ArquivoPFX", w.ArquivoPFX);
  ini.WriteString("WEBSERVICE", "Senha", SelaChave(w.Senha));
  // The service names are written as they are held, in lower case when they came from LerArqIni,
  // which finds them again whatever their case.
  for (const auto& [servico, endereco] : w.EnderecosAPI)
    ini.WriteString("WEBSERVICE", std::string(kChaveEndereco) + servico, endereco);

  if (!somenteConfig) {
    for (size_t i = 0; i < fTitulos.size(); ++i) {
      const TFiscTitulo& t = *fTitulos[i];
      // Numbered from 1 in list order, the numbering LerArqIni follows when it looks for titles.
      const std::string s = "Titulo" + std::to_string(i + 1);
      ini.WriteString(s, "Sacado.Nome", t.Sacado.NomeSacado);
      ini.WriteString(s, "Sacado.CNPJCPF", t.Sacado.CNPJCPF);
      ini.WriteString(s, "Vencimento", Data(t.Vencimento));
      ini.WriteString(s, "DataRegistro", Data(t.DataRegistro));
      ini.WriteString(s, "DataDocumento", Data(t.DataDocumento));
      ini.WriteString(s, "NumeroDocumento", t.NumeroDocumento);
      ini.WriteString(s, "DataProcessamento", Data(t.DataProcessamento));
      ini.WriteString(s, "NossoNumero", t.NossoNumero);
      ini.WriteString(s, "NossoNumeroCorrespondente", t.NossoNumeroCorrespondente);
      ini.WriteString(s, "Carteira", t.Carteira);
      // Amounts are written with Moeda from their integer form, and ValorMoraJuros below with
      // Decimal, since it is a double. Swapping the two would misplace the decimals by a factor of
      // ten thousand.
      ini.WriteString(s, "ValorDocumento", Moeda(t.ValorDocumento));
      ini.WriteString(s, "DataOcorrencia", Data(t.DataOcorrencia));
      ini.WriteString(s, "DataCredito", Data(t.DataCredito));
      ini.WriteString(s, "DataBaixa", Data(t.DataBaixa));
      ini.WriteString(s, "DataMoraJuros", Data(t.DataMoraJuros));
      ini.WriteString(s, "ValorDespesaCobranca", Moeda(t.ValorDespesaCobranca));
      ini.WriteString(s, "ValorAbatimento", Moeda(t.ValorAbatimento));
      ini.WriteString(s, "ValorDesconto", Moeda(t.ValorDesconto));
      ini.WriteString(s, "ValorMoraJuros", Decimal(t.ValorMoraJuros));
      ini.WriteString(s, "ValorIOF", Moeda(t.ValorIOF));
      ini.WriteString(s, "ValorOutrasDespesas", Moeda(t.ValorOutrasDespesas));
      ini.WriteString(s, "ValorOutrosCreditos", Moeda(t.ValorOutrosCreditos));
      ini.WriteString(s, "ValorRecebido", Moeda(t.ValorRecebido));
      ini.WriteString(s, "SeuNumero", t.SeuNumero);
      ini.WriteString(s, "EMV", t.QrCode.emv);
      // Here the name of the occurrence is written, not its number as for the enums of the
      // settings.
      ini.WriteString(s, "CodTipoOcorrencia", std::string(TipoOcorrenciaNome(t.OcorrenciaOriginal.Tipo)));
      ini.WriteString(s, "DescricaoTipoOcorrencia", t.OcorrenciaOriginal.Descricao());
      // The reasons are spread over numbered keys, starting at MotivoRejeicao1. With no reason, no
      // key is written.
      for (size_t m = 0; m < t.DescricaoMotivoRejeicaoComando.size(); ++m)
        ini.WriteString(s, "MotivoRejeicao" + std::to_string(m + 1), t.DescricaoMotivoRejeicaoComando[m]);
    }
  }
  return ini.Text();
}

// Saves the settings without the titles. Success is the only result it returns: a failed write
// comes out as EFiscBoleto, so callers have to catch rather than test the value.
bool TFiscBoleto::GravarConfiguracao(const std::string& dirIniRetorno, const std::string& nomeArquivo) {
  const std::string texto = GravarArqIni("", "", true);
  // The folder is followed directly by the name: no separator is added.
  const fs::path arquivo = dirIniRetorno + nomeArquivo;
  // Settings may name certificates and accounts: the file is the user's alone.
  os::AtomicWrite modo;
  // Octal: read and write for the owner, nothing for the group or others. Without the leading 0
  // the number would be decimal and mean other permissions.
  modo.mode = 0600;
  if (!os::WriteFileAtomic(arquivo, texto, modo))
    throw EFiscBoleto("Não foi possível gravar o arquivo de configuração:\r\n" + arquivo.string());
  return true;
}

}  // namespace quinvo::boleto
