// ISSMap: the encrypted "rps" document (its 55 fields as rows), the NOTA and
// RPS readers, the four HTTP operations and the answer catalogue.
#include "nfse/providers/issMap.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>

#include <openssl/evp.h>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_children.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/own_layout_note_reading.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/base/datetime.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

// ---- field encryption ------------------------------------------------------------

namespace issmap {

// Prepares the key once for all fields. The characters become one byte each in Windows-1252, more
// than 32 bytes are cut, and the rest is zero filled to the next AES key size: 10 bytes become 16,
// 20 become 24 and 30 become 32.
TCifra::TCifra(const std::string& chave) {
  FChave = texto::Utf8ParaWin1252(chave);
  if (FChave.size() > 32) FChave.resize(32);
  // The size chosen here also selects the algorithm, since Texto looks at nothing but
  // FChave.size().
  const size_t tamanho = FChave.size() <= 16 ? 16 : FChave.size() <= 24 ? 24 : 32;
  FChave.resize(tamanho, '\0');
}

// Encrypts one field and returns it in Base64. The result depends only on key and value, so the
// same password gives the same text wherever it is encrypted.
std::string TCifra::Texto(const std::string& valor) const {
  // An empty value stays empty instead of becoming an encrypted block; the writer relies on this
  // to tell absent fields.
  if (valor.empty()) return {};
  // The whole value, zero filled to whole blocks.
  std::string claro = texto::Utf8ParaWin1252(valor);
  // Rounds up to a multiple of 16: 5 bytes become 16, 16 stay 16 and 17 become 32.
  claro.resize((claro.size() + 15) / 16 * 16, '\0');
  // ECB takes no initialisation vector, which is why the init call below passes a null one.
  const EVP_CIPHER* algoritmo = FChave.size() == 16   ? EVP_aes_128_ecb()
                                : FChave.size() == 24 ? EVP_aes_192_ecb()
                                                      : EVP_aes_256_ecb();
  // The deleter frees the context on every way out, the throw below included.
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  // One block more than the input, as room for what the final call may write.
  std::string cifrado(claro.size() + 16, '\0');
  int n = 0, fim = 0;
  // The conditions run from left to right and stop at the first failure, so the order of the calls
  // is the order OpenSSL needs. Padding is switched off because the text is already in whole
  // blocks; left on, a 16-byte value would come out as 32 bytes.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), algoritmo, nullptr, reinterpret_cast<const unsigned char*>(FChave.data()),
                                 nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
      EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cifrado.data()), &n,
                        reinterpret_cast<const unsigned char*>(claro.data()), static_cast<int>(claro.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cifrado.data()) + n, &fim) != 1)
    throw dfe::EFiscDFeException("Erro de criptografia dos campos do RPS.");
  // The buffer was larger than needed; only the bytes reported by the two calls belong to the
  // result.
  cifrado.resize(static_cast<size_t>(n + fim));
  return crypto::Base64Encode(cifrado);
}

std::string ValorTexto(double v) {
  // Rounded to cents, the process's decimal separator, no leading zero.
  const long long centavos = std::llround(v * 100);
  // Both parts are made positive, and the sign is taken from the cents: for -0.05 the whole part
  // is 0 and could not carry the minus, yet the result is "-.05".
  const long long inteiro = std::llabs(centavos / 100), resto = std::llabs(centavos % 100);
  char buf[48];
  // The separator follows the process's C locale, so changing that locale changes the text that is
  // encrypted. The cents are padded to two digits, 5 being written "05".
  std::snprintf(buf, sizeof buf, "%s%s%s%02lld", centavos < 0 ? "-" : "",
                inteiro == 0 ? "" : std::to_string(inteiro).c_str(), std::localeconv()->decimal_point, resto);
  return buf;
}


