/*
 * Builds the NF-e details page and fills it from the sale in progress: carrier, volumes, freight,
 * indicators, import/export data and the two additional-information memos. The constructor creates
 * the controls, loads the carriers, takes over the data of a loaded, joined or pre-NF-e sale and
 * then applies the default indicators. FormShow does the part that depends on the other pages, so
 * it runs again whenever the page is shown: it opens or closes the import/export group and writes
 * block (A) anew. What to fill is decided by vendas::VendaAtual, above all by whether its
 * situation is "PNF". Stored data comes through conn_, while working rows come from the SQLite
 * module.
 */
#include "sales/items/forms/vendas_detalhes_nfe_form.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "registries/fiscal/forms/cad_decretos_form.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/item_codes.h"
#include "sales/items/data/calc_page_data.h"
#include "sales/items/forms/item_commands.h"
#include "sales/items/forms/item_dialog.h"
#include "sales/items/forms/tax_code_dialogs.h"
#include "sales/items/forms/vendas_calcular_nfe_form.h"
#include "sales/items/simples_credit.h"

namespace quinvo::sales {

using namespace quinvo::ui;

namespace {

// The sales wizard creates its pages by class name.
const core::ModuleRegistration kRegistro{"TVendasDetalhesNFeForm1", [](TComponent* o) {
                                           auto* f = new TVendasDetalhesNFeForm1(o);
                                           VendasDetalhesNFeForm1 = f;
                                           return static_cast<ui::TForm*>(f);
                                         }};
// The decree registry's "Utilizar" adds to the page's additional information.
const bool kDecretos = (registries::TCadDecretosForm1::InformacoesNFeAbertas =
                            []() -> ui::TMemo* { return VendasDetalhesNFeForm1 ? VendasDetalhesNFeForm1->Memo2 : nullptr; },
                        true);

// These entries have no leading code: the text itself is the value, and a stored species goes back
// into the box as it was read.
const ListaCodigos kEspecies = {"A GRANEL", "BALDE(S)",  "BIG BAG(S)", "BOBINA(S)", "BOMBONA(S)",
                                "CAIXA(S)", "CONTAINER(S) IBC", "CONTAINER(S) MARÍTIMO", "LATA(S)", "PACOTE(S)",
                                "PALET(S)", "ROLO(S)", "SACO(S)", "TAMBOR(ES)", "VOLUME(S)"};
// The code is the digit before the dash, not the position in the list: "9-SEM FRETE" is the sixth
// entry.
const ListaCodigos kFretes = {"0-REMETENTE",           "1-DESTINATÁRIO",        "2-TERCEIROS",
                              "3-PRÓPRIO CONTA REMET", "4-PRÓPRIO CONTA DEST", "9-SEM FRETE"};
// ComboBox4Click decides by the leading code of these entries, so a changed code must be changed
// there too.
const ListaCodigos kPresencas = {"0-NÃO SE APLICA (EX.: NF COMPLEMENTAR OU NF AJUSTE)",
                                 "1-OPERAÇÃO PRESENCIAL",
                                 "2-OPERAÇÃO NÃO PRESENCIAL, PELA INTERNET",
                                 "3-OPERAÇÃO NÃO PRESENCIAL, TELEATENDIMENTO",
                                 "4-NFC-E EM OPERAÇÃO COM ENTREGA EM DOMICILIO",
                                 "5-OPERAÇÃO PRESENCIAL, FORA DO ESTABELECIMENTO",
                                 "9-OPERAÇÃO NÃO PRESENCIAL, OUTROS"};
const ListaCodigos kIntermediadores = {"0-OPERAÇÃO SEM INTERMEDIADOR", "1-OPERAÇÃO EM SITE OU PLATAFORMAS DE TERCEIROS"};
const ListaCodigos kFormasPagto = {"01-DINHEIRO",
                                   "02-CHEQUE",
                                   "15-BOLETO BANCÁRIO",
                                   "16-DEPÓSITO BANCÁRIO",
                                   "17-PAGAMENTO INSTANTÂNEO PIX",
                                   "18-TRANSFERÊNCIA BANCÁRIA, CARTEIRA DIGITAL",
                                   "19-PROGRAMA FIDELIDADE, CASHBACK, CRÉD. VIRTUAL",
                                   "90-SEM PAGAMENTO",
                                   "99-OUTROS"};
// The trailing space is part of the entry text, so a comparison with the whole text has to include
// it.
const ListaCodigos kEntesGov = {"1-UNIÃO ", "2-ESTADO ", "3-DISTRITO FEDERAL ", "4-MUNICÍPIO "};
const ListaCodigos kOperacoesGov = {"1-FORNECIMENTO ", "2-RECEB. DO PAGTO, CONFORME FATO GERADOR DO IBS/CBS - ART. 10 § 2º"};

// Without a reader in the slot the page works with a default TelaVenda instead of failing on an
// empty function call.
vendas::TelaVenda Tela() {
  const auto& ler = vendas::Slots().LerTelaVenda;
  return ler ? ler() : vendas::TelaVenda{};
}

// An indicator of the sales settings: -1 empties the box, a code of the list
// selects it, anything else leaves it.
void Indicador(TComboBox* c, const ListaCodigos& lista, const std::string& campo) {
  // A setting that is not a whole number leaves the box as it is, unlike -1, which empties it.
  auto n = NumeroInteiro(campo);
  if (!n) return;
  if (*n == -1) {
    c->SetText("");
    return;
  }
  // The setting holds a code, not an index: for the payment forms, 15 selects "15-BOLETO
  // BANCÁRIO", the third entry. A negative index means the code is not in the list.
  const int i = IndiceDoCodigo(lista, *n);
  if (i >= 0) c->SetText(lista[i]);
}

}  // namespace

// A connection passed in wins over the main data module's. With neither, conn_ stays null and the
// page still opens with its fixed lists, because the code that reads the database on creation and
// on show tests conn_ first.
TVendasDetalhesNFeForm1::TVendasDetalhesNFeForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "VendasDetalhesNFeForm1", "Detalhes NFe"), conn_(conn ? conn : (MD ? MD->ZConnection1 : nullptr)) {
  SetGlobal(VendasDetalhesNFeForm1);
  SetBorderStyle(bsNone);
  SetClientSize(998, 530);  // whole inside the wizard's page area of the hub on a 1366 x 768 screen
  core::AplicaTemaFormulario(this);
  GroupBox1 = new TGroupBox(this, "GroupBox1", this);
  GroupBox1->SetBounds(8, 2, 982, 298);
  GroupBox1->SetCaption("DETALHES DA NOTA FISCAL");
  auto rotulo = [&](TWinControl* pai, const std::string& texto, int x, int y, int w) {
    auto* l = new TLabel(this, "", pai);
    l->SetBounds(x, y, w, 16);
    l->SetCaption(texto);
    return l;
  };
  // Creates a label with its edit box 18 pixels below, so a y of 70 puts the box at 88. A max of 0
  // sets no length limit.
  auto caixa = [&](TWinControl* pai, std::string_view nome, const std::string& texto, int x, int y, int w, int max) {
    rotulo(pai, texto, x, y, w);
    auto* e = new TEdit(this, nome, pai);
    e->SetBounds(x, y + 18, w, 24);
    e->SetCharCase(TEditCharCase::ecUpperCase);
    if (max > 0) e->SetMaxLength(max);
    return e;
  };
  // The combo box counterpart of caixa, with the same 18-pixel step. An empty texto creates no
  // label, for a caller that makes its own.
  auto lista = [&](TWinControl* pai, std::string_view nome, const std::string& texto, int x, int y, int w,
                   const ListaCodigos& itens, bool maiusculas = true) {
    if (!texto.empty()) rotulo(pai, texto, x, y, w);
    auto* c = new TComboBox(this, nome, pai);
    c->SetBounds(x, y + 18, w, 24);
    if (maiusculas) c->SetCharCase(TEditCharCase::ecUpperCase);
    PreencheLista(c, itens);
    return c;
  };
  ComboBox1 = lista(GroupBox1, "ComboBox1", " Nome da Transportadora", 12, 20, 400, {});
  Edit1 = caixa(GroupBox1, "Edit1", "Telefone", 422, 20, 140, 0);
  Edit1->SetReadOnly(true);
  Edit2 = caixa(GroupBox1, "Edit2", "UF Veículo", 572, 20, 80, 2);
  Edit3 = caixa(GroupBox1, "Edit3", "Placa Veículo", 662, 20, 120, 8);
  Edit4 = caixa(GroupBox1, "Edit4", "ANTT", 792, 20, 176, 16);
  Edit5 = caixa(GroupBox1, "Edit5", "Quantidade", 12, 70, 110, 24);
  ComboBox2 = lista(GroupBox1, "ComboBox2", "Espécie", 132, 70, 200, kEspecies);
  // The limit is set on the Qt line edit inside the combo box, which exists only while the combo
  // is editable, hence the null test. It matches the 24 characters of the neighbouring boxes.
  if (QLineEdit* l = ComboBox2->Combo() ? ComboBox2->Combo()->lineEdit() : nullptr) l->setMaxLength(24);
  Edit6 = caixa(GroupBox1, "Edit6", "Marca", 342, 70, 150, 24);
  Edit7 = caixa(GroupBox1, "Edit7", "Numeração", 502, 70, 150, 0);
  Edit8 = caixa(GroupBox1, "Edit8", "Peso Bruto", 662, 70, 148, 24);
  Edit9 = caixa(GroupBox1, "Edit9", "Peso Líquido", 820, 70, 148, 24);
  Edit8->OnKeyPress = SeparadorDecimal;
  Edit9->OnKeyPress = SeparadorDecimal;
  ComboBox3 = lista(GroupBox1, "ComboBox3", "Frete por Conta", 12, 120, 220, kFretes, false);
  ComboBox4 = lista(GroupBox1, "ComboBox4", "Ind. Presença do Comprador", 242, 120, 360, kPresencas);
  ComboBox7 = lista(GroupBox1, "ComboBox7", "", 612, 120, 356, kIntermediadores);  // its label is Label19
  // Kept in a member, unlike the other labels, because ComboBox4Click enables and disables it
  // together with ComboBox7.
  Label19 = rotulo(GroupBox1, "Ind. do Intermediador", 612, 120, 356);
  ComboBox5 = lista(GroupBox1, "ComboBox5", "Ind. Forma de Pagamento", 12, 170, 360, kFormasPagto);
  Panel3 = new TPanel(this, "Panel3", GroupBox1);
  Panel3->SetBounds(382, 166, 590, 50);
  Panel3->SetBevelOuter(bvNone);
  ComboBox_tpEnteGov = lista(Panel3, "ComboBox_tpEnteGov", "Tipo de Ente Governamental", 0, 4, 190, kEntesGov);
  Edit_perRedAliqGov = caixa(Panel3, "Edit_perRedAliqGov", "% Red. Alíq.", 198, 4, 84, 24);
  Edit_perRedAliqGov->OnKeyPress = SeparadorDecimal;
  ComboBox_tpOpEnteGov =
      lista(Panel3, "ComboBox_tpOpEnteGov", "Tipo de Operação com o Ente Governamental", 290, 4, 296, kOperacoesGov);
  GroupBox2 = new TGroupBox(this, "GroupBox2", GroupBox1);
  GroupBox2->SetBounds(12, 220, 958, 72);
  GroupBox2->SetCaption("DETALHES PARA NF DE IMPORTAÇÃO/EXPORTAÇÃO");
  // Starts closed; FormShow opens it once the client and the kind of operation are known.
  GroupBox2->SetEnabled(false);
  ComboBox6 = lista(GroupBox2, "ComboBox6", "Código e país - Tabela Bacen", 10, 16, 300, ListaPaisesBacen(), false);
  Edit11 = caixa(GroupBox2, "Edit11", "UF Embarque", 320, 16, 90, 0);
  Edit12 = caixa(GroupBox2, "Edit12", "Local Embarque", 420, 16, 250, 0);
  Edit13 = caixa(GroupBox2, "Edit13", "Ident. Comp. Est. - Inf. Doc. Legal", 680, 16, 268, 0);
  GroupBox3 = new TGroupBox(this, "GroupBox3", this);
  GroupBox3->SetBounds(8, 304, 982, 110);
  GroupBox3->SetCaption("DADOS ADICIONAIS (A)");
  Memo1 = new TMemo(this, "Memo1", GroupBox3);
  Memo1->SetBounds(10, 18, 962, 84);
  Memo1->SetCharCase(TEditCharCase::ecUpperCase);
  GroupBox4 = new TGroupBox(this, "GroupBox4", this);
  GroupBox4->SetBounds(8, 418, 982, 110);
  GroupBox4->SetCaption("DADOS ADICIONAIS (B)");
  Memo2 = new TMemo(this, "Memo2", GroupBox4);
  Memo2->SetBounds(10, 18, 962, 84);
  Memo2->SetCharCase(TEditCharCase::ecUpperCase);

  // Picking an entry and editing the text lead to the same handler, so the phone and vehicle boxes
  // do not keep the data of the previous carrier.
  ComboBox1->OnClick = [this](TObject*) { ComboBox1Click(); };
  ComboBox1->OnChange = [this](TObject*) { ComboBox1Click(); };
  ComboBox1->OnExit = [this](TObject*) {
    if (ComboBox1->Text().empty()) Edit1->SetText("");
  };
  ComboBox4->OnClick = [this](TObject*) { ComboBox4Click(); };
  ComboBox4->OnChange = [this](TObject*) { ComboBox4Click(); };
  OnShow = [this](TObject*) { FormShow(); };

  // Algorithm of the creation: carriers, the sale it continues, indicators.
  for (const std::string& p : {"RETIRA", "O PRÓPRIO", "NOSSO CARRO"}) ComboBox1->Items().Add(p);
  // Read before the list is completed, because the flag decides whether "JADLOG" is offered.
  // Without a connection the flag keeps the value it had.
  if (conn_ && conn_->Connected()) ExibirTransportadoraJadLog = LeExibirTransportadoraJadLog(*conn_, CodEmpresaAtual);
  if (ExibirTransportadoraJadLog) ComboBox1->Items().Add("JADLOG");
  if (conn_ && conn_->Connected()) {
    // The list is kept beyond the filling of the box: MostraTransportadora uses it to turn a
    // stored carrier code into a name and phone.
    transportadoras_ = LeTransportadoras(*conn_);
    for (const Transportadora& t : transportadoras_) {
      // Lets the window handle its pending events while a long registry is being added.
      if (Application) Application->ProcessMessages();
      ComboBox1->Items().Add(t.Nome);
    }
    // Must follow the loading of transportadoras_, otherwise a sale that stores its carrier as a
    // code would find no match. It also relies on the connection tested here, as PreencheDaPreNFe
    // uses conn_ without a test of its own.
    PreencheDaVenda();
  }
  Indicadores();
  if (MD_SQLite) {
    if (db::Table* t = MD_SQLite->Tabela("VendasNFAntecPagto"); t && !t->Active()) t->Open();
  }
  Created();
}

