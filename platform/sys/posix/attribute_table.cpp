// The side table of attributes: one "hex-bits<TAB>relative host path" line per entry.
#include "platform/sys/posix/attribute_table.h"

#include <cstdlib>
#include <sstream>

#include "platform/sys/types.h"

namespace plat::posix {
namespace {
// Only these four bits are ever stored: set() and load() both mask with this, so any other bits a
// caller passes, or a hand-edited line holds, are dropped.
constexpr std::uint32_t kKept = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;

// True for the key itself or any entry under it; the '/' check keeps "C/ab" from counting as below
// "C/a".
bool isBelow(const std::string& key, const std::string& prefix) {
  return key == prefix || (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
                           key[prefix.size()] == '/');
}
}  // namespace

// The table lives in the root as ".attributes" and is read at once.
AttributeTable::AttributeTable(std::string root) : root_(std::move(root)), file_(root_ + "/.attributes") { load(); }

// Turns "<root>/C/x" into "C/x", so keys don't depend on where the root is; a path not under the
// root is used whole.
std::string AttributeTable::key(const std::string& host) const {
  if (host.compare(0, root_.size() + 1, root_ + "/") == 0) return host.substr(root_.size() + 1);
  return host;
}

std::uint32_t AttributeTable::get(const std::string& host, bool isDir) {
  refresh();
  auto it = bits_.find(key(host));
  if (it != bits_.end()) return it->second;
  return isDir ? 0 : attr::kArchive;
}

void AttributeTable::set(const std::string& host, std::uint32_t bits, bool isDir) {
  refresh();
  bits &= kKept;
  const std::string k = key(host);
  auto it = bits_.find(k);
  // A value equal to the default (none for a folder, archive for a file) removes the entry instead
  // of storing it, and nothing is written when there was no entry.
  if (bits == (isDir ? 0u : attr::kArchive)) {
    if (it == bits_.end()) return;
    bits_.erase(it);
  } else {
    // An unchanged value skips the rewrite.
    if (it != bits_.end() && it->second == bits) return;
    bits_[k] = bits;
  }
  save();
}

void AttributeTable::erase(const std::string& host) {
  refresh();
  std::string k = key(host);
  bool changed = false;
  // Every key that isBelow() accepts runs from lower_bound(k) on; the file is rewritten only if
  // something was removed.
  for (auto it = bits_.lower_bound(k); it != bits_.end() && isBelow(it->first, k) ;) {
    it = bits_.erase(it);
    changed = true;
  }
  if (changed) save();
}

void AttributeTable::rename(const std::string& fromHost, const std::string& toHost) {
  refresh();
  std::string from = key(fromHost), to = key(toHost);
  std::map<std::string, std::uint32_t> moved;
  for (auto it = bits_.lower_bound(from); it != bits_.end() && isBelow(it->first, from);) {
    // Keeps the part below the old key: from "C/a" to "C/b" turns "C/a/x" into "C/b/x".
    moved[to + it->first.substr(from.size())] = it->second;
    it = bits_.erase(it);
  }
  // Whatever was recorded at the target is replaced along with the entry itself.
  for (auto it = bits_.lower_bound(to); it != bits_.end() && isBelow(it->first, to);) it = bits_.erase(it);
  // Inserted only after the target's old entries are gone, because map insert would not overwrite
  // a key already present.
  bits_.insert(moved.begin(), moved.end());
  save();
}

void AttributeTable::refresh() {
  // A different identity means another object rewrote the file since this one last read or wrote
  // it.
  if (host::identity(file_) != seen_) load();
}

void AttributeTable::load() {
  bits_.clear();
  // Taken before reading.
  seen_ = host::identity(file_);
  std::string text;
  host::readFile(file_, text);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t tab = line.find('\t');
    // A line without a tab is skipped; the bits before it are hex.
    if (tab == std::string::npos) continue;
    bits_[line.substr(tab + 1)] = static_cast<std::uint32_t>(std::strtoul(line.substr(0, tab).c_str(), nullptr, 16)) & kKept;
  }
}

void AttributeTable::save() {
  std::ostringstream out;
  for (const auto& [k, v] : bits_) out << std::hex << v << '\t' << k << '\n';
  // Written aside and renamed, so another reader sees the old table or the new one.
  const std::string temp = file_ + ".new";
  // If the write fails, the old table stays in place, but seen_ still takes the current identity.
  if (host::writeFile(temp, out.str(), false) == err::kSuccess) host::replace(temp, file_);
  seen_ = host::identity(file_);
}

}  // namespace plat::posix
