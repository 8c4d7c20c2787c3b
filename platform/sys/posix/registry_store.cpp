// Registry tree and its text file. The file is readable (ASCII paths and strings stay as they
// are), stable (keys in the system's order, values in writing order) and keeps every byte.
#include "platform/sys/posix/registry_store.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "platform/sys/posix/cp932.h"

namespace plat::posix {
namespace {

// Fixed order of the roots: serialize writes them in this order, and parse accepts only these
// names, with exact case, as a section's first part.
const std::pair<RegRoot, const char*> kRootNames[] = {
    {RegRoot::ClassesRoot, "HKCR"},
    {RegRoot::CurrentUser, "HKCU"},
    {RegRoot::LocalMachine, "HKLM"},
    {RegRoot::Users, "HKU"},
};

// Printable single-byte ASCII stays as is; '%', control bytes, both bytes of a double-byte
// character and any byte in special become %XX in upper-case hex. Example: "a\b" with "\" special
// gives "a%5Cb", and a trail byte 0x5C is never written raw.
std::string escape(const std::string& text, const char* special) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = charLength(text, i);
    for (std::size_t k = 0; k < n; ++k) {
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      bool plain = n == 1 && c >= 0x20 && c < 0x7F && c != '%' && !std::strchr(special, c);
      if (plain) {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    i += n;
  }
  return out;
}

// Reverses escape: each %XX becomes one byte, any other byte is copied.
bool unescape(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A '%' needs two more characters after it: "%4" at the end fails, "%41" gives "A".
    if (i + 2 >= text.size()) return false;
    unsigned v = 0;
    if (std::sscanf(text.substr(i + 1, 2).c_str(), "%2x", &v) != 1) return false;
    out += static_cast<char>(v);
    i += 2;
  }
  return true;
}

// Key paths split at "\" only ("/" belongs to names such as "text/plain"), never at a trail byte.
std::vector<std::string> splitKeyPath(const std::string& path) {
  // Empty parts from leading, trailing or doubled "\" are dropped, so "\A\\B\" gives A and B, and
  // "" gives no parts, meaning the root itself.
  std::vector<std::string> parts;
  std::string current;
  for (std::size_t i = 0; i < path.size();) {
    std::size_t n = charLength(path, i);
    if (n == 1 && path[i] == '\\') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current.append(path, i, n);
    }
    i += n;
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// Key names also escape "\", so parse's split at raw "\" cannot cut a name in two, and brackets
// and quotes so a section line stays unambiguous.
std::string keyEscape(const std::string& name) { return escape(name, "\\[]\""); }
// Escaping the quote mark lets readQuoted take the next raw quote as the closing one.
std::string quoted(const std::string& s) { return "\"" + escape(s, "\"") + "\""; }

void writeKey(std::ostringstream& out, const std::string& path, const RegKey& key, bool isRoot) {
  // A root with no values gets no section line, while every other key gets one even when empty, so
  // an empty key survives a save and reload.
  if (!isRoot || !key.values.empty()) {
    out << "[" << path << "]\n";
    for (const auto& [name, value] : key.values) {
      // The default value, with an empty name, is written as "@".
      out << (name.empty() ? std::string("@") : quoted(name)) << "=";
      if (value.type == regtype::kString) {
        out << "sz:" << quoted(value.data);
      } else if (value.type == regtype::kExpandString) {
        out << "expand_sz:" << quoted(value.data);
      } else if (value.isDword()) {
        char buf[16];
        // Eight lower-case hex digits, the fixed width parseValue requires.
        std::snprintf(buf, sizeof buf, "%08x", value.asDword());
        out << "dword:" << buf;
      } else {
        // Any other type keeps its number and its bytes as two-digit hex joined by commas: type 3
        // with bytes 01 and FF gives "hex(3):01,ff".
        out << "hex(" << value.type << "):";
        for (std::size_t i = 0; i < value.data.size(); ++i) {
          char buf[4];
          std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(value.data[i]));
          out << (i ? "," : "") << buf;
        }
      }
      out << "\n";
    }
    out << "\n";
  }
  // Sub-keys follow the key's own values, in folded-name order, each name escaped into the full
  // path.
  for (const auto& [folded, sub] : key.subKeys) writeKey(out, path + "\\" + keyEscape(sub->name), *sub, false);
}

// Reads a quoted, escaped string at text[pos]; pos ends after the closing quote.
bool readQuoted(const std::string& text, std::size_t& pos, std::string& out) {
  if (pos >= text.size() || text[pos] != '"') return false;
  std::size_t end = text.find('"', pos + 1);
  if (end == std::string::npos) return false;
  if (!unescape(text.substr(pos + 1, end - pos - 1), out)) return false;
  pos = end + 1;
  return true;
}

bool parseValue(const std::string& line, std::string& name, RegValue& value) {
  std::size_t pos = 0;
  // Lines reaching here are never empty, since parse skips those; a leading "@" names the default
  // value.
  if (line[0] == '@') {
    name.clear();
    pos = 1;
  } else if (!readQuoted(line, pos, name)) {
    return false;
  }
  if (pos >= line.size() || line[pos] != '=') return false;
  std::string rest = line.substr(pos + 1);
  std::size_t colon = rest.find(':');
  if (colon == std::string::npos) return false;
  std::string type = rest.substr(0, colon), data = rest.substr(colon + 1);
  std::size_t p = 0;
  if (type == "sz" || type == "expand_sz") {
    value.type = type == "sz" ? regtype::kString : regtype::kExpandString;
    // The quoted string must end the line; anything after it rejects the line.
    return readQuoted(data, p, value.data) && p == data.size();
  }
  if (type == "dword") {
    unsigned v = 0;
    // Exactly eight hex digits are needed.
    if (data.size() != 8 || std::sscanf(data.c_str(), "%8x", &v) != 1) return false;
    value = RegValue::dword(v);
    return true;
  }
  unsigned t = 0;
  if (std::sscanf(type.c_str(), "hex(%u)", &t) != 1) return false;
  value.type = t;
  value.data.clear();
  // Bytes sit at every third character, two hex digits then a separator; an empty data part gives
  // an empty value.
  for (std::size_t i = 0; i < data.size(); i += 3) {
    unsigned b = 0;
    if (std::sscanf(data.substr(i, 2).c_str(), "%2x", &b) != 1) return false;
    value.data += static_cast<char>(b);
  }
  return true;
}

}  // namespace