namespace {
// Looked up by code in ObterDescricaoErro, one row after the other, so gaps such as 211 are
// harmless and a repeated code would give its first text. The success code 100 is not listed,
// because it is handled before the lookup.
constexpr std::pair<int, const char*> kErros[] = {
    {200, "Erro no recebimento dos dados"},
    {201, "Código da chave de criptografia (campo Key) Inválida"},
    {202, "Erro de criptografia"},
    {203, "Cadastro Contribuinte Mobiliário (CCM) não existe"},
    {204, "CNPJ/CPF do prestador não é a mesma do CCM dono da chave"},
    {205, "Senha Incorreta ou Inválida"},
    {206, "RPS Inválida (Não encontrou a RPS)"},
    {207, "RPS foi cancelada"},
    {208, "RPS possui uma solicitação de cancelamento"},
    {209, "O prazo para cancelamento da nota expirou"},
    {210, "Bloqueio de Competencia - Notas em aberto para geração de guia de ISSQN"},
    {212, "Contribuinte não liberado para emitir de RPS"},
    {213, "Contribuinte está bloqueado no sistema IssMap"},
    {221, "Erro na validação do campo Número da RPS"},
    {222, "Erro na validação do campo Data/Hora de Emissão da Nota"},
    {223, "Erro na validação do campo Descrição do Serviço da Nota"},
    {224, "Erro na validação do campo Flag de Cancelamento da Nota"},
    {225, "Erro na validação do campo Motivo do Cancelamento da Nota"},
    {226, "Erro na validação do campo Flag Retido na Fonte"},
    {227, "Erro na validação do campo Local de Execução"},
    {228, "Erro na validação do campo Código do Serviço Prestado"},
    {229, "Erro na validação do campo Serviço Prestado"},
    {230, "Erro na validação do campo Valor da Nota"},
    {231, "Erro na validação do campo Valor das Deduções"},
    {232, "Erro na validação do campo Valor da Base de Cálculo"},
    {233, "Erro na validação do campo Alíquota"},
    {234, "Erro na validação do campo Valor do ISS"},
    {235, "Retenção não permitida"},
    {236, "Retenção não permitida para pessoa física"},
    {237, "E-mail Tomador Obrigatório em retenções"},
    {241, "Erro na validação do campo CPF/CNPJ do Prestador"},
    {242, "Erro na validação do campo Nome/Razão do Prestador"},
    {243, "Erro na validação do campo Endereço do Prestador"},
    {244, "Erro na validação do campo Cidade do Prestador"},
    {245, "Erro na validação do campo de Inscrição Municipal do Prestador"},
    {246, "Erro na validação do campo Inscrição Estadual/Registro Geral do Prestador"},
    {247, "Erro na validação do campo Estado do Prestador"},
    {248, "Erro na validação do campo CEP do Prestador"},
    {249, "Erro na validação do campo Email do Prestador"},
    {251, "Erro na validação do campo CPF/CNPJ do Tomador"},
    {252, "Erro na validação do campo Nome/Razão do Tomador"},
    {253, "Erro na validação do campo Endereço do Tomador"},
    {254, "Erro na validação do campo Cidade do Tomador"},
    {255, "Erro na validação do campo Inscrição Municipal do Tomador"},
    {256, "Erro na validação do campo Inscrição Estadual/Registro Geral do Tomador"},
    {257, "Erro na validação do campo Estado do Tomador"},
    {258, "Erro na validação do campo CEP do Tomador"},
    {259, "Erro na validação do campo Email do Tomador"},
    {261, "Erro na validação da Pass"},
    {262, "Erro na validação da Key"},
    {271, "Erro de validação na porcentagem do campo porcentagemPIS"},
    {272, "Erro de validação na porcentagem do campo porcentagemCOFINS"},
    {273, "Erro de validação na porcentagem do campo porcentagemCSLL"},
    {274, "Erro de validação na porcentagem do campo porcentagemIRRF"},
    {275, "Erro de validação na porcentagem do campo porcentagemINSS"},
    {276, "Erro de validação na porcentagem do campo porcentagemOutros"},
    {281, "Erro de validação no valor do campo valorPIS"},
    {282, "Erro de validação no valor do campo valorCOFINS"},
    {283, "Erro de validação no valor do campo valorCSLL"},
    {284, "Erro de validação no valor do campo valorIRRF"},
    {285, "Erro de validação no valor do campo valorINSS"},
    {286, "Erro de validação no valor do campo valorOutros"},
    {290, "Erro na validação do serviço"},
    {294, "Sua cidade não permite este serviço"},
    {295, "Solicitação de Integração Pendente"},
    {296, "Solicitação Indeferida"},
    {297, "Integração Bloqueada"},
    {298, "Emissão de RPS não permitida em Homologação"},
    {299, "Sua cidade não possui emissão de RPS"},
};
}  // namespace

}  // namespace issmap

// ---- writer ------------------------------------------------------------------

