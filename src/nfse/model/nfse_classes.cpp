#include "nfse/model/nfse_classes.h"

#include <cctype>

#include "dfe/text/fiscal_text.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;

std::string TNFSe::LinkNFSe(const TLinkNFSeParam& p) const {
  std::string link = p.Ambiente == 0 ? p.ProLinkURL : p.HomLinkURL;
  if (link.empty()) return {};
  const std::string numero = p.NumNFSe.empty() ? Numero : p.NumNFSe;
  const std::string verif = p.CodVerificacao.empty() ? CodigoVerificacao : p.CodVerificacao;
  const std::string chave = p.ChaveAcesso.empty() ? ChaveAcesso : p.ChaveAcesso;
  const std::string cnpj = texto::SomenteNumeros(p.CNPJ.empty() ? Prestador.IdentificacaoPrestador.CpfCnpj : p.CNPJ);
  std::string cnpjMascara = cnpj;
  if (cnpj.size() == 14)
    cnpjMascara = cnpj.substr(0, 2) + "." + cnpj.substr(2, 3) + "." + cnpj.substr(5, 3) + "/" + cnpj.substr(8, 4) +
                  "-" + cnpj.substr(12, 2);
  std::string municipio;
  for (char c : texto::RetirarAcentos(p.xMunicipio))
    if (std::isalnum(static_cast<unsigned char>(c))) municipio += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The longer placeholder first: "%CodVerif%" is a prefix of neither, but
  // the order keeps each replacement independent of the others.
  const std::pair<const char*, std::string> trocas[] = {
      {"%CodVerifSoAlfanum%", texto::SomenteLetrasENumeros(verif)},
      {"%CodVerif%", verif},
      {"%NumeroNFSe%", numero},
      {"%ChaveAcesso%", chave},
      {"%ValorServico%", p.ValorServico},
      {"%CnpjComMascara%", cnpjMascara},
      {"%Cnpj%", cnpj},
      {"%InscMunic%", p.InscMun.empty() ? Prestador.IdentificacaoPrestador.InscricaoMunicipal : p.InscMun},
      {"%xMunicipio%", municipio},
      {"%ID%", p.ID}};
  for (const auto& [de, para] : trocas) link = texto::Substituir(link, de, para);
  return link;
}

}  // namespace quinvo::nfse