TVendasDetalhesNFeForm1::~TVendasDetalhesNFeForm1() {
  // The client's billing address is read again for the next sale.
  if (MD && MD->ZQyCadClientesCob) MD->ZQyCadClientesCob->Close();
}

// The selected client: the current row of the main data module's client
// query, where the client page left it.
ClienteDetalhesNFe TVendasDetalhesNFeForm1::Cliente() const {
  // With no data module or a closed query the result has only empty fields, which the callers
  // treat as a client without these data.
  ClienteDetalhesNFe c;
  if (!MD || !MD->ZQyCadClientes || !MD->ZQyCadClientes->Active()) return c;
  auto campo = [](const char* nome) {
    // A column that the query does not have reads as empty instead of raising an error.
    db::Field* f = MD->ZQyCadClientes->FindField(nome);
    return f ? text::Trim(f->AsString()) : std::string();
  };
  c.UF_NF = campo("UF_NF");
  c.InscSuframa = campo("InscSuframa");
  c.DesonerarICMS = campo("DesonerarICMS");
  c.CodTransportadora = campo("CodTransportadora");
  return c;
}

// The stored transport is either a fixed word, shown as it is, or the code of a carrier. For
// example, "37" is parsed to 37 and shows the name and phone of the carrier whose
// CodTransportadora is 37. A code that is not in transportadoras_, or a text that is no number,
// leaves both boxes unchanged.
void TVendasDetalhesNFeForm1::MostraTransportadora(const std::string& transporte) {
  if (PalavraTransporte(transporte)) {
    ComboBox1->SetText(transporte);
    return;
  }
  auto codigo = NumeroInteiro(transporte);
  for (const Transportadora& t : transportadoras_) {
    if (codigo && t.CodTransportadora == *codigo) {
      ComboBox1->SetText(t.Nome);
      Edit1->SetText(t.Telefone());
      return;
    }
  }
}