namespace {

// How a row's value is written.
enum class TRotina : uint8_t { Texto, Valor, ValorSempre, DataHora, Plano };

// What the row functions can see: the note, the writer for its options and credentials, and the
// configured line break. The first two are references, so the context must not outlive the
// GerarXml call that creates it.
struct TCtxMap {
  const TNFSe& n;
  const TNFSeWClass& w;
  std::string quebra;
};

// One element of the document. rotina decides which function is called: Texto and Plano need
// texto, Valor and ValorSempre need valor, and DataHora uses neither. A row that fills the wrong
// one would call a null pointer.
struct TCampoMap {
  const char* tag;
  // Size limits for the plain value, not for the encrypted one. oc is the occurrence, where -2
  // makes GerarXml take the writer's NrOcorrcIndOp instead.
  int min, max, oc;
  TRotina rotina;
  std::string (*texto)(const TCtxMap&) = nullptr;
  double (*valor)(const TCtxMap&) = nullptr;
};

// Wraps an expression in a lambda without captures, which is what lets it become the plain
// function pointer of TCampoMap. The expression reaches the note and the writer through the
// parameter c.
#define T(expr) [](const TCtxMap& c) -> std::string { return expr; }
#define D(expr) [](const TCtxMap& c) -> double { return expr; }
#define TX TRotina::Texto
#define VL TRotina::Valor
#define VS TRotina::ValorSempre

// The order of the rows is the order of the elements. Key is the one row written in clear, and
// Pass is encrypted like the other texts. Amounts marked VL are left empty unless positive, while
// those marked VS are written even at zero.
const TCampoMap kCampos[] = {
    {"aliquota", 1, 5, 1, VL, nullptr, D(c.n.Servico.Valores.Aliquota)},
    {"aliquotaEstadual", 1, 15, 1, VS, nullptr, D(c.n.infNFSe.IBSCBS.valores.uf.pIBSUF)},
    {"aliquotaFederal", 1, 15, 1, VS, nullptr, D(c.n.infNFSe.IBSCBS.valores.fed.pCBS)},
    {"aliquotaMunicipal", 1, 15, 1, VS, nullptr, D(c.n.infNFSe.IBSCBS.valores.mun.pIBSMun)},
    {"cepPrestador", 1, 8, 1, TX, T(c.n.Prestador.Endereco.CEP)},
    {"cepTomador", 1, 8, 1, TX, T(c.n.Tomador.Endereco.CEP)},
    {"cidadePrestador", 1, 100, 1, TX, T(c.n.Prestador.Endereco.xMunicipio)},
    {"cidadeTomador", 1, 100, 1, TX, T(c.n.Tomador.Endereco.xMunicipio)},
    {"codigoServicoPrestado", 1, 5, 1, TX, T(c.n.Servico.ItemListaServico)},
    {"cpfCnpjPrestador", 1, 14, 1, TX, T(c.n.Prestador.IdentificacaoPrestador.CpfCnpj)},
    {"cpfCnpjTomador", 1, 14, 1, TX, T(c.n.Tomador.IdentificacaoTomador.CpfCnpj)},
    {"cst", 3, 3, 1, TX, T(dfe::CSTIBSCBSToStr(c.n.IBSCBS.valores.trib.gIBSCBS.CST))},
    {"dataHoraEmissao", 1, 19, 1, TRotina::DataHora},
    {"descServico", 1, 4000, 1, TX,
     T(c.w.Opcoes().QuebraLinha().empty() ? c.n.Servico.Discriminacao
                                          : texto::Substituir(c.n.Servico.Discriminacao, c.w.Opcoes().QuebraLinha(), c.quebra))},
    {"emailPrestador", 1, 60, 0, TX, T(c.n.Prestador.Contato.Email)},
    {"emailTomador", 1, 60, 0, TX, T(c.n.Tomador.Contato.Email)},
    {"enderecoPrestador", 1, 120, 1, TX, T(c.n.Prestador.Endereco.Endereco)},
    {"enderecoTomador", 1, 120, 1, TX, T(c.n.Tomador.Endereco.Endereco)},
    {"estadoPrestador", 1, 2, 1, TX, T(c.n.Prestador.Endereco.UF)},
    {"estadoTomador", 1, 2, 1, TX, T(c.n.Tomador.Endereco.UF)},
    {"ieRgPrestador", 1, 30, 0, TX, T(c.n.Prestador.IdentificacaoPrestador.InscricaoEstadual)},
    {"ieRgTomador", 1, 30, 0, TX, T(c.n.Tomador.IdentificacaoTomador.InscricaoEstadual)},
    {"imPrestador", 1, 30, 0, TX, T(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)},
    {"imTomador", 1, 30, 0, TX, T(c.n.Tomador.IdentificacaoTomador.InscricaoMunicipal)},
    {"Key", 1, 19, 1, TRotina::Plano, T(c.w.ChaveAcesso)},
    {"localExecucao", 1, 32, 1, TX, T(c.n.Servico.MunicipioPrestacaoServico)},
    {"motivoCancelamento", 1, 500, 0, TX, T(c.n.MotivoCancelamento)},
    {"nomeRazaoPrestador", 1, 120, 1, TX, T(c.n.Prestador.RazaoSocial)},
    {"nomeRazaoTomador", 1, 120, 1, TX, T(c.n.Tomador.RazaoSocial)},
    {"numeroRPS", 1, 19, 1, TX, T(c.n.IdentificacaoRps.Numero)},
    {"numeroNfse", 1, 15, 1, TX, T(c.n.Numero)},
    {"Pass", 1, 100, 1, TX, T(c.w.Senha)},
    {"porcentagemCOFINS", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.AliquotaCofins)},
    {"porcentagemCSLL", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.AliquotaCsll)},
    {"porcentagemINSS", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.AliquotaInss)},
    {"porcentagemIRRF", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.AliquotaIr)},
    {"porcentagemOutros", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.AliquotaDeducoes)},
    {"porcentagemPIS", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.AliquotaPis)},
    {"retidoNaFonte", 1, 1, 1, TX, T(std::string(c.n.Servico.Valores.IssRetido == stRetencao ? "S" : "N"))},
    {"servicoPrestado", 1, 1000, 0, TX, T(c.n.Servico.xItemListaServico)},
    {"status", 1, 10, 1, TX, T(std::string("normal"))},
    {"tpRetPisCofins", 1, 1, 1, TX, T(tpRetPisCofinsToStr(c.n.Servico.Valores.tribFed.tpRetPisCofins))},
    {"valorBaseCalculo", 1, 15, 1, VL, nullptr, D(c.n.Servico.Valores.BaseCalculo)},
    {"valorCOFINS", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.ValorCofins)},
    {"valorCSLL", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.ValorCsll)},
    {"valorDeducoes", 1, 15, 1, VS, nullptr, D(c.n.Servico.Valores.ValorDeducoes)},
    {"valorINSS", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.ValorInss)},
    {"valorIRRF", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.ValorIr)},
    {"valorIss", 1, 15, 1, VL, nullptr, D(c.n.Servico.Valores.ValorIss)},
    {"valorNota", 1, 15, 1, VL, nullptr, D(c.n.Servico.Valores.ValorLiquidoNfse)},
    {"valorOutros", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.valorOutrasRetencoes)},
    {"valorPIS", 1, 15, 0, VL, nullptr, D(c.n.Servico.Valores.ValorPis)},
    {"cClassTrib", 6, 6, 1, TX, T(c.n.IBSCBS.valores.trib.gIBSCBS.cClassTrib)},
    {"cIndOp", 6, 6, -2, TX, T(c.n.IBSCBS.cIndOp)},  // -2: the writer's NrOcorrcIndOp
    {"cNBS", 1, 15, 1, TX, T(c.n.Servico.CodigoNBS)},
};

