// An application over the headless window layer, with the backend at hand to script the user.
#pragma once

#include <memory>
#include <utility>

#include "platform/ui/application.h"
#include "platform/ui/headless/headless_backend.h"

namespace testsupport {

struct HeadlessApp {
  ui::headless::HeadlessBackend* ui;
  ui::Application app;
  HeadlessApp() : HeadlessApp(std::make_unique<ui::headless::HeadlessBackend>()) {}
  explicit HeadlessApp(std::unique_ptr<ui::headless::HeadlessBackend> backend)
      : ui(backend.get()), app(std::move(backend)) {}
};

}  // namespace testsupport