// Takes the transport data from the selected pre-NF-e, overwriting the boxes, whereas the path for
// other sales fills volumes and freight only where they are empty. Needs an open conn_.
void TVendasDetalhesNFeForm1::PreencheDaPreNFe() {
  const int origem = vendas::VendaAtual.NumeroVendaSelecionada;
  Memo2->Clear();
  if (auto d = LeDadosAdicionais(*conn_, origem)) Memo2->Lines().Add(d->DadosAdicionais1 + ";");
  const auto tr = LeTransporte(*conn_, origem);
  // A pre-NF-e without a transport row leaves the transport boxes as they are.
  if (!tr) return;
  Edit2->SetText(tr->UFVeiculo);
  Edit3->SetText(tr->PlacaVeiculo);
  Edit4->SetText(tr->ANTT);
  Edit5->SetText(tr->QuantidadeTransp);
  ComboBox2->SetText(tr->EspecieTransp);
  Edit6->SetText(tr->MarcaTransp);
  Edit7->SetText(tr->Numero);
  Edit8->SetText(tr->PesoBruto);
  Edit9->SetText(tr->PesoLiquido);
  // Emptied first, so that a freight code without a text shows nothing.
  ComboBox3->SetText("");
  if (auto f = TextoFreteConta(tr->FreteConta)) ComboBox3->SetText(*f);
  // A fixed word has no phone, and MostraTransportadora does not touch the phone box in that case.
  if (PalavraTransporte(tr->Transporte)) Edit1->SetText("");
  MostraTransportadora(tr->Transporte);
}