#undef T
#undef D
#undef TX
#undef VL
#undef VS

}  // namespace

// The cipher exists only while GerarXml is running; a call from outside finds a null pointer and
// raises.
std::string TNFSeW_ISSMap::CriptografarTexto(const std::string& valor) const {
  if (!FCifra) throw dfe::EFiscDFeException("Erro de criptografia dos campos do RPS.");
  return FCifra->Texto(valor);
}

// Without sempre, zero and negative amounts give an empty text. The test is written as a negation
// so that a NaN is also treated as absent.
std::string TNFSeW_ISSMap::CriptografarValor(double valor, bool sempre) const {
  if (!sempre && !(valor > 0)) return {};
  return CriptografarTexto(issmap::ValorTexto(valor));
}

// GerarXml formats the same date again for its size check, so the two patterns have to stay equal.
std::string TNFSeW_ISSMap::CriptografarDataHora(TDateTime valor) const {
  return CriptografarTexto(texto::FormatarDataHora(valor, "yyyy-mm-ddThh:nn:ss"));
}

// Walks kCampos, and for each row obtains the plain text for checking and the encrypted text for
// writing. The cipher is shared through FCifra, which lets the Criptografar methods work without
// receiving the key.
bool TNFSeW_ISSMap::GerarXml() {
  // One cipher for the whole document, released however the writing ends.
  const issmap::TCifra cifra(ChaveAutoriz);
  FCifra = &cifra;
  // A guard whose deleter does not free anything: it sets FCifra back to null. Being declared
  // after cifra it is destroyed first, so the pointer is cleared before the object goes away, also
  // when an exception leaves the method.
  const std::unique_ptr<const issmap::TCifra*, void (*)(const issmap::TCifra**)> liberar(
      &FCifra, [](const issmap::TCifra** p) { *p = nullptr; });
  Configuracao();
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = CreateElement("rps");
  const TCtxMap c{NFSe, *this, FpAOwner.ConfigGeral().QuebradeLinha};
  for (const TCampoMap& f : kCampos) {
    std::string claro, cifrado;
    switch (f.rotina) {
      case TRotina::Texto:
        claro = f.texto(c);
        cifrado = CriptografarTexto(claro);
        break;
      // Both texts are the same, so the later SetText changes nothing for this row.
      case TRotina::Plano: claro = cifrado = f.texto(c); break;
      case TRotina::DataHora:
        // The issue date comes from the RPS date of the note, not from DataEmissao.
        claro = texto::FormatarDataHora(NFSe.DataEmissaoRps, "yyyy-mm-ddThh:nn:ss");
        cifrado = CriptografarDataHora(NFSe.DataEmissaoRps);
        break;
      case TRotina::Valor:
      case TRotina::ValorSempre: {
        const double v = f.valor(c);
        cifrado = CriptografarValor(v, f.rotina == TRotina::ValorSempre);
        // claro stays empty when the amount was withheld, so the occurrence check sees an absent
        // field. A valorPIS of 0 is thus checked as empty, whereas a valorDeducoes of 0 is checked
        // as ".00".
        if (!cifrado.empty()) claro = issmap::ValorTexto(v);
        break;
      }
    }
    // Sizes and occurrence checked on the plain value; the cipher text written.
    auto e = AddNode(dfe::tcStr, "#1", f.tag, f.min, f.max, f.oc == -2 ? NrOcorrcIndOp : f.oc, claro, "", false);
    // No element is produced for some rows, such as an optional one without a value, and then
    // there is nothing to fill.
    if (!e) continue;
    // The node was created with the plain value; this replaces it before the node joins the
    // document, so skipping it would send the field in clear.
    e->SetText(cifrado);
    raiz->AppendChild(std::move(e));
  }
  Document().SetRoot(std::move(raiz));
  return true;
}

// ---- reader ------------------------------------------------------------------

