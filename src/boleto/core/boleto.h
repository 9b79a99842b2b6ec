#pragma once
// The slip component: beneficiary, bank selector, titles and the writing of
// remittance files.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "boleto/core/banco.h"
#include "boleto/core/boleto_ws.h"
#include "dfe/component/mail.h"
#include "platform/base/strings.h"
#include "platform/base/datetime.h"

namespace quinvo::boleto {

inline constexpr std::uintmax_t kTamanhoMaximoRetorno = 64u * 1024 * 1024;

// What the slip component asks of its print component (the prints layer
// implements it; the component only holds the link).
class TFiscBoletoImpressao {
 public:
  virtual ~TFiscBoletoImpressao() = default;
  virtual void Imprimir() = 0;
  // The print written into the stream instead of the printer.
  virtual void Imprimir(std::ostream* aStream) = 0;
  virtual std::string GerarPDF() = 0;
  virtual std::string GerarPDF(int aIndex) = 0;
  // The PDF written into the stream (all titles, or the one at aIndex).
  virtual void GerarPDF(std::ostream* aStream) = 0;
  virtual void GerarPDF(int aIndex, std::ostream* aStream) = 0;
  virtual void GerarHTML() = 0;
  virtual void GerarJPG() = 0;
  // The full path of the last file written (HTML, or PDF of all titles).
  virtual std::string NomeArquivo() = 0;
  virtual int& IndiceImpressaoIndividual() = 0;
  virtual void LigarBoleto(TFiscBoleto* boleto) = 0;
  // The carnê layout checks a title's installment pair.
  virtual bool LayoutCarne() const { return false; }
  // The print layout, as the INI interface sets it.
  virtual void DefinirLayOut(TFiscBolLayOut /*layout*/) {}
};

// The component's owning list of titles: reading an index outside 0 to
// size() - 1 raises the list's argument-out-of-range error.
class TListadeBoletos : public std::vector<std::unique_ptr<TFiscTitulo>> {
 public:
  reference operator[](size_type i) {
    Conferir(i);
    return at(i);
  }
  const_reference operator[](size_type i) const {
    Conferir(i);
    return at(i);
  }
  // The item at a signed index (a negative one is outside the list too).
  reference Item(long long i) {
    if (i < 0) Fora(i);
    return (*this)[static_cast<size_type>(i)];
  }

 private:
  void Conferir(size_type i) const {
    if (i >= size()) Fora(static_cast<long long>(i));
  }
  [[noreturn]] static void Fora(long long i) {
    throw std::out_of_range("Argument out of range (" + std::to_string(i) + ")");
  }
};

class TFiscBoleto {
 public:
  TFiscBoleto();
  ~TFiscBoleto();
  TFiscBoleto(const TFiscBoleto&) = delete;
  TFiscBoleto& operator=(const TFiscBoleto&) = delete;

  // The owned parts, declared so that they go in this order when the
  // component is destroyed: the title list, the beneficiary, the selector,
  // the settings and the list of web returns.
  TListaFiscBoletoRetornoWS ListaConsultaRetornoWeb;
  TFiscConfiguracoes Configuracoes;

 private:
  std::unique_ptr<TFiscBanco> fBanco;

 public:
  TFiscCedente Cedente;

 private:
  // The titles of the list LimparTitulos emptied, last first (the next one
  // made takes the back).
  std::vector<std::unique_ptr<TFiscTitulo>> fLivres;
  TListadeBoletos fTitulos;

 public:
  std::string PrefixArqRemessa;
  bool Homologacao = false;
  bool ImprimirMensagemPadrao = true;
  std::string KeySoftwareHouse;
  TFiscBanco& Banco() { return *fBanco; }
  // Another selector in place of this one's (a null or the same one
  // changes nothing).
  void SetBanco(std::unique_ptr<TFiscBanco> banco);
  TListadeBoletos& ListadeBoletos() { return fTitulos; }
  // A new title with its defaults from this component: the selector's place
  // of payment, the beneficiary's characteristic and who sends it, and the
  // processing date of now.
  TFiscTitulo& CriarTituloNaLista();
  // The same with the processing date of `agora`: a return file reads the
  // clock once for all of its titles.
  TFiscTitulo& CriarTituloNaLista(DateTime agora);
  // Empties the list as its clear() does, keeping the titles' memory for the
  // titles made next: a return read again into this component makes its
  // titles where the last ones were, their texts' buffers too. What the
  // next list does not take back is freed by the following call.
  void LimparTitulos();
  // Raised by the selector after it changed the bank.
  std::function<void(TFiscBanco& banco)> OnQuandoAlterarBanco;

