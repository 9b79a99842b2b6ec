// The records of a workbook, checked before the .xls library reads them.
// The library copies a text as long as the length its record states, without
// looking at the record's own length; a record whose text runs past its end
// would make it read past its buffer. So the workbook stream is walked here
// first: every record whole and within the format's size, the records the
// library reads as long as their fixed part, and every text of those records
// inside its record (the shared strings inside their record and its
// continuations).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/compound_file.h"
#include "platform/office/spreadsheet.h"

namespace quinvo::office {
namespace {

using compound::kEndOfChain;
using compound::kMaxRegSect;
constexpr std::size_t kMaxRecord = 8224;  // the data of one BIFF8 record at the most

using compound::U16At;
using compound::U32At;

// The container's streams, read through its FAT and mini FAT. Only called on
// a container CompoundFileProblem found sound, yet every read is bounded.
class Container {
 public:
  explicit Container(std::string_view b) : b_(b), ss_(std::size_t{1} << U16At(b, 0x1E)) {
    for (std::uint32_t s : compound::FatSectors(b, ss_).value_or(std::vector<std::uint32_t>{})) {
      const std::string_view sec = Sector(s);
      for (std::size_t i = 0; i + 4 <= sec.size(); i += 4) fat_.push_back(U32At(sec, i));
    }
  }

  // The bytes of the stream that starts at `start` (a sector of the FAT, or
  // of the mini FAT when `mini`): `size` bytes, or with `whole_chain` as far
  // as its chain goes (at most `size`); nothing when its chain leaves the
  // file, comes back on itself or ends before `size`.
  std::optional<std::string> Stream(std::uint32_t start, std::uint64_t size, bool mini,
                                    bool whole_chain = false) const {
    if (size > b_.size()) return std::nullopt;
    const std::vector<std::uint32_t>& table = mini ? minifat_ : fat_;
    const std::size_t unit = mini ? 64 : ss_;
    std::string out;
    std::uint32_t s = start;
    for (std::size_t steps = 0; out.size() < size; ++steps) {
      if (whole_chain && s == kEndOfChain) return out;
      if (s > kMaxRegSect || s >= table.size() || steps > table.size()) return std::nullopt;
      if (mini) {
        if (static_cast<std::uint64_t>(s) * unit + unit > ministream_.size()) return std::nullopt;
        out.append(ministream_, static_cast<std::size_t>(s) * unit, unit);
      } else {
        const std::string_view sec = Sector(s);
        if (sec.empty()) return std::nullopt;
        out.append(sec);
      }
      s = table[s];
    }
    if (out.size() > size) out.resize(static_cast<std::size_t>(size));
    return out;
  }

  // The mini stream and the mini FAT, for streams under the cut-off.
  bool LoadMini(std::uint32_t root_start, std::uint64_t root_size) {
    auto ms = Stream(root_start, root_size, false);
    const std::uint32_t minifat_start = U32At(b_, 0x3C);
    auto mf = Stream(minifat_start, static_cast<std::uint64_t>(U32At(b_, 0x40)) * ss_, false);
    if (!ms || !mf) return false;
    ministream_ = std::move(*ms);
    for (std::size_t i = 0; i + 4 <= mf->size(); i += 4) minifat_.push_back(U32At(*mf, i));
    return true;
  }

  std::size_t SectorSize() const { return ss_; }

 private:
  std::string_view Sector(std::uint32_t s) const {
    const std::uint64_t at = (static_cast<std::uint64_t>(s) + 1) * ss_;
    if (s > kMaxRegSect || at >= b_.size()) return {};
    return b_.substr(static_cast<std::size_t>(at), ss_);
  }