namespace {

// Elements of one name among the direct children, in document order. A null parent gives an empty
// list, and the pointers stay owned by the document.
std::vector<const TFiscXmlNode*> FilhosMap(const TFiscXmlNode* n, std::string_view nome) {
  std::vector<const TFiscXmlNode*> r;
  if (n)
    for (auto* c : n->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) r.push_back(c);
  return r;
}

// Lets a date made only of separators or blanks count as missing, so it is never handed to
// DataDMA, which would raise on it.
bool TemDigito(const std::string& s) { return s.find_first_of("0123456789") != std::string::npos; }

// "dd/mm/yyyy hh:nn:ss"; a text the decoder cannot read raises.
TDateTime DataDMA(const std::string& t) { return texto::TextoParaDataHora(t, texto::odDiaMesAno); }

// The plain amounts of a note or an RPS: element and member.
struct TValorLido {
  // Element name and destination for LerValores; notes and RPS have separate tables because the
  // same tag can mean another member.
  const char* tag;
  double TValores::*membro;
};
// RETENCAO is not in this table, since in a note it fills two members and is read by hand.
constexpr TValorLido kValoresNota[] = {
    {"BASECALC", &TValores::BaseCalculo}, {"VALORTOTALSERVICOS", &TValores::ValorServicos},
    {"IMPOSTO", &TValores::ValorIss},     {"DEDUCAO", &TValores::ValorDeducoes},
    {"PIS", &TValores::ValorPis},         {"COFINS", &TValores::ValorCofins},
    {"INSS", &TValores::ValorInss},       {"IR", &TValores::ValorIr},
    {"CSLL", &TValores::ValorCsll},       {"ALIQUOTA", &TValores::Aliquota},
};
// IMPOSTO goes to valorOutrasRetencoes here, but to ValorIss in kValoresNota, so the two tables
// cannot be merged.
constexpr TValorLido kValoresRps[] = {
    {"ALIQUOTAAPLICADA", &TValores::Aliquota}, {"DEDUCAO", &TValores::ValorDeducoes},
    {"IMPOSTO", &TValores::valorOutrasRetencoes}, {"RETENCAO", &TValores::ValorIssRetido},
    {"PIS", &TValores::ValorPis},              {"COFINS", &TValores::ValorCofins},
    {"INSS", &TValores::ValorInss},            {"IR", &TValores::ValorIr},
    {"CSLL", &TValores::ValorCsll},
};
// Assigns each listed member, replacing what it held; members outside the table are not touched.
void LerValores(const TFiscXmlNode* n, std::span<const TValorLido> campos, TValores& v) {
  for (const auto& c : campos) v.*(c.membro) = DecimalLido(n, c.tag);
}

// The texts of an RPS's taker.
#define M QUINVO_TEXTO
// MUNICIPIO fills the municipality's code, not its name.
constexpr TCampoLido kTomadorRps[] = {
    {"CPFCNPJ", M(Tomador.IdentificacaoTomador.CpfCnpj)},
    {"RGIE", M(Tomador.IdentificacaoTomador.InscricaoEstadual)},
    {"NOMERAZAO", M(Tomador.RazaoSocial)},
    {"NOMEFANTASIA", M(Tomador.NomeFantasia)},
    {"MUNICIPIO", M(Tomador.Endereco.CodigoMunicipio)},
    {"BAIRRO", M(Tomador.Endereco.Bairro)},
    {"CEP", M(Tomador.Endereco.CEP)},
    {"PREFIXO", M(Tomador.Endereco.TipoLogradouro)},
    {"LOGRADOURO", M(Tomador.Endereco.Endereco)},
    {"COMPLEMENTO", M(Tomador.Endereco.Complemento)},
    {"NUMERO", M(Tomador.Endereco.Numero)},
    {"EMAIL", M(Tomador.Contato.Email)},
};
#undef M

}  // namespace

// Chooses the reader by asking whether the document is a "NOTA"; whatever is not one is read as an
// RPS. The description is processed afterwards for both.
bool TNFSeR_ISSMap::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  const bool ok = LidoComoNfse(*this, "NOTA") ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return ok;
}

// Reads the cancellation fields, which lie flat in the note. They also decide the note's status,
// as there is no separate cancellation group.
void TNFSeR_ISSMap::LerCancelamento(const TFiscXmlNode* n) {
  TNFSe& d = NFSe;
  const std::string dc = Texto(n, "DATACANCEL"), hc = Texto(n, "HORACANCEL");
  // Both parts must contain a digit, because they are decoded as one text of date, space and time.
  // With either missing the date is left as it was.
  if (TemDigito(dc) && TemDigito(hc)) d.NfseCancelamento.DataHora = DataDMA(dc + " " + hc);
  d.MotivoCancelamento = Texto(n, "MOTIVOCANCEL");
  d.JustificativaCancelamento = Texto(n, "JUSTCANCEL");
  // Any one of three signs is enough: a usable date, a reason or a justification that is not
  // blank. A cancellation with only a reason therefore counts too.
  d.NfseCancelamento.Sucesso = (!texto::EhDataZero(d.NfseCancelamento.DataHora) &&
                                d.NfseCancelamento.DataHora != TDateTime{}) ||
                               !texto::TrimFisc(d.MotivoCancelamento).empty() ||
                               !texto::TrimFisc(d.JustificativaCancelamento).empty();
  // Only ever sets the cancelled status; a note without these signs keeps the one it had.
  if (d.NfseCancelamento.Sucesso) d.SituacaoNfse = snCancelado;
}

