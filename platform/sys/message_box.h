// Message-box flags and answers with the system's values. Constants only, so that code without
// windows (the setup engine, the viewer's core, tests) shows and answers boxes by name; the
// end-to-end harness reads its values from this file too.
#pragma once

#include <cstdint>

namespace plat::mb {

// Buttons.
constexpr std::uint32_t kOk = 0x0;
constexpr std::uint32_t kOkCancel = 0x1;
constexpr std::uint32_t kAbortRetryIgnore = 0x2;
constexpr std::uint32_t kYesNoCancel = 0x3;
constexpr std::uint32_t kYesNo = 0x4;
constexpr std::uint32_t kRetryCancel = 0x5;
constexpr std::uint32_t kButtonMask = 0xF;

// Icons.
constexpr std::uint32_t kIconError = 0x10;
constexpr std::uint32_t kIconStop = kIconError;  // the system's other name for the same icon
constexpr std::uint32_t kIconQuestion = 0x20;
constexpr std::uint32_t kIconExclamation = 0x30;
constexpr std::uint32_t kIconInformation = 0x40;

// Answers: the button the user pressed.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

}  // namespace plat::mb
