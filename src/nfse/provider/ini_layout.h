#pragma once
// The general NFS-e INI layout: one document as named sections of key lines,
// produced for every writer that keeps the writer base's GerarIni and read
// back by the reader base's LerIni. Each section is a key table
// (ini_campos.h); only the section order, the optional sections and the
// numbered families are code.
#include <span>
#include <string>

#include "nfse/provider/ini_campos.h"
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

class TNFSeIniWriter : public TNFSeWClass {
 public:
  TNFSeIniWriter(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider);
  // Every optional section written, even without data.
  bool GerarSecaoOpcional = false;
  // The documentation comments ("; ...") written.
  bool Documentar = false;
  void DefinirVersaoNT(TVersaoNTPadraoNacional v) { FpVersaoNT = v; }

  // The document as INI text (CR LF lines). A document without service
  // items gets one empty item.
  std::string GerarArquivoIni();
  bool GerarXml() override { return false; }

  virtual void GerarSecoesIBSCBSDPS(dfe::TMemIniFile& ini, const TIBSCBSDPS& g);
  virtual void GerarSecoesValoresIBSCBS(dfe::TMemIniFile& ini, const Tvalorestrib& v);
  void GerarSecoesIBSCBSNFSe(dfe::TMemIniFile& ini, const TIBSCBSNfse& g);

 protected:
  // The section's end marker (one empty line after it in the text).
  void Fim(dfe::TMemIniFile& ini);

 private:
  // An optional section: its comment when documenting, then whether its
  // keys are written (the condition, or every section asked for).
  bool Opcional(dfe::TMemIniFile& ini, const std::string& secao, const char* descricao, bool condicao);
  // The keys of a table into LSecao, then the end marker.
  void Chaves(dfe::TMemIniFile& ini, std::span<const ini::TChave> chaves, const void* grupo);
  // The index comment of a numbered family, into its first section.
  void Indice(dfe::TMemIniFile& ini, const char* base, int largura, int maximo);
  // A numbered family: its index comment (when asked), then one section per
  // member.
  template <class L>
  void Familia(dfe::TMemIniFile& ini, const char* base, int largura, int maximo, const L& lista,
               std::span<const ini::TChave> tabela, bool indice = true) {
    if (indice) Indice(ini, base, largura, maximo);
    for (int i = 0; i < lista.Count(); ++i) {
      LSecao = ini::SecaoNumerada(base, i + 1, largura);
      Chaves(ini, tabela, &lista[i]);
      Fim(ini);
    }
  }
  // The field comment of the key when documenting.
  void Comentario(dfe::TMemIniFile& ini, const char* chave);
  void GerarItens(dfe::TMemIniFile& ini);
  void GerarEnderecoServico(dfe::TMemIniFile& ini, int indice, const TEndereco& e);
  void GerarDocumentosDeducao(dfe::TMemIniFile& ini);
  void GerarNumeradas(dfe::TMemIniFile& ini);
  bool TemIBSCBS() const;

  ini::TContexto FCtx;
};

// The technical-note level of the provider's settings for the environment.
TVersaoNTPadraoNacional VersaoNTDoAmbiente(IFiscNFSeXProvider& p, dfe::TFiscTipoAmbiente ambiente);

// The text with the layout's marker keys turned into comments and the
// INI object's extra empty lines removed.
std::string FinalizarTextoIni(const std::string& texto);

}  // namespace quinvo::nfse
