// The reading settings: how a page fits the window, whether the window was closed maximised, and
// the page each book was left at. They live in a second profile beside the program that exists
// only while one of them differs from its default, so the viewer's first profile and book files
// stay exactly as they always were.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "viewer/layout.h"

namespace viewer {

struct ReadingSettings {
  FitMode fit = FitMode::Natural;
  bool maximised = false;
  bool resume = false;  // reopen a book at the page it was left at
  // Book data file paths with the page last shown, most recent first; kept only while resume is on.
  std::vector<std::pair<std::string, std::int16_t>> lastPages;

  bool allDefault() const { return fit == FitMode::Natural && !maximised && !resume; }
  // The page last shown of a book, 0 when none is known.
  std::int16_t lastPage(const std::string& bookPath) const;
  void rememberPage(const std::string& bookPath, std::int16_t page);
};

constexpr const char* kReadingProfileName = "PaginaV1Reading.ini";
// Books beyond this many are forgotten, oldest first.
constexpr std::size_t kRememberedBooks = 200;

// The profile's text; empty when every setting has its default (the file is then not kept).
std::string FormatReading(const ReadingSettings& settings);
// What a profile holds; anything unreadable keeps its default.
ReadingSettings ParseReading(const std::string& data);

}  // namespace viewer
