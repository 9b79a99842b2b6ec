#pragma once
// The members of the WebFisco family as rows (WebFisco and WebFisco101,
// Facundo, FGMaiss, Sam, PriMax and their 1.01 forms), and the classes of
// the followers Sam and PriMax.
#include <memory>
#include <string>
#include <string_view>

#include "nfse/core/interfaces.h"
#include "nfse/providers/webFisco.h"

namespace quinvo::nfse {

// Facundo and FGMaiss: the leader over their rows (its settings, messages
// and answers, the 1.01 settings for their 1.01 forms); they write and read
// what the leader of the same version writes and reads, and their web
// services differ only by the SOAPAction base of their rows.
inline constexpr char kClasseFacundo[] = "TFiscNFSeProviderFacundo";
inline constexpr char kClasseFacundo101[] = "TFiscNFSeProviderFacundo101";
inline constexpr char kClasseFGMaiss[] = "TFiscNFSeProviderFGMaiss";
inline constexpr char kClasseFGMaiss101[] = "TFiscNFSeProviderFGMaiss101";
using TFiscNFSeProviderFacundo = TProvedorMembro<TFiscNFSeProviderWebFisco, kClasseFacundo>;
using TFiscNFSeProviderFacundo101 = TProvedorMembro<TFiscNFSeProviderWebFisco, kClasseFacundo101>;
using TFiscNFSeProviderFGMaiss = TProvedorMembro<TFiscNFSeProviderWebFisco, kClasseFGMaiss>;
using TFiscNFSeProviderFGMaiss101 = TProvedorMembro<TFiscNFSeProviderWebFisco, kClasseFGMaiss101>;
using TNFSeW_Facundo = TNFSeW_WebFisco;
using TNFSeW_Facundo101 = TNFSeW_WebFisco101;
using TNFSeW_FGMaiss = TNFSeW_WebFisco;
using TNFSeW_FGMaiss101 = TNFSeW_WebFisco101;
using TNFSeR_Facundo = TNFSeR_WebFisco;
using TNFSeR_Facundo101 = TNFSeR_WebFisco101;
using TNFSeR_FGMaiss = TNFSeR_WebFisco;
using TNFSeR_FGMaiss101 = TNFSeR_WebFisco101;
using TFiscNFSeXWebserviceFacundo = TFiscNFSeXWebserviceWebFisco;
using TFiscNFSeXWebserviceFacundo101 = TFiscNFSeXWebserviceWebFisco101;
using TFiscNFSeXWebserviceFGMaiss = TFiscNFSeXWebserviceWebFisco;
using TFiscNFSeXWebserviceFGMaiss101 = TFiscNFSeXWebserviceWebFisco101;

// Sam and PriMax (and their 1.01 forms): the leader of their version with
// writers, readers and web services of their own; their web services
// differ by the SOAPAction base alone (a fixed one for Sam, the
// environment's for PriMax).
inline constexpr char kClasseSam[] = "TFiscNFSeProviderSam";
inline constexpr char kClasseSam101[] = "TFiscNFSeProviderSam101";
inline constexpr char kClassePriMax[] = "TFiscNFSeProviderPriMax";
inline constexpr char kClassePriMax101[] = "TFiscNFSeProviderPriMax101";

class TNFSeW_Sam : public TNFSeW_WebFisco {
 public:
  using TNFSeW_WebFisco::TNFSeW_WebFisco;
};
class TNFSeW_Sam101 : public TNFSeW_WebFisco101 {
 public:
  using TNFSeW_WebFisco101::TNFSeW_WebFisco101;
};
class TNFSeW_PriMax : public TNFSeW_WebFisco {
 public:
  using TNFSeW_WebFisco::TNFSeW_WebFisco;
};
class TNFSeW_PriMax101 : public TNFSeW_WebFisco101 {
 public:
  using TNFSeW_WebFisco101::TNFSeW_WebFisco101;
};

class TNFSeR_Sam : public TNFSeR_WebFisco {
 public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
};
class TNFSeR_Sam101 : public TNFSeR_WebFisco101 {
 public:
  using TNFSeR_WebFisco101::TNFSeR_WebFisco101;
};
class TNFSeR_PriMax : public TNFSeR_WebFisco {
 public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
};
class TNFSeR_PriMax101 : public TNFSeR_WebFisco101 {
 public:
  using TNFSeR_WebFisco101::TNFSeR_WebFisco101;
};

// Sam's fixed base, whatever the services table says.
class TFiscNFSeXWebserviceSam : public TFiscNFSeXWebserviceWebFisco {
 public:
  using TFiscNFSeXWebserviceWebFisco::TFiscNFSeXWebserviceWebFisco;
  std::string ObterUrlSoapAction() override { return EnderecoFixo(); }
};
class TFiscNFSeXWebserviceSam101 : public TFiscNFSeXWebserviceSam {
 public:
  using TFiscNFSeXWebserviceSam::TFiscNFSeXWebserviceSam;
};
// PriMax: the environment's SoapAction of the services table is the whole
// base; without one, the fixed base.
class TFiscNFSeXWebservicePriMax : public TFiscNFSeXWebserviceWebFisco {
 public:
  using TFiscNFSeXWebserviceWebFisco::TFiscNFSeXWebserviceWebFisco;
  std::string ObterUrlSoapAction() override;
};
class TFiscNFSeXWebservicePrimax101 : public TFiscNFSeXWebservicePriMax {
 public:
  using TFiscNFSeXWebservicePriMax::TFiscNFSeXWebservicePriMax;
};

// The providers: the settings of the leader of their version, their own
// writer, reader and web service.
class TFiscNFSeProviderSam : public TFiscNFSeProviderWebFisco {
 public:
  explicit TFiscNFSeProviderSam(IFiscNFSeX& o) : TFiscNFSeProviderWebFisco(o, MembroWebFisco(kClasseSam)) {}

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
};
class TFiscNFSeProviderSam101 : public TFiscNFSeProviderWebFisco101 {
 public:
  explicit TFiscNFSeProviderSam101(IFiscNFSeX& o) : TFiscNFSeProviderWebFisco101(o, MembroWebFisco(kClasseSam101)) {}

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
};
class TFiscNFSeProviderPriMax : public TFiscNFSeProviderWebFisco {
 public:
  explicit TFiscNFSeProviderPriMax(IFiscNFSeX& o) : TFiscNFSeProviderWebFisco(o, MembroWebFisco(kClassePriMax)) {}

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
};
class TFiscNFSeProviderPriMax101 : public TFiscNFSeProviderWebFisco101 {
 public:
  explicit TFiscNFSeProviderPriMax101(IFiscNFSeX& o)
      : TFiscNFSeProviderWebFisco101(o, MembroWebFisco(kClassePriMax101)) {}

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
};

}  // namespace quinvo::nfse