// Fills the note from flat elements whose prefixes PREST and TOM tell provider from taker. The
// amounts are read before the sums at the end, which depend on them.
bool TNFSeR_ISSMap::LerXmlNfse(const TFiscXmlNode* no) {
  const TFiscXmlNode* n = Filho(no, "NOTA");
  // The node received may be a wrapper around "NOTA" or the note itself; both are accepted.
  if (!n) n = no;
  TNFSe& d = NFSe;
  auto& v = d.Servico.Valores;
  LerCancelamento(n);
  // Entities still present after parsing, as in an address escaped twice, are turned back into
  // plain ampersands so that the link can be opened.
  d.Link = texto::Substituir(Texto(n, "LINK"), "&amp;", "&");
  d.NumeroLote = Texto(n, "LOTE");
  d.Numero = d.InfID.ID = Texto(n, "COD");
  d.Situacao = dfe::filhos::Int(n, "SITCOD");
  d.IdentificacaoRps.Numero = Texto(n, "SEQUENCIA");
  // The verification code is read from the element called RPS, while the number of the RPS is the
  // SEQUENCIA above.
  d.CodigoVerificacao = Texto(n, "RPS");
  const int mes = dfe::filhos::Int(n, "MESCOMP"), ano = dfe::filhos::Int(n, "ANOCOMP");
  // The competence is set to the first day of its month. The month is padded to two digits, so
  // month 3 gives "01/03/" and the year. If either number is missing or not positive, nothing is
  // assigned.
  if (mes > 0 && ano > 0) d.Competencia = DataDMA("01/" + std::string(mes < 10 ? "0" : "") + std::to_string(mes) + "/" +
                                                  std::to_string(ano));
  // Joined first and trimmed after, so that two empty elements give an empty text and the decoder
  // is not called.
  const std::string emissao = texto::TrimFisc(Texto(n, "DATA") + " " + Texto(n, "HORA"));
  if (!emissao.empty()) d.DataEmissao = DataDMA(emissao);
  d.OptanteSimplesNacional = Texto(n, "PRESTSUPERSIMP") == "S" ? snSim : snNao;
  d.OutrasInformacoes = ComCRLF(Texto(n, "OBSSERVICO"), FpQuebradeLinha);
  d.Servico.ItemListaServico = Texto(n, "ATIVCOD");
  d.Servico.xItemListaServico = Texto(n, "ATIVDESC");
  d.Servico.CodigoMunicipio = Texto(n, "TOMMUNICIPIOCOD");
  d.Servico.MunicipioIncidencia = dfe::filhos::Int(n, "TOMMUNICIPIOCOD");
  const std::string retido = Texto(n, "RETIDO");
  // Any text other than "N" or "S" leaves the retention flag unchanged.
  if (retido == "N") v.IssRetido = stNormal;
  else if (retido == "S") v.IssRetido = stRetencao;
  LerValores(n, kValoresNota, v);
  // One element fills two members, and ValorIssRetido is then used for the net value below.
  v.valorOutrasRetencoes = v.ValorIssRetido = DecimalLido(n, "RETENCAO");
  // Adds up the five federal amounts, so it must come after LerValores.
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  // Adds to the value already in the member instead of replacing it, which presumes that the note
  // starts at zero.
  for (const char* t : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"}) v.OutrasRetencoes += DecimalLido(n, t);
  auto& p = d.Prestador;
  p.RazaoSocial = p.NomeFantasia = Texto(n, "PRESTNOMERAZAO");
  p.IdentificacaoPrestador.CpfCnpj = Texto(n, "PRESTCPFCNPJ");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(n, "PRESTCODMOBILIARIO");
  // Reads an address by putting the prefix before each element name: "PREST" gives PRESTCEP and
  // "TOM" gives TOMCEP. The street is the joined type and name, with one space between them.
  const auto endereco = [&](const char* pre, TEndereco& e) {
    const std::string s(pre);
    e.Endereco = Texto(n, s + "PREFIXODESC") + " " + Texto(n, s + "LOGDESC");
    e.Numero = Texto(n, s + "NUMERO");
    e.Bairro = Texto(n, s + "BAIRRODESC");
    e.CodigoMunicipio = Texto(n, s + "MUNICIPIOCOD");
    e.xMunicipio = Texto(n, s + "MUNICIPIODESC");
    e.UF = Texto(n, s + "MUNICIPIOUF");
    e.CEP = Texto(n, s + "CEP");
  };
  endereco("PREST", p.Endereco);
  auto& t = d.Tomador;
  t.RazaoSocial = Texto(n, "TOMNOMERAZAO");
  t.IdentificacaoTomador.CpfCnpj = Texto(n, "TOMCPFCNPJ");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(n, "TOMINSCRICAOMUN");
  endereco("TOM", t.Endereco);
  if (const TFiscXmlNode* ss = Filho(n, "SERVICOS")) {
    // The items are cleared only when the answer has a list of its own; without "SERVICOS" the
    // existing ones remain.
    d.Servico.ItemServico.Clear();
    for (const TFiscXmlNode* s : FilhosMap(ss, "SERVICO")) {
      auto& i = d.Servico.ItemServico.New();
      i.CodServ = Texto(s, "CODIGO");
      i.Descricao = ComCRLF(Texto(s, "DESCRICAO"), FpQuebradeLinha);
      i.Quantidade = DecimalLido(s, "QUANTIDADE");
      i.ValorUnitario = DecimalLido(s, "VALOR");
      i.DescontoIncondicionado = DecimalLido(s, "DESCONTO");
      // Quantity times unit price, before the discount: 2 at 50 with a discount of 10 gives 100,
      // and the 10 stays in its own member.
      i.ValorTotal = i.Quantidade * i.ValorUnitario;
      i.Tributavel = snSim;
    }
  }
  // Federal retentions are not subtracted here. Services of 1000 with deductions of 100, a
  // retention of 50 and no discounts give a net value of 850, while the total below remains 1000.
  v.ValorLiquidoNfse =
      v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  return true;
}

// Reads the RPS with element names that differ from those of the note, directly under the node it
// receives.
bool TNFSeR_ISSMap::LerXmlRps(const TFiscXmlNode* n) {
  TNFSe& d = NFSe;
  auto& v = d.Servico.Valores;
  d.NumeroLote = Texto(n, "LOTE");
  d.IdentificacaoRps.Numero = Texto(n, "SEQUENCIA");
  const std::string emissao = texto::TrimFisc(Texto(n, "DATAEMISSAO") + " " + Texto(n, "HORAEMISSAO"));
  d.DataEmissao = DataDMALida(emissao);
  d.Situacao = dfe::filhos::Int(n, "SITUACAO");
  d.Servico.ItemListaServico = Texto(n, "ATIVIDADE");
  d.Servico.Discriminacao = ComCRLF(Texto(n, "OBSERVACAO"), FpQuebradeLinha);
  // Stricter than in a note: whatever is not "S" sets the flag to normal, so an earlier value does
  // not survive.
  v.IssRetido = Texto(n, "RETIDO") == "S" ? stRetencao : stNormal;
  LerValores(n, kValoresRps, v);
  LerCamposLidos(n, kTomadorRps, d, {});
  d.Vencimento = DataDMALida(Texto(n, "DATAVENCIMENTO"));
  if (const TFiscXmlNode* ss = Filho(n, "SERVICOS")) {
    // As in the note, an RPS without "SERVICOS" keeps the items already present.
    d.Servico.ItemServico.Clear();
    for (const TFiscXmlNode* s : FilhosMap(ss, "SERVICO")) {
      auto& i = d.Servico.ItemServico.New();
      i.Descricao = ComCRLF(Texto(s, "DESCRICAO"), FpQuebradeLinha);
      i.ValorUnitario = DecimalLido(s, "VALORUNIT");
      i.Quantidade = DecimalLido(s, "QUANTIDADE");
      // The total leaves out the discount, as LerXmlNfse also does.
      i.ValorTotal = i.ValorUnitario * i.Quantidade;
      i.DescontoIncondicionado = DecimalLido(s, "DESCONTO");
    }
  }
  return true;
}

// ---- web service -------------------------------------------------------------

std::string TFiscNFSeXWebserviceISSMap::TratarXmlRetornado(const std::string& aXML) {
  // The whole text (no envelope on this transport), its entities decoded,
  // without its declaration and line breaks.
  return dfe::RemoverQuebrasDeLinha(RetirarDeclaracaoXml(TrocarEntidadesHtml(this->ExtrairBody(aXML), true)));
}

std::vector<std::string> TFiscNFSeXWebserviceISSMap::FormasCredenciais() const {
  const auto& e = FOwner.ConfiguracoesNFSe().Geral().Emitente;
  // The password as the cancellation message carries it: same key and same value, hence the same
  // text.
  const std::string pass = issmap::TCifra(e.WSChaveAutoriz).Texto(e.WSSenha);
  return {pass};
}

// ---- provider ----------------------------------------------------------------

void TFiscNFSeProviderISSMap::Configuracao() {
  TOwnLayoutProvider::Configuracao();
  auto& g = FConfigGeral;
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  auto& a = g.Autenticacao;
  a.RequerCertificado = false;
  // Three secrets play different parts: the password goes encrypted in each document, the access
  // key goes in clear as Key, and the authorisation key is never written but serves to encrypt.
  a.RequerLogin = a.RequerChaveAcesso = a.RequerChaveAutorizacao = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.ConsultarRps = s.ConsultarLinkNfse = s.CancelarNfse = true;
  SetXmlNameSpace("");
  // There is no schema check here; the writer's own size checks run on the plain values before
  // they are encrypted.
  FConfigSchemas.Validar = false;
  // The city code ends up in the path of all four operations, so it has to be present among the
  // parameters.
  FpCodigoCidade = g.Params.ValorParametro("CodigoCidade");
}

// FpPath and FpMethod are set by the Preparar methods. The request has to be prepared before this
// is called, or it would go out with the path of an earlier operation.
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderISSMap::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceISSMap>(FAOwner, m, url + FpPath, FpMethod, "application/xml");
}

