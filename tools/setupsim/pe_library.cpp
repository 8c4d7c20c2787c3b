// The PE headers and the export table of a library, read without loading it.
#include "tools/setupsim/pe_library.h"

#include <cstdint>
#include <vector>

namespace setupsim {
namespace {

const unsigned kMachineI386 = 0x14C;
const unsigned kPe32Magic = 0x10B;

class Bytes {
 public:
  explicit Bytes(const std::string& b) : b_(b) {}
  bool Has(std::uint64_t at, std::uint64_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  std::uint32_t U16(std::uint64_t at) const {
    return static_cast<unsigned char>(b_[at]) | static_cast<unsigned char>(b_[at + 1]) << 8;
  }
  std::uint32_t U32(std::uint64_t at) const { return U16(at) | U16(at + 2) << 16; }
  // Whether the zero-ended text at a place is this name. Reads no further than the name, so a
  // crafted table of many names over one long unended run costs no more than the names' length.
  bool NameIs(std::uint64_t at, const std::string& name) const {
    return Has(at, name.size() + 1) && b_.compare(at, name.size(), name) == 0 && b_[at + name.size()] == '\0';
  }

 private:
  const std::string& b_;
};

struct SectionMap {
  std::uint32_t rva, virtualSize, rawOffset, rawSize;
};

}  // namespace

LibraryLook LookAtLibrary(const std::string& bytes) {
  LibraryLook look;
  const Bytes b(bytes);
  if (!b.Has(0, 0x40) || bytes.compare(0, 2, "MZ") != 0) return look;
  const std::uint32_t pe = b.U32(0x3C);
  if (!b.Has(pe, 24) || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return look;
  look.machine = b.U16(pe + 4);
  if (look.machine != kMachineI386) {
    look.kind = LibraryLook::OtherMachine;
    return look;
  }
  look.kind = LibraryLook::Damaged;
  const std::uint32_t sections = b.U16(pe + 6);
  const std::uint32_t optionalSize = b.U16(pe + 20);
  const std::uint64_t optional = pe + 24;
  if (optionalSize < 96 + 8 || !b.Has(optional, optionalSize) || b.U16(optional) != kPe32Magic) return look;
  const std::uint32_t directories = b.U32(optional + 92);
  std::vector<SectionMap> map;
  const std::uint64_t table = optional + optionalSize;
  if (!b.Has(table, std::uint64_t{sections} * 40)) return look;
  for (std::uint32_t i = 0; i < sections; ++i) {
    const std::uint64_t s = table + std::uint64_t{i} * 40;
    map.push_back({b.U32(s + 12), b.U32(s + 8), b.U32(s + 20), b.U32(s + 16)});
    // The loader maps every section's data from the file: a file cut short does not load.
    if (!b.Has(map.back().rawOffset, map.back().rawSize)) return look;
  }
  // A relative address as a place in the file; 0 when no section's raw data holds it.
  auto place = [&map](std::uint32_t rva) -> std::uint64_t {
    for (const SectionMap& s : map) {
      const std::uint32_t size = s.virtualSize ? s.virtualSize : s.rawSize;
      if (rva >= s.rva && rva - s.rva < size && rva - s.rva < s.rawSize) return std::uint64_t{s.rawOffset} + (rva - s.rva);
    }
    return 0;
  };
  look.kind = LibraryLook::Loadable;
  if (directories < 1) return look;  // no export directory: a library without exports
  const std::uint32_t exportRva = b.U32(optional + 96);
  if (exportRva == 0) return look;
  const std::uint64_t dir = place(exportRva);
  if (dir == 0 || !b.Has(dir, 40)) {
    look.kind = LibraryLook::Damaged;
    return look;
  }
  const std::uint32_t names = b.U32(dir + 24);
  const std::uint64_t nameTable = place(b.U32(dir + 32));
  if (names != 0 && (nameTable == 0 || !b.Has(nameTable, std::uint64_t{names} * 4))) {
    look.kind = LibraryLook::Damaged;
    return look;
  }
  for (std::uint32_t i = 0; i < names; ++i) {
    const std::uint64_t at = place(b.U32(nameTable + std::uint64_t{i} * 4));
    if (at == 0) continue;
    if (b.NameIs(at, "DllRegisterServer")) look.hasRegister = true;
    if (b.NameIs(at, "DllUnregisterServer")) look.hasUnregister = true;
  }
  return look;
}

}  // namespace setupsim
