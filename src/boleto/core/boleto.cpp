#include "boleto/core/boleto.h"

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "dfe/component/dizirare_smtp.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/os/atomic_file.h"

namespace quinvo::boleto {

bool TFiscWebService::Enviar(TFiscBoleto&) { throw EFiscBoleto("Método Enviar não implementado no FiscBoleto!"); }

namespace {

// Lines of one CNAB 240 operation (records joined by CR LF).
void AcrescentarLinhas(const std::string& texto, std::vector<std::string>& linhas) {
  if (texto.empty()) return;
  for (std::string& l : text::Split(text::ReplaceAll(texto, "\r\n", "\n"), '\n'))
    if (!l.empty()) linhas.push_back(std::move(l));
}

// The CNAB 400 writers add their text to the list as its whole text plus
// theirs: a line break inside a record (a free text typed with one) starts a
// new line of the list, counted by the next record's sequence number. The
// entries from `desde` on are broken at CR LF, LF or CR; an empty line inside
// stays, the break that ends an entry starts none.
void QuebrarLinhasNovas(std::vector<std::string>& linhas, size_t desde) {
  const auto com_quebra = [](const std::string& e) { return e.find_first_of("\r\n") != std::string::npos; };
  if (std::none_of(linhas.begin() + static_cast<std::ptrdiff_t>(desde), linhas.end(), com_quebra)) return;
  std::vector<std::string> novas;
  for (size_t i = desde; i < linhas.size(); ++i) {
    const std::string& e = linhas[i];
    size_t inicio = 0;
    while (inicio < e.size()) {
      const size_t fim = e.find_first_of("\r\n", inicio);
      if (fim == std::string::npos) {
        novas.push_back(e.substr(inicio));
        break;
      }
      novas.push_back(e.substr(inicio, fim - inicio));
      inicio = fim + (e[fim] == '\r' && fim + 1 < e.size() && e[fim + 1] == '\n' ? 2 : 1);
    }
  }
  linhas.resize(desde);
  for (std::string& l : novas) linhas.push_back(std::move(l));
}

// The lines of a return file: broken at CR LF or LF, an empty line kept as
// one; the break after the last line starts none.
std::vector<std::string> LinhasDoArquivo(const std::string& texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    size_t corte = fim;
    if (corte > inicio && texto[corte - 1] == '\r') --corte;
    linhas.push_back(texto.substr(inicio, corte - inicio));
    inicio = fim + 1;
  }
  return linhas;
}

}  // namespace

TFiscBoleto::TFiscBoleto() : fBanco(std::make_unique<TFiscBanco>(this)) { Cedente.FiscBoleto = this; }

TFiscBoleto::~TFiscBoleto() {
  // The print component outliving this one must not keep its address.
  if (fFiscBoletoFC) fFiscBoletoFC->LigarBoleto(nullptr);
  if (fAvisoMAIL >= 0) TComponent::RemoveFreeNotification(fAvisoMAIL);
}

namespace {
// Texts of a title empty when it is made (the payer's name too).
constexpr std::string TFiscTitulo::*kTextosGuardados[] = {&TFiscTitulo::LocalPagamento, &TFiscTitulo::SeuNumero,
                                                          &TFiscTitulo::CodigoLiquidacaoDescricao};
}  // namespace

void TFiscBoleto::SetBanco(std::unique_ptr<TFiscBanco> banco) {
  // Without a selector every operation would have no layout to ask.
  if (banco && banco.get() != fBanco.get()) fBanco = std::move(banco);
}

TFiscTitulo& TFiscBoleto::CriarTituloNaLista() { return CriarTituloNaLista(Relogio()); }