  // One entry per remittance command (or return occurrence), in ordinal
  // order, with its description.
  static TFiscOcorrenciasRemessa GetOcorrenciasRemessa();
  static TFiscOcorrenciasRetorno GetOcorrenciasRetorno();
  // The selector value of a bank number (the carteira decides for 637 and
  // 643); an unknown number raises.
  static TFiscTipoCobranca GetTipoCobranca(int numeroBanco, const std::string& carteira = "0");
  // The due date of a barcode's due-date factor (0 gives no date); with the
  // reset, factor 1000 is 2025-02-22, else it counts from 1997-10-07.
  static TFiscData CalcularVencimentoBoletoFatorParaData(unsigned aFatorVencimento, bool aReset22Fev2025);

  TFiscLayoutRemessa LayoutRemessa = TFiscLayoutRemessa::c400;
  std::string DirArqRemessa;
  std::string NomeArqRemessa;
  int NumeroArquivo = 0;
  TFiscData DataArquivo = 0;
  bool RemoveAcentosArqRemessa = false;
  // The clock remittance names and records read; tests inject a fixed one.
  std::function<DateTime()> Relogio = [] { return NowLocal(); };

  // Builds the remittance in memory: the file name it gets and its text,
  // every line ended by CR LF in WIN1252.
  struct TFiscRemessa {
    std::string NomeArquivo;
    std::string Conteudo;
  };
  TFiscRemessa MontarRemessa(int numeroRemessa);
  // Writes it atomically (a failure leaves no file) and returns its name.
  std::string GerarRemessa(int numeroRemessa);
  // Writes it into the stream (nothing when building it fails) and returns
  // the name the file would have.
  std::string GerarRemessaStream(int numeroRemessa, std::ostream& aStream);

  std::string DirArqRetorno;
  std::string NomeArqRetorno;
  bool LeCedenteRetorno = false;
  bool LerNossoNumeroCompleto = false;
  TFiscData DataCreditoLanc = 0;
  // Reads a return file (or the given text, "Stream de Retorno") into the
  // title list through the layout of its bank. Outside input: a file above
  // kTamanhoMaximoRetorno bytes is refused before it is read.
  void LerRetorno(const std::string* conteudo = nullptr);

  // Printing through the linked print component (not owned; the link goes
  // both ways).
  TFiscBoletoImpressao* FiscBoletoFC() const { return fFiscBoletoFC; }
  void SetFiscBoletoFC(TFiscBoletoImpressao* fc);
  // The standard instruction lines of a title appended to `linhas` (none
  // without ImprimirMensagemPadrao); may set the title's interest kind
  // from its interest code.
  void AdicionarMensagensPadroes(TFiscTitulo& titulo, std::vector<std::string>& linhas) const;
  // The beneficiary data the bank needs: name, account and its digit,
  // agency and its digit (the layout decides which are optional).
  void ChecarDadosObrigatorios() const;
  // Each asks the bank's layout, which raises when its datum is missing and
  // the bank needs it.
  void EhObrigatorioNomeBeneficiario() const;
  void EhObrigatorioConta() const;
  void EhObrigatorioContaDV() const;
  void EhObrigatorioAgencia() const;
  void EhObrigatorioAgenciaDV() const;
  void Imprimir();
  void Imprimir(int aIndice);
  void Imprimir(std::ostream* aStream);
  void Imprimir(int aIndice, std::ostream* aStream);
  std::string GerarPDF();
  std::string GerarPDF(int aIndice);
  void GerarPDF(std::ostream* aStream);
  void GerarPDF(int aIndice, std::ostream* aStream);
  void GerarHTML();
  void GerarJPG();

