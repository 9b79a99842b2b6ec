#include "nfse/model/nfse_classes.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "platform/base/convert.h"
#include "platform/base/datetime.h"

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
std::string TrocarDataEmissao(std::string link, TDateTime emissao) {
  static constexpr std::string_view kInicio = "%DataEmissao:";
  const size_t ini = link.find(kInicio);
  if (ini == std::string::npos) return link;
  const size_t fim = link.find('%', ini + kInicio.size());
  if (fim == std::string::npos) return link;
  const std::string marcador = link.substr(ini, fim - ini + 1);
  std::string mascara = marcador.substr(kInicio.size(), marcador.size() - kInicio.size() - 1);
  if (mascara.empty()) mascara = "dd/mm/yyyy";
  for (char& c : mascara) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return texto::Substituir(link, marcador, FormatDateTimePattern(DateOf(emissao), mascara));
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
