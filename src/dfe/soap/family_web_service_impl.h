#pragma once
// The members of TFamilyWebService, included only by the family source that
// instantiates its specialisation (where the owner's class is complete).
#include "dfe/soap/family_services.h"

namespace quinvo::dfe {

template <class TOwner, class TStatus, TStatus Idle, class TLayout, TLayout FirstLayout>
TFamilyWebService<TOwner, TStatus, Idle, TLayout, FirstLayout>::TFamilyWebService(TOwner& AOwner,
                                                                                 const char* AHeaderElement,
                                                                                 const char* ABodyElement)
    : TDFeWebService(AOwner), FOwner(AOwner) {
  HeaderElement = AHeaderElement;
  BodyElement = ABodyElement;
}

template <class TOwner, class TStatus, TStatus Idle, class TLayout, TLayout FirstLayout>
void TFamilyWebService<TOwner, TStatus, Idle, TLayout, FirstLayout>::Clear() {
  TDFeWebService::Clear();
  Status = Idle;
  FOwner.SSL().UseCertificateHTTP = true;
}

template <class TOwner, class TStatus, TStatus Idle, class TLayout, TLayout FirstLayout>
void TFamilyWebService<TOwner, TStatus, Idle, TLayout, FirstLayout>::Preparar(TStatus AStatus, TLayout ALayout,
                                                                              const char* AEnvio,
                                                                              const char* AResposta) {
  TFamilyWebService::Clear();
  Status = AStatus;
  Layout = ALayout;
  ArqEnv = AEnvio;
  ArqResp = AResposta;
}

template <class TOwner, class TStatus, TStatus Idle, class TLayout, TLayout FirstLayout>
void TFamilyWebService<TOwner, TStatus, Idle, TLayout, FirstLayout>::InicializarServico() {
  TDFeWebService::InicializarServico();
  FOwner.SetStatus(Status);
}

template <class TOwner, class TStatus, TStatus Idle, class TLayout, TLayout FirstLayout>
void TFamilyWebService<TOwner, TStatus, Idle, TLayout, FirstLayout>::DefinirURL() {
  double v = 0;
  VersaoServico.clear();
  URL.clear();
  FOwner.LerServicoDeParams(Layout, v, URL);
  VersaoServico = TwoDecimalVersion(v);
}

template <class TOwner, class TStatus, TStatus Idle, class TLayout, TLayout FirstLayout>
void TFamilyWebService<TOwner, TStatus, Idle, TLayout, FirstLayout>::FinalizarServico() {
  TDFeWebService::FinalizarServico();
  FOwner.SetStatus(Idle);
}

template <class TOwner, class TStatus, TStatus Idle, class TLayout, TLayout FirstLayout>
std::string TFamilyWebService<TOwner, TStatus, Idle, TLayout, FirstLayout>::GerarVersaoDadosSoap() {
  if (VersaoServico.empty()) VersaoServico = FOwner.LerVersaoDeParams(Layout);
  return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

}  // namespace quinvo::dfe
