// A timer control over the application's timers: it needs no peer.
#pragma once

#include <functional>

#include "platform/ui/control.h"

namespace ui {

// Ticks every `interval` milliseconds while the interval is above 0.
class Timer : public Control {
 public:
  using Control::Control;
  ~Timer() override;
  std::type_index kind() const override { return typeid(Timer); }
  bool windowed() const override { return false; }
  int interval() const { return interval_; }
  void setInterval(int milliseconds);
  std::function<void()> onTimer;

 private:
  int interval_ = 0;
  int id_ = 0;
  Application* running_ = nullptr;  // the application that holds the running timer
};

}  // namespace ui