// Gives the order line for block (A), or nothing when customization field 23 is not "0", there is
// no connection, no number is found or a read fails.
std::optional<std::string> TVendasDetalhesNFeForm1::LinhaNumeroPedido() const {
  if (vendas::CampoCustomizacao(23) != "0" || !conn_ || !conn_->Connected()) return std::nullopt;
  try {
    const vendas::VendaEmCurso& v = vendas::VendaAtual;
    std::optional<int> numero;
    // The joined sale is read first and the loaded sale second, so the loaded one prevails, but
    // only if it has a number. With 45 from the joined sale and 52 from the loaded one the line is
    // "Nº PEDIDO 52"; if the loaded sale gives none, 45 stays.
    if (v.NumeroVendaJuntada > 0) numero = LeNumeroPedOS(*conn_, v.NumeroVendaJuntada);
    if (v.LancamentoCarregado == 1 && vendas::VendaDoLancamentoCarregado(v) > 0) {
      if (auto aberto = LeNumeroPedOS(*conn_, vendas::VendaDoLancamentoCarregado(v))) numero = aberto;
    }
    if (!numero) return std::nullopt;
    // A number found as 0 is replaced by the one from LeContadorPedOS; this differs from no number
    // found, which has already returned without a line.
    return "Nº PEDIDO " + std::to_string(*numero != 0 ? *numero : LeContadorPedOS(*conn_));
  } catch (const std::exception&) {
    return std::nullopt;  // the order number is only a note: a failed read leaves it out
  }
}