TFiscTitulo& TFiscBoleto::CriarTituloNaLista(DateTime agora) {
  std::unique_ptr<TFiscTitulo> t;
  if (fLivres.empty()) {
    t = std::make_unique<TFiscTitulo>(this);
  } else {
    // A title of the list emptied before, made new in its place: its old
    // fields gone, its block of memory kept.
    TFiscTitulo* livre = fLivres.back().release();
    fLivres.pop_back();
    if (!fLivres.empty()) {
      // The block the next title takes is brought in while this one is read.
      const char* proximo = reinterpret_cast<const char*>(fLivres.back().get());
      for (size_t b = 0; b < sizeof(TFiscTitulo); b += 64) __builtin_prefetch(proximo + b, 1);
    }
    // The texts a title of a return fills beyond the short size keep their
    // buffers, emptied as a new title has them.
    std::string textos[std::size(kTextosGuardados) + 1];
    for (size_t i = 0; i < std::size(kTextosGuardados); ++i) textos[i] = std::move(livre->*kTextosGuardados[i]);
    textos[std::size(kTextosGuardados)] = std::move(livre->Sacado.NomeSacado);
    std::destroy_at(livre);
    try {
      std::construct_at(livre, this);
    } catch (...) {
      ::operator delete(static_cast<void*>(livre));
      throw;
    }
    t.reset(livre);
    for (size_t i = 0; i < std::size(kTextosGuardados); ++i) {
      livre->*kTextosGuardados[i] = std::move(textos[i]);
      (livre->*kTextosGuardados[i]).clear();
    }
    livre->Sacado.NomeSacado = std::move(textos[std::size(kTextosGuardados)]);
    livre->Sacado.NomeSacado.clear();
  }
  t->LocalPagamento = fBanco->LocalPagamento();
  t->CaracTitulo = Cedente.CaracTitulo;
  t->CarteiraEnvio = Cedente.ResponEmissao != TFiscResponEmissao::tbCliEmite ? TFiscCarteiraEnvio::tceBanco
                                                                              : TFiscCarteiraEnvio::tceCedente;
  {
    using namespace std::chrono;
    const auto dia = floor<days>(agora);
    const local_days origem{year{1899} / December / 30};
    t->DataProcessamento = static_cast<TFiscData>((dia - origem).count()) +
                           static_cast<double>((agora - dia).count()) / 86400000.0;
  }
  fTitulos.push_back(std::move(t));
  return *fTitulos.back();
}

void TFiscBoleto::LimparTitulos() {
  fLivres.clear();
  fLivres.reserve(fTitulos.size());
  for (auto it = fTitulos.rbegin(); it != fTitulos.rend(); ++it) fLivres.push_back(std::move(*it));
  fTitulos.clear();
}

namespace {
// Every member of one group, in ordinal order, with its description.
std::vector<TFiscOcorrenciaRemessa> Ocorrencias(bool (*doGrupo)(TFiscTipoOcorrencia)) {
  std::vector<TFiscOcorrenciaRemessa> out;
  for (int i = 0; i < kTipoOcorrenciaCount; ++i) {
    const auto tipo = static_cast<TFiscTipoOcorrencia>(i);
    if (doGrupo(tipo)) out.push_back({tipo, TipoOcorrenciaDescricao(tipo)});
  }
  return out;
}
}  // namespace

std::vector<TFiscOcorrenciaRemessa> TFiscBoleto::GetOcorrenciasRemessa() { return Ocorrencias(&EhOcorrenciaRemessa); }
std::vector<TFiscOcorrenciaRetorno> TFiscBoleto::GetOcorrenciasRetorno() { return Ocorrencias(&EhOcorrenciaRetorno); }

TFiscTipoCobranca TFiscBoleto::GetTipoCobranca(int numeroBanco, const std::string& carteira) {
  return TipoCobrancaDoNumero(numeroBanco, carteira);
}

TFiscData TFiscBoleto::CalcularVencimentoBoletoFatorParaData(unsigned aFatorVencimento, bool aReset22Fev2025) {
  if (aFatorVencimento == 0) return 0;
  if (aReset22Fev2025) return DataBoleto(2025, 2, 22) + (static_cast<double>(aFatorVencimento) - 1000);
  return DataBoleto(1997, 10, 7) + static_cast<double>(aFatorVencimento);
}

TFiscBoletoRetornoWS& TFiscBoleto::CriarRetornoWebNaLista() {
  const int i = ListaConsultaRetornoWeb.Add(std::make_unique<TFiscBoletoRetornoWS>());
  return ListaConsultaRetornoWeb.Objects(i);
}

TFiscBoletoRetornoWS& TFiscBoleto::GetListaRetornoWeb(int aIndex) {
  // The list's own refusal of an index outside it.
  return fTitulos.Item(aIndex)->RetornoWeb();
}

void TFiscBoleto::NaoPermiteFiltroWSNenhum() const { fBanco->BancoClass().NaoPermiteFiltroWSNenhum(); }

namespace {
// A layout that writes a file's header and trailer but no record of the
// titles would hand the bank a remittance that bills nothing: refused,
// naming the bank and the layout, before anything is written.
[[noreturn]] void SemRegistroDosTitulos(const TFiscBanco& banco, TFiscLayoutRemessa layout) {
  const std::string cnab = layout == TFiscLayoutRemessa::c240 ? "CNAB 240" : "CNAB 400";
  const std::string_view selecao = TipoCobrancaNome(banco.TipoCobranca());
  throw EFiscBoleto(cnab + " não implementado para esse Banco! O layout " + cnab + " de " + banco.Nome() + " (" +
                    std::string(selecao.substr(selecao.rfind("cob", 0) == 0 ? 3 : 0)) +
                    ") não gera o registro dos títulos; a remessa não foi gerada.");
}
}  // namespace