// Loads at once, so construction throws when the file exists but cannot be parsed.
RegistryStore::RegistryStore(std::string file) : file_(std::move(file)) { load(); }

void RegistryStore::load() {
  // Parsed into a fresh map so a failed parse leaves roots_ untouched; all four roots exist even
  // with no file.
  std::map<RegRoot, RegKey> roots;
  for (const auto& [root, name] : kRootNames) roots[root].name = name;
  // Identity is taken before reading, so a change made during the read still differs at the next
  // refresh and forces another load.
  seen_ = host::identity(file_);
  std::string text;
  // A file that cannot be read, such as a missing one, gives an empty registry; only text that
  // fails to parse throws.
  if (host::readFile(file_, text) == err::kSuccess && !parse(text, roots))
    throw std::runtime_error("registry file cannot be read: " + file_);
  roots_ = std::move(roots);
}

void RegistryStore::refresh() {
  // Reloads only when the file's identity has changed since this store last loaded or saved it,
  // which picks up edits made outside this store.
  if (host::identity(file_) != seen_) load();
}

// Every lookup refreshes first, so a returned pointer stays valid only until a later call reloads
// the file. Keys match case-folded, a created key keeps the given spelling, and an empty path
// returns the root itself.
RegKey* RegistryStore::find(RegRoot root, const std::string& path, bool create) {
  refresh();
  auto it = roots_.find(root);
  if (it == roots_.end()) return nullptr;
  RegKey* key = &it->second;
  for (const std::string& part : splitKeyPath(path)) {
    std::string folded = foldCase(part);
    auto sub = key->subKeys.find(folded);
    if (sub == key->subKeys.end()) {
      if (!create) return nullptr;
      auto fresh = std::make_unique<RegKey>();
      fresh->name = part;
      sub = key->subKeys.emplace(folded, std::move(fresh)).first;
    }
    key = sub->second.get();
  }
  return key;
}