// Checks the number of notes, generates each document, saves a masked copy and leaves the message,
// method and path ready for CriarWebservice.
void TFiscNFSeProviderISSMap::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  const int n = notas.Count();
  if (n < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    r.AdicionarErro("X003", "Conjunto de DPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " DPS)" +
                                " excedido. Quantidade atual: " + std::to_string(n));
  // Both count errors are recorded before stopping, and no note is generated when there is one.
  if (r.Erros().Count() > 0) return;
  std::string msg;
  for (int i = 0; i < n; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    nota.GerarXML();
    // The declaration is removed and then put back in a fixed form, so each document has exactly
    // one; line breaks are dropped from the rest.
    std::string x = TrocarQuebrasDeLinha(RetirarDeclaracaoXml(nota.XmlRps), "");
    x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + x;
    msg += x;
    // The file of the RPS goes without the access key and the password, the
    // latter also as it travels (encrypted, the vendor takes it as it is);
    // the note keeps the document as sent.
    std::string arquivo = x;
    for (const char* tag : {"Key", "Pass"}) {
      const std::string a = std::string("<") + tag + ">", f = std::string("</") + tag + ">";
      // j becomes npos when either the opening or the closing tag is missing, and then nothing is
      // replaced. Otherwise just the content between them is exchanged for the asterisks, whose
      // number does not reveal the original length.
      const size_t i = arquivo.find(a), j = i == std::string::npos ? i : arquivo.find(f, i);
      if (j != std::string::npos) arquivo.replace(i + a.size(), j - i - a.size(), "********");
    }
    // The order matters: the masked text is in the note only while the file is saved, and the
    // document as sent is restored right after.
    nota.XmlRps = arquivo;
    SalvarXmlRps(nota);
    nota.XmlRps = x;
  }
  r.ArquivoEnvio = msg;
  FpMethod = "POST";
  // Only production uses "/novo/enviar/"; any other environment goes to the test path.
  FpPath = (FConfigGeral.Ambiente == dfe::taProducao ? "/novo/enviar/" : "/teste/enviar/") + FpCodigoCidade;
}