void TFiscBoleto::LerNossoNumeroDosTitulos() {
  for (auto& t : fTitulos)
    if (!std::as_const(*t).RetornoWeb().DadosRet.TituloRet.NossoNumero.empty()) t->LerNossoNumero();
}

namespace {
// The line in the system's code page; a character the page cannot hold is
// replaced by "?", as the page's own conversion does.
void NaPaginaDoSistema(const std::string& linha, std::string& bytes) {
  if (codec::TryEncode(linha, codec::CodePage::Win1252, bytes)) return;
  bytes.clear();
  for (size_t i = 0; i < linha.size();) {
    char32_t c = 0;
    const size_t n = codec::Utf8SequenceAt(linha, i, c);
    const int b = n ? codec::ByteOf(codec::CodePage::Win1252, c) : -1;
    bytes += b < 0 ? '?' : static_cast<char>(b);
    i += n ? n : 1;
  }
}
}  // namespace

TFiscBoleto::TFiscRemessa TFiscBoleto::MontarRemessa(int numeroRemessa) {
  if (fTitulos.empty()) throw EFiscBoleto("Lista de Boletos está vazia");
  ChecarDadosObrigatorios();
  LerNossoNumeroDosTitulos();
  TFiscBancoClass& layout = fBanco->BancoClass();
  if (layout.Numero == 77) {
    NumeroArquivo = numeroRemessa;
    NomeArqRemessa.clear();
  }
  TFiscRemessa remessa;
  remessa.NomeArquivo = fBanco->CalcularNomeArquivoRemessa();

  // The lines go into the text as each title's records are made, so the
  // file is held once. The layouts number a record by the lines before it
  // and may read the line before: the list keeps a place for every line,
  // but the text of all but the last is let go once it is in the file.
  std::vector<std::string> linhas;
  size_t escritas = 0;  // lines already in the text
  std::string semAcentos, bytes;
  const size_t titulos = fTitulos.size();
  auto escrever = [&](const TFiscTitulo* t) {
    const size_t antes = remessa.Conteudo.size(), primeira = escritas;
    for (; escritas < linhas.size(); ++escritas) {
      if (RemoveAcentosArqRemessa) semAcentos = dfe::texto::RetirarAcentos(linhas[escritas]);
      const std::string& linha = RemoveAcentosArqRemessa ? semAcentos : linhas[escritas];
      NaPaginaDoSistema(linha, bytes);
      remessa.Conteudo += bytes;
      remessa.Conteudo += "\r\n";
      if (escritas > 0) std::string().swap(linhas[escritas - 1]);
    }
    // After the first title the text's room is taken at once, as many times
    // that title's bytes as there are titles: a long text is not copied over
    // as it grows.
    if (t && t == fTitulos.front().get()) {
      remessa.Conteudo.reserve(remessa.Conteudo.size() + (remessa.Conteudo.size() - antes) * (titulos - 1) + 1024);
      linhas.reserve(escritas + (escritas - primeira) * (titulos - 1) + 4);
    }
  };
  if (LayoutRemessa == TFiscLayoutRemessa::c240) {
    // The trailer receives the entries built so far, the header's and one
    // per title, and may complete them (a layout that numbers its segments
    // there): they go into the file after it, each let go once written.
    std::vector<std::string> entradas{layout.GerarRegistroHeader240(numeroRemessa)};
    entradas.reserve(titulos + 1);
    size_t tamanho = entradas.back().size();
    for (auto& t : fTitulos) {
      entradas.push_back(layout.GerarRegistroTransacao240(*t));
      if (entradas.back().empty()) SemRegistroDosTitulos(*fBanco, LayoutRemessa);
      tamanho += entradas.back().size() + 2;
    }
    const std::string trailer = layout.GerarRegistroTrailler240(entradas);
    remessa.Conteudo.reserve(tamanho + trailer.size() + 4);
    for (std::string& entrada : entradas) {
      AcrescentarLinhas(entrada, linhas);
      std::string().swap(entrada);
      escrever(nullptr);
    }
    AcrescentarLinhas(trailer, linhas);
    escrever(nullptr);
  } else {
    layout.GerarRegistroHeader400(numeroRemessa, linhas);
    QuebrarLinhasNovas(linhas, 0);
    escrever(nullptr);
    for (auto& t : fTitulos) {
      const size_t antes = linhas.size();
      layout.GerarRegistroTransacao400(*t, linhas);
      if (linhas.size() == antes) SemRegistroDosTitulos(*fBanco, LayoutRemessa);
      QuebrarLinhasNovas(linhas, antes);
      escrever(t.get());
    }
    const size_t antes = linhas.size();
    layout.GerarRegistroTrailler400(linhas);
    QuebrarLinhasNovas(linhas, antes);
    escrever(nullptr);
  }
  return remessa;
}