// Chooses the source of the first filling. A "PNF" takes everything from the pre-NF-e and stops; a
// joined or loaded sale gives its commercial and transport data; a sale that is not joined and
// still has no carrier falls back on the client's.
void TVendasDetalhesNFeForm1::PreencheDaVenda() {
  const vendas::VendaEmCurso& v = vendas::VendaAtual;
  if (v.SituacaoLancamentoAberto == "PNF") {
    PreencheDaPreNFe();
    return;
  }
  const bool complemento = Tela().Cliente.ComplementoICMSIPI;
  if (v.NumeroVendaJuntada > 0 || v.LancamentoCarregado == 1) {
    // The loaded sale comes before the joined one: with loaded sale 310 and joined sale 305 the
    // data come from 310, and from 305 if the loaded number is not above zero.
    const int origem = v.LancamentoCarregado == 1 && vendas::VendaDoLancamentoCarregado(v) > 0
                           ? vendas::VendaDoLancamentoCarregado(v)
                           : v.NumeroVendaJuntada;
    Memo2->Clear();
    if (auto d = LeDadosComerciais(*conn_, origem)) {
      // The note comes from the joined sale even when origem is the loaded one.
      const std::string obs = v.NumeroVendaJuntada > 0 ? LeObservacao(*conn_, v.NumeroVendaJuntada) : std::string();
      const std::string t = TextoBlocoB(*d, obs);
      if (!t.empty()) Memo2->Lines().Add(t);
    }
    if (auto tr = LeTransporte(*conn_, origem)) {
      // An ICMS/IPI complement takes no carrier from the earlier sale; the volumes, weights and
      // freight below are still taken over.
      if (!complemento) MostraTransportadora(tr->Transporte);
      // From here on only empty boxes are filled, so a value already present is not replaced.
      if (Edit5->Text().empty()) Edit5->SetText(tr->QuantidadeTransp);
      if (Edit8->Text().empty()) Edit8->SetText(tr->PesoBruto);
      if (Edit9->Text().empty()) Edit9->SetText(tr->PesoLiquido);
      if (ComboBox2->Text().empty()) ComboBox2->SetText(tr->EspecieTransp);
      if (ComboBox3->Text().empty()) {
        if (auto f = TextoFreteConta(tr->FreteConta)) ComboBox3->SetText(*f);
      }
    }
  }
  // The client's usual carrier is the last resort: it is skipped for a joined sale, for a
  // complement and when a carrier is already shown. Only a registry code is accepted, not one of
  // the fixed words.
  if (v.NumeroVendaJuntada == 0 && !complemento && ComboBox1->Text().empty()) {
    const std::string cod = Cliente().CodTransportadora;
    if (!cod.empty() && !PalavraTransporte(cod)) MostraTransportadora(cod);
  }
}