namespace {
// A value in a path segment: a "/" or "?" of its own would change the
// request's path, so every character but letters, digits and "-._~" goes
// percent-encoded (codes and numbers go as they are).
std::string SegmentoISSMap(const std::string& valor) { return provedores::CodificarUrl(valor); }
}  // namespace

// A query without a body: all its data travel in the path, in the order city, provider, taker and
// RPS number. Missing data stop it before method and path are changed.
void TFiscNFSeProviderISSMap::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return void(r.AdicionarErro("X102", "Número do RPS/DPS não informado."));
  if (r.CNPJCPFTomador.empty()) return void(r.AdicionarErro("X127", "CNPJ do Tomador não informado."));
  FpMethod = "GET";
  FpPath = "/consulta/" + FpCodigoCidade + "/" + SegmentoISSMap(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ) +
           "/" + SegmentoISSMap(r.CNPJCPFTomador) + "/" + SegmentoISSMap(r.NumeroRps);
}

void TFiscNFSeProviderISSMap::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  // The component hands the query's data in InfConsultaLinkNFSe: its RPS
  // number stands in for the response's own.
  std::string numero = r.NumeroRps;
  // The response's own number has priority; the query's number is used only when that is empty,
  // and 0 counts as not informed.
  if (numero.empty() && r.InfConsultaLinkNFSe().NumeroRps > 0) numero = std::to_string(r.InfConsultaLinkNFSe().NumeroRps);
  if (numero.empty()) return void(r.AdicionarErro("X102", "Número do RPS/DPS não informado."));
  FpMethod = "GET";
  FpPath = "/QRCode/" + FpCodigoCidade + "/" + SegmentoISSMap(FAOwner.ConfiguracoesNFSe().Geral().Emitente.CNPJ) +
           "/" + SegmentoISSMap(numero);
}

// Builds the cancellation letter with the issuer's key, field by field. The first missing item
// ends the method without touching ArquivoEnvio.
void TFiscNFSeProviderISSMap::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento();
  if (i.NumeroRps == 0) return void(r.AdicionarErro("X102", "Número do RPS/DPS não informado."));
  if (i.CNPJCPFTomador.empty()) return void(r.AdicionarErro("X127", "CNPJ do Tomador não informado."));
  if (i.MotCancelamento.empty()) return void(r.AdicionarErro("X110", "Motivo do Cancelamento não informado."));
  const auto& e = FAOwner.ConfiguracoesNFSe().Geral().Emitente;
  const issmap::TCifra c(e.WSChaveAutoriz);
  // Only Key is escaped, as it is the one value in clear; the others are Base64, whose characters
  // need no escaping in XML. The RPS number is turned into text first because the cipher works on
  // text.
  r.ArquivoEnvio = "<cartaCancelamento><cpf_cnpj_pre>" + c.Texto(e.CNPJ) + "</cpf_cnpj_pre><cpf_cnpj_tom>" +
                   c.Texto(i.CNPJCPFTomador) + "</cpf_cnpj_tom><Key>" + texto::EscaparXml(e.WSChaveAcesso) +
                   "</Key><motivoCancelamento>" + c.Texto(i.MotCancelamento) + "</motivoCancelamento><num_RPS>" +
                   c.Texto(std::to_string(i.NumeroRps)) + "</num_RPS><pass>" + c.Texto(e.WSSenha) +
                   "</pass></cartaCancelamento>";
  FpMethod = "POST";
  // The cancellation has one path for both environments.
  FpPath = "/cancela/" + FpCodigoCidade;
}

// Rebuilds the root around the content, so the element goes out with no attributes.
std::string TFiscNFSeProviderISSMap::EnvolverRps(const std::string& rps) {
  return "<rps>" + LerConteudoElemento(rps, "rps") + "</rps>";
}

// A code outside the table gets a general text, never an empty one.
std::string TFiscNFSeProviderISSMap::ObterDescricaoErro(int ACodigo) {
  for (const auto& [c, t] : issmap::kErros)
    if (c == ACodigo) return t;
  return "Código de erro não catalogado";
}

// The answer has a single code instead of a list of messages, so the two names it is called with
// are ignored. 100 is success; any other content, an empty code included, is recorded as an error.
void TFiscNFSeProviderISSMap::LerMensagensRetorno(const TFiscXmlNode* RootNode, TNFSeWebserviceResponse& Response,
                                                  const std::string&, const std::string&) {
  const std::string codigo = Texto(RootNode, "codigo");
  if (codigo == "100") return;
  const std::string d = texto::TrimFisc(codigo);
  Response.AdicionarErro(codigo,
                         ObterDescricaoErro(!d.empty() && d.size() < 9 && texto::SomenteDigitos(d) ? std::stoi(d) : 0));
}

void TFiscNFSeProviderISSMap::TratarCodigo(TNFSeWebserviceResponse& r) {
  // Empty names are enough, because LerMensagensRetorno in this class does not look at them.
  LerRespostaComMensagens(r, "", "");
}

}  // namespace quinvo::nfse