  std::string_view b_;
  std::size_t ss_;
  std::vector<std::uint32_t> fat_, minifat_;
  std::string ministream_;
};

bool NameIs(std::string_view entry, std::string_view ascii) {
  const std::uint16_t length = U16At(entry, 0x40);
  if (length != 2 * (ascii.size() + 1)) return false;
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    char c = static_cast<char>(U16At(entry, 2 * i));
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    char a = ascii[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (c != a) return false;
  }
  return true;
}

// The text of a record at `at`: its length in `count_bytes` bytes, then for
// BIFF8 a flags byte (bit 0: two bytes a character), then the characters.
bool TextFits(std::string_view data, std::size_t at, int count_bytes, bool biff8) {
  const std::size_t head = static_cast<std::size_t>(count_bytes) + (biff8 ? 1 : 0);
  if (at + head > data.size()) return false;
  const std::size_t count = count_bytes == 1 ? static_cast<unsigned char>(data[at]) : U16At(data, at);
  const std::size_t width = biff8 && (static_cast<unsigned char>(data[at + count_bytes]) & 1) ? 2 : 1;
  return at + head + count * width <= data.size();
}

// The shared strings: the SST record's data and its continuations, each
// continuation that splits a text's characters starting with a new flags byte.
bool SharedStringsFit(const std::string& all, const std::vector<std::size_t>& ends) {
  std::size_t pos = 8, part = 0;
  auto end_of = [&](std::size_t p) {
    while (part < ends.size() && ends[part] <= p) ++part;
    return part < ends.size() ? ends[part] : all.size();
  };
  const std::uint32_t unique = all.size() >= 8 ? U32At(all, 4) : 0;
  for (std::uint32_t i = 0; i < unique; ++i) {
    if (pos >= all.size()) return true;  // fewer texts than announced: the library stops at the end too
    if (pos + 3 > all.size()) return false;
    std::size_t remaining = U16At(all, pos);
    const unsigned flags = static_cast<unsigned char>(all[pos + 2]);
    pos += 3;
    std::size_t runs = 0, extra = 0;
    if (flags & 0x08) {
      if (pos + 2 > all.size()) return false;
      runs = U16At(all, pos);
      pos += 2;
    }
    if (flags & 0x04) {
      if (pos + 4 > all.size()) return false;
      extra = U32At(all, pos);
      pos += 4;
    }
    std::size_t width = (flags & 1) ? 2 : 1;
    while (remaining > 0) {
      const std::size_t end = end_of(pos);
      if (pos >= all.size()) return false;
      if (pos == end || (end > pos && end - pos < width)) {
        if (end >= all.size()) return false;
        if (pos != end) return false;  // half a character before a continuation
        width = (static_cast<unsigned char>(all[pos]) & 1) ? 2 : 1;
        ++pos;
        continue;
      }
      const std::size_t take = std::min(remaining, (end - pos) / width);
      pos += take * width;
      remaining -= take;
    }
    pos += 4 * runs + extra;
    if (pos > all.size()) return false;
  }
  return true;
}

// The fixed part of the records the library reads, in BIFF8 and in BIFF5:
// it reads those bytes whatever the record's length says.
struct MinimumLength {
  std::uint16_t type;
  std::uint16_t biff8, biff5;
};
constexpr MinimumLength kMinimumLengths[] = {
    {0x0809, 4, 4},    // BOF
    {0x0200, 14, 10},  // DIMENSIONS
    {0x0203, 14, 14},  // NUMBER
    {0x027E, 10, 10},  // RK
    {0x00BD, 12, 12},  // MULRK
    {0x00FD, 10, 10},  // LABELSST
    {0x0205, 8, 8},    // BOOLERR
    {0x0201, 6, 6},    // BLANK
    {0x00BE, 8, 8},    // MULBLANK
    {0x0006, 20, 20},  // FORMULA
    {0x00E0, 20, 16},  // XF
    {0x0022, 2, 2},    // DATEMODE
    {0x0042, 2, 2},    // CODEPAGE
    {0x00FC, 8, 8},    // SST
};

bool LongEnough(std::uint16_t type, std::size_t length, bool biff8) {
  for (const MinimumLength& m : kMinimumLengths)
    if (m.type == type) return length >= (biff8 ? m.biff8 : m.biff5);
  return true;
}

// A row of several cells (MULRK: 6 bytes a cell, MULBLANK: 2) names its
// first and last column: the cells it holds must be exactly those.
bool CellRunFits(std::string_view data, std::size_t per_cell) {
  if ((data.size() - 6) % per_cell != 0) return false;
  const std::size_t cells = (data.size() - 6) / per_cell;
  const std::size_t first = U16At(data, 2), last = U16At(data, data.size() - 2);
  return cells > 0 && last >= first && last - first + 1 == cells;
}

// A sheet's DIMENSIONS within the format's grid (BIFF8: 65,536 rows, both:
// 256 columns): the library makes room for every cell they span at once and,
// when that room cannot be had, frees memory it never had.
bool DimensionsFit(std::string_view data, bool biff8) {
  constexpr std::uint32_t kLinhas = 65536, kColunas = 256;
  if (biff8) return U32At(data, 4) <= kLinhas && U16At(data, 10) <= kColunas;
  return U16At(data, 6) <= kColunas;
}

}  // namespace

std::string WorkbookRecordProblem(std::string_view b) {
  Container c(b);
  // The directory: the root entry (the mini stream) and the workbook.
  const std::uint32_t dir = U32At(b, 0x30);
  auto directory = c.Stream(dir, b.size(), false, true);
  if (!directory) return "diretório fora do arquivo";
  std::optional<std::string> book;
  const std::uint32_t cutoff = U32At(b, 0x38);
  for (std::size_t e = 0; e + 128 <= directory->size(); e += 128) {
    const std::string_view entry = std::string_view(*directory).substr(e, 128);
    if (!NameIs(entry, "Workbook") && !NameIs(entry, "Book")) continue;
    const std::uint32_t start = U32At(entry, 0x74);
    const std::uint64_t size = U32At(entry, 0x78);
    if (size < cutoff) {
      const std::string_view root = std::string_view(*directory).substr(0, 128);
      if (!c.LoadMini(U32At(root, 0x74), U32At(root, 0x78))) return "fluxo da pasta de trabalho fora do arquivo";
      book = c.Stream(start, size, true);
    } else {
      book = c.Stream(start, size, false);
    }
    if (!book) return "fluxo da pasta de trabalho fora do arquivo";
    break;
  }
  if (!book) return {};  // the library says what it finds
  const std::string& w = *book;
  bool biff8 = true;
  for (std::size_t p = 0; p + 4 <= w.size();) {
    const std::uint16_t type = U16At(w, p), length = U16At(w, p + 2);
    if (length > kMaxRecord) return "registro maior que o formato permite";
    if (p + 4 + length > w.size()) return "registro truncado";
    const std::string_view data = std::string_view(w).substr(p + 4, length);
    if (type == 0x0809 && length >= 2) biff8 = U16At(data, 0) == 0x0600;
    if (!LongEnough(type, length, biff8)) return "registro curto demais para o seu tipo";
    bool fits = true;
    switch (type) {
      case 0x00BD:  // MULRK
        if (!CellRunFits(data, 6)) return "linha de células que não confere com suas colunas";
        break;
      case 0x00BE:  // MULBLANK
        if (!CellRunFits(data, 2)) return "linha de células que não confere com suas colunas";
        break;
      case 0x0200:  // DIMENSIONS
        if (!DimensionsFit(data, biff8)) return "dimensões da folha além do que o formato permite";
        break;
      case 0x041E:  // FORMAT
        fits = TextFits(data, 2, biff8 ? 2 : 1, biff8);
        break;
      case 0x0085:  // BOUNDSHEET
        fits = TextFits(data, 6, 1, biff8);
        break;
      case 0x0204:  // LABEL
        fits = TextFits(data, 6, 2, biff8);
        break;
      case 0x0031:  // FONT
        fits = TextFits(data, 14, 1, biff8);
        break;
      case 0x00FC: {  // SST and its CONTINUE records
        if (!biff8) break;
        std::string all(data);
        std::vector<std::size_t> ends{all.size()};
        std::size_t q = p + 4 + length;
        while (q + 4 <= w.size() && U16At(w, q) == 0x003C) {
          const std::uint16_t l = U16At(w, q + 2);
          if (l > kMaxRecord || q + 4 + l > w.size()) return "registro truncado";
          all.append(w, q + 4, l);
          ends.push_back(all.size());
          q += 4 + l;
        }
        fits = SharedStringsFit(all, ends);
        break;
      }
      default:
        break;
    }
    if (!fits) return "texto além do fim do seu registro";
    p += 4 + length;
  }
  return {};
}

}  // namespace quinvo::office
