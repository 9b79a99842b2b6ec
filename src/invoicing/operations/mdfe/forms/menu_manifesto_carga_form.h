#pragma once
// "Menu Manifesto de Carga": everything about the MDF-e. The left column
// embeds the registries, the issue form or the query form in the right
// panel (one at a time), downloads the MDF-e schema package and imports an
// MDF-e XML issued elsewhere. It opens on the issue form at the first tick
// of its timer, behind the wait window.
#include <functional>
#include <memory>
#include <vector>

#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "platform/ui/vcl.h"

namespace quinvo::core {
class TMensagemEsperaForm1;
}

namespace quinvo::invoicing::operations {

class TMenuManifestoCargaForm1 : public ui::TForm {
 public:
  explicit TMenuManifestoCargaForm1(TComponent* owner);
  ~TMenuManifestoCargaForm1() override;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMinimize;
  ui::TPanel* PanelMenu;
  ui::TPanel* Panel2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
      *SpeedButton7, *SpeedButton8;
  ui::TTimer* Timer1;
  ui::TOpenDialog* OpenDialog1;

  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  void SpeedButton6Click();
  void SpeedButton7Click();
  void SpeedButton8Click();
  void Timer1Timer();
  void FechaFormulariosMDFe();
  void CentralizaNaTela();
  ui::TForm* Hospedado() const { return hospede_->Pagina(); }

 private:
  void Embute(ui::TSpeedButton* botao, const std::function<ui::TForm*(TComponent*)>& fabrica);
  std::vector<ui::TSpeedButton*> Botoes() const;
  std::unique_ptr<HospedePaginas> hospede_;
  std::unique_ptr<core::TMensagemEsperaForm1> espera_;
};
inline TMenuManifestoCargaForm1* MenuManifestoCargaForm1 = nullptr;

// "C:\Quinvo\Schemas\MDFe\v300\" and the package's name.
inline constexpr const char* kPastaSchemasMDFe = "C:\\Quinvo\\Schemas\\MDFe\\v300\\";
inline constexpr const char* kZipSchemasMDFe = "SchemasMDFev301.zip";
// The MDF-e schema package into its folder; Exception with the failure.
void BaixarSchemasMDFe(const std::string& url, const std::function<void()>& descompactando = {});

}  // namespace quinvo::invoicing::operations
