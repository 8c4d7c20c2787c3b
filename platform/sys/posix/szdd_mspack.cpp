// SZDD files on POSIX hosts, read with libmspack.
#include <mspack.h>

#include "platform/sys/posix/host_system.h"
#include "platform/sys/posix/szdd.h"

namespace plat::posix {
namespace {

constexpr ErrorCode kInvalidData = 13;

struct Decompressor {
  Decompressor() : d(mspack_create_szdd_decompressor(nullptr)) {}
  ~Decompressor() {
    if (d) mspack_destroy_szdd_decompressor(d);
  }
  msszdd_decompressor* d;
};

}  // namespace

ErrorCode readSzdd(const std::string& host, const std::string& scratch, SzddHeader& header, std::string* expanded) {
  header = SzddHeader{};
  Decompressor z;
  if (!z.d) return err::kNotEnoughMemory;
  msszddd_header* h = z.d->open(z.d, const_cast<char*>(host.c_str()));
  if (!h) {
    int e = z.d->last_error(z.d);
    if (e == MSPACK_ERR_OPEN) return err::kFileNotFound;
    if (e == MSPACK_ERR_READ) return 30;  // the system cannot read from the device
    return e == MSPACK_ERR_SIGNATURE ? err::kSuccess : kInvalidData;
  }
  header.compressed = true;
  header.missingChar = h->missing_char;
  header.length = static_cast<std::uint32_t>(h->length);
  if (!expanded) {
    z.d->close(z.d, h);
    return err::kSuccess;
  }
  int r = z.d->extract(z.d, h, const_cast<char*>(scratch.c_str()));
  z.d->close(z.d, h);
  ErrorCode code = kInvalidData;
  if (r == MSPACK_ERR_OK)
    code = host::readFile(scratch, *expanded) == err::kSuccess ? err::kSuccess : err::kAccessDenied;
  // Data that ends before the size the header gives is damaged, as our own decoder finds it;
  // the library writes what it got and says nothing.
  if (code == err::kSuccess && expanded->size() != header.length) code = kInvalidData;
  else if (r == MSPACK_ERR_WRITE || r == MSPACK_ERR_OPEN)
    code = err::kAccessDenied;
  host::removeFile(scratch);
  return code;
}

}  // namespace plat::posix
