#pragma once
// The compound-file container of an .xls workbook, as the checks before the
// .xls library read it: little-endian fields, the sector marks and the
// sectors holding the FAT.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quinvo::office::compound {

constexpr std::uint32_t kMaxRegSect = 0xFFFFFFFA;  // above: marks
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;

inline std::uint32_t U32At(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

inline std::uint16_t U16At(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

// The sectors holding the FAT of a container of sector size `ss`: up to 109
// named in the header, the rest along the DIFAT chain. Nothing when the chain
// ends, or leaves the file's whole sectors, before the header's count.
inline std::optional<std::vector<std::uint32_t>> FatSectors(std::string_view b, std::size_t ss) {
  const std::uint32_t nfat = U32At(b, 0x2C), ndifat = U32At(b, 0x48);
  std::vector<std::uint32_t> fat;
  fat.reserve(nfat);
  for (std::size_t i = 0; i < 109 && fat.size() < nfat; ++i) fat.push_back(U32At(b, 0x4C + 4 * i));
  const std::size_t per = ss / 4;
  std::uint32_t next = U32At(b, 0x44);
  for (std::uint32_t step = 0; fat.size() < nfat; ++step) {
    const bool whole = next <= kMaxRegSect && (static_cast<std::uint64_t>(next) + 2) * ss <= b.size();
    if (step >= ndifat || !whole) return std::nullopt;
    const std::size_t at = (static_cast<std::size_t>(next) + 1) * ss;
    for (std::size_t i = 0; i + 1 < per && fat.size() < nfat; ++i) fat.push_back(U32At(b, at + 4 * i));
    next = U32At(b, at + 4 * (per - 1));
  }
  return fat;
}

}  // namespace quinvo::office::compound