void TVendasDetalhesNFeForm1::Indicadores() {
  Indicador(ComboBox4, kPresencas, vendas::CampoCustomizacao(35));
  Indicador(ComboBox7, kIntermediadores, vendas::CampoCustomizacao(36));
  Indicador(ComboBox5, kFormasPagto, vendas::CampoCustomizacao(37));
  // Has to come last, because it checks the intermediary just set against the presence. With
  // presence 1 and intermediary 0 in the settings, ComboBox7 ends up empty and disabled.
  ComboBox4Click();
}

void TVendasDetalhesNFeForm1::ComboBox4Click() {
  const std::string codigo = CodigoDaEntrada(ComboBox4->Text());
  // The intermediary applies to codes 2, 3, 4 and 9. Codes 0, 1 and 5, or an empty box, switch it
  // off.
  const bool com = codigo == "2" || codigo == "3" || codigo == "4" || codigo == "9";
  Label19->SetEnabled(com);
  ComboBox7->SetEnabled(com);
  // The choice is dropped, not only disabled, so no intermediary stays behind a presence that does
  // not admit one. Returning to code 2 does not bring it back.
  if (!com) ComboBox7->SetText("");
}

void TVendasDetalhesNFeForm1::ComboBox1Click() {
  // Vehicle state, plate and ANTT belong to the previous carrier, so they are cleared with the
  // phone before the early return below, including when the new choice has no registry entry.
  for (TEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->SetText("");
  const std::string nome = ComboBox1->Text();
  if (nome.empty() || nome == "RETIRA" || nome == "O PRÓPRIO" || !conn_ || !conn_->Connected()) return;
  // The registry as it is now: a carrier registered while the page is open has its phone too.
  if (const auto t = LeTransportadoraPorNome(*conn_, nome); t && !t->Fone1.empty()) Edit1->SetText(t->Telefone());
}

// Rebuilds whatever depends on the other pages at each showing. Block (A) is composed from
// scratch, so text typed into Memo1 does not survive another showing, while Memo2 is rewritten
// only for a "PNF".
void TVendasDetalhesNFeForm1::FormShow() {
  const vendas::TelaVenda tela = Tela();
  const ClienteDetalhesNFe cliente = Cliente();
  // One of the three conditions is enough. Otherwise the boxes are also emptied, so that data
  // typed for an earlier foreign operation do not remain in a disabled group.
  if (tela.Cliente.Importacao || tela.Cliente.Exportacao || cliente.UF_NF == "EX") {
    GroupBox2->SetEnabled(true);
  } else {
    ComboBox6->SetText("");
    for (TEdit* e : {Edit11, Edit12, Edit13}) e->SetText("");
    GroupBox2->SetEnabled(false);
  }
  Memo1->Clear();
  // Block (A) is written in one go: a line added empty at the end of a memo
  // would not stay.
  std::vector<std::string> bloco;
  // A normal sale has its block (A) worked out from the calculation, the items and the company
  // data; a "PNF" uses the texts stored with it.
  if (vendas::VendaAtual.SituacaoLancamentoAberto != "PNF") {
    EntradaBlocoA e;
    e.CRTEmpresa = CRTEmpresa;
    // Without the SQLite module the tax substitution rows and item codes stay empty, and the
    // credit lines by CFOP are skipped.
    db::Connection* work = MD_SQLite ? MD_SQLite->FDConnection1 : nullptr;
    if (work) {
      e.linhas_st = LeLinhasST(*work);
      if (db::Table* t = MD_SQLite->Tabela("VendasCalcSBTrib"); t && t->Active() && t->RecNo() > 0) {
        // RecNo counts from 1 and linha_atual from 0: record 3 becomes index 2. The test above for
        // RecNo > 0 keeps the subtraction from wrapping around in the unsigned type.
        e.linha_atual = static_cast<size_t>(t->RecNo() - 1);
      }
      for (const vendas::ItemVendaTMP& i : vendas::LerItensTMP(*work)) e.CodSitTribItens.push_back(i.CodSitTrib);
    }
    // The calculation page may not exist; the entry then keeps its default option and rate.
    if (VendasCalcularNFeForm1) {
      e.EstimativaSimplificada = VendasCalcularNFeForm1->RadioButton10->Checked();
      e.TextoAliquotaICMS = VendasCalcularNFeForm1->TextoAliquotaICMS;
    }
    e.TipoCredSN = CampoEmpresaPorColuna("TipoCredSN");
    e.AliquotaCredSN = CampoEmpresaPorColuna("AliquotaCredSN");
    e.TipoEmpresa = CampoEmpresaPorColuna("TipoEmpresa");
    e.AliquotaPIS = CampoEmpresaPorColuna("AliquotaPIS");
    e.AliquotaCofins = CampoEmpresaPorColuna("AliquotaCofins");
    e.InscSuframa = cliente.InscSuframa;
    e.DesonerarICMS = cliente.DesonerarICMS;
    e.Complemento = tela.Cliente.ComplementoICMSIPI;
    const vendas::TotaisVenda& t = vendas::VendaAtual.Totais;
    e.ValorItensCSOSN101 = DecimalNumber::FromDouble(t.TotalBaseCSOSN101Venda);
    e.ValorItensCSOSN201 = DecimalNumber::FromDouble(t.TotalBaseCSOSN201Venda);
    e.TotalProdutosVenda = DecimalNumber::FromDouble(t.TotalProdutosVenda);
    // The credit lines must be in the entry before LinhasBlocoA reads it. They need both
    // connections: the main database and the working one.
    if (CreditoPorCFOP(e.TipoCredSN) && work && conn_ && conn_->Connected()) {
      GerarTextoCredSN(*conn_, *work, CodEmpresaAtual, !e.Complemento, e.LinhasCreditoCFOP);
    }
    bloco = LinhasBlocoA(e);
  } else {
    // Memo2 is rewritten from the stored text further down; if no such row is found, it stays
    // empty.
    Memo2->Clear();
  }
  if (vendas::VendaAtual.SituacaoLancamentoAberto == "PNF" && conn_ && conn_->Connected()) {
    // A pre-NF-e taken up again: its stored texts and advance-payment keys.
    const int origem = vendas::VendaAtual.NumeroVendaSelecionada;
    if (auto d = LeDadosAdicionais(*conn_, origem)) {
      if (!d->DadosAdicionais.empty()) bloco.push_back(d->DadosAdicionais);
      Memo2->SetText(d->DadosAdicionais1);
    }
    if (MD_SQLite) {
      // The advance-payment keys are written to the working table before the refresh, since the
      // open dataset would otherwise go on showing its earlier rows.
      GravaNFAntecPagtoTMP(*MD_SQLite->FDConnection1, LeChavesAntecPagto(*conn_, origem));
      if (db::Table* t = MD_SQLite->Tabela("VendasNFAntecPagto"); t && t->Active()) t->Refresh();
    }
  }
  if (conn_ && conn_->Connected()) {
    const std::vector<std::string> decretos = LeDecretosTodasNF(*conn_);
    if (!decretos.empty()) {
      // The empty entry sets the decrees apart from the text before them and is added only when
      // there are decrees. This step serves a "PNF" as well as a normal sale.
      bloco.push_back("");
      bloco.insert(bloco.end(), decretos.begin(), decretos.end());
    }
  }
  // Added after the decrees, so the order number closes the block.
  if (auto pedido = LinhaNumeroPedido()) bloco.push_back(*pedido);
  std::string texto;
  // The line break goes before each entry except the first, so the text has none at its end: "A",
  // "", "B" becomes "A\n\nB", with the empty entry kept as a blank line.
  for (size_t i = 0; i < bloco.size(); ++i) texto += (i ? "\n" : "") + bloco[i];
  Memo1->SetText(texto);
  // Focus is requested only when the box can take it, which may not be the case while the page is
  // hidden or disabled.
  if (ComboBox1->CanFocus()) ComboBox1->SetFocus();
}

}  // namespace quinvo::sales