bool RegistryStore::remove(RegRoot root, const std::string& path) {
  std::vector<std::string> parts = splitKeyPath(path);
  // An empty path names the root, which is never removed.
  if (parts.empty()) return false;
  std::string last = parts.back();
  parts.pop_back();
  std::string parentPath;
  // The parent path is rebuilt with a trailing "\", which splitKeyPath drops again.
  for (const std::string& p : parts) parentPath += p + "\\";
  RegKey* parent = find(root, parentPath, false);
  // Erasing the entry frees the whole subtree, since each key owns its sub-keys.
  return parent && parent->subKeys.erase(foldCase(last)) > 0;
}

std::string RegistryStore::text() {
  refresh();
  return serialize(roots_);
}

void RegistryStore::save() {
  std::string tmp = file_ + ".new";
  std::string data = text();
  // Written aside and renamed over the old file, so a reader never sees half a registry.
  if (host::writeFile(tmp, data, false) != err::kSuccess || host::replace(tmp, file_) != err::kSuccess)
    throw std::runtime_error("registry file cannot be written: " + file_);
  // The identity is taken after the rename so that this store's own save does not trigger a
  // reload.
  seen_ = host::identity(file_);
}

std::string RegistryStore::serialize(const std::map<RegRoot, RegKey>& roots) {
  std::ostringstream out;
  // Header line; parse skips any line starting with ";".
  out << "; machine registry\n\n";
  for (const auto& [root, name] : kRootNames) {
    auto it = roots.find(root);
    if (it != roots.end()) writeKey(out, name, it->second, true);
  }
  return out.str();
}

bool RegistryStore::parse(const std::string& text, std::map<RegRoot, RegKey>& roots) {
  std::istringstream in(text);
  std::string line;
  RegKey* current = nullptr;
  while (std::getline(in, line)) {
    // Lines ending in CRLF are read like LF lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']') return false;
      std::string inner = line.substr(1, line.size() - 2);
      std::vector<std::string> parts;
      std::size_t start = 0;
      // The section is split at every raw "\", so "[HKCU]" gives one part and "[HKCU\A]" two; a
      // doubled "\" gives an empty part, rejected below.
      for (std::size_t i = 0; i <= inner.size(); ++i) {
        if (i == inner.size() || inner[i] == '\\') {
          parts.push_back(inner.substr(start, i - start));
          start = i + 1;
        }
      }
      current = nullptr;
      for (const auto& [root, name] : kRootNames)
        if (parts[0] == name) current = &roots[root];
      if (!current) return false;
      current->name = parts[0];
      for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string name;
        if (!unescape(parts[i], name) || name.empty()) return false;
        std::string folded = foldCase(name);
        auto sub = current->subKeys.find(folded);
        // A key named in several sections is merged into one, and a section may name a key whose
        // parents have no section of their own.
        if (sub == current->subKeys.end()) {
          auto fresh = std::make_unique<RegKey>();
          fresh->name = name;
          sub = current->subKeys.emplace(folded, std::move(fresh)).first;
        }
        current = sub->second.get();
      }
      continue;
    }
    std::string name;
    RegValue value;
    if (!current || !parseValue(line, name, value)) return false;
    // Values are appended in file order, so writing order survives a save and reload.
    current->values.emplace_back(name, value);
  }
  return true;
}

}  // namespace plat::posix