std::string TFiscBoleto::GerarRemessa(int numeroRemessa) {
  namespace fs = std::filesystem;
  if (fTitulos.empty()) throw EFiscBoleto("Lista de Boletos está vazia");
  ChecarDadosObrigatorios();
  std::error_code ec;
  if (!DirArqRemessa.empty()) fs::create_directories(DirArqRemessa, ec);
  if (DirArqRemessa.empty() || !fs::is_directory(DirArqRemessa, ec))
    throw EFiscBoleto("Diretório inválido:\r\n" + DirArqRemessa);
  const TFiscRemessa remessa = MontarRemessa(numeroRemessa);
  if (!remessa.NomeArquivo.empty() && !os::WriteFileAtomic(remessa.NomeArquivo, remessa.Conteudo))
    throw EFiscBoleto("Não foi possível gravar o arquivo de remessa:\r\n" + remessa.NomeArquivo);
  return remessa.NomeArquivo;
}

std::string TFiscBoleto::GerarRemessaStream(int numeroRemessa, std::ostream& aStream) {
  const TFiscRemessa remessa = MontarRemessa(numeroRemessa);
  aStream.write(remessa.Conteudo.data(), static_cast<std::streamsize>(remessa.Conteudo.size()));
  return remessa.NomeArquivo;
}

