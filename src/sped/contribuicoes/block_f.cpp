/*
 * Writes the block's lines from the tree held in f001_ and empties the block for the next
 * generation. One pass goes through the F010 records in order and puts out the records of an
 * establishment by type, with written children directly below their parent. The start of the
 * period and the regime in Bloco_0 decide whether some record types are left out.
 */
#include "sped/contribuicoes/block_f.h"

namespace quinvo::sped::contribuicoes {

TRegistroF111* TBloco_F::RegistroF111New() { return LastOf(LastF010("F111").RegistroF100, "F111").RegistroF111.New(); }

void TBloco_F::WriteRegistroF001() {
  if (written_) return;
  written_ = true;
  const LineContext ctx{DT_INI, DT_FIN, 0};
  WriteReg(f001_, ctx);
  if (f001_.IND_MOV != TFiscIndMov::imComDados) return;
  // A DT_INI of 2012-01-01 passes and 2011-12-31 does not, so the first day counts.
  const bool from_2012 = !(DT_INI < Date{2012, 1, 1});
  // The incurred cost of a real-estate unit has no credit under the
  // cumulative regime alone.
  const bool f205 =
      !Bloco_0 || Bloco_0->Registro0110New()->COD_INC_TRIB != TFiscCodIncTrib::codEscrOpIncCumulativo;
  for (const auto& f010 : f001_.RegistroF010) {
    // An empty CNPJ passes; only a filled one is validated.
    Check(f010->CNPJ.empty() || SpedValidarCNPJ(f010->CNPJ),
          FormatMsg("(F-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", {f010->CNPJ}));
    WriteReg(*f010, ctx);
    WriteTree(f010->RegistroF100, ctx, [&](const TRegistroF100& r) { WriteList(*this, r.RegistroF111, ctx); });
    WriteTree(f010->RegistroF120, ctx, [&](const TRegistroF120& r) { WriteList(*this, r.RegistroF129, ctx); });
    WriteTree(f010->RegistroF130, ctx, [&](const TRegistroF130& r) { WriteList(*this, r.RegistroF139, ctx); });
    WriteList(*this, f010->RegistroF150, ctx);
    WriteTree(f010->RegistroF200, ctx, [&](const TRegistroF200& r) {
      if (f205) {
        WriteReg(r.RegistroF205, ctx);  // written even when all zero
        // F205 is a single member of F200, so three F200 records add three here.
        AddCount("F205", 1);
      }
      WriteList(*this, r.RegistroF210, ctx);
      WriteList(*this, r.RegistroF211, ctx);
    });
    if (from_2012) {
      WriteList(*this, f010->RegistroF500, ctx);
      WriteList(*this, f010->RegistroF510, ctx);
      WriteList(*this, f010->RegistroF525, ctx);
      WriteTree(f010->RegistroF550, ctx, [&](const TRegistroF550& r) {
        const RowTable& rows = TRegistroF559::Rows();
        for (const auto& p : r.RegistroF559) {
          auto values = p->Values();
          const std::string proc = CodigoOrigemProcesso(p->IND_PROC);
          // Changes the copied row only; p keeps its IND_PROC.
          values[rows.Index("IND_PROC")] = proc.empty() ? std::string("0") : proc;
          WriteLine(rows, values, ctx);
        }
        if (!r.RegistroF559.Empty()) AddCount("F559", static_cast<int>(r.RegistroF559.Count()));
      });
    }
    // F560 and the lists after it lie outside the 2012 test.
    WriteList(*this, f010->RegistroF560, ctx);
    WriteList(*this, f010->RegistroF600, ctx);
    WriteList(*this, f010->RegistroF700, ctx);
    WriteList(*this, f010->RegistroF800, ctx);
  }
  if (!f001_.RegistroF010.Empty()) AddCount("F010", static_cast<int>(f001_.RegistroF010.Count()));
}

void TBloco_F::LimpaRegistros() {
  f001_ = TRegistroF001{};
  // Without this reset the next WriteRegistroF001 would return at once.
  written_ = false;
  Conteudo.clear();
  ResetCounts();
}

}  // namespace quinvo::sped::contribuicoes
