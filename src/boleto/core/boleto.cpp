#include "boleto/core/boleto.h"

#include <filesystem>

#include "dfe/text/texto_fiscal.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/os/atomic_file.h"

namespace quinvo::boleto {

namespace {

// Lines of one CNAB 240 operation (records joined by CR LF).
void AcrescentarLinhas(const std::string& texto, std::vector<std::string>& linhas) {
  if (texto.empty()) return;
  for (std::string& l : text::Split(text::ReplaceAll(texto, "\r\n", "\n"), '\n'))
    if (!l.empty()) linhas.push_back(std::move(l));
}

}  // namespace

TFiscBoleto::TFiscBoleto() : fBanco(std::make_unique<TFiscBanco>(this)) {}

TFiscTitulo& TFiscBoleto::CriarTituloNaLista() {
  fTitulos.push_back(std::make_unique<TFiscTitulo>(this));
  return *fTitulos.back();
}

TFiscBoleto::TFiscRemessa TFiscBoleto::MontarRemessa(int numeroRemessa) {
  if (fTitulos.empty()) throw EFiscBoleto("Lista de Boletos está vazia");
  TFiscBancoClass& layout = fBanco->BancoClass();
  if (layout.Numero == 77) {
    NumeroArquivo = numeroRemessa;
    NomeArqRemessa.clear();
  }
  TFiscRemessa remessa;
  remessa.NomeArquivo = fBanco->CalcularNomeArquivoRemessa();

  // Each line remembers its title, so a character the code page lacks is
  // refused naming the title it came from.
  std::vector<std::string> linhas;
  std::vector<const TFiscTitulo*> origem;
  auto marcar = [&](const TFiscTitulo* t) { origem.resize(linhas.size(), t); };
  if (LayoutRemessa == TFiscLayoutRemessa::c240) {
    // The trailer counts entries: the header's and one per title.
    std::vector<std::string> entradas{layout.GerarRegistroHeader240(numeroRemessa)};
    AcrescentarLinhas(entradas.back(), linhas);
    marcar(nullptr);
    for (auto& t : fTitulos) {
      entradas.push_back(layout.GerarRegistroTransacao240(*t));
      AcrescentarLinhas(entradas.back(), linhas);
      marcar(t.get());
    }
    AcrescentarLinhas(layout.GerarRegistroTrailler240(entradas), linhas);
    marcar(nullptr);
  } else {
    layout.GerarRegistroHeader400(numeroRemessa, linhas);
    marcar(nullptr);
    for (auto& t : fTitulos) {
      layout.GerarRegistroTransacao400(*t, linhas);
      marcar(t.get());
    }
    layout.GerarRegistroTrailler400(linhas);
    marcar(nullptr);
  }

  for (size_t i = 0; i < linhas.size(); ++i) {
    const std::string linha = RemoveAcentosArqRemessa ? dfe::texto::RetirarAcentos(linhas[i]) : linhas[i];
    std::string bytes;
    size_t onde = 0;
    if (!codec::TryEncode(linha, codec::CodePage::Win1252, bytes, &onde)) {
      const std::string quem = origem[i] ? origem[i]->Identificacao() : std::string("Registro de cabeçalho ou trailer");
      throw EFiscBoleto(quem + ": caractere sem representação em WIN1252 na linha " + std::to_string(i + 1) +
                        " da remessa, coluna " + std::to_string(onde + 1));
    }
    remessa.Conteudo += bytes;
    remessa.Conteudo += "\r\n";
  }
  return remessa;
}

std::string TFiscBoleto::GerarRemessa(int numeroRemessa) {
  namespace fs = std::filesystem;
  if (fTitulos.empty()) throw EFiscBoleto("Lista de Boletos está vazia");
  std::error_code ec;
  if (!DirArqRemessa.empty()) fs::create_directories(DirArqRemessa, ec);
  if (DirArqRemessa.empty() || !fs::is_directory(DirArqRemessa, ec))
    throw EFiscBoleto("Diretório inválido:\r\n" + DirArqRemessa);
  const TFiscRemessa remessa = MontarRemessa(numeroRemessa);
  if (!remessa.NomeArquivo.empty() && !os::WriteFileAtomic(remessa.NomeArquivo, remessa.Conteudo))
    throw EFiscBoleto("Não foi possível gravar o arquivo de remessa:\r\n" + remessa.NomeArquivo);
  return remessa.NomeArquivo;
}

}  // namespace quinvo::boleto
