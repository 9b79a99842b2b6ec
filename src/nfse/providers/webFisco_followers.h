#pragma once
// The members of the WebFisco family as rows (WebFisco and WebFisco101,
// Facundo, FGMaiss, Sam, PriMax and their 1.01 forms), read by one provider
// and one web service.
#include <string_view>

#include "nfse/core/interfaces.h"
#include "nfse/providers/webFisco.h"

namespace quinvo::nfse {

// The member of the row named classe, configured; null for another class.
IFiscNFSeXProviderPtr CriarMembroWebFisco(IFiscNFSeX& o, std::string_view classe);
// The followers' rows of the factory (Sam, PriMax) name them so.
inline IFiscNFSeXProviderPtr CriarSeguidorWebFisco(IFiscNFSeX& o, std::string_view classe) {
  return CriarMembroWebFisco(o, classe);
}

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

// Sam and PriMax: the same over their rows, whose web services differ by the
// SOAPAction base alone (a fixed one for Sam, the environment's for PriMax).
inline constexpr char kClasseSam[] = "TFiscNFSeProviderSam";
inline constexpr char kClasseSam101[] = "TFiscNFSeProviderSam101";
inline constexpr char kClassePriMax[] = "TFiscNFSeProviderPriMax";
inline constexpr char kClassePriMax101[] = "TFiscNFSeProviderPriMax101";
using TFiscNFSeProviderSam = TProvedorMembro<TFiscNFSeProviderWebFisco, kClasseSam>;
using TFiscNFSeProviderSam101 = TProvedorMembro<TFiscNFSeProviderWebFisco, kClasseSam101>;
using TFiscNFSeProviderPriMax = TProvedorMembro<TFiscNFSeProviderWebFisco, kClassePriMax>;
using TFiscNFSeProviderPriMax101 = TProvedorMembro<TFiscNFSeProviderWebFisco, kClassePriMax101>;
using TNFSeW_Sam = TNFSeW_WebFisco;
using TNFSeW_Sam101 = TNFSeW_WebFisco101;
using TNFSeW_PriMax = TNFSeW_WebFisco;
using TNFSeW_PriMax101 = TNFSeW_WebFisco101;
using TNFSeR_Sam = TNFSeR_WebFisco;
using TNFSeR_Sam101 = TNFSeR_WebFisco101;
using TNFSeR_PriMax = TNFSeR_WebFisco;
using TNFSeR_PriMax101 = TNFSeR_WebFisco101;
using TFiscNFSeXWebserviceSam = TFiscNFSeXWebserviceWebFisco;
using TFiscNFSeXWebserviceSam101 = TFiscNFSeXWebserviceWebFisco101;
using TFiscNFSeXWebservicePriMax = TFiscNFSeXWebserviceWebFisco;
using TFiscNFSeXWebservicePrimax101 = TFiscNFSeXWebserviceWebFisco101;

}  // namespace quinvo::nfse