void TFiscBoleto::LerRetorno(const std::string* conteudo) {
  namespace fs = std::filesystem;
  fTitulos.clear();
  std::string origem = "Stream de Retorno";
  std::string bytes;
  if (conteudo) {
    if (conteudo->size() > kTamanhoMaximoRetorno)
      throw EFiscBoleto("O Arquivo de Retorno (" + origem + ") excede " + std::to_string(kTamanhoMaximoRetorno) +
                        " bytes");
    bytes = *conteudo;
  } else {
    if (NomeArqRetorno.empty()) throw EFiscBoleto("NomeArqRetorno deve ser informado.");
    std::error_code ec;
    fs::path arquivo = NomeArqRetorno;
    if (!fs::is_regular_file(arquivo, ec)) arquivo = fs::path(DirArqRetorno) / NomeArqRetorno;
    if (!fs::is_regular_file(arquivo, ec)) throw EFiscBoleto("Arquivo não encontrado:\r\n" + arquivo.string());
    origem = arquivo.string();
    const auto tamanho = fs::file_size(arquivo, ec);
    if (ec || tamanho > kTamanhoMaximoRetorno)
      throw EFiscBoleto("O Arquivo de Retorno (" + origem + ") excede " + std::to_string(kTamanhoMaximoRetorno) +
                        " bytes");
    std::ifstream in(arquivo, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::vector<std::string> linhas = LinhasDoArquivo(bytes);
  if (linhas.empty())
    throw EFiscBoleto("O Arquivo de Retorno (" + origem + ")\r\nestá vazio.\r\n Não há dados para processar");
  // A file saved as UTF-8: back to the one-byte characters the positions
  // count (an accented name makes a record longer than its layout).
  const size_t comprimento = linhas[0].size();
  const bool desiguais = std::any_of(linhas.begin(), linhas.end(), [&](const std::string& l) {
    return l.size() != comprimento;
  });
  // The text is decoded and passed through the system code page, where a
  // character the page lacks becomes "?".
  if ((desiguais || (comprimento != 240 && comprimento != 400)) && codec::IsValidUtf8(bytes) && !codec::IsAscii(bytes)) {
    std::string convertido;
    NaPaginaDoSistema(bytes, convertido);
    linhas = LinhasDoArquivo(convertido);
  }

  std::string codigoBanco;
  const std::string& primeira = linhas[0];
  if (primeira.size() == 240) {
    if (primeira[142] != '2')
      throw EFiscBoleto(origem + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240 válido.");
    codigoBanco = primeira.substr(0, 3);
    LayoutRemessa = TFiscLayoutRemessa::c240;
  } else if (primeira.size() == 400) {
    if (!primeira.starts_with("02RETORNO"))
      throw EFiscBoleto(origem + "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400 válido.");
    codigoBanco = primeira.substr(76, 3);
    LayoutRemessa = TFiscLayoutRemessa::c400;
  } else {
    throw EFiscBoleto(origem +
                      "\r\nNão é um arquivo de Retorno de cobrança CNAB240 ou CNAB400. Tamanho da linha inesperado.");
  }

  // Lines of blanks or end-of-file marks after the last record are no
  // record. A line shorter than the layout's (its trailing blanks cut by the
  // program that saved it, or an empty line) reads as if filled with blanks:
  // the positions past its end read empty. Blanks after the layout's
  // length hold no field and are let go; a line longer by anything else
  // would be read at the wrong positions, so it refuses the file.
  while (linhas.size() > 1 && linhas.back().find_first_not_of(" \x1a") == std::string::npos) linhas.pop_back();
  for (size_t i = 1; i < linhas.size(); ++i) {
    if (linhas[i].size() > primeira.size() && linhas[i].find_first_not_of(' ', primeira.size()) == std::string::npos)
      linhas[i].resize(primeira.size());
    if (linhas[i].size() < primeira.size()) linhas[i].resize(primeira.size(), ' ');
    if (linhas[i].size() != primeira.size())
      throw EFiscBoleto(origem + "\r\nA linha " + std::to_string(i + 1) + " do arquivo de retorno tem " +
                        std::to_string(linhas[i].size()) + " caracteres; o layout CNAB" +
                        std::to_string(primeira.size()) + " exige " + std::to_string(primeira.size()) + ".");
  }

  auto tres = [](int n) { return text::PadLeft(std::to_string(n), 3, '0'); };
  if (codigoBanco != tres(fBanco->Numero()) && codigoBanco != tres(fBanco->NumeroCorrespondente())) {
    if (!LeCedenteRetorno) throw EFiscBoleto("Arquivo de retorno de banco diferente do Cedente");
    std::string carteira = "0";
    if (codigoBanco == "637" && linhas.size() > 1) carteira = linhas[1].substr(std::min<size_t>(82, linhas[1].size()), 3);
    fBanco->SetTipoCobranca(TipoCobrancaDoNumero(InteiroDoTextoBoleto(codigoBanco), carteira));
  }
  // The layout reads fields at the positions of the file's one-byte
  // characters; what it kept of them becomes the program's text, also of
  // the titles read before a failure.
  try {
    if (LayoutRemessa == TFiscLayoutRemessa::c240)
      fBanco->BancoClass().LerRetorno240(linhas);
    else
      fBanco->BancoClass().LerRetorno400(linhas);
  } catch (...) {
    TextosDoRetorno();
    throw;
  }
  TextosDoRetorno();
}

namespace {

// A text taken from a return file: each byte outside a UTF-8 sequence is a
// character of the system code page. The program's own texts that a
// layout put beside it (a reason's description) are kept as they are.
void TextoDoArquivo(std::string& s) {
  if (codec::IsAscii(s) || codec::IsValidUtf8(s)) return;
  std::string out;
  out.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size();) {
    char32_t c = 0;
    const size_t n = codec::Utf8SequenceAt(s, i, c);
    if (n > 1) {
      out.append(s, i, n);
      i += n;
    } else {
      codec::AppendUtf8(out, codec::CharOf(codec::CodePage::Win1252, static_cast<unsigned char>(s[i])));
      ++i;
    }
  }
  s = std::move(out);
}

template <class T, size_t N>
void TextosDoArquivo(T& objeto, std::string T::* const (&campos)[N]) {
  for (std::string T::*campo : campos) TextoDoArquivo(objeto.*campo);
}

void TextosDoArquivo(std::vector<std::string>& linhas) {
  for (std::string& l : linhas) TextoDoArquivo(l);
}

void TextosDoTitulo(TFiscTitulo& t) {
  static std::string TFiscTitulo::* const kTitulo[] = {
      &TFiscTitulo::NumeroDocumento, &TFiscTitulo::NossoNumero, &TFiscTitulo::SeuNumero, &TFiscTitulo::Carteira,
      &TFiscTitulo::EspecieDoc, &TFiscTitulo::EspecieMod, &TFiscTitulo::CodigoMora, &TFiscTitulo::Instrucao1,
      &TFiscTitulo::Instrucao2, &TFiscTitulo::Instrucao3, &TFiscTitulo::Instrucao4, &TFiscTitulo::Instrucao5,
      &TFiscTitulo::LocalPagamento, &TFiscTitulo::UsoBanco, &TFiscTitulo::CodigoLiquidacao,
      &TFiscTitulo::CodigoLiquidacaoDescricao, &TFiscTitulo::OrgaoNegativador, &TFiscTitulo::LinhaDigitada,
      &TFiscTitulo::HoraBaixa, &TFiscTitulo::Referencia, &TFiscTitulo::Versao, &TFiscTitulo::TextoLivre,
      &TFiscTitulo::NossoNumeroCorrespondente, &TFiscTitulo::CodigoGeracao, &TFiscTitulo::Competencia,
      &TFiscTitulo::ArquivoLogoEmp};
  static std::string TFiscSacado::* const kSacado[] = {
      &TFiscSacado::NomeSacado, &TFiscSacado::CNPJCPF, &TFiscSacado::Logradouro, &TFiscSacado::Numero,
      &TFiscSacado::Complemento, &TFiscSacado::Bairro, &TFiscSacado::Cidade, &TFiscSacado::UF,
      &TFiscSacado::CEP, &TFiscSacado::Email, &TFiscSacado::Fone, &TFiscSacado::Mensagem};
  static std::string TFiscSacadoAvalista::* const kAvalista[] = {
      &TFiscSacadoAvalista::NomeAvalista, &TFiscSacadoAvalista::CNPJCPF, &TFiscSacadoAvalista::Logradouro,
      &TFiscSacadoAvalista::Numero, &TFiscSacadoAvalista::Complemento, &TFiscSacadoAvalista::Bairro,
      &TFiscSacadoAvalista::Cidade, &TFiscSacadoAvalista::UF, &TFiscSacadoAvalista::CEP,
      &TFiscSacadoAvalista::Email, &TFiscSacadoAvalista::Fone, &TFiscSacadoAvalista::InscricaoNr};
  static std::string TFiscTituloLiquidacao::* const kLiquidacao[] = {
      &TFiscTituloLiquidacao::Agencia, &TFiscTituloLiquidacao::Origem, &TFiscTituloLiquidacao::FormaPagto};
  static std::string TFiscBoletoPIXQRCode::* const kPix[] = {
      &TFiscBoletoPIXQRCode::emv, &TFiscBoletoPIXQRCode::url, &TFiscBoletoPIXQRCode::txId};
  static std::string TFiscDadosNFe::* const kNFe[] = {&TFiscDadosNFe::ChaveNFe, &TFiscDadosNFe::NumNFe};
  TextosDoArquivo(t, kTitulo);
  TextosDoArquivo(t.Sacado, kSacado);
  TextosDoArquivo(t.Sacado.SacadoAvalista, kAvalista);
  TextosDoArquivo(t.Liquidacao, kLiquidacao);
  TextosDoArquivo(t.QrCode, kPix);
  for (TFiscDadosNFe& n : t.ListaDadosNFe) TextosDoArquivo(n, kNFe);
  for (auto* l : {&t.Mensagem, &t.Informativo, &t.Instrucoes, &t.Detalhamento, &t.MotivoRejeicaoComando,
                  &t.DescricaoMotivoRejeicaoComando})
    TextosDoArquivo(*l);
}

}  // namespace

void TFiscBoleto::TextosDoRetorno() {
  static std::string TFiscCedente::* const kCedente[] = {
      &TFiscCedente::Nome, &TFiscCedente::FantasiaCedente, &TFiscCedente::Complemento, &TFiscCedente::Telefone,
      &TFiscCedente::CodigoFlash, &TFiscCedente::CodigoCedente, &TFiscCedente::Agencia,
      &TFiscCedente::AgenciaDigito, &TFiscCedente::Conta, &TFiscCedente::ContaDigito, &TFiscCedente::Convenio,
      &TFiscCedente::CNPJCPF, &TFiscCedente::Modalidade, &TFiscCedente::CodigoTransmissao,
      &TFiscCedente::Operacao, &TFiscCedente::Logradouro, &TFiscCedente::NumeroRes, &TFiscCedente::Bairro,
      &TFiscCedente::Cidade, &TFiscCedente::UF, &TFiscCedente::CEP, &TFiscCedente::DigitoVerificadorAgenciaConta};
  TextosDoArquivo(Cedente, kCedente);
  for (auto& t : fTitulos) TextosDoTitulo(*t);
}

namespace {
TFiscFabricaBoletoWS gFabricaWS = nullptr;
}  // namespace

void DefinirFabricaBoletoWS(TFiscFabricaBoletoWS fabrica) { gFabricaWS = fabrica; }
std::unique_ptr<TBoletoWS> CriarBoletoWSInstalado() { return gFabricaWS ? gFabricaWS() : nullptr; }

bool TFiscBoleto::Enviar() {
  if (fTitulos.empty() && Configuracoes.WebService.Operacao != TOperacao::tpConsulta) throw EFiscBoleto("Lista de Boletos está vazia");
  ChecarDadosObrigatorios();
  if (!fBoletoWS) fBoletoWS = CriarBoletoWSInstalado();
  if (!fBoletoWS)
    throw EFiscBoleto("Banco " + std::to_string(fBanco->Numero()) + ": registro por web service não suportado nesta versão");
  ListaConsultaRetornoWeb.Clear();
  bool ok = false;
  try {
    ok = fBoletoWS->Enviar(*this);
  } catch (const std::exception& e) {
    const TFiscRetornoBanco& r = fBoletoWS->RetornoBanco();
    if (r.CodRetorno == 0 && text::Trim(r.Msg).empty()) throw EFiscBoleto(std::string("Erro: ") + e.what());
    throw EFiscBoleto("Erro: " + std::to_string(r.CodRetorno) + "\r\n" + r.Msg + "\r\n");
  }
  LerNossoNumeroDosTitulos();
  return ok;
}

bool TFiscBoleto::GerarTokenAutenticacao(std::string& AToken, TFiscData& AValidadeToken) {
  AToken.clear();
  if (!fBoletoWS) fBoletoWS = CriarBoletoWSInstalado();
  if (!fBoletoWS)
    throw EFiscBoleto("Banco " + std::to_string(fBanco->Numero()) + ": registro por web service não suportado nesta versão");
  return fBoletoWS->NovoTokenAutenticacao(*this, AToken, AValidadeToken);
}

void TFiscBoleto::SetFiscBoletoFC(TFiscBoletoImpressao* fc) {
  if (fc == fFiscBoletoFC) return;
  TFiscBoletoImpressao* anterior = fFiscBoletoFC;
  fFiscBoletoFC = fc;
  if (anterior) anterior->LigarBoleto(nullptr);
  if (fc) fc->LigarBoleto(this);
}

void TFiscBoleto::SetMAIL(dfe::TDIZiRare* mail) {
  if (mail == fMAIL) return;
  if (fAvisoMAIL >= 0) TComponent::RemoveFreeNotification(fAvisoMAIL);
  fAvisoMAIL = -1;
  fMAIL = mail;
  if (mail)
    fAvisoMAIL = TComponent::AddFreeNotification([this](TComponent* c) {
      if (c == fMAIL) fMAIL = nullptr;
    });
}

namespace {

namespace fs = std::filesystem;

// The recipients of a mail: split at ";" when there is one, else at ",";
// a part may be quoted ("" inside quotes is a quote); blanks and control
// characters before a part are skipped; empty parts give nothing.
std::vector<std::string> Destinatarios(const std::string& para) {
  const char sep = para.find(';') != std::string::npos ? ';' : ',';
  std::vector<std::string> out;
  size_t i = 0;
  while (i < para.size()) {
    while (i < para.size() && static_cast<unsigned char>(para[i]) <= ' ') ++i;
    std::string parte;
    if (i < para.size() && para[i] == '"') {
      ++i;
      while (i < para.size()) {
        if (para[i] == '"') {
          if (i + 1 < para.size() && para[i + 1] == '"') {
            parte += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        parte += para[i++];
      }
    }
    while (i < para.size() && para[i] != sep) parte += para[i++];
    if (i < para.size()) ++i;
    parte = text::Trim(parte);
    if (!parte.empty()) out.push_back(parte);
  }
  return out;
}

std::string SemTags(const std::string& html) {
  std::string out;
  bool dentro = false;
  for (char c : html) {
    if (c == '<') dentro = true;
    else if (c == '>' && dentro) dentro = false;
    else if (!dentro) out += c;
  }
  return out;
}

void Anexar(dfe::TDIZiRare& mail, const std::string& arquivo) {
  const std::string descricao = fs::path(arquivo).filename().string();
  if (auto* smtp = dynamic_cast<dfe::TDIZiRareSMTP*>(&mail))
    smtp->AddAttachment(arquivo, descricao, "inline");
  else
    mail.AddAttachmentFile(arquivo, descricao);
}

}  // namespace

void TFiscBoleto::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                              const TStrings* sMensagem, bool enviaPDF, const TStrings* sCC,
                              const TStrings* anexos, const TStrings* aReplyTo, const TStrings* sBCC) {
  if (!fMAIL) throw EFiscBoleto("Componente DIZiRare não associado");
  dfe::TDIZiRare& mail = *fMAIL;
  mail.Clear();
  for (const auto& d : Destinatarios(sPara)) mail.AddAddress(d);
  mail.SetSubject(sAssunto);
  if (sMensagem) {
    // The HTML body only in HTML mode: a plain mail sends its plain text.
    const auto* smtp = dynamic_cast<const dfe::TDIZiRareSMTP*>(&mail);
    if (!smtp || smtp->IsHTML) mail.SetBody(sMensagem->Text());
    mail.SetAltBody(SemTags(sMensagem->Text()));
  }
  mail.ClearAttachments();
  TFiscBoletoImpressao& fc = Impressao();
  std::string arquivo;
  if (enviaPDF) {
    arquivo = GerarPDF();
  } else {
    GerarHTML();
    arquivo = fc.NomeArquivo();
  }
  // Written relative to the working folder, where the mail component
  // would look beside the program.
  Anexar(mail, fs::absolute(arquivo).string());
  if (sCC)
    for (const auto& l : *sCC) mail.AddCC(l);
  if (anexos)
    for (const auto& l : *anexos) Anexar(mail, l);
  if (sBCC)
    for (const auto& l : *sBCC) mail.AddBCC(l);
  if (aReplyTo)
    for (const auto& l : *aReplyTo) mail.AddReplyTo(l);
  mail.Send();
}

TFiscBoletoImpressao& TFiscBoleto::Impressao() const {
  if (!fFiscBoletoFC) throw EFiscBoleto("Nenhum componente \"FiscBoletoFC\" associado");
  return *fFiscBoletoFC;
}

void TFiscBoleto::ChecarDadosObrigatorios() const {
  EhObrigatorioNomeBeneficiario();
  EhObrigatorioConta();
  EhObrigatorioContaDV();
  EhObrigatorioAgencia();
  EhObrigatorioAgenciaDV();
}

void TFiscBoleto::EhObrigatorioNomeBeneficiario() const { fBanco->BancoClass().EhObrigatorioNomeBeneficiario(); }
void TFiscBoleto::EhObrigatorioConta() const { fBanco->BancoClass().EhObrigatorioConta(); }
void TFiscBoleto::EhObrigatorioContaDV() const { fBanco->BancoClass().EhObrigatorioContaDV(); }
void TFiscBoleto::EhObrigatorioAgencia() const { fBanco->BancoClass().EhObrigatorioAgencia(); }
void TFiscBoleto::EhObrigatorioAgenciaDV() const { fBanco->BancoClass().EhObrigatorioAgenciaDV(); }

TFiscBoletoImpressao& TFiscBoleto::PrepararImpressao() {
  Impressao();
  if (fBanco->Numero() == 0) throw EFiscBoleto("Banco não definido, impossivel listar boleto");
  return PrepararExportacao();
}

void TFiscBoleto::Imprimir() { PrepararImpressao().Imprimir(); }

void TFiscBoleto::Imprimir(std::ostream* aStream) { PrepararImpressao().Imprimir(aStream); }

void TFiscBoleto::Imprimir(int aIndice) { ImprimirNoIndice(aIndice, nullptr, false); }

void TFiscBoleto::Imprimir(int aIndice, std::ostream* aStream) { ImprimirNoIndice(aIndice, aStream, true); }

void TFiscBoleto::ImprimirNoIndice(int aIndice, std::ostream* aStream, bool paraStream) {
  TFiscBoletoImpressao& fc = PrepararImpressao();
  int& indice = fc.IndiceImpressaoIndividual();
  struct Voltar {
    int& i;
    int v;
    ~Voltar() { i = v; }
  } voltar{indice, indice};
  indice = aIndice;
  if (paraStream)
    fc.Imprimir(aStream);
  else
    fc.Imprimir();
}

TFiscBoletoImpressao& TFiscBoleto::PrepararExportacao() {
  TFiscBoletoImpressao& fc = Impressao();
  ChecarDadosObrigatorios();
  LerNossoNumeroDosTitulos();
  return fc;
}

std::string TFiscBoleto::GerarPDF() { return PrepararExportacao().GerarPDF(); }

std::string TFiscBoleto::GerarPDF(int aIndice) { return PrepararExportacao().GerarPDF(aIndice); }

void TFiscBoleto::GerarPDF(std::ostream* aStream) { PrepararExportacao().GerarPDF(aStream); }

void TFiscBoleto::GerarPDF(int aIndice, std::ostream* aStream) { PrepararExportacao().GerarPDF(aIndice, aStream); }

void TFiscBoleto::GerarHTML() { PrepararExportacao().GerarHTML(); }

void TFiscBoleto::GerarJPG() { PrepararExportacao().GerarJPG(); }

}  // namespace quinvo::boleto