  // Mailing through the linked mail component (not owned; the link is
  // cleared when that component is destroyed).
  dfe::TDIZiRare* MAIL() const { return fMAIL; }
  void SetMAIL(dfe::TDIZiRare* mail);
  // Mails the slips: the PDF (or, without enviaPDF, the HTML) of all titles,
  // or of the print component's single title, as an inline attachment.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                   bool enviaPDF, const TStrings* sCC = nullptr, const TStrings* anexos = nullptr,
                   const TStrings* aReplyTo = nullptr, const TStrings* sBCC = nullptr);

  // Bank web services: the dispatcher is given, or made by the installed
  // factory; Enviar raises without either, rewraps a dispatcher's failure
  // with the bank's code and message, and returns the dispatcher's result.
  void DefinirBoletoWS(std::unique_ptr<TBoletoWS> ws) { fBoletoWS = std::move(ws); }
  TFiscBoletoRetornoWS& CriarRetornoWebNaLista();
  // The web returns of the titles: their count and the one at an index.
  int TotalListaRetornoWeb() const { return static_cast<int>(fTitulos.size()); }
  TFiscBoletoRetornoWS& GetListaRetornoWeb(int aIndex);
  // Raises when the list-query filter has no situation and the bank needs one.
  void NaoPermiteFiltroWSNenhum() const;
  bool Enviar();
  bool EnviarBoleto() { return Enviar(); }
  // The dispatcher reader's code and message of the last answer (empty
  // before any send).
  TFiscRetornoBanco LastBankAnswer() const { return fBoletoWS ? fBoletoWS->RetornoBanco() : TFiscRetornoBanco{}; }
  bool GerarTokenAutenticacao(std::string& AToken, TFiscData& AValidadeToken);
  // Tokens kept by the application across sends: asked before a token is
  // requested (OnAntesAutenticar, OnPrecisaAutenticar) and handed out
  // after (OnDepoisAutenticar).
  std::function<void(std::string& token, TFiscData& validade)> OnAntesAutenticar;
  std::function<void(std::string& token, TFiscData& validade)> OnPrecisaAutenticar;
  std::function<void(const std::string& token, TFiscData validade)> OnDepoisAutenticar;

  // The INI interface: settings, titles and the query filter read from INI
  // text (or the name of an INI file); the settings and the titles as they
  // stand written back.
  bool LerArqIni(const std::string& aIniBoletos);
  bool LerConfiguracao(const std::string& aIniBoletos) { return LerArqIni(aIniBoletos); }
  std::string GravarArqIni(const std::string& dirIniRetorno, const std::string& nomeArquivo,
                           bool somenteConfig = false);
  bool GravarConfiguracao(const std::string& dirIniRetorno, const std::string& nomeArquivo);

 private:
  std::unique_ptr<TBoletoWS> fBoletoWS;
  TFiscBoletoImpressao* fFiscBoletoFC = nullptr;
  dfe::TDIZiRare* fMAIL = nullptr;
  int fAvisoMAIL = -1;
  TFiscBoletoImpressao& Impressao() const;
  // The checks of a print (print component, bank, beneficiary data), then
  // the titles' nosso número the bank returned.
  TFiscBoletoImpressao& PrepararImpressao();
  // The same without the bank check (PDF, HTML and JPEG exports).
  TFiscBoletoImpressao& PrepararExportacao();
  // Prints the title at aIndice (to the printer, or into the stream) and
  // gives the print component's single-title index back however it ends.
  void ImprimirNoIndice(int aIndice, std::ostream* aStream, bool paraStream);
  // Each title registered through the bank's web service with a zeroed nosso
  // número takes the one the bank returned, as reading it does: the print,
  // the barcode and the remittance then carry the bank's number.
  void LerNossoNumeroDosTitulos();
  // What a return file's reading gave the beneficiary and the titles, from
  // the file's one-byte characters to the program's text.
  void TextosDoRetorno();
};

}  // namespace quinvo::boleto
