#pragma once
// The routines behind the buttons of the manifestation screen: the query of
// the national DF-e distribution by the company's last NSU (NF-e and CT-e),
// the recipient's events on the NF-e month list, the fetch of a confirmed
// document's full XML, and the screen's folders and tables. Each takes the
// screen whose button was pressed.
#include <string>

namespace quinvo::dfe {
class TFiscDFe;
}

namespace quinvo::purchases {

class TManifestacaoDFeForm1;

// The company's certificate loaded into the component that sends: by the
// stored serial and password when settings field 87 is neither empty nor
// "2", else picked by the user. Kept for the events that follow.
void PassoCertificado(dfe::TFiscDFe& comp);
// Before a request to the distribution: the certificate step, the download
// folder `pasta` (Windows spelling, with its closing separator) and a
// web-service time-out of 15000 ms.
void PreparaDistribuicao(dfe::TFiscDFe& comp, const std::string& pasta);
// The download folder and the time-out alone.
void PastaDaDistribuicao(dfe::TFiscDFe& comp, const std::string& pasta);

// The shared scratch queries of MD emptied, the company's supplier-XML and
// CT-e folders made when missing.
void CriarPastasXMLManifestacao();
// The shared queries of MD closed and emptied, the bank and module tables
// and every data set of the screen closed.
void FecharTabelasManifestacao(TManifestacaoDFeForm1& tela);

// One NF-e distribution request by the company's last NSU; the documents
// of the answer addressed to the company stored; the month list reloaded.
void BaixarNFePorNSU(TManifestacaoDFeForm1& tela);
// The same for CT-e; every CT-e of the answer entered as from its file.
void BaixarCTePorNSU(TManifestacaoDFeForm1& tela);
// When the current NF-e row's full XML file is missing: one distribution
// request by the last NSU, behind the wait window, so that the fiscal layer
// files the full documents of the answer. Nothing is stored, errors pass.
void BaixarXMLCompletoNFe(TManifestacaoDFeForm1& tela);

// The event the origin tag names, for the current row of the NF-e month
// list; its answer recorded on the row.
void EnviarManifestacaoNFe(TManifestacaoDFeForm1& tela);
// The event for the current row, or for every row of the month with
// "Executar operação em TODAS as NFe's"; the list reloaded.
void EnviarManifestacaoNFeSelecionadas(TManifestacaoDFeForm1& tela);
// The two events with a justification, for the current row, after the
// user's confirmation; the row left marked with that event alone.
void RegistrarDesconhecimentoNFe(TManifestacaoDFeForm1& tela);
void RegistrarOperacaoNaoRealizadaNFe(TManifestacaoDFeForm1& tela);

}  // namespace quinvo::purchases
