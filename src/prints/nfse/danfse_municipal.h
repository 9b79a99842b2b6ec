#pragma once
// The municipal DANFSe layouts (portrait, SimplISS, ISSnet): their texts as
// titled blocks of captioned values, then their pages.
#include <string>
#include <utility>
#include <vector>

#include "nfse/model/nfse_classes.h"
#include "platform/report/document.h"
#include "prints/nfse/fisc_nfsex_danfse_class.h"

namespace quinvo::prints {

enum class TLeiauteDANFSe : uint8_t { Retrato, SimplISS, ISSnet, PadraoNacional };

struct TBlocoDANFSe {
  std::string titulo;
  std::vector<std::pair<std::string, std::string>> campos;
  int porLinha = 3;
};

struct TDadosDANFSeMunicipal {
  std::vector<std::string> prefeitura;  // city-hall lines
  std::vector<TBlocoDANFSe> cabecalho, blocos, resumo;
  std::string tituloItens, discriminacao;
  std::vector<std::vector<std::string>> itens;  // detailed service items
  std::vector<std::string> colunasItens;
  std::string marca, qrCode, outrasInformacoes, tituloOutras, rodape, canhoto, numeroCanhoto;
  std::string certificacao;     // the verification code of the stub that shows it
  bool rodapeImpressao = true;  // the footer band with the print time and the developer line
  // ISSnet: the provider band's own logo file and QR code, the centred site
  // line of the footer; every layout: the provider's name as the stub prints it.
  std::string logoPrestador, qrPrestador, site, nomeCanhoto;
};

// The layout the printer uses for the component's settings.
TLeiauteDANFSe LeiauteDANFSe(const TFiscNFSeXDANFSeClass& ADANFSe);
// The texts of a municipal layout (the taker subcomponent is refilled from
// the note; service items with no total get quantity x unit value).
TDadosDANFSeMunicipal DadosDANFSeMunicipal(TFiscNFSeXDANFSeRL& ADANFSe, TLeiauteDANFSe ALeiaute, nfse::TNFSe& ANFSe,
                                           const std::string& AQuebra);
report::Document GerarDANFSeMunicipal(TFiscNFSeXDANFSeRL& ADANFSe, TLeiauteDANFSe ALeiaute, nfse::TNFSe& ANFSe);

}  // namespace quinvo::prints
