#include "boleto/core/retorno_ws.h"

namespace quinvo::boleto {

void TFiscBoletoHeader::Assign(const TFiscBoletoHeader& o) {
  Versao = o.Versao;
  Autenticacao = o.Autenticacao;
  Usuario_Servico = o.Usuario_Servico;
  Usuario = o.Usuario;
  Operacao = o.Operacao;
  Indice = o.Indice;
  Sistema_Origem = o.Sistema_Origem;
  SetAgencia(o.fAgencia);
  SetContaCorrente(o.fContaCorrente);
  Id_Origem = o.Id_Origem;
  Data_Hora = o.Data_Hora;
  Id_Processo = o.Id_Processo;
  CNPJCPF_Beneficiario = o.CNPJCPF_Beneficiario;
}

void TFiscBoletoTituloRet::Assign(const TFiscBoletoTituloRet& o) {
  const long double tarifa = ValorTarifa;
  const TFiscMoeda abatimento = valorAbatimentoTituloCobranca;
  const std::string cartorio = CodigoOcorrenciaCartorio;
  const TFiscResponEmissao responsavel = ResponsavelPelaEmissao;
  *this = o;
  ValorTarifa = tarifa;
  valorAbatimentoTituloCobranca = abatimento;
  CodigoOcorrenciaCartorio = cartorio;
  ResponsavelPelaEmissao = responsavel;
}

void TFiscBoletoDadosRet::Assign(const TFiscBoletoDadosRet& o) {
  Excecao = o.Excecao;
  ControleNegocial.Assign(o.ControleNegocial);
  Comprovante.Assign(o.Comprovante);
  IDBoleto.Assign(o.IDBoleto);
  TituloRet.Assign(o.TituloRet);
}

TFiscBoletoRejeicao& TFiscBoletoRetornoWS::CriarRejeicaoLista() {
  return fListaRejeicao.Objects(fListaRejeicao.Add(std::make_unique<TFiscBoletoRejeicao>()));
}

void TFiscBoletoRetornoWS::Assign(const TFiscBoletoRetornoWS& o) {
  CodRetorno = o.CodRetorno;
  OriRetorno = o.OriRetorno;
  MsgRetorno = o.MsgRetorno;
  HTTPResultCode = o.HTTPResultCode;
  JSON = o.JSON;
  indicadorContinuidade = o.indicadorContinuidade;
  proximoIndice = o.proximoIndice;
  Header.Assign(o.Header);
  DadosRet.Assign(o.DadosRet);
  // Copied first, so a return assigned to itself keeps a finite list.
  std::vector<TFiscBoletoRejeicao> rejeicoes;
  for (int i = 0; i < o.fListaRejeicao.Count(); ++i) rejeicoes.push_back(o.fListaRejeicao.Objects(i));
  for (const TFiscBoletoRejeicao& r : rejeicoes) CriarRejeicaoLista().Assign(r);
}

}  // namespace quinvo::boleto
