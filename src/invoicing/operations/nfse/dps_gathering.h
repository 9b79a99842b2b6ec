#pragma once
// What "Gerar DPS" reads of the sale in progress, turned into the records
// of the national DPS builder: the company settings string, the company's
// national NFS-e row, the chosen client and the wizard's service and
// installments pages.
#include <functional>
#include <map>
#include <string>

#include "invoicing/operations/nfse/nfse_nacional.h"

namespace quinvo::invoicing::operations {

struct EntradaDPSNacional {
  int CodigoEmpresa = 0;
  // Field n of the company settings string.
  std::function<std::string(int)> Campo;
  // The company's CadEmpresasNFSeNacional row and the client's CadClientes
  // row, column name to text (a missing column reads empty).
  std::map<std::string, std::string> EmpresaNacional, Cliente;
  bool ClienteTemInscEstadual = false, ClienteTemEmail = false;
  // The wizard: "Tributação do ISS", "Local de Incidência do ISS", the
  // installments page's "Data Emissão", the service page's competence
  // (month position, year text), description and the three value boxes.
  std::string TributacaoISS, LocalIncidencia, DataEmissao;
  int CompetenciaMes = 0;
  std::string CompetenciaAno, Descricao, ValorTotal, Aliquota, ValorISS;
  // EmitirNFReformaTrib and the reform start switch, "SIM" or not.
  std::string EmitirReforma, InicioReforma;
  // The document folder of the sale ("...\" at the end).
  std::string PastaXML;
  // The certificate password, already opened from the secret box.
  std::string SenhaCertificado;
  int AnoAtual = 0;
};

struct DadosDPSNacional {
  TNFSeNacionalDadosEmpresa Empresa;
  TNFSeNacionalDadosTomador Tomador;
  TNFSeNacionalDadosServico Servico;
  TNFSeNacionalDadosIBSCBS IBSCBS;
};

// Raises for an emission date that is not a date.
DadosDPSNacional ColherDadosDPSNacional(const EntradaDPSNacional& e);
// The two halves: the company and its run settings (the pending DPS is
// checked against them), then the taker, the service and the IBS/CBS group
// into `d` (raises for an emission date that is not a date).
TNFSeNacionalDadosEmpresa ColherEmpresaDPSNacional(const EntradaDPSNacional& e);
void ColherRestoDPSNacional(const EntradaDPSNacional& e, DadosDPSNacional& d);

// The document folder of the company: "..._XML_PDF_NFSe_NACIONAL\", with
// the year and month folders when `separar_mensal`.
std::string PastaDocumentosNFSeNacional(const std::string& pasta_xml_nfe, int cod_empresa, bool separar_mensal,
                                        int ano, int mes);

}  // namespace quinvo::invoicing::operations
